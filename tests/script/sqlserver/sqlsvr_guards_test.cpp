// Existence guards and guarded definitions, with hostile names in every kind.

#include "sqlsvr_fixture.h"

namespace orv::test {
namespace {

// Compares, character for character, the existence guards that DescribeIfExists writes in front of
// a statement, and the guarded definitions that Describe_IfE_Def builds on top of them. The first
// test runs a table of cases through one writer, a row giving an object kind, a direction and up
// to two names. The other tests cover the column guard, the conditions under which a guard is
// written at all, and the wrapping of a whole definition in sp_executesql. A guard depends on an
// option, on the writer's mode and on a force argument, so the tests set the option before they
// ask the fixture for the writer that should obey it.
struct TGuardCase {
  // Picks what is asked: 0 looks in sys.objects through OBJECT_ID, 8 calls SCHEMA_ID, 11 calls
  // DATABASE_PRINCIPAL_ID. A number without a guard, such as 28 or -1, gives an empty string.
  int Kind;
  // True gives the "not there yet" test that goes before a create, false the "is there" test.
  // Kinds 4, 8 and 11 express this as IS NULL and IS NOT NULL instead of EXISTS.
  bool IsCreate;
  const char* N1;
  // What this name means depends on the kind: the index or statistic on N1 for 1 and 23, the
  // schema of N1 for 2, 5, 21 and 22. Kinds 7 and 24 leave it out of the text.
  const char* N2;
  const char* Expected;
};

TEST(TSQLSvrGuards, EveryKindQuotesItsNames) {
  // Two quoting rules meet here. Where OBJECT_ID parses the name, the brackets stay and only the
  // quote is doubled: [dbo].[a'b] becomes '[dbo].[a''b]'. Where a catalog column is compared, the
  // bare name is needed, so [C'k] becomes N'C''k'. A name such as I'x] that has no opening bracket
  // keeps its last character.
  const TGuardCase cases[] = {
      {0, true, "[dbo].[a'b]", "",
       "IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[a''b]') )"},
      {0, false, "[a]]b].[a\"b]", "",
       "IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[a\"b]') )"},
      {1, true, "[dbo].[T]", "IX",
       "IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND "
       "name = N'IX' )"},
      {1, false, "[dbo].[a'b]", "I'x]",
       "IF EXISTS ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[a''b]') AND "
       "name = N'I''x]' )"},
      {2, true, "a'b", "",
       "IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'a''b' )"},
      // A bracketed schema name keeps its inner "]": outer brackets off, "]]" back to "]".
      {2, false, "[a]]b]", "[s]]a'l]",
       "IF EXISTS ( SELECT 1 FROM sys.objects WHERE name = N'a]b' AND schema_id = "
       "SCHEMA_ID(N's]a''l') )"},
      {4, true, "a'b", "", "IF TYPE_ID(N'a''b') IS NULL"},
      {4, false, "a'b", "", "IF TYPE_ID(N'a''b') IS NOT NULL"},
      {5, true, "x'c", "[a]]b]",
       "IF NOT EXISTS  ( SELECT 1 FROM sys.xml_schema_collections WHERE name = N'x''c' AND "
       "schema_id = SCHEMA_ID(N'a]b') )"},
      {8, true, "[sales]", "", "IF SCHEMA_ID(N'sales') IS NULL"},
      {8, false, "[a]]b]", "", "IF SCHEMA_ID(N'a]b') IS NOT NULL"},
      {8, true, "a'b", "", "IF SCHEMA_ID(N'a''b') IS NULL"},
      {9, false, "[dbo].[a'b]", "",
       "IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = OBJECT_ID('[dbo].[a''b]') )"},
      {11, true, "u'1", "", "IF DATABASE_PRINCIPAL_ID(N'u''1') IS NULL"},
      {11, false, "u'1", "", "IF DATABASE_PRINCIPAL_ID(N'u''1') IS NOT NULL"},
      {21, true, "p", "[a]]b]",
       "IF NOT EXISTS  ( SELECT 1 FROM sys.security_policies WHERE name = N'p' AND schema_id = "
       "SCHEMA_ID(N'a]b') )"},
      {22, false, "[C'k]", "[dbo]",
       "IF EXISTS ( SELECT 1 FROM sys.check_constraints WHERE name = N'C''k' AND schema_id = "
       "SCHEMA_ID(N'dbo') )"},
      {23, true, "[dbo].[T]", "st'1",
       "IF NOT EXISTS  ( SELECT 1 FROM sys.stats WHERE object_id = OBJECT_ID('[dbo].[T]') AND "
       "name = N'st''1' )"},
      {24, true, "k", "ignored",
       "IF NOT EXISTS  ( SELECT 1 FROM sys.column_encryption_keys WHERE name = N'k')"},
      {27, false, "t'r", "", "IF EXISTS ( SELECT 1 FROM sys.triggers WHERE name = N't''r' )"},
      {3, true, "c'1", "", "IF NOT EXISTS  ( SELECT 1 FROM sys.fulltext_catalogs WHERE name = N'c''1' )"},
      {6, false, "a'1", "", "IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'a''1' )"},
      {7, true, "l'1", "ignored",
       "IF NOT EXISTS  ( SELECT 1 FROM sys.registered_search_property_lists WHERE name = N'l''1' )"},
      {10, false, "s'1", "", "IF EXISTS ( SELECT 1 FROM sys.fulltext_stoplists WHERE name = N's''1' )"},
      {12, true, "b'1", "",
       "IF NOT EXISTS  ( SELECT 1 FROM sys.remote_service_bindings WHERE name = N'b''1' )"},
      {13, false, "p'1", "", "IF EXISTS ( SELECT 1 FROM sys.partition_schemes WHERE name = N'p''1' )"},
      {14, true, "f'1", "",
       "IF NOT EXISTS  ( SELECT 1 FROM sys.partition_functions WHERE name = N'f''1' )"},
      {15, false, "r'1", "", "IF EXISTS ( SELECT 1 FROM sys.routes WHERE name = N'r''1' )"},
      {17, true, "m'1", "",
       "IF NOT EXISTS  ( SELECT 1 FROM sys.service_message_types WHERE name = N'm''1' )"},
      {18, false, "u'1", "", "IF EXISTS ( SELECT 1 FROM sys.database_principals WHERE name = N'u''1' )"},
      {19, true, "k'1", "",
       "IF NOT EXISTS  ( SELECT 1 FROM sys.column_master_keys WHERE name = N'k''1' )"},
      {20, false, "k'2", "",
       "IF EXISTS ( SELECT 1 FROM sys.column_encryption_keys WHERE name = N'k''2' )"},
      {25, true, "s'2", "", "IF NOT EXISTS  ( SELECT 1 FROM sys.services WHERE name = N's''2' )"},
      {26, false, "c'2", "", "IF EXISTS ( SELECT 1 FROM sys.service_contracts WHERE name = N'c''2' )"},
      {28, true, "x", "", ""},
      {-1, true, "x", "", ""},
  };
  TSqlSvrFixture fx;
  // Without this option the fixture's writer returns an empty guard, and every row that expects
  // text would fail.
  fx.Script().AddNotExistCheck = true;
  auto writer = fx.Writer(nullptr);
  for (const TGuardCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    // Several rows share a kind, so the first name is traced too; the two rows of kind 4 still
    // differ only in IsCreate.
    SCOPED_TRACE(c.N1);
    EXPECT_EQ(writer->DescribeIfExists(c.N1, c.IsCreate, c.Kind, c.N2), c.Expected);
  }
  // The framework's text form of the kind number gives the same lines.
  EXPECT_EQ(writer->DescribeIfExists("[dbo].[T]", true, std::string("1"), "IX", false),
            writer->DescribeIfExists("[dbo].[T]", true, 1, "IX"));
  // The text must be a number as a whole: "1x" is refused, not read as kind 1.
  EXPECT_EQ(writer->DescribeIfExists("x", true, std::string("1x"), "", false), "");
}

TEST(TSQLSvrGuards, ColumnTestSingleOrListAsTheCallerSays) {
  TSqlSvrFixture fx;
  fx.Script().AddNotExistCheck = true;
  auto writer = fx.Writer(nullptr);
  // A column whose name holds a comma is one column, not a list.
  EXPECT_EQ(writer->DescribeIfExists("[dbo].[a'b]", true, gkColumn, "a,b'c"),
            "IF NOT EXISTS  ( SELECT 1 FROM sys.objects obj\r\n"
            "                 INNER JOIN sys.columns col on obj.object_id = col.object_id\r\n"
            "                 WHERE obj.object_id = OBJECT_ID('[dbo].[a''b]') and col.name = "
            "'a,b''c' )");
  // The last argument, true here, makes the name a list. It goes into IN (...) as it stands, so
  // the caller must quote each name; the single form above quotes the name itself.
  EXPECT_EQ(writer->DescribeIfExists("[dbo].[T]", false, gkColumn, "N'a', N'b'", false, true),
            "IF EXISTS ( SELECT top 1 1 FROM sys.objects obj\r\n"
            "            INNER JOIN sys.columns col on obj.object_id = col.object_id\r\n"
            "            WHERE obj.object_id = OBJECT_ID('[dbo].[T]') and col.name IN (N'a', "
            "N'b') )");
}

TEST(TSQLSvrGuards, WrittenOnlyInScriptsWithTheOptionOrForced) {
  TSqlSvrFixture fx;
  auto off = fx.Writer(nullptr);
  EXPECT_EQ(off->DescribeIfExists("[dbo].[T]", true, 0), "");
  // The fifth argument forces the guard, which then appears even with the option off.
  EXPECT_NE(off->DescribeIfExists("[dbo].[T]", true, 0, {}, true), "");
  fx.Script().AddNotExistCheck = true;
  for (TGenScriptMode mode : {TGenScriptMode::gsmCompare, TGenScriptMode::gsmDisplay}) {
    auto writer = fx.Writer(nullptr);
    // Set after the writer is made, because the fixture puts each new writer into scripter mode.
    writer->GenScriptMode = mode;
    EXPECT_EQ(writer->DescribeIfExists("[dbo].[T]", true, 0), "");
    EXPECT_NE(writer->DescribeIfExists("[dbo].[T]", true, 0, {}, true), "");
  }
  // A scripting writer without options guards everything.
  TSQLSvrScript bare(fx.Source.get(), fx.Target.get(), nullptr, nullptr, fx.Manager.get());
  // This writer never gets SetOptions, so the mode is set by hand; without options the guard
  // counts as wanted.
  bare.GenScriptMode = TGenScriptMode::gsmScripter;
  EXPECT_NE(bare.DescribeIfExists("[dbo].[T]", true, 0), "");
}

TEST(TSQLSvrGuards, GuardedDefinitionRunsThroughExecuteSql) {
  TSqlSvrFixture fx;
  // The guard is built from the owner and the name, so a table object serves although the
  // definition creates a view.
  auto view = MakeSqlTable("a]b", "a'b");
  const std::string def = "CREATE VIEW [a]]b].[a'b] AS SELECT 'O''Brien' AS n";
  auto off = fx.Writer(view.get());
  // With the option off the definition comes back unchanged, neither guarded nor quoted.
  EXPECT_EQ(off->Describe_IfE_Def(view.get(), def, -1), def);

  fx.Script().AddNotExistCheck = true;
  auto writer = fx.Writer(view.get());
  // The last argument gives the direction: -1 asks for the object to exist, 0 for it to be
  // missing. The definition travels as a string because CREATE VIEW must be the first statement of
  // its batch and cannot follow an IF. Each quote is doubled once more, so 'O''Brien' turns into
  // ''O''''Brien''.
  const std::string guarded = writer->Describe_IfE_Def(view.get(), def, -1);
  EXPECT_EQ(guarded,
            "IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )\r\n"
            "exec sp_executesql N'CREATE VIEW [a]]b].[a''b] AS SELECT ''O''''Brien'' AS n'");
  // rfind with position 0 matches only at the start, so this is a prefix test.
  EXPECT_EQ(writer->Describe_IfE_Def(view.get(), "x", 0).rfind("IF NOT EXISTS  (", 0), 0u);
  ExpectRunnableTSql(guarded + "\r\nGO\r\n");
  // A backslash before a line break would join the lines inside the literal: it is kept.
  const std::string joined = writer->Describe_IfE_Def(view.get(), "SELECT 'a\\\r\nb'", -1);
  // The server drops a backslash together with the line break after it. The text therefore carries
  // a second backslash and a second break: the pair that is dropped leaves the backslash, one
  // break and the b of the source.
  EXPECT_EQ(joined.substr(joined.find("exec")),
            "exec sp_executesql N'SELECT ''a\\\\\r\n\r\nb'''");
  // The mode is read at each call, so the same writer now hands the definition back bare, although
  // the option is still on.
  writer->GenScriptMode = TGenScriptMode::gsmCompare;
  EXPECT_EQ(writer->Describe_IfE_Def(view.get(), def, -1), def);
}

} // namespace
} // namespace orv::test
