// The checks that target-only objects selected for removal leave nothing behind that needs them,
// the order in which tables are dropped, and the view closure of a column type change.

#include "script/postgres/pg_adapter_collectors.h"
#include "script/postgres/pg_script_manager_adapter.h"

#include "pg_plan_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv {
namespace {

using namespace PostgreSQL::Adapter;
using test::TModelBuilder;


// Adds to AFrom a foreign key that points at ATo. RefTable keeps the plain address of ATo, so both
// tables must live in a model that outlasts the checks. The definition text is built from the
// display name, for example REFERENCES s.z(id) for table z.
TPostgreSQLModelForeignKey& Key(TPostgreSQLModelTable& AFrom, const std::string& AName, TPostgreSQLModelTable& ATo) {
  auto key = std::make_unique<TPostgreSQLModelForeignKey>();
  key->KeyName = AName;
  key->RefTable = &ATo;
  key->Definition = "FOREIGN KEY (id) REFERENCES " + ATo.DisplayName() + "(id)";
  return TModelBuilder::Add<TPostgreSQLModelForeignKey>(AFrom.ForeignKeys(), std::move(key));
}

// A model that has views but no dependency rows cannot show that nothing reads the dropped object,
// so the checks refuse instead of assuming there are no dependents.
TEST(PostgreSQLDropValidationTest, ViewsWithoutDependencyRowsGiveNoBasisForDrops) {
  TModelBuilder b;
  b.Table("s", "t");
  b.View("s", "v1");
  const TPostgreSQLModelLookup one_view(b.Model);
  TChangeList<TPostgreSQLConstraintRemoval> removals;
  // One view is enough for a refusal here, because even a single view may read the table being
  // dropped.
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateTableDrops(one_view, {"s.t"}, {}, removals); }),
            "PostgreSQL table drops require loaded view dependencies");
  std::vector<std::string> closure;
  EXPECT_EQ(test::AdapterRefusal([&] { ExpandDependentViews(&one_view, {"s.t"}, closure); }),
            "PostgreSQL column type changes require loaded view dependencies");
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateDependentViewDrops(one_view, {"s.v1"}); }), "accepted")
      << "with one view no view can depend on another";
  // From the second view on, one view may read the other, so the call accepted just above is now
  // refused.
  b.View("s", "v2");
  const TPostgreSQLModelLookup two_views(b.Model);
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateDependentViewDrops(two_views, {"s.v1"}); }),
            "PostgreSQL view drops require loaded view dependencies");
  // A nil lookup is refused even though the set of changed tables is empty.
  EXPECT_EQ(test::AdapterRefusal([&] { ExpandDependentViews(nullptr, {}, closure); }),
            "PostgreSQL dependency expansion requires a schema model");
}

TEST(PostgreSQLDropValidationTest, TableDropsNeedTheirDependentsSelected) {
  TModelBuilder b;
  TPostgreSQLModelTable& orders = b.Table("s", "orders");
  b.Table("s", "kept");
  b.View("s", "report");
  b.Sequence("owned_seq", "owned").OwnedTableName = "orders";
  b.Sequence("free_seq", "none");
  b.Depends("s.report", "s.orders");
  const TPostgreSQLModelLookup with_view(b.Model);
  TChangeList<TPostgreSQLConstraintRemoval> removals;
  // The third argument holds the views selected for removal. It is empty here, so s.report would
  // be left reading a dropped table; the next call differs only in naming that view and passes.
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateTableDrops(with_view, {"s.orders"}, {}, removals); }),
            "Select dependent view s.report before dropping table s.orders");
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateTableDrops(with_view, {"s.orders"}, {"s.report"}, removals); }), "accepted");

  // A sequence row passes only for a sequence owned by a dropped table.
  TModelBuilder c;
  c.Table("s", "orders");
  c.View("s", "v");
  c.Sequence("owned_seq", "owned").OwnedTableName = "orders";
  c.Sequence("free_seq", "none");
  // This row concerns a sequence, and the view v has none of its own. The check still passes, so
  // one row of any kind counts as loaded dependency data; a row for each view is not required.
  c.Depends("s.owned_seq", "s.orders");
  const TPostgreSQLModelLookup owned(c.Model);
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateTableDrops(owned, {"s.orders"}, {}, removals); }), "accepted");
  // The row has the same shape as the one for owned_seq, but free_seq belongs to no table and
  // would survive the drop, so its dependency cannot be accounted for.
  c.Depends("s.free_seq", "s.orders");
  const TPostgreSQLModelLookup free(c.Model);
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateTableDrops(free, {"s.orders"}, {}, removals); }),
            "PostgreSQL table s.orders has an unsupported dependency from s.free_seq");
  (void)orders;
}

