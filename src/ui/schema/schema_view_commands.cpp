// The schema view's commands: refresh, edit, the snapshot save, the posted messages, closing
// and the tab's own keys.

#include "ui/schema/schema_view.h"

#include "app/control_unit.h"
#include "core/trace_ids.h"
#include "model/connection.h"
#include "model/filter_list.h"
#include "model/schema.h"
#include "project/base_project.h"
#include "project/project_list.h"
#include "ui/base/window_events.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/dialog_services_dimmer.h"
#include "ui/schema/schema_details.h"
#include "ui/schema/schema_tree.h"
#include "ui/widgets/tab_bar.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

#include <fmt/format.h>

#include <filesystem>

namespace orv::ui {

namespace {

constexpr int kCommandToastMs = 6000;

} // namespace

// ---- Commands ----

void TfSchemaView::Refresh() {
  AddTrace(3304);
  // A print's worker reads the schema: no reload under it. A refresh that waits for the data
  // loads to stop is the one under way.
  if (!IsTreeReady(true) || FSnapshotRunning || FLockedForOnC || PrintRunning() || FRefreshAwaitsStop)
    return;
  if (FDetailsPanel && FDetailsPanel->AnyActiveDataRows()) {
    const std::string question =
        "The Data tab is currently loading one or more data sets and a refresh will conflict with this load. "
        "Would you like to cancel the load and refresh?";
    const bool ok = AskRefresh ? AskRefresh(question)
                               : Dlg().Msg(FBase, question, mtInformation, {mbOK, mbCancel},
                                           "Cannot Refresh at this time") == mrOk;
    if (!ok || !IsTreeReady(true))
      return;
    FDetailsPanel->StopAllData();
    // The loads' stop reports come in first: the refresh looks again on the window's next turn.
    FRefreshAwaitsStop = true;
    std::weak_ptr<bool> alive = FAlive;
    QTimer::singleShot(0, Widget(), [this, alive] {
      const std::shared_ptr<bool> still = alive.lock();
      if (!still || !*still)
        return;
      FRefreshAwaitsStop = false;
      RefreshOnceStopped();
    });
    return;
  }
  StartRefresh();
}

void TfSchemaView::RefreshOnceStopped() {
  // What started on the turn the refresh waited (a print, a snapshot, a close) keeps the view.
  if (FClosing || FDestroying || !IsTreeReady(true) || FSnapshotRunning || FLockedForOnC || PrintRunning())
    return;
  if (FDetailsPanel && FDetailsPanel->AnyActiveDataRows()) {
    const std::string wait = "The load process have been asked to stop however this is taking a little longer "
                             "than expected. Try refresh again in a few seconds";
    const bool go_on = AskRefresh ? !AskRefresh(wait)
                                  : Dlg().Msg(FBase, wait, mtInformation, {mbOK, mbCancel},
                                              "Cannot Refresh at this time") != mrOk;
    if (!go_on || !IsTreeReady(true))
      return;
  }
  StartRefresh();
}

void TfSchemaView::StartRefresh() {
  if (TTabBarItem* bar = FTabs.FindActiveTabBarItem(FEntry, {TTabType::ttSchemaView})) {
    SaveCustomTabsBeforeRefresh();
    FEntry->RunStyle = TRunStyle::rsRefreshSchema;
    Pending(true);
    try {
      FTabs.RefreshProjectTab(bar);
    } catch (const std::exception& e) {
      // The tabs refuse the refresh (the project is gone): the user is told why and the view
      // is rebuilt from what the tab holds.
      Dlg().Toast(e.what(), kCommandToastMs);
    }
  }
  if (!FThreadRunning && FPending) {
    EndRun();
    Load();
  }
}

void TfSchemaView::EditProject() {
  if (!FDestroying && FEntry && !FPending)
    FTabs.EditProjectEditTab(FEntry);
}

void TfSchemaView::Snapshot() {
  AddTrace(3313);
  TBaseProject* project = GetCurrentProject();
  if (!IsTreeReady(true) || !project || !project->SourceSchema() || FSnapshotRunning)
    return;
  TSchema* schema = project->SourceSchema();
  const std::string proposed = !FSnapshotFile.empty() ? FSnapshotFile
                                                      : fmt::format("Snap_{}_{}", schema->ServerName, schema->DatabaseName);
  std::string file;
  if (AskSaveFile) {
    file = AskSaveFile(proposed);
  } else {
    file = QFileDialog::getSaveFileName(Widget(), {}, QString::fromStdString(proposed), "XML (*.xml)").toStdString();
    if (!file.empty() && !std::filesystem::path(file).has_extension())
      file += ".xml";
  }
  if (file.empty() || !project->SourceConnection())
    return;
  // The save itself starts here, once the file is chosen.
  AddTrace(3341);
  FSnapshotFile = file;
  project->SourceConnection()->SnapshotName = file;
  FSnapshotRunning = true;
  UpdateCommandActions();
  std::weak_ptr<bool> alive = FAlive;
  FTabs.Control().ReplayCmd(
      -1, TCUAction::taSaveSnapshot, project, TConnectSide::csiSource,
      [this, alive](int ATabID, TCUAction Action, TConnectSide Side, TCommandData& Data, const TBaseProject* AProject,
                    TStatusResult Status, bool& DoCancel) {
        if (auto live = alive.lock(); live && *live)
          ThreadDone(ATabID, Action, Side, Data, AProject, Status, DoCancel);
      },
      nullptr);
}

// ---- Messages ----

void TfSchemaView::ShowOnCStatus(const std::string& Text, bool End) {
  if (QWidget* root = Widget())
    PostWindowMessage(root, wmOnCStatus, std::string(Text), 0, End ? 1 : 0);
}

void TfSchemaView::ScriptExecuted() {
  if (QWidget* root = Widget())
    PostWindowMessage(root, wmOnCScriptDone);
}

bool TfSchemaView::HandleMessage(QEvent* Event) {
  switch (static_cast<int>(Event->type())) {
  case wmPMSelected:
    PMSelected();
    return true;
  case wmOnCScriptDone:
    AddTrace(6143);
    if (!FClosing && IsTreeReady(false))
      LockForOmComp(true);
    return true;
  case wmOnCStatus: {
    // The event owns the text: it goes with the event whatever happens here.
    auto* message = static_cast<TPayloadEvent<std::string>*>(Event);
    if (!FClosing && GetCurrentProject() && !FPending) {
      FDoingOC->setText(QString::fromStdString(message->Payload));
      FDoingOC->repaint();
      if (message->LParam == 1)
        LockForOmComp(true);
    }
    return true;
  }
  case wmApplyFilter: {
    auto* message = static_cast<TWindowMessageEvent*>(Event);
    auto* named = dynamic_cast<TPayloadEvent<std::string>*>(Event);
    FSearch->ApplyFilterMsg(int(message->WParam), named ? named->Payload : std::string());
    return true;
  }
  case QEvent::StyleChange:
  case QEvent::ApplicationPaletteChange:
  case QEvent::PaletteChange:
    // Perhaps a new look: the window's colours reach the tab in steps. The event goes on as usual.
    LookChanged();
    return false;
  default: return false;
  }
}

bool TfSchemaView::CloseQuery() {
  // A query editor holding an unsaved large file asks first; keeping it keeps the tab open.
  for (auto& [tab, view_tab] : FViewTabs)
    if (view_tab.Form && !view_tab.Form->CloseQuery())
      return false;
  if (FDetailsPanel && !FDetailsPanel->CloseQuery())
    return false;
  FClosing = true;
  FCancelCmd = true;
  FViewCustomTabs->SaveOnClose();
  if (FThreadRunning) {
    if (FDimmer) {
      Dlg().ClearDim(FDimmer);
      FDimmer = nullptr;
    }
    FThreadRunning = false;
  }
  SaveLayout();
  if (FEntry)
    FEntry->IsOnCComplete = false;
  return true;
}

void TfSchemaView::Close() {
  AddTrace(3320);
  FClosing = true;
  FCancelCmd = true;
  FThreadRunning = false;
  // A tab closed while hidden had no close query: its custom tabs are saved here.
  FViewCustomTabs->SaveOnClose();
  FViewCustomTabs->End();
  *FAlive = false;
  if (FDetailsPanel)
    FDetailsPanel->StopAllData();
  CloseAllQueryTabs();
  TearDownForms();
  FreeDisplayScriptManager();
  if (FSchemaFilter && !FSchemaFilter->Persist)
    FSchemaFilter->Clear();
  FGroupList.clear();
}

// ---- Keys ----

bool TfSchemaView::FormKeyDown(QKeyEvent* Event) {
  const Qt::KeyboardModifiers mods = Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  // Alt+C and Alt+R toggle the search's case and regular expressions, except in a details form,
  // whose editors have keys of their own.
  QWidget* focus = QApplication::focusWidget();
  bool from_details = focus && FDetailsPanel && FDetailsPanel->isAncestorOf(focus);
  for (const auto& [tab, view_tab] : FViewTabs)
    from_details = from_details || (focus && view_tab.Form && view_tab.Form->isAncestorOf(focus));
  if (mods == Qt::AltModifier && !from_details && (Event->key() == Qt::Key_C || Event->key() == Qt::Key_R)) {
    Action(Event->key() == Qt::Key_C ? "aCaseSensitive" : "aToggleRegEx")->trigger();
    SaveLayout();
    return true;
  }
  if (mods == (Qt::ShiftModifier | Qt::AltModifier) && Event->key() == Qt::Key_C && !from_details) {
    Action("aCaseSensitive")->trigger();
    return true;
  }
  // Go to Item and Go Back from the tree; the details panel answers them itself.
  if (!from_details && mods == Qt::NoModifier && Event->key() == Qt::Key_F12) {
    Action("aGotoDef")->trigger();
    return true;
  }
  if (!from_details && mods == Qt::AltModifier && Event->key() == Qt::Key_Minus) {
    Action("aBack")->trigger();
    return true;
  }
  if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && Event->key() == Qt::Key_W) {
    // The first tab, "Schema Details", never closes.
    if (TLTabBarItem* selected = FTabBar->SelectedTab(); selected && selected != FDetailsTab)
      FTabBar->TryCloseTab(*selected);
    return true;
  }
  if (mods == Qt::AltModifier && (Event->key() == Qt::Key_Right || Event->key() == Qt::Key_Left)) {
    if (TLTabBarItem* next = FTabBar->FindAdjacentVisibleTab(Event->key() == Qt::Key_Right))
      FTabBar->SetSelectedTab(next);
    return true;
  }
  if (mods == Qt::NoModifier && Event->key() == Qt::Key_F7) {
    SwitchPane();
    return true;
  }
  return false;
}

} // namespace orv::ui
