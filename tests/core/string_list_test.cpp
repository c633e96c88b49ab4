/*
 * Pins the text forms and lookup rules of TStringList: strict and loose delimited text, sorted
 * lists that refuse duplicates, and name=value lines. Each test builds its own lists, so none
 * depends on another.
 */
#include "core/string_list.h"

#include <gtest/gtest.h>

namespace orv {

TEST(StringList, StrictDelimitedTextQuotesOnlyWhatItMust) {
  struct Case {
    std::vector<std::string> items;
    std::string text;
  };
  // An empty list and a list of one empty item need different texts, so the lone empty item is
  // written as a pair of quotes.
  const Case cases[] = {
      {{"a", "b"}, "a,b"},
      {{"a b", "c"}, "a b,c"},
      {{"x,y", "z"}, "\"x,y\",z"},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {{""}, "\"\""},
      {{"", ""}, ","},
      {{}, ""},
      {{"a", ""}, "a,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TStringList list;
    list.SetStrictDelimiter(true);
    for (const std::string& s : c.items)
      list.Add(s);
    EXPECT_EQ(list.DelimitedText(), c.text);
    TStringList back;
    back.SetStrictDelimiter(true);
    back.SetDelimitedText(c.text);
    EXPECT_EQ(back.ToVector(), c.items);
  }
}

TEST(StringList, LooseCommaTextTrimsBlanks) {
  TStringList list;
  // Loose reading splits at blanks too, so b c gives two items while the quoted d e stays one.
  list.SetCommaText(" a , b c,\"d e\"");
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"a", "b", "c", "d e"}));
  EXPECT_EQ(list.CommaText(), "a,b,c,\"d e\"");
}

TEST(StringList, SortedListsFindAndRefuseDuplicates) {
  TStringList list;
  list.SetSorted(true);
  EXPECT_EQ(list.Add("b"), 0);
  // A sorts ahead of b, so it also lands at index 0.
  EXPECT_EQ(list.Add("A"), 0);
  EXPECT_EQ(list.Add("B"), -1) << "dupIgnore, case ignored";
  EXPECT_EQ(list.IndexOf("a"), 0);
  list.SetDuplicates(TDuplicates::dupError);
  EXPECT_THROW(list.Add("b"), std::invalid_argument);
  EXPECT_THROW(list.Insert(0, "x"), std::logic_error);
}

TEST(StringList, NamesValuesAndText) {
  TStringList list;
  list.SetText("Server=db1\r\nPort=5432\nEmpty\r");
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Values("port"), "5432");
  EXPECT_EQ(list.Names(0), "Server");
  EXPECT_EQ(list.Names(2), "");
  // Setting an empty value removes the whole line.
  list.SetValues("Port", "");
  EXPECT_EQ(list.IndexOfName("Port"), -1);
  list.SetValues("User", "sa");
  EXPECT_EQ(list.Text(), "Server=db1\r\nEmpty\r\nUser=sa\r\n");
  EXPECT_THROW(list.Strings(9), std::out_of_range);
}

} // namespace orv
