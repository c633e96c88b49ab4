// The project manager's search, display filters and sort, and its rows' pointer and keys.

#include "ui/projects/project_manager_form.h"
#include "core/trace_ids.h"

#include "ui/projects/pm_form_widget.h"
#include "ui/projects/pm_panels.h"
#include "ui/projects/pm_search.h"
#include "ui/widgets/row_list.h"
#include "ui/widgets/row_list_viewport.h"

#include "project/project_files_manager.h"
#include "project/project_groups.h"
#include "project/project_list.h"

#include "core/diagnostics.h"
#include "core/text_compare.h"

#include <QtGui/QCursor>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>

#include <algorithm>

namespace orv::ui {

// ---- Display filters and search ----

void TfProjectManager::FilterProjectListByStyle() {
  // Two or more type shortcuts in the search text end the pass before a row is touched, so the
  // list keeps the rows it was showing.
  const TPMTypeShortcut shortcut = ParseTypeShortcut(FFilterValue);
  if (shortcut.Count >= 2) {
    Toast(kOneTypeFilterMsg);
    return;
  }
  const TProjectListSettings* settings = Settings();
  // While this count is above 0, SetViewportHint shows no hint. It is a count and not a flag, so a
  // pass started inside another one does not bring the hints back early.
  ++FViewportHintSuspendCount;
  FList->BeginUpdate();
  // The pass first shows the project rows again and from here on just hides. That is what brings
  // rows back when a filter is switched off, and it lets the tests below run in any order. Group
  // rows are left as they are.
  for (int32_t i = 0; i < FList->RowCount(); ++i)
    if (FList->GetRow(i).Kind == TVirtualRowKind::vrkItem)
      FList->SetRowVisible(i, true);
  for (int32_t i = 0; i < FList->RowCount(); ++i) {
    const TVirtualRow row = FList->GetRow(i);
    const auto* item = static_cast<const TProjectListItem*>(row.Data);
    if (row.Kind != TVirtualRowKind::vrkItem || !item)
      continue;
    // One shortcut takes the place of the three type buttons. With bViewFilter on, schema views
    // are hidden, but a search with the schema view shortcut shows them and hides the other types.
    bool hide = false;
    if (shortcut.Count == 1)
      hide = item->ProjectType != *shortcut.Type;
    else if (settings)
      hide = (settings->CompareFilter() && item->ProjectType == TProjectType::ptSchemaCompare) ||
             (settings->SchemaViewFilter() && item->ProjectType == TProjectType::ptSchemaView) ||
             (settings->DataFilter() && item->ProjectType == TProjectType::ptDataCompare);
    // This test also applies with a type shortcut: a project must then match the type and be
    // ticked to stay in view.
    if (!hide && settings && settings->AllChecked() && !item->Selected)
      hide = true;
    if (!hide && item->ScheduleForDelete)
      hide = true;
    if (hide)
      FList->SetRowVisible(i, false);
  }
  // Text made of spaces counts as no search, so it hides nothing by itself and collapsed groups
  // still hide their projects. Other text is passed on untrimmed.
  const bool has_text = !TrimmedText(FFilterValue).empty();
  if (has_text)
    FilterProjectList(FFilterValue);
  // With search text the matches of collapsed groups stay visible.
  if (GroupedDisplay() && !has_text)
    for (int32_t i = 0; i < FList->RowCount(); ++i) {
      // A project row whose GroupIndex is negative or past the last group belongs to no known
      // group, so it cannot be hidden by a collapsed one.
      const TVirtualRow row = FList->GetRow(i);
      if (row.Kind == TVirtualRowKind::vrkItem && row.GroupIndex >= 0 && row.GroupIndex < Groups()->Count() &&
          !Groups()->GetItem(row.GroupIndex)->Expanded)
        FList->SetRowVisible(i, false);
    }
  FList->EndUpdate();
  FViewportHintSuspendCount = std::max(FViewportHintSuspendCount - 1, 0);
  // The focused project may have moved or been hidden by the pass. It is scrolled to if it is
  // still shown, after EndUpdate, when the visibility of the rows is settled.
  if (const int32_t row = RowIndexOfItem(FFocusedItem); row >= 0 && FList->GetRow(row).Visible)
    FList->ScrollIntoView(row);
  // The header text counts visible rows, so it has to be made after the last row was hidden.
  IdentFilterActive();
}

// Hides the project rows that do not match and never shows one again. A caller must therefore make
// the rows visible first, as FilterProjectListByStyle does; otherwise matches from an earlier,
// narrower search stay hidden.
void TfProjectManager::FilterProjectList(const std::string& AFilter) {
  if (AFilter.empty())
    return;
  // Without settings the search text is taken as plain text, not as a regular expression.
  const TPMSearch search(AFilter, Settings() && Settings()->UseRegEx);
  if (search.TooManyTypes()) {
    Toast(kOneTypeFilterMsg);
    return;
  }
  for (int32_t i = 0; i < FList->RowCount(); ++i) {
    const TVirtualRow row = FList->GetRow(i);
    const auto* item = static_cast<const TProjectListItem*>(row.Data);
    if (row.Kind != TVirtualRowKind::vrkItem || !item)
      continue;
    // A bad expression ends the loop at the row that reports it, so the user gets one message and
    // not one for each project.
    const TPMSearch::TMatch match = search.Match(*item);
    if (match == TPMSearch::TMatch::mBadRegEx) {
      Toast(kBadRegExMsg);
      return;
    }
    if (match == TPMSearch::TMatch::mNoMatch)
      FList->SetRowVisible(i, false);
  }
}

// Group headers are left out of both figures. With 2 headers and 12 project rows, 5 of them
// hidden, visible is 7 and rows is 12; the third figure is the size of the project collection, or
// 0 when there is none.
void TfProjectManager::IdentFilterActive() {
  int visible = 0, rows = 0;
  for (int32_t i = 0; i < FList->RowCount(); ++i) {
    const TVirtualRow row = FList->GetRow(i);
    if (row.Kind != TVirtualRowKind::vrkItem)
      continue;
    ++rows;
    visible += row.Visible ? 1 : 0;
  }
  lDetail->setText(QString::fromStdString(DetailHeaderText(visible, rows, Projects() ? Projects()->Count() : 0)));
  lDetail->adjustSize();
}

void TfProjectManager::ManageFilters(bool /*AInit*/) {
  TProjectListSettings* settings = Settings();
  if (!settings)
    return;
  // The controls are copied into the settings first because FilterProjectListByStyle reads the
  // settings and not the buttons.
  settings->SetCompareFilter(bSchemaFilter->isChecked());
  settings->SetSchemaViewFilter(bViewFilter->isChecked());
  settings->SetDataFilter(bDatafilter->isChecked());
  settings->SetAllChecked(bUnchecked->isChecked());
  const bool groups_on = cbGroups->isChecked();
  // The old value has to be read before SetGroupsOn overwrites it; the comparison below would
  // otherwise never see a change.
  const bool old_groups = settings->GroupsOn();
  DisplayWithGroups = groups_on;
  settings->SetGroupsOn(groups_on);
  Action("aShowGroups")->setChecked(groups_on);
  settings->SortValue = cbSortList->currentIndex();
  settings->UseRegEx = cbUseRegEx->isChecked();
  Action("aUseRegEx")->setChecked(settings->UseRegEx);
  if (settings->TextFilter != FFilterValue)
    settings->TextFilter = FFilterValue;
  // Qt keeps override cursors on a stack, so this call needs exactly one restoreOverrideCursor to
  // match it.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    // Regrouping is done just when the groups switch changed. A change of another filter goes
    // straight to the filter pass.
    if (groups_on != old_groups) {
      Projects()->SetActiveGroups(*Groups());
      SetDisplayWithGroups(true);
    }
    FilterProjectListByStyle();
  } catch (const std::exception&) {
    // The list cannot be grouped or filtered as asked (a control's change, from Qt): it
    // keeps what it showed, the wait cursor goes below whatever happens, and it is recorded.
    AddCaughtDiagnostic("projects", "The project list could not be filtered");
  }
  QApplication::restoreOverrideCursor();
  UpdateActionStates();
}

