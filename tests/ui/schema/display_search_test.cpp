// The compare display's search over both panes, offscreen: the find bar and its failed-find
// tint on an injected timer, the pane keys, find next, the extended text strip and the caret
// coupling, and the search-term matcher.

#include "core/base_list.h"
#include "ui/support/a11y_audit.h"
#include "ui/base/window_events.h"
#include "ui/widgets/find_replace_target.h"
#include "ui/schema/compare_display.h"
#include "ui/schema/display_search.h"
#include "ui/schema/display_search_terms.h"
#include "ui/widgets/larch_cmp_panel.h"
#include "ui/widgets/syn_edit.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orv::ui {
namespace {

/// A timer that runs only when the test says so.
class TSearchTestTimer : public TNoticeTimer {
public:
  explicit TSearchTestTimer(int* Started) : FStarted(Started) {}
  // Records the requested interval in the fixture's variable instead of waiting, so a test can
  // check the length of a delay without spending it.
  void Start(int AMilliseconds) override {
    *FStarted = AMilliseconds;
    FActive = true;
  }
  void Stop() override { FActive = false; }
  bool IsActive() const override { return FActive; }
  // Fires the callback on the spot and leaves FActive as it is. A timer that reads inactive after
  // a tick was therefore stopped by the callback itself, which is what the failed-find test
  // checks.
  void Tick() {
    if (FActive && OnTimeout)
      OnTimeout();
  }

private:
  // Points at the fixture's FStartedMs and is not owned, so the interval stays readable apart from
  // the timer's own lifetime.
  int* FStarted;
  bool FActive = false;
};

// Gives each test a fresh, shown display with the hand-driven timer in place. The tests act
// through key presses, commands and events, then read carets, selections and box colours back.
class DisplaySearchTest : public ::testing::Test {
protected:
  void SetUp() override {
    FDisplay = std::make_unique<TfCompareDisplay>(nullptr, TDisplayHost{}, nullptr);
    FDisplay->resize(900, 600);
    // The factory has to be in place before a find fails, because FTimer is filled when the
    // factory runs and not before.
    FDisplay->Search()->SetTimerFactory([this] {
      auto timer = std::make_unique<TSearchTestTimer>(&FStartedMs);
      // Keeps a plain pointer before ownership passes to the search; it is good only as long as
      // the search holds on to that timer.
      FTimer = timer.get();
      return timer;
    });
    // A child widget reports isVisible() only when its ancestors are shown too, so the find bar
    // and strip checks depend on this call.
    FDisplay->show();
    QCoreApplication::processEvents();
  }
  void Load(const std::string& Left, const std::string& Right) {
    FDisplay->Load(Left, Right, nullptr);
    QCoreApplication::processEvents();
  }
  TDisplaySearch& Search() const { return *FDisplay->Search(); }
  TSynEdit& Left() const { return *Search().Left(); }
  TSynEdit& Right() const { return *Search().Right(); }
  QColor FindBoxColour() const { return Search().FindEdit()->palette().color(QPalette::Base); }
  // Fills the box and then runs the command, so the find options come from the bar's check boxes
  // as they stand. Repeated calls with the same text continue the search.
  void Find(const std::string& Text, bool Forwards = true) {
    Search().FindEdit()->setText(QString::fromStdString(Text));
    Search().DoProcessUserCommand(Forwards ? ducFindNext : ducFindPrevious);
  }

