// The results tree of the compare tab as the user works it with the mouse and the keys: a
// Ctrl+click on a group row copies the group's items, a click on a mapped table's status cell
// switches its automatic mapping, Space toggles the checks of the selected rows and a double
// click on a group row expands or collapses it.

#include "compare_tab_fixture.h"

#include "compare/compare_result.h"
#include "model/table.h"
#include "ui/schema/compare_rows.h"
#include "ui/schema/results_view.h"

#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::ui {
namespace {

// Drives the compare tab's results tree with synthetic mouse and key events over a real comparison
// and checks the outcome in the tree, in the row list and in the comparison results behind the
// rows. Each test compares the same pair of SQL texts through RunPair, picks rows from Rows(), has
// Model() turn them into indexes and clicks at points computed from those indexes. Rows and
// results both hold state that has to stay in step, so several checks read both. Tests about group
// rows start from RunGrouped, since a plain run is not put into groups by them.
class CompareRowsTabTest : public test::TCompareTabFixture {
protected:
  // The grouping is set before the unfolding, because the unfolding has to act on the groups the
  // new style creates. A failed run comes back as null, which the callers turn into a failed
  // assertion before they touch the form.
  TfSchemaCompare* RunGrouped(const std::string& Name) {
    TfSchemaCompare* form = RunPair(Name, SqlPair(false), SqlPair(true));
    if (form) {
      form->ChangeGroupStyle(1);
      form->ExpandContract(0);
      Pump();
    }
    return form;
  }
  /// A point inside the cell of Index, Dx from its left edge.
  static QPoint CellPoint(TfSchemaCompare& Form, const QModelIndex& Index, int Dx = -1) {
    // visualRect answers in viewport coordinates, so the clicks go to the tree's viewport() and
    // not to the tree. An item inside a folded group has no rectangle, hence the unfolding in
    // RunGrouped.
    const QRect rect = Form.Tree()->visualRect(Index);
    // The default of -1 takes the middle of the cell; a Dx of 200 takes the point 200 pixels right
    // of its left edge.
    return QPoint(Dx < 0 ? rect.center().x() : rect.left() + Dx, rect.center().y());
  }
  // Returns -1 when no group has that name. Callers must rule this out first, because -1 also
  // means the flat, ungrouped list where a group number is expected.
  static int GroupOf(TfSchemaCompare& Form, const std::string& Name) {
    for (int g = 0; g < Form.Rows().GroupCount(); ++g)
      if (Form.Rows().Groups()[static_cast<size_t>(g)].GroupName == Name)
        return g;
    return -1;
  }
};

TEST_F(CompareRowsTabTest, ACtrlClickOnAGroupRowCopiesItsItemsAndAPlainClickDoesNot) {
  TfSchemaCompare* form = RunGrouped("Copy group");
  ASSERT_NE(form, nullptr);
  const int views = GroupOf(*form, "Views");
  ASSERT_GE(views, 0);
  const QModelIndex group = form->Model()->GroupIndex(views);
  // The clipboard outlives a single test, so a known text goes in first; without it, leftovers
  // could hide or fake a copy.
  QGuiApplication::clipboard()->setText("before");
  // The name stands right of the glyphs and the picture.
  QTest::mouseClick(form->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(*form, group, 200));
  Pump();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "before") << "a plain click copies nothing";
  QTest::mouseClick(form->Tree()->viewport(), Qt::LeftButton, Qt::ControlModifier, CellPoint(*form, group, 200));
  Pump();
  std::string expected;
  for (int i = 0; i < form->Rows().RowCount(views); ++i) {
    const TResult* row = form->Rows().Row(views, i);
    if (!expected.empty())
      expected += "\r\n";
    // A row on both sides reads "Source: dbo.v", its status name and "Target: dbo.v". A row found
    // in the target alone starts with the status name, and one found in the source alone ends with
    // the blank after it. Rows are joined by CR LF, with none after the last.
    expected += (row->SourceName.empty() ? "" : "Source: dbo." + row->SourceName + " ") + row->CResult->StatusName() +
                " " + (row->TargetName.empty() ? "" : "Target: dbo." + row->TargetName);
  }
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected);
}

