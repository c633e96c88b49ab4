// The compare panel's parts that need no painting: overview bands, centre column shapes,
// navigation over the line records, zoom steps, gutter numbers, the wheel and the notice.

#include "ui/widgets/cmp_center_column.h"
#include "ui/widgets/cmp_navigation.h"
#include "ui/widgets/cmp_notice.h"
#include "ui/widgets/cmp_overview.h"
#include "ui/widgets/graph_settings.h"

#include "ui/theme/color_procs.h"

#include "ui/widgets/manual_notice_timer.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

using enum TLineMark;
using test::TManualTimer;

// Assign takes over the five colours as one unit and raises Changed once for them, so a listener
// is told once and not five times. The source holds the distinct values 1 to 5, which makes two
// colours crossed in the copy show up.
TEST(GraphSettings, DefaultsAssignAndBrighterColors) {
  TGraphSettings settings, other;
  EXPECT_EQ(0xF0FBFF, settings.GraphColor());
  EXPECT_EQ(0x008000, settings.LeftEmpty());
  EXPECT_EQ(0xFF0000, settings.RightEmpty());
  EXPECT_EQ(0x808080, settings.Different());
  EXPECT_EQ(0x0000FF, settings.Scroller());
  other.SetGraphColor(1);
  other.SetLeftEmpty(2);
  other.SetRightEmpty(3);
  other.SetDifferent(4);
  other.SetScroller(5);
  int changes = 0;
  QObject::connect(&settings, &TGraphSettings::Changed, [&] { ++changes; });
  settings.Assign(other);
  EXPECT_EQ(other.Colors(), settings.Colors());
  EXPECT_EQ(1, changes);
  struct TCase {
    TColor In, Out;
  };
  // Luminance 0..240 raised by 40: black becomes 40/240 grey, white cannot rise.
  const TCase cases[] = {{0x000000, 0x2A2A2A}, {0xFFFFFF, 0xFFFFFF}, {0x808080, 0xAAAAAA}};
  // Mid grey traced: 128 of 255 is luminance 120 of 240, raised by 40 it is 160, and 160 * 255 /
  // 240 is 170, or 0xAA in each channel.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.In);
    EXPECT_EQ(c.Out, TGraphSettings::AsBrighterColor(c.In));
  }
  // The hue has to survive exactly, while the luminance may be off by one because the colour
  // passes through whole RGB bytes on its way.
  const THLS before = ColorRGBToHLS(0x008000), after = ColorRGBToHLS(TGraphSettings::AsBrighterColor(0x008000));
  EXPECT_EQ(before.H, after.H);
  EXPECT_NEAR(before.L + 40, after.L, 1);
}

TEST(CmpOverview, EveryLineIsABandWhenThereAreMorePixelsThanLines) {
  const TGraphColors colors;
  const auto bright = TGraphSettings::AsBrighterColor;
  const std::vector<TLineMark> marks{lmEqual, lmChanged, lmAdded, lmDeleted};
  // s = 2.5: tops and heights round halves to the even neighbour.
  const auto bands = OverviewBands({&marks, 10, 4, 1, 1}, colors);
  // A band's height is the rounded s plus one: 2.5 rounds to 2 and gives 3, and s = 10 below gives
  // 11. Without the extra pixel there would be a gap where rounded tops lie 3 pixels apart, as
  // from 5 to 8.
  const std::vector<TOverviewBand> expected{
      {0, 3, colors.Scroller}, // visible, equal
      {2, 3, bright(colors.Different)}, // visible: top line + lines in window counts too
      {5, 3, colors.LeftEmpty},
      {8, 3, colors.RightEmpty},
  };
  EXPECT_EQ(expected, bands);
  const auto whole = OverviewBands({&marks, 40, 4, 3, 0}, colors);
  ASSERT_EQ(4u, whole.size());
  EXPECT_EQ((TOverviewBand{20, 11, bright(colors.LeftEmpty)}), whole[2]);
  EXPECT_EQ((TOverviewBand{30, 11, colors.RightEmpty}), whole[3]);
}

