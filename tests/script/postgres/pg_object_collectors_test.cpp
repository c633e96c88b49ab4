// The collectors of whole objects of the clean PostgreSQL preview: what each accepts as a change
// it can carry out in place, the records it makes, and the message of each refusal.

#include "script/postgres/pg_adapter_collectors.h"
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


/// A modified pair with the given changed properties.
std::unique_ptr<TCompareResult> Modified(const TBasicObject& ASource, const TBasicObject& ATarget,
                                         std::initializer_list<const char*> AFields = {}) {
  auto result = std::make_unique<TCompareResult>();
  result->SetSource(&ASource);
  result->SetTarget(&ATarget);
  result->SetStatus(TObjectStatus::osModified);
  result->SetSelected(true);
  for (const char* field : AFields)
    result->MarkChanged(field);
  return result;
}

TCompareResult& AddNested(TCompareResult& AParent, const char* AGroup, const TBasicObject* ASource,
                          const TBasicObject* ATarget, TObjectStatus AStatus) {
  TCompareResultGroup* group = nullptr;
  for (TObject* item : AParent.Properties())
    if (auto* existing = dynamic_cast<TCompareResultGroup*>(item); existing && existing->ObjectType() == AGroup)
      group = existing;
  if (!group)
    group = &AParent.AddGroup(std::make_unique<TCompareResultGroup>(AGroup));
  auto result = std::make_unique<TCompareResult>();
  result->SetSource(ASource);
  result->SetTarget(ATarget);
  result->SetStatus(AStatus);
  return group->AddResult(std::move(result));
}

struct TCollectFixture {
  TModelBuilder Source, Target;
  std::unique_ptr<TPostgreSQLModelLookup> SourceLookup, TargetLookup;
  TMapList Map;

  TCollectContext Context() {
    SourceLookup = std::make_unique<TPostgreSQLModelLookup>(Source.Model);
    TargetLookup = std::make_unique<TPostgreSQLModelLookup>(Target.Model);
    return TCollectContext{*SourceLookup, *TargetLookup, &Map};
  }
};

TEST(PostgreSQLObjectCollectorTest, SequencesAlteredInPlaceOrRefused) {
  TCollectFixture f;
  TPostgreSQLModelSequence& source = f.Source.Sequence("seq", "none");
  TPostgreSQLModelSequence& target = f.Target.Sequence("seq", "none");
  source.RoleOwner = "new_owner";
  target.RoleOwner = "old_owner";
  TChangeList<TPostgreSQLSequenceAlteration> alterations;
  const auto owner_only = Modified(source, target, {"RoleOwner"});
  EXPECT_EQ(test::AdapterRefusal([&] { CollectSequenceAlteration(*owner_only, f.Context(), alterations); }), "accepted");
  ASSERT_EQ(alterations.size(), 1u);
  EXPECT_FALSE(alterations[0]->SettingsChanged);
  EXPECT_FALSE(alterations[0]->OwnershipChanged);
  EXPECT_TRUE(alterations[0]->RoleOwnerChanged);

  // The owning column moves: the column must exist on both sides, the target's in the
  // mapped schema.
  source.RoleOwner = target.RoleOwner;
  source.OwnershipKind = "owned";
  source.OwnedTableName = "t";
  source.OwnedColumnName = "id";
  const auto moved = Modified(source, target, {"OwnershipKind"});
  EXPECT_EQ(test::AdapterRefusal([&] { CollectSequenceAlteration(*moved, f.Context(), alterations); }),
            "PostgreSQL sequence ownership requires an existing mapped target column: s.seq");
  f.Source.Table("s", "t");
  f.Target.Table("s", "t");
  EXPECT_EQ(test::AdapterRefusal([&] { CollectSequenceAlteration(*moved, f.Context(), alterations); }), "accepted");
  EXPECT_TRUE(alterations.back()->OwnershipChanged);

  source.OwnershipKind = target.OwnershipKind = "identity";
  source.CacheSize = 20;
  const auto identity = Modified(source, target, {"CacheSize"});
  EXPECT_EQ(test::AdapterRefusal([&] { CollectSequenceAlteration(*identity, f.Context(), alterations); }),
            "Clean PostgreSQL preview cannot independently alter identity sequence s.seq");

  source.OwnershipKind = target.OwnershipKind = "none";
  source.CacheSize = target.CacheSize;
  EXPECT_EQ(test::AdapterRefusal([&] { CollectSequenceAlteration(*Modified(source, target), f.Context(), alterations); }),
            "Selected PostgreSQL sequence s.seq has no supported changes");
}

