// The data comparison as a user works it, on MariaDB and on PostgreSQL: a project made through
// the wizard (the connections typed, the tables chosen, a custom key for a table without one,
// a column left out of the compare), run; the summary's counts are the fixture's known
// differences; the row grid marks the changed cells; a long text and a blob are zoomed (the
// blob as bytes with offsets); a row is unchecked, the script made and run against the
// (scratch) target, and Refresh finds nothing left but the unchecked row.

#include "app/tab_model.h"
#include "journey_checks.h"
#include "journey_steps.h"
#include "loader/mysql/mysql_test_database.h"
#include "loader/postgres/pg_test_database.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"
#include "support/test_servers.h"
#include "ui/data/data_cmp.h"
#include "ui/data/data_col_selection.h"
#include "ui/data/data_compare.h"
#include "ui/data/data_object_map.h"
#include "ui/data/data_sel_item.h"
#include "ui/data/data_skip.h"
#include "ui/data/data_selection.h"
#include "ui/data/data_tbl_list.h"
#include "ui/data/data_wizard.h"
#include "ui/data/zoom_data.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/dialogs/toast.h"
#include "ui/projects/connect_form.h"
#include "ui/projects/data_source_form.h"
#include "ui/projects/edit_project_form.h"
#include "ui/projects/project_manager_form.h"
#include "ui/script/std_data_display_form.h"
#include "ui/script/svr_sync_form.h"
#include "ui/shell/master_form.h"
#include "ui/shell/master_forms.h"
#include "ui/widgets/larch_cmp_panel.h"
#include "ui/widgets/syn_edit.h"
#include "ui/widgets/tab_bar.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QElapsedTimer>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtGui/QCursor>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace orv::ui::journey {
namespace {

// ---- The fixture ----
//
// customer: 1 identical; 2 a changed name; 3 a changed city only (city is left out of the
// compare, so it reads identical); 4 in the source only; 5 a changed long text and blob; 6 in
// the target only. tag has no key of its own: its rows are told apart by a custom key on code.

const char* const kPhotoSource = "00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF";
const char* const kPhotoTarget = "00112233445566778899AABBCCDDEEFF0011223344556677FFFFFFFFFFFFFFFF";
constexpr int kNoteRepeats = 300;                    // "long text " is 10 characters
constexpr int kNoteSourceLength = 10 * kNoteRepeats; // 3000
constexpr int kNoteTargetLength = 10 * (kNoteRepeats - 1) + 7;

struct TKnownCounts {
  int64_t Identical = 0;
  int64_t InSource = 0;
  int64_t Different = 0;
  int64_t InTarget = 0;
};

std::string CustomerRows(bool Maria, bool Source) {
  const auto blob = [&](const char* Hex) {
    return Maria ? std::string("unhex('") + Hex + "')" : std::string("decode('") + Hex + "', 'hex')";
  };
  const std::string long_source = "repeat('long text ', " + std::to_string(kNoteRepeats) + ")";
  const std::string long_target = Maria ? "concat(repeat('long text ', " + std::to_string(kNoteRepeats - 1) + "), 'changed')"
                                        : "repeat('long text ', " + std::to_string(kNoteRepeats - 1) + ") || 'changed'";
  if (Source)
    return "insert into customer values (1, 'Ann', 'Oslo', null, null), (2, 'Bob', 'Rome', null, null), "
           "(3, 'Cy', 'Kyiv', null, null), (4, 'Di', 'Lima', null, null), (5, 'Eve', 'Pune', " +
           long_source + ", " + blob(kPhotoSource) + ")";
  return "insert into customer values (1, 'Ann', 'Oslo', null, null), (2, 'Robert', 'Rome', null, null), "
         "(3, 'Cy', 'Paris', null, null), (5, 'Eve', 'Pune', " +
         long_target + ", " + blob(kPhotoTarget) + "), (6, 'Fay', 'Bonn', null, null)";
}

const char* const kTagSource = "insert into tag values ('a', 'alpha'), ('b', 'beta'), ('c', 'gamma')";
const char* const kTagTarget = "insert into tag values ('a', 'alpha'), ('b', 'bravo'), ('d', 'delta')";

// ---- Small user actions ----

/// Each open tab: its caption, type and whether its command runs.
std::string DescribeTabs(TfMainWindow& Window) {
  std::string text;
  for (TTabItem* tab : Window.Tabs()->Tabs())
    if (!tab->Closed)
      text += "\"" + tab->TabCaption + "\" (type " + std::to_string(static_cast<int>(tab->TabType)) +
              (tab->CommandRunning() ? ", running" : "") + ") ";
  return text;
}

TTabItem* DataJourneyActiveTab(TfMainWindow& Window) { return Window.Tabs() ? Window.Tabs()->ActiveTabItem() : nullptr; }

void DataJourneySettle(int Ms = 400) { QTest::qWait(Ms); }

/// Clicks a cell of a view in its middle (scrolled into view first).
void ClickCell(QAbstractItemView* View, const QModelIndex& Index, bool Double = false) {
  ASSERT_TRUE(Index.isValid());
  View->scrollTo(Index);
  const QPoint at = View->visualRect(Index).center();
  if (Double) {
    // A double click is a press, a release and a double click event, as a mouse sends them.
    QTest::mouseClick(View->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(View->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  } else {
    QTest::mouseClick(View->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
}

void ClickTabCaptioned(TfMainWindow& Window, const std::string& Caption) {
  TLTabBar* bar = Window.TabBar();
  for (int i = 0; i < bar->Count(); ++i)
    if (bar->Tab(i).Caption == Caption) {
      QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, ShownTabPoint(*bar, i));
      DataJourneySettle();
      return;
    }
  std::string shown;
  for (int i = 0; i < bar->Count(); ++i)
    shown += " \"" + bar->Tab(i).Caption + "\"";
  ADD_FAILURE() << "no tab \"" << Caption << "\"; the bar shows" << shown;
}

/// The column of a view's model whose header caption is Caption; -1 when none.
int ColumnCaptioned(const QAbstractItemModel* Model, const QString& Caption) {
  for (int column = 0; column < Model->columnCount(); ++column)
    if (Model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() == Caption)
      return column;
  return -1;
}

/// The first row whose cell in Column shows Text; -1 when none.
int RowShowing(const QAbstractItemModel* Model, int Column, const QString& Text, int From = 0) {
  for (int row = From; row < Model->rowCount(); ++row)
    if (Model->data(Model->index(row, Column), Qt::DisplayRole).toString().trimmed() == Text)
      return row;
  return -1;
}

/// Runs Open, which opens a pop-up that runs its own loop; once Visible() gives the pop-up,
/// Inside works it and must close it. A pop-up that never shows fails the step.
void WithPopUp(const std::string& Step, const std::function<QWidget*()>& Visible, const std::function<void()>& Open,
               const std::function<void(QWidget&)>& Inside) {
  bool handled = false;
  QElapsedTimer waited;
  waited.start();
  QTimer poll;
  poll.setInterval(100);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (handled)
      return;
    if (QWidget* shown = Visible()) {
      poll.stop();
      DataJourneySettle();
      Inside(*shown);
      handled = true;
    } else if (waited.elapsed() > 20000) {
      poll.stop();
      ADD_FAILURE() << "[" << Step << "] the pop-up did not open";
      if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        modal->reject();
      handled = true;
    }
  });
  poll.start();
  Open();
  EXPECT_TRUE(PumpUntil([&] { return handled; }, 40)) << "[" << Step << "]";
  poll.stop();
  DataJourneySettle();
}

// ---- The project through the wizard ----

TfEditProject* EditorOfActiveTab(TfMainWindow& Window) {
  TTabItem* tab = DataJourneyActiveTab(Window);
  return tab && tab->Form ? dynamic_cast<TfEditProject*>(tab->Form.get()) : nullptr;
}

/// The row of the table selection grid that shows table Name.
int SelectionRowOf(TfDataSelection& Tables, const QString& Name) {
  return RowShowing(Tables.vtMapped->model(), 2, Name);
}

void PickAllTables(TfMainWindow& Window, TfDataSelection& Tables, const std::string& Step) {
  WithPopUp(
      Step,
      [&]() -> QWidget* {
        if (Tables.fDataObjMap && Tables.fDataObjMap->isVisible())
          return Tables.fDataObjMap;
        if (Tables.fDataTblList && Tables.fDataTblList->isVisible())
          return Tables.fDataTblList;
        return nullptr;
      },
      [&] { ClickButton(Tables.bObjectMapping); },
      [&](QWidget& Shown) {
        AfterStep(Window, Step);
        if (&Shown == Tables.fDataObjMap) {
          Tables.fDataObjMap->vtMap->selectAll();
          Tables.fDataObjMap->ChangeSelect(1);
          ClickButton(Tables.fDataObjMap->bClose);
        } else {
          Tables.fDataTblList->vtMap->selectAll();
          Tables.fDataTblList->ChangeSelect(1);
          ClickButton(Tables.fDataTblList->bClose);
        }
      });
  EXPECT_GE(Tables.vtMapped->model()->rowCount(), 2) << "[" << Step << "] the grid lists fewer than the two tables";
}

/// A panel the table selection drops opens over the main window, whole inside its area.
void ExpectInsideTheWindow(TfMainWindow& Window, const QWidget& Panel, const std::string& Step) {
  const QRect window(Window.mapToGlobal(QPoint(0, 0)), Window.size());
  const QWidget* host = Panel.window();
  const QRect panel = host->frameGeometry();
  EXPECT_TRUE(window.contains(panel)) << "[" << Step << "] " << WidgetPath(&Panel) << " stands at " << panel.width()
                                      << "x" << panel.height() << "+" << panel.x() << "+" << panel.y()
                                      << ", past the main window's " << window.width() << "x" << window.height() << "+"
                                      << window.x() << "+" << window.y();
}

/// Set Filters on customer drops the row-filter panel over the window; Esc closes it.
void SetFiltersPanel(TfMainWindow& Window, TfDataSelection& Tables, const std::string& Step) {
  const int row = SelectionRowOf(Tables, "customer");
  ASSERT_GE(row, 0) << "[" << Step << "] no customer in the table grid";
  ClickCell(Tables.vtMapped, Tables.vtMapped->model()->index(row, 2));
  DataJourneySettle();
  ClickButton(Tables.bFilters);
  TfDataSelItem* page = Tables.fDataSel;
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return page->dpFilter->isVisible(); }, 10)) << "[" << Step << "] no filter panel dropped";
  DataJourneySettle();
  ExpectInsideTheWindow(Window, *page->dpFilter, Step);
  AfterStep(Window, Step);
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : page->dpFilter, Qt::Key_Escape);
  ASSERT_TRUE(PumpUntil([&] { return !page->dpFilter->isVisible(); }, 10)) << "[" << Step << "] Esc left the filter panel open";
  DataJourneySettle();
}

