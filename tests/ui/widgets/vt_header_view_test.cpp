// The grids' column header: a tree view's header painted in the colour list's header colours,
// hot under the mouse, and the grids of the data comparison, bulk export and schema comparison
// views carrying it.

#include "ui/support/ui_test_support.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"
#include "ui/widgets/vt_header_view.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

TEST(VTHeaderViewTest, AGridsHeaderIsPaintedInTheHeaderColoursAndHotUnderTheMouse) {
  ASSERT_TRUE(ApplyStyle(kSystemStyleName));
  QStandardItemModel model(2, 2);
  model.setHorizontalHeaderLabels({"A", "B"});
  QTreeView view;
  auto* header = new TVTHeaderView(&view);
  view.setHeader(header);
  view.setModel(&model);
  view.resize(400, 200);
  header->resizeSection(0, 150);
  view.show();
  test::ProcessEventsNow();
  EXPECT_TRUE(header->stretchLastSection()) << "a tree view's header defaults stay";
  // Inside the first section, right of its short caption, clear of the border lines.
  const QPoint inside(120, header->height() / 2);
  auto colour_at = [&] { return header->grab().toImage().pixelColor(inside * header->devicePixelRatioF()); };
  EXPECT_EQ(colour_at(), ToQColor(0xEFEFEF)) << "Grid.Header";
  QMouseEvent move(QEvent::MouseMove, QPointF(inside), header->mapToGlobal(QPointF(inside)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(header->viewport(), &move);
  EXPECT_EQ(header->HotSection(), 0);
  EXPECT_EQ(colour_at(), ToQColor(0xFFF2D9)) << "Grid.HeaderHot";
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(header, &leave);
  EXPECT_EQ(header->HotSection(), -1);
  EXPECT_EQ(header->HeaderColumn(1).Text.toStdString(), "B");
}

} // namespace
} // namespace orv::ui
