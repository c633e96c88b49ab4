// The data compare tab's summary grid: the result filter, find, what clicks choose for the
// script, the header's check areas and sort, and the row grid of the focused table.
#include "ui/data/data_compare.h"

#include "core/text_compare.h"
#include "model/filter_list.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/project_list.h"
#include "ui/data/data_cmp.h"
#include "ui/data/summary_model.h"
#include "ui/data/summary_rules.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

#include <algorithm>

namespace orv::ui {

namespace {

constexpr int kSummaryToastMs = 6000;

/// Hands the watched widget's key presses to a handler; true swallows the key.
class TSummaryKeyWatch : public QObject {
public:
  TSummaryKeyWatch(QObject* Parent, std::function<bool(int Key)> OnKey) : QObject(Parent), FOnKey(std::move(OnKey)) {}

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::KeyPress && FOnKey && FOnKey(static_cast<QKeyEvent*>(Event)->key()))
      return true;
    return QObject::eventFilter(Watched, Event);
  }

private:
  std::function<bool(int Key)> FOnKey;
};

} // namespace

void TfDataCompare::WatchSummaryKeys() {
  FTree->installEventFilter(new TSummaryKeyWatch(FTree, [this](int Key) {
    if (Key != Qt::Key_Space)
      return false;
    if (!FScriptingActive)
      CheckSelectedRows(0);
    return true;
  }));
  FFind->installEventFilter(new TSummaryKeyWatch(FFind, [this](int Key) {
    if (Key != Qt::Key_Escape)
      return false;
    if (!FFind->text().isEmpty())
      FFind->clear();
    if (FTree->isVisible())
      FTree->setFocus();
    return true;
  }));
}

void TfDataCompare::CheckSelectedRows(int Action) {
  if (!FEntry || FPending || FScriptingActive || !FTree)
    return;
  std::vector<int> rows;
  if (Action == 3 || Action == 4) {
    for (int row = 0; row < FModel->rowCount(); ++row)
      rows.push_back(row);
  } else {
    for (const QModelIndex& index : FTree->selectionModel()->selectedRows())
      rows.push_back(index.row());
    if (rows.empty() && FocusedRow() >= 0)
      rows.push_back(FocusedRow());
  }
  for (int row : rows) {
    TDC_Result* result = CurrentResult(row);
    if (!result || FTree->isRowHidden(row, QModelIndex()))
      continue;
    for (int column : {scInSource, scDifferent, scInTarget}) {
      const bool was = column == scInSource ? result->InSourceSel()
                       : column == scDifferent ? result->DiffSel()
                                               : result->InTargetSel();
      const int kind = ToggleCellSelection(*result, column, 0);
      if (kind != 0 && FCD && FCD->CurrentResult == result)
        FCD->ChangeSelection(kind, !was);
    }
  }
  FModel->RowChanged(-1);
}

void TfDataCompare::SwitchFocus() {
  QWidget* rows = FCD && FCD->Tree() && FCD->Widget()->isVisible() ? FCD->Tree() : nullptr;
  if (FTree && FTree->hasFocus() && rows && rows->focusPolicy() != Qt::NoFocus)
    rows->setFocus();
  else if (FTree && FTree->isVisible())
    FTree->setFocus();
}

void TfDataCompare::SetAllColors() {
  // The sides' colours as the program gives them (blue in the high byte).
  const QColor source = ToQColor(TColorList::AsColor(TColor(0x006600), TColor(0x96D696)));
  const QColor target = ToQColor(TColorList::AsColor(TColor(0xCC6600), TColor(0xFFBE89)));
  if (FSourceLabel)
    FSourceLabel->setStyleSheet(QString("color: %1;").arg(source.name()));
  if (FTargetLabel)
    FTargetLabel->setStyleSheet(QString("color: %1;").arg(target.name()));
  if (FTree)
    FTree->viewport()->update();
}

// ---- Filter, find, selection ----

void TfDataCompare::SyncFilterButtons() {
  static const std::pair<const char*, int> kFilters[] = {
      {"aInSourceFilter", 1}, {"aInTargetFilter", 2}, {"aDiffFilter", 3}, {"aEqualFilter", 4}};
  TFilterItem* item = FCompareFilter && FCompareFilter->Count() > 0 ? FCompareFilter->GetItem(0) : nullptr;
  if (item)
    FCompareFilter->Persist = true;
  for (const auto& [name, filter] : kFilters) {
    QAction* action = Action(name);
    const QSignalBlocker quiet(action);
    action->setChecked(item && item->GetResultFilters(filter));
  }
  SetScriptFrame(false);
  if (QToolButton* script = Button("bScript"))
    script->setToolTip("Generate data deployment script for the target database.");
}

