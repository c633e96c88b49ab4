// The conversion of a PostgreSQL probe result into the schema model, on hand-built catalog
// records: what lands where, what is passed over, and how catalog codes become model texts.

#include "loader/postgres/pg_schema_adapter.h"

#include "model/constraint_col.h"
#include "model/postgres/pg_ddl.h"
#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_grant.h"
#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_objects.h"
#include "model/postgres/pg_model_routines.h"
#include "model/postgres/pg_model_sequence.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_model_triggers.h"
#include "model/postgres/pg_model_type.h"
#include "model/postgres/pg_model_view.h"
#include "model/postgres/pg_schema_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

using PostgreSQL::BaseSchemaAdapter::BuildSchemaModel;
using RK = TPostgreSQLRelationKind;
using CK = TPostgreSQLConstraintKind;

// The tests and the records share these numbers. Columns, constraints, indexes, triggers and
// policies name their relation by them, so a changed value moves everything that hangs on it.
constexpr uint64_t kOrders = 100, kParted = 101, kForeign = 102, kView = 200, kMatView = 201;
// Used twice, as an index's own Oid and as the supporting index of a constraint. That match is
// what marks an index as backing a constraint.
constexpr uint64_t kPkIndex = 300, kUniqueIndex = 301, kExclusionIndex = 302;

// Schema "s" and role "owner" are deliberately different texts, so a test can tell which of the
// two ended up in a model field.
TPostgreSQLCatalogObject Relation(uint64_t Oid, const std::string& Name, RK Kind) {
  TPostgreSQLCatalogObject relation;
  relation.Oid = Oid;
  relation.SchemaName = "s";
  relation.Name = Name;
  relation.OwnerName = "owner";
  relation.Kind = Kind;
  relation.Persistence = TPostgreSQLPersistence::pgpPermanent;
  return relation;
}

// Ordinal is the position that constraints, indexes and sequences refer to. The type is the same
// for every column, since no test here depends on it.
TPostgreSQLColumn Column(uint64_t Relation, int32_t Ordinal, const std::string& Name,
                         TPostgreSQLIdentityKind Identity = TPostgreSQLIdentityKind::pgikNone) {
  TPostgreSQLColumn column;
  column.RelationOid = Relation;
  column.Ordinal = Ordinal;
  column.Name = Name;
  column.TypeOid = 23;
  column.TypeSchemaName = "pg_catalog";
  column.TypeName = "int4";
  column.FormattedType = "integer";
  column.IdentityKind = Identity;
  return column;
}

// Ordinals is a comma-separated list such as "1,2", empty for a constraint without columns. An
// Index of 0 means no supporting index. The definition is made from the name so that a test can
// rebuild it.
TPostgreSQLConstraint Constraint(uint64_t Oid, uint64_t Relation, const std::string& Name, CK Kind,
                                 const std::string& Ordinals, uint64_t Index = 0) {
  TPostgreSQLConstraint constraint;
  constraint.Oid = Oid;
  constraint.RelationOid = Relation;
  constraint.Name = Name;
  constraint.Kind = Kind;
  constraint.ColumnOrdinals = Ordinals;
  constraint.SupportingIndexOid = Index;
  constraint.Definition = Name + " definition";
  return constraint;
}

// Ordinals and Expressions run in parallel: the first is split by commas, the second by the
// character 0x1f. The first KeyCount entries are keys and any after them are included columns.
TPostgreSQLIndexRow Index(uint64_t Oid, uint64_t Relation, const std::string& Name,
                          const std::string& Ordinals, const std::string& Expressions,
                          int32_t KeyCount) {
  TPostgreSQLIndexRow index;
  index.Oid = Oid;
  index.RelationOid = Relation;
  index.SchemaName = "s";
  index.Name = Name;
  index.AccessMethod = "btree";
  index.AttributeOrdinals = Ordinals;
  index.AttributeExpressions = Expressions;
  index.KeyAttributeCount = KeyCount;
  // Valid by default; a record that should be invalid clears this afterwards.
  index.IsValid = true;
  return index;
}

// Relation 0 with Ordinal 0 describes a sequence that no column owns.
TPostgreSQLSequenceRow Sequence(const std::string& Name, uint64_t Relation, int32_t Ordinal) {
  TPostgreSQLSequenceRow sequence;
  sequence.SchemaName = "s";
  sequence.Name = Name;
  sequence.FormattedType = "bigint";
  sequence.CacheSize = 1;
  sequence.OwnedRelationOid = Relation;
  sequence.OwnedColumnOrdinal = Ordinal;
  return sequence;
}

