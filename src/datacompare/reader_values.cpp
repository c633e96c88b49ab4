/*
 * Builds the plans that say how a column's values are stored, fills a TLarchData field from the
 * text read for a value by such a plan, and orders number texts. StoreReadValue and StoreReadText
 * keep well-formed text as UTF-8; ill-formed text and the kinds that are not text go on to
 * StoreFieldValue, which writes UTF-16LE or binary bytes. The field's status tells the two text
 * forms apart, so value and status have to change together. Date and time texts reach one
 * canonical form on each path, because they all split the text with SplitTemporal. A number or
 * Boolean text that cannot be read ends in a std::runtime_error. No state is kept between calls.
 */
#include "datacompare/reader_values.h"

#include "datacompare/stored_text.h"

#include "core/text_encoding.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace orv {

// Large changes only the value type code, 33 instead of 3; both kinds may be trimmed.
TFieldPlan WideTextPlan(bool Large) {
  TFieldPlan plan;
  plan.ValType = Large ? 33 : 3;
  plan.Trimmable = true;
  return plan;
}

TFieldPlan NumberTextPlan() {
  TFieldPlan plan;
  plan.Store = TFieldStore::fsNumberText;
  plan.NumForm = {1, -1};
  return plan;
}

TFieldPlan TemporalTextPlan() {
  TFieldPlan plan;
  plan.Store = TFieldStore::fsTemporalText;
  return plan;
}

// Bytes is 1, 2, 4 or 8 and gives the type codes 7, 8, 9 and 10 in that order; PutLE later writes
// just as many bytes. UnsignedPlan counts on these four codes being consecutive.
TFieldPlan SignedPlan(int Bytes) {
  TFieldPlan plan;
  plan.Store = TFieldStore::fsSigned;
  plan.Bytes = Bytes;
  plan.ValType = static_cast<uint8_t>(Bytes == 1 ? 7 : Bytes == 2 ? 8 : Bytes == 4 ? 9 : 10);
  plan.NumForm = {-1, -1};
  return plan;
}

TFieldPlan UnsignedPlan(int Bytes) {
  TFieldPlan plan = SignedPlan(Bytes);
  plan.Store = TFieldStore::fsUnsigned;
  // The unsigned codes follow the signed ones in the same order of widths, so 4 bytes give 9 + 4 =
  // 13 and the whole range is 11 to 14.
  plan.ValType = static_cast<uint8_t>(plan.ValType + 4);
  return plan;
}

TFieldPlan FloatPlan(int Bytes) {
  TFieldPlan plan;
  plan.Store = Bytes == 4 ? TFieldStore::fsFloat4 : TFieldStore::fsFloat8;
  plan.ValType = Bytes == 4 ? 15 : 16;
  // No precision given: the value is shown and scripted as the shortest text that reads back.
  plan.NumForm = {-1, -1};
  return plan;
}

TFieldPlan BooleanPlan() {
  TFieldPlan plan;
  plan.Store = TFieldStore::fsBoolean;
  plan.ValType = 26;
  plan.NumForm = {-1, -1};
  return plan;
}

TFieldPlan BinaryPlan() {
  TFieldPlan plan;
  plan.Store = TFieldStore::fsBinary;
  plan.ValType = 30;
  plan.NumForm = {-1, -1};
  return plan;
}

// No NumForm is given here because it differs from value to value: StoreVariant sets it from the
// base type that comes with each one.
TFieldPlan VariantPlan() {
  TFieldPlan plan;
  plan.Store = TFieldStore::fsVariant;
  plan.ValType = 34;
  return plan;
}

// BaseType is matched exactly, in lower case and without a length or precision. The order of the
// rows does not matter, as no name occurs twice.
int VariantTypeCode(std::string_view BaseType) {
  // A cell carries 10 + k unchanged and 20 + k changed: a code of 10 or more would read as
  // another code's changed mark (bigint, once 10, was written back as text).
  static const struct {
    const char* Base;
    int Code;
  } kCodes[] = {{"tinyint", 2},  {"smallint", 2},      {"bit", 2},        {"int", 3},       {"decimal", 4},
                {"numeric", 4},  {"real", 5},          {"float", 5},      {"money", 6},     {"smallmoney", 6},
                {"datetime", 7}, {"smalldatetime", 7}, {"datetime2", 7},  {"date", 7},      {"time", 7},
                {"datetimeoffset", 7}, {"binary", 9},  {"varbinary", 9},  {"bigint", 1}};
  for (const auto& row : kCodes)
    if (BaseType == row.Base)
      return row.Code;
  // A base type not in the table, such as a character type, is treated as text.
  return 8;
}

