// SQL Server statements need no terminator, MySQL's need ";": every statement of a body
// translated into MySQL ends with exactly one, wherever its source had none.

#include "mapping/map_parser.h"
#include "mapping/routine_text.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

struct TBodyCase {
  const char* Body;     // the statements of a SQL Server procedure, lines ended by LF
  const char* Expected; // its MySQL body, lines ended by LF
};

std::string WithCrLf(const std::string& Text) {
  std::string out;
  for (char c : Text) {
    if (c == '\n')
      out += '\r';
    out += c;
  }
  return out;
}

std::string WithoutCr(const std::string& Text) {
  std::string out;
  for (char c : Text)
    if (c != '\r')
      out += c;
  return out;
}

// Each body translated inside BEGIN ... END of a procedure without parameters.
void ExpectBodies(const TBodyCase* Begin, const TBodyCase* End) {
  for (const TBodyCase* c = Begin; c != End; ++c) {
    SCOPED_TRACE(c->Body);
    TMapParser parser;
    const std::string out = parser.CvtSrcToTgtDef(
        WithCrLf(std::string("CREATE PROCEDURE p AS\nBEGIN\n") + c->Body + "\nEND"),
        TProcessStyle::psSQLServer, TProcessStyle::psMySQL, nullptr, nullptr);
    EXPECT_EQ(WithoutCr(out), std::string("CREATE PROCEDURE p() BEGIN\n") + c->Expected + "\nEND");
  }
}

template <size_t N> void ExpectBodies(const TBodyCase (&Cases)[N]) {
  ExpectBodies(Cases, Cases + N);
}

TEST(TranslateStatementEndTest, EveryStatementEndsWithOneSemicolon) {
  const TBodyCase cases[] = {
      {"SELECT 1\nSELECT 2", "SELECT 1;\nSELECT 2;"},
      {"SELECT 1;\nSELECT 2 ;", "SELECT 1;\nSELECT 2 ;"},
      {"SET @a = 1 SET @b = 2", "SET at_a = 1; SET at_b = 2;"},
      {"SELECT 'a;' -- done;\nSELECT 'SELECT' /* SELECT */",
       "SELECT 'a;'; -- done;\nSELECT 'SELECT'; /* SELECT */"},
      {"SELECT [x;]\nRETURN", "SELECT `x;`;\nRETURN;"},
      {"DELETE FROM t WHERE a = 1\nUPDATE t SET a = 2\nINSERT INTO t VALUES (3)",
       "DELETE FROM t WHERE a = 1;\nUPDATE t SET a = 2;\nINSERT INTO t VALUES (3);"},
  };
  ExpectBodies(cases);
}

// Words that begin statements elsewhere go on the statement they stand in.
TEST(TranslateStatementEndTest, StatementWordsInsideAStatementAddNone) {
  const TBodyCase cases[] = {
      {"INSERT INTO t (id) SELECT 1 UNION ALL SELECT 2\nSELECT 3",
       "INSERT INTO t (id) SELECT 1 UNION ALL SELECT 2;\nSELECT 3;"},
      {"INSERT INTO t VALUES (1) SELECT 2", "INSERT INTO t VALUES (1); SELECT 2;"},
      {"UPDATE t SET a = 1 WHERE b IN (SELECT b FROM u)\nSET @x = 1",
       "UPDATE t SET a = 1 WHERE b IN (SELECT b FROM u);\nSET at_x = 1;"},
      {"SELECT a FROM t ORDER BY a OFFSET 0 ROWS FETCH NEXT 5 ROWS ONLY\nSELECT 1",
       "SELECT a FROM t ORDER BY a OFFSET 0 ROWS FETCH NEXT 5 ROWS ONLY;\nSELECT 1;"},
      {"DROP TABLE IF EXISTS u\nSELECT 1", "DROP TABLE IF EXISTS u;\nSELECT 1;"},
      {"SELECT CASE WHEN @a = 1 THEN 'x' ELSE 'y' END AS c\nSELECT 2",
       "SELECT CASE WHEN at_a = 1 THEN 'x' ELSE 'y' END AS c;\nSELECT 2;"},
      {"MERGE t USING s ON t.id = s.id WHEN MATCHED THEN UPDATE SET t.a = s.a\n"
       "WHEN NOT MATCHED THEN INSERT (id) VALUES (s.id);\nSELECT 1",
       "MERGE t USING s ON t.id = s.id WHEN MATCHED THEN UPDATE SET t.a = s.a\n"
       "WHEN NOT MATCHED THEN INSERT (id) VALUES (s.id);\nSELECT 1;"},
      {"SELECT 1;\nWITH c AS (SELECT 1 AS a) SELECT a FROM c\nSELECT 2",
       "SELECT 1;\nWITH c AS (SELECT 1 AS a) SELECT a FROM c;\nSELECT 2;"},
  };
  ExpectBodies(cases);
}

