#pragma once
// TfBulkDataExport: the "Bulk Data Export" dialog. One row per compared table with a check per
// kind (in source, different, in target, all rows); the format, the side-by-side style and the
// folder are chosen here, and the tab then writes the files the dialog's plan hands out.

#include "exec/data_exports.h"

#include <QtCore/QAbstractTableModel>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTreeView;

namespace orv {
class TBaseList;
class TPreferences;
} // namespace orv

namespace orv::ui {

/// The dialog's grid: the plan's rows, their names and counts and the four kind flags.
class TBulkExportModel : public QAbstractTableModel {
public:
  explicit TBulkExportModel(TBulkExportPlan& Plan) : FPlan(Plan) {}
  void Reset(const TBaseList* Results);
  const TDC_Result* Result(int Row) const;

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
  void RowChanged(int Row);

private:
  TBulkExportPlan& FPlan;
  const TBaseList* FResults = nullptr;
};

class TfBulkDataExport : public QWidget {
public:
  explicit TfBulkDataExport(QWidget* Parent = nullptr);
  ~TfBulkDataExport() override;

  TPreferences* SystemSettings = nullptr;
  /// One row per result, every kind chosen; the folder starts at the script folder.
  void Load(const TBaseList* Results);
  TBulkExportPlan& Plan() { return FPlan; }
  bool SideBySide() const;
  void SetAllColors();

  /// A click on a kind cell (columns 4 to 7) flips that flag of the row.
  void CellClicked(int Row, int Column);
  /// A click on the header of a kind column at X pixels from the column's left edge: the first
  /// 16 px set the kind on every row, 18 to 34 px clear it; elsewhere a column narrower than
  /// 100 px widens to 112 px. Other columns sort the rows by themselves.
  void HeaderClicked(int Column, int X);
  /// "&Export": the folder dialog at the current folder; confirmed, the plan is active and the
  /// dialog ends with 1.
  void ExportClicked();
  void CancelClicked();

  /// The folder dialog: the folder chosen from Start, empty to cancel. Tests put their own.
  std::function<std::string(const std::string& Start)> AskFolder;

  QTreeView* Grid() const { return FGrid; }
  TBulkExportModel* Model() const { return FModel.get(); }
  QComboBox* FormatList() const { return FFormat; }
  QCheckBox* SideBySideBox() const { return FSideBySide; }

protected:
  // Placed by hand: no geometry; the grid's two name columns share the width the others leave.
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void SortBy(int Column);
  void FitColumns();

  TBulkExportPlan FPlan;
  std::unique_ptr<TBulkExportModel> FModel;
  const TBaseList* FResults = nullptr;
  QTreeView* FGrid = nullptr;
  QComboBox* FFormat = nullptr;
  QCheckBox* FSideBySide = nullptr;
  int FSortColumn = -1;
  bool FSortDescending = false;
};

} // namespace orv::ui
