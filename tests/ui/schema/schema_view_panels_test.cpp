// The schema view's item filter panel, offscreen, on the snapshot projects the schema view tests
// use: the group list's heading, plain and object rows (click and Enter), the filter drop-down
// behind bFilter with its type, owner and text panels, the quick filter and its clearing, the
// clear-all button, the case button, the saved "DVF_" filter files and a refresh that makes the
// panel anew. The rules without a window are tables.

#include "app/run_services.h"
#include "app/tab_model.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/settings_env.h"
#include "core/trace_ids.h"
#include "model/filter_list.h"
#include "model/snapshot_connection.h"
#include "project/base_project.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "support/fixtures.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/dialogs/toast.h"
#include "ui/projects/drop_panel_holder.h"
#include "ui/projects/filter_manager.h"
#include "ui/schema/schema_details.h"
#include "ui/schema/schema_tree.h"
#include "ui/schema/schema_view.h"
#include "ui/schema/schema_view_panels.h"
#include "ui/schema/tabs_mgmt_panel.h"
#include "schema_view_cmd_fixture.h"
#include "ui/support/toast_texts.h"
#include "ui/schema/schema_view_panel_rules.h"
#include "ui/shell/master_form.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QTreeWidget>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

// ---- Rules without a window ----

TEST(SInfoRulesTest, GroupRowsShowTheirHeadingPlainLinesAndObjects) {
  // Entry 0 of a list is its heading. A later entry that starts with "%%" is a plain line shown
  // without that prefix, so "%%" alone gives an empty row, and other entries are objects. The
  // heading's count leaves the heading itself out: four entries give "Tables - 3". A list with
  // nothing but its heading shows "Schema: " and the name instead of a count.
  const std::vector<std::string> alone{"Views"};
  const std::vector<std::string> group{"Tables", "dbo.orders", "%%dbo.customers", "%%"};
  struct TCase {
    const std::vector<std::string>* List;
    int Row;
    TGroupRowKind Kind;
    std::string Text;
  } cases[] = {
      {&alone, 0, TGroupRowKind::grkHeading, "Schema: Views"},
      {&group, 0, TGroupRowKind::grkHeading, "Tables - 3"},
      {&group, 1, TGroupRowKind::grkObject, "dbo.orders"},
      {&group, 2, TGroupRowKind::grkPlain, "dbo.customers"},
      {&group, 3, TGroupRowKind::grkPlain, ""},
      {&group, 4, TGroupRowKind::grkMissing, "Error Loading"},
      {&alone, -1, TGroupRowKind::grkMissing, "Error Loading"},
      {nullptr, 0, TGroupRowKind::grkMissing, "Error Loading"},
  };
  // Kind and text are worked out by two functions from the same list and row, so they are checked
  // side by side. A null list, a negative row and a row past the end must all give the error text
  // and not an index out of range.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text + " at " + std::to_string(c.Row));
    EXPECT_EQ(c.Kind, GroupRowKind(c.List, c.Row));
    EXPECT_EQ(c.Text, GroupRowText(c.List, c.Row));
  }
}

TEST(SInfoRulesTest, TheDropDownTakesNinetyPercentUpTo680AndTheOwnersThirtyPercentOfIt) {
  // The height is ninety percent with the fraction dropped, then capped: 755 gives 679.5 and so
  // 679, while 756 gives 680.4 and so 680. A negative client height counts as 0.
  const std::pair<int, int> heights[] = {{0, 0}, {-5, 0}, {100, 90}, {755, 679}, {756, 680}, {2000, 680}};
  for (const auto& [client, expected] : heights) {
    SCOPED_TRACE(client);
    EXPECT_EQ(expected, SInfoSettingsHeight(client));
  }
  // The width is sixty percent with the fraction dropped, held between 520 and 760: 1266 gives
  // 759, 1267 gives 760, and 600 would give 360 but is raised to 520. A client width of 0 takes
  // the full 760, not the lower bound.
  const std::pair<int, int> widths[] = {{0, 760}, {2000, 760}, {1180, 708}, {600, 520}, {1266, 759}, {1267, 760}};
  for (const auto& [client, expected] : widths) {
    SCOPED_TRACE(client);
    EXPECT_EQ(expected, SInfoSettingsWidth(client));
  }
  // Unlike the two sizes above, the owner part is rounded to the nearest whole number: 679 gives
  // 203.7 and so 204, and 5 gives 1.5 and so 2.
  const std::pair<int, int> owners[] = {{679, 204}, {680, 204}, {5, 2}, {10, 3}, {0, 0}};
  for (const auto& [settings, expected] : owners) {
    SCOPED_TRACE(settings);
    EXPECT_EQ(expected, SInfoOwnerHeight(settings));
  }
}

