// The schema view's commands in the main window, offscreen, on the window's snapshot fixtures:
// the action list and its menus, the back history, the filter summary and the search box, the
// case and regular-expression switches, the tab bar's query, document and text tabs, the
// Actions menu's generators, the filter file, and printing (a refused print leaves nothing
// queued; Refresh waits for a running print).

#include "app/on_completion_standin.h"
#include "core/base_object.h"
#include "core/trace_ids.h"
#include "model/base_schema.h"
#include "model/filter_list.h"
#include "project/base_project.h"
#include "ui/base/window_events.h"
#include "ui/schema/data_page.h"
#include "ui/schema/schema_details.h"
#include "ui/schema/script_files.h"
#include "ui/schema/schema_view_panels.h"
#include "ui/shell/master_forms.h"
#include "ui/widgets/syn_edit.h"
#include "ui/widgets/tab_bar.h"

#include "schema_view_cmd_fixture.h"

#include <QtGui/QAction>
#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

#include <fmt/format.h>

#include <condition_variable>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

class SchemaViewCommandsTest : public test::TSchemaViewFixture {
protected:
  TfSchemaView* OpenSales() { return OpenView("Sales", SqlServerSnapshot()); }

  /// The text a query, document or text tab holds.
  static std::string TabText(TfSchemaView& Form, const TLTabBarItem* Tab) {
    // Falls back to "<no form>" when the tab has no form or its page is no TDataPage, so a failed
    // text check prints something readable instead of crashing the run.
    TfSchemaDetails* details = Form.TabForm(Tab);
    auto* page = details ? qobject_cast<TDataPage*>(details->DataPage()) : nullptr;
    return page ? page->DataSQLText() : std::string("<no form>");
  }
  static void PressInFind(TfSchemaView& Form, Qt::KeyboardModifiers Mods) {
    // The event can live on the stack because sendEvent delivers it before returning; a posted
    // event would have to be on the heap.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Mods);
    QCoreApplication::sendEvent(Form.FindEdit(), &enter);
    ReleaseModifiers(Form.Widget());
  }
  /// A key event with modifiers leaves them as the application's state: the next tree click
  /// would read as a Ctrl+click.
  static void ReleaseModifiers(QWidget* Target) {
    // A plain key press carries no modifiers, which resets the state the application remembers.
    // Key_unknown is used so that no shortcut fires with it.
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
    QCoreApplication::sendEvent(Target, &plain);
  }
  // Counts the rows marked RemoteFilter, the mark that the search box's text filter carries. A
  // list with that row and two ordinary ones gives 1, so tests can tell a replaced text filter
  // from one added twice.
  static int RemoteRows(const TFilterList& List) {
    int rows = 0;
    for (int i = 0; i < List.Count(); ++i)
      rows += List.GetItem(i)->RemoteFilter ? 1 : 0;
    return rows;
  }
};

TEST_F(SchemaViewCommandsTest, TheActionListCarriesItsCaptionsKeysAndHints) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  // An empty Key stands for an action without a shortcut. Its string form is "", so an action that
  // gained a key by accident fails as well.
  struct TCase {
    const char* Name;
    const char* Caption;
    QKeySequence Key;
  } cases[] = {
      {"aRefreshSchema", "Refresh", QKeySequence(Qt::Key_F5)},
      {"aEditSchemaProject", "Edit Project", QKeySequence(Qt::CTRL | Qt::Key_E)},
      {"aSnapshot", "Snapshot", {}},
      {"aNewQry", "New Query", QKeySequence(Qt::CTRL | Qt::Key_N)},
      {"aMakeQuery", "Create Query", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Q)},
      {"aRunQuery", "Run Query", QKeySequence(Qt::Key_F6)},
      {"aNextObject", "Next Object", QKeySequence(Qt::CTRL | Qt::Key_Down)},
      {"aPrevObject", "Prev Object", QKeySequence(Qt::CTRL | Qt::Key_Up)},
      {"aNextChild", "Next Child", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Down)},
      {"aPrevChild", "Prev Child", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Up)},
      {"aExpandContractTree", "Expand All", {}},
      {"aFocusTree", "Focus Tree", QKeySequence(Qt::CTRL | Qt::Key_L)},
      {"aFindorFilter", "Find or Filter", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)},
      {"aShowFilter", "Show Filter", QKeySequence(Qt::Key_F4)},
      {"aNextSearch", "Next", QKeySequence(Qt::Key_F8)},
      {"aPrevSearch", "Find Previous", QKeySequence(Qt::SHIFT | Qt::Key_F8)},
      {"aGotoDef", "Go to Item", QKeySequence(Qt::Key_F12)},
      {"aBack", "Go Back", QKeySequence(Qt::ALT | Qt::Key_Minus)},
      {"aSwitchResults", "Switch Window Pane", QKeySequence(Qt::Key_F7)},
      {"aToggleRegEx", "", QKeySequence(Qt::ALT | Qt::Key_R)},
      {"aCaseSensitive", "", QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_C)},
      {"aLoadTabs", "Load Tabs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)},
      {"aSaveTabs", "Save Tabs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
      {"aClearTabs", "Clear Tabs", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C)},
      {"aPrintTree", "Schema Tree", {}},
      {"aPrintObject", "Current Object", {}},
      {"aShowDepend", "List Dependencies", {}},
      {"aFixDatabase", "Fix Database", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QAction* action = form->Action(c.Name);
    ASSERT_NE(nullptr, action);
    EXPECT_EQ(c.Caption, action->text().toStdString());
    // Compared as strings so that a failure shows the two key names.
    EXPECT_EQ(c.Key.toString().toStdString(), action->shortcut().toString().toStdString());
  }
  EXPECT_EQ("Reload the schema from the server", form->Action("aRefreshSchema")->toolTip().toStdString());
  EXPECT_EQ("Create Select statement for current object", form->Action("aMakeQuery")->toolTip().toStdString());
  EXPECT_EQ("Toggle RegEx for filters and searches", form->Action("aToggleRegEx")->toolTip().toStdString());
  EXPECT_EQ("Show scrpts for fixing a problem database", form->Action("aFixDatabase")->toolTip().toStdString());
  // A find result of 0 means that the hint starts with this text; whatever follows the blank line
  // is not checked here.
  EXPECT_EQ(0, form->Action("aEditSchemaProject")->toolTip().toStdString().find("Open an Edit Project tab.\r\n\r\n"));
  EXPECT_FALSE(form->Action("aFixDatabase")->isVisible()) << "Fix Database is hidden when the tab is made";
  EXPECT_FALSE(form->Action("aRunQuery")->isEnabled()) << "no query tab is selected";
  EXPECT_FALSE(form->Action("aMakeQuery")->isEnabled());
}

// The search and filter controls and the drop-down buttons of the button row carry their hints
// whole, line by line.
TEST_F(SchemaViewCommandsTest, TheSearchFilterAndDropDownControlsCarryTheirHints) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  const struct {
    const char* Name;
    const char* Hint;
  } kHints[] = {
      {"eFind", "Filter or Search the object tree\n\nToggle Search in Content to search within object contents\n"
                "Press Shift+Enter to apply filter to object names only.\n\n"
                "As filter automatically adds new filter, use F4 to view active filters"},
      {"bSearch", "Search down the object tree \nShift+Click to force look in objects names only\n"
                  "Ctrl+Enter to search instead of filter\nF8 to Find again and Shift+F8 to Find Previous again"},
      {"bAddFilter", "Apply as Filter \nShift+Click to apply filter to object names\nSee Filters for more details"},
      {"bRegEx", "Toggle RegEx for filters and searches"},
      {"bFilter", "Apply a range of different filters to the schema results.\n"
                  "Use the persist option to save the filter so it loads every time you run this project."},
      {"bDisplayOptions", "Manage custom tabs for this project.\nSave tabs and content to file (Ctrl+Shift+S)\n"
                          "Load any past tabs from file (Ctrl+Shift+L)\nOptionally persist tabs across sessions."},
      {"bAlerts", "Display alerts relating to the load or schema compare"},
      {"bPrint", "Print the schema"},
      {"bActions", "General actions to apply to the object"},
  };
  // The hints are compared whole, so line breaks and the blanks before some of them count. A
  // control that was not found stops the test, since the next line reads its tooltip.
  for (const auto& [name, hint] : kHints) {
    auto* control = form->Widget()->findChild<QWidget*>(name);
    ASSERT_NE(nullptr, control) << name;
    EXPECT_EQ(hint, control->toolTip().toStdString()) << name;
  }
  auto* find = form->Widget()->findChild<QLineEdit*>("eFind");
  EXPECT_EQ("Filter", find->placeholderText().toStdString());
}

