/*
 * Tests a row model that stacks rows of given heights from top to bottom, and a viewport widget
 * that scrolls, hit-tests and paints those rows. The model tests drive the model directly with
 * small numbers, while most viewport tests go through a fixture that joins a model to a shown view
 * and records scroll reports and painted rows. Bands are half-open pixel ranges, and -1 stands for
 * no row or for the top of a hidden one. The view works on the fixture's own model through a
 * pointer, so tests can change a row there and then ask the view.
 */
#include "ui/widgets/row_list_model.h"
#include "ui/widgets/row_list_viewport.h"

#include <QtGui/QPainter>
#include <gtest/gtest.h>

#include <stdexcept>

namespace orv::ui {
namespace {

static std::vector<int32_t> Tops(const TRowListModel& AModel) {
  std::vector<int32_t> tops;
  for (int32_t i = 0; i < AModel.RowCount(); ++i)
    tops.push_back(AModel.GetRow(i).Top);
  return tops;
}

// The fifth argument makes the rows visible and the last one stores the index as the row's tag.
static void AddRows(TRowListModel& AModel, int ACount, int32_t AHeight) {
  for (int i = 0; i < ACount; ++i)
    AModel.AddRow(TRowListRowKind::v2rkItem, AHeight, nullptr, 0, true, i);
}

TEST(RowListModel, TopsFollowVisibilityAndHeights) {
  TRowListModel model;
  model.AddRow(TRowListRowKind::v2rkItem, 10, nullptr, 0, true, 0);
  model.AddRow(TRowListRowKind::v2rkGroup, 20, nullptr, 1, false, 0);
  model.AddRow(TRowListRowKind::v2rkItem, 30, nullptr, 0, true, 7);
  // The hidden row has top -1 and takes no space, so the third row starts at 10 and the total is
  // 10 + 30.
  EXPECT_EQ(Tops(model), (std::vector<int32_t>{0, -1, 10}));
  EXPECT_EQ(model.TotalHeight(), 40);
  model.SetRowVisible(1, true);
  EXPECT_EQ(Tops(model), (std::vector<int32_t>{0, 10, 30}));
  EXPECT_EQ(model.TotalHeight(), 60);
  // A negative height counts as 0: the later tops drop by 10 and the total goes from 60 to 50.
  model.SetRowHeight(0, -4);
  EXPECT_EQ(Tops(model), (std::vector<int32_t>{0, 0, 20}));
  EXPECT_EQ(model.TotalHeight(), 50);
  // Indexes outside the rows are ignored by the setters and refused by GetRow.
  model.SetRowVisible(3, false);
  model.SetRowHeight(-1, 5);
  EXPECT_EQ(model.TotalHeight(), 50);
  EXPECT_THROW(model.GetRow(3), std::out_of_range);
  EXPECT_EQ(model.GetRow(2).Tag, 7);
  model.Clear();
  EXPECT_EQ(model.RowCount(), 0);
  EXPECT_EQ(model.TotalHeight(), 0);
}

TEST(RowListModel, BandCountsPartlyVisibleRows) {
  TRowListModel model;
  AddRows(model, 10, 10);
  struct TCase {
    int32_t ScrollTop, Height, First, Last;
  };
  // The band's end is exclusive: height 10 from 0 stops short of row 1, height 11 reaches it. A
  // negative scroll top is not moved to 0 first: -20 with height 25 ends at 5 and covers row 0
  // alone.
  const TCase cases[] = {
      {15, 20, 1, 3}, {0, 10, 0, 0}, {0, 11, 0, 1}, {95, 50, 9, 9},
      {100, 10, -1, -1}, {0, 0, -1, -1}, {-20, 25, 0, 0},
  };
  for (const TCase& c : cases) {
    int32_t first = 0;
    int32_t last = 0;
    model.GetVisibleRange(c.ScrollTop, c.Height, first, last);
    EXPECT_EQ(first, c.First) << c.ScrollTop << "/" << c.Height;
    EXPECT_EQ(last, c.Last) << c.ScrollTop << "/" << c.Height;
  }
  const std::vector<TRowListVisibleRow> rows = model.BuildVisibleRows(15, 20, 200);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].RowIndex, 1);
  // The rectangle holds edges, not sizes, and is not clipped: row 1 spans 10 to 20, less the
  // scroll top 15 gives -5 to 5.
  EXPECT_EQ(rows[0].ViewRect, (TRowListRect{0, -5, 200, 5}));
  EXPECT_EQ((std::vector<bool>{rows[0].IsOdd, rows[1].IsOdd, rows[2].IsOdd}),
            (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(model.BuildVisibleRows(0, 0, 200).empty());
  // A negative width is taken as 0.
  EXPECT_EQ(model.BuildVisibleRows(0, 10, -3)[0].ViewRect.Right, 0);
}

TEST(RowListModel, BandAndHitSkipHiddenAndEmptyRows) {
  TRowListModel model;
  AddRows(model, 6, 10);
  model.SetRowVisible(2, false);
  model.SetRowHeight(3, 0);
  // Visible tops: 0, 10, -, 20 (empty), 20, 30.
  int32_t first = 0;
  int32_t last = 0;
  // Rows 3 and 4 both start at 20, but the empty one has no pixel in the band, so the range begins
  // at 4.
  model.GetVisibleRange(20, 10, first, last);
  EXPECT_EQ(first, 4);
  EXPECT_EQ(last, 4);
  model.GetVisibleRange(15, 10, first, last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 4);
  // An empty row strictly inside the band is still delivered, while the hidden row 2 is left out.
  const std::vector<TRowListVisibleRow> rows = model.BuildVisibleRows(15, 10, 50);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].RowIndex, 3);
  EXPECT_EQ(rows[2].RowIndex, 4);
  // The odd flag alternates over the rows shown, not over their indexes: row 3 is odd although row
  // 1 is not.
  EXPECT_TRUE(rows[1].IsOdd);
  // At 20 the hit passes over the empty row 3 to row 4, and 40 is already past the last row.
  const std::pair<int32_t, int32_t> hits[] = {{0, 0}, {9, 0}, {10, 1}, {19, 1}, {20, 4},
                                              {39, 5}, {40, -1}, {-1, -1}};
  for (const auto& [y, row] : hits)
    EXPECT_EQ(model.VisibleRowAt(y), row) << y;
}

