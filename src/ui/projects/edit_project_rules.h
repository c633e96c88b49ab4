#pragma once
// The project editor's rules without a window: the check of a typed project name against the
// project list (numbered variants), the data-compare settings line, and the arithmetic of the
// editor's layout (the project card and the two data-source panels with their button bars).

#include <cstdint>
#include <string>

namespace orv {
class TProjectListItem;
}

namespace orv::ui {

/// What the check of a typed name leaves behind.
struct TNameCheck {
  /// The name was stored as typed (or was unchanged).
  bool Ok = false;
  /// The project's name afterwards.
  std::string ProjectName;
  /// The name edit's text afterwards.
  std::string EditText;
  /// The error line's text; empty clears it.
  std::string ErrorLine;
};

inline constexpr const char* kNameNeedsAlphanumeric = "The project name must contain some Alphanumeric characters";
inline constexpr const char* kNameAdjusted = "Duplicate names are not allowed - name was adjusted";
inline constexpr const char* kNameNotStored = "Duplicate names are not allowed - name not stored";

/// Checks the edit's text for the project of Entry. A name that another entry has, or whose
/// file name another entry's name gives, becomes the first free "<name>_<n>" (n 1 to 20);
/// Entry may be nil (no other names). ProjectName is the project's name before the check.
TNameCheck CheckProjectName(const std::string& EditText, const std::string& ProjectName,
                            const TProjectListItem* Entry);

/// The data-compare settings line and its hint; Hint is empty when it stays unchanged.
struct TDCInfo {
  std::string Text;
  std::string Hint;
};
TDCInfo DCInfoText(int32_t UpdateMode, bool AutoNewTables, bool AutoNewCols, bool AutoNTSTable);

/// Where the project card stands in the base panel of client size W × H.
struct TProjectBox {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};
TProjectBox ProjectCardBox(int W, int H);

/// The inputs of the connection card's layout.
struct TDataSourceInput {
  int CW = 0;               ///< the card's client width
  int CH = 0;               ///< the card's client height
  int InsertItemHeight = 0; ///< the source panel's wanted height
  int BarHeight = 46;       ///< the button bar under each panel
  int MinWidth = 0;         ///< the frame's smallest width
  int MinHeight = 0;        ///< the frame's smallest height
  bool TwoPanels = false;
  bool DataCompare = false;
  bool IgnoreDC = false;
};

/// Where the panels, their bars and the data-compare line go.
struct TDataSourceLayout {
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int SourceLeft = 0;
  int TargetLeft = 0;
  int BarTop = 0;
  bool DCVisible = false;
  int DCTop = 0;
  int DCWidth = 0;
  int DCLeft = 0;
};
TDataSourceLayout DataSourceLayout(const TDataSourceInput& In);

} // namespace orv::ui
