// The table list page in a test window: the schemas it needs, the new-table options, the
// check picture, the Include rule, the unmapped lists, the row names and the text filter.
#include "ui/data/data_tbl_list.h"
#include "ui/widgets/vt_header_view.h"

#include "model/mysql/mysql_schema.h"
#include "project/data_compare_project.h"
#include "project/dc_tables.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTreeView>

#include <QtTest/QTest>
#include <QtCore/QItemSelectionModel>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace orv::ui {
namespace {

class DataTblListTest : public ::testing::Test {
protected:
  void SetUp() override {
    Project.SetSourceDataSchema(std::make_unique<TMySQLSchema>());
    Project.SetTargetDataSchema(std::make_unique<TMySQLSchema>());
    Pair("sales", "Orders", "Orders_Hist", /*New=*/false);
    Pair("sales", "People", "PEOPLE", /*New=*/true);
    Pair("hr", "Staff", "Staff", /*New=*/false);
    TDCTable& ignored = *Project.UnMappedTables().Add();
    ignored.SrcOwner = ignored.TgtOwner = "ops";
    ignored.SrcTable = ignored.TgtTable = "audit";
    ignored.MapState = TDCMapState::cmsIgnored;
    Page.Project = &Project;
    Page.MappedTables = &Project.MappedTables();
    Page.resize(853, 534);
    Page.show();
  }

  void Pair(const char* Owner, const char* Src, const char* Tgt, bool New) {
    TDCTable& table = *Project.MappedTables().Add();
    table.SrcOwner = table.TgtOwner = Owner;
    table.SrcTable = Src;
    table.TgtTable = Tgt;
    table.NewMap = New;
  }

  std::string Cell(int Row, int Column) const {
    return Page.vtMap->model()->index(Row, Column).data().toString().toStdString();
  }

  TDataCompareProject Project;
  TfDataTblList Page;
};

// The title band over the page, the grid over the one-sided lists at a splitter the user can
// move, the grid taking two thirds of the height.
TEST_F(DataTblListTest, TheTitleBandAndTheSplitterBetweenTheGridAndTheLists) {
  ASSERT_NE(Page.pHead, nullptr);
  EXPECT_EQ(Page.pHead->height(), 29);
  EXPECT_EQ(Page.pHead->palette().color(QPalette::Window), QColor(0xC0, 0xD7, 0xE9));
  EXPECT_EQ(Page.lTitle->text().toStdString(), "Select Tables");
  EXPECT_EQ(Page.lTitle->parentWidget(), Page.pHead);
  EXPECT_EQ(Page.bClose->text().toStdString(), "Done");
  // The page's other texts.
  std::vector<std::string> labels;
  for (QLabel* label : Page.findChildren<QLabel*>())
    labels.push_back(label->text().toStdString());
  for (const char* text : {"Checked Tables are added to project", "Mapping has been disabled, only auto mapped shown",
                           "In Source Only", "In Target Only"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), text), labels.end()) << text;
  for (QLabel* label : Page.findChildren<QLabel*>()) {
    if (label->text() == "Mapping has been disabled, only auto mapped shown") {
      EXPECT_EQ(label->toolTip().toStdString(),
                "Table mapping has been hidden by a project setting.\nSee Settings to change the option.");
    }
  }
  const char* const captions[] = {"Include", "Owner", "Source"};
  for (int column = 0; column < 3; ++column)
    EXPECT_EQ(Page.vtMap->model()->headerData(column, Qt::Horizontal).toString().toStdString(), captions[column]);
  ASSERT_NE(Page.Split, nullptr);
  EXPECT_EQ(Page.Split->handleWidth(), 6);
  ASSERT_EQ(Page.Split->count(), 2);
  EXPECT_EQ(Page.Split->widget(0), Page.vtMap);
  EXPECT_TRUE(Page.Split->widget(1)->isAncestorOf(Page.lbSrc));
  EXPECT_TRUE(Page.Split->widget(1)->isAncestorOf(Page.lbTgt));
  QCoreApplication::processEvents();
  Page.Load();
  const QList<int> sizes = Page.Split->sizes();
  const int total = sizes[0] + sizes[1];
  EXPECT_NEAR(sizes[0], total * 2 / 3, 2);
  Page.Split->setSizes({total / 3, total - total / 3});
  EXPECT_NEAR(Page.Split->sizes()[0], total / 3, 2) << "the user moves it";
  // A newly found pair stands out by its Include state; the others keep the grid's background.
  const auto background = [&](int Row) { return Page.vtMap->model()->index(Row, 1).data(Qt::BackgroundRole); };
  EXPECT_FALSE(background(0).isValid());
  EXPECT_EQ(background(1).value<QColor>(), ToQColor(TColorList::GetRowBackgroundColor(
                                               Project.MappedTables().Items(1)->Include ? TRowKind::rkIncluded
                                                                                        : TRowKind::rkExcluded)));
}

