// Generated MariaDB data round trips: a seeded generator writes tables over the column types
// and the key kinds (a primary key of one column, composite, unique over nullable columns,
// none), with rows holding the edge values of each type (NULL, empty, the extremes of every
// integer width signed and unsigned, -0, leap days, dates before 1900, zero dates, the ends of
// the TIMESTAMP range, long texts, every byte value, letters outside the BMP, NUL characters),
// AUTO_INCREMENT counters, generated columns, foreign keys, indexes and triggers that refuse
// every change; a mutator edits a copy's rows (keys included). Each pair runs as a user runs
// it: both databases loaded with the `mariadb` client, a data compare project run by
// `orvmain /Q:2` saves the script, the client applies it, and then the test's own queries prove
// the target: every row of every table as the source has it (under the factory options a kept
// row may keep its own time stamps and letter case, an inserted row carries every source
// value), every table's definition and trigger as it was, and every counter ahead of its
// column's values. orvmain, run again, finds nothing.
//
// ORV_DATACOMPARE_SEED_FROM (default 1) and ORV_DATACOMPARE_SEEDS (default the fixed set the
// test command runs) choose the seeds; ORV_DATACOMPARE_JOBS (default 4) how many pairs run at
// once; ORV_DATACOMPARE_KEEP_DIR keeps each failing pair there as a small reproduction.

#include "dc_gen_support.h"
#include "dc_gen_values.h"

#include "core/text_compare.h"
#include "db/connection_factory.h"
#include "db/db_connection.h"
#include "db/db_query.h"
#include "support/shell_text.h"
#include "support/db/db_test_helpers.h"
#include "support/test_servers.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <iterator>
#include <regex>
#include <sstream>

namespace orv::test::dcgen {
namespace {

namespace fs = std::filesystem;

std::string QI(const std::string& Name) {
  std::string out = "`";
  for (char c : Name)
    out += c == '`' ? std::string("``") : std::string(1, c);
  return out + "`";
}

/// A string literal with the backslash escapes of MariaDB's default mode: the client would
/// drop a bare CR before LF.
std::string QL(const std::string& Text) {
  std::string out = "'";
  for (char c : Text) {
    switch (c) {
    case '\'': out += "''"; break;
    case '\\': out += "\\\\"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\0': out += "\\0"; break;
    case '\x1a': out += "\\Z"; break;
    default: out += c;
    }
  }
  return out + "'";
}

// ---- Families of values -----------------------------------------------------------------

struct TIntRange {
  const char* Family;
  const char* Type;
  const char* Min;
  const char* Max;
};

const TIntRange kInts[] = {
    {"tinyint", "tinyint", "-128", "127"},
    {"tinyint unsigned", "tinyint unsigned", "0", "255"},
    {"smallint", "smallint", "-32768", "32767"},
    {"smallint unsigned", "smallint unsigned", "0", "65535"},
    {"mediumint", "mediumint", "-8388608", "8388607"},
    {"int", "int", "-2147483648", "2147483647"},
    {"int unsigned", "int unsigned", "0", "4294967295"},
    {"bigint", "bigint", "-9223372036854775808", "9223372036854775807"},
    {"bigint unsigned", "bigint unsigned", "0", "18446744073709551615"},
};

const TIntRange* IntRange(const std::string& Family) {
  for (const TIntRange& range : kInts)
    if (Family == range.Family)
      return &range;
  return nullptr;
}

/// The decimal text of Max (the top of an integer type) less Less, which is smaller.
std::string TopLess(const std::string& Max, int64_t Less) {
  return std::to_string(std::stoull(Max) - static_cast<uint64_t>(Less));
}

const std::vector<std::string> kFamilies = {
    "tinyint", "tinyint unsigned", "smallint", "smallint unsigned", "mediumint", "int", "int unsigned", "bigint",
    "bigint unsigned", "decimal", "float", "double", "bit", "char", "varchar", "text", "latin1", "binary",
    "varbinary", "blob", "date", "datetime", "timestamp", "time", "year", "enum", "set", "json", "uuid", "inet6",
    "bool"};

/// Families a key may be made of.
const std::vector<std::string> kKeyFamilies = {"tinyint", "smallint unsigned", "int", "int unsigned", "bigint",
                                               "bigint unsigned", "decimal", "varchar", "char", "varbinary",
                                               "binary", "date", "datetime", "time", "uuid", "double", "inet6",
                                               "year", "enum"};

const std::vector<std::string> kEnumLabels = {"sad", "ok", "happy", "", "Ünï 'q'"};

struct TMyType {
  std::string Type;
  int MaxLength = 0;
};

TMyType TypeOf(TDcRandom& R, const std::string& Family) {
  if (const TIntRange* range = IntRange(Family))
    return {range->Type};
  if (Family == "decimal") return {R.Pick(std::vector<std::string>{"decimal(20,6)", "decimal(65,30)", "decimal(5,0)"})};
  if (Family == "float") return {"float"};
  if (Family == "double") return {"double"};
  if (Family == "bit") return {R.Pick(std::vector<std::string>{"bit(1)", "bit(8)", "bit(64)"})};
  if (Family == "char") {
    const int n = R.Pick(std::vector<int>{1, 10, 40});
    return {"char(" + std::to_string(n) + ")", n};
  }
  if (Family == "varchar") {
    const int n = R.Pick(std::vector<int>{1, 40, 255, 2000});
    return {"varchar(" + std::to_string(n) + ")", n};
  }
  if (Family == "text") return {R.Pick(std::vector<std::string>{"tinytext", "text", "mediumtext", "longtext"})};
  if (Family == "latin1") return {"varchar(100) CHARACTER SET latin1", 100};
  if (Family == "binary") {
    const int n = R.Pick(std::vector<int>{1, 16});
    return {"binary(" + std::to_string(n) + ")", n};
  }
  if (Family == "varbinary") return {"varbinary(300)", 300};
  if (Family == "blob") return {R.Pick(std::vector<std::string>{"tinyblob", "blob", "mediumblob", "longblob"})};
  if (Family == "date") return {"date"};
  if (Family == "datetime") return {R.Chance(50) ? "datetime" : "datetime(" + std::to_string(R.Below(7)) + ")"};
  if (Family == "timestamp") return {R.Chance(50) ? "timestamp" : "timestamp(6)"};
  if (Family == "time") return {R.Chance(50) ? "time" : "time(6)"};
  if (Family == "year") return {"year"};
  if (Family == "enum") {
    std::string type = "enum(";
    for (size_t k = 0; k < kEnumLabels.size(); ++k)
      type += (k ? "," : "") + QL(kEnumLabels[k]);
    return {type + ")"};
  }
  if (Family == "set") return {"set('x','y','z','Ünï')"};
  if (Family == "json") return {"json"};
  if (Family == "uuid") return {"uuid"};
  if (Family == "inet6") return {"inet6"};
  if (Family == "bool") return {"boolean"};
  return {"text"};
}

bool IsBinary(const std::string& Family) { return Family == "binary" || Family == "varbinary" || Family == "blob"; }
bool IsText(const std::string& Family) {
  return Family == "char" || Family == "varchar" || Family == "text" || Family == "latin1";
}

std::string PickText(TDcRandom& R, const TDcColumn& C) {
  std::string text;
  const int choice = R.Below(10);
  if (choice < 5)
    text = R.Pick(EdgeTexts());
  else if (choice < 8)
    text = WordText(R);
  else if (choice < 9)
    text = R.Pick(std::vector<std::string>{std::string("nul\0inside", 10), std::string("\0", 1), "ctrl-z \x1a"});
  else
    text = LongText(R, static_cast<size_t>(R.Chance(20) ? 70000 : 2040 + R.Below(20)));
  if (C.Family == "latin1") {
    // Only what latin1 can hold.
    std::string ascii;
    for (char c : text)
      if (static_cast<unsigned char>(c) < 0x80)
        ascii += c;
    text = ascii + (R.Chance(30) ? "\xC3\xA9\xC3\x9F" : "");
  }
  if (C.MaxLength > 0 && Utf8Length(text) > static_cast<size_t>(C.MaxLength))
    text = Utf8Prefix(text, static_cast<size_t>(C.MaxLength));
  // A char(n) value is padded with blanks; its own trailing blanks are not part of it.
  if (C.Family == "char")
    while (!text.empty() && text.back() == ' ')
      text.pop_back();
  // TINYTEXT and TEXT hold 255 and 65,535 bytes: at most four a character.
  if (C.Type == "tinytext" && text.size() > 255)
    text = Utf8Prefix(text, 60);
  if (C.Type == "text" && text.size() > 65535)
    text = Utf8Prefix(text, 16000);
  return text;
}

std::string RandomDigits(TDcRandom& R, int Count) {
  std::string digits;
  for (int k = 0; k < Count; ++k)
    digits += static_cast<char>('0' + R.Below(10));
  return digits;
}

/// The integer part and scale of a decimal type.
std::pair<int, int> DecimalShape(const std::string& Type) {
  int precision = 10, scale = 0;
  std::sscanf(Type.c_str(), "decimal(%d,%d)", &precision, &scale);
  return {precision - scale, scale};
}

class TMyValues : public TDcValues {
public:
  TCell Value(TDcRandom& R, const TDcColumn& C) const override {
    if (!C.NotNull && R.Chance(12))
      return std::nullopt;
    const std::string& f = C.Family;
    const bool edge = R.Chance(40);
    if (const TIntRange* range = IntRange(f)) {
      if (edge)
        return R.Pick(std::vector<std::string>{range->Min, range->Max, "0", "1"});
      const long long span = f.rfind("tinyint", 0) == 0 ? 100 : 30000;
      const long long value = R.Below(static_cast<int>(span)) - (range->Min[0] == '-' ? span / 2 : 0);
      return std::to_string(value);
    }
    if (f == "decimal") {
      const auto [whole, scale] = DecimalShape(C.Type);
      if (edge)
        return R.Pick(std::vector<std::string>{"0", std::string(static_cast<size_t>(whole), '9') + (scale ? "." + std::string(static_cast<size_t>(scale), '9') : ""),
                                               "-" + std::string(static_cast<size_t>(whole), '9'), scale ? "0." + std::string(static_cast<size_t>(scale - 1), '0') + "1" : "1"});
      return (R.Chance(30) ? "-" : "") + RandomDigits(R, 1 + R.Below(whole)) + (scale ? "." + RandomDigits(R, scale) : "");
    }
    if (f == "float")
      return edge ? R.Pick(std::vector<std::string>{"0", "3.40282e38", "-3.40282e38", "1.17549e-38", "0.1", "16777216"})
                  : FloatText(static_cast<float>(R.Below(2000000) - 1000000) / 7.0f);
    if (f == "double")
      return edge ? R.Pick(std::vector<std::string>{"0", "1.7976931348623157e308", "-1.7976931348623157e308",
                                                    "2.2250738585072014e-308", "5e-324", "0.1", "0.30000000000000004",
                                                    "9007199254740993"})
                  : DoubleText(static_cast<double>(R.Below(2000000) - 1000000) / 7.0);
    if (f == "bit") {
      const int width = std::atoi(C.Type.c_str() + 4);
      std::string bits;
      for (int k = 0; k < width; ++k)
        bits += R.Chance(50) ? '1' : '0';
      return bits;
    }
    if (IsText(f))
      return PickText(R, C);
    if (IsBinary(f)) {
      const int choice = R.Below(6);
      std::string bytes;
      if (choice == 0)
        bytes.clear();
      else if (choice == 1)
        bytes = AllBytes();
      else if (choice == 2)
        bytes = RandomBytes(R, static_cast<size_t>(3000 + R.Below(40000)));
      else
        bytes = RandomBytes(R, static_cast<size_t>(1 + R.Below(40)));
      if (C.MaxLength > 0 && bytes.size() > static_cast<size_t>(C.MaxLength))
        bytes.resize(static_cast<size_t>(C.MaxLength));
      if (C.Type.find("tinyblob") != std::string::npos && bytes.size() > 255)
        bytes.resize(255);
      return ToHex(bytes);
    }
    if (f == "date")
      return edge ? R.Pick(std::vector<std::string>{"1000-01-01", "9999-12-31", "2024-02-29", "1600-02-29",
                                                    "1899-12-30", "1900-02-28", "0000-00-00", "1970-01-01"})
                  : CivilDate(DaysFromCivil(1850, 1, 1) + R.Below(80000));
    if (f == "datetime")
      return edge ? R.Pick(std::vector<std::string>{"1000-01-01 00:00:00", "9999-12-31 23:59:59", "2024-02-29 12:34:56.5",
                                                    "1899-12-30 00:00:00", "0000-00-00 00:00:00", "2000-01-01 00:00:00.000001"})
                  : CivilDate(DaysFromCivil(1890, 1, 1) + R.Below(60000)) + " " + std::to_string(10 + R.Below(14)) + ":" +
                        std::to_string(10 + R.Below(50)) + ":" + std::to_string(10 + R.Below(50)) + "." +
                        std::to_string(R.Below(1000000));
    if (f == "timestamp")
      return edge ? R.Pick(std::vector<std::string>{"1970-01-01 00:00:01", "2038-01-19 03:14:07", "2024-02-29 23:59:59",
                                                    "2000-01-01 00:00:00.5"})
                  : CivilDate(DaysFromCivil(1971, 1, 1) + R.Below(24000)) + " 12:" + std::to_string(10 + R.Below(50)) + ":00";
    if (f == "time")
      return edge ? R.Pick(std::vector<std::string>{"-838:59:59", "838:59:59", "00:00:00", "-00:00:01", "24:00:00"})
                  : std::to_string(R.Below(100)) + ":" + std::to_string(10 + R.Below(50)) + ":00";
    if (f == "year")
      return R.Pick(std::vector<std::string>{"1901", "2155", "0000", "2024", std::to_string(1950 + R.Below(100))});
    if (f == "enum")
      return R.Pick(kEnumLabels);
    if (f == "set")
      return R.Pick(std::vector<std::string>{"", "x", "x,y", "z,Ünï", "x,y,z,Ünï"});
    if (f == "json")
      return R.Pick(std::vector<std::string>{"{}", "[]", "null", "{\"a\": 1, \"b\": [true, null, 2.5e10]}",
                                             "\"\xC3\xBC\xF0\x9F\x98\x80\\n\"", "{\"k\": \"it's \\\\ \\\"q\\\"\"}",
                                             " {\"spaced\" :  1 } ", "{\"n\": " + std::to_string(R.Below(100000)) + "}"});
    if (f == "uuid") {
      if (edge)
        return R.Pick(std::vector<std::string>{"00000000-0000-0000-0000-000000000000",
                                               "ffffffff-ffff-ffff-ffff-ffffffffffff"});
      std::string hex = ToHex(RandomBytes(R, 16));
      // An RFC 4122 variant and version: MariaDB refuses the others.
      hex[16] = "89ab"[R.Below(4)];
      hex[12] = "1345"[R.Below(4)];
      return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
             hex.substr(20);
    }
    if (f == "inet6")
      return R.Pick(std::vector<std::string>{"::", "::1", "2001:db8::1", "::ffff:192.168.0.1",
                                             "fe80::" + std::to_string(R.Below(9999))});
    if (f == "bool")
      return R.Pick(std::vector<std::string>{"0", "1", "-128", "127"});
    return std::string("?");
  }

