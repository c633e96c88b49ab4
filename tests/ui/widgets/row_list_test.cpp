/*
 * Drives a list control through its public calls, key and mouse events and its accessibility
 * interfaces. Most tests start from a fixture whose nine rows total 450 pixels in a list 160 high,
 * so part of the rows is out of view. Added rows reach the model when the outermost update bracket
 * closes, and focus, selection and scrolling then report through callbacks that the fixture
 * records. SetFocusedIndex also selects the row, so tests that count selection or focus events
 * clear the counters first. Expected positions follow from the default heights, 36 for a group and
 * 54 for an item.
 */
#include "ui/widgets/row_list.h"
#include "ui/widgets/row_list_viewport.h"

#include <QtGui/QAccessible>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::ui {
namespace {

// A project list: group 0, items 1-5, group 6, items 7-8; groups never take the focus.
struct TListFixture {
  TRowList List;
  int SelectionEvents = 0;
  std::vector<std::pair<int32_t, int32_t>> FocusChanges;
  std::vector<std::pair<int32_t, bool>> Runs;
  std::vector<int32_t> Edits;
  TListFixture() {
    List.resize(220, 160);
    // This rule also steers what keys, range selection and the row finders step over, so changing
    // it alters most expected row numbers below.
    List.OnCanFocus = [](TRowList&, int32_t, TVirtualRowKind AKind, bool& AAllow) {
      AAllow = AKind == TVirtualRowKind::vrkItem;
    };
    List.OnSelectionChanged = [this](TRowList&) { ++SelectionEvents; };
    List.OnFocusChanged = [this](TRowList&, int32_t AOld, int32_t ANew) {
      FocusChanges.emplace_back(AOld, ANew);
    };
    List.OnProjectRun = [this](TRowList&, int32_t ARow, bool AIgnore) {
      Runs.emplace_back(ARow, AIgnore);
    };
    List.OnProjectEdit = [this](TRowList&, int32_t ARow) { Edits.push_back(ARow); };
    // The bracket turns nine additions into one relayout.
    List.BeginUpdate();
    // Height 0 asks for the default height of the row's kind, and the tag repeats the index so
    // that callbacks can check which row they got.
    for (int i = 0; i < 9; ++i)
      List.AddRow(i == 0 || i == 6 ? TVirtualRowKind::vrkGroup : TVirtualRowKind::vrkItem, 0,
                  nullptr, i < 6 ? 0 : 1, true, i);
    List.EndUpdate();
    List.show();
    List.Viewport().setFocus();
  }
  QWidget& View() { return List.Viewport(); }
  // Needs a visible row: a hidden one has an empty rectangle and so no usable centre.
  QPoint RowPoint(int32_t ARow) { return {20, List.GetRowViewRect(ARow).center().y()}; }
  void Click(int32_t ARow, Qt::KeyboardModifiers AMods = {}) {
    // Must come before RowPoint, which reads the row's position in the view and would otherwise
    // give a point from before the scroll.
    List.ScrollIntoView(ARow);
    QTest::mouseClick(&View(), Qt::LeftButton, AMods, RowPoint(ARow));
  }
};

TEST(RowList, RowsTakeDefaultHeightsAndHidingShiftsLaterRows) {
  TListFixture f;
  EXPECT_EQ(f.List.GetRow(0).Height, 36);
  EXPECT_EQ(f.List.GetRow(1).Height, 54);
  EXPECT_EQ(f.List.GetRow(2).Top, 36 + 54);
  // Two groups and seven items: 72 + 378 = 450.
  EXPECT_EQ(f.List.Model().TotalHeight(), 2 * 36 + 7 * 54);
  f.List.SetRowVisible(1, false);
  EXPECT_EQ(f.List.GetRow(1).Top, -1);
  EXPECT_EQ(f.List.GetRow(2).Top, 36);
  EXPECT_TRUE(f.List.GetRowViewRect(1).isEmpty());
  EXPECT_EQ(f.List.Model().TotalHeight(), 2 * 36 + 6 * 54);
  EXPECT_THROW(f.List.GetRow(9), std::out_of_range);
}

// Assistive tools see one list item per visible row with the owner's text and check state and
// the control's selection; hidden rows are left out.
TEST(RowList, ReportsItsVisibleRowsWithTextCheckedAndSelectedState) {
  TListFixture f;
  f.List.OnRowAccessibleText = [](const TRowList&, int32_t ARow) { return "row " + std::to_string(ARow); };
  // No value means the row has no check box at all, which differs from an unticked one: the group
  // in row 0 is not checkable, row 3 is checkable but not checked.
  f.List.OnRowAccessibleChecked = [](const TRowList& AList, int32_t ARow) -> std::optional<bool> {
    if (AList.GetRow(ARow).Kind == TVirtualRowKind::vrkGroup)
      return std::nullopt;
    return ARow % 2 == 0;
  };
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&f.List);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->role(), QAccessible::List);
  ASSERT_EQ(face->childCount(), 9);
  EXPECT_EQ(face->child(0)->role(), QAccessible::Grouping);
  EXPECT_EQ(face->child(1)->role(), QAccessible::ListItem);
  EXPECT_EQ(face->child(3)->text(QAccessible::Name), "row 3");
  EXPECT_TRUE(face->child(2)->state().checkable);
  EXPECT_TRUE(face->child(2)->state().checked);
  EXPECT_FALSE(face->child(3)->state().checked);
  EXPECT_FALSE(face->child(0)->state().checkable);
  f.Click(2);
  EXPECT_TRUE(face->child(2)->state().selected);
  EXPECT_FALSE(face->child(3)->state().selected);
  // A child's index counts visible rows, and it matches the row number here because nothing is
  // hidden yet.
  EXPECT_EQ(face->indexOfChild(face->child(2)), 2);
  EXPECT_EQ(face->child(2)->parent(), face);
  f.List.SetRowVisible(1, false);
  // With row 1 hidden, child 1 is row 2 and the valid indexes end at 7, so asking for child 8
  // gives null.
  ASSERT_EQ(face->childCount(), 8);
  EXPECT_EQ(face->child(1)->text(QAccessible::Name), "row 2");
  EXPECT_EQ(face->child(8), nullptr);
}

