// The result tests and model lookups the collectors of the clean PostgreSQL preview share: which
// status and selection count, which changed-property sets are "only" changes, and the first-match
// lookups in one model.

#include "script/postgres/pg_adapter_lookup.h"
#include "script/postgres/pg_script_manager_adapter.h"

#include "compare/compare_result.h"
#include "compare/compare_result_group.h"
#include "model/map_list.h"

#include "pg_plan_fixture.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using namespace PostgreSQL::Adapter;
using test::TModelBuilder;


// Small compare results and models are built in memory and put to the adapter's predicates and
// lookups. The result tests give a predicate a TCompareResult with its two sides, status and
// marked field names, then mostly change one thing at a time to show which input turns the answer.
// The tests that search a model fill a TModelBuilder first and construct the
// TPostgreSQLModelLookup over it afterwards. Refusals are compared by their full message, so the
// wording is pinned too.
TEST(PostgreSQLAdapterResultTest, ScriptSelectionDecidesStatusAndSelection) {
  TCompareResult result;
  result.SetStatus(TObjectStatus::osModified);
  // The two statuses differ so that the assertions show which one is read: osModified while
  // ScriptSelected is false, osAdded once it is true.
  result.SetGenStatus(TObjectStatus::osAdded);
  EXPECT_EQ(EffectiveResultStatus(result), TObjectStatus::osModified);
  EXPECT_FALSE(IsResultSelected(result));
  result.ScriptSelected = true;
  EXPECT_EQ(EffectiveResultStatus(result), TObjectStatus::osAdded) << "the script's status wins";
  EXPECT_TRUE(IsResultSelected(result)) << "script selection alone counts";
}

TEST(PostgreSQLAdapterResultTest, OnlyChangesNameOneFieldAndNothingElse) {
  TModelBuilder b;
  TPostgreSQLModelTable& table = b.Table("s", "t");
  auto make = [&](std::initializer_list<const char*> Fields) {
    auto result = std::make_unique<TCompareResult>();
    // Both sides are the same table, so no property value differs. The answer then rests on the
    // marked names, the flags and the groups alone.
    result->SetSource(&table);
    result->SetTarget(&table);
    result->SetStatus(TObjectStatus::osModified);
    for (const char* field : Fields)
      result->MarkChanged(field);
    return result;
  };
  EXPECT_TRUE(IsNameOnlyChange(*make({"Name"})));
  EXPECT_FALSE(IsNameOnlyChange(*make({"Name", "RoleOwner"})));
  EXPECT_TRUE(IsRoleOwnerOnlyChange(*make({"RoleOwner"})));
  auto flagged = make({"Name"});
  // The marked names are still just "Name"; the flag by itself turns the answer.
  flagged->DefinitionModified = true;
  EXPECT_FALSE(IsNameOnlyChange(*flagged)) << "a difference flag is more than a rename";
  auto nested = make({"Name"});
  TCompareResultGroup& columns = nested->AddGroup(std::make_unique<TCompareResultGroup>("Columns"));
  auto column = std::make_unique<TCompareResult>();
  column->SetStatus(TObjectStatus::osAdded);
  columns.AddResult(std::move(column));
  EXPECT_FALSE(IsNameOnlyChange(*nested)) << "a group with differences is more than a rename";

  // An empty list would pass a bare "each listed field is an option" test, so it needs a refusal
  // of its own. Several options together still count as an option change, while one other field
  // spoils it.
  EXPECT_FALSE(IsTableOptionOnlyChange(*make({}))) << "nothing changed is no option change";
  EXPECT_TRUE(IsTableOptionOnlyChange(*make({"RowSecurity", "Persistence"})));
  EXPECT_FALSE(IsTableOptionOnlyChange(*make({"RowSecurity", "Name"})));
}