  TCell KeyValue(TDcRandom& R, const TDcColumn& C, int64_t N) const override {
    const std::string& f = C.Family;
    // A counter's values are those it could have given, and at times 0, which only an
    // explicit value puts there, or the top of its type (a full counter), which no other
    // draw comes near.
    const TIntRange* range = IntRange(f);
    if (range && (C.Counter || range->Min[0] != '-') && N % 17 == 0)
      return TopLess(range->Max, N / 17 - 1);
    if (C.Counter)
      return std::to_string(N % 13 == 0 ? 0 : N);
    if (range) {
      if (f == "tinyint") return std::to_string(N % 250 - 125);
      if (range->Min[0] != '-') return std::to_string(N * (f == "smallint unsigned" ? 7 : 7919));
      return std::to_string(N * 7919 - 1000000);
    }
    if (f == "decimal") {
      const auto [whole, scale] = DecimalShape(C.Type);
      return std::to_string(N % 100000) + (scale ? "." + std::to_string(R.Below(10)) : "");
    }
    if (f == "double") return DoubleText(static_cast<double>(N) + 0.1);
    if (f == "varchar" || f == "char") {
      // Letter case, letters past ASCII and outside the BMP, blanks and punctuation first.
      static const std::vector<std::string> heads = {"", "A", "a", "\xC3\x84", "\xC3\xA4", "\xF0\x9F\x98\x80",
                                                     "\xEF\xBF\xBD", " ", "~", "_", "-", "Z", "z"};
      return R.Pick(heads) + std::to_string(N);
    }
    if (f == "varbinary" || f == "binary") {
      static const std::vector<std::string> heads = {"", "00", "ff", "7f", "80"};
      char digits[32];
      std::snprintf(digits, sizeof digits, "%08llx", static_cast<unsigned long long>(N));
      std::string hex = (f == "binary" ? std::string() : R.Pick(heads)) + digits;
      if (C.MaxLength > 0 && hex.size() > static_cast<size_t>(C.MaxLength) * 2)
        hex = hex.substr(hex.size() - static_cast<size_t>(C.MaxLength) * 2);
      return hex;
    }
    if (f == "date") return CivilDate(DaysFromCivil(1899, 12, 1) + N * 173);
    if (f == "datetime") return CivilDate(DaysFromCivil(1899, 12, 29) + N) + " 00:00:0" + std::to_string(N % 10);
    // Negative times and times past a day sort otherwise than their text on the server.
    if (f == "time") return (N % 3 ? "" : "-") + std::to_string(N % 800) + ":" + std::to_string(N / 800 % 60) + ":00";
    if (f == "uuid") {
      char text[64];
      std::snprintf(text, sizeof text, "%08x-0000-4000-8000-%012llx", static_cast<unsigned>(R.Below(1 << 30)),
                    static_cast<unsigned long long>(N));
      return std::string(text);
    }
    if (f == "inet6") return R.Pick(std::vector<std::string>{"::", "fe80::", "2001:db8::", "::ffff:10.0.0."}) + std::to_string(N % 256);
    if (f == "year") return std::to_string(N % 255 == 0 ? 0 : 1900 + N % 255);
    if (f == "enum") return kEnumLabels[static_cast<size_t>(N) % kEnumLabels.size()];
    return std::to_string(N);
  }

