#include "ui/shell/master_form.h"

#include "ui/script/script_views_install.h"

#include "app/control_unit.h"
#include "app/tab_standins.h"
#include "core/cmd_line_data.h"
#include "core/diagnostics.h"
#include "core/trace_ids.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "ui/base/form_menus.h"
#include "ui/base/larch_application.h"
#include "ui/base/ui_log.h"
#include "ui/base/window_events.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/dialog_services_dimmer.h"
#include "ui/dialogs/hints_controller.h"
#include "ui/dialogs/std_dlg.h"
#include "app/tab_closer.h"
#include "ui/shell/about_form.h"
#include "ui/shell/feedback_form.h"
#include "ui/shell/master_forms.h"
#include "ui/shell/master_tab_bar.h"
#include "ui/shell/master_updates.h"
#include "ui/theme/svg_icons.h"
#include "ui/theme/style_colors.h"
#include "ui/widgets/tab_bar.h"
#include "ui/widgets/tab_painter.h"

#include <QtCore/QTimer>
#include <QtCore/QDateTime>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstdlib>

namespace orv::ui {

namespace {

QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }
TRect ToTRect(const QRect& R) { return TRect{R.left(), R.top(), R.left() + R.width(), R.top() + R.height()}; }

/// The tab manager's messages, as the window's posted events.
constexpr TTabMessage kTabMessages[] = {
    TTabMessage::SelectTab,   TTabMessage::TabActivated, TTabMessage::PMUpdateItem,
    TTabMessage::PMRefresh,   TTabMessage::PMOnComplete, TTabMessage::LoadHelp,
    TTabMessage::StartUp,     TTabMessage::UpdateCheck,  TTabMessage::ChangeMonitor};

bool IsTabMessage(int Type) {
  for (TTabMessage message : kTabMessages)
    if (static_cast<int>(message) == Type)
      return true;
  return false;
}

bool ContainsNoCase(const std::string& Text, const char* Part) {
  return QString::fromStdString(Text).contains(QString::fromUtf8(Part), Qt::CaseInsensitive);
}

/// The clean-up timer of the tab manager over a timer of the event loop.
class TQtTabTimer : public TTabTimer {
public:
  explicit TQtTabTimer(QObject* Owner) : FTimer(new QTimer(Owner)) {
    QObject::connect(FTimer, &QTimer::timeout, FTimer, [this] { Fire(); });
  }
  ~TQtTabTimer() override { delete FTimer.data(); }
  void SetEnabled(bool Value) override {
    TTabTimer::SetEnabled(Value);
    if (!FTimer)
      return;
    if (Value)
      FTimer->start(Interval() > 0 ? Interval() : TTabCloser::kClearTimerMs);
    else
      FTimer->stop();
  }

private:
  QPointer<QTimer> FTimer;
};

/// The hint controller told of the tabs' forms as widgets.
class TMasterHintHook : public TTabHintHook {
public:
  explicit TMasterHintHook(THintController& Controller) : FController(Controller) {}
  void DoActiveForm(TTabForm* Form) override { FController.DoActiveForm(TabFormWidget(Form)); }

private:
  THintController& FController;
};

} // namespace

// ---- TQtScreens ----

int TQtScreens::MonitorCount() const { return static_cast<int>(QGuiApplication::screens().size()); }

TRect TQtScreens::WorkArea(int Index) const {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (Index < 0 || Index >= screens.size())
    return TRect{};
  return ToTRect(screens[Index]->availableGeometry());
}

int TQtScreens::PrimaryMonitor() const {
  const QList<QScreen*> screens = QGuiApplication::screens();
  const int index = static_cast<int>(screens.indexOf(QGuiApplication::primaryScreen()));
  return index < 0 ? 0 : index;
}

