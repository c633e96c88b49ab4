#pragma once
// Database schemas (namespaces) of SQL Server 2005 and later: CREATE SCHEMA with its owner,
// DROP SCHEMA (only shown for a system schema), the owner change, the names a schema depends
// on, and the warning about ledger tables that keep a schema from being dropped.

#include "script/sqlserver/sqlsvr_object_script.h"

namespace orv {

class TSQLSvrDBSchemaScript : public TSQLSvrObjectScript {
public:
  using TSQLSvrObjectScript::TSQLSvrObjectScript;
  bool Describe() override;
  /// Appends the drop of the target schema (the sections are kept).
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
  bool GetDependentItems(TStringList& ADependList, bool IgnoreFK) override;
  std::string Describe_AlterAuth() override;
  void WarnLedgerTables(const std::string& SchemaName);
};

void RegisterSqlSvrDBSchemaWriters();

} // namespace orv
