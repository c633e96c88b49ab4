#include "ui/data/data_cmp.h"

#include "core/diagnostics.h"
#include "datacompare/header_lists.h"
#include "datacompare/result_file.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"
#include "ui/data/zoom_data.h"
#include "ui/dialogs/dialog_services.h"

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace orv::ui {

namespace {

constexpr size_t kShownTextLength = 256;
constexpr size_t kHintTextLength = 128;
// Changes are written in batches while a bulk check goes on.
constexpr int kIndexerBatch = 201;

bool PageShows(int Page, TRowOutcome Status) {
  const int status = static_cast<int>(Status);
  switch (Page) {
  case 1: return status == 3 || status == 4;
  case 2: return status == 1;
  case 3: return status == 2;
  case 9: return status != 0;
  default: return true;
  }
}

// A value that differs between the sides: plain, NULL or a variant's tag.
bool CellDiffers(const TDCCell& Cell) { return Cell.Tag == 1 || Cell.Tag == 5 || (Cell.Tag >= 20 && Cell.Tag <= 30); }

const char* OutcomeText(int Status) {
  switch (Status) {
  case 1: return "In Source";
  case 2: return "In Target";
  case 3:
  case 4: return "Different";
  default: return "Same";
  }
}

const char* OutcomeHint(int Status) {
  switch (Status) {
  case 1: return "The differences will be added";
  case 2: return "The differences will be deleted";
  case 3:
  case 4: return "The differences will be updated";
  default: return "";
  }
}

QColor OutcomeBackground(int Status, bool SideBySide) {
  if (SideBySide)
    Status = Status == 3 ? 1 : Status == 4 ? 2 : Status;
  switch (Status) {
  case 1: return QColor(0xE6, 0xF7, 0xE8);
  case 2: return QColor(0xFF, 0xF5, 0xE8);
  case 3:
  case 4: return QColor(0xE3, 0xF2, 0xFF);
  default: return {};
  }
}

} // namespace

// ---- The model ----

void TRowGridModel::Rebuild() {
  beginResetModel();
  FColumns.clear();
  FEntries.clear();
  FIndex.clear();
  FChecked.clear();
  FCachedRow = -1;
  TDC_Data& data = FGrid.Data();
  if (TDCTable* table = FGrid.MapTable(); table && data.Active()) {
    table->CalcIndexCols();
    FColumns = FGrid.SideBySide ? SideBySideHeaderList(*table) : StandardHeaderList(*table);
    const int64_t total = data.TotalRows();
    TIndexData entry;
    for (int64_t number = 0; number < total; ++number) {
      if (!data.ReadEntryAt(number, entry))
        break;
      if (!PageShows(FGrid.CurPageIndex, entry.Status))
        continue;
      // Side by side a pair is one row: the source row shows the target's values.
      if (FGrid.SideBySide && entry.Status == TRowOutcome::roDiffTarget)
        continue;
      if (FGrid.FilterActive() && !data.IsFiltered(entry.Start, entry.RowLength()))
        continue;
      FEntries.push_back(number);
      FIndex.push_back(entry);
    }
  }
  endResetModel();
}

int64_t TRowGridModel::EntryOf(int Row) const {
  return Row >= 0 && static_cast<size_t>(Row) < FEntries.size() ? FEntries[static_cast<size_t>(Row)] : -1;
}

const TIndexData* TRowGridModel::IndexOf(int Row) const {
  return Row >= 0 && static_cast<size_t>(Row) < FIndex.size() ? &FIndex[static_cast<size_t>(Row)] : nullptr;
}

int TRowGridModel::Status(int Row) const {
  const TIndexData* entry = IndexOf(Row);
  return entry ? static_cast<int>(entry->Status) : -1;
}

bool TRowGridModel::RowChecked(int Row) const {
  const TIndexData* entry = IndexOf(Row);
  if (!entry)
    return false;
  if (auto found = FChecked.find(EntryOf(Row)); found != FChecked.end())
    return found->second;
  const TDC_Result* result = FGrid.CurrentResult;
  return result ? InitialChecked(*result, static_cast<int>(entry->Status), entry->Selected, entry->ManualSelect)
                : entry->Selected;
}

void TRowGridModel::SetRowChecked(int Row, bool Checked) {
  if (EntryOf(Row) < 0)
    return;
  FChecked[EntryOf(Row)] = Checked;
  RowChanged(Row);
}

void TRowGridModel::RowChanged(int Row) {
  if (Row < 0 || Row >= rowCount() || columnCount() == 0)
    return;
  emit dataChanged(index(Row, 0), index(Row, columnCount() - 1));
}

const TDCCellList& TRowGridModel::RowCells(int Row) const {
  if (Row == FCachedRow)
    return FCachedCells;
  FCachedRow = Row;
  FCachedCells.clear();
  const TIndexData* entry = IndexOf(Row);
  TDC_Data& data = FGrid.Data();
  if (!entry || !data.Active())
    return FCachedCells;
  data.IncNonDataCols = true;
  data.SideMode = FGrid.SideBySide;
  if (FGrid.SideBySide)
    data.GetSideBySideRow(*entry, FCachedCells, 2);
  else
    data.GetRow(entry->Start, entry->RowLength(), FCachedCells);
  if (const TDCTable* table = FGrid.MapTable())
    LoadNodeRow(FCachedCells, FGrid.SideBySide, [table](int Position) { return table->IsActiveColumn(Position); });
  return FCachedCells;
}

std::vector<std::string> TRowGridModel::Cells(int Row) const {
  std::vector<std::string> cells;
  for (int column = 0; column < columnCount(); ++column)
    cells.push_back(data(index(Row, column), Qt::DisplayRole).toString().toStdString());
  return cells;
}

int TRowGridModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : static_cast<int>(FEntries.size());
}

