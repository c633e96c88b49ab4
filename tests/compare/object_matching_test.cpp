// Pairing of object lists, key lists and sub-lists, and the small comparison rules.

#include "compare_test_support.h"

#include "compare/order_item.h"
#include "core/class_registry.h"
#include "model/catalog.h"
#include "model/constraint.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/constraint_col.h"
#include "model/map_list.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "model/mysql/mysql_classes.h"
#include "model/postgres/pg_model_grant.h"
#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_objects.h"
#include "model/trigger.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orv {
namespace {

using test::AddTable;
using test::TCompareRun;

// Registers the classes before the model is constructed, and does so on each call, so a test may
// call this twice in a row for its two sides. The caller owns the result, usually until it is
// moved into a TCompareRun.
std::unique_ptr<TPostgreSQLSchemaModel> Schema() {
  test::RegisterCompareTestClasses();
  return std::make_unique<TPostgreSQLSchemaModel>();
}

/// "source=target" per pair, "-" for an absent side, in pair order.
std::string PairsText(const std::vector<TOrderItem>& Pairs) {
  // Each pair adds a trailing space, so expected strings end in one, and an empty pair list gives
  // an empty string rather than a dash.
  std::string text;
  for (const TOrderItem& pair : Pairs) {
    // Takes a null pointer, because an unpaired object is stored with nullptr on its other side.
    // For tables with an owner the display name reads owner.name, as in a.t, and for ownerless
    // objects just the name.
    auto name = [](const TBasicObject* Object) {
      return Object ? Object->DisplayName() : std::string("-");
    };
    text += name(pair.Source) + "=" + name(pair.Target) + " ";
  }
  return text;
}

// One row of the pairing table: the tables to create on each side, the engine flags to set, the
// owner map to install, and the PairsText result that must come out.
struct TMatchCase {
  const char* Name;
  std::vector<std::pair<std::string, std::string>> Source; // owner, name
  std::vector<std::pair<std::string, std::string>> Target;
  bool IgnoreOwners;
  bool IgnoreMatchName;
  std::vector<std::pair<std::string, std::string>> Map; // source owner, target owner
  const char* Expected;
};

TEST(ObjectMatchingTest, MatchObjectsPairsWithTheFirstPartner) {
  // The expected strings are in order of the source name, or of the target name where the source
  // is absent, and not in the order the matches are found. With owners ignored, x.t takes dbo.t
  // because that is the first t in the target list. The left-over sales.t is still printed first,
  // since sales.t sorts before x.t. In the map a to b row, source a.t goes to b.t, which leaves
  // target a.t alone although its full name is identical.
  const TMatchCase cases[] = {
      {"first partner in target order", {{"a", "t"}}, {{"a", "t"}, {"a", "t"}}, false, false,
       {}, "a.t=a.t -=a.t "},
      {"owners ignored", {{"x", "t"}}, {{"dbo", "t"}, {"sales", "t"}}, true, false, {},
       "-=sales.t x.t=dbo.t "},
      {"case folded", {{"a", "Orders"}}, {{"a", "orders"}}, false, true, {},
       "a.Orders=a.orders "},
      {"case kept", {{"a", "Orders"}}, {{"a", "orders"}}, false, false, {},
       "a.Orders=- -=a.orders "},
      {"map a to b", {{"a", "t"}}, {{"a", "t"}, {"b", "t"}}, false, false, {{"a", "b"}},
       "a.t=b.t -=a.t "},
      // An owner the map does not name pairs with the same owner only.
      {"owner the map does not name", {{"beta", "t"}, {"zeta", "t"}},
       {{"alpha", "t"}, {"beta", "t"}}, false, false, {{"zeta", "alpha"}},
       "beta.t=beta.t zeta.t=alpha.t "},
      {"empty lists", {}, {}, false, false, {}, ""},
      {"one side empty", {}, {{"a", "t"}}, false, false, {}, "-=a.t "},
  };
  for (const TMatchCase& c : cases) {
    // Adds the row's name to any failure message below, as all rows share the same assertions.
    SCOPED_TRACE(c.Name);
    auto source = Schema();
    auto target = Schema();
    for (const auto& [owner, name] : c.Source)
      AddTable(*source, owner, name);
    for (const auto& [owner, name] : c.Target)
      AddTable(*target, owner, name);
    // A fresh project for each row keeps one row's owner map from reaching the next.
    auto project = test::MakePgProject();
    for (const auto& [from, to] : c.Map)
      test::MapOwner(*project, from, to);
    // Ownership of both schemas and the project passes to the run here, so from this point the
    // tables are reached through the engine.
    TCompareRun run(std::move(source), std::move(target), std::move(project));
    // MatchObjects is called directly, without CompareSchemas, so the two rules are set on the
    // engine itself and not through the project's options.
    run.Engine->IgnoreOwners = c.IgnoreOwners;
    run.Engine->IgnoreMatchName = c.IgnoreMatchName;
    std::vector<TOrderItem> pairs;
    // A false return means the matching did not complete. ASSERT ends the test there, so the pair
    // list is not judged after a failed call.
    ASSERT_TRUE(run.Engine->MatchObjects(run.Engine->SourceSchema()->Tables(),
                                         run.Engine->TargetSchema()->Tables(), pairs));
    EXPECT_EQ(PairsText(pairs), c.Expected);
  }
}

// The owner an ownerless object was paired under becomes its owner, so that what the scripts
// write names the object as the comparison saw it.
TEST(ObjectMatchingTest, EmptyOwnerSubstitutionStaysInTheObject) {
  auto source = Schema();
  auto target = Schema();
  AddTable(*source, "", "t");
  AddTable(*target, "dbo", "t");
  TCompareRun run(std::move(source), std::move(target));
  // The source side needs both the switch and the substitute name. With them the ownerless source
  // table t is matched as dbo.t, which is what the target holds.
  run.Engine->SrcEmptyOwnerActive = true;
  run.Engine->SourceEmptyOwner = "dbo";
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  // Each schema holds one table. If the two had not been paired, one side of a result would be
  // null, which is why the target is asserted before the status is read.
  const TCompareResult* result = run.Results().FindGroup("Tables")->Result(0);
  ASSERT_NE(result->Target(), nullptr);
  EXPECT_EQ(result->Status(), TObjectStatus::osSame);
  // Read from the source object itself after the comparison, so this checks that the substituted
  // owner was written into the object and not merely used as a matching key.
  EXPECT_EQ(dynamic_cast<const TBaseObject*>(result->Source())->GetOwner(), "dbo");
}

// The empty-owner rule gives ownerless source objects an owner, but never a full-text catalog,
// which has none on any side: ownerless catalogs still pair, ownerless tables no longer do.
TEST(ObjectMatchingTest, OwnerlessCatalogsTakeNoSubstitutedOwner) {
  // Wraps a single object named ft in a list of its own. Both sides get the same name and no
  // owner, so any difference in pairing can come only from how the owner rule treats the object's
  // class.
  const auto one = [](const char* ListName, std::unique_ptr<TBaseObject> Object) {
    Object->SetName("ft");
    auto list = std::make_unique<TBaseList>(ListName, TBaseObject::StaticClass());
    list->Add(std::move(Object));
    return list;
  };
  // The schemas stay empty, as the lists under test are built by hand and passed straight to
  // MatchObjects. The run supplies just the engine and its settings.
  TCompareRun run(Schema(), Schema());
  run.Engine->SrcEmptyOwnerActive = true;
  run.Engine->SourceEmptyOwner = "dbo";
  std::vector<TOrderItem> pairs;
  auto source_catalogs = one("Catalogs", std::make_unique<TCatalog>());
  auto target_catalogs = one("Catalogs", std::make_unique<TCatalog>());
  ASSERT_TRUE(run.Engine->MatchObjects(*source_catalogs, *target_catalogs, pairs));
  EXPECT_EQ(PairsText(pairs), "ft=ft ");
  // The vector is used again for the tables, so it is emptied to keep the catalog pair out of the
  // second text.
  pairs.clear();
  auto source_tables = one("Tables", std::make_unique<TBaseTable>());
  auto target_tables = one("Tables", std::make_unique<TBaseTable>());
  ASSERT_TRUE(run.Engine->MatchObjects(*source_tables, *target_tables, pairs));
  // The source table is matched as owned by dbo while the target table still has no owner, so the
  // two stay apart although both are called ft.
  EXPECT_EQ(PairsText(pairs), "ft=- -=ft ");
}

// The owner test of the mapped pairing: a map sends an owner elsewhere, a name it does not name
// pairs with itself, and Oracle owners are compared without their double quotes.
TEST(ObjectMatchingTest, OwnersMatchThroughTheMapAndWithoutOracleQuotes) {
  auto project = test::MakePgProject();
  test::MapOwner(*project, "HR", "SALES");
  TCompareRun run(Schema(), Schema(), std::move(project));
  // Fold is passed to OwnersMatch as its ignore-case argument, while Strip goes into the engine's
  // StripMapQuotes flag before the call.
  struct TCase {
    const char* Source;
    const char* Target;
    bool Fold;
    bool Strip;
    bool Match;
  };
  // The map holds HR to SALES. HR against HR fails, because a mapped owner no longer matches its
  // own name. With folding, hr finds the HR entry and sales equals SALES; without it hr is an
  // unmapped name that matches just itself. Quoted "HR" and "SALES" match once the quotes are
  // stripped from both, but unstripped "HR" is not found in the map and so does not match SALES.
  const TCase cases[] = {
      {"HR", "SALES", false, false, true},   {"HR", "HR", false, false, false},
      {"hr", "sales", true, false, true},    {"hr", "sales", false, false, false},
      {"OTHER", "OTHER", false, false, true}, {"OTHER", "SALES", false, false, false},
      {"\"HR\"", "\"SALES\"", false, true, true},
      {"\"HR\"", "SALES", false, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Source) + " / " + c.Target);
    // Assigned for every row, so a row that strips quotes does not influence the one after it.
    run.Engine->StripMapQuotes = c.Strip;
    EXPECT_EQ(run.Engine->OwnersMatch(c.Source, c.Target, c.Fold), c.Match);
  }
  run.Engine->IgnoreOwners = true;
  // The same HR to HR question that the table answers with false: ignoring owners overrides the
  // map as well as the names.
  EXPECT_TRUE(run.Engine->OwnersMatch("HR", "HR", false));
}

