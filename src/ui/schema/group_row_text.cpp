/*
 * Builds the text, picture and counters of a results-tree group row from plain data.
 * CountGroupChildren tallies the child rows, GroupSelectionText words the tally, and GroupRowLook
 * combines both with the group's own fields. GroupAccessibleText runs the same chain, so the
 * spoken text begins with exactly what the row shows.
 */
#include "ui/schema/group_row_text.h"

#include "ui/schema/compare_rows.h"

#include <fmt/format.h>

namespace orv {

TGroupChildCounts CountGroupChildren(const TCompareRows& Rows, int Group) {
  TGroupChildCounts counts;
  for (int i = 0; i < Rows.RowCount(Group); ++i) {
    const TResult* row = Rows.Row(Group, i);
    ++counts.All;
    counts.Visible += row->Visible ? 1 : 0;
    counts.Selected += row->Selected ? 1 : 0;
    counts.Differing += row->ObjectStatus() != TObjectStatus::osSame ? 1 : 0;
  }
  return counts;
}

std::string GroupSelectionText(const TGroupChildCounts& Counts) {
  const int i = Counts.Selected, k = Counts.Differing;
  if (Counts.All == 0)
    return "No Objects";
  // Tested before i == k, or a group without differences would read "(All 0 Selected)".
  if (k == 0)
    return {};
  if (i == k)
    return fmt::format("(All {} Selected)", k);
  if (i == 0)
    return fmt::format("(None Selected of {})", k);
  return fmt::format("({} Selected of {})", i, k);
}

namespace {

/// Without a selection text the row ends at the group's name.
void TrimEnd(std::string& Text) {
  while (!Text.empty() && Text.back() == ' ')
    Text.pop_back();
}

} // namespace

TGroupRowLook GroupRowLook(const TResultGroup& Group, const TGroupChildCounts& Counts) {
  TGroupRowLook look;
  const std::string selection = GroupSelectionText(Counts);
  // Total 10 with 7 visible gives 3 filtered "objects"; 9 visible gives 1 "object". Zero or less
  // drops the filter wording.
  const int filtered = Group.Total - Counts.Visible;
  const char* word = filtered < 2 ? "object" : "objects";
  if (Group.GroupType != 0) {
    look.Text = filtered <= 0 ? fmt::format("{} {} {}", Group.Total, Group.GroupName, selection)
                              : fmt::format("{} {} (Filtered {} {}: {})", Group.Total, Group.GroupName, filtered,
                                            word, selection);
    // An empty selection text leaves the format's separating space at the end.
    TrimEnd(look.Text);
    look.CheckGlyphs = Group.GroupID != 3 && Group.GroupID != 4;
    static const int kImages[] = {2, 3, 1, 0, 23};
    look.SmallImage = true;
    // The range test guards the table index; other IDs get no picture.
    look.Image = Group.GroupID >= 0 && Group.GroupID <= 4 ? kImages[Group.GroupID] : -1;
    return look;
  }
  look.Text = filtered <= 0 ? fmt::format("{} {} {}", Group.Total, Group.GroupName, selection)
                            : fmt::format("{} {} - Filtered {} {} {}", Group.Total, Group.GroupName, filtered, word,
                                          selection);
  TrimEnd(look.Text);
  // Unsupported groups return before Counters is set and show their child count in SumText
  // instead.
  if (Group.NotSupported) {
    look.SmallImage = true;
    look.Image = 23;
    look.SumText = fmt::format(" {}", Group.Children);
    look.CheckGlyphs = false;
    return look;
  }
  look.Image = Group.GroupObjectType >= 0 ? Group.GroupObjectType : -1;
  look.Counters = true;
  return look;
}

std::string GroupAccessibleText(const TCompareRows& Rows, int Group) {
  // Guards the index into Groups() below; an out-of-range group yields empty text.
  if (Group < 0 || Group >= Rows.GroupCount())
    return {};
  const TResultGroup& group = Rows.Groups()[static_cast<size_t>(Group)];
  const TGroupRowLook look = GroupRowLook(group, CountGroupChildren(Rows, Group));
  if (!look.Counters)
    return look.Text;
  return fmt::format("{}: {} equal, {} not in target, {} different, {} not in source", look.Text, group.Same,
                     group.NotInTarget, group.Different, group.NotInSource);
}

} // namespace orv