// The reverse of ManageFilters: it moves the stored settings into the controls, the actions and
// the two fields DisplayWithGroups and FFilterValue. It calls no filter pass itself.
void TfProjectManager::ApplyLoadedFilterSettings() {
  const TProjectListSettings* settings = Settings();
  if (!settings)
    return;
  bSchemaFilter->setChecked(settings->CompareFilter());
  bViewFilter->setChecked(settings->SchemaViewFilter());
  bDatafilter->setChecked(settings->DataFilter());
  bUnchecked->setChecked(settings->AllChecked());
  cbGroups->setChecked(settings->GroupsOn());
  Action("aShowGroups")->setChecked(settings->GroupsOn());
  DisplayWithGroups = settings->GroupsOn();
  // A stored sort index outside the list falls back to the first entry: with 5 entries, both -1
  // and 7 select entry 0.
  cbSortList->setCurrentIndex(settings->SortValue >= 0 && settings->SortValue < cbSortList->count()
                                  ? settings->SortValue
                                  : 0);
  FFilterValue = settings->TextFilter;
  eFind->setText(QString::fromStdString(FFilterValue));
  cbUseRegEx->setChecked(settings->UseRegEx);
  Action("aUseRegEx")->setChecked(settings->UseRegEx);
}

// FFilterValue is set first because the filter pass at the end reads it. The search box is changed
// just for empty text; other text is not written back to it, so a caller passing text from
// elsewhere must fill the box itself.
void TfProjectManager::ApplyFilterText(const std::string& AText) {
  FFilterValue = AText;
  if (AText.empty())
    eFind->clear();
  FFindClear->setVisible(!AText.empty());
  if (TProjectListSettings* settings = Settings(); settings && settings->TextFilter != FFilterValue)
    settings->TextFilter = FFilterValue;
  FilterProjectListByStyle();
}

