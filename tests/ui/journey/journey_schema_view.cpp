// The schema view as a user works it on a live database (MariaDB, then PostgreSQL): a schema
// view project typed into the editor and run; every kind of object the loader gives sits in the
// tree under its object list (a table's columns under the table, its indexes, keys, checks,
// full-text indexes and triggers on its own pages); a group's list, the tree's filter and find;
// the texts of views, routines and the other definitions; the data page of a table, a cell's
// zoom, and a data search over a table large enough that it is still running when the user
// clears it; a query tab; Refresh.

#include "app/tab_model.h"
#include "core/base_object.h"
#include "journey_checks.h"
#include "journey_steps.h"
#include "loader/mysql/mysql_test_database.h"
#include "loader/postgres/pg_test_database.h"
#include "support/test_servers.h"
#include "ui/dialogs/find_replace_dlg.h"
#include "ui/projects/edit_project_form.h"
#include "ui/schema/data_page.h"
#include "ui/schema/schema_details.h"
#include "ui/schema/schema_tree.h"
#include "ui/schema/schema_view.h"
#include "ui/schema/schema_view_panels.h"
#include "ui/schema/zoom_detail.h"
#include "ui/shell/master_form.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/widgets/syn_edit.h"
#include "ui/widgets/vt_table_setup.h"
#include "ui/widgets/tab_bar.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace orv::ui::journey {
namespace {

TTabItem* SvActiveTab(TfMainWindow& Window) { return Window.Tabs() ? Window.Tabs()->ActiveTabItem() : nullptr; }

template <class T>
T* SvActiveForm(TfMainWindow& Window) {
  TTabItem* tab = SvActiveTab(Window);
  return tab && tab->Form ? dynamic_cast<T*>(tab->Form.get()) : nullptr;
}

void SvSettle(int Ms = 400) { QTest::qWait(Ms); }

/// A key with Shift or Ctrl held, then the modifier let go: Qt Test's chord alone leaves the
/// modifier down in the application's state, where the next click would read it.
void SvChord(QWidget* Target, Qt::Key Key, Qt::KeyboardModifiers Modifiers) {
  QTest::keyClick(Target, Key, Modifiers);
  if (Modifiers & Qt::ControlModifier)
    QTest::keyRelease(Target, Qt::Key_Control);
  if (Modifiers & Qt::ShiftModifier)
    QTest::keyRelease(Target, Qt::Key_Shift);
  if (Modifiers & Qt::AltModifier)
    QTest::keyRelease(Target, Qt::Key_Alt);
}

/// Alt+E in Target pops up Menu (the tab's "&Edit" menu in the window's bar must not take it);
/// the menu then closes.
void SvAltEOpens(QWidget* Target, QMenu* Menu, const std::string& What, const std::string& Step) {
  ASSERT_NE(Menu, nullptr) << "[" << Step << "] " << What << " has no menu";
  // The menu bar's mnemonics answer only in the active window, as the user's keys do.
  Target->window()->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(Target->window())) << "[" << Step << "] the window is not active";
  Target->setFocus();
  SvSettle(100);
  SvChord(Target, Qt::Key_E, Qt::AltModifier);
  SvSettle(200);
  EXPECT_TRUE(Menu->isVisible()) << "[" << Step << "] Alt+E in " << What << " did not open its menu";
  Menu->hide();
  SvSettle(100);
}

void SvClick(QAbstractButton* Button) {
  ASSERT_NE(Button, nullptr);
  ASSERT_TRUE(Button->isVisible() && Button->isEnabled()) << WidgetPath(Button) << " cannot be clicked";
  QTest::mouseClick(Button, Qt::LeftButton, Qt::NoModifier, Button->rect().center());
}

/// The visible push button of that caption under Top.
QPushButton* SvButton(QWidget* Top, const QString& Caption) {
  for (QPushButton* button : Top->findChildren<QPushButton*>())
    if (button->isVisible() && button->text().remove('&') == Caption)
      return button;
  return nullptr;
}

/// One object of the fixture: the tree's object list it belongs to, its bare name, and a word
/// its text on the SQL page holds.
struct TSvObject {
  QString Group;
  QString Name;
  QString TextHolds;
};

/// A page of a table's structure and a name its grid lists.
struct TSvTablePage {
  QString Table;
  int Page = dtColumns;
  QString Lists;
};

/// What a fixture database holds and where the schema view is to show it.
struct TSvFixture {
  std::string Step;
  std::string Project;
  QString Kind;
  std::vector<TSvObject> Objects;
  std::vector<TSvTablePage> Pages;
  /// A table's trigger: on the table's Triggers page, never an object of the tree.
  QString Trigger;
  QString TriggerTable;
  /// A small table whose data page shows SmallRows rows, a large one of BigRows rows whose
  /// last row alone holds "the needle".
  QString SmallTable;
  int SmallRows = 0;
  QString BigTable;
  int BigRows = 0;
  /// A query whose one row counts the large table's rows.
  QString CountQuery;
};

/// Whether a node's text names the object: its bare name, after its owner, before a routine's
/// arguments.
bool SvNamed(const QString& Text, const QString& Name) {
  QString text = Text;
  if (const int arguments = text.indexOf('('); arguments > 0)
    text.truncate(arguments);
  return text.compare(Name, Qt::CaseInsensitive) == 0 || text.endsWith("." + Name, Qt::CaseInsensitive);
}

