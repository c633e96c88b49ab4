#include "ui/schema/schema_compare.h"

#include "app/control_unit.h"
#include "compare/compare_results.h"
#include "core/base_object.h"
#include "core/diagnostics.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/string_list.h"
#include "model/file_schema.h"
#include "model/on_completion.h"
#include "project/schema_option_families.h"
#include "exec/report/base_print.h"
#include "exec/schema_run_log.h"
#include "model/connection.h"
#include "model/definitions.h"
#include "model/filter_list.h"
#include "model/schema.h"
#include "model/sqlserver/sql_table.h"
#include "project/layouts.h"
#include "project/options.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "script/script_manager.h"
#include "script/script_registry.h"
#include "ui/base/window_events.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/dialog_services_dimmer.h"
#include "ui/dialogs/run_flow.h"
#include "ui/schema/compare_display.h"
#include "ui/schema/compare_filter_bar.h"
#include "ui/schema/layout_text.h"
#include "ui/widgets/tab_bar.h"
#include "ui/widgets/larch_cmp_panel.h"
#include "ui/schema/results_view.h"
#include "ui/schema/schema_compare_view.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>

#include <QtCore/QDate>
#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace orv::ui {

namespace {

QString QS(const std::string& Text) { return QString::fromStdString(Text); }

constexpr int kToastMs = 6000;

// A snapshot, a backup or a script folder: a target that no script is run against.
bool IsFileTarget(const TBaseConnection* Connection) {
  if (!Connection)
    return false;
  const TConnectType kind = Connection->ConnectType();
  return kind == TConnectType::ctSnapshot || kind == TConnectType::ctBackup || kind == TConnectType::ctFolder;
}

bool IsLiveConnect(const TBaseConnection* Connection) {
  if (!Connection)
    return false;
  switch (Connection->ConnectType()) {
  case TConnectType::ctSQLServer:
  case TConnectType::ctOracle:
  case TConnectType::ctMySQL:
  case TConnectType::ctPostgres: return true;
  default: return false;
  }
}

// The hourglass for as long as the scope lasts, restored on every path out of it.
class TCompareWaitCursor {
public:
  TCompareWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TCompareWaitCursor() { QApplication::restoreOverrideCursor(); }
  TCompareWaitCursor(const TCompareWaitCursor&) = delete;
  TCompareWaitCursor& operator=(const TCompareWaitCursor&) = delete;
};

} // namespace

// ---- Making ----

TfSchemaCompare::TfSchemaCompare(TTabManager& Tabs, TTabItem& Tab, QWidget* Host)
    : FTabs(Tabs), FTab(Tab), FModel(std::make_unique<TResultsModel>()) {
  FFocusTimer.setInterval(25);
  BuildWidgets(Host);
}

TfSchemaCompare::~TfSchemaCompare() {
  FDestroying = true;
  FClosing = true;
  FFocusTimer.stop();
  QObject::disconnect(&FFocusTimer, nullptr, nullptr, nullptr);
  if (FDimmer)
    Dlg().ClearDim(FDimmer);
  if (FTree)
    FTree->setModel(nullptr);
  delete FRoot.data();
}

QWidget* TfSchemaCompare::Widget() const { return FRoot; }

QAction* TfSchemaCompare::AddAction(const char* Name, const char* Caption, const char* Hint,
                                    const QKeySequence& Key, std::function<void()> Handler) {
  return FActions.Add(Name, Caption, Hint, Key, std::move(Handler));
}

QToolButton* TfSchemaCompare::AddButton(const char* Name, QAction* Action) {
  return FActions.AddButton(FPM, Name, Action);
}

