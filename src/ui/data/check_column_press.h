#pragma once
// A press in a grid's check column, taken before the view moves its selection.

#include <functional>

class QAbstractItemView;

namespace orv::ui {

/// A left press (or double click) in column Column of View's rows runs Toggle on that row
/// instead of the view's own handling: a row outside the selection first becomes the whole
/// selection, a row inside it keeps the selection as it is, and in both cases the row becomes
/// the current one. The view would otherwise narrow a selection of several rows to the row
/// pressed, so a check command over every selected row could only ever reach one. Accepts
/// says whether a row's cell takes the press (a row without a box lets the view have it). A
/// double click there is a second press, unless DoubleClick is given: it then runs instead, as
/// the grid's own double click would (the view never sees one after a press it did not get).
void TakeCheckColumnPresses(QAbstractItemView& View, int Column, std::function<bool(int Row)> Accepts,
                            std::function<void(int Row)> Toggle, std::function<void(int Row)> DoubleClick = {});

} // namespace orv::ui
