#pragma once
// TfDataSelItem: the per-table settings of a data compare project, never shown on its own: a
// key panel (which index of the source table orders and identifies the rows of one mapped pair,
// or a custom key built by clicking the "Pos" column) and a row-filter panel (the WHERE
// conditions of each side, checked as one expression of the side's dialect before they are
// stored), which the table selection page drops under a row of its grid, and the owner filter
// panel: the owners of the mapped pairs to check or uncheck, and "Hide selected tables/views".

#include <QtCore/QAbstractTableModel>
#include <QtWidgets/QWidget>

#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeView;

namespace orv {
class TFilterList;
class TDataCompareProject;
class TDC_DataMapper;
class TDCTable;
} // namespace orv

namespace orv::ui {

class TColumnCompletion;
class TfDropPanelHolder;
class TKivoDropPanel;
class TSynEdit;

/// The mapped columns of the key panel's pair: source type, source column, key position,
/// target column, target type.
class TKeyColumnsModel : public QAbstractTableModel {
public:
  void SetTable(TDCTable* Table);
  void Refresh();
  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

private:
  TDCTable* FTable = nullptr;
};

class TfDataSelItem : public QWidget {
public:
  explicit TfDataSelItem(QWidget* Parent = nullptr);
  ~TfDataSelItem() override;

  /// The data compare project; set by the table selection page before Load.
  TDataCompareProject* Project = nullptr;
  std::unique_ptr<TDC_DataMapper> Mapper;
  /// The pair the panels work on; nullptr until a table was loaded.
  TDCTable* FndTable = nullptr;
  /// The columns of each side for completion in the filter editors (quoted comma texts).
  std::string ACSrcList;
  std::string ACTgtList;

  /// Loads mapped table TableNumber into the key panel; nothing for a number beyond the map.
  void Load(int TableNumber);
  /// Loads the filters of mapped table TableNumber; a stored filter that is not one expression
  /// is shown as it is, marked with the reason. Nothing for a number beyond the map.
  void LoadFilter(int TableNumber);
  /// The row-filter panel's texts (Mode 0).
  void SetFilterTxt(int Mode);
  /// Stores the edited filters without a leading WHERE and hides the panel. A filter that is
  /// not one expression of its side's dialect is refused: the reason is shown, the editors
  /// keep the text, nothing is stored and the panel stays; false then.
  bool dpFilterDone();
  /// A click in the "Pos" column of Row: the column joins the custom key (which starts empty
  /// when the pair had none) or leaves it; nothing for a column not allowed in a key.
  void ClickPos(int Row);
  /// Builds the owner filter panel's list on first use (the owner list of the filter
  /// manager), then fills it from the project's mapped pairs: every source owner and every
  /// differing target owner, upper-cased and sorted, each checked unless the filter list
  /// names it.
  void InitFilterMgr();
  /// The look changed: the title bands and the key grid take its colours.
  void SetAllColors();
  /// Fills the owner list again from the mapped pairs; nothing before InitFilterMgr.
  void RefreshFilterMgr();
  /// The comma list of the unchecked owners (the filter list's owner row); empty for none.
  std::string OwnerFilterText() const;

  /// A header click on the key panel's column Column: columns 1 to 3 sort the mapped columns
  /// by name, key position or target name, the direction flipping each time; with Alt held,
  /// by their position in the table, ascending. Other columns do nothing.
  void SortByHeader(int Column, bool AltHeld);

  TKivoDropPanel* dpIndexMap = nullptr;
  TKivoDropPanel* dpFilter = nullptr;
  TKivoDropPanel* dpOwnerFilter = nullptr;
  QLabel* lTitle = nullptr;
  QComboBox* cbSort = nullptr;
  QTreeView* vtMapCols = nullptr;
  QLabel* lFilterTitle = nullptr;
  QLabel* lMsg = nullptr;
  /// Why a filter is refused or not run; hidden while both filters are sound.
  QLabel* lFilterFault = nullptr;
  TSynEdit* eSrcWhere = nullptr;
  TSynEdit* eTgtWhere = nullptr;
  QPushButton* bCopy = nullptr;
  /// Column-name completion of each filter editor (owned by its editor).
  TColumnCompletion* SrcCompletion = nullptr;
  TColumnCompletion* TgtCompletion = nullptr;
  QCheckBox* cbHideSelected = nullptr;
  /// The owner filter panel's area that holds the filter manager's owner list.
  QWidget* pOFilter = nullptr;
  /// The owner filter manager; nullptr until InitFilterMgr.
  TfDropPanelHolder* fFilterTree = nullptr;
  /// The owner filter's list: its owner row holds the unchecked owners.
  std::unique_ptr<TFilterList> DCompareFilter;

protected:
  /// The key grid's columns follow its width.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void BuildKeyPanel();
  void BuildFilterPanel();
  void BuildOwnerPanel();
  void SortChosen(int Index);
  void SizeCols();
  /// The reason either editor's filter may not be stored; empty when both may.
  std::string FilterFault(const std::string& Source, const std::string& Target) const;

  TKeyColumnsModel FKeyColumns;
  bool FLoading = false;
  bool FAscending = false;
};

} // namespace orv::ui
