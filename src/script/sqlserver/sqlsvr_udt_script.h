#pragma once
// The SQL Server user-defined type writers: TSQLSvrUDTScript through sp_addtype and
// sp_droptype with the legacy default and rule bindings (SQL Server 7 and 2000);
// TSQLSvr2005UDTScript with CREATE TYPE ... FROM, CLR types, DROP TYPE and ALTER
// AUTHORIZATION; TSQLSvr2008UDTScript adding table types.

#include "script/sqlserver/sqlsvr_script.h"

namespace orv {

class TUDT;

class TSQLSvrUDTScript : public TSQLSvrScript {
public:
  using TSQLSvrScript::TSQLSvrScript;

  bool Describe() override;
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
  bool GetDependentItems(TStringList& ADependList, bool IgnoreFK) override;
  /// Binds the type's legacy default and rule again.
  virtual bool AddDefaultsAndRules(TUDT& UDT);
  /// Unbinds the type's legacy default and rule.
  virtual bool RemoveDefaultsAndRules(TUDT& UDT, bool Force);
  /// Unbinds the defaults of target columns of this type whose default is not the type's.
  bool DefaultNeedsToBeUnbound();

protected:
  /// Bindings are written: not ignored and not on Azure.
  bool BindingsWanted() const;
  /// The size clause of a type ("(20)", "(max)"), empty without a size.
  static std::string SizeClause(const TUDT& UDT);
  void DescribeAdditional(TUDT& UDT);
};

class TSQLSvr2005UDTScript : public TSQLSvrUDTScript {
public:
  using TSQLSvrUDTScript::TSQLSvrUDTScript;

  /// The type being written.
  TUDT* FUDT = nullptr;

  bool Describe() override;
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
  std::string Describe_AlterAuth() override;
  bool AddDefaultsAndRules(TUDT& UDT) override;
  bool DescribeCLRType(TUDT& UDT);
};

class TSQLSvr2008UDTScript : public TSQLSvr2005UDTScript {
public:
  using TSQLSvr2005UDTScript::TSQLSvr2005UDTScript;

  bool Describe() override;
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
  bool DescribeTableType(TUDT& UDT);
};

void RegisterSqlSvrUDTWriters();

} // namespace orv