// Checking the new tables from the options box brings the first of them into view.
TEST_F(DataTblListTest, AChoiceOfTheNewTablesShowsTheFirstOfThem) {
  for (int i = 0; i < 80; ++i)
    Pair("bulk", ("T" + std::to_string(100 + i)).c_str(), ("T" + std::to_string(100 + i)).c_str(), /*New=*/false);
  Pair("zz", "Fresh", "Fresh", /*New=*/true);
  Project.MappedTables().Items(1)->NewMap = false;
  const int fresh = Project.MappedTables().Count() - 1;
  Page.Load();
  QCoreApplication::processEvents();
  const QModelIndex index = Page.vtMap->model()->index(fresh, 1);
  ASSERT_FALSE(Page.vtMap->viewport()->rect().contains(Page.vtMap->visualRect(index).center()));
  Page.ApplyNewObjectChoice(1);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Page.vtMap->viewport()->rect().contains(Page.vtMap->visualRect(index).center()));
  EXPECT_TRUE(Project.MappedTables().Items(fresh)->Include);
}

TEST_F(DataTblListTest, WithoutBothSchemasOnlyTheFailureShows) {
  TDataCompareProject bare;
  TfDataTblList page;
  page.Project = &bare;
  page.MappedTables = &bare.MappedTables();
  page.Load();
  EXPECT_EQ("Schema load failed - Please try again later", page.lLoad->text().toStdString());
  EXPECT_FALSE(page.lLoad->isHidden());
}

TEST_F(DataTblListTest, RowsListsAndTheNewObjectOptions) {
  Page.Load();
  EXPECT_EQ("Orders (Mapped to Orders_Hist)", Cell(0, 2));
  EXPECT_EQ("People", Cell(1, 2));
  EXPECT_EQ("sales", Cell(0, 1));
  ASSERT_EQ(1, Page.lbSrc->count());
  EXPECT_EQ("ops.audit", Page.lbSrc->item(0)->text().toStdString());
  EXPECT_EQ("ops.audit", Page.lbTgt->item(0)->text().toStdString()) << "an ignored table shows on both sides";
  EXPECT_FALSE(Page.cbOptions->isHidden());
  EXPECT_EQ("Found 1 New Object", Page.cbOptions->currentText().toStdString());
  // The grid's width goes to Owner (40 % of half what twice the Include column leaves) and Source.
  Page.show();
  Page.resize(1000, 700);
  QCoreApplication::processEvents();
  const int client = Page.vtMap->viewport()->width();
  const int include = Page.vtMap->columnWidth(0);
  ASSERT_GT(client, 2 * include);
  EXPECT_EQ(Page.vtMap->columnWidth(1), static_cast<int>(0.4 * ((client - 2 * include) / 2)));
  EXPECT_GE(Page.vtMap->columnWidth(2), client - include - Page.vtMap->columnWidth(1) - 1);
  Page.ApplyNewObjectChoice(1);
  EXPECT_TRUE(Project.MappedTables().Items(1)->Selected());
  EXPECT_FALSE(Project.MappedTables().Items(0)->Include);
  Page.ApplyNewObjectChoice(2);
  EXPECT_FALSE(Project.MappedTables().Items(1)->Include);

  for (int row = 0; row < Project.MappedTables().Count(); ++row)
    Project.MappedTables().Items(row)->NewMap = true;
  Page.Load();
  EXPECT_TRUE(Page.cbOptions->isHidden()) << "only new tables";
}

