#pragma once
// A schema script built through the script handler, and what its callback reported, for the
// script tests.

#include "script/script_handler.h"

#include "core/alert_list.h"

#include <memory>
#include <string>
#include <vector>

namespace orv::test {

struct TSchemaScriptRun {
  /// The status of the callback's last report.
  TStatusResult Status = TStatusResult::srNone;
  /// The finished script's result; empty when none came.
  std::unique_ptr<TMakeScriptResult> Result;
  /// Its script, and its alerts as "<type> <header>: <message>".
  std::string Script;
  std::vector<std::string> Alerts;
  /// The text of the last report that was not the finished script.
  std::string Failure;
};

/// Builds Handler's schema script, collecting what its callback reports.
inline TSchemaScriptRun BuildSchemaScript(TScriptHandler& Handler) {
  TSchemaScriptRun run;
  Handler.OnCallback = [&run](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                              TStatusResult Status, bool&) {
    run.Status = Status;
    if (Status != TStatusResult::srProjectDone) {
      run.Failure = CommandText(Data);
      return;
    }
    run.Result = TakeScriptResult(Data);
    run.Script = run.Result->ActiveScript;
    for (int i = 0; run.Result->FAlerts && i < run.Result->FAlerts->Count(); ++i)
      run.Alerts.push_back(EnumName(run.Result->FAlerts->Items(i)->AlertType) + " " +
                           run.Result->FAlerts->Items(i)->Header + ": " + run.Result->FAlerts->Items(i)->Msg);
  };
  Handler.BuildSchemaScript();
  // The callback names this function's own result: nothing may reach it once it has returned.
  Handler.OnCallback = nullptr;
  return run;
}

} // namespace orv::test
