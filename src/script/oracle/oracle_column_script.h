#pragma once
// TOracleColumnScript: one Oracle table column: its definition line in CREATE TABLE (name,
// data type, collation, default or identity, nullability, single-column check), its LOB and
// nested-table storage clauses, and the ALTER TABLE statements that set or drop a default.

#include "script/oracle/oracle_script.h"

namespace orv {

class TBaseTableOptions;
class TColumn;
class TConstraint;
class TOracleColumn;

class TOracleColumnScript : public TOracleScript {
public:
  TOracleColumnScript(TSchema* ASchema, TSchema* ATargetSchema, TBasicObject* AScriptObject,
                      TMapList* AMapList, TScriptManager* ScriptMgr);

  /// Carried from one column writer to the next by the table writer.
  bool DefaultHint = false;
  bool DoingReCreate = false;

  bool Describe() override;
  bool GetDependentItems(TStringList& ADependList, bool IgnoreFK) override;
  virtual std::string DescribeColName(bool AsSelect);
  virtual std::string CastColToString();
  /// Collation and nullability.
  virtual std::string DescribeAdditional(bool IgnoreNull, bool ForceAll);
  /// The default, the identity clause or a virtual column's expression; as an ALTER TABLE
  /// statement (and an empty result) when AsAlter is set.
  virtual std::string DescribeDefault();
  virtual std::string DescribeNested();
  virtual std::string DescribeDropDefault();
  std::string DescribeDataType(bool ForceWithBaseType);
  std::string DescribeAsAlter(bool WithAll, bool IgnoreNull);
  void DescribeLob();
  int InlineCheckCount(const TColumn* ColItem) const;
  std::string DescribeInlineCheck();
  /// The check constraint that Column's definition line carries, or nullptr: the first
  /// one-column check naming it, when the last check naming it covers that column alone. The
  /// table writes every other check itself, so that none is lost.
  static const TConstraint* InlineCheckOf(const TOracleColumn& Column, const TBaseTableOptions* Table);

private:
  /// The column count of the last check of Column's table that names Column; 0 for none.
  static int LastCheckColumnCount(const TColumn& Column);
  /// The first check of Column's table over Column alone; nullptr for none.
  static TConstraint* FirstSingleCheck(const TColumn& Column);
  bool IsCharType() const;
  std::string Collate(bool ForceAll) const;
};

} // namespace orv