TEST_F(SchemaViewCommandsTest, TheMainMenusHoldTheirItemsInOrderAndAreMergedWhileTheTabIsShown) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  // Turns a menu into a list of captions with "-" for a separator, so a single comparison covers
  // the items, their order and their grouping.
  auto captions = [](QMenu* Menu) {
    std::vector<std::string> out;
    for (QAction* item : Menu->actions())
      out.push_back(item->isSeparator() ? "-" : item->text().toStdString());
    return out;
  };
  struct TCase {
    const char* Title;
    std::vector<std::string> Items;
  } cases[] = {
      {"&File", {"Refresh", "Save As Snapshot", "-", "Print Schema Tree", "Print Current Object", "-", "Exit"}},
      {"&Edit",
       {"Edit Project", "-", "Tree Next Object", "Tree Next Child", "Tree Previous Object", "Tree Previous Child",
        "Expand/Contract All", "Focus Tree"}},
      {"&Search", {"Find or Filter", "Show/Hide Filters", "-", "Next", "Find Previous", "-", "Go to Item", "Go Back"}},
      {"Query", {"New Query", "Create Query", "Run Query", "-", "List Dependencies"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    // Menus are looked up by their title with the ampersand in it, so "&File" is the key and
    // "File" would be another title.
    QMenu* menu = form->MainMenu(c.Title);
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(c.Items, captions(menu));
  }
  std::vector<std::string> bar;
  // Entries without a menu and hidden ones are left out, so a menu that was merged but not shown
  // does not count. Other menus may stand in the bar too; the check asks for the presence of these
  // four.
  for (QAction* item : FMaster->menuBar()->actions())
    if (item->menu() && item->isVisible())
      bar.push_back(item->menu()->title().toStdString());
  for (const TCase& c : cases)
    EXPECT_NE(bar.end(), std::find(bar.begin(), bar.end(), c.Title)) << c.Title << " is in the window's menu bar";
  // A menu item runs its action and follows its state.
  QAction* run_item = form->MainMenu("Query")->actions()[2];
  EXPECT_FALSE(run_item->isEnabled()) << "Run Query follows its action";
  // The new query tab becomes the selected one, which is the condition for Run Query to be
  // enabled.
  form->NewQry("select 1");
  Pump();
  EXPECT_TRUE(run_item->isEnabled());
  // The actions menu and the search box's options.
  EXPECT_EQ((std::vector<std::string>{"List Dependencies", "Refresh * Views", "Replication Script",
                                      "Generate Laravel Migration", "Fix Database"}),
            captions(form->ActionsMenu()));
  EXPECT_EQ((std::vector<std::string>{"Ignore Schema/Owner Name", "Search in content", "-", "Case Sensitive",
                                      "Use Regular Expression"}),
            captions(form->FilterMenu()));
  // Index 2 is "Replication Script" in the list just compared.
  EXPECT_FALSE(form->ActionsMenu()->actions()[2]->isEnabled()) << "replication only for a publisher";
}

TEST_F(SchemaViewCommandsTest, OpeningTheActionsMenuDisablesFixDatabase) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  // Switched on first, so that the check below can see the menu's opening switch it off.
  form->Action("aFixDatabase")->setEnabled(true);
  // Raises the signal that a menu sends before it opens. The direct connection runs the handlers
  // before the next line, and no popup appears that would have to be closed.
  QMetaObject::invokeMethod(form->ActionsMenu(), "aboutToShow", Qt::DirectConnection);
  EXPECT_FALSE(form->Action("aFixDatabase")->isEnabled());
}

TEST_F(SchemaViewCommandsTest, GoingBackStepsOverARevisitedNameOnceAndOneEntryGoesNowhere) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  // Opening the view may have left visits in the history. GetBack takes entries out and answers ""
  // when there is nowhere to go, so this loop empties it before the cases start.
  while (!form->GetBack().empty()) {
  }
  // Backs lists the answers expected in turn. The newest visit is where the user is now, so going
  // back names the one before it: after a, b, a the history is b, a and the first answer is "b".
  struct TCase {
    std::vector<std::string> Visits;
    std::vector<std::string> Backs;
  } cases[] = {
      // The revisited "a" moved to the end: back goes to "b", then to nothing.
      {{"a", "b", "a"}, {"b", ""}},
      // Names differ only by case: one entry.
      {{"dbo.Orders", "x", "DBO.orders"}, {"x", ""}},
      {{"only"}, {""}},
      {{}, {""}},
  };
  // The cases share one history, so each has to use up its visits before the next one begins.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Visits.size());
    for (const std::string& visit : c.Visits)
      form->AddBack(visit);
    for (const std::string& back : c.Backs)
      EXPECT_EQ(back, form->GetBack());
    // One more step past the expected answers shows that nothing is left over for the next case.
    EXPECT_EQ("", form->GetBack()) << "the history is empty now";
  }
}

TEST_F(SchemaViewCommandsTest, GoBackReturnsToTheObjectShownBefore) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  // Two visits are needed, since a history holding just the current object has nothing to go back
  // to.
  Select(*form, "dbo.orders");
  Select(*form, "dbo.customers");
  form->Tree()->View()->setFocus();
  form->Action("aBack")->trigger();
  Pump();
  TfSchemaTree* tree = form->Tree();
  // The focused row can be one without an object, such as a group, so the pointer is asserted
  // before its name is read.
  ASSERT_NE(nullptr, tree->GetSchemaObject(tree->FocusedNode()));
  EXPECT_EQ("dbo.orders", tree->GetSchemaObject(tree->FocusedNode())->DisplayName());
}

TEST_F(SchemaViewCommandsTest, TheFilterSummaryCountsWhatTheFilterKeepsOrHides) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  EXPECT_EQ("", form->Search().FilterSummary()) << "no filter: no summary";
  // Taken before any filter is set; it is the number that stands after "of" in each summary.
  const int total = form->Tree()->TotalLevel1();
  ASSERT_GT(total, 3);
  // This is the project entry's own list, so rows added here reach the view once the filter is
  // applied, without passing through the filter panel.
  TFilterList* filter = FEntry->FilterList();
  // Summary is the whole text expected. It stays empty for the last case, which hides nothing; the
  // one for "c" is filled in below, once the matching objects are counted.
  struct TCase {
    TFilterAction Action;
    TFilterOperator Operator;
    const char* Value;
    std::string Summary;
  } cases[] = {
      {TFilterAction::faInclude, TFilterOperator::foEqual, "orders", fmt::format("Including 1 object of {}", total)},
      {TFilterAction::faExclude, TFilterOperator::foStartsWith, "c", ""},
      {TFilterAction::faExclude, TFilterOperator::foEqual, "nothing_has_this_name", ""},
  };
  // Two objects start with "c" in the fixture (customers and its view); count them.
  int starting_c = 0;
  // Only nodes on the object level count. Groups such as a column list, or child rows whose names
  // start with "c", would inflate the number. GetName is read without the owner, so "dbo." does
  // not get in the way.
  for (int node = 0; node < form->Tree()->Nodes().NodeCount(); ++node)
    if (TBaseObject* object = form->Tree()->GetSchemaObject(node);
        object && form->Tree()->Nodes().Node(node).Level == form->Tree()->NodeObjectLevel() &&
        object->GetName().rfind("c", 0) == 0)
      ++starting_c;
  ASSERT_GE(starting_c, 1);
  // With 2 matches among 9 objects this gives "Excluding 2 objects of 9"; with a single match the
  // "s" is dropped.
  cases[1].Summary = fmt::format("Excluding {} object{} of {}", starting_c, starting_c == 1 ? "" : "s", total);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    // Each case starts from an empty list, or the rows of the case before would still filter.
    filter->Clear();
    filter->FilterAction = c.Action;
    auto* row = filter->Add();
    row->FilterObject = TFilterObject::fioObjectName;
    row->FilterOperator = c.Operator;
    row->Value = c.Value;
    // The filter is applied by the tab's own message 35073.
    PostWindowMessage(form->Widget(), wmApplyFilter);
    Pump();
    EXPECT_EQ(c.Summary, form->Search().FilterSummary());
  }
  // The view is told to apply the emptied list by a direct call this time, so the summary can be
  // read without pumping.
  filter->Clear();
  form->Search().ApplyFilter();
  EXPECT_EQ("", form->Search().FilterSummary()) << "a filter that hides nothing hides the summary";
}

