// The engines' shared lookups: owner forms, make-list lookups and the other schema's objects.

#include "script/make_script_engine.h"

#include "script_fixture.h"
#include "test_dialect.h"

#include "model/foreign_key.h"
#include "model/map_list.h"
#include "support/changed_list.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

using S = TObjectStatus;

// Checks the lookups the engine offers to its scripts: which objects the run makes, drops or
// changes, and which object of one schema matches one of the other. Tests register compare results
// and start entries through the fixture, then let the engine build its make lists from them before
// asking. Lookups that search the schemas directly need no such preparation. Owner and name
// settings of the comparison change what counts as a match, so several tests ask the same question
// before and after switching one.
struct TLookupFixture : ::testing::Test {
  TTestDialectScope Dialect;
  TProjectFixture P;
  std::unique_ptr<TTestEngine> E;
  std::vector<TResult> Start;
  TCompareResultGroup* Tables = nullptr;
  void SetUp() override {
    E = std::make_unique<TTestEngine>(&P.Preferences);
    E->SetProject(P.Project.get());
    Tables = P.Group("Tables");
  }
  // Adds the result to the Tables group and a start entry that points to it. The parameter
  // Selected reaches the compare result alone, and the start entry is marked as selected either
  // way, so a test can tell which of the two flags the engine obeys.
  TCompareResult* Make(TBasicObject* Source, TBasicObject* Target, S Status,
                       bool Selected = true) {
    TCompareResult* r = AddResult(*Tables, Source, Target, Status, Selected);
    TResult t;
    t.Selected = true;
    t.CResult = r;
    t.Status = Ord(Status);
    t.TypeImgID = Ord(TObjectType::otTable);
    Start.push_back(t);
    return r;
  }
  // Call it after the last Make: the engine is handed the address of the start list and reads the
  // entries that are in it when the lists are built.
  void Prepare() {
    E->SetStartResultList(&Start);
    E->PreparePrimary();
  }
};

TEST_F(TLookupFixture, FindMakeItemByOwnerForm) {
  TBaseTable* source = AddTable(*P.Source, "sales", "Orders", {{"Id"}});
  Make(source, nullptr, S::osDeleted);
  Prepare();
  TBaseTable probe;
  probe.SetName("Orders");
  probe.SetOwner("other");
  EXPECT_EQ(E->FindMakeItem(&probe, TObjectType::otTable, false), nullptr);
  probe.SetOwner("sales");
  EXPECT_NE(E->FindMakeItem(&probe, TObjectType::otTable, false), nullptr);
  // The type is part of the lookup: the same name and owner are not found as a view.
  EXPECT_EQ(E->FindMakeItem(&probe, TObjectType::otView, false), nullptr);
  P.Compare().IgnoreOwners = true; // every owner form is empty: names alone match
  // The existing make lists were built while owners still counted, so they are cleared and built
  // again under the new setting.
  E->ClearMakeLists();
  Prepare();
  probe.SetOwner("other");
  EXPECT_NE(E->FindMakeItem(&probe, TObjectType::otTable, false), nullptr);
}

TEST_F(TLookupFixture, KeptInTargetUnlessASelectedDropRemovesIt) {
  TBaseTable* dropped = AddTable(*P.Target, "dbo", "Old", {{"Id"}});
  dropped->SetObjectType(TObjectType::otTable);
  TBaseTable* unselected = AddTable(*P.Target, "dbo", "Keep", {{"Id"}});
  Make(nullptr, dropped, S::osAdded);
  Make(nullptr, unselected, S::osAdded, false);
  Prepare();
  // Both tables exist only in the target. The first has a selected result, so the run drops it;
  // the second was not selected and therefore stays, even though its start entry is marked as
  // selected.
  EXPECT_FALSE(E->IsKeptInTarget(dropped, TObjectType::otTable, false));
  EXPECT_TRUE(E->IsKeptInTarget(unselected, TObjectType::otTable, false));
}

