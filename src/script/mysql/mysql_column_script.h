#pragma once
// TMySQLColumnScript: one MySQL column as a CREATE TABLE line, as ADD and MODIFY COLUMN text,
// its DEFAULT clause inline and as ALTER, DROP DEFAULT, and its display texts.

#include "script/mysql/mysql_script.h"

#include <string>

namespace orv {

class TMySQLColumn;

class TMySQLColumnScript : public TMySQLScript {
public:
  using TMySQLScript::TMySQLScript;

  /// Selects TempTableName as the table name of the ALTER forms.
  bool DoingRecreate = false;
  /// The column's own CHECK (a MariaDB check written with its column) goes in its definition;
  /// off where the definition is to lose it.
  bool WithColumnCheck = true;

  bool Describe() override;
  bool GetDependentItems(TStringList& ADependList, bool IgnoreFK) override;
  virtual std::string DescribeColName(bool AsSelect);
  virtual std::string CastColToString();
  virtual std::string DescribeDataType(bool ForceWithBaseType);
  virtual std::string DescribeAdditional(bool IgnoreNull, bool ForceAll);
  /// The inline clause, or (AsAlter) an ALTER TABLE ... MODIFY COLUMN statement written here.
  virtual std::string DescribeDefault();
  /// Writes ALTER TABLE ... ALTER COLUMN ... DROP DEFAULT when the column has a default.
  virtual std::string DescribeDropDefault();
  virtual std::string DescribeAsAlter();
  std::string DescribeAsModify();
  std::string DescribeComputed();
  std::string DescribeSRSID();
  /// The column's own check as " CHECK (...)"; empty when it has none.
  std::string DescribeColumnCheck() const;

  /// Wraps Text in parentheses unless one pair already encloses all of it.
  static std::string EnsureParentheses(const std::string& Text);

private:
  bool IsCharacterType() const;
  std::string DescribeGenerated();
  std::string AlterTableName() const;
  std::string ExtraPart() const;
  std::string InlineDefaultValue(const TMySQLColumn& Column, const std::string& Value) const;
};

} // namespace orv