void TfProjectManager::aFilterExecute() {
  AddTrace(6142);
  const bool show = !pFilter->isVisible();
  pFilter->setVisible(show);
  Action("aFilter")->setChecked(show);
  // The panel is arranged when it opens, so that its buttons fit the width the form has at that
  // moment.
  if (show)
    ArrangeFilterPanel();
}

void TfProjectManager::aApplyFilterExecute() {
  AddTrace(6143);
  // The command has two uses. With text in the focused search box it runs the search and moves to
  // the list; in other cases it moves the focus to the box, ready for typing.
  if (!eFind->text().isEmpty() && eFind->hasFocus()) {
    ApplyFilterText(eFind->text().toStdString());
    try {
      // The focused project keeps the focus if it passed the filter. If it is hidden or has no
      // row, the focus goes to the first row that can take it, so that the keys do not act on a
      // hidden project.
      const int32_t row = RowIndexOfItem(FFocusedItem);
      if (row < 0 || !FList->GetRow(row).Visible)
        MakeFirstFocusNode();
    } catch (const std::exception&) {
      // Focusing a row the filter left visible (a command action, from Qt): the filter is
      // applied already, and the failure is recorded.
      AddCaughtDiagnostic("projects", "A project could not be focused after filtering");
    }
    FList->setFocus();
    return;
  }
  if (eFind->isEnabled())
    eFind->setFocus();
}

void TfProjectManager::eFindRightButtonClick() {
  AddTrace(6144);
  eFind->clear();
  // The value is emptied before ManageFilters, which stores FFilterValue in the settings and
  // filters by it.
  SetFilterValue("");
  ManageFilters(false);
  if (const int32_t row = RowIndexOfItem(FFocusedItem); row >= 0 && FList->GetRow(row).Visible)
    FList->ScrollIntoView(row);
  FList->Sync();
  FList->setFocus();
}

bool TfProjectManager::FindBoxEvent(QEvent* AEvent) {
  // The event is not consumed here, so the box still handles its own focus change.
  if (AEvent->type() == QEvent::FocusIn) {
    HideInlinePanels();
    return false;
  }
  if (AEvent->type() != QEvent::KeyPress)
    return false;
  const int key = static_cast<QKeyEvent*>(AEvent)->key();
  // Return is consumed either way. In an empty box it works like the clear button, so deleting the
  // text and pressing Return ends the earlier search. With text, aApplyFilterExecute relies on the
  // box having the focus, which it has while it receives keys.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (!eFind->text().isEmpty())
      aApplyFilterExecute();
    else
      eFindRightButtonClick();
    return true;
  }
  // Escape in a filled box clears the search, which also moves the focus to the list. In an empty
  // box it moves the focus without filtering again.
  if (key == Qt::Key_Escape) {
    if (!eFind->text().isEmpty())
      eFindRightButtonClick();
    else
      FList->setFocus();
    return true;
  }
  return false;
}

// Claims Ctrl+Return for a focused group row, where KeyAction takes it as a rename. On a project
// row it returns false and the shortcut keeps the key. The event must be a key event, as it is
// cast without a check.
bool TfProjectManager::ListShortcutOverride(QEvent* AEvent) const {
  const auto* key = static_cast<QKeyEvent*>(AEvent);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  if (!enter || !(key->modifiers() & Qt::ControlModifier) || !FList)
    return false;
  const int32_t focused = FList->FocusedIndex();
  if (focused < 0 || focused >= FList->RowCount() || FList->GetRow(focused).Kind != TVirtualRowKind::vrkGroup)
    return false;
  // Accepted, the key goes to the list as a key press instead of to the shortcut.
  AEvent->accept();
  return true;
}

