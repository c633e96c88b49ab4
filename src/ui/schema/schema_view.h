#pragma once
// TfSchemaView: the tab that shows one project's source schema for browsing: the object tree
// on the left, the details panel (or a group's list) on the right. The tab manager makes it
// and runs the project for the source side; the tab waits, loads, refreshes, saves a snapshot
// (tracked: nothing reloads the schema while it is written), holds the On Completion lock
// (messages 11111 and 11089) and writes the log header.

#include "app/tab_model.h"
#include "ui/base/form_actions.h"
#include "exec/on_completion_controller.h"

#include <QtCore/QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QSplitter;
class QToolButton;
class QWidget;

namespace orv {
class TBaseObject;
class TBaseSchema;
class TFilterList;
class TPreferences;
class TScriptManager;
class TViewLayout;
} // namespace orv

namespace orv::ui {

class TfAlerts;
class TfDimmer;
class TfSchemaDetails;
class TfSchemaTree;
class TfSInfoItem;
class TGroupInfoView;
class TKivoPanelButton;
class TLTabBar;
class TLTabBarItem;
class TSchemaViewWidget;

class TfSchemaView : public TTabForm, public TOncCompareForm {
public:
  TfSchemaView(TTabManager& Tabs, TTabItem& Tab, QWidget* Host);
  ~TfSchemaView() override;

  // ---- What the tab manager calls ----
  void FormInit(TProjectListItem* Entry, TManagePreferences* Preferences) override;
  void Flow(int ATabID, TCUAction Action, TConnectSide ConnectSide, const std::string& Msg,
            const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel, int64_t CurPos,
            int64_t TotalCount) override;
  void ThreadDone(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                  const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) override;
  TBaseProject* GetCurrentProject() const override;
  void Show() override;
  void Hide() override;
  bool IsDestroying() const override { return FDestroying; }
  bool CloseQuery() override;
  void Close() override;
  void FocusFirst() override { PMSelected(); }

  // ---- What the On Completion steps call ----
  TProjectType Kind() const override { return TProjectType::ptSchemaView; }
  int64_t CurrentTotalSelected() const override { return 0; }
  bool ScriptExecute() override { return false; }
  /// Posted to the tab as message 11111, which owns the text.
  void ShowOnCStatus(const std::string& Text, bool End) override;
  /// Posted to the tab as message 11089.
  void ScriptExecuted() override;

  // ---- The tab's own operations ----
  void Pending(bool AsRefresh);
  void EndRun();
  void Load();
  void UpdateCaption();
  void LockForOmComp(bool DoRelease);
  void GenerateLog();
  void SaveLayout();
  void PMSelected();
  void Refresh();
  void EditProject();
  /// Saves the source schema as a snapshot; the name comes from AskSaveFile.
  void Snapshot();
  bool IsTreeReady(bool CheckPending) const;
  /// The tree's selection: an object (or a column's table) goes to the details panel, a group
  /// or owner to the group list. CtrlOnly keeps the current details.
  void NodeSelected(const std::string& ItemName, TBaseObject* ItemObject, int Node, bool CtrlOnly);
  void ShowGroupLevel(const std::string& ItemName);
  void BuildObjectDisplay(const std::string& ObjectName, const std::string& ItemFilter);
  std::string CalcDropNodeText(int Node) const;
  /// Searches the tree with eFind (F8, Shift+F8); a miss shows "Not Found".
  void FindNext(bool Backwards);
  /// The filter stand-in: applies the item's filter list to the tree.
  void ApplyFilter();
  bool FormKeyDown(QKeyEvent* Event);
  void AddBack(const std::string& Text);
  std::string GetBack();
  /// Handles the tab's posted messages (11037, 11089, 11111, 35073).
  bool HandleMessage(QEvent* Event);

