#pragma once
// TfDataColSelection: the column page of one mapped table pair of a data compare project: the
// mapped column pairs with a Selected check and a conversion per side, the columns found on
// one side only, pairing by hand, removing pairs, automatic mapping and re-sorting, and the
// conversion editor, which stores a conversion only when it is one expression of its side's
// dialect.

#include <QtCore/QAbstractTableModel>
#include <QtCore/QPoint>
#include <QtWidgets/QWidget>

#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeView;

namespace orv {
class TDataCompareProject;
class TDC_DataMapper;
class TDC_Tables;
class TDCColumn;
class TDCTable;
} // namespace orv

namespace orv::ui {

class TDropDownPanel;
class TKivoDropPanel;
class TSynEdit;
class TfDataColSelection;

/// The mapped column pairs: Convert, Source, Selected, Target, Convert.
class TMappedColumnsModel : public QAbstractTableModel {
public:
  explicit TMappedColumnsModel(TfDataColSelection& Page) : FPage(Page) {}
  void Reset();
  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

private:
  TfDataColSelection& FPage;
};

class TfDataColSelection : public QWidget {
public:
  explicit TfDataColSelection(QWidget* Parent = nullptr);
  ~TfDataColSelection() override;

  TDC_Tables* MappedTables = nullptr;
  TDataCompareProject* Project = nullptr;
  std::unique_ptr<TDC_DataMapper> Mapper;
  TDCTable* FndTable = nullptr;
  std::string SrcLeftBracket = "[";
  std::string SrcRightBracket = "]";
  std::string TgtLeftBracket = "[";
  std::string TgtRightBracket = "]";

  /// Shows mapped table TableNumber; a number beyond the map shows no table. Throws
  /// std::logic_error "Internal error - no mapping data available" without mapped tables.
  void Load(int TableNumber);
  /// The grid in the colour layout's "Grid" colours, the conversion editor in its "Editor" ones.
  void SetAllColors();
  /// Lets go of the table shown: the mapped tables are about to be cleared or mapped anew,
  /// which frees the table and its columns.
  void ForgetTable();
  void ShowMapped();
  void ShowUnmapped();
  /// "Map": the selected source and target entries paired in list order.
  void MapSelected();
  /// "Remove Map": every selected row's pair goes back to the unmapped lists.
  void UnmapSelected();
  /// "Auto Map" (and "Guess"): pairs the unmapped columns by name.
  void AutoMap();
  /// "Re-Sort": the mapped columns back into the source's column order.
  void Resort();
  /// "Clear All Mapped": every mapped pair goes back to the unmapped lists.
  void ClearAllMapped();
  /// The check-all (true) and check-none pictures: every compared pair's Selected.
  void SelectAll(bool Check);
  /// A double click in the source (FromSource) or target list: with nothing selected in the
  /// other list, its entry of the same column name (ignoring case) is selected first; then the
  /// selected entries are paired.
  void DoubleClickList(bool FromSource);
  /// A header click on column 1 or 3: the mapped columns sorted by source or target name, the
  /// direction flipping; with Alt held, by their position. Other columns do nothing.
  void SortByHeader(int Column, bool AltHeld);
  /// The conversion editor's two "Copy" buttons: CopyOver (bCopy) copies the source conversion
  /// to the target, else (bFrom) the target to the source; the side being edited is the
  /// editor's text.
  void CopyConversion(bool CopyOver);
  /// A click in the grid: columns 0 and 4 open the conversion editor on that side, column 2
  /// flips Selected; nothing for a pair that is not compared or a row beyond the pairs.
  void ClickCell(int Row, int Column);
  /// Closes the conversion editor: the edited side's conversion and both only-compare flags
  /// are stored. A conversion that is not one expression of its side's dialect is refused:
  /// the reason is shown, the editor keeps its text and stays open; false then.
  bool CloseConversion();
  /// "Done": a pair left without key columns loses its key and its check.
  void Done();

  /// Why the stored conversion of one side of Column would be refused; empty when it is sound.
  std::string ConversionFaultOf(const TDCColumn& Column, bool Source) const;

  TDCColumn* ActiveEditCol() const { return FActiveEditCol; }
  bool EditSrc() const { return FEditSrc; }

  QLabel* lTitle = nullptr;
  QTreeView* vtMapCols = nullptr;
  QListWidget* lbSrc = nullptr;
  QListWidget* lbTgt = nullptr;
  QPushButton* bMap = nullptr;
  QPushButton* bUnmap = nullptr;
  QPushButton* bAutoMap = nullptr;
  QPushButton* bGuess = nullptr;
  QPushButton* bResort = nullptr;
  QPushButton* bClearAll = nullptr;
  QPushButton* iSelectAll = nullptr;
  QPushButton* iSelectNone = nullptr;
  QPushButton* bCopy = nullptr;
  QPushButton* bFrom = nullptr;
  QPushButton* bClose = nullptr;
  /// The drop-down host of the conversion editor; it does not take the focus back on closing.
  TDropDownPanel* DropPanel = nullptr;
  TKivoDropPanel* dpConvert = nullptr;
  QLabel* lConvertTitle = nullptr;
  QLabel* lConvertFault = nullptr;
  TSynEdit* eDataConvert = nullptr;
  QCheckBox* cbOnlyCompare = nullptr;

protected:
  /// The grid's columns follow its width.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  TMappedColumnsModel FModel;
  TDCColumn* FActiveEditCol = nullptr;
  bool FEditSrc = false;
  bool FSortAscending = false;
  /// Where the conversion editor was dropped, to drop it again when its text was refused.
  QPoint FConvertAt;
};

} // namespace orv::ui
