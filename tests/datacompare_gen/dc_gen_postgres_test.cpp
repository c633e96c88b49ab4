// Generated PostgreSQL data round trips: a seeded generator writes tables over the column types
// and the key kinds (a primary key of one column, composite, unique over nullable columns,
// none), with rows holding the edge values of each type (NULL, empty, extremes, NaN and the
// infinities, -0, leap days, dates before 1900 and BC, time zones, long texts, every byte
// value, letters outside the BMP), foreign keys, indexes and triggers that refuse every change;
// a mutator edits a copy's rows (keys included). Each pair runs as a user runs it: both
// databases loaded with psql, a data compare project run by `orvmain /Q:2` saves the script,
// psql applies it (ON_ERROR_STOP, the client in a time zone of its own), and then the test's
// own queries prove the target: every row of every table as the source has it (under the
// factory options a kept row may keep its own time stamps and letter case, an inserted row
// carries every source value), every column, key, index and trigger as it was, and every
// sequence ahead of its column's values. orvmain, run again, finds nothing.
//
// ORV_DATACOMPARE_SEED_FROM (default 1) and ORV_DATACOMPARE_SEEDS (default the fixed set the
// test command runs) choose the seeds; ORV_DATACOMPARE_JOBS (default 4) how many pairs run at
// once; ORV_DATACOMPARE_KEEP_DIR keeps each failing pair there as a small reproduction.
// A pair in four runs through the program's own execute step as well.

#include "dc_gen_support.h"
#include "dc_gen_values.h"

#include "support/shell_text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

namespace orv::test::dcgen {
namespace {

namespace fs = std::filesystem;

std::string QI(const std::string& Name) {
  std::string out = "\"";
  for (char c : Name)
    out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

/// A string literal: plain when it can be, else an escape string.
std::string QL(const std::string& Text) {
  bool plain = true;
  for (unsigned char c : Text)
    plain = plain && c >= 0x20 && c != '\\';
  std::string out = plain ? "'" : "E'";
  for (unsigned char c : Text) {
    if (c == '\'')
      out += "''";
    else if (plain)
      out += static_cast<char>(c);
    else if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    } else
      out += static_cast<char>(c);
  }
  return out + "'";
}

std::string TableName(const TDcTable& T) { return (T.Schema.empty() ? "" : QI(T.Schema) + ".") + QI(T.Name); }

// ---- Families of values -----------------------------------------------------------------

const std::vector<std::string> kFamilies = {
    "int2", "int4", "int8", "numeric", "numeric(12,3)", "float4", "float8", "text", "varchar", "char",
    "bytea", "bool", "date", "timestamp", "timestamptz", "time", "timetz", "interval", "uuid", "json",
    "jsonb", "inet", "int4[]", "text[]", "enum", "bit", "varbit", "int4range", "money", "qchar", "pair",
    "dpair", "dinet", "dmoney", "citext", "ci", "point"};

/// Families a key may be made of: every type the catalog gives a key, domains over them
/// included; a text whose collation sees letter case as equal, and citext.
const std::vector<std::string> kKeyFamilies = {"int2", "int4", "int8", "numeric", "float8", "text", "varchar",
                                               "char", "bytea", "date", "timestamp", "uuid", "time", "inet",
                                               "interval", "timestamptz", "enum", "int4[]", "timetz", "money",
                                               "qchar", "pair", "dpair", "dinet", "dmoney", "citext", "ci"};

/// Text families: texts of every kind, compared ignoring letter case under the factory options.
bool IsTextFamily(const std::string& Family) {
  return Family == "text" || Family == "varchar" || Family == "char" || Family == "citext" || Family == "ci";
}

const std::vector<std::string> kEnumLabels = {"sad", "ok", "happy", "Ünï \"q\" 'x'"};

struct TPgType {
  std::string Type;
  int MaxLength = 0;
};

TPgType TypeOf(TDcRandom& R, const std::string& Family) {
  if (Family == "int2") return {"smallint"};
  if (Family == "int4") return {"integer"};
  if (Family == "int8") return {"bigint"};
  if (Family == "numeric") return {"numeric"};
  if (Family == "numeric(12,3)") return {"numeric(12,3)"};
  if (Family == "float4") return {"real"};
  if (Family == "float8") return {"double precision"};
  if (Family == "text") return {"text"};
  if (Family == "varchar") {
    const int n = R.Pick(std::vector<int>{1, 12, 255});
    return {"character varying(" + std::to_string(n) + ")", n};
  }
  if (Family == "char") {
    const int n = R.Pick(std::vector<int>{1, 8, 30});
    return {"character(" + std::to_string(n) + ")", n};
  }
  if (Family == "bytea") return {"bytea"};
  if (Family == "bool") return {"boolean"};
  if (Family == "date") return {"date"};
  if (Family == "timestamp") return {R.Chance(50) ? "timestamp without time zone" : "timestamp(" + std::to_string(R.Below(7)) + ") without time zone"};
  if (Family == "timestamptz") return {"timestamp with time zone"};
  if (Family == "time") return {"time without time zone"};
  if (Family == "timetz") return {"time with time zone"};
  if (Family == "interval") return {"interval"};
  if (Family == "uuid") return {"uuid"};
  if (Family == "json") return {"json"};
  if (Family == "jsonb") return {"jsonb"};
  if (Family == "inet") return {"inet"};
  if (Family == "int4[]") return {"integer[]"};
  if (Family == "text[]") return {"text[]"};
  if (Family == "enum") return {"public.mood"};
  if (Family == "bit") return {"bit(8)"};
  if (Family == "varbit") return {"bit varying(16)"};
  if (Family == "int4range") return {"int4range"};
  if (Family == "money") return {"money"};
  if (Family == "qchar") return {"\"char\""};
  if (Family == "pair") return {"public.pair"};
  if (Family == "dpair") return {"public.dpair"};
  if (Family == "dinet") return {"public.dinet"};
  if (Family == "dmoney") return {"public.dmoney"};
  if (Family == "citext") return {"public.citext"};
  if (Family == "ci") return {"text"};
  if (Family == "point") return {"point"};
  if (Family == "code" || Family == "part") return {"integer"};
  return {"text"};
}

std::string PickText(TDcRandom& R, const TDcColumn& C) {
  std::string text;
  const int choice = R.Below(10);
  if (choice < 5)
    text = R.Pick(EdgeTexts());
  else if (choice < 9)
    text = WordText(R);
  else
    text = LongText(R, static_cast<size_t>(R.Chance(20) ? 70000 + R.Below(5000) : 2040 + R.Below(20)));
  if (C.MaxLength > 0 && Utf8Length(text) > static_cast<size_t>(C.MaxLength))
    text = Utf8Prefix(text, static_cast<size_t>(C.MaxLength));
  // A character(n) value is padded with blanks; its own trailing blanks are not part of it.
  if (C.Family == "char")
    while (!text.empty() && text.back() == ' ')
      text.pop_back();
  return text;
}

class TPgValues : public TDcValues {
public:
  TCell Value(TDcRandom& R, const TDcColumn& C) const override {
    if (!C.NotNull && R.Chance(12))
      return std::nullopt;
    const std::string& f = C.Family;
    const bool edge = R.Chance(40);
    if (f == "int2")
      return edge ? R.Pick(std::vector<std::string>{"-32768", "32767", "0", "-1"}) : std::to_string(R.Below(2001) - 1000);
    if (f == "int4")
      return edge ? R.Pick(std::vector<std::string>{"-2147483648", "2147483647", "0", "-1"})
                  : std::to_string(R.Below(2000001) - 1000000);
    if (f == "int8")
      return edge ? R.Pick(std::vector<std::string>{"-9223372036854775808", "9223372036854775807", "0", "4294967296"})
                  : std::to_string(static_cast<int64_t>(R.Next() >> 1) - (int64_t(1) << 62));
    if (f == "numeric") {
      const std::vector<std::string> edges = {"0", "2.5", "10", "-1.5", "0.000000000000000000001",
                                              "123456789012345678901234567890.123456789012345", "NaN", "Infinity",
                                              "-Infinity", "2.50", "2.500", "10.0", "-0.0"};
      return edge ? R.Pick(edges) : std::to_string(R.Below(200000) - 100000) + "." + std::to_string(R.Below(100));
    }
    if (f == "numeric(12,3)")
      return edge ? R.Pick(std::vector<std::string>{"0", "-999999999.999", "999999999.999", "0.001"})
                  : std::to_string(R.Below(20000) - 10000) + "." + std::to_string(100 + R.Below(900));
    if (f == "float4") {
      const std::vector<std::string> edges = {"3.4028235e+38", "-3.4028235e+38", "1e-45", "1.1754944e-38", "0.1",
                                              "16777217", "NaN", "Infinity", "-Infinity", "-0"};
      return edge ? R.Pick(edges) : FloatText(static_cast<float>(R.Below(2000000) - 1000000) / 7.0f);
    }
    if (f == "float8") {
      const std::vector<std::string> edges = {"1.7976931348623157e+308", "-1.7976931348623157e+308", "5e-324",
                                              "2.2250738585072014e-308", "0.1", "0.30000000000000004",
                                              "9007199254740993", "NaN", "Infinity", "-Infinity", "-0"};
      return edge ? R.Pick(edges) : DoubleText(static_cast<double>(R.Below(2000000) - 1000000) / 7.0);
    }
    if (IsTextFamily(f))
      return PickText(R, C);
    if (f == "money" || f == "dmoney")
      return edge ? R.Pick(std::vector<std::string>{"0", "-0.01", "9", "10", "-1", "92233720368547758.07",
                                                    "-92233720368547758.08", "1234567.89"})
                  : std::to_string(R.Below(2000001) - 1000000) + "." + std::to_string(10 + R.Below(90));
    if (f == "qchar")
      return R.Pick(std::vector<std::string>{"a", "A", "z", " ", "~", "\"", "'", "\\", "0", "\xC3\xA9"});
    if (f == "pair" || f == "dpair")
      return R.Pick(std::vector<std::string>{"(1,a)", "(10,a)", "(2,\"a b\")", "(3,\"q\"\"t\")", "(4,)",
                                             "(5,\"\")", f == "pair" ? "(,x)" : "(6,\"\xC3\xBC\")",
                                             "(" + std::to_string(1 + R.Below(1000)) + ",w)"});
    if (f == "dinet")
      return R.Pick(std::vector<std::string>{"10.0.0.1/24", "10.0.0.1", "10.0.0.1/16", "::1", "192.168.0.0/31"});
    if (f == "point")
      return R.Pick(std::vector<std::string>{"(0,0)", "(1,2)", "(-1.5,0.25)", "(1e+300,-1e-300)", "(0,-0)",
                                             "(" + std::to_string(R.Below(100)) + "," + std::to_string(R.Below(100)) + ")"});
    if (f == "bytea") {
      const int choice = R.Below(6);
      if (choice == 0)
        return std::string();
      if (choice == 1)
        return ToHex(AllBytes());
      if (choice == 2)
        return ToHex(RandomBytes(R, static_cast<size_t>(3000 + R.Below(20000))));
      return ToHex(RandomBytes(R, static_cast<size_t>(1 + R.Below(40))));
    }
    if (f == "bool")
      return R.Chance(50) ? "true" : "false";
    if (f == "date")
      return edge ? R.Pick(std::vector<std::string>{"2024-02-29", "2000-02-29", "1900-02-28", "1899-12-30",
                                                    "1899-12-31", "1600-02-29", "1000-01-01", "0001-01-01",
                                                    "0044-03-15 BC", "4713-01-01 BC", "5874897-12-31", "9999-12-31",
                                                    "infinity", "-infinity", "1970-01-01"})
                  : CivilDate(DaysFromCivil(1850, 1, 1) + R.Below(80000));
    if (f == "timestamp")
      return edge ? R.Pick(std::vector<std::string>{"2024-02-29 23:59:59.999999", "1899-12-30 00:00:00",
                                                    "1850-06-01 12:34:56.5", "0001-01-01 00:00:00",
                                                    "0100-02-28 01:02:03 BC", "294276-12-31 23:59:59",
                                                    "infinity", "-infinity", "2000-01-01 00:00:00"})
                  : CivilDate(DaysFromCivil(1890, 1, 1) + R.Below(60000)) + " " + std::to_string(10 + R.Below(14)) +
                        ":" + std::to_string(10 + R.Below(50)) + ":" + std::to_string(10 + R.Below(50)) + "." +
                        std::to_string(R.Below(1000000));
    if (f == "timestamptz")
      return edge ? R.Pick(std::vector<std::string>{"2024-03-31 02:30:00+02", "1999-12-31 23:59:59.5-08",
                                                    "1883-11-18 12:00:00-05", "1900-01-01 00:00:00+05:45",
                                                    "2038-01-19 03:14:08+00", "0001-01-01 00:00:00+00",
                                                    "infinity", "-infinity", "2020-06-30 23:59:59.999999+14"})
                  : CivilDate(DaysFromCivil(1900, 1, 1) + R.Below(60000)) + " 12:" + std::to_string(10 + R.Below(50)) +
                        ":00" + R.Pick(std::vector<std::string>{"+00", "-03:30", "+05:45", "+14", "-12"});
    if (f == "time")
      return edge ? R.Pick(std::vector<std::string>{"00:00:00", "23:59:59.999999", "24:00:00", "12:00:00"})
                  : std::to_string(10 + R.Below(14)) + ":" + std::to_string(10 + R.Below(50)) + ":00." +
                        std::to_string(R.Below(1000));
    if (f == "timetz")
      return R.Pick(std::vector<std::string>{"00:00:00+00", "23:59:59.999999-12", "12:00:00+05:45", "24:00:00+14",
                                             "06:30:00-03:30"});
    if (f == "interval")
      return edge ? R.Pick(std::vector<std::string>{"0", "1 day", "24:00:00", "1 mon", "30 days",
                                                    "-178000000 years", "178000000 years", "00:00:00.000001",
                                                    "1 year 2 mons 3 days 04:05:06.789"})
                  : std::to_string(R.Below(1000)) + " days " + std::to_string(R.Below(86400)) + " seconds";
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
    if (f == "json" || f == "jsonb")
      return R.Pick(std::vector<std::string>{"{}", "[]", "null", "{\"a\": 1, \"b\": [true, null, 2.5e10]}",
                                             "\"\xC3\xBC\xF0\x9F\x98\x80\\n\"", "{\"k\": \"it's \\\\ \\\"q\\\"\"}",
                                             " {\"spaced\" :  1 } ", "{\"a\": 1, \"a\": 2}", "123456789012345678901234567890",
                                             "{\"n\": " + std::to_string(R.Below(100000)) + "}"});
    if (f == "inet")
      return R.Pick(std::vector<std::string>{"127.0.0.1", "::1", "192.168.0.1/24", "2001:db8::1/64", "0.0.0.0",
                                             "10.0.0.1/16", "10.0.0.1/31",
                                             "10." + std::to_string(R.Below(256)) + ".0." + std::to_string(R.Below(256))});
    if (f == "int4[]")
      return R.Pick(std::vector<std::string>{"{}", "{1,2,3}", "{NULL,1}", "{{1,2},{3,4}}", "{-2147483648}",
                                             "{" + std::to_string(R.Below(1000)) + "}"});
    if (f == "text[]")
      return R.Pick(std::vector<std::string>{"{}", "{\"a b\",\"c,d\",\"e\\\"f\",NULL,\"\"}", "{\"\xF0\x9F\x98\x80\"}",
                                             "{\"back\\\\slash\",\"it's\"}", "{x}"});
    if (f == "enum")
      return R.Pick(kEnumLabels);
    if (f == "bit") {
      std::string bits;
      for (int k = 0; k < 8; ++k)
        bits += R.Chance(50) ? '1' : '0';
      return bits;
    }
    if (f == "varbit") {
      std::string bits;
      for (int k = R.Below(17); k > 0; --k)
        bits += R.Chance(50) ? '1' : '0';
      return bits;
    }
    // A few codes, so that rows share them, and addresses that differ only in letter case:
    // the columns of the unique indexes no key may stand on.
    if (f == "code")
      return std::to_string(R.Below(5));
    if (f == "part")
      return std::to_string(R.Below(100));
    if (f == "email")
      return R.Pick(std::vector<std::string>{"ann@example.org", "Ann@Example.org", "bob@example.org",
                                             "BOB@example.org", "cy@example.org", "d\xC3\xA9" "e@example.org",
                                             "D\xC3\xA9" "E@example.org", ""});
    if (f == "int4range")
      return R.Pick(std::vector<std::string>{"empty", "(,)", "[1,10)", "[5,5]", "(,0]",
                                             "[" + std::to_string(R.Below(100)) + "," + std::to_string(100 + R.Below(100)) + ")"});
    return std::string("?");
  }

