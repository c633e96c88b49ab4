#pragma once
// TfSchemaDetails: the schema view's object details panel: a tab bar over the SQL text, the
// structure grid with its properties (columns, indexes, keys, constraints, triggers, full
// text) and the data page; the search box with its "@" positions, the text actions menu and
// the saved layout of the panel.

#include "core/core_types.h"
#include "ui/schema/schema_view_texts.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QAction;
class QEvent;
class QKeyEvent;
class QResizeEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QTreeView;

namespace orv {
class TBaseObject;
class TBasicObject;
class TBaseProject;
class TBaseSchema;
class TBaseTable;
class TFilterList;
class TGeneralDefinition;
class TInteractService;
class TObject;
class TPreferences;
class TProjectListItem;
class TScriptManager;
class TViewLayout;
} // namespace orv

namespace orv::ui {

class TLTabBar;
class TLTabBarItem;
class TfReplaceDlg;
class TScriptFiles;
struct TScriptFileUi;
class TSynEdit;

/// The details tabs by their fixed IDs (the order in which they were made).
enum TDetailTab { dtSQL = 0, dtColumns, dtIndexes, dtForeignKeys, dtConstraints, dtTriggers, dtFullText, dtData };

/// The rows of the structure grid: texts asked for on demand by row and column.
class TStructureGridModel : public QAbstractTableModel {
public:
  int rowCount(const QModelIndex& Parent = {}) const override { return Parent.isValid() ? 0 : FRows; }
  int columnCount(const QModelIndex& Parent = {}) const override { return Parent.isValid() ? 0 : int(FCaptions.size()); }
  QVariant data(const QModelIndex& Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
  void Set(std::vector<std::string> Captions, std::vector<int> CheckColumns, int Rows,
           std::function<std::string(int Column, int Row)> Text);
  std::string Text(int Column, int Row) const { return FText ? FText(Column, Row) : std::string(); }
  /// A column whose cells show an image by their state text ("1" image 6, "0" image 5) and no text.
  int ImageColumn = -1;

private:
  std::vector<std::string> FCaptions;
  std::vector<int> FCheckColumns;
  int FRows = 0;
  std::function<std::string(int, int)> FText;
};

/// The properties of the focused grid row: name and value.
class TPropsModel : public QAbstractItemModel {
public:
  explicit TPropsModel(TPropsList& List) : FList(List) {}
  QModelIndex index(int Row, int Column, const QModelIndex& Parent = {}) const override;
  QModelIndex parent(const QModelIndex& Child) const override;
  int rowCount(const QModelIndex& Parent = {}) const override;
  int columnCount(const QModelIndex& = {}) const override { return 2; }
  QVariant data(const QModelIndex& Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
  void Reset() { beginResetModel(); endResetModel(); }

private:
  TPropsList& FList;
};

/// How long the details panel's toasts stay.
inline constexpr int kDetailsToastMs = 6000;

class TfSchemaDetails : public QWidget {
public:
  TfSchemaDetails(QWidget* Parent, TPreferences* SystemSettings);
  ~TfSchemaDetails() override;

  // ---- Set by the host ----
  TProjectListItem* CurPMItem = nullptr;
  TBaseProject* FProject = nullptr;
  TViewLayout* ViewLayout = nullptr;
  TFilterList* SchemaFilter = nullptr;
  /// Set before a refresh tears the panel down: selections then do nothing.
  bool DoingRefresh = false;
  /// The host's key handler; true consumes the key.
  std::function<bool(QKeyEvent*)> HostKeyDown;
  /// "Go to Definition" and "Go Back" select objects in the host's tree.
  std::function<void(const std::string&)> AddBack;
  std::function<std::string()> GetBack;
  std::function<bool(const std::string&)> FindItem;

  // ---- The host's operations ----
  void SetObject(TBaseObject* Object);
  void BindScriptManager(TBaseSchema* Schema, TScriptManager* Manager);
  /// The display script manager of the schema view that hosts the panel; unset outside one.
  std::function<TScriptManager*()> HostScriptManager;
  /// Binds Schema with the host view's display script manager; throws (a programming error)
  /// when the panel has no schema view host.
  void SetScriptMgr(TBaseSchema* Schema);
  void SetLayout();
  void SaveLayout();
  void SetAllColors();
  /// Whether queries of the data page are loading; false until a data page is attached.
  bool AnyActiveDataRows() const { return DataRowsActive ? DataRowsActive() : false; }
  void StopAllData() {
    if (StopData)
      StopData();
  }
  void SetSearchHighlight(const std::string& Text, bool RegEx, bool IgnoreCase);
  void SetFilterHighlight();
  /// 0 the data page, 1 the structure pages, -1 repositions only.
  void SetSearchPanel(int Mode);
  void SetRegEx(bool On);

