/*
 * Builds the widgets and actions of the schema compare tab and carries the tab from FormInit
 * through CloseQuery to Close. The constructor calls BuildWidgets, which ties the tree, its
 * header, the splitter and two timers to methods of the form. Script progress comes in as posted
 * window messages that HandleMessage takes up later from the event loop. Many methods test
 * FPending, FClosing or FEntry first, so that late events do nothing during a load or a close.
 * Closing over a running script takes two passes: CloseQuery refuses the first, and ScriptStopTick
 * starts the close again. Sorting and column changes end in SaveLayout, which copies the view's
 * layout into FLayout.
 */
#include "ui/schema/schema_compare.h"

#include "app/control_unit.h"
#include "app/tab_closer.h"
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
#include "ui/schema/compare_item.h"
#include "ui/schema/compare_report_rows.h"
#include "ui/schema/layout_text.h"
#include "ui/widgets/tab_bar.h"
#include "ui/widgets/larch_cmp_panel.h"
#include "ui/schema/results_view.h"
#include "ui/schema/schema_compare_view.h"
#include "ui/widgets/new_splitter.h"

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

} // namespace

// ---- Making ----

TfSchemaCompare::TfSchemaCompare(TTabManager& Tabs, TTabItem& Tab, QWidget* Host)
    : FTabs(Tabs), FTab(Tab), FModel(std::make_unique<TResultsModel>()),
      FReports(std::make_unique<TSchemaComparePrint>(static_cast<TSchemaComparePrintHost&>(*this), FActions)) {
  // Both timers get just their intervals here; BuildWidgets connects them, and AwaitScriptStop
  // starts the script one.
  FFocusTimer.setInterval(25);
  FScriptStopTimer.setInterval(kScriptStopPollMs);
  BuildWidgets(Host);
}

// The flags go up before anything is taken down, so that a callback running meanwhile sees the
// form as closing. The timers are stopped and disconnected before the widgets go, because their
// slots use this form.
TfSchemaCompare::~TfSchemaCompare() {
  FDestroying = true;
  FClosing = true;
  FFocusTimer.stop();
  QObject::disconnect(&FFocusTimer, nullptr, nullptr, nullptr);
  FScriptStopTimer.stop();
  QObject::disconnect(&FScriptStopTimer, nullptr, nullptr, nullptr);
  if (FDimmer)
    Dlg().ClearDim(FDimmer);
  // The tree lets go of the model before the widgets are deleted, so it handles no model signal
  // during the teardown; FModel itself goes with the members, after this body.
  if (FTree)
    FTree->setModel(nullptr);
  // Deletes the whole widget tree, since the form's widgets descend from FRoot. Deleting a null
  // pointer does nothing, so a root that is already gone needs no test.
  delete FRoot.data();
}

QWidget* TfSchemaCompare::Widget() const { return FRoot; }

// Copies the rows anew on each call and keeps the copy in FOnCRows. The returned pointer therefore
// holds only until the next call; a caller must not keep it longer.
const TReportTree* TfSchemaCompare::ResultTree() const {
  FOnCRows = TCompareReportRows::Copy(FRows, nullptr);
  return FOnCRows.get();
}

// OnPrintRequest is told of the request in either case; the result says only whether an active
// compare tab of this entry was found to print.
bool TfSchemaCompare::SendPrintRequest(const TPrintData& Request) {
  if (OnPrintRequest)
    OnPrintRequest(Request);
  TTabItem* tab = FTabs.FindActiveTab(FEntry, {TTabType::ttSchemaCompare});
  if (!tab)
    return false;
  FTabs.PrintProjectTab(tab, &Request);
  return true;
}

QAction* TfSchemaCompare::AddAction(const char* Name, const char* Caption, const char* Hint,
                                    const QKeySequence& Key, std::function<void()> Handler) {
  return FActions.Add(Name, Caption, Hint, Key, std::move(Handler));
}

QToolButton* TfSchemaCompare::AddButton(const char* Name, QAction* Action) {
  return FActions.AddButton(FPM, Name, Action);
}

