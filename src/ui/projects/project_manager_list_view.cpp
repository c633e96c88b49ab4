// The project manager's row list: rebuilt from the project list (grouped or flat, sorted),
// its rows found and focused, single rows refreshed as their projects run, and its item and
// group rows painted.

#include "ui/projects/project_manager_form.h"
#include "core/trace_ids.h"

#include "ui/projects/pm_form_widget.h"
#include "ui/projects/pm_panels.h"
#include "ui/projects/pm_renderer.h"
#include "ui/widgets/row_list.h"
#include "ui/widgets/row_list_viewport.h"

#include "project/project_files_manager.h"
#include "project/project_groups.h"
#include "project/project_list.h"

#include "core/diagnostics.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace orv::ui {

// ---- Rebuild ----

bool TfProjectManager::GroupedDisplay() const {
  // Grouping takes both the flag and at least one group: with the flag on and no groups the rows
  // are laid out flat. FillRows, VisibleRowOfItem and the painting all ask here, so they agree on
  // the layout.
  return DisplayWithGroups && Groups() && Groups()->Count() > 0;
}

// Sorts the entries themselves, not the rows, so the new order shows only after FillRows.
// SortValue 1 and the default share a sort style, as do 2 and 3; within each pair only the Boolean
// passed to Sort differs. The style follows DisplayWithGroups alone, so the group styles apply
// even when there are no groups.
void TfProjectManager::SortProjectList() {
  TProjectList* list = Projects();
  if (!list || !Settings())
    return;
  const bool grouped = DisplayWithGroups;
  switch (Settings()->SortValue) {
  case 1: list->Sort(grouped ? TSortStyle::ssGroupRunDate : TSortStyle::ssRunDate, true); break;
  case 2: list->Sort(grouped ? TSortStyle::ssGroupName : TSortStyle::ssProjectName, true); break;
  case 3: list->Sort(grouped ? TSortStyle::ssGroupName : TSortStyle::ssProjectName, false); break;
  default: list->Sort(grouped ? TSortStyle::ssGroupRunDate : TSortStyle::ssRunDate, false); break;
  }
}

// The order of steps matters: groups and entries are sorted first, since FillRows copies their
// order into the rows, and the filters come last, since they work on filled rows. AInitial also
// sorts the groups again; without it they keep their present order.
void TfProjectManager::RebuildList(bool AInitial) {
  TProjectGroups* groups = Groups();
  if (!Projects() || !groups)
    return;
  const TPreferences* prefs = FManagePreferences ? FManagePreferences->Preferences() : nullptr;
  // Without preferences or database settings the comparison stays case-sensitive; only a set
  // PGIgnoreCaseSort turns it off.
  groups->CaseSensitive = !(prefs && prefs->DBSettings() && prefs->DBSettings()->PGIgnoreCaseSort);
  // Group rows refer to groups by position, so sorting the groups makes the old rows' GroupIndex
  // stale until FillRows has run.
  if (DisplayWithGroups && AInitial) {
    groups->Sort(TGroupSortStyle::gssFavName, true);
    Projects()->SetActiveGroups(*groups);
  }
  SortProjectList();
  iExpandCollapse->setVisible(GroupedDisplay());
  // Raised for the length of the fill and lowered on both ways out, the normal one and the catch.
  // A new early return between here and the end would leave the count raised and the list inside
  // its update.
  ++FViewportHintSuspendCount;
  ClearViewportHint();
  FList->BeginUpdate();
  try {
    FillRows();
    if (DisplayWithGroups) {
      // One expanded group is enough for the down arrow: with five groups and one open,
      // any_expanded is true.
      bool any_expanded = false;
      for (int i = 0; i < groups->Count(); ++i)
        any_expanded = any_expanded || groups->GetItem(i)->Expanded;
      FExpandShowsDown = any_expanded;
      iExpandCollapse->setIcon(MasterIcons().Icon(any_expanded ? "angle-down" : "angle-right", 16));
    }
  } catch (...) {
    // Whatever filling the list raised goes on unchanged, once the list is out of its update.
    FList->EndUpdate();
    FViewportHintSuspendCount = std::max(FViewportHintSuspendCount - 1, 0);
    throw;
  }
  FList->EndUpdate();
  FViewportHintSuspendCount = std::max(FViewportHintSuspendCount - 1, 0);
  // FillRows sets visibility from the groups' expansion alone, so the filters have to be applied
  // again after every fill.
  FilterProjectListByStyle();
}