TEST(PostgreSQLObjectCollectorTest, RefreshOnlyForAnIsolatedPopulationChange) {
  TCollectFixture f;
  auto matview = [](TModelBuilder& B, bool Populated) -> TPostgreSQLModelView& {
    TPostgreSQLModelView& view = B.View("s", "mv");
    view.Materialized = true;
    view.RelationKind = "materialized-view";
    view.Populated = Populated;
    return view;
  };
  TPostgreSQLModelView& source = matview(f.Source, true);
  TPostgreSQLModelView& target = matview(f.Target, false);
  TChangeList<TPostgreSQLMaterializedRefresh> refreshes;
  EXPECT_EQ(test::AdapterRefusal([&] { CollectMaterializedRefresh(*Modified(source, target, {"Populated"}), f.Context(), refreshes); }),
            "accepted");
  ASSERT_EQ(refreshes.size(), 1u);
  EXPECT_EQ(refreshes[0]->View, &source);
  source.Options = "fillfactor=70";
  EXPECT_EQ(test::AdapterRefusal([&] {
              CollectMaterializedRefresh(*Modified(source, target, {"Populated", "Options"}), f.Context(), refreshes);
            }),
            "PostgreSQL population change must be isolated: s.mv");
}

TEST(PostgreSQLObjectCollectorTest, RegularViewsReplacedInPlaceOnlyWhenColumnsAreKept) {
  auto column = [](TPostgreSQLModelView& AView, const char* AName, const char* AType) {
    auto made = test::MakeColumn(AName, AType);
    AView.Columns().AddItem(std::move(made));
  };
  struct TCase {
    const char* Label;
    std::vector<std::pair<const char*, const char*>> SourceColumns;
    bool Rebuild;
  };
  const TCase cases[] = {
      {"a column appended", {{"a", "integer"}, {"b", "text"}, {"c", "date"}}, false},
      {"a column dropped", {{"a", "integer"}}, true},
      {"a column renamed", {{"a", "integer"}, {"x", "text"}}, true},
      {"a column retyped", {{"a", "bigint"}, {"b", "text"}}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    TCollectFixture f;
    TPostgreSQLModelView& source = f.Source.View("s", "v");
    TPostgreSQLModelView& target = f.Target.View("s", "v");
    source.SetDefinition("SELECT 2");
    for (const auto& [name, type] : c.SourceColumns)
      column(source, name, type);
    column(target, "a", "integer");
    column(target, "b", "text");
    const auto result = Modified(source, target);
    result->DefinitionModified = true;
    TChangeList<TPostgreSQLViewReplacement> replacements;
    TChangeList<TPostgreSQLViewOptionChange> options;
    TChangeList<TPostgreSQLOwnerChange> owners;
    TIdentitySet drops;
    EXPECT_EQ(test::AdapterRefusal([&] { CollectViewReplacement(*result, f.Context(), replacements, options, owners, drops); }),
              "accepted");
    ASSERT_EQ(replacements.size(), 1u);
    EXPECT_EQ(replacements[0]->RequiresRebuild, c.Rebuild);
    EXPECT_EQ(drops.count("s.v"), c.Rebuild ? 1u : 0u);
  }

  // Options alone: only an option change.
  TCollectFixture f;
  TPostgreSQLModelView& source = f.Source.View("s", "v");
  TPostgreSQLModelView& target = f.Target.View("s", "v");
  source.Options = "security_barrier=true";
  TChangeList<TPostgreSQLViewReplacement> replacements;
  TChangeList<TPostgreSQLViewOptionChange> options;
  TChangeList<TPostgreSQLOwnerChange> owners;
  TIdentitySet drops;
  EXPECT_EQ(test::AdapterRefusal([&] {
              CollectViewReplacement(*Modified(source, target, {"Options"}), f.Context(), replacements, options,
                                     owners, drops);
            }),
            "accepted");
  EXPECT_TRUE(replacements.empty());
  EXPECT_EQ(options.size(), 1u);
  // Options changed but not listed: not a reviewed change.
  EXPECT_EQ(test::AdapterRefusal([&] {
              CollectViewReplacement(*Modified(source, target), f.Context(), replacements, options, owners, drops);
            }),
            "Clean PostgreSQL preview requires reviewed regular-view definition/options changes: s.v");
}

TEST(PostgreSQLObjectCollectorTest, OwnerChangesOfPartitionsIdentitySequencesAndEmptyOwnersAreRefused) {
  TCollectFixture f;
  TChangeList<TPostgreSQLOwnerChange> owners;
  auto collect = [&](const TBaseObject& ASource, const TBaseObject& ATarget) {
    return test::AdapterRefusal([&] {
      CollectOwnerChange(*Modified(ASource, ATarget, {"RoleOwner"}), f.Context(), TOwnerChangeScope::ocsIsolated,
                         owners);
    });
  };
  TPostgreSQLModelTable& source_table = f.Source.Table("s", "t");
  TPostgreSQLModelTable& target_table = f.Target.Table("s", "t");
  source_table.RoleOwner = "new";
  EXPECT_EQ(collect(source_table, target_table), "accepted");
  ASSERT_EQ(owners.size(), 1u);
  EXPECT_EQ(owners[0]->SourceObject, &source_table);

  TPostgreSQLModelTable& source_part = f.Source.Partition("s", "p", "t");
  TPostgreSQLModelTable& target_part = f.Target.Partition("s", "p", "t");
  source_part.RoleOwner = "new";
  EXPECT_EQ(collect(source_part, target_part), "PostgreSQL owner change supports only ordinary tables");

  TPostgreSQLModelSequence& source_seq = f.Source.Sequence("q", "identity");
  TPostgreSQLModelSequence& target_seq = f.Target.Sequence("q", "identity");
  source_seq.RoleOwner = "new";
  EXPECT_EQ(collect(source_seq, target_seq), "PostgreSQL owner change cannot independently alter identity sequences");

  TPostgreSQLModelTable& source_blank = f.Source.Table("s", "blank");
  TPostgreSQLModelTable& target_blank = f.Target.Table("s", "blank");
  source_blank.RoleOwner = "  ";
  target_blank.RoleOwner = "old";
  EXPECT_EQ(collect(source_blank, target_blank),
            "PostgreSQL owner change requires a different non-empty source owner: s.blank");

  // Something besides the owner changed: not isolated.
  EXPECT_EQ(test::AdapterRefusal([&] {
              CollectOwnerChange(*Modified(source_table, target_table, {"RoleOwner", "Persistence"}), f.Context(),
                                 TOwnerChangeScope::ocsIsolated, owners);
            }),
            "PostgreSQL owner change must be an isolated reviewed change: s.t");
}

TEST(PostgreSQLObjectCollectorTest, RenamesOnlyForAnIsolatedNameChangeOfOneKind) {
  TCollectFixture f;
  TChangeList<TPostgreSQLObjectRename> renames;
  TPostgreSQLModelTable& source = f.Source.Table("s", "new_name");
  TPostgreSQLModelTable& target = f.Target.Table("s", "old_name");
  EXPECT_EQ(test::AdapterRefusal([&] { CollectObjectRename(*Modified(source, target, {"Name"}), f.Context(), renames); }),
            "accepted");
  ASSERT_EQ(renames.size(), 1u);
  EXPECT_EQ(renames[0]->TargetObject, &target);
  EXPECT_EQ(test::AdapterRefusal([&] { CollectObjectRename(*Modified(source, target, {"Name", "RoleOwner"}), f.Context(), renames); }),
            "PostgreSQL rename must be an isolated reviewed name change: s.new_name");
  TPostgreSQLModelFunction& source_fn = f.Source.Function("f2");
  TPostgreSQLModelFunction& target_fn = f.Target.Function("f1");
  source_fn.IdentityArguments = "integer";
  target_fn.IdentityArguments = "text";
  EXPECT_EQ(test::AdapterRefusal([&] { CollectObjectRename(*Modified(source_fn, target_fn, {"Name"}), f.Context(), renames); }),
            "PostgreSQL routine rename requires matching overload signatures");
}

TEST(PostgreSQLObjectCollectorTest, TableChangesMustBeReflectedByTheirFlags) {
  TModelBuilder source_model, target_model;
  TPostgreSQLModelTable& source = source_model.Table("s", "t");
  TPostgreSQLModelTable& target = target_model.Table("s", "t");
  TPostgreSQLModelTrigger source_trigger, target_trigger;
  source_trigger.SetName("trg");
  target_trigger.SetName("trg");
  const auto result = Modified(source, target);
  result->SubPropertyModified = true;
  AddNested(*result, "Triggers", &source_trigger, &target_trigger, TObjectStatus::osModified);
  const TPostgreSQLModelTable* out_source = nullptr;
  const TPostgreSQLModelTable* out_target = nullptr;
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateAdditiveTableChange(*result, out_source, out_target); }), "accepted");
  EXPECT_EQ(out_source, &source);
  EXPECT_EQ(out_target, &target);
  std::vector<const TBaseObject*> drops, creates;
  CollectNestedTriggerPolicyChanges(*result, drops, creates);
  EXPECT_EQ(drops, std::vector<const TBaseObject*>{&target_trigger}) << "a changed trigger is dropped";
  EXPECT_EQ(creates, std::vector<const TBaseObject*>{&source_trigger}) << "and created again";

  result->SubPropertyModified = false;
  result->ColumnModified = true;
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateAdditiveTableChange(*result, out_source, out_target); }),
            "PostgreSQL trigger or policy changes are not reflected by the table result");

  TPostgreSQLModelTable& other = target_model.Table("s", "other");
  const auto rename = Modified(source, other);
  rename->ColumnModified = true;
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateAdditiveTableChange(*rename, out_source, out_target); }),
            "Clean PostgreSQL preview cannot apply additive changes while renaming a table");
  const auto recreate = Modified(source, target);
  recreate->ColumnModified = true;
  recreate->ForceDropCreate = true;
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateAdditiveTableChange(*recreate, out_source, out_target); }),
            "Clean PostgreSQL preview supports only reviewed native changes and constraint validation: s.t");
  const auto mixed = Modified(source, target);
  mixed->ColumnModified = true;
  AddNested(*mixed, "Rules", &source_trigger, nullptr, TObjectStatus::osAdded);
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateAdditiveTableChange(*mixed, out_source, out_target); }),
            "Clean PostgreSQL preview cannot mix Rules changes into table s.t");
}

