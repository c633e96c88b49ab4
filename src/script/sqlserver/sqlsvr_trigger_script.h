#pragma once
// TSQLSvrTriggerScript: DML triggers of tables and views and database DDL triggers, in T-SQL or
// from a CLR assembly: create (with the disabled state and the firing order), alter, drop,
// enable and disable.

#include "script/sqlserver/sqlsvr_script.h"

namespace orv {

class TSQLTrigger;

class TSQLSvrTriggerScript : public TSQLSvrScript {
public:
  using TSQLSvrScript::TSQLSvrScript;

  bool Describe() override;
  /// The drop of the writer's own trigger (the argument is not read).
  bool DescribeDrop(TBasicObject* Obj) override;
  virtual bool DescribeCLRTrigger(TSQLTrigger& Trigger);
  bool DescribeDisable(bool WithClear);
  bool DescribeEnable();
  bool DescribeFirstLast();
  int EncryptionStyle() const override { return 2; }

private:
  TSQLTrigger* Trigger() const;
  /// The table or view the trigger is on: mapped owner and bracketed name.
  std::string ParentName(const TSQLTrigger& Trigger) const;
  void WriteDefinition(TSQLTrigger& Trigger);
  /// The create text behind its existence guard, when guards are written.
  std::string Guarded(TSQLTrigger& Trigger, const std::string& Text);
};

void RegisterSqlSvrTriggerWriter();

} // namespace orv