TEST(SInfoRulesTest, ASavedFilterKeepsANameThatBeginsWithDVF) {
  // The prefix test ignores case and looks at the file name alone, so a folder called DVF does not
  // count. A chosen path that passes comes back whole; otherwise the proposal is built from the
  // project name, with no folder.
  const struct {
    std::string Chosen, Expected;
  } cases[] = {
      {"", "DVF_Sales.xml"},
      {"/data/dvf_mine.xml", "/data/dvf_mine.xml"},
      {"/data/DVF_Sales.xml", "/data/DVF_Sales.xml"},
      {"/data/DCF_Sales.xml", "DVF_Sales.xml"},
      {"/data/DVF/other.xml", "DVF_Sales.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Chosen);
    EXPECT_EQ(c.Expected, ProposedViewFilterName(c.Chosen, "Sales"));
  }
}

// ---- The side drop-downs ----

TEST(SInfoDropDownsTest, TheFilterHeaderCarriesItsCaptionsEntriesAndHints) {
  // No parent, project or command is needed here: the captions and hints are set when the panel is
  // built.
  TfSchemaViewPanels item(nullptr);
  const struct {
    const char* Name;
    const char* Caption;
    const char* Hint;
  } cases[] = {
      {"Label4", "Filter Action:", ""},
      {"cbPersist", "Persist Filters", "The filter will be applied whenever this project is run."},
      {"bClearAll", "Clear All Filters", "Remove all filters"},
      {"bLoadFilter", "Import", "Load a filter from file"},
      {"bSaveFilter", "Export", "Save the current filter to file"},
      {"bCase", nullptr, "When pressed all filters are case sensitive"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The widgets are looked up by object name below pSettings, so renaming one, or moving it out
    // of that panel, fails the assertion that follows.
    auto* widget = item.pSettings->findChild<QWidget*>(QString::fromLatin1(c.Name));
    ASSERT_NE(nullptr, widget);
    // A null Caption skips the caption check, which is how bCase has just its hint compared. An
    // empty string would instead demand an empty caption.
    if (c.Caption) {
      QString caption;
      // QLabel and QAbstractButton share no base class with a text() method, so the caption is
      // read through whichever cast succeeds. A widget of another kind leaves it empty and fails
      // the comparison.
      if (auto* label = qobject_cast<QLabel*>(widget))
        caption = label->text();
      else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        caption = button->text();
      EXPECT_EQ(c.Caption, caption.toStdString());
    }
    EXPECT_EQ(c.Hint, widget->toolTip().toStdString());
  }
  // The order of these entries is a rule for the rest of the code: index 0 stands for Exclude and
  // index 1 for Include, and the tests below read and set the box by index.
  ASSERT_EQ(2, item.cbFilterAction->count());
  EXPECT_EQ("Exclude - A Match Hides Row", item.cbFilterAction->itemText(0).toStdString());
  EXPECT_EQ("Include - A Match Shows Row", item.cbFilterAction->itemText(1).toStdString());
  EXPECT_EQ("When applying the filter exclude (hide) rows that match or\ninclude (show only) rows that match.",
            item.cbFilterAction->toolTip().toStdString());
}

// The action, print and custom-tab drop-downs carry their captions and hints as users have always
// read them, and the tabs drop-down its explanation and keyboard summary.
TEST(SInfoDropDownsTest, TheActionPrintAndTabsDropDownsCarryTheirCaptionsHintsAndLabels) {
  TfSchemaViewPanels item(nullptr);
  TTabsMgmtPanel tabs(nullptr);
  struct TCase {
    QWidget* Panel;
    const char* Name;
    const char* Caption;
    const char* Hint;
  } cases[] = {
      {item.dpActions, "bDepend", "Show Depends", "Generate dependency list for selected object"},
      {item.dpActions, "bStarView", "Refresh * Views",
       "Generate a script to refresh Views or Functions that contain SELECT * or similar."},
      {item.dpActions, "bArticles", "Replication Script",
       "Replication Publications can have various articles to publish.\nGenerate two script tabs for\nScript Drop of "
       "subscription and published articles\nScript Create of all articles and subscription plus re-generate "
       "snapshot\n\nUser credentials may be required and must be manually added to the script.\nSome replication "
       "configurations are not supported such as replication to non SQL Server databases.\n\nWARNING\nThe drop "
       "script will remove replication from the database and this may impact other systems and users."},
      {item.dpPrint, "bSchemaTree", "Schema Tree", ""},
      {item.dpPrint, "bCurrentObject", "Current Object", ""},
      {&tabs, "bSaveTabs", "Save",
       "Save all custom tabs and tab contents (Ctrl+Shift+S)\nUse this function to ensure the save of existing "
       "custom tabs\nThis doesn't save the schema detail tab."},
      {&tabs, "bLoadTabs", "Load",
       "Restore past saved tabs and content (Ctrl+Shift+L)\nIf there are active tabs they will be deleted "
       "first.\nLoad is more common when persistent tabs are switched off."},
      {&tabs, "bPersistTabs", "Persist", "Persist the tabs between sessions"},
      {&tabs, "bClearTabs", "Clear All",
       "Clear all active tabs and content. (Ctrl+Alt+C)\nThis doesn't delete the tab content file and "
       "doesn't\nautomatically save the changes"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The search starts at the row's own panel, so a button that ends up in a different drop-down
    // is reported as missing even if its caption and hint are right.
    auto* button = c.Panel->findChild<QAbstractButton*>(c.Name);
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(c.Caption, button->text().toStdString());
    EXPECT_EQ(c.Hint, button->toolTip().toStdString());
  }
  EXPECT_TRUE(tabs.PersistButton()->isCheckable());
  auto* explain = tabs.findChild<QLabel*>("Label5");
  auto* keys = tabs.findChild<QLabel*>("Label6");
  ASSERT_NE(nullptr, explain);
  ASSERT_NE(nullptr, keys);
  EXPECT_EQ("Save and load all custom tabs and script to file. Persist will automatically save the tabs before "
            "closing the project and load the tabs when opening the project.",
            explain->text().toStdString());
  const QStringList lines = keys->text().split('\n');
  ASSERT_EQ(10, lines.size());
  EXPECT_EQ("Alt+Left, Alt+Right - Change tab     F7 - Switch between Script and Results", lines[0].toStdString());
  EXPECT_EQ("Search Options", lines[4].toStdString());
  EXPECT_EQ("", lines[7].toStdString());
  EXPECT_EQ("Cltr+Shift+D - Duplicate line", lines[9].toStdString());
}

TEST(SInfoDropDownsTest, EachButtonCallsItsCommandAndAnActionClosesItsDropDownFirst) {
  QWidget host;
  host.resize(400, 300);
  auto* button = new TKivoPanelButton(&host);
  host.show();
  TfSchemaViewPanels item(&host);
  std::vector<std::string> calls;
  // The flag has to be set inside the command. After the click the drop-down is closed whichever
  // came first, so looking at it then would not show the order.
  bool closed_first = false;
  TSchemaViewPanelsHost& commands = item.Host;
  commands.GenerateDependsList = [&] {
    closed_first = !button->IsPanelVislble();
    calls.push_back("depends");
  };
  commands.GenerateStarViewList = [&] { calls.push_back("star"); };
  commands.GenerateArticles = [&] { calls.push_back("articles"); };
  // One command serves both print buttons and tells them apart by its argument; whatever is not
  // tpaSCSource is recorded as the object print.
  commands.PrintReport = [&](TTabPrintAction Report) {
    calls.push_back(Report == TTabPrintAction::tpaSCSource ? "print tree" : "print object");
  };
  // The button shows a panel that belongs to item. The assertion after ShowPanel matters, because
  // closed_first would also come out true if the drop-down had never opened.
  button->SetDropDownPanel(item.dpActions);
  button->ShowPanel();
  QCoreApplication::processEvents();
  ASSERT_TRUE(button->IsPanelVislble());
  item.bDepend->click();
  EXPECT_TRUE(closed_first) << "the drop-down closes before the list is made";
  // These four are clicked with the drop-down already closed, so they check the wiring of button
  // to command and not the closing. The order of this list is the order expected in calls.
  for (QAbstractButton* other : std::initializer_list<QAbstractButton*>{
           item.bStarView, item.bArticles, item.bSchemaTree, item.bCurrentObject})
    other->click();
  const std::vector<std::string> expected{"depends", "star", "articles", "print tree", "print object"};
  EXPECT_EQ(expected, calls);
  EXPECT_EQ("Show Depends", item.bDepend->text().toStdString());
  // A find result of 0 means the hint begins with this text, which is enough here because the
  // whole hint is compared in the test above.
  EXPECT_EQ(0, item.bArticles->toolTip().toStdString().find("Replication Publications can have various articles"));
  // Without commands the buttons do nothing.
  TfSchemaViewPanels bare(nullptr);
  // There is no expectation to check: the test passes when both clicks return. The click handlers
  // therefore have to cope with a Host whose commands were never set.
  bare.bDepend->click();
  bare.bSchemaTree->click();
}

// ---- The panel in the schema view ----

std::vector<std::string> SInfoToasts() { return orv::test::VisibleToastTexts(); }

// The tests change filters in two ways, through the panel's widgets and directly on FEntry's
// filter list. Both reach the same list, so a change made on one side can be checked on the other.
class SInfoItemTabTest : public test::TSchemaViewFixture {
protected:
  TfSchemaView* Open(const std::string& Name, const fs::path& Snapshot) { return OpenView(Name, Snapshot); }
  TfSchemaView* OpenSales() {
    return Open("Sales", orv::test::FixturesDir() / "ui" / "schema_compare" / "sqlserver_source.xml");
  }
  /// Toggles the type entry of that caption in the panel's type tree, as a click does.
  static void ToggleType(TfSchemaViewPanels& Item, const std::string& Caption) {
    // The old selection is cleared first so that exactly one entry is selected when
    // ChangeFilterSelect runs. Selecting alone is not relied on to change the filter; the call
    // after it does that. The caption is in column 2 of the tree.
    QTreeWidget* types = Item.FilterTree()->vtFilter;
    types->clearSelection();
    for (int i = 0; i < types->topLevelItemCount(); ++i)
      if (types->topLevelItem(i)->text(2).toStdString() == Caption)
        types->topLevelItem(i)->setSelected(true);
    // An ASSERT needs a void function and leaves just this helper. With an unknown caption the
    // test is marked as failed but carries on after the call, with no type toggled.
    ASSERT_EQ(1, types->selectedItems().size()) << Caption;
    Item.FilterTree()->ChangeFilterSelect(0);
  }
  // Compares the text as shown, so a hidden object is found by its plain name without the "%%".
  // The result is the first match or -1. Row 0 is the heading, which is why callers ask for at
  // least 1.
  static int RowOf(TGroupInfoView& List, const std::string& Text) {
    for (int i = 0; i < List.model()->rowCount(); ++i)
      if (List.RowText(i) == Text)
        return i;
    return -1;
  }
};

TEST_F(SInfoItemTabTest, AGroupListHeadsWithItsCountAndAClickOrEnterGoesToTheObject) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  TFilterList* filter = FEntry->FilterList();
  // The filter is written straight into the project's list and then applied, without the panel.
  // Excluding the name "customers" gives the group one plain line next to its object lines, and
  // the rest of the test needs both kinds.
  filter->FilterAction = TFilterAction::faExclude;
  TFilterItem* row = filter->Add();
  row->FilterObject = TFilterObject::fioObjectName;
  row->FilterOperator = TFilterOperator::foEqual;
  row->Value = "customers";
  form->Search().ApplyFilter();
  // The group is opened by the call the tree would make, without moving the tree's focus, so the
  // focus on dbo.orders checked further down comes from the list.
  form->NodeSelected("Tables", nullptr, 0, false);
  TGroupInfoView* list = form->GroupInfo();
  ASSERT_NE(nullptr, list);
  ASSERT_TRUE(list->isVisibleTo(form->Widget()));
  EXPECT_FALSE(form->Details()->isVisibleTo(form->Widget())) << "the group list stands in the details' place";
  const std::vector<std::string>& entries = form->GroupList();
  // The model has one row for each entry, heading included, so the count in the heading is one
  // less than the row count. Filtered objects stay in the list and are counted too.
  ASSERT_EQ(static_cast<int>(entries.size()), list->model()->rowCount());
  EXPECT_EQ("Tables - " + std::to_string(entries.size() - 1), list->RowText(0));
  EXPECT_EQ(45, list->visualRect(list->model()->index(0, 0)).height());
  const int orders = RowOf(*list, "dbo.orders");
  const int customers = RowOf(*list, "dbo.customers");
  ASSERT_GE(orders, 1);
  ASSERT_GE(customers, 1);
  EXPECT_EQ(30, list->visualRect(list->model()->index(orders, 0)).height());
  EXPECT_FALSE(list->IsObjectRow(customers)) << "the object the filter hides is a plain line";
  EXPECT_FALSE(list->IsObjectRow(0)) << "the heading goes nowhere";

  // The pointer over an object name tracks it with the hand; over a plain line it is an arrow.
  auto hover = [&](int Row) {
    // visualRect gives viewport coordinates, so the event goes to the viewport and not to the list
    // widget. sendEvent delivers it before returning, which lets HotRow be read straight after.
    const QPointF at = list->visualRect(list->model()->index(Row, 0)).center();
    QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &move);
  };
  hover(orders);
  EXPECT_EQ(orders, list->HotRow());
  EXPECT_EQ(Qt::PointingHandCursor, list->viewport()->cursor().shape());
  hover(customers);
  EXPECT_NE(Qt::PointingHandCursor, list->viewport()->cursor().shape());

  // Enter on a plain line does nothing; Enter on an object line goes to it.
  list->setCurrentIndex(list->model()->index(customers, 0));
  QTest::keyClick(list, Qt::Key_Return);
  Pump();
  EXPECT_TRUE(list->isVisibleTo(form->Widget())) << "Enter on a plain line stays on the group";
  list->setCurrentIndex(list->model()->index(orders, 0));
  QTest::keyClick(list, Qt::Key_Return);
  Pump();
  TfSchemaTree* tree = form->Tree();
  // The focused node may be a group, which has no schema object, so the pointer is checked before
  // DisplayName is read from it.
  ASSERT_NE(nullptr, tree->GetSchemaObject(tree->FocusedNode()));
  EXPECT_EQ("dbo.orders", tree->GetSchemaObject(tree->FocusedNode())->DisplayName());
  EXPECT_FALSE(list->isVisibleTo(form->Widget())) << "the object's details replace the group list";

  // A click on an object row goes there too.
  form->NodeSelected("Tables", nullptr, 0, false);
  list = form->GroupInfo();
  const int again = RowOf(*list, "dbo.orders");
  ASSERT_GE(again, 1);
  // A row scrolled out of sight has its rectangle outside the viewport, and a click at its centre
  // would miss it. The row is brought into view before the position is taken.
  list->scrollTo(list->model()->index(again, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualRect(list->model()->index(again, 0)).center());
  Pump();
  EXPECT_EQ("dbo.orders", tree->GetSchemaObject(tree->FocusedNode())->DisplayName());
}

TEST_F(SInfoItemTabTest, AGroupListWithOnlyItsHeadingShowsTheSchemaName) {
  // SCOTT has a Views group with no view in it.
  TfSchemaView* form = Open("HR", orv::test::FixturesDir() / "ui" / "schema_view" / "oracle_hr.xml");
  ASSERT_NE(nullptr, form);
  TfSchemaTree* tree = form->Tree();
  QAbstractItemModel* model = tree->View()->model();
  // The top rows of this tree are schemas, and SCOTT is the second. The name is asserted so that a
  // change to the snapshot fails here and not in the search for its groups.
  const QModelIndex scott = model->index(1, 0);
  ASSERT_EQ("SCOTT", scott.data().toString().toStdString());
  // FindSchemaNode takes a node number and not a model index, so the matching row is turned into
  // its node. It stays -1 when SCOTT has no Views group, and the assertion stops the test before
  // that value is used.
  int views = -1;
  for (int row = 0; row < model->rowCount(scott); ++row)
    if (model->index(row, 0, scott).data().toString() == "Views")
      views = TSchemaTreeModel::NodeOf(model->index(row, 0, scott));
  ASSERT_GE(views, 0);
  // The group is reached by focusing its tree node, so this also covers the way from the tree to
  // the group list, which the NodeSelected calls in other tests skip.
  tree->FindSchemaNode(views);
  Pump();
  TGroupInfoView* list = form->GroupInfo();
  ASSERT_NE(nullptr, list);
  ASSERT_TRUE(list->isVisibleTo(form->Widget()));
  ASSERT_EQ(1, list->model()->rowCount());
  EXPECT_EQ("Schema: Views", list->RowText(0));
}

TEST_F(SInfoItemTabTest, TheFilterDropDownHostsTheTypeOwnerAndTextPanelsAndAppliesOnClose) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  TKivoPanelButton* button = form->FilterButton();
  ASSERT_NE(nullptr, button);
  EXPECT_TRUE(button->isEnabled());
  TfSchemaViewPanels* item = form->Panels();
  ASSERT_NE(nullptr, item);
  ASSERT_NE(nullptr, item->FilterTree()) << "the load made the filter manager";
  EXPECT_EQ(item->pSettings, button->DropDownPanel());
  EXPECT_EQ(2, item->cbFilterAction->count()) << "the view has no selection action";
  EXPECT_EQ(5u, item->FilterTree()->Mgr().LookInItems().size()) << "no \"Look in Compare Result\"";
  EXPECT_TRUE(item->FilterTree()->Mgr().AddAnS);
  EXPECT_GT(item->FilterTree()->vtFilter->topLevelItemCount(), 0);
  EXPECT_GT(item->FilterTree()->vtOwner->topLevelItemCount(), 0);
  // The filter manager makes its own three panels and the drop-down provides the places for them.
  // isAncestorOf holds if each one was put below its place, however deep.
  EXPECT_TRUE(item->pFilter->isAncestorOf(item->FilterTree()->pObjectTree));
  EXPECT_TRUE(item->pOwner->isAncestorOf(item->FilterTree()->pOwner));
  EXPECT_TRUE(item->pFilterResults->isAncestorOf(item->FilterTree()->pFilterResults));
  // The expected size is computed from the view's current size with the rule functions tested
  // above, so the test does not depend on how large the window happens to be.
  EXPECT_EQ(SInfoSettingsHeight(form->Widget()->height()), item->pSettings->height());
  EXPECT_EQ(SInfoSettingsWidth(form->Widget()->width()), item->pSettings->width());

  // Taken before the drop-down opens, because the check is on the rise in the number of filtered
  // objects and not on a fixed number.
  const int before = form->Tree()->TotalFiltered();
  button->ShowPanel();
  Pump();
  ASSERT_TRUE(button->IsPanelVislble());
  EXPECT_TRUE(item->pSettings->isVisible());
  ToggleType(*item, "Tables");
  button->HidePanel();
  Pump();
  TFilterList* filter = FEntry->FilterList();
  // The type choice is stored as one row marked SystemFilter, which sets it apart from the text
  // filter rows that share the list.
  ASSERT_EQ(1, filter->Count());
  EXPECT_TRUE(filter->GetItem(0)->SystemFilter);
  EXPECT_EQ(TFilterObject::fioObjectType, filter->GetItem(0)->FilterObject);
  EXPECT_GT(form->Tree()->TotalFiltered(), before) << "closing the drop-down applied the type filter";

  // A group list on show follows the filters the drop-down changed.
  TfSchemaTree* tree = form->Tree();
  // In this snapshot the first top row is the Tables group itself, with no schema level above it;
  // the assertion on the node text confirms that.
  tree->FindSchemaNode(TSchemaTreeModel::NodeOf(tree->View()->model()->index(0, 0)));
  Pump();
  ASSERT_EQ("Tables", tree->GetNodeText(tree->FocusedNode()));
  TGroupInfoView* list = form->GroupInfo();
  ASSERT_TRUE(list->isVisibleTo(form->Widget()));
  const int orders = RowOf(*list, "dbo.orders");
  ASSERT_GE(orders, 1);
  // This is the starting point: with the type filter alone, dbo.orders can still be clicked, so
  // its turning into a plain line comes from the second opening of the drop-down.
  ASSERT_TRUE(list->IsObjectRow(orders));
  button->ShowPanel();
  Pump();
  ToggleType(*item, "Tables");
  // The arguments are the text, the field and the operator as plain integers, and whether case
  // counts. The call returns false when it could not write the filter, so the result is asserted.
  ASSERT_TRUE(item->SetRemoteTextFilter("customers", static_cast<int>(TFilterObject::fioObject),
                                        static_cast<int>(TFilterOperator::foContains), false));
  button->HidePanel();
  Pump();
  // The same list is looked at without selecting the group again, so closing the drop-down has to
  // bring the visible rows up to date by itself.
  EXPECT_FALSE(list->IsObjectRow(RowOf(*list, "dbo.orders"))) << "only customers is included now";
  EXPECT_TRUE(list->IsObjectRow(RowOf(*list, "dbo.customers")));
}

// Emptying the schema view's search box clears every filter: the type and owner filters set in
// the panel go with the quick filter, as "Clear All Filters" takes them.
TEST_F(SInfoItemTabTest, ClearingTheQuickFilterClearsTheTypeAndOwnerFiltersToo) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  TfSchemaViewPanels* item = form->Panels();
  ASSERT_NE(nullptr, item);
  ToggleType(*item, "Views");
  // Selecting the owner in the tree is followed by ChangeOwnerSelect, the owner counterpart of the
  // call that ends ToggleType. The two choices take one filter row each, hence the count of 2
  // below.
  item->FilterTree()->vtOwner->topLevelItem(0)->setSelected(true);
  item->FilterTree()->ChangeOwnerSelect(0);
  TFilterList* filter = FEntry->FilterList();
  ASSERT_EQ(2, filter->Count());
  // The user types a quick filter into the search box and applies it with Enter.
  auto* find = form->Widget()->findChild<QLineEdit*>("eFind");
  ASSERT_NE(nullptr, find);
  // The text is typed key by key and sent with Enter, so it takes the user's path through the
  // search box and not SetRemoteTextFilter. It adds a third row next to the type and owner rows.
  find->setFocus();
  QTest::keyClicks(find, "orders");
  QTest::keyClick(find, Qt::Key_Return);
  Pump();
  ASSERT_EQ(3, filter->Count());
  EXPECT_EQ("orders", item->GetRemoteFilter());
  EXPECT_GT(form->Tree()->TotalFiltered(), 0);

  // ... and empties it with the box's clear button.
  QAction* clear = find->findChild<QAction*>("eFindRight");
  ASSERT_NE(nullptr, clear);
  ASSERT_TRUE(clear->isVisible());
  clear->trigger();
  Pump();
  EXPECT_EQ("", item->GetRemoteFilter());
  EXPECT_EQ(0, filter->Count()) << "the type and owner filters went with the quick filter";
  EXPECT_EQ(0, form->Tree()->TotalFiltered()) << "every object shows again";
  EXPECT_EQ(0, item->cbFilterAction->currentIndex()) << "the action box reads Exclude, as after Clear All";
}