// Below each row its cells: the owner's, else one made of the row's text and check box. A check
// cell is a check box with its ticked state; the cells follow the row they belong to when rows
// above it are hidden.
TEST(RowList, EachRowReportsItsCellsWithTextAndCheckedState) {
  TListFixture f;
  f.List.OnRowAccessibleText = [](const TRowList&, int32_t ARow) { return "row " + std::to_string(ARow); };
  f.List.OnRowAccessibleChecked = [](const TRowList& AList, int32_t ARow) -> std::optional<bool> {
    if (AList.GetRow(ARow).Kind == TVirtualRowKind::vrkGroup)
      return std::nullopt;
    return ARow % 2 == 0;
  };
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&f.List);
  ASSERT_NE(face, nullptr);
  // Without the owner's cells: a group row is one text cell, an item row one check box.
  QAccessibleInterface* group = face->child(0);
  ASSERT_EQ(group->childCount(), 1);
  EXPECT_EQ(group->child(0)->role(), QAccessible::Cell);
  EXPECT_EQ(group->child(0)->text(QAccessible::Name), "row 0");
  EXPECT_FALSE(group->child(0)->state().checkable);
  QAccessibleInterface* item = face->child(2);
  ASSERT_EQ(item->childCount(), 1);
  EXPECT_EQ(item->child(0)->role(), QAccessible::CheckBox);
  EXPECT_EQ(item->child(0)->text(QAccessible::Name), "row 2");
  EXPECT_TRUE(item->child(0)->state().checked);

  // The owner's cells, left to right.
  std::vector<bool> ticked(9, false);
  // Captures the ticks by reference, so a later change to them shows in an interface that was
  // obtained earlier. The vector has one entry per row, since the row number is used as its index.
  f.List.OnRowAccessibleCells = [&](const TRowList&, int32_t ARow) {
    return std::vector<TRowAccessibleCell>{{"check", ticked[std::size_t(ARow)]},
                                           {"name " + std::to_string(ARow), std::nullopt},
                                           {"kind", std::nullopt}};
  };
  item = face->child(3);
  ASSERT_EQ(item->childCount(), 3);
  QAccessibleInterface* check = item->child(0);
  EXPECT_EQ(check->role(), QAccessible::CheckBox);
  EXPECT_FALSE(check->state().checked);
  ticked[3] = true;
  EXPECT_TRUE(check->state().checked); // read when asked, not when made
  EXPECT_EQ(item->child(1)->text(QAccessible::Name), "name 3");
  EXPECT_EQ(item->child(1)->role(), QAccessible::Cell);
  EXPECT_EQ(item->child(1)->parent(), item);
  EXPECT_EQ(item->indexOfChild(item->child(2)), 2);
  EXPECT_EQ(item->child(3), nullptr);
  // A cell has no area of its own and reports the rectangle of its row.
  EXPECT_EQ(item->child(1)->rect(), item->rect());
  // Hiding a row above: the fourth row's place now holds row 4, and its cells say so.
  f.List.SetRowVisible(1, false);
  // The visible rows are now 0, 2, 3, 4 and so on, which puts row 4 at child 3.
  EXPECT_EQ(face->child(3)->child(1)->text(QAccessible::Name), "name 4");
  // A row gone (the list shrank) leaves invalid cells, not a crash.
  QAccessibleInterface* last = face->child(7)->child(1);
  ASSERT_NE(last, nullptr);
  f.List.SetRowVisible(8, false);
  EXPECT_FALSE(last->isValid());
  EXPECT_EQ(last->text(QAccessible::Name), "");
}

