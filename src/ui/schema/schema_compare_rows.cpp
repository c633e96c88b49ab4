/*
 * Keeps the compare results tree of the schema compare tab in step with the rows behind it.
 * RebuildResults turns the project's results into FRows, hands them to FModel and lays out the
 * columns; check marks, grouping and visibility are then changed on those rows and pushed to the
 * tree. A focus change does not show a result at once: it starts FFocusTimer, whose tick goes
 * through ShowResult to DisplayCompare, which loads both definitions into FCD. FModel and
 * FShownRow point into FRows, so both are let go before the rows are rebuilt or cleared. While
 * FPending is set, most user commands here return without acting.
 */
#include "ui/schema/schema_compare.h"

#include "app/control_unit.h"
#include "compare/compare_results.h"
#include "core/base_object.h"
#include "core/diagnostics.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/string_list.h"
#include "model/file_schema.h"
#include "model/on_completion.h"
#include "project/schema_option_families.h"
#include "exec/report/base_print.h"
#include "exec/schema_run_log.h"
#include "model/connection.h"
#include "model/definitions.h"
#include "model/filter_list.h"
#include "model/schema.h"
#include "model/sqlserver/sql_table.h"
#include "project/layouts.h"
#include "project/options.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "script/script_manager.h"
#include "script/script_registry.h"
#include "ui/base/window_events.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/dialog_services_dimmer.h"
#include "ui/schema/compare_display.h"
#include "ui/schema/compare_filter_bar.h"
#include "ui/schema/display_options.h"
#include "ui/dialogs/alerts_panel.h"
#include "ui/widgets/larch_cmp_panel.h"
#include "ui/schema/results_view.h"
#include "ui/schema/schema_compare_view.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>

#include <QtCore/QDate>
#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace orv::ui {

// ---- Rows ----

void TfSchemaCompare::ClearResultsView(bool ClearLists, bool FreeScriptManagers) {
  // Ends any focus change under way: with the timer stopped, no later tick asks for a row that is
  // about to go.
  FChangingFocus = false;
  FFocusTimer.stop();
  // Dropped when the run itself is given up, not just the view: the cached definitions, the report
  // writer, which was made for this project, and the alerts.
  if (FreeScriptManagers) {
    FDefinitions.Clear();
    FReports->DropWriter();
    // The alerts go with the results they were about; the next load shows its own.
    if (FAlertsDrop && FAlertsDrop->isVisible())
      FAlertsDrop->ClosePop(false, true);
    if (FAlerts)
      FAlerts->ClearAlerts();
    ShowToolCommand("bAlerts", false);
  }
  // Forgotten even when the rows themselves stay, since the display below no longer shows that
  // result.
  FShownRow = nullptr;
  if (FCD)
    FCD->ClearResult();
  // The model lets go of the rows before FRows.Clear, otherwise the tree could still read rows
  // that no longer exist.
  FModel->SetRows(nullptr);
  if (ClearLists)
    FRows.Clear();
}

// Swaps the tree and the details for a caption. RebuildResults ends here when the project has no
// results.
void TfSchemaCompare::ShowNoResults() {
  FTree->hide();
  FDetails->hide();
  FResultsCaption->setText("No Compare Results Available");
  FResultsCaption->show();
}

