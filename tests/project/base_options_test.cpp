/*
 * Checks how option objects turn a stored choice number into text: a caption from a
 * comma-separated list, or the characters written to an export file. The list is chosen by option
 * class and property name, then indexed from zero, and a number outside it gives an empty string
 * instead of an error. The remaining tests cover the state of a new object and the rewording of
 * help text for view options.
 */
#include "option_test_support.h"

#include "project/data_option_families.h"

#include <gtest/gtest.h>

namespace orv {

TEST(BaseOptions, GetOptionsValue) {
  struct TCase {
    int32_t Value;
    const char* List;
    const char* Caption;
  };
  // A quote groups text only where it opens an item: a,"b,c",d has three items, so 2 gives d. In
  // the Double Quote(") item the quote comes later and is kept as an ordinary character.
  const TCase cases[] = {
      {0, "None, As Text, As Html", "None"},
      {1, "None, As Text, As Html", " As Text"}, // blanks around items are kept
      {2, "None, As Text, As Html", " As Html"},
      {5, "None, As Text, As Html", ""},
      {3, "None, As Text, As Html", ""},
      {-1, "None, As Text, As Html", ""},
      {0, "", ""},
      {1, "a,\"b,c\",d", "b,c"}, // a quoted item keeps its comma
      {2, "a,\"b,c\",d", "d"},
      {1, "None, Double Quote(\"), Single Quote (')", " Double Quote(\")"},
      {4, "SERIALIZABLE,READ UNCOMMITTED,READ COMMITTED,REPEATABLE READ,SNAPSHOT", "SNAPSHOT"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Value) + " of " + c.List);
    EXPECT_EQ(TBaseOptions::GetOptionsValue(c.Value, c.List), c.Caption);
  }
}

TEST(BaseOptions, ChoiceListsByName) {
  struct TCase {
    const char* Class;
    const char* Prop;
    int32_t Value;
    const char* List;
    const char* Caption;
  };
  // A property without choices gives an empty list and so an empty caption. Property names are
  // matched by exact case, which is why transactionisolation finds nothing, and the same property
  // can have a list in one class and none in another, as LogScriptErrors shows.
  const TCase cases[] = {
      {"TBaseOptions", "LogScriptErrors", 0, "", ""},
      {"TSQLSvrScriptOptions", "LogScriptErrors", 1, "None, As Text, As Html", " As Text"},
      {"TSQLSvrScriptOptions", "TransactionIsolation", 2,
       "SERIALIZABLE,READ UNCOMMITTED,READ COMMITTED,REPEATABLE READ,SNAPSHOT", "READ COMMITTED"},
      {"TSQLSvrDataScriptOptions", "TransactionIsolation", 0,
       "SERIALIZABLE,READ UNCOMMITTED,READ COMMITTED,REPEATABLE READ,SNAPSHOT", "SERIALIZABLE"},
      {"TSQLSvrScriptOptions", "IndentSpaces", 0, "", ""},
      {"TSQLSvrScriptOptions", "transactionisolation", 0, "", ""},
      {"TBaseDataExportOptions", "RowDelimiter", 6,
       "{CR}/{LF},{CR},{LF},SemiColon,Comma,Tab,Vertical Bar (|)", "Vertical Bar (|)"},
      {"TBaseDataExportOptions", "ColumnDelimiter", 0,
       "Comma,SemiColon,Tab,Vertical Bar (|),{CR}/{LF},{CR},{LF}", "Comma"},
      {"TBaseDataExportOptions", "TextQualifier", 2, "None, Double Quote(\"), Single Quote (')",
       " Single Quote (')"},
      {"TBaseDataExportOptions", "OutputFormat", 4, "Unicode,ANSI,UTF-8,UTF-7,Big Endian Unicode",
       "Big Endian Unicode"},
      {"TBaseDataExportOptions", "NullAs", 0, "", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Class) + "." + c.Prop);
    auto o = test::MakeOptions(c.Class);
    EXPECT_EQ(o->GetOptionsList(c.Prop), c.List);
    EXPECT_EQ(o->GetOptionsValueByName(c.Value, c.Prop), c.Caption);
  }
}

TEST(BaseOptions, ExportCharacters) {
  struct TCase {
    int32_t Choice;
    const char* Row;
    const char* Column;
    const char* Qualifier;
  };
  const TCase cases[] = {
      {0, "\r\n", ",", ""}, {1, "\r", ";", "\""}, {2, "\n", "\t", "'"},
      {3, ";", "|", ""},    {4, ",", "\r\n", ""}, {5, "\t", "\r", ""},
      {6, "|", "\n", ""},   {7, "", "", ""},      {-1, "", "", ""},
  };
  TBaseDataExportOptions o;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Choice);
    // One number goes to all three properties because each has its own order: 3 is a semicolon
    // between rows, a vertical bar between columns and no qualifier. 7 and -1 lie outside all
    // three lists.
    o.RowDelimiter = o.ColumnDelimiter = o.TextQualifier = c.Choice;
    EXPECT_EQ(o.GetRowDelimiterValue(), c.Row);
    EXPECT_EQ(o.GetColumnDelimiterValue(), c.Column);
    EXPECT_EQ(o.GetTextQualifierValue(), c.Qualifier);
  }
}

TEST(BaseOptions, CreatedEmptyWithUnknownLevels) {
  TBaseOptions o;
  EXPECT_FALSE(o.IsViewOptions);
  EXPECT_FALSE(o.AzureActive);
  // -1 marks a level not known yet, which keeps it distinct from a level of 0.
  EXPECT_EQ(o.SourceOriginalLevel(), -1);
  EXPECT_EQ(o.TargetOriginalLevel(), -1);
  EXPECT_TRUE(o.HelpRows().empty());
  EXPECT_TRUE(o.AllowCompare("FileSpaces", "FileSpaces", ""));
}

TEST(BaseOptions, ViewObjectsSpeakOfDisplayingOnlyOnce) {
  TBaseOptions o;
  o.IsViewOptions = true;
  // Each phrase is matched without regard to case and replaced at its first place only. "Comparing
  // And Scripting" becomes "displaying details" after the original "When", while "during compare"
  // becomes "when displaying details"; the second occurrence of each stays as written.
  o.AddHelpData(THelpLevel::hlItem, "A",
                "Ignore X When Comparing And Scripting, and Y when comparing and scripting, "
                "during compare and DURING COMPARE.",
                "");
  EXPECT_EQ(o.GetHelpData("A"), "Ignore X When displaying details, and Y when comparing and "
                                "scripting, when displaying details and DURING COMPARE.");
}

} // namespace orv
