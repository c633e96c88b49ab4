#pragma once
// What a group row of the results tree shows, without a display: its text with the counts of
// filtered and selected children, whether it offers the check glyphs, its picture and its four
// counters.

#include <string>

namespace orv {

struct TResultGroup;
class TCompareRows;

/// The children of one group row as the filter and the checks left them.
struct TGroupChildCounts {
  int Visible = 0;
  int Selected = 0;
  /// Children whose status is not same.
  int Differing = 0;
  int All = 0;
};

/// The counts of group Group of Rows.
TGroupChildCounts CountGroupChildren(const TCompareRows& Rows, int Group);

struct TGroupRowLook {
  std::string Text;
  /// The check and uncheck glyphs show.
  bool CheckGlyphs = true;
  /// The group's picture: a small image (SmallImage true) or an object picture; -1 none.
  int Image = -1;
  bool SmallImage = false;
  /// The four counters (Same, Not in Target, Different, Not in Source) show.
  bool Counters = false;
  /// The children count of a group the schema cannot script (" %d"); empty otherwise.
  std::string SumText;
};

/// "(All k Selected)", "(None Selected of k)", "(i Selected of k)", "" or "No Objects".
std::string GroupSelectionText(const TGroupChildCounts& Counts);

TGroupRowLook GroupRowLook(const TResultGroup& Group, const TGroupChildCounts& Counts);

/// What a reader says for group Group of Rows: its text and, where the row shows them, its four
/// counters in words ("2 Tables (All 2 Selected): 0 equal, 1 not in target, 1 different, 0 not
/// in source").
std::string GroupAccessibleText(const TCompareRows& Rows, int Group);

} // namespace orv
