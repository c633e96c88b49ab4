// The engines' shared lookups: owner forms, make-list lookups and the other schema's objects.

#include "script/make_script_engine.h"

#include "script_fixture.h"
#include "test_dialect.h"

#include "model/map_list.h"
#include "support/changed_list.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

using S = TObjectStatus;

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
  EXPECT_EQ(E->FindMakeItem(&probe, TObjectType::otView, false), nullptr);
  P.Compare().IgnoreOwners = true; // every owner form is empty: names alone match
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
  EXPECT_FALSE(E->IsKeptInTarget(dropped, TObjectType::otTable, false));
  EXPECT_TRUE(E->IsKeptInTarget(unselected, TObjectType::otTable, false));
}

// A column counts as changed only when a changed property has its whole name.
TEST_F(TLookupFixture, ColumnNamesMatchWholeModifiedFieldEntries) {
  TBaseTable* s = AddTable(*P.Source, "dbo", "T", {{"Id"}, {"Name"}});
  TBaseTable* t = AddTable(*P.Target, "dbo", "T", {{"Id"}, {"Name"}});
  TCompareResult* r = Make(s, t, S::osModified);
  r->ColumnModified = true;
  MarkChangedList(*r, "Owner,");
  Prepare();
  EXPECT_TRUE(E->CheckSourceTableItem(Col(*s, 1), s));
  EXPECT_TRUE(E->CheckTargetTableItem(Col(*t, 1), t));
  MarkChangedList(*r, "Id,Name,");
  EXPECT_FALSE(E->CheckSourceTableItem(Col(*s, 1), s));
  EXPECT_FALSE(E->CheckTargetTableItem(Col(*t, 0), t));
}

TEST_F(TLookupFixture, TableItemChecksOfRebuiltAndUnchangedTables) {
  TBaseTable* s = AddTable(*P.Source, "dbo", "T", {{"Id"}});
  TBaseTable* t = AddTable(*P.Target, "dbo", "T", {{"Id"}});
  TCompareResult* r = Make(s, t, S::osModified);
  Prepare();
  EXPECT_TRUE(E->CheckSourceTableItem(Col(*s, 0), s)); // no ColumnModified
  E->MakeList()[0]->ForceRecreate = true;
  EXPECT_FALSE(E->CheckSourceTableItem(Col(*s, 0), s));
  (void)r;
  TBaseTable* other = AddTable(*P.Source, "dbo", "Other", {{"Id"}});
  EXPECT_FALSE(E->CheckSourceTableItem(Col(*other, 0), other)); // target has no such table
  EXPECT_TRUE(E->CheckTargetTableItem(nullptr, t));
}

TEST_F(TLookupFixture, SchemaLookups) {
  TBaseTable* target = AddTable(*P.Target, "dbo", "Orders", {{"Id"}});
  TBaseTable* source = AddTable(*P.Source, "dbo", "orders", {{"Id"}});
  EXPECT_EQ(E->LocateSrcObject(target, TObjectType::otTable), source);
  TBaseTable* lonely = AddTable(*P.Target, "dbo", "Lonely", {{"Id"}});
  EXPECT_EQ(E->LocateSrcTable(lonely), lonely); // not dropped: the target table itself
  P.Compare().IgnoreObjectNameCase = true;
  EXPECT_EQ(E->LocateSrcTable(target), source);
  EXPECT_EQ(E->LocateTgtColumn(Col(*source, 0)), Col(*target, 0));
  EXPECT_TRUE(E->TargetHasObject(source, TObjectType::otTable, false) == false);
  EXPECT_TRUE(E->TargetHasTableItem(Col(*source, 0), 3) == false);

  auto* trigger = AddTo<TTrigger>(source->Triggers(), "", "trg");
  auto* ddl = AddTo<TTrigger>(P.Source->DDLTriggers(), "", "ddl");
  TTrigger probe;
  probe.SetName("TRG");
  probe.SetOwner("dbo");
  EXPECT_EQ(E->LocateSrcObject(&probe, TObjectType::otTrigger), trigger);
  probe.SetOwner("sales");
  EXPECT_EQ(E->LocateSrcObject(&probe, TObjectType::otTrigger), nullptr);
  probe.SetName("ddl");
  EXPECT_EQ(E->LocateSrcObject(&probe, TObjectType::otTrigger), ddl);
}

TEST_F(TLookupFixture, FindTargetResultKeepsTheFirst) {
  TBaseTable* a = AddTable(*P.Target, "dbo", "T", {{"Id"}});
  TBaseTable* b = AddTable(*P.Target, "dbo", "T", {{"Id"}});
  TCompareResult* first = AddResult(*Tables, nullptr, a, S::osAdded);
  AddResult(*Tables, nullptr, b, S::osAdded);
  EXPECT_EQ(E->FindTargetResult("dbo.T"), first);
  EXPECT_EQ(E->FindTargetResult("DBO.t"), first);
  EXPECT_EQ(E->FindTargetResult("dbo.None"), nullptr);
}

TEST_F(TLookupFixture, MappedOwnerPrefix) {
  EXPECT_EQ(E->MappedOwnerPrefix("dbo", false, false), "dbo.");
  P.Compare().IgnoreOwners = true;
  EXPECT_EQ(E->MappedOwnerPrefix("dbo", false, false), "");
}

} // namespace
} // namespace orv::test