void TfSchemaCompare::BuildWidgets(QWidget* Host) {
  FRoot = new TSchemaCompareView(*this, Host);
  FActions.SetOwner(FRoot);
  FRoot->setObjectName("fSchemaCompare");
  FRoot->setWindowTitle("Schema Compare");
  auto* column = new QVBoxLayout(FRoot);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  FPM = new QWidget(FRoot);
  FPM->setObjectName("PM");
  FPM->setFixedHeight(65);
  auto* tools = new QHBoxLayout(FPM);
  tools->setContentsMargins(5, 5, 5, 5);
  tools->setSpacing(5);
  column->addWidget(FPM);

  auto* results = new QWidget(FRoot);
  results->setObjectName("pResults");
  auto* results_column = new QVBoxLayout(results);
  results_column->setContentsMargins(0, 0, 0, 0);
  results_column->setSpacing(0);
  column->addWidget(results, 1);
  FResultsCaption = new QLabel(results);
  FResultsCaption->setObjectName("lResultsCaption");
  FResultsCaption->setAlignment(Qt::AlignCenter);
  FResultsCaption->hide();
  results_column->addWidget(FResultsCaption, 1);

  FInfo = new QWidget(results);
  FInfo->setObjectName("gpInfo");
  // The names and counts in one row; while the direction is switched its warning in a second.
  auto* info_rows = new QVBoxLayout(FInfo);
  info_rows->setContentsMargins(8, 4, 8, 4);
  info_rows->setSpacing(2);
  auto* info = new QHBoxLayout;
  info->setContentsMargins(0, 0, 0, 0);
  info_rows->addLayout(info);
  FProjectLabel = new QLabel(FInfo);
  FProjectLabel->setObjectName("lProject");
  info->addWidget(FProjectLabel);
  info->addSpacing(12);
  FSourceLabel = new QLabel(FInfo);
  FSourceLabel->setObjectName("lSource");
  info->addWidget(FSourceLabel);
  FTargetLabel = new QLabel(FInfo);
  FTargetLabel->setObjectName("lTarget");
  info->addWidget(FTargetLabel);
  info->addSpacing(16);
  FSelected = new QLabel(FInfo);
  FSelected->setObjectName("lSelected");
  info->addWidget(FSelected);
  FWarnSwitch = new QLabel("Deploying changes affects Source DB", FInfo);
  FWarnSwitch->setObjectName("lWarnSwitch");
  FWarnSwitch->hide();
  auto* warn_row = new QHBoxLayout;
  warn_row->setContentsMargins(0, 0, 0, 0);
  warn_row->setSpacing(6);
  warn_row->addStretch();
  warn_row->addWidget(FWarnSwitch);
  warn_row->addStretch();
  info_rows->addLayout(warn_row);
  info->addStretch();
  FDoingOC = new QLabel(FInfo);
  FDoingOC->setObjectName("lDoingOC");
  FDoingOC->setStyleSheet("color: #c00000;");
  FDoingOC->hide();
  info->addWidget(FDoingOC);
  results_column->addWidget(FInfo);

  auto* split = new QSplitter(Qt::Vertical, results);
  FSplit = split;
  split->setObjectName("MainSplit");
  results_column->addWidget(split, 1);
  FTree = new TResultsTree(split);
  FTree->setObjectName("vtResults");
  FTree->setModel(FModel.get());
  FDelegate = new TResultsDelegate(*FModel, *FTree);
  FTree->setItemDelegate(FDelegate);
  FDetails = new QWidget(split);
  FDetails->setObjectName("pDetails");
  auto* details = new QVBoxLayout(FDetails);
  FDetailsCaption = new QLabel("Nothing Selected", FDetails);
  FDetailsCaption->setObjectName("lDetailsCaption");
  FDetailsCaption->setAlignment(Qt::AlignCenter);
  details->addWidget(FDetailsCaption);
  split->setStretchFactor(0, 2);
  split->setStretchFactor(1, 3);
  split->setSizes({300, 420});

  FModel->TypeName = [this](const TResult& Row) {
    std::string name = RowObjectTypeName(&Row, false);
    return name.empty() ? RowObjectTypeName(&Row, true) : name;
  };
  FTree->OnKey = [this](QKeyEvent* Event) { return TreeKey(Event); };
  FTree->OnCellPress = [this](const QModelIndex& Index, QPoint At, Qt::KeyboardModifiers Modifiers) {
    CellPress(Index, At, Modifiers);
  };
  FTree->OnDoubleClick = [this](const QModelIndex& Index) {
    if (FModel->IsGroupRow(Index)) {
      SetNewFocusGroup(Index.row());
      ToggleCurrentGroup();
    }
  };
  FTree->OnResized = [this] { Resized(); };
  auto* header = static_cast<TResultsHeader*>(FTree->header());
  header->OnClick = [this](int Column, int X, Qt::KeyboardModifiers Modifiers) { HeaderClick(Column, X, Modifiers); };
  header->OnRightPress = [this](int Column) { HeaderRightPress(Column); };
  // The user sizing a column: the Type column's width is kept for this load on wide trees, the
  // others mark the widths as the user's own.
  QObject::connect(header, &QHeaderView::sectionResized, FRoot, [this](int Column, int, int NewSize) {
    if (FApplyingColumns || FPending || !FLayout)
      return;
    if (Column == 0 && FTree->viewport()->width() > 1024)
      FSessionColZeroSize = NewSize;
    if (Column >= 1 && Column <= 4 && !FSaveLayoutOff)
      FLayout->ManualColumnsSz = true;
    SaveLayout();
  });
  QObject::connect(header, &QHeaderView::sectionMoved, FRoot, [this] {
    if (!FApplyingColumns)
      SaveLayout();
  });
  QObject::connect(split, &QSplitter::splitterMoved, FRoot, [this] {
    if (!FLayout || FPending)
      return;
    FLayout->ManualVSplit = true;
    SaveLayout();
  });
  QObject::connect(&FFocusTimer, &QTimer::timeout, FRoot, [this] { FocusTimerTick(); });

  // The tools: every action of the tab, each with its button or key.
  AddButton("bSync", AddAction("aScript", "Script", "Generate and show deployment script for the target database.",
                               QKeySequence(Qt::Key_F9), [this] { Script(); }));
  AddButton("bRefresh", AddAction("aRefresh", "Refresh", "Refresh the comparison by reloading the schema and comparing",
                                  QKeySequence(Qt::Key_F5), [this] { Refresh(); }));
  BuildPrintTools();
  AddButton("bEditProject",
            AddAction("aEdit", "Edit",
                      "Open an Edit Project tab.\r\n\r\nChanges made to the edit project are not automatically "
                      "reflected here. \r\nAfter saving the changes click Refresh.",
                      QKeySequence(Qt::CTRL | Qt::Key_E), [this] { Edit(); }));
  AddButton("bCheck", AddAction("aCheck", "Check All", "Check all scriptable items", {}, [this] { CheckAll(); }));
  QToolButton* uncheck =
      AddButton("bUnCheck", AddAction("aUnCheck", "Decheck All", "Decheck all scriptable items", {}, [this] { UncheckAll(); }));
  uncheck->setToolTip("Uncheck all scriptable items");
  QAction* depend = AddAction(
      "aIgnoreDepend", "Depend",
      "Some script actions may depend upon other unselected objects and their related changes for a successful "
      "deployment.\rWhen Depend is ON then SQL Larch will automatically script all objects needed for a successful "
      "deployment. This is regardless of whether you have selected the object for sync.\rSwitch depend to OFF to "
      "script only selected objects.\rBy default a dependent DROP will not be scripted unless Allow Drop is active.",
      {}, [this] { SetIgnoreDepend(Action("aIgnoreDepend")->isChecked()); });
  depend->setCheckable(true);
  AddButton("bIgnoreDep", depend);
  QAction* drops = AddAction("aAllowDrop", "Allow Drop", "This applies when Depend is ON and to unselected objects.", {},
                             [this] { SetAllowDrops(Action("aAllowDrop")->isChecked()); });
  drops->setCheckable(true);
  AddButton("bAllowDrops", drops);
  AddButton("bSingleScript", AddAction("aSingleScript", "Single", "", QKeySequence(Qt::SHIFT | Qt::Key_F9),
                                       [this] { SingleScript(); }));
  QAction* snapshot = AddAction("aSnapshot", "Snapshot", "Save databases as XML snapshots that can be compared", {}, [] {});
  QToolButton* snap_button = AddButton("bSnapshot", snapshot);
  auto* pop_snap = new QMenu(snap_button);
  pop_snap->setObjectName("popSnap");
  QAction* source_snap = AddAction("aSaveSrcSnap", "Save Source Snapshot", "", {}, [this] { SaveSideSnapshot(true); });
  QAction* target_snap = AddAction("aSaveTgtSnap", "Save Target Snapshot", "", {}, [this] { SaveSideSnapshot(false); });
  pop_snap->addAction(source_snap);
  pop_snap->addAction(target_snap);
  QObject::connect(snapshot, &QAction::triggered, FRoot, [pop_snap, snap_button] {
    pop_snap->popup(snap_button->mapToGlobal(QPoint(-15, snap_button->height())));
  });
  QToolButton* direction = AddButton(
      "bDirection", AddAction("aDirection", "Change Direction", "Change sync direction", {}, [this] { ChangeDirection(); }));
  direction->setToolTip("Change sync direction\r\n\r\nInstead of the default Source to Target sync script\r\nthis will "
                        "create a script to update the Source.");
  AddButton("bLog", AddAction("aLog", "Log", "Save Compare Log File", {}, [this] { SaveLog(); }));
  ShowToolCommand("bLog", false);
  BuildPanelTools();
  AddButton("bExpandContract", AddAction("aExpandContract", "Expand", "Toggle expand or contract groups", {},
                                         [this] { ToggleExpandAll(); }));
  AddAction("aECNode", "Expand Group", "Toggle expand or contract current group", {}, [this] { ToggleCurrentGroup(); });
  AddAction("mSwitch", "Switch Windows", "", QKeySequence(Qt::Key_F7), [this] {
    if (FTree->hasFocus() && FDetails->isVisible())
      FDetails->setFocus();
    else
      FTree->setFocus();
  });
  AddAction("aGroupNone", "No Grouping", "", {}, [this] { ChangeGroupStyle(0); });
  AddAction("aGroupObjects", "Group by Object", "", {}, [this] { ChangeGroupStyle(1); });
  AddAction("aGroupDifferences", "Group by Difference", "", {}, [this] { ChangeGroupStyle(2); });
  static_cast<QHBoxLayout*>(FPM->layout())->addStretch();
  // The counts of each kind of result, right-aligned: not in target, different, not in source, equal.
  const std::pair<const char*, int> counts[] = {{"iAdded", 2}, {"iDiff", 3}, {"iDelete", 1}, {"iSum", 0}};
  for (const auto& [name, image] : counts) {
    auto* count = new QToolButton(FPM);
    count->setObjectName(name);
    count->setIcon(SmallImage(image));
    count->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    count->setAutoRaise(true);
    count->setText(" 0");
    FPM->layout()->addWidget(count);
    FActions.Register(name, count);
  }
  FActions.Button("iSum")->setToolTip("Number of objects that are the same");
  FActions.Button("iDiff")->setToolTip("Number of objects that differ\r\nClick to filter and hide this difference type.");
  FActions.Button("bSingleScript")->hide();
  FFilterBar = new TCompareFilterBar(*this);
  ArrangeToolBar();
  BuildMainMenus();
  FRoot->hide();
}

