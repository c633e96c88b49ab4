// The text compare panel on a pair of view definitions: marks, placeholders and their gutters,
// centre icons, the overview, navigation and its notice, zoom, scrolling together, the
// differences-only view and a comparison that cannot be completed.

#include "ui/widgets/larch_cmp_panel.h"

#include "ui/dialogs/find_replace_dlg.h"
#include "ui/support/ui_test_support.h"
#include "ui/theme/color_procs.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/theme_mgr.h"
#include "ui/theme/theme_register.h"
#include "ui/widgets/cmp_overview.h"
#include "ui/widgets/syn_edit.h"

#include <QtGui/QAction>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtGui/QClipboard>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include "ui/widgets/manual_notice_timer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace orv::ui {
namespace {

using enum TLineMark;
using test::TManualTimer;

// Reads in binary mode so that the line breaks arrive as they are stored. A missing fixture
// throws, because two empty texts would compare as equal and hide the real cause.
std::string ReadFixture(const std::string& AName) {
  const std::string path = std::string(ORV_SOURCE_DIR) + "/tests/fixtures/ui/compare_panel/" + AName;
  std::ifstream file(path, std::ios::binary);
  if (!file)
    throw std::runtime_error("fixture \"" + path + "\" cannot be read");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The file's lines, without the empty one after its last break.
std::vector<std::string> FixtureLines(const std::string& AName) {
  std::vector<std::string> lines = SplitLines(ReadFixture(AName));
  // If the empty line stayed, both texts would gain a row and the counts of 10 and 11 that the
  // tests rely on would no longer fit.
  if (!lines.empty() && lines.back().empty())
    lines.pop_back();
  return lines;
}

// A panel on the two view definitions, shown, with a timer and a beep the test sees.
struct TPanelFixture {
  // Timer and Beeps are declared before Panel because the panel's callbacks write to them: they
  // exist before the panel is built and outlive it. Timer is only borrowed, the panel owns the
  // object. It is null until the panel asks for a timer.
  TManualTimer* Timer = nullptr;
  int Beeps = 0;
  TLarchCmpPanel Panel{nullptr, [this] {
                         auto timer = std::make_unique<TManualTimer>();
                         Timer = timer.get();
                         return timer;
                       }};

  // Sets the texts but does not compare them, so that a test can replace them or change settings
  // first. The events are processed at the end because sizes and visibility are reliable only
  // after the window has been shown and laid out.
  TPanelFixture() {
    Panel.SetFindDialogMaker(FindDialogMaker());
    Panel.OnBeep = [this] { ++Beeps; };
    Panel.LeftText = FixtureLines("view_source.sql");
    Panel.RightText = FixtureLines("view_target.sql");
    Panel.resize(900, 420);
    Panel.show();
    test::ProcessEventsNow();
  }
  std::vector<TLineMark> Marks() const { return Panel.Marks(); }
  // Gives the pane the keyboard focus, as a click into it does.
  void Focus(TCmpPane& APane) {
    // The window has to be active before the pane can really receive the focus, and the panel
    // reacts to that focus change by switching its active pane.
    Panel.activateWindow();
    APane.Widget()->setFocus();
    test::ProcessEventsNow();
  }
  QImage Grab(QWidget* AWidget) {
    // Pending layout and scroll events are handled first, otherwise the picture could show the
    // state before the last call.
    test::ProcessEventsNow();
    return AWidget->grab().toImage();
  }
};

// The fixture's rows: the changed SUM line, the added join, the GROUP BY line that differs only
// in its tabs, and the deleted comment.
const std::vector<TLineMark> kViewMarks{lmEqual, lmEqual, lmEqual, lmEqual, lmChanged, lmEqual,
                                        lmEqual, lmAdded, lmEqual, lmChanged, lmDeleted};

// Works out the expected colour of a line that holds the caret from its ordinary background,
// darkening it under a light theme and highlighting it under a dark one. This way the tests do not
// depend on which theme is in force.
TColor CaretLineColor(TColor ABack) {
  return TThemeMgr::IsInLightRange(384) ? ColorAdjustLuma(ABack, -50) : GetHighLightColor(ABack, 19);
}

TEST(LarchCmpPanel, MarksPlaceholdersAndTheirGutters) {
  TPanelFixture f;
  ASSERT_TRUE(f.Panel.Compare());
  EXPECT_EQ(kViewMarks, f.Marks());
  // Rows 5, 8, 10 and 11 differ, which makes 4. Both panes have 11 lines although each text has
  // 10, because the line missing on one side is filled by a placeholder.
  EXPECT_EQ(4, f.Panel.DiffCount());
  TCmpPane& left = f.Panel.PaneLeft();
  TCmpPane& right = f.Panel.PaneRight();
  EXPECT_EQ(11, left.LineCount());
  EXPECT_EQ(11, right.LineCount());
  EXPECT_TRUE(f.Panel.PrevDiffButton()->isVisible());
  EXPECT_TRUE(f.Panel.NextDiffButton()->isVisible());

  struct TCase {
    int Line;
    bool Special;
    TColor LeftBack, RightBack, Fore;
    const char *LeftGutter, *RightGutter;
  };
  const TLarchCmpPanel& p = f.Panel;
  const TCase cases[] = {
      {2, false, 0, 0, 0, "2", "2"},
      {5, true, p.DiffModLineCol, p.DiffModLineCol, clBlack, "5", "5"},
      // Only the right text has line 8: the left holds a grey placeholder without a number.
      {8, true, p.DiffAddLineCol, p.DiffModLineCol, 0x0000FF, "", "8"},
      {10, true, p.DiffModLineCol, p.DiffModLineCol, clBlack, "10", "10"},
      {11, true, p.DiffModLineCol, p.DiffDelLineCol, 0x0000FF, "11", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    QColor fore, back;
    // An equal line answers false and its colours are not looked at; for a special line the answer
    // must be true for both panes, including the one that shows the placeholder.
    ASSERT_EQ(c.Special, p.CheckLineDiff(left, c.Line, fore, back));
    if (c.Special) {
      EXPECT_EQ(ToQColor(c.LeftBack), back);
      EXPECT_EQ(ToQColor(c.Fore), fore);
      ASSERT_TRUE(p.CheckLineDiff(right, c.Line, fore, back));
      EXPECT_EQ(ToQColor(c.RightBack), back);
    }
    EXPECT_EQ(c.LeftGutter, p.ChangeGutterLines(left, c.Line).toStdString());
    EXPECT_EQ(c.RightGutter, p.ChangeGutterLines(right, c.Line).toStdString());
  }
  EXPECT_EQ("", f.Panel.Rows()[7].Left);
  EXPECT_EQ("", f.Panel.Rows()[10].Right);
  // The caret's line is set apart.
  QColor fore, back;
  ASSERT_EQ(1, left.CaretLine());
  left.CenterLine(5);
  ASSERT_TRUE(p.CheckLineDiff(left, 5, fore, back));
  EXPECT_EQ(ToQColor(CaretLineColor(p.DiffModLineCol)), back);
}

TEST(LarchCmpPanel, AChangedPairWhoseWordsAllMatchIsMarkedAndFound) {
  // GROUP BY differs only in its tabs: it counts as a difference, so it must show as one and
  // navigation must reach it, although no word of it is coloured.
  TPanelFixture f;
  ASSERT_TRUE(f.Panel.Compare());
  EXPECT_EQ(lmChanged, f.Marks()[9]);
  for (const TWordDiff& run : f.Panel.WordDiffs())
    EXPECT_EQ(5, run.fLine) << "only the SUM line has changed words";
  f.Panel.PaneLeft().CenterLine(9);
  f.Panel.NextDiff();
  EXPECT_EQ(10, f.Panel.LastDiffFound());
}

TEST(LarchCmpPanel, BothHighlightersColourTheirSideOfTheWordRuns) {
  TPanelFixture f;
  ASSERT_TRUE(f.Panel.Compare());
  auto* left = f.Panel.findChild<TSynEdit*>("SLeft");
  auto* right = f.Panel.findChild<TSynEdit*>("SRight");
  ASSERT_TRUE(left && right);
  // Both highlighters point at the panel's own list and do not hold copies. One run describes both
  // sides, and the compare target flag tells a highlighter to read the right-hand positions.
  EXPECT_EQ(&f.Panel.WordDiffs(), left->Highlighter()->WrongWordList());
  EXPECT_EQ(&f.Panel.WordDiffs(), right->Highlighter()->WrongWordList());
  EXPECT_FALSE(left->Highlighter()->IsCompareTarget());
  EXPECT_TRUE(right->Highlighter()->IsCompareTarget());
  // The right side's run starts at "d.UnitPrice" and takes its token there.
  const std::string line = f.Panel.RightText[4];
  const TWordDiff& run = f.Panel.WordDiffs().front();
  TLarchSQLHighlight& highlighter = *right->Highlighter();
  // The line number goes in with the text because the runs are looked up by line; with another
  // number no run would match.
  highlighter.SetLine(QString::fromStdString(line), 5);
  // Token positions are zero-based and run starts one-based, hence the minus one. Testing for the
  // end of the line as well keeps the loop finite when no token starts at the run.
  while (!highlighter.GetEol() && highlighter.GetTokenPos() < run.fStartPosR - 1)
    highlighter.Next();
  EXPECT_EQ(tkDifference, highlighter.GetTokenKind());
  EXPECT_EQ(run.fRangeR, highlighter.GetTokenLen());
  // Identical texts hand no list over.
  f.Panel.RightText = f.Panel.LeftText;
  // A list left over from the previous comparison would colour words in texts that no longer
  // differ, so the pointer must be null again and not merely lead to old runs.
  ASSERT_TRUE(f.Panel.Compare());
  EXPECT_EQ(nullptr, right->Highlighter()->WrongWordList());
}

TEST(LarchCmpPanel, SyntaxColourSwitchReachesBothPanes) {
  // No comparison is made here: the switch has to work on panes that have not been filled by one
  // yet.
  TPanelFixture f;
  auto* left = f.Panel.findChild<TSynEdit*>("SLeft");
  auto* right = f.Panel.findChild<TSynEdit*>("SRight");
  ASSERT_TRUE(left && right);
  f.Panel.SetShowSyntaxColor(false);
  EXPECT_FALSE(left->SyntaxColoring);
  EXPECT_FALSE(right->SyntaxColoring);
  f.Panel.SetShowSyntaxColor(true);
  EXPECT_TRUE(left->SyntaxColoring && right->SyntaxColoring);
}

TEST(LarchCmpPanel, CentreIconsSitOnTheirRows) {
  TPanelFixture f;
  ASSERT_TRUE(f.Panel.Compare());
  f.Panel.PaneLeft().SetTopLine(1);
  const QImage column = f.Grab(f.Panel.CenterColumn());
  const int height = f.Panel.PaneLeft().LineHeight();
  const QColor center = ToQColor(f.Panel.CenterColor());
  for (int line = 1; line <= 11; ++line) {
    SCOPED_TRACE(line);
    const int y = (line - 1) * height + 8;
    // The lowest 16 pixels hold the navigation buttons and not line icons, so rows that reach into
    // them are not sampled.
    if (y >= column.height() - 16)
      break;
    // One pixel in another colour than the column is enough. The whole icon width is scanned
    // because a picture may be transparent in places.
    bool painted = false;
    for (int x = f.Panel.ImageLeft; x < f.Panel.ImageLeft + 16; ++x)
      painted = painted || column.pixelColor(x, y) != center;
    EXPECT_EQ(kViewMarks[size_t(line - 1)] != lmEqual, painted);
  }
}

TEST(LarchCmpPanel, OwnPicturesLoadAndTheDeletedIconSwaps) {
  for (const char* name : {":/cmp/IDB_CROSS", ":/cmp/IDB_DIFF", ":/cmp/IDB_BLUEARR", ":/cmp/IDB_GREENARR",
                           ":/cmp/IDB_UPARR", ":/cmp/IDB_DOWNARR"}) {
    SCOPED_TRACE(name);
    const QImage image = QIcon(name).pixmap(16, 16).toImage();
    ASSERT_FALSE(image.isNull());
    // A picture can load and still be fully transparent, so one pixel with some opacity is looked
    // for as well.
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y)
      for (int x = 0; x < image.width() && !drawn; ++x)
        drawn = qAlpha(image.pixel(x, y)) > 0;
    EXPECT_TRUE(drawn);
  }
  TPanelFixture f;
  ASSERT_TRUE(f.Panel.Compare());
  // The deleted line's icon (line 11): blue arrow, green once swapped.
  const auto icon_colour = [&] {
    const QImage column = f.Grab(f.Panel.CenterColumn());
    const int y = 10 * f.Panel.PaneLeft().LineHeight() + 8;
    return column.pixelColor(f.Panel.ImageLeft + 8, y);
  };
  const QColor blue = icon_colour();
  EXPECT_GT(blue.blue(), blue.green());
  f.Panel.SwapArrowImg(/*AIsReverse=*/true);
  const QColor green = icon_colour();
  EXPECT_GT(green.green(), green.blue());
}

TEST(LarchCmpPanel, OverviewBandsForFewAndForManyLines) {
  TPanelFixture f;
  ASSERT_TRUE(f.Panel.Compare());
  const TGraphColors& colors = f.Panel.GraphOptions().Colors();
  QWidget* overview = f.Panel.Overview();
  ASSERT_TRUE(overview->isVisible());
  QImage image = f.Grab(overview);
  // With 11 rows and at least one pixel for each, every row has a band of its own, so band n - 1
  // belongs to line n. The ASSERT guards that condition.
  const double s = double(overview->height()) / 11;
  ASSERT_GE(s, 1);
  // Line 8 (added) lies below the visible window's end only when the window is small; read
  // the colour the bands give it either way.
  const auto colour_at = [&](int ALine) { return image.pixelColor(overview->width() / 2, int((ALine - 0.5) * s)); };
  // The expected bands come from the same function that the overview's own tests check, fed with
  // the panel's real top line and window. What is tested here is that the widget paints them.
  const auto bands = OverviewBands({&kViewMarks, overview->height(), 11, f.Panel.PaneLeft().TopLine(),
                                    f.Panel.PaneLeft().LinesInWindow()},
                                   colors);
  ASSERT_EQ(11u, bands.size());
  for (int line : {5, 8, 11}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(ToQColor(bands[size_t(line - 1)].Color), colour_at(line));
  }
  // Without this the loop above would also pass if the whole strip had one colour.
  EXPECT_NE(colour_at(5), colour_at(8));

  // 3000 lines with one changed line in the middle: more lines than pixels.
  std::vector<std::string> many(3000, "SELECT 1");
  // The left text is assigned before the change is made, so only the right one has the different
  // line.
  f.Panel.LeftText = many;
  many[1500] = "SELECT 2";
  f.Panel.RightText = many;
  ASSERT_TRUE(f.Panel.Compare());
  image = f.Grab(overview);
  const double t = double(overview->height()) / 3000;
  ASSERT_LT(t, 1);
  // Index 1500 starts at nearest(1500 * t), about half way down. There the run of a single changed
  // line still has to be visible, although a line is less than a pixel high.
  EXPECT_EQ(ToQColor(colors.Different), image.pixelColor(overview->width() / 2, int(std::nearbyint(1500 * t))));
  // Near the foot the lines are equal and outside the visible window, so the plain graph colour is
  // expected.
  EXPECT_EQ(ToQColor(colors.GraphColor), image.pixelColor(overview->width() / 2, overview->height() - 3));
}

TEST(LarchCmpPanel, NavigationBeepsAtTheEndsAndItsNoticeEndsAfterTenSeconds) {
  TPanelFixture f;
  ASSERT_TRUE(f.Panel.Compare());
  std::vector<int> found;
  for (int i = 0; i < 4; ++i) {
    f.Panel.NextDiff();
    found.push_back(f.Panel.LastDiffFound());
  }
  EXPECT_EQ((std::vector<int>{5, 8, 10, 11}), found);
  EXPECT_EQ(0, f.Beeps);
  EXPECT_EQ(11, f.Panel.PaneRight().CaretLine()) << "both panes go to the difference";
  f.Panel.NextDiff();
  EXPECT_EQ(1, f.Beeps) << "the caret is on the last line";

  // The timer is created on demand, so the pointer can be tested only after a navigation has
  // started the notice.
  ASSERT_NE(nullptr, f.Timer);
  EXPECT_EQ(10000, f.Timer->Interval);
  EXPECT_TRUE(f.Panel.Notice().Showing());
  EXPECT_EQ(11, f.Panel.Notice().Line());
  QColor fore, back;
  ASSERT_TRUE(f.Panel.CheckLineDiff(f.Panel.PaneLeft(), 11, fore, back));
  EXPECT_EQ(ToQColor(CaretLineColor(f.Panel.DiffHighLineCol)), back);
  f.Timer->Fire();
  EXPECT_FALSE(f.Panel.Notice().Showing());
  ASSERT_TRUE(f.Panel.CheckLineDiff(f.Panel.PaneLeft(), 11, fore, back));
  EXPECT_EQ(ToQColor(CaretLineColor(f.Panel.DiffModLineCol)), back);

  for (int expected : {10, 8, 5}) {
    f.Panel.PrevDiff();
    EXPECT_EQ(expected, f.Panel.LastDiffFound());
  }
  f.Panel.PrevDiff();
  EXPECT_EQ(5, f.Panel.LastDiffFound()) << "nothing above: nothing happens";
  EXPECT_EQ(1, f.Beeps);
  f.Panel.PaneLeft().CenterLine(1);
  f.Panel.PrevDiff();
  EXPECT_EQ(2, f.Beeps) << "the caret is on line 1";
}

TEST(LarchCmpPanel, CtrlDownAndCtrlUpNavigateFromThePaneWithTheKeys) {
  TPanelFixture f;
  ASSERT_TRUE(f.Panel.Compare());
  QWidget* right = f.Panel.PaneRight().Widget();
  right->setFocus();
  // The key goes to the right pane's widget and has to reach the panel's navigation, where the
  // editor would otherwise only scroll. Keys and button share one position: after 5, 8 and back to
  // 5, the click goes on to 8.
  QTest::keyClick(right, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(5, f.Panel.LastDiffFound());
  QTest::keyClick(right, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(8, f.Panel.LastDiffFound());
  QTest::keyClick(right, Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(5, f.Panel.LastDiffFound());
  f.Panel.NextDiffButton()->click();
  EXPECT_EQ(8, f.Panel.LastDiffFound());
}

TEST(LarchCmpPanel, ZoomStopsAtThreeAndRevertGivesNine) {
  TPanelFixture f;
  ASSERT_TRUE(f.Panel.Compare());
  EXPECT_EQ(9, f.Panel.FontSize());
  // Six steps lead from 9 to 3 and the remaining four change nothing. Both panes must agree at
  // each stage, or their rows would no longer line up.
  for (int i = 0; i < 10; ++i)
    f.Panel.mZoomOut();
  EXPECT_EQ(3, f.Panel.PaneLeft().FontSize());
  EXPECT_EQ(3, f.Panel.PaneRight().FontSize());
  // Zoom takes a number of steps and counts from the size now in force: 3 + 4 = 7. Restoring goes
  // to 9 directly, whatever the size was before.
  f.Panel.Zoom(4);
  EXPECT_EQ(7, f.Panel.PaneRight().FontSize());
  f.Panel.mRestoreZoom();
  EXPECT_EQ(9, f.Panel.PaneLeft().FontSize());
  EXPECT_EQ(9, f.Panel.PaneRight().FontSize());
}

TEST(LarchCmpPanel, WheelAndScrollKeepThePanesTogether) {
  TPanelFixture f;
  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i)
    lines.push_back("SELECT " + std::to_string(i));
  f.Panel.LeftText = lines;
  lines[150] = "SELECT 'changed'";
  f.Panel.RightText = lines;
  ASSERT_TRUE(f.Panel.Compare());
  TCmpPane& left = f.Panel.PaneLeft();
  TCmpPane& right = f.Panel.PaneRight();
  // Each pane is moved in turn, which shows that the link works in both directions and that the
  // answering scroll does not push the first pane away again.
  left.SetTopLine(50);
  EXPECT_EQ(50, right.TopLine());
  right.SetTopLine(80);
  EXPECT_EQ(80, left.TopLine());

  QWidget* viewport = right.Viewport();
  const QPoint local(20, 20);
  // An angle of -120 is one notch downwards. sendEvent returns only after the event has been
  // handled, so the new top line can be read straight away.
  QWheelEvent wheel(local, viewport->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
  // The system's wheel setting differs between machines, so the distance is computed from it and
  // not written down.
  const int lines_per_notch = WheelLinesPerNotch(QApplication::wheelScrollLines(), left.LinesInWindow());
  EXPECT_EQ(80 + lines_per_notch, left.TopLine());
  EXPECT_EQ(left.TopLine(), right.TopLine());
  // Half a notch does not scroll; the second half does.
  bool handled = false;
  // The half notch reports handled although nothing moves: it has been stored, and passing it on
  // would let another widget scroll as well. The next 60 completes the notch and brings the panes
  // back up to 80.
  f.Panel.DoMouseWheelScroll(60, viewport->mapToGlobal(local), handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(80 + lines_per_notch, left.TopLine());
  f.Panel.DoMouseWheelScroll(60, viewport->mapToGlobal(local), handled);
  EXPECT_EQ(80, left.TopLine());
  EXPECT_EQ(80, right.TopLine());
  // Away from the panes the wheel is not the panel's.
  handled = false;
  f.Panel.DoMouseWheelScroll(-120, f.Panel.CenterColumn()->mapToGlobal(QPoint(2, 2)), handled);
  EXPECT_FALSE(handled);
}

TEST(LarchCmpPanel, APressOnTheOverviewGoesThereInBothPanes) {
  TPanelFixture f;
  std::vector<std::string> lines;
  for (int i = 0; i < 400; ++i)
    lines.push_back("SELECT " + std::to_string(i));
  f.Panel.LeftText = lines;
  f.Panel.RightText = lines;
  ASSERT_TRUE(f.Panel.Compare());
  QWidget* overview = f.Panel.Overview();
  const int y = overview->height() / 2;
  QTest::mouseClick(overview, Qt::LeftButton, Qt::NoModifier, QPoint(5, y));
  // OverviewLineAt gives a zero-based index and the caret line is one-based, hence the plus one.
  const int line = OverviewLineAt(y, overview->height(), 400) + 1;
  TCmpPane& left = f.Panel.PaneLeft();
  EXPECT_EQ(line, left.CaretLine());
  // The line only has to be somewhere in the window. Where exactly centring puts it depends on the
  // height of the window.
  EXPECT_LE(left.TopLine(), line);
  EXPECT_GE(left.TopLine() + left.LinesInWindow(), line);
  EXPECT_EQ(left.TopLine(), f.Panel.PaneRight().TopLine());
}

TEST(LarchCmpPanel, DifferencesOnlyViewAndBack) {
  TPanelFixture f;
  ASSERT_TRUE(f.Panel.Compare());
  QAction item;
  item.setCheckable(true);
  item.setChecked(true);
  // The handler takes the wanted state from the item's check mark, so the test sets the mark
  // before each call.
  f.Panel.mSetDiff(&item);
  EXPECT_TRUE(f.Panel.IsHintVisible());
  EXPECT_EQ("  Displaying differences only", f.Panel.HintText());
  EXPECT_EQ((std::vector<TLineMark>{lmChanged, lmAdded, lmChanged, lmDeleted}), f.Marks());
  EXPECT_EQ(4, f.Panel.PaneLeft().LineCount());
  // Each shown line keeps its number in its own text.
  const std::vector<std::pair<std::string, std::string>> gutters{{"5", "5"}, {"", "8"}, {"9", "10"}, {"10", ""}};
  for (int line = 1; line <= 4; ++line) {
    SCOPED_TRACE(line);
    EXPECT_EQ(gutters[size_t(line - 1)].first, f.Panel.ChangeGutterLines(f.Panel.PaneLeft(), line).toStdString());
    EXPECT_EQ(gutters[size_t(line - 1)].second,
              f.Panel.ChangeGutterLines(f.Panel.PaneRight(), line).toStdString());
  }
  ASSERT_FALSE(f.Panel.WordDiffs().empty());
  // The changed SUM line was row 5 in the full view and is row 1 here. Runs that kept the old
  // number would colour the wrong line or none.
  EXPECT_EQ(1, f.Panel.WordDiffs().front().fLine) << "the runs carry the shorter listing's lines";

  item.setChecked(false);
  f.Panel.mSetDiff(&item);
  EXPECT_FALSE(f.Panel.IsHintVisible());
  EXPECT_EQ(kViewMarks, f.Marks());
  // Without an item there is no state to read, so the view stays as it is.
  f.Panel.mSetDiff(nullptr);
  EXPECT_EQ(kViewMarks, f.Marks());
}

TEST(LarchCmpPanel, EmptyAndOneSidedTexts) {
  TPanelFixture f;
  f.Panel.LeftText.clear();
  f.Panel.RightText.clear();
  // Two empty texts are a valid comparison and not a failure. It finds nothing, so the buttons
  // stay hidden and navigation does not even beep.
  ASSERT_TRUE(f.Panel.Compare());
  EXPECT_EQ(0, f.Panel.DiffCount());
  EXPECT_FALSE(f.Panel.NextDiffButton()->isVisible());
  f.Panel.NextDiff();
  EXPECT_EQ(0, f.Beeps) << "nothing to navigate";

  f.Panel.LeftText = FixtureLines("view_source.sql");
  ASSERT_TRUE(f.Panel.Compare());
  // The texts share nothing, so each of the 10 left lines is a deleted one and the right pane
  // consists of placeholders without numbers.
  EXPECT_EQ(10, f.Panel.DiffCount());
  EXPECT_EQ(std::vector<TLineMark>(10, lmDeleted), f.Marks());
  QColor fore, back;
  for (int line : {1, 10}) {
    ASSERT_TRUE(f.Panel.CheckLineDiff(f.Panel.PaneRight(), line, fore, back));
    EXPECT_EQ("", f.Panel.ChangeGutterLines(f.Panel.PaneRight(), line).toStdString());
  }
  EXPECT_EQ(ToQColor(f.Panel.DiffDelLineCol), back);
}

TEST(LarchCmpPanel, LineBreakDifferencesShowAsBarsInTheCentre) {
  TPanelFixture f;
  f.Panel.LeftText = {"SELECT 1", "FROM t", "WHERE x = 1"};
  f.Panel.RightText = f.Panel.LeftText;
  ASSERT_TRUE(f.Panel.Compare());
  EXPECT_EQ(0, f.Panel.DiffCount());
  EXPECT_FALSE(f.Panel.NextDiffButton()->isVisible());
  EXPECT_TRUE(f.Panel.FindCRLFDiff("SELECT 1\r\nFROM t\r\nWHERE x = 1", "SELECT 1\nFROM t\nWHERE x = 1"));
  EXPECT_EQ((std::vector<int32_t>{2, 2, 0}), f.Panel.HiddenDiff());
  const QImage column = f.Grab(f.Panel.CenterColumn());
  const int height = f.Panel.PaneLeft().LineHeight();
  const QColor center = ToQColor(f.Panel.CenterColor());
  // Whether anything is drawn in columns From..To of a line's middle row.
  const auto drawn = [&](int AFrom, int ATo, int ALine) {
    for (int x = AFrom; x <= ATo; ++x)
      if (column.pixelColor(x, (ALine - 1) * height + height / 2) != center)
        return true;
    return false;
  };
  const int width = column.width();
  EXPECT_TRUE(drawn(width - 5, width - 1, 1)) << "the left text has the carriage return: right edge";
  EXPECT_TRUE(drawn(width - 5, width - 1, 2));
  // The left edge stays empty, since the side of the bar is what tells which text has the carriage
  // return.
  EXPECT_FALSE(drawn(0, 5, 1));
  EXPECT_FALSE(drawn(width - 5, width - 1, 3));
  EXPECT_FALSE(f.Panel.FindCRLFDiff("SELECT 1", "select 1")) << "letter case only";
}

TEST(LarchCmpPanel, MenuCommandsActOnTheActivePane) {
  TPanelFixture f;
  ASSERT_TRUE(f.Panel.Compare());
  QMenu* menu = f.Panel.CmpPopMenu();
  EXPECT_EQ("popLarchPMenu", menu->objectName().toStdString());
  std::vector<std::string> items;
  for (QAction* action : menu->actions())
    items.push_back(action->text().toStdString());
  EXPECT_EQ((std::vector<std::string>{"Cu&t", "&Copy", "&Paste", "Select &All"}), items);
  // Cut and Paste change text and are switched off, while Copy at index 1 only reads it and stays
  // available.
  f.Panel.SetReadOnly(true);
  EXPECT_FALSE(menu->actions()[0]->isEnabled());
  EXPECT_TRUE(menu->actions()[1]->isEnabled());
  EXPECT_FALSE(menu->actions()[2]->isEnabled());

  // Without a selection Copy takes the whole pane and leaves the selection as it was.
  f.Focus(f.Panel.PaneRight());
  f.Panel.PaneRight().CenterLine(3);
  ASSERT_EQ(&f.Panel.PaneRight(), &f.Panel.ActivePane());
  f.Panel.mCopy();
  std::string whole = f.Panel.PaneRight().Text();
  // Carriage returns are removed from both sides of the comparison, so that only the text counts
  // and not the kind of line break the clipboard hands back.
  std::erase(whole, '\r');
  EXPECT_EQ(whole, QApplication::clipboard()->text().remove('\r').toStdString());
  EXPECT_FALSE(f.Panel.PaneRight().HasSelection());
  // The join exists only in the right text, so finding it proves that this pane's text was the one
  // compared with the clipboard.
  EXPECT_NE(std::string::npos, f.Panel.PaneRight().Text().find("LEFT JOIN dbo.Customers"));
}

// The context menu's shortcuts are the panes' keys: Ctrl+C in a pane without a selection copies
// the whole pane (not the editor's caret line), Ctrl+A selects the pane under the pointer.
TEST(LarchCmpPanel, TheMenusCopyAndSelectAllShortcutsWorkInThePanes) {
  TPanelFixture f;
  ASSERT_TRUE(f.Panel.Compare());
  f.Focus(f.Panel.PaneRight());
  f.Panel.PaneRight().CenterLine(3);
  // Text left on the clipboard by an earlier copy could satisfy the check below, so it is emptied
  // before the key is pressed.
  QApplication::clipboard()->clear();
  QTest::keyClick(f.Panel.PaneRight().Widget(), Qt::Key_C, Qt::ControlModifier);
  std::string whole = f.Panel.PaneRight().Text();
  std::erase(whole, '\r');
  EXPECT_EQ(whole, QApplication::clipboard()->text().remove('\r').toStdString());
  EXPECT_FALSE(f.Panel.PaneRight().HasSelection());

  // The pointer over the left pane: Ctrl+A in the right one selects the left one.
  QWidget* left = f.Panel.PaneLeft().Widget();
  QCursor::setPos(left->mapToGlobal(left->rect().center()));
  // Some platforms ignore a request to move the pointer. The check runs only if the pointer has
  // really arrived over the left pane.
  if (f.Panel.PaneLeft().Widget()->rect().contains(left->mapFromGlobal(QCursor::pos()))) {
    QTest::keyClick(f.Panel.PaneRight().Widget(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(f.Panel.PaneLeft().HasSelection());
    EXPECT_FALSE(f.Panel.PaneRight().HasSelection());
  }
  // A right click on a pane pops the menu up there, and its commands act on that pane, even
  // while the other one has the focus.
  f.Panel.PaneLeft().SetSelection({1, 1}, {1, 1});
  // Both selections are reduced to nothing, so that a selection seen at the end can come only from
  // the last Ctrl+A.
  f.Panel.PaneRight().SetSelection({1, 1}, {1, 1});
  f.Focus(f.Panel.PaneRight());
  QContextMenuEvent menu_event(QContextMenuEvent::Mouse, QPoint(5, 5), left->mapToGlobal(QPoint(5, 5)));
  // The event goes to the viewport, the inner widget that is under the mouse in real use. The
  // handler has to return with the menu still open; a menu that ran its own loop would hold the
  // test here.
  QApplication::sendEvent(f.Panel.PaneLeft().Viewport(), &menu_event);
  EXPECT_TRUE(f.Panel.CmpPopMenu()->isVisible());
  EXPECT_EQ(&f.Panel.PaneLeft(), &f.Panel.ActivePane());
  f.Panel.CmpPopMenu()->hide();
  // Away from both panes, Ctrl+A selects the active one.
  QCursor::setPos(f.Panel.mapToGlobal(QPoint(-50, -50)));
  QTest::keyClick(f.Panel.PaneRight().Widget(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(f.Panel.PaneRight().HasSelection());
}

TEST(LarchCmpPanel, FindSearchesThePaneThatWasActive) {
  TPanelFixture f;
  ASSERT_TRUE(f.Panel.Compare());
  // The dialog is made at the first search and not together with the panel, so a panel that is
  // never searched does not carry one.
  EXPECT_EQ(nullptr, f.Panel.FindDialog());
  f.Focus(f.Panel.PaneRight());
  f.Panel.mFind();
  auto* dialog = dynamic_cast<TfReplaceDlg*>(f.Panel.FindDialog());
  ASSERT_NE(nullptr, dialog);
  dialog->FindBox()->setCurrentText("Customers");
  // The hit is selected in the right pane's editor, which shows that opening the dialog did not
  // make the search lose the pane it was started from.
  dialog->DoFind(false);
  EXPECT_EQ("Customers", f.Panel.findChild<TSynEdit*>("SRight")->SelectedText());
  // Again, now from the left pane: the same text is searched there.
  dialog->FindBox()->setCurrentText("UnitPrice");
  // The pane changes between the two searches while the dialog stays the same, so the target has
  // to be chosen again for each search.
  f.Focus(f.Panel.PaneLeft());
  f.Panel.mFindNext();
  EXPECT_EQ("UnitPrice", f.Panel.findChild<TSynEdit*>("SLeft")->SelectedText());
  // A new comparison empties the search text.
  ASSERT_TRUE(f.Panel.Compare());
  EXPECT_TRUE(dialog->FindBox()->currentText().isEmpty());
}

TEST(LarchCmpPanel, SearchTermsInBothPanesAndAFailingPatternToldOnce) {
  TPanelFixture f;
  ASSERT_TRUE(f.Panel.Compare());
  TSynEdit* left = f.Panel.findChild<TSynEdit*>("SLeft");
  TSynEdit* right = f.Panel.findChild<TSynEdit*>("SRight");
  f.Panel.AddSearchTerm("orderid", THighlightOperator::hoContains, /*AIgnoreCase=*/true);
  // One call adds the term to both panes. Row 6 contains the name twice on either side, in another
  // letter case than the term, so two hits also show that case is ignored.
  for (TSynEdit* pane : {left, right}) {
    ASSERT_EQ(1u, pane->SearchHighlight().SearchList().size());
    EXPECT_EQ(2u, pane->SearchHighlight().LineHits(pane->LineQText(6)).size());
    EXPECT_EQ(f.Panel.SearchHighlightColor().Background, pane->SearchHighlight().Attribute()->Background());
  }
  // Entering a pane clears the terms, unless the host keeps them.
  f.Panel.ChangeClear(true);
  f.Focus(f.Panel.PaneRight());
  EXPECT_EQ(1u, right->SearchHighlight().SearchList().size());
  f.Panel.ChangeClear(false);
  f.Focus(f.Panel.PaneLeft());
  EXPECT_TRUE(left->SearchHighlight().SearchList().empty());
  EXPECT_TRUE(right->SearchHighlight().SearchList().empty());

  // The pattern has an unclosed group and bracket, so it cannot be compiled. Both panes are
  // painted before the notice is read, since each holds the term and either could report it.
  f.Panel.AddSearchTerm("([", THighlightOperator::hoRegEx, /*AIgnoreCase=*/false);
  left->grab();
  right->grab();
  EXPECT_TRUE(f.Panel.IsHintVisible());
  EXPECT_NE(std::string::npos, f.Panel.HintText().find("\"([\" failed as RegEx")) << f.Panel.HintText();
  f.Panel.HideHint();
  // Painting happens again and again, so a notice for each pass would come back as soon as the
  // user closed it.
  left->grab();
  EXPECT_FALSE(f.Panel.IsHintVisible()) << "told once";
}

// A pane over the panel's own that cannot take lines while Broken is set.
class TBrokenPane : public TCmpPane {
public:
  // The panel sets its handlers on this object, but the inner pane calls its own. The lambdas
  // bridge the two and look the outer handler up at the moment of the call, so one set later is
  // still found. Where none is set, a line has no special colour and the gutter shows the plain
  // line number. They capture this, so the object must stay where it was created.
  explicit TBrokenPane(std::unique_ptr<TCmpPane> AInner) : FInner(std::move(AInner)) {
    FInner->OnLineColors = [this](int L, QColor& F, QColor& B) { return OnLineColors && OnLineColors(L, F, B); };
    FInner->OnGutterText = [this](int L) { return OnGutterText ? OnGutterText(L) : QString::number(L); };
    FInner->OnTopLineChanged = [this] { if (OnTopLineChanged) OnTopLineChanged(); };
    FInner->OnLeftCharChanged = [this] { if (OnLeftCharChanged) OnLeftCharChanged(); };
    FInner->OnCommand = [this] { if (OnCommand) OnCommand(); };
  }
  // Starts as true so that the first comparison fails; the test clears it through a pointer it
  // keeps.
  bool Broken = true;
  // Hands out the inner pane's widget, so the panel places and shows the real editor. Apart from
  // SetLines, the methods only pass their call on.
  QWidget* Widget() override { return FInner->Widget(); }
  QWidget* Viewport() override { return FInner->Viewport(); }
  // Throws before the inner pane is touched, so its old lines stay whole. The count in the message
  // lets the test see that the exception's own text reaches the user.
  void SetLines(std::vector<std::string> ALines) override {
    if (Broken)
      throw std::runtime_error("the pane cannot take " + std::to_string(ALines.size()) + " lines");
    FInner->SetLines(std::move(ALines));
  }
  int LineCount() const override { return FInner->LineCount(); }
  std::string Text() const override { return FInner->Text(); }
  int TopLine() const override { return FInner->TopLine(); }
  void SetTopLine(int A) override { FInner->SetTopLine(A); }
  int LeftChar() const override { return FInner->LeftChar(); }
  void SetLeftChar(int A) override { FInner->SetLeftChar(A); }
  int LinesInWindow() const override { return FInner->LinesInWindow(); }
  int LineHeight() const override { return FInner->LineHeight(); }
  int CaretLine() const override { return FInner->CaretLine(); }
  void CenterLine(int A) override { FInner->CenterLine(A); }
  int FontSize() const override { return FInner->FontSize(); }
  void SetFontSize(int A) override { FInner->SetFontSize(A); }
  void SetFontFamily(const QString& A) override { FInner->SetFontFamily(A); }
  void SetReadOnly(bool A) override { FInner->SetReadOnly(A); }
  void SetTabWidth(int A) override { FInner->SetTabWidth(A); }
  int TabWidth() const override { return FInner->TabWidth(); }
  void SetGutterVisible(bool A) override { FInner->SetGutterVisible(A); }
  void SetGutterDigits(int A) override { FInner->SetGutterDigits(A); }
  void SetWordDiffs(const std::vector<TWordDiff>* A) override { FInner->SetWordDiffs(A); }
  void SetSyntaxColor(bool A) override { FInner->SetSyntaxColor(A); }
  void SetShowSpecialChars(bool A) override { FInner->SetShowSpecialChars(A); }
  void SetSQLStyle(TProcessStyle A) override { FInner->SetSQLStyle(A); }
  void SetDifferenceLook(const QColor& A, bool B) override { FInner->SetDifferenceLook(A, B); }
  void SetExceptionColor(const QColor& A) override { FInner->SetExceptionColor(A); }
  void SetBracketPaint(bool A, const QColor& F, const QColor& B) override { FInner->SetBracketPaint(A, F, B); }
  bool HasSelection() const override { return FInner->HasSelection(); }
  TBufferCoord SelStart() const override { return FInner->SelStart(); }
  TBufferCoord SelEnd() const override { return FInner->SelEnd(); }
  void SetSelection(TBufferCoord A, TBufferCoord B) override { FInner->SetSelection(A, B); }
  void SelectAll() override { FInner->SelectAll(); }
  void CopyToClipboard() override { FInner->CopyToClipboard(); }
  void CutToClipboard() override { FInner->CutToClipboard(); }
  void PasteFromClipboard() override { FInner->PasteFromClipboard(); }
  void AddSearchTerm(const QString& V, THighlightOperator O, bool C, const QColor& F, const QColor& B) override {
    FInner->AddSearchTerm(V, O, C, F, B);
  }
  void AddSearchRegEx(TRegExEvent A) override { FInner->AddSearchRegEx(std::move(A)); }
  void ClearSearchTerms() override { FInner->ClearSearchTerms(); }
  TSearchTarget& SearchTarget() override { return FInner->SearchTarget(); }
  void Repaint() override { FInner->Repaint(); }

private:
  // Owned here, so that the editor goes when the panel lets go of this pane.
  std::unique_ptr<TCmpPane> FInner;
};

TEST(LarchCmpPanel, ACompareThatFailsSaysWhyAndThePanelStaysUsable) {
  TPanelFixture f;
  auto broken = std::make_unique<TBrokenPane>(MakeEditorPane(/*ACompareTarget=*/true));
  // The pointer is taken before ownership moves into the panel, and it stays valid as long as the
  // panel keeps this pane.
  TBrokenPane* pane = broken.get();
  f.Panel.SetPaneRight(std::move(broken));
  // One editor for the left pane and one inside the new right pane. A third would mean that the
  // old right pane was still a child of the panel.
  EXPECT_EQ(2, f.Panel.findChildren<TSynEdit*>().size()) << "the replaced pane has gone";
  EXPECT_FALSE(f.Panel.Compare());
  EXPECT_TRUE(f.Panel.IsHintVisible());
  // Compare catches the exception, returns false and puts its text behind a fixed opening. The
  // number is 11 and not 10, because the pane is given the rows with the placeholder included.
  EXPECT_EQ("  The texts could not be compared: the pane cannot take 11 lines", f.Panel.HintText());
  pane->Broken = false;
  EXPECT_TRUE(f.Panel.Compare());
  EXPECT_FALSE(f.Panel.IsHintVisible()) << "the failure's notice goes with the next comparison";
  EXPECT_EQ(11, pane->LineCount());
  // Navigation works on the records of the successful second run, so the failed one has left
  // nothing behind that gets in its way.
  f.Panel.NextDiff();
  EXPECT_EQ(5, f.Panel.LastDiffFound());
}

TEST(LarchCmpPanel, ThemeListReachesTheOverviewAndSearchColours) {
  TPanelFixture f;
  // Registering comes first, because applying a theme can only reach the panel's colours once
  // their entries are known. The registration is shared by the whole process and is taken back at
  // the end; the checks in between are EXPECTs, which do not leave the test early.
  LarchThemeRegister();
  TThemeMgr::Instance()->ApplyTheme(&f.Panel);
  // Both values differ from a new panel's 0x808080 and 0xFFFCEC, so they can only have come from
  // the theme.
  EXPECT_EQ(0x00A5FF, f.Panel.GraphOptions().Different());
  EXPECT_EQ(ToQColor(0xA8DADB), f.Panel.SearchHighlightColor().Background);
  LarchThemeUnregister();
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// What a new panel is before a host touches it: its settings, its own buttons and the text
// the left pane shows until the first comparison.
TEST(LarchCmpPanel, ANewPanelsDefaultsButtonsAndFirstText) {
  // Built directly and not through the fixture, which would already have set texts, callbacks and
  // a size.
  TLarchCmpPanel panel;
  panel.show();
  test::ProcessEventsNow();
  EXPECT_EQ(0xA8DADB, panel.CenterColor());
  EXPECT_TRUE(panel.CenterShow());
  EXPECT_EQ(30, panel.CenterWidth());
  EXPECT_EQ(30, panel.GraphWidth());
  EXPECT_EQ(5, panel.ImageLeft);
  EXPECT_EQ(0xEDFAE7, panel.DiffModLineCol);
  EXPECT_EQ(0x808080, panel.DiffAddLineCol);
  EXPECT_EQ(0x808080, panel.DiffDelLineCol);
  EXPECT_EQ(0x00FFFF, panel.DiffHighLineCol);
  EXPECT_TRUE(panel.AutoGraph);
  EXPECT_TRUE(panel.DiffBtnsShow);
  EXPECT_TRUE(panel.IgnoreCase);
  EXPECT_FALSE(panel.IgnoreTabs);
  EXPECT_FALSE(panel.IgnoreSpaces);
  EXPECT_FALSE(panel.ShowOnlyDiffs);
  EXPECT_FALSE(panel.ReadOnly());
  EXPECT_TRUE(panel.ShowLineNums());
  EXPECT_TRUE(panel.ShowSyntaxColor());
  // The panel had no tab width of its own, so it took its left pane's.
  EXPECT_EQ(panel.PaneLeft().TabWidth(), panel.TabWidth());
  EXPECT_EQ(9, panel.FontSize());
  EXPECT_EQ(ToQColor(0xFFFCEC), panel.SearchHighlightColor().Background);
  EXPECT_EQ(QColor(Qt::black), panel.SearchHighlightColor().Foreground);

  struct TButtonCase {
    QToolButton* Button;
    const char* Name;
    const char* Hint;
    int X;
  };
  // Each button is 14 pixels wide: the first covers x 1 to 14 and the second 16 to 29, which just
  // fits the column's 30.
  for (const TButtonCase& c : {TButtonCase{panel.PrevDiffButton(), "BtnDiffPrev", "Find the previous difference", 1},
                               TButtonCase{panel.NextDiffButton(), "BtnDiffNext", "Find the next difference", 16}}) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Name, c.Button->objectName().toStdString());
    EXPECT_EQ(c.Hint, c.Button->toolTip().toStdString());
    EXPECT_EQ(QSize(14, 14), c.Button->size());
    EXPECT_EQ(c.X, c.Button->x());
    EXPECT_EQ(panel.CenterColumn(), c.Button->parentWidget());
    // isHidden asks about the button itself, whereas isVisible would also be false if only a
    // parent were hidden.
    EXPECT_TRUE(c.Button->isHidden()) << "hidden until a comparison finds differences";
  }
  EXPECT_EQ("SLeft", panel.PaneLeft().Widget()->objectName().toStdString());
  EXPECT_EQ("SRight", panel.PaneRight().Widget()->objectName().toStdString());
  std::string first = panel.PaneLeft().Text();
  std::erase(first, '\r');
  EXPECT_EQ("You must use \ntwo highlighters\nto ensure both sides\nare coloured correctly", first);
  EXPECT_EQ(0, panel.PaneRight().LineCount());
  EXPECT_FALSE(panel.IsHintVisible());
}

// The overview's and the line numbers' menu handlers, the centre column switched off, and the
// resize rule that puts the centre column in the middle of what the overview leaves.
TEST(LarchCmpPanel, OverviewAndNumberHandlersAndTheResizeLayout) {
  TPanelFixture f;
  int resizes = 0;
  f.Panel.OnOverallResize = [&resizes] { ++resizes; };
  ASSERT_TRUE(f.Panel.Compare());
  ASSERT_TRUE(f.Panel.GraphVisible()) << "AutoGraph shows the overview";
  QAction graph;
  graph.setCheckable(true);
  graph.setChecked(true);
  // This handler flips the state itself and writes it back to the item: a checked item comes out
  // unchecked and the overview disappears. The one for the differences-only view reads the mark
  // instead.
  f.Panel.mSetGraph(&graph);
  EXPECT_FALSE(graph.isChecked());
  EXPECT_FALSE(f.Panel.GraphVisible());
  f.Panel.mSetGraph(nullptr);
  EXPECT_FALSE(f.Panel.GraphVisible()) << "only a menu item is taken";

  // The odd width brings the rounding into play: 801 / 2 is 400, less 15 gives 385 for the centre
  // column.
  f.Panel.resize(801, 400);
  test::ProcessEventsNow();
  EXPECT_GE(resizes, 1);
  QWidget* center = f.Panel.CenterColumn();
  // No overview: the left pane's holder ends at half the width less half the centre column.
  EXPECT_EQ(801 / 2 - 30 / 2, center->x());
  EXPECT_EQ(30, center->width());
  f.Panel.ShowGraph(true);
  // The overview takes 30 pixels, half of which comes off each pane, so the column moves from 385
  // to 370. No events are processed in between, so ShowGraph has to lay the columns out itself.
  EXPECT_EQ(801 / 2 - 30 / 2 - 30 / 2, center->x());
  EXPECT_EQ(801 - 30, f.Panel.Overview()->x()) << "the overview keeps to the right edge";

  // Called twice, because the command flips the line numbers and has to bring them back.
  f.Panel.mHideNums();
  EXPECT_FALSE(f.Panel.ShowLineNums());
  f.Panel.mHideNums();
  EXPECT_TRUE(f.Panel.ShowLineNums());

  f.Panel.SetCenterShow(false);
  EXPECT_FALSE(center->isVisible());
  EXPECT_EQ(1, center->width()) << "the column shrinks to one pixel";
  f.Panel.SetCenterShow(true);
  EXPECT_FALSE(center->isVisible()) << "turning it on again restores only the painting";
}

// The notice bar takes its strip above the columns while it shows, the panes share what the
// columns leave, and the navigation buttons keep to the centre column's foot through a resize.
TEST(LarchCmpPanel, TheNoticeBarPushesTheColumnsDownAndTheButtonsKeepToTheFoot) {
  TPanelFixture f;
  f.Panel.ShowGraph(false);
  f.Panel.resize(801, 400);
  test::ProcessEventsNow();
  QWidget* center = f.Panel.CenterColumn();
  // The holders that surround the panes are measured, since it is they that the panel's layout
  // places.
  QWidget* left = f.Panel.PaneLeft().Widget()->parentWidget();
  QWidget* right = f.Panel.PaneRight().Widget()->parentWidget();
  // The right holder takes whatever is left, odd pixel included: at width 801 the left one gets
  // 385 and the right one 801 - 385 - 30 = 386. Button positions are relative to the centre
  // column, so the strip's height comes off them as well: 400 - 18 - 16 = 366.
  const auto expect_columns = [&](int ATop, int AWidth, int AHeight) {
    const int middle = AWidth / 2 - 30 / 2;
    EXPECT_EQ(QRect(0, ATop, middle, AHeight - ATop), left->geometry());
    EXPECT_EQ(QRect(middle, ATop, 30, AHeight - ATop), center->geometry());
    EXPECT_EQ(QRect(middle + 30, ATop, AWidth - middle - 30, AHeight - ATop), right->geometry());
    EXPECT_EQ(QPoint(1, AHeight - ATop - 16), f.Panel.PrevDiffButton()->pos());
    EXPECT_EQ(QPoint(16, AHeight - ATop - 16), f.Panel.NextDiffButton()->pos());
  };
  {
    SCOPED_TRACE("no notice");
    expect_columns(0, 801, 400);
  }
  // The columns are checked right after this call, without waiting for events, so showing the
  // notice must move them at once. The same holds for hiding it.
  f.Panel.ShowHint("A notice");
  {
    SCOPED_TRACE("the notice shows");
    expect_columns(18, 801, 400);
  }
  // Resizing while the notice shows must keep the 18 pixels at the top; a layout that began at 0
  // again would put the columns under the bar.
  f.Panel.resize(600, 300);
  test::ProcessEventsNow();
  {
    SCOPED_TRACE("resized under the notice");
    expect_columns(18, 600, 300);
  }
  f.Panel.HideHint();
  {
    SCOPED_TRACE("the notice gone");
    expect_columns(0, 600, 300);
  }
}

} // namespace
} // namespace orv::ui
