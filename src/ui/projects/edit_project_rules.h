#pragma once
// The project editor's rules without a window: the check of a typed project name against the
// project list (numbered variants), the data-compare settings line, the project card's box,
// and the name map as schema include lists.

#include <cstdint>
#include <string>

namespace orv {
class TMapList;
class TProjectListItem;
} // namespace orv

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


/// The schema include list of one side of a name map: the names as the map holds them (letter
/// case kept, so case-sensitive schemas still match), each a quoted literal with ' doubled;
/// new, failed and non-schema entries are left out.
std::string MapIncludeList(const TMapList& Map, bool TargetSide);

} // namespace orv::ui