TEST_F(SInfoItemTabTest, AQuickFilterOnAnEmptyListIncludesAndClearAllShowsExcludeAgain) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  TfSchemaViewPanels* item = form->Panels();
  TFilterList* filter = FEntry->FilterList();
  // Exclude is set first so that the change to Include can be seen. Under Exclude, a quick filter
  // for "ord" would hide the matching objects instead of showing them.
  filter->FilterAction = TFilterAction::faExclude;
  filter->ForceRegEx = true;
  ASSERT_TRUE(item->SetRemoteTextFilter("ord", static_cast<int>(TFilterObject::fioObject),
                                        static_cast<int>(TFilterOperator::foContains), true));
  EXPECT_EQ(TFilterAction::faInclude, filter->FilterAction);
  EXPECT_EQ(1, item->cbFilterAction->currentIndex());
  // The last argument of SetRemoteTextFilter, true in this call, ends up as the case switch of the
  // whole list.
  EXPECT_TRUE(filter->GlobalCaseSensitive);
  EXPECT_TRUE(item->FilterTree()->Mgr().ForceRegEx()) << "the manager takes the list's switch";
  ASSERT_EQ(1, filter->Count());
  EXPECT_TRUE(filter->GetItem(0)->RemoteFilter);

  // A type row is added next to the quick filter so that Clear All has both kinds to remove. It
  // must also put the action back to Exclude, in the list as well as in the box.
  ToggleType(*item, "Views");
  item->bClearAll->click();
  EXPECT_EQ(0, filter->Count());
  EXPECT_EQ(0, item->cbFilterAction->currentIndex());
  EXPECT_EQ(TFilterAction::faExclude, filter->FilterAction);
  EXPECT_TRUE(item->FilterChanged());

  // A panel that has no filter manager yet writes nothing.
  TfSchemaViewPanels bare(nullptr);
  // The panel gets a real list but no filter manager. Both calls have to notice that: the write
  // returns false and leaves the list alone, and the read gives an empty text.
  bare.SchemaFilter = filter;
  EXPECT_FALSE(bare.SetRemoteTextFilter("x", 1, 0, false));
  EXPECT_EQ("", bare.GetRemoteFilter());
  EXPECT_EQ(0, filter->Count());
}

