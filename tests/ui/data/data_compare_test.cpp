// The data compare tab in the main window, offscreen, on results the compare engine wrote from
// rows in memory: waiting, the summary after the run, the load failures, the result filter and
// its notice, find, what clicks choose for the script, the read-only state, the On Completion
// lock, the run log, exports and the bulk step.

#include "app/run_services.h"
#include "ui/widgets/vt_header_view.h"
#include "ui/widgets/vt_tree_setup.h"
#include "ui/widgets/tab_bar.h"
#include "app/tab_model.h"
#include "core/base_list.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/log_file.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/settings_env.h"
#include "datacompare/dc_engine.h"
#include "datacompare/memory_data_reader.h"
#include "datacompare/result_file.h"
#include "model/filter_list.h"
#include "model/mysql/mysql_schema.h"
#include "model/on_completion.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "ui/base/window_events.h"
#include "ui/base/shared_images.h"
#include "ui/data/data_compare.h"
#include "ui/data/data_cmp.h"
#include "ui/data/data_tab_fixture.h"
#include "ui/theme/color_layout.h"
#include "ui/theme/color_list.h"
#include "ui/data/data_views_fixture.h"
#include "ui/data/summary_model.h"
#include "ui/data/summary_rules.h"
#include "ui/dialogs/toast.h"
#include "ui/shell/master_form.h"
#include "ui/support/toast_texts.h"

#include <QtWidgets/QLabel>
#include <QtCore/QItemSelectionModel>
#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtGui/QHelpEvent>
#include <QtGui/QIcon>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QTreeView>
#include <QtTest/QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

using testing::HasSubstr;