TEST(PostgreSQLObjectCollectorTest, RoutinesReplacedOnlyForAnIsolatedDefinitionChange) {
  TCollectFixture f;
  TPostgreSQLModelFunction& source = f.Source.Function("f");
  TPostgreSQLModelFunction& target = f.Target.Function("f");
  source.RoleOwner = "new";
  target.RoleOwner = "old";
  TChangeList<TPostgreSQLRoutineReplacement> replacements;
  TChangeList<TPostgreSQLOwnerChange> owners;
  const auto result = Modified(source, target, {"RoleOwner"});
  result->DefinitionModified = true;
  EXPECT_EQ(test::AdapterRefusal([&] { CollectRoutineReplacement(*result, f.Context(), replacements, owners); }), "accepted");
  ASSERT_EQ(replacements.size(), 1u);
  EXPECT_FALSE(replacements[0]->SignatureChanged);
  EXPECT_EQ(owners.size(), 1u) << "the owner follows beside the new definition";
  const auto no_definition = Modified(source, target, {"RoleOwner"});
  EXPECT_EQ(test::AdapterRefusal([&] { CollectRoutineReplacement(*no_definition, f.Context(), replacements, owners); }),
            "Clean PostgreSQL preview supports only isolated routine-definition replacements: s.f()");
  EXPECT_EQ(replacements.size(), 1u) << "the refused record is not kept";
}

} // namespace
} // namespace orv