TEST_F(SInfoItemTabTest, TheHeaderShowsTheListAndWritesItsActionAndPersistBack) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  TfSchemaViewPanels* item = form->Panels();
  TFilterList* filter = FEntry->FilterList();
  ToggleType(*item, "Views");
  // The box has no entry for faSelection, so the header must map it to one of its two. Without
  // that the box could go on showing an action left from before.
  filter->FilterAction = TFilterAction::faSelection;
  filter->GlobalCaseSensitive = true;
  item->SetFilterHeader();
  EXPECT_EQ(0, item->cbFilterAction->currentIndex()) << "a selection action hides what matches, as Exclude";
  EXPECT_TRUE(item->bCase->isChecked());
  filter->FilterAction = TFilterAction::faExclude;
  item->SetFilterHeader();
  // pSettingsDrop is what runs when the drop-down opens. It resets the changed mark that the
  // earlier toggle may have set, so the later check on FilterChanged belongs to the action box.
  item->pSettingsDrop();
  EXPECT_FALSE(item->FilterChanged()) << "the drop-down opens unchanged";
  // Setting the index from code does not emit activated in Qt, which is kept for a choice by the
  // user. The signal is therefore emitted by hand to reach the handler.
  item->cbFilterAction->setCurrentIndex(1);
  emit item->cbFilterAction->activated(1);
  EXPECT_EQ(TFilterAction::faInclude, filter->FilterAction);
  // Switching to Include turns around the meaning of a match. The type row's operator is changed
  // with it so that the same types stay hidden.
  EXPECT_EQ(TFilterOperator::foNotInList, filter->GetItem(0)->FilterOperator)
      << "the type row keeps hiding its types under Include";
  EXPECT_TRUE(item->FilterChanged());
  item->cbPersist->click();
  EXPECT_TRUE(filter->Persist);
  item->cbPersist->click();
  EXPECT_FALSE(filter->Persist);

  // Without a list the header shows Exclude, unpersisted.
  TfSchemaViewPanels bare(nullptr);
  // Both widgets are moved away from their defaults first; otherwise a SetFilterHeader that did
  // nothing would pass.
  bare.cbPersist->setChecked(true);
  bare.cbFilterAction->setCurrentIndex(1);
  bare.SetFilterHeader();
  EXPECT_FALSE(bare.cbPersist->isChecked());
  EXPECT_EQ(0, bare.cbFilterAction->currentIndex());
}

