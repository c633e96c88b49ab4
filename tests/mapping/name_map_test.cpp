/*
 * Runs short scripts in several SQL dialects through TMapParser and compares the whole result, so
 * text that must stay untouched is checked along with the names that change. A test fills a
 * TNameMapArgs and passes it to Process, which uses a new parser for each script. State therefore
 * passes between calls only through the arguments, which many tests change step by step, so the
 * order of their lines matters. Name maps and schema lists are lent by plain pointer and must live
 * until the last call that uses them.
 */
#include "mapping/map_parser.h"

#include "core/string_list.h"
#include "model/map_name.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orv {
namespace {

// In each pair the source name comes first: {"x", "y"} turns owner x into y.
std::unique_ptr<TMapName> Names(std::initializer_list<std::pair<const char*, const char*>> Pairs) {
  auto names = std::make_unique<TMapName>();
  for (const auto& [src, tgt] : Pairs) {
    TMapNameItem* item = names->Add();
    item->SrcName = src;
    item->TgtName = tgt;
  }
  return names;
}

// Success is expected for every script, broken ones included. HasCreate may stay null when the
// caller does not need it.
std::string Process(const std::string& Script, const TNameMapArgs& Args, bool* HasCreate = nullptr) {
  TMapParser parser;
  EXPECT_TRUE(parser.ProcessObjectV2(Script, Args, HasCreate));
  return parser.ProcessedScript();
}

TEST(ProcessObjectV2Test, EmptyScript) {
  // Starts as true, so the check below shows that an empty script sets it to false and does not
  // just leave it alone.
  bool has_create = true;
  EXPECT_EQ(Process("", TNameMapArgs{}, &has_create), "");
  EXPECT_FALSE(has_create);
}

TEST(ProcessObjectV2Test, OwnerMapAndForceDBO) {
  auto names = Names({{"x", "y"}});
  TNameMapArgs args;
  args.MapNames = names.get();
  bool has_create = false;
  // Without ForceDBO the brackets are forced on a mapped owner.
  EXPECT_EQ(Process("CREATE VIEW v AS SELECT * FROM x.t", args, &has_create),
            "CREATE VIEW v AS SELECT * FROM [y].t");
  EXPECT_TRUE(has_create);
  // Two things change at once: the created name without an owner gets [dbo], and a mapped owner is
  // no longer put in brackets unless it needs them, so x.t becomes y.t where it was [y].t above.
  args.ForceDBO = true;
  EXPECT_EQ(Process("CREATE VIEW v AS SELECT * FROM x.t", args),
            "CREATE VIEW [dbo].v AS SELECT * FROM y.t");
  // A quoted source owner stays quoted; the object's own name is never mapped.
  EXPECT_EQ(Process("CREATE VIEW v AS SELECT * FROM [x].[x]", args),
            "CREATE VIEW [dbo].v AS SELECT * FROM [y].[x]");
  // A target holding a space, or characters that would end the quotes, is quoted safely.
  auto odd = Names({{"x", "new owner"}, {"z", "a]b"}, {"w", "p;q"}});
  // ForceDBO is still on, so the brackets expected here come from the characters in the target
  // names. A closing bracket inside a name is doubled, which turns a]b into [a]]b].
  args.MapNames = odd.get();
  EXPECT_EQ(Process("select 1 from x.t, z.t, w.t", args),
            "select 1 from [new owner].t, [a]]b].t, [p;q].t");
}

TEST(ProcessObjectV2Test, ForceDBOByObjectKind) {
  struct TCase {
    const char* Script;
    const char* Expected;
  };
  // A kind that lives in a schema gets [dbo] when its name has no owner; the others, such as a
  // database or an external data source, come back unchanged. So do a name that has an owner and a
  // CREATE with no name after it. Line breaks and repeated spaces are kept.
  const TCase cases[] = {
      {"CREATE PROCEDURE p AS SELECT 1", "CREATE PROCEDURE [dbo].p AS SELECT 1"},
      {"CREATE PROC s.p AS SELECT 1", "CREATE PROC s.p AS SELECT 1"},
      {"CREATE\r\nPROCEDURE p AS", "CREATE\r\nPROCEDURE [dbo].p AS"},
      {"CREATE   PROCEDURE p AS", "CREATE   PROCEDURE [dbo].p AS"},
      {"CREATE TRIGGER t ON DATABASE FOR DDL_TABLE_EVENTS AS SELECT 1",
       "CREATE TRIGGER t ON DATABASE FOR DDL_TABLE_EVENTS AS SELECT 1"},
      {"CREATE SCHEMA s AUTHORIZATION dbo", "CREATE SCHEMA s AUTHORIZATION dbo"},
      {"CREATE SCHEMA s CREATE TABLE t (a int)", "CREATE SCHEMA s CREATE TABLE t (a int)"},
      {"CREATE FUNCTION f(@a int) RETURNS int", "CREATE FUNCTION [dbo].f(@a int) RETURNS int"},
      // Kinds whose first word other kinds share are told apart by their following words.
      {"CREATE XML SCHEMA COLLECTION c AS N'<x/>'",
       "CREATE XML SCHEMA COLLECTION [dbo].c AS N'<x/>'"},
      {"CREATE EXTERNAL TABLE e (a int)", "CREATE EXTERNAL TABLE [dbo].e (a int)"},
      {"CREATE EXTERNAL DATA SOURCE d WITH (LOCATION = 'x')",
       "CREATE EXTERNAL DATA SOURCE d WITH (LOCATION = 'x')"},
      {"CREATE FULLTEXT INDEX ON t(a) KEY INDEX pk", "CREATE FULLTEXT INDEX ON t(a) KEY INDEX pk"},
      {"CREATE DATABASE d", "CREATE DATABASE d"},
      {"CREATE VIEW v", "CREATE VIEW [dbo].v"},
      {"CREATE VIEW", "CREATE VIEW"},
  };
  TNameMapArgs args;
  args.ForceDBO = true;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Script);
    EXPECT_EQ(Process(c.Script, args), c.Expected);
  }
}

