#pragma once
// TfDataObjectMap: the table mapping page of a data compare project: the mapped table pairs
// with an Include check each, the tables of each side still unmapped, pairing by hand
// (finding the target of the same name), automatic pairing by name or by best guess, removing
// pairs, and the check or uncheck of every newly found pair.

#include "ui/data/data_setup_paint.h"
#include <QtCore/QAbstractTableModel>
#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class QResizeEvent;
class QAction;
class QCheckBox;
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
class TPreferences;
} // namespace orv

namespace orv::ui {

class TfDataObjectMap;

/// The mapped pairs: Include, Owner, Source, Target, Owner.
class TObjectMapModel : public QAbstractTableModel {
public:
  explicit TObjectMapModel(TfDataObjectMap& Page) : FPage(Page) {}
  void Reset();
  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

private:
  /// The cell's value; throws when its text cannot be made.
  QVariant CellData(const QModelIndex& Index, int Role) const;
  TfDataObjectMap& FPage;
};

class TfDataObjectMap : public QWidget {
public:
  explicit TfDataObjectMap(QWidget* Parent = nullptr);
  ~TfDataObjectMap() override;

  TDataCompareProject* Project = nullptr;
  TDC_Tables* MappedTables = nullptr;
  std::unique_ptr<TDC_DataMapper> Mapper;
  /// The preferences: their "AutoCheckDM" checks a table as it is included.
  TPreferences* SystemSettings = nullptr;

  /// Fills the page; without both data schemas only "Schema load failed - Please try again
  /// later" shows.
  void Load();
  /// The grid in the colour layout's "Grid" colours (the table selection page calls it).
  void SetAllColors();
  void ShowMapped();
  void ShowUnmapped();
  /// "Map": the selected source and target candidates become a selected, included pair.
  void MapSelected();
  /// "Remove Map": every selected pair goes back to the unmapped lists.
  void UnmapSelected();
  /// "Auto Map" (ByGuess false) or "Guess".
  void AutoMap(bool ByGuess);
  /// "Clear Auto": the automatically made pairs go back to the unmapped lists.
  void ClearAuto();
  /// With "Auto Find Target" checked, selects the target for the selected source entry.
  void AutoFindTarget();
  /// "Clear All": every mapped pair goes back to the unmapped lists.
  void ClearAll();
  /// Includes (1), excludes (2) or toggles (0) the selected rows; an excluded table is
  /// unchecked, an included one checked when the project or the preferences say so.
  void ChangeSelect(int NewState);
  /// A header click on column Column: the mapped tables sorted by it, the direction flipping;
  /// with Alt held, by their position.
  void SortByHeader(int Column, bool AltHeld);
  /// The filter edit's button (FromButton false: Enter): applies the text, or clears it when
  /// it is applied or empty.
  void ApplyFilterEdit(bool FromButton);
  /// The options drop-down closed on item Item: 1 checks and includes every new table, 2
  /// unchecks and excludes them.
  void ApplyNewObjectChoice(int Item);
  /// "Done": the included tables checked as the project's settings say; the pop-up closes.
  void Done();
  /// A mouse release at X on the check picture above the grid: its check half (X below 18)
  /// includes, its uncheck half excludes, the selected rows when two or more are selected,
  /// else every visible row.
  void PictureReleased(int X);

  QLabel* lLoad = nullptr;
  QLabel* iCheckNoCheck = nullptr;
  QLabel* lCheckTables = nullptr;
  QComboBox* cbOptions = nullptr;
  QTreeView* vtMap = nullptr;
  QListWidget* lbSrc = nullptr;
  QListWidget* lbTgt = nullptr;
  QPushButton* bMap = nullptr;
  QPushButton* bUnmap = nullptr;
  QCheckBox* cbAuto = nullptr;
  QPushButton* bClose = nullptr;
  QPushButton* bClearAll = nullptr;
  QLineEdit* eFilter = nullptr;
  /// The filter edit's buttons: "Case sensitive" in the left one's menu, search/clear on the right.
  TFilterEditButtons FilterButtons;
  QAction* mCaseSensitive = nullptr;

protected:
  /// Space in the grid includes or excludes the selected pairs; Enter in the filter edit applies it.
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  /// A page too narrow for the buttons' row gives "Auto Find Target" the short caption "Auto".
  // Placed by hand: no geometry; the check box's caption follows the room the row leaves it.
  void resizeEvent(QResizeEvent* Event) override;

private:
  void FitAutoFindCaption();
  void UpdateMapButton();
  std::vector<int> SelectedRows() const;
  bool FFilterApplied = false;
  bool FSortAscending = false;
  TObjectMapModel FModel;
};

} // namespace orv::ui