int TRowGridModel::columnCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

QVariant TRowGridModel::data(const QModelIndex& Index, int Role) const {
  const TIndexData* entry = Index.isValid() ? IndexOf(Index.row()) : nullptr;
  if (!entry || Index.column() >= columnCount())
    return {};
  const int status = static_cast<int>(entry->Status);
  const int column = Index.column();
  const bool side = FGrid.SideBySide;
  const int status_column = side ? 1 : 2;
  const THeadInfo& head = FColumns[static_cast<size_t>(column)];
  auto value = [&]() -> const TDCCell* {
    const TDCCellList& cells = RowCells(Index.row());
    const int at = head.OriginalPos;
    return at >= 0 && static_cast<size_t>(at) < cells.size() ? &cells[static_cast<size_t>(at)] : nullptr;
  };
  switch (Role) {
  case Qt::DisplayRole: {
    if (column == 0)
      return {};
    if (!side && column == 1)
      return QString::fromUtf8(status == 1 || status == 3 ? "A" : status == 2 || status == 4 ? "B" : "");
    if (column == status_column)
      return QString::fromUtf8(OutcomeText(status));
    const TDCCell* cell = value();
    if (!cell)
      return {};
    return QString::fromStdString(cell->Text.substr(0, kShownTextLength));
  }
  case Qt::CheckStateRole:
    if (column != 0 || status == 0)
      return {};
    return RowChecked(Index.row()) ? Qt::Checked : Qt::Unchecked;
  case Qt::ToolTipRole: {
    if (column == 0)
      return status == 0 ? QVariant() : QString::fromUtf8("Select to include this row in script");
    if (!side && column == 1)
      return QString::fromUtf8(entry->Side == 1 ? "Source Data Displayed" : "Target Data Displayed");
    if (column == status_column)
      return QString::fromUtf8(OutcomeHint(status));
    const TDCCell* cell = value();
    return cell ? QString::fromStdString(cell->Text.substr(0, kHintTextLength)) : QVariant();
  }
  case Qt::BackgroundRole: {
    const QColor colour = OutcomeBackground(status, side);
    return colour.isValid() ? QVariant(colour) : QVariant();
  }
  case Qt::ForegroundRole: {
    if (column <= status_column)
      return {};
    const TDCCell* cell = value();
    if (!cell || !CellDiffers(*cell))
      return {};
    return status == 3 ? QColor(0x00, 0x80, 0x00) : QColor(0xC0, 0x00, 0x00);
  }
  case Qt::TextAlignmentRole:
    return column <= status_column ? QVariant(Qt::AlignCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  default: return {};
  }
}

QVariant TRowGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Orientation != Qt::Horizontal || Section < 0 || Section >= columnCount())
    return {};
  const THeadInfo& head = FColumns[static_cast<size_t>(Section)];
  if (Role == Qt::DisplayRole)
    return head.IsInternalGen && Section == 0 ? QString() : QString::fromStdString(head.Caption);
  if (Role == Qt::ToolTipRole) {
    if (head.IsIndex)
      return QString::fromStdString("Sort Column - " + head.HintVal);
    if (head.NotCompared)
      return QString::fromStdString("Column not compared - " + head.HintVal);
    return QString::fromStdString(head.HintVal);
  }
  return {};
}

