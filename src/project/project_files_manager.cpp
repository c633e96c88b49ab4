#include "project/project_files_manager.h"

#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"

#include <fmt/format.h>

#include <chrono>
#include <thread>

namespace orv {

ORV_IMPLEMENT_CLASS(TProjectFilesManager)
void TProjectFilesManager::DeclareProperties(TClassBuilder<TProjectFilesManager>&) {}

TProjectFilesManager::TProjectFilesManager(TManagePreferences* AManagePreferences,
                                           TMainThreadQueue* AQueue)
    : FManagePreferences(AManagePreferences), FQueue(AQueue),
      FXMLProjectList(std::make_unique<TXMLProjectList>(AManagePreferences, AQueue)) {
  FXMLProjectList->OnSaveComplete = [this](TObject*, bool Success) { OnSaveComplete(Success); };
  FXMLProjectList->HistoryList()->OnChangeNotify =
      [this](TObject*, TCollectionItem*, TCollectionNotification) { SetHasChanged(); };
}

TProjectFilesManager::~TProjectFilesManager() {
  if (TProjectList* list = FXMLProjectList->ProjectList())
    list->OnChangeNotify = nullptr;
  FXMLProjectList->HistoryList()->OnChangeNotify = nullptr;
  FXMLProjectList.reset();
}

void TProjectFilesManager::SetHasChanged() { FLastChanged.store(NowDateTime()); }

void TProjectFilesManager::PauseOnce() const {
  // A plain pause, on every thread: nothing of the main thread's queue runs, so no event runs
  // in the middle of a caller waiting for a guard. None is needed: no holder of a guard waits
  // for the main thread while it holds one (the command threads and the scans only read under
  // it, and a save is waited for by its caller, which reports its end itself).
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::atomic<int32_t>& TProjectFilesManager::Counter(TListProtectType AProtect) {
  switch (AProtect) {
  case TListProtectType::ptHistory:
    return FHistoryActiveCount;
  case TListProtectType::ptConfig:
    return FLayoutActiveCount;
  case TListProtectType::ptProject:
  case TListProtectType::ptAll:
    return FListActiveCount;
  }
  return FListActiveCount;
}

std::string TProjectFilesManager::ErrorMsg() const {
  std::lock_guard lock(FErrorLock);
  return FErrorMsg;
}

void TProjectFilesManager::SetError(std::string Text) {
  std::lock_guard lock(FErrorLock);
  FErrorMsg = std::move(Text);
}

static const char* GuardName(TListProtectType AProtect) {
  switch (AProtect) {
  case TListProtectType::ptProject:
    return "project list";
  case TListProtectType::ptHistory:
    return "history list";
  case TListProtectType::ptConfig:
    return "layouts";
  case TListProtectType::ptAll:
    return "project list, history and layouts";
  }
  return "project files";
}

void TProjectFilesManager::ReportTimeOut(std::string_view Waiter, TListProtectType AProtect) {
  SetError(fmt::format("{} waited {} ms for the {} and gave up: another holder still has them",
                       Waiter, WaitTimeoutMs, GuardName(AProtect)));
}

bool TProjectFilesManager::TakeWithin(std::atomic<int32_t>& C,
                                      std::chrono::steady_clock::time_point Deadline) {
  for (;;) {
    int32_t expected = 0;
    if (C.compare_exchange_strong(expected, 1))
      return true;
    if (std::chrono::steady_clock::now() >= Deadline)
      return false;
    PauseOnce();
  }
}

void TProjectFilesManager::Release(std::atomic<int32_t>& C) {
  int32_t current = C.load();
  while (current > 0 && !C.compare_exchange_weak(current, current - 1)) {
  }
}

bool TProjectFilesManager::CanEnterMgr(TListProtectType AProtect) const {
  switch (AProtect) {
  case TListProtectType::ptProject:
    return FListActiveCount.load() == 0;
  case TListProtectType::ptHistory:
    return FHistoryActiveCount.load() == 0;
  case TListProtectType::ptConfig:
    return FLayoutActiveCount.load() == 0;
  case TListProtectType::ptAll:
    return FListActiveCount.load() == 0 && FHistoryActiveCount.load() == 0 &&
           FLayoutActiveCount.load() == 0;
  }
  return true;
}

bool TProjectFilesManager::EnterMgr(TListProtectType AProtect, bool FromSave,
                                    std::string_view Waiter) {
  // A check followed by an increment would let two threads both find the guard free; each
  // counter is taken with one compare-and-swap from 0 instead, also for a save (which has
  // waited already, but another thread may have come in between).
  (void)FromSave;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitTimeoutMs);
  if (AProtect != TListProtectType::ptAll) {
    if (TakeWithin(Counter(AProtect), deadline))
      return true;
    ReportTimeOut(Waiter, AProtect);
    return false;
  }
  // All three or none: a half-taken set would block others and be released by nobody.
  std::atomic<int32_t>* taken[3] = {};
  std::atomic<int32_t>* wanted[3] = {&FListActiveCount, &FHistoryActiveCount, &FLayoutActiveCount};
  for (size_t guard_idx = 0; guard_idx < 3; ++guard_idx) {
    if (TakeWithin(*wanted[guard_idx], deadline)) {
      taken[guard_idx] = wanted[guard_idx];
      continue;
    }
    for (std::atomic<int32_t>* held : taken)
      if (held)
        Release(*held);
    ReportTimeOut(Waiter, AProtect);
    return false;
  }
  return true;
}

void TProjectFilesManager::ExitMgr(TListProtectType AProtect) {
  if (AProtect == TListProtectType::ptAll) {
    Release(FListActiveCount);
    Release(FHistoryActiveCount);
    Release(FLayoutActiveCount);
    return;
  }
  Release(Counter(AProtect));
}

bool TProjectFilesManager::DoWaitForList(TListProtectType AProtect) {
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    if (CanEnterMgr(AProtect))
      return true;
    PauseOnce();
    if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(WaitTimeoutMs))
      return false;
  }
}