  // ---- For the views and the tests ----
  QWidget* Widget() const;
  QAction* Action(const std::string& Name) const;
  QToolButton* Button(const std::string& Name) const;
  TfSchemaTree* Tree() const { return FTree; }
  TfSchemaDetails* Details() const { return FDetailsPanel; }
  TfAlerts* AlertsPanel() const { return FAlerts; }
  TLTabBar* TabBar() const { return FTabBar; }
  /// The item filter panel and group list; nil before the first load and after a refresh.
  TfSInfoItem* SInfoItem() const { return FSInfoItem; }
  /// The group list; nil while there is no item filter panel.
  TGroupInfoView* GroupInfo() const;
  /// The filter drop-down button (the item filter panel's filter settings).
  TKivoPanelButton* FilterButton() const { return FFilterButton; }
  const std::vector<std::string>& GroupList() const { return FGroupList; }
  QLabel* SourceLabel() const { return FSourceLabel; }
  QLineEdit* FindEdit() const { return FFind; }
  TProjectListItem* Entry() const { return FEntry; }
  TBaseSchema* Schema() const { return FSchema; }
  TScriptManager* DisplayScriptManager();
  bool IsPending() const { return FPending; }
  bool SnapshotRunning() const { return FSnapshotRunning; }
  std::string WaitText() const;
  std::string Caption() const { return FCaption; }
  std::string OnCText() const;
  /// The save dialog of the snapshot: the proposed name; empty cancels. Tests put their own.
  std::function<std::string(const std::string& Proposed)> AskSaveFile;
  /// The refresh question while data loads: true for OK. Tests put their own.
  std::function<bool(const std::string& Text)> AskRefresh;
  void Resized();

private:
  void BuildWidgets(QWidget* Host);
  QAction* AddAction(const char* Name, const char* Caption, const char* Hint, const QKeySequence& Key,
                     std::function<void()> Handler);
  QToolButton* AddButton(const char* Name, QAction* Action);
  void SetActionsEnabled(bool Value);
  /// Runs a step of the walking keys (Ctrl+Up, Ctrl+Down ...), whose selections are no Ctrl+click.
  void Walk(const std::function<void()>& Step);
  void BindDisplayScriptManager();
  void FreeDisplayScriptManager();
  void TearDownForms();
  /// The filter drop-down button of the button row.
  void BuildFilterButton();
  /// Makes the item filter panel on the first load and binds it to this load's project.
  void LoadSInfoItem();
  /// The item filter panel's filters changed: applies them, and a group list on show follows.
  void ApplyItemFilter();
  void SetSourceInfo();
  void ShowAlerts();
  void UpdateCommandActions();
  std::string ObjectText(TBaseObject& Object);

  TTabManager& FTabs;
  TTabItem& FTab;
  QPointer<TSchemaViewWidget> FRoot;
  TProjectListItem* FEntry = nullptr;
  TPreferences* FSystemSettings = nullptr;
  TBaseSchema* FSchema = nullptr;
  TFilterList* FSchemaFilter = nullptr;
  TViewLayout* FViewLayout = nullptr;
  std::unique_ptr<TViewLayout> FOwnLayout;
  std::unique_ptr<TScriptManager> FDisplayScriptManager;
  std::vector<std::string> FGroupList;
  std::vector<std::string> FBackList;
  QPointer<TfDimmer> FDimmer;
  TFormActions FActions;
  QWidget* FPM = nullptr;
  QWidget* FInfo = nullptr;
  QWidget* FBase = nullptr;
  QWidget* FLeft = nullptr;
  QWidget* FTreeHost = nullptr;
  QWidget* FSchemaInfo = nullptr;
  QSplitter* FSplit = nullptr;
  QLabel* FSourceIcon = nullptr;
  QLabel* FSourceLabel = nullptr;
  QLabel* FFilterLabel = nullptr;
  QLabel* FDoingOC = nullptr;
  QLabel* FNotFound = nullptr;
  QLineEdit* FFind = nullptr;
  TLTabBar* FTabBar = nullptr;
  /// "Schema Details", the tab made first, wherever the user moved it.
  TLTabBarItem* FDetailsTab = nullptr;
  TfSchemaTree* FTree = nullptr;
  TfSchemaDetails* FDetailsPanel = nullptr;
  TfSInfoItem* FSInfoItem = nullptr;
  TKivoPanelButton* FFilterButton = nullptr;
  /// The source schema's alerts, made on the first load that has any.
  TfAlerts* FAlerts = nullptr;
  std::string FCaption = "SV";
  bool FPending = true;
  bool FInLoad = false;
  bool FDoingRefresh = false;
  bool FClosing = false;
  bool FDestroying = false;
  bool FSearchActive = false;
  bool FLockedForOnC = false;
  bool FWalking = false;
  /// A snapshot of the source is being written: the schema must stay as it is until it ends.
  bool FSnapshotRunning = false;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

} // namespace orv::ui