// A filter that hides the focused object moves the focus to the first node still shown; one
// that keeps it leaves the focus where it was.
TEST_F(SchemaViewCommandsTest, AFilterThatHidesTheFocusedObjectFocusesTheFirstShownNode) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  TfSchemaTree* tree = form->Tree();
  TFilterList* filter = FEntry->FilterList();
  // Replaces the whole list with one include row for names that start with Value. The apply
  // message is posted, so the tree has changed only after the Pump at the end.
  const auto filter_names = [&](const char* Value) {
    filter->Clear();
    filter->FilterAction = TFilterAction::faInclude;
    auto* row = filter->Add();
    row->FilterObject = TFilterObject::fioObjectName;
    row->FilterOperator = TFilterOperator::foStartsWith;
    row->Value = Value;
    PostWindowMessage(form->Widget(), wmApplyFilter);
    Pump();
  };
  Select(*form, "dbo.orders");
  // "dbo.orders" passes a filter on "o" because the name is matched without its owner.
  filter_names("o");
  ASSERT_NE(nullptr, tree->GetSchemaObject(tree->FocusedNode()));
  EXPECT_EQ("dbo.orders", tree->GetSchemaObject(tree->FocusedNode())->DisplayName()) << "still shown";
  // "cust" no longer matches "orders", so the focused row disappears and the focus has to move.
  filter_names("cust");
  const int focused = tree->FocusedNode();
  // The index is checked before it is used to read the node: a negative value would mean that
  // nothing has the focus.
  ASSERT_GE(focused, 0);
  EXPECT_TRUE(tree->Nodes().FullyVisible(focused)) << "the focus left the hidden object";
  const TBaseObject* object = tree->GetSchemaObject(focused);
  // A null object is accepted because the first shown row can be a group. If it is an object, its
  // name has to be one that belongs to the kept customers.
  EXPECT_TRUE(!object || object->GetName().rfind("cust", 0) == 0 || object->GetName().rfind("v_cust", 0) == 0);
  filter->Clear();
  form->Search().ApplyFilter();
}

TEST_F(SchemaViewCommandsTest, MessageWithWordParameterOneFindsTheNamedObject) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  // The same message that applies the filter elsewhere becomes a search when its word parameter is
  // 1; the text sent along names the object to focus.
  PostWindowMessage(form->Widget(), wmApplyFilter, std::string("dbo.customers"), 1, 0);
  Pump();
  TfSchemaTree* tree = form->Tree();
  ASSERT_NE(nullptr, tree->GetSchemaObject(tree->FocusedNode()));
  EXPECT_EQ("dbo.customers", tree->GetSchemaObject(tree->FocusedNode())->DisplayName());
}

TEST_F(SchemaViewCommandsTest, EnterFiltersAnEmptyBoxRemovesTheTextFilterAndCtrlEnterSearches) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  TFilterList* filter = FEntry->FilterList();
  // Read before filtering, so the later check shows that the summary counts against all objects
  // and not against the ones left over.
  const int total = form->Tree()->TotalLevel1();
  form->FindEdit()->setText("orders");
  PressInFind(*form, Qt::NoModifier);
  Pump();
  ASSERT_EQ(1, RemoteRows(*filter)) << "Enter adds the text filter";
  // This pointer is good for the checks up to the next Enter, which replaces the text filter.
  const TFilterItem* row = filter->GetItem(0);
  EXPECT_EQ("orders", row->Value);
  EXPECT_EQ(TFilterOperator::foContains, row->FilterOperator);
  EXPECT_EQ(TFilterObject::fioData, row->FilterObject) << "Search in content is ticked";
  EXPECT_TRUE(form->Search().ClearButtonShown());
  EXPECT_FALSE(form->Search().FilterSummary().empty());
  EXPECT_NE(std::string::npos, form->Search().FilterSummary().find(fmt::format(" of {}", total)));
  // Shift+Enter: names only.
  PressInFind(*form, Qt::ShiftModifier);
  Pump();
  ASSERT_EQ(1, RemoteRows(*filter)) << "the text filter is replaced, not added again";
  // The row is fetched again because the earlier pointer belongs to the filter that was replaced.
  // Names-only shows up as fioObject where the content filter had fioData.
  EXPECT_EQ(TFilterObject::fioObject, filter->GetItem(0)->FilterObject);
  // Enter in the empty box removes it.
  form->FindEdit()->clear();
  // Enter applies whatever the box holds, and for an empty box that means taking the text filter
  // away, along with its clear button and summary.
  PressInFind(*form, Qt::NoModifier);
  Pump();
  EXPECT_EQ(0, RemoteRows(*filter));
  EXPECT_FALSE(form->Search().ClearButtonShown());
  EXPECT_EQ("", form->Search().FilterSummary());
  // Ctrl+Enter searches and adds no filter.
  Select(*form, "dbo.orders");
  form->FindEdit()->setText("customers");
  PressInFind(*form, Qt::ControlModifier);
  Pump();
  // Counts the whole list and not just the marked rows, so a search that added a row of any kind
  // would fail.
  EXPECT_EQ(0, filter->Count());
  TfSchemaTree* tree = form->Tree();
  ASSERT_NE(nullptr, tree->GetSchemaObject(tree->FocusedNode()));
  // A part of the name is enough here, as any object with "customers" in its display name is a
  // valid hit.
  EXPECT_NE(std::string::npos, tree->GetSchemaObject(tree->FocusedNode())->DisplayName().find("customers"));
}

// F8 searches the tree with the search box's options: "Case Sensitive" matches the case as
// typed, "Ignore Schema/Owner Name" reads the object's name without its owner; Shift+F8 goes
// back up the tree.
TEST_F(SchemaViewCommandsTest, TheSearchOptionsSteerTheTreeSearch) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  TfSchemaTree* tree = form->Tree();
  // Searching in content is turned off so that the hits come from names. Otherwise an object whose
  // text mentions the word could be found first.
  form->Action("mDeepSearch")->setChecked(false);
  // Starts every search from "dbo.orders" and gives the name of the object focused afterwards. A
  // search without a hit leaves the focus alone, so it comes back as "dbo.orders".
  const auto found_from_orders = [&](const std::string& Text, bool Backwards = false) {
    Select(*form, "dbo.orders");
    form->FindEdit()->setText(QString::fromStdString(Text));
    form->Action(Backwards ? "aPrevSearch" : "aNextSearch")->trigger();
    Pump();
    const TBaseObject* object = tree->GetSchemaObject(tree->FocusedNode());
    return object ? object->DisplayName() : std::string();
  };
  EXPECT_EQ("dbo.products", found_from_orders("DBO.PRODUCTS")) << "case ignored";
  form->Action("mCase")->setChecked(true);
  // The upper-case text differs from "dbo.products" in case only, so this result comes from the
  // case option alone.
  EXPECT_EQ("dbo.orders", found_from_orders("DBO.PRODUCTS")) << "case sensitive: no hit, the focus stays";
  form->Action("mCase")->setChecked(false);
  form->Action("mIgnoreSchema")->setChecked(true);
  // With the owner ignored the text is held against "products", which does not contain
  // "dbo.products".
  EXPECT_EQ("dbo.orders", found_from_orders("dbo.products")) << "the name alone holds no owner";
  EXPECT_EQ("dbo.products", found_from_orders("products"));
  form->Action("mIgnoreSchema")->setChecked(false);
  // The starting object matches "dbo." as well, so the result also shows that a search begins past
  // the focused row: from orders upwards the next match is customers.
  EXPECT_EQ("dbo.customers", found_from_orders("dbo.", /*Backwards=*/true)) << "Shift+F8 goes up";
}

TEST_F(SchemaViewCommandsTest, TheClearButtonPutsBackTheAppliedTextThenClearsIt) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  form->FindEdit()->setText("orders");
  form->Search().bAddFilterClick(false);
  Pump();
  // Typed but not applied: the box now says "ord" while the filter still holds "orders".
  form->FindEdit()->setText("ord");
  form->Search().eFindRightButtonClick();
  EXPECT_EQ("orders", form->FindEdit()->text().toStdString()) << "the box shows what is applied";
  // The first click changed the box and left the filter in place.
  EXPECT_EQ(1, RemoteRows(*FEntry->FilterList()));
  // Box and filter agree now, so the same button takes the other path and removes the filter.
  form->Search().eFindRightButtonClick();
  Pump();
  EXPECT_EQ("", form->FindEdit()->text().toStdString());
  EXPECT_EQ(0, RemoteRows(*FEntry->FilterList()));
  EXPECT_FALSE(form->Search().ClearButtonShown());
}