TEST_F(SInfoItemTabTest, TheCaseButtonRunsTheTabsCaseCommandOnEveryRow) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  TfSchemaViewPanels* item = form->Panels();
  TFilterList* filter = FEntry->FilterList();
  // Two rows of different kinds, a type row and a text row, make sure the button reaches every row
  // and not just the quick filter.
  ToggleType(*item, "Views");
  ASSERT_TRUE(item->SetRemoteTextFilter("Orders", static_cast<int>(TFilterObject::fioObject),
                                        static_cast<int>(TFilterOperator::foContains), false));
  item->bCase->click();
  EXPECT_TRUE(form->Action("mCase")->isChecked());
  EXPECT_TRUE(filter->GlobalCaseSensitive);
  // IgnoreCase on a row is the opposite of the list's GlobalCaseSensitive, so it must be false in
  // every row while the button is pressed.
  for (int i = 0; i < filter->Count(); ++i)
    EXPECT_FALSE(filter->GetItem(i)->IgnoreCase) << i;
  item->bCase->click();
  EXPECT_FALSE(form->Action("mCase")->isChecked());
  for (int i = 0; i < filter->Count(); ++i)
    EXPECT_TRUE(filter->GetItem(i)->IgnoreCase) << i;
}

TEST_F(SInfoItemTabTest, AnExportedDVFFileImportsBackAndAppliesAndAMissingOneIsToasted) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  TfSchemaViewPanels* item = form->Panels();
  TFilterList* filter = FEntry->FilterList();
  ToggleType(*item, "Views");
  ASSERT_TRUE(item->SetRemoteTextFilter("orders", static_cast<int>(TFilterObject::fioObject),
                                        static_cast<int>(TFilterOperator::foContains), false));
  filter->Persist = true;
  std::string proposed;
  const fs::path saved = fs::path(FProjects) / "DVF_mine.xml";
  // AskSaveFile stands in for the file dialog: it is given the proposed name and returns the path
  // chosen. Keeping the proposal lets the test see how it changes between two exports.
  item->AskSaveFile = [&](const std::string& Proposed) {
    proposed = Proposed;
    return saved.string();
  };
  item->bSaveFilter->click();
  EXPECT_EQ("DVF_Sales.xml", proposed);
  ASSERT_TRUE(fs::exists(saved));
  // The first export remembers its path. DVF_mine.xml passes the prefix rule, so the second
  // proposal is that full path and no longer the default name.
  item->bSaveFilter->click();
  EXPECT_EQ(saved.string(), proposed) << "a name beginning with DVF is proposed again";

  // Clear All empties the list, and the filter is then applied explicitly so that the count taken
  // next describes a tree with no filter on it.
  item->bClearAll->click();
  form->Search().ApplyFilter();
  ASSERT_EQ(0, filter->Count());
  const int unfiltered = form->Tree()->TotalFiltered();
  item->AskOpenFile = [&] { return saved.string(); };
  item->bLoadFilter->click();
  Pump();
  // The rows come back in the order they were saved, type row first and text row second, and the
  // checks below rely on those positions.
  ASSERT_EQ(2, filter->Count());
  EXPECT_TRUE(filter->GetItem(0)->SystemFilter);
  EXPECT_EQ("orders", filter->GetItem(1)->Value);
  EXPECT_TRUE(filter->Persist);
  EXPECT_TRUE(item->cbPersist->isChecked());
  EXPECT_EQ(2, static_cast<int>(item->FilterTree()->CalcItems().size()));
  EXPECT_GT(form->Tree()->TotalFiltered(), unfiltered) << "the imported filter was applied";

  item->AskOpenFile = [&] { return (fs::path(FProjects) / "missing.xml").string(); };
  item->bLoadFilter->click();
  Pump();
  EXPECT_EQ(2, filter->Count()) << "a file that does not read leaves the filter as it was";
  // Other toasts may still be showing, so all visible texts are searched for the file name and no
  // particular toast or full wording is expected.
  bool told = false;
  for (const std::string& text : SInfoToasts())
    told = told || text.find("missing.xml") != std::string::npos;
  EXPECT_TRUE(told);
}

