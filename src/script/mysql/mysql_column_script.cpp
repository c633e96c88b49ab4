#include "script/mysql/mysql_column_script.h"

#include "script/mysql/mysql_quote.h"

#include "core/text_compare.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_table.h"
#include "model/table.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

namespace orv {

static const TMySQLColumn* AsMySQL(const TBasicObject* Object) {
  return dynamic_cast<const TMySQLColumn*>(Object);
}

std::string TMySQLColumnScript::EnsureParentheses(const std::string& Text) {
  const std::string text = TrimmedText(Text);
  if (text.empty())
    return text;
  // One pair must enclose the whole text: "(a)+(b)" begins and ends with brackets but is two
  // terms, and without its own pair GENERATED ALWAYS AS would read it wrongly.
  if (text.front() == '(' && text.back() == ')') {
    int depth = 0;
    char quote = 0;
    bool whole = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (quote) {
        if (c == quote)
          quote = 0;
        else if (c == '\\')
          ++i;
        continue;
      }
      if (c == '\'' || c == '"' || c == '`') {
        quote = c;
        continue;
      }
      if (c == '(')
        ++depth;
      else if (c == ')' && --depth == 0 && i + 1 < text.size()) {
        whole = false;
        break;
      }
    }
    if (whole)
      return text;
  }
  return "(" + text + ")";
}

bool TMySQLColumnScript::IsCharacterType() const {
  const TMySQLColumn* column = AsMySQL(GetScriptObject());
  return column && std::string(",char,varchar,text,").find("," + column->BaseType + ",") !=
                       std::string::npos;
}

std::string TMySQLColumnScript::DescribeColName(bool AsSelect) {
  const TMySQLColumn* column = AsMySQL(GetScriptObject());
  if (!column)
    return {};
  if (AsSelect)
    return CastColToString();
  return ISpaces() + Q(column->ColName) + " ";
}

std::string TMySQLColumnScript::CastColToString() {
  const auto* column = dynamic_cast<const TColumn*>(GetScriptObject());
  return column ? ISpaces() + Q(column->ColName) : std::string();
}

// The type without the display widths of an integer type: "int(10) unsigned" gives
// "int unsigned".
static std::string WithoutDisplayWidth(const std::string& Type) {
  std::string out;
  for (std::size_t i = 0; i < Type.size(); ++i) {
    if (Type[i] == '(') {
      std::size_t j = i + 1;
      while (j < Type.size() && Type[j] >= '0' && Type[j] <= '9')
        ++j;
      if (j > i + 1 && j < Type.size() && Type[j] == ')') {
        i = j;
        continue;
      }
    }
    out += Type[i];
  }
  return out;
}

std::string TMySQLColumnScript::DescribeDataType(bool) {
  const TMySQLColumn* column = AsMySQL(GetScriptObject());
  if (!column)
    return {};
  const std::string type = column->GetDataType();
  // The server's own text keeps the display width a comparison may ignore; it stands only for
  // the type the column has (a converted column has another).
  if (!column->ColumnType.empty() &&
      (column->ColumnType == type ||
       ((ContainsText(column->BaseType, "int") || ContainsText(column->BaseType, "year")) &&
        SameText(TrimmedText(WithoutDisplayWidth(column->ColumnType)),
                 TrimmedText(WithoutDisplayWidth(type))))))
    return column->ColumnType;
  return type.empty() ? column->BaseType : type;
}

std::string TMySQLColumnScript::DescribeColumnCheck() const {
  const TMySQLColumn* column = AsMySQL(GetScriptObject());
  if (!column || !WithColumnCheck || !column->InTable || !Want_CheckConstraints())
    return {};
  const TMySQLConstraint* check = MySQLColumnCheck(column->InTable, column->ColName);
  return check ? " CHECK (" + check->CheckClause + ")" : std::string();
}

std::string TMySQLColumnScript::DescribeAdditional(bool IgnoreNull, bool ForceAll) {
  const TMySQLColumn* column = AsMySQL(GetScriptObject());
  if (!column)
    return {};
  const TBaseTableOptions* table = FOptions ? FOptions->GetTableOptions() : nullptr;
  const bool collation_on = !(table && table->IgnoreCollation);
  const bool forced = IsCharacterType() && ForceAll;
  std::string text;
  // An empty character set or collation has no clause: "CHARSET " alone is a syntax error.
  if ((forced || collation_on) && !column->CharSetName.empty())
    text += " CHARSET " + column->CharSetName;
  if ((forced || collation_on) && !column->Collation.empty())
    text += " COLLATE " + column->Collation;
  if (!IgnoreNull) {
    if (!column->Nullable)
      text += " NOT NULL";
    else if (!column->HasDefault)
      text += column->BaseType == "timestamp" ? " NULL DEFAULT NULL" : " DEFAULT NULL";
    else if (!SameText(column->DefaultValue, "null"))
      text += " NULL";
  }
  if (column->Identity)
    text += " AUTO_INCREMENT";
  if (!column->Comment.empty())
    text += " COMMENT " + MySQLLiteral(column->Comment);
  if (column->Hidden)
    text += " INVISIBLE";
  return text;
}

std::string TMySQLColumnScript::DescribeComputed() {
  const TMySQLColumn* column = AsMySQL(GetScriptObject());
  if (!column)
    return {};
  return " GENERATED ALWAYS AS " + EnsureParentheses(column->ComputedValue()) +
         (column->IsStored ? " STORED" : " VIRTUAL");
}