  std::unique_ptr<TfCompareDisplay> FDisplay;
  // Null until the search first asks for a timer, hence the ASSERT_NE before the first Tick.
  TSearchTestTimer* FTimer = nullptr;
  int FStartedMs = 0;
};

TEST_F(DisplaySearchTest, AFirstSearchSearchesEachPaneFromItsStart) {
  Load("select id\nfrom orders", "select id, placed\nfrom orders");
  // Coordinates are column first, then line. Both carets would otherwise stand at {1, 1} already,
  // and the return to the start could not be told from no move at all.
  Left().SetCaretXY({3, 2});
  Search().OpenFind();
  EXPECT_TRUE(Search().FindBar()->isVisible());
  Find("placed");
  // Found in the right pane only: selected there, the left caret back at the start.
  EXPECT_TRUE(Right().SelAvail());
  EXPECT_EQ("placed", Right().SelText().toStdString());
  EXPECT_FALSE(Left().SelAvail());
  EXPECT_EQ((TBufferCoord{1, 1}), Left().CaretXY());
  EXPECT_TRUE(Search().FindNextAction()->isEnabled());
  EXPECT_TRUE(Search().FindPreviousAction()->isEnabled());
  // InitFind() turns false once a search has run, so the next one goes on from the carets.
  // CloseFind() makes it true again.
  EXPECT_FALSE(Search().InitFind());
  EXPECT_EQ(QColor(Qt::white), FindBoxColour()) << "a hit leaves the box white";
}

TEST_F(DisplaySearchTest, AFailedFindTintsTheBoxUntilTheTimersNextTick) {
  Load("select id", "select id");
  Find("nowhere");
  EXPECT_EQ(QColor(0xFF, 0xC1, 0xC1), FindBoxColour());
  ASSERT_NE(nullptr, FTimer);
  EXPECT_EQ(5000, FStartedMs);
  EXPECT_EQ((TBufferCoord{1, 1}), Left().CaretXY()) << "no caret moves";
  FTimer->Tick();
  EXPECT_EQ(QColor(Qt::white), FindBoxColour());
  // Tick() does not clear the active flag, so this shows that the timeout handler stopped the
  // timer as well as removing the tint.
  EXPECT_FALSE(FTimer->IsActive());
  // An invalid regular expression finds nothing either, and raises nothing.
  Search().RegExBox()->setChecked(true);
  // The RegEx box must be checked first: as plain text this would be an ordinary miss, while as a
  // pattern its open group does not compile.
  Find("(unclosed");
  EXPECT_EQ(QColor(0xFF, 0xC1, 0xC1), FindBoxColour());
}

TEST_F(DisplaySearchTest, FindNextGoesOnFromTheWordAfterEachCaret) {
  // The panes align the texts line by line: the right "id" stands beside the left "id".
  Load("id id\nid", "id\nname");
  Find("id");
  // The caret lands behind the hit: "id" fills columns 1 and 2, so it stands at 3. The second "id"
  // fills columns 4 and 5, which gives 6 on the next find.
  EXPECT_EQ((TBufferCoord{3, 1}), Left().CaretXY());
  const TBufferCoord right_hit = Right().CaretXY();
  EXPECT_EQ("id", Right().SelText().toStdString());
  Find("id");
  // The left pane finds its next "id"; the right has none left and keeps its caret.
  EXPECT_EQ((TBufferCoord{6, 1}), Left().CaretXY());
  EXPECT_TRUE(Left().SelAvail());
  // One pane's hit makes the find a success, yet the pane without a hit stays put. This differs
  // from a first search, where such a pane goes back to {1, 1}.
  EXPECT_EQ(right_hit, Right().CaretXY());
  Find("id");
  EXPECT_EQ((TBufferCoord{3, 2}), Left().CaretXY());
  Find("id", /*Forwards=*/false);
  EXPECT_EQ(1, Left().CaretXY().Line);
}

TEST_F(DisplaySearchTest, SearchingOnAGridTabDoesNothing) {
  Load("select id", "select id");
  FDisplay->SelectTab(dtColumns);
  ASSERT_EQ(1, FDisplay->PageIndex());
  // "id" occurs in both texts, so the missing selection comes from the grid tab and not from a
  // miss. The box also stays white: a search that does not run is not a failed one.
  Search().FindInBoth("id", true, true);
  EXPECT_FALSE(Search().FindNextAction()->isEnabled());
  EXPECT_FALSE(Search().FindPreviousAction()->isEnabled());
  EXPECT_FALSE(Left().SelAvail());
  EXPECT_EQ(QColor(Qt::white), FindBoxColour());
}

TEST_F(DisplaySearchTest, PaneKeysAndFindBarKeys) {
  Load("select id\nfrom orders", "select id\nfrom orders");
  Left().setFocus();
  QTest::keyClick(&Left(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(Search().FindBar()->isVisible());
  struct TToggle {
    Qt::Key Key;
    QCheckBox* Box;
  };
  const TToggle toggles[] = {{Qt::Key_C, Search().CaseBox()}, {Qt::Key_W, Search().WholeBox()}, {Qt::Key_R, Search().RegExBox()}};
  // Each box is switched on from the pane and off from the find bar, so one pass covers both key
  // routes and leaves the options clear for the steps below.
  for (const TToggle& t : toggles) {
    SCOPED_TRACE(t.Box->objectName().toStdString());
    QTest::keyClick(&Left(), t.Key, Qt::AltModifier);
    EXPECT_TRUE(t.Box->isChecked()) << "a pane key";
    QTest::keyClick(Search().FindEdit(), t.Key, Qt::AltModifier);
    EXPECT_FALSE(t.Box->isChecked()) << "a find bar key";
  }
  QTest::keyClick(&Left(), Qt::Key_R, Qt::AltModifier);
  EXPECT_TRUE(FDisplay->Panel()->UseRegEx()) << "the RegEx box gives the panel its engine";
  // Switches the engine off again, so that "orders" below is searched as plain text.
  QTest::keyClick(&Left(), Qt::Key_R, Qt::AltModifier);
  EXPECT_FALSE(FDisplay->Panel()->UseRegEx());

  // Enter in the box searches forwards and hands the focus to the left pane.
  Search().FindEdit()->setText("orders");
  // The focus must start in the box, or the check that Enter hands it to the left pane would prove
  // nothing.
  Search().FindEdit()->setFocus();
  QTest::keyClick(Search().FindEdit(), Qt::Key_Return);
  EXPECT_EQ("orders", Left().SelText().toStdString());
  EXPECT_TRUE(Left().hasFocus());
  // F3 goes on, Shift+F3 goes back; closing the bar starts the next search at the top.
  QTest::keyClick(&Left(), Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(2, Left().CaretXY().Line);
  Search().CloseFind();
  EXPECT_FALSE(Search().FindBar()->isVisible());
  // Closing the bar drops the whole search state: the next search counts as a first one, the box
  // is emptied and the find actions are disabled.
  EXPECT_TRUE(Search().InitFind());
  EXPECT_TRUE(Search().FindEdit()->text().isEmpty());
  EXPECT_FALSE(Search().FindNextAction()->isEnabled());
}

TEST_F(DisplaySearchTest, TheStripShowsOneLineOfEachPaneAndTheCaretsMoveTogether) {
  // Aligned line for line: only line 7 differs, and only the left pane has line 8.
  std::string left, right;
  for (int i = 1; i <= 8; ++i) {
    const std::string line = "line " + std::to_string(i);
    left += (i == 7 ? line + " left" : line) + "\n";
    if (i <= 7)
      right += (i == 7 ? line + " right" : line) + "\n";
  }
  Load(left, right);
  Search().SetExtendedTextVisible(true);
  Search().ShowExtText(7);
  EXPECT_EQ("line 7 left", Search().ExtSource()->text().toStdString());
  EXPECT_EQ("line 7 right", Search().ExtTarget()->text().toStdString());
  Search().ShowExtText(8);
  EXPECT_EQ("line 8", Search().ExtSource()->text().toStdString());
  EXPECT_EQ("", Search().ExtTarget()->text().toStdString()) << "the right pane has no line 8";
  // Rows count from 1, so 0 lies before the text and 99 behind it. Both blank the strip instead of
  // keeping the previous line.
  Search().ShowExtText(0);
  EXPECT_EQ("", Search().ExtSource()->text().toStdString());
  Search().ShowExtText(99);
  EXPECT_EQ("", Search().ExtSource()->text().toStdString());

  // A caret key that changes the row: the other caret follows, the strip shows the row.
  Left().setFocus();
  // -1 means that no caret move has set a row yet. The direct ShowExtText calls above changed the
  // strip but left this value alone.
  EXPECT_EQ(-1, Search().LastRow());
  QTest::keyClick(&Left(), Qt::Key_Down);
  EXPECT_EQ(2, Left().CaretXY().Line);
  EXPECT_EQ(2, Right().CaretXY().Line);
  EXPECT_EQ(2, Search().LastRow());
  EXPECT_EQ("line 2", Search().ExtSource()->text().toStdString());
  // Within the row the strip is not rewritten.
  Search().ExtSource()->setText("untouched");
  // Moves the caret one column inside row 2. The marker text survives because the row still equals
  // LastRow().
  QTest::keyClick(&Left(), Qt::Key_Right);
  EXPECT_EQ("untouched", Search().ExtSource()->text().toStdString());
  QTest::keyClick(&Right(), Qt::Key_Down);
  EXPECT_EQ(3, Left().CaretXY().Line);
  EXPECT_EQ("line 3", Search().ExtTarget()->text().toStdString());

  // The view's own message fills the strip from the carets.
  Search().ExtSource()->clear();
  // postEvent takes ownership of the event, so it must come from the heap. The row has not changed
  // since the last key, yet the message refills the cleared strip.
  QCoreApplication::postEvent(FDisplay.get(), new QEvent(QEvent::Type(wmCaretMoved)));
  QCoreApplication::processEvents();
  EXPECT_EQ("line 3", Search().ExtSource()->text().toStdString());

  // A new load: the next caret move updates the strip again.
  Load(left, right);
  // Without this reset, a caret arriving in the new text on the row last shown would count as no
  // change, and the strip would keep the old text.
  EXPECT_EQ(-1, Search().LastRow());
  EXPECT_FALSE(Search().FindBar()->isVisible());
}

TEST_F(DisplaySearchTest, TheStripFollowsTheMouseOrTheClicks) {
  Load("one\ntwo\nthree", "uno\ndos\ntres");
  const int line_height = Left().LineHeight();
  // Aims at the middle of the third row, 10 pixels past the gutter: with a line height of 16, y is
  // 2 * 16 + 8 = 40.
  const QPoint third(Left().GutterWidth() + 10, 2 * line_height + line_height / 2);
  Search().SetShowMouseOverExtText(true);
  QTest::mouseMove(Left().viewport(), third);
  QMouseEvent move(QEvent::MouseMove, third, Left().viewport()->mapToGlobal(third), Qt::NoButton, Qt::NoButton, {});
  // Hands the move straight to the viewport, so the handler sees this exact position. Unlike
  // postEvent, sendEvent leaves ownership with the caller, which is why a stack object will do.
  QCoreApplication::sendEvent(Left().viewport(), &move);
  EXPECT_EQ("three", Search().ExtSource()->text().toStdString());
  EXPECT_EQ("tres", Search().ExtTarget()->text().toStdString());
  // Off: the pointer alone changes nothing, a click shows the caret's line.
  Search().SetShowMouseOverExtText(false);
  // Emptied first, so that text left over from the hover above cannot be mistaken for an update.
  Search().ExtSource()->clear();
  const QPoint second(Left().GutterWidth() + 10, line_height + line_height / 2);
  QMouseEvent other_move(QEvent::MouseMove, second, Left().viewport()->mapToGlobal(second), Qt::NoButton, Qt::NoButton, {});
  QCoreApplication::sendEvent(Left().viewport(), &other_move);
  EXPECT_EQ("", Search().ExtSource()->text().toStdString());
  QTest::mouseClick(Left().viewport(), Qt::LeftButton, {}, second);
  EXPECT_EQ(2, Left().CaretXY().Line);
  EXPECT_EQ(2, Right().CaretXY().Line);
  EXPECT_EQ("two", Search().ExtSource()->text().toStdString());
}

TEST_F(DisplaySearchTest, TheFindBarAndTheStripNameTheirBoxesForScreenReaders) {
  Load("select id\nfrom orders", "select id, placed\nfrom orders");
  Search().OpenFind();
  Search().SetExtendedTextVisible(true);
  QCoreApplication::processEvents();
  // Hidden boxes would make the audit's empty result say little, so both parts must be on screen
  // before it runs.
  ASSERT_TRUE(Search().FindBar()->isVisible());
  ASSERT_TRUE(Search().ExtSource()->isVisible());
  const auto faults = test::A11yFaults(FDisplay.get());
  EXPECT_TRUE(faults.empty()) << test::DescribeA11yFaults(faults);
}

TEST(DisplaySearchMatcherTest, MatchesEveryHitAndFailsSilently) {
  struct TCase {
    QString Pattern;
    QString Line;
    // Offsets count from 1 and in characters, not bytes: in "café éé" the second hit is {6, 2},
    // where UTF-8 bytes would give 7 and 4.
    TRegArray Hits;
  };
  const TCase cases[] = {
      {"a+", "caaab a", {{2, 3}, {7, 1}}},
      {"ord\\w*", "from orders join ordinal", {{6, 6}, {18, 7}}},
      {"é+", "café éé", {{4, 1}, {6, 2}}},
      {"(unclosed", "(unclosed", {}},
      {"x", "no hit", {}},
  };
  // Lives outside the loop, so each call receives the searcher left by the case before and must
  // still match by its own pattern.
  std::unique_ptr<TTextSearcher> searcher;
  QString pattern;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Pattern.toStdString());
    // A stale entry put in on purpose: the matcher has to clear the array even when the pattern is
    // invalid or nothing matches.
    TRegArray hits = {{9, 9}};
    MatchSearchTerm(c.Pattern, c.Line, hits, searcher, pattern);
    ASSERT_EQ(c.Hits.size(), hits.size());
    for (size_t i = 0; i < hits.size(); ++i) {
      EXPECT_EQ(c.Hits[i].Offset, hits[i].Offset);
      EXPECT_EQ(c.Hits[i].Len, hits[i].Len);
    }
  }
  // A pattern that backtracks without end stops at the match limit with what it found.
  TRegArray hits;
  // The text holds no "b", so no match exists, while the nested stars can divide the 40 letters in
  // a vast number of ways.
  MatchSearchTerm("(a*)*b", QString(40, 'a'), hits, searcher, pattern);
  EXPECT_TRUE(hits.empty());
  // Terms given as regular expressions highlight through it in both panes.
  TfCompareDisplay display(nullptr, TDisplayHost{}, nullptr);
  display.AddSearchTerm("ord(er)?s", THighlightOperator::hoRegEx, false);
  // An invalid term may be added like any other; it must not disturb the valid one next to it.
  display.AddSearchTerm("(", THighlightOperator::hoRegEx, false);
  ASSERT_TRUE(display.Panel()->OnHighlightRegEx);
  TRegArray panel_hits;
  display.Panel()->OnHighlightRegEx("from orders", "ord(er)?s", panel_hits);
  // One hit for the whole match: the group (er) gets no entry of its own.
  ASSERT_EQ(1U, panel_hits.size());
  EXPECT_EQ(6, panel_hits[0].Offset);
}

TEST(DisplaySearchTermsTest, OneTermPerDefinitionRowOfTheCompareFilter) {
  TFilterList filter;
  auto row = [&](TFilterObject Object, TFilterOperator Operator, const char* Value, bool IgnoreCase) {
    TFilterItem* item = filter.Add();
    item->FilterObject = Object;
    item->FilterOperator = Operator;
    item->Value = Value;
    item->IgnoreCase = IgnoreCase;
  };
  row(TFilterObject::fioData, TFilterOperator::foContains, "orders", true);
  // A row about object names gives no term, so the five rows below and above yield four terms, in
  // the order of the rows.
  row(TFilterObject::fioObjectName, TFilterOperator::foContains, "names are not searched", true);
  row(TFilterObject::fioData, TFilterOperator::foEqual, "id", false);
  row(TFilterObject::fioData, TFilterOperator::foNotContains, "drop", true);
  row(TFilterObject::fioData, TFilterOperator::foRegEx, "ord(er)?s", true);
  struct TCase {
    std::string Value;
    TFilterOperator Operator;
    bool AsRegEx;
    bool IgnoreCase;
  };
  auto check = [](const std::vector<TDisplaySearchTerm>& Terms, const std::vector<TCase>& Expected) {
    // A fatal assertion returns from this lambda alone, which keeps the loop from indexing past
    // the shorter list; the test itself goes on.
    ASSERT_EQ(Expected.size(), Terms.size());
    for (size_t i = 0; i < Terms.size(); ++i) {
      SCOPED_TRACE(Expected[i].Value);
      EXPECT_EQ(Expected[i].Value, Terms[i].Value);
      EXPECT_EQ(Expected[i].Operator, Terms[i].Operator);
      EXPECT_EQ(Expected[i].AsRegEx, Terms[i].AsRegEx);
      EXPECT_EQ(Expected[i].IgnoreCase, Terms[i].IgnoreCase);
    }
  };
  // AsRegEx is false even for the foRegEx row, since its operator already marks the value as a
  // pattern.
  check(CompareFilterSearchTerms(&filter), {{"orders", TFilterOperator::foContains, false, true},
                                            {"id", TFilterOperator::foEqual, false, false},
                                            {"drop", TFilterOperator::foNotContains, false, true},
                                            {"ord(er)?s", TFilterOperator::foRegEx, false, true}});
  // Forced regular expressions turn only the first four operators into patterns.
  filter.ForceRegEx = true;
  check(CompareFilterSearchTerms(&filter), {{"orders", TFilterOperator::foContains, true, true},
                                            {"id", TFilterOperator::foEqual, true, false},
                                            {"drop", TFilterOperator::foNotContains, false, true},
                                            {"ord(er)?s", TFilterOperator::foRegEx, false, true}});
  EXPECT_TRUE(CompareFilterSearchTerms(nullptr).empty());

  // The display highlights them in both panes until the next load.
  TfCompareDisplay display(nullptr, TDisplayHost{}, nullptr);
  display.Load("select id from orders", "select id from orders", nullptr);
  // Must follow Load, which clears the terms. ForceRegEx is still set here, so the "orders" row
  // arrives as hoRegEx although its operator is foContains.
  display.AddFilterSearchTerms(&filter);
  for (TSynEdit* pane : {display.Search()->Left(), display.Search()->Right()}) {
    ASSERT_EQ(4U, pane->SearchHighlight().SearchList().size());
    EXPECT_EQ(THighlightOperator::hoRegEx, pane->SearchHighlight().SearchList()[0].HighlightOperator);
    EXPECT_EQ(THighlightOperator::hoNotContains, pane->SearchHighlight().SearchList()[2].HighlightOperator);
  }
  display.Load("select 1", "select 1", nullptr);
  EXPECT_TRUE(display.Search()->Left()->SearchHighlight().SearchList().empty());
}

} // namespace
} // namespace orv::ui
