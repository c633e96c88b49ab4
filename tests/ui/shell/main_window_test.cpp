// The main window over its tab manager: the start from the posted message, the key table, the
// drop rule of the tab bar, the close sequence that waits for running tasks, the error rule and
// the outcomes of the preferences dialog.

#include "app/control_unit.h"
#include "app/run_services.h"
#include "app/tab_model.h"
#include "app/tab_standins.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "support/settings_home_test.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "ui/base/window_events.h"
#include "ui/base/app_message_hook.h"
#include "ui/base/larch_application.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/dialog_services_dimmer.h"
#include "ui/dialogs/hints_controller.h"
#include "ui/dialogs/toast.h"
#include "ui/projects/project_manager_form.h"
#include "ui/projects/pm_contracts.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/color_list.h"
#include "ui/shell/about_form.h"
#include "ui/shell/feedback_form.h"
#include "ui/dialogs/popup_form.h"
#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "ui/support/a11y_audit.h"
#include "ui/shell/master_form.h"
#include "ui/shell/master_forms.h"
#include "ui/shell/master_tab_bar.h"
#include "ui/shell/master_updates.h"
#include "ui/widgets/row_list.h"
#include "ui/widgets/tab_bar.h"
#include "ui/widgets/tab_painter.h"
#include "ui/theme/style_colors.h"
#include "ui/theme/theme_mgr.h"
#include "ui/theme/theme_register.h"
#include "app/web/update_client.h"
#include "app/web/web_config.h"
#include "app/web_test_support.h"
#include "app/tab_closer.h"
#include "core/temp_folder.h"
#include "core/trace_ids.h"
#include "ui/support/toast_texts.h"

#include <nlohmann/json.hpp>

#include <QtWidgets/QStyle>
#include <QtCore/QEventLoop>
#include <QtCore/QPointer>
#include <QtGui/QAccessible>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <QtGui/QHelpEvent>

#include <QtWidgets/QStackedWidget>

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <sstream>

extern char** environ;

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

using namespace std::chrono_literals;

bool ToastShown(const std::string& Text) {
  for (const std::string& shown : orv::test::VisibleToastTexts())
    if (shown == Text)
      return true;
  return false;
}

/// A preferences dialog that ends as the test says and may change the preferences first.
class TFakePreferencesDialog : public TPreferencesDialog {
public:
  bool Ok = true;
  TPrefChangeState State = TPrefChangeState::pcsNone;
  bool Theme = false;
  std::function<void(TManagePreferences&)> Change;
  bool Execute(TManagePreferences& Preferences) override {
    if (Change)
      Change(Preferences);
    return Ok;
  }
  TPrefChangeState SaveState() const override { return State; }
  bool ThemeChangeRequired() const override { return Theme; }
  bool SortOrRowChanged() const override { return false; }
  bool ColorChangeRequired() const override { return false; }
};

class MainWindowTest : public orv::test::TSettingsHomeTest {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LoadHomeSettings());
    SeedProjectList();
    orv::test::CloseAllToasts();
  }
  // One saved entry: an empty list would open a new project's tab at the start.
  void SeedProjectList() {
    TProjectFilesManager files(FManager.get());
    files.Load();
    TProjectListItem* entry = files.ProjectList()->Add();
    entry->ProjectName = "Existing";
    entry->IsNew = false;
    ASSERT_TRUE(files.Save(TListProtectType::ptAll)) << files.ErrorMsg();
  }
  void TearDown() override {
    FMaster.reset();
    orv::test::CloseAllToasts();
    Dlg().SetCancelDialog(false);
  }

  /// Makes the window; with Proceed, lets it run the posted start.
  void Start(bool Proceed = true) {
    TMasterServices services;
    services.Preferences = FManager.get();
    services.Queue = &FQueue;
    services.Clock = [this] { return FNow; };
    services.ShiftDown = [this] { return FShift; };
    services.Terminate = [this](int Code) {
      FTerminated = Code;
      // A forced end while a dialog still waits on the stack is a wrong step of its own.
      if (FTerminateExits)
        _exit(Dlg().IsDimActive() ? 7 : Code);
    };
    services.MakePreferencesDialog = [this]() -> std::unique_ptr<TPreferencesDialog> {
      auto dialog = std::make_unique<TFakePreferencesDialog>();
      dialog->Ok = FDialog.Ok;
      dialog->State = FDialog.State;
      dialog->Theme = FDialog.Theme;
      dialog->Change = FDialog.Change;
      return dialog;
    };
    FMaster = std::make_unique<TfMainWindow>(&FCmd, std::move(services));
    FMaster->show();
    if (Proceed)
      Pump();
  }
  void Pump() {
    for (int i = 0; i < 3; ++i) {
      FQueue.ProcessPending();
      QCoreApplication::processEvents();
    }
  }
  TTabManager& Tabs() { return *FMaster->Tabs(); }
  /// Runs the queue and the events until no tab's form has work running (10 s at most).
  void WaitUntilNoFormWorks() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto works = [this] {
      for (TTabItem* tab : Tabs().Tabs())
        if (tab->Form && tab->Form->ThreadRunning())
          return true;
      return false;
    };
    while (works() && std::chrono::steady_clock::now() < deadline) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(works()) << "a tab's form still works after 10 s";
  }
  /// A run tab whose form has no command running.
  TTabItem* RunTab(const std::string& Caption) {
    TTabItem* tab = Tabs().CreateBlankTab(Caption, -1, TTabType::ttDataCompare);
    Pump();
    return tab;
  }
  TTabBarItem* BarOf(TTabItem* Tab) { return Tabs().FindTab(Tab); }
  std::string SelectedCaption() {
    TTabBarItem* item = Tabs().TabBar()->SelectedTab();
    return item ? item->Caption : std::string("(none)");
  }

  TMainThreadQueue FQueue;
  TCmdLineData FCmd;
  std::chrono::steady_clock::time_point FNow = std::chrono::steady_clock::time_point{} + 1000h;
  bool FShift = false;
  int FTerminated = -1;
  /// In a child process the forced end really ends it.
  bool FTerminateExits = false;
  TFakePreferencesDialog FDialog;
  std::unique_ptr<TfMainWindow> FMaster;
};

TEST_F(MainWindowTest, TheTabsExistOnlyAfterThePostedStartAndTheFirstHoldsTheProjectManager) {
  Start(/*Proceed=*/false);
  EXPECT_EQ("SQL Orv Summit", FMaster->windowTitle().toStdString());
  EXPECT_EQ("Loading project manager ...", FMaster->BasePanelCaption());
  EXPECT_EQ(nullptr, FMaster->Tabs());
  EXPECT_FALSE(FMaster->TabBar()->isVisible());

  Pump();
  ASSERT_NE(nullptr, FMaster->Tabs());
  EXPECT_EQ("", FMaster->BasePanelCaption());
  EXPECT_TRUE(FMaster->TabBar()->isVisible());
  ASSERT_EQ(1, FMaster->TabBar()->Count());
  TTabBarItem* first = Tabs().TabBar()->Item(0);
  EXPECT_EQ("Project Manager", first->Caption);
  EXPECT_EQ(1, first->Tag);
  EXPECT_EQ(1, FMaster->TabBar()->Tab(0).Tag) << "the bar shows no close button on it";
  EXPECT_EQ("Showing SQL Larch Projects (Quick switch with Alt+0)", first->Hint);
  EXPECT_EQ(first, Tabs().TabBar()->SelectedTab());
  EXPECT_TRUE(Tabs().ProjectMgr()->IsVisible());
  // Each tab shows the picture of its kind, drawn by the bar.
  const TLTabBar& bar = *FMaster->TabBar();
  EXPECT_EQ(39, bar.Tab(0).ImageIndex);
  ASSERT_GT(int(bar.Images.size()), 39);
  EXPECT_FALSE(bar.Images[39].isNull());
  // The tab's hint is what the pointer and a screen reader are told of the tab on the bar.
  const QString hint = QStringLiteral("Showing SQL Larch Projects (Quick switch with Alt+0)");
  EXPECT_EQ(hint.toStdString(), bar.Tab(0).Hint);
  QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(FMaster->TabBar());
  ASSERT_NE(nullptr, tabs);
  ASSERT_GE(tabs->childCount(), 1);
  EXPECT_EQ(hint, tabs->child(0)->text(QAccessible::Description));
  const QPoint on_tab = bar.Tab(0).DisplayRect.center();
  QHelpEvent pointer(QEvent::ToolTip, on_tab, FMaster->TabBar()->mapToGlobal(on_tab));
  QCoreApplication::sendEvent(FMaster->TabBar(), &pointer);
  EXPECT_EQ(hint, QToolTip::text());
  QToolTip::hideText();
  // The start runs once, however often its message comes.
  FMaster->ProceedToProjectManager();
  EXPECT_EQ(1, FMaster->TabBar()->Count());
  // A check can always be asked for; "Update Now" shows only once a check offers a package.
  EXPECT_TRUE(FMaster->Action("aCheckUpdates")->isEnabled());
  EXPECT_FALSE(FMaster->Action("aUpdate")->isVisible());
}

// Every tab kind with a picture finds it in the bar's pictures at the index its kind gives, in
// the look of the moment; the others show none.
TEST_F(MainWindowTest, EveryTabKindsPictureIsInTheBar) {
  Start();
  const TLTabBar& bar = *FMaster->TabBar();
  const std::pair<TTabType, int> kinds[] = {
      {TTabType::ttProjectMgr, 39}, {TTabType::ttProjectEdit, 15}, {TTabType::ttProjectDup, 15},
      {TTabType::ttSchemaCompare, 34}, {TTabType::ttSchemaView, 36}, {TTabType::ttDataCompare, 40},
      {TTabType::ttScript, 41}, {TTabType::ttNewDB, 41}, {TTabType::ttDataScript, 41},
      {TTabType::ttSingleScript, 41}, {TTabType::ttPrint, 52}, {TTabType::ttHelp, 53},
      {TTabType::ttError, -1}};
  for (const auto& [kind, index] : kinds) {
    SCOPED_TRACE(index);
    EXPECT_EQ(index, TTabItem::TabImageIndex(kind));
    if (index < 0)
      continue;
    ASSERT_GT(int(bar.Images.size()), index);
    EXPECT_FALSE(bar.Images[size_t(index)].isNull());
  }
  // A run tab made after the third tab stands right after it; one placed at 0 or beyond the
  // bar goes last.
  RunTab("A");
  RunTab("B");
  RunTab("C");
  RunTab("D");
  ASSERT_EQ(5, bar.Count());
  Tabs().CreateBlankTab("After B", 2, TTabType::ttDataCompare);
  Tabs().CreateBlankTab("Last", 0, TTabType::ttDataCompare);
  Tabs().CreateBlankTab("Also last", 99, TTabType::ttDataCompare);
  Pump();
  std::vector<std::string> captions;
  for (int i = 0; i < Tabs().TabBar()->Count(); ++i)
    captions.push_back(Tabs().TabBar()->Item(i)->Caption);
  EXPECT_EQ((std::vector<std::string>{"Project Manager", "A", "B", "After B", "C", "D", "Last", "Also last"}), captions);
}

