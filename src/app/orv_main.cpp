// The start of orvmain, whatever it runs. It runs the projects named on its command line with
// no display and ends with their merged exit code. Given two snapshot files (not projects) instead, it
// loads both sides through the same side-of-comparison driver a project run uses and writes a
// load summary (the shipped example job). Given no project, it opens the desktop window; the
// command line is parsed and judged before anything of the window exists, so the runs that
// need no display never load one.

#include "app/orv_main.h"

#include "app/cmd_line_parse.h"
#include "app/cmd_line_runner.h"
#include "app/on_completion_host.h"
#include "app/run_services.h"
#include "app/secret_args.h"
#include "app/single_instance.h"
#include "app/version.h"
#include "app/window_start.h"
#include "core/alert_list.h"
#include "core/base_list.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/log_file.h"
#include "core/manage_preferences.h"
#include "core/password_key.h"
#include "core/preferences.h"
#include "core/visible_text.h"
#include "datacompare/result_file.h"
#include "loader/server.h"
#include "model/base_schema.h"
#include "model/snapshot_connection.h"
#include "platform/cancel_signals.h"
#include "platform/display_probe.h"
#include "platform/environment.h"
#include "platform/safe_file.h"
#include "project/base_project.h"
#include "project/options.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

/// A message on Stream that may carry a name, a statement, a message or a path from outside:
/// its control characters are shown escaped, never sent to the terminal.
void SayLine(std::FILE* Stream, std::string_view Prefix, std::string_view Text) {
  const std::string line = std::string(Prefix) + orv::VisibleText(Text, orv::TLineBreaks::lbKeep) + "\n";
  std::fputs(line.c_str(), Stream);
}

struct TSideResult {
  std::unique_ptr<orv::TSchema> Schema;
  std::string Error;
  /// What the side knows beyond the fixed text of its failure.
  std::vector<std::string> Details;
};

TSideResult LoadSide(const std::string& File, orv::TConnectSide Side) {
  orv::TSnapshotConnection connection;
  connection.Filename = File;
  orv::TOptions options;
  orv::TServer server(&connection, Side, nullptr, &options);
  TSideResult result;
  server.OnCallback = [&](int, orv::TCUAction, orv::TConnectSide, orv::TCommandData& Data,
                          const orv::TBaseProject*, orv::TStatusResult Status, bool&) {
    if (Status == orv::TStatusResult::srLoadDone || Status == orv::TStatusResult::srLoadDoneNoDep)
      return;
    if (Status == orv::TStatusResult::srCmdFail || Status == orv::TStatusResult::srCmdFailErr)
      result.Error = orv::CommandText(Data);
  };
  server.LoadSchema(/*AsDataLoad=*/false);
  result.Schema = server.TakeSchema();
  for (int i = 0; i < server.Alerts().Count(); ++i)
    if (server.Alerts().Items(i)->Msg != result.Error)
      result.Details.push_back(server.Alerts().Items(i)->Msg);
  if (!result.Schema && result.Error.empty())
    result.Error = "the load of " + File + " was cancelled";
  return result;
}

std::string Summary(const char* Title, const std::string& File, const orv::TSchema& Schema) {
  std::string text = fmt::format("{}: {}\n", Title, orv::VisibleText(File));
  for (const orv::TPropInfo* prop : Schema.ClassType().PublishedProperties()) {
    if (prop->Kind() != orv::TTypeKind::tkClass)
      continue;
    auto* list = dynamic_cast<orv::TBaseList*>(prop->GetObject(Schema));
    if (list && list->Count() > 0)
      text += fmt::format("  {:<24} {}\n", prop->Name(), list->Count());
  }
  text += fmt::format("  alerts                   {}\n", Schema.SchemaAlerts().Count());
  for (int i = 0; i < Schema.SchemaAlerts().Count(); ++i)
    text += fmt::format("    {}\n", orv::VisibleText(Schema.SchemaAlerts().Items(i)->Msg));
  return text;
}

/// A snapshot file is named with an extension other than a project's; whether it exists or can
/// be read is for the snapshot loader to say, with its own message.
bool IsSnapshotFile(const std::string& Arg) {
  const std::filesystem::path path = Arg;
  return !orv::IsCmdLineSwitch(Arg) && path.has_extension() && path.extension() != orv::kProjectFileExt;
}

