/*
 * Checks how object definitions are reduced to comparable text and how CREATE is rewritten to
 * ALTER, for SQL Server, MySQL, Oracle and PostgreSQL. Convert drops what the switches ignore,
 * takes the object's name out of the header and can collect the header's WITH options apart from
 * the text. CompareConvert does this for two definitions and returns true when they differ, so
 * EXPECT_FALSE means equal. A converter keeps its switches, language, found name and options
 * between calls, so tests read those results straight after the call that set them, and the order
 * of the calls matters.
 */
#include "sqltext/def_convert.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

using namespace orv;

namespace {

// Definitions of each dialect under tests/fixtures/sqltext, as the catalogs hand them over.
class DefConvertTest : public ::testing::Test {
protected:
  // Reads in binary so that line breaks arrive unchanged. A file that cannot be opened fails the
  // test but still returns an empty string, because the fatal ASSERT macros work only in functions
  // that return void.
  static std::string Fixture(const std::string& Name) {
    std::ifstream in(test::FixturePath("sqltext/" + Name), std::ios::binary);
    EXPECT_TRUE(in.good()) << Name;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The writers emit CR LF for every line break; the fixtures hold LF.
  static std::string Lf(std::string Text) {
    // Removes every CR, not only those before an LF. It is applied to the converter's output
    // alone, so the expected files must hold no CR themselves.
    std::erase(Text, '\r');
    return Text;
  }
  // The switches of a comparison that ignores layout, case, comments and delimiters.
  static void IgnoreLayout(TDefConvert& C) {
    // The switches for WITH options, TOP brackets and strict comparison are left out; a test that
    // needs one sets it itself.
    C.SetIgnoreCase(true);
    C.SetIgnoreCRLF(true);
    C.SetIgnoreWhiteSpace(true);
    C.SetIgnoreTabs(true);
    C.SetIgnoreComments(true);
    C.SetIgnoreSquareBrackets(true);
    C.SetIgnoreSetStatements(true);
  }
};

} // namespace

TEST_F(DefConvertTest, SqlServerViewsThatDifferOnlyInLayoutCompareEqual) {
  TSS_DefConvert c;
  IgnoreLayout(c);
  c.SetIgnoreWITHOrder(true);
  c.SetIgnoreTopBracket(true);
  const std::string a = Fixture("sqlserver/view_a.sql");
  const std::string b = Fixture("sqlserver/view_b.sql");
  EXPECT_FALSE(c.CompareConvert(a, b, TProcessStyle::psSQLServer, TProcessStyle::psSQLServer));
  // The name is gone between "createview" and "as", and so is the WITH clause, whose options are
  // read from WithValues below.
  EXPECT_EQ(c.Convert(a), "createviewasselecttop100percentc.id,sum(o.total)astotalfromdbo.orders"
                          "ojoindbo.customersconc.id=o.customer_idgroupbyc.id");
  // The name keeps its brackets and its case although both are ignored in the text, whereas the
  // options come out in lower case and without blanks.
  EXPECT_EQ(c.FoundObjectName(), "[dbo].[OrderTotals]");
  EXPECT_EQ(c.WithValues(), "schemabinding,encryption");

  // A table hint after the header is part of the body, whatever the WITH switches say.
  const std::string hint = Fixture("sqlserver/view_hint.sql");
  EXPECT_TRUE(c.CompareConvert(a, hint, TProcessStyle::psSQLServer, TProcessStyle::psSQLServer));
  c.SetIgnoreWITH(true);
  EXPECT_TRUE(c.CompareConvert(a, hint, TProcessStyle::psSQLServer, TProcessStyle::psSQLServer));

  // The object's name counts under a strict comparison, and options in another order count
  // unless their order is ignored.
  c.SetIgnoreWITH(false);
  // IgnoreWITH was switched off just before, so the options count again here.
  c.SetStrictDefinitionCompare(true);
  EXPECT_TRUE(c.CompareConvert(a, b, TProcessStyle::psSQLServer, TProcessStyle::psSQLServer));
  // Strict comparison goes off again so that the difference expected next can come only from the
  // order of the options.
  c.SetStrictDefinitionCompare(false);
  c.SetIgnoreWITHOrder(false);
  EXPECT_TRUE(c.CompareConvert(a, b, TProcessStyle::psSQLServer, TProcessStyle::psSQLServer));
}

TEST_F(DefConvertTest, SqlServerProceduresWithOptionsAndSetStatements) {
  TSS_DefConvert c;
  IgnoreLayout(c);
  c.SetIgnoreWITHOrder(true);
  const std::string a = Fixture("sqlserver/proc_a.sql");
  // SET NOCOUNT ON stays although SET statements are ignored: that switch drops session options
  // such as ANSI_NULLS, not statements of the body. The parameters stay too; only the name is cut
  // out.
  EXPECT_EQ(c.Convert(a), "createprocedure@idintasbeginsetnocounton;select*fromdbo.twhereid=@idend");
  // EXECUTE AS OWNER is one option, so the AS inside it must not be taken for the AS that ends the
  // header.
  EXPECT_EQ(c.WithValues(), "executeasowner,recompile");
  EXPECT_FALSE(c.CompareConvert(a, Fixture("sqlserver/proc_b.sql"), TProcessStyle::psSQLServer,
                                TProcessStyle::psSQLServer));
  // The counterpart to the check above: under the same switches a real difference must still be
  // reported.
  EXPECT_TRUE(c.CompareConvert(a, Fixture("sqlserver/proc_c.sql"), TProcessStyle::psSQLServer,
                               TProcessStyle::psSQLServer));
}

TEST_F(DefConvertTest, SwitchesOneByOne) {
  // One switch per row. With none, or with case alone, the name stays in the text; any other
  // switch brings the full conversion, which drops it. Rows about the header therefore set
  // IgnoreTabs just to get there. Ignored characters are removed, not replaced by a blank:
  // "AS\r\nSELECT a\nFROM t" gives "ASSELECT aFROM t".
  struct TCase {
    const char* name;
    // A plain function pointer, which works because the lambdas in the table capture nothing.
    void (*set)(TDefConvert&);
    const char* input;
    const char* expected;
  } cases[] = {
      {"nothing on: unchanged", [](TDefConvert&) {}, "CREATE  VIEW v", "CREATE  VIEW v"},
      {"case alone: lower-cased text", [](TDefConvert& c) { c.SetIgnoreCase(true); },
       "CREATE  VIEW V", "create  view v"},
      {"white space", [](TDefConvert& c) { c.SetIgnoreWhiteSpace(true); },
       "CREATE VIEW v AS SELECT  a,  b", "CREATEVIEWASSELECTa,b"},
      {"line breaks", [](TDefConvert& c) { c.SetIgnoreCRLF(true); },
       "CREATE VIEW v AS\r\nSELECT a\nFROM t", "CREATE VIEW ASSELECT aFROM t"},
      {"tabs", [](TDefConvert& c) { c.SetIgnoreTabs(true); }, "CREATE VIEW v AS \tSELECT 1",
       "CREATE VIEW AS SELECT 1"},
      {"comments", [](TDefConvert& c) { c.SetIgnoreComments(true); },
       "CREATE VIEW v AS /* x */SELECT 1 -- y\r\n", "CREATE VIEW AS SELECT 1 "},
      {"comments kept", [](TDefConvert& c) { c.SetIgnoreTabs(true); },
       "CREATE VIEW v AS /* x */SELECT 1", "CREATE VIEW AS /* x */SELECT 1"},
      {"brackets", [](TDefConvert& c) { c.SetIgnoreSquareBrackets(true); },
       "CREATE VIEW v AS SELECT [a].[b], [f](1)", "CREATE VIEW AS SELECT a.b, f(1)"},
      {"set options vanish", [](TDefConvert& c) { c.SetIgnoreSetStatements(true); },
       "SET ANSI_NULLS ON\r\nSET QUOTED_IDENTIFIER OFF\r\nCREATE VIEW v AS SELECT 1",
       "CREATE VIEW AS SELECT 1"},
      {"other SET stays without its break", [](TDefConvert& c) { c.SetIgnoreSetStatements(true); },
       "CREATE PROCEDURE p AS SET NOCOUNT ON", "CREATE PROCEDURE AS SETNOCOUNT ON"},
      {"top brackets", [](TDefConvert& c) { c.SetIgnoreTopBracket(true); },
       "CREATE VIEW v AS SELECT TOP (10) a FROM (SELECT 1 a) x",
       "CREATE VIEW AS SELECT TOP 10 a FROM (SELECT 1 a) x"},
      {"top without brackets", [](TDefConvert& c) { c.SetIgnoreTopBracket(true); },
       "CREATE VIEW v AS SELECT TOP 10 a FROM (SELECT 1 a) x",
       "CREATE VIEW AS SELECT TOP 10 a FROM (SELECT 1 a) x"},
      {"CREATE OR ALTER: the name is still found", [](TDefConvert& c) { c.SetIgnoreTabs(true); },
       "CREATE OR ALTER PROCEDURE P AS SELECT 1", "CREATE OR ALTER PROCEDURE AS SELECT 1"},
      {"Oracle modifiers before the kind", [](TDefConvert& c) { c.SetIgnoreTabs(true); },
       "CREATE OR REPLACE FORCE EDITIONABLE VIEW v AS SELECT 1",
       "CREATE OR REPLACE FORCE EDITIONABLE VIEW AS SELECT 1"},
      {"multi-word kind", [](TDefConvert& c) { c.SetIgnoreTabs(true); },
       "CREATE XML SCHEMA COLLECTION s AS N'x'", "CREATE XML SCHEMA COLLECTION AS N'x'"},
      {"server audit specification", [](TDefConvert& c) { c.SetIgnoreTabs(true); },
       "CREATE SERVER AUDIT SPECIFICATION s FOR x", "CREATE SERVER AUDIT SPECIFICATION FOR x"},
      {"name cut after a full stop", [](TDefConvert& c) { c.SetIgnoreTabs(true); },
       "CREATE VIEW v AS SELECT a.", "CREATE VIEW AS SELECT a."},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.name);
    // A new converter for each row, since switches stay set and would leak into the next one.
    TDefConvert c;
    t.set(c);
    EXPECT_EQ(c.Convert(t.input), t.expected);
  }
}

