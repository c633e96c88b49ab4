// The table selection page's commands: its buttons, the grid's checks, header and filters,
// and the pages it opens for a table's objects, columns and key.
#include "ui/data/data_selection.h"

#include "datacompare/data_mapper.h"
#include "model/connection.h"
#include "project/data_compare_project.h"
#include "project/data_option_families.h"
#include "project/dc_tables.h"
#include "project/options.h"
#include "ui/data/data_col_selection.h"
#include "ui/data/data_object_map.h"
#include "ui/data/data_sel_item.h"
#include "ui/data/data_setup_paint.h"
#include "ui/data/data_tbl_list.h"
#include "ui/data/setup_column_rules.h"
#include "ui/data/table_selection_rules.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/theme/svg_icons.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace orv::ui {

namespace {

constexpr int kSelectionCommandToastMs = 6000;
// The grid's columns: check, owner, name, key, columns, filtered.
constexpr int kSelectionCommandColumns = 6;

} // namespace

// ---- Buttons ----

void TfDataSelection::SelectTablesClick() {
  GoSetFocus();
  if (SchemasPresent()) {
    GoObjMap();
    return;
  }
  Loaded = false;
  LoadMode = TLoadMode::lmObjects;
  LoadSchema();
}

void TfDataSelection::ConfigureColumnsClick() {
  GoSetFocus();
  if (SchemasPresent()) {
    GoColMap();
    return;
  }
  Loaded = false;
  LoadMode = TLoadMode::lmCols;
  LoadSchema();
}

void TfDataSelection::SelectIndexClick() {
  FWaitingForIndex = false;
  if (SchemasPresent()) {
    GoIndexMap();
    return;
  }
  FWaitingForIndex = true;
  Loaded = false;
  LoadMode = TLoadMode::lmIndex;
  LoadSchema();
}

void TfDataSelection::SetFiltersClick() {
  if (FModel.rowCount() == 0 || !fDataSel || !FDropPanel)
    return;
  fDataSel->SetFilterTxt(0);
  const int row = FocusedRow();
  fDataSel->LoadFilter(row < 0 ? 0 : row);
  // The panel drops under the cell, kept inside the window and its monitor's work area: the
  // grid header's pop-up rectangle would start at the row's top and cover the row it is for.
  const QRect cell = vtMapped->visualRect(FModel.index(row < 0 ? 0 : row, 5));
  FFilterAt =
      PopupInsideWindowOf(*vtMapped, vtMapped->viewport()->mapToGlobal(cell.bottomLeft()), fDataSel->dpFilter->size());
  FDropPanel->ShowPop(FFilterAt.x(), FFilterAt.y(), fDataSel->dpFilter, true);
}

void TfDataSelection::FromEditDoSettings() {
  if (TDataCompareProject* project = DataProject())
    project->ShownSettings = false;
  if (SetupDataWizard)
    SetupDataWizard();
}

void TfDataSelection::ReloadClick(bool ShiftHeld) {
  if (ShiftHeld) {
    ResetAndReload();
    return;
  }
  LoadMode = TLoadMode::lmDefault;
  Loaded = false;
  SavePastchecked();
  LoadSchema();
}

// ---- Grid ----

void TfDataSelection::ToggleCheckedSelected() {
  TDataCompareProject* project = DataProject();
  if (!project)
    return;
  std::vector<int> rows;
  for (const QModelIndex& index : vtMapped->selectionModel()->selectedRows())
    rows.push_back(index.row());
  if (rows.empty() && FocusedRow() >= 0)
    rows.push_back(FocusedRow());
  ToggleChecked(project->MappedTables(), rows);
  // The rows stay where they are and as filtered: the focused one keeps the focus for the next
  // command.
  FModel.Refresh();
  SetInfo();
}

