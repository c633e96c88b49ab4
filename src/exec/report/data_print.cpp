// The data report kinds of TBasePrint (the table summary, with or without detail pages) and the
// detail page writer.

#include "exec/report/data_print.h"

#include "exec/report/base_print.h"
#include "exec/report/data_row_source.h"
#include "exec/report/report_files.h"
#include "exec/report/report_pictures.h"
#include "exec/report/report_templates.h"
#include "exec/report/sql_html.h"

#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "core/text_encoding.h"
#include "core/utility_helper.h"
#include "model/connection.h"
#include "platform/cancel_signals.h"
#include "platform/safe_file.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/project_types.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <set>
#include <utility>

namespace orv {

namespace fs = std::filesystem;

namespace {

struct TKindStyle {
  const char* RowStyle;
  const char* Picture;
  const char* DiffCell;
};

// The row colours come from the templates' variables (the light values as fallback), so that the
// dark scheme darkens the rows along with the page.
constexpr std::array<TKindStyle, 5> kKinds = {{
    {"style = \"background-color: var(--report-row-same, white);\"",
     "<td><img src=\"dataequal.png\" alt=\"Objects are the same\"></td>",
     "<td><div class=\"celldata\">{}</div></td>"},
    {"style = \"background-color: var(--report-row-source, #E6F7E8);\"", "<td><img src=\"datasrc.png\" alt=\"Objects are in Source\"></td>",
     "<td><div class=\"celldata\">{}</div></td>"},
    {"style = \"background-color: var(--report-row-target, #FFF5E8);\"",
     "<td><img src=\"datatgt.png\" alt=\"Objects are Not in Target\"></td>",
     "<td><div class=\"celldata\">{}</div></td>"},
    {"style = \"background-color: var(--report-row-diff, #E3F2FF);\"",
     "<td><img src=\"datadiff.png\" alt=\"Objects are Different\"></td>",
     "<td><div class=\"celldata srcdiff\">{}</div></td>"},
    {"style = \"background-color: var(--report-row-diff, #E3F2FF);\"",
     "<td><img src=\"datadiff.png\" alt=\"Objects are Different\"></td>",
     "<td><div class=\"celldata tgtdiff\">{}</div></td>"},
}};

void ReplaceFirstText(std::string& Text, const std::string& Key, const std::string& Value) {
  const size_t at = LowerCaseAscii(Text).find(LowerCaseAscii(Key));
  if (at != std::string::npos)
    Text.replace(at, Key.size(), Value);
}

std::string DatabaseOf(const TBaseConnection* Connection) {
  return Connection ? Connection->Database() : std::string();
}

std::string PercentDecoded(std::string_view Text) {
  std::string out;
  for (size_t at = 0; at < Text.size(); ++at) {
    if (Text[at] == '%' && at + 2 < Text.size() && std::isxdigit(static_cast<unsigned char>(Text[at + 1])) &&
        std::isxdigit(static_cast<unsigned char>(Text[at + 2]))) {
      out += static_cast<char>(std::stoi(std::string(Text.substr(at + 1, 2)), nullptr, 16));
      at += 2;
      continue;
    }
    out += Text[at];
  }
  return out;
}

/// A path as the report compares it: lexically normal, a folder with its trailing "/".
std::string NormalPath(const fs::path& Path) { return Path.lexically_normal().string(); }

/// The detail pages the main page MainPage links to: files "DCD_….html" in PageFolder, as an
/// earlier report of that name wrote them. Nothing when the page is missing or unreadable.
std::vector<std::string> LinkedDetailPages(const std::string& MainPage, const std::string& PageFolder) {
  std::vector<std::string> pages;
  std::error_code ec;
  if (MainPage.empty() || !fs::is_regular_file(MainPage, ec))
    return pages;
  std::string text;
  try {
    text = ReadReportTemplateFile(MainPage).Text;
  } catch (const std::exception&) {
    // A page of the user's that is no report of ours: none of its links is ours to remove.
    AddCaughtDiagnostic("report", "An earlier report page could not be read for its detail pages");
    return pages;
  }
  const std::string folder = NormalPath(fs::path(PageFolder) / "");
  const fs::path base = fs::path(MainPage).parent_path();
  constexpr std::string_view kHref = "href=\"";
  for (size_t at = text.find(kHref); at != std::string::npos; at = text.find(kHref, at)) {
    at += kHref.size();
    const size_t end = text.find('"', at);
    if (end == std::string::npos)
      break;
    const fs::path page = (base / PercentDecoded(std::string_view(text).substr(at, end - at))).lexically_normal();
    const std::string name = page.filename().string();
    if (NormalPath(page.parent_path() / "") == folder && name.starts_with("DCD_") && name.ends_with(".html"))
      pages.push_back(page.string());
  }
  return pages;
}

} // namespace

std::string RelativeLink(const std::string& Page, const std::string& Target) {
  fs::path relative = fs::path(Target).lexically_relative(fs::path(Page).parent_path());
  if (relative.empty())
    relative = fs::path(Target).filename();
  std::string link;
  for (const auto& part : relative) {
    if (!link.empty())
      link += '/';
    link += PercentEncodeLink(part.string());
  }
  return link;
}

TDataComparePrinter::TDataComparePrinter(TBaseProject* AProject, TPreferences* APreferences,
                                         std::shared_ptr<const TDataRowSourceFactory> Rows)
    : FProject(AProject), FSystemSettings(APreferences), FRows(std::move(Rows)) {
  if (!FRows)
    FRows = ResultFileRowSources();
}

void TDataComparePrinter::SetDetailsTemplate(const std::string& Template) {
  const size_t at = Template.find("{%INDEX%}");
  if (at == std::string::npos) {
    FDetailsTemplate = Template;
    FFooter.clear();
    return;
  }
  FDetailsTemplate = Template.substr(0, at);
  size_t rest = at + 9;
  if (Template.compare(rest, 2, "\r\n") == 0)
    rest += 2;
  else if (rest < Template.size() && Template[rest] == '\n')
    rest += 1;
  FFooter = Template.substr(rest);
}

void TDataComparePrinter::CheckForNeedPNG() const {
  std::error_code ec;
  if (ReportFolder.empty() || fs::exists(fs::path(ReportFolder) / "datadiff.png", ec))
    return;
  for (const char* name : {"datasrc.png", "datatgt.png", "datadiff.png", "dataequal.png"}) {
    try {
      platform::WriteFileAtomic(fs::path(ReportFolder) / name, ReportPicturePng(name));
    } catch (const std::exception&) {
      // The pictures only decorate the report, which reads without them; the next one retries.
      AddCaughtDiagnostic("report", "A data report picture could not be written");
    }
  }
}

std::string TDataComparePrinter::SetDataDetails(const TDC_Result& CR, const std::string& SaveFileName) const {
  auto* project = dynamic_cast<TDataCompareProject*>(FProject);
  if (!project)
    return {};
  std::string error;
  std::unique_ptr<TDataRowSource> rows = FRows->Open(*project, CR, error);
  if (!rows)
    return {};
  TDataRow row;
  if (!rows->Next(row))
    return {};
  TReportFileStream page;
  if (!page.Open(SaveFileName, error))
    return {};
  auto write = [&](const std::string& Utf8) { return page.Write(Utf8ToUtf16Bytes(Utf8, TTextEncoding::teUTF16LE)); };
  page.Write("\xFF\xFE");

  const bool same = CR.SrcOwner == CR.TgtOwner && CR.SrcName == CR.TgtName;
  const std::string title =
      same ? ReportEscape(CR.SrcOwner) + " " + ReportEscape(CR.SrcName)
           : ReportEscape(CR.SrcOwner) + ":" + ReportEscape(CR.SrcName) + " - " + ReportEscape(CR.TgtOwner) + ":" +
                 ReportEscape(CR.TgtName);
  std::string header = FDetailsTemplate;
  ReplaceFirstText(header, "{%TITLE%}", title);
  ReplaceFirstText(header, "{%PAGETITLE%}", "Data Compare: " + title);
  std::string info = fmt::format("Source Database {}<br>Target Database {}<br>Generated on {}<br>",
                                 ReportEscape(DatabaseOf(FProject->SourceConnection())),
                                 ReportEscape(DatabaseOf(FProject->TargetConnection())), ReportEscape(GeneratedOn));
  if (!MasterFilename.empty())
    info += fmt::format("<a href=\"{}\">Return to Index</a><br>", ReportEscape(RelativeLink(SaveFileName, MasterFilename)));
  ReplaceFirstText(header, "{%INFO%}", info);
  write(header);

  write("<table style=\"border-collapse:collapse; color: black;\">");
  std::string head = "<tr ><th style=\"border-right: 1px solid #7CADFE\">Side</th><th style=\"border-right: 1px "
                     "solid #7CADFE\">Status</th>";
  for (const auto& name : rows->ColumnNames())
    head += fmt::format("<th style=\"border-right: 1px solid #7CADFE\">{}</th>", ReportEscape(name));
  write(head + "</tr>");
  do {
    // A page may hold millions of rows: a signal stops it between two, and the page, never put
    // in place, leaves nothing behind.
    if (platform::CancelSignal() != 0)
      return {};
    const size_t kind = row.Kind >= 0 && row.Kind < 5 ? static_cast<size_t>(row.Kind) : 0;
    const TKindStyle& style = kKinds[kind];
    std::string line = std::string("<tr ") + style.RowStyle + ">";
    line += row.Side == "A" ? "<td>A</td>" : row.Side == "B" ? "<td>B</td>" : "<td></td>";
    line += style.Picture;
    for (size_t column = 0; column < row.Cells.size(); ++column) {
      const std::string text = ReportEscape(row.Cells[column]);
      line += fmt::format(fmt::runtime(rows->ColumnHasDiff(column) ? style.DiffCell
                                                                    : "<td><div class=\"celldata\">{}</div></td>"),
                          text);
    }
    write(line + "</tr>");
  } while (rows->Next(row));
  write("</table>");
  write(FFooter.empty() ? std::string("</div></body></html>") : FFooter);
  // The page's name is its report's and its table's: a later run of the report replaces it.
  if (!page.Commit(error, TReportWrite::rwReplace))
    return {};
  return SaveFileName;
}

bool TBasePrint::SetupDataCommonDetail() {
  if (!LoadReportTemplate("DataCompareSumTemplate.html", "DataCompareSum"))
    return false;
  WritePictures({"equal.png", "insrc.png", "intgt.png", "diff.png"});
  return true;
}

bool TBasePrint::SetupDataCompareDetail() {
  FSubReportTemplate.clear();
  const fs::path file = fs::path(FReportFolder) / "DataCompareDetailTemplate.html";
  try {
    std::error_code ec;
    if (fs::exists(file, ec)) {
      FSubReportTemplate = ReadReportTemplateFile(file).Text;
    } else {
      FSubReportTemplate = AddDarkModeStyles(BuiltInTemplate("DataCompareDetail").value_or(""));
      platform::WriteFileAtomic(file, FSubReportTemplate);
    }
  } catch (const std::exception& e) {
    FSubReportTemplate.clear();
    SetErrorMsg(fmt::format("Loading the Report template failed. Error:{}", e.what()));
    return false;
  }
  FSubReportTemplate = AddDarkModeStyles(FSubReportTemplate);
  return true;
}

bool TBasePrint::PrepareDataReport(bool Detail) {
  if (!BeginReport())
    return false;
  if (!SetupDataCommonDetail())
    return false;
  if (Detail && !SetupDataCompareDetail())
    return false;
  if (!dynamic_cast<TDataCompareProject*>(FProject) || FProject->ProjectType() != TProjectType::ptDataCompare)
    return false;
  CompareIndex.clear();
  return true;
}

void TBasePrint::SetDataResults(bool Summary) {
  auto* project = dynamic_cast<TDataCompareProject*>(FProject);
  if (!project)
    return;
  CompareIndex.clear();
  CompareIndex.push_back("<table cellspacing=\"0\" cellpadding=\"0\" border=\"0\" >");
  CompareIndex.push_back("<thead><tr><td>Source Owner</td><td>Source Name</td><td>Identical</td><td>In "
                         "Source</td><td>Different</td><td>In Target</td><td>Target Name</td><td>Target "
                         "Owner</td></tr></thead><tbody>");
  TDataComparePrinter printer(FProject, FPreferences, RowSources);
  printer.SetDetailsTemplate(FSubReportTemplate);
  printer.MasterFilename = FPrintFileName;
  printer.GeneratedOn = Now();
  printer.ReportFolder = FReportFolder;
  if (!Summary)
    printer.CheckForNeedPNG();
  // The pages of the report that stood under this name before: those this one does not write
  // again go once it is saved.
  FEarlierPages = Summary || FDrawnPrefix ? std::vector<std::string>() : LinkedDetailPages(FPrintFileName, ReportNameFolder());
  std::set<std::string> taken;
  const TBaseList* results = project->DataCompareResults();
  for (int i = 0; results && i < results->Count(); ++i) {
    const auto* result = results->As<TDC_Result>(i);
    if (!result)
      continue;
    if (platform::CancelSignal() != 0)
      break;
    std::string page;
    if (!Summary) {
      const std::string name = DetailPageName(*result, taken);
      taken.insert(name);
      page = printer.SetDataDetails(*result, name);
      if (!page.empty() && DetailPages)
        DetailPages->Add({page});
    }
    if (!page.empty()) {
      CompareIndex.push_back(fmt::format(
          " <tr><td>{}</td><td><a href=\"{}\">{}</a></td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>",
          ReportEscape(result->SrcOwner), ReportEscape(RelativeLink(FPrintFileName, page)), ReportEscape(result->SrcName),
          result->Identical, result->InSource, result->Different, result->InTarget, ReportEscape(result->TgtName),
          ReportEscape(result->TgtOwner)));
      FDataItemNames.push_back(page);
      FNameLinked = true;
    } else {
      CompareIndex.push_back(fmt::format(
          " <tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>",
          ReportEscape(result->SrcOwner), ReportEscape(result->SrcName), result->Identical, result->InSource,
          result->Different, result->InTarget, ReportEscape(result->TgtName), ReportEscape(result->TgtOwner)));
    }
  }
  CompareIndex.push_back("</tbody></table>");
}

std::string TBasePrint::DetailPageName(const TDC_Result& Result, const std::set<std::string>& Taken) const {
  // A drawn main page ends in its number, which its pages share; a page named by the user
  // lends its name. Either way the name is the report's and the table's own, the same in every
  // run, so that a report's pages replace its earlier ones instead of piling up.
  std::string report = fs::path(FPrintFileName).stem().string();
  if (const size_t number = report.rfind('_'); FDrawnPrefix && number != std::string::npos)
    report = report.substr(number + 1);
  report = Utility::Helper::CleanFileName(report, "_");
  // The table's name becomes part of a file name: cleaned of every character a path or a shell
  // would read.
  const std::string table = Utility::Helper::CleanFileName(Result.DisplayTarget(), "_");
  const std::string start = ReportNameFolder() + "DCD_" + ProjectPart() + table;
  std::string name = start + "_" + report + ".html";
  // Two tables whose names clean to the same text each keep a page of their own.
  for (int n = 2; Taken.contains(name); ++n)
    name = start + "_" + std::to_string(n) + "_" + report + ".html";
  return name;
}

bool TBasePrint::FinishDataReport(const std::string& Prefix, bool Summary) {
  FSchemaData.clear();
  const std::string title = "Data Compare for " + ReportEscape(FProject->ProjectName());
  Fill("PAGETITLE", title);
  Fill("TITLE", title);
  Fill("INFO", SourceInfo());
  // The main page's name is chosen first: the detail pages link back to it.
  SetPrintFilename(Prefix);
  SetDataResults(Summary);
  if (const int signal = platform::CancelSignal()) {
    SetErrorMsg(fmt::format("The report {} was not saved: the run was cancelled by signal {}", FPrintFileName, signal));
    return false;
  }
  Fill("INDEX", JoinLines(CompareIndex));
  Fill("RESULTS", "");
  if (!Save())
    return false;
  FProject->PrintFilename = FPrintFileName;
  RemoveEarlierPages();
  return true;
}

void TBasePrint::RemoveEarlierPages() {
  std::set<std::string> kept;
  for (const std::string& page : FDataItemNames)
    kept.insert(NormalPath(page));
  for (const std::string& page : std::exchange(FEarlierPages, {})) {
    std::error_code ec;
    if (!kept.contains(NormalPath(page)) && fs::is_regular_file(fs::symlink_status(page, ec)))
      fs::remove(page, ec);
  }
}

bool TBasePrint::PrintDataCompare() {
  if (!PrepareDataReport(/*Detail=*/true))
    return false;
  return FinishDataReport("DC", /*Summary=*/false);
}

bool TBasePrint::PrintDataCompareSummary() {
  if (!PrepareDataReport(/*Detail=*/false))
    return false;
  return FinishDataReport("DASum", /*Summary=*/true);
}

void TBasePrint::ClearPrintDataDetails() {
  for (const auto& name : FDataItemNames) {
    std::error_code ignored;
    fs::remove(name, ignored);
  }
  FDataItemNames.clear();
}

} // namespace orv