/// Two snapshot files, and optionally an output folder, and nothing else.
bool IsSnapshotPairJob(const std::vector<std::string>& Args) {
  if (Args.size() < 2 || Args.size() > 3)
    return false;
  return IsSnapshotFile(Args[0]) && IsSnapshotFile(Args[1]) &&
         (Args.size() == 2 || !orv::IsCmdLineSwitch(Args[2]));
}

int RunSnapshotPair(const std::vector<std::string>& Args) {
  std::printf("%s %s\n", orv::kProductName, orv::kProductVersion);
  TSideResult source = LoadSide(Args[0], orv::TConnectSide::csiSource);
  TSideResult target = LoadSide(Args[1], orv::TConnectSide::csiTarget);
  for (const TSideResult* side : {&source, &target})
    if (!side->Error.empty()) {
      SayLine(stderr, "", side->Error);
      for (const std::string& detail : side->Details)
        SayLine(stderr, "  ", detail);
      return orv::ProcessExitStatus(orv::kExitCannotProcess);
    }
  std::string report = Summary("Source", Args[0], *source.Schema) +
                       Summary("Target", Args[1], *target.Schema);
  std::fputs(report.c_str(), stdout);
  if (Args.size() > 2) {
    const std::filesystem::path folder = Args[2];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto file = folder / "load-summary.txt";
    try {
      orv::platform::WriteFileAtomic(file, report);
    } catch (const std::exception& e) {
      SayLine(stderr, "", e.what());
      return orv::ProcessExitStatus(orv::kExitCannotProcess);
    }
    SayLine(stdout, "Load summary written to ", file.string());
  }
  return 0;
}

/// What a run cancelled by Signal left: the files it had put in place before it stopped, and
/// the scripts that had begun on a target, with how far each got; for a deployment (Deploys)
/// without one, that none was running.
std::string CancelledRunText(int Signal, const std::vector<std::string>& StoppedScripts, bool Deploys) {
  // A file the run saved and then removed or moved away (a temporary script) is not kept.
  std::vector<std::filesystem::path> saved;
  for (const std::filesystem::path& file : orv::platform::SavedFiles()) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec))
      saved.push_back(file);
  }
  std::string text = fmt::format("cancelled by signal {}; ", Signal);
  if (saved.empty()) {
    text += "no file was saved";
  } else {
    // Each in quotes: the folders users pick hold blanks ("SQL Orv").
    text += "saved before it stopped: ";
    for (size_t i = 0; i < saved.size(); ++i)
      text += (i == 0 ? "\"" : ", \"") + saved[i].string() + "\"";
  }
  for (const std::string& script : StoppedScripts)
    text += "; a script stopped part-way on its target, " + script;
  // A deployment cancelled while it compared or made its script says so too: no script of it
  // was changing a target when the signal came.
  if (Deploys && StoppedScripts.empty())
    text += "; no deployment script was running on a target";
  return text;
}

/// A start that opens the window: never a quiet run; a start without projects or monitor
/// request; and a first start with projects or a monitor request that is not quiet, when there
/// is a window and a display to show it on: the window then runs the command line once its
/// tabs exist and stays open. Without a display such a start runs its projects unattended.
bool OpensWindow(const orv::TCmdLineData& Data, bool HasProjects, bool CanShowWindow) {
  if (Data.IsSilentRunning)
    return false;
  if (!HasProjects && !Data.IsChangeMonitor)
    return true;
  return Data.IsFirstTime && CanShowWindow;
}