TEST(PostgreSQLAdapterResultTest, ViewFieldsMustMatchTheirDifferences) {
  TModelBuilder b;
  TPostgreSQLModelView& source = b.View("s", "v");
  // The names v and w differ, yet listing only RoleOwner passes below, so a differing name does
  // not have to be listed.
  TPostgreSQLModelView& target = b.View("s", "w");
  source.Options = target.Options = "security_barrier=true";
  source.RoleOwner = "a";
  target.RoleOwner = "b";
  // The check works in both directions: a listed field must really differ, and a differing field
  // the view change covers must be listed.
  auto check = [&](std::initializer_list<const char*> Fields) {
    TCompareResult result;
    result.SetSource(&source);
    result.SetTarget(&target);
    for (const char* field : Fields)
      result.MarkChanged(field);
    return ViewChangeFieldsConsistent(result, source, target);
  };
  EXPECT_TRUE(check({"RoleOwner"}));
  EXPECT_FALSE(check({"RoleOwner", "Options"})) << "Options listed but equal";
  EXPECT_FALSE(check({})) << "RoleOwner differs but is not listed";
  EXPECT_FALSE(check({"RoleOwner", "Definition"})) << "a field the view change cannot carry";
  // The lambda captured the views by reference, so the next check sees equal owners.
  target.RoleOwner = "a";
  EXPECT_TRUE(check({})) << "nothing listed and nothing differs";
}

TEST(PostgreSQLAdapterResultTest, ValidationOnlyWhenTheTargetLacksNothingButValidation) {
  auto constraint = [](const char* Definition, bool Validated) {
    auto made = test::MakeConstraint("c", TConstraintType::ctCheck, Definition);
    made->Validated = Validated;
    return made;
  };
  // Outer blanks go as well and the suffix matches in either case. A definition without the suffix
  // comes back unchanged.
  EXPECT_EQ(StripNotValid(" CHECK (x > 0) not valid "), "CHECK (x > 0)");
  EXPECT_EQ(StripNotValid("CHECK (x > 0)"), "CHECK (x > 0)");
  const auto source = constraint("CHECK (x > 0)", true);
  const auto target = constraint("CHECK (x > 0) NOT VALID", false);
  // The definitions are equal once NOT VALID is stripped, and only the target is unvalidated, so
  // validating the existing constraint is enough. The cases below break one of these conditions
  // each.
  EXPECT_TRUE(IsCheckValidationOnly(source.get(), target.get()));
  const auto other = constraint("CHECK (x > 1) NOT VALID", false);
  EXPECT_FALSE(IsCheckValidationOnly(source.get(), other.get())) << "the check itself differs";
  EXPECT_FALSE(IsCheckValidationOnly(target.get(), source.get())) << "the source is the unvalidated one";
  // A missing target is answered with false, so callers may pass the result of a failed search.
  EXPECT_FALSE(IsCheckValidationOnly(source.get(), nullptr));
}

/// A modified result over Source and Target with the named properties changed.
std::unique_ptr<TCompareResult> Changed(const TBasicObject& Source, const TBasicObject& Target,
                                        std::initializer_list<const char*> Fields) {
  auto result = std::make_unique<TCompareResult>();
  result->SetSource(&Source);
  result->SetTarget(&Target);
  result->SetStatus(TObjectStatus::osModified);
  for (const char* field : Fields)
    result->MarkChanged(field);
  return result;
}

// Adds a new group on each call, without looking for one of the same name, and returns the new
// sub-result so that the caller can set flags on it or nest a further level under it.
TCompareResult& AddSubResult(TCompareResult& Parent, const char* Group, TObjectStatus Status) {
  TCompareResultGroup& group = Parent.AddGroup(std::make_unique<TCompareResultGroup>(Group));
  auto sub = std::make_unique<TCompareResult>();
  sub->SetStatus(Status);
  // Taken before the move, because sub is null afterwards. The move hands over ownership but
  // leaves the object where it is, so the reference stays good for as long as the group keeps the
  // result.
  TCompareResult& added = *sub;
  group.AddResult(std::move(sub));
  return added;
}