// The window alone shows a tab's page: selecting a tab makes its page the only one the stack
// shows, and a form's own Show or Hide (the tab manager's calls, its state) leave the pages as
// the window has them.
TEST_F(MainWindowTest, TheWindowAloneShowsOrHidesATabsPage) {
  Start();
  TTabItem* a = RunTab("A");
  TTabItem* b = RunTab("B");
  ASSERT_TRUE(a && a->Form && b && b->Form);
  QWidget* page_a = TabFormWidget(a->Form.get());
  QWidget* page_b = TabFormWidget(b->Form.get());
  ASSERT_TRUE(page_a && page_b);
  auto* stack = qobject_cast<QStackedWidget*>(FMaster->BasePanel());
  ASSERT_NE(nullptr, stack);
  auto shown = [stack] {
    std::vector<QWidget*> pages;
    for (int i = 0; i < stack->count(); ++i)
      if (stack->widget(i)->isVisible())
        pages.push_back(stack->widget(i));
    return pages;
  };
  for (TTabItem* tab : {a, b, a}) {
    Tabs().SelectTabByItem(tab);
    Pump();
    EXPECT_EQ(std::vector<QWidget*>{TabFormWidget(tab->Form.get())}, shown()) << tab->TabCaption;
  }
  b->Form->Show();
  EXPECT_FALSE(page_b->isVisible()) << "a form never shows its own page";
  b->Form->Hide();
  a->Form->Hide();
  EXPECT_TRUE(page_a->isVisible()) << "nor hides it";
  a->Form->Show();
  EXPECT_EQ(std::vector<QWidget*>{page_a}, shown());
}

// Six tabs in a window too narrow for them: however the user scrolls the row with its buttons,
// the tab whose page fills the tab area stays in the row, and the page is always that tab's.
TEST_F(MainWindowTest, TheSelectedTabStaysInTheRowWhenTheRowIsScrolled) {
  Start();
  std::vector<TTabItem*> runs;
  for (int i = 1; i <= 5; ++i)
    runs.push_back(RunTab("A project with a long name " + std::to_string(i)));
  FMaster->resize(520, FMaster->height());
  Tabs().SelectTabByItem(runs.back());
  Pump();
  TLTabBar* bar = FMaster->TabBar();
  ASSERT_NE(bar->ScrollLeftButton(), nullptr) << "the six tabs fit the row";
  ASSERT_TRUE(bar->ScrollLeftButton()->isVisible());
  auto* stack = qobject_cast<QStackedWidget*>(FMaster->BasePanel());
  ASSERT_NE(nullptr, stack);
  const auto check = [&](const std::string& Step) {
    SCOPED_TRACE(Step);
    TLTabBarItem* selected = bar->SelectedTab();
    ASSERT_NE(selected, nullptr);
    const QRect shown = selected->DisplayRect;
    EXPECT_FALSE(shown.isEmpty()) << "\"" << selected->Caption << "\" is out of the row";
    EXPECT_LT(shown.right(), bar->ScrollLeftButton()->geometry().left());
    TTabItem* active = Tabs().ActiveTabItem();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->TabCaption, selected->Caption) << "the page shown is another tab's";
    std::vector<QWidget*> pages;
    for (int i = 0; i < stack->count(); ++i)
      if (stack->widget(i)->isVisible())
        pages.push_back(stack->widget(i));
    ASSERT_EQ(pages.size(), 1u);
  };
  check("selected at the end");
  for (int click = 0; bar->ScrollLeftButton()->isEnabled() && click < 10; ++click) {
    QTest::mouseClick(bar->ScrollLeftButton(), Qt::LeftButton);
    Pump();
    check("scrolled left " + std::to_string(click + 1));
  }
  EXPECT_FALSE(bar->ScrollLeftButton()->isEnabled()) << "the row did not reach its start";
  for (int click = 0; bar->ScrollRightButton()->isEnabled() && click < 10; ++click) {
    QTest::mouseClick(bar->ScrollRightButton(), Qt::LeftButton);
    Pump();
    check("scrolled right " + std::to_string(click + 1));
  }
}

// Hints are for an interactive start: the controller reads the hints file of the hints folder
// and hears of each selected tab's form; a command-line start makes none.
TEST_F(MainWindowTest, OnlyAnInteractiveStartMakesTheHintController) {
  Start();
  THintController* hints = FMaster->HintController();
  ASSERT_NE(nullptr, hints);
  const std::string folder = FManager->Preferences()->LarchFolders()->HintsFolder;
  EXPECT_EQ(fs::path(folder) / "Larchhints.json", fs::path(hints->HintFilename()));
  EXPECT_NE(nullptr, Tabs().HintController());
  // The selection goes on as before with the controller told of each form.
  Tabs().SelectTabByItem(RunTab("A"));
  Pump();
  EXPECT_EQ("A", SelectedCaption());
  // A pop-up open as the window goes leaves the application's message chain before the hint
  // controller does: no message is handed to a controller that is gone.
  FMaster->ShowReleaseNotes();
  const TAppMessageHandler* gone = hints;
  FMaster.reset();
  EXPECT_NE(gone, InstalledAppMessageHook());

  FCmd.HasCmdLine = true;
  FCmd.IsSilentRunning = true;
  Start();
  ASSERT_NE(nullptr, FMaster->Tabs());
  EXPECT_EQ(nullptr, FMaster->HintController());
  EXPECT_EQ(nullptr, Tabs().HintController());
}

// As the window's start has it: the window is the base of the application's message chain and
// the hint controller hooks in over it. As the window goes, the controller hands the chain back
// to it; it must leave the chain too, before its widgets go, whose last events would otherwise
// reach a handler half destroyed.
TEST_F(MainWindowTest, TheWindowLeavesTheMessageChainThatTheHintControllerHandsBack) {
  InstallAppMessageFilter();
  Start(false);
  SetBaseAppMessageHook(FMaster.get());
  Pump();
  ASSERT_NE(nullptr, FMaster->HintController());
  EXPECT_EQ(FMaster->HintController(), InstalledAppMessageHook());
  FMaster.reset();
  EXPECT_EQ(nullptr, InstalledAppMessageHook());
}

// The look the preferences name is applied as the window is made, again after the preferences
// dialog changed it, and again after a move to a screen of another pixel density.
TEST_F(MainWindowTest, TheThemeIsAppliedAfterAPreferencesChangeAndAScreenOfAnotherDensity) {
  LarchThemeRegister();
  const std::string before = ActiveStyleName();
  TThemeMgr::Instance()->SwitchStyle(kFusionLightStyleName);
  FManager->Preferences()->EditorSettings()->CurrentStyleName = kFusionLightStyleName;
  Start();
  EXPECT_EQ(1, FMaster->ThemeApplied());

  FDialog.Theme = true;
  FDialog.Change = [](TManagePreferences& Preferences) {
    Preferences.Preferences()->EditorSettings()->CurrentStyleName = kFusionDarkStyleName;
  };
  FMaster->Action("aPreferences")->trigger();
  EXPECT_EQ(2, FMaster->ThemeApplied());
  EXPECT_EQ(kFusionDarkStyleName, ActiveStyleName());

  // A cancelled dialog changes nothing.
  FDialog.Ok = false;
  FMaster->Action("aPreferences")->trigger();
  EXPECT_EQ(2, FMaster->ThemeApplied());

  // An entry the list has not shown yet: the project list's rebuild on a density change shows it.
  auto* manager = dynamic_cast<TfProjectManager*>(Tabs().ProjectMgr());
  ASSERT_NE(nullptr, manager);
  TProjectListItem* late = FMaster->ProjectFiles()->ProjectList()->Add();
  late->ProjectName = "Late";
  late->IsNew = false;
  const qreal ratio = FMaster->devicePixelRatioF();
  FMaster->ScreenChanged(ratio);
  EXPECT_EQ(2, FMaster->ThemeApplied()) << "a screen of the same density";
  EXPECT_LT(manager->RowIndexOfItem(late), 0);
  FMaster->ScreenChanged(ratio * 2);
  EXPECT_EQ(3, FMaster->ThemeApplied());
  EXPECT_GE(manager->RowIndexOfItem(late), 0) << "the project list was laid out again";
  FMaster->ScreenChanged(ratio * 2);
  EXPECT_EQ(3, FMaster->ThemeApplied());

  FMaster.reset();
  TThemeMgr::Instance()->SwitchStyle(before);
  LarchThemeUnregister();
}

/// A browser tab's form as a browser library gives it.
class TFakeBrowserForm : public TTabForm {
public:
  explicit TFakeBrowserForm(TTabType Type) : Type(Type) {}
  bool IsBrowser() const override { return true; }
  void Close() override { ++Closes; }
  TTabType Type;
  int Closes = 0;
};

// Report and help tabs get their form from the browser support the program registers, and the
// window's browser start is the support's; without it there is neither.
TEST_F(MainWindowTest, HelpAndReportTabsOpenTheRegisteredBrowserForm) {
  Start();
  EXPECT_FALSE(FMaster->BrowserInitialized());
  EXPECT_FALSE(FMaster->InitializeBrowser()) << "no browser library registered";

  int starts = 0;
  bool ready = false;
  std::vector<TTabType> made;
  TBrowserTabSupport support;
  support.Initialized = [&ready] { return ready; };
  support.Initialize = [&] {
    ++starts;
    ready = true;
    return true;
  };
  support.MakeForm = [&made](TTabManager&, TTabType Type, QWidget* Host) -> std::unique_ptr<TTabForm> {
    EXPECT_NE(nullptr, Host);
    made.push_back(Type);
    return std::make_unique<TFakeBrowserForm>(Type);
  };
  RegisterBrowserTabs(support);
  QTest::keyClick(FMaster.get(), Qt::Key_F1);
  Pump();
  EXPECT_EQ(1, starts) << "the engine starts with the first browser tab";
  ASSERT_EQ(std::vector<TTabType>{TTabType::ttHelp}, made);
  EXPECT_EQ("Help", SelectedCaption());
  TTabItem* help = Tabs().FindActiveTab(nullptr, {TTabType::ttHelp});
  ASSERT_NE(nullptr, help);
  {
    const TLTabBarItem* shown = FMaster->TabBar()->SelectedTab();
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ(53, shown->ImageIndex);
    ASSERT_GT(int(FMaster->TabBar()->Images.size()), 53);
    EXPECT_FALSE(FMaster->TabBar()->Images[53].isNull());
  }
  ASSERT_NE(nullptr, dynamic_cast<TFakeBrowserForm*>(help->Form.get()));
  // A second F1 finds the help tab; the engine is not started again.
  QTest::keyClick(FMaster.get(), Qt::Key_F1);
  Pump();
  EXPECT_EQ(1, starts);
  EXPECT_EQ(1u, made.size());

  // The browser tab closes as browsers do: asked, then gone once it has ended.
  Tabs().Closer().CloseSelectedTab();
  Tabs().Closer().Timer()->Fire();
  EXPECT_EQ(nullptr, Tabs().FindActiveTab(nullptr, {TTabType::ttHelp}));
  FMaster.reset();
  RegisterBrowserTabs(TBrowserTabSupport{});
}