TEST(PostgreSQLDropValidationTest, PartitionsAndForeignKeysAroundDroppedTables) {
  TModelBuilder b;
  TPostgreSQLModelTable& parent = b.Table("s", "parent");
  parent.RelationKind = "partitioned-table";
  // p_b is added before p_a so that model order and name order differ, and the refusal below shows
  // which of them decides.
  b.Partition("s", "p_b", "parent");
  b.Partition("s", "p_a", "parent");
  const TPostgreSQLModelLookup partitions(b.Model);
  TChangeList<TPostgreSQLConstraintRemoval> removals;
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateTableDrops(partitions, {"s.parent"}, {}, removals); }),
            "Select partition child s.p_b before dropping parent table s.parent")
      << "the first partition in model order";
  // Partitions may go while their parent stays; only the opposite direction needs a selection.
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateTableDrops(partitions, {"s.p_a", "s.p_b"}, {}, removals); }), "accepted");

  TModelBuilder k;
  TPostgreSQLModelTable& a = k.Table("s", "a");
  TPostgreSQLModelTable& z = k.Table("s", "z");
  TPostgreSQLModelTable& kept = k.Table("s", "kept");
  // a and z refer to each other, so no order of the two table drops would work while the keys
  // exist. Both keys have to be removed by statements of their own before either table goes.
  Key(a, "a_to_z", z);
  Key(z, "z_to_a", a);
  // This key sits on a table that stays, so the check does not remove it silently: it is refused
  // until the removal has been selected.
  Key(kept, "kept_to_a", a);
  const TPostgreSQLModelLookup keys(k.Model);
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateTableDrops(keys, {"s.a", "s.z"}, {}, removals); }),
            "Remove foreign key kept_to_a from s.kept before dropping table s.a");
  removals.clear(); // the preview abandons what a refused check appended
  // A removal is identified by its table and the constraint name; this one stands for the user's
  // selection of kept_to_a.
  auto selected = std::make_unique<TPostgreSQLConstraintRemoval>();
  selected->Table = &kept;
  selected->ConstraintName = "kept_to_a";
  removals.push_back(std::move(selected));
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateTableDrops(keys, {"s.a", "s.z"}, {}, removals); }), "accepted");
  // One selected removal plus the two keys between the dropped tables, which the check appended
  // itself. The assertion stops the test here because the lines below index into the list.
  ASSERT_EQ(removals.size(), 3u);
  EXPECT_TRUE(removals[0]->BeforeTableDrops) << "the selected removal runs before the drops";
  // The check also marks the entry the caller passed in, so the list is both input and output.
  for (const auto& removal : removals) {
    EXPECT_TRUE(removal->BeforeTableDrops) << removal->ConstraintName;
    EXPECT_EQ(removal->DependencyOrder, 0);
  }
  // Appended keys follow the selected one, the key of table a before that of z.
  EXPECT_EQ(removals[1]->ConstraintName, "a_to_z");
  EXPECT_EQ(removals[2]->ConstraintName, "z_to_a");
}