QAction* TfSchemaCompare::Action(const std::string& Name) const { return FActions.Action(Name); }

QToolButton* TfSchemaCompare::Button(const std::string& Name) const { return FActions.Button(Name); }

TSchemaCompareProject* TfSchemaCompare::Project() const {
  return dynamic_cast<TSchemaCompareProject*>(FTab.Project.get());
}

TBaseProject* TfSchemaCompare::GetCurrentProject() const { return FLoaded ? FTab.Project.get() : nullptr; }

void TfSchemaCompare::SetActionsEnabled(bool Value) {
  FActions.SetAllEnabled(Value);
}

void TfSchemaCompare::Show() {
  TTabForm::Show();
  if (FRoot)
    FRoot->show();
}

void TfSchemaCompare::Hide() {
  TTabForm::Hide();
  if (FRoot)
    FRoot->hide();
}

std::string TfSchemaCompare::WaitText() const {
  return FDimmer ? FDimmer->WaitText() : std::string();
}

std::string TfSchemaCompare::SelectedText() const { return FSelected->text().toStdString(); }
std::string TfSchemaCompare::OnCText() const { return FDoingOC->isVisibleTo(FRoot) ? FDoingOC->text().toStdString() : std::string(); }

// ---- Lifecycle ----

void TfSchemaCompare::FormInit(TProjectListItem* Entry, TManagePreferences* Preferences) {
  FEntry = Entry;
  SetCancelCmd(false);
  FSystemSettings = Preferences ? Preferences->Preferences() : nullptr;
  const bool single = FSystemSettings && FSystemSettings->GeneralSettings()->AllowSingleFeature;
  Action("aSingleScript")->setVisible(single);
  Pending(false);
}