// Gives -1 for a character that is no hexadecimal digit, which the caller must test before it
// combines two digits.
static int HexDigit(char C) {
  if (C >= '0' && C <= '9')
    return C - '0';
  if (C >= 'a' && C <= 'f')
    return C - 'a' + 10;
  if (C >= 'A' && C <= 'F')
    return C - 'A' + 10;
  return -1;
}

// Data is the base type, a colon and the value. The type's code goes into NumForm[0], and the
// value is kept as raw bytes for the binary types and as UTF-16 for the others. "decimal:12.50"
// gives code 4, scale 2 and the text 12.50.
static void StoreVariant(std::string_view Data, TLarchData& Field) {
  // The first colon is the separator, since the value may hold colons too: "time:10:20:30" splits
  // into "time" and "10:20:30".
  const size_t colon = Data.find(':');
  if (colon == std::string_view::npos)
    throw std::runtime_error("the sql_variant value has no base type");
  const std::string_view base = Data.substr(0, colon);
  const std::string_view value = Data.substr(colon + 1);
  const int code = VariantTypeCode(base);
  Field.NumForm = {static_cast<int8_t>(code), -1};
  if (code == 9) {
    std::string_view hex = value;
    if (hex.starts_with("0x") || hex.starts_with("0X"))
      hex.remove_prefix(2);
    // The bytes are appended one at a time below, so a value left in the field from before has to
    // go first.
    Field.Value.clear();
    for (size_t k = 0; k + 1 < hex.size(); k += 2) {
      const int high = HexDigit(hex[k]);
      const int low = HexDigit(hex[k + 1]);
      if (high < 0 || low < 0)
        throw std::runtime_error("the binary sql_variant value is not hexadecimal");
      // Two digits make one byte: "1F" is 1 * 16 + 15 = 31.
      Field.Value += static_cast<char>(high * 16 + low);
    }
    return;
  }
  if (code == 4) {
    // The scale is the count of characters after the point, trailing zeros included: "12.50" has 5
    // characters with the point at 2, so 5 - 2 - 1 = 2. Without a point it is 0.
    const size_t dot = value.find('.');
    Field.NumForm[1] = static_cast<int8_t>(dot == std::string_view::npos ? 0 : value.size() - dot - 1);
  }
  Field.Value = Utf8ToUtf16Bytes(value);
}

static bool IsDigit(char C) { return C >= '0' && C <= '9'; }

namespace {

/// Where a date or time text splits: the head kept up to the end of its time (the fraction
/// without trailing zeros, none when only zeros), and the zone from the end of the time's
/// digits (possibly after a blank).
struct TTemporalSplit {
  size_t HeadEnd = 0;
  size_t ZoneStart = 0;
  /// The zone's sign; the offset after it is "HH", "HHMM" or "HH:MM".
  size_t SignAt = std::string_view::npos;
  // At most one of these two is set, as they stand for offsets of two and of four digits. Neither
  // is set when the zone is already in its final form or is no signed offset.
  bool AddMinutes = false;
  bool AddColon = false;
};

// Finds the cuts without changing the text, so that callers can copy the pieces straight to their
// place. In "2024-01-05 10:20:30.1200+02" the head ends at 22, after ".12", the zone starts at 24,
// and AddMinutes is set: the canonical text is "2024-01-05 10:20:30.12+02:00".
TTemporalSplit SplitTemporal(std::string_view Text) {
  TTemporalSplit split;
  split.HeadEnd = split.ZoneStart = Text.size();
  // The search for a zone starts behind the first colon, so the hyphens of the date are never
  // taken for the sign of an offset.
  size_t at = Text.find(':');
  if (at == std::string_view::npos)
    return split; // a date has no zone
  while (at < Text.size() && (IsDigit(Text[at]) || Text[at] == ':'))
    ++at;
  split.HeadEnd = split.ZoneStart = at;
  // Here at lies at least one past the first colon, so Text[at - 1] exists. A point counts as a
  // fraction only straight after a digit.
  if (at < Text.size() && Text[at] == '.' && IsDigit(Text[at - 1])) {
    size_t end = at + 1;
    while (end < Text.size() && IsDigit(Text[end]))
      ++end;
    size_t last = end;
    while (last > at + 1 && Text[last - 1] == '0')
      --last;
    split.HeadEnd = last == at + 1 ? at : last; // only zeros: no fraction at all
    split.ZoneStart = end;
  }
  // Blanks before the sign are skipped to find it, but ZoneStart stays in front of them, so they
  // remain in the result.
  size_t sign = split.ZoneStart;
  while (sign < Text.size() && Text[sign] == ' ')
    ++sign;
  if (sign < Text.size() && (Text[sign] == '+' || Text[sign] == '-')) {
    const std::string_view offset = Text.substr(sign + 1);
    // An offset that already has a colon, or is followed by other text, is not all digits and is
    // left as it stands.
    const bool digits = !offset.empty() && offset.find_first_not_of("0123456789") == std::string_view::npos;
    split.SignAt = sign;
    // "+01" and "+0100" become "+01:00", with or without a fraction, so that both sides and
    // every value write one zone form.
    split.AddMinutes = digits && offset.size() == 2;
    split.AddColon = digits && offset.size() == 4;
  }
  return split;
}

} // namespace