// Builds the rows anew from the project's results, so pointers to earlier TResult rows must not be
// kept across this call. Check marks survive by way of the compare results, as ChangeGroupStyle
// shows.
void TfSchemaCompare::RebuildResults() {
  TSchemaCompareProject* project = Project();
  auto* results = project ? dynamic_cast<TCompareResults*>(project->CompareResults()) : nullptr;
  // The display options show the layout's grouping and its stored sort.
  if (FDisplayOptions && FLayout)
    FDisplayOptions->SetDisplayGroup(static_cast<int>(FLayout->GroupStyle), FLayout);
  // Model and shown row are detached first, because Build replaces the rows they point to. Build
  // also runs with null results, so the old rows do not linger behind the caption.
  FModel->SetRows(nullptr);
  FShownRow = nullptr;
  FRows.Build(results, FLayout ? FLayout->GroupStyle : TGroupStyle::gsNone);
  if (!results) {
    ShowNoResults();
    return;
  }
  ShowToolCommand("bLog", FRows.HasLogLines());
  Action("aExpandContract")->setVisible(FRows.Grouped());
  Action("aECNode")->setVisible(FRows.Grouped());
  // Both flags are set before the rows are handed over, so the tree's first look at the new rows
  // already uses them.
  FModel->ShowModDate = FLayout && FLayout->ShowModDate;
  FModel->Switched = FEntry && FEntry->SwitchActive;
  FModel->SetRows(&FRows);
  // A group row has one text for the whole line; spanning lets it run across all the columns. The
  // tree keeps spans per row, so they are set again after each SetRows.
  for (int g = 0; g < FRows.GroupCount(); ++g)
    FTree->setFirstColumnSpanned(g, QModelIndex(), true);
  LayoutTree();
}

// Applies the layout's column order, alignment, widths and splitter height to the tree. Without a
// layout the columns are just evened out, and the order and the splitter stay as they are.
void TfSchemaCompare::LayoutTree() {
  // Owners mean nothing where both sides have none.
  const TSchemaCompareProject* project = Project();
  // True only when both sides are loaded and both are MySQL; one side with owners is enough to
  // keep the owner columns 1 and 5.
  const bool no_owners = project && project->SourceSchema() && project->TargetSchema() &&
                         project->SourceSchema()->GetSchemaType() == TLoadType::ltMySQL &&
                         project->TargetSchema()->GetSchemaType() == TLoadType::ltMySQL;
  if (!FLayout) {
    SetEvenColumns(no_owners);
    return;
  }
  // Moving and sizing columns below makes the header report changes as if the user had made them;
  // these flags mark them as the code's own. The earlier FSaveLayoutOff is put back at the end, so
  // a caller that had already turned saving off keeps it off.
  const bool save_off = FSaveLayoutOff;
  FSaveLayoutOff = true;
  FApplyingColumns = true;
  TColumnsLayout now;
  // The alignment in use now goes to ReadColumnsLayout along with the stored strings. The mask
  // strips vertical flags first; otherwise right combined with vertical centre would not equal
  // AlignRight and would be read as left.
  for (int i = 0; i < 7; ++i) {
    const Qt::Alignment a = FModel->Align[i] & Qt::AlignHorizontal_Mask;
    now.Align[i] = a == Qt::AlignRight ? 'R' : a == Qt::AlignHCenter ? 'C' : 'L';
  }
  const TColumnsLayout columns =
      ReadColumnsLayout(FLayout->ColumnsOrder, FLayout->ColumnsAlign, FLayout->ColumnsWidths, now);
  // Positions: the columns in the order of their stored positions, ties in column order.
  int order[7] = {0, 1, 2, 3, 4, 5, 6};
  // Turns positions by column into columns by position. With stored positions 2, 0, 1, 3, 4, 5, 6
  // the order becomes 1, 2, 0, 3, 4, 5, 6: column 1 comes first and column 0 third.
  std::stable_sort(order, order + 7, [&](int A, int B) { return columns.Position[A] < columns.Position[B]; });
  QHeaderView* header = FTree->header();
  // Filled from the left: each move takes a section from v or further right, so places already
  // settled are not disturbed. The visual index is asked for again each time because earlier moves
  // shift it.
  for (int v = 0; v < 7; ++v)
    if (header->visualIndex(order[v]) != v)
      header->moveSection(header->visualIndex(order[v]), v);
  for (int i = 0; i < 7; ++i)
    FModel->Align[i] = columns.Align[i] == 'R' ? Qt::AlignRight : columns.Align[i] == 'C' ? Qt::AlignHCenter
                                                                                           : Qt::AlignLeft;
  if (UseStoredWidths(FLayout->ColumnsOrder, FLayout->IsNew, FLayout->ManualColumnsSz, columns.StoredTotal,
                      FTree->viewport()->width())) {
    // A stored width of 10 or less is not applied; that column keeps the width it has, so it
    // cannot shrink to a sliver the user could not grab.
    for (int i = 0; i < 7; ++i)
      if (columns.Width[i] > 10)
        FTree->setColumnWidth(i, columns.Width[i]);
    FTree->setColumnHidden(1, no_owners);
    FTree->setColumnHidden(5, no_owners);
  } else {
    // This path hands no_owners on instead of hiding columns 1 and 5 itself.
    SetEvenColumns(no_owners);
  }
  // The tree's height against the display below it.
  if (FSplit && FSplit->height() > 0) {
    const int client = FSplit->height();
    // A stored height counts only for a layout that is not new, was split by hand and fits inside
    // the splitter. With a height of 600, a handle of 5 and a stored 250 the sizes are 250 and
    // 345; a stored 700 falls back to half, 300 and 295.
    const int tree = !FLayout->IsNew && FLayout->ManualVSplit && FLayout->SplitHeight > 0 &&
                             FLayout->SplitHeight < client
                         ? FLayout->SplitHeight
                         : client / 2;
    FSplit->setSizes({tree, std::max(client - tree - FSplit->handleWidth(), 0)});
  }
  // The alignments were written straight into the model, which the view cannot notice by itself.
  FModel->RowsChanged();
  FApplyingColumns = false;
  FSaveLayoutOff = save_off;
}

