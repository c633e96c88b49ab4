// The PostgreSQL script plan keeps statements in phase order, stably, and renders them joined
// by CR LF.

#include "script/postgres/pg_script_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

using P = TPostgreSQLScriptPhase;

// Flattens a plan to its statement texts in plan order, so one vector comparison checks order,
// count and text together.
std::vector<std::string> Texts(const TPostgreSQLScriptPlan& Plan) {
  std::vector<std::string> texts;
  for (int32_t statement_idx = 0; statement_idx < Plan.Count(); ++statement_idx)
    texts.push_back(Plan.GetStatement(statement_idx).SQL());
  return texts;
}

// The six adds are deliberately out of phase order: a table statement comes before a view drop and
// a schema, and the reviewed script comes before an event trigger drop.
TEST(PostgreSQLScriptPlanTest, KeepsPhaseOrderAndTheAddOrderWithinAPhase) {
  TPostgreSQLScriptPlan plan;
  plan.Add(P::pgspTables, "t1", "t1", "CREATE TABLE 1;");
  plan.Add(P::pgspDropViews, "v", "v", "DROP VIEW;");
  plan.Add(P::pgspTables, "t2", "t2.x", "CREATE TABLE 2;");
  plan.Add(P::pgspSchemas, "s", "s", "CREATE SCHEMA;");
  plan.Add(P::pgspReviewedScript, "r", "r", "REVIEWED;");
  plan.Add(P::pgspDropEventTriggers, "e", "e", "DROP EVENT TRIGGER;");
  // The sort has to be stable: t1 and t2 share a phase and were added with a view drop between
  // them, and t1 still comes first.
  EXPECT_EQ(Texts(plan), (std::vector<std::string>{"DROP EVENT TRIGGER;", "DROP VIEW;",
                                                   "CREATE SCHEMA;", "CREATE TABLE 1;",
                                                   "CREATE TABLE 2;", "REVIEWED;"}));
  // Index 4 follows two drops, the schema and t1. The names must have moved together with their
  // text.
  const TPostgreSQLScriptStatement& second_table = plan.GetStatement(4);
  EXPECT_EQ(second_table.Phase(), P::pgspTables);
  EXPECT_EQ(second_table.RootObjectName(), "t2");
  EXPECT_EQ(second_table.ObjectName(), "t2.x");
}

TEST(PostgreSQLScriptPlanTest, RefusesBlankStatementsAndLeavesThePlanAlone) {
  TPostgreSQLScriptPlan plan;
  // This one accepted statement gives the count that each refusal below must leave at 1. Empty
  // names are no ground for refusal.
  plan.Add(P::pgspTables, "", "", "X;");
  // The last text is a control character and a space: characters below the space count as blank
  // too.
  for (const char* blank : {"", "   ", "\r\n\t", "\x01\x20"}) {
    SCOPED_TRACE(testing::PrintToString(blank));
    try {
      plan.Add(P::pgspTables, "t", "t", blank);
      ADD_FAILURE() << "no refusal";
    } catch (const EPostgreSQLScriptPlan& e) {
      EXPECT_STREQ(e.what(), "PostgreSQL script statement cannot be empty");
    }
    EXPECT_EQ(plan.Count(), 1);
  }
  // With one statement, index 1 is the first past the end.
  EXPECT_THROW(plan.GetStatement(1), std::out_of_range);
  EXPECT_THROW(plan.GetStatement(-1), std::out_of_range);
}

TEST(PostgreSQLScriptPlanTest, RendersStatementsUntouchedJoinedByOneLineBreak) {
  TPostgreSQLScriptPlan plan;
  EXPECT_EQ(plan.AsSQL(), "");
  // Leading blanks and the closing CR LF belong to the statement and must survive.
  plan.Add(P::pgspViews, "v", "v", "  CREATE VIEW v AS\r\nSELECT 1;\r\n");
  EXPECT_EQ(plan.AsSQL(), "  CREATE VIEW v AS\r\nSELECT 1;\r\n");
  plan.Add(P::pgspSchemas, "s", "s", "CREATE SCHEMA s;");
  // One CR LF stands between the statements and none is added after the last: the final one is the
  // view's own.
  EXPECT_EQ(plan.AsSQL(), "CREATE SCHEMA s;\r\n  CREATE VIEW v AS\r\nSELECT 1;\r\n");
}

} // namespace
} // namespace orv
