// The key-constraint, check, foreign-key and index collectors of the clean PostgreSQL preview:
// a changed constraint or index is replaced, a validation change is only validated, and what
// cannot be done in place is refused.

#include "script/postgres/pg_adapter_collectors.h"
#include "script/postgres/pg_script_manager_adapter.h"

#include "compare/compare_result.h"
#include "compare/compare_result_group.h"

#include "pg_plan_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv {
namespace {

using namespace PostgreSQL::Adapter;
using test::TModelBuilder;
using TStatus = TObjectStatus;

// Checks the four collectors that turn the compare results for keys, checks, foreign keys and
// indexes into additions, replacements, removals and validations. A fixture holds two models with
// a table s.t and one table result; its helpers put objects into the tables and record results
// over them in named groups. A test raises the flag of the kind it checks, runs the collector on
// fresh or shared lists, and compares the records or the refusal text. The key collector has to
// run before the index collector when a key changes, because it fills the set of handled keys that
// the index collector reads.
struct TTableFixture {
  TModelBuilder SourceModel, TargetModel;
  TPostgreSQLModelTable& Source = SourceModel.Table("s", "t");
  TPostgreSQLModelTable& Target = TargetModel.Table("s", "t");
  TCompareResult Result;
  std::unique_ptr<TPostgreSQLModelLookup> SourceLookup, TargetLookup;

  // Raises no change flag: a collector refuses a table whose flag for its kind is down, so a test
  // sets the flag it needs, or leaves it down to see that refusal.
  TTableFixture() {
    Result.SetSource(&Source);
    Result.SetTarget(&Target);
    Result.SetStatus(TStatus::osModified);
  }

  // Returns the group of this exact name, or adds it on first use. Repeated Pair calls therefore
  // share one group, which matters because the collectors refuse two groups for one kind. The
  // tests for that refusal add their second group straight to the result.
  TCompareResultGroup& Group(const char* AName) {
    for (TObject* item : Result.Properties())
      if (auto* group = dynamic_cast<TCompareResultGroup*>(item); group && group->ObjectType() == AName)
        return *group;
    return Result.AddGroup(std::make_unique<TCompareResultGroup>(AName));
  }

  // Records a result as given, with a null side for an object absent from that model. Nothing
  // checks that the status fits the sides or that the objects belong to the compared tables, and
  // the refusal tests below depend on this freedom.
  void Pair(const char* AGroup, const TBasicObject* ASource, const TBasicObject* ATarget, TStatus AStatus) {
    auto result = std::make_unique<TCompareResult>();
    result->SetSource(ASource);
    result->SetTarget(ATarget);
    result->SetStatus(AStatus);
    Group(AGroup).AddResult(std::move(result));
  }

  // ACheck picks both the type and the list: true gives a CHECK in CheckConstraints(), false a
  // primary key in Constraints(). The list matters because the collectors look the object up in
  // its table. The returned reference is the stored object, so tests can compare addresses and
  // edit it later.
  static TPostgreSQLModelConstraint& Constraint(TPostgreSQLModelTable& ATable, bool ACheck, const std::string& AName,
                                                const std::string& ADefinition, bool AValidated = true) {
    auto made = test::MakeConstraint(AName, ACheck ? TConstraintType::ctCheck : TConstraintType::ctPrimary, ADefinition);
    made->InTable = &ATable;
    made->Validated = AValidated;
    return TModelBuilder::Add<TPostgreSQLModelConstraint>(ACheck ? ATable.CheckConstraints() : ATable.Constraints(),
                                                          std::move(made));
  }

  // ABacked marks an index that belongs to a key constraint. PostgreSQL creates and drops such an
  // index together with its constraint, so it must not get statements of its own.
  static TPostgreSQLModelIndex& Index(TPostgreSQLModelTable& ATable, const std::string& AName,
                                      const std::string& ADefinition, bool ABacked = false) {
    auto made = std::make_unique<TPostgreSQLModelIndex>();
    made->SetIndexName(AName);
    made->Definition = ADefinition;
    made->InTableView = &ATable;
    made->ConstraintBacked = ABacked;
    return TModelBuilder::Add<TPostgreSQLModelIndex>(ATable.Indexes(), std::move(made));
  }

  // Makes a key on the id column from AFrom to ATo. The reference is stored as a pointer and as
  // owner and name, and a test may clear one without the other. The validation flag and the text
  // are kept in step: with AValidated false the definition ends in NOT VALID.
  static TPostgreSQLModelForeignKey& Key(TPostgreSQLModelTable& AFrom, TPostgreSQLModelTable& ATo,
                                         const std::string& AName, bool AValidated) {
    auto made = std::make_unique<TPostgreSQLModelForeignKey>();
    made->KeyName = AName;
    made->RefTable = &ATo;
    made->FKTable = &AFrom;
    made->RefTableOwner = ATo.GetOwner();
    made->RefTableName = ATo.GetName();
    made->Validated = AValidated;
    made->Definition = "FOREIGN KEY (id) REFERENCES " + ATo.DisplayName() + "(id)" + (AValidated ? "" : " NOT VALID");
    return TModelBuilder::Add<TPostgreSQLModelForeignKey>(AFrom.ForeignKeys(), std::move(made));
  }

