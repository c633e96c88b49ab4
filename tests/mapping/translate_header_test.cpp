// The header operations on SQL Server module definitions: the name fix-up, the star test, the
// ENCRYPTION option, the removal of newer header features, and default unwrapping.

#include "mapping/map_parser.h"
#include "model/translator_services.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

TEST(TranslateHeaderTest, DefinitionNameFixUp) {
  struct TCase {
    std::string Script;
    std::string Name;
    std::string Owner;
    std::string Expected;
  };
  // A new name is written as [owner].[name], even where the header had no owner: f1 becomes
  // [s].[f2]. A name that already matches leaves the script untouched, with its own quoting; the
  // match ignores case ([DBO].[p2] is dbo.P2) and accepts a header without an owner ("P2"). Where
  // no name can be read, as before "(x)" or at the end of the text, nothing changes.
  const TCase cases[] = {
      {"CREATE PROCEDURE [dbo].[P1] AS SELECT 1", "P2", "dbo",
       "CREATE PROCEDURE [dbo].[P2] AS SELECT 1"},
      {"CREATE PROCEDURE dbo.P2 AS SELECT 1", "P2", "dbo", "CREATE PROCEDURE dbo.P2 AS SELECT 1"},
      {"create proc [DBO].[p2]\r\nAS SELECT 1", "P2", "dbo",
       "create proc [DBO].[p2]\r\nAS SELECT 1"},
      {"CREATE VIEW \"P2\" AS SELECT 1", "P2", "dbo", "CREATE VIEW \"P2\" AS SELECT 1"},
      {"CREATE PROCEDURE (x) AS SELECT 1", "P2", "dbo", "CREATE PROCEDURE (x) AS SELECT 1"},
      // Comments before and after the object word stay where they were.
      {"-- note\r\nCREATE FUNCTION /* c */ f1() RETURNS int AS BEGIN RETURN 1 END", "f2", "s",
       "-- note\r\nCREATE FUNCTION /* c */ [s].[f2]() RETURNS int AS BEGIN RETURN 1 END"},
      // A "]" in a name is doubled: the name cannot close its brackets and rewrite the header.
      {"CREATE VIEW v1 AS SELECT 1", "x] AS SELECT 2 --", "dbo",
       "CREATE VIEW [dbo].[x]] AS SELECT 2 --] AS SELECT 1"},
      // Without an owner the name stands alone: "[]" would name no schema.
      {"CREATE VIEW v1 AS SELECT 1", "v]2", "", "CREATE VIEW [v]]2] AS SELECT 1"},
      {"CREATE VIEW v1 AS SELECT 1", "v1", "", "CREATE VIEW v1 AS SELECT 1"},
      {"SELECT 1", "P2", "dbo", "SELECT 1"},
      {"CREATE PROCEDURE", "P2", "dbo", "CREATE PROCEDURE"},
  };
  TMapParser parser;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Script);
    // Every row that expects its own script back guards against needless rewriting, so compare
    // whole texts here and not only the name.
    EXPECT_EQ(parser.DefinitionNameFixUp(c.Script, c.Name, c.Owner), c.Expected);
  }
}

// The test looks for a star in the view's own select list, at the level of symbols and not of
// meaning.
TEST(TranslateHeaderTest, HasStar) {
  struct TCase {
    std::string Script;
    bool Expected;
  };
  // "a * 2" counts although it is a multiplication, so true means only that a star is there, not
  // that columns are left unnamed. The star of the subquery in WHERE does not count, and a view
  // that ends at AS has none.
  const TCase cases[] = {
      {"CREATE VIEW v AS SELECT a, b FROM t", false},
      {"CREATE VIEW v AS SELECT * FROM t", true},
      {"CREATE VIEW v AS SELECT t.a, x.* FROM t x", true},
      {"CREATE VIEW v AS SELECT a FROM t WHERE a = (SELECT * FROM u)", false},
      {"CREATE VIEW v AS SELECT a * 2 AS b FROM t", true},
      {"CREATE VIEW v AS", false},
  };
  TMapParser parser;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Script);
    EXPECT_EQ(parser.HasStar(c.Script, TProcessStyle::psSQLServer), c.Expected);
  }
}

