// TStdDataDisplay: loading the script, saving it (directly, or a file in the background through
// a temporary file) and the runs that follow a save or a reload.

#include "exec/std_data_display.h"

#include "core/main_thread_queue.h"
#include "core/preferences.h"
#include "core/text_compare.h"
#include "core/virtual_line_store.h"
#include "exec/result_view.h"
#include "model/schema.h"
#include "platform/safe_file.h"
#include "project/schema_compare_project.h"
#include "core/text_file_encoding.h"
#include "model/on_completion.h"
#include "project/base_project.h"
#include "project/project_list.h"

#include <stdexcept>
#include <utility>

namespace orv {


// The dialect comes from the schema's class name and the first match wins: Oracle is tried, then
// MySQL, then PostgreSQL. A null schema gives an empty name, which matches none of them and ends
// at SQL Server.
void TStdDataDisplay::SetSchema(TSchema* ASchema) {
  FSchema = ASchema;
  const std::string name = ASchema ? ASchema->ClassName() : std::string();
  if (ContainsText(name, "Ora"))
    Dialect = TProcessStyle::psOracle;
  else if (ContainsText(name, "MySQL"))
    Dialect = TProcessStyle::psMySQL;
  else if (ContainsText(name, "PG") || ContainsText(name, "Postgre"))
    Dialect = TProcessStyle::psPG;
  else
    Dialect = TProcessStyle::psSQLServer;
}

// Takes the display out of file mode, so nothing of an earlier file's ScriptFilename, deferral or
// read-only state applies to the new text. The fields are set before the observer is called,
// because its handlers may read them back.
void TStdDataDisplay::Load(const std::string& Script) {
  ScriptFromFile = false;
  ScriptFilename.clear();
  FDeferredVirtualEditing = false;
  // The store forgets its file; the editor shows the text from now on.
  if (FStore)
    FStore->Clear();
  ScriptText = Script;
  FCreateDBMode = false;
  FRunning = false;
  PagesLoaded = true;
  FLoadingStatusVisible = false;
  Modified = false;
  FEditorReadOnly = false;
  FObserver->SetEditorReadOnly(false);
  FObserver->ScriptLoaded();
  FObserver->StateChanged();
}

// Needs both a file name and an FItem; without either, the file is treated as directly editable.
bool TStdDataDisplay::DefersVirtualEditing(const std::string& FileName) const {
  return !FileName.empty() && FItem && FItem->ProjectType == TProjectType::ptDataCompare;
}

bool TStdDataDisplay::CheckDiskSpaceForEdit(const std::string& FileName, bool OpeningFile) {
  auto tell = [this](const std::string& Title, const std::string& Text) {
    FObserver->MessageBox(Title, Text);
  };
  // The orv:: prefix picks the free function, since the bare name would find this member instead.
  // FreeSpace is handed on so that a test can decide how much room there is.
  return orv::CheckDiskSpaceForEdit(FileName, OpeningFile ? TSpaceCheck::scOpening : TSpaceCheck::scSaving,
                                    tell, FreeSpace);
}

// Both ways of loading end in the finished handler, which reports the error or goes on to
// LoadingPagesDone. With a Queue this method returns while the store is still indexing, so a
// caller must wait for PagesLoaded or OnPagesLoaded before relying on the lines.
void TStdDataDisplay::LoadFromFile(const std::string& Filename) {
  if (Filename.empty()) {
    FObserver->ShowToast(kLostScriptFilename);
    return;
  }
  try {
    ScriptFromFile = true;
    ScriptFilename = Filename;
    ScriptText.clear();
    FCreateDBMode = false;
    FRunning = false;
    PagesLoaded = false;
    Modified = false;
    FLoadingStatusVisible = true;
    if (!FStore)
      FStore = std::make_unique<TVirtualSynEditStringList>();
    // A deferred file is not checked for room here; EnableDeferredEditing does that once editing
    // is asked for. Any other file is checked now, and one without enough room still loads, but
    // read-only in the editor.
    FDeferredVirtualEditing = DefersVirtualEditing(Filename);
    if (FDeferredVirtualEditing) {
      FStore->SetAllowEditing(false);
      FEditorReadOnly = true;
    } else {
      FStore->SetAllowEditing(true);
      FEditorReadOnly = !CheckDiskSpaceForEdit(Filename, /*OpeningFile=*/true);
    }
    FObserver->SetEditorReadOnly(FEditorReadOnly);
    FObserver->StateChanged();
    // The load may end after the display is gone. The handler holds only a weak reference, so it
    // can test for that before it touches any member through this.
    std::weak_ptr<bool> alive = FAlive;
    auto finished = [this, alive, Filename](TVirtualSynEditStringList&, const std::string& Error) {
      if (!alive.lock())
        return;
      if (!Error.empty()) {
        FLoadingStatusVisible = false;
        // Nothing to page: a run or a save of this file would only fail again.
        PagesLoaded = true;
        // A run that waited for this load is dropped; left pending, it would start after some
        // later load that succeeds.
        FPendingDiscardRun = false;
        FPendingDiscardRunProject = nullptr;
        FObserver->StateChanged();
        FObserver->ShowToast("Cannot load script file\r\n" + Filename + ": " + Error);
        // The slot is emptied before the call, so the callback runs once, and a new OnPagesLoaded
        // that it sets is not wiped afterwards.
        if (auto loaded = std::exchange(OnPagesLoaded, nullptr))
          loaded();
        return;
      }
      if (FEditorReadOnly)
        FObserver->SetEditorReadOnly(true);
      LoadingPagesDone();
    };
    if (Queue) {
      FStore->OpenInThread(Editor, Filename, *Queue, finished);
      return;
    }
    std::string error;
    try {
      FStore->Open(Editor, Filename);
    } catch (const std::exception& e) {
      // The file cannot be read: the error goes to the same ending as a load in a thread.
      error = e.what();
    }
    finished(*FStore, error);
  } catch (const std::exception& e) {
    // The load cannot start (a command of the tab, from Qt): the user is told why.
    FLoadingStatusVisible = false;
    FObserver->StateChanged();
    FObserver->ShowToast(std::string("Cannot load script file\r\n") + e.what());
  }
}

// Room is checked before any flag changes, so a refusal leaves the file deferred and a later call
// can try again. When nothing is deferred the answer is true at once, without a look at the drive.
bool TStdDataDisplay::EnableDeferredEditing() {
  if (!FDeferredVirtualEditing)
    return true;
  if (ScriptFilename.empty()) {
    FObserver->ShowToast(kLostScriptFilename);
    return false;
  }
  if (!CheckDiskSpaceForEdit(ScriptFilename, /*OpeningFile=*/true))
    return false;
  FDeferredVirtualEditing = false;
  if (FStore)
    FStore->SetAllowEditing(true);
  FEditorReadOnly = false;
  FObserver->SetEditorReadOnly(false);
  FObserver->StateChanged();
  return true;
}

// The order matters: the flags are settled first, so OnPagesLoaded already sees PagesLoaded as
// true, and a run that waited for the reload starts only after that callback.
void TStdDataDisplay::LoadingPagesDone() {
  FLoadingStatusVisible = false;
  PagesLoaded = true;
  Modified = false;
  FObserver->StateChanged();
  if (auto loaded = std::exchange(OnPagesLoaded, nullptr))
    loaded();
  if (!FPendingDiscardRun)
    return;
  TBaseProject* project = FPendingDiscardRunProject;
  const bool use_temp = FPendingDiscardRunUseTempCon;
  // The request is copied and cleared before the run starts, so one reload starts at most one run,
  // even if the run itself leads to another load.
  FPendingDiscardRun = false;
  FPendingDiscardRunProject = nullptr;
  PrepareRun(project, use_temp);
  StartRun(project, use_temp, std::string());
}

int64_t TStdDataDisplay::LineCount() {
  if (ScriptFromFile)
    return FStore ? FStore->Count() : 0;
  const std::string text = CurrentText();
  if (text.empty())
    return 0;
  int64_t lines = 1;
  // A CR directly before an LF is not counted, so CR LF makes one break. "a", CR LF, "b", LF gives
  // 1 + 2 = 3 lines, the last one empty. LineAt must split in the same way, because WriteRtf uses
  // this count as the bound for its indexes.
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
      ++lines;
  return lines;
}

// For a text script each call fetches the text and walks it from the start. An index below zero or
// past the last line gives an empty string.
std::string TStdDataDisplay::LineAt(int64_t Index) {
  if (ScriptFromFile)
    return FStore && Index >= 0 && Index < FStore->Count() ? FStore->Strings(Index) : std::string();
  const std::string text = CurrentText();
  int64_t line = 0;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    const bool end = i == text.size() || text[i] == '\n' || text[i] == '\r';
    if (!end)
      continue;
    if (line == Index)
      return text.substr(start, i - start);
    ++line;
    if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
      ++i;
    start = i + 1;
  }
  return {};
}