QModelIndex SvGroup(QTreeView& View, const QString& Group) {
  QAbstractItemModel* model = View.model();
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex index = model->index(row, 0);
    if (index.data().toString() == Group)
      return index;
  }
  return {};
}

QModelIndex SvChild(QTreeView& View, const QModelIndex& Parent, const QString& Name) {
  QAbstractItemModel* model = View.model();
  for (int row = 0; row < model->rowCount(Parent); ++row) {
    const QModelIndex index = model->index(row, 0, Parent);
    if (SvNamed(index.data().toString(), Name))
      return index;
  }
  return {};
}

/// The tree as the user sees it once every group is open: each group and its objects.
std::string SvTreeListing(QTreeView& View) {
  QAbstractItemModel* model = View.model();
  std::string text;
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex group = model->index(row, 0);
    text += "  " + group.data().toString().toStdString() + ":";
    const int count = model->rowCount(group);
    for (int child = 0; child < count && child < 12; ++child)
      text += " " + model->index(child, 0, group).data().toString().toStdString();
    if (count > 12)
      text += " ... (" + std::to_string(count) + ")";
    text += "\n";
  }
  return text;
}

/// A click on the node, scrolled into view first as the user scrolls to it.
void SvClickNode(QTreeView& View, const QModelIndex& Index) {
  View.scrollTo(Index);
  EXPECT_TRUE(View.viewport()->rect().contains(View.visualRect(Index).center()))
      << Index.data().toString().toStdString() << " does not show in the tree";
  QTest::mouseClick(View.viewport(), Qt::LeftButton, Qt::NoModifier, View.visualRect(Index).center());
  SvSettle();
}

/// A double click opens a closed node.
void SvOpenNode(QTreeView& View, const QModelIndex& Index) {
  if (View.isExpanded(Index))
    return;
  View.scrollTo(Index);
  QTest::mouseDClick(View.viewport(), Qt::LeftButton, Qt::NoModifier, View.visualRect(Index).center());
  SvSettle(200);
}

/// Opens the object's group and clicks the object; the details panel then shows it.
bool SvSelectObject(TfSchemaView& View, const QString& Group, const QString& Name, const std::string& Step) {
  QTreeView& tree = *View.Tree()->View();
  const QModelIndex group = SvGroup(tree, Group);
  if (!group.isValid()) {
    ADD_FAILURE() << "[" << Step << "] the tree has no \"" << Group.toStdString() << "\"";
    return false;
  }
  SvOpenNode(tree, group);
  const QModelIndex object = SvChild(tree, group, Name);
  if (!object.isValid()) {
    ADD_FAILURE() << "[" << Step << "] \"" << Group.toStdString() << "\" does not list " << Name.toStdString();
    return false;
  }
  SvClickNode(tree, object);
  TBaseObject* shown = View.Details() ? View.Details()->Details() : nullptr;
  EXPECT_TRUE(shown && QString::fromStdString(shown->GetName()).compare(Name, Qt::CaseInsensitive) == 0)
      << "[" << Step << "] a click on " << Name.toStdString() << " shows "
      << (shown ? shown->GetName() : std::string("nothing"));
  return shown != nullptr;
}

/// A click on a tab of the details panel's bar.
void SvClickDetailsTab(TfSchemaDetails& Details, int ID, const std::string& Step) {
  TLTabBarItem* item = Details.Tab(ID);
  ASSERT_TRUE(item && item->Visible && Details.TabVisible(ID)) << "[" << Step << "] details tab " << ID << " is hidden";
  // The whole tab shows, and nothing lies over the spot the user clicks.
  TLTabBar* bar = Details.TabBar();
  EXPECT_TRUE(bar->rect().contains(item->DisplayRect))
      << "[" << Step << "] the tab \"" << item->Caption << "\" is cut off: it lies at x " << item->DisplayRect.x()
      << " to " << item->DisplayRect.right() << " of a bar " << bar->width() << " px wide";
  const QPoint spot = item->DisplayRect.center();
  QWidget* top = bar->window();
  QWidget* under = top->childAt(top->mapFromGlobal(bar->mapToGlobal(spot)));
  EXPECT_EQ(under, bar) << "[" << Step << "] the tab \"" << item->Caption << "\" lies under "
                        << (under ? WidgetPath(under) : std::string("nothing"));
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, spot);
  SvSettle();
  EXPECT_EQ(Details.SelectedTabID(), ID) << "[" << Step << "] a click on \"" << item->Caption << "\" did not select it";
}

/// Whether any cell of the structure grid holds Text.
int SvGridRowHolding(TfSchemaDetails& Details, const QString& Text) {
  QAbstractItemModel* model = Details.Grid()->model();
  for (int row = 0; row < model->rowCount(); ++row)
    for (int column = 0; column < model->columnCount(); ++column)
      if (model->index(row, column).data().toString().contains(Text, Qt::CaseInsensitive))
        return row;
  return -1;
}