// The order matters: FActions gets its owner before the first action is added, and FPM exists
// before the first AddButton, which passes it on. The model is set on the tree before the delegate
// is made, and the counts are registered before their hints are set.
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
  // Stretch 1 gives the results all the height that the fixed 65 px of tools leave.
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
  // The stretch goes in after the names and the selected count, which keeps them at the left and
  // puts the note added next at the right edge.
  info->addStretch();
  FDoingOC = new QLabel(FInfo);
  FDoingOC->setObjectName("lDoingOC");
  FDoingOC->setStyleSheet("color: #c00000;");
  FDoingOC->hide();
  info->addWidget(FDoingOC);
  results_column->addWidget(FInfo);

  auto* split = new TNewSplitter(Qt::Vertical, results);
  FSplit = split;
  split->setObjectName("MainSplit");
  results_column->addWidget(split, 1);
  FTree = new TResultsTree(split);
  FTree->setObjectName("vtResults");
  FTree->setAccessibleName("Compare results");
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
  // The stretch factors share out later height changes 2 to 3 between the tree and the details.
  // The sizes set the first split: Qt scales 300 and 420 to the height there is, so a splitter
  // with 1440 px to share starts at 600 and 840.
  split->setStretchFactor(0, 2);
  split->setStretchFactor(1, 3);
  split->setSizes({300, 420});

  // Asks for the type name with false first and falls back to true when that gives an empty text.
  // GoSort passes the same function to its comparison, so the rows sort by the names the model is
  // given.
  FModel->TypeName = [this](const TResult& Row) {
    std::string name = RowObjectTypeName(&Row, false);
    return name.empty() ? RowObjectTypeName(&Row, true) : name;
  };
  FTree->OnKey = [this](QKeyEvent* Event) { return TreeKey(Event); };
  FTree->OnCellPress = [this](const QModelIndex& Index, QPoint At, Qt::KeyboardModifiers Modifiers) {
    CellPress(Index, At, Modifiers);
  };
  FTree->OnDoubleClick = [this](const QModelIndex& Index) {
    // A double click acts on group rows only. The group takes the focus first, because
    // ToggleCurrentGroup gets no index and works on the current group.
    if (FModel->IsGroupRow(Index)) {
      SetNewFocusGroup(Index.row());
      ToggleCurrentGroup();
    }
  };
  FTree->OnResized = [this] { Resized(); };
  FTree->OnToggleCheck = [this](const QModelIndex& Index) { ToggleRowCheck(Index); };
  // The cast is unchecked: the tree's header must be a TResultsHeader, or the two callbacks below
  // would be written into a foreign object.
  auto* header = static_cast<TResultsHeader*>(FTree->header());
  header->OnClick = [this](int Column, int X, Qt::KeyboardModifiers Modifiers) { HeaderClick(Column, X, Modifiers); };
  header->OnRightPress = [this](int Column) { HeaderRightPress(Column); };
  // The user sizing a column: the Type column's width is kept for this load on wide trees, the
  // others mark the widths as the user's own.
  QObject::connect(header, &QHeaderView::sectionResized, FRoot, [this](int Column, int, int NewSize) {
    // Widths set by code (FApplyingColumns), or changed during a load or without a layout, are not
    // the user's choice and must not be stored.
    if (FApplyingColumns || FPending || !FLayout)
      return;
    // Strictly wider than 1024 px: at 1024 the new width is not kept. SetEvenColumns hands the
    // kept width to EvenColumns for the rest of the session.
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
    // As for the columns, a move during a load or without a layout is not taken as the user's own
    // split.
    if (!FLayout || FPending)
      return;
    FLayout->ManualVSplit = true;
    SaveLayout();
  });
  // FRoot is the context of both connections, so Qt also drops them when the root widget is
  // destroyed.
  QObject::connect(&FFocusTimer, &QTimer::timeout, FRoot, [this] { FocusTimerTick(); });
  QObject::connect(&FScriptStopTimer, &QTimer::timeout, FRoot, [this] { ScriptStopTick(); });

  // The tools: every action of the tab, each with its button or key.
  AddButton("bSync", AddAction("aScript", "Script", "Generate and show deployment script for the target database.",
                               QKeySequence(Qt::Key_F9), [this] { Script(); }));
  AddButton("bRefresh", AddAction("aRefresh", "Refresh", "Refresh the comparison by reloading the schema and comparing",
                                  QKeySequence(Qt::Key_F5), [this] { Refresh(); }));
  FReports->Build(FRoot, [this](const char* Name, QAction* Action) { return AddButton(Name, Action); });
  AddButton("bEditProject",
            AddAction("aEdit", "Edit",
                      "Open an Edit Project tab.\r\n\r\nChanges made to the edit project are not automatically "
                      "reflected here. \r\nAfter saving the changes click Refresh.",
                      QKeySequence(Qt::CTRL | Qt::Key_E), [this] { Edit(); }));
  AddButton("bCheck", AddAction("aCheck", "Check All", "Check all scriptable items", {}, [this] { CheckAll(); }));
  AddButton("bUnCheck", AddAction("aUnCheck", "Decheck All", "Decheck all scriptable items", {}, [this] { UncheckAll(); }));
  FActions.SetButtonHint("bUnCheck", "Uncheck all scriptable items");
  // Checked means that dependencies are ignored, so the checked state reads "Depend OFF"
  // (SetToolStates). The handler finds the action by name when it runs, since this variable has no
  // value yet while the lambda is made.
  QAction* depend = AddAction(
      "aIgnoreDepend", "Depend",
      "Some script actions may depend upon other unselected objects and their related changes for a successful "
      "deployment.\rWhen Depend is ON then SQL Larch will automatically script all objects needed for a successful "
      "deployment. This is regardless of whether you have selected the object for sync.\rSwitch depend to OFF to "
      "script only selected objects.\rBy default a dependent DROP will not be scripted unless Allow Drop is active.",
      {}, [this] { SetIgnoreDepend(Action("aIgnoreDepend")->isChecked()); });
  depend->setCheckable(true);
  AddButton("bIgnoreDep", depend);
  FActions.SetButtonHint(
      "bIgnoreDep",
      "Some script actions may depend upon unselected objects \r\nand their related changes for a successful "
      "deployment.\r\n\r\nWhen Depend is ON then SQL Larch will automatically script all objects required for a "
      "successful deployment. \r\nThis is regardless of whether you have selected the object for sync.\r\n\r\nSwitch "
      "depend to OFF to only script selected objects.\r\nBy default a dependent DROP will not be scripted unless "
      "Allow Drop is active.");
  QAction* drops = AddAction(
      "aAllowDrop", "Allow Drop",
      "This applies when Depend is ON and to unselected objects.\r\n\r\nWhen active Allow Drop will auto include any "
      "dependent unselected drop objects for deployment. \r\nBy default Allow Drop is not active and these "
      "unselected drop objects will be ignored to prevent unexpected schema drops on target.\r\n\r\nSome objects may "
      "still be dropped where a Drop and Create is required or as part of a change object script.\r\n\r\nWhy drop "
      "dependent objects?\r\n\r\nA UDT table may be changing and the UDT table exists in a function or SP. The "
      "function must be dropped before the UDT can be changed.",
      {}, [this] { SetAllowDrops(Action("aAllowDrop")->isChecked()); });
  drops->setCheckable(true);
  AddButton("bAllowDrops", drops);
  FActions.SetButtonHint(
      "bAllowDrops",
      "This applies when Depend is ON and to unselected objects.\r\n\r\nWhen active Allow Drop will auto include any "
      "dependent \r\nunselected drop objects for deployment. \r\n\r\nBy default Allow Drop is not active and any "
      "unselected drop objects will be ignored \r\nto prevent unexpected schema drops on target.\r\n\r\nSome objects "
      "may still be dropped where a Drop and Create is required \r\nor as part of a change object script.\r\n\r\nWhy "
      "drop dependent objects?\r\n\r\nA UDT table may be changing and the UDT table exists in a function or SP. "
      "\r\nThe function must be dropped before the UDT can be changed.");
  AddButton("bSingleScript", AddAction("aSingleScript", "Single", "", QKeySequence(Qt::SHIFT | Qt::Key_F9),
                                       [this] { SingleScript(); }));
  // The action's own handler is empty: the triggered connection below opens the menu, and it can
  // be made only once the button and the menu exist.
  QAction* snapshot = AddAction("aSnapshot", "Snapshot", "Save databases as XML snapshots that can be compared", {}, [] {});
  QToolButton* snap_button = AddButton("bSnapshot", snapshot);
  auto* pop_snap = new QMenu(snap_button);
  pop_snap->setObjectName("popSnap");
  QAction* source_snap = AddAction("aSaveSrcSnap", "Save Source Snapshot", "", {}, [this] { SaveSideSnapshot(true); });
  QAction* target_snap = AddAction("aSaveTgtSnap", "Save Target Snapshot", "", {}, [this] { SaveSideSnapshot(false); });
  pop_snap->addAction(source_snap);
  pop_snap->addAction(target_snap);
  // The menu opens at the button's lower edge, 15 px to the left of it. popup returns at once, so
  // the choice arrives through the handlers of the two menu actions.
  QObject::connect(snapshot, &QAction::triggered, FRoot, [pop_snap, snap_button] {
    pop_snap->popup(snap_button->mapToGlobal(QPoint(-15, snap_button->height())));
  });
  AddButton("bDirection",
            AddAction("aDirection", "Change Direction", "Change sync direction", {}, [this] { ChangeDirection(); }));
  FActions.SetButtonHint("bDirection", "Change sync direction\r\n\r\nInstead of the default Source to Target sync "
                                       "script\r\nthis will create a script to update the Source.");
  AddButton("bLog", AddAction("aLog", "Log", "Save Compare Log File", {}, [this] { SaveLog(); }));
  ShowToolCommand("bLog", false);
  BuildPanelTools();
  AddButton("bExpandContract", AddAction("aExpandContract", "Expand", "Toggle expand or contract groups", {},
                                         [this] { ToggleExpandAll(); }));
  // The actions from here on get no button in this method.
  AddAction("aECNode", "Expand Group", "Toggle expand or contract current group", {}, [this] { ToggleCurrentGroup(); });
  AddAction("mSwitch", "Switch Windows", "", QKeySequence(Qt::Key_F7), [this] { SwitchWindows(); });
  AddAction("aGroupNone", "No Grouping", "", {}, [this] { ChangeGroupStyle(0); });
  AddAction("aGroupObjects", "Group by Object", "", {}, [this] { ChangeGroupStyle(1); });
  AddAction("aGroupDifferences", "Group by Difference", "", {}, [this] { ChangeGroupStyle(2); });
  // The layout is the QHBoxLayout given to FPM above, which is what makes the static_cast hold.
  // The stretch pushes the counts added next to the right edge.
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
    // Registering the count lets FActions.Button find it by name, as the hint lines below do.
    FActions.Register(name, count);
  }
  SetCountHints(/*Switched=*/false);
  // Being the same or different does not depend on the direction, so these two hints are set here
  // without a Switched flag.
  FActions.Button("iSum")->setToolTip("Number of objects that are the same");
  FActions.Button("iDiff")->setToolTip("Number of objects that differ\r\nClick to filter and hide this difference type.");
  FActions.Button("bSingleScript")->hide();
  FFilterBar = new TCompareFilterBar(*this);
  ArrangeToolBar();
  BuildMainMenus();
}

