// The compare display's grids in the schema compare tab, offscreen, on the SQL Server snapshot
// pair run through the controller: the Columns grid of a changed table, its states, bold
// cells, centre icons and colours, the scrolling together, the options menu, the font steps.

#include "ui/widgets/vt_tree_setup.h"
#include "app/run_services.h"
#include "app/tab_model.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/settings_env.h"
#include "model/snapshot_connection.h"
#include "project/base_project.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "support/fixtures.h"
#include "ui/schema/compare_display.h"
#include "ui/schema/display_grid_view.h"
#include "ui/schema/display_search.h"
#include "project/layouts.h"
#include "ui/schema/schema_compare.h"
#include "compare_tab_fixture.h"
#include "ui/shell/master_form.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/widgets/larch_cmp_panel.h"
#include "ui/widgets/larch_cmp_panel.h"
#include "ui/widgets/tab_bar.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

class DisplayGridsTabTest : public test::TCompareTabFixture {
protected:
  /// The SQL Server pair in its tab, run through the controller; nullptr when it did not end.
  TfSchemaCompare* RunSalesPair() {
    const fs::path fixtures = orv::test::FixturesDir() / "ui" / "schema_compare";
    return RunPair(fixtures / "sqlserver_source.xml", fixtures / "sqlserver_target.xml");
  }
  /// The MySQL example pair.
  TfSchemaCompare* RunMySQLExamples() {
    const fs::path examples = orv::test::FixturesDir().parent_path().parent_path() / "examples";
    return RunPair(examples / "source.xml", examples / "target.xml");
  }
  TfSchemaCompare* RunPair(const fs::path& Source, const fs::path& Target) {
    TfSchemaCompare* form = TCompareTabFixture::RunPair("Grids", Source, Target);
    return form && !form->IsPending() ? form : nullptr;
  }
  /// Focuses the table named Name and shows it in the display.
  TfCompareDisplay* ShowTable(TfSchemaCompare& Form, const std::string& Name) {
    for (const auto& row : Form.Rows().AllRows())
      if (row->TypeImgID == 0 && row->SourceName == Name) {
        Form.SetNewFocusNode(row.get());
        QMetaObject::invokeMethod(&Form.FocusTimer(), "timeout", Qt::DirectConnection);
        QCoreApplication::processEvents();
        return Form.Display();
      }
    return nullptr;
  }
  static std::string Cell(const TDisplayGridView& Grid, int Row, int Column) {
    return Grid.model()->index(Row, Column).data().toString().toStdString();
  }
};