TEST(RowList, UpdateBracketsRelayoutOnceAtTheOutermostEnd) {
  TRowList list;
  int syncs = 0;
  list.OnSync = [&](TRowList&) { ++syncs; };
  // An end without a begin is ignored: it neither syncs nor upsets the nesting count for the
  // brackets that follow.
  list.EndUpdate();
  EXPECT_EQ(syncs, 0);
  list.BeginUpdate();
  list.BeginUpdate();
  list.AddRow(TVirtualRowKind::vrkItem, 10, nullptr, -1, true, 0);
  list.EndUpdate();
  EXPECT_EQ(syncs, 0);
  // The added row is held back from the model while a bracket is open; the outermost end hands it
  // over and syncs once.
  EXPECT_EQ(list.Model().RowCount(), 0);
  list.EndUpdate();
  EXPECT_EQ(syncs, 1);
  EXPECT_EQ(list.Model().RowCount(), 1);
}

TEST(RowList, HidingTheFocusedRowMovesTheFocusDown) {
  TListFixture f;
  f.List.SetFocusedIndex(5);
  f.FocusChanges.clear();
  f.List.SetRowVisible(5, false);
  // Row 6 is a group and cannot take the focus, so the search downwards goes on to row 7 and
  // reports one change, not a step through 6.
  EXPECT_EQ(f.List.FocusedIndex(), 7);
  EXPECT_EQ(f.FocusChanges, (std::vector<std::pair<int32_t, int32_t>>{{5, 7}}));
  // Hiding moves the focus but leaves the selection as it was.
  EXPECT_TRUE(f.List.IsRowSelected(5));
  f.List.SetFocusedIndex(8);
  f.List.SetRowVisible(8, false);
  // The search runs downwards only: nothing follows row 8, so the focus is lost although row 7
  // above could take it.
  EXPECT_EQ(f.List.FocusedIndex(), -1);
}