// A branch of one statement ends where the next statement begins, on its line or later.
TEST(TranslateStatementEndTest, IfAndWhileBranchesEndWithTheirStatement) {
  const TBodyCase cases[] = {
      {"IF @a = 1\n  UPDATE t\n  SET b = 2\nSELECT 3",
       "IF at_a = 1 THEN\nUPDATE t\n  SET b = 2;\nEND IF;\nSELECT 3;"},
      {"IF @a = 1 SELECT 4 SELECT 5", "IF at_a = 1 THEN\nSELECT 4;\nEND IF;\nSELECT 5;"},
      {"IF @a = 1\nBEGIN\n  SELECT 1\nEND\nELSE\nBEGIN\n  SELECT 2\n  SELECT 3\nEND",
       "IF at_a = 1 THEN\n  SELECT 1;\nELSE\n  SELECT 2;\n  SELECT 3;\nEND IF;"},
      {"IF @a = 1 SELECT 'a' ELSE IF @a = 2 SELECT 'b' ELSE SELECT 'c'",
       "IF at_a = 1 THEN\nSELECT 'a';\nELSE\nIF at_a = 2 THEN\nSELECT 'b';\nELSE\nSELECT 'c';\n"
       "END IF;\nEND IF;"},
      {"WHILE @i < 3 SET @i = @i + 1\nSELECT @i",
       "WHILE at_i < 3 DO\nSET at_i = at_i + 1;\nEND WHILE;\nSELECT at_i;"},
      {"IF @a = 1 RETURN", "IF at_a = 1 THEN\nRETURN;\nEND IF;"},
      {"IF @a = 1 DROP TABLE IF EXISTS u", "IF at_a = 1 THEN\nDROP TABLE IF EXISTS u;\nEND IF;"},
  };
  ExpectBodies(cases);
}

// A condition ended at the first statement word even inside its brackets: IF EXISTS
// (SELECT ...) got its THEN after the bracket that opens the subquery.
TEST(TranslateStatementEndTest, ConditionWithASubqueryEndsAfterItsBrackets) {
  const TBodyCase cases[] = {
      {"IF EXISTS (SELECT 1 FROM t) SELECT 2",
       "IF EXISTS (SELECT 1 FROM t) THEN\nSELECT 2;\nEND IF;"},
      {"IF NOT EXISTS(SELECT 1 FROM t WHERE a = 1\n  AND b = 2)\nBEGIN\n  SELECT 4\nEND",
       "IF NOT EXISTS(SELECT 1 FROM t WHERE a = 1\n  AND b = 2) THEN\n  SELECT 4;\nEND IF;"},
      {"WHILE (SELECT COUNT(*) FROM t) < 3 INSERT INTO t VALUES (1)",
       "WHILE (SELECT COUNT(*) FROM t) < 3 DO\nINSERT INTO t VALUES (1);\nEND WHILE;"},
      {"IF @a = 1 TRUNCATE TABLE t", "IF at_a = 1 THEN\nTRUNCATE TABLE t;\nEND IF;"},
  };
  ExpectBodies(cases);
}