/// tag has no key: Select Index, Custom Sort, a click in the Pos column of code; Esc closes the
/// key panel and the table keeps its custom key.
void CustomKeyOnTag(TfMainWindow& Window, TfDataSelection& Tables, const std::string& Step) {
  const int row = SelectionRowOf(Tables, "tag");
  ASSERT_GE(row, 0) << "[" << Step << "] no tag in the table grid";
  QAbstractItemModel* grid = Tables.vtMapped->model();
  ClickCell(Tables.vtMapped, grid->index(row, 2));
  DataJourneySettle();
  EXPECT_TRUE(grid->data(grid->index(row, 3)).toString().trimmed().isEmpty())
      << "[" << Step << "] tag, which has no key, shows a key: " << grid->data(grid->index(row, 3)).toString().toStdString();
  ClickButton(Tables.bSortSelection);
  TfDataSelItem* keys = Tables.fDataSel;
  ASSERT_NE(keys, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return keys->dpIndexMap->isVisible(); }, 10)) << "[" << Step << "] no key panel dropped";
  DataJourneySettle();
  ExpectInsideTheWindow(Window, *keys->dpIndexMap, Step);
  // A table without any index offers the custom key only.
  EXPECT_EQ(keys->cbSort->count(), 1) << "[" << Step << "]";
  EXPECT_EQ(keys->cbSort->itemText(0).toStdString(), "Custom Sort") << "[" << Step << "]";
  // Without a key of its own the table's every column stands in as its key: Custom Sort
  // starts a key of no columns, which the clicks in the Pos column build.
  ChooseComboEntry(keys->cbSort, "Custom Sort");
  DataJourneySettle();
  QAbstractItemModel* columns = keys->vtMapCols->model();
  for (int row = 0; row < columns->rowCount(); ++row)
    EXPECT_EQ(columns->data(columns->index(row, 2)).toString().toStdString(), "-")
        << "[" << Step << "] Custom Sort left a key column: " << columns->data(columns->index(row, 1)).toString().toStdString();
  const int code = RowShowing(columns, 1, "code");
  ASSERT_GE(code, 0) << "[" << Step << "] the key panel lists no column code";
  ClickCell(keys->vtMapCols, columns->index(code, 2));
  DataJourneySettle();
  EXPECT_EQ(columns->data(columns->index(code, 2)).toString().toStdString(), "1")
      << "[" << Step << "] code did not become the first key column";
  AfterStep(Window, Step);
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : keys->vtMapCols, Qt::Key_Escape);
  ASSERT_TRUE(PumpUntil([&] { return !keys->dpIndexMap->isVisible(); }, 10)) << "[" << Step << "] Esc left the key panel open";
  DataJourneySettle();
  EXPECT_EQ(grid->data(grid->index(row, 3)).toString().trimmed().toStdString(), "Custom Sort")
      << "[" << Step << "] after the key panel closed";
  AfterStep(Window, Step + "-closed");
}