TEST_F(SchemaViewCommandsTest, TheSwitchesSetTheFilterListTheTreeAndTheirChecks) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  TFilterList* filter = FEntry->FilterList();
  // A row that exists before the switch is flipped shows that the switch reaches the rows already
  // in the list and not just its global flag.
  auto* row = filter->Add();
  row->Value = "x";
  row->IgnoreCase = true;
  form->Action("aCaseSensitive")->trigger();
  EXPECT_TRUE(form->Action("mCase")->isChecked());
  EXPECT_TRUE(filter->GlobalCaseSensitive);
  // The two flags have opposite senses: GlobalCaseSensitive true goes with IgnoreCase false in the
  // row.
  EXPECT_FALSE(filter->GetItem(0)->IgnoreCase) << "each row takes the opposite";
  form->Action("aCaseSensitive")->trigger();
  EXPECT_FALSE(filter->GlobalCaseSensitive);
  EXPECT_TRUE(filter->GetItem(0)->IgnoreCase);

  form->Action("aToggleRegEx")->trigger();
  // One trigger has to move the button, the menu check, the filter list's flag and the tree's flag
  // together. A handler that misses one would leave the search box and the tree working by
  // different rules.
  EXPECT_TRUE(form->Button("bRegEx")->isChecked());
  EXPECT_TRUE(form->Action("mRegEx")->isChecked());
  EXPECT_TRUE(filter->ForceRegEx);
  EXPECT_TRUE(form->Tree()->Nodes().ForceRegEx);
  // The button itself takes its new pressed state.
  form->Button("bRegEx")->click();
  // The click toggles the button before its handler runs, so the handler has to take over the new
  // state rather than flip it a second time.
  EXPECT_FALSE(form->Button("bRegEx")->isChecked());
  EXPECT_FALSE(filter->ForceRegEx);
  // Saved with the layout, restored by the next load.
  form->Action("mRegEx")->trigger();
  form->SaveLayout();
  form->Load();
  EXPECT_TRUE(form->Action("mRegEx")->isChecked()) << "restored from the filter list's ForceRegEx";
}

TEST_F(SchemaViewCommandsTest, CurrentObjectWithoutAFocusedNodeToastsAndPrintsNothing) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  // No current row means no object to print, which the next line confirms before the action is
  // tried.
  form->Tree()->View()->setCurrentIndex(QModelIndex());
  ASSERT_LT(form->Tree()->FocusedNode(), 0);
  form->Action("aPrintObject")->trigger();
  Pump();
  EXPECT_TRUE(Toasted("Select an object from the Schema tree"));
  EXPECT_TRUE(form->GetCurrentProject()->PrintList().empty());
  // No print tab was opened either, so the refusal came before any tab work.
  EXPECT_EQ(nullptr, FMaster->Tabs()->FindActiveTab(FEntry, {TTabType::ttPrint}));
}

TEST_F(SchemaViewCommandsTest, ASecondDependencyListReusesItsTabAndLeavesDocumentsAlone) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  TLTabBar* bar = form->TabBar();
  // A document tab of the same tag comes first: it keeps its text.
  Select(*form, "dbo.orders");
  form->GenerateLaravelMigration(false);
  ASSERT_EQ(2, bar->Count());
  // Kept for the comparison at the end, which shows that the later dependency lists did not write
  // into this tab.
  const std::string document = TabText(*form, &bar->Tab(1));
  ASSERT_NE(std::string::npos, document.find("Schema::create")) << document;
  Select(*form, "dbo.orders");
  form->Action("aShowDepend")->trigger();
  ASSERT_EQ(3, bar->Count());
  EXPECT_EQ("Dependency", bar->Tab(2).Caption);
  // The dependency tab carries the same Tag as the migration document, so the tag alone cannot
  // decide which tab to reuse.
  EXPECT_EQ(2, bar->Tab(2).Tag);
  EXPECT_EQ(&bar->Tab(2), bar->SelectedTab());
  const std::string first = TabText(*form, &bar->Tab(2));
  EXPECT_NE(std::string::npos, first.find("dbo.orders")) << first;
  Select(*form, "dbo.customers");
  form->Action("aShowDepend")->trigger();
  // The second list went into the open tab, so the count stays at three: the details, the document
  // and the dependency list.
  EXPECT_EQ(3, bar->Count()) << "the open text tab is reused";
  const std::string second = TabText(*form, &bar->Tab(2));
  EXPECT_NE(std::string::npos, second.find("dbo.customers")) << second;
  EXPECT_EQ(document, TabText(*form, &bar->Tab(1))) << "the document tab keeps its own text";
  EXPECT_EQ(&bar->Tab(2), bar->SelectedTab());
}

TEST_F(SchemaViewCommandsTest, SchemaDetailsNeverClosesAndAClosedTextTabTakesItsForm) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  TLTabBar* bar = form->TabBar();
  // The first tab refuses to close, which keeps one tab to fall back on when the others go.
  EXPECT_FALSE(bar->TryCloseTab(*form->DetailsTab()));
  EXPECT_EQ(1, bar->Count());
  Select(*form, "dbo.orders");
  form->NewTxtPanel("Notes", "some text");
  ASSERT_EQ(2, bar->Count());
  TLTabBarItem* notes = &bar->Tab(1);
  EXPECT_EQ(37, notes->ImageIndex);
  EXPECT_EQ(1, form->TabItemID(notes));
  // A QPointer turns null when its object is deleted, so the test can ask later whether the form
  // is gone without touching freed memory.
  QPointer<TfSchemaDetails> panel = form->TabForm(notes);
  ASSERT_FALSE(panel.isNull());
  EXPECT_TRUE(panel->isVisibleTo(form->Widget()));
  EXPECT_FALSE(form->Details()->isVisibleTo(form->Widget())) << "the tab's form takes the place of the details";
  // Ctrl+Shift+W closes the selected tab.
  QKeyEvent close(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
  // True means that the view took the key. The event is handed straight to the handler, so the
  // focus plays no part in it.
  EXPECT_TRUE(form->FormKeyDown(&close));
  ReleaseModifiers(form->Widget());
  Pump();
  // Forms are freed through Qt's deferred deletion, which ordinary event processing may leave
  // waiting at this loop level. Sending those events explicitly makes the null check below
  // reliable.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(1, bar->Count());
  EXPECT_TRUE(panel.isNull()) << "its form went with it";
  // With the closed tab gone, the selection has to land on the details and their panel has to come
  // back.
  EXPECT_EQ(form->DetailsTab(), bar->SelectedTab());
  EXPECT_TRUE(form->Details()->isVisibleTo(form->Widget()));
}

TEST_F(SchemaViewCommandsTest, QueryTabsShowTheQueryButtonsAndOnlyTextTabsGoWithARefresh) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  Select(*form, "dbo.orders");
  form->Action("aNewQry")->trigger();
  TLTabBar* bar = form->TabBar();
  ASSERT_EQ(2, bar->Count());
  EXPECT_EQ("Query", bar->Tab(1).Caption);
  // Tag 0 is what the query tabs carry in these tests, where document and dependency tabs carry 2.
  EXPECT_EQ(0, bar->Tab(1).Tag);
  // isVisibleTo asks whether the button would show if the view did, so the answer does not depend
  // on the window being on screen.
  EXPECT_TRUE(form->Button("bRunQuery")->isVisibleTo(form->Widget()));
  EXPECT_TRUE(form->Action("aRunQuery")->isEnabled());
  // Create Query writes the focused object's select.
  form->Action("aMakeQuery")->trigger();
  EXPECT_NE(std::string::npos, TabText(*form, &bar->Tab(1)).find("orders")) << TabText(*form, &bar->Tab(1));
  // Back on "Schema Details" the query buttons go.
  bar->SetSelectedTab(form->DetailsTab());
  Pump();
  EXPECT_FALSE(form->Button("bRunQuery")->isVisibleTo(form->Widget()));
  EXPECT_FALSE(form->Action("aRunQuery")->isEnabled());
  // Text tabs are never kept: a refresh closes them, while the query tab, a custom tab, stays.
  form->NewTxtPanel("Notes", "x");
  ASSERT_EQ(3, bar->Count());
  // The reload runs on after this call returns, so the tabs are counted only once the view is no
  // longer pending.
  form->Refresh();
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  Pump();
  // Two tabs remain: the details and the query.
  ASSERT_EQ(2, bar->Count());
  EXPECT_EQ("Query", bar->Tab(1).Caption);
}