TEST(TranslateStatementEndTest, BlocksLabelsAndDeclarations) {
  const TBodyCase cases[] = {
      // A block inside the body is a statement of its own.
      {"BEGIN\n  SELECT 1\nEND\nSELECT 2", "BEGIN\n  SELECT 1;\nEND;\nSELECT 2;"},
      {"SELECT 1\nlbl:\nSELECT 2", "SELECT 1;\nlbl:\nSELECT 2;"},
      // Declarations move to the start of the body, their comments with them.
      {"SELECT 1\nDECLARE @x INT -- counter\nSET @x = 1",
       "DECLARE at_x int; -- counter\nSELECT 1;\nSET at_x = 1;"},
  };
  ExpectBodies(cases);
}

// A SET option became a comment up to the end of its line, taking a statement on the same
// line with it.
TEST(TranslateStatementEndTest, SetOptionKeepsTheStatementOnItsLine) {
  const TBodyCase cases[] = {
      {"SET NOCOUNT ON SELECT 1", "-- SET NOCOUNT ON\nSELECT 1;"},
      {"SET NOCOUNT ON SET XACT_ABORT ON\nSELECT 1",
       "-- SET NOCOUNT ON\n-- SET XACT_ABORT ON\nSELECT 1;"},
  };
  ExpectBodies(cases);
}

// With ";" after each statement, a trigger body of several statements without BEGIN would
// end the trigger at its first one, and the rest would run on their own at deployment.
TEST(TranslateStatementEndTest, TriggerBodyWithoutBeginGetsABlock) {
  TMapParser parser;
  const std::string out = parser.CvtSrcToTgtDef(
      WithCrLf("CREATE TRIGGER trg ON orders FOR INSERT AS\n"
               "INSERT INTO log (id) SELECT i.id FROM inserted i\n"
               "UPDATE stock SET n = n + 1"),
      TProcessStyle::psSQLServer, TProcessStyle::psMySQL, nullptr, nullptr);
  EXPECT_EQ(WithoutCr(out), "CREATE TRIGGER trg AFTER INSERT ON orders\nFOR EACH ROW\nBEGIN\n"
                            "INSERT INTO log (id) SELECT NEW.id ;\nUPDATE stock SET n = n + 1;\n"
                            "END");
}

TEST(TranslateStatementEndTest, EndStatementAtPassesCommentsStringsAndQuotedNames) {
  struct TCase {
    std::string Text;
    size_t From;
    size_t To;
    std::string Expected;
  } cases[] = {
      {"SELECT 1 -- c;", 0, std::string::npos, "SELECT 1; -- c;"},
      {"SELECT 1 /* ; */\r\n", 0, std::string::npos, "SELECT 1; /* ; */\r\n"},
      {"SELECT 'it''s;' ", 0, std::string::npos, "SELECT 'it''s;'; "},
      {"SELECT `a``;` ", 0, std::string::npos, "SELECT `a``;`; "},
      {"SELECT 1; -- c", 0, std::string::npos, "SELECT 1; -- c"},
      {"-- SET NOCOUNT ON\r\n", 0, std::string::npos, "-- SET NOCOUNT ON\r\n"},
      {"lbl:\r\n", 0, std::string::npos, "lbl:\r\n"},
      {"IF x THEN\r\n", 0, std::string::npos, "IF x THEN\r\n"},
      {"SELECT 1\r\nlbl:", 0, 10, "SELECT 1;\r\nlbl:"},
      {"x; SELECT 2", 3, std::string::npos, "x; SELECT 2;"},
      {"SELECT 'open", 0, std::string::npos, "SELECT 'open;"},
  };
  for (TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EndStatementAt(c.Text, c.From, c.To);
    EXPECT_EQ(c.Text, c.Expected);
  }
}

} // namespace
} // namespace orv
