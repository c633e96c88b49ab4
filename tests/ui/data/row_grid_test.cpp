// The data compare tab's row grid on the engine's results, offscreen: the search box's beep and
// failure mark, the highlight of a found row, Ctrl+click on a column with differences, the
// only-different-columns mode, column widths, fonts, colours, and the filter side by side.
#include "datacompare/dc_engine.h"
#include "datacompare/memory_data_reader.h"
#include "datacompare/result_file.h"
#include "core/diagnostics.h"
#include "project/layouts.h"
#include "ui/base/shared_images.h"
#include "ui/data/data_cmp.h"
#include "ui/data/data_tab_fixture.h"
#include "ui/support/toast_texts.h"
#include "ui/theme/color_layout.h"
#include "ui/theme/color_list.h"
#include "ui/widgets/vt_header_draw.h"
#include "ui/widgets/manual_notice_timer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtGui/QColor>
#include <QtGui/QHelpEvent>
#include <QtGui/QIcon>
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QTreeView>
#include <QtTest/QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

class RowGridTest : public DataCompareTabTest {
protected:
  /// The grid on one table, its timers the test's own.
  TfDataCmp& GridOn(const std::string& Table) {
    if (!FForm)
      Open(ComparedProject());
    FForm->Tree()->setCurrentIndex(FForm->Model()->index(RowOf(Table), 0));
    TfDataCmp& grid = *FForm->RowGrid();
    grid.TimerFactory = [this] {
      auto timer = std::make_unique<test::TManualTimer>();
      FTimers.push_back(timer.get());
      return timer;
    };
    grid.OnBeep = [this] { ++FBeeps; };
    return grid;
  }
  static test::TManualTimer* Manual(TNoticeTimer* Timer) { return static_cast<test::TManualTimer*>(Timer); }

  std::vector<test::TManualTimer*> FTimers;
  int FBeeps = 0;
};

TEST_F(RowGridTest, AnEmptySearchBeepsAndAFailedOneIsMarkedUntilItsTimerRuns) {
  TfDataCmp& grid = GridOn("orders");
  grid.FocusRow(1);
  EXPECT_FALSE(grid.FindNext(false));
  EXPECT_EQ(FBeeps, 1);
  EXPECT_EQ(grid.FocusedRow(), 1) << "nothing changes";
  EXPECT_FALSE(grid.SearchFailed());
  // Previous on an empty box does not beep: it only gives the focus back to the rows.
  EXPECT_FALSE(grid.FindNext(true));
  EXPECT_EQ(FBeeps, 1);
  EXPECT_EQ(grid.FocusedRow(), 1);

  grid.SearchBox()->setText("nothing like it");
  EXPECT_FALSE(grid.FindNext(false));
  EXPECT_EQ(FBeeps, 1);
  EXPECT_EQ(grid.FocusedRow(), 1);
  EXPECT_EQ(grid.SearchBorder(), 0xFF0000u);
  EXPECT_NE(grid.SearchBox()->styleSheet().indexOf("#FFD7D7"), -1);
  ASSERT_NE(grid.SearchTimer(), nullptr);
  EXPECT_EQ(Manual(grid.SearchTimer())->Interval, 6000);
  Manual(grid.SearchTimer())->Fire();
  EXPECT_EQ(grid.SearchBorder(), 0x808080u) << "grey again";
  EXPECT_NE(grid.SearchBox()->styleSheet().indexOf("#FFD7D7"), -1) << "the background keeps its colour";

  // Esc empties the box and searches again, which beeps.
  QTest::keyClick(grid.SearchBox(), Qt::Key_Escape);
  EXPECT_TRUE(grid.SearchBox()->text().isEmpty());
  EXPECT_EQ(FBeeps, 2);
}