QAction* TfSchemaCompare::Action(const std::string& Name) const { return FActions.Action(Name); }

QToolButton* TfSchemaCompare::Button(const std::string& Name) const { return FActions.Button(Name); }

// Null when the tab has no project or holds one of another kind, so callers test the result.
TSchemaCompareProject* TfSchemaCompare::Project() const {
  return dynamic_cast<TSchemaCompareProject*>(FTab.Project.get());
}

// Stays null until the comparison has loaded, even if the tab already holds its project; Project()
// does not wait for that.
TBaseProject* TfSchemaCompare::GetCurrentProject() const { return FLoaded ? FTab.Project.get() : nullptr; }

void TfSchemaCompare::SetActionsEnabled(bool Value) {
  FActions.SetAllEnabled(Value);
}

// The window shows and hides the tab's page; the form keeps only its own state.
void TfSchemaCompare::Show() { TTabForm::Show(); }

void TfSchemaCompare::Hide() { TTabForm::Hide(); }

std::string TfSchemaCompare::WaitText() const {
  return FDimmer ? FDimmer->WaitText() : std::string();
}

std::string TfSchemaCompare::SelectedText() const { return FSelected->text().toStdString(); }
// isVisibleTo asks whether the note would show if FRoot were shown. Its text is therefore still
// returned while the tab is in the background, where isVisible would be false.
std::string TfSchemaCompare::OnCText() const { return FDoingOC->isVisibleTo(FRoot) ? FDoingOC->text().toStdString() : std::string(); }

