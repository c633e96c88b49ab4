#pragma once
// TfSvrSync: the script tab of a schema or data comparison. The tab manager makes it for
// ttScript and ttDataScript and starts the script command; the script arrives in ThreadDone
// and goes into the embedded runner form, under a header with the connections it applies to
// and the actions to execute, print, save, copy or reveal it, and over the notes pane.

#include "app/tab_model.h"
#include "ui/base/hosted_form.h"
#include "ui/base/window_events.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QToolButton;

namespace orv {
class TAlertList;
class TCompareLayout;
class TSchemaCompareProject;
}

namespace orv::ui {

class TfStdDataDisplay;
class TfAlerts;
class TScriptViewServices;

/// Whether the window runs a script of Project on its target: a SQL Server, Oracle or
/// MySQL/MariaDB target; not a PostgreSQL one, a snapshot, a backup or a folder.
bool CanRunScriptOn(const TBaseProject* Project);

class TfSvrSync : public QWidget, public TTabForm, public THostedForm {
  Q_OBJECT
public:
  /// Stop request for a project list entry (LParam its identity): StopScripting.
  static constexpr TWindowMessage kStopMessage = wmStopScripting;
  /// The tab was selected: PMSelected, which passes the message on to the runner form.
  static constexpr TWindowMessage kSelectedMessage = wmPMSelected;

  TfSvrSync(TTabManager& Tabs, TTabItem& Tab, QWidget* Host);
  ~TfSvrSync() override;

  // TTabForm
  void FormInit(TProjectListItem* Entry, TManagePreferences* Preferences) override;
  void Flow(int ATabID, TCUAction Action, TConnectSide ConnectSide, const std::string& Msg,
            const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel, int64_t CurPos,
            int64_t TotalCount) override;
  void ThreadDone(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                  const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) override;
  bool ThreadRunning() const override;
  void SetCancelCmd(bool Value) override;
  TBaseProject* GetCurrentProject() const override;
  bool IsVisible() const override { return FVisible; }
  void Show() override;
  void Hide() override;
  bool IsDestroying() const override { return FDestroying; }
  bool CloseQuery() override;
  void Close() override;
  bool IsScriptForm() const override { return true; }
  /// The tab was selected (message 11037): the runner's editor takes the focus.
  void FocusFirst() override { PMSelected(); }
  std::vector<std::string> Menus() const override { return {"&File", "&Edit"}; }
  QList<QMenu*> MainMenus() const override { return FMainMenus; }
  QWidget* RootWidget() const override { return const_cast<TfSvrSync*>(this); }
  /// The main menu of that title ("&File", "&Edit"); nil for another.
  QMenu* MainMenu(const std::string& Title) const;

  void Pending(TProjectListItem* APMItem);
  void Load(TProjectListItem* ACurPMItem, bool AsNewDB, bool AsDataScript);
  void ScriptData();
  void FinalizeDisplay();
  void ShowAlerts();
  void ClearAlertDisplay();
  bool CanRunScript() const;
  void StartScriptExecution();
  void PrintSchemaScript(bool ToDefaultPrinter);
  void SaveClick();
  void SaveSchemaScript();
  void CopyClick();
  void SetAutoRefresh(bool Value);
  void StopScripting(intptr_t ItemID);
  /// The File menu's Exit: the main window is asked to close, as the application's close.
  void Exit();
  void PMSelected();
  /// The colours of the look now chosen: the runner's, the connection labels' and the
  /// direction notice's (also on every change of look).
  void SetAllColors();
  TTabType GetScriptType() const;
  bool IsScripting() const { return FIsScripting; }
  bool Pending() const { return FPending; }