// Copies each row's Visible flag into the tree, which holds its own hidden state. Run it after
// anything that changes the flags or resets the model. Group rows are left as they are.
void TfSchemaCompare::ApplyRowVisibility() {
  // Ungrouped rows sit at the top level, and FRows addresses them as group -1.
  if (!FRows.Grouped()) {
    for (int i = 0; i < FRows.RowCount(-1); ++i)
      FTree->setRowHidden(i, QModelIndex(), !FRows.Row(-1, i)->Visible);
    return;
  }
  for (int g = 0; g < FRows.GroupCount(); ++g) {
    const QModelIndex group = FModel->GroupIndex(g);
    for (int i = 0; i < FRows.RowCount(g); ++i)
      FTree->setRowHidden(i, group, !FRows.Row(g, i)->Visible);
  }
}

// Needs a layout: FLayout is used unchecked, and ChangeGroupStyle tests it before calling.
void TfSchemaCompare::RevertLayoutToDefault() {
  // Back to the layout the user saved as the default; factory values only when there is none
  // (or the tab's layout is its own, outside the layout file).
  TSystemLayoutCfg* system = FTabs.ProjectFilesMgr ? FTabs.ProjectFilesMgr->SysLayout() : nullptr;
  TCompareLayouts* layouts = system ? system->CompareLayoutsList() : nullptr;
  const int index = layouts ? layouts->FindLayoutIndex(FLayout) : -1;
  // An index alone is not enough: the entry must be this very object, or the revert would change
  // another layout and leave the tab's own as it was.
  if (index >= 0 && layouts->GetItem(index) == FLayout)
    layouts->RevertToDefault(index);
  else
    FLayout->RevertToFactoryDefault();
}

