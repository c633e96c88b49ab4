/*
 * Turns an HTML template into a saved report page and picks the writer class that suits a
 * project's database. LoadReportTemplate finds the report folder and puts the page text into
 * FReportTemplate, Fill replaces placeholders in that text, SetPrintFilename settles the target
 * name and Save writes the result. The order matters: filling before loading is lost, and Save
 * relies on the name and on FDrawnPrefix, which tells it whether the name was drawn or given by
 * the caller. Failures are kept as text through SetErrorMsg and reported as false, so callers read
 * ErrorMsg for the reason.
 */
#include "exec/report/base_print.h"

#include "exec/report/report_files.h"
#include "exec/report/report_pictures.h"
#include "exec/report/report_templates.h"
#include "exec/report/sql_html.h"

#include "core/diagnostics.h"
#include "core/preferences.h"
#include "core/text_compare.h"
#include "core/text_file_encoding.h"
#include "core/utility_helper.h"
#include "platform/safe_file.h"
#include "model/base_schema.h"
#include "project/base_project.h"
#include "project/data_compare_project.h"
#include "script/script_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <random>

namespace orv {

namespace fs = std::filesystem;

namespace {

// An empty folder stays empty; turning it into "/" would send files to the root of the file
// system.
std::string WithSlash(std::string Folder) {
  if (!Folder.empty() && Folder.back() != '/')
    Folder += '/';
  return Folder;
}

bool IsFolder(const std::string& Folder) {
  // With the error_code overload, an unreadable or malformed path counts as no folder instead of
  // throwing.
  std::error_code ec;
  return !Folder.empty() && fs::is_directory(Folder, ec);
}

// Pages name their encoding, so a browser never guesses it from the bytes.
std::string WithMetaCharset(const std::string& Text) {
  // Offsets found in this lowered copy are used to cut Text, so lowering must keep the byte
  // length.
  const std::string lower = LowerCaseAscii(Text);
  // The word anywhere in the page, even in its body, leaves the text as it is. It also makes a
  // second call harmless, since the inserted tag contains it.
  if (lower.find("charset") != std::string::npos)
    return Text;
  const size_t head = lower.find("<head");
  if (head == std::string::npos)
    return Text;
  const size_t close = lower.find('>', head);
  if (close == std::string::npos)
    return Text;
  return Text.substr(0, close + 1) + "\r\n<meta charset=\"utf-8\">" + Text.substr(close + 1);
}

int RandomReportNumber() {
  // One engine per thread, seeded on first use, so concurrent reports need no lock.
  static thread_local std::mt19937 engine{std::random_device{}()};
  // Both bounds are inclusive, and the largest value still fits the six digits of a drawn file
  // name.
  return std::uniform_int_distribution<int>(0, 999998)(engine);
}

std::string LocalDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm when{};
  localtime_r(&now, &when);
  return ReportDateTimeText(when);
}

} // namespace

std::string ReportDateTimeText(const std::tm& When) {
  char text[64];
  const bool midnight = When.tm_hour == 0 && When.tm_min == 0 && When.tm_sec == 0;
  // %x and %X follow the C locale in force, so the same moment can read differently from one
  // process setup to another.
  std::strftime(text, sizeof text, midnight ? "%x" : "%x %X", &When);
  return text;
}

std::string JoinLines(const std::vector<std::string>& Lines) {
  std::string text;
  for (size_t i = 0; i < Lines.size(); ++i) {
    // The separator goes before every line but the first, so there is no trailing line break: "a"
    // and "b" give "a\r\nb", and an empty list gives an empty text.
    if (i)
      text += "\r\n";
    text += Lines[i];
  }
  return text;
}

TBasePrint::TBasePrint(TBaseProject* AProject, TPreferences* APreferences)
    : FProject(AProject), FPreferences(APreferences) {}

// Defined here, where script_manager.h is included: the unique_ptr members need the complete
// TScriptManager to delete it, and the header only declares that class.
TBasePrint::~TBasePrint() = default;

void TBasePrint::SetErrorMsg(const std::string& Value) {
  FErrorMsg = Value;
  FHasError = !Value.empty();
}

void TBasePrint::Load() {
  ConstantList.clear();
  FSchemaData.clear();
}

bool TBasePrint::BeginReport() {
  // A failed report does not poison the next one: the error belongs to the report that had it.
  SetErrorMsg("");
  // Ids restart with every report, so they are unique within one page only.
  FNextId = 0;
  if (!FProject) {
    SetErrorMsg("Unexpected error, no schema available to print");
    return false;
  }
  return true;
}

std::string TBasePrint::Now() const { return DateTimeText ? DateTimeText() : LocalDateTime(); }