TEST(TranslateHeaderTest, InsertAndRemoveWithEncryption) {
  struct TCase {
    // Picks the operation: true calls InsertWithEncryption, false RemoveWithEncryption.
    bool Insert;
    TObjStyle Style;
    std::string Script;
    std::string Expected;
  };
  using enum TObjStyle;
  // Without a WITH, the option gets a line of its own before the body's AS, and a line break
  // already there is not doubled. An existing WITH takes ENCRYPTION as its first option, followed
  // by a comma; one that already has it, or has NATIVE_COMPILATION, stays as it is. A trigger's
  // options belong before AFTER, not before AS. Removal takes the comma along, or the whole WITH
  // when no other option is left.
  const TCase cases[] = {
      {true, osProc, "CREATE PROCEDURE p AS SELECT 1",
       "CREATE PROCEDURE p \r\nWITH ENCRYPTION\r\nAS SELECT 1"},
      {true, osProc, "CREATE PROCEDURE p\r\nAS SELECT 1",
       "CREATE PROCEDURE p\r\nWITH ENCRYPTION\r\nAS SELECT 1"},
      {true, osProc, "CREATE PROCEDURE p WITH RECOMPILE AS SELECT 1",
       "CREATE PROCEDURE p WITH ENCRYPTION, RECOMPILE AS SELECT 1"},
      {true, osProc, "CREATE PROCEDURE p WITH ENCRYPTION AS SELECT 1",
       "CREATE PROCEDURE p WITH ENCRYPTION AS SELECT 1"},
      {true, osProc, "CREATE PROCEDURE p WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN END",
       "CREATE PROCEDURE p WITH NATIVE_COMPILATION, SCHEMABINDING AS BEGIN END"},
      // The AS between a parameter and its type is not the body.
      {true, osProc, "CREATE PROCEDURE p @a AS int AS SELECT @a",
       "CREATE PROCEDURE p @a int \r\nWITH ENCRYPTION\r\nAS SELECT @a"},
      // A function's body comes after RETURNS and after its bracketed table.
      {true, osFunc,
       "CREATE FUNCTION f(@a int) RETURNS @t TABLE (x int) AS BEGIN RETURN END",
       "CREATE FUNCTION f(@a int) RETURNS @t TABLE (x int) \r\nWITH ENCRYPTION\r\nAS BEGIN "
       "RETURN END"},
      {true, osTrigger, "CREATE TRIGGER tr ON t AFTER INSERT AS SELECT 1",
       "CREATE TRIGGER tr ON t \r\nWITH ENCRYPTION\r\nAFTER INSERT AS SELECT 1"},
      {true, osProc, "CREATE PROCEDURE p WITH EXECUTE AS OWNER AS SELECT 1",
       "CREATE PROCEDURE p WITH ENCRYPTION, EXECUTE AS OWNER AS SELECT 1"},
      {false, osProc, "CREATE PROCEDURE p WITH ENCRYPTION\r\nAS SELECT 1",
       "CREATE PROCEDURE p \r\nAS SELECT 1"},
      {false, osProc, "CREATE PROCEDURE p WITH ENCRYPTION, SCHEMABINDING AS SELECT 1",
       "CREATE PROCEDURE p WITH SCHEMABINDING AS SELECT 1"},
      {false, osProc, "CREATE PROCEDURE p AS SELECT 1", "CREATE PROCEDURE p AS SELECT 1"},
  };
  TMapParser parser;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Script);
    // The style goes to both operations because the place of the option depends on the kind of
    // object.
    EXPECT_EQ(c.Insert ? parser.InsertWithEncryption(c.Script, c.Style)
                       : parser.RemoveWithEncryption(c.Script, c.Style),
              c.Expected);
  }
}

