// A first start that names a project file (orvmain /L:2 Example.xlp, no /Q), with a display:
// orvmain's own start, run in this process in an empty home of its own, opens the window, runs
// the shipped example in its tab and stays open. The walk looks at what the user sees on the
// way: the compare results in the run's tab while its On Completion steps are due, the run's
// row in the project manager, and, once the run is over, the window left open with a tab
// selected, the script and report the steps wrote, and the run's log. Then the user closes it
// and the program ends with the run's own code.

#include "app/orv_main.h"
#include "app/tab_model.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/log_file.h"
#include "journey_checks.h"
#include "journey_steps.h"
#include "platform/settings_store.h"
#include "project/project_list.h"
#include "ui/projects/project_manager_form.h"
#include "ui/schema/schema_compare.h"
#include "ui/script/std_data_display_form.h"
#include "ui/shell/master_form.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"
#include "ui/shell/window_start.h"
#include "ui/widgets/row_list.h"
#include "ui/widgets/tab_bar.h"
#include "ui/widgets/tab_painter.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace orv::ui::journey {
namespace {

namespace fs = std::filesystem;

/// Runs Check as the object it watches is about to close (before its own close handling): what
/// a window shows the moment a step closes it, however soon after the last step that comes.
class TBeforeClose : public QObject {
public:
  explicit TBeforeClose(std::function<void()> Check) : FCheck(std::move(Check)) {}
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Close && FCheck)
      FCheck();
    return QObject::eventFilter(Watched, Event);
  }

private:
  std::function<void()> FCheck;
};

std::string ProjectStartFileText(const fs::path& File) {
  std::ifstream in(File, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The files of that name under Root, wherever the preferences' folders put them.
std::vector<fs::path> FilesNamed(const fs::path& Root, const std::string& Name) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(Root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->path().filename() == Name)
      found.push_back(it->path());
  return found;
}

/// Every log the run wrote for the example.
std::string ExampleLogText(const fs::path& Root) {
  std::string text;
  for (const fs::path& file : FilesNamed(Root, "SQLLarchLog_Example.log"))
    text += ReadLogFile(file);
  return text;
}

/// The one file of that name an On Completion step wrote under Root.
std::string WrittenFileText(const fs::path& Root, const std::string& Name) {
  const std::vector<fs::path> found = FilesNamed(Root, Name);
  EXPECT_EQ(found.size(), 1u) << "files named " << Name;
  return found.empty() ? std::string() : ProjectStartFileText(found.front());
}

/// Runs a walk once, when the window's hand-off of a finished run to its On Completion handler
/// arrives: the run's tab then shows its results and the runner cannot close it before the
/// walk returns.
class TOnCompletionHandOffWatch : public QObject {
public:
  explicit TOnCompletionHandOffWatch(std::function<void()> AtHandOff) : FAtHandOff(std::move(AtHandOff)) {}
  bool Seen() const { return FSeen; }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (!FSeen && static_cast<int>(Event->type()) == static_cast<int>(TTabMessage::PMOnComplete)) {
      FSeen = true;
      FAtHandOff();
    }
    return QObject::eventFilter(Watched, Event);
  }

private:
  std::function<void()> FAtHandOff;
  bool FSeen = false;
};

TTabItem* ProjectStartRunTab(TfMainWindow& Window) {
  if (!Window.Tabs())
    return nullptr;
  for (TTabItem* tab : Window.Tabs()->Tabs())
    if (!tab->Closed && tab->TabType == TTabType::ttSchemaCompare)
      return tab;
  return nullptr;
}