void TfDataCompare::ToggleResultFilter(int Filter) {
  if (!FCompareFilter)
    return;
  if (FCompareFilter->Count() == 0) {
    FCompareFilter->Add();
    FCompareFilter->Persist = true;
  }
  static const char* const kActions[] = {"", "aInSourceFilter", "aInTargetFilter", "aDiffFilter", "aEqualFilter"};
  if (Filter < 1 || Filter > 4)
    return;
  FCompareFilter->GetItem(0)->SetResultFilters(Filter, Action(kActions[Filter])->isChecked());
  ApplyFilter();
}

void TfDataCompare::ApplyFilter() {
  FTotalFiltered = 0;
  FTotalAfterFilter = 0;
  if (!FEntry || FPending || !FTree)
    return;
  TSummaryFilter filter;
  if (FCompareFilter && FCompareFilter->Count() > 0) {
    const TFilterItem* item = FCompareFilter->GetItem(0);
    filter.HideInSource = item->GetResultFilters(1);
    filter.HideInTarget = item->GetResultFilters(2);
    filter.HideDifferent = item->GetResultFilters(3);
    filter.HideEqual = item->GetResultFilters(4);
  }
  for (int row = 0; row < FModel->rowCount(); ++row) {
    const TDC_Result* result = FModel->Result(row);
    const bool hidden = result && IsHiddenByFilter(*result, filter);
    FTree->setRowHidden(row, QModelIndex(), hidden);
    ++(hidden ? FTotalFiltered : FTotalAfterFilter);
  }
  SetInfoLayout();
  if (FTotalAfterFilter == 0) {
    // Nothing left to show rows of: the row grid goes.
    FCD.reset();
    return;
  }
  const int focused = FocusedRow();
  if (focused < 0 || FTree->isRowHidden(focused, QModelIndex()))
    MakeFirstFocusNode(true);
}

void TfDataCompare::MakeFirstFocusNode(bool Force) {
  if (!FTree || FModel->rowCount() == 0)
    return;
  const int focused = FocusedRow();
  if (!Force && focused >= 0 && !FTree->isRowHidden(focused, QModelIndex()))
    return;
  for (int row = 0; row < FModel->rowCount(); ++row) {
    if (FTree->isRowHidden(row, QModelIndex()))
      continue;
    if (row != focused) {
      FTree->setCurrentIndex(FModel->index(row, 0));
      FTree->scrollTo(FModel->index(row, 0), QAbstractItemView::PositionAtCenter);
    }
    break;
  }
  if (FTree->isVisible() && FTree->focusPolicy() != Qt::NoFocus)
    FTree->setFocus();
}

void TfDataCompare::DisplayCompare(int Row) {
  TDataCompareProject* project = Project();
  TDC_Result* result = CurrentResult(Row);
  if (!project || !result)
    return;
  if (!FCD) {
    FCD = std::make_unique<TfDataCmp>(FDetails);
    FDetails->layout()->addWidget(FCD->Widget());
    FCD->ScriptingActive = [this] { return FScriptingActive; };
    FCD->OnRecalcTabs = [this] { RepaintRows(); };
    FCD->ParentBase = FRoot;
    FCD->SystemSettings = FSystemSettings;
    // The tab's commands are locked while the value zoom is open.
    FCD->OnZoom = [this](const std::string&, const std::string&, bool IsClosed) { LockForOmComp(IsClosed, false); };
  }
  if (FCD->CurrentResult == result)
    return;
  FCD->Project = project;
  // The grid keeps its widths, font and search choices in the tab's compare layout.
  FCD->CompareLayout = FLayout;
  FCD->CurrentResult = result;
  FCD->CurPageIndex = FRecordTabs->currentIndex() >= 0 ? FRecordTabs->tabData(FRecordTabs->currentIndex()).toInt() : 0;
  FCD->Load();
  FCD->Widget()->show();
}

bool TfDataCompare::ReadOnlyRefused() {
  if (!FScriptingActive)
    return false;
  Dlg().Toast("While generating the script the results are read-only", kSummaryToastMs);
  return true;
}

void TfDataCompare::RepaintRows() {
  const int focused = FocusedRow();
  FModel->RowChanged(focused);
}

