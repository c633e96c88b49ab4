#pragma once
// Three small kinds: sequences (CREATE SEQUENCE, and ALTER SEQUENCE with every option that
// changed), plan guides (their stored statement) and database diagrams (a row of the
// dbo.sysdiagrams table, written with that table when the target has none).

#include "script/sqlserver/sqlsvr_object_script.h"

namespace orv {

class TSequence;

class TSQLSvrSequenceScript : public TSQLSvrObjectScript {
public:
  using TSQLSvrObjectScript::TSQLSvrObjectScript;
  bool Describe() override;
  /// The source sequence's options that differ from the target's; a restart raises a warning.
  bool DescribeAlter(TBasicObject* SchemaTargetObject, int SpecialAction) override;

private:
  std::string TypeText(const TSequence& Sequence) const;
};

class TSQLSvrPlanGuideScript : public TSQLSvrObjectScript {
public:
  using TSQLSvrObjectScript::TSQLSvrObjectScript;
  bool Describe() override;
  /// Plan guides have no DROP statement and are not in sys.objects: sp_control_plan_guide
  /// drops one, behind a guard on sys.plan_guides.
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
};

class TSQLSvrDiagramScript : public TSQLSvrObjectScript {
public:
  using TSQLSvrObjectScript::TSQLSvrObjectScript;
  bool Describe() override;
  /// Appends the deletion of the target diagram's row (the sections are kept).
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;

private:
  void DescribeDiagramTable(const std::string& ForName);
};

void RegisterSqlSvrSequenceWriters();

} // namespace orv