/// Clicks the bar's tab that shows Tab, as the user does.
void ProjectStartClickTab(TfMainWindow& Window, const TTabItem* Tab) {
  TLTabBar* bar = Window.TabBar();
  for (int i = 0; i < bar->Count(); ++i)
    if (bar->Tab(i).Caption == Tab->TabCaption) {
      QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, ShownTabPoint(*bar, i));
      // Until the tab is the selected one, however long a busy machine takes to get there.
      EXPECT_TRUE(PumpUntil([&] { return Window.Tabs()->ActiveTabItem() == Tab; }, 30))
          << "clicking \"" << Tab->TabCaption << "\" did not select it";
      QTest::qWait(100);
      return;
    }
  ADD_FAILURE() << "no bar tab shows \"" << (Tab ? Tab->TabCaption : std::string("(none)")) << "\"";
}

TfProjectManager* ProjectStartManager(TfMainWindow& Window) {
  return Window.Tabs() ? dynamic_cast<TfProjectManager*>(Window.Tabs()->ProjectMgr()) : nullptr;
}

/// At the hand-off: the run's tab with the example's differences, then the project manager
/// with the run's row, then back to the run's tab.
void WalkRunningExample(TfMainWindow& Window) {
  TTabItem* tab = ProjectStartRunTab(Window);
  ASSERT_NE(tab, nullptr) << "the run's hand-off came without a compare tab";
  ASSERT_EQ(Window.Tabs()->ActiveTabItem(), tab) << "the run's tab is not the selected one";
  EXPECT_NE(tab->TabCaption.find("Example"), std::string::npos) << tab->TabCaption;
  auto* form = dynamic_cast<TfSchemaCompare*>(tab->Form.get());
  ASSERT_NE(form, nullptr);
  PumpUntil([&] { return form->ShownResults() > 0 && !tab->CommandRunning(); }, 30);
  // The example's source has a table and a view the target lacks; the target has a table the
  // source lacks.
  TCompareRows& rows = form->Rows();
  EXPECT_GE(rows.TotalNIT, 2) << "in source only";
  EXPECT_GE(rows.TotalNIS, 1) << "in target only";
  EXPECT_GT(form->ShownResults(), 0) << "the results are not shown";
  EXPECT_FALSE(tab->CommandRunning());
  AfterStep(Window, "cmdline-01-run-results");

  ASSERT_NE(tab->PMItem, nullptr) << "the run's tab has no project list entry";
  TfProjectManager* manager = ProjectStartManager(Window);
  ASSERT_NE(manager, nullptr);
  ProjectStartClickTab(Window, Window.Tabs()->Tabs().front());
  const int32_t row = manager->RowIndexOfItem(tab->PMItem);
  EXPECT_GE(row, 0) << "the project manager shows no row for the run";
  if (row >= 0) {
    EXPECT_TRUE(manager->List()->GetRow(row).Visible) << "the run's row is hidden";
  }
  AfterStep(Window, "cmdline-02-run-in-project-manager");
  ProjectStartClickTab(Window, tab);
}

