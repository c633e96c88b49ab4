#pragma once
// TfProjectManager: the first tab of the window. It shows every project list entry as one row
// of the row list (under group rows when grouped), narrows the rows by the display filters
// and the search box, refreshes single rows while projects run, runs the project commands
// through the tab manager, and saves the list on a timer.

#include "ui/projects/pm_icons.h"
#include "ui/projects/pm_rows.h"

#include "app/tab_model.h"
#include "ui/base/hosted_form.h"

#include <QtCore/QPointer>
#include <QtCore/Qt>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QEvent;
class QGridLayout;
class QHBoxLayout;
class QSpacerItem;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolButton;
class QWidget;

namespace orv {
class THistoryList;
class TProjectFilesManager;
class TProjectGroup;
class TProjectGroups;
class TProjectList;
class TProjectListSettings;
} // namespace orv

namespace orv::ui {

class TfHistoryPanel;
class TfRepair;
class TfBulkManager;
class TGroupRenamePanel;
class TPasswordPanel;
class TPMFormWidget;
class TRowList;
struct TVirtualRow;
enum class TVPMKeyAction;

/// What the form asks of the user and the desktop; the tests put their own in place.
struct TPMFormServices {
  /// A Yes/No confirmation; true for Yes.
  std::function<bool(const std::string& AText, const std::string& ACaption)> Ask;
  std::function<void(const std::string& AText)> Toast;
  std::function<Qt::KeyboardModifiers()> Modifiers;
  /// The files chosen to import; none when cancelled.
  std::function<std::vector<std::string>()> ImportFiles;
  /// The file to export to; empty when cancelled.
  std::function<std::string()> ExportFile;
};

enum class TActionType { atRun, atEdit, atDelete };

class TfProjectManager : public TProjectManagerForm, public THostedForm {
public:
  static constexpr int kToastMs = 6000;
  static constexpr int kSaveTimerMs = 60000;
  static constexpr int kRunTimerMs = 50;
  static constexpr int kItemHeight = 54;
  static constexpr int kAlertItemHeight = 84;
  static constexpr int kGroupHeight = 36;

  TfProjectManager(TTabManager& ATabs, QWidget* AHost, TPMFormServices AServices = {});
  ~TfProjectManager() override;

  // ---- The tab form ----
  void FormInit(TProjectListItem* AEntry, TManagePreferences* APreferences) override;
  void LoadList() override;
  void LocateLastActive() override;
  void FocusNode(TProjectListItem* AItem, bool AGiveKeyboardFocus) override;
  void RefreshProjectList() override;
  void UpdateItemByID(int32_t AID) override;
  void InvalidateList() override;
  void UpdateVisibleRows(TProjectListItem* AItem) override { UpdateItemRow(AItem, /*AQueue=*/true); }
  void ProcessingError(const std::string& AMsg, TProjectListItem* AItem) override;
  void Processing(const std::string& AMsg, TProjectListItem* AItem) override;
  void StopItemRun(TProjectListItem* AItem) override;
  void StopSaveTimer() override;
  void StartSaveTimer() override;
  void Show() override;
  void Hide() override;
  void Close() override;
  /// The first activation (the tab manager's activation message).
  void FocusFirst() override;
  bool IsDestroying() const override { return FDestroying; }
  /// The titles of the main menus the window shows while the tab is.
  std::vector<std::string> Menus() const override;
  QList<QMenu*> MainMenus() const override { return FMainMenus; }
  QWidget* RootWidget() const override { return Widget(); }