// Arguments matters for routines, where the name alone does not tell overloads apart. Column is
// filled only for grants on a single column.
TPostgreSQLGrant Grant(const std::string& Kind, const std::string& Schema,
                       const std::string& Object, const std::string& Privilege,
                       const std::string& Column = "", bool Grantable = false,
                       const std::string& Arguments = "") {
  TPostgreSQLGrant grant;
  grant.ObjectKind = Kind;
  grant.SchemaName = Schema;
  grant.ObjectName = Object;
  grant.IdentityArguments = Arguments;
  grant.ColumnName = Column;
  grant.GrantorName = "owner";
  grant.GranteeName = "reader";
  grant.PrivilegeName = Privilege;
  grant.Grantable = Grantable;
  return grant;
}

/// One small database: a table and a partitioned table, a foreign table (which has no place in
/// the model), a view and a materialized view, with objects of every kind hanging on them.
TPostgreSQLProbeResult Probe() {
  TPostgreSQLProbeResult r;
  r.FIdentity = TPostgreSQLServerIdentity::Create(150004, "15.4", "shop", "public");
  r.FSchemas = {{1, "s", "owner"}};
  // Views are not listed here but come through FViews. The index relation must not turn into a
  // table, and the foreign table is there to be passed over.
  r.FRelations = {Relation(kOrders, "orders", RK::pgrkTable),
                  Relation(kParted, "parted", RK::pgrkPartitionedTable),
                  Relation(kForeign, "remote", RK::pgrkForeignTable),
                  Relation(kPkIndex, "orders_pkey", RK::pgrkIndex)};
  // View columns sit in the same list as table columns. Only pid is an identity column, which
  // decides how its sequence is described later.
  r.FColumns = {
      Column(kOrders, 1, "id"),   Column(kOrders, 2, "name"),
      Column(kOrders, 3, "note"), Column(kParted, 1, "pid", TPostgreSQLIdentityKind::pgikAlways),
      Column(kForeign, 1, "x"),   Column(kView, 1, "id"),
      Column(kMatView, 1, "id")};
  r.FViews = {{{kView, "s", "v", "owner", 'v', "SELECT 1", true, ""}, RK::pgrkView},
              {{kMatView, "s", "mv", "owner", 'm', "SELECT 2", false, ""},
               RK::pgrkMaterializedView}};
  // Each pair is the dependent view, then what it reads. The first two give dependencies. The
  // third points at the foreign table and the fourth starts from a view that does not exist, so
  // neither gives one.
  r.FViewDependencies = {{kView, kOrders}, {kMatView, kView}, {kView, kForeign}, {999, kOrders}};
  r.FViewDependenciesLoaded = true;

  TPostgreSQLConstraint fk = Constraint(10, kOrders, "orders_fk", CK::pgckForeignKey, "1,2");
  fk.ReferencedRelationOid = kParted;
  // The parted table has only ordinal 1, so 7 refers to a column that cannot be found.
  fk.ReferencedColumnOrdinals = "1,7";
  fk.UpdateAction = TPostgreSQLReferentialAction::pgraCascade;
  fk.DeleteAction = TPostgreSQLReferentialAction::pgraSetNull;
  fk.MatchKind = TPostgreSQLMatchKind::pgmkFull;
  fk.IsDeferrable = true;
  TPostgreSQLConstraint inherited = Constraint(11, kParted, "inherited", CK::pgckCheck, "1");
  // A parent other than 0 marks the constraint as inherited, which keeps it out of the model.
  inherited.ParentConstraintOid = 77;
  // Besides the kinds that have a list in the model, this holds a trigger constraint, one on the
  // foreign table and an inherited one, none of which may appear in it.
  r.FConstraints = {Constraint(1, kOrders, "orders_pkey", CK::pgckPrimaryKey, "1", kPkIndex),
                    Constraint(2, kOrders, "orders_name_key", CK::pgckUnique, "2", kUniqueIndex),
                    Constraint(3, kOrders, "orders_check", CK::pgckCheck, ""),
                    Constraint(4, kOrders, "orders_excl", CK::pgckExclusion, "3", kExclusionIndex),
                    Constraint(5, kOrders, "orders_trigger", CK::pgckTrigger, "1"),
                    Constraint(6, kForeign, "remote_check", CK::pgckCheck, "1"),
                    fk,
                    inherited};

  TPostgreSQLIndexRow pk = Index(kPkIndex, kOrders, "orders_pkey", "1", "id", 1);
  pk.IsPrimary = pk.IsUnique = true;
  // The separator is added as a character of its own. Inside a literal, a hex escape also takes
  // any hex digits that follow it, so a name starting with a to f would be swallowed.
  const std::string expressions = std::string("lower(name)") + '\x1f' + "name";
  // Ordinal 0 stands for an expression and 2 for the column name, so this index mixes both forms.
  TPostgreSQLIndexRow invalid = Index(303, kOrders, "orders_lower", "0,2", expressions, 2);
  invalid.IsValid = false;
  r.FIndexes = {pk,
                Index(kUniqueIndex, kOrders, "orders_name_key", "2", "name", 1),
                Index(kExclusionIndex, kOrders, "orders_excl", "3", "note", 1),
                invalid,
                Index(304, kForeign, "remote_idx", "1", "x", 1),
                Index(305, kMatView, "mv_idx", "1", "id", 1)};

  // The first two differ only in their column: id is an ordinary column and pid an identity one.
  // The last is owned by a foreign table, which the model does not have.
  r.FSequences = {Sequence("orders_id_seq", kOrders, 1), Sequence("parted_pid_seq", kParted, 1),
                  Sequence("free_seq", 0, 0), Sequence("remote_seq", kForeign, 1)};
  // Position 2 is free_seq, so reordering the list above would give the large value to another
  // sequence. The largest signed 32-bit number is 2147483647.
  r.FSequences[2].CacheSize = 3000000000; // beyond 32 bits
  TPostgreSQLRoutine function;
  function.SchemaName = "s";
  function.Name = "f";
  function.IdentityArguments = "integer";
  // Same schema and name as the first function; only the arguments differ, and a grant has to pick
  // the right one.
  TPostgreSQLRoutine overload = function;
  overload.IdentityArguments = "text";
  TPostgreSQLRoutine procedure;
  procedure.SchemaName = "s";
  procedure.Name = "p";
  procedure.Kind = TPostgreSQLRoutineKind::pgrkProcedure;
  r.FRoutines = {function, overload, procedure};
  TPostgreSQLUserType type;
  type.SchemaName = "s";
  type.Name = "mood";
  type.Kind = TPostgreSQLUserTypeKind::pgutEnum;
  r.FUserTypes = {type};
  // The order matters: the trigger on the foreign table stands between the other two, so its
  // discarded number shows as a gap.
  r.FTriggers = {{1, kOrders, "s", "t_table", "orders", 'O', "CREATE TRIGGER t_table ..."},
                 {2, kForeign, "s", "t_remote", "remote", 'O', "CREATE TRIGGER t_remote ..."},
                 {3, kView, "s", "t_view", "v", 'D', "CREATE TRIGGER t_view ..."}};
  TPostgreSQLPolicy on_table;
  on_table.RelationOid = kParted;
  on_table.SchemaName = "s";
  on_table.RelationName = "parted";
  on_table.Name = "p_parted";
  // Copied from the policy on parted, so the two differ only in relation and name.
  TPostgreSQLPolicy on_foreign = on_table;
  on_foreign.RelationOid = kForeign;
  on_foreign.RelationName = "remote";
  on_foreign.Name = "p_remote";
  r.FPolicies = {on_table, on_foreign};
  // The tag filter arrives as the text of a JSON array and has to become a quoted SQL list.
  r.FEventTriggers = {
      {1, "evt", "ddl_command_end", 'R', "owner", "s", "evt_fn", "[\"DROP TABLE\"]"}};
  // The last three have no target: a foreign table, an overload of f that does not exist, and a
  // view grant naming a table. The others each reach one permission list.
  r.FGrants = {Grant("table", "s", "orders", "SELECT"),
               Grant("column", "s", "orders", "UPDATE", "name", /*Grantable=*/true),
               Grant("column", "s", "v", "SELECT", "id"),
               Grant("view", "s", "v", "SELECT"),
               Grant("materialized-view", "s", "mv", "SELECT"),
               Grant("sequence", "s", "orders_id_seq", "USAGE"),
               Grant("schema", "s", "", "USAGE"),
               Grant("function", "s", "f", "EXECUTE", "", false, "text"),
               Grant("procedure", "s", "p", "EXECUTE"),
               Grant("type", "s", "mood", "USAGE"),
               Grant("table", "s", "remote", "SELECT"),
               Grant("function", "s", "f", "EXECUTE", "", false, "bigint"),
               Grant("view", "s", "orders", "SELECT")};
  return r;
}