// The plain form of the conversion, and the reference for WideTemporal and StoreUtf8Temporal: both
// write the same text without the temporaries, so a change of the rules here has to be made in all
// three.
std::string CanonicalTemporalText(std::string_view Text) {
  std::string out(Text);
  // An ISO "T" between date and time reads as a blank.
  if (out.size() > 10 && out[10] == 'T' && IsDigit(out[9]))
    out[10] = ' ';
  const TTemporalSplit split = SplitTemporal(out);
  std::string zone = out.substr(split.ZoneStart);
  // The colon goes behind the sign and two hour digits, counted from the start of the zone with
  // its blanks: "+0530" takes it at 0 + 3 and " +0530" at 1 + 3, giving "+05:30" and " +05:30".
  if (split.AddMinutes)
    zone += ":00";
  else if (split.AddColon)
    zone.insert(split.SignAt - split.ZoneStart + 3, ":");
  return out.substr(0, split.HeadEnd) + zone;
}

// Writes the lowest Bytes bytes of Value, least significant first on any machine; Bytes must not
// exceed 8. The cast to uint64_t keeps two's complement, so -2 in 2 bytes becomes FE FF.
template <class T> static void PutLE(T Value, int Bytes, std::string& Out) {
  const uint64_t bits = static_cast<uint64_t>(Value);
  if constexpr (std::endian::native == std::endian::little) {
    Out.assign(reinterpret_cast<const char*>(&bits), static_cast<size_t>(Bytes));
    return;
  }
  Out.resize(static_cast<size_t>(Bytes));
  for (int k = 0; k < Bytes; ++k)
    Out[static_cast<size_t>(k)] = static_cast<char>((bits >> (8 * k)) & 0xFF);
}

// Never returns, so callers need no value or return after it. The message shows at most the first
// 40 bytes, to keep a long value out of the error text.
[[noreturn]] static void NotConverted(std::string_view Data, const char* Wanted) {
  std::string shown(Data.substr(0, 40));
  if (Data.size() > 40)
    shown += "...";
  throw std::runtime_error("the value \"" + shown + "\" is not " + Wanted);
}

// Takes the value's text with any trailing blanks; the rest has to be a number or one of the
// special words as a whole.
template <typename T> static T ParseFloat(std::string_view Data) {
  std::string_view text = Data;
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  // The servers' words for the special values.
  static const struct {
    const char* Word;
    double Value;
  } kSpecial[] = {{"NaN", NAN},          {"nan", NAN},           {"Infinity", INFINITY}, {"inf", INFINITY},
                  {"-Infinity", -INFINITY}, {"-inf", -INFINITY}, {"+Infinity", INFINITY}};
  // The words come before from_chars, which accepts no leading plus sign and so would refuse
  // "+Infinity".
  for (const auto& special : kSpecial)
    if (text == special.Word)
      return special.Value;
  // A real is read as a real: through a double, a text could round twice to a neighbour.
  T value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed: ec reports text that is no number or is out of range, while the end
  // pointer catches a rest such as the "x" of "1.5x".
  if (result.ec != std::errc() || result.ptr != text.data() + text.size())
    NotConverted(Data, "a floating-point number");
  return value;
}