TEST_F(DefConvertTest, WithOptionsAsASet) {
  TDefConvert c;
  c.SetIgnoreWITHOrder(true);
  const char* a = "CREATE VIEW v WITH ENCRYPTION, SCHEMABINDING AS SELECT 1";
  const char* b = "CREATE VIEW v WITH SCHEMABINDING, ENCRYPTION AS SELECT 1";
  const char* d = "CREATE VIEW v WITH SCHEMABINDING AS SELECT 1";
  // The same two options in another order are equal, while the view below lacks ENCRYPTION and
  // differs.
  EXPECT_FALSE(c.CompareConvert(a, b, TProcessStyle::psSQLServer, TProcessStyle::psSQLServer));
  EXPECT_TRUE(c.CompareConvert(a, d, TProcessStyle::psSQLServer, TProcessStyle::psSQLServer));
  // IgnoreWITH outweighs the order switch, which is still on: the missing option no longer counts.
  c.SetIgnoreWITH(true);
  EXPECT_FALSE(c.CompareConvert(a, d, TProcessStyle::psSQLServer, TProcessStyle::psSQLServer));

  // A comment inside the clause counts once, unless comments are ignored.
  TDefConvert k;
  // No white space switch is set, so the collected options show exactly what is kept: the blank
  // after WITH is dropped, the one before AS stays.
  k.SetIgnoreWITHOrder(true);
  k.Convert("CREATE VIEW v WITH /*c*/ SCHEMABINDING AS SELECT 1");
  EXPECT_EQ(k.WithValues(), "/*c*/ SCHEMABINDING ");
  // Only the comment goes. The blank that followed it stays, hence the leading blank in the value.
  k.SetIgnoreComments(true);
  k.Convert("CREATE VIEW v WITH /*c*/ SCHEMABINDING AS SELECT 1");
  EXPECT_EQ(k.WithValues(), " SCHEMABINDING ");
}