TEST(ProcessObjectV2Test, IgnoreOwnerAndIgnoreAll) {
  TNameMapArgs args;
  args.IgnoreOwner = true;
  auto names = Names({{"s", "m"}});
  args.MapNames = names.get();
  // The created name loses every part before it, so db.s.v becomes v. Names in the body keep their
  // owner and go through the map, so s.t becomes [m].t.
  EXPECT_EQ(Process("CREATE VIEW db.s.v AS SELECT * FROM s.t", args),
            "CREATE VIEW v AS SELECT * FROM [m].t");

  TStringList schemas{"s"};
  args.SchemaList = &schemas;
  args.IgnoreAll = true;
  // An owner in the schema list is dropped in the body too, and this wins over the map, which
  // would have given m. The match ignores brackets and case, so db.[S].t becomes t, while o is not
  // listed and stays.
  EXPECT_EQ(Process("CREATE VIEW s.v AS SELECT * FROM db.[S].t JOIN o.u ON 1=1", args),
            "CREATE VIEW v AS SELECT * FROM t JOIN o.u ON 1=1");
  // IgnoreAll without IgnoreOwner, or without a schema list, does nothing of its own.
  args.IgnoreOwner = false;
  EXPECT_EQ(Process("CREATE VIEW s.v AS SELECT * FROM s.t", args),
            "CREATE VIEW [m].v AS SELECT * FROM [m].t");
  args.IgnoreOwner = true;
  // An empty list acts like none at all: the body goes back to being mapped and only the created
  // name loses its owner.
  TStringList empty;
  args.SchemaList = &empty;
  EXPECT_EQ(Process("CREATE VIEW s.v AS SELECT * FROM s.t", args),
            "CREATE VIEW v AS SELECT * FROM [m].t");
}

TEST(ProcessObjectV2Test, LiteralsAndCommentsAreNoNames) {
  TNameMapArgs args;
  args.IgnoreOwner = true;
  // The dots in 1.5 and 'a.b' separate no owner from a name, so the only change is s.t to t.
  EXPECT_EQ(Process("CREATE TABLE s.t (a decimal(5,2) DEFAULT 1.5, b varchar(9) DEFAULT 'a.b')",
                    args),
            "CREATE TABLE t (a decimal(5,2) DEFAULT 1.5, b varchar(9) DEFAULT 'a.b')");
  EXPECT_EQ(Process("CREATE VIEW s.v -- see s.t\r\nAS SELECT TRUE", args),
            "CREATE VIEW v -- see s.t\r\nAS SELECT TRUE");
}

TEST(ProcessObjectV2Test, TriggerOnGetsTheExpectedOwner) {
  TNameMapArgs args;
  // The owner may come with its brackets. They are not doubled in the result, and the map further
  // down still finds it under the plain name sales.
  args.ExpectedOwner = "[sales]";
  EXPECT_EQ(Process("CREATE TRIGGER tr ON t AFTER INSERT AS SELECT 1", args),
            "CREATE TRIGGER tr ON [sales].t AFTER INSERT AS SELECT 1");
  // DATABASE after ON is a keyword and not a table, so it gets no owner.
  EXPECT_EQ(Process("CREATE TRIGGER tr ON DATABASE FOR DROP_TABLE AS SELECT 1", args),
            "CREATE TRIGGER tr ON DATABASE FOR DROP_TABLE AS SELECT 1");
  // A table that already has an owner keeps it; the expected owner only fills a gap.
  EXPECT_EQ(Process("CREATE TRIGGER tr ON x.t AFTER INSERT AS SELECT 1", args),
            "CREATE TRIGGER tr ON x.t AFTER INSERT AS SELECT 1");
  // The expected owner goes through the owner map, and never ends its quotes early.
  auto names = Names({{"sales", "east"}});
  args.MapNames = names.get();
  EXPECT_EQ(Process("CREATE TRIGGER tr ON t AFTER INSERT AS SELECT 1", args),
            "CREATE TRIGGER tr ON [east].t AFTER INSERT AS SELECT 1");
  args.MapNames = nullptr;
  args.ExpectedOwner = "a]b";
  EXPECT_EQ(Process("CREATE TRIGGER tr ON\r\n  t AFTER INSERT AS SELECT 1", args),
            "CREATE TRIGGER tr ON\r\n  [a]]b].t AFTER INSERT AS SELECT 1");
  // IgnoreOwner wins over the expected owner, so the table stays bare even though ExpectedOwner is
  // still set.
  args.IgnoreOwner = true;
  EXPECT_EQ(Process("CREATE TRIGGER tr ON t AFTER INSERT AS SELECT 1", args),
            "CREATE TRIGGER tr ON t AFTER INSERT AS SELECT 1");
}