// Returns the first object of type T with the given name, or null. The name lives in a different
// member for indexes, constraints and foreign keys, so the branch is chosen at compile time; the
// unused ones would not compile for a T without that member.
template <class T> T* Named(const TBaseList& List, const std::string& Name) {
  for (TObject* item : List) {
    auto* object = dynamic_cast<T*>(item);
    // Objects of another type are skipped, so a list may hold a mixture.
    if (!object)
      continue;
    if constexpr (std::is_base_of_v<TIndex, T>) {
      if (object->IndexName() == Name)
        return object;
    } else if constexpr (std::is_base_of_v<TConstraint, T>) {
      if (object->ConstraintName == Name)
        return object;
    } else if constexpr (std::is_base_of_v<TForeignKey, T>) {
      if (object->KeyName == Name)
        return object;
    } else if (object->GetName() == Name) {
      return object;
    }
  }
  return nullptr;
}

class PostgreSQLSchemaAdapterTest : public ::testing::Test {
protected:
  // Builds a new model for each test, so no test sees another's changes. The pointers below refer
  // to objects in that model's lists and must not outlive it.
  void SetUp() override {
    model = BuildSchemaModel(Probe());
    orders = Named<TPostgreSQLModelTable>(model->Tables(), "orders");
    parted = Named<TPostgreSQLModelTable>(model->Tables(), "parted");
    view = Named<TPostgreSQLModelView>(model->Views(), "v");
    matview = Named<TPostgreSQLModelView>(model->Views(), "mv");
    // A fatal failure in SetUp keeps the test body from running, so the tests use these four
    // pointers without checking them.
    ASSERT_TRUE(orders && parted && view && matview);
  }

