/*
 * Checks the parser that cuts SQL scripts into elements and converts names, variables and keywords
 * between dialects. A script has to be loaded and NextElement called before the current element
 * means anything; ReadAll does this for the element tests and collects what it sees. The name
 * tests set a rename map and a list of owners on the parser, which later calls on that parser keep
 * using. Variable names are remembered in the same way until a new definition is converted. The
 * word tests follow the current element, since that is where the next reading step goes on.
 */
#include "mapping/map_parser.h"

#include "core/string_list.h"
#include "model/map_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

// A copy of the parser's state right after one element: its text, its kind, the break that ended
// it, and the bracket depth at that point. It has to be copied because the next NextElement
// overwrites that state.
struct TElement {
  std::string Text;
  TExtractState State;
  TTokenBreak Break;
  int Depth;
};

std::vector<TElement> ReadAll(TMapParser& Parser, const std::string& Script, TProcessStyle Lang) {
  Parser.LoadScript(Script, Lang);
  std::vector<TElement> elements;
  for (;;) {
    Parser.NextElement();
    // The end of the script can arrive together with a last element. An empty one ends the loop
    // here, while one with text is stored first and ends it at the second check.
    if (Parser.AtEof() && Parser.CurrentElement().empty())
      break;
    elements.push_back({Parser.CurrentElement(), Parser.CurrentState(), Parser.CurrentBreak(),
                        Parser.BracketDepth()});
    if (Parser.AtEof())
      break;
  }
  Parser.ReleaseScript();
  return elements;
}

TEST(MapParserElementTest, DottedNamesFunctionsCommasAndBooleans) {
  TMapParser parser;
  std::vector<TElement> e = ReadAll(parser, "a.b.c x", TProcessStyle::psSQLServer);
  ASSERT_EQ(e.size(), 2u);
  // The dots do not end an element, so a qualified name comes back whole, and the space is its
  // break.
  EXPECT_EQ(e[0].Text, "a.b.c");
  EXPECT_EQ(e[0].State, TExtractState::exsSymbol);
  EXPECT_EQ(e[0].Break, TTokenBreak::tbSpace);

  e = ReadAll(parser, "dbo.f(1)", TProcessStyle::psSQLServer);
  ASSERT_GE(e.size(), 1u);
  EXPECT_EQ(e[0].Text, "dbo.f");
  EXPECT_EQ(e[0].State, TExtractState::exsFunction);
  // The opening bracket is consumed as the break of the function name, so the depth is already 1
  // when the name is returned.
  EXPECT_EQ(e[0].Depth, 1);

  for (TProcessStyle lang :
       {TProcessStyle::psSQLServer, TProcessStyle::psMySQL, TProcessStyle::psOracle}) {
    e = ReadAll(parser, "TRUE", lang);
    ASSERT_EQ(e.size(), 1u);
    // A bare boolean word becomes a quoted lower-case literal, whichever of the three dialects is
    // read.
    EXPECT_EQ(e[0].Text, "'true'");
    EXPECT_EQ(e[0].State, TExtractState::exsLiteral);
  }

  // Each element has a single break. In "a ,b" the space already ended "a", so the comma needs an
  // empty element of its own and there are three; in "a,b" the comma itself ends "a" and there are
  // two.
  e = ReadAll(parser, "a ,b", TProcessStyle::psSQLServer);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].Break, TTokenBreak::tbSpace);
  EXPECT_EQ(e[1].Text, "");
  EXPECT_EQ(e[1].Break, TTokenBreak::tbComma);
  e = ReadAll(parser, "a,b", TProcessStyle::psSQLServer);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].Break, TTokenBreak::tbComma);
}

TEST(MapParserElementTest, BadInputComesBackElementByElement) {
  // Whatever the shape, writing every element with its break gives the text back.
  const char* texts[] = {"f((a)", "'unterminated", "x. y", "a.", "/* open", "[b", "f(a, g(",
                         "a.'b'", "))(", "select 1;\r\n-- c\r\nx"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // A new parser for each text keeps the bracket depth left by one unbalanced text out of the
    // next.
    TMapParser parser;
    std::string back;
    for (const TElement& e : ReadAll(parser, text, TProcessStyle::psSQLServer))
      back += e.Text + std::string(BreakText(e.Break));
    // Equality means that no character was lost, added or moved between an element and its break,
    // even where a quote, comment or bracket is never closed.
    EXPECT_EQ(back, text);
  }
}

