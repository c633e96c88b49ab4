#pragma once
// The words the views, the tab model and the command-line runner use with the controller,
// beyond those one side of a comparison reports in (loader/control_types.h): the progress
// receiver, the command callback, the passwords typed for a run and the end-of-run record.

#include "loader/control_types.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orv {

class TBaseProject;
class TTabItem;

/// A progress receiver on the main thread: as TControlCallback, with the message text (empty
/// when the worker passed none) in place of the data, then the position and total.
using TFlowControlCallback =
    std::function<void(int ATabID, TCUAction Action, TConnectSide ConnectSide, const std::string& Msg,
                       const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel,
                       int64_t CurPos, int64_t TotalCount)>;

/// A command callback: receives the results of connection commands in place of the call's own
/// callback, which it gets first so that it may pass them on.
using TCmdCallback =
    std::function<void(const TControlCallback& OriginalCallback, TCUAction Action,
                       TConnectSide ConnectSide, TCommandData& Data, const TBaseProject* AProject,
                       TStatusResult AStatus, bool& DoCancel)>;

/// The passwords a user typed (or the command line gave) for one run, in the stored form: a
/// text beginning with "!" is decrypted on use. Never written anywhere.
struct TTempPassword {
  std::string Src;
  std::string Tgt;
  bool IsSrcSet = false;
  bool IsTgtSet = false;
};

/// The end of a run, handed from the tab model to the On Completion handler.
struct TOnCPassThru {
  int AID = -1;
  TTabItem* ATabItem = nullptr;
  TCUAction Action = TCUAction::taRunProject;
  TConnectSide ConnectSide = TConnectSide::csiBoth;
  TBaseProject* AProject = nullptr;
  TStatusResult AStatus = TStatusResult::srNone;
  bool DoCancel = false;
};

/// One queued progress message.
struct TFlowMessage {
  int TabID = -1;
  TCUAction Action = TCUAction::taRunProject;
  TConnectSide ConnectSide = TConnectSide::csiBoth;
  std::string Msg;
  const TBaseProject* Project = nullptr;
  TStatusResult Status = TStatusResult::srNone;
  bool Cancelled = false;
  int64_t CurPos = 0;
  int64_t TotalCount = 0;
};

} // namespace orv
