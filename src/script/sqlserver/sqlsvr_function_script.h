#pragma once
// The SQL Server function writers and the CLR routine writer. TSQLSvrFuncScript writes T-SQL
// functions from their stored text and CLR scalar functions, table functions and aggregates
// from their catalog properties; TSQLSvrCLRScript assembles the CREATE text of every CLR
// routine (procedures included): header, parameter list, returned table and clauses.

#include "script/sqlserver/sqlsvr_script.h"

namespace orv {

class TSQL2005UserFunction;
class TSQLUserFunction;

class TSQLSvrCLRScript : public TSQLSvrScript {
public:
  using TSQLSvrScript::TSQLSvrScript;

  bool Describe() override { return true; }
  /// One line per parameter; FromSP: procedure parameters (OUTPUT, no RETURNS).
  virtual bool DescribeParameters(const TBaseList& Params, bool FromSP);
  /// The RETURNS TABLE ( ... ) lines of a table function.
  virtual bool DescribeTableColumns(const TBaseList& Columns);
  /// "WITH EXECUTE AS ..." for a principal or one of the keywords OWNER, SELF, CALLER.
  static std::string ExecuteAsText(const std::string& Value);
  /// [assembly].[class].[method], the parts that are set.
  std::string ExternalName(const std::string& Assembly, const std::string& Class,
                           const std::string& Method) const;
  /// The main section as one create behind its guard (when guards are written), then GO.
  void WrapAsCreate(TBasicObject* Routine);
};

class TSQLSvrFuncScript : public TSQLSvrScript {
public:
  using TSQLSvrScript::TSQLSvrScript;

  bool Describe() override;
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
  virtual bool DescribeCLRClauses(TSQL2005UserFunction& Function, TSQLSvrCLRScript& Writer);
  virtual bool DescribeCLRTableFunction(TSQL2005UserFunction& Function);
  virtual bool DescribeCLRAggregate(TSQL2005UserFunction& Function);
  virtual bool DescribeCLRScalarFunction(TSQL2005UserFunction& Function);
  virtual bool DescribeDropAggregate(TSQL2005UserFunction& Function);
  int EncryptionStyle() const override { return 1; }

private:
  bool DescribeCLRRoutine(TSQL2005UserFunction& Function, const char* Hint, const char* Progress,
                          const char* Header, bool WithTable);
};

class TSQLSvr2005FuncScript : public TSQLSvrFuncScript {
public:
  using TSQLSvrFuncScript::TSQLSvrFuncScript;
};

void RegisterSqlSvrFunctionWriters();

} // namespace orv
