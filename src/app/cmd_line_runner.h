#pragma once
// TCmdLineRunner: runs the projects named on the command line with no display. It owns what a
// run needs without a window (the main-thread queue whose loop it runs, the controller, the project list
// and the headless tab model) and hands the record to the tab model's command-line runner,
// which writes the command-line log lines into each project's log and merges every run's exit
// code into the record.

#include "core/cmd_line_data.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class TControlUnit;
class TMainThreadQueue;
class TManagePreferences;
class TProjectFilesManager;
class TProjectList;
class TTabManager;

class TCmdLineRunner {
public:
  /// Runs on the calling thread, which becomes the main thread of the run.
  TCmdLineRunner(TCmdLineData& Data, TManagePreferences& Preferences);
  ~TCmdLineRunner();

  /// Runs the record's project names (at once when they came as a group, else one after
  /// another), then its project files one after another. The merged code is left in the
  /// record's ExitErrorCode; HasCmdLine is cleared. Always true.
  bool HandleCmdLine();

  /// Cancels what runs (any thread): every open tab's command stops at its next check, and
  /// tabs opened later end as cancelled.
  void RequestCancel();

  /// The log files written, each once, in the order first written.
  std::vector<std::string> LogFiles() const;
  TTabManager& Tabs() const { return *FTabs; }

  /// Receives every failure line (the program writes them to standard error).
  std::function<void(const std::string&)> OnError;
  /// Called with a project's file name when its run tab opens and when it closes.
  std::function<void(const std::string&, bool /*Started*/)> OnRunState;

private:
  TCmdLineData& FData;
  std::unique_ptr<TMainThreadQueue> FQueue;
  std::unique_ptr<TProjectFilesManager> FFiles;
  std::unique_ptr<TProjectList> FOwnList;
  std::unique_ptr<TControlUnit> FControl;
  std::unique_ptr<TTabManager> FTabs;
};

} // namespace orv
