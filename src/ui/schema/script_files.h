#pragma once
// TScriptFiles: script files in the query editor of the schema view's details panel. "Import
// File" reads a script (up to 20,000,000 bytes into the editor, larger ones through the paged
// line store, which shows the first page at once and structures the rest in the background),
// an XML file (tags put on lines of their own) or any other file as hex text; "Save" writes
// the editor (UTF-8 text, or Rich Text for ".rtf" in any letter case) or streams the edited
// large file back over its source through a temporary file. A large file runs from disk: the
// unsaved-changes questions decide whether the edits are saved first or discarded. Before a
// write the free disk space is estimated, and the loaded file's stamp tells whether another
// program changed it meanwhile.

#include "core/core_types.h"
#include "core/file_save_checks.h"
#include "core/main_thread_queue.h"
#include "core/virtual_line_store.h"
#include "ui/dialogs/std_dlg_types.h"

#include <QtCore/QObject>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QKeyEvent;
class QLabel;
class QProgressBar;
class QWidget;

namespace orv::ui {

class TMainThreadPump;
class TSynEdit;

/// The questions, warnings and file choices of the script files; tests answer them.
struct TScriptFileUi {
  /// A toast of 6000 ms.
  std::function<void(const std::string& Text)> Toast;
  /// A short question box; the modal result (mrYes, mrNo, mrCancel).
  std::function<int(const std::string& Title, const std::string& Text, TMsgDlgType Type, TMsgDlgButtons Buttons)>
      Ask;
  /// A warning with an OK button.
  std::function<void(const std::string& Title, const std::string& Text)> Warn;
  /// The file to import; empty when cancelled.
  std::function<std::string()> OpenName;
  /// The name to save under, starting in Folder with Proposed filled in; empty when cancelled.
  std::function<std::string(const std::string& Folder, const std::string& Proposed)> SaveName;
};
/// The program's dialogs over Region.
TScriptFileUi DefaultScriptFileUi(QWidget* Region);

/// What the script files need of the panel and its data page.
struct TScriptFileHost {
  /// The query editor (`DataSQL`); it must outlive the script files.
  TSynEdit* DataSQL = nullptr;
  /// The editor of the current page (the query editor or the SQL text); nullptr for none.
  std::function<TSynEdit*()> CurrentEditor;
  /// "Read Only" of the panel's top row, and where the loading indicator goes.
  QLabel* ReadOnlyLabel = nullptr;
  QWidget* IndicatorParent = nullptr;
  /// The folder of saved scripts, and the source database for the proposed "SL_" name (empty:
  /// no name is proposed).
  std::function<std::string()> ScriptFolder;
  std::function<std::string()> SourceDatabase;
  /// The dialect whose tokens colour a Rich Text save.
  std::function<TProcessStyle()> Style;
  /// Runs a script file from disk with a row limit (-1: none); false when it did not start.
  std::function<bool(const std::string& File, int32_t MaxRows)> RunFile;
  /// A run that waited for the reload of the source will not start after all.
  std::function<void()> RunAbandoned;
};

class TScriptFiles : public QObject {
public:
  TScriptFiles(QObject* Owner, TScriptFileHost Host, TScriptFileUi Ui);
  ~TScriptFiles() override;

  // ---- The menu -------------------------------------------------------------------------------
  /// "Import File": the open dialog, then LoadScriptFile.
  void ImportFile();
  /// "Save": the large file goes back to its source without a dialog; anything else asks.
  void Save();
  void LoadScriptFile(const std::filesystem::path& FileName);
  /// Saves the current page's editor; an empty name asks for one. A bare name goes into the
  /// script folder, ".sql" is added to a name without an extension.
  void SaveScript(const std::string& FName);

  // ---- The large file -------------------------------------------------------------------------
  /// Whether the editor holds (or is loading) a file through the store.
  bool HoldsLargeFile() const;
  enum class TRunStart { rsStarted, rsPending, rsNotStarted };
  /// Runs the large file from disk, asking first when it has unsaved edits: Yes saves and runs,
  /// No reloads and runs when the reload has finished (rsPending), Cancel runs nothing.
  TRunStart RunLargeFile(int32_t MaxRows);
  /// Writes the store to FileName through a temporary file; false when the user or the free
  /// space said no. Throws when the write fails (FileName left as it was).
  bool SaveVirtualFile(const std::filesystem::path& FileName);
  /// Discards the edits and reads the source again; with PendingRun the source runs after.
  bool ReloadVirtualSource(bool PendingRun, int32_t MaxRows);
  /// Whether the panel may close: asks about unsaved edits of a large file.
  bool ConfirmCloseWithChanges();
  /// Deletes the temporary script of the last run, if any.
  void DeleteTempRunScript();
  /// Ctrl+S in Widget (the results grid) saves too.
  void WatchSaveKey(QObject& Widget);