  TCell KeyValue(TDcRandom& R, const TDcColumn& C, int64_t N) const override {
    const std::string& f = C.Family;
    // A partition key: values that fall in every partition, the default one included; the
    // row's other key column tells the rows apart.
    if (f == "part")
      return std::to_string(N * 37 % 100);
    // A counter's values are those its sequence could have given, up to the top of its type
    // (a full counter), which no other draw comes near.
    if ((f == "int4" || f == "int8") && N % 17 == 0)
      return std::to_string((f == "int4" ? int64_t(2147483647) : std::numeric_limits<int64_t>::max()) - (N / 17 - 1));
    if (C.Counter) return std::to_string(N);
    if (f == "int2") return std::to_string(N % 32000 - 16000);
    if (f == "int4") return std::to_string(N * 7919 - 1000000);
    if (f == "int8") return std::to_string(N * 1000000007LL - 4000000000LL);
    if (f == "numeric") return std::to_string(N) + "." + std::to_string(R.Below(10)) + "5";
    if (f == "float8") {
      if (R.Chance(10))
        return R.Pick(std::vector<std::string>{"NaN", "Infinity", "-Infinity"});
      return DoubleText(static_cast<double>(N) + 0.1);
    }
    if (IsTextFamily(f)) {
      // The first characters vary the order: letter case, letters past ASCII, outside the BMP,
      // between the surrogates and the end of the BMP, blanks and punctuation.
      static const std::vector<std::string> heads = {"", "A", "a", "\xC3\x84", "\xC3\xA4", "\xF0\x9F\x98\x80",
                                                     "\xEF\xBF\xBD", "\xEE\x80\x80", " ", "~", "_", "-", "Z", "z"};
      return R.Pick(heads) + std::to_string(N);
    }
    if (f == "bytea") {
      static const std::vector<std::string> heads = {"", "00", "ff", "7f", "80"};
      char digits[32];
      std::snprintf(digits, sizeof digits, "%08llx", static_cast<unsigned long long>(N));
      return R.Pick(heads) + digits;
    }
    // Dates BC and the infinities sort first and last on the server, not as their text.
    if (f == "date" && N % 29 == 0) return std::string(N % 58 ? "infinity" : "-infinity");
    if ((f == "date" || f == "timestamp") && N % 11 == 0) return CivilDate(DaysFromCivil(100, 1, 1) + N) + " BC";
    if (f == "date") return CivilDate(DaysFromCivil(1899, 12, 1) + N * 173);
    if (f == "timestamp") return CivilDate(DaysFromCivil(1899, 12, 29) + N) + " 00:00:0" + std::to_string(N % 10) + ".5";
    if (f == "enum") return kEnumLabels[static_cast<size_t>(N) % kEnumLabels.size()];
    if (f == "int4[]") return "{" + std::to_string(N) + "," + std::to_string(-N) + "}";
    if (f == "timetz")
      return std::to_string(N % 24) + ":" + std::to_string(N / 24 % 60) + ":00" +
             R.Pick(std::vector<std::string>{"+00", "-03:30", "+05:45", "+14", "-12"});
    if (f == "timestamptz") return CivilDate(DaysFromCivil(1969, 12, 31) + N) + " 23:30:00+05:45";
    if (f == "uuid") {
      char text[64];
      std::snprintf(text, sizeof text, "%08x-0000-4000-8000-%012llx", static_cast<unsigned>(R.Below(1 << 30)),
                    static_cast<unsigned long long>(N));
      return std::string(text);
    }
    if (f == "time") return std::to_string(N % 24) + ":" + std::to_string(N / 24 % 60) + ":" + std::to_string(N / 1440 % 60);
    if (f == "inet" || f == "dinet") {
      // An address with a mask, and the same address as a host (/32), are two keys that the
      // server orders by network first.
      static const char* const kMasks[] = {"", "/24", "/16", "/31"};
      return "10." + std::to_string(N / 65536 % 256) + "." + std::to_string(N / 256 % 256) + "." +
             std::to_string(N % 256) + kMasks[N % 4];
    }
    // Money, negative amounts among them: 9 before 10 to the server, not as its text.
    if (f == "money" || f == "dmoney") return (N % 3 == 0 ? "-" : "") + std::to_string(N) + "." + std::to_string(N % 10) + "5";
    // One byte: printable ASCII (94 keys, a table with more keeps the first rows of each).
    if (f == "qchar") return std::string(1, static_cast<char>(33 + N % 94));
    // Composite keys, which order field by field (10 after 2) and whose text quotes a blank.
    if (f == "pair" || f == "dpair") return "(" + std::to_string(N) + "," + (N % 2 ? "\"a b\"" : "x") + ")";
    if (f == "interval") return std::to_string(N) + " days " + std::to_string(N % 7) + " seconds";
    return std::to_string(N);
  }

