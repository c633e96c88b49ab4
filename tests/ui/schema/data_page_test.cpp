// The data page offscreen, fed by recorded worker reports: loads of a table, query tabs with
// result sets, cancelling, messages, the age of held rows, the row limit, copies and zooms.

#include "ui/schema/data_page.h"

#include "core/base_object.h"
#include "exec/data_rows.h"
#include "model/pg_connection.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_table.h"
#include "project/layouts.h"
#include "project/project_list.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/schema/zoom_detail.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/widgets/syn_edit.h"
#include "ui/widgets/vt_table_setup.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtTest/QTest>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableView>

#include <gtest/gtest.h>

#include <functional>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace orv::ui {
namespace {

class TPageRecordedService : public TInteractService {
public:
  struct TCall {
    std::string Query;
    int32_t MaxRecords = 0;
    TInteractCallback Callback;
  };
  void Interact(int, const TBaseConnection& Connection, const std::string&,
                TInteractCallback Callback) override {
    Calls.push_back({Connection.ObjectQuery, Connection.MaxRecords, std::move(Callback)});
  }
  std::vector<TCall> Calls;
};

/// Replays a recorded report sequence into a load: "H2" a header of 2 columns (the second of
/// type Blob), "R9" nine rows, "V:text" one row whose cells are split at "|", "d" the end of a
/// statement's rows, "D" the end, "C" a cancelled end, "X:text" and "P:text" messages,
/// "E:text" an error. Returns the DoCancel answers.
std::vector<bool> PageReplay(const TInteractCallback& Callback, const std::string& Sequence) {
  std::vector<bool> answers;
  std::istringstream words(Sequence);
  std::string word;
  static int row_number = 0;
  auto deliver = [&](TInteractReport Report) {
    bool do_cancel = false;
    Callback(1, Report, do_cancel);
    answers.push_back(do_cancel);
  };
  while (words >> word) {
    TInteractReport report;
    const std::string rest = word.size() > 2 ? word.substr(2) : std::string();
    switch (word[0]) {
    case 'H':
      report.Status = TDataStatus::dsHeader;
      report.Header = std::make_unique<TRowHeader>();
      for (int i = 0; i < std::stoi(word.substr(1)); ++i)
        report.Header->ColHeader.push_back(
            {i, i == 0 ? "id" : "c" + std::to_string(i), 0, 10, 0, -1, i == 1 ? "Blob" : "String"});
      deliver(std::move(report));
      break;
    case 'R':
      for (int i = 0; i < std::stoi(word.substr(1)); ++i) {
        TInteractReport row;
        row.Status = TDataStatus::dsRow;
        row.Row = std::make_unique<TRowData>();
        row.Row->ColData = {std::to_string(++row_number), "x"};
        deliver(std::move(row));
      }
      break;
    case 'V': {
      report.Status = TDataStatus::dsRow;
      report.Row = std::make_unique<TRowData>();
      std::string cell;
      std::istringstream cells(rest);
      while (std::getline(cells, cell, '|'))
        report.Row->ColData.push_back(cell == "~" ? std::string() : cell);
      deliver(std::move(report));
      break;
    }
    case 'd':
      report.Status = TDataStatus::dsDone;
      report.Row = std::make_unique<TRowData>();
      deliver(std::move(report));
      break;
    case 'D': deliver(TInteractReport()); break;
    case 'C':
      report.Status = TDataStatus::dsCancelDone;
      deliver(std::move(report));
      break;
    default:
      report.Status = word[0] == 'X'   ? TDataStatus::dsExecute
                      : word[0] == 'P' ? TDataStatus::dsPrint
                                       : TDataStatus::dsError;
      report.Msg = rest;
      deliver(std::move(report));
      break;
    }
  }
  return answers;
}

struct DataPageTest : ::testing::Test {
  TProjectListItem Item;
  TPGConnection Connection;
  TPageRecordedService Service;
  TDataPage Page;
  std::vector<std::unique_ptr<TBaseObject>> Objects;
  std::vector<QString> Statuses;
  double Clock = 46000.5;

  DataPageTest() {
    Item.SetAskSrcPassword(false);
    Item.TmpConnect = &Connection;
    Page.Bind(&Item, nullptr, &Service);
    Page.SetClock([this] { return Clock; });
    Page.resize(1000, 600);
    QObject::connect(&Page, &TDataPage::StatusTextChanged,
                     [this](const QString& Text) { Statuses.push_back(Text); });
  }
  ~DataPageTest() override { Item.TmpConnect = nullptr; }
  TBaseObject* Table(const std::string& Name) {
    Objects.push_back(std::make_unique<TBaseObject>());
    Objects.back()->SetObjectType(TObjectType::otTable);
    Objects.back()->SetOwner("dbo");
    Objects.back()->SetName(Name);
    return Objects.back().get();
  }
  std::vector<bool> Reports(const std::string& Sequence, size_t Call = 0) {
    return PageReplay(Service.Calls.at(Call).Callback, Sequence);
  }
  QString Status() const { return Statuses.empty() ? QString() : Statuses.back(); }
  /// Lets the window work until the data search under way has ended.
  void WaitDataSearch() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Page.DataSearching() && std::chrono::steady_clock::now() < deadline)
      QCoreApplication::processEvents();
    ASSERT_FALSE(Page.DataSearching());
  }
};

TEST_F(DataPageTest, ATableOf250RowsShowsOneThenAHundredThenAll) {
  Page.SetDetails(Table("orders"));
  EXPECT_EQ(Page.DataSQLText(), "SELECT * FROM \"dbo\".\"orders\"\r\n");
  Page.SetDataLoadFocus(false);
  ASSERT_EQ(Service.Calls.size(), 1u);
  EXPECT_EQ(Service.Calls[0].Query, "SELECT * FROM \"dbo\".\"orders\"\r\n");
  EXPECT_EQ(Service.Calls[0].MaxRecords, 1000);
  EXPECT_EQ(Status(), "Loading orders...");
  EXPECT_TRUE(Page.AnyActiveDataRows());

  Reports("H2 R1");
  EXPECT_EQ(Page.ShownRowCount(), 1);
  Reports("R99");
  EXPECT_EQ(Page.ShownRowCount(), 100);
  Reports("R150");
  EXPECT_EQ(Page.ShownRowCount(), 100);
  Reports("d D");
  EXPECT_EQ(Page.ShownRowCount(), 250);
  EXPECT_EQ(Page.RowCountText(), "Rows: 250");
  EXPECT_EQ(Status(), "Finished loading orders");
  EXPECT_EQ(Page.ActiveLoads(), 0);
  EXPECT_FALSE(Page.AnyActiveDataRows());
}

