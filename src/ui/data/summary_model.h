#pragma once
// The summary grid's model: one row per compared table of a data comparison, its cells read
// from the table's result when painted (nothing is copied), the three count columns with a
// check state for what is chosen for the script.

#include <QtCore/QAbstractTableModel>

#include <array>

namespace orv {
class TBaseList;
class TDC_Result;
} // namespace orv

namespace orv::ui {

class TSummaryModel : public QAbstractTableModel {
public:
  /// Shows Results (not owned; nil shows nothing).
  void SetResults(const TBaseList* Results);
  const TDC_Result* Result(int Row) const;
  /// The cells of Row changed; nil row: every row.
  void RowChanged(int Row);
  /// A column's alignment as the layout stores it: 'L', 'R' or 'C'.
  char AlignLetter(int Column) const;
  /// Takes a stored alignment letter; any other character leaves the column as it is.
  void SetAlignLetter(int Column, char Letter);

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

private:
  const TBaseList* FResults = nullptr;
  std::array<Qt::Alignment, 10> FAlign;
  bool FAlignMade = false;
  Qt::Alignment AlignmentOf(int Column) const;
};

/// The option (1 to 3) whose third of an options cell of Width holds X; 0 outside.
int OptionAtX(int X, int Width);

} // namespace orv::ui
