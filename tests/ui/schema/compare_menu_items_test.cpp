// The schema compare tab's Alerts and Log buttons reached from the window's menu bar: each
// item is offered exactly while its button shows, does what the button does, and goes with
// the results it was about.

#include "project/options.h"
#include "project/schema_compare_project.h"
#include "project/schema_option_families.h"
#include "ui/support/menu_table.h"

#include "compare_tab_fixture.h"

#include <QtGui/QAction>
#include <QtWidgets/QToolButton>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

class CompareMenuItemsTest : public test::TCompareTabFixture {
protected:
  QAction* Item(const char* Menu, const char* Caption) {
    return test::ExpectMenuItem(FMaster->MergedMenus(), Menu, Caption);
  }
  /// A comparison with a load filter (which raises an alert) and its diagnostic log on.
  TfSchemaCompare* RunWithAlertsAndLog(const std::string& Name) {
    return RunPair(Name, SqlPair(false), SqlPair(true), [](TSchemaCompareProject& Project) {
      Project.SetObjectLoadFilter("{Nothing}");
      ASSERT_NE(nullptr, Project.Options());
      ASSERT_NE(nullptr, Project.Options()->CompareOptions());
      Project.Options()->CompareOptions()->LogResults = true;
    });
  }
};

TEST_F(CompareMenuItemsTest, AlertsAndLogAreOfferedOnlyWhileTheirButtonsShow) {
  TfSchemaCompare* form = RunPair("MenuQuiet", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->Button("bAlerts")->isVisible());
  EXPECT_FALSE(form->Button("bLog")->isVisible());
  EXPECT_FALSE(Item("&Edit", "Alerts")->isVisible());
  EXPECT_FALSE(Item("&File", "Save Compare Log File")->isVisible());
}

TEST_F(CompareMenuItemsTest, TheAlertsItemDropsTheAlertsPanelAsItsButtonDoes) {
  TfSchemaCompare* form = RunWithAlertsAndLog("MenuAlerts");
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->Button("bAlerts")->isVisible());
  QAction* alerts = Item("&Edit", "Alerts");
  ASSERT_NE(alerts, nullptr);
  EXPECT_TRUE(alerts->isVisible());
  ASSERT_TRUE(alerts->isEnabled());
  alerts->trigger();
  Pump();
  EXPECT_TRUE(form->AlertsDropped());
  alerts->trigger();
  Pump();
  EXPECT_FALSE(form->AlertsDropped());
  // The button and the item are one command.
  form->Button("bAlerts")->click();
  Pump();
  EXPECT_TRUE(form->AlertsDropped());
  alerts->trigger();
  Pump();
  EXPECT_FALSE(form->AlertsDropped());

  // A refresh takes the alerts away with the results, and the new load brings its own.
  alerts->trigger();
  Pump();
  ASSERT_TRUE(form->AlertsDropped());
  form->Refresh();
  EXPECT_FALSE(form->AlertsDropped()) << "the old alerts do not stay down over the reload";
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  Pump();
  EXPECT_TRUE(form->Button("bAlerts")->isVisible());
  EXPECT_TRUE(Item("&Edit", "Alerts")->isVisible());
}

TEST_F(CompareMenuItemsTest, TheLogItemSavesTheComparisonsLogWhereTheUserSays) {
  TfSchemaCompare* form = RunWithAlertsAndLog("MenuLog");
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->Button("bLog")->isVisible());
  QAction* log = Item("&File", "Save Compare Log File");
  ASSERT_NE(log, nullptr);
  EXPECT_TRUE(log->isVisible());
  ASSERT_TRUE(log->isEnabled());
  const fs::path file = fs::path(FProjects) / "compare_log.txt";
  std::string filter;
  form->AskSaveFile = [&](const std::string&, const std::string& Filter, const std::string&) {
    filter = Filter;
    return file.string();
  };
  log->trigger();
  Pump();
  EXPECT_EQ("Txt|*.txt", filter);
  std::ifstream in(file);
  std::string first;
  ASSERT_TRUE(std::getline(in, first)) << "the log was written";
  EXPECT_EQ("SQL Larch comparison diagnostic log\r", first);

  // Cancelling the file choice writes nothing.
  fs::remove(file);
  form->AskSaveFile = [](const std::string&, const std::string&, const std::string&) { return std::string(); };
  log->trigger();
  Pump();
  EXPECT_FALSE(fs::exists(file));
}

} // namespace
} // namespace orv::ui