void TfProjectManager::cbSortListChange() {
  AddTrace(6145);
  if (TProjectListSettings* settings = Settings())
    settings->SortValue = cbSortList->currentIndex();
  RefreshProjectList();
}

void TfProjectManager::ArrangeFilterPanel() {
  // Captions appear above 1060 px. At 1000 px the buttons are 32 wide with gaps of 15; at 1200 px
  // they are 160 wide with gaps of 5, but bUnchecked is 132; at 1600 px it is 160 as well.
  const int client = FWidget->width();
  const bool captions = client > 1060;
  const int gap = captions ? 5 : 15;
  for (QToolButton* button : {bSchemaFilter, bDatafilter, bViewFilter, bUnchecked}) {
    button->setToolButtonStyle(captions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    button->setFixedWidth(captions ? 160 : 32);
  }
  if (captions)
    bUnchecked->setFixedWidth(client > 1500 ? 160 : 132);
  // After each type button the gap; after the two boxes 10 px more, the sort list then kept
  // 10 px from the right edge where there is room.
  for (size_t i = 0; i < FFilterGaps.size(); ++i)
    FFilterGaps[i]->changeSize(i + 1 < FFilterGaps.size() ? gap : gap + 10, 0, QSizePolicy::Fixed,
                               QSizePolicy::Minimum);
  // Qt applies a spacer's new size after its layout is invalidated; without this the old gaps
  // would stay.
  pFilter->layout()->invalidate();
}

// ---- Hints ----

void TfProjectManager::ClearViewportHint() {
  // The remembered text is emptied along with the tooltip. If it stayed, SetViewportHint would
  // take the same hint as already shown and skip it when the pointer comes back.
  FActiveViewportHint.clear();
  if (FList) {
    FList->Viewport().setToolTip(QString());
    FList->Viewport().unsetCursor();
  }
  QToolTip::hideText();
}

void TfProjectManager::SetViewportHint(const std::string& AText, bool AHand) {
  // Hints are held back while the form is hidden, while a filter pass runs and while the form is
  // being destroyed. The cursor shape is still set in those cases.
  const bool allowed = FWidget && FWidget->isVisible() && FViewportHintSuspendCount == 0 && !FDestroying;
  FList->Viewport().setCursor(AHand ? Qt::PointingHandCursor : Qt::ArrowCursor);
  if (!allowed) {
    // Forgetting the text lets the same hint appear on the next move once hints are allowed again.
    FActiveViewportHint.clear();
    QToolTip::hideText();
    return;
  }
  // Mouse moves within one zone give the same text again. Returning here keeps the tooltip where
  // it is instead of showing it anew at each move.
  if (AText == FActiveViewportHint)
    return;
  FActiveViewportHint = AText;
  FList->Viewport().setToolTip(QString::fromStdString(AText));
  if (AText.empty())
    QToolTip::hideText();
  else
    QToolTip::showText(QCursor::pos(), QString::fromStdString(AText), &FList->Viewport());
}

// ---- Pointer ----

int TfProjectManager::DrawnGroupNameWidth(const std::string& AName) const {
  // The group name is drawn bold at the list's size (at least 8 points; 11 without one).
  QFont font = FList->font();
  font.setBold(true);
  // Qt gives -1 as the point size of a font that was sized in pixels, and such a font is measured
  // at 11 points. A 7 point list is measured at 8, a 10 point one at 10.
  const qreal size = FList->font().pointSizeF();
  font.setPointSizeF(size > 0 ? std::max<qreal>(size, 8) : 11);
  return QFontMetrics(font).horizontalAdvance(QString::fromStdString(AName));
}

TPMHitArea TfProjectManager::GroupZoneAt(int32_t ARowIndex, const TProjectGroup& AGroup, int X, int Y,
                                          bool AHotOrFocused) const {
  // The right() and bottom() of a QRect are the last pixels inside it, so 1 is added to get the
  // outer edges: a row from 0 with width 300 has right() 299 and is laid out up to 300.
  const QRect rect = FList->GetRowViewRect(ARowIndex);
  const TPMGroupLayout layout =
      PMLayout::BuildGroupLayout(MakeRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1));
  const TPMHitArea zone = PMLayout::HitTestGroup(layout, X, Y, AHotOrFocused);
  if (zone != TPMHitArea::haGroupName)
    return zone;
  // Only the drawn name is the name: a press right of it focuses the group row instead of
  // opening the rename strip.
  const int width = DrawnGroupNameWidth(AGroup.GroupName) + 6;
  // The name zone ends 6 px after the drawn text, or at the edge of its rectangle for a long name.
  // A name 60 px wide takes presses at offsets 0 to 65, and offset 66 is already the row.
  if (X >= layout.GroupNameRect.Left + std::min(width, RectWidth(layout.GroupNameRect)))
    return TPMHitArea::haGroupRow;
  return zone;
}

