// TStdDataDisplay: loading the script, saving it (directly, or a file in the background through
// a temporary file) and the runs that follow a save or a reload.

#include "exec/std_data_display.h"

#include "core/main_thread_queue.h"
#include "core/text_file_encoding.h"
#include "model/on_completion.h"
#include "project/base_project.h"
#include "project/project_list.h"

#include <stdexcept>

namespace orv {

static constexpr const char* kLostFilename =
    "The filename was lost during the process. Perhaps the file could not be created";

void TStdDataDisplay::Load(const std::string& Script) {
  ScriptFromFile = false;
  ScriptFilename.clear();
  ScriptText = Script;
  FCreateDBMode = false;
  FRunning = false;
  PagesLoaded = true;
  Modified = false;
}

void TStdDataDisplay::LoadFromFile(const std::string& Filename) {
  if (Filename.empty()) {
    FObserver->ShowToast(kLostFilename);
    return;
  }
  ScriptFromFile = true;
  ScriptFilename = Filename;
  ScriptText.clear();
  FCreateDBMode = false;
  FRunning = false;
  PagesLoaded = false;
  Modified = false;
  LoadingPagesDone();
}

void TStdDataDisplay::LoadingPagesDone() {
  PagesLoaded = true;
  Modified = false;
  if (!FPendingDiscardRun)
    return;
  TBaseProject* project = FPendingDiscardRunProject;
  const bool use_temp = FPendingDiscardRunUseTempCon;
  FPendingDiscardRun = false;
  FPendingDiscardRunProject = nullptr;
  PrepareRun(project, use_temp);
  StartRun(project, use_temp, std::string());
}

void TStdDataDisplay::ReloadFileAndRun(TBaseProject* AProject, bool UseTempCon) {
  if (ScriptFilename.empty()) {
    FObserver->ShowToast(kLostFilename);
    return;
  }
  FPendingDiscardRun = true;
  FPendingDiscardRunProject = AProject;
  FPendingDiscardRunUseTempCon = UseTempCon;
  LoadFromFile(ScriptFilename);
}

void TStdDataDisplay::SavedTo(const std::string& FileName) {
  Modified = false;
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
    // Without a name the save dialog chooses one; it belongs to the window.
    if (FName.empty() || !prefs)
      return;
    const std::string target = ResolveScriptSaveFilename(FName, *prefs);
    if (target.empty())
      return;
    auto tell = [this](const std::string& Title, const std::string& Text) {
      FObserver->MessageBox(Title, Text);
    };
    if (!CheckDiskSpaceForEdit(target, TSpaceCheck::scSaving, tell, FreeSpace))
      return;
    if (IsRtfFileName(target)) {
      FObserver->ShowToast("Saving a script as Rich Text is not available yet.");
      return;
    }
    if (ScriptFromFile) {
      QueueVirtualScriptSave(target, nullptr, /*UseTempCon=*/false, /*RunAfterSave=*/false);
      return;
    }
    TextFileEncoding::WriteTextFileWithPreamble(target, ScriptText);
    SavedTo(target);
  } catch (const std::exception& e) {
    FObserver->ShowToast(e.what());
  }
}

void TStdDataDisplay::QueueVirtualScriptSave(const std::string& FileName, TBaseProject* AProject,
                                             bool UseTempCon, bool RunAfterSave) {
  if (FileName.empty())
    throw std::runtime_error(kLostFilename);
  auto tell = [this](const std::string& Title, const std::string& Text) {
    FObserver->MessageBox(Title, Text);
  };
  if (!CheckDiskSpaceForEdit(FileName, TSpaceCheck::scSaving, tell, FreeSpace))
    return;
  FAsyncSaveInProgress = true;
  FPendingRunAfterSave = RunAfterSave;
  FPendingRunUseTempCon = UseTempCon;
  FPendingRunProject = AProject;
  FPendingSaveFilename = FileName;
  const std::string source = ScriptFilename;
  auto write = [source, FileName]() -> std::pair<bool, std::string> {
    try {
      WriteSnapshotFile(FileName, source);
      return {true, std::string()};
    } catch (const std::exception& e) {
      return {false, e.what()};
    }
  };
  if (!Queue) {
    const auto [ok, error] = write();
    ScriptSaveDone(ok, error);
    return;
  }
  if (FSaveThread.joinable())
    FSaveThread.join();
  std::weak_ptr<bool> alive = FAlive;
  TMainThreadQueue* queue = Queue;
  FSaveThread = std::thread([this, write, alive, queue] {
    const auto result = write();
    queue->Post([this, alive, result] {
      if (alive.lock())
        ScriptSaveDone(result.first, result.second);
    });
  });
}

void TStdDataDisplay::ScriptSaveDone(bool Success, const std::string& ErrorText) {
  FAsyncSaveInProgress = false;
  const bool run = FPendingRunAfterSave;
  const bool use_temp = FPendingRunUseTempCon;
  TBaseProject* project = FPendingRunProject;
  const std::string file = FPendingSaveFilename;
  FPendingRunAfterSave = false;
  FPendingRunProject = nullptr;
  FPendingSaveFilename.clear();
  if (!Success) {
    FObserver->ShowToast(ErrorText);
    return;
  }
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