TEST(PostgreSQLDropValidationTest, TablesDropLeavesFirstThenByOrdinalName) {
  TModelBuilder b;
  TPostgreSQLModelTable& root = b.Table("s", "r");
  root.RelationKind = "partitioned-table";
  // The middle level is both a partition of r and partitioned itself, which gives a chain of
  // three: r, r_1, r_1_a.
  b.Partition("s", "r_1", "r").RelationKind = "partitioned-table";
  b.Partition("s", "r_1_a", "r_1");
  b.Table("s", "b");
  b.Table("s", "Z");
  // Names compare as UTF-16 code units, as the create and drop plans order them: a character
  // beyond the basic plane sorts before U+FF21, though its UTF-8 bytes sort after.
  b.Table("s", "\uFF21");
  // In UTF-16 this character starts with the unit D83D, which is below FF21. In UTF-8 it starts
  // with the byte F0, which is above the EF that starts U+FF21, so a plain byte comparison would
  // swap the two.
  b.Table("s", "\U0001F600");
  const TPostgreSQLModelLookup lookup(b.Model);
  std::vector<const TPostgreSQLModelTable*> ordered;
  BuildOrderedTableDrops(lookup, {"s.r", "s.r_1", "s.r_1_a", "s.b", "s.Z", "s.\uFF21", "s.\U0001F600"}, ordered);
  std::vector<std::string> names;
  for (const TPostgreSQLModelTable* table : ordered)
    names.push_back(table->DisplayName());
  // Depth in the partition tree comes before the name: r_1_a, then r_1, although Z sorts before r.
  // The tables that are not partitions follow by code unit: Z (5A), b (62), r (72), then D83D and
  // FF21.
  EXPECT_EQ(names, (std::vector<std::string>{"s.r_1_a", "s.r_1", "s.Z", "s.b", "s.r", "s.\U0001F600", "s.\uFF21"}));
  // A name the model does not know is refused, not passed over.
  EXPECT_EQ(test::AdapterRefusal([&] { BuildOrderedTableDrops(lookup, {"s.gone"}, ordered); }),
            "PostgreSQL target drop plan contains an unknown table");
}

TEST(PostgreSQLDropValidationTest, SequenceTypeAndSchemaDropsNeedTheirUsersGone) {
  TModelBuilder b;
  TPostgreSQLModelTable& table = b.Table("s", "orders");
  auto column = test::MakeColumn("no", "bigint");
  // The default is searched as text. It contains id inside orders_id_seq, so this column counts as
  // a user of the sequence s.id.
  column->DefaultValue = "nextval('s.orders_id_seq'::regclass)";
  table.Columns().AddItem(std::move(column));
  b.Sequence("id", "none");
  b.Sequence("owned", "owned");
  const TPostgreSQLModelLookup sequences(b.Model);
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateSequenceDrops(sequences, {"s.id"}, {}, {}); }),
            "Remove the default on s.orders.no before dropping sequence s.id")
      << "both substring tests hit";
  // With s.orders itself among the dropped tables the default disappears too, and nothing blocks
  // the sequence.
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateSequenceDrops(sequences, {"s.id"}, {"s.orders"}, {}); }), "accepted");
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateSequenceDrops(sequences, {"s.owned"}, {}, {}); }),
            "Only standalone PostgreSQL sequences can be dropped independently: s.owned");

  auto type = std::make_unique<TPostgreSQLModelType>();
  type->SetOwner("s");
  type->SetName("mood");
  // Types are passed to the checks as object pointers, not as names, so the test keeps a reference
  // to the stored object.
  const TBaseObject& mood = TModelBuilder::Add<TPostgreSQLModelType>(b.Model.UDTs(), std::move(type));
  auto typed = test::MakeColumn("m", "s.mood");
  typed->TypeSchema = "s";
  typed->TypeName = "mood";
  table.Columns().AddItem(std::move(typed));
  std::set<const TBaseObject*> late;
  const TPostgreSQLModelLookup types(b.Model);
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateTypeDrops(types, {&mood}, {}, {}, {}, late); }),
            "Drop or alter column s.orders.m before dropping type s.mood");

  auto schema = std::make_unique<TPostgreSQLModelSchema>();
  schema->SetName("s");
  b.Model.Schemas().AddItem(std::move(schema));
  b.Function("f");
  const TPostgreSQLModelLookup schemas(b.Model);
  const TIdentitySet tables{"s.orders"}, none, standalone{"s.id"}, owned{"s.owned"};
  const std::vector<const TBaseObject*> no_routines, all_types{&mood};
  // Everything in schema s is selected except the function f, because the routine list is empty;
  // that is why the refusal names s.f().
  const TSchemaDropSelection selection{tables, none, standalone, owned, no_routines, all_types};
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateSchemaDrops(schemas, {"s"}, selection); }),
            "Select function s.f() before dropping schema s");
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateSchemaDrops(schemas, {"gone"}, selection); }),
            "PostgreSQL target drop plan contains an unknown schema: gone");
}