// ---- The grid ----

TfDataCmp::TfDataCmp(QWidget* Parent) : FModel(std::make_unique<TRowGridModel>(*this)) {
  FRoot = new QWidget(Parent);
  FRoot->setObjectName("fDataCmp");
  auto* column = new QVBoxLayout(FRoot);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* tools = new QWidget(FRoot);
  tools->setObjectName("pToolBar");
  tools->setFixedHeight(36);
  auto* row = new QHBoxLayout(tools);
  row->setContentsMargins(4, 4, 4, 4);
  row->setSpacing(4);
  struct TButtonDef {
    const char* Name;
    const char* Hint;
    const char* Context;
    std::function<void()> Click;
  };
  const TButtonDef buttons[] = {
      {"bSelect", "Check selected or all rows", "Select", [this] { ChangeSelection(KindOfPage(CurPageIndex), true); }},
      {"bDeselect", "Uncheck selected or all rows", "Deselect",
       [this] { ChangeSelection(KindOfPage(CurPageIndex), false); }},
      {"bPrevDiff", "Previous difference", "Previous Difference", [this] { PreviousDifference(); }},
      {"bNextDiff", "Next difference", "Next Difference", [this] { NextDifference(); }},
      {"bChangeView", "Change to side by side view", "Change View", [this] { ChangeView(); }},
      {"bNoEquals", "Hide rows that are the same (Ctrl+E)", "Hide Equals",
       [this] { RefreshView(CurPageIndex == 9 ? 0 : 9); }},
  };
  for (const TButtonDef& def : buttons) {
    auto* button = new QToolButton(tools);
    button->setObjectName(def.Name);
    button->setToolTip(QString::fromUtf8(def.Hint));
    button->setText(QString::fromUtf8(def.Hint).section(' ', 0, 1));
    QObject::connect(button, &QToolButton::clicked, FRoot, [this, click = def.Click, context = def.Context] {
      try {
        click();
      } catch (const std::exception& e) {
        // A handler of the grid's own buttons (Qt calls it): the failure goes to the log with
        // the handler's name and the grid stays as it was.
        GeneralErrorHandler(std::string("Data Display Error in ") + context + ": " + e.what());
      }
    });
    row->addWidget(button);
    FButtons[def.Name] = button;
  }
  row->addStretch(1);
  FSearch = new QLineEdit(tools);
  FSearch->setObjectName("eFind");
  FSearch->setPlaceholderText("Search");
  FSearch->setClearButtonEnabled(true);
  QObject::connect(FSearch, &QLineEdit::returnPressed, FRoot, [this] { FindNext(false); });
  row->addWidget(FSearch);
  column->addWidget(tools);
  FTree = new QTreeView(FRoot);
  FTree->setObjectName("VET");
  FTree->setAccessibleName("Data compare rows");
  FTree->setRootIsDecorated(false);
  FTree->setUniformRowHeights(true);
  FTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTree->setModel(FModel.get());
  QObject::connect(FTree, &QTreeView::clicked, FRoot, [this](const QModelIndex& Index) {
    if (Index.isValid() && Index.column() == 0)
      CheckClicked(Index.row());
  });
  QObject::connect(FTree, &QTreeView::doubleClicked, FRoot, [this](const QModelIndex& Index) {
    if (Index.isValid())
      ZoomData();
  });
  column->addWidget(FTree, 1);
  FEmpty = new QLabel(FTree->viewport());
  FEmpty->setObjectName("lEmpty");
  FEmpty->setAlignment(Qt::AlignCenter);
  FEmpty->setAttribute(Qt::WA_TransparentForMouseEvents);
  ShowEmptyText();
}

