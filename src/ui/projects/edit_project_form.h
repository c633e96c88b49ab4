#pragma once
// TfEditProject: the tab in which a project is created, edited, duplicated or imported: the
// header (type, name, group, sound, the error line), the tab bar over the cards (connections,
// map and filter, schema filter, options, On Completion, table selection), saving and running
// through the controller, the name and group checks, and the connection card's actions.

#include "app/control_types.h"
#include "app/tab_model.h"
#include "project/project_types.h"
#include "ui/base/hosted_form.h"
#include "ui/theme/color_types.h"

#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QColor;
class QComboBox;
class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace orv {
class TBaseConnection;
class TManagePreferences;
class TPreferences;
class TProjectFilesManager;
} // namespace orv

namespace orv::ui {

class TfDataSelection;
class TfDataSource;
class TfDataWizard;
class TfMapAndFilter;
class TfOnCompletion;
class TfProjectOptions;
class TfSchemaFilter;
class TLTabBar;
class TTitlePanel;

/// The editor's own window messages, by the numbers its neighbours post.
enum class TEditMessage : int {
  emRelayout = 11024,
  emShowFilterTab = 11032,
  emFocusPage = 11037,
  emValidateName = 11055,
  emTestDone = 11056,
  emConnectChanged = 11060,
  emWizardDone = 15029,
};

/// The identities of the editor's tabs (their creation numbers).
enum class TEditTab : int { etConnection, etMap, etFilter, etOptions, etOnCompletion, etData };

/// The side a test or a panel is for.
enum class TSide { tsSource, tsTarget };

class TfEditProject : public TTabForm, public THostedForm {
public:
  TfEditProject(TTabManager& Tabs, TTabItem& Tab, QWidget* Host);
  ~TfEditProject() override;

  // ---- What the tab manager calls ----
  void FormInit(TProjectListItem* APMItem, TManagePreferences* Preferences) override;
  void ThreadDone(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                  const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) override;
  TBaseProject* GetCurrentProject() const override { return FProject.get(); }
  bool IsEditor() const override { return true; }
  /// Clear set: the cleared state; otherwise the error line shows Msg.
  void SetProjectNameError(const std::string& Msg, bool Clear) override;
  void FillGroups() override;
  void StopAutoSave() override { FStopAutoSave = true; }
  bool CloseQuery() override;
  void Close() override;
  void Show() override;
  void Hide() override;
  bool IsDestroying() const override { return FDestroying; }
  void FocusFirst() override { FocusActivePage(); }
  std::vector<std::string> Menus() const override { return {"&File", "&Edit"}; }
  /// "&File" and "&Edit", merged into the main window's menu while the tab is shown.
  QList<QMenu*> MainMenus() const override { return FMainMenus; }
  QWidget* RootWidget() const override { return FRoot; }
  QWidget* Widget() const { return FRoot; }

  // ---- Saving and running ----
  /// Starts a save; true when one started or runs, false without a project.
  bool Save();
  void aSaveProjectExecute();
  void aRunEditExecute();
  bool ValidateProjectName();
  void aNewGroupExecute();
  void lAutoSaveClick();
  bool IsSaving() const { return FIsSaving; }
  /// A close, or a run, waits for the save under way to go on.
  bool CloseWaitsForSave() const { return FCloseWhenSaved; }
  bool RunWaitsForSave() const { return FRunWhenSaved; }
  /// The status of the last save's end (srNone before one).
  TStatusResult LastSaveStatus() const { return FLastSaveStatus; }
  void SaveProjectDataToCurPItem(TBaseProject* AProject, TProjectListItem* UpdItem);
  /// Starts the save command on the copy (the default runs the controller; tests put theirs).
  std::function<void(TBaseProject& Copy, TControlCallback Done)> StartSave;
  /// Answers the "Add New Group" input; nothing: the dialog asks (tests set it).
  std::function<bool(std::string& Name)> AskGroupName;

