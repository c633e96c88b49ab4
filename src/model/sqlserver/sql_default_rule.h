#pragma once
// TSQLDefault and TSQLRule: the stand-alone DEFAULT and RULE objects bound to columns and types.

#include "model/sqlserver/sql_definition.h"

namespace orv {

class TSQLDefault : public TSQLDefinition {
  ORV_CLASS(TSQLDefault, TSQLDefinition)
public:
  TSQLDefault() { SetObjectType(TObjectType::otDefault); }

  int Get_ObjectScriptPosition() const override { return 25; }
  std::string ScriptClass() const override { return "TSQLSvrDefaultScript"; }
};

class TSQLRule : public TSQLDefinition {
  ORV_CLASS(TSQLRule, TSQLDefinition)
public:
  TSQLRule() { SetObjectType(TObjectType::otRule); }

  int Get_ObjectScriptPosition() const override { return 26; }
  std::string ScriptClass() const override { return "TSQLSvrRuleScript"; }
};

} // namespace orv
