#pragma once
// The SQL Server procedure writers: the stored definition as the create, its ALTER PROCEDURE
// form, the members ;2, ;3 ... of a numbered group, CLR procedures from their catalog
// properties, and the drop. Natively compiled procedures cannot run inside the script's
// transaction; the writers tell the manager.

#include "script/sqlserver/sqlsvr_script.h"

namespace orv {

class TSQLStoredProcedure;
class TSQL2005StoredProcedure;
class TSQLSvrCLRScript;

class TSQLSvrSPScript : public TSQLSvrScript {
public:
  using TSQLSvrScript::TSQLSvrScript;

  bool Describe() override;
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
  virtual bool DescribeCLRClauses(TSQL2005StoredProcedure& Procedure, TSQLSvrCLRScript& Writer);
  virtual bool DescribeCLRProcedure(TSQL2005StoredProcedure& Procedure);
  bool DescribeNumberedProcs();
  int EncryptionStyle() const override { return 0; }
};

class TSQLSvr2005SPScript : public TSQLSvrSPScript {
public:
  using TSQLSvrSPScript::TSQLSvrSPScript;
};

void RegisterSqlSvrProcedureWriters();

} // namespace orv
