// What the setup grids paint, read back from their pixels: the table selection header's
// check-all and uncheck-all pair where its clicks look for them, the key and column icons of
// the focused row and the filter mark, and the glyphs of the key panel and the column page.
#include "ui/data/data_setup_paint.h"

#include "data_views_fixture.h"
#include "project/data_compare_project.h"
#include "project/dc_tables.h"
#include "ui/data/data_col_selection.h"
#include "ui/data/data_sel_item.h"
#include "ui/data/data_selection.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/data/data_tab_fixture.h"
#include "ui/support/toast_texts.h"
#include "ui/theme/svg_icons.h"

#include <QtGui/QImage>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace orv::ui {
namespace {

// Colours of the pictures: the checked box's fill, the unchecked box's border, the key.
const QColor kCheckedBlue(0x2E, 0x75, 0xC8);
const QColor kUncheckedGrey(0x6B, 0x77, 0x85);
const QColor kKeyGold(0xC9, 0x9A, 0x17);
const QColor kAllowedGrey(0x8A, 0x96, 0xA3);

/// How many pixels of Rect are within a few steps of Colour.
int PixelsNear(const QImage& Image, const QRect& Rect, const QColor& Colour) {
  int count = 0;
  const QRect inside = Rect.intersected(Image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QColor pixel = Image.pixelColor(x, y);
      if (std::abs(pixel.red() - Colour.red()) + std::abs(pixel.green() - Colour.green()) +
              std::abs(pixel.blue() - Colour.blue()) < 40)
        ++count;
    }
  return count;
}

/// How many pixels of Rect differ from the colour of its top-left pixel.
int InkIn(const QImage& Image, const QRect& Rect) {
  const QRect inside = Rect.intersected(Image.rect());
  if (inside.isEmpty())
    return 0;
  const QColor back = Image.pixelColor(inside.topLeft());
  int count = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      count += Image.pixelColor(x, y) != back ? 1 : 0;
  return count;
}

class TableSelectionPaintTest : public ::testing::Test {
protected:
  void SetUp() override {
    Project.SetSourceType("TMySQLConnection");
    Project.SetTargetType("TMySQLConnection");
    Project.CreateOptions();
    Project.SetUpdateMode(2);
    for (const char* name : {"orders", "customers", "people"}) {
      orv::test::AddDataTable(Project, "sales", name);
      Project.MappedTables().Items(Project.MappedTables().Count() - 1)->IndexName = "PRIMARY";
    }
    Project.MappedTables().Items(1)->SrcFilter = "id > 10";
    Page.resize(948, 520);
    Page.SetCurrentProject(&Project);
    Page.Load();
    Page.show();
  }

  QImage Grid() const { return Page.vtMapped->viewport()->grab().toImage(); }
  QRect Cell(int Row, int Column) const {
    return Page.vtMapped->visualRect(Page.vtMapped->model()->index(Row, Column));
  }

