// The server and database drop-down lists: rows of the remembered servers by class,
// favourites, deleting, picking and pre-selection, and the database list's fetch states.

#include "core/string_list.h"
#include "project/project_groups.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/projects/db_list_info.h"
#include "ui/projects/drop_panel_holder.h"
#include "ui/projects/server_list_info.h"
#include "ui/support/ui_test_support.h"

#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::ui {
namespace {

// Works on five entries in two server classes, with a real edit and drop-down holder around the
// list. Tests change rows through List and then read Servers to see what happened to the entries
// behind them.
class ServerListTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Entry numbers used by the tests: 0 to 2 belong to srv1, 3 is srv2 and 4 is ora1. Entry 2 is
    // spelled SRV1 and has no database, to show that server names are compared without case.
    Add("srv1", "db1", TServerClass::scSQLServer);
    Add("srv1", "db2", TServerClass::scSQLServer);
    Add("SRV1", "", TServerClass::scSQLServer);
    Add("srv2", "", TServerClass::scSQLServer);
    Add("ora1", "", TServerClass::scOracle);
    auto* layout = new QVBoxLayout(&Frame);
    Edit = new TEditComboPanel(&Frame);
    layout->addWidget(Edit);
    Container = new TfDropPanelHolder(&Frame);
    List = Container->CreateSLI();
    // The list works on this very object, so marks and deletions made through the rows show up in
    // Servers.
    List->ServerList = &Servers;
    Container->AttachServerEdit(Edit, List);
    Frame.show();
  }
  void Add(const char* Server, const char* Db, TServerClass Class) {
    TServerListItem* item = Servers.Add();
    item->ServerName = Server;
    item->DatabaseName = Db;
    item->ServerClass = Class;
  }
  /// The rows as "server[db,db]" lines, in tree order.
  std::vector<std::string> Rows() const {
    // A comma precedes each child but the first, so a child with an empty name shows as a trailing
    // comma, as in "srv1[db1,db2,]". A server with no child and one with a single unnamed child
    // both read as "[]".
    std::vector<std::string> out;
    QStandardItemModel* model = List->Model();
    for (int row = 0; row < model->rowCount(); ++row) {
      const QModelIndex server = model->index(row, 0);
      std::string line = server.data().toString().toStdString() + "[";
      for (int child = 0; child < model->rowCount(server); ++child)
        line += (child ? "," : "") + model->index(child, 0, server).data().toString().toStdString();
      out.push_back(line + "]");
    }
    return out;
  }
  // Positions are those of the tree, not of Servers: after loading, RowOf(1) is srv2 while its
  // entry is number 3. Ask again after each change, because a plain model index is not kept up to
  // date when rows move or go.
  QModelIndex RowOf(int Server, int Child = -1) const {
    const QModelIndex server = List->Model()->index(Server, 0);
    return Child < 0 ? server : List->Model()->index(Child, 0, server);
  }
  // ColumnClick and Pick take no row and act on the focused one, so this has to be called before
  // them.
  void Focus(const QModelIndex& Index) { Container->VT->setCurrentIndex(Index); }

  // Declared before Frame and therefore destroyed after it, so the entries outlive the widgets
  // that refer to them.
  TServerList Servers;
  QWidget Frame;
  TEditComboPanel* Edit = nullptr;
  TfDropPanelHolder* Container = nullptr;
  TServerListInfo* List = nullptr;
};

TEST_F(ServerListTest, TheListOfAClassShowsItsServersWithTheirDatabasesAndNoOtherClass) {
  List->Load(TServerClass::scSQLServer);
  // The three srv1 entries share one server row, and the last child is the unnamed database of
  // SRV1.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"srv1[db1,db2,]", "srv2[]"}));
  List->Load(TServerClass::scOracle);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"ora1[]"}));
}