// Drives the tab through its actions, clicks and posted messages, then reads the result back from
// its widgets, models, log files and export files. Each test takes its project from
// ComparedProject and shows it through Open, which returns the form; FEntry is the entry behind
// that form and FHome the folder for files. The expected numbers rest on three table pairs:
// sales.orders with one row each in source, identical, in target and different, hr.people with two
// different rows, ops.stock with identical rows only. Anything posted as a window message takes
// effect only after Pump.
TEST_F(DataCompareTabTest, TheTabWaitsThenShowsASummaryRowPerTableSortedByOwnerAndName) {
  TfDataCompare& form = Open(ComparedProject());
  EXPECT_FALSE(form.IsPending());
  EXPECT_EQ(form.WaitText(), "");
  ASSERT_EQ(form.Model()->rowCount(), 3);
  // Owners sort as hr, ops, sales, so people is row 0, stock row 1 and orders row 2. Fixed row
  // numbers are used here because the order itself is under test.
  EXPECT_EQ(form.Model()->Result(0)->SrcOwner, "hr");
  EXPECT_EQ(form.Model()->Result(2)->SrcOwner, "sales");
  // RowOf finds the row by table name, so the checks that use it go on holding when the sort order
  // changes.
  const int orders = RowOf("orders");
  EXPECT_EQ(form.Model()->data(form.Model()->index(orders, scInSource), Qt::DisplayRole).toString(), "1");
  EXPECT_EQ(form.Model()->data(form.Model()->index(orders, scInSource), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_FALSE(form.Model()->data(form.Model()->index(RowOf("stock"), scDifferent), Qt::CheckStateRole).isValid())
      << "a kind without rows has no box";
  EXPECT_EQ(form.CurrentTotalSelected(), 5) << "1 + 1 + 1 rows of orders, 2 of people";
  // The caption and the hint count different things. The caption counts tables with different
  // rows, which are orders and people, so 2; the hint counts the rows themselves, 1 of orders plus
  // 2 of people, so 3. The leading space is part of the caption.
  EXPECT_EQ(form.Button("iDiff")->text().toStdString(), " 2");
  EXPECT_EQ(form.Button("iDiff")->toolTip().toStdString(), "Rows: 3");
  EXPECT_TRUE(form.Action("aDataRefresh")->isEnabled());
  EXPECT_EQ(form.Caption().rfind("DC", 0), 0u);
}

// The four counters at the tab's top right are labelled as the schema tab's are: each shows the
// picture of its kind beside its count, the picture the row grid gives rows of that kind.
TEST_F(DataCompareTabTest, EachCounterShowsThePictureOfItsKindBesideItsCount) {
  TfDataCompare& form = Open(ComparedProject());
  const struct {
    const char* Name;
    int Picture;
  } counters[] = {{"iSum", 0}, {"iAdded", 2}, {"iDiff", 3}, {"iDelete", 1}};
  for (const auto& c : counters) {
    SCOPED_TRACE(c.Name);
    QToolButton* counter = form.Button(c.Name);
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->isVisible());
    EXPECT_EQ(counter->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // QIcon::cacheKey is equal for copies of one icon and differs for icons built separately, even
    // from the same picture. The check therefore needs SmallImage to hand out a shared icon on
    // repeated calls with the same number.
    EXPECT_EQ(counter->icon().cacheKey(), SmallImage(c.Picture).cacheKey());
    // The caption starts with a space, so an empty count would still leave a text that is not
    // empty; trimming makes the check look at the count itself.
    EXPECT_FALSE(counter->text().trimmed().isEmpty()) << "the count stands beside the picture";
  }
}

// A missing part of the project is reported on the entry, as a status and an alert text, and Open
// still returns normally. Two projects are used because each failure needs the other parts intact:
// the first lacks only its target schema, the second only its results.
TEST_F(DataCompareTabTest, LoadFailuresMarkTheEntry) {
  auto project = ComparedProject();
  project->SetTargetDataSchema(nullptr);
  Open(project);
  EXPECT_EQ(FEntry->ItemStatus, TItemStatus::psLoadFailed);
  EXPECT_EQ(FEntry->AlertMsg, "Target Schema failed to load");
  auto empty = ComparedProject();
  // A null result list is a load failure. A list that exists but has no items is not: the script
  // test further down opens such a project and gets as far as the Script command.
  empty->SetDataCompareResults(nullptr);
  Open(empty);
  EXPECT_EQ(FEntry->AlertMsg, "Data compare has no results");
}

// The result filters are toggles, and together they hide the union of what each one hides. With
// three tables, Different hides orders and people, Equal then hides stock as well, and triggering
// both again brings the list back to three.
TEST_F(DataCompareTabTest, TheResultFilterHidesRowsAndSaysHowMany) {
  TfDataCompare& form = Open(ComparedProject());
  form.Action("aDiffFilter")->trigger();
  // orders and people both have different rows, so both go. orders also has an identical row and
  // rows on one side only, but one matching kind is enough to hide it.
  EXPECT_EQ(form.Summary().TotalFiltered(), 2);
  EXPECT_EQ(form.FilterText(), "2 objects filtered from results");
  EXPECT_TRUE(form.Tree()->isRowHidden(RowOf("orders"), QModelIndex()));
  EXPECT_FALSE(form.Tree()->isRowHidden(RowOf("stock"), QModelIndex()));
  EXPECT_EQ(form.FocusedRow(), RowOf("stock")) << "the focus moves to a visible row";
  // This filter hides stock, the last table left. The notice then changes from a count to a fixed
  // sentence, so it is not simply "3 objects filtered from results".
  form.Action("aEqualFilter")->trigger();
  EXPECT_EQ(form.FilterText(), "Everything has been filtered out");
  // Both actions are triggered a second time to switch them off. The empty notice and the count of
  // 3 show that nothing of the earlier filtering is left behind.
  form.Action("aDiffFilter")->trigger();
  form.Action("aEqualFilter")->trigger();
  EXPECT_EQ(form.FilterText(), "");
  EXPECT_EQ(form.Summary().TotalAfterFilter(), 3);
}

// The message of the closed result filter panel acts for its own item only.
TEST_F(DataCompareTabTest, TheFilterPanelsMessageActsForItsOwnItemOnly) {
  TfDataCompare& form = Open(ComparedProject());
  // The filter panel closed with "difference" ticked: 35072 applies it.
  TFilterList* filters = FEntry->DataFilterList();
  ASSERT_NE(filters, nullptr);
  if (filters->Count() == 0)
    filters->Add();
  // Ticking the filter in the entry's list hides nothing by itself. The tab picks it up when
  // wmDeferredFilter arrives with the entry's own ID, which is why the first, foreign message can
  // be told apart from the second.
  filters->GetItem(0)->SetResultFilters(3, true);
  // The ID is moved by 1000 so that it cannot match this entry. Pump must run before the check, or
  // the row would still be visible merely because the message had not been handled yet.
  PostWindowMessage(form.Widget(), wmDeferredFilter, 0, FEntry->ID + 1000);
  Pump();
  EXPECT_FALSE(form.Tree()->isRowHidden(RowOf("orders"), QModelIndex())) << "another item's message";
  PostWindowMessage(form.Widget(), wmDeferredFilter, 0, FEntry->ID);
  Pump();
  EXPECT_TRUE(form.Tree()->isRowHidden(RowOf("orders"), QModelIndex()));
  EXPECT_EQ(form.FocusedRow(), RowOf("stock")) << "the first visible row takes the focus";

}

// 11106 with wParam 13 for its own item clears and hides the status line and gives the toolbar
// its height again; another item's message or another wParam changes nothing.
TEST_F(DataCompareTabTest, TheStatusResetMessageActsForItsOwnItemAndWParam13Only) {
  TfDataCompare& form = Open(ComparedProject());
  auto* status = form.Widget()->findChild<QLabel*>("lStatus");
  auto* toolbar = form.Widget()->findChild<QWidget*>("PM");
  ASSERT_NE(status, nullptr);
  ASSERT_NE(toolbar, nullptr);
  // Puts the status line and the toolbar into the busy state before each case. The height of 90
  // differs from the 70 the reset gives, so a reset that did nothing to the toolbar would be
  // noticed.
  const auto show_status = [&] {
    status->setText("Writing dbo.orders");
    status->show();
    toolbar->setFixedHeight(90);
  };
  struct TCase {
    const char* Name;
    int64_t WParam;
    int64_t Offset;
    bool Resets;
  };
  // Each of the first two cases changes just one of the two conditions, the ID or the wParam, and
  // the third meets both. A handler that tested only one of them would fail one of the first two.
  const TCase cases[] = {{"another item", 13, 1000, false}, {"another wParam", 12, 0, false}, {"its own", 13, 0, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    show_status();
    PostWindowMessage(form.Widget(), wmResetStatus, c.WParam, FEntry->ID + c.Offset);
    Pump();
    // isHidden tells whether the label itself was hidden, whereas isVisible would also be false
    // when some parent is not shown. That keeps the check about the reset alone.
    EXPECT_EQ(status->isHidden(), c.Resets);
    EXPECT_EQ(status->text().isEmpty(), c.Resets);
    EXPECT_EQ(toolbar->height(), c.Resets ? 70 : 90);
  }
}

TEST_F(DataCompareTabTest, FindWalksTheVisibleRowsAndCanIgnoreOwners) {
  TfDataCompare& form = Open(ComparedProject());
  // The box's left button drops the two find options; its right button shows once a search ran.
  auto* options = form.FindBox()->findChild<QMenu*>("popFindOptions");
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(options->actions().contains(form.Action("aFindIgnoreName")));
  EXPECT_TRUE(options->actions().contains(form.Action("aFindCaseSensitive")));
  auto* clear = form.FindBox()->findChild<QAction*>("FindClear");
  ASSERT_NE(clear, nullptr);
  // The clear button stays out of sight until a search has run; typing or setting a text is not
  // what the test relies on to bring it up, RunFind is.
  EXPECT_FALSE(clear->isVisible());
  form.FindBox()->setText("sales");
  form.Summary().RunFind(true, false);
  // The text matches only the owner of orders, so landing there shows that owners are searched
  // along with names while the ignore option is off.
  EXPECT_EQ(form.FocusedRow(), RowOf("orders"));
  EXPECT_TRUE(clear->isVisible());
  // Clearing both empties the box and hides the button again, back to the state before the search.
  clear->trigger();
  EXPECT_EQ(form.FindBox()->text().toStdString(), "");
  EXPECT_FALSE(clear->isVisible());
  form.Action("aFindIgnoreName")->trigger();
  form.FindBox()->setText("ops");
  // With owners ignored nothing matches "ops", and a search without a match leaves the focus where
  // it was, on orders from the search before. Had the owner been matched, the focus would have
  // gone to stock.
  form.Summary().RunFind(true, false);
  EXPECT_EQ(form.FocusedRow(), RowOf("orders")) << "\"ops\" is an owner only";
  // A new load starts the find without its options: owners match again.
  form.Load();
  // The option was switched on above and nobody switched it off, so only Load can have reset it.
  // The search below then repeats the same text and this time reaches ops.stock through its owner.
  EXPECT_FALSE(form.Action("aFindIgnoreName")->isChecked());
  form.FindBox()->setText("ops");
  form.Summary().RunFind(true, false);
  EXPECT_EQ(form.FocusedRow(), RowOf("stock"));
}

// A click on a kind's cell flips the choice for that one table, while Select None and Select All
// set it for all tables. The result object and the model's check state are both read, since the
// script choice lives in the result and the grid only shows it.
TEST_F(DataCompareTabTest, ClicksChooseWhatIsScripted) {
  TfDataCompare& form = Open(ComparedProject());
  const int orders = RowOf("orders");
  form.Summary().CellClicked(orders, scInSource);
  EXPECT_FALSE(form.CurrentResult(orders)->InSourceSel());
  EXPECT_EQ(form.Model()->data(form.Model()->index(orders, scInSource), Qt::CheckStateRole).toInt(), Qt::Unchecked);
  form.Action("aSelectNone")->trigger();
  EXPECT_FALSE(form.CurrentResult(RowOf("people"))->DiffSel());
  form.Action("aSelectAll")->trigger();
  EXPECT_TRUE(form.CurrentResult(RowOf("people"))->DiffSel());
  // The third argument picks one of the three icons in the options cell, counted from 1 on the
  // left. Icon 1 stands for the foreign keys, so the click adds dcsoNoFK to this table's options.
  form.Summary().CellClicked(orders, scOptions, 1);
  EXPECT_TRUE(form.CurrentResult(orders)->Options.Contains(TDC_ScriptOption::dcsoNoFK));
}

// The summary's texts take the colour layout's grid colours, the focused row its own; a kind
// without rows shows the no-rows picture, with no check box to click.
TEST_F(DataCompareTabTest, TheSummaryPaintsTheGridColoursAndAKindWithoutRowsShowsSo) {
  // The colour list is set for the whole program, not for one form, so it has to be in place
  // before Open and must be taken away again afterwards.
  SetColorList(MakeStartColorList(FHome.Root().string()));
  // Resets the colour list from a destructor, so it happens on every way out of the test body and
  // later tests do not paint with red and blue.
  struct TDropColours {
    ~TDropColours() { SetColorList(nullptr); }
  } drop;
  TColorLayout& normal = ColorList()->Color("Grid.Normal");
  TColorLayout& focus = ColorList()->Color("Grid.Focus");
  // Colours are held with red in the lowest byte, the reverse of the usual RRGGBB notation:
  // 0x0000FF is red and 0xFF0000 is blue. Light and dark get the same value so that the result
  // does not depend on the theme in force.
  normal.LightForeground = normal.DarkForeground = 0x0000FF; // red
  focus.LightForeground = focus.DarkForeground = 0xFF0000;   // blue
  TfDataCompare& form = Open(ComparedProject());
  QTreeView* tree = form.Tree();
  const int orders = RowOf("orders"), people = RowOf("people");
  tree->clearSelection();
  // Making a row current in an extended-selection view also selects it. The selection is cleared
  // once more afterwards, which leaves the current index alone, so orders ends up focused but not
  // selected and a selection colour cannot disturb the count.
  tree->setCurrentIndex(form.Model()->index(orders, scSourceName));
  tree->selectionModel()->clearSelection();
  tree->viewport()->repaint();
  const QImage shot = tree->viewport()->grab().toImage();
  // Counts the pixels of one name cell that lie close to a colour. Each channel may be off by up
  // to 47, because the edges of smoothed letters blend into the background and only their cores
  // keep the full colour. visualRect and the grabbed picture both use viewport coordinates, so the
  // rectangle can be used as it is.
  auto count = [&](int Row, const QColor& Colour) {
    const QRect rect = tree->visualRect(form.Model()->index(Row, scSourceName));
    int found = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x) {
        const QColor at = shot.pixelColor(x, y);
        found += std::abs(at.red() - Colour.red()) < 48 && std::abs(at.green() - Colour.green()) < 48 &&
                         std::abs(at.blue() - Colour.blue()) < 48
                     ? 1
                     : 0;
      }
    return found;
  };
  const QColor red(0xFF, 0, 0), blue(0, 0, 0xFF);
  // The checks come in pairs, the expected colour present and the other one absent. Presence alone
  // would also pass if a cell were painted in both colours.
  EXPECT_GT(count(people, red), 0) << "Grid.Normal for a row that is not focused";
  EXPECT_EQ(count(people, blue), 0);
  EXPECT_GT(count(orders, blue), 0) << "Grid.Focus for the focused row";
  EXPECT_EQ(count(orders, red), 0);

  // stock has identical rows only: no kind of it has rows to choose.
  const int stock = RowOf("stock");
  const auto picture = [&](int Row, int Column) {
    return form.Model()->data(form.Model()->index(Row, Column), Qt::DecorationRole).value<QIcon>();
  };
  EXPECT_EQ(picture(stock, scInSource).cacheKey(), SmallImage(siNoRows).cacheKey());
  EXPECT_FALSE(form.Model()->data(form.Model()->index(stock, scInSource), Qt::CheckStateRole).isValid());
  EXPECT_TRUE(picture(orders, scInSource).isNull()) << "a kind with rows shows its check box";
}

// The options cell hints at the icon under the pointer; a count or name cell only when its
// text does not fit.
// The tab's commands: caption, shortcut and hint of each, as the tab's menus and buttons show them.
TEST_F(DataCompareTabTest, TheCommandsCarryTheirCaptionsShortcutsAndHints) {
  TfDataCompare& form = Open(ComparedProject());
  // One row per command. An empty Keys value is still compared, so a command listed without a
  // shortcut must really have none; an empty Hint leaves the tooltip out of the comparison.
  struct TCommand {
    const char* Name;
    const char* Caption;
    QKeySequence Keys;
    const char* Hint;
  };
  const TCommand commands[] = {
      {"aDataScript", "Script", QKeySequence(Qt::Key_F9), "Generate deployment script for the target database."},
      {"aDataRefresh", "Refresh", QKeySequence(Qt::Key_F5), "Refresh the comparison by reloading the data and comparing"},
      {"aDataPrint", "Print", QKeySequence(Qt::CTRL | Qt::Key_P), ""},
      {"aDataEdit", "Edit Project", QKeySequence(Qt::CTRL | Qt::Key_E),
       "Open an Edit Project tab.\r\n\r\nChanges made to the edit project are not automatically reflected here. "
       "After saving the changes click Refresh."},
      {"aSwitch", "Switch Window Focus", QKeySequence(Qt::Key_F7), ""},
      {"aEqualFilter", "Equals Filter", {}, "Filter out results that have no differences"},
      {"aInSourceFilter", "In Source Filter", {}, "Filter out results that contain In Source Differences"},
      {"aDiffFilter", "Difference Filter", {}, "Filter out results that contain Different Differences"},
      {"aInTargetFilter", "In Target Filter", {}, "Filter out results that contain In Target Differences"},
      {"aPrintSummary", "Print Compare Summary", {}, ""},
      {"aPrintDetails", "Print Compare Details", {}, ""},
      {"aSelectAll", "Select All", {}, "Check All differences for All objects"},
      {"aSelectNone", "Select None", {}, "Remove check for All differences for All objects"},
      {"aFind", "Find", QKeySequence(Qt::CTRL | Qt::Key_F), ""},
      {"aFindNext", "Next", QKeySequence(Qt::Key_F3), ""},
      {"aFindPrev", "Previous", QKeySequence(Qt::SHIFT | Qt::Key_F3), ""},
      {"aExportAll", "All Rows", {}, "Export All rows including same data"},
      {"aExportInSrc", "In Source Rows", {}, "Export selected Table/View In Source data"},
      {"aExportInTgt", "In Target Rows", {}, "Export selected Table/View In Target data"},
      {"aExportDiff", "Different Rows", {}, "Export selected Table/View Difference data"},
      {"aExportBulk", "Bulk Export", {}, "Perform bulk data export, selecting tables to export"},
      {"aExportNotEq", "All Not Equal Rows", {}, "Export selected Table/View rows that have been added, deleted or changed"},
      {"aDisplayOptions", "Display", QKeySequence(Qt::Key_F4), "Manage results column layout"},
      {"aAlerts", "Alerts", {}, "Show Alerts from the data load or compare process."},
  };
  for (const TCommand& c : commands) {
    SCOPED_TRACE(c.Name);
    QAction* action = form.Action(c.Name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text().toStdString(), c.Caption);
    EXPECT_EQ(action->shortcut(), c.Keys);
    // QAction returns a tooltip derived from its text when none was set, so comparing it with an
    // empty string would fail for commands that have no hint of their own.
    if (*c.Hint) {
      EXPECT_EQ(action->toolTip().toStdString(), c.Hint);
    }
  }
  // Once loaded, the Script button names the data script.
  EXPECT_EQ(form.Button("bScript")->toolTip().toStdString(), "Generate data deployment script for the target database.");
}

// The summary's columns: caption and alignment of each, as the header shows them.
TEST_F(DataCompareTabTest, TheSummarysColumnsCarryTheirCaptionsAndAlignments) {
  TfDataCompare& form = Open(ComparedProject());
  struct TColumn {
    const char* Caption;
    Qt::Alignment Align;
  };
  // The array index is the column number, so the list also fixes the column order: Type is 0,
  // Identical 3 and Options 9. Moving a column means moving its entry here too.
  const TColumn columns[] = {{"Type", Qt::AlignHCenter},       {"Source Owner", Qt::AlignRight},
                             {"Source Name", Qt::AlignRight},  {"Identical", Qt::AlignRight},
                             {"In Source", Qt::AlignLeft},     {"Different", Qt::AlignLeft},
                             {"In Target", Qt::AlignLeft},     {"Target Name", Qt::AlignLeft},
                             {"Target Owner", Qt::AlignLeft},  {"Options", Qt::AlignHCenter}};
  // Asserted rather than expected, because the loop below indexes both the header and the array by
  // the same ten numbers.
  ASSERT_EQ(form.Model()->columnCount(), 10);
  for (int column = 0; column < 10; ++column) {
    SCOPED_TRACE(column);
    const TColumn& c = columns[column];
    EXPECT_EQ(form.Model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(), c.Caption);
    const auto align = form.Model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
    // The header may add a vertical flag to the alignment; the mask keeps only the horizontal part
    // that the table lists.
    EXPECT_EQ(align & Qt::AlignHorizontal_Mask, c.Align);
  }
}

// The summary takes the program's standard tree set-up: whole rows, many at once, hot tracking,
// its own sorting on header clicks, the standard font for rows and header.
TEST_F(DataCompareTabTest, TheSummaryTakesTheStandardTreeSetUp) {
  TfDataCompare& form = Open(ComparedProject());
  QTreeView* tree = form.Tree();
  TVTTreeSetup* setup = TVTTreeSetup::Of(tree);
  ASSERT_NE(setup, nullptr) << "the summary never got the standard set-up";
  EXPECT_TRUE(setup->Options.SelectionOptions & toFullRowSelect);
  EXPECT_TRUE(setup->Options.SelectionOptions & toMultiSelect);
  EXPECT_TRUE(setup->Options.PaintOptions & toHotTrack);
  // Sorting by the tree set-up and by Qt both stay off, because the summary sorts its own list
  // when HeaderClicked is called. A second sorter would compete with it for the row order.
  EXPECT_FALSE(setup->Options.AutoOptions & toAutoSort);
  EXPECT_EQ(tree->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(tree->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_FALSE(tree->rootIsDecorated());
  EXPECT_FALSE(tree->isSortingEnabled());
  EXPECT_TRUE(tree->hasMouseTracking());
  EXPECT_TRUE(tree->viewport()->testAttribute(Qt::WA_Hover));
  EXPECT_EQ(tree->font().family().toStdString(), "Calibri");
  EXPECT_EQ(tree->header()->font().family().toStdString(), "Calibri");
  // The rows and the header stay 22 px under the standard font.
  EXPECT_EQ(tree->visualRect(form.Model()->index(0, scSourceName)).height(), 22);
  EXPECT_EQ(tree->header()->height(), 22);
}

TEST_F(DataCompareTabTest, HintsNameTheOptionUnderThePointerAndOnlyCutTexts) {
  TfDataCompare& form = Open(ComparedProject());
  TDataCompareSummary& summary = form.Summary();
  QTreeView* tree = form.Tree();
  const int orders = RowOf("orders");
  const int stock = RowOf("stock");
  const QRect options = tree->visualRect(form.Model()->index(orders, scOptions));
  ASSERT_GT(options.width(), 30);
  // Returns the middle of the first, second or third part of a cell. The middles lie at 1/6, 3/6
  // and 5/6 of the width, so a cell 60 px wide gives offsets 10, 30 and 50. Multiplying before
  // dividing keeps the whole-number arithmetic exact enough.
  const auto at_third = [&](const QRect& Cell, int Third) {
    return QPoint(Cell.left() + Cell.width() * (2 * Third - 1) / 6, Cell.center().y());
  };
  EXPECT_EQ(summary.HintAt(at_third(options, 1)).toStdString(), "Foreign keys remain unchanged\r\nClick to disable FKs");
  EXPECT_EQ(summary.HintAt(at_third(options, 2)).toStdString(), "DML Triggers remain unchanged\r\nClick to disable Triggers");
  // Clicks the third icon first, so the hint read next describes the changed setting and not the
  // one the table started with.
  summary.CellClicked(orders, scOptions, 3);
  EXPECT_EQ(summary.HintAt(at_third(options, 3)).toStdString(),
            "Drop/Recreate Indexes & Constraints where possible\r\nClick to leave all in place");
  // The grid's hint event shows that text.
  QHelpEvent help(QEvent::ToolTip, at_third(options, 3), tree->viewport()->mapToGlobal(at_third(options, 3)));
  QCoreApplication::sendEvent(tree->viewport(), &help);
  EXPECT_EQ(QToolTip::text().toStdString(),
            "Drop/Recreate Indexes & Constraints where possible\r\nClick to leave all in place");
  // Tooltips belong to the whole application, so the text is taken down before other checks go on.
  QToolTip::hideText();
  // A table without rows to script has no icons, and a click on its empty cell changes nothing.
  EXPECT_EQ(summary.HintAt(at_third(tree->visualRect(form.Model()->index(stock, scOptions)), 1)).toStdString(), "");
  // Held as a value of its own, not as a reference, so that the comparison after the three clicks
  // is against the state before them.
  const TDC_ScriptOptions stock_before = form.CurrentResult(stock)->Options;
  for (int option = 1; option <= 3; ++option)
    summary.CellClicked(stock, scOptions, option);
  EXPECT_TRUE(form.CurrentResult(stock)->Options == stock_before) << "a hidden option flipped by a click on an empty cell";
  // Rows and the header are 22 px high, whatever the font.
  EXPECT_EQ(tree->visualRect(form.Model()->index(orders, scSourceName)).height(), 22);
  EXPECT_EQ(tree->header()->height(), 22);

  // "1 out of possible 2" does not fit a narrow count column; it fits a wide one.
  const int people = RowOf("people");
  ASSERT_EQ(form.CurrentResult(people)->Different, 2);
  // Builds a partial choice by hand: one of the two different rows of people is selected. The
  // total is set after SetDiffSel so that the value 1 is the one that stands when the cell's text
  // is made.
  form.CurrentResult(people)->SetDiffSel(false);
  form.CurrentResult(people)->DiffSelTotal = 1;
  // The same cell is asked twice with only its width changed, 40 px and then 400 px. The rectangle
  // is fetched again each time, since resizing a column moves its centre.
  tree->setColumnWidth(scDifferent, 40);
  EXPECT_EQ(summary.HintAt(tree->visualRect(form.Model()->index(people, scDifferent)).center()).toStdString(),
            "1 out of possible 2");
  tree->setColumnWidth(scDifferent, 400);
  EXPECT_EQ(summary.HintAt(tree->visualRect(form.Model()->index(people, scDifferent)).center()).toStdString(), "");
  tree->setColumnWidth(scSourceName, 300);
  EXPECT_EQ(summary.HintAt(tree->visualRect(form.Model()->index(people, scSourceName)).center()).toStdString(), "")
      << "a name that fits has no hint";
  tree->setColumnWidth(scSourceName, 20);
  EXPECT_EQ(summary.HintAt(tree->visualRect(form.Model()->index(people, scSourceName)).center()).toStdString(),
            "people");

  // The type column shows the object's picture, a view's for a pair with a view on a side.
  const auto type_icon = [&](int Row) {
    return form.Model()->data(form.Model()->index(Row, scType), Qt::DecorationRole).value<QIcon>().cacheKey();
  };
  EXPECT_EQ(type_icon(people), ObjectImage(static_cast<int>(TObjectType::otTable)).cacheKey());
  EXPECT_EQ(form.Model()->data(form.Model()->index(people, scType), Qt::DisplayRole).toString(), "");
  // Changes the result in place, and the picture asked for next already follows it. The model
  // reads the type from the result when asked and keeps no picture of its own for the row.
  form.CurrentResult(people)->ObjectType = 1;
  EXPECT_EQ(type_icon(people), ObjectImage(static_cast<int>(TObjectType::otView)).cacheKey());
  tree->setColumnWidth(scType, 10);
  EXPECT_EQ(summary.HintAt(tree->visualRect(form.Model()->index(people, scType)).center()).toStdString(),
            "Table Object");
}

TEST_F(DataCompareTabTest, NothingToScriptToastsAndLogs) {
  auto project = ComparedProject();
  // The list exists but is empty, which counts as a successful load with no tables. That is what
  // lets the Script command run and find nothing to do.
  project->SetDataCompareResults(std::make_unique<TBaseList>("Data Compare Results", TDC_Result::StaticClass()));
  ASSERT_NE(project->OnCompletion(), nullptr);
  project->OnCompletion()->LogFileName = (FHome.Root() / "dc.log").string();
  TfDataCompare& form = Open(project);
  // Set on the entry before the action is triggered, so that the message goes to the project's log
  // file as well as to the toast.
  FEntry->DoDefaultLog = true;
  form.Action("aDataScript")->trigger();
  EXPECT_THAT(orv::test::VisibleToastTexts(), testing::Contains("Please select one or more objects to script"));
  EXPECT_THAT(ReadLogFile(project->LogFileName()), HasSubstr("Data Compare Project: Shop has nothing to script"));
}

// While the On Completion steps are running, Refresh and Script are disabled, so neither can be
// started under them. The lock is set as the tab opens, because the project has On Completion
// active, and it goes with the status call that carries the end flag.
TEST_F(DataCompareTabTest, OnCompletionLocksTheTabUntilItsEnd) {
  auto project = ComparedProject();
  project->OnCompletion()->Active = true;
  project->OnCompletion()->AppendLog = true;
  TfDataCompare& form = Open(project);
  EXPECT_EQ(form.OnCText(), "Running On Completion Events");
  EXPECT_FALSE(form.Action("aDataRefresh")->isEnabled());
  EXPECT_FALSE(form.Action("aDataScript")->isEnabled());
  form.ShowOnCStatus("On Completion Events finished", /*End=*/true);
  // Pumping before the checks lets queued work finish, so they see the state the tab settles in.
  Pump();
  EXPECT_TRUE(form.Action("aDataRefresh")->isEnabled());
  EXPECT_TRUE(form.Action("aDataScript")->isEnabled());
}

TEST_F(DataCompareTabTest, TheRunLogIsWrittenWhenTheEntryAsksForIt) {
  auto project = ComparedProject();
  // The log name and the switches must be set before Open, since the summary is written while the
  // tab loads and not by a later command.
  project->OnCompletion()->LogFileName = (FHome.Root() / "run.log").string();
  project->OnCompletion()->ActiveLog = true;
  project->OnCompletion()->Active = true;
  project->OnCompletion()->AppendLog = true;
  TfDataCompare& form = Open(project);
  const std::string log = ReadLogFile(project->LogFileName());
  EXPECT_THAT(log, HasSubstr("Data Compare Results "));
  EXPECT_THAT(log, HasSubstr("1 table is the same and combined"));
  // Five is the sum of the differences: 1 in source, 1 different and 1 in target for orders, plus
  // 2 different rows for people. Identical rows do not count, so stock adds nothing.
  EXPECT_EQ(project->OnCompletion()->LastDErrorCount, 5);
  // Shown again after this run's On Completion steps were done: no second summary.
  FEntry->IsOnCComplete = true;
  form.Load();
  // The whole file is compared, not just searched, so even one added line would show. Setting the
  // flag back and loading again then has to make the file longer, which proves that the flag was
  // what held the log back.
  EXPECT_EQ(ReadLogFile(project->LogFileName()), log);
  FEntry->IsOnCComplete = false;
  form.Load();
  EXPECT_GT(ReadLogFile(project->LogFileName()).size(), log.size()) << "a new run is logged";
}

TEST_F(DataCompareTabTest, AnExportOfTheFocusedTableIsToldInAToast) {
  TfDataCompare& form = Open(ComparedProject());
  const fs::path out = FHome.Root() / "exports";
  fs::create_directories(out);
  std::string asked;
  // Stands in for the folder dialog, which would otherwise wait for a user. Returning a path means
  // the choice was confirmed; returning an empty string means it was cancelled.
  form.AskFolder = [&](const std::string& Start) {
    asked = Start;
    return out.string();
  };
  form.FindBox()->setText("people");
  form.Summary().RunFind(true, false);
  form.Action("aExportDiff")->trigger();
  EXPECT_TRUE(fs::exists(out / "hr_people_Diff.csv"));
  // people has two different rows, and each is written once for the source and once for the
  // target, hence 4 rows. The file name is made of owner, table and kind.
  EXPECT_THAT(orv::test::VisibleToastTexts(), testing::Contains("Export complete, saved 4 rows to " + (out / "hr_people_Diff.csv").string()));
  // The first toast must be gone before the cancelled export is tried, or the check for no toasts
  // would find the old one.
  orv::test::CloseAllToasts();
  form.AskFolder = [](const std::string&) { return std::string(); };
  form.Action("aExportInSrc")->trigger();
  EXPECT_TRUE(orv::test::VisibleToastTexts().empty()) << "a cancelled folder choice exports nothing";
  // Without a focused table the first one is exported, and the row grid shows it.
  form.AskFolder = [&](const std::string&) { return out.string(); };
  form.FindBox()->setText("orders");
  form.Summary().RunFind(true, false);
  // Makes sure the row grid shows orders first. Without this, the later check that it shows row 0,
  // which is people, could pass without the export having changed anything.
  ASSERT_EQ(form.RowGrid()->CurrentResult, form.CurrentResult(RowOf("orders")));
  // An invalid index takes the focus away altogether, and the Clear flag drops the selection with
  // it, so that FocusedRow reports -1.
  form.Tree()->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
  ASSERT_EQ(form.FocusedRow(), -1);
  form.Action("aExportAll")->trigger();
  EXPECT_EQ(form.RowGrid()->CurrentResult, form.CurrentResult(0)) << "the row grid shows the exported table";
  orv::test::CloseAllToasts();
}

TEST_F(DataCompareTabTest, TheBulkStepOfOnCompletionWritesItsFiles) {
  TfDataCompare& form = Open(ComparedProject());
  // The step is created in the project's own On Completion list and filled in by reference, so the
  // project keeps it and the test does not free it.
  TCompleteItem& step = *static_cast<TDataCompareProject*>(form.GetCurrentProject())->OnCompletion()->Add();
  step.SetAnAction(TCompAction::caBulkDataExport);
  step.ItemName = (FHome.Root() / "bulk").string();
  // In this test style 3 leads to files with the Diff suffix: orders and people get one each,
  // while stock has no different rows and gets no file.
  step.BulkExportStyle = 3;
  std::string error;
  EXPECT_TRUE(form.ProcessBulkDataOnC(step, error)) << error;
  // The test never creates the bulk folder, so finding files in it also shows that the step makes
  // the folder when it is missing.
  EXPECT_TRUE(fs::exists(FHome.Root() / "bulk" / "sales_orders_Diff.csv"));
  EXPECT_TRUE(fs::exists(FHome.Root() / "bulk" / "hr_people_Diff.csv"));
  EXPECT_FALSE(fs::exists(FHome.Root() / "bulk" / "ops_stock_Diff.csv"));
  // Each table exported becomes the On Completion label.
  Pump();
  EXPECT_THAT(form.OnCText(), testing::StartsWith("Bulk Data Export of "));
}

// The record tabs are the program's tab bar: four tabs that move (the selected one only, past
// 18 px); a click on one shows its page in the row grid, by the tab's creation index wherever it
// stands, and the layout keeps the order.
TEST_F(DataCompareTabTest, TheRecordTabsShowTheirPagesWhereverTheyAreMoved) {
  TfDataCompare& form = Open(ComparedProject());
  TLTabBar* tabs = form.RecordTabs();
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->Count(), 4);
  std::vector<std::string> captions;
  for (int index = 0; index < tabs->Count(); ++index)
    captions.push_back(tabs->Tab(index).Caption);
  EXPECT_THAT(captions, ::testing::ElementsAre("All Records", "Different", "In Source", "In Target"));
  EXPECT_TRUE(tabs->AllowTabMoving);
  EXPECT_TRUE(tabs->DragOnlySelectedTab);
  EXPECT_EQ(tabs->DragThreshold, 18);
  EXPECT_FALSE(tabs->CloseButton);
  // Compares addresses, so the selected tab must be the very first item in the bar and not just
  // one with the same caption.
  EXPECT_EQ(tabs->SelectedTab(), &tabs->Tab(0));
  EXPECT_GT(tabs->height(), 0) << "the tabs can be seen";

  form.Tree()->setCurrentIndex(form.Model()->index(RowOf("orders"), 0));
  TfDataCmp* grid = form.RowGrid();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->Model()->rowCount(), 5);
  // Clicks a tab with the mouse where it stands at that moment. Its rectangle is read only after
  // the bar has been shown and the queue pumped, because moving a tab leaves the old position out
  // of date until the bar is laid out again.
  const auto click = [&](TLTabBarItem& Tab) {
    Pump();
    tabs->show();
    Pump();
    const QPoint at = Tab.DisplayRect.center();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, at);
    Pump();
  };
  // Both references are taken before the move and used after it. They keep naming the same tabs
  // only as long as the bar moves items without replacing them, while Tab(index) follows the
  // position.
  TLTabBarItem& in_source = tabs->Tab(2);
  TLTabBarItem& in_target = tabs->Tab(3);
  click(in_source);
  EXPECT_EQ(tabs->SelectedTab(), &in_source);
  EXPECT_EQ(grid->CurPageIndex, 2);
  EXPECT_EQ(grid->Model()->rowCount(), 1) << "orders has one row in the source only";
  // Moved to the front, "In Target" still shows its own page.
  tabs->MoveTab(in_target, 0);
  click(in_target);
  // In Target now stands at position 0 but was created as number 3. Page 3 in both form and grid
  // shows that the creation index decides; going by position would have shown page 0, all five
  // rows.
  EXPECT_EQ(form.RecordPage(), 3);
  EXPECT_EQ(grid->CurPageIndex, 3);
  EXPECT_EQ(grid->Model()->rowCount(), 1);
  form.SaveLayout();
  ASSERT_NE(form.CompareLayout(), nullptr);
  // Each digit is the position of one tab, listed in creation order. After the move All Records
  // stands at 1, Different at 2, In Source at 3 and In Target at 0, which gives "1230".
  EXPECT_EQ(form.CompareLayout()->TabsOrder, "1230");
}

// Checks the rows of orders in both layouts. One below the other, a different pair takes two rows,
// so four kinds with one record each make five rows; side by side the pair shares one row and they
// make four.
TEST_F(DataCompareTabTest, TheFocusedTableShowsItsRowsPageByPage) {
  TfDataCompare& form = Open(ComparedProject());
  form.Tree()->setCurrentIndex(form.Model()->index(RowOf("orders"), 0));
  TfDataCmp* grid = form.RowGrid();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->LoadError(), "");
  TRowGridModel& rows = *grid->Model();
  ASSERT_EQ(rows.rowCount(), 5);
  // In source, identical, in target, then the different pair: A above B.
  auto text = [&](int Row, int Column) { return rows.data(rows.index(Row, Column), Qt::DisplayRole).toString().toStdString(); };
  // Column 1 tells the side a row comes from: A for the source, B for the target, and nothing for
  // an identical row, which stands for both.
  EXPECT_EQ(text(0, 1), "A");
  EXPECT_EQ(text(0, 4), "a");
  EXPECT_EQ(text(1, 1), "");
  EXPECT_EQ(text(2, 1), "B");
  EXPECT_EQ(text(3, 4), "old");
  EXPECT_EQ(text(4, 4), "new");
  EXPECT_EQ(rows.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "id");
  EXPECT_FALSE(rows.data(rows.index(1, 0), Qt::CheckStateRole).isValid()) << "identical rows have no box";
  // Pairs of page number and expected row count. Page 1 shows the two halves of the different
  // pair, and page 9 shows 4, the count of all rows without the identical one. Page 0 comes last
  // so that the side-by-side check below starts from all records again.
  const std::pair<int, int> pages[] = {{1, 2}, {2, 1}, {3, 1}, {9, 4}, {0, 5}};
  for (const auto& [page, count] : pages) {
    grid->RefreshView(page);
    EXPECT_EQ(rows.rowCount(), count) << page;
  }
  // Side by side, the pair is one row, and only the column with differences shows its target half.
  grid->ChangeView();
  ASSERT_EQ(rows.rowCount(), 4);
  // Each data column now has a source half and a target half next to it, so the two values that
  // stood in rows 3 and 4 of column 4 stand in columns 4 and 5 of row 3.
  EXPECT_EQ(text(3, 4), "old");
  EXPECT_EQ(text(3, 5), "new");
  EXPECT_TRUE(grid->Tree()->isColumnHidden(3)) << "the key's target half";
  EXPECT_NE(qobject_cast<TVTHeaderView*>(grid->Tree()->header()), nullptr) << "headers in the header colours";
  EXPECT_FALSE(grid->Tree()->isColumnHidden(5)) << "name differs";
}

