#include "ui/projects/pm_rows.h"

#include "project/project_groups.h"
#include "project/project_list.h"

#include "core/diagnostics.h"
#include "core/text_compare.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace orv::ui {

namespace {

bool IsFailedStatus(TItemStatus S) {
  return S == TItemStatus::psMissing || S == TItemStatus::psLoadFailed ||
         S == TItemStatus::psCntFailed || S == TItemStatus::psInternalFail;
}

struct TCivil {
  int Year = 1899, Month = 12, Day = 30, Hour = 0, Minute = 0, Second = 0;
};

// TDateTime counts days from 1899-12-30; the fraction is the time of day.
TCivil ToCivil(TDateTime AValue) {
  using namespace std::chrono;
  const double whole = std::floor(AValue);
  int64_t seconds = std::llround((AValue - whole) * 86400.0);
  int64_t day_count = static_cast<int64_t>(whole);
  if (seconds >= 86400) {
    seconds -= 86400;
    ++day_count;
  }
  const year_month_day ymd{sys_days{std::chrono::days{day_count - 25569}}};
  TCivil c;
  c.Year = int(ymd.year());
  c.Month = int(unsigned(ymd.month()));
  c.Day = int(unsigned(ymd.day()));
  c.Hour = int(seconds / 3600);
  c.Minute = int(seconds / 60 % 60);
  c.Second = int(seconds % 60);
  return c;
}

std::string CutAtBar(const std::string& AText) {
  return TrimmedText(std::string_view(AText).substr(0, AText.find('|')));
}

void ReplaceAll(std::string& AText, std::string_view AFrom, std::string_view ATo) {
  for (size_t at = AText.find(AFrom); at != std::string::npos; at = AText.find(AFrom, at + ATo.size()))
    AText.replace(at, AFrom.size(), ATo);
}

} // namespace

std::string FormatDateTimeC(TDateTime AValue) {
  const TCivil c = ToCivil(AValue);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", c.Year, c.Month, c.Day, c.Hour,
                c.Minute, c.Second);
  return text;
}

std::string FormatSearchDate(TDateTime AValue) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const TCivil c = ToCivil(AValue);
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%s/%02d/%02d#%02d", c.Year, kMonths[(c.Month + 11) % 12], c.Day,
                c.Hour, c.Minute);
  return text;
}

TPMRowColors GetItemRowColors(const TProjectListItem* AItem, bool AAlternateRows, bool AOdd,
                              const TPMRowState& AState, const TPMColorSource& AColors) {
  TPMRowColors c{AColors.BG("ProjectGrid.Normal"), AColors.FG("ProjectGrid.Normal")};
  if (!AItem)
    return c;
  const TShadeState keep{AState.IsHot, AState.IsFocused, /*KeepColor=*/true};
  const TShadeState shade{AState.IsHot, AState.IsFocused, /*KeepColor=*/false};
  auto state_colors = [&](const char* AName, TShadeState AShade) {
    return TPMRowColors{AColors.BG(AName, AShade), AColors.FG(AName)};
  };
  const bool favourite = AItem->Favourite > 0;
  // The failure and run colours stand whatever the row state; the others give way to it.
  if (IsFailedStatus(AItem->ItemStatus) || IsFailedStatus(AItem->DataItemStatus))
    return state_colors("ProjectGrid.Error", keep);
  if (AItem->GeneratingScript)
    return state_colors("ProjectGrid.RunScript", keep);
  if (AItem->Running || AItem->DataRunning)
    return state_colors("ProjectGrid.RunData", keep);
  if (AItem->Scripting || AItem->DataScripting)
    return state_colors("ProjectGrid.RunScript", keep);
  if (favourite && AItem->HasOnCompletion) {
    const TPMRowColors fav = state_colors("ProjectGrid.Favourite", shade);
    const TPMRowColors onc = state_colors("ProjectGrid.OnCompletion", shade);
    c = {PMContracts::MoveToward(fav.Background, onc.Background, 50),
         PMContracts::MoveToward(fav.Foreground, onc.Foreground, 50)};
  } else if (favourite) {
    c = state_colors("ProjectGrid.Favourite", shade);
  } else if (AItem->HasOnCompletion) {
    c = state_colors("ProjectGrid.OnCompletion", shade);
  } else if (AAlternateRows && AOdd) {
    c.Background = AColors.BG("ProjectGrid.Odd");
  }
  if (AState.IsFocused)
    return {AColors.BG("ProjectGrid.Focus", TShadeState{AState.IsHot, false, AState.IsHot}),
            AColors.FG("ProjectGrid.Focus")};
  if (AState.IsSelected)
    return {AColors.BG("ProjectGrid.Unfocus", TShadeState{AState.IsHot, false, true}),
            AColors.FG("ProjectGrid.Unfocus")};
  if (AState.IsHot)
    return {AColors.BG("ProjectGrid.Hot"), AColors.FG("ProjectGrid.Hot")};
  return c;
}