TfDataCmp::~TfDataCmp() {
  FIndexer.WaitAll();
  *FAlive = false;
  // An open zoom goes first: its pop-up loop then ends and finds the grid gone.
  delete FZoom.data();
  // The widgets may have gone with their parent already; only a live tree lets go of the model.
  if (FRoot && FTree)
    FTree->setModel(nullptr);
  delete FRoot.data();
}

QToolButton* TfDataCmp::Button(const std::string& Name) const {
  auto found = FButtons.find(Name);
  return found == FButtons.end() ? nullptr : found->second;
}

TDCTable* TfDataCmp::MapTable() const {
  if (!Project || !CurrentResult)
    return nullptr;
  const TDC_Tables& tables = Project->MappedTables();
  if (CurrentResult->MappedTableIndex < 0 || CurrentResult->MappedTableIndex >= tables.Count())
    return nullptr;
  return tables.Items(CurrentResult->MappedTableIndex);
}

void TfDataCmp::Load() {
  FLoadError.clear();
  CloseData();
  try {
    if (!CurrentResult) {
      FLoadError = "Cannot find the data file.";
      return;
    }
    namespace fs = std::filesystem;
    const fs::path file = CurrentResult->Filename;
    std::error_code error;
    if (!fs::exists(file, error) || !fs::exists(ResultIndexFileName(file), error)) {
      FLoadError = fs::is_directory(file.parent_path(), error)
                       ? "Cannot find the data file."
                       : "Cannot find the data file or its folder - please ensure Tmp Folder location is still valid.";
      return;
    }
    if (!FData.Open(file, /*ReadOnly=*/false)) {
      FLoadError = "Cannot find the open data file or its folder - please ensure Tmp Folder location is still valid.";
      return;
    }
    FData.FilterActive = false;
    FData.RestrictToType = false;
    if (Project && (Project->SourceType() == "TMySQLConnection" || Project->TargetType() == "TMySQLConnection"))
      FData.ServerMode = 1;
    else if (Project && (Project->SourceType() == "TOracleConnection" || Project->TargetType() == "TOracleConnection"))
      FData.ServerMode = 2;
    if (OnRecalcTabs)
      OnRecalcTabs();
    RefreshView(CurPageIndex);
  } catch (const std::exception& e) {
    // Whatever opening the table's files raises: the grid stays empty and says why.
    FLoadError = e.what();
    GeneralErrorHandler(std::string("Data Display Error in Setup: ") + e.what());
    ShowEmptyText();
  }
}

void TfDataCmp::Rebuild() {
  FModel->Rebuild();
  FTree->header()->setStretchLastSection(true);
  for (int column = 0; column < FModel->columnCount(); ++column) {
    const THeadInfo& head = FModel->Columns()[static_cast<size_t>(column)];
    // Side by side a target column shows only where the column holds differences.
    bool hidden = false;
    if (SideBySide && head.TgtCol) {
      const TDataMgrHeader& header = FData.DataHeader();
      hidden = head.IsIndex || head.NotCompared || header.Info[0] != 1 || !header.ColumnDiffers(head.SbsOriginalPos);
    }
    FTree->setColumnHidden(column, hidden);
  }
  if (QToolButton* view = Button("bChangeView"))
    view->setToolTip(SideBySide ? "Change to above - below view" : "Change to side by side view");
  if (QToolButton* equals = Button("bNoEquals")) {
    equals->setToolTip(CurPageIndex == 9 ? "Remove filter and show rows that are the same" : "Hide rows that are the same");
    equals->setEnabled(CurPageIndex == 0 || CurPageIndex == 9);
  }
  ShowEmptyText();
}