// A viewport over rows of height 10 that records what it painted.
struct TViewportFixture {
  // Declared before the view that points to it, so it is destroyed after the view.
  TRowListModel Model;
  TRowListViewport View;
  std::vector<int32_t> Scrolls;
  std::vector<std::pair<int32_t, TRowListRowState>> Painted;
  explicit TViewportFixture(int ARows, int AHeight = 20) {
    AddRows(Model, ARows, 10);
    View.resize(100, AHeight);
    View.show();
    View.SetModel(&Model);
    // The callbacks capture this, so a fixture must not be copied or moved.
    View.OnScroll = [this](TRowListViewport&, int32_t ATop) { Scrolls.push_back(ATop); };
    const auto paint = [this](TRowListViewport&, QPainter& ACanvas, int32_t AIndex,
                              const TRowListRow&, const QRect& ARect,
                              const TRowListRowState& AState) {
      Painted.emplace_back(AIndex, AState);
      ACanvas.fillRect(ARect, AState.IsSelected ? Qt::blue : Qt::gray);
    };
    View.OnPaintItemRow = paint;
    View.OnPaintGroupRow = paint;
  }
};

TEST(RowListViewport, ScrollTopIsClamped) {
  TViewportFixture f(10);
  // Ten rows of 10 make 100 pixels, less the view height of 20.
  EXPECT_EQ(f.View.MaxScrollTop(), 80);
  f.View.SetScrollTop(-5);
  EXPECT_EQ(f.View.ScrollTop(), 0);
  // The clamped value equals the old one, so no scroll is reported.
  EXPECT_TRUE(f.Scrolls.empty());
  f.View.SetScrollTop(500);
  EXPECT_EQ(f.View.ScrollTop(), 80);
  f.View.ScrollBy(-15);
  EXPECT_EQ(f.View.ScrollTop(), 65);
  EXPECT_EQ(f.Scrolls, (std::vector<int32_t>{80, 65}));
  // Growing the view past the content brings ScrollTop back to 0.
  f.View.resize(100, 300);
  EXPECT_EQ(f.View.MaxScrollTop(), 0);
  EXPECT_EQ(f.View.ScrollTop(), 0);
  TRowListViewport bare;
  EXPECT_EQ(bare.MaxScrollTop(), 0);
  EXPECT_EQ(bare.RowIndexAt(0), -1);
  EXPECT_TRUE(bare.GetRowViewRect(0).isEmpty());
}

