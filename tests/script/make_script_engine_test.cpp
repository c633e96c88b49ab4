// The synchronisation engine: make-list order, the need list and the start of a run.

#include "script/make_script_engine.h"

#include "model/sqlserver/sql_security.h"
#include "script_fixture.h"
#include "test_dialect.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

/// A table whose script position a test chooses.
class TPlacedTable : public TBaseTable {
public:
  // Get_ObjectScriptPosition returns this as it stands, so a test can place a table below zero
  // too, as "early" does with -4.
  int Position = 20;
  int Get_ObjectScriptPosition() const override { return Position; }
};

// Members are destroyed in reverse order, so the engine in E goes before P, whose preferences and
// project it was given by address. Keep E declared after P.
struct TEngineFixture : ::testing::Test {
  TTestDialectScope Dialect;
  TProjectFixture P;
  std::unique_ptr<TTestEngine> E;
  std::vector<TResult> Start;
  void SetUp() override {
    E = std::make_unique<TTestEngine>(&P.Preferences);
    // P keeps ownership of the project and the engine gets a plain pointer. Tests that add
    // dependency rows later call SetProject again before they build the need list.
    E->SetProject(P.Project.get());
  }
  // The position is set once the table is already in the schema's list, which is early enough
  // because the engine first asks for it during PreparePrimary.
  TPlacedTable* Placed(TBaseSchema& Schema, const std::string& Name, int Position) {
    auto* table = AddTo<TPlacedTable>(Schema.Tables(), "dbo", Name);
    table->Position = Position;
    return table;
  }
  // Builds one selected row of the start list. The status is copied from R at this moment, so a
  // later change to R does not reach the row.
  void Add(TCompareResult* R, TObjectType Kind) {
    TResult t;
    t.Selected = true;
    t.CResult = R;
    t.Status = Ord(R->Status());
    t.TypeImgID = Ord(Kind);
    Start.push_back(t);
  }
  // Turns the make list into short texts that can be compared in one go. osAdded means the object
  // exists in the target alone and reads "drop"; every other status reads "create", which suits
  // the osDeleted rows used here but would also label a modified object that way.
  std::vector<std::string> MakeOrder() {
    std::vector<std::string> order;
    for (const auto& item : E->MakeList()) {
      const TCompareResult& r = *item->CompareResult;
      // A row to be dropped has no source object, so its name has to come from the target side.
      const auto* object = dynamic_cast<const TBaseObject*>(SourceOf(r) ? SourceOf(r) : TargetOf(r));
      order.push_back(std::string(item->Status == TObjectStatus::osAdded ? "drop " : "create ") +
                      object->GetName());
    }
    return order;
  }
};

// The expected order fits one ascending scale on which a drop counts with its position negated:
// drop seven is -7, create early is -4, drop three is -3 and create five is 5. The role drop
// stands outside that scale and comes last.
TEST_F(TEngineFixture, MakeListOrdersDropsCreatesThenRoleDrops) {
  TCompareResultGroup* tables = P.Group("Tables");
  TCompareResultGroup* roles = P.Group("Roles");
  auto* role = AddTo<TRole>(P.Target->Roles(), "", "reader");
  // The role goes into the start list first and must still come out last, so the order of the rows
  // cannot be what decides.
  Add(AddResult(*roles, nullptr, role, TObjectStatus::osAdded), TObjectType::otRole);
  Add(AddResult(*tables, nullptr, Placed(*P.Target, "three", 3), TObjectStatus::osAdded),
      TObjectType::otTable);
  Add(AddResult(*tables, Placed(*P.Source, "five", 5), nullptr, TObjectStatus::osDeleted),
      TObjectType::otTable);
  Add(AddResult(*tables, nullptr, Placed(*P.Target, "seven", 7), TObjectStatus::osAdded),
      TObjectType::otTable);
  // With -4 this create falls between the drops at -7 and -3, which shows that creates are not
  // simply put after all table drops.
  Add(AddResult(*tables, Placed(*P.Source, "early", -4), nullptr, TObjectStatus::osDeleted),
      TObjectType::otTable);
  // The engine receives the address of Start, so the vector has to stay alive and filled until
  // PreparePrimary has run.
  E->SetStartResultList(&Start);
  E->PreparePrimary();
  EXPECT_EQ(MakeOrder(), (std::vector<std::string>{"drop seven", "create early", "drop three",
                                                   "create five", "drop reader"}));
}

