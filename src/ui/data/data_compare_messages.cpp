// The data compare tab's On Completion calls, its posted messages and its closing.
#include "ui/data/data_compare.h"

#include "app/tab_model.h"
#include "project/data_compare_project.h"
#include "project/project_list.h"
#include "ui/base/window_events.h"
#include "ui/data/bulk_data_export.h"
#include "ui/data/data_cmp.h"
#include "ui/data/dc_item.h"
#include "ui/data/summary_model.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/dialog_services_dimmer.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QWidget>


namespace orv::ui {

namespace {
QString MessageQS(const std::string& Text) { return QString::fromStdString(Text); }
// Lets CloseQuery find the entry's script tab, whose command it has to stop.
const TTabTypes kMessageScriptTabs{TTabType::ttDataScript};
} // namespace

// ---- On Completion and messages ----

bool TfDataCompare::ScriptExecute() {
  if (!FRoot)
    return false;
  DoSync(TSyncOnComp::socNone);
  return true;
}

// Posts the text instead of setting the label here, so the label changes when FRoot's events are
// handled. LParam carries the end flag, 1 or 0, and not an entry ID. That is why HandleMessage
// tests Project() for this message and does not call own().
void TfDataCompare::ShowOnCStatus(const std::string& Text, bool End) {
  if (FRoot)
    PostWindowMessage(FRoot, wmOnCStatus, std::string(Text), 0, End ? 1 : 0);
}

void TfDataCompare::ScriptExecuted() {
  if (FRoot)
    PostWindowMessage(FRoot, wmOnCScriptDone, 0, FEntry ? FEntry->ID : 0);
}

// True means the message was one of the types below, even when a guard dropped it without effect.
// False leaves any other event to the caller.
bool TfDataCompare::HandleMessage(QEvent* Event) {
  const int type = static_cast<int>(Event->type());
  // Holds while the tab has an entry and the message was posted with that entry's ID in LParam.
  // The cast is valid for window messages alone, so own() must be called from their cases and not
  // before the switch.
  auto own = [&] {
    auto* message = static_cast<TWindowMessageEvent*>(Event);
    return FEntry && message->LParam == FEntry->ID;
  };
  switch (type) {
  case wmPMSelected:
    PMSelected();
    return true;
  case wmOnCScriptDone:
    if (!FClosing && !FPending && own())
      LockForOmComp(true, true);
    return true;
  case wmOnCStatus: {
    // The event owns the text: it goes with the event whatever happens here.
    auto* message = static_cast<TPayloadEvent<std::string>*>(Event);
    if (!FClosing && !FPending && Project()) {
      FDoingOC->setText(MessageQS(message->Payload));
      FDoingOC->show();
      if (message->LParam == 1)
        LockForOmComp(true, true);
    }
    return true;
  }
  case wmScriptsDone:
    // FPending is not tested here, unlike in the two cases above: the end of a script has to reset
    // the buttons and the status even while a load is pending. Just the Refresh at the end waits
    // for FPending.
    if (!FClosing && own()) {
      FEntry->CompletedStatusMsg.clear();
      // The project manager shows the entry's row again, after this message.
      if (FTabs.ProjectMgr() && !FTabs.ProjectMgr()->IsDestroying()) {
        // The queued call may run after Close has set *FAlive to false or after the form is gone,
        // so it checks the flag before it touches this. The ID is copied so that FEntry need not
        // be read then.
        std::weak_ptr<bool> alive = FAlive;
        const int32_t id = FEntry->ID;
        QMetaObject::invokeMethod(
            FRoot,
            [this, alive, id] {
              if (auto live = alive.lock(); live && *live && FTabs.ProjectMgr())
                FTabs.ProjectMgr()->UpdateItemByID(id);
            },
            Qt::QueuedConnection);
      }
      Action("aDataScript")->setEnabled(true);
      if (FEntry->DataUpdated) {
        SetScriptFrame(true);
        FActions.SetButtonHint("bScript", "Scripts have run and refresh is required.\r\n\r\nGenerate data "
                                          "deployment script for the target database.");
      }
      FStatus->clear();
      FStatus->hide();
      FScriptingActive = false;
      SetInfoLayout();
      if (FEntry->DataUpdated && FEntry->AutoRefresh && !FPending)
        Refresh();
    }
    return true;
  case wmResetStatus:
    if (own() && static_cast<TWindowMessageEvent*>(Event)->WParam == 13) {
      FStatus->clear();
      FStatus->hide();
      FPM->setFixedHeight(70);
    }
    return true;
  case wmDeferredFilter:
    if (own()) {
      // Override cursors stack in Qt, so each set needs its restore. An early exit between the two
      // would leave the wait cursor on for the whole application.
      QApplication::setOverrideCursor(Qt::WaitCursor);
      FSummary->ApplyFilter();
      FSummary->MakeFirstFocusNode(false);
      QApplication::restoreOverrideCursor();
    }
    return true;
  case wmDropReportData:
    if (own() && Project() && !FPending)
      ClearPrintData();
    return true;
  case wmThemeChanged:
    SetAllColors();
    Model()->RowChanged(-1);
    return true;
  default:
    return false;
  }
}

// Tells whether the tab must still be kept. The script tab is looked up by its ID on each call, so
// once that tab is gone the answer becomes false and no stale pointer is used.
bool TfDataCompare::ThreadRunning() const {
  if (FThreadRunning)
    return true;
  // A tab closed while its data script ran goes once that script's command has ended.
  if (FClosingScriptTab == 0)
    return false;
  const TTabItem* script = FTabs.FindTab(FClosingScriptTab);
  return script && (script->CommandRunning() || (script->Form && script->Form->ThreadRunning()));
}

// False keeps the tab open, which happens when the user does not confirm ending a running script.
// FClosing is set after that question, so a refused close leaves HandleMessage working as before.
bool TfDataCompare::CloseQuery() {
  if (!FEntry)
    return true;
  if (FFocusTimer)
    FFocusTimer->Stop();
  SaveLayout();
  if (FEntry->DataScripting) {
    // A tab that is not visible is closed without the question, and its script is cancelled all
    // the same.
    if (FRoot && FRoot->isVisible()) {
      const int answer = Dlg().Msg(FRoot,
                                   "A script is currently executing and closing this tab will also terminate the "
                                   "script possibly leaving your database in an unexpected state. Are you sure you "
                                   "want to close now?",
                                   mtWarning, {mbYes, mbNo}, "Script Running");
      if (answer != mrYes)
        return false;
    }
    // The script stops through its own tab. This tab is not waited for here: it hides, and the
    // tab manager's clean-up pass frees it once the script tab's command has ended (see
    // ThreadRunning); the script's results reach the tabs by their IDs, never a freed form.
    if (TTabItem* script = FTabs.FindActiveTab(FEntry, kMessageScriptTabs); script && script->Form) {
      FClosingScriptTab = script->TabID;
      script->Form->SetCancelCmd(true);
    }
    SetCancelCmd(true);
    FTabs.ResetRunState(FEntry);
  }
  FClosing = true;
  SetCancelCmd(true);
  // From here on ThreadRunning depends on the script tab alone, as this tab's own flag is cleared.
  if (FThreadRunning) {
    if (FDimmer) {
      Dlg().ClearDim(FDimmer);
      FDimmer = nullptr;
    }
    FThreadRunning = false;
  }
  FEntry->RunStyle = TRunStyle::rsNormal;
  FEntry->IsOnCComplete = false;
  return true;
}

// Releases what the tab holds. FAlive turns false before the data goes, so a call still queued by
// wmScriptsDone finds the tab dead and does nothing.
void TfDataCompare::Close() {
  FClosing = true;
  if (FFocusTimer)
    FFocusTimer->Stop();
  *FAlive = false;
  FCancelCmd = true;
  FThreadRunning = false;
  FScriptingActive = false;
  FCD.reset();
  FBulkData.reset();
  FDCItems.reset();
  FSummary->SetResults(nullptr);
  FLayout = nullptr;
}

// Posts the request to the entry's compare tab, if one is open with a widget. The entry's ID goes
// into LParam because HandleMessage compares it through own().
void DropReportDataOfEntry(TTabManager& Tabs, TProjectListItem* Item) {
  if (!Item)
    return;
  if (TTabItem* tab = Tabs.FindActiveTab(Item, {TTabType::ttDataCompare}))
    if (auto* form = dynamic_cast<TfDataCompare*>(tab->Form.get()); form && form->Widget())
      PostWindowMessage(form->Widget(), wmDropReportData, 0, Item->ID);
}

} // namespace orv::ui