TEST_F(ServerListTest, AFavouriteMovesUpAndBackAndMarksEveryEntryOfItsServer) {
  List->Load(TServerClass::scSQLServer);
  // Row 1 is srv2. As the first favourite it gets number 1 and moves above the unmarked srv1.
  Focus(RowOf(1));
  List->ColumnClick(TServerListInfo::colFavourite);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"srv2[]", "srv1[db1,db2,]"}));
  EXPECT_EQ(Servers.GetItem(3)->Favourite, 1);
  // The hints of the marks say what a click does.
  const auto hint = [this](int Row, int Column) {
    return List->Model()->index(Row, Column).data(Qt::ToolTipRole).toString().toStdString();
  };
  EXPECT_EQ(hint(0, TServerListInfo::colFavourite), "Remove item from favorite");
  EXPECT_EQ(hint(1, TServerListInfo::colFavourite), "Save item as favorite");
  EXPECT_EQ(hint(1, 2), "Remove item");

  // Marking srv1 too puts it after srv2 (the next number); un-marking srv2 moves it back.
  Focus(RowOf(1));
  List->ColumnClick(TServerListInfo::colFavourite);
  // Number 1 is taken by srv2, so srv1 gets 2. Favourites are ordered by this number, which keeps
  // srv2 on top until its mark is removed.
  EXPECT_EQ(Servers.GetItem(0)->Favourite, 2);
  EXPECT_EQ(Servers.GetItem(2)->Favourite, 2) << "SRV1 is the same server";
  Focus(RowOf(0));
  List->ColumnClick(TServerListInfo::colFavourite);
  EXPECT_EQ(Servers.GetItem(3)->Favourite, 0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"srv1[db1,db2,]", "srv2[]"}));
}

TEST_F(ServerListTest, DeletingAServerRowRemovesItsThreeEntriesAndClearsTheActiveOne) {
  List->Load(TServerClass::scSQLServer);
  // The active entry is srv1's second one, not the one first in line, so clearing it shows that
  // each removed entry is compared with the active pointer. Left alone, the pointer would refer to
  // an entry that is gone.
  List->ActiveServerItem = Servers.GetItem(1);
  Focus(RowOf(0));
  List->ColumnClick(TServerListInfo::colDelete);
  ASSERT_EQ(Servers.Count(), 2);
  EXPECT_EQ(Servers.GetItem(0)->ServerName, "srv2");
  EXPECT_EQ(Servers.GetItem(1)->ServerName, "ora1");
  EXPECT_EQ(List->ActiveServerItem, nullptr);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"srv2[]"}));
}

TEST_F(ServerListTest, DeletingTheDatabaseRowThatSharesTheServerRowsEntryLeavesNoRowOnIt) {
  List->Load(TServerClass::scSQLServer);
  // The db1 row and the srv1 row both stand for entry 0. Once that entry is deleted, the server
  // row has to move on to the next srv1 entry, db2, which is now number 0.
  Focus(RowOf(0, 0));
  List->ColumnClick(TServerListInfo::colDelete);
  EXPECT_EQ(Servers.Count(), 4);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"srv1[db2,]", "srv2[]"}));
  EXPECT_EQ(List->EntryOf(RowOf(0)), Servers.GetItem(0));
  EXPECT_EQ(Servers.GetItem(0)->DatabaseName, "db2");
}

TEST_F(ServerListTest, ADoubleClickPicksTheEntryAndTellsWhetherItWasAServerRow) {
  List->Load(TServerClass::scSQLServer);
  int picked = 0;
  List->SelectedServerItem = [&](QObject* Sender) {
    EXPECT_EQ(Sender, List);
    ++picked;
  };
  Edit->ShowPanel();
  // Waits until the tree is really on screen; without that, the later check that the panel is
  // closed would prove nothing.
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return Container->VT->isVisible(); }));
  Focus(RowOf(0, 1));
  emit Container->VT->doubleClicked(RowOf(0, 1));
  // Picking a database row puts only the server's name in the edit. The database is reached
  // through ActiveServerItem, here entry 1 with db2, and GetServerOnly tells the two kinds of pick
  // apart.
  EXPECT_EQ(Edit->text(), "srv1");
  EXPECT_EQ(List->ActiveServerItem, Servers.GetItem(1));
  EXPECT_FALSE(List->GetServerOnly());
  EXPECT_FALSE(Container->ServerDropDownPanel->isVisible()) << "the pick closes the drop-down";

  Focus(RowOf(1));
  List->Pick();
  EXPECT_EQ(Edit->text(), "srv2");
  EXPECT_EQ(List->ActiveServerItem, Servers.GetItem(3));
  EXPECT_TRUE(List->GetServerOnly());
  EXPECT_EQ(picked, 2);
}