int RunCmdLine(int& Argc, char** Argv, const std::vector<std::string>& Args) {
  const char* Program = Argv[0];
  orv::TCmdLineData data;
  const orv::TCmdLineParse parse = orv::ParseCmdLine(Args, data);
  if (!parse.Error.empty()) {
    // Refused before anything is read or connected, with the usage the user needs to mend it.
    SayLine(stderr, "orvmain: ", parse.Error);
    std::fputs(orv::CmdLineHelpText().c_str(), stderr);
    return orv::ProcessExitStatus(orv::kExitCannotProcess);
  }
  if (parse.ShowVersion) {
    std::printf("%s %s\n", orv::kProductName, orv::kProductVersion);
    return 0;
  }
  // Help is printed whichever instance runs: a user who asks for it gets it, also while the
  // window is open.
  if (data.DoHelp) {
    std::fputs(orv::CmdLineHelpText().c_str(), stdout);
    return 0;
  }
  try {
    orv::ResolveCmdLinePasswords(parse, data, orv::platform::ProcessEnvironment);
  } catch (const orv::EPasswordSource& e) {
    SayLine(stderr, "orvmain: ", e.what());
    return orv::ProcessExitStatus(orv::kExitCannotProcess);
  }
  for (const std::string& problem : parse.Problems)
    SayLine(stderr, "orvmain: ", problem);
  const bool has_projects = !data.ProjectList.empty() || !data.FileList.empty();
  orv::TSingleInstance instance(orv::platform::ProcessEnvironment);
  data.IsFirstTime = instance.IsFirstTime();
  if (!data.IsFirstTime && data.IsChangeMonitor) {
    // Only the monitor request crosses to the running instance.
    const bool delivered = instance.SendMonitor(data.NewMonitor);
    if (!delivered)
      std::fprintf(stderr, "orvmain: the running SQL Larch did not take the monitor request\n");
    if (!has_projects)
      return delivered ? 0 : orv::ProcessExitStatus(orv::kExitCannotProcess);
  }
  const orv::TWindowStart window_start = orv::RegisteredWindowStart();
  // Why the window cannot open: no display, one set that nobody serves (a stale DISPLAY of an
  // SSH session), a platform the toolkit lacks. Asked only by a start that may open it.
  std::string no_window;
  if (!data.IsSilentRunning && window_start) {
    const orv::TWindowProbe probe = orv::RegisteredWindowProbe();
    no_window = probe ? probe(orv::platform::ProcessEnvironment)
                      : orv::platform::NoDisplayReason(orv::platform::ProcessEnvironment);
  }
  const bool can_show_window = window_start && no_window.empty();
  const bool opens_window = OpensWindow(data, has_projects, can_show_window);
  if (opens_window && !data.IsFirstTime) {
    // One window per user: a second one would share the list and settings files, and its
    // later save would drop the first's changes.
    if (instance.SendRaise())
      return 0;
    std::fprintf(stderr, "orvmain: SQL Larch is already running without a window (an "
                         "unattended run); open the window when that run has ended\n");
    return orv::ProcessExitStatus(orv::kExitCannotProcess);
  }
  if (opens_window && !window_start) {
    std::fprintf(stderr, "orvmain: no project given, and this program has no desktop window "
                         "(see orvmain --help)\n");
    return orv::ProcessExitStatus(orv::kExitCannotProcess);
  }
  if (opens_window && !no_window.empty()) {
    SayLine(stderr, "orvmain: ", "no project given, and " + no_window +
                                     " for the window; run projects with /Q (see orvmain --help)");
    return orv::ProcessExitStatus(orv::kExitCannotProcess);
  }
  if (!has_projects && !opens_window) {
    std::fprintf(stderr, "orvmain: no project given (see orvmain --help)\n");
    return orv::ProcessExitStatus(orv::kExitCannotProcess);
  }
  if (data.IsFirstTime && !opens_window)
    instance.Listen([](int Monitor) {
      std::fprintf(stderr, "orvmain: a later start asked for monitor %d; this run has no window\n",
                   Monitor);
    });
  // A second start that is not quiet brings the running window to the front and runs nothing
  // (its projects are not handed over). It runs its projects itself only when asked to run
  // quietly, and it never ends with 0, which reads as "no differences", having run nothing.
  if (!data.IsFirstTime && !data.IsSilentRunning) {
    if (instance.SendRaise())
      std::fprintf(stderr, "orvmain: SQL Larch is already running; its window was brought to "
                           "the front and the projects named were not run; use /Q to run "
                           "projects unattended beside it\n");
    else
      std::fprintf(stderr, "orvmain: SQL Larch is already running; use /Q to run projects "
                           "unattended beside it\n");
    return orv::ProcessExitStatus(orv::kExitCannotProcess);
  }
  orv::TLarchCoreSettings core(Program, "orvmain");
  core.CreateDefaultData(/*PerformLoad=*/true);
  // A stored project folder that has gone, or locations that could not be read or stored: an
  // unattended run says so here, the window in a message of its own.
  if (!opens_window)
    for (const std::string& notice : core.StartNotices())
      SayLine(stderr, "orvmain: ", notice);
  // Saves of a killed earlier run may have left their temporary files.
  orv::platform::RemoveStaleTemporaries(core.ProjectFolder());
  orv::TManagePreferences preferences(core);
  if (!preferences.LoadSettings(""))
    SayLine(stderr, "orvmain: ", "the settings in " + core.ProjectFolder() + " could not be read; defaults are used");
  else if (!preferences.SaveError().empty())
    SayLine(stderr, "orvmain: ", "the settings could not be written (" + preferences.SaveError() +
                                     "); this run goes on without saving them");
  // A damaged settings file is never replaced in silence: an unattended run says so here, the
  // window in a message of its own.
  if (!preferences.ResetNotice().empty() && !opens_window)
    SayLine(stderr, "orvmain: ", preferences.ResetNotice());
  if (const orv::TLarchFolders* folders = preferences.Preferences()->LarchFolders())
    for (const std::string* folder : {&folders->ProjectFolder, &folders->ScriptFolder,
                                      &folders->ReportFolder, &folders->TmpDataFolder})
      if (!folder->empty())
        orv::platform::RemoveStaleTemporaries(*folder);
  // A data comparison killed mid-run left its result files in the Temp folder.
  if (const orv::TLarchFolders* folders = preferences.Preferences()->LarchFolders())
    if (!folders->TmpDataFolder.empty())
      orv::RemoveStaleResultFiles(folders->TmpDataFolder);
  // The window prints reports and runs On Completion steps through the same writers and host as
  // an unattended run.
  orv::InstallOnCompletionHost(preferences);
  if (opens_window) {
    orv::TWindowStartArgs window{Argc, Argv, data, instance, preferences};
    const int status = window_start(window);
    // The host's commands must end while the window's settings still exist.
    orv::SetOnCompletionService(nullptr);
    orv::SetReportService(nullptr);
    return status;
  }
  // The switches it could not take fail the run, as its logs will record.
  if (!parse.Problems.empty())
    data.MergeExitCode(orv::kExitCannotProcess, "", /*AllowSoftReset=*/false);
  orv::TCmdLineRunner runner(data, preferences);
  runner.OnError = [](const std::string& Line) { SayLine(stderr, "", Line); };
  orv::platform::InstallCancelSignals([&runner](int) { runner.RequestCancel(); });
  runner.HandleCmdLine();
  // The handler's commands must end while the runner's queue still exists.
  orv::SetOnCompletionService(nullptr);
  // The status the end of the runs decided is the one their logs recorded; a signal that came
  // after that found nothing left to cancel.
  const int signal = orv::platform::CancelSignal();
  const int status = data.EndStatus >= 0 ? data.EndStatus : orv::RunProcessStatus(data.ExitErrorCode, signal);
  if (signal && status == orv::platform::CancelledExitStatus(signal))
    SayLine(stderr, "orvmain: ", CancelledRunText(signal, data.StoppedScripts, data.IsAutoRun));
  return status;
}

} // namespace


