// The main window once a version check has offered an in-place package: "Update Now" in the
// options menu, and the toast that tells of the release.

#include "app/web/update_client.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/settings_env.h"
#include "shot_registry.h"
#include "ui/dialogs/toast.h"
#include "ui/shell/master_form.h"
#include "ui/shell/master_updates.h"

#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>

#include <nlohmann/json.hpp>

namespace orv::ui::shots {
namespace {

/// Window and the top-level pieces over it (a menu) in one picture.
QImage Compose(QWidget& Window, const std::vector<QWidget*>& Over) {
  const QImage window_picture = Window.grab().toImage();
  QRect all(QPoint(0, 0), window_picture.size());
  std::vector<std::pair<QPoint, QWidget*>> placed;
  for (QWidget* widget : Over) {
    if (!widget || !widget->isVisible())
      continue;
    const QPoint at = widget->geometry().topLeft() - Window.mapToGlobal(QPoint(0, 0));
    all = all.united(QRect(at, widget->size()));
    placed.emplace_back(at, widget);
  }
  QImage picture(all.size(), QImage::Format_RGB32);
  picture.fill(Qt::gray);
  QPainter painter(&picture);
  painter.drawImage(-all.topLeft(), window_picture);
  for (const auto& [at, widget] : placed)
    painter.drawPixmap(at - all.topLeft(), widget->grab());
  return picture;
}

int ShootUpdates(const std::string& Folder, const std::string& Look) {
  orv::test::TSettingsHome home;
  const std::string projects = home.SuggestedProjectFolder();
  QDir().mkpath(QString::fromStdString(projects));
  TLarchCoreSettings core("", "orvmain", home.Env());
  core.UpdateProjectFolder(projects);
  TManagePreferences preferences(core);
  preferences.LoadSettings(projects);
  TMainThreadQueue queue;
  TCmdLineData command_line;
  TMasterServices services;
  services.Preferences = &preferences;
  services.Queue = &queue;
  int blank = 0;
  {
    TfMaster7 master(&command_line, services);
    master.resize(1000, 600);
    master.show();
    Settle();
    master.Updates()->Client()->ReadVersionState(nlohmann::ordered_json::parse(R"({"version_state":{
        "update_available":true,"available_version":"7.4","allow_inplace_update":true,
        "package_artifacts":{"x64":{"filename":"orv-7.4.zip","file_hash":"00","download_url":"https://example.org/orv-7.4.zip"}}}})"));
    master.Updates()->RefreshUpdateAction(/*ShowToast=*/true, "SQL Larch 7.4 is out.", /*OnlyIfAvailable=*/false);
    Settle();
    // The toast stands inside the window: the window's picture holds it.
    blank += SavePicture(master.grab().toImage(), Folder + "/update_toast_" + Look + ".png");
    for (int i = 0; i < TfToast::StackCount(); ++i)
      if (TfToast* toast = TfToast::StackItem(i))
        toast->close();
    master.Action("aOptions")->trigger();
    Settle();
    blank += SavePicture(Compose(master, {master.OptionsMenu()}), Folder + "/update_menu_" + Look + ".png");
    master.OptionsMenu()->hide();
  }
  Settle();
  return blank;
}

const bool registered = RegisterShotSet("updates", ShootUpdates);

} // namespace
} // namespace orv::ui::shots