TEST_F(DisplayGridsTabTest, TheColumnsGridOfAChangedTable) {
  TfSchemaCompare* form = RunSalesPair();
  ASSERT_NE(nullptr, form);
  TfCompareDisplay* display = ShowTable(*form, "orders");
  ASSERT_NE(nullptr, display);
  // "placed" changed its type, "note" only the source has.
  EXPECT_EQ("Columns (2)", display->GetTabItem(dtColumns)->Caption);
  display->SelectTab(dtColumns);
  QCoreApplication::processEvents();
  ASSERT_EQ(1, display->PageIndex());
  TDisplayGrids* grids = display->Grids();
  TDisplayGridView* source = grids->SourceGrid();
  TDisplayGridView* target = grids->TargetGrid();
  ASSERT_EQ(4, source->model()->rowCount());
  ASSERT_EQ(4, target->model()->rowCount());
  // Both grids have the program's standard row-list set-up: whole rows, several at a time.
  for (TDisplayGridView* grid : {source, target}) {
    ASSERT_NE(nullptr, TVTTreeSetup::Of(grid));
    EXPECT_EQ(QAbstractItemView::SelectRows, grid->selectionBehavior());
    EXPECT_EQ(QAbstractItemView::ExtendedSelection, grid->selectionMode());
    EXPECT_EQ("Calibri", grid->font().family().toStdString());
    EXPECT_FALSE(grid->isSortingEnabled());
  }
  const char* captions[] = {"Name", "Data Type", "Null", "Default", "Other Details"};
  for (int column = 0; column < 5; ++column)
    EXPECT_EQ(captions[column], source->model()->headerData(column, Qt::Horizontal).toString().toStdString());

  struct TRow {
    const char* Source;
    const char* Target;
    int State;
  };
  const TRow rows[] = {{"id", "id", grsSame},
                       {"customer_id", "customer_id", grsSame},
                       {"placed", "placed", grsModified},
                       {"note", "", grsSourceOnly}};
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(rows[row].Source);
    EXPECT_EQ(rows[row].Source, Cell(*source, row, 0));
    EXPECT_EQ(rows[row].Target, Cell(*target, row, 0));
    EXPECT_EQ(rows[row].State, grids->Rows().RowState(row));
  }
  // The data types come from each side's script manager and differ; the names do not.
  EXPECT_NE(Cell(*source, 2, 1), Cell(*target, 2, 1));
  EXPECT_NE(std::string::npos, Cell(*source, 2, 1).find("datetime"));
  EXPECT_TRUE(grids->SourceDelegate().IsBold(2, 1));
  EXPECT_TRUE(grids->TargetDelegate().IsBold(2, 1));
  EXPECT_FALSE(grids->SourceDelegate().IsBold(2, 0));
  EXPECT_FALSE(grids->SourceDelegate().IsBold(0, 1)) << "rows that are the same are never bold";
  // The source-only column: bold everywhere on its side, nothing on the other.
  for (int column = 0; column < 5; ++column)
    EXPECT_TRUE(grids->SourceDelegate().IsBold(3, column)) << column;
  EXPECT_FALSE(grids->TargetDelegate().IsBold(3, 0));
  EXPECT_NE(grids->Colors().Different, grids->Colors().Empty);
  // The centre column: a double arrow beside "placed", a right arrow beside "note".
  const std::vector<std::pair<int, int>> icons = {{2, 3}, {3, 2}};
  EXPECT_EQ(icons, grids->CentreIcons());
  EXPECT_FALSE(grids->Centre()->grab().isNull());

  // A target-only table (audit_log) shows rows in the target grid only, each with a cross.
  for (const auto& row : form->Rows().AllRows())
    if (row->TypeImgID == 0 && row->TargetName == "audit_log") {
      form->SetNewFocusNode(row.get());
      QMetaObject::invokeMethod(&form->FocusTimer(), "timeout", Qt::DirectConnection);
    }
  QCoreApplication::processEvents();
  EXPECT_EQ(dtColumns, display->LastTabSelected()) << "the grid tab carries over to the next table";
  ASSERT_EQ(2, target->model()->rowCount());
  EXPECT_EQ("", Cell(*source, 0, 0));
  EXPECT_EQ("id", Cell(*target, 0, 0));
  const std::vector<std::pair<int, int>> crosses = {{0, 1}, {1, 1}};
  EXPECT_EQ(crosses, grids->CentreIcons());
}

