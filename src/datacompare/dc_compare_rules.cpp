// The comparison rules of the data compare engine: key order, value equality per value type,
// dialect pair and project option. They must agree with the order the readers ask the servers
// for, since the merge assumes both streams ascend under them.

#include "datacompare/dc_engine.h"
#include "datacompare/reader_values.h"
#include "datacompare/stored_text.h"
#include "datacompare/value_text.h"

#include "core/alert_list.h"
#include "core/text_compare.h"
#include "core/utility_helper.h"
#include "project/data_option_families.h"
#include "project/dc_tables.h"
#include "project/options.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

namespace orv {

namespace {

using namespace DCValue;

// NaN equals NaN and sorts above every number, as the servers that store it order it.
int Sign(double A, double B) {
  if (std::isnan(A) || std::isnan(B))
    return std::isnan(A) == std::isnan(B) ? 0 : std::isnan(A) ? 1 : -1;
  return A < B ? -1 : A > B ? 1 : 0;
}

/// One key under the server's =: 0 and -0 are one, and so are two NaNs.
bool SameKeyDouble(double A, double B) { return A == B || (std::isnan(A) && std::isnan(B)); }

/// The same stored number: -0 is not 0 (the server keeps them apart though its = does not),
/// and a NaN is a NaN whatever its bits.
bool SameStoredDouble(double A, double B) {
  if (std::isnan(A) || std::isnan(B))
    return std::isnan(A) && std::isnan(B);
  return A == B && std::signbit(A) == std::signbit(B);
}

std::string WithCrLf(std::string Text) {
  std::string out;
  out.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '\r') {
      out += "\r\n";
      if (i + 1 < Text.size() && Text[i + 1] == '\n')
        ++i;
      continue;
    }
    if (c == '\n') {
      out += "\r\n";
      continue;
    }
    out += c;
  }
  return out;
}

bool IsSpatialType(const std::string& Type, const std::string& BaseType) {
  for (const std::string& name : {Type, BaseType}) {
    const std::string lower = LowerCaseAscii(name);
    if (lower == "geography" || lower == "geometry")
      return true;
  }
  return false;
}

bool IsGuidText(std::string Text) {
  Text = Text.substr(0, Text.find_last_not_of(" \t") + 1);
  Text.erase(0, Text.find_first_not_of(" \t"));
  if (Text.size() >= 2 && Text.front() == '{' && Text.back() == '}')
    Text = Text.substr(1, Text.size() - 2);
  size_t hex = 0;
  for (char c : Text) {
    if (c == '-')
      continue;
    if (!std::isxdigit(static_cast<unsigned char>(c)))
      return false;
    ++hex;
  }
  return hex == 32;
}

/// The trimmed number text with trailing zeros after the last separator dropped.
std::string TidyNumberText(std::string Text) {
  Text.erase(0, Text.find_first_not_of(" \t"));
  Text = Text.substr(0, Text.find_last_not_of(" \t") + 1);
  if (Text.find_first_of(".,") != std::string::npos) {
    while (!Text.empty() && Text.back() == '0')
      Text.pop_back();
    if (!Text.empty() && (Text.back() == '.' || Text.back() == ','))
      Text.pop_back();
  }
  if (Text == "-0")
    Text = "0";
  return Text;
}

bool ParseNumberText(std::string Text, double& Number) {
  Text.erase(0, Text.find_first_not_of(" \t"));
  Text = Text.substr(0, Text.find_last_not_of(" \t") + 1);
  auto parse = [&](const std::string& Candidate) {
    size_t at = 0;
    return ScanNumber(Candidate, at, Number) && at == Candidate.size();
  };
  if (parse(Text))
    return true;
  if (Text.find('.') != std::string::npos) {
    std::string plain;
    for (char c : Text)
      if (c != ',')
        plain += c;
    if (parse(plain))
      return true;
  }
  if (Text.find(',') != std::string::npos) {
    std::string swapped;
    for (char c : Text)
      if (c != '.')
        swapped += c == ',' ? '.' : c;
    if (parse(swapped))
      return true;
  }
  return false;
}

} // namespace