/// customer's city is left out of the compare: Configure Columns, its Selected check cleared,
/// Done.
void LeaveOutCity(TfMainWindow& Window, TfDataSelection& Tables, const std::string& Step) {
  const int row = SelectionRowOf(Tables, "customer");
  ASSERT_GE(row, 0) << "[" << Step << "] no customer in the table grid";
  QAbstractItemModel* grid = Tables.vtMapped->model();
  ClickCell(Tables.vtMapped, grid->index(row, 2));
  DataJourneySettle();
  WithPopUp(
      Step, [&]() -> QWidget* { return Tables.fDataColSel && Tables.fDataColSel->isVisible() ? Tables.fDataColSel : nullptr; },
      [&] { ClickButton(Tables.bColSelection); },
      [&](QWidget&) {
        TfDataColSelection& page = *Tables.fDataColSel;
        QAbstractItemModel* columns = page.vtMapCols->model();
        // The Selected cell is a glyph: the column's own choice tells its state.
        int city = -1;
        for (int row = 0; page.FndTable && row < page.FndTable->MappedCols().Count(); ++row)
          if (page.FndTable->MappedCols().Items(row)->SrcCol == "city")
            city = row;
        if (city < 0) {
          ADD_FAILURE() << "[" << Step << "] the column page lists no city";
        } else {
          TDCColumn& column = *page.FndTable->MappedCols().Items(city);
          EXPECT_TRUE(column.Selected) << "[" << Step << "] city starts unselected";
          ClickCell(page.vtMapCols, columns->index(city, 2));
          DataJourneySettle();
          EXPECT_FALSE(column.Selected) << "[" << Step << "] a click on Selected left city selected";
        }
        AfterStep(Window, Step);
        ClickButton(page.bClose);
      });
}

/// Every unchecked table of the grid is checked with a click on its check cell.
void CheckEveryTable(TfDataSelection& Tables, const std::string& Step) {
  QAbstractItemModel* grid = Tables.vtMapped->model();
  for (int row = 0; row < grid->rowCount(); ++row) {
    if (grid->data(grid->index(row, 0), Qt::CheckStateRole).toInt() == Qt::Checked)
      continue;
    ClickCell(Tables.vtMapped, grid->index(row, 0));
    DataJourneySettle(200);
    EXPECT_EQ(grid->data(grid->index(row, 0), Qt::CheckStateRole).toInt(), Qt::Checked)
        << "[" << Step << "] a click did not check " << grid->data(grid->index(row, 2)).toString().toStdString();
  }
}

TfDataCompare* RunDataProject(TfMainWindow& Window, TfEditProject& Editor, const std::string& Step, bool FinishFirst) {
  TfDataWizard* wizard = Editor.FDataWizard;
  if (FinishFirst && wizard) {
    ClickButton(wizard->bFinish);
    DataJourneySettle();
    AfterStep(Window, Step + "-wizard-finished");
  }
  const QPointer<TfDataWizard> open_wizard = Editor.FDataWizard;
  ClickButton(Editor.Widget()->findChild<QPushButton*>("bRun"));
  const bool ended = PumpUntil(
      [&] {
        TTabItem* tab = DataJourneyActiveTab(Window);
        return tab && tab->TabType == TTabType::ttDataCompare && !tab->CommandRunning();
      },
      180);
  if (!ended) {
    TakePicture(Window, Step + "-run-unfinished");
    ADD_FAILURE() << "[" << Step << "] the data comparison did not end";
    return nullptr;
  }
  DataJourneySettle(1000);
  AfterStep(Window, Step + "-run");
  // Run finishes a wizard left open, as Finish does.
  EXPECT_TRUE(!open_wizard || open_wizard->isHidden()) << "[" << Step << "] the wizard is still open after Run";
  TTabItem* tab = DataJourneyActiveTab(Window);
  auto* form = dynamic_cast<TfDataCompare*>(tab->Form.get());
  EXPECT_NE(form, nullptr);
  if (form) {
    EXPECT_FALSE(form->IsPending()) << "[" << Step << "] the tab still waits for its results";
  }
  return form;
}

// ---- The results ----

/// Each table's counts as the summary grid shows them; tables missing from the grid fail.
void ExpectSummaryCounts(TfDataCompare& Form, const std::map<std::string, TKnownCounts>& Known, const std::string& Step) {
  QAbstractItemModel* model = Form.Tree()->model();
  const int name = ColumnCaptioned(model, "Source Name");
  const int identical = ColumnCaptioned(model, "Identical");
  const int in_source = ColumnCaptioned(model, "In Source");
  const int different = ColumnCaptioned(model, "Different");
  const int in_target = ColumnCaptioned(model, "In Target");
  ASSERT_TRUE(name >= 0 && identical >= 0 && in_source >= 0 && different >= 0 && in_target >= 0)
      << "[" << Step << "] the summary lacks a count column";
  EXPECT_EQ(model->rowCount(), static_cast<int>(Known.size())) << "[" << Step << "] summary rows";
  for (const auto& [table, counts] : Known) {
    const int row = RowShowing(model, name, QString::fromStdString(table));
    if (row < 0) {
      ADD_FAILURE() << "[" << Step << "] the summary has no row for " << table;
      continue;
    }
    const auto shown = [&](int Column) { return model->data(model->index(row, Column)).toString().trimmed().toLongLong(); };
    EXPECT_EQ(shown(identical), counts.Identical) << "[" << Step << "] " << table << ": Identical";
    EXPECT_EQ(shown(in_source), counts.InSource) << "[" << Step << "] " << table << ": In Source";
    EXPECT_EQ(shown(different), counts.Different) << "[" << Step << "] " << table << ": Different";
    EXPECT_EQ(shown(in_target), counts.InTarget) << "[" << Step << "] " << table << ": In Target";
  }
}