// A dropped schema needs every object in it selected, checked kind by kind: tables, views,
// sequences, types, functions, procedures; the first unselected one is named.
TEST(PostgreSQLDropValidationTest, SchemaDropsNameTheFirstUnselectedObjectKindByKind) {
  TModelBuilder b;
  auto schema = std::make_unique<TPostgreSQLModelSchema>();
  schema->SetName("s");
  b.Model.Schemas().AddItem(std::move(schema));
  b.Table("s", "t");
  b.View("s", "v");
  // This standalone sequence is later put in the owned set and still counts as selected. In the
  // test above s.id passed through the standalone set, so the schema check accepts either.
  b.Sequence("q", "none");
  auto type = std::make_unique<TPostgreSQLModelType>();
  type->SetOwner("s");
  type->SetName("ty");
  const TBaseObject& ty = TModelBuilder::Add<TPostgreSQLModelType>(b.Model.UDTs(), std::move(type));
  const TBaseObject& f = b.Function("f");
  auto procedure = std::make_unique<TPostgreSQLModelProcedure>();
  procedure->SetOwner("s");
  procedure->SetName("p");
  const TBaseObject& p = TModelBuilder::Add<TPostgreSQLModelProcedure>(b.Model.Procedures(), std::move(procedure));
  const TPostgreSQLModelLookup lookup(b.Model);
  TIdentitySet tables, views, standalone, owned;
  std::vector<const TBaseObject*> routines, types;
  // The selection refers to these containers and does not copy them: what the steps below add
  // later is seen by the next check. The containers must therefore outlive it.
  const TSchemaDropSelection selection{tables, views, standalone, owned, routines, types};
  // Each entry pairs a selection with the refusal expected before it is made. The sequence of
  // entries is the check order itself, so swapping two of them would fail the test.
  const std::vector<std::pair<std::function<void()>, std::string>> steps = {
      {[&] { tables.insert("s.t"); }, "Select table s.t before dropping schema s"},
      {[&] { views.insert("s.v"); }, "Select view s.v before dropping schema s"},
      {[&] { owned.insert("s.q"); }, "Select sequence s.q before dropping schema s"},
      {[&] { types.push_back(&ty); }, "Select type s.ty before dropping schema s"},
      {[&] { routines.push_back(&f); }, "Select function s.f() before dropping schema s"},
      {[&] { routines.push_back(&p); }, "Select procedure s.p() before dropping schema s"},
  };
  for (const auto& [select, refusal] : steps) {
    EXPECT_EQ(test::AdapterRefusal([&] { ValidateSchemaDrops(lookup, {"s"}, selection); }), refusal);
    select();
  }
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateSchemaDrops(lookup, {"s"}, selection); }), "accepted");
}