/// The run is over: the runner has closed the run's tab and freed the entry it made for the
/// file; the window stays open, a tab selected, and every row of its project manager shows a
/// live entry.
void WalkAfterExampleRun(TfMainWindow& Window, const fs::path& Root, const std::string& Log) {
  // The runner closes the run's tab on a later turn: however long a busy machine takes.
  PumpUntil([&] { return ProjectStartRunTab(Window) == nullptr; }, 30);
  QTest::qWait(100);
  EXPECT_TRUE(Window.isVisible()) << "the window closed after the run";
  EXPECT_EQ(ProjectStartRunTab(Window), nullptr) << "the run's tab is still open";
  // Beside the project manager, the editor of a new project that a first start, its list
  // empty, opens; the run's tab gave it the selection as it closed.
  std::vector<std::string> captions;
  for (TTabItem* tab : Window.Tabs()->Tabs())
    captions.push_back(tab->TabCaption);
  // The script the save step made stays in a Script tab of its own, which the run's close
  // leaves open; it does not take the selection.
  EXPECT_EQ(captions, (std::vector<std::string>{"Project Manager", "Edit Untitled 1", "Script Example"}));
  EXPECT_EQ(Window.TabBar()->Count(), 3);
  TTabItem* selected = Window.Tabs()->ActiveTabItem();
  ASSERT_NE(selected, nullptr) << "no tab is selected after the run";
  EXPECT_EQ(selected->TabCaption, "Edit Untitled 1");
  TTabItem* script_tab = Window.Tabs()->Tabs().back();
  EXPECT_EQ(script_tab->TabType, TTabType::ttScript);
  EXPECT_EQ(script_tab->TabHint, "Script Example");
  const auto* script_page = dynamic_cast<QWidget*>(script_tab->Form.get());
  ASSERT_NE(script_page, nullptr) << "the Script tab has no page";
  const auto runners = script_page->findChildren<TfStdDataDisplay*>();
  ASSERT_EQ(runners.size(), 1) << "the Script tab shows no runner";
  EXPECT_NE(runners.front()->Runner().ScriptText.find("big_orders"), std::string::npos)
      << runners.front()->Runner().ScriptText;
  ProjectStartClickTab(Window, script_tab);
  EXPECT_TRUE(runners.front()->isVisible()) << "the Script tab's runner is not shown";
  AfterStep(Window, "cmdline-03-script-tab");
  TfProjectManager* manager = ProjectStartManager(Window);
  ASSERT_NE(manager, nullptr);
  TProjectList* list = Window.Tabs()->ProjectList();
  ASSERT_NE(list, nullptr);
  // The file's entry lives as long as the Script tab that shows its script.
  EXPECT_NE(list->FindByName("Example"), nullptr) << "the Script tab's entry went before it";
  std::set<const void*> entries;
  for (int i = 0; i < list->Count(); ++i)
    entries.insert(list->GetItem(i));
  for (int32_t i = 0; i < manager->List()->RowCount(); ++i) {
    const TVirtualRow row = manager->List()->GetRow(i);
    if (row.Kind == TVirtualRowKind::vrkItem) {
      EXPECT_TRUE(entries.count(row.Data)) << "row " << i << " shows an entry the list no longer has";
    }
  }
  AfterStep(Window, "cmdline-04-after-run");

  // What the On Completion steps wrote: their relative names lie under the preferences' script
  // and report folders.
  const std::string script = WrittenFileText(Root, "example-sync.sql");
  EXPECT_NE(script.find("big_orders"), std::string::npos) << "the saved script:\n" << script;
  EXPECT_NE(script.find("products"), std::string::npos);
  const std::string report = WrittenFileText(Root, "example-report.html");
  EXPECT_NE(report.find("big_orders"), std::string::npos) << "the saved report:\n" << report.substr(0, 2000);
  EXPECT_NE(Log.find("CLI On Completion starting with 2 step(s)"), std::string::npos) << Log;
  EXPECT_EQ(Log.find("Cannot "), std::string::npos) << Log;
}

