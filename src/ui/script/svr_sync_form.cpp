#include "ui/script/svr_sync_form.h"

#include "app/control_unit.h"
#include "core/alert_list.h"
#include "core/diagnostics.h"
#include "core/log_file.h"
#include "core/main_thread_queue.h"
#include "core/preferences.h"
#include "loader/control_types.h"
#include "model/connection.h"
#include "model/on_completion.h"
#include "model/base_schema.h"
#include "model/schema.h"
#include "project/data_compare_project.h"
#include "project/layouts.h"
#include "project/project_files_manager.h"
#include "core/manage_preferences.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "ui/base/form_actions.h"
#include "ui/script/script_services.h"
#include "ui/script/std_data_display_form.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/dialogs/alerts_panel.h"
#include "ui/widgets/new_splitter.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <fmt/format.h>

#include <ctime>

namespace orv::ui {

namespace svr_sync_form {

constexpr int kFailureToastMs = 6000;

QToolButton* HeaderButton(QWidget* Parent, const char* Caption, const char* Hint) {
  auto* b = new QToolButton(Parent);
  b->setText(Caption);
  b->setToolTip(Hint);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

QColor PairColour(TColor Light, TColor Dark) { return ToQColor(TColorList::AsColor(Light, Dark)); }

bool IsFailure(TStatusResult S) {
  return S == TStatusResult::srNotSupported || S == TStatusResult::srConnectFail ||
         S == TStatusResult::srConnectError || S == TStatusResult::srConnectInvalid ||
         S == TStatusResult::srCmdFail || S == TStatusResult::srCmdFailErr;
}

std::string NowText() {
  const std::time_t now = std::time(nullptr);
  std::tm when{};
  localtime_r(&now, &when);
  char text[64];
  std::strftime(text, sizeof text, "%x %X", &when);
  return text;
}

} // namespace svr_sync_form

TfSvrSync::TfSvrSync(TTabManager& Tabs, TTabItem& Tab, QWidget* Host)
    : QWidget(Host), FTabs(Tabs), FTab(Tab), FServices(&ScriptViewServices()) {
  using svr_sync_form::HeaderButton;
  setObjectName("TfSvrSync");
  setWindowTitle("Script Manager");
  // The waiting panel lies over the whole form: the form's content and the panel fill one stacked
  // area, the panel raised while it shows.
  auto* form_stack = new QStackedLayout(this);
  form_stack->setStackingMode(QStackedLayout::StackAll);
  auto* content = new QWidget(this);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FHeader = new QWidget(content);
  FHeader->setObjectName("PM");
  FHeader->setAutoFillBackground(true);
  FHeader->setFixedHeight(64);
  FDefaultPMColor = FHeader->palette().color(QPalette::Window);
  FExecute = HeaderButton(FHeader, "Execute",
                          "Run Script on target server updating the database.\rPlease backup target "
                          "before running this script");
  FExecute->setShortcut(QKeySequence(Qt::Key_F6));
  FPrint = HeaderButton(FHeader, "Print", "Print the script");
  FPrint->setShortcut(QKeySequence("Ctrl+P"));
  FSave = HeaderButton(FHeader, "Save", "Save the script to file");
  FCopy = HeaderButton(FHeader, "Copy",
                       "Save the script to clipboard\rVery large scripts may impact system resources.");
  FAutoRefresh = HeaderButton(FHeader, "Auto Refresh",
                              "On closing the this tab the compare will be refreshed if the script has been executed");
  FAutoRefresh->setCheckable(true);
  FNotes = HeaderButton(FHeader, "Notes", "Display alerts relating to the load or compare");
  FAutoDelete = HeaderButton(FHeader, "Auto Delete", "Automatically delete the script file on close");
  FAutoDelete->setCheckable(true);
  FNotes->hide();
  FAutoDelete->hide();
  FServer = new QLabel(FHeader);
  FServer->setObjectName("lServer");
  FDatabase = new QLabel(FHeader);
  FDatabase->setObjectName("lDatabase");
  FScriptFile = new QLabel(FHeader);
  FScriptFile->setObjectName("lScriptFile");
  FScriptFile->hide();
  FModeWarning = new QLabel(FHeader);
  FModeWarning->setObjectName("lModeWarning");
  FModeWarning->hide();
  FWarnIcon = new QLabel(FHeader);
  FWarnIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
  FWarnIcon->setFixedSize(16, 16);
  FWarnIcon->hide();
  LayOutHeader();
  layout->addWidget(FHeader);

  FBase = new QWidget(content);
  FBase->setObjectName("pBase");
  auto* base = new QVBoxLayout(FBase);
  base->setContentsMargins(0, 0, 0, 0);
  FMainSplit = new TNewSplitter(Qt::Vertical, FBase);
  FMainSplit->setObjectName("MainSplit");
  FMainSplit->setHandleWidth(4);
  FAlertPane = new QWidget(FMainSplit);
  FAlertPane->setObjectName("pAlert");
  new QVBoxLayout(FAlertPane);
  FAlertPane->layout()->setContentsMargins(0, 0, 0, 0);
  // The pane takes the height it is given (a stored one may be small), not its panel's.
  FAlertPane->layout()->setSizeConstraint(QLayout::SetNoConstraint);
  FAlertPane->setMinimumHeight(1);
  FResults = new QWidget(FMainSplit);
  FResults->setObjectName("pResults");
  auto* results = new QVBoxLayout(FResults);
  results->setContentsMargins(0, 0, 0, 0);
  FResultsCaption = new QLabel("Nothing to script", FResults);
  FResultsCaption->setAlignment(Qt::AlignCenter);
  results->addWidget(FResultsCaption);
  FMainSplit->addWidget(FAlertPane);
  FMainSplit->addWidget(FResults);
  // The notes pane keeps its height when the tab is resized; the script takes the rest.
  FMainSplit->setStretchFactor(0, 0);
  FMainSplit->setStretchFactor(1, 1);
  FMainSplit->installEventFilter(this);
  connect(FMainSplit, &QSplitter::splitterMoved, this, [this] {
    FSizeAlertPane = false;
    if (FCompareLayout && FAlertPane->isVisible())
      FCompareLayout->ScriptSplitHeight = FMainSplit->sizes().value(0);
  });
  FAlertPane->hide();
  base->addWidget(FMainSplit);
  layout->addWidget(FBase, 1);
  form_stack->addWidget(content);
  FWait = new QLabel(this);
  FWait->setAlignment(Qt::AlignCenter);
  FWait->setAutoFillBackground(true);
  form_stack->addWidget(FWait);
  FWait->hide();

  connect(FExecute, &QToolButton::clicked, this, [this] { StartScriptExecution(); });
  connect(FPrint, &QToolButton::clicked, this, [this] { PrintSchemaScript(false); });
  connect(FSave, &QToolButton::clicked, this, [this] { SaveClick(); });
  connect(FCopy, &QToolButton::clicked, this, [this] { CopyClick(); });
  connect(FAutoRefresh, &QToolButton::clicked, this, [this](bool V) { SetAutoRefresh(V); });
  connect(FAutoDelete, &QToolButton::clicked, this, [this](bool V) {
    if (CurPMItem)
      CurPMItem->AutoDeleteDS = V;
  });
  connect(FNotes, &QToolButton::clicked, this, [this] { ShowAlerts(); });
  BuildMainMenus();
  QWidget::hide();
}

TfSvrSync::~TfSvrSync() {
  FDestroying = true;
  // The runner lives on until its run has reported its end (see Close).
  delete SQLDetail;
  SQLDetail = nullptr;
}

void TfSvrSync::keyPressEvent(QKeyEvent* Event) {
  const auto mods = Event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  if (Event->key() == Qt::Key_F6 && mods == Qt::NoModifier) {
    if (FExecute->isEnabled())
      StartScriptExecution();
    return;
  }
  if (Event->key() == Qt::Key_P && mods == Qt::ControlModifier) {
    if (FPrint->isEnabled())
      PrintSchemaScript(false);
    return;
  }
  QWidget::keyPressEvent(Event);
}

TBaseProject* TfSvrSync::GetCurrentProject() const { return Project; }

TSchemaCompareProject* TfSvrSync::CompareProject() const { return dynamic_cast<TSchemaCompareProject*>(Project); }

TTabType TfSvrSync::GetScriptType() const {
  return CurPMItem && CurPMItem->ProjectType == TProjectType::ptDataCompare ? TTabType::ttDataScript
                                                                              : TTabType::ttScript;
}

// The window shows the tab's page before the form's Show, and hides it as the tab is left.
void TfSvrSync::Show() {
  FVisible = true;
  PMSelected();
}

void TfSvrSync::Hide() { FVisible = false; }

void TfSvrSync::SetActionsEnabled(bool Value) {
  for (QToolButton* b : {FExecute, FPrint, FSave, FCopy, FAutoRefresh, FNotes, FAutoDelete})
    b->setEnabled(Value);
}

void TfSvrSync::FormInit(TProjectListItem* Entry, TManagePreferences* Preferences) {
  CurPMItem = Entry;
  FSystemSettings = Preferences;
  FCancelCmd = false;
  FActiveScript.clear();
  FWaitForCancel = false;
  Pending(Entry);
}

void TfSvrSync::Pending(TProjectListItem*) {
  SetActionsEnabled(false);
  FPending = true;
  FWait->setText("Waiting for script...");
  FWait->show();
  FWait->raise();
}

void TfSvrSync::Flow(int, TCUAction, TConnectSide, const std::string& Msg, const TBaseProject*,
                     TStatusResult AStatus, bool& DoCancel, int64_t CurPos, int64_t TotalCount) {
  if (FCancelCmd) {
    DoCancel = true;
    FWaitForCancel = true;
    return;
  }
  if (FDestroying || Msg.empty() || !FWait->isVisible())
    return;
  if (AStatus == TStatusResult::srFlowStart || AStatus == TStatusResult::srFlowProgress ||
      AStatus == TStatusResult::srFlowDone || AStatus == TStatusResult::srFlowFail) {
    if (CurPMItem) {
      CurPMItem->UpdateMsg = Msg;
      CurPMItem->ProgressPosition = CurPos;
      CurPMItem->ProgressTotal = TotalCount;
    }
    FWait->setText(QString::fromStdString(Msg));
    FTabs.ShowPMAlert(CurPMItem, Msg, AStatus, TTabAction::taNone, TTabType::ttNA);
  }
}

void TfSvrSync::FailureReport(TProjectListItem* Item, const std::string& Text, TStatusResult Status,
                              const TCommandData& Data) {
  if (!Text.empty()) {
    Item->SetStatus(TItemStatus::psLoadFailed, Text);
    FTabs.ShowPMAlert(Item, Text, TStatusResult::srCmdFail, TTabAction::taClose, GetScriptType());
    FServices->Toast(Text, svr_sync_form::kFailureToastMs);
    return;
  }
  const std::string* message = std::get_if<std::string>(&Data);
  if (message && !message->empty())
    Item->SetStatus(TItemStatus::psLoadFailed, *message);
  FTabs.ShowPMAlert(Item, message ? *message : std::string(), Status, TTabAction::taClose, GetScriptType());
  // The tab closes with the alert: the reason is shown over the window, where the user asked for
  // the script, not only in the project lists.
  FServices->Toast(message && !message->empty() ? *message : std::string("The script could not be made"),
              svr_sync_form::kFailureToastMs);
}

void TfSvrSync::ThreadDone(int, TCUAction Action, TConnectSide, TCommandData& Data,
                           const TBaseProject* AProject, TStatusResult AStatus, bool&) {
  FThreadRunning = false;
  TProjectListItem* item = CurPMItem;
  const TTabType type = GetScriptType();
  auto report_done = [&] {
    if (item)
      FTabs.SetTabAsActionDone(item, type);
  };
  if (FCancelCmd || FDestroying) {
    FCancelCmd = false;
    report_done();
    return;
  }
  // The comparison's project: kept alive with this tab, even when the comparison closes.
  if (FTab.ParentTab && FTab.ParentTab->Project)
    FKeep = FTab.ParentTab->Project;
  Project = const_cast<TBaseProject*>(AProject);
  if (FSystemSettings && Project)
    Project->SetPreferences(FSystemSettings->Preferences());
  FPending = false;
  if (!item) {
    FServices->Toast("Project manager connection for script tab unexpectedly broken", 6000);
    Close();
    return;
  }
  item->Running = false;
  item->UpdateMsg.clear();
  item->SetStatus(TItemStatus::psLoadDone, item->AlertMsg);
  item->RunStyle = TRunStyle::rsNormal;
  FWait->hide();
  if (svr_sync_form::IsFailure(AStatus)) {
    FailureReport(item, {}, AStatus, Data);
    report_done();
    return;
  }
  auto* result = std::get_if<std::unique_ptr<TMakeScriptResult>>(&Data);
  TSchemaCompareProject* compare = CompareProject();
  if (Action == TCUAction::taMakeScript) {
    if (!compare || !compare->SourceSchema() || !compare->TargetSchema()) {
      FailureReport(item, "Schema no longer exists in project", AStatus, Data);
      report_done();
      return;
    }
    FActiveScript = result && *result ? (*result)->ActiveScript : std::string();
  } else if (Action == TCUAction::taGenDataScript) {
    auto* data = dynamic_cast<TDataCompareProject*>(Project);
    if (!data || !data->TargetDataSchema()) {
      FailureReport(item, "Schema no longer exists in project", AStatus, Data);
      report_done();
      return;
    }
    DataScriptFilename = result && *result ? (*result)->ActiveScriptFileName : std::string();
    item->ScriptFilename = DataScriptFilename;
    if (DataScriptFilename.empty()) {
      FailureReport(item, "The script filename is blank", AStatus, Data);
      report_done();
      return;
    }
  }
  if (result && *result)
    FActiveAlerts = std::move((*result)->FAlerts);
  else
    FActiveAlerts.reset();
  SetActionsEnabled(true);
  Load(item, false, Action == TCUAction::taGenDataScript);
  FTabs.ShowPMAlert(item, "Script ready", AStatus, TTabAction::taSelect, type);
  report_done();
}

void TfSvrSync::Load(TProjectListItem* ACurPMItem, bool AsNewDB, bool AsDataScript) {
  CurPMItem = ACurPMItem;
  SetActionsEnabled(true);
  FNotes->hide();
  FDataNotes = false;
  ShowAutoDelete(false);
  if (!SQLDetail) {
    SQLDetail = new TfStdDataDisplay(CurPMItem, FTabs.Control(), &FTabs.Queue(), FResults);
    FResults->layout()->addWidget(SQLDetail);
    SQLDetail->OnScriptDone = [this] { DoScriptDone(); };
    SQLDetail->OnTabBusy = [this](TProjectListItem* Item, TTabType Type, bool Busy) {
      if (Busy)
        FTabs.SetTabAction(Item, Type);
      else
        FTabs.SetTabAsActionDone(Item, Type);
    };
    SQLDetail->OnProjectManagerAlert = [this](TProjectListItem* Item, const std::string& Text) {
      FTabs.ShowPMAlert(Item, Text, TStatusResult::srFlowDone, TTabAction::taNone, TTabType::ttNA);
    };
    if (FSwitchItem)
      BindMenuItem(FSwitchItem, SQLDetail->SwitchFocusAction());
  }
  SQLDetail->IsSyncStyle = true;
  SQLDetail->SyncForm = this;
  // The entry's compare layout keeps the notes pane's height.
  FCompareLayout = nullptr;
  if (FTabs.ProjectFilesMgr && CurPMItem)
    if (TSystemLayoutCfg* system = FTabs.ProjectFilesMgr->SysLayout())
      if (TCompareLayouts* layouts = system->CompareLayoutsList())
        FCompareLayout = layouts->GetProjectLayout(CurPMItem->ID);
  if (!FCompareLayout) {
    if (!FOwnLayout)
      FOwnLayout = std::make_unique<TCompareLayout>();
    FCompareLayout = FOwnLayout.get();
  }
  SQLDetail->FormInit(CurPMItem, Project, FSystemSettings ? FSystemSettings->Preferences() : nullptr);
  FAsNewDB = AsNewDB;
  FResultsCaption->hide();
  SQLDetail->show();
  if (AsDataScript) {
    ScriptData();
  } else {
    TSchemaCompareProject* compare = CompareProject();
    SQLDetail->Load(compare ? compare->TargetSchema() : nullptr, FActiveScript);
    FinalizeDisplay();
  }
  SQLDetail->SetAllColors();
  FExecute->setEnabled(CanRunScript());
  if (!AsNewDB && CurPMItem)
    CurPMItem->AutoRefresh = CurPMItem->SwitchActive ? false : FAutoRefresh->isChecked();
}

void TfSvrSync::ScriptData() {
  try {
    FResultsCaption->setText("Nothing to script");
    auto* data = dynamic_cast<TDataCompareProject*>(Project);
    SQLDetail->LoadFromFile(data ? static_cast<TSchema*>(data->TargetDataSchema()) : nullptr, DataScriptFilename);
    FDataNotes = data && data->Notes().Count() > 0;
    FNotes->setVisible(FDataNotes);
    ShowAutoDelete(true);
    FAutoDelete->setChecked(CurPMItem && CurPMItem->AutoDeleteDS);
    FNotesAlerts = std::make_unique<TAlertList>();
    if (data)
      for (int i = 0; i < data->Notes().Count(); ++i) {
        const bool bad = reinterpret_cast<intptr_t>(data->Notes().Objects(i)) == 1;
        FNotesAlerts->AddAlert(bad ? TErrorState::esBad : TErrorState::esSuggestion, "",
                               data->Notes().Strings(i), 0, "", false);
      }
    if (!fAlerts) {
      fAlerts = new TfAlerts(FAlertPane);
      fAlerts->hide();
      fAlerts->SetOnCloseDisplay([this](QObject*) { ClearAlertDisplay(); });
    }
    fAlerts->SetShowTitle(false);
    fAlerts->Load(FNotesAlerts.get(), nullptr);
    ClearAlertDisplay();
    FinalizeDisplay();
  } catch (const std::exception&) {
    // The data script or its notes cannot be shown (the tab's set-up, from Qt): the caption
    // says the display failed, and why is recorded.
    AddCaughtDiagnostic("script", "The data script could not be shown", TDiagnosticTell::dtTellUser);
    ClearAlertDisplay();
    SQLDetail->ResultPanel()->hide();
    FResultsCaption->setText("Script display failed");
    FResultsCaption->show();
  }
}

void TfSvrSync::FinalizeDisplay() {
  const bool switched = CurPMItem && CurPMItem->SwitchActive;
  if (FAsNewDB) {
    FScriptFile->hide();
    FAutoRefresh->hide();
    ClearAlertDisplay();
    return;
  }
  if (!FDataNotes)
    ShowAlerts();
  FAutoRefresh->setVisible(!switched);
  const TBaseConnection* source = Project ? Project->SourceConnection() : nullptr;
  const TBaseConnection* target = Project ? Project->TargetConnection() : nullptr;
  const std::string source_name = source ? source->DisplayName() : std::string();
  const std::string target_name = target ? target->DisplayName() : std::string();
  FServer->setText(QString::fromStdString(
      fmt::format(fmt::runtime(switched ? "Using {} : ORIGINAL TARGET" : "Using {} : SOURCE"), source_name)));
  FDatabase->setText(QString::fromStdString(
      fmt::format(fmt::runtime(switched ? "To Update {} : ORIGINAL SOURCE" : "To Update {} : TARGET"),
                  target_name)));
  const bool data_file = CurPMItem && CurPMItem->ProjectType == TProjectType::ptDataCompare &&
                         !DataScriptFilename.empty();
  FSaveReveals = data_file;
  // A data script is already a file: the Save button turns into the Show action, which reveals it.
  FSave->setText(data_file ? "Show" : "Save");
  FSave->setToolTip(data_file ? "Show the file in the file manager" : "Save the script to file");
  if (data_file) {
    FScriptFile->setText(QString::fromStdString(fmt::format("Script File: {}", DataScriptFilename)));
    FScriptFile->show();
  } else {
    FScriptFile->hide();
  }
  SetHeaderLabelColors();
  FAutoRefresh->setChecked(!switched && CurPMItem && CurPMItem->AutoRefresh);
  FAutoRefresh->setEnabled(!switched);
  if (switched && CurPMItem)
    CurPMItem->AutoRefresh = false;
  FExecute->setEnabled(CanRunScript());
  const TPreferences* prefs = FSystemSettings ? FSystemSettings->Preferences() : nullptr;
  const std::string short_source = source ? source->ShortDisplayName() : std::string();
  const std::string short_target = target ? target->ShortDisplayName() : std::string();
  // A snapshot side's short name is its file's path, which says nothing a tab caption can hold:
  // the tab keeps the caption it was opened with, the project's.
  const bool snapshot_side = (source && source->ConnectType() == TConnectType::ctSnapshot) ||
                             (target && target->ConnectType() == TConnectType::ctSnapshot);
  if (prefs && prefs->GeneralSettings() && prefs->GeneralSettings()->TabDisplay == 1 && CurPMItem)
    FCaption = fmt::format("Scripting {}", CurPMItem->ProjectName);
  else if (snapshot_side && CurPMItem)
    FCaption = "Script " + CurPMItem->ProjectName;
  else if (switched)
    FCaption = fmt::format("Script from original target {} to original source {}", short_source, short_target);
  else
    FCaption = fmt::format("Script from {} to {}", short_source, short_target);
  FTab.TabCaption = FCaption;
  if (TTabBarItem* bar = FTabs.FindTab(&FTab)) {
    bar->Caption = FCaption;
    if (FTabs.TabBar())
      FTabs.TabBar()->ItemChanged(bar);
  }
  if (CurPMItem) {
    const TSyncOnComp soc = CurPMItem->SOC;
    if (switched) {
      CurPMItem->SOC = TSyncOnComp::socNone;
    } else if (soc == TSyncOnComp::socRun || soc == TSyncOnComp::socHistoryRun) {
      StartScriptExecution();
    } else if (soc == TSyncOnComp::socSave) {
      SaveSchemaScript();
    } else if (soc == TSyncOnComp::socPrint) {
      PrintSchemaScript(true);
    }
  }
  ShowDirectionNotice();
}

bool CanRunScriptOn(const TBaseProject* Project) {
  const TBaseConnection* target = Project ? Project->TargetConnection() : nullptr;
  if (!target)
    return false;
  const TConnectType kind = target->ConnectType();
  return kind == TConnectType::ctSQLServer || kind == TConnectType::ctOracle || kind == TConnectType::ctMySQL;
}

bool TfSvrSync::CanRunScript() const { return CanRunScriptOn(Project); }

void TfSvrSync::LayOutHeader() {
  // The buttons run from the left at their own sizes, 5 px apart (a hidden one keeps its
  // place); the server, the database and the script file stand at the right, 14 px in, one
  // under the other; the direction notice's icon stands left of the database, its text under
  // it, over the script file's line. A header narrower than all that never holds the tab wide.
  FHeader->setSizePolicy(QSizePolicy::Ignored, FHeader->sizePolicy().verticalPolicy());
  auto* header = new QHBoxLayout(FHeader);
  header->setContentsMargins(5, 0, 14, 0);
  header->setSpacing(0);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 5, 0, 0);
  buttons->setSpacing(5);
  for (QToolButton* b : {FExecute, FPrint, FSave, FCopy, FAutoRefresh, FNotes, FAutoDelete}) {
    QSizePolicy policy = b->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    b->setSizePolicy(policy);
    buttons->addWidget(b, 0, Qt::AlignTop);
  }
  header->addLayout(buttons);
  header->addStretch(1);
  // Each line is its text's width and 4 px more, its font's height and 2 px more.
  for (QLabel* l : {FServer, FDatabase, FScriptFile})
    l->setContentsMargins(0, 1, 4, 1);
  FModeWarning->setContentsMargins(0, 1, 0, 0);
  auto* lines = new QGridLayout;
  lines->setContentsMargins(0, 4, 0, 0);
  lines->setSpacing(0);
  auto* database = new QHBoxLayout;
  database->setContentsMargins(0, 0, 0, 0);
  database->setSpacing(8);
  database->addWidget(FWarnIcon, 0, Qt::AlignVCenter);
  database->addWidget(FDatabase);
  lines->addWidget(FServer, 0, 0, Qt::AlignRight);
  lines->addLayout(database, 1, 0, Qt::AlignRight);
  lines->addWidget(FScriptFile, 2, 0, Qt::AlignRight | Qt::AlignTop);
  lines->addWidget(FModeWarning, 2, 0, Qt::AlignRight | Qt::AlignTop);
  lines->setRowStretch(3, 1);
  header->addLayout(lines);
}

void TfSvrSync::SetHeaderLabelColors() {
  const bool switched = CurPMItem && CurPMItem->SwitchActive;
  QFont font = FServer->font();
  font.setBold(switched);
  FServer->setFont(font);
  FServer->setStyleSheet(QString("color: %1;").arg(
      svr_sync_form::PairColour(RGBColor(0x00, 0x66, 0x00), RGBColor(0x96, 0xD6, 0x96)).name()));
  // 0xCC6600 and 0xFFBE89 as the platform's colour type: BGR.
  FDatabase->setStyleSheet(QString("color: %1;").arg(
      svr_sync_form::PairColour(RGBColor(0x00, 0x66, 0xCC), RGBColor(0x89, 0xBE, 0xFF)).name()));
}

void TfSvrSync::ShowDirectionNotice() {
  const bool switched = CurPMItem && CurPMItem->SwitchActive;
  QPalette p = FHeader->palette();
  if (switched && !FAsNewDB) {
    // 0xD6EAFA / 0x19344E and 0x003878 / 0xBCE4FF are the platform's BGR values.
    p.setColor(QPalette::Window, svr_sync_form::PairColour(RGBColor(0xFA, 0xEA, 0xD6), RGBColor(0x4E, 0x34, 0x19)));
    FHeader->setPalette(p);
    FModeWarning->setText("Updating Source: this script deploys to the original source database");
    QFont bold = FModeWarning->font();
    bold.setBold(true);
    FModeWarning->setFont(bold);
    FModeWarning->setStyleSheet(QString("color: %1;").arg(
        svr_sync_form::PairColour(RGBColor(0x78, 0x38, 0x00), RGBColor(0xFF, 0xE4, 0xBC)).name()));
    const char* hint = "Script direction is reversed. Executing this script will change the original source "
                       "database. Use Switch Direction in Schema Compare to return to the normal source to "
                       "target flow.";
    FModeWarning->setToolTip(hint);
    FWarnIcon->setToolTip(hint);
    FWarnIcon->show();
    FModeWarning->show();
    return;
  }
  // The header's default colour is the look's own: an inherited palette follows a later change
  // of look, where the colour remembered at creation would keep the old look's.
  FHeader->setPalette(QPalette());
  FModeWarning->hide();
  FWarnIcon->hide();
}

void TfSvrSync::ShowAlerts() {
  FNotes->setEnabled(false);
  const TAlertList* alerts = FDataNotes ? FNotesAlerts.get() : FActiveAlerts.get();
  // The notes of a schema script come back through the Notes button once their pane is closed.
  if (!FDataNotes && !FAsNewDB)
    FNotes->setVisible(alerts && alerts->Count() > 0);
  if (!alerts || alerts->Count() == 0) {
    ClearAlertDisplay();
    return;
  }
  if (!fAlerts) {
    fAlerts = new TfAlerts(FAlertPane);
    fAlerts->hide();
    fAlerts->SetOnCloseDisplay([this](QObject*) { ClearAlertDisplay(); });
  }
  // The drop panel itself fills the pane.
  if (fAlerts->dpAlerts && fAlerts->dpAlerts->parentWidget() != FAlertPane) {
    fAlerts->dpAlerts->setParent(FAlertPane);
    FAlertPane->layout()->addWidget(fAlerts->dpAlerts);
  }
  if (fAlerts->dpAlerts)
    fAlerts->dpAlerts->show();
  fAlerts->SetShowTitle(true);
  fAlerts->Load(alerts, nullptr);
  FAlertPane->show();
  FSizeAlertPane = true;
  SizeAlertPane();
  // A pane shown for the first time is sized again by the splitter once its panel is laid out:
  // the height is given once more after that.
  QTimer::singleShot(0, this, [this] { SizeAlertPane(); });
}

// The stored height, unless it would take more than 80 % of the base panel: then, as without
// one, a fifth of the form, at least 45 pixels. Until the user moves the splitter this is kept
// as the tab is laid out and resized.
void TfSvrSync::SizeAlertPane() {
  if (!FSizeAlertPane || FAlertPane->isHidden())
    return;
  int pane = FCompareLayout ? FCompareLayout->ScriptSplitHeight : 0;
  if (pane <= 0 || FBase->height() * 4 / 5 < pane)
    pane = std::max(45, height() / 5);
  FMainSplit->setSizes({pane, std::max(1, FBase->height() - FMainSplit->handleWidth() - pane)});
}

bool TfSvrSync::eventFilter(QObject* Watched, QEvent* Event) {
  // After the splitter has spread its new size itself.
  if (Watched == FMainSplit && Event->type() == QEvent::Resize && !FDestroying && FSizeAlertPane)
    QTimer::singleShot(0, this, [this] { SizeAlertPane(); });
  return QWidget::eventFilter(Watched, Event);
}

void TfSvrSync::ClearAlertDisplay() {
  FSizeAlertPane = false;
  FAlertPane->hide();
  FNotes->setEnabled(true);
}

void TfSvrSync::BuildMainMenus() {
  auto* file = new QMenu("&File", this);
  file->setObjectName("mFile");
  AddMenuItem(file, "mRunScript", "Execute", FExecute, FExecute->shortcut());
  AddMenuItem(file, "mPrintScript", "Print", FPrint, FPrint->shortcut());
  AddMenuItem(file, "mSaveScript", "Save", FSave, {});
  file->addSeparator();
  QAction* exit = file->addAction("Exit");
  exit->setObjectName("mExit");
  connect(exit, &QAction::triggered, this, [this] { Exit(); });
  auto* edit = new QMenu("&Edit", this);
  edit->setObjectName("mEdit");
  AddMenuItem(edit, "mCopyScript", "Copy Script", FCopy, {});
  // The runner's own switch action, once the runner exists (Load).
  FSwitchItem = edit->addAction("Switch Window Focus");
  FSwitchItem->setObjectName("mSwitchFocus");
  FSwitchItem->setEnabled(false);
  AddMenuItem(edit, "mAutoRefresh", "Auto Refresh", FAutoRefresh, {});
  FAutoDeleteItem = AddMenuItem(edit, "mAutoDelete", "Auto Delete", FAutoDelete, {});
  FAutoDeleteItem->setVisible(false);
  AddMenuItem(edit, "mShowAlerts", "Notes", FNotes, {});
  FMainMenus = {file, edit};
}

void TfSvrSync::BindMenuItem(QAction* Item, QAction* Source) {
  if (!Source)
    return;
  Item->setShortcut(Source->shortcut());
  Item->setShortcutContext(Qt::WidgetShortcut);
  auto sync = [Item, Source] { Item->setEnabled(Source->isEnabled()); };
  sync();
  connect(Source, &QAction::changed, Item, sync);
  connect(Item, &QAction::triggered, Source, &QAction::trigger);
}

void TfSvrSync::ShowAutoDelete(bool Value) {
  FAutoDelete->setVisible(Value);
  if (FAutoDeleteItem)
    FAutoDeleteItem->setVisible(Value);
}

QMenu* TfSvrSync::MainMenu(const std::string& Title) const {
  for (QMenu* menu : FMainMenus)
    if (menu && menu->title().toStdString() == Title)
      return menu;
  return nullptr;
}

void TfSvrSync::Log(const std::string& Line) {
  if (!Project)
    return;
  const TOnCompletion* completion = Project->OnCompletion();
  if (!completion || !completion->ActiveLog)
    return;
  const std::string log = Project->LogFileName();
  if (!log.empty() && OpenLog(log, true, true))
    WriteLogLine(Line, true);
}

void TfSvrSync::StartScriptExecution() {
  if (!SQLDetail)
    return;
  for (QToolButton* b : {FExecute, FSave, FPrint, FCopy})
    b->setEnabled(false);
  const bool data = Project && CurPMItem && CurPMItem->ProjectType == TProjectType::ptDataCompare;
  if (CurPMItem) {
    if (data)
      CurPMItem->DataScripting = true;
    else
      CurPMItem->Scripting = true;
  }
  FIsScripting = true;
  FExecuted = true;
  FTabs.ShowPMAlert(CurPMItem, "Executing script..", TStatusResult::srFlowStart, TTabAction::taNone, TTabType::ttNA);
  // The runner writes the deployment log's opening lines as the run starts.
  SQLDetail->RunQuery(Project, false);
  if (!SQLDetail->Running()) {
    FIsScripting = false;
    DoScriptDone();
  }
}

void TfSvrSync::DoScriptDone() {
  FIsScripting = false;
  for (QToolButton* b : {FSave, FPrint, FCopy})
    b->setEnabled(true);
  FExecute->setEnabled(CanRunScript());
}

void TfSvrSync::PrintSchemaScript(bool ToDefaultPrinter) {
  if (FDestroying || !CurPMItem || FPending || !SQLDetail)
    return;
  SQLDetail->PrintScript(ToDefaultPrinter);
  Log("Sent Script to default printer");
}

void TfSvrSync::SaveClick() {
  try {
    if (FSaveReveals) {
      FServices->Reveal(DataScriptFilename);
      return;
    }
    if (SQLDetail)
      SQLDetail->SaveScript("");
  } catch (const std::exception& e) {
    // The script cannot be saved (a button's click, from Qt): the user is told why.
    FServices->Toast(e.what(), 6000);
  }
}

void TfSvrSync::SaveSchemaScript() {
  if (!SQLDetail || !CurPMItem || !CurPMItem->NextOnCom())
    return;
  const std::string name = CurPMItem->NextOnCom()->GetSaveName(false);
  if (name.empty())
    return;
  SQLDetail->SaveScript(name);
  Log("Saved Deployment Script " + name);
}

void TfSvrSync::CopyClick() {
  if (FDestroying || !CurPMItem || FPending || !SQLDetail)
    return;
  SendWindowMessage(SQLDetail, TfStdDataDisplay::kCopyMessage);
}

void TfSvrSync::SetAllColors() {
  if (SQLDetail)
    SQLDetail->SetAllColors();
  // The connection labels and the direction notice take the colours of the look now chosen.
  if (CurPMItem) {
    SetHeaderLabelColors();
    ShowDirectionNotice();
  }
}

bool TfSvrSync::event(QEvent* Event) {
  if (Event->type() == QEvent::StyleChange || Event->type() == QEvent::PaletteChange ||
      Event->type() == QEvent::ApplicationPaletteChange) {
    const bool handled = QWidget::event(Event);
    if (!FRecolouring) {
      // Setting the colours changes palettes and style sheets, which come back here.
      FRecolouring = true;
      SetAllColors();
      FRecolouring = false;
    }
    return handled;
  }
  if (Event->type() == EventType(kSelectedMessage)) {
    PMSelected();
    return true;
  }
  if (Event->type() == EventType(kStopMessage)) {
    const auto* message = dynamic_cast<const TWindowMessageEvent*>(Event);
    StopScripting(message ? message->LParam : 0);
    return true;
  }
  return QWidget::event(Event);
}

void TfSvrSync::SetAutoRefresh(bool Value) {
  if (!Project || !CurPMItem)
    return;
  if (CurPMItem->SwitchActive) {
    FAutoRefresh->setChecked(false);
    Value = false;
  }
  CurPMItem->AutoRefresh = Value;
  Project->SetAutoRefreshAfterCompare(Value);
}

void TfSvrSync::StopScripting(intptr_t ItemID) {
  // The runner's worker sees the request at its next statement and reports its end itself.
  if (ItemID == reinterpret_cast<intptr_t>(CurPMItem) && SQLDetail)
    SQLDetail->SetStop(true);
}

void TfSvrSync::Exit() {
  if (QWidget* top = window(); top && top != this)
    QMetaObject::invokeMethod(top, "close", Qt::QueuedConnection);
}

void TfSvrSync::PMSelected() {
  if ((Project || FAsNewDB) && SQLDetail) {
    SQLDetail->show();
    if (isVisible())
      PostWindowMessage(SQLDetail, TfStdDataDisplay::kSelectedMessage);
  }
}

bool TfSvrSync::ThreadRunning() const {
  return FThreadRunning || (SQLDetail && SQLDetail->ThreadRunning());
}

void TfSvrSync::SetCancelCmd(bool Value) {
  FCancelCmd = Value;
  if (SQLDetail)
    SQLDetail->SetCancelCmd(Value);
}

bool TfSvrSync::CloseQuery() {
  // The runner's editor settings go with the entry however the tab closes.
  if (SQLDetail && CurPMItem && !ConfirmCloseTab)
    SQLDetail->StoreEditorSettings();
  if (!CurPMItem || ConfirmCloseTab)
    return true;
  if (SQLDetail && SQLDetail->ThreadRunning()) {
    if (!FServices->AskYesNo(this, "A script is currently executing and closing this tab will terminate the "
                                   "script possibly leaving your database in an unexpected state. Are you "
                                   "sure you want to close now?"))
      return false;
    FTabs.ResetRunState(CurPMItem);
    SetCancelCmd(true);
  }
  ConfirmCloseTab = true;
  return true;
}

void TfSvrSync::Close() {
  // The runner is told to cancel; its run reports its end to a runner that still exists
  // (the tab manager frees this form only after ThreadRunning has gone false), and the
  // reports after the cancel go nowhere.
  SetCancelCmd(true);
  FIsScripting = false;
  Hide();
  // Teardown, not hosting: a closed script tab's page stays in the window's stack until the
  // tab manager frees the form (or for good, when the form closes itself as its entry is
  // gone), and nothing of it may be used or painted meanwhile.
  hide();
}

} // namespace orv::ui
