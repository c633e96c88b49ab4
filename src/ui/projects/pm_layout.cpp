#include "ui/projects/pm_layout.h"

#include <algorithm>

namespace orv::ui::PMLayout {

TPMDetailSectionLayout BuildDetailSectionLayout(const TPMRect& B, bool AShowLabels) {
  const int32_t t = B.Top, l = B.Left, r = B.Right;
  TPMDetailSectionLayout s;
  s.Bounds = B;
  s.IconRect = MakeRect(l + 8, t + 14, l + 24, t + 30);
  s.LockRect = MakeRect(l + 10, t + 28, l + 24, t + 42);
  const int32_t text_left = s.IconRect.Right + 8;
  s.TitleRect = MakeRect(text_left, t + 5, text_left + (AShowLabels ? 38 : 0), t + 22);
  s.ValueRect = MakeRect(s.TitleRect.Right + (AShowLabels ? 2 : 0), t + 5, r - 8, t + 23);
  s.DbTitleRect = MakeRect(text_left, t + 27, text_left + (AShowLabels ? 60 : 0), t + 44);
  s.DbValueRect = MakeRect(s.DbTitleRect.Right + (AShowLabels ? 2 : 0), t + 27, r - 8, t + 45);
  return s;
}

TPMItemLayout BuildItemLayout(const TPMRect& R, bool AShowTarget, bool AHasAlert) {
  const int32_t t = R.Top, l = R.Left;
  const int32_t h = std::min(RectHeight(R), 54);
  const TPMColumnWidths w = PMContracts::ItemColumnWidths(std::max(RectWidth(R), 320));
  TPMItemLayout a;
  a.RowRect = R;
  a.LeftRect = MakeRect(l, t, l + w.Left, R.Bottom);
  a.ProjectRect = MakeRect(a.LeftRect.Right, t, a.LeftRect.Right + w.Project, t + h);
  a.DetailRect = MakeRect(a.ProjectRect.Right, t, a.ProjectRect.Right + w.Detail, t + h);
  a.ActionRect = MakeRect(a.DetailRect.Right, t, a.DetailRect.Right + w.Action, t + h);
  a.ActionButtonsRect = MakeRect(a.ActionRect.Right, t, R.Right, t + h);
  a.CheckRect = MakeRect(l + 10, t + 16, l + 26, t + 32);
  a.TypeBadgeRect = MakeRect(l + 34, t + 12, l + 58, t + 36);
  a.ProjectNameRect = MakeRect(a.ProjectRect.Left + 6, t + 4, a.ProjectRect.Right - 8, t + 24);
  a.ProjectTypeRect = MakeRect(a.ProjectRect.Left + 6, t + 25, a.ProjectRect.Right - 8, t + 44);
  a.ShowProjectTypePrefix = w.Project > 200;
  a.ShowTarget = AShowTarget;
  a.HasAlertArea = AHasAlert;
  a.ShowLastRunPrefix = w.Action >= 225;
  a.ShowDetailLabels = (AShowTarget ? w.Detail / 2 : w.Detail) >= 245;
  if (AShowTarget) {
    const int32_t split = a.DetailRect.Left + w.Detail / 2;
    a.Source = BuildDetailSectionLayout(MakeRect(a.DetailRect.Left, t, split, a.DetailRect.Bottom),
                                        a.ShowDetailLabels);
    a.Target = BuildDetailSectionLayout(MakeRect(split, t, a.DetailRect.Right, a.DetailRect.Bottom),
                                        a.ShowDetailLabels);
  } else {
    a.Source = BuildDetailSectionLayout(a.DetailRect, a.ShowDetailLabels);
  }
  const int32_t run_left = a.ActionRect.Left + 8;
  const int32_t run_right = std::max(a.ActionRect.Right - 8, run_left);
  a.LastRunRect = MakeRect(run_left, t + 8, run_right, t + 24);
  a.ProgressRect = MakeRect(run_left, t + 29, run_right, t + 41);
  const int32_t x0 = a.ActionButtonsRect.Left + 6;
  auto button = [t](int32_t x) { return MakeRect(x, t + 11, x + 16, t + 27); };
  a.EditRect = button(x0);
  a.RunRect = button(x0 + 24);
  a.DeleteRect = button(x0 + 48);
  a.FavouriteRect = button(x0 + 72);
  a.OnCompletionRect = MakeRect(a.FavouriteRect.Left + 2, t + 30, a.FavouriteRect.Left + 14, t + 42);
  if (AHasAlert) {
    a.AlertRect = MakeRect(l, t + 54, R.Right, R.Bottom);
    a.AlertTextRect = MakeRect(l + 28, t + 58, R.Right - 28, R.Bottom - 6);
    a.AlertCloseRect = MakeRect(R.Right - 24, t + 60, R.Right - 6, t + 78);
  }
  return a;
}

TPMGroupLayout BuildGroupLayout(const TPMRect& R) {
  const int32_t t = R.Top, l = R.Left;
  TPMGroupLayout g;
  g.RowRect = R;
  g.ToggleRect = MakeRect(l + 4, t + 8, l + 20, t + 24);
  g.CheckRect = MakeRect(l + 28, t + 8, l + 44, t + 24);
  g.UncheckRect = MakeRect(l + 44, t + 8, l + 60, t + 24);
  g.LabelRect = MakeRect(l + 74, t + 6, l + 164, t + 25);
  g.GroupNameRect = MakeRect(l + 168, t + 6, R.Right - 110, t + 25);
  g.RunRect = MakeRect(R.Right - 78, t + 4, R.Right - 58, t + 24);
  g.DeleteRect = MakeRect(R.Right - 52, t + 4, R.Right - 32, t + 24);
  g.FavouriteRect = MakeRect(R.Right - 26, t + 4, R.Right - 6, t + 24);
  return g;
}

TPMHitArea HitTestItem(const TPMItemLayout& A, int32_t X, int32_t Y, bool ASourceLock,
                         bool ATargetLock, bool AHasAlert, bool AHotOrFocused) {
  using enum TPMHitArea;
  const int32_t y = Y + A.RowRect.Top;
  if (RectContains(A.CheckRect, X, y))
    return haCheck;
  if (RectContains(A.EditRect, X, y))
    return haEdit;
  if (RectContains(A.RunRect, X, y))
    return haRun;
  if (AHotOrFocused && RectContains(A.DeleteRect, X, y))
    return haDelete;
  if (AHotOrFocused && RectContains(A.FavouriteRect, X, y))
    return haFavourite;
  if (ASourceLock && RectContains(A.Source.LockRect, X, y))
    return haSourceLock;
  if (ATargetLock && RectContains(A.Target.LockRect, X, y))
    return haTargetLock;
  if (AHasAlert && RectContains(A.AlertCloseRect, X, y))
    return haAlertClose;
  if (RectContains(A.RowRect, X, y))
    return haRow;
  return haNone;
}

TPMHitArea HitTestGroup(const TPMGroupLayout& G, int32_t X, int32_t Y, bool AHotOrFocused) {
  using enum TPMHitArea;
  const int32_t y = Y + G.RowRect.Top;
  if (RectContains(G.ToggleRect, X, y))
    return haGroupToggle;
  if (AHotOrFocused) {
    if (RectContains(G.CheckRect, X, y))
      return haGroupCheckAll;
    if (RectContains(G.UncheckRect, X, y))
      return haGroupUncheckAll;
    if (RectContains(G.RunRect, X, y))
      return haGroupRun;
    if (RectContains(G.DeleteRect, X, y))
      return haGroupDelete;
    if (RectContains(G.FavouriteRect, X, y))
      return haGroupFavourite;
  }
  if (RectContains(G.GroupNameRect, X, y))
    return haGroupName;
  if (RectContains(G.RowRect, X, y))
    return haGroupRow;
  return haNone;
}

} // namespace orv::ui::PMLayout
