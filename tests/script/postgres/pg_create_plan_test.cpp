// The whole-schema create plan of a PostgreSQL model: what it creates, in which phase, and in
// which order inside a phase.

#include "script/postgres/pg_create_plan.h"

#include "core/string_list.h"

#include "pg_plan_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orv {
namespace {

using PostgreSQL::ScriptPlan::BuildSchemaCreatePlan;
using test::Outcome;
using test::PlanLines;
using ::testing::ElementsAre;

// Runs a build only for whether it succeeds: the plan is dropped, and the result is either "built"
// or the exception rendered as class name, colon and message. Selection comes before Dependencies
// here, the reverse of BuildSchemaCreatePlan, so a test passing only a dependency list has to
// write nullptr for the selection first.
std::string CreateOutcome(const TPostgreSQLSchemaModel* Model, const TStringList* Selection = nullptr,
                          const TBaseList* Dependencies = nullptr) {
  return Outcome([&] {
    BuildSchemaCreatePlan(Model, Dependencies, Selection, nullptr);
    return std::string("built");
  });
}

TEST(PostgreSQLCreatePlanTest, NilAndEmptyModels) {
  EXPECT_EQ(CreateOutcome(nullptr), "EPostgreSQLScriptPlan: PostgreSQL schema model cannot be nil");
  TPostgreSQLSchemaModel empty;
  // An empty model is valid input and gives a plan with no statements; only a null model is
  // refused.
  EXPECT_EQ(BuildSchemaCreatePlan(&empty, nullptr, nullptr, nullptr)->Count(), 0);
}

// The fourth argument lists the schemas to create. Given b, a, a, the plan creates a and then b:
// sorted, with the repeat dropped. Only a exists in the model, so only a gets an owner and a
// grant, while b is created from its bare name.
TEST(PostgreSQLCreatePlanTest, SchemasOnceEachInOrderWithOwnerAndGrants) {
  test::TModelBuilder b;
  auto schema = std::make_unique<TPostgreSQLModelSchema>();
  schema->SetName("a");
  schema->RoleOwner = "owner";
  auto grant = std::make_unique<TPostgreSQLModelGrant>();
  grant->ObjectKind = "schema";
  grant->SchemaName = "a";
  grant->PrivilegeName = "USAGE";
  grant->User = "reader";
  grant->ProtectType = 205;
  schema->Permissions().AddItem(std::move(grant));
  b.Model.Schemas().AddItem(std::move(schema));
  TStringList names;
  for (const char* name : {"b", "a", "a"})
    names.Add(name);
  const auto plan = BuildSchemaCreatePlan(&b.Model, nullptr, nullptr, &names);
  EXPECT_THAT(test::PlanTexts(*plan),
              ElementsAre("CREATE SCHEMA \"a\";", "CREATE SCHEMA \"b\";",
                          "ALTER SCHEMA \"a\" OWNER TO \"owner\";",
                          "GRANT USAGE ON SCHEMA \"a\" TO \"reader\";"));
}

// Lines read as phase:object. Statements follow ascending phase, so a sequence (18) precedes the
// tables (20), and constraints and row security (24) follow them. With no schema names passed, no
// CREATE SCHEMA appears although the objects live in s.
TEST(PostgreSQLCreatePlanTest, TablesPartitionsSequencesAndRowSecurity) {
  test::TModelBuilder b;
  // The names are chosen so that plain name order would put a_part before z_parent. The parent
  // must still come first, because a partition cannot be created before the table it belongs to.
  TPostgreSQLModelTable& parent = b.Table("s", "z_parent");
  parent.RelationKind = "partitioned-table";
  parent.PartitionKeyDefinition = "LIST (id)";
  parent.RoleOwner = "o";
  // The parent's check gets no phase 24 line of its own, unlike the check on the partition below.
  parent.CheckConstraints().AddItem(test::MakeConstraint("c", TConstraintType::ctCheck, "CHECK (id > 0)"));
  TPostgreSQLModelTable& partition = b.Partition("s", "a_part", "z_parent");
  // Within one table the unique constraint u comes before the check k, so constraint kind outranks
  // name here; by name alone k would lead.
  partition.Constraints().AddItem(test::MakeConstraint("u", TConstraintType::ctUnique, "UNIQUE (id)"));
  partition.CheckConstraints().AddItem(test::MakeConstraint("k", TConstraintType::ctCheck, "CHECK (id < 9)"));
  // The two flags yield separate statements, enabling first and forcing second.
  partition.RowSecurity = true;
  partition.ForceRowSecurity = true;
  // The identity sequence leaves no line in the plan, not even for its owner. The owned one
  // appears at 18 and again at 25, since PostgreSQL can tie a sequence to a column only once the
  // table exists, and then at 36 for its role.
  b.Sequence("ident", "identity").RoleOwner = "o";
  b.Sequence("own", "owned").RoleOwner = "o";
  const auto plan = BuildSchemaCreatePlan(&b.Model, nullptr, nullptr, nullptr);
  EXPECT_THAT(PlanLines(*plan),
              ElementsAre("18:s.own", "20:s.z_parent", "20:s.a_part", "24:s.a_part.u",
                          "24:s.a_part.k", "24:s.a_part.row-security",
                          "24:s.a_part.force-row-security", "25:s.own", "36:s.z_parent",
                          "36:s.own"));
}

// Names order as UTF-16 code units: a character beyond the basic plane (a surrogate pair)
// sorts before U+FF21, although its UTF-8 bytes sort after.
TEST(PostgreSQLCreatePlanTest, NamesSortInUtf16CodeUnitOrder) {
  // In UTF-16, U+1F600 is D83D DE00, which is below FF21; in UTF-8 it starts with F0, above the EF
  // that starts U+FF21. The order is also case-sensitive: B (0042) precedes a (0061), and U+00E9
  // follows both.
  test::TModelBuilder b;
  for (const char* name : {"\uFF21", "\U0001F600", "B", "a", "\u00e9"})
    b.Table("s", name);
  // Schema names must follow the same comparison as table names, so the two wide characters are
  // repeated here in phase 15.
  TStringList names;
  for (const char* name : {"\uFF21", "\U0001F600", "s"})
    names.Add(name);
  EXPECT_THAT(PlanLines(*BuildSchemaCreatePlan(&b.Model, nullptr, nullptr, &names)),
              ElementsAre("15:s", "15:\U0001F600", "15:\uFF21", "20:s.B", "20:s.a",
                          "20:s.\u00e9", "20:s.\U0001F600", "20:s.\uFF21"));
}

TEST(PostgreSQLCreatePlanTest, PartitionCycleIsRefused) {
  test::TModelBuilder b;
  b.Partition("s", "a", "b");
  b.Partition("s", "b", "a");
  EXPECT_EQ(CreateOutcome(&b.Model),
            "EPostgreSQLScriptPlan: PostgreSQL partition dependency cycle prevents a safe table order");
  // A table that is its own parent is a cycle of length one and gets the same message. It needs a
  // fresh model, because the first one is already refused for its a and b pair.
  test::TModelBuilder own;
  own.Partition("s", "self", "self");
  EXPECT_EQ(CreateOutcome(&own.Model),
            "EPostgreSQLScriptPlan: PostgreSQL partition dependency cycle prevents a safe table order");
}

TEST(PostgreSQLCreatePlanTest, ViewsInDependencyOrder) {
  struct TCase {
    const char* Label;
    // Each edge reads as from, to, type and ignore flag: the first view depends on the second, so
    // the second must be created first.
    std::vector<std::tuple<const char*, const char*, TDepType, bool>> Edges;
    // Holds either the view order, with a space after every name, or the full refusal text, since
    // Outcome returns both as a string.
    std::string Expected;
  };
  // In the first case a waits for b, leaving b and c ready. Taking b frees a, which then beats c
  // by name, giving b, a, c. Emitting everything that is ready in one round would give b, c, a
  // instead, so the ready set must be re-evaluated after each view.
  const TCase cases[] = {
      {"a reads b: b first, then a, the lowest ready", {{"s.a", "s.b", TDepType::dtStd, false}}, "s.b s.a s.c "},
      {"independent views by name", {}, "s.a s.b s.c "},
      {"foreign-key and ignored rows order nothing",
       {{"s.a", "s.b", TDepType::dtFK, false}, {"s.a", "s.c", TDepType::dtStd, true}}, "s.a s.b s.c "},
      {"dependencies on tables impose nothing", {{"s.a", "s.t", TDepType::dtStd, false}}, "s.a s.b s.c "},
      {"chain", {{"s.a", "s.b", TDepType::dtStd, false}, {"s.b", "s.c", TDepType::dtStd, false}},
       "s.c s.b s.a "},
      {"cycle",
       {{"s.a", "s.b", TDepType::dtStd, false}, {"s.b", "s.a", TDepType::dtStd, false}},
       "EPostgreSQLScriptPlan: PostgreSQL view dependency cycle prevents a safe create order"},
      {"self", {{"s.c", "s.c", TDepType::dtStd, false}},
       "EPostgreSQLScriptPlan: PostgreSQL view dependency cycle prevents a safe create order"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    test::TModelBuilder b;
    // The views are added out of name order, so a plan that merely kept the model's order would
    // fail the case without edges.
    for (const char* name : {"c", "a", "b"})
      b.View("s", name);
    // States that the dependencies are known, even when there are none. Without it the case with
    // no edges would be refused, since several views need dependency data.
    b.Model.ViewDependenciesLoaded = true;
    for (const auto& [from, to, type, ignore] : c.Edges)
      b.Depends(from, to, type, ignore);
    EXPECT_EQ(Outcome([&] {
                std::string order;
                // Keeps the phase 27 lines, which create views, and cuts the three-character
                // prefix, so "27:s.b" adds "s.b " to the order.
                for (const std::string& line : PlanLines(*BuildSchemaCreatePlan(&b.Model, nullptr, nullptr, nullptr)))
                  if (line.rfind("27:", 0) == 0)
                    order += line.substr(3) + " ";
                return order;
              }),
              c.Expected);
  }
}

TEST(PostgreSQLCreatePlanTest, SeveralViewsNeedDependencyData) {
  test::TModelBuilder b;
  b.View("s", "a");
  EXPECT_EQ(CreateOutcome(&b.Model), "built") << "one view needs no dependency data";
  b.View("s", "b");
  EXPECT_EQ(CreateOutcome(&b.Model), "EPostgreSQLScriptPlan: PostgreSQL view dependency data is "
                                     "required when composing multiple views");
  // The list is empty, yet it satisfies the requirement: what matters is that dependencies were
  // supplied, not that any exist. ViewDependenciesLoaded stays unset throughout this test.
  TBaseList given("given", TDependency::StaticClass());
  EXPECT_EQ(CreateOutcome(&b.Model, nullptr, &given), "built") << "a list passed in counts";
  // The list accepts a rule although it is declared for TDependency, so the check on the class of
  // its items falls to the plan.
  TBaseList odd("odd", TDependency::StaticClass());
  odd.AddItem(std::make_unique<TPostgreSQLModelRule>());
  EXPECT_EQ(CreateOutcome(&b.Model, nullptr, &odd),
            "EPostgreSQLScriptPlan: Unsupported PostgreSQL dependency model: TPostgreSQLModelRule");
  // A second s.a makes the name ambiguous as a dependency endpoint. The list is passed again so
  // that absent dependency data cannot be the cause of the refusal.
  b.View("s", "a");
  EXPECT_EQ(CreateOutcome(&b.Model, nullptr, &given),
            "EPostgreSQLScriptPlan: Duplicate PostgreSQL view name in script plan: s.a");
}

TEST(PostgreSQLCreatePlanTest, IndexesKeysTriggersPoliciesAndRoutines) {
  test::TModelBuilder b;
  TPostgreSQLModelTable& table = b.Table("s", "t");
  // Backed and Partition each keep an index out of the expected plan. PostgreSQL builds the index
  // behind a constraint together with that constraint, so a CREATE INDEX for it would clash or
  // duplicate it.
  auto index = [&](const char* Name, bool Backed, bool Partition) {
    auto object = std::make_unique<TPostgreSQLModelIndex>();
    object->SetIndexName(Name);
    object->InTableView = &table;
    object->ConstraintBacked = Backed;
    object->Partition = Partition;
    object->Definition = std::string("CREATE INDEX ") + Name + " ON s.t (id)";
    table.Indexes().AddItem(std::move(object));
  };
  index("z_plain", false, false);
  index("backed", true, false);
  index("attached", false, true);
  index("a_plain", false, false);
  // Added in reverse to show that keys are sorted by name. They come after the indexes because a
  // foreign key needs a unique constraint or index on the columns it references.
  for (const char* name : {"fk_b", "fk_a"}) {
    auto key = std::make_unique<TPostgreSQLModelForeignKey>();
    key->KeyName = name;
    key->Definition = "FOREIGN KEY (id) REFERENCES s.t(id)";
    table.ForeignKeys().AddItem(std::move(key));
  }
  auto trigger = std::make_unique<TPostgreSQLModelTrigger>();
  trigger->SetName("trg");
  trigger->SetDefinition("CREATE TRIGGER trg");
  table.Triggers().AddItem(std::move(trigger));
  auto policy = std::make_unique<TPostgreSQLModelPolicy>();
  policy->SetName("pol");
  policy->RelationSchema = "s";
  policy->RelationName = "t";
  policy->CommandName = "ALL";
  table.Policies().AddItem(std::move(policy));
  TPostgreSQLModelView& view = b.View("s", "v");
  auto instead = std::make_unique<TPostgreSQLModelTrigger>();
  instead->SetName("instead");
  instead->SetDefinition("CREATE TRIGGER instead INSTEAD OF INSERT ON s.v");
  view.Triggers().AddItem(std::move(instead));
  // A materialized view's index is gathered after the tables' but sorts by its relation's name.
  TPostgreSQLModelView& matview = b.View("s", "a_mv");
  matview.RelationKind = "materialized-view";
  matview.Materialized = true;
  auto matview_index = std::make_unique<TPostgreSQLModelIndex>();
  matview_index->SetIndexName("z_mv_idx");
  matview_index->InTableView = &matview;
  matview_index->Definition = "CREATE INDEX z_mv_idx ON s.a_mv (id)";
  matview.Indexes().AddItem(std::move(matview_index));
  b.Model.ViewDependenciesLoaded = true;
  // The rule sits in the model's own list, not the table's, so its place under s.t comes from
  // RelationSchema and RelationName.
  auto rule = std::make_unique<TPostgreSQLModelRule>();
  rule->SetName("r");
  rule->RelationSchema = "s";
  rule->RelationName = "t";
  rule->SetDefinition("CREATE RULE r AS ON DELETE TO s.t DO INSTEAD NOTHING");
  b.Model.Rules().AddItem(std::move(rule));
  // The aggregate sorts before z_fn by name but is created after it, because an aggregate is built
  // from functions that must already exist. Procedures follow both, and the revokes keep the same
  // sequence.
  b.Function("a_agg", /*Aggregate=*/true).RoleOwner = "o";
  b.Function("z_fn");
  auto procedure = std::make_unique<TPostgreSQLModelProcedure>();
  procedure->SetOwner("s");
  procedure->SetName("p");
  procedure->SetDefinition("CREATE PROCEDURE p");
  b.Model.Procedures().AddItem(std::move(procedure));
  // The event trigger runs s.z_fn, so it must follow the functions. With a role owner set it takes
  // two statements, both in phase 37 rather than the second joining the other owners in 36.
  auto event = std::make_unique<TPostgreSQLModelEventTrigger>();
  event->SetName("evt");
  event->EventName = "sql_drop";
  event->OwnerOwner = "s";
  event->OwnerName = "z_fn";
  event->RoleOwner = "o";
  b.Model.DDLTriggers().AddItem(std::move(event));
  const auto plan = BuildSchemaCreatePlan(&b.Model, nullptr, nullptr, nullptr);
  EXPECT_THAT(PlanLines(*plan),
              ElementsAre("20:s.t", "26:s.z_fn()", "26:s.a_agg()", "26:s.p()", "27:s.a_mv", "27:s.v",
                          "28:s.t.r", "31:s.a_mv.z_mv_idx", "31:s.t.a_plain", "31:s.t.z_plain",
                          "32:s.t.fk_a", "32:s.t.fk_b", "33:s.t.trg", "33:s.v.instead", "34:s.t.pol",
                          "36:s.a_agg()",
                          // Routines whose grants hold no PUBLIC EXECUTE lose the one CREATE gives.
                          "36:s.z_fn().revoke.PUBLIC", "36:s.a_agg().revoke.PUBLIC", "36:s.p().revoke.PUBLIC",
                          "37:evt", "37:evt"));
  // Positions count from zero in the list above: 7 is z_mv_idx, 8 is a_plain and 13 is the trigger
  // instead. The root object is the relation that carries the index or trigger, so adding a
  // statement earlier in the plan means shifting these numbers.
  EXPECT_EQ(plan->GetStatement(7).RootObjectName(), "s.a_mv");
  EXPECT_EQ(plan->GetStatement(8).RootObjectName(), "s.t");
  EXPECT_EQ(plan->GetStatement(13).RootObjectName(), "s.v");
}

// Owners come last, kind by kind (schemas, tables, sequences, views, functions, procedures,
// types); an object whose owner is blank gets none, and so does an identity sequence, which
// belongs to its table's owner; a schema to create that the model does not hold gets none.
TEST(PostgreSQLCreatePlanTest, OwnersFollowKindByKindAndBlankOwnersAreSkipped) {
  // Objects are added roughly in reverse of the expected kinds, so the result cannot come from
  // insertion order.
  test::TModelBuilder b;
  auto type = std::make_unique<TPostgreSQLModelType>();
  type->SetOwner("s");
  type->SetName("ty");
  // The type kind picks the keyword for the owner statement, ALTER DOMAIN, while the revoke still
  // says ON TYPE.
  type->TypeKind = "domain";
  type->SetTypeDefinition("CREATE DOMAIN s.ty AS integer");
  type->RoleOwner = "o";
  b.Model.UDTs().AddItem(std::move(type));
  auto procedure = std::make_unique<TPostgreSQLModelProcedure>();
  procedure->SetOwner("s");
  procedure->SetName("p");
  procedure->SetDefinition("CREATE PROCEDURE p");
  procedure->RoleOwner = "o";
  b.Model.Procedures().AddItem(std::move(procedure));
  b.Function("f").RoleOwner = "o";
  b.View("s", "v").RoleOwner = "o";
  // Two spaces count as blank, so the owner test must trim before it compares.
  b.View("s", "w").RoleOwner = "  ";
  b.Model.ViewDependenciesLoaded = true;
  b.Sequence("ident", "identity").RoleOwner = "o";
  b.Sequence("plain", "none").RoleOwner = "o";
  b.Table("s", "t").RoleOwner = "o";
  TStringList names;
  names.Add("unknown");
  const auto plan = BuildSchemaCreatePlan(&b.Model, nullptr, nullptr, &names);
  std::vector<std::string> owners;
  // Filters by phase and compares SQL text, since the object names alone would not show which
  // ALTER keyword was used. Revokes from PUBLIC share this phase, so they are collected too, after
  // the owners.
  for (int32_t statement_idx = 0; statement_idx < plan->Count(); ++statement_idx)
    if (plan->GetStatement(statement_idx).Phase() == TPostgreSQLScriptPhase::pgspOwnership)
      owners.push_back(plan->GetStatement(statement_idx).SQL());
  EXPECT_THAT(owners, ElementsAre("ALTER TABLE \"s\".\"t\" OWNER TO \"o\";",
                                  "ALTER SEQUENCE \"s\".\"plain\" OWNER TO \"o\";",
                                  "ALTER VIEW \"s\".\"v\" OWNER TO \"o\";",
                                  "ALTER FUNCTION \"s\".\"f\"() OWNER TO \"o\";",
                                  "ALTER PROCEDURE \"s\".\"p\"() OWNER TO \"o\";",
                                  "ALTER DOMAIN \"s\".\"ty\" OWNER TO \"o\";",
                                  // No grant lets PUBLIC run the routines or use the domain.
                                  "REVOKE EXECUTE ON FUNCTION \"s\".\"f\"() FROM PUBLIC;",
                                  "REVOKE EXECUTE ON PROCEDURE \"s\".\"p\"() FROM PUBLIC;",
                                  "REVOKE USAGE ON TYPE \"s\".\"ty\" FROM PUBLIC;"));
}

TEST(PostgreSQLCreatePlanTest, SelectionTakesNamedObjectsButChecksEveryClass) {
  test::TModelBuilder b;
  b.Table("s", "t1");
  b.Table("s", "t2");
  TStringList selection;
  selection.Add("s.t2");
  EXPECT_THAT(PlanLines(*BuildSchemaCreatePlan(&b.Model, nullptr, &selection, nullptr)),
              ElementsAre("20:s.t2"));
  // The stray view has no name and is not selected, yet the build fails. The class check must
  // therefore cover the whole list and not just the objects that pass the selection.
  b.Model.Tables().AddItem(std::make_unique<TPostgreSQLModelView>());
  EXPECT_EQ(CreateOutcome(&b.Model, &selection),
            "EPostgreSQLScriptPlan: Unsupported PostgreSQL table model: TPostgreSQLModelView");
}

// The builder's refusal reaches the caller naming the object, which its own text does not.
TEST(PostgreSQLCreatePlanTest, ABuilderRefusalYieldsNoPlan) {
  // One table that cannot be scripted fails the whole build, even though s.ok could be created.
  // The exception keeps its class, EPostgreSQLDDL, and gains only the suffix " (in s.tmp)".
  test::TModelBuilder b;
  b.Table("s", "ok");
  b.Table("s", "tmp").Persistence = "temporary";
  EXPECT_EQ(CreateOutcome(&b.Model),
            "EPostgreSQLDDL: PostgreSQL table persistence is not supported by table DDL: temporary (in s.tmp)");
}


// A model list holding an object of another class is refused naming the kind and the class,
// for every kind the plan takes.
TEST(PostgreSQLCreatePlanTest, EveryKindRefusesAnObjectOfAnotherClass) {
  struct TCase {
    // Serves as both the trace label and the word expected in the message, so it must match the
    // plan's wording exactly.
    const char* Kind;
    std::function<TBaseList&(TPostgreSQLSchemaModel&)> List;
  };
  // The explicit TBaseList& return type is needed: without it a lambda would return by value, and
  // the item would not reach the model's own list.
  const TCase cases[] = {
      {"type", [](TPostgreSQLSchemaModel& M) -> TBaseList& { return M.UDTs(); }},
      {"sequence", [](TPostgreSQLSchemaModel& M) -> TBaseList& { return M.Sequences(); }},
      {"table", [](TPostgreSQLSchemaModel& M) -> TBaseList& { return M.Tables(); }},
      {"view", [](TPostgreSQLSchemaModel& M) -> TBaseList& { return M.Views(); }},
      {"rule", [](TPostgreSQLSchemaModel& M) -> TBaseList& { return M.Rules(); }},
      {"event trigger", [](TPostgreSQLSchemaModel& M) -> TBaseList& { return M.DDLTriggers(); }},
      {"function", [](TPostgreSQLSchemaModel& M) -> TBaseList& { return M.Functions(); }},
      {"procedure", [](TPostgreSQLSchemaModel& M) -> TBaseList& { return M.Procedures(); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    // A new model for each kind, so that a grant left in one list cannot trigger the refusal
    // expected for another.
    TPostgreSQLSchemaModel model;
    c.List(model).AddItem(std::make_unique<TPostgreSQLModelGrant>());
    EXPECT_EQ(CreateOutcome(&model),
              std::string("EPostgreSQLScriptPlan: Unsupported PostgreSQL ") + c.Kind + " model: TPostgreSQLModelGrant");
  }
}

} // namespace
} // namespace orv
