#pragma once
// TDataGridModel: the data page's grid model. It holds no cell: a row is an index into the
// shown result set's row records, which it reads in place; the shown row count grows when the
// page refreshes, and a header click sorts the index (first 64 characters, locale-aware).

#include <QtCore/QAbstractTableModel>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv {
struct TRowData;
struct TRowHeader;
} // namespace orv

namespace orv::ui {

class TDataGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  using TRows = std::vector<std::unique_ptr<TRowData>>;
  /// Where the rows and header come from now (the list's shown result set); nil for none.
  using TRowsSource = std::function<const TRows*()>;
  using THeaderSource = std::function<const TRowHeader*()>;

  TDataGridModel(TRowsSource Rows, THeaderSource Header, QObject* Parent = nullptr);

  /// Empties the grid: no rows, no columns.
  void Reset();
  /// Takes the columns of the shown header.
  void FillHeader();
  /// Shows Count rows (clamped to the rows held); new rows follow in their arrival order.
  void SetNodeCount(int Count);
  int NodeCount() const { return static_cast<int>(FOrder.size()); }
  /// The row record shown at grid row Row; nil when there is none.
  const TRowData* RowAt(int Row) const;
  /// The full value of a cell; empty beyond the row's values.
  std::string ValueAt(int Row, int Column) const;
  std::string ColumnName(int Column) const;
  int ColumnCountShown() const { return FColumns; }

  int rowCount(const QModelIndex& Parent = {}) const override;
  int columnCount(const QModelIndex& Parent = {}) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
  void sort(int Column, Qt::SortOrder Order) override;

private:
  TRowsSource FRows;
  THeaderSource FHeader;
  std::vector<int> FOrder;
  int FColumns = 0;
};

} // namespace orv::ui
