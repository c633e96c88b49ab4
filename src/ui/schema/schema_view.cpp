/*
 * Takes one schema tab through two states: waiting under a dimmer, and showing a loaded schema.
 * FormInit enters the waiting state through Pending; ThreadDone leaves it through EndRun and, when
 * the run went well, Load, which makes the tree and the details panel or binds those still there
 * to the new schema. A refresh goes back through Pending, which tears them down before the run
 * replaces the schema. The display script manager is built on that schema, so the panels let go of
 * it and it is freed before the schema pointer is dropped. Callbacks that can arrive late test
 * FClosing, FDestroying and the FAlive token before they touch the view.
 */
#include "ui/schema/schema_view.h"

#include "app/control_unit.h"
#include "app/tab_closer.h"
#include "core/base_list.h"
#include "core/alert_list.h"
#include "core/base_object.h"
#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "core/trace_ids.h"
#include "core/log_file.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "model/base_schema.h"
#include "model/connection.h"
#include "model/definitions.h"
#include "model/dependency.h"
#include "model/file_schema.h"
#include "model/filter_list.h"
#include "model/on_completion.h"
#include "model/sqlserver/sql_schema.h"
#include "model/table.h"
#include "project/base_project.h"
#include "project/layouts.h"
#include "project/options.h"
#include "project/schema_option_families.h"
#include "project/sqlsvr_options.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "script/script_manager.h"
#include "script/script_registry.h"
#include "ui/base/window_events.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/dialog_services_dimmer.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/dialogs/run_flow.h"
#include "ui/projects/filter_manager.h"
#include "ui/schema/custom_tabs.h"
#include "ui/schema/custom_tabs_runner.h"
#include "ui/schema/schema_details.h"
#include "ui/schema/schema_tree.h"
#include "ui/schema/schema_view_texts.h"
#include "ui/schema/schema_view_panels.h"
#include "ui/dialogs/alerts_panel.h"
#include "ui/widgets/panel_caption.h"
#include "ui/widgets/syn_edit.h"
#include "ui/widgets/tab_bar.h"
#include "ui/widgets/new_splitter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <fmt/format.h>

#include <chrono>
#include <filesystem>