TEST_F(CompareRowsTabTest, AClickOnTheStatusCellOfAMappedTableSwitchesItsAutoMap) {
  TfSchemaCompare* form = RunPair("Auto map", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  TResult* mapped = nullptr;
  TResult* plain = nullptr;
  for (const auto& row : form->Rows().AllRows()) {
    // dynamic_cast yields null for a null source as well as for a view or another kind, so one
    // test of the pointer skips both.
    auto* table = row->CResult ? dynamic_cast<const TBaseTable*>(row->CResult->Source()) : nullptr;
    if (!table || !row->CResult->Target())
      continue;
    // A modified table says what its mapping does in its status hint.
    if (!mapped && row->ObjectStatus() == TObjectStatus::osModified)
      mapped = row.get();
    else if (!plain)
      plain = row.get();
  }
  ASSERT_NE(mapped, nullptr);
  ASSERT_NE(plain, nullptr);
  // The flag is set by hand on the source table, so the click has a mapping to switch; the plain
  // row's table is left as loaded and serves as the counterexample.
  const_cast<TBaseTable*>(dynamic_cast<const TBaseTable*>(mapped->CResult->Source()))->IsSchemaMapped = true;
  // Column 3 holds the status. The same index serves both clicks and the hint, which works only
  // while a click does not reset the model.
  const QModelIndex status = form->Model()->IndexOf(mapped, 3);
  ASSERT_FALSE(mapped->CResult->StopAutoMap);
  QTest::mouseClick(form->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(*form, status));
  Pump();
  EXPECT_TRUE(mapped->CResult->StopAutoMap);
  EXPECT_NE(status.data(Qt::ToolTipRole).toString().toStdString().find("Click to enable"), std::string::npos);
  QTest::mouseClick(form->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(*form, status));
  Pump();
  EXPECT_FALSE(mapped->CResult->StopAutoMap);
  // Taken before the click, since the row may start checked or unchecked and the point is that the
  // click leaves it as it was.
  const bool selected = plain->Selected;
  QTest::mouseClick(form->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier,
                    CellPoint(*form, form->Model()->IndexOf(plain, 3)));
  Pump();
  EXPECT_FALSE(plain->CResult->StopAutoMap) << "a table without mapped columns keeps its mapping";
  EXPECT_EQ(plain->Selected, selected) << "nor does the status cell check the row";
}

TEST_F(CompareRowsTabTest, SpaceTogglesTheSelectedRowsAndADoubleClickOnAGroupFoldsIt) {
  TfSchemaCompare* form = RunGrouped("Keys");
  ASSERT_NE(form, nullptr);
  // A widget receives keyboard focus only inside the active window, so the setFocus below depends
  // on this.
  QApplication::setActiveWindow(FMaster.get());
  TResult* row = nullptr;
  for (const auto& candidate : form->Rows().AllRows())
    if (candidate->CanCheck() && candidate->Visible) {
      row = candidate.get();
      break;
    }
  ASSERT_NE(row, nullptr);
  const QModelIndex index = form->Model()->IndexOf(row);
  form->Tree()->setFocus();
  form->Tree()->setCurrentIndex(index);
  // Space works on the selected rows, so the selection is reduced to this one row across all its
  // columns.
  form->Tree()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  const bool before = row->Selected;
  const std::string label = form->SelectedText();
  QTest::keyClick(form->Tree(), Qt::Key_Space);
  EXPECT_EQ(row->Selected, !before);
  // The row's flag and the result's flag must change together.
  EXPECT_EQ(row->CResult->Selected(), !before);
  EXPECT_NE(form->SelectedText(), label) << "the count label follows";
  QTest::keyClick(form->Tree(), Qt::Key_Space);
  EXPECT_EQ(row->Selected, before);

  const QModelIndex group = form->Model()->GroupIndex(row->GroupID);
  ASSERT_TRUE(form->Tree()->isExpanded(group));
  QTest::mouseDClick(form->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(*form, group, 200));
  Pump();
  EXPECT_FALSE(form->Tree()->isExpanded(group));
  EXPECT_EQ(form->Tree()->currentIndex(), group) << "the group row takes the focus";
  QTest::mouseDClick(form->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(*form, group, 200));
  Pump();
  EXPECT_TRUE(form->Tree()->isExpanded(group));
}

// The check column's header holds a check glyph and an uncheck glyph; a plain click acts on the
// shown rows, a Ctrl+click on every row, the filtered ones too. Between and beside the glyphs a
// click does nothing.
TEST_F(CompareRowsTabTest, TheHeaderGlyphsCheckTheShownRowsAndWithCtrlTheFilteredOnesToo) {
  TfSchemaCompare* form = RunPair("Header glyphs", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  QHeaderView* header = form->Tree()->header();
  const auto click = [&](int Dx, Qt::KeyboardModifiers Modifiers) {
    // Section 4 is the check column. sectionViewportPosition allows for horizontal scrolling, so
    // Dx counts from the section's visible left edge.
    const QPoint at(header->sectionViewportPosition(4) + Dx, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Modifiers, at);
    Pump();
  };
  std::vector<TResult*> checkable;
  for (const auto& row : form->Rows().AllRows())
    if (row->CanCheck())
      checkable.push_back(row.get());
  ASSERT_GE(checkable.size(), 2u);
  // Counts a row only if its own flag and its result's flag are both set, so a half-done check
  // shows as a lower count.
  const auto checked = [&] {
    int count = 0;
    for (const TResult* row : checkable)
      count += row->Selected && row->CResult->Selected() ? 1 : 0;
    return count;
  };
  const int all = static_cast<int>(checkable.size());
  click(21, Qt::ControlModifier);
  ASSERT_EQ(checked(), 0);
  TResult* filtered = checkable.front();
  // Hiding the row by hand stands in for a filter.
  filtered->Visible = false;

  click(5, Qt::NoModifier);
  EXPECT_EQ(checked(), all - 1) << "a plain click checks the shown rows only";
  EXPECT_FALSE(filtered->Selected);
  // These points lie one pixel beyond the glyphs: checking answers at 5 and 16, unchecking at 21
  // and 33. Ctrl makes a stray hit visible, as the count would turn from all - 1 into all or 0.
  for (int dx : {4, 17, 20, 34}) {
    SCOPED_TRACE(dx);
    click(dx, Qt::ControlModifier);
    EXPECT_EQ(checked(), all - 1) << "outside the glyphs nothing changes";
  }
  click(16, Qt::ControlModifier);
  EXPECT_EQ(checked(), all) << "a Ctrl+click checks the filtered row too";
  EXPECT_EQ(form->SelectedText(), "All " + std::to_string(all) + " Selected");
  click(33, Qt::NoModifier);
  EXPECT_EQ(checked(), 1);
  EXPECT_TRUE(filtered->Selected) << "a plain uncheck leaves the filtered row";
}

// "Toggle Expand Groups" turns the layout's expand-all setting and folds or unfolds every group;
// the current-group toggle works from an item row on its group; Ctrl+Down and Ctrl+Up in the
// tree move between group rows.
TEST_F(CompareRowsTabTest, TheExpandTogglesAndTheGroupJumpKeys) {
  TfSchemaCompare* form = RunGrouped("Expand");
  ASSERT_NE(form, nullptr);
  ASSERT_GE(form->Rows().GroupCount(), 2);
  const auto expanded = [&] {
    int count = 0;
    for (int g = 0; g < form->Rows().GroupCount(); ++g)
      count += form->Tree()->isExpanded(form->Model()->GroupIndex(g)) ? 1 : 0;
    return count;
  };
  // The starting value is read and not assumed; two triggers must bring it back, so both
  // directions are tested whichever comes first.
  const bool expand_all = form->Layout()->ExpandAll;
  form->Action("aExpandContract")->trigger();
  EXPECT_EQ(form->Layout()->ExpandAll, !expand_all);
  EXPECT_EQ(expanded(), expand_all ? 0 : form->Rows().GroupCount());
  form->Action("aExpandContract")->trigger();
  EXPECT_EQ(form->Layout()->ExpandAll, expand_all);
  EXPECT_EQ(expanded(), expand_all ? form->Rows().GroupCount() : 0);

  // Unfolds every group whatever the setting says, so that GroupCount() - 1 below proves a single
  // fold.
  form->ExpandContract(0);
  const TResult* item = form->Rows().Row(1, 0);
  ASSERT_NE(item, nullptr);
  form->Tree()->setCurrentIndex(form->Model()->IndexOf(item));
  form->Action("aECNode")->trigger();
  const QModelIndex group = form->Model()->GroupIndex(1);
  EXPECT_EQ(form->Tree()->currentIndex(), group) << "the item's group takes the focus";
  EXPECT_FALSE(form->Tree()->isExpanded(group));
  EXPECT_EQ(expanded(), form->Rows().GroupCount() - 1) << "only that group folds";

  form->Tree()->setFocus();
  form->Tree()->setCurrentIndex(form->Model()->GroupIndex(0));
  // Group 0 is unfolded here, so its items lie between the two group rows and the jump has to pass
  // them.
  QTest::keyClick(form->Tree(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(form->Tree()->currentIndex(), group);
  QTest::keyClick(form->Tree(), Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(form->Tree()->currentIndex(), form->Model()->GroupIndex(0));
}

} // namespace
} // namespace orv::ui