TEST_F(DataPageTest, AResultSetWithoutRowsSaysNoResultsReturned) {
  auto* grid = Page.findChild<QTableView*>("vtData");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->property("EmptyListText").toString(), "") << "nothing has been asked yet";
  Page.SetDetails(Table("orders"));
  Page.SetDataLoadFocus(false);
  ASSERT_EQ(Service.Calls.size(), 1u);
  Reports("H2 d D");
  EXPECT_EQ(Page.ShownRowCount(), 0);
  EXPECT_EQ(grid->property("EmptyListText").toString(), "No results returned");
  EXPECT_EQ(Page.RowCountText(), "No rows returned");
  EXPECT_FALSE(grid->grab().isNull()) << "the empty grid paints its text";
}

TEST_F(DataPageTest, HeldRowsShowAgainAndTellTheirAgeAfterFiveWholeMinutes) {
  TBaseObject* orders = Table("orders");
  TBaseObject* items = Table("items");
  Page.SetDetails(orders);
  Page.SetDataLoadFocus(false);
  Reports("H2 R3 d D");
  Page.SetDetails(items);
  Page.SetDataLoadFocus(false);
  Reports("H2 R1 d D", 1);

  Clock += 5.0 / 1440.0 + 59.0 / 86400.0;
  Statuses.clear();
  Page.SetDetails(orders);
  Page.SetDataLoadFocus(false);
  EXPECT_EQ(Service.Calls.size(), 2u); // no new load
  EXPECT_EQ(Page.ShownRowCount(), 3);
  EXPECT_TRUE(Statuses.empty());

  Clock += 1.0 / 86400.0;
  Page.SetDetails(items);
  Page.SetDataLoadFocus(false);
  EXPECT_EQ(Page.ShownRowCount(), 1);
  EXPECT_EQ(Status(), "items data is more than 5 minutes old - use Refersh to update");

  // Refresh discards the held rows and loads again.
  Page.SetDataLoadFocus(true);
  EXPECT_EQ(Service.Calls.size(), 3u);
}

TEST_F(DataPageTest, TwoObjectsLoadingAtOnceCountTheOthers) {
  TBaseObject* a = Table("a");
  TBaseObject* b = Table("b");
  Page.SetDetails(a);
  Page.SetDataLoadFocus(false);
  Page.SetDetails(b);
  Page.SetDataLoadFocus(false);
  EXPECT_EQ(Page.ActiveLoads(), 2);
  Reports("H1 R2", 1);
  EXPECT_EQ(Page.ShownRowCount(), 1);
  // The other object's rows leave the shown grid alone.
  Reports("H1 R5 d D", 0);
  EXPECT_EQ(Status(), "Finished loading a and still loading 1 more");
  EXPECT_EQ(Page.ShownRowCount(), 1);
  Reports("d D", 1);
  EXPECT_EQ(Status(), "Finished loading b");
  EXPECT_EQ(Page.ShownRowCount(), 2);
  EXPECT_EQ(Page.RowCountText(), "Rows: 2");
}

TEST_F(DataPageTest, AQueryTabWithTwoResultSetsOffersTheSecond) {
  Page.SetQuery("select 1; select 2", false);
  Page.RunQuery();
  EXPECT_EQ(Status(), "Running Query ...");
  Reports("H1 R3 d H2 R5 d D");
  EXPECT_EQ(Page.LayerCaption(), "2");
  EXPECT_EQ(Page.LayerHint(), "Switch to other datasets");
  EXPECT_EQ(Page.ShownRowCount(), 3);
  Page.SelectDataset(2);
  EXPECT_EQ(Page.ShownRowCount(), 5);
  EXPECT_EQ(Page.Grid().model()->columnCount(), 2);
  EXPECT_EQ(Page.LayerHint(), "Dataset 2 Active - Click to change");
  EXPECT_EQ(Status(), "Query execution complete");
  // The menu offers each result set, the shown one ticked; choosing the first goes back.
  auto* layers = Page.findChild<QMenu*>(QStringLiteral("popLayers"));
  ASSERT_NE(layers, nullptr);
  ASSERT_EQ(layers->actions().size(), 2);
  EXPECT_EQ(layers->actions()[0]->text(), "Select Dataset 1");
  EXPECT_EQ(layers->actions()[1]->text(), "Select Dataset 2");
  EXPECT_FALSE(layers->actions()[0]->isChecked());
  EXPECT_TRUE(layers->actions()[1]->isChecked());
  layers->actions()[0]->trigger();
  EXPECT_EQ(Page.ShownRowCount(), 3);
  EXPECT_EQ(Page.LayerHint(), "Dataset 1 Active - Click to change");
  // A later run with one result set empties the menu and says so.
  Page.SetQuery("select 3", false);
  Page.RunQuery();
  Reports("H1 R2 d D", Service.Calls.size() - 1);
  EXPECT_TRUE(layers->actions().size() <= 1);
  EXPECT_EQ(Page.LayerHint(), "No additional datasets available");
}

TEST_F(DataPageTest, ARunWhileALoadRunsIsRefusedAndBlanksRunNothing) {
  Page.SetQuery("   \r\n ", false);
  Page.RunQuery();
  EXPECT_TRUE(Service.Calls.empty());
  Page.SetQuery("select pg_sleep(30)", false);
  Page.RunQuery();
  Page.RunQuery();
  EXPECT_EQ(Service.Calls.size(), 1u);
  EXPECT_EQ(Status(),
            "A query is already running. Cancel it or wait for it to finish before running again.");
}

TEST_F(DataPageTest, CancellingKeepsTheRowsShownAtTheLastRefresh) {
  Page.SetQuery("select * from big", false);
  Page.RunQuery();
  EXPECT_EQ(Reports("H2 R120"), std::vector<bool>(121, false));
  Page.CancelLoad();
  EXPECT_EQ(Status(), "Cancelling query...");
  EXPECT_EQ(Reports("R1"), std::vector<bool>{true});
  Reports("C");
  EXPECT_EQ(Status(), "Query execution cancelled");
  EXPECT_EQ(Page.ShownRowCount(), 100);
  EXPECT_EQ(Page.RowCountText(), "Rows: 121");
}

TEST_F(DataPageTest, MessagesOnlyShowTheMessageArea) {
  Page.SetQuery("update t set a = 1", false);
  Page.RunQuery();
  Reports("X:3_rows_affected P:hello D");
  EXPECT_EQ(Page.Messages(), "3_rows_affected\nhello");
  EXPECT_EQ(Page.LayerCaption(), "0");
  EXPECT_EQ(Page.RowCountText(), "");
  EXPECT_EQ(Status(), "Query execution complete");
}