// The check of a row lives in three places that must agree: the grid model, the totals of the
// result, and the index file on disk. The test follows one click through all three.
TEST_F(DataCompareTabTest, CheckingOneRowOfAPairChecksBothAndReachesTheIndexFile) {
  TfDataCompare& form = Open(ComparedProject());
  form.Tree()->setCurrentIndex(form.Model()->index(RowOf("orders"), 0));
  TfDataCmp& grid = *form.RowGrid();
  TDC_Result* orders = form.CurrentResult(RowOf("orders"));
  ASSERT_TRUE(grid.Model()->RowChecked(4));
  grid.FocusRow(4);
  grid.CheckClicked(4); // the B row
  EXPECT_FALSE(grid.Model()->RowChecked(4));
  EXPECT_FALSE(grid.Model()->RowChecked(3)) << "its A row follows";
  // The pair covers two grid rows but is one difference, so unchecking it takes the total from 1
  // to 0 and not below.
  EXPECT_EQ(orders->DiffSelTotal, 0) << "a pair counts once";
  EXPECT_EQ(orders->DiffSelState, 2);
  // The index file is written by a worker behind the click. Opening it before the worker is done
  // could still show the old choice.
  grid.WaitForIndexer();
  TDC_Data data;
  ASSERT_TRUE(data.Open(orders->Filename, true));
  TIndexData entry;
  // The entries of this index file lie in the order of the grid's rows on the All Records page, so
  // 3 and 4 are the A and B halves of the pair.
  ASSERT_TRUE(data.ReadEntryAt(3, entry));
  EXPECT_FALSE(entry.Selected);
  ASSERT_TRUE(data.ReadEntryAt(4, entry));
  EXPECT_FALSE(entry.Selected);
  EXPECT_EQ(entry.ManualSelect, 1);
  // A kind unchecked from the summary reaches the rows shown.
  form.Summary().CellClicked(RowOf("orders"), scInSource);
  EXPECT_FALSE(grid.Model()->RowChecked(0));
}