TEST(ProcessObjectV2Test, StripElementsRemovesReplicationClausesBeforeTheBody) {
  TNameMapArgs args;
  args.StripElements = 1;
  // The clause goes together with one of the spaces around it. The same words in the literal stay,
  // as they come after the AS that starts the body.
  EXPECT_EQ(Process("CREATE TRIGGER tr ON t AFTER INSERT NOT FOR REPLICATION AS "
                    "SELECT 'not for replication'",
                    args),
            "CREATE TRIGGER tr ON t AFTER INSERT AS SELECT 'not for replication'");
  args.StripElements = 0;
  EXPECT_EQ(Process("CREATE TRIGGER tr ON t AFTER INSERT NOT FOR REPLICATION AS SELECT 1", args),
            "CREATE TRIGGER tr ON t AFTER INSERT NOT FOR REPLICATION AS SELECT 1");
}

TEST(ProcessObjectV2Test, WithOptionsDoNotStartTheBody) {
  TNameMapArgs args;
  args.IgnoreOwner = true;
  // The first AS belongs to EXECUTE AS OWNER, and the body starts at the second. Both must come
  // through, with only the created name changed.
  EXPECT_EQ(Process("CREATE PROCEDURE s.p WITH EXECUTE AS OWNER AS SELECT * FROM s.t", args),
            "CREATE PROCEDURE p WITH EXECUTE AS OWNER AS SELECT * FROM s.t");
  EXPECT_EQ(Process("CREATE VIEW s.v WITH ENCRYPTION AS SELECT * FROM s.t", args),
            "CREATE VIEW v WITH ENCRYPTION AS SELECT * FROM s.t");
  // A line comment among the options keeps its line break.
  EXPECT_EQ(Process("CREATE VIEW s.v WITH -- hide\r\nENCRYPTION AS SELECT 1", args),
            "CREATE VIEW v WITH -- hide\r\nENCRYPTION AS SELECT 1");
}

TEST(ProcessObjectV2Test, MySQLAndOracleQuotes) {
  auto names = Names({{"src", "dst"}});
  TNameMapArgs args;
  args.LangFrom = TProcessStyle::psMySQL;
  args.MapNames = names.get();
  // Only the first part of a name is an owner, so in the three-part column name src changes while
  // t and a stay.
  EXPECT_EQ(Process("CREATE VIEW `src`.`v` AS select `src`.`t`.`a` from `src`.`t`", args),
            "CREATE VIEW `dst`.`v` AS select `dst`.`t`.`a` from `dst`.`t`");
  args.LangFrom = TProcessStyle::psOracle;
  // Both "SRC" and the bare src match the map entry src, so case does not matter. The target is
  // written as the map spells it and in double quotes, even where the source had none.
  EXPECT_EQ(Process("CREATE VIEW \"SRC\".\"V\" AS SELECT 1 FROM src.t", args),
            "CREATE VIEW \"dst\".\"V\" AS SELECT 1 FROM \"dst\".t");
  // PostgreSQL names are double-quoted like Oracle's.
  args.LangFrom = TProcessStyle::psPG;
  EXPECT_EQ(Process("CREATE VIEW src.v AS SELECT 'src.t' FROM \"src\".t", args),
            "CREATE VIEW \"dst\".v AS SELECT 'src.t' FROM \"dst\".t");
}

TEST(ProcessObjectV2Test, ManyWordsThatStartNoKindAreCopiedWithoutRecursion) {
  std::string text = "CREATE ";
  // EXTERNAL can begin a longer kind, so each word makes the parser look at the next one. A nested
  // call per word would go 100000 levels deep and could exhaust the stack.
  for (int i = 0; i < 100000; ++i)
    text += "EXTERNAL ";
  TNameMapArgs args;
  args.ForceDBO = true;
  EXPECT_EQ(Process(text, args), text);
}

TEST(ProcessObjectV2Test, BadInputIsCopiedWhole) {
  // Each text breaks off or is unbalanced: an open parenthesis, literal, bracket or comment, a
  // missing name, or closing parentheses with no opening. With default arguments nothing is to be
  // changed, so the end of the text must not be lost.
  const char* texts[] = {"CREATE VIEW v AS SELECT (((", "CREATE VIEW v AS SELECT 'open",
                         "CREATE PROCEDURE", "x.", "[a.b", "CREATE VIEW v AS /* never closed",
                         ")))", "CREATE TRIGGER t ON"};
  TNameMapArgs args;
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Process(text, args), text);
  }
}

} // namespace
} // namespace orv