TEST(UserJourney, FirstStartWithAProjectFileRunsItInItsTabAndStaysOpen) {
  // A home of the test's own, whatever ran before it in this process: a first start.
  const auto home = MakeEmptyHome("orv-journey-project");
  ASSERT_TRUE(home);
  const fs::path root = home->parent_path();
  const fs::path work = root / "work";
  fs::create_directories(work / "examples");
  for (const char* file : {"source.xml", "target.xml"})
    fs::copy_file(fs::path(ORV_SOURCE_DIR) / "examples" / file, work / "examples" / file);
  fs::copy_file(fs::path(ORV_SOURCE_DIR) / "examples" / "Example.xlp", work / "Example.xlp");
  // The project names its sides from the folder it is started in; its outputs go under the
  // preferences' folders, whatever that folder.
  const fs::path started_in = fs::current_path();
  fs::current_path(work);

  bool walked = false;
  bool timed_out = false;
  QTimer ready;
  std::unique_ptr<TOnCompletionHandOffWatch> watch;
  SetWindowShownHook([&](TfMainWindow& Window) {
    Window.resize(1180, 860);
    watch = std::make_unique<TOnCompletionHandOffWatch>([&Window] { WalkRunningExample(Window); });
    Window.installEventFilter(watch.get());
    // Polled from the runner's own waits as well: a run that never ends fails, never hangs.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    ready.setInterval(100);
    QObject::connect(&ready, &QTimer::timeout, &Window, [&, started] {
      const std::string log = ExampleLogText(root);
      // Not WindowStarted: a run that leaves no tab selected is a fault the walk names.
      const bool done = watch->Seen() && Window.Tabs() && Window.BasePanelCaption().empty() && Window.CmdLineData() &&
                        !Window.CmdLineData()->HasCmdLine &&
                        log.find("CLI On Completion complete") != std::string::npos;
      if (!done && started->elapsed() < 60000)
        return;
      ready.stop();
      Window.removeEventFilter(watch.get());
      if (done) {
        WalkAfterExampleRun(Window, root, log);
        walked = true;
      } else {
        timed_out = true;
        std::string tabs;
        if (Window.Tabs())
          for (TTabItem* tab : Window.Tabs()->Tabs())
            tabs += " \"" + tab->TabCaption + "\"" + (tab->Closed ? " closed" : "") +
                    (tab->OnCThreading || tab->OnC.OnCThreading ? " on-completion" : "") +
                    (tab->CommandRunning() ? " running" : "");
        ADD_FAILURE() << "the run did not end: hand-off " << watch->Seen() << ", caption \""
                      << Window.BasePanelCaption() << "\", command line "
                      << (Window.CmdLineData() && Window.CmdLineData()->HasCmdLine ? "running" : "done")
                      << ", selected tab "
                      << (Window.Tabs() && Window.Tabs()->ActiveTabItem() ? Window.Tabs()->ActiveTabItem()->TabCaption
                                                                          : std::string("none"))
                      << ", tabs" << tabs << ", log:\n"
                      << log;
        TakePicture(Window, "cmdline-stuck");
      }
      CloseWindow(Window);
    });
    ready.start();
  });
  std::string program = "orvmain";
  std::string level = "/L:2";
  std::string project = (work / "Example.xlp").string();
  char* argv[] = {program.data(), level.data(), project.data(), nullptr};
  int argc = 3;
  const int status = OrvMain(argc, argv);
  SetWindowShownHook(nullptr);
  fs::current_path(started_in);
  EXPECT_TRUE(walked);
  EXPECT_FALSE(timed_out);
  // The user's close ends the program with the run's own code: the example has differences.
  EXPECT_EQ(status, ProcessExitStatus(kExitDifferencesFound));
}

