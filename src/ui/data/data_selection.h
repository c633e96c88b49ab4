#pragma once
// TfDataSelection: the table selection card of a data compare project in the project editor:
// one grid row per mapped table pair (the row is the collection index; sorting reorders the
// collection), with its check, owners, names, key, column count and filter mark. Both data
// schemas are loaded through the controller before any mapping is shown; the load's end report
// reaches the page through a ticket, so a page closed while the load runs is never touched and
// the project the load writes into is kept until that report.

#include "ui/data/data_setup_paint.h"
#include "app/control_types.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace orv {
class TBaseProject;
class TDataCompareProject;
class TDC_DataMapper;
class TDC_Tables;
class TPreferences;
} // namespace orv

namespace orv::ui {

class TDropDownPanel;
class TfDataColSelection;
class TfDataObjectMap;
class TfDataSelItem;
class TfDataTblList;

/// What opens when the running load completes.
enum class TLoadMode { lmDefault, lmObjects, lmCols, lmIndex };

/// The grid's rows: the project's mapped tables, in collection order.
class TSelectionTablesModel : public QAbstractTableModel {
public:
  TDC_Tables* Tables = nullptr;
  /// The row shown as focused (the icons of the key and column cells).
  int FocusedRow = -1;
  void Reset();
  /// Repaints every row in place; the focused and selected rows stay.
  void Refresh();
  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
};

/// The load's link back to the page: cleared when the page goes, it holds the project a closed
/// editor left behind until the load's end report has arrived.
struct TSelectionLoadTicket {
  bool PageAlive = true;
  std::unique_ptr<TBaseProject> KeptProject;
};

class TfDataSelection : public QWidget {
public:
  explicit TfDataSelection(QWidget* Parent = nullptr);
  ~TfDataSelection() override;

  // ---- Set by the editor ----
  /// Starts the schema load of both sides (the editor runs the controller's command; tests put
  /// their own).
  std::function<void(TDataCompareProject& Project, TControlCallback Done, TFlowControlCallback Flow)> StartLoad;
  /// Whether the connection details of both sides are complete.
  std::function<bool()> ValidateConnect;
  /// Opens the data compare settings (the wizard).
  std::function<void()> SetupDataWizard;
  /// Shows a sub-page as a modal pop-up over the editor's base panel (tests put their own).
  std::function<int(QWidget* Page)> PopPage;
  /// Shows a notice for 6000 ms (tests read it).
  std::function<void(const std::string& Text)> ShowToast;
  QWidget* BasePanel = nullptr;
  TPreferences* SystemSettings = nullptr;

  void SetCurrentProject(TBaseProject* Project) { FProject = Project; }
  TBaseProject* CurrentProject() const { return FProject; }
  /// Binds the page to the project; throws for a missing project or one of another kind.
  void Load();
  /// Starts the load of both data schemas; nothing while loaded or while a load runs.
  void LoadSchema();
  void NowShow();
  void GoSetFocus();
  void SetDBChanged(bool Active);
  void FromEditDoSettings();
  /// The progress and end reports of the load (on the main thread).
  void Flow(TStatusResult AStatus, const std::string& Msg, bool& DoCancel);
  void ThreadDone(TStatusResult AStatus, const std::string& Msg);
  void SetDefault();
  void SetDisplay();
  void SetInfo();
  void SavePastchecked();
  void UpdateMapList();
  void ResetAndReload();

  // Buttons and grid actions.
  void SelectTablesClick();
  void ConfigureColumnsClick();
  void SelectIndexClick();
  void SetFiltersClick();
  /// "Reload Schema"; ShiftHeld resets the project's map and reloads from the default.
  void ReloadClick(bool ShiftHeld);
  /// Space or a click in the check column on the selected rows.
  void ToggleCheckedSelected();
  /// A header click at X (header coordinates) on column Column, Alt held or not.
  void HeaderClick(int Column, int X, bool AltHeld);
  /// The filter edit's right button (FromButton false: Enter or a call without a sender).
  void ApplyFilterEdit(bool FromButton);
  void OnDropDownClose(QObject* Sender);
  void OnFilterDropDownClose(QObject* Sender);
  void OwnerFilterClosed();
  void SizeCols();
  /// The look changed: the buttons' pictures take the icon colour, and the sub-pages and the
  /// grid their colours.
  void SetAllColors();