TEST_F(DataCompareTabTest, SearchFilterAndNextDifferenceInTheRowGrid) {
  TfDataCompare& form = Open(ComparedProject());
  form.Tree()->setCurrentIndex(form.Model()->index(RowOf("orders"), 0));
  TfDataCmp& grid = *form.RowGrid();
  grid.SearchBox()->setText("new");
  EXPECT_TRUE(grid.FindNext(false));
  // Only the target half of the different pair holds "new", so the search has to land on row 4 and
  // not on row 3, which holds "old".
  EXPECT_EQ(grid.FocusedRow(), 4);
  grid.SearchBox()->setText("nothing like it");
  EXPECT_FALSE(grid.FindNext(false));
  EXPECT_TRUE(grid.SearchFailed());
  EXPECT_EQ(grid.FocusedRow(), 4) << "the focus stays";
  grid.FocusRow(0);
  grid.NextDifference();
  // From row 0 the step passes over row 1, which is identical, and stops at row 2, the row found
  // in the target only.
  EXPECT_EQ(grid.FocusedRow(), 2);
  grid.FocusRow(0);
  // With a column given, a row counts only if that column differs between the two sides. Row 2 has
  // no source half to compare with, so it is passed over and the focus goes on to the pair.
  grid.NextDifference(4);
  EXPECT_EQ(grid.FocusedRow(), 4) << "the next pair whose name differs";
  // In filter mode the same call hides the rows that do not match, where before it moved the
  // focus. When nothing matches, the grid is empty and its text names the filter as the reason.
  grid.FilterMode = true;
  grid.SearchBox()->setText("b");
  grid.FindNext(false);
  EXPECT_EQ(grid.Model()->rowCount(), 1);
  grid.SearchBox()->setText("zzz");
  grid.FindNext(false);
  EXPECT_EQ(grid.EmptyText(), "Your filter criteria has hidden all objects.");
}