// The single-field tests beyond the name, the routine field test, the partition-parent test and
// the forced recreate of a nested result.
TEST(PostgreSQLAdapterResultTest, SingleFieldAndRoutineAndPartitionTests) {
  TModelBuilder b;
  TPostgreSQLModelView& view = b.View("s", "v");
  // View and target are one object, so Populated has the same value on both sides: this predicate
  // goes by the listed names, unlike the routine and partition tests below, which also compare
  // values.
  EXPECT_TRUE(IsPopulatedOnlyChange(*Changed(view, view, {"Populated"})));
  EXPECT_FALSE(IsPopulatedOnlyChange(*Changed(view, view, {"Populated", "Options"})));

  // The owner changes beside grants, which are revoked and granted on their own; beside any
  // other group's differences it is more than an owner change.
  TPostgreSQLModelTable& table = b.Table("s", "t");
  auto with_grants = Changed(table, table, {"RoleOwner"});
  AddSubResult(*with_grants, "Permissions", TObjectStatus::osAdded);
  EXPECT_TRUE(IsRoleOwnerOnlyChange(*with_grants));
  auto with_columns = Changed(table, table, {"RoleOwner"});
  AddSubResult(*with_columns, "Columns", TObjectStatus::osAdded);
  EXPECT_FALSE(IsRoleOwnerOnlyChange(*with_columns));

  // Two routines of the same name that are given different owners, so RoleOwner is the one field a
  // consistent list has to hold.
  TPostgreSQLModelFunction& source = b.Function("f");
  TPostgreSQLModelFunction& target = b.Function("f");
  source.RoleOwner = "a";
  target.RoleOwner = "b";
  EXPECT_TRUE(RoutineChangeFieldsConsistent(*Changed(source, target, {"RoleOwner"}), source, target));
  EXPECT_FALSE(RoutineChangeFieldsConsistent(*Changed(source, target, {}), source, target))
      << "RoleOwner differs but is not listed";
  EXPECT_FALSE(RoutineChangeFieldsConsistent(*Changed(source, target, {"RoleOwner", "IdentityArguments"}),
                                             source, target))
      << "IdentityArguments listed but equal";
  EXPECT_FALSE(RoutineChangeFieldsConsistent(*Changed(source, target, {"RoleOwner", "ResultType"}),
                                             source, target))
      << "a field the routine change cannot carry";

  // The accepted case is a partition that moves from schema a to schema b together with its
  // parent, both keeping their names. The new partition is passed as source and the old one as
  // target.
  TPostgreSQLModelTable& old_part = b.Partition("a", "p", "root");
  TPostgreSQLModelTable& new_part = b.Partition("b", "p", "root");
  EXPECT_TRUE(IsPartitionParentSchemaOnlyChange(*Changed(new_part, old_part, {"PartitionParentSchema"})));
  EXPECT_FALSE(IsPartitionParentSchemaOnlyChange(*Changed(new_part, old_part, {"PartitionParentSchema", "PartitionBound"})));
  // The bound is changed but not listed, so the refusal shows that the values of the two tables
  // are compared and not just the marked names.
  new_part.PartitionBound = "FOR VALUES IN (1)";
  EXPECT_FALSE(IsPartitionParentSchemaOnlyChange(*Changed(new_part, old_part, {"PartitionParentSchema"})))
      << "the bounds differ";
  // Put back first, so that the next refusal can come only from the parent schema: the partition
  // is in b, its parent now in c.
  new_part.PartitionBound = old_part.PartitionBound;
  new_part.PartitionParentSchema = "c";
  EXPECT_FALSE(IsPartitionParentSchemaOnlyChange(*Changed(new_part, old_part, {"PartitionParentSchema"})))
      << "the parent lies in another schema than the partition";
  EXPECT_FALSE(IsPartitionParentSchemaOnlyChange(*Changed(view, view, {"Options"}))) << "no table";

  auto plain = Changed(table, table, {});
  // A modified column without the flag must not count, which makes the flag the only cause of the
  // later answer.
  TCompareResult& column = AddSubResult(*plain, "Columns", TObjectStatus::osModified);
  EXPECT_FALSE(HasForcedTableRecreate(*plain));
  // The flag sits under plain, Columns, column and Whatever, so the search has to descend through
  // nested results, and it cannot depend on known group names.
  AddSubResult(column, "Whatever", TObjectStatus::osModified).ForceTableRecreate = true;
  EXPECT_TRUE(HasForcedTableRecreate(*plain)) << "a forced recreate two levels down counts";
}

