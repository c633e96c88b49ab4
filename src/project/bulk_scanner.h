#pragma once
// The bulk project maintenance engines: TScanner checks every project list entry against its
// project file and replaces connection values in many projects; TFinder walks a folder tree for
// project files, validates them and imports the checked ones. Each scan runs on one background
// thread; progress and the end of a scan reach the window on the main thread.

#include "core/core_types.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace orv {

class TBaseProject;
class TMainThreadQueue;
class TPreferences;
class TProjectFilesManager;
class TProjectList;
class TProjectListItem;

ORV_ENUM(TScanTask, stScan, stFind, stFindCheck, stError)

class TScanItem {
public:
  enum class TCheckedState { csNone, csChecked, csUnchecked, csDisabled };
  enum class TSaveState { ssNone, ssRequired, ssSaved };

  TScanItem();
  ~TScanItem();

  /// Scanner: the entry checked; finder: the entry that already has the project's name.
  TProjectListItem* FProjectItem = nullptr;
  std::unique_ptr<TBaseProject> FProject;
  bool IsProjectMissing = true;
  bool IsProjectCorrect = false;
  bool IsPathCorrect = true;
  bool IsProjectInList = false;
  std::string FProjectName;
  std::string FProjectFileName;
  /// Finder: the folder of the file, with its delimiter.
  std::string FProjectPath;
  std::string FProjectIssue;
  TProjectType FProjectType = TProjectType::ptNone;
  bool FIsIDDuplicate = false;
  bool FIsProjectIDOk = true;
  TCheckedState CheckedState = TCheckedState::csNone;
  TSaveState SaveState = TSaveState::ssNone;
};

using TScanCallback = std::function<void(TScanTask ScanTask, const std::string& InfoText)>;
using TScanFlowCallback = std::function<void(TScanTask ScanTask, int APos, int ATotalPos)>;
using TFilterEvent = std::function<bool(const TScanItem& AItem)>;
using TSaveNotifyEvent = std::function<void(TScanItem& Item)>;

ORV_ENUM(TStringSearchOption, soDown, soMatchCase, soWholeWord)
using TStringSearchOptions = TSet<TStringSearchOption>;
using TProjectTypesGroup = TSet<TProjectType>;

class TBulkHandler {
public:
  enum class TScanFilter { sfNone, sfMissing, sfIncorrect, sfPath, sfAll, sfFilter };
  enum class TTextfilter { tfBoth, tfSource, tfTarget, tfNone };

  /// The one filtering enumerator of a handler; every caller shares it.
  class TScanEnum {
  public:
    explicit TScanEnum(const std::vector<std::unique_ptr<TScanItem>>* AList) : FList(AList) {}
    TScanItem* Current() const;
    bool MoveNext();
    /// The number of accepted items; the position stays.
    int64_t Count() const;
    TScanFilter Filter() const { return FFilter; }
    void SetFilter(TScanFilter AFilter);
    std::vector<TScanItem*> ToArray();
    TFilterEvent OnFilter;

  private:
    bool Accepts(const TScanItem& Item) const;
    const std::vector<std::unique_ptr<TScanItem>>* FList;
    int64_t FIndex = -1;
    TScanFilter FFilter = TScanFilter::sfNone;
  };

  TBulkHandler(TProjectFilesManager* APMFileMgr, TPreferences* APreferences);
  virtual ~TBulkHandler();
  TBulkHandler(const TBulkHandler&) = delete;
  TBulkHandler& operator=(const TBulkHandler&) = delete;

  bool ThreadRunning() const { return FThreadRunning.load(); }
  bool IsCancel() const { return FIsCancel.load(); }
  /// True asks the scan to stop, as CancelProcess does.
  void SetIsCancel(bool Value);
  /// Asks the scan to stop and returns: its end reaches OnFinishedTask from the event loop.
  /// Nothing of the queue runs here.
  void CancelProcess();
  std::vector<std::unique_ptr<TScanItem>>& ScanList() { return FScanList; }
  const std::string& DefaultProjectFolder() const { return FDefaultProjectFolder; }
  TProjectTypesGroup FilterProjectType;
  TTextfilter TextFilter = TTextfilter::tfNone;
  bool HasRun() const { return FHasRun; }
  const std::string& SearchText() const { return FSearchText; }
  void SetSearchText(const std::string& Value);
  TStringSearchOptions SearchOptions;
  TPreferences* ManagePreferences() const { return FPreferences; }
  TProjectFilesManager* PMFileMgr() const { return FPMFileMgr; }
  TScanCallback OnFinishedTask;
  TScanFlowCallback OnFlowCallback;

  void ResetTypeFilter();
  void SetTypeFilter(TProjectType AItem) { FilterProjectType.Include(AItem); }
  TScanItem* FindItemByProject(const TBaseProject* AProject) const;
  void ClearChecked();
  TScanEnum& GetEnumerator() { return GetEnumerator(TScanFilter::sfNone); }
  TScanEnum& GetEnumerator(TScanFilter AFilter);

  /// The main thread's end of a scan.
  void DoFinishedTask(TScanTask ScanTask, const std::string& InfoText);
  void DoFlowProgress(TScanTask ScanTask, int APos, int ATotalPos);

