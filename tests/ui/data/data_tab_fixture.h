/*
 * Hosts one compare form in a real main window and plays a run's end into it by hand. A test
 * derives from the fixture, gets a project from ComparedProject and passes it to Open, which
 * builds the form, checks that it waits, then calls ThreadDone directly. A test wanting another
 * focus timer must replace FocusTimers before Open, which hands the factory to the form.
 */
#pragma once
// The data compare tab in the main window, offscreen, for the data views' tests: a main window,
// the preferences of a home of the test's, and a tab handed a finished run.

#include "app/run_services.h"
#include "app/tab_model.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "support/settings_home_test.h"
#include "ui/data/data_compare.h"
#include "ui/data/data_views_fixture.h"
#include "ui/data/summary_model.h"
#include "ui/dialogs/toast.h"
#include "ui/shell/master_form.h"
#include "ui/support/hosted_page.h"
#include "ui/support/toast_texts.h"
#include "ui/widgets/manual_notice_timer.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orv::ui {

/// A focus timer that ends as it starts: the focused table's rows show at once.
class TAtOnceTimer : public TNoticeTimer {
public:
  // The interval is ignored and OnTimeout runs inside this call, so a handler assigned after Start
  // is not run for it.
  void Start(int) override {
    if (OnTimeout)
      OnTimeout();
  }
  void Stop() override {}
  bool IsActive() const override { return false; }
};

/// A focus timer the test ends by hand.
using TManualFocusTimer = test::TManualTimer;

class DataCompareTabTest : public ::testing::Test {
protected:
  void SetUp() override {
    InstallRunServices();
    FProjects = FHome.SuggestedProjectFolder();
    std::filesystem::create_directories(FProjects);
    FCore = std::make_unique<TLarchCoreSettings>("", "orvmain", FHome.Env());
    FCore->UpdateProjectFolder(FProjects);
    FManager = std::make_unique<TManagePreferences>(*FCore);
    // A failure here returns from SetUp with FMaster still null; GoogleTest skips the test body
    // but still runs TearDown, whose resets accept null.
    ASSERT_TRUE(FManager->LoadSettings(FProjects));
    TMasterServices services;
    services.Preferences = FManager.get();
    services.Queue = &FQueue;
    services.Terminate = [](int) {};
    FMaster = std::make_unique<TfMainWindow>(&FCmd, std::move(services));
    FMaster->resize(1200, 800);
    FMaster->show();
    orv::test::CloseAllToasts();
  }
  void TearDown() override {
    // The form was built on the window's Tabs() and central widget, so it goes while they still
    // exist.
    FForm.reset();
    FMaster.reset();
    orv::test::CloseAllToasts();
  }
  void Pump() {
    // An event handler may queue a task after ProcessPending has run, and only the next round
    // picks it up. Work chained past the third round stays pending.
    for (int i = 0; i < 3; ++i) {
      FQueue.ProcessPending();
      QCoreApplication::processEvents();
    }
  }

  std::shared_ptr<TDataCompareProject> ComparedProject() {
    return orv::test::ComparedShopProject(FManager->Preferences(), FTemp);
  }

  TProjectListItem* Entry() {
    TProjectList* list = FMaster->ProjectFiles()->ProjectList();
    TProjectListItem* entry = list->Add();
    entry->ProjectName = "Shop";
    entry->ProjectType = TProjectType::ptDataCompare;
    return entry;
  }

  /// The tab, waiting, then handed the finished run.
  TfDataCompare& Open(std::shared_ptr<TDataCompareProject> Project, TStatusResult Status = TStatusResult::srProjectDone) {
    FEntry = Entry();
    FItem.PMItem = FEntry;
    FItem.TabType = TTabType::ttDataCompare;
    FForm = std::make_unique<TfDataCompare>(*FMaster->Tabs(), FItem, FMaster->centralWidget());
    FForm->FocusTimerFactory = FocusTimers;
    FForm->FormInit(FEntry, FManager.get());
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this method returns a
    // reference.
    EXPECT_TRUE(FForm->IsPending());
    EXPECT_EQ(FForm->WaitText(), "Waiting for Data Compare Results...");
    // FItem shares ownership, so the raw pointer given to ThreadDone stays valid after Open
    // returns.
    FItem.Project = std::move(Project);
    TCommandData data;
    bool cancel = false;
    FForm->ThreadDone(1, TCUAction::taRunProject, TConnectSide::csiBoth, data, FItem.Project.get(), Status, cancel);
    FForm->Widget()->resize(1100, 700);
    test::ShowHostedForm(*FForm);
    Pump();
    return *FForm;
  }

  // First row whose source name matches exactly, case included, or -1; call it only after Open,
  // since FForm is null before.
  int RowOf(const std::string& Name) const {
    for (int row = 0; row < FForm->Model()->rowCount(); ++row)
      if (FForm->Model()->Result(row)->SrcName == Name)
        return row;
    return -1;
  }

  // Declared first because FTemp is initialised from it; reverse destruction also ends FManager
  // before the FCore it was built on.
  orv::test::TSettingsHome FHome;
  std::string FProjects;
  std::filesystem::path FTemp = FHome.Root() / "dctemp";
  std::unique_ptr<TLarchCoreSettings> FCore;
  std::unique_ptr<TManagePreferences> FManager;
  TMainThreadQueue FQueue;
  TCmdLineData FCmd;
  std::unique_ptr<TfMainWindow> FMaster;
  TProjectListItem* FEntry = nullptr;
  TTabItem FItem;
  std::unique_ptr<TfDataCompare> FForm;
  /// The tab's focus timer; a test of the timer puts a manual one.
  TNoticeTimerFactory FocusTimers = [] { return std::make_unique<TAtOnceTimer>(); };
};

} // namespace orv::ui