void TfSchemaCompare::SetCancelCmd(bool Value) {
  FCancelCmd = Value;
  if (FEntry)
    FTabs.SetTabAsActionDone(FEntry, TTabType::ttNA);
}

void TfSchemaCompare::UpdateCaption() {
  FCaption = "SC";
  std::string hint = "Comparing two schema";
  const TSchemaCompareProject* project = Project();
  const TBaseConnection* source = project ? project->SourceConnection() : nullptr;
  const TBaseConnection* target = project ? project->TargetConnection() : nullptr;
  if (FSystemSettings && FSystemSettings->GeneralSettings()->TabDisplay == 1 && FEntry)
    FCaption = fmt::format("SC: {}", FEntry->ProjectName);
  else if (source && target)
    FCaption = fmt::format("SC: {} - {}", source->ShortDisplayName(), target->ShortDisplayName());
  if (source && target)
    hint = fmt::format("Schema Compare: {} - {}", source->DisplayName(), target->DisplayName());
  if (FRoot) {
    FRoot->setWindowTitle(QS(FCaption));
    FRoot->setToolTip(QS(hint));
  }
}

void TfSchemaCompare::Pending(bool AsRefresh) {
  TDlg::HideButtons(FPM, true);
  if (AsRefresh)
    QCoreApplication::processEvents();
  SetActionsEnabled(false);
  if (!FDimmer)
    FDimmer = Dlg().DimWithMsg(FRoot, "Waiting for compare...", true);
  else
    FDimmer->ShowWaitMsg("Waiting for compare...", true);
  FPending = true;
  FNoSync = false;
  SetToolStates();
  if (AsRefresh) {
    FWaitingRefresh = true;
    ClearResultsView(true, true);
    if (FEntry) {
      if (!FEntry->SwitchActive)
        FEntry->DidSwitch = false;
      FEntry->ResetVariables(true);
    }
    return;
  }
  FInfo->hide();
  FTree->hide();
  FDetails->hide();
  UpdateCaption();
}

void TfSchemaCompare::Flow(int, TCUAction, TConnectSide, const std::string& Msg, const TBaseProject*,
                           TStatusResult AStatus, bool& DoCancel, int64_t CurPos, int64_t TotalCount) {
  DoCancel = FCancelCmd;
  if (FClosing || FCancelCmd || !FDimmer || Msg.empty())
    return;
  ShowRunFlow(FTabs, FEntry, *FDimmer, Msg, AStatus, CurPos, TotalCount);
}

void TfSchemaCompare::FailurePath(TCUAction Action, const std::string& Text, TStatusResult Status) {
  if (Action == TCUAction::taSwitch && FSwitchRequestPending && FEntry) {
    FEntry->SwitchActive = FSwitchRequestPriorState;
    ApplySwitchState();
    FSwitchRequestPending = false;
  }
  if (!FEntry)
    return;
  if (!Text.empty()) {
    FEntry->SetStatus(TItemStatus::psLoadFailed, Text);
    FTabs.ShowPMAlert(FEntry, Text, Status, TTabAction::taClose, TTabType::ttNA);
  } else {
    FTabs.ShowPMAlert(FEntry, "Internal error", Status, TTabAction::taClose, TTabType::ttNA);
  }
}