  TDataCompareProject Project;
  TfDataSelection Page;
};

TEST_F(TableSelectionPaintTest, TheHeaderDrawsTheCheckPairWhereItsClicksLook) {
  const QImage header = Page.vtMapped->header()->viewport()->grab().toImage();
  // The clicks take the left 16 px from the centre less 16 as check-all, the next 16 as
  // uncheck-all.
  const int left = Page.vtMapped->columnWidth(0) / 2 - 16;
  const QRect check_all(left, 0, 16, header.height());
  const QRect uncheck_all(left + 16, 0, 16, header.height());
  EXPECT_GT(PixelsNear(header, check_all, kCheckedBlue), 20) << "the check-all glyph";
  EXPECT_EQ(PixelsNear(header, uncheck_all, kCheckedBlue), 0);
  EXPECT_GT(PixelsNear(header, uncheck_all, kUncheckedGrey), 10) << "the uncheck-all glyph";
  EXPECT_EQ(PixelsNear(header, QRect(0, 0, left, header.height()), kCheckedBlue), 0) << "nothing left of the pair";
}

TEST_F(TableSelectionPaintTest, TheFocusedRowShowsItsIconsAndAFilteredRowItsMark) {
  Page.SetFocusedRow(0);
  const QImage grid = Grid();
  auto icon_box = [this](int Row, int Column) {
    const QRect cell = Cell(Row, Column);
    return QRect(cell.right() - 19, cell.top() + 2, 20, cell.height() - 4);
  };
  EXPECT_GT(InkIn(grid, icon_box(0, 3)), 10) << "Select Index icon on the focused row";
  EXPECT_GT(InkIn(grid, icon_box(0, 4)), 10) << "Configure Columns icon on the focused row";
  EXPECT_EQ(InkIn(grid, icon_box(2, 3)), 0) << "no icon on another row";
  const QRect filter_mark = Cell(1, 5).adjusted(2, 2, -2, -2);
  EXPECT_GT(InkIn(grid, filter_mark), 10) << "the filtered row's mark";
  EXPECT_EQ(InkIn(grid, Cell(2, 5).adjusted(2, 2, -2, -2)), 0) << "an unfocused row without filters shows none";
  // No words stand in for the pictures.
  EXPECT_EQ(Page.vtMapped->model()->index(1, 5).data().toString().toStdString(), "");
  // Every row's check column holds the checked glyph.
  for (int row = 0; row < 3; ++row)
    EXPECT_GT(PixelsNear(grid, Cell(row, 0), kCheckedBlue), 20) << "row " << row;
}

// A change of look redraws the buttons' pictures in the icon colour of the new look.
TEST_F(TableSelectionPaintTest, TheButtonPicturesFollowTheIconColour) {
  TSVGIconCollection& icons = MasterIcons();
  const TColor before = icons.FixedColor();
  icons.SetFixedColor(0x0000FF);  // red, in the stored colour order
  Page.SetAllColors();
  const QImage picture = Page.bObjectMapping->icon().pixmap(16, 16).toImage();
  icons.SetFixedColor(before);
  Page.SetAllColors();
  EXPECT_GT(PixelsNear(picture, picture.rect(), QColor(0xFF, 0x00, 0x00)), 20);
}

TEST(SetupGlyphPaintTest, TheKeyPanelMarksKeyColumnsAndColumnsThatMayJoin) {
  TDataCompareProject project;
  project.SetSourceType("TPGConnection");
  project.SetTargetType("TPGConnection");
  orv::test::AddDataTable(project, "sales", "orders");
  TDCColumn& notes = *project.MappedTables().Items(0)->MappedCols().Add();
  notes.SrcCol = notes.TgtCol = "notes";
  notes.SetSrcType("text");
  notes.SetTgtType("text");
  TfDataSelItem page;
  page.Project = &project;
  page.resize(800, 420);
  page.show();
  page.Load(0);
  page.dpIndexMap->move(0, 0);
  page.dpIndexMap->show();
  const QImage grid = page.vtMapCols->viewport()->grab().toImage();
  auto pos_glyph = [&page](int Row) {
    const QRect cell = page.vtMapCols->visualRect(page.vtMapCols->model()->index(Row, 2));
    return QRect(cell.right() - 17, cell.top() + 2, 16, 16);
  };
  EXPECT_GT(PixelsNear(grid, pos_glyph(0), kKeyGold), 10) << "id is the key";
  EXPECT_EQ(PixelsNear(grid, pos_glyph(1), kKeyGold), 0);
  EXPECT_GT(PixelsNear(grid, pos_glyph(1), kAllowedGrey), 5) << "name may join the key";
  EXPECT_EQ(PixelsNear(grid, pos_glyph(2), kAllowedGrey), 0) << "a text column may not";
  EXPECT_EQ(PixelsNear(grid, pos_glyph(2), kKeyGold), 0);
}

TEST(SetupGlyphPaintTest, TheColumnPageDrawsTheSelectedGlyphs) {
  TDataCompareProject project;
  project.SetSourceType("TPGConnection");
  project.SetTargetType("TPGConnection");
  orv::test::AddDataTable(project, "sales", "orders");
  TDCTable& table = *project.MappedTables().Items(0);
  TDCColumn& ignored = *table.MappedCols().Add();
  ignored.SrcCol = ignored.TgtCol = "blob";
  ignored.IgnoreCompare = true;
  table.MappedCols().Items(1)->Selected = false;
  TfDataColSelection page;
  page.Project = &project;
  page.MappedTables = &project.MappedTables();
  page.resize(853, 526);
  page.show();
  page.Load(0);
  const QImage grid = page.vtMapCols->viewport()->grab().toImage();
  auto selected_cell = [&page](int Row) {
    return page.vtMapCols->visualRect(page.vtMapCols->model()->index(Row, 2));
  };
  EXPECT_EQ(selected_cell(0).height(), 35) << "rows of 35 px";
  EXPECT_GT(PixelsNear(grid, selected_cell(0), kKeyGold), 10) << "the key column";
  EXPECT_EQ(PixelsNear(grid, selected_cell(1), kCheckedBlue), 0) << "unchecked";
  EXPECT_GT(PixelsNear(grid, selected_cell(1), kUncheckedGrey), 10);
  EXPECT_GT(PixelsNear(grid, selected_cell(2), kAllowedGrey), 10) << "not compared";
  EXPECT_EQ(page.vtMapCols->model()->index(0, 2).data().toString().toStdString(), "") << "no words in place";
}

// A panel stays 5 px inside the area it opens in (the main window within the screen's work
// area); one larger than the area keeps to its left and top.
TEST(SetupPopupPlaceTest, APanelStandsInsideTheAreaItOpensIn) {
  const QRect area(100, 50, 1180, 860); // a window at 100,50
  struct TCase {
    const char* Name;
    QPoint At;
    QSize Size;
    QPoint Expected;
  };
  const TCase cases[] = {
      {"fits where it drops", {300, 200}, {400, 300}, {300, 200}},
      {"past the right edge", {1000, 200}, {600, 300}, {100 + 1180 - 5 - 600, 200}},
      {"past the bottom edge", {300, 800}, {400, 300}, {300, 50 + 860 - 5 - 300}},
      {"left of the area", {20, 10}, {100, 100}, {105, 55}},
      {"wider and higher than the area", {400, 400}, {1400, 1000}, {105, 55}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(PopupInside(c.At, c.Size, area), c.Expected);
  }
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// A cell of a setup grid whose text cannot be made shows nothing and says why in a toast.
class SetupCellGuardTest : public DataCompareTabTest {};

TEST_F(SetupCellGuardTest, ACellThatCannotBeMadeIsEmptyAndToasted) {
  orv::test::CloseAllToasts();
  const QVariant shown = GuardedSetupCell([]() -> QVariant { throw std::runtime_error("no such column"); });
  EXPECT_FALSE(shown.isValid());
  const std::vector<std::string> toasts = orv::test::VisibleToastTexts();
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back(), "Cannot display item no such column");
  orv::test::CloseAllToasts();
  EXPECT_EQ(GuardedSetupCell([] { return QVariant(QString("ok")); }).toString(), "ok");
}

} // namespace
} // namespace orv::ui
