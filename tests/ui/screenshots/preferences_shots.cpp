// Pictures of the preferences dialog: each of its seven cards.

#include "ui/screenshots/shot_registry.h"

#include "ui/projects/preferences_form.h"

#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/settings_env.h"
#include "core/web_settings.h"

#include <QtCore/QDir>
#include <QtWidgets/QLineEdit>

namespace orv::ui {
namespace {

int ShootPreferences(const std::string& Folder, const std::string& Look) {
  orv::test::TSettingsHome home;
  const std::string projects = home.SuggestedProjectFolder();
  QDir().mkpath(QString::fromStdString(projects));
  TLarchCoreSettings core("", "orvmain", home.Env());
  core.UpdateProjectFolder(projects);
  TManagePreferences preferences(core);
  preferences.LoadSettings(projects);
  TLarchSmtpSettings& mail = *preferences.Preferences()->Email();
  mail.Server = "smtp.example.com";
  mail.Port = 587;
  mail.User = "reports";
  mail.Email_Sender = "larch@example.com";
  mail.SetTLSMode(3);
  TMainThreadQueue queue;
  QWidget owner;
  owner.resize(1280, 800);
  TfPreferences dialog(&owner, &queue);
  dialog.Load(preferences);
  dialog.eSendTo->setText("me@example.com");
  dialog.show();
  static const char* const kNames[] = {"locations", "project", "display", "colors", "db_options", "email", "proxy"};
  int blank = 0;
  for (int card = 0; card < 7; ++card) {
    dialog.ShowCard(card);
    shots::Settle();
    blank += shots::SavePicture(dialog.grab().toImage(),
                                Folder + "/preferences_" + kNames[card] + "_" + Look + ".png");
  }
  return blank;
}

const bool registered = shots::RegisterShotSet("preferences", ShootPreferences);

} // namespace
} // namespace orv::ui
