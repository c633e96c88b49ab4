// The collectors of whole objects of the clean PostgreSQL preview: what each accepts as a change
// it can carry out in place, the records it makes, and the message of each refusal.

#include "script/postgres/pg_adapter_collectors.h"
#include "script/postgres/pg_script_manager_adapter.h"

#include "compare/compare_result.h"
#include "compare/compare_result_group.h"
#include "model/map_list.h"

#include "pg_plan_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv {
namespace {

using namespace PostgreSQL::Adapter;
using test::TModelBuilder;


/// A modified pair with the given changed properties.
std::unique_ptr<TCompareResult> Modified(const TBasicObject& ASource, const TBasicObject& ATarget,
                                         std::initializer_list<const char*> AFields = {}) {
  // The result is given the addresses of both objects, so they must outlive it. Flags such as
  // DefinitionModified or ColumnModified are not set here; a test sets the ones its case needs.
  auto result = std::make_unique<TCompareResult>();
  result->SetSource(&ASource);
  result->SetTarget(&ATarget);
  result->SetStatus(TObjectStatus::osModified);
  result->SetSelected(true);
  // Without fields the pair is modified but lists no changed property, which several refusal cases
  // depend on.
  for (const char* field : AFields)
    result->MarkChanged(field);
  return result;
}

// Adds a nested result under the named group of a parent. The parent's own flags stay as they are,
// and the tests for changes "not reflected" by the result rely on that.
TCompareResult& AddNested(TCompareResult& AParent, const char* AGroup, const TBasicObject* ASource,
                          const TBasicObject* ATarget, TObjectStatus AStatus) {
  TCompareResultGroup* group = nullptr;
  // The properties may hold items other than groups, hence the cast. The loop reuses a group of
  // the same type, so a second call with the same name does not add a second group.
  for (TObject* item : AParent.Properties())
    if (auto* existing = dynamic_cast<TCompareResultGroup*>(item); existing && existing->ObjectType() == AGroup)
      group = existing;
  if (!group)
    group = &AParent.AddGroup(std::make_unique<TCompareResultGroup>(AGroup));
  auto result = std::make_unique<TCompareResult>();
  result->SetSource(ASource);
  result->SetTarget(ATarget);
  result->SetStatus(AStatus);
  // The nested result passes into the group, which belongs to the parent, so the returned
  // reference is good while AParent lives.
  return group->AddResult(std::move(result));
}

// One source and one target model with what a collector needs to look objects up in them. The
// members are destroyed in reverse order, so the lookups go before the models they were built
// from.
struct TCollectFixture {
  TModelBuilder Source, Target;
  std::unique_ptr<TPostgreSQLModelLookup> SourceLookup, TargetLookup;
  // No test adds an entry, so there is no schema mapping and the names of both sides are compared
  // as they stand.
  TMapList Map;