TEST(PostgreSQLAdapterResultTest, ForeignKeyValidationAndTopLevelObjects) {
  // Keys made here agree in name and referenced table, so a pair differs only in what the
  // arguments or later lines change.
  auto key = [](const char* Definition, bool Validated) {
    auto made = std::make_unique<TPostgreSQLModelForeignKey>();
    made->KeyName = "fk";
    made->RefTableOwner = "s";
    made->RefTableName = "r";
    made->Definition = Definition;
    made->Validated = Validated;
    return made;
  };
  const auto source = key("FOREIGN KEY (a) REFERENCES s.r(id)", true);
  // The suffix is in lower case here, so the foreign key comparison ignores its case as the check
  // constraint one does.
  const auto target = key("FOREIGN KEY (a) REFERENCES s.r(id) not valid", false);
  EXPECT_TRUE(IsForeignKeyValidationOnly(source.get(), target.get()));
  EXPECT_FALSE(IsForeignKeyValidationOnly(target.get(), source.get()));
  // The definition text stays as it was, so the action is compared as a property of its own and
  // not through the text.
  target->DeleteAction = TReferentialAction::raCascade;
  EXPECT_FALSE(IsForeignKeyValidationOnly(source.get(), target.get())) << "the actions differ";
  // The action is restored so that the referenced table is the single difference left.
  target->DeleteAction = source->DeleteAction;
  target->RefTableName = "other";
  EXPECT_FALSE(IsForeignKeyValidationOnly(source.get(), target.get())) << "another referenced table";
  EXPECT_FALSE(IsForeignKeyValidationOnly(nullptr, target.get()));

  auto check = [](bool NoInherit) {
    auto made = test::MakeConstraint("c", TConstraintType::ctCheck, "CHECK (x > 0)");
    made->NoInherit = NoInherit;
    return made;
  };
  const auto validated = check(false);
  // Apart from NoInherit, this pair becomes a valid validation-only pair through the two lines
  // below, so NoInherit alone causes the refusal.
  const auto unvalidated = check(true);
  unvalidated->Definition += " NOT VALID";
  unvalidated->Validated = false;
  EXPECT_FALSE(IsCheckValidationOnly(validated.get(), unvalidated.get())) << "NO INHERIT differs";

  TPostgreSQLModelSchema schema;
  TPostgreSQLModelRule rule;
  TPostgreSQLModelEventTrigger event;
  TPostgreSQLModelType type;
  TPostgreSQLModelTrigger trigger;
  TPostgreSQLModelPolicy policy;
  const auto column = test::MakeColumn("c", "integer");
  // A rule counts as top-level although PostgreSQL attaches it to a relation; triggers, policies
  // and columns do not. An event trigger belongs to no table and is not treated like a table
  // trigger. Null gives false.
  EXPECT_TRUE(IsTopLevelPostgreSQLObject(&schema));
  EXPECT_TRUE(IsTopLevelPostgreSQLObject(&rule));
  EXPECT_TRUE(IsTopLevelPostgreSQLObject(&event));
  EXPECT_TRUE(IsTopLevelPostgreSQLObject(&type));
  EXPECT_FALSE(IsTopLevelPostgreSQLObject(&trigger)) << "a table trigger is nested in its table";
  EXPECT_FALSE(IsTopLevelPostgreSQLObject(&policy));
  EXPECT_FALSE(IsTopLevelPostgreSQLObject(column.get()));
  EXPECT_FALSE(IsTopLevelPostgreSQLObject(nullptr));
}

