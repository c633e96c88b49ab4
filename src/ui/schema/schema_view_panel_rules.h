#pragma once
// The rules of the schema view's item filter panel that need no window: the texts and kinds
// of the group list's rows, the drop-down's sizes and the name proposed for a saved filter.

#include <string>
#include <vector>

namespace orv::ui {

/// A group list entry that begins with this is an object the filter hides: a plain line.
inline constexpr const char* kGroupPlainMark = "%%";
/// What a row shows when it has no entry.
inline constexpr const char* kGroupRowMissing = "Error Loading";
inline constexpr int kGroupHeadingHeight = 45;
inline constexpr int kGroupRowHeight = 30;

enum class TGroupRowKind {
  /// Entry 0: the group's name, painted large.
  grkHeading,
  /// An object the filter hides: shown, never followed.
  grkPlain,
  /// An object name the user can click to go to.
  grkObject,
  /// No entry (no list, or beyond it).
  grkMissing,
};

/// The kind of row Row of List (nullptr: no list).
TGroupRowKind GroupRowKind(const std::vector<std::string>* List, int Row);
/// The text row Row shows: the heading with its count ("Tables - 3"), or "Schema: <name>" when
/// it is alone; a plain line without its mark; "Error Loading" without an entry.
std::string GroupRowText(const std::vector<std::string>* List, int Row);

/// The drop-down's height for the tab's client height: 90 % (truncated), at most 680.
int SInfoSettingsHeight(int ClientHeight);
/// The drop-down's width for the tab's client width: 760, or 60 % of a narrower tab, at least
/// 520; 0 (not known yet) gives 760.
int SInfoSettingsWidth(int ClientWidth);
/// The owner panel's share of the drop-down's height: 30 %, to the nearest pixel.
int SInfoOwnerHeight(int SettingsHeight);

/// The file name the save dialog proposes: the one chosen before when its name begins with
/// "DVF" (any letter case), else "DVF_<project>.xml".
std::string ProposedViewFilterName(const std::string& Chosen, const std::string& ProjectName);

} // namespace orv::ui
