// The data compare tab's exports: one kind of the focused table, the bulk export dialog and its
// files, the On Completion bulk step, and the print requests.
#include "ui/data/data_compare.h"

#include "core/diagnostics.h"
#include "core/lists.h"
#include "core/preferences.h"
#include "exec/data_exports.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/project_list.h"
#include "ui/base/window_events.h"
#include "ui/data/bulk_data_export.h"
#include "ui/data/summary_model.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/dialog_services_dimmer.h"

#include <QtWidgets/QFileDialog>
#include <QtWidgets/QTreeView>

#include <filesystem>

namespace orv::ui {

namespace {
constexpr int kExportToastMs = 6000;
QString ExportQS(const std::string& Text) { return QString::fromStdString(Text); }
} // namespace

// ---- Exports and printing ----

void TfDataCompare::ExportCommand(int Kind) {
  TDataCompareProject* project = Project();
  if (!FEntry || FPending || !project)
    return;
  if (Kind == dekBulk) {
    if (!FBulkData) {
      FBulkData = std::make_unique<TfBulkDataExport>(FRoot);
      FBulkData->hide();
    }
    FBulkData->SystemSettings = FSystemSettings;
    FBulkData->AskFolder = AskBulkFolder;
    FBulkData->Load(project->DataCompareResults());
    if (Dlg().PopWithDim(FRoot, FBulkData.get(), FBulkData->Grid()) == 1)
      ProcessBulkData(0);
    return;
  }
  int row = FocusedRow();
  if (row < 0)
    row = 0;
  TDC_Result* result = CurrentResult(row);
  if (!result)
    return;
  // Every kind asks for its folder, "All Rows" too: handed the last bulk folder without asking,
  // it would land in the working folder after each load, which the user never chose. The
  // question opens at the last bulk folder, else the report folder. The header lists come from
  // the mapped table itself, so no row grid is needed first.
  std::string start = FBulkFolder;
  if (start.empty() && FSystemSettings && FSystemSettings->LarchFolders())
    start = FSystemSettings->LarchFolders()->ReportFolder;
  const std::string folder = AskFolder ? AskFolder(start)
                                       : QFileDialog::getExistingDirectory(FRoot, "SQL Larch Data Export", ExportQS(start))
                                             .toStdString();
  if (folder.empty())
    return;
  TfDimmer* dimmer = Dlg().DimWithMsg(FRoot, "Exporting compare data...", true);
  TTableExport done;
  try {
    done = ExportTableRows(*project, *result, Kind, folder, SaveAsHtml ? 2 : 0, SideBySide, OnlyChecked,
                           [dimmer](const std::string& Text, int64_t) {
                             // The export holds the main thread: the wait text is painted at
                             // once, and nothing else runs in the middle of it.
                             if (dimmer) {
                               dimmer->ShowWaitMsg(Text, true);
                               dimmer->repaint();
                             }
                           });
  } catch (const std::exception& e) {
    // The export stops on a reader failure; the toast names it as the reader would.
    done.Error = e.what();
  }
  Dlg().ClearDim(dimmer);
  FLastExportName = ExportBaseName(*result);
  Dlg().Toast(ExportOutcomeText(done), kExportToastMs);
  // The row grid shows the table just exported (the first one when none was focused).
  DisplayCompare(row);
}

// Every target dialect prints: the report tab's writer reads the result files, which are the
// same for all dialects, so a PostgreSQL target is not left without reports as a writer chosen
// per dialect would leave it.
void TfDataCompare::PrintDataCompare(bool Details) {
  TDataCompareProject* project = Project();
  if (!FEntry || FPending || !project)
    return;
  TTabItem* tab = FTabs.FindActiveTab(FEntry, {TTabType::ttDataCompare});
  if (!tab)
    return;
  TPrintData request;
  request.PrintAction = Details ? TTabPrintAction::tpaDCDetails : TTabPrintAction::tpaDCSummary;
  request.IgnoreFilters = true;
  request.IgnoreChecked = true;
  request.DetailPages = FReportPages;
  project->AddPrintItem(request);
  TfDimmer* dimmer = Details ? Dlg().DimWithMsg(FRoot, "Generating report...", true) : nullptr;
  try {
    if (!FTabs.PrintProjectTab(tab))
      project->GetAndRemovePrintItem();
  } catch (const std::exception& e) {
    // The report tab cannot open: the request goes and the user is told why.
    project->GetAndRemovePrintItem();
    Dlg().Toast(e.what(), kExportToastMs);
  }
  if (dimmer)
    Dlg().ClearDim(dimmer);
}

void TfDataCompare::ClearPrintData() {
  for (const std::string& page : FReportPages->TakeAll()) {
    std::error_code ignored;
    std::filesystem::remove(page, ignored);
  }
}

void TfDataCompare::ProcessBulkData(int Mode) {
  TDataCompareProject* project = Project();
  if (Mode != 0 || !FBulkData || !project || !project->DataCompareResults())
    return;
  const TBaseList& results = *project->DataCompareResults();
  TBulkExportPlan& plan = FBulkData->Plan();
  TfDimmer* dimmer = Dlg().DimWithMsg(FRoot, "Exporting compare data...", true);
  // The files are written on the main thread: the wait text is painted before, and a close or
  // a click meanwhile is handled once they are all written.
  if (dimmer)
    dimmer->repaint();
  const int focused = FocusedRow();
  FBulkFolder = plan.CurExportFolder;
  const bool side_by_side = FBulkData->SideBySide();
  std::string first_failure;
  const TExportFlow flow = [dimmer](const std::string& Text, int64_t) {
    if (dimmer) {
      dimmer->ShowWaitMsg(Text, true);
      dimmer->repaint();
    }
  };
  int index = -1;
  int type = -1;
  int style = 1;
  // The tables are exported straight from their result files; the row grid is not moved from
  // table to table on the way (it gave the column list in the original design), and the
  // focused table stays focused.
  for (plan.GetCurrentExportItem(index, type, style); index >= 0 && !FCancelCmd;
       plan.GetCurrentExportItem(index, type, style)) {
    const TDC_Result* result = results.As<TDC_Result>(index);
    if (!result)
      continue;
    TTableExport done;
    try {
      done = ExportTableRows(*project, *result, type, FBulkFolder, style, side_by_side, /*OnlyChecked=*/false, flow);
    } catch (const std::exception& e) {
      // One table's reader stops (its files gone, a folder that cannot be written): the others
      // are still exported, and the first failure is told at the end.
      done.Error = e.what();
    }
    FLastExportName = ExportBaseName(*result);
    if (!done.Error.empty()) {
      AddDiagnostic("data export", "Bulk Data Export failed for " + FLastExportName + ": " + done.Error);
      if (first_failure.empty())
        first_failure = done.Error;
    }
  }
  if (focused >= 0)
    Tree()->setCurrentIndex(Model()->index(focused, 0));
  Dlg().ClearDim(dimmer);
  if (FCancelCmd)
    return;
  Dlg().Toast(first_failure.empty() ? std::string("Bulk Data Export complete") : "Export failed with " + first_failure,
              kExportToastMs);
}

bool TfDataCompare::ProcessBulkDataOnC(TCompleteItem& Step, std::string& Error) {
  TDataCompareProject* project = Project();
  if (!project) {
    Error = "the tab has no data comparison";
    return false;
  }
  std::vector<std::string> failures;
  TBulkExportHooks hooks;
  // Each table's label reaches the On Completion note in order, behind the step's own status
  // messages, once the step has handed the main thread back.
  hooks.OnTable = [this](const std::string& Label) {
    if (FRoot)
      PostWindowMessage(FRoot, wmOnCStatus, std::string(Label), 0, 0);
  };
  FLastExportName.clear();
  RunBulkExportStep(*project, Step, failures, hooks);
  if (failures.empty())
    return true;
  Error = failures.front();
  return false;
}

} // namespace orv::ui