void TfProjectManager::FillRows() {
  TProjectList* list = Projects();
  TProjectGroups* groups = Groups();
  // One pass sorts the entries into buckets by group ID, keeping the list's order within each
  // bucket. In the grouped display an entry whose ID matches no group gets no row.
  std::map<int32_t, std::vector<TProjectListItem*>> buckets;
  for (int i = 0; i < list->Count(); ++i)
    buckets[list->GetItem(i)->ProjectGroupID].push_back(list->GetItem(i));
  // These counts leave out entries marked for deletion, though such entries still get a row below:
  // a group of five with two marked is cached as 3.
  FGroupCountCache.clear();
  for (int g = 0; g < groups->Count(); ++g) {
    const int32_t id = groups->GetItem(g)->GroupID;
    int32_t count = 0;
    for (const TProjectListItem* entry : buckets[id])
      count += entry->ScheduleForDelete ? 0 : 1;
    FGroupCountCache[id] = count;
  }
  // An alert on either side makes the row 84 high instead of 54. UpdateItemRow applies the same
  // rule to a single row, so the two must change together.
  auto height = [](const TProjectListItem* AEntry) {
    return AEntry->AlertMsg.empty() && AEntry->AlertMsgTarget.empty() ? kItemHeight : kAlertItemHeight;
  };
  FList->BeginUpdate();
  FList->ClearRows();
  if (GroupedDisplay()) {
    for (int g = 0; g < groups->Count(); ++g) {
      const TProjectGroup* group = groups->GetItem(g);
      // A group row carries no data pointer, only its position, and starts visible even when the
      // group is empty. The entries of a collapsed group are added too, as hidden rows, so that
      // they can be found and shown without another fill.
      FList->AddRow(TVirtualRowKind::vrkGroup, kGroupHeight, nullptr, g, true, 0);
      for (TProjectListItem* entry : buckets[group->GroupID])
        FList->AddRow(TVirtualRowKind::vrkItem, height(entry), entry, g, group->Expanded, 0);
    }
  } else {
    for (int i = 0; i < list->Count(); ++i)
      FList->AddRow(TVirtualRowKind::vrkItem, height(list->GetItem(i)), list->GetItem(i), -1, true, 0);
  }
  FList->UpdatePoolSizes();
  FList->EndUpdate();
  if (!DoingStartup)
    InvalidateList();
}

void TfProjectManager::RefreshProjectList() {
  AddTrace(6105);
  TProjectListItem* remembered = FFocusedItem;
  RebuildList(true);
  // The rebuild may follow a deletion, so the remembered entry is looked up in the list before it
  // is focused again.
  if (remembered && Projects() && Projects()->IndexOf(remembered) >= 0)
    FocusNode(remembered, true);
  else
    MakeFirstFocusNode();
  // Cleared before the queue is replayed: if a row is still missing, UpdateItemRow asks for
  // another refresh, which PostRefresh would drop while the flag is set.
  FRefreshPosted = false;
  ProcessPendingRowUpdates();
}

void TfProjectManager::HandleRefreshPosted() {
  // Cleared ahead of the rebuild as well, so that one that throws does not keep PostRefresh
  // blocked.
  FRefreshPosted = false;
  RefreshProjectList();
}

// ---- Finding and focusing rows ----

int32_t TfProjectManager::RowIndexOfItem(const TProjectListItem* AItem) const {
  if (!AItem)
    return -1;
  for (int32_t i = 0; i < FList->RowCount(); ++i) {
    // Hidden rows are found as well, so a caller that needs a row on show must check Visible or
    // use VisibleRowOfItem.
    const TVirtualRow row = FList->GetRow(i);
    if (row.Kind == TVirtualRowKind::vrkItem && row.Data == AItem)
      return i;
  }
  return -1;
}