  // Makes new lookups on each call, so objects added to the models since the last call are taken
  // in. The call also destroys the earlier lookups: do not keep a context from one call past the
  // next. The lookups are members so that they outlive the context returned here.
  TCollectContext Context() {
    SourceLookup = std::make_unique<TPostgreSQLModelLookup>(Source.Model);
    TargetLookup = std::make_unique<TPostgreSQLModelLookup>(Target.Model);
    return TCollectContext{*SourceLookup, *TargetLookup, &Map};
  }
};

// One pair runs through the whole test. Each step first sets back the property of the step before,
// so that one kind of difference is left at a time, while the accepted records pile up in one
// list.
TEST(PostgreSQLObjectCollectorTest, SequencesAlteredInPlaceOrRefused) {
  TCollectFixture f;
  TPostgreSQLModelSequence& source = f.Source.Sequence("seq", "none");
  TPostgreSQLModelSequence& target = f.Target.Sequence("seq", "none");
  source.RoleOwner = "new_owner";
  target.RoleOwner = "old_owner";
  TChangeList<TPostgreSQLSequenceAlteration> alterations;
  // Ownership by a role and ownership by a column are different things here: RoleOwner is the
  // role, while OwnershipKind and the Owned fields name a table column. The three flags checked
  // below keep them apart from the plain settings.
  const auto owner_only = Modified(source, target, {"RoleOwner"});
  // AdapterRefusal runs the collector and gives back "accepted" or the text of the refusal, so
  // success and failure are checked in the same way throughout.
  EXPECT_EQ(test::AdapterRefusal([&] { CollectSequenceAlteration(*owner_only, f.Context(), alterations); }), "accepted");
  // An ASSERT, because the next lines index the list and must not run when it is empty.
  ASSERT_EQ(alterations.size(), 1u);
  EXPECT_FALSE(alterations[0]->SettingsChanged);
  EXPECT_FALSE(alterations[0]->OwnershipChanged);
  EXPECT_TRUE(alterations[0]->RoleOwnerChanged);

  // The owning column moves: the column must exist on both sides, the target's in the
  // mapped schema.
  source.RoleOwner = target.RoleOwner;
  // The source is now owned by column id of table t, but neither model has that table yet, so the
  // first attempt is refused.
  source.OwnershipKind = "owned";
  source.OwnedTableName = "t";
  source.OwnedColumnName = "id";
  const auto moved = Modified(source, target, {"OwnershipKind"});
  EXPECT_EQ(test::AdapterRefusal([&] { CollectSequenceAlteration(*moved, f.Context(), alterations); }),
            "PostgreSQL sequence ownership requires an existing mapped target column: s.seq");
  // Adding the table to both models is all that changes between the refusal and the acceptance;
  // the compare result is the same object. No column is added here, so the case counts on the
  // builder's tables having a column id.
  f.Source.Table("s", "t");
  f.Target.Table("s", "t");
  EXPECT_EQ(test::AdapterRefusal([&] { CollectSequenceAlteration(*moved, f.Context(), alterations); }), "accepted");
  // The record of the owner change is still first in the list, so the new one is read from the
  // back.
  EXPECT_TRUE(alterations.back()->OwnershipChanged);

  // Both sides are identity sequences, so the kind itself does not differ; the changed cache size
  // is refused because such a sequence belongs to its column.
  source.OwnershipKind = target.OwnershipKind = "identity";
  source.CacheSize = 20;
  const auto identity = Modified(source, target, {"CacheSize"});
  EXPECT_EQ(test::AdapterRefusal([&] { CollectSequenceAlteration(*identity, f.Context(), alterations); }),
            "Clean PostgreSQL preview cannot independently alter identity sequence s.seq");

  // The source keeps OwnedTableName "t" and OwnedColumnName "id" from the step above. With the
  // kind "none" on both sides these leftovers must not count as a change, and the pair is refused
  // for having none.
  source.OwnershipKind = target.OwnershipKind = "none";
  source.CacheSize = target.CacheSize;
  EXPECT_EQ(test::AdapterRefusal([&] { CollectSequenceAlteration(*Modified(source, target), f.Context(), alterations); }),
            "Selected PostgreSQL sequence s.seq has no supported changes");
}

// A refresh fits when the missing data is the one difference; as soon as another property changes
// with it, the collector has to refuse.
TEST(PostgreSQLObjectCollectorTest, RefreshOnlyForAnIsolatedPopulationChange) {
  TCollectFixture f;
  // A view states its kind twice, in Materialized and in RelationKind, so the helper sets both to
  // agree.
  auto matview = [](TModelBuilder& B, bool Populated) -> TPostgreSQLModelView& {
    TPostgreSQLModelView& view = B.View("s", "mv");
    view.Materialized = true;
    view.RelationKind = "materialized-view";
    view.Populated = Populated;
    return view;
  };
  // The source holds data and the target does not, which is the direction a refresh can bring into
  // line.
  TPostgreSQLModelView& source = matview(f.Source, true);
  TPostgreSQLModelView& target = matview(f.Target, false);
  TChangeList<TPostgreSQLMaterializedRefresh> refreshes;
  EXPECT_EQ(test::AdapterRefusal([&] { CollectMaterializedRefresh(*Modified(source, target, {"Populated"}), f.Context(), refreshes); }),
            "accepted");
  ASSERT_EQ(refreshes.size(), 1u);
  // The compare result was a temporary and is gone by now; the record points at the view in the
  // source model, which is still there.
  EXPECT_EQ(refreshes[0]->View, &source);
  // The population change is still listed, but the options now differ too, so the same pair that
  // was just accepted is refused.
  source.Options = "fillfactor=70";
  EXPECT_EQ(test::AdapterRefusal([&] {
              CollectMaterializedRefresh(*Modified(source, target, {"Populated", "Options"}), f.Context(), refreshes);
            }),
            "PostgreSQL population change must be isolated: s.mv");
}

// PostgreSQL's CREATE OR REPLACE VIEW can add columns at the end but cannot drop, rename or retype
// the ones there. The cases check that the collector asks for a rebuild exactly when that rule is
// broken.
TEST(PostgreSQLObjectCollectorTest, RegularViewsReplacedInPlaceOnlyWhenColumnsAreKept) {
  auto column = [](TPostgreSQLModelView& AView, const char* AName, const char* AType) {
    auto made = test::MakeColumn(AName, AType);
    AView.Columns().AddItem(std::move(made));
  };
  // SourceColumns is compared with a target that has the columns a integer and b text in each
  // case; Rebuild is the expected answer.
  struct TCase {
    const char* Label;
    std::vector<std::pair<const char*, const char*>> SourceColumns;
    bool Rebuild;
  };
  // The first case keeps a and b in place and adds c, so it can be replaced directly. The others
  // break the kept part: b is missing, b is called x, or a is bigint where the target has integer.
  const TCase cases[] = {
      {"a column appended", {{"a", "integer"}, {"b", "text"}, {"c", "date"}}, false},
      {"a column dropped", {{"a", "integer"}}, true},
      {"a column renamed", {{"a", "integer"}, {"x", "text"}}, true},
      {"a column retyped", {{"a", "bigint"}, {"b", "text"}}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    // A new fixture per case, so views from the case before are not in the models.
    TCollectFixture f;
    TPostgreSQLModelView& source = f.Source.View("s", "v");
    TPostgreSQLModelView& target = f.Target.View("s", "v");
    // The target keeps the definition the builder gave it, so setting the source's is enough to
    // make the two differ.
    source.SetDefinition("SELECT 2");
    for (const auto& [name, type] : c.SourceColumns)
      column(source, name, type);
    column(target, "a", "integer");
    column(target, "b", "text");
    const auto result = Modified(source, target);
    // The definition flag is the one flag set, and no nested column result is added, so the need
    // for a rebuild has to come from the columns of the two views themselves.
    result->DefinitionModified = true;
    TChangeList<TPostgreSQLViewReplacement> replacements;
    TChangeList<TPostgreSQLViewOptionChange> options;
    TChangeList<TPostgreSQLOwnerChange> owners;
    TIdentitySet drops;
    EXPECT_EQ(test::AdapterRefusal([&] { CollectViewReplacement(*result, f.Context(), replacements, options, owners, drops); }),
              "accepted");
    ASSERT_EQ(replacements.size(), 1u);
    EXPECT_EQ(replacements[0]->RequiresRebuild, c.Rebuild);
    // The set holds names as "schema.name". A rebuild puts the view there once, and a replacement
    // in place must leave the set without it.
    EXPECT_EQ(drops.count("s.v"), c.Rebuild ? 1u : 0u);
  }

  // Options alone: only an option change.
  TCollectFixture f;
  TPostgreSQLModelView& source = f.Source.View("s", "v");
  TPostgreSQLModelView& target = f.Target.View("s", "v");
  // The definitions stay equal and DefinitionModified stays off, so there is nothing to replace
  // and the options list alone gets a record.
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
              // The pair is the same and its options still differ, but the result no longer lists
              // the property. The collector has to go by what the result lists and refuse.
              CollectViewReplacement(*Modified(source, target), f.Context(), replacements, options, owners, drops);
            }),
            "Clean PostgreSQL preview requires reviewed regular-view definition/options changes: s.v");
}

