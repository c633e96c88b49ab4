// The stored forms of the load filters, the schema include list and a new database's create
// information, written and read back.

#include "model/stored_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

using TNames = std::vector<std::string>;

// Quotes go around an entry that is empty or holds a comma, a blank or a double quote, and an
// inner quote is doubled: %a"b is stored as "%a""b". The quoted empty entry keeps a list of one
// empty name apart from an empty list, whose text is empty.
TEST(LoadFilterTextTest, EntriesStoreQuotedOnlyWhenTheyMustAndReadBack) {
  struct TCase {
    TNames Entries;
    std::string Stored;
  };
  const TCase cases[] = {
      {{"{Table}", "%tmp "}, "{Table},\"%tmp \""},
      {{"%a\"b"}, "\"%a\"\"b\""},
      {{"x,y"}, "\"x,y\""},
      {{""}, "\"\""},
      {{}, ""},
      {{"{View}", "<table>%filter%"}, "{View},<table>%filter%"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Stored);
    EXPECT_EQ(LoadFilterText(c.Entries), c.Stored);
    EXPECT_EQ(ReadLoadFilter(c.Stored), c.Entries);
  }
  // Blanks outside quotes separate entries.
  EXPECT_EQ(ReadLoadFilter("alpha beta"), (TNames{"alpha", "beta"}));
}

// Reading accepts bare names and blanks around commas, but writing quotes each name and drops
// those blanks, so Rewritten can differ from Stored: " dbo , sales" comes back as 'dbo','sales'. A
// comma or blank inside quotes stays in its name.
TEST(IncludeListTextTest, NamesAreLiteralsAndReadBackWhole) {
  struct TCase {
    std::string Stored;
    TNames Names;
    std::string Rewritten;
  };
  const TCase cases[] = {
      {"'dbo','Sales'", {"dbo", "Sales"}, "'dbo','Sales'"},
      {"'O''Brien'", {"O'Brien"}, "'O''Brien'"},
      {"'a,b', 'c d'", {"a,b", "c d"}, "'a,b','c d'"},
      {" dbo , sales", {"dbo", "sales"}, "'dbo','sales'"},
      {"", {}, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Stored);
    EXPECT_EQ(ReadIncludeList(c.Stored), c.Names);
    EXPECT_EQ(IncludeListText(c.Names), c.Rewritten);
  }
}

// Letter case is ignored, so SALES finds Sales.
TEST(IncludeListTextTest, ANameIsHeldOnlyWhole) {
  const TNames names = ReadIncludeList("'xdbo','Sales'");
  EXPECT_FALSE(IncludeListHolds(names, "dbo")) << "a name that ends another is not in the list";
  EXPECT_TRUE(IncludeListHolds(names, "SALES"));
  EXPECT_TRUE(IncludeListHolds(names, "xdbo"));
}

// Parts are read back by position, so a comma inside one must be quoted or the later parts would
// shift. Backslashes are stored as they are. Unlike in a load filter, an unquoted blank does not
// separate: D:\My Data without quotes still reads as one part.
TEST(CreateInfoTest, PartsPackByTheDelimitedRuleAndReadBack) {
  struct TCase {
    TNames Parts;
    std::string Packed;
  };
  const TCase cases[] = {
      {{"Sales", "NONE", "NONE", "NONE"}, "Sales,NONE,NONE,NONE"},
      {{"Sales", "D:\\Data", "L:\\Log", "Latin1_General_CI_AS"},
       "Sales,D:\\Data,L:\\Log,Latin1_General_CI_AS"},
      {{"name", "NONE", "utf8mb4", "NONE"}, "name,NONE,utf8mb4,NONE"},
      {{"Sales, EU", "D:\\My Data", "NONE", "NONE"}, "\"Sales, EU\",\"D:\\My Data\",NONE,NONE"},
      {{"a\"b", "NONE", "NONE", "NONE"}, "\"a\"\"b\",NONE,NONE,NONE"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Packed);
    EXPECT_EQ(PackCreateInfo(c.Parts), c.Packed);
    EXPECT_EQ(ReadCreateInfo(c.Packed), c.Parts);
  }
  // Texts written before quoting existed read as they always did.
  EXPECT_EQ(ReadCreateInfo("Sales,D:\\My Data,NONE,NONE"),
            (TNames{"Sales", "D:\\My Data", "NONE", "NONE"}));
}

} // namespace
} // namespace orv