// This is more than a lookup: to bring the entry into view it may expand its group and run the
// filters again.
int32_t TfProjectManager::VisibleRowOfItem(TProjectListItem* AItem) {
  int32_t row = RowIndexOfItem(AItem);
  if (row < 0)
    return -1;
  if (FList->GetRow(row).Visible)
    return row;
  // In the flat display there is no group to expand, so a hidden row stays hidden and the answer
  // is -1.
  if (!GroupedDisplay())
    return -1;
  const int g = Groups()->IDPosInList(AItem->ProjectGroupID);
  if (g >= 0 && !Groups()->GetItem(g)->Expanded) {
    Groups()->GetItem(g)->Expanded = true;
    FilterProjectListByStyle();
  }
  // The filter pass may still hide the row, so it is read afresh. In that case the result is -1,
  // but the group stays expanded.
  row = RowIndexOfItem(AItem);
  return row >= 0 && FList->GetRow(row).Visible ? row : -1;
}

// AGroupIndex is the position in the group list, not the GroupID. A hidden group row counts as not
// found.
int32_t TfProjectManager::RowIndexOfGroup(int32_t AGroupIndex) const {
  for (int32_t i = 0; i < FList->RowCount(); ++i) {
    const TVirtualRow row = FList->GetRow(i);
    if (row.Kind == TVirtualRowKind::vrkGroup && row.Visible && row.GroupIndex == AGroupIndex)
      return i;
  }
  return -1;
}

void TfProjectManager::SetFocusedItem(TProjectListItem* AItem, bool AGiveKeyboardFocus) {
  if (AItem != FFocusedItem) {
    FFocusedItem = AItem;
    UpdateActionStates();
  }
  // An entry without a visible row leaves the list's focused index alone, yet still becomes
  // FFocusedItem.
  const int32_t row = RowIndexOfItem(AItem);
  if (AItem && row >= 0 && FList->GetRow(row).Visible && FList->FocusedIndex() != row)
    FList->SetFocusedIndex(row);
  else if (!AItem && FList->FocusedIndex() >= 0)
    FList->SetFocusedIndex(-1);
  // Set again because FocusChanged overwrites FFocusedItem with the entry of the list's row; the
  // entry asked for has the last word.
  FFocusedItem = AItem;
  if (AGiveKeyboardFocus && FList->isVisible() && FList->isEnabled())
    FList->setFocus();
}

void TfProjectManager::FocusNode(TProjectListItem* AItem, bool AGiveKeyboardFocus) {
  AddTrace(6104);
  if (!AItem)
    return;
  try {
    const int32_t row = VisibleRowOfItem(AItem);
    if (row < 0)
      return;
    SetFocusedItem(AItem, AGiveKeyboardFocus);
    if (FList->FocusedIndex() != row)
      FList->SetFocusedIndex(row);
    FList->ScrollIntoView(row);
  } catch (const std::exception&) {
    // Focusing a row, from the list's and the tabs' events: the focus stays where it was,
    // and the failure is recorded.
    AddCaughtDiagnostic("projects", "A project could not be focused");
  }
}

void TfProjectManager::MakeFirstFocusNode() {
  try {
    // The pointer is only compared with the rows' data here, so an entry that has left the list
    // simply finds no row and the search below goes on.
    const int32_t focused = RowIndexOfItem(FFocusedItem);
    if (focused >= 0 && FList->GetRow(focused).Visible)
      return;
    for (int32_t i = 0; i < FList->RowCount(); ++i) {
      const TVirtualRow row = FList->GetRow(i);
      if (row.Kind == TVirtualRowKind::vrkItem && row.Visible && row.Data) {
        SetFocusedItem(static_cast<TProjectListItem*>(row.Data), true);
        return;
      }
    }
  } catch (const std::exception&) {
    // Focusing the first visible project, after the list changed: the focus stays where it
    // was, and the failure is recorded.
    AddCaughtDiagnostic("projects", "The first project could not be focused");
  }
}

void TfProjectManager::FocusChanged(int32_t AOldIndex, int32_t ANewIndex) {
  ClearViewportHint();
  // A notice for the same row leaves an open rename or password panel in place; only a real move
  // closes it.
  if (AOldIndex != ANewIndex)
    HideInlinePanels();
  FFocusedItem = ItemOfRow(ANewIndex);
  UpdateActionStates();
  InvalidateList();
}