// The editor may hold edits that ScriptText lacks, so it is asked first and its answer is kept in
// ScriptText. A file script does not ask; its lines come from the store.
std::string TStdDataDisplay::CurrentText() {
  std::string text;
  if (!ScriptFromFile && FObserver->EditorText(text))
    ScriptText = text;
  return ScriptText;
}

// A schema comparison without a target schema falls back to the source, as other projects do. A
// database named Sales gives "SL_Sales.sql", provided MakeValidFileName leaves the name as it is.
std::string TStdDataDisplay::SuggestedSaveName() const {
  std::string database;
  if (FProject) {
    const TSchema* schema = nullptr;
    if (FProject->ProjectType() == TProjectType::ptSchemaCompare)
      if (const auto* compare = dynamic_cast<const TSchemaCompareProject*>(FProject))
        schema = compare->TargetSchema();
    if (!schema)
      schema = FProject->SourceSchema();
    if (schema)
      database = schema->DatabaseName;
  }
  return "SL_" + MakeValidFileName(database, false, false) + ".sql";
}

void TStdDataDisplay::ReloadFileAndRun(TBaseProject* AProject, bool UseTempCon) {
  if (ScriptFilename.empty()) {
    FObserver->ShowToast(kLostScriptFilename);
    return;
  }
  // The request is recorded before the load because, without a Queue, LoadFromFile runs through to
  // LoadingPagesDone before it returns.
  FPendingDiscardRun = true;
  FPendingDiscardRunProject = AProject;
  FPendingDiscardRunUseTempCon = UseTempCon;
  LoadFromFile(ScriptFilename);
}