// A project whose On Completion steps end with "quit SQL Larch", started in the window: its
// steps run (the script is saved and shown in its Script tab), then the window closes by itself
// as the user's close would, and the program ends with the run's own code.
TEST(UserJourney, AProjectWhoseLastStepQuitsClosesTheWindowItself) {
  const auto home = MakeEmptyHome("orv-journey-quit");
  ASSERT_TRUE(home);
  const fs::path root = home->parent_path();
  const fs::path work = root / "work";
  fs::create_directories(work / "examples");
  for (const char* file : {"source.xml", "target.xml"})
    fs::copy_file(fs::path(ORV_SOURCE_DIR) / "examples" / file, work / "examples" / file);
  // The example, its report step replaced by a quit.
  std::string project = ProjectStartFileText(fs::path(ORV_SOURCE_DIR) / "examples" / "Example.xlp");
  const size_t report = project.find("<ActionID>3</ActionID>");
  ASSERT_NE(report, std::string::npos);
  project.replace(report, 22, "<ActionID>99</ActionID>");
  std::ofstream(work / "Quits.xlp", std::ios::binary) << project;
  const fs::path started_in = fs::current_path();
  fs::current_path(work);

  bool script_tab = false;
  bool timed_out = false;
  QTimer watch;
  TfMainWindow* shown = nullptr;
  auto look_for_script_tab = [&] {
    if (shown && shown->Tabs())
      for (TTabItem* tab : shown->Tabs()->Tabs())
        if (tab->TabType == TTabType::ttScript && tab->TabCaption == "Script Example" && !script_tab) {
          script_tab = true;
          TakePicture(*shown, "quit-01-script-tab-before-quit");
        }
  };
  // The steps go on from the window's own event loop: the quit may close the window before the
  // next look, so the window is looked at as it closes too.
  TBeforeClose before_close(look_for_script_tab);
  SetWindowShownHook([&](TfMainWindow& Window) {
    Window.resize(1180, 860);
    shown = &Window;
    Window.installEventFilter(&before_close);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, &Window, [&, started] {
      look_for_script_tab();
      if (started->elapsed() < 60000)
        return;
      // The quit never came: the walk ends the program itself and fails.
      watch.stop();
      timed_out = true;
      TakePicture(Window, "quit-stuck");
      CloseWindow(Window);
    });
    watch.start();
  });
  std::string program = "orvmain";
  std::string level = "/L:2";
  std::string file = (work / "Quits.xlp").string();
  char* argv[] = {program.data(), level.data(), file.data(), nullptr};
  int argc = 3;
  const int status = OrvMain(argc, argv);
  watch.stop();
  SetWindowShownHook(nullptr);
  fs::current_path(started_in);
  EXPECT_FALSE(timed_out) << "the quit step left the window open";
  EXPECT_TRUE(script_tab) << "the save step's script was not shown in a Script tab";
  EXPECT_NE(WrittenFileText(root, "example-sync.sql").find("big_orders"), std::string::npos);
  const std::string log = ExampleLogText(root);
  EXPECT_NE(log.find("CLI On Completion step 2/2: quit SQL Larch"), std::string::npos) << log;
  EXPECT_EQ(status, ProcessExitStatus(kExitDifferencesFound));
}

// The settings file the window is to start from is damaged: it starts from the defaults, and
// says so in the window at once, naming the file and the copy of it that it kept.
TEST(UserJourney, AFirstStartOverADamagedSettingsFileSaysSoInTheWindow) {
  const auto home = MakeEmptyHome("orv-journey-settings");
  ASSERT_TRUE(home);
  // Where a first start puts its project folder in this home.
  const fs::path folder = *home / "SQL Orv";
  fs::create_directories(folder);
  const fs::path options = folder / "LarchOptions.xml";
  const std::string damaged = "\xEF\xBB\xBF<LarchOptions><General Class=\"General\"><TabDis";
  std::ofstream(options, std::ios::binary) << damaged;
  std::string shown;
  QTimer ready;
  SetWindowShownHook([&](TfMainWindow& Window) {
    // Looked at once the start has ended, never inside the start's own waits.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    ready.setInterval(100);
    QObject::connect(&ready, &QTimer::timeout, &Window, [&, started] {
      const bool said = NewestToastSince(0).find("could not be read") != std::string::npos;
      if (!(WindowStarted(Window) && said) && started->elapsed() < 60000)
        return;
      ready.stop();
      shown = NewestToastSince(0);
      CloseWindow(Window);
    });
    ready.start();
  });
  std::string program = "orvmain";
  char* argv[] = {program.data(), nullptr};
  int argc = 1;
  OrvMain(argc, argv);
  SetWindowShownHook(nullptr);
  EXPECT_EQ(shown.rfind("The settings file \"" + options.string() + "\" could not be read (", 0), 0u) << shown;
  EXPECT_NE(shown.find("it is kept as \"" + options.string() + ".unreadable\""), std::string::npos) << shown;
  EXPECT_EQ(ProjectStartFileText(fs::path(options.string() + ".unreadable")), damaged);
}