TEST(MapParserIdentTest, RequoteIdentifier) {
  struct TCase {
    const char* Text;
    TProcessStyle Style;
    const char* Expected;
  };
  // The name is first freed of its old doubling and then doubled for the new closing character.
  // "[a]]b]" stands for a]b, which needs nothing special inside back quotes; the other way round
  // the bracket is doubled again. Text that is not one complete quoted name stays as it is, such
  // as an unclosed bracket or 'a'+'b', and so does a name for a style without a rule here.
  const TCase cases[] = {
      {"[a]]b]", TProcessStyle::psMySQL, "`a]b`"},
      {"`a``b`", TProcessStyle::psSQLServer, "[a`b]"},
      {"[a`b]", TProcessStyle::psMySQL, "`a``b`"},
      {"`a]b`", TProcessStyle::psSQLServer, "[a]]b]"},
      {"[dbo].[t]", TProcessStyle::psOracle, "\"dbo\".\"t\""},
      {"[never closed", TProcessStyle::psMySQL, "[never closed"},
      {"'alias'", TProcessStyle::psSQLServer, "[alias]"},
      {"'a'+'b'", TProcessStyle::psSQLServer, "'a'+'b'"},
      {"[x]", TProcessStyle::psPG, "[x]"},
      {"plain", TProcessStyle::psMySQL, "plain"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(TMapParser::RequoteIdentifier(c.Text, c.Style), c.Expected);
  }
}

// For MySQL an owner the name map renames takes its new name, the whole name back-quoted; an
// owner of the schema list is still dropped first, and names the map does not know stay.
TEST(MapParserIdentTest, MappedOwnersOfDottedNamesForMySQL) {
  TMapParser parser;
  TMapName names;
  TMapNameItem* item = names.Add();
  item->SrcName = "sales";
  item->TgtName = "shop";
  parser.SetCvtMapList(&names);
  const TProcessStyle ss = TProcessStyle::psSQLServer;
  const TProcessStyle my = TProcessStyle::psMySQL;
  // Once the owner is renamed, the other part is quoted as well, though it had no quotes in the
  // source.
  EXPECT_EQ(parser.MapDottedName("sales.items", ss, my), "`shop`.`items`");
  // The owner matches without regard to case, and the back quote inside the second name is doubled
  // for its new quotes.
  EXPECT_EQ(parser.MapDottedName("[Sales].[it`s]", ss, my), "`shop`.`it``s`");
  EXPECT_EQ(parser.MapDottedName("other.items", ss, my), "other.items");
  // The same name and map give no change for Oracle; this renaming of owners belongs to MySQL as
  // the target.
  EXPECT_EQ(parser.MapDottedName("sales.items", ss, TProcessStyle::psOracle), "sales.items");
  TStringList schemas{"sales"};
  parser.SetCvtOwnerList(&schemas);
  // The rename map is still set, but the owner is dropped before it is consulted. What is left had
  // no quotes and gets none.
  EXPECT_EQ(parser.MapDottedName("sales.items", ss, my), "items");
}

TEST(MapParserIdentTest, MapQuotedAndDottedNames) {
  TMapParser parser;
  TStringList schemas{"dbo"};
  parser.SetCvtOwnerList(&schemas);
  // A name that is itself a listed owner comes back empty, so a caller has to be ready for no
  // text. Other names keep their source quotes here, even with MySQL as the target.
  EXPECT_EQ(parser.MapQuotedName("[dbo]", TProcessStyle::psSQLServer, TProcessStyle::psMySQL), "");
  EXPECT_EQ(parser.MapQuotedName("[sales]", TProcessStyle::psSQLServer, TProcessStyle::psMySQL),
            "[sales]");
  EXPECT_EQ(parser.MapQuotedName("", TProcessStyle::psSQLServer, TProcessStyle::psMySQL), "");

  TMapName names;
  TMapNameItem* item = names.Add();
  item->SrcName = "old";
  item->TgtName = "ne]w";
  parser.SetCvtMapList(&names);
  // The target name stands between the quotes with its closing character doubled.
  EXPECT_EQ(parser.MapQuotedName("[old]", TProcessStyle::psSQLServer, TProcessStyle::psSQLServer),
            "[ne]]w]");
  EXPECT_EQ(parser.MapQuotedName("other", TProcessStyle::psSQLServer, TProcessStyle::psSQLServer),
            "other");
  // The mapped name keeps the quotes of the source. A square bracket does not close a
  // double-quoted name, so this time it is not doubled.
  EXPECT_EQ(parser.MapQuotedName("\"old\"", TProcessStyle::psSQLServer,
                                 TProcessStyle::psSQLServer),
            "\"ne]w\"");

  // Dropping the listed owner also drops the database name before it, since a database without its
  // owner would not name the table.
  EXPECT_EQ(parser.MapDottedName("[db].[dbo].[t]", TProcessStyle::psSQLServer,
                                 TProcessStyle::psMySQL),
            "`t`");
  // The dot inside the brackets belongs to the name and does not split it, so there are two parts
  // and not three.
  EXPECT_EQ(parser.MapDottedName("[x.y].[t]", TProcessStyle::psSQLServer, TProcessStyle::psMySQL),
            "`x.y`.`t`");
  // The owner list still holds "dbo", yet for Oracle the owner is kept and just changes its
  // quotes.
  EXPECT_EQ(parser.MapDottedName("[dbo].[t]", TProcessStyle::psSQLServer,
                                 TProcessStyle::psOracle),
            "\"dbo\".\"t\"");
}

TEST(MapParserIdentTest, MatchWordSequenceAndSkipPastWord) {
  TMapParser parser;
  parser.LoadScript("not for replication AS", TProcessStyle::psSQLServer);
  parser.NextElement();
  // The result is empty both after a full match and when the first word already differs. The
  // current element tells them apart: here it is the last word matched, in the next case it is
  // still "AS".
  EXPECT_EQ(parser.MatchWordSequence({"not", "for", "replication"}), "");
  EXPECT_EQ(parser.CurrentElement(), "replication");

  parser.LoadScript("AS x", TProcessStyle::psSQLServer);
  parser.NextElement();
  EXPECT_EQ(parser.MatchWordSequence({"WITH", "APPEND"}), "");
  EXPECT_EQ(parser.CurrentElement(), "AS");

  // A sequence that does not go on gives back what it read, breaks and comments included.
  parser.LoadScript("WITH /*c*/ SCHEMABINDING", TProcessStyle::psSQLServer);
  parser.NextElement();
  EXPECT_EQ(parser.MatchWordSequence({"WITH", "APPEND"}), "WITH /*c*/ SCHEMABINDING");

  parser.LoadScript("WITH ENCRYPTION AS", TProcessStyle::psSQLServer);
  parser.NextElement();
  // A vertical bar separates alternatives for one position, and ENCRYPTION is accepted as the
  // third of them.
  EXPECT_EQ(parser.MatchWordSequence({"WITH", "NATIVE_COMPILATION|SCHEMABINDING|ENCRYPTION"}), "");

  parser.LoadScript("SECURITY DEFINER BEGIN", TProcessStyle::psMySQL);
  parser.NextElement();
  // Reads on until a word of the comma-separated list has been passed. The current element is then
  // empty, and the following NextElement gives the word after it.
  EXPECT_TRUE(parser.SkipPastWord("INVOKER,DEFINER,"));
  EXPECT_EQ(parser.CurrentElement(), "");
  parser.NextElement();
  EXPECT_EQ(parser.CurrentElement(), "BEGIN");

  // Only whole words of the list count: R is no part of INVOKER, a lone comma is no word.
  parser.LoadScript("SECURITY R , DEFINER x", TProcessStyle::psMySQL);
  parser.NextElement();
  EXPECT_TRUE(parser.SkipPastWord("INVOKER,DEFINER,"));
  parser.NextElement();
  EXPECT_EQ(parser.CurrentElement(), "x");

  parser.LoadScript("x y", TProcessStyle::psMySQL);
  parser.NextElement();
  // When no listed word comes, the answer is false and the parser is back on the element where it
  // started, so the caller can read the text another way.
  EXPECT_FALSE(parser.SkipPastWord("DEFINER"));
  EXPECT_EQ(parser.CurrentElement(), "x");

  parser.LoadScript("COMMENT 'text' BEGIN", TProcessStyle::psMySQL);
  parser.NextElement();
  // The pair of double quotes in the list matches a quoted text, so the comment's string ends the
  // skip whatever it says.
  EXPECT_TRUE(parser.SkipPastWord("\"\","));
  parser.NextElement();
  EXPECT_EQ(parser.CurrentElement(), "BEGIN");
}

TEST(MapParserCoreTest, VariableNames) {
  TMapParser parser;
  // Only a name with something after the @ is changed and remembered. A lone @ and a plain name
  // come back as they are, so UserVars has one entry, in its source spelling.
  EXPECT_EQ(parser.CvtVarName("@total", TProcessStyle::psSQLServer), "at_total");
  EXPECT_EQ(parser.CvtVarName("@", TProcessStyle::psSQLServer), "@");
  EXPECT_EQ(parser.CvtVarName("total", TProcessStyle::psSQLServer), "total");
  EXPECT_EQ(parser.UserVars(), std::vector<std::string>{"@total"});

  TMapParser mysql;
  EXPECT_EQ(mysql.CvtVarName("total", TProcessStyle::psMySQL), "@total");
  EXPECT_EQ(mysql.CvtVarName("@sum", TProcessStyle::psMySQL), "@sum");
  EXPECT_EQ(mysql.UserVars(), (std::vector<std::string>{"total", "@sum"}));
  // These calls depend on their order. A known variable gets its @ without the flag, while "other"
  // stays plain until a call with true registers it; after that the call with false gives "@other"
  // too.
  EXPECT_EQ(mysql.CvtVariableRef("total", TProcessStyle::psMySQL, false), "@total");
  EXPECT_EQ(mysql.CvtVariableRef("other", TProcessStyle::psMySQL, false), "other");
  EXPECT_EQ(mysql.CvtVariableRef("other", TProcessStyle::psMySQL, true), "@other");
  EXPECT_EQ(mysql.CvtVariableRef("other", TProcessStyle::psMySQL, false), "@other");
  // Text that holds no name, such as a tab or empty brackets, is returned unchanged even with the
  // flag set.
  EXPECT_EQ(mysql.CvtVariableRef("\t", TProcessStyle::psMySQL, true), "\t");
  EXPECT_EQ(mysql.CvtVariableRef("[]", TProcessStyle::psMySQL, true), "[]");
  EXPECT_EQ(mysql.CvtVariableRef("", TProcessStyle::psMySQL, true), "");
}

TEST(MapParserCoreTest, RegisteredVariablesDoNotReachTheNextDefinition) {
  TMapParser parser;
  parser.CvtVarName("total", TProcessStyle::psMySQL);
  // Converting a new definition clears the variables registered before it. Otherwise the column
  // "total" of this view could be taken for the variable and written as "@total".
  parser.ConvertForMap("create view v as select total from t", TProcessStyle::psMySQL, false,
                       nullptr, nullptr);
  EXPECT_TRUE(parser.UserVars().empty());
  EXPECT_EQ(parser.CvtVariableRef("total", TProcessStyle::psMySQL, false), "total");
}

TEST(MapParserCoreTest, IsMappableObjectAndControlFlow) {
  struct TCase {
    const char* Script;
    bool Flag;
    bool Expected;
  };
  // Triggers on a database or a server have no table to be mapped to. The words after ON are
  // recognised across line breaks, repeated spaces and different case. The last two scripts are
  // the same, so there the flag alone decides.
  const TCase cases[] = {
      {"CREATE TRIGGER t ON DATABASE FOR DDL_TABLE_EVENTS AS", true, false},
      {"CREATE TRIGGER t\r\nON\r\nALL SERVER FOR LOGON AS", true, false},
      {"CREATE TRIGGER t on   server FOR LOGON", true, false},
      {"CREATE TRIGGER t ON dbo.T AFTER INSERT AS", true, true},
      {"CREATE TRIGGER t ON dbo.T AFTER INSERT AS", false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Script);
    EXPECT_EQ(TMapParser::IsMappableObject(c.Script, c.Flag), c.Expected);
  }
  TMapParser parser;
  parser.LoadScript("While x", TProcessStyle::psSQLServer);
  parser.NextElement();
  // True means that the word was handled as control flow, in whatever case it is written. For
  // BEGIN the answer is false and the element is untouched, so it is left for the caller to deal
  // with.
  EXPECT_TRUE(parser.CvtControlFlow(TProcessStyle::psSQLServer, TProcessStyle::psMySQL));
  parser.LoadScript("BEGIN x", TProcessStyle::psSQLServer);
  parser.NextElement();
  EXPECT_FALSE(parser.CvtControlFlow(TProcessStyle::psSQLServer, TProcessStyle::psMySQL));
  EXPECT_EQ(parser.CurrentElement(), "BEGIN");
  // The default comes back as written in this direction, although getdate() does have a MySQL
  // counterpart when function calls are rewritten.
  EXPECT_EQ(parser.CvtForDefault("getdate()", TProcessStyle::psSQLServer, TProcessStyle::psMySQL),
            "getdate()");
}

} // namespace
} // namespace orv