void TfSchemaCompare::ThreadDone(int, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                                 const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) {
  if (Action == TCUAction::taSaveSnapshot) {
    // A snapshot runs beside nothing else and its end only tells how it went: it never ends
    // the waiting of another command.
    FSnapshotRunning = false;
    if (FClosing)
      return;
    if (AStatus == TStatusResult::srCmdFail || AStatus == TStatusResult::srCmdFailErr)
      Dlg().Toast(CommandText(Data, "The snapshot could not be saved"), kToastMs);
    else
      Dlg().Toast(ConnectSide != TConnectSide::csiSource ? "Target Snapshot saved" : "Source Snapshot saved", kToastMs);
    UpdateCommandActions();
    return;
  }
  FThreadRunning = false;
  if (FClosing)
    return;
  try {
    DoCancel = FCancelCmd;
    if (!FEntry) {
      Dlg().Toast("Missing project manager item after finishing Schema Compare", kToastMs);
      return;
    }
    const std::string text = CommandText(Data);
    if (FDimmer) {
      Dlg().ClearDim(FDimmer);
      FDimmer = nullptr;
    }
    TDlg::HideButtons(FPM, false);
    // Log and Alerts come back only for a load that has log lines or alerts.
    ShowToolCommand("bLog", false);
    ShowToolCommand("bAlerts", false);
    SetActionsEnabled(true);
    FTabs.SetTabAsActionDone(FEntry, TTabType::ttNA);
    if (!AProject || !Project() || FCancelCmd) {
      FailurePath(Action, text, AStatus);
      return;
    }
    FEntry->Running = false;
    FEntry->LastRun = NowAsDateTime();
    FEntry->UpdateMsg.clear();
    if (Action == TCUAction::taEditProject) {
      FTabs.CloseTabByItem(FEntry, TTabType::ttSchemaCompare);
      FTabs.EditProjectEditTab(FEntry);
      return;
    }
    if (IsFailureStatus(AStatus)) {
      FailurePath(Action, text, AStatus);
      return;
    }
    FEntry->ItemStatus = TItemStatus::psLoadDone;
    FEntry->RunStyle = TRunStyle::rsNormal;
    const bool single = FSystemSettings && FSystemSettings->GeneralSettings()->AllowSingleFeature;
    this->Action("aSingleScript")->setVisible(single);
    FActions.Button("bSingleScript")->setVisible(single);
    FLoaded = true;
    if (Action == TCUAction::taSwitch)
      FSwitchRequestPending = false;
    Load();
    FTabs.ShowPMAlert(FEntry, text, AStatus, TTabAction::taSelect, TTabType::ttNA);
    if (FRoot)
      PostWindowMessage(FRoot, wmPMSelected);
  } catch (const std::exception& e) {
    // Whatever showing the finished run raises (the tabs, the load of its results): this ends
    // a command's message on the window's thread, which an exception must not leave; the
    // entry keeps what it had and the user is told the results are not all shown.
    AddCaughtDiagnostic("schema compare", "Showing a finished comparison failed",
                        TDiagnosticTell::dtTellUser);
    Dlg().Toast(std::string("The comparison's results could not be shown: ") + e.what(), kToastMs);
  }
}

void TfSchemaCompare::MakeScriptManagers() {
  FSMSource.reset();
  FSMTarget.reset();
  TSchemaCompareProject* project = Project();
  TSchema* source = project ? project->SourceSchema() : nullptr;
  TSchema* target = project ? project->TargetSchema() : nullptr;
  if (!source || !target)
    return;
  const TLoadType kind = source->GetSchemaType();
  auto make = [&](TSchema* From, TSchema* To, bool DetectSource) -> std::unique_ptr<TScriptManager> {
    try {
      std::unique_ptr<TScriptManager> manager = ScriptRegistry().CreateManager(kind, From, To, FSystemSettings, DetectSource);
      if (!manager)
        return manager;
      if (project->Options())
        manager->SetOptions(project->Options());
      manager->BasicMode = true;
      manager->GenScriptMode = TGenScriptMode::gsmDisplay;
      manager->ScriptHintMode = THintMode::hmAsComment;
      return manager;
    } catch (const std::exception&) {
      // A manager that cannot be made or set up (its options, its registry): the tab then
      // shows no definitions for that side, which is no reason to stop it opening.
      AddCaughtDiagnostic("schema compare", "A script manager for the definitions could not be made");
      return nullptr;
    }
  };
  // Only the SQL Server target manager detects its own source.
  const bool sql = kind == TLoadType::ltSQLServer;
  FSMSource = make(source, target, false);
  FSMTarget = make(target, source, sql);
  if (FSMSource && sql && target->GetSchemaType() == TLoadType::ltSQLServer && target->SchemaLevel() < source->SchemaLevel())
    FSMSource->GenScriptAs = target->SchemaLevel();
}