// SetStartResultList is deliberately not called. The run must stop with one fatal alert and leave
// the text already in the sections alone.
TEST_F(TEngineFixture, NoStartListRaisesNoScriptDataAndKeepsSections) {
  E->PreScript().Add("kept");
  E->PreparePrimary();
  // An assertion rather than an expectation, because the following checks index the first alert.
  ASSERT_EQ(E->Alerts()->Count(), 1);
  EXPECT_EQ(E->Alerts()->Items(0)->Header, "No script data defined");
  EXPECT_EQ(E->Alerts()->Items(0)->Msg, "Cannot generate script because there is no data to script");
  EXPECT_EQ(E->Alerts()->Items(0)->AlertType, TErrorState::esFatal);
  // The one line added before the run is still there; clearing the sections ahead of the check for
  // data would give 0.
  EXPECT_EQ(E->PreScript().Count(), 1);
}

// IDs link the objects: views 11 and 12 read table 10, and table 10 reads table 13. Table 10 is
// reached twice but listed once, and table 13 is left out because it is already selected.
TEST_F(TEngineFixture, NeedListMarksUnselectedDependenciesOnce) {
  TCompareResultGroup* tables = P.Group("Tables");
  TCompareResultGroup* views = P.Group("Views");
  TBaseTable* parent = AddTable(*P.Source, "dbo", "Parent", {{"id"}}, 10);
  auto* view = AddTo<TBaseView>(P.Source->Views(), "dbo", "V", 11);
  auto* view2 = AddTo<TBaseView>(P.Source->Views(), "dbo", "W", 12);
  // The final false leaves the table unselected, so it can enter the script through the dependency
  // rows alone.
  TCompareResult* needed = AddResult(*tables, parent, nullptr, TObjectStatus::osDeleted, false);
  AddResult(*views, view, nullptr, TObjectStatus::osDeleted, true);
  AddResult(*views, view2, nullptr, TObjectStatus::osDeleted, true);
  TCompareResult* selected = AddResult(*tables, AddTable(*P.Source, "dbo", "S", {{"a"}}, 13),
                                       nullptr, TObjectStatus::osDeleted, true);
  // Both views read the table; the table reads the selected one.
  for (auto [referencing, referenced] : {std::pair{11, 10}, std::pair{12, 10}, std::pair{10, 13}}) {
    // The row carries IDs and no names: ReferencingID is the object that needs the other,
    // ReferencedID the one it needs.
    auto row = std::make_unique<TDependency>();
    row->ReferencingID = referencing;
    row->ReferencedID = referenced;
    P.Source->ComplexDependencyList().Add(std::move(row));
  }
  E->SetProject(P.Project.get());
  E->CreateNeedList(*P.Results);
  ASSERT_EQ(E->NeedList().size(), 1u);
  EXPECT_EQ(E->NeedList()[0]->CompareResult, needed);
  EXPECT_TRUE(needed->ScriptSelected);
  EXPECT_EQ(needed->GenStatus(), TObjectStatus::osDeleted);
  // ScriptSelected marks what the engine brought in itself. A result that was selected from the
  // start keeps it false, even when another object depends on it.
  EXPECT_FALSE(selected->ScriptSelected);
}

