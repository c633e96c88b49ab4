// The schema view's printing: "Schema Tree" and "Current Object" make a print request that
// joins the project's print list only once the print tab opens; while the print's worker reads
// the schema, Refresh stays off.

#include "ui/schema/schema_view.h"

#include "app/action_thread.h"
#include "core/diagnostics.h"
#include "project/base_project.h"
#include "project/project_list.h"
#include "script/view_text.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/schema/schema_tree.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>

namespace orv::ui {

namespace {

/// How often the view looks whether its print has ended.
constexpr int kPrintWatchMs = 200;

} // namespace

void TfSchemaView::PrintReport(TTabPrintAction AReportType) {
  // The choice is made: its drop-down goes before anything else happens.
  if (FPrintButton && FPrintButton->IsPanelVislble())
    FPrintButton->HidePanel();
  TBaseProject* project = GetCurrentProject();
  if (!IsTreeReady(true) || !FEntry || !project)
    return;
  TPrintData request;
  request.PrintAction = AReportType;
  request.AsHTML = false;
  request.IgnoreFilters = false;
  request.IgnoreChecked = true;
  request.ForceProjectType = TProjectType::ptSchemaView;
  if (AReportType == TTabPrintAction::tpaSCSelectedObject) {
    const int node = FTree ? FTree->FocusedNode() : -1;
    if (node < 0) {
      Toast(kSelectAnObject);
      return;
    }
    request.ATree = FTree->GetSchemaObject(node);
  }
  TTabItem* tab = FTabs.FindActiveTab(FEntry, {TTabType::ttSchemaView});
  if (!tab)
    return;
  try {
    // The request joins the print list only when the print tab opens: a refused print leaves
    // nothing behind for the next one.
    WatchPrint(FTabs.PrintProjectTab(tab, &request));
  } catch (const std::exception& e) {
    // The tabs refuse the print (no project, a closed tab): the user is told why.
    AddCaughtDiagnostic("schema view", "The print could not start", TDiagnosticTell::dtTellUser);
    Toast(e.what());
  }
}

void TfSchemaView::WatchPrint(TTabItem* PrintTab) {
  if (!PrintTab || PrintTab->Commands.empty())
    return;
  FPrintCommand = PrintTab->Commands.back();
  UpdateCommandActions();
  auto* watch = new QTimer(Widget());
  watch->setInterval(kPrintWatchMs);
  std::weak_ptr<TActionThread> command = FPrintCommand;
  QObject::connect(watch, &QTimer::timeout, Widget(), [this, watch, command] {
    std::shared_ptr<TActionThread> running = command.lock();
    if (running && !running->Finished())
      return;
    watch->deleteLater();
    if (FPrintCommand == running || !running)
      FPrintCommand.reset();
    if (!FClosing && !FDestroying)
      UpdateCommandActions();
  });
  watch->start();
}

bool TfSchemaView::PrintRunning() const { return FPrintCommand && !FPrintCommand->Finished(); }

} // namespace orv::ui