void TfSchemaCompare::Load() {
  if (!FRoot)
    return;
  FRoot->setUpdatesEnabled(false);
  try {
    FPM->show();
    TSchemaCompareProject* project = Project();
    if (!FEntry || !project) {
      FRoot->setUpdatesEnabled(true);
      return;
    }
    if (!project->SourceSchema() || !project->TargetSchema()) {
      FEntry->SetStatus(TItemStatus::psLoadFailed,
                        !project->SourceSchema() ? "Source Schema failed to load" : "Target Schema failed to load");
      FRoot->setUpdatesEnabled(true);
      return;
    }
    FNoSync = false;
    FActiveSortCol = 0;
    FActiveSortDir = false;
    FResultsCaption->hide();
    FEntry->Updated = false;

    // The layout of this entry from the layout file, else one of the tab's own.
    FLayout = nullptr;
    if (FTabs.ProjectFilesMgr)
      if (TSystemLayoutCfg* system = FTabs.ProjectFilesMgr->SysLayout())
        if (TCompareLayouts* layouts = system->CompareLayoutsList())
          FLayout = layouts->GetProjectLayout(FEntry->ID);
    if (!FLayout) {
      if (!FOwnLayout)
        FOwnLayout = std::make_unique<TCompareLayout>();
      FLayout = FOwnLayout.get();
    }
    FCompareFilter = FEntry->FilterList();
    if (FCompareFilter) {
      if (!FEntry->FilterListUsed) {
        FEntry->FilterListUsed = true;
        if (!FCompareFilter->Persist) {
          FCompareFilter->Persist = FSystemSettings && FSystemSettings->GeneralSettings()->AutoPersistFilters;
          FCompareFilter->Reset();
        }
      }
      if (!FCompareFilter->Persist && !FWaitingRefresh)
        FCompareFilter->Reset();
    }
    FCurrentTotalSelected = 0;
    FPending = false;
    FIsOnCompletion = false;
    FDispOnComp = false;

    if (FTree->viewport()->width() > FSessionColZeroSize)
      FSessionColZeroSize = 140;
    FInfo->show();
    FTree->show();
    FDetails->show();
    Action("aIgnoreDepend")->setChecked(FEntry->IgnoreDependents);
    Action("aAllowDrop")->setChecked(FEntry->AllowDependDrops);
    // Leaving the switched mode ends a history run's automatic script; a run that was never
    // switched keeps it, or no run from the history would ever script its differences.
    const bool history = FEntry->AsHistory;
    ApplySwitchState();
    if (!FEntry->SwitchActive)
      FEntry->AsHistory = history;
    Action("aSaveSrcSnap")->setEnabled(IsLiveConnect(project->SourceConnection()));
    Action("aSaveTgtSnap")->setEnabled(IsLiveConnect(project->TargetConnection()));
    MakeScriptManagers();
    MakeReportWriter();
    LoadAlerts();
    SetGridColours();
    MakeDisplay(true);
    UpdateCaption();

    RebuildResults();
    {
      // The note says what the wait is for; the filter run's own count replaces it.
      TCompareWaitCursor wait;
      ShowPreparingFilters();
      ReinstateUnSelected(FRows, FEntry);
      FFilterBar->Loaded();
      ApplyRowVisibility();
      SetFilterNote(FFilterBar->TotalFiltered());
    }
    if (FLayout->ExpandAll)
      ExpandContract(0);
    if (FLayout->SaveSort)
      GoSort(std::abs(FLayout->ResultsSort) - 1, FLayout->ResultsSort < 0, false);
    DisplayTotalChecked();
    SetStatus();
    MakeFirstFocusNode(false);
    FWaitingRefresh = false;
    UpdateCommandActions();
    TOnCompletion* completion = project->OnCompletion();
    if (!FEntry->PreventOnComp && completion && completion->Active && !FEntry->IsOnCComplete)
      LockForOmComp(false);
    if (!FEntry->PreventOnComp && !FEntry->IsOnCComplete && FEntry->RunStyle == TRunStyle::rsNormal) {
      GenerateLog(false);
      FEntry->ErrorState = FRows.Total - FRows.TotalSame;
    }
    SetToolStates();
    // A run asked for from the history scripts its checked rows at once, unless On Completion
    // takes over; a target that is a file takes no script, and the load ends there.
    if (!FEntry->SwitchActive && FEntry->AsHistory && !(completion && completion->Active) &&
        Action("aScript")->isEnabled() && FCurrentTotalSelected > 0) {
      if (IsFileTarget(project->TargetConnection())) {
        FRoot->setUpdatesEnabled(true);
        return;
      }
      GenSync();
    }
    if (FCurrentTotalSelected == 0)
      FEntry->AsHistory = false;
    // A refresh a command-line request asked for adds its log to the one already written.
    if (FEntry->RunStyle == TRunStyle::rsRefreshSchema && !FEntry->IsOnCComplete && FEntry->AsCmdDone) {
      const bool append = completion && completion->AppendLog;
      if (completion)
        completion->AppendLog = true;
      GenerateLog(false);
      if (completion)
        completion->AppendLog = append;
    }
    FLastKnownWidth = FRoot->width();
  } catch (const std::exception&) {
    // Whatever filling the results raises: a load that fails leaves the tab as far as it
    // came, and the window must be unlocked below, so it goes no further than the record.
    AddCaughtDiagnostic("schema compare", "Loading the comparison's results failed",
                        TDiagnosticTell::dtTellUser);
  }
  FRoot->setUpdatesEnabled(true);
}

void TfSchemaCompare::PMSelected() {
  FSaveLayoutOff = false;
  try {
    if (!FRoot || !FRoot->isVisible() || !FSystemSettings || FPending || FModel->rowCount() == 0)
      return;
    if (TResult* row = FocusedRow(); row && row->Visible) {
      ShowResult(row);
      if (FTree->isVisible())
        FTree->setFocus();
    } else {
      MakeFirstFocusNode(false);
    }
  } catch (const std::exception&) {
    // Showing the focused result as the tab comes forward, from a window message: the tab
    // stays shown without its details, and an exception must not cross Qt.
    AddCaughtDiagnostic("schema compare", "Showing the focused result failed");
  }
}

void TfSchemaCompare::LockForOmComp(bool DoRelease) {
  // Every tool that changes the results or starts a command; the ones a build lacks are left out.
  static const char* const kButtons[] = {"bPrint",  "bSnapshot",       "bEditProject", "bIgnoreDep", "bAllowDrops",
                                         "bCheck",  "bUnCheck",        "bDisplayOptions", "bFilter", "bNext",
                                         "bPrev",   "iSum",            "iDelete",      "iDiff",      "iAdded",
                                         "bDirection"};
  if (!DoRelease) {
    Action("aSingleScript")->setEnabled(false);
    Action("aScript")->setEnabled(false);
    Action("aRefresh")->setEnabled(false);
    for (const char* name : kButtons)
      if (QToolButton* button = Button(name))
        button->setEnabled(false);
    // Red that reads on the look's background.
    FDoingOC->setStyleSheet(FRoot->palette().color(QPalette::Window).lightness() < 128 ? "color: #FF7A7A;"
                                                                                      : "color: #C00000;");
    FDoingOC->setText("Running On Completion Events");
    FDoingOC->show();
    FDispOnComp = true;
    SetInfoLayoutSizes();
    FInfo->repaint();
    return;
  }
  if (!FNoSync) {
    Action("aScript")->setEnabled(true);
    Action("aSingleScript")->setEnabled(!(FEntry && FEntry->SwitchActive));
  }
  Action("aRefresh")->setEnabled(true);
  for (const char* name : kButtons)
    if (QToolButton* button = Button(name))
      button->setEnabled(true);
  FActions.Button("bPrint")->setEnabled(FPrint != nullptr);
  FDoingOC->hide();
  FDispOnComp = false;
  SetInfoLayoutSizes();
}