  std::unique_ptr<TPostgreSQLSchemaModel> model;
  TPostgreSQLModelTable* orders = nullptr;
  TPostgreSQLModelTable* parted = nullptr;
  TPostgreSQLModelView* view = nullptr;
  TPostgreSQLModelView* matview = nullptr;
};

TEST_F(PostgreSQLSchemaAdapterTest, AForeignTableAndEverythingOnItArePassedOver) {
  EXPECT_EQ(model->Tables().Count(), 2);
  EXPECT_EQ(Named<TPostgreSQLModelTable>(model->Tables(), "remote"), nullptr);
  // Its trigger, policy, check, index and grant have nowhere to go; its sequence stays free.
  EXPECT_EQ(orders->Triggers().Count(), 1);
  EXPECT_EQ(parted->Policies().Count(), 1);
  EXPECT_EQ(Named<TPostgreSQLModelPolicy>(parted->Policies(), "p_parted")->RelationName, "parted");
  auto* remote_seq = Named<TPostgreSQLModelSequence>(model->Sequences(), "remote_seq");
  ASSERT_NE(remote_seq, nullptr);
  // The owning relation is known to the probe but not to the model, so the sequence is kept and
  // described like one without an owner.
  EXPECT_EQ(remote_seq->OwnershipKind, "none");
  EXPECT_EQ(remote_seq->OwnedTableName, "");
  int grants = 0;
  for (const TBaseList* list : {&orders->Permissions(), &parted->Permissions()})
    grants += list->Count();
  // Both belong to orders, the table grant and the column grant. A third would mean that the
  // foreign table's grant had landed on the wrong table.
  EXPECT_EQ(grants, 2);
}

TEST_F(PostgreSQLSchemaAdapterTest, TriggersHangOnTheirTableOrView) {
  auto* on_table = Named<TPostgreSQLModelTrigger>(orders->Triggers(), "t_table");
  auto* on_view = Named<TPostgreSQLModelTrigger>(view->Triggers(), "t_view");
  ASSERT_TRUE(on_table && on_view);
  EXPECT_EQ(on_table->TriggerOwner, TTriggerOwner::toTable);
  EXPECT_EQ(on_table->ParentID, orders->ID());
  // The kind of owner comes from the list in which the relation was found, as the trigger record
  // carries only its Oid.
  EXPECT_EQ(on_view->TriggerOwner, TTriggerOwner::toView);
  EXPECT_EQ(on_view->ParentID, view->ID());
  // Mode 'D' gives both the cleared flag and the text "disabled"; OwnerName below is the view's
  // name, not a role.
  EXPECT_FALSE(on_view->Enabled);
  EXPECT_EQ(on_view->EnabledMode, "disabled");
  EXPECT_EQ(on_view->OwnerName, "v");
  // The trigger on the foreign table was numbered before it was discarded.
  EXPECT_EQ(on_view->ID(), on_table->ID() + 2);
}

TEST_F(PostgreSQLSchemaAdapterTest, ObjectsAreNumberedInTheOrderOfTheSteps) {
  // Schema, two tables, two views, three routines, then the event trigger (no rules).
  EXPECT_EQ(model->Schemas().As<TPostgreSQLModelSchema>(0)->ID(), 1);
  // Following directly on the schema's 1, these show that the foreign table and the index relation
  // used up no number, unlike a discarded trigger.
  EXPECT_EQ(orders->ID(), 2);
  EXPECT_EQ(parted->ID(), 3);
  EXPECT_EQ(view->ID(), 4);
  EXPECT_EQ(matview->ID(), 5);
  // The three routines take 6, 7 and 8, so an object added to any earlier step of the probe moves
  // this value.
  EXPECT_EQ(model->DDLTriggers().As<TPostgreSQLModelEventTrigger>(0)->ID(), 9);
  // Columns follow the grants and come before keys and indexes.
  const int32_t last_column = view->Columns().As<TPostgreSQLModelColumn>(0)->ID;
  EXPECT_LT(orders->Columns().As<TPostgreSQLModelColumn>(0)->ID, last_column);
  EXPECT_LT(last_column,
            Named<TPostgreSQLModelConstraint>(orders->Constraints(), "orders_pkey")->ID);
  // Foreign keys are numbered before indexes, including the index that backs the primary key.
  EXPECT_LT(orders->ForeignKeys().As<TPostgreSQLModelForeignKey>(0)->ID,
            Named<TPostgreSQLModelIndex>(orders->Indexes(), "orders_pkey")->ID);
}