// The grids paint what the rules say: a source-only row in the Different colour on its own side
// and the Empty colour on the other, the blends of the colour layout's names; the "Null" cell a
// picture on the side that has the column and nothing on the other; the centre column's strip
// above the rows in the header's colour.
TEST_F(DisplayGridsTabTest, TheGridsPaintTheirRowColoursPicturesAndTheCentreStrip) {
  SetColorList(MakeStartColorList(FProjects));
  // The window goes before the colour list it paints with, also when an assertion ends the test.
  struct TColoursGone {
    std::unique_ptr<TfMainWindow>& Master;
    ~TColoursGone() {
      Master.reset();
      SetColorList(nullptr);
    }
  } gone{FMaster};
  TfSchemaCompare* form = RunSalesPair();
  ASSERT_NE(nullptr, form);
  TfCompareDisplay* display = ShowTable(*form, "orders");
  ASSERT_NE(nullptr, display);
  display->SelectTab(dtColumns);
  QCoreApplication::processEvents();
  TDisplayGrids* grids = display->Grids();
  TDisplayGridView* source = grids->SourceGrid();
  TDisplayGridView* target = grids->TargetGrid();
  ASSERT_EQ(grsSourceOnly, grids->Rows().RowState(3)) << "\"note\" only the source has";
  TColorList* colours = ColorList();
  ASSERT_NE(nullptr, colours);
  const TColor normal = colours->BGColor("Grid", "Normal");
  EXPECT_EQ(grids->Colors().Different,
            ToQColor(TColorList::AsBlendColor(normal, colours->BGColor("Editor", "DifferentRow"), 28)));
  EXPECT_EQ(grids->Colors().Empty, ToQColor(TColorList::AsBlendColor(normal, colours->BGColor("Editor", "EmptyRow"), 20)));
  // Beside the text of the "Default" cell, where only the row's background stands.
  const auto background = [](TDisplayGridView& Grid, int Row, int Column) {
    const QRect cell = Grid.visualRect(Grid.model()->index(Row, Column));
    return Grid.viewport()->grab().toImage().pixelColor(cell.right() - 1, cell.center().y());
  };
  EXPECT_EQ(background(*source, 3, 3), grids->Colors().Different);
  EXPECT_EQ(background(*target, 3, 3), grids->Colors().Empty);
  // The "Null" cell: a picture where the column is, none where it is not.
  const auto distinct_colours = [](TDisplayGridView& Grid, int Row) {
    const QRect cell = Grid.visualRect(Grid.model()->index(Row, 2));
    const QImage image = Grid.viewport()->grab().toImage().copy(cell);
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        seen.insert(image.pixel(x, y));
    return seen.size();
  };
  EXPECT_GT(distinct_colours(*source, 3), 2u);
  EXPECT_EQ(distinct_colours(*target, 3), 1u);
  const QImage centre = grids->Centre()->grab().toImage();
  EXPECT_EQ(centre.pixelColor(centre.width() / 2, 2), grids->Colors().Header);
}

TEST_F(DisplayGridsTabTest, GridsScrollTogetherAndTakeTheMenuAndFontSteps) {
  TfSchemaCompare* form = RunSalesPair();
  ASSERT_NE(nullptr, form);
  TfCompareDisplay* display = ShowTable(*form, "orders");
  ASSERT_NE(nullptr, display);
  display->SelectTab(dtColumns);
  QCoreApplication::processEvents();
  TDisplayGrids* grids = display->Grids();
  TDisplayGridView* source = grids->SourceGrid();
  TDisplayGridView* target = grids->TargetGrid();
  // Both grids share their client width out among the columns, "Null" 50 pixels wide.
  EXPECT_EQ(50, source->columnWidth(2));
  EXPECT_EQ(50, target->columnWidth(2));
  source->setColumnWidth(0, 3000);
  target->setColumnWidth(0, 3000);
  QCoreApplication::processEvents();
  ASSERT_GT(source->horizontalScrollBar()->maximum(), 0);
  source->horizontalScrollBar()->setValue(120);
  EXPECT_EQ(120, target->horizontalScrollBar()->value());
  target->horizontalScrollBar()->setValue(40);
  EXPECT_EQ(40, source->horizontalScrollBar()->value());

  // The options menu opens where the right button is released over a grid; the grid tab has
  // no find or text items in it.
  QTest::mouseRelease(source->viewport(), Qt::RightButton, {}, QPoint(20, 10));
  QMenu* menu = display->OptionsMenu();
  EXPECT_TRUE(menu->isVisible());
  menu->hide();
  for (const char* hidden : {"mFind", "mFindNext", "mFindPrevious", "mShowDiffsOnly", "mShowExtendedText"})
    EXPECT_FALSE(display->OptionAction(hidden)->isVisible()) << hidden;
  EXPECT_TRUE(display->OptionAction("mIncreaseFontSize")->isVisible());

  // The font items step both grids together, up to 20 points, and reset to 9.
  const int start = grids->FontSize();
  const int pane = display->Panel()->FontSize();
  display->OptionAction("mIncreaseFontSize")->trigger();
  EXPECT_EQ(start + 1, source->font().pointSize());
  EXPECT_EQ(start + 1, target->font().pointSize());
  // The texts grow with the grids, and the layout keeps the left pane's size.
  EXPECT_EQ(pane + 1, display->Panel()->FontSize());
  EXPECT_EQ(display->Panel()->FontSize(), form->Layout()->FontSize);
  display->OptionAction("mDecreaseFontSize")->trigger();
  EXPECT_EQ(pane, form->Layout()->FontSize);
  display->OptionAction("mIncreaseFontSize")->trigger();
  for (int i = 0; i < 30; ++i)
    display->OptionAction("mIncreaseFontSize")->trigger();
  EXPECT_EQ(20, grids->FontSize());
  display->OptionAction("mResetFontSize")->trigger();
  EXPECT_EQ(9, target->font().pointSize());
  EXPECT_EQ(display->Panel()->FontSize(), form->Layout()->FontSize);
}

