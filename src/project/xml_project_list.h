#pragma once
// TXMLProjectList: owns the project list, the history and the layouts, reads their three files
// at start-up and writes them on a background thread, reporting the end on the main thread.

#include "project/history_list.h"
#include "project/layouts.h"
#include "project/project_list.h"

#include "core/core_types.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace orv {

class TMainThreadQueue;
class TManagePreferences;

/// The end of a save, on the main thread: whether every file of it was written.
using TSaveProjectListEvent = std::function<void(TObject* Sender, bool Success)>;

class TXMLProjectList : public TPersistent {
  ORV_CLASS(TXMLProjectList, TPersistent)
public:
  TXMLProjectList(TManagePreferences* AManagePreferences = nullptr,
                  TMainThreadQueue* AQueue = nullptr);
  ~TXMLProjectList() override;

  /// Reads the list file, then the layout and history files. A missing list file gives an
  /// empty, loaded list; an unreadable one gives false with ErrorMsg naming it.
  bool Load(const std::string& AFilename);
  bool LoadHistory();
  /// Starts writing the files of ASaveType and returns; OnSaveComplete reports the end. A
  /// second call while one runs is refused ("Already saving") and reported at once.
  void SaveAll(TListProtectType ASaveType);
  bool MakeAsNew(const std::string& AFilename);
  /// Moves the list file name into the current project folder.
  void ChangePath();

  TProjectList* ProjectList() const { return FIsLoaded ? FContent->ProjectList() : nullptr; }
  TProjectGroups* ProjectGroups() const { return FIsLoaded ? FContent->ProjectGroups() : nullptr; }
  TProjectListSettings* ProjectSettings() const {
    return FIsLoaded ? FContent->ProjectSettings() : nullptr;
  }
  TServerList* ServersList() const { return FIsLoaded ? FContent->ServerList() : nullptr; }
  THistoryList* HistoryList() const { return FHistoryList.get(); }
  TSystemLayoutCfg* SystemLayout() const { return FSystemLayout.get(); }
  TInternalProjectMgr* Content() const { return FContent.get(); }
  bool IsLoaded() const { return FIsLoaded; }
  const std::string& ErrorMsg() const { return FErrorMsg; }
  bool IsSaving() const { return FIsSaving.load(); }
  /// For a caller on the main thread that needs the save's answer before it goes on: waits
  /// until the writer has ended, then reports the end (OnSaveComplete) here. The writer needs
  /// nothing of the main thread, so nothing of the queue runs meanwhile. At once when no save
  /// runs.
  void WaitSaveEnded();
  const std::string& ListFileName() const { return FListFileName; }
  void SetListFileName(const std::string& Value) { FListFileName = Value; }
  std::string HistoryFileName() const;
  std::string LayoutFileName() const;
  TSaveProjectListEvent OnSaveComplete;

private:
  struct TSaveJob;
  void RunSave(const TSaveJob& Job);
  void CompleteSave(bool Success, const std::string& Cause);
  void CleanUpBeforeWrite();
  void AlignHistory();
  void RaiseIDMarkPastReferences();
  std::string ProjectFolder() const;
  /// On the main thread: when the writer has ended and its end was not reported yet, joins
  /// it and reports the end. True when it did.
  bool FinishSave();

  std::unique_ptr<TSystemLayoutCfg> FSystemLayout;
  std::unique_ptr<TInternalProjectMgr> FContent;
  std::unique_ptr<THistoryList> FHistoryList;
  TManagePreferences* FManagePreferences;
  TMainThreadQueue* FQueue;
  bool FIsLoaded = false;
  std::string FErrorMsg;
  std::atomic<bool> FIsSaving{false};
  std::string FListFileName;
  std::thread FWorker;
  struct TSaveOutcome {
    bool Success;
    std::string Cause;
  };
  /// The writer's outcome, from its end until it is reported.
  std::mutex FOutcomeLock;
  std::condition_variable FOutcomeReady;
  std::optional<TSaveOutcome> FOutcome;
  /// Expires with the list: the end a writer posted finds nobody once the list has gone.
  std::shared_ptr<char> FAlive = std::make_shared<char>();
};

} // namespace orv