/// A click on the table's summary row shows its rows in the row grid.
TfDataCmp* ShowTableRows(TfDataCompare& Form, const std::string& Table, const std::string& Step) {
  QAbstractItemModel* model = Form.Tree()->model();
  const int row = RowShowing(model, ColumnCaptioned(model, "Source Name"), QString::fromStdString(Table));
  if (row < 0) {
    ADD_FAILURE() << "[" << Step << "] no summary row for " << Table;
    return nullptr;
  }
  ClickCell(Form.Tree(), model->index(row, ColumnCaptioned(model, "Source Name")));
  const bool shown = PumpUntil(
      [&] {
        TfDataCmp* grid = Form.RowGrid();
        return grid && grid->CurrentResult && grid->CurrentResult->SrcName == Table && grid->Model()->rowCount() > 0;
      },
      15);
  EXPECT_TRUE(shown) << "[" << Step << "] the row grid did not show the rows of " << Table;
  DataJourneySettle();
  if (shown) {
    // The rows get their share of the tab beside the summary: a handful of them show.
    QTreeView* rows = Form.RowGrid()->Tree();
    const int row_height = std::max(rows->sizeHintForRow(0), 1);
    EXPECT_GE(rows->viewport()->height(), 6 * row_height)
        << "[" << Step << "] the row grid shows only " << rows->viewport()->height() / row_height << " rows";
  }
  return shown ? Form.RowGrid() : nullptr;
}

/// The record tabs under the summary show their pages in the row grid: a click on "In Source",
/// "Different" and "In Target" shows those rows only, "All Records" every row again.
void RecordTabsShowTheirPages(TfMainWindow& Window, TfDataCompare& Form, TfDataCmp& Grid, const std::string& Step) {
  TLTabBar* tabs = Form.RecordTabs();
  ASSERT_NE(tabs, nullptr) << "[" << Step << "] no record tabs";
  EXPECT_TRUE(tabs->isVisible() && tabs->height() > 0) << "[" << Step << "] the record tabs cannot be seen";
  const auto click = [&](const std::string& Caption) {
    for (int index = 0; index < tabs->Count(); ++index)
      if (tabs->Tab(index).Caption == Caption) {
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->Tab(index).DisplayRect.center());
        DataJourneySettle();
        return;
      }
    ADD_FAILURE() << "[" << Step << "] no record tab " << Caption;
  };
  const int all = Grid.Model()->rowCount();
  const std::pair<const char*, int> pages[] = {{"In Source", 1}, {"Different", 4}, {"In Target", 1}, {"All Records", all}};
  for (const auto& [caption, rows] : pages) {
    click(caption);
    EXPECT_EQ(Grid.Model()->rowCount(), rows) << "[" << Step << "] the rows of the record tab " << caption;
  }
  AfterStep(Window, Step);
}

/// The row of the grid whose id cell shows Id and whose outcome is Status (3 the source row of
/// a different pair, 1 in source, 2 in target, 0 identical); -1 when none.
int GridRowOf(TfDataCmp& Grid, const QString& KeyCaption, const QString& Key, int Status) {
  TRowGridModel* model = Grid.Model();
  const int key = ColumnCaptioned(model, KeyCaption);
  for (int row = 0; row < model->rowCount(); ++row)
    if (model->Status(row) == Status && model->data(model->index(row, key), Qt::DisplayRole).toString().trimmed() == Key)
      return row;
  return -1;
}

void ExpectChangedCellsMarked(TfMainWindow& Window, TfDataCmp& Grid, const std::string& Step) {
  TRowGridModel* model = Grid.Model();
  const int name = ColumnCaptioned(model, "name");
  const int note = ColumnCaptioned(model, "note");
  const int city = ColumnCaptioned(model, "city");
  ASSERT_TRUE(name >= 0 && note >= 0) << "[" << Step << "] the row grid lacks the name or note column";
  const int pair = GridRowOf(Grid, "id", "2", 3);
  ASSERT_GE(pair, 0) << "[" << Step << "] no different pair for id 2";
  // The changed name is painted apart from the unchanged note of the same row (the source
  // row of the pair carries the mark).
  for (int row : {pair}) {
    const auto paint = [&](int Column, int Role) { return model->data(model->index(row, Column), Role); };
    EXPECT_TRUE(paint(name, Qt::ForegroundRole) != paint(note, Qt::ForegroundRole) ||
                paint(name, Qt::BackgroundRole) != paint(note, Qt::BackgroundRole))
        << "[" << Step << "] the changed name of id 2 (row " << row << ") is not marked";
  }
  EXPECT_NE(Grid.ColumnTag(name), 0) << "[" << Step << "] the name column carries no difference mark";
  // The column left out shows as not compared, and its changed value marks nothing.
  if (city >= 0) {
    EXPECT_TRUE(model->headerData(city, Qt::Horizontal, Qt::ToolTipRole).toString().startsWith("Column not compared"))
        << "[" << Step << "] city's header: " << model->headerData(city, Qt::Horizontal, Qt::ToolTipRole).toString().toStdString();
    EXPECT_EQ(Grid.ColumnTag(city), 0) << "[" << Step << "] the column left out is marked as different";
  }
  EXPECT_GE(GridRowOf(Grid, "id", "3", 0), 0) << "[" << Step << "] id 3, whose only change is its city, is not identical";
  AfterStep(Window, Step);
}