  /// The editor closes while the load runs: the project stays with the load until its end.
  void KeepProjectUntilLoadEnds(std::unique_ptr<TBaseProject> Project);
  std::weak_ptr<TSelectionLoadTicket> Ticket() const { return FTicket; }

  bool ThreadRunning() const { return FThreadRunning; }
  bool ConnectChanged() const { return FConnectChanged; }
  int CurrentUpdateMode = 1;
  bool Loaded = false;
  TLoadMode LoadMode = TLoadMode::lmDefault;
  bool FirstTime = false;
  bool CancelCmd = false;
  TDC_DataMapper* Mapper() const { return FMapper.get(); }
  /// The row the grid has focused; -1 for none.
  int FocusedRow() const;
  void SetFocusedRow(int Row);
  /// Which rows the grid shows.
  std::vector<bool> VisibleRows() const;

  TfDataSelItem* fDataSel = nullptr;
  TfDataColSelection* fDataColSel = nullptr;
  TfDataObjectMap* fDataObjMap = nullptr;
  TfDataTblList* fDataTblList = nullptr;
  TDropDownPanel* FDropPanel = nullptr;

  QLabel* lTitle = nullptr;
  QLabel* lDBChanged = nullptr;
  QWidget* pHeader = nullptr;
  QPushButton* bObjectMapping = nullptr;
  QPushButton* bColSelection = nullptr;
  QPushButton* bSortSelection = nullptr;
  QPushButton* bFilters = nullptr;
  QPushButton* bSettings = nullptr;
  QPushButton* bRefresh = nullptr;
  QPushButton* bFilter = nullptr;
  QLabel* lUnmap = nullptr;
  QLabel* lCols = nullptr;
  QLabel* lKeys = nullptr;
  QLineEdit* eFilter = nullptr;
  /// The filter edit's buttons: "Case sensitive" in the left one's menu, search/clear on the right.
  TFilterEditButtons FilterButtons;
  QAction* mCaseSensitive = nullptr;
  QWidget* pAdaptive = nullptr;
  /// The adaptive band's information picture; its hint explains adaptive projects.
  QLabel* iAdaptiveHelp = nullptr;
  QTreeView* vtMapped = nullptr;
  QWidget* pLoad = nullptr;
  QLabel* lLoad = nullptr;
  QProgressBar* gWait = nullptr;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // Placed by hand: no geometry; a narrow page shows "Set Filters" as its picture only, and the
  // mapped tables' columns share the grid's width.
  void resizeEvent(QResizeEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void changeEvent(QEvent* Event) override;

private:
  void BuildForm();
  TDataCompareProject* DataProject() const;
  bool SchemasPresent() const;
  void ShowLoadPanel(bool Show);
  void StopWait();
  void EnableButtons(bool Enabled);
  void ResetTables();
  void RestorePastChecked();
  void HideExcluded();
  void ApplyRowFilter(bool ShowAll);
  void FillObjMap();
  void FillColMap();
  void FillIndexMap();
  void GoObjMap();
  void GoColMap();
  void GoIndexMap();
  int Pop(QWidget* Page);
  void RepaintGrid();
  void InitRows();
  void Toast(const std::string& Text);
  /// Records a sub-page this page made: it is this page's to free, whatever its parent.
  template <class TPage> TPage* OwnSubPage(TPage* Page) {
    FSubPages.emplace_back(Page);
    return Page;
  }
  void ReleaseSubPages();

  TBaseProject* FProject = nullptr;
  std::unique_ptr<TDC_DataMapper> FMapper;
  std::shared_ptr<TSelectionLoadTicket> FTicket;
  TSelectionTablesModel FModel;
  std::vector<std::string> FPastChecked;
  bool FConnectChanged = false;
  bool FWaitingForIndex = false;
  bool FThreadRunning = false;
  bool FDestroying = false;
  // A recolouring after a change of look is waiting for the event loop.
  bool FRecolourQueued = false;
  bool FFilterApplied = false;
  bool FSortAscending = false;
  std::string FActiveOwnerFilter;
  bool FActiveSelectFilter = false;
  int FCheckGlyphLeft = -1;
  /// Where the row-filter panel was dropped, to drop it again when a filter was refused.
  QPoint FFilterAt;
  /// The sub-pages made by this page. A page shown as a modal pop-up is given to the main
  /// window when it closes, so Qt would not free it with this page, and it would go on
  /// showing the project's tables after the project is gone.
  std::vector<QPointer<QWidget>> FSubPages;
};

} // namespace orv::ui