// The project folder the stored locations name has gone: the window starts over a new one in
// the documents folder, and says at once that the project list is therefore empty.
TEST(UserJourney, AStartWhoseProjectFolderHasGoneSaysSoInTheWindow) {
  const auto home = MakeEmptyHome("orv-journey-gone");
  ASSERT_TRUE(home);
  const fs::path gone = home->parent_path() / "moved-away";
  platform::TSettingsStore store(*home / ".config" / "orv" / "settings.ini");
  store.WriteString(kLarchRegistryKey, kProjectFolderValue, gone.string() + "/");
  store.Save();
  std::string shown;
  QTimer ready;
  SetWindowShownHook([&](TfMainWindow& Window) {
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    ready.setInterval(100);
    QObject::connect(&ready, &QTimer::timeout, &Window, [&, started] {
      const bool said = NewestToastSince(0).find("project folder is missing") != std::string::npos;
      if (!(WindowStarted(Window) && said) && started->elapsed() < 60000)
        return;
      ready.stop();
      shown = NewestToastSince(0);
      CloseWindow(Window);
    });
    ready.start();
  });
  std::string program = "orvmain";
  char* argv[] = {program.data(), nullptr};
  int argc = 1;
  OrvMain(argc, argv);
  SetWindowShownHook(nullptr);
  EXPECT_NE(shown.find("Your original project folder is missing. A new folder has been create in "
                       "documents folder. The project list is now empty."),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("Registry data is missing"), std::string::npos) << shown;
  EXPECT_TRUE(fs::is_directory(*home / "SQL Orv"));
  EXPECT_FALSE(fs::exists(gone));
}

// Settings as the installer leaves them on a dark desktop name the look by its place in the
// list of looks only: the window starts in that look.
TEST(UserJourney, AFirstStartAfterADarkDesktopInstallShowsTheDarkLook) {
  const auto home = MakeEmptyHome("orv-journey-dark");
  ASSERT_TRUE(home);
  const fs::path folder = *home / "SQL Orv";
  fs::create_directories(folder);
  std::ofstream(folder / "LarchOptions.xml", std::ios::binary)
      << "\xEF\xBB\xBF<LarchOptions><EditorSettings Class=\"EditorSettings\"><CurrentStyle>2</CurrentStyle>"
         "</EditorSettings></LarchOptions>";
  std::string look;
  QColor strip, beside_buttons, bar_end;
  QTimer ready;
  SetWindowShownHook([&](TfMainWindow& Window) {
    ready.setInterval(100);
    QObject::connect(&ready, &QTimer::timeout, &Window, [&] {
      if (!WindowStarted(Window))
        return;
      ready.stop();
      look = ActiveStyleName();
      // The strip the tabs sit in is one band in the dark look: the menu buttons' panel as
      // painted, the bar's empty end and the painter's background.
      auto* menu = Window.findChild<QWidget*>("pMenu");
      const TLTabBar* bar = Window.TabBar();
      if (menu && bar && bar->Painter()) {
        strip = ToQColor(bar->Painter()->GetBackroundColor());
        const QImage shot = Window.grab().toImage();
        const QPoint by_buttons = menu->mapTo(&Window, QPoint(1, 1));
        const QPoint end_of_bar = bar->mapTo(&Window, QPoint(bar->width() - 3, 2));
        beside_buttons = shot.pixelColor(by_buttons * shot.devicePixelRatio());
        bar_end = shot.pixelColor(end_of_bar * shot.devicePixelRatio());
      }
      CloseWindow(Window);
    });
    ready.start();
  });
  std::string program = "orvmain";
  char* argv[] = {program.data(), nullptr};
  int argc = 1;
  OrvMain(argc, argv);
  SetWindowShownHook(nullptr);
  EXPECT_EQ(look, kFusionDarkStyleName);
  ASSERT_TRUE(strip.isValid()) << "the window's tab strip was not found";
  EXPECT_LT(strip.lightness(), 128) << "a dark band";
  EXPECT_EQ(strip.rgb(), beside_buttons.rgb()) << "the menu buttons' panel is painted in the band's colour";
  EXPECT_EQ(strip.rgb(), bar_end.rgb()) << "the bar's empty end too";
}

} // namespace
} // namespace orv::ui::journey