// ---- Lifecycle ----

void TfSchemaCompare::FormInit(TProjectListItem* Entry, TManagePreferences* Preferences) {
  // The entry is stored before SetCancelCmd, which tells the tab manager only when FEntry is set.
  FEntry = Entry;
  SetCancelCmd(false);
  FSystemSettings = Preferences ? Preferences->Preferences() : nullptr;
  const bool single = FSystemSettings && FSystemSettings->GeneralSettings()->AllowSingleFeature;
  Action("aSingleScript")->setVisible(single);
  // A direction an earlier tab kept switched ("Keep switch in session") comes back once this
  // tab's comparison has loaded; until then nothing that follows a compare (an automatic
  // refresh, the On Completion steps) may deploy in the normal direction.
  if (FEntry && FEntry->SwitchActive) {
    // The entry goes back to the normal direction for the load, and FResumeSwitch remembers that
    // the switch is still to come.
    FEntry->SwitchActive = false;
    FResumeSwitch = true;
    FSwitchSession.Enter(*FEntry, nullptr);
  }
  Pending(false);
}

// Tells the tab manager for both values, not only on a cancel. Close sets FCancelCmd directly and
// so leaves this notice out.
void TfSchemaCompare::SetCancelCmd(bool Value) {
  FCancelCmd = Value;
  if (FEntry)
    FTabs.SetTabAsActionDone(FEntry, TTabType::ttNA);
}

