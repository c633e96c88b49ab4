#pragma once
// The controller's vocabulary that one side of a comparison reports in: commands, sides,
// results, and the result and progress callbacks.

#include "core/alert_list.h"
#include "core/enum_info.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace orv {

class TBaseProject;
class TSchema;

/// The controller's commands.
ORV_ENUM(TCUAction, taLoadProject, taTestConnect, taLoadDatabases, taLoadServers,
         taLoadSchemaNames, taRunProject, taLoadSchema, taLoadSchemaPreview, taLoadDataSchema,
         taLoadData, taServerDefaults, taGenDataScript, taMakeScript, taMakeDatabase,
         taEditProject, taDupProject, taImportProject, taSaveProject, taSaveAndRun,
         taSaveSnapshot, taSwitch, taPrint, taMakeScriptAndRun, taRunWithCompletion)

ORV_ENUM(TConnectSide, csiSource, csiTarget, csiBoth)

/// What a command's result callback reports.
ORV_ENUM(TStatusResult, srNone, srConnected, srNotSupported, srConnectFail, srConnectError,
         srConnectInvalid, srCmdFail, srCmdFailErr, srCmdSuccess, srLoadDone, srLoadDoneNoDep,
         srProjectDone, srFlowStart, srFlowProgress, srFlowDone, srFlowFail, srSaved,
         srSaveFailed)

/// Whether a command ended in failure: not supported, no connection, a failed command or save.
bool IsFailureStatus(TStatusResult Status);

/// The finished script handed to the controller, who takes ownership of it and its alerts.
struct TMakeScriptResult {
  std::string ActiveScript;
  std::string ActiveScriptFileName;
  std::unique_ptr<TAlertList> FAlerts;
};

/// What a command hands its receiver with a status: nothing, a text (a message, a list, an
/// error), the schema a server loaded (the server keeps it until it is taken from the server),
/// a project the command made, or a finished script. The sender owns the value for the length
/// of the call; a receiver that keeps a project or a script moves it out, and whatever is left
/// is freed when the call returns.
using TCommandData = std::variant<std::monostate, std::string, TSchema*,
                                  std::unique_ptr<TBaseProject>, std::unique_ptr<TMakeScriptResult>>;

/// The text a command handed over, or Fallback when it handed no text.
std::string CommandText(const TCommandData& Data, const std::string& Fallback = std::string());
/// The loaded schema a command reported, or nil.
TSchema* CommandSchema(const TCommandData& Data);
/// Takes the finished script a command handed over; nil when it handed none.
std::unique_ptr<TMakeScriptResult> TakeScriptResult(TCommandData& Data);
/// Takes the project a command handed over; nil when it handed none.
std::unique_ptr<TBaseProject> TakeProject(TCommandData& Data);

/// The result callback: tab, command, side, the data (see TCommandData), the project, the
/// status, and the cancel flag.
using TControlCallback =
    std::function<void(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                       const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel)>;

/// The progress channel of a command. Messages go to the user interface's queue; a cancel from
/// there calls the handler set with SetOnCancel.
class TFlowCallback {
public:
  using THandler = std::function<void(int ATabID, TCUAction Action, TConnectSide Side,
                                      const std::string& Msg, const TBaseProject* AProject,
                                      TStatusResult Status, int64_t CurPos, int64_t Total)>;

  explicit TFlowCallback(THandler Handler = nullptr) : FHandler(std::move(Handler)) {}

  /// Passes one progress message on and returns at once; sets Cancel when the command was
  /// cancelled.
  void DoFlowCallback(int ATabID, TCUAction Action, TConnectSide Side, const std::string& Msg,
                      const TBaseProject* AProject, TStatusResult Status, bool& Cancel,
                      int64_t CurPos, int64_t Total);
  void SetOnCancel(std::function<void()> Handler) { FOnCancel = std::move(Handler); }
  /// Asked after each message: true when the receiver on the main thread has cancelled (a
  /// channel that delivers later, on another thread, learns of a cancel this way).
  void SetCancelProbe(std::function<bool()> Probe) { FCancelProbe = std::move(Probe); }
  /// Called from the user interface when the user cancels the command.
  void Cancel();
  bool Cancelled() const { return FCancelled || (FCancelProbe && FCancelProbe()); }

private:
  THandler FHandler;
  std::function<void()> FOnCancel;
  std::function<bool()> FCancelProbe;
  // Set from the main thread, read by the worker.
  std::atomic<bool> FCancelled{false};
};

} // namespace orv