void TfProjectManager::RowMouseMove(int32_t ARowIndex, int X, int Y) {
  if (ARowIndex < 0 || ARowIndex >= FList->RowCount()) {
    ClearViewportHint();
    return;
  }
  const TVirtualRow row = FList->GetRow(ARowIndex);
  const bool hot = IsRowHotOrFocused(ARowIndex);
  if (row.Kind == TVirtualRowKind::vrkGroup) {
    TProjectGroup* group = GroupOfRow(ARowIndex);
    const QRect rect = FList->GetRowViewRect(ARowIndex);
    if (!group || rect.isEmpty()) {
      ClearViewportHint();
      return;
    }
    const TPMHitArea zone = GroupZoneAt(ARowIndex, *group, X, Y, hot);
    // The hand cursor depends on the order of TPMHitArea: haGroupToggle and the values after it
    // count as clickable. A new zone has to be placed in the enum with this in mind.
    SetViewportHint(GroupZoneHint(zone, *group), zone >= TPMHitArea::haGroupToggle);
    return;
  }
  TProjectListItem* item = ItemOfRow(ARowIndex);
  const QRect rect = FList->GetRowViewRect(ARowIndex);
  if (!item || rect.isEmpty()) {
    ClearViewportHint();
    return;
  }
  const TPMItemLayout layout = ItemLayoutOf(ARowIndex);
  const bool alert = !item->AlertMsg.empty() || !item->AlertMsgTarget.empty();
  const TPMHitArea zone = PMLayout::HitTestItem(layout, X, Y, item->AskSrcPassword(),
                                                    layout.ShowTarget && item->AskTgtPassword(), alert, hot);
  // Y is counted from the top of the row, while OnCompletionRect is in viewport coordinates. For a
  // row at 80, a Y of 5 is tested as 85.
  const bool on_completion = RectContains(layout.OnCompletionRect, X, Y + layout.RowRect.Top);
  // This too relies on the enum's order: the zones from haCheck to haAlertClose get the hand. The
  // completion mark is no zone of its own, so it is added separately.
  SetViewportHint(ItemZoneHint(zone, *item, on_completion),
                  on_completion || (zone >= TPMHitArea::haCheck && zone <= TPMHitArea::haAlertClose));
}

void TfProjectManager::RowMouseDown(int32_t ARowIndex, int X, int Y) {
  AddTrace(6146);
  if (ARowIndex < 0 || ARowIndex >= FList->RowCount())
    return;
  const TVirtualRow row = FList->GetRow(ARowIndex);
  // Whether the row is hot or focused is read before the press changes the focus, so the zones are
  // judged as the row was when it was pressed.
  const bool hot = IsRowHotOrFocused(ARowIndex);
  if (row.Kind == TVirtualRowKind::vrkGroup) {
    TProjectGroup* group = GroupOfRow(ARowIndex);
    if (!group)
      return;
    switch (GroupZoneAt(ARowIndex, *group, X, Y, hot)) {
    case TPMHitArea::haGroupToggle: ToggleGroup(row.GroupIndex); break;
    case TPMHitArea::haGroupCheckAll:
      Projects()->SetSelect(group->GroupID, true);
      InvalidateList();
      break;
    case TPMHitArea::haGroupUncheckAll:
      Projects()->SetSelect(group->GroupID, false);
      InvalidateList();
      break;
    case TPMHitArea::haGroupRun: GroupAction(TActionType::atRun, group->GroupID); break;
    case TPMHitArea::haGroupDelete: GroupAction(TActionType::atDelete, group->GroupID); break;
    case TPMHitArea::haGroupFavourite: {
      const int index = static_cast<const TBaseCollection*>(Groups())->IndexOf(group);
      if (group->Favourite > 0)
        Groups()->ClearFavourite(index);
      else
        Groups()->MakeFavourite(index);
      // Sorting can give the groups new indexes, and the rows refer to groups by index. The list
      // is therefore refreshed straight after.
      Groups()->Sort(TGroupSortStyle::gssFavName, true);
      RefreshProjectList();
      break;
    }
    case TPMHitArea::haGroupName: ShowGroupRename(group, row.GroupIndex); break;
    // A press on a part of the header without an action of its own just focuses the group row.
    default: FList->SetFocusedIndex(ARowIndex); break;
    }
    return;
  }
  TProjectListItem* item = ItemOfRow(ARowIndex);
  if (!item)
    return;
  const TPMItemLayout layout = ItemLayoutOf(ARowIndex);
  const bool alert = !item->AlertMsg.empty() || !item->AlertMsgTarget.empty();
  const TPMHitArea zone = PMLayout::HitTestItem(layout, X, Y, item->AskSrcPassword(),
                                                    layout.ShowTarget && item->AskTgtPassword(), alert, hot);
  // The project gets the focus before the zone's action runs, so a press on one of its buttons
  // selects it as well.
  SetFocusedItem(item, true);
  switch (zone) {
  case TPMHitArea::haCheck:
    // No filter pass follows a tick; the row is just redrawn. With the ticked-only filter on, a
    // project unticked here stays in view until the next pass.
    item->Selected = !item->Selected;
    FList->InvalidateRow(ARowIndex);
    break;
  case TPMHitArea::haSourceLock:
  case TPMHitArea::haTargetLock: ShowPasswordPrompt(item); break;
  case TPMHitArea::haRun: RunProject(item, false, false); break;
  case TPMHitArea::haEdit: EditProject(item); break;
  case TPMHitArea::haDelete: DeleteProject(item); break;
  case TPMHitArea::haFavourite: {
    const int index = Projects()->IndexOf(item);
    if (item->Favourite > 0)
      Projects()->ClearFavourite(index);
    else
      Projects()->MakeFavourite(index);
    RefreshProjectList();
    break;
  }
  case TPMHitArea::haAlertClose: AlertClose(item); break;
  default: break;
  }
}

