/*
 * Pins the small text and number helpers of orv::Utility::Helper: formatting, float and GUID
 * comparison, list and SQL literal building, and file names. Most tests compare plain calls with
 * fixed results, so each line documents one edge case. Two reach outside the process's own data:
 * the locale test changes process-wide settings and must put them back, and the file name test
 * needs a real file in a temporary folder.
 */
#include "core/utility_helper.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

using namespace orv::Utility::Helper;

TEST(UtilityHelperTest, FormatDotDecimal) {
  // The calls run while the table is being built, so an unexpected exception ends the test before
  // any row is compared. Among the rows, %*.*f takes width 5 and precision 1 from the arguments
  // ahead of the value, %1:s picks an argument by its zero-based index, and %f accepts an integer.
  struct TCase {
    std::string expected;
    std::string actual;
  } cases[] = {
      {"12.50", FormatDotDecimal("%.2f", {12.5})},
      {"1,234,567.89", FormatDotDecimal("%n", {1234567.891})},
      {"-1,000.0", FormatDotDecimal("%.1n", {-1000.0})},
      {"$1,234.50", FormatDotDecimal("%m", {1234.5})},
      {"-$0.25", FormatDotDecimal("%m", {-0.25})},
      {"007", FormatDotDecimal("%.3d", {7})},
      {"-42", FormatDotDecimal("%d", {-42})},
      {"FF", FormatDotDecimal("%x", {255})},
      {"[   ab]", FormatDotDecimal("[%5s]", {"ab"})},
      {"[ab   ]", FormatDotDecimal("[%-5s]", {"ab"})},
      {"[  1.5]", FormatDotDecimal("[%*.*f]", {5, 1, 1.5})},
      {"b a", FormatDotDecimal("%1:s %0:s", {"a", "b"})},
      {"100%", FormatDotDecimal("%d%%", {100})},
      {"1.50000000000000E+003", FormatDotDecimal("%e", {1500.0})},
      {"0.1", FormatDotDecimal("%g", {0.1})},
      {"1E20", FormatDotDecimal("%g", {1e20})},
      {"abc", FormatDotDecimal("%.3s", {"abcdef"})},
      {"3.00", FormatDotDecimal("%f", {3})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.actual, c.expected);
  }
  // Three separate failures: an argument of the wrong type, too few arguments, and an unknown
  // format letter.
  EXPECT_THROW(FormatDotDecimal("%d", {"text"}), EFormatError);
  EXPECT_THROW(FormatDotDecimal("%d %d", {1}), EFormatError);
  EXPECT_THROW(FormatDotDecimal("%q", {1}), EFormatError);
}

// Numbers for SQL and files never take the machine's decimal comma.
TEST(UtilityHelperTest, FormatDotDecimalIgnoresTheLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  // The name is copied because a later setlocale call may overwrite the buffer the pointer refers
  // to.
  const std::string saved = old ? old : "C";
  // The test command compiles a German locale into a folder of its own when the machine
  // has none installed; the C library looks there while LOCPATH names it.
  const char* made = std::getenv("ORV_TEST_LOCALE_DIR");
  if (made && *made)
    setenv("LOCPATH", made, 1);
  const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "de_DE");
  // LOCPATH is needed only during the lookup above; left set, it would steer later locale lookups
  // in this process as well.
  unsetenv("LOCPATH");
  // A failed setlocale leaves the locale as it was, so skipping here needs no restore.
  if (!german)
    GTEST_SKIP() << "no German locale on this machine";
  EXPECT_EQ(FormatDotDecimal("%.2f", {12.5}), "12.50");
  EXPECT_EQ(FormatDotDecimal("%n", {1234.5}), "1,234.50");
  EXPECT_TRUE(SameFloatText(1.123456789012345, 1.123456789012346));
  // The locale belongs to the whole process, so later tests would inherit the German one. The
  // checks above are EXPECT, not ASSERT, so a mismatch still reaches this line.
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(UtilityHelperTest, WordsAndNumbers) {
  // The ending decides the plural: x adds es, y turns into ies, and a word already ending in s
  // stays. Counts 1 and 0 both keep the singular.
  EXPECT_EQ(Pluralize("Table", 2), "Tables");
  EXPECT_EQ(Pluralize("Index", 2), "Indexes");
  EXPECT_EQ(Pluralize("Entity", 3), "Entities");
  EXPECT_EQ(Pluralize("Class", 2), "Class");
  EXPECT_EQ(Pluralize("Warning", 1), "Warning");
  EXPECT_EQ(Pluralize("Warning", 0), "Warning");
  EXPECT_EQ(Pluralize("", 5), "");
  EXPECT_EQ(CapitalizeFirst("hello World"), "Hello world");
  EXPECT_EQ(CapitalizeFirst("\xC3\xA9T\xC3\x89"), "\xC3\x89t\xC3\xA9");
  EXPECT_EQ(Percentage(1, 3), 33);
  // A total of zero gives 0 instead of a division by zero.
  EXPECT_EQ(Percentage(5, 0), 0);
  EXPECT_EQ(Percentage(-1, 3), -33); // truncated toward zero
  EXPECT_EQ(Percentage(-2, 3), -66);
  EXPECT_EQ(Percentage(2, 3), 66);
  EXPECT_EQ(DecimalDigitCount("1.250"), 3);
  EXPECT_EQ(DecimalDigitCount("12"), 0);
  EXPECT_EQ(DecimalDigitCount("12."), 0);
  // Counting stops at the first character after the point that is no digit, so the exponent adds
  // nothing.
  EXPECT_EQ(DecimalDigitCount("1.e5"), 0);
}