TEST_F(ServerListTest, DroppingDownPreSelectsTheEditsServerTrimmedAndIgnoringCase) {
  struct TCase {
    const char* Text;
    const char* Expected;
  };
  // Empty and unknown names fall back to the first row. The empty text follows SRV2 on purpose of
  // order: the earlier selection must not remain. Load is not called here, so DoDropDown has to
  // provide the rows itself.
  const TCase cases[] = {{"  SRV2 ", "srv2"}, {"", "srv1"}, {"nowhere", "srv1"}, {"srv1", "srv1"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    Edit->setText(c.Text);
    List->DoDropDown();
    EXPECT_EQ(Container->VT->currentIndex().data().toString().toStdString(), c.Expected);
  }
}

// Enter in the open list picks the focused row as a double click does; typing finds a database
// row by its name's start; the name column shows a hint only for a name cut by its cell.
TEST_F(ServerListTest, EnterPicksTypingFindsARowAndOnlyACutNameHasAHint) {
  // At 205 characters the name cannot fit the 200 pixel column set further down.
  const std::string long_name = "srv3-" + std::string(200, 'x');
  Add(long_name.c_str(), "", TServerClass::scSQLServer);
  List->Load(TServerClass::scSQLServer);
  int picked = 0;
  List->SelectedServerItem = [&](QObject*) { ++picked; };
  Edit->ShowPanel();
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return Container->VT->isVisible(); }));
  QTreeView* tree = Container->VT;
  // The search goes through expanded rows, so db2 must be unfolded before it can be found.
  tree->expandAll();
  tree->setFocus();
  tree->keyboardSearch(QStringLiteral("DB2"));
  EXPECT_EQ(tree->currentIndex(), RowOf(0, 1)) << "a database row, found in any case";
  QTest::keyClick(tree, Qt::Key_Return);
  EXPECT_EQ(picked, 1);
  EXPECT_EQ(Edit->text(), "srv1");
  EXPECT_EQ(List->ActiveServerItem, Servers.GetItem(1));
  EXPECT_FALSE(List->GetServerOnly());
  EXPECT_FALSE(Container->ServerDropDownPanel->isVisible());

  // The pick closed the panel, and the cells need to be on screen again before their hints can be
  // asked for.
  Edit->ShowPanel();
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return Container->VT->isVisible(); }));
  // Hides any earlier hint first, so that an old text is not taken for the new answer, then sends
  // the tooltip event straight to the viewport instead of waiting for the mouse to rest. An empty
  // result means no hint appeared.
  auto hint_at = [&](const QModelIndex& Index) {
    QToolTip::hideText();
    const QRect cell = tree->visualRect(Index);
    QHelpEvent help(QEvent::ToolTip, cell.center(), tree->viewport()->mapToGlobal(cell.center()));
    QCoreApplication::sendEvent(tree->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
  };
  tree->setColumnWidth(TServerListInfo::colMain, 200);
  EXPECT_EQ(hint_at(RowOf(1)), "") << "srv2 fits its cell";
  EXPECT_EQ(hint_at(RowOf(2)), long_name);
  QToolTip::hideText();
}

TEST_F(ServerListTest, TheMarksShowOnlyOnTheHotOrSelectedRow) {
  struct TCase {
    int Column;
    bool Server, Favourite, Hot;
    int Image;
  };
  // An image of -1 means the cell stays empty. Column 0 tells a server (0) from a database (1)
  // whether or not the row is hot. Column 1 needs a hot server row and gives 2 when unmarked, 3
  // when a favourite. Column 2 gives 4 on the hot row.
  const TCase cases[] = {{0, true, false, false, 0},  {0, false, false, true, 1},
                         {1, true, false, true, 2},   {1, true, true, true, 3},
                         {1, true, true, false, -1},  {1, false, false, true, -1},
                         {2, false, false, true, 4},  {2, true, false, false, -1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Column << c.Server << c.Favourite << c.Hot);
    EXPECT_EQ(ServerCellImage(c.Column, c.Server, c.Favourite, c.Hot), c.Image);
  }
}