int TQtScreens::MonitorNearest(const TRect& Area) const {
  const QList<QScreen*> screens = QGuiApplication::screens();
  const QPoint centre = ToQRect(Area).center();
  int best = PrimaryMonitor();
  long long bestDistance = -1;
  for (int i = 0; i < screens.size(); ++i) {
    const QRect geometry = screens[i]->geometry();
    if (geometry.contains(centre))
      return i;
    const QPoint delta = geometry.center() - centre;
    const long long distance = 1LL * delta.x() * delta.x() + 1LL * delta.y() * delta.y();
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

bool TQtScreens::SizeOnly() const { return QGuiApplication::platformName().startsWith("wayland"); }

// ---- TfMainWindow ----

TfMainWindow::TfMainWindow(TCmdLineData* CmdLine, QWidget* Parent) : TfMainWindow(CmdLine, TMasterServices{}, Parent) {}

TfMainWindow::TfMainWindow(TCmdLineData* CmdLine, TMasterServices Services, QWidget* Parent)
    : QMainWindow(Parent), FCmdLineData(CmdLine), FServices(std::move(Services)) {
  setObjectName("fMaster7");
  setWindowTitle("SQL Orv Summit");
  setMinimumSize(876, 650);
  resize(1173, 650);
  BuildActions();
  BuildFrame();
  // The preferences open through the dialog the window is given; without one there is none.
  Action("aPreferences")->setEnabled(static_cast<bool>(FServices.MakePreferencesDialog));
  if (FServices.Preferences && FServices.Queue) {
    ApplyTheme();
    PlaceFromHistory();
    // The heavy part of the start runs once the event loop does.
    TPostedMessage start;
    start.Message = TTabMessage::StartUp;
    PostMessage(start);
  }
}

TfMainWindow::~TfMainWindow() {
  // The pop-ups hook the application's messages above the hint controller: they leave the
  // chain before it goes, so that it never hands messages back to a handler that is gone.
  delete FReleaseNotes.data();
  delete FAbout.data();
  delete FFeedbackForm.data();
  if (InstalledAppMessageHook() == this)
    SetBaseAppMessageHook(nullptr);
  if (DialogMainForm() == this)
    SetDialogMainForm(nullptr);
  if (TLarchApplication* app = LarchApp())
    app->SetErrorHandler(nullptr);
  if (FSetCancelDialog)
    Dlg().SetCancelDialog(false);
  // The tabs' forms live in the base panel: they go before the widgets do.
  UninstallScriptViews();
  FTabs.reset();
  FBarView.reset();
  FFactory.reset();
  FControl.reset();
  FHintHook.reset();
  // The hint controller hands the chain back to the handler it hooked in over, this window
  // itself: the window leaves it too, before its widgets go, whose last events would reach
  // a handler half destroyed.
  FHintController.reset();
  if (InstalledAppMessageHook() == this)
    SetBaseAppMessageHook(nullptr);
  if (FFiles)
    TProjectFilesManager::WaitAndFree(FFiles);
}

void TfMainWindow::BuildActions() {
  auto add = [this](const char* Name, const char* Caption) {
    auto* action = new QAction(QString::fromUtf8(Caption), this);
    action->setObjectName(Name);
    FActions[Name] = action;
    return action;
  };
  connect(add("aFeedback", "Feedback"), &QAction::triggered, this, [this] { FeedbackExecute(); });
  connect(add("aHelp", "Documentation"), &QAction::triggered, this, [this] { HelpExecute(); });
  connect(add("aOptions", "Options"), &QAction::triggered, this, [this] { OptionsExecute(); });
  connect(add("aPreferences", "Preferences"), &QAction::triggered, this, [this] { ExecutePreferences(); });
  connect(add("aAbout", "About"), &QAction::triggered, this, [this] { ShowAbout(); });
  connect(add("aReleaseNotes", "Release Notes"), &QAction::triggered, this, [this] { ShowReleaseNotes(); });
  add("aBulk", "Bulk Project Tools");
  // The update side keeps to its own file; the actions only call it.
  FUpdates = new TMasterUpdates(*this, FServices.Queue, FServices.Preferences);
  connect(add("aCheckUpdates", "Check for Updates"), &QAction::triggered, this,
          [this] { FUpdates->CheckUpdatesExecute(); });
  QAction* update = add("aUpdate", "Update Now");
  update->setToolTip("A new version is available. Run the updater to install.");
  update->setEnabled(false);
  update->setVisible(false);
  connect(update, &QAction::triggered, this, [this] { FUpdates->UpdateExecute(); });
  connect(add("aNextTab", "Next Tab"), &QAction::triggered, this, [this] {
    if (FTabs) {
      FTabs->KeyboardNextTab(false);
      FTabs->MakeTabHistory(FTabs->TabBar()->SelectedTab());
    }
  });
  connect(add("aPrevTab", "Previous Tab"), &QAction::triggered, this, [this] {
    if (FTabs) {
      FTabs->KeyboardPreviousTab(false);
      FTabs->MakeTabHistory(FTabs->TabBar()->SelectedTab());
    }
  });
  connect(add("aExit", "E&xit"), &QAction::triggered, this, [this] { close(); });
  QAction* closeTab = add("aCloseTab", "Close Tab");
  connect(closeTab, &QAction::triggered, this, [this] {
    if (FTabs)
      FTabs->Closer().CloseSelectedTab();
  });
  add("aHintEditor", "Hint Editor")->setVisible(false);
}

QAction* TfMainWindow::Action(const std::string& Name) const {
  auto it = FActions.find(Name);
  return it == FActions.end() ? nullptr : it->second;
}

void TfMainWindow::BuildFrame() {
  // The main menu: tab forms merge their menus in before "Help".
  QMenu* edit = menuBar()->addMenu("Edit");
  FOwnMenus.push_back(edit);
  edit->addAction(Action("aPreferences"));
  QMenu* tabs = menuBar()->addMenu("&Tabs");
  FOwnMenus.push_back(tabs);
  tabs->addAction(Action("aNextTab"));
  tabs->addAction(Action("aPrevTab"));
  FHelpMenu = menuBar()->addMenu("Help");
  FHelpMenu->addAction(Action("aHelp"));
  FHelpMenu->addAction(Action("aFeedback"));
  FHelpMenu->addAction(Action("aCheckUpdates"));
  FHelpMenu->addAction(Action("aUpdate"));
  FHelpMenu->addSeparator();
  FHelpMenu->addAction(Action("aReleaseNotes"));
  FHelpMenu->addAction(Action("aAbout"));

  FOptionsMenu = new QMenu(this);
  FOptionsMenu->setObjectName("pAppOptions");
  FOptionsMenu->addAction(Action("aPreferences"));
  FOptionsMenu->addSeparator();
  FOptionsMenu->addAction(Action("aCheckUpdates"));
  FOptionsMenu->addAction(Action("aUpdate"));
  FOptionsMenu->addSeparator();
  FOptionsMenu->addAction(Action("aReleaseNotes"));
  FOptionsMenu->addAction(Action("aAbout"));

  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  FTabPanel = new QWidget(central);
  FTabPanel->setObjectName("gpTabPanel");
  FTabPanel->setFixedHeight(32);
  auto* row = new QHBoxLayout(FTabPanel);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  FTabBar = new TLTabBar(FTabPanel);
  FTabBar->setObjectName("tbMaster");
  // The window prepares its bar's close picture itself as its look changes.
  FTabBar->AutoCloseImage = false;
  FTabBar->setAccessibleName("Tabs");
  FTabBar->Margin = 8;
  FTabBar->RightMargin = 120;
  FTabBar->HotTracking = true;
  SetMainTabPainter(*FTabBar->Painter());
  // The close picture the window's own painter starts with, put back under the system style.
  FDesignCloseImage = FTabBar->Painter()->CloseImage();
  // Shown once the tabs exist.
  FTabBar->hide();
  row->addWidget(FTabBar, 1);
  FMenuPanel = new QWidget(FTabPanel);
  FMenuPanel->setObjectName("pMenu");
  FMenuPanel->setFixedSize(106, 30);
  auto* buttons = new QHBoxLayout(FMenuPanel);
  buttons->setContentsMargins(4, 3, 4, 3);
  buttons->setSpacing(4);
  auto button = [this, buttons](const char* Name, const char* ActionName, const char* Icon) {
    Action(ActionName)->setIcon(MasterIcons().Icon(Icon));
    auto* b = new QToolButton(FMenuPanel);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setObjectName(Name);
    b->setAutoRaise(true);
    b->setFixedSize(22, 24);
    b->setDefaultAction(Action(ActionName));
    buttons->addWidget(b);
    return b;
  };
  button("bFeedback", "aFeedback", "comment");
  button("bHelp", "aHelp", "circle-question");
  FOptionsButton = button("bOptions", "aOptions", "gear-complex");
  ApplyTabBarColors();
  row->addWidget(FMenuPanel);

  // One page per tab: the stack shows exactly the selected tab's page and gives it the whole
  // tab area, whatever order the selections reach the tab manager in.
  auto* stack = new QStackedWidget(central);
  FBasePanel = stack;
  FBasePanel->setObjectName("pBasePanel");
  FBaseCaption = new QLabel(kLoadingCaption, FBasePanel);
  FBaseCaption->setAlignment(Qt::AlignCenter);
  stack->addWidget(FBaseCaption);
  FBasePanel->hide();
  column->addWidget(FTabPanel);
  column->addWidget(FBasePanel, 1);
  setCentralWidget(central);
}

std::string TfMainWindow::BasePanelCaption() const {
  return FBaseCaption && !FBaseCaption->isHidden() ? FBaseCaption->text().toStdString() : std::string();
}

std::chrono::steady_clock::time_point TfMainWindow::Now() const {
  return FServices.Clock ? FServices.Clock() : std::chrono::steady_clock::now();
}

bool TfMainWindow::ShiftHeld() const {
  if (FServices.ShiftDown)
    return FServices.ShiftDown();
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void TfMainWindow::PlaceFromHistory() {
  TPreferences* preferences = FServices.Preferences->Preferences();
  if (!preferences || !preferences->MonitorHistory())
    return;
  TMonitorSettings settings(*preferences->MonitorHistory(), FScreens,
                            FServices.Preferences->CoreSettings().ProjectFolder() + "LarchOptions.xml");
  settings.SetLastPosition(*this);
}

void TfMainWindow::ProceedToProjectManager() {
  if (FInProceed || !FServices.Preferences || !FServices.Queue)
    return;
  FInProceed = true;
  TManagePreferences& preferences = *FServices.Preferences;
  FControl = std::make_unique<TControlUnit>(*FServices.Queue, &preferences.CoreSettings(), &preferences);
  FFiles = std::make_unique<TProjectFilesManager>(&preferences, FServices.Queue);
  FFiles->RecordPlacement = TMonitorSettings::PlacementRecorder(FScreens, *this);
  FFiles->Load();
  FTabs = std::make_unique<TTabManager>(*FControl, *FServices.Queue, preferences, FFiles->ProjectList());
  FBarView = std::make_unique<TMasterTabBar>(*FTabBar);
  FFactory = std::make_unique<TMasterFormFactory>(*FTabs, FBasePanel);
  FTabs->SetTabBar(FBarView.get());
  FTabs->SetShell(this);
  FTabs->SetFormFactory(FFactory.get());
  InstallScriptViews(*FTabs, FBasePanel);
  FTabs->Closer().SetTimer(std::make_unique<TQtTabTimer>(this));
  if (FServices.Clock)
    FTabs->Clock = FServices.Clock;
  FTabs->ProjectFilesMgr = FFiles.get();
  FControl->ProjectFilesMgr = FFiles.get();
  if (const TPreferences* prefs = preferences.Preferences())
    if (const TGeneralSettings* general = prefs->GeneralSettings())
      FTabBar->AllowTabMoving = general->AllowTabMove;
  FTabs->CreateProjectManager();
  FBasePanel->show();
  // Hints are for the user at the window: a command-line start reads no hints file.
  if ((!FCmdLineData || !FCmdLineData->HasCmdLine) && !FHintController) {
    std::string folder;
    if (const TPreferences* prefs = preferences.Preferences())
      if (const TLarchFolders* folders = prefs->LarchFolders())
        folder = folders->HintsFolder;
    if (!folder.empty() && folder.back() != '/')
      folder += '/';
    FHintController = std::make_unique<THintController>(folder + "Larchhints.json",
                                                         TabFormWidget(FTabs->ProjectMgr()));
    FHintHook = std::make_unique<TMasterHintHook>(*FHintController);
    FTabs->SetHintController(FHintHook.get());
  }
  if (FCmdLineData && FCmdLineData->HasCmdLine) {
    if (!FCmdLineData->IsSilentRunning) {
      FTabs->SelectFirstTab();
      FTabBar->show();
    }
    // The runs start on a later turn (the selection first) and go on from their own reports;
    // once the last has ended, the update check that follows a start without a command line
    // follows them too.
    FTabs->HandleCmdLine(FCmdLineData, [this] {
      TPostedMessage check;
      check.Message = TTabMessage::UpdateCheck;
      PostMessage(check);
    });
  } else {
    FTabs->SelectFirstTab();
  }
  FTabBar->show();
  FBaseCaption->hide();
  FBarView->Repaint();
  if (!FCmdLineData || !FCmdLineData->HasCmdLine) {
    TPostedMessage check;
    check.Message = TTabMessage::UpdateCheck;
    PostMessage(check);
  }
}

// ---- Messages ----

void TfMainWindow::PostMessage(const TPostedMessage& Message) {
  QCoreApplication::postEvent(
      this, new TPayloadEvent<TPostedMessage>(static_cast<TWindowMessage>(static_cast<int>(Message.Message)),
                                              Message, Message.WParam, Message.LParam));
}

bool TfMainWindow::IsLiveForm(const TTabForm* Form) const {
  if (!FTabs || !Form)
    return false;
  if (Form == FTabs->ProjectMgr())
    return true;
  for (TTabItem* tab : FTabs->Tabs())
    if (tab->Form.get() == Form)
      return true;
  return false;
}

void TfMainWindow::HandlePosted(const TPostedMessage& Message) {
  switch (Message.Message) {
  case TTabMessage::StartUp:
    ProceedToProjectManager();
    return;
  case TTabMessage::ChangeMonitor:
    ChangeMonitor(static_cast<int>(Message.WParam));
    return;
  case TTabMessage::UpdateCheck:
    // A check posted at the start that comes after the close began would ask the web service
    // and show its outcome over a window that is going.
    if (!FCloseStarted)
      FUpdates->CheckAndShowVersionState();
    return;
  default:
    break;
  }
  if (!FTabs)
    return;
  switch (Message.Message) {
  case TTabMessage::SelectTab:
    // The item may have gone while the message waited.
    if (Message.Item && FBarView->IndexOf(Message.Item) >= 0)
      FTabs->FromMasterSelectTab(Message.Item);
    break;
  case TTabMessage::TabActivated:
    if (IsLiveForm(Message.Target))
      Message.Target->FocusFirst();
    break;
  case TTabMessage::PMUpdateItem:
    if (TProjectManagerForm* manager = FTabs->ProjectMgr())
      manager->UpdateItemByID(static_cast<int32_t>(Message.LParam));
    break;
  case TTabMessage::PMRefresh:
    if (TProjectManagerForm* manager = FTabs->ProjectMgr())
      manager->RefreshProjectList();
    break;
  case TTabMessage::PMOnComplete:
    if (Message.PassThru)
      FTabs->ProcessPassThrough(*Message.PassThru);
    break;
  default:
    break;
  }
  FBarView->Repaint();
}

bool TfMainWindow::event(QEvent* Event) {
  const int type = static_cast<int>(Event->type());
  if (type == static_cast<int>(EventType(wmCustomStyleChanged))) {
    // Another look: the tab bar and the project list take its colours, and every tab's page
    // hears of it, so that each form applies its colours again (the editor, the compare tabs).
    ApplyTabBarColors();
    if (FTabs && FTabs->ProjectMgr())
      FTabs->ProjectMgr()->Repaint();
    if (auto* stack = qobject_cast<QStackedWidget*>(FBasePanel))
      for (int i = 0; i < stack->count(); ++i)
        if (QWidget* page = stack->widget(i); page && page != FBaseCaption)
          PostWindowMessage(page, wmThemeChanged);
    return true;
  }
  if (IsTabMessage(type)) {
    if (auto* posted = dynamic_cast<TPayloadEvent<TPostedMessage>*>(Event)) {
      HandlePosted(posted->Payload);
      return true;
    }
    if (type == static_cast<int>(wmChangeMonitor)) {
      ChangeMonitor(static_cast<int>(static_cast<TWindowMessageEvent*>(Event)->WParam));
      return true;
    }
  }
  return QMainWindow::event(Event);
}


void TfMainWindow::CloseMainWindow() {
  // Queued: the caller (a completion step) returns first, then the window closes as the
  // user's close does, asking its tabs.
  QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

void TfMainWindow::Toast(const std::string& Text, int DurationMs) { Dlg().Toast(Text, DurationMs); }

bool TfMainWindow::IsDimActive() const { return Dlg().IsDimActive(); }

void TfMainWindow::ShowTabForm(TTabForm* Form) {
  auto* stack = qobject_cast<QStackedWidget*>(FBasePanel);
  QWidget* page = TabFormWidget(Form);
  if (!stack || !page || stack->indexOf(page) < 0)
    return;
  // The stack shows its current page alone and hides the page it leaves: the window is the
  // only one that shows or hides a tab's page. A page hidden as its tab closed, or already
  // current, is shown all the same.
  stack->setCurrentWidget(page);
  page->show();
  // The stack lays out only its current page: the page takes the tab area's size now, not at
  // some later pass.
  if (QLayout* pages = stack->layout()) {
    pages->invalidate();
    pages->activate();
  }
}

bool TfMainWindow::BrowserInitialized() const {
  const TBrowserTabSupport* browser = BrowserTabs();
  return browser && browser->Initialized && browser->Initialized();
}

bool TfMainWindow::InitializeBrowser() {
  const TBrowserTabSupport* browser = BrowserTabs();
  return browser && browser->Initialize && browser->Initialize();
}

// ---- Errors ----

void TfMainWindow::HandleAppException(const std::string& Message) {
  if (FCloseStarted || FExitCode != 0)
    return;
  try {
    const std::string stamp = QTime::currentTime().toString("HH:mm:ss").toStdString();
    FErrorList.emplace_back(stamp, Message);
    LogUiMessage(stamp + " " + Message);
    const auto now = Now();
    const bool quiet = FLastErrorTime && now - *FLastErrorTime < std::chrono::seconds(kErrorQuietSeconds);
    if (FErrorList.size() > kMaxErrors) {
      // So many errors leave nothing to trust: shut down in order (the list files are saved
      // on the way), with the exit code of a failure.
      FExitCode = 1;
      close();
      return;
    }
    if (quiet)
      return;
    FLastErrorTime = now;
    if (ContainsNoCase(Message, "out of system resources") || ContainsNoCase(Message, "out of resources")) {
      Toast(kOutOfResourcesText, kToastMs);
      if (FTabs) {
        // The tabs that still work go as their forms report their end, from the event loop.
        FTabs->Closer().CloseActiveTabs();
      }
    } else if (ContainsNoCase(Message, "clipboard")) {
      // A clipboard the desktop holds elsewhere: the user's copy or paste did not happen.
      Toast(Message, kToastMs);
    }
    // Any other message is kept in the error list and written to the window's log above; only
    // the two kinds the user can act on are shown.
  } catch (...) {
    // The handler of last resort, called from the application's event guard: whatever
    // showing or counting the error raised (a toast, the tabs it closes) must not leave it,
    // so it is kept as a diagnostic beside the error itself.
    AddCaughtDiagnostic("window", "Handling an error failed");
  }
}

// ---- Closing ----

void TfMainWindow::closeEvent(QCloseEvent* Event) {
  if (FCloseDone || !FTabs) {
    FCloseStarted = true;
    QMainWindow::closeEvent(Event);
    return;
  }
  // Closing waits for the tabs while the event loop runs, so the close itself happens later:
  // a close request that comes while it waits is the user's second one.
  Event->ignore();
  if (FCloseRunning) {
    // Before the tabs agreed to close there is nothing to repeat: the close under way asks.
    if (FCloseStarted)
      CloseRequest();
    return;
  }
  FCloseRunning = true;
  QTimer::singleShot(0, this, [this] {
    if (!FCloseStarted && !FTabs->Closer().CheckApplicationCanClose()) {
      FCloseRunning = false;
      return;
    }
    if (!FCloseStarted)
      FTabs->Closer().SetApplicationClosed();
    CloseRequest();
    FCloseRunning = false;
    if (FCloseDone)
      close();
  });
}

void TfMainWindow::CloseRequest() {
  FCloseStarted = true;
  // The user sees that the program is ending; its menus are gone for good.
  if (!FDimForm) {
    FDimForm = Dlg().DimWithMsg(this, kShuttingDownText, /*WithStateManagement=*/false);
    menuBar()->hide();
  }
  // Every pop-up's loop ends on the cancel flag, but only once this request has returned to
  // it: while one is up the close comes again later, and counts as a request only then (so a
  // Shift held now forces nothing while a dialog still waits on the stack).
  Dlg().SetCancelDialog(true);
  FSetCancelDialog = true;
  if (Dlg().IsDimActive()) {
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
    return;
  }
  const bool first = !FLastCloseRequested;
  if (first) {
    FLastCloseRequested = Now();
  } else if (FTabs) {
    const auto waited = Now() - *FLastCloseRequested;
    if (ShiftHeld() || waited > std::chrono::seconds(120))
      FTabs->Closer().ForceShutdown = true;
    else if (waited > std::chrono::seconds(10))
      Toast(kWaitingText, kToastMs);
  }
  // Nothing is waited for here: what the workers hand over meanwhile runs from the event loop,
  // and the tabs that still work close from their forms' reports (OnAllClosed below).
  if (!FTabs)
    return;
  if (first) {
    // The list files record the window's placement as they are saved; the settings keep it.
    SaveListFiles();
    if (FServices.Preferences)
      FServices.Preferences->SaveSettings();
  }
  const bool all_closed = FTabs->Closer().CloseAll();
  if (FTabs->Closer().ForceShutdown) {
    if (FServices.Terminate)
      FServices.Terminate(1);
    else
      std::_Exit(1);
    return;
  }
  if (all_closed) {
    FCloseDone = true;
    return;
  }
  // The tabs whose forms still work go as they end; the last one's end finishes the close, from
  // the event loop.
  FTabs->Closer().OnAllClosed = [this] {
    FCloseDone = true;
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
  };
}

void TfMainWindow::SaveListFiles() {
  // A save leaves out the entries the user deleted, so their deletes end first, as the project
  // manager's own save ends them: else the entry would vanish and its file stay on disk.
  if (FTabs)
    if (TProjectManagerForm* manager = FTabs->ProjectMgr())
      manager->PurgeDeletedEntries();
  if (FFiles && !FFiles->HasNewItems())
    FFiles->Save(TListProtectType::ptAll);
}

// ---- Placement ----

TRect TfMainWindow::Bounds() const { return ToTRect(isMaximized() ? normalGeometry() : geometry()); }

// Placed by hand: the top-level window's saved placement.
void TfMainWindow::SetBounds(const TRect& Bounds) { setGeometry(ToQRect(Bounds)); }

void TfMainWindow::SetMaximised(bool Value) {
  if (Value)
    setWindowState(windowState() | Qt::WindowMaximized);
  else
    setWindowState(windowState() & ~Qt::WindowMaximized);
}

void TfMainWindow::ChangeMonitor(int Monitor) {
  TMonitorHistory scratch;
  TMonitorHistory* history = &scratch;
  if (FServices.Preferences)
    if (TPreferences* prefs = FServices.Preferences->Preferences(); prefs && prefs->MonitorHistory())
      history = prefs->MonitorHistory();
  TMonitorSettings settings(*history, FScreens);
  settings.SetMonitorPosition(Monitor, *this);
  if (FBarView)
    FBarView->Repaint();
  BringToFront();
}

void TfMainWindow::BringToFront() {
  if (isMinimized())
    showNormal();
  else
    show();
  raise();
  activateWindow();
}

void TfMainWindow::ScreenChanged(qreal Ratio) {
  // Only a move to a screen of another pixel density, once the window stands, takes the
  // theme again (its pictures and metrics are made for one density).
  const qreal ratio = Ratio;
  const bool changed = FLastPixelRatio > 0 && ratio != FLastPixelRatio;
  FLastPixelRatio = ratio;
  if (changed && FInProceed) {
    ApplyTheme();
    // The project list lays its rows out again for the new density.
    if (FTabs && FTabs->ProjectMgr())
      FTabs->ProjectMgr()->RefreshProjectList();
  }
  if (FBarView)
    FBarView->Repaint();
}

void TfMainWindow::showEvent(QShowEvent* Event) {
  if (FLastPixelRatio <= 0)
    FLastPixelRatio = devicePixelRatioF();
  QMainWindow::showEvent(Event);
  if (!FScreenHooked && windowHandle()) {
    FScreenHooked = true;
    // A move to a screen of another pixel density lays the window out again.
    connect(windowHandle(), &QWindow::screenChanged, this,
            [this](QScreen*) { ScreenChanged(devicePixelRatioF()); });
  }
}

} // namespace orv::ui