  // Builds both lookups from the models as they stand, so call it after the tables have been
  // edited. The lookups belong to the fixture, which has to outlive the use of the context, and a
  // second call destroys those of the first.
  TCollectContext Context() {
    SourceLookup = std::make_unique<TPostgreSQLModelLookup>(SourceModel.Model);
    TargetLookup = std::make_unique<TPostgreSQLModelLookup>(TargetModel.Model);
    return TCollectContext{*SourceLookup, *TargetLookup, nullptr};
  }
};

TEST(PostgreSQLConstraintCollectorTest, AChangedKeyIsReplacedAndItsIndexAbsorbed) {
  TTableFixture f;
  // Both flags are raised because the same result goes through the key collector and then the
  // index collector.
  f.Result.ConstraintModified = f.Result.IndexModified = true;
  TPostgreSQLModelConstraint& new_key = TTableFixture::Constraint(f.Source, false, "t_pkey", "PRIMARY KEY (id, x)");
  TPostgreSQLModelConstraint& old_key = TTableFixture::Constraint(f.Target, false, "t_pkey", "PRIMARY KEY (id)");
  f.Pair("Constraints", &new_key, &old_key, TStatus::osModified);
  // The index carries the name of its key and is marked as backed by it on both sides, as
  // PostgreSQL has it for a primary key. Its definition changes along with the key, from (id) to
  // (id, x).
  f.Pair("Indexes", &TTableFixture::Index(f.Source, "t_pkey", "CREATE UNIQUE INDEX t_pkey ON s.t (id, x)", true),
         &TTableFixture::Index(f.Target, "t_pkey", "CREATE UNIQUE INDEX t_pkey ON s.t (id)", true), TStatus::osModified);
  TChangeList<TPostgreSQLKeyConstraintAddition> additions;
  TChangeList<TPostgreSQLConstraintRemoval> removals;
  // Filled by the key collector and passed on to the index collector, which uses it to see that
  // the changed index is already covered by its key.
  THandledKeys handled;
  CollectKeyConstraintChanges(f.Result, additions, removals, handled);
  ASSERT_EQ(removals.size(), 1u);
  EXPECT_EQ(removals[0]->ConstraintName, "t_pkey");
  // Key removals carry order 2, check removals 1 and foreign-key removals 0. Foreign keys have to
  // go first because PostgreSQL will not drop a key, without CASCADE, while a foreign key still
  // depends on it.
  EXPECT_EQ(removals[0]->DependencyOrder, 2);
  EXPECT_FALSE(removals[0]->BeforeTableDrops);
  ASSERT_EQ(additions.size(), 1u);
  // Compared by address: the addition points at the constraint in the source model, so that model
  // has to outlive the records.
  EXPECT_EQ(additions[0]->Constraint, &new_key);
  TChangeList<TPostgreSQLIndexAddition> index_additions;
  TChangeList<TPostgreSQLIndexDrop> index_drops;
  CollectIndexChanges(f.Result, index_additions, index_drops, handled);
  EXPECT_TRUE(index_additions.empty() && index_drops.empty()) << "the key's own index comes with the key";

  // Without the key replaced, a changed backing index is refused.
  THandledKeys none;
  EXPECT_EQ(test::AdapterRefusal([&] { CollectIndexChanges(f.Result, index_additions, index_drops, none); }),
            "Clean PostgreSQL preview cannot independently replace constraint-backed index t_pkey");
}

TEST(PostgreSQLConstraintCollectorTest, KeyAndIndexRefusals) {
  TTableFixture check_in_keys;
  // The constraint is a CHECK and sits in the table's check list, but its result is recorded in
  // the key group. The collector goes by the type and refuses it.
  TPostgreSQLModelConstraint& check = TTableFixture::Constraint(check_in_keys.Source, true, "c", "CHECK (id > 0)");
  check_in_keys.Result.ConstraintModified = true;
  check_in_keys.Pair("Constraints", &check, nullptr, TStatus::osDeleted);
  TChangeList<TPostgreSQLKeyConstraintAddition> additions;
  TChangeList<TPostgreSQLConstraintRemoval> removals;
  THandledKeys handled;
  EXPECT_EQ(test::AdapterRefusal([&] { CollectKeyConstraintChanges(check_in_keys.Result, additions, removals, handled); }),
            "Clean PostgreSQL preview cannot manage this table constraint type: c");

  TTableFixture unchanged;
  unchanged.Result.ConstraintModified = true;
  // Flag and group are both there, but the single result is osSame. A selected table that yields
  // no record is refused, so it cannot pass as a change with an empty script.
  unchanged.Pair("Constraints", &TTableFixture::Constraint(unchanged.Source, false, "k", "PRIMARY KEY (id)"),
                 &TTableFixture::Constraint(unchanged.Target, false, "k", "PRIMARY KEY (id)"), TStatus::osSame);
  EXPECT_EQ(test::AdapterRefusal([&] { CollectKeyConstraintChanges(unchanged.Result, additions, removals, handled); }),
            "Selected PostgreSQL table s.t has no key-constraint changes");

  TTableFixture blanks;
  blanks.Result.IndexModified = true;
  // The two definitions differ by a blank at either end. They are compared without these, so a
  // result marked osModified has no change behind it and is refused as inconsistent.
  blanks.Pair("Indexes", &TTableFixture::Index(blanks.Source, "ix", " CREATE INDEX ix ON s.t (id) "),
              &TTableFixture::Index(blanks.Target, "ix", "CREATE INDEX ix ON s.t (id)"), TStatus::osModified);
  TChangeList<TPostgreSQLIndexAddition> index_additions;
  TChangeList<TPostgreSQLIndexDrop> index_drops;
  EXPECT_EQ(test::AdapterRefusal([&] { CollectIndexChanges(blanks.Result, index_additions, index_drops, handled); }),
            "Clean PostgreSQL preview found an inconsistent changed-index result")
      << "a difference in surrounding blanks only is no change";

  TTableFixture replaced;
  replaced.Result.IndexModified = true;
  // Here the definition itself changes, from (id) to (id, x). An index is replaced as a drop and
  // an addition, with no replacement record of its own.
  replaced.Pair("Indexes", &TTableFixture::Index(replaced.Source, "ix", "CREATE INDEX ix ON s.t (id, x)"),
                &TTableFixture::Index(replaced.Target, "ix", "CREATE INDEX ix ON s.t (id)"), TStatus::osModified);
  EXPECT_EQ(test::AdapterRefusal([&] { CollectIndexChanges(replaced.Result, index_additions, index_drops, handled); }),
            "accepted");
  // The lists were also passed to the refused call above, so a size of 1 shows as well that this
  // call left no record in them.
  EXPECT_EQ(index_drops.size(), 1u);
  EXPECT_EQ(index_additions.size(), 1u);
  EXPECT_EQ(index_drops[0]->Table, &replaced.Target) << "an index drop names the target table";
}

TEST(PostgreSQLConstraintCollectorTest, ChecksAreValidatedOrReplaced) {
  TTableFixture f;
  f.Result.CheckConstraintModified = true;
  // Both sides say id > 0 and differ in validation alone, so the NOT VALID at the end of the
  // target's text must not count as a changed definition.
  f.Pair("CheckConstraints", &TTableFixture::Constraint(f.Source, true, "c", "CHECK (id > 0)", true),
         &TTableFixture::Constraint(f.Target, true, "c", "CHECK (id > 0) NOT VALID", false), TStatus::osModified);
  // The expression changes from id < 8 to id < 9. A check's expression cannot be altered in place,
  // so the constraint has to be dropped and made again.
  f.Pair("CheckConstraints", &TTableFixture::Constraint(f.Source, true, "d", "CHECK (id < 9)", true),
         &TTableFixture::Constraint(f.Target, true, "d", "CHECK (id < 8)", true), TStatus::osModified);
  f.Pair("CheckConstraints", nullptr, &TTableFixture::Constraint(f.Target, true, "gone", "CHECK (true)"),
         TStatus::osAdded);
  TChangeList<TPostgreSQLCheckAddition> additions;
  TChangeList<TPostgreSQLCheckReplacement> replacements;
  TChangeList<TPostgreSQLConstraintRemoval> removals;
  TChangeList<TPostgreSQLConstraintValidation> validations;
  CollectCheckChanges(f.Result, additions, replacements, removals, validations);
  // One validation is for c. The other goes with d, which is made again and is validated in the
  // source; the removed check needs none.
  ASSERT_EQ(validations.size(), 2u);
  EXPECT_EQ(validations[0]->ConstraintName, "c") << "validation only, no replacement";
  ASSERT_EQ(replacements.size(), 1u);
  EXPECT_EQ(replacements[0]->SourceConstraint->ConstraintName, "d");
  ASSERT_EQ(removals.size(), 1u);
  EXPECT_EQ(removals[0]->DependencyOrder, 1);
  // The check results are still in the group and still differ, so the lowered flag contradicts
  // them. This refusal is not the one for a table without check changes, where the flag is down
  // and there is nothing to contradict it.
  f.Result.CheckConstraintModified = false;
  f.Result.IndexModified = true; // another flag keeps it a reviewed change
  EXPECT_EQ(test::AdapterRefusal([&] { CollectCheckChanges(f.Result, additions, replacements, removals, validations); }),
            "PostgreSQL check changes are not reflected by the table result");
}

TEST(PostgreSQLConstraintCollectorTest, ForeignKeysAndTheirReferencedTables) {
  // Edit runs after the key and both parent tables are in place, so a case changes a complete
  // setup. Expected holds either the counts of additions and validations or the whole refusal
  // text.
  struct TCase {
    const char* Label;
    std::function<void(TTableFixture&)> Edit; // the referenced table of the new key
    bool Validated;
    std::string Expected;
  };
  // In a case without an error, the key's validation in the source decides whether a validation
  // follows the addition: validated gives add:1 validate:1, NOT VALID gives add:1 validate:0.
  const TCase cases[] = {
      {"a new validated key: an addition and a validation", [](TTableFixture&) {}, true, "add:1 validate:1"},
      {"a new key NOT VALID in the source: the addition only", [](TTableFixture&) {}, false, "add:1 validate:0"},
      {"referenced table missing from the target: accepted",
       [](TTableFixture& f) {
         // The compared table is made again, and its result aimed at the new one: the old is freed.
         f.TargetModel.Model.Tables().Clear();
         // The parent is not made again, so the target now lacks the referenced table, which is
         // accepted. The fixture's Target reference still names the old table after this and must
         // not be used in the rest of the case.
         f.Result.SetTarget(&f.TargetModel.Table("s", "t"));
       },
       true,
       "add:1 validate:1"},
      {"referenced partition child",
       [](TTableFixture& f) { f.SourceModel.Model.Tables().As<TPostgreSQLModelTable>(1)->IsPartition = true; }, true,
       "Clean PostgreSQL preview cannot resolve source reference for foreign key fk"},
      {"referenced partitioned parent",
       [](TTableFixture& f) {
         // Index 1 is the parent, since the fixture makes s.t first and the loop adds the parent
         // after it. The same index holds in the target model.
         f.SourceModel.Model.Tables().As<TPostgreSQLModelTable>(1)->RelationKind = "partitioned-table";
       },
       true, "Clean PostgreSQL preview cannot resolve source reference for foreign key fk"},
      {"a target relation of another kind",
       [](TTableFixture& f) {
         // The source side stays an ordinary table, so the source reference resolves and the
         // refusal comes from the target's parent, which is of another kind.
         f.TargetModel.Model.Tables().As<TPostgreSQLModelTable>(1)->RelationKind = "partitioned-table";
       },
       true, "Clean PostgreSQL preview cannot reference this target relation: s.parent"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    TTableFixture f;
    TPostgreSQLModelTable& parent = f.SourceModel.Table("s", "parent");
    f.TargetModel.Table("s", "parent");
    f.Result.FKModified = true;
    f.Pair("Foreign Keys", &TTableFixture::Key(f.Source, parent, "fk", c.Validated), nullptr, TStatus::osDeleted);
    c.Edit(f);
    TChangeList<TPostgreSQLForeignKeyAddition> additions;
    TChangeList<TPostgreSQLForeignKeyReplacement> replacements;
    TChangeList<TPostgreSQLConstraintRemoval> removals;
    TChangeList<TPostgreSQLConstraintValidation> validations;
    const std::string refusal = test::AdapterRefusal(
        [&] { CollectForeignKeyChanges(f.Result, f.Context(), additions, replacements, removals, validations); });
    // Counts and refusals share one string, so a case that should be refused but is accepted fails
    // with its counts in the message, and the other way round with the refusal.
    EXPECT_EQ(refusal == "accepted"
                  ? "add:" + std::to_string(additions.size()) + " validate:" + std::to_string(validations.size())
                  : refusal,
              c.Expected);
  }
}

// A removed key goes first among the removals (order 0); a changed key is added again and
// replaces the old one; a key that only gains its validation is only validated.
TEST(PostgreSQLConstraintCollectorTest, ForeignKeysRemovedReplacedOrOnlyValidated) {
  TTableFixture f;
  // Each model gets a parent of its own, and a key refers to the parent in its own model, as in
  // two databases loaded apart.
  TPostgreSQLModelTable& parent = f.SourceModel.Table("s", "parent");
  TPostgreSQLModelTable& target_parent = f.TargetModel.Table("s", "parent");
  f.Result.FKModified = true;
  f.Pair("Foreign Keys", nullptr, &TTableFixture::Key(f.Target, target_parent, "gone", true), TStatus::osAdded);
  TPostgreSQLModelForeignKey& changed = TTableFixture::Key(f.Source, parent, "changed", true);
  // The delete action is added to the text alone; validation, name and referenced table stay the
  // same. A difference in the definition is therefore enough for a replacement.
  changed.Definition += " ON DELETE CASCADE";
  f.Pair("Foreign Keys", &changed, &TTableFixture::Key(f.Target, target_parent, "changed", true), TStatus::osModified);
  // The target's text ends in NOT VALID and the source's does not. That difference belongs to the
  // validation and does not make the key a changed one.
  f.Pair("Foreign Keys", &TTableFixture::Key(f.Source, parent, "checked", true),
         &TTableFixture::Key(f.Target, target_parent, "checked", false), TStatus::osModified);
  TChangeList<TPostgreSQLForeignKeyAddition> additions;
  TChangeList<TPostgreSQLForeignKeyReplacement> replacements;
  TChangeList<TPostgreSQLConstraintRemoval> removals;
  TChangeList<TPostgreSQLConstraintValidation> validations;
  CollectForeignKeyChanges(f.Result, f.Context(), additions, replacements, removals, validations);
  ASSERT_EQ(removals.size(), 1u);
  EXPECT_EQ(removals[0]->ConstraintName, "gone");
  EXPECT_EQ(removals[0]->DependencyOrder, 0);
  // The changed key shows up in three lists: as an addition, as a replacement and as a validation.
  // The addition points at the source's key and at the source's parent table, not at the target's.
  ASSERT_EQ(additions.size(), 1u);
  EXPECT_EQ(additions[0]->ForeignKey, &changed);
  EXPECT_EQ(additions[0]->ReferenceTable, &parent);
  ASSERT_EQ(replacements.size(), 1u);
  EXPECT_EQ(replacements[0]->SourceForeignKey, &changed);
  // Validations follow the order of the results: the changed key, which is new again after its
  // replacement, then the key that merely lacked validation. The removed key gets none.
  ASSERT_EQ(validations.size(), 2u);
  EXPECT_EQ(validations[0]->ConstraintName, "changed");
  EXPECT_EQ(validations[1]->ConstraintName, "checked") << "validated only, not replaced";
}

// The refusals of the frame every collector shares: its flag, one group of its name (any
// case), and something handled; and the constraint-backed indexes no key change covers.
TEST(PostgreSQLConstraintCollectorTest, FrameRefusalsOfEachCollector) {
  struct TCase {
    const char* Label;
    std::function<void(TTableFixture&)> Edit;
    std::function<void(TTableFixture&)> Collect;
    std::string Expected;
  };
  // The four wrappers give the collectors one signature, so a case can name the one it runs. The
  // lists are local and thrown away, since these cases look at the refusal text alone.
  auto keys = [](TTableFixture& F) {
    TChangeList<TPostgreSQLKeyConstraintAddition> additions;
    TChangeList<TPostgreSQLConstraintRemoval> removals;
    THandledKeys handled;
    CollectKeyConstraintChanges(F.Result, additions, removals, handled);
  };
  auto checks = [](TTableFixture& F) {
    TChangeList<TPostgreSQLCheckAddition> additions;
    TChangeList<TPostgreSQLCheckReplacement> replacements;
    TChangeList<TPostgreSQLConstraintRemoval> removals;
    TChangeList<TPostgreSQLConstraintValidation> validations;
    CollectCheckChanges(F.Result, additions, replacements, removals, validations);
  };
  auto foreign_keys = [](TTableFixture& F) {
    TChangeList<TPostgreSQLForeignKeyAddition> additions;
    TChangeList<TPostgreSQLForeignKeyReplacement> replacements;
    TChangeList<TPostgreSQLConstraintRemoval> removals;
    TChangeList<TPostgreSQLConstraintValidation> validations;
    CollectForeignKeyChanges(F.Result, F.Context(), additions, replacements, removals, validations);
  };
  auto indexes = [](TTableFixture& F) {
    TChangeList<TPostgreSQLIndexAddition> additions;
    TChangeList<TPostgreSQLIndexDrop> drops;
    // An empty set of handled keys stands for a table without a key change, so no
    // constraint-backed index is excused here.
    CollectIndexChanges(F.Result, additions, drops, THandledKeys());
  };
  const std::vector<TCase> cases = {
      {"keys without their group", [](TTableFixture& F) { F.Result.ConstraintModified = true; }, keys,
       "Clean PostgreSQL preview requires key-constraint compare results: s.t"},
      {"two key groups",
       [](TTableFixture& F) {
         F.Result.ConstraintModified = true;
         F.Group("Constraints");
         // The second group differs from the first in case alone and both are empty. They still
         // count as two groups of one kind, and the refusal comes before any result is read.
         F.Result.AddGroup(std::make_unique<TCompareResultGroup>("constraints"));
       },
       keys, "Clean PostgreSQL preview found multiple constraint result groups"},
      {"checks without their flag", [](TTableFixture& F) { F.Result.IndexModified = true; }, checks,
       "Clean PostgreSQL preview requires a check-constraint change"},
      {"checks without their group", [](TTableFixture& F) { F.Result.CheckConstraintModified = true; }, checks,
       "Clean PostgreSQL preview requires check-constraint compare results: s.t"},
      {"a key constraint in the check group",
       [](TTableFixture& F) {
         F.Result.CheckConstraintModified = true;
         // Made as a check so that it lands in the table's check list, then turned into a UNIQUE
         // constraint. List and group agree, and the type alone is wrong.
         TPostgreSQLModelConstraint& key = TTableFixture::Constraint(F.Source, true, "k", "UNIQUE (id)");
         key.ConstraintType = TConstraintType::ctUnique;
         F.Pair("CheckConstraints", &key, nullptr, TStatus::osDeleted);
       },
       checks, "Clean PostgreSQL preview found a non-CHECK constraint in the check group: k"},
      {"foreign keys without their flag", [](TTableFixture& F) { F.Result.IndexModified = true; }, foreign_keys,
       "Clean PostgreSQL preview requires a foreign-key change"},
      {"two foreign-key groups",
       [](TTableFixture& F) {
         F.Result.FKModified = true;
         F.Group("Foreign Keys");
         F.Result.AddGroup(std::make_unique<TCompareResultGroup>("FOREIGN KEYS"));
       },
       foreign_keys, "Clean PostgreSQL preview found multiple foreign-key result groups"},
      {"indexes without their flag", [](TTableFixture& F) { F.Result.ColumnModified = true; }, indexes,
       "Clean PostgreSQL preview requires an index change"},
      {"indexes without their group", [](TTableFixture& F) { F.Result.IndexModified = true; }, indexes,
       "Clean PostgreSQL preview requires index compare results: s.t"},
      {"only unchanged indexes",
       [](TTableFixture& F) {
         F.Result.IndexModified = true;
         // Both definitions are equal and the status is osSame, so the group holds a result but
         // nothing to do.
         F.Pair("Indexes", &TTableFixture::Index(F.Source, "ix", "CREATE INDEX ix ON s.t (id)"),
                &TTableFixture::Index(F.Target, "ix", "CREATE INDEX ix ON s.t (id)"), TStatus::osSame);
       },
       indexes, "Selected PostgreSQL table s.t has no index changes"},
      {"a constraint-backed index dropped alone",
       [](TTableFixture& F) {
         F.Result.IndexModified = true;
         // A backed index that only the target has would need a DROP INDEX, which PostgreSQL
         // refuses while the constraint exists. It can go only with its constraint.
         F.Pair("Indexes", nullptr, &TTableFixture::Index(F.Target, "u", "CREATE UNIQUE INDEX u ON s.t (id)", true),
                TStatus::osAdded);
       },
       indexes, "Clean PostgreSQL preview cannot independently drop constraint-backed index u"},
      {"a constraint-backed index created alone",
       [](TTableFixture& F) {
         F.Result.IndexModified = true;
         // A backed index that only the source has comes into being with its constraint; created
         // alone it would be a plain unique index, without the constraint.
         F.Pair("Indexes", &TTableFixture::Index(F.Source, "u", "CREATE UNIQUE INDEX u ON s.t (id)", true), nullptr,
                TStatus::osDeleted);
       },
       indexes, "Clean PostgreSQL preview cannot independently create constraint-backed index u"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    TTableFixture f;
    c.Edit(f);
    EXPECT_EQ(test::AdapterRefusal([&] { c.Collect(f); }), c.Expected);
  }
}


// Every sub-object result is checked before it is trusted: a result whose sides do not fit its
// status, an object its table does not hold, or a status no collector handles refuses the
// table with the collector's own words, so an inconsistent comparison never becomes a script.
TEST(PostgreSQLConstraintCollectorTest, SubObjectResultsThatDoNotFitTheirTablesAreRefused) {
  using F = TTableFixture;
  // Group names the group the case is about, and the loop derives from it both the flag to raise
  // and the collector to run. It must be spelled exactly as the loop compares it, since any other
  // text falls through to the index collector.
  struct TCase {
    const char* Label;
    const char* Group;
    std::function<void(F&)> Edit;
    std::string Expected;
  };
  // The helpers below give both sides the same name and definition unless told otherwise, so a
  // case differs from a sound result in just what its label says.
  auto pk = [](TPostgreSQLModelTable& ATable, const char* AName = "k") -> TPostgreSQLModelConstraint& {
    return F::Constraint(ATable, false, AName, "PRIMARY KEY (id)");
  };
  auto check = [](TPostgreSQLModelTable& ATable, const char* AName = "c",
                  const char* ADefinition = "CHECK (id > 0)") -> TPostgreSQLModelConstraint& {
    return F::Constraint(ATable, true, AName, ADefinition);
  };
  // The key refers to its own table, which saves these cases a parent table in either model.
  auto key = [](TPostgreSQLModelTable& ATable, const char* AName = "fk") -> TPostgreSQLModelForeignKey& {
    return F::Key(ATable, ATable, AName, true);
  };
  auto index = [](TPostgreSQLModelTable& ATable, const char* ADefinition = "CREATE INDEX ix ON s.t (id)")
      -> TPostgreSQLModelIndex& { return F::Index(ATable, "ix", ADefinition); };
  const std::string p = "Clean PostgreSQL preview ";
  // The cases capture the helpers above by reference, so they can be run only while this test body
  // is active.
  const std::vector<TCase> cases = {
      // Key constraints.
      {"removed key with a source side", "Constraints",
       [&](F& f) { f.Pair("Constraints", &pk(f.Source), &pk(f.Target), TStatus::osAdded); },
       p + "found an invalid removed-constraint result"},
      {"removed key its table does not hold", "Constraints",
       [&](F& f) { f.Pair("Constraints", nullptr, &pk(f.Source), TStatus::osAdded); },
       p + "found an inconsistent removed-constraint result"},
      {"added key with a target side", "Constraints",
       [&](F& f) { f.Pair("Constraints", &pk(f.Source), &pk(f.Target), TStatus::osDeleted); },
       p + "found an invalid added-constraint result"},
      {"added key the target already has by name", "Constraints",
       [&](F& f) {
         // The target gets a key of the same name that the result leaves out. Adding the source's
         // key would then fail on a name already taken.
         pk(f.Target);
         f.Pair("Constraints", &pk(f.Source), nullptr, TStatus::osDeleted);
       },
       p + "found an inconsistent added-constraint result"},
      {"changed key with one side", "Constraints",
       [&](F& f) { f.Pair("Constraints", &pk(f.Source), nullptr, TStatus::osModified); },
       p + "found an invalid changed-constraint result"},
      {"changed key under two names", "Constraints",
       [&](F& f) { f.Pair("Constraints", &pk(f.Source, "a"), &pk(f.Target, "b"), TStatus::osModified); },
       p + "found an inconsistent changed-constraint result"},
      {"key result of another status", "Constraints",
       [&](F& f) { f.Pair("Constraints", &pk(f.Source), &pk(f.Target), TStatus::osColOrderDiffers); },
       p + "found an unsupported key-constraint change: s.t"},
      // Checks.
      {"removed check with a source side", "CheckConstraints",
       [&](F& f) { f.Pair("CheckConstraints", &check(f.Source), &check(f.Target), TStatus::osAdded); },
       p + "found an invalid removed-check result"},
      {"removed check its table does not hold", "CheckConstraints",
       [&](F& f) { f.Pair("CheckConstraints", nullptr, &check(f.Source), TStatus::osAdded); },
       p + "found an inconsistent removed-check result"},
      {"added check with a target side", "CheckConstraints",
       [&](F& f) { f.Pair("CheckConstraints", &check(f.Source), &check(f.Target), TStatus::osDeleted); },
       p + "found an invalid added-check result"},
      {"added check its table does not hold", "CheckConstraints",
       [&](F& f) { f.Pair("CheckConstraints", &check(f.Target), nullptr, TStatus::osDeleted); },
       p + "found an inconsistent added-check result"},
      {"changed check with one side", "CheckConstraints",
       [&](F& f) { f.Pair("CheckConstraints", nullptr, &check(f.Target), TStatus::osModified); },
       p + "found an invalid check validation result"},
      {"changed check from the wrong table", "CheckConstraints",
       [&](F& f) { f.Pair("CheckConstraints", &check(f.Target, "x"), &check(f.Target), TStatus::osModified); },
       p + "found an inconsistent changed check constraint"},
      {"changed check under two names", "CheckConstraints",
       [&](F& f) {
         // The definitions differ too, id > 1 against id > 0, so this is a real change. It is
         // refused as a replacement because the names are not the same, and the message gives the
         // source's name.
         f.Pair("CheckConstraints", &check(f.Source, "a", "CHECK (id > 1)"), &check(f.Target, "b"),
                TStatus::osModified);
       },
       p + "cannot replace this changed check constraint: a"},
      {"check result of another status", "CheckConstraints",
       [&](F& f) { f.Pair("CheckConstraints", &check(f.Source), &check(f.Target), TStatus::osColOrderDiffers); },
       p + "cannot alter or remove checks from table s.t"},
      {"two check groups", "CheckConstraints",
       [&](F& f) {
         f.Group("CheckConstraints");
         f.Result.AddGroup(std::make_unique<TCompareResultGroup>("checkconstraints"));
       },
       p + "found multiple check-constraint result groups"},
      // Foreign keys.
      {"foreign keys without their group", "Foreign Keys", [](F&) {},
       p + "requires foreign-key compare results: s.t"},
      {"removed key with a source side", "Foreign Keys",
       [&](F& f) { f.Pair("Foreign Keys", &key(f.Source), &key(f.Target), TStatus::osAdded); },
       p + "found an invalid removed-foreign-key result"},
      {"removed foreign key its table does not hold", "Foreign Keys",
       [&](F& f) { f.Pair("Foreign Keys", nullptr, &key(f.Source), TStatus::osAdded); },
       p + "found an inconsistent removed-foreign-key result"},
      {"added foreign key with a target side", "Foreign Keys",
       [&](F& f) { f.Pair("Foreign Keys", &key(f.Source), &key(f.Target), TStatus::osDeleted); },
       p + "found an invalid added-foreign-key result"},
      {"added foreign key the target already has by name", "Foreign Keys",
       [&](F& f) {
         key(f.Target);
         f.Pair("Foreign Keys", &key(f.Source), nullptr, TStatus::osDeleted);
       },
       p + "found an inconsistent added-foreign-key result"},
      {"added foreign key without a referenced table", "Foreign Keys",
       [&](F& f) {
         TPostgreSQLModelForeignKey& added = key(f.Source);
         // Clears the pointer and leaves the owner and name of the referenced table in place. The
         // refusal shows that the name alone is not enough for the collector.
         added.RefTable = nullptr;
         f.Pair("Foreign Keys", &added, nullptr, TStatus::osDeleted);
       },
       p + "cannot resolve referenced table for foreign key fk"},
      {"changed foreign key with one side", "Foreign Keys",
       [&](F& f) { f.Pair("Foreign Keys", &key(f.Source), nullptr, TStatus::osModified); },
       p + "found an invalid foreign-key validation result"},
      {"changed foreign key from the wrong table", "Foreign Keys",
       [&](F& f) { f.Pair("Foreign Keys", &key(f.Target, "x"), &key(f.Target), TStatus::osModified); },
       p + "found an inconsistent changed foreign key"},
      {"changed foreign key under two names", "Foreign Keys",
       [&](F& f) { f.Pair("Foreign Keys", &key(f.Source, "a"), &key(f.Target, "b"), TStatus::osModified); },
       p + "cannot replace this changed foreign key: a"},
      {"foreign-key result of another status", "Foreign Keys",
       [&](F& f) { f.Pair("Foreign Keys", &key(f.Source), &key(f.Target), TStatus::osColOrderDiffers); },
       p + "cannot alter or remove foreign keys from table s.t"},
      // Indexes.
      {"removed index with a source side", "Indexes",
       [&](F& f) { f.Pair("Indexes", &index(f.Source), &index(f.Target), TStatus::osAdded); },
       p + "found an invalid removed-index result"},
      {"removed index its table does not hold", "Indexes",
       [&](F& f) { f.Pair("Indexes", nullptr, &index(f.Source), TStatus::osAdded); },
       p + "found an inconsistent removed-index result"},
      {"added index with a target side", "Indexes",
       [&](F& f) { f.Pair("Indexes", &index(f.Source), &index(f.Target), TStatus::osDeleted); },
       p + "found an invalid added-index result"},
      {"added index the target already has by name", "Indexes",
       [&](F& f) {
         index(f.Target);
         f.Pair("Indexes", &index(f.Source), nullptr, TStatus::osDeleted);
       },
       p + "found an inconsistent added-index result"},
      {"changed index with one side", "Indexes",
       [&](F& f) { f.Pair("Indexes", nullptr, &index(f.Target), TStatus::osModified); },
       p + "found an invalid changed-index result"},
      {"index result of another status", "Indexes",
       [&](F& f) {
         // The definitions differ, id DESC against id, so there is a real change behind the result
         // and the refusal is due to the status.
         f.Pair("Indexes", &index(f.Source, "CREATE INDEX ix ON s.t (id DESC)"), &index(f.Target),
                TStatus::osColOrderDiffers);
       },
       p + "found an unsupported index change on table s.t"},
      {"two index groups", "Indexes",
       [&](F& f) {
         f.Group("Indexes");
         f.Result.AddGroup(std::make_unique<TCompareResultGroup>("INDEXES"));
       },
       p + "found multiple index result groups"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    F f;
    // Copied into a std::string so that the comparisons below look at the text and not at the
    // addresses of two literals.
    const std::string group = c.Group;
    // Exactly one of the four flags is up in a case. That gets the collector past its flag check
    // and on to the group and its results, where these refusals arise.
    f.Result.ConstraintModified = group == "Constraints";
    f.Result.CheckConstraintModified = group == "CheckConstraints";
    f.Result.FKModified = group == "Foreign Keys";
    f.Result.IndexModified = group == "Indexes";
    // Runs after the flags are set and before the collector, on a fixture of its own, so objects
    // left in the tables by one case cannot make a name look taken in the next.
    c.Edit(f);
    const std::string refusal = test::AdapterRefusal([&] {
      if (group == "Constraints") {
        TChangeList<TPostgreSQLKeyConstraintAddition> additions;
        TChangeList<TPostgreSQLConstraintRemoval> removals;
        THandledKeys handled;
        // The set of handled keys is not passed on here, because a case runs one collector and
        // stops.
        CollectKeyConstraintChanges(f.Result, additions, removals, handled);
      } else if (group == "CheckConstraints") {
        TChangeList<TPostgreSQLCheckAddition> additions;
        TChangeList<TPostgreSQLCheckReplacement> replacements;
        TChangeList<TPostgreSQLConstraintRemoval> removals;
        TChangeList<TPostgreSQLConstraintValidation> validations;
        CollectCheckChanges(f.Result, additions, replacements, removals, validations);
      } else if (group == "Foreign Keys") {
        TChangeList<TPostgreSQLForeignKeyAddition> additions;
        TChangeList<TPostgreSQLForeignKeyReplacement> replacements;
        TChangeList<TPostgreSQLConstraintRemoval> removals;
        TChangeList<TPostgreSQLConstraintValidation> validations;
        // The lookups are built here, after the edit, from both models.
        CollectForeignKeyChanges(f.Result, f.Context(), additions, replacements, removals, validations);
      } else {
        TChangeList<TPostgreSQLIndexAddition> additions;
        TChangeList<TPostgreSQLIndexDrop> drops;
        // Nothing is marked as handled, so an index result cannot be passed over as part of a key
        // change and has to meet the index collector's own checks.
        CollectIndexChanges(f.Result, additions, drops, THandledKeys());
      }
    });
    EXPECT_EQ(refusal, c.Expected);
  }
}

} // namespace
} // namespace orv
