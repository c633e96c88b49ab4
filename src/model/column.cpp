/*
 * Publishes column properties, orders columns and converts precision, scale and size between
 * dialects. SizeConversion handles one property per call; for RawSize it uses CharLengthRule for
 * Oracle lengths and ApplyMaxType for values beyond the map's limit. Conversions may also rewrite
 * FDataType, BaseType and SizeType, so a call does more than return a number. SetRawSize keeps the
 * number and its two texts in step.
 */
#include "model/column.h"

#include "model/data_map.h"
#include "model/model_text.h"
#include "model/table.h"

#include "core/text_compare.h"

namespace orv {

using ModelText::IsFromDialect;

ORV_IMPLEMENT_CLASS(TBaseColumn)
void TBaseColumn::DeclareProperties(TClassBuilder<TBaseColumn>& B) {
  B.Field("ColName", &TBaseColumn::ColName);
  B.Field("ColPos", &TBaseColumn::ColPos).NotCompared().CompareAs(TCompareKind::ckColumnPosition);
  B.Field("ID", &TBaseColumn::ID).NotCompared();
}

ORV_IMPLEMENT_CLASS(TColumn)
void TColumn::DeclareProperties(TClassBuilder<TColumn>& B) {
  B.Field("UDTType", &TColumn::UDTType).NotCompared();
  B.Prop("DataType", &TColumn::GetDataType, &TColumn::SetDataType);
  B.Field("BaseType", &TColumn::BaseType).NotCompared();
  B.ReadOnly("Size", &TColumn::Size);
  B.ReadOnly("BaseSize", &TColumn::BaseSize).NotCompared();
  B.Field("Precision", &TColumn::Precision);
  B.Field("Scale", &TColumn::Scale);
  // For a type such as int, a differing precision or scale is then not reported as a difference.
  B.NotComparedWhen("Precision", &TColumn::HasUnscaledType);
  B.NotComparedWhen("Scale", &TColumn::HasUnscaledType);
  B.FieldWithSetter("RawSize", &TColumn::FRawSize, &TColumn::SetRawSize).NotCompared();
  B.Field("Collation", &TColumn::Collation);
  B.Field("Identity", &TColumn::Identity);
  B.Field("IdentitySettings", &TColumn::IdentitySettings);
  B.Field("Nullable", &TColumn::Nullable);
}

// Size and BaseSize are published read-only, so assigning RawSize is what refreshes them; -1 gives
// the text "-1" in both.
void TColumn::SetRawSize(int32_t Value) {
  FRawSize = Value;
  FSize = std::to_string(Value);
  FBaseSize = FSize;
}

bool TColumn::HasUnscaledType() const {
  // Asked for every compared column: the type is looked up between the commas in place.
  static constexpr std::string_view kScaledTypes =
      ",datetime2,datetimeoffset,time,decimal,numeric,";
  // A hit counts only between two commas: "time" is first found inside "datetime2", where an "e"
  // precedes it, so the search moves on to the entry of its own. Starting at 1 keeps at - 1 in
  // range. Case matters here.
  for (size_t at = kScaledTypes.find(BaseType, 1); at != std::string_view::npos;
       at = kScaledTypes.find(BaseType, at + 1))
    if (kScaledTypes[at - 1] == ',' && at + BaseType.size() < kScaledTypes.size() &&
        kScaledTypes[at + BaseType.size()] == ',')
      return false;
  return true;
}

void TColumn::SetTableView(TObject* TableViewObject, TObject* OriginalObject) {
  // Without an original nothing is set, not even InTable.
  if (!TableViewObject || !OriginalObject)
    return;
  if (auto* table = dynamic_cast<TBaseTable*>(TableViewObject))
    InTable = table;
  // Compares the exact class name, so a descendant published under another name does not set the
  // flag.
  if (TableViewObject->ClassName() == "TSQLAzureTable")
    FAzureNoCompare = true;
  // Defaults copied from MySQL or Oracle pass through the default conversion of the SQL text
  // layer, which keeps the text as it is; nothing else is to be done here.
}

int TColumn::SortColumn(const TObject* Item1, const TObject* Item2) {
  const auto* a = dynamic_cast<const TColumn*>(Item1);
  const auto* b = dynamic_cast<const TColumn*>(Item2);
  const int pa = a ? a->ColPos : 0;
  const int pb = b ? b->ColPos : 0;
  // Compares instead of subtracting, which could overflow for positions of opposite sign.
  return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

int TColumn::SortColumnName(const TObject* Item1, const TObject* Item2) {
  const auto* a = dynamic_cast<const TColumn*>(Item1);
  const auto* b = dynamic_cast<const TColumn*>(Item2);
  if (!a || !b)
    return 0;
  return AnsiCompareText(a->ColName, b->ColName);
}

static bool IsNationalChar(const std::string& Type) {
  return SameText(Type, "nchar") || SameText(Type, "nvarchar");
}

int32_t TColumn::CharLengthRule(int32_t Value, const TObject* Other) const {
  if (!IsFromDialect(Other, TOrigin::tdboOracle))
    return Value;
  const auto* other = dynamic_cast<const TColumn*>(Other);
  const bool char_semantics = other && SameText(other->SizeType, "char");
  // National types are widened even when the Oracle column does not use character semantics.
  if (!char_semantics && !IsNationalChar(BaseType))
    return Value;
  // Oracle counts characters; a character may take up to four bytes.
  const int64_t bytes = int64_t{Value} * 4;
  // For nvarchar, 1000 gives 4000 and is kept, while 1001 gives 4004 and becomes -1. For varchar
  // the last length kept is 2000. The 64-bit product keeps a large Value from overflowing before
  // these tests.
  if (IsNationalChar(BaseType) && bytes > 4000)
    return -1;
  if (SameText(BaseType, "varchar") && bytes > 8000)
    return -1;
  return static_cast<int32_t>(bytes);
}

int32_t TColumn::ApplyMaxType(int32_t Value, const TObject* Other, const TDataItemMap& Map) {
  // The new type goes in first because CharLengthRule below reads BaseType and must apply the
  // limit of the new type, not the old one.
  if (!Map.NewMaxType.empty()) {
    FDataType = Map.NewMaxType;
    BaseType = Map.NewMaxType;
    const bool oracle_char = SameText(Map.NewMaxType, "nvarchar2") ||
                             SameText(Map.NewMaxType, "varchar2");
    SizeType = oracle_char ? "CHAR" : "";
  }
  int32_t size = 0;
  // A NewMaxSz of "-2" derives the size from Value; other texts are taken as the number itself, or
  // 0 when they are not numeric.
  if (!Map.WantSize)
    size = 0;
  else if (Map.NewMaxSz == "-2")
    size = CharLengthRule(Value, Other);
  else if (Value == -1)
    size = 0;
  else
    size = ModelText::StrToIntDef(Map.NewMaxSz, 0);
  SetRawSize(size);
  return size;
}

// The longest value of an ENUM or SET list, counted as written: its quotes and doubled
// quotes count, and a comma or parenthesis inside a quoted value belongs to that value.
static size_t LongestListValue(std::string_view Type) {
  // For enum('a','bcd') the values count 3 and 5 with their quotes, so the result is 5. A type
  // without a parenthesis gives 0.
  const size_t open = Type.find('(');
  if (open == std::string_view::npos)
    return 0;
  size_t longest = 0, length = 0;
  bool quoted = false;
  for (size_t i = open + 1; i < Type.size(); ++i) {
    const char c = Type[i];
    if (quoted) {
      ++length;
      // The escaped character is counted and skipped, so that \' does not end the value.
      if (c == '\\' && i + 1 < Type.size()) {
        ++length;
        ++i;
      } else if (c == '\'') {
        if (i + 1 < Type.size() && Type[i + 1] == '\'') {
          ++length;
          ++i;
        } else {
          quoted = false;
        }
      }
    } else if (c == '\'') {
      quoted = true;
      ++length;
    } else if (c == ',' || c == ')') {
      longest = std::max(longest, length);
      length = 0;
      if (c == ')')
        return longest;
    } else if (c != ' ') {
      ++length;
    }
  }
  // Reached only when no closing parenthesis was found; the value still being counted must take
  // part too.
  return std::max(longest, length);
}

int64_t TColumn::MySQLRawSize(int64_t Sized, int64_t Value, bool Mapped) {
  int64_t result = Sized;
  const std::string org = UpperCaseAscii(OrgDataType);
  // Upper case serves only to recognise the type; the list itself is measured as loaded. A longest
  // value of 5 gives 10.
  if (org.find("ENUM") != std::string::npos || org.find("SET") != std::string::npos)
    result = static_cast<int64_t>(2 * LongestListValue(OrgDataType));
  else if (!Mapped)
    result = Value <= 32000 ? Value : -1;
  // This chain runs last and can replace the size found above. The datetime, date and time
  // branches set only Precision and Scale and leave the size alone.
  if (ContainsText(OrgDataType, "bit(")) {
    result = Precision;
  } else if (BaseType == "datetime2") {
    Precision = 27;
    Scale = 7;
    result = 8;
  } else if (BaseType == "datetime") {
    Precision = 23;
    Scale = 3;
  } else if (BaseType == "date") {
    Precision = 10;
    Scale = 0;
  } else if (BaseType == "time") {
    Precision = 16;
    Scale = 7;
  } else if (BaseType == "timestamp") {
    Precision = 0;
    Scale = 0;
    result = 8;
  }
  return result;
}

int32_t TColumn::SizeConversion(int32_t Value, const std::string& PropName,
                                const TObject* ObjClass, const TDataItemMap* DataMapItem) {
  int32_t result = Value;
  if (!DataMapItem)
    return result;
  const TDataItemMap& map = *DataMapItem;
  const auto* other = dynamic_cast<const TColumn*>(ObjClass);
  const bool other_is_oracle = IsFromDialect(ObjClass, TOrigin::tdboOracle);
  const bool other_is_float_number =
      other_is_oracle && other && SameText(other->GetDataType(), "number") && other->Scale == -99;

  if (PropName == "Precision") {
    // -2 in the map row means it has no precision of its own to impose; NewScale works the same
    // way.
    if (map.NewPrec != -2)
      return map.NewPrec;
    if (!other_is_oracle)
      return result;
    // An Oracle NUMBER without precision and scale is a floating-point number.
    if (other_is_float_number && Value == -99) {
      // Asking for the precision also changes the type here, so the caller must not overwrite it
      // with the old one afterwards.
      FDataType = "float";
      BaseType = "float";
      return 53;
    }
    if (Value > 38 || Value == -99)
      return 38;
    return result;
  }

  if (PropName == "Scale") {
    if (map.NewScale != -2)
      return map.NewScale;
    const bool self_is_oracle = IsFromDialect(this, TOrigin::tdboOracle);
    // Precision must already hold its converted value: with 5, a scale of 7 becomes 5, but with
    // the default -1 even a scale of 2 would become -1.
    if ((self_is_oracle || Value >= 0) && IsFromDialect(this, TOrigin::tdboSQLSvr) &&
        Value > Precision)
      result = Precision;
    if (!self_is_oracle && Value < 0)
      result = 0;
    return result;
  }

  if (PropName != "RawSize")
    return result;

  // Steps of the raw size conversion; see the header for the overall rule.
  if (!IsFromDialect(ObjClass, TOrigin::tdboMySQL) &&
      !IsFromDialect(ObjClass, TOrigin::tdboOracle) && IsNationalChar(OrgDataType) && Value > 1)
    result = Value / 2; // national characters take two bytes each on SQL Server

  // A negative MaxValue is a marker to be matched exactly, not an upper limit.
  if (map.HasMaxSz && Value == map.MaxValue && map.MaxValue < 0 && !map.NewMaxType.empty()) {
    TDataItemMap types_only;
    types_only.NewMaxType = map.NewMaxType;
    ApplyMaxType(Value, ObjClass, types_only); // the types only: no size is wanted
    result = 0;
    SetRawSize(0);
  } else if (map.HasMaxSz && map.MaxValue >= 0 && (Value > map.MaxValue || Value == -1)) {
    // Returns at once, so the size suffix for MySQL types below is not added on this path.
    return ApplyMaxType(Value, ObjClass, map);
  } else if (!map.WantSize && !map.HasMaxSz && !map.NewMaxSz.empty()) {
    result = ModelText::StrToIntDef(map.NewMaxSz, result);
  } else {
    // For sources other than Oracle this returns Value unchanged, and result keeps the halved
    // national length: 100 becomes 50.
    const int32_t converted = CharLengthRule(Value, ObjClass);
    // Character lengths of an Oracle column become byte lengths here.
    if (other_is_oracle)
      result = converted;
    Value = converted;
    // Widening can pass a limit that the plain Value met: with a limit of 4000, 1500 characters
    // become 6000.
    if (map.HasMaxSz && map.MaxValue >= 0 && converted > map.MaxValue)
      result = ApplyMaxType(converted, ObjClass, map);
  }

  if (other_is_float_number)
    result = 8;
  SetRawSize(result);
  // Turns "varchar" with size 50 into "varchar(50)". FDataType must still be bare here, since the
  // suffix is appended without looking for an existing one.
  if (IsFromDialect(this, TOrigin::tdboMySQL) && !FSize.empty() &&
      (map.WantSize || (Value != result && !map.NewMaxSz.empty())))
    FDataType = FDataType + "(" + FSize + ")";
  return result;
}

// Only blanks and tabs are dropped: "(1, 1)" and "(1,1)" give the same key, while "(01,1)" stays
// different because the numbers are not parsed.
std::string IdentitySettingsKey(std::string_view Settings) {
  std::string key;
  key.reserve(Settings.size());
  for (char c : Settings)
    if (c != ' ' && c != '\t')
      key += c;
  return key;
}

bool SameIdentitySettings(std::string_view A, std::string_view B) {
  return IdentitySettingsKey(A) == IdentitySettingsKey(B);
}

} // namespace orv
