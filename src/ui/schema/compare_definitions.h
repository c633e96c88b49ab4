#pragma once
// TCompareDefinitions: the two display script managers of a schema comparison, one per side,
// each describing its side's objects against the other, and the definition text of a result's
// side that the side-by-side display, the find box's deep search and the definition filters
// read.

#include <memory>
#include <string>

namespace orv {
class TCompareResult;
class TPreferences;
class TSchemaCompareProject;
class TScriptManager;
} // namespace orv

namespace orv::ui {

class TCompareDefinitions {
public:
  TCompareDefinitions();
  ~TCompareDefinitions();
  TCompareDefinitions(const TCompareDefinitions&) = delete;
  TCompareDefinitions& operator=(const TCompareDefinitions&) = delete;

  /// The managers of Project's two schemas; none while either schema is missing, and none for
  /// a side whose manager cannot be made (the failure is recorded).
  void Make(TSchemaCompareProject* Project, TPreferences* Settings);
  void Clear();
  /// The side's manager; nil before Make or when it could not be made.
  TScriptManager* Manager(bool Target) const;
  /// The definition text of one side of Result; empty without that side or its manager.
  /// Project's table options are read (and put back) for the lock escalation rule.
  std::string Describe(const TCompareResult* Result, bool FromTarget, TSchemaCompareProject* Project);

private:
  std::unique_ptr<TScriptManager> FSource, FTarget;
};

} // namespace orv::ui