TEST_F(DisplayGridsTabTest, TheGridsNeverReadTheResultsARefreshFrees) {
  TfSchemaCompare* form = RunSalesPair();
  ASSERT_NE(nullptr, form);
  TfCompareDisplay* display = ShowTable(*form, "orders");
  ASSERT_NE(nullptr, display);
  display->SelectTab(dtColumns);
  QCoreApplication::processEvents();
  ASSERT_EQ(4, display->Grids()->SourceGrid()->model()->rowCount());
  form->Refresh();
  ASSERT_TRUE(form->IsPending());
  // The old results go with the refresh: the grids hold none of their rows while it runs.
  EXPECT_EQ(0, display->Grids()->Rows().RowCount());
  EXPECT_EQ(0, display->Grids()->SourceGrid()->model()->rowCount());
  EXPECT_EQ(0, display->Grids()->TargetGrid()->model()->rowCount());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (form->IsPending() && std::chrono::steady_clock::now() < deadline) {
    FQueue.WaitAndProcess(10);
    QCoreApplication::processEvents();
  }
  ASSERT_FALSE(form->IsPending());
  EXPECT_FALSE(display->Grids()->grab().isNull());
  ASSERT_EQ(display, ShowTable(*form, "orders"));
  display->SelectTab(dtColumns);
  EXPECT_EQ(4, display->Grids()->SourceGrid()->model()->rowCount()) << "the new result fills them again";
}