// Three ways of failing to read the files give three different texts: the data file is gone, its
// folder is gone too, or the files exist but cannot be opened. In the first and last case the
// grid's own text stays the plain "No data found".
TEST_F(DataCompareTabTest, MissingResultFilesLeaveTheGridEmptyWithTheReason) {
  auto project = ComparedProject();
  // hr.people sorts first: the tab shows its rows as it opens.
  for (int i = 0; i < project->DataCompareResults()->Count(); ++i)
    if (auto* result = project->DataCompareResults()->As<TDC_Result>(i); result->SrcName == "people")
      fs::remove(result->Filename);
  TfDataCompare& form = Open(project);
  ASSERT_NE(form.RowGrid(), nullptr);
  EXPECT_EQ(form.RowGrid()->LoadError(), "Cannot find the data file.");
  EXPECT_EQ(form.RowGrid()->EmptyText(), "No data found");
  TDC_Result* stock = form.CurrentResult(RowOf("stock"));
  // Changed while people has the focus, so the path of stock has not been used yet. Focusing the
  // row afterwards is what makes the grid try the file in a folder that does not exist.
  stock->Filename = (FHome.Root() / "gone" / "x.Tmp").string();
  form.Tree()->setCurrentIndex(form.Model()->index(RowOf("stock"), 0));
  EXPECT_EQ(form.RowGrid()->LoadError(),
            "Cannot find the data file or its folder - please ensure Tmp Folder location is still valid.");
  // Both files are there, but the index file is cut short of its header: it cannot be opened.
  TDC_Result* orders = form.CurrentResult(RowOf("orders"));
  fs::resize_file(ResultIndexFileName(orders->Filename), 10);
  form.Tree()->setCurrentIndex(form.Model()->index(RowOf("orders"), 0));
  EXPECT_EQ(form.RowGrid()->LoadError(),
            "Cannot find the open data file or its folder - please ensure Tmp Folder location is still valid.");
  EXPECT_EQ(form.RowGrid()->Model()->rowCount(), 0);
  EXPECT_EQ(form.RowGrid()->EmptyText(), "No data found");
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

TEST_F(DataCompareTabTest, TheHeadersCheckAreasReachHiddenTablesAndAClickSorts) {
  TfDataCompare& form = Open(ComparedProject());
  form.Action("aEqualFilter")->trigger(); // ops.stock, with nothing to script, is hidden
  TDC_Result* stock = form.CurrentResult(RowOf("stock"));
  TDC_Result* people = form.CurrentResult(RowOf("people"));
  // The second argument is the distance in pixels from the column's left edge. On a count column 3
  // falls in the check-all area and 20 in the check-none area.
  form.Summary().HeaderClicked(scDifferent, 20); // check none
  EXPECT_FALSE(people->DiffSel());
  EXPECT_FALSE(stock->DiffSel()) << "hidden tables too";
  form.Summary().HeaderClicked(scDifferent, 3); // check all
  EXPECT_TRUE(people->DiffSel());
  EXPECT_TRUE(stock->DiffSel());
  // The name column sorts when clicked. The names come out as orders, people, stock, and the
  // second click turns that round, so the hidden stock moves to row 0 and its hiding has to move
  // with it.
  form.Summary().HeaderClicked(scSourceName, 40);
  EXPECT_EQ(form.Model()->Result(0)->SrcName, "orders");
  form.Summary().HeaderClicked(scSourceName, 40);
  EXPECT_EQ(form.Model()->Result(0)->SrcName, "stock") << "a second click reverses";
  EXPECT_TRUE(form.Tree()->isRowHidden(0, QModelIndex())) << "the filter holds after the sort";

  // The areas those clicks use show the check-all and check-none pictures: the checked box's
  // blue in the first 16 px of each count column only.
  QHeaderView* header = form.Tree()->header();
  // Makes the header wider than all its columns together, so that each count column lies inside
  // the grabbed picture and none is cut off or scrolled out of it.
  header->resize(header->sizeHint().width() + 2000, header->height());
  const QImage picture = header->viewport()->grab().toImage();
  const QColor checked_blue(0x2E, 0x75, 0xC8);
  // Counts the pixels near the checked box's blue in a vertical strip of the header. Here the
  // three channel differences are added up and must stay below 40 together. The strip is clipped
  // to the picture, so no pixel outside it is read.
  const auto blue_in = [&](int Left, int Width) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = std::max(Left, 0); x < std::min(Left + Width, picture.width()); ++x) {
        const QColor pixel = picture.pixelColor(x, y);
        count += std::abs(pixel.red() - checked_blue.red()) + std::abs(pixel.green() - checked_blue.green()) +
                             std::abs(pixel.blue() - checked_blue.blue()) < 40
                     ? 1
                     : 0;
      }
    return count;
  };
  for (int column : {scInSource, scDifferent, scInTarget}) {
    const int left = header->sectionViewportPosition(column);
    // The first strip covers offsets 0 to 15 and must hold more than 20 blue pixels, enough to
    // rule out a few stray ones. The second covers 16 to 33, where the check-none picture has no
    // blue at all.
    EXPECT_GT(blue_in(left, 16), 20) << "the check-all picture of column " << column;
    EXPECT_EQ(blue_in(left + 16, 18), 0) << "the check-none picture of column " << column;
  }
  EXPECT_EQ(blue_in(header->sectionViewportPosition(scIdentical), header->sectionSize(scIdentical)), 0)
      << "no picture on the identical count";
}

} // namespace
} // namespace orv::ui