void TfDataSelection::HeaderClick(int Column, int X, bool AltHeld) {
  TDataCompareProject* project = DataProject();
  if (!project)
    return;
  TMapSortStyle style;
  switch (Column) {
  case 0: {
    const THeaderCheckHit hit = HeaderCheckHit(X, FCheckGlyphLeft);
    if (hit != THeaderCheckHit::hcSort) {
      std::vector<int> rows;
      const std::vector<bool> visible = VisibleRows();
      for (int row = 0; row < int(visible.size()); ++row)
        if (visible[size_t(row)])
          rows.push_back(row);
      CheckVisible(project->MappedTables(), rows, hit == THeaderCheckHit::hcCheckAll, project->UpdateMode());
      FModel.Refresh();
      return;
    }
    style = TMapSortStyle::mssSelected;
    break;
  }
  case 1: style = AltHeld ? TMapSortStyle::mssPos : TMapSortStyle::mssOwner; break;
  case 2: style = AltHeld ? TMapSortStyle::mssPos : TMapSortStyle::mssName; break;
  case 3: style = TMapSortStyle::mssIndex; break;
  default: return;
  }
  FSortAscending = !FSortAscending;
  project->MappedTables().SortList(style, FSortAscending);
  // The check column and the position order show no sort glyph.
  QHeaderView* header = vtMapped->header();
  header->setSortIndicatorShown(Column != 0 && style != TMapSortStyle::mssPos);
  header->setSortIndicator(Column, FSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
  FModel.Reset();
  HideExcluded();
}

void TfDataSelection::ApplyRowFilter(bool ShowAll) {
  const TDataCompareProject* project = DataProject();
  if (!project)
    return;
  TSelectionRowFilter filter;
  filter.OwnerFilter = FActiveOwnerFilter;
  filter.HideSelected = FActiveSelectFilter;
  filter.Text = eFilter->text().toStdString();
  filter.CaseSensitive = mCaseSensitive->isChecked();
  const TDC_Tables& tables = project->MappedTables();
  for (int row = 0; row < tables.Count() && row < FModel.rowCount(); ++row)
    vtMapped->setRowHidden(row, QModelIndex(), !ShowAll && !SelectionRowVisible(*tables.Items(row), filter));
}

void TfDataSelection::ApplyFilterEdit(bool FromButton) {
  if (!eFilter->text().isEmpty() && (!FFilterApplied || !FromButton)) {
    FFilterApplied = true;
    ApplyRowFilter(false);
  } else {
    FFilterApplied = false;
    ApplyRowFilter(true);
  }
  FilterButtons.ShowApplied(FFilterApplied);
  RepaintGrid();
}

void TfDataSelection::OwnerFilterClosed() {
  if (!fDataSel || !fDataSel->DCompareFilter)
    return;
  FActiveOwnerFilter = fDataSel->OwnerFilterText();
  FActiveSelectFilter = fDataSel->cbHideSelected && fDataSel->cbHideSelected->isChecked();
  if (FActiveOwnerFilter.empty() && !FActiveSelectFilter) {
    ApplyRowFilter(true);
    bFilter->setText(QStringLiteral("Filter"));
    bFilter->setIcon(MasterIcons().Icon("filter", 16));
  } else {
    bFilter->setText(QStringLiteral("Filter *"));
    bFilter->setIcon(MasterIcons().Icon("filter-circle-xmark", 16));
    ApplyRowFilter(false);
  }
}

void TfDataSelection::OnDropDownClose(QObject* Sender) {
  try {
    TDataCompareProject* project = DataProject();
    if (fDataSel && Sender == fDataSel->dpIndexMap && fDataSel->FndTable && project) {
      if (!FMapper)
        FMapper = std::make_unique<TDC_DataMapper>(project);
      CloseKeyPanel(*FMapper, *fDataSel->FndTable, project->UpdateMode());
      fDataSel->dpIndexMap->hide();
    }
  } catch (const std::exception& error) {
    // A closing panel must not take the page down; the reason reaches the user.
    Toast(error.what());
  }
  SetInfo();
  FModel.Refresh();
}

void TfDataSelection::OnFilterDropDownClose(QObject* Sender) {
  if (fDataSel && Sender == fDataSel->dpFilter && fDataSel->FndTable && !fDataSel->dpFilterDone()) {
    // A refused filter keeps its text and its reason: the panel drops again where it was.
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (fDataSel && FDropPanel && !FDropPanel->isVisible())
            FDropPanel->ShowPop(FFilterAt.x(), FFilterAt.y(), fDataSel->dpFilter, true);
        },
        Qt::QueuedConnection);
  }
  RepaintGrid();
}

void TfDataSelection::FillObjMap() {
  TDataCompareProject* project = DataProject();
  if (FDestroying || !project)
    return;
  if (project->HideMapTables()) {
    fDataTblList->MappedTables = &project->MappedTables();
    fDataTblList->Project = project;
    fDataTblList->Load();
  } else {
    fDataObjMap->MappedTables = &project->MappedTables();
    fDataObjMap->Project = project;
    fDataObjMap->SystemSettings = SystemSettings;
    fDataObjMap->Load();
  }
}