TEST_F(SchemaViewCommandsTest, GeneratorsOpenTheirTabsOrSayWhatIsMissing) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  TLTabBar* bar = form->TabBar();
  // The migration document of one table, as a document tab.
  Select(*form, "dbo.orders");
  // The argument says whether Shift was held: false makes the migration document and true the JSON
  // layout.
  form->GenerateLaravelMigration(false);
  ASSERT_EQ(2, bar->Count());
  EXPECT_EQ("Laravel 13 Doc - orders", bar->Tab(1).Caption);
  EXPECT_EQ(2, bar->Tab(1).Tag);
  EXPECT_FALSE(form->Button("bRunQuery")->isVisibleTo(form->Widget()));
  // With Shift: the table's JSON layout in a query tab.
  Select(*form, "dbo.orders");
  // The JSON layout opens as a further tab and does not replace the document, hence three.
  form->GenerateLaravelMigration(true);
  ASSERT_EQ(3, bar->Count());
  EXPECT_EQ("Query", bar->Tab(2).Caption);
  EXPECT_EQ(0, bar->Tab(2).Tag);
  EXPECT_NE(std::string::npos, TabText(*form, &bar->Tab(2)).find("JSON Layout of the table"));
  // A view is no table.
  Select(*form, "dbo.v_orders");
  form->MakeJsonTable();
  EXPECT_TRUE(Toasted("Select a table from the Schema tree"));
  // An unchanged count shows that the refusal opened no empty tab.
  EXPECT_EQ(3, bar->Count());
  // Without a focused node.
  CloseViewToasts();
  // The earlier toasts were closed just above, so the one found next has to come from this call.
  form->Tree()->View()->setCurrentIndex(QModelIndex());
  form->GenerateDependsList();
  EXPECT_TRUE(Toasted("Select an object from the Schema tree"));
  EXPECT_EQ(3, bar->Count());
}

// The Actions menu's "Generate Laravel Migration" item: a click gives the migration document of
// the selected table, or of every table when the Tables group is selected; a click with Shift
// held gives the table's JSON layout. Without a table or group selected the generators refuse.
TEST_F(SchemaViewCommandsTest, TheMigrationMenuItemFollowsTheSelectionAndTheShiftKey) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  TLTabBar* bar = form->TabBar();
  // Found by its object name, since the test goes through the menu item itself and so covers how
  // its click picks a generator.
  QAction* item = form->ActionsMenu()->findChild<QAction*>("GenerateLaravelMigration1");
  ASSERT_NE(nullptr, item);
  EXPECT_EQ("Generate Laravel Migration", item->text().toStdString());
  Select(*form, "dbo.orders");
  item->trigger();
  ASSERT_EQ(2, bar->Count());
  EXPECT_EQ("Laravel 13 Doc - orders", bar->Tab(1).Caption);
  // Shift held at the click.
  QWindow* window = form->Widget()->window()->windowHandle();
  ASSERT_NE(nullptr, window);
  QTest::keyPress(window, Qt::Key_Shift, Qt::ShiftModifier);
  // Confirms that the application sees Shift as held. Otherwise the item would take its plain path
  // and the failure would show up far from its cause.
  ASSERT_TRUE(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
  Select(*form, "dbo.orders");
  item->trigger();
  // Released before the checks, so that a failing one cannot leave Shift down for the rest of the
  // run.
  QTest::keyRelease(window, Qt::Key_Shift, Qt::NoModifier);
  ASSERT_EQ(3, bar->Count());
  EXPECT_EQ("Query", bar->Tab(2).Caption);
  EXPECT_NE(std::string::npos, TabText(*form, &bar->Tab(2)).find("JSON Layout of the table"));
  // The Tables group: every table of the schema in one document.
  TSchemaTreeNodes& nodes = form->Tree()->Nodes();
  // Stays at -1 while nothing is found. The loop ends at the first group whose text is "Tables",
  // and the assertion after it stops the test if there was none.
  int group = -1;
  for (int node = 0; node < nodes.NodeCount() && group < 0; ++node)
    if (nodes.Node(node).Kind == TSchemaNodeKind::snGroup && nodes.Text(node) == "Tables")
      group = node;
  ASSERT_LE(0, group);
  // Select looks for an object by its display name, and a group is no object, so the row is chosen
  // through the model's index for the node.
  form->Tree()->View()->setCurrentIndex(form->Tree()->Model()->IndexOf(group));
  Pump();
  item->trigger();
  ASSERT_EQ(4, bar->Count());
  EXPECT_EQ("Laravel 13 Doc - All Tables", bar->Tab(3).Caption);
  const std::string all = TabText(*form, &bar->Tab(3));
  // Read from the loaded schema, so the expected line follows the fixture when tables are added to
  // it.
  const int tables = form->Schema()->Tables().Count();
  EXPECT_NE(std::string::npos, all.find(fmt::format(" * Mode: all {} tables from the Tables group selection.", tables)));
  EXPECT_NE(std::string::npos, all.find("Schema::create('orders'"));
  // A view is neither a table nor the Tables group.
  Select(*form, "dbo.v_orders");
  item->trigger();
  EXPECT_TRUE(Toasted("Select the Tables group or a table from the Schema tree"));
  // Still four tabs: the view was refused with a toast and no document was made for it.
  EXPECT_EQ(4, bar->Count());
  // Nothing selected: both generators ask for an object.
  CloseViewToasts();
  form->Tree()->View()->setCurrentIndex(QModelIndex());
  form->MakeJsonTable();
  EXPECT_TRUE(Toasted("Select an object from the Schema tree"));
  CloseViewToasts();
  // Closing the toasts in between matters here because both generators show the same text; one
  // left over would satisfy this check.
  form->MakeLaravelTable();
  EXPECT_TRUE(Toasted("Select an object from the Schema tree"));
  EXPECT_EQ(4, bar->Count());
}

// An object dragged from the tree onto a query: a table on an empty editor gives its select
// text; on a query that holds text, or with Shift, the tree's drop text goes in at the caret.
TEST_F(SchemaViewCommandsTest, ATableDroppedFromTheTreeOntoAQueryWritesItsSelectOrItsName) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  form->NewQry("");
  TLTabBar* bar = form->TabBar();
  ASSERT_EQ(2, bar->Count());
  TfSchemaDetails* details = form->TabForm(&bar->Tab(1));
  auto* page = details ? qobject_cast<TDataPage*>(details->DataPage()) : nullptr;
  ASSERT_NE(nullptr, page);
  // The events go to the viewport because that is the widget of a scrolling editor that receives
  // drags and drops.
  QWidget* target = page->Editor().viewport();
  // Plays one whole drag: it selects the table, takes the tree model's own data for that row,
  // enters and drops. The data object has to outlive both events, as they keep a plain pointer to
  // it.
  auto drop = [&](Qt::KeyboardModifiers Mods) {
    Select(*form, "dbo.orders");
    std::unique_ptr<QMimeData> data(
        form->Tree()->Model()->mimeData({form->Tree()->View()->currentIndex()}));
    ASSERT_TRUE(data);
    // The enter event comes first, as in a real drag, and has to be accepted there for a drop to
    // follow.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Mods);
    QCoreApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Mods);
    QCoreApplication::sendEvent(target, &event);
    EXPECT_TRUE(event.isAccepted());
  };
  drop(Qt::NoModifier);
  const std::string select = page->DataSQLText();
  EXPECT_EQ(0u, select.find("SELECT * FROM ")) << select;
  EXPECT_NE(std::string::npos, select.find("orders")) << select;
  // The text ends with a line break and the caret stands after it, which is why the next drop is
  // expected at the very end.
  EXPECT_EQ("\r\n", select.substr(select.size() - 2));
  // The editor holds text now: the name goes in at the caret.
  drop(Qt::NoModifier);
  EXPECT_EQ(select + "dbo.orders", page->DataSQLText());
  // Shift on an empty editor: the name too.
  page->SetDataSQLText("", TDataTextPlace::dtpWhole, true);
  drop(Qt::ShiftModifier);
  EXPECT_EQ("dbo.orders", page->DataSQLText());
}