TEST_F(DefConvertTest, EqualTextsAreEqualUnlessOwnersAreMapped) {
  TDefConvert c;
  c.SetIgnoreCase(true);
  // The names differ only in case as well, so this pair is equal once case is ignored.
  EXPECT_FALSE(c.CompareConvert("CREATE VIEW a AS SELECT 1", "create view A as select 1",
                                TProcessStyle::psSQLServer, TProcessStyle::psSQLServer));
  // Identical texts are settled before any conversion, even with two different styles, which is
  // why the language does not move to Oracle.
  EXPECT_FALSE(c.CompareConvert("x", "x", TProcessStyle::psSQLServer, TProcessStyle::psOracle));
  EXPECT_EQ(c.Language(), TProcessStyle::psSQLServer); // not converted at all
  // With owners mapped, the same text can mean different objects on the two sides, so the shortcut
  // is not taken. The second text is converted last and leaves its style as the language.
  c.SetHasOwnerMapping(true);
  EXPECT_FALSE(c.CompareConvert("x", "x", TProcessStyle::psSQLServer, TProcessStyle::psOracle));
  EXPECT_EQ(c.Language(), TProcessStyle::psOracle);
}

TEST_F(DefConvertTest, FunctionHeaders) {
  TDefConvert c;
  c.SetIgnoreCase(true);
  c.SetIgnoreComments(true);
  c.SetIgnoreCRLF(true);
  c.SetIgnoreTabs(true);
  c.SetIgnoreWhiteSpace(true);
  const char* table = "CREATE FUNCTION f() RETURNS TABLE AS RETURN SELECT 1 a";
  const char* scalar = "CREATE FUNCTION f() RETURNS INT AS BEGIN RETURN 1 END";
  const char* scalar2 = "CREATE FUNCTION f() RETURNS INT AS BEGIN RETURN 2 END";
  const char* bigint = "CREATE FUNCTION f() RETURNS BIGINT AS BEGIN RETURN 1 END";
  // True means that the headers differ. The kind of function and the return type count, so INT
  // against BIGINT differs; the body and the name do not, so RETURN 1 against RETURN 2 is equal.
  EXPECT_TRUE(c.CompareFunctionHeader(table, scalar));
  EXPECT_FALSE(c.CompareFunctionHeader(scalar, scalar2));
  EXPECT_TRUE(c.CompareFunctionHeader(scalar, bigint));
  EXPECT_FALSE(c.CompareFunctionHeader(table, "CREATE FUNCTION g() RETURNS TABLE AS RETURN 2"));
  // A definition that is no function at all counts as different from one that is.
  EXPECT_TRUE(c.CompareFunctionHeader("CREATE PROCEDURE p AS SELECT 1", scalar));
}