namespace orv {

int OrvMain(int& Argc, char** Argv) {
  // From here a signal cancels: whatever starts later sees it and ends as cancelled. Before the
  // passwords leave the command line, which is how another process sees that the run has begun:
  // a signal sent on seeing it is a cancel, never the default end that says nothing.
  orv::platform::InstallCancelSignals(nullptr);
  const std::vector<std::string> args(Argv + 1, Argv + Argc);
  orv::ScrubPasswordArguments(Argc, Argv);
  orv::InstallRunServices();
  // A log that cannot be written never fails a run, but the user learns that it is missing.
  orv::SetLogFailureHandler([](const std::string& Text) { SayLine(stderr, "orvmain: ", Text); });
  // The program keeps stored passwords under a key of the user's own, made on the first save.
  orv::Crypto::SetCreateUserPasswordKey(true);
  // Whatever start-up meets (an unusable key file, a settings folder that cannot be made) is
  // a message and an exit code, never an abort.
  try {
    if (IsSnapshotPairJob(args))
      return RunSnapshotPair(args);
    return RunCmdLine(Argc, Argv, args);
  } catch (const std::exception& e) {
    SayLine(stderr, "orvmain: ", e.what());
  }
  return orv::ProcessExitStatus(orv::kExitCannotProcess);
}

} // namespace orv
