// The schema view's custom tabs: the bar tabs and details panels the custom tab manager builds
// through the view, their set-up on each load, the save before a refresh, the save and wait at
// close, the automatic save's timer, the toasts of failed loads and saves, the commands of the
// tab-management drop-down (dpTabsMgmt).

#include "ui/schema/schema_view_custom_tabs.h"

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
#include "ui/schema/tabs_mgmt_panel.h"
#include "ui/widgets/syn_edit.h"
#include "ui/widgets/tab_bar.h"

#include <QtCore/QTimer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTreeView>

#include <filesystem>
#include <optional>

namespace orv::ui {

namespace {

constexpr int kCustomTabsToastMs = 6000;
/// The timer only asks the runner, whose clock decides when five minutes have passed.
constexpr int kCustomTabsPollMs = 5000;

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

TSchemaViewCustomTabs::TSchemaViewCustomTabs(TSchemaViewCustomTabsHost& Host, TMainThreadQueue& Queue, TLTabBar& Bar,
                                             QWidget* Root, TKivoPanelButton* MgmtButton, std::weak_ptr<bool> Alive)
    : FHost(Host), FQueue(Queue), FTabBar(&Bar), FRoot(Root), FMgmtButton(MgmtButton), FAlive(std::move(Alive)) {}

TSchemaViewCustomTabs::~TSchemaViewCustomTabs() = default;

// ---- The bar tabs and panels the manager asks for ----

int TSchemaViewCustomTabs::AddBarTab(const std::string& Name, bool IsDocument) {
  // A load still running while the view is destroyed makes tabs without a place: the project
  // they would show may be gone already.
  if (FHost.TabsViewGone())
    return 0;
  // The same query or document tab the view's own commands make, kept by the manager.
  TfSchemaDetails* panel = FHost.MakeTabPanel(!IsDocument);
  panel->setObjectName(IsDocument ? "fDocumentTab" : "fQueryTab");
  if (TDataPage* page = CustomTabDataPage(panel)) {
    page->SetQuery({}, IsDocument);
    page->Editor().SetReadOnly(IsDocument);
  }
  // Tag 0 a query tab, 2 a document.
  TLTabBarItem& item = FHost.AddPanelTab(Name, IsDocument ? 2 : 0, panel);
  item.Hint = HintFor(IsDocument);
  const int id = ++FLastCustomTabID;
  FCustomBarTabs[id] = {&item, panel};
  return id;
}

std::string TSchemaViewCustomTabs::HintFor(bool IsDocument) const {
  if (IsDocument)
    return "Reference document";
  return "Execute a query against " + (FHost.TabsSchema() ? FHost.TabsSchema()->DatabaseName : std::string());
}

int TSchemaViewCustomTabs::BarTabIndex(int TabID) const {
  TLTabBarItem* item = BarTab(TabID);
  return item ? FTabBar->IndexOf(item) : -1;
}

int TSchemaViewCustomTabs::BarTabCount() const { return FTabBar->Count(); }

std::string TSchemaViewCustomTabs::BarTabCaption(int TabID) const {
  TLTabBarItem* item = BarTab(TabID);
  return item ? item->Caption : std::string();
}

void TSchemaViewCustomTabs::SetBarTabCaption(int TabID, const std::string& Caption) {
  if (TLTabBarItem* item = BarTab(TabID)) {
    item->Caption = Caption;
    FTabBar->Relayout();
  }
}

void TSchemaViewCustomTabs::MoveBarTab(int TabID, int Index) {
  if (TLTabBarItem* item = BarTab(TabID))
    FTabBar->MoveTab(*item, Index);
}

void TSchemaViewCustomTabs::SetBarTabKind(int TabID, bool IsDocument) {
  auto found = FCustomBarTabs.find(TabID);
  if (found == FCustomBarTabs.end())
    return;
  found->second.Item->Tag = IsDocument ? 2 : 0;
  if (IsDocument)
    found->second.Item->Hint = HintFor(true);
}

void TSchemaViewCustomTabs::PushText(int TabID, const std::string& Text, bool IsDocument) {
  TDataPage* page = CustomTabDataPage(Panel(TabID));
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

bool TSchemaViewCustomTabs::LoadVirtualFile(int TabID, const std::string& Path, bool IsDocument,
                                   std::function<void()> Done) {
  TDataPage* page = CustomTabDataPage(Panel(TabID));
  std::error_code error;
  if (!page || !std::filesystem::is_regular_file(Path, error))
    return false;
  if (IsDocument)
    page->SetQuery({}, /*AsTextOnly=*/true);
  page->Editor().LoadFileInBackground(Path, FQueue, [Done = std::move(Done)](const std::string&) { Done(); });
  return true;
}

ICustomTabHost::TPulled TSchemaViewCustomTabs::PullText(int TabID) {
  TDataPage* page = CustomTabDataPage(Panel(TabID));
  if (!page)
    return {};
  TSynEdit& editor = page->Editor();
  if (std::string file = CustomTabVirtualFile(editor); !file.empty())
    return {std::move(file), true};
  return {editor.Text(), false};
}

void TSchemaViewCustomTabs::CloseTab(int TabID) {
  auto found = FCustomBarTabs.find(TabID);
  if (found == FCustomBarTabs.end())
    return;
  const TCustomBarTab tab = found->second;
  FCustomBarTabs.erase(found);
  FHost.ForgetPanelTab(tab.Item);
  const bool was_selected = FTabBar->SelectedTab() == tab.Item;
  // The panel's data page stops its queries as it goes.
  delete tab.Panel;
  if (FTabBar->IndexOf(tab.Item) >= 0)
    FTabBar->DeleteTab(*tab.Item, /*SelectNext=*/false);
  if (was_selected && !FHost.TabsViewClosing() && !FHost.TabsViewGone())
    FTabBar->SetSelectedTab(FHost.DetailsBarTab());
}

void TSchemaViewCustomTabs::SelectBarTab(int TabID) {
  TLTabBarItem* item = BarTab(TabID);
  if (!item)
    return;
  if (FTabBar->SelectedTab() == item)
    ShowTab(item);
  else
    FTabBar->SetSelectedTab(item);
}

// ---- Finding them ----

TLTabBarItem* TSchemaViewCustomTabs::BarTab(int TabID) const {
  auto found = FCustomBarTabs.find(TabID);
  return found == FCustomBarTabs.end() ? nullptr : found->second.Item;
}

TfSchemaDetails* TSchemaViewCustomTabs::Panel(int TabID) const {
  auto found = FCustomBarTabs.find(TabID);
  return found == FCustomBarTabs.end() ? nullptr : found->second.Panel;
}

int TSchemaViewCustomTabs::IDOf(const TLTabBarItem* Item) const {
  for (const auto& [id, tab] : FCustomBarTabs)
    if (tab.Item == Item)
      return id;
  return 0;
}

bool TSchemaViewCustomTabs::Running() const { return FCustomTabsRunner && FCustomTabsRunner->Running(); }

// ---- Showing and closing them on the bar ----

void TSchemaViewCustomTabs::InstallHooks() {
  // Handlers the bar already has keep running: the custom tabs only add theirs.
  auto selected = FTabBar->OnTabSelected;
  FTabBar->OnTabSelected = [this, selected](TLTabBarItem* Item) {
    ShowTab(Item);
    if (selected)
      selected(Item);
  };
  auto closing = FTabBar->OnTabClosing;
  FTabBar->OnTabClosing = [this, closing](TLTabBarItem& Item) {
    if (closing && !closing(Item))
      return false;
    CloseBarTab(Item);
    return true;
  };
}

void TSchemaViewCustomTabs::ShowTab(TLTabBarItem* Item) {
  // The view's tab handling shows the panel; the manager fills it on its first showing. While a
  // load or save runs the manager's list is the worker's: the text comes when it ends.
  if (FHost.TabsViewGone() || !Item)
    return;
  const int id = IDOf(Item);
  if (id != 0 && FCustomTabs && !Running())
    FCustomTabs->EnsureTabLoaded(id);
}

void TSchemaViewCustomTabs::CloseBarTab(TLTabBarItem& Item) {
  const int id = IDOf(&Item);
  if (id == 0)
    return;
  // A run's end comes first (a load's tabs, a failed save's toast), then the close.
  if (!FHost.TabsViewClosing() && FCustomTabsRunner)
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

void TSchemaViewCustomTabs::RunEnded() {
  // A tab selected while the run worked gets its text now.
  TLTabBarItem* selected = FTabBar->SelectedTab();
  const int id = IDOf(selected);
  if (id != 0 && FCustomTabs && !Running() && FHost.TabsTreeReady(false))
    FCustomTabs->EnsureTabLoaded(id);
}

// ---- Set-up, timer and the file's runs ----

void TSchemaViewCustomTabs::Setup() {
  SetupSaveTimer();
  if (!FCustomTabs) {
    FCustomTabs = std::make_unique<TCustomTabMgr>(*this, FQueue);
    FCustomTabs->WaitForFileRuns = [this] {
      if (FCustomTabsRunner)
        FCustomTabsRunner->WaitIdle();
    };
    InstallHooks();
    SetupMgmtPanel();
  }
  MakeRunner();
  TBaseProject* project = FHost.TabsProject();
  const bool persist = project && project->PersistCustomTabs();
  if (FTabsMgmt)
    FTabsMgmt->SetPersistPressed(persist);
  if (FCustomTabsRunner)
    FCustomTabsRunner->UsePersist(persist);
  if (FHost.TabsRefreshing()) {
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

void TSchemaViewCustomTabs::MakeRunner() {
  TCustomTabsPlace place;
  const TLarchFolders* folders = FHost.TabsSettings() ? FHost.TabsSettings()->LarchFolders() : nullptr;
  place.ProjectFolder = folders ? folders->ProjectFolder : std::string();
  if (place.ProjectFolder.empty())
    if (TBaseProject* project = FHost.TabsProject())
      place.ProjectFolder = project->FilePath();
  if (folders && !folders->CustomTabsJson.empty())
    place.Prefix = folders->CustomTabsJson;
  place.ServerName = FHost.TabsSchema() ? FHost.TabsSchema()->ServerName : std::string();
  place.DatabaseName = FHost.TabsSchema() ? FHost.TabsSchema()->DatabaseName : std::string();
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
      [this] { return FHost.TabsClockMs(); });
  // The end of a run is told inside the run's own done event: what it sets off waits a turn.
  FCustomTabsRunner->OnRunDone = [this, alive] {
    QTimer::singleShot(0, FRoot, [this, alive] {
      if (auto live = alive.lock(); live && *live)
        RunEnded();
    });
  };
}

void TSchemaViewCustomTabs::SetupSaveTimer() {
  if (FCustomTabsSaveTimer)
    return;
  FCustomTabsSaveTimer = new QTimer(FRoot);
  FCustomTabsSaveTimer->setObjectName("tCustomTabsSave");
  FCustomTabsSaveTimer->setInterval(kCustomTabsPollMs);
  QObject::connect(FCustomTabsSaveTimer, &QTimer::timeout, FRoot, [this] { TimerTick(); });
  FCustomTabsSaveTimer->start();
}

void TSchemaViewCustomTabs::TimerTick() {
  if (FHost.TabsTreeReady(true) && FCustomTabsRunner && FCustomTabs && !FCustomTabs->IsRefreshing())
    FCustomTabsRunner->Tick();
}

void TSchemaViewCustomTabs::SetupMgmtPanel() {
  TKivoPanelButton* button = FMgmtButton;
  FTabsMgmt = new TTabsMgmtPanel(FRoot);
  FTabsMgmt->hide();
  auto close_then = [this, button](void (TSchemaViewCustomTabs::*Command)()) {
    return [this, button, Command] {
      button->HidePanel();
      (this->*Command)();
    };
  };
  FTabsMgmt->OnSave = close_then(&TSchemaViewCustomTabs::DoSave);
  FTabsMgmt->OnLoad = close_then(&TSchemaViewCustomTabs::DoLoad);
  FTabsMgmt->OnClear = close_then(&TSchemaViewCustomTabs::DoClearAll);
  FTabsMgmt->OnPersist = [this](bool Pressed) { SetPersist(Pressed); };
  button->SetDropDownPanel(FTabsMgmt);
}

void TSchemaViewCustomTabs::SaveBeforeRefresh() {
  if (!FCustomTabs || FCustomTabs->IsRefreshing())
    return;
  if (FCustomTabsRunner) {
    // Only a project that keeps its tabs writes them here: another's file holds what the user
    // saved by hand.
    if (FCustomTabsRunner->Persist())
      FCustomTabsRunner->StartSave();
    // The tabs go next: the save has read them, and its file is written before the reload.
    FCustomTabsRunner->WaitIdle();
    FCustomTabsRunner->PauseAutoSave(true);
  }
  // The copy kept for the reload takes what the panels hold now: their text and the bar's
  // captions and places, also when nothing was saved.
  FCustomTabs->SaveAllViews();
  FCustomTabs->SetIsRefreshing(true);
  CloseAll();
}

void TSchemaViewCustomTabs::SaveOnClose() {
  if (FCustomTabsCloseSaved || !FCustomTabs || !FCustomTabsRunner)
    return;
  FCustomTabsCloseSaved = true;
  FCustomTabsRunner->PauseAutoSave(true);
  try {
    // A refresh that never came back holds its tabs in the snapshot: an empty list is no save.
    if (FCustomTabsRunner->Persist() && !FCustomTabs->IsRefreshing())
      FCustomTabsRunner->StartSave();
    // The file is written before the tab goes; the worker needs nothing of the window.
    FCustomTabsRunner->WaitIdle();
  } catch (const std::exception&) {
    // The tab closes all the same; a failed save was toasted by the runner.
    AddCaughtDiagnostic("schema view", "Saving the custom tabs at close failed", TDiagnosticTell::dtTellUser);
  }
}

void TSchemaViewCustomTabs::CloseAll() {
  if (!FCustomTabs)
    return;
  while (TCustomTabItem* item = FCustomTabs->GetTabItem(0))
    FCustomTabs->DeleteTab(item->TabID, /*WithCloseForm=*/true);
}

void TSchemaViewCustomTabs::End() {
  if (FCustomTabsSaveTimer)
    FCustomTabsSaveTimer->stop();
  if (FCustomTabsRunner)
    FCustomTabsRunner->WaitIdle();
  FCustomTabsRunner.reset();
  CloseAll();
  FCustomTabs.reset();
  for (auto& [id, tab] : FCustomBarTabs)
    delete tab.Panel;
  FCustomBarTabs.clear();
}

// ---- The commands ----

void TSchemaViewCustomTabs::DoLoad() {
  if (!FHost.TabsTreeReady(true) || !FCustomTabs)
    return;
  if (!FCustomTabsRunner) {
    Dlg().Toast("For Custom Tabs you must have a source schema with databasename", kCustomTabsToastMs);
    return;
  }
  FCustomTabsRunner->StartLoad();
  if (FTabBar->Count() > 0 && FTabBar->SelectedTab())
    FTabBar->SetSelectedTab(&FTabBar->Tab(0));
}

void TSchemaViewCustomTabs::DoSave() {
  if (!FHost.TabsTreeReady(true) || !FCustomTabs)
    return;
  if (!FCustomTabsRunner) {
    Dlg().Toast("For Custom Tabs you must have a source schema with databasename", kCustomTabsToastMs);
    return;
  }
  FCustomTabsRunner->StartSave();
}

void TSchemaViewCustomTabs::DoClearAll() {
  if (!FHost.TabsTreeReady(true) || !FCustomTabs)
    return;
  if (FCustomTabsRunner) {
    FCustomTabsRunner->WaitIdle();
    FCustomTabsRunner->PauseAutoSave(true);
  }
  // Each close runs the bar's close query, as a click on the tab's close button would.
  std::vector<TLTabBarItem*> tabs;
  for (int tab_idx = 0; tab_idx < FTabBar->Count(); ++tab_idx)
    if (IDOf(&FTabBar->Tab(tab_idx)) != 0)
      tabs.push_back(&FTabBar->Tab(tab_idx));
  for (TLTabBarItem* tab : tabs)
    FTabBar->TryCloseTab(*tab);
  if (FCustomTabsRunner)
    FCustomTabsRunner->PauseAutoSave(false);
  FHost.FocusTree();
}

void TSchemaViewCustomTabs::SetPersist(bool TurnOn) {
  TBaseProject* project = FHost.TabsProject();
  if (!FHost.TabsTreeReady(true) || !project)
    return;
  project->SetPersistCustomTabs(TurnOn);
  if (FTabsMgmt)
    FTabsMgmt->SetPersistPressed(TurnOn);
  if (FCustomTabsRunner)
    FCustomTabsRunner->SetPersist(TurnOn);
}

} // namespace orv::ui
