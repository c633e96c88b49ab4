#include "ui/shell/master_updates.h"

#include "app/tab_model.h"
#include "app/web/web_config.h"
#include "app/tab_closer.h"
#include "core/core_settings.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/text_compare.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/dialog_services_dimmer.h"
#include "ui/shell/master_form.h"

#include <QtCore/QMetaObject>
#include <QtGui/QAction>

#include <chrono>
#include <cstdlib>

namespace orv::ui {

TMasterUpdates::TMasterUpdates(TfMainWindow& Window, TMainThreadQueue* Queue, TManagePreferences* Preferences)
    : QObject(&Window), FWindow(Window), FPreferences(Preferences) {
  if (Queue) {
    std::string version;
    if (Preferences)
      version = Preferences->CoreSettings().LarchData().VersionForWeb;
    FClient = std::make_unique<TUpdateClient>(*Queue, version, WebConfig());
  }
}

TMasterUpdates::~TMasterUpdates() = default;

QAction* TMasterUpdates::UpdateAction() const { return FWindow.Action("aUpdate"); }

void TMasterUpdates::RefreshUpdateAction(bool ShowToast, const std::string& Message, bool OnlyIfAvailable) {
  const TUpdateActionState state = orv::RefreshUpdateAction(FClient.get(), ShowToast, Message, OnlyIfAvailable);
  if (QAction* update = UpdateAction()) {
    update->setVisible(state.Visible);
    update->setEnabled(state.Visible);
    update->setToolTip(QString::fromStdString(state.Hint));
  }
  if (!state.Toast.empty())
    FWindow.Toast(state.Toast, TfMainWindow::kToastMs);
}

/// Now as a TDateTime (days from 1899-12-30).
static double NowAsDateTime() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count() / 86400.0 + 25569.0;
}

/// After a check the next automatic one is due a day later.
static void ScheduleNextCheck(TUpdateClient& Client) { Client.SetNextWebVersionCheck(NowAsDateTime() + 1.0); }

void TMasterUpdates::MakeNextCheckDue() {
  if (FClient)
    FClient->SetNextWebVersionCheck(NowAsDateTime());
}

void TMasterUpdates::CheckAndShowVersionState() {
  // An update that could not go ahead started the program again with the reason: it is told
  // once, not inherited by the programs this one starts.
  const std::string variable = UpdateMessageVariable();
  if (const char* held = std::getenv(variable.c_str()); held && *held) {
    const std::string reason = held;
    ::unsetenv(variable.c_str());
    FWindow.Toast(reason, TfMainWindow::kToastMs);
  }
  RefreshUpdateAction(false, "", false);
  if (!FClient)
    return;
  const TPreferences* prefs = FPreferences ? FPreferences->Preferences() : nullptr;
  const TGeneralSettings* general = prefs ? prefs->GeneralSettings() : nullptr;
  if (!general || !general->AutoUpdateCheck)
    return;
  // The due time first: while none is set it is "now", which must not lie after the now below.
  const double due = FClient->GetNextWebVersionCheck();
  if (NowAsDateTime() < due)
    return;
  // A failed automatic check shows nothing.
  FClient->CheckForVersion([this](TWebActionType, bool Success, const std::string& Text) {
    ScheduleNextCheck(*FClient);
    if (Success)
      RefreshUpdateAction(FClient->LastVersionState().UpdateAvailable, Text, false);
  });
}

void TMasterUpdates::CheckUpdatesExecute() {
  FWindow.Toast(kContacting, TfMainWindow::kToastMs);
  if (!FClient) {
    FWindow.Toast(kServiceUnavailable, TfMainWindow::kToastMs);
    return;
  }
  FClient->CheckForVersion([this](TWebActionType, bool Success, const std::string& Text) {
    if (Success) {
      ScheduleNextCheck(*FClient);
      RefreshUpdateAction(true, Text, false);
    } else if (!TrimmedText(Text).empty()) {
      FWindow.Toast(Text, TfMainWindow::kToastMs);
    }
  });
}

void TMasterUpdates::UpdateExecute() {
  if (!FClient) {
    FWindow.Toast(kServiceUnavailable, TfMainWindow::kToastMs);
    return;
  }
  if (TTabManager* tabs = FWindow.Tabs()) {
    if (!tabs->Closer().CloseActiveTabs())
      return;
    tabs->SelectFirstTab();
    // The project manager shows before the staging below blocks the window; only a paint is
    // needed, no other event may run in the middle of the update.
    FWindow.repaint();
  }
  if (!Dlg().GetDimmer())
    if (TfDimmer* dimmer = Dlg().DimWithMsg(&FWindow, kPreparing, false))
      dimmer->repaint();
  if (QAction* update = UpdateAction())
    update->setEnabled(false);
  std::filesystem::path root;
  std::string error;
  if (FClient->TryStageInPlaceUpdatePackage(root, error) && StartUpdater(root, error, StartOptions)) {
    // The program closes its normal way while the updater waits for it.
    QMetaObject::invokeMethod(&FWindow, "close", Qt::QueuedConnection);
    return;
  }
  if (QAction* update = UpdateAction())
    update->setEnabled(true);
  Dlg().ClearDim();
  if (!TrimmedText(error).empty())
    FWindow.Toast(error, TfMainWindow::kToastMs);
}

} // namespace orv::ui