TEST_F(PostgreSQLSchemaAdapterTest, ConstraintsLandByKindAndInheritedOnesArePassedOver) {
  // IsCheck selects the list to search, and a null FirstColumn means that the constraint must have
  // no columns at all.
  struct TCase {
    const char* Name;
    TConstraintType Type;
    bool IsCheck;
    const char* FirstColumn;
  };
  const TCase cases[] = {
      {"orders_pkey", TConstraintType::ctPrimary, false, "id"},
      {"orders_name_key", TConstraintType::ctUnique, false, "name"},
      {"orders_excl", TConstraintType::ctExclusion, false, "note"},
      {"orders_check", TConstraintType::ctCheck, true, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TBaseList& list = c.IsCheck ? orders->CheckConstraints() : orders->Constraints();
    auto* constraint = Named<TPostgreSQLModelConstraint>(list, c.Name);
    ASSERT_NE(constraint, nullptr);
    EXPECT_EQ(constraint->ConstraintType, c.Type);
    EXPECT_EQ(constraint->Definition, std::string(c.Name) + " definition");
    // The clause repeats the full definition for every kind here, not just for checks.
    EXPECT_EQ(constraint->CheckClause, constraint->Definition);
    EXPECT_EQ(constraint->InTable, orders);
    if (!c.FirstColumn) {
      EXPECT_EQ(constraint->Columns().Count(), 0);
      continue;
    }
    ASSERT_EQ(constraint->Columns().Count(), 1);
    EXPECT_EQ(constraint->Columns().As<TConstraintCol>(0)->ColName, c.FirstColumn);
    // The position counts within the constraint, not the table: orders_name_key covers table
    // ordinal 2, yet its column has position 1.
    EXPECT_EQ(constraint->Columns().As<TConstraintCol>(0)->ColPos, 1);
  }
  // The foreign key has its own list and the trigger constraint goes nowhere, which leaves three
  // here and one check.
  EXPECT_EQ(orders->Constraints().Count(), 3);
  EXPECT_EQ(orders->CheckConstraints().Count(), 1);
  // The only check on parted is the inherited one.
  EXPECT_EQ(parted->CheckConstraints().Count(), 0);
}

TEST_F(PostgreSQLSchemaAdapterTest, ForeignKeysNameTheirColumnsAndReferencedTable) {
  ASSERT_EQ(orders->ForeignKeys().Count(), 1);
  auto* key = orders->ForeignKeys().As<TPostgreSQLModelForeignKey>(0);
  EXPECT_EQ(key->KeyName, "orders_fk");
  EXPECT_EQ(key->UpdateAction, TReferentialAction::raCascade);
  EXPECT_EQ(key->DeleteAction, TReferentialAction::raSetNull);
  EXPECT_EQ(key->MatchKind, "full");
  EXPECT_TRUE(key->Deferrable);
  EXPECT_EQ(key->FKTable, orders);
  // The referenced table is held as a pointer and also as ID, schema and name. RefTableOwner is
  // the schema "s", not the role "owner".
  EXPECT_EQ(key->RefTable, parted);
  EXPECT_EQ(key->RefTableID, parted->ID());
  EXPECT_EQ(key->RefTableOwner, "s");
  EXPECT_EQ(key->RefTableName, "parted");
  ASSERT_EQ(key->Columns().Count(), 2);
  // The ordinals "1,2" resolve to id and name, in the order of the key.
  EXPECT_EQ(key->Columns().As<TConstraintCol>(1)->ColName, "name");
  EXPECT_EQ(key->Columns().As<TConstraintCol>(1)->ColPos, 2);
  // Ordinal 7 has no column: the entry stays, without a name.
  ASSERT_EQ(key->References().Count(), 2);
  // Keeping the nameless entry leaves both lists the same length, so column and reference still
  // pair by position.
  EXPECT_EQ(key->References().As<TConstraintCol>(0)->ColName, "pid");
  EXPECT_EQ(key->References().As<TConstraintCol>(1)->ColName, "");
}

TEST_F(PostgreSQLSchemaAdapterTest, IndexesSplitKeysExpressionsAndConstraintBacking) {
  // The invalid index is kept and counted; the one on the foreign table is dropped and the one on
  // mv goes to that view.
  EXPECT_EQ(orders->Indexes().Count(), 4);
  auto* pk = Named<TPostgreSQLModelIndex>(orders->Indexes(), "orders_pkey");
  auto* unique = Named<TPostgreSQLModelIndex>(orders->Indexes(), "orders_name_key");
  auto* expression = Named<TPostgreSQLModelIndex>(orders->Indexes(), "orders_lower");
  ASSERT_TRUE(pk && unique && expression);
  EXPECT_EQ(pk->IndexType, TIndexType::itPrimary);
  EXPECT_TRUE(pk->ConstraintBacked);
  EXPECT_TRUE(unique->ConstraintBacked);
  // The record does not set IsUnique, so the type stays plain. Constraint backing is found
  // separately, through the unique constraint's supporting index Oid.
  EXPECT_EQ(unique->IndexType, TIndexType::itIndex);
  EXPECT_TRUE(Named<TPostgreSQLModelIndex>(orders->Indexes(), "orders_excl")->ConstraintBacked);
  EXPECT_FALSE(expression->ConstraintBacked);
  // An index that is not valid is shown as disabled too, so both fields follow the one catalog
  // flag.
  EXPECT_TRUE(expression->Disabled);
  EXPECT_FALSE(expression->IsValid);
  EXPECT_EQ(expression->InTableView, orders);
  ASSERT_EQ(expression->Columns().Count(), 2);
  auto* first = expression->Columns().As<TConstraintCol>(0);
  auto* second = expression->Columns().As<TConstraintCol>(1);
  // An entry fills either ColName or Expression. Ordinal 0 takes the text "lower(name)" as its
  // expression, while ordinal 2 becomes a column and its text is not repeated as an expression.
  EXPECT_EQ(first->ColName, "");
  EXPECT_EQ(first->Expression, "lower(name)");
  EXPECT_EQ(second->ColName, "name");
  EXPECT_EQ(second->Expression, "");
  EXPECT_EQ(second->ColPos, 2);
  ASSERT_EQ(matview->Indexes().Count(), 1);
  EXPECT_EQ(matview->Indexes().As<TPostgreSQLModelIndex>(0)->InTableView, matview);
}

TEST(PostgreSQLSchemaAdapter, IncludeColumnsFollowTheKeyCount) {
  // A server without INCLUDE support reports the key count as the total count.
  struct TCase {
    const char* Label;
    int32_t KeyCount;
    std::vector<std::string> Keys;
    const char* Included;
  };
  // The ordinals "2,1,3" name the columns name, id and note. With a key count of 1, name is the
  // key and the other two are included; with 3, all are keys and nothing is left to include.
  const TCase cases[] = {
      {"with include support", 1, {"name"}, "id,note"},
      {"without include support", 3, {"name", "id", "note"}, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    TPostgreSQLProbeResult probe = Probe();
    // Replaces every index of the sample. Its constraints still point at the old ones, and the
    // count below shows that no index is made up for them.
    probe.FIndexes = {
        Index(400, kOrders, "orders_incl", "2,1,3", "name\x1fid\x1fnote", c.KeyCount)};
    const auto built = BuildSchemaModel(probe);
    auto* table = Named<TPostgreSQLModelTable>(built->Tables(), "orders");
    ASSERT_EQ(table->Indexes().Count(), 1);
    auto* index = table->Indexes().As<TPostgreSQLModelIndex>(0);
    std::vector<std::string> keys;
    for (TObject* item : index->Columns())
      keys.push_back(static_cast<TConstraintCol*>(item)->ColName);
    EXPECT_EQ(keys, c.Keys);
    EXPECT_EQ(index->IncludedColumns, c.Included);
  }
}

TEST_F(PostgreSQLSchemaAdapterTest, SequencesTellHowTheyAreOwned) {
  struct TCase {
    const char* Name;
    const char* Kind;
    const char* Table;
    const char* Column;
  };
  // An identity column turns "owned" into "identity". Without an owner, the table, schema and
  // column texts are all empty.
  const TCase cases[] = {
      {"orders_id_seq", "owned", "orders", "id"},
      {"parted_pid_seq", "identity", "parted", "pid"},
      {"free_seq", "none", "", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* sequence = Named<TPostgreSQLModelSequence>(model->Sequences(), c.Name);
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->OwnershipKind, c.Kind);
    EXPECT_EQ(sequence->OwnedTableName, c.Table);
    // As with foreign keys, the owner of the table is given as its schema, and stays empty when
    // there is no table.
    EXPECT_EQ(sequence->OwnedTableOwner, std::string(c.Table).empty() ? "" : "s");
    EXPECT_EQ(sequence->OwnedColumnName, c.Column);
  }
  auto* free = Named<TPostgreSQLModelSequence>(model->Sequences(), "free_seq");
  ASSERT_NE(free, nullptr);
  // The value must come through whole, so it needs a field wider than a signed 32-bit one.
  EXPECT_EQ(free->CacheSize, 3000000000);
  EXPECT_TRUE(free->IsCache);
}

TEST_F(PostgreSQLSchemaAdapterTest, GrantsLandInTheirObjectsPermissionLists) {
  struct TCase {
    const char* Where;
    const TBaseList* List;
    const char* Display;
    int32_t ProtectType;
  };
  auto* schema = model->Schemas().As<TPostgreSQLModelSchema>(0);
  auto* sequence = Named<TPostgreSQLModelSequence>(model->Sequences(), "orders_id_seq");
  // Looked up by arguments because Named would return the first function called f, the one that
  // takes an integer.
  TPostgreSQLModelFunction* text_overload = nullptr;
  for (TObject* item : model->Functions())
    if (auto* f = dynamic_cast<TPostgreSQLModelFunction*>(item); f->IdentityArguments == "text")
      text_overload = f;
  auto* procedure = model->Procedures().As<TPostgreSQLModelProcedure>(0);
  auto* type = model->UDTs().As<TPostgreSQLModelType>(0);
  ASSERT_TRUE(sequence && text_overload);
  // Column grants share the list of their table or view and are told apart by the column in the
  // display text. The one grant that may be passed on expects 204, the others 205.
  const TCase cases[] = {
      {"table", &orders->Permissions(), "reader SELECT", 205},
      {"table column", &orders->Permissions(), "reader UPDATE (name) WITH GRANT OPTION", 204},
      {"view column", &view->Permissions(), "reader SELECT (id)", 205},
      {"view", &view->Permissions(), "reader SELECT", 205},
      {"materialized view", &matview->Permissions(), "reader SELECT", 205},
      {"sequence", &sequence->Permissions(), "reader USAGE", 205},
      {"schema", &schema->Permissions(), "reader USAGE", 205},
      {"function overload", &text_overload->Permissions(), "reader EXECUTE", 205},
      {"procedure", &procedure->Permissions(), "reader EXECUTE", 205},
      {"type", &type->Permissions(), "reader USAGE", 205},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Where);
    const TPostgreSQLModelGrant* found = nullptr;
    // Searched by display text, so the order of grants within a list is not tested.
    for (TObject* item : *c.List)
      if (auto* grant = dynamic_cast<TPostgreSQLModelGrant*>(item);
          grant->DisplayName() == c.Display)
        found = grant;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->ProtectType, c.ProtectType);
    EXPECT_EQ(found->ActionName, found->PrivilegeName);
    EXPECT_EQ(found->GrantorName, "owner");
  }
  // A table column grant keeps its column; grants on the foreign table, on a function with
  // other arguments and on a view that is really a table are passed over.
  EXPECT_EQ(orders->Permissions().Count(), 2);
  // The view holds its own grant and the one on its column id.
  EXPECT_EQ(view->Permissions().Count(), 2);
  for (TObject* item : model->Functions()) {
    if (auto* f = dynamic_cast<TPostgreSQLModelFunction*>(item); f != text_overload) {
      // The grant for the bigint arguments matches neither overload, and must not fall back to the
      // one that shares its name.
      EXPECT_EQ(f->Permissions().Count(), 0);
    }
  }
}