void TfDataCmp::RefreshView(int Index) {
  if (Index != 0 && Index != 1 && Index != 2 && Index != 3 && Index != 9)
    return;
  CurPageIndex = Index;
  if (FData.Active())
    Rebuild();
}

void TfDataCmp::ChangeView() {
  ClearFilter();
  SideBySide = !SideBySide;
  RefreshView(CurPageIndex);
}

void TfDataCmp::CloseData() {
  FIndexer.WaitAll();
  FData.Close();
  FModel->Rebuild();
  ShowEmptyText();
}

std::string TfDataCmp::EmptyText() const {
  if (FModel->rowCount() > 0)
    return {};
  return FFilterActive ? "Your filter criteria has hidden all objects." : "No data found";
}

void TfDataCmp::ShowEmptyText() {
  if (!FEmpty)
    return;
  const std::string text = EmptyText();
  FEmpty->setText(QString::fromStdString(text));
  FEmpty->setVisible(!text.empty());
  FEmpty->resize(FTree->viewport()->size());
}

int TfDataCmp::FocusedRow() const {
  const QModelIndex current = FTree ? FTree->currentIndex() : QModelIndex();
  return current.isValid() ? current.row() : -1;
}

void TfDataCmp::FocusRow(int Row) {
  if (Row < 0 || Row >= FModel->rowCount())
    return;
  const QModelIndex index = FModel->index(Row, 0);
  FTree->selectionModel()->clearSelection();
  FTree->setCurrentIndex(index);
  FTree->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  FTree->scrollTo(index);
}

// ---- Selection ----

void TfDataCmp::SaveRowSelection(const TIndexData& Entry, bool Checked) {
  if (!CurrentResult)
    return;
  RecordManualCheck(*CurrentResult, static_cast<int>(Entry.Status), Checked);
  FIndexer.AddItem(CurrentResult->Filename, Entry.ID, Checked, 0, /*IsManual=*/true, /*DoClear=*/false);
}

void TfDataCmp::ToggleRow(int Row, bool Checked) {
  const TIndexData* entry = FModel->IndexOf(Row);
  if (!entry || entry->Status == TRowOutcome::roIdentical)
    return;
  FModel->SetRowChecked(Row, Checked);
  SaveRowSelection(*entry, Checked);
}

// The two rows of a different pair go together: a source row's partner follows it, and with
// BothWays a target row's partner comes before it. Side by side the pair is one row, and the
// target row, which has none of its own, is written as well.
void TfDataCmp::CheckPartner(int Row, bool Checked, bool BothWays) {
  const TIndexData* entry = FModel->IndexOf(Row);
  if (!entry || !CurrentResult)
    return;
  if (entry->Status == TRowOutcome::roDiffSource && SideBySide) {
    FIndexer.AddItem(CurrentResult->Filename, entry->ID + 1, Checked, 0, /*IsManual=*/true, /*DoClear=*/false);
    return;
  }
  int partner = -1;
  if (entry->Status == TRowOutcome::roDiffSource)
    partner = Row + 1;
  else if (entry->Status == TRowOutcome::roDiffTarget && BothWays)
    partner = Row - 1;
  const TIndexData* other = FModel->IndexOf(partner);
  if (!other || (other->Status != TRowOutcome::roDiffSource && other->Status != TRowOutcome::roDiffTarget))
    return;
  ToggleRow(partner, Checked);
}