TEST(ServerListInfoTest, LoadingWithoutATreeSaysSo) {
  TServerListInfo list(nullptr, nullptr);
  // Caught by hand rather than with EXPECT_THROW, so that the message can be compared as well.
  try {
    list.Load(TServerClass::scSQLServer);
    FAIL() << "no exception";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "VT must be assigned to ServerListInfo");
  }
}

TEST(DatabaseListTest, TheFetchShowsLoadingThenTheNamesOrTheFramesMessage) {
  QWidget frame;
  auto* layout = new QVBoxLayout(&frame);
  auto* edit = new TEditComboPanel(&frame);
  layout->addWidget(edit);
  auto* container = new TfDropPanelHolder(&frame);
  TDBListInfo* list = container->CreateDBLI();
  TStringList names;
  list->DatabaseList = &names;
  container->AttachDatabaseEdit(edit, list);
  frame.show();
  // Shown in its drop-down, so that visibility reads as the user sees it.
  edit->setText(" Sales ");
  edit->ShowPanel();
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return container->DBDropDownPanel->isVisible(); }));

  // False starts the loading display: text and progress bar come up and the tree is hidden.
  list->Processing(/*TurnOff=*/false);
  EXPECT_TRUE(container->lInfo->isVisible());
  EXPECT_EQ(container->lInfo->text(), "Loading Database List...");
  EXPECT_TRUE(container->PB->isVisible());
  // With minimum and maximum both 0, Qt draws a busy bar without a percentage, which suits a fetch
  // of unknown length.
  EXPECT_EQ(container->PB->maximum(), 0) << "marquee";
  EXPECT_FALSE(container->VTd->isVisible());

  // The fetch ended with nothing: the frame's message in place of the tree.
  list->ShowError("No databases found on server");
  EXPECT_EQ(container->lInfo->text(), "No databases found on server");
  EXPECT_TRUE(container->lInfo->isVisible());
  EXPECT_FALSE(container->PB->isVisible());
  EXPECT_FALSE(container->VTd->isVisible());

  // Another fetch brings names: the tree with the edit's database pre-selected.
  names.Add("master");
  names.Add("sales");
  list->Processing(false);
  // Dropping down with names present ends the loading display without a call to switch it off. The
  // edit still holds " Sales ", which matches sales at row 1 once trimmed and compared without
  // case.
  list->DoDropDown();
  EXPECT_TRUE(container->VTd->isVisible());
  EXPECT_FALSE(container->lInfo->isVisible());
  EXPECT_FALSE(container->PB->isEnabled());
  EXPECT_EQ(container->VTd->currentIndex().row(), 1);

  int picked = 0;
  list->SelectedDBItem = [&](QObject*) { ++picked; };
  container->VTd->setCurrentIndex(list->Model()->index(0, 0));
  list->Pick();
  EXPECT_EQ(edit->text(), "master");
  EXPECT_EQ(picked, 1);
  EXPECT_FALSE(container->DBDropDownPanel->isVisible()) << "the pick closes the drop-down";
}

// The database list's empty-list message is shown in the tree itself while it has no rows.
TEST(DatabaseListTest, AnEmptyTreeShowsItsMessageInItself) {
  QWidget frame;
  auto* layout = new QVBoxLayout(&frame);
  auto* edit = new TEditComboPanel(&frame);
  layout->addWidget(edit);
  auto* container = new TfDropPanelHolder(&frame);
  TDBListInfo* list = container->CreateDBLI();
  TStringList names;
  list->DatabaseList = &names;
  container->AttachDatabaseEdit(edit, list);
  frame.show();
  edit->ShowPanel();
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return container->DBDropDownPanel->isVisible(); }));
  list->SetEmptyListMsg("Pick a server first");
  list->Load();
  // The label is a child of the tree's viewport and covers all of it, so the tree stays in place
  // and needs no swapping with another widget.
  auto* message = container->VTd->viewport()->findChild<QLabel*>(QStringLiteral("lEmptyList"));
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(message->isVisible());
  EXPECT_EQ(message->text(), "Pick a server first");
  EXPECT_EQ(message->geometry(), container->VTd->viewport()->rect());
  names.Add("sales");
  // The new name is seen only when Load reads the list again, and that same call hides the
  // message.
  list->Load();
  EXPECT_FALSE(message->isVisible()) << "rows take its place";
}

} // namespace
} // namespace orv::ui
