#pragma once
// THintController: watches form activation, the forms' actions and the show-hint message,
// decides which hints are due and shows them through the dialog services.

#include "ui/base/app_message_hook.h"
#include "ui/dialogs/hints_types.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QWidget;

namespace orv::ui {

class TfStdDlg;

class THintController : public QObject, public TAppMessageHandler {
public:
  /// AMainForm nil: the dialogs' main form. Clock nil: the system clock.
  THintController(const std::string& AHintFilename, QWidget* AMainForm,
                  THintClock Clock = nullptr);
  ~THintController() override;

  const std::string& HintFilename() const { return FHintFilename; }
  /// Loads the hints of the file; with at least one, form activation is watched.
  void SetHintFilename(const std::string& Name);
  void SetMainForm(QWidget* AMainForm);
  /// The form that start and execute hints are shown over.
  QWidget* MainForm() const { return FMainForm; }
  THintMgr& HintMgr() { return *FHintMgr; }
  bool IsStartDone() const { return FIsStartDone; }
  bool IsActive() const { return FIsActive; }
  bool Paused() const { return FPaused; }
  void SetPaused(bool Value) { FPaused = Value; }
  /// Whether the active window is watched (a file with hints was loaded).
  bool WatchesForms() const { return FWatching; }

  /// A form became active: nil for the application's active window; the tab manager passes
  /// a tab's form when the tab is selected or its work ends.
  void DoActiveForm(QWidget* Sender);
  /// Before an action runs: true when a due execute hint was answered so that it must not.
  bool DoActionExecute(QAction* Action);
  /// A pop-up hint closed: a ticked "Don't show again" ignores its hint from now on.
  static void PopHintClosed(TfStdDlg* Sender);

  bool AppMessage(QObject* Target, QEvent* Event) override;

private:
  bool ProcessStyle(THintStyle Style, QWidget* Form);
  int ProcessHint(THintItem& Item, QWidget* Form);
  int ShowHint(THintItem& Item, QWidget* Form);
  void SaveReported();
  void HookActions(bool Hook);

  std::string FHintFilename;
  bool FIsStartDone = false;
  TAppMessageHandler* FOrgOnMessage = nullptr;
  bool FWatching = false;
  bool FIsActive = false;
  bool FPaused = false;
  bool FActionsHooked = false;
  QPointer<QWidget> FMainForm;
  QPointer<QWidget> FCurrentForm;
  std::vector<THintItem*> FCurrentHints;
  std::unique_ptr<THintMgr> FHintMgr;
};

} // namespace orv::ui