TEST_F(SInfoItemTabTest, ARefreshMakesThePanelAnewBehindTheSameButton) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  // Both the group list and the drop-down are showing when the refresh starts, so the teardown is
  // tested while they are in use.
  form->NodeSelected("Tables", nullptr, 0, false);
  form->FilterButton()->ShowPanel();
  Pump();
  ASSERT_TRUE(form->FilterButton()->IsPanelVislble());
  // Refresh returns while the load is still running. The three checks after it look at the state
  // in between, with no panel, so code that runs during a load must expect Panels() to be null.
  form->Refresh();
  EXPECT_EQ(nullptr, form->Panels()) << "the refresh tears the panel down";
  EXPECT_FALSE(form->FilterButton()->IsPanelVislble()) << "the open drop-down closed with it";
  EXPECT_EQ(nullptr, form->FilterButton()->DropDownPanel()) << "its lent drop-down went with it";
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  Pump();
  ASSERT_NE(nullptr, form->Panels());
  // The button survives the refresh while the panel does not, so the new panel's pSettings has to
  // be attached to it again.
  EXPECT_EQ(form->Panels()->pSettings, form->FilterButton()->DropDownPanel());
  form->NodeSelected("Tables", nullptr, 0, false);
  ASSERT_NE(nullptr, form->GroupInfo());
  EXPECT_TRUE(form->GroupInfo()->isVisibleTo(form->Widget()));
}