// A materialized view is rebuilt (dropped and made again) when its result is consistent and
// leaves something to rebuild; the refusals name what stands in the way. A regular view whose
// owner differs as well gets its owner change beside the replacement.
TEST(PostgreSQLObjectCollectorTest, ViewReplacementRefusalsAndMaterializedRebuilds) {
  // Leaves the definition as the builder made it, so two views made this way have equal
  // definitions until a case sets one.
  auto matview = [](TModelBuilder& B, const char* AName) -> TPostgreSQLModelView& {
    TPostgreSQLModelView& view = B.View("s", AName);
    view.Materialized = true;
    view.RelationKind = "materialized-view";
    return view;
  };
  // Make fills the fixture's models and returns the pair. Expected is either the text of the
  // refusal or "accepted", which also turns on the checks of the record in the loop below.
  struct TCase {
    const char* Label;
    std::function<std::unique_ptr<TCompareResult>(TCollectFixture&)> Make;
    std::string Expected;
  };
  // Serves as the nested object for several groups, even for "Columns" and "Indexes"; the expected
  // refusals turn on the group and the flags. It is declared before the cases because their
  // lambdas refer to it.
  TPostgreSQLModelTrigger trigger;
  trigger.SetName("trg");
  const std::vector<TCase> cases = {
      {"a materialized view with a new definition is rebuilt",
       [&](TCollectFixture& F) {
         // The view is added here and fetched back by index 0 on the next line. Calling matview
         // again for the source would add a second view instead of returning this one.
         matview(F.Source, "mv").SetDefinition("SELECT 2");
         auto result = Modified(*F.Source.Model.Views().As<TPostgreSQLModelView>(0), matview(F.Target, "mv"));
         result->DefinitionModified = true;
         return result;
       },
       "accepted"},
      {"a materialized view flagged as changed with equal definitions",
       [&](TCollectFixture& F) {
         // Neither definition is set, so they are equal while the flag claims a change; the
         // contradiction is refused rather than turned into a needless rebuild.
         auto result = Modified(matview(F.Source, "mv"), matview(F.Target, "mv"));
         result->DefinitionModified = true;
         return result;
       },
       "Clean PostgreSQL preview found an inconsistent materialized-view rebuild: s.mv"},
      {"a materialized view with nothing to rebuild",
       [&](TCollectFixture& F) { return Modified(matview(F.Source, "mv"), matview(F.Target, "mv")); },
       "Clean PostgreSQL preview found an inconsistent materialized-view rebuild: s.mv"},
      {"a materialized view whose triggers differ",
       [&](TCollectFixture& F) {
         matview(F.Source, "mv").SetDefinition("SELECT 2");
         auto result = Modified(*F.Source.Model.Views().As<TPostgreSQLModelView>(0), matview(F.Target, "mv"));
         result->DefinitionModified = true;
         // The definition change alone would be accepted, as in the first case; the added trigger
         // result is what turns it into a refusal.
         AddNested(*result, "Triggers", &trigger, nullptr, TObjectStatus::osAdded);
         return result;
       },
       "Clean PostgreSQL preview cannot rebuild a materialized view with Triggers changes"},
      {"a materialized view whose columns differ unflagged",
       [&](TCollectFixture& F) {
         matview(F.Source, "mv").SetDefinition("SELECT 2");
         auto result = Modified(*F.Source.Model.Views().As<TPostgreSQLModelView>(0), matview(F.Target, "mv"));
         result->DefinitionModified = true;
         // The nested column result has no counterpart in the parent, whose ColumnModified is left
         // off. The pair is refused because the result contradicts itself.
         AddNested(*result, "Columns", &trigger, nullptr, TObjectStatus::osAdded);
         return result;
       },
       "PostgreSQL materialized-view column changes are not reflected by the view result"},
      {"a materialized view whose indexes differ unflagged",
       [&](TCollectFixture& F) {
         matview(F.Source, "mv").SetDefinition("SELECT 2");
         auto result = Modified(*F.Source.Model.Views().As<TPostgreSQLModelView>(0), matview(F.Target, "mv"));
         result->DefinitionModified = true;
         // The column flag is on, yet the index group is still refused: one group's flag does not
         // stand for another's.
         result->ColumnModified = true;
         AddNested(*result, "Indexes", &trigger, nullptr, TObjectStatus::osAdded);
         return result;
       },
       "PostgreSQL materialized-view index changes are not reflected by the view result"},
      {"a view paired with a materialized view",
       [&](TCollectFixture& F) { return Modified(F.Source.View("s", "v"), matview(F.Target, "v")); },
       "Clean PostgreSQL preview cannot replace this view kind: s.v"},
      {"a view renamed",
       [&](TCollectFixture& F) { return Modified(F.Source.View("s", "v"), F.Target.View("s", "w")); },
       "Clean PostgreSQL preview cannot replace a view while renaming it"},
      {"a view the target model lacks",
       [&](TCollectFixture& F) {
         // Static, because the returned result points at it after the lambda has ended. It has the
         // same schema and name as the source, so what is wrong with the pair is just that the
         // object is in neither model.
         static TPostgreSQLModelView loose;
         loose.SetOwner("s");
         loose.SetName("v");
         loose.RelationKind = "view";
         return Modified(F.Source.View("s", "v"), loose);
       },
       "Clean PostgreSQL view replacement requires views from both schema models"},
      {"a table is no view",
       [&](TCollectFixture& F) { return Modified(F.Source.Table("s", "v"), F.Target.Table("s", "v")); },
       "Clean PostgreSQL view replacement requires matching modified views"},
      {"a regular view whose columns are flagged",
       [&](TCollectFixture& F) {
         // The definition changes as in the accepted regular case; the column flag set below makes
         // the difference.
         F.Source.View("s", "v").SetDefinition("SELECT 2");
         auto result = Modified(*F.Source.Model.Views().As<TPostgreSQLModelView>(0), F.Target.View("s", "v"));
         result->DefinitionModified = true;
         result->ColumnModified = true;
         return result;
       },
       "Clean PostgreSQL preview supports only regular-view definition/options changes: s.v"},
      {"a regular view whose nested objects differ",
       [&](TCollectFixture& F) {
         F.Source.View("s", "v").SetDefinition("SELECT 2");
         auto result = Modified(*F.Source.Model.Views().As<TPostgreSQLModelView>(0), F.Target.View("s", "v"));
         result->DefinitionModified = true;
         // For a regular view any flagged definition change is stopped by this nested result, and
         // the message names the view rather than the group.
         AddNested(*result, "Triggers", &trigger, nullptr, TObjectStatus::osAdded);
         return result;
       },
       "Clean PostgreSQL preview cannot replace view s.v while nested objects differ"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    // Declared before the result, so the models outlive the pair that points into them.
    TCollectFixture f;
    const std::unique_ptr<TCompareResult> result = c.Make(f);
    TChangeList<TPostgreSQLViewReplacement> replacements;
    TChangeList<TPostgreSQLViewOptionChange> options;
    TChangeList<TPostgreSQLOwnerChange> owners;
    TIdentitySet drops;
    EXPECT_EQ(test::AdapterRefusal([&] { CollectViewReplacement(*result, f.Context(), replacements, options, owners, drops); }),
              c.Expected);
    // A materialized view takes another way than a regular one: RequiresRebuild stays false,
    // TargetView stays null and the drop set stays empty, although the view is dropped and made
    // again. Code that reads the record must not take the false flag for a replacement in place.
    if (c.Expected == "accepted") {
      ASSERT_EQ(replacements.size(), 1u);
      EXPECT_EQ(replacements[0]->View, result->Source());
      EXPECT_EQ(replacements[0]->TargetView, nullptr) << "the caller drops and makes it again";
      EXPECT_FALSE(replacements[0]->RequiresRebuild);
      EXPECT_TRUE(drops.empty());
    }
  }

  // Apart from the table of cases, since this pair must fill two lists in one call: the definition
  // gives a replacement and the listed RoleOwner gives an owner change.
  TCollectFixture f;
  TPostgreSQLModelView& source = f.Source.View("s", "v");
  TPostgreSQLModelView& target = f.Target.View("s", "v");
  source.SetDefinition("SELECT 2");
  source.RoleOwner = "new";
  target.RoleOwner = "old";
  const auto result = Modified(source, target, {"RoleOwner"});
  result->DefinitionModified = true;
  TChangeList<TPostgreSQLViewReplacement> replacements;
  TChangeList<TPostgreSQLViewOptionChange> options;
  TChangeList<TPostgreSQLOwnerChange> owners;
  TIdentitySet drops;
  EXPECT_EQ(test::AdapterRefusal([&] { CollectViewReplacement(*result, f.Context(), replacements, options, owners, drops); }),
            "accepted");
  EXPECT_EQ(replacements.size(), 1u);
  // Checked with ASSERT because the next line reads the first owner record.
  ASSERT_EQ(owners.size(), 1u) << "the owner follows beside the new definition";
  EXPECT_EQ(owners[0]->SourceObject, &source);
}

// Each kind's own condition for a rename and an owner change, and the kinds neither supports.
TEST(PostgreSQLObjectCollectorTest, RenameAndOwnerChecksOfEachKind) {
  // Pair returns base pointers, so objects of different classes fit one table. Rename chooses
  // between CollectObjectRename and CollectOwnerChange in the loop below.
  struct TCase {
    const char* Label;
    std::function<std::pair<const TBaseObject*, const TBaseObject*>(TCollectFixture&)> Pair;
    bool Rename;  // a rename (the names differ) or an owner change
    std::string Expected;
  };
  // Makes a source type "a" and a target type "b", both with the owner role "old". The names
  // differ for the rename cases, so a case about owners has to make them equal again.
  auto types = [](TCollectFixture& F, const char* ASourceKind, const char* ATargetKind) {
    auto make = [](TModelBuilder& B, const char* AName, const char* AKind) -> TPostgreSQLModelType& {
      auto type = std::make_unique<TPostgreSQLModelType>();
      type->SetOwner("s");
      type->SetName(AName);
      type->TypeKind = AKind;
      type->RoleOwner = "old";
      // The model's list takes the type over, and the reference returned stays usable as long as
      // the fixture does.
      return TModelBuilder::Add<TPostgreSQLModelType>(B.Model.UDTs(), std::move(type));
    };
    TPostgreSQLModelType& source = make(F.Source, "a", ASourceKind);
    return std::pair<const TBaseObject*, const TBaseObject*>(&source, &make(F.Target, "b", ATargetKind));
  };
  const std::vector<TCase> cases = {
      {"a partition renamed",
       [](TCollectFixture& F) {
         // Both sides are partitions, so the kinds match and the refusal is about partitions as
         // such.
         return std::pair<const TBaseObject*, const TBaseObject*>(&F.Source.Partition("s", "a", "p"),
                                                                  &F.Target.Partition("s", "b", "p"));
       },
       true, "PostgreSQL rename supports only ordinary tables"},
      {"an identity sequence renamed",
       [](TCollectFixture& F) {
         return std::pair<const TBaseObject*, const TBaseObject*>(&F.Source.Sequence("a", "identity"),
                                                                  &F.Target.Sequence("b", "identity"));
       },
       true, "PostgreSQL rename cannot independently alter identity sequences"},
      {"a view renamed into a materialized view",
       [](TCollectFixture& F) {
         // The target is made materialized and the source is left a regular view, so the kinds
         // differ along with the names.
         TPostgreSQLModelView& target = F.Target.View("s", "b");
         target.Materialized = true;
         target.RelationKind = "materialized-view";
         return std::pair<const TBaseObject*, const TBaseObject*>(&F.Source.View("s", "a"), &target);
       },
       true, "PostgreSQL rename supports only matching view kinds"},
      {"a domain renamed into an enum", [&](TCollectFixture& F) { return types(F, "domain", "enum"); }, true,
       "PostgreSQL type rename requires matching user-type kinds"},
      {"a domain renamed", [&](TCollectFixture& F) { return types(F, "domain", "domain"); }, true, "accepted"},
      {"a rule renamed",
       [](TCollectFixture& F) {
         auto make = [](TModelBuilder& B, const char* AName) -> TPostgreSQLModelRule& {
           auto rule = std::make_unique<TPostgreSQLModelRule>();
           rule->SetOwner("s");
           rule->SetName(AName);
           return TModelBuilder::Add<TPostgreSQLModelRule>(B.Model.Rules(), std::move(rule));
         };
         // The two rules differ in name alone, as a proper rename would; the class is what gets
         // refused. The message holds the class name, so renaming the class changes the expected
         // text.
         TPostgreSQLModelRule& source = make(F.Source, "a");
         return std::pair<const TBaseObject*, const TBaseObject*>(&source, &make(F.Target, "b"));
       },
       true, "PostgreSQL rename does not support TPostgreSQLModelRule"},
      {"a rule's owner",
       [](TCollectFixture& F) {
         // Unlike the rename case above, both rules have one name, so the pair is in order except
         // for its class.
         auto make = [](TModelBuilder& B) -> TPostgreSQLModelRule& {
           auto rule = std::make_unique<TPostgreSQLModelRule>();
           rule->SetOwner("s");
           rule->SetName("r");
           return TModelBuilder::Add<TPostgreSQLModelRule>(B.Model.Rules(), std::move(rule));
         };
         TPostgreSQLModelRule& source = make(F.Source);
         return std::pair<const TBaseObject*, const TBaseObject*>(&source, &make(F.Target));
       },
       false, "PostgreSQL owner change does not support TPostgreSQLModelRule"},
      {"a view's owner where the target model lacks the view",
       [](TCollectFixture& F) {
         // Static for the same reason as the loose view of the replacement test: the pair points
         // at it after the lambda returns.
         static TPostgreSQLModelView loose;
         loose.SetOwner("s");
         loose.SetName("v");
         loose.RelationKind = "view";
         TPostgreSQLModelView& source = F.Source.View("s", "v");
         // The owners must differ, so that the case is about the missing model object and not
         // about a change that is none.
         source.RoleOwner = "new";
         return std::pair<const TBaseObject*, const TBaseObject*>(&source, &loose);
       },
       false, "PostgreSQL view owner change requires views from both models"},
      {"a type's owner",
       [&](TCollectFixture& F) {
         auto pair = types(F, "domain", "domain");
         // The cast is allowed because the type was made as a non-const object and became const
         // just through the pair's pointer type.
         auto* source = const_cast<TPostgreSQLModelType*>(static_cast<const TPostgreSQLModelType*>(pair.first));
         // Gives the source the target's name "b", which leaves the owner as the one difference.
         // The name changes after the type was added to the model; the lookups are built later, by
         // Context(), and so are made from the new name.
         source->SetName("b");
         source->RoleOwner = "new";
         return pair;
       },
       false, "accepted"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    // Holds the objects of one case and has to stay in scope until the collector has run, as the
    // pair is bare pointers.
    TCollectFixture f;
    // Plain references, not structured bindings: the lambdas below capture them.
    const auto pair = c.Pair(f);
    const auto& source = pair.first;
    const auto& target = pair.second;
    if (c.Rename) {
      TChangeList<TPostgreSQLObjectRename> renames;
      // The name is listed as the one changed property, so a refusal comes from the kinds and not
      // from a change that is not isolated.
      EXPECT_EQ(test::AdapterRefusal([&] { CollectObjectRename(*Modified(*source, *target, {"Name"}), f.Context(), renames); }),
                c.Expected);
    } else {
      TChangeList<TPostgreSQLOwnerChange> owners;
      EXPECT_EQ(test::AdapterRefusal([&] {
                  // Beside another change, so that a class without an owner is refused by kind.
                  CollectOwnerChange(*Modified(*source, *target), f.Context(), TOwnerChangeScope::ocsAlongside,
                                     owners);
                }),
                c.Expected);
    }
  }
}

// All pairs go through the isolated scope, where the owner has to be the one listed change, in
// contrast to the alongside scope of the test before.
TEST(PostgreSQLObjectCollectorTest, OwnerChangesOfPartitionsIdentitySequencesAndEmptyOwnersAreRefused) {
  TCollectFixture f;
  TChangeList<TPostgreSQLOwnerChange> owners;
  // Lists RoleOwner and nothing else. The records go into the shared owners list, which is checked
  // right after the first, accepted call.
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
  // The record points at the source object, whose RoleOwner holds the new owner.
  EXPECT_EQ(owners[0]->SourceObject, &source_table);

  // Source and target are partitions with the same name, so the kind is the one reason to refuse
  // them.
  TPostgreSQLModelTable& source_part = f.Source.Partition("s", "p", "t");
  TPostgreSQLModelTable& target_part = f.Target.Partition("s", "p", "t");
  source_part.RoleOwner = "new";
  EXPECT_EQ(collect(source_part, target_part), "PostgreSQL owner change supports only ordinary tables");

  // A changed owner on a matching pair of identity sequences; the kind "identity" is refused here
  // as it is for alterations and renames.
  TPostgreSQLModelSequence& source_seq = f.Source.Sequence("q", "identity");
  TPostgreSQLModelSequence& target_seq = f.Target.Sequence("q", "identity");
  source_seq.RoleOwner = "new";
  EXPECT_EQ(collect(source_seq, target_seq), "PostgreSQL owner change cannot independently alter identity sequences");

  TPostgreSQLModelTable& source_blank = f.Source.Table("s", "blank");
  TPostgreSQLModelTable& target_blank = f.Target.Table("s", "blank");
  // Two spaces are not an empty string, but they count as no owner. The target has "old", so the
  // two values do differ and the blank source is the reason for the refusal.
  source_blank.RoleOwner = "  ";
  target_blank.RoleOwner = "old";
  EXPECT_EQ(collect(source_blank, target_blank),
            "PostgreSQL owner change requires a different non-empty source owner: s.blank");

  // Something besides the owner changed: not isolated.
  EXPECT_EQ(test::AdapterRefusal([&] {
              // The pair is the one accepted at the start of the test; adding Persistence to the
              // listed properties is enough to have it refused.
              CollectOwnerChange(*Modified(source_table, target_table, {"RoleOwner", "Persistence"}), f.Context(),
                                 TOwnerChangeScope::ocsIsolated, owners);
            }),
            "PostgreSQL owner change must be an isolated reviewed change: s.t");
}

TEST(PostgreSQLObjectCollectorTest, RenamesOnlyForAnIsolatedNameChangeOfOneKind) {
  TCollectFixture f;
  TChangeList<TPostgreSQLObjectRename> renames;
  // The source carries the name to reach and the target the name in use now, so the change runs
  // from old_name to new_name.
  TPostgreSQLModelTable& source = f.Source.Table("s", "new_name");
  TPostgreSQLModelTable& target = f.Target.Table("s", "old_name");
  EXPECT_EQ(test::AdapterRefusal([&] { CollectObjectRename(*Modified(source, target, {"Name"}), f.Context(), renames); }),
            "accepted");
  ASSERT_EQ(renames.size(), 1u);
  // The record has to keep the target object, since that is the one found under the old name.
  EXPECT_EQ(renames[0]->TargetObject, &target);
  // The same pair with a second listed property. The message names the table by its source name.
  EXPECT_EQ(test::AdapterRefusal([&] { CollectObjectRename(*Modified(source, target, {"Name", "RoleOwner"}), f.Context(), renames); }),
            "PostgreSQL rename must be an isolated reviewed name change: s.new_name");
  // PostgreSQL tells overloads apart by their argument types. f1(text) and f2(integer) are
  // therefore two functions, not one under a new name, and the pair is refused although just the
  // name is listed.
  TPostgreSQLModelFunction& source_fn = f.Source.Function("f2");
  TPostgreSQLModelFunction& target_fn = f.Target.Function("f1");
  source_fn.IdentityArguments = "integer";
  target_fn.IdentityArguments = "text";
  EXPECT_EQ(test::AdapterRefusal([&] { CollectObjectRename(*Modified(source_fn, target_fn, {"Name"}), f.Context(), renames); }),
            "PostgreSQL routine rename requires matching overload signatures");
}

// Uses two bare builders and no fixture, because the functions under test take the compare result
// alone and no context.
TEST(PostgreSQLObjectCollectorTest, TableChangesMustBeReflectedByTheirFlags) {
  TModelBuilder source_model, target_model;
  TPostgreSQLModelTable& source = source_model.Table("s", "t");
  TPostgreSQLModelTable& target = target_model.Table("s", "t");
  // The triggers are in neither table; the nested result is what refers to them, so they must live
  // as long as it does.
  TPostgreSQLModelTrigger source_trigger, target_trigger;
  source_trigger.SetName("trg");
  target_trigger.SetName("trg");
  const auto result = Modified(source, target);
  // The flag that covers the trigger and policy groups. With it set, the nested trigger change is
  // reflected by the table result.
  result->SubPropertyModified = true;
  AddNested(*result, "Triggers", &source_trigger, &target_trigger, TObjectStatus::osModified);
  // Filled in by the validation with the two tables cast to their own class; the checks after the
  // call show which objects they receive.
  const TPostgreSQLModelTable* out_source = nullptr;
  const TPostgreSQLModelTable* out_target = nullptr;
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateAdditiveTableChange(*result, out_source, out_target); }), "accepted");
  EXPECT_EQ(out_source, &source);
  EXPECT_EQ(out_target, &target);
  // One modified trigger gives an entry in each list: the target's trigger to drop and the
  // source's to create.
  std::vector<const TBaseObject*> drops, creates;
  CollectNestedTriggerPolicyChanges(*result, drops, creates);
  EXPECT_EQ(drops, std::vector<const TBaseObject*>{&target_trigger}) << "a changed trigger is dropped";
  EXPECT_EQ(creates, std::vector<const TBaseObject*>{&source_trigger}) << "and created again";

  // The trigger change is still nested in the result. Switching on the column flag instead leaves
  // the result flagged as changed, but not for the group that differs.
  result->SubPropertyModified = false;
  result->ColumnModified = true;
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateAdditiveTableChange(*result, out_source, out_target); }),
            "PostgreSQL trigger or policy changes are not reflected by the table result");

  // The other table has a name of its own, so the pair amounts to a rename and is refused before
  // additive changes are considered for it.
  TPostgreSQLModelTable& other = target_model.Table("s", "other");
  const auto rename = Modified(source, other);
  rename->ColumnModified = true;
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateAdditiveTableChange(*rename, out_source, out_target); }),
            "Clean PostgreSQL preview cannot apply additive changes while renaming a table");
  const auto recreate = Modified(source, target);
  recreate->ColumnModified = true;
  // ForceDropCreate asks for the table to be made anew, which cannot be done as an additive change
  // even though the column flag is in order.
  recreate->ForceDropCreate = true;
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateAdditiveTableChange(*recreate, out_source, out_target); }),
            "Clean PostgreSQL preview supports only reviewed native changes and constraint validation: s.t");
  const auto mixed = Modified(source, target);
  mixed->ColumnModified = true;
  // Rules are no group a table change can carry here, so the name of the group decides; the
  // trigger passed as the nested object is not what the refusal is about.
  AddNested(*mixed, "Rules", &source_trigger, nullptr, TObjectStatus::osAdded);
  EXPECT_EQ(test::AdapterRefusal([&] { ValidateAdditiveTableChange(*mixed, out_source, out_target); }),
            "Clean PostgreSQL preview cannot mix Rules changes into table s.t");
}