// Takes a grouping (0 to 2) or a whole look to go back to (20 to 22), then rebuilds the tree and
// restores checks, expansion, filter, sort and focus in that order. An unknown number returns
// before anything is changed or saved.
void TfSchemaCompare::ChangeGroupStyle(int NewStyle) {
  if (!FLayout || FPending)
    return;
  switch (NewStyle) {
  case 0: FLayout->GroupStyle = TGroupStyle::gsNone; break;
  case 1: FLayout->GroupStyle = TGroupStyle::gsObjects; break;
  case 2: FLayout->GroupStyle = TGroupStyle::gsDifferences; break;
  case 20: RevertLayoutToDefault(); break;
  case 21: FLayout->RevertToV6Look(); break;
  case 22: FLayout->RevertToV5Look(); break;
  default: return;
  }
  // Marked new so that LayoutTree ignores the stored splitter height and gives the tree half.
  FLayout->IsNew = true;
  SaveLayout();
  // A visible display is deleted, not refreshed; the next result shown makes a fresh one through
  // MakeDisplay. FCD must be null by then, as MakeDisplay and the other methods test it.
  if (FCD && FCD->isVisible()) {
    FCD->Panel()->DeactivateSearchHighlight();
    delete FCD;
    FCD = nullptr;
    FDetailsCaption->show();
  }
  // The checks live in the results; the rebuild reads them back.
  std::map<const TCompareResult*, bool> checks;
  // Keyed by the compare result, since that object outlives the rebuild while the TResult rows do
  // not.
  for (const auto& row : FRows.AllRows())
    checks[row->CResult] = row->Selected;
  RebuildResults();
  for (const auto& row : FRows.AllRows())
    if (auto it = checks.find(row->CResult); it != checks.end() && row->CanCheck()) {
      // The check is kept twice, on the row and on its compare result, and both must be set
      // together. Rows that cannot be checked were passed over above.
      row->Selected = it->second;
      row->CResult->SetSelected(it->second);
    }
  if (FLayout->ExpandAll)
    ExpandContract(0);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The filter runs on the new rows first; ApplyRowVisibility then carries the outcome to the
  // tree.
  FFilterBar->ApplyFilter();
  ApplyRowVisibility();
  QApplication::restoreOverrideCursor();
  DisplayTotalChecked();
  // The stored sort is a column number counted from 1, negative for descending: -3 sorts column 2
  // descending, 5 sorts column 4 ascending.
  if (FLayout->SaveSort)
    GoSort(std::abs(FLayout->ResultsSort) - 1, FLayout->ResultsSort < 0, false);
  MakeFirstFocusNode(false);
}

// Puts the four totals on their buttons. Identical objects do not count towards the direction
// hint: with 40 same and nothing else, it says there is nothing to script.
void TfSchemaCompare::SetStatus() {
  const auto show = [this](const char* Name, int Count) {
    FActions.Button(Name)->setText(QString(" %1").arg(Count));
    FActions.Button(Name)->adjustSize();
  };
  show("iSum", FRows.TotalSame);
  show("iAdded", FRows.TotalNIT);
  show("iDiff", FRows.TotalDiff);
  show("iDelete", FRows.TotalNIS);
  FActions.SetButtonHint("bDirection", FRows.TotalDiff + FRows.TotalNIS + FRows.TotalNIT > 0
                                           ? "Change compare and scripting direction"
                                           : "Schema equal - Nothing to script");
}

// Recounts from the rows instead of adjusting a running number, so it is right after any kind of
// change. Call it after each change of checks.
void TfSchemaCompare::DisplayTotalChecked() {
  const TCheckedCount count = CountChecked(FRows);
  FSelected->setText(QString::fromStdString(count.Text));
  FCurrentTotalSelected = count.Checked;
}

// Action is a code handed through to CheckRows: 0 comes from the space bar, 3 and 4 from the
// header, 7 and 8 from the header with Ctrl, 5 and 6 from a group row, which also passes its
// group.
void TfSchemaCompare::CheckSelectedRows(int Action, int Group) {
  // isVisibleTo asks whether the panel would show if FRoot did, so the lock also holds while the
  // tab is in the background, where isVisible would be false.
  if (FPending || FDoingOC->isVisibleTo(FRoot) || !FRows.HasResults())
    return;
  CheckRows(FRows, Action, FTree->SelectedRows(), Group, FEntry);
  DisplayTotalChecked();
  FTree->viewport()->update();
  FTree->NotifyChecksChanged();
}

void TfSchemaCompare::ToggleRowCheck(const QModelIndex& Index) {
  if (FDoingOC->isVisibleTo(FRoot) || FPending)
    return;
  TResult* row = FModel->RowAt(Index);
  // Column 4 is the check column, so this is a request to check. A false answer means there is
  // nothing to recount or repaint.
  if (!row || !WantCheckRow(*row, 4, 0, FEntry))
    return;
  DisplayTotalChecked();
  FTree->viewport()->update();
  FTree->NotifyChecksChanged(Index);
}

// X is measured in the header, like the section's left edge. A click in column 4 that misses both
// glyphs does nothing.
void TfSchemaCompare::HeaderCheckClick(int X, bool Ctrl) {
  const int left = FTree->header()->sectionPosition(4);
  if (TResultsHeader::InCheckGlyph(X, left))
    CheckSelectedRows(Ctrl ? 7 : 3);
  else if (TResultsHeader::InUnCheckGlyph(X, left))
    CheckSelectedRows(Ctrl ? 8 : 4);
}