bool TBasePrint::EnsureReportFolder() {
  if (!FPreferences || !FPreferences->LarchFolders()) {
    SetErrorMsg("Cannot configure report folder");
    return false;
  }
  TLarchFolders& folders = *FPreferences->LarchFolders();
  // Order is preference: the configured report folder, then the suggested one, then the project
  // folder. The first that exists wins, and none is created here.
  const std::string candidates[] = {folders.ReportFolder, FPreferences->Suggested().LarchReportFolder,
                                    folders.ProjectFolder};
  for (const auto& candidate : candidates) {
    if (!IsFolder(candidate))
      continue;
    FReportFolder = WithSlash(candidate);
    // Both sides carry the slash, so "/r" and "/r/" count as equal and the preference is rewritten
    // only when a fallback was taken.
    if (FReportFolder != WithSlash(folders.ReportFolder))
      folders.ReportFolder = FReportFolder;
    return true;
  }
  SetErrorMsg("Cannot configure report folder");
  return false;
}

void TBasePrint::WritePicture(const std::string& Name) {
  if (FReportFolder.empty())
    return;
  try {
    platform::WriteFileAtomic(fs::path(FReportFolder) / Name, ReportPicturePng(Name));
  } catch (const std::exception&) {
    // A missing picture leaves a gap in the page, not a failed report.
    AddCaughtDiagnostic("report", "A report picture could not be written");
  }
}

void TBasePrint::WritePictures(const std::vector<std::string>& Names) {
  for (const auto& name : Names)
    WritePicture(name);
}

// Reads the template file from the report folder if it exists; otherwise takes the built-in one
// and leaves a copy there, which later reports then read. On failure the page text is empty and
// the error is set.
bool TBasePrint::LoadReportTemplate(const std::string& FileName, const std::string& ResName) {
  if (!EnsureReportFolder())
    return false;
  FReportTemplate.clear();
  FTemplateBom = false;
  const fs::path file = fs::path(FReportFolder) / FileName;
  try {
    std::error_code ec;
    if (fs::exists(file, ec)) {
      TReportText text = ReadReportTemplateFile(file);
      FReportTemplate = std::move(text.Text);
      FTemplateBom = text.HadUtf8Bom;
    } else {
      const auto built_in = BuiltInTemplate(ResName);
      if (!built_in)
        throw std::runtime_error("no built-in report template \"" + ResName + "\"");
      FReportTemplate = AddDarkModeStyles(*built_in);
      // The copy is written before the charset tag is added, so the tag is only ever put into the
      // text in memory.
      platform::WriteFileAtomic(file, FReportTemplate);
      WritePictures({"minus.png", "plus.png", "arrow.png", "arrowdown.png"});
    }
  } catch (const std::exception& e) {
    FReportTemplate.clear();
    SetErrorMsg(fmt::format("Loading the Report template failed. Error:{}", e.what()));
    return false;
  }
  FReportTemplate = WithMetaCharset(AddDarkModeStyles(FReportTemplate));
  return true;
}

void TBasePrint::Fill(const std::string& Name, const std::string& Value) {
  const std::string key = "{%" + Name + "%}";
  // The search starts at the top each time, so a placeholder that occurs twice needs two calls
  // with the same name.
  const size_t at = FReportTemplate.find(key);
  if (at != std::string::npos)
    FReportTemplate.replace(at, key.size(), Value);
}

std::string TBasePrint::ProjectPart() const {
  const std::string name = FProject ? FProject->ProjectName() : std::string();
  if (name.empty())
    return "NotDefined";
  return MakeValidFileName(name, /*AllowPath=*/false, /*RemoveDots=*/false);
}

// Settles FPrintFileName in one of two modes. Without a required name it draws one and remembers
// the prefix, which later lets Save draw again; with a required name FDrawnPrefix stays empty and
// Save replaces an existing file.
void TBasePrint::SetPrintFilename(const std::string& Prefix) {
  const std::string required(Utility::Helper::TrimText(RequiredFilename));
  FNameLinked = false;
  FDrawnPrefix.reset();
  if (required.empty()) {
    FPrintFileName = MakeReportFilename(Prefix, "");
    FDrawnPrefix = Prefix;
    return;
  }
  const std::string project_folder = FProject ? FProject->ExtProjectFolder : std::string();
  const fs::path given(required);
  fs::path folder;
  if (given.is_absolute()) {
    // An absolute name is the user's exact choice: the report goes there or fails with the
    // reason, it is never moved to another folder.
    folder = given.parent_path();
  } else {
    // A bare or relative name is relative to the report folder, never to the current folder,
    // with the folders it names made there.
    folder = WithSlash(FPreferences ? FPreferences->CheckOutputFolder(project_folder, "", kOutputReport)
                                    : FReportFolder);
    // With report folder "/r/", the name "sub/out" leads to folder "/r/sub" and finally to
    // "/r/sub/out.html".
    if (given.has_parent_path()) {
      folder = (folder / given.parent_path()).lexically_normal();
      std::error_code ec;
      fs::create_directories(folder, ec);
    }
  }
  std::error_code ec;
  std::string name = fs::absolute(folder / given.filename(), ec).lexically_normal().string();
  // Any extension is kept: "out.txt" stays, and "v1.2" counts as having the extension ".2", while
  // "out" becomes "out.html".
  if (!fs::path(name).has_extension())
    name = std::string(Utility::Helper::TrimText(name)) + ".html";
  FPrintFileName = name;
}