  /// A path lower-cased, trimmed and with a trailing delimiter, as paths are compared here.
  static std::string NormalisePath(const std::string& Path);

protected:
  virtual bool FilterItem(const TScanItem& AItem) const = 0;
  /// Whether the search text is found in Text under the search options.
  bool FindText(const std::string& Text) const;
  /// Runs Body on a new background thread; a previous one has ended by now.
  void StartThread(std::function<void()> Body);
  /// Runs Call on the main thread and waits; at once without a queue. False, with the scan
  /// cancelled, when the handler is going away (Call never ran).
  bool OnMain(const std::function<void()>& Call);
  /// Queues Call for the main thread; it never runs once the handler has gone.
  void PostMain(std::function<void()> Call) const;
  TMainThreadQueue* Queue() const;
  /// For the handler going away (its destructors): stops the scan and joins its thread
  /// without running the queue.
  void WaitForThread();
  void JoinEndingThreads();

  std::atomic<bool> FThreadRunning{false};
  std::atomic<bool> FIsCancel{false};
  /// Expires once the handler's thread has been joined at its end: what the thread posted
  /// then finds nobody.
  std::shared_ptr<char> FAlive = std::make_shared<char>();
  std::vector<std::unique_ptr<TScanItem>> FScanList;
  TScanEnum FEnum;
  std::string FDefaultProjectFolder;
  bool FHasRun = false;
  std::string FSearchText;
  TPreferences* FPreferences;
  TProjectFilesManager* FPMFileMgr;

private:
  std::thread FThread;
  /// Threads of scans that ended while the next one was started from their end.
  std::vector<std::thread> FEndingThreads;
  /// OnFinishedTask is running (main thread only).
  bool FFinishing = false;
};

class TScanner : public TBulkHandler {
public:
  TScanner(TProjectFilesManager* APMFileMgr, TPreferences* APreferences);
  ~TScanner() override;

  int MissingCount() const { return FMissingCount.load(); }
  int IncorrectPathCount() const { return FIncorrectPathCount.load(); }
  int AutoAdjusted() const { return FAutoAdjusted.load(); }
  std::string ReplaceDatabaseText;
  std::string ReplacePasswordText;
  std::string ReplaceUserText;
  std::string ReplaceServerText;
  /// 0 unchanged; N > 0 sets the SQL Server authentication type N - 1.
  int32_t ReplaceAuth = 0;
  TSaveNotifyEvent OnSaveRequired;

  /// Starts the check of every project list entry; nothing while a scan runs.
  void LoadProjectList();
  /// Gives duplicated entry IDs new values; the number of duplicated IDs repaired.
  int FixIDValues();
  /// Applies the replacement values to the checked projects; how many now need saving.
  int ReplaceUsingFilter(TScanEnum* AEnum);
  void SaveChanged();

protected:
  bool FilterItem(const TScanItem& AItem) const override;
  bool MatchConnection(const TScanItem& Item, bool IsTarget) const;

private:
  /// What the check reads of an entry, copied while the list is locked: the main thread may
  /// change or drop the entry once the lock is let go.
  struct TEntryCopy {
    std::string ProjectFilename, ProjectPath, Source, Target;
    TProjectType ProjectType = TProjectType::ptNone;
    int32_t ID = -1;
  };
  void RunCheck();
  void CheckItem(TScanItem& Item, const TEntryCopy& Entry, std::vector<int32_t>& SeenIDs);
  /// Clears FProjectItem of every item whose entry is no longer in List (the main thread's check
  /// after a scan; the scan itself also compares what it copied).
  void DropGoneEntries(const TProjectList& List);

  std::atomic<int> FMissingCount{0};
  std::atomic<int> FIncorrectPathCount{0};
  std::atomic<int> FAutoAdjusted{0};
};

class TFinder : public TBulkHandler {
public:
  TFinder(TProjectFilesManager* APMFileMgr, TPreferences* APreferences);
  ~TFinder() override;

  const std::string& DBFilter() const { return FDBFilter; }
  void SetDBFilter(const std::string& Value);
  bool IncludeLoad = true;
  const std::string& ServerFilter() const { return FServerFilter; }
  void SetServerFilter(const std::string& Value);
  bool ExcludeCurrentProjectFolder = false;
  int FoundFiles() const { return FFoundFiles.load(); }
  const std::string& ErrorTxt() const { return FErrorTxt; }
  bool ExcludeMatchName = false;
  std::string PName;

  /// Starts the search of APath; the caller empties ScanList and clears IsCancel first. Links
  /// are never followed and hidden folders never entered, so the walk stays inside APath.
  void FindProjects(const std::string& APath, bool IncludeSubPath);
  /// Imports the checked, correct projects into the project list; how many were added. The
  /// import stops at the first project that cannot be imported, whose reason goes to its
  /// FProjectIssue and to ErrorTxt (empty when all were imported); those added before stay.
  int ImportCheckedProjects();

protected:
  bool FilterItem(const TScanItem& AItem) const override;

private:
  void ScanFolders(const std::string& Path, bool Descend, bool WithProgress);
  void CheckFound(const std::string& APath);
  void SendError(const std::string& Msg);

  std::string FDBFilter;
  std::string FServerFilter;
  std::atomic<int> FFoundFiles{0};
  std::string FErrorTxt;
};

} // namespace orv