// A column counts as changed only when a changed property has its whole name.
TEST_F(TLookupFixture, ColumnNamesMatchWholeModifiedFieldEntries) {
  TBaseTable* s = AddTable(*P.Source, "dbo", "T", {{"Id"}, {"Name"}});
  TBaseTable* t = AddTable(*P.Target, "dbo", "T", {{"Id"}, {"Name"}});
  TCompareResult* r = Make(s, t, S::osModified);
  // Without this flag the column names in the changed list are not looked at, and the column would
  // pass whatever the list says.
  r->ColumnModified = true;
  MarkChangedList(*r, "Owner,");
  Prepare();
  // True means that the run leaves the column as it is. The list names just Owner here, so Name
  // passes on both sides.
  EXPECT_TRUE(E->CheckSourceTableItem(Col(*s, 1), s));
  EXPECT_TRUE(E->CheckTargetTableItem(Col(*t, 1), t));
  MarkChangedList(*r, "Id,Name,");
  // Name is the last entry of the list and Id, checked next, the first, so a match at either end
  // is covered.
  EXPECT_FALSE(E->CheckSourceTableItem(Col(*s, 1), s));
  EXPECT_FALSE(E->CheckTargetTableItem(Col(*t, 0), t));
}

TEST_F(TLookupFixture, TableItemChecksOfRebuiltAndUnchangedTables) {
  TBaseTable* s = AddTable(*P.Source, "dbo", "T", {{"Id"}});
  TBaseTable* t = AddTable(*P.Target, "dbo", "T", {{"Id"}});
  TCompareResult* r = Make(s, t, S::osModified);
  Prepare();
  EXPECT_TRUE(E->CheckSourceTableItem(Col(*s, 0), s)); // no ColumnModified
  // The status stays osModified; the rebuild flag on the make item alone is enough to turn the
  // answer for its columns.
  E->MakeList()[0]->ForceRecreate = true;
  EXPECT_FALSE(E->CheckSourceTableItem(Col(*s, 0), s));
  (void)r;
  TBaseTable* other = AddTable(*P.Source, "dbo", "Other", {{"Id"}});
  EXPECT_FALSE(E->CheckSourceTableItem(Col(*other, 0), other)); // target has no such table
  // With no item to look for, the check passes for a table that is present.
  EXPECT_TRUE(E->CheckTargetTableItem(nullptr, t));
}

TEST_F(TLookupFixture, SchemaLookups) {
  TBaseTable* target = AddTable(*P.Target, "dbo", "Orders", {{"Id"}});
  TBaseTable* source = AddTable(*P.Source, "dbo", "orders", {{"Id"}});
  // Orders and orders are paired here before IgnoreObjectNameCase is switched on.
  EXPECT_EQ(E->LocateSrcObject(target, TObjectType::otTable), source);
  TBaseTable* lonely = AddTable(*P.Target, "dbo", "Lonely", {{"Id"}});
  EXPECT_EQ(E->LocateSrcTable(lonely), lonely); // not dropped: the target table itself
  P.Compare().IgnoreObjectNameCase = true;
  EXPECT_EQ(E->LocateSrcTable(target), source);
  EXPECT_EQ(E->LocateTgtColumn(Col(*source, 0)), Col(*target, 0));
  EXPECT_TRUE(E->TargetHasObject(source, TObjectType::otTable, false) == false);
  EXPECT_TRUE(E->TargetHasTableItem(Col(*source, 0), 3) == false);

  // The trigger has no owner of its own and sits on a table of dbo, while the other one belongs to
  // the schema itself.
  auto* trigger = AddTo<TTrigger>(source->Triggers(), "", "trg");
  auto* ddl = AddTo<TTrigger>(P.Source->DDLTriggers(), "", "ddl");
  TTrigger probe;
  probe.SetName("TRG");
  probe.SetOwner("dbo");
  EXPECT_EQ(E->LocateSrcObject(&probe, TObjectType::otTrigger), trigger);
  // A table trigger is matched through its table's owner: dbo finds it above, sales does not.
  probe.SetOwner("sales");
  EXPECT_EQ(E->LocateSrcObject(&probe, TObjectType::otTrigger), nullptr);
  // The owner is still sales, yet the trigger is found: one that belongs to the schema is matched
  // by its name alone.
  probe.SetName("ddl");
  EXPECT_EQ(E->LocateSrcObject(&probe, TObjectType::otTrigger), ddl);
}