// What the object filter leaves of a table it names: nothing that hangs on it reaches the model.
TEST(PostgreSQLSchemaAdapter, WhatHangsOnAFilteredTableIsPassedOver) {
  TPostgreSQLProbeResult probe = Probe();
  // The filter runs on the probe result before conversion, so the adapter sees a catalog already
  // without parted.
  probe.ApplyFilter(TPostgreSQLObjectFilter::Create("", "", "<table>parted", ""));
  const auto built = BuildSchemaModel(probe);
  EXPECT_EQ(Named<TPostgreSQLModelTable>(built->Tables(), "parted"), nullptr);
  auto* orders = Named<TPostgreSQLModelTable>(built->Tables(), "orders");
  ASSERT_NE(orders, nullptr);
  // The filter removes the key along with the table it refers to; the second half of this test
  // shows what the adapter does when the key is still there.
  EXPECT_EQ(orders->ForeignKeys().Count(), 0) << "its key referenced the filtered table";
  auto* sequence = Named<TPostgreSQLModelSequence>(built->Sequences(), "parted_pid_seq");
  ASSERT_NE(sequence, nullptr);
  // The sequence itself survives and loses only its link to the missing table.
  EXPECT_EQ(sequence->OwnershipKind, "none");
  for (TObject* item : built->Tables())
    EXPECT_EQ(static_cast<TPostgreSQLModelTable*>(item)->Policies().Count(), 0);

  // Without the filter's help (a policy whose table is missing), the adapter passes it over.
  TPostgreSQLProbeResult unfiltered = Probe();
  // Only the relation goes. Its columns, policy and sequence and the key that refers to it stay in
  // the probe, so the adapter meets references it cannot resolve.
  std::erase_if(unfiltered.FRelations, [](const auto& r) { return r.Oid == kParted; });
  const auto rebuilt = BuildSchemaModel(unfiltered);
  for (TObject* item : rebuilt->Tables())
    EXPECT_EQ(static_cast<TPostgreSQLModelTable*>(item)->Policies().Count(), 0);
  auto* key = Named<TPostgreSQLModelTable>(rebuilt->Tables(), "orders")
                  ->ForeignKeys()
                  .As<TPostgreSQLModelForeignKey>(0);
  ASSERT_NE(key, nullptr);
  // Here the key is kept with a null table and ID 0, so code that follows RefTable has to allow
  // for null.
  EXPECT_EQ(key->RefTable, nullptr);
  EXPECT_EQ(key->RefTableID, 0);
}

