#include "datacompare/mysql_data_reader.h"

#include "datacompare/dc_text.h"
#include "core/text_compare.h"
#include "project/dc_tables.h"

#include <fmt/format.h>

namespace orv {

using DCText::InList;
using DCText::LowerTrimmed;

namespace {

using db::TFieldType;

// MYSQL_TYPE_* codes as the driver reports them.
enum : int {
  kDecimal = 0, kTiny = 1, kShort = 2, kLong = 3, kFloat = 4, kDouble = 5, kTimestamp = 7, kLongLong = 8,
  kInt24 = 9, kDate = 10, kTime = 11, kDateTime = 12, kYear = 13, kNewDate = 14, kBit = 16, kJson = 245,
  kNewDecimal = 246, kTinyBlob = 249, kMediumBlob = 250, kLongBlob = 251, kBlob = 252, kString = 254,
  kGeometry = 255
};

bool IsUnsignedType(TFieldType Type) {
  return Type == TFieldType::ftByte || Type == TFieldType::ftWord || Type == TFieldType::ftLongWord ||
         Type == TFieldType::ftLargeUint;
}

} // namespace

bool TMySQLDataReader::KnownStrTypes(uint8_t ValType) const {
  switch (ValType) {
  case 1: case 2: case 3: case 4: case 31: case 32: case 33: case 34: case 39:
    return true;
  default:
    return false;
  }
}

std::string TMySQLDataReader::QuoteName(const std::string& Name) const {
  return db::QuoteIdentifierFor(db::TDbProvider::dpMySQL, Name);
}

bool TMySQLDataReader::IsCharBase(const std::string& Base) const {
  return InList(",char,varchar,tinytext,text,mediumtext,longtext,enum,set,", LowerTrimmed(Base));
}

bool TMySQLDataReader::PartnerIsStrict() const {
  return ConvertTo == TCvtTo::cvtSQLSvr || ConvertTo == TCvtTo::cvtOracle;
}

std::string TMySQLDataReader::DefaultItem(TDCColumn& Column) {
  const std::string name = Col(Column);
  const bool other_is_strict = PartnerIsStrict();
  if (other_is_strict && InList(",dec,decimal,numeric,fixed,", BaseType(Column))) {
    const std::string cast = fmt::format("CAST({} AS CHAR(40)) AS {}", QuoteName(name), QuoteName("__LNum__" + name));
    SetCvt(Column, cast);
    return cast;
  }
  // The server prints a FLOAT with six digits, which would make 1 and 1.0000001 the same value;
  // widened to a double it comes exactly.
  if (LowerTrimmed(BaseType(Column)) == "float")
    return fmt::format("CAST({} AS DOUBLE) AS {}", QuoteName(name), QuoteName(name));
  return QuoteName(name);
}

std::string TMySQLDataReader::KeyOrderItem(const TDCColumn& Column) const {
  const std::string quoted = QuoteName(Col(Column));
  // A value kept as its text (a date or time, a UUID, an address) is ordered by that text, as
  // the comparer orders it: the server orders negative times, UUIDs and addresses otherwise.
  if (!IsCharBase(BaseType(Column)) && !KeyComparedAsText(Column))
    return quoted;
  // Code point order whatever the column's own collation, as the comparer orders: the UTF-8
  // bytes in hexadecimal, for the server's sort key pads a string with zero bytes, so that a
  // value ending in NUL ties with the value without it. A CHAR sorts as it is read, without the
  // blanks that pad it where it is stored (a value ending in a tab would sort after the value
  // without it).
  const std::string read = LowerTrimmed(BaseType(Column)) == "char" ? "RTRIM(" + quoted + ")" : quoted;
  std::string value = "CONVERT(" + read + " USING utf8mb4)";
  if (IgnoreKeyCase())
    value = "LOWER(" + value + ")";
  return "HEX(" + value + ")";
}

std::string TMySQLDataReader::BuildSelectSQL(bool ForColumnCheck) {
  return OrderedSelectSQL("", "", ForColumnCheck ? " LIMIT 1" : "");
}

std::vector<std::string> TMySQLDataReader::SessionStatements() const {
  // The server sorts a string by its first max_sort_length bytes (1,024 by default) and leaves
  // longer ones that agree so far in any order: a key column's values (plain strings, at most
  // the 65,535 bytes of a row, twice as many in hexadecimal) are sorted whole. Large objects
  // are never key columns.
  return {"SET SESSION TRANSACTION READ ONLY", "SET time_zone = '+00:00'", "SET NAMES utf8mb4",
          "SET SESSION max_sort_length = 131072"};
}

std::optional<int64_t> TMySQLDataReader::EstimateRowCount() {
  const std::string owner = OwnerName();
  if (owner.empty())
    return QueryCount(
        "SELECT TABLE_ROWS FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?",
        {TableName()});
  return QueryCount("SELECT TABLE_ROWS FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ?",
                    {owner, TableName()});
}

TFieldPlan TMySQLDataReader::PlanField(const db::TFieldDef& Field) const {
  if (Field.Name.starts_with("__LNum__"))
    return NumberTextPlan();
  const int type = std::atoi(Field.NativeType.c_str());
  const bool is_unsigned = IsUnsignedType(Field.DataType);
  auto integer = [&](int Bytes) { return is_unsigned ? UnsignedPlan(Bytes) : SignedPlan(Bytes); };
  switch (type) {
  case kTiny: return integer(1);
  case kShort: return integer(2);
  case kYear: return SignedPlan(2);
  case kInt24:
  case kLong: return integer(4);
  // Shown as signed, code 14 would turn values above 2^63 negative: the text keeps them.
  case kLongLong: return is_unsigned ? NumberTextPlan() : SignedPlan(8);
  case kBit: return UnsignedPlan(8);
  case kFloat: return FloatPlan(4);
  case kDouble: return FloatPlan(8);
  case kDecimal:
  case kNewDecimal: return NumberTextPlan();
  case kTimestamp:
  case kDateTime: {
    TFieldPlan plan = TemporalTextPlan();
    plan.ZeroDateAsDayZero = PartnerIsStrict();
    return plan;
  }
  case kDate:
  case kTime:
  case kNewDate: return TemporalTextPlan();
  case kGeometry: return BinaryPlan();
  case kJson: return WideTextPlan(/*Large=*/true);  // a JSON text is kept as the server wrote it
  default: break;
  }
  if (db::IsBinaryFieldType(Field.DataType))
    return BinaryPlan();
  if (type == kTinyBlob || type == kMediumBlob || type == kLongBlob || type == kBlob) {
    TFieldPlan plan = WideTextPlan(/*Large=*/true);
    plan.CrBeforeLoneLf = PartnerIsStrict();
    return plan;
  }
  TFieldPlan plan = WideTextPlan();
  plan.FixedChar = type == kString;
  return plan;
}

} // namespace orv
