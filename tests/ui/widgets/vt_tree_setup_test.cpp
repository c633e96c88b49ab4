// The standard tree set-up on a toolkit tree view: the options InitVirtualTree gives reach the
// view (selection, sorting, root, fonts), and a grid draws its lines in the tree-line colour,
// which stay in place as the rows scroll.

#include "ui/theme/qt_colors.h"
#include "ui/widgets/vt_tree_setup.h"

#include <QtGui/QImage>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

class VTTreeSetupTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Forty rows are far more than a 200-pixel-high view can show, so the scrolling test has
    // somewhere to scroll. The model owns the items appended to it.
    FModel.setColumnCount(3);
    for (int row = 0; row < 40; ++row)
      FModel.appendRow({new QStandardItem("a"), new QStandardItem("b"), new QStandardItem("c")});
    FView.setModel(&FModel);
    FView.resize(300, 200);
    FView.show();
    QApplication::processEvents();
  }
  // Pending events run first, so that layout and scrolling have taken effect before the picture is
  // taken. Grabbing the viewport includes its child widgets, and pixel positions match those of
  // visualRect.
  QImage Shot() {
    QApplication::processEvents();
    return FView.viewport()->grab().toImage();
  }
  // Declared before the view so that it is destroyed after it: the view never outlives the model
  // it shows.
  QStandardItemModel FModel;
  QTreeView FView;
};

// The cases run one after another on the same view, so each also shows that Apply overwrites what
// the previous kind left behind, such as sorting or visible grid lines.
TEST_F(VTTreeSetupTest, EachKindOfTreeGetsItsOptions) {
  struct TCase {
    const char* Name;
    bool AsGrid, WithSort, AsRow;
    QAbstractItemView::SelectionBehavior Behavior;
    QAbstractItemView::SelectionMode Mode;
    bool Root, Lines;
  };
  const TCase cases[] = {
      {"a row list", false, false, true, QAbstractItemView::SelectRows, QAbstractItemView::ExtendedSelection, false,
       false},
      {"a grid with sorting", true, true, false, QAbstractItemView::SelectItems, QAbstractItemView::ExtendedSelection,
       false, true},
      {"a tree", false, false, false, QAbstractItemView::SelectItems, QAbstractItemView::SingleSelection, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TVTTreeSetup* setup = TVTTreeSetup::Apply(&FView, c.AsGrid, c.WithSort, false, c.AsRow);
    ASSERT_NE(nullptr, setup);
    EXPECT_EQ(setup, TVTTreeSetup::Of(&FView)) << "one set-up a view";
    EXPECT_EQ(FView.selectionBehavior(), c.Behavior);
    EXPECT_EQ(FView.selectionMode(), c.Mode);
    EXPECT_EQ(FView.isSortingEnabled(), c.WithSort);
    EXPECT_EQ(FView.rootIsDecorated(), c.Root);
    EXPECT_EQ(FView.font().family(), "Calibri");
    EXPECT_EQ(FView.font().pointSize(), 11);
    EXPECT_EQ(FView.header()->font().family(), "Calibri");
    // The line overlay is a child of the viewport, found by its object name. It exists for all
    // three kinds, and only its visibility tells a grid from the others. isVisible can be true
    // only because SetUp has shown the view.
    QWidget* lines = FView.viewport()->findChild<QWidget*>("GridLines");
    ASSERT_NE(nullptr, lines);
    EXPECT_EQ(lines->isVisible(), c.Lines);
  }
  // Multiple selection taken away again, as a view does after the set-up.
  TVTTreeSetup* setup = TVTTreeSetup::Apply(&FView, false, false, false, true);
  // Changing Options alone edits the stored set; ApplyOptions then carries it to the view. The row
  // list starts with full-row and multiple selection, so taking out the latter leaves single
  // selection of whole rows.
  setup->Options.SelectionOptions = TVTHeaderDraw::ChangeSelectTreeOptions(setup->Options.SelectionOptions,
                                                                           toMultiSelect, /*AsExclude=*/true);
  setup->ApplyOptions();
  EXPECT_EQ(FView.selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(FView.selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST_F(VTTreeSetupTest, AGridDrawsItsLinesInTheTreeLineColourAndTheyStayAsItScrolls) {
  TVTTreeSetup* setup = TVTTreeSetup::Apply(&FView, /*AsGrid=*/true, false, false, false);
  // Set after Apply and without another ApplyOptions, so the lines must pick up the current colour
  // when they are painted.
  setup->Colors.TreeLineColor = 0x0000FF; // red
  const QColor red = ToQColor(0x0000FF);
  const auto check = [&](const char* When) {
    SCOPED_TRACE(When);
    const QImage shot = Shot();
    // The topmost visible row is looked up afresh each time, so the same check works after
    // scrolling. Its bottom pixel row carries the horizontal line, while its centre must stay free
    // of it.
    const QRect first = FView.visualRect(FModel.index(FView.indexAt(QPoint(0, 0)).row(), 0));
    EXPECT_EQ(QColor(shot.pixel(first.center().x(), first.bottom())), red) << "the row's bottom line";
    EXPECT_NE(QColor(shot.pixel(first.center().x(), first.center().y())), red) << "the cell itself";
    // The last pixel inside the first section: its left edge plus its width, less one.
    const int right = FView.header()->sectionViewportPosition(0) + FView.header()->sectionSize(0) - 1;
    EXPECT_EQ(QColor(shot.pixel(right, first.center().y())), red) << "the column's right line";
    QWidget* lines = FView.viewport()->findChild<QWidget*>("GridLines");
    ASSERT_NE(nullptr, lines);
    // Scrolling a viewport in Qt can carry its child widgets along, so the overlay must end up
    // covering the viewport exactly after scrolling as well as after resizing.
    EXPECT_EQ(lines->geometry(), FView.viewport()->rect());
  };
  check("at the top");
  FView.verticalScrollBar()->setValue(7);
  check("scrolled");
  FView.resize(360, 260);
  check("resized");

  // A row list draws no lines.
  TVTTreeSetup::Apply(&FView, false, false, false, /*AsRow=*/true);
  const QImage shot = Shot();
  const QRect first = FView.visualRect(FModel.index(FView.indexAt(QPoint(0, 0)).row(), 0));
  EXPECT_NE(QColor(shot.pixel(first.center().x(), first.bottom())), red);
}

} // namespace
} // namespace orv::ui