bool TfSchemaCompare::ScriptRunning() const {
  return FEntry && (FEntry->GeneratingScript || FEntry->Scripting || FEntry->DataScripting);
}

void TfSchemaCompare::Refresh() {
  if (FClosing || FCancelCmd || !FEntry || FPending || FThreadRunning || !Action("aRefresh")->isEnabled() ||
      FTabs.ClosingApplication())
    return;
  if (FEntry->Scripting) {
    Dlg().MsgOk(FRoot,
                "A script is currently executing and refresh may result in unexpected data loss. Either wait for "
                "the script to finish or close the active script tab",
                mtWarning, "Script Running");
    return;
  }
  TTabBarItem* bar = FTabs.FindActiveTabBarItem(FEntry, {TTabType::ttSchemaCompare});
  if (!bar)
    return;
  FEntry->RunStyle = TRunStyle::rsRefreshSchema;
  Pending(true);
  if (FClosing || FCancelCmd)
    return;
  FLoaded = true;
  try {
    FTabs.RefreshProjectTab(bar);
  } catch (const std::exception& e) {
    // The tabs refuse or fail to start the refresh (a command action, from Qt): the user is
    // told why, and the tab stays as it is.
    Dlg().Toast(e.what(), kToastMs);
  }
}

void TfSchemaCompare::Edit() {
  if (!FPending && FEntry)
    FTabs.EditProjectEditTab(FEntry);
}

bool TfSchemaCompare::ScriptExecute() {
  if (!FRoot)
    return false;
  Script();
  return true;
}

void TfSchemaCompare::ShowOnCStatus(const std::string& Text, bool End) {
  if (FRoot)
    PostWindowMessage(FRoot, wmOnCStatus, std::string(Text), 0, End ? 1 : 0);
}

void TfSchemaCompare::ScriptExecuted() {
  if (FRoot)
    PostWindowMessage(FRoot, wmOnCScriptDone);
}

bool TfSchemaCompare::HandleMessage(QEvent* Event) {
  switch (static_cast<int>(Event->type())) {
  case wmPMSelected:
    PMSelected();
    return true;
  case wmOnCScriptDone:
    if (!FClosing && !FPending) {
      LockForOmComp(true);
      if (FEntry && !FEntry->Updated) {
        Action("aScript")->setEnabled(true);
        Action("aSingleScript")->setEnabled(!FEntry->SwitchActive);
      }
    }
    return true;
  case QEvent::StyleChange:
  case QEvent::PaletteChange:
    // A new look: the grid colours again, then the event goes on as usual.
    if (!FClosing && FLoaded)
      SetGridColours();
    return false;
  case wmOnCStatus: {
    // The event owns the text: it goes with the event whatever happens here.
    auto* message = static_cast<TPayloadEvent<std::string>*>(Event);
    if (!FClosing && Project() && !FPending) {
      FDoingOC->setText(QS(message->Payload));
      FDoingOC->show();
      FDoingOC->repaint();
      if (message->LParam == 1)
        LockForOmComp(true);
    }
    return true;
  }
  default:
    return FFilterBar && FFilterBar->HandleMessage(Event);
  }
}