TEST_F(DisplayGridsTabTest, TheStripAndFindItemsKeepTheirSettingsInTheTabsLayout) {
  TfSchemaCompare* form = RunSalesPair();
  ASSERT_NE(nullptr, form);
  form->Layout()->ShowExtDetail = false;
  form->Layout()->ShowWithMouseOver = true;
  TfCompareDisplay* display = ShowTable(*form, "orders");
  ASSERT_NE(nullptr, display);
  TDisplaySearch* search = display->Search();
  EXPECT_FALSE(search->ExtendInfo()->isVisible());
  EXPECT_TRUE(display->OptionAction("mAllowMouseExtended")->isChecked());
  // The find items lead the menu, disabled until a search.
  const QList<QAction*> items = display->OptionsMenu()->actions();
  ASSERT_GE(items.size(), 4);
  EXPECT_EQ("mFind", items[0]->objectName().toStdString());
  EXPECT_EQ("mFindNext", items[1]->objectName().toStdString());
  EXPECT_EQ("mFindPrevious", items[2]->objectName().toStdString());
  EXPECT_TRUE(items[3]->isSeparator());
  EXPECT_FALSE(display->OptionAction("mFindNext")->isEnabled());
  // Ctrl+Shift+F on the display opens the find bar.
  display->activateWindow();
  display->Panel()->setFocus();
  QTest::keyClick(display->Panel(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(search->FindBar()->isVisible());

  display->OptionAction("mShowExtendedText")->trigger();
  EXPECT_TRUE(form->Layout()->ShowExtDetail);
  EXPECT_TRUE(search->ExtendInfo()->isVisible());
  display->OptionAction("mAllowMouseExtended")->trigger();
  EXPECT_FALSE(form->Layout()->ShowWithMouseOver);
  EXPECT_FALSE(search->ShowMouseOverExtText());
  // The next result opens as the layout says; the find bar closes with every load.
  form->Layout()->ShowWithMouseOver = true;
  ASSERT_EQ(display, ShowTable(*form, "customers"));
  EXPECT_TRUE(search->ShowMouseOverExtText());
  EXPECT_TRUE(search->ExtendInfo()->isVisible());
  EXPECT_FALSE(search->FindBar()->isVisible());
  // Closing the strip writes it into the layout.
  search->ExtendInfo()->findChild<QToolButton*>("bCloseExtend")->click();
  EXPECT_FALSE(form->Layout()->ShowExtDetail);
  EXPECT_FALSE(search->ExtendInfo()->isVisible());
  EXPECT_FALSE(display->OptionAction("mShowExtendedText")->isChecked());
}

// The display's options menu as the user sees it: every entry in order with its caption, its
// shortcut, whether it ticks, and the separators after "Find Previous", "Allow Mouse Extended"
// and "Reset Font Size".
TEST_F(DisplayGridsTabTest, TheOptionsMenuHoldsItsEntriesInOrderWithTheirKeys) {
  TfSchemaCompare* form = RunSalesPair();
  ASSERT_NE(nullptr, form);
  TfCompareDisplay* display = ShowTable(*form, "orders");
  ASSERT_NE(nullptr, display);
  const struct {
    const char* Name;
    const char* Caption;
    const char* Keys;
    bool Checkable;
  } entries[] = {
      {"mFind", "&Find", "Ctrl+Shift+F", false},
      {"mFindNext", "Find Next", "F3", false},
      {"mFindPrevious", "Find Previous", "Shift+F3", false},
      {"", "", "", false},
      {"mShowLineNumbers", "Show &Line Numbers", "", true},
      {"mShowDiffsOnly", "Show Differences &Only", "", true},
      {"mShowGraphicOverview", "Show &Graphic Overview", "", true},
      {"mShowExtendedText", "Show &Extended Text", "", true},
      {"mShowTitle", "Show Title", "", true},
      {"mAllowMouseExtended", "Allow &Mouse Extended", "", true},
      {"", "", "", false},
      {"mIncreaseFontSize", "&Increase Font Size", "", false},
      {"mDecreaseFontSize", "&Decrease Font Size", "", false},
      {"mResetFontSize", "&Reset Font Size", "", false},
      {"", "", "", false},
      {"ShowWhitespace1", "Show &Special Characters", "", true},
      {"mKeepHigh", "Keep Filter Highlighting", "", true},
  };
  const QList<QAction*> items = display->OptionsMenu()->actions();
  ASSERT_EQ(items.size(), static_cast<int>(std::size(entries)));
  for (int i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(testing::Message() << i << " " << entries[i].Name);
    const QAction* item = items[i];
    if (!*entries[i].Name) {
      EXPECT_TRUE(item->isSeparator());
      continue;
    }
    EXPECT_EQ(item->objectName().toStdString(), entries[i].Name);
    EXPECT_EQ(item->text().toStdString(), entries[i].Caption);
    EXPECT_EQ(item->shortcut().toString().toStdString(), entries[i].Keys);
    EXPECT_EQ(item->isCheckable(), entries[i].Checkable);
  }
  EXPECT_TRUE(display->OptionAction("mShowTitle")->isChecked()) << "the title shows at start";
}

/// The search timer of the display, ticked by the test.
class TTabSearchTimer : public TNoticeTimer {
public:
  void Start(int AMilliseconds) override {
    Interval = AMilliseconds;
    FActive = true;
  }
  void Stop() override { FActive = false; }
  bool IsActive() const override { return FActive; }
  int Interval = 0;

private:
  bool FActive = false;
};

TEST_F(DisplayGridsTabTest, AFailedFindInTheTabsDisplayTintsTheBoxForFiveSeconds) {
  TfSchemaCompare* form = RunSalesPair();
  ASSERT_NE(nullptr, form);
  TfCompareDisplay* display = ShowTable(*form, "orders");
  ASSERT_NE(nullptr, display);
  TTabSearchTimer* timer = nullptr;
  display->Search()->SetTimerFactory([&timer] {
    auto made = std::make_unique<TTabSearchTimer>();
    timer = made.get();
    return made;
  });
  QLineEdit* box = display->Search()->FindEdit();
  display->Search()->OpenFind();
  box->setText("[note]");
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(QColor(Qt::white), box->palette().color(QPalette::Base)) << "the source's column is found";
  box->setText("no such column");
  display->OptionAction("mFindNext")->trigger();
  EXPECT_EQ(QColor(0xFF, 0xC1, 0xC1), box->palette().color(QPalette::Base));
  ASSERT_NE(nullptr, timer);
  EXPECT_EQ(5000, timer->Interval);
  timer->OnTimeout();
  EXPECT_EQ(QColor(Qt::white), box->palette().color(QPalette::Base));
}

TEST_F(DisplayGridsTabTest, TheConstraintsGridOfAMySQLTableListsNoForeignKeys) {
  TfSchemaCompare* form = RunMySQLExamples();
  ASSERT_NE(nullptr, form);
  int tables = 0;
  for (const auto& row : form->Rows().AllRows()) {
    if (row->TypeImgID != 0 || !row->CResult)
      continue;
    ++tables;
    form->SetNewFocusNode(row.get());
    QMetaObject::invokeMethod(&form->FocusTimer(), "timeout", Qt::DirectConnection);
    TfCompareDisplay* display = form->Display();
    ASSERT_NE(nullptr, display);
    for (const int tab : {dtColumns, dtIndexes, dtConstraints}) {
      SCOPED_TRACE(row->SourceName + row->TargetName + " tab " + std::to_string(tab));
      display->SelectTab(tab);
      TDisplayGrids* grids = display->Grids();
      const TDisplayGridRows& rows = grids->Rows();
      ASSERT_EQ(rows.RowCount(), grids->SourceGrid()->model()->rowCount());
      EXPECT_FALSE(grids->grab().isNull());
      for (int r = 0; r < rows.RowCount(); ++r) {
        // A side that lacks the part shows an empty row; a one-sided table fills one grid.
        const bool source = rows.Object(r, TGridSide::gsSource) != nullptr;
        const bool target = rows.Object(r, TGridSide::gsTarget) != nullptr;
        EXPECT_TRUE(source || target);
        if (!row->CResult->Target()) {
          EXPECT_FALSE(target);
        }
        if (!row->CResult->Source()) {
          EXPECT_FALSE(source);
        }
        EXPECT_EQ(source, !Cell(*grids->SourceGrid(), r, 0).empty());
        EXPECT_EQ(target, !Cell(*grids->TargetGrid(), r, 0).empty());
      }
    }
  }
  EXPECT_GT(tables, 1);
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

class DisplayGridHeadersTest : public test::TCompareTabFixture {};

TEST_F(DisplayGridHeadersTest, EachGridTabShowsItsColumnsOnBothGrids) {
  TfSchemaCompare* form = RunPair("Headers", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  const TResult* table = nullptr;
  for (const auto& row : form->Rows().AllRows())
    if (row->TypeImgID == 0 && row->CResult && row->CResult->Source() && row->CResult->Target())
      table = row.get();
  ASSERT_NE(table, nullptr);
  form->SetNewFocusNode(table);
  QMetaObject::invokeMethod(&form->FocusTimer(), "timeout", Qt::DirectConnection);
  QCoreApplication::processEvents();
  TfCompareDisplay* display = form->Display();
  ASSERT_NE(display, nullptr);
  struct TCase {
    int Tab;
    std::vector<std::string> Captions;
    int Centred; // -1: none
  } cases[] = {
      {dtColumns, {"Name", "Data Type", "Null", "Default", "Other Details"}, 2},
      {dtIndexes, {"Index Name", "Columns", "Unique", "Type", "Other Details"}, 2},
      {dtForeignKeys, {"Key Name", "Columns", "Reference Table", "Ref Columns", "Other Details"}, -1},
      {dtConstraints, {"Name", "Constraint Type", "Column/Check", "Other Details"}, -1},
      {dtProperties, {"Item", "Type", "Property Name", "Value"}, -1},
      {dtPermissions, {"Action", "Protect Type", "User", "Column"}, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Tab);
    display->SelectTab(c.Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(display->PageIndex(), 1);
    for (TDisplayGridView* grid : {display->Grids()->SourceGrid(), display->Grids()->TargetGrid()}) {
      const QAbstractItemModel* model = grid->model();
      ASSERT_EQ(model->columnCount(), static_cast<int>(c.Captions.size()));
      for (int column = 0; column < model->columnCount(); ++column) {
        EXPECT_EQ(model->headerData(column, Qt::Horizontal).toString().toStdString(), c.Captions[column]);
        const auto align = model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
        EXPECT_EQ(align.testFlag(Qt::AlignHCenter), column == c.Centred) << column;
      }
    }
  }
}

} // namespace
} // namespace orv::ui
