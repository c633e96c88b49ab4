// The schema view's custom tabs: the bar tabs and details panels the custom tab manager builds
// through the view, their set-up on each load, the save before a refresh, the save and wait at
// close, the automatic save's timer, the toasts of failed loads and saves, the commands of the
// tab-management drop-down (dpTabsMgmt).

#include "ui/schema/schema_view.h"

#include "app/control_unit.h"
#include "core/diagnostics.h"
#include "core/main_thread_queue.h"
#include "core/preferences.h"
#include "core/virtual_line_store.h"
#include "model/base_schema.h"
#include "project/base_project.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/schema/custom_tabs.h"
#include "ui/schema/custom_tabs_runner.h"
#include "ui/schema/data_page.h"
#include "ui/schema/schema_details.h"
#include "ui/schema/schema_tree.h"
#include "ui/schema/tabs_mgmt_panel.h"
#include "ui/widgets/syn_edit.h"
#include "ui/widgets/tab_bar.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTreeView>

#include <chrono>
#include <filesystem>
#include <optional>

namespace orv::ui {

namespace {

constexpr int kCustomTabsToastMs = 6000;
/// The timer only asks the runner, whose clock decides when five minutes have passed.
constexpr int kCustomTabsPollMs = 5000;
/// The refresh lets messages run this many times at most while the save before it ends.
constexpr int kRefreshSavePasses = 90000;

int64_t CustomTabsSteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

TDataPage* CustomTabDataPage(TfSchemaDetails* Panel) {
  return Panel ? dynamic_cast<TDataPage*>(Panel->DataPage()) : nullptr;
}

// The path of the large file an editor shows from its store, or empty while it holds its text.
std::string CustomTabVirtualFile(TSynEdit& Editor) {
  if (TVirtualSynEditStringList* store = Editor.OwnStore();
      store && (store->Loading() || store->IsHooked()) && !store->ListFileName().empty())
    return store->ListFileName().string();
  if (auto* source = dynamic_cast<TStoreLineSource*>(&Editor.Source());
      source && source->Store().IsHooked() && !source->Store().ListFileName().empty())
    return source->Store().ListFileName().string();
  return {};
}

} // namespace

// ---- The bar tabs and panels the manager asks for ----

int TfSchemaView::AddBarTab(const std::string& Name, bool IsDocument) {
  // A load still running while the view is destroyed makes tabs without a place: the project
  // they would show may be gone already.
  if (FDestroying)
    return 0;
  // The same query or document tab the view's own commands make, kept by the manager.
  TfSchemaDetails* panel = MakeTabForm(!IsDocument);
  panel->setObjectName(IsDocument ? "fDocumentTab" : "fQueryTab");
  if (TDataPage* page = CustomTabDataPage(panel)) {
    page->SetQuery({}, IsDocument);
    page->Editor().SetReadOnly(IsDocument);
  }
  // Tag 0 a query tab, 2 a document.
  TLTabBarItem& item = AddFormTab(Name, IsDocument ? 2 : 0, panel);
  item.Hint = CustomTabHintFor(IsDocument);
  const int id = ++FLastCustomTabID;
  FCustomBarTabs[id] = {&item, panel};
  return id;
}

std::string TfSchemaView::CustomTabHintFor(bool IsDocument) const {
  if (IsDocument)
    return "Reference document";
  return "Execute a query against " + (FSchema ? FSchema->DatabaseName : std::string());
}

int TfSchemaView::BarTabIndex(int TabID) const {
  TLTabBarItem* item = CustomBarTab(TabID);
  return item ? FTabBar->IndexOf(item) : -1;
}

int TfSchemaView::BarTabCount() const { return FTabBar->Count(); }

std::string TfSchemaView::BarTabCaption(int TabID) const {
  TLTabBarItem* item = CustomBarTab(TabID);
  return item ? item->Caption : std::string();
}

void TfSchemaView::SetBarTabCaption(int TabID, const std::string& Caption) {
  if (TLTabBarItem* item = CustomBarTab(TabID)) {
    item->Caption = Caption;
    FTabBar->Relayout();
  }
}

void TfSchemaView::MoveBarTab(int TabID, int Index) {
  if (TLTabBarItem* item = CustomBarTab(TabID))
    FTabBar->MoveTab(*item, Index);
}

void TfSchemaView::SetBarTabKind(int TabID, bool IsDocument) {
  auto found = FCustomBarTabs.find(TabID);
  if (found == FCustomBarTabs.end())
    return;
  found->second.Item->Tag = IsDocument ? 2 : 0;
  if (IsDocument)
    found->second.Item->Hint = CustomTabHintFor(true);
}

void TfSchemaView::PushText(int TabID, const std::string& Text, bool IsDocument) {
  TDataPage* page = CustomTabDataPage(CustomTabPanel(TabID));
  if (!page)
    return;
  if (IsDocument) {
    page->SetQuery(Text, /*AsTextOnly=*/true);
    page->Editor().SetReadOnly(true);
    return;
  }
  page->Editor().SetReadOnly(false);
  page->SetDataSQLText(Text, TDataTextPlace::dtpWhole, /*ClearMarks=*/true);
}

bool TfSchemaView::LoadVirtualFile(int TabID, const std::string& Path, bool IsDocument,
                                   std::function<void()> Done) {
  TDataPage* page = CustomTabDataPage(CustomTabPanel(TabID));
  std::error_code error;
  if (!page || !std::filesystem::is_regular_file(Path, error))
    return false;
  if (IsDocument)
    page->SetQuery({}, /*AsTextOnly=*/true);
  page->Editor().LoadFileInBackground(Path, FTabs.Queue(), [Done = std::move(Done)](const std::string&) { Done(); });
  return true;
}

ICustomTabHost::TPulled TfSchemaView::PullText(int TabID) {
  TDataPage* page = CustomTabDataPage(CustomTabPanel(TabID));
  if (!page)
    return {};
  TSynEdit& editor = page->Editor();
  if (std::string file = CustomTabVirtualFile(editor); !file.empty())
    return {std::move(file), true};
  return {editor.Text(), false};
}

void TfSchemaView::CloseTab(int TabID) {
  auto found = FCustomBarTabs.find(TabID);
  if (found == FCustomBarTabs.end())
    return;
  const TCustomBarTab tab = found->second;
  FCustomBarTabs.erase(found);
  FViewTabs.erase(tab.Item);
  const bool was_selected = FTabBar->SelectedTab() == tab.Item;
  // The panel's data page stops its queries as it goes.
  delete tab.Panel;
  if (FTabBar->IndexOf(tab.Item) >= 0)
    FTabBar->DeleteTab(*tab.Item, /*SelectNext=*/false);
  if (was_selected && !FClosing && !FDestroying)
    FTabBar->SetSelectedTab(FDetailsTab);
}

void TfSchemaView::SelectBarTab(int TabID) {
  TLTabBarItem* item = CustomBarTab(TabID);
  if (!item)
    return;
  if (FTabBar->SelectedTab() == item)
    ShowCustomTab(item);
  else
    FTabBar->SetSelectedTab(item);
}

// ---- Finding them ----

TLTabBarItem* TfSchemaView::CustomBarTab(int TabID) const {
  auto found = FCustomBarTabs.find(TabID);
  return found == FCustomBarTabs.end() ? nullptr : found->second.Item;
}

TfSchemaDetails* TfSchemaView::CustomTabPanel(int TabID) const {
  auto found = FCustomBarTabs.find(TabID);
  return found == FCustomBarTabs.end() ? nullptr : found->second.Panel;
}

int TfSchemaView::CustomTabID(const TLTabBarItem* Item) const {
  for (const auto& [id, tab] : FCustomBarTabs)
    if (tab.Item == Item)
      return id;
  return 0;
}

TCustomTabsRunner* TfSchemaView::CustomTabsRunner() const { return FCustomTabsRunner.get(); }

bool TfSchemaView::CustomTabsRunning() const { return FCustomTabsRunner && FCustomTabsRunner->Running(); }

// ---- Showing and closing them on the bar ----

void TfSchemaView::InstallCustomTabHooks() {
  // Handlers the bar already has keep running: the custom tabs only add theirs.
  auto selected = FTabBar->OnTabSelected;
  FTabBar->OnTabSelected = [this, selected](TLTabBarItem* Item) {
    ShowCustomTab(Item);
    if (selected)
      selected(Item);
  };
  auto closing = FTabBar->OnTabClosing;
  FTabBar->OnTabClosing = [this, closing](TLTabBarItem& Item) {
    if (closing && !closing(Item))
      return false;
    CloseCustomBarTab(Item);
    return true;
  };
}

void TfSchemaView::ShowCustomTab(TLTabBarItem* Item) {
  // The view's tab handling shows the panel; the manager fills it on its first showing. While a
  // load or save runs the manager's list is the worker's: the text comes when it ends.
  if (FDestroying || !Item)
    return;
  const int id = CustomTabID(Item);
  if (id != 0 && FCustomTabs && !CustomTabsRunning())
    FCustomTabs->EnsureTabLoaded(id);
}

void TfSchemaView::CloseCustomBarTab(TLTabBarItem& Item) {
  const int id = CustomTabID(&Item);
  if (id == 0)
    return;
  // A save reads every panel: the tab waits for it to end.
  if (!FClosing && FCustomTabsRunner)
    FCustomTabsRunner->WaitIdle();
  if (FCustomTabs)
    FCustomTabs->DeleteTab(id, /*WithCloseForm=*/false);
  auto found = FCustomBarTabs.find(id);
  if (found == FCustomBarTabs.end())
    return;
  // The tab's form goes once the key handler it may be inside returns.
  found->second.Panel->deleteLater();
  FCustomBarTabs.erase(found);
}

void TfSchemaView::CustomTabsRunEnded() {
  // A tab selected while the run worked gets its text now.
  TLTabBarItem* selected = FTabBar->SelectedTab();
  const int id = CustomTabID(selected);
  if (id != 0 && FCustomTabs && !CustomTabsRunning() && IsTreeReady(false))
    FCustomTabs->EnsureTabLoaded(id);
}

// ---- Set-up, timer and the file's runs ----

void TfSchemaView::SetupCustomTabs() {
  SetupCustomTabsSaveTimer();
  if (!FCustomTabs) {
    FCustomTabs = std::make_unique<TCustomTabMgr>(*this, FTabs.Queue());
    FCustomTabs->WaitForFileRuns = [this] {
      if (FCustomTabsRunner)
        FCustomTabsRunner->WaitIdle();
    };
    InstallCustomTabHooks();
    SetupTabsMgmtPanel();
  }
  MakeCustomTabsRunner();
  TBaseProject* project = GetCurrentProject();
  const bool persist = project && project->PersistCustomTabs();
  if (FTabsMgmt)
    FTabsMgmt->SetPersistPressed(persist);
  if (FCustomTabsRunner)
    FCustomTabsRunner->UsePersist(persist);
  if (FDoingRefresh) {
    // The tabs come back from the snapshot taken before the refresh; the automatic save stays
    // paused until the next load or save ends.
    if (FCustomTabsRunner)
      FCustomTabsRunner->PauseAutoSave(true);
    FCustomTabs->SetIsRefreshing(false);
    return;
  }
  if (FCustomTabsRunner && persist)
    FCustomTabsRunner->StartLoad();
}

void TfSchemaView::MakeCustomTabsRunner() {
  TCustomTabsPlace place;
  const TLarchFolders* folders = FSystemSettings ? FSystemSettings->LarchFolders() : nullptr;
  place.ProjectFolder = folders ? folders->ProjectFolder : std::string();
  if (place.ProjectFolder.empty())
    if (TBaseProject* project = GetCurrentProject())
      place.ProjectFolder = project->FilePath();
  if (folders && !folders->CustomTabsJson.empty())
    place.Prefix = folders->CustomTabsJson;
  place.ServerName = FSchema ? FSchema->ServerName : std::string();
  place.DatabaseName = FSchema ? FSchema->DatabaseName : std::string();
  std::optional<TCustomTabsFileNames> names;
  try {
    names = CustomTabsFileNames(place.ProjectFolder, place.Prefix, place.ServerName, place.DatabaseName);
  } catch (const std::invalid_argument&) {
    // A source without a database name keeps its tabs for the session only.
    AddCaughtDiagnostic("schema view", "The custom tabs have no file without a database name");
  }
  if (FCustomTabsRunner && names && FCustomTabsRunner->FileNames().Current == names->Current)
    return;
  if (FCustomTabsRunner)
    FCustomTabsRunner->WaitIdle();
  FCustomTabsRunner.reset();
  if (!names)
    return;
  std::weak_ptr<bool> alive = FAlive;
  FCustomTabsRunner = std::make_unique<TCustomTabsRunner>(
      *FCustomTabs, place,
      [alive](const std::string& Message) {
        if (auto live = alive.lock(); live && *live)
          Dlg().Toast(Message, kCustomTabsToastMs);
      },
      [this] { return CustomTabsClock ? CustomTabsClock() : CustomTabsSteadyMs(); });
  // The end of a run is told inside the run's own done event: what it sets off waits a turn.
  FCustomTabsRunner->OnRunDone = [this, alive] {
    QTimer::singleShot(0, Widget(), [this, alive] {
      if (auto live = alive.lock(); live && *live)
        CustomTabsRunEnded();
    });
  };
}

void TfSchemaView::SetupCustomTabsSaveTimer() {
  if (FCustomTabsSaveTimer)
    return;
  FCustomTabsSaveTimer = new QTimer(Widget());
  FCustomTabsSaveTimer->setObjectName("tCustomTabsSave");
  FCustomTabsSaveTimer->setInterval(kCustomTabsPollMs);
  QObject::connect(FCustomTabsSaveTimer, &QTimer::timeout, Widget(), [this] { CustomTabsTimerTick(); });
  FCustomTabsSaveTimer->start();
}

void TfSchemaView::CustomTabsTimerTick() {
  if (IsTreeReady(true) && FCustomTabsRunner && FCustomTabs && !FCustomTabs->IsRefreshing())
    FCustomTabsRunner->Tick();
}

void TfSchemaView::SetupTabsMgmtPanel() {
  TKivoPanelButton* button = FDisplayOptionsButton;
  FTabsMgmt = new TTabsMgmtPanel(Widget());
  FTabsMgmt->hide();
  auto close_then = [this, button](void (TfSchemaView::*Command)()) {
    return [this, button, Command] {
      button->HidePanel();
      (this->*Command)();
    };
  };
  FTabsMgmt->OnSave = close_then(&TfSchemaView::DoSaveCustomTabs);
  FTabsMgmt->OnLoad = close_then(&TfSchemaView::DoLoadCustomTabs);
  FTabsMgmt->OnClear = close_then(&TfSchemaView::DoClearAllTabs);
  FTabsMgmt->OnPersist = [this](bool Pressed) { SetPersistTabs(Pressed); };
  button->SetDropDownPanel(FTabsMgmt);
}

void TfSchemaView::PumpCustomTabsOnce(int WaitMs) {
  FTabs.Queue().WaitAndProcess(WaitMs);
  // The user's clicks wait: nothing may close or refresh the view inside its own wait.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfSchemaView::SaveCustomTabsBeforeRefresh() {
  if (!FCustomTabs || FCustomTabs->IsRefreshing())
    return;
  if (FCustomTabsRunner) {
    // Only a project that keeps its tabs writes them here: another's file holds what the user
    // saved by hand.
    if (FCustomTabsRunner->Persist()) {
      FCustomTabsRunner->StartSave();
      for (int pass = 0; pass < kRefreshSavePasses && FCustomTabsRunner->Running(); ++pass)
        PumpCustomTabsOnce(1);
    }
    // The tabs go next: no run may still read them.
    FCustomTabsRunner->WaitIdle();
    FCustomTabsRunner->PauseAutoSave(true);
  }
  // The copy kept for the reload takes what the panels hold now: their text and the bar's
  // captions and places, also when nothing was saved.
  FCustomTabs->SaveAllViews();
  FCustomTabs->SetIsRefreshing(true);
  CloseAllCustomTabs();
}

void TfSchemaView::SaveCustomTabsOnClose() {
  if (FCustomTabsCloseSaved || !FCustomTabs || !FCustomTabsRunner)
    return;
  FCustomTabsCloseSaved = true;
  FCustomTabsRunner->PauseAutoSave(true);
  PumpCustomTabsOnce(0);
  try {
    // A refresh that never came back holds its tabs in the snapshot: an empty list is no save.
    if (FCustomTabsRunner->Persist() && !FCustomTabs->IsRefreshing())
      FCustomTabsRunner->StartSave();
    while (FCustomTabsRunner->Running())
      PumpCustomTabsOnce(10);
    FCustomTabsRunner->WaitIdle();
  } catch (const std::exception&) {
    // The tab closes all the same; a failed save was toasted by the runner.
    AddCaughtDiagnostic("schema view", "Saving the custom tabs at close failed", TDiagnosticTell::dtTellUser);
  }
}

void TfSchemaView::CloseAllCustomTabs() {
  if (!FCustomTabs)
    return;
  while (TCustomTabItem* item = FCustomTabs->GetTabItem(0))
    FCustomTabs->DeleteTab(item->TabID, /*WithCloseForm=*/true);
}

void TfSchemaView::EndCustomTabs() {
  if (FCustomTabsSaveTimer)
    FCustomTabsSaveTimer->stop();
  if (FCustomTabsRunner)
    FCustomTabsRunner->WaitIdle();
  FCustomTabsRunner.reset();
  CloseAllCustomTabs();
  FCustomTabs.reset();
  for (auto& [id, tab] : FCustomBarTabs)
    delete tab.Panel;
  FCustomBarTabs.clear();
}

// ---- The commands ----

void TfSchemaView::DoLoadCustomTabs() {
  if (!IsTreeReady(true) || !FCustomTabs)
    return;
  if (!FCustomTabsRunner) {
    Dlg().Toast("For Custom Tabs you must have a source schema with databasename", kCustomTabsToastMs);
    return;
  }
  FCustomTabsRunner->StartLoad();
  if (FTabBar->Count() > 0 && FTabBar->SelectedTab())
    FTabBar->SetSelectedTab(&FTabBar->Tab(0));
}

void TfSchemaView::DoSaveCustomTabs() {
  if (!IsTreeReady(true) || !FCustomTabs)
    return;
  if (!FCustomTabsRunner) {
    Dlg().Toast("For Custom Tabs you must have a source schema with databasename", kCustomTabsToastMs);
    return;
  }
  FCustomTabsRunner->StartSave();
}

void TfSchemaView::DoClearAllTabs() {
  if (!IsTreeReady(true) || !FCustomTabs)
    return;
  if (FCustomTabsRunner) {
    FCustomTabsRunner->WaitIdle();
    FCustomTabsRunner->PauseAutoSave(true);
  }
  // Each close runs the bar's close query, as a click on the tab's close button would.
  std::vector<TLTabBarItem*> tabs;
  for (int tab_idx = 0; tab_idx < FTabBar->Count(); ++tab_idx)
    if (CustomTabID(&FTabBar->Tab(tab_idx)) != 0)
      tabs.push_back(&FTabBar->Tab(tab_idx));
  for (TLTabBarItem* tab : tabs)
    FTabBar->TryCloseTab(*tab);
  if (FCustomTabsRunner)
    FCustomTabsRunner->PauseAutoSave(false);
  if (FTree && FTree->View()->isVisible())
    FTree->View()->setFocus();
}

void TfSchemaView::SetPersistTabs(bool TurnOn) {
  TBaseProject* project = GetCurrentProject();
  if (!IsTreeReady(true) || !project)
    return;
  project->SetPersistCustomTabs(TurnOn);
  if (FTabsMgmt)
    FTabsMgmt->SetPersistPressed(TurnOn);
  if (FCustomTabsRunner)
    FCustomTabsRunner->SetPersist(TurnOn);
}

} // namespace orv::ui