TEST_F(SchemaViewCommandsTest, FixDatabaseAsksForTheNameAndOpensTheScript) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  std::vector<std::string> asked;
  // The lambda holds this by reference, so changing it between the calls plays another reply. The
  // blanks around "a]b" check that the name is trimmed.
  std::optional<std::string> answer = std::string("  a]b ");
  // Takes the place of the input dialog, which would otherwise wait for a user, and records what
  // the view asked.
  form->AskText = [&](const std::string& Caption, const std::string& Prompt, const std::string& Value) {
    asked = {Caption, Prompt, Value};
    return answer;
  };
  form->FixDatabase();
  // The third text is the value proposed to the user, here the name of the snapshot's database.
  EXPECT_EQ((std::vector<std::string>{"Fix Database", "Database name for repair script:", "sales"}), asked);
  TLTabBar* bar = form->TabBar();
  ASSERT_EQ(2, bar->Count());
  EXPECT_EQ("Fix Database - a]b", bar->Tab(1).Caption);
  // Inside brackets a closing bracket is doubled, so a]b becomes [a]]b]. Left single, it would end
  // the name early and break the script.
  EXPECT_NE(std::string::npos, TabText(*form, &bar->Tab(1)).find("DBCC CHECKDB ([a]]b]) WITH ALL_ERRORMSGS;"));
  // Cancel: nothing; blanks: the toast.
  answer = std::nullopt;
  form->FixDatabase();
  EXPECT_EQ(2, bar->Count());
  answer = std::string("   ");
  form->FixDatabase();
  EXPECT_TRUE(Toasted("Enter a database name before generating the repair script"));
  EXPECT_EQ(2, bar->Count());
}

TEST_F(SchemaViewCommandsTest, FixDatabaseRefusesAMySQLSource) {
  TfSchemaView* form = OpenView("Shop", MySQLSnapshot());
  ASSERT_NE(nullptr, form);
  // Stays false if the source is turned down before the question, so the user is not asked for a
  // name that cannot be used.
  bool asked = false;
  form->AskText = [&](const std::string&, const std::string&, const std::string&) {
    asked = true;
    return std::optional<std::string>("x");
  };
  form->FixDatabase();
  EXPECT_FALSE(asked);
  EXPECT_TRUE(Toasted("Fix Database currently only supports SQL Server schemas"));
  EXPECT_EQ(1, form->TabBar()->Count());
}

TEST_F(SchemaViewCommandsTest, TheFilterExportIsProposedAsDVFAndWrittenInTheFilterListShape) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  // An applied text filter gives the export a row to write, which the read-back at the end looks
  // for.
  form->FindEdit()->setText("orders");
  form->Search().bAddFilterClick(false);
  Pump();
  std::string proposed;
  const fs::path file = fs::path(FProjects) / "DVF_Sales.xml";
  // The filter panel's Export button writes the file.
  TfSchemaViewPanels* panels = form->Panels();
  ASSERT_NE(nullptr, panels);
  // Stands in for the save dialog: it notes the proposed name and answers with a path in the
  // test's own project folder.
  panels->AskSaveFile = [&](const std::string& Proposed) {
    proposed = Proposed;
    return file.string();
  };
  panels->bSaveFilter->click();
  // The proposed name is built from the project's name, "Sales", with the DVF prefix.
  EXPECT_EQ("DVF_Sales.xml", proposed);
  std::ifstream in(file, std::ios::binary);
  // Braces keep this from being read as a function declaration; the empty pair is the
  // end-of-stream iterator.
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  // rfind with position 0 tests the start of the file: a UTF-8 byte order mark and directly after
  // it the two nested FilterList elements.
  EXPECT_EQ(0u, bytes.rfind("\xEF\xBB\xBF<FilterList Class=\"FilterList\"><FilterList>", 0)) << bytes;
  // Read into a fresh list, so the row found below comes from the file and not from the view's own
  // filter.
  TFilterList read;
  ASSERT_TRUE(read.ImportList(file));
  ASSERT_EQ(1, read.Count());
  EXPECT_EQ("orders", read.GetItem(0)->Value);
}

/// The print tab: a stand-in for the browser tab that ends with its command.
class TQuietPrintForm : public TTabForm {
public:
  // Clears the running flag whatever the result was, so the print tab counts as finished as soon
  // as its command is done.
  void ThreadDone(int, TCUAction, TConnectSide, TCommandData&, const TBaseProject*, TStatusResult, bool&) override {
    SetThreadRunning(false);
  }
  bool IsBrowser() const override { return true; }
};

/// Reports that wait until the test lets them go: the print's worker is still reading.
class TBlockedReports : public TReportService {
public:
  // Called by the print's worker. It notes the requested action and then waits, which holds the
  // print in its running state for as long as the test needs. The wait checks its flag, so a
  // release that came earlier or a chance wake-up does no harm.
  bool Print(TBaseProject&, const TPrintData& Request, TManagePreferences*, std::string&) override {
    std::unique_lock<std::mutex> lock(FLock);
    Seen.push_back(Request.PrintAction);
    FWake.wait(lock, [this] { return FReleased; });
    return true;
  }
  // The flag is set under the same lock the worker waits with, so the wake-up cannot fall between
  // its check and its sleep. The flag stays set, so later prints pass straight through and a
  // second call changes nothing.
  void Release() {
    std::lock_guard<std::mutex> lock(FLock);
    FReleased = true;
    FWake.notify_all();
  }
  // Filled by the worker under the lock. The test reads it after the print has ended, when nobody
  // writes to it any more.
  std::vector<TTabPrintAction> Seen;

private:
  std::mutex FLock;
  std::condition_variable FWake;
  bool FReleased = false;
};

// Adds the two replaceable services that printing needs. Both are registered for the whole process
// and not for one window, so a test has to set them before it prints and TearDown has to clear
// them.
class SchemaViewPrintTest : public SchemaViewCommandsTest {
protected:
  // The order matters. A worker still blocked in the report is let go first, so that closing the
  // window does not meet a print that cannot end. The services are taken out after the window that
  // uses them is gone.
  void TearDown() override {
    if (FReports)
      FReports->Release();
    SchemaViewCommandsTest::TearDown();
    SetReportService(nullptr);
    RegisterBrowserTabs(TBrowserTabSupport{});
  }
  // Registers browser support that gives Available as the answer to both questions, so false leads
  // to the refusal and true to the quiet print form. The value is captured by copy because the
  // functions outlive this call.
  void UseBrowser(bool Available) {
    TBrowserTabSupport support;
    support.Initialized = [Available] { return Available; };
    support.Initialize = [Available] { return Available; };
    support.MakeForm = [](TTabManager&, TTabType, QWidget*) -> std::unique_ptr<TTabForm> {
      return std::make_unique<TQuietPrintForm>();
    };
    RegisterBrowserTabs(std::move(support));
  }
  // Shared with the registered service, so the test can still release it and read what it saw.
  // Null in a test that prints without it.
  std::shared_ptr<TBlockedReports> FReports;
};

TEST_F(SchemaViewPrintTest, ARefusedPrintLeavesNothingQueuedForTheNext) {
  UseBrowser(false);
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  form->Action("aPrintTree")->trigger();
  Pump();
  // The request has to leave the list when its tab is refused, or the next print would start with
  // it.
  EXPECT_TRUE(form->GetCurrentProject()->PrintList().empty()) << "a print the tabs refuse stays off the list";
  EXPECT_TRUE(Toasted("Embedded browser components are not available"));
  EXPECT_FALSE(form->PrintRunning());
}