  // ---- Rows ----
  void SetDisplayWithGroups(bool AInitial) { RebuildList(AInitial); }
  void ClearList() override;
  void PurgeDeletedEntries() override;
  bool HeldByATab(const TProjectListItem* Entry) const;
  void LightInvalidateList() { InvalidateList(); }
  void SetAllColors();
  /// A repaint asked for after a change of look: the list takes the look's colours.
  void Repaint() override { SetAllColors(); }
  void MakeFirstFocusNode();
  /// Writes the list files; a save that fails is told once per cause.
  void SaveProjectList();
  void DoAllCount();
  int32_t RowIndexOfItem(const TProjectListItem* AItem) const;
  int32_t VisibleRowOfItem(TProjectListItem* AItem);
  int32_t RowIndexOfGroup(int32_t AGroupIndex) const;
  void SetFocusedItem(TProjectListItem* AItem, bool AGiveKeyboardFocus);
  void UpdateItemRow(TProjectListItem* AItem, bool AQueue);
  void ProcessPendingRowUpdates();
  void SaveTimerTimer();
  void RuntimerTimer();
  /// The form's width changed: the side pane docks or lies over the list, the header's buttons
  /// follow the list's width, the filter panel's captions show or hide, and the header labels
  /// follow the list's painted columns.
  void FormResize();
  /// Whether the open side pane sits beside the list (true) or over its right edge.
  bool SidePanelDocked() const;
  /// Puts the open side pane beside the list or over its right edge.
  void PlaceSidePanel();
  /// Centres the header's two labels over the project and detail columns the rows paint.
  void AlignHeaderLabels();
  /// The answer to a hint dialog: 1024 and above also means "don't show again".
  void HintAnswer(int AResult, int AEventID, bool& AUserIgnored);

  // ---- Search, filters and sort ----
  void FilterProjectListByStyle();
  void FilterProjectList(const std::string& AFilter);
  void ManageFilters(bool AInit);
  void ApplyLoadedFilterSettings();
  void ApplyFilterText(const std::string& AText);
  void SetFilterValue(const std::string& AValue) { FFilterValue = AValue; }
  void IdentFilterActive();
  void aFilterExecute();
  void aApplyFilterExecute();
  void eFindRightButtonClick();
  void cbSortListChange();
  /// The filter panel's captions and gaps for the form's width: captions above 1060 px.
  void ArrangeFilterPanel();

  // ---- Rows: pointer and keys ----
  void RowMouseDown(int32_t ARowIndex, int X, int Y);
  void RowDblClick(int32_t ARowIndex, int X, int Y);
  void RowMouseMove(int32_t ARowIndex, int X, int Y);
  bool KeyAction(TVPMKeyAction AAction, Qt::KeyboardModifiers AShift);
  void ToggleGroup(int32_t AGroupIndex);
  void ShowPasswordPrompt(TProjectListItem* AItem);
  void ShowGroupRename(TProjectGroup* AGroup, int32_t AGroupIndex);
  void GroupRenameAccept(TProjectGroup* AGroup, int32_t AGroupIndex, const std::string& AValue);
  void HideInlinePanels();

  // ---- Commands ----
  bool NewProject();
  bool EditProject(TProjectListItem* AItem);
  bool DupProject(TProjectListItem* AItem);
  bool DeleteProject(TProjectListItem* AItem);
  void DeleteProjectItem(TProjectListItem* AItem, bool AIsDeleteFile);
  bool ImportProject(const std::string& AFilename);
  void aImportExecute();
  void aExportExecute();
  /// True when a project row is focused; otherwise the user is told there is no project to
  /// act on (a group row, or nothing, is focused).
  bool CheckFocusedProject() const;
  void aMarkFavoriteExecute();
  TProjectListItem* FindCounterpartProject(const TProjectListItem* AItem) const;
  void aFindAndRunExecute();
  /// The focused data comparison's tables, while it runs, in the skip dialog; what OK confirms
  /// goes to the run: tables still to come are skipped or compared again.
  void aSkipTablesExecute();
  void PopMenuPopup();
  void ChangeGroupClick(int32_t AGroupID);
  bool RunProject(TProjectListItem* AItem, bool AAllSelected, bool AAsHistory);
  void aRunProjectExecute();
  void RunHistory(int32_t AProjectID, bool AAutoDep, bool AIgnoreOnCompletion);
  void ProcessCheckedNodes(TActionType AAction, bool AOnlyVisible);
  void MarkProjectListItems(int32_t AGroupID, bool ASelected);
  void GroupAction(TActionType AAction, int32_t AGroupID);
  void aExpandAllGroupsExecute();
  void aCollapseAllExecute();
  void StartItemRun();
  void AddHistory(TProjectListItem* AItem);
  void UpdateHistoryFreq(TProjectListItem* AItem);
  void aHistoryExecute();
  void ShowHistory();
  void CloseSidePanel();
  /// Lays out and paints the side panel at once, before a tool in it reads its data.
  void ShowSidePanelNow();
  /// The maintenance window, docked in the side panel; refused while a project tab is open.
  void aRepairExecute();
  /// Closes the side panel, and the maintenance window after its scan and saves end.
  void CloseToolPanels();
  TfRepair* Repair() const { return FRepair; }
  /// The bulk loader, docked in the side panel; refused while the maintenance scan runs.
  void aBulkImportExecute();
  TfBulkManager* BulkManager() const { return FBulk; }
  void UpdateActionStates();
  void NeedPassword(TProjectListItem* AItem);
  void PasswordAccept(TProjectListItem* AItem, const std::string& ASource, const std::string& ATarget);
  void PasswordCancel();
  void AlertClose(TProjectListItem* AItem);