  // ---- Tabs and type ----
  void SetActiveTabs();
  /// The tab of an identity; nil when hidden is asked for and it is not visible.
  int TabIndexOf(TEditTab Id) const;
  /// Identities of the visible tabs, left to right.
  std::vector<TEditTab> VisibleTabs() const;
  TEditTab SelectedTab() const;
  /// Selects the tab as a click would; false when the switch was refused.
  bool SelectTab(TEditTab Id);
  void SwitchToTab(const std::string& Caption);
  void ChangeProjectTypeTo(TProjectType NewType);
  TProjectType ProjectType() const { return FProjectType; }
  int ProjectIndexType() const;
  void SetProjectIndexType(int Value);
  void ConfigMainPosition();
  void FocusActivePage();
  /// A key as the form sees it first (Escape during a test, Alt+Left/Right).
  bool FormKeyDown(QKeyEvent* Event);
  /// Whether the form takes this key before the shortcuts of its controls.
  bool WantsKey(const QKeyEvent* Event) const;
  /// A dialog character (accelerator) without Alt's menu; true when handled.
  bool DialogChar(QChar Char);
  std::string Caption() const { return FCaption; }
  std::string Title() const;

  // ---- The connection card ----
  void TestConnectButton(TSide Side);
  void aSwapExecute();
  void aCopyExecute();
  void aToggleDriverExecute();
  void ConnectTypeChanged();
  /// "Show Driver Selection" is offered while a side is a SQL Server panel.
  void UpdateDriverToggle();
  bool ValidateConnect();
  bool SetConnection(bool Full);
  void ApplySchemaMaps();
  void UpdateDCInfo();
  void PositionDataSource(TfDataSource* DSSource, TfDataSource* DSTarget, bool IgnoreDC);
  /// The connection card's frames placed for the card's size (its layout's rule).
  void PlaceConnectCard();
  /// Shows the data compare wizard in the detail area when the project's settings were not
  /// shown yet, lending it the connection card and the table selection page.
  void SetupDataWizard();
  /// The wizard ended (message 15029): Finished, and whether the update mode changed.
  void DataWizardDone(int WParam, int LParam);
  /// A wizard still open on the screen ends as by Finish, so that Save and Run keep its settings.
  void FinishOpenDataWizard();
  /// While the wizard shows, the frames are placed on its connection card; true then.
  bool PositionWizardConnectCard();
  /// The look changed: the table selection page takes its colours.
  void DataSetAllColors();
  /// The table selection page of a data compare project; nullptr for other kinds.
  TfDataSelection* DataSelection = nullptr;
  TfDataWizard* FDataWizard = nullptr;
  /// The test of a side ended (message 11056).
  void TestDone(TSide Side);
  bool RunningTestSrc = false;
  bool RunningTestTgt = false;

  TProjectListItem* CurPMItem = nullptr;
  TfDataSource* Source = nullptr;
  TfDataSource* Target = nullptr;
  TfMapAndFilter* MapAndFilter = nullptr;
  TfSchemaFilter* SchemaFilter = nullptr;
  TfProjectOptions* POptions = nullptr;
  TfOnCompletion* OnCompletion = nullptr;
  bool ForceMapRefresh = false;

  // Controls.
  QWidget* PM = nullptr;
  QPushButton* bRun = nullptr;
  QPushButton* bSave = nullptr;
  QLabel* lAutoSave = nullptr;
  QWidget* pBasePanel = nullptr;
  QLabel* lBaseCaption = nullptr;
  TTitlePanel* pProject = nullptr;
  QWidget* pHead = nullptr;
  QComboBox* cbProjectType = nullptr;
  QLabel* lHint = nullptr;
  QLineEdit* eProjectName = nullptr;
  QComboBox* cbProjectGroup = nullptr;
  QPushButton* bGroupAdd = nullptr;
  QComboBox* cbPlay = nullptr;
  QWidget* pProjectError = nullptr;
  QLabel* lProjectError = nullptr;
  QWidget* pDetail = nullptr;
  TLTabBar* ProjectTabs = nullptr;
  QStackedWidget* pTabCards = nullptr;
  QWidget* ConnectCard = nullptr;
  QWidget* pSource = nullptr;
  QWidget* pTarget = nullptr;
  QPushButton* bSourceTest = nullptr;
  QPushButton* bCopy = nullptr;
  QPushButton* bSwap = nullptr;
  QPushButton* bTargetTest = nullptr;
  QWidget* pDCSettings = nullptr;
  QLabel* lDCInfo = nullptr;
  QPushButton* bChange = nullptr;
  QAction* aRunEdit = nullptr;
  QAction* aSaveProject = nullptr;
  QAction* aNewGroup = nullptr;
  QAction* aSwap = nullptr;
  QAction* aCopy = nullptr;
  QAction* aChangeDataCompare = nullptr;
  QAction* aChangeToSchemaCompare = nullptr;
  QAction* aChangeToDataCompare = nullptr;
  QAction* aChangeToSchemaViewProject = nullptr;
  QAction* aTestSource = nullptr;
  QAction* aTestTarget = nullptr;
  QAction* aToggleDriver = nullptr;