TEST(RowListViewport, HitTestAndRowRects) {
  TViewportFixture f(10);
  f.Model.SetRowVisible(3, false);
  f.View.SetScrollTop(15);
  EXPECT_EQ(f.View.RowIndexAt(0), 1);
  // View y 5 is content y 20, the top of row 2; with row 3 hidden, y 15 (content 30) already
  // belongs to row 4.
  EXPECT_EQ(f.View.RowIndexAt(5), 2);
  EXPECT_EQ(f.View.RowIndexAt(15), 4);
  EXPECT_EQ(f.View.RowIndexAt(200), -1);
  EXPECT_EQ(f.View.GetRowViewRect(1), QRect(0, -5, 100, 10));
  EXPECT_TRUE(f.View.GetRowViewRect(3).isEmpty());
  EXPECT_TRUE(f.View.GetRowViewRect(10).isEmpty());
}

TEST(RowListViewport, EnsureRowVisibleScrollsTheLeast) {
  TViewportFixture f(10);
  // Row 5 ends at 60, so a view of 20 needs scroll top 40. Row 4 then lies fully inside and moves
  // nothing, while row 1 is above and is brought to the upper edge.
  f.View.EnsureRowVisible(5);
  EXPECT_EQ(f.View.ScrollTop(), 40);
  f.View.EnsureRowVisible(4);
  EXPECT_EQ(f.View.ScrollTop(), 40);
  f.View.EnsureRowVisible(1);
  EXPECT_EQ(f.View.ScrollTop(), 10);
  // A row taller than the view and below the band shows its bottom edge.
  f.Model.SetRowHeight(8, 50);
  f.View.RefreshLayout();
  f.View.EnsureRowVisible(8);
  EXPECT_EQ(f.View.ScrollTop(), 80 + 50 - 20);
  f.Model.SetRowVisible(0, false);
  // Read after the hiding, so that the two calls below are all that is measured: a hidden row and
  // an index past the end must not scroll.
  const int32_t before = f.View.ScrollTop();
  f.View.EnsureRowVisible(0);
  f.View.EnsureRowVisible(42);
  EXPECT_EQ(f.View.ScrollTop(), before);
}

TEST(RowListViewport, PaintsOnlyTheBandWithItsStates) {
  TViewportFixture f(1000);
  f.View.SetScrollTop(15);
  f.View.SetFocusedRowIndex(2);
  f.View.SetSelectedRowIndex(3);
  f.View.SetHotRowIndex(1);
  // The flag arrives already set from the view's own selection: row 3 stays selected although the
  // callback leaves it alone.
  f.View.OnIsRowSelected = [](TRowListViewport&, int32_t AIndex, bool& ASelected) {
    if (AIndex == 1)
      ASelected = true;
  };
  // Showing and scrolling may have painted already, so the record is emptied before the one paint
  // under test.
  f.Painted.clear();
  f.View.PaintBackBuffer();
  ASSERT_EQ(f.Painted.size(), 3u);
  EXPECT_EQ(f.Painted[0].first, 1);
  EXPECT_TRUE(f.Painted[0].second.IsSelected);
  EXPECT_TRUE(f.Painted[0].second.IsHot);
  EXPECT_FALSE(f.Painted[0].second.IsOdd);
  EXPECT_TRUE(f.Painted[1].second.IsFocused);
  EXPECT_TRUE(f.Painted[1].second.IsOdd);
  EXPECT_TRUE(f.Painted[2].second.IsSelected);
  EXPECT_EQ(f.View.BackBuffer().size(), QSize(100, 20));
  // Row 1 covers view y -5 to 4 and is selected; y 8 falls in row 2, which has the focus but no
  // selection.
  EXPECT_EQ(f.View.BackBuffer().pixelColor(50, 2), QColor(Qt::blue));
  EXPECT_EQ(f.View.BackBuffer().pixelColor(50, 8), QColor(Qt::gray));

  // Without a model the buffer holds the viewport's colour alone.
  f.Painted.clear();
  f.View.SetModel(nullptr);
  f.View.SetColor(Qt::yellow);
  f.View.PaintBackBuffer();
  EXPECT_TRUE(f.Painted.empty());
  EXPECT_EQ(f.View.BackBuffer().pixelColor(50, 8), QColor(Qt::yellow));
}

} // namespace
} // namespace orv::ui
