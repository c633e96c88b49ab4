// The schema report kinds of TBasePrint: the comparison report with its index and its results
// body of side-by-side definitions, the compare summary, the executive summary and the schema
// tree of one side or of one object.

#include "exec/report/base_print.h"

#include "exec/report/line_rows.h"
#include "exec/report/sql_html.h"

#include "compare/compare_result_group.h"
#include "compare/compare_results.h"
#include "core/base_list.h"
#include "core/base_object.h"
#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "core/utility_helper.h"
#include "model/base_schema.h"
#include "project/options.h"
#include "project/schema_compare_project.h"
#include "project/schema_option_families.h"
#include "script/script_manager.h"
#include "script/script_registry.h"

#include <fmt/format.h>

#include <algorithm>

namespace orv {

namespace {

// Takes text that is already escaped, because escaping the result would turn the entity into
// visible characters.
std::string NbspIfEmpty(const std::string& Escaped) { return Escaped.empty() ? "&nbsp;" : Escaped; }

// Null for a null object and for one that is not a TBaseObject, so callers check the result before
// asking for an owner or a name.
const TBaseObject* Named(const TBasicObject* Object) { return dynamic_cast<const TBaseObject*>(Object); }

std::string StatusPicture(TObjectStatus Status) {
  switch (Status) {
  case TObjectStatus::osSame:
    return "<img src=\"equal.png\" alt=\"Objects are the same\">";
  case TObjectStatus::osAdded:
    return "<img src=\"insrc.png\" alt=\"Object not in Source\">";
  case TObjectStatus::osDeleted:
    return "<img src=\"intgt.png\" alt=\"Object not in Target\">";
  case TObjectStatus::osModified:
    return "<img src=\"diff.png\" alt=\"Objects are different\">";
  // A different column order counts as the same object: the picture is that of osSame and just the
  // alternative text tells them apart.
  case TObjectStatus::osColOrderDiffers:
    return "<img src=\"equal.png\" alt=\"Objects are the same with Cols out of sequence\">";
  }
  return " ";
}

// True for the statuses where both sides have a definition, so that comparing them line by line
// means something. For an added or deleted object one column is empty and a mark on each line
// would add nothing.
bool ShowsMarkers(TObjectStatus Status) {
  return Status == TObjectStatus::osSame || Status == TObjectStatus::osModified ||
         Status == TObjectStatus::osColOrderDiffers;
}

} // namespace

// The singular display name of the object's type, as its own schema words it; empty without a
// schema or for an object that is not a TBaseObject.
std::string TBasePrint::TypeName(const TSchema* Schema, const TBasicObject* Object) const {
  const TBaseObject* named = Named(Object);
  if (!Schema || !named)
    return {};
  return Schema->CvtObjectType(named->ObjectType(), /*AsPlural=*/false, /*AsDisplay=*/true);
}

std::string TBasePrint::SchemaInfo() const {
  // Server and database names are escaped because the result goes into the page as markup; a
  // missing schema leaves a space.
  auto side = [](const TSchema* Schema) {
    return Schema ? ReportEscape(Schema->ServerName) + " " + ReportEscape(Schema->DatabaseName) : std::string(" ");
  };
  return fmt::format("Source Database {}<br>Target Database {}<br>Generated on {}<br>", side(SrcSchema),
                     side(TgtSchema), ReportEscape(Now()));
}

// The common start of the comparison reports. It sets SrcSchema, TgtSchema and CompareResults,
// which the later steps use without checking the two schemas again, so a caller must stop when it
// returns false.
bool TBasePrint::PrepareSchemaReport(const std::string& FileName, const std::string& ResName) {
  if (!BeginReport())
    return false;
  if (!LoadReportTemplate(FileName, ResName))
    return false;
  auto* project = dynamic_cast<TSchemaCompareProject*>(FProject);
  if (!project || project->ProjectType() != TProjectType::ptSchemaCompare)
    return false;
  SrcSchema = project->SourceSchema();
  TgtSchema = project->TargetSchema();
  CompareResults = dynamic_cast<TCompareResults*>(project->CompareResults());
  if (!SrcSchema || !TgtSchema || !CompareResults) {
    // The first missing part is named, in the order source, target, results. A project lacking
    // both schemas is reported as having no source schema.
    SetErrorMsg(fmt::format("Project \"{}\" has no {} to report", project->ProjectName(),
                            !SrcSchema   ? "source schema"
                            : !TgtSchema ? "target schema"
                                         : "comparison results"));
    return false;
  }
  // Lines from an earlier run must not reach this report.
  CompareIndex.clear();
  CompareBody.clear();
  return true;
}

// Creates the managers that Describe uses to write definitions. Either may end up null, and
// Describe answers with empty text then.
void TBasePrint::MakeDescribers(TSchema* Source, TSchema* Target) {
  auto make = [&](TSchema* From, TSchema* To, bool DetectSource) {
    std::unique_ptr<TScriptManager> manager;
    try {
      manager = ScriptRegistry().CreateManager(Dialect(), From, To, FPreferences, DetectSource);
    } catch (const std::exception&) {
      // A describer that refuses the schema (Oracle's for another kind) leaves the
      // definitions empty; the index and the results still report.
      return manager;
    }
    if (!manager)
      return manager;
    // Options are handed over before the modes are set; without options the manager keeps its own.
    if (Options)
      manager->SetOptions(Options);
    manager->GenScriptMode = TGenScriptMode::gsmDisplay;
    manager->ScriptHintMode = THintMode::hmAsComment;
    return manager;
  };
  ScriptManager = make(Source, Target, false);
  // The reverse manager is made just for two distinct schemas. PrintSchemaTree passes the same
  // schema twice and so gets one manager.
  TgtScriptManager = Target && Target != Source ? make(Target, Source, true) : nullptr;
  // A source of a higher level is scripted at the target's level: with source 19 and target 12,
  // GenScriptAs becomes 12. When the target is equal or higher, the setting is left alone.
  if (ScriptManager && Target && Source && Target != Source && Target->SchemaLevel() < Source->SchemaLevel())
    ScriptManager->GenScriptAs = Target->SchemaLevel();
}

void TBasePrint::ReleaseDescribers() {
  ScriptManager.reset();
  TgtScriptManager.reset();
}

// Gives empty text for a missing manager or object, so a result with one side can be described on
// both without a check by the caller. A failure stays with the one object and the report goes on.
std::string TBasePrint::Describe(TScriptManager* Manager, const TBasicObject* Object) const {
  if (!Manager || !Object)
    return {};
  try {
    // The describers' interface is not const; describing changes nothing in the object.
    return Manager->Describe(const_cast<TBasicObject*>(Object));
  } catch (const std::exception&) {
    // The report shows the object without its script text; the run's log says which.
    AddCaughtDiagnostic("reports", "The script text of " + Object->DisplayName() + " could not be written into the report");
    return {};
  }
}

// Appends one entry for each list to ConstantList, whose order later fixes the order of the index,
// and collects owner names in SchemaNamesList. The entries point at the schema's own lists, so the
// schema must outlive their use. A schema that is not a TBaseSchema adds nothing.
void TBasePrint::ListObjectTypes(TSchema& Schema) {
  auto* base = dynamic_cast<TBaseSchema*>(&Schema);
  if (!base)
    return;
  base->BaseListLoop(
      [this](TBaseList& List, void*, void*) {
        // Sorting here gives PrintSchemaTree its order, since it walks these same lists later
        // through the stored pointers.
        List.SortOwnerNameList();
        ConstantList.push_back({List.ListName, &List});
        for (int i = 0; i < List.Count(); ++i) {
          const auto* object = List.As<TBaseObject>(i);
          if (!object)
            continue;
          const std::string owner = object->GetOwner();
          if (!owner.empty() && SchemaNamesList.find(owner) == std::string::npos)
            SchemaNamesList = SchemaNamesList.empty() ? owner : SchemaNamesList + "," + owner;
        }
        return true;
      },
      nullptr, nullptr);
}

// Collects the keys of the tree rows that the report may show, for NameInTree to look up. It must
// run before the results are filtered; BuildCompareIndex does so first.
void TBasePrint::InitNameInTree() {
  SearchList.clear();
  if (!FVT || FPrintOptions.IgnoreFilters || FVT->ColumnCount() <= 5)
    return;
  auto add = [this](int Node) {
    // The key is owner, semicolon, name in lower case: owner HR and name EMP give "hr;emp". A row
    // adds two keys, one for its source side and one for its target side.
    SearchList.push_back(LowerCaseAscii(FVT->Text(Node, 1) + ";" + FVT->Text(Node, 2)));
    // The tree shows the target's name before its owner; the key is owner first, as for
    // the source, or no object of the target side would ever match.
    SearchList.push_back(LowerCaseAscii(FVT->Text(Node, 6) + ";" + FVT->Text(Node, 5)));
  };
  // A single chosen node is taken whether or not it is visible; otherwise the visible rows count.
  if (SingleNode) {
    add(*SingleNode);
  } else {
    for (int node = 0; node < FVT->NodeCount(); ++node)
      if (FVT->NodeVisible(node))
        add(node);
  }
  // NameInTree uses a binary search, which needs sorted keys. An object with the same owner and
  // name on both sides gives its key twice, and the second copy is dropped.
  std::sort(SearchList.begin(), SearchList.end());
  SearchList.erase(std::unique(SearchList.begin(), SearchList.end()), SearchList.end());
}

// Without a tree, with filters ignored, or for an object that is not a TBaseObject, nothing is
// filtered out. The key must be built exactly as in InitNameInTree or no lookup would match.
bool TBasePrint::NameInTree(const TBasicObject* AObj) const {
  const TBaseObject* named = Named(AObj);
  if (!FVT || FPrintOptions.IgnoreFilters || !named)
    return true;
  return std::binary_search(SearchList.begin(), SearchList.end(),
                            LowerCaseAscii(named->GetOwner() + ";" + named->GetName()));
}

// Builds the index table in CompareIndex and, unless IndexOnly is set, the result tables in
// CompareBody. It walks ConstantList and not the result groups, so a type without results still
// gets a row. The list, the tree settings and, if definitions are shown, the describers must be
// ready beforehand.
void TBasePrint::BuildCompareIndex(bool IndexOnly) {
  InitNameInTree();
  CompareIndex.clear();
  CompareBody.clear();
  TotalDiff = TotalNIS = TotalNIT = TotalSame = 0;
  CompareIndex.push_back("<table cellspacing=\"0\" cellpadding=\"0\" border=\"0\">");
  // The column order is identical, not in target, different, not in source; the rows and the total
  // below must keep to it.
  CompareIndex.push_back(
      "<thead><tr><th>Object Type</th><th class=\"tdi\">Identical</th><th class=\"tdi\">Not in "
      "Target</th><th class=\"tdi\">Different</th><th class=\"tdir\">Not in Source</th></tr></thead>");
  CompareIndex.push_back("<tbody>");
  for (const auto& entry : ConstantList) {
    TCompareResultGroup* found = nullptr;
    for (int g = 0; CompareResults && g < CompareResults->ResultGroups().Count(); ++g) {
      TCompareResultGroup* group = CompareResults->Group(g);
      // The first group that matches the type, has results and is supported is taken. Type names
      // are compared without regard to case.
      if (!group || group->GetResultCount() == 0 || group->NotSupportedGroup ||
          LowerCaseAscii(group->ObjectType()) != LowerCaseAscii(entry.Name))
        continue;
      // The totals read further down are fields of the group, so they are worked out before the
      // group is used.
      group->CalcTotals();
      // If the filters leave no row of the group, found stays null: the type gets a blank index
      // row and its numbers do not enter the grand total. With IndexOnly this test is skipped and
      // the group is counted.
      if (!IndexOnly && !AddGroupResults(*group))
        break;
      found = group;
      break;
    }
    if (!found) {
      CompareIndex.push_back(fmt::format(
          "<tr><td>{}</td><td class=\"tdi\">&nbsp;</td><td class=\"tdi\">&nbsp;</td><td "
          "class=\"tdi\">&nbsp;</td><td class=\"tdi\">&nbsp;</td></tr>",
          ReportEscape(entry.Name)));
      continue;
    }
    // The numbers are those of the group, not a count of the rows that AddGroupResults wrote.
    TotalSame += found->TotalSame;
    TotalNIT += found->TotalNotInTarget;
    TotalDiff += found->TotalModified;
    TotalNIS += found->TotalNotInSource;
    CompareIndex.push_back(fmt::format(
        "<tr><td>{}</td><td class=\"tdi\">{}</td><td class=\"tdi\">{}</td><td class=\"tdi\">{}</td><td "
        "class=\"tdi\">{}</td></tr>",
        ReportEscape(found->ObjectType()), found->TotalSame, found->TotalNotInTarget, found->TotalModified,
        found->TotalNotInSource));
  }
  CompareIndex.push_back(fmt::format(
      "<tr class=\"indextotal\"><td>Total</td><td class=\"tdi\">{}</td><td class=\"tdi\">{}</td><td "
      "class=\"tdi\">{}</td><td class=\"tdi\">{}</td></tr>",
      TotalSame, TotalNIT, TotalDiff, TotalNIS));
  CompareIndex.push_back("</tbody></table>");
}

// Appends the rows first and puts the heading in front once it is known that there is something to
// show. False means that no result passed the filters, and CompareBody is then unchanged.
bool TBasePrint::AddGroupResults(TCompareResultGroup& Group) {
  // An index and not an iterator, because the appends below may move the vector's storage.
  const size_t insert_at = CompareBody.size();
  bool shown = false;
  for (int i = 0; i < Group.GetResultCount(); ++i) {
    const TCompareResult* result = Group.Result(i);
    if (!result)
      continue;
    const TBasicObject* source = result->Source();
    const TBasicObject* target = result->Target();
    // A side that exists must be in the tree; a missing side is not tested. When both exist, one
    // side outside the tree is enough to drop the result.
    if ((source && !NameInTree(source)) || (target && !NameInTree(target)))
      continue;
    // Unchecked results are left out unless the print options say to ignore the check marks.
    if (!result->Selected() && !FPrintOptions.IgnoreChecked)
      continue;
    shown = true;
    // Ids are counters of this report: unique across groups, and no name ever reaches an id
    // or a script.
    const std::string row_id = "r" + std::to_string(++FNextId);
    CompareBody.push_back(" <tr>");
    // Without script text there is no definition row to open, so the cell stays blank to keep the
    // seven columns in line. Otherwise the arrow for row r5 has the id r5_arrow, the name
    // ToggleDisplay looks for.
    if (NoScriptData)
      CompareBody.push_back("  <td class=\"schemarow\" style=\"padding: 5px;\">&nbsp;</td>");
    else
      CompareBody.push_back(fmt::format(
          "  <td class=\"schemarow\" style=\"padding: 5px;\"><img id=\"{0}_arrow\" src=\"arrow.png\" "
          "style=\"cursor: pointer;\" onclick=\"ToggleDisplay('{0}', 1)\"></td>",
          row_id));
    // An object that exists just in the target takes its type name from the target's schema.
    const std::string type = source ? TypeName(SrcSchema, source) : TypeName(TgtSchema, target);
    CompareBody.push_back(
        fmt::format("  <td class=\"schemarow\" style=\"padding:5px;\">{}</td>", NbspIfEmpty(ReportEscape(type))));
    const TBaseObject* src = Named(source);
    const TBaseObject* tgt = Named(target);
    constexpr const char* kRight = "  <td class=\"schemarow\" style=\"text-align: right; padding: 5px;\">{}</td>";
    CompareBody.push_back(fmt::format(kRight, NbspIfEmpty(src ? ReportEscape(src->GetOwner()) : "")));
    CompareBody.push_back(fmt::format(kRight, NbspIfEmpty(src ? ReportEscape(src->GetName()) : "")));
    CompareBody.push_back(fmt::format("  <td class=\"schemarow\" style=\"text-align: center; padding: 5px;\">{}</td>",
                                      StatusPicture(result->Status())));
    CompareBody.push_back(fmt::format("  <td class=\"schemarow\" style=\"text-align: left; padding: 5px;\">{}</td>",
                                      NbspIfEmpty(tgt ? ReportEscape(tgt->GetName()) : "")));
    CompareBody.push_back(fmt::format("  <td class=\"schemarowfr\" style=\"text-align: left; padding: 5px;\">{}</td>",
                                      NbspIfEmpty(tgt ? ReportEscape(tgt->GetOwner()) : "")));
    CompareBody.push_back(" </tr>");
    // The definition row follows its object row directly and shares its id, so that the arrow
    // opens the right one.
    if (!NoScriptData)
      AddDefinitionRows(row_id, result->Status(), Describe(ScriptManager.get(), source),
                        Describe(ScriptManager.get(), target));
  }
  if (!shown)
    return false;
  const std::vector<std::string> head = {
      "<h2>" + ReportEscape(Group.ObjectType()) + "</h2>",
      "<table cellspacing=\"0\" cellpadding=\"0\" border=\"0\" style=\"border-left: 1px solid "
      "#7CADFE;border-right: 1px solid #7CADFE;\">",
      " <thead><tr><th style=\"width:14px\">&nbsp;</th><th style=\"width:75px\">Type</th><th "
      "style=\"text-align: right;width:15%\">Source Owner</th><th style=\"text-align: right; width: "
      "24%;\">Source Name</th><th style=\"width:2%\">&nbsp;</th><th style=\"text-align: left; width: "
      "25%;\">Target Name</th><th style=\"text-align: left;width:24%\">Target Owner</th></tr></thead>",
      " <tbody>"};
  // Goes in at the size noted on entry, before this group's rows and after those of earlier
  // groups. The seven headings match the seven cells of a row and the colspan in
  // AddDefinitionRows.
  CompareBody.insert(CompareBody.begin() + static_cast<std::ptrdiff_t>(insert_at), head.begin(), head.end());
  CompareBody.push_back(" </tbody>");
  CompareBody.push_back("</table>");
  return true;
}

// Writes the hidden row that holds both definitions side by side, as a nested table with one line
// pair to a row.
void TBasePrint::AddDefinitionRows(const std::string& RowId, TObjectStatus Status, const std::string& Left,
                                   const std::string& Right) {
  // The project's compare options are carried over so that lines are matched by the same rules on
  // case, spaces and tabs; without them the defaults apply.
  TLineCompareOptions options;
  if (Options && Options->CompareOptions()) {
    const TBaseCompareOptions& compare = *Options->CompareOptions();
    options.IgnoreCase = compare.IgnoreScriptCase;
    options.IgnoreSpaces = compare.IgnoreSpaces;
    options.IgnoreTabs = compare.IgnoreTabs;
  }
  const std::vector<TLineRow> rows = BuildLineRows(SplitLines(Left), SplitLines(Right), options);
  // With no lines on either side no row is written. The arrow then points at an id that does not
  // exist, which ToggleDisplay ignores.
  if (rows.empty())
    return;
  // The script relies on three things here: the id ties the row to its arrow, the class tells
  // ProcessAll to switch an arrow picture, and the inline display starts it closed.
  CompareBody.push_back(fmt::format(" <tr class=\"schemaobj\" id=\"{}\" style=\"display: none;\"><td "
                                    "class=\"schemafarleft\" colspan=7>",
                                    RowId));
  CompareBody.push_back(" <table cellspacing=\"0\" cellpadding=\"0\" border=\"0\">");
  for (const TLineRow& row : rows) {
    std::string line = " <tr><td class=\"schemasrc\">" + SqlToHtml(row.Left, SqlStyle()) + "</td>";
    if (ShowsMarkers(Status))
      line += fmt::format(" <td class=\"schemacenter\" style=\"padding-left:2px; padding-right:8px;\"><img "
                          "src=\"{}\"></td>",
                          row.Left == row.Right ? "equal.png" : "diff.png");
    else
      line += " <td class=\"schemacenter\" style=\"padding-left:5px; padding-right:5px;\">&nbsp;</td>";
    line += " <td class=\"schematgt\">" + SqlToHtml(row.Right, SqlStyle()) + "</td>";
    line += " </tr>";
    CompareBody.push_back(std::move(line));
  }
  CompareBody.push_back(" </table></td></tr>");
}

// The common end of the schema reports. The name is set before Save, and the project learns the
// file name only when saving succeeded. The describers are released in both cases.
bool TBasePrint::FinishSchemaReport(const std::string& Prefix) {
  SetPrintFilename(Prefix);
  const bool saved = Save();
  if (saved)
    FProject->PrintFilename = FPrintFileName;
  ReleaseDescribers();
  return saved;
}

bool TBasePrint::PrintSchemaCompare(const TReportTree* VT, std::optional<int> ASingleNode) {
  if (!PrepareSchemaReport("SchemaCompareTemplate.html", "SchemaCompare"))
    return false;
  // The tree and the chosen node are set before BuildCompareIndex, which reads both when it builds
  // its filter.
  SingleNode = ASingleNode;
  FVT = VT;
  Options = FProject->Options();
  MakeDescribers(SrcSchema, TgtSchema);
  ListObjectTypes(*SrcSchema);
  FSchemaData.clear();
  // The project name is escaped once and serves both title fields. NoScriptData changes the
  // wording here and the file prefix below together.
  const std::string title =
      (NoScriptData ? "Compare Summary for " : "Schema Compare for ") + ReportEscape(FProject->ProjectName());
  Fill("PAGETITLE", title);
  Fill("TITLE", title);
  Fill("INFO", SchemaInfo());
  // One call fills both CompareIndex and CompareBody, so it has to come before the two Fill calls
  // that join them.
  BuildCompareIndex(/*IndexOnly=*/false);
  Fill("INDEX", JoinLines(CompareIndex));
  Fill("RESULTS", JoinLines(CompareBody));
  WritePictures({"equal.png", "insrc.png", "intgt.png", "diff.png"});
  return FinishSchemaReport(NoScriptData ? "SCSum" : "SC");
}

bool TBasePrint::PrintSchemaCompareSummary(const TReportTree* VT) {
  if (!PrepareSchemaReport("SchemaCompareSumTemplate.html", "SchemaCompareSum"))
    return false;
  // Clears a node left by an earlier report on one object, which would otherwise narrow this one.
  SingleNode.reset();
  FVT = VT;
  Options = FProject->Options();
  MakeDescribers(SrcSchema, TgtSchema);
  ListObjectTypes(*SrcSchema);
  FSchemaData.clear();
  const std::string title =
      (NoScriptData ? "Compare Summary for " : "Schema Compare for ") + ReportEscape(FProject->ProjectName());
  Fill("PAGETITLE", title);
  Fill("TITLE", title);
  Fill("INFO", SchemaInfo());
  // The summary shows no definitions whatever the caller set.
  const bool no_script = NoScriptData;
  // Forced on just for the build and then put back, so that a later report from the same object
  // still follows the caller's setting.
  NoScriptData = true;
  // SummaryWithResults decides both whether the result tables are built and whether the RESULTS
  // field is filled, so the two tests must agree.
  BuildCompareIndex(/*IndexOnly=*/!SummaryWithResults());
  NoScriptData = no_script;
  Fill("INDEX", JoinLines(CompareIndex));
  if (SummaryWithResults())
    Fill("RESULTS", JoinLines(CompareBody));
  WritePictures({"equal.png", "insrc.png", "intgt.png", "diff.png"});
  return FinishSchemaReport("SCSum");
}

bool TBasePrint::PrintSchemaExecSummary() {
  if (!PrepareSchemaReport("SchemaCompareSumTemplate.html", "SchemaCompareSum"))
    return false;
  SingleNode.reset();
  // With no tree there is no filter by name, and with IndexOnly set below the check marks are not
  // looked at either: the summary counts whole groups.
  FVT = nullptr;
  Options = FProject->Options();
  MakeDescribers(SrcSchema, TgtSchema);
  ListObjectTypes(*SrcSchema);
  FSchemaData.clear();
  const std::string title =
      fmt::format("Schema Compare Executive Summary for {}", ReportEscape(FProject->ProjectName()));
  Fill("PAGETITLE", title);
  Fill("TITLE", title);
  Fill("INFO", SchemaInfo());
  BuildCompareIndex(/*IndexOnly=*/true);
  Fill("INDEX", JoinLines(CompareIndex));
  return FinishSchemaReport("SCESum");
}

void TBasePrint::AddObjectDetail(const TBasicObject* Obj) {
  const TBaseObject* named = Named(Obj);
  if (!named)
    return;
  const std::string text(Utility::Helper::TrimText(Describe(ScriptManager.get(), Obj)));
  // An object without script text leaves neither a link nor a block behind.
  if (text.empty())
    return;
  // The id ties three parts together: for number 7 the link and the block use o7_Larch and the
  // button picture is o7_Larch_btn, which ToggleDisplay finds when its second argument is 0.
  const std::string id = "o" + std::to_string(++FNextId) + "_Larch";
  const std::string name = ReportEscape(named->DisplayName());
  // A report on one object has nothing to open or close, so it gets no link, and the inline style
  // below overrides the rule that hides the class def.
  if (!SingleObject)
    FSchemaData += fmt::format("<a href=\"#{0}\" onclick=\"ToggleDisplay('{0}',0)\"><img id=\"{0}_btn\" "
                               "class=\"toggle\" src=\"plus.png\">{1}</a><br>",
                               id, name);
  FSchemaData += fmt::format("<div id=\"{}\" class=\"def\" {}>", id, SingleObject ? "style=\"display: block\"" : "");
  FSchemaData += SqlToHtml(text, SqlStyle());
  FSchemaData += "</div>";
}

// Writes one object type as a heading that opens and closes a block of its objects. The arrow's id
// is Id plus "_arrow", and the class primaryobj makes ProcessAll treat the block as one with an
// arrow.
void TBasePrint::AddObjectSection(const std::string& Id, TBaseList& List) {
  FSchemaData += fmt::format("<h2 onclick=\"ToggleDisplay('{0}',1)\"><img id='{0}_arrow' src=\"arrow.png\" "
                             "class=\"togglearrow\">{1}</h2>",
                             Id, ReportEscape(List.ListName));
  FSchemaData += fmt::format("<div id=\"{}\" class=\"primaryobj\">", Id);
  for (int i = 0; i < List.Count(); ++i)
    AddObjectDetail(List.As<TBasicObject>(i));
  FSchemaData += "</div>";
}

// Reports one schema, or the one object given, through the same template. UseTarget counts only
// for a schema comparison project; with another project the source schema is used.
bool TBasePrint::PrintSchemaTree(bool UseTarget, const TBasicObject* SchemaObject) {
  if (!BeginReport())
    return false;
  if (!LoadReportTemplate("SchemaTreeTemplate.html", "SchemaTree"))
    return false;
  auto* compare = dynamic_cast<TSchemaCompareProject*>(FProject);
  if (compare && compare->ProjectType() != TProjectType::ptSchemaCompare)
    compare = nullptr;
  TSchema* schema = UseTarget && compare ? compare->TargetSchema() : FProject->SourceSchema();
  if (!schema) {
    SetErrorMsg(fmt::format("Project \"{}\" has no {} schema to report", FProject->ProjectName(),
                            UseTarget && compare ? "target" : "source"));
    return false;
  }
  // Both sides are the same schema here, which is why MakeDescribers makes a single manager and
  // leaves the script level alone.
  SrcSchema = TgtSchema = schema;
  Options = FProject->Options();
  TgtScriptManager.reset();
  MakeDescribers(schema, schema);
  FSchemaData.clear();
  // AddObjectDetail reads this member to choose between an open block and a folded one, so it is
  // set before the details are written and cleared at the end.
  SingleObject = SchemaObject;
  ConstantList.clear();
  // A report on one object has no index of types, so the lists are neither sorted nor walked.
  if (!SchemaObject)
    ListObjectTypes(*schema);
  const TBaseObject* single = Named(SchemaObject);
  if (single) {
    Fill("PAGETITLE", ReportEscape(single->DisplayName()) + " ");
    Fill("TITLE", ReportEscape(single->DisplayName()));
  } else {
    Fill("PAGETITLE", ReportEscape(schema->DatabaseName) + " Schema");
    Fill("TITLE", ReportEscape(schema->DatabaseName) + " on " + ReportEscape(schema->ServerName));
  }
  Fill("INFO", "Generated on " + ReportEscape(Now()) + "<br>");
  if (SchemaObject) {
    // The search runs on a lowered copy and so finds the heading in any case, and the offset is
    // used in the template itself. The heading is removed because the INDEX text brings its own; a
    // template without it stays as it is.
    const size_t heading = LowerCaseAscii(FReportTemplate).find("<h2>index</h2>");
    if (heading != std::string::npos)
      FReportTemplate.erase(heading, std::string("<h2>Index</h2>").size());
    Fill("INDEX", "Schema Object Type: " + ReportEscape(TypeName(schema, SchemaObject)) + "<br><h2>Detail</h2>");
    AddObjectDetail(SchemaObject);
  } else {
    std::string grid = "<table cellspacing=\"0\" cellpadding=\"0\" border=\"0\"><tr>";
    int cells = 0;
    for (const auto& entry : ConstantList) {
      // A new table row starts after six cells; the test for zero avoids an empty first row.
      if (cells > 0 && cells % 6 == 0)
        grid += "</tr><tr>";
      ++cells;
      // A type without objects is shown as plain text, as there is no section to open. It is
      // counted already, so it keeps its place in the row.
      if (entry.List->Count() == 0) {
        grid += "<td>" + ReportEscape(entry.Name) + "</td>";
        continue;
      }
      // The link in the grid and the section written by AddObjectSection share this id. Taking it
      // from the same counter as the object ids keeps the numbers distinct.
      const std::string id = "s" + std::to_string(++FNextId);
      grid += fmt::format("<td><a href=\"#{0}\" onclick=\"ToggleDisplay('{0}', 1)\">{1} ({2})</a></td>", id,
                          ReportEscape(entry.Name), entry.List->Count());
      AddObjectSection(id, *entry.List);
    }
    if (cells == 0)
      cells = -6; // no object types: one row of six empty cells
    // Fills up the last row: 13 types leave one cell in the third row, and five blank ones bring
    // the count to 18.
    while (cells % 6 != 0) {
      grid += "<td>&nbsp;</td>";
      ++cells;
    }
    grid += "</tr></table><br><a href=\"#\" onclick=\"return ProcessAll(true)\">Expand All</a>&nbsp;&nbsp;<a "
            "href=\"#\" onclick=\"return ProcessAll(false)\">Collapse All</a><br>";
    Fill("INDEX", grid);
  }
  // Filled last, because the grid loop and AddObjectDetail append to FSchemaData as they go.
  Fill("OBJECTS", FSchemaData);
  const bool ok = FinishSchemaReport("");
  SingleObject = nullptr;
  return ok;
}

} // namespace orv
