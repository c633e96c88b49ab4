#include "project/xml_project_list.h"

#include "core/diagnostics.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/pf_xml.h"
#include "core/text_compare.h"

#include <filesystem>
#include <set>
#include <stdexcept>

namespace orv {

namespace fs = std::filesystem;

ORV_IMPLEMENT_CLASS(TXMLProjectList)
void TXMLProjectList::DeclareProperties(TClassBuilder<TXMLProjectList>&) {}

struct TXMLProjectList::TSaveJob {
  TListProtectType SaveType;
  std::string ListFile;
  std::string HistoryFile;
  std::string LayoutFile;
  bool FormatXML;
  bool ListLoaded;
};

TXMLProjectList::TXMLProjectList(TManagePreferences* AManagePreferences, TMainThreadQueue* AQueue)
    : FSystemLayout(std::make_unique<TSystemLayoutCfg>()),
      FContent(std::make_unique<TInternalProjectMgr>(AManagePreferences, FSystemLayout.get())),
      FHistoryList(std::make_unique<THistoryList>()), FManagePreferences(AManagePreferences),
      FQueue(AQueue) {}

TXMLProjectList::~TXMLProjectList() {
  // The writer reads these objects until it ends: freeing them earlier would pull them from
  // under it, so the join has no limit. It needs nothing of the main thread to end. The end it
  // posted is dropped (the ticket dies here) only because its receiver goes with the list;
  // every save of the program waits for its end, so none is under way at this point.
  if (FWorker.joinable())
    FWorker.join();
  FAlive.reset();
}

bool TXMLProjectList::FinishSave() {
  std::optional<TSaveOutcome> outcome;
  {
    std::lock_guard guard(FOutcomeLock);
    outcome.swap(FOutcome);
  }
  if (!outcome)
    return false;
  if (FWorker.joinable())
    FWorker.join();
  CompleteSave(outcome->Success, outcome->Cause);
  return true;
}

void TXMLProjectList::WaitSaveEnded() {
  if (!FIsSaving.load())
    return;
  if (!FQueue) {
    // Without a queue the writer reports its end itself.
    if (FWorker.joinable())
      FWorker.join();
    return;
  }
  {
    std::unique_lock guard(FOutcomeLock);
    FOutcomeReady.wait(guard, [this] { return FOutcome.has_value(); });
  }
  FinishSave();
}

std::string TXMLProjectList::ProjectFolder() const {
  if (!FManagePreferences || !FManagePreferences->Preferences() ||
      !FManagePreferences->Preferences()->LarchFolders())
    return {};
  std::string folder = FManagePreferences->Preferences()->LarchFolders()->ProjectFolder;
  if (!folder.empty() && folder.back() != '/')
    folder += '/';
  return folder;
}

std::string TXMLProjectList::HistoryFileName() const {
  return ProjectFolder() + THistoryList::kFileName;
}

std::string TXMLProjectList::LayoutFileName() const {
  std::string name;
  if (FManagePreferences && FManagePreferences->Preferences() &&
      FManagePreferences->Preferences()->LarchFolders())
    name = FManagePreferences->Preferences()->LarchFolders()->SysCfgFilename;
  return ProjectFolder() + (name.empty() ? std::string("SystemCfg.xml") : name);
}

bool TXMLProjectList::MakeAsNew(const std::string& AFilename) {
  FIsLoaded = true;
  FListFileName = AFilename;
  return true;
}

void TXMLProjectList::ChangePath() {
  FListFileName = ProjectFolder() + fs::path(FListFileName).filename().string();
}

bool TXMLProjectList::LoadHistory() {
  std::error_code ec;
  if (!fs::exists(HistoryFileName(), ec))
    return false;
  TPFXML xml;
  return xml.LoadListtFromFile(THistoryList::kRootName, HistoryFileName(), FHistoryList.get());
}

void TXMLProjectList::AlignHistory() {
  const TProjectList* list = FContent->ProjectList();
  for (int i = FHistoryList->Count() - 1; i >= 0; --i) {
    THistoryItem* item = FHistoryList->GetItem(i);
    const TProjectListItem* entry = list->FindByID(item->PID);
    if (!entry)
      FHistoryList->Delete(i);
    else if (!SameText(entry->ProjectName, item->HistoryName))
      item->HistoryName = entry->ProjectName;
  }
}

bool TXMLProjectList::Load(const std::string& AFilename) {
  FErrorMsg.clear();
  // Reading adds to the lists: what a failed earlier read left in them must not be read again
  // beside the file's entries (or become the list when the file has gone since).
  FContent->ProjectList()->Clear();
  FContent->ProjectGroups()->Clear();
  FContent->ServerList()->Clear();
  FHistoryList->Clear();
  FSystemLayout->CompareLayoutsList()->Clear();
  FSystemLayout->ViewLayouts()->Clear();
  std::error_code ec;
  if (!fs::exists(AFilename, ec))
    return MakeAsNew(AFilename);
  FListFileName = AFilename;
  TPFXML xml;
  FIsLoaded = xml.LoadObjectFromFile(TInternalProjectMgr::kRootName, AFilename, FContent.get());
  if (!FIsLoaded) {
    FErrorMsg =
        xml.LastError().empty() ? "Cannot read the project list " + AFilename : xml.LastError();
    return false;
  }
  // Each follow-up is independent: a bad layout file must not cost the history.
  try {
    FSystemLayout->Load(LayoutFileName());
  } catch (const std::exception&) {
    // A bad layout file leaves the default layout; the list itself loaded.
    AddCaughtDiagnostic("projects", "The layout file could not be read");
  }
  try {
    LoadHistory();
  } catch (const std::exception&) {
    // A bad history file leaves the history empty; the list itself loaded.
    AddCaughtDiagnostic("projects", "The history file could not be read");
  }
  RaiseIDMarkPastReferences();
  AlignHistory();
  return true;
}

void TXMLProjectList::RaiseIDMarkPastReferences() {
  // A list file from before the mark was kept knows nothing of deleted projects; the history and
  // the layouts may still name their IDs, and a new project must not inherit those.
  TProjectList* list = FContent->ProjectList();
  for (int i = 0; i < FHistoryList->Count(); ++i)
    list->RaisePastID(FHistoryList->GetItem(i)->PID);
  const TCompareLayouts& compare = *FSystemLayout->CompareLayoutsList();
  for (int i = 0; i < compare.Count(); ++i)
    list->RaisePastID(compare.GetItem(i)->LayoutID);
  const TViewLayouts& view = *FSystemLayout->ViewLayouts();
  for (int i = 0; i < view.Count(); ++i)
    list->RaisePastID(view.GetItem(i)->LayoutID);
}

void TXMLProjectList::CompleteSave(bool Success, const std::string& Cause) {
  if (!Cause.empty())
    FErrorMsg = "Cannot save Project List. Cause was " + Cause;
  if (OnSaveComplete)
    OnSaveComplete(this, Success);
  FContent->ProjectList()->Saving = false;
  FIsSaving.store(false);
}

void TXMLProjectList::SaveAll(TListProtectType ASaveType) {
  if (FIsSaving.load()) {
    FErrorMsg = "Already saving";
    if (OnSaveComplete)
      OnSaveComplete(this, false);
    return;
  }
  const TGeneralSettings* general = FManagePreferences && FManagePreferences->Preferences()
                                        ? FManagePreferences->Preferences()->GeneralSettings()
                                        : nullptr;
  TSaveJob job{ASaveType,
               FListFileName,
               HistoryFileName(),
               LayoutFileName(),
               general && general->FormatProjectXML,
               FIsLoaded};
  FIsSaving.store(true);
  FErrorMsg.clear();
  // The last save has been reported (or it would be refused above), and its writer has ended.
  FContent->ProjectList()->Saving = true;
  if (FWorker.joinable())
    FWorker.join();
  // Entries go here, on the caller's thread, not on the writer's: the window reads the list
  // meanwhile, and a tab may still refer to an entry that is not to be written.
  if ((ASaveType == TListProtectType::ptProject || ASaveType == TListProtectType::ptAll) && job.ListLoaded)
    CleanUpBeforeWrite();
  FWorker = std::thread([this, job] { RunSave(job); });
}

void TXMLProjectList::CleanUpBeforeWrite() {
  // Entries go, their files never: an unsaved entry may name the user's older project file or
  // one that merely failed to load. Files are deleted only by the user's own delete.
  // An entry still in use stays in the list until its user lets go; the file leaves it out.
  TProjectList* list = FContent->ProjectList();
  for (int i = list->Count() - 1; i >= 0; --i) {
    const TProjectListItem* entry = list->GetItem(i);
    if (!entry->WrittenToFile() && !(list->EntryInUse && list->EntryInUse(entry)))
      list->RemoveEntry(i);
  }
  // A layout stays when it is the first for a remaining entry. The first default layout stays
  // too: new projects copy it, and no entry can carry its ID.
  auto clean = [list](TBaseCollection& Layouts, auto LayoutIdOf) {
    std::set<int32_t> seen;
    for (int i = 0; i < Layouts.Count();) {
      const int32_t id = LayoutIdOf(Layouts.Items(i));
      const bool keep = !seen.contains(id) && (id == kDefaultLayoutID || list->FindByID(id));
      if (keep) {
        seen.insert(id);
        ++i;
      } else {
        Layouts.Delete(i);
      }
    }
  };
  clean(*FSystemLayout->CompareLayoutsList(),
        [](TCollectionItem* L) { return static_cast<TCompareLayout*>(L)->LayoutID; });
  clean(*FSystemLayout->ViewLayouts(),
        [](TCollectionItem* L) { return static_cast<TViewLayout*>(L)->LayoutID; });
}

void TXMLProjectList::RunSave(const TSaveJob& Job) {
  // Every file is written to a temporary name and renamed, so a failed step leaves the file it
  // was writing as it was. The save succeeds only when every step of it did.
  bool success = true;
  std::string cause;
  auto step = [&](bool Ok, const std::string& Why) {
    if (!Ok) {
      success = false;
      if (cause.empty())
        cause = Why;
    }
  };
  try {
    // The list, history, layouts and settings are the program's own state: a window closed by a
    // signal still saves them whole.
    TPFXML xml;
    xml.SetAddCRLF(Job.FormatXML);
    xml.KeepOnCancel = true;
    const TListProtectType t = Job.SaveType;
    if (t == TListProtectType::ptProject || t == TListProtectType::ptAll) {
      if (!Job.ListLoaded) {
        // The list file could not be read: writing now would replace the user's list with an
        // empty one.
        step(false, "the project list " + Job.ListFile + " was not loaded and is left as it is");
      } else {
        step(xml.SaveObjectToFile(TInternalProjectMgr::kRootName, Job.ListFile, FContent.get()),
             xml.LastError());
      }
    }
    // The history and the layouts are read only after the list; when the list could not be
    // read they were never read either, and writing them would empty the user's files.
    if (t == TListProtectType::ptHistory || t == TListProtectType::ptAll) {
      if (!Job.ListLoaded)
        step(false, "the history " + Job.HistoryFile + " was not loaded and is left as it is");
      else
        step(xml.SaveObjectToFile(THistoryList::kRootName, Job.HistoryFile, FHistoryList.get()),
             xml.LastError());
    }
    if (t == TListProtectType::ptConfig || t == TListProtectType::ptAll) {
      if (!Job.ListLoaded)
        step(false, "the layouts " + Job.LayoutFile + " were not loaded and are left as they are");
      else
        step(xml.SaveObjectToFile(TSystemLayoutCfg::kRootName, Job.LayoutFile, FSystemLayout.get()),
             xml.LastError());
    }
    if (t == TListProtectType::ptAll && FManagePreferences) {
      TPFXML settings_xml;
      settings_xml.SetAddCRLF(Job.FormatXML);
      settings_xml.KeepOnCancel = true;
      step(FManagePreferences->SaveSettings(&settings_xml), FManagePreferences->ErrorMsg());
    }
  } catch (const std::exception& e) {
    success = false;
    cause = e.what();
  }
  if (!FQueue) {
    CompleteSave(success, cause);
    return;
  }
  // The end is reported on the main thread: by a caller waiting for it there (WaitSaveEnded),
  // or else by this posted call from the event loop, whichever comes first.
  {
    std::lock_guard guard(FOutcomeLock);
    FOutcome = TSaveOutcome{success, cause};
  }
  FOutcomeReady.notify_all();
  FQueue->Post([alive = std::weak_ptr<char>(FAlive), this] {
    if (alive.lock())
      FinishSave();
  });
}

} // namespace orv