// A hint of more than 200 characters is shown by the window, for 15 seconds; one of 200 keeps
// the toolkit's own way.
TEST_F(MainWindowTest, HintsStayForTheHidePauseALongOneLongerAndShowTheirShortcut) {
  Start();
  auto* label = new QLabel("hinted", FMaster->BasePanel());
  label->show();
  struct TCase {
    int Length;
    int ShownMs;
  } const cases[] = {{200, 6000}, {201, 15000}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Length);
    QToolTip::hideText();
    const QString text(c.Length, QChar('h'));
    label->setToolTip(text);
    QHelpEvent ask(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
    EXPECT_TRUE(FMaster->AppMessage(label, &ask));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(text, QToolTip::text());
    EXPECT_EQ(c.ShownMs, FMaster->LastHintMs());
  }
  QToolTip::hideText();
  // A control without a hint shows none.
  label->setToolTip(QString());
  QHelpEvent none(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
  EXPECT_FALSE(FMaster->AppMessage(label, &none));
  // Another window's hints are its own.
  QLabel elsewhere("elsewhere");
  elsewhere.setToolTip(QString(300, QChar('h')));
  QHelpEvent ask(QEvent::ToolTip, QPoint(2, 2), QPoint(2, 2));
  EXPECT_FALSE(FMaster->AppMessage(&elsewhere, &ask));

  // An action's button shows the action's shortcut after its hint, once.
  QAction run("Run", FMaster.get());
  run.setToolTip("Execute the selected project.");
  run.setShortcut(QKeySequence("Ctrl+R"));
  QToolButton button(FMaster->BasePanel());
  button.setDefaultAction(&run);
  const std::string keys = QKeySequence("Ctrl+R").toString(QKeySequence::NativeText).toStdString();
  EXPECT_EQ("Execute the selected project. (" + keys + ")", HintText(&button));
  run.setToolTip(QString::fromStdString("Run it (" + keys + ")"));
  EXPECT_EQ("Run it (" + keys + ")", HintText(&button));
  run.setShortcut(QKeySequence());
  EXPECT_EQ("Run it (" + keys + ")", HintText(&button));
}

TEST_F(MainWindowTest, TheHintDelaysLiveInTheStyleAndSurviveAThemeChange) {
  LarchThemeRegister();
  const std::string before = ActiveStyleName();
  Start();
  auto delays = [] {
    QStyle* style = QApplication::style();
    return std::make_pair(style->styleHint(QStyle::SH_ToolTip_WakeUpDelay),
                          style->styleHint(QStyle::SH_ToolTip_FallAsleepDelay));
  };
  EXPECT_EQ(std::make_pair(1000, 500), delays()) << "the running look gets them as the window starts";
  for (const std::string& look : StyleNames()) {
    SCOPED_TRACE(look);
    ASSERT_TRUE(TThemeMgr::Instance()->SwitchStyle(look));
    EXPECT_EQ(look, ActiveStyleName());
    EXPECT_EQ(std::make_pair(1000, 500), delays());
  }
  // The dark look keeps its colours under the delays.
  ASSERT_TRUE(TThemeMgr::Instance()->SwitchStyle(kFusionDarkStyleName));
  EXPECT_FALSE(IsInLightRange(384));
  // The project list takes the look's colours as the look changes.
  auto* manager = dynamic_cast<TfProjectManager*>(Tabs().ProjectMgr());
  ASSERT_NE(manager, nullptr);
  const auto list_back = [&] { return manager->List()->palette().color(QPalette::Base); };
  ASSERT_TRUE(TThemeMgr::Instance()->SwitchStyle(kFusionLightStyleName));
  Pump();
  const QColor light = list_back();
  EXPECT_EQ(light, ToQColor(WindowPMColors().BG("ProjectGrid.Normal")));
  ASSERT_TRUE(TThemeMgr::Instance()->SwitchStyle(kFusionDarkStyleName));
  Pump();
  EXPECT_EQ(list_back(), ToQColor(WindowPMColors().BG("ProjectGrid.Normal")));
  EXPECT_NE(list_back(), light) << "the list kept the light look's background";
  FMaster.reset();
  TThemeMgr::Instance()->SwitchStyle(before.empty() ? kSystemStyleName : before);
  LarchThemeUnregister();
}

TEST_F(MainWindowTest, TheKeyTable) {
  Start();
  TTabItem* a = RunTab("A");
  RunTab("B");
  TTabItem* c = RunTab("C");
  Tabs().SelectFirstTab();
  Pump();

  QTest::keyClick(FMaster.get(), Qt::Key_3, Qt::AltModifier);
  Pump();
  EXPECT_EQ("C", SelectedCaption());
  EXPECT_TRUE(c->Form->IsVisible()) << "the selected tab's form is shown";
  EXPECT_FALSE(a->Form->IsVisible());
  QTest::keyClick(FMaster.get(), Qt::Key_0, Qt::AltModifier);
  Pump();
  EXPECT_EQ("Project Manager", SelectedCaption());

  QTest::keyClick(FMaster.get(), Qt::Key_3, Qt::AltModifier);
  Pump();
  ASSERT_EQ(3, Tabs().ProjectTabCount());
  QTest::keyClick(FMaster.get(), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
  Pump();
  EXPECT_EQ(3, Tabs().ProjectTabCount()) << "Ctrl+Shift+W closes nothing";
  QTest::keyClick(FMaster.get(), Qt::Key_W, Qt::ControlModifier);
  Pump();
  EXPECT_EQ(2, Tabs().ProjectTabCount()) << "Ctrl+W closes the selected tab";
  EXPECT_NE("C", SelectedCaption());

  ProcessTraceList().Clear();
  int feedback = 0;
  QObject::connect(FMaster->Action("aFeedback"), &QAction::triggered, [&feedback] { ++feedback; });
  QTest::keyClick(FMaster.get(), Qt::Key_F11);
  EXPECT_EQ(1, feedback);

  // Help needs the embedded browser, which this window has not got.
  QTest::keyClick(FMaster.get(), Qt::Key_F1);
  Pump();
  EXPECT_TRUE(ToastShown("Embedded browser components are not available"));

  QTest::keyClick(FMaster.get(), Qt::Key_F10);
  Pump();
  EXPECT_TRUE(FMaster->OptionsMenu()->isVisible());
  const std::vector<std::string> expected{"Preferences", "", "Check for Updates", "Update Now", "",
                                          "Release Notes", "About"};
  std::vector<std::string> captions;
  for (QAction* action : FMaster->OptionsMenu()->actions())
    captions.push_back(action->text().toStdString());
  EXPECT_EQ(expected, captions);
  FMaster->OptionsMenu()->hide();
  // Feedback, help and options each record their trace id before they act.
  EXPECT_EQ((TAI{134, 135, 136}), ProcessTraceList().Snapshot());
}

TEST_F(MainWindowTest, TheVersionCheckPostedAtTheStartDoesNothingOnceTheCloseBegan) {
  Start();
  QAction* update = FMaster->Action("aUpdate");
  TPostedMessage check;
  check.Message = TTabMessage::UpdateCheck;
  // Before the close a posted check runs: its first step hides "Update Now" until it knows.
  update->setVisible(true);
  FMaster->PostMessage(check);
  Pump();
  EXPECT_FALSE(update->isVisible());
  for (int i = 0; i <= 100; ++i)
    FMaster->HandleAppException("error " + std::to_string(i));
  Pump();
  ASSERT_TRUE(FMaster->CloseStarted());
  update->setVisible(true);
  FMaster->PostMessage(check);
  Pump();
  EXPECT_TRUE(update->isVisible()) << "the check ran after the close began";
}

TEST_F(MainWindowTest, CtrlTabStepsWhileCtrlIsHeldAndReleasingItRecordsTheTab) {
  Start();
  RunTab("A");
  RunTab("B");
  Tabs().SelectFirstTab();
  Pump();
  // Ctrl stays down over both presses of Tab.
  QTest::keyPress(FMaster.get(), Qt::Key_Tab, Qt::ControlModifier);
  Pump();
  EXPECT_EQ("A", SelectedCaption());
  QTest::keyPress(FMaster.get(), Qt::Key_Tab, Qt::ControlModifier);
  Pump();
  EXPECT_EQ("B", SelectedCaption()) << "a repeat while Ctrl is held steps on";
  QTest::keyRelease(FMaster.get(), Qt::Key_Control);
  ASSERT_FALSE(Tabs().TabHistory().empty());
  EXPECT_EQ("B", Tabs().TabHistory().front()->Caption);
}

// A tab closed from code, as the command-line runner closes a run's tab once it has run: a
// selected one hands the selection to its left neighbour, whose page then fills the tab area;
// an unselected one leaves the selection where it is.
TEST_F(MainWindowTest, ASelectedTabClosedFromCodeSelectsItsNeighbour) {
  Start();
  TTabItem* first = RunTab("First run");
  TTabItem* second = RunTab("Second run");
  TTabItem* third = RunTab("Third run");
  Tabs().SelectTabByItem(third);
  Pump();
  ASSERT_EQ("Third run", SelectedCaption());
  Tabs().Closer().CloseTabItem(BarOf(third), /*DoWait=*/true);
  Pump();
  EXPECT_EQ("Second run", SelectedCaption());
  EXPECT_EQ(second, Tabs().ActiveTabItem());
  ASSERT_NE(nullptr, second->Form);
  EXPECT_TRUE(second->Form->IsVisible()) << "the selected tab's page is not shown";
  Tabs().Closer().CloseTabItem(BarOf(first), /*DoWait=*/true);
  Pump();
  EXPECT_EQ("Second run", SelectedCaption());
  Tabs().Closer().CloseTabItem(BarOf(second), /*DoWait=*/true);
  Pump();
  EXPECT_EQ("Project Manager", SelectedCaption());
  EXPECT_TRUE(Tabs().ProjectMgr()->IsVisible());
}

// A double click on a project's tab moves the project manager's list to that project.
TEST_F(MainWindowTest, ADoubleClickOnATabFocusesItsProjectInTheList) {
  {
    TProjectFilesManager files(FManager.get());
    files.Load();
    TProjectListItem* second = files.ProjectList()->Add();
    second->ProjectName = "Second";
    second->IsNew = false;
    ASSERT_TRUE(files.Save(TListProtectType::ptAll)) << files.ErrorMsg();
  }
  Start();
  auto* manager = dynamic_cast<TfProjectManager*>(Tabs().ProjectMgr());
  ASSERT_NE(nullptr, manager);
  TProjectListItem* wanted = Tabs().FindProjectItem("Second");
  TProjectListItem* other = Tabs().FindProjectItem("Existing");
  ASSERT_NE(nullptr, wanted);
  ASSERT_NE(nullptr, other);
  manager->FocusNode(other, false);
  ASSERT_EQ(other, manager->FocusedItem());
  TTabItem* tab = RunTab("Second's tab");
  tab->PMItem = wanted;
  TLTabBar& bar = *FMaster->TabBar();
  bar.resize(800, 32);
  bar.Relayout();
  const QRect r = bar.Tab(Tabs().TabBar()->IndexOf(BarOf(tab))).DisplayRect;
  QTest::mouseDClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(r.left() + 6, r.center().y()));
  Pump();
  EXPECT_EQ("Second's tab", SelectedCaption());
  EXPECT_EQ(wanted, manager->FocusedItem());
  // The selected tab's project is the list's last active one.
  ASSERT_NE(nullptr, FMaster->ProjectFiles()->ProjectSettings());
  EXPECT_EQ(wanted->ID, FMaster->ProjectFiles()->ProjectSettings()->LastActive);
}

TEST_F(MainWindowTest, ADragOntoTheFirstTabIsRefused) {
  FManager->Preferences()->GeneralSettings()->AllowTabMove = true;
  Start();
  RunTab("A");
  RunTab("B");
  TLTabBar& bar = *FMaster->TabBar();
  ASSERT_TRUE(bar.AllowTabMoving);
  bar.resize(800, 32);
  bar.Relayout();
  auto send = [&bar](QEvent::Type Type, QPoint Pos, Qt::MouseButton Button, Qt::MouseButtons Buttons) {
    QMouseEvent event(Type, QPointF(Pos), QPointF(bar.mapToGlobal(Pos)), Button, Buttons, Qt::NoModifier);
    QApplication::sendEvent(&bar, &event);
  };
  auto drag = [&bar, &send](int From, int To) {
    // Left in the tab, away from its close button.
    auto at = [&bar](int Index) {
      const QRect r = bar.Tab(Index).DisplayRect;
      return QPoint(r.left() + 6, r.center().y());
    };
    const QPoint start = at(From);
    const QPoint end = at(To);
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, start + QPoint(bar.DragThreshold + 5, 0), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
  };
  auto order = [&bar] {
    std::vector<std::string> out;
    for (int i = 0; i < bar.Count(); ++i)
      out.push_back(bar.Tab(i).Caption);
    return out;
  };
  drag(2, 0);
  EXPECT_EQ((std::vector<std::string>{"Project Manager", "A", "B"}), order());
  // The project manager's tab moves nowhere either.
  drag(0, 2);
  EXPECT_EQ((std::vector<std::string>{"Project Manager", "A", "B"}), order());
  // Between other tabs the drop stands.
  drag(2, 1);
  EXPECT_EQ((std::vector<std::string>{"Project Manager", "B", "A"}), order());
  EXPECT_EQ("B", Tabs().TabBar()->Item(1)->Caption) << "the model reads the bar's order";
}

TEST_F(MainWindowTest, ResourceErrorsCloseTheActiveTabsOnceWithinFifteenSeconds) {
  Start();
  RunTab("A");
  RunTab("B");
  ASSERT_EQ(2, Tabs().ProjectTabCount());
  FMaster->HandleAppException("Error: OUT OF SYSTEM RESOURCES now");
  Pump();
  EXPECT_EQ(0, Tabs().ProjectTabCount());
  EXPECT_TRUE(ToastShown("Out of system resources. Automatically closing active tabs"));
  orv::test::CloseAllToasts();

  RunTab("C");
  FNow += 14s;
  FMaster->HandleAppException("out of resources again");
  FMaster->HandleAppException("The clipboard is busy");
  Pump();
  EXPECT_EQ(1, Tabs().ProjectTabCount()) << "within 15 seconds nothing is acted upon";
  EXPECT_TRUE(orv::test::VisibleToastTexts().empty());

  FNow += 2s;
  FMaster->HandleAppException("The clipboard is busy");
  EXPECT_TRUE(ToastShown("The clipboard is busy"));
  orv::test::CloseAllToasts();
  FNow += 16s;
  FMaster->HandleAppException("Access violation at 0");
  Pump();
  EXPECT_TRUE(orv::test::VisibleToastTexts().empty()) << "only resource and clipboard errors are shown";
  EXPECT_EQ(1, Tabs().ProjectTabCount());
  ASSERT_EQ(5u, FMaster->ErrorList().size()) << "every message is kept, shown or not";
  EXPECT_EQ("out of resources again", FMaster->ErrorList()[1].second);
  EXPECT_EQ(8u, FMaster->ErrorList()[1].first.size()) << "with its time of day";
}

TEST_F(MainWindowTest, TheHundredAndFirstErrorShutsDownInOrderWithExitCodeOne) {
  Start();
  for (int i = 0; i < 100; ++i)
    FMaster->HandleAppException("error " + std::to_string(i));
  EXPECT_FALSE(FMaster->CloseStarted());
  EXPECT_EQ(0, FMaster->ExitCode());
  FMaster->HandleAppException("error 100");
  Pump();
  EXPECT_EQ(1, FMaster->ExitCode());
  EXPECT_TRUE(FMaster->CloseStarted());
  EXPECT_FALSE(FMaster->isVisible()) << "the window closed through its shutdown sequence";
  EXPECT_EQ(-1, FTerminated) << "not an abrupt end";
  // After the close started, errors are no longer collected.
  FMaster->HandleAppException("late");
  EXPECT_EQ(101u, FMaster->ErrorList().size());
}

TEST_F(MainWindowTest, ThePreferenceOutcomesGiveTheirToasts) {
  // A folder whose only settings are an older file that cannot be read.
  const std::string damaged = FProjects + "damaged/";
  fs::create_directories(damaged);
  std::ofstream(damaged + "SystemSettings.xml") << "<SystemSettings><broken";
  // A folder whose settings read but whose project list does not.
  const std::string bad_list = FProjects + "badlist/";
  fs::create_directories(bad_list);
  std::ofstream(bad_list + "SLSS_ProjectList7.xml") << "<ProjectList><broken";
  struct TCase {
    const char* Name;
    bool Ok;
    TPrefChangeState State;
    bool RunningTab;
    std::string Folder;
    std::string Toast;
  };
  const TCase cases[] = {
      {"cancelled", false, TPrefChangeState::pcsLoad, false, "", ""},
      {"another folder that cannot be read", true, TPrefChangeState::pcsLoad, false, damaged,
       "The new project folder settings could not be loaded.\r\nYour existing settings will be kept."},
      {"a tab that cannot close", true, TPrefChangeState::pcsNew, true, "",
       "There are active tabs that cannot be closed. Shutdown and restart.\r\nYour changes will be shown on restart"},
      {"settings saved to the new folder", true, TPrefChangeState::pcsSave, false, "",
       "Saving your current settings to the new folder"},
      {"another folder whose project list cannot be read", true, TPrefChangeState::pcsLoad, false, bad_list,
       "Project list files could not be loaded. Project list has been reset."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Start();
    if (c.RunningTab)
      RunTab("Busy")->Form->SetThreadRunning(true);
    FDialog.Ok = c.Ok;
    FDialog.State = c.State;
    const std::string folder = c.Folder;
    FDialog.Change = [folder](TManagePreferences& Preferences) {
      if (!folder.empty())
        Preferences.Preferences()->LarchFolders()->ProjectFolder = folder;
    };
    // The new project's editor that a first start opens loads in the background: a change of
    // folder while it still works is refused with the running tab's toast (the busy case
    // above), so every other case waits until it has settled, as a user would.
    if (!c.RunningTab)
      WaitUntilNoFormWorks();
    FMaster->Action("aPreferences")->trigger();
    Pump();
    if (c.Toast.empty()) {
      EXPECT_TRUE(orv::test::VisibleToastTexts().empty());
    }
    else
      EXPECT_TRUE(ToastShown(c.Toast)) << ::testing::PrintToString(orv::test::VisibleToastTexts());
    if (c.RunningTab)
      for (TTabItem* tab : Tabs().Tabs())
        if (tab->Form)
          tab->Form->SetThreadRunning(false);
    if (c.Folder == bad_list) {
      // The window's close saves the lists: the list it could not read stays as it was.
      FMaster->close();
      Pump();
      ASSERT_TRUE(FMaster->CloseStarted());
      EXPECT_EQ("<ProjectList><broken", orv::test::ReadWholeFile(bad_list + "SLSS_ProjectList7.xml"));
    }
    FMaster.reset();
    orv::test::CloseAllToasts();
    Dlg().SetCancelDialog(false);
    if (!c.Folder.empty()) {
      FManager = std::make_unique<TManagePreferences>(*FCore);
      ASSERT_TRUE(FManager->LoadSettings(FProjects));
    }
  }
}

// Another project folder with a list of its own: the window loads its settings and the project
// manager shows that folder's projects (its rows are dropped before the old entries go).
TEST_F(MainWindowTest, AnotherProjectFolderShowsItsOwnProjects) {
  const std::string other = FProjects + "other/";
  fs::create_directories(other);
  {
    TLarchFolders& folders = *FManager->Preferences()->LarchFolders();
    const std::string mine = folders.ProjectFolder;
    folders.ProjectFolder = other;
    TProjectFilesManager files(FManager.get());
    files.Load();
    TProjectListItem* entry = files.ProjectList()->Add();
    entry->ProjectName = "Elsewhere";
    entry->IsNew = false;
    ASSERT_TRUE(files.Save(TListProtectType::ptAll)) << files.ErrorMsg();
    folders.ProjectFolder = mine;
  }
  Start();
  ASSERT_NE(nullptr, Tabs().FindProjectItem("Existing"));
  FDialog.Ok = true;
  FDialog.State = TPrefChangeState::pcsLoad;
  FDialog.Change = [other](TManagePreferences& Preferences) {
    Preferences.Preferences()->LarchFolders()->ProjectFolder = other;
  };
  FMaster->Action("aPreferences")->trigger();
  Pump();
  EXPECT_TRUE(orv::test::VisibleToastTexts().empty()) << ::testing::PrintToString(orv::test::VisibleToastTexts());
  auto* manager = dynamic_cast<TfProjectManager*>(Tabs().ProjectMgr());
  ASSERT_NE(nullptr, manager);
  EXPECT_EQ(nullptr, Tabs().FindProjectItem("Existing"));
  TProjectListItem* elsewhere = Tabs().FindProjectItem("Elsewhere");
  ASSERT_NE(nullptr, elsewhere);
  EXPECT_GE(manager->RowIndexOfItem(elsewhere), 0);
  FDialog.Change = nullptr;
}

// The dialog stops the project list's save timer while it is open and starts it again however it
// ends; switching automatic update checks on makes the next one due at once.
TEST_F(MainWindowTest, PreferencesPauseTheListSavesAndAChecksSwitchOnIsDueAtOnce) {
  TGeneralSettings& general = *FManager->Preferences()->GeneralSettings();
  general.AutoUpdateCheck = false;
  Start();
  auto* manager = dynamic_cast<TfProjectManager*>(Tabs().ProjectMgr());
  ASSERT_NE(nullptr, manager);
  ASSERT_TRUE(manager->SaveTimer()->isActive());
  TUpdateClient* client = FMaster->Updates()->Client();
  ASSERT_NE(nullptr, client);
  const double later = client->GetNextWebVersionCheck() + 5.0;
  struct TCase {
    const char* Name;
    bool Ok;
    bool ChecksOn;
    bool DueAtOnce;
  } cases[] = {
      {"cancelled with checks switched on", false, true, false},
      {"saved without switching checks on", true, false, false},
      {"saved with checks switched on", true, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    general.AutoUpdateCheck = false;
    client->SetNextWebVersionCheck(later);
    bool stopped_while_open = false;
    FDialog.Ok = c.Ok;
    FDialog.State = TPrefChangeState::pcsNone;
    FDialog.Change = [&, on = c.ChecksOn](TManagePreferences& Preferences) {
      stopped_while_open = !manager->SaveTimer()->isActive();
      Preferences.Preferences()->GeneralSettings()->AutoUpdateCheck = on;
    };
    FMaster->Action("aPreferences")->trigger();
    Pump();
    EXPECT_TRUE(stopped_while_open);
    EXPECT_TRUE(manager->SaveTimer()->isActive()) << "the list is saved on its timer again";
    EXPECT_EQ(c.DueAtOnce, client->GetNextWebVersionCheck() < later);
  }
  general.AutoUpdateCheck = false;
  FDialog.Change = nullptr;
}

// The close sequence ends the process when forced, so each case runs in a child process.
class MainWindowCloseTest : public MainWindowTest {
protected:
  /// Runs Child in a fresh process of this test program that runs only the current case, and
  /// gives its exit status. (A fresh process, not a fork: painting waits for Qt's image
  /// threads, which a forked child of a process that painted does not have.) In that process
  /// Child runs here and ends it; returning from it gives 6.
  int RunInChild(const std::function<void()>& Child) {
    if (std::getenv(kChildVariable)) {
      FTerminateExits = true;
      Child();
      _exit(6);
    }
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    std::string program = "/proc/self/exe";
    char* argv[] = {program.data(), filter.data(), nullptr};
    std::vector<std::string> variables{std::string(kChildVariable) + "=1"};
    for (char** e = environ; *e; ++e)
      variables.emplace_back(*e);
    std::vector<char*> env;
    for (std::string& v : variables)
      env.push_back(v.data());
    env.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, env.data()) != 0)
      return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  static constexpr const char* kChildVariable = "ORV_TEST_CLOSE_CHILD";

  /// In a child: a tab whose command never ends, the first close, then a second close after
  /// 5 s (no toast) and one after 11 s (the waiting toast), then Force. The child's exit status:
  /// 1 from the forced shutdown; 3, 4, 5 or 8 for a wrong step.
  int RunChild(std::function<void(MainWindowCloseTest&)> Force) {
    return RunInChild([this, Force] {
      Start();
      RunTab("Busy")->Form->SetThreadRunning(true);
      QTimer::singleShot(50, [this, Force] {
        if (!FMaster->ShutdownDimmer())
          _exit(8);
        FNow += 5s;
        FMaster->close();
        if (ToastShown(TfMainWindow::kWaitingText))
          _exit(3);
        FNow += 6s;
        FMaster->close();
        if (!ToastShown(TfMainWindow::kWaitingText))
          _exit(4);
        Force(*this);
        FMaster->close();
        _exit(5);
      });
      FMaster->close();
      QEventLoop loop;
      QTimer::singleShot(20000, &loop, &QEventLoop::quit);
      loop.exec();
    });
  }
};

TEST_F(MainWindowCloseTest, ShiftOnALaterCloseEndsWithCodeOne) {
  EXPECT_EQ(1, RunChild([this](MainWindowCloseTest&) { FShift = true; }));
}

TEST_F(MainWindowCloseTest, ACloseMoreThan120SecondsAfterTheFirstEndsWithCodeOne) {
  EXPECT_EQ(1, RunChild([this](MainWindowCloseTest&) { FNow += 110s; }));
}

// A close while a dialog is up ends the dialog and comes again; only the close that comes
// again counts as a request.
TEST_F(MainWindowCloseTest, ShiftOnACloseWhileADialogIsUpEndsTheDialogFirstThenCodeOne) {
  EXPECT_EQ(1, RunInChild([this] {
    Start();
    RunTab("Busy")->Form->SetThreadRunning(true);
    // The first close waits for the busy tab; meanwhile a dialog comes up.
    std::function<void()> dialog;
    dialog = [this, &dialog] {
      if (!FMaster->CloseStarted()) {
        QTimer::singleShot(10, dialog);
        return;
      }
      QTimer::singleShot(0, [this] {
        FShift = true;
        FMaster->close();
        if (!Dlg().IsDimActive())
          _exit(3);
      });
      if (Dlg().MsgOk(FMaster.get(), "Still here?", "") != mrAbort)
        _exit(4);
      // Back in the first close's wait: the close that was posted again forces the end.
    };
    QTimer::singleShot(10, dialog);
    FMaster->close();
    QEventLoop loop;
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
  }));
}

TEST_F(MainWindowTest, ACloseWhileTheAboutBoxIsUpEndsTheBoxThenClosesTheWindow) {
  Start();
  RunTab("A");
  QTimer::singleShot(0, [this] { FMaster->close(); });
  FMaster->ShowAbout();
  EXPECT_TRUE(FMaster->isVisible()) << "the box ended first";
  EXPECT_TRUE(FMaster->CloseStarted());
  Pump();
  Pump();
  EXPECT_FALSE(FMaster->isVisible());
  EXPECT_EQ(0, FMaster->TabBar()->Count());
  EXPECT_EQ(-1, FTerminated);
}

TEST_F(MainWindowTest, ACloseWithNothingRunningClosesTheWindow) {
  Start();
  RunTab("A");
  FMaster->close();
  Pump();
  EXPECT_TRUE(FMaster->CloseStarted());
  // The window is dimmed with the shutdown's message and its menus are gone.
  auto* dimmer = qobject_cast<TfDimmer*>(FMaster->ShutdownDimmer());
  ASSERT_NE(nullptr, dimmer);
  EXPECT_EQ(TfMainWindow::kShuttingDownText, dimmer->MsgPanel()->text().toStdString());
  EXPECT_FALSE(FMaster->menuBar()->isVisible());
  EXPECT_FALSE(FMaster->isVisible());
  EXPECT_EQ(0, FMaster->TabBar()->Count());
  EXPECT_EQ(-1, FTerminated);
}

// A project deleted with its file just before the window closes loses its file too: the close's
// own save of the list ends the user's deletes first, as the project manager's save does, and a
// file the list may not delete is told, not silently kept.
TEST_F(MainWindowTest, AProjectDeletedWithItsFileJustBeforeTheCloseLosesItsFile) {
  const fs::path gone = fs::path(FProjects) / "Gone.xlp";
  const fs::path outside_folder = FHome.Root() / "elsewhere";
  fs::create_directories(outside_folder);
  const fs::path outside = outside_folder / "Outside.xlp";
  {
    TProjectFilesManager files(FManager.get());
    files.Load();
    for (const auto& [name, file] : {std::pair{"Gone", gone}, std::pair{"Outside", outside}}) {
      TProjectListItem* entry = files.ProjectList()->Add();
      entry->ProjectName = name;
      entry->ProjectFilename = file.string();
      entry->IsNew = false;
      std::ofstream(file) << "<Project/>";
    }
    ASSERT_TRUE(files.Save(TListProtectType::ptAll)) << files.ErrorMsg();
  }
  Start();
  auto* manager = dynamic_cast<TfProjectManager*>(Tabs().ProjectMgr());
  ASSERT_NE(nullptr, manager);
  for (const char* name : {"Gone", "Outside"}) {
    TProjectListItem* entry = Tabs().FindProjectItem(name);
    ASSERT_NE(nullptr, entry) << name;
    manager->DeleteProjectItem(entry, /*AIsDeleteFile=*/true);
  }
  FMaster->close();
  Pump();
  EXPECT_FALSE(FMaster->isVisible());
  EXPECT_FALSE(fs::exists(gone)) << "the file went with its entry";
  EXPECT_TRUE(fs::exists(outside)) << "a file outside the project folder stays";
  // The refusal's toast went up over the window as it closed, and went with it.
  std::vector<std::string> toasts;
  for (int i = 0; i < TfToast::StackCount(); ++i)
    if (TfToast* toast = TfToast::StackItem(i))
      toasts.push_back(toast->MessageLabel()->text().toStdString());
  EXPECT_EQ(std::vector<std::string>{"The project file \"" + outside.string() +
                                     "\" is not deleted: it lies outside the project folder \"" +
                                     FProjects + "\""},
            toasts);
  FMaster.reset();
  TProjectFilesManager files(FManager.get());
  ASSERT_TRUE(files.Load()) << files.ErrorMsg();
  std::vector<std::string> names;
  for (int i = 0; i < files.ProjectList()->Count(); ++i)
    names.push_back(files.ProjectList()->GetItem(i)->ProjectName);
  EXPECT_EQ(std::vector<std::string>{"Existing"}, names);
}

// A command line naming a project file that is not in the list runs it under a temporary entry,
// which the project manager shows while the run lasts. Once the run has ended the entry is
// freed: no row may still show it, or the next paint (the window's close paints the list)
// reads a freed entry.
TEST_F(MainWindowTest, AFileRunFromTheCommandLineLeavesNoRowOfItsFreedEntry) {
  InstallRunServices();
  const fs::path work = FHome.Root() / "loose";
  fs::create_directories(work);
  std::string project;
  {
    std::ifstream in(fs::path(ORV_SOURCE_DIR) / "examples" / "Example.xlp");
    std::stringstream read;
    read << in.rdbuf();
    project = read.str();
  }
  // The example project with its snapshot sides where they are, without its On Completion
  // steps (their handler is the program's, not this test's).
  for (const char* side : {"examples/source.xml", "examples/target.xml"}) {
    const size_t at = project.find(side);
    ASSERT_NE(at, std::string::npos) << side;
    project.replace(at, std::string(side).size(), (fs::path(ORV_SOURCE_DIR) / side).string());
  }
  const size_t steps = project.find("<OnCompletion Class=\"OnCompletion\">");
  ASSERT_NE(steps, std::string::npos);
  const size_t active = project.find("<Active>1</Active>", steps);
  ASSERT_NE(active, std::string::npos);
  project.replace(active, 18, "<Active>0</Active>");
  const fs::path file = work / "Example.xlp";
  std::ofstream(file) << project;
  FCmd.HasCmdLine = true;
  FCmd.FileList = {file.string()};
  Start();
  // The command line's runs go on from their own reports: the test waits for their end.
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       FCmd.HasCmdLine && std::chrono::steady_clock::now() < until;) {
    FQueue.WaitAndProcess(20);
    QCoreApplication::processEvents();
  }
  ASSERT_NE(nullptr, FMaster->Tabs());
  EXPECT_FALSE(FCmd.HasCmdLine) << "the command line has run";
  EXPECT_EQ(5, FCmd.ExitErrorCode) << "its sides differ";
  auto* manager = dynamic_cast<TfProjectManager*>(Tabs().ProjectMgr());
  ASSERT_NE(nullptr, manager);
  TProjectList* list = FMaster->ProjectFiles()->ProjectList();
  for (int i = 0; i < list->Count(); ++i)
    EXPECT_FALSE(list->GetItem(i)->IsTemporary) << list->GetItem(i)->ProjectName;
  int shown = 0;
  for (int32_t i = 0; i < manager->List()->RowCount(); ++i) {
    const TVirtualRow row = manager->List()->GetRow(i);
    if (row.Kind != TVirtualRowKind::vrkItem)
      continue;
    ++shown;
    EXPECT_GE(list->IndexOf(static_cast<TProjectListItem*>(row.Data)), 0) << "row " << i << " shows an entry that has gone";
  }
  EXPECT_EQ(list->Count(), shown) << "the list's own entries are shown again";
  // The window stays open; its close paints and saves the list.
  EXPECT_TRUE(FMaster->isVisible());
  FMaster->close();
  Pump();
  EXPECT_FALSE(FMaster->isVisible());
  EXPECT_EQ(-1, FTerminated);
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

TEST_F(MainWindowTest, FeedbackOpensOverACaptureAndChecksTheAddressBeforeSending) {
  Start();
  std::vector<std::string> toasts;
  QTest::keyClick(FMaster.get(), Qt::Key_F11);
  TfFeedback* form = FMaster->FeedbackForm();
  ASSERT_NE(nullptr, form);
  EXPECT_TRUE(form->isVisible());
  ASSERT_NE(nullptr, FMaster->Feedback());
  EXPECT_TRUE(FMaster->Feedback()->HasScreenshot());
  form->OnToast = [&toasts](const std::string& Text) { toasts.push_back(Text); };
  // The kinds are four radio buttons, the first chosen; the privacy link names itself.
  EXPECT_EQ("", test::DescribeA11yFaults(test::A11yFaults(form)));
  const char* kinds[] = {"Thoughts..", "Improvement", "Report a bug", "Feature was in V6"};
  for (int kind = 1; kind <= 4; ++kind) {
    ASSERT_NE(nullptr, form->KindButton(kind));
    EXPECT_EQ(kinds[kind - 1], form->KindButton(kind)->text().toStdString());
    EXPECT_TRUE(form->KindButton(kind)->isVisible());
  }
  EXPECT_TRUE(form->KindButton(1)->isChecked());
  EXPECT_TRUE(form->PrivacyLink()->isVisible());
  EXPECT_EQ("Privacy Information", test::AccessibleNameOf(form->PrivacyLink()));
  EXPECT_EQ("View our privacy statement", form->PrivacyLink()->toolTip().toStdString());
  EXPECT_EQ("Email Address", form->EmailBox()->placeholderText().toStdString());
  EXPECT_EQ("Allow us to contact you only about this feedback and any results we may discover",
            form->ContactBox()->toolTip().toStdString());
  int privacy_opened = 0;
  form->OnPrivacy = [&privacy_opened] { ++privacy_opened; };
  ProcessTraceList().Clear();
  emit form->PrivacyLink()->linkActivated("#");
  EXPECT_EQ(1, privacy_opened);
  EXPECT_EQ(TAI{6806}, ProcessTraceList().Snapshot()) << "the privacy link records its trace id";
  form->KindButton(3)->click();
  EXPECT_EQ(3, form->SelectedKind());
  form->CommentBox()->setPlainText("");
  form->SendButton()->click();
  EXPECT_EQ(TFeedbackForm::TKind(3), form->Model().Kind) << "the chosen kind goes with the send";

  struct TCase {
    std::string Comment;
    std::string Email;
    bool Contact;
    std::string Refusal;
  };
  const TCase cases[] = {
      {"  ", "a@b.c", true, "Please enter some comment information"},
      {"Nice", "", true, "Your email address is required for us to contact you."},
      {"Nice", "a@b", true, "Your email address must be valid."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Email);
    toasts.clear();
    form->CommentBox()->setPlainText(QString::fromStdString(c.Comment));
    form->EmailBox()->setText(QString::fromStdString(c.Email));
    form->ContactBox()->setChecked(c.Contact);
    form->SendButton()->click();
    EXPECT_EQ(std::vector<std::string>{c.Refusal}, toasts);
    EXPECT_TRUE(form->SendButton()->isEnabled()) << "nothing was sent";
    EXPECT_FALSE(FMaster->Feedback()->Sending());
  }
  // The outcome of a send: a failure keeps the form, a success closes it.
  FMaster->Feedback()->OnDoneFeedback(true, false, "Server failed to receive feedback");
  EXPECT_EQ("Server failed to receive feedback", toasts.back());
  EXPECT_TRUE(form->isVisible());
  FMaster->Feedback()->OnDoneFeedback(true, true, "Thank you");
  EXPECT_FALSE(form->isVisible());
}

// The feedback pop-up as it opens: its fields' start values, and an activity indicator that
// stands out in the look of the moment (black on a light look, white on a dark one).
TEST_F(MainWindowTest, FeedbackOpensWithItsDefaultsAndAnIndicatorForTheLook) {
  LarchThemeRegister();
  const std::string before = ActiveStyleName();
  Start();
  for (const auto& [style, colour] : {std::pair{kFusionLightStyleName, QColor(Qt::black)},
                                      {kFusionDarkStyleName, QColor(Qt::white)}}) {
    SCOPED_TRACE(style);
    ASSERT_TRUE(TThemeMgr::Instance()->SwitchStyle(style));
    QTest::keyClick(FMaster.get(), Qt::Key_F11);
    TfFeedback* form = FMaster->FeedbackForm();
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_EQ(colour, form->ActivityIndicator()->palette().color(QPalette::Highlight));
    // As painted: the running bar shows in that colour.
    const QImage drawn = form->ActivityIndicator()->grab().toImage();
    int in_colour = 0;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x)
        in_colour += drawn.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
    EXPECT_GT(in_colour, 0) << "no pixel of the indicator's colour";
    EXPECT_EQ("", form->CommentBox()->toPlainText().toStdString());
    EXPECT_TRUE(form->KindButton(1)->isChecked());
    // Each kind's caption shows whole ("Improvement", not cut short) in the look of the moment.
    for (int kind = 1; kind <= 4; ++kind) {
      QAbstractButton* radio = form->KindButton(kind);
      SCOPED_TRACE(radio->text().toStdString());
      EXPECT_GE(radio->width(), radio->sizeHint().width());
      EXPECT_TRUE(form->rect().contains(radio->geometry())) << "inside the pop-up";
    }
    EXPECT_FALSE(form->ScreenCapBox()->isChecked());
    EXPECT_TRUE(form->ContactBox()->isChecked()) << "as the settings' default allows contact";
    EXPECT_EQ("Feedback", form->windowTitle().toStdString());
    // Its right edge at the feedback button's left edge, its top 2 pixels under the button.
    auto* button = FMaster->findChild<QWidget*>("bFeedback");
    ASSERT_NE(nullptr, button);
    const QPoint corner = button->mapTo(FMaster.get(), QPoint(0, button->height() + 2));
    EXPECT_EQ(FMaster.get(), form->parentWidget());
    EXPECT_EQ(corner.x(), form->geometry().left() + form->width());
    EXPECT_EQ(corner.y(), form->geometry().top());
    form->Close();
  }
  FMaster.reset();
  TThemeMgr::Instance()->SwitchStyle(before);
  LarchThemeUnregister();
}

// The feedback form is a pop-up: a click elsewhere in the window closes it, except while a send
// runs, when its activity indicator shows; the failures a send adds to the comment are shown
// before it goes.
TEST_F(MainWindowTest, FeedbackIsAPopUpThatShowsItsSendAndWhatGoesWithTheComment) {
  if (!orv::test::HaveTestCerts())
    GTEST_SKIP() << "openssl is missing: no test CA";
  orv::test::TTempFolder folder;
  std::ofstream(folder / "routes.json")
      << nlohmann::json{{"/api/feedback", {{"status", 500}, {"body", R"({"status":"failed"})"}}}}.dump();
  const auto certs = orv::test::TestCertDir();
  orv::test::TChildServer server({orv::test::kSystemPython, (orv::test::AppSupportDir() / "https_stub.py").string(),
                                  (certs / "server.pem").string(), (certs / "server.key").string(),
                                  (folder / "routes.json").string(), (folder / "requests.log").string()});
  ASSERT_TRUE(server.Running()) << "the HTTPS stub did not start";
  TWebConfig config;
  config.Endpoint = "https://127.0.0.1:" + std::to_string(server.Port()) + "/api/";
  config.ClientSecret = "secret";
  config.CAFile = (certs / "ca.pem").string();
  SetWebConfig(config);
  ClearDiagnostics();
  AddDiagnostic("test", "the grid could not read row 7");
  Start();
  QTest::keyClick(FMaster.get(), Qt::Key_F11);
  TfFeedback* form = FMaster->FeedbackForm();
  ASSERT_NE(nullptr, form);
  ASSERT_TRUE(form->isVisible());
  EXPECT_NE(nullptr, qobject_cast<TAutoForm*>(form));
  EXPECT_TRUE(form->SentDetailsBox()->isVisible());
  EXPECT_TRUE(form->SentDetailsBox()->isReadOnly());
  EXPECT_NE(std::string::npos, form->SentDetailsBox()->toPlainText().toStdString().find("the grid could not read row 7"));
  EXPECT_EQ(TrimmedText(FeedbackDiagnosticSection()), form->SentDetailsBox()->toPlainText().toStdString())
      << "what is shown is what goes";
  EXPECT_FALSE(form->ActivityIndicator()->isVisible());

  // A send under way: the indicator runs and a click elsewhere leaves the form.
  form->OnToast = [](const std::string&) {};
  form->CommentBox()->setPlainText("Nice");
  form->EmailBox()->setText("me@example.org");
  form->SendButton()->click();
  ASSERT_TRUE(FMaster->Feedback()->Sending());
  EXPECT_TRUE(form->ActivityIndicator()->isVisible());
  QTest::mouseClick(FMaster.get(), Qt::LeftButton, {}, QPoint(5, FMaster->height() - 5));
  EXPECT_TRUE(form->isVisible()) << "a send keeps the form";
  EXPECT_TRUE(orv::test::PumpUntil(FQueue, [this] { return !FMaster->Feedback()->Sending(); }));
  QCoreApplication::processEvents();
  SetWebConfig(std::nullopt);
  EXPECT_FALSE(form->ActivityIndicator()->isVisible());
  EXPECT_TRUE(form->isVisible());
  QTest::mouseClick(FMaster.get(), Qt::LeftButton, {}, QPoint(5, FMaster->height() - 5));
  EXPECT_FALSE(form->isVisible()) << "a click elsewhere closes the pop-up";

  // Without caught failures nothing is added, and the box stays away.
  ClearDiagnostics();
  QTest::keyClick(FMaster.get(), Qt::Key_F11);
  ASSERT_TRUE(form->isVisible());
  EXPECT_FALSE(form->SentDetailsBox()->isVisible());
  ClearDiagnostics();
}

// The window's feedback pop-up sends through the real web client to the loopback HTTPS stub:
// a success closes the pop-up, a failure keeps it with the reason.
TEST_F(MainWindowTest, FeedbackSentFromTheWindowReachesTheServiceAndItsOutcomeShows) {
  if (!orv::test::HaveTestCerts())
    GTEST_SKIP() << "openssl is missing: no test CA";
  struct TCase {
    nlohmann::json Reply;
    std::string Shown;
    bool Closes;
  };
  const TCase cases[] = {
      {{{"body", R"({"status":"SUCCESS","message":"Thank you"})"}}, "Thank you", true},
      {{{"status", 500}, {"body", R"({"status":"failed"})"}}, "Server failed to receive feedback", false},
  };
  orv::test::TTempFolder folder;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Shown);
    orv::test::CloseAllToasts();
    std::filesystem::remove(folder / "requests.log");
    std::ofstream(folder / "routes.json") << nlohmann::json{{"/api/feedback", c.Reply}}.dump();
    const auto certs = orv::test::TestCertDir();
    orv::test::TChildServer server({orv::test::kSystemPython, (orv::test::AppSupportDir() / "https_stub.py").string(),
                               (certs / "server.pem").string(), (certs / "server.key").string(),
                               (folder / "routes.json").string(), (folder / "requests.log").string()});
    ASSERT_TRUE(server.Running()) << "the HTTPS stub did not start";
    TWebConfig config;
    config.Endpoint = "https://127.0.0.1:" + std::to_string(server.Port()) + "/api/";
    config.ClientSecret = "secret";
    config.CAFile = (certs / "ca.pem").string();
    SetWebConfig(config);
    // The window's sender takes the service's address as it is made.
    Start();
    QTest::keyClick(FMaster.get(), Qt::Key_F11);
    TfFeedback* form = FMaster->FeedbackForm();
    ASSERT_NE(nullptr, form);
    form->CommentBox()->setPlainText("The tabs are quick");
    form->EmailBox()->setText("me@example.org");
    form->ContactBox()->setChecked(true);
    form->ScreenCapBox()->setChecked(true);
    form->SendButton()->click();
    EXPECT_FALSE(form->SendButton()->isEnabled()) << "one send at a time";
    EXPECT_TRUE(orv::test::PumpUntil(FQueue, [this] { return !FMaster->Feedback()->Sending(); }));
    QCoreApplication::processEvents();
    SetWebConfig(std::nullopt);

    EXPECT_TRUE(ToastShown(c.Shown));
    EXPECT_EQ(!c.Closes, form->isVisible());
    EXPECT_TRUE(form->SendButton()->isEnabled());
    // What was posted: the comment, the address as typed and the window's capture.
    // The window's start-up version check may reach the same service first: take the feedback.
    std::istringstream lines(orv::test::ReadWholeFile(folder / "requests.log"));
    std::string body;
    for (std::string line; body.empty() && std::getline(lines, line);) {
      const nlohmann::json request = nlohmann::json::parse(line);
      if (request["path"].get<std::string>().find("/feedback") != std::string::npos)
        body = request["body"].get<std::string>();
    }
    ASSERT_FALSE(body.empty()) << "no feedback request reached the service";
    // The typed comment leads; the failures the program caught on the way follow it, for support.
    const size_t comment = body.find("&comment=The%20tabs%20are%20quick");
    EXPECT_NE(std::string::npos, comment) << body.substr(0, 200);
    const std::string rest = body.substr(comment + std::string("&comment=The%20tabs%20are%20quick").size(), 40);
    EXPECT_TRUE(rest.starts_with("&") || rest.starts_with("%0A%0ARecent%20caught%20failures%3A")) << rest;
    EXPECT_EQ(0u, body.find("EM=me%40example.org&")) << body.substr(0, 200);
    EXPECT_NE(std::string::npos, body.find("&cap=ffd8ff")) << "the capture as JPEG hex";
    FMaster.reset();
  }
}