  /// Handles the root widget's events (messages, keys, resize); true when consumed.
  bool HandleEvent(QEvent* Event);

  /// The top band's bottom border, in the colour layout's border colour.
  void SetBandBorderColor(TColor Colour);
  QColor BandBorderColour() const;

private:
  void BuildForm(QWidget* Host);
  void BuildHeader();
  void BuildConnectCard();
  void BuildTabs();
  void BuildMenus();
  QAction* AddAction(const char* Name, const char* Caption, const char* Hint, const char* Shortcut,
                     std::function<void()> Handler);
  void ProjectLoaded();
  void DuplicateProject(TProjectListItem* Old);
  void LoadTypeAndSound();
  void SetupChangedProject(TProjectType NewType);
  void InitTabContent();
  void InitMappingPage();
  void InitSchemaFilterPage();
  void InitProjectOptions();
  void InitOnCompletion();
  void InitDataSelection();
  /// Frees the table selection page, leaving the project to a load that still runs.
  void DropDataSelection();
  // The table selection card's part in the editor's own events. They are defined with the data
  // views (which come after the project views), beside the card's making.
  /// A schema load still writing into the project keeps it until the load's end report.
  void KeepProjectForDataLoad();
  void DataSettingsChange();
  void DataConnectionChanged();
  void DataCardShown();
  void DataCardFocus();
  /// Leaving the connection card: details changed in a frame tell the cards (message 11060).
  void ReportConnectChanges();
  void UpdateTabMarkers();
  void SetCaption();
  void SetTitle();
  void SetAllColors();
  bool ChangeProjectToNewType(TProjectType NewType);
  bool TabSelecting(TEditTab From, TEditTab To);
  void TabSelected(TEditTab Id);
  void PositionOptions(QWidget* Page, QWidget* Card);
  TfDataSource* MakePanel(TBaseConnection* Connection, bool IsTarget);
  void SaveDone(TStatusResult AStatus);
  /// What waited for the save goes on: the close, or else the run.
  void GoOnAfterSave();
  void CloseAfterSave();
  void RunAfterSave();
  void ApplyNameCheckToast(const std::string& Typed);
  bool IsCompareType() const;
  TPreferences* Prefs() const;
  TProjectFilesManager* FilesMgr() const;

  TTabManager& FTabs;
  TTabItem& FTab;
  QPointer<QWidget> FRoot;
  bool FLookChangePending = false;
  QList<QMenu*> FMainMenus;
  std::unique_ptr<TBaseProject> FProject;
  /// The copy the save command writes; the command's callback shares it, so it outlives an
  /// editor closed while the save runs.
  std::shared_ptr<TBaseProject> FSaveCopy;
  TProjectType FProjectType = TProjectType::ptSchemaCompare;
  TManagePreferences* FPreferences = nullptr;
  bool FIsSaving = false;
  TStatusResult FLastSaveStatus = TStatusResult::srNone;
  bool FStopAutoSave = false;
  /// A run, or a close, waits for the save under way.
  bool FRunWhenSaved = false;
  bool FCloseWhenSaved = false;
  /// The close's save has ended: the next close query goes without another.
  bool FClosingSaved = false;
  bool FormClosing = false;
  bool FDestroying = false;
  bool ChangingProject = false;
  bool FShownOnComAlert = false;
  bool FSelecting = false;
  /// The sound entry was picked by the user (a stored value outside the list is kept until then).
  bool FSoundEdited = false;
  TEditTab FCurrentTab = TEditTab::etConnection;
  std::string FCaption = "Edit Project";
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

} // namespace orv::ui