  TCell Near(TDcRandom& R, const TDcColumn& C, const TCell& Old) const override {
    if (!Old)
      return Value(R, C);
    const std::string& f = C.Family;
    const std::string& v = *Old;
    if (const TIntRange* range = IntRange(f)) {
      // One less; past the signed range (an unsigned maximum) the digits say it.
      if (v == range->Min || v == "0" || v.find_first_not_of("-0123456789") != std::string::npos)
        return Value(R, C);
      if (v.size() >= 19)
        return v.substr(0, v.size() - 1) + (v.back() == '0' ? "1" : std::string(1, static_cast<char>(v.back() - 1)));
      return std::to_string(std::stoll(v) - 1);
    }
    if (f == "double") {
      const double d = std::strtod(v.c_str(), nullptr);
      if (d == 0)
        return std::string(v == "0" ? "-0" : "0");
      return DoubleText(std::nextafter(d, 0.0));
    }
    if (IsText(f)) {
      const std::string toggled = ToggleAsciiCase(v);
      if (toggled != v && R.Chance(70))
        return toggled;
      // A trailing blank: the PAD SPACE collations see none.
      if (f != "char" && (C.MaxLength == 0 || Utf8Length(v) < static_cast<size_t>(C.MaxLength)) && R.Chance(40))
        return v + " ";
      const size_t length = Utf8Length(v);
      const std::string last = length ? v.substr(Utf8Prefix(v, length - 1).size()) : std::string();
      return Utf8Prefix(v, length ? length - 1 : 0) + (last == "y" ? "z" : "y");
    }
    if (IsBinary(f)) {
      if (v.size() < 2)
        return f == "binary" ? Value(R, C) : TCell(std::string("00"));
      std::string other = v;
      other.back() = other.back() == '0' ? '1' : '0';
      return other;
    }
    if (f == "json" && v.size() > 1 && v[0] == '{')
      return "{ " + v.substr(1);
    return Value(R, C);
  }
};

// ---- The generator -----------------------------------------------------------------------

const std::vector<std::string> kTableNames = {"orders", "Order Lines", "q`t", "größe", "items", "events",
                                              "accounts", "select", "logs", "parts"};
const std::vector<std::string> kColumnNames = {"name", "note", "amount", "code", "Mixed Case", "a b", "quo`te",
                                               "ünï", "price", "created", "flag", "payload", "ratio", "label",
                                               "x", "y", "data", "order", "v", "w"};

std::string FreshName(TDcRandom& R, const std::vector<std::string>& Pool, const std::set<std::string>& Taken) {
  // MariaDB compares column and table names without letter case.
  auto taken = [&](const std::string& Name) {
    for (const std::string& other : Taken)
      if (LowerCaseAscii(WithoutHostilePart(other)) == LowerCaseAscii(Name))
        return true;
    return false;
  };
  for (int attempt = 0; attempt < 6; ++attempt) {
    const std::string& name = R.Pick(Pool);
    if (!taken(name))
      return WithHostilePart(R, name, /*NoCrLf=*/true);
  }
  for (int n = 2;; ++n) {
    const std::string name = R.Pick(Pool) + std::to_string(n);
    if (!taken(name))
      return WithHostilePart(R, name, /*NoCrLf=*/true);
  }
}

TDcColumn MakeColumn(TDcRandom& R, const std::string& Name, const std::string& Family) {
  TDcColumn c;
  c.Name = Name;
  c.Family = Family;
  const TMyType type = TypeOf(R, Family);
  c.Type = type.Type;
  c.MaxLength = type.MaxLength;
  c.CaseBlind = IsText(Family) || Family == "enum" || Family == "set";
  c.Ignored = Family == "timestamp";
  if ((Family == "varchar" || Family == "char" || Family == "text") && R.Chance(30))
    c.Extra = R.Pick(std::vector<std::string>{" COLLATE utf8mb4_bin", " COLLATE utf8mb4_unicode_ci",
                                              " CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_520_ci"});
  return c;
}

/// A key column: long enough for every key its family draws, never ignored.
TDcColumn KeyColumn(TDcRandom& R, const std::string& Name, const std::string& Family) {
  TDcColumn c = MakeColumn(R, Name, Family);
  if ((Family == "varchar" || Family == "char") && (c.MaxLength < 30 || c.MaxLength > 255)) {
    c.MaxLength = 40;
    c.Type = Family + "(40)";
  }
  if (Family == "binary" && c.MaxLength < 8) {
    c.MaxLength = 16;
    c.Type = "binary(16)";
  }
  c.Ignored = false;
  return c;
}

TDcModel GenerateModel(uint64_t Seed, const TMyValues& Values) {
  TDcRandom R(Seed);
  // The table shapes draw from a source of their own, so that the columns and rows of a seed
  // stay what they were before the shapes were added.
  TDcRandom S(Seed ^ 0x7A3C5E91ull);
  TDcModel model;
  std::set<std::string> tables;
  const int count = 2 + R.Below(4);
  for (int table_idx = 0; table_idx < count; ++table_idx) {
    TDcTable t;
    t.Name = FreshName(R, kTableNames, tables);
    tables.insert(t.Name);
    const int kind = R.Below(10);
    t.Key = kind < 4   ? TKeyKind::kkPrimary
            : kind < 7 ? TKeyKind::kkComposite
            : kind < 8 ? TKeyKind::kkUniqueNullable
                       : TKeyKind::kkNone;
    if (R.Chance(10))
      t.Key = TKeyKind::kkGenerated;
    std::set<std::string> names;
    auto add = [&](TDcColumn c) {
      names.insert(c.Name);
      t.Columns.push_back(std::move(c));
    };
    if (t.Key == TKeyKind::kkPrimary) {
      const bool integer = R.Chance(45);
      TDcColumn id = KeyColumn(R, "id", integer ? R.Pick(std::vector<std::string>{"int", "bigint unsigned", "int unsigned"})
                                                : R.Pick(kKeyFamilies));
      id.NotNull = true;
      if (integer && R.Chance(50))
        id.Counter = true;
      t.KeyColumns = {id.Name};
      add(id);
    } else if (t.Key == TKeyKind::kkComposite || t.Key == TKeyKind::kkUniqueNullable) {
      const int parts = t.Key == TKeyKind::kkComposite ? 2 + R.Below(2) : 1 + R.Below(2);
      for (int k = 0; k < parts; ++k) {
        TDcColumn c = KeyColumn(R, FreshName(R, {"k", "Key Part", "k`q", "ünï k"}, names), R.Pick(kKeyFamilies));
        c.NotNull = t.Key == TKeyKind::kkComposite;
        t.KeyColumns.push_back(c.Name);
        add(c);
      }
    } else if (t.Key == TKeyKind::kkGenerated) {
      for (const char* input : {"ga", "gb"}) {
        TDcColumn c = MakeColumn(R, input, "int");
        c.NotNull = true;
        add(c);
      }
      TDcColumn g = MakeColumn(R, "g", "bigint");
      g.Generated = "(`ga` * 100000 + `gb`)";
      g.Extra = R.Chance(50) ? " STORED" : " VIRTUAL";
      t.KeyColumns = {g.Name};
      add(g);
    }
    const int columns = 1 + R.Below(6);
    for (int k = 0; k < columns; ++k) {
      TDcColumn c = MakeColumn(R, FreshName(R, kColumnNames, names), R.Pick(kFamilies));
      c.NotNull = R.Chance(20);
      if (c.Family == "timestamp" && R.Chance(30))
        c.Extra = " DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP";
      // A column SELECT * leaves out, which every statement must name.
      // (A table keeps a column SELECT * shows.)
      bool shown = false;
      for (const TDcColumn& other : t.Columns)
        shown = shown || !other.Invisible;
      c.Invisible = !c.NotNull && shown && S.Chance(12);
      add(c);
    }
    if (R.Chance(45)) {
      std::vector<const TDcTable*> parents;
      for (const TDcTable& p : model.Tables)
        if (p.Key == TKeyKind::kkPrimary && p.Versioning.empty() &&
            (p.Columns[0].Family == "int" || p.Columns[0].Family == "int unsigned" ||
             p.Columns[0].Family == "bigint unsigned"))
          parents.push_back(&p);
      const std::string own = t.Key == TKeyKind::kkPrimary ? t.Columns[0].Family : "";
      const bool self = (own == "int" || own == "int unsigned" || own == "bigint unsigned") && (parents.empty() || R.Chance(25));
      if (self || !parents.empty()) {
        const TDcTable& parent = self ? t : *R.Pick(parents);
        TDcColumn ref = MakeColumn(R, FreshName(R, {"parent_id", "Ref Id", "owner"}, names), parent.Columns[0].Family);
        ref.References = parent.QualifiedName();
        ref.NotNull = !self && R.Chance(30);
        ref.Extra = R.Pick(std::vector<std::string>{"", "", " ON DELETE CASCADE", " ON DELETE SET NULL", " ON UPDATE CASCADE"});
        if (ref.NotNull && ref.Extra == " ON DELETE SET NULL")
          ref.Extra.clear();
        add(ref);
      }
    }
    // A generated column beside the key; at times generated on one side only, the other
    // holding it plainly.
    if (R.Chance(20)) {
      for (const TDcColumn& c : t.Columns)
        if ((c.Family == "int" || c.Family == "smallint") && c.Generated.empty() && c.References.empty() && !c.Counter) {
          TDcColumn g = MakeColumn(R, FreshName(R, {"twice", "Gen Col"}, names), "bigint");
          g.Generated = "(" + QI(c.Name) + " * 2)";
          g.Extra = R.Chance(50) ? " STORED" : " VIRTUAL";
          g.OneSide = R.Chance(50);
          add(g);
          break;
        }
    }
    // A system-versioned table, whose history and period columns are the server's; it takes
    // part in no foreign key (one partitioned by its history could not).
    bool references = false;
    for (const TDcColumn& c : t.Columns)
      references = references || !c.References.empty();
    if (!references && S.Chance(25))
      t.Versioning = S.Pick(std::vector<std::string>{"implicit", "named", "hidden", "partitioned"});
    for (int k = R.Below(3); k > 0; --k) {
      const TDcColumn& c = R.Pick(t.Columns);
      if (c.Family == "json" || c.Family == "text" || c.Family == "blob" || c.MaxLength > 255)
        continue;
      t.Indexes.push_back({c.Name});
    }
    t.Trigger = R.Chance(35);
    const int rows = R.Chance(10) ? 0 : R.Chance(80) ? 1 + R.Below(12) : 30 + R.Below(60);
    model.Tables.push_back(std::move(t));
    TDcTable& made = model.Tables.back();
    for (int k = 0; k < rows; ++k) {
      std::vector<TCell> row;
      const int64_t n = made.NextKey++;
      for (const TDcColumn& c : made.Columns) {
        if (!c.Generated.empty())
          row.push_back(std::nullopt);
        else if (!c.References.empty())
          row.push_back(std::string("-1"));
        else if (made.IsKeyColumn(c.Name) || (made.Key == TKeyKind::kkGenerated && (c.Name == "ga" || c.Name == "gb")))
          row.push_back(made.Key == TKeyKind::kkUniqueNullable && R.Chance(25)
                            ? TCell()
                            : c.Name == "gb" ? TCell(std::to_string(R.Below(100000))) : Values.KeyValue(R, c, n));
        else
          row.push_back(Values.Value(R, c));
      }
      made.Rows.push_back(std::move(row));
    }
  }
  RepairReferences(model, R);
  return model;
}

// ---- Rendering ---------------------------------------------------------------------------

std::string Literal(const TDcColumn& C, const TCell& Cell) {
  if (!Cell)
    return "NULL";
  if (IsBinary(C.Family))
    return Cell->empty() ? std::string("''") : "X'" + *Cell + "'";
  if (C.Family == "bit")
    return "b'" + *Cell + "'";
  return QL(*Cell);
}

/// The statements that make the database of the model: tables, rows (duplicates of a unique
/// key dropped by the server), then foreign keys, indexes and triggers over the rows.
std::string Render(const TDcModel& M) {
  // An id 0 in an AUTO_INCREMENT column is the 0 it says, not the next value of the counter.
  std::string sql = "SET NAMES utf8mb4;\nSET SESSION sql_mode = CONCAT(@@SESSION.sql_mode, ',NO_AUTO_VALUE_ON_ZERO');\n"
                    "SET foreign_key_checks = 0;\n";
  for (const TDcTable& t : M.Tables) {
    sql += "CREATE TABLE " + QI(t.Name) + " (";
    for (size_t k = 0; k < t.Columns.size(); ++k) {
      const TDcColumn& c = t.Columns[k];
      sql += (k ? ", " : "") + QI(c.Name) + " " + c.Type;
      if (!c.Generated.empty())
        sql += " AS " + c.Generated + c.Extra;
      else if (c.References.empty())
        sql += c.Extra;
      if (c.NotNull && c.Generated.empty())
        sql += " NOT NULL";
      if (c.Counter)
        sql += " AUTO_INCREMENT";
      if (c.Invisible)
        sql += " INVISIBLE";
    }
    if (t.Versioning == "named" || t.Versioning == "partitioned")
      sql += ", `valid from` TIMESTAMP(6) GENERATED ALWAYS AS ROW START, `valid to` TIMESTAMP(6) GENERATED ALWAYS AS "
             "ROW END, PERIOD FOR SYSTEM_TIME (`valid from`, `valid to`)";
    else if (t.Versioning == "hidden")
      sql += ", `rs` BIGINT UNSIGNED GENERATED ALWAYS AS ROW START INVISIBLE, `re` BIGINT UNSIGNED GENERATED ALWAYS AS "
             "ROW END INVISIBLE, PERIOD FOR SYSTEM_TIME (`rs`, `re`)";
    std::string key;
    for (const std::string& column : t.KeyColumns)
      key += (key.empty() ? "" : ", ") + QI(column);
    if (t.Key == TKeyKind::kkPrimary || t.Key == TKeyKind::kkComposite)
      sql += ", PRIMARY KEY (" + key + ")";
    else if (t.Key == TKeyKind::kkUniqueNullable || t.Key == TKeyKind::kkGenerated)
      sql += ", UNIQUE KEY (" + key + ")";
    sql += ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4";
    if (!t.Versioning.empty())
      sql += " WITH SYSTEM VERSIONING";
    if (t.Versioning == "partitioned")
      sql += " PARTITION BY SYSTEM_TIME (PARTITION p_hist HISTORY, PARTITION p_cur CURRENT)";
    sql += ";\n";
  }
  for (const TDcTable& t : M.Tables) {
    std::string columns;
    std::vector<size_t> written;
    for (size_t k = 0; k < t.Columns.size(); ++k)
      if (t.Columns[k].Generated.empty()) {
        columns += (columns.empty() ? "" : ", ") + QI(t.Columns[k].Name);
        written.push_back(k);
      }
    auto insert_rows = [&] {
      for (size_t at = 0; at < t.Rows.size(); at += 50) {
        sql += "INSERT INTO " + QI(t.Name) + " (" + columns + ") VALUES\n";
        for (size_t row_idx = at; row_idx < t.Rows.size() && row_idx < at + 50; ++row_idx) {
          sql += row_idx == at ? "(" : ",\n(";
          for (size_t k = 0; k < written.size(); ++k)
            sql += (k ? ", " : "") + Literal(t.Columns[written[k]], t.Rows[row_idx][written[k]]);
          sql += ")";
        }
        sql += t.Key == TKeyKind::kkNone ? ";\n" : "\nON DUPLICATE KEY UPDATE " + QI(t.Columns[written.front()].Name) +
                                                       " = " + QI(t.Columns[written.front()].Name) + ";\n";
      }
    };
    // A versioned table's rows are written twice, the first ones deleted between: the table
    // holds a history as well as its current rows.
    if (!t.Versioning.empty()) {
      insert_rows();
      sql += "DELETE FROM " + QI(t.Name) + ";\n";
    }
    insert_rows();
  }
  sql += "SET foreign_key_checks = 1;\n";
  for (const TDcTable& t : M.Tables) {
    for (const TDcColumn& c : t.Columns)
      if (!c.References.empty()) {
        const TDcTable* parent = nullptr;
        for (const TDcTable& p : M.Tables)
          parent = p.QualifiedName() == c.References ? &p : parent;
        sql += "ALTER TABLE " + QI(t.Name) + " ADD FOREIGN KEY (" + QI(c.Name) + ") REFERENCES " + QI(parent->Name) +
               " (" + QI(parent->KeyColumns.front()) + ")" + c.Extra + ";\n";
      }
    for (size_t k = 0; k < t.Indexes.size(); ++k)
      sql += "CREATE INDEX " + QI("ix " + std::to_string(k) + " " + t.Indexes[k].front()) + " ON " + QI(t.Name) + " (" +
             QI(t.Indexes[k].front()) + ");\n";
    if (t.Trigger)
      for (const char* event : {"INSERT", "UPDATE", "DELETE"})
        sql += std::string("CREATE TRIGGER ") + QI(t.Name + " guard " + event) + " BEFORE " + event + " ON " + QI(t.Name) +
               " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = " + QL("trigger on " + t.Name + " fired") + ";\n";
  }
  return sql;
}

// ---- The test's own reads ----------------------------------------------------------------

std::string RawExpression(const TDcColumn& C) {
  if (IsBinary(C.Family))
    return "IFNULL(HEX(" + QI(C.Name) + "), 'N')";
  return "IFNULL(HEX(CAST(" + QI(C.Name) + " AS CHAR CHARACTER SET utf8mb4)), 'N')";
}

/// One line a row of every table: "<index>|<each column's text in hex, N for NULL>|<each
/// column as the options compare it>".
std::string RowQuery(const TDcModel& M, TDcOptions Options) {
  std::string sql;
  for (size_t table_idx = 0; table_idx < M.Tables.size(); ++table_idx) {
    const TDcTable& t = M.Tables[table_idx];
    std::string raw, seen;
    for (const TDcColumn& c : t.Columns) {
      // Generated in the target only: the target's own value, never the source's.
      if (c.OneSide && c.Generated.empty()) {
        raw += std::string(raw.empty() ? "" : ", ") + "'G'";
        seen += std::string(seen.empty() ? "" : ", ") + "'G'";
        continue;
      }
      raw += (raw.empty() ? "" : ", ") + RawExpression(c);
      std::string as_seen = RawExpression(c);
      if (Options == TDcOptions::doFactory && c.Ignored && !t.IsKeyColumn(c.Name))
        as_seen = "'I'";
      else if (Options == TDcOptions::doFactory && c.CaseBlind && !t.IsKeyColumn(c.Name))
        as_seen = "IFNULL(HEX(LOWER(CAST(" + QI(c.Name) + " AS CHAR CHARACTER SET utf8mb4) COLLATE utf8mb4_unicode_520_ci)), 'N')";
      seen += (seen.empty() ? "" : ", ") + as_seen;
    }
    sql += (sql.empty() ? "" : " UNION ALL ") + std::string("SELECT CONCAT('") + std::to_string(table_idx) +
           "|', CONCAT_WS(',', " + raw + "), '|', CONCAT_WS(',', " + seen + ")) FROM " + QI(t.Name);
  }
  return sql;
}

/// The definitions of the model's tables (their counters' next values left out) and every
/// trigger of the database, one block each.
std::string StructureQuery(const TDcModel& M) {
  std::string sql;
  for (const TDcTable& t : M.Tables)
    sql += "SHOW CREATE TABLE " + QI(t.Name) + ";\n";
  return sql + "SELECT TRIGGER_NAME, EVENT_MANIPULATION, ACTION_TIMING, EVENT_OBJECT_TABLE, ACTION_ORDER, "
               "ACTION_STATEMENT, SQL_MODE, DEFINER FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() "
               "ORDER BY TRIGGER_NAME";
}

/// A line for every counter behind its column's highest value (a counter at the top of its
/// type can go no further).
std::string CounterQuery(const TDcModel& M) {
  std::string sql;
  for (const TDcTable& t : M.Tables)
    for (const TDcColumn& c : t.Columns)
      if (const TIntRange* range = IntRange(c.Family); c.Counter && range)
        sql += (sql.empty() ? "" : " UNION ALL ") + std::string("SELECT CONCAT(") + QL(t.Name + "." + c.Name) +
               ", ' holds ', MAX(" + QI(c.Name) + "), ', its counter is at ', (SELECT AUTO_INCREMENT FROM "
               "information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = " + QL(t.Name) + ")) FROM " +
               QI(t.Name) + " HAVING MAX(" + QI(c.Name) + ") >= (SELECT AUTO_INCREMENT FROM information_schema.TABLES "
               "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = " + QL(t.Name) + ") AND MAX(" + QI(c.Name) + ") < " +
               range->Max;
  return sql;
}

// ---- One pair ----------------------------------------------------------------------------

/// The end of a client's output, where its error is.
class TMyPair : public TPairRunner {
public:
  TMyPair(TTestServer Server, int Worker) : TPairRunner(std::move(Server), Worker) {}
  ~TMyPair() override {
    std::string output;
    Sql("", "DROP DATABASE IF EXISTS " + QI(FSourceDb) + "; DROP DATABASE IF EXISTS " + QI(FTargetDb), output);
  }

