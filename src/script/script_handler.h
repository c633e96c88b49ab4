#pragma once
// TScriptHandler: what the controller runs on the worker thread of a script command. It picks
// the synchronisation engine of the target's kind, prepares its start list from the project's
// comparison results, runs it and reports the outcome through the controller's callback.

#include "script/make_script_engine.h"

#include "loader/control_types.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class TPostgreSQLScriptPlan;

class TBaseConnection;
class TBaseProject;
class TManagePreferences;
class TPreferences;

class TScriptHandler : public TPersistent {
public:
  /// For schema and data scripts of a project.
  TScriptHandler(TBaseProject* AScriptProject, TPreferences* APreferences);
  TScriptHandler(TBaseProject* AScriptProject, const TManagePreferences& AManagePreferences);
  /// For the database creation script of a connection.
  TScriptHandler(TBaseConnection* AScriptConnection, TPreferences* APreferences);
  ~TScriptHandler() override;

  /// Each runs one build and reports it: srProjectDone with a TMakeScriptResult (the callback
  /// takes ownership of it), or srCmdFail with a message. A failed or cancelled schema build
  /// never reports a script text.
  void BuildSchemaScript();
  void BuildDataScript();
  void BuildNewDBScript();
  /// The clean PostgreSQL preview plan of the project; throws EPostgreSQLScriptManagerAdapter
  /// with the refusal text when the project, the preferences or the schemas do not allow one.
  std::unique_ptr<TPostgreSQLScriptPlan> BuildPostgreSQLPreviewPlan() const;

  bool Cancel() const { return FCancel.load(); }
  /// Passes the request on to the running engine.
  void SetCancel(bool Value);
  void DoCancel() { SetCancel(true); }

  TControlCallback OnCallback;
  /// The progress channel (owned).
  void SetFlow(std::unique_ptr<TFlowCallback> Value) { FFlow = std::move(Value); }
  bool SingleScript = false;

  /// The start list of the last schema build (kept until the next one).
  const std::vector<TResult>& ResultList() const { return FResultList; }

  /// Relays a data engine's progress message to the flow channel.
  void DoFlowMessage(const std::string& Msg, int32_t CurRec, int32_t TotalRec,
                     TRunStatus& Status);

private:
  void DoCallback(TCommandData Data, TStatusResult Status);
  void ReportFailure(const std::string& Message);
  void ReportScript(const std::string& Script, const std::string& FileName,
                    std::unique_ptr<TAlertList> Alerts);
  void BuildResultList(TMakeScriptEngine& Engine, TCompareResults* Results);
  void BuildPostgresScript();
  void RunEngine(TMakeScriptEngine& Engine);

  TCUAction FCurrentAction = TCUAction::taMakeScript;
  TPreferences* FPreferences;
  TBaseProject* FProject = nullptr;
  TBaseConnection* FConnection = nullptr;
  std::unique_ptr<TMakeScriptEngine> FMakeScript;
  // Set by the controller or the flow channel from the main thread.
  std::atomic<bool> FCancel{false};
  std::unique_ptr<TFlowCallback> FFlow;
  std::vector<TResult> FResultList;
};

} // namespace orv