TEST(FeedbackJpegTest, TheEncoderWritesJpegFilesThatShrinkWithTheQuality) {
  QImage image(320, 200, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * y) % 256, (x ^ y) % 256));
  const TJpegEncoder encode = JpegEncoderOf(image);
  const std::string best = encode(100);
  const std::string worst = encode(10);
  ASSERT_GE(best.size(), 3u);
  EXPECT_EQ("\xFF\xD8\xFF", best.substr(0, 3)) << "a JPEG file";
  EXPECT_LT(worst.size(), best.size());
}

TEST_F(MainWindowTest, AboutWaitsOverTheDimmedWindowAndTheReleaseNotesShowTheirDocumentOrTheFallback) {
  Start();
  Tabs().SelectTabByItem(RunTab("A"));
  Pump();
  ASSERT_EQ("A", SelectedCaption());
  // The box waits for its result: what it shows is read while it is up.
  bool seen = false;
  QTimer::singleShot(0, [&] {
    TfAbout* about = FMaster->AboutForm();
    ASSERT_NE(nullptr, about);
    seen = true;
    EXPECT_TRUE(about->isVisible());
    EXPECT_TRUE(Dlg().IsDimActive()) << "the window is dimmed under it";
    EXPECT_GE(Dlg().FindDlg(FMaster.get()), 0);
    EXPECT_EQ("SQL Orv 7 (64-bit) Summit", about->ProductName()->text().toStdString());
    EXPECT_FALSE(about->Copyright()->text().isEmpty());
    // A screen reader names the box; the support site's button shows its host.
    EXPECT_EQ("About SQL Larch", test::AccessibleNameOf(about));
    EXPECT_TRUE(about->WebSite()->isVisible());
    EXPECT_EQ("www.sqllarch.com", about->WebSite()->text().toStdString());
    EXPECT_EQ("", test::DescribeA11yFaults(test::A11yFaults(about)));
    // It stays up when the focus goes elsewhere, and its top bar drags it.
    EXPECT_TRUE(about->IgnoreCMExit());
    ASSERT_NE(nullptr, about->TopBar());
    EXPECT_EQ("pTopBar", about->TopBar()->objectName().toStdString());
    const QPoint start = about->pos();
    auto mouse = [](QWidget* Target, QEvent::Type Type, QPoint Local) {
      const Qt::MouseButtons held = Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
      QMouseEvent event(Type, QPointF(Local), QPointF(Local), Target->mapToGlobal(QPointF(Local)), Qt::LeftButton,
                        held, Qt::NoModifier);
      QCoreApplication::sendEvent(Target, &event);
    };
    mouse(about->TopBar(), QEvent::MouseButtonPress, QPoint(10, 5));
    EXPECT_TRUE(about->Dragging());
    mouse(about->TopBar(), QEvent::MouseMove, QPoint(40, 25));
    mouse(about->TopBar(), QEvent::MouseButtonRelease, QPoint(40, 25));
    EXPECT_EQ(start + QPoint(30, 20), about->pos()) << "dragged by its top bar";
    // The key table rests while a pop-up of the window is up.
    const std::string selected = SelectedCaption();
    QTest::keyClick(FMaster.get(), Qt::Key_0, Qt::AltModifier);
    EXPECT_EQ(selected, SelectedCaption());
    about->CloseButton()->click();
  });
  FMaster->Action("aAbout")->trigger();
  EXPECT_TRUE(seen);
  EXPECT_FALSE(Dlg().IsDimActive());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(nullptr, FMaster->AboutForm()) << "the box is freed once closed";

  FMaster->Action("aReleaseNotes")->trigger();
  QPointer<TfReleaseNotes> notes = FMaster->ReleaseNotesForm();
  ASSERT_NE(nullptr, notes.data());
  EXPECT_EQ(FMaster.get(), notes->parentWidget()) << "placed inside the window";
  EXPECT_TRUE(notes->isVisible());
  EXPECT_FALSE(Dlg().IsDimActive()) << "the notes do not dim the window";
  const std::optional<std::string> resource = ReleaseNotesResource();
  ASSERT_TRUE(resource.has_value()) << "the notes are compiled into the program";
  EXPECT_FALSE(notes->Notes()->toPlainText().contains("Error loading data.."));
  // The notes take the editors' text colour on the grids' background.
  SetColorList(MakeStartColorList(FManager->CoreSettings().ProjectFolder()));
  notes->Load();
  EXPECT_EQ(ToQColor(ColorList()->PaintFGColor("Editor.Normal")), notes->Notes()->palette().color(QPalette::Text));
  EXPECT_EQ(ToQColor(ColorList()->PaintBGColor("Grid.Normal")), notes->Notes()->palette().color(QPalette::Base));
  SetColorList(nullptr);
  notes->Load([] { return std::optional<std::string>(); });
  EXPECT_TRUE(notes->Notes()->toPlainText().contains("SQL Larch Release Notes"));
  EXPECT_TRUE(notes->Notes()->toPlainText().contains("Error loading data.."));
  notes->CloseButton()->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(nullptr, notes.data()) << "the notes free themselves when closed";
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// Runs on the offscreen platform, and under Xvfb as a test of its own.
TEST_F(MainWindowTest, AMovedAndResizedWindowReopensThere) {
  Start();
  const QRect area = FMaster->screen()->availableGeometry();
  const QRect wanted(area.left() + 40, area.top() + 30, 900, 660);
  FMaster->setGeometry(wanted);
  Pump();
  ASSERT_EQ(wanted, FMaster->geometry());
  FMaster->close();
  Pump();
  ASSERT_TRUE(FMaster->CloseStarted());
  FMaster.reset();

  // The next start reads the settings afresh.
  FManager = std::make_unique<TManagePreferences>(*FCore);
  ASSERT_TRUE(FManager->LoadSettings(FProjects));
  Start();
  EXPECT_EQ(wanted, FMaster->geometry());

  // A monitor request for one that does not exist gives the primary monitor's default place.
  FMaster->ChangeMonitor(9);
  const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(primary.adjusted(100, 100, -100, -100).topLeft(), FMaster->geometry().topLeft());
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

TEST_F(MainWindowTest, ASelectedFormsMenusStandBeforeHelp) {
  Start();
  RunTab("A");
  auto titles = [this] {
    std::vector<std::string> out;
    for (QAction* action : FMaster->menuBar()->actions())
      if (action->isVisible())
        out.push_back(action->text().toStdString());
    return out;
  };
  QTest::keyClick(FMaster.get(), Qt::Key_1, Qt::AltModifier);
  Pump();
  EXPECT_EQ((std::vector<std::string>{"&Tabs", "&File", "&Edit", "&Search", "Filter", "Help"}), titles());

  // The project manager's own menus, with their actions; its "&Edit" stands in for the
  // window's, and carries the window's Preferences.
  QTest::keyClick(FMaster.get(), Qt::Key_0, Qt::AltModifier);
  Pump();
  EXPECT_EQ((std::vector<std::string>{"&Tabs", "&File", "&Edit", "&Search", "&Tools", "Help"}), titles());
  auto* manager = dynamic_cast<TfProjectManager*>(Tabs().ProjectMgr());
  ASSERT_NE(nullptr, manager);
  const std::vector<QMenu*> merged = FMaster->MergedMenus();
  ASSERT_EQ(4u, merged.size());
  EXPECT_EQ(manager->MainMenus()[0], merged[0]);
  EXPECT_TRUE(merged[0]->actions().contains(manager->Action("aNewProject")));
  EXPECT_TRUE(merged[1]->actions().contains(FMaster->Action("aPreferences")));

  // A form that changed its menus has them merged again.
  FMaster->menuBar()->removeAction(merged[3]->menuAction());
  ASSERT_TRUE(manager->MenusChanged);
  manager->MenusChanged();
  EXPECT_EQ((std::vector<std::string>{"&Tabs", "&File", "&Edit", "&Search", "&Tools", "Help"}), titles());

  // Leaving the tab takes them away; the data comparison's own stand in their place.
  QTest::keyClick(FMaster.get(), Qt::Key_1, Qt::AltModifier);
  Pump();
  EXPECT_EQ((std::vector<std::string>{"&Tabs", "&File", "&Edit", "&Search", "Filter", "Help"}), titles());
  EXPECT_TRUE(merged[0]) << "the form's menus stay the form's";
}

// The window's own menus before any form merges its own, each entry with its caption: a
// separator reads as "".
TEST_F(MainWindowTest, TheWindowsOwnMenusAndTheirEntries) {
  Start(/*Proceed=*/false);
  auto entries = [](QMenu* Menu) {
    std::vector<std::string> out;
    for (QAction* action : Menu->actions())
      out.push_back(action->isSeparator() ? std::string() : action->text().toStdString());
    return out;
  };
  std::map<std::string, std::vector<std::string>> menus;
  std::vector<std::string> titles;
  for (QAction* action : FMaster->menuBar()->actions()) {
    titles.push_back(action->text().toStdString());
    ASSERT_NE(nullptr, action->menu());
    menus[titles.back()] = entries(action->menu());
  }
  EXPECT_EQ((std::vector<std::string>{"Edit", "&Tabs", "Help"}), titles);
  EXPECT_EQ((std::vector<std::string>{"Preferences"}), menus["Edit"]);
  EXPECT_EQ((std::vector<std::string>{"Next Tab", "Previous Tab"}), menus["&Tabs"]);
  EXPECT_EQ((std::vector<std::string>{"Documentation", "Feedback", "Check for Updates", "Update Now", "",
                                      "Release Notes", "About"}),
            menus["Help"]);
  EXPECT_EQ("A new version is available. Run the updater to install.",
            FMaster->Action("aUpdate")->toolTip().toStdString());
  EXPECT_FALSE(FMaster->Action("aHintEditor")->isVisible());
  // The three buttons beside the tabs, each on its action.
  for (const auto& [button, action] : {std::pair{"bFeedback", "aFeedback"}, {"bHelp", "aHelp"},
                                       {"bOptions", "aOptions"}}) {
    auto* tool = FMaster->findChild<QToolButton*>(button);
    ASSERT_NE(nullptr, tool) << button;
    EXPECT_EQ(FMaster->Action(action), tool->defaultAction()) << button;
    EXPECT_FALSE(tool->icon().isNull()) << button;
  }
}

// The strip the tab bar sits in (the bar's panel and the menu buttons' panel) is one band with
// the tabs' background in every look, and follows each change of look: read from the window
// as painted.
TEST_F(MainWindowTest, TheStripBesideTheTabsTakesTheTabsBackgroundInEveryLook) {
  LarchThemeRegister();
  const std::string before = ActiveStyleName();
  // The colour layout the program's start installs before it makes the window.
  SetColorList(MakeStartColorList(FManager->CoreSettings().ProjectFolder()));
  Start();
  auto* menu = FMaster->findChild<QWidget*>("pMenu");
  ASSERT_NE(nullptr, menu);
  TLTabBar* bar = FMaster->TabBar();
  TJvTabBarWinXPainter* painter = bar->Painter();
  for (const char* style : {kFusionDarkStyleName, kSystemStyleName, kFusionLightStyleName, kFusionDarkStyleName}) {
    SCOPED_TRACE(style);
    // As the user changes the look: through the preferences dialog.
    FDialog.Theme = true;
    FDialog.Change = [style](TManagePreferences& Preferences) {
      Preferences.Preferences()->EditorSettings()->CurrentStyleName = style;
    };
    FMaster->Action("aPreferences")->trigger();
    ASSERT_EQ(style, ActiveStyleName());
    Pump();
    const bool system = std::string(style) == kSystemStyleName;
    EXPECT_EQ(!system, painter->UseThemes());
    const QImage shot = FMaster->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    auto pixel = [&](QWidget* Widget, QPoint At) {
      return shot.pixelColor(Widget->mapTo(FMaster.get(), At) * ratio).rgb();
    };
    // The tabs' background where the bar has no tab, before its right margin.
    const QColor band = QColor::fromRgb(pixel(bar, QPoint(bar->width() - bar->RightMargin - 3, 2)));
    EXPECT_EQ(ToQColor(painter->GetBackroundColor()).rgb(), band.rgb()) << "the painter's background";
    EXPECT_EQ(band.rgb(), pixel(bar, QPoint(bar->width() - 3, 2))) << "the bar's right margin";
    EXPECT_EQ(band.rgb(), pixel(menu, QPoint(1, 1))) << "the menu buttons' panel";
    if (std::string(style) == kFusionDarkStyleName) {
      EXPECT_LT(band.lightness(), 128);
    }
  }
  // Every tab's page hears of each change of look (the program's theme-changed message), so
  // that its form applies its colours again.
  {
    auto* stack = FMaster->findChild<QStackedWidget*>("pBasePanel");
    ASSERT_NE(nullptr, stack);
    struct TThemeCount : QObject {
      int Count = 0;
      bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == EventType(wmThemeChanged))
          ++Count;
        return false;
      }
    };
    std::vector<std::unique_ptr<TThemeCount>> counts;
    for (int i = 0; i < stack->count(); ++i) {
      counts.push_back(std::make_unique<TThemeCount>());
      stack->widget(i)->installEventFilter(counts.back().get());
    }
    ASSERT_GE(counts.size(), 2u) << "the loading caption and the project manager's page";
    FDialog.Change = [](TManagePreferences& Preferences) {
      Preferences.Preferences()->EditorSettings()->CurrentStyleName = kFusionLightStyleName;
    };
    FMaster->Action("aPreferences")->trigger();
    Pump();
    int told = 0;
    for (const auto& count : counts)
      told += count->Count;
    EXPECT_EQ(static_cast<int>(counts.size()) - 1, told) << "each page but the loading caption, once";
    for (int i = 0; i < stack->count(); ++i)
      stack->widget(i)->removeEventFilter(counts[static_cast<size_t>(i)].get());
  }
  // The busy tabs take the layout's "Tab.Compare" and "Tab.Script" fills.
  EXPECT_EQ(ColorList()->PaintBGColor("Tab.Compare"), painter->TabStateColor().Color);
  EXPECT_EQ(ColorList()->PaintBGColor("Tab.Script"), painter->TabState2Color().Color);
  FMaster.reset();
  SetColorList(nullptr);
  TThemeMgr::Instance()->SwitchStyle(before);
  LarchThemeUnregister();
}

TEST_F(MainWindowTest, TheHintControllerShowsOverTheProjectManagerAndItsAnswersReachIt) {
  Start();
  ASSERT_NE(nullptr, FMaster->HintController());
  auto* manager = dynamic_cast<TfProjectManager*>(Tabs().ProjectMgr());
  ASSERT_NE(nullptr, manager);
  EXPECT_EQ(manager->Widget(), FMaster->HintController()->MainForm());
}

TEST(LarchApplicationErrorTest, TheWindowsHandlerHearsEveryErrorRepeatsIncluded) {
  TLarchApplication* app = LarchApp();
  ASSERT_NE(nullptr, app);
  std::vector<std::string> heard;
  app->SetErrorHandler([&heard](const std::string& Text) { heard.push_back(Text); });
  app->ReportHandlerError("out of resources");
  app->ReportHandlerError("out of resources");
  app->SetErrorHandler(nullptr);
  EXPECT_EQ((std::vector<std::string>{"out of resources", "out of resources"}), heard);
}

} // namespace
} // namespace orv::ui