// Signed and unsigned values are parsed apart because each reaches where the other cannot:
// 18446744073709551615 fits only uint64_t, and -1 only int64_t. Empty text, blanks and a leading
// plus sign are refused.
static void StoreInteger(const TFieldPlan& Plan, std::string_view Data, TLarchData& Field) {
  if (Plan.Store == TFieldStore::fsUnsigned) {
    uint64_t value = 0;
    const auto result = std::from_chars(Data.data(), Data.data() + Data.size(), value);
    if (result.ec != std::errc() || result.ptr != Data.data() + Data.size())
      NotConverted(Data, "an unsigned integer");
    PutLE(value, Plan.Bytes, Field.Value);
    return;
  }
  int64_t value = 0;
  const auto result = std::from_chars(Data.data(), Data.data() + Data.size(), value);
  if (result.ec != std::errc() || result.ptr != Data.data() + Data.size())
    NotConverted(Data, "an integer");
  PutLE(value, Plan.Bytes, Field.Value);
}

/// UTF-16LE of UTF-8 text; plain ASCII, the common case, is widened without decoding, in one
/// pass that also finds whether the text was ASCII after all.
static void WideBytes(std::string_view Data, std::string& Out) {
  // One ASCII character becomes two bytes, so the room is known beforehand. When WidenAscii
  // reports other text, what it wrote is replaced as a whole.
  Out.resize(Data.size() * 2);
  if (!WidenAscii(Data, Out.data()))
    Out = Utf8ToUtf16Bytes(Data);
}

/// WideBytes of CanonicalTemporalText(Text), written straight into Out: the pieces of an ASCII
/// value are widened where they lie, so a date or time costs no temporary text. Whether the
/// value was ASCII is told by the widening itself; one that was not is made again by decoding.
static void WideTemporal(std::string_view Text, std::string& Out) {
  const TTemporalSplit split = SplitTemporal(Text);
  const std::string_view head = Text.substr(0, split.HeadEnd);
  const std::string_view zone = Text.substr(split.ZoneStart);
  // Counted within the zone, where the missing colon of an "HHMM" offset goes; npos is never
  // reached by the loop below.
  const size_t colon_at = split.AddColon ? split.SignAt - split.ZoneStart + 3 : std::string_view::npos;
  // The size must match what is written below exactly, as put writes through a bare pointer. For
  // "2024-01-05 10:20:30+02" it is 2 * (19 + 3 + 3) = 50 bytes.
  Out.resize(2 * (head.size() + zone.size() + (split.AddMinutes ? 3 : split.AddColon ? 1 : 0)));
  char* out = Out.data();
  auto put = [&out](char C) {
    *out++ = C;
    *out++ = '\0';
  };
  // Gathers the high bits of all bytes copied: 0x80 stands for a head that was not ASCII, and the
  // zone's bytes are added in the loop.
  unsigned char seen = WidenAscii(head, out) ? 0 : 0x80;
  // Text itself still holds the "T", so it is tested there and replaced in the output, where
  // character 10 starts at byte 20.
  if (head.size() > 10 && head[10] == 'T' && IsDigit(head[9]))
    out[20] = ' ';
  out += 2 * head.size();
  for (size_t k = 0; k < zone.size(); ++k) {
    if (k == colon_at)
      put(':');
    seen |= static_cast<unsigned char>(zone[k]);
    put(zone[k]);
  }
  if (split.AddMinutes)
    for (char c : std::string_view(":00"))
      put(c);
  // Between the head and the zone lie only the fraction's trailing zeros.
  if (seen >= 0x80)
    WideBytes(CanonicalTemporalText(Text), Out);
}

