// The options grid's option names and shown enumeration values.

#include "project/option_display.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// A space goes in front of a capital that follows a small letter, so a run of capitals stays
// joined to what comes after it: "UseANSIPadding" gives "Use ANSIPadding". An underscore turns
// into one space, or into nothing at the end of the name, while in "A__b" just the second of the
// two does.
TEST(OptionDisplayNameTest, WordsAreSplitAtCapitalsAndUnderscores) {
  struct TCase {
    const char* Name;
    const char* Shown;
  };
  const TCase cases[] = {
      {"IgnoreCase", "Ignore Case"},           {"TransactionIsolation", "Transaction Isolation"},
      {"SQLServerName", "SQLServer Name"},     {"UseANSIPadding", "Use ANSIPadding"},
      {"Script_Header", "Script Header"},      {"Ignore_collation", "Ignore collation"},
      {"A__b", "A_ b"},                        {"X", "X"},
      {"", ""},                                {"Trailing_", "Trailing"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(OptionDisplayName(c.Name), c.Shown);
  }
}

// Text outside the table passes through unchanged, has ordinal -1 and steps to itself. Matching
// minds case, so "True" is known and "true" is not. Stepping wraps round within one enumeration:
// "All", ordinal 2, goes back to "None".
TEST(OptionValueTableTest, IdentifiersShowConvertAndStepExactly) {
  struct TCase {
    const char* Identifier;
    const char* Shown;
    int Ordinal;
    const char* Next;
  };
  const TCase cases[] = {
      {"True", "Yes", 1, "No"},
      {"False", "No", 0, "Yes"},
      {"scColumnPos", "Column Position", 0, "Column Name"},
      {"scColumnName", "Column Name", 1, "Column Position"},
      {"oiNone", "None", 0, "Header Only"},
      {"oiHeader", "Header Only", 1, "All"},
      {"oiAll", "All", 2, "None"},
      {"true", "true", -1, "true"},
      {"ltOther", "ltOther", -1, "ltOther"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Identifier);
    EXPECT_EQ(ValueToDisplay(c.Identifier), c.Shown);
    EXPECT_EQ(DisplayToValue(c.Shown), c.Ordinal);
    EXPECT_EQ(NextDisplayValue(c.Shown), c.Next);
  }
}

} // namespace
} // namespace orv