TEST(PostgreSQLSchemaAdapter, ViewDependenciesOnlyWhenTheyWereRead) {
  const auto with = BuildSchemaModel(Probe());
  EXPECT_EQ(with->ComplexDependencyList().ListName, "PostgreSQL Dependencies");
  // Of the four pairs in the sample, only those with both ends in the model are kept, in their
  // original order.
  ASSERT_EQ(with->ComplexDependencyList().Count(), 2);
  auto* first = with->ComplexDependencyList().As<TDependency>(0);
  auto* second = with->ComplexDependencyList().As<TDependency>(1);
  EXPECT_EQ(first->ReferencingName, "s.v");
  EXPECT_EQ(first->ReferencedName, "s.orders");
  // The number that orders gets right after the schema, so the dependency refers to the model's
  // own IDs and not to catalog Oids.
  EXPECT_EQ(first->ReferencedID, 2);
  EXPECT_EQ(first->ReferencingObject->GetName(), "v");
  EXPECT_EQ(first->DependType, TDepType::dtStd);
  EXPECT_EQ(second->ReferencingName, "s.mv");
  // A view can be the referenced side as well, so the lookup must cover views besides tables.
  EXPECT_EQ(second->ReferencedName, "s.v");

  TPostgreSQLProbeResult probe = Probe();
  // The rows stay in the probe and only the flag is cleared, so an empty list shows that the
  // adapter goes by the flag.
  probe.FViewDependenciesLoaded = false;
  const auto without = BuildSchemaModel(probe);
  // The list is the schema's own either way; the flag says whether its rows were read.
  EXPECT_TRUE(with->ViewDependenciesLoaded);
  EXPECT_FALSE(without->ViewDependenciesLoaded);
  EXPECT_EQ(without->ComplexDependencyList().Count(), 0);
}

