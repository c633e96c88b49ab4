// Dependants of changed objects: foreign keys around a rebuilt table, triggers, views.

#include "script/make_script_engine.h"

#include "model/constraint_col.h"
#include "model/permission.h"
#include "model/routines.h"

#include "script_fixture.h"
#include "support/changed_list.h"
#include "test_dialect.h"

#include <gtest/gtest.h>

#include <tuple>

namespace orv::test {
namespace {

using D = TDescription;
using S = TObjectStatus;

// Checks which extra steps the engine adds when a changed object has others that depend on it:
// foreign keys, triggers, views, column expressions and permissions. Each test fills a source and
// a target schema, calls one engine method and reads the outcome from two places. Whole-object
// steps land in the engine's dependent list, while parts of a table land as protected items in the
// drop or create sorter, filed under their parent. Drops are filed under target objects and
// creates under source objects. Dependency rows have to exist before the project is bound, since
// the sorters are built from them at that point.
struct TDependentsFixture : ::testing::Test {
  TTestDialectScope Dialect;
  TProjectFixture P;
  // Declared after the project so that it is destroyed first: the engine holds pointers to the
  // project and its preferences.
  std::unique_ptr<TTestEngine> E;
  void SetUp() override {
    E = std::make_unique<TTestEngine>(&P.Preferences);
    E->SetProject(P.Project.get());
  }
  // The holder takes ownership of the key, and the returned pointer is valid as long as the holder
  // keeps it. The reference is stored as name and owner, not as a pointer, so the engine has to
  // find the table by these; the ID is left unset.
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
  // Usable only where all the protected items of the parent are foreign keys, because the cast to
  // TForeignKey is not checked. ProtectedItems reads other kinds through their display names.
  std::vector<std::string> Protected(bool Drop, const TObject* Parent) {
    std::vector<std::string> items;
    // Each side has its own sorter and its own end of the step: a drop names the target object, a
    // create the source object. Reading the other end would give the wrong schema's object or
    // null.
    TDependSorter2* sorter =
        Drop ? E->Scripter()->DependSortDrop() : E->Scripter()->DependSortCreate();
    for (TDependItem* item : sorter->ProtectedList(Drop, Parent))
      items.push_back(EnumName(Drop ? item->DropAction : item->CreateAction) + ":" +
                      static_cast<const TForeignKey*>(Drop ? item->TgtDepend : item->SrcDepend)
                          ->KeyName);
    return items;
  }
  /// The phases and object names of one side's protected items of Parent.
  std::vector<std::string> ProtectedItems(bool Drop, const TObject* Parent) {
    std::vector<std::string> items;
    TDependSorter2* sorter =
        Drop ? E->Scripter()->DependSortDrop() : E->Scripter()->DependSortCreate();
    for (TDependItem* item : sorter->ProtectedList(Drop, Parent))
      items.push_back(EnumName(Drop ? item->DropAction : item->CreateAction) + ":" +
                      (Drop ? item->TgtDepend : item->SrcDepend)->DisplayName());
    return items;
  }
  /// A row of the target's dependency list: Referencing needs Referenced. The script manager
  /// builds its drop sorter from these rows, so the project is bound again afterwards.
  void TargetDependsOn(const TBaseObject& Referencing, const TBaseObject& Referenced) {
    // The row carries both the IDs and the names of the two objects, so tests that use it give the
    // target objects distinct IDs.
    auto row = std::make_unique<TDependency>();
    row->ReferencingID = Referencing.ID();
    row->ReferencingName = Referencing.DisplayName();
    row->ReferencedID = Referenced.ID();
    row->ReferencedName = Referenced.DisplayName();
    P.Target->ComplexDependencyList().Add(std::move(row));
  }
  void Rebind() { E->SetProject(P.Project.get()); }
  std::vector<std::string> Steps() {
    std::vector<std::string> steps;
    for (TObject* object : E->DependentList()) {
      const auto* item = static_cast<const TDependItem*>(object);
      // A step prints as drop phase, slash, create phase and name, such as "tdDropView/tdNone
      // dbo.V". The name comes from the target side when there is a drop phase and otherwise from
      // the source side, which matters where the two spellings differ.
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
  // The empty name with mode 0 selects all keys that reference the table. With the last argument
  // false, the create side is filled too, from the key of the same name on the source table.
  E->ProtectReferencingFKs(&P.Target->Tables(), orders, "", 0, false);
  EXPECT_EQ(Protected(true, lines), (std::vector<std::string>{"tdDropRefFK:fk_lines_orders"}));
  // The create is filed under the source's Lines table, not the target's, because the key is
  // created as the source defines it.
  EXPECT_EQ(Protected(false, src_lines),
            (std::vector<std::string>{"tdCreateRefFK:fk_lines_orders"}));
  EXPECT_EQ(TMakeScriptEngine::RefFKKey("Orders", "DBO", 7), "N:dbo.orders");
  EXPECT_EQ(TMakeScriptEngine::RefFKKey("", "", 7), "I:7");
}

// The keys that reference a changed table: all of them, those through one of its keys (by the
// referenced key's name), or those through one of its columns (by the referenced column).
TEST_F(TDependentsFixture, ReferencingKeysByTableByReferencedKeyAndByReferencedColumn) {
  struct TCase {
    const char* Name;
    int Mode;
    const char* Of;
    std::vector<std::string> Expected;
  };
  // Mode 1 compares the name with the referenced key and mode 2 with the referenced column.
  // fk_by_id points at pk_orders and Id, fk_by_code at uq_code and Code, so each filter picks one
  // key, and a name that matches neither picks none.
  const TCase cases[] = {
      {"all keys", 0, "", {"tdDropRefFK:fk_by_id", "tdDropRefFK:fk_by_code"}},
      {"through the unique key", 1, "uq_code", {"tdDropRefFK:fk_by_code"}},
      {"through the Id column", 2, "Id", {"tdDropRefFK:fk_by_id"}},
      {"through no key", 1, "pk_none", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TProjectFixture project;
    TBaseTable* orders = AddTable(*project.Target, "dbo", "Orders", {{"Id"}, {"Code"}}, 1);
    TBaseTable* lines = AddTable(*project.Target, "dbo", "Lines", {{"OrderId"}, {"Code"}}, 2);
    for (const auto& [name, key, column] :
         {std::tuple{"fk_by_id", "pk_orders", "Id"}, std::tuple{"fk_by_code", "uq_code", "Code"}}) {
      TForeignKey* fk = AddFK(*lines, name, *orders);
      // The referenced key's name is what mode 1 looks at; the column added below is what mode 2
      // looks at. Both are set on both keys, so a case can fail by reading the wrong one.
      fk->FKIndex = key;
      auto referenced = std::make_unique<TConstraintCol>();
      referenced->ColName = column;
      fk->References().Add(std::move(referenced));
    }
    E = std::make_unique<TTestEngine>(&project.Preferences);
    E->SetProject(project.Project.get());
    E->ProtectReferencingFKs(&project.Target->Tables(), orders, c.Of, c.Mode, /*DropOnly=*/true);
    EXPECT_EQ(Protected(true, lines), c.Expected);
    EXPECT_TRUE(Protected(false, lines).empty());
    // The engine is a member of the fixture but the project belongs to this pass of the loop, so
    // the engine has to go before the project does.
    E.reset();
  }
}

TEST_F(TDependentsFixture, SelfReferenceIsNotRecreatedAsAReferencingKey) {
  TBaseTable* orders = AddTable(*P.Source, "dbo", "Orders", {{"Id"}, {"ParentId"}});
  TBaseTable* lines = AddTable(*P.Source, "dbo", "Lines", {{"OrderId"}});
  AddFK(*orders, "fk_parent", *orders);
  AddFK(*lines, "fk_lines", *orders);
  // Both keys reference Orders, but fk_parent also sits on it. The method passes over a key whose
  // holder is the changed table itself and recreates the one on Lines.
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
  // Audit and AUDIT are taken as one trigger despite the case. The drop uses the target's spelling
  // and the create the source's, and the create follows its drop directly instead of coming after
  // the drop of Old. Old has no source trigger, so it gets no create.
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
  // Starts as true so that the check for false below proves that the call writes the flag.
  bool recreate = true;
  EXPECT_FALSE(E->ScriptModifiedView(result, recreate));
  EXPECT_FALSE(recreate);
  EXPECT_EQ(Steps(), (std::vector<std::string>{"tdNone/tdAlterDefView dbo.V"}));
  // Binding the source view to its schema turns the same change from an alter into a recreate. The
  // step list is not cleared between the two calls, so only its last entry is compared.
  source->SchemaBound = true;
  EXPECT_TRUE(E->ScriptModifiedView(result, recreate));
  EXPECT_TRUE(recreate);
  EXPECT_EQ(Steps().back(), "tdNone/tdCreateView dbo.V");
}

// A changed view is altered while everything it reads stays; when something it reads is dropped
// or rebuilt, the view is dropped before and created after (its create script carries its
// indexes, triggers and permissions). The drop sorter answers what the view reads from the
// target's dependency rows, whichever ordering it runs.
TEST_F(TDependentsFixture, AChangedViewIsRecreatedOnlyWhenSomethingItReadsIsRebuilt) {
  struct TCase {
    const char* Name;
    S TableStatus;
    bool Rebuilt;
    std::vector<std::string> Expected;
  };
  const std::vector<std::string> recreated = {"tdDropView/tdNone dbo.V",
                                              "tdNone/tdCreateView dbo.V"};
  const std::vector<std::string> altered = {"tdNone/tdAlterDefView dbo.V"};
  // osAdded stands for an object that exists only in the target, which is why that case has no
  // source table and counts as a drop. Of the two osModified cases, only the rebuild flag decides
  // between recreating and altering the view.
  for (const TCase& c : std::initializer_list<TCase>{
           {"table rebuilt", S::osModified, true, recreated},
           {"table only in the target (dropped)", S::osAdded, false, recreated},
           {"table altered in place", S::osModified, false, altered},
           {"table unchanged", S::osSame, false, altered},
       }) {
    SCOPED_TRACE(c.Name);
    TProjectFixture project;
    TBaseTable* table = AddTable(*project.Target, "dbo", "T", {{"Id"}}, 1);
    TBaseTable* src_table = c.TableStatus == S::osAdded
                                ? nullptr
                                : AddTable(*project.Source, "dbo", "T", {{"Id"}}, 2);
    auto* view = AddTo<TBaseView>(project.Target->Views(), "dbo", "V", 3);
    auto* src_view = AddTo<TBaseView>(project.Source->Views(), "dbo", "V", 4);
    auto row = std::make_unique<TDependency>();
    row->ReferencingID = view->ID();
    row->ReferencingName = view->DisplayName();
    row->ReferencedID = table->ID();
    row->ReferencedName = table->DisplayName();
    // The row has to be in the list before SetProject below, or the drop sorter would not know
    // that the view reads the table. It links the target IDs 3 and 1.
    project.Target->ComplexDependencyList().Add(std::move(row));
    AddResult(*project.Group("Tables"), src_table, table, c.TableStatus)->GenRecreate =
        c.Rebuilt;
    E = std::make_unique<TTestEngine>(&project.Preferences);
    E->SetProject(project.Project.get());
    // The method returns true when an alter was enough and false when the view had to be dropped
    // and created.
    EXPECT_EQ(E->AlterViewItem(src_view, view), c.Expected == altered);
    EXPECT_EQ(Steps(), c.Expected);
    // Released here because the project it points to ends with this pass.
    E.reset();
  }
}

// Schema-bound views lock what they read: a rebuilt table takes the views on it down and up
// again, and the views on those views, however deep; a view that is not schema-bound stays.
TEST_F(TDependentsFixture, SchemaBoundViewsOnARebuiltTableAreRecreatedThroughTheChain) {
  TBaseTable* table = AddTable(*P.Target, "dbo", "T", {{"Id"}}, 1);
  auto* bound = AddTo<TBaseView>(P.Target->Views(), "dbo", "V1", 2);
  auto* outer = AddTo<TBaseView>(P.Target->Views(), "dbo", "V2", 3);
  auto* plain = AddTo<TBaseView>(P.Target->Views(), "dbo", "V3", 4);
  bound->SchemaBound = true;
  outer->SchemaBound = true;
  TargetDependsOn(*bound, *table);
  TargetDependsOn(*outer, *bound);
  TargetDependsOn(*plain, *table);
  // With this row V1 needs V2 and V2 needs V1, so following the rows without remembering visited
  // views would not end. The expected steps hold each view once, which also shows that the second
  // visit adds nothing.
  TargetDependsOn(*bound, *outer); // a faulty cycle in the rows must not loop
  TCompareResultGroup* views = P.Group("Views");
  // The views are unchanged themselves and still get a result with a source view, from which the
  // create step is made. The plain view gets one as well, so what keeps it out is its missing
  // schema binding and not a missing result.
  for (TBaseView* target : {bound, outer, plain}) {
    auto* source = AddTo<TBaseView>(P.Source->Views(), "dbo", target->GetName());
    source->SchemaBound = target->SchemaBound;
    AddResult(*views, source, target, S::osSame);
  }
  Rebind();
  E->RecreateDependentSchemaBoundViews(table);
  // The steps are listed as the views are reached, V1 before V2, although V2 reads V1. This is not
  // yet an order in which the drops could run.
  EXPECT_EQ(Steps(), (std::vector<std::string>{
                         "tdDropView/tdNone dbo.V1", "tdNone/tdCreateView dbo.V1",
                         "tdDropView/tdNone dbo.V2", "tdNone/tdCreateView dbo.V2"}));
}

// A changed function takes down the computed columns and defaults that call it, found in the
// bracketed expressions; a name that only begins like it, and a table the run drops anyway,
// are left alone.
TEST_F(TDependentsFixture, ColumnExpressionsThatCallAChangedFunction) {
  auto* function = AddTo<TUserFunction>(P.Target->Functions(), "dbo", "fnTax", 9);
  // Builds the same table for both schemas. Total calls the function as a computed column and Net
  // calls it in its default, while Rate calls fnTaxRate, which a search for the bare text fnTax
  // would also hit. The closing bracket tells the two apart.
  const auto orders_table = [](TSchema& Schema, int32_t ID) {
    TBaseTable* table = AddTable(Schema, "dbo", "Orders",
                                 {{"Id"},
                                  {"Amount"},
                                  {"Total", "int", 4, true, "", true},
                                  {"Rate", "int", 4, true, "", true},
                                  {"Net", "int", 4, true, "([dbo].[fnTax]((0)))"}},
                                 ID);
    Col(*table, 2)->SetComputedValue("([dbo].[fnTax]([Amount]))");
    Col(*table, 3)->SetComputedValue("([dbo].[fnTaxRate]([Amount]))");
    return table;
  };
  TBaseTable* target = orders_table(*P.Target, 1);
  TBaseTable* source = orders_table(*P.Source, 0);
  TBaseTable* dropped = AddTable(*P.Target, "dbo", "Old", {{"X", "int", 4, true, "", true}}, 2);
  // This column calls the function too and the table has a dependency row, so only its status
  // below, present in the target alone, keeps it out of the result.
  Col(*dropped, 0)->SetComputedValue("[dbo].[fnTax](1)");
  TargetDependsOn(*target, *function);
  TargetDependsOn(*dropped, *function);
  TCompareResultGroup* tables = P.Group("Tables");
  AddResult(*tables, source, target, S::osModified);
  AddResult(*tables, nullptr, dropped, S::osAdded);
  // Binds again after the rows and results are in place, because the sorter built in SetUp knows
  // none of them.
  Rebind();
  E->RecreateDependentColumnExpressions(function);
  EXPECT_EQ(ProtectedItems(true, target),
            (std::vector<std::string>{"tdDropColumn:Total", "tdDropDefault:Net"}));
  EXPECT_EQ(ProtectedItems(false, source),
            (std::vector<std::string>{"tdCreateColumn:Total", "tdCreateDefault:Net"}));
  EXPECT_TRUE(ProtectedItems(true, dropped).empty());
  // The protected columns are parts of a table, so their table needs one step on each side to
  // carry them; there is no separate step for each column.
  EXPECT_EQ(Steps(), (std::vector<std::string>{"tdUpdateTableDrops/tdNone dbo.Orders",
                                               "tdNone/tdUpdateTableCreates dbo.Orders"}));
}

// The views on a table go down before it changes and come up again as the run has them: a
// view the run drops is dropped from the target, a changed one from its source, a view the
// run does not touch is left alone.
TEST_F(TDependentsFixture, ViewsOnATableFollowTheirMakeItems) {
  TBaseTable* table = AddTable(*P.Target, "dbo", "T", {{"Id"}}, 1);
  auto* dropped = AddTo<TBaseView>(P.Target->Views(), "dbo", "Gone", 2);
  auto* changed = AddTo<TBaseView>(P.Target->Views(), "dbo", "Changed", 3);
  auto* untouched = AddTo<TBaseView>(P.Target->Views(), "dbo", "Kept", 4);
  auto* changed_source = AddTo<TBaseView>(P.Source->Views(), "dbo", "Changed");
  for (TBaseView* view : {dropped, changed, untouched})
    TargetDependsOn(*view, *table);
  TCompareResultGroup* views = P.Group("Views");
  std::vector<TResult> start(2);
  // Gone exists only in the target and Changed in both schemas. Kept gets neither a result nor a
  // start entry, although its dependency row ties it to the table like the others.
  start[0].CResult = AddResult(*views, nullptr, dropped, S::osAdded);
  start[0].Status = Ord(S::osAdded);
  start[1].CResult = AddResult(*views, changed_source, changed, S::osModified);
  start[1].Status = Ord(S::osModified);
  for (TResult& item : start) {
    item.Selected = true;
    item.TypeImgID = Ord(TObjectType::otView);
  }
  Rebind();
  E->SetStartResultList(&start);
  // Builds the make items from the start list, so it has to follow SetStartResultList and precede
  // DropDependViews, which looks up each view's item there.
  E->PreparePrimary();
  E->DropDependViews(table);
  // Gone is taken down and not brought back, Changed is dropped and then created from its source,
  // and Kept does not appear.
  EXPECT_EQ(Steps(), (std::vector<std::string>{"tdDropTmpView/tdNone dbo.Gone",
                                               "tdDropTmpView/tdNone dbo.Changed",
                                               "tdNone/tdCreateView dbo.Changed"}));
}

TEST_F(TDependentsFixture, PermissionChangesAreProtectedByTheirStatus) {
  TBaseTable* target = AddTable(*P.Target, "dbo", "T", {{"Id"}});
  TBaseTable* source = AddTable(*P.Source, "dbo", "T", {{"Id"}});
  TPermission revoked, changed, granted;
  TCompareResult result;
  result.SetSource(source);
  result.SetTarget(target);
  result.SetStatus(S::osModified);
  TCompareResultGroup& permissions =
      result.AddGroup(std::make_unique<TCompareResultGroup>("Permissions"));
  // The status follows the side that has the permission: target only is dropped, both but
  // different is altered, source only is created. The last entry is the same on both sides and
  // must add no step.
  AddResult(permissions, nullptr, &revoked, S::osAdded);
  AddResult(permissions, &changed, &changed, S::osModified);
  AddResult(permissions, &granted, nullptr, S::osDeleted);
  AddResult(permissions, &changed, &changed, S::osSame);
  EXPECT_TRUE(E->CheckAndScriptForPermissionChanges(result));
  // Compares the objects by address, since these permissions carry no names by which they could be
  // told apart.
  const auto phases = [&](bool Drop, const TObject* Parent) {
    std::vector<std::pair<std::string, const TBasicObject*>> items;
    TDependSorter2* sorter =
        Drop ? E->Scripter()->DependSortDrop() : E->Scripter()->DependSortCreate();
    for (TDependItem* item : sorter->ProtectedList(Drop, Parent))
      items.emplace_back(EnumName(Drop ? item->DropAction : item->CreateAction),
                         Drop ? item->TgtDepend : item->SrcDepend);
    return items;
  };
  using TItems = std::vector<std::pair<std::string, const TBasicObject*>>;
  // The altered permission appears once, on the create side under the source table, and has no
  // matching drop.
  EXPECT_EQ(phases(true, target), (TItems{{"tdDropPerm", &revoked}}));
  EXPECT_EQ(phases(false, source),
            (TItems{{"tdAlterPerm", &changed}, {"tdCreatePerm", &granted}}));
}

} // namespace
} // namespace orv::test
