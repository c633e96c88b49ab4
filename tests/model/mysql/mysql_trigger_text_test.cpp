// The guard a MariaDB data script puts around a trigger's body, and the statement SHOW CREATE
// TRIGGER gives cut where the body starts. What the server makes of them is proven on the test
// server (tests/datacompare/mysql_data_deploy_live_test.cpp); here, that every body form comes
// back whole from its guard and that only the guard is taken for one.

#include "model/mysql/mysql_trigger_text.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

TEST(MySQLTriggerGuard, EveryBodyFormComesBackWholeFromItsGuard) {
  const char* const bodies[] = {
      "SET NEW.a = NEW.a + 1",
      "SET NEW.a = 1 -- a comment that ends the body",
      "lbl: BEGIN IF NEW.id > 1 THEN LEAVE lbl; END IF; SET NEW.b = 'END IF'; END lbl",
      "BEGIN\r\n  INSERT INTO audit VALUES ('; END IF');\r\nEND",
      "IF NEW.a IS NULL THEN\nSET NEW.a = 0;\nEND IF",
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    const std::string guarded = GuardedTriggerBody(body);
    EXPECT_NE(std::string::npos, guarded.find(kTriggerGuardVariable));
    EXPECT_EQ(body, UnguardedTriggerBody(guarded).value_or("<not guarded>"));
    // The plain client sends the script's lines as the file has them: "\r\n" too.
    std::string crlf = guarded;
    crlf.replace(crlf.find('\n'), 1, "\r\n");
    crlf.replace(crlf.rfind('\n'), 1, "\r\n");
    EXPECT_EQ(body, UnguardedTriggerBody(crlf).value_or("<not guarded>"));
  }
  // A body of the user's own that looks like one is not taken for it.
  for (const char* body : {"SET NEW.a = 1", "IF @larch_data_deployment IS NULL THEN SET NEW.a = 1; END IF",
                           "IF @larch_data_deployment IS NULL THEN\nSET NEW.a = 1; END IF", ""})
    EXPECT_FALSE(UnguardedTriggerBody(body)) << body;
}

TEST(MySQLTriggerStatement, CutsWhereTheBodyStartsAndDropsTheOrderingClause) {
  struct TCase {
    const char* Statement;
    const char* Head;
    const char* Blank;
    const char* Body;
  };
  const TCase cases[] = {
      {"CREATE DEFINER=`u`@`h` trigger t1 before insert on t for each row     set @a = 1",
       "CREATE DEFINER=`u`@`h` trigger t1 before insert on t for each row", "     ", "set @a = 1"},
      {"CREATE DEFINER=`u`@`h` TRIGGER t2 BEFORE INSERT ON t FOR EACH ROW PRECEDES `t 1`\nBEGIN END",
       "CREATE DEFINER=`u`@`h` TRIGGER t2 BEFORE INSERT ON t FOR EACH ROW", "\n", "BEGIN END"},
      {"CREATE TRIGGER `for each row` BEFORE DELETE ON `x` FOR  EACH\nROW follows t3 SET @b = 'FOR EACH ROW'",
       "CREATE TRIGGER `for each row` BEFORE DELETE ON `x` FOR  EACH\nROW", " ", "SET @b = 'FOR EACH ROW'"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Statement);
    const auto parts = SplitTriggerStatement(c.Statement);
    ASSERT_TRUE(parts);
    EXPECT_EQ(c.Head, parts->Head);
    EXPECT_EQ(c.Blank, parts->Blank);
    EXPECT_EQ(c.Body, parts->Body);
  }
  EXPECT_FALSE(SplitTriggerStatement("CREATE TRIGGER t BEFORE INSERT ON t FOR EACH ROW"));
  EXPECT_FALSE(SplitTriggerStatement("SELECT 'FOR EACH ROW x'"));
}

// What a replacement of a trigger makes of the head the server kept: a head that names a
// database is not replayed (run on a copy under another name it would change the original's
// trigger), and the IF NOT EXISTS CREATE OR REPLACE refuses goes.
TEST(MySQLTriggerStatement, AHeadIsReplayedOnlyForTheDatabaseTheScriptRunsIn) {
  EXPECT_FALSE(TriggerHeadNamesADatabase("CREATE DEFINER=`u`@`10.0.0.1` TRIGGER `a.b` BEFORE INSERT ON `t.x` "
                                         "FOR EACH ROW"));
  EXPECT_TRUE(TriggerHeadNamesADatabase("CREATE DEFINER=`u`@`h` TRIGGER shop.tr BEFORE INSERT ON t FOR EACH ROW"));
  EXPECT_TRUE(TriggerHeadNamesADatabase("CREATE DEFINER=`u`@`h` TRIGGER tr BEFORE INSERT ON `shop` . `t` FOR EACH "
                                        "ROW"));
  const std::pair<const char*, const char*> cases[] = {
      {"DEFINER=`u`@`h` trigger if  not exists tr before insert on t for each row",
       "DEFINER=`u`@`h` trigger tr before insert on t for each row"},
      {"DEFINER=`u`@`h` TRIGGER `if not exists` BEFORE INSERT ON t FOR EACH ROW",
       "DEFINER=`u`@`h` TRIGGER `if not exists` BEFORE INSERT ON t FOR EACH ROW"},
      {"DEFINER=`trigger if not exists`@`h` TRIGGER tr BEFORE INSERT ON t FOR EACH ROW",
       "DEFINER=`trigger if not exists`@`h` TRIGGER tr BEFORE INSERT ON t FOR EACH ROW"},
  };
  for (const auto& [head, expected] : cases)
    EXPECT_EQ(expected, TriggerHeadWithoutIfNotExists(head)) << head;
}

} // namespace
} // namespace orv