TEST(RowList, ClearRowsFreesEachRowOnce) {
  TListFixture f;
  std::vector<int32_t> freed;
  int syncs = 0;
  // Runs once for each row in index order, while the row's fields can still be read, so an owner
  // can release its data here.
  f.List.OnFreeRowData = [&](TRowList&, int32_t AIndex, TVirtualRow* ARow) {
    freed.push_back(AIndex);
    EXPECT_EQ(ARow->Tag, AIndex);
  };
  f.List.OnSync = [&](TRowList&) { ++syncs; };
  f.List.SetFocusedIndex(2);
  f.FocusChanges.clear();
  f.SelectionEvents = 0;
  f.List.ClearRows();
  EXPECT_EQ(freed, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  // Clearing drops the focus without a focus event, while the lost selection is reported once.
  EXPECT_TRUE(f.FocusChanges.empty());
  EXPECT_EQ(f.SelectionEvents, 1);
  EXPECT_EQ(syncs, 1);
  f.List.ClearRows();
  // The list is already empty and nothing is selected, so a second clear has no selection change
  // to report.
  EXPECT_EQ(f.SelectionEvents, 1);
}

TEST(RowList, ScrollBarFollowsContentAndLock) {
  TListFixture f;
  QScrollBar& bar = f.List.ScrollBar();
  EXPECT_TRUE(bar.isVisible());
  EXPECT_TRUE(bar.isEnabled());
  // Set before locking, since this flag decides whether the lock hides the bar.
  f.List.HideScrollBarWhenLocked = true;
  f.List.SetScrollLocked(true);
  EXPECT_FALSE(bar.isVisible());
  // Locked: the wheel is swallowed, Page Down still scrolls.
  QApplication::setWheelScrollLines(1);
  // An angle delta of -120 is one wheel notch downwards. The same event object is sent three
  // times: while locked, after unlocking and with three wheel lines.
  QWheelEvent down(QPointF(20, 20), QPointF(f.View().mapToGlobal(QPoint(20, 20))), QPoint(),
                   QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&f.View(), &down);
  // Accepted although nothing scrolled, which keeps the event from passing on to a parent widget.
  EXPECT_TRUE(down.isAccepted());
  EXPECT_EQ(f.List.ScrollTop(), 0);
  // Row 1 spans 36 to 90 and is already in view, so taking the focus does not scroll and the page
  // step is measured from 0.
  f.List.SetFocusedIndex(1);
  QTest::keyClick(&f.View(), Qt::Key_PageDown);
  EXPECT_EQ(f.List.ScrollTop(), f.List.ViewportHeight());
  f.List.SetScrollLocked(false);
  EXPECT_TRUE(bar.isVisible());
  QApplication::sendEvent(&f.View(), &down);
  // One line is one item height, 54, added to the page scrolled before. The content of 450 leaves
  // room for both.
  EXPECT_EQ(f.List.ScrollTop(), f.List.ViewportHeight() + 54);
  EXPECT_EQ(bar.value(), f.List.ScrollTop());
  // A notch scrolls the desktop's wheel lines, each a row step.
  f.List.Viewport().SetScrollTop(0);
  QApplication::setWheelScrollLines(3);
  QApplication::sendEvent(&f.View(), &down);
  EXPECT_EQ(f.List.ScrollTop(), 3 * 54);

  TRowList shortList;
  shortList.resize(200, 400);
  shortList.AddRow(TVirtualRowKind::vrkItem, 0, nullptr, -1, true, 0);
  shortList.show();
  // A single row is far shorter than 400 pixels, so there is nothing to scroll and the bar is both
  // hidden and disabled.
  EXPECT_EQ(shortList.Viewport().MaxScrollTop(), 0);
  EXPECT_FALSE(shortList.ScrollBar().isVisible());
  EXPECT_FALSE(shortList.ScrollBar().isEnabled());
}

TEST(RowList, RangeThatDoesNotFitShowsItsTopRow) {
  TListFixture f;
  // The ends may come in either order. Rows 2 to 8 span 90 to 450, more than the view holds, so
  // the upper row is put at the top edge.
  f.List.EnsureRowRangeVisible(8, 2);
  EXPECT_EQ(f.List.ScrollTop(), f.List.GetRow(2).Top);
  f.List.EnsureRowRangeVisible(7, 8);
  // Rows 7 and 8 take 108 pixels and fit, so the view scrolls just far enough to show the bottom
  // of row 8, at 396 + 54.
  EXPECT_EQ(f.List.ScrollTop(), f.List.GetRow(8).Top + 54 - f.List.ViewportHeight());
  const int32_t before = f.List.ScrollTop();
  // One end outside the rows makes the call do nothing, even though the other end is valid.
  f.List.EnsureRowRangeVisible(-1, 3);
  f.List.EnsureRowRangeVisible(3, 9);
  EXPECT_EQ(f.List.ScrollTop(), before);
}

TEST(RowList, KeyTable) {
  // Each case gives the focused row at the start (-1 for none), the key, and the focus, the
  // selection and the number of selection events expected after it.
  struct TCase {
    int32_t Focused;
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
    int32_t NewFocus;
    std::vector<int32_t> Selection;
    int SelectionEvents;
  };
  // Down from 5 and Up from 7 jump over group 6, and Shift+End from 5 leaves it out of the range.
  // At the ends the counts differ: Down on row 8 selects it again and reports it, Up on row 1
  // reports nothing. With no focus, Down ends on row 2 with two events, as if row 1 were taken
  // first and then left. Page Down keeps both focus and selection.
  const TCase cases[] = {
      {1, Qt::Key_Down, {}, 2, {2}, 1},
      {5, Qt::Key_Down, {}, 7, {7}, 1},
      {8, Qt::Key_Down, {}, 8, {8}, 1},
      {1, Qt::Key_Up, {}, 1, {1}, 0},
      {7, Qt::Key_Up, {}, 5, {5}, 1},
      {4, Qt::Key_Home, {}, 1, {1}, 1},
      {2, Qt::Key_End, {}, 8, {8}, 1},
      {2, Qt::Key_Down, Qt::ShiftModifier, 3, {2, 3}, 1},
      {5, Qt::Key_End, Qt::ShiftModifier, 8, {5, 7, 8}, 1},
      {-1, Qt::Key_Down, {}, 2, {2}, 2},
      {3, Qt::Key_Space, {}, 3, {3}, 0},
      {3, Qt::Key_PageDown, {}, 3, {3}, 0},
  };
  for (const TCase& c : cases) {
    // A fresh list for each case keeps focus, selection and scroll position from leaking into the
    // next one.
    TListFixture f;
    if (c.Focused >= 0)
      f.List.SetFocusedIndex(c.Focused);
    // Setting the focus has already selected the row and raised an event, so the count starts
    // after it.
    f.SelectionEvents = 0;
    QTest::keyClick(&f.View(), c.Key, c.Mods);
    EXPECT_EQ(f.List.FocusedIndex(), c.NewFocus) << c.Focused << " key " << c.Key;
    EXPECT_EQ(f.List.SelectedRows(), c.Selection) << c.Focused << " key " << c.Key;
    EXPECT_EQ(f.SelectionEvents, c.SelectionEvents) << c.Focused << " key " << c.Key;
  }
}

TEST(RowList, EnterRunsOrEditsAndOwnersMayTakeKeys) {
  TListFixture f;
  f.List.SetFocusedIndex(2);
  QTest::keyClick(&f.View(), Qt::Key_Return);
  QTest::keyClick(&f.View(), Qt::Key_Return, Qt::AltModifier);
  QTest::keyClick(&f.View(), Qt::Key_Return, Qt::ControlModifier);
  // Plain Return runs the row with the flag false, Alt+Return runs it with true, and Ctrl+Return
  // goes to the edit callback instead.
  EXPECT_EQ(f.Runs, (std::vector<std::pair<int32_t, bool>>{{2, false}, {2, true}}));
  EXPECT_EQ(f.Edits, (std::vector<int32_t>{2}));

  std::vector<TVPMKeyAction> actions;
  f.List.OnKeyAction = [&](TRowList&, TVPMKeyAction AAction, Qt::KeyboardModifiers,
                           bool& AHandled) {
    actions.push_back(AAction);
    // Claiming Down suppresses the built-in move, so the focus stays on 2. Delete is reported as
    // well but left unclaimed.
    AHandled = AAction == TVPMKeyAction::vkaDown;
  };
  QTest::keyClick(&f.View(), Qt::Key_Down);
  EXPECT_EQ(f.List.FocusedIndex(), 2);
  QTest::keyClick(&f.View(), Qt::Key_Delete);
  EXPECT_EQ(actions, (std::vector<TVPMKeyAction>{TVPMKeyAction::vkaDown, TVPMKeyAction::vkaDelete}));
  // Tab stays in the list.
  QTest::keyClick(&f.View(), Qt::Key_Tab);
  // False means the list has no action of its own for the key.
  EXPECT_FALSE(f.List.HandleKeyDown(Qt::Key_Tab, {}));
  EXPECT_EQ(f.List.FocusedIndex(), 2);
}

TEST(RowList, MouseTable) {
  TListFixture f;
  f.Click(2);
  EXPECT_EQ(f.List.SelectedRows(), (std::vector<int32_t>{2}));
  f.Click(4, Qt::ShiftModifier);
  // The range runs from the row clicked before, which serves as the anchor, to the row clicked
  // now.
  EXPECT_EQ(f.List.SelectedRows(), (std::vector<int32_t>{2, 3, 4}));
  EXPECT_EQ(f.List.FocusedIndex(), 4);
  f.Click(3, Qt::ControlModifier);
  // Ctrl+click toggles: it takes row 3 out, and row 3 becomes the anchor all the same, as the next
  // click shows.
  EXPECT_EQ(f.List.SelectedRows(), (std::vector<int32_t>{2, 4}));
  f.Click(8, Qt::ShiftModifier | Qt::ControlModifier);
  // Shift with Ctrl adds the range 3 to 8 to the selection instead of replacing it. The rows come
  // in the order they were added, not sorted: 2 and 4 were there, then 3, 5, 7 and 8 follow,
  // without group 6.
  EXPECT_EQ(f.List.SelectedRows(), (std::vector<int32_t>{2, 4, 3, 5, 7, 8}));
  // A group header takes neither focus nor selection.
  f.Click(6);
  // The click does not leave the focus on the earlier row; it clears it.
  EXPECT_EQ(f.List.FocusedIndex(), -1);

  // Ctrl+click on the only selected row empties the selection; the focus stays.
  f.Click(1);
  f.Click(1, Qt::ControlModifier);
  EXPECT_EQ(f.List.SelectionCount(), 0);
  EXPECT_EQ(f.List.Viewport().SelectedRowIndex(), -1);
  EXPECT_EQ(f.List.FocusedIndex(), 1);

  // Shift+click with the anchor on a row now hidden selects only the clicked row.
  f.Click(3);
  f.List.SetRowVisible(3, false);
  f.Click(5, Qt::ShiftModifier);
  EXPECT_EQ(f.List.SelectedRows(), (std::vector<int32_t>{5}));

  // Off the rows nothing changes.
  f.List.resize(220, 1000);
  QTest::mouseClick(&f.View(), Qt::LeftButton, {}, QPoint(20, 990));
  EXPECT_EQ(f.List.SelectedRows(), (std::vector<int32_t>{5}));
}

TEST(RowList, DoubleClickRunsUnlessTheOwnerTakesIt) {
  TListFixture f;
  // No scrolling is needed first: rows 0 to 2 end at 144, inside the view.
  QTest::mouseDClick(&f.View(), Qt::LeftButton, {}, f.RowPoint(1));
  QTest::mouseDClick(&f.View(), Qt::LeftButton, Qt::ControlModifier, f.RowPoint(2));
  QTest::mouseDClick(&f.View(), Qt::LeftButton, {}, f.RowPoint(0));
  // Ctrl turns the run into an edit, and the group in row 0 does neither.
  EXPECT_EQ(f.Runs, (std::vector<std::pair<int32_t, bool>>{{1, false}}));
  EXPECT_EQ(f.Edits, (std::vector<int32_t>{2}));
  std::vector<int32_t> clicked;
  f.List.OnRowDblClick = [&](TRowList&, int32_t ARow, const TVirtualRow&,
                             Qt::KeyboardModifiers, int, int AY) {
    clicked.push_back(ARow);
    EXPECT_GE(AY, 0);
  };
  QTest::mouseDClick(&f.View(), Qt::LeftButton, {}, f.RowPoint(1));
  EXPECT_EQ(clicked, (std::vector<int32_t>{1}));
  // With this callback set the built-in run no longer happens, so the count stays at the one run
  // from before.
  EXPECT_EQ(f.Runs.size(), 1u);
}

// Without painters of the owner's, rows show the default look: a focused item with its bar, a
// selected one, a group header.
TEST(RowList, RowsWithoutAPainterShowTheDefaultLookAndSelectAllTakesEveryFocusableRow) {
  TListFixture f;
  f.SelectionEvents = 0;
  f.List.SelectAll(true);
  EXPECT_EQ(f.List.SelectedRows(), (std::vector<int32_t>{1, 2, 3, 4, 5, 7, 8}));
  EXPECT_EQ(f.List.FocusedIndex(), 1) << "the first of them";
  EXPECT_EQ(f.SelectionEvents, 1);
  f.List.Viewport().repaint();
  const QImage shot = f.List.Viewport().grab().toImage();
  auto colour = [&](int32_t ARow, int AX) {
    const QRect r = f.List.GetRowViewRect(ARow);
    // Samples three pixels above the row's lower edge and masks out the alpha byte, so that
    // colours compare as plain RGB. The row must lie inside the picture, as rows 0 to 2 do.
    return QColor(shot.pixel(AX, r.top() + r.height() - 3)).rgb() & 0xFFFFFF;
  };
  EXPECT_EQ(colour(1, 40), 0xE0F0FFu) << "focused item";
  // Pixel column 1 lies in the bar at the row's left edge, column 40 in its background.
  EXPECT_EQ(colour(1, 1), f.List.palette().color(QPalette::Highlight).rgb() & 0xFFFFFF) << "its focus bar";
  EXPECT_EQ(colour(2, 40), 0xD8E8FFu) << "selected item";
  EXPECT_EQ(colour(0, 40), 0xF8F8F8u) << "group header";
  f.List.SelectAll(false);
  EXPECT_EQ(f.List.SelectionCount(), 0);
  EXPECT_EQ(f.SelectionEvents, 2);
  f.List.SelectAll(false);
  EXPECT_EQ(f.SelectionEvents, 2) << "nothing to clear, no event";
}

// A locked list follows its last row as rows arrive, when asked to; unlocking can bring the
// last row in as well.
TEST(RowList, ALockedListFollowsItsLastRow) {
  TListFixture f;
  f.List.FollowLastRowWhileLocked = true;
  f.List.SetScrollLocked(true);
  // Added outside a bracket, so the layout and the following scroll happen within this call.
  f.List.AddRow(TVirtualRowKind::vrkItem, 0, nullptr, 1, true, 9);
  EXPECT_EQ(f.List.ScrollTop(), f.List.Viewport().MaxScrollTop()) << "the new last row is in view";
  // Switched off so that the second half tests the unlock flag by itself; that flag is set after
  // this first unlock for the same reason.
  f.List.FollowLastRowWhileLocked = false;
  f.List.SetScrollLocked(false);
  f.List.Viewport().SetScrollTop(0);
  f.List.FollowLastRowOnUnlock = true;
  f.List.SetScrollLocked(true);
  f.List.AddRow(TVirtualRowKind::vrkItem, 0, nullptr, 1, true, 10);
  EXPECT_EQ(f.List.ScrollTop(), 0) << "locked without following: the view stays";
  f.List.SetScrollLocked(false);
  EXPECT_EQ(f.List.ScrollTop(), f.List.Viewport().MaxScrollTop()) << "unlocking brings the last row in";
}

TEST(RowList, HotRowFollowsTheMouse) {
  TListFixture f;
  std::vector<int32_t> moves;
  f.List.OnRowMouseMove = [&](TRowList&, int32_t ARow, const TVirtualRow&,
                              Qt::KeyboardModifiers, int, int) { moves.push_back(ARow); };
  // Sent as a ready-made event, so the result does not depend on where the real pointer is.
  QMouseEvent move(QEvent::MouseMove, QPointF(f.RowPoint(2)),
                   QPointF(f.View().mapToGlobal(f.RowPoint(2))), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&f.View(), &move);
  EXPECT_EQ(f.List.HotRowIndex(), 2);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&f.View(), &leave);
  // Leaving the widget resets the hot row, or it would stay highlighted with no mouse over it.
  EXPECT_EQ(f.List.HotRowIndex(), -1);
  EXPECT_FALSE(moves.empty());
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// The row finders step over rows that cannot take the focus (the groups), the band reports its
// first item and first group, a new data object relayouts and a new tag does not.
TEST(RowList, FindersTheBandsFirstRowsAndDataAndTagWrites) {
  TListFixture f;
  struct TFind {
    int32_t From;
    int Direction;
    int32_t Expected;
  };
  // The search begins beside the start row and never returns that row itself. A start past the end
  // is allowed: 20 going up finds nothing, 20 going back finds row 8. From 1 going back there is
  // just group 0, so the answer is -1.
  for (const TFind c : {TFind{0, 1, 1}, TFind{5, 1, 7}, TFind{8, 1, -1}, TFind{20, 1, -1}, TFind{7, -1, 5},
                        TFind{1, -1, -1}, TFind{0, -1, -1}, TFind{20, -1, 8}}) {
    SCOPED_TRACE(std::to_string(c.From) + " " + std::to_string(c.Direction));
    EXPECT_EQ(c.Expected, f.List.FindNextVisible(c.From, c.Direction));
  }
  TRowList empty;
  EXPECT_EQ(-1, empty.FindNextVisible(0, 1));

  f.List.FocusLast();
  EXPECT_EQ(8, f.List.FocusedIndex());
  f.List.FocusFirst();
  EXPECT_EQ(1, f.List.FocusedIndex());

  // Moving the focus may have scrolled the view, so group 0 is brought back into the band first.
  f.List.ScrollIntoView(0);
  // The value -2 is no possible answer, so an output that was never written would show.
  int32_t first = -2, last = -2, item = -2, group = -2;
  f.List.GetVisibleRangeEx(first, last, item, group);
  EXPECT_EQ(0, first);
  EXPECT_EQ(0, group);
  EXPECT_EQ(1, item);
  f.List.EnsureRowRangeVisible(7, 8);
  f.List.GetVisibleRangeEx(first, last, item, group);
  EXPECT_EQ(8, last);
  EXPECT_GE(first, 1);
  EXPECT_LE(first, 7);
  // Which row comes first depends on the viewport height, so the expected values are derived from
  // it. With 160 pixels the scroll top is 290 and row 5 (252 to 306) leads: the first item is 5
  // and the first group 6. If row 7 led, no group would be in the band and the group would be -1.
  EXPECT_EQ(first == 6 ? 7 : first, item);
  EXPECT_EQ(first <= 6 ? 6 : -1, group);

  int syncs = 0;
  f.List.OnSync = [&](TRowList&) { ++syncs; };
  int payload = 0;
  f.List.SetRowData(3, &payload);
  // The list stores the pointer itself, not a copy of what it points to, so the owner has to keep
  // the object alive.
  EXPECT_EQ(&payload, f.List.GetRow(3).Data);
  EXPECT_EQ(1, syncs) << "new data relayouts";
  f.List.SetRowTag(3, 42);
  EXPECT_EQ(42, f.List.GetRow(3).Tag);
  EXPECT_EQ(1, syncs) << "a tag is only stored";
  f.List.SetRowData(99, &payload);
  f.List.SetRowTag(-1, 7);
  EXPECT_EQ(1, syncs) << "indexes outside the rows are ignored";
}

} // namespace
} // namespace orv::ui