TEST_F(DefConvertTest, SqlServerChangeToAlter) {
  TDefConvert c;
  // No switch is set, so apart from the keyword and the removed option the text has to keep its
  // layout and comments.
  EXPECT_EQ(Lf(c.ChangeToAlter(Fixture("sqlserver/alter_view.sql"), TSchemaBind::sbRemove)),
            Fixture("sqlserver/alter_view.expected.sql"));
  EXPECT_EQ(Lf(c.ChangeToAlter(Fixture("sqlserver/alter_function.sql"), TSchemaBind::sbRemove)),
            Fixture("sqlserver/alter_function.expected.sql"));
  // Removing SCHEMABINDING takes its comma along, whether the option comes first or last. Only the
  // CREATE in code changes, not one in a comment, and a table hint's WITH is body and stays. Text
  // with no CREATE comes back unchanged.
  struct TCase {
    const char* input;
    TSchemaBind bind;
    const char* expected;
  } cases[] = {
      {"CREATE VIEW v WITH SCHEMABINDING AS SELECT 1", TSchemaBind::sbKeep,
       "ALTER VIEW v WITH SCHEMABINDING AS SELECT 1"},
      {"CREATE VIEW v WITH SCHEMABINDING, ENCRYPTION AS SELECT 1", TSchemaBind::sbRemove,
       "ALTER VIEW v WITH ENCRYPTION AS SELECT 1"},
      {"CREATE VIEW v WITH ENCRYPTION, SCHEMABINDING AS SELECT 1", TSchemaBind::sbRemove,
       "ALTER VIEW v WITH ENCRYPTION AS SELECT 1"},
      {"/* CREATE */ create view v as select 1 -- %%WITH%%", TSchemaBind::sbRemove,
       "/* CREATE */ ALTER view v as select 1 -- %%WITH%%"},
      {"CREATE VIEW v AS SELECT a FROM t WITH (NOLOCK)", TSchemaBind::sbRemove,
       "ALTER VIEW v AS SELECT a FROM t WITH (NOLOCK)"},
      {"CREATE VIEW v WITH SCHEMABINDING", TSchemaBind::sbRemove, "ALTER VIEW v WITH "},
      {"SELECT TRUE, 1", TSchemaBind::sbKeep, "SELECT TRUE, 1"},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.input);
    EXPECT_EQ(c.ChangeToAlter(t.input, t.bind), t.expected);
  }
}

TEST_F(DefConvertTest, MySqlChangeToAlterBothForms) {
  const std::string view = Fixture("mysql/view_definer.sql");
  TDefConvert base;
  // The plain converter has to be told its language; the MySQL class below is used without that.
  // The two rewrite the same view differently, so each has its own expected file.
  base.SetLanguage(TProcessStyle::psMySQL);
  EXPECT_EQ(Lf(base.ChangeToAlter(view, TSchemaBind::sbKeep)),
            Fixture("mysql/view_definer.base.expected.sql"));
  TMySQL_DefConvert dialect;
  EXPECT_EQ(Lf(dialect.ChangeToAlter(view, TSchemaBind::sbKeep)),
            Fixture("mysql/view_definer.dialect.expected.sql"));
  // Option words with no object kind after them are kept.
  EXPECT_EQ(base.ChangeToAlter("CREATE DEFINER=x", TSchemaBind::sbKeep), "CREATE DEFINER=x");
}

