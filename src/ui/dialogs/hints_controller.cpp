/*
 * Decides which guidance hints are due when a form becomes active or an action runs, and shows
 * them through the dialog services. SetHintFilename loads the hints and starts the watch;
 * DoActiveForm then collects the form's due hints and hands them style by style to ProcessStyle
 * and ProcessHint. Start, setting and execute hints are shown on the spot, while form and pop-up
 * hints travel as a posted message that comes back through AppMessage. Showing a hint runs a
 * nested loop, so the shared cancel flag of Dlg() is tested again between steps.
 */
#include "ui/dialogs/hints_controller.h"

#include "ui/base/larch_application.h"
#include "ui/base/ui_log.h"
#include "ui/base/window_events.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/dialog_services_action.h"
#include "ui/dialogs/std_dlg.h"

#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QWidget>

#include <exception>

namespace orv::ui {

THintController::THintController(const std::string& AHintFilename, QWidget* AMainForm,
                                 THintClock Clock)
    : FHintMgr(std::make_unique<THintMgr>()) {
  FHintMgr->SetClock(std::move(Clock));
  InstallAppMessageFilter();
  // The earlier handler is remembered before this one takes its place; AppMessage passes every
  // message on to it.
  FOrgOnMessage = InstalledAppMessageHook();
  InstallAppMessageHook(this);
  SetMainForm(AMainForm);
  // Comes last because it may start the watch, which needs the clock and the main form in place.
  SetHintFilename(AHintFilename);
}

THintController::~THintController() {
  // Raised before the pop-up is cancelled: PopHintClosed returns at once while the flag is set, so
  // a closing pop-up cannot change a hint here.
  Dlg().SetCancelDialog(true);
  Dlg().CancelPop();
  // A handler installed after this one stays installed.
  if (InstalledAppMessageHook() == this)
    InstallAppMessageHook(FOrgOnMessage);
  // The hook's lambda captures this, so it must not outlive the controller.
  HookActions(false);
  // An exception leaving a destructor would end the program, so a failed save is only logged.
  try {
    FHintMgr->SaveHints();
  } catch (const std::exception& e) {
    LogUiMessage(e.what());
  }
  Dlg().SetCancelDialog(false);
}

void THintController::SetHintFilename(const std::string& Name) {
  if (Name == FHintFilename)
    return;
  FHintFilename = Name;
  FHintMgr->SetFilename(Name);
  FHintMgr->LoadHints();
  // The signal is connected once at most, and not at all for a file that gave no hints.
  if (FWatching || !FHintMgr->Active() || FHintMgr->Count() == 0)
    return;
  FWatching = true;
  connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { DoActiveForm(nullptr); });
}

void THintController::SetMainForm(QWidget* AMainForm) {
  FMainForm = AMainForm ? AMainForm : DialogMainForm();
}

void THintController::HookActions(bool Hook) {
  if (Hook == FActionsHooked)
    return;
  FActionsHooked = Hook;
  if (Hook)
    SetActionExecuteHook([this](QAction* Action) { return DoActionExecute(Action); });
  else
    SetActionExecuteHook(nullptr);
}

void THintController::DoActiveForm(QWidget* Sender) {
  // A hint's dialog changes the focus window and so calls back into this method; FIsActive turns
  // that nested call away.
  if (FIsActive || !FWatching)
    return;
  // The action hook is dropped at each activation and set again below only if this form has a due
  // hint with an action name.
  HookActions(false);
  QWidget* form = Sender ? Sender : QApplication::activeWindow();
  FCurrentForm = form;
  if (!form)
    return;
  FCurrentHints = FHintMgr->FindHintsToForm(form->objectName().toStdString());
  FIsActive = true;
  // Clears FIsActive on every way out, early returns and exceptions included; a flag left set
  // would block all later activations.
  struct TClear {
    bool& Flag;
    ~TClear() { Flag = false; }
  } clear{FIsActive};
  if (FHintMgr->HasActionItem())
    HookActions(true);
  bool shown = false;
  if (!FIsStartDone) {
    FIsStartDone = true;
    if (form == FMainForm)
      shown = ProcessStyle(THintStyle::tsStart, form);
  }
  if (Dlg().CancelDialog())
    return;
  // ProcessStyle stands left of the || so that it runs even when a start hint was already shown.
  shown = ProcessStyle(THintStyle::tsFormHint, form) || shown;
  if (Dlg().CancelDialog())
    return;
  ProcessStyle(THintStyle::tsSetting, form);
  // Pop-up hints wait for an activation at which neither a start hint nor a form hint came up.
  if (Dlg().CancelDialog() || shown)
    return;
  ProcessStyle(THintStyle::tsPopHint, form);
}

bool THintController::ProcessStyle(THintStyle Style, QWidget* Form) {
  bool shown = false;
  // A copy: showing a hint runs a loop in which another activation may come.
  const std::vector<THintItem*> hints = FCurrentHints;
  for (THintItem* item : hints) {
    if (Dlg().CancelDialog())
      return shown;
    if (item->HintStyle != Style)
      continue;
    // One hint per style and activation; setting hints are the exception and are all worked
    // through.
    if (ProcessHint(*item, Form) > 0 && Style != THintStyle::tsSetting) {
      shown = true;
      break;
    }
  }
  // This also saves what a start hint recorded just before, as DoActiveForm runs the setting style
  // after it. Posted hints are saved in AppMessage.
  if (Style == THintStyle::tsSetting && !Dlg().CancelDialog())
    SaveReported();
  return shown;
}