void TfProjectManager::HideInlinePanels() {
  if (FGroupRenamePanel && FGroupRenamePanel->isVisible())
    FGroupRenamePanel->HidePanel();
  if (FPasswordPanel && FPasswordPanel->isVisible())
    FPasswordPanel->HidePanel();
  // Dropped even when neither panel was open, so code that still needs the flag must read it
  // before calling this.
  WantedToRun = false;
}

// Counts every project row, including those hidden by a filter or a collapsed group.
void TfProjectManager::DoAllCount() {
  TotalNoGroup = 0;
  for (int32_t i = 0; i < FList->RowCount(); ++i)
    if (FList->GetRow(i).Kind == TVirtualRowKind::vrkItem)
      ++TotalNoGroup;
}

// ---- Single rows ----

void TfProjectManager::PostRefresh() {
  // Misses are merged: ten missing rows before the event is handled post one event and raise the
  // count by one.
  if (FRefreshPosted || !FWidget)
    return;
  // Posting lets the running handler finish before the rows are rebuilt. Qt takes ownership of the
  // event, so it must come from the heap.
  QCoreApplication::postEvent(FWidget, new QEvent(kRefreshEvent));
  FRefreshPosted = true;
  ++FRefreshPostCount;
}

void TfProjectManager::PostNeedPassword(int32_t AProjectID) {
  // The event carries the ID, not the pointer, as the entry may be deleted while the event waits.
  if (FWidget)
    QCoreApplication::postEvent(FWidget, new TIdEvent(kNeedPasswordEvent, AProjectID));
}

// An entry with a row is repainted at once. One without a row has its ID queued if AQueue is set,
// and a refresh is posted that rebuilds the rows and then replays the queue.
void TfProjectManager::UpdateItemRow(TProjectListItem* AItem, bool AQueue) {
  if (!AItem || IsGoneOrClosing())
    return;
  try {
    if (AItem->IsActive() && !FRunTimer->isActive())
      StartItemRun();
    const int32_t row = RowIndexOfItem(AItem);
    if (row >= 0) {
      // The repaint below settles any queued update for this entry.
      std::erase(FPendingRowUpdates, AItem->ID);
      const int wanted = AItem->AlertMsg.empty() && AItem->AlertMsgTarget.empty() ? kItemHeight : kAlertItemHeight;
      // A changed height shifts all rows below, so positions are recalculated: an alert appearing
      // moves them down by 84 - 54 = 30.
      if (FList->GetRow(row).Height != wanted) {
        FList->SetRowHeight(row, wanted);
        FList->RecalcPositions();
      }
      FList->InvalidateRow(row);
      return;
    }
    if (AQueue && std::find(FPendingRowUpdates.begin(), FPendingRowUpdates.end(), AItem->ID) == FPendingRowUpdates.end())
      FPendingRowUpdates.push_back(AItem->ID);
    PostRefresh();
  } catch (const std::exception&) {
    // Repainting one entry's row, from a running command's messages: the row shows its old
    // state until the next repaint, and the failure is recorded.
    AddCaughtDiagnostic("projects", "A project row could not be updated");
  }
}

void TfProjectManager::UpdateItemByID(int32_t AID) {
  if (TProjectList* list = Projects())
    if (TProjectListItem* item = list->FindByID(AID))
      UpdateItemRow(item, true);
}

void TfProjectManager::ProcessPendingRowUpdates() {
  if (FProcessingPendingRows || IsGoneOrClosing() || FPendingRowUpdates.empty() || !Projects())
    return;
  FProcessingPendingRows = true;
  try {
    // The queue is moved out first because UpdateItemRow erases from it and adds to it during the
    // loop. IDs are looked up one by one, so entries deleted meanwhile are skipped.
    const std::vector<int32_t> pending = std::move(FPendingRowUpdates);
    FPendingRowUpdates.clear();
    for (int32_t id : pending)
      if (TProjectListItem* item = Projects()->FindByID(id); item && !item->ScheduleForDelete)
        UpdateItemRow(item, true);
  } catch (const std::exception&) {
    // The queued row updates, from a posted window message: the flag is cleared below
    // whatever happens, and the failure is recorded.
    AddCaughtDiagnostic("projects", "The queued project rows could not be updated");
  }
  FProcessingPendingRows = false;
}