TEST_F(DataPageTest, AServerErrorOrAMissingPasswordReachesTheMessagesAndThePageStaysUsable) {
  Page.SetQuery("selec 1", false);
  Page.RunQuery();
  Reports("E:syntax_error D");
  EXPECT_EQ(Page.Messages(), "syntax_error");
  EXPECT_EQ(Status(), "Query execution complete with errors");
  EXPECT_TRUE(Page.AnyFailedDataRows());

  Item.SetAskSrcPassword(true);
  Page.RunQuery();
  EXPECT_EQ(Service.Calls.size(), 1u);
  EXPECT_EQ(Status(), "There is no password for this connection");
  EXPECT_EQ(Page.ActiveLoads(), 0);
  EXPECT_FALSE(Page.AnyActiveDataRows());
}

// A limit that was no number used to load every row with the limiter on.
TEST_F(DataPageTest, RowLimitThatIsNoNumberUsesTheSavedLimit) {
  Page.SetQuery("select 1", false);
  const struct {
    bool on;
    const char* text;
    int32_t passed;
  } cases[] = {{true, "abc", 1000}, {false, "50", -1}, {true, "0", 0}, {true, "25", 25}};
  size_t call = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Page.SetLimiterOn(c.on);
    Page.SetRowLimitText(c.text);
    Page.RunQuery();
    ASSERT_EQ(Service.Calls.size(), call + 1);
    EXPECT_EQ(Service.Calls[call].MaxRecords, c.passed);
    Reports("D", call++);
  }
}

// The splitter under the query never leaves the results less than 60 pixels, and a drag of it
// keeps the editor's height in the layout at once.
TEST_F(DataPageTest, TheSplitterLeavesTheResultsSixtyPixelsAndADragKeepsTheEditorsHeight) {
  TViewLayout layout;
  Page.SetViewLayout(&layout);
  Page.show();
  Page.SetQuery("select 1", false);
  Page.RunQuery();
  Reports("H2 V:a|b D");
  QCoreApplication::processEvents();
  auto* split = Page.findChild<QSplitter*>();
  ASSERT_NE(nullptr, split);
  QWidget* results = Page.findChild<QWidget*>("pResults");
  ASSERT_TRUE(results && results->isVisible());
  const int total = split->height() - split->handleWidth();
  split->setSizes({total, 0});
  QCoreApplication::processEvents();
  EXPECT_GE(results->height(), 60) << "not folded away";
  QSplitterHandle* handle = split->handle(1);
  ASSERT_NE(nullptr, handle);
  const int before = layout.GridSplitHeight;
  const QPoint grip = handle->rect().center();
  QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, grip);
  QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(0, -120)), handle->mapToGlobal(QPointF(grip + QPoint(0, -120))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(handle, &move);
  QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, grip + QPoint(0, -120));
  QCoreApplication::processEvents();
  EXPECT_NE(before, layout.GridSplitHeight);
  EXPECT_EQ(Page.Editor().height(), layout.GridSplitHeight);
}

TEST_F(DataPageTest, TheSavedLayoutSetsTheLimiterAndTheLimit) {
  TViewLayout layout;
  layout.ActiveRowFilter = false;
  layout.FilterRows = 250;
  Page.SetViewLayout(&layout);
  Page.SetQuery("select 1", false);
  Page.RunQuery();
  EXPECT_EQ(Service.Calls.at(0).MaxRecords, -1);
  Reports("D", 0);
  layout.ActiveRowFilter = true;
  Page.SetViewLayout(&layout);
  Page.RunQuery();
  EXPECT_EQ(Service.Calls.at(1).MaxRecords, 250);
  Reports("D", 1);
  Page.SetRowLimitText("abc");
  Page.RunQuery();
  EXPECT_EQ(Service.Calls.at(2).MaxRecords, 250);
  Reports("D", 2);
  // Leaving the edit with a new limit above 0 keeps it and loads again; 0 or no number do not.
  auto* edit = Page.findChild<QLineEdit*>(QStringLiteral("eRows"));
  ASSERT_NE(edit, nullptr);
  for (const char* text : {"0", "x", "300"}) {
    edit->setText(text);
    emit edit->editingFinished();
  }
  ASSERT_EQ(Service.Calls.size(), 4u);
  EXPECT_EQ(Service.Calls[3].MaxRecords, 300);
  EXPECT_EQ(layout.FilterRows, 300);
  Reports("D", 3);
  // The quick query takes ten rows whatever the limit.
  Page.ExecQuery();
  EXPECT_EQ(Service.Calls.at(4).MaxRecords, 10);
}

TEST_F(DataPageTest, TheLimiterButtonTurnsTheLimitOffAndReloadsButNotWhileALoadRuns) {
  TViewLayout layout;
  Page.SetViewLayout(&layout);
  Page.SetQuery("select 1", false);
  Page.RunQuery();
  Reports("D", 0);
  QPushButton* limit = nullptr;
  for (QPushButton* button : Page.findChildren<QPushButton*>())
    if (button->text() == QStringLiteral("Limit"))
      limit = button;
  ASSERT_NE(limit, nullptr);
  auto* rows = Page.findChild<QLineEdit*>(QStringLiteral("eRows"));
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(limit->toolTip().toStdString(), "Click to turn off the row limiter");
  // Off: every row, the limit's box disabled, the layout told, the rows loaded again.
  limit->click();
  EXPECT_EQ(limit->toolTip().toStdString(), "Click to turn on the row limiter");
  EXPECT_FALSE(rows->isEnabled());
  EXPECT_FALSE(layout.ActiveRowFilter);
  ASSERT_EQ(Service.Calls.size(), 2u);
  EXPECT_EQ(Service.Calls[1].MaxRecords, -1);
  // While that load runs a click changes nothing.
  ASSERT_TRUE(Page.AnyActiveDataRows());
  limit->click();
  EXPECT_TRUE(limit->isChecked());
  EXPECT_EQ(limit->toolTip().toStdString(), "Click to turn on the row limiter");
  EXPECT_EQ(Service.Calls.size(), 2u);
  Reports("D", 1);
  // On again, with the limit.
  limit->click();
  EXPECT_TRUE(rows->isEnabled());
  EXPECT_TRUE(layout.ActiveRowFilter);
  ASSERT_EQ(Service.Calls.size(), 3u);
  EXPECT_EQ(Service.Calls[2].MaxRecords, 1000);
  Reports("D", 2);
}

