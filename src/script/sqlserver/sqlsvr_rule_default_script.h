#pragma once
// The writers of the SQL Server objects that carry a short stored text: rules, defaults and
// synonyms. Their drops are the common guarded drop.

#include "script/sqlserver/sqlsvr_script.h"

namespace orv {

class TSQLSvrRuleScript : public TSQLSvrScript {
public:
  using TSQLSvrScript::TSQLSvrScript;
  bool Describe() override;
  bool DescribeDrop(TBasicObject* Obj) override { return TSQLSvrScript::DescribeDrop(Obj); }
  /// A drop request (unbind) for every column and type of the target schema bound to the rule.
  bool DropBindings(const TBaseObject& TargetRule);
};

class TSQLSvrDefaultScript : public TSQLSvrScript {
public:
  using TSQLSvrScript::TSQLSvrScript;
  bool Describe() override;
  bool DescribeDrop(TBasicObject* Obj) override { return TSQLSvrScript::DescribeDrop(Obj); }
};

class TSQLSvrSynonymScript : public TSQLSvrScript {
public:
  using TSQLSvrScript::TSQLSvrScript;
  bool Describe() override;
};

void RegisterSqlSvrRuleDefaultSynonymWriters();

} // namespace orv