// x = 17 includes and 18 excludes, every visible row when fewer than two are selected; with
// AutoCheckTables off an included table keeps its check, an excluded one always loses it.
TEST_F(DataTblListTest, ThePictureIncludesOrExcludesTheVisibleRows) {
  Page.Load();
  Page.eFilter->setText("sales");
  Page.ApplyTextFilter(false);
  EXPECT_TRUE(Page.vtMap->isRowHidden(2, QModelIndex()));
  Page.PictureReleased(17);
  EXPECT_TRUE(Project.MappedTables().Items(0)->Include);
  EXPECT_TRUE(Project.MappedTables().Items(1)->Include);
  EXPECT_FALSE(Project.MappedTables().Items(2)->Include) << "hidden by the filter";
  EXPECT_FALSE(Project.MappedTables().Items(0)->Selected());
  Project.MappedTables().Items(0)->SetSelected(true);
  Page.PictureReleased(18);
  EXPECT_FALSE(Project.MappedTables().Items(0)->Include);
  EXPECT_FALSE(Project.MappedTables().Items(0)->Selected());

  Project.SetSelectionSetting(9, true);
  Page.ApplyTextFilter(true);
  Page.PictureReleased(5);
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_TRUE(Project.MappedTables().Items(row)->Selected());
  }
}

TEST_F(DataTblListTest, DoneChecksTheIncludedTablesAsTheSettingsSay) {
  Project.SetSelectionSetting(9, true);
  Project.SetSelectionSetting(13, true);
  for (int row = 0; row < 3; ++row)
    Project.MappedTables().Items(row)->Include = true;
  Page.Load();
  Page.Done();
  EXPECT_FALSE(Project.MappedTables().Items(0)->Selected());
  EXPECT_TRUE(Project.MappedTables().Items(1)->Selected()) << "only the new one";
  Project.SetSelectionSetting(7, true);
  Page.Done();
  EXPECT_TRUE(Project.MappedTables().Items(0)->Selected());
  EXPECT_EQ(mrOk, ModalResult(&Page)) << "Done ends the pop-up over the editor";
}

TEST_F(DataTblListTest, SpaceTogglesIncludeAndTheHeaderSortsByOwnerOrName) {
  Page.Load();
  TDCTable& staff = *Project.MappedTables().Items(2);
  staff.Include = true;
  staff.SetSelected(true);
  Page.vtMap->setCurrentIndex(Page.vtMap->model()->index(2, 1));
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  QCoreApplication::sendEvent(Page.vtMap, &space);
  EXPECT_FALSE(staff.Include);
  EXPECT_FALSE(staff.Selected()) << "an excluded table is unchecked";
  auto names = [this] {
    std::string text;
    for (int row = 0; row < Project.MappedTables().Count(); ++row)
      text += Project.MappedTables().Items(row)->SrcTable + " ";
    return text;
  };
  Page.SortByHeader(2, false);
  EXPECT_EQ("Orders People Staff ", names());
  Page.SortByHeader(2, false);
  EXPECT_EQ("Staff People Orders ", names());
  Page.SortByHeader(1, false);
  EXPECT_EQ("Staff", Project.MappedTables().Items(0)->SrcTable) << "hr before sales";
  Page.SortByHeader(0, false);
  EXPECT_EQ("Staff", Project.MappedTables().Items(0)->SrcTable) << "Include does not sort";
  EXPECT_NE(qobject_cast<TVTHeaderView*>(Page.vtMap->header()), nullptr) << "headers in the header colours";
}