// ---- Painting ----

TPMItemLayout TfProjectManager::ItemLayoutOf(int32_t ARowIndex) const {
  const QRect rect = FList->GetRowViewRect(ARowIndex);
  const TProjectListItem* item = ItemOfRow(ARowIndex);
  const bool show_target = item && (item->ProjectType == TProjectType::ptSchemaCompare ||
                                    item->ProjectType == TProjectType::ptDataCompare);
  const bool alert = item && (!item->AlertMsg.empty() || !item->AlertMsgTarget.empty());
  // QRect's right() and bottom() name the last pixel inside, hence the + 1 for an exclusive edge:
  // left 0 and width 400 give right() 399, passed as 400.
  return PMLayout::BuildItemLayout(MakeRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1),
                                     show_target, alert);
}

void TfProjectManager::PaintItemRow(QPainter& ACanvas, int32_t ARowIndex, const TVirtualRow& ARow,
                                    const QRect& ARect, const TPMRowState& AState) {
  auto* item = static_cast<TProjectListItem*>(ARow.Data);
  if (!item)
    return;
  bool odd = AState.IsOdd;
  const bool alternate = AlternateRows();
  // With alternate colours on, the list's own IsOdd is replaced by a parity worked out from the
  // rows' kind, group and visibility, which the callback supplies.
  if (alternate)
    odd = GroupRowParity(ARowIndex, odd, GroupedDisplay(), FList->RowCount(), [this](int32_t AIndex) {
      const TVirtualRow row = FList->GetRow(AIndex);
      return TPMParityRow{row.Kind == TVirtualRowKind::vrkItem, row.GroupIndex, row.Visible};
    });
  const TPMItemPresentation data =
      BuildItemPresentation(ARowIndex, item, MakeRect(ARect.left(), ARect.top(), ARect.right() + 1, ARect.bottom() + 1),
                            AState, alternate, odd, WindowPMColors());
  const QFont font = FList->font();
  TPMRenderer::PaintItemRow(ACanvas, data, AState, &font, FRowIcons);
}

int32_t TfProjectManager::GroupRowChildCount(int32_t ARowIndex) const {
  TProjectGroups* groups = Groups();
  if (!FList || ARowIndex < 0 || ARowIndex >= FList->RowCount() || !groups)
    return 0;
  const TVirtualRow group_row = FList->GetRow(ARowIndex);
  if (group_row.Kind != TVirtualRowKind::vrkGroup || group_row.GroupIndex < 0 || group_row.GroupIndex >= groups->Count())
    return 0;
  // With a search the group tells how many of its projects match; else how many it holds.
  if (!FFilterValue.empty()) {
    int32_t count = 0;
    for (int32_t i = 0; i < FList->RowCount(); ++i) {
      const TVirtualRow row = FList->GetRow(i);
      count += row.Kind == TVirtualRowKind::vrkItem && row.Visible && row.GroupIndex == group_row.GroupIndex ? 1 : 0;
    }
    return count;
  }
  // The cache is keyed by GroupID, not by position, and holds what FillRows last counted.
  const auto found = FGroupCountCache.find(groups->GetItem(group_row.GroupIndex)->GroupID);
  return found != FGroupCountCache.end() ? found->second : 0;
}

void TfProjectManager::PaintGroupRow(QPainter& ACanvas, int32_t ARowIndex, const TVirtualRow& ARow,
                                     const QRect& ARect, const TPMRowState& AState) {
  TProjectGroups* groups = Groups();
  // The row's position dates from the last fill; one that no longer fits the group list paints
  // nothing.
  if (!groups || ARow.GroupIndex < 0 || ARow.GroupIndex >= groups->Count())
    return;
  const TProjectGroup* group = groups->GetItem(ARow.GroupIndex);
  const TPMGroupPresentation data = BuildGroupPresentation(
      ARowIndex, ARow.GroupIndex, group, MakeRect(ARect.left(), ARect.top(), ARect.right() + 1, ARect.bottom() + 1),
      GroupRowChildCount(ARowIndex), AState, WindowPMColors());
  const QFont font = FList->font();
  TPMRenderer::PaintGroupRow(ACanvas, data, AState, &font, FGroupIcons);
}

} // namespace orv::ui