TEST_F(SInfoItemTabTest, TheLoadTheHeaderButtonsAndAGroupClickLeaveTheirTracePoints) {
  // The trace list belongs to the whole process and may hold points from earlier tests. Its length
  // is noted before the view opens, because the load itself leaves some of the points looked for.
  const size_t before = ProcessTraceList().Snapshot().size();
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  TfSchemaViewPanels* item = form->Panels();
  ASSERT_NE(nullptr, item);
  // An empty path means the user cancelled. The Import and Export points must be left even then,
  // so no file is read or written here.
  item->AskOpenFile = [] { return std::string(); };
  item->AskSaveFile = [](const std::string&) { return std::string(); };
  item->bLoadFilter->click();
  item->bSaveFilter->click();
  emit item->cbFilterAction->activated(0);
  item->cbPersist->click();
  item->bClearAll->click();
  form->NodeSelected("Tables", nullptr, 0, false);
  TGroupInfoView* list = form->GroupInfo();
  ASSERT_NE(nullptr, list);
  const int orders = RowOf(*list, "dbo.orders");
  ASSERT_GE(orders, 1);
  list->setCurrentIndex(list->model()->index(orders, 0));
  QTest::keyClick(list, Qt::Key_Return);
  Pump();
  const TAI all = ProcessTraceList().Snapshot();
  // The start is limited to the current length, so the iterator cannot pass the end if the list is
  // now shorter than it was before.
  const TAI trace(all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end());
  struct TPoint {
    int32_t Id;
    const char* Where;
  } points[] = {
      {5010, "InitFilterMgr"},   {5008, "DisplayFilterMgr"}, {5014, "SetFilterHeader"}, {5013, "ResizeSettings"},
      {5003, "Import"},          {5004, "Export"},           {5006, "the filter action"}, {5007, "Persist Filters"},
      {5001, "Clear All Filters"}, {5009, "a group level click"},
  };
  // Each number is looked for anywhere in the slice, so the order of the points and repeats of
  // them do not matter.
  for (const TPoint& p : points)
    EXPECT_NE(trace.end(), std::find(trace.begin(), trace.end(), p.Id)) << p.Id << " " << p.Where;
}

} // namespace
} // namespace orv::ui