void ZoomLongTextAndBlob(TfMainWindow& Window, TfDataCmp& Grid, const std::string& Step) {
  TRowGridModel* model = Grid.Model();
  const int row = GridRowOf(Grid, "id", "5", 3);
  ASSERT_GE(row, 0) << "[" << Step << "] no different pair for id 5";
  const auto zoom_visible = [&]() -> QWidget* {
    TfZoomData* zoom = Grid.Zoom();
    return zoom && zoom->isVisible() ? zoom : nullptr;
  };
  const int note = ColumnCaptioned(model, "note");
  const int photo = ColumnCaptioned(model, "photo");
  ASSERT_TRUE(note >= 0 && photo >= 0) << "[" << Step << "] the row grid lacks note or photo";

  // The long text: both values whole, their sizes in characters.
  WithPopUp(
      Step + "-text", zoom_visible, [&] { ClickCell(Grid.Tree(), model->index(row, note), /*Double=*/true); },
      [&](QWidget&) {
        TfZoomData& zoom = *Grid.Zoom();
        EXPECT_EQ(static_cast<int>(zoom.Source().size()), kNoteSourceLength) << "[" << Step << "-text] source value";
        EXPECT_EQ(static_cast<int>(zoom.Target().size()), kNoteTargetLength) << "[" << Step << "-text] target value";
        const QLocale locale;
        const QString expected = "Source Size: " + locale.toString(kNoteSourceLength / 1024.0, 'f', 2) +
                                 "k characters Target Size: " + locale.toString(kNoteTargetLength / 1024.0, 'f', 2) +
                                 "k characters";
        EXPECT_EQ(zoom.SizeLabel()->text().toStdString(), expected.toStdString()) << "[" << Step << "-text]";
        // Ctrl+C in the source pane with nothing selected copies the whole value, as the
        // compare panel's menu gives it.
        TCmpPane& source = zoom.Panel()->PaneLeft();
        source.SetSelection(source.SelStart(), source.SelStart());
        source.Widget()->setFocus();
        QApplication::clipboard()->clear();
        QTest::keyClick(source.Widget(), Qt::Key_C, Qt::ControlModifier);
        std::string whole = source.Text();
        std::erase(whole, '\r');
        EXPECT_EQ(QApplication::clipboard()->text().remove('\r').toStdString(), whole)
            << "[" << Step << "-text] Ctrl+C in the source pane";
        AfterStep(Window, Step + "-text");
        ClickButton(zoom.Button("bClose"));
      });
  EXPECT_TRUE(PumpUntil([&] { return Grid.Zoom() == nullptr || !Grid.Zoom()->isVisible(); }, 10))
      << "[" << Step << "-text] the zoom did not close";

  // The blob: its size in bytes, and with Hex Display its bytes with offsets.
  WithPopUp(
      Step + "-blob", zoom_visible, [&] { ClickCell(Grid.Tree(), model->index(row, photo), /*Double=*/true); },
      [&](QWidget&) {
        TfZoomData& zoom = *Grid.Zoom();
        AfterStep(Window, Step + "-blob");
        ClickButton(zoom.Button("bHex"));
        DataJourneySettle();
        const std::string label = zoom.SizeLabel()->text().toStdString();
        EXPECT_NE(label.find("Source: 32 bytes"), std::string::npos) << "[" << Step << "-blob-hex] " << label;
        EXPECT_NE(label.find("Target: 32 bytes"), std::string::npos) << "[" << Step << "-blob-hex] " << label;
        const std::vector<std::string>& left = zoom.Panel()->LeftText;
        ASSERT_GE(left.size(), 3u) << "[" << Step << "-blob-hex] the dump has no lines";
        EXPECT_NE(left[0].find("Offset"), std::string::npos) << "[" << Step << "-blob-hex] heading: " << left[0];
        const QString first = QString::fromStdString(left[1]).toUpper();
        EXPECT_TRUE(first.startsWith("0") && first.contains("00 11 22 33 44 55 66 77"))
            << "[" << Step << "-blob-hex] first line: " << left[1];
        const QString second = QString::fromStdString(left[2]).toUpper();
        EXPECT_TRUE(second.contains("10") && second.contains("00 11 22 33"))
            << "[" << Step << "-blob-hex] second line (offset 16): " << left[2];
        AfterStep(Window, Step + "-blob-hex");
        QTest::keyClick(&zoom, Qt::Key_Escape);
      });
  EXPECT_TRUE(PumpUntil([&] { return Grid.Zoom() == nullptr || !Grid.Zoom()->isVisible(); }, 10))
      << "[" << Step << "-blob] Esc did not close the zoom";
}

/// The summary's count cells shown checked (fully or in part).
int CheckedCountCells(TfDataCompare& Form) {
  QAbstractItemModel* model = Form.Tree()->model();
  int checked = 0;
  for (const char* caption : {"In Source", "Different", "In Target"}) {
    const int column = ColumnCaptioned(model, caption);
    for (int row = 0; column >= 0 && row < model->rowCount(); ++row) {
      const QVariant state = model->data(model->index(row, column), Qt::CheckStateRole);
      checked += state.isValid() && state.toInt() != Qt::Unchecked ? 1 : 0;
    }
  }
  return checked;
}

/// Select None, then Script: the tab says what to do and opens no script; Select All again.
void ScriptWithNothingChecked(TfMainWindow& Window, TfDataCompare& Form, const std::string& Step) {
  ClickButton(Form.Button("bSelectNone"));
  DataJourneySettle();
  EXPECT_EQ(CheckedCountCells(Form), 0) << "[" << Step << "] Select None left rows checked";
  const int toasts = TfToast::StackCount();
  const int tabs = Window.Tabs()->TabCount();
  ClickButton(Form.Button("bScript"));
  DataJourneySettle(600);
  EXPECT_EQ(NewestToastSince(toasts), "Please select one or more objects to script") << "[" << Step << "]";
  EXPECT_EQ(Window.Tabs()->TabCount(), tabs) << "[" << Step << "] Script with nothing checked opened a tab";
  AfterStep(Window, Step);
  ClickButton(Form.Button("bSelectAll"));
  DataJourneySettle();
  EXPECT_EQ(CheckedCountCells(Form), 6) << "[" << Step << "] Select All: the two tables' three count cells";
}

