// The stored form of texts, numbers and dates: the readers widen them in place, which must give
// exactly the UTF-16 of the text, and for dates and times the one canonical text both sides of a
// pair share (full fraction, "+HH:MM" zones).

#include "datacompare/reader_values.h"

#include "core/text_encoding.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(ReaderValuesTest, TemporalValuesAreStoredAsTheirCanonicalText) {
  const struct {
    const char* Driver;
    const char* Canonical;
  } kCases[] = {
      {"2024-01-01 10:00:00.654321", "2024-01-01 10:00:00.654321"},
      {"2024-01-01 10:00:00.500000", "2024-01-01 10:00:00.5"},
      {"2024-01-01T10:00:00.000000+02", "2024-01-01 10:00:00+02:00"},
      {"10:00:00.120+0530", "10:00:00.12+05:30"},
      {"2024-01-01 10:00:00.5-08:00", "2024-01-01 10:00:00.5-08:00"},
      {"2024-01-01T10:00:00", "2024-01-01 10:00:00"},
      {"2024-01-01T10:00:00.123456789", "2024-01-01 10:00:00.123456789"},
      // Without a fraction the zone takes the same form as with one.
      {"2024-01-01 10:00:00+02", "2024-01-01 10:00:00+02:00"},
      {"2024-01-01T10:00:00-0530", "2024-01-01 10:00:00-05:30"},
      {"10:00:00+02", "10:00:00+02:00"},
      {"2024-01-01 10:00:00 +0100", "2024-01-01 10:00:00 +01:00"},
      {"2024-01-01 10:00:00.000 -05:00", "2024-01-01 10:00:00 -05:00"},
      {"2024-01-01 10:00:00+02:30", "2024-01-01 10:00:00+02:30"},
      {"2024-01-01", "2024-01-01"},
      {"", ""},
      {"10:00:00.5 Europe/Zürich", "10:00:00.5 Europe/Zürich"},
      // A character beyond ASCII before the time, in a short head and in a head past sixteen
      // bytes: the value is made again by decoding, never widened byte by byte.
      {"é 10:00:00.50", "é 10:00:00.5"},
      {"2024-01-01 é 10:00:00.500+02", "2024-01-01 é 10:00:00.5+02:00"},
  };
  const TFieldPlan plan = TemporalTextPlan();
  TLarchData field;
  field.Value = std::string(200, 'x'); // a reused field keeps nothing of its last value
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Driver);
    EXPECT_EQ(c.Canonical, CanonicalTemporalText(c.Driver));
    StoreFieldValue(plan, c.Driver, field);
    EXPECT_EQ(Utf8ToUtf16Bytes(c.Canonical), field.Value);
  }
}

TEST(ReaderValuesTest, TextsAreStoredAsTheirUtf16WhereverANonAsciiCharacterFalls) {
  // Texts are widened sixteen bytes at a time with a byte-wise tail: lengths around those
  // blocks, and a multi-byte character inside a block, at its edge and in the tail.
  const std::string block(16, 'a');
  const std::string cases[] = {
      "",
      "short",
      block.substr(0, 15),
      block,
      block + "b",
      block + block + "0123456789",
      "\xc3\xa9" + block,
      block.substr(0, 15) + "\xc3\xa9" + block,
      block + block + "\xe2\x82\xac",
      // Eight to fifteen bytes go as two overlapping pieces of eight.
      block.substr(0, 8),
      "1234567\xc3\xa9",
      "ab\xc3\xa9" + block.substr(0, 9),
      "\xc3\xa9" + block.substr(0, 11) + "\xc3\xa9",
      block.substr(0, 7),
      "customer 1234 \xf0\x9f\x98\x80 and more text after it",
  };
  TLarchData field;
  for (const TFieldPlan& plan : {WideTextPlan(), WideTextPlan(/*Large=*/true), NumberTextPlan()})
    for (const std::string& text : cases) {
      SCOPED_TRACE(text);
      field.Value = std::string(200, 'x'); // a reused field keeps nothing of its last value
      StoreFieldValue(plan, text, field);
      EXPECT_EQ(Utf8ToUtf16Bytes(text), field.Value);
    }
}

} // namespace
} // namespace orv