// Rewrites a value's text as the plan's two flags ask, before it is stored. With neither flag set
// it is a plain copy.
std::string PartnerConvertedText(const TFieldPlan& Plan, std::string_view Data) {
  // The first 19 characters are the zero date and time; behind them only nothing or a fraction of
  // zeros is accepted. "0000-00-00 00:00:00.000" becomes day zero, while a fraction of ".100"
  // leaves the value as it is.
  if (Plan.ZeroDateAsDayZero && Data.starts_with("0000-00-00 00:00:00")) {
    const std::string_view rest = Data.substr(19);
    if (rest.empty() || (rest[0] == '.' && rest.find_first_not_of('0', 1) == std::string_view::npos))
      return "1899-12-30 00:00:00";
  }
  std::string out;
  if (!Plan.CrBeforeLoneLf) {
    out.assign(Data);
    return out;
  }
  // Only a lower bound, since each lone line feed adds a character: "a\nb\r\nc" becomes
  // "a\r\nb\r\nc", its existing pair untouched.
  out.reserve(Data.size());
  for (size_t k = 0; k < Data.size(); ++k) {
    if (Data[k] == '\n' && (k == 0 || Data[k - 1] != '\r'))
      out += '\r';
    out += Data[k];
  }
  return out;
}

// Replaces the field's type, form, status and value. When a conversion throws, the first three are
// already new while the value is not, so the field must not be used then.
void StoreFieldValue(const TFieldPlan& Plan, std::string_view Data, TLarchData& Field) {
  Field.ValType = Plan.ValType;
  Field.NumForm = Plan.NumForm;
  // Takes back the UTF-8 mark a field may carry from an earlier value; the text written below is
  // UTF-16LE.
  Field.Status = 0;
  switch (Plan.Store) {
  case TFieldStore::fsWideText:
  case TFieldStore::fsNumberText:
  case TFieldStore::fsBitText:
    WideBytes(Data, Field.Value);
    return;
  case TFieldStore::fsTemporalText:
    WideTemporal(Data, Field.Value);
    return;
  case TFieldStore::fsSigned:
  case TFieldStore::fsUnsigned:
    StoreInteger(Plan, Data, Field);
    return;
  case TFieldStore::fsFloat4: {
    const float value = ParseFloat<float>(Data);
    Field.Value.assign(reinterpret_cast<const char*>(&value), 4);
    return;
  }
  case TFieldStore::fsFloat8: {
    const double value = ParseFloat<double>(Data);
    Field.Value.assign(reinterpret_cast<const char*>(&value), 8);
    return;
  }
  case TFieldStore::fsBoolean: {
    // The words are compared as they are, in lower case only; any other text, the empty one
    // included, throws.
    static const char* const kTrue[] = {"t", "true", "1", "y", "yes", "on"};
    static const char* const kFalse[] = {"f", "false", "0", "n", "no", "off"};
    for (const char* word : kTrue)
      if (Data == word) {
        Field.Value.assign(1, '\1');
        return;
      }
    for (const char* word : kFalse)
      if (Data == word) {
        // One byte of zero, not an empty value.
        Field.Value.assign(1, '\0');
        return;
      }
    NotConverted(Data, "a Boolean");
  }
  case TFieldStore::fsBinary:
    Field.Value.assign(Data.data(), Data.size());
    return;
  case TFieldStore::fsVariant:
    StoreVariant(Data, Field);
    return;
  }
}

/// Keeps Data in Field as its UTF-8, marked so, when it is well-formed; false when it is not.
static bool StoreUtf8(std::string_view Data, TLarchData& Field) {
  bool non_ascii = false;
  // The full UTF-8 check runs only for text that is not ASCII. Field is untouched until it has
  // passed, so on false the caller can store the value another way.
  if (!IsAsciiText(Data) && !IsWellFormedUtf8(Data, non_ascii))
    return false;
  Field.Value.assign(Data.data(), Data.size());
  // Tells these bytes from the UTF-16LE text that StoreFieldValue keeps under status 0.
  Field.Status = TLarchData::kUtf8TextStatus;
  return true;
}