  TPairResult Run(uint64_t Seed);
  /// The seed's pair deployed and broken on purpose, at random: a CHECK the target's rows keep
  /// refuses a row the script writes (the plain client and orvmain /R stop there), or the plain
  /// client and orvmain /R get Ctrl+C while one of their statements waits for a row another
  /// session holds. Each such run leaves the target as it was: its rows, every key, index and
  /// foreign key, and every trigger firing for another session as before (the program's own run
  /// gives them back their text; the plain client leaves them guarded, and the script run again
  /// gives it back).
  TPairResult RunBroken(uint64_t Seed);
  /// The round trip of Source to Target: empty Failure when the target came out right.
  /// ClientMode adds to the sql_mode of the client that applies the script, as a user's
  /// option file or the server's global mode does.
  TPairResult Run(const TDcModel& Source, const TDcModel& Target, TDcOptions Options,
                  const std::string& ClientMode = {}, bool AlsoExecute = false) {
    return RunPair(Source, Target, Options, ClientMode,
                   ClientMode.empty() ? "" : ", the client's sql_mode with " + ClientMode, AlsoExecute);
  }

private:
  std::string Client(const std::string& Database) const {
    return "MYSQL_PWD=" + ShellQuoted(FServer.Password) + " mariadb --no-defaults --protocol=TCP -h " +
           ShellQuoted(FServer.Host) + " -P " + std::to_string(FServer.Port) + " -u " + ShellQuoted(FServer.User) +
           (Database.empty() ? std::string() : " -D " + ShellQuoted(Database));
  }
  int Sql(const std::string& Database, const std::string& Query, std::string& Output) const override {
    const fs::path file = FFolder / "query.sql";
    WriteText(file, "SET NAMES utf8mb4;\n" + Query + ";\n");
    return Shell(Client(Database) + " -N -B <" + ShellQuoted(file.string()), Output);
  }
  /// File through the plain client, as a user applies a script.
  int File(const std::string& Database, const fs::path& File, std::string& Output,
           const std::string& Mode) const override {
    const std::string init =
        Mode.empty() ? std::string()
                     : " " + ShellQuoted("--init-command=SET SESSION sql_mode = CONCAT(@@SESSION.sql_mode, '," + Mode + "')");
    return Shell("(cd " + ShellQuoted(ClientFolder().string()) + " && " + Client(Database) + init + " <" +
                     ShellQuoted(File.string()) + " >/dev/null)",
                 Output);
  }
  /// File through the plain client, started and not waited for (OrvmainStatus waits for it).
  int StartClient(const std::string& Database, const fs::path& File) const {
    const std::vector<std::string> args = {"mariadb", "--no-defaults", "--protocol=TCP", "-h", FServer.Host, "-P",
                                           std::to_string(FServer.Port), "-u", FServer.User, "-D", Database};
    const std::string password = "MYSQL_PWD=" + FServer.Password, out = (FFolder / "client.txt").string();
    const pid_t child = ::fork();
    if (child == 0) {
      std::vector<char*> argv;
      for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      char* envp[] = {const_cast<char*>("PATH=/usr/bin:/bin"), const_cast<char*>(password.c_str()), nullptr};
      if (::chdir(ClientFolder().c_str()) != 0)
        ::_exit(126);
      if (std::FILE* in = std::fopen(File.c_str(), "r"))
        ::dup2(::fileno(in), 0);
      if (std::FILE* o = std::fopen(out.c_str(), "w")) {
        ::dup2(::fileno(o), 1);
        ::dup2(::fileno(o), 2);
      }
      ::execve("/usr/bin/mariadb", argv.data(), envp);
      ::_exit(127);
    }
    return child;
  }
  std::string Load(const std::string& Database, const std::string& SQL) override {
    std::string output;
    if (Sql("", "DROP DATABASE IF EXISTS " + QI(Database) + "; CREATE DATABASE " + QI(Database) +
                    " CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci",
            output) != 0)
      return "create database " + Database + ": " + output;
    const fs::path file = FFolder / (Database + ".sql");
    WriteText(file, SQL);
    if (File(Database, file, output, {}) != 0)
      return Database + " does not load: " + output;
    return {};
  }
  std::string Render(const TDcModel& Model) const override { return dcgen::Render(Model); }
  std::string RowQuery(const TDcModel& Model, TDcOptions Options) const override {
    return dcgen::RowQuery(Model, Options);
  }
  std::string StructureQuery(const TDcModel& Model) const override { return dcgen::StructureQuery(Model); }
  bool SameStructure(const std::string& Before, const std::string& After) const override;
  std::string CounterQuery(const TDcModel& Model) const override { return dcgen::CounterQuery(Model); }
  const char* ConnectionType() const override { return "TMySQLConnection"; }
  const char* ClientName() const override { return "the mariadb client"; }
  const char* StructureWords() const override { return "tables or triggers"; }
  const char* CounterWords() const override { return "counters"; }
};

TPairResult TMyPair::Run(uint64_t Seed) {
  const TMyValues values;
  const TDcModel original = GenerateModel(Seed, values);
  TDcModel mutated = original;
  TDcRandom edits(Seed ^ 0x5DEECE66Dull);
  const std::string account = MutateRows(mutated, edits, values);
  OneSideGenerated(mutated, edits, values);
  const bool forward = Seed % 2 == 0;
  const TDcOptions options = (Seed / 2) % 2 == 0 ? TDcOptions::doFactory : TDcOptions::doAllCompared;
  const std::string mode = Seed % 3 == 0 ? "NO_BACKSLASH_ESCAPES" : "";
  // A pair in four runs through the program's own execute step as well.
  TPairResult result = Run(forward ? mutated : original, forward ? original : mutated, options, mode, Seed % 4 == 1);
  result.Seed = Seed;
  result.Edits = account;
  result.Variant = std::string(forward ? "edited copy to original" : "original to edited copy") + ", " + result.Variant;
  return result;
}

// ---- Deployments broken on purpose --------------------------------------------------------

/// A CHECK the target's rows keep and one row the script writes breaks: for a table with a
/// primary key, a column of integers the script sets in some row (an insert, or an update of
/// it) to a value no row of the target holds. Empty when the pair has none.
std::string RefusalFor(const TDcModel& Source, const TDcModel& Target, TDcRandom& R) {
  std::vector<std::string> candidates;
  for (const TDcTable& t : Source.Tables) {
    if (t.Key != TKeyKind::kkPrimary && t.Key != TKeyKind::kkComposite)
      continue;
    const TDcTable* old = nullptr;
    for (const TDcTable& other : Target.Tables)
      old = other.Name == t.Name ? &other : old;
    if (!old)
      continue;
    const auto key_of = [&](const TDcTable& Table, const std::vector<TCell>& Row) {
      std::string key;
      for (const std::string& column : Table.KeyColumns)
        key += Row[static_cast<size_t>(Table.ColumnIndex(column))].value_or("<null>") + "\x1f";
      return key;
    };
    for (size_t c = 0; c < t.Columns.size(); ++c) {
      const TDcColumn& column = t.Columns[c];
      if (!IntRange(column.Family) || t.IsKeyColumn(column.Name) || !column.Generated.empty() ||
          !column.References.empty() || column.Counter || column.Ignored)
        continue;
      const int at = old->ColumnIndex(column.Name);
      if (at < 0)
        continue;
      std::set<std::string> held;
      std::map<std::string, TCell> old_rows;
      for (const auto& row : old->Rows) {
        if (row[static_cast<size_t>(at)])
          held.insert(*row[static_cast<size_t>(at)]);
        old_rows[key_of(*old, row)] = row[static_cast<size_t>(at)];
      }
      for (const auto& row : t.Rows) {
        const TCell& value = row[c];
        const auto found = old_rows.find(key_of(t, row));
        const bool written = found == old_rows.end() || found->second != value;
        if (value && written && !held.count(*value))
          candidates.push_back("ALTER TABLE " + QI(t.Name) + " ADD CONSTRAINT `larch refuses` CHECK (" +
                               QI(column.Name) + " IS NULL OR " + QI(column.Name) + " <> " + *value + ")");
      }
    }
  }
  return candidates.empty() ? std::string() : R.Pick(candidates);
}

/// The position of Word in Statement outside its quoted texts and names; npos when none.
size_t FindOutsideQuotes(const std::string& Statement, const std::string& Word) {
  for (size_t at = 0; at < Statement.size(); ++at) {
    const char c = Statement[at];
    if (c == '\'' || c == '`' || c == '"') {
      for (++at; at < Statement.size(); ++at) {
        if (Statement[at] == '\\' && c != '`') {
          ++at;
          continue;
        }
        if (Statement[at] == c) {
          if (at + 1 < Statement.size() && Statement[at + 1] == c) {
            ++at;
            continue;
          }
          break;
        }
      }
      continue;
    }
    if (Statement.compare(at, Word.size(), Word) == 0)
      return at;
  }
  return std::string::npos;
}

/// A lock for another session that holds one row statement of Script, picked at random: the
/// rows an UPDATE or DELETE meets taken FOR UPDATE, or the table of an INSERT taken for
/// reading. Empty when the script changes no row.
std::string LockFor(const std::string& Script, TDcRandom& R) {
  std::vector<std::string> locks;
  std::istringstream lines(Script);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    std::string head;
    for (const char* prefix : {"DELETE from ", "UPDATE ", "INSERT INTO "})
      if (line.rfind(prefix, 0) == 0)
        head = prefix;
    if (head.empty() || line.size() <= head.size() || line[head.size()] != '`')
      continue;
    const size_t name_end = FindOutsideQuotes(line.substr(head.size()), " ");
    if (name_end == std::string::npos)
      continue;
    const std::string table = line.substr(head.size(), name_end);
    if (head == "INSERT INTO ") {
      locks.push_back("LOCK TABLES " + table + " READ");
      continue;
    }
    const size_t where = FindOutsideQuotes(line, " WHERE ");
    if (where == std::string::npos || line.back() != ';')
      continue;
    std::string condition = line.substr(where + 7, line.size() - where - 8);
    if (condition.size() > 8 && condition.compare(condition.size() - 8, 8, " LIMIT 1") == 0)
      condition.resize(condition.size() - 8);
    locks.push_back("SELECT 1 FROM " + table + " WHERE " + condition + " FOR UPDATE");
  }
  return locks.empty() ? std::string() : R.Pick(locks);
}

/// The tables' definitions alone (keys, indexes, foreign keys), without the triggers.
std::string TablesQuery(const TDcModel& M) {
  std::string sql;
  for (const TDcTable& t : M.Tables)
    sql += (sql.empty() ? "" : ";\n") + std::string("SHOW CREATE TABLE ") + QI(t.Name);
  return sql;
}

/// The structure as the test reads it with each trigger's guard taken off: the statement a
/// stopped script leaves, "IF @larch_data_deployment IS NULL THEN", a line break, the trigger's
/// own body, a line break and "; END IF" (line breaks as the client writes them, "\n"). Guards
/// counts the guards it took off.
std::string WithoutGuards(const std::string& Structure, int& Guards) {
  static const std::regex guard(R"(IF @larch_data_deployment IS NULL THEN\\n(.*?)\\n; END IF(?=\t|$))");
  std::string out;
  std::istringstream lines(Structure);
  for (std::string line; std::getline(lines, line);) {
    Guards += static_cast<int>(std::distance(std::sregex_iterator(line.begin(), line.end(), guard),
                                             std::sregex_iterator()));
    out += std::regex_replace(line, guard, "$1") + "\n";
  }
  return out;
}

/// Statements of another session that each trigger of the model fires, one per event, on a
/// table that holds rows: each must fail with the trigger's SIGNAL, as it did before.
std::vector<std::string> TriggerProbes(const TDcModel& M) {
  std::vector<std::string> probes;
  for (const TDcTable& t : M.Tables) {
    if (!t.Trigger || t.Rows.empty())
      continue;
    std::string columns, first;
    for (const TDcColumn& c : t.Columns)
      if (c.Generated.empty()) {
        columns += (columns.empty() ? "" : ", ") + QI(c.Name);
        if (first.empty())
          first = QI(c.Name);
      }
    if (first.empty())
      continue;
    probes.push_back("UPDATE " + QI(t.Name) + " SET " + first + " = " + first + " LIMIT 1");
    probes.push_back("DELETE FROM " + QI(t.Name) + " LIMIT 1");
    probes.push_back("INSERT INTO " + QI(t.Name) + " (" + columns + ") SELECT " + columns + " FROM " + QI(t.Name) +
                     " LIMIT 1");
  }
  return probes;
}

/// Script's statements as the plain client reads them, each with the line break after it:
/// quoted texts and names, comment lines and the DELIMITER lines followed.
std::vector<std::string> Statements(const std::string& Script) {
  std::vector<std::string> statements;
  std::string delimiter = ";";
  char quote = 0;
  size_t start = 0;
  const auto line_end = [&](size_t At) {
    const size_t end = Script.find('\n', At);
    return end == std::string::npos ? Script.size() : end + 1;
  };
  const auto take = [&](size_t End) {
    statements.push_back(Script.substr(start, End - start));
    start = End;
  };
  for (size_t at = 0; at < Script.size();) {
    const char c = Script[at];
    if (quote) {
      if (c == '\\' && quote != '`')
        ++at;
      else if (c == quote && at + 1 < Script.size() && Script[at + 1] == quote)
        ++at;
      else if (c == quote)
        quote = 0;
      ++at;
      continue;
    }
    if (at == 0 || Script[at - 1] == '\n') {
      const size_t end = line_end(at);
      if (Script.compare(at, 2, "--") == 0) {
        at = end;
        continue;
      }
      if (Script.compare(at, 10, "DELIMITER ") == 0) {
        delimiter = Script.substr(at + 10, end - at - 10);
        while (!delimiter.empty() && (delimiter.back() == '\n' || delimiter.back() == '\r'))
          delimiter.pop_back();
        at = end;
        if (delimiter == ";")
          take(end);
        continue;
      }
    }
    if (c == '\'' || c == '`' || c == '"') {
      quote = c;
    } else if (Script.compare(at, delimiter.size(), delimiter) == 0) {
      size_t after = at + delimiter.size();
      if (after < Script.size() && Script[after] == '\r')
        ++after;
      if (after >= Script.size() || Script[after] == '\n') {
        if (delimiter == ";")
          take(std::min(after + 1, Script.size()));
        at = after + 1;
        continue;
      }
    }
    ++at;
  }
  if (start < Script.size())
    statements.push_back(Script.substr(start));
  return statements;
}

std::string Sorted(const std::string& Lines) {
  std::vector<std::string> all;
  std::istringstream in(Lines);
  for (std::string line; std::getline(in, line);)
    all.push_back(line);
  std::sort(all.begin(), all.end());
  std::string out;
  for (const std::string& line : all)
    out += line + "\n";
  return out;
}

TPairResult TMyPair::RunBroken(uint64_t Seed) {
  const TMyValues values;
  const TDcModel original = GenerateModel(Seed, values);
  TDcModel mutated = original;
  TDcRandom edits(Seed ^ 0x5DEECE66Dull);
  TPairResult result;
  result.Seed = Seed;
  result.Edits = MutateRows(mutated, edits, values);
  const bool forward = Seed % 2 == 0;
  const TDcModel& source = forward ? mutated : original;
  const TDcModel& target = forward ? original : mutated;
  TDcRandom R(Seed ^ 0xB40C3ull);
  std::string refusal = (Seed / 2) % 2 == 0 ? RefusalFor(source, target, R) : std::string();
  result.Variant = std::string(forward ? "edited copy to original" : "original to edited copy") +
                   (refusal.empty() ? ", cut by a signal while a statement waits" : ", the target refuses a row");
  result.SourceSQL = Render(source);
  result.TargetSQL = Render(target) + (refusal.empty() ? "" : refusal + ";\n");
  result.Tables = static_cast<int>(source.Tables.size());
  for (const TDcModel* model : {&source, &target})
    for (const TDcTable& t : model->Tables)
      result.Rows += static_cast<int>(t.Rows.size());
  std::string output;
  fs::create_directories(ClientFolder());
  const auto load = [&](const std::string& Database, const std::string& SQL) {
    if (std::string bad = Load(Database, SQL); !bad.empty()) {
      result.Failure = "the generated pair does not load: " + bad;
      return false;
    }
    return true;
  };
  if (!load(FSourceDb, result.SourceSQL) || !load(FTargetDb, result.TargetSQL))
    return result;
  // What the target holds before each deployment, as the test reads it.
  const std::string rows_query = dcgen::RowQuery(source, TDcOptions::doFactory);
  const std::string structure_query = dcgen::StructureQuery(source);
  const auto state = [&](const std::string& Query, std::string& Out) {
    Out.clear();
    if (Sql(FTargetDb, Query, Out) == 0)
      return true;
    result.Failure = "the test's read of the target fails: " + Tail(Out);
    return false;
  };
  std::string rows_before, structure_before, tables_before;
  if (!state(rows_query, rows_before) || !state(structure_query, structure_before) ||
      !state(TablesQuery(source), tables_before))
    return result;
  // What a stopped run must leave: the rows and the tables as they were, and every trigger with
  // them. The program's own run gives the triggers back their text; the plain client, stopped,
  // leaves them guarded, each otherwise as it was; either way each fires for another session.
  const std::vector<std::string> probes = TriggerProbes(target);
  // A run stopped after the script's COMMIT leaves the rows the whole script gives (Rows) and
  // is probed on them (Probes).
  const auto unchanged = [&](const std::string& How, bool Guarded, const std::string* Rows = nullptr,
                             const std::vector<std::string>* Probes = nullptr) {
    std::string rows_after, structure_after;
    if (!state(rows_query, rows_after) || !state(structure_query, structure_after))
      return;
    if (Sorted(rows_after) != Sorted(Rows ? *Rows : rows_before))
      result.Failure += How + (Rows ? " left rows other than the whole script's\n" : " changed the target's rows\n");
    int guards = 0;
    const std::string seen = Guarded ? WithoutGuards(structure_after, guards) : structure_after;
    result.Guarded += guards;
    if (!SameStructure(structure_before, seen))
      result.Failure += How + " changed the target's tables or triggers:\nbefore:\n" + structure_before + "after:\n" +
                        structure_after;
    for (const std::string& probe : Probes ? *Probes : probes) {
      std::string output;
      const int status = Sql(FTargetDb, "START TRANSACTION; " + probe + "; ROLLBACK", output);
      ++result.Probed;
      if (status == 0 || output.find("1644") == std::string::npos || output.find(" fired") == std::string::npos)
        result.Failure += How + " left a trigger that another session's statement does not fire as before: " + probe +
                          "\n" + Tail(output) + "\n";
    }
  };

  const fs::path script = FFolder / "script.sql";
  const fs::path home = FFolder / "orv";
  std::error_code ignored;
  fs::remove(script, ignored);
  fs::remove_all(home, ignored);
  const std::string project = SaveDataProject(FFolder, "Broken", ConnectionType(), FServer, FSourceDb, FTargetDb,
                                              script, TDcOptions::doFactory);
  if (project.empty()) {
    result.Failure = "the project cannot be saved";
    return result;
  }
  const int first = RunOrvmain(home, FServer, project);
  if (first == 0) {
    result.NoScript = true;
    return result;
  }
  if (first != 5 || !fs::exists(script)) {
    result.Failure = "orvmain exit status " + std::to_string(first) + ":\n" + ReadText(home / "stderr.txt");
    return result;
  }
  result.Script = ReadText(script);
  result.Statements = CountStatements(result.Script);
  const std::string deployed = SaveDataProject(FFolder, "BrokenDeployed", ConnectionType(), FServer, FSourceDb,
                                               FTargetDb, FFolder / "unused.sql", TDcOptions::doFactory);
  const auto reload = [&] {
    return load(FTargetDb, result.TargetSQL) && state(rows_query, rows_before) &&
           state(structure_query, structure_before);
  };

  if (!refusal.empty()) {
    // The plain client stops at the refused row: the one transaction of the rows goes with
    // the session, and no key, index or foreign key was ever dropped; the triggers the rows
    // fire keep their guard.
    if (File(FTargetDb, script, output, {}) == 0)
      return result; // the refused row was not among those written: nothing was broken
    ++result.Refused;
    unchanged("the plain client's stopped script", /*Guarded=*/true);
    if (!reload())
      return result;
    const int status = OrvmainStatus(StartOrvmain(home, FServer, deployed, {"/R"}), true);
    if (status == 0 || status == 5)
      result.Failure += "orvmain /R ended " + std::to_string(status) + " on a script the target refuses:\n" +
                        ReadText(home / "stderr.txt");
    ++result.Refused;
    unchanged("orvmain /R, stopped by the refused row,", /*Guarded=*/false);
    return result;
  }

  // The plain client stopped after a statement picked at random, anywhere in the script (the
  // session ends there, as it does on Ctrl+C between two statements): before the COMMIT the rows
  // are as they were, after it as the whole script leaves them; either way every table is as it
  // was and every trigger fires for another session as before. Stopped before the COMMIT, the
  // script run again gives the triggers back their text.
  if (const std::vector<std::string> statements = Statements(result.Script); statements.size() > 1) {
    std::string rows_deployed;
    if (File(FTargetDb, script, output, {}) != 0) {
      result.Failure += "the script fails on the target:\n" + Tail(output) + "\n";
      return result;
    }
    if (!state(rows_query, rows_deployed) || !reload())
      return result;
    TDcRandom stop(Seed ^ 0x570Bull);
    const size_t count = static_cast<size_t>(stop.Below(static_cast<int>(statements.size()) - 1)) + 1;
    std::string head;
    bool committed = false;
    for (size_t k = 0; k < count; ++k) {
      head += statements[k];
      std::string text = statements[k];
      while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
      committed = committed || text == "COMMIT;";
    }
    const fs::path stopped = FFolder / "stopped.sql";
    WriteText(stopped, head);
    const std::string how = "the plain client stopped after statement " + std::to_string(count) + " of " +
                            std::to_string(statements.size()) + (committed ? ", after the COMMIT," : "");
    if (File(FTargetDb, stopped, output, {}) != 0)
      result.Failure += how + " failed:\n" + Tail(output) + "\n";
    ++result.Stopped;
    result.StoppedCommitted += committed ? 1 : 0;
    const std::vector<std::string> deployed_probes = TriggerProbes(source);
    unchanged(how, /*Guarded=*/true, committed ? &rows_deployed : nullptr, committed ? &deployed_probes : nullptr);
    if (!committed) {
      std::string structure_after;
      if (File(FTargetDb, script, output, {}) != 0)
        result.Failure += "the script, run again after " + how + " fails:\n" + Tail(output) + "\n";
      else if (state(structure_query, structure_after) && !SameStructure(structure_before, structure_after))
        result.Failure += "the script run again after " + how + " left the tables or triggers otherwise:\nbefore:\n" +
                          structure_before + "after:\n" + structure_after;
    }
    if (!result.Failure.empty() || !reload())
      return result;
  }

  // The plain client, then orvmain /R, is signalled while one of its statements waits for a
  // lock another session holds: the client ends where it is, its session's transaction rolled
  // back; orvmain rolls the rows back, gives the triggers back their text and ends as
  // cancelled.
  const std::string lock = LockFor(result.Script, R);
  if (lock.empty())
    return result;
  result.Variant += " (" + lock.substr(0, 200) + ")";
  auto holder = db::CreateConnection(db::TDbProvider::dpMySQL);
  db::TDbConnectParams params = MariaDBParams(FServer);
  params.Database = FTargetDb;
  holder->Open(params);
  const auto hold = [&] {
    if (lock.rfind("LOCK TABLES", 0) != 0)
      holder->ExecSQL("START TRANSACTION");
    std::unique_ptr<db::TDbQuery> query = holder->CreateQuery();
    query->SetSQL(lock);
    if (lock.rfind("LOCK TABLES", 0) == 0) {
      query->ExecSQL();
    } else {
      query->Open();
      query->Close();
    }
  };
  const std::string waiting = "SELECT ID, TIME_MS FROM information_schema.PROCESSLIST WHERE DB = " + QL(FTargetDb) +
                              " AND ID <> CONNECTION_ID() AND COMMAND = 'Query' AND TIME_MS > 300 LIMIT 1";
  // Whether the statement that waited (its session, and how long it had waited when seen) still
  // runs: the time of the same statement only grows, a later one's starts again.
  const auto still_waits = [&](const std::string& Id, double Waited) {
    std::unique_ptr<db::TDbQuery> query = holder->CreateQuery();
    query->SetSQL("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + Id +
                  " AND COMMAND = 'Query' AND TIME_MS >= " + std::to_string(Waited));
    query->Open();
    const bool runs = query->AsString(0) != "0";
    query->Close();
    return runs;
  };
  // Signals Process once a statement of it waits; the lock is given back once that statement
  // has been interrupted (what the process makes again after may need the table). Whether one
  // waited, and the process's exit status.
  const auto cut = [&](int Process, int& Status) {
    Status = -1;
    std::string id;
    double waited = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (id.empty() && (Status = OrvmainStatus(Process, false)) < 0 && std::chrono::steady_clock::now() < deadline) {
      std::unique_ptr<db::TDbQuery> query = holder->CreateQuery();
      query->SetSQL(waiting);
      query->Open();
      if (!query->Eof()) {
        id = query->AsString(0);
        waited = std::stod(query->AsString(1));
      }
      query->Close();
      if (id.empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!id.empty()) {
      ::kill(Process, SIGINT);
      // The plain client interrupts its statement from a session it opens for that, which on a
      // busy machine can take longer than any fixed pause: given back sooner, the lock would
      // let the statement end well, and the client would go on with the rest of the script.
      const auto interrupted = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (still_waits(id, waited) && OrvmainStatus(Process, false) < 0 &&
             std::chrono::steady_clock::now() < interrupted)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    holder->ExecSQL(lock.rfind("LOCK TABLES", 0) == 0 ? "UNLOCK TABLES" : "ROLLBACK");
    if (Status < 0)
      Status = OrvmainStatus(Process, true);
    return !id.empty();
  };

  hold();
  int status = -1;
  if (!cut(StartClient(FTargetDb, script), status))
    return result; // it ended before a statement waited (the lock met none of its rows)
  ++result.Cut;
  if (status == 0)
    result.Failure += "the plain client, signalled while a statement waited, ended 0\n";
  unchanged("the plain client, cut by a signal,", /*Guarded=*/true);
  // The script run again, nothing in the way, ends well and gives the triggers back their text.
  if (File(FTargetDb, script, output, {}) != 0) {
    result.Failure += "the script, run again after the plain client was cut, fails:\n" + Tail(output) + "\n";
  } else {
    std::string structure_after;
    if (state(structure_query, structure_after) && !SameStructure(structure_before, structure_after))
      result.Failure += "the script run again after the plain client was cut left the tables or triggers "
                        "otherwise:\nbefore:\n" + structure_before + "after:\n" + structure_after;
  }
  if (!reload())
    return result;

  hold();
  if (!cut(StartOrvmain(home, FServer, deployed, {"/R"}), status))
    return result;
  ++result.Cut;
  if (status != 128 + SIGINT)
    result.Failure += "orvmain /R, signalled, ended " + std::to_string(status) + ":\n" + ReadText(home / "stderr.txt");
  unchanged("orvmain /R, cut by a signal,", /*Guarded=*/false);
  if (!result.Failure.empty())
    result.Failure += "orvmain's standard error:\n" + ReadText(home / "stderr.txt");
  return result;
}

/// SHOW CREATE TABLE as a script must leave it: without the counter's next value, which
/// inserts move, and with the keys and constraints in name order (an index made again comes
/// last); the columns keep their order.
std::string Comparable(const std::string& Structure) {
  static const std::regex counter(" AUTO_INCREMENT=[0-9]+");
  const std::string text = std::regex_replace(Structure, counter, "");
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    // The client writes a definition's line breaks as "\n".
    std::vector<std::string> parts, keys;
    for (size_t at = 0;;) {
      const size_t next = line.find("\\n", at);
      parts.push_back(line.substr(at, next == std::string::npos ? std::string::npos : next - at));
      if (next == std::string::npos)
        break;
      at = next + 2;
    }
    for (const std::string& part : parts)
      if (part.rfind("  ", 0) == 0 && part.rfind("  `", 0) != 0)
        keys.push_back(part.back() == ',' ? part.substr(0, part.size() - 1) : part);
    std::sort(keys.begin(), keys.end());
    for (const std::string& part : parts)
      if (!(part.rfind("  ", 0) == 0 && part.rfind("  `", 0) != 0))
        out += part + "|";
    for (const std::string& key : keys)
      out += key + "|";
    out += "\n";
  }
  return out;
}

bool TMyPair::SameStructure(const std::string& Before, const std::string& After) const {
  return Comparable(Before) == Comparable(After);
}

void RunMySeeds(const TTestServer& Server, const std::vector<uint64_t>& Seeds, const std::string& Title) {
  const char* jobs = std::getenv("ORV_DATACOMPARE_JOBS");
  std::vector<std::unique_ptr<TMyPair>> workers;
  for (int k = 0; k < std::max(1, jobs && *jobs ? std::atoi(jobs) : 4); ++k)
    workers.push_back(std::make_unique<TMyPair>(Server, k));
  RunSeeds("mariadb", Seeds, Title, [&](uint64_t Seed, int Worker) {
    return workers[static_cast<size_t>(Worker)]->Run(Seed);
  });
}

// ---- Named pairs: faults the generated pairs found -----------------------------------

TDcColumn Col(const std::string& Name, const std::string& Family, const std::string& Type, bool NotNull = false) {
  TDcColumn c;
  c.Name = Name;
  c.Family = Family;
  c.Type = Type;
  c.NotNull = NotNull;
  c.CaseBlind = IsText(Family) || Family == "enum" || Family == "set";
  c.Ignored = Family == "timestamp";
  return c;
}

/// An integer column referencing the key of the table of Parent ("schema.name").
TDcColumn RefCol(const std::string& Name, const std::string& Parent) {
  TDcColumn c = Col(Name, "int", "int");
  c.References = Parent;
  return c;
}

TDcTable Table(const std::string& Name, std::vector<TDcColumn> Columns, TKeyKind Key, std::vector<std::string> KeyColumns,
               std::vector<std::vector<TCell>> Rows) {
  TDcTable t;
  t.Name = Name;
  t.Columns = std::move(Columns);
  t.Key = Key;
  t.KeyColumns = std::move(KeyColumns);
  for (const std::string& key : t.KeyColumns)
    t.Columns[static_cast<size_t>(t.ColumnIndex(key))].Ignored = false;
  t.Rows = std::move(Rows);
  return t;
}

struct TNamedPair {
  std::string Name;
  std::vector<TDcTable> Source, Target;
  TDcOptions Options = TDcOptions::doFactory;
};

const std::vector<TNamedPair>& NamedPairs() {
  static const std::vector<TNamedPair> pairs = {
      // Keys the reader keeps as text, which the server orders otherwise: UUIDs by their node
      // first, addresses by their bits, times by their span (negative ones first, 100 hours
      // after 24). The merge saw the rows out of key order and ended the run.
      {"KeysTheServerOrdersOtherwiseThanTheirTextPairUp",
       {Table("ids", {Col("id", "uuid", "uuid", true), Col("v", "int", "int")}, TKeyKind::kkPrimary, {"id"},
              {{"00000001-0000-1000-8000-000000000002", "1"}, {"00000002-0000-1000-8000-000000000001", "2"},
               {"00000003-0000-1000-8000-000000000003", "3"}}),
        Table("hosts", {Col("ip", "inet6", "inet6", true), Col("v", "int", "int")}, TKeyKind::kkPrimary, {"ip"},
              {{"::9", "1"}, {"::10", "2"}, {"fe80::1", "3"}}),
        Table("spans", {Col("t", "time", "time", true), Col("v", "int", "int")}, TKeyKind::kkPrimary, {"t"},
              {{"-01:00:00", "1"}, {"00:30:00", "2"}, {"09:00:00", "3"}, {"24:00:00", "4"}, {"100:00:00", "5"}})},
       {Table("ids", {Col("id", "uuid", "uuid", true), Col("v", "int", "int")}, TKeyKind::kkPrimary, {"id"},
              {{"00000002-0000-1000-8000-000000000001", "20"}, {"00000003-0000-1000-8000-000000000003", "3"},
               {"00000004-0000-1000-8000-000000000000", "4"}}),
        Table("hosts", {Col("ip", "inet6", "inet6", true), Col("v", "int", "int")}, TKeyKind::kkPrimary, {"ip"},
              {{"::10", "20"}, {"fe80::1", "3"}, {"::11", "4"}}),
        Table("spans", {Col("t", "time", "time", true), Col("v", "int", "int")}, TKeyKind::kkPrimary, {"t"},
              {{"00:30:00", "20"}, {"24:00:00", "4"}, {"100:00:00", "50"}, {"-02:00:00", "6"}})},
       TDcOptions::doAllCompared},
      // Rows a key cannot tell apart: NULLs of a unique key over a nullable column, and rows
      // of a table without a key that differ only in a text (which its automatic key leaves
      // out). They were paired at random, and the UPDATE or DELETE of one such row met another.
      {"RowsTheKeyCannotTellApartComeOutAsTheSourceHasThem",
       {Table("contacts", {Col("email", "varchar", "varchar(40)"), Col("name", "text", "text")},
              TKeyKind::kkUniqueNullable, {"email"}, {{TCell(), "ann"}, {TCell(), "bob"}, {"c@x", "cy"}, {TCell(), "bob"}}),
        Table("notes", {Col("n", "int", "int"), Col("body", "text", "text")}, TKeyKind::kkNone, {},
              {{"1", "a"}, {"1", "b"}, {"2", "c"}, {"3", "d"}, {"3", "d"}})},
       {Table("contacts", {Col("email", "varchar", "varchar(40)"), Col("name", "text", "text")},
              TKeyKind::kkUniqueNullable, {"email"}, {{TCell(), "bob"}, {TCell(), "dan"}, {TCell(), "eve"}, {"c@x", "cy"}}),
        Table("notes", {Col("n", "int", "int"), Col("body", "text", "text")}, TKeyKind::kkNone, {},
              {{"1", "b"}, {"1", "z"}, {"2", "c"}, {"2", "c"}, {"3", "d"}})}},
      // Texts a case-insensitive or PAD SPACE collation sees as equal, in a table without a
      // key: the script's DELETE of one of them must not meet the other.
      {"TextsTheCollationSeesAsEqualAreDeletedOneByOne",
       {Table("tags", {Col("n", "int", "int"), Col("v", "varchar", "varchar(20)")}, TKeyKind::kkNone, {},
              {{"1", "a"}, {"2", "b "}, {"3", "\xC3\xA4"}})},
       {Table("tags", {Col("n", "int", "int"), Col("v", "varchar", "varchar(20)")}, TKeyKind::kkNone, {},
              {{"1", "a"}, {"1", "A"}, {"2", "b "}, {"2", "b"}, {"3", "\xC3\xA4"}, {"3", "A"}, {"3", "\xC3\x84"}})},
       TDcOptions::doAllCompared},
      // A foreign key of a table the script leaves alone, held while the rows of the table it
      // references change: made again under its own name, the index the server made for it
      // (named after its column) must keep its name too.
      {"AForeignKeysOwnIndexKeepsItsName",
       {Table("parts", {Col("id", "int", "int", true), Col("v", "int", "int")}, TKeyKind::kkPrimary, {"id"},
              {{"1", "10"}, {"2", "20"}, {"3", "30"}}),
        Table("orders", {Col("id", "int", "int", true), RefCol("part", ".parts")}, TKeyKind::kkPrimary, {"id"},
              {{"1", "1"}, {"2", "3"}})},
       {Table("parts", {Col("id", "int", "int", true), Col("v", "int", "int")}, TKeyKind::kkPrimary, {"id"},
              {{"1", "11"}, {"3", "30"}, {"4", "40"}}),
        Table("orders", {Col("id", "int", "int", true), RefCol("part", ".parts")}, TKeyKind::kkPrimary, {"id"},
              {{"1", "1"}, {"2", "3"}})},
       TDcOptions::doAllCompared},
      // A long text whose last character is a NUL: MariaDB stores it, and the script wrote
      // the value without it ("\0" became '').
      {"ALongTextEndingInANulKeepsIt",
       {Table("memos", {Col("id", "int", "int", true), Col("t", "text", "longtext")}, TKeyKind::kkPrimary, {"id"},
              {{"1", std::string("\0", 1)}, {"2", std::string("nul\0", 4)}, {"3", std::string("\0in\0side", 8)}})},
       {Table("memos", {Col("id", "int", "int", true), Col("t", "text", "longtext")}, TKeyKind::kkPrimary, {"id"},
              {{"2", "nul"}})},
       TDcOptions::doAllCompared},
      // BLOBs longer than the server's max_sort_length (1,024 bytes) in a table without a key:
      // the server left values alike in their first kilobyte in any order, and the merge saw
      // the rows out of key order, or paired them wrongly.
      {"BlobsAlikeInTheirFirstKilobytePairRight",
       {Table("files", {Col("n", "int", "int"), Col("b", "blob", "mediumblob")}, TKeyKind::kkNone, {},
              {{"1", std::string(3998, 'a') + "01"}, {"1", std::string(3998, 'a') + "02"}})},
       {Table("files", {Col("n", "int", "int"), Col("b", "blob", "mediumblob")}, TKeyKind::kkNone, {},
              {{"1", std::string(3998, 'a') + "03"}, {"1", std::string(3998, 'a') + "02"},
               {"1", std::string(3998, 'a') + "01"}, {"1", std::string(3998, 'a') + "00"}})},
       TDcOptions::doAllCompared},
      // A CHAR sorts as stored, padded with blanks, but is read without them: a value ending
      // below the blank (a NUL, a tab) sorted after its own prefix, out of the merge's order.
      {"CharKeysEndingBelowTheBlankComeInOrder",
       {Table("codes", {Col("c", "char", "char(2)"), Col("n", "int", "int")}, TKeyKind::kkNone, {},
              {{"", "1"}, {std::string("\0", 1), "2"}, {"a", "3"}, {"a\t", "4"}})},
       {Table("codes", {Col("c", "char", "char(2)"), Col("n", "int", "int")}, TKeyKind::kkNone, {},
              {{"", "1"}, {std::string("\0", 1), "20"}, {"a\t", "4"}})},
       TDcOptions::doAllCompared},
      // A TIME is a span of up to 838 hours: past 24 it was written as a time of day (99:37
      // became 03:37). The YEAR 0000 was written as the text '0', which the server takes for
      // 2000.
      {"TimesPastADayAndTheYearZeroKeepTheirValues",
       {Table("clock", {Col("id", "int", "int", true), Col("t", "time", "time(6)"), Col("y", "year", "year")},
              TKeyKind::kkPrimary, {"id"},
              {{"1", "99:37:00", "0000"}, {"2", "24:00:00", "2024"}, {"3", "-00:00:01.5", "1901"}, {"4", "838:59:59", "0"}})},
       {Table("clock", {Col("id", "int", "int", true), Col("t", "time", "time(6)"), Col("y", "year", "year")},
              TKeyKind::kkPrimary, {"id"}, {{"1", "00:00:00", "2000"}, {"3", TCell(), TCell()}})},
       TDcOptions::doAllCompared},
  };
  return pairs;
}

TEST(DataCompareGenMariaDB, PairsTheGeneratedRoundTripsFoundComeOutRight) {
  ORV_REQUIRE_MARIADB(server);
  TMyPair pair(server, 99);
  for (const TNamedPair& named : NamedPairs()) {
    SCOPED_TRACE(named.Name);
    TDcModel source, target;
    source.Tables = named.Source;
    target.Tables = named.Target;
    const TPairResult result = pair.Run(source, target, named.Options);
    EXPECT_EQ(result.Failure, "") << "script:\n" << result.Script;
  }
}

TEST(DataCompareGenMariaDB, EveryGeneratedPairLeavesTheTargetEqualToTheSource) {
  ORV_REQUIRE_MARIADB(server);
  uint64_t from = 1;
  const std::vector<uint64_t> seeds = EnvironmentSeeds(16, from);
  RunMySeeds(server, seeds,
             "generated MariaDB data round trips: seeds " + std::to_string(from) + ".." +
                 std::to_string(from + seeds.size() - 1));
}

// A deployment that a row the target refuses, or Ctrl+C, stops leaves the target as it was.
TEST(DataCompareGenMariaDB, EveryBrokenDeploymentLeavesTheTargetAsItWas) {
  ORV_REQUIRE_MARIADB(server);
  uint64_t from = 1;
  const std::vector<uint64_t> seeds = EnvironmentSeeds(12, from);
  const char* jobs = std::getenv("ORV_DATACOMPARE_JOBS");
  std::vector<std::unique_ptr<TMyPair>> workers;
  for (int k = 0; k < std::max(1, jobs && *jobs ? std::atoi(jobs) : 4); ++k)
    workers.push_back(std::make_unique<TMyPair>(server, 40 + k));
  RunSeeds("mariadb-broken", seeds,
           "generated MariaDB broken data round trips: seeds " + std::to_string(from) + ".." +
               std::to_string(from + seeds.size() - 1),
           [&](uint64_t Seed, int Worker) { return workers[static_cast<size_t>(Worker)]->RunBroken(Seed); });
}

// The generator is deterministic: a seed gives the same pair every time.
TEST(DataCompareGenMariaDB, ASeedGivesTheSameTablesAndRowsEveryTime) {
  const TMyValues values;
  for (uint64_t seed : {1u, 2u, 77u}) {
    EXPECT_EQ(Render(GenerateModel(seed, values)), Render(GenerateModel(seed, values)));
    TDcModel a = GenerateModel(seed, values), b = GenerateModel(seed, values);
    TDcRandom ra(seed), rb(seed);
    EXPECT_EQ(MutateRows(a, ra, values), MutateRows(b, rb, values));
    EXPECT_EQ(Render(a), Render(b));
  }
  EXPECT_NE(Render(GenerateModel(1, values)), Render(GenerateModel(2, values)));
}

// The seeds the test command runs meet every key kind, an id 0, a counter at the top of its
// type, every kind of system-versioned table and an INVISIBLE column.
TEST(DataCompareGenMariaDB, TheFixedSeedsMeetEveryKeyKind) {
  const TMyValues values;
  std::set<std::string> met;
  for (uint64_t seed = 1; seed <= 16; ++seed)
    for (const TDcTable& t : GenerateModel(seed, values).Tables) {
      met.insert(KeyKindName(t.Key));
      if (!t.Versioning.empty())
        met.insert("versioned " + t.Versioning);
      for (const TDcColumn& c : t.Columns)
        if (c.Invisible)
          met.insert("invisible");
      for (const TDcColumn& c : t.Columns)
        for (const auto& row : t.Rows)
          if (const TCell& cell = row[static_cast<size_t>(t.ColumnIndex(c.Name))]; c.Counter && cell) {
            if (*cell == "0")
              met.insert("id 0");
            if (const TIntRange* range = IntRange(c.Family); range && *cell == range->Max)
              met.insert("full counter");
          }
    }
  for (const char* wanted : {"primary", "composite", "unique nullable", "generated", "none", "id 0", "full counter",
                             "versioned implicit", "versioned named", "versioned hidden", "versioned partitioned",
                             "invisible"})
    EXPECT_TRUE(met.count(wanted)) << wanted;
}

} // namespace
} // namespace orv::test::dcgen