void TProjectFilesManager::WaitUntil(TListProtectType AProtect) {
  while (!DoWaitForList(AProtect))
    PauseOnce();
}

TProjectList* TProjectFilesManager::GetAndLockProjectList(std::string_view Waiter) {
  if (!EnterMgr(TListProtectType::ptProject, /*FromSave=*/false, Waiter))
    return nullptr;
  TProjectList* list = FXMLProjectList->ProjectList();
  if (!list) {
    // Callers release only a list they got; a guard kept here would be released by nobody.
    ExitMgr(TListProtectType::ptProject);
    SetError(fmt::format("{} found no project list: it is not loaded", Waiter));
  }
  return list;
}

void TProjectFilesManager::WaitAndFree(std::unique_ptr<TProjectFilesManager>& Item) {
  if (!Item)
    return;
  Item->WaitUntil(TListProtectType::ptAll);
  Item->FXMLProjectList->WaitSaveEnded();
  Item.reset();
}

TProjectList* TProjectFilesManager::ProjectList() {
  WaitUntil(TListProtectType::ptProject);
  return FXMLProjectList->ProjectList();
}

THistoryList* TProjectFilesManager::HistoryList() {
  WaitUntil(TListProtectType::ptHistory);
  return FXMLProjectList->HistoryList();
}

TProjectGroups* TProjectFilesManager::ProjectGroups() {
  WaitUntil(TListProtectType::ptAll);
  return FXMLProjectList->ProjectGroups();
}

TServerList* TProjectFilesManager::ServersList() {
  WaitUntil(TListProtectType::ptAll);
  return FXMLProjectList->ServersList();
}

TSystemLayoutCfg* TProjectFilesManager::SysLayout() {
  WaitUntil(TListProtectType::ptAll);
  return FXMLProjectList->SystemLayout();
}

TProjectListSettings* TProjectFilesManager::ProjectSettings() {
  return ProjectList() ? FXMLProjectList->ProjectSettings() : nullptr;
}

void TProjectFilesManager::HookProjectList() {
  if (TProjectList* list = FXMLProjectList->ProjectList())
    list->OnChangeNotify = [this](TObject*, TCollectionItem*, TCollectionNotification) {
      SetHasChanged();
    };
}

