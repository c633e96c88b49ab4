#pragma once
// TProjectFilesManager: owns the project list files object and guards the project list, history
// and layout files, so that no reader or second writer meets a save half-way.

#include "project/xml_project_list.h"

#include "core/core_types.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace orv {

class TMainThreadQueue;
class TManagePreferences;
class TMonitorHistory;

class TProjectFilesManager : public TPersistent {
  ORV_CLASS(TProjectFilesManager, TPersistent)
public:
  /// The queue carries the ends of saves and scans to the main thread; without one they are
  /// reported on the thread that ran them. The desktop and the command line pass theirs.
  explicit TProjectFilesManager(TManagePreferences* AManagePreferences = nullptr,
                                TMainThreadQueue* AQueue = nullptr);
  ~TProjectFilesManager() override;

  /// Records the main window's placement on every save; unset: nothing is recorded.
  std::function<void(TMonitorHistory&)> RecordPlacement;
  /// When not empty, the project list file to use instead of the default name.
  std::string NewFilename;
  /// How long DoWaitForList and EnterMgr wait before they give up and say so in ErrorMsg.
  int WaitTimeoutMs = 90000;

  /// The last failure; a guard that could not be taken in time is named with its waiter.
  std::string ErrorMsg() const;
  /// 0 when nothing changed since the last completed save; else the time of the last change.
  TDateTime LastChanged() const { return FLastChanged.load(); }
  void SetHasChanged();
  TMainThreadQueue* Queue() const { return FQueue; }
  TManagePreferences* ManagePreferences() const { return FManagePreferences; }

  bool Load();
  /// Saves the files of ASaveType and waits for the end; false when the wait for the guard ran
  /// out or the save failed (ErrorMsg of the list object then says why). ptHistory and ptConfig
  /// write nothing on their own.
  bool Save(TListProtectType ASaveType);
  void Reset();
  void ChangePath();
  /// True when an entry is new or temporary, and when the wait for the list ran out.
  bool HasNewItems();

  /// Takes the guard of AProtect, waiting (running nothing of the queue) while another
  /// holder has it. Taking is atomic: two threads never both get a free guard. False, with
  /// ErrorMsg naming Waiter and the guard, when WaitTimeoutMs ran out; nothing is then held.
  bool EnterMgr(TListProtectType AProtect, bool FromSave, std::string_view Waiter = "a caller");
  void ExitMgr(TListProtectType AProtect);
  bool CanEnterMgr(TListProtectType AProtect) const;
  /// Waits up to WaitTimeoutMs for AProtect to be free.
  bool DoWaitForList(TListProtectType AProtect);
  /// Waits for the list and takes its guard; the caller must ExitMgr(ptProject) afterwards.
  /// Nullptr, holding nothing, when the wait ran out or no list is loaded (ErrorMsg says who
  /// waited for what).
  TProjectList* GetAndLockProjectList(std::string_view Waiter = "a caller");
  /// Waits until no save runs, then frees Item.
  static void WaitAndFree(std::unique_ptr<TProjectFilesManager>& Item);

  // Waiting getters.
  TProjectList* ProjectList();
  THistoryList* HistoryList();
  TProjectGroups* ProjectGroups();
  TServerList* ServersList();
  TSystemLayoutCfg* SysLayout();
  TProjectListSettings* ProjectSettings();
  /// The list object without waiting, for code that holds the guard itself.
  TXMLProjectList& Lists() const { return *FXMLProjectList; }

private:
  std::atomic<int32_t>& Counter(TListProtectType AProtect);
  bool TakeWithin(std::atomic<int32_t>& C, std::chrono::steady_clock::time_point Deadline);
  void ReportTimeOut(std::string_view Waiter, TListProtectType AProtect);
  void SetError(std::string Text);
  static void Release(std::atomic<int32_t>& C);
  void WaitUntil(TListProtectType AProtect);
  void PauseOnce() const;
  void OnSaveComplete(bool Success);
  void HookProjectList();

  TManagePreferences* FManagePreferences;
  TMainThreadQueue* FQueue;
  mutable std::mutex FErrorLock; // a worker thread may report while the main thread reads
  std::string FErrorMsg;
  std::unique_ptr<TXMLProjectList> FXMLProjectList;
  std::atomic<int32_t> FListActiveCount{0};
  std::atomic<int32_t> FHistoryActiveCount{0};
  std::atomic<int32_t> FLayoutActiveCount{0};
  std::atomic<TDateTime> FLastChanged{0};
  TListProtectType FCurrentSaveType = TListProtectType::ptAll;
  bool FLastSaveOk = false;
};

} // namespace orv