// Each group of a table result that differs needs its own flag; the grants are scripted apart
// and need none. A nested trigger of another class is refused.
TEST(PostgreSQLObjectCollectorTest, EveryDifferingTableGroupNeedsItsFlag) {
  TModelBuilder source_model, target_model;
  TPostgreSQLModelTable& source = source_model.Table("s", "t");
  TPostgreSQLModelTable& target = target_model.Table("s", "t");
  TPostgreSQLModelTrigger trigger;
  trigger.SetName("trg");
  // Pairs each group name with the refusal expected when its flag is missing. "Foreign Keys" has a
  // space and "CheckConstraints" has none; keep the names as spelled.
  const std::pair<const char*, const char*> cases[] = {
      {"Columns", "PostgreSQL column changes are not reflected by the table result"},
      {"indexes", "PostgreSQL index changes are not reflected by the table result"},
      {"Constraints", "PostgreSQL key-constraint changes are not reflected by the table result"},
      {"CheckConstraints", "PostgreSQL check changes are not reflected by the table result"},
      {"Foreign Keys", "PostgreSQL foreign-key changes are not reflected by the table result"},
      {"Policies", "PostgreSQL trigger or policy changes are not reflected by the table result"},
      {"Permissions", "accepted"},
  };
  for (const auto& [group, expected] : cases) {
    SCOPED_TRACE(group);
    const auto result = Modified(source, target);
    // Each case sets one flag that belongs to another group. For "Columns" FKModified is true and
    // ColumnModified stays off, so the column change is unreflected; for "Foreign Keys" it is the
    // other way round. The result is thus flagged as changed in each case, but not for the group
    // added below.
    result->FKModified = std::string(group) != "Foreign Keys";
    if (!result->FKModified)
      result->ColumnModified = true;
    AddNested(*result, group, &trigger, nullptr, TObjectStatus::osAdded);
    const TPostgreSQLModelTable* out_source = nullptr;
    const TPostgreSQLModelTable* out_target = nullptr;
    EXPECT_EQ(test::AdapterRefusal([&] { ValidateAdditiveTableChange(*result, out_source, out_target); }), expected);
  }
  const auto result = Modified(source, target);
  result->SubPropertyModified = true;
  // A table object placed in the trigger group. The flag is right this time, so the refusal comes
  // from the class of the nested object.
  AddNested(*result, "Triggers", &target, nullptr, TObjectStatus::osAdded);
  std::vector<const TBaseObject*> drops, creates;
  EXPECT_EQ(test::AdapterRefusal([&] { CollectNestedTriggerPolicyChanges(*result, drops, creates); }),
            "Unsupported PostgreSQL Triggers source object");
}