// A mouse click in the Include column toggles every selected row, each on its own, and keeps
// the selection; on a row outside the selection it toggles that row alone, which becomes the
// selection; a click on the name selects and toggles nothing.
TEST_F(DataTblListTest, AClickInTheIncludeColumnTogglesEverySelectedRow) {
  Page.Load();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Page));
  QTreeView& grid = *Page.vtMap;
  TDC_Tables& tables = Project.MappedTables();
  const bool start[] = {true, false, true};
  for (int row = 0; row < 3; ++row)
    tables.Items(row)->Include = start[row];
  const auto included = [&] {
    std::string marks;
    for (int row = 0; row < 3; ++row)
      marks += tables.Items(row)->Include ? '+' : '-';
    return marks;
  };
  const auto click = [&](int Row, int Column) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(grid.model()->index(Row, Column)).center());
  };
  grid.selectionModel()->clearSelection();
  for (int row : {0, 1})
    grid.selectionModel()->select(grid.model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  click(1, 0);
  EXPECT_EQ(included(), "-++");
  EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 2);
  click(2, 0);
  EXPECT_EQ(included(), "-+-");
  ASSERT_EQ(grid.selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(grid.selectionModel()->selectedRows().front().row(), 2);
  click(0, 2);
  EXPECT_EQ(included(), "-+-");
}

// The filter edit: its right button searches and then clears (the text stays), Enter applies,
// and the left button's menu holds "Case sensitive" for the match of name followed by owner.
TEST_F(DataTblListTest, TheFilterButtonsSearchClearAndMatchCaseFromTheirMenu) {
  Page.Load();
  auto shown = [&] {
    std::string rows;
    for (int row = 0; row < Page.vtMap->model()->rowCount(); ++row)
      if (!Page.vtMap->isRowHidden(row, QModelIndex()))
        rows += Cell(row, 2).substr(0, 6) + ";";
    return rows;
  };
  ASSERT_NE(Page.FilterRightButton, nullptr);
  EXPECT_EQ(Page.FilterRightButton->text().toStdString(), "Search");
  // Name followed directly by owner: "Staffhr" holds "ffhr".
  Page.eFilter->setText("FFHR");
  Page.FilterRightButton->trigger();
  EXPECT_EQ(shown(), "Staff;");
  EXPECT_TRUE(Page.FilterApplied());
  EXPECT_EQ(Page.FilterRightButton->text().toStdString(), "Clear Filter");
  Page.FilterRightButton->trigger();
  EXPECT_EQ(shown(), "Orders;People;Staff;") << "clear shows every row";
  EXPECT_EQ(Page.eFilter->text().toStdString(), "FFHR") << "the text stays";
  EXPECT_FALSE(Page.FilterApplied());
  // The menu's item is checkable; checked, the match keeps letter case.
  ASSERT_TRUE(Page.popFind->actions().contains(Page.mCaseSensitive));
  EXPECT_EQ(Page.mCaseSensitive->text().toStdString(), "Case sensitive");
  EXPECT_TRUE(Page.mCaseSensitive->isCheckable());
  Page.mCaseSensitive->trigger();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(Page.eFilter, &enter);
  EXPECT_EQ(shown(), "") << "FFHR is not in Staffhr with case";
  Page.eFilter->setText("ffhr");
  QCoreApplication::sendEvent(Page.eFilter, &enter);
  EXPECT_EQ(shown(), "Staff;") << "Enter applies again while the clear image shows";
  // An empty edit and the button: every row.
  Page.eFilter->clear();
  Page.FilterRightButton->trigger();
  EXPECT_EQ(shown(), "Orders;People;Staff;");
}

} // namespace
} // namespace orv::ui