TEST_F(TLookupFixture, FindTargetResultKeepsTheFirst) {
  TBaseTable* a = AddTable(*P.Target, "dbo", "T", {{"Id"}});
  TBaseTable* b = AddTable(*P.Target, "dbo", "T", {{"Id"}});
  TCompareResult* first = AddResult(*Tables, nullptr, a, S::osAdded);
  AddResult(*Tables, nullptr, b, S::osAdded);
  // Two results share the name dbo.T, and the later one must not replace the first. The next line
  // finds the same result, so the case of the letters does not matter.
  EXPECT_EQ(E->FindTargetResult("dbo.T"), first);
  EXPECT_EQ(E->FindTargetResult("DBO.t"), first);
  EXPECT_EQ(E->FindTargetResult("dbo.None"), nullptr);
}

TEST_F(TLookupFixture, MappedOwnerPrefix) {
  // The dot is part of the prefix, so the empty result for ignored owners can be put before a name
  // without leaving a stray dot.
  EXPECT_EQ(E->MappedOwnerPrefix("dbo", false, false), "dbo.");
  P.Compare().IgnoreOwners = true;
  EXPECT_EQ(E->MappedOwnerPrefix("dbo", false, false), "");
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

using S = TObjectStatus;

// Whether the run changes a table: a rebuild, column or key changes always; changes of its
// sub-objects alone only where they are more than a definition (indexes, checks).
TEST(EngineLookups, ATableIsChangedByWhatItsResultSays) {
  TTestDialectScope dialect;
  struct TCase {
    const char* Name;
    S Status;
    bool SubProperty, Rebuild, Columns, Index, Definition;
    bool Changed;
  };
  // osDeleted marks a table that exists only in the source, so it is new to the target. From the
  // third row on SubProperty is set, and exactly one further flag makes the table count as
  // changed; the last row has none and is the one that does not.
  const TCase cases[] = {
      {"new", S::osDeleted, false, false, false, false, false, true},
      {"changed, not only its sub-objects", S::osModified, false, false, false, false, false, true},
      {"sub-objects and a rebuild", S::osModified, true, true, false, false, false, true},
      {"sub-objects and columns", S::osModified, true, false, true, false, false, true},
      {"sub-objects and an index", S::osModified, true, false, false, true, false, true},
      {"sub-objects and the definition", S::osModified, true, false, false, false, true, true},
      {"only sub-objects", S::osModified, true, false, false, false, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TProjectFixture project;
    TBaseTable* s = AddTable(*project.Source, "dbo", "T", {{"Id"}});
    TBaseTable* t = AddTable(*project.Target, "dbo", "T", {{"Id"}});
    // A new table has no target object, so the result is given null for that side.
    TCompareResult* r = AddResult(*project.Group("Tables"), s,
                                  c.Status == S::osDeleted ? nullptr : t, c.Status);
    r->SubPropertyModified = c.SubProperty;
    r->ForceTableRecreate = c.Rebuild;
    r->ColumnModified = c.Columns;
    r->IndexModified = c.Index;
    r->DefinitionModified = c.Definition;
    // Declared after the project so that it is destroyed before it.
    TTestEngine engine(&project.Preferences);
    engine.SetProject(project.Project.get());
    std::vector<TResult> start(1);
    start[0].Selected = true;
    start[0].CResult = r;
    start[0].Status = Ord(c.Status);
    start[0].TypeImgID = Ord(TObjectType::otTable);
    engine.SetStartResultList(&start);
    engine.PreparePrimary();
    EXPECT_EQ(engine.IsObjectChanged(s, TObjectType::otTable, false), c.Changed);
    // The start list is declared after the engine and is destroyed first, so the engine is made to
    // let go of it here.
    engine.SetStartResultList(nullptr);
  }
}

// Keys and objects of the other schema: a key references a table by its name (case of A to Z
// ignored) or, unnamed, by its ID; a key's own table by name and owner; a table's key by its
// display name; an object by the ID a dependency row names.
TEST(EngineLookups, KeysAndObjectsOfTheOtherSchema) {
  TTestDialectScope dialect;
  TProjectFixture project;
  TBaseTable* orders = AddTable(*project.Target, "dbo", "Orders", {{"Id"}}, 7);
  TBaseTable* lines = AddTable(*project.Target, "dbo", "Lines", {{"OrderId"}}, 8);
  TBaseTable* source_lines = AddTable(*project.Source, "dbo", "Lines", {{"OrderId"}}, 18);
  // The holder owns the key and the caller gets a borrowed pointer. Name and ID of the referenced
  // table are both settable so that they can contradict each other.
  const auto key = [](TBaseTable& Holder, const char* Name, const char* RefName,
                      const char* RefOwner, int32_t RefID) {
    auto fk = std::make_unique<TForeignKey>();
    fk->KeyName = Name;
    fk->RefTableName = RefName;
    fk->RefTableOwner = RefOwner;
    fk->RefTableID = RefID;
    fk->FKTable = &Holder;
    TForeignKey* raw = fk.get();
    Holder.ForeignKeys().Add(std::move(fk));
    return raw;
  };
  // The three target keys test which part wins. The first has the right name and the wrong ID 99
  // and matches; the second has no name and matches by ID 7; the third has ID 7 but names
  // Customers and does not match, since an ID counts only where the name is empty.
  TForeignKey* by_name = key(*lines, "fk_named", "ORDERS", "DBO", 99);
  TForeignKey* by_id = key(*lines, "fk_numbered", "", "", 7);
  TForeignKey* elsewhere = key(*lines, "fk_other", "Customers", "dbo", 7);
  TForeignKey* source_key = key(*source_lines, "fk_named", "Orders", "dbo", 1);
  TTestEngine engine(&project.Preferences);
  engine.SetProject(project.Project.get());
  EXPECT_TRUE(engine.FKMatchesTable(by_name, orders, true));
  EXPECT_TRUE(engine.FKMatchesTable(by_id, orders, true));
  EXPECT_FALSE(engine.FKMatchesTable(elsewhere, orders, true));
  // With false as the last argument the question is which table holds the key, not which one it
  // references: Lines holds it and Orders does not.
  EXPECT_TRUE(engine.FKMatchesTable(by_name, lines, false));
  EXPECT_FALSE(engine.FKMatchesTable(by_name, orders, false));
  EXPECT_EQ(engine.FindTableFK(by_name, source_lines), source_key);
  // The source's Lines table has a key named fk_named but none named fk_numbered.
  EXPECT_EQ(engine.FindTableFK(by_id, source_lines), nullptr);
  TDependency row;
  row.ReferencingID = 8;
  row.ReferencedID = 7;
  EXPECT_EQ(engine.FindObjectByID(&row, /*FromSource=*/false, /*Referenced=*/true), orders);
  EXPECT_EQ(engine.FindObjectByID(&row, false, false), lines);
  // ID 7 belongs to the target's Orders table, and no source object has it. IDs are looked up
  // within one schema, so the same row gives different answers for source and target.
  EXPECT_EQ(engine.FindObjectByID(&row, true, true), nullptr);
  row.ReferencingID = 18;
  EXPECT_EQ(engine.FindObjectByID(&row, true, false), source_lines);
  EXPECT_EQ(engine.FindObjectByID(nullptr, true, false), nullptr);
}

} // namespace
} // namespace orv::test