TEST(PostgreSQLSchemaAdapter, EventTriggersGetTheirComposedDefinition) {
  const auto built = BuildSchemaModel(Probe());
  ASSERT_EQ(built->DDLTriggers().Count(), 1);
  auto* trigger = built->DDLTriggers().As<TPostgreSQLModelEventTrigger>(0);
  // Mode 'R' gives "replica" and still counts as enabled, where 'D' on the view trigger does not.
  EXPECT_EQ(trigger->EnabledMode, "replica");
  EXPECT_TRUE(trigger->Enabled);
  // For an event trigger these two name the function it calls, by schema and name; the role that
  // owns it is in RoleOwner.
  EXPECT_EQ(trigger->OwnerOwner, "s");
  EXPECT_EQ(trigger->OwnerName, "evt_fn");
  EXPECT_EQ(trigger->RoleOwner, "owner");
  // The JSON array has become a quoted IN list. The closing ALTER carries the replica mode, which
  // CREATE EVENT TRIGGER cannot express. Lines end in \r\n, with none after the last.
  EXPECT_EQ(trigger->Definition(),
            "CREATE EVENT TRIGGER \"evt\" ON ddl_command_end WHEN TAG IN ('DROP TABLE')\r\n"
            "EXECUTE FUNCTION \"s\".\"evt_fn\"();\r\n"
            "ALTER EVENT TRIGGER \"evt\" ENABLE REPLICA;");

  // A trigger the builder refuses ends the whole conversion.
  TPostgreSQLProbeResult probe = Probe();
  // Without a function name there is nothing to execute, so no definition can be composed.
  probe.FEventTriggers[0].FunctionName.clear();
  // The builder's exception passes through BuildSchemaModel, so the caller gets no model at all
  // rather than one lacking this trigger.
  EXPECT_THROW(BuildSchemaModel(probe), EPostgreSQLDDL);
}

} // namespace
} // namespace orv