std::string TBasePrint::ReportNameFolder() const {
  const std::string project_folder = FProject ? FProject->ExtProjectFolder : std::string();
  return WithSlash(FPreferences ? FPreferences->CheckOutputFolder(project_folder, "", kOutputReport) : FReportFolder);
}

std::string TBasePrint::MakeReportFilename(const std::string& Prefix, const std::string& Suffix) {
  const std::string folder = ReportNameFolder();
  std::string candidate;
  // After eleven draws the last candidate is returned even if it exists. The check is only a first
  // filter; the exclusive write in Save decides whether the name is really free.
  for (int attempt = 0; attempt < 11; ++attempt) {
    // A drawn 42 ends the name in "_000042.html".
    const int number = DrawNumber ? DrawNumber() : RandomReportNumber();
    // Zero-padded: a name with blanks in it breaks links and command lines.
    candidate = fmt::format("{}{}{}{}_{:06d}.html", folder, Prefix, ProjectPart(), Suffix, number);
    std::error_code ec;
    if (!fs::exists(candidate, ec))
      break;
  }
  return candidate;
}

bool TBasePrint::Save() {
  // Works on a copy, so the byte-order mark never enters FReportTemplate and a repeated Save does
  // not add a second one.
  std::string content = FReportTemplate;
  if (FTemplateBom)
    content.insert(0, "\xEF\xBB\xBF");
  const bool drawn = FDrawnPrefix.has_value();
  std::string error;
  // Only a drawn, unlinked name is tried again, and only when the error text is exactly "file
  // exists"; that wording is a contract with WriteReportFile. Other errors end the loop at once.
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (WriteReportFile(FPrintFileName, content, drawn ? TReportWrite::rwExclusive : TReportWrite::rwReplace,
                        error))
      return true;
    // Another report took the drawn name meanwhile: draw again, unless pages link to it.
    if (!drawn || FNameLinked || error != "file exists")
      break;
    FPrintFileName = MakeReportFilename(*FDrawnPrefix, "");
  }
  SetErrorMsg(fmt::format("Cannot save report to {}\r\n{}", FPrintFileName, error));
  return false;
}

// The names and the date are escaped because they go into the page as HTML; the br tags are markup
// and must stay outside the escaping.
std::string TBasePrint::SourceInfo() const {
  return fmt::format("Source Database {}<br>Target Database {}<br>Generated on {}<br>",
                     ReportEscape(FProject ? FProject->SourceDatabase() : ""),
                     ReportEscape(FProject ? FProject->TargetDatabase() : ""), ReportEscape(Now()));
}

std::unique_ptr<TBasePrint> MakeReportWriter(TBaseProject* AProject, TPreferences* APreferences) {
  if (!AProject)
    return nullptr;
  std::optional<TLoadType> kind;
  // The target data schema decides first for a data comparison. If it is not there, the project
  // falls through to the same source checks as other projects.
  if (auto* data = dynamic_cast<TDataCompareProject*>(AProject); data && data->TargetDataSchema())
    kind = data->TargetDataSchema()->GetSchemaType();
  else if (AProject->SourceSchema())
    kind = AProject->SourceSchema()->GetSchemaType();
  else if (AProject->SourceConnection()) {
    // The last three connection kinds do not tell the database dialect, so kind stays empty and
    // the function returns null; callers must check for that.
    switch (AProject->SourceConnection()->ConnectType()) {
    case TConnectType::ctSQLServer:
      kind = TLoadType::ltSQLServer;
      break;
    case TConnectType::ctOracle:
      kind = TLoadType::ltOracle;
      break;
    case TConnectType::ctMySQL:
      kind = TLoadType::ltMySQL;
      break;
    case TConnectType::ctPostgres:
      kind = TLoadType::ltPostgres;
      break;
    case TConnectType::ctSnapshot:
    case TConnectType::ctBackup:
    case TConnectType::ctFolder:
      break;
    }
  }
  if (!kind)
    return nullptr;
  // There is no default branch, so a compiler that warns about unhandled enumerators points here
  // when a dialect is added.
  switch (*kind) {
  case TLoadType::ltSQLServer:
    return std::make_unique<TSQLSvrPrint>(AProject, APreferences);
  case TLoadType::ltOracle:
    return std::make_unique<TOraclePrint>(AProject, APreferences);
  case TLoadType::ltMySQL:
    return std::make_unique<TMySQLPrint>(AProject, APreferences);
  case TLoadType::ltPostgres:
    return std::make_unique<TPostgresPrint>(AProject, APreferences);
  }
  return nullptr;
}

} // namespace orv
