#pragma once
// TfDataTblList: the simple table page of a data compare project, shown instead of the table
// mapping page when table mapping is hidden: the automatically paired tables with an Include
// check each, the tables found on one side only, the check or uncheck of every newly found
// table at once, and a text filter.

#include <QtCore/QAbstractTableModel>
#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;

namespace orv {
class TDataCompareProject;
class TDC_DataMapper;
class TDC_Tables;
} // namespace orv

namespace orv::ui {

class TfDataTblList;
class TNewSplitter;

/// The mapped tables: Include, Owner, Source.
class TTableListModel : public QAbstractTableModel {
public:
  explicit TTableListModel(TfDataTblList& Page) : FPage(Page) {}
  void Reset();
  /// Repaints every row in place; the selected and hidden rows stay.
  void Refresh();
  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

private:
  /// The cell's value; throws when its text cannot be made.
  QVariant CellData(const QModelIndex& Index, int Role) const;
  TfDataTblList& FPage;
};

class TfDataTblList : public QWidget {
public:
  explicit TfDataTblList(QWidget* Parent = nullptr);
  ~TfDataTblList() override;

  TDC_Tables* MappedTables = nullptr;
  TDataCompareProject* Project = nullptr;
  std::unique_ptr<TDC_DataMapper> Mapper;

  /// Fills the page; without both data schemas only "Schema load failed - Please try again
  /// later" shows.
  void Load();
  /// The grid in the colour layout's "Grid" colours (the table selection page calls it).
  void SetAllColors();
  void ShowMapped();
  void ShowUnmapped();
  /// Include (1), exclude (2) or toggle (0) the selected rows.
  void ChangeSelect(int NewState);
  /// The check picture released at X: include (below 18) or exclude the selected rows when two
  /// or more are selected, else every visible row.
  void PictureReleased(int X);
  /// The options box closed on item Item: 1 checks and includes every new table, 2 the
  /// opposite, 0 nothing.
  void ApplyNewObjectChoice(int Item);
  /// The text filter (Enter in the filter edit): rows whose source name and owner hold it.
  void ApplyTextFilter(bool ShowAll);
  /// The filter edit's right button (FromEnter: Enter in the edit): with text and the search
  /// image showing, or from Enter, applies the filter and shows the clear image; else every row
  /// shows again (the text stays) and the search image returns.
  void FilterButtonClick(bool FromEnter);
  /// Whether the right button shows the clear image (a filter is applied).
  bool FilterApplied() const { return FFilterApplied; }
  /// "Done": included tables are checked as the project's settings say.
  void Done();
  /// The Owner column takes 40 % of half the width left by twice the Include column; the
  /// Source column the rest.
  void SizeColumns();
  /// A header click on column 1 (owner) or 2 (name): the mapped tables sorted by it, the
  /// direction flipping; with Alt held, by their position, ascending. Other columns do nothing.
  void SortByHeader(int Column, bool AltHeld);

  QLabel* lTitle = nullptr;
  QLabel* lLoad = nullptr;
  QComboBox* cbOptions = nullptr;
  QLabel* iCheckNoCheck = nullptr;
  QLineEdit* eFilter = nullptr;
  /// The left button's menu and its auto-check item "Case sensitive".
  QMenu* popFind = nullptr;
  QAction* mCaseSensitive = nullptr;
  QAction* FilterLeftButton = nullptr;
  QAction* FilterRightButton = nullptr;
  QTreeView* vtMap = nullptr;
  QListWidget* lbSrc = nullptr;
  QListWidget* lbTgt = nullptr;
  /// Between the grid and the two lists of tables on one side only.
  TNewSplitter* Split = nullptr;
  /// The title band over the page.
  QWidget* pHead = nullptr;
  QPushButton* bClose = nullptr;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  std::vector<int> SelectedGridRows() const;
  TTableListModel FModel;
  bool FSortAscending = false;
  bool FFilterApplied = false;
};

} // namespace orv::ui