// A new table in a schema the target lacks brings the schema along: the source's schema
// dependency rows name the schemas that the tables to be made live in.
TEST_F(TEngineFixture, NeedListBringsTheSchemaOfANewObject) {
  // The two rounds differ in the dependency row alone, so the table's owner name "sales" is shown
  // not to be enough to bring the schema. Each round has its own project and engine, so no mark
  // carries over.
  for (const bool with_row : {true, false}) {
    SCOPED_TRACE(with_row ? "schema row" : "no schema row");
    TProjectFixture project;
    TCompareResultGroup* schemas = project.Group("Schemas");
    TCompareResultGroup* tables = project.Group("Tables");
    TDBSchema schema;
    schema.SetName("sales");
    schema.SetID(5);
    TCompareResult* schema_result =
        AddResult(*schemas, &schema, nullptr, TObjectStatus::osDeleted, false);
    TBaseTable* table = AddTable(*project.Source, "sales", "T", {{"id"}}, 6);
    AddResult(*tables, table, nullptr, TObjectStatus::osDeleted, true);
    auto rows = std::make_unique<TBaseList>("Schema DependList", TDependency::StaticClass());
    if (with_row) {
      auto row = std::make_unique<TDependency>();
      row->ReferencingID = 6;
      row->ReferencingName = "sales.T";
      row->ReferencedID = 5;
      row->ReferencedName = "sales";
      row->DependType = TDepType::dtSchema;
      rows->Add(std::move(row));
    }
    // The list is handed over in both rounds, so the second one meets an empty list rather than
    // none. This comes before SetProject, so the engine is bound to a source that already has it.
    project.Source->SetSchemaDependList(std::move(rows));
    TTestEngine engine(&project.Preferences);
    engine.SetProject(project.Project.get());
    engine.CreateNeedList(*project.Results);
    EXPECT_EQ(schema_result->ScriptSelected, with_row);
    EXPECT_EQ(engine.NeedList().size(), with_row ? 1u : 0u);
  }
}

// What depends on a changed target table comes along when it changes too; what depends on it
// and stays the same does not.
TEST_F(TEngineFixture, NeedListBringsTheChangedDependantsOfAChangedTable) {
  TCompareResultGroup* tables = P.Group("Tables");
  TCompareResultGroup* views = P.Group("Views");
  TCompareResult* table = AddResult(*tables, AddTable(*P.Source, "dbo", "T", {{"id"}}, 1),
                                    AddTable(*P.Target, "dbo", "T", {{"id"}}, 1),
                                    TObjectStatus::osModified, true);
  // No compare runs here, so the flag for what changed has to be set by hand next to the
  // osModified status.
  table->ColumnModified = true;
  // Adds an unselected view to both sides under the same ID, with a row saying that it reads table
  // 1. Both views get the same row, which leaves their status and definition flag as the
  // difference the engine can act on.
  const auto view_result = [&](const char* Name, int32_t ID, TObjectStatus Status) {
    TCompareResult* result =
        AddResult(*views, AddTo<TBaseView>(P.Source->Views(), "dbo", Name, ID),
                  AddTo<TBaseView>(P.Target->Views(), "dbo", Name, ID), Status, false);
    result->DefinitionModified = Status == TObjectStatus::osModified;
    auto row = std::make_unique<TDependency>();
    row->ReferencingID = ID;
    row->ReferencedID = 1;
    // The row goes into the target's list and the source's stays empty, so the views can be found
    // only through what depends on the table in the target.
    P.Target->ComplexDependencyList().Add(std::move(row));
    return result;
  };
  TCompareResult* changed = view_result("Changed", 2, TObjectStatus::osModified);
  TCompareResult* same = view_result("Same", 3, TObjectStatus::osSame);
  E->SetProject(P.Project.get());
  E->CreateNeedList(*P.Results);
  EXPECT_TRUE(changed->ScriptSelected);
  EXPECT_EQ(changed->GenStatus(), TObjectStatus::osModified);
  EXPECT_FALSE(same->ScriptSelected);
  ASSERT_EQ(E->NeedList().size(), 1u);
  EXPECT_EQ(E->NeedList()[0]->CompareResult, changed);
}