TEST_F(DataPageTest, CopyRowsKeepsEmptyFieldsAndCopyCellsTakesTheFocusedColumn) {
  Page.SetQuery("select 1", false);
  Page.RunQuery();
  Reports("H3 V:1|~|3 V:a,b|q\"x|z D");
  QAbstractItemView& grid = Page.Grid();
  grid.setCurrentIndex(grid.model()->index(0, 1));
  grid.selectAll();
  QGuiApplication::clipboard()->setText(QStringLiteral("old"));
  Page.CopyRows();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "1,,3\r\n\"a,b\",\"q\"\"x\",z");
  Page.CopyCells();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "\r\nq\"x");
}

// The Actions menu's ticks live in the layout and steer the copies; the search button is down
// while its panel is open, and the panel's keys search, leave and close as they should.
TEST_F(DataPageTest, TheActionsTicksSteerTheCopiesAndTheSearchPanelOpensAndClosesByItsKeys) {
  TViewLayout layout;
  layout.IncHead = true;
  layout.AppendClip = true;
  Page.SetViewLayout(&layout);
  Page.show();
  Page.SetQuery("select 1", false);
  Page.RunQuery();
  Reports("H2 V:1|a V:2|b D");
  auto* menu = Page.findChild<QMenu*>(QStringLiteral("pDataActions"));
  ASSERT_NE(menu, nullptr);
  auto item = [&](const char* Caption) -> QAction* {
    for (QAction* a : menu->actions())
      if (a->text() == QLatin1String(Caption))
        return a;
    ADD_FAILURE() << Caption;
    return nullptr;
  };
  EXPECT_TRUE(item("Include Header")->isChecked());
  EXPECT_TRUE(item("Append to Clipboard")->isChecked());
  EXPECT_TRUE(item("Auto Size Columns from Data")->isChecked());
  QAbstractItemView& grid = Page.Grid();
  grid.setCurrentIndex(grid.model()->index(0, 0));
  grid.selectionModel()->select(grid.model()->index(0, 0),
                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  QGuiApplication::clipboard()->setText(QStringLiteral("x"));
  item("Copy Rows")->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "xid,c1\r\n1,a");
  item("Clear Clipboard")->trigger();
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
  // Unticking writes the layout; the next copy starts afresh without the header.
  item("Include Header")->trigger();
  item("Append to Clipboard")->trigger();
  item("Auto Size Columns from Data")->trigger();
  EXPECT_FALSE(layout.IncHead);
  EXPECT_FALSE(layout.AppendClip);
  EXPECT_FALSE(layout.SizeToData);
  QGuiApplication::clipboard()->setText(QStringLiteral("x"));
  item("Copy Cells")->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "1");

  // Ctrl+F in the grid opens the panel (the button down), the button closes it again.
  auto* button = Page.findChild<QPushButton*>(QStringLiteral("bDataSearch"));
  auto* panel = Page.findChild<QWidget*>(QStringLiteral("pDataSearch"));
  auto* edit = Page.findChild<QLineEdit*>(QStringLiteral("eDataSearch"));
  ASSERT_TRUE(button && panel && edit);
  QTest::keyClick(&grid, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(panel->isVisibleTo(&Page));
  EXPECT_TRUE(button->isChecked());
  // Enter in the box searches; Esc takes the focus back to the grid; F3 there searches on.
  edit->setText("b");
  grid.setCurrentIndex(grid.model()->index(0, 0));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(grid.currentIndex(), grid.model()->index(1, 1));
  EXPECT_EQ(edit->text(), "b") << "the Enter is swallowed";
  grid.setCurrentIndex(grid.model()->index(0, 0));
  QTest::keyClick(edit, Qt::Key_Escape);
  QTest::keyClick(&grid, Qt::Key_F3);
  EXPECT_EQ(grid.currentIndex(), grid.model()->index(1, 1));
  button->click();
  EXPECT_FALSE(panel->isVisibleTo(&Page));
  EXPECT_FALSE(button->isChecked());
  EXPECT_TRUE(edit->text().isEmpty()) << "a closed panel empties its box";
  // A run that only shows messages closes the panel and hides the button.
  QTest::keyClick(&grid, Qt::Key_F, Qt::ControlModifier);
  edit->setText("a");
  Page.RunQuery();
  Reports("X:done D", Service.Calls.size() - 1);
  EXPECT_FALSE(button->isVisibleTo(&Page));
  EXPECT_FALSE(button->isChecked());
  EXPECT_FALSE(panel->isVisibleTo(&Page));
  EXPECT_TRUE(edit->text().isEmpty());
}

TEST_F(DataPageTest, CellsAreCutAndSortingComparesTheFirst64Characters) {
  Page.SetQuery("select 1", false);
  Page.RunQuery();
  const std::string prefix(64, 'p');
  const std::string long_cell(2000, 'w');
  Reports("H2 V:" + prefix + "b|" + long_cell + " V:" + prefix + "a|x V:c|y D");
  QAbstractItemModel& model = *Page.Grid().model();
  EXPECT_EQ(model.data(model.index(0, 1)).toString().size(), 512);
  EXPECT_EQ(model.data(model.index(0, 1), Qt::ToolTipRole).toString().toStdString(),
            std::string(100, 'w') + "...");
  EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString().toStdString(),
            "Position 1\r\nInternal Type: Blob (10)");
  model.sort(0, Qt::AscendingOrder);
  // "c" first; the two values that differ only after 64 characters keep their order.
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), "c");
  EXPECT_EQ(model.data(model.index(1, 0)).toString().toStdString(), prefix + "b");
  EXPECT_EQ(model.data(model.index(2, 0)).toString().toStdString(), prefix + "a");
  // A column beyond a row's values shows empty text.
  TDataRows& rows = *Page.DataList().ActiveDataRows();
  rows.GetElement(0).RowList[2]->ColData[1] = std::string("a\0b\xFF", 4);
  EXPECT_EQ(model.data(model.index(0, 1)).toString(), QString::fromUtf8("a\uFFFDb\uFFFD"));
  EXPECT_EQ(rows.GetElement(0).RowList[2]->ColData[1], std::string("a\0b\xFF", 4));
  EXPECT_EQ(model.data(model.index(2, 5)).toString(), "");
}

TEST_F(DataPageTest, DataSearchStartsAfterTheFocusedCell) {
  Page.SetQuery("select 1", false);
  Page.RunQuery();
  Reports("H2 V:abc|xabc V:q|ABC D");
  QAbstractItemView& grid = Page.Grid();
  grid.setCurrentIndex(grid.model()->index(0, 0));
  EXPECT_TRUE(Page.FindInData("abc"));
  EXPECT_EQ(grid.currentIndex().column(), 1);
  EXPECT_TRUE(Page.FindInData("abc"));
  EXPECT_EQ(grid.currentIndex().row(), 1);
  EXPECT_FALSE(Page.FindInData("abc"));
  EXPECT_EQ(Status(), "abc not found");
}

