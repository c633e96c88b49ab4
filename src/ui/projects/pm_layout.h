#pragma once
// The rectangles of a project row and a group row, and the hit tests that tell which part of
// a row a point falls on. Value records, built for every paint and every click.
// (The records were TPMV2…, and PMV2Layout the namespace, in older notes and reports.)

#include "ui/projects/pm_contracts.h"
#include "ui/widgets/row_list_model.h"

#include <cstdint>

namespace orv::ui {

/// Left, top, right, bottom; right and bottom are just past the last pixel.
using TPMRect = TRowListRect;

constexpr TPMRect MakeRect(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
  return TPMRect{ALeft, ATop, ARight, ABottom};
}
constexpr int32_t RectWidth(const TPMRect& R) { return R.Right - R.Left; }
constexpr int32_t RectHeight(const TPMRect& R) { return R.Bottom - R.Top; }
constexpr bool RectEmpty(const TPMRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }
/// A point on the right or bottom edge is outside.
constexpr bool RectContains(const TPMRect& R, int32_t X, int32_t Y) {
  return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}

enum class TPMHitArea {
  haNone, haRow, haCheck, haSourceLock, haTargetLock, haRun, haEdit, haDelete, haFavourite,
  haAlertClose, haGroupRow, haGroupToggle, haGroupCheckAll, haGroupUncheckAll, haGroupRun,
  haGroupDelete, haGroupFavourite, haGroupName,
};

struct TPMDetailSectionLayout {
  TPMRect Bounds, IconRect, TitleRect, ValueRect, DbTitleRect, DbValueRect, LockRect;
};

struct TPMItemLayout {
  TPMRect RowRect, LeftRect, ProjectRect, DetailRect, ActionRect, ActionButtonsRect, CheckRect,
      TypeBadgeRect, ProjectNameRect, ProjectTypeRect;
  TPMDetailSectionLayout Source, Target;
  TPMRect LastRunRect, ProgressRect, RunRect, EditRect, DeleteRect, FavouriteRect,
      OnCompletionRect, AlertRect, AlertTextRect, AlertCloseRect;
  bool ShowProjectTypePrefix = false;
  bool ShowDetailLabels = false;
  bool ShowTarget = false;
  bool HasAlertArea = false;
  bool ShowLastRunPrefix = false;
};

struct TPMGroupLayout {
  TPMRect RowRect, ToggleRect, LabelRect, GroupNameRect, CountRect, CheckRect, UncheckRect,
      RunRect, DeleteRect, FavouriteRect;
};

namespace PMLayout {

TPMItemLayout BuildItemLayout(const TPMRect& ARowRect, bool AShowTarget, bool AHasAlert);
TPMDetailSectionLayout BuildDetailSectionLayout(const TPMRect& ABounds, bool AShowLabels);
TPMGroupLayout BuildGroupLayout(const TPMRect& ARowRect);
/// X in control coordinates, Y from the row's top. Delete and Favourite answer only on the
/// hot or focused row; the locks and the alert close button only when shown.
TPMHitArea HitTestItem(const TPMItemLayout& ALayout, int32_t X, int32_t Y, bool ASourceLock,
                         bool ATargetLock, bool AHasAlert, bool AHotOrFocused);
/// The group buttons answer only on the hot or focused row.
TPMHitArea HitTestGroup(const TPMGroupLayout& ALayout, int32_t X, int32_t Y, bool AHotOrFocused);

} // namespace PMLayout

} // namespace orv::ui