// Emptying both messages is what removes the alert: the pointer methods treat a row as having one
// while either text is filled. Both states are reset with them, so that no result is left without
// its message.
void TfProjectManager::AlertClose(TProjectListItem* AItem) {
  AddTrace(6141);
  AItem->AlertMsg.clear();
  AItem->AlertMsgTarget.clear();
  AItem->ItemStatus = TItemStatus::psNone;
  AItem->DataItemStatus = TItemStatus::psNone;
  UpdateVisibleRows(AItem);
}

void TfProjectManager::RowDblClick(int32_t ARowIndex, int X, int Y) {
  AddTrace(6147);
  if (ARowIndex < 0 || ARowIndex >= FList->RowCount())
    return;
  const TVirtualRow row = FList->GetRow(ARowIndex);
  if (row.Kind == TVirtualRowKind::vrkGroup) {
    TProjectGroup* group = GroupOfRow(ARowIndex);
    if (!group)
      return;
    // The row under a double click is taken as hot without asking, since the pointer is on it.
    if (GroupZoneAt(ARowIndex, *group, X, Y, /*AHotOrFocused=*/true) == TPMHitArea::haGroupName)
      ShowGroupRename(group, row.GroupIndex);
    else
      ToggleGroup(row.GroupIndex);
    return;
  }
  TProjectListItem* item = ItemOfRow(ARowIndex);
  if (!item)
    return;
  const TPMItemLayout layout = ItemLayoutOf(ARowIndex);
  const bool alert = !item->AlertMsg.empty() || !item->AlertMsgTarget.empty();
  // Just the plain part of the row reacts. On a button or the check box the single press has
  // already acted, and a double click must not run the project on top of that.
  if (PMLayout::HitTestItem(layout, X, Y, item->AskSrcPassword(), layout.ShowTarget && item->AskTgtPassword(),
                              alert, true) != TPMHitArea::haRow)
    return;
  if (ShiftHas(Qt::ControlModifier))
    EditProject(item);
  else
    RunProject(item, false, false);
}

// ---- Groups ----

void TfProjectManager::ToggleGroup(int32_t AGroupIndex) {
  AddTrace(6149);
  TProjectGroups* groups = Groups();
  if (!groups || AGroupIndex < 0 || AGroupIndex >= groups->Count())
    return;
  TProjectGroup* group = groups->GetItem(AGroupIndex);
  group->Expanded = !group->Expanded;
  // Expanding or collapsing sets no row visibility itself; the filter pass derives it from
  // Expanded. During a text search the matches stay visible in both states.
  FilterProjectListByStyle();
  if (group->Expanded)
    RevealGroup(AGroupIndex);
}