TEST_F(DataPageTest, ZoomShowsJsonFormattedAndRemembersTheFormatButton) {
  Page.SetQuery("select 1", false);
  Page.RunQuery();
  Reports("H3 V:{\"a\":1}|A~B|~ D");
  QAbstractItemView& grid = Page.Grid();
  std::vector<std::string> shown;
  Page.SetZoomPresenter([&](TfZoomDetail& Zoom) {
    shown.push_back(Zoom.Text());
    if (!Zoom.FormatButton()->isChecked())
      Zoom.FormatButton()->click();
    shown.push_back(Zoom.Text());
  });
  grid.setCurrentIndex(grid.model()->index(0, 0));
  Page.ZoomDataCell();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "{\"a\":1}");
  EXPECT_EQ(shown[1], "{\n   \"a\": 1\n}");
  // The next zoom opens with the format button down.
  Page.ZoomDataCell();
  EXPECT_EQ(shown[2], "{\n   \"a\": 1\n}");
  // An empty cell opens nothing.
  grid.setCurrentIndex(grid.model()->index(0, 2));
  Page.ZoomDataCell();
  EXPECT_EQ(shown.size(), 4u);
}

// The data search reads the rows a slice at a time and lets the window work in between: a
// close, a new run, a second search or a cleared search box that comes meanwhile ends it, never
// reading the rows they freed, and it never says "not found" for rows it did not read.
TEST_F(DataPageTest, FindInDataIsEndedByACloseARunAnotherSearchOrAClearThatComesMeanwhile) {
  auto* search_box = Page.findChild<QLineEdit*>("eDataSearch");
  ASSERT_NE(search_box, nullptr);
  const std::vector<std::pair<const char*, std::function<void()>>> interruptions = {
      {"close", [this] { Page.CloseData(); }},
      {"run", [this] { Page.RunQuery(); }},
      {"another search", [this] { Page.FindInData("x"); }},
      {"clear", [search_box] { search_box->clear(); }},
  };
  for (const auto& [what, interrupt] : interruptions) {
    SCOPED_TRACE(what);
    Page.CloseData();
    Page.SetQuery("select 1", false);
    Page.RunQuery();
    Reports("H2 R20000 V:needle|x D", Service.Calls.size() - 1);
    ASSERT_GT(Page.ShownRowCount(), 20000);
    Page.Grid().setCurrentIndex(QModelIndex());
    search_box->setText("needle");
    bool interrupted = false;
    QTimer::singleShot(0, &Page, [&, interrupt = interrupt] {
      interrupted = true;
      interrupt();
    });
    EXPECT_FALSE(Page.FindInData("needle"));
    WaitDataSearch();
    EXPECT_TRUE(interrupted) << "the window worked while the search ran";
    EXPECT_NE(Status(), "needle not found");
    EXPECT_FALSE(Page.DataSearching());
    // A run started meanwhile ends as its rows come.
    if (Page.AnyActiveDataRows())
      Reports("H2 V:a|b D", Service.Calls.size() - 1);
  }
  // Left alone, the search reads to the hit past the first slices.
  Page.CloseData();
  Page.SetQuery("select 1", false);
  Page.RunQuery();
  Reports("H2 R3000 V:needle|x D", Service.Calls.size() - 1);
  // Past the first slice, the hit comes on a later turn of the window.
  EXPECT_FALSE(Page.FindInData("needle"));
  EXPECT_TRUE(Page.DataSearching());
  WaitDataSearch();
  EXPECT_TRUE(Page.LastDataSearchFound());
  EXPECT_EQ(Page.Grid().currentIndex().row(), 3000);
}

TEST_F(DataPageTest, ZoomPopsUpDimmedOverThePageAndClosesWithItsButton) {
  Page.show();
  Page.SetQuery("select 1", false);
  Page.RunQuery();
  Reports("H1 V:0x414200 D");
  Page.Grid().setCurrentIndex(Page.Grid().model()->index(0, 0));
  std::string shown;
  QTimer::singleShot(50, &Page, [&] {
    for (QWidget* widget : QApplication::allWidgets())
      if (auto* zoom = dynamic_cast<TfZoomDetail*>(widget); zoom && zoom->isVisible()) {
        shown = zoom->Text();
        zoom->CloseButton()->click();
      }
  });
  Page.ZoomDataCell(); // returns when the pop-up has closed
  EXPECT_EQ(shown, "AB.");
}

TEST_F(DataPageTest, ZoomSaveWritesUtf16AndAFailedSaveIsToldNamingTheFile) {
  TfZoomDetail zoom;
  zoom.SetSourceAsBinary(std::string("A\0\xC3\xA9", 4));
  zoom.SetData();
  EXPECT_EQ(zoom.Text(), "A.\xC3\xA9");
  EXPECT_EQ(zoom.SizeLabel()->text(), "Source Size: 3 bytes");
  // A folder of this test's own: tests of two runs may save at once.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::filesystem::path dir = folder.path().toStdString();
  const std::string file = (dir / "cell.txt").string();
  zoom.AskSaveFileName = [&] { return file; };
  std::vector<std::string> toasts;
  zoom.ShowToast = [&](const std::string& Text) { toasts.push_back(Text); };
  zoom.SaveLeft();
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes, std::string("\xFF\xFE" "A\0.\0\xE9\0", 8));
  EXPECT_TRUE(toasts.empty());

  const std::string missing = (dir / "no_such_folder" / "cell.txt").string();
  zoom.AskSaveFileName = [&] { return missing; };
  zoom.SaveLeft();
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_NE(toasts[0].find(missing), std::string::npos) << toasts[0];
}