TEST(ObjectMatchingTest, SchemasListFollowsTheMap) {
  // Builds a schema list directly from names, since the models made by Schema() are used here only
  // to give the run its two sides.
  auto make = [](std::initializer_list<const char*> Names) {
    auto list = std::make_unique<TBaseList>("Schemas", TPostgreSQLModelSchema::StaticClass());
    for (const char* name : Names) {
      auto schema = std::make_unique<TPostgreSQLModelSchema>();
      schema->SetName(name);
      list->Add(std::move(schema));
    }
    return list;
  };
  auto project = test::MakePgProject();
  test::MapOwner(*project, "hr", "sales");
  TCompareRun run(Schema(), Schema(), std::move(project));
  auto source = make({"hr", "misc"});
  // The target has both the mapped name and the original one. Source hr has to pass over the
  // identical hr and take sales.
  auto target = make({"hr", "misc", "sales"});
  std::vector<TOrderItem> pairs;
  ASSERT_TRUE(run.Engine->MatchSchemas(*source, *target, pairs));
  // The target's hr stays alone because no source schema maps to it, and misc pairs with itself
  // because the map does not mention it.
  EXPECT_EQ(PairsText(pairs), "hr=sales -=hr misc=misc ");
  EXPECT_TRUE(run.Engine->SchemaNamesMatch("hr", "sales"));
  EXPECT_FALSE(run.Engine->SchemaNamesMatch("hr", "hr"));
  EXPECT_TRUE(run.Engine->SchemaNamesMatch("misc", "misc"));
  // For a name without a map entry the caller's default comes back, so a caller can tell what an
  // unmapped name should become by choosing that default.
  EXPECT_EQ(run.Engine->MapTargetName("nobody", "Default", /*IgnoreCase=*/false), "Default");
}

// ---- Key lists -------------------------------------------------------------------------------

TPostgreSQLModelConstraint& AddKey(TBaseTable& Table, const std::string& Name,
                                   std::initializer_list<const char*> Columns) {
  auto key = std::make_unique<TPostgreSQLModelConstraint>();
  key->ConstraintName = Name;
  key->ConstraintType = TConstraintType::ctPrimary;
  int pos = 0;
  for (const char* column : Columns) {
    auto col = std::make_unique<TConstraintCol>();
    col->ColName = column;
    col->ColPos = ++pos;
    key->Columns().Add(std::move(col));
  }
  // The reference is taken before the move, since key is null once the list has the object. Moving
  // the pointer does not move the constraint, so the reference still points at it.
  TPostgreSQLModelConstraint& added = *key;
  Table.Constraints().Add(std::move(key));
  return added;
}

