// The whole-schema drop plan of a PostgreSQL model: everything dropped, dependents first, no
// CASCADE.

#include "script/postgres/pg_drop_plan.h"

#include "pg_plan_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orv {
namespace {

using PostgreSQL::ScriptPlan::BuildSchemaDropPlan;
using test::Outcome;
using test::PlanLines;
using ::testing::ElementsAre;

// Outcome renders a thrown exception as its class name and message, so the empty string in the
// lambda comes back only if the nil model is not refused.
TEST(PostgreSQLDropPlanTest, NilEmptyAndViewlessModels) {
  EXPECT_EQ(Outcome([] {
              BuildSchemaDropPlan(nullptr);
              return std::string();
            }),
            "EPostgreSQLScriptPlan: PostgreSQL schema model cannot be nil");
  TPostgreSQLSchemaModel empty;
  // An empty model yields a plan with no steps, not an error and not nil.
  EXPECT_EQ(BuildSchemaDropPlan(&empty)->Count(), 0);
  // Without views the create plan is never built, so no dependency data is needed.
  test::TModelBuilder b;
  b.Table("s", "t");
  b.Table("s", "u");
  // Both tables carry the same leading number, 6, and come out in the reverse of the order they
  // were added.
  EXPECT_THAT(PlanLines(*BuildSchemaDropPlan(&b.Model)), ElementsAre("6:s.u", "6:s.t"));
}

TEST(PostgreSQLDropPlanTest, DropsEverythingDependentsFirstWithoutCascade) {
  test::TModelBuilder b;
  auto schema = std::make_unique<TPostgreSQLModelSchema>();
  schema->SetName("s");
  b.Model.Schemas().AddItem(std::move(schema));
  TPostgreSQLModelTable& parent = b.Table("s", "events");
  parent.RelationKind = "partitioned-table";
  parent.PartitionKeyDefinition = "LIST (id)";
  // The partitions must go before s.events, and b_part goes before a_part, the reverse of the
  // order added here.
  b.Partition("s", "a_part", "events");
  b.Partition("s", "b_part", "events");
  // The key refers to s.t, which this model does not hold; the plan still lists it as
  // 5:s.events.fk.
  auto key = std::make_unique<TPostgreSQLModelForeignKey>();
  key->KeyName = "fk";
  key->Definition = "FOREIGN KEY (id) REFERENCES s.t(id)";
  parent.ForeignKeys().AddItem(std::move(key));
  auto policy = std::make_unique<TPostgreSQLModelPolicy>();
  policy->SetName("pol");
  policy->RelationSchema = "s";
  policy->RelationName = "events";
  policy->CommandName = "ALL";
  parent.Policies().AddItem(std::move(policy));
  auto trigger = std::make_unique<TPostgreSQLModelTrigger>();
  trigger->SetName("trg");
  trigger->OwnerOwner = "s";
  trigger->OwnerName = "events";
  trigger->SetDefinition("CREATE TRIGGER trg");
  parent.Triggers().AddItem(std::move(trigger));
  b.View("s", "a");
  b.View("s", "b").Materialized = true;
  // Index 1 is b, the second view added.
  b.Model.Views().As<TPostgreSQLModelView>(1)->RelationKind = "materialized-view";
  // a depends on b, so a has to be dropped first. With two views the rows are also mandatory:
  // without any, the plan is refused, as the next test shows.
  b.Depends("s.a", "s.b");
  b.Function("fn");
  b.Function("agg", /*Aggregate=*/true);
  auto procedure = std::make_unique<TPostgreSQLModelProcedure>();
  procedure->SetOwner("s");
  procedure->SetName("proc");
  procedure->SetDefinition("CREATE PROCEDURE proc");
  b.Model.Procedures().AddItem(std::move(procedure));
  // Only the free sequence gets a step of its own. The owned and identity ones are missing from
  // the expected list, since PostgreSQL drops them together with the column they belong to.
  b.Sequence("free", "none");
  b.Sequence("owned", "owned");
  b.Sequence("ident", "identity");
  auto type = std::make_unique<TPostgreSQLModelType>();
  type->SetOwner("s");
  type->SetName("d");
  type->TypeKind = "domain";
  type->SetTypeDefinition("CREATE DOMAIN s.d AS integer");
  b.Model.UDTs().AddItem(std::move(type));
  auto rule = std::make_unique<TPostgreSQLModelRule>();
  rule->SetName("r");
  rule->RelationSchema = "s";
  rule->RelationName = "events";
  rule->SetDefinition("CREATE RULE r");
  b.Model.Rules().AddItem(std::move(rule));
  auto event = std::make_unique<TPostgreSQLModelEventTrigger>();
  event->SetName("evt");
  event->EventName = "sql_drop";
  // For an event trigger the owner fields name the function it runs, s.fn, not a table as for trg
  // above. Hence evt leads the plan at 0, well before the functions at 8.
  event->OwnerOwner = "s";
  event->OwnerName = "fn";
  b.Model.DDLTriggers().AddItem(std::move(event));
  const auto plan = BuildSchemaDropPlan(&b.Model);
  EXPECT_THAT(PlanLines(*plan),
              ElementsAre("0:evt", "1:s.events.r", "2:s.a", "2:s.b", "3:s.events.pol",
                          "4:s.events.trg", "5:s.events.fk", "6:s.b_part", "6:s.a_part",
                          "6:s.events", "7:s.free", "8:s.proc()", "8:s.agg()", "8:s.fn()",
                          "9:s.d", "10:s"));
  // Without CASCADE PostgreSQL refuses to drop an object that others still need, so the script
  // depends entirely on the order checked above.
  EXPECT_EQ(plan->AsSQL().find("CASCADE"), std::string::npos);
  EXPECT_THAT(test::PlanTexts(*plan),
              ::testing::Contains("DROP MATERIALIZED VIEW \"s\".\"b\";"));
}

TEST(PostgreSQLDropPlanTest, ErrorsOfTheInnerCreatePlanReachTheCaller) {
  test::TModelBuilder b;
  b.View("s", "a");
  b.View("s", "b");
  EXPECT_EQ(Outcome([&] {
              BuildSchemaDropPlan(&b.Model);
              return std::string();
            }),
            "EPostgreSQLScriptPlan: PostgreSQL view dependency data is required when composing "
            "multiple views");
  test::TModelBuilder odd;
  // An item of the wrong class in a model list stops the plan and is named by its class; it is not
  // skipped.
  odd.Model.Schemas().AddItem(std::make_unique<TPostgreSQLModelRule>());
  EXPECT_EQ(Outcome([&] {
              BuildSchemaDropPlan(&odd.Model);
              return std::string();
            }),
            "EPostgreSQLScriptPlan: Unsupported PostgreSQL schema model: TPostgreSQLModelRule");
}

} // namespace
} // namespace orv