// Returns 0 when nothing counts as shown, 1 for a hint shown or posted, 2 for an execute hint
// whose action may run and 3 for one whose action must not.
int THintController::ProcessHint(THintItem& Item, QWidget* Form) {
  if (!Item.IsShowRequired())
    return 0;
  // Pausing holds back every style except the execute hints.
  if (FPaused && Item.HintStyle != THintStyle::tsExecute)
    return 0;
  switch (Item.HintStyle) {
  case THintStyle::tsStart:
    Item.HasShownInSession = true;
    ShowHint(Item, FMainForm);
    return 1;
  case THintStyle::tsSetting:
    Item.HasShownInSession = true;
    if (Item.DlgEventID > 0)
      ShowHint(Item, Form);
    return 0;
  case THintStyle::tsFormHint:
  case THintStyle::tsPopHint:
    // Shown once the form is up.
    PostWindowMessage(Form, wmShowHint, std::intptr_t(0), reinterpret_cast<std::intptr_t>(&Item));
    // Set at posting, not at showing: another activation before delivery would otherwise queue the
    // same hint twice. The message carries a bare pointer, so the item must stay in the collection
    // until then.
    Item.HasShownInSession = true;
    return 1;
  case THintStyle::tsExecute: {
    // Once per run, as every hint.
    Item.HasShownInSession = true;
    const int answer = ShowHint(Item, FMainForm);
    // For example, mrYes gives 2 and the action runs; mrNo gives 3, which DoActionExecute turns
    // into true.
    return answer == mrOk || answer == mrYes || answer == mrClose ? 2 : 3;
  }
  }
  return 0;
}

int THintController::ShowHint(THintItem& Item, QWidget* Form) {
  const TfHintType type =
      Item.HintStyle == THintStyle::tsStart || Item.HintStyle == THintStyle::tsFormHint ? htLarge
                                                                                        : htMedium;
  // A pop-up hint with a control name is pinned to that direct child of the form and gives no
  // answer here; its tick box is read later in PopHintClosed, which finds the item through
  // HintPtr. Without a matching child nothing is shown.
  if (Item.HintStyle == THintStyle::tsPopHint && !Item.ControlName.empty()) {
    if (!Form)
      return 0;
    for (QWidget* child : Form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (child->objectName().compare(QString::fromStdString(Item.ControlName),
                                      Qt::CaseInsensitive) == 0) {
        Dlg().HintPop(child, Item.Body, htMedium, Item.CanUserIgnore, &Item, PopHintClosed);
        break;
      }
    return 0;
  }
  const bool with_ignore = (Item.HintStyle == THintStyle::tsPopHint ||
                            Item.HintStyle == THintStyle::tsExecute) &&
                           Item.CanUserIgnore;
  const int result =
      Dlg().HintMain(Form, Item.Body, Item.Header, Item.DlgTypAsButtons(), type, with_ignore);
  // The result holds the button and the ignore bit together: mrYes with kIgnoreFlag becomes the
  // answer mrYes and HintWasShown(true).
  const int answer = result & ~kIgnoreFlag;
  // The form hears the answer alone; "don't show again" is the hint's own business (below).
  if (Item.DlgEventID > 0 && Item.DlgType != THintDlg::thdOk && Form)
    SendWindowMessage(Form, wmHintAnswer, answer, reinterpret_cast<std::intptr_t>(&Item));
  Item.HintWasShown((result & kIgnoreFlag) != 0);
  return answer;
}

void THintController::PopHintClosed(TfStdDlg* Sender) {
  if (Dlg().CancelDialog() || !Sender || !Sender->HintPtr || !Sender->IgnoreBox())
    return;
  // Only ever sets the mark; an unticked box leaves UserIgnored as it was.
  if (Sender->IgnoreState())
    static_cast<THintItem*>(Sender->HintPtr)->UserIgnored = true;
}

bool THintController::DoActionExecute(QAction* Action) {
  bool handled = false;
  THintItem* item = FHintMgr->FindActionHint(Action->objectName().toStdString());
  // Other styles may carry an action name too, and they do not hold up the action.
  if (item && item->HintStyle == THintStyle::tsExecute && item->IsShowRequired())
    handled = ProcessHint(*item, FMainForm) == 3;
  SaveReported();
  return handled;
}

bool THintController::AppMessage(QObject* Target, QEvent* Event) {
  bool handled = false;
  if (Event->type() == EventType(wmShowHint)) {
    // The message counts as handled even when its form is no longer active and the hint is
    // therefore dropped.
    handled = true;
    auto* item = reinterpret_cast<THintItem*>(static_cast<TWindowMessageEvent*>(Event)->LParam);
    auto* form = qobject_cast<QWidget*>(Target);
    // A tab's form counts as active inside the active window.
    if (item && form && (form == FCurrentForm || form->window() == QApplication::activeWindow())) {
      ShowHint(*item, form);
      if (!Dlg().CancelDialog())
        SaveReported();
    }
  }
  if (FOrgOnMessage && FOrgOnMessage->AppMessage(Target, Event))
    handled = true;
  return handled;
}

// A failed save inside an event handler: logged and shown once, and the run goes on.
void THintController::SaveReported() {
  try {
    FHintMgr->SaveHints();
  } catch (const std::exception& e) {
    if (TLarchApplication* app = LarchApp())
      app->ReportHandlerError(e.what());
    else
      LogUiMessage(e.what());
  }
}

} // namespace orv::ui