TEST_F(DefConvertTest, MySqlProceduresCompare) {
  TMySQL_DefConvert c;
  IgnoreLayout(c);
  EXPECT_FALSE(c.CompareConvert(Fixture("mysql/proc_a.sql"), Fixture("mysql/proc_b.sql"),
                                TProcessStyle::psMySQL, TProcessStyle::psMySQL));
  EXPECT_EQ(c.Language(), TProcessStyle::psMySQL);
}

TEST_F(DefConvertTest, OracleViews) {
  TOracle_DefConvert c;
  // Runs before IgnoreLayout, while no switch is set, so the expected file is compared with its
  // layout intact.
  EXPECT_EQ(Lf(c.ChangeToAlter(Fixture("oracle/view.sql"), TSchemaBind::sbKeep)),
            Fixture("oracle/view.expected.sql"));
  IgnoreLayout(c);
  EXPECT_FALSE(c.CompareConvert(Fixture("oracle/view.sql"), Fixture("oracle/view_b.sql"),
                                TProcessStyle::psOracle, TProcessStyle::psOracle));
  // The name can still be read after the compare, although it takes no part in the compared text.
  EXPECT_EQ(c.FoundObjectName(), "hr.emp_v2");
}

TEST_F(DefConvertTest, PostgresFunctions) {
  TDefConvert c;
  // PostgreSQL is handled by the plain converter with its language set, not by a class of its own
  // as in the tests above.
  c.SetLanguage(TProcessStyle::psPG);
  IgnoreLayout(c);
  const std::string a = Fixture("postgres/function_a.sql");
  EXPECT_FALSE(c.CompareConvert(a, Fixture("postgres/function_b.sql"), TProcessStyle::psPG,
                                TProcessStyle::psPG));
  EXPECT_TRUE(c.CompareConvert(a, Fixture("postgres/function_c.sql"), TProcessStyle::psPG,
                               TProcessStyle::psPG));
}

TEST_F(DefConvertTest, StripTopBrackets) {
  TDefConvert c;
  c.SetIgnoreTopBracket(true);
  EXPECT_EQ(Lf(c.StripTopBrackets(Fixture("sqlserver/top_view.sql"))),
            Fixture("sqlserver/top_view.expected.sql"));
  // Brackets go only when they hold a lone number, however deep they nest or whatever blanks they
  // hold: ((10)) and ( 10 ) both give 10. The expression (10+1) keeps them, an unclosed bracket
  // leaves the text as it was, and a subquery's brackets after TOP 10 are not touched.
  struct TCase {
    const char* input;
    const char* expected;
  } cases[] = {
      {"SELECT TOP ((10)) a", "SELECT TOP 10 a"},
      {"SELECT TOP ( 10 ) a", "SELECT TOP 10 a"},
      {"SELECT TOP (10+1) a", "SELECT TOP (10+1) a"},
      {"SELECT TOP 10 a FROM (SELECT 1 a) x", "SELECT TOP 10 a FROM (SELECT 1 a) x"},
      {"SELECT TOP (10", "SELECT TOP (10"},
      {"SELECT a FROM t", "SELECT a FROM t"},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.input);
    EXPECT_EQ(c.StripTopBrackets(t.input), t.expected);
  }
}

// A common table expression after the view's AS is the body, not header options: two views
// whose CTEs differ must not compare equal under either WITH switch.
TEST_F(DefConvertTest, AViewsCommonTableExpressionIsPartOfItsBody) {
  // The two differ in a single literal inside the CTE, so dropping the WITH part would make them
  // equal.
  const char* a = "CREATE VIEW v AS WITH c AS (SELECT 1 a) SELECT a FROM c";
  const char* b = "CREATE VIEW v AS WITH c AS (SELECT 2 a) SELECT a FROM c";
  // Either switch alone could swallow the clause, one by ignoring it and the other by moving it to
  // the options, so each gets its own converter.
  for (bool ignore_with : {true, false}) {
    SCOPED_TRACE(ignore_with ? "IgnoreWITH" : "IgnoreWITHOrder");
    TSS_DefConvert c;
    IgnoreLayout(c);
    if (ignore_with)
      c.SetIgnoreWITH(true);
    else
      c.SetIgnoreWITHOrder(true);
    EXPECT_TRUE(c.CompareConvert(a, b, TProcessStyle::psSQLServer, TProcessStyle::psSQLServer));
    EXPECT_EQ(c.Convert(a), "createviewaswithcas(select1a)selectafromc");
    // Empty because this header has no options: the WITH stands after AS and was left in the text
    // above.
    EXPECT_EQ(c.WithValues(), "");
  }
}
