/*
 * Serves a table view from records that belong to someone else, asking the two source functions
 * for them at each read instead of keeping pointers. FOrder maps a grid row to a record index, and
 * sorting or growing the grid changes only that map. FillHeader also empties the map, so the
 * columns have to be taken before SetNodeCount shows rows.
 */
#include "ui/schema/data_grid_model.h"

#include "core/exec_types.h"
#include "exec/data_rows.h"
#include "ui/schema/data_page_texts.h"

#include <algorithm>
#include <numeric>

namespace orv::ui {

static QString GridQ(const std::string& S) {
  // Invalid UTF-8 and NUL bytes show as replacement characters; the record keeps its bytes.
  QString text = QString::fromUtf8(S.data(), static_cast<qsizetype>(S.size()));
  text.replace(QChar(0), QChar(0xFFFD));
  return text;
}

TDataGridModel::TDataGridModel(TRowsSource Rows, THeaderSource Header, QObject* Parent)
    : QAbstractTableModel(Parent), FRows(std::move(Rows)), FHeader(std::move(Header)) {}

// The reset signals also reach the page's data search, which ends on modelAboutToBeReset.
void TDataGridModel::Reset() {
  beginResetModel();
  FOrder.clear();
  FColumns = 0;
  endResetModel();
}

void TDataGridModel::FillHeader() {
  const TRowHeader* header = FHeader ? FHeader() : nullptr;
  beginResetModel();
  FOrder.clear();
  FColumns = header ? static_cast<int>(header->ColHeader.size()) : 0;
  endResetModel();
}

void TDataGridModel::SetNodeCount(int Count) {
  const TRows* rows = FRows ? FRows() : nullptr;
  const int held = rows ? static_cast<int>(rows->size()) : 0;
  // Asking for 100 rows while 40 are held shows 40.
  Count = std::clamp(Count, 0, held);
  const int shown = NodeCount();
  if (Count == shown)
    return;
  // Shrinking starts again in arrival order, so an earlier sort is lost.
  if (Count < shown) {
    beginResetModel();
    FOrder.assign(static_cast<size_t>(Count), 0);
    std::iota(FOrder.begin(), FOrder.end(), 0);
    endResetModel();
    return;
  }
  // The last row is inclusive: going from 1 to 100 rows inserts rows 1 to 99. FOrder already holds
  // the indexes below shown, so appending the rest keeps each index in it once, and a sorted part
  // stays as it is.
  beginInsertRows({}, shown, Count - 1);
  for (int row = shown; row < Count; ++row)
    FOrder.push_back(row);
  endInsertRows();
}

const TRowData* TDataGridModel::RowAt(int Row) const {
  const TRows* rows = FRows ? FRows() : nullptr;
  if (!rows || Row < 0 || Row >= NodeCount())
    return nullptr;
  const size_t index = static_cast<size_t>(FOrder[static_cast<size_t>(Row)]);
  // The source may hold fewer records now than when FOrder was filled, so the index is tested
  // again. The pointer is good only as long as the result set keeps the record.
  return index < rows->size() ? (*rows)[index].get() : nullptr;
}

std::string TDataGridModel::ValueAt(int Row, int Column) const {
  const TRowData* row = RowAt(Row);
  // A record can hold fewer values than the header has columns; a missing value reads the same as
  // an empty one.
  if (!row || Column < 0 || Column >= static_cast<int>(row->ColData.size()))
    return {};
  return row->ColData[static_cast<size_t>(Column)];
}

std::string TDataGridModel::ColumnName(int Column) const {
  const TRowHeader* header = FHeader ? FHeader() : nullptr;
  if (!header || Column < 0 || Column >= static_cast<int>(header->ColHeader.size()))
    return {};
  return header->ColHeader[static_cast<size_t>(Column)].ColName;
}

int TDataGridModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : NodeCount();
}

// The count comes from the last FillHeader, not from the live header, because a view must be told
// of a column change through a reset.
int TDataGridModel::columnCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : FColumns;
}

QVariant TDataGridModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid())
    return {};
  if (Role == Qt::DisplayRole)
    return GridQ(CellText(ValueAt(Index.row(), Index.column())));
  if (Role == Qt::ToolTipRole)
    return GridQ(CellHint(CellText(ValueAt(Index.row(), Index.column()))));
  return {};
}

QVariant TDataGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  // The base class numbers the rows from 1.
  if (Orientation != Qt::Horizontal)
    return QAbstractTableModel::headerData(Section, Orientation, Role);
  const TRowHeader* header = FHeader ? FHeader() : nullptr;
  if (!header || Section < 0 || Section >= static_cast<int>(header->ColHeader.size()))
    return {};
  const TDataHeader& column = header->ColHeader[static_cast<size_t>(Section)];
  if (Role == Qt::DisplayRole)
    return GridQ(column.ColName);
  if (Role == Qt::ToolTipRole)
    return GridQ(TDataElementsList::ColumnHint(column));
  return {};
}

void TDataGridModel::sort(int Column, Qt::SortOrder Order) {
  const TRows* rows = FRows ? FRows() : nullptr;
  if (Column < 0 || !rows || FColumns == 0)
    return;
  // Values compare as text, so "10" comes before "9" in ascending order; a missing value counts as
  // empty. Values that agree in their first 64 characters are equal here.
  auto key = [&](int Index) {
    const TRowData* row = (*rows)[static_cast<size_t>(Index)].get();
    const std::string value =
        row && Column < static_cast<int>(row->ColData.size())
            ? row->ColData[static_cast<size_t>(Column)]
            : std::string();
    return GridQ(value).left(64);
  };
  std::vector<std::pair<QString, int>> keyed;
  keyed.reserve(FOrder.size());
  for (int index : FOrder)
    keyed.emplace_back(key(index), index);
  // Ties keep their present order in both directions, so sorting by one column and then by another
  // leaves the first order inside equal values.
  std::stable_sort(keyed.begin(), keyed.end(), [Order](const auto& a, const auto& b) {
    const int c = QString::localeAwareCompare(a.first, b.first);
    return Order == Qt::AscendingOrder ? c < 0 : c > 0;
  });
  emit layoutAboutToBeChanged();
  // Only indexes move: records 0, 1, 2 with keys c, a, b give the order 1, 2, 0.
  for (size_t i = 0; i < keyed.size(); ++i)
    FOrder[i] = keyed[i].second;
  emit layoutChanged();
}

} // namespace orv::ui
