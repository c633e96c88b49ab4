// TfMainWindow's dialogs: the options menu, help, feedback, about, the release notes and the
// preferences with their outcomes (another project folder's list and settings loaded).
#include "ui/shell/master_form.h"

#include "ui/shell/about_form.h"
#include "ui/shell/feedback_form.h"
#include "ui/shell/master_tab_bar.h"
#include "ui/shell/master_updates.h"

#include "app/about_info.h"
#include "app/tab_closer.h"
#include "app/tab_standins.h"
#include "app/version.h"
#include "app/web/feedback.h"
#include "app/web/web_config.h"
#include "core/core_settings.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/trace_ids.h"
#include "project/project_files_manager.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/widgets/tab_bar.h"

#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <memory>
#include <string>

namespace orv::ui {

void TfMainWindow::OptionsExecute() {
  AddTrace(136);
  const QPoint below = FOptionsButton->mapToGlobal(QPoint(FOptionsButton->width() / 2, FOptionsButton->height()));
  FOptionsMenu->popup(below);
}

void TfMainWindow::HelpExecute() {
  AddTrace(135);
  if (FTabs)
    FTabs->HelpTab();
}

void TfMainWindow::FeedbackExecute() { ShowFeedback(); }

TfFeedback* TfMainWindow::FeedbackForm() const { return FFeedbackForm; }
TfAbout* TfMainWindow::AboutForm() const { return FAbout; }
TfReleaseNotes* TfMainWindow::ReleaseNotesForm() const { return FReleaseNotes; }

void TfMainWindow::ShowFeedback() {
  AddTrace(134);
  if (!FServices.Queue)
    return;
  if (!FFeedback) {
    TLarchWebSettings* proxy = nullptr;
    if (FServices.Preferences && FServices.Preferences->Preferences())
      proxy = FServices.Preferences->Preferences()->Proxy();
    FFeedback = std::make_unique<TFeedback>(*FServices.Queue, proxy);
  }
  FFeedback->Clear();
  const QImage shot = grab().toImage();
  FFeedback->SetScreenshot(JpegEncoderOf(shot));
  if (FServices.Preferences)
    FFeedback->Version = FServices.Preferences->CoreSettings().LarchData().VersionForWeb;
  FFeedback->OnDoneFeedback = [this](bool, bool Success, const std::string& Msg) { FeedbackDone(Success, Msg); };
  if (!FFeedbackForm)
    FFeedbackForm = new TfFeedback(this);
  std::string email;
  bool contact = true;
  if (FServices.Preferences && FServices.Preferences->Preferences())
    if (const TGeneralSettings* general = FServices.Preferences->Preferences()->GeneralSettings()) {
      email = general->FBEmail;
      contact = general->FBContactAllowed;
    }
  FFeedbackForm->OnToast = [this](const std::string& Text) { Toast(Text, kToastMs); };
  FFeedbackForm->Prepare(*FFeedback, email, contact, shot, ShowPrivacyLink(WebConfig()));
  // Its right edge at the feedback button's left edge, 2 pixels under the button.
  QWidget* button = FMenuPanel->findChild<QWidget*>("bFeedback");
  const QPoint anchor = button ? button->mapTo(this, QPoint(0, button->height() + 2)) : QPoint(width(), 40);
  FFeedbackForm->ShowPopup(QPoint(std::max(0, anchor.x() - FFeedbackForm->width()), anchor.y()));
  FFeedbackForm->raise();
  FFeedbackForm->CommentBox()->setFocus();
}

void TfMainWindow::FeedbackDone(bool Success, const std::string& Msg) {
  if (Success) {
    Toast(Msg, kToastMs);
    if (FFeedbackForm)
      FFeedbackForm->deleteLater();
    FFeedbackForm = nullptr;
    return;
  }
  if (FFeedbackForm && FFeedbackForm->isVisible())
    Toast("There was a problem with feedback.\r\n" + Msg, kToastMs);
  if (FFeedbackForm)
    FFeedbackForm->Close();
}

void TfMainWindow::ShowAbout() {
  // One box at a time: it waits over the dimmed window until it is closed.
  if (FAbout)
    return;
  std::string version = kProductVersion;
  if (FServices.Preferences && !FServices.Preferences->CoreSettings().LarchData().ProductVersion.empty())
    version = FServices.Preferences->CoreSettings().LarchData().ProductVersion;
  auto* about = new TfAbout(this, MakeAboutInfo(version, WebConfig()));
  about->hide();
  FAbout = about;
  Dlg().PopWithDim(this, about, about->CloseButton());
  if (FAbout)
    FAbout->deleteLater();
  FAbout = nullptr;
}

void TfMainWindow::ShowReleaseNotes() {
  if (FReleaseNotes)
    FReleaseNotes->deleteLater();
  FReleaseNotes = new TfReleaseNotes(this);
  FReleaseNotes->setAttribute(Qt::WA_DeleteOnClose);
  FReleaseNotes->Load();
  // Centred on the window.
  FReleaseNotes->ShowPopup(QPoint(std::max(width() - FReleaseNotes->width(), 0) / 2,
                                  std::max(height() - FReleaseNotes->height(), 0) / 2));
}

void TfMainWindow::ExecutePreferences() {
  if (!FServices.MakePreferencesDialog || !FServices.Preferences)
    return;
  auto auto_checks = [this] {
    const TPreferences* prefs = FServices.Preferences->Preferences();
    const TGeneralSettings* general = prefs ? prefs->GeneralSettings() : nullptr;
    return general && general->AutoUpdateCheck;
  };
  const bool checks_were_on = auto_checks();
  TProjectManagerForm* manager = FTabs ? FTabs->ProjectMgr() : nullptr;
  // The list is not saved under the dialog; the timer runs again however the dialog ends.
  if (manager)
    manager->StopSaveTimer();
  struct TRestartSaveTimer {
    TTabManager* Tabs;
    ~TRestartSaveTimer() {
      if (Tabs && Tabs->ProjectMgr())
        Tabs->ProjectMgr()->StartSaveTimer();
    }
  } restart{FTabs.get()};
  std::unique_ptr<TPreferencesDialog> dialog = FServices.MakePreferencesDialog();
  if (!dialog)
    return;
  const bool ok = dialog->Execute(*FServices.Preferences);
  const TPrefChangeState state = dialog->SaveState();
  const bool themeChanged = dialog->ThemeChangeRequired();
  const bool sortOrRow = dialog->SortOrRowChanged();
  const bool colours = dialog->ColorChangeRequired();
  dialog.reset();
  // A new group sort case needs the groups sorted again, which only a rebuild does; the
  // odd/even colouring would do with a repaint.
  if (sortOrRow && manager)
    manager->RefreshProjectList();
  if (const TPreferences* prefs = FServices.Preferences->Preferences())
    if (const TGeneralSettings* general = prefs->GeneralSettings())
      FTabBar->AllowTabMoving = general->AllowTabMove;
  if (!ok)
    return;
  // Automatic checks just switched on: the next one is due at once.
  if (!checks_were_on && auto_checks() && FUpdates)
    FUpdates->MakeNextCheckDue();
  bool theme = themeChanged;
  switch (state) {
  case TPrefChangeState::pcsLoad:
  case TPrefChangeState::pcsNew:
    if (FTabs && FTabs->Closer().CloseActiveTabs()) {
      ReloadProjectFolderSettings();
      theme = true;
    } else {
      Toast("There are active tabs that cannot be closed. Shutdown and restart.\r\n"
            "Your changes will be shown on restart",
            kToastMs);
    }
    break;
  case TPrefChangeState::pcsOverwrite:
  case TPrefChangeState::pcsSave:
    if (FFiles)
      FFiles->ChangePath();
    Toast("Saving your current settings to the new folder", kToastMs);
    break;
  default:
    break;
  }
  SaveListFiles();
  if (theme) {
    // The look applies at once: it lays out and repaints the tab bar and the project list itself.
    ApplyTheme();
  }
  // New colours reach the list's own background too, not only the rows a repaint draws.
  if (colours && FTabs && FTabs->ProjectMgr())
    FTabs->ProjectMgr()->Repaint();
}

void TfMainWindow::ReloadProjectFolderSettings() {
  TManagePreferences& preferences = *FServices.Preferences;
  std::string folder;
  if (const TPreferences* prefs = preferences.Preferences())
    if (const TLarchFolders* folders = prefs->LarchFolders())
      folder = folders->ProjectFolder;
  if (!preferences.LoadSettings(folder)) {
    Toast("The new project folder settings could not be loaded.\r\nYour existing settings will be kept.", kToastMs);
    return;
  }
  if (TPreferences* prefs = preferences.Preferences())
    if (TLarchFolders* folders = prefs->LarchFolders(); folders && folders->ProjectFolder != folder)
      folders->ProjectFolder = folder;
  preferences.CoreSettings().SaveToRegistry();
  if (!FFiles || !FTabs)
    return;
  // The rows go before the entries they show: the reset frees them, and loading may paint.
  if (TProjectManagerForm* manager = FTabs->ProjectMgr())
    manager->ClearList();
  FTabs->ForgetTemporaryItem();
  FFiles->Reset();
  if (!FFiles->Load())
    Toast("Project list files could not be loaded. Project list has been reset.", kToastMs);
  if (TProjectManagerForm* manager = FTabs->ProjectMgr()) {
    manager->LoadList();
    manager->LocateLastActive();
  }
}

} // namespace orv::ui
