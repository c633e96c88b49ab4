// Lower-casing of names and values under the user's locale.

#include "compare/name_fold.h"

#include "core/text_compare.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(NameFoldTest, TextsFoldAsTheirLocaleFoldsThemWithOrWithoutCapitals) {
  struct Case {
    const char* Locale;
    const char* Text;
    const char* Folded;
  };
  const Case cases[] = {
      {"en_US", "", ""},
      {"en_US", "t_1 id", "t_1 id"},
      {"en_US", "T_1 Id", "t_1 id"},
      {"en_US", "\xC3\x9C" "ber", "\xC3\xBC" "ber"}, // Über
      // Turkish casing of I differs from the C locale's; texts without capitals stay as they are.
      {"tr_TR", "iz", "iz"},
      {"tr_TR", "Iz", "\xC4\xB1z"}, // ız
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Locale) + " " + c.Text);
    SetCollationLocale(c.Locale);
    EXPECT_EQ(FoldLower(c.Text), c.Folded);
  }
  SetCollationLocale("en_US");
}

} // namespace
} // namespace orv