/// The checks and picture of every step, and the tree keeps room to read its names: nothing
/// the details panel shows widens it so far that the splitter squeezes the tree.
void SvAfterStep(TfMainWindow& Window, TfSchemaView& View, const std::string& Step) {
  if (QTreeView* tree = View.Tree() ? View.Tree()->View() : nullptr; tree && tree->isVisible()) {
    EXPECT_GE(tree->width(), 150) << "[" << Step << "] the schema tree is squeezed to " << tree->width() << " px";
  }
  AfterStep(Window, Step);
}

TDataPage* SvDataPage(TfSchemaDetails& Details) { return dynamic_cast<TDataPage*>(Details.DataPage()); }

/// The tree: every object of the fixture under its list, a table's columns under it, and the
/// table's trigger nowhere among the objects.
void SvCheckTree(TfMainWindow& Window, TfSchemaView& View, const TSvFixture& F) {
  QTreeView& tree = *View.Tree()->View();
  for (const TSvObject& object : F.Objects) {
    const QModelIndex group = SvGroup(tree, object.Group);
    if (group.isValid())
      SvOpenNode(tree, group);
  }
  const std::string listing = SvTreeListing(tree);
  std::fprintf(stderr, "journey: the %s schema view's tree:\n%s", F.Step.c_str(), listing.c_str());
  for (const TSvObject& object : F.Objects) {
    const QModelIndex group = SvGroup(tree, object.Group);
    EXPECT_TRUE(group.isValid()) << "[" << F.Step << "] no group \"" << object.Group.toStdString() << "\" for "
                                 << object.Name.toStdString() << "; the tree:\n"
                                 << listing;
    if (group.isValid()) {
      EXPECT_TRUE(SvChild(tree, group, object.Name).isValid())
          << "[" << F.Step << "] \"" << object.Group.toStdString() << "\" does not list " << object.Name.toStdString()
          << "; the tree:\n"
          << listing;
    }
  }
  // A table's trigger belongs to its table: the schema holds no trigger list of its own for it.
  QAbstractItemModel* model = tree.model();
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex group = model->index(row, 0);
    EXPECT_FALSE(SvChild(tree, group, F.Trigger).isValid())
        << "[" << F.Step << "] the table trigger " << F.Trigger.toStdString() << " is an object of \""
        << group.data().toString().toStdString() << "\"";
  }
  SvAfterStep(Window, View, F.Step + "-tree");
}

