#pragma once
// What a project row and a group row show: the presentation records the renderer paints, the
// row colours, the last-run, alert and server texts, and the hints of the hit zones. No
// window is needed: the colours come from a colour source.

#include "ui/projects/pm_layout.h"

#include "core/core_types.h"
#include "model/connection.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orv {
class TProjectGroup;
class TProjectListItem;
} // namespace orv

namespace orv::ui {

enum class TPMProgressMode { pmNone, pmIndeterminate, pmDeterminate };

/// The paint state of a row: focused, selected, hot (under the mouse), odd.
struct TPMRowState {
  bool IsFocused = false;
  bool IsSelected = false;
  bool IsHot = false;
  bool IsOdd = false;
};

struct TPMItemPresentation {
  int32_t RowIndex = -1;
  /// Nil: nothing is painted.
  const TProjectListItem* Item = nullptr;
  TPMItemLayout Layout;
  TProjectType ProjectType = TProjectType::ptSchemaCompare;
  std::string ProjectName, ProjectTypeText, ProjectTypeShort, SourceServer, SourceDB, TargetServer,
      TargetDB, LastRunText, AlertText;
  TPMProgressMode ProgressMode = TPMProgressMode::pmNone;
  int64_t ProgressPosition = 0, ProgressTotal = 0;
  bool Checked = false, Favourite = false, HasOnCompletion = false, HasAlert = false,
       IsRunning = false, IsScripting = false, ShowProgress = false, HasSourcePassword = false,
       HasTargetPassword = false, ShowTarget = false;
  TConnectType SourceType = TConnectType::ctSQLServer, TargetType = TConnectType::ctSQLServer;
  TColor BackgroundColor = 0, ForegroundColor = 0;
};

struct TPMGroupPresentation {
  int32_t RowIndex = -1;
  int32_t GroupIndex = -1;
  const TProjectGroup* Group = nullptr;
  TPMGroupLayout Layout;
  std::string GroupName;
  int32_t ChildCount = 0;
  bool Expanded = false, Favourite = false;
  TColor BackgroundColor = 0, ForegroundColor = 0;
};

struct TPMRowColors {
  TColor Background = 0;
  TColor Foreground = 0;
};

/// The background and foreground of a project row before the contrast rule.
TPMRowColors GetItemRowColors(const TProjectListItem* AItem, bool AAlternateRows, bool AOdd,
                              const TPMRowState& AState, const TPMColorSource& AColors);

/// "c": the short date and the long time, as the program shows them.
std::string FormatDateTimeC(TDateTime AValue);
/// "yyyy/mmm/dd/hh#nn" with the short English month name: the searchable run date.
std::string FormatSearchDate(TDateTime AValue);

/// The last-run or progress line of a row.
std::string LastRunText(const TProjectListItem& AItem, bool AWithPrefix);
/// One line: no CR, LF and "\n" as blanks, only what precedes the first "|".
std::string CleanAlertText(const std::string& AText);
/// Server and database of a "server:database" text; "No Server Defined" and "<Not Set>" for
/// an empty text or ":" alone, "<Not Set>" without a database part.
void SplitServerDatabase(const std::string& AText, std::string& AServer, std::string& ADatabase);

/// One row of the list as the parity rule sees it.
struct TPMParityRow {
  bool IsItem = false;
  int32_t GroupIndex = -1;
  bool Visible = false;
};
/// Alternation that starts afresh in every group: a project row in a group is odd when an odd
/// number of visible project rows of its group lie above it. Otherwise AOdd as given.
bool GroupRowParity(int32_t ARowIndex, bool AOdd, bool AGroupsShown, int32_t ARowCount,
                    const std::function<TPMParityRow(int32_t)>& ARow);

TPMItemPresentation BuildItemPresentation(int32_t ARowIndex, const TProjectListItem* AItem,
                                            const TPMRect& ARowRect, const TPMRowState& AState,
                                            bool AAlternateRows, bool AOdd,
                                            const TPMColorSource& AColors);
TPMGroupPresentation BuildGroupPresentation(int32_t ARowIndex, int32_t AGroupIndex,
                                              const TProjectGroup* AGroup, const TPMRect& ARowRect,
                                              int32_t AChildCount, const TPMRowState& AState,
                                              const TPMColorSource& AColors);

/// The hint of a zone of a project row; AOnCompletion: the point is on the indicator.
std::string ItemZoneHint(TPMHitArea AZone, const TProjectListItem& AItem, bool AOnCompletion);
std::string GroupZoneHint(TPMHitArea AZone, const TProjectGroup& AGroup);

} // namespace orv::ui