// A routine is replaced when its definition is flagged; a changed owner may come with it but is
// not enough alone.
TEST(PostgreSQLObjectCollectorTest, RoutinesReplacedOnlyForAnIsolatedDefinitionChange) {
  TCollectFixture f;
  TPostgreSQLModelFunction& source = f.Source.Function("f");
  TPostgreSQLModelFunction& target = f.Target.Function("f");
  source.RoleOwner = "new";
  target.RoleOwner = "old";
  TChangeList<TPostgreSQLRoutineReplacement> replacements;
  TChangeList<TPostgreSQLOwnerChange> owners;
  // Both changes are on one result: the owner as a listed property, the definition as a flag. They
  // end up in two lists, one record in each.
  const auto result = Modified(source, target, {"RoleOwner"});
  result->DefinitionModified = true;
  EXPECT_EQ(test::AdapterRefusal([&] { CollectRoutineReplacement(*result, f.Context(), replacements, owners); }), "accepted");
  ASSERT_EQ(replacements.size(), 1u);
  // Both functions have the same signature, so the replacement must not be marked as changing it.
  EXPECT_FALSE(replacements[0]->SignatureChanged);
  EXPECT_EQ(owners.size(), 1u) << "the owner follows beside the new definition";
  // The owner still differs and is listed, but DefinitionModified is left off, so there is no
  // definition to replace.
  const auto no_definition = Modified(source, target, {"RoleOwner"});
  EXPECT_EQ(test::AdapterRefusal([&] { CollectRoutineReplacement(*no_definition, f.Context(), replacements, owners); }),
            "Clean PostgreSQL preview supports only isolated routine-definition replacements: s.f()");
  EXPECT_EQ(replacements.size(), 1u) << "the refused record is not kept";
}


