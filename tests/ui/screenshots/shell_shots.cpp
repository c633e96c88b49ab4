// The main window's pictures: the project manager with three run tabs (two busy), the options
// menu, the feedback pop-up, the About box over the dimmed window and the release notes.

#include "app/tab_model.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/settings_env.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "shot_registry.h"
#include "ui/dialogs/std_dlg.h"
#include "ui/shell/about_form.h"
#include "ui/shell/feedback_form.h"
#include "ui/shell/master_form.h"
#include "ui/widgets/tab_bar.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include <string>

namespace orv::ui::shots {
namespace {

// The main window with the project manager and three run tabs (two busy), its options menu,
// the feedback pop-up, the About box and the release notes.
int ShootMainWindow(const std::string& Folder, const std::string& Look) {
  orv::test::TSettingsHome home;
  const std::string projects = home.SuggestedProjectFolder();
  QDir().mkpath(QString::fromStdString(projects));
  orv::TLarchCoreSettings core("", "orvmain", home.Env());
  core.UpdateProjectFolder(projects);
  orv::TManagePreferences preferences(core);
  preferences.LoadSettings(projects);
  orv::TMainThreadQueue queue;
  orv::TCmdLineData command_line;
  TMasterServices services;
  services.Preferences = &preferences;
  services.Queue = &queue;
  int blank = 0;
  auto shoot = [&](const char* Name, const QImage& Picture) {
    blank += SavePicture(Picture, Folder + "/" + Name + "_" + Look + ".png");
  };
  {
    TfMaster7 master(&command_line, services);
    SetDialogMainForm(&master);
    master.resize(1100, 650);
    master.show();
    Settle();
    orv::TTabManager& tabs = *master.Tabs();
    if (orv::TProjectList* list = master.ProjectFiles()->ProjectList()) {
      for (const char* name : {"Sales to test", "Orders copy", "HR schema"}) {
        orv::TProjectListItem* entry = list->Add();
        entry->ProjectName = name;
      }
      tabs.ProjectMgr()->LoadList();
    }
    const char* captions[] = {"SC: sales - sales_test", "DC: orders - orders_copy", "SV: hr"};
    const int tags[] = {20, 21, 0};
    for (int i = 0; i < 3; ++i) {
      orv::TTabItem* tab = tabs.CreateBlankTab(captions[i], -1, orv::TTabType::ttSchemaCompare);
      orv::TTabBarItem* item = tabs.FindTab(tab);
      item->Tag = tags[i];
      tabs.TabBar()->ItemChanged(item);
    }
    Settle();
    tabs.SelectFirstTab();
    Settle();
    shoot("main_window", master.grab().toImage());

    master.Action("aOptions")->trigger();
    Settle();
    // The menu drops down past the window's right edge, as on screen: the picture holds both.
    const QImage window_picture = master.grab().toImage();
    QImage with_menu = window_picture;
    if (QMenu* menu = master.OptionsMenu(); menu->isVisible()) {
      const QPoint at = menu->geometry().topLeft() - master.mapToGlobal(QPoint(0, 0));
      const QRect all = QRect(QPoint(0, 0), window_picture.size()).united(QRect(at, menu->size()));
      with_menu = QImage(all.size(), QImage::Format_RGB32);
      with_menu.fill(Qt::gray);
      QPainter painter(&with_menu);
      painter.drawImage(QPoint(0, 0), window_picture);
      painter.drawPixmap(at, menu->grab());
    }
    master.OptionsMenu()->hide();
    shoot("options_menu", with_menu);

    master.ShowFeedback();
    Settle();
    shoot("feedback", master.grab().toImage());
    if (TfFeedback* form = master.FeedbackForm())
      form->hide();

    // The box waits over the dimmed window: it is photographed while it is up.
    QTimer::singleShot(0, &master, [&] {
      Settle();
      shoot("about", master.grab().toImage());
      if (TfAbout* about = master.AboutForm())
        about->CloseButton()->click();
    });
    master.ShowAbout();
    Settle();

    master.ShowReleaseNotes();
    Settle();
    shoot("release_notes", master.grab().toImage());
    SetDialogMainForm(nullptr);
  }
  Settle();
  return blank;
}


const bool registered = RegisterShotSet("main_window", ShootMainWindow);

} // namespace
} // namespace orv::ui::shots