  // ---- The data page hook ----
  /// Puts the data page's widget on the "Data" tab; the panel owns it from then on.
  void SetDataPage(QWidget* Page);
  QWidget* DataPage() const { return FDataPage; }
  std::function<bool()> DataRowsActive;
  std::function<void()> StopData;
  /// The panel closes: the data page frees its rows.
  std::function<void()> CloseData;
  /// The "Data" tab was selected and stayed so for 300 ms: the page shows (or loads) its rows.
  std::function<void()> OnDataTabShown;
  /// Delays the data page's focus after a selection of "Data"; tests fire it themselves.
  QTimer& FocusTimer() { return FFocusTimer; }
  /// Told when an object's data query changes, with whether the results are to be cleared.
  std::function<void(const std::string& Query, bool Clear)> OnDataQuery;
  /// The query the "Data" tab runs for the shown object (names quoted by the dialect).
  const std::string& DataQuery() const { return FDataQuery; }

  // ---- Script files of the query editor ----
  /// Makes the script files of the query editor ("Import File", "Save", large files run from
  /// disk); RunFile and RunAbandoned come from the data page. Ui replaces the dialogs (tests).
  void AttachScriptFiles(TSynEdit& QueryEditor, std::function<bool(const std::string&, int32_t)> RunFile,
                         std::function<void()> RunAbandoned, const TScriptFileUi* Ui = nullptr);
  TScriptFiles* ScriptFiles() const { return FScriptFiles.get(); }
  /// A right click in the query editor: the text actions at the pointer.
  void QueryEditorMenuRequested(const QPoint& At);
  /// The search and replace dialog of the query editor (bReplace, Ctrl+H, Ctrl+R there); made
  /// on first use and kept, opening with the options the layout restored.
  void ShowReplace();
  /// The query editor's keys: Ctrl+H / Ctrl+R replace, F3 / Shift+F3 find with the search box,
  /// Ctrl+F searches the word at the caret, Alt+E opens the text actions. True when handled.
  bool QueryEditorKeyDown(QKeyEvent* Event);
  TfReplaceDlg* ReplaceDialog() const { return FSearchReplace; }
  /// The options the replace dialog opens with (a set of TLFindOption).
  uint16_t RepOptions = 0;
  /// A query or document tab: the data page alone, the tab bar hidden, the editor holding Qry
  /// (no completion when AsTextOnly). Nothing without a data page.
  void SetQuery(const std::string& Qry, bool AsTextOnly);
  /// Whether the panel may close: unsaved edits of a large file are asked about first; then
  /// the data page's loads are told to stop.
  bool CloseQuery();

  // ---- The pages ----
  void TabSelected(int ID);
  void SetGrid(TGridDisplayMode Mode);
  /// Find next (or previous) with the search box: positions, grid search, editor search.
  void Find(bool Previous);
  void ClearSearch();
  void ChangeTextSize(TTextSizeStep Step);
  void ToggleSpecialChars();
  /// The editors draw special characters (On) or not.
  void ShowSpecialChars(bool On);
  bool SearchNotFound() const { return FNotFound; }
  void ShowSearchNotFound(bool Reset);
  /// A mouse press in the SQL text: without "Keep Filter Highlighting" the highlight goes.
  void SQLTextPressed();
  void GotoDefinition();
  void GotoBack();

