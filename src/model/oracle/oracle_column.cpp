/*
 * Gives an Oracle column its size text, its place in a sort and its values when it is copied from
 * a MySQL or SQL Server column. In a copy, TransStr and TransInt receive one property at a time
 * and branch on the source's dialect. The type has to come first, because it fills OrgDataType and
 * DataMapItem, which the later size, precision and default steps read. SetTableView belongs at the
 * end, as it reworks the type and default that those calls left.
 */
#include "model/oracle/oracle_column.h"

#include "model/oracle/oracle_conversion.h"
#include "model/translator_services.h"

#include "core/text_compare.h"
#include "core/utility_helper.h"

#include <algorithm>

#include <fmt/format.h>

namespace orv {

using namespace OracleConversion;

// A number such as 0, -1 or 2.5, without quotes or calls.
static bool IsPlainNumber(std::string_view Text) {
  if (!Text.empty() && (Text[0] == '-' || Text[0] == '+'))
    Text.remove_prefix(1);
  bool digit = false, point = false;
  for (char c : Text) {
    if (c >= '0' && c <= '9')
      digit = true;
    else if (c == '.' && !point)
      point = true;
    else
      return false;
  }
  return digit;
}

// DATE, TIMESTAMP in each of its forms, and the INTERVAL types.
static bool IsOracleDateType(const std::string& Type) {
  return StartsText("date", Type) || StartsText("timestamp", Type) ||
         StartsText("interval", Type);
}

static bool InCommaList(const std::string& Type, std::string_view List) {
  // List must start and end with a comma. The commas put round Type make it match whole entries,
  // so char is not found inside nchar. Case counts, so callers pass the type in lower case.
  return std::string(List).find("," + Type + ",") != std::string::npos;
}

ORV_IMPLEMENT_DIALECT_CLASS(TOracleColumn, TOrigin::tdboOracle)
void TOracleColumn::DeclareProperties(TClassBuilder<TOracleColumn>& B) {
  using C = TOracleColumn;
  B.Field("UDTOwner", &C::UDTOwner);
  B.Field("DefaultValue", &C::DefaultValue).CompareAs(TCompareKind::ckMappedDefault);
  B.Field("SizeType", &C::SizeType);
  B.Field("DataTypeMod", &C::DataTypeMod);
  B.Field("VirtualColumn", &C::VirtualColumn);
  B.Field("HiddenColumn", &C::HiddenColumn);
  B.Field("NestTable", &C::NestTable);
  B.Field("NestReturnType", &C::NestReturnType);
  B.Field("Substitutable", &C::Substitutable);
  B.Field("SubsValue", &C::SubsValue);
  B.Field("ConsTypeOwner", &C::ConsTypeOwner);
  B.Field("ConsTypeName", &C::ConsTypeName);
  B.Field("ConsTypeOnly", &C::ConsTypeOnly);
  B.Field("RowID", &C::RowID);
  B.Field("Scoped", &C::Scoped);
  B.Field("ScopedOwner", &C::ScopedOwner);
  B.Field("ScopedName", &C::ScopedName);
  // Lob and VArray go through accessors because the column owns both through unique pointers. Raw
  // and DataMapItem are not declared, as they only carry values between conversion steps.
  B.Prop("Lob", &C::Lob, &C::SetLob);
  B.Prop("VArray", &C::VArray, &C::SetVArray);
  B.NotComparedWhen("DefaultValue", &TColumn::InAzureTable);
}

TOracleColumn::~TOracleColumn() = default;

// The data type, Precision and Scale must be set before this call, since the text is built from
// them; a later change to one of them needs another call. A type that matches no branch ends with
// an empty size. For number, 10 and 2 give "10, 2", 10 alone gives "10" and a scale of 2 alone
// gives "*, 2".
void TOracleColumn::SetRawSize(int32_t Value) {
  FRawSize = Value;
  FSize.clear();
  const std::string type = LowerCaseAscii(GetDataType());
  if (InCommaList(type, ",char,nchar,nvarchar2,varchar,varchar2,")) {
    FSize = std::to_string(Value);
  } else if (type == "number") {
    // -99 is the loader's mark for a precision or scale the catalog did not give.
    if (Precision != -99 && Scale != -99)
      FSize = fmt::format("{}, {}", Precision, Scale);
    else if (Precision != -99)
      FSize = std::to_string(Precision);
    else if (Scale != -99)
      FSize = fmt::format("*, {}", Scale);
  } else if (InCommaList(type, ",rowid,urowid,universal rowid,")) {
  } else if (type == "float") {
    if (Precision != 126) // FLOAT's default precision goes unwritten
      FSize = std::to_string(Precision);
  } else if (InCommaList(type,
                         ",timestamp,timestamp with time zone,timestamp with local time zone,")) {
    FSize = std::to_string(Scale);
  } else if (type == "raw") {
    // A length that RawSizeFromSQLServer found wins over the one passed in: with Raw at 2000 and
    // Value at 16, both the raw size and the text become 2000.
    if (Raw != 0)
      FRawSize = Raw;
    FSize = std::to_string(FRawSize);
  }
  FBaseSize = FSize;
}

bool TOracleColumn::ColIsDataScriptable() const {
  if (!TColumn::ColIsDataScriptable())
    return false;
  // One of these marks is enough to keep a column out of data scripts: a scoped reference,
  // object-type details, nested-table or VARRAY storage, or being hidden.
  if (!ScopedName.empty() || ModelText::Trimmed(SubsValue) == "N" || !NestTable.empty() ||
      !UDTOwner.empty() || HiddenColumn || FVArray)
    return false;
  return !SameText(GetDataType(), "BFILE");
}

bool TOracleColumn::AvailForDC() const { return !Hidden && SubsValue != "N"; }

int TOracleColumn::SortColumn(const TObject* Item1, const TObject* Item2) {
  // An item that is null or no TOracleColumn casts to null and sorts as a visible column at
  // position 0.
  const auto* a = dynamic_cast<const TOracleColumn*>(Item1);
  const auto* b = dynamic_cast<const TOracleColumn*>(Item2);
  const bool a_hidden = a && a->HiddenColumn;
  const bool b_hidden = b && b->HiddenColumn;
  if (a_hidden != b_hidden)
    return a_hidden ? 1 : -1;
  if (a_hidden)
    return AnsiCompareText(a->ColName, b->ColName);
  const int pa = a ? a->ColPos : 0;
  const int pb = b ? b->ColPos : 0;
  return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

// The fractional digits of a MySQL datetime(n) or time(n); 0 for none.
static int MySQLFractionDigits(const std::string& Type) {
  const std::string type = LowerCaseAscii(Type);
  // The opening bracket is part of the match, so timestamp(3) is not taken for time(3), and a bare
  // datetime gives 0.
  for (const char* base : {"datetime(", "time("}) {
    const std::string head = base;
    if (type.rfind(head, 0) != 0)
      continue;
    const size_t close = type.find(')', head.size());
    if (close == std::string::npos || close == head.size())
      return 0;
    const std::string digits = type.substr(head.size(), close - head.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos)
      return 0;
    // Nine digits are the most that Oracle's TIMESTAMP takes: datetime(6) gives 6 and datetime(12)
    // gives 9.
    return std::min(9, std::stoi(digits));
  }
  return 0;
}

void TOracleColumn::SetTableView(TObject* TableViewObject, TObject* OriginalObject) {
  TColumn::SetTableView(TableViewObject, OriginalObject);
  // Oracle's DATE holds whole seconds: a MySQL datetime(n) or time(n) keeps its fraction only
  // as TIMESTAMP(n).
  if (IsMySQL(OriginalObject) && SameText(GetDataType(), "date"))
    if (const int digits = MySQLFractionDigits(OrgDataType); digits > 0) {
      // SizeType is emptied because byte or character lengths mean nothing for a timestamp. The
      // type and Scale have to be set before SetRawSize, which builds the text from them:
      // datetime(3) ends as timestamp with size "3".
      SetDataType("timestamp");
      BaseType = "timestamp";
      SizeType.clear();
      Scale = digits;
      SetRawSize(8);
    }
  if (!TableViewObject || !OriginalObject || DefaultValue.empty())
    return;
  if (IsMySQL(OriginalObject))
    DefaultValue = CvtForDefault(DefaultValue, TProcessStyle::psMySQL, TProcessStyle::psOracle);
  else if (IsSQLServer(OriginalObject))
    DefaultValue = CvtForDefault(DefaultValue, TProcessStyle::psSQLServer, TProcessStyle::psOracle);
}

std::string TOracleColumn::TransCollation(const std::string& Value) {
  // Called for its effect on the type as well as for its result. A char column of raw size 10 with
  // a utf8 collation becomes nchar with size "20"; a second call finds nchar and doubles nothing.
  const std::string type = LowerCaseAscii(GetDataType());
  if ((ContainsText(Value, "ucs2") || ContainsText(Value, "utf8")) &&
      (type == "char" || type == "varchar")) {
    // Unicode text needs national character types, which count two bytes a character.
    SetDataType("n" + GetDataType());
    if (BaseType != GetDataType())
      BaseType = GetDataType();
    SetRawSize(RawSize() * 2);
  }
  // The binary form is tested first and decides whatever the name ends with. After that only the
  // text behind the last underscore counts: utf8mb4_0900_as_cs gives the CS_AI name and
  // utf8_general_ci the CI_AI one.
  if (ContainsText(Value, "_bin2"))
    return "Latin1_General_CS_AS";
  const size_t last = Value.rfind('_');
  if (last != std::string::npos && SameText(Value.substr(last + 1), "cs"))
    return "Latin1_General_CS_AI";
  return "Latin1_General_CI_AI";
}

// MySQL's now(), current_timestamp() and localtimestamp(n) in the form Oracle takes:
// CURRENT_TIMESTAMP, with the precision when one is given; empty for any other text.
static std::string OracleNow(const std::string& Value) {
  std::string text = LowerCaseAscii(Value);
  std::erase(text, ' ');
  for (const std::string name : {"current_timestamp", "now", "localtimestamp"}) {
    if (text.rfind(name, 0) != 0)
      continue;
    const std::string rest = text.substr(name.size());
    if (rest == "()" || (rest.empty() && name != "now"))
      return "CURRENT_TIMESTAMP";
    // The first non-digit after the opening bracket must be the closing one. So now(6) gives
    // CURRENT_TIMESTAMP(6), while text with an ON UPDATE clause behind it gives nothing.
    if (rest.size() > 2 && rest.front() == '(' && rest.back() == ')' &&
        rest.find_first_not_of("0123456789", 1) == rest.size() - 1)
      return "CURRENT_TIMESTAMP" + rest;
  }
  return {};
}

// A MySQL bit literal (b'0101', B'1', 0b11) as the RAW value Oracle takes: HEXTORAW of its
// bytes; empty for any other text.
static std::string OracleRawOfBitLiteral(const std::string& Value) {
  std::string_view digits = Value;
  if (digits.size() >= 3 && (digits[0] == 'b' || digits[0] == 'B') && digits[1] == '\'' && digits.back() == '\'')
    digits = digits.substr(2, digits.size() - 3);
  else if (digits.size() >= 3 && digits[0] == '0' && digits[1] == 'b')
    digits = digits.substr(2);
  else
    return {};
  // Sixty-four digits just fill the integer below; with more, the leading ones would be shifted
  // out.
  if (digits.empty() || digits.size() > 64 || digits.find_first_not_of("01") != std::string_view::npos)
    return {};
  uint64_t bits = 0;
  for (const char digit : digits)
    bits = bits << 1 | static_cast<uint64_t>(digit - '0');
  // The digit count is rounded up to whole bytes: b'0101' has 4 and gives HEXTORAW('05'),
  // b'100000001' has 9 and gives HEXTORAW('0101').
  const size_t bytes = std::max<size_t>(1, (digits.size() + 7) / 8);
  std::string hex;
  for (size_t index = bytes; index-- > 0;)
    hex += fmt::format("{:02X}", (bits >> (8 * index)) & 0xFF);
  return "HEXTORAW('" + hex + "')";
}

std::string TOracleColumn::TransFromMySQL(const std::string& Value, const std::string& PropName,
                                          TDataMapList* FuncMapList) {
  if (PropName == "DataType") {
    // The source type is kept because SetTableView reads the fraction digits from it, and the map
    // row because RawSizeFromMySQL needs it. A type without a row keeps its own name in lower
    // case.
    OrgDataType = Value;
    DataMapItem = MapSrc(FuncMapList, Value);
    SetDataType(LowerCaseAscii(DataMapItem ? DataMapItem->NewName : Value));
    return GetDataType();
  }
  if (PropName == "DefaultValue" && !Value.empty()) {
    const std::string base = LowerCaseAscii(BaseType);
    std::string result = Value;
    if (InCommaList(base, ",char,varchar,")) {
      result = "N" + Value;
    } else if (InCommaList(base, ",datetime,date,time,timestamp,year,")) {
      // Oracle dates have no month or day zero, so MySQL's zero dates turn into a fixed real date.
      if (Value == "'0000-00-00 00:00:00'" || Value == "'0000-00-00'")
        result = "'1899-12-30'";
      // Oracle refuses now() and current_timestamp() with empty parentheses.
      else if (const std::string now = OracleNow(Value); !now.empty())
        result = now;
    } else if (SameText(Value, "CURRENT_TIMESTAMP")) {
      result.clear();
    } else if (base == "bit") {
      // A bit column becomes RAW, which takes no MySQL bit literal.
      if (const std::string raw = OracleRawOfBitLiteral(Value); !raw.empty())
        result = raw;
    }
    // Whole-number and bit defaults end up in two pairs of brackets, so 5 becomes ((5)); others
    // get one, as in (N'abc').
    if (InCommaList(base, ",tinyint,smallint,int,integer,mediumint,bit,bigint,"))
      result = "(" + result + ")";
    // Defaults are kept in the bracketed form that SQL Server gives them.
    if (!result.empty())
      result = "(" + result + ")";
    return result;
  }
  if (PropName == "Collation" && !Value.empty())
    return TransCollation(Value);
  if (PropName == "SizeType")
    return "BYTE";
  if (PropName == "IdentitySettings" && Identity)
    return "(1,1)";
  return Value;
}

std::string TOracleColumn::TransFromSQLServer(const std::string& Value, const std::string& PropName,
                                              const TObject* ObjClass, TDataMapList* FuncMapList) {
  if (PropName == "ColName")
    return FixedQuoted(*this, Value, FuncMapList);
  if (PropName == "DataType") {
    OrgDataType = Value;
    // The type goes back unmapped, because the BaseType step does the mapping. A computed source
    // column is marked hidden and brings its expression along.
    if (const auto* source = dynamic_cast<const TColumn*>(ObjClass); source && source->Computed) {
      HiddenColumn = true;
      Computed = source->Computed;
      SetComputedValue(source->ComputedValue());
    }
    return Value;
  }
  if (PropName == "BaseType") {
    // With no base type given, the type stored by the DataType step is used, so that step has to
    // come first.
    const std::string type = Value.empty() ? OrgDataType : Value;
    DataMapItem = MapSrc(FuncMapList, type);
    SetDataType(UpperCaseAscii(DataMapItem ? DataMapItem->NewName : type));
    // Only a type reached through a map row gets CHAR, under which a length counts characters and
    // not bytes.
    if (DataMapItem && (SameText(GetDataType(), "char") || SameText(GetDataType(), "varchar2")))
      SizeType = "CHAR";
    return GetDataType();
  }
  if (PropName == "UDTOwner")
    return {};
  if (PropName == "DefaultValue" && !Value.empty()) {
    if (Value.find('[') != std::string::npos) // a bound default object
      return {};
    // The replacement expression yields a timestamp, so the column type is changed to match it.
    // Only datetime and datetime2 sources get it; for others the text goes back unchanged.
    if (ContainsText(Value, "utcdate")) {
      if (!SameText(OrgDataType, "datetime") && !SameText(OrgDataType, "datetime2"))
        return Value;
      SetDataType("TIMESTAMP");
      BaseType = "TIMESTAMP";
      return "SYS_EXTRACT_UTC(SYSTIMESTAMP)";
    }
    // The brackets come off before the number test, because IsPlainNumber turns down text that
    // holds one.
    std::string unwrapped = MappingParser2::UnwrapDefaultBrackets(Value, true);
    // SQL Server reads a plain number on a date column as days since 1900-01-01; Oracle refuses
    // it there (ORA-00932), so such a default does not carry over.
    if (IsPlainNumber(unwrapped) && IsOracleDateType(GetDataType()))
      return {};
    return unwrapped;
  }
  if (PropName == "Collation" && !Value.empty())
    return TransCollation(Value);
  if (PropName == "IdentitySettings") {
    Identity = false;
    return {};
  }
  return Value;
}

std::string TOracleColumn::TransStr(const std::string& Value, const std::string& PropName,
                                    const TObject* ObjClass, TDataMapList* FuncMapList) {
  // This result stands for a missing source, one of the same class or one of another dialect.
  // MySQL and SQL Server sources start again from Value.
  std::string result = TColumn::TransStr(Value, PropName, ObjClass, FuncMapList);
  if (!IsOtherClass(ObjClass, *this))
    return result;
  if (IsMySQL(ObjClass))
    return TransFromMySQL(Value, PropName, FuncMapList);
  if (IsSQLServer(ObjClass))
    return TransFromSQLServer(Value, PropName, ObjClass, FuncMapList);
  return result;
}

int32_t TOracleColumn::RawSizeFromMySQL(int32_t Value, const TObject *ObjClass,
                                        TDataMapList *FuncMapList) {
  int32_t result = SizeConversion(Value, "RawSize", ObjClass, DataMapItem ? &*DataMapItem : nullptr);
  return static_cast<int32_t>(MySQLRawSize(result, Value, FuncMapList && DataMapItem));
}

int32_t TOracleColumn::RawSizeFromSQLServer(int32_t Value, const TObject* ObjClass) {
  if (SameText(GetDataType(), "raw")) {
    // The length is kept in Raw, apart from the returned size, so that SetRawSize can prefer it. A
    // maximum in the map row replaces the source length, unless its text is no number.
    Raw = Value;
    if (DataMapItem && !DataMapItem->NewMaxSz.empty())
      Raw = ModelText::StrToIntDef(DataMapItem->NewMaxSz, Raw);
  } else if (DataMapItem && SameText(DataMapItem->NewName, "timestamp")) {
    SizeType = "timestamp(6)";
  }
  return SizeConversion(Value, "RawSize", ObjClass, DataMapItem ? &*DataMapItem : nullptr);
}

int64_t TOracleColumn::TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                                TDataMapList* FuncMapList) {
  const int64_t result = TColumn::TransInt(Value, PropName, ObjClass, FuncMapList);
  if (!IsOtherClass(ObjClass, *this))
    return result;
  const auto value = static_cast<int32_t>(Value);
  if (IsMySQL(ObjClass))
    return PropName == "RawSize" ? RawSizeFromMySQL(value, ObjClass, FuncMapList) : result;
  if (!IsSQLServer(ObjClass))
    return result;
  // A -2 in the map row means that the row sets no value, so the source's own precision or scale
  // stays.
  if (PropName == "Precision")
    return DataMapItem && DataMapItem->NewPrec != -2 ? DataMapItem->NewPrec : Value;
  if (PropName == "Scale")
    return DataMapItem && DataMapItem->NewScale != -2 ? DataMapItem->NewScale : Value;
  if (PropName == "RawSize")
    return RawSizeFromSQLServer(value, ObjClass);
  return result;
}

} // namespace orv