namespace orv::ui {

namespace {

constexpr int kViewToastMs = 6000;

QString ViewQS(const std::string& Text) { return QString::fromStdString(Text); }

// These sources have no live server behind them: Load hides the snapshot and new-query buttons for
// them, and SetSourceInfo picks the file icon.
bool IsFileSourceType(TConnectType Type) {
  return Type == TConnectType::ctSnapshot || Type == TConnectType::ctBackup || Type == TConnectType::ctFolder;
}

// Null for a type not listed; SetSourceInfo then leaves the icon's tooltip as it was.
const char* SourceHint(TConnectType Type) {
  switch (Type) {
  case TConnectType::ctSQLServer: return "SQL Server Source";
  case TConnectType::ctOracle: return "Oracle Source";
  case TConnectType::ctMySQL: return "MySQL Source";
  case TConnectType::ctSnapshot: return "Snapshot Source";
  case TConnectType::ctPostgres: return "PostgreSQL Source";
  case TConnectType::ctBackup: return "Backup Source";
  case TConnectType::ctFolder: return "Folder Source";
  default: return nullptr;
  }
}

} // namespace

/// The tab's own widget: its messages and its size changes go to the form.
class TSchemaViewWidget : public QWidget {
public:
  TSchemaViewWidget(TfSchemaView& Form, QWidget* Parent) : QWidget(Parent), FForm(Form) {}

protected:
  // The form sees each event first. When HandleMessage returns true the event ends here and
  // QWidget's own handling is skipped, so it must return false for whatever it does not fully
  // handle.
  bool event(QEvent* Event) override {
    if (FForm.HandleMessage(Event))
      return true;
    return QWidget::event(Event);
  }
  void keyPressEvent(QKeyEvent* Event) override {
    if (!FForm.FormKeyDown(Event))
      QWidget::keyPressEvent(Event);
  }

private:
  // A plain reference, so the form has to outlive the widget; the form's destructor deletes the
  // widget as its last step.
  TfSchemaView& FForm;
};

// ---- Making ----

TfSchemaView::TfSchemaView(TTabManager& Tabs, TTabItem& Tab, QWidget* Host)
    : FTabs(Tabs), FTab(Tab), FSearch(std::make_unique<TSchemaViewSearch>(static_cast<TSchemaViewSearchHost&>(*this))) {
  AddTrace(3321);
  // FSearch already exists here, made in the initializer list, because BuildWidgets hands it the
  // filter summary label.
  BuildWidgets(Host);
  FViewCustomTabs = std::make_unique<TSchemaViewCustomTabs>(static_cast<TSchemaViewCustomTabsHost&>(*this),
                                                            FTabs.Queue(), *FTabBar, Widget(), FDisplayOptionsButton,
                                                            FAlive);
}

// Does nothing while the tree is gone or hidden, as between the start of a refresh and the next
// load.
void TfSchemaView::FocusTree() {
  if (FTree && FTree->View()->isVisible())
    FTree->View()->setFocus();
}

int64_t TfSchemaView::TabsClockMs() const {
  if (CustomTabsClock)
    return CustomTabsClock();
  using namespace std::chrono;
  // A steady clock does not jump when the system time is changed. Its value is no time of day: use
  // it for the difference between two readings.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

TfSchemaView::~TfSchemaView() {
  // The flags and the token change before anything is taken apart, because the steps below can let
  // events run and the callbacks in those events test them.
  FDestroying = true;
  FClosing = true;
  *FAlive = false;
  if (FDimmer)
    Dlg().ClearDim(FDimmer);
  // Closing a panel lets events run; nothing may paint the objects of a project already freed.
  if (FRoot)
    FRoot->hide();
  TearDownForms();
  // After the tree: closing a panel lets paints run, and the project may be gone already.
  FViewCustomTabs->End();
  // The tree and the details panel are gone by now, so its unbinding steps are skipped and the
  // manager itself is freed.
  FreeDisplayScriptManager();
  // FRoot is a QPointer: if the widget has been deleted already, data() is null and the delete
  // does nothing.
  delete FRoot.data();
}

QWidget* TfSchemaView::Widget() const { return FRoot; }

QAction* TfSchemaView::AddAction(const char* Name, const char* Caption, const char* Hint, const QKeySequence& Key,
                                 std::function<void()> Handler) {
  return FActions.Add(Name, Caption, Hint, Key, std::move(Handler));
}

QToolButton* TfSchemaView::AddButton(const char* Name, QAction* Action) { return FActions.AddButton(FPM, Name, Action); }

QAction* TfSchemaView::Action(const std::string& Name) const { return FActions.Action(Name); }

QToolButton* TfSchemaView::Button(const std::string& Name) const { return FActions.Button(Name); }

// Builds, from top to bottom, the button row, the info strip and FBase, whose splitter holds the
// tree side and the details side. The tree and the details panel are not made here: Load puts them
// into FTreeHost and FSchemaInfo. The strip and FBase are widgets of their own so that Pending can
// hide them and EndRun show them again.
void TfSchemaView::BuildWidgets(QWidget* Host) {
  FRoot = new TSchemaViewWidget(*this, Host);
  FActions.SetOwner(FRoot);
  FRoot->setObjectName("fSchemaView");
  FRoot->setWindowTitle("Schema View");
  auto* column = new QVBoxLayout(FRoot);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  FPM = new QWidget(FRoot);
  FPM->setObjectName("PM");
  auto* tools = new QHBoxLayout(FPM);
  tools->setContentsMargins(5, 5, 5, 5);
  tools->setSpacing(5);
  column->addWidget(FPM);

  // The commands come before the info strip, because the strip's expand button fetches its action
  // by name.
  BuildCommands();

  FInfo = new QWidget(FRoot);
  FInfo->setObjectName("gpInfo");
  auto* info = new QHBoxLayout(FInfo);
  info->setContentsMargins(8, 2, 8, 2);
  FSourceIcon = new QLabel(FInfo);
  FSourceIcon->setObjectName("iSource");
  info->addWidget(FSourceIcon);
  FSourceLabel = new QLabel(FInfo);
  FSourceLabel->setObjectName("lSource");
  info->addWidget(FSourceLabel);
  FFilterLabel = new QLabel(FInfo);
  FFilterLabel->setObjectName("lFilter");
  info->addWidget(FFilterLabel);
  info->addStretch();
  FDoingOC = new QLabel("Running On Completion Events", FInfo);
  FDoingOC->setObjectName("lDoingOC");
  FDoingOC->setStyleSheet("color: #c00000;");
  FDoingOC->hide();
  info->addWidget(FDoingOC);
  auto* expand = new QToolButton(FInfo);
  expand->setObjectName("bExpandContract");
  expand->setDefaultAction(Action("aExpandContractTree"));
  info->addWidget(expand);
  column->addWidget(FInfo);

  FBase = new QWidget(FRoot);
  FBase->setObjectName("pBase");
  auto* base = new QVBoxLayout(FBase);
  base->setContentsMargins(0, 0, 0, 0);
  // The stretch of 1 gives FBase the height that the button row and the info strip leave over.
  column->addWidget(FBase, 1);
  FSplit = new TNewSplitter(Qt::Horizontal, FBase);
  FSplit->setObjectName("Splitter");
  base->addWidget(FSplit);
  FLeft = new QWidget(FSplit);
  FLeft->setObjectName("pLeft");
  auto* left = new QVBoxLayout(FLeft);
  left->setContentsMargins(0, 0, 0, 0);
  // The label starts hidden with a sample text; the search receives it below and writes the real
  // summary.
  FFilterSummary = new QLabel("Including 5 objects", FLeft);
  FFilterSummary->setObjectName("pFilter");
  FFilterSummary->setContentsMargins(6, 3, 6, 3);
  FFilterSummary->hide();
  FSearch->AttachSummary(FFilterSummary);
  left->addWidget(FFilterSummary);
  FTreeHost = new QWidget(FLeft);
  FTreeHost->setObjectName("pTree");
  // A layout made with a parent installs itself on that widget, which is why the next line can
  // reach it through layout().
  new QVBoxLayout(FTreeHost);
  FTreeHost->layout()->setContentsMargins(0, 0, 0, 0);
  left->addWidget(FTreeHost);
  FSchemaInfo = new QWidget(FSplit);
  FSchemaInfo->setObjectName("pSchemaInfo");
  auto* schema_info = new QVBoxLayout(FSchemaInfo);
  schema_info->setContentsMargins(0, 0, 0, 0);
  schema_info->setSpacing(0);
  FTabBar = new TLTabBar(FSchemaInfo);
  FTabBar->setObjectName("TabBar");
  FTabBar->HotTracking = true;
  FTabBar->AllowTabMoving = true;
  FDetailsTab = &FTabBar->AddTab("Schema Details");
  FDetailsTab->Tag = 1;
  WireTabBar();
  schema_info->addWidget(FTabBar);
  // What the panels say while no tree or detail form covers them.
  new TPanelCaption(*FTreeHost, QStringLiteral("No Objects Found"));
  new TPanelCaption(*FSchemaInfo, QStringLiteral("Select an Object to Display"), {FTabBar});
  // Index 1 is the details side: it takes the extra width when the window grows, while the tree
  // keeps its own.
  FSplit->setStretchFactor(1, 1);
  FSplit->setSizes({300, 700});
  // With a view 1000 pixels wide the limit is 840: a handle dragged to 900 is put back to 840 for
  // the tree and 160 for the details.
  QObject::connect(FSplit, &QSplitter::splitterMoved, FRoot, [this](int Position) {
    AddTrace(3333);
    // The tree side never leaves less than 160 pixels for the details.
    if (Position > FRoot->width() - 160)
      FSplit->setSizes({FRoot->width() - 160, 160});
  });
}

void TfSchemaView::Walk(const std::function<void()>& Step) {
  // The flag covers selections raised while Step runs. One that arrived after Step returned would
  // find it false again and, with Ctrl still held, count as a Ctrl+click.
  FWalking = true;
  Step();
  FWalking = false;
}

void TfSchemaView::SetActionsEnabled(bool Value) {
  FActions.SetAllEnabled(Value);
  if (Value) {
    Action("aRunQuery")->setEnabled(false);
    Action("aMakeQuery")->setEnabled(false);
  }
}

// The window shows and hides the tab's page; the form keeps only its own state.
void TfSchemaView::Show() { TTabForm::Show(); }

void TfSchemaView::Hide() { TTabForm::Hide(); }

// Empty outside a wait, since the dimmer is gone then.
std::string TfSchemaView::WaitText() const {
  return FDimmer ? FDimmer->WaitText() : std::string();
}

std::string TfSchemaView::OnCText() const {
  // isVisibleTo ignores whether the tab itself is on screen, so the text is also found while
  // another tab is in front; isVisible would be false there.
  return FDoingOC->isVisibleTo(FRoot) ? FDoingOC->text().toStdString() : std::string();
}

TBaseProject* TfSchemaView::GetCurrentProject() const { return FTab.Project.get(); }

// Tests the view and not the tree: FTree can still be null when this is true, so callers such as
// PMSelected check it themselves. Pending passes false for CheckPending because it has just set
// FPending itself.
bool TfSchemaView::IsTreeReady(bool CheckPending) const {
  return !FClosing && !FDestroying && FEntry && FRoot && (!CheckPending || !FPending);
}

// ---- Lifecycle ----

void TfSchemaView::FormInit(TProjectListItem* Entry, TManagePreferences* Preferences) {
  FEntry = Entry;
  // Stays null without preferences; UpdateCaption tests for that and then keeps the connection's
  // name.
  FSystemSettings = Preferences ? Preferences->Preferences() : nullptr;
  // Flow hands this flag back as DoCancel, so a true left from an earlier run would cancel the new
  // one at its first message.
  FCancelCmd = false;
  Pending(false);
}

// Puts the tab into its waiting state. With AsRefresh false this is a plain wait and the view's
// objects are left alone; with true the data loads are stopped, the tree, the panels and the
// script manager are deleted and the schema pointer is cleared.
void TfSchemaView::Pending(bool AsRefresh) {
  AddTrace(3327);
  FInLoad = false;
  FPending = true;
  FBase->hide();
  FInfo->hide();
  TDlg::HideButtons(FPM, true);
  SetActionsEnabled(false);
  const char* text = AsRefresh ? "Refreshing Schema" : "Waiting for schema results...";
  // A dimmer still up from an earlier wait is kept and gets the new text, so two never lie over
  // each other.
  if (!FDimmer)
    FDimmer = Dlg().DimWithMsg(FRoot, text, true);
  else
    FDimmer->ShowWaitMsg(text, true);
  if (!AsRefresh) {
    UpdateCaption();
    return;
  }
  // A refresh tears the view down; a closing or unbound view has nothing of its own to tear.
  if (!IsTreeReady(false)) {
    AddDiagnostic("schema view", "Pending Refresh expects the IsTreeReady to be ready");
    return;
  }
  // Stays set through the whole run until Load clears it near its end. The custom tabs read it
  // through TabsRefreshing.
  FDoingRefresh = true;
  if (FTree)
    FTree->DoingRefresh = true;
  if (FDetailsPanel) {
    FDetailsPanel->DoingRefresh = true;
    FDetailsPanel->StopAllData();
  }
  // From here users go before what they use: first the query tabs, then the tree and the panels,
  // then the script manager made on the schema, and last the schema pointer.
  CloseAllQueryTabs();
  TearDownForms();
  FreeDisplayScriptManager();
  // The run replaces the project's schema: nothing may read the old one until the load.
  FSchema = nullptr;
}

// Deletes the tree, the details panel and the item filter panel. Each pointer is set to null
// because Load tests the tree and details pointers to decide whether to make a new one, and
// because the refresh and the destructor both come here: a second call finds nothing to do.
void TfSchemaView::TearDownForms() {
  if (FTree) {
    // Detached first, so that a selection change raised while the tree is being deleted cannot
    // reach NodeSelected.
    FTree->OnSelected = nullptr;
    delete FTree;
    FTree = nullptr;
  }
  if (FDetailsPanel) {
    delete FDetailsPanel;
    FDetailsPanel = nullptr;
  }
  if (FPanels) {
    // An open drop-down would stay up, empty, once its panel goes with the item filter panel.
    if (FFilterButton && FFilterButton->IsPanelVislble())
      FFilterButton->HidePanel();
    delete FPanels;
    FPanels = nullptr;
  }
}

void TfSchemaView::Flow(int, TCUAction, TConnectSide, const std::string& Msg, const TBaseProject*,
                        TStatusResult AStatus, bool& DoCancel, int64_t CurPos, int64_t TotalCount) {
  // Set before the early return, so the run learns of a cancel even when its message is not shown.
  DoCancel = FCancelCmd;
  if (FCancelCmd || !FThreadRunning || FDestroying || !FDimmer || Msg.empty())
    return;
  ShowRunFlow(FTabs, FEntry, *FDimmer, Msg, AStatus, CurPos, TotalCount);
}

// Sorts a finished command by outcome. A snapshot ends in a toast and leaves the waiting state
// alone. An edit command closes this tab and opens the project's edit tab. A failed run marks the
// entry and raises an alert with taClose; a good one loads the schema and raises the alert with
// taSelect.
void TfSchemaView::ThreadDone(int, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                              const TBaseProject* AProject, TStatusResult AStatus, bool&) {
  if (Action == TCUAction::taSaveSnapshot) {
    // A snapshot's end only tells how it went; it never ends another command's waiting.
    FSnapshotRunning = false;
    if (FClosing)
      return;
    if (AStatus == TStatusResult::srCmdFail || AStatus == TStatusResult::srCmdFailErr)
      Dlg().Toast(CommandText(Data, "The snapshot could not be saved"), kViewToastMs);
    else
      Dlg().Toast(ConnectSide == TConnectSide::csiSource ? "Source Snapshot saved" : "Target Snapshot saved",
                  kViewToastMs);
    UpdateCommandActions();
    return;
  }
  // Cleared before the closing test, so that a view about to close also knows its run has ended.
  FThreadRunning = false;
  if (FClosing)
    return;
  FPending = false;
  if (FDestroying)
    return;
  try {
    if (!FEntry) {
      Dlg().Toast("Critical internal error - missing project manager item", kViewToastMs);
      return;
    }
    const std::string text = CommandText(Data);
    // EndRun sets the entry to psLoadDone whatever the outcome, so the failure status further down
    // has to be set after it.
    EndRun();
    if (Action == TCUAction::taEditProject) {
      FTabs.Closer().CloseTabByItem(FEntry, TTabType::ttSchemaView);
      FTabs.EditProjectEditTab(FEntry);
      return;
    }
    // A cancel counts as a failure even if the command itself ended well, and so does a run that
    // brings no project.
    if (FCancelCmd || !AProject || !GetCurrentProject() || IsFailureStatus(AStatus)) {
      if (!text.empty())
        FEntry->SetStatus(TItemStatus::psLoadFailed, text);
      FTabs.ShowPMAlert(FEntry, text, AStatus, TTabAction::taClose, TTabType::ttNA);
      return;
    }
    Load();
    FTabs.ShowPMAlert(FEntry, text, AStatus, TTabAction::taSelect, TTabType::ttNA);
  } catch (const std::exception& e) {
    // Showing the loaded schema failed (the tree, the panels): the tab stays as far as it
    // came and the user is told; an exception must not leave a command's message.
    AddCaughtDiagnostic("schema view", "Showing a loaded schema failed", TDiagnosticTell::dtTellUser);
    Dlg().Toast(std::string("The schema could not be shown: ") + e.what(), kViewToastMs);
  }
}

// Takes back what Pending did: the entry is marked as done, the hidden widgets return, the dimmer
// goes and the actions come on. It loads nothing. ThreadDone calls it for failed runs too, because
// the wait has to end either way.
void TfSchemaView::EndRun() {
  FPending = false;
  if (FEntry) {
    FTabs.SetTabAsActionDone(FEntry, TTabType::ttNA);
    FEntry->Running = false;
    FEntry->UpdateMsg.clear();
    FEntry->LastRun = NowAsDateTime();
    FEntry->ItemStatus = TItemStatus::psLoadDone;
    FEntry->RunStyle = TRunStyle::rsNormal;
  }
  FBase->show();
  FInfo->show();
  if (FDimmer) {
    Dlg().ClearDim(FDimmer);
    FDimmer = nullptr;
  }
  TDlg::HideButtons(FPM, false);
  SetActionsEnabled(true);
  // Showing the button row shows every child: the hidden ones go again.
  Button("bRunQuery")->hide();
  FSearch->HideNotFound();
}

// Later choices replace earlier ones: "SV" alone, then the connection's short name, then the
// project name when TabDisplay is 1. For a project called Sales the caption then reads "SV:
// Sales", while the tooltip still names the connection.
void TfSchemaView::UpdateCaption() {
  AddTrace(3318);
  FCaption = "SV";
  std::string hint = "Display Schema";
  try {
    TBaseProject* project = GetCurrentProject();
    if (const TBaseConnection* source = project ? project->SourceConnection() : nullptr) {
      AddTrace(3316);
      FCaption = fmt::format("SV: {}", source->ShortDisplayName());
      hint = fmt::format("Schema View: {}", CapitalizedText(source->DisplayName()));
    }
    if (FSystemSettings && FSystemSettings->GeneralSettings()->TabDisplay == 1 && FEntry) {
      AddTrace(3317);
      FCaption = fmt::format("SV: {}", FEntry->ProjectName);
    }
  } catch (const std::exception&) {
    // A connection that cannot name itself: the caption stays "SV".
    AddCaughtDiagnostic("schema view", "The tab's caption could not be made");
    FCaption = "SV";
  }
  if (FRoot) {
    FRoot->setWindowTitle(ViewQS(FCaption));
    FRoot->setToolTip(ViewQS(hint));
  }
}

// ---- The display script manager ----

TScriptManager* TfSchemaView::DisplayScriptManager() {
  // Made on the first request and kept until FreeDisplayScriptManager. The view options copied
  // below are read at that moment, so a later change to them does not reach a manager that already
  // exists.
  if (FDisplayScriptManager)
    return FDisplayScriptManager.get();
  TBaseProject* project = GetCurrentProject();
  TSchema* source = project ? project->SourceSchema() : nullptr;
  // Without a source schema the answer is null, which callers have to expect.
  if (!source)
    return nullptr;
  // A view has one schema, so the same one is passed for both schema arguments.
  FDisplayScriptManager = ScriptRegistry().CreateManager(source->GetSchemaType(), source, source, FSystemSettings, false);
  // BindDisplayScriptManager catches this and goes on without a manager; the details panel's
  // HostScriptManager callback lets it through to its caller.
  if (!FDisplayScriptManager)
    throw std::logic_error("Internal Error: Unknown schema class");
  TOptions* options = project->Options();
  // A SQL Server view writes its texts with the view's own brackets and batch separators.
  auto* view_options = options ? dynamic_cast<TSQLSvrViewOptions*>(options->DisplayOptions()) : nullptr;
  TScriptOptions* internal = options ? options->InternalScriptOptions() : nullptr;
  if (source->GetSchemaType() == TLoadType::ltSQLServer && view_options && internal) {
    internal->AddGO = view_options->AddGO;
    internal->ShowBrackets = view_options->ShowBrackets;
    FDisplayScriptManager->WithBrackets = view_options->ShowBrackets;
  }
  if (options) {
    FDisplayScriptManager->SetOptions(options);
    options->UseInternalScriptOptions = true;
  }
  const TBaseViewOptions* display = options ? options->DisplayOptions() : nullptr;
  // Without display options the hints are off.
  FDisplayScriptManager->ScriptHintMode = display && display->AddComments ? THintMode::hmAsComment : THintMode::hmNone;
  FDisplayScriptManager->GenScriptMode = TGenScriptMode::gsmDisplay;
  return FDisplayScriptManager.get();
}

void TfSchemaView::BindDisplayScriptManager() {
  TScriptManager* manager = nullptr;
  try {
    manager = DisplayScriptManager();
  } catch (const std::exception&) {
    // No writer for this schema: the view shows the tree without object texts.
    AddCaughtDiagnostic("schema view", "The display script manager could not be made");
  }
  // A null manager is bound as well, so that neither panel keeps a pointer to an earlier one.
  if (FDetailsPanel)
    FDetailsPanel->BindScriptManager(FSchema, manager);
  if (FTree)
    FTree->ScriptManager = manager;
}

void TfSchemaView::FreeDisplayScriptManager() {
  // The tree and the details panel hold plain pointers to the manager, so they are cleared before
  // the reset frees it.
  if (FTree)
    FTree->ScriptManager = nullptr;
  if (FDetailsPanel)
    FDetailsPanel->BindScriptManager(nullptr, nullptr);
  FDisplayScriptManager.reset();
}

std::string TfSchemaView::ObjectText(TBaseObject& Object) {
  // Takes the manager as it stands and does not make one. Without it the text is empty for every
  // object, even for a definition, whose text comes from the object itself.
  TScriptManager* manager = FDisplayScriptManager.get();
  if (!manager)
    return {};
  if (auto* definition = dynamic_cast<TGeneralDefinition*>(&Object))
    return definition->Definition();
  if (dynamic_cast<TBaseTable*>(&Object))
    return manager->Describe(&Object, TDescription::tdTable);
  return manager->Describe(&Object);
}

// ---- Load ----

void TfSchemaView::Load() {
  AddTrace(3323);
  // Lowered again on each way out: the two early returns do it themselves, and a caught exception
  // falls through to the last line.
  FInLoad = true;
  try {
    SetActionsEnabled(true);
    FSearch->EndSearch();
    TBaseProject* project = GetCurrentProject();
    if (!IsTreeReady(false) || !project || !project->SourceSchema()) {
      FInLoad = false;
      return;
    }
    FPending = false;
    FSchema = dynamic_cast<TBaseSchema*>(project->SourceSchema());
    if (!FSchema) {
      FInLoad = false;
      return;
    }
    // The layout of this entry from the layout file, else one of the tab's own.
    FViewLayout = nullptr;
    if (FTabs.ProjectFilesMgr)
      if (TSystemLayoutCfg* system = FTabs.ProjectFilesMgr->SysLayout())
        if (TViewLayouts* layouts = system->ViewLayouts())
          FViewLayout = layouts->GetProjectLayout(FEntry->ID);
    // The tab's own layout is made once and kept, so a reload finds whatever SaveLayout stored in
    // it.
    if (!FViewLayout) {
      if (!FOwnLayout)
        FOwnLayout = std::make_unique<TViewLayout>();
      FViewLayout = FOwnLayout.get();
    }
    FViewLayout->AutoSave = true;
    FSchemaFilter = FEntry->FilterList();

    // The callbacks are set once, when the tree is made; they read the view's current state
    // whenever they are called, so a reload need not set them again.
    if (!FTree) {
      FTree = new TfSchemaTree(FTreeHost);
      FTreeHost->layout()->addWidget(FTree);
      FTree->OnSelected = [this](const std::string& Name, TBaseObject* Object, int Node) {
        // A Ctrl+click keeps the details; Ctrl with the walking keys moves them on.
        const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
        // Ctrl has to be the sole modifier: Ctrl+Shift compares unequal and the details follow the
        // selection.
        NodeSelected(Name, Object, Node, mods == Qt::ControlModifier && !FWalking);
      };
      FTree->AddBack = [this](const std::string& Text) { AddBack(Text); };
      FTree->OnKey = [this](QKeyEvent* Event) { return FormKeyDown(Event); };
      FTree->Model()->DropText = [this](int Node) { return CalcDropNodeText(Node); };
    }
    // Bound on each load, not just when the tree is new, because a tree kept from before would
    // still point at the earlier schema.
    FTree->Schema = FSchema;
    FTree->CurPMItem = FEntry;
    FTree->SchemaFilter = FSchemaFilter;
    if (!FDetailsPanel) {
      FDetailsPanel = new TfSchemaDetails(FSchemaInfo, FSystemSettings);
      FSchemaInfo->layout()->addWidget(FDetailsPanel);
      FDetailsPanel->HostKeyDown = [this](QKeyEvent* Event) { return FormKeyDown(Event); };
      FDetailsPanel->AddBack = [this](const std::string& Text) { AddBack(Text); };
      FDetailsPanel->GetBack = [this] { return GetBack(); };
      FDetailsPanel->FindItem = [this](const std::string& Text) { return FTree && FTree->FindItem(Text); };
      FDetailsPanel->UseHostActions(Action("aFocusTree"), Action("aSwitchResults"));
      // Lets the details panel ask for the manager when it needs one, which makes it if none
      // exists yet.
      FDetailsPanel->HostScriptManager = [this] { return DisplayScriptManager(); };
      AttachDataPage(*FDetailsPanel, FEntry, project, FSchema, FViewLayout, &FTabs.Control());
      BindTreeDrops(*FDetailsPanel);
    }
    FDetailsPanel->CurPMItem = FEntry;
    FDetailsPanel->FProject = project;
    FDetailsPanel->ViewLayout = FViewLayout;
    FDetailsPanel->SchemaFilter = FSchemaFilter;
    LoadPanels();
    // Needs both panels to exist, and comes before the tree loads so that the tree has its script
    // manager by then.
    BindDisplayScriptManager();
    FTree->show();
    FTree->Load();
    UpdateCaption();
    SetSourceInfo();
    // Zero means no width was saved and the 300 to 700 split stays. A saved 300 in a view 1200
    // wide gives 300 and 900; in a view 400 wide the details still ask for 160, and the splitter
    // scales both to fit.
    if (FViewLayout->TreeLeft > 0)
      FSplit->setSizes({FViewLayout->TreeLeft, std::max(160, FRoot->width() - FViewLayout->TreeLeft)});
    // One letter per switch, read by position, with 'T' for on. "TF" sets case on and deep search
    // off, and leaves ignore schema off because its letter is absent. An empty string turns on
    // deep search alone.
    const std::string& options = FViewLayout->FilterOptions;
    Action("mCase")->setChecked(!options.empty() && options[0] == 'T');
    Action("mDeepSearch")->setChecked(options.size() < 2 || options[1] == 'T');
    Action("mIgnoreSchema")->setChecked(options.size() >= 3 && options[2] == 'T');
    const bool file_source = IsFileSourceType(FEntry->SourceType);
    Button("bSnapshot")->setVisible(!file_source);
    Button("bNewQuery")->setVisible(!file_source);
    ShowAlerts();
    FSearch->LoadState();
    // Replication articles exist only for a SQL Server publisher.
    auto* sql = dynamic_cast<TSQLSvrBaseSchema*>(FSchema);
    if (QAction* articles = FActionsMenu ? FActionsMenu->findChild<QAction*>("ReplicationScript1") : nullptr)
      articles->setEnabled(sql && sql->IsPublisher);
    FSearch->bFilterClosed(false);
    SetupCustomTabs();
    // Comes after the custom tabs, so that the load ends on the details tab even if setting them
    // up selected another.
    SelectBarTab(FDetailsTab);
    // Cleared this late so that SetupCustomTabs can still tell a refresh from a first load.
    FDoingRefresh = false;
    TOnCompletion* completion = project->OnCompletion();
    // The commands are locked when events are still to run: the list is active, this entry does
    // not prevent it and they have not been completed yet.
    if (!FEntry->PreventOnComp && completion && completion->Active && !FEntry->IsOnCComplete)
      LockForOmComp(false);
    FEntry->RunStyle = TRunStyle::rsNormal;
    // Has to follow SetSourceInfo, because the log header takes its source line from that label.
    GenerateLog();
    SetAllColors();
    FTree->MakeFirstFocusNode(false);
    // SetActionsEnabled(true) at the top also turned on refresh and snapshot; this turns them off
    // again if a lock, a snapshot or a print is under way.
    UpdateCommandActions();
  } catch (const std::exception&) {
    // Whatever building the view raises: the tab shows what it could build.
    AddCaughtDiagnostic("schema view", "Loading the schema view failed", TDiagnosticTell::dtTellUser);
  }
  FInLoad = false;
}

// Relies on FEntry and FSchema being set, which Load has checked before it calls this.
void TfSchemaView::SetSourceInfo() {
  TBaseProject* project = GetCurrentProject();
  const TBaseConnection* connection = project ? project->SourceConnection() : nullptr;
  if (const char* hint = SourceHint(FEntry->SourceType))
    FSourceIcon->setToolTip(hint);
  // The picture tells a file source (snapshot, backup, folder) from a live server.
  const QStyle::StandardPixmap picture =
      IsFileSourceType(FEntry->SourceType) ? QStyle::SP_FileIcon : QStyle::SP_DriveNetIcon;
  FSourceIcon->setPixmap(FRoot->style()->standardIcon(picture).pixmap(16, 16));
  // The schema's own server name goes first; the connection's is used when that is empty or just
  // blanks.
  std::string server = TrimmedText(FSchema->ServerName);
  if (server.empty() && connection)
    server = TrimmedText(connection->ServerName());
  const bool oracle = FSchema->GetSchemaType() == TLoadType::ltOracle;
  const std::string schemas = connection ? connection->GetSchemaToInclude() : std::string();
  FSourceLabel->setText(ViewQS(SourceText(server, FSchema->DatabaseName, oracle, schemas)));
  // Lists the included schemas for Oracle; for other sources the empty string removes an earlier
  // tooltip.
  FSourceLabel->setToolTip(oracle ? ViewQS(schemas) : QString());
}

void TfSchemaView::ShowAlerts() {
  const bool any = FSchema && FSchema->SchemaAlerts().Count() > 0;
  Button("bAlerts")->setVisible(any);
  if (!any)
    return;
  // Made once and refilled on later loads that have alerts. As a popup it closes on a click
  // outside it.
  if (!FAlerts) {
    FAlerts = new TfAlerts(FRoot);
    FAlerts->setWindowFlags(Qt::Popup);
  }
  FAlerts->Load(&FSchema->SchemaAlerts(), nullptr);
}

// Nothing watches these conditions: code that changes one has to call this afterwards, as
// LockForOmComp does on both of its ways out.
void TfSchemaView::UpdateCommandActions() {
  // One command on the project at a time: a snapshot being written keeps the schema as it is.
  const bool idle = !FSnapshotRunning && !FPending && !FLockedForOnC && !PrintRunning();
  Action("aRefreshSchema")->setEnabled(idle);
  Action("aSnapshot")->setEnabled(idle);
}

void TfSchemaView::SetAllColors() {
  // LookChanged compares against this colour to skip notices that bring no new look. It is stored
  // before the colouring starts, so a panel that fails is not tried again on each later notice.
  if (FRoot)
    FAppliedLook = FRoot->palette().color(QPalette::Window).rgba();
  try {
    if (FTree)
      FTree->SetAllColors();
    if (FPanels)
      FPanels->SetAllColors();
    if (FDetailsPanel)
      FDetailsPanel->SetAllColors();
    // The query, document and text tabs: hidden ones too, or they show the old look when chosen.
    for (auto& [tab, view_tab] : FViewTabs)
      if (view_tab.Form)
        view_tab.Form->SetAllColors();
  } catch (const std::exception& e) {
    // A colour that cannot be applied leaves that panel in its old colours; the view goes on.
    AddCaughtDiagnostic("schema view", std::string("The colours could not be applied: ") + e.what());
  }
}

// The first notice posts a zero timer and raises FLookChangePosted; the ones that follow return at
// once until the timer has run.
void TfSchemaView::LookChanged() {
  // The style and the palette change one after the other: the colours go on once, after both.
  if (FLookChangePosted || FClosing || FDestroying)
    return;
  FLookChangePosted = true;
  std::weak_ptr<bool> alive = FAlive;
  // With the widget as context, Qt drops the call once the widget is destroyed. The token covers
  // the time before that, when the destructor has begun but the widget still exists, so it is
  // tested before any member is read.
  QTimer::singleShot(0, Widget(), [this, alive] {
    const std::shared_ptr<bool> still = alive.lock();
    if (!still || !*still)
      return;
    FLookChangePosted = false;
    // Only a change of the tab's own colours is a new look; the other notices leave it be.
    if (FClosing || FDestroying || !IsTreeReady(true))
      return;
    if (FRoot->palette().color(QPalette::Window).rgba() == FAppliedLook)
      return;
    SelectBarTab(FDetailsTab);
    SetAllColors();
    if (TLTabBarItem* selected = FTabBar->SelectedTab())
      TabBarTabSelected(selected, /*ByUser=*/false);
  });
}

void TfSchemaView::LockForOmComp(bool DoRelease) {
  static const char* const kLocked[] = {"bRefresh", "bSnapshot", "bActions", "bNewQuery", "bRegEx"};
  // False for DoRelease takes the lock and true releases it. The loop below switches buttons; the
  // refresh and snapshot actions are turned off by UpdateCommandActions, which counts this flag as
  // busy.
  FLockedForOnC = !DoRelease;
  for (const char* name : kLocked)
    Button(name)->setEnabled(DoRelease);
  for (TKivoPanelButton* drop_down : {FPrintButton, FDisplayOptionsButton, FFilterButton}) {
    if (!drop_down)
      continue;
    // An open panel would still take clicks with its button disabled, so it is closed first.
    if (!DoRelease && drop_down->IsPanelVislble())
      drop_down->HidePanel();
    drop_down->setEnabled(DoRelease);
  }
  if (!DoRelease) {
    FDoingOC->setText("Running On Completion Events");
    FDoingOC->show();
    // Paints the label at once instead of waiting for the event loop.
    FDoingOC->repaint();
    UpdateCommandActions();
    return;
  }
  // A PostgreSQL source has no printed report.
  TBaseProject* project = GetCurrentProject();
  const TSchema* source = project ? project->SourceSchema() : nullptr;
  // The loop above has just enabled the print button with the others; this takes that back for
  // PostgreSQL or when there is no source schema.
  FPrintButton->setEnabled(source && source->GetSchemaType() != TLoadType::ltPostgres);
  FDoingOC->hide();
  UpdateCommandActions();
}

void TfSchemaView::GenerateLog() {
  AddTrace(6242);
  TBaseProject* project = GetCurrentProject();
  if (!IsTreeReady(true) || !project)
    return;
  TOnCompletion* completion = project->OnCompletion();
  // Either condition is enough: the entry's default log, or active completion settings that ask
  // for a log. The settings may be null, so they are tested at each use.
  if (!FEntry->DoDefaultLog && !(completion && completion->Active && completion->ActiveLog))
    return;
  if (!OpenLog(project->LogFileName(), completion && completion->AppendLog, false))
    return;
  WriteLogLine("", false);
  WriteLogLine(fmt::format("Schema View Project: {} ", project->ProjectName()), false);
  WriteLogLine(fmt::format("Source: {}", FSourceLabel->text().toStdString()), true);
}

void TfSchemaView::SaveLayout() {
  AddTrace(3331);
  // Null until the first load, when there is no layout to write to.
  if (!FViewLayout)
    return;
  FViewLayout->TreeLeft = FLeft->width();
  auto flag = [this](const char* Name) { return Action(Name)->isChecked() ? 'T' : 'F'; };
  // The order is the stored format: Load reads the letters by position, so a new switch has to go
  // at the end. Deep search alone gives "FTFF".
  FViewLayout->FilterOptions = {flag("mCase"), flag("mDeepSearch"), flag("mIgnoreSchema"), flag("mRegEx")};
  if (FDetailsPanel)
    FDetailsPanel->SaveLayout();
}

void TfSchemaView::PMSelected() {
  AddTrace(3328);
  // During a wait the tree and the details panel may be deleted already, so nothing is done then.
  if (!IsTreeReady(true) || !FDetailsPanel || !FTree)
    return;
  TLTabBarItem* selected = FTabBar->SelectedTab();
  if (!selected)
    return;
  // False for ByUser, because the view repeats the selection here and the user did not click the
  // tab.
  TabBarTabSelected(selected, false);
  if (!FDetailsPanel->HighlightActive())
    FDetailsPanel->SetFilterHighlight();
  // The details tab can be selected while its panel is hidden, as when a group's list is on show;
  // the panel's inner tab is then left alone.
  if (selected == FDetailsTab && FDetailsPanel->isVisible())
    FDetailsPanel->TabSelected(FDetailsPanel->SelectedTabID());
  if (selected == FDetailsTab && FDetailsPanel->SQLText()->isVisible())
    FDetailsPanel->SQLText()->setFocus();
}


} // namespace orv::ui
