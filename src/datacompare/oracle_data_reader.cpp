#include "datacompare/oracle_data_reader.h"

#include "datacompare/dc_text.h"
#include "core/text_compare.h"
#include "project/dc_tables.h"

#include <fmt/format.h>

namespace orv {

using DCText::InList;
using DCText::Trimmed;

namespace {

using db::TFieldType;

/// The name without the double quotes a mapping may carry around it; quotes inside stay.
std::string Unquoted(const std::string& Name) {
  std::string name = Trimmed(Name);
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
    name = name.substr(1, name.size() - 2);
  return name;
}

constexpr int kSqlNumeric = 2, kSqlDecimal = 3, kSqlReal = 7;

/// The alias of a number read as text. Oracle names reach 30 characters in older releases; the
/// alias is cut to fit.
std::string NumberAlias(const std::string& Name) { return ("__LNum__" + Name).substr(0, 30); }

} // namespace

bool TOracleDataReader::KnownStrTypes(uint8_t ValType) const {
  switch (ValType) {
  case 1: case 2: case 3: case 4: case 6: case 23: case 32: case 33: case 34: case 39:
  case 118: case 119: case 120: case 121:
    return true;
  default:
    return false;
  }
}

std::string TOracleDataReader::QuoteName(const std::string& Name) const {
  return db::QuoteIdentifierFor(db::TDbProvider::dpOracle, Name);
}

bool TOracleDataReader::IsCharBase(const std::string& Base) const {
  return InList(",char,nchar,varchar,varchar2,nvarchar2,", LowerCaseAscii(Trimmed(Base)));
}

std::string TOracleDataReader::CustomConversion(const TDCColumn& Column) const {
  const std::string conversion = Trimmed(Cvt(Column));
  const std::string name = Trimmed(Col(Column));
  if (conversion.empty() || conversion == name || conversion == "\"" + Unquoted(name) + "\"" ||
      conversion == QuoteName(Unquoted(name)))
    return {};
  return conversion;
}

std::string TOracleDataReader::DefaultItem(TDCColumn& Column) {
  const std::string name = Unquoted(Col(Column));
  const std::string base = LowerCaseAscii(BaseType(Column));
  // A FLOAT is a NUMBER of up to 126 binary digits (38 decimal ones), more than a double holds:
  // it is read as its text too.
  const bool number = InList(",number,numeric,decimal,float,", base) ||
                      (base.empty() && InList(",geography,geometry,", LowerCaseAscii(TypeText(Column))));
  if (!number)
    return QuoteName(name);
  const std::string conversion = fmt::format("TO_CHAR({}) AS {}", QuoteName(name), QuoteName(NumberAlias(name)));
  SetCvt(Column, conversion);
  return conversion;
}

std::string TOracleDataReader::KeyOrderItem(const TDCColumn& Column) const {
  const std::string quoted = QuoteName(Unquoted(Col(Column)));
  const char* nulls = (IsTgt ? Column.IsTgtAllowNull : Column.IsSrcAllowNull) ? " NULLS FIRST" : "";
  if (!IsCharBase(BaseType(Column)))
    return quoted + nulls;
  const std::string value = IgnoreKeyCase() ? "LOWER(" + quoted + ")" : quoted;
  return "NLSSORT(" + value + ", 'NLS_SORT=BINARY')" + nulls;
}

std::string TOracleDataReader::BuildSelectSQL(bool ForColumnCheck) {
  std::string sql = "SELECT " + SelectList() + " FROM " + QualifiedName(Unquoted(OwnerName()), Unquoted(TableName()));
  const std::string filter = Filter();
  if (ForColumnCheck)
    sql += filter.empty() ? " WHERE rownum = 1" : " WHERE rownum = 1 AND (" + filter + ")";
  else if (!filter.empty())
    sql += " WHERE " + filter;
  return sql + OrderByClause();
}

std::optional<int64_t> TOracleDataReader::EstimateRowCount() {
  // The first index row the catalog returns carries the table's row total (its statistics).
  return QueryCount("SELECT NUM_ROWS FROM sys.all_indexes WHERE TABLE_OWNER = ? AND TABLE_NAME = ?",
                    {Unquoted(OwnerName()), Unquoted(TableName())})
      .value_or(0);
}

void TOracleDataReader::ReportOpenFailure(const std::exception& Error) {
  // An Oracle side is known to the user by its service (the TNS name), else by its host.
  const std::string display = FParams.Database.empty() ? FParams.Host : FParams.Database;
  AlertBad(fmt::format("Cannot open query to {}|{}", display, Error.what()));
}

bool TOracleDataReader::CheckColumns(const db::TDbQuery& Probe) {
  return TSqlDataReader::CheckColumns(Probe) && CheckMappedColumns(Probe, TColumnNameForm::Unquoted);
}

bool TOracleDataReader::FieldIsColumn(const std::string& FieldName, const std::string& ColumnName) const {
  // A column of more than 22 characters read as a number has its alias cut: the cut alias still
  // names it, or the column would be lost and its table not compared.
  return TSqlDataReader::FieldIsColumn(FieldName, ColumnName) ||
         (ColumnName.size() > 22 && FieldName == NumberAlias(ColumnName));
}

TFieldPlan TOracleDataReader::PlanField(const db::TFieldDef& Field) const {
  if (Field.Name.starts_with("__LNum__"))
    return NumberTextPlan();
  const int sql_type = std::atoi(Field.NativeType.c_str());
  TFieldPlan fixed = WideTextPlan();
  fixed.FixedChar = true;
  switch (Field.DataType) {
  case TFieldType::ftFixedChar:
  case TFieldType::ftFixedWideChar: return fixed;
  case TFieldType::ftMemo:
  case TFieldType::ftWideMemo:
  case TFieldType::ftOraClob: return WideTextPlan(/*Large=*/true);
  case TFieldType::ftSmallint: return SignedPlan(2);
  case TFieldType::ftInteger: return SignedPlan(4);
  case TFieldType::ftLargeint: return SignedPlan(8);
  case TFieldType::ftFloat:
    if (sql_type == kSqlNumeric || sql_type == kSqlDecimal)
      return NumberTextPlan();
    return FloatPlan(sql_type == kSqlReal ? 4 : 8);
  case TFieldType::ftDate:
  case TFieldType::ftTime:
  case TFieldType::ftDateTime:
  case TFieldType::ftTimeStamp:
  case TFieldType::ftOraTimeStamp:
  case TFieldType::ftTimeStampOffset: return TemporalTextPlan();
  default: break;
  }
  if (db::IsBinaryFieldType(Field.DataType))
    return BinaryPlan();
  TFieldPlan text = WideTextPlan();
  return text;
}

} // namespace orv