TEST(UtilityHelperTest, FloatPrecisionDigits) {
  EXPECT_EQ(FloatPrecisionDigits(0.0, false), 15);
  EXPECT_EQ(FloatPrecisionDigits(0.5, false), 15); // magnitude in [0.1, 1)
  EXPECT_EQ(FloatPrecisionDigits(1.5, false), 15);
  // The sum differs from 0.3 in its last bits, yet the answer stays 15: such noise must not raise
  // the precision.
  EXPECT_EQ(FloatPrecisionDigits(0.1 + 0.2, false), 15);
  // This value has 16 significant digits, so 15 cannot show it in full. The flag then decides
  // between 17 and 16.
  EXPECT_EQ(FloatPrecisionDigits(1.123456789012345, false), 17);
  EXPECT_EQ(FloatPrecisionDigits(1.123456789012345, true), 16);
}

// Fixed fault: the comparison cut both values to the shorter length and then looked at four
// digits only, so values that differ early could count as equal.
TEST(UtilityHelperTest, SameFloatTextNeverCallsDifferentNumbersEqual) {
  struct TCase {
    double a, b;
    bool same;
  } cases[] = {
      {1.123456789012345, 1.123456789012346, true},
      {1.12345678901, 2.12345678901, false},
      {1.5, 1.5000001, false},                              // shorter form is exact, so it is a real difference
      {1.1000000000001234, 1.2000000000001234, false},      // equal last four digits, different values
      {1.123456789012349, 1.123456789012351, true},         // noise across a carry
      {1.123456789012300, 1.123456789012399, false},        // 99 units apart, one form shortened by its zeros
      {1.12345678901234, 1.123456789012345, true},
      {-3.123456789012345, -3.123456789012347, true},
      {-3.123456789012345, 3.123456789012345, false},
      {2.5, 2.5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(SameFloatText(c.a, c.b), c.same);
    // Swapping the operands must not change the answer, which matters where the two texts differ
    // in length.
    EXPECT_EQ(SameFloatText(c.b, c.a), c.same);
  }
}

TEST(UtilityHelperTest, CompareGuidTexts) {
  const std::string base = "{00000000-0000-0000-0000-000000000001}";
  const std::string later_last = "{00000000-0000-0000-0000-000000000002}";
  const std::string first_group = "{FFFFFFFF-0000-0000-0000-000000000001}";
  EXPECT_EQ(CompareGuidTexts(base, later_last), -1);
  EXPECT_EQ(CompareGuidTexts(later_last, first_group), 1); // the last group decides first
  // The last groups are equal here, so the first group gets to decide.
  EXPECT_EQ(CompareGuidTexts(base, first_group), -1);
  EXPECT_EQ(CompareGuidTexts(first_group, "{ffffffff-0000-0000-0000-000000000001}"), 0);
  // Text that is no GUID compares like the all-zero GUID, without an exception.
  EXPECT_EQ(CompareGuidTexts("junk", "{00000000-0000-0000-0000-000000000000}"), 0);
  // Without braces, as servers write them: the same order, never all zero.
  EXPECT_EQ(CompareGuidTexts("00000000-0000-0000-0000-000000000001", "00000000-0000-0000-0000-000000000002"), -1);
  EXPECT_EQ(CompareGuidTexts("00000000-0000-0000-0000-000000000001", "01000000-0000-0000-0000-000000000000"), 1);
  EXPECT_EQ(CompareGuidTexts("ffffffff-0000-0000-0000-000000000001", first_group), 0);
  // Bytes 8 and 9 come after 10..15, then 6-7 (stored little-endian).
  EXPECT_EQ(CompareGuidTexts("{00000000-0000-0000-0100-000000000000}", "{00000000-0000-0000-0000-000000000001}"), -1);
  // The third group is stored low byte first: 0100 becomes 00 01 and 0001 becomes 01 00. Byte 6 is
  // compared first, 00 against 01, so the left side is smaller although its text looks larger.
  EXPECT_EQ(CompareGuidTexts("{00000000-0000-0100-0000-000000000000}", "{00000000-0000-0001-0000-000000000000}"), -1);
}

TEST(UtilityHelperTest, ListsAndLiterals) {
  // Text made of blanks counts as empty, so neither it nor a separator ends up in the result.
  EXPECT_EQ(AppendWithSeparator("  ", "b", ","), "b");
  EXPECT_EQ(AppendWithSeparator("a", "", ","), "a");
  EXPECT_EQ(AppendWithSeparator("a", "b", ", "), "a, b");
  // The search looks for a piece of text, not a list item: b is found inside ab. It also minds
  // case, so B is appended.
  EXPECT_EQ(AppendIfMissing("ab,cd", "b", ","), "ab,cd");
  EXPECT_EQ(AppendIfMissing("ab,cd", "B", ","), "ab,cd,B");
  EXPECT_TRUE(IsInCommaList("abc", "ABC"));
  EXPECT_TRUE(IsInCommaList("b", " a,B,c "));
  EXPECT_FALSE(IsInCommaList("b", "a, b"));  // items are not trimmed
  EXPECT_TRUE(IsInCommaList("a, b", "a, b"));
  EXPECT_EQ(SplitCount("", ','), 0u);
  EXPECT_EQ(SplitCount("a,,b", ','), 3u);
  EXPECT_EQ(IndexOfTextPrefix("sel", {"INSERT", "SELECT"}), 1);
  // An empty prefix matches the first entry, so callers get 0 and not -1.
  EXPECT_EQ(IndexOfTextPrefix("", {"INSERT", "SELECT"}), 0);
  EXPECT_EQ(IndexOfTextPrefix("x", {"INSERT"}), -1);
  EXPECT_EQ(QuoteListItems("a,b'c", '\''), "'a','b''c'");
  EXPECT_EQ(RequoteListItems("a, b", '\'', true), "'a','b'");
  // The old quotes are taken off before the new ones go on. With the flag false the blank after
  // the comma stays part of the second item.
  EXPECT_EQ(RequoteListItems("'a', 'b'", '"', false), "\"a\",\" b\"");
  EXPECT_EQ(RequoteListItems("", '\'', true), "");
  EXPECT_EQ(EscapeQuotes("it's"), "it''s");
  EXPECT_EQ(EscapeQuotesOrNull(""), "NULL");
  EXPECT_EQ(SQLStringLiteral("it's", true), "'it''s'");
  EXPECT_EQ(SQLStringLiteral(std::string("ab\0cd", 5), false), "ab");
  // Some servers, Transact-SQL among them, drop a backslash together with the line break right
  // after it. The doubled backslash and added line break give the server something to drop, which
  // leaves the original backslash and line break. A backslash elsewhere, as in the next check,
  // needs no change.
  EXPECT_EQ(SQLStringLiteral("a\\\nb", false), "a\\\\\r\n\nb");
  EXPECT_EQ(SQLStringLiteral("a\\b", false), "a\\b");
}

TEST(UtilityHelperTest, CutChunkKeepsEscapePairs) {
  struct TCase {
    std::string input;
    std::size_t count;
    std::string chunk, rest;
  } cases[] = {
      {"ab\\cd", 3, "ab\\c", "d"},
      {"ab\\c", 3, "ab\\", "c"},
      {"abcdef", 10, "abcdef", ""},
      {"\xC3\xA9\xC3\xA9x", 1, "\xC3\xA9", "\xC3\xA9x"}, // whole characters
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    // CutChunk removes the chunk from its argument, so it works on a copy and the remainder is
    // checked afterwards.
    std::string s = c.input;
    EXPECT_EQ(CutChunk(s, c.count), c.chunk);
    EXPECT_EQ(s, c.rest);
  }
}

TEST(UtilityHelperTest, TextPieces) {
  // Characters are stripped whole: é goes as one character, not as two unrelated bytes.
  EXPECT_EQ(StripChars("a-b_c\xC3\xA9", "-_\xC3\xA9"), "abc");
  EXPECT_EQ(StripEnclosing("[abc]", "[", "]"), "abc");
  // Brackets with nothing between them are kept, while the next check shows that a closing bracket
  // is removed even without an opening one.
  EXPECT_EQ(StripEnclosing("[]", "[", "]"), "[]");
  EXPECT_EQ(StripEnclosing("abc]", "[", "]"), "abc");
  EXPECT_EQ(TextBeforeParen(" varchar (10)"), "varchar");
  EXPECT_EQ(TextBeforeParen("int"), "int");
  EXPECT_EQ(TextBetween("f(a,b)", "(", ","), "a");
  // An empty start mark means from the beginning, whereas a start mark that is not found gives an
  // empty result.
  EXPECT_EQ(TextBetween("abc", "", "b"), "a");
  EXPECT_EQ(TextBetween("abc", "x", "b"), "");
  EXPECT_EQ(TextBetween("a(bc", "(", ")"), "bc");
  EXPECT_EQ(LastTwoNameParts("db.dbo.t"), "dbo.t");
  EXPECT_EQ(LastTwoNameParts("t"), "t");
  EXPECT_EQ(LastTwoNameParts(""), "");
  std::vector<std::string> dest = {"c"};
  PrependStrings(dest, {"a", "b"});
  EXPECT_EQ(dest, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(UtilityHelperTest, LineEnds) {
  // Only blanks may stand between the last line break, or the start of the text, and its end.
  EXPECT_TRUE(IsAtLineStart("x\n  "));
  EXPECT_FALSE(IsAtLineStart("x "));
  EXPECT_TRUE(IsAtLineStart(""));
  EXPECT_TRUE(IsAtLineStart(" \t"));
  EXPECT_EQ(InsertBeforeLineEnd("()", "abc\r\n", true), "abc()\r\n");
  EXPECT_EQ(InsertBeforeLineEnd("()", "abc\n", true), "abc()\n");
  EXPECT_EQ(InsertBeforeLineEnd("()", "abc", true), "abc()");
  // With the flag false only the line feed counts as the line end, so the insertion lands between
  // the two characters of the Windows line break.
  EXPECT_EQ(InsertBeforeLineEnd("()", "abc\r\n", false), "abc\r()\n");
  EXPECT_EQ(InsertBeforeLineEnd("()", "a\nb\r", true), "a\nb()\r");
}

TEST(UtilityHelperTest, FileNames) {
  EXPECT_EQ(CleanFileName("a:b\\c<d>e\"f|g/h*i?j'k", "_"), "a_b_c_d_e_f_g_h_i_j_k");
  // The replacement is empty here, so the colon vanishes, and a folder name of blanks counts as
  // none.
  EXPECT_EQ(BuildFilePath(" a:b.log ", "", " "), "ab.log");
  EXPECT_EQ(BuildFilePath("x.log", " ", "/var/logs"), "/var/logs/x.log");
  // The first folder wins over the second when both are given, and its trailing slash is not
  // doubled.
  EXPECT_EQ(BuildFilePath("x.log", "/tmp/out/", "/var/logs"), "/tmp/out/x.log");
  EXPECT_EQ(BuildFilePath("/x.log", "/tmp/out", ""), "/tmp/out/x.log");
  // The name already starts with the folder, compared without regard to case, so the folder is not
  // put in front again.
  EXPECT_EQ(BuildFilePath("/TMP/OUT/x.log", "/tmp/out", ""), "/TMP/OUT/x.log");

  orv::test::TTempFolder dir;
  // The file may be empty, but it has to exist: the underscored name is preferred only when it is
  // found in the folder, as the other file.sql check shows.
  orv::test::WriteBytes(dir / "my_file.sql", "");
  EXPECT_EQ(PreferUnderscoredFile("my file.sql", dir.Path()), "my_file.sql");
  EXPECT_EQ(PreferUnderscoredFile("other file.sql", dir.Path()), "other file.sql");
  EXPECT_EQ(PreferUnderscoredFile("my_file.sql", dir.Path()), "my_file.sql");
}
