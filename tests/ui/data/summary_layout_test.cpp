// The data compare summary's column layout kept in the project's compare layout and given back
// to the next tab of the same project, a stored width list that does not fit the columns, and
// the focus timer that shows a table's rows once the focus has settled.

#include "project/layouts.h"
#include "ui/data/data_cmp.h"
#include "ui/data/data_tab_fixture.h"
#include "ui/data/summary_model.h"
#include "ui/data/summary_rules.h"
#include "ui/support/hosted_page.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

namespace orv::ui {
namespace {

TEST(SummaryLayoutRulesTest, StoredTextsReadBackOrFallBack) {
  struct Case {
    const char* Widths;
    bool Used;
  };
  const Case cases[] = {
      {"60,100,150,80,100,100,100,150,100,98,", true},
      {"60,100,150,80,100,100,100,150,100,98", true}, // without the last comma
      {"200,200,200,", false},                       // another set of columns
      {"60,100,150,80,100,100,100,150,100,98,70,", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Widths);
    EXPECT_EQ(!StoredSummaryWidths(c.Widths).empty(), c.Used);
  }
  // An unreadable entry counts 10 and a too narrow one takes its column's minimum.
  const TSummaryWidths widths = StoredSummaryWidths("5,x,150,80,100,100,100,150,100,98,");
  ASSERT_EQ(widths.size(), 10u);
  EXPECT_EQ(widths[scType], 40);
  EXPECT_EQ(widths[scSourceOwner], 50);
  EXPECT_EQ(SummaryWidthsText({60, 98}), "60,98,");

  EXPECT_EQ(SummaryOrderText({0, 2, 1, 3}), "0213");
  EXPECT_EQ(StoredSummaryOrder("02134567x9"), (std::vector<int>{0, 2, 1, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_TRUE(StoredSummaryOrder("0213").empty()) << "another length keeps the order the grid has";
  // Tabs moved to "In Target", "All Records", "Different", "In Source": creation 3, 0, 1, 2.
  EXPECT_EQ(RecordTabsOrderText({3, 0, 1, 2}), "1230");
  EXPECT_EQ(RecordTabsOrderText({}), "    ");
}

class SummaryLayoutTest : public DataCompareTabTest {
protected:
  /// A second tab of the same entry, on a comparison of its own; Stored changes the layout the
  /// closed tab saved.
  TfDataCompare& Reopen(const std::function<void(TCompareLayout&)>& Stored = {}) {
    TCompareLayout* layout = FForm->CompareLayout();
    EXPECT_TRUE(FForm->CloseQuery());
    FForm->Close();
    FForm.reset();
    if (Stored && layout)
      Stored(*layout);
    FForm = std::make_unique<TfDataCompare>(*FMaster->Tabs(), FItem, FMaster->centralWidget());
    FForm->FocusTimerFactory = FocusTimers;
    FForm->FormInit(FEntry, FManager.get());
    // The tab shows, waiting, at its size before the run ends, as in the window.
    FForm->Widget()->resize(1100, 700);
    test::ShowHostedForm(*FForm);
    Pump();
    FItem.Project = orv::test::ComparedShopProject(FManager->Preferences(), FTemp / "again");
    TCommandData data;
    bool cancel = false;
    FForm->ThreadDone(1, TCUAction::taRunProject, TConnectSide::csiBoth, data, FItem.Project.get(),
                      TStatusResult::srProjectDone, cancel);
    Pump();
    return *FForm;
  }
  static std::vector<int> Widths(const TfDataCompare& Form) {
    std::vector<int> widths;
    for (int column = 0; column < kSummaryColumnCount; ++column)
      widths.push_back(Form.Tree()->columnWidth(column));
    return widths;
  }
};

TEST_F(SummaryLayoutTest, AKeptLayoutIsSavedAndGivenBackToTheNextTabOfTheProject) {
  TfDataCompare& first = Open(ComparedProject());
  TCompareLayout* layout = first.CompareLayout();
  ASSERT_NE(layout, nullptr);
  // Even widths at first, and saved.
  EXPECT_EQ(first.Tree()->columnWidth(scType), 60);
  EXPECT_EQ(first.Tree()->columnWidth(scOptions), 98);
  EXPECT_EQ(ColumnsWidthsCount(layout->ColumnsWidths), kSummaryColumnCount);
  TfDataCompare& second = Reopen([](TCompareLayout& Stored) {
    Stored.SetDCOptions(4, true);
    Stored.AutoSave = true;
    Stored.ColumnsWidths = "60,100,150,80,100,100,100,150,100,98,";
    Stored.ColumnsOrder = "0213456789";
    Stored.ColumnsAlign = "CLLRLLLLLC";
  });
  ASSERT_EQ(second.CompareLayout(), layout) << "the project's own layout, by its entry";
  EXPECT_EQ(Widths(second), (std::vector<int>{60, 100, 150, 80, 100, 100, 100, 150, 100, 98}));
  EXPECT_EQ(second.Tree()->header()->visualIndex(scSourceOwner), 2);
  EXPECT_EQ(second.Tree()->header()->visualIndex(scSourceName), 1);
  EXPECT_EQ(second.Model()->AlignLetter(scSourceOwner), 'L');
  EXPECT_EQ(second.Model()->AlignLetter(scIdentical), 'R');

  // The user widens "Identical": the names take up what is left, and closing keeps it all.
  const int client = second.Tree()->viewport()->width();
  second.Tree()->header()->resizeSection(scIdentical, 90);
  const std::vector<int> now = Widths(second);
  EXPECT_EQ(now[scIdentical], 90);
  EXPECT_EQ(now[scType], 60);
  EXPECT_GE(std::accumulate(now.begin(), now.end(), 0), client - 1) << "the slack went to the names";
  TfDataCompare& third = Reopen();
  EXPECT_EQ(layout->ColumnsOrder, "0213456789");
  EXPECT_EQ(layout->ColumnsAlign, "CLLRLLLLLC");
  EXPECT_EQ(Widths(third), now);
}

TEST_F(SummaryLayoutTest, AStoredWidthListOfAnotherLengthGivesTheComputedWidths) {
  TfDataCompare& first = Open(ComparedProject());
  const std::vector<int> even = Widths(first);
  for (const char* stored : {"200,200,200,", "60,100,150,80,100,100,100,150,100,98,70,", "junk"}) {
    SCOPED_TRACE(stored);
    TfDataCompare& again = Reopen([stored](TCompareLayout& Layout) {
      Layout.SetDCOptions(4, true);
      Layout.AutoSave = true;
      Layout.ColumnsWidths = stored;
      Layout.ColumnsOrder = "01234";
    });
    EXPECT_EQ(Widths(again), even);
    EXPECT_EQ(again.Tree()->header()->visualIndex(scSourceName), scSourceName)
        << "an order of another length keeps the columns where they are";
  }
}

TEST_F(SummaryLayoutTest, TheFocusedTablesRowsShowWhenTheFocusTimerEnds) {
  std::vector<TManualFocusTimer*> timers;
  FocusTimers = [&timers] {
    auto timer = std::make_unique<TManualFocusTimer>();
    timers.push_back(timer.get());
    return timer;
  };
  TfDataCompare& form = Open(ComparedProject());
  ASSERT_EQ(timers.size(), 1u);
  EXPECT_TRUE(timers[0]->Active) << "the first row took the focus";
  EXPECT_EQ(timers[0]->Interval, 15);
  EXPECT_EQ(form.RowGrid(), nullptr);
  // Passing over rows loads none of them.
  form.Tree()->setCurrentIndex(form.Model()->index(1, 0));
  form.Tree()->setCurrentIndex(form.Model()->index(2, 0));
  EXPECT_EQ(form.RowGrid(), nullptr);
  ASSERT_EQ(timers.size(), 1u) << "one timer, started again";
  timers[0]->Fire();
  ASSERT_NE(form.RowGrid(), nullptr);
  EXPECT_EQ(form.RowGrid()->CurrentResult, form.CurrentResult(2));
  // While the tab waits for a refresh the timer shows nothing.
  form.Tree()->setCurrentIndex(form.Model()->index(0, 0));
  form.Pending(false);
  timers[0]->Fire();
  EXPECT_EQ(form.RowGrid()->CurrentResult, form.CurrentResult(2));
}

TEST_F(SummaryLayoutTest, ANewGroupStyleFillsTheGridAgainAndKeepsTheTablesChoices) {
  std::vector<TManualFocusTimer*> timers;
  FocusTimers = [&timers] {
    auto timer = std::make_unique<TManualFocusTimer>();
    timers.push_back(timer.get());
    return timer;
  };
  TfDataCompare& form = Open(ComparedProject());
  TCompareLayout* layout = form.CompareLayout();
  ASSERT_NE(layout, nullptr);
  layout->GroupStyle = TGroupStyle::gsNone;
  const int orders = RowOf("orders");
  form.Summary().CellClicked(orders, scDifferent);
  ASSERT_FALSE(form.CurrentResult(orders)->DiffSel());
  form.DisplayCompare(orders);
  ASSERT_NE(form.RowGrid(), nullptr);
  const int rows = form.Model()->rowCount();

  form.ChangeGroupStyle(7); // not a style: nothing changes
  EXPECT_EQ(layout->GroupStyle, TGroupStyle::gsNone);
  EXPECT_EQ(form.RowGrid()->CurrentResult, form.CurrentResult(orders)) << "the row grid stays";

  form.ChangeGroupStyle(2);
  EXPECT_EQ(layout->GroupStyle, TGroupStyle::gsDifferences);
  EXPECT_EQ(form.RowGrid()->CurrentResult, nullptr) << "the row grid waits for the focus";
  EXPECT_FALSE(form.RowGrid()->Widget()->isVisible());
  EXPECT_EQ(form.Model()->rowCount(), rows);
  EXPECT_FALSE(form.CurrentResult(orders)->DiffSel()) << "the user's choice is not reset";
  ASSERT_GE(form.FocusedRow(), 0) << "a row has the focus";
  ASSERT_FALSE(timers.empty());
  timers[0]->Fire();
  EXPECT_EQ(form.RowGrid()->CurrentResult, form.CurrentResult(form.FocusedRow()));
  EXPECT_TRUE(form.RowGrid()->Widget()->isVisible()) << "the focused table's rows show again";

  // The same style again fills nothing; a layout change does, in the same style.
  form.ChangeGroupStyle(2);
  EXPECT_NE(form.RowGrid()->CurrentResult, nullptr);
  form.ChangeLayout(0);
  EXPECT_EQ(form.RowGrid()->CurrentResult, nullptr) << "a layout change fills the grid again";
  EXPECT_EQ(layout->GroupStyle, TGroupStyle::gsDifferences);

  // Every top-level row is a table: expanding or collapsing them keeps every row shown.
  for (int style : {0, 2, 1}) {
    form.Summary().ExpandContract(style);
    EXPECT_EQ(form.Model()->rowCount(), rows);
    EXPECT_FALSE(form.Tree()->isRowHidden(orders, QModelIndex()));
  }
}

TEST_F(SummaryLayoutTest, TheStoredHeightsAreRestoredNotSavedOverByTheEvenWidthsFirst) {
  Open(ComparedProject());
  // The even widths save the layout as they are made: the stored heights are read before, or
  // the grid would get back the height it already has. Heights stored as the tab saved them:
  // the panel 400 high, the grid 100 of it.
  TfDataCompare& quarter = Reopen([](TCompareLayout& Layout) {
    Layout.AutoSave = true;
    Layout.TopHeight = 400;
    Layout.SplitHeight = 100;
  });
  const QSplitter* split = quarter.Widget()->findChild<QSplitter*>("Splitter");
  ASSERT_NE(split, nullptr);
  const double share = double(quarter.Tree()->height()) / split->height();
  EXPECT_NEAR(share, 0.25, 0.03) << quarter.Tree()->height() << " of " << split->height();
  // A panel stored under 50 high counts 70% of the tab: the same grid has another share.
  TfDataCompare& small = Reopen([](TCompareLayout& Layout) {
    Layout.AutoSave = true;
    Layout.TopHeight = 20;
    Layout.SplitHeight = 100;
  });
  split = small.Widget()->findChild<QSplitter*>("Splitter");
  ASSERT_NE(split, nullptr);
  const double expected = 100.0 / (small.Widget()->height() * 7 / 10);
  EXPECT_NEAR(double(small.Tree()->height()) / split->height(), expected, 0.03)
      << small.Tree()->height() << " of " << split->height() << " in " << small.Widget()->height();
  EXPECT_GT(expected, 0.1);
  EXPECT_LT(expected, 0.25);
}

TEST_F(SummaryLayoutTest, ATabSizedOnlyAfterItsResultsStillSharesItsPanelHalfAndHalf) {
  Open(ComparedProject());
  // The results arrive while the page has not yet taken the window's size (a busy machine,
  // the window still laying out): the even split waits for the splitter's first height.
  TCompareLayout* layout = FForm->CompareLayout();
  ASSERT_TRUE(FForm->CloseQuery());
  FForm->Close();
  FForm.reset();
  if (layout) {
    layout->TopHeight = 0;
    layout->SplitHeight = 0;
  }
  FForm = std::make_unique<TfDataCompare>(*FMaster->Tabs(), FItem, FMaster->centralWidget());
  FForm->FocusTimerFactory = FocusTimers;
  FForm->FormInit(FEntry, FManager.get());
  FForm->Widget()->resize(1100, 40);
  test::ShowHostedForm(*FForm);
  Pump();
  FItem.Project = orv::test::ComparedShopProject(FManager->Preferences(), FTemp / "late");
  TCommandData data;
  bool cancel = false;
  FForm->ThreadDone(1, TCUAction::taRunProject, TConnectSide::csiBoth, data, FItem.Project.get(),
                    TStatusResult::srProjectDone, cancel);
  Pump();
  FForm->Widget()->resize(1100, 700);
  Pump();
  const QSplitter* split = FForm->Widget()->findChild<QSplitter*>("Splitter");
  ASSERT_NE(split, nullptr);
  ASSERT_GT(split->height(), 200);
  EXPECT_NEAR(double(FForm->Tree()->height()) / split->height(), 0.5, 0.05)
      << FForm->Tree()->height() << " of " << split->height();
}

} // namespace
} // namespace orv::ui