/// Unchecks the in-target row of customer (id 6) with a click on its check box.
void UncheckInTargetRow(TfMainWindow& Window, TfDataCmp& Grid, const std::string& Step) {
  const int row = GridRowOf(Grid, "id", "6", 2);
  ASSERT_GE(row, 0) << "[" << Step << "] no in-target row for id 6";
  EXPECT_TRUE(Grid.Model()->RowChecked(row)) << "[" << Step << "] Select All left id 6 unchecked";
  ClickCell(Grid.Tree(), Grid.Model()->index(row, 0));
  DataJourneySettle();
  EXPECT_FALSE(Grid.Model()->RowChecked(row)) << "[" << Step << "] a click on the check box left id 6 checked";
  EXPECT_EQ(Grid.Model()->data(Grid.Model()->index(row, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked)
      << "[" << Step << "]";
  EXPECT_TRUE(PumpUntil([&] { return !Grid.IndexerActive(); }, 10)) << "[" << Step << "] the check was not written";
  // A second row taken into the selection with Ctrl+click: a click on one of the two boxes
  // toggles each of them on its own, and a second click puts both back.
  TRowGridModel& rows = *Grid.Model();
  int other = -1;
  for (int candidate = 0; candidate < rows.rowCount() && other < 0; ++candidate)
    if (candidate != row && (rows.Status(candidate) == 1 || rows.Status(candidate) == 2) && rows.RowChecked(candidate))
      other = candidate;
  ASSERT_GE(other, 0) << "[" << Step << "] no other row in one side only to select";
  {
    const QPoint value = Grid.Tree()->visualRect(rows.index(other, 3)).center();
    QTest::mouseClick(Grid.Tree()->viewport(), Qt::LeftButton, Qt::ControlModifier, value);
    DataJourneySettle(200);
    ASSERT_EQ(Grid.Tree()->selectionModel()->selectedRows().size(), 2) << "[" << Step << "]";
    for (const bool back : {false, true}) {
      ClickCell(Grid.Tree(), rows.index(row, 0));
      DataJourneySettle(200);
      EXPECT_EQ(rows.RowChecked(row), !back) << "[" << Step << "] the clicked box";
      EXPECT_EQ(rows.RowChecked(other), back) << "[" << Step << "] the other selected row";
    }
    EXPECT_TRUE(PumpUntil([&] { return !Grid.IndexerActive(); }, 10)) << "[" << Step << "] the checks were not written";
  }
  AfterStep(Window, Step);
}

TfSvrSync* MakeScript(TfMainWindow& Window, TfDataCompare& Form, const std::string& Step) {
  ClickButton(Form.Button("bScript"));
  const bool made = PumpUntil(
      [&] {
        TTabItem* tab = DataJourneyActiveTab(Window);
        return tab && (tab->TabType == TTabType::ttDataScript || tab->TabType == TTabType::ttScript) &&
               !tab->CommandRunning();
      },
      120);
  if (!made) {
    TakePicture(Window, Step + "-unfinished");
    ADD_FAILURE() << "[" << Step << "] Script opened no finished script tab";
    return nullptr;
  }
  DataJourneySettle(800);
  AfterStep(Window, Step);
  auto* script = dynamic_cast<TfSvrSync*>(DataJourneyActiveTab(Window)->Form.get());
  EXPECT_NE(script, nullptr);
  // A data script is a file already: its Save button shows the file instead.
  if (script && DataJourneyActiveTab(Window)->TabType == TTabType::ttDataScript) {
    EXPECT_EQ(script->SaveButton()->text().toStdString(), "Show") << "[" << Step << "]";
  }
  if (script && script->Runner()) {
    EXPECT_FALSE(script->Runner()->Editor().Text().empty()) << "[" << Step << "] the script is empty";
  }
  return script;
}

/// Execute in the script tab, answering Yes to what it asks.
void ExecuteInWindow(TfMainWindow& Window, TfSvrSync& Script, const std::string& Step) {
  ASSERT_TRUE(Script.ExecuteButton()->isEnabled()) << "[" << Step << "] Execute is disabled";
  QTimer answer;
  answer.setInterval(150);
  QWidget* last = nullptr;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal == last)
      return;
    last = modal;
    TakePicture(Window, Step + "-asks");
    for (QPushButton* button : modal->findChildren<QPushButton*>())
      if (button->isVisible() && button->isEnabled() && QStringList{"Yes", "OK"}.contains(button->text().remove('&'))) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        return;
      }
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->accept();
  });
  answer.start();
  ClickButton(Script.ExecuteButton());
  PumpUntil([&] { return Script.IsScripting() || Script.Runner()->Running(); }, 5);
  EXPECT_TRUE(PumpUntil([&] { return !Script.IsScripting() && !Script.Runner()->Running(); }, 180))
      << "[" << Step << "] the script's run did not end";
  answer.stop();
  DataJourneySettle(800);
  AfterStep(Window, Step);
}

TTabItem* DataTabOf(TfMainWindow& Window, TfDataCompare* Form) {
  for (TTabItem* tab : Window.Tabs()->Tabs())
    if (!tab->Closed && tab->Form.get() == Form)
      return tab;
  return nullptr;
}

void RefreshDataTab(TfMainWindow& Window, TfDataCompare& Form, const std::string& Step) {
  TTabItem* tab = DataTabOf(Window, &Form);
  ASSERT_NE(tab, nullptr) << "[" << Step << "] the data compare tab has gone";
  ClickTabCaptioned(Window, tab->TabCaption);
  ASSERT_EQ(DataJourneyActiveTab(Window), tab) << "[" << Step << "] a click did not select the data compare tab";
  ClickButton(Form.Button("bRefresh"));
  PumpUntil([&] { return tab->CommandRunning() || Form.IsPending(); }, 10);
  ASSERT_TRUE(PumpUntil([&] { return !tab->CommandRunning() && !Form.IsPending(); }, 180))
      << "[" << Step << "] the refresh did not end";
  DataJourneySettle(1000);
  AfterStep(Window, Step);
}

struct TDataJourney {
  std::string Step;
  std::string Name;
  QString Kind;
  const test::TTestServer* Server = nullptr;
  std::string SourceDb;
  std::string TargetDb;
  /// The window runs this server's scripts itself; else ApplyOutside runs the saved file.
  bool CanExecute = false;
  std::function<void(const std::filesystem::path&)> ApplyOutside;
  /// Finish the wizard before Run; else Run is clicked with the wizard still open.
  bool FinishFirst = true;
};

