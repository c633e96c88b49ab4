// The column collector of the clean PostgreSQL preview: which column results become renames,
// removals, alterations and additions of a table changed in place, and what it refuses.

#include "script/postgres/pg_adapter_collectors.h"
#include "script/postgres/pg_script_manager_adapter.h"

#include "compare/compare_result.h"
#include "compare/compare_result_group.h"

#include "pg_plan_fixture.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using namespace PostgreSQL::Adapter;
using test::TModelBuilder;
using TStatus = TObjectStatus;

// Feeds CollectColumnChanges hand-built comparisons of one table and checks the records it makes
// or the words of its refusal. The fixture holds a source and a target model, each with a table
// s.t, and a table result with one column group. A case edits the tables and records column
// results in that group; Outcome then runs the collector and puts the answer into one string.
// osDeleted marks a column that only the source has, which becomes an addition, and osAdded one
// that only the target has, which becomes a removal. The models are declared before the table
// references because those are initialised from them.
struct TColumnFixture {
  TModelBuilder SourceModel, TargetModel;
  TPostgreSQLModelTable& Source = SourceModel.Table("s", "t");
  TPostgreSQLModelTable& Target = TargetModel.Table("s", "t");
  TCompareResult Result;
  TCompareResultGroup* Columns = nullptr;

  TColumnFixture() {
    // The column the table starts with takes position 1 on both sides, so the columns a case adds
    // begin at position 2 and at index 1 of the list.
    static_cast<TColumn*>(Source.Columns().Get(0))->ColPos = 1;
    static_cast<TColumn*>(Target.Columns().Get(0))->ColPos = 1;
    Result.SetSource(&Source);
    Result.SetTarget(&Target);
    Result.SetStatus(TStatus::osModified);
    Result.ColumnModified = true;
    auto group = std::make_unique<TCompareResultGroup>("Columns");
    group->ColNamesList = true;
    // The result owns the group; this pointer lets Pair add to it and lets a test change its
    // settings later.
    Columns = &Result.AddGroup(std::move(group));
  }

  // Appends a column and returns the stored object, so a case can edit it afterwards. List order
  // follows the calls, while the position is given freely: positions 1 and 3 make a gap like the
  // one a dropped column leaves.
  static TPostgreSQLModelColumn& Column(TPostgreSQLModelTable& ATable, const std::string& AName, int32_t APosition,
                                        const std::string& AType = "text") {
    auto column = test::MakeColumn(AName, AType);
    column->ColPos = APosition;
    column->InTable = &ATable;
    return TModelBuilder::Add<TPostgreSQLModelColumn>(ATable.Columns(), std::move(column));
  }

  // Records a column result as given, without checking it. A null side means the column is absent
  // there, and the malformed cases depend on sides that contradict the status.
  void Pair(const TPostgreSQLModelColumn* ASource, const TPostgreSQLModelColumn* ATarget, TStatus AStatus) {
    auto result = std::make_unique<TCompareResult>();
    result->SetSource(ASource);
    result->SetTarget(ATarget);
    result->SetStatus(AStatus);
    Columns->AddResult(std::move(result));
  }

  /// The records as "add:name", "alter:name:type" (1 when the type changed), "rename:old>new",
  /// "drop:name", or the refusal.
  std::string Outcome() {
    TChangeList<TPostgreSQLColumnAddition> additions;
    TChangeList<TPostgreSQLColumnAlteration> alterations;
    TChangeList<TPostgreSQLColumnRename> renames;
    TChangeList<TPostgreSQLColumnRemoval> removals;
    const std::string refusal =
        test::AdapterRefusal([&] { CollectColumnChanges(Result, additions, alterations, renames, removals); });
    // After a refusal the lists are not looked at, so a case sees either the refusal or the
    // records, not both.
    if (refusal != "accepted")
      return refusal;
    std::string text;
    // Kinds are printed in this fixed order, whatever the order of the results, and a record ends
    // in a blank, which the expected strings must carry too.
    for (const auto& rename : renames)
      text += "rename:" + rename->OldName + ">" + rename->NewName + " ";
    for (const auto& removal : removals)
      text += "drop:" + removal->ColumnName + " ";
    for (const auto& alteration : alterations)
      text += "alter:" + alteration->SourceColumn->ColName + ":" + (alteration->TypeChanged ? "1" : "0") + " ";
    for (const auto& addition : additions)
      text += "add:" + addition->Column->ColName + " ";
    return text;
  }
};

struct TColumnCase {
  const char* Label;
  std::function<void(TColumnFixture&)> Build;
  std::string Expected;
};

