#pragma once
// A source and a target HR-like Oracle schema with an Oracle script manager between them, set
// up as the synchronisation engine sets it: scripter mode, comparison options, an alert list
// and a step list.

#include "oracle_script_fixture.h"

#include "script/oracle/oracle_script_manager.h"

#include "core/alert_list.h"
#include "core/base_list.h"

#include <memory>
#include <string>
#include <vector>

namespace orv::test {

struct TOraManagerRun {
  /// Hint mode hmAsPrint gives the REM progress lines.
  explicit TOraManagerRun(THintMode Hints = THintMode::hmNone);

  TOraHR Source;
  TOraHR Target;
  std::unique_ptr<TOptions> Options;
  TAlertList Alerts;
  TBaseList Steps;
  std::unique_ptr<TOracleScriptManager> Manager;

  /// The manager's five sections in script order.
  std::string Text() const { return Manager->AllScriptsAsText(); }
  /// "Header: Msg" of every alert.
  std::vector<std::string> AlertTexts() const;
  /// The steps as "drop-action/create-action object" texts.
  std::vector<std::string> StepTexts() const;
  /// Adds a step as the engine would.
  TDependItem& AddStep(TBasicObject* Source, TBaseObject* SourceParent, TBasicObject* Target,
                       TBaseObject* TargetParent, TDescription Drop, TDescription Create,
                       bool UseTarget = false);
};

} // namespace orv::test