TEST(TranslateHeaderTest, RemoveFuncProcFeatures) {
  struct TCase {
    TObjStyle Style;
    // From and To are the source and target server levels; what is removed depends on both, as the
    // same script at sv10 and sv11 shows.
    TSQLServerVersion From;
    TSQLServerVersion To;
    std::string Script;
    std::string Expected;
  };
  using enum TObjStyle;
  using enum TSQLServerVersion;
  // From sv14 to sv10 a procedure loses NATIVE_COMPILATION together with SCHEMABINDING, and the
  // ATOMIC WITH (...) group of its body. Other options stay, so EXECUTE AS OWNER keeps the WITH,
  // which otherwise goes too, even when the text ends right after it. Only the words are cut, not
  // the blanks around them: "BEGIN  SELECT" has two spaces, and "dbo.tt )" keeps the one before
  // READONLY.
  const TCase cases[] = {
      {osProc, sv14, sv10,
       "CREATE PROCEDURE p WITH NATIVE_COMPILATION, SCHEMABINDING, EXECUTE AS OWNER AS BEGIN "
       "ATOMIC WITH (TRANSACTION ISOLATION LEVEL = SNAPSHOT, LANGUAGE = N'us_english') SELECT 1 "
       "END",
       "CREATE PROCEDURE p WITH EXECUTE AS OWNER AS BEGIN  SELECT 1 END"},
      {osProc, sv14, sv10, "CREATE PROCEDURE p WITH NATIVE_COMPILATION, SCHEMABINDING AS SELECT 1",
       "CREATE PROCEDURE p AS SELECT 1"},
      {osProc, sv14, sv11, "CREATE PROCEDURE p WITH NATIVE_COMPILATION, SCHEMABINDING AS SELECT 1",
       "CREATE PROCEDURE p WITH NATIVE_COMPILATION, SCHEMABINDING AS SELECT 1"},
      {osFunc, sv10, sv9, "CREATE FUNCTION f(@t dbo.tt READONLY) RETURNS int AS BEGIN RETURN 1 END",
       "CREATE FUNCTION f(@t dbo.tt ) RETURNS int AS BEGIN RETURN 1 END"},
      {osProc, sv10, sv9, "CREATE PROCEDURE p @t dbo.tt READONLY AS SELECT 1",
       "CREATE PROCEDURE p @t dbo.tt READONLY AS SELECT 1"},
      // A function keeps SCHEMABINDING at every level.
      {osFunc, sv10, sv9,
       "CREATE FUNCTION f() RETURNS int WITH SCHEMABINDING AS BEGIN RETURN 1 END",
       "CREATE FUNCTION f() RETURNS int WITH SCHEMABINDING AS BEGIN RETURN 1 END"},
      {osProc, sv14, sv10, "CREATE PROCEDURE p WITH", "CREATE PROCEDURE p "},
  };
  TMapParser parser;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Script);
    EXPECT_EQ(parser.RemoveFuncProcFeatures(c.Script, c.Style, c.From, c.To, false), c.Expected);
  }
}

TEST(TranslateHeaderTest, UnwrapDefaultBrackets) {
  struct TCase {
    std::string Text;
    // True also removes brackets around plain numbers inside the text; false removes only the
    // outer pair, so "((0))" gives "0" or "(0)".
    bool Flag;
    std::string Expected;
  };
  // With the flag set, "((0)+(1))" first loses its outer pair, giving "(0)+(1)", then the pair
  // around each number, giving "0+1". "(((1)))" goes to "((1))" and then "(1)", so one bracket
  // pair remains. "-1" is not taken for a plain number and keeps its pair. Brackets inside a
  // string literal, the call brackets of getdate() and a lone "(" are not touched.
  const TCase cases[] = {
      {"((0))", true, "0"},          {"((1.5))", true, "1.5"},
      {"((0)+(1))", true, "0+1"},    {"('abc')", true, "'abc'"},
      {"(getdate())", true, "getdate()"}, {"((-1))", true, "(-1)"},
      {"(((1)))", true, "(1)"},      {"((0))", false, "(0)"},
      {"('(555) 123')", true, "'(555) 123'"}, {"(", true, "("},
      {"0", true, "0"},              {"abc", true, "abc"},
      {"(N'x')", true, "N'x'"},      {"((10))", true, "10"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    // Called on the class without a parser object, so no state can pass from one row to the next
    // through an instance.
    EXPECT_EQ(MappingParser2::UnwrapDefaultBrackets(c.Text, c.Flag), c.Expected);
  }
}

} // namespace
} // namespace orv