std::string LastRunText(const TProjectListItem& AItem, bool AWithPrefix) {
  const std::string prefix = AWithPrefix ? "Last Run: " : "";
  if (AItem.GeneratingScript)
    return CutAtBar(AItem.UpdateMsg);
  if (AItem.Scripting || AItem.DataScripting)
    return "Executing script..";
  if (!AItem.Running && !AItem.DataRunning) {
    if (!AItem.CompletedStatusMsg.empty())
      return AItem.CompletedStatusMsg;
    if (AItem.LastRun == 0)
      return prefix + "Never";
    return prefix + FormatDateTimeC(AItem.LastRun);
  }
  if (!AItem.UpdateMsg.empty())
    return CutAtBar(AItem.UpdateMsg);
  return "Run Started: " + FormatDateTimeC(AItem.StartedRun);
}

std::string CleanAlertText(const std::string& AText) {
  std::string text = TrimmedText(AText);
  std::erase(text, '\r');
  text = TrimmedText(text);
  std::replace(text.begin(), text.end(), '\n', ' ');
  text = TrimmedText(text);
  ReplaceAll(text, "\\n", " ");
  if (const size_t bar = text.find('|'); bar != std::string::npos)
    text.erase(bar);
  return text;
}

void SplitServerDatabase(const std::string& AText, std::string& AServer, std::string& ADatabase) {
  if (AText.empty() || AText == ":") {
    AServer = "No Server Defined";
    ADatabase = "<Not Set>";
    return;
  }
  AServer = TProjectListItem::ExtractServer(AText);
  ADatabase = AText.find(':') == std::string::npos ? std::string("<Not Set>")
                                                    : TProjectListItem::ExtractDB(AText);
}

bool GroupRowParity(int32_t ARowIndex, bool AOdd, bool AGroupsShown, int32_t ARowCount,
                    const std::function<TPMParityRow(int32_t)>& ARow) {
  if (!AGroupsShown || ARowIndex < 0 || ARowIndex >= ARowCount)
    return AOdd;
  const TPMParityRow row = ARow(ARowIndex);
  if (!row.IsItem || row.GroupIndex < 0)
    return AOdd;
  int count = 0;
  for (int32_t i = ARowIndex - 1; i >= 0; --i) {
    const TPMParityRow above = ARow(i);
    if (above.GroupIndex != row.GroupIndex)
      break;
    if (above.IsItem && above.Visible)
      ++count;
  }
  return count % 2 == 1;
}