void TfDataSelection::FillColMap() {
  TDataCompareProject* project = DataProject();
  if (FDestroying || !project)
    return;
  fDataColSel->MappedTables = &project->MappedTables();
  fDataColSel->Project = project;
  const int row = FocusedRow();
  fDataColSel->Load(row < 0 ? 0 : row);
}

void TfDataSelection::FillIndexMap() {
  if (FDestroying || !fDataSel)
    return;
  const int row = FocusedRow();
  fDataSel->Load(row < 0 ? 0 : row);
}

void TfDataSelection::Toast(const std::string& Text) {
  if (ShowToast)
    ShowToast(Text);
  else
    Dlg().Toast(Text, kSelectionCommandToastMs);
}

int TfDataSelection::Pop(QWidget* Page) {
  // The pages stand over the editor's base panel: 20 px less high than it, 843 px wide or, on
  // a page narrower than that, 10 px less than this page; the mapping page and the table list
  // page take three quarters of a base panel wider than 1024 px, the column page 85 % of one
  // wider than 1200.
  const QWidget* region = BasePanel ? BasePanel : this;
  int page_width = width() < 853 ? std::max(width() - 10, 200) : 843;
  if ((Page == fDataObjMap || Page == fDataTblList) && region->width() > 1024)
    page_width = region->width() * 3 / 4;
  if (Page == fDataColSel && region->width() > 1200)
    page_width = region->width() * 85 / 100;
  // Placed by hand: the page is a pop-up over the dimmed editor, sized after the region it dims.
  Page->resize(page_width, std::max(region->height() - 20, 200));
  if (PopPage)
    return PopPage(Page);
  return Dlg().PopWithDim(BasePanel ? BasePanel : this, Page);
}

void TfDataSelection::GoObjMap() {
  const TDataCompareProject* project = DataProject();
  if (!project)
    return;
  // The mapping pages pair and unpair tables, which frees the ones the column page may show.
  if (fDataColSel)
    fDataColSel->ForgetTable();
  Pop(project->HideMapTables() ? static_cast<QWidget*>(fDataTblList) : static_cast<QWidget*>(fDataObjMap));
  ApplyFilterEdit(false);
  UpdateMapList();
  HideExcluded();
  if (fDataSel)
    fDataSel->RefreshFilterMgr();
  GoSetFocus();
}

void TfDataSelection::GoColMap() {
  const int row = FocusedRow();
  fDataColSel->Load(row < 0 ? 0 : row);
  Pop(fDataColSel);
  RepaintGrid();
  GoSetFocus();
}

void TfDataSelection::GoIndexMap() {
  if (FModel.rowCount() == 0 || FocusedRow() < 0 || !fDataSel || !FDropPanel)
    return;
  FillIndexMap();
  const QRect cell = vtMapped->visualRect(FModel.index(FocusedRow(), 3));
  const QPoint at =
      PopupInsideWindowOf(*vtMapped, vtMapped->viewport()->mapToGlobal(cell.bottomLeft()), fDataSel->dpIndexMap->size());
  FDropPanel->ShowPop(at.x(), at.y(), fDataSel->dpIndexMap, true);
}

void TfDataSelection::GoSetFocus() {
  if (FModel.rowCount() > 0) {
    if (FocusedRow() < 0) {
      const std::vector<bool> visible = VisibleRows();
      int first = -1;
      for (int row = 0; row < int(visible.size()) && first < 0; ++row)
        if (visible[size_t(row)])
          first = row;
      if (first < 0)
        return;
      SetFocusedRow(first);
    }
    vtMapped->selectionModel()->select(vtMapped->currentIndex(),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (vtMapped->isVisible())
      vtMapped->setFocus();
  } else if (bObjectMapping->isVisible() && bObjectMapping->isEnabled()) {
    bObjectMapping->setFocus();
  }
}

void TfDataSelection::SizeCols() {
  const std::vector<int> widths = SelectionColumnWidths(vtMapped->viewport()->width(), 70);
  for (int column = 0; column < int(widths.size()) && column < kSelectionCommandColumns; ++column)
    vtMapped->setColumnWidth(column, widths[size_t(column)]);
  // The check-all and uncheck-all glyphs stand centred in the check column's header.
  FCheckGlyphLeft = vtMapped->columnWidth(0) / 2 - 16;
}

} // namespace orv::ui