  // ---- State, for the panel and the tests ------------------------------------------------------
  /// The questions and file choices, which a test may answer itself.
  TScriptFileUi& Ui() { return FUi; }
  const std::filesystem::path& SourceFileName() const { return FSourceFileName; }
  const TFileStamp& SourceStamp() const { return FSourceStamp; }
  void SetSourceStamp(const TFileStamp& Stamp) { FSourceStamp = Stamp; }
  bool Loading() const { return FLoading; }
  /// While a large file is still being structured (its first page shown), Then waits for the
  /// structure, so that a search or a jump to the end reaches the whole file: it runs on a later
  /// turn of the window once the load has ended, never inside this call, and not at all once
  /// the script files have gone. Without a load it runs at once. Structured is false when the
  /// load ended without the file (a failure, another text).
  void WhenStructured(std::function<void(bool Structured)> Then);
  /// Work waits for the end of the load.
  bool StructureAwaited() const { return !FWhenStructured.empty(); }
  bool PendingDiscardRun() const { return FPendingDiscardRun; }
  const std::filesystem::path& TempRunScript() const { return FTempRunScript; }
  TVirtualSynEditStringList& Store() { return FStore; }
  QLabel* LoadingLabel() const { return FLoadingLabel; }
  QProgressBar* WaitLoading() const { return FWaitLoading; }
  /// The free space probe of every check (the file system's unless replaced).
  void SetFreeSpaceProbe(TFreeSpaceProbe Probe) { FProbe = std::move(Probe); }
  /// Bytes of the first page block shown while the store structures the file.
  static constexpr std::size_t kFirstPageBytes = 256 * 1024;
  void UpdateLoadingLabel();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void ImportXMLFile(const std::filesystem::path& FileName);
  void ImportHexFile(const std::filesystem::path& FileName);
  void LoadTextFile(const std::filesystem::path& FileName);
  void OpenStore(const std::filesystem::path& FileName);
  void VirtualLoadFinished(const std::string& Error);
  void ReleaseStore();
  bool HasDiskSpaceForEdit(const std::filesystem::path& FileName, bool Opening);
  bool ConfirmVirtualSave(const std::filesystem::path& FileName);
  void VirtualSaveDone(const std::filesystem::path& FileName);
  bool IsVirtualSource(const std::filesystem::path& FileName) const;
  void RememberSourceStamp(const std::filesystem::path& FileName);
  void ClearVirtualSource();
  void SetVirtualLoading(bool Value);
  void RunWhenStructured();
  /// Ctrl+End while the file is structured: the editor takes it once the whole file is there.
  bool AwaitEndKey(const QKeyEvent& Key);
  bool AskRunModifiedScript(int& Answer);
  bool RunFromDisk(int32_t MaxRows);
  void WriteRtf(TSynEdit& Editor, const std::filesystem::path& FileName);
  void SetEditorText(const std::string& Text);
  void EditorTextChanged();

  TScriptFileHost FHost;
  TScriptFileUi FUi;
  TFreeSpaceProbe FProbe;
  TMainThreadQueue FQueue;
  std::unique_ptr<TMainThreadPump> FPump;
  TVirtualSynEditStringList FStore;
  std::filesystem::path FSourceFileName;
  TFileStamp FSourceStamp;
  bool FLoading = false;
  /// What waits for the end of the load, in the order it came.
  std::vector<std::function<void(bool Structured)>> FWhenStructured;
  /// A Ctrl+End waits for the load (a key repeated meanwhile does not wait again).
  bool FEndKeyAwaited = false;
  bool FPendingDiscardRun = false;
  int32_t FPendingDiscardRunMaxRows = -1;
  /// The view's place to restore when the store reopens after a save over the source.
  int64_t FRestoreTopLine = -1;
  std::filesystem::path FTempRunScript;
  bool FSettingText = false;
  bool FDestroying = false;
  QProgressBar* FWaitLoading = nullptr;
  QLabel* FLoadingLabel = nullptr;
};

} // namespace orv::ui