// For a file script the saved file becomes the script's own, so a later ReloadFileAndRun reads it.
// A text script only notes where it was saved and stays in memory.
void TStdDataDisplay::SavedTo(const std::string& FileName) {
  if (ScriptFromFile)
    ScriptFilename = FileName;
  ScriptActualFilename = FileName;
  if (FItem && FItem->NextOnCom())
    FItem->NextOnCom()->ActualFileName = FileName;
}

void TStdDataDisplay::SaveScript(const std::string& FName) {
  if (FAsyncSaveInProgress) {
    FObserver->ShowToast("A script save is already in progress.");
    return;
  }
  try {
    const TPreferences* prefs = FProject ? FProject->Preferences() : nullptr;
    std::string target;
    if (!FName.empty()) {
      // A given name is resolved by means of the preferences, so without them nothing is saved and
      // no message is shown.
      if (!prefs)
        return;
      target = ResolveScriptSaveFilename(FName, *prefs);
    } else {
      const std::string folder =
          prefs && prefs->LarchFolders() ? prefs->LarchFolders()->ScriptFolder : std::string();
      target = FObserver->AskSaveFileName(folder, SuggestedSaveName());
    }
    if (target.empty())
      return;
    if (!CheckDiskSpaceForEdit(target, /*OpeningFile=*/false))
      return;
    if (IsRtfFileName(target)) {
      WriteRtf(target);
    } else if (ScriptFromFile) {
      // Returns without SavedTo, since the file may not be written yet; ScriptSaveDone calls it
      // once the write has succeeded.
      QueueVirtualScriptSave(target, nullptr, /*UseTempCon=*/false, /*RunAfterSave=*/false);
      return;
    } else {
      TextFileEncoding::WriteTextFileWithPreamble(target, CurrentText());
      MarkScriptSaved();
    }
    SavedTo(target);
  } catch (const std::exception& e) {
    // The script cannot be saved (a command of the tab, from Qt): the user is told why.
    FObserver->ShowToast(e.what());
  }
}

void TStdDataDisplay::MarkScriptSaved() {
  Modified = false;
  FObserver->MarkSaved();
  FObserver->StateChanged();
}

void TStdDataDisplay::WriteRtf(const std::string& Target) {
  // Streamed line by line into a temporary file that takes the target's place when complete.
  platform::TSafeFile file(Target);
  // A selection is what is exported; with nothing selected the whole script is.
  std::string selected;
  if (FObserver->SelectedText(selected) && !selected.empty()) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Splits at each LF and drops a CR before it. A selection that ends in a line break therefore
    // yields a last empty line, as LineCount does for the whole script.
    for (;;) {
      const size_t end = selected.find('\n', start);
      std::string line = selected.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      lines.push_back(std::move(line));
      if (end == std::string::npos)
        break;
      start = end + 1;
    }
    WriteScriptRtf(static_cast<int64_t>(lines.size()), [&lines](int64_t Index) { return lines[size_t(Index)]; },
                   Dialect, [&file](std::string_view Part) { file.Write(Part); });
  } else {
    const int64_t count = LineCount();
    WriteScriptRtf(count, [this](int64_t Index) { return LineAt(Index); }, Dialect,
                   [&file](std::string_view Part) { file.Write(Part); });
  }
  file.Commit();
}

