// Dependants of changed objects: foreign keys around a rebuilt table, triggers, views.

#include "script/make_script_engine.h"

#include "script_fixture.h"
#include "support/changed_list.h"
#include "test_dialect.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

using D = TDescription;
using S = TObjectStatus;

struct TDependentsFixture : ::testing::Test {
  TTestDialectScope Dialect;
  TProjectFixture P;
  std::unique_ptr<TTestEngine> E;
  void SetUp() override {
    E = std::make_unique<TTestEngine>(&P.Preferences);
    E->SetProject(P.Project.get());
  }
  static TForeignKey* AddFK(TBaseTable& Holder, const std::string& Name, const TBaseTable& Ref) {
    auto key = std::make_unique<TForeignKey>();
    key->KeyName = Name;
    key->RefTableName = Ref.GetName();
    key->RefTableOwner = Ref.GetOwner();
    key->FKTable = &Holder;
    TForeignKey* raw = key.get();
    Holder.ForeignKeys().Add(std::move(key));
    return raw;
  }
  std::vector<std::string> Protected(bool Drop, const TObject* Parent) {
    std::vector<std::string> items;
    TDependSorter2* sorter =
        Drop ? E->Scripter()->DependSortDrop() : E->Scripter()->DependSortCreate();
    for (TDependItem* item : sorter->ProtectedList(Drop, Parent))
      items.push_back(EnumName(Drop ? item->DropAction : item->CreateAction) + ":" +
                      static_cast<const TForeignKey*>(Drop ? item->TgtDepend : item->SrcDepend)
                          ->KeyName);
    return items;
  }
  std::vector<std::string> Steps() {
    std::vector<std::string> steps;
    for (TObject* object : E->DependentList()) {
      const auto* item = static_cast<const TDependItem*>(object);
      steps.push_back(EnumName(item->DropAction) + "/" + EnumName(item->CreateAction) + " " +
                      item->DisplayName(item->DropAction != D::tdNone));
    }
    return steps;
  }
};

TEST_F(TDependentsFixture, RebuiltTableProtectsTheKeysThatReferenceIt) {
  TBaseTable* orders = AddTable(*P.Target, "dbo", "Orders", {{"Id"}});
  TBaseTable* lines = AddTable(*P.Target, "dbo", "Lines", {{"OrderId"}});
  AddFK(*lines, "fk_lines_orders", *orders);
  TBaseTable* src_orders = AddTable(*P.Source, "dbo", "Orders", {{"Id"}});
  TBaseTable* src_lines = AddTable(*P.Source, "dbo", "Lines", {{"OrderId"}});
  AddFK(*src_lines, "fk_lines_orders", *src_orders);
  E->ProtectReferencingFKs(&P.Target->Tables(), orders, "", 0, false);
  EXPECT_EQ(Protected(true, lines), (std::vector<std::string>{"tdDropRefFK:fk_lines_orders"}));
  EXPECT_EQ(Protected(false, src_lines),
            (std::vector<std::string>{"tdCreateRefFK:fk_lines_orders"}));
  EXPECT_EQ(TMakeScriptEngine::RefFKKey("Orders", "DBO", 7), "N:dbo.orders");
  EXPECT_EQ(TMakeScriptEngine::RefFKKey("", "", 7), "I:7");
}

TEST_F(TDependentsFixture, SelfReferenceIsNotRecreatedAsAReferencingKey) {
  TBaseTable* orders = AddTable(*P.Source, "dbo", "Orders", {{"Id"}, {"ParentId"}});
  TBaseTable* lines = AddTable(*P.Source, "dbo", "Lines", {{"OrderId"}});
  AddFK(*orders, "fk_parent", *orders);
  AddFK(*lines, "fk_lines", *orders);
  E->RecreateReferencingFKs(orders);
  EXPECT_TRUE(Protected(false, orders).empty());
  EXPECT_EQ(Protected(false, lines), (std::vector<std::string>{"tdCreateRefFK:fk_lines"}));
}

TEST_F(TDependentsFixture, TriggersOfAChangedTable) {
  TBaseTable* target = AddTable(*P.Target, "dbo", "T", {{"Id"}});
  TBaseTable* source = AddTable(*P.Source, "dbo", "T", {{"Id"}});
  AddTo<TTrigger>(target->Triggers(), "dbo", "Audit");
  AddTo<TTrigger>(target->Triggers(), "dbo", "Old");
  AddTo<TTrigger>(source->Triggers(), "dbo", "AUDIT");
  EXPECT_FALSE(E->DependObjectCheck(source, target, false));
  EXPECT_EQ(Steps(), (std::vector<std::string>{"tdDropTrigger/tdNone dbo.Audit",
                                               "tdNone/tdCreateTrigger dbo.AUDIT",
                                               "tdDropTrigger/tdNone dbo.Old"}));
}

TEST_F(TDependentsFixture, ModifiedViews) {
  auto* target = AddTo<TBaseView>(P.Target->Views(), "dbo", "V");
  auto* source = AddTo<TBaseView>(P.Source->Views(), "dbo", "V");
  TCompareResult result;
  result.SetSource(source);
  result.SetTarget(target);
  result.SetStatus(S::osModified);
  MarkChangedList(result, "AnsiNulls,");
  bool recreate = true;
  EXPECT_FALSE(E->ScriptModifiedView(result, recreate));
  EXPECT_FALSE(recreate);
  EXPECT_EQ(Steps(), (std::vector<std::string>{"tdNone/tdAlterDefView dbo.V"}));
  source->SchemaBound = true;
  EXPECT_TRUE(E->ScriptModifiedView(result, recreate));
  EXPECT_TRUE(recreate);
  EXPECT_EQ(Steps().back(), "tdNone/tdCreateView dbo.V");
}

} // namespace
} // namespace orv::test