void WalkDataJourney(TfMainWindow& Window, const TDataJourney& J) {
  const std::string& step = J.Step;
  ClickTabCaptioned(Window, "Project Manager");
  ClickButton(Window.findChild<QToolButton*>("bNewProject"));
  ASSERT_TRUE(PumpUntil([&] { return EditorOfActiveTab(Window) != nullptr; }, 10)) << "[" << step << "] no editor";
  DataJourneySettle();
  TfEditProject* editor = EditorOfActiveTab(Window);
  QWidget* root = editor->Widget();
  ChooseComboEntry(root->findChild<QComboBox*>("cbProjectType"), "Data Compare");
  DataJourneySettle();
  TypeInto(root->findChild<QLineEdit*>("eProjectName"), J.Name);
  TfDataWizard* wizard = editor->FDataWizard;
  ASSERT_NE(wizard, nullptr) << "[" << step << "] no wizard";
  AfterStep(Window, step + "-wizard");
  ClickButton(wizard->bPersistSelect);
  DataJourneySettle();
  for (int guard = 0; guard < 8 && wizard->CurrentCard() < wcConnection && wizard->bNext->isEnabled(); ++guard) {
    ClickButton(wizard->bNext);
    DataJourneySettle();
  }
  ASSERT_EQ(wizard->CurrentCard(), wcConnection) << "[" << step << "]";
  TypeConnectionSide(editor->Source, J.Kind, *J.Server, J.SourceDb);
  TypeConnectionSide(editor->Target, J.Kind, *J.Server, J.TargetDb);
  DataJourneySettle();
  // Each frame holds what was typed into it.
  for (TfDataSource* side : {editor->Source, editor->Target}) {
    QWidget* frame = side ? side->ActiveConnectForm : nullptr;
    auto* password = frame ? frame->findChild<QLineEdit*>("ePassword") : nullptr;
    ASSERT_NE(password, nullptr) << "[" << step << "]";
    EXPECT_EQ(password->text().toStdString(), J.Server->Password)
        << "[" << step << "] " << WidgetPath(password) << " does not hold the typed password";
  }
  AfterStep(Window, step + "-connection");
  ASSERT_TRUE(wizard->bNext->isEnabled()) << "[" << step << "] both sides are typed, yet Next is disabled";
  ClickButton(wizard->bNext);
  TfDataSelection* tables = editor->DataSelection;
  ASSERT_NE(tables, nullptr);
  const int toasts = TfToast::StackCount();
  const bool loaded = PumpUntil([&] { return tables->Loaded && !tables->ThreadRunning(); }, 120);
  if (!loaded)
    TakePicture(Window, step + "-tables-unloaded");
  ASSERT_TRUE(loaded) << "[" << step << "] the tables did not load (" << NewestToastSince(toasts)
      << "): " << tables->lLoad->text().toStdString() << "; tabs: "
      << DescribeTabs(Window);
  DataJourneySettle(800);
  AfterStep(Window, step + "-tables");
  PickAllTables(Window, *tables, step + "-select-tables");
  if (::testing::Test::HasFatalFailure())
    return;
  CustomKeyOnTag(Window, *tables, step + "-custom-key");
  SetFiltersPanel(Window, *tables, step + "-set-filters");
  LeaveOutCity(Window, *tables, step + "-column-left-out");
  CheckEveryTable(*tables, step + "-tables-checked");
  AfterStep(Window, step + "-tables-checked");

  TfDataCompare* form = RunDataProject(Window, *editor, step, J.FinishFirst);
  if (!form)
    return;
  ExpectSummaryCounts(*form, {{"customer", {2, 1, 2, 1}}, {"tag", {1, 1, 1, 1}}}, step + "-run");

  TfDataCmp* grid = ShowTableRows(*form, "customer", step + "-rows");
  if (!grid)
    return;
  ExpectChangedCellsMarked(Window, *grid, step + "-rows");
  RecordTabsShowTheirPages(Window, *form, *grid, step + "-record-tabs");
  ZoomLongTextAndBlob(Window, *grid, step + "-zoom");
  ScriptWithNothingChecked(Window, *form, step + "-script-nothing-checked");
  grid = ShowTableRows(*form, "customer", step + "-rows-again");
  if (!grid)
    return;
  UncheckInTargetRow(Window, *grid, step + "-uncheck");

  TfSvrSync* script = MakeScript(Window, *form, step + "-script");
  if (!script)
    return;
  if (J.CanExecute) {
    ExecuteInWindow(Window, *script, step + "-executed");
  } else {
    EXPECT_FALSE(script->ExecuteButton()->isEnabled()) << "[" << step << "-script] Execute on a server the window does not run";
    const std::filesystem::path saved =
        std::filesystem::path(std::getenv("HOME")) / "Documents" / (step + "-script.sql");
    std::ofstream(saved, std::ios::binary) << script->Runner()->Editor().Text();
    ASSERT_TRUE(J.ApplyOutside) << "[" << step << "] nothing to run the script with";
    J.ApplyOutside(saved);
  }

  RefreshDataTab(Window, *form, step + "-refreshed");
  // All that is left is the row the user unchecked.
  ExpectSummaryCounts(*form, {{"customer", {5, 0, 0, 1}}, {"tag", {3, 0, 0, 0}}}, step + "-refreshed");
  grid = ShowTableRows(*form, "customer", step + "-refreshed-rows");
  if (grid) {
    EXPECT_GE(GridRowOf(*grid, "id", "6", 2), 0) << "[" << step << "] the unchecked row id 6 no longer shows";
    AfterStep(Window, step + "-refreshed-rows");
  }
}

/// While a comparison runs, the project manager's menu opens the skip dialog on the running
/// project; a table switched off there is left out of the run, the table in hand is not.
void WalkSkipWhileRunning(TfMainWindow& Window, const TDataJourney& J, int64_t BigRows) {
  const std::string& step = J.Step;
  ClickTabCaptioned(Window, "Project Manager");
  ClickButton(Window.findChild<QToolButton*>("bNewProject"));
  ASSERT_TRUE(PumpUntil([&] { return EditorOfActiveTab(Window) != nullptr; }, 10)) << "[" << step << "] no editor";
  DataJourneySettle();
  TfEditProject* editor = EditorOfActiveTab(Window);
  QWidget* root = editor->Widget();
  ChooseComboEntry(root->findChild<QComboBox*>("cbProjectType"), "Data Compare");
  DataJourneySettle();
  TypeInto(root->findChild<QLineEdit*>("eProjectName"), J.Name);
  TfDataWizard* wizard = editor->FDataWizard;
  ASSERT_NE(wizard, nullptr) << "[" << step << "] no wizard";
  ClickButton(wizard->bPersistSelect);
  DataJourneySettle();
  for (int guard = 0; guard < 8 && wizard->CurrentCard() < wcConnection && wizard->bNext->isEnabled(); ++guard) {
    ClickButton(wizard->bNext);
    DataJourneySettle();
  }
  ASSERT_EQ(wizard->CurrentCard(), wcConnection) << "[" << step << "]";
  TypeConnectionSide(editor->Source, J.Kind, *J.Server, J.SourceDb);
  TypeConnectionSide(editor->Target, J.Kind, *J.Server, J.TargetDb);
  DataJourneySettle();
  ClickButton(wizard->bNext);
  TfDataSelection* tables = editor->DataSelection;
  ASSERT_NE(tables, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return tables->Loaded && !tables->ThreadRunning(); }, 120))
      << "[" << step << "] the tables did not load";
  DataJourneySettle(800);
  PickAllTables(Window, *tables, step + "-select-tables");
  if (::testing::Test::HasFatalFailure())
    return;
  CheckEveryTable(*tables, step + "-tables-checked");
  ClickButton(wizard->bFinish);
  DataJourneySettle();

  ClickButton(editor->Widget()->findChild<QPushButton*>("bRun"));
  TTabItem* run_tab = nullptr;
  ASSERT_TRUE(PumpUntil(
      [&] {
        TTabItem* tab = DataJourneyActiveTab(Window);
        if (tab && tab->TabType == TTabType::ttDataCompare)
          run_tab = tab;
        return run_tab && run_tab->PMItem && !Window.Tabs()->RunningDataTables(run_tab->PMItem).empty();
      },
      120))
      << "[" << step << "] the comparison never listed its tables";
  TProjectListItem* item = run_tab->PMItem;
  ClickTabCaptioned(Window, "Project Manager");
  auto* manager = dynamic_cast<TfProjectManager*>(Window.Tabs()->ProjectMgr());
  ASSERT_NE(manager, nullptr);
  manager->FocusNode(item, true);
  DataJourneySettle(200);
  bool skipped_in_dialog = false;
  WithPopUp(
      step + "-skip-dialog",
      []() -> QWidget* {
        // The dialog's class has no meta object of its own: findChildren would take any widget.
        for (QWidget* widget : QApplication::allWidgets())
          if (auto* skip = dynamic_cast<TfDataSkip*>(widget); skip && skip->isVisible())
            return skip;
        return nullptr;
      },
      [&] {
        QMenu* menu = manager->PopMenu();
        menu->popup(QCursor::pos());
        DataJourneySettle(200);
        QAction* skip = nullptr;
        for (QAction* action : menu->actions())
          if (action->text() == "S&kip Tables...")
            skip = action;
        ASSERT_TRUE(skip && skip->isVisible() && skip->isEnabled())
            << "[" << step << "] the running data compare's menu has no Skip Tables";
        menu->hide();
        skip->trigger();
      },
      [&](QWidget& Shown) {
        auto& dialog = static_cast<TfDataSkip&>(Shown);
        AfterStep(Window, step + "-skip-dialog");
        QListWidget* grid = dialog.Grid();
        QListWidgetItem* customer = nullptr;
        for (int row = 0; row < grid->count(); ++row)
          if (grid->item(row)->text().endsWith(".customer"))
            customer = grid->item(row);
        EXPECT_EQ(grid->count(), 2) << "[" << step << "] the dialog does not list both tables";
        if (customer) {
          grid->scrollToItem(customer);
          QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(customer).center());
          DataJourneySettle(200);
          skipped_in_dialog = true;
        } else {
          ADD_FAILURE() << "[" << step << "] the dialog does not list the customer table";
        }
        ClickButton(dialog.findChild<QPushButton*>("bOK"));
      });
  EXPECT_TRUE(skipped_in_dialog);
  ASSERT_TRUE(PumpUntil([&] { return !run_tab->CommandRunning(); }, 240)) << "[" << step << "] the run did not end";
  DataJourneySettle(1000);
  // The run's tab is captioned by its two sides ("DC: source - target"), not by the project's
  // name: it is found again as the tab that holds the run's form.
  auto* form = dynamic_cast<TfDataCompare*>(run_tab->Form.get());
  ASSERT_NE(form, nullptr);
  TTabItem* shown = DataTabOf(Window, form);
  ASSERT_EQ(shown, run_tab) << "[" << step << "] the data compare tab has gone; tabs: " << DescribeTabs(Window);
  ClickTabCaptioned(Window, run_tab->TabCaption);
  ASSERT_EQ(DataJourneyActiveTab(Window), run_tab) << "[" << step << "] a click did not select the data compare tab";
  AfterStep(Window, step + "-run");
  // The table in hand when the dialog closed was compared to its end; the skipped one was not.
  ExpectSummaryCounts(*form, {{"a_big", {BigRows, 0, 0, 0}}}, step + "-run");
}

} // namespace