std::string TMySQLColumnScript::DescribeSRSID() {
  const auto* column = dynamic_cast<const TMySQL8Column*>(GetScriptObject());
  if (!column || column->SRS_ID < 0)
    return {};
  const std::string type = column->GetDataType();
  for (const char* spatial : {"GEOMETRY", "POINT", "LINESTRING", "POLYGON"})
    if (SameText(type, spatial))
      return fmt::format(" SRID {}", column->SRS_ID);
  return {};
}

std::string TMySQLColumnScript::DescribeGenerated() {
  const TMySQLColumn* column = AsMySQL(GetScriptObject());
  if (!column)
    return {};
  // A generated column has no default and no nullability of its own; its comment and
  // visibility are its own as for any column.
  std::string text = DescribeComputed();
  if (!column->Comment.empty())
    text += " COMMENT " + MySQLLiteral(column->Comment);
  if (column->Hidden)
    text += " INVISIBLE";
  return text;
}

bool TMySQLColumnScript::Describe() {
  ClearAllScript();
  const TMySQLColumn* column = AsMySQL(GetScriptObject());
  if (!column)
    return false;
  std::string text = DescribeColName(false) + DescribeDataType(false);
  if (column->Computed)
    text += DescribeGenerated();
  else
    text += DescribeAdditional(false, false) + DescribeDefault() + DescribeSRSID();
  AddStr(text + DescribeColumnCheck(), TEOC::teNo);
  return true;
}

std::string TMySQLColumnScript::DescribeAsAlter() {
  const TMySQLColumn* column = AsMySQL(GetScriptObject());
  if (column && column->Computed)
    return DescribeColName(false) + DescribeDataType(false) + DescribeGenerated() +
           DescribeColumnCheck();
  return DescribeColName(false) + DescribeDataType(false) + DescribeAdditional(false, false) +
         DescribeDefault() + DescribeSRSID() + DescribeColumnCheck();
}

std::string TMySQLColumnScript::DescribeAsModify() {
  return DescribeColName(false) + DescribeDataType(false) + DescribeAdditional(false, false) +
         DescribeSRSID();
}

std::string TMySQLColumnScript::AlterTableName() const {
  const auto* column = dynamic_cast<const TColumn*>(GetScriptObject());
  const std::string name =
      !column || !column->InTable || DoingRecreate ? TempTableName : column->InTable->GetName();
  return Q(name);
}

std::string TMySQLColumnScript::ExtraPart() const {
  const TMySQLColumn* column = AsMySQL(GetScriptObject());
  if (!column)
    return {};
  // The attributes written elsewhere are not repeated from the server's extra text, whose
  // parts MariaDB joins with commas.
  std::string extra;
  std::size_t from = 0;
  while (from <= column->Extra.size()) {
    std::size_t comma = column->Extra.find(',', from);
    if (comma == std::string::npos)
      comma = column->Extra.size();
    const std::string part = TrimmedText(column->Extra.substr(from, comma - from));
    from = comma + 1;
    const std::string lower = LowerCaseAscii(part);
    if (part.empty() || lower == "auto_increment" || lower == "invisible" ||
        lower == "default_generated" || lower.find("generated") != std::string::npos)
      continue;
    extra += " " + part;
  }
  return extra;
}

std::string TMySQLColumnScript::DescribeDefault() {
  const TMySQLColumn* column = AsMySQL(GetScriptObject());
  if (!column)
    return {};
  if (!column->HasDefault)
    return ExtraPart();
  const std::string& value = column->DefaultValue;
  if (AsAlter) {
    AddStr(fmt::format("ALTER TABLE {} MODIFY COLUMN {} DEFAULT {}{}{}", AlterTableName(),
                       TrimmedText(DescribeAsModify()),
                       InlineDefaultValue(*column, value), MySQLTrimRight(ExtraPart()),
                       DescribeColumnCheck()),
           TEOC::teSemi);
    return {};
  }
  return " DEFAULT " + InlineDefaultValue(*column, value) + ExtraPart();
}

std::string TMySQLColumnScript::InlineDefaultValue(const TMySQLColumn& Column,
                                                   const std::string& Value) const {
  // An empty default of a binary or text column is the empty literal: a bare DEFAULT is a
  // syntax error.
  if (Value.empty())
    return "''";
  if (LowerCaseAscii(Value) == "current_timestamp")
    return Value;
  // A character default that is not yet a literal becomes one, its quotes and backslashes
  // doubled; one that holds a quote already is a literal as the server reported it. MariaDB
  // quotes every literal it reports: a bare default of its own is an expression (uuid()).
  const auto* table = dynamic_cast<const TMySQLTable*>(Column.InTable);
  const bool maria = dynamic_cast<const TMySQLMariaColumn*>(&Column) &&
                     !dynamic_cast<const TMySQL8Column*>(&Column) && !(table && table->Converted);
  if (!maria && LowerCaseAscii(Column.BaseType).find("char") != std::string::npos &&
      Value.find('\'') == std::string::npos)
    return MySQLLiteral(Value);
  return Value;
}

std::string TMySQLColumnScript::DescribeDropDefault() {
  const TMySQLColumn* column = AsMySQL(GetScriptObject());
  if (column && column->HasDefault)
    AddStr(fmt::format("ALTER TABLE {} ALTER COLUMN {} DROP DEFAULT", AlterTableName(),
                       Q(column->ColName)),
           TEOC::teSemi);
  return {};
}

bool TMySQLColumnScript::GetDependentItems(TStringList& ADependList, bool) {
  const auto* column = dynamic_cast<const TColumn*>(GetScriptObject());
  if (column && !column->DefaultValue.empty())
    ADependList.AddObject(column->DefaultValue, const_cast<TColumn*>(column));
  return true;
}

} // namespace orv
