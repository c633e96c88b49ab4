#pragma once
// The rectangles of a project row and a group row, and the hit tests that tell which part of
// a row a point falls on. Value records, built for every paint and every click.

#include "ui/projects/pm_contracts.h"
#include "ui/widgets/row_list_model.h"

#include <cstdint>

namespace orv::ui {

/// Left, top, right, bottom; right and bottom are just past the last pixel.
using TPMRect = TVPMV2Rect;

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

enum class TPMV2HitArea {
  haNone, haRow, haCheck, haSourceLock, haTargetLock, haRun, haEdit, haDelete, haFavourite,
  haAlertClose, haGroupRow, haGroupToggle, haGroupCheckAll, haGroupUncheckAll, haGroupRun,
  haGroupDelete, haGroupFavourite, haGroupName,
};

struct TPMV2DetailSectionLayout {
  TPMRect Bounds, IconRect, TitleRect, ValueRect, DbTitleRect, DbValueRect, LockRect;
};

struct TPMV2ItemLayout {
  TPMRect RowRect, LeftRect, ProjectRect, DetailRect, ActionRect, ActionButtonsRect, CheckRect,
      TypeBadgeRect, ProjectNameRect, ProjectTypeRect;
  TPMV2DetailSectionLayout Source, Target;
  TPMRect LastRunRect, ProgressRect, RunRect, EditRect, DeleteRect, FavouriteRect,
      OnCompletionRect, AlertRect, AlertTextRect, AlertCloseRect;
  bool ShowProjectTypePrefix = false;
  bool ShowDetailLabels = false;
  bool ShowTarget = false;
  bool HasAlertArea = false;
  bool ShowLastRunPrefix = false;
};

struct TPMV2GroupLayout {
  TPMRect RowRect, ToggleRect, LabelRect, GroupNameRect, CountRect, CheckRect, UncheckRect,
      RunRect, DeleteRect, FavouriteRect;
};

namespace PMV2Layout {

TPMV2ItemLayout BuildItemLayout(const TPMRect& ARowRect, bool AShowTarget, bool AHasAlert);
TPMV2DetailSectionLayout BuildDetailSectionLayout(const TPMRect& ABounds, bool AShowLabels);
TPMV2GroupLayout BuildGroupLayout(const TPMRect& ARowRect);
/// X in control coordinates, Y from the row's top. Delete and Favourite answer only on the
/// hot or focused row; the locks and the alert close button only when shown.
TPMV2HitArea HitTestItem(const TPMV2ItemLayout& ALayout, int32_t X, int32_t Y, bool ASourceLock,
                         bool ATargetLock, bool AHasAlert, bool AHotOrFocused);
/// The group buttons answer only on the hot or focused row.
TPMV2HitArea HitTestGroup(const TPMV2GroupLayout& ALayout, int32_t X, int32_t Y, bool AHotOrFocused);

} // namespace PMV2Layout

} // namespace orv::ui