  // ---- For the host and the tests ----
  TLTabBar* TabBar() const { return FTabBar; }
  TLTabBarItem* Tab(int ID) const { return FTabItems[size_t(ID)]; }
  /// The ID of a tab bar item, -1 for none.
  int TabID(const TLTabBarItem* Item) const;
  int SelectedTabID() const;
  bool TabVisible(int ID) const;
  void SelectTab(int ID);
  int LastActiveTab() const { return FLastActiveTab; }
  TSynEdit* SQLText() const { return FSQLText; }
  TSynEdit* TriggerText() const { return FTrigger; }
  QTreeView* Grid() const { return FGrid; }
  TStructureGridModel* GridModel() const { return FGridModel; }
  QTreeView* Props() const { return FProps; }
  TPropsList& PropList() { return FPropList; }
  bool PropsVisible() const;
  QLineEdit* FindEdit() const { return FFind; }
  QLabel* SearchMsg() const { return FSearchMsg; }
  QTimer& MsgTimer() { return FMsgTimer; }
  QMenu* TextActions() const { return FTextActions; }
  QMenu* SearchMenu() const { return FSearchMenu; }
  /// The search box's magnifying glass, which drops the search options down.
  QAction* SearchOptionsButton() const { return FSearchOptions; }
  QAction* MenuAction(const std::string& Name) const;
  /// "Focus Tree" and "Switch Window Pane" of the text actions menu are the host view's
  /// commands: choosing them runs FocusTree and SwitchPane, whose keys they show.
  void UseHostActions(QAction* FocusTree, QAction* SwitchPane);
  QStackedWidget* Pages() const { return FPages; }
  TBaseObject* Details() const { return FDetails; }
  bool HighlightActive() const { return FHighlightActive; }
  TGridDisplayMode CurrentDisplayMode() const { return FCurrentDisplayMode; }
  TScriptManager* ScriptManager() const { return FScriptManager; }
  TBaseSchema* MasterSchema() const { return FMasterSchema; }

protected:
  // Placed by hand: the structure grid's share of the splitter follows the panel's height.
  void resizeEvent(QResizeEvent* Event) override;
  bool event(QEvent* Event) override;

private:
  void BuildWidgets();
  void BuildMenus();
  void BuildTextActions();
  void BuildEditorOptions(QMenu& Options);
  void BuildBookmarkMenus(QMenu& Bookmarks);
  void BuildTabs(const std::vector<int>& BarOrder);
  /// The standard tree set-up of the results grid and the structure grid (the layout's last step).
  void ApplyGridSetups();
  void UpdateTabs(TDetailKind Kind);
  void SetTable(TBaseTable* Table);
  void SetOtherNonTable();
  void SetDataQuery(const std::string& Query, bool Clear);
  std::string QuotedName(const TBaseObject& Object) const;
  std::string Describe(TBasicObject* Object, int Description);
  /// Describe for the structure page: without the view's internal script options for the call.
  std::string StructureDescribe(TBasicObject* Object, int Description);
  void ShowHideProps(bool Hide);
  void GridFocusChanged(int Row);
  std::string GridText(TGridDisplayMode Mode, TBaseTable& Table, TObject* Item, int Column);
  void GridSearch(const std::string& Text, bool Previous);
  bool KeyDown(QWidget* Sender, QKeyEvent* Event);
  bool ToggleSearchOptionKey(QKeyEvent* Event);
  /// Enables the text actions that edit where the current editor takes edits (as the menu
  /// opens: the only place they are chosen).
  void UpdateEditingItems();
  void CopyGridRow();
  bool IsFileSource() const;
  bool IsOldSQLServer() const;
  QAction* AddMenuAction(QMenu* Menu, const char* Name, const char* Caption, const QKeySequence& Key,
                         std::function<void()> Handler, bool Checkable = false);
  TSynEdit* CurrentEditor() const;

  TPreferences* FSystemSettings = nullptr;
  TBaseObject* FDetails = nullptr;
  TGeneralDefinition* FDefinition = nullptr;
  TBaseSchema* FMasterSchema = nullptr;
  TScriptManager* FScriptManager = nullptr;
  std::string FDataQuery;
  int FLastActiveTab = 0;
  int FLastGridHeight = 0;
  bool FHighlightActive = false;
  bool FNotFound = false;
  bool FLayoutApplied = false;
  TfReplaceDlg* FSearchReplace = nullptr;
  bool FReplaceActive = false;
  /// The replace dialog was the last search used: F3 in the query editor repeats it.
  bool FReplaceLast = false;
  TGridDisplayMode FCurrentDisplayMode = TGridDisplayMode::gdmNA;
  TPropsList FPropList;

  QWidget* FActions = nullptr;
  QLabel* FRO = nullptr;
  QLabel* FSearchMsg = nullptr;
  TLTabBar* FTabBar = nullptr;
  std::array<TLTabBarItem*, kDetailTabCount> FTabItems{};
  QWidget* FSmallPanel = nullptr;
  /// The row of the tab bar; the search box sits at its right end when both fit.
  QWidget* FBarRow = nullptr;
  QLineEdit* FFind = nullptr;
  QToolButton* FReplace = nullptr;
  QToolButton* FRegExButton = nullptr;
  QToolButton* FSQLAction = nullptr;
  QStackedWidget* FPages = nullptr;
  TSynEdit* FSQLText = nullptr;
  QWidget* FDataHost = nullptr;
  QWidget* FDataPage = nullptr;
  QWidget* FColumnsPage = nullptr;
  QSplitter* FSplitter = nullptr;
  QTreeView* FGrid = nullptr;
  TStructureGridModel* FGridModel = nullptr;
  QTreeView* FProps = nullptr;
  TPropsModel* FPropsModel = nullptr;
  TSynEdit* FTrigger = nullptr;
  QMenu* FTextActions = nullptr;
  QMenu* FSearchMenu = nullptr;
  QAction* FSearchOptions = nullptr;
  /// The mode the search panel was last set for: true for the data page, false for the
  /// structure pages (and an object shown).
  bool FDataPanelMode = true;
  TSynEdit* FQueryEditor = nullptr;
  /// Destroyed first: it lets go of the query editor before the pages go.
  std::unique_ptr<TScriptFiles> FScriptFiles;
  /// A search waits for the large file being structured (a second one meanwhile adds nothing).
  bool FFindAwaitsStructure = false;
  std::map<std::string, QAction*> FMenuActions;
  QTimer FMsgTimer;
  QTimer FFocusTimer;
};

/// Puts the data page on the panel's "Data" tab, bound to the project and the controller's
/// interactive service; nothing in a build without the data page.
void AttachDataPage(TfSchemaDetails& Details, TProjectListItem* Entry, TBaseProject* Project, TBaseSchema* Schema,
                    TViewLayout* Layout, TInteractService* Service);

} // namespace orv::ui
