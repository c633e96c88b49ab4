#pragma once
// TSQLSvrColumnScript: the T-SQL definition of one table column (name, type with size, the
// column attributes and its default) and the statements a column needs besides it (a legacy
// default or rule binding, a default added as a constraint). TSQLSvr2005ColumnScript adds the
// features of SQL Server 2005 and later: max sizes, XML schema collections, persisted computed
// columns, sparse and column-set columns, FILESTREAM, masking, period and hidden columns,
// Always Encrypted, fractional-second scales and vector dimensions.

#include "script/sqlserver/sqlsvr_script.h"

#include <string>

namespace orv {

class TColumn;

class TSQLSvrColumnScript : public TSQLSvrScript {
public:
  using TSQLSvrScript::TSQLSvrScript;

  bool FDefaultHintDone = false;
  bool FDefaultRuleDone = false;
  bool FDoingRecreate = false;
  bool FStopAdvancedAdditional = false;
  bool FStopEncCode = false;

  /// The definition as one line in the main section; side statements in the post section.
  bool Describe() override;
  virtual std::string DescribeColName(bool AsSelect);
  virtual std::string CastColToString();
  virtual std::string DescribeDataType(bool ForceWithBaseType);
  std::string DescribeBaseDataType();
  virtual std::string DescribeAdditional(bool IgnoreNull, bool AsAlter);
  /// Mode 1 inline, 3 inline on a rebuild's temporary table, 2 as a statement.
  virtual std::string DescribeDefault(int Mode);
  virtual std::string DescribeLegacyDefault(bool Force);
  virtual std::string DescribeAsAlter();
  virtual bool DescribeRule();
  virtual std::string GetAName(const TColumn* CItem, bool AsDefault) const;
  bool GetDependentItems(TStringList& ADependList, bool IgnoreFK) override;

protected:
  TColumn* Column() const;
  std::string MapDefinitionText(const std::string& Value) const;
  bool IsCharColumn() const;
  bool IsAzure() const { return GenScriptAs == 2006 || GenScriptAs == 2013; }
  /// The column's table as written in statements: mapped owner and bracketed name (the
  /// temporary name on a rebuild).
  std::string TableNameForStatements() const;
  /// [owner].[table].[column] of a binding, as the text inside an N'...' literal.
  std::string BindingTarget(bool UseTempName) const;
};

class TSQLSvr2005ColumnScript : public TSQLSvrColumnScript {
public:
  using TSQLSvrColumnScript::TSQLSvrColumnScript;

  std::string CastColToString() override;
  std::string DescribeDataType(bool ForceWithBaseType) override;
  std::string DescribeAdditional(bool IgnoreNull, bool AsAlter) override;
  bool GetDependentItems(TStringList& ADependList, bool IgnoreFK) override;
};

} // namespace orv