TEST(CmpOverview, RunsShareABandWhenThereAreMoreLinesThanPixels) {
  const TGraphColors colors;
  // 10 lines over 4 pixels: s = 0.4, and after a difference run nearest(2.5) - 1 = 1 line is
  // passed over (here the changed line 6).
  const std::vector<TLineMark> marks{lmEqual, lmEqual, lmEqual, lmAdded, lmAdded,
                                     lmChanged, lmEqual, lmEqual, lmDeleted, lmEqual};
  const std::vector<TOverviewBand> expected{
      {0, 2, colors.GraphColor},
      {1, 2, colors.LeftEmpty},
      {2, 2, colors.GraphColor},
      {3, 2, colors.RightEmpty},
      // The window band: coloured by the first difference it shows.
      {0, 1, TGraphSettings::AsBrighterColor(colors.LeftEmpty)},
  };
  EXPECT_EQ(expected, OverviewBands({&marks, 4, 10, 1, 4}, colors));
  const auto plain = OverviewBands({&marks, 4, 10, 7, 2}, colors);
  EXPECT_EQ((TOverviewBand{2, 1, colors.Scroller}), plain.back());
  // A long equal listing is one band, whatever its length.
  const std::vector<TLineMark> equal(100000, lmEqual);
  EXPECT_EQ(2u, OverviewBands({&equal, 300, 100000, 1, 40}, colors).size());
}

TEST(CmpOverview, NothingWithoutRecordsAndPressesStayInside) {
  const std::vector<TLineMark> none;
  EXPECT_TRUE(OverviewBands({&none, 100, 0, 1, 10}, {}).empty());
  // A null list gives no bands, even though the count beside it says 3.
  EXPECT_TRUE(OverviewBands({nullptr, 100, 3, 1, 10}, {}).empty());
  struct TCase {
    int Y, Height, Count, Line;
  };
  const TCase cases[] = {{0, 100, 10, 0}, {55, 100, 10, 5}, {99, 100, 10, 9}, {150, 100, 10, 9},
                         {-5, 100, 10, 0}, {10, 100, 0, -1}};
  // The result is a zero-based index: a press at 55 of 100 pixels over 10 lines gives 55 * 10 /
  // 100 = 5. Presses above or below the strip are held to the first or last line, and -1 says that
  // there is no line to go to.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Y);
    EXPECT_EQ(c.Line, OverviewLineAt(c.Y, c.Height, c.Count));
  }
}

TEST(CmpCenterColumn, IconsOutlineAndBreakBarsOfTheVisibleRows) {
  const std::vector<TLineMark> marks{lmEqual, lmChanged, lmAdded, lmDeleted, lmEqual};
  const std::vector<int32_t> hidden{0, 1, 0, 2, 0};
  TCenterInput input;
  input.Width = 30;
  input.Height = 100;
  input.TopLine = 2;
  input.LinesInWindow = 3;
  input.Marks = &marks;
  input.HiddenDiff = &hidden;
  input.NoticeLine = 3;
  const TCenterShapes shapes = CenterShapes(input);
  EXPECT_EQ(QRect(0, 0, 30, 84), shapes.Background);
  const std::vector<TCenterIcon> icons{
      {lmChanged, {5, 0}, 2}, {lmAdded, {5, 16}, 3}, {lmDeleted, {5, 32}, 4}};
  EXPECT_EQ(icons, shapes.Icons);
  EXPECT_EQ(std::vector<QRect>{QRect(QPoint(3, 16), QPoint(28, 32))}, shapes.NoticeOutlines);
  const std::vector<QRect> bars{QRect(QPoint(1, 2), QPoint(4, 14)), QRect(QPoint(26, 34), QPoint(29, 46))};
  EXPECT_EQ(bars, shapes.BreakBars);

  // Past the last record nothing is drawn; with no notice there is no outline.
  input.TopLine = 4;
  input.NoticeLine = -1;
  const TCenterShapes tail = CenterShapes(input);
  EXPECT_EQ((std::vector<TCenterIcon>{{lmDeleted, {5, 0}, 4}}), tail.Icons);
  EXPECT_TRUE(tail.NoticeOutlines.empty());
}

TEST(CmpNavigation, NextAndPrevFromTheCaret) {
  const std::vector<TLineMark> marks{lmEqual, lmChanged, lmEqual, lmAdded, lmEqual};
  struct TCase {
    int Caret;
    TNavHit Next, Prev;
  };
  using enum TNavOutcome;
  const TCase cases[] = {
      {1, {noFound, 2}, {noAtEnd, 0}},
      {2, {noFound, 4}, {noNone, 0}},
      {3, {noFound, 4}, {noFound, 2}},
      {4, {noNone, 0}, {noFound, 2}},
      {5, {noAtEnd, 0}, {noFound, 4}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Caret);
    EXPECT_EQ(c.Next, FindNextDiff(marks, c.Caret));
    EXPECT_EQ(c.Prev, FindPrevDiff(marks, c.Caret));
  }
  // The last record, when it is a difference, is reached.
  EXPECT_EQ((TNavHit{noFound, 2}), FindNextDiff({lmEqual, lmDeleted}, 1));
  EXPECT_EQ((TNavHit{noAtEnd, 0}), FindNextDiff({}, 0));
}