  TCell Near(TDcRandom& R, const TDcColumn& C, const TCell& Old) const override {
    if (!Old)
      return Value(R, C);
    const std::string& f = C.Family;
    const std::string& v = *Old;
    if (f == "code")
      return std::to_string((std::stoi(v) + 1) % 5);
    if (f == "email") {
      const std::string toggled = ToggleAsciiCase(v);
      return toggled != v ? toggled : Value(R, C);
    }
    if (f == "int2" || f == "int4" || f == "int8") {
      if (v.find_first_not_of("-0123456789") != std::string::npos || v.size() > 17)
        return Value(R, C);
      return std::to_string(std::stoll(v) + (v[0] == '-' ? 1 : -1));
    }
    if (f == "float8" || f == "float4") {
      if (v == "0" || v == "-0")
        return std::string(v == "0" ? "-0" : "0");
      const double d = std::strtod(v.c_str(), nullptr);
      if (!std::isfinite(d))
        return Value(R, C);
      if (f == "float4")
        return FloatText(std::nextafter(static_cast<float>(d), std::numeric_limits<float>::infinity()));
      return DoubleText(std::nextafter(d, std::numeric_limits<double>::infinity()));
    }
    if (f == "numeric") {
      if (v.find_first_not_of("-0123456789.") == std::string::npos)
        return v.find('.') == std::string::npos ? v + ".0" : v + "0";
      return Value(R, C);
    }
    if (IsTextFamily(f)) {
      const std::string toggled = ToggleAsciiCase(v);
      if (toggled != v && R.Chance(70))
        return toggled;
      if (v == "\xC3\xA9t\xC3\xA9")
        return std::string("e\xCC\x81te\xCC\x81");
      // The last character (not byte) changed: the text stays UTF-8.
      const size_t length = Utf8Length(v);
      const std::string last = length ? v.substr(Utf8Prefix(v, length - 1).size()) : std::string();
      std::string other = Utf8Prefix(v, length ? length - 1 : 0) + (last == "y" ? "z" : "y");
      if (C.MaxLength > 0 && Utf8Length(other) > static_cast<size_t>(C.MaxLength))
        return Value(R, C);
      return other;
    }
    if (f == "bytea") {
      if (v.size() < 2)
        return std::string("00");
      std::string other = v;
      other.back() = other.back() == '0' ? '1' : '0';
      return other;
    }
    if (f == "bool")
      return std::string(v == "true" ? "false" : "true");
    if (f == "json" && v.size() > 1 && v[0] == '{')
      return "{ " + v.substr(1);
    return Value(R, C);
  }
};

// ---- The generator -----------------------------------------------------------------------

const std::vector<std::string> kTableNames = {"orders", "Order Lines", "q\"t", "größe", "items", "events",
                                              "accounts", "select", "logs", "parts"};
const std::vector<std::string> kColumnNames = {"name", "note", "amount", "code", "Mixed Case", "a b", "quo\"te",
                                               "ünï", "price", "created", "flag", "payload", "ratio", "label",
                                               "x", "y", "data", "order", "v", "w"};

/// A name of Pool whose part before a hostile part no name of Taken has, now and then with a
/// hostile part of its own.
std::string FreshName(TDcRandom& R, const std::vector<std::string>& Pool, const std::set<std::string>& Taken) {
  auto taken = [&](const std::string& Name) {
    for (const std::string& other : Taken)
      if (WithoutHostilePart(other) == Name)
        return true;
    return false;
  };
  for (int attempt = 0; attempt < 6; ++attempt) {
    const std::string& name = R.Pick(Pool);
    if (!taken(name))
      return WithHostilePart(R, name, /*NoCrLf=*/false);
  }
  for (int n = 2;; ++n) {
    const std::string name = R.Pick(Pool) + std::to_string(n);
    if (!taken(name))
      return WithHostilePart(R, name, /*NoCrLf=*/false);
  }
}

/// Whether a column of the family may have an index of its own: its values fit an index row
/// (no long texts, arrays or documents) and its type has one (a point has none).
bool FitsAnIndex(const std::string& Family) {
  for (const char* unfit : {"json", "jsonb", "int4[]", "text[]", "bytea", "text", "citext", "ci", "point"})
    if (Family == unfit)
      return false;
  return true;
}

TDcColumn MakeColumn(TDcRandom& R, const std::string& Name, const std::string& Family) {
  TDcColumn c;
  c.Name = Name;
  c.Family = Family;
  const TPgType type = TypeOf(R, Family);
  c.Type = type.Type;
  c.MaxLength = type.MaxLength;
  // A "char" is compared as its text, and so ignoring letter case under the factory options.
  c.CaseBlind = IsTextFamily(Family) || Family == "email" || Family == "qchar";
  c.Ignored = Family == "timestamp" || Family == "timestamptz";
  if (c.CaseBlind && Family != "qchar" && R.Chance(15))
    c.Extra = R.Pick(std::vector<std::string>{" COLLATE \"und-x-icu\"", " COLLATE \"en-US-x-icu\"", " COLLATE \"POSIX\""});
  // A collation whose = sees letter case as equal: 'A' and 'a' are one value to the server.
  if (Family == "ci")
    c.Extra = " COLLATE public.ci";
  if (Family == "citext")
    c.Extra.clear();
  return c;
}

/// A key column: long enough for every key its family draws, never ignored.
TDcColumn KeyColumn(TDcRandom& R, const std::string& Name, const std::string& Family) {
  TDcColumn c = MakeColumn(R, Name, Family);
  if (c.MaxLength > 0 && c.MaxLength < 30) {
    c.MaxLength = 30;
    c.Type = Family == "char" ? "character(30)" : "character varying(30)";
  }
  c.Ignored = false;
  return c;
}

TDcModel GenerateModel(uint64_t Seed, const TPgValues& Values) {
  TDcRandom R(Seed);
  TDcModel model;
  std::set<std::string> tables;
  const int count = 2 + R.Below(4);
  for (int table_idx = 0; table_idx < count; ++table_idx) {
    TDcTable t;
    // A table of the schema app may share its name with one of public.
    t.Schema = R.Chance(25) ? "app" : "public";
    std::set<std::string> taken;
    for (const std::string& key : tables)
      if (key.rfind(t.Schema + ".", 0) == 0)
        taken.insert(key.substr(t.Schema.size() + 1));
    t.Name = FreshName(R, kTableNames, taken);
    tables.insert(t.QualifiedName());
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
    // The key first: an integer id (a counter at times) or another key family.
    if (t.Key == TKeyKind::kkPrimary) {
      const bool integer = R.Chance(45);
      TDcColumn id = KeyColumn(R, "id", integer ? R.Pick(std::vector<std::string>{"int4", "int8"}) : R.Pick(kKeyFamilies));
      id.NotNull = true;
      id.Ignored = false;
      if (integer && R.Chance(50)) {
        id.Counter = true;
        const int counter = R.Below(3);
        id.Type = counter == 0   ? id.Type + " GENERATED ALWAYS AS IDENTITY"
                  : counter == 1 ? id.Type + " GENERATED BY DEFAULT AS IDENTITY"
                                 : (id.Family == "int8" ? "bigserial" : "serial");
      }
      t.KeyColumns = {id.Name};
      add(id);
    } else if (t.Key == TKeyKind::kkComposite || t.Key == TKeyKind::kkUniqueNullable) {
      const int parts = t.Key == TKeyKind::kkComposite ? 2 + R.Below(2) : 1 + R.Below(2);
      for (int k = 0; k < parts; ++k) {
        TDcColumn c = KeyColumn(R, FreshName(R, {"k", "Key Part", "k\"q", "ünï k"}, names), R.Pick(kKeyFamilies));
        c.NotNull = t.Key == TKeyKind::kkComposite;
        c.Ignored = false;
        t.KeyColumns.push_back(c.Name);
        add(c);
      }
      t.NullsNotDistinct = t.Key == TKeyKind::kkUniqueNullable && R.Chance(30);
    } else if (t.Key == TKeyKind::kkGenerated) {
      for (const char* input : {"ga", "gb"}) {
        TDcColumn c = MakeColumn(R, input, "int4");
        c.NotNull = true;
        add(c);
      }
      TDcColumn g = MakeColumn(R, "g", "int8");
      g.NotNull = true;
      g.Generated = "(\"ga\"::bigint * 100000 + \"gb\")";
      t.KeyColumns = {g.Name};
      add(g);
    }
    const int columns = 1 + R.Below(6);
    for (int k = 0; k < columns; ++k) {
      TDcColumn c = MakeColumn(R, FreshName(R, kColumnNames, names), R.Pick(kFamilies));
      c.NotNull = R.Chance(20);
      if (R.Chance(15) && !c.NotNull)
        c.Extra += R.Pick(std::vector<std::string>{" DEFAULT NULL", ""});
      add(c);
    }
    // Unique indexes no key may stand on, most often in a table without a key: a code unique
    // among the active rows only (inactive rows share it), an address unique in its lower case.
    if (R.Chance(t.Key == TKeyKind::kkNone ? 50 : 15)) {
      const int which = R.Below(3);
      if (which != 1) {
        TDcColumn code = MakeColumn(R, FreshName(R, {"code", "Code No"}, names), "code");
        TDcColumn active = MakeColumn(R, FreshName(R, {"active", "is active"}, names), "bool");
        t.UniqueIndexes.push_back({code.Name, active.Name, false});
        add(code);
        add(active);
      }
      if (which != 0) {
        TDcColumn email = MakeColumn(R, FreshName(R, {"email", "E-Mail"}, names), "email");
        email.NotNull = R.Chance(50);
        t.UniqueIndexes.push_back({email.Name, "", true});
        add(email);
      }
    }
    // A reference to an earlier table's integer key.
    if (R.Chance(45)) {
      std::vector<const TDcTable*> parents;
      for (const TDcTable& p : model.Tables)
        if (p.Key == TKeyKind::kkPrimary && (p.Columns[0].Family == "int4" || p.Columns[0].Family == "int8"))
          parents.push_back(&p);
      const bool self = t.Key == TKeyKind::kkPrimary && (t.Columns[0].Family == "int4" || t.Columns[0].Family == "int8") &&
                        (parents.empty() || R.Chance(25));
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
        if ((c.Family == "int4" || c.Family == "int2") && c.Generated.empty() && c.References.empty()) {
          TDcColumn g = MakeColumn(R, FreshName(R, {"twice", "Gen Col"}, names), "int8");
          g.Generated = "(" + QI(c.Name) + "::bigint * 2)";
          g.OneSide = R.Chance(50);
          add(g);
          break;
        }
    }
    // Indexes beyond the key, and at times a trigger that refuses every change.
    for (int k = R.Below(3); k > 0; --k) {
      const TDcColumn& c = R.Pick(t.Columns);
      if (!FitsAnIndex(c.Family))
        continue;
      t.Indexes.push_back({c.Name});
      // Storage parameters, which an index the data script drops must come back with.
      if (R.Chance(40))
        t.Indexes.back().push_back(" WITH (fillfactor = " + std::to_string(50 + R.Below(50)) + ")");
    }
    if (t.Key != TKeyKind::kkNone && R.Chance(30))
      t.KeyStorage = " WITH (fillfactor = " + std::to_string(50 + R.Below(50)) + ")";
    t.Trigger = R.Chance(35);
    t.TriggerDisabled = t.Trigger && R.Chance(20);
    // Rows: at times none, mostly a few, at times more.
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
  // A partitioned table (by range or by list, with a default partition at times), whose rows
  // move between partitions when the mutator changes their partition key.
  if (R.Chance(40)) {
    TDcTable t;
    t.Schema = R.Chance(25) ? "app" : "public";
    std::set<std::string> taken;
    for (const std::string& key : tables)
      if (key.rfind(t.Schema + ".", 0) == 0)
        taken.insert(key.substr(t.Schema.size() + 1));
    t.Name = FreshName(R, {"measures", "Parted Rows", "p\"art"}, taken);
    tables.insert(t.QualifiedName());
    t.Key = TKeyKind::kkComposite;
    t.PartitionBy = R.Chance(50) ? "RANGE" : "LIST";
    t.DefaultPartition = t.PartitionBy == "LIST" || R.Chance(60);
    TDcColumn id = KeyColumn(R, "id", "int4");
    id.NotNull = true;
    TDcColumn part = KeyColumn(R, R.Pick(std::vector<std::string>{"part", "Part Key"}), "part");
    part.NotNull = true;
    t.PartitionColumn = part.Name;
    t.KeyColumns = {id.Name, part.Name};
    std::set<std::string> names = {id.Name, part.Name};
    t.Columns = {id, part};
    for (int k = 1 + R.Below(3); k > 0; --k) {
      TDcColumn c = MakeColumn(R, FreshName(R, kColumnNames, names), R.Pick(kFamilies));
      names.insert(c.Name);
      c.NotNull = R.Chance(20);
      if (c.Family == "json")
        c.Family = "jsonb", c.Type = "jsonb";
      t.Columns.push_back(c);
    }
    // An index beyond the key (a partitioned index, one per partition), over a column whose
    // values fit an index row.
    if (R.Chance(30)) {
      t.Indexes.push_back({FitsAnIndex(t.Columns.back().Family) ? t.Columns.back().Name : id.Name});
    }
    t.Trigger = R.Chance(25);
    for (int k = R.Chance(10) ? 0 : 3 + R.Below(25); k > 0; --k)
      t.Rows.push_back(NewRow(t, R, Values));
    model.Tables.push_back(std::move(t));
  }
  // An inheritance parent and its child, with rows in both; the child has a primary key of its
  // own at times, else none (a parent's key is not inherited).
  if (R.Chance(35)) {
    TDcTable parent;
    parent.Schema = "public";
    std::set<std::string> taken;
    for (const std::string& key : tables)
      if (key.rfind("public.", 0) == 0)
        taken.insert(key.substr(7));
    parent.Name = FreshName(R, {"base", "Base Rows", "vehicles"}, taken);
    taken.insert(parent.Name);
    tables.insert(parent.QualifiedName());
    parent.Key = TKeyKind::kkPrimary;
    TDcColumn id = KeyColumn(R, "id", R.Pick(std::vector<std::string>{"int4", "int8", "text"}));
    id.NotNull = true;
    parent.KeyColumns = {id.Name};
    parent.Columns = {id};
    std::set<std::string> names = {id.Name};
    for (int k = 1 + R.Below(3); k > 0; --k) {
      TDcColumn c = MakeColumn(R, FreshName(R, kColumnNames, names), R.Pick(kFamilies));
      names.insert(c.Name);
      if (c.Family == "json")
        c.Family = "jsonb", c.Type = "jsonb";
      parent.Columns.push_back(c);
    }
    TDcTable child;
    child.Schema = "public";
    child.Name = FreshName(R, {"derived", "Child Rows", "trucks"}, taken);
    tables.insert(child.QualifiedName());
    child.Inherits = parent.QualifiedName();
    child.Columns = parent.Columns;
    child.InheritedColumns = static_cast<int>(parent.Columns.size());
    child.Key = R.Chance(50) ? TKeyKind::kkPrimary : TKeyKind::kkNone;
    if (child.Key == TKeyKind::kkPrimary)
      child.KeyColumns = {id.Name};
    for (int k = 1 + R.Below(2); k > 0; --k) {
      TDcColumn c = MakeColumn(R, FreshName(R, kColumnNames, names), R.Pick(kFamilies));
      names.insert(c.Name);
      if (c.Family == "json")
        c.Family = "jsonb", c.Type = "jsonb";
      child.Columns.push_back(c);
    }
    parent.Trigger = R.Chance(25);
    for (TDcTable* t : {&parent, &child})
      for (int k = R.Chance(10) ? 0 : 1 + R.Below(15); k > 0; --k)
        t->Rows.push_back(NewRow(*t, R, Values));
    // The child's rows share keys with the parent's at times: they are rows of another table.
    if (!parent.Rows.empty() && !child.Rows.empty() && R.Chance(50))
      child.Rows.front()[0] = parent.Rows.front()[0];
    model.Tables.push_back(std::move(parent));
    model.Tables.push_back(std::move(child));
  }
  DropCollidingRows(model);
  RepairReferences(model, R);
  return model;
}

// ---- Rendering ---------------------------------------------------------------------------

bool NeedsOverriding(const TDcTable& T) {
  for (const TDcColumn& c : T.Columns)
    if (c.Type.find("GENERATED ALWAYS AS IDENTITY") != std::string::npos)
      return true;
  return false;
}

std::string Literal(const TDcColumn& C, const TCell& Cell) {
  if (!Cell)
    return "NULL";
  if (C.Family == "bytea")
    return "'\\x" + *Cell + "'";
  if (C.Family == "bit" || C.Family == "varbit")
    return "B'" + *Cell + "'";
  return QL(*Cell);
}

/// The SQL that makes the database of the model: tables with the unique indexes no key stands
/// on, rows (duplicates of a unique key dropped by the server), sequences at their columns'
/// highest values, then foreign keys, indexes and triggers over the rows.
std::string Render(const TDcModel& M) {
  std::string sql = "SET client_min_messages = warning;\n"
                    "CREATE SCHEMA IF NOT EXISTS app;\n"
                    "CREATE EXTENSION IF NOT EXISTS citext WITH SCHEMA public;\n"
                    "CREATE COLLATION public.ci (provider = icu, locale = 'und-u-ks-level2', deterministic = false);\n"
                    "CREATE TYPE public.pair AS (n integer, s text);\n"
                    "CREATE DOMAIN public.dpair AS public.pair CHECK ((VALUE).n > 0);\n"
                    "CREATE DOMAIN public.dinet AS inet;\n"
                    "CREATE DOMAIN public.dmoney AS money;\n"
                    "CREATE TYPE public.mood AS ENUM (";
  for (size_t k = 0; k < kEnumLabels.size(); ++k)
    sql += (k ? ", " : "") + QL(kEnumLabels[k]);
  sql += ");\nCREATE FUNCTION public.dc_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
         "'trigger % on % fired', TG_NAME, TG_TABLE_NAME; END $$;\n";
  for (const TDcTable& t : M.Tables) {
    sql += "CREATE TABLE " + TableName(t) + " (";
    // A child's inherited columns come with its parent.
    for (size_t k = static_cast<size_t>(t.InheritedColumns); k < t.Columns.size(); ++k) {
      const TDcColumn& c = t.Columns[k];
      sql += (k > static_cast<size_t>(t.InheritedColumns) ? ", " : "") + QI(c.Name) + " " + c.Type;
      if (!c.Generated.empty())
        sql += " GENERATED ALWAYS AS " + c.Generated + " STORED";
      if (c.References.empty())
        sql += c.Extra;
      if (c.NotNull)
        sql += " NOT NULL";
    }
    std::string key;
    for (const std::string& column : t.KeyColumns)
      key += (key.empty() ? "" : ", ") + QI(column);
    if (t.Key == TKeyKind::kkPrimary || t.Key == TKeyKind::kkComposite || t.Key == TKeyKind::kkGenerated)
      sql += ", PRIMARY KEY (" + key + ")" + t.KeyStorage;
    else if (t.Key == TKeyKind::kkUniqueNullable)
      sql += std::string(", UNIQUE ") + (t.NullsNotDistinct ? "NULLS NOT DISTINCT " : "") + "(" + key + ")" +
             t.KeyStorage;
    sql += ")";
    if (!t.Inherits.empty()) {
      const size_t dot = t.Inherits.find('.');
      sql += " INHERITS (" + QI(t.Inherits.substr(0, dot)) + "." + QI(t.Inherits.substr(dot + 1)) + ")";
    }
    if (!t.PartitionBy.empty()) {
      sql += " PARTITION BY " + t.PartitionBy + " (" + QI(t.PartitionColumn) + ");\n";
      auto partition = [&](int N, const std::string& Bound) {
        sql += "CREATE TABLE " + (t.Schema.empty() ? "" : QI(t.Schema) + ".") + QI(t.Name + " p" + std::to_string(N)) +
               " PARTITION OF " + TableName(t) + " " + Bound + ";\n";
      };
      if (t.PartitionBy == "RANGE") {
        partition(1, "FOR VALUES FROM (MINVALUE) TO (20)");
        partition(2, "FOR VALUES FROM (20) TO (50)");
        partition(3, t.DefaultPartition ? "FOR VALUES FROM (50) TO (80)" : "FOR VALUES FROM (50) TO (MAXVALUE)");
      } else {
        std::string first, second;
        for (int v = 0; v < 60; ++v)
          (v < 25 ? first : second) += (v == 0 || v == 25 ? "" : ", ") + std::to_string(v);
        partition(1, "FOR VALUES IN (" + first + ")");
        partition(2, "FOR VALUES IN (" + second + ")");
      }
      if (t.DefaultPartition)
        partition(9, "DEFAULT");
    } else {
      sql += ";\n";
    }
    for (const TDcTable::TUniqueIndex& index : t.UniqueIndexes)
      sql += "CREATE UNIQUE INDEX ON " + TableName(t) +
             (index.Lower ? " (lower(" + QI(index.Column) + "))" : " (" + QI(index.Column) + ") WHERE " + QI(index.Where)) +
             ";\n";
  }
  for (const TDcTable& t : M.Tables) {
    std::string columns;
    std::vector<size_t> written;
    for (size_t k = 0; k < t.Columns.size(); ++k)
      if (t.Columns[k].Generated.empty()) {
        columns += (columns.empty() ? "" : ", ") + QI(t.Columns[k].Name);
        written.push_back(k);
      }
    for (size_t at = 0; at < t.Rows.size(); at += 50) {
      sql += "INSERT INTO " + TableName(t) + " (" + columns + ")" + (NeedsOverriding(t) ? " OVERRIDING SYSTEM VALUE" : "") +
             " VALUES\n";
      for (size_t row_idx = at; row_idx < t.Rows.size() && row_idx < at + 50; ++row_idx) {
        sql += row_idx == at ? "(" : ",\n(";
        for (size_t k = 0; k < written.size(); ++k)
          sql += (k ? ", " : "") + Literal(t.Columns[written[k]], t.Rows[row_idx][written[k]]);
        sql += ")";
      }
      sql += t.Key == TKeyKind::kkNone && t.UniqueIndexes.empty() ? ";\n" : "\nON CONFLICT DO NOTHING;\n";
    }
    for (const TDcColumn& c : t.Columns)
      if (c.Counter)
        sql += "SELECT setval(pg_get_serial_sequence(" + QL(TableName(t)) + ", " + QL(c.Name) + "), coalesce(max(" +
               QI(c.Name) + "), 1), max(" + QI(c.Name) + ") IS NOT NULL) FROM " + TableName(t) + ";\n";
  }
  for (const TDcTable& t : M.Tables) {
    for (const TDcColumn& c : t.Columns)
      if (!c.References.empty()) {
        const TDcTable* parent = nullptr;
        for (const TDcTable& p : M.Tables)
          parent = p.QualifiedName() == c.References ? &p : parent;
        sql += "ALTER TABLE " + TableName(t) + " ADD FOREIGN KEY (" + QI(c.Name) + ") REFERENCES " +
               TableName(*parent) + " (" + QI(parent->KeyColumns.front()) + ")" + c.Extra + ";\n";
      }
    // An index's second part, when it has one, is its storage clause.
    for (const auto& index : t.Indexes)
      sql += "CREATE INDEX ON " + TableName(t) + " (" + QI(index.front()) + ")" + (index.size() > 1 ? index[1] : "") +
             ";\n";
    if (t.Trigger) {
      const std::string name = QI(t.Name + " guard");
      sql += "CREATE TRIGGER " + name + " BEFORE INSERT OR UPDATE OR DELETE ON " + TableName(t) +
             " FOR EACH ROW EXECUTE FUNCTION public.dc_refuse();\n";
      sql += "CREATE TRIGGER " + QI(t.Name + " after") + " AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON " +
             TableName(t) + " FOR EACH STATEMENT EXECUTE FUNCTION public.dc_refuse();\n";
      if (t.TriggerDisabled)
        sql += "ALTER TABLE " + TableName(t) + " DISABLE TRIGGER " + name + ";\n";
    }
  }
  return sql;
}

// ---- The test's own reads ----------------------------------------------------------------

std::string RawExpression(const TDcColumn& C) {
  return "coalesce(encode(convert_to(" + QI(C.Name) + "::text, 'UTF8'), 'hex'), 'N')";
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
        as_seen = "coalesce(encode(convert_to(lower(" + QI(c.Name) + "::text COLLATE \"und-x-icu\"), 'UTF8'), 'hex'), 'N')";
      seen += (seen.empty() ? "" : ", ") + as_seen;
    }
    sql += (sql.empty() ? "" : " UNION ALL ") + std::string("SELECT '") + std::to_string(table_idx) +
           "|' || concat_ws(',', " + raw + ") || '|' || concat_ws(',', " + seen + ") FROM " +
           // A table's own rows: a parent's without its children's; a partitioned table's are
           // its partitions'.
           (t.PartitionBy.empty() ? "ONLY " : "") + TableName(t);
  }
  return sql;
}

/// Every column, constraint, index and trigger of the user's tables, one line each.
const char* const kStructureQuery =
    "SELECT 'column ' || c.oid::regclass || ' ' || a.attname || ' ' || format_type(a.atttypid, a.atttypmod) || ' ' || "
    "a.attnotnull || ' ' || coalesce(pg_get_expr(d.adbin, d.adrelid), '') || ' ' || a.attidentity::text || a.attgenerated::text "
    "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
    "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum WHERE c.relkind IN ('r', 'p') AND "
    "n.nspname IN ('public', 'app') AND a.attnum > 0 AND NOT a.attisdropped "
    "UNION ALL SELECT 'constraint ' || conrelid::regclass || ' ' || conname || ' ' || pg_get_constraintdef(oid) FROM "
    "pg_constraint WHERE connamespace IN (SELECT oid FROM pg_namespace WHERE nspname IN ('public', 'app')) "
    "UNION ALL SELECT 'index ' || pg_get_indexdef(i.indexrelid) FROM pg_index i JOIN pg_class c ON c.oid = "
    "i.indexrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname IN ('public', 'app') "
    "UNION ALL SELECT 'trigger ' || tgrelid::regclass || ' ' || tgname || ' ' || tgenabled::text || ' ' || "
    "pg_get_triggerdef(t.oid) FROM pg_trigger t WHERE NOT tgisinternal ORDER BY 1";

/// A line for every counter whose sequence is behind its column's highest value.
std::string SequenceQuery(const TDcModel& M) {
  std::string sql;
  for (const TDcTable& t : M.Tables)
    for (const TDcColumn& c : t.Columns)
      if (c.Counter)
        sql += (sql.empty() ? "" : " UNION ALL ") + std::string("SELECT ") + QL(TableName(t) + "." + c.Name) +
               " || ' holds ' || max(" + QI(c.Name) + ") || ', its sequence is at ' || coalesce(pg_sequence_last_value(" +
               "pg_get_serial_sequence(" + QL(TableName(t)) + ", " + QL(c.Name) + ")::regclass), 0) FROM " +
               TableName(t) + " HAVING max(" + QI(c.Name) + ") > coalesce(pg_sequence_last_value(pg_get_serial_sequence(" +
               QL(TableName(t)) + ", " + QL(c.Name) + ")::regclass), 0)";
  return sql;
}

// ---- One pair ----------------------------------------------------------------------------

class TPgPair : public TPairRunner {
public:
  TPgPair(TTestServer Server, int Worker) : TPairRunner(std::move(Server), Worker) {}
  ~TPgPair() override {
    std::string output;
    for (const std::string& db : {FSourceDb, FTargetDb})
      Sql(FServer.Database, "DROP DATABASE IF EXISTS " + db + " WITH (FORCE)", output);
  }

