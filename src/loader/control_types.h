#pragma once
// The controller's vocabulary that one side of a comparison reports in: commands, sides,
// results, and the result and progress callbacks.

#include "core/enum_info.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace orv {

class TBaseProject;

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

/// The result callback: tab, command, side, the data (a text, or the loaded schema for
/// srLoadDone and srLoadDoneNoDep), the project, the status, and the cancel flag.
using TControlCallback =
    std::function<void(int ATabID, TCUAction Action, TConnectSide ConnectSide, void* Data,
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