/// CanonicalTemporalText(Text) kept in Field as UTF-8, an ASCII value written straight into its
/// value as WideTemporal widens it.
static bool StoreUtf8Temporal(std::string_view Text, TLarchData& Field) {
  // The ASCII test comes first because the code after it copies the pieces without checking them
  // again.
  if (!IsAsciiText(Text)) {
    bool non_ascii = false;
    if (!IsWellFormedUtf8(Text, non_ascii))
      return false;
    Field.Value = CanonicalTemporalText(Text);
    Field.Status = TLarchData::kUtf8TextStatus;
    return true;
  }
  const TTemporalSplit split = SplitTemporal(Text);
  const std::string_view head = Text.substr(0, split.HeadEnd);
  const std::string_view zone = Text.substr(split.ZoneStart);
  std::string& out = Field.Value;
  out.assign(head.data(), head.size());
  if (head.size() > 10 && head[10] == 'T' && IsDigit(head[9]))
    out[10] = ' ';
  const size_t colon_at = split.AddColon ? split.SignAt - split.ZoneStart + 3 : std::string_view::npos;
  if (colon_at == std::string_view::npos) {
    out.append(zone.data(), zone.size());
  } else {
    // The zone is copied in two parts around the new colon: "+0530" as "+05", ":" and "30".
    out.append(zone.data(), colon_at);
    out += ':';
    out.append(zone.data() + colon_at, zone.size() - colon_at);
  }
  if (split.AddMinutes)
    out += ":00";
  Field.Status = TLarchData::kUtf8TextStatus;
  return true;
}

// The store for values as they are read: text is kept as UTF-8 where possible, and StoreFieldValue
// does the rest.
void StoreReadValue(const TFieldPlan& Plan, std::string_view Data, TLarchData& Field) {
  switch (Plan.Store) {
  case TFieldStore::fsWideText:
  case TFieldStore::fsNumberText:
  case TFieldStore::fsBitText:
    Field.ValType = Plan.ValType;
    Field.NumForm = Plan.NumForm;
    // ValType and NumForm are set above because StoreUtf8 sets only value and status; the fallback
    // sets all four.
    if (!StoreUtf8(Data, Field))
      StoreFieldValue(Plan, Data, Field);
    return;
  case TFieldStore::fsTemporalText:
    Field.ValType = Plan.ValType;
    Field.NumForm = Plan.NumForm;
    if (!StoreUtf8Temporal(Data, Field))
      StoreFieldValue(Plan, Data, Field);
    return;
  // These kinds are named rather than left to a default, so a compiler that warns about unhandled
  // enumerators points here when a new one is added.
  case TFieldStore::fsSigned:
  case TFieldStore::fsUnsigned:
  case TFieldStore::fsFloat4:
  case TFieldStore::fsFloat8:
  case TFieldStore::fsBoolean:
  case TFieldStore::fsBinary:
  case TFieldStore::fsVariant:
    StoreFieldValue(Plan, Data, Field);
    return;
  }
}

// StoreReadValue for a text the caller can give up: its buffer is moved into the field instead of
// copied. Text is moved from only on that path; on the other it is just read.
void StoreReadText(const TFieldPlan& Plan, std::string&& Text, TLarchData& Field) {
  bool non_ascii = false;
  const bool keeps_text = Plan.Store == TFieldStore::fsWideText || Plan.Store == TFieldStore::fsNumberText ||
                          Plan.Store == TFieldStore::fsBitText;
  // Dates and times are not among the kept kinds, since their text may have to be rewritten.
  if (!keeps_text || (!IsAsciiText(Text) && !IsWellFormedUtf8(Text, non_ascii))) {
    StoreReadValue(Plan, Text, Field);
    return;
  }
  Field.ValType = Plan.ValType;
  Field.NumForm = Plan.NumForm;
  Field.Value = std::move(Text);
  Field.Status = TLarchData::kUtf8TextStatus;
}

// Accepts an optional sign, digits with at most one point, and an optional exponent, with nothing
// before or after: "5.", ".5" and "+1e3" pass, while "", ".", "1e", " 1" and "NaN" do not.
bool IsStrictNumber(std::string_view Text) {
  size_t i = 0;
  if (i < Text.size() && (Text[i] == '-' || Text[i] == '+'))
    ++i;
  size_t digits = 0;
  while (i < Text.size() && IsDigit(Text[i])) {
    ++i;
    ++digits;
  }
  if (i < Text.size() && Text[i] == '.') {
    ++i;
    while (i < Text.size() && IsDigit(Text[i])) {
      ++i;
      ++digits;
    }
  }
  // Digits on both sides of the point are counted together, so one on either side is enough.
  if (digits == 0)
    return false;
  if (i < Text.size() && (Text[i] == 'e' || Text[i] == 'E')) {
    ++i;
    if (i < Text.size() && (Text[i] == '-' || Text[i] == '+'))
      ++i;
    size_t exponent = 0;
    while (i < Text.size() && IsDigit(Text[i])) {
      ++i;
      ++exponent;
    }
    if (exponent == 0)
      return false;
  }
  return i == Text.size();
}