  TPairResult Run(uint64_t Seed);
  /// The round trip of Source to Target: empty Failure when the target came out right; psql
  /// applies the script in TimeZone.
  TPairResult Run(const TDcModel& Source, const TDcModel& Target, TDcOptions Options, const std::string& TimeZone,
                  bool AlsoExecute = false) {
    return RunPair(Source, Target, Options, TimeZone, ", the script applied in " + TimeZone, AlsoExecute);
  }

private:
  std::string Psql(const std::string& Database, const std::string& TimeZone = "UTC") const {
    return "PGTZ=" + ShellQuoted(TimeZone) + " PGPASSWORD=" + ShellQuoted(FServer.Password) +
           " psql -X -q -v ON_ERROR_STOP=1 -h " + ShellQuoted(FServer.Host) + " -p " + std::to_string(FServer.Port) +
           " -U " + ShellQuoted(FServer.User) + " -d " + ShellQuoted(Database);
  }
  int Sql(const std::string& Database, const std::string& Query, std::string& Output) const override {
    const fs::path file = FFolder / "query.sql";
    WriteText(file, Query + ";\n");
    return Shell(Psql(Database) + " -At -f " + ShellQuoted(file.string()), Output);
  }
  int File(const std::string& Database, const fs::path& File, std::string& Output,
           const std::string& TimeZone) const override {
    return Shell("cd " + ShellQuoted(ClientFolder().string()) + " && " + Psql(Database, TimeZone.empty() ? "UTC" : TimeZone) +
                     " -f " + ShellQuoted(File.string()),
                 Output);
  }
  std::string Load(const std::string& Database, const std::string& SQL) override {
    std::string output;
    Sql(FServer.Database, "DROP DATABASE IF EXISTS " + Database + " WITH (FORCE)", output);
    if (Sql(FServer.Database, "CREATE DATABASE " + Database + " TEMPLATE template0", output) != 0)
      return "create database " + Database + ": " + output;
    const fs::path file = FFolder / (Database + ".sql");
    WriteText(file, SQL);
    if (File(Database, file, output, "UTC") != 0)
      return Database + " does not load: " + output;
    return {};
  }
  std::string Render(const TDcModel& Model) const override { return dcgen::Render(Model); }
  std::string RowQuery(const TDcModel& Model, TDcOptions Options) const override {
    return dcgen::RowQuery(Model, Options);
  }
  std::string StructureQuery(const TDcModel&) const override { return kStructureQuery; }
  bool SameStructure(const std::string& Before, const std::string& After) const override { return Before == After; }
  std::string CounterQuery(const TDcModel& Model) const override { return SequenceQuery(Model); }
  const char* ConnectionType() const override { return "TPGConnection"; }
  const char* ClientName() const override { return "psql"; }
  const char* StructureWords() const override { return "columns, keys, indexes or triggers"; }
  const char* CounterWords() const override { return "sequences"; }
};

TPairResult TPgPair::Run(uint64_t Seed) {
  static const std::vector<std::string> zones = {"UTC", "America/St_Johns", "Asia/Kathmandu", "Pacific/Kiritimati",
                                                 "Europe/Berlin", "America/Los_Angeles"};
  const TPgValues values;
  const TDcModel original = GenerateModel(Seed, values);
  TDcModel mutated = original;
  TDcRandom edits(Seed ^ 0x5DEECE66Dull);
  const std::string account = MutateRows(mutated, edits, values);
  OneSideGenerated(mutated, edits, values);
  const bool forward = Seed % 2 == 0;
  const TDcOptions options = (Seed / 2) % 2 == 0 ? TDcOptions::doFactory : TDcOptions::doAllCompared;
  const std::string zone = zones[Seed % zones.size()];
  // A pair in four runs through the program's own execute step as well.
  const bool also_execute = Seed % 4 == 1;
  TPairResult result = Run(forward ? mutated : original, forward ? original : mutated, options, zone, also_execute);
  result.Seed = Seed;
  result.Edits = account;
  result.Variant = std::string(forward ? "edited copy to original" : "original to edited copy") + ", " + result.Variant;
  return result;
}

std::vector<std::unique_ptr<TPgPair>> Workers(const TTestServer& Server, int Count) {
  std::vector<std::unique_ptr<TPgPair>> workers;
  for (int k = 0; k < Count; ++k)
    workers.push_back(std::make_unique<TPgPair>(Server, k));
  return workers;
}

void RunPgSeeds(const TTestServer& Server, const std::vector<uint64_t>& Seeds, const std::string& Title) {
  const char* jobs = std::getenv("ORV_DATACOMPARE_JOBS");
  auto workers = Workers(Server, std::max(1, jobs && *jobs ? std::atoi(jobs) : 4));
  RunSeeds("postgres", Seeds, Title, [&](uint64_t Seed, int Worker) {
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
  c.CaseBlind = IsTextFamily(Family) || Family == "email" || Family == "qchar";
  c.Ignored = Family == "timestamp" || Family == "timestamptz";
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
      // Keys the reader keeps as text, which the server orders otherwise: intervals by their
      // span, addresses by their bits, BC dates before AD ones, enum labels by their place,
      // arrays element by element. The merge saw the rows out of key order and ended the run.
      {"KeysTheServerOrdersOtherwiseThanTheirTextPairUp",
       {Table("spans", {Col("id", "interval", "interval", true), Col("v", "int4", "integer")}, TKeyKind::kkPrimary,
              {"id"}, {{"-1 years", "1"}, {"10:00:00", "2"}, {"1 day", "3"}, {"2 days", "4"}, {"1 mon", "5"}, {"3 years", "6"}}),
        Table("hosts", {Col("ip", "inet", "inet", true), Col("v", "int4", "integer")}, TKeyKind::kkPrimary, {"ip"},
              {{"10.0.0.9", "1"}, {"10.0.0.10", "2"}, {"192.168.0.1", "3"}, {"::1", "4"}}),
        Table("days", {Col("d", "date", "date", true), Col("v", "int4", "integer")}, TKeyKind::kkPrimary, {"d"},
              {{"-infinity", "1"}, {"0200-01-01 BC", "2"}, {"0100-01-01", "3"}, {"1999-12-31", "4"}, {"infinity", "5"}}),
        Table("moods", {Col("m", "enum", "public.mood", true), Col("v", "int4", "integer")}, TKeyKind::kkPrimary, {"m"},
              {{"sad", "1"}, {"ok", "2"}, {"happy", "3"}}),
        Table("arrays", {Col("a", "int4[]", "integer[]", true), Col("v", "int4", "integer")}, TKeyKind::kkPrimary, {"a"},
              {{"{9}", "1"}, {"{10}", "2"}, {"{10,1}", "3"}})},
       {Table("spans", {Col("id", "interval", "interval", true), Col("v", "int4", "integer")}, TKeyKind::kkPrimary,
              {"id"}, {{"10:00:00", "20"}, {"1 day", "3"}, {"1 mon", "50"}, {"4 years", "7"}}),
        Table("hosts", {Col("ip", "inet", "inet", true), Col("v", "int4", "integer")}, TKeyKind::kkPrimary, {"ip"},
              {{"10.0.0.10", "20"}, {"192.168.0.1", "3"}, {"10.0.0.11", "5"}}),
        Table("days", {Col("d", "date", "date", true), Col("v", "int4", "integer")}, TKeyKind::kkPrimary, {"d"},
              {{"0200-01-01 BC", "20"}, {"0100-01-01", "3"}, {"infinity", "50"}}),
        Table("moods", {Col("m", "enum", "public.mood", true), Col("v", "int4", "integer")}, TKeyKind::kkPrimary, {"m"},
              {{"ok", "20"}, {"happy", "3"}}),
        Table("arrays", {Col("a", "int4[]", "integer[]", true), Col("v", "int4", "integer")}, TKeyKind::kkPrimary, {"a"},
              {{"{10}", "20"}, {"{10,1}", "3"}, {"{11}", "4"}})},
       TDcOptions::doAllCompared},
      // Rows a key cannot tell apart: NULLs of a unique key over a nullable column, and rows
      // of a table without a key that differ only in a text (which its automatic key leaves
      // out). They were paired at random, and the UPDATE of one such row met another.
      {"RowsTheKeyCannotTellApartComeOutAsTheSourceHasThem",
       {Table("contacts", {Col("email", "varchar", "character varying(40)"), Col("name", "text", "text")},
              TKeyKind::kkUniqueNullable, {"email"}, {{TCell(), "ann"}, {TCell(), "bob"}, {"c@x", "cy"}, {TCell(), "bob"}}),
        Table("ranks", {Col("k", "numeric", "numeric"), Col("span", "interval", "interval"), Col("w", "int4", "integer")},
              TKeyKind::kkUniqueNullable, {"k"},
              {{TCell(), "1 day", "1"}, {TCell(), TCell(), "2"}, {"1.5", "2 days", "3"}, {TCell(), "3 days", "4"},
               {TCell(), "4 days", "5"}, {TCell(), "00:00:01", "6"}, {TCell(), "1 mon", "7"}, {TCell(), "5 days", "8"},
               {TCell(), "6 days", "9"}, {TCell(), "7 days", "10"}, {TCell(), "8 days", "11"}}),
        Table("notes", {Col("n", "int4", "integer"), Col("body", "text", "text")}, TKeyKind::kkNone, {},
              {{"1", "a"}, {"1", "b"}, {"2", "c"}, {"3", "d"}, {"3", "d"}})},
       {Table("contacts", {Col("email", "varchar", "character varying(40)"), Col("name", "text", "text")},
              TKeyKind::kkUniqueNullable, {"email"}, {{TCell(), "bob"}, {TCell(), "dan"}, {TCell(), "eve"}, {"c@x", "cy"}}),
        Table("ranks", {Col("k", "numeric", "numeric"), Col("span", "interval", "interval"), Col("w", "int4", "integer")},
              TKeyKind::kkUniqueNullable, {"k"},
              {{TCell(), "8 days", "1"}, {TCell(), "7 days", "20"}, {TCell(), TCell(), "2"}, {TCell(), "9 days", "12"},
               {"1.5", "2 days", "3"}, {TCell(), "00:00:01", "6"}, {TCell(), "1 day", "7"}, {TCell(), "10 days", "13"}}),
        Table("notes", {Col("n", "int4", "integer"), Col("body", "text", "text")}, TKeyKind::kkNone, {},
              {{"1", "b"}, {"1", "z"}, {"2", "c"}, {"2", "c"}, {"3", "d"}})}},
      // A character(n) value is compared and ordered by the server without the blanks that pad
      // it: keyed by such a column, a value ending in a CR or tab came out of the comparer's
      // order, which saw the padding.
      {"CharacterKeysComeInTheServersOrder",
       {Table("codes", {Col("c", "char", "character(3)"), Col("n", "int4", "integer")}, TKeyKind::kkNone, {},
              {{" ", "1"}, {"\r", "2"}, {"a", "3"}, {"a\t", "4"}, {"b", "5"}})},
       {Table("codes", {Col("c", "char", "character(3)"), Col("n", "int4", "integer")}, TKeyKind::kkNone, {},
              {{"", "1"}, {"\r", "20"}, {"a\t", "4"}, {"b", "50"}})},
       TDcOptions::doAllCompared},
      // Values the server's equality sees as equal though they differ, in a table without a
      // key: the DELETE of an interval of 1 day met one of 24:00:00 (of 1 mon, one of 30 days)
      // when it came first. Numbers alike in the same way (2.5 and 2.50, -0 and 0) beside them.
      {"ValuesEqualButNotAlikeAreDeletedOneByOne",
       {Table("spans", {Col("s", "interval", "interval"), Col("n", "numeric", "numeric"), Col("f", "float8", "double precision")},
              TKeyKind::kkNone, {},
              {{"24:00:00", "1", "1"}, {"24:00:00", "1", "1"}, {"30 days", "1", "1"}, {"1 day", "2.50", "1"},
               {"1 day", "3", "0"}})},
       {Table("spans", {Col("s", "interval", "interval"), Col("n", "numeric", "numeric"), Col("f", "float8", "double precision")},
              TKeyKind::kkNone, {},
              {{"24:00:00", "1", "1"}, {"1 day", "1", "1"}, {"30 days", "1", "1"}, {"1 mon", "1", "1"},
               {"1 day", "2.50", "1"}, {"1 day", "2.5", "1"}, {"1 day", "3", "0"}, {"1 day", "3", "-0"}})},
       TDcOptions::doAllCompared},
      // Keys whose server order is not their text's: an address beside the same address with a
      // mask, money (9 before 10, negative amounts), "char" (which takes no collation) and a
      // composite value (whose literal must name its type). The run ended with exit 2, or the
      // read or the script failed.
      {"KeysOfTheCatalogsHarderTypesPairUp",
       {Table("hosts", {Col("k", "inet", "inet", true), Col("v", "int4", "integer")}, TKeyKind::kkPrimary, {"k"},
              {{"10.0.0.1/24", "1"}, {"10.0.0.1", "2"}, {"10.0.0.1/16", "3"}, {"10.0.0.1/31", "4"}}),
        Table("prices", {Col("k", "money", "money", true), Col("v", "int4", "integer")}, TKeyKind::kkPrimary, {"k"},
              {{"9", "1"}, {"10", "2"}, {"-1", "3"}, {"-10.5", "4"}}),
        Table("flags", {Col("k", "qchar", "\"char\"", true), Col("v", "int4", "integer")}, TKeyKind::kkPrimary, {"k"},
              {{"a", "1"}, {"B", "2"}, {" ", "3"}}),
        Table("pairs", {Col("k", "pair", "public.pair", true), Col("v", "int4", "integer")}, TKeyKind::kkPrimary, {"k"},
              {{"(1,a)", "1"}, {"(10,a)", "2"}, {"(2,\"a b\")", "3"}, {"(1,)", "4"}})},
       {Table("hosts", {Col("k", "inet", "inet", true), Col("v", "int4", "integer")}, TKeyKind::kkPrimary, {"k"},
              {{"10.0.0.1", "20"}, {"10.0.0.2/24", "5"}}),
        Table("prices", {Col("k", "money", "money", true), Col("v", "int4", "integer")}, TKeyKind::kkPrimary, {"k"},
              {{"9", "10"}, {"11", "5"}}),
        Table("flags", {Col("k", "qchar", "\"char\"", true), Col("v", "int4", "integer")}, TKeyKind::kkPrimary, {"k"},
              {{"B", "20"}, {"y", "5"}}),
        Table("pairs", {Col("k", "pair", "public.pair", true), Col("v", "int4", "integer")}, TKeyKind::kkPrimary, {"k"},
              {{"(10,a)", "20"}, {"(3,c)", "5"}})},
       TDcOptions::doAllCompared},
      // Rows of tables without a key that the columns' = sees as one: a case-blind collation
      // and citext ('A' and 'a'), json and point (no = at all). The DELETE of 'a' met 'A'.
      {"KeylessRowsAreMetByTheirExactValues",
       {Table("names", {Col("s", "ci", "text COLLATE public.ci"), Col("c", "citext", "public.citext")}, TKeyKind::kkNone,
              {}, {{"A", "A"}, {"b", "b"}}),
        Table("docs", {Col("id", "int4", "integer"), Col("j", "json", "json"), Col("p", "point", "point")},
              TKeyKind::kkNone, {}, {{"1", "{\"a\": 1}", "(1,2)"}})},
       {Table("names", {Col("s", "ci", "text COLLATE public.ci"), Col("c", "citext", "public.citext")}, TKeyKind::kkNone,
              {}, {{"A", "A"}, {"a", "a"}, {"b", "B"}}),
        Table("docs", {Col("id", "int4", "integer"), Col("j", "json", "json"), Col("p", "point", "point")},
              TKeyKind::kkNone, {}, {{"1", "{\"a\": 1}", "(1,2)"}, {"1", "{\"a\":1}", "(1,2)"}, {"1", "{\"a\": 1}", "(1,3)"}})},
       TDcOptions::doAllCompared},
      // A real's key condition: 0.1 alone is a numeric that no stored real equals, so the
      // script's UPDATE and DELETE of a row keyed by a real met nothing.
      {"RowsKeyedByARealAreUpdatedAndDeleted",
       {Table("gauges", {Col("r", "float4", "real", true), Col("v", "int4", "integer")}, TKeyKind::kkPrimary, {"r"},
              {{"0.1", "1"}, {"2.5", "2"}})},
       {Table("gauges", {Col("r", "float4", "real", true), Col("v", "int4", "integer")}, TKeyKind::kkPrimary, {"r"},
              {{"0.1", "5"}, {"0.3", "3"}})},
       TDcOptions::doAllCompared},
  };
  return pairs;
}

TEST(DataCompareGenPostgres, PairsTheGeneratedRoundTripsFoundComeOutRight) {
  ORV_REQUIRE_POSTGRES(server);
  TPgPair pair(server, 99);
  for (const TNamedPair& named : NamedPairs()) {
    SCOPED_TRACE(named.Name);
    TDcModel source, target;
    source.Tables = named.Source;
    target.Tables = named.Target;
    const TPairResult result = pair.Run(source, target, named.Options, "Asia/Kathmandu");
    EXPECT_EQ(result.Failure, "") << "script:\n" << result.Script;
  }
}

TEST(DataCompareGenPostgres, EveryGeneratedPairLeavesTheTargetEqualToTheSource) {
  ORV_REQUIRE_POSTGRES(server);
  uint64_t from = 1;
  const std::vector<uint64_t> seeds = EnvironmentSeeds(16, from);
  RunPgSeeds(server, seeds,
             "generated PostgreSQL data round trips: seeds " + std::to_string(from) + ".." +
                 std::to_string(from + seeds.size() - 1));
}

// ---- MariaDB to PostgreSQL ---------------------------------------------------------------

// A MariaDB source and a PostgreSQL target: tables keyed by an integer with date and time
// columns (DATETIME with its fractions against timestamptz or timestamp, TIMESTAMP against
// timestamptz, DATE, TIME) beside numbers and texts, a child table whose foreign key refers to
// its parent, and a trigger on the target that refuses every change. The target is an edited
// copy: rows gone, new ones, values an hour off (what a client's zone did to them) or with
// another fraction of a second. The script is applied by psql in a zone of its own; then every
// row of the target is the source's, read in UTC, and orvmain, run again, finds nothing.

struct TCrossColumn {
  std::string Name, Family, MariaDBType, PostgreSQLType;
  int Digits = 0; // of a fraction of a second
};

struct TCrossTable {
  std::string Name;
  std::vector<TCrossColumn> Columns; // after the key, id
  std::vector<std::vector<TCell>> Rows; // the key first
  bool Child = false;                   // refers to the first table by parent_id (the last column)
};

std::string CrossTime(TDcRandom& R, const TCrossColumn& C) {
  const bool stamp = C.Family == "timestamp";
  // A TIMESTAMP holds 1970 to 2038 (UTC); a DATETIME any year from 1000.
  const int64_t day = stamp ? DaysFromCivil(1970, 1, 2) + R.Below(24800)
                            : R.Chance(20) ? DaysFromCivil(1000, 1, 1) + R.Below(300000)
                                           : DaysFromCivil(2020, 1, 1) + R.Below(3000);
  char clock[32];
  std::snprintf(clock, sizeof clock, " %02d:%02d:%02d", R.Below(24), R.Below(60), R.Below(60));
  std::string text = CivilDate(day) + clock;
  // The hour a change of summer time skips or repeats in the zones the script is applied in.
  if (!stamp && R.Chance(10))
    text = R.Pick(std::vector<std::string>{"2026-03-29 02:30:00", "2026-10-25 02:30:00", "2026-03-08 02:30:00"});
  if (C.Digits > 0) {
    std::string fraction = std::to_string(R.Below(1000000) + 1000000).substr(1, static_cast<size_t>(C.Digits));
    if (R.Chance(30))
      fraction = std::string(static_cast<size_t>(C.Digits - 1), '0') + "5";
    text += "." + fraction;
  }
  return text;
}

TCell CrossValue(TDcRandom& R, const TCrossColumn& C) {
  if (R.Chance(12))
    return std::nullopt;
  if (C.Family == "datetime" || C.Family == "timestamp")
    return CrossTime(R, C);
  if (C.Family == "date")
    return CivilDate(DaysFromCivil(1000, 1, 1) + R.Below(3000000));
  if (C.Family == "time") {
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", R.Below(24), R.Below(60), R.Below(60));
    return std::string(clock) + (C.Digits > 0 ? "." + std::to_string(R.Below(9) + 1) : "");
  }
  if (C.Family == "int")
    return std::to_string(R.Below(2000001) - 1000000);
  if (C.Family == "decimal")
    return std::to_string(R.Below(2000000) - 1000000) + "." + std::to_string(100 + R.Below(900));
  return WordText(R).substr(0, 30);
}

/// A value near Old: an hour off, another fraction of a second, a day off.
TCell CrossNear(TDcRandom& R, const TCrossColumn& C, const TCell& Old) {
  if (!Old || (C.Family != "datetime" && C.Family != "timestamp"))
    return CrossValue(R, C);
  std::string v = *Old;
  if (C.Digits > 0 && v.find('.') != std::string::npos && R.Chance(50)) {
    v.back() = v.back() == '1' ? '2' : '1';
    return v;
  }
  const int hour = std::stoi(v.substr(11, 2));
  char two[8];
  std::snprintf(two, sizeof two, "%02d", (hour + 1) % 24);
  return v.substr(0, 11) + two + v.substr(13);
}

std::vector<TCrossTable> CrossTables(uint64_t Seed) {
  TDcRandom R(Seed);
  std::vector<TCrossTable> tables;
  const int count = 1 + R.Below(3);
  for (int table_idx = 0; table_idx < count; ++table_idx) {
    TCrossTable t;
    t.Name = table_idx == 0 ? "events" : "t" + std::to_string(table_idx);
    const int columns = 2 + R.Below(4);
    for (int k = 0; k < columns; ++k) {
      TCrossColumn c;
      c.Name = "c" + std::to_string(k);
      c.Family = R.Pick(std::vector<std::string>{"datetime", "datetime", "timestamp", "date", "time", "int", "decimal",
                                                 "varchar"});
      c.Digits = R.Pick(std::vector<int>{0, 3, 6});
      const std::string fsp = c.Digits ? "(" + std::to_string(c.Digits) + ")" : "";
      if (c.Family == "datetime") {
        c.MariaDBType = "DATETIME" + fsp;
        c.PostgreSQLType = R.Chance(70) ? "timestamptz" + fsp : "timestamp" + fsp;
      } else if (c.Family == "timestamp") {
        c.MariaDBType = "TIMESTAMP" + fsp + " NULL";
        c.PostgreSQLType = "timestamptz" + fsp;
      } else if (c.Family == "date") {
        c.MariaDBType = c.PostgreSQLType = "date";
      } else if (c.Family == "time") {
        c.Digits = c.Digits ? 1 : 0;
        c.MariaDBType = c.Digits ? "TIME(1)" : "TIME";
        c.PostgreSQLType = c.Digits ? "time(1)" : "time";
      } else if (c.Family == "int") {
        c.MariaDBType = "INT";
        c.PostgreSQLType = "integer";
      } else if (c.Family == "decimal") {
        c.MariaDBType = "DECIMAL(12,3)";
        c.PostgreSQLType = "numeric(12,3)";
      } else {
        c.MariaDBType = "VARCHAR(40)";
        c.PostgreSQLType = "varchar(40)";
      }
      t.Columns.push_back(c);
    }
    t.Child = table_idx > 0 && R.Chance(50);
    if (t.Child)
      t.Columns.push_back({"parent_id", "ref", "INT", "integer"});
    for (int n = 1, rows = R.Below(25); n <= rows; ++n) {
      std::vector<TCell> row = {std::to_string(n)};
      for (const TCrossColumn& c : t.Columns)
        row.push_back(c.Family == "ref" ? TCell() : CrossValue(R, c));
      t.Rows.push_back(std::move(row));
    }
    tables.push_back(std::move(t));
  }
  return tables;
}

/// The edited copy of the target: rows gone, rows new, values changed or near; each child's
/// reference points at a row its parent keeps (or is NULL).
std::vector<TCrossTable> CrossEdited(std::vector<TCrossTable> Tables, TDcRandom& R) {
  for (TCrossTable& t : Tables) {
    for (int k = R.Below(static_cast<int>(t.Rows.size()) / 3 + 2); k > 0 && !t.Rows.empty(); --k)
      t.Rows.erase(t.Rows.begin() + R.Below(static_cast<int>(t.Rows.size())));
    for (auto& row : t.Rows)
      for (size_t k = 0; k < t.Columns.size(); ++k)
        if (t.Columns[k].Family != "ref" && R.Chance(15))
          row[k + 1] = R.Chance(60) ? CrossNear(R, t.Columns[k], row[k + 1]) : CrossValue(R, t.Columns[k]);
    for (int k = R.Below(4), n = 100; k > 0; --k, ++n) {
      std::vector<TCell> row = {std::to_string(n)};
      for (const TCrossColumn& c : t.Columns)
        row.push_back(c.Family == "ref" ? TCell() : CrossValue(R, c));
      t.Rows.push_back(std::move(row));
    }
  }
  return Tables;
}

void CrossReferences(std::vector<TCrossTable>& Tables, TDcRandom& R) {
  for (TCrossTable& t : Tables)
    if (t.Child)
      for (auto& row : t.Rows)
        row.back() = Tables.front().Rows.empty() || R.Chance(20)
                         ? TCell()
                         : Tables.front().Rows[static_cast<size_t>(R.Below(static_cast<int>(Tables.front().Rows.size())))][0];
}

std::string CrossRender(const std::vector<TCrossTable>& Tables, bool PostgreSQL) {
  auto q = [&](const std::string& Name) { return PostgreSQL ? QI(Name) : "`" + Name + "`"; };
  std::string sql = PostgreSQL ? "SET client_min_messages = warning;\nSET TIME ZONE 'UTC';\n"
                                 "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE "
                                 "EXCEPTION 'refused'; END $$;\n"
                               : "SET NAMES utf8mb4;\nSET time_zone = '+00:00';\n";
  for (const TCrossTable& t : Tables) {
    sql += "CREATE TABLE " + q(t.Name) + " (" + q("id") + (PostgreSQL ? " integer" : " INT") + " PRIMARY KEY";
    for (const TCrossColumn& c : t.Columns)
      sql += ", " + q(c.Name) + " " + (PostgreSQL ? c.PostgreSQLType : c.MariaDBType);
    sql += ");\n";
    if (t.Rows.empty())
      continue;
    sql += "INSERT INTO " + q(t.Name) + " VALUES ";
    for (size_t row_idx = 0; row_idx < t.Rows.size(); ++row_idx) {
      sql += row_idx ? ", (" : "(";
      for (size_t k = 0; k < t.Rows[row_idx].size(); ++k) {
        const TCell& cell = t.Rows[row_idx][k];
        const bool zoned = k > 0 && PostgreSQL && t.Columns[k - 1].PostgreSQLType.starts_with("timestamptz");
        sql += (k ? ", " : "") + (cell ? QL(*cell + (zoned ? "+00" : "")) : std::string("NULL"));
      }
      sql += ")";
    }
    sql += ";\n";
  }
  if (!PostgreSQL)
    return sql;
  for (const TCrossTable& t : Tables)
    if (t.Child)
      sql += "ALTER TABLE " + q(t.Name) + " ADD FOREIGN KEY (" + q("parent_id") + ") REFERENCES " +
             q(Tables.front().Name) + ";\n";
  sql += "CREATE TRIGGER guard BEFORE INSERT OR UPDATE OR DELETE ON " + q(Tables.front().Name) +
         " FOR EACH ROW EXECUTE FUNCTION refuse();\n";
  return sql;
}

/// A date or time as both sides' reads are compared: the UTC zone's +00 and the trailing zeros
/// of a fraction of a second dropped.
std::string CrossCanonical(std::string Text) {
  if (Text.ends_with("+00"))
    Text.resize(Text.size() - 3);
  if (const size_t dot = Text.rfind('.'); dot != std::string::npos && Text.find(':') != std::string::npos &&
                                          Text.find_first_not_of("0123456789", dot + 1) == std::string::npos) {
    while (Text.back() == '0')
      Text.pop_back();
    if (Text.back() == '.')
      Text.pop_back();
  }
  return Text;
}

class TCrossPair {
public:
  TCrossPair(TTestServer MariaDB, TTestServer PostgreSQL, int Worker)
      : FMy(std::move(MariaDB)), FPg(std::move(PostgreSQL)),
        FTag("orv_dx_" + std::to_string(::getpid()) + "_" + std::to_string(Worker)),
        FFolder(fs::temp_directory_path() / FTag) {
    fs::create_directories(FFolder);
  }
  ~TCrossPair() {
    std::string output;
    My("DROP DATABASE IF EXISTS " + FTag, output);
    Pg(FPg.Database, "DROP DATABASE IF EXISTS " + FTag + " WITH (FORCE)", output);
    std::error_code ignored;
    fs::remove_all(FFolder, ignored);
  }

  TPairResult Run(uint64_t Seed) {
    static const std::vector<std::string> zones = {"Europe/Berlin", "America/New_York", "Asia/Kathmandu", "UTC",
                                                   "Pacific/Kiritimati"};
    TPairResult result;
    result.Seed = Seed;
    const std::string zone = zones[Seed % zones.size()];
    result.Variant = "MariaDB to PostgreSQL, the script applied in " + zone;
    std::vector<TCrossTable> source = CrossTables(Seed);
    TDcRandom edits(Seed ^ 0x5DEECE66Dull);
    std::vector<TCrossTable> target = CrossEdited(source, edits);
    CrossReferences(source, edits);
    CrossReferences(target, edits);
    result.SourceSQL = CrossRender(source, false);
    result.TargetSQL = CrossRender(target, true);
    result.Tables = static_cast<int>(source.size());
    for (const auto* side : {&source, &target})
      for (const TCrossTable& t : *side)
        result.Rows += static_cast<int>(t.Rows.size());
    std::string output;
    if (My("DROP DATABASE IF EXISTS " + FTag + "; CREATE DATABASE " + FTag + " CHARACTER SET utf8mb4", output) != 0 ||
        My(result.SourceSQL, output, FTag) != 0) {
      result.Failure = "the MariaDB source does not load: " + Tail(output);
      return result;
    }
    if (Pg(FPg.Database, "DROP DATABASE IF EXISTS " + FTag + " WITH (FORCE)", output) != 0 ||
        Pg(FPg.Database, "CREATE DATABASE " + FTag + " TEMPLATE template0", output) != 0 ||
        Pg(FTag, result.TargetSQL, output) != 0) {
      result.Failure = "the PostgreSQL target does not load: " + Tail(output);
      return result;
    }
    const fs::path script = FFolder / "script.sql";
    const fs::path home = FFolder / "orv";
    std::error_code ignored;
    fs::remove(script, ignored);
    fs::remove_all(home, ignored);
    const std::string project = SaveDataProject(FFolder, "CrossRoundTrip", {"TMySQLConnection", FMy, FTag},
                                                {"TPGConnection", FPg, FTag}, script, TDcOptions::doAllCompared);
    if (project.empty()) {
      result.Failure = "the project cannot be saved";
      return result;
    }
    const int first = RunOrvmain(home, FMy, FPg, project);
    if (first == 0) {
      result.NoScript = true;
    } else if (first != 5 || !fs::exists(script)) {
      result.Failure = "orvmain exit status " + std::to_string(first) + ":\n" + ReadText(home / "stderr.txt") +
                       OrvmainLogs(home);
      return result;
    } else {
      result.Script = ReadText(script);
      result.Statements = CountStatements(result.Script);
      if (Shell("PGTZ=" + ShellQuoted(zone) + " " + Psql(FTag) + " -f " + ShellQuoted(script.string()), output) != 0) {
        result.Failure = "psql refuses the script:\n" + Tail(output);
        return result;
      }
    }
    for (const TCrossTable& t : source) {
      std::string wanted, got;
      std::string my_columns = "CAST(`id` AS CHAR)", pg_columns = "\"id\"::text";
      for (const TCrossColumn& c : t.Columns) {
        my_columns += ", IFNULL(CAST(`" + c.Name + "` AS CHAR), 'N')";
        pg_columns += ", coalesce(" + QI(c.Name) + "::text, 'N')";
      }
      if (My("SET time_zone = '+00:00'; SELECT CONCAT_WS('|', " + my_columns + ") FROM `" + t.Name + "` ORDER BY `id`",
             wanted, FTag) != 0 ||
          Pg(FTag, "SET TIME ZONE 'UTC'; SELECT concat_ws('|', " + pg_columns + ") FROM " + QI(t.Name) + " ORDER BY \"id\"",
             got) != 0) {
        result.Failure += "the test's read of " + t.Name + " fails: " + Tail(wanted + got);
        continue;
      }
      auto canonical = [](const std::string& Lines) {
        std::string out, field;
        for (char c : Lines + "\n") {
          if (c == '|' || c == '\n') {
            out += CrossCanonical(field) + c;
            field.clear();
          } else {
            field += c;
          }
        }
        return out;
      };
      if (canonical(wanted) != canonical(got))
        result.Failure += t.Name + ": the target holds\n" + got + "the source\n" + wanted;
    }
    if (!result.Failure.empty() || result.NoScript)
      return result;
    fs::remove(script, ignored);
    const int second = RunOrvmain(home, FMy, FPg, project);
    if (second != 0 || fs::exists(script))
      result.Failure = "the second run found differences (exit status " + std::to_string(second) + "):\n" +
                       ReadText(home / "stderr.txt") + ReadText(script);
    return result;
  }

private:
  std::string Psql(const std::string& Database) const {
    return "PGPASSWORD=" + ShellQuoted(FPg.Password) + " psql -X -q -v ON_ERROR_STOP=1 -h " + ShellQuoted(FPg.Host) +
           " -p " + std::to_string(FPg.Port) + " -U " + ShellQuoted(FPg.User) + " -d " + ShellQuoted(Database);
  }
  int Pg(const std::string& Database, const std::string& Sql, std::string& Output) const {
    const fs::path file = FFolder / "pg.sql";
    WriteText(file, Sql + ";\n");
    return Shell("PGTZ=UTC " + Psql(Database) + " -At -f " + ShellQuoted(file.string()), Output);
  }
  int My(const std::string& Sql, std::string& Output, const std::string& Database = {}) const {
    const fs::path file = FFolder / "my.sql";
    WriteText(file, Sql + ";\n");
    return Shell("MYSQL_PWD=" + ShellQuoted(FMy.Password) + " mariadb --no-defaults --protocol=TCP -h " +
                     ShellQuoted(FMy.Host) + " -P " + std::to_string(FMy.Port) + " -u " + ShellQuoted(FMy.User) +
                     (Database.empty() ? std::string() : " -D " + ShellQuoted(Database)) + " -N -B <" +
                     ShellQuoted(file.string()),
                 Output);
  }

  TTestServer FMy, FPg;
  std::string FTag;
  fs::path FFolder;
};

TEST(DataCompareGenCross, EveryGeneratedPairFromMariaDBToPostgreSQLConverges) {
  ORV_REQUIRE_POSTGRES(server);
  ORV_REQUIRE_MARIADB(mariadb);
  uint64_t from = 1;
  const std::vector<uint64_t> seeds = EnvironmentSeeds(8, from);
  const char* jobs = std::getenv("ORV_DATACOMPARE_JOBS");
  std::vector<std::unique_ptr<TCrossPair>> workers;
  for (int k = 0, n = std::max(1, jobs && *jobs ? std::atoi(jobs) : 4); k < n; ++k)
    workers.push_back(std::make_unique<TCrossPair>(mariadb, server, k));
  RunSeeds("mariadb-postgres", seeds,
           "generated MariaDB-to-PostgreSQL data round trips: seeds " + std::to_string(from) + ".." +
               std::to_string(from + seeds.size() - 1),
           [&](uint64_t Seed, int Worker) { return workers[static_cast<size_t>(Worker)]->Run(Seed); });
}

// The row check itself: what the factory options may leave a kept row, what an inserted row
// must carry, and rows paired by a NULL key.
TEST(DataCompareGenCheck, TheRowCheckAllowsOnlyWhatTheOptionsLeaveOut) {
  TDcTable t;
  t.Name = "t";
  t.Key = TKeyKind::kkUniqueNullable;
  t.KeyColumns = {"id"};
  t.Columns = {Col("id", "int4", "integer"), Col("v", "text", "text"), Col("ts", "timestamp", "timestamp")};
  // As the factory options see a row: the key as it is, text lower-cased, the time stamp not.
  auto row = [](TCell Id, const std::string& V, const std::string& Ts) {
    std::string lower = V;
    for (char& c : lower)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return TReadRow{{Id, V, Ts}, {Id ? *Id : "N", lower, "I"}};
  };
  struct TCase {
    const char* Name;
    TReadRows Source, Before, After;
    const char* Fault; // empty: the check passes
  };
  const TCase cases[] = {
      {"the source's rows", {row("1", "a", "t1")}, {row("1", "b", "t0")}, {row("1", "a", "t1")}, ""},
      {"a kept row keeps its time stamp", {row("1", "a", "t1")}, {row("1", "b", "t0")}, {row("1", "a", "t0")}, ""},
      {"a kept row keeps its letter case", {row("1", "ABC", "t1")}, {row("1", "abc", "t1")}, {row("1", "abc", "t1")}, ""},
      {"a time stamp from nowhere", {row("1", "a", "t1")}, {row("1", "b", "t0")}, {row("1", "a", "t9")}, "column ts"},
      {"an inserted row without its time stamp", {row("2", "a", "t1")}, {}, {row("2", "a", "t0")}, "inserted row"},
      {"a row missing", {row("1", "a", "t1"), row("2", "b", "t2")}, {}, {row("1", "a", "t1")}, "lacks the source's row"},
      {"a row left over", {row("1", "a", "t1")}, {row("3", "c", "t3")}, {row("1", "a", "t1"), row("3", "c", "t3")},
       "keeps a row the source lacks"},
      {"NULL keys paired one to one", {row(TCell(), "a", "t1")}, {row(TCell(), "b", "t0")}, {row(TCell(), "a", "t0")}, ""},
      {"NULL keys: another value", {row(TCell(), "a", "t1")}, {row(TCell(), "b", "t0")}, {row(TCell(), "b", "t0")},
       "without a key"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string fault = CheckRows(t, c.Source, c.Before, c.After);
    if (!*c.Fault) {
      EXPECT_EQ(fault, "");
    }
    else
      EXPECT_NE(fault.find(c.Fault), std::string::npos) << fault;
  }
}

// The generator is deterministic: a seed gives the same pair every time.
TEST(DataCompareGenPostgres, ASeedGivesTheSameTablesAndRowsEveryTime) {
  const TPgValues values;
  for (uint64_t seed : {1u, 2u, 77u}) {
    EXPECT_EQ(Render(GenerateModel(seed, values)), Render(GenerateModel(seed, values)));
    TDcModel a = GenerateModel(seed, values), b = GenerateModel(seed, values);
    TDcRandom ra(seed), rb(seed);
    EXPECT_EQ(MutateRows(a, ra, values), MutateRows(b, rb, values));
    EXPECT_EQ(Render(a), Render(b));
  }
  EXPECT_NE(Render(GenerateModel(1, values)), Render(GenerateModel(2, values)));
}

// The seeds the test command runs meet every key kind, both unique indexes no key may stand on,
// a counter at the top of its type, tables partitioned by range and by list, a default
// partition and an inheritance child, a column generated on one side only, indexes and a
// unique key with storage parameters, keys of the catalog's harder types, and keyless tables
// with columns whose = is wider than their bytes or missing.
TEST(DataCompareGenPostgres, TheFixedSeedsMeetEveryKeyKind) {
  const TPgValues values;
  std::set<std::string> met;
  for (uint64_t seed = 1; seed <= 16; ++seed)
    for (const TDcTable& t : GenerateModel(seed, values).Tables) {
      met.insert(KeyKindName(t.Key));
      if (!t.PartitionBy.empty())
        met.insert("partitioned " + t.PartitionBy);
      if (t.DefaultPartition)
        met.insert("default partition");
      if (!t.Inherits.empty())
        met.insert("inherited");
      for (const TDcTable::TUniqueIndex& index : t.UniqueIndexes)
        met.insert(index.Lower ? "lower" : "partial");
      for (const TDcColumn& c : t.Columns) {
        for (const auto& row : t.Rows)
          if (const TCell& cell = row[static_cast<size_t>(t.ColumnIndex(c.Name))];
              c.Counter && (cell == TCell("2147483647") || cell == TCell("9223372036854775807")))
            met.insert("full counter");
        if (c.OneSide)
          met.insert("generated on one side");
        if (t.IsKeyColumn(c.Name))
          met.insert("key " + c.Family);
        if (t.Key == TKeyKind::kkNone)
          met.insert("keyless " + c.Family);
      }
      for (const auto& index : t.Indexes)
        if (index.size() > 1)
          met.insert("index parameters");
      if (!t.KeyStorage.empty() && t.Key == TKeyKind::kkUniqueNullable)
        met.insert("unique key parameters");
    }
  for (const char* wanted : {"primary", "composite", "unique nullable", "generated", "none", "lower", "partial", "full counter",
                             "partitioned RANGE", "partitioned LIST", "default partition", "inherited",
                             "generated on one side", "index parameters", "unique key parameters", "key inet", "key money",
                             "key pair", "key dpair", "key dinet", "key dmoney", "key citext", "key ci",
                             "keyless ci", "keyless citext", "keyless json", "keyless point"})
    EXPECT_TRUE(met.count(wanted)) << wanted;
}

} // namespace
} // namespace orv::test::dcgen