TEST(PostgreSQLAdapterLookupTest, MappedAndNamedLookups) {
  TModelBuilder b;
  TPostgreSQLModelTable& first = b.Table("sales", "t");
  // A duplicate of the first table on purpose. Its extra column "later" reveals which of the two a
  // lookup has consulted.
  TPostgreSQLModelTable& second = b.Table("sales", "t");
  second.Columns().AddItem(test::MakeColumn("later", "integer"));
  b.Sequence("seq", "none");
  auto schema = std::make_unique<TPostgreSQLModelSchema>();
  schema->SetName("empty_schema");
  b.Model.Schemas().AddItem(std::move(schema));
  const TPostgreSQLModelLookup lookup(b.Model);
  TMapList map;
  map.SetActive(true);
  TMapItem* item = map.Add();
  // The map leads from source to target names: public.t is searched for as sales.t.
  item->SetSourceName("public");
  item->SetTargetName("sales");

  // This table is not in the model, so it can be found only by owner and name, not by its address.
  // Without a map the search is for public.t, which the model lacks.
  TPostgreSQLModelTable source_side;
  source_side.SetOwner("public");
  source_side.SetName("t");
  EXPECT_FALSE(lookup.HasTable(source_side));
  EXPECT_TRUE(lookup.HasMappedTable(source_side, &map));
  EXPECT_FALSE(lookup.HasMappedTable(source_side, nullptr));
  EXPECT_TRUE(lookup.HasMappedTableColumn("public", "t", "id", &map));
  EXPECT_FALSE(lookup.HasMappedTableColumn("public", "t", "later", &map))
      << "only the first table of that name is asked";
  // Compared by address, since the names alone could not tell the first table from its duplicate.
  EXPECT_EQ(lookup.FindTableByOwnerAndName("sales", "t"), &first);
  EXPECT_EQ(lookup.FindTableByDisplayName("sales.t"), &first);
  EXPECT_NE(lookup.FindSequenceByDisplayName("s.seq"), nullptr);
  EXPECT_EQ(lookup.FindSequenceByDisplayName("S.seq"), nullptr) << "names compare exactly";
  EXPECT_NE(lookup.FindSchemaByName("empty_schema"), nullptr);
  EXPECT_TRUE(lookup.SchemaNameInUse("empty_schema")) << "a schema object counts without objects";
  EXPECT_TRUE(lookup.SchemaNameInUse("sales")) << "a table's owner counts without a schema object";

  EXPECT_TRUE(TableHasColumnNamed(first, "id"));
  EXPECT_FALSE(TableHasColumnNamed(first, "ID"));
  // The test is about belonging, not about names: both tables come from the same builder call, yet
  // the first column of the second one is refused.
  EXPECT_TRUE(TableHasColumn(first, first.Columns().As<TColumn>(0)));
  EXPECT_FALSE(TableHasColumn(first, second.Columns().As<TColumn>(0))) << "another table's column";
}