/// Whether two float fields hold the same number: the stored values themselves, never a
/// rounded text of them, so that 1 and 2 or two doubles one unit in the last place apart differ.
/// Equal bytes are the same; otherwise the numbers decide by Same (a key's rule: the server's
/// =, under which 0 and -0 are one key and a NaN equals a NaN).
static bool SameFloatValue(const std::string& A, const std::string& B, int32_t Length,
                           bool (*Same)(double, double) = SameKeyDouble) {
  if (Length == 0)
    return true;
  if (A.size() < static_cast<size_t>(Length) || B.size() < static_cast<size_t>(Length))
    return false;
  if (std::memcmp(A.data(), B.data(), static_cast<size_t>(Length)) == 0)
    return true;
  if (Length == 8) {
    double a = 0, b = 0;
    std::memcpy(&a, A.data(), 8);
    std::memcpy(&b, B.data(), 8);
    return Same(a, b);
  }
  if (Length == 4) {
    float a = 0, b = 0;
    std::memcpy(&a, A.data(), 4);
    std::memcpy(&b, B.data(), 4);
    return Same(a, b);
  }
  return false;
}

/// A date or time as MariaDB and PostgreSQL readers write it, in the one form both are
/// compared in. Both read in UTC: a PostgreSQL timestamptz says so (+00) where a MariaDB
/// DATETIME or a timestamp without a zone does not, and a fraction of a second has as many
/// digits as its column keeps (.500 beside .5). The suffix and the trailing zeros go.
static std::string UtcTimeText(std::string_view Text) {
  const bool bc = Text.ends_with(" BC");
  if (bc)
    Text.remove_suffix(3);
  for (const std::string_view utc : {"+00:00", "+00"})
    if (Text.ends_with(utc)) {
      Text.remove_suffix(utc.size());
      break;
    }
  const size_t colon = Text.rfind(':');
  const size_t dot = Text.find('.', colon == std::string_view::npos ? 0 : colon);
  if (colon != std::string_view::npos && dot != std::string_view::npos &&
      Text.find_first_not_of("0123456789", dot + 1) == std::string_view::npos) {
    while (Text.size() > dot + 1 && Text.back() == '0')
      Text.remove_suffix(1);
    if (Text.size() == dot + 1)
      Text.remove_suffix(1);
  }
  return std::string(Text) + (bc ? " BC" : "");
}

static bool IsTimeTypeName(const std::string& Type) {
  static constexpr std::string_view kTimes[] = {"date", "time", "timetz", "timestamp", "timestamptz", "datetime",
                                                "timestamp with time zone", "timestamp without time zone",
                                                "time with time zone", "time without time zone"};
  const std::string lower = LowerCaseAscii(Type);
  for (const std::string_view name : kTimes)
    if (lower == name)
      return true;
  return false;
}

struct TRuleContext {
  const TBaseDataReader& Source;
  const TBaseDataReader& Target;
  const TBaseDataCompareOptions* Options;
  TServerMode SourceMode;
  TServerMode TargetMode;
  /// The readers' classes, read once per comparison rather than per value.
  bool SqlServerMySQLPair;
  bool OracleSide;
  /// Per mapped column, whether both sides are spatial; nil: worked out from the column.
  const std::vector<char>* Spatial = nullptr;
  /// Per mapped column, whether the target keeps a number's scale; nil: no column does.
  const std::vector<char>* KeepsScale = nullptr;
  /// The target stores -0 apart from 0 (PostgreSQL does; MariaDB keeps 0): they then differ.
  bool KeepsNegativeZero = false;
  /// Per mapped column, whether both sides hold dates or times that MariaDB and PostgreSQL
  /// readers write (compared by UtcTimeText); nil: no column does.
  const std::vector<char>* UtcTimes = nullptr;
  bool IsUtcTime(int Index) const {
    return UtcTimes && Index >= 0 && static_cast<size_t>(Index) < UtcTimes->size() &&
           (*UtcTimes)[static_cast<size_t>(Index)] != 0;
  }
  bool KeepsScaleOf(int Index) const {
    return KeepsScale && Index >= 0 && static_cast<size_t>(Index) < KeepsScale->size() &&
           (*KeepsScale)[static_cast<size_t>(Index)] != 0;
  }
  /// Per value type, the sides' KnownStrTypes answers; nil: asked of the reader.
  const std::array<bool, 256>* SourceTextTypes = nullptr;
  const std::array<bool, 256>* TargetTextTypes = nullptr;
  bool SourceText(uint8_t ValType) const {
    return SourceTextTypes ? (*SourceTextTypes)[ValType] : Source.KnownStrTypes(ValType);
  }
  bool TargetText(uint8_t ValType) const {
    return TargetTextTypes ? (*TargetTextTypes)[ValType] : Target.KnownStrTypes(ValType);
  }
  bool IsSpatial(const TDCColumn& Column, int Index) const {
    if (Spatial && Index >= 0 && static_cast<size_t>(Index) < Spatial->size())
      return (*Spatial)[static_cast<size_t>(Index)] != 0;
    return IsSpatialType(Column.SrcType(), Column.SrcBaseType) && IsSpatialType(Column.TgtType(), Column.TgtBaseType);
  }
};