// The hints of the rows' own columns, in both layouts, and of the buttons whose state they name;
// the grid's keys, which the tab's actions of the same keys do not take from it.
TEST_F(RowGridTest, TheRowsAndButtonsHintAtWhatTheyShowAndDo) {
  TfDataCmp& grid = GridOn("orders");
  TRowGridModel& rows = *grid.Model();
  const auto hint = [&](int Row, int Column) {
    return rows.data(rows.index(Row, Column), Qt::ToolTipRole).toString().toStdString();
  };
  struct Expected {
    int Status;
    std::string Include, Side, Outcome;
  };
  const Expected standard[] = {
      {1, "Select to include this row in script", "Source Data Displayed", "The differences will be added"},
      {0, "", "Source Data Displayed", ""},
      {2, "Select to include this row in script", "Target Data Displayed", "The differences will be deleted"},
      {3, "Select to include this row in script", "Source Data Displayed", "The differences will be updated"},
      {4, "Select to include this row in script", "Target Data Displayed", "The differences will be updated"},
  };
  ASSERT_EQ(rows.rowCount(), 5);
  for (int row = 0; row < 5; ++row) {
    ASSERT_EQ(rows.Status(row), standard[row].Status) << row;
    EXPECT_EQ(hint(row, 0), standard[row].Include) << row;
    EXPECT_EQ(hint(row, 1), standard[row].Side) << row;
    EXPECT_EQ(hint(row, 2), standard[row].Outcome) << row;
  }
  EXPECT_EQ(grid.Button("bChangeView")->toolTip().toStdString(), "Change to side by side view");
  EXPECT_EQ(grid.Button("bNoEquals")->toolTip().toStdString(), "Hide rows that are the same");
  grid.Button("bNoEquals")->click();
  EXPECT_EQ(rows.rowCount(), 4) << "page 9: all but the identical row";
  EXPECT_EQ(grid.Button("bNoEquals")->toolTip().toStdString(), "Remove filter and show rows that are the same");
  grid.Button("bNoEquals")->click();
  EXPECT_EQ(rows.rowCount(), 5);

  grid.ChangeView();
  EXPECT_EQ(grid.Button("bChangeView")->toolTip().toStdString(), "Change to above - below view");
  // Side by side the status is column 1, and the pair is one row.
  for (int row = 0; row < rows.rowCount(); ++row) {
    if (rows.Status(row) == 3) {
      EXPECT_EQ(hint(row, 1), "The differences will be updated");
    }
  }
  grid.ChangeView();
  EXPECT_EQ(grid.Button("bChangeView")->toolTip().toStdString(), "Change to side by side view");

  // Ctrl+E on the rows hides the identical row and shows it again; Ctrl+F goes to the search box.
  grid.Widget()->window()->activateWindow();
  grid.Tree()->setFocus();
  QTest::keyClick(grid.Tree(), Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(rows.rowCount(), 4);
  QTest::keyClick(grid.Tree(), Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(rows.rowCount(), 5);
  QTest::keyClick(grid.Tree(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(grid.SearchBox()->hasFocus());
  // F3 searches from the rows (an empty search box beeps), not the tab's own Find Next.
  const int beeps = FBeeps;
  QTest::keyClick(grid.Tree(), Qt::Key_F3);
  EXPECT_EQ(FBeeps, beeps + 1);

  orv::test::CloseAllToasts();
  grid.Button("bAlert")->click();
  EXPECT_THAT(orv::test::VisibleToastTexts(),
              testing::Contains("This project does not save identical records. Edit the project and choose Storage to "
                                "change this option"));
}

// With several rows selected, a click on one of their boxes toggles each of them on its own
// (a pair as one, whichever of its rows is selected); while a script is made nothing changes.
TEST_F(RowGridTest, AClickOnASelectedRowsBoxTogglesEverySelectedRowOnItsOwn) {
  TfDataCmp& grid = GridOn("orders");
  TRowGridModel& rows = *grid.Model();
  ASSERT_EQ(rows.rowCount(), 5);
  grid.CheckClicked(0); // in source: unchecked by hand
  ASSERT_FALSE(rows.RowChecked(0));
  ASSERT_TRUE(rows.RowChecked(2));
  ASSERT_TRUE(rows.RowChecked(3));
  QItemSelectionModel& selection = *grid.Tree()->selectionModel();
  selection.clearSelection();
  for (int row : {0, 2, 4})
    selection.select(rows.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  grid.CheckClicked(2);
  EXPECT_TRUE(rows.RowChecked(0)) << "the unchecked row becomes checked";
  EXPECT_FALSE(rows.RowChecked(2)) << "the checked one unchecked";
  EXPECT_FALSE(rows.RowChecked(3)) << "the pair's source row follows its selected target row";
  EXPECT_FALSE(rows.RowChecked(4));
  EXPECT_EQ(grid.CurrentResult->InSrcTotal, 1);
  EXPECT_EQ(grid.CurrentResult->InTgtTotal, 0);
  EXPECT_EQ(grid.CurrentResult->DiffSelTotal, 0);

  grid.ScriptingActive = [] { return true; };
  grid.CheckClicked(2);
  grid.ChangeSelection(0, true);
  EXPECT_FALSE(rows.RowChecked(2)) << "read-only while the script is made";
  EXPECT_FALSE(rows.RowChecked(3));
  grid.ScriptingActive = nullptr;
  grid.WaitForIndexer();
}

// The same through the mouse, as the user clicks: a press on a selected row's box must not
// first narrow the selection to that row; a click on an unselected row's box takes that row
// alone, and a click elsewhere in the row checks nothing.
TEST_F(RowGridTest, AMouseClickOnASelectedRowsBoxTogglesEverySelectedRow) {
  TfDataCmp& grid = GridOn("orders");
  TRowGridModel& rows = *grid.Model();
  ASSERT_EQ(rows.rowCount(), 5);
  QTreeView& tree = *grid.Tree();
  grid.Widget()->window()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.Widget()->window()));
  const auto click = [&](int Row, int Column) {
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualRect(rows.index(Row, Column)).center());
  };
  QItemSelectionModel& selection = *tree.selectionModel();
  selection.clearSelection();
  for (int row : {0, 2})
    selection.select(rows.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  click(2, 0);
  EXPECT_FALSE(rows.RowChecked(0));
  EXPECT_FALSE(rows.RowChecked(2));
  EXPECT_TRUE(rows.RowChecked(3)) << "a pair not selected stays";
  EXPECT_EQ(selection.selectedRows().size(), 2) << "the selection stays as it was";

  click(3, 0); // not selected: that row (and its pair) alone, and it becomes the selection
  EXPECT_FALSE(rows.RowChecked(3));
  EXPECT_FALSE(rows.RowChecked(4));
  EXPECT_FALSE(rows.RowChecked(0)) << "the rows selected before are left alone";
  ASSERT_EQ(selection.selectedRows().size(), 1);
  EXPECT_EQ(selection.selectedRows().front().row(), 3);

  click(0, 4); // a value cell: a plain selection
  EXPECT_FALSE(rows.RowChecked(0));
  click(1, 0); // the identical row has no box
  EXPECT_FALSE(rows.data(rows.index(1, 0), Qt::CheckStateRole).isValid());
  grid.WaitForIndexer();
}

TEST_F(RowGridTest, AnIndexFileCutShortShowsTheRowsItHolds) {
  auto project = ComparedProject();
  for (int i = 0; i < project->DataCompareResults()->Count(); ++i)
    if (auto* result = project->DataCompareResults()->As<TDC_Result>(i); result->SrcName == "orders")
      fs::resize_file(ResultIndexFileName(result->Filename), kIndexHeaderSize + 2 * kIndexEntrySize + 10);
  project->StoreIdenticalData = false;
  Open(project);
  TfDataCmp& grid = GridOn("orders");
  EXPECT_EQ(grid.LoadError(), "");
  EXPECT_EQ(grid.Model()->rowCount(), 2) << "two whole entries of five";
  EXPECT_EQ(grid.Model()->data(grid.Model()->index(1, 4), Qt::DisplayRole).toString(), "b");
  grid.RefreshView(1);
  EXPECT_EQ(grid.Model()->rowCount(), 0);
  EXPECT_EQ(grid.EmptyText(), "No data found");
  EXPECT_TRUE(grid.Button("bAlert")->isVisibleTo(grid.Widget())) << "identical rows are not stored";
}

// A listed row whose data file was closed under the grid stays empty, and the log says why.
TEST_F(RowGridTest, ARowWhoseDataFileIsGoneIsLoggedAndStaysEmpty) {
  TfDataCmp& grid = GridOn("orders");
  TRowGridModel& rows = *grid.Model();
  ASSERT_GT(rows.rowCount(), 3);
  ClearDiagnostics();
  grid.Data().Close();
  rows.data(rows.index(3, 4), Qt::DisplayRole); // the row read last may be kept: read another after it
  EXPECT_EQ(rows.data(rows.index(2, 4), Qt::DisplayRole).toString(), "");
  bool logged = false;
  for (const TDiagnosticLine& line : DiagnosticLines())
    logged = logged || line.Text == "Data Display Error in Get Text: Unexpected failure accessing File Stream during "
                                    "data display load";
  EXPECT_TRUE(logged);
}

// A failure of the check-box handler is logged with the step it reached (a single row is step
// 3, several selected rows step 4, the index writers step 5) and changes nothing more; a failure
// of a bulk selection, from the toolbar or the tab's summary, of the case item and of the
// search box's text change is logged under its handler's name.
TEST_F(RowGridTest, AHandlersFailureIsLoggedUnderItsNameAndTheCheckBoxesStep) {
  TfDataCmp& grid = GridOn("orders");
  TRowGridModel& rows = *grid.Model();
  ASSERT_EQ(rows.rowCount(), 5);
  const auto logged = [](const std::string& Text) {
    for (const TDiagnosticLine& line : DiagnosticLines())
      if (line.Text == Text)
        return true;
    return false;
  };
  const std::string check_text = "Check Selection Error##At the moment there is a problem recording the checked "
                                 "selection. A workaround is to refresh the data compare to regenerate the display "
                                 "files. |";
  QItemSelectionModel& selection = *grid.Tree()->selectionModel();
  for (const int step : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(step);
    ClearDiagnostics();
    selection.clearSelection();
    if (step == 4)
      for (int row : {0, 2})
        selection.select(rows.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid.FaultPoint = [step](const std::string& Where) {
      if (Where == "Check " + std::to_string(step))
        throw std::runtime_error("boom");
    };
    const bool before = rows.RowChecked(0);
    grid.CheckClicked(0);
    EXPECT_TRUE(logged(check_text + std::to_string(step) + " boom"));
    if (step < 3) {
      EXPECT_EQ(before, rows.RowChecked(0)) << "nothing toggled before the failure";
    }
  }
  selection.clearSelection();
  for (const char* where : {"Select", "Case", "Change"}) {
    SCOPED_TRACE(where);
    ClearDiagnostics();
    grid.FaultPoint = [where](const std::string& Where) {
      if (Where == where)
        throw std::runtime_error("boom");
    };
    if (std::string(where) == "Select")
      grid.ChangeSelection(0, false); // as the tab's summary grid calls it
    else if (std::string(where) == "Case")
      grid.Action("mCaseSensitive")->trigger();
    else
      grid.SearchBox()->setText("abc");
    EXPECT_TRUE(logged(std::string("Data Display Error in ") + where + ": boom"));
  }
  grid.FaultPoint = nullptr;
  grid.SearchBox()->clear();
  grid.WaitForIndexer();
}

TEST_F(RowGridTest, AFoundRowIsHighlightedForThreeSecondsOrUntilTheFocusMoves) {
  TfDataCmp& grid = GridOn("orders");
  grid.SearchBox()->setText("NEW");
  ASSERT_TRUE(grid.FindNext(false));
  EXPECT_EQ(grid.FocusedRow(), 4);
  EXPECT_EQ(grid.HighlightMode(), THighlightMode::hmFind);
  EXPECT_EQ(grid.HighlightedRow(), 4);
  EXPECT_EQ(grid.HighlightedColumn(), 4) << "the name column matched";
  TRowGridModel& rows = *grid.Model();
  const QColor find = rows.data(rows.index(4, 4), Qt::BackgroundRole).value<QColor>();
  const QColor rest = rows.data(rows.index(4, 3), Qt::BackgroundRole).value<QColor>();
  EXPECT_EQ(rest, QColor(0xAD, 0xF3, 0x0A));
  EXPECT_NE(find, rest) << "the matched cell has the find colour";
  EXPECT_EQ(rows.data(rows.index(4, 4), Qt::ForegroundRole).value<QColor>(), QColor(0xFF, 0, 0));
  ASSERT_NE(grid.HighlightTimer(), nullptr);
  EXPECT_EQ(Manual(grid.HighlightTimer())->Interval, 3000);
  Manual(grid.HighlightTimer())->Fire();
  EXPECT_EQ(grid.HighlightMode(), THighlightMode::hmNone);

  // A difference found is highlighted without a column; moving the focus ends it.
  grid.FocusRow(0);
  grid.NextDifference();
  EXPECT_EQ(grid.HighlightMode(), THighlightMode::hmDiff);
  EXPECT_EQ(grid.HighlightedColumn(), -1);
  grid.FocusRow(0);
  EXPECT_EQ(grid.HighlightMode(), THighlightMode::hmNone);
  // Case-sensitive, "NEW" is not found.
  grid.SetCaseSensitive(true);
  EXPECT_FALSE(grid.FindNext(false));
}

// The toolbar as the user reaches it: the box's own button drops the mode menu; F3, Enter and
// the Next button search forwards, Shift+F3 and Prev backwards from the focused row; the
// difference buttons step between rows that are not identical; a change of layout ends a
// filter and empties the box.
TEST_F(RowGridTest, TheSearchKeysAndButtonsMoveBothWaysAndALayoutChangeEndsAFilter) {
  TfDataCmp& grid = GridOn("orders"); // a | b (same) | c | old, new (a pair)
  QLineEdit& box = *grid.SearchBox();
  auto* mode = box.findChild<QAction*>("eFindMode");
  ASSERT_NE(mode, nullptr);
  grid.Widget()->window()->show();
  mode->trigger();
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->objectName().toStdString(), "Pop");
  popup->close();

  struct Step {
    const char* Text;
    int From;
    std::function<void()> Press;
    int Expected;
  };
  const Step steps[] = {
      {"a", 4, [&] { QTest::keyClick(&box, Qt::Key_F3, Qt::ShiftModifier); }, 0},
      {"new", 0, [&] { QTest::keyClick(&box, Qt::Key_Return); }, 4},
      {"b", 0, [&] { QTest::keyClick(&box, Qt::Key_F3); }, 1},
      {"b", 0, [&] { grid.Button("bFindDown")->click(); }, 1},
      {"a", 3, [&] { grid.Button("bPrev")->click(); }, 0},
      {"", 1, [&] { grid.Button("bNextDiff")->click(); }, 2},
      {"", 2, [&] { grid.Button("bPrevDiff")->click(); }, 0},
      {"", 3, [&] { grid.Button("bNextDiff")->click(); }, 4},
      {"", 4, [&] { grid.Button("bNextDiff")->click(); }, 4}, // none after the last: nothing moves
  };
  for (const Step& step : steps) {
    box.setText(step.Text);
    grid.FocusRow(step.From);
    step.Press();
    EXPECT_EQ(grid.FocusedRow(), step.Expected) << step.Text << " from " << step.From;
  }

  grid.SetAsFilter(true);
  box.setText("old");
  grid.FindNext(false);
  grid.FinishFilter();
  ASSERT_EQ(grid.Model()->rowCount(), 1);
  grid.Button("bChangeView")->click();
  EXPECT_TRUE(box.text().isEmpty());
  EXPECT_EQ(grid.Model()->rowCount(), 4) << "every row side by side: the pair is one";
  grid.SetAsFilter(false);
}

TEST_F(RowGridTest, CtrlClickInAColumnWithDifferencesGoesToTheNextDifferentPair) {
  TfDataCmp& grid = GridOn("orders");
  EXPECT_EQ(grid.ColumnTag(4), 1) << "name holds differences";
  EXPECT_EQ(grid.ColumnTag(3), 0) << "the key";
  EXPECT_TRUE(grid.Model()->headerData(4, Qt::Horizontal, Qt::DecorationRole).isValid()) << "its header is marked";
  EXPECT_FALSE(grid.Model()->headerData(3, Qt::Horizontal, Qt::DecorationRole).isValid());
  grid.FocusRow(0);
  grid.ColumnClicked(3, /*Ctrl=*/true);
  EXPECT_EQ(grid.FocusedRow(), 0) << "a column without recorded differences does nothing";
  grid.ColumnClicked(4, /*Ctrl=*/false);
  EXPECT_EQ(grid.FocusedRow(), 0) << "without Ctrl nothing happens";
  grid.ColumnClicked(4, /*Ctrl=*/true);
  EXPECT_EQ(grid.FocusedRow(), 4);
  EXPECT_EQ(grid.HighlightMode(), THighlightMode::hmDiff);
  grid.ColumnClicked(4, /*Ctrl=*/true);
  EXPECT_EQ(grid.FocusedRow(), 4) << "from the last difference nothing follows";
}

// The headers name the grid's own columns and the data columns; their hints say which column is
// the key and which is not compared, in both layouts.
TEST_F(RowGridTest, TheHeadersNameTheColumnsAndHintAtTheKeyAndTheColumnsNotCompared) {
  auto project = ComparedProject();
  // orders keeps its stored values; its name is now left out of the compare.
  project->MappedTables().Items(0)->MappedCols().Items(1)->Selected = false;
  Open(project);
  TfDataCmp& grid = GridOn("orders");
  TRowGridModel& rows = *grid.Model();
  const auto header = [&](int Column, int Role) {
    return rows.headerData(Column, Qt::Horizontal, Role).toString().toStdString();
  };
  struct Expected {
    std::string Caption, Hint;
  };
  const std::vector<Expected> standard = {{"Inc", "Include in script"},
                                          {"Side", "A = Source and B = Target row"},
                                          {"Status", ""},
                                          {"id", "Sort Column - Data Type: int"},
                                          {"name", "Column not compared - Data Type: varchar(20)"}};
  ASSERT_EQ(rows.columnCount(), static_cast<int>(standard.size()));
  for (int column = 0; column < rows.columnCount(); ++column) {
    EXPECT_EQ(header(column, Qt::DisplayRole), standard[static_cast<size_t>(column)].Caption) << column;
    EXPECT_EQ(header(column, Qt::ToolTipRole), standard[static_cast<size_t>(column)].Hint) << column;
  }
  grid.ChangeView();
  EXPECT_EQ(header(0, Qt::DisplayRole), "Inc");
  EXPECT_EQ(header(1, Qt::DisplayRole), "Status");
  EXPECT_EQ(header(2, Qt::ToolTipRole), "Sort Column - Data Type: int");
  EXPECT_EQ(header(3, Qt::ToolTipRole), "Sort Column - Data Type: int") << "the key's target column";
  EXPECT_EQ(header(4, Qt::ToolTipRole), "Column not compared - Data Type: varchar(20)");
}

// The toolbar's buttons and the two menus: name, hint or caption, order, the one shortcut shown.
TEST_F(RowGridTest, TheToolbarAndMenusCarryTheirHintsCaptionsAndOrder) {
  TfDataCmp& grid = GridOn("orders");
  const std::pair<const char*, const char*> buttons[] = {
      {"bSelect", "Check selected or all rows"},   {"bDeselect", "Uncheck selected or all rows"},
      {"bPrevDiff", "Previous difference"},        {"bNextDiff", "Next difference"},
      {"bChangeView", "Change to side by side view"}, {"bDiffCol", "Display only different columns"},
      {"bAlert", "Rows not saved"},                {"bFindDown", "Find next (F3)"},
      {"bPrev", "Find Previous (Shift+F3)"},       {"bOptions", "Options"},
      // Once loaded the hide button names what it does next.
      {"bNoEquals", "Hide rows that are the same"},
  };
  for (const auto& [name, hint] : buttons) {
    ASSERT_NE(grid.Button(name), nullptr) << name;
    EXPECT_EQ(grid.Button(name)->toolTip().toStdString(), hint) << name;
  }
  const auto entries = [](const QMenu* Menu) {
    std::vector<std::string> texts;
    for (const QAction* action : Menu->actions())
      texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    return texts;
  };
  EXPECT_THAT(entries(grid.OptionsMenu()),
              ::testing::ElementsAre("Increase Font Size", "Decrease Font Size", "Revert to default", "Hide Equals Rows",
                                     "-", "Zoom Data (Dbl Click)", "-", "Auto Fit Column Headings"));
  EXPECT_EQ(grid.Action("mHideEqual")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
  EXPECT_TRUE(grid.Action("mAutoSize")->isCheckable());
  EXPECT_THAT(entries(grid.SearchMenu()), ::testing::ElementsAre("Search", "Filter", "-", "Case sensitive"));
  EXPECT_EQ(grid.Widget()->findChild<QWidget*>("pToolBar")->height(), 36);
}

// The key and the columns not compared are registered with the header painter in the colours
// "DataGrid.Header" and "DataGrid.HeaderHot"; a rebuilt layout registers its own columns only.
TEST_F(RowGridTest, TheKeyAndTheColumnsNotComparedAreRegisteredInTheDataGridsHeaderColours) {
  auto project = ComparedProject();
  project->MappedTables().Items(0)->MappedCols().Items(1)->Selected = false;
  Open(project);
  TfDataCmp& grid = GridOn("orders");
  const TVTHeaderDraw* draw = grid.HeaderDraw();
  ASSERT_NE(draw, nullptr);
  const TColor normal = RowGridColours().PaintBGColor("DataGrid.Header");
  const TColor hot = RowGridColours().PaintBGColor("DataGrid.HeaderHot");
  const auto registered = [&] {
    std::vector<int> columns;
    for (int column = 0; column < grid.Model()->columnCount(); ++column) {
      const TColorData& entry = draw->GetColumn(column);
      if (entry.Column == column) {
        EXPECT_EQ(entry.Normal, normal) << column;
        EXPECT_EQ(entry.Hot, hot) << column;
        columns.push_back(column);
      }
    }
    return columns;
  };
  EXPECT_THAT(registered(), ::testing::ElementsAre(3, 4)) << "standard: id (key), name (not compared)";
  EXPECT_EQ(draw->RegisteredCount(), 2);
  grid.ChangeView();
  EXPECT_THAT(registered(), ::testing::ElementsAre(2, 3, 4, 5)) << "side by side: both halves of each";
  EXPECT_EQ(draw->RegisteredCount(), 4) << "the standard layout's entries were forgotten";

  // A new look's colours reach the registered columns.
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  SetColorList(MakeStartColorList(home.path().toStdString()));
  struct TDropColours {
    ~TDropColours() { SetColorList(nullptr); }
  } drop;
  TColorLayout& header = ColorList()->Color("DataGrid.Header");
  header.LightBackground = header.DarkBackground = 0x123456;
  grid.SetAllColors();
  EXPECT_EQ(draw->GetColumn(2).Normal, 0x123456);
  EXPECT_EQ(draw->RegisteredCount(), 4);
}

// A value's hint shows only when the cell cuts it short: when it is wider than the cell less
// 11 px.
TEST_F(RowGridTest, AValuesHintShowsOnlyWhenItsCellCutsItShort) {
  TfDataCmp& grid = GridOn("orders");
  QTreeView* tree = grid.Tree();
  TRowGridModel& rows = *grid.Model();
  // The key column: not the last one, which the header stretches.
  const QModelIndex cell = rows.index(0, 3);
  const QString value = cell.data(Qt::DisplayRole).toString();
  ASSERT_FALSE(value.isEmpty());
  const int width = tree->fontMetrics().horizontalAdvance(value);
  // The data columns share the width out; here the column takes the width it is given.
  tree->header()->setSectionResizeMode(QHeaderView::Interactive);
  tree->header()->setMinimumSectionSize(1);
  const auto shown = [&](int ColumnWidth) {
    tree->setColumnWidth(3, ColumnWidth);
    const QPoint at = tree->visualRect(cell).center();
    // A marker in the tip first: a hidden tip keeps its old text until its hide timer ends.
    QToolTip::showText(tree->viewport()->mapToGlobal(at), "(none)", tree->viewport());
    QHelpEvent help(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(tree->viewport(), &help);
    const std::string text = QToolTip::text().toStdString();
    QToolTip::hideText();
    return text == "(none)" ? std::string() : text;
  };
  EXPECT_EQ(shown(width + 40), "");
  EXPECT_EQ(shown(width + 8), value.toStdString()) << "within 11 px of the edge counts as cut";
  EXPECT_EQ(shown(width + 12), "");
}

TEST_F(RowGridTest, TheStatusColumnShowsEachRowsOutcomeAsAnImageInBothLayouts) {
  TfDataCmp& grid = GridOn("orders");
  // The schema tab's pictures of the same meanings: identical the green equals, only in the
  // source the plus, only in the target the minus, different the arrow.
  const std::map<int, int> pictures = {{0, 0}, {1, 2}, {2, 1}, {3, 3}, {4, 3}};
  std::set<int> seen;
  for (bool side : {false, true}) {
    SCOPED_TRACE(side ? "side by side" : "standard");
    if (side)
      grid.ChangeView();
    TRowGridModel& rows = *grid.Model();
    const int status_column = side ? 1 : 2;
    for (int row = 0; row < rows.rowCount(); ++row) {
      const int status = rows.Status(row);
      seen.insert(status);
      const QModelIndex cell = rows.index(row, status_column);
      const QVariant image = rows.data(cell, Qt::DecorationRole);
      ASSERT_TRUE(image.canConvert<QIcon>()) << row;
      EXPECT_EQ(image.value<QIcon>().cacheKey(), SmallImage(pictures.at(status)).cacheKey()) << row;
      EXPECT_TRUE(rows.data(cell, Qt::DisplayRole).toString().isEmpty()) << "no text stands in";
      EXPECT_FALSE(rows.data(cell, Qt::AccessibleTextRole).toString().isEmpty());
      EXPECT_FALSE(rows.data(rows.index(row, status_column + 1), Qt::DecorationRole).isValid());
    }
  }
  EXPECT_GE(seen.size(), 3u) << "the table has rows of several outcomes";
}

TEST_F(RowGridTest, OnlyDifferentColumnsAndTheButtonsOfAResultWithoutDifferences) {
  TfDataCmp& stock = GridOn("stock");
  EXPECT_FALSE(stock.HasDifferences());
  EXPECT_FALSE(stock.Button("bDiffCol")->isEnabled());
  EXPECT_FALSE(stock.Button("bNoEquals")->isEnabled());
  stock.ToggleDiffColumns();
  EXPECT_TRUE(stock.DiffColumnsOnly());
  EXPECT_EQ(stock.Button("bDiffCol")->toolTip(), "Display all columns");
  EXPECT_FALSE(stock.Tree()->isColumnHidden(3)) << "the key stays";
  EXPECT_TRUE(stock.Tree()->isColumnHidden(4)) << "name has no differences";
  stock.RefreshView(0);
  EXPECT_FALSE(stock.DiffColumnsOnly()) << "a page change switches it off";
  EXPECT_FALSE(stock.Tree()->isColumnHidden(4));
  EXPECT_EQ(stock.Button("bDiffCol")->toolTip(), "Display only different columns");

  TfDataCmp& orders = GridOn("orders");
  EXPECT_TRUE(orders.Button("bDiffCol")->isEnabled());
  EXPECT_TRUE(orders.Button("bNoEquals")->isEnabled());
  orders.ToggleDiffColumns();
  EXPECT_FALSE(orders.Tree()->isColumnHidden(4)) << "name differs";
}

TEST_F(RowGridTest, ColumnWidthsAreKeptPerTableAndAWrongListFallsBack) {
  TfDataCmp& grid = GridOn("orders");
  TDCTable* orders = grid.MapTable();
  ASSERT_NE(orders, nullptr);
  EXPECT_EQ(grid.Tree()->columnWidth(0), 35);
  EXPECT_EQ(grid.Tree()->columnWidth(1), 37);
  grid.Tree()->setColumnWidth(3, 210);
  GridOn("people");
  EXPECT_EQ(orders->VisColSizes.substr(0, 13), "35,37,60,210,") << "kept as the next table shows";
  // A stored list with one width per column is used as it is; another falls back.
  TDCTable* people = grid.MapTable();
  people->VisColSizes = "40,40,70,90,130,";
  grid.SetColW();
  EXPECT_EQ(grid.Tree()->columnWidth(4), 130);
  people->VisColSizes = "40,40,70,";
  grid.SetColW();
  EXPECT_EQ(grid.Tree()->columnWidth(0), 35);
  EXPECT_NE(grid.Tree()->columnWidth(4), 130);
  EXPECT_EQ(grid.GetColSizes().substr(0, 9), "35,37,60,");
}

TEST_F(RowGridTest, TheOptionsMenuChangesTheFontAndKeepsItInTheLayout) {
  TfDataCmp& grid = GridOn("orders");
  // The tab hands the grid its own compare layout.
  ASSERT_NE(FForm->CompareLayout(), nullptr);
  ASSERT_EQ(grid.CompareLayout, FForm->CompareLayout());
  TCompareLayout& layout = *FForm->CompareLayout();
  grid.Action("mDefault")->trigger();
  EXPECT_EQ(grid.FontSize(), 8);
  grid.Action("mIncSize")->trigger();
  grid.Action("mIncSize")->trigger();
  EXPECT_EQ(grid.FontSize(), 10);
  grid.Action("mDecSize")->trigger();
  EXPECT_EQ(layout.FontSize, 9);
  grid.Action("mAutoSize")->trigger();
  EXPECT_TRUE(layout.GetDCOptions(1));
  grid.SetAsFilter(true);
  EXPECT_TRUE(layout.GetDCOptions(2));
  EXPECT_FALSE(grid.Button("bFindDown")->isVisibleTo(grid.Widget()));
  EXPECT_EQ(grid.SearchBox()->toolTip(), "Filter rows to find matching text. Use options to change to search");
  // Another table takes the layout's choices again.
  layout.SetDCOptions(2, false);
  layout.FontSize = 12;
  GridOn("people");
  EXPECT_FALSE(grid.FilterMode);
  EXPECT_EQ(grid.FontSize(), 12);
  EXPECT_TRUE(grid.Action("mAutoSize")->isChecked());
  // Ctrl+E's menu item hides the identical rows, and again shows them.
  GridOn("orders");
  grid.Action("mHideEqual")->trigger();
  EXPECT_EQ(grid.CurPageIndex, 9);
  EXPECT_EQ(grid.Model()->rowCount(), 4);
  grid.Action("mHideEqual")->trigger();
  EXPECT_EQ(grid.Model()->rowCount(), 5);
}

TEST_F(RowGridTest, RowsTakeTheSchemesColoursAndASideBySideFilterShowsEveryOutcome) {
  TfDataCmp& grid = GridOn("orders");
  TRowGridModel& rows = *grid.Model();
  auto back = [&](int Row, int Column) { return rows.data(rows.index(Row, Column), Qt::BackgroundRole).value<QColor>(); };
  EXPECT_EQ(back(0, 4), QColor(0xE8, 0xF7, 0xE6)) << "DataGrid.InSource";
  EXPECT_EQ(back(1, 3), QColor(0xFF, 0xFF, 0xF0)) << "an identical row's key: DataGrid.Index";
  EXPECT_EQ(back(3, 4), QColor(0xFF, 0xF2, 0xE3)) << "a differing value: DataGrid.Different";
  EXPECT_EQ(rows.data(rows.index(3, 4), Qt::ForegroundRole).value<QColor>(), QColor(0, 0x80, 0));

  grid.ChangeView();
  grid.RefreshView(1);
  ASSERT_EQ(rows.rowCount(), 1) << "the pair, as one row";
  grid.SetAsFilter(true);
  grid.SearchBox()->setText("a|c|old");
  grid.FindNext(false);
  grid.FinishFilter();
  EXPECT_EQ(rows.rowCount(), 3) << "in source, in target and the pair, whatever the page";
  // Previous searches backwards in filter mode too; it does not run the filter again.
  grid.SearchBox()->setText("old");
  grid.FindNext(true);
  EXPECT_EQ(rows.rowCount(), 3) << "the filter in force stays as it was";
  grid.SearchBox()->setText("a|c|old");
  grid.ClearFilter();
  EXPECT_EQ(rows.rowCount(), 1) << "the page's rows come back";
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

TEST_F(RowGridTest, SideBySideABulkUncheckReachesBothRowsOfAPairInTheIndexFile) {
  TfDataCmp& grid = GridOn("orders");
  TDC_Result* orders = FForm->CurrentResult(RowOf("orders"));
  grid.ChangeView();
  grid.ChangeSelection(3, false);
  EXPECT_FALSE(grid.Model()->RowChecked(3)) << "the pair's row";
  grid.WaitForIndexer();
  TDC_Data data;
  ASSERT_TRUE(data.Open(orders->Filename, true));
  TIndexData entry;
  for (int64_t number : {3, 4}) {
    ASSERT_TRUE(data.ReadEntryAt(number, entry));
    EXPECT_FALSE(entry.Selected) << "entry " << number;
  }
  ASSERT_TRUE(data.ReadEntryAt(0, entry));
  EXPECT_TRUE(entry.Selected) << "another kind is left alone";
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

/// One table of 6,000 rows, every third of them different; nil when the compare fails.
std::shared_ptr<TDataCompareProject> ManyLinesProject(TPreferences* Preferences, const fs::path& Temp) {
  auto project = std::make_shared<TDataCompareProject>(nullptr, Preferences);
  project->SetSourceType("TMySQLConnection");
  project->SetTargetType("TMySQLConnection");
  orv::test::AddDataTable(*project, "sales", "lines");
  std::vector<TLarchRow> source;
  std::vector<TLarchRow> target;
  for (int id = 0; id < 6000; ++id) {
    const std::string name = "line " + std::to_string(id);
    source.push_back({orv::test::DataIdField(id), orv::test::DataNameField(name)});
    target.push_back({orv::test::DataIdField(id), orv::test::DataNameField(id % 3 == 0 ? name + " moved" : name)});
  }
  fs::create_directories(Temp);
  TBaseDCEngine engine;
  engine.TempFolder = Temp.string();
  engine.MappedTables = &project->MappedTables();
  auto source_reader = std::make_unique<TMemoryDataReader>();
  auto target_reader = std::make_unique<TMemoryDataReader>();
  target_reader->IsTgt = true;
  source_reader->SetRows("lines", std::move(source));
  target_reader->SetRows("lines", std::move(target));
  engine.SetSrcReader(std::move(source_reader));
  engine.SetTgtReader(std::move(target_reader));
  if (!engine.Compare())
    return nullptr;
  project->SetDataCompareResults(engine.ReleaseDataResults());
  return project;
}

TEST_F(RowGridTest, AFilterOverManyRowsRunsInSlicesBetweenTheEventLoopsTurns) {
  auto project = ManyLinesProject(FManager->Preferences(), FTemp);
  ASSERT_NE(project, nullptr);
  QWidget host;
  TfDataCmp grid(&host);
  grid.Project = project.get();
  grid.CurrentResult = project->DataCompareResults()->As<TDC_Result>(0);
  grid.Load();
  ASSERT_EQ(grid.Model()->rowCount(), 8000) << "4,000 identical rows and 2,000 pairs";
  grid.SetAsFilter(true);
  grid.SearchBox()->setText("moved");
  grid.FilterSliceMs = 0; // a block of entries a slice
  EXPECT_TRUE(grid.FindNext(false));
  ASSERT_TRUE(grid.FilterRunning()) << "more than one slice of entries";
  EXPECT_EQ(grid.EmptyText(), "") << "no verdict while the pass runs";
  const int first = grid.Model()->rowCount();
  EXPECT_LT(first, 2000);
  for (int turn = 0; turn < 1000 && grid.FilterRunning(); ++turn)
    QCoreApplication::processEvents();
  EXPECT_FALSE(grid.FilterRunning());
  EXPECT_EQ(grid.Model()->rowCount(), 2000) << "every moved target row, in order";
  EXPECT_EQ(grid.Model()->data(grid.Model()->index(1999, 4), Qt::DisplayRole).toString(), "line 5997 moved");
  // A new page during a pass starts another for the page; the old one's slices stop.
  grid.SearchBox()->setText("line");
  grid.FindNext(false);
  ASSERT_TRUE(grid.FilterRunning());
  grid.RefreshView(1);
  for (int turn = 0; turn < 1000 && grid.FilterRunning(); ++turn)
    QCoreApplication::processEvents();
  EXPECT_EQ(grid.Model()->rowCount(), 4000) << "both rows of every pair, once";
}

// A search over many rows reads them in slices too, the event loop running between them: a find
// asked for meanwhile is refused, the search marks its row when it ends, a rebuild meanwhile
// ends it as failed, and a grid that goes meanwhile drops its slices.
TEST_F(RowGridTest, ASearchOverManyRowsRunsInSlicesAndRefusesAnotherMeanwhile) {
  auto project = ManyLinesProject(FManager->Preferences(), FTemp);
  ASSERT_NE(project, nullptr);
  const auto pump_search = [](TfDataCmp& Grid) {
    for (int turn = 0; turn < 1000 && Grid.SearchRunning(); ++turn)
      QCoreApplication::processEvents();
  };
  QWidget host;
  TfDataCmp grid(&host);
  grid.Project = project.get();
  grid.CurrentResult = project->DataCompareResults()->As<TDC_Result>(0);
  grid.Load();
  ASSERT_EQ(grid.Model()->rowCount(), 8000);
  grid.SearchSliceMs = 0; // 256 rows a slice
  grid.SearchBox()->setText("line 5997 moved");
  EXPECT_FALSE(grid.FindNext(false)) << "not found yet";
  ASSERT_TRUE(grid.SearchRunning());
  grid.SearchBox()->setText("line 1");
  EXPECT_FALSE(grid.FindNext(false)) << "refused while the first one runs";
  pump_search(grid);
  ASSERT_FALSE(grid.SearchRunning());
  EXPECT_FALSE(grid.SearchFailed());
  ASSERT_GE(grid.FocusedRow(), 0);
  EXPECT_EQ(grid.Model()->data(grid.Model()->index(grid.FocusedRow(), 4), Qt::DisplayRole).toString(),
            "line 5997 moved")
      << "the first search's row, not the refused one's";
  EXPECT_EQ(grid.HighlightMode(), THighlightMode::hmFind);

  // A new page during the search ends it as failed.
  grid.FocusRow(0);
  grid.SearchBox()->setText("line 5998");
  EXPECT_FALSE(grid.FindNext(false));
  ASSERT_TRUE(grid.SearchRunning());
  grid.RefreshView(1);
  pump_search(grid);
  EXPECT_FALSE(grid.SearchRunning());
  EXPECT_TRUE(grid.SearchFailed());

  // A grid that goes during its search leaves nothing behind that runs.
  {
    QWidget other_host;
    auto gone = std::make_unique<TfDataCmp>(&other_host);
    gone->Project = project.get();
    gone->CurrentResult = project->DataCompareResults()->As<TDC_Result>(0);
    gone->Load();
    gone->SearchSliceMs = 0;
    gone->SearchBox()->setText("line 5999");
    EXPECT_FALSE(gone->FindNext(false));
    ASSERT_TRUE(gone->SearchRunning());
    gone.reset();
    for (int turn = 0; turn < 50; ++turn)
      QCoreApplication::processEvents();
  }
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// Check and Uncheck act on the kind of the page shown: on "In Source" only the in-source rows,
// on "All Records" every kind; the table's kind flags, the index file and the tab follow.
TEST_F(RowGridTest, CheckAndUncheckTakeThePagesKindOnly) {
  TfDataCmp& grid = GridOn("orders");
  TDC_Result* orders = FForm->CurrentResult(RowOf("orders"));
  int recalcs = 0;
  const std::function<void()> tab_hook = grid.OnRecalcTabs;
  grid.OnRecalcTabs = [&] {
    ++recalcs;
    if (tab_hook)
      tab_hook();
  };
  grid.RefreshView(2); // "In Source": kind 1
  grid.Button("bDeselect")->click();
  EXPECT_EQ(recalcs, 1) << "the tab hears of the change";
  EXPECT_FALSE(orders->InSourceSel());
  EXPECT_EQ(orders->InSrcSelState, 0);
  EXPECT_TRUE(orders->DiffSel()) << "another kind is left alone";
  EXPECT_TRUE(orders->InTargetSel());
  grid.RefreshView(0);
  TRowGridModel& rows = *grid.Model();
  ASSERT_EQ(rows.rowCount(), 5);
  std::vector<int> unchecked;
  for (int row = 0; row < rows.rowCount(); ++row)
    if (rows.Status(row) != 0 && !rows.RowChecked(row))
      unchecked.push_back(row);
  EXPECT_EQ(unchecked, std::vector<int>{0}) << "only the in-source row";
  grid.WaitForIndexer();
  {
    TDC_Data data;
    ASSERT_TRUE(data.Open(orders->Filename, true));
    TIndexData entry;
    ASSERT_TRUE(data.ReadEntryAt(0, entry));
    EXPECT_FALSE(entry.Selected);
    EXPECT_EQ(entry.ManualSelect, 0) << "a bulk change is no manual choice";
    ASSERT_TRUE(data.ReadEntryAt(3, entry));
    EXPECT_TRUE(entry.Selected);
  }
  // "All Records": kind 0, every kind.
  grid.Button("bDeselect")->click();
  for (int row = 0; row < rows.rowCount(); ++row)
    if (rows.Status(row) != 0) {
      EXPECT_FALSE(rows.RowChecked(row)) << row;
    }
  EXPECT_FALSE(orders->DiffSel());
  EXPECT_FALSE(orders->InTargetSel());
  grid.Button("bSelect")->click();
  for (int row = 0; row < rows.rowCount(); ++row)
    if (rows.Status(row) != 0) {
      EXPECT_TRUE(rows.RowChecked(row)) << row;
    }
  EXPECT_TRUE(orders->InSourceSel() && orders->DiffSel() && orders->InTargetSel());
  EXPECT_EQ(recalcs, 3);
  grid.WaitForIndexer();
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// The search box's menu switches between search and filter; the mode and the case setting are
// kept in the compare layout and come back with the next table; emptying the box ends a filter.
TEST_F(RowGridTest, TheSearchMenuSwitchesModesAndTheLayoutKeepsThem) {
  TfDataCmp& grid = GridOn("orders");
  TCompareLayout* layout = FForm->CompareLayout();
  ASSERT_NE(layout, nullptr);
  const auto shown = [&](const char* Name) { return grid.Button(Name)->isVisibleTo(grid.Widget()); };
  EXPECT_EQ(grid.Action("mSearch")->text().toStdString(), "Search");
  EXPECT_EQ(grid.Action("mFilter")->text().toStdString(), "Filter");
  EXPECT_EQ(grid.Action("mCaseSensitive")->text().toStdString(), "Case sensitive");
  EXPECT_EQ(grid.Button("bFindDown")->toolTip().toStdString(), "Find next (F3)");
  EXPECT_EQ(grid.Button("bPrev")->toolTip().toStdString(), "Find Previous (Shift+F3)");
  EXPECT_TRUE(shown("bFindDown"));
  EXPECT_EQ(grid.SearchBox()->toolTip().toStdString(), "Search for cell containing text. Use options to change to filter");

  // A text in the box runs at once in the mode chosen.
  grid.SearchBox()->setText("b");
  grid.Action("mFilter")->trigger();
  EXPECT_TRUE(grid.Action("mFilter")->isChecked());
  EXPECT_FALSE(grid.Action("mSearch")->isChecked());
  EXPECT_FALSE(shown("bFindDown"));
  EXPECT_FALSE(shown("bPrev"));
  EXPECT_EQ(grid.SearchBox()->toolTip().toStdString(), "Filter rows to find matching text. Use options to change to search");
  grid.FinishFilter();
  EXPECT_EQ(grid.Model()->rowCount(), 1) << "filtered as the mode changed";
  EXPECT_TRUE(layout->GetDCOptions(2));
  grid.Action("mCaseSensitive")->trigger();
  EXPECT_TRUE(grid.CaseSensitive);
  EXPECT_TRUE(layout->GetDCOptions(3));

  // The box emptied (its clear button) brings the rows back.
  grid.SearchBox()->clear();
  EXPECT_EQ(grid.Model()->rowCount(), 5);

  // Another table's rows: the grid keeps the layout's mode and case.
  TfDataCmp& other = GridOn("people");
  EXPECT_TRUE(other.FilterMode);
  EXPECT_TRUE(other.Action("mFilter")->isChecked());
  EXPECT_TRUE(other.CaseSensitive);
  other.Action("mSearch")->trigger();
  EXPECT_FALSE(layout->GetDCOptions(2));
  EXPECT_TRUE(other.Button("bFindDown")->isVisibleTo(other.Widget()));
}

} // namespace
} // namespace orv::ui