void TfSchemaCompare::CheckAll() {
  if (!FEntry || FPending)
    return;
  // Plays a click 6 pixels into the check column, so the button and the header share one path,
  // Ctrl included. The offset must stay inside the area InCheckGlyph accepts; if the glyph moves,
  // this moves with it.
  HeaderCheckClick(FTree->header()->sectionPosition(4) + 6,
                   QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
  if (FTree->isVisible())
    FTree->setFocus();
}

void TfSchemaCompare::UncheckAll() {
  if (!FEntry || FPending)
    return;
  // As in CheckAll, but 26 pixels in, which has to fall within InUnCheckGlyph.
  HeaderCheckClick(FTree->header()->sectionPosition(4) + 26,
                   QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
  if (FTree->isVisible())
    FTree->setFocus();
}

void TfSchemaCompare::HeaderClick(int Column, int X, Qt::KeyboardModifiers Modifiers) {
  if (FPending)
    return;
  if (Column == 4) {
    HeaderCheckClick(X, Modifiers.testFlag(Qt::ControlModifier));
    return;
  }
  // A plain click does not sort; with Ctrl the direction turns: descending exactly when the
  // current sort is ascending. The display options show the sort made here.
  if (!Modifiers.testFlag(Qt::ControlModifier) || Column < 0 || Column > 6)
    return;
  // The direction turns from the current sort even when another column is clicked: after an
  // ascending sort on column 2, Ctrl and a click on column 5 sorts column 5 descending. The
  // display options count columns from 1 and are told 6.
  const bool desc = !FActiveSortDir;
  GoSort(Column, desc, true);
  if (FDisplayOptions)
    FDisplayOptions->ShowSort(Column + 1, desc);
}

void TfSchemaCompare::HeaderRightPress(int Column) {
  if (!FModel)
    return;
  // Left, centre, right, left: kept with the layout.
  FModel->CycleAlignment(Column);
  SaveLayout();
}

// A press acts on a group row by the part hit, on column 4 by toggling the check, and on any other
// column by passing that column to WantCheckRow.
void TfSchemaCompare::CellPress(const QModelIndex& Index, QPoint At, Qt::KeyboardModifiers Modifiers) {
  if (FDoingOC->isVisibleTo(FRoot) || FPending)
    return;
  if (FModel->IsGroupRow(Index)) {
    // The part of the group row under the pointer acts: its check glyphs, its picture (which
    // unchecks as the uncheck glyph does), its expand picture, and its name with Ctrl held.
    const QModelIndex group = Index.siblingAtColumn(0);
    switch (FDelegate->GroupParts(group).PartAt(At)) {
    case TGroupPart::gpCheck: CheckSelectedRows(5, group.row()); break;
    case TGroupPart::gpUnCheck:
    case TGroupPart::gpObject: CheckSelectedRows(6, group.row()); break;
    case TGroupPart::gpExpand:
      // The index of column 0 is used, since the tree keeps the expanded state under the first
      // column's index, whichever column was pressed.
      FTree->setExpanded(group, !FTree->isExpanded(group));
      FTree->viewport()->update();
      break;
    case TGroupPart::gpName:
      if (Modifiers.testFlag(Qt::ControlModifier))
        CopyGroupItemsToClip();
      break;
    case TGroupPart::gpNone: break;
    }
    return;
  }
  if (Index.column() == 4) {
    ToggleRowCheck(Index);
    return;
  }
  TResult* row = FModel->RowAt(Index);
  if (!row)
    return;
  // The answer is not needed here: the total is recounted and the tree repainted either way.
  WantCheckRow(*row, Index.column(), 0, FEntry);
  DisplayTotalChecked();
  FTree->viewport()->update();
}

// True means the key is used up. Space must come without modifiers; Ctrl with Up or Down counts as
// used even when there is no further group, and in an ungrouped list it is left to the tree.
bool TfSchemaCompare::TreeKey(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Space && Event->modifiers() == Qt::NoModifier) {
    CheckSelectedRows(0);
    return true;
  }
  if (Event->modifiers().testFlag(Qt::ControlModifier) && FRows.Grouped()) {
    if (Event->key() == Qt::Key_Down) {
      FocusNextGroup();
      return true;
    }
    if (Event->key() == Qt::Key_Up) {
      FocusPreviousGroup();
      return true;
    }
  }
  return false;
}

TResult* TfSchemaCompare::FocusedRow() const { return FModel->RowAt(FTree->currentIndex()); }

// For a group row its row number is the group's number; an item row carries its group in GroupID.
// -1 means neither has the focus.
int TfSchemaCompare::FocusedGroup() const {
  const QModelIndex current = FTree->currentIndex();
  if (FModel->IsGroupRow(current))
    return current.row();
  if (const TResult* row = FModel->RowAt(current))
    return row->GroupID;
  return -1;
}

// Style 0 expands, 2 turns each group over by itself, and other values contract. With groups open,
// closed, open, style 2 gives closed, open, closed.
void TfSchemaCompare::ExpandContract(int Style) {
  for (int g = 0; g < FRows.GroupCount(); ++g) {
    const QModelIndex group = FModel->GroupIndex(g);
    const bool expand = Style == 0 || (Style == 2 && !FTree->isExpanded(group));
    FTree->setExpanded(group, expand);
  }
}

void TfSchemaCompare::ToggleExpandAll() {
  if (!FLayout || FPending)
    return;
  FLayout->ExpandAll = !FLayout->ExpandAll;
  ExpandContract(FLayout->ExpandAll ? 0 : 1);
}

void TfSchemaCompare::ToggleCurrentGroup() {
  if (!FRows.Grouped() || FPending)
    return;
  const int group = FocusedGroup();
  if (group < 0)
    return;
  const QModelIndex index = FModel->GroupIndex(group);
  // Focus goes to the group row before it closes, so the current row is not one that has just been
  // folded away.
  if (FTree->currentIndex() != index)
    FTree->setCurrentIndex(index);
  FTree->setExpanded(index, !FTree->isExpanded(index));
}

void TfSchemaCompare::FocusNextGroup() {
  if (!FLayout || !FRows.Grouped())
    return;
  const int group = FocusedGroup();
  if (group < 0)
    return;
  // The next visible group row below; none: the focus stays.
  for (int g = group + 1; g < FRows.GroupCount(); ++g)
    if (!FTree->isRowHidden(g, QModelIndex())) {
      SetNewFocusGroup(g);
      return;
    }
}

void TfSchemaCompare::FocusPreviousGroup() {
  if (!FLayout || !FRows.Grouped())
    return;
  const QModelIndex current = FTree->currentIndex();
  int group = FocusedGroup();
  if (group < 0)
    return;
  // From an item row its own group; from a group row the one above.
  if (FModel->IsGroupRow(current))
    --group;
  // From an item in group 3 the search starts at 3, from the row of group 3 at 2. From the row of
  // group 0 it starts at -1, so the loop does not run and the focus stays.
  for (int g = group; g >= 0; --g)
    if (!FTree->isRowHidden(g, QModelIndex())) {
      SetNewFocusGroup(g);
      return;
    }
}

void TfSchemaCompare::SetNewFocusGroup(int Group) {
  const QModelIndex index = FModel->GroupIndex(Group);
  if (!index.isValid())
    return;
  FTree->selectionModel()->clearSelection();
  FTree->setCurrentIndex(index);
  FTree->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

// Makes a row current, opening its group if it has one. A row that is not in the model leaves
// focus and selection alone.
void TfSchemaCompare::SetNewFocusNode(const TResult* Row) {
  const QModelIndex index = FModel->IndexOf(Row);
  if (!index.isValid())
    return;
  FTree->selectionModel()->clearSelection();
  if (index.parent().isValid())
    FTree->setExpanded(index.parent(), true);
  FTree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  FTree->scrollTo(index, QAbstractItemView::PositionAtCenter);
  // Started explicitly because currentChanged is not sent when the row was already current, and
  // its result would then not be shown again.
  StartFocusTimer();
}

// Without Force a visible focused row is kept and shown at once; otherwise the first visible row
// in tree order gets the focus.
void TfSchemaCompare::MakeFirstFocusNode(bool Force) {
  try {
    if (!FTree->selectionModel())
      return;
    // Old connections to FRoot are cut first, so repeated calls do not make one focus change run
    // FocusChanged several times.
    QObject::disconnect(FTree->selectionModel(), nullptr, FRoot, nullptr);
    QObject::connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, FRoot, [this] { FocusChanged(); });
    if (!Force)
      if (TResult* row = FocusedRow(); row && row->Visible) {
        FTree->scrollTo(FTree->currentIndex(), QAbstractItemView::PositionAtCenter);
        ShowResult(row);
        return;
      }
    const TResult* first = nullptr;
    if (FRows.Grouped()) {
      for (int g = 0; g < FRows.GroupCount() && !first; ++g)
        for (int i = 0; i < FRows.RowCount(g) && !first; ++i)
          if (FRows.Row(g, i)->Visible)
            first = FRows.Row(g, i);
    } else {
      for (int i = 0; i < FRows.RowCount(-1) && !first; ++i)
        if (FRows.Row(-1, i)->Visible)
          first = FRows.Row(-1, i);
    }
    if (first) {
      // With no visible row left, the details go back to their caption instead of showing a result
      // the filter has hidden.
      SetNewFocusNode(first);
    } else if (FCD) {
      FCD->hide();
      FDetailsCaption->show();
    }
    if (FTree->isVisible())
      FTree->setFocus();
  } catch (const std::exception&) {
    // Focusing the first visible result, from Qt's events and the window's messages: the
    // tree keeps its focus as it was, and an exception must not cross Qt.
    AddCaughtDiagnostic("schema compare", "Focusing the first result failed");
  }
}

void TfSchemaCompare::FocusChanged() { StartFocusTimer(); }

// Starting a running timer begins its wait again, so moving quickly through rows loads the row
// where the focus comes to rest. During a change the request is only noted in FReFocus.
void TfSchemaCompare::StartFocusTimer() {
  if (FChangingFocus) {
    FReFocus = true;
    return;
  }
  FFocusTimer.start();
}

void TfSchemaCompare::FocusTimerTick() {
  if (FChangingFocus || FClosing)
    return;
  TResult* row = FocusedRow();
  if (!row) {
    FFocusTimer.stop();
    return;
  }
  // Guards against a second tick while ShowResult runs. If the focus moved meanwhile, FReFocus is
  // set and the timer is not stopped.
  FChangingFocus = true;
  FReFocus = false;
  ShowResult(row);
  if (!FReFocus)
    FFocusTimer.stop();
  FChangingFocus = false;
  FReFocus = false;
}

void TfSchemaCompare::ShowResult(const TResult* Row) {
  if (!Row || !Row->CResult || !FRows.HasResults() || FPending)
    return;
  try {
    // Both definitions are fetched before FShownRow changes, so a failure here leaves it naming
    // the earlier row.
    const std::string source = ObjectDefinition(Row->CResult, false);
    const std::string target = ObjectDefinition(Row->CResult, true);
    ++FShownResults;
    FShownRow = Row;
    DisplayCompare(source, target, Row->CResult);
    if (OnShowResult)
      OnShowResult(*Row, source, target);
  } catch (const std::exception&) {
    // A definition that cannot be described or shown, reached from the tree's focus (Qt): the
    // details keep what they showed, and the failure is recorded.
    AddCaughtDiagnostic("schema compare", "A result's definitions could not be shown");
  }
}

void TfSchemaCompare::MakeDisplay(bool Reload) {
  if (FCD && !Reload)
    return;
  if (FCD) {
    // A new run brings new schemas and options; the display forgets the old ones.
    InitialiseDisplay();
    return;
  }
  // The callbacks read FLayout and FEntry when called, so the display follows a later change of
  // either. They hold this, so the display must not outlive the tab.
  TDisplayHost host;
  host.Layout = [this] { return FLayout; };
  host.Switched = [this] { return FEntry && FEntry->SwitchActive; };
  host.ScriptManager = [this](bool Target) { return FDefinitions.Manager(Target); };
  host.SaveLayout = [this] { SaveLayout(); };
  FCD = new TfCompareDisplay(FDetails, std::move(host), FSystemSettings);
  FDetails->layout()->addWidget(FCD);
  InitialiseDisplay();
  FCD->hide();
}

// Needs FCD to exist. Without a project it gets null schemas and options, and the tabs take the
// SQL Server mode, which also serves as the default.
void TfSchemaCompare::InitialiseDisplay() {
  TSchemaCompareProject* project = Project();
  FCD->Initialise(project ? project->SourceSchema() : nullptr, project ? project->TargetSchema() : nullptr,
                  project ? project->Options() : nullptr);
  TTabsMode mode = TTabsMode::tmoSQLSvr;
  if (const TSchema* source = project ? project->SourceSchema() : nullptr) {
    switch (source->GetSchemaType()) {
    case TLoadType::ltOracle: mode = TTabsMode::tmoOracle; break;
    case TLoadType::ltMySQL: mode = TTabsMode::tmoMySQL; break;
    case TLoadType::ltPostgres: mode = TTabsMode::tmoPostgreSQL; break;
    default: break;
    }
  }
  FCD->SetTabsMode(mode);
  FCD->SetRegExState(FCompareFilter && FCompareFilter->ForceRegEx);
}

void TfSchemaCompare::DisplayCompare(const std::string& DefSource, const std::string& DefTarget,
                                     const TCompareResult* CR) {
  if (FPending)
    return;
  MakeDisplay();
  // Painting is held back so that half-loaded definitions are not seen. Search terms are added
  // after Load, when the new text is in place.
  FCD->setUpdatesEnabled(false);
  try {
    FCD->Load(DefSource, DefTarget, CR);
    // The filter's definition rows, then the find box's deep search.
    FCD->AddFilterSearchTerms(FCompareFilter);
    FFilterBar->AddSearchTerms(*FCD->Panel());
    FDetailsCaption->hide();
    FCD->show();
  } catch (const std::exception&) {
    // The display cannot load the two definitions: the window's updates are turned back on
    // below whatever happens, and the details keep what they showed.
    AddCaughtDiagnostic("schema compare", "The compare display could not load the definitions");
  }
  FChangingFocus = false;
  FCD->setUpdatesEnabled(true);
}

void TfSchemaCompare::CopyGroupItemsToClip() {
  if (FPending)
    return;
  const QModelIndex current = FTree->currentIndex();
  if (!current.isValid())
    return;
  std::vector<const TResult*> rows;
  if (FModel->IsGroupRow(current)) {
    for (int i = 0; i < FRows.RowCount(current.row()); ++i)
      if (const TResult* row = FRows.Row(current.row(), i); row->Visible)
        rows.push_back(row);
  } else if (const TResult* focused = FocusedRow()) {
    // From an item row the copy runs from that row to the end of its group: with five rows and the
    // focus at position 2, rows 2, 3 and 4. Hidden rows are left out, and a position below 0
    // counts as the start.
    for (int i = std::max(0, FRows.PositionOf(focused)); i < FRows.RowCount(focused->GroupID); ++i)
      if (const TResult* row = FRows.Row(focused->GroupID, i); row->Visible)
        rows.push_back(row);
  }
  std::string text;
  for (const TResult* row : rows) {
    if (!row->CResult)
      continue;
    // The break goes before each line but the first, so the text has no empty last line. A row
    // without a source or target object simply lacks that part.
    if (!text.empty())
      text += "\r\n";
    if (const auto* source = dynamic_cast<const TBaseObject*>(row->CResult->Source()))
      text += fmt::format("Source: {} ", source->DisplayName());
    text += row->CResult->StatusName() + " ";
    if (const auto* target = dynamic_cast<const TBaseObject*>(row->CResult->Target()))
      text += fmt::format("Target: {}", target->DisplayName());
  }
  // With nothing to copy, the clipboard keeps what it held.
  if (!text.empty())
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

} // namespace orv::ui