void TfProjectManager::RevealGroup(int32_t AGroupIndex) {
  const int32_t group_row = RowIndexOfGroup(AGroupIndex);
  if (group_row < 0)
    return;
  int32_t last = group_row;
  // Finds the last visible project below the header, stopping at the next header. With the header
  // at row 4, projects at 5 to 8 and row 8 filtered out, rows 4 to 7 are brought into view. A
  // group with no visible project gives just its header.
  for (int32_t i = group_row + 1; i < FList->RowCount(); ++i) {
    const TVirtualRow row = FList->GetRow(i);
    if (row.Kind == TVirtualRowKind::vrkGroup)
      break;
    if (row.Visible)
      last = i;
  }
  FList->EnsureRowRangeVisible(group_row, last);
  FList->SetFocusedIndex(group_row);
}

void TfProjectManager::ShowGroupRename(TProjectGroup* AGroup, int32_t AGroupIndex) {
  AddTrace(6151);
  if (!AGroup || AGroupIndex < 0 || !FGroupRenamePanel)
    return;
  const int32_t row = RowIndexOfGroup(AGroupIndex);
  if (row < 0)
    return;
  HideInlinePanels();
  // Scrolling comes before the row's rectangle is read, as the rectangle depends on the scroll
  // position and the panel is placed by it.
  FList->ScrollIntoView(row);
  FList->SetFocusedIndex(row);
  const QRect rect = FList->GetRowViewRect(row);
  const TPMGroupLayout layout =
      PMLayout::BuildGroupLayout(MakeRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1));
  const int name_width = DrawnGroupNameWidth(AGroup->GroupName);
  const TPMBox box = GroupRenamePlacement(layout.GroupNameRect, rect.top(), name_width);
  // The box is measured in the viewport, but the panel gets its place relative to the list, so the
  // corner is converted.
  const QPoint at = FList->Viewport().mapTo(FList, QPoint(box.Left, box.Top));
  FGroupRenamePanel->ShowForGroup(AGroup, AGroupIndex, FList, QRect(at.x(), at.y(), box.Width, box.Height));
}

void TfProjectManager::GroupRenameAccept(TProjectGroup* AGroup, int32_t AGroupIndex, const std::string& AValue) {
  AddTrace(6152);
  if (AGroup) {
    // A blank entry keeps the current name, which then counts as unchanged below.
    std::string name = TrimmedText(AValue);
    if (name.empty())
      name = AGroup->GroupName;
    // The names are compared without regard to ASCII case: entering "sales" for "Sales" skips the
    // sort, the save and the refresh, and the stored name stays.
    if (LowerCaseAscii(name) != LowerCaseAscii(AGroup->GroupName)) {
      AGroup->GroupName = name;
      Groups()->Sort(TGroupSortStyle::gssFavName, true);
      SaveProjectList();
      FTabs.UpdateEditGroups();
      RefreshProjectList();
      // The sort may have moved the group, so its index is looked up again; with the old one the
      // focus could land on another group.
      AGroupIndex = static_cast<const TBaseCollection*>(Groups())->IndexOf(AGroup);
    }
  }
  if (const int32_t row = RowIndexOfGroup(AGroupIndex); row >= 0)
    FList->SetFocusedIndex(row);
  FList->setFocus();
}

void TfProjectManager::ShowPasswordPrompt(TProjectListItem* AItem) {
  AddTrace(6150);
  if (!AItem || !FPasswordPanel)
    return;
  const int32_t row = RowIndexOfItem(AItem);
  if (row < 0)
    return;
  if (FGroupRenamePanel)
    FGroupRenamePanel->HidePanel();
  FList->ScrollIntoView(row);
  const TPMItemLayout layout = ItemLayoutOf(row);
  // The target's password matters just when the layout shows a target. If neither side asks, the
  // panel is placed as for the source.
  const bool src = AItem->AskSrcPassword();
  const bool tgt = layout.ShowTarget && AItem->AskTgtPassword();
  const TPMBox box = PasswordPromptPlacement(layout, FList->Viewport().width(), FList->Viewport().height(), src || !tgt, tgt);
  std::string server1, server2, db;
  // The database part is not used here; db merely takes the second output of both calls.
  SplitServerDatabase(AItem->Source(), server1, db);
  SplitServerDatabase(AItem->Target(), server2, db);
  // The first name belongs to the first side that needs a password. If just the target asks, its
  // server goes first and the second name is empty; if both ask, source and target are passed in
  // that order.
  if (!src)
    server1 = server2;
  const QPoint at = FList->Viewport().mapTo(FList, QPoint(box.Left, box.Top));
  FPasswordPanel->ShowForItem(AItem, FList, QRect(at.x(), at.y(), box.Width, box.Height), server1,
                              src && tgt ? server2 : std::string());
}

