// The schema include list page with its fetch recorded: ticks from the include list by whole
// names, the list written back from the ticks, the filter switch, and the cases that fetch
// nothing.

#include "model/connection.h"
#include "project/schema_compare_project.h"
#include "project/view_projects.h"
#include "ui/projects/schema_filter_form.h"

#include "project_views_fixture.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

namespace orv::ui {
namespace {

using TNames = std::vector<std::string>;

// Each test starts with a schema view project whose source has a server name, and with the page
// already loaded from it. FFake only records fetches, and nothing is answered until Deliver is
// called, so a test can look at the page while it is still loading.
class SchemaFilterFormTest : public test::ProjectViewsTest {
protected:
  void SetUp() override {
    StartViews(/*RealCommands=*/false);
    Project.SetSourceType("TPGConnection");
    Connection()->SetServerName("pg.example");
    Page = new TfSchemaFilter(*FTabs, FHost.get());
    Page->UpdateProject(&Project);
    Page->Load(Connection());
    Page->show();
  }
  TBaseConnection* Connection() { return Project.SourceConnection(); }
  /// Switches the filter on and answers the fetch with Names.
  void Fetch(const std::string& Names, TStatusResult Status = TStatusResult::srCmdSuccess) {
    // Emptying the record makes index 0 the call caused by the click below, which is the one
    // Deliver(0, ...) answers.
    FFake->Calls.clear();
    // A click toggles the box, so the filter must be off when Fetch is called; otherwise this
    // would switch it off and record no fetch.
    Page->cbFilter->click();
    // Guards the index access below. A failed ASSERT leaves only this helper, and the calling test
    // runs on.
    ASSERT_EQ(FFake->Calls.size(), 1u);
    EXPECT_EQ(FFake->Calls[0].Action, TCUAction::taLoadSchemaNames);
    EXPECT_TRUE(Page->RunningLoad());
    EXPECT_EQ(Page->lAction->text(), "Loading...");
    EXPECT_TRUE(Page->ActionShown());
    EXPECT_EQ(Page->lCaption->text(), "Schema List - Retrieving list from server");
    FFake->Deliver(0, Status, nullptr, TCommandData(Names));
  }
  TSchemaViewProject Project;
  TfSchemaFilter* Page = nullptr;
};

TEST_F(SchemaFilterFormTest, TicksFollowTheIncludeListByWholeNamesAndRewriteIt) {
  struct TCase {
    const char* Include;
    const char* Answer;
    TNames Ticked;
    const char* Rewritten;
  };
  // The first case matches 'Sales' to sales in any case and writes back the server's spelling. In
  // the second, 'xdbo' contains dbo but must not tick it, so it drops out of the rewritten list.
  // In the third, the doubled quote stands for one quote in the name and is doubled again on
  // writing. An empty include list ticks nothing.
  const TCase cases[] = {
      {"'dbo','Sales'", "dbo,sales,test", {"dbo", "sales"}, "'dbo','sales'"},
      {"'xdbo','Sales'", "dbo,sales,test", {"sales"}, "'sales'"},
      {"'O''Brien'", "O'Brien,dbo", {"O'Brien"}, "'O''Brien'"},
      {"", "my schema,dbo", {}, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Include);
    // The box has to be off for the click in Fetch to switch it on, and the page has to be emptied
    // because a list that is still filled is not fetched again.
    Page->cbFilter->setChecked(false);
    Page->Load(nullptr);
    Connection()->SetSchemaToInclude(c.Include);
    Fetch(c.Answer);
    EXPECT_FALSE(Page->RunningLoad());
    EXPECT_FALSE(Page->ActionShown());
    EXPECT_EQ(Page->lCaption->text(), "Schema List");
    EXPECT_EQ(Page->Ticked(), c.Ticked);
    EXPECT_EQ(Connection()->GetSchemaToInclude(), c.Rewritten);
    EXPECT_TRUE(Project.SchemaFilterActive);
  }
  EXPECT_EQ(Page->lbSchemaList->count(), 2) << "a name holding a blank is one entry";
}

TEST_F(SchemaFilterFormTest, UntickingAndSwitchingOffClearTheListAndOnAgainWritesTheTicksBack) {
  Connection()->SetSchemaToInclude("'public'");
  Fetch("public,sales");
  // Changing a tick rewrites the connection's include list at once, with no separate save step.
  Page->lbSchemaList->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(Connection()->GetSchemaToInclude(), "") << "no tick: no restriction";
  Page->lbSchemaList->item(1)->setCheckState(Qt::Checked);
  EXPECT_EQ(Connection()->GetSchemaToInclude(), "'sales'");

  // Switching off empties the include list but keeps the rows and their ticks, which is why
  // switching on again below can restore 'sales' without a fetch.
  Page->cbFilter->click();
  EXPECT_EQ(Connection()->GetSchemaToInclude(), "");
  EXPECT_TRUE(Page->ActionShown());
  EXPECT_EQ(Page->lAction->text(), "Check Filter Schema for list");
  EXPECT_FALSE(Project.SchemaFilterActive);

  FFake->Calls.clear();
  Page->cbFilter->click();
  EXPECT_TRUE(FFake->Calls.empty()) << "the list is still filled";
  EXPECT_EQ(Connection()->GetSchemaToInclude(), "'sales'");

  Page->bDeSelectAll->click();
  EXPECT_EQ(Connection()->GetSchemaToInclude(), "");
}

TEST_F(SchemaFilterFormTest, NothingIsFetchedWithoutAServerOrForAnotherKindOfProject) {
  // The page was loaded while the server had a name, so this also proves that the name is read
  // when the box is clicked.
  Connection()->SetServerName("");
  Page->cbFilter->click();
  EXPECT_TRUE(FFake->Calls.empty());
  EXPECT_EQ(Page->lAction->text(), "Server not defined - Cannot load");
  EXPECT_TRUE(Page->ActionShown());

  TSchemaCompareProject compare;
  compare.SetSourceType("TPGConnection");
  // Server name and include list are both set, which leaves the kind of project as the reason for
  // fetching nothing.
  compare.SourceConnection()->SetServerName("pg.example");
  compare.SourceConnection()->SetSchemaToInclude("'a'");
  // Declared after compare and so destroyed before it: the page must not outlive the project it
  // was given.
  TfSchemaFilter other(*FTabs, FHost.get());
  other.UpdateProject(&compare);
  other.Load(compare.SourceConnection());
  other.show();
  other.cbFilter->click();
  EXPECT_TRUE(FFake->Calls.empty());
  EXPECT_EQ(compare.SourceConnection()->GetSchemaToInclude(), "'a'");
  EXPECT_FALSE(other.bRefresh->isEnabled());
}

TEST_F(SchemaFilterFormTest, AFailedFetchToastsItsTextAndRefreshFetchesAgain) {
  // On a failed status the answer's text is an error message. Read as names it would become one
  // row, hence the check for zero rows below.
  Fetch("could not connect to server", TStatusResult::srConnectFail);
  EXPECT_EQ(LastToast(), "could not connect to server");
  EXPECT_EQ(Page->lbSchemaList->count(), 0);
  EXPECT_FALSE(Page->ActionShown());
  FFake->Calls.clear();
  Page->bRefresh->click();
  EXPECT_EQ(FFake->Calls.size(), 1u);
  // Closing with the fetch outstanding drops its answer.
  Page->close();
  // The refresh was never answered, so the running count can only have dropped because the page
  // was closed.
  EXPECT_EQ(FTabs->RunCmdCount(), 0u);
  EXPECT_FALSE(Page->RunningLoad());
}

// The list's rows are 15 pixels high and a border line in the page's blue closes it below.
TEST_F(SchemaFilterFormTest, RowsAreFifteenPixelsHighAboveTheBorderLine) {
  Fetch("dbo,sales,test");
  ASSERT_EQ(Page->lbSchemaList->count(), 3);
  // Lets the pending layout and show events run, since the sizes and positions read below are not
  // final before that.
  QCoreApplication::processEvents();
  EXPECT_EQ(Page->lbSchemaList->visualItemRect(Page->lbSchemaList->item(0)).height(), 15);
  auto* border = Page->findChild<QWidget*>(QStringLiteral("sBorder"));
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(border->height(), 1);
  EXPECT_EQ(border->palette().color(border->backgroundRole()), QColor(0xA0, 0xCA, 0xE9));
  EXPECT_GT(border->y(), Page->lbSchemaList->mapTo(Page, QPoint(0, 0)).y()) << "under the list";
}

} // namespace
} // namespace orv::ui