using F = TColumnFixture;

const TColumnCase kColumnCases[] = {
    {"a column appended",
     [](F& f) {
       F::Column(f.Target, "name", 2);
       // Index 1 is the target column added on the line above, after the table's first column.
       f.Pair(&F::Column(f.Source, "name", 2), f.Target.Columns().As<TPostgreSQLModelColumn>(1), TStatus::osSame);
       f.Pair(&F::Column(f.Source, "note", 3), nullptr, TStatus::osDeleted);
     },
     "add:note "},
    {"a column inserted before the last target position (left by an earlier drop)",
     [](F& f) {
       // The target uses positions 1 and 3. The new column at 2 would fill the gap, but PostgreSQL
       // appends a new column after the last number used, so the order could not be kept. No
       // result is recorded for the name column, so the 3 has to come from the target table
       // itself.
       F::Column(f.Target, "name", 3);
       F::Column(f.Source, "name", 3);
       f.Pair(&F::Column(f.Source, "note", 2), nullptr, TStatus::osDeleted);
     },
     "Clean PostgreSQL preview can only add columns at the end of table s.t"},
    {"same column under another name at its position: a rename",
     [](F& f) {
       // Two one-sided results at position 2 that differ in name alone are joined into one rename,
       // from the target's name to the source's.
       f.Pair(&F::Column(f.Source, "name", 2), nullptr, TStatus::osDeleted);
       f.Pair(nullptr, &F::Column(f.Target, "nm", 2), TStatus::osAdded);
     },
     "rename:nm>name "},
    {"another name and another default: a drop and an addition, refused as not at the end",
     [](F& f) {
       TPostgreSQLModelColumn& name = F::Column(f.Source, "name", 2);
       // The default stops the two results from being joined. What is left is an addition at
       // position 2, which is not past the target's last position, also 2, even though that column
       // would be dropped.
       name.DefaultValue = "'x'";
       f.Pair(&name, nullptr, TStatus::osDeleted);
       f.Pair(nullptr, &F::Column(f.Target, "nm", 2), TStatus::osAdded);
     },
     "Clean PostgreSQL preview can only add columns at the end of table s.t"},
    {"an identity column removed",
     [](F& f) {
       TPostgreSQLModelColumn& serial = F::Column(f.Target, "serial", 2, "integer");
       serial.IdentityKind = "always";
       f.Pair(nullptr, &serial, TStatus::osAdded);
     },
     "Clean PostgreSQL preview cannot remove this column: serial"},
    {"nullability alone, and a type change",
     [](F& f) {
       TPostgreSQLModelColumn& a = F::Column(f.Source, "a", 2);
       // Only nullability differs here, so the record carries 0 for the type; the integer to
       // bigint pair below carries 1.
       a.Nullable = false;
       f.Pair(&a, &F::Column(f.Target, "a", 2), TStatus::osModified);
       f.Pair(&F::Column(f.Source, "b", 3, "bigint"), &F::Column(f.Target, "b", 3, "integer"), TStatus::osModified);
     },
     "alter:a:0 alter:b:1 "},
    {"a changed pair with nothing to change",
     [](F& f) { f.Pair(&F::Column(f.Source, "a", 2), &F::Column(f.Target, "a", 2), TStatus::osModified); },
     "Selected PostgreSQL column a has no supported changes"},
    {"a collation change",
     [](F& f) {
       TPostgreSQLModelColumn& a = F::Column(f.Source, "a", 2);
       a.CollationSchema = "pg_catalog";
       a.CollationName = "C";
       f.Pair(&a, &F::Column(f.Target, "a", 2), TStatus::osModified);
     },
     "Clean PostgreSQL preview cannot alter identity, generated, computed, reordered, renamed, or collated column a"},
    {"only unchanged columns",
     [](F& f) {
       f.Pair(f.Source.Columns().As<TPostgreSQLModelColumn>(0), f.Target.Columns().As<TPostgreSQLModelColumn>(0),
              TStatus::osSame);
     },
     "Selected PostgreSQL table s.t has no supported column changes"},
    {"two new columns recorded by position",
     [](F& f) {
       F::Column(f.Target, "b", 2);
       F::Column(f.Source, "b", 2);
       // Position 4 is recorded before position 3, yet the additions come out as early, late.
       // Appending them in recorded order would swap the two columns in the target.
       f.Pair(&F::Column(f.Source, "late", 4), nullptr, TStatus::osDeleted);
       f.Pair(&F::Column(f.Source, "early", 3), nullptr, TStatus::osDeleted);
     },
     "add:early add:late "},
    {"the column flag missing",
     [](F& f) {
       f.Result.ColumnModified = false;
       // Another flag stays up, so the table result still counts as changed and the refusal comes
       // from the column flag being down while a column result differs.
       f.Result.IndexModified = true;
       f.Pair(&F::Column(f.Source, "note", 2), nullptr, TStatus::osDeleted);
     },
     "PostgreSQL column changes are not reflected by the table result"},
    {"a malformed removal result",
     [](F& f) { f.Pair(&F::Column(f.Source, "x", 2), &F::Column(f.Target, "x", 2), TStatus::osAdded); },
     "Clean PostgreSQL preview found an invalid removed-column result"},
    {"an added-column result that has a target",
     [](F& f) { f.Pair(&F::Column(f.Source, "x", 2), &F::Column(f.Target, "x", 2), TStatus::osDeleted); },
     "Clean PostgreSQL preview found an invalid added-column result"},
    {"an added column the target already holds by name",
     [](F& f) {
       F::Column(f.Target, "x", 2);
       // Position 3 is past the target's end, so it is the name already present in the target that
       // causes the refusal.
       f.Pair(&F::Column(f.Source, "x", 3), nullptr, TStatus::osDeleted);
     },
     "Clean PostgreSQL preview found an inconsistent added-column result"},
    {"a changed-column result without its target",
     [](F& f) { f.Pair(&F::Column(f.Source, "x", 2), nullptr, TStatus::osModified); },
     "Clean PostgreSQL preview found an invalid changed-column result"},
    {"a removal of a column the source still holds",
     [](F& f) {
       // The source still holds x, so a result that says it is gone there contradicts the source
       // table and nothing is dropped.
       F::Column(f.Source, "x", 2);
       f.Pair(nullptr, &F::Column(f.Target, "x", 2), TStatus::osAdded);
     },
     "Clean PostgreSQL preview cannot remove this column: x"},
    {"the column flag clear on a result whose columns do not differ",
     [](F& f) {
       f.Result.ColumnModified = false;
       f.Result.IndexModified = true;
       // With the flag down and no differing column the refusal is another one than for a flag
       // that contradicts its results.
       f.Pair(f.Source.Columns().As<TPostgreSQLModelColumn>(0), f.Target.Columns().As<TPostgreSQLModelColumn>(0),
              TStatus::osSame);
     },
     "Clean PostgreSQL preview requires a column change"},
    {"a pair aligned by position under two names and two types: a drop and an addition, refused as not at the end",
     [](F& f) {
       // The pair differs in name and type, so it is no rename and is taken apart. The addition of
       // y at position 2 then fails against the target's last position 2.
       f.Pair(&F::Column(f.Source, "y", 2, "integer"), &F::Column(f.Target, "x", 2), TStatus::osModified);
     },
     "Clean PostgreSQL preview can only add columns at the end of table s.t"},
    {"a pair aligned by position under two names, nothing else different: a rename",
     [](F& f) { f.Pair(&F::Column(f.Source, "y", 2), &F::Column(f.Target, "x", 2), TStatus::osModified); },
     "rename:x>y "},
    {"a column-order status",
     [](F& f) { f.Pair(&F::Column(f.Source, "x", 2), &F::Column(f.Target, "x", 2), TStatus::osColOrderDiffers); },
     "Clean PostgreSQL preview cannot alter or remove columns from table s.t"},
};

TEST(PostgreSQLColumnCollectorTest, RenamesRemovalsAlterationsAndAdditions) {
  for (const TColumnCase& c : kColumnCases) {
    SCOPED_TRACE(c.Label);
    // A fresh fixture for each case, since Build changes the tables, the flags and the group.
    TColumnFixture fixture;
    c.Build(fixture);
    EXPECT_EQ(fixture.Outcome(), c.Expected);
  }
}

TEST(PostgreSQLColumnCollectorTest, NeedsOneNameBasedColumnGroup) {
  TColumnFixture extra;
  // The group name is matched without regard to case, so this is a second column group. It is
  // refused although neither group holds a result.
  auto second = std::make_unique<TCompareResultGroup>("COLUMNS");
  second->ColNamesList = true;
  extra.Result.AddGroup(std::move(second));
  EXPECT_EQ(extra.Outcome(), "Clean PostgreSQL preview found multiple name-based column result groups");
  TColumnFixture positional;
  // A group that is not name-based does not count as the column group, so the collector finds
  // none.
  positional.Columns->ColNamesList = false;
  EXPECT_EQ(positional.Outcome(), "Clean PostgreSQL preview requires name-based column compare results: s.t");
}

} // namespace
} // namespace orv
