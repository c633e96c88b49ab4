/*
 * Builds the SELECT that reads one side of a comparison from SQL Server and decides how each
 * returned field is decoded. DefaultItem and PlanField form a pair: the first gives a converted
 * column an alias starting with __LNum__ or turns a sql_variant into tagged text, and the second
 * recognises these by field name before it looks at the driver's type. KeyOrderItem makes the
 * server sort text keys in the order the comparer expects.
 */
#include "datacompare/sqlsvr_data_reader.h"

#include "datacompare/dc_text.h"
#include "core/text_compare.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"

#include <fmt/format.h>

namespace orv {

using DCText::InList;
using DCText::Trimmed;

namespace {

using db::TFieldType;

// ODBC SQL types whose values are exact numbers, and the single-precision one.
constexpr int kSqlNumeric = 2, kSqlDecimal = 3, kSqlReal = 7;

} // namespace

bool TSQLSvrDataReader::KnownStrTypes(uint8_t ValType) const {
  switch (ValType) {
  case 1: case 2: case 3: case 4: case 32: case 33: case 34: case 39:
    return true;
  default:
    return false;
  }
}

std::string TSQLSvrDataReader::QuoteName(const std::string& Name) const {
  return db::QuoteIdentifierFor(db::TDbProvider::dpSQLServer, Name);
}

bool TSQLSvrDataReader::IsCharBase(const std::string& Base) const {
  return InList(",char,nchar,varchar,nvarchar,sysname,", LowerCaseAscii(Trimmed(Base)));
}

std::string TSQLSvrDataReader::DefaultItem(TDCColumn& Column) {
  const std::string name = Trimmed(Col(Column));
  const std::string base = BaseType(Column);
  const char* as = IsTgt ? "as" : "AS";
  auto cast_to = [&](int Length) {
    // The alias carries the conversion to PlanField: a numeric column Price is selected as
    // CAST([Price] AS varchar(40)) under the name [__LNum__Price]. Changing the prefix here means
    // changing it there as well.
    const std::string cast =
        fmt::format("CAST({} {} varchar({})) as {}", QuoteName(name), as, Length, QuoteName("__LNum__" + name));
    // Kept as the column's conversion: the next run finds it and uses it as it is.
    SetCvt(Column, cast);
    return cast;
  };
  if (InList(",numeric,decimal,datetime2,datetimeoffset,time,", base))
    return cast_to(40);
  if (base.empty() && InList(",geography,geometry,hierarchyid,", TypeText(Column)))
    return cast_to(120);
  if (LowerCaseAscii(base) == "sql_variant") {
    // One field that carries the variant's base type in front of its text.
    const std::string q = QuoteName(name);
    // The base type goes in front of the text, so an int 5 arrives as "int:5". Binary content is
    // converted with style 1, which gives 0x and hex digits, and temporal content with style 121,
    // the year-first form. The item keeps the column's own name, by which PlanField finds it.
    const std::string kind = "SQL_VARIANT_PROPERTY(" + q + ",'BaseType')";
    return fmt::format("CASE WHEN {0} IS NULL THEN NULL ELSE CAST({1} AS nvarchar(128)) + N':' + CASE WHEN {1} IN "
                       "('binary','varbinary') THEN CONVERT(nvarchar(max), CAST({0} AS varbinary(8000)), 1) WHEN {1} "
                       "IN ('datetime','datetime2','smalldatetime','date','time','datetimeoffset') THEN "
                       "CONVERT(nvarchar(4000), {0}, 121) ELSE CAST({0} AS nvarchar(4000)) END END AS {0}",
                       q, kind);
  }
  return QuoteName(name);
}

std::string TSQLSvrDataReader::KeyOrderItem(const TDCColumn& Column) const {
  const std::string quoted = QuoteName(Col(Column));
  // SQL Server accepts COLLATE on character expressions only, so other key columns are ordered as
  // they are.
  if (!IsCharBase(BaseType(Column)))
    return quoted;
  // BIN2 orders by code point, as the comparer does; NULLs sort first on SQL Server.
  return (IgnoreKeyCase() ? "LOWER(" + quoted + ")" : quoted) + " COLLATE Latin1_General_BIN2";
}

std::string TSQLSvrDataReader::BuildSelectSQL(bool ForColumnCheck) {
  // One row is enough to learn the columns. NOLOCK lets the read go on without waiting for
  // writers' row locks.
  return OrderedSelectSQL(ForColumnCheck ? "TOP 1 " : "", " WITH (NOLOCK)", "");
}

// In sysindexes a table has either a heap entry with indid 0 or a clustered index entry with indid
// 1, so the filter finds one row and leaves out the nonclustered indexes.
std::optional<int64_t> TSQLSvrDataReader::EstimateRowCount() {
  // A table missing from sysindexes still has a total: 0.
  return QueryCount("select rows from sysindexes where id=OBJECT_ID(?) and indid < 2",
                    {QualifiedName(OwnerName(), TableName())})
      .value_or(0);
}

bool TSQLSvrDataReader::CheckColumns(const db::TDbQuery& Probe) {
  return TSqlDataReader::CheckColumns(Probe) && CheckMappedColumns(Probe, TColumnNameForm::AsStored);
}

TFieldPlan TSQLSvrDataReader::PlanField(const db::TFieldDef& Field) const {
  // A native type that is not a number gives 0, which equals none of the ODBC codes tested below.
  const int sql_type = std::atoi(Field.NativeType.c_str());
  if (Field.Name.starts_with("__LNum__")) {
    // The prefix is eight characters long, so "__LNum__Price" gives "Price". The column's base
    // type then separates the date-time types from the rest, which are planned as number text.
    const std::string name = Field.Name.substr(8);
    const TDC_Columns& columns = FTableItem->MappedCols();
    for (int index = 0; index < columns.Count(); ++index)
      if (Trimmed(Col(*columns.Items(index))) == name &&
          InList(",datetime2,datetimeoffset,time,", BaseType(*columns.Items(index))))
        return TemporalTextPlan();
    return NumberTextPlan();
  }
  // A sql_variant arrives as the tagged text its select item makes, whatever type the driver names.
  const TDC_Columns& mapped = FTableItem->MappedCols();
  for (int index = 0; index < mapped.Count(); ++index)
    if (Trimmed(Col(*mapped.Items(index))) == Field.Name && LowerCaseAscii(BaseType(*mapped.Items(index))) == "sql_variant")
      return VariantPlan();
  // Prepared ahead of the switch for the two fixed-width cases, which differ from ordinary wide
  // text by this flag alone.
  TFieldPlan fixed = WideTextPlan();
  fixed.FixedChar = true;
  switch (Field.DataType) {
  case TFieldType::ftVariant: return VariantPlan();
  case TFieldType::ftFixedChar:
  case TFieldType::ftFixedWideChar: return fixed;
  case TFieldType::ftMemo:
  case TFieldType::ftWideMemo: return WideTextPlan(/*Large=*/true);
  case TFieldType::ftSmallint: return SignedPlan(2);
  case TFieldType::ftInteger: return SignedPlan(4);
  case TFieldType::ftLargeint: return SignedPlan(8);
  case TFieldType::ftByte: return UnsignedPlan(1);
  case TFieldType::ftBoolean: return BooleanPlan();
  case TFieldType::ftFloat:
    // The driver layer can report numeric and decimal as ftFloat. Reading them as text keeps
    // digits that a double would round away; real is planned with 4 bytes and float with 8.
    if (sql_type == kSqlNumeric || sql_type == kSqlDecimal)
      return NumberTextPlan();
    return FloatPlan(sql_type == kSqlReal ? 4 : 8);
  case TFieldType::ftDate:
  case TFieldType::ftTime:
  case TFieldType::ftDateTime:
  case TFieldType::ftTimeStampOffset: return TemporalTextPlan();
  default: break;
  }
  // Binary types are tested after the switch, and whatever is still unmatched is read as wide
  // text.
  if (db::IsBinaryFieldType(Field.DataType))
    return BinaryPlan();
  return WideTextPlan();
}

} // namespace orv