TEST_F(SchemaViewPrintTest, WhileAPrintRunsRefreshIsOff) {
  UseBrowser(true);
  // Registered before the view is opened, so the print started below finds the blocking service in
  // place.
  FReports = std::make_shared<TBlockedReports>();
  SetReportService(FReports);
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  Select(*form, "dbo.orders");
  form->Action("aPrintObject")->trigger();
  // The print starts in the background, so the test pumps until the view reports it; from then on
  // the report holds it there.
  ASSERT_TRUE(PumpUntil([&] { return form->PrintRunning(); }));
  EXPECT_NE(nullptr, FMaster->Tabs()->FindActiveTab(FEntry, {TTabType::ttPrint}));
  EXPECT_FALSE(form->Action("aRefreshSchema")->isEnabled());
  TfSchemaTree* tree = form->Tree();
  // Called directly, since the disabled action would not pass the call on. This shows that Refresh
  // itself holds back, too.
  form->Refresh();
  EXPECT_FALSE(form->IsPending()) << "no reload while the print's worker reads the schema";
  // The same tree object is still in place, so nothing was rebuilt behind the running print.
  EXPECT_EQ(tree, form->Tree());
  FReports->Release();
  // Waits for both the end of the print and the return of the action, because the two need not
  // change in the same turn of the event loop.
  ASSERT_TRUE(PumpUntil([&] { return !form->PrintRunning() && form->Action("aRefreshSchema")->isEnabled(); }));
  ASSERT_EQ(1u, FReports->Seen.size());
  // The worker was asked for the one selected object, so the action's choice reached the report
  // unchanged.
  EXPECT_EQ(TTabPrintAction::tpaSCSelectedObject, FReports->Seen[0]);
  EXPECT_TRUE(form->GetCurrentProject()->PrintList().empty()) << "the command took its one request";
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

TEST_F(SchemaViewCommandsTest, SwitchWindowPaneMovesTheFocusBetweenTheTwoPanesOnly) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  // Qt gives the keyboard focus to a widget only in the active window, so without this the
  // hasFocus checks would fail offscreen.
  QApplication::setActiveWindow(FMaster.get());
  Select(*form, "dbo.orders");
  TfSchemaDetails* details = form->Details();
  // The columns page shows the grid and the properties side by side, the two panes that the
  // command moves between.
  details->SelectTab(dtColumns);
  Pump();
  details->Grid()->setFocus();
  ASSERT_TRUE(details->Grid()->hasFocus());
  form->Action("aSwitchResults")->trigger();
  EXPECT_TRUE(details->Props()->hasFocus()) << "from the grid to the properties";
  // The way back goes through the view's key handler, so both the action and the key are covered.
  QKeyEvent f7(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
  EXPECT_TRUE(form->FormKeyDown(&f7));
  EXPECT_TRUE(details->Grid()->hasFocus()) << "and back";
  // The focus in neither pane: nothing moves.
  form->FindEdit()->setFocus();
  form->SwitchPane();
  EXPECT_TRUE(form->FindEdit()->hasFocus());
}

TEST_F(SchemaViewCommandsTest, FocusActionsAndTheTabMessageReshowTheSelectedTab) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  QApplication::setActiveWindow(FMaster.get());
  form->Action("aFindorFilter")->trigger();
  EXPECT_TRUE(form->FindEdit()->hasFocus());
  form->Action("aFocusTree")->trigger();
  EXPECT_TRUE(form->Tree()->View()->hasFocus());
  form->NewQry("select 1");
  TLTabBarItem* query = form->TabBar()->SelectedTab();
  TfSchemaDetails* panel = form->TabForm(query);
  ASSERT_NE(nullptr, panel);
  // Hidden by hand so that the message has something to repair; a panel that was visible all along
  // would pass without it.
  panel->hide();
  // Message 11037: the tab manager brought the tab to the front.
  PostWindowMessage(form->Widget(), wmPMSelected);
  Pump();
  EXPECT_TRUE(panel->isVisibleTo(form->Widget()));
  // The query buttons have to come back as well, so the message restores the whole state of the
  // selected tab and not just its panel.
  EXPECT_TRUE(form->Button("bRunQuery")->isVisibleTo(form->Widget()));
}

TEST_F(SchemaViewCommandsTest, NoStarViewsShowTheTextPanelMessage) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  // Run on the fixture as it is, whose views list their columns. The empty result still opens a
  // tab, so the user gets an answer.
  form->GenerateStarViewList();
  TLTabBar* bar = form->TabBar();
  ASSERT_EQ(2, bar->Count());
  EXPECT_EQ("Refresh Star Views", bar->Tab(1).Caption);
  EXPECT_EQ("No Star (*) Views or Functions found", TabText(*form, &bar->Tab(1)));
}

TEST_F(SchemaViewCommandsTest, AStarViewsRefreshScriptAndTheReplicationScriptsOpenAsQueryTabs) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  auto* schema = dynamic_cast<TBaseSchema*>(form->Schema());
  ASSERT_NE(nullptr, schema);
  ASSERT_NE(nullptr, schema->GetViews());
  TBaseDefinition* view = nullptr;
  // Takes the first item that carries a definition; later ones are skipped once view is set.
  for (TObject* item : *schema->GetViews())
    if (auto* definition = dynamic_cast<TBaseDefinition*>(item); definition && !view)
      view = definition;
  ASSERT_NE(nullptr, view) << "the snapshot has a view";
  // Rewrites the view in the loaded schema, so the generator has a star to find. It has to come
  // before the call, which reads the definitions at that moment.
  view->SetDefinition("CREATE VIEW dbo.v_star AS SELECT * FROM dbo.orders");
  TLTabBar* bar = form->TabBar();
  form->GenerateStarViewList();
  ASSERT_EQ(2, bar->Count()) << "the script opens in a query tab";
  const std::string star = TabText(*form, &bar->Tab(1));
  EXPECT_NE(std::string::npos, star.find("sp_refreshview")) << star;

  // The replication scripts: offered in the menu only for a publisher; asked for anyway, two
  // query tabs, the drops first.
  auto* articles = form->Widget()->findChild<QAction*>("ReplicationScript1");
  ASSERT_NE(nullptr, articles);
  EXPECT_FALSE(articles->isEnabled()) << "this database publishes nothing";
  form->GenerateArticles();
  // Four tabs: the details, the refresh script, the script with the drops and the one that creates
  // the articles.
  ASSERT_EQ(4, bar->Count());
  EXPECT_NE(std::string::npos, TabText(*form, &bar->Tab(2)).find("not configured for replication"))
      << TabText(*form, &bar->Tab(2));
  EXPECT_NE(std::string::npos, TabText(*form, &bar->Tab(3)).find("not a publisher for replication"))
      << TabText(*form, &bar->Tab(3));
}

TEST_F(SchemaViewCommandsTest, TheItemFilterPanelTakesTheTextFilterWhenItHasSetItsHooks) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  std::vector<std::string> calls;
  // Plays the panel's memory of the applied text: the set hook fills it, the clear hook empties
  // it, and the view reads it back through GetRemoteFilter.
  std::string applied;
  form->Search().ItemFilter.SetRemoteTextFilter = [&](const std::string& Text, int Object, int Operator, bool Case) {
    calls.push_back(fmt::format("set {} {} {} {}", Text, Object, Operator, Case));
    applied = Text;
  };
  form->Search().ItemFilter.RemoteClearAll = [&] {
    calls.push_back("clear");
    applied.clear();
  };
  form->Search().ItemFilter.GetRemoteFilter = [&] { return applied; };
  form->Search().ItemFilter.SetCaseButton = [&](bool On) { calls.push_back(fmt::format("case {}", On)); };
  // Ticked before the filter is added, so the hook is expected to receive true as its last
  // argument.
  form->Action("mCase")->setChecked(true);
  form->FindEdit()->setText("orders");
  form->Search().bAddFilterClick(false);
  form->FindEdit()->setText("other");
  // Box and applied text differ, so this click just puts "orders" back. It changes no filter and
  // therefore leaves no entry in calls.
  form->Search().eFindRightButtonClick();
  EXPECT_EQ("orders", form->FindEdit()->text().toStdString());
  form->Search().eFindRightButtonClick();
  form->Search().SetCaseSensitive(false);
  // The whole list is compared, so an extra call or another order fails. The restoring click is
  // missing from it on purpose.
  const std::vector<std::string> expected = {
      fmt::format("set orders {} {} true", int(TFilterObject::fioData), int(TFilterOperator::foContains)), "clear",
      "case false"};
  EXPECT_EQ(expected, calls);
  EXPECT_EQ(0, FEntry->FilterList()->Count()) << "the view's own quick row is not used beside the panel's";
}

TEST_F(SchemaViewCommandsTest, ALoadPutsTheAppliedTextFilterBackInTheSearchBox) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  form->FindEdit()->setText("orders");
  form->Search().bAddFilterClick(false);
  Pump();
  form->FindEdit()->clear();
  form->Search().eFindRightButtonClick();
  Pump();
  form->FindEdit()->setText("cust");
  form->Search().bAddFilterClick(false);
  Pump();
  // The box is emptied without applying, so the text it shows after the load has to come from the
  // stored filter.
  form->FindEdit()->clear();
  form->Load();
  Pump();
  EXPECT_EQ("cust", form->FindEdit()->text().toStdString());
  EXPECT_TRUE(form->Search().ClearButtonShown());
  EXPECT_FALSE(form->Search().FilterSummary().empty()) << "the load applies the filter";
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