void WalkDataCompareJourneys(TfMainWindow& Window) {
  const auto make = [](auto& Database, bool Maria, bool Source) {
    const std::string photo = Maria ? "blob" : "bytea";
    Database.Exec("create table customer (id integer primary key, name varchar(40), city varchar(40), note text, photo " +
                  photo + ")");
    Database.Exec(CustomerRows(Maria, Source));
    Database.Exec("create table tag (code varchar(10) not null, label varchar(40))");
    Database.Exec(Source ? kTagSource : kTagTarget);
  };
  if (const std::optional<test::TTestServer> maria = test::MariaDBTestServer()) {
    test::TMySQLTestDatabase source(*maria, "_ds");
    test::TMySQLTestDatabase target(*maria, "_dt");
    make(source, true, true);
    make(target, true, false);
    TDataJourney journey;
    journey.Step = "30-mariadb-data";
    journey.Name = "Maria data journey";
    journey.Kind = "MySQL";
    journey.Server = &*maria;
    journey.SourceDb = source.Name;
    journey.TargetDb = target.Name;
    journey.CanExecute = true;
    journey.FinishFirst = true;
    WalkDataJourney(Window, journey);
  } else {
    std::fprintf(stderr, "journey: no MariaDB test server (ORV_MY_*): its data steps are left out\n");
  }
  if (const std::optional<test::TTestServer> pg = test::PostgresTestServer()) {
    test::TPgTestDatabase source(*pg, "orv_journey_ds");
    test::TPgTestDatabase target(*pg, "orv_journey_dt");
    make(source, false, true);
    make(target, false, false);
    TDataJourney journey;
    journey.Step = "31-postgres-data";
    journey.Name = "Postgres data journey";
    journey.Kind = "PostgreSQL";
    journey.Server = &*pg;
    journey.SourceDb = source.Name();
    journey.TargetDb = target.Name();
    journey.CanExecute = false;
    journey.ApplyOutside = [&](const std::filesystem::path& File) {
      const std::string command = "PGPASSWORD='" + pg->Password + "' psql -X -q -v ON_ERROR_STOP=1 -h '" + pg->Host +
                                  "' -p " + std::to_string(pg->Port) + " -U '" + pg->User + "' -d '" + target.Name() +
                                  "' -f '" + File.string() + "' >&2";
      EXPECT_EQ(std::system(command.c_str()), 0) << "[31-postgres-data] psql could not run the saved script";
    };
    // Run with the wizard still open: Run finishes it first.
    journey.FinishFirst = false;
    WalkDataJourney(Window, journey);

    // A table large enough that the run is still on it when the user asks for a skip.
    constexpr int64_t kBigRows = 3000000;
    test::TPgTestDatabase skip_source(*pg, "orv_journey_ks");
    test::TPgTestDatabase skip_target(*pg, "orv_journey_kt");
    for (auto* database : {&skip_source, &skip_target}) {
      database->Exec("create table a_big (id integer primary key)");
      database->Exec("insert into a_big select generate_series(1, " + std::to_string(kBigRows) + ")");
      database->Exec("create table customer (id integer primary key, name varchar(40))");
      database->Exec(database == &skip_source ? "insert into customer values (1, 'Ann'), (2, 'Bob')"
                                              : "insert into customer values (1, 'Ann'), (3, 'Cy')");
    }
    TDataJourney skip;
    skip.Step = "32-postgres-skip-tables";
    skip.Name = "Postgres skip journey";
    skip.Kind = "PostgreSQL";
    skip.Server = &*pg;
    skip.SourceDb = skip_source.Name();
    skip.TargetDb = skip_target.Name();
    WalkSkipWhileRunning(Window, skip, kBigRows);
  } else {
    std::fprintf(stderr, "journey: no PostgreSQL test server (ORV_PG_*): its data steps are left out\n");
  }
}

} // namespace orv::ui::journey