void TfDataCompare::CellClicked(int Row, int Column, int Option) {
  if (Column != scInSource && Column != scDifferent && Column != scInTarget && Column != scOptions)
    return;
  if (ReadOnlyRefused())
    return;
  // Every selected row changes when the clicked one is among them; else the clicked one alone.
  std::vector<int> rows;
  const QModelIndexList selected = FTree->selectionModel()->selectedRows();
  for (const QModelIndex& index : selected)
    rows.push_back(index.row());
  if (std::find(rows.begin(), rows.end(), Row) == rows.end())
    rows = {Row};
  for (int row : rows)
    if (TDC_Result* result = CurrentResult(row)) {
      const bool was = Column == scInSource ? result->InSourceSel()
                       : Column == scDifferent ? result->DiffSel()
                                               : result->InTargetSel();
      const int kind = ToggleCellSelection(*result, Column, Option);
      // The row grid showing this table follows the choice.
      if (kind != 0 && FCD && FCD->CurrentResult == result)
        FCD->ChangeSelection(kind, !was);
      FModel->RowChanged(row);
    }
  RefreshTotals();
}

void TfDataCompare::SelectAllOfKind(int Kind, bool Value) {
  if (ReadOnlyRefused() || !Project())
    return;
  std::vector<TDC_Result*> all;
  for (int row = 0; row < FModel->rowCount(); ++row)
    all.push_back(CurrentResult(row));
  if (FCD && FCD->CurrentResult)
    FCD->ChangeSelection(Kind, Value);
  orv::ui::SelectAllOfKind(all, Kind, Value);
  FModel->RowChanged(-1);
}

void TfDataCompare::HeaderClicked(int Column, int X) {
  TDataCompareProject* project = Project();
  if (FScriptingActive || !project || !project->DataCompareResults())
    return;
  const TSummaryHeaderClick click = SummaryHeaderClick(Column, X);
  if (click == TSummaryHeaderClick::shcCheckAll || click == TSummaryHeaderClick::shcCheckNone) {
    SelectAllOfKind(KindOfColumn(Column), click == TSummaryHeaderClick::shcCheckAll);
    return;
  }
  if (KindOfColumn(Column) != 0 && FTree->columnWidth(Column) < 100)
    FTree->setColumnWidth(Column, 112);
  if (click != TSummaryHeaderClick::shcSort)
    return;
  FSortDescending = Column == FSortColumn ? !FSortDescending : false;
  FSortColumn = Column;
  const TDC_Result* focused = FModel->Result(FocusedRow());
  project->DataCompareResults()->Sort([this](const TObject* A, const TObject* B) {
    const auto* left = dynamic_cast<const TDC_Result*>(A);
    const auto* right = dynamic_cast<const TDC_Result*>(B);
    if (!left || !right)
      return 0;
    const int order = CompareSummaryRows(*left, *right, FSortColumn);
    return FSortDescending ? -order : order;
  });
  FModel->SetResults(project->DataCompareResults());
  FTree->header()->setSortIndicator(Column, FSortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
  FTree->header()->setSortIndicatorShown(true);
  ApplyFilter();
  // The focused table stays focused wherever the sort put it.
  for (int row = 0; row < FModel->rowCount(); ++row)
    if (FModel->Result(row) == focused && !FTree->isRowHidden(row, QModelIndex()))
      FTree->setCurrentIndex(FModel->index(row, 0));
}

void TfDataCompare::RunFind(bool Next, bool Clear) {
  if (!FTree || FModel->rowCount() == 0)
    return;
  if (Clear) {
    FFind->clear();
    return;
  }
  const std::string text = FFind->text().toStdString();
  if (TrimmedText(text).empty())
    return;
  std::vector<const TDC_Result*> visible;
  std::vector<int> rows;
  int focused = -1;
  for (int row = 0; row < FModel->rowCount(); ++row) {
    if (FTree->isRowHidden(row, QModelIndex()))
      continue;
    if (row == FocusedRow())
      focused = static_cast<int>(visible.size());
    visible.push_back(FModel->Result(row));
    rows.push_back(row);
  }
  TSummaryFind find;
  find.IgnoreName = FFindIgnoreOwner;
  find.CaseSensitive = FFindCaseSensitive;
  find.Previous = !Next;
  const int found = FindSummaryRow(visible, focused, text, find);
  if (found >= 0) {
    const QModelIndex index = FModel->index(rows[static_cast<size_t>(found)], 0);
    FTree->selectionModel()->clearSelection();
    FTree->setCurrentIndex(index);
    FTree->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    FTree->scrollTo(index, QAbstractItemView::PositionAtCenter);
  }
  if (FTree->isVisible())
    FTree->setFocus();
}

} // namespace orv::ui