void TfDataCmp::CheckClicked(int Row) {
  if (ScriptingActive && ScriptingActive())
    return;
  const TIndexData* clicked = FModel->IndexOf(Row);
  if (!clicked || clicked->Status == TRowOutcome::roIdentical)
    return;
  try {
    std::vector<int> rows;
    for (const QModelIndex& index : FTree->selectionModel()->selectedRows())
      rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    if (std::find(rows.begin(), rows.end(), Row) == rows.end()) {
      const bool checked = !FModel->RowChecked(Row);
      FocusRow(Row);
      ToggleRow(Row, checked);
      CheckPartner(Row, checked, /*BothWays=*/true);
    } else {
      // Each selected row toggles on its own; a pair is handled once, from its source row.
      std::vector<int> heads;
      for (int row : rows)
        heads.push_back(!SideBySide && FModel->Status(row) == 4 && row > 0 ? row - 1 : row);
      heads.erase(std::unique(heads.begin(), heads.end()), heads.end());
      for (int row : heads) {
        const bool checked = !FModel->RowChecked(row);
        ToggleRow(row, checked);
        CheckPartner(row, checked, /*BothWays=*/false);
      }
    }
    FIndexer.Execute();
  } catch (const std::exception& e) {
    // Recording a check is best effort here, as the grid's other handlers are: the failure
    // goes to the log with its context and the grid stays as it was drawn.
    GeneralErrorHandler(std::string("Data Display Error in Check Selection: ") + e.what());
  }
  if (OnRecalcTabs)
    OnRecalcTabs();
}

void TfDataCmp::ChangeSelection(int Kind, bool Selected) {
  if ((ScriptingActive && ScriptingActive()) || !CurrentResult)
    return;
  if (Kind == 0) {
    CurrentResult->SetInSourceSel(Selected);
    CurrentResult->SetDiffSel(Selected);
    CurrentResult->SetInTargetSel(Selected);
  } else if (Kind == 1) {
    CurrentResult->SetInSourceSel(Selected);
  } else if (Kind == 2) {
    CurrentResult->SetInTargetSel(Selected);
  } else if (Kind == 3) {
    CurrentResult->SetDiffSel(Selected);
  }
  int queued = 0;
  for (int row = 0; row < FModel->rowCount(); ++row) {
    const TIndexData* entry = FModel->IndexOf(row);
    if (!entry || !RowMatchesKind(static_cast<int>(entry->Status), Kind))
      continue;
    FModel->SetRowChecked(row, Selected);
    FIndexer.AddItem(CurrentResult->Filename, entry->ID, Selected, Kind, /*IsManual=*/false, /*DoClear=*/false);
    if (++queued == kIndexerBatch) {
      FIndexer.Execute();
      queued = 0;
    }
  }
  FIndexer.Execute();
  if (OnRecalcTabs)
    OnRecalcTabs();
}

// ---- Search, filter, differences ----

bool TfDataCmp::FindNext(bool Previous) {
  const std::string text = FSearch->text().toStdString();
  FSearchFailed = false;
  FSearch->setStyleSheet(QString());
  if (text.empty())
    return false;
  if (FilterMode) {
    FFilterActive = true;
    FData.Filter = text;
    FData.FilterActive = true;
    FData.CaseSensitiveFilter = CaseSensitive;
    Rebuild();
    return FModel->rowCount() > 0;
  }
  int column = -1;
  const int found = DoSearch(*FModel, FocusedRow(), text, Previous, CaseSensitive, column, SideBySide ? 2 : 3);
  if (found < 0) {
    FSearchFailed = true;
    FSearch->setStyleSheet("QLineEdit { border: 1px solid #FF0000; background: #FFD7D7; }");
    return false;
  }
  FocusRow(found);
  return true;
}

void TfDataCmp::ClearFilter() {
  FSearch->clear();
  FData.Filter.clear();
  FData.FilterActive = false;
  FFilterActive = false;
}

void TfDataCmp::NextDifference(int Column) {
  const int found = GotoNextDifference(*FModel, FocusedRow(), Column, SideBySide);
  if (found >= 0)
    FocusRow(found);
}

void TfDataCmp::PreviousDifference() {
  const int found = GotoPreviousDifference(*FModel, FocusedRow());
  if (found >= 0)
    FocusRow(found);
}

} // namespace orv::ui