namespace {

/// Two UTF-16LE texts in code-point order (as their UTF-8 bytes sort), without converting them:
/// surrogates sort above every other unit.
int CompareUtf16CodePoints(const std::string& A, const std::string& B) {
  const size_t units = std::min(A.size(), B.size()) / 2;
  for (size_t k = 0; k < units; ++k) {
    unsigned a = static_cast<unsigned char>(A[2 * k]) | (static_cast<unsigned char>(A[2 * k + 1]) << 8);
    unsigned b = static_cast<unsigned char>(B[2 * k]) | (static_cast<unsigned char>(B[2 * k + 1]) << 8);
    if (a == b)
      continue;
    auto rank = [](unsigned U) { return U >= 0xE000 ? U - 0x800 : U >= 0xD800 ? U + 0x2000 : U; };
    return rank(a) < rank(b) ? -1 : 1;
  }
  return A.size() < B.size() ? -1 : A.size() > B.size() ? 1 : 0;
}

/// Two texts of wide text codes in code-point order, whichever form each is held in: UTF-8 bytes
/// sort in code-point order as they are.
int CompareStoredTexts(const TLarchData& S, const TLarchData& T) {
  if (S.Utf8Text() && T.Utf8Text()) {
    const int c = S.Value.compare(T.Value);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  if (!S.Utf8Text() && !T.Utf8Text())
    return CompareUtf16CodePoints(S.Value, T.Value);
  return CompareUtf16CodePoints(StoredValueBytes(S), StoredValueBytes(T));
}

std::string TextOf(const TLarchData& Value, int Mode) { return ValueToText(Value, /*ShowBinary=*/true, false, Mode); }

/// Texts in code-point order (UTF-8 byte order), case folded when not case-sensitive.
int CompareTexts(std::string A, std::string B, bool CaseSensitive, const TBaseDataCompareOptions* Options) {
  if (Options && Options->ConvertToCRLF) {
    A = WithCrLf(std::move(A));
    B = WithCrLf(std::move(B));
  }
  if (!CaseSensitive) {
    A = AnsiLowerCase(A);
    B = AnsiLowerCase(B);
  }
  const int c = A.compare(B);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool IsNumberAsText(const TLarchData& Value, const TBaseDataReader& Reader) {
  return Reader.ConvertTo == TCvtTo::cvtSQLSvr && Value.ValType >= 1 && Value.ValType <= 4 && Value.NumForm[0] == 1;
}

std::optional<int> NumericTextRule(const TLarchData& S, const TLarchData& T, const TRuleContext& C) {
  const bool s_text = IsNumberAsText(S, C.Source);
  const bool t_text = IsNumberAsText(T, C.Target);
  const bool s_numeric = IsFloatCode(S.ValType) || s_text;
  const bool t_numeric = IsFloatCode(T.ValType) || t_text;
  if (!s_numeric || !t_numeric || (!s_text && !t_text))
    return std::nullopt;
  const std::string a = TidyNumberText(TextOf(S, C.SourceMode));
  const std::string b = TidyNumberText(TextOf(T, C.TargetMode));
  if (a == b)
    return 0;
  double x = 0, y = 0;
  if (ParseNumberText(a, x) && ParseNumberText(b, y))
    return Sign(x, y);
  const int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

/// Exact numbers that both readers carried as text (NumForm[0] = 1) compare by value and
/// exactly: as the servers order them, and without rounding through a double.
std::optional<int> NumberTextPairRule(const TLarchData& S, const TLarchData& T, const TRuleContext& C) {
  if (!IsTextCode(S.ValType) || !IsTextCode(T.ValType) || S.NumForm[0] != 1 || T.NumForm[0] != 1)
    return std::nullopt;
  return CompareNumberTexts(TextOf(S, C.SourceMode), TextOf(T, C.TargetMode));
}

/// With MatchNull_toString, a NULL and an empty text compare alike; the stored values stay as
/// they were read, so a script never writes NULL for an empty text.
bool NullMatchesEmptyText(const TLarchData& S, const TLarchData& T, const TRuleContext& C) {
  if (!C.Options || !C.Options->MatchNull_toString || S.IsNull() == T.IsNull())
    return false;
  const TLarchData& other = S.IsNull() ? T : S;
  return IsTextCode(other.ValType) && other.Value.empty();
}

std::optional<int> GuidRule(const TLarchData& S, const TLarchData& T, const TDCColumn& Column,
                            const TRuleContext& C) {
  if (S.ValType != 39 && T.ValType != 39 && !Column.IsSrcGUID && !Column.IsTgtGUID)
    return std::nullopt;
  const std::string a = TextOf(S, C.SourceMode);
  const std::string b = TextOf(T, C.TargetMode);
  if (!IsGuidText(a) || !IsGuidText(b))
    return std::nullopt;
  return Utility::Helper::CompareGuidTexts(a, b);
}

std::optional<int> DateTimeTextRule(const TLarchData& S, const TLarchData& T, const TDCColumn& Column,
                                    const TRuleContext& C) {
  if (!C.SqlServerMySQLPair || !IsDateTimeCode(S.ValType) || !IsDateTimeCode(T.ValType))
    return std::nullopt;
  const std::string a = NormalizeDateTimeText(TextOf(S, C.SourceMode), Column.TgtType(), Column.TgtBaseType);
  const std::string b = NormalizeDateTimeText(TextOf(T, C.TargetMode), Column.TgtType(), Column.TgtBaseType);
  const int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int KeyValueCompare(const TLarchData& S, const TLarchData& T, const TDCColumn& Column, int Index,
                    const TRuleContext& C) {
  // Integer keys, the common case, meet none of the rules below: they compare as numbers at
  // once, without the text and type tests every key field would otherwise pass through.
  if (IsIntegerCode(S.ValType) && IsIntegerCode(T.ValType) && !C.SourceText(S.ValType) &&
      !C.TargetText(T.ValType) && !C.IsSpatial(Column, Index) && S.ValType != 39 && T.ValType != 39 &&
      !Column.IsSrcGUID && !Column.IsTgtGUID)
    return CompareIntegers(S, T);
  if (C.IsSpatial(Column, Index))
    return SameNumbersInText(TextOf(S, C.SourceMode), TextOf(T, C.TargetMode)) ? 0 : 1;
  if (C.IsUtcTime(Index)) {
    const int c = UtcTimeText(TextOf(S, C.SourceMode)).compare(UtcTimeText(TextOf(T, C.TargetMode)));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  if (auto r = NumberTextPairRule(S, T, C))
    return *r;
  if (auto r = NumericTextRule(S, T, C))
    return *r;
  if (auto r = GuidRule(S, T, Column, C))
    return *r;
  if (auto r = DateTimeTextRule(S, T, Column, C))
    return *r;
  // Without data-compare options the readers sort text keys with letter case (IgnoreKeyCase
  // off), and so does the comparer: else the rows would seem out of key order.
  const bool case_sensitive = !C.Options || !C.Options->IgnoreKeyCase;
  const bool crlf = C.Options && C.Options->ConvertToCRLF;
  if (case_sensitive && !crlf && IsWideTextCode(S.ValType) && IsWideTextCode(T.ValType) && C.SourceText(S.ValType) &&
      C.TargetText(T.ValType))
    return CompareStoredTexts(S, T);
  if (C.SourceText(S.ValType) || C.TargetText(T.ValType))
    return CompareTexts(TextOf(S, C.SourceMode), TextOf(T, C.TargetMode), case_sensitive, C.Options);
  const bool oracle = C.OracleSide;
  if (IsIntegerCode(T.ValType))
    return IsIntegerCode(S.ValType) ? CompareIntegers(S, T) : CompareIntegers(TLarchData{}, T);
  if (IsFloatCode(T.ValType)) {
    if (IsFloatCode(S.ValType) && S.Value.size() == T.Value.size() &&
        SameFloatValue(S.Value, T.Value, static_cast<int32_t>(S.Value.size())))
      return 0;
    return Sign(IsFloatCode(S.ValType) ? NumberAsDouble(S) : 0.0, NumberAsDouble(T));
  }
  if (T.ValType == 39)
    return Utility::Helper::CompareGuidTexts(TextOf(S, C.SourceMode), TextOf(T, C.TargetMode));
  if (IsDateTimeCode(T.ValType)) {
    if (oracle)
      return CompareTexts(TextOf(S, C.SourceMode), TextOf(T, C.TargetMode), case_sensitive, C.Options);
    return Sign(IsDateTimeCode(S.ValType) ? NumberAsDateTime(S) : 0.0, NumberAsDateTime(T));
  }
  return CompareTexts(TextOf(S, C.SourceMode), TextOf(T, C.TargetMode), case_sensitive, C.Options);
}

TValueOrder SameOrDiffers(bool Same) { return Same ? TValueOrder::voSame : TValueOrder::voDiffers; }

/// The order of two NULL keys or a NULL beside a value; nullopt when neither is NULL.
std::optional<TValueOrder> NullOrder(const TLarchData& S, const TLarchData& T) {
  if (S.IsNull() && T.IsNull())
    return TValueOrder::voBothNull;
  if (S.IsNull())
    return TValueOrder::voLess;
  if (T.IsNull())
    return TValueOrder::voGreater;
  return std::nullopt; // neither: the values decide
}

TValueOrder OrderOfSign(int Sign) {
  return Sign < 0 ? TValueOrder::voLess : Sign > 0 ? TValueOrder::voGreater : TValueOrder::voSame;
}

TValueOrder FieldValueCompare(const TLarchData& S, const TLarchData& T, const TDCColumn& Column, int Index,
                              const TRuleContext& C) {
  if (C.Options && C.Options->MatchNull_toString && IsIntegerCode(S.ValType) && (S.IsNull() || T.IsNull()))
    return SameOrDiffers(CompareIntegers(S.IsNull() ? TLarchData{} : S, T.IsNull() ? TLarchData{} : T) == 0);
  if (NullMatchesEmptyText(S, T, C))
    return TValueOrder::voSame;
  if (S.IsNull() || T.IsNull())
    return S.IsNull() && T.IsNull() ? TValueOrder::voBothNull : TValueOrder::voDiffers;
  // The same bytes of the same type are the same value under every rule below.
  if (S.ValType == T.ValType && S.NumForm == T.NumForm && SameStoredBytes(S, T))
    return TValueOrder::voSame;
  if (C.IsUtcTime(Index))
    return SameOrDiffers(UtcTimeText(TextOf(S, C.SourceMode)) == UtcTimeText(TextOf(T, C.TargetMode)));
  if (auto r = NumberTextPairRule(S, T, C))
    return SameOrDiffers(*r == 0 && (!C.KeepsScaleOf(Index) || TextOf(S, C.SourceMode) == TextOf(T, C.TargetMode)));
  if (C.IsSpatial(Column, Index))
    return SameOrDiffers(SameNumbersInText(TextOf(S, C.SourceMode), TextOf(T, C.TargetMode)));
  for (auto rule : {NumericTextRule(S, T, C), GuidRule(S, T, Column, C), DateTimeTextRule(S, T, Column, C)})
    if (rule)
      return SameOrDiffers(*rule == 0);
  // A project without data-compare options (a PostgreSQL pair with another kind of server)
  // compares as the options' defaults say: letter case counts.
  const bool case_sensitive = !C.Options || !C.Options->IgnoreCase;
  auto same_texts = [&] {
    // Two UTF-8 texts compared as they are are the same when their bytes are: a long text is
    // not copied to be compared.
    if (S.Utf8Text() && T.Utf8Text() && case_sensitive && !(C.Options && C.Options->ConvertToCRLF))
      return SameOrDiffers(S.Value == T.Value);
    return SameOrDiffers(
        CompareTexts(TextOf(S, C.SourceMode), TextOf(T, C.TargetMode), case_sensitive, C.Options) == 0);
  };
  if (C.SourceText(S.ValType) || C.TargetText(T.ValType))
    return same_texts();
  if (C.Source.ConvertTo == TCvtTo::cvtSQLSvr &&
      (C.Target.ConvertTo == TCvtTo::cvtMySQL || C.Target.ConvertTo == TCvtTo::cvtOracle) &&
      (S.ValType == 15 || S.ValType == 16) && C.TargetText(T.ValType))
    return SameOrDiffers(ShortestFloatText(NumberAsDouble(S)) == TextOf(T, C.TargetMode));
  if ((S.ValType == 15 || S.ValType == 16) && S.NumForm[1] == -1)
    // A real beside a double: both as doubles, where a real is exact.
    return SameOrDiffers(S.Value.size() == T.Value.size()
                             ? SameFloatValue(S.Value, T.Value, static_cast<int32_t>(S.Value.size()),
                                              C.KeepsNegativeZero ? SameStoredDouble : SameKeyDouble)
                             : IsFloatCode(T.ValType) && (C.KeepsNegativeZero ? SameStoredDouble : SameKeyDouble)(
                                                             NumberAsDouble(S), NumberAsDouble(T)));
  if (S.ValType == 34) {
    if (S.NumForm[0] != T.NumForm[0])
      return TValueOrder::voDiffers;
    if (S.NumForm[0] == 9)
      return SameOrDiffers(SameStoredBytes(S, T));
    return same_texts();
  }
  if (StoredValueSize(S) != StoredValueSize(T))
    return same_texts();
  return SameOrDiffers(SameStoredBytes(S, T));
}

/// Two values of a key column that pair as one key but are stored apart: -0 beside 0 in a
/// float, 2.50 beside 2.500 where the target keeps the scale. The script writes the source's.
bool KeyStoredApart(const TLarchData& S, const TLarchData& T, int Index, const TRuleContext& C) {
  if (S.IsNull() || T.IsNull() || (S.ValType == T.ValType && S.NumForm == T.NumForm && SameStoredBytes(S, T)))
    return false;
  if (IsFloatCode(S.ValType) && IsFloatCode(T.ValType))
    return C.KeepsNegativeZero && !SameStoredDouble(NumberAsDouble(S), NumberAsDouble(T));
  return C.KeepsScaleOf(Index) && S.NumForm[0] == 1 && T.NumForm[0] == 1 &&
         TextOf(S, C.SourceMode) != TextOf(T, C.TargetMode);
}

/// A key column's order of two values, NULLs first.
TValueOrder KeyOrder(const TLarchData& S, const TLarchData& T, const TDCColumn& Column, int Index,
                     const TRuleContext& C) {
  if (const auto null_order = NullOrder(S, T))
    return *null_order;
  return OrderOfSign(KeyValueCompare(S, T, Column, Index, C));
}

} // namespace

void TBaseDCEngine::PrepareColumnFacts(const TDCTable& Table) {
  FSpatialColumns.assign(static_cast<size_t>(Table.MappedCols().Count()), 0);
  for (int k = 0; k < Table.MappedCols().Count(); ++k) {
    const TDCColumn& column = *Table.MappedCols().Items(k);
    FSpatialColumns[static_cast<size_t>(k)] =
        IsSpatialType(column.SrcType(), column.SrcBaseType) && IsSpatialType(column.TgtType(), column.TgtBaseType);
  }
  FKeepsScale.assign(static_cast<size_t>(Table.MappedCols().Count()), 0);
  for (int k = 0; FPostgresTarget && k < Table.MappedCols().Count(); ++k) {
    const TDCColumn& column = *Table.MappedCols().Items(k);
    const std::string type = LowerCaseAscii(column.TgtType());
    FKeepsScale[static_cast<size_t>(k)] = type == "numeric" || type == "decimal";
  }
  FUtcTimes.assign(static_cast<size_t>(Table.MappedCols().Count()), 0);
  for (int k = 0; FMySQLOrPostgresSides && k < Table.MappedCols().Count(); ++k) {
    const TDCColumn& column = *Table.MappedCols().Items(k);
    const std::string source = column.SrcValueType.empty() ? column.SrcBaseType : column.SrcValueType;
    const std::string target = column.TgtValueType.empty() ? column.TgtBaseType : column.TgtValueType;
    FUtcTimes[static_cast<size_t>(k)] = IsTimeTypeName(source) && IsTimeTypeName(target);
  }
  FKeyFields.clear();
  for (const TDCColumn* column : Table.IndexCols()) {
    const int index = column->Index();
    const bool spatial = index >= 0 && static_cast<size_t>(index) < FSpatialColumns.size()
                             ? FSpatialColumns[static_cast<size_t>(index)] != 0
                             : IsSpatialType(column->SrcType(), column->SrcBaseType) &&
                                   IsSpatialType(column->TgtType(), column->TgtBaseType);
    FKeyFields.push_back({column, index,
                          index >= 0 && static_cast<size_t>(index) < FLayout.FieldOf.size()
                              ? FLayout.FieldOf[static_cast<size_t>(index)]
                              : -1,
                          !spatial && !column->IsSrcGUID && !column->IsTgtGUID});
  }
  for (int code = 0; code < 256; ++code) {
    const auto type = static_cast<uint8_t>(code);
    FSrcTextTypes[static_cast<size_t>(code)] = FSrcReader && FSrcReader->KnownStrTypes(type);
    FTgtTextTypes[static_cast<size_t>(code)] = FTgtReader && FTgtReader->KnownStrTypes(type);
  }
}

TValueOrder TBaseDCEngine::CompareValues(const TLarchData& Source, const TLarchData& Target, bool IsKey,
                                         const TDCColumn& Column, int ColumnIndex) const {
  TRuleContext context{*FSrcReader,     *FTgtReader, FLoadOptions ? FLoadOptions->GetDataCompareOptions() : nullptr,
                       FSrcMode,        FTgtMode,    FSqlServerMySQLPair,
                       FOracleSide};
  if (ColumnIndex >= 0) {
    context.Spatial = &FSpatialColumns;
    context.KeepsScale = &FKeepsScale;
    context.UtcTimes = &FUtcTimes;
  }
  context.KeepsNegativeZero = FPostgresTarget;
  if (!IsKey)
    return FieldValueCompare(Source, Target, Column, ColumnIndex, context);
  return KeyOrder(Source, Target, Column, ColumnIndex, context);
}

int TBaseDCEngine::CompareKeyRows(const TLarchRow& A, const TLarchRow& B, const TDCTable& Table, bool BothSource,
                                  bool BothTarget) const {
  const TBaseDataReader& left = BothTarget ? *FTgtReader : *FSrcReader;
  const TBaseDataReader& right = BothSource ? *FSrcReader : *FTgtReader;
  const DCValue::TServerMode left_mode = BothTarget ? FTgtMode : FSrcMode;
  const DCValue::TServerMode right_mode = BothSource ? FSrcMode : FTgtMode;
  const std::array<bool, 256>& left_text = BothTarget ? FTgtTextTypes : FSrcTextTypes;
  const std::array<bool, 256>& right_text = BothSource ? FSrcTextTypes : FTgtTextTypes;
  // Made only for a key the integer test below does not settle, and then per key: an empty
  // optional of it would be cleared on every call, which costs more than the integer keys'
  // whole comparison.
  auto context = [&]() {
    TRuleContext rules{left, right, FLoadOptions ? FLoadOptions->GetDataCompareOptions() : nullptr,
                       left_mode, right_mode, FSqlServerMySQLPair && !BothSource && !BothTarget,
                       FOracleSide, &FSpatialColumns};
    rules.SourceTextTypes = &left_text;
    rules.TargetTextTypes = &right_text;
    rules.UtcTimes = &FUtcTimes;
    return rules;
  };
  (void)Table;
  for (const TKeyField& key : FKeyFields) {
    const TDCColumn& column = *key.Column;
    const int field = key.Field;
    // A key field missing from a row fails the pair: counting the keys equal would pair rows
    // that may not be the same row, and the script would update the wrong one.
    if (field < 0 || static_cast<size_t>(field) >= A.size() || static_cast<size_t>(field) >= B.size())
      throw std::out_of_range("the key column " + column.SrcCol + " has no field in the row");
    const TLarchData& a = A[static_cast<size_t>(field)];
    const TLarchData& b = B[static_cast<size_t>(field)];
    // Integer keys, nearly every key, as the first of the key rules has them: by their numbers.
    if (key.PlainInteger && !a.IsNull() && !b.IsNull() && IsIntegerCode(a.ValType) && IsIntegerCode(b.ValType) &&
        !left_text[a.ValType] && !right_text[b.ValType]) {
      if (const int order = CompareIntegers(a, b); order != 0)
        return order;
      continue;
    }
    switch (KeyOrder(a, b, column, key.ColumnIndex, context())) {
    case TValueOrder::voLess:
      return -1;
    case TValueOrder::voGreater:
    case TValueOrder::voDiffers:
      return 1;
    case TValueOrder::voSame:
    case TValueOrder::voBothNull:
      continue;
    }
  }
  return 0;
}

TRowOutcome TBaseDCEngine::CompareKeys(const TDCTable& Table) {
  if (FSrcRecData.empty())
    return TRowOutcome::roInTarget;
  if (FTgtRecData.empty())
    return TRowOutcome::roInSource;
  try {
    const int r = CompareKeyRows(FSrcRecData, FTgtRecData, Table, false, false);
    return r == 0 ? TRowOutcome::roSameKey : (r < 0 ? TRowOutcome::roInSource : TRowOutcome::roInTarget);
  } catch (const std::exception& error) {
    AddAlert(std::string("Key Field Compare Error: ") + error.what(), TErrorState::esBad, FCurrentTableRow);
    return TRowOutcome::roFailed;
  }
}

bool TBaseDCEngine::KeysAscend(const TDCTable& Table, const TLarchRow& Row, TLarchRow& Previous, bool Target) const {
  try {
    if (!Previous.empty() && CompareKeyRows(Previous, Row, Table, !Target, Target) > 0)
      return false;
  } catch (const std::exception&) {
    return true; // a row without its key fields fails in CompareKeys, with its alert
  }
  // Only the key fields are read again: copying whole rows cost more than the comparison.
  Previous.resize(Row.size());
  (void)Table;
  for (const TKeyField& key : FKeyFields) {
    const int field = key.Field;
    if (field >= 0 && static_cast<size_t>(field) < Row.size())
      Previous[static_cast<size_t>(field)] = Row[static_cast<size_t>(field)];
  }
  return true;
}

/// Whether a compared column's two values differ, as CompareFields finds: a key column only
/// where the server stores one key two ways (a generated one never).
static bool FieldDiffers(const TLarchData& Source, const TLarchData& Target, const TDCColumn& Column, int Index,
                         const TRuleContext& Context) {
  // Two values, neither NULL, of one type, form and bytes are the same under every rule;
  // most fields of most rows are, and are settled here without the rules' tests.
  if (((Source.Status | Target.Status) & 1) == 0 && Source.ValType == Target.ValType &&
      Source.NumForm == Target.NumForm && Source.Utf8Text() == Target.Utf8Text() && Source.Value == Target.Value)
    return false;
  // Key columns paired the rows; they differ only where the server stores one key two ways.
  // A generated key column is the server's to write.
  if (Column.IndexPos >= 0 && (Column.ServerWritten() || !KeyStoredApart(Source, Target, Index, Context)))
    return false;
  const TValueOrder order =
      Column.IndexPos >= 0 ? TValueOrder::voDiffers : FieldValueCompare(Source, Target, Column, Index, Context);
  return order != TValueOrder::voSame && order != TValueOrder::voBothNull;
}

TRuleContext TBaseDCEngine::RuleContext() const {
  TRuleContext context{*FSrcReader, *FTgtReader, FLoadOptions ? FLoadOptions->GetDataCompareOptions() : nullptr,
                       FSrcMode,    FTgtMode,    FSqlServerMySQLPair,
                       FOracleSide, &FSpatialColumns};
  context.SourceTextTypes = &FSrcTextTypes;
  context.TargetTextTypes = &FTgtTextTypes;
  context.KeepsScale = &FKeepsScale;
  context.KeepsNegativeZero = FPostgresTarget;
  context.UtcTimes = &FUtcTimes;
  return context;
}

TRowOutcome TBaseDCEngine::CompareFields(const TDCTable& Table) {
  TRowOutcome result = TRowOutcome::roIdentical;
  if (StopCompare)
    return result;
  try {
    // Made once for the row: the rules of every field read the same options and facts.
    const TRuleContext context = RuleContext();
    const TDC_Columns& columns = Table.MappedCols();
    for (int index = 0; index < columns.Count(); ++index) {
      const TDCColumn& column = *columns.Items(index);
      const int p = FLayout.FieldOf[static_cast<size_t>(index)];
      if (p < 0 || (column.IndexPos < 0 && !column.Selected))
        continue;
      if (static_cast<size_t>(p) >= FSrcRecData.size() || static_cast<size_t>(p) >= FTgtRecData.size())
        throw std::out_of_range("the column " + column.SrcCol + " has no field in the row");
      if (!FieldDiffers(FSrcRecData[static_cast<size_t>(p)], FTgtRecData[static_cast<size_t>(p)], column, index,
                        context))
        continue;
      result = TRowOutcome::roDifferent;
      FSrcRecData[static_cast<size_t>(p)].Status |= 2;
      FTgtRecData[static_cast<size_t>(p)].Status |= 2;
      if (FWriter)
        FWriter->MarkColumn(p);
    }
    return result;
  } catch (const std::exception& error) {
    AddAlert(std::string("Field Compare Error: ") + error.what(), TErrorState::esBad, FCurrentTableRow);
    return TRowOutcome::roFailed;
  }
}

bool TBaseDCEngine::RowsAlike(const TDCTable& Table, const TLarchRow& Source, const TLarchRow& Target) const {
  const TRuleContext context = RuleContext();
  const TDC_Columns& columns = Table.MappedCols();
  for (int index = 0; index < columns.Count(); ++index) {
    const TDCColumn& column = *columns.Items(index);
    const int p = FLayout.FieldOf[static_cast<size_t>(index)];
    if (p < 0 || (column.IndexPos < 0 && !column.Selected))
      continue;
    if (static_cast<size_t>(p) >= Source.size() || static_cast<size_t>(p) >= Target.size() ||
        FieldDiffers(Source[static_cast<size_t>(p)], Target[static_cast<size_t>(p)], column, index, context))
      return false;
  }
  return true;
}

} // namespace orv