  // ---- What the tests and the window look at ----
  QWidget* Widget() const;
  /// The skip dialog over ActiveItems (comma text of "<state>:<table>" items) as a pop-up; on
  /// OK (result 1) the changed items are written back. The dialog's result.
  int ShowSkipList(std::string& ActiveItems);
  TRowList* List() const { return FList; }
  QAction* Action(const std::string& AName) const;
  QLineEdit* SearchBox() const { return eFind; }
  QWidget* FilterPanel() const { return pFilter; }
  QLabel* DetailLabel() const { return lDetail; }
  TPasswordPanel* PasswordPanel() const { return FPasswordPanel; }
  TGroupRenamePanel* GroupRenamePanel() const { return FGroupRenamePanel; }
  TfHistoryPanel* HistoryPanel() const { return FHistoryPanel; }
  QWidget* SidePanel() const { return slideHistory; }
  QMenu* PopMenu() const { return popMenu; }
  QTimer* SaveTimer() const { return FSaveTimer; }
  QTimer* RunTimer() const { return FRunTimer; }
  TProjectListItem* FocusedItem() const { return FFocusedItem; }
  bool DisplayWithGroups = true;
  bool WantedToRun = false;
  bool DoingStartup = true;
  int TotalNoGroup = 0;
  /// How many refreshes were posted to the form (one for any number of misses).
  int RefreshPostCount() const { return FRefreshPostCount; }
  const std::vector<int32_t>& PendingRowUpdates() const { return FPendingRowUpdates; }
  std::string ActiveViewportHint() const { return FActiveViewportHint; }
  /// The number a group row shows after its name: its projects not marked for deletion, or with
  /// a search text the ones that match; 0 for any other row.
  int32_t GroupRowChildCount(int32_t ARowIndex) const;
  /// The width of a group's name as its row draws it.
  int DrawnGroupNameWidth(const std::string& AName) const;
  TPMFormServices Services;

  // ---- The form's own posted messages (the widget hands them back) ----
  void HandleRefreshPosted();
  void HandleNeedPasswordPosted(int32_t AProjectID);

private:
  friend class TPMFormWidget;
  void BuildForm(QWidget* AHost);
  bool FindBoxEvent(QEvent* AEvent);
  /// Ctrl+Enter on a group row is the list's own key (the group's rename): it must not reach
  /// Edit's shortcut of the same keys.
  bool ListShortcutOverride(QEvent* AEvent) const;
  void BuildToolbar();
  void BuildFilterPanel();
  void LayFilterPanel();
  void BuildHeader();
  void BuildActions();
  void BuildMenus();
  void BuildMainMenus();
  QAction* AddAction(const char* AName, const char* ACaption, const char* AHint, const char* AIcon);
  void RebuildList(bool AInitial);
  void SortProjectList();
  void FillRows();
  bool GroupedDisplay() const;
  void PaintItemRow(QPainter& ACanvas, int32_t ARowIndex, const TVirtualRow& ARow, const QRect& ARect,
                    const TPMRowState& AState);
  void PaintGroupRow(QPainter& ACanvas, int32_t ARowIndex, const TVirtualRow& ARow, const QRect& ARect,
                     const TPMRowState& AState);
  void FocusChanged(int32_t AOldIndex, int32_t ANewIndex);
  void RevealGroup(int32_t AGroupIndex);
  void SetLastActiveAndFocus(TProjectListItem* AItem);
  void SetViewportHint(const std::string& AText, bool AHand);
  void ClearViewportHint();
  void CleanLoadedList();
  void PostRefresh();
  void PostNeedPassword(int32_t AProjectID);
  bool IsRowHotOrFocused(int32_t ARowIndex) const;
  /// The zone of a group row at X, Y (row-relative), its name zone narrowed to the drawn name.
  TPMHitArea GroupZoneAt(int32_t ARowIndex, const TProjectGroup& AGroup, int X, int Y, bool AHotOrFocused) const;
  TPMItemLayout ItemLayoutOf(int32_t ARowIndex) const;
  TProjectListItem* ItemOfRow(int32_t ARowIndex) const;
  TProjectGroup* GroupOfRow(int32_t ARowIndex) const;
  int32_t GroupIDOfRow(int32_t ARowIndex) const;
  bool ShiftHas(Qt::KeyboardModifier AKey) const;
  bool AltOnly() const;
  void Toast(const std::string& AText) const;
  bool Ask(const std::string& AText, const std::string& ACaption) const;
  bool IsGoneOrClosing() const;
  TProjectList* Projects() const;
  TProjectGroups* Groups() const;
  TProjectListSettings* Settings() const;
  THistoryList* History() const;
  bool AlternateRows() const;