// What else uses a dropped view, sequence or type blocks the drop; a dependency list holding
// something else is refused outright.
TEST(PostgreSQLDropValidationTest, UsersOfDroppedViewsSequencesAndTypesBlockTheDrop) {
  TModelBuilder b;
  TPostgreSQLModelTable& table = b.Table("s", "t");
  b.View("s", "base");
  TPostgreSQLModelView& reader = b.View("s", "reader");
  b.Sequence("q", "none");
  b.Depends("s.reader", "s.base");
  // No function f exists in this model. The row alone is enough to block the drop of s.q, since
  // its dependent is not something the sequence check can account for.
  b.Depends("s.f()", "s.q");
  const TPostgreSQLModelLookup lookup(b.Model);
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateDependentViewDrops(lookup, {"s.base"}); }),
            "Select dependent view s.reader before dropping s.base");
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateDependentViewDrops(lookup, {"s.base", "s.reader"}); }), "accepted");
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateSequenceDrops(lookup, {"s.q"}, {}, {}); }),
            "PostgreSQL sequence s.q has an unsupported dependency from s.f()");

  auto type = std::make_unique<TPostgreSQLModelType>();
  type->SetOwner("s");
  type->SetName("mood");
  const TBaseObject& mood = TModelBuilder::Add<TPostgreSQLModelType>(b.Model.UDTs(), std::move(type));
  auto typed = test::MakeColumn("m", "s.mood");
  typed->TypeSchema = "s";
  typed->TypeName = "mood";
  // The type is now used by a column of a view, not of a table, and selecting table s.t does not
  // help; only dropping s.reader frees the type.
  reader.Columns().AddItem(std::move(typed));
  std::set<const TBaseObject*> late;
  const TPostgreSQLModelLookup types(b.Model);
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateTypeDrops(types, {&mood}, {table.DisplayName()}, {}, {}, late); }),
            "Drop view s.reader before dropping type s.mood");
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateTypeDrops(types, {&mood}, {}, {"s.reader"}, {}, late); }), "accepted");

  // The rows added earlier would make this call name s.reader. The stray object is reported
  // instead, so a malformed list outranks any finding drawn from it.
  b.Model.ComplexDependencyList().AddItem(std::make_unique<TPostgreSQLModelRule>());
  const TPostgreSQLModelLookup odd(b.Model);
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateDependentViewDrops(odd, {"s.base"}); }),
            "PostgreSQL dependency list contains an unexpected object");
}

TEST(PostgreSQLDropValidationTest, TypeChangeClosureReachesViewsThroughViews) {
  TModelBuilder b;
  b.Table("s", "t");
  b.View("s", "direct");
  b.View("s", "indirect");
  b.Depends("s.direct", "s.t");
  b.Depends("s.indirect", "s.direct");
  const TPostgreSQLModelLookup lookup(b.Model);
  std::vector<std::string> closure;
  // Starting from s.t the search finds direct, and from direct it finds indirect, which has no row
  // for the table itself. A single pass over the readers of s.t would miss it.
  ExpandDependentViews(&lookup, {"s.t"}, closure);
  EXPECT_EQ(closure, (std::vector<std::string>{"s.direct", "s.indirect"}));
  // Comparing the lookup with itself means no view differs, so the whole closure may be rebuilt.
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateDependentViewsUnchanged(lookup, lookup, closure, nullptr); }), "accepted");

  TPostgreSQLModelView& matview = b.View("s", "mat");
  matview.Materialized = true;
  matview.RelationKind = "materialized-view";
  // The materialized view hangs at the end of the chain, three steps from s.t, so the refusal also
  // proves that the kind is checked on views reached indirectly.
  b.Depends("s.mat", "s.indirect");
  const TPostgreSQLModelLookup with_matview(b.Model);
  // The list still holds the two names found above.
  closure.clear();
  EXPECT_EQ(test::AdapterRefusal([&] { ExpandDependentViews(&with_matview, {"s.t"}, closure); }),
            "PostgreSQL type change depends on an unsupported view kind: s.mat");

  TModelBuilder changed;
  changed.Table("s", "t");
  // Only direct gets a different definition; indirect is built as in the first model, so the
  // refusal has to name s.direct.
  changed.View("s", "direct").SetDefinition("SELECT 2");
  changed.View("s", "indirect");
  const TPostgreSQLModelLookup changed_lookup(changed.Model);
  EXPECT_EQ(test::AdapterRefusal([&] {
              ValidateDependentViewsUnchanged(lookup, changed_lookup, {"s.direct", "s.indirect"}, nullptr);
            }),
            "PostgreSQL type change can rebuild only an unchanged regular view: s.direct");
}

} // namespace
} // namespace orv