// S (3) is selected and reads A (1), which brings A in. The manager then names B (2) as a
// dependent item of A, and B follows although no dependency row mentions it.
TEST_F(TEngineFixture, ClosureFollowsTheManagersDependentItems) {
  TCompareResultGroup* tables = P.Group("Tables");
  TCompareResult* ra = AddResult(*tables, AddTable(*P.Source, "dbo", "A", {{"id"}}, 1), nullptr,
                                 TObjectStatus::osDeleted, false);
  TCompareResult* rb = AddResult(*tables, AddTable(*P.Source, "dbo", "B", {{"id"}}, 2), nullptr,
                                 TObjectStatus::osDeleted, false);
  AddResult(*tables, AddTable(*P.Source, "dbo", "S", {{"id"}}, 3), nullptr,
            TObjectStatus::osDeleted, true);
  auto row = std::make_unique<TDependency>();
  row->ReferencingID = 3;
  row->ReferencedID = 1;
  P.Source->ComplexDependencyList().Add(std::move(row));
  E->SetProject(P.Project.get());
  // Keys and values are IDs written as text. Item "1" also names itself, and the list must still
  // end with two entries rather than repeat A.
  E->Manager()->DependentIDs["1"] = {"2", "1"};
  E->CreateNeedList(*P.Results);
  ASSERT_EQ(E->NeedList().size(), 2u);
  EXPECT_EQ(E->NeedList()[0]->CompareResult, ra);
  EXPECT_EQ(E->NeedList()[1]->CompareResult, rb);
  EXPECT_TRUE(E->NeedList()[0]->Expanded);
}

TEST_F(TEngineFixture, AzureTargetWarnsAboutTablesWithoutClusteredIndex) {
  // Overriding the level is the one difference from a plain target schema.
  struct TAzureSchema : TBaseSchema {
    int SchemaLevel() const override { return 2006; }
  };
  TProjectFixture azure;
  // The target is replaced before the engine is bound, so that SetProject picks up this schema.
  azure.Project->SetTargetSchema(std::make_unique<TAzureSchema>(), false);
  TTestEngine engine(&azure.Preferences);
  engine.SetProject(azure.Project.get());
  TCompareResultGroup* tables = azure.Group("Tables");
  // The table gets a column but no index or key, which is the condition the warning is about.
  TBaseTable* heap = AddTable(*azure.Source, "dbo", "Heap", {{"a"}});
  std::vector<TResult> start(1);
  start[0].Selected = true;
  start[0].CResult = AddResult(*tables, heap, nullptr, TObjectStatus::osDeleted);
  start[0].Status = Ord(TObjectStatus::osDeleted);
  engine.SetStartResultList(&start);
  engine.PreparePrimary();
  ASSERT_EQ(engine.Alerts()->Count(), 1);
  EXPECT_EQ(engine.Alerts()->Items(0)->Header, "No Clustered index (Primary Key) on table");
}

TEST_F(TEngineFixture, RebindingForgetsThePreviousProjectsSchemas) {
  // Confirms that SetUp really bound the target; without this the null checks below would prove
  // nothing.
  ASSERT_EQ(E->TargetDepList(), &P.Target->ComplexDependencyList());
  // The next project has no target, then there is no project: nothing of the first (whose
  // schemas die with it) may stay bound.
  TProjectFixture other;
  (void)other.Project->ReleaseTargetSchema();
  E->SetProject(other.Project.get());
  EXPECT_EQ(E->SourceDepList(), &other.Source->ComplexDependencyList());
  EXPECT_EQ(E->TargetSchema(), nullptr);
  EXPECT_EQ(E->TargetDepList(), nullptr);
  // The engine in E outlives the local project, so this also unbinds it before that project is
  // destroyed.
  E->SetProject(nullptr);
  EXPECT_EQ(E->SourceSchema(), nullptr);
  EXPECT_EQ(E->SourceDepList(), nullptr);
  EXPECT_EQ(E->TargetDepList(), nullptr);
}

} // namespace
} // namespace orv::test
