// The main window's pictures: the project manager with three run tabs (two busy), the options
// menu, the feedback pop-up, the About box over the dimmed window and the release notes, each
// opened from the window's own actions.

#include "app/tab_model.h"
#include "project/project_list.h"
#include "shot_registry.h"
#include "shot_window.h"
#include "ui/schema/schema_compare.h"
#include "ui/schema/schema_view.h"
#include "ui/shell/about_form.h"
#include "ui/shell/feedback_form.h"
#include "ui/shell/master_form.h"
#include "ui/widgets/tab_bar.h"
#include "ui/widgets/tab_painter.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include <string>

namespace orv::ui::shots {
namespace {

int ShootMainWindow(TfMainWindow& Master, const std::string& Folder, const std::string& Look) {
  TShotWindow window(Master, Folder, Look);
  const std::filesystem::path fixtures = UiFixtures();
  const std::filesystem::path source = fixtures / "schema_compare" / "sqlserver_source.xml";
  const std::filesystem::path target = fixtures / "schema_compare" / "sqlserver_target.xml";
  // Three run tabs: two comparisons still marked busy and a schema view.
  TTabManager& tabs = *Master.Tabs();
  const int tags[] = {kTabTagBusy, kTabTagBusy2, 0};
  int made = 0;
  for (const char* name : {"Sales to test", "Orders copy"}) {
    if (window.RunTab<TfSchemaCompare>(name, window.SaveSnapshotProject(TProjectType::ptSchemaCompare, name, source, target),
                                       TProjectType::ptSchemaCompare))
      ++made;
  }
  if (window.RunTab<TfSchemaView>("HR schema", window.SaveSnapshotProject(TProjectType::ptSchemaView, "HR schema",
                                                                         fixtures / "schema_view" / "oracle_hr.xml"),
                                  TProjectType::ptSchemaView))
    ++made;
  if (made != 3) {
    std::fprintf(stderr, "orv_screenshots: the main window's run tabs did not all open\n");
    return 1;
  }
  for (int i = 1; i < tabs.TabBar()->Count() && i <= 3; ++i) {
    TTabBarItem* item = tabs.TabBar()->Item(i);
    item->Tag = tags[i - 1];
    tabs.TabBar()->ItemChanged(item);
  }
  tabs.SelectFirstTab();
  int blank = window.Shoot("main_window");

  // The bar with the schema view's tab clicked: the selected tab beside the busy ones.
  TLTabBar* bar = Master.TabBar();
  for (int i = 0; i < bar->Count(); ++i)
    if (bar->Tab(i).Caption.rfind("SV:", 0) == 0) {
      QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->Tab(i).DisplayRect.center());
      break;
    }
  blank += window.Shoot("tab_bar");
  tabs.SelectFirstTab();
  Settle();

  // The options menu drops down from its button past the window's right edge, as on screen.
  Master.Action("aOptions")->trigger();
  blank += window.Shoot("options_menu");
  Master.OptionsMenu()->hide();
  Settle();

  Master.Action("aFeedback")->trigger();
  blank += window.Shoot("feedback");
  if (TfFeedback* form = Master.FeedbackForm())
    form->Close();
  Settle();

  // The box waits over the dimmed window: it is photographed while it is up.
  if (!window.WithModal([&] { Master.Action("aAbout")->trigger(); },
                        [&](QWidget&) {
                          blank += window.Shoot("about");
                          if (TfAbout* about = Master.AboutForm())
                            about->CloseButton()->click();
                        })) {
    std::fprintf(stderr, "orv_screenshots: About did not open\n");
    ++blank;
  }

  Master.Action("aReleaseNotes")->trigger();
  blank += window.Shoot("release_notes");
  if (TfReleaseNotes* notes = Master.ReleaseNotesForm())
    notes->hide();
  return blank;
}

const bool registered = RegisterShotSet("main_window", ShootMainWindow);

} // namespace
} // namespace orv::ui::shots