bool TfSchemaCompare::CloseQuery() {
  if (!FEntry)
    return true;
  FChangingFocus = true;
  if (ScriptRunning()) {
    if (FRoot && FRoot->isVisible()) {
      const int answer = Dlg().Msg(FRoot,
                                   "A script is currently executing and closing this tab will also terminate the "
                                   "script possibly leaving your database in an unexpected state. Are you sure you "
                                   "want to close now?",
                                   mtWarning, {mbYes, mbNo}, "Script Running");
      if (answer != mrYes) {
        FChangingFocus = false;
        return false;
      }
    }
    // The script stops through its own tab; its flags clear only once its end has been
    // reported, so nothing reads a running script as stopped.
    if (TTabItem* script = FTabs.FindActiveTab(FEntry, kScriptTabs); script && script->Form)
      script->Form->SetCancelCmd(true);
    SetCancelCmd(true);
    FClosing = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (ScriptRunning() && std::chrono::steady_clock::now() < deadline) {
      FTabs.ProcessPending();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
  } else {
    FEntry->RunStyle = TRunStyle::rsNormal;
  }
  FClosing = true;
  SetCancelCmd(true);
  if (FThreadRunning) {
    if (FDimmer) {
      Dlg().ClearDim(FDimmer);
      FDimmer = nullptr;
    }
    FThreadRunning = false;
  }
  if (FRoot && FRoot->isVisible())
    SaveLayout();
  FEntry->IsOnCComplete = false;
  return true;
}

void TfSchemaCompare::Close() {
  FClosing = true;
  *FAlive = false;
  FFocusTimer.stop();
  FCancelCmd = true;
  FThreadRunning = false;
  FFilterBar->Closing();
  LeaveSwitchMode();
  ClearResultsView(true, true);
  if (FEntry) {
    FEntry->SwitchActive = false;
    FEntry->DidSwitch = false;
  }
  FLayout = nullptr;
}

// ---- Columns, sorting, tools ----

void TfSchemaCompare::GoSort(int HitCol, bool Desc, bool FromClick) {
  if (FPending || FModel->rowCount() == 0)
    return;
  const TSortChoice choice = ChooseSort(HitCol, Desc, FromClick);
  FActiveSortCol = choice.ActiveSortCol;
  FActiveSortDir = choice.Desc;
  if (FLayout)
    FLayout->ResultsSort = choice.Stored;
  if (choice.Column < 0 || choice.Column > 6)
    return; // a stored 0: the order stays
  FTree->header()->setSortIndicatorShown(true);
  FTree->header()->setSortIndicator(choice.Column, Desc ? Qt::DescendingOrder : Qt::AscendingOrder);
  const int column = choice.Column;
  const int key = FActiveSortCol;
  FRows.SortRows([&](const TResult& A, const TResult& B) {
    const int c = CompareRowsFor(A, B, column, key, FModel->TypeName);
    return Desc ? c > 0 : c < 0;
  });
  FModel->RowsChanged();
  ApplyRowVisibility();
  SaveLayout();
}

void TfSchemaCompare::SetEvenColumns(bool WithoutOwners) {
  if (!FTree)
    return;
  const TColumnWidths widths = EvenColumns(FTree->viewport()->width(), WithoutOwners, FSessionColZeroSize);
  for (int i = 0; i < 7; ++i)
    FTree->setColumnWidth(i, widths.Widths[i]);
  FTree->setColumnHidden(1, !widths.OwnersVisible);
  FTree->setColumnHidden(5, !widths.OwnersVisible);
  FTree->header()->setSectionResizeMode(3, QHeaderView::Fixed);
  FTree->header()->setSectionResizeMode(4, QHeaderView::Fixed);
}

void TfSchemaCompare::Resized() {
  SetToolStates();
  // Only a change of width lays the columns out again, and then the widths are computed anew.
  const int width = FTree ? FTree->viewport()->width() : 0;
  if (!FRows.HasResults() || width == FLastTreeWidth)
    return;
  const bool save_off = FSaveLayoutOff;
  FSaveLayoutOff = true;
  if (FLayout && FLastTreeWidth >= 0)
    FLayout->ManualColumnsSz = false;
  LayoutTree();
  FLastTreeWidth = width;
  FSaveLayoutOff = save_off;
}

void TfSchemaCompare::SetToolStates() {
  QAction* depend = Action("aIgnoreDepend");
  depend->setText(depend->isChecked() ? "Depend OFF" : "Depend ON");
  FModel->DependIgnored = depend->isChecked();
  if (!FRoot)
    return;
  const TToolStates states =
      ToolStates(FRoot->width(), FActions.Button("bAlerts") && FActions.Button("bAlerts")->isVisible(), FActions.Button("bLog")->isVisible());
  auto style = [](QToolButton* Button, bool Caption) {
    // A button without a picture keeps its caption: an empty face would hide its command.
    if (Button && Button->isVisible())
      Button->setToolButtonStyle(Caption || Button->icon().isNull() ? Qt::ToolButtonTextOnly
                                                                    : Qt::ToolButtonIconOnly);
  };
  if (FDependTools)
    FDependTools->setDirection(states.Compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  style(FActions.Button("bIgnoreDep"), states.DependCaptions);
  style(FActions.Button("bAllowDrops"), states.DependCaptions);
  style(FActions.Button("bSingleScript"), states.SingleCaption);
  style(FActions.Button("bLog"), states.LogCaption);
  if (QToolButton* alerts = Button("bAlerts"); alerts && alerts->isVisible())
    alerts->setToolButtonStyle(states.AlertsCaption ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}

void TfSchemaCompare::SaveLayout() {
  // Written back to the layout file only while the view saves its layout changes.
  if (FSaveLayoutOff || !FLayout || !FLayout->AutoSave || !FTree)
    return;
  TColumnsLayout columns;
  QHeaderView* header = FTree->header();
  for (int i = 0; i < 7; ++i) {
    columns.Position[i] = header->visualIndex(i);
    const Qt::Alignment a = FModel->Align[i] & Qt::AlignHorizontal_Mask;
    columns.Align[i] = a == Qt::AlignRight ? 'R' : a == Qt::AlignHCenter ? 'C' : 'L';
    columns.Width[i] = header->sectionSize(i);
  }
  WriteColumnsLayout(columns, FLayout->ColumnsOrder, FLayout->ColumnsAlign, FLayout->ColumnsWidths);
  if (QWidget* results = FRoot->findChild<QWidget*>("pResults"))
    FLayout->TopHeight = results->height();
  FLayout->SplitHeight = FTree->height();
  if (FCD && FCD->TabBar()) {
    std::vector<int> positions;
    for (int id = 0; id < kDisplayTabCount; ++id) {
      TLTabBarItem* item = FCD->GetTabItem(id);
      if (!item)
        break;
      positions.push_back(FCD->TabBar()->IndexOf(item));
    }
    FLayout->TabsOrder = TabsOrderText(positions);
  }
}

} // namespace orv::ui
