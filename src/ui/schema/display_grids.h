#pragma once
// The rows of the side-by-side display's grids without a grid: for a table result and a grid
// mode (columns, indexes, foreign keys, constraints, properties, permissions), which pair of
// parts each row shows, the row's state, each cell's text, whether a cell differs, the row
// colours and centre icons the state asks for, the column widths and the grid font steps.

#include "core/core_types.h"
#include "ui/schema/display_tabs.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

class TBasicObject;
class TCompareResult;
class TScriptManager;

/// Which grid a row is asked for: the source grid on the left, the target grid on the right.
enum class TGridSide { gsSource, gsTarget };

/// One column of a grid mode: its caption, initial width in pixels and alignment.
struct TGridColumnDef {
  const char* Caption;
  int Width;
  bool Centred;
};

/// The columns of a grid mode; empty for the modes no tab shows.
const std::vector<TGridColumnDef>& GridColumns(TGridDisplayMode Mode);
/// The grid mode of a display tab; gdmNA for the text tabs.
TGridDisplayMode GridModeOfTab(int TabID);

/// The index of the result's property group that holds the mode's parts (each group judged by
/// the class of its first result's object, an empty group by the previous group's); -1 when
/// none matches or there is no result.
int FindGroupIndex(const TCompareResult* CR, TGridDisplayMode Mode);

/// The row states: both sides and equal, target only, source only, both and modified.
enum TGridRowState : int { grsSame = 0, grsTargetOnly = 1, grsSourceOnly = 2, grsModified = 3 };

/// The colour a row takes.
enum class TGridRowColor { grcNormal, grcDifferent, grcEmpty };
TGridRowColor GridRowColor(int State, TGridSide Side);
/// The centre column's icon of a state: 1 a cross, 2 a right arrow, 3 a double arrow, 0 none.
int GridCentreIcon(int State);

/// The rows a grid mode shows for one result. A row is its index: nothing is copied but the
/// list of pairs (or, for a one-sided result, of the present table's parts).
class TDisplayGridRows {
public:
  /// Fills the rows for the mode. UseNameOrder lists the columns by name. A result that is no
  /// table pair (or nil) gives no row.
  void Reset(const TCompareResult* CR, TGridDisplayMode Mode, bool UseNameOrder);
  void Clear();

  TGridDisplayMode Mode() const { return FMode; }
  int RowCount() const;
  /// The index of the property group the rows come from (-1 for a one-sided result).
  int GroupIndex() const { return FGroup; }

  /// The row's object on that side, when it is of the mode's class; nullptr otherwise.
  const TBasicObject* Object(int Row, TGridSide Side) const;
  int RowState(int Row) const;
  /// The column shows an image ("Null", "Unique") rather than text.
  bool IsImageColumn(int Column) const;
  /// The text of a cell on one side ("1" or "0" for an image column); empty without the
  /// side's object. Manager is the side's script manager (may be nil).
  std::string CellValue(int Row, int Column, TGridSide Side, TScriptManager* Manager) const;
  /// The text a cell shows: CellValue, but nothing for an image column.
  std::string CellText(int Row, int Column, TGridSide Side, TScriptManager* Manager) const;
  /// Whether the cell's two sides differ; a row without both sides differs everywhere.
  bool CellDiffers(int Row, int Column, bool IgnoreCase, TScriptManager* Source, TScriptManager* Target) const;

private:
  TGridDisplayMode FMode = TGridDisplayMode::gdmNA;
  /// Two-sided: one pair per row.
  std::vector<const TCompareResult*> FPairs;
  /// One-sided: the present table's parts, on that side.
  std::vector<const TBasicObject*> FParts;
  bool FOneSided = false;
  TGridSide FPresent = TGridSide::gsSource;
  int FGroup = -1;
};

/// The "Other Details" of a constraint: "Not Trusted", "Not Replicated", "Disabled" for its
/// flags, joined by "," in that order; empty when none is set.
std::string ConstraintDetails(bool NotTrusted, bool NotReplicated, bool Disabled);

/// The widths of a grid's columns for its client width: every column ClientWidth div count,
/// "Null" 50 and the last twice that less 50; nullopt when a share would be under 50 pixels
/// (the widths then stay as they are).
std::optional<std::vector<int>> GridColumnWidths(int ClientWidth, const std::vector<std::string>& Captions);

enum class TGridFontStep { gfsLarger, gfsSmaller, gfsReset };
/// The grid font's next size: one larger up to 20, one smaller down to just under 3, or 9.
int GridFontSize(int Current, TGridFontStep Step);

} // namespace orv