/// A group's node lists its objects in the details area; the box above the tree filters the
/// tree by name (Shift+Enter) and finds an object (Ctrl+Enter); an empty box and Enter lift the
/// filter.
void SvCheckGroupFilterAndFind(TfMainWindow& Window, TfSchemaView& View, const TSvFixture& F) {
  QTreeView& tree = *View.Tree()->View();
  const QModelIndex tables = SvGroup(tree, "Tables");
  ASSERT_TRUE(tables.isValid());
  SvClickNode(tree, tables);
  TGroupInfoView* list = View.GroupInfo();
  ASSERT_TRUE(list && list->isVisible()) << "[" << F.Step << "] a click on Tables shows no group list";
  bool listed = false;
  for (int row = 0; row < list->model()->rowCount(); ++row)
    listed = listed || QString::fromStdString(list->RowText(row)).contains(F.SmallTable, Qt::CaseInsensitive);
  EXPECT_TRUE(listed) << "[" << F.Step << "] the group list of Tables does not list " << F.SmallTable.toStdString();
  SvAfterStep(Window, View, F.Step + "-group-list");

  // Names only: the small table stays, the other tables go.
  QLineEdit* find = View.FindEdit();
  find->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(find, F.SmallTable);
  SvChord(find, Qt::Key_Return, Qt::ShiftModifier);
  SvSettle(600);
  const QModelIndex small = SvChild(tree, tables, F.SmallTable);
  const QModelIndex big = SvChild(tree, tables, F.BigTable);
  EXPECT_FALSE(tree.isRowHidden(small.row(), tables)) << "[" << F.Step << "] the filter hid " << F.SmallTable.toStdString();
  EXPECT_TRUE(tree.isRowHidden(big.row(), tables)) << "[" << F.Step << "] the filter kept " << F.BigTable.toStdString();
  EXPECT_TRUE(QString::fromStdString(View.Search().FilterSummary()).startsWith("Including 1 object"))
      << "[" << F.Step << "] the filter summary reads \"" << View.Search().FilterSummary() << "\"";
  SvAfterStep(Window, View, F.Step + "-filtered");
  SvChord(find, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(find, Qt::Key_Delete);
  QTest::keyClick(find, Qt::Key_Return);
  SvSettle(600);
  EXPECT_FALSE(tree.isRowHidden(big.row(), tables)) << "[" << F.Step << "] the lifted filter still hides "
                                                     << F.BigTable.toStdString();
  EXPECT_TRUE(View.Search().FilterSummary().empty()) << "[" << F.Step << "] \"" << View.Search().FilterSummary() << "\"";

  // Ctrl+Enter finds the next object of that name.
  SvClickNode(tree, tables);
  QTest::keyClicks(find, F.BigTable);
  SvChord(find, Qt::Key_Return, Qt::ControlModifier);
  SvSettle();
  TBaseObject* shown = View.Details() ? View.Details()->Details() : nullptr;
  EXPECT_TRUE(shown && QString::fromStdString(shown->GetName()) == F.BigTable)
      << "[" << F.Step << "] Ctrl+Enter found " << (shown ? shown->GetName() : std::string("nothing"));
  SvAfterStep(Window, View, F.Step + "-found-in-tree");
  SvChord(find, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(find, Qt::Key_Delete);
}

void SvCheckTablePages(TfMainWindow& Window, TfSchemaView& View, const TSvFixture& F) {
  TfSchemaDetails& details = *View.Details();
  // The table's columns under it in the tree: "name type Null|Not Null".
  ASSERT_TRUE(SvSelectObject(View, "Tables", F.SmallTable, F.Step));
  QTreeView& tree = *View.Tree()->View();
  const QModelIndex table = tree.currentIndex();
  SvOpenNode(tree, table);
  ASSERT_GT(tree.model()->rowCount(table), 0) << "[" << F.Step << "] no columns under " << F.SmallTable.toStdString();
  const QString first = tree.model()->index(0, 0, table).data().toString();
  EXPECT_TRUE(first.startsWith("id ") && first.endsWith("Not Null"))
      << "[" << F.Step << "] the first column reads \"" << first.toStdString() << "\"";
  SvClickNode(tree, table);
  SvClickDetailsTab(details, dtSQL, F.Step);
  EXPECT_TRUE(QString::fromStdString(details.SQLText()->Text()).contains("CREATE TABLE", Qt::CaseInsensitive))
      << "[" << F.Step << "] the SQL page of " << F.SmallTable.toStdString() << " holds no CREATE TABLE";
  SvAfterStep(Window, View, F.Step + "-table-sql");
  SvAltEOpens(details.SQLText(), details.TextActions(), "the SQL text", F.Step);
  // The texts and the tree wear the colour layout the window started with.
  if (const TColorList* colours = ColorList()) {
    const std::optional<TColor> back = details.SQLText()->EditorColors().Color;
    EXPECT_TRUE(back && *back == colours->BGColor("Editor", "Normal"))
        << "[" << F.Step << "] the SQL page is not in the layout's Editor colours";
    EXPECT_EQ(tree.palette().color(QPalette::Base), ToQColor(colours->BGColor("Grid.Normal")))
        << "[" << F.Step << "] the tree is not in the layout's Grid colours";
  }

  static const char* const kPageWords[] = {"sql",         "columns",  "indexes",   "foreign-keys",
                                           "constraints", "triggers", "full-text", "data"};
  for (const TSvTablePage& page : F.Pages) {
    if (!SvSelectObject(View, "Tables", page.Table, F.Step))
      continue;
    SvClickDetailsTab(details, page.Page, F.Step);
    EXPECT_GE(SvGridRowHolding(details, page.Lists), 0)
        << "[" << F.Step << "] the " << kPageWords[page.Page] << " page of " << page.Table.toStdString()
        << " does not list " << page.Lists.toStdString();
    SvAfterStep(Window, View, F.Step + "-" + page.Table.toStdString() + "-" + kPageWords[page.Page]);
  }

  // The trigger's row shows its text below the grid.
  ASSERT_TRUE(SvSelectObject(View, "Tables", F.TriggerTable, F.Step));
  SvClickDetailsTab(details, dtTriggers, F.Step);
  const int row = SvGridRowHolding(details, F.Trigger);
  ASSERT_GE(row, 0) << "[" << F.Step << "] the Triggers page of " << F.TriggerTable.toStdString() << " does not list "
                    << F.Trigger.toStdString();
  QTreeView& grid = *details.Grid();
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(grid.model()->index(row, 0)).center());
  SvSettle();
  const QString text = QString::fromStdString(details.TriggerText()->Text());
  EXPECT_TRUE(details.TriggerText()->isVisible() && text.contains("TRIGGER", Qt::CaseInsensitive) &&
              text.contains(F.Trigger, Qt::CaseInsensitive))
      << "[" << F.Step << "] the trigger's text below the grid: \"" << text.toStdString() << "\"";
  SvAfterStep(Window, View, F.Step + "-trigger-text");
}

/// The SQL page of every other object holds its definition.
void SvCheckObjectTexts(TfMainWindow& Window, TfSchemaView& View, const TSvFixture& F) {
  TfSchemaDetails& details = *View.Details();
  for (const TSvObject& object : F.Objects) {
    if (object.TextHolds.isEmpty() || !SvSelectObject(View, object.Group, object.Name, F.Step))
      continue;
    EXPECT_EQ(details.SelectedTabID(), int(dtSQL))
        << "[" << F.Step << "] " << object.Name.toStdString() << " does not show its SQL page";
    const QString text = QString::fromStdString(details.SQLText()->Text());
    EXPECT_TRUE(text.contains(object.TextHolds, Qt::CaseInsensitive) && text.contains(object.Name, Qt::CaseInsensitive))
        << "[" << F.Step << "] the SQL page of " << object.Name.toStdString() << " reads \"" << text.toStdString()
        << "\"";
    SvAfterStep(Window, View, F.Step + "-" + object.Group.toLower().replace(' ', '-').toStdString() + "-" +
                          object.Name.toStdString());
  }
}

/// The Data tab of a table: the rows come, and with the limiter off every row of the large one.
/// Then a search for a text no row holds, cleared while it runs: it ends, and says nothing of
/// rows it did not read; then a search left to run finds the needle in the last row.
void SvCheckDataPage(TfMainWindow& Window, TfSchemaView& View, const TSvFixture& F) {
  TfSchemaDetails& details = *View.Details();
  ASSERT_TRUE(SvSelectObject(View, "Tables", F.SmallTable, F.Step));
  SvClickDetailsTab(details, dtData, F.Step);
  TDataPage* page = SvDataPage(details);
  ASSERT_NE(page, nullptr) << "[" << F.Step << "] the Data tab has no data page";
  EXPECT_TRUE(PumpUntil([&] { return !page->AnyActiveDataRows() && page->ShownRowCount() == F.SmallRows; }, 60))
      << "[" << F.Step << "] the data page of " << F.SmallTable.toStdString() << " shows " << page->ShownRowCount()
      << " rows; " << page->Messages().toStdString();
  EXPECT_FALSE(page->AnyFailedDataRows()) << "[" << F.Step << "] " << page->Messages().toStdString();
  SvSettle();
  SvAfterStep(Window, View, F.Step + "-data");
  SvAltEOpens(&page->Grid(), page->findChild<QMenu*>("pDataActions"), "the data grid", F.Step);

  // The rows wear the results grid's standard look: grid lines of its own in the tree-line
  // colour under the rows, the table's own lines off, a header click sorting.
  if (auto* table = qobject_cast<QTableView*>(&page->Grid())) {
    const TVTTableSetup* setup = TVTTableSetup::Of(table);
    ASSERT_NE(setup, nullptr) << "[" << F.Step << "] the results grid has no standard set-up";
    EXPECT_FALSE(table->showGrid()) << "[" << F.Step << "] the table draws its own lines";
    const QRect first = table->visualRect(table->model()->index(0, 0));
    const QImage shot = table->viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(first.center().x(), first.bottom()), ToQColor(setup->TreeLineColor()))
        << "[" << F.Step << "] no grid line in the tree-line colour under the first row";
  } else {
    ADD_FAILURE() << "[" << F.Step << "] the results grid is no table";
  }

  // A double click on a cell zooms it.
  QAbstractItemView& cells = page->Grid();
  const QModelIndex name_cell = cells.model()->index(0, 1);
  bool zoomed = false;
  QTimer poll;
  poll.setInterval(100);
  QObject::connect(&poll, &QTimer::timeout, page, [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      for (TfZoomDetail* zoom : top->findChildren<TfZoomDetail*>())
        if (zoom->isVisible() && !zoomed) {
          zoomed = true;
          poll.stop();
          SvSettle();
          EXPECT_EQ(QString::fromStdString(zoom->Text()).trimmed(), name_cell.data().toString())
              << "[" << F.Step << "] the zoom of the name cell";
          SvAfterStep(Window, View, F.Step + "-zoom");
          SvClick(zoom->CloseButton());
          return;
        }
  });
  poll.start();
  cells.scrollTo(name_cell);
  // A real double click presses twice; Qt Test's double click sends only the second press, which
  // a table view ignores without the first.
  const QPoint spot = cells.visualRect(name_cell).center();
  QTest::mouseClick(cells.viewport(), Qt::LeftButton, Qt::NoModifier, spot);
  QTest::mouseDClick(cells.viewport(), Qt::LeftButton, Qt::NoModifier, spot);
  EXPECT_TRUE(PumpUntil([&] { return zoomed; }, 20))
      << "[" << F.Step << "] a double click on \"" << name_cell.data().toString().toStdString()
      << "\" zoomed nothing; the focused cell is " << cells.currentIndex().row() << ","
      << cells.currentIndex().column() << " of " << WidgetPath(&cells) << ", modal "
      << (QApplication::activeModalWidget() ? WidgetPath(QApplication::activeModalWidget()) : "none")
      << ", popup " << (QApplication::activePopupWidget() ? WidgetPath(QApplication::activePopupWidget()) : "none");
  poll.stop();
  SvSettle();

  ASSERT_TRUE(SvSelectObject(View, "Tables", F.BigTable, F.Step));
  EXPECT_EQ(details.SelectedTabID(), int(dtData)) << "[" << F.Step << "] another table left the Data tab";
  SvClickDetailsTab(details, dtData, F.Step);
  ASSERT_TRUE(PumpUntil([&] { return !page->AnyActiveDataRows() && page->ShownRowCount() > 0; }, 60))
      << "[" << F.Step << "] the data page of " << F.BigTable.toStdString() << " shows no rows";
  EXPECT_LT(page->ShownRowCount(), F.BigRows) << "[" << F.Step << "] the row limiter let every row through";
  // The limiter off: every row.
  SvClick(SvButton(page, "Limit"));
  ASSERT_TRUE(PumpUntil([&] { return !page->AnyActiveDataRows() && page->ShownRowCount() == F.BigRows; }, 120))
      << "[" << F.Step << "] with the limiter off the data page shows " << page->ShownRowCount() << " of " << F.BigRows
      << " rows";
  SvSettle();
  SvAfterStep(Window, View, F.Step + "-data-all-rows");

  // The search box opens from the bar's Search button.
  SvClick(SvButton(page, "Search"));
  SvSettle(200);
  auto* edit = FindNamed<QLineEdit>(page, "eDataSearch");
  ASSERT_NE(edit, nullptr) << "[" << F.Step << "] Search opened no search box";
  page->Grid().setFocus();
  QTest::mouseClick(page->Grid().viewport(), Qt::LeftButton, Qt::NoModifier,
                    page->Grid().visualRect(page->Grid().model()->index(0, 0)).center());
  edit->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(edit, "no row holds this");
  SvAfterStep(Window, View, F.Step + "-search-typed");
  const QString not_found = "no row holds this not found";
  const int row_before = page->Grid().currentIndex().row();

  // Enter starts the search; the user clears the box while it reads the rows.
  bool running_at_clear = false;
  bool cleared = false;
  QTimer::singleShot(0, page, [&] {
    running_at_clear = page->DataSearching();
    TakePicture(Window, F.Step + "-search-running");
    QToolButton* clear = nullptr;
    for (QToolButton* button : edit->findChildren<QToolButton*>())
      if (button->isVisible())
        clear = button;
    EXPECT_NE(clear, nullptr) << "[" << F.Step << "] the search box has no clear button";
    if (clear)
      QTest::mouseClick(clear, Qt::LeftButton, Qt::NoModifier, clear->rect().center());
    else {
      SvChord(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(edit, Qt::Key_Delete);
    }
    cleared = true;
  });
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(PumpUntil([&] { return !page->DataSearching(); }, 60));
  EXPECT_TRUE(cleared) << "[" << F.Step << "] the window did not work while the search ran";
  EXPECT_TRUE(running_at_clear) << "[" << F.Step << "] the search had ended before the clear";
  EXPECT_TRUE(edit->text().isEmpty()) << "[" << F.Step << "] the clear left \"" << edit->text().toStdString() << "\"";
  EXPECT_FALSE(page->DataSearching()) << "[" << F.Step << "] the cleared search is still running";
  EXPECT_NE(page->StatusText(), not_found) << "[" << F.Step << "] the cleared search says it read every row";
  EXPECT_EQ(page->Grid().currentIndex().row(), row_before) << "[" << F.Step << "] the cleared search moved the focus";
  SvSettle();
  SvAfterStep(Window, View, F.Step + "-search-cleared");

  // Left to run to the end, a search for a text no row holds says so.
  edit->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(edit, "no row holds this");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(PumpUntil([&] { return !page->DataSearching(); }, 60));
  EXPECT_FALSE(page->DataSearching());
  EXPECT_EQ(page->StatusText(), not_found) << "[" << F.Step << "] a search that read every row";
  SvAfterStep(Window, View, F.Step + "-search-not-found");

  // And the needle of the last row is found there.
  edit->setFocus(Qt::MouseFocusReason);
  SvChord(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, "the needle");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(PumpUntil([&] { return !page->DataSearching(); }, 60));
  SvSettle();
  const QModelIndex hit = page->Grid().currentIndex();
  EXPECT_EQ(hit.row(), F.BigRows - 1) << "[" << F.Step << "] the search for the last row's text";
  EXPECT_TRUE(hit.data().toString().contains("the needle")) << "[" << F.Step << "] the found cell reads \""
                                                              << hit.data().toString().toStdString() << "\"";
  SvAfterStep(Window, View, F.Step + "-search-found");
}

/// New Query opens a query tab whose editor runs what the user types (F6); Refresh then loads
/// the schema again into a new tree.
void SvCheckQueryTabAndRefresh(TfMainWindow& Window, TfSchemaView& View, const TSvFixture& F) {
  SvClick(View.Button("bNewQuery"));
  SvSettle();
  TLTabBarItem* selected = View.TabBar()->SelectedTab();
  ASSERT_TRUE(selected && selected != View.DetailsTab()) << "[" << F.Step << "] New Query opened no tab";
  TfSchemaDetails* panel = View.TabForm(selected);
  if (!panel)
    panel = View.CustomTabPanel(View.CustomTabID(selected));
  ASSERT_NE(panel, nullptr) << "[" << F.Step << "] the query tab has no panel";
  TDataPage* page = SvDataPage(*panel);
  ASSERT_NE(page, nullptr);
  TSynEdit& editor = page->Editor();
  editor.setFocus(Qt::MouseFocusReason);
  SvChord(&editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(&editor, F.CountQuery);
  SvAfterStep(Window, View, F.Step + "-query-typed");
  // Ctrl+H in the query editor opens the replace dialog over it.
  SvChord(&editor, Qt::Key_H, Qt::ControlModifier);
  SvSettle();
  TfReplaceDlg* replace = panel->ReplaceDialog();
  ASSERT_TRUE(replace && replace->isVisible()) << "[" << F.Step << "] Ctrl+H opened no replace dialog";
  EXPECT_TRUE(replace->PromptBox()->isChecked()) << "[" << F.Step << "] the replace dialog does not prompt";
  SvAfterStep(Window, View, F.Step + "-replace-dialog");
  replace->hide();
  editor.setFocus(Qt::MouseFocusReason);
  QTest::keyClick(&editor, Qt::Key_F6);
  EXPECT_TRUE(PumpUntil([&] { return !page->AnyActiveDataRows() && page->ShownRowCount() == 1; }, 60))
      << "[" << F.Step << "] the query shows " << page->ShownRowCount() << " rows; " << page->Messages().toStdString();
  const QModelIndex count = page->Grid().model()->index(0, 0);
  EXPECT_EQ(count.data().toString().toStdString(), std::to_string(F.BigRows)) << "[" << F.Step << "] " << F.CountQuery.toStdString();
  SvSettle();
  SvAfterStep(Window, View, F.Step + "-query-run");

  // Refresh: the schema loads again and the tree shows it.
  // The old tree goes (a new one may take its address).
  const QPointer<TfSchemaTree> before = View.Tree();
  SvClick(View.Button("bRefresh"));
  ASSERT_TRUE(PumpUntil([&] { return !before && !View.IsPending() && View.Tree(); }, 120))
      << "[" << F.Step << "] Refresh did not load the schema again";
  SvSettle(800);
  QTreeView& tree = *View.Tree()->View();
  const QModelIndex tables = SvGroup(tree, "Tables");
  EXPECT_TRUE(tables.isValid() && SvChild(tree, tables, F.SmallTable).isValid())
      << "[" << F.Step << "] after Refresh the tree lacks " << F.SmallTable.toStdString();
  SvAfterStep(Window, View, F.Step + "-refreshed");
}

void WalkOneSchemaView(TfMainWindow& Window, const TSvFixture& F, const test::TTestServer& Server,
                       const std::string& Database) {
  NewSchemaViewProject(Window, F.Step + "-project", F.Project, F.Kind, Server, Database);
  auto* editor = SvActiveForm<TfEditProject>(Window);
  ASSERT_NE(editor, nullptr) << "[" << F.Step << "] the editor is not the selected tab";
  SvClick(editor->Widget()->findChild<QPushButton*>("bRun"));
  TfSchemaView* view = nullptr;
  const bool loaded = PumpUntil(
      [&] {
        view = SvActiveForm<TfSchemaView>(Window);
        return view && !view->IsPending() && view->Tree();
      },
      120);
  if (!loaded)
    TakePicture(Window, F.Step + "-unloaded");
  ASSERT_TRUE(loaded) << "[" << F.Step << "] the schema view did not load; selected tab: "
                      << (SvActiveTab(Window) ? SvActiveTab(Window)->TabCaption : std::string("none"));
  SvSettle(800);
  SvAfterStep(Window, *view, F.Step + "-loaded");
  SvCheckTree(Window, *view, F);
  SvCheckGroupFilterAndFind(Window, *view, F);
  SvCheckTablePages(Window, *view, F);
  SvCheckObjectTexts(Window, *view, F);
  SvCheckDataPage(Window, *view, F);
  SvCheckQueryTabAndRefresh(Window, *view, F);
  // The tab closes before its database goes.
  TTabItem* tab = SvActiveTab(Window);
  TLTabBar* bar = Window.TabBar();
  for (int i = 0; tab && i < bar->Count(); ++i)
    if (bar->Tab(i).Caption == tab->TabCaption) {
      EXPECT_TRUE(bar->TryCloseTab(bar->Tab(i))) << "[" << F.Step << "] the schema view tab did not close";
      break;
    }
  PumpUntil([&] { return SvActiveForm<TfSchemaView>(Window) == nullptr; }, 30);
  SvSettle();
}

void SvMariaDB(TfMainWindow& Window, const test::TTestServer& Server) {
  test::TMySQLTestDatabase db(Server, "_sv");
  db.ExecAll({
      "create table customer (id integer primary key, name varchar(40) not null, city varchar(40), "
      "unique key customer_name_uq (name), key customer_city_idx (city), fulltext key customer_city_ft (city))",
      "create table orders (id integer primary key, customer_id integer not null, qty integer not null, "
      "constraint orders_qty_check check (qty > 0), "
      "constraint orders_customer_fk foreign key (customer_id) references customer (id))",
      "create trigger orders_touch before insert on orders for each row set new.qty = greatest(new.qty, 1)",
      "create view big_orders as select id, customer_id, qty from orders where qty > 10",
      "create procedure reset_orders() begin delete from orders; end",
      "create function order_total(n integer) returns integer deterministic return n * 2",
      "create table big_rows (id integer primary key, label varchar(40) not null)",
      "insert into customer values (1, 'Ann', 'Oslo'), (2, 'Bob', 'Rome'), (3, 'Cy', 'Lima')",
      "insert into orders values (1, 1, 5), (2, 2, 20)",
      "create table digits (n integer primary key)",
      "insert into digits values (0), (1), (2), (3), (4), (5), (6), (7), (8), (9)",
      "insert into big_rows select 1 + a.n + 10 * b.n + 100 * c.n + 1000 * d.n + 10000 * e.n, "
      "concat('row ', 1 + a.n + 10 * b.n + 100 * c.n + 1000 * d.n + 10000 * e.n) "
      "from digits a, digits b, digits c, digits d, digits e where e.n < 5",
      "update big_rows set label = 'the needle' where id = 50000",
      "drop table digits",
  });
  TSvFixture f;
  f.Step = "30-mariadb-view";
  f.Project = "Maria view journey";
  f.Kind = "MySQL";
  f.Objects = {{"Tables", "customer", ""},
               {"Tables", "orders", ""},
               {"Tables", "big_rows", ""},
               {"Views", "big_orders", "VIEW"},
               {"Procedures", "reset_orders", "PROCEDURE"},
               {"Functions", "order_total", "FUNCTION"}};
  f.Pages = {{"customer", dtColumns, "city"},
             {"customer", dtIndexes, "customer_city_idx"},
             {"customer", dtIndexes, "customer_name_uq"},
             {"customer", dtFullText, "customer_city_ft"},
             {"orders", dtForeignKeys, "orders_customer_fk"},
             {"orders", dtConstraints, "orders_qty_check"}};
  f.Trigger = "orders_touch";
  f.TriggerTable = "orders";
  f.SmallTable = "customer";
  f.SmallRows = 3;
  f.BigTable = "big_rows";
  f.BigRows = 50000;
  f.CountQuery = "select count(*) from big_rows";
  WalkOneSchemaView(Window, f, Server, db.Name);
}

void SvPostgres(TfMainWindow& Window, const test::TTestServer& Server) {
  test::TPgTestDatabase db(Server, "orv_journey_sv");
  db.Exec("create schema shop; "
          "create type shop.mood as enum ('sad', 'ok', 'happy'); "
          "create type shop.pair as (a integer, b text); "
          "create domain shop.positive_int as integer check (value > 0); "
          "create sequence shop.ticket_seq; "
          "create table shop.customer (id integer primary key, name varchar(40) not null "
          "constraint customer_name_uq unique, city varchar(40), mood shop.mood); "
          "create index customer_city_idx on shop.customer (city); "
          "create table shop.orders (id integer primary key, customer_id integer not null "
          "constraint orders_customer_fk references shop.customer (id), qty shop.positive_int not null, "
          "constraint orders_qty_check check (qty < 1000)); "
          "create function shop.touch_order() returns trigger language plpgsql as "
          "$$ begin new.qty := greatest(new.qty, 1); return new; end $$; "
          "create trigger orders_touch before insert on shop.orders for each row execute function shop.touch_order(); "
          "create view shop.big_orders as select id, customer_id, qty from shop.orders where qty > 10; "
          "create materialized view shop.order_counts as select customer_id, count(*) as orders from shop.orders "
          "group by customer_id; "
          "create rule big_orders_no_delete as on delete to shop.big_orders do instead nothing; "
          "create procedure shop.reset_orders() language sql as $$ delete from shop.orders $$; "
          "create function shop.order_total(n integer) returns integer language sql as $$ select n * 2 $$; "
          "create table shop.big_rows (id integer primary key, label text not null); "
          "insert into shop.customer values (1, 'Ann', 'Oslo', 'ok'), (2, 'Bob', 'Rome', 'sad'), "
          "(3, 'Cy', 'Lima', 'happy'); "
          "insert into shop.orders values (1, 1, 5), (2, 2, 20); "
          "insert into shop.big_rows select g, 'row ' || g from generate_series(1, 49999) g; "
          "insert into shop.big_rows values (50000, 'the needle'); "
          "create function shop.note_ddl() returns event_trigger language plpgsql as $$ begin null; end $$; "
          "create event trigger journey_ddl on ddl_command_end execute function shop.note_ddl()");
  TSvFixture f;
  f.Step = "31-postgres-view";
  f.Project = "Postgres view journey";
  f.Kind = "PostgreSQL";
  f.Objects = {{"Schemas", "shop", "SCHEMA"},
               {"Tables", "customer", ""},
               {"Tables", "orders", ""},
               {"Tables", "big_rows", ""},
               {"Views", "big_orders", "VIEW"},
               {"Views", "order_counts", "VIEW"},
               {"Procedures", "reset_orders", "PROCEDURE"},
               {"Functions", "order_total", "FUNCTION"},
               {"Functions", "touch_order", "FUNCTION"},
               {"Sequences", "ticket_seq", "SEQUENCE"},
               {"User Defined Types", "mood", "TYPE"},
               {"User Defined Types", "pair", "TYPE"},
               {"User Defined Types", "positive_int", "DOMAIN"},
               {"Rules", "big_orders_no_delete", "RULE"},
               {"DDL Triggers", "journey_ddl", "EVENT TRIGGER"}};
  f.Pages = {{"customer", dtColumns, "mood"},
             {"customer", dtIndexes, "customer_city_idx"},
             {"customer", dtConstraints, "customer_name_uq"},
             {"orders", dtForeignKeys, "orders_customer_fk"},
             {"orders", dtConstraints, "orders_qty_check"}};
  f.Trigger = "orders_touch";
  f.TriggerTable = "orders";
  f.SmallTable = "customer";
  f.SmallRows = 3;
  f.BigTable = "big_rows";
  f.BigRows = 50000;
  f.CountQuery = "select count(*) from shop.big_rows";
  WalkOneSchemaView(Window, f, Server, db.Name());
}

} // namespace

void WalkSchemaViews(TfMainWindow& Window) {
  if (const std::optional<test::TTestServer> maria = test::MariaDBTestServer())
    SvMariaDB(Window, *maria);
  else
    std::fprintf(stderr, "journey: no MariaDB test server (ORV_MY_*): its schema view is left out\n");
  if (const std::optional<test::TTestServer> pg = test::PostgresTestServer())
    SvPostgres(Window, *pg);
  else
    std::fprintf(stderr, "journey: no PostgreSQL test server (ORV_PG_*): its schema view is left out\n");
}

} // namespace orv::ui::journey
