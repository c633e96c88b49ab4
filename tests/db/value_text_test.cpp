// Text forms of column values: numbers with "." only, Booleans, dates and times as the servers
// write them, and the TDateTime encoding before and after its epoch.

#include "db/value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace orv::db {
namespace {

// Checks the conversions between server text and values, where an empty optional means the text
// was refused. Tables of cases cover the parsers for integers and dates, while floats, timestamps
// and hex are also formatted to show that both directions agree. Here the whole text must be a
// number: 9223372036854775807 fits, and one more is refused instead of being clamped.
TEST(ValueTextTest, IntegersParseOnlyWhole) {
  struct TCase {
    const char* Text;
    std::optional<std::int64_t> Expected;
  };
  const TCase cases[] = {
      {"42", 42},     {"-7", -7},      {"+5", 5},
      {"9223372036854775807", INT64_MAX}, {"9223372036854775808", std::nullopt},
      {"", std::nullopt}, {"1.5", std::nullopt}, {" 1", std::nullopt}, {"1,0", std::nullopt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ParseInt64Text(c.Text), c.Expected);
  }
}

TEST(ValueTextTest, FloatsUseDotAndKnowSpecialValues) {
  EXPECT_EQ(ParseFloatText("1.5"), 1.5);
  EXPECT_EQ(ParseFloatText("-2.5e-3"), -0.0025);
  EXPECT_EQ(ParseFloatText("1,5"), std::nullopt) << "a comma is never a decimal separator here";
  EXPECT_EQ(ParseFloatText("Infinity"), INFINITY);
  EXPECT_EQ(ParseFloatText("-Infinity"), -INFINITY);
  // NaN is unequal to itself, so it needs isnan where the infinities can be compared directly.
  EXPECT_TRUE(std::isnan(*ParseFloatText("NaN")));
  EXPECT_EQ(ParseFloatText("abc"), std::nullopt);
  // Compared exactly, so the formatter must write enough digits to restore the same double, down
  // to 5e-324, the smallest positive one.
  for (const double value : {0.1, 1e300, -123.456, 5e-324}) {
    EXPECT_EQ(ParseFloatText(FormatFloatText(value)), value) << FormatFloatText(value);
  }
}

TEST(ValueTextTest, BooleansInTheirServerSpellings) {
  // Case does not matter, and a number other than 0, such as 5, counts as true.
  for (const char* yes : {"true", "t", "TRUE", "1", "5", "on"})
    EXPECT_EQ(ParseBooleanText(yes), true) << yes;
  for (const char* no : {"false", "f", "False", "0", "off"})
    EXPECT_EQ(ParseBooleanText(no), false) << no;
  EXPECT_EQ(ParseBooleanText("maybe"), std::nullopt);
}

TEST(ValueTextTest, DatesAndTimesAsServersWriteThem) {
  struct TCase {
    const char* Text;
    std::optional<TDateTime> Expected;
  };
  const double noon = 0.5, six_am = 0.25;
  // Whole days count from 1899-12-30, so 1900-01-01 is 2.0, and the fraction is the time of day. A
  // bare time has no day part: 36:00:00 is 36 / 24 = 1.5. For 1899-12-29 06:00 the day is -1 and
  // the quarter day is subtracted, giving -1.25.
  const TCase cases[] = {
      {"1899-12-30", 0.0},
      {"1900-01-01", 2.0},
      {"2024-02-29", 45351.0},
      {"2024-02-29 12:00:00", 45351.0 + noon},
      {"2024-02-29T06:00", 45351.0 + six_am},
      {"2024-02-29 06:00:00.000000+01", 45351.0 + six_am}, // zone dropped: wall-clock time
      {"2024-02-29 06:00:00-05:30", 45351.0 + six_am},
      {"2024-02-29 06:00:00Z", 45351.0 + six_am},
      {"12:00:00", noon},
      {"-12:00:00", -noon},
      {"36:00:00", 1.5},          // MySQL TIME beyond a day
      {"1899-12-29 06:00", -1.25}, // before the epoch the time of day counts away from it
      {"2024-13-01", std::nullopt},
      {"2024-01-01 x", std::nullopt},
      {"infinity", std::nullopt},
      {"", std::nullopt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const std::optional<TDateTime> parsed = ParseDateTimeText(c.Text);
    // Must hold before either optional is dereferenced below.
    ASSERT_EQ(parsed.has_value(), c.Expected.has_value());
    if (parsed) {
      // The tolerance of 1e-9 days is about 86 microseconds.
      EXPECT_NEAR(*parsed, *c.Expected, 1e-9);
    }
  }
}

TEST(ValueTextTest, FractionsOfSecondsKeepMicroseconds) {
  const std::optional<TDateTime> value = ParseDateTimeText("2024-01-31 13:45:07.123456");
  ASSERT_TRUE(value);
  // Near this date neighbouring doubles lie about 0.6 microseconds apart, so the formatter has to
  // round to the nearest microsecond to get 123456 back.
  EXPECT_EQ(FormatDateTimeText(*value), "2024-01-31 13:45:07.123456");
  // The encoded value is -1.25. Rounding it down to -2 would wrongly give 18:00 on 1899-12-28; the
  // day is the part before the point, and the time is the size of the fraction.
  EXPECT_EQ(FormatDateTimeText(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0)),
            "1899-12-29 06:00:00.000000");
  EXPECT_EQ(FormatDateTimeText(EncodeDateTime(1, 1, 1, 0, 0, 0, 0)), "0001-01-01 00:00:00.000000");
}

TEST(ValueTextTest, HexRoundTripAndRejects) {
  // The explicit length keeps the leading zero byte in the string.
  EXPECT_EQ(HexText(std::string("\x00\xff\x10", 3)), "00ff10");
  EXPECT_EQ(ParseHexText("00FF10"), std::string("\x00\xff\x10", 3));
  // An odd number of digits leaves half a byte, so the text is refused.
  EXPECT_EQ(ParseHexText("abc"), std::nullopt);
  EXPECT_EQ(ParseHexText("zz"), std::nullopt);
}

} // namespace
} // namespace orv::db
