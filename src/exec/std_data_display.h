#pragma once
// TStdDataDisplay: the run control of the script runner tab, without its window: starting a
// run, the completion handler with the project manager entry, the completion settings, the
// deployment log and the error file, stop and cancel requests, and the feed for executors that
// run statements themselves. What the tab shows goes to a TRunViewObserver.

#include "exec/result_rows.h"
#include "project/project_types.h"

#include "exec/script_save.h"
#include "core/core_types.h"
#include "core/html_escape.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace orv {

class TMainThreadQueue;
class TBaseProject;
class TProjectListItem;
class TSchema;
class TLineStoreEditor;
class TVirtualSynEditStringList;

/// Said when a file script's file name has gone (its file could not be made).
inline constexpr const char* kLostScriptFilename =
    "The filename was lost during the process. Perhaps the file could not be created";

/// What the tab shows of a run; every call comes on the main thread. All do nothing here.
class TRunViewObserver {
public:
  virtual ~TRunViewObserver() = default;
  virtual void ShowToast(const std::string& /*Text*/) {}
  virtual void ErrorLabelChanged(const std::string& /*Text*/) {}
  /// The progress bar and the locked result panel: on while a run is active.
  virtual void RunningChanged(bool /*Running*/) {}
  /// The result view has new records to show.
  virtual void RowsChanged() {}
  /// The tab manager's busy mark of the entry's tab.
  virtual void TabBusy(TProjectListItem* /*Item*/, TTabType /*Type*/, bool /*Busy*/) {}
  /// The project manager shows Text as the entry's progress.
  virtual void ProjectManagerAlert(TProjectListItem* /*Item*/, const std::string& /*Text*/) {}
  /// The embedding script tab: the run has ended.
  virtual void ScriptDone() {}
  /// A close that was deferred while the run was active happens now.
  virtual void CloseNow() {}
  /// A message box with an OK button.
  virtual void MessageBox(const std::string& /*Title*/, const std::string& /*Text*/) {}
  enum class TAnswer { aYes, aNo, aCancel };
  /// A Yes/No/Cancel question; Cancel when there is nobody to ask.
  virtual TAnswer AskYesNoCancel(const std::string& /*Title*/, const std::string& /*Text*/) {
    return TAnswer::aCancel;
  }
  /// The save dialog ("Save Script"): the chosen file, or empty when cancelled or when there
  /// is nobody to ask.
  virtual std::string AskSaveFileName(const std::string& /*InitialFolder*/,
                                      const std::string& /*SuggestedName*/) {
    return {};
  }
  /// The text the user sees of a text script, when a window edits it (false: ScriptText).
  virtual bool EditorText(std::string& /*Text*/) { return false; }
  /// The text selected in the editor; false when nothing is selected (or there is no editor).
  virtual bool SelectedText(std::string& /*Text*/) { return false; }
  /// Loading, editing permission or a background save changed: the status line.
  virtual void StateChanged() {}
  /// A script held in memory was loaded (ScriptText): a window shows it in its editor.
  virtual void ScriptLoaded() {}
  /// The editor's read-only state.
  virtual void SetEditorReadOnly(bool /*ReadOnly*/) {}
  /// The editor was saved: its modified mark and change marks go.
  virtual void MarkSaved() {}
  /// Whether the result view's "Only Errors" button is down (false with no view).
  virtual bool OnlyErrorsShown() const { return false; }
};

class TStdDataDisplay {
public:
  TStdDataDisplay(TProjectListItem* Item, TInteractService& Service, TRunViewObserver* Observer);
  ~TStdDataDisplay();

  // ---- the script (the editor's part, headless) ----
  /// The script text (a text script) or nothing (a file script).
  std::string ScriptText;
  bool ScriptFromFile = false;
  std::string ScriptFilename;
  /// The file the script was last saved to.
  std::string ScriptActualFilename;

  // ---- loading and saving ----
  /// Shows a script held in memory.
  void Load(const std::string& Script);
  /// Shows a script file: the line store pages it, indexing it on a background task (through
  /// Queue; at once without one); PagesLoaded is set when that ends, and a pending
  /// reload-then-run starts then. A file that cannot be read gives "Cannot load script file".
  void LoadFromFile(const std::string& Filename);
  /// Saves to FName (resolved into the script folder); without a name the observer's save
  /// dialog chooses one. A file script's store is saved in the background; ".rtf" (any case)
  /// writes the script as Rich Text.
  void SaveScript(const std::string& FName);
  /// Saves the store's snapshot to FileName on a thread of its own; the result comes back
  /// through Queue (at once without one) and may start a run. Throws without a file name.
  void QueueVirtualScriptSave(const std::string& FileName, TBaseProject* AProject,
                              bool UseTempCon, bool RunAfterSave);
  /// Loads the script file again and runs it.
  void ReloadFileAndRun(TBaseProject* AProject, bool UseTempCon);
  bool AsyncSaveInProgress() const { return FAsyncSaveInProgress; }
  /// Where the background save reports; the main thread pumps it.
  TMainThreadQueue* Queue = nullptr;
  /// The free space of a drive; replaceable for tests.
  TFreeSpaceFn FreeSpace = AvailableSpace;
  bool Modified = false;
  bool PagesLoaded = true;
  /// Called once when the pages of the file LoadFromFile opened are loaded, or its load failed;
  /// a runner that goes first never calls it.
  std::function<void()> OnPagesLoaded;
  /// The "Calculating Pages" state: a file script is still being indexed.
  bool LoadingPages() const { return FLoadingStatusVisible; }
  /// The window's load timer: the pages are still not loaded, "Calculating Pages" is shown.
  void ShowLoadingPages() {
    FLoadingStatusVisible = true;
    FObserver->StateChanged();
  }

