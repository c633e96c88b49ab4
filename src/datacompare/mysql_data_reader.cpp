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

bool TMySQLDataReader::ValidateConnection() {
  if (!TSqlDataReader::ValidateConnection())
    return false;
  const std::string version = LowerCaseAscii(FDB->ServerVersionText());
  FBinaryCollation = version.find("mariadb") != std::string::npos || FDB->ServerVersion().Major < 8
                         ? "utf8mb4_nopad_bin"
                         : "utf8mb4_0900_bin";
  return true;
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
  if (!IsCharBase(BaseType(Column)))
    return quoted;
  // Code point order whatever the column's own collation: the comparer orders so too.
  std::string value = "CONVERT(" + quoted + " USING utf8mb4)";
  if (IgnoreKeyCase())
    value = "LOWER(" + value + ")";
  return value + " COLLATE " + FBinaryCollation;
}

std::string TMySQLDataReader::BuildSelectSQL(bool ForColumnCheck) {
  return OrderedSelectSQL("", "", ForColumnCheck ? " LIMIT 1" : "");
}

std::vector<std::string> TMySQLDataReader::SessionStatements() const {
  return {"SET SESSION TRANSACTION READ ONLY", "SET time_zone = '+00:00'", "SET NAMES utf8mb4"};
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