namespace {

/// A number text taken apart: its class in the order of the sort, then sign and digits.
struct TNumberParts {
  int Rank = 1; // 0 -Infinity, 1 number, 2 Infinity, 3 NaN, 4 other text
  bool Negative = false;
  std::string Integer;  // without leading zeros
  std::string Fraction; // without trailing zeros
  // When set, Negative, Integer and Fraction are left at their defaults and must not be compared.
  bool HasExponent = false;
};

// Normalizes a number so that equal values have equal parts: "-007.50" becomes negative, "7" and
// "5", the same as "-7.5". Blanks around the text do not count.
TNumberParts SplitNumber(std::string_view Text) {
  TNumberParts parts;
  while (!Text.empty() && Text.front() == ' ')
    Text.remove_prefix(1);
  while (!Text.empty() && Text.back() == ' ')
    Text.remove_suffix(1);
  if (Text == "-Infinity" || Text == "-inf") {
    parts.Rank = 0;
    return parts;
  }
  if (Text == "Infinity" || Text == "inf" || Text == "+Infinity") {
    parts.Rank = 2;
    return parts;
  }
  if (Text == "NaN" || Text == "nan") {
    parts.Rank = 3;
    return parts;
  }
  if (!IsStrictNumber(Text)) {
    parts.Rank = 4;
    return parts;
  }
  if (Text.find_first_of("eE") != std::string_view::npos) {
    parts.HasExponent = true;
    return parts;
  }
  if (Text.front() == '-' || Text.front() == '+') {
    parts.Negative = Text.front() == '-';
    Text.remove_prefix(1);
  }
  const size_t dot = Text.find('.');
  std::string_view integer = Text.substr(0, dot);
  std::string_view fraction = dot == std::string_view::npos ? std::string_view() : Text.substr(dot + 1);
  while (!integer.empty() && integer.front() == '0')
    integer.remove_prefix(1);
  while (!fraction.empty() && fraction.back() == '0')
    fraction.remove_suffix(1);
  parts.Integer = std::string(integer);
  parts.Fraction = std::string(fraction);
  if (parts.Integer.empty() && parts.Fraction.empty())
    parts.Negative = false; // -0 is 0
  return parts;
}

// Needs the parts as SplitNumber leaves them. Without leading zeros the longer integer is the
// larger, so "100" beats "99".
int CompareMagnitudes(const TNumberParts& A, const TNumberParts& B) {
  if (A.Integer.size() != B.Integer.size())
    return A.Integer.size() < B.Integer.size() ? -1 : 1;
  if (const int c = A.Integer.compare(B.Integer); c != 0)
    return c < 0 ? -1 : 1;
  // Fractions compare character by character from the point, which is their numeric order: "05" is
  // below "5", and "12" is below "125".
  const int c = A.Fraction.compare(B.Fraction);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

} // namespace

// Returns -1, 0 or 1. The ranks decide first, so infinities, NaN and text that is no number have
// fixed places around the numbers, NaN above Infinity as PostgreSQL sorts it.
int CompareNumberTexts(std::string_view A, std::string_view B) {
  const TNumberParts a = SplitNumber(A);
  const TNumberParts b = SplitNumber(B);
  if (a.Rank != b.Rank)
    return a.Rank < b.Rank ? -1 : 1;
  if (a.Rank == 4) {
    const int c = A.compare(B);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  // Two values of the same special rank are equal, NaN and NaN included.
  if (a.Rank != 1)
    return 0;
  // An exponent on either side leaves no digits to compare, so both are compared as doubles. The
  // copies give strtod the terminating NUL a string_view may lack.
  if (a.HasExponent || b.HasExponent) {
    const double x = std::strtod(std::string(A).c_str(), nullptr);
    const double y = std::strtod(std::string(B).c_str(), nullptr);
    return x < y ? -1 : x > y ? 1 : 0;
  }
  if (a.Negative != b.Negative)
    return a.Negative ? -1 : 1;
  const int magnitude = CompareMagnitudes(a, b);
  // Between two negatives the larger magnitude is the smaller number: -5 against -3 has magnitude
  // 1 and gives -1.
  return a.Negative ? -magnitude : magnitude;
}

} // namespace orv