  /// The project the script belongs to (its preferences and names); a run sets it too.
  void SetProject(TBaseProject* AProject) { FProject = AProject; }
  /// The schema the script is for; it decides the SQL dialect.
  void SetSchema(TSchema* ASchema);
  TSchema* Schema() const { return FSchema; }
  TProcessStyle Dialect = TProcessStyle::psSQLServer;
  /// The editor the line store shows its lines in (the window's); none headless.
  TLineStoreEditor* Editor = nullptr;
  /// The paged line store of a file script (nil before one is loaded).
  TVirtualSynEditStringList* Store() const { return FStore.get(); }
  /// A data-compare script file opens read-only until its first edit asks for room.
  bool DefersVirtualEditing(const std::string& FileName) const;
  bool DeferredEditing() const { return FDeferredVirtualEditing; }
  /// Makes a deferred file editable when its drive has room; false (nothing changes) else.
  bool EnableDeferredEditing();
  /// Whether the drive of FileName has room to save an edit (a message box when not).
  bool CheckDiskSpaceForEdit(const std::string& FileName, bool OpeningFile);
  /// "SL_" + the database name + ".sql": the target's for a schema comparison that has one,
  /// else the source's.
  std::string SuggestedSaveName() const;
  /// The editor's modified mark and change marks go; the status line is refreshed.
  void MarkScriptSaved();
  /// The script's lines (the store's for a file script).
  int64_t LineCount();
  std::string LineAt(int64_t Index);

  // ---- run control ----
  /// Starts a run of the script text or the script file; nothing for an empty script.
  void RunQuery(TBaseProject* AProject, bool UseTempCon);
  void PrepareRun(TBaseProject* AProject, bool CreateDBMode);
  void StartRun(TBaseProject* AProject, bool UseTempCon, const std::string& Text);
  /// The runner's OnDone handler.
  void RunDone();
  /// Asks the run to stop after its current batch; it then ends as stopped.
  void SetStop(bool Value);
  bool StopRequested() const { return FStop; }
  /// The tab closes during a run: the run is cancelled and nothing more is written.
  void SetCancelCmd(bool Value);
  /// Asks to close; deferred while a run is active.
  void RequestClose();
  /// A run's worker or a background save of the script is at work: the tab must not close.
  bool ThreadRunning() const {
    return FAsyncSaveInProgress || (FRunner && FRunner->FThreadRunning);
  }
  bool Running() const { return FRunning; }

  void BeginProcessedScriptExecution(TBaseProject* AProject);
  void AddProcessedScriptMessage(const std::string& AMessage, bool IsError, int32_t RowNumber);
  void EndProcessedScriptExecution();

  TResultRows* Runner() const { return FRunner.get(); }
  TBaseProject* Project() const { return FProject; }
  const std::string& ErrorLabel() const { return FErrorLabel; }
  /// The error file the last run wrote; empty when it wrote none.
  const std::filesystem::path& ErrorFile() const { return FErrorFile; }

private:
  void RowUpdated(TDataStatus Status);
  void DataExecuted(TDataStatus& Status);
  std::string DeploymentDateTime() const;
  void WriteDeploymentStart();
  void WriteDeploymentEnd(const std::string& Summary);
  bool WriteErrorFile(int LogScriptErrors);
  std::vector<std::string> ResultViewRowTexts() const;
  std::filesystem::path ErrorFilePath(int Format) const;
  int LogScriptErrors() const;
  bool LogActive() const;

  TProjectListItem* FItem;
  TInteractService& FService;
  TRunViewObserver* FObserver;
  TRunViewObserver FNoObserver;
  std::unique_ptr<TResultRows> FRunner;
  TBaseProject* FProject = nullptr;
  bool FRunning = false;
  bool FStop = false;
  bool FCancelCmd = false;
  bool FClosePending = false;
  bool FCreateDBMode = false;
  std::string FErrorLabel = "Zero Errors";
  std::filesystem::path FErrorFile;

  void LoadingPagesDone();
  void ScriptSaveDone(bool Success, const std::string& ErrorText);
  void SavedTo(const std::string& FileName);
  void WriteRtf(const std::string& Target);
  std::string CurrentText();
  bool FAsyncSaveInProgress = false;
  bool FLoadingStatusVisible = false;
  bool FDeferredVirtualEditing = false;
  bool FRestoreReadOnlyAfterSave = false;
  bool FEditorReadOnly = false;
  TSchema* FSchema = nullptr;
  std::unique_ptr<TVirtualSynEditStringList> FStore;
  bool FPendingRunAfterSave = false, FPendingRunUseTempCon = false;
  TBaseProject* FPendingRunProject = nullptr;
  std::string FPendingSaveFilename;
  bool FPendingDiscardRun = false, FPendingDiscardRunUseTempCon = false;
  TBaseProject* FPendingDiscardRunProject = nullptr;
  std::thread FSaveThread;
  /// Expires with the display, so that a save result posted late finds nobody.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

/// The error file's name: the project name without \ < > : " | / * ? ' then "_larchlog" and
/// ".txt" (LogScriptErrors 1) or ".html" (any other value).
std::string ErrorFileName(const std::string& ProjectName, int LogScriptErrors);

} // namespace orv