bool TProjectFilesManager::Load() {
  SetError("");
  if (!FXMLProjectList) {
    SetError("Critical project manager error, please reinstall application");
    return false;
  }
  std::string file = NewFilename;
  if (file.empty() && FManagePreferences)
    file = FManagePreferences->GetProjectListFilename();
  if (!FXMLProjectList->Load(file)) {
    SetError(FXMLProjectList->ErrorMsg());
    return false;
  }
  if (!FXMLProjectList->ProjectList()) {
    SetError("The list of projects could not be created. Reinstall the application");
    return false;
  }
  if (TServerList* servers = ServersList())
    for (int i = servers->Count() - 1; i >= 0; --i)
      if (servers->GetItem(i)->ServerName.empty())
        servers->Delete(i);
  HookProjectList();
  return true;
}

void TProjectFilesManager::OnSaveComplete(bool Success) {
  FLastSaveOk = Success;
  ExitMgr(FCurrentSaveType);
  FLastChanged.store(0);
}

bool TProjectFilesManager::Save(TListProtectType ASaveType) {
  if (!NewFilename.empty()) {
    FXMLProjectList->SetListFileName(NewFilename);
  } else if (FManagePreferences && FManagePreferences->Preferences()) {
    const bool has_seven = FXMLProjectList->ListFileName().find('7') != std::string::npos;
    if (!(FManagePreferences->Has7Convert() && has_seven)) {
      std::string folder = FManagePreferences->Preferences()->LarchFolders()->ProjectFolder;
      if (!folder.empty() && folder.back() != '/')
        folder += '/';
      FXMLProjectList->SetListFileName(folder + "SLSS_ProjectList7.xml");
      FManagePreferences->SetHas7Convert(true);
    }
  }
  if (RecordPlacement && FManagePreferences && FManagePreferences->Preferences() &&
      FManagePreferences->Preferences()->MonitorHistory())
    RecordPlacement(*FManagePreferences->Preferences()->MonitorHistory());
  if (!DoWaitForList(ASaveType)) {
    ReportTimeOut("The save", ASaveType);
    return false;
  }
  bool ran = true;
  if (ASaveType == TListProtectType::ptProject || ASaveType == TListProtectType::ptAll) {
    if (!EnterMgr(ASaveType, /*FromSave=*/true, "The save"))
      return false;
    // Named only once the guard is held, so that which guards the save's completion releases
    // is this save's.
    FCurrentSaveType = ASaveType;
    FLastSaveOk = false;
    FXMLProjectList->SaveAll(ASaveType);
    // The caller goes on with the save's answer: a plain wait for the writer, which needs
    // nothing of the main thread, and its end reported here, in order, before Save returns.
    FXMLProjectList->WaitSaveEnded();
    ran = FLastSaveOk;
  }
  if (FManagePreferences && FManagePreferences->Preferences()) {
    auto with_delimiter = [](std::string F) {
      if (!F.empty() && F.back() != '/')
        F += '/';
      return F;
    };
    TLarchCoreSettings& core = FManagePreferences->CoreSettings();
    const std::string wanted =
        with_delimiter(FManagePreferences->Preferences()->LarchFolders()->ProjectFolder);
    if (with_delimiter(core.ProjectFolder()) != wanted) {
      core.UpdateProjectFolder(wanted);
      core.SaveToRegistry();
    }
  }
  return ran;
}

void TProjectFilesManager::Reset() {
  WaitUntil(TListProtectType::ptAll);
  if (TProjectList* list = FXMLProjectList->ProjectList())
    list->Clear();
  if (TProjectGroups* groups = FXMLProjectList->ProjectGroups())
    groups->Clear();
  FXMLProjectList->HistoryList()->Clear();
  if (TServerList* servers = FXMLProjectList->ServersList())
    servers->Clear();
}

void TProjectFilesManager::ChangePath() { FXMLProjectList->ChangePath(); }

bool TProjectFilesManager::HasNewItems() {
  if (!DoWaitForList(TListProtectType::ptProject)) {
    // Unknown counts as new, so that nothing unsaved is dropped; the caller can tell why.
    ReportTimeOut("The check for new projects", TListProtectType::ptProject);
    return true;
  }
  const TProjectList* list = FXMLProjectList->ProjectList();
  if (!list)
    return false;
  for (int i = 0; i < list->Count(); ++i)
    if (list->GetItem(i)->IsNew || list->GetItem(i)->IsTemporary)
      return true;
  return false;
}

} // namespace orv