// The zoom window's caption and controls with their captions and hints, found by name.
TEST_F(DataPageTest, TheZoomWindowsControlsHaveTheirCaptionsAndHints) {
  TfZoomDetail zoom;
  EXPECT_EQ("Zoom Compare", zoom.windowTitle().toStdString());
  const struct {
    const char* Name;
    const char* Caption;
    const char* Hint;
    bool Toggle;
  } buttons[] = {
      {"bHex", "Hex Display", "Display normal text as hex values (F6)", true},
      {"bWordWrap", "Word Wrap", "Word wrap the text (F5)", true},
      {"bFormat", "Format", "Format into expected style", true},
      {"bFind", "Find", "Find Text (Ctrl + F)", true},
      {"bClose", nullptr, "Close Zoom Window", false},
      {"bDown", nullptr, "Find next", false},
      {"bUp", nullptr, "Find Previous", false},
  };
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.Name);
    auto* button = zoom.findChild<QPushButton*>(b.Name);
    ASSERT_NE(nullptr, button);
    if (b.Caption) {
      EXPECT_EQ(b.Caption, button->text().toStdString());
    }
    EXPECT_EQ(b.Hint, button->toolTip().toStdString());
    EXPECT_EQ(b.Toggle, button->isCheckable());
  }
  const struct {
    const char* Name;
    const char* Caption;
  } boxes[] = {{"cbCasesensitive", "Case sensitive"}, {"cbWhole", "Whole words"}, {"cbUseRegEx", "Use RegEx"}};
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.Name);
    auto* box = zoom.findChild<QCheckBox*>(b.Name);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(b.Caption, box->text().toStdString());
    EXPECT_FALSE(box->isChecked());
  }
  auto* find = zoom.findChild<QLineEdit*>("eFind");
  ASSERT_NE(nullptr, find);
  EXPECT_EQ("Search", find->placeholderText().toStdString());
  EXPECT_FALSE(find->accessibleName().isEmpty());
  auto* slider = zoom.findChild<QSlider*>("TB");
  ASSERT_NE(nullptr, slider);
  EXPECT_EQ(1, slider->minimum());
  EXPECT_EQ(9, slider->maximum());
  EXPECT_EQ(5, slider->value());
  EXPECT_FALSE(slider->accessibleName().isEmpty());
  EXPECT_FALSE(zoom.findChild<QWidget*>("pFind")->isVisibleTo(&zoom)) << "the find bar starts hidden";
}

TEST_F(DataPageTest, ZoomTogglesAndFontSize) {
  TfZoomDetail zoom;
  zoom.SetSource("AB");
  zoom.SetData();
  zoom.HexButton()->click();
  EXPECT_EQ(zoom.Text(), "4142");
  zoom.ZoomSlider()->setValue(1);
  EXPECT_EQ(zoom.DataSQL()->font().pointSize(), 5);
  zoom.ZoomSlider()->setValue(9);
  EXPECT_EQ(zoom.DataSQL()->font().pointSize(), 13);
  // F6 flips the hex display back; Esc ends the window with Cancel.
  QTest::keyClick(&zoom, Qt::Key_F6);
  EXPECT_EQ(zoom.Text(), "AB");
  QTest::keyClick(&zoom, Qt::Key_F5);
  EXPECT_TRUE(zoom.GoWrapWord());
  zoom.SetSource("one two one");
  zoom.SetData();
  zoom.FindEdit()->setText("one");
  EXPECT_TRUE(zoom.Search(true));
  EXPECT_EQ(zoom.DataSQL()->BlockBegin(), (TBufferCoord{1, 1}));
  EXPECT_TRUE(zoom.Search(true));
  EXPECT_EQ(zoom.DataSQL()->BlockBegin(), (TBufferCoord{9, 1}));
  // Backwards from the second hit finds the first; a miss leaves the caret where it was.
  EXPECT_TRUE(zoom.Search(false));
  EXPECT_EQ(zoom.DataSQL()->BlockBegin(), (TBufferCoord{1, 1}));
  const TBufferCoord caret = zoom.DataSQL()->CaretXY();
  zoom.FindEdit()->setText("three");
  EXPECT_FALSE(zoom.Search(true));
  EXPECT_EQ(zoom.DataSQL()->CaretXY(), caret);
}

// The zoom's text sits in the SQL editor the query tab has: numbered lines, the page's tab
// width and the colour layout's "Editor" colours with its bracket highlight; a binary cell's
// code 0 reads "." as text and "00" as hex.
// The row under the pointer takes the layout's "Grid.Hot" text colour, as the details' other
// grids do.
TEST_F(DataPageTest, TheRowUnderThePointerTakesTheHotColour) {
  QTemporaryDir folder;
  auto owned = std::make_unique<TColorList>(folder.path().toStdString());
  owned->SetDefaults();
  owned->Color("Grid.Hot").LightForeground = 0x0000FF; // red
  TColorList* colours = owned.get();
  SetColorList(std::move(owned));
  Page.SetColorList(colours);
  Page.SetQuery("select 1", false);
  Page.RunQuery();
  Reports("H2 V:WWWWWWWW|MMMMMMMM D");
  QAbstractItemView& grid = Page.Grid();
  grid.resize(400, 200);
  QCoreApplication::processEvents();
  const QRect row = grid.visualRect(grid.model()->index(0, 1));
  ASSERT_FALSE(row.isEmpty());
  const auto red_pixels = [&] {
    const QImage image = grid.viewport()->grab().toImage().copy(row);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        count += c.red() > 150 && c.green() < 90 && c.blue() < 90 ? 1 : 0;
      }
    return count;
  };
  EXPECT_EQ(0, red_pixels()) << "not hot before the pointer comes";
  QHoverEvent move(QEvent::HoverMove, row.center(), row.center(), QPoint());
  QCoreApplication::sendEvent(grid.viewport(), &move);
  QCoreApplication::processEvents();
  EXPECT_GT(red_pixels(), 0);
  SetColorList(nullptr);
}

// The results grid wears the standard look of a grid: its own lines give way to lines in the
// colour layout's tree-line colour under each row and right of each column, rows are
// The bottom bar's buttons, by name, with their hints; the results area asks for patience
// while a run starts.
TEST_F(DataPageTest, TheBottomBarsButtonsHaveTheirHintsAndARunWaitsForItsResponse) {
  const struct {
    const char* Name;
    const char* Hint;
  } buttons[] = {
      {"bRefresh", "Refresh or re-run query (F6)"},
      {"bActions", "Actions"},
      {"bApplyLimit", "Click to turn off the row limiter"},
      {"bDataSearch", "Search data results (Ctrl+F)"},
      {"bDataFind", "Find from current row (F3)"},
      {"bLayer", "Show additional results"},
      {"bCancel", "Stop data load"},
  };
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.Name);
    auto* button = Page.findChild<QPushButton*>(b.Name);
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(b.Hint, button->toolTip().toStdString());
  }
  auto* rows = Page.findChild<QLineEdit*>("eRows");
  ASSERT_NE(nullptr, rows);
  EXPECT_EQ("1000", rows->text().toStdString());
  Page.SetQuery("select 1", false);
  Page.RunQuery();
  auto* results = Page.findChild<QWidget*>("pResults");
  ASSERT_NE(nullptr, results);
  bool waiting = false;
  for (QLabel* label : results->findChildren<QLabel*>())
    waiting = waiting || (label->text() == "Waiting for response..." && label->isVisibleTo(results));
  EXPECT_TRUE(waiting) << "the results area waits for the first report";
  Reports("H2 V:a|b D");
  EXPECT_TRUE(Page.Grid().isVisibleTo(results));
}

