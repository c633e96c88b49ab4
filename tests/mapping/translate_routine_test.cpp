// Routine bodies, control flow and trigger headers: the cases the golden fixtures do not show
// on their own.

#include "mapping/map_parser.h"
#include "mapping/concat_pipes.h"
#include "mapping/data_map_list.h"
#include "mapping/routine_text.h"

#include "core/string_list.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

std::string Translate(const std::string& Script, TProcessStyle From, TProcessStyle To) {
  TMapParser parser;
  return parser.CvtSrcToTgtDef(Script, From, To, nullptr, nullptr);
}

constexpr TProcessStyle kSs = TProcessStyle::psSQLServer;
constexpr TProcessStyle kMy = TProcessStyle::psMySQL;

TEST(TranslateRoutineTest, NationalPrefixesGoOnlyWhereALiteralStarts) {
  struct TCase {
    const char* Text;
    const char* Expected;
  } cases[] = {
      {"SELECT N'abc'", "SELECT 'abc'"},
      {"x = N'a', (N\"b\")", "x = 'a', (\"b\")"},
      {"SELECT 'N''x', 'in N''y'", "SELECT 'N''x', 'in N''y'"},
      {"SELECT xN'a'", "SELECT xN'a'"},
      {"N'first'", "'first'"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(DropNationalPrefixes(c.Text), c.Expected) << c.Text;
}

TEST(TranslateRoutineTest, StatementEndsGoBeforeBlockEndsOnly) {
  struct TCase {
    std::string Text;
    std::string Expected;
  } cases[] = {
      {"SELECT 1\r\n", "SELECT 1;\r\n"},
      {"SELECT 1;\r\n", "SELECT 1;\r\n"},
      {"IF x THEN\r\n", "IF x THEN\r\n"},
      {"WHILE x DO ", "WHILE x DO "},
      {"", ""},
      {"SET a = b_then\r\n", "SET a = b_then;\r\n"},
  };
  for (TCase& c : cases) {
    EndStatementBefore(c.Text, c.Text.size());
    EXPECT_EQ(c.Text, c.Expected);
  }
}

// A name after INTO, FROM, UPDATE, ... is an object, never a call; the word after a quoted
// object name is in no such place and is rewritten as usual.
TEST(TranslateRoutineTest, CallsAfterAQuotedTableNameAreRewritten) {
  struct TCase {
    const char* Body;
    const char* Expected;
  } cases[] = {
      {"UPDATE [t] SET x = ISNULL(x, 0)", "UPDATE `t` SET x = IFNULL(x, 0);"},
      {"SELECT a FROM [t] WHERE LEN(a) > 1", "SELECT a FROM `t` WHERE CHAR_LENGTH(a) > 1;"},
      {"INSERT INTO log (id) SELECT LEN(a) FROM [t]",
       "INSERT INTO log (id) SELECT CHAR_LENGTH(a) FROM `t`;"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Body);
    const std::string out =
        Translate(std::string("CREATE PROCEDURE p AS\r\nBEGIN\r\n") + c.Body + "\r\nEND", kSs, kMy);
    EXPECT_EQ(out, std::string("CREATE PROCEDURE p() BEGIN\r\n") + c.Expected + "\r\nEND");
  }
}

// A SQL Server procedure without parameters gets MySQL's empty list before the line break that
// ends its header, whatever that break is, and not before an earlier one.
TEST(TranslateRoutineTest, EmptyParameterListGoesBeforeTheBreakThatEndsTheHeader) {
  struct TCase {
    const char* Break;
    const char* Expected;
  } cases[] = {
      {"\r\n", "CREATE PROCEDURE dbo.p()\r\nBEGIN\r\n"},
      {"\n", "CREATE PROCEDURE dbo.p()\r\nBEGIN\r\n"},
      {"\r", "CREATE PROCEDURE dbo.p()\rBEGIN\r\n"},
      {"\r\n\r\n", "CREATE PROCEDURE dbo.p\r\n()\r\nBEGIN\r\n"},
      {"  ", "CREATE PROCEDURE dbo.p()\r\nBEGIN\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.Break)));
    const std::string out =
        Translate(std::string("CREATE PROCEDURE dbo.p") + c.Break + "AS\r\nSELECT 1 FROM t", kSs, kMy);
    EXPECT_EQ(out, std::string(c.Expected) + "SELECT 1 FROM t;\r\nEND\r\n");
  }
}

// A comment that ends the header's line, or stands on a line of its own below it, keeps its
// text: the empty list goes right after the name, not into the comment, where MySQL would not
// see it. A parenthesis in such a comment opens no list.
TEST(TranslateRoutineTest, EmptyParameterListGoesAfterTheNameWhenACommentEndsTheHeader) {
  struct TCase {
    const char* Header;
    const char* Comment;
  } cases[] = {
      {"CREATE PROCEDURE dbo.p -- the (old) one\r\n", "-- the (old) one"},
      {"CREATE PROCEDURE dbo.p\r\n-- a note\r\n", "-- a note"},
      {"CREATE PROCEDURE dbo.p /* a note */\r\n", "/* a note */"},
      {"CREATE PROCEDURE [dbo].[p] -- its own\r\n", "-- its own"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Header);
    const std::string out = Translate(std::string(c.Header) + "AS\r\nSELECT 1 FROM t", kSs, kMy);
    const size_t list = out.find("()");
    ASSERT_NE(list, std::string::npos) << out;
    EXPECT_EQ(out.find("()", list + 2), std::string::npos) << out;
    const size_t comment = out.find(c.Comment);
    ASSERT_NE(comment, std::string::npos) << out;
    EXPECT_LT(list, comment) << out;
    ASSERT_GT(list, 0u);
    EXPECT_NE(std::string("p`]\"").find(out[list - 1]), std::string::npos) << "right after the name\n" << out;
    EXPECT_NE(out.find("BEGIN\r\n"), std::string::npos) << out;
  }
}

TEST(TranslateRoutineTest, NestedIfInsideAWhileBlockDoesNotCloseTheLoop) {
  const std::string out = Translate("CREATE PROCEDURE p AS\r\nBEGIN\r\n  WHILE @i < 3\r\n  BEGIN\r\n"
                                    "    IF @i = 1\r\n      SET @i = 2\r\n    SET @i = @i + 1\r\n"
                                    "  END\r\nEND",
                                    kSs, kMy);
  EXPECT_EQ(out, "CREATE PROCEDURE p() BEGIN\r\n  WHILE at_i < 3 DO\r\n    IF at_i = 1 THEN\r\n"
                 "SET at_i = 2;\r\nEND IF;\r\n    SET at_i = at_i + 1;\r\n  END WHILE;\r\nEND");
}

TEST(TranslateRoutineTest, IfExistsEndsTheMySQLFlowBlockAtExists) {
  const std::string out =
      Translate("CREATE PROCEDURE p() BEGIN IF EXISTS (SELECT 1 FROM t) THEN SELECT 2; END IF; END",
                kMy, TProcessStyle::psSQLServer);
  EXPECT_NE(out.find("IF EXISTS (SELECT 1 FROM t)"), std::string::npos) << out;
}

TEST(TranslateRoutineTest, SetVariableKeepsSetAndOptionsBecomeComments) {
  const std::string out = Translate(
      "CREATE PROCEDURE p AS\r\nSET XACT_ABORT ON\r\nSET @n = 1\r\nSELECT @n", kSs, kMy);
  EXPECT_NE(out.find("\r\n-- SET XACT_ABORT ON\r\nSET at_n = 1"), std::string::npos) << out;
}

TEST(TranslateRoutineTest, TriggerHeadersThatCannotBeReadAreRemarksNotDefinitions) {
  struct TCase {
    const char* Script;
    const char* Remark;
  } cases[] = {
      {"CREATE TRIGGER t ON x AS BEGIN SELECT 1 END",
       "Trigger t: Trigger Header in MappingParser2 must have EventText, likely trapped unknown "
       "item"},
      {"CREATE TRIGGER t ON x WITH EXECUTE OWNER FOR INSERT AS SELECT 1",
       "Trigger t: Unexpected EXECUTE without the AS"},
      {"CREATE TRIGGER t ON x FOR INSERT", "the trigger header has no AS: nothing was translated"},
  };
  for (const TCase& c : cases) {
    TMapParser parser;
    EXPECT_EQ(parser.CvtSrcToTgtDef(c.Script, kSs, kMy, nullptr, nullptr), "") << c.Script;
    ASSERT_EQ(parser.Remarks().size(), 1u) << c.Script;
    EXPECT_EQ(parser.Remarks()[0], c.Remark);
  }
}

// The transition tables of a SQL Server trigger body become MySQL's row references: through
// their aliases (with or without AS, bracketed or not), through their own names, and their
// FROM clause goes where nothing but a clause end or a join follows it.
TEST(TranslateRoutineTest, TransitionTablesBecomeRowReferences) {
  struct TCase {
    const char* Body;
    const char* Expected;
  } cases[] = {
      {"UPDATE s SET n = d.qty FROM deleted d WHERE s.id = d.id",
       "UPDATE s SET n = OLD.qty  WHERE s.id = OLD.id;"},
      {"SELECT [x].id FROM INSERTED AS [x];", "SELECT NEW.id ;"},
      {"SELECT x.id FROM inserted AS [x]", "SELECT NEW.id ;"},
      {"SELECT inserted.a, deleted .b FROM inserted", "SELECT NEW.a, OLD.b ;"},
      // WHERE is no alias; a join keeps the rest of its clause.
      {"SELECT inserted.a FROM inserted WHERE inserted.a > 1", "SELECT NEW.a  WHERE NEW.a > 1;"},
      {"SELECT i.a FROM inserted i JOIN t ON t.id = i.id", "SELECT NEW.a  JOIN t ON t.id = NEW.id;"},
      // A longer name that merely ends in an alias is not the alias.
      {"SELECT xi.a, i.a FROM inserted i, xi", "SELECT xi.a, NEW.a FROM inserted i, xi;"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Body);
    const std::string out =
        Translate(std::string("CREATE TRIGGER t ON x AFTER INSERT AS\r\n") + c.Body, kSs, kMy);
    const std::string head = "FOR EACH ROW\r\nBEGIN\r\n";
    const size_t at = out.find(head);
    ASSERT_NE(at, std::string::npos) << out;
    std::string body = out.substr(at + head.size());
    ASSERT_GE(body.size(), 5u) << out;
    body = body.substr(0, body.size() - 5); // "\r\nEND"
    EXPECT_EQ(body, c.Expected);
  }
}

// Every direction but SQL Server to MySQL gives no definition: the remark names both dialects
// and carries the source's lines, each commented out.
TEST(TranslateRoutineTest, OtherDirectionsGiveTheSourceAsARemark) {
  struct TCase {
    TProcessStyle From, To;
    const char* Names;
  } cases[] = {
      {kSs, TProcessStyle::psOracle, "SQL Server to Oracle"},
      {kMy, kSs, "MySQL to SQL Server"},
      {TProcessStyle::psOracle, kMy, "Oracle to MySQL"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Names);
    TMapParser parser;
    EXPECT_EQ(parser.CvtSrcToTgtDef("CREATE TRIGGER t ON x AFTER INSERT AS\r\nSELECT 1\r\n",
                                    c.From, c.To, nullptr, nullptr),
              "");
    ASSERT_EQ(parser.Remarks().size(), 1u);
    EXPECT_EQ(parser.Remarks()[0],
              std::string("Automatic ") + c.Names +
                  " trigger conversion is not implemented yet. Original definition below for "
                  "manual conversion:\r\n-- CREATE TRIGGER t ON x AFTER INSERT AS\r\n-- SELECT 1");
  }
}

TEST(TranslateRoutineTest, InsteadOfTriggersAreTranslatedWithARemark) {
  TMapParser parser;
  const std::string out = parser.CvtSrcToTgtDef(
      "CREATE TRIGGER t ON v INSTEAD OF INSERT AS BEGIN INSERT INTO x SELECT id FROM inserted END",
      kSs, kMy, nullptr, nullptr);
  EXPECT_NE(out.find("TRIGGER t INSTEAD OF INSERT ON v"), std::string::npos) << out;
  ASSERT_EQ(parser.Remarks().size(), 1u);
  EXPECT_EQ(parser.Remarks()[0], "MySQL has no INSTEAD OF triggers: t needs manual conversion");
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST(ConcatPipesTest, ChainsBecomeConcatCalls) {
  struct TCase {
    const char* Text;
    const char* Expected;
  } cases[] = {
      {"SELECT a || ' ' || b AS n FROM t", "SELECT CONCAT(a, ' ', b) AS n FROM t"},
      {"SELECT upper(a) || b, c FROM t", "SELECT CONCAT(upper(a), b), c FROM t"},
      {"SELECT (a || b) || c FROM t", "SELECT CONCAT((CONCAT(a, b)), c) FROM t"},
      {"SELECT f(x, a || b) FROM t", "SELECT f(x, CONCAT(a, b)) FROM t"},
      {"WHERE a || b = 'ab' AND c", "WHERE CONCAT(a, b) = 'ab' AND c"},
      {"SELECT 'a||b', \"x||y\" -- c || d\n FROM t", "SELECT 'a||b', \"x||y\" -- c || d\n FROM t"},
      {"SELECT t.a||t.b FROM t", "SELECT CONCAT(t.a, t.b) FROM t"},
      {"SELECT a ||", "SELECT CONCAT(a, )"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ConcatPipesToMySQL(c.Text), c.Expected) << c.Text;
}

// FOR REPLICATION and NOT FOR REPLICATION leave a SQL Server procedure's header, wherever its
// parameters end: a NOT left in the last parameter ("int NOT") is refused by the target.
TEST(TranslateRoutineTest, ReplicationClausesLeaveTheProcedureHeader) {
  struct TCase {
    const char* Script;
    TProcessStyle To;
    const char* Expected;
  } cases[] = {
      {"CREATE PROCEDURE dbo.p @a int NOT FOR REPLICATION AS SELECT @a", kMy,
       "CREATE PROCEDURE dbo.p(at_a int(11))\r\nBEGIN\r\nSELECT at_a;\r\nEND\r\n"},
      {"CREATE PROCEDURE dbo.p @a int NOT FOR REPLICATION AS SELECT @a", TProcessStyle::psOracle,
       "CREATE PROCEDURE dbo.p (at_a number) AS\r\nBEGIN\r\nSELECT at_a\r\nEND\r\n"},
      {"CREATE PROCEDURE dbo.p @a int\r\nNOT FOR REPLICATION\r\nAS\r\nSELECT @a",
       TProcessStyle::psOracle,
       "CREATE PROCEDURE dbo.p (at_a number)\r\nAS\r\nBEGIN\r\nSELECT at_a\r\nEND\r\n"},
      {"CREATE PROCEDURE dbo.p (@a int) NOT FOR REPLICATION AS SELECT @a", kMy,
       "CREATE PROCEDURE dbo.p(at_a int(11))\r\nBEGIN\r\nSELECT at_a;\r\nEND\r\n"},
      {"CREATE PROCEDURE dbo.p @a int FOR REPLICATION AS SELECT @a", kMy,
       "CREATE PROCEDURE dbo.p(at_a int(11))\r\nBEGIN\r\nSELECT at_a;\r\nEND\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Script);
    const std::string out = Translate(c.Script, kSs, c.To);
    EXPECT_EQ(out.find("NOT)"), std::string::npos) << out;
    EXPECT_EQ(out.find("REPLICATION"), std::string::npos) << out;
    EXPECT_EQ(out, c.Expected);
  }
}

// A table-valued function keeps its table definition up to AS and says that the target has no
// such function.
TEST(TranslateRoutineTest, TableValuedFunctionHeadersCopyTheirTableAndSaySo) {
  const char* multi = "CREATE FUNCTION dbo.f(@a int) RETURNS @t TABLE (id int, name varchar(10)) "
                      "AS BEGIN INSERT @t SELECT @a, 'x' RETURN END";
  const char* inline_fn = "CREATE FUNCTION dbo.g(@a int) RETURNS TABLE AS RETURN (SELECT @a AS id)";
  for (TProcessStyle to : {kMy, TProcessStyle::psOracle}) {
    SCOPED_TRACE(EnumName(to));
    TMapParser parser;
    const std::string out = parser.CvtSrcToTgtDef(multi, kSs, to, nullptr, nullptr);
    EXPECT_NE(out.find("RETURNS at_t TABLE (id int, name varchar(10))"), std::string::npos) << out;
    ASSERT_EQ(parser.Remarks().size(), 1u);
    EXPECT_EQ(parser.Remarks()[0],
              std::string(to == kMy ? "MySQL" : "Oracle") +
                  " has no table-valued functions: the function was carried over as written and "
                  "needs manual conversion");
    TMapParser second;
    const std::string inline_out = second.CvtSrcToTgtDef(inline_fn, kSs, to, nullptr, nullptr);
    EXPECT_NE(inline_out.find("RETURNS TABLE"), std::string::npos) << inline_out;
    EXPECT_EQ(second.Remarks().size(), 1u);
  }
  TMapParser scalar;
  scalar.CvtSrcToTgtDef("CREATE FUNCTION dbo.h(@a int) RETURNS int AS BEGIN RETURN @a END", kSs,
                        kMy, nullptr, nullptr);
  EXPECT_TRUE(scalar.Remarks().empty());
}

// A CASE ends at its own END: a BEGIN ... END nested in it does not close it.
TEST(TranslateRoutineTest, CaseEndsAtItsOwnEndPastANestedBlock) {
  const std::string out =
      Translate("CREATE PROCEDURE p AS\r\nSELECT CASE WHEN @a = 1 THEN BEGIN 1 END ELSE 2 END AS x\r\n"
                "SELECT 3",
                kSs, kMy);
  EXPECT_NE(out.find("CASE WHEN at_a = 1 THEN BEGIN 1 END ELSE 2 END AS x;"), std::string::npos)
      << out;
  EXPECT_NE(out.find("SELECT 3;"), std::string::npos) << out;
}

// Loops and flow blocks in each direction: MySQL's DO / THEN become BEGIN and END WHILE / END IF
// become END for SQL Server; a SQL Server loop keeps BEGIN and END and gets no DO for Oracle;
// REPEAT ... UNTIL ... END REPEAT in a SQL Server body is written as MySQL takes it.
TEST(TranslateRoutineTest, FlowBlocksBetweenTheDialects) {
  const std::string to_ss = Translate(
      "CREATE PROCEDURE p(IN n INT)\nSQL SECURITY DEFINER\nBEGIN\n  WHILE n > 0 DO\n    SET n = n - 1;\n"
      "  END WHILE;\n  IF n = 0 THEN SELECT 1; END IF;\nEND",
      kMy, kSs);
  EXPECT_EQ(to_ss, "CREATE PROCEDURE p @n int\r\n AS\r\nBEGIN\r\n  WHILE @n > 0 \r\nBEGIN\r\n"
                   "    SET @n = @n - 1;\r\n  END;\r\n\r\n  IF @n = 0 \r\nBEGIN\r\nSELECT 1; END;\r\n\r\nEND");
  EXPECT_EQ(to_ss.find("DO"), std::string::npos);
  EXPECT_EQ(to_ss.find("END WHILE"), std::string::npos);
  EXPECT_EQ(to_ss.find("END IF"), std::string::npos);

  EXPECT_EQ(Translate("CREATE PROCEDURE p AS\r\nWHILE @i < 10\r\nBEGIN\r\n  SET @i = @i + 1\r\nEND", kSs,
                      TProcessStyle::psOracle),
            "CREATE PROCEDURE p AS\r\nBEGIN\r\nWHILE at_i < 10\r\nBEGIN\r\n  SET at_i = at_i + 1\r\nEND\r\nEND\r\n");

  EXPECT_EQ(Translate("CREATE PROCEDURE p AS\r\nBEGIN\r\nREPEAT SET @i = @i + 1 UNTIL @i > 3 END REPEAT;\r\n"
                      "SELECT @i\r\nEND",
                      kSs, kMy),
            "CREATE PROCEDURE p() BEGIN\r\nREPEAT SET at_i = at_i + 1 UNTIL at_i > 3 END REPEAT;\r\n"
            "SELECT at_i;\r\nEND");
}

// A MySQL function's RETURNS type goes through the data-type map whole, with its size: T-SQL
// reads no display width (int(11)), and a size the target type keeps stays.
TEST(TranslateRoutineTest, AMySQLReturnTypeTakesTheTargetsTypeWithItsSize) {
  TDataMapList map(TProcessStyle::psDefault);
  map.MapfromResource("", TDataMapType::fmtMYSS);
  struct TCase {
    const char* Returns;
    const char* Written;
  };
  const TCase cases[] = {
      {"int(11)", "RETURNS int\r\n"},
      {"INT(10) UNSIGNED", "RETURNS bigint\r\n"},
      {"varchar(20)", "RETURNS varchar(20)\r\n"},
      {"decimal(10,2)", "RETURNS decimal(10,2)\r\n"},
      {"int", "RETURNS int\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Returns);
    TMapParser parser;
    parser.SetDataMapList(&map);
    const std::string out =
        parser.CvtSrcToTgtDef(std::string("CREATE FUNCTION f(a int) RETURNS ") + c.Returns + "\r\nRETURN a + 1",
                              kMy, kSs, nullptr, nullptr);
    EXPECT_NE(out.find(c.Written), std::string::npos) << out;
    EXPECT_EQ(out.find("(11)"), std::string::npos) << out;
  }
}


// Names written without quotes lose an owner of the schema list for MySQL as quoted ones do,
// in a view's FROM, a routine's calls and statements; other dotted names (aliases, owners not
// in the list, other targets) stay as written.
TEST(TranslateRoutineTest, UnquotedOwnersOfTheSchemaListAreDroppedForMySQL) {
  TStringList owners{"dbo"};
  struct TCase {
    std::string Script;
    TProcessStyle To;
    std::string Present;
    std::string Absent;
  };
  const TCase cases[] = {
      {"CREATE VIEW v AS\r\nSELECT i.id FROM dbo.items i JOIN sales.t s ON s.id = i.id", kMy,
       "FROM items i JOIN sales.t s ON s.id = i.id", "dbo."},
      {"CREATE PROCEDURE dbo.p @a INT AS\r\nBEGIN\r\n  SET @a = dbo.f(@a);\r\n  "
       "UPDATE dbo.t SET n = 1;\r\nEND",
       kMy, "SET at_a = f(at_a);", "dbo."},
      {"CREATE PROCEDURE dbo.p @a INT AS\r\nBEGIN\r\n  UPDATE dbo.t SET n = 1;\r\nEND", kMy,
       "UPDATE t SET n = 1;", "dbo."},
      {"CREATE VIEW v AS\r\nSELECT id FROM dbo.items", TProcessStyle::psOracle, "dbo.items", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Script);
    TMapParser parser;
    const std::string out = parser.CvtSrcToTgtDef(c.Script, kSs, c.To, nullptr, &owners);
    EXPECT_NE(out.find(c.Present), std::string::npos) << out;
    if (!c.Absent.empty()) {
      EXPECT_EQ(out.find(c.Absent), std::string::npos) << out;
    }
  }
  // Without a schema list nothing is dropped.
  EXPECT_NE(Translate("CREATE VIEW v AS\r\nSELECT id FROM dbo.items", kSs, kMy).find("dbo.items"),
            std::string::npos);
}

} // namespace
} // namespace orv
