/*
 * Checks three kinds of text handling: matching that folds ASCII letters only, locale-aware
 * ordering through TCollator, and Unicode case mapping. Non-ASCII samples are spelled as UTF-8
 * bytes, so the encoding of the source cannot change them.
 */
#include "core/text_compare.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(TextCompare, SameTextIgnoresAsciiCaseOnly) {
  struct Case { const char* a; const char* b; bool same; };
  // C3 A9 and C3 89 are é and É, which must stay different here.
  const Case cases[] = {
      {"Name", "NAME", true}, {"id", "ID", true}, {"abc", "abd", false},
      {"abc", "ab", false},   {"", "", true},     {"\xC3\xA9", "\xC3\x89", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(SameText(c.a, c.b), c.same);
  }
}

TEST(TextCompare, ContainsStartsEnds) {
  EXPECT_TRUE(ContainsText("TOracleTable", "ora"));
  EXPECT_FALSE(ContainsText("TSQLTable", "ora"));
  EXPECT_TRUE(StartsText("t", "TTable"));
  EXPECT_TRUE(EndsText("item", "AlertsItem"));
  EXPECT_FALSE(EndsText("item", "tem"));
}

TEST(TextCompare, CollatorIgnoresCaseAndUsesTheInjectedLocale) {
  TCollator en("en_US");
  EXPECT_LT(en.CompareIgnoreCase("A", "b"), 0);
  EXPECT_GT(en.CompareIgnoreCase("b", "A"), 0);
  EXPECT_EQ(en.CompareIgnoreCase("abc", "ABC"), 0);
  // Swedish sorts "ä" after "z"; English sorts it with "a".
  TCollator sv("sv_SE");
  EXPECT_LT(en.CompareIgnoreCase("\xC3\xA4", "z"), 0);
  EXPECT_GT(sv.CompareIgnoreCase("\xC3\xA4", "z"), 0);
}

TEST(TextCompare, UnicodeCaseMapping) {
  // Upper case can be longer than its source: ß becomes SS, so six letters turn into seven.
  EXPECT_EQ(AnsiUpperCase("stra\xC3\x9F" "e"), "STRASSE");
  EXPECT_EQ(AnsiLowerCase("\xC3\x89T\xC3\x89"), "\xC3\xA9t\xC3\xA9");
}
