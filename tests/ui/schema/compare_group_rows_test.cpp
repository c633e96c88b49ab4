// The group rows and the header of the compare tab's results tree as painted and clicked in the
// main window: a group row stands in the colour layout's "Grid.Group" with its counters in their
// order at its right edge, its parts act as their controls (the picture unchecks, the expand
// picture folds), an item row's names take the grid's text colours, and a Ctrl+click on a header
// sorts, turning the direction, with the display options showing that sort.

#include "compare_tab_fixture.h"

#include "project/layouts.h"
#include "ui/schema/compare_rows.h"
#include "ui/schema/display_options.h"
#include "ui/schema/results_view.h"
#include "ui/theme/color_layout.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>

#include <QtCore/QCoreApplication>
#include <QtGui/QHelpEvent>
#include <QtWidgets/QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace orv::ui {
namespace {

// Drives the compare tab through real mouse, tooltip and resize events and reads the outcome back
// from the model, the layout and a grab of the tree's viewport. A test runs a pair of schemas,
// finds a group or row in the result, then asks the tree's delegate where the parts of a group row
// lie or the tree where a cell lies. Those rectangles serve both as click targets and as areas to
// search for coloured pixels. The colour list is shared by all widgets, so it is installed after
// the base fixture is up and removed after the window is gone.
class CompareGroupRowsTest : public test::TCompareTabFixture {
protected:
  void SetUp() override {
    TCompareTabFixture::SetUp();
    SetColorList(MakeStartColorList(FProjects));
  }
  // The window goes first: its widgets look colours up in the shared list, which has to outlast
  // them. The base fixture is taken down last.
  void TearDown() override {
    FMaster.reset();
    SetColorList(nullptr);
    TCompareTabFixture::TearDown();
  }
  // Ends with the groups open, which the tests rely on when they read the expand picture or click
  // a row inside the group. Gives nullptr when the run fails, so callers assert on it before use.
  TfSchemaCompare* RunGrouped(const std::string& Name) {
    TfSchemaCompare* form = RunPair(Name, SqlPair(false), SqlPair(true));
    if (!form)
      return nullptr;
    form->ChangeGroupStyle(1);
    form->ExpandContract(0);
    Pump();
    return form;
  }
  // Answers -1 when no group carries the name. Callers assert on that first, because the number
  // goes straight into GroupIndex() and into the group vector.
  static int GroupOf(TfSchemaCompare& Form, const std::string& Name) {
    for (int g = 0; g < Form.Rows().GroupCount(); ++g)
      if (Form.Rows().Groups()[static_cast<size_t>(g)].GroupName == Name)
        return g;
    return -1;
  }
  // The cast is unchecked and holds as long as the tree's item delegate is a TResultsDelegate.
  static TResultsDelegate& Delegate(TfSchemaCompare& Form) {
    return *static_cast<TResultsDelegate*>(Form.Tree()->itemDelegate());
  }
  // Glyph pixels are blended, so a colour counts as found when each channel is less than 48 away.
  // Against pure red, (208, 47, 47) still matches, while (207, 0, 0) does not, because its red
  // channel is exactly 48 off.
  static bool Near(const QColor& A, const QColor& B) {
    return std::abs(A.red() - B.red()) < 48 && std::abs(A.green() - B.green()) < 48 &&
           std::abs(A.blue() - B.blue()) < 48;
  }
  // The repaint is done at once, so pending changes of colour or current row are in the picture.
  // The tests use viewport coordinates directly as image coordinates, which holds at a device
  // pixel ratio of 1.
  static QImage Shot(TfSchemaCompare& Form) {
    Form.Tree()->viewport()->repaint();
    return Form.Tree()->viewport()->grab().toImage();
  }
};

TEST_F(CompareGroupRowsTest, AGroupRowStandsInGridGroupWithItsCountersInOrderAtTheRightEdge) {
  // The low byte is red, as in the 0x0000FF used for red below, so this is red C0, green 80, blue
  // 30.
  ColorList()->Color("Grid.Group").LightBackground = 0x3080C0;
  TfSchemaCompare* form = RunGrouped("Group look");
  ASSERT_NE(form, nullptr);
  const int tables = GroupOf(*form, "Tables");
  ASSERT_GE(tables, 0);
  const QModelIndex group = form->Model()->GroupIndex(tables);
  // Away from the group row, so that it is painted plain.
  const int other = tables == 0 ? 1 : 0;
  // When the tables are group 0 the current row becomes group 1, so that case needs a second
  // group. Clearing the selection afterwards leaves the current index where it is.
  form->Tree()->setCurrentIndex(form->Model()->GroupIndex(other));
  form->Tree()->clearSelection();
  // Asked for after the current row has moved, since that can scroll the viewport in which the
  // rectangles are measured.
  const TGroupRowParts parts = Delegate(*form).GroupParts(group);
  ASSERT_EQ(parts.Counters.size(), 4U);
  // Picture numbers in painted order from left to right; the texts below follow the same order, so
  // index i means the same counter in both arrays.
  const int images[] = {2, 3, 1, 0};
  const TResultGroup& record = form->Rows().Groups()[static_cast<size_t>(tables)];
  const std::string texts[] = {std::to_string(record.NotInTarget), std::to_string(record.Different),
                               std::to_string(record.NotInSource), std::to_string(record.Same)};
  for (size_t i = 0; i < parts.Counters.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(parts.Counters[i].Image, images[i]) << "not in target, different, not in source, same";
    EXPECT_EQ(parts.Counters[i].Text.toStdString(), texts[i]);
    if (i > 0) {
      // QRect::right() is the last pixel inside the rectangle. If one counter ends at 100 and the
      // next starts at 103, pixels 101 and 102 lie between them: 103 - 100 - 1 = 2.
      EXPECT_EQ(parts.Counters[i].Rect.left() - parts.Counters[i - 1].Rect.right() - 1, 2) << "2 px apart";
    }
  }
  // In a viewport 800 wide the last pixel is 799, so the last counter ends at 794 and pixels 795
  // to 799 stay free.
  EXPECT_EQ(parts.Counters.back().Rect.right(), form->Tree()->viewport()->width() - 1 - 5) << "5 px from the edge";
  EXPECT_TRUE(parts.ExpandedPicture);
  EXPECT_LT(parts.Name.right(), parts.Counters.front().Rect.left());

  const QImage shot = Shot(*form);
  // A point near the top right corner of the name's area, clear of the text, so that the flat fill
  // can be compared exactly and not through Near().
  const QPoint blank(parts.Name.right() - 2, parts.Name.top() + 2);
  EXPECT_EQ(shot.pixelColor(blank), ToQColor(ColorList()->BGColor("Grid.Group", TShadeState{})))
      << "the row's background is the plain Grid.Group";

  form->Tree()->setExpanded(group, false);
  // The parts are fetched again because the earlier ones are a copy taken while the group was
  // open.
  EXPECT_FALSE(Delegate(*form).GroupParts(group).ExpandedPicture) << "a folded group shows the up picture";
}

TEST_F(CompareGroupRowsTest, AGroupRowsPartsActAsTheirControls) {
  TfSchemaCompare* form = RunGrouped("Group clicks");
  ASSERT_NE(form, nullptr);
  const int tables = GroupOf(*form, "Tables");
  ASSERT_GE(tables, 0);
  const QModelIndex group = form->Model()->GroupIndex(tables);
  // Rows that cannot be checked are left out, since the group's controls are not expected to
  // change them.
  std::vector<TResult*> checkable;
  for (int i = 0; i < form->Rows().RowCount(tables); ++i)
    if (form->Rows().Row(tables, i)->CanCheck())
      checkable.push_back(form->Rows().Row(tables, i));
  // With no such rows the loops below would pass without testing anything.
  ASSERT_FALSE(checkable.empty());
  // The parts are worked out anew for each click, as folding changes the row. PartAt() must name
  // the same part at the click point, which ties the painted rectangle to the hit test. A failed
  // ASSERT leaves just this lambda, and the test goes on.
  auto click = [&](TGroupPart Part) {
    const TGroupRowParts parts = Delegate(*form).GroupParts(group);
    const QRect at = Part == TGroupPart::gpObject  ? parts.Object
                     : Part == TGroupPart::gpCheck ? parts.Check
                                                   : parts.Expand;
    ASSERT_FALSE(at.isNull());
    ASSERT_EQ(parts.PartAt(at.center()), Part);
    QTest::mouseClick(form->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
    Pump();
  };
  // Unchecking comes first, so that the check click afterwards has rows to turn back on.
  click(TGroupPart::gpObject);
  for (TResult* row : checkable)
    EXPECT_FALSE(row->Selected) << "the group's picture unchecks its rows";
  click(TGroupPart::gpCheck);
  for (TResult* row : checkable)
    EXPECT_TRUE(row->Selected);
  ASSERT_TRUE(form->Tree()->isExpanded(group));
  click(TGroupPart::gpExpand);
  EXPECT_FALSE(form->Tree()->isExpanded(group));
  click(TGroupPart::gpExpand);
  EXPECT_TRUE(form->Tree()->isExpanded(group));
}

TEST_F(CompareGroupRowsTest, AnItemRowsNamesTakeTheGridsTextColours) {
  ColorList()->Color("Grid.Normal").LightForeground = 0x0000FF; // red
  ColorList()->Color("Grid.Focus").LightForeground = 0xFF0000;  // blue
  TfSchemaCompare* form = RunPair("Text colours", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  // Column 2 shows the source name, so a row without one would have no glyphs to count. Two rows
  // are needed, one focused and one not.
  std::vector<const TResult*> named;
  for (const auto& row : form->Rows().AllRows())
    if (!row->SourceName.empty())
      named.push_back(row.get());
  ASSERT_GE(named.size(), 2U);
  const QModelIndex focused = form->Model()->IndexOf(named[0], 2);
  const QModelIndex plain = form->Model()->IndexOf(named[1], 2);
  form->Tree()->setCurrentIndex(focused);
  const QImage shot = Shot(*form);
  // Counts the pixels of a cell close to a colour. Both bounds are inclusive, as QRect's right()
  // and bottom() are the last pixels inside.
  auto count = [&](const QModelIndex& Cell, const QColor& Colour) {
    const QRect rect = form->Tree()->visualRect(Cell);
    int found = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x)
        found += Near(shot.pixelColor(x, y), Colour) ? 1 : 0;
    return found;
  };
  const QColor red(0xFF, 0, 0), blue(0, 0, 0xFF);
  // The glyphs' cores; their edges blend into the row's background.
  EXPECT_GT(count(plain, red), 0) << "Grid.Normal for a row that is not focused";
  EXPECT_EQ(count(plain, blue), 0);
  EXPECT_GT(count(focused, blue), 0) << "Grid.Focus for the focused row";
  EXPECT_EQ(count(focused, red), 0);
}

TEST_F(CompareGroupRowsTest, ACtrlClickOnAHeaderSortsTurningTheDirectionAndTheDisplayOptionsShowIt) {
  TfSchemaCompare* form = RunPair("Header sort", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  QHeaderView* header = form->Tree()->header();
  auto click = [&](Qt::KeyboardModifiers Modifiers) {
    // The middle of the section keeps the click away from the resize handles at its edges.
    const QPoint at(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Modifiers, at);
    Pump();
  };
  auto names = [&] {
    std::vector<std::string> shown;
    for (int i = 0; i < form->Model()->rowCount(); ++i)
      shown.push_back(form->Model()->index(i, 2).data().toString().toStdString());
    return shown;
  };
  const std::vector<std::string> before = names();
  click(Qt::NoModifier);
  EXPECT_EQ(names(), before) << "a plain click does not sort";
  click(Qt::ControlModifier);
  std::vector<std::string> desc = names();
  // Read backwards, a descending list is ascending: c, b, a passes as a, b, c. Equal names next to
  // each other are accepted.
  EXPECT_TRUE(std::is_sorted(desc.rbegin(), desc.rend())) << "the first Ctrl+click turns the ascending start";
  // The sign holds the direction and the magnitude the sort field: -4 goes with Desc checked and 4
  // with it unchecked, both for Source Name.
  EXPECT_EQ(form->Layout()->ResultsSort, -4);
  // The call toggles, so each opening is paired with a closing; a missing one would turn the next
  // opening into a closing.
  form->ToggleDisplayOptions();
  EXPECT_EQ(form->DisplayOptions()->cbSort->currentText().toStdString(), "Source Name");
  EXPECT_TRUE(form->DisplayOptions()->cbDesc->isChecked());
  form->ToggleDisplayOptions();
  click(Qt::ControlModifier);
  std::vector<std::string> asc = names();
  EXPECT_TRUE(std::is_sorted(asc.begin(), asc.end()));
  EXPECT_EQ(form->Layout()->ResultsSort, 4);
  form->ToggleDisplayOptions();
  EXPECT_FALSE(form->DisplayOptions()->cbDesc->isChecked());
  form->ToggleDisplayOptions();
}

TEST_F(CompareGroupRowsTest, TheTypeTextShowsOnlyOnAWideTreeAndTheDateSettingMakesRowsTaller) {
  // Red makes the type's text countable; the picture beside it must hold no such red, or the
  // narrow case below would not count 0.
  ColorList()->Color("Grid.Normal").LightForeground = 0x0000FF; // red
  TfSchemaCompare* form = RunPair("Type column", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  form->ChangeGroupStyle(0);
  Pump();
  const TResult* row = form->Rows().AllRows().back().get();
  const QModelIndex type = form->Model()->IndexOf(row, 0);
  // Pumps first so that a resize has reached the tree, then looks the cell up again, as its
  // rectangle changes with the width.
  auto red_in_type = [&] {
    Pump();
    const QImage shot = Shot(*form);
    const QRect rect = form->Tree()->visualRect(form->Model()->IndexOf(row, 0));
    int found = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x)
        found += Near(shot.pixelColor(x, y), QColor(0xFF, 0, 0)) ? 1 : 0;
    return found;
  };
  FMaster->resize(1400, 800);
  // The window is wider than the tree, so the tree's own width is checked against the 1024 limit.
  // The two sizes lie on either side of it, and the limit itself is not tried.
  ASSERT_GT(form->Tree()->viewport()->width(), 1024);
  EXPECT_GT(red_in_type(), 0) << "a wide tree names the type";
  FMaster->resize(900, 800);
  ASSERT_LT(form->Tree()->viewport()->width(), 1024);
  EXPECT_EQ(red_in_type(), 0) << "a narrow tree shows the type's picture alone";

  EXPECT_EQ(form->Tree()->visualRect(type).height(), 24);
  EXPECT_EQ(form->Tree()->header()->height(), 22) << "the header keeps its height with either row height";
  form->ToggleDisplayOptions();
  // A click flips the box, so the taller rows expected below depend on it starting unchecked. Rows
  // then grow from 24 to 35.
  form->DisplayOptions()->cbShowModDate->click();
  form->ToggleDisplayOptions();
  Pump();
  EXPECT_EQ(form->Tree()->visualRect(form->Model()->IndexOf(row, 0)).height(), 35) << "Show Date Modified";
  EXPECT_EQ(form->Tree()->header()->height(), 22);
}

// Over a group row the check glyphs name what they do; the rest of the row has no hint.
TEST_F(CompareGroupRowsTest, AGroupRowsGlyphsCarryTheirHints) {
  TfSchemaCompare* form = RunGrouped("Group hints");
  ASSERT_NE(form, nullptr);
  const int tables = GroupOf(*form, "Tables");
  ASSERT_GE(tables, 0);
  const QModelIndex group = form->Model()->GroupIndex(tables);
  const TGroupRowParts parts = Delegate(*form).GroupParts(group);
  // Sends the tooltip event straight to the viewport instead of hovering and waiting. sendEvent()
  // delivers at once and does not take ownership, so the event can live on the stack. An empty
  // string means that no hint came up.
  const auto hint_at = [&](QPoint At) {
    QToolTip::hideText();
    QHelpEvent event(QEvent::ToolTip, At, form->Tree()->viewport()->mapToGlobal(At));
    QCoreApplication::sendEvent(form->Tree()->viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
  };
  // First, while no hint shows (a hidden hint fades out, still visible for a moment).
  EXPECT_EQ(hint_at(parts.Name.center()), "");
  EXPECT_EQ(hint_at(parts.Check.center()), "Select all projects in this group");
  // A hint left over from the check glyph would not pass here, because the two texts differ.
  EXPECT_EQ(hint_at(parts.UnCheck.center()), "Deselect all projects in this group");
  // Leaves no hint window open after the test.
  QToolTip::hideText();
}

} // namespace
} // namespace orv::ui