TPMItemPresentation BuildItemPresentation(int32_t ARowIndex, const TProjectListItem* AItem,
                                            const TPMRect& ARowRect, const TPMRowState& AState,
                                            bool AAlternateRows, bool AOdd,
                                            const TPMColorSource& AColors) {
  TPMItemPresentation p;
  p.RowIndex = ARowIndex;
  p.Item = AItem;
  if (!AItem)
    return p;
  try {
    const TProjectListItem& e = *AItem;
    p.ShowTarget = e.ProjectType == TProjectType::ptSchemaCompare ||
                   e.ProjectType == TProjectType::ptDataCompare;
    p.HasAlert = !e.AlertMsg.empty() || !e.AlertMsgTarget.empty();
    p.Layout = PMLayout::BuildItemLayout(ARowRect, p.ShowTarget, p.HasAlert);
    p.ProjectType = e.ProjectType;
    p.ProjectName = e.ProjectName;
    p.ProjectTypeText = e.ProjectTypeText();
    SplitServerDatabase(e.Source(), p.SourceServer, p.SourceDB);
    if (p.ShowTarget)
      SplitServerDatabase(e.Target(), p.TargetServer, p.TargetDB);
    p.LastRunText = LastRunText(e, p.Layout.ShowLastRunPrefix);
    p.AlertText = CleanAlertText(e.AlertMsg);
    if (!e.AlertMsgTarget.empty())
      p.AlertText = p.AlertText.empty() ? CleanAlertText(e.AlertMsgTarget)
                                        : p.AlertText + " " + CleanAlertText(e.AlertMsgTarget);
    p.IsRunning = e.Running || e.DataRunning || e.GeneratingScript;
    p.IsScripting = e.Scripting || e.DataScripting;
    p.ShowProgress = p.IsRunning || p.IsScripting;
    p.ProgressMode = p.ShowProgress ? TPMProgressMode::pmIndeterminate : TPMProgressMode::pmNone;
    p.ProgressPosition = e.ProgressPosition;
    p.ProgressTotal = e.ProgressTotal;
    p.Checked = e.Selected;
    p.Favourite = e.Favourite > 0;
    p.HasOnCompletion = e.HasOnCompletion;
    p.HasSourcePassword = e.AskSrcPassword();
    p.HasTargetPassword = p.ShowTarget && e.AskTgtPassword();
    p.SourceType = e.SourceType;
    p.TargetType = e.TargetType;
    const TPMRowColors colors = GetItemRowColors(AItem, AAlternateRows, AOdd, AState, AColors);
    p.BackgroundColor = colors.Background;
    p.ForegroundColor = PMContracts::ContrastTextColor(colors.Background, colors.Foreground);
  } catch (const std::exception&) {
    // An entry's texts or colours that cannot be made, while the list paints (a best-effort
    // display): the row paints what was filled, and the failure is recorded.
    AddCaughtDiagnostic("projects", "A project row could not be described");
  }
  return p;
}

TPMGroupPresentation BuildGroupPresentation(int32_t ARowIndex, int32_t AGroupIndex,
                                              const TProjectGroup* AGroup, const TPMRect& ARowRect,
                                              int32_t AChildCount, const TPMRowState& AState,
                                              const TPMColorSource& AColors) {
  TPMGroupPresentation p;
  p.RowIndex = ARowIndex;
  p.GroupIndex = AGroupIndex;
  p.Group = AGroup;
  p.Layout = PMLayout::BuildGroupLayout(ARowRect);
  p.ChildCount = AChildCount;
  if (AGroup) {
    p.GroupName = AGroup->GroupName;
    p.Expanded = AGroup->Expanded;
    p.Favourite = AGroup->Favourite > 0;
  }
  p.BackgroundColor = AColors.BG("ProjectGrid.Group", TShadeState{AState.IsHot, AState.IsFocused, false});
  p.ForegroundColor = PMContracts::ContrastTextColor(p.BackgroundColor, AColors.FG("ProjectGrid.Group"));
  return p;
}

std::string ItemZoneHint(TPMHitArea AZone, const TProjectListItem& AItem, bool AOnCompletion) {
  if (AOnCompletion)
    return AItem.HasOnCompletion ? "On Completion is active" : "On Completion is not configured";
  switch (AZone) {
  case TPMHitArea::haCheck: return "Toggle checked state";
  case TPMHitArea::haSourceLock: return "Enter source password for this session";
  case TPMHitArea::haTargetLock: return "Enter target password for this session";
  case TPMHitArea::haRun: return "Run project";
  case TPMHitArea::haEdit: return "Edit project";
  case TPMHitArea::haDelete: return "Delete project";
  case TPMHitArea::haFavourite: return AItem.Favourite > 0 ? "Clear favourite" : "Mark favourite";
  case TPMHitArea::haAlertClose: return "Dismiss alert";
  default: return std::string();
  }
}

std::string GroupZoneHint(TPMHitArea AZone, const TProjectGroup& AGroup) {
  switch (AZone) {
  case TPMHitArea::haGroupToggle: return AGroup.Expanded ? "Collapse group" : "Expand group";
  case TPMHitArea::haGroupCheckAll: return "Check all projects in group";
  case TPMHitArea::haGroupUncheckAll: return "Uncheck all projects in group";
  case TPMHitArea::haGroupRun: return "Run group";
  case TPMHitArea::haGroupDelete: return "Delete group";
  case TPMHitArea::haGroupFavourite: return "Toggle group favourite";
  case TPMHitArea::haGroupName: return "Rename group";
  default: return std::string();
  }
}

} // namespace orv::ui