  // Read by tests and screenshots.
  TfStdDataDisplay* Runner() const { return SQLDetail; }
  QLabel* ServerLabel() const { return FServer; }
  QLabel* DatabaseLabel() const { return FDatabase; }
  QLabel* ScriptFileLabel() const { return FScriptFile; }
  QLabel* ModeWarning() const { return FModeWarning; }
  QToolButton* ExecuteButton() const { return FExecute; }
  QToolButton* SaveButton() const { return FSave; }
  QToolButton* NotesButton() const { return FNotes; }
  QToolButton* AutoRefreshButton() const { return FAutoRefresh; }
  QToolButton* AutoDeleteButton() const { return FAutoDelete; }
  QWidget* AlertPane() const { return FAlertPane; }
  QLabel* WaitLabel() const { return FWait; }
  std::string Caption() const { return FCaption; }
  /// The save button reveals the file (a data script) instead of saving.
  bool SaveReveals() const { return FSaveReveals; }
  const TAlertList* ActiveAlerts() const { return FActiveAlerts.get(); }
  /// The entry's compare layout (from the layout file; a tab's own without one), set by Load.
  TCompareLayout* CompareLayout() const { return FCompareLayout; }
  QSplitter* MainSplit() const { return FMainSplit; }
  bool ConfirmCloseTab = false;

protected:
  bool event(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  void SetActionsEnabled(bool Value);
  void BuildMainMenus();
  void BindMenuItem(QAction* Item, QAction* Source);
  void ShowAutoDelete(bool Value);
  void SizeAlertPane();
  void FailureReport(TProjectListItem* Item, const std::string& Text, TStatusResult Status,
                     const TCommandData& Data);
  void ShowDirectionNotice();
  /// The header's layouts: the buttons, the connection lines and the direction notice.
  void LayOutHeader();
  void SetHeaderLabelColors();
  void DoScriptDone();
  void Log(const std::string& Line);
  TSchemaCompareProject* CompareProject() const;

  TTabManager& FTabs;
  TTabItem& FTab;
  TProjectListItem* CurPMItem = nullptr;
  TManagePreferences* FSystemSettings = nullptr;
  std::shared_ptr<TBaseProject> FKeep;
  TBaseProject* Project = nullptr;
  std::string FActiveScript;
  std::string DataScriptFilename;
  std::unique_ptr<TAlertList> FActiveAlerts;
  std::unique_ptr<TAlertList> FNotesAlerts;
  TCompareLayout* FCompareLayout = nullptr;
  bool FSizeAlertPane = false;
  std::unique_ptr<TCompareLayout> FOwnLayout;
  TfStdDataDisplay* SQLDetail = nullptr;
  TfAlerts* fAlerts = nullptr;
  TScriptViewServices* FServices;
  bool FPending = false;
  bool FIsScripting = false;
  bool FWaitForCancel = false;
  bool FAsNewDB = false;
  bool FDestroying = false;
  bool FSaveReveals = false;
  bool FExecuted = false;
  bool FVisible = false;
  /// The Notes button shows a data project's notes, not the script's alerts.
  bool FDataNotes = false;
  std::string FCaption;
  QList<QMenu*> FMainMenus;
  QAction* FSwitchItem = nullptr;
  QAction* FAutoDeleteItem = nullptr;

  QWidget* FHeader = nullptr;
  QToolButton* FExecute = nullptr;
  QToolButton* FPrint = nullptr;
  QToolButton* FSave = nullptr;
  QToolButton* FCopy = nullptr;
  QToolButton* FAutoRefresh = nullptr;
  QToolButton* FNotes = nullptr;
  QToolButton* FAutoDelete = nullptr;
  QLabel* FServer = nullptr;
  QLabel* FDatabase = nullptr;
  QLabel* FScriptFile = nullptr;
  QLabel* FModeWarning = nullptr;
  QLabel* FWarnIcon = nullptr;
  QLabel* FWait = nullptr;
  QWidget* FBase = nullptr;
  QWidget* FResults = nullptr;
  QLabel* FResultsCaption = nullptr;
  QSplitter* FMainSplit = nullptr;
  QWidget* FAlertPane = nullptr;
  QColor FDefaultPMColor;
  bool FRecolouring = false;
};

} // namespace orv::ui