TEST(CmpNavigation, ZoomStepsStopAtThree) {
  struct TCase {
    int Size, Amount, Result;
  };
  const TCase cases[] = {{9, -1, 8}, {4, -1, 3}, {3, -1, 3}, {2, -1, 2}, {3, 1, 4}, {5, -9, 1}, {9, 3, 12}};
  // The limit of three is tested on the size before the step, not on the result: 3 and 2 refuse to
  // shrink, but 5 - 9 is let through and is then held at 1. Growing is free of that test, so 3 + 1
  // gives 4.
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Size) + " " + std::to_string(c.Amount));
    EXPECT_EQ(c.Result, ZoomedFontSize(c.Size, c.Amount));
  }
}

TEST(CmpNavigation, GutterNumbersBlankPlaceholders) {
  struct TCase {
    TLineRow Row;
    int PaneLine;
    bool OnlyDiffs;
    std::string Left, Right;
  };
  const TCase cases[] = {
      {{"a", "a", lmEqual, 4, 4, 4}, 4, false, "4", "4"},
      {{"", "b", lmAdded, 5, 0, 5}, 5, false, "", "5"},
      {{"c", "", lmDeleted, 6, 5, 0}, 6, false, "6", ""},
      // Differences only: the lines' own numbers in their texts.
      {{"x", "y", lmChanged, 0, 12, 14}, 1, true, "12", "14"},
      {{"", "b", lmAdded, 0, 0, 20}, 2, true, "", "20"},
      {{"c", "", lmDeleted, 0, 31, 0}, 3, true, "31", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.PaneLine);
    EXPECT_EQ(c.Left, CmpGutterText(c.Row, TPaneSide::psLeft, c.PaneLine, c.OnlyDiffs));
    EXPECT_EQ(c.Right, CmpGutterText(c.Row, TPaneSide::psRight, c.PaneLine, c.OnlyDiffs));
  }
}

TEST(CmpNavigation, WheelTakesWholeNotches) {
  // A notch is 120 units. Two halves make one notch with nothing left over, and 130 makes one and
  // keeps 10 for the next event, so slow wheels and touchpads lose no movement.
  TWheelAccumulator wheel;
  EXPECT_EQ(0, wheel.Add(60));
  EXPECT_EQ(1, wheel.Add(60));
  EXPECT_EQ(0, wheel.Remainder());
  EXPECT_EQ(-2, wheel.Add(-240));
  EXPECT_EQ(1, wheel.Add(130));
  EXPECT_EQ(10, wheel.Remainder());
  EXPECT_EQ(3, WheelLinesPerNotch(3, 20));
  // A setting of -1 stands for a whole page, here 20 lines, and a setting larger than the window
  // is cut to the window so that no line is jumped over.
  EXPECT_EQ(20, WheelLinesPerNotch(-1, 20));
  EXPECT_EQ(20, WheelLinesPerNotch(30, 20));
}

TEST(CmpNotice, EndsWhenItsTenSecondsAreUp) {
  TManualTimer* timer = nullptr;
  TCmpNotice notice([&] {
    auto made = std::make_unique<TManualTimer>();
    // The notice owns the timer; the raw pointer is taken before ownership passes on and stays
    // usable only while the notice lives.
    timer = made.get();
    return made;
  });
  int changes = 0;
  notice.OnChanged = [&] { ++changes; };
  notice.End();
  EXPECT_EQ(0, changes) << "no notice, nothing to repaint";
  EXPECT_EQ(nullptr, notice.Timer()) << "made at the first notice";
  notice.Start(4);
  ASSERT_NE(nullptr, timer);
  EXPECT_TRUE(notice.Showing());
  EXPECT_EQ(4, notice.Line());
  EXPECT_EQ(10000, timer->Interval);
  EXPECT_TRUE(timer->Active);
  timer->Fire();
  EXPECT_FALSE(notice.Showing());
  EXPECT_EQ(-1, notice.Line());
  // One change for the start and one for the end, each a reason to repaint.
  EXPECT_EQ(2, changes);
}

TEST(CmpNotice, WithoutAnInjectedTimerTheEventLoopsTimerRuns) {
  TCmpNotice notice;
  notice.Start(2);
  ASSERT_NE(nullptr, notice.Timer());
  EXPECT_TRUE(notice.Timer()->IsActive());
  notice.End();
  EXPECT_FALSE(notice.Timer()->IsActive());
}

} // namespace
} // namespace orv::ui