  TTabManager& FTabs;
  TManagePreferences* FManagePreferences = nullptr;
  TProjectFilesManager* FProjectFilesMgr = nullptr;
  TProjectListItem* FFocusedItem = nullptr;
  TProjectListItem* MenuPI = nullptr;
  std::string FFilterValue;
  bool FRefreshItem = false;
  bool FRefreshPosted = false;
  int FRefreshPostCount = 0;
  std::vector<int32_t> FPendingRowUpdates;
  bool FProcessingPendingRows = false;
  std::map<int32_t, int32_t> FGroupCountCache;
  TPMIconCache FRowIcons, FGroupIcons;
  std::string FActiveViewportHint;
  int FViewportHintSuspendCount = 0;
  bool FClosing = false;
  bool FDestroying = false;
  bool FInitDone = false;
  bool FLoadFailed = false;
  /// The cause of the last failed save the user was told, so that the timer's next saves do
  /// not tell it again; cleared by a save that succeeds.
  std::string FToldSaveFailure;

  QPointer<TPMFormWidget> FWidget;
  TRowList* FList = nullptr;
  QWidget* PM = nullptr;
  QWidget* pFilter = nullptr;
  QWidget* pHeader = nullptr;
  QWidget* pBase = nullptr;
  QWidget* slideHistory = nullptr;
  /// The list, and the side pane beside it (docked) or over its right edge.
  QGridLayout* FBaseGrid = nullptr;
  QHBoxLayout* FHeaderRow = nullptr;
  /// The filter panel's gaps that its captions' width decides (ArrangeFilterPanel).
  std::vector<QSpacerItem*> FFilterGaps;
  QLineEdit* eFind = nullptr;
  QAction* FFindClear = nullptr;
  QToolButton* bFilter = nullptr;
  QToolButton* bHistory = nullptr;
  std::vector<QToolButton*> FToolButtons;
  QToolButton* bSchemaFilter = nullptr;
  QToolButton* bDatafilter = nullptr;
  QToolButton* bViewFilter = nullptr;
  QToolButton* bUnchecked = nullptr;
  QCheckBox* cbGroups = nullptr;
  QCheckBox* cbUseRegEx = nullptr;
  QComboBox* cbSortList = nullptr;
  QLabel* lFilterFrom = nullptr;
  QToolButton* iExpandCollapse = nullptr;
  QToolButton* iAllCheck = nullptr;
  QToolButton* iAllUnCheck = nullptr;
  QLabel* lProject = nullptr;
  QLabel* lDetail = nullptr;
  QToolButton* iGroupRun = nullptr;
  QToolButton* bEditAll = nullptr;
  QToolButton* iDeleteGroup = nullptr;
  QMenu* popMenu = nullptr;
  QMenu* FChangeGroupMenu = nullptr;
  /// "&File", "&Edit", "&Search" and "&Tools", merged into the window's menu bar.
  QList<QMenu*> FMainMenus;
  QTimer* FRunTimer = nullptr;
  QTimer* FSaveTimer = nullptr;
  bool FExpandShowsDown = true;
  std::map<std::string, QAction*> FActions;
  TPasswordPanel* FPasswordPanel = nullptr;
  TGroupRenamePanel* FGroupRenamePanel = nullptr;
  TfHistoryPanel* FHistoryPanel = nullptr;
  TfRepair* FRepair = nullptr;
  TfBulkManager* FBulk = nullptr;
};

} // namespace orv::ui