// ---- Keys ----

bool TfProjectManager::KeyAction(TVPMKeyAction AAction, Qt::KeyboardModifiers AShift) {
  AddTrace(6148);
  // While a rename or password panel is open, keys are reported as handled without acting, so that
  // the list does not change under the panel.
  if ((FGroupRenamePanel && FGroupRenamePanel->isVisible()) || (FPasswordPanel && FPasswordPanel->isVisible()))
    return true;
  // If no row has the focus yet, the first row gets it and the same key press then acts on that
  // row.
  if (FList->RowCount() > 0 && FList->FocusedIndex() < 0)
    FList->SetFocusedIndex(0);
  const int32_t focused = FList->FocusedIndex();
  if (focused < 0 || focused >= FList->RowCount())
    return false;
  const TVirtualRow row = FList->GetRow(focused);
  const bool ctrl = AShift.testFlag(Qt::ControlModifier);
  const bool group_row = row.Kind == TVirtualRowKind::vrkGroup;
  // Walks up (-1) or down (1) from the focused row to the next visible header and returns its row,
  // or -1 at the end of the list. An AGroupIndex of -1 accepts any group; otherwise the header
  // must belong to that group.
  auto nearest_group = [&](int ADirection, int32_t AGroupIndex) {
    for (int32_t i = focused + ADirection; i >= 0 && i < FList->RowCount(); i += ADirection) {
      const TVirtualRow r = FList->GetRow(i);
      if (r.Kind == TVirtualRowKind::vrkGroup && r.Visible && (AGroupIndex < 0 || r.GroupIndex == AGroupIndex))
        return i;
    }
    return -1;
  };
  switch (AAction) {
  case TVPMKeyAction::vkaUp:
  case TVPMKeyAction::vkaDown:
    if (!ctrl)
      return false;
    // With no further header in that direction the focus stays, and the key still counts as
    // handled.
    if (const int32_t target = nearest_group(AAction == TVPMKeyAction::vkaUp ? -1 : 1, -1); target >= 0)
      FList->SetFocusedIndex(target);
    return true;
  case TVPMKeyAction::vkaLeft:
    if (group_row) {
      // Left collapses an expanded group and keeps the focus on its header. From a project, Left
      // goes to the header of its own group, so a second Left then collapses it.
      if (TProjectGroup* group = GroupOfRow(focused); group && group->Expanded) {
        group->Expanded = false;
        FilterProjectListByStyle();
      }
    } else if (row.GroupIndex >= 0 && GroupedDisplay()) {
      if (const int32_t target = nearest_group(-1, row.GroupIndex); target >= 0)
        FList->SetFocusedIndex(target);
    }
    return true;
  case TVPMKeyAction::vkaRight:
    // Opening goes through ToggleGroup, which also scrolls the group's projects into view. On a
    // project row or an open group Right does nothing but is still handled.
    if (TProjectGroup* group = GroupOfRow(focused); group_row && group && !group->Expanded)
      ToggleGroup(row.GroupIndex);
    return true;
  case TVPMKeyAction::vkaEnter:
    if (group_row) {
      // Ctrl selects the editing action for both kinds of row: rename for a group, edit for a
      // project. Without it a group opens or closes and a project runs.
      if (ctrl)
        ShowGroupRename(GroupOfRow(focused), row.GroupIndex);
      else
        ToggleGroup(row.GroupIndex);
    } else if (TProjectListItem* item = ItemOfRow(focused)) {
      if (ctrl)
        EditProject(item);
      else
        RunProject(item, false, false);
    }
    return true;
  case TVPMKeyAction::vkaSpace:
    if (TProjectListItem* item = ItemOfRow(focused)) {
      item->Selected = !item->Selected;
      FList->InvalidateRow(focused);
    }
    return true;
  case TVPMKeyAction::vkaDelete:
    if (group_row)
      GroupAction(TActionType::atDelete, GroupIDOfRow(focused));
    else if (TProjectListItem* item = ItemOfRow(focused))
      DeleteProject(item);
    return true;
  // These keys and plain Up and Down are reported as not handled, as no movement for them is done
  // here.
  case TVPMKeyAction::vkaPageUp:
  case TVPMKeyAction::vkaPageDown:
  case TVPMKeyAction::vkaHome:
  case TVPMKeyAction::vkaEnd:
    return false;
  }
  return false;
}

} // namespace orv::ui