// selected whole, and a click on a header sorts by that column, a second click backwards.
TEST_F(DataPageTest, TheGridDrawsItsLinesInTheTreeLineColourAndAHeaderClickSorts) {
  QTemporaryDir folder;
  auto owned = std::make_unique<TColorList>(folder.path().toStdString());
  owned->SetDefaults();
  TColorList* colours = owned.get();
  SetColorList(std::move(owned));
  Page.SetColorList(colours);
  Page.SetQuery("select 1", false);
  Page.RunQuery();
  Reports("H2 V:b|1 V:c|2 V:a|3 D");
  auto& grid = dynamic_cast<QTableView&>(Page.Grid());
  grid.resize(400, 200);
  grid.show();
  QCoreApplication::processEvents();
  TVTTableSetup* setup = TVTTableSetup::Of(&grid);
  ASSERT_NE(nullptr, setup) << "the grid has the standard set-up";
  EXPECT_FALSE(grid.showGrid()) << "the table's own lines give way";
  EXPECT_EQ(QAbstractItemView::SelectRows, grid.selectionBehavior());
  EXPECT_EQ(QAbstractItemView::ExtendedSelection, grid.selectionMode());
  // A line colour no cell paints, so that a pixel of it can only be a grid line.
  setup->Colors.TreeLineColor = 0x00FF00; // green
  grid.viewport()->update();
  QCoreApplication::processEvents();
  const QImage image = grid.viewport()->grab().toImage();
  const QRect first = grid.visualRect(grid.model()->index(0, 0));
  ASSERT_FALSE(first.isEmpty());
  const QColor line(0, 255, 0);
  EXPECT_EQ(line, image.pixelColor(first.center().x(), first.bottom())) << "under the first row";
  EXPECT_EQ(line, image.pixelColor(first.right(), first.center().y())) << "right of the first column";
  EXPECT_NE(line, image.pixelColor(first.center())) << "not inside a cell";
  // Colours applied again (a change of look) give the lines the Grid group's tree-line colour.
  Page.SetColorList(colours);
  EXPECT_EQ(ToQColor(colours->AsColor(clBtnFace, 0x414141)), ToQColor(setup->TreeLineColor()));

  auto column0 = [&] {
    std::string cells;
    for (int row = 0; row < grid.model()->rowCount(); ++row)
      cells += grid.model()->data(grid.model()->index(row, 0)).toString().toStdString();
    return cells;
  };
  QHeaderView& header = *grid.horizontalHeader();
  const QPoint at(header.sectionViewportPosition(0) + 5, header.height() / 2);
  QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ("abc", column0());
  QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ("cba", column0()) << "a second click sorts backwards";
  SetColorList(nullptr);
}

TEST_F(DataPageTest, ZoomShowsTheCellInTheSqlEditorWithThePagesTabsAndColours) {
  QTemporaryDir folder;
  auto owned = std::make_unique<TColorList>(folder.path().toStdString());
  owned->SetDefaults();
  TColorList* colours = owned.get();
  SetColorList(std::move(owned));
  Page.SetColorList(colours);
  Page.Editor().SetTabWidth(5);
  Page.SetQuery("select 1", false);
  Page.RunQuery();
  Reports("H2 V:1|AxB D");
  TDataRows& rows = *Page.DataList().ActiveDataRows();
  rows.GetElement(0).RowList[0]->ColData[1] = std::string("A\0B", 3);
  std::vector<std::string> seen;
  Page.SetZoomPresenter([&](TfZoomDetail& Zoom) {
    TSynEdit& editor = *Zoom.DataSQL();
    EXPECT_TRUE(editor.GutterVisible());
    EXPECT_EQ(editor.TabWidth(), 5);
    EXPECT_EQ(editor.BracketBack, ToQColor(colours->BGColor("Editor.BracketHighlight")));
    ASSERT_TRUE(editor.EditorColors().Color.has_value());
    EXPECT_EQ(*editor.EditorColors().Color, colours->BGColor("Editor", "Normal"));
    seen.push_back(Zoom.Text());
    QTest::keyClick(&Zoom, Qt::Key_F6);
    seen.push_back(Zoom.Text());
  });
  Page.Grid().setCurrentIndex(Page.Grid().model()->index(0, 1));
  Page.ZoomDataCell();
  SetColorList(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"A.B", "410042"}));
}