// Sets the pending state, locks the editor, takes a snapshot and writes it, and ScriptSaveDone
// undoes that state with the result. Too little room returns before anything is set, so a run
// asked for with RunAfterSave does not start either.
void TStdDataDisplay::QueueVirtualScriptSave(const std::string& FileName, TBaseProject* AProject,
                                             bool UseTempCon, bool RunAfterSave) {
  if (FileName.empty())
    throw std::runtime_error(kLostScriptFilename);
  if (!CheckDiskSpaceForEdit(FileName, /*OpeningFile=*/false))
    return;
  // Remembered before the lock below, so that a file that was read-only before the save is still
  // read-only after it.
  FRestoreReadOnlyAfterSave = FEditorReadOnly;
  FAsyncSaveInProgress = true;
  FPendingRunAfterSave = RunAfterSave;
  FPendingRunUseTempCon = UseTempCon;
  FPendingRunProject = AProject;
  FPendingSaveFilename = FileName;
  FObserver->SetEditorReadOnly(true);
  FObserver->StateChanged();
  // The document as it stands now; the thread owns it and never touches the store.
  std::shared_ptr<TVirtualSynEditSaveSnapshot> snapshot;
  try {
    // A store that is still loading or has no file gives no snapshot, and the write then works
    // from the file named by ScriptFilename.
    if (FStore && !FStore->Loading() && !FStore->ListFileName().empty())
      snapshot = FStore->CreateSaveSnapshot();
  } catch (...) {
    // Whatever taking the snapshot raised goes on unchanged, once the save's state is undone.
    FAsyncSaveInProgress = false;
    FPendingRunAfterSave = false;
    FPendingRunProject = nullptr;
    FPendingSaveFilename.clear();
    FObserver->SetEditorReadOnly(FRestoreReadOnlyAfterSave);
    FObserver->StateChanged();
    throw;
  }
  const std::string source = ScriptFilename;
  // Everything is captured by value, so the worker reads no member that the main thread could
  // change meanwhile.
  auto write = [snapshot, source, FileName]() -> std::pair<bool, std::string> {
    try {
      if (snapshot)
        snapshot->SaveToFile(FileName);
      else
        WriteSnapshotFile(FileName, source);
      return {true, std::string()};
    } catch (const std::exception& e) {
      // Run on a worker thread, which an exception must not leave: the error is the result.
      return {false, e.what()};
    }
  };
  if (!Queue) {
    const auto [ok, error] = write();
    ScriptSaveDone(ok, error);
    return;
  }
  // Assigning to a std::thread that is still joinable ends the program, so the previous save's
  // thread is joined first, even if its work is long done.
  if (FSaveThread.joinable())
    FSaveThread.join();
  std::weak_ptr<bool> alive = FAlive;
  TMainThreadQueue* queue = Queue;
  FSaveThread = std::thread([this, write, alive, queue] {
    const auto result = write();
    // The worker only posts its result; the members are touched when the queue runs the call, and
    // only if the display still exists.
    queue->Post([this, alive, result] {
      if (alive.lock())
        ScriptSaveDone(result.first, result.second);
    });
  });
}

void TStdDataDisplay::ScriptSaveDone(bool Success, const std::string& ErrorText) {
  FAsyncSaveInProgress = false;
  FObserver->SetEditorReadOnly(FRestoreReadOnlyAfterSave);
  const bool run = FPendingRunAfterSave;
  const bool use_temp = FPendingRunUseTempCon;
  TBaseProject* project = FPendingRunProject;
  const std::string file = FPendingSaveFilename;
  // The pending fields are cleared before anything below runs, because the run or an observer may
  // queue another save, which fills them again.
  FPendingRunAfterSave = false;
  FPendingRunProject = nullptr;
  FPendingSaveFilename.clear();
  if (!Success) {
    FObserver->StateChanged();
    FObserver->ShowToast(ErrorText);
    return;
  }
  MarkScriptSaved();
  if (!file.empty())
    SavedTo(file);
  if (FClosePending) {
    // The close waited for the save; a run that was to follow does not start.
    FClosePending = false;
    FObserver->CloseNow();
    return;
  }
  if (run) {
    PrepareRun(project, use_temp);
    StartRun(project, use_temp, std::string());
  }
}

} // namespace orv