TEST(PostgreSQLAdapterLookupTest, FirstMatchLookupsInOneModel) {
  TModelBuilder b;
  TPostgreSQLModelTable& root = b.Table("s", "root");
  root.RelationKind = "partitioned-table";
  TPostgreSQLModelTable& middle = b.Partition("s", "middle", "root");
  middle.RelationKind = "partitioned-table";
  TPostgreSQLModelTable& leaf = b.Partition("s", "leaf", "middle");
  // Its parent "gone" is never added to the model.
  TPostgreSQLModelTable& orphan = b.Partition("s", "orphan", "gone");
  b.View("s", "v");
  TPostgreSQLModelFunction& one = b.Function("f");
  one.IdentityArguments = "integer";
  // No other object uses the schema types_only, so a true answer for that name could come only
  // from the type.
  auto type = std::make_unique<TPostgreSQLModelType>();
  type->SetOwner("types_only");
  type->SetName("mood");
  b.Model.UDTs().AddItem(std::move(type));
  const TPostgreSQLModelLookup lookup(b.Model);

  // The depth counts the parents found on the way up: leaf to middle to root is 2 steps. A depth
  // of 0 does not prove a root, as the orphan gets it too.
  EXPECT_EQ(lookup.PartitionDepth(leaf), 2);
  EXPECT_EQ(lookup.PartitionDepth(middle), 1);
  EXPECT_EQ(lookup.PartitionDepth(root), 0);
  EXPECT_EQ(lookup.PartitionDepth(orphan), 0) << "a parent outside the model ends the walk";

  // Same schema and name as the routine in the model, so only "text" against "integer" keeps the
  // two apart.
  TPostgreSQLModelFunction other_overload;
  other_overload.SetOwner("s");
  other_overload.SetName("f");
  other_overload.IdentityArguments = "text";
  EXPECT_TRUE(lookup.HasRoutine(one));
  EXPECT_FALSE(lookup.HasRoutine(other_overload)) << "overloads differ by their identity arguments";
  EXPECT_FALSE(lookup.HasRoutine(leaf)) << "a table is no routine";

  EXPECT_NE(lookup.FindViewByDisplayName("s.v"), nullptr);
  EXPECT_EQ(lookup.FindViewByDisplayName("v"), nullptr) << "only the qualified display name finds it";
  EXPECT_TRUE(lookup.SchemaNameInUse("s"));
  EXPECT_FALSE(lookup.SchemaNameInUse("types_only")) << "user types are not consulted";

  // A table that is its own parent is the smallest cycle. Following parents without a check would
  // never end, so the walk must refuse and name the table. The separate builder keeps the cycle
  // out of the model above.
  TModelBuilder cyclic;
  TPostgreSQLModelTable& self = cyclic.Partition("s", "self", "self");
  const TPostgreSQLModelLookup cyclic_lookup(cyclic.Model);
  EXPECT_EQ(test::AdapterRefusal([&] { cyclic_lookup.PartitionDepth(self); }),
            "PostgreSQL partition dependency cycle includes table s.self");
}

TEST(PostgreSQLAdapterLookupTest, RoutineAccessorsAndNestedDispatchersRefuseOtherObjects) {
  TModelBuilder b;
  // A table is neither a routine nor a trigger or policy, so it serves as the wrong object for
  // each call. The messages differ, which lets a maintainer tell from the text which function was
  // misused.
  TPostgreSQLModelTable& table = b.Table("s", "t");
  EXPECT_EQ(test::AdapterRefusal([&] { RoutineIdentityArguments(&table); }),
            "PostgreSQL routine identity requested for a non-routine object");
  EXPECT_EQ(test::AdapterRefusal([&] { RoutineRoleOwner(&table); }),
            "PostgreSQL routine owner requested for a non-routine object");
  EXPECT_EQ(test::AdapterRefusal([&] { NestedCreateSQL(&table); }), "PostgreSQL nested create requires a trigger or policy");
  EXPECT_EQ(test::AdapterRefusal([&] { NestedDropSQL(&table); }), "PostgreSQL nested drop requires a trigger or policy");
  EXPECT_EQ(test::AdapterRefusal([&] { NestedRootName(&table); }), "PostgreSQL nested root requires a trigger or policy");
  TPostgreSQLModelPolicy policy;
  policy.SetName("p");
  policy.RelationSchema = "s";
  policy.RelationName = "t";
  policy.CommandName = "ALL";
  // The root name is plain text for display, s.t, while the drop statement quotes each part by
  // itself.
  EXPECT_EQ(NestedRootName(&policy), "s.t");
  EXPECT_EQ(NestedDropSQL(&policy), "DROP POLICY \"p\" ON \"s\".\"t\";");
  TPostgreSQLModelTrigger trigger;
  trigger.SetName("trg");
  // A trigger names its table through other fields than a policy does, but both must lead to the
  // same root name s.t.
  trigger.OwnerOwner = "s";
  trigger.OwnerName = "t";
  EXPECT_EQ(NestedRootName(&trigger), "s.t");
}

} // namespace
} // namespace orv