TEST_F(DataPageTest, ZoomKeysShowTheFindBarSearchAgainAndSave) {
  TfZoomDetail zoom;
  zoom.SetSource("abc abc");
  zoom.SetData();
  zoom.show();
  // Ctrl+F in the editor shows the find bar; Enter there searches forwards and is swallowed.
  QTest::keyClick(zoom.DataSQL(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(zoom.FindBar()->isVisibleTo(&zoom));
  zoom.FindEdit()->setText("abc");
  QTest::keyClick(zoom.FindEdit(), Qt::Key_Return);
  EXPECT_EQ(zoom.DataSQL()->BlockBegin(), (TBufferCoord{1, 1}));
  EXPECT_EQ(zoom.Text(), "abc abc");
  // F3 in the editor searches again in the same direction.
  QTest::keyClick(zoom.DataSQL(), Qt::Key_F3);
  EXPECT_EQ(zoom.DataSQL()->BlockBegin(), (TBufferCoord{5, 1}));
  // F7 saves; F4 leaves word wrap off.
  std::vector<std::string> asked;
  zoom.AskSaveFileName = [&] {
    asked.push_back("save");
    return std::string();
  };
  QTest::keyClick(zoom.DataSQL(), Qt::Key_F7);
  EXPECT_EQ(asked.size(), 1u);
  QTest::keyClick(zoom.DataSQL(), Qt::Key_F5);
  EXPECT_TRUE(zoom.GoWrapWord());
  QTest::keyClick(zoom.DataSQL(), Qt::Key_F4);
  EXPECT_FALSE(zoom.GoWrapWord());
}

// The Find button shows and hides the find bar, its close button puts the Find button up, Ctrl+F
// anywhere in the window shows it again; Shift+F3 in the search box searches backwards; Esc
// ends the window with Cancel and empties the editor.
TEST_F(DataPageTest, ZoomFindButtonsShiftF3AndEscape) {
  TfZoomDetail zoom;
  zoom.SetSource("abc abc");
  zoom.SetData();
  zoom.show();
  auto* find = zoom.findChild<QPushButton*>("bFind");
  auto* close_find = zoom.findChild<QPushButton*>("bCloseFind");
  ASSERT_NE(find, nullptr);
  ASSERT_NE(close_find, nullptr);
  EXPECT_FALSE(zoom.FindBar()->isVisibleTo(&zoom)) << "hidden at start";
  find->click();
  EXPECT_TRUE(zoom.FindBar()->isVisibleTo(&zoom));
  find->click();
  EXPECT_FALSE(zoom.FindBar()->isVisibleTo(&zoom));
  QTest::keyClick(zoom.WordWrapButton(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(zoom.FindBar()->isVisibleTo(&zoom)) << "Ctrl+F outside the editor";
  EXPECT_TRUE(find->isChecked());
  close_find->click();
  EXPECT_FALSE(zoom.FindBar()->isVisibleTo(&zoom));
  EXPECT_FALSE(find->isChecked());
  find->click();
  zoom.FindEdit()->setText("abc");
  QTest::keyClick(zoom.FindEdit(), Qt::Key_F3);
  QTest::keyClick(zoom.FindEdit(), Qt::Key_F3);
  EXPECT_EQ(zoom.DataSQL()->BlockBegin(), (TBufferCoord{5, 1}));
  QTest::keyClick(zoom.FindEdit(), Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(zoom.DataSQL()->BlockBegin(), (TBufferCoord{1, 1})) << "Shift+F3 goes back";
  QTest::keyClick(zoom.DataSQL(), Qt::Key_Escape);
  EXPECT_EQ(ModalResult(&zoom), mrCancel);
  EXPECT_FALSE(zoom.isVisible());
  EXPECT_EQ(zoom.Text(), "") << "the editor is emptied on closing";
}

// The Actions menu opens from its button, by a right click in the grid and by Alt+E there; a new
// load forgets that the last zoom closed with its format button down.
TEST_F(DataPageTest, TheActionsMenuOpensThreeWaysAndANewLoadForgetsTheZoomFormat) {
  Page.show();
  Page.SetQuery("select 1", false);
  Page.RunQuery();
  Reports("H1 V:{\"a\":1} D");
  auto* menu = Page.findChild<QMenu*>(QStringLiteral("pDataActions"));
  auto* actions = Page.findChild<QPushButton*>(QStringLiteral("bActions"));
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(actions, nullptr);
  QAbstractItemView& grid = Page.Grid();
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"button", [&] { actions->click(); }},
      {"right click", [&] { emit grid.customContextMenuRequested(QPoint(4, 4)); }},
      {"Alt+E", [&] { QTest::keyClick(&grid, Qt::Key_E, Qt::AltModifier); }},
  };
  for (const auto& [way, open] : ways) {
    SCOPED_TRACE(way);
    menu->hide();
    open();
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
  }

  std::vector<bool> format_down;
  Page.SetZoomPresenter([&](TfZoomDetail& Zoom) {
    format_down.push_back(Zoom.FormatButton()->isChecked());
    Zoom.FormatButton()->setChecked(true);
  });
  grid.setCurrentIndex(grid.model()->index(0, 0));
  Page.ZoomDataCell();
  Page.ZoomDataCell();
  Page.RunQuery();
  Reports("H1 V:{\"a\":1} D", Service.Calls.size() - 1);
  grid.setCurrentIndex(grid.model()->index(0, 0));
  Page.ZoomDataCell();
  EXPECT_EQ(format_down, (std::vector<bool>{false, true, false}));
}

TEST_F(DataPageTest, ClosingDuringALoadDropsItsLaterReports) {
  Page.SetDetails(Table("slow"));
  Page.SetDataLoadFocus(false);
  Reports("H2 R1");
  bool ran = false;
  QTimer::singleShot(0, &Page, [&] { ran = true; });
  Page.CloseData();
  EXPECT_FALSE(ran) << "no event runs in the middle of the close";
  EXPECT_EQ(Page.DataList().Count(), 0);
  EXPECT_EQ(Reports("R5 C"), std::vector<bool>(6, true));
  EXPECT_EQ(Page.ActiveLoads(), 0);
}

TEST_F(DataPageTest, TypingAQualifierAndADotOffersItsNamesOnly) {
  TSQLSvrSchema schema;
  for (const auto& [owner, name] : {std::pair{"dbo", "Orders"}, std::pair{"sales", "Cust"}}) {
    auto table = std::make_unique<TSQLTable>();
    table->SetOwner(owner);
    table->SetName(name);
    schema.Tables().AddItem(std::move(table));
  }
  Page.SetSchema(&schema);
  Page.show();
  Page.SetQuery("select * from dbo", false);
  TSynEdit& editor = Page.Editor();
  editor.SetCaretXY({18, 1});
  QTest::keyClick(&editor, '.');
  QCoreApplication::processEvents();
  auto* list = Page.findChild<QListWidget*>(QStringLiteral("SynAutoComp"));
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->isVisible());
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), "Orders");
  QTest::keyClick(&editor, Qt::Key_Return);
  EXPECT_EQ(Page.DataSQLText(), "select * from dbo.Orders");
  EXPECT_FALSE(list->isVisible());
  // At a large font the offered names still show whole.
  QFont large = list->font();
  large.setPixelSize(28);
  list->setFont(large);
  Page.SetQuery("select * from dbo", false);
  editor.SetCaretXY({18, 1});
  QTest::keyClick(&editor, '.');
  QCoreApplication::processEvents();
  ASSERT_TRUE(list->isVisible());
  EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(0))))
      << "the row is " << list->visualItemRect(list->item(0)).height() << " px high";
  QTest::keyClick(&editor, Qt::Key_Escape);
  // A document tab completes nothing.
  Page.SetQuery("select * from dbo", /*AsTextOnly=*/true);
  editor.SetCaretXY({18, 1});
  QTest::keyClick(&editor, '.');
  QCoreApplication::processEvents();
  EXPECT_FALSE(list->isVisible());
}

TEST_F(DataPageTest, CreateQueryAndDropsQuoteTheName) {
  TBaseObject* view = Table("v;drop table t");
  view->SetObjectType(TObjectType::otView);
  Page.MakeNewQuery(view);
  EXPECT_EQ(Page.DataSQLText(), "SELECT * FROM \"dbo\".\"v;drop table t\"\r\n");
  Page.MakeNewQuery(view); // a non-empty editor gets nothing
  EXPECT_EQ(Page.DataSQLText(), "SELECT * FROM \"dbo\".\"v;drop table t\"\r\n");
  Page.SetDataSQLText("", TDataTextPlace::dtpWhole, true);
  Page.DropObject(view, "dbo.\"v;drop table t\"", /*ShiftDown=*/true);
  EXPECT_EQ(Page.DataSQLText(), "dbo.\"v;drop table t\"");
}

} // namespace
} // namespace orv::ui
