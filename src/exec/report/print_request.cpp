/*
 * Picks a report writer for the project, copies the request's settings into it, lets the caller
 * adjust it, loads it and then runs the one print method that the action selects. The settings go
 * in before Load, and each print method runs after it. A failed print returns the writer's own
 * message, or a general one when it left none.
 */
#include "exec/report/print_request.h"

#include "exec/report/base_print.h"

#include "project/base_project.h"

namespace orv {

bool RunPrintRequest(TBaseProject& Project, TPreferences* Preferences, const TPrintData& Request,
                     std::string& Error, const std::function<void(TBasePrint&)>& Configure) {
  std::unique_ptr<TBasePrint> writer = MakeReportWriter(&Project, Preferences);
  if (!writer) {
    Error = "No report writer for the database kind of project \"" + Project.ProjectName() + "\"";
    return false;
  }
  writer->PrintOptions().IgnoreFilters = Request.IgnoreFilters;
  writer->PrintOptions().IgnoreChecked = Request.IgnoreChecked;
  writer->PrintOptions().AsHTML = Request.AsHTML;
  writer->RequiredFilename = Request.AName;
  // Detail pages stay on disk until the view that asked for them drops its report data; they
  // are handed over one by one as they are written.
  writer->DetailPages = Request.DetailPages;
  // An empty std::function throws when called, hence the test. Running after the copies above, the
  // callback can override them.
  if (Configure)
    Configure(*writer);
  writer->Load();
  const auto* tree = dynamic_cast<const TReportTree*>(Request.ATree);
  // Only the source and target cases may use this pointer: for a selected object ANode points to
  // an int instead.
  const auto* node_object = static_cast<const TBasicObject*>(Request.ANode);
  bool ok = false;
  switch (Request.PrintAction) {
  case TTabPrintAction::tpaNull:
    Error = "The print request names no report";
    return false;
  case TTabPrintAction::tpaSCExecSummary:
    ok = writer->PrintSchemaExecSummary();
    break;
  case TTabPrintAction::tpaSCCompareSummary:
    writer->NoScriptData = true;
    ok = writer->PrintSchemaCompareSummary(tree);
    break;
  case TTabPrintAction::tpaSCCompareDetails:
    writer->NoScriptData = false;
    ok = writer->PrintSchemaCompare(tree, std::nullopt);
    break;
  case TTabPrintAction::tpaSCSelectedObject:
    if (Request.ForceProjectType == TProjectType::ptSchemaView) {
      ok = writer->PrintSchemaTree(false, dynamic_cast<const TBasicObject*>(Request.ATree));
    } else {
      const auto* row = static_cast<const int*>(Request.ANode);
      // The pointer is tested, not the number, so row 0 is passed on as a row and only a null
      // ANode gives nullopt.
      ok = writer->PrintSchemaCompare(tree, row ? std::optional<int>(*row) : std::nullopt);
    }
    break;
  case TTabPrintAction::tpaSCSource:
    ok = writer->PrintSchemaTree(false, node_object);
    break;
  case TTabPrintAction::tpaSCTarget:
    ok = writer->PrintSchemaTree(true, node_object);
    break;
  case TTabPrintAction::tpaDCSummary:
    ok = writer->PrintDataCompareSummary();
    break;
  case TTabPrintAction::tpaDCDetails:
    ok = writer->PrintDataCompare();
    break;
  }
  if (!ok)
    Error = writer->ErrorMsg().empty() ? "The project is not of the kind this report needs" : writer->ErrorMsg();
  return ok;
}

} // namespace orv