TEST_F(SchemaViewCommandsTest, TheKeysReachTheirActionsFromTheTree) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  QApplication::setActiveWindow(FMaster.get());
  Select(*form, "dbo.orders");
  QTreeView* tree = form->Tree()->View();
  tree->setFocus();
  // Alt+R through the tree's key handler.
  QTest::keyClick(tree, Qt::Key_R, Qt::AltModifier);
  EXPECT_TRUE(form->Action("mRegEx")->isChecked());
  QTest::keyClick(tree, Qt::Key_R, Qt::AltModifier);
  EXPECT_FALSE(form->Action("mRegEx")->isChecked());
  // Ctrl+Shift+F focuses the search box.
  QTest::keyClick(tree, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(form->FindEdit()->hasFocus());
  // Ctrl+N opens a query tab.
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_N, Qt::ControlModifier);
  Pump();
  EXPECT_EQ(2, form->TabBar()->Count());
  EXPECT_EQ("Query", form->TabBar()->SelectedTab()->Caption);
  // Alt+Left goes back to "Schema Details".
  tree->setFocus();
  // The selection goes back to the details while the query tab opened a moment ago stays in the
  // bar.
  QTest::keyClick(tree, Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(form->DetailsTab(), form->TabBar()->SelectedTab());
  ReleaseModifiers(form->Widget());
}

TEST_F(SchemaViewCommandsTest, TheDetailsAltKeysReachTheEditorsBeforeTheMergedMenus) {
  // The tab's "&Edit" menu sits in the window's menu bar, whose mnemonic Alt+E is a window
  // shortcut: the editors' menu and the search options' keys must still reach the details
  // panel that owns them (the data grid's and the query editor's are in the live schema view test, a snapshot
  // having neither).
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  QApplication::setActiveWindow(FMaster.get());
  bool edit_in_bar = false;
  for (QAction* item : FMaster->menuBar()->actions())
    edit_in_bar = edit_in_bar || (item->menu() && item->isVisible() && item->menu()->title() == "&Edit");
  // If the menu were not in the bar, nothing would compete for Alt+E and the test would pass
  // without proving its point.
  ASSERT_TRUE(edit_in_bar);
  Select(*form, "dbo.orders");
  TfSchemaDetails* details = form->Details();
  details->SelectTab(dtSQL);
  Pump();
  TSynEdit* sql = details->SQLText();
  sql->setFocus();
  ASSERT_TRUE(sql->hasFocus());
  QTest::keyClick(sql, Qt::Key_E, Qt::AltModifier);
  EXPECT_TRUE(details->TextActions()->isVisible()) << "Alt+E in the SQL text";
  // Closed before the next key, which the open popup would otherwise take in place of the editor.
  details->TextActions()->hide();
  QAction* whole = details->MenuAction("mWholeWords");
  // Compared with its former state, so the check does not depend on how the option was set when
  // the panel opened.
  const bool whole_before = whole->isChecked();
  QTest::keyClick(sql, Qt::Key_W, Qt::AltModifier);
  EXPECT_NE(whole_before, whole->isChecked()) << "Alt+W in the SQL text";

  EXPECT_FALSE(FMaster->menuBar()->activeAction()) << "the menu bar stayed closed";
  ReleaseModifiers(form->Widget());
}

TEST_F(SchemaViewCommandsTest, TheTabAndFilterCommandsLeaveTheirTracePoints) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  QApplication::setActiveWindow(FMaster.get());
  Select(*form, "dbo.orders");
  // The trace list belongs to the process and already holds the points of the opening, so its
  // length marks where this test's own part begins.
  const size_t before = ProcessTraceList().Snapshot().size();
  TLTabBar* bar = form->TabBar();
  form->Action("aNewQry")->trigger();
  Pump();
  form->Action("aRunQuery")->trigger();
  Pump();
  // The first call opens the text tab and the second finds it open and updates it; the two paths
  // leave different points, 3325 and 3337.
  form->Action("aShowDepend")->trigger();
  form->Action("aShowDepend")->trigger();
  PostWindowMessage(form->Widget(), wmPMSelected);
  Pump();
  bar->TryCloseTab(*bar->SelectedTab());
  Pump();
  bar->SetSelectedTab(form->DetailsTab());
  Pump();
  form->FindEdit()->setText("orders");
  PressInFind(*form, Qt::NoModifier);
  Pump();
  const TAI all = ProcessTraceList().Snapshot();
  // Keeps what was added since the mark: with 40 points before and 55 now, the last 15. The
  // minimum keeps the start inside the list should it have become shorter.
  const TAI trace(all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end());
  struct TPoint {
    int32_t Id;
    const char* Where;
  } points[] = {
      {3301, "New Query"},   {3324, "NewQry"},           {3305, "Run Query"},         {3325, "NewTxtPanel"},
      {3337, "UpdateTxtPanel"}, {3328, "the tab's 11037"}, {3335, "a tab's close query"}, {3336, "a tab selected"},
      {3334, "Schema Details selected"}, {3312, "bFilterClosed"}, {3302, "ApplyFilterMsg"},
  };
  // Each point has to occur at least once; neither the order nor the number of times is checked.
  for (const TPoint& p : points)
    EXPECT_NE(trace.end(), std::find(trace.begin(), trace.end(), p.Id)) << p.Id << " " << p.Where;
}

TEST_F(SchemaViewCommandsTest, ClosingAQueryTabOrTheViewWithAnEditedLargeScriptAsksFirst) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  form->NewQry("");
  Pump();
  TLTabBar* bar = form->TabBar();
  TLTabBarItem* query = bar->SelectedTab();
  TfSchemaDetails* panel = form->TabForm(query);
  ASSERT_NE(nullptr, panel);
  TScriptFiles* files = panel->ScriptFiles();
  ASSERT_NE(nullptr, files);
  std::vector<std::string> questions;
  // The reply the questions get. The lambda holds it by reference, so assigning to it later
  // changes the next answer.
  int answer = mrCancel;
  // Replaces the message box, which would block the test, and keeps the titles so that the
  // questions can be counted.
  files->Ui().Ask = [&](const std::string& Title, const std::string&, TMsgDlgType, TMsgDlgButtons) {
    questions.push_back(Title);
    return answer;
  };
  // One byte above what the editor reads whole: the file stays on disk behind the store.
  const fs::path script = fs::path(FProjects) / "large.sql";
  {
    std::ofstream out(script, std::ios::binary);
    const std::string line = "select 1;\r\n";
    // Writes whole lines of 11 bytes until the total reaches 20000001, which takes 1818182 lines
    // or 20000002 bytes. The inner block then closes the stream, so the file is complete before it
    // is loaded.
    for (int64_t written = 0; written < 20000001; written += static_cast<int64_t>(line.size()))
      out << line;
  }
  files->LoadScriptFile(script);
  ASSERT_TRUE(PumpUntil([&] { return !files->Loading(); }));
  // Confirms that the script took the large-file path; a file read whole into the editor would
  // test something else.
  ASSERT_TRUE(files->HoldsLargeFile());
  auto* page = qobject_cast<TDataPage*>(panel->DataPage());
  ASSERT_NE(nullptr, page);
  page->Editor().SetCaretXY({1, 1});
  // Nothing is selected, so this inserts a line at the start of the script and makes it count as
  // edited.
  page->Editor().SetSelText("-- edited\r\n");

  // Ctrl+Shift+W: Cancel keeps the tab; the view's close asks as well.
  QKeyEvent close(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(form->FormKeyDown(&close));
  Pump();
  EXPECT_EQ(std::vector<std::string>{"Unsaved Changes"}, questions);
  EXPECT_EQ(2, bar->Count()) << "Cancel keeps the query tab";
  // False means that the view must stay open. The reply is still Cancel, and the second entry in
  // questions shows that it was really asked again.
  EXPECT_FALSE(form->CloseQuery()) << "closing the view asks too";
  EXPECT_EQ(2u, questions.size());
  // No: the tab closes and the edits go.
  answer = mrNo;
  // The same event object can be used again because it is passed to the handler directly and was
  // never given to the event queue.
  EXPECT_TRUE(form->FormKeyDown(&close));
  Pump();
  EXPECT_EQ(1, bar->Count());
  ReleaseModifiers(form->Widget());
}

} // namespace
} // namespace orv::ui