// The project name wins when TabDisplay is 1; otherwise both connections are needed, and "SC"
// alone remains if one is missing. Connections with the short names A and B give "SC: A - B". The
// hint names both sides whatever TabDisplay says.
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

void TfSchemaCompare::PMSelected() {
  // Runs ahead of the checks below, so saving the layout is turned on again even when there is no
  // result to show.
  FSaveLayoutOff = false;
  try {
    if (!FRoot || !FRoot->isVisible() || !FSystemSettings || FPending || FModel->rowCount() == 0)
      return;
    // A focused row that the filter has hidden does not count: the focus then goes through
    // MakeFirstFocusNode, as when no row has it.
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

// Any one of the three flags on the shared entry counts as a running script; without an entry the
// answer is false. CloseQuery and ScriptStopTick both wait on this.
bool TfSchemaCompare::ScriptRunning() const {
  return FEntry && (FEntry->GeneratingScript || FEntry->Scripting || FEntry->DataScripting);
}

void TfSchemaCompare::Edit() {
  if (!FPending && FEntry)
    FTabs.EditProjectEditTab(FEntry);
}

// True means that Script was called, not that a script was made; false means that the form has no
// widgets.
bool TfSchemaCompare::ScriptExecute() {
  if (!FRoot)
    return false;
  Script();
  return true;
}

// Posts a copy of the text and returns before it is shown. End travels as 1 or 0 in the message's
// last argument, which HandleMessage reads back as LParam.
void TfSchemaCompare::ShowOnCStatus(const std::string& Text, bool End) {
  if (FRoot)
    PostWindowMessage(FRoot, wmOnCStatus, std::string(Text), 0, End ? 1 : 0);
}

// Moves the focus from the tree to a definition pane, or from a pane back to the tree. With the
// focus anywhere else, or with no display shown, it stays where it is.
void TfSchemaCompare::SwitchWindows() {
  if (!FTree)
    return;
  // The focus must not go to a widget that is hidden, disabled or takes none; in that case it is
  // left alone.
  auto can_focus = [](QWidget* Widget) {
    return Widget && Widget->isVisible() && Widget->isEnabled() && Widget->focusPolicy() != Qt::NoFocus;
  };
  if (FTree->hasFocus()) {
    if (!FCD || !FCD->isVisible())
      return;
    // The definition the user reads first: the left one, unless that side has none (its pane
    // then holds only the blank lines that face the other side's).
    TCmpPane& left = FCD->Panel()->PaneLeft();
    const bool has_text = left.Text().find_first_not_of(" \t\r\n") != std::string::npos;
    QWidget* pane = has_text ? left.Widget() : FCD->Panel()->PaneRight().Widget();
    if (can_focus(pane))
      pane->setFocus(Qt::ShortcutFocusReason);
    return;
  }
  if (!FCD)
    return;
  QWidget* focused = QApplication::focusWidget();
  // The focus may sit on the pane's widget or on a child inside it; both count as the pane.
  auto holds = [focused](TCmpPane& Pane) {
    QWidget* widget = Pane.Widget();
    return focused && widget && (focused == widget || widget->isAncestorOf(focused));
  };
  if ((holds(FCD->Panel()->PaneLeft()) || holds(FCD->Panel()->PaneRight())) && can_focus(FTree))
    FTree->setFocus(Qt::ShortcutFocusReason);
}

void TfSchemaCompare::ScriptExecuted() {
  if (FRoot)
    PostWindowMessage(FRoot, wmOnCScriptDone);
}

// True ends the event here and false lets it go on. A message that comes during a close or a load
// is still answered with true, but its work is left out.
bool TfSchemaCompare::HandleMessage(QEvent* Event) {
  switch (static_cast<int>(Event->type())) {
  case wmPMSelected:
    PMSelected();
    return true;
  case wmOnCScriptDone:
    if (!FClosing && !FPending) {
      LockForOmComp(true);
      // Runs after LockForOmComp, so these two settings have the last word on the script actions.
      // An entry marked Updated leaves them as the lock set them, and a switched direction keeps
      // the single script off.
      if (FEntry && !FEntry->Updated) {
        Action("aScript")->setEnabled(true);
        Action("aSingleScript")->setEnabled(!FEntry->SwitchActive);
      }
    }
    return true;
  case QEvent::StyleChange:
  case QEvent::PaletteChange:
    // A new look: the grid colours again, the display's and the item panel's colours, and
    // every shown row painted in them; then the event goes on as usual.
    if (!FClosing && FLoaded) {
      SetGridColours();
      // The side labels, the switch warning and the information panel take the look's own
      // direction colours.
      SetSwitchDisplay();
      // The On Completion note keeps its red readable on the new background.
      SetDoingOCColour();
      if (FCD)
        FCD->SetAllColors();
      FFilterBar->SetAllColors();
      FTree->viewport()->update();
    }
    return false;
  case wmOnCStatus: {
    // The event owns the text: it goes with the event whatever happens here.
    auto* message = static_cast<TPayloadEvent<std::string>*>(Event);
    // The text is dropped during a close, during a load or without a project.
    if (!FClosing && Project() && !FPending) {
      FDoingOC->setText(QS(message->Payload));
      FDoingOC->show();
      // Paints the note at once instead of waiting for the next paint event, so that it can be
      // read even if work follows directly.
      FDoingOC->repaint();
      if (message->LParam == 1)
        LockForOmComp(true);
    }
    return true;
  }
  default:
    // FFilterBar is made near the end of BuildWidgets; a message that comes earlier counts as not
    // handled.
    return FFilterBar && FFilterBar->HandleMessage(Event);
  }
}

// Starts the wait that CloseQuery leaves behind: from now on ScriptStopTick polls until the script
// has ended or kScriptStopWaitSeconds have passed. The steady clock keeps a change of the system
// time from stretching or cutting the wait.
void TfSchemaCompare::AwaitScriptStop() {
  FScriptStopAwaited = true;
  FScriptStopDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(kScriptStopWaitSeconds);
  FScriptStopTimer.start();
}

// Means something only after AwaitScriptStop has set the deadline. CloseQuery therefore tests
// FScriptStopAwaited first, and ScriptStopTick runs from the timer started there.
bool TfSchemaCompare::ScriptStopWaitOver() const {
  return std::chrono::steady_clock::now() >= FScriptStopDeadline;
}

void TfSchemaCompare::ScriptStopTick() {
  // Goes on waiting only while the script runs and the deadline is still ahead; either one ending
  // lets the close continue.
  if (FDestroying || !FEntry || (ScriptRunning() && !ScriptStopWaitOver()))
    return;
  // Stopped before the close, or the next timeout would start it a second time. No member may be
  // touched after CloseTabByItem, since the form may be gone by then.
  FScriptStopTimer.stop();
  // The script's end (or the deadline) carries the close on: through the tab closer, as the
  // user's close would, and to a close from code that waits for this form's end (told first:
  // the close may free the form).
  ReportEnded();
  FTabs.Closer().CloseTabByItem(FEntry, TTabType::ttSchemaCompare);
}

// Tells whether the tab may close now. With a script running, the first call asks the user,
// cancels the script, starts the wait and returns false. Calls during the wait return false
// without asking again. Once the script has stopped or the deadline has passed, the call runs
// through to the end and returns true.
bool TfSchemaCompare::CloseQuery() {
  if (!FEntry)
    return true;
  FChangingFocus = true;
  if (ScriptRunning() && !FScriptStopAwaited) {
    // Only a visible tab asks; a hidden one goes straight on to stopping the script.
    if (FRoot && FRoot->isVisible()) {
      const int answer = Dlg().Msg(FRoot,
                                   "A script is currently executing and closing this tab will also terminate the "
                                   "script possibly leaving your database in an unexpected state. Are you sure you "
                                   "want to close now?",
                                   mtWarning, {mbYes, mbNo}, "Script Running");
      // Any answer but Yes keeps the tab open, and FChangingFocus is taken back so that the form
      // works as before.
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
    AwaitScriptStop();
    return false;
  }
  if (FScriptStopAwaited && ScriptRunning() && !ScriptStopWaitOver()) {
    // The close the user agreed to goes on by itself once the script has stopped.
    FChangingFocus = false;
    return false;
  }
  // The run style goes back to normal only when this close did not have to wait for a script.
  if (!FScriptStopAwaited)
    FEntry->RunStyle = TRunStyle::rsNormal;
  FScriptStopTimer.stop();
  FClosing = true;
  SetCancelCmd(true);
  // The dimmer is cleared and forgotten here, so that the destructor does not clear it a second
  // time.
  if (FThreadRunning) {
    if (FDimmer) {
      Dlg().ClearDim(FDimmer);
      FDimmer = nullptr;
    }
    FThreadRunning = false;
  }
  // SaveLayout reads its sizes from the widgets as they stand, so a tab that is not shown leaves
  // the stored layout alone.
  if (FRoot && FRoot->isVisible())
    SaveLayout();
  FEntry->IsOnCComplete = false;
  return true;
}

void TfSchemaCompare::Close() {
  // Set first, so that status and script messages still in the queue are dropped by HandleMessage.
  FClosing = true;
  *FAlive = false;
  FFocusTimer.stop();
  FCancelCmd = true;
  FThreadRunning = false;
  FFilterBar->Closing();
  // Leave runs while the entry still holds its switch flags and before the results are cleared;
  // the flags are changed further down.
  if (FEntry)
    FSwitchSession.Leave(*FEntry, Project());
  ClearResultsView(true, true);
  if (FEntry) {
    // With "Keep switch in session" a switched direction outlives the tab (not the program:
    // the entry's flag is never saved); the entry's own settings are given back above either
    // way, and a later tab of the entry switches again.
    const bool keep = FSystemSettings && FSystemSettings->GeneralSettings()->KeepSwitchState;
    // Keeping can only preserve a switch that is on: with KeepSwitchState off the flag ends false,
    // and with it on the flag stays as it was for FormInit of a later tab to read.
    FEntry->SwitchActive = keep && FEntry->SwitchActive;
    FEntry->DidSwitch = false;
  }
  // Without a layout, SaveLayout and the handlers for column sizes and the splitter return at
  // once, so nothing more is stored from here on.
  FLayout = nullptr;
}

// ---- Columns, sorting, tools ----

void TfSchemaCompare::GoSort(int HitCol, bool Desc, bool FromClick) {
  // With a load pending or no rows, the choice is dropped altogether: neither the active column
  // nor the stored sort changes.
  if (FPending || FModel->rowCount() == 0)
    return;
  // ChooseSort gives separate values for the column to sort, the active column that serves as a
  // further key, and the number stored in the layout. The stored number is written even when the
  // column turns out to be outside 0 to 6.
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
  // Both directions use a strict comparison, as sorting needs: for equal rows c is 0 and the
  // answer is false either way. Negating the ascending test for a descending sort would call each
  // of two equal rows less than the other.
  FRows.SortRows([&](const TResult& A, const TResult& B) {
    const int c = CompareRowsFor(A, B, column, key, FModel->TypeName);
    return Desc ? c > 0 : c < 0;
  });
  // The tree hides rows by model index, and an index stands for a position. After the order has
  // changed the filter must be applied again, or the wrong rows would be hidden.
  FModel->RowsChanged();
  ApplyRowVisibility();
  SaveLayout();
}

void TfSchemaCompare::SetEvenColumns(bool WithoutOwners) {
  if (!FTree)
    return;
  // Works from the viewport's width, which leaves out a vertical scroll bar, and takes in the Type
  // width the user set in this session.
  const TColumnWidths widths = EvenColumns(FTree->viewport()->width(), WithoutOwners, FSessionColZeroSize);
  for (int i = 0; i < 7; ++i)
    FTree->setColumnWidth(i, widths.Widths[i]);
  // Columns 1 and 5 hold the owners of the two sides and are shown or hidden together.
  FTree->setColumnHidden(1, !widths.OwnersVisible);
  FTree->setColumnHidden(5, !widths.OwnersVisible);
  // Fixed stops the user from dragging columns 3 and 4; setColumnWidth above can still size them.
  FTree->header()->setSectionResizeMode(3, QHeaderView::Fixed);
  FTree->header()->setSectionResizeMode(4, QHeaderView::Fixed);
}

void TfSchemaCompare::Resized() {
  // Runs on each resize, even without results or with the same width, because the tool captions
  // depend on the form's width.
  SetToolStates();
  // Only a change of width lays the columns out again, and then the widths are computed anew.
  const int width = FTree ? FTree->viewport()->width() : 0;
  if (!FRows.HasResults() || width == FLastTreeWidth)
    return;
  // The old value is put back at the end rather than false, so a caller that had turned saving off
  // finds it still off.
  const bool save_off = FSaveLayoutOff;
  FSaveLayoutOff = true;
  // A negative FLastTreeWidth means that no width has been recorded yet: the first layout keeps
  // widths the user set earlier. A later change, say from 900 to 1100, gives them up for computed
  // ones.
  if (FLayout && FLastTreeWidth >= 0)
    FLayout->ManualColumnsSz = false;
  // The filter panel drops over the results: it is sized again to the height they have now.
  if (TfCompareItem* item = FFilterBar ? FFilterBar->CompareItem() : nullptr)
    item->ResizeSettings();
  LayoutTree();
  FLastTreeWidth = width;
  FSaveLayoutOff = save_off;
}

// Refreshes the Depend caption and the model's copy of that state, then picks captions or icons
// for the tools by the space there is. The first part also runs without a root widget.
void TfSchemaCompare::SetToolStates() {
  QAction* depend = Action("aIgnoreDepend");
  depend->setText(depend->isChecked() ? "Depend OFF" : "Depend ON");
  FModel->DependIgnored = depend->isChecked();
  if (!FRoot)
    return;
  const TToolStates states =
      ToolStates(FRoot->width(), FActions.Button("bAlerts") && FActions.Button("bAlerts")->isVisible(), FActions.Button("bLog")->isVisible());
  // Skips a missing or hidden button, so a button that is shown later gets its style at the next
  // call.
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
  // Filled by logical column: Position holds where each column stands on screen, so a column the
  // user moved keeps its own entry.
  TColumnsLayout columns;
  QHeaderView* header = FTree->header();
  for (int i = 0; i < 7; ++i) {
    columns.Position[i] = header->visualIndex(i);
    // The mask drops the vertical part, so AlignHCenter with AlignVCenter still gives 'C'.
    // Whatever is neither right nor centred is stored as 'L'.
    const Qt::Alignment a = FModel->Align[i] & Qt::AlignHorizontal_Mask;
    columns.Align[i] = a == Qt::AlignRight ? 'R' : a == Qt::AlignHCenter ? 'C' : 'L';
    columns.Width[i] = header->sectionSize(i);
  }
  WriteColumnsLayout(columns, FLayout->ColumnsOrder, FLayout->ColumnsAlign, FLayout->ColumnsWidths);
  // The results panel has no member of its own, so it is found by the object name BuildWidgets
  // gave it; renaming it there would stop the height from being stored.
  if (QWidget* results = FRoot->findChild<QWidget*>("pResults"))
    FLayout->TopHeight = results->height();
  FLayout->SplitHeight = FTree->height();
  if (FCD && FCD->TabBar()) {
    std::vector<int> positions;
    // Collects each tab's place in the bar by its id: if tabs 0, 1 and 2 stand at places 2, 0 and
    // 1, the list is 2, 0, 1. It ends at the first id without a tab, so an entry's index is still
    // its id.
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