// Each collector first checks that the pair is what it handles: both objects of its kind, held
// by their models, under the same (or, for a rename, the mapped) name, without nested changes.
// A pair that fails is refused with the collector's own words before any record is made.
TEST(PostgreSQLObjectCollectorTest, PairsACollectorDoesNotHandleAreRefusedWithItsWords) {
  // Collect runs the whole case and returns the text, because the cases call different collectors
  // with different lists. Nothing in a case outlives the call except that text and the loose
  // static schema.
  struct TCase {
    const char* Label;
    std::function<std::string(TCollectFixture&)> Collect;
    std::string Expected;
  };
  // Makes a function that is in no model. The caller holds the pointer and must keep it until the
  // collector has returned.
  auto loose_function = [](const char* AName) {
    auto function = std::make_unique<TPostgreSQLModelFunction>();
    function->SetOwner("s");
    function->SetName(AName);
    function->SetDefinition("CREATE FUNCTION f");
    return function;
  };
  // A schema is a top-level object, so it gets a name and no owner schema; AOwner is its owner
  // role.
  auto schema = [](TModelBuilder& B, const char* AName, const char* AOwner) -> TPostgreSQLModelSchema& {
    auto made = std::make_unique<TPostgreSQLModelSchema>();
    made->SetName(AName);
    made->RoleOwner = AOwner;
    return TModelBuilder::Add<TPostgreSQLModelSchema>(B.Model.Schemas(), std::move(made));
  };
  // The name and kind are fixed, so two types made this way differ in their owner role at most.
  auto type = [](TModelBuilder& B, const char* AOwner) -> TPostgreSQLModelType& {
    auto made = std::make_unique<TPostgreSQLModelType>();
    made->SetOwner("s");
    made->SetName("ty");
    made->TypeKind = "domain";
    made->RoleOwner = AOwner;
    return TModelBuilder::Add<TPostgreSQLModelType>(B.Model.UDTs(), std::move(made));
  };
  // The lists in these helpers are local, since the cases compare the message and do not look at
  // records.
  auto sequence = [](TCollectFixture& F, const TCompareResult& AResult) {
    TChangeList<TPostgreSQLSequenceAlteration> alterations;
    return test::AdapterRefusal([&] { CollectSequenceAlteration(AResult, F.Context(), alterations); });
  };
  // The alongside scope is used because the cases do not list RoleOwner as a changed property.
  auto owner = [](TCollectFixture& F, const TCompareResult& AResult) {
    TChangeList<TPostgreSQLOwnerChange> owners;
    return test::AdapterRefusal(
        [&] { CollectOwnerChange(AResult, F.Context(), TOwnerChangeScope::ocsAlongside, owners); });
  };
  // Takes the result as non-const to set the definition flag itself. Each routine case then has a
  // definition change and is refused for what is wrong with the pair.
  auto routine = [](TCollectFixture& F, TCompareResult& AResult) {
    AResult.DefinitionModified = true;
    TChangeList<TPostgreSQLRoutineReplacement> replacements;
    TChangeList<TPostgreSQLOwnerChange> owners;
    return test::AdapterRefusal([&] { CollectRoutineReplacement(AResult, F.Context(), replacements, owners); });
  };
  const std::vector<TCase> cases = {
      {"a table paired with a view",
       [](TCollectFixture& F) {
         // The names match and the column flag is set, so the pair is wrong in its classes alone.
         auto result = Modified(F.Source.Table("s", "t"), F.Target.View("s", "t"));
         result->ColumnModified = true;
         const TPostgreSQLModelTable* s = nullptr;
         const TPostgreSQLModelTable* t = nullptr;
         return test::AdapterRefusal([&] { ValidateAdditiveTableChange(*result, s, t); });
       },
       "Clean PostgreSQL additive changes require matching source and target tables"},
      {"a table pair that is not modified",
       [](TCollectFixture& F) {
         auto result = Modified(F.Source.Table("s", "t"), F.Target.Table("s", "t"));
         // Modified has already set the status to osModified; it is overwritten here to get a pair
         // with two objects but the wrong status.
         result->SetStatus(TObjectStatus::osDeleted);
         result->ColumnModified = true;
         const TPostgreSQLModelTable* s = nullptr;
         const TPostgreSQLModelTable* t = nullptr;
         return test::AdapterRefusal([&] { ValidateAdditiveTableChange(*result, s, t); });
       },
       "Clean PostgreSQL additive table changes require a modified table result"},
      {"a sequence paired with a table",
       [&](TCollectFixture& F) { return sequence(F, *Modified(F.Source.Sequence("q", "none"), F.Target.Table("s", "q"))); },
       "Clean PostgreSQL sequence alteration requires matching modified sequences"},
      {"sequences of two names",
       [&](TCollectFixture& F) {
         // The lookup has no mapping from q to r, so the two sequences are different objects and
         // not one that has changed.
         return sequence(F, *Modified(F.Source.Sequence("q", "none"), F.Target.Sequence("r", "none")));
       },
       "Clean PostgreSQL sequence alteration requires matching schema objects"},
      {"a sequence with a nested difference",
       [&](TCollectFixture& F) {
         TPostgreSQLModelSequence& source = F.Source.Sequence("q", "none");
         // Gives the pair a real settings change, so that without the nested result there would be
         // something to alter.
         source.Increment = 2;
         auto result = Modified(source, F.Target.Sequence("q", "none"));
         // The source sequence itself serves as the nested object. A table result accepts a
         // difference in "Permissions", but a sequence alteration refuses any nested one.
         AddNested(*result, "Permissions", &source, nullptr, TObjectStatus::osDeleted);
         return sequence(F, *result);
       },
       "Clean PostgreSQL preview cannot alter nested sequence objects: s.q"},
      {"a refresh of a view paired with a table",
       [](TCollectFixture& F) {
         TChangeList<TPostgreSQLMaterializedRefresh> refreshes;
         return test::AdapterRefusal([&] {
           // Neither side is a materialized view, and the target is no view at all.
           CollectMaterializedRefresh(*Modified(F.Source.View("s", "v"), F.Target.Table("s", "v")), F.Context(),
                                      refreshes);
         });
       },
       "PostgreSQL refresh requires paired modified materialized views"},
      {"an owner change of an unchanged pair",
       [&](TCollectFixture& F) {
         auto result = Modified(F.Source.Table("s", "t"), F.Target.Table("s", "t"));
         // Replaces the modified status: the two tables are paired properly, but the result says
         // there is nothing to change.
         result->SetStatus(TObjectStatus::osSame);
         return owner(F, *result);
       },
       "PostgreSQL owner change requires paired modified schema objects"},
      {"a schema owner where the target model lacks the schema",
       [&](TCollectFixture& F) {
         // Static so that the result can point at it, and not added to the target model, which is
         // what the case is about.
         static TPostgreSQLModelSchema loose;
         loose.SetName("n");
         return owner(F, *Modified(schema(F.Source, "n", "new"), loose));
       },
       "PostgreSQL schema owner change requires schemas from both models"},
      {"a function owner where the target model lacks the function",
       [&](TCollectFixture& F) {
         TPostgreSQLModelFunction& source = F.Source.Function("f");
         source.RoleOwner = "new";
         // Kept in a local so that the function lives until the collector has returned.
         const auto target = loose_function("f");
         return owner(F, *Modified(source, *target));
       },
       "PostgreSQL routine owner change requires routines from both models"},
      {"a type owner where the target model lacks the type",
       [&](TCollectFixture& F) {
         // A third model: the target type does belong to a model, but not to the fixture's target,
         // and that has to be refused too. The message is complete before this builder is
         // destroyed.
         TModelBuilder elsewhere;
         return owner(F, *Modified(type(F.Source, "new"), type(elsewhere, "old")));
       },
       "PostgreSQL type owner change requires types from both models"},
      {"a rename without a target",
       [](TCollectFixture& F) {
         auto result = Modified(F.Source.Table("s", "a"), F.Source.Table("s", "a"), {"Name"});
         // Modified takes references and so needs some target object; the target is taken away
         // afterwards to get a pair with a source alone.
         result->SetTarget(nullptr);
         TChangeList<TPostgreSQLObjectRename> renames;
         return test::AdapterRefusal([&] { CollectObjectRename(*result, F.Context(), renames); });
       },
       "PostgreSQL rename requires paired modified schema objects"},
      {"a schema renamed while its owner changes",
       [&](TCollectFixture& F) {
         TChangeList<TPostgreSQLObjectRename> renames;
         return test::AdapterRefusal([&] {
           // The result lists just the name, but the owner roles are "new" and "old" as well. The
           // collector has to compare the schemas themselves to notice it.
           CollectObjectRename(*Modified(schema(F.Source, "a", "new"), schema(F.Target, "b", "old"), {"Name"}),
                               F.Context(), renames);
         });
       },
       "PostgreSQL schema rename requires matching schema metadata"},
      {"a function paired with a procedure",
       [&](TCollectFixture& F) {
         // The procedure has the function's schema and name and is in the target model, so the
         // pair is wrong in its class alone.
         auto procedure = std::make_unique<TPostgreSQLModelProcedure>();
         procedure->SetOwner("s");
         procedure->SetName("f");
         const TPostgreSQLModelProcedure& target =
             TModelBuilder::Add<TPostgreSQLModelProcedure>(F.Target.Model.Procedures(), std::move(procedure));
         return routine(F, *Modified(F.Source.Function("f"), target));
       },
       "Clean PostgreSQL routine replacement requires matching modified routines"},
      {"a function the target model lacks",
       [&](TCollectFixture& F) {
         // Same schema and name as the source function, but in no model, so the lookup on the
         // target side has to fail.
         const auto target = loose_function("f");
         return routine(F, *Modified(F.Source.Function("f"), *target));
       },
       "Clean PostgreSQL routine replacement requires routines from both schema models"},
      {"functions of two names",
       [&](TCollectFixture& F) { return routine(F, *Modified(F.Source.Function("f"), F.Target.Function("g"))); },
       "Clean PostgreSQL routine replacement cannot rename a routine"},
      {"a function with a nested difference",
       [&](TCollectFixture& F) {
         TPostgreSQLModelFunction& source = F.Source.Function("f");
         auto result = Modified(source, F.Target.Function("f"));
         // A difference in grants is enough to stop the replacement, although the definition flag
         // is set by the helper.
         AddNested(*result, "Permissions", &source, nullptr, TObjectStatus::osDeleted);
         return routine(F, *result);
       },
       "Clean PostgreSQL preview cannot replace routine s.f() while nested objects differ"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    // Each case starts from empty models, so equal names in different cases do not meet.
    TCollectFixture f;
    EXPECT_EQ(c.Collect(f), c.Expected);
  }
}

} // namespace
} // namespace orv