// The source key is t_pkey on column a in every row, and each row varies the target's key name,
// its columns, or whether names count.
TEST(KeyCompareTest, KeysPairByNameOrWithNamesIgnoredByColumns) {
  struct TCase {
    const char* Name;
    bool IgnoreNames;
    const char* TargetKey;
    std::initializer_list<const char*> TargetColumns;
    const char* Expected;
  };
  // With names in use, the name alone decides: t_pkey on a pairs with t_pkey on b, and the column
  // difference is left for the later comparison. With names ignored the columns decide instead, so
  // t_pkey on a pairs with t_pkey1 on a but not with t_pkey1 on b. The last row shows that double
  // quotes around a name do not count and that its case folds.
  const TCase cases[] = {
      {"same name, other columns", false, "t_pkey", {"b"}, "t_pkey=t_pkey "},
      {"server names differ", false, "t_pkey1", {"a"}, "t_pkey=- -=t_pkey1 "},
      {"names ignored, columns match", true, "t_pkey1", {"a"}, "t_pkey=t_pkey1 "},
      {"names ignored, columns differ", true, "t_pkey1", {"b"}, "t_pkey=- -=t_pkey1 "},
      {"quoted and folded", false, "\"T_PKEY\"", {"a"}, "t_pkey=\"T_PKEY\" "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto source = Schema();
    auto target = Schema();
    AddKey(AddTable(*source, "public", "t"), "t_pkey", {"a"});
    AddKey(AddTable(*target, "public", "t"), c.TargetKey, c.TargetColumns);
    TCompareRun run(std::move(source), std::move(target));
    run.TableOptions().IgnoreIndexAndConstraintNames = c.IgnoreNames;
    // Set for every row, but it matters only to the quoted one, where T_PKEY has to equal t_pkey.
    run.CompareOptions().IgnoreObjectNameCase = true;
    std::vector<TOrderItem> pairs;
    // Fetched from the engine because the local schema pointers are empty after the move into the
    // run.
    const auto& source_table = *run.Engine->SourceSchema()->Tables().As<TBaseTable>(0);
    const auto& target_table = *run.Engine->TargetSchema()->Tables().As<TBaseTable>(0);
    ASSERT_TRUE(run.Engine->MatchIndexesConstraintsAndForeignKeys(
        source_table.Constraints(), target_table.Constraints(), pairs));
    EXPECT_EQ(PairsText(pairs), c.Expected);
  }
}

// With names ignored, keys pair by their columns: an index's sort directions count, a foreign
// key's referenced columns must match as well (their directions do not count).
TEST(KeyCompareTest, KeysWithNamesIgnoredPairByColumnsDirectionsAndReferences) {
  // The position is computed before the column is added, so the first column gets Count() 0 plus
  // 1, which is 1, and numbering stays continuous.
  const auto add_column = [](TBaseList& Columns, const char* Name, TSortDirection Dir) {
    auto col = std::make_unique<TConstraintCol>();
    col->ColName = Name;
    col->ColPos = Columns.Count() + 1;
    col->SortDir = Dir;
    Columns.Add(std::move(col));
  };
  // Each row builds an index and a foreign key per side, both on column p. TargetDir sets the
  // direction of the target's index column, TargetRefDir that of the column the target's foreign
  // key refers to.
  struct TCase {
    const char* Name;
    TSortDirection TargetDir;
    const char* TargetRef;
    TSortDirection TargetRefDir;
    const char* ExpectedIndexes;
    const char* ExpectedKeys;
  };
  const TSortDirection asc = TSortDirection::sdAsc;
  const TSortDirection desc = TSortDirection::sdDesc;
  // In the second row both directions turn to descending: the indexes fall apart, while the
  // foreign keys still pair on p and id. In the third row the directions agree but id meets code,
  // which separates the foreign keys and leaves the indexes paired.
  const TCase cases[] = {
      {"all alike", asc, "id", asc, "ix_a=ix_b ", "fk_a=fk_b "},
      {"other direction", desc, "id", desc, "ix_a=- -=ix_b ", "fk_a=fk_b "},
      {"other referenced column", asc, "code", asc, "ix_a=ix_b ", "fk_a=- -=fk_b "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto source = Schema();
    auto target = Schema();
    TBaseTable& table_s = AddTable(*source, "public", "t");
    TBaseTable& table_t = AddTable(*target, "public", "t");
    for (TBaseTable* table : {&table_s, &table_t}) {
      const bool is_source = table == &table_s;
      auto index = std::make_unique<TPostgreSQLModelIndex>();
      index->SetIndexName(is_source ? "ix_a" : "ix_b");
      add_column(index->Columns(), "p", is_source ? asc : c.TargetDir);
      table->Indexes().Add(std::move(index));
      auto key = std::make_unique<TPostgreSQLModelForeignKey>();
      key->KeyName = is_source ? "fk_a" : "fk_b";
      // The foreign key's own column is ascending on both sides, so the referenced column is the
      // only thing that varies between the two keys.
      add_column(key->Columns(), "p", asc);
      add_column(key->References(), is_source ? "id" : c.TargetRef,
                 is_source ? asc : c.TargetRefDir);
      table->ForeignKeys().Add(std::move(key));
    }
    TCompareRun run(std::move(source), std::move(target));
    // Names are ignored by two separate options, one for indexes and constraints and one for
    // foreign keys. The names differ for both kinds here, ix_a against ix_b and fk_a against fk_b,
    // so both are switched on.
    run.TableOptions().IgnoreIndexAndConstraintNames = true;
    run.TableOptions().IgnoreForeignKeyNames = true;
    std::vector<TOrderItem> indexes;
    // table_s and table_t are still valid although their schemas were moved into the run: moving a
    // unique_ptr hands over ownership and leaves the object where it is.
    ASSERT_TRUE(run.Engine->MatchIndexesConstraintsAndForeignKeys(table_s.Indexes(),
                                                                  table_t.Indexes(), indexes));
    EXPECT_EQ(PairsText(indexes), c.ExpectedIndexes);
    std::vector<TOrderItem> keys;
    ASSERT_TRUE(run.Engine->MatchIndexesConstraintsAndForeignKeys(table_s.ForeignKeys(),
                                                                  table_t.ForeignKeys(), keys));
    EXPECT_EQ(PairsText(keys), c.ExpectedKeys);
  }
}

TEST(KeyCompareTest, ChecksNamedByTheServerPairByTheirClause) {
  const auto add_check = [](TBaseTable& Table, const char* Name, const char* Clause, bool Generated) {
    auto check = std::make_unique<TPostgreSQLModelConstraint>();
    check->ConstraintName = Name;
    check->ConstraintType = TConstraintType::ctCheck;
    check->CheckClause = Clause;
    // This flag, and not the look of the name, is passed separately, so a row can state whether a
    // check counts as named by the server.
    check->SystemGeneratedName = Generated;
    Table.CheckConstraints().Add(std::move(check));
  };
  auto source = Schema();
  auto target = Schema();
  TBaseTable& a = AddTable(*source, "public", "t");
  add_check(a, "SYS_C0012", "a > 0", true);
  // Has two spaces and a line break where the target's clause has single spaces. The pair is
  // expected all the same, so whitespace in a clause must not count.
  add_check(a, "SYS_C0013", "b  IN (1,\n 2)", true);
  // Both sides have a named check on c > 0. The identical clause is the trap: if named checks fell
  // back to their clause, NAMED_CK would pair with OTHER_CK.
  add_check(a, "NAMED_CK", "c > 0", false);
  add_check(a, "SYS_C0014", "d > 0", true);
  TBaseTable& b = AddTable(*target, "public", "t");
  // The target lists its generated checks in another order than the source, so pairing by position
  // would join a > 0 with the IN clause.
  add_check(b, "SYS_C0990", "b IN (1, 2)", true);
  add_check(b, "SYS_C0991", "a > 0", true);
  add_check(b, "OTHER_CK", "c > 0", false);
  add_check(b, "SYS_C0992", "e > 0", true);
  TCompareRun run(std::move(source), std::move(target));
  std::vector<TOrderItem> pairs;
  const auto& source_table = *run.Engine->SourceSchema()->Tables().As<TBaseTable>(0);
  const auto& target_table = *run.Engine->TargetSchema()->Tables().As<TBaseTable>(0);
  ASSERT_TRUE(run.Engine->MatchIndexesConstraintsAndForeignKeys(
      source_table.CheckConstraints(), target_table.CheckConstraints(), pairs));
  // Named checks still pair by name only; a generated check of another clause stays unpaired.
  EXPECT_EQ(PairsText(pairs), "NAMED_CK=- -=OTHER_CK SYS_C0012=SYS_C0991 SYS_C0013=SYS_C0990 "
                              "SYS_C0014=- -=SYS_C0992 ");
}

// Both keys are called t_pkey, so they pair by name, and the difference between column a and
// column b has to surface as a change of the table and not as one key dropped and another added.
TEST(KeyCompareTest, ChangedKeyColumnsMakeTheTableModified) {
  auto source = Schema();
  auto target = Schema();
  AddKey(AddTable(*source, "public", "t"), "t_pkey", {"a"});
  AddKey(AddTable(*target, "public", "t"), "t_pkey", {"b"});
  TCompareRun run(std::move(source), std::move(target));
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  const TCompareResult* table = run.Results().FindGroup("Tables")->Result(0);
  EXPECT_EQ(table->Status(), TObjectStatus::osModified);
  // The table's result also records which kind of part changed, so the status alone is not enough.
  EXPECT_TRUE(table->ConstraintModified);
}

// A foreign key that compares equal still differs when it points at another table: at one of
// another owner unless owners are ignored, at one of another name always.
TEST(KeyCompareTest, ForeignKeyThatReferencesAnotherTableIsModified) {
  struct TCase {
    const char* Name;
    const char* RefOwner; // of the target's referenced table
    const char* RefName;
    bool IgnoreOwners;
    TObjectStatus Expected;
  };
  const TCase cases[] = {
      {"same table", "public", "parent", false, TObjectStatus::osSame},
      {"other owner", "sales", "parent", false, TObjectStatus::osModified},
      {"other owner, owners ignored", "sales", "parent", true, TObjectStatus::osSame},
      {"other name, owners ignored", "public", "parent2", true, TObjectStatus::osModified},
  };
  // Both keys have the same name and column, and their lists of referenced columns stay empty. The
  // referenced table is therefore the only thing that can make them differ.
  const auto add_key = [](TBaseTable& Holder, TBaseTable& Referenced) {
    auto key = std::make_unique<TPostgreSQLModelForeignKey>();
    key->KeyName = "child_parent_fk";
    // Plain pointers to tables that the schema owns. They remain valid when the schema moves into
    // the run, because the tables themselves do not move.
    key->FKTable = &Holder;
    key->RefTable = &Referenced;
    auto column = std::make_unique<TConstraintCol>();
    column->ColName = "parent_id";
    key->Columns().Add(std::move(column));
    Holder.ForeignKeys().Add(std::move(key));
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto source = Schema();
    auto target = Schema();
    TBaseTable& source_child = AddTable(*source, "public", "child");
    add_key(source_child, AddTable(*source, "public", "parent"));
    // The child is created the same way on both sides; the row's owner and name go to the parent,
    // the table that is referenced.
    TBaseTable& target_child = AddTable(*target, "public", "child");
    add_key(target_child, AddTable(*target, c.RefOwner, c.RefName));
    TCompareRun run(std::move(source), std::move(target));
    run.Engine->IgnoreOwners = c.IgnoreOwners;
    // Collects the outcome: CompareKeyList adds a group of results to its properties, which is
    // read back below as property 0.
    TCompareResult parent;
    bool changed = false;
    ASSERT_TRUE(run.Engine->CompareKeyList(source_child.ForeignKeys(), target_child.ForeignKeys(),
                                           parent, changed, "Foreign Keys"))
        << run.Engine->ErrorMsg();
    const auto* keys = parent.Properties().As<TCompareResultGroup>(0);
    ASSERT_NE(keys, nullptr);
    // One result proves that the keys were paired. Two unpaired keys would give two results, and
    // the status check would then look at the wrong thing.
    ASSERT_EQ(keys->GetResultCount(), 1);
    EXPECT_EQ(keys->Result(0)->Status(), c.Expected);
    EXPECT_EQ(changed, c.Expected != TObjectStatus::osSame);
  }
}

// ---- Sub-lists -------------------------------------------------------------------------------

void AddGrant(TBaseTable& Table, const std::string& Role, const std::string& Privilege) {
  auto grant = std::make_unique<TPostgreSQLModelGrant>();
  grant->User = Role;
  grant->PrivilegeName = Privilege;
  Table.Permissions().Add(std::move(grant));
}

TEST(SubListCompareTest, MergePairsEqualKeysWhateverTheListOrder) {
  struct TCase {
    const char* Name;
    std::vector<const char*> Source;
    std::vector<const char*> Target;
    const char* Expected; // status per merged entry
  };
  // In the first row a exists only in the source and is reported as deleted, b on both sides as
  // same, and c only in the target as added. The second row lists the same roles in opposite
  // order, which a merge over unsorted input would report as deletions and additions.
  const TCase cases[] = {
      {"a b against b c", {"a", "b"}, {"b", "c"}, "D S A "},
      {"unsorted lists still pair", {"b", "a"}, {"a", "b"}, "S S "},
      {"empty source", {}, {"a", "b", "c"}, "A A A "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto source = Schema();
    auto target = Schema();
    TBaseTable& source_table = AddTable(*source, "public", "t");
    TBaseTable& target_table = AddTable(*target, "public", "t");
    for (const char* role : c.Source)
      AddGrant(source_table, role, "SELECT");
    for (const char* role : c.Target)
      AddGrant(target_table, role, "SELECT");
    TCompareRun run(std::move(source), std::move(target));
    TCompareResult parent;
    bool changed = false;
    ASSERT_TRUE(run.Engine->CompareSubList(&source_table.Permissions(),
                                           &target_table.Permissions(), parent, changed));
    const auto* group = parent.Properties().As<TCompareResultGroup>(0);
    ASSERT_NE(group, nullptr);
    std::string statuses;
    for (int result_idx = 0; result_idx < group->GetResultCount(); ++result_idx) {
      const TObjectStatus status = group->Result(result_idx)->Status();
      // M stands for every status other than same, added and deleted, so an unexpected one shows
      // up in the text and fails the comparison.
      statuses += status == TObjectStatus::osSame      ? "S "
                  : status == TObjectStatus::osAdded   ? "A "
                  : status == TObjectStatus::osDeleted ? "D "
                                                       : "M ";
    }
    EXPECT_EQ(statuses, c.Expected);
    // The changed flag is derived from the expected text: D S A contains a letter from ADM and
    // needs true, S S contains none and needs false.
    EXPECT_EQ(changed, std::string(c.Expected).find_first_of("ADM") != std::string::npos);
  }
}

// Triggers go with their table: they pair by name whatever their owners, unless the name map
// sends the source trigger's owner somewhere other than the target trigger's owner.
TEST(SubListCompareTest, TriggersPairByNameUnlessTheMapSendsTheirOwnerElsewhere) {
  // Results is the number of entries in the group: 1 when the two triggers were paired, 2 when
  // each stands alone.
  struct TCase {
    const char* Name;
    bool IgnoreOwners;
    std::vector<std::pair<std::string, std::string>> Map;
    int Results;
  };
  // The source trigger belongs to public and the target one to audit_schema. Without a map they
  // pair even though owners are not ignored. Mapping public to audit_schema agrees with the
  // target, whereas mapping it to elsewhere contradicts it and splits the pair.
  const TCase cases[] = {
      {"owners ignored", true, {}, 1},
      {"no map", false, {}, 1},
      {"map to the target trigger's owner", false, {{"public", "audit_schema"}}, 1},
      {"map to another owner", false, {{"public", "elsewhere"}}, 2},
  };
  const auto add_trigger = [](TBaseTable& Table, const char* Owner) {
    auto trigger = std::make_unique<TTrigger>();
    trigger->SetName("audit");
    trigger->SetOwner(Owner);
    Table.Triggers().Add(std::move(trigger));
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto source = Schema();
    auto target = Schema();
    TBaseTable& source_table = AddTable(*source, "public", "t");
    TBaseTable& target_table = AddTable(*target, "public", "t");
    add_trigger(source_table, "public");
    add_trigger(target_table, "audit_schema");
    auto project = test::MakePgProject();
    for (const auto& [from, to] : c.Map)
      test::MapOwner(*project, from, to);
    TCompareRun run(std::move(source), std::move(target), std::move(project));
    run.Engine->IgnoreOwners = c.IgnoreOwners;
    TCompareResult parent;
    bool changed = false;
    ASSERT_TRUE(run.Engine->CompareSubList(&source_table.Triggers(), &target_table.Triggers(),
                                           parent, changed));
    const auto* group = parent.Properties().As<TCompareResultGroup>(0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetResultCount(), c.Results);
    if (c.Results == 2) {
      EXPECT_TRUE(changed); // each trigger alone on its side
    }
  }
}

// Keys differing only in case pair when names are compared without case, and stay apart
// otherwise; a cancel set before the merge stops it with a failure, not a partial group.
TEST(SubListCompareTest, CaseFoldPairsKeysAndCancelStopsTheMerge) {
  struct TCase {
    const char* Name;
    bool IgnoreCase;
    bool Cancel;
    bool Succeeds;
    int Results;
  };
  // Reader and reader become one result when case is ignored and two when it is kept. The
  // cancelled row ignores case too, so its zero results come from the cancel and not from the
  // names.
  const TCase cases[] = {
      {"case ignored", true, false, true, 1},
      {"case kept", false, false, true, 2},
      {"cancelled", true, true, false, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto source = Schema();
    auto target = Schema();
    TBaseTable& source_table = AddTable(*source, "public", "t");
    TBaseTable& target_table = AddTable(*target, "public", "t");
    AddGrant(source_table, "Reader", "SELECT");
    AddGrant(target_table, "reader", "SELECT");
    TCompareRun run(std::move(source), std::move(target));
    // A run takes the option into the engine's own flag when it starts.
    run.CompareOptions().IgnoreObjectNameCase = c.IgnoreCase;
    run.Engine->IgnoreNameCase = c.IgnoreCase;
    // Set before the call, so the merge meets the cancel before it has added anything.
    run.Engine->SetClosingDown(c.Cancel);
    TCompareResult parent;
    bool changed = false;
    // EXPECT and not ASSERT, because false is the right answer in the cancelled row and the checks
    // below must run there too.
    EXPECT_EQ(run.Engine->CompareSubList(&source_table.Permissions(),
                                         &target_table.Permissions(), parent, changed),
              c.Succeeds);
    const auto* group = parent.Properties().As<TCompareResultGroup>(0);
    // The group is there even after a cancel, but empty, so a caller has to go by the return value
    // and not by the presence of a group.
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetResultCount(), c.Results);
    // Changed goes with the two unpaired entries. It stays false for the pair and also for the
    // cancelled merge, where nothing was compared.
    EXPECT_EQ(changed, c.Results == 2);
  }
}

// A side without the list at all: every entry of the other side stands alone, in order.
TEST(SubListCompareTest, AMissingListLeavesEveryEntryOfTheOtherSideAlone) {
  for (const bool source_side : {true, false}) {
    SCOPED_TRACE(source_side ? "only the source list" : "only the target list");
    auto source = Schema();
    auto target = Schema();
    TBaseTable& source_table = AddTable(*source, "public", "t");
    TBaseTable& target_table = AddTable(*target, "public", "t");
    // The grants go into one table, and the list passed for the other side is a null pointer, not
    // an empty list.
    TBaseTable& holder = source_side ? source_table : target_table;
    AddGrant(holder, "b", "SELECT");
    AddGrant(holder, "a", "SELECT");
    TCompareRun run(std::move(source), std::move(target));
    TCompareResult parent;
    bool changed = false;
    ASSERT_TRUE(run.Engine->CompareSubList(source_side ? &holder.Permissions() : nullptr,
                                           source_side ? nullptr : &holder.Permissions(), parent,
                                           changed));
    EXPECT_TRUE(changed);
    const auto* group = parent.Properties().As<TCompareResultGroup>(0);
    ASSERT_NE(group, nullptr);
    // The group is named after whichever list exists, so a missing source list does not leave the
    // group without a type.
    EXPECT_EQ(group->ObjectType(), holder.Permissions().ListName);
    ASSERT_EQ(group->GetResultCount(), 2);
    for (int i = 0; i < 2; ++i) {
      const TCompareResult* result = group->Result(i);
      // An entry found only in the source has no target object and counts as deleted; one found
      // only in the target has no source object and counts as added.
      EXPECT_EQ(result->Source() != nullptr, source_side);
      EXPECT_EQ(result->Target() != nullptr, !source_side);
      EXPECT_EQ(result->Status(), source_side ? TObjectStatus::osDeleted : TObjectStatus::osAdded);
    }
  }
}

TEST(SubListCompareTest, GrantOnlyInSourceIsSameWhenPermissionsNeedTheirUser) {
  auto source = Schema();
  auto target = Schema();
  TBaseTable& source_table = AddTable(*source, "public", "t");
  TBaseTable& target_table = AddTable(*target, "public", "t");
  AddGrant(source_table, "reader", "SELECT");
  TCompareRun run(std::move(source), std::move(target));
  // Without this option a grant present only in the source is a deletion, as role a is in the
  // merge test. With it, a grant whose user the target lacks is not counted as a change.
  run.Project->Options()->AllowPermissionsIfUserPresent = true;
  TCompareResult parent;
  bool changed = false;
  ASSERT_TRUE(run.Engine->CompareSubList(&source_table.Permissions(),
                                         &target_table.Permissions(), parent, changed));
  EXPECT_FALSE(changed);

  // A grant whose user the target has is compared as a pair all the same.
  auto paired_source = Schema();
  auto paired_target = Schema();
  TBaseTable& s_table = AddTable(*paired_source, "public", "t");
  TBaseTable& t_table = AddTable(*paired_target, "public", "t");
  AddGrant(s_table, "reader", "SELECT");
  AddGrant(t_table, "reader", "SELECT");
  // Role and privilege stay equal, so the grants still pair, and the object kind is what differs.
  // The modified status below therefore shows that the option does not suppress the comparison of
  // a real pair.
  s_table.Permissions().As<TPostgreSQLModelGrant>(0)->ObjectKind = "TABLE";
  t_table.Permissions().As<TPostgreSQLModelGrant>(0)->ObjectKind = "VIEW";
  TCompareRun paired(std::move(paired_source), std::move(paired_target));
  paired.Project->Options()->AllowPermissionsIfUserPresent = true;
  TCompareResult pair_parent;
  bool pair_changed = false;
  ASSERT_TRUE(paired.Engine->CompareSubList(&s_table.Permissions(), &t_table.Permissions(),
                                            pair_parent, pair_changed));
  EXPECT_TRUE(pair_changed);
  const auto* group = pair_parent.Properties().As<TCompareResultGroup>(0);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->GetResultCount(), 1);
  EXPECT_EQ(group->Result(0)->Status(), TObjectStatus::osModified);
}

// ---- Rules -------------------------------------------------------------------------------------

TEST(CompareRulesTest, ImplicitTimestampDefaultsByClass) {
  test::RegisterCompareTestClasses();
  // The schema, table and column below are created through FindClass by name, so the MySQL classes
  // have to be registered before that.
  RegisterMySQLClasses();
  // The S members describe the source column and the T members the target column; version and
  // nullability apply to both sides.
  struct TCase {
    const char* Name;
    TMySQLVersion Version;
    bool Nullable;
    bool FirstOfTwo; // the columns compared are the second timestamp of their tables
    bool HasDefaultS;
    const char* DefaultS;
    const char* ExtraS;
    bool HasDefaultT;
    const char* DefaultT;
    const char* ExtraT;
    bool Same;
  };
  // For the first non-null timestamp column, no default at all equals CURRENT_TIMESTAMP with its
  // on update clause written out, except on MySQL 8. For a later one, no default equals the zero
  // date. A nullable column gets neither equivalence, and the zero date on a first column is a
  // real difference.
  const TCase cases[] = {
      {"first: implicit against written out", TMySQLVersion::svMy57, false, true, false, "", "",
       true, "CURRENT_TIMESTAMP", "on update CURRENT_TIMESTAMP", true},
      {"first on MySQL 8", TMySQLVersion::svMy8, false, true, false, "", "", true,
       "CURRENT_TIMESTAMP", "on update CURRENT_TIMESTAMP", false},
      {"later: implicit against zero date", TMySQLVersion::svMaria, false, false, false, "", "",
       true, "'0000-00-00 00:00:00'", "", true},
      {"nullable never", TMySQLVersion::svMaria, true, true, false, "", "", true,
       "CURRENT_TIMESTAMP", "on update CURRENT_TIMESTAMP", false},
      {"first against zero date", TMySQLVersion::svMaria, false, true, false, "", "", true,
       "'0000-00-00 00:00:00'", "", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto make_schema = [&](bool HasDefault, const char* Default, const char* Extra) {
      auto schema = CreateAs<TMySQLSchema>(*FindClass("TMySQLMariaSchema"));
      schema->SchemaVersion = c.Version;
      auto table = CreateAs<TBaseTable>(*FindClass("TMySQLTable"));
      // Both columns are timestamps, so the second one is a later timestamp of its table and the
      // first one is not.
      for (int col_idx = 0; col_idx < 2; ++col_idx) {
        auto column = CreateAs<TMySQLColumn>(*FindClass("TMySQLMariaColumn"));
        column->ColName = "ts" + std::to_string(col_idx);
        column->SetDataType("timestamp");
        column->Nullable = c.Nullable;
        // Back pointer to the owning table, through which a column can be placed among its
        // neighbours. It stays valid after the table is moved into the schema, as only the pointer
        // changes hands.
        column->InTable = table.get();
        const bool compared = c.FirstOfTwo ? col_idx == 0 : col_idx == 1;
        // The other column keeps the values it was created with, so its defaults cannot affect the
        // outcome.
        if (compared) {
          column->HasDefault = HasDefault;
          column->DefaultValue = Default;
          column->Extra = Extra;
        }
        table->Columns().Add(std::move(column));
      }
      schema->Tables().Add(std::move(table));
      return schema;
    };
    TCompareRun run(make_schema(c.HasDefaultS, c.DefaultS, c.ExtraS),
                    make_schema(c.HasDefaultT, c.DefaultT, c.ExtraT));
    const int col_idx = c.FirstOfTwo ? 0 : 1;
    const TObject* source_col =
        run.Engine->SourceSchema()->Tables().As<TBaseTable>(0)->Columns().Get(col_idx);
    const TObject* target_col =
        run.Engine->TargetSchema()->Tables().As<TBaseTable>(0)->Columns().Get(col_idx);
    EXPECT_EQ(run.Engine->SameImplicitTimestampDefault(source_col, target_col, "DefaultValue"),
              c.Same);
    // The rule answers for the default value alone. Even in rows where the defaults are
    // equivalent, asking about another property gives false.
    EXPECT_FALSE(run.Engine->SameImplicitTimestampDefault(source_col, target_col, "DataType"));
  }
}

TEST(CompareRulesTest, DefaultsDifferOnlyBeyondRedundantParentheses) {
  TCompareRun run(Schema(), Schema());
  EXPECT_FALSE(run.Engine->MappedDefinitionsDiffer("(0)", "((0))"));
  // With every parenthesis removed both sides would read a+b*c, so this pair fails if grouping
  // that changes the result is treated as redundant.
  EXPECT_TRUE(run.Engine->MappedDefinitionsDiffer("(a+b)*c", "a+(b*c)"));
  EXPECT_TRUE(run.Engine->MappedDefinitionsDiffer("'a'", "'b'"));
}

TEST(CompareRulesTest, RebuildRulesOfAPostgreSQLSource) {
  TCompareRun run(Schema(), Schema());
  EXPECT_TRUE(run.Engine->IsTableRecreate("Collation", "C", "en_US"));
  // The property name is given in lower case, unlike the others here, and is still recognised.
  EXPECT_TRUE(run.Engine->IsTableRecreate("identitykind", "a", "d"));
  EXPECT_FALSE(run.Engine->IsTableRecreate("DataType", "int", "bigint"));
  EXPECT_FALSE(run.Engine->IsTableRecreate("ColPos", "1", "2"));
  // The same question about ColPos was answered with false just above. The option is changed on
  // the live run, so the engine has to read it at the time of the call.
  run.TableOptions().PreserveColumnOrder = true;
  EXPECT_TRUE(run.Engine->IsTableRecreate("ColPos", "1", "2"));
}

// A SQL Server column that becomes or stops being a rowversion (timestamp) column cannot be
// altered in place; other type changes can.
TEST(CompareRulesTest, RebuildRulesOfASQLServerSource) {
  // The schemas are still PostgreSQL models; it is the project that makes the rules those of a SQL
  // Server source.
  TCompareRun run(Schema(), Schema(), test::MakeSqlServerProject());
  EXPECT_TRUE(run.Engine->IsTableRecreate("DataType", "int", "timestamp"));
  // Covers the opposite direction, away from a rowversion, with the other property name and with
  // the type in upper case.
  EXPECT_TRUE(run.Engine->IsTableRecreate("BaseType", "TIMESTAMP", "binary"));
  EXPECT_FALSE(run.Engine->IsTableRecreate("DataType", "datetime", "int"));
  EXPECT_FALSE(run.Engine->IsTableRecreate("ColPos", "1", "2"));
  // A collation change forces a rebuild for the PostgreSQL source above but not for this one.
  EXPECT_FALSE(run.Engine->IsTableRecreate("Collation", "a", "b"));
}

TEST(CompareRulesTest, KeyColumnListsDiffer) {
  TCompareRun run(Schema(), Schema());
  // Positions follow the order of the arguments, so two lists with the same names in the same
  // order differ in nothing but direction or length. The returned list is a temporary in the calls
  // below and lives until the full expression ends.
  auto list = [](std::initializer_list<std::pair<const char*, TSortDirection>> Columns) {
    auto cols = std::make_unique<TBaseList>("Constraint Columns", TConstraintCol::StaticClass());
    int pos = 0;
    for (const auto& [name, dir] : Columns) {
      auto col = std::make_unique<TConstraintCol>();
      col->ColName = name;
      col->ColPos = ++pos;
      col->SortDir = dir;
      cols->Add(std::move(col));
    }
    return cols;
  };
  using enum TSortDirection;
  EXPECT_FALSE(run.Engine->ConstraintColsDiffer(*list({}), *list({}), true));
  EXPECT_TRUE(run.Engine->ConstraintColsDiffer(*list({{"a", sdAsc}}), *list({{"a", sdDesc}}),
                                               /*WithSortDir=*/true));
  EXPECT_FALSE(run.Engine->ConstraintColsDiffer(*list({{"a", sdAsc}}), *list({{"a", sdDesc}}),
                                                /*WithSortDir=*/false));
  // A list that begins with the same column but has one more still differs, so the comparison
  // cannot stop at the end of the shorter list.
  EXPECT_TRUE(run.Engine->ConstraintColsDiffer(*list({{"a", sdAsc}}),
                                               *list({{"a", sdAsc}, {"b", sdAsc}}), true));
}

// Key pairs are sorted on texts made once per pair; the order is the comparator's own, pairs of
// mixed kinds included (they compare as equal and keep their places).
TEST(ObjectMatchingTest, KeyPairsSortAsTheirComparatorSortsThem) {
  // Owns the objects, while the pairs hold plain pointers to them. Growth of the vector moves the
  // unique_ptrs and not the objects, so pointers handed out earlier stay valid.
  std::vector<std::unique_ptr<TBasicObject>> objects;
  auto index = [&](TIndexType Type, const char* Name) {
    auto made = std::make_unique<TIndex>();
    made->IndexType = Type;
    made->SetIndexName(Name);
    objects.push_back(std::move(made));
    return objects.back().get();
  };
  auto constraint = [&](TConstraintType Type, const char* Name) {
    auto made = std::make_unique<TConstraint>();
    made->ConstraintType = Type;
    made->ConstraintName = Name;
    objects.push_back(std::move(made));
    return objects.back().get();
  };
  auto foreign_key = [&](const char* Name) {
    auto made = std::make_unique<TForeignKey>();
    made->KeyName = Name;
    objects.push_back(std::move(made));
    return objects.back().get();
  };
  // Entries have either side missing or both present, and names in mixed case. Two separate
  // indexes are both called k_b, which makes it visible whether equal entries keep their order.
  const std::vector<TOrderItem> pairs = {
      {index(TIndexType::itIndex, "k_b"), nullptr},
      {nullptr, index(TIndexType::itPrimary, "PRIMARY")},
      {index(TIndexType::itIndex, "K_a"), index(TIndexType::itIndex, "k_a")},
      {foreign_key("fk_2"), nullptr},
      {constraint(TConstraintType::ctUnique, "u_b"), nullptr},
      {nullptr, foreign_key("FK_1")},
      {constraint(TConstraintType::ctCheck, "c_a"), nullptr},
      {index(TIndexType::itIndex, "k_b"), nullptr},
      {constraint(TConstraintType::ctUnique, "U_a"), nullptr},
  };
  std::vector<TOrderItem> expected = pairs;
  // The reference result: a stable sort that calls the comparator directly, against which
  // SortByTypeName is measured.
  std::stable_sort(expected.begin(), expected.end(), [](const TOrderItem& A, const TOrderItem& B) {
    return SortOrderItemTypeName(A, B) < 0;
  });
  std::vector<TOrderItem> sorted = pairs;
  SortByTypeName(sorted);
  EXPECT_EQ(PairsText(sorted), PairsText(expected));
  // The same objects stand in the same places, not only the same names.
  for (size_t pair_idx = 0; pair_idx < sorted.size(); ++pair_idx) {
    // The two k_b entries print the same text, so swapping them would pass the comparison of
    // names. Comparing the pointers catches it.
    EXPECT_EQ(sorted[pair_idx].Source, expected[pair_idx].Source);
    EXPECT_EQ(sorted[pair_idx].Target, expected[pair_idx].Target);
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Here the direction varies on the foreign key's own column, parent_id, while the referenced
// column is ascending on both sides.
TEST(KeyCompareTest, ForeignKeysPairByTheirColumnsWithoutSortDirection) {
  using enum TSortDirection;
  const auto column = [](TBaseList& List, const char* Name, TSortDirection Dir) {
    auto col = std::make_unique<TConstraintCol>();
    col->ColName = Name;
    col->ColPos = List.Count() + 1;
    col->SortDir = Dir;
    List.Add(std::move(col));
  };
  const auto add_key = [&](TBaseTable& Table, const char* Name, TSortDirection Dir,
                           const char* Referenced) {
    auto key = std::make_unique<TForeignKey>();
    key->KeyName = Name;
    column(key->Columns(), "parent_id", Dir);
    column(key->References(), Referenced, sdAsc);
    Table.ForeignKeys().Add(std::move(key));
  };
  struct TCase {
    const char* Name;
    TSortDirection TargetDir;
    const char* TargetReferenced;
    const char* Expected;
  } cases[] = {
      // A foreign key's column has no order of its own: a direction stored on one side only
      // changes nothing.
      {"same columns", sdAsc, "id", "fk_a=fk_b "},
      {"another direction on one side", sdDesc, "id", "fk_a=fk_b "},
      {"other referenced columns", sdAsc, "code", "fk_a=- -=fk_b "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto source = Schema();
    auto target = Schema();
    add_key(AddTable(*source, "public", "t"), "fk_a", sdAsc, "id");
    add_key(AddTable(*target, "public", "t"), "fk_b", c.TargetDir, c.TargetReferenced);
    TCompareRun run(std::move(source), std::move(target));
    // Switches off names for foreign keys alone, which is enough for fk_a and fk_b to be matched
    // by their columns.
    run.TableOptions().IgnoreForeignKeyNames = true;
    std::vector<TOrderItem> pairs;
    const auto& source_table = *run.Engine->SourceSchema()->Tables().As<TBaseTable>(0);
    const auto& target_table = *run.Engine->TargetSchema()->Tables().As<TBaseTable>(0);
    ASSERT_TRUE(run.Engine->MatchIndexesConstraintsAndForeignKeys(
        source_table.ForeignKeys(), target_table.ForeignKeys(), pairs));
    EXPECT_EQ(PairsText(pairs), c.Expected);
  }
  // Keys of indexes and constraints keep the direction apart.
  auto source = Schema();
  auto target = Schema();
  AddKey(AddTable(*source, "public", "t"), "t_pkey", {"a"});
  auto& key = AddKey(AddTable(*target, "public", "t"), "t_pkey1", {"a"});
  // AddKey sets no direction, so the target's column is made descending after the key is already
  // in the table. The source's column keeps its initial direction.
  key.Columns().As<TConstraintCol>(0)->SortDir = sdDesc;
  TCompareRun run(std::move(source), std::move(target));
  run.TableOptions().IgnoreIndexAndConstraintNames = true;
  std::vector<TOrderItem> pairs;
  ASSERT_TRUE(run.Engine->MatchIndexesConstraintsAndForeignKeys(
      run.Engine->SourceSchema()->Tables().As<TBaseTable>(0)->Constraints(),
      run.Engine->TargetSchema()->Tables().As<TBaseTable>(0)->Constraints(), pairs));
  // Both keys are on column a and names are ignored, so the direction is all that separates them.
  // For foreign keys the same difference left the pair intact.
  EXPECT_EQ(PairsText(pairs), "t_pkey=- -=t_pkey1 ");
}

} // namespace
} // namespace orv
