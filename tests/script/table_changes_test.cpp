// Decisions for a changed table: renames mapped automatically, drops and adds, rebuilds.

#include "model/sqlserver/sql_column.h"
#include "script/make_script_engine.h"
#include "script/recreate_check.h"

#include "model/constraint_col.h"
#include "model/extended_property.h"
#include "model/trigger.h"
#include "script_fixture.h"
#include "support/changed_list.h"
#include "test_dialect.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

using D = TDescription;
using S = TObjectStatus;

// One changed table as a compare would leave it: Order pairs its columns by position, Names pairs
// the same columns by name, and the engine reads both. In the results osDeleted marks what only
// the source has, so the script creates it, and osAdded what only the target has, so it is
// dropped. Src and Tgt must point to the tables under test before Protected is called.
struct TTableChangeFixture : ::testing::Test {
  TTestDialectScope Dialect;
  TProjectFixture P;
  std::unique_ptr<TTestEngine> E;
  TBaseTable* Src = nullptr;
  TBaseTable* Tgt = nullptr;
  TCompareResult Table;
  TCompareResultGroup* Order = nullptr;
  TCompareResultGroup* Names = nullptr;

  // The engine gets a pointer to the preferences, so an option a test sets later still counts. The
  // two column groups are created once here; a test that runs several passes has to clear their
  // results itself, or the second pass would read the rows of the first.
  void SetUp() override {
    E = std::make_unique<TTestEngine>(&P.Preferences);
    E->SetProject(P.Project.get());
    Table.SetStatus(S::osModified);
    Table.ColumnModified = true;
    Order = AddGroup(Table.Properties(), "Columns", false);
    Names = AddGroup(Table.Properties(), "Columns", true);
  }
  /// Source Id, CustomerName against target Id, CustName, paired by position and by name.
  void RenamePair(int32_t SourceSize = 20) {
    // With the default size of 20 the second columns differ in name alone; a size of 10 makes the
    // source column smaller than the target's varchar(20).
    Src = AddTable(*P.Source, "dbo", "T", {{"Id"}, {"CustomerName", "varchar", SourceSize}});
    Tgt = AddTable(*P.Target, "dbo", "T", {{"Id"}, {"CustName", "varchar", 20}});
    Table.SetSource(Src);
    Table.SetTarget(Tgt);
    AddResult(*Order, Col(*Src, 0), Col(*Tgt, 0), S::osSame);
    // By position the renamed column is one modified pair, by name it is two one-sided results.
    // This disagreement between the lists is what makes it a candidate for a rename.
    AddResult(*Order, Col(*Src, 1), Col(*Tgt, 1), S::osModified, true, "ColName,");
    AddResult(*Names, Col(*Src, 0), Col(*Tgt, 0), S::osSame);
    AddResult(*Names, Col(*Src, 1), nullptr, S::osDeleted);
    AddResult(*Names, nullptr, Col(*Tgt, 1), S::osAdded);
  }
  // Writes each registered step as drop action/create action in list order, so a test pins the
  // sequence too. tdNone fills the side a step does not use. The cast needs a list that holds
  // nothing but TDependItem.
  std::vector<std::string> Steps() {
    std::vector<std::string> steps;
    for (TObject* object : E->DependentList()) {
      const auto* item = static_cast<const TDependItem*>(object);
      steps.push_back(DescriptionToText(item->DropAction) + "/" +
                      DescriptionToText(item->CreateAction));
    }
    return steps;
  }
  // Steps shows the table as a whole; the single columns behind such a step are read here, from
  // the protected list of the drop or create sorter. Drops are looked up under Tgt and named after
  // the target object, creates under Src and the source object.
  std::vector<std::string> Protected(bool Drop) {
    std::vector<std::string> items;
    TDependSorter2* sorter = Drop ? E->Scripter()->DependSortDrop() : E->Scripter()->DependSortCreate();
    for (TDependItem* item : sorter->ProtectedList(Drop, Drop ? static_cast<TObject*>(Tgt)
                                                              : static_cast<TObject*>(Src)))
      items.push_back(DescriptionToText(Drop ? item->DropAction : item->CreateAction) + ":" +
                      (Drop ? item->TgtDepend : item->SrcDepend)->DisplayName());
    return items;
  }
};

// A mapped rename leaves no drop step: the column is one tdAlterColumn item under its new name,
// and both columns record the other's name in ReverseName.
TEST_F(TTableChangeFixture, RenameIsMappedAutomatically) {
  P.Script().AllowAutoMap = true;
  RenamePair();
  bool recreate = false;
  E->ScriptModifiedTable(Table, recreate, false);
  EXPECT_FALSE(recreate);
  EXPECT_EQ(Steps(), (std::vector<std::string>{"tdNone/tdUpdateTableCreates"}));
  EXPECT_EQ(Protected(false), (std::vector<std::string>{"tdAlterColumn:CustomerName"}));
  ASSERT_EQ(E->Alerts()->Count(), 1);
  EXPECT_EQ(E->Alerts()->Items(0)->Msg,
            "Column CustomerName in dbo.T was automatically mapped to CustName and will be "
            "renamed");
  EXPECT_TRUE(Col(*Src, 1)->IsSchemaMapped);
  EXPECT_EQ(Col(*Src, 1)->ReverseName(), "CustName");
  EXPECT_EQ(Col(*Tgt, 1)->ReverseName(), "CustomerName");
  EXPECT_TRUE(Src->IsSchemaMapped);
}

// The pair of the rename test with mapping off. The drops form a step of their own ahead of the
// creates, so the table has two entries here instead of one.
TEST_F(TTableChangeFixture, WithoutAutoMapTheColumnIsDroppedAndAdded) {
  P.Script().AllowAutoMap = false;
  RenamePair();
  bool recreate = false;
  E->ScriptModifiedTable(Table, recreate, false);
  EXPECT_FALSE(recreate);
  EXPECT_EQ(Steps(), (std::vector<std::string>{"tdUpdateTableDrops/tdNone",
                                               "tdNone/tdUpdateTableCreates"}));
  EXPECT_EQ(Protected(true), (std::vector<std::string>{"tdDropColumn:CustName"}));
  EXPECT_EQ(Protected(false), (std::vector<std::string>{"tdCreateColumn:CustomerName"}));
  // The comparison results keep their status: the drop and the add are copies.
  for (TObject* object : Names->Results())
    EXPECT_NE(static_cast<TCompareResult*>(object)->Status(), S::osModified);
  EXPECT_EQ(static_cast<TCompareResult*>(Order->Results()[1])->Status(), S::osModified);
}

TEST_F(TTableChangeFixture, SmallerRenamedColumnRebuildsUnlessForced) {
  P.Script().AllowAutoMap = true;
  // Source varchar(10) against target varchar(20): the type would allow the rename, but longer
  // values no longer fit, so the column is marked and the whole table rebuilt.
  RenamePair(10);
  bool recreate = false;
  E->ScriptModifiedTable(Table, recreate, false);
  EXPECT_TRUE(recreate);
  EXPECT_EQ(Steps().back(), "tdNone/tdRecreateTable");
  EXPECT_TRUE(Col(*Src, 1)->IsRecreate);
}

// A renamed column whose type changed too cannot be renamed in place: the table is rebuilt.
TEST_F(TTableChangeFixture, RenamedColumnOfAnotherTypeRebuildsTheTable) {
  P.Script().AllowAutoMap = true;
  // The same size on both sides: only the type tells them apart.
  Src = AddTable(*P.Source, "dbo", "T", {{"Id"}, {"CustomerName", "int", 4}});
  Tgt = AddTable(*P.Target, "dbo", "T", {{"Id"}, {"CustName", "varchar", 4}});
  Table.SetSource(Src);
  Table.SetTarget(Tgt);
  AddResult(*Order, Col(*Src, 0), Col(*Tgt, 0), S::osSame);
  AddResult(*Order, Col(*Src, 1), Col(*Tgt, 1), S::osModified, true, "ColName,DataType,");
  AddResult(*Names, Col(*Src, 0), Col(*Tgt, 0), S::osSame);
  AddResult(*Names, Col(*Src, 1), nullptr, S::osDeleted);
  AddResult(*Names, nullptr, Col(*Tgt, 1), S::osAdded);
  bool recreate = false;
  E->ScriptModifiedTable(Table, recreate, false);
  EXPECT_TRUE(recreate);
  EXPECT_EQ(Steps().back(), "tdNone/tdRecreateTable");
  EXPECT_TRUE(Col(*Src, 1)->IsRecreate);
  // The rebuild does not cancel the mapping: the table still counts as mapped although no rename
  // in place is scripted.
  EXPECT_TRUE(Src->IsSchemaMapped);
}

// A column whose precision or scale shrinks is altered with a fatal warning that data may be
// lost; the check after a compare gives the same warnings and registers nothing.
TEST_F(TTableChangeFixture, SmallerPrecisionOrScaleWarnsAsFatal) {
  for (const bool check_only : {false, true}) {
    SCOPED_TRACE(check_only ? "check after compare" : "script");
    // One engine serves both passes, so the alerts start afresh and the steps already registered
    // are counted first. Otherwise the check pass would find the warnings and steps of the script
    // pass and take them for its own.
    E->CreateAlerts();
    const int steps_before = E->DependentList().Count();
    TBaseTable* source = AddTable(*P.Source, "dbo", "T", {{"Id"}, {"Amount", "decimal", 9}});
    TBaseTable* target = AddTable(*P.Target, "dbo", "T", {{"Id"}, {"Amount", "decimal", 9}});
    // decimal(12,4) becomes decimal(10,2). The size is 9 on both sides, so precision and scale are
    // the differences, and each has to give its own warning.
    Col(*source, 1)->Precision = 10;
    Col(*source, 1)->Scale = 2;
    Col(*target, 1)->Precision = 12;
    Col(*target, 1)->Scale = 4;
    TCompareResult table;
    table.SetStatus(S::osModified);
    table.ColumnModified = true;
    table.SetSource(source);
    table.SetTarget(target);
    for (const bool by_name : {false, true}) {
      TCompareResultGroup* columns = AddGroup(table.Properties(), "Columns", by_name);
      AddResult(*columns, Col(*source, 0), Col(*target, 0), S::osSame);
      AddResult(*columns, Col(*source, 1), Col(*target, 1), S::osModified, true,
                "Precision,Scale,");
    }
    bool recreate = false;
    E->ScriptModifiedTable(table, recreate, check_only);
    EXPECT_FALSE(recreate);
    std::vector<std::string> told;
    for (int alert_idx = 0; alert_idx < E->Alerts()->Count(); ++alert_idx) {
      const TAlertListItem& alert = *E->Alerts()->Items(alert_idx);
      // The header is matched exactly, trailing blank included. Other alerts are passed over, so
      // the test fixes the two fatal warnings and their order and nothing else.
      if (alert.Header == "Change of size " && alert.AlertType == TErrorState::esFatal)
        told.push_back(alert.Msg);
    }
    EXPECT_EQ(told, (std::vector<std::string>{
                        "Altering dbo.T changes precision for column \"Amount\". Data may be "
                        "lost and/or the script may fail.",
                        "Altering dbo.T changes scale for column \"Amount\". Data may be lost "
                        "and/or the script may fail."}));
    EXPECT_EQ(E->DependentList().Count() > steps_before, !check_only);
  }
}

// Pins how one position pair is judged. The return value is true for a one-sided pair, for a
// rename that also changes the type, and for a column that becomes computed. The flag not_tgt is
// set for the plain rename alone, and recreate asks for a table rebuild.
TEST_F(TTableChangeFixture, CompleteColumnChangeOfAPositionPair) {
  struct TCase {
    const char* Name;
    TColSpec Source;
    TColSpec Target;
    // SourceOnly passes null as the target column and TargetOnly null as the source column, so the
    // spec on that side builds a table but never reaches the call.
    bool SourceOnly, TargetOnly;
    bool Answer, NotTgt, Recreate;
    const char* Alert;
  };
  // Nullability decides when a renamed column also changes type: as a nullable bigint, b can
  // simply be added, but NOT NULL without a default has no value for existing rows and needs a
  // rebuild. That case explains itself in an alert, while the new NOT NULL column rebuilds
  // silently.
  const TCase cases[] = {
      {"new not null column", {"b", "int", 4, false}, {"b"}, true, false, true, false, true, ""},
      {"new nullable column", {"b"}, {"b"}, true, false, true, false, false, ""},
      {"dropped column", {"b"}, {"b"}, false, true, true, false, false, ""},
      {"renamed, same type and size", {"b"}, {"a"}, false, false, false, true, false, ""},
      {"renamed to another type, nullable", {"b", "bigint", 8}, {"a"}, false, false, true, false,
       false, ""},
      {"renamed to another type, not null", {"b", "bigint", 8, false}, {"a"}, false, false, true,
       false, true, "Recreating dbo.T, \"b\" has no default value and is not null."},
      {"same name, other base type", {"b", "bigint", 8}, {"b"}, false, false, false, false, true,
       ""},
      {"same name, becomes computed", {"b", "int", 4, true, "", true}, {"b"}, false, false, true,
       false, true, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    E->CreateAlerts();
    TBaseTable* source = AddTable(*P.Source, "dbo", "T", {c.Source});
    TBaseTable* target = AddTable(*P.Target, "dbo", "T", {c.Target});
    bool not_tgt = false;
    bool recreate = false;
    EXPECT_EQ(E->Table_CheckForCompleteColChange(c.TargetOnly ? nullptr : Col(*source, 0),
                                                 c.SourceOnly ? nullptr : Col(*target, 0),
                                                 not_tgt, recreate, false),
              c.Answer);
    EXPECT_EQ(not_tgt, c.NotTgt);
    EXPECT_EQ(recreate, c.Recreate);
    if (*c.Alert) {
      ASSERT_EQ(E->Alerts()->Count(), 1);
      EXPECT_EQ(E->Alerts()->Items(0)->Header, "Recreate");
      EXPECT_EQ(E->Alerts()->Items(0)->Msg, c.Alert);
    } else {
      EXPECT_EQ(E->Alerts()->Count(), 0);
    }
  }
}

// Feeds single column results to the rebuild test. A changed type alone does not ask for a rebuild
// here; for int to bigint under one name, Table_CheckForCompleteColChange does, so the two answers
// belong together.
TEST_F(TTableChangeFixture, RecreateTests) {
  struct TCase {
    const char* Name;
    TColSpec Source;
    TColSpec Target;
    S Status;
    bool Recreate;
    const char* Alert;
  };
  // NULL to NOT NULL rebuilds with or without a default, but with default 0 the text no longer
  // warns that NULL values will fail. A timestamp column rebuilds on either change of nullability,
  // since SQL Server cannot alter one; when it becomes NOT NULL, the general Not Null message is
  // the one given.
  const TCase cases[] = {
      {"becomes not null", {"c", "int", 4, false}, {"c", "int", 4, true}, S::osModified, true,
       "Column c in dbo.T is now Not Null requiring a Table Create. Any NULL values from target "
       "will fail."},
      {"becomes not null with default", {"c", "int", 4, false, "0"}, {"c", "int", 4, true},
       S::osModified, true, "Column c in dbo.T is now Not Null forcing a Table Create."},
      {"new not null column", {"c", "int", 4, false}, {"c"}, S::osDeleted, true, ""},
      {"new nullable column", {"c"}, {"c"}, S::osDeleted, false, ""},
      {"type change", {"c", "bigint"}, {"c"}, S::osModified, false, ""},
      {"timestamp becomes nullable", {"c", "timestamp", 8, true}, {"c", "timestamp", 8, false},
       S::osModified, true, "Timestamp Column c in dbo.T is has changed forcing a Table Create."},
      {"timestamp becomes not null", {"c", "timestamp", 8, false}, {"c", "timestamp", 8, true},
       S::osModified, true,
       "Column c in dbo.T is now Not Null requiring a Table Create. Any NULL values from target "
       "will fail."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    E->CreateAlerts();
    TBaseTable* s = AddTable(*P.Source, "dbo", "T", {c.Source});
    TBaseTable* t = AddTable(*P.Target, "dbo", "T", {c.Target});
    TCompareResult r;
    r.SetStatus(c.Status);
    r.SetSource(Col(*s, 0));
    r.SetTarget(c.Status == S::osDeleted ? nullptr : Col(*t, 0));
    EXPECT_EQ(E->Table_RecreateTest(&r, "", false), c.Recreate);
    if (*c.Alert) {
      ASSERT_EQ(E->Alerts()->Count(), 1);
      EXPECT_EQ(E->Alerts()->Items(0)->Msg, c.Alert);
    } else {
      EXPECT_EQ(E->Alerts()->Count(), 0);
    }
  }
  // Set after the loop, whose cases expect rebuilds. The new NOT NULL column that answered true
  // there now answers false.
  P.Script().ForceAlterColumn = true;
  TBaseTable* s = AddTable(*P.Source, "dbo", "T", {{"c", "int", 4, false}});
  TCompareResult added;
  added.SetStatus(S::osDeleted);
  added.SetSource(Col(*s, 0));
  EXPECT_FALSE(E->Table_RecreateTest(&added, "", false));
}

// A converted identity reads "(1,1)", the SQL Server catalog's "(1, 1)": the same seed and step.
TEST_F(TTableChangeFixture, IdentitySpacingAloneRebuildsNothing) {
  P.Table().IgnoreIdentitySettings = false;
  struct TCase {
    const char* Name;
    const char* Target;
    bool Recreate;
  };
  const TCase cases[] = {
      {"spaced otherwise", "(1, 1)", false},
      {"written alike", "(1,1)", false},
      {"another seed", "(5, 1)", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBaseTable* s = AddTable(*P.Source, "dbo", "T", {{"c"}});
    TBaseTable* t = AddTable(*P.Target, "dbo", "T", {{"c"}});
    Col(*s, 0)->IdentitySettings = "(1,1)";
    Col(*t, 0)->IdentitySettings = c.Target;
    // Both columns are identities, so the settings text is what differs. Against the source's
    // (1,1), the target's (1, 1) must count as equal and (5, 1) must not.
    Col(*s, 0)->Identity = Col(*t, 0)->Identity = true;
    TCompareResult r;
    r.SetStatus(S::osModified);
    r.SetSource(Col(*s, 0));
    r.SetTarget(Col(*t, 0));
    EXPECT_EQ(E->Table_RecreateTest(&r, "", false), c.Recreate);
  }
}

// With the column order to be kept, the pair is not altered in place: no tdUpdateTable step may
// stand beside tdRecreateTable. The return value and the recreate flag both report the rebuild.
TEST_F(TTableChangeFixture, PreservedColumnOrderRebuildsAndDropsEarlierSteps) {
  P.Table().PreserveColumnOrder = true;
  RenamePair();
  // Marks the border of what a rebuild may discard: this step was registered before
  // ScriptModifiedTable began, so it has to survive, although it belongs to the same source table.
  E->Scripter()->NewCreateScript(Src, nullptr, D::tdCreateTrigger); // before the table started
  bool recreate = false;
  EXPECT_TRUE(E->ScriptModifiedTable(Table, recreate, false));
  EXPECT_TRUE(recreate);
  EXPECT_EQ(Steps(), (std::vector<std::string>{"tdNone/tdCreateTrigger",
                                               "tdNone/tdRecreateTable"}));
}

// With mapping off, A would be dropped and X added. SQL Server does not let a table lose its last
// column, so a separate drop step ahead of the add could not run.
TEST_F(TTableChangeFixture, DroppingEveryColumnRebuilds) {
  P.Script().AllowAutoMap = false;
  Src = AddTable(*P.Source, "dbo", "T", {{"X"}});
  Tgt = AddTable(*P.Target, "dbo", "T", {{"A"}});
  Table.SetSource(Src);
  Table.SetTarget(Tgt);
  AddResult(*Order, Col(*Src, 0), Col(*Tgt, 0), S::osModified, true, "ColName,");
  AddResult(*Names, Col(*Src, 0), nullptr, S::osDeleted);
  AddResult(*Names, nullptr, Col(*Tgt, 0), S::osAdded);
  bool recreate = false;
  E->ScriptModifiedTable(Table, recreate, false);
  EXPECT_TRUE(recreate);
  EXPECT_EQ(E->Alerts()->Items(0)->Msg,
            "All columns in Target Table dbo.T are to be dropped or modified.");
}

// The sub-items of a changed table other than its columns: a trigger or property only in the
// target is dropped, one only in the source created, a trigger whose text changed dropped and
// created again, one that was only switched on or off enabled in place.
TEST_F(TTableChangeFixture, TriggersAndPropertiesOfAChangedTable) {
  Src = AddTable(*P.Source, "dbo", "T", {{"Id"}});
  Tgt = AddTable(*P.Target, "dbo", "T", {{"Id"}});
  Table.SetSource(Src);
  Table.SetTarget(Tgt);
  AddResult(*Order, Col(*Src, 0), Col(*Tgt, 0), S::osSame);
  AddResult(*Names, Col(*Src, 0), Col(*Tgt, 0), S::osSame);
  const auto trigger = [](const char* Name) {
    auto made = std::make_unique<TTrigger>();
    made->SetName(Name);
    made->SetOwner("dbo");
    return made;
  };
  // The test keeps ownership while the results take raw pointers, so the triggers must outlive the
  // scripting. The edited and switched ones need an object for each side.
  auto gone = trigger("tr_gone"), fresh = trigger("tr_new"), edited_s = trigger("tr_edit"),
       edited_t = trigger("tr_edit"), switched_s = trigger("tr_switch"),
       switched_t = trigger("tr_switch");
  TExtendedProperty old_prop;
  old_prop.PropName = "note";
  TCompareResultGroup* triggers = AddGroup(Table.Properties(), "Triggers");
  AddResult(*triggers, nullptr, gone.get(), S::osAdded);
  AddResult(*triggers, fresh.get(), nullptr, S::osDeleted);
  // DefinitionModified separates this pair from the next: a changed text means drop and create,
  // while a pair whose listed difference is Enabled keeps its trigger and is switched in place.
  AddResult(*triggers, edited_s.get(), edited_t.get(), S::osModified)->DefinitionModified = true;
  AddResult(*triggers, switched_s.get(), switched_t.get(), S::osModified, true, "Enabled,");
  TCompareResultGroup* properties = AddGroup(Table.Properties(), "Properties");
  AddResult(*properties, nullptr, &old_prop, S::osAdded);
  bool recreate = false;
  E->ScriptModifiedTable(Table, recreate, false);
  EXPECT_FALSE(recreate);
  // The steps follow the results: tr_gone, tr_new, two for tr_edit, one for tr_switch, then the
  // property. The drop of tr_edit must precede its create because the name is the same.
  EXPECT_EQ(Steps(), (std::vector<std::string>{"tdDropTrigger/tdNone", "tdNone/tdCreateTrigger",
                                               "tdDropTrigger/tdNone", "tdNone/tdCreateTrigger",
                                               "tdNone/" + DescriptionToText(D::tdEnableTrigger),
                                               "tdDropProperty/tdNone"}));
}

// Columns that only moved are paired through the name list, not renamed into each other: an
// unchanged pair writes nothing, a changed one is altered under its own name.
TEST_F(TTableChangeFixture, MovedColumnsArePairedByName) {
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "moved and changed" : "moved only");
    // A new engine gives each pass an empty step list and no alerts, but the groups belong to the
    // fixture and have to be cleared by hand.
    E = std::make_unique<TTestEngine>(&P.Preferences);
    E->SetProject(P.Project.get());
    Order->Results().Clear();
    Names->Results().Clear();
    // Mapping is on to make the test strict: by position A meets B and B meets A, which taken
    // alone looks like two renames.
    P.Script().AllowAutoMap = true;
    Src = AddTable(*P.Source, "dbo", changed ? "M2" : "M1", {{"Id"}, {"A"}, {"B"}});
    Tgt = AddTable(*P.Target, "dbo", changed ? "M2" : "M1", {{"Id"}, {"B"}, {"A"}});
    Table.SetSource(Src);
    Table.SetTarget(Tgt);
    AddResult(*Order, Col(*Src, 0), Col(*Tgt, 0), S::osSame);
    AddResult(*Order, Col(*Src, 1), Col(*Tgt, 1), S::osModified, true, "ColName,");
    AddResult(*Order, Col(*Src, 2), Col(*Tgt, 2), S::osModified, true, "ColName,");
    AddResult(*Names, Col(*Src, 0), Col(*Tgt, 0), S::osSame);
    AddResult(*Names, Col(*Src, 1), Col(*Tgt, 2), S::osSame);
    if (changed)
      AddResult(*Names, Col(*Src, 2), Col(*Tgt, 1), S::osModified, true, "Nullable,");
    else
      AddResult(*Names, Col(*Src, 2), Col(*Tgt, 1), S::osSame);
    bool recreate = false;
    E->ScriptModifiedTable(Table, recreate, false);
    EXPECT_FALSE(recreate);
    // A rename would leave a notice, so the empty alert list and the unmapped A show that the name
    // list won.
    EXPECT_EQ(E->Alerts()->Count(), 0);
    EXPECT_FALSE(Col(*Src, 1)->IsSchemaMapped);
    EXPECT_EQ(Protected(false), changed ? std::vector<std::string>{"tdAlterColumn:B"}
                                        : std::vector<std::string>{});
    EXPECT_EQ(Protected(true), std::vector<std::string>{});
  }
}

// A source column the name list left unpaired although the target table has a column of its
// name cannot be renamed onto another column: the table is rebuilt.
TEST_F(TTableChangeFixture, UnpairedSourceNameInTheTargetRebuilds) {
  P.Script().AllowAutoMap = true;
  Src = AddTable(*P.Source, "dbo", "T", {{"Id"}, {"A"}});
  // The target holds both X and A. By position source A meets X, but renaming X to A would clash
  // with the A already there, even with mapping on.
  Tgt = AddTable(*P.Target, "dbo", "T", {{"Id"}, {"X"}, {"A"}});
  Table.SetSource(Src);
  Table.SetTarget(Tgt);
  AddResult(*Order, Col(*Src, 0), Col(*Tgt, 0), S::osSame);
  AddResult(*Order, Col(*Src, 1), Col(*Tgt, 1), S::osModified, true, "ColName,");
  AddResult(*Order, nullptr, Col(*Tgt, 2), S::osAdded);
  AddResult(*Names, Col(*Src, 0), Col(*Tgt, 0), S::osSame);
  // A is listed once as source only and once as target only instead of as a pair; this
  // contradiction is what forces the rebuild.
  AddResult(*Names, Col(*Src, 1), nullptr, S::osDeleted);
  AddResult(*Names, nullptr, Col(*Tgt, 1), S::osAdded);
  AddResult(*Names, nullptr, Col(*Tgt, 2), S::osAdded);
  bool recreate = false;
  E->ScriptModifiedTable(Table, recreate, false);
  EXPECT_TRUE(recreate);
  EXPECT_EQ(Steps().back(), "tdNone/tdRecreateTable");
  EXPECT_FALSE(Col(*Src, 1)->IsSchemaMapped);
}

// Order A-C, B-A against a name list pairing A-A and B-C (a mapped rename): at the position of
// A, already paired by name, the name list's partner of C has another name, so C is dropped;
// B is added, or with auto mapping renamed from C.
TEST_F(TTableChangeFixture, NamePairOfAnotherNameAtAPairedPositionDropsTheTarget) {
  for (const bool automap : {false, true}) {
    SCOPED_TRACE(automap ? "auto mapped" : "not auto mapped");
    E = std::make_unique<TTestEngine>(&P.Preferences);
    E->SetProject(P.Project.get());
    Order->Results().Clear();
    Names->Results().Clear();
    P.Script().AllowAutoMap = automap;
    const std::string name = automap ? "N2" : "N1";
    Src = AddTable(*P.Source, "dbo", name, {{"Id"}, {"A"}, {"B"}});
    Tgt = AddTable(*P.Target, "dbo", name, {{"Id"}, {"C"}, {"A"}});
    Table.SetSource(Src);
    Table.SetTarget(Tgt);
    AddResult(*Order, Col(*Src, 0), Col(*Tgt, 0), S::osSame);
    // Position 1 holds A against C, position 2 holds B against A. Both look like renames, yet A
    // has its partner in the name list, which leaves C and B to be settled.
    AddResult(*Order, Col(*Src, 1), Col(*Tgt, 1), S::osModified, true, "ColName,");
    AddResult(*Order, Col(*Src, 2), Col(*Tgt, 2), S::osModified, true, "ColName,");
    AddResult(*Names, Col(*Src, 0), Col(*Tgt, 0), S::osSame);
    AddResult(*Names, Col(*Src, 1), Col(*Tgt, 2), S::osSame);
    AddResult(*Names, Col(*Src, 2), Col(*Tgt, 1), S::osModified, true, "ColName,");
    bool recreate = false;
    E->ScriptModifiedTable(Table, recreate, false);
    EXPECT_FALSE(recreate);
    // With mapping, C lives on as B through one alter and no drop. Without it, C goes, B comes,
    // and no notice appears because nothing was renamed.
    if (automap) {
      EXPECT_EQ(Protected(true), std::vector<std::string>{});
      EXPECT_EQ(Protected(false), std::vector<std::string>{"tdAlterColumn:B"});
      ASSERT_EQ(E->Alerts()->Count(), 1);
      EXPECT_EQ(E->Alerts()->Items(0)->Msg,
                "Column B in dbo.N2 was automatically mapped to C and will be renamed");
    } else {
      EXPECT_EQ(Protected(true), std::vector<std::string>{"tdDropColumn:C"});
      EXPECT_EQ(Protected(false), std::vector<std::string>{"tdCreateColumn:B"});
      EXPECT_EQ(E->Alerts()->Count(), 0);
    }
  }
}

// Order B-A, A-Y against a name list pairing A-A, with B only in the source and Y only in the
// target: A-Y is no rename, since A is already paired by name, so Y is dropped without the
// rename test, whose type mismatch (A varchar, Y int) would rebuild the table. B is added, or
// with auto mapping renamed from Y, which has its type.
TEST_F(TTableChangeFixture, TargetOnlyColumnAtAPairedSourceIsDroppedWithoutARenameTest) {
  for (const bool automap : {false, true}) {
    SCOPED_TRACE(automap ? "auto mapped" : "not auto mapped");
    E = std::make_unique<TTestEngine>(&P.Preferences);
    E->SetProject(P.Project.get());
    Order->Results().Clear();
    Names->Results().Clear();
    P.Script().AllowAutoMap = automap;
    const std::string name = automap ? "Y2" : "Y1";
    // A is varchar(20) on both sides, while B and Y share the default type. So Y can be renamed to
    // B, but a test of A against Y would find two different types.
    Src = AddTable(*P.Source, "dbo", name, {{"Id"}, {"B"}, {"A", "varchar", 20}});
    Tgt = AddTable(*P.Target, "dbo", name, {{"Id"}, {"A", "varchar", 20}, {"Y"}});
    Table.SetSource(Src);
    Table.SetTarget(Tgt);
    AddResult(*Order, Col(*Src, 0), Col(*Tgt, 0), S::osSame);
    AddResult(*Order, Col(*Src, 1), Col(*Tgt, 1), S::osModified, true, "ColName,DataType,");
    AddResult(*Order, Col(*Src, 2), Col(*Tgt, 2), S::osModified, true, "ColName,DataType,");
    AddResult(*Names, Col(*Src, 0), Col(*Tgt, 0), S::osSame);
    AddResult(*Names, Col(*Src, 2), Col(*Tgt, 1), S::osSame);
    AddResult(*Names, Col(*Src, 1), nullptr, S::osDeleted);
    AddResult(*Names, nullptr, Col(*Tgt, 2), S::osAdded);
    bool recreate = false;
    E->ScriptModifiedTable(Table, recreate, false);
    EXPECT_FALSE(recreate);
    // Index 2 is A, and a mark on it would show that it was tested against Y after all. The loop
    // then looks for a rebuild step anywhere in the list, not just at its end.
    EXPECT_FALSE(Col(*Src, 2)->IsRecreate);
    for (const std::string& step : Steps())
      EXPECT_NE(step, "tdNone/tdRecreateTable");
    if (automap) {
      EXPECT_EQ(Protected(true), std::vector<std::string>{});
      EXPECT_EQ(Protected(false), std::vector<std::string>{"tdAlterColumn:B"});
      ASSERT_EQ(E->Alerts()->Count(), 1);
      EXPECT_EQ(E->Alerts()->Items(0)->Msg,
                "Column B in dbo.Y2 was automatically mapped to Y and will be renamed");
    } else {
      EXPECT_EQ(Protected(true), std::vector<std::string>{"tdDropColumn:Y"});
      EXPECT_EQ(Protected(false), std::vector<std::string>{"tdCreateColumn:B"});
      EXPECT_EQ(E->Alerts()->Count(), 0);
    }
  }
}

// The rename notice of a column that belongs to no table names the two columns alone.
TEST_F(TTableChangeFixture, RenameNoticeOfAColumnWithoutTable) {
  P.Script().AllowAutoMap = true;
  RenamePair();
  // The notice usually places the column with "in dbo.T". With a null table that part has to be
  // left out of the text and the pointer not followed.
  Col(*Src, 1)->InTable = nullptr;
  bool recreate = false;
  E->ScriptModifiedTable(Table, recreate, false);
  ASSERT_EQ(E->Alerts()->Count(), 1);
  EXPECT_EQ(E->Alerts()->Items(0)->Msg,
            "Column CustomerName was automatically mapped to CustName and will be renamed");
  Col(*Src, 1)->InTable = Src;
}

// A computed column cannot be altered: a changed one is dropped and added again, a stored one
// with the same change is altered in place.
TEST_F(TTableChangeFixture, ChangedComputedColumnIsDroppedAndAddedNotAltered) {
  for (const bool computed : {false, true}) {
    SCOPED_TRACE(computed ? "computed" : "stored");
    E = std::make_unique<TTestEngine>(&P.Preferences);
    E->SetProject(P.Project.get());
    Order->Results().Clear();
    Names->Results().Clear();
    Src = AddTable(*P.Source, "dbo", computed ? "C" : "P", {{"Id"}, {"Total", "int", 4}});
    Tgt = AddTable(*P.Target, "dbo", computed ? "C" : "P", {{"Id"}, {"Total", "int", 4}});
    // The flag is the same on both sides, so the listed difference is Nullable in either pass and
    // Computed alone decides between alter and drop.
    Col(*Src, 1)->Computed = computed;
    Col(*Tgt, 1)->Computed = computed;
    Table.SetSource(Src);
    Table.SetTarget(Tgt);
    AddResult(*Order, Col(*Src, 0), Col(*Tgt, 0), S::osSame);
    AddResult(*Order, Col(*Src, 1), Col(*Tgt, 1), S::osModified, true, "Nullable,");
    AddResult(*Names, Col(*Src, 0), Col(*Tgt, 0), S::osSame);
    AddResult(*Names, Col(*Src, 1), Col(*Tgt, 1), S::osModified, true, "Nullable,");
    bool recreate = false;
    E->ScriptModifiedTable(Table, recreate, false);
    EXPECT_FALSE(recreate);
    if (computed) {
      // The old and the new column are both called Total, so the drop step must stand before the
      // one that adds it. Id stays, so this is not the rebuild of a table losing every column.
      EXPECT_EQ(Steps(), (std::vector<std::string>{"tdUpdateTableDrops/tdNone",
                                                   "tdNone/tdUpdateTableCreates"}));
      EXPECT_EQ(Protected(true), (std::vector<std::string>{"tdDropColumn:Total"}));
      EXPECT_EQ(Protected(false), (std::vector<std::string>{"tdCreateColumn:Total"}));
    } else {
      EXPECT_EQ(Steps(), (std::vector<std::string>{"tdNone/tdUpdateTableCreates"}));
      EXPECT_EQ(Protected(false), (std::vector<std::string>{"tdAlterColumn:Total"}));
    }
  }
}

TEST_F(TTableChangeFixture, DefaultOnlyChangeKeepsKeys) {
  // A column that publishes its default.
  Src = AddTable<TSQL2005Column>(*P.Source, "dbo", "T", {{"Id"}});
  Tgt = AddTable<TSQL2005Column>(*P.Target, "dbo", "T", {{"Id"}});
  Table.SetSource(Src);
  Table.SetTarget(Tgt);
  // The key is moved into the target table, which owns it from then on; fk is kept to fill it in
  // afterwards. Its column Id ties the key to the column that changes.
  auto key = std::make_unique<TForeignKey>();
  TForeignKey* fk = key.get();
  Tgt->ForeignKeys().Add(std::move(key));
  fk->KeyName = "fk";
  auto col = std::make_unique<TConstraintCol>();
  col->ColName = "Id";
  fk->Columns().Add(std::move(col));
  AddResult(*Order, Col(*Src, 0), Col(*Tgt, 0), S::osModified, true, "DefaultValue,");
  AddResult(*Names, Col(*Src, 0), Col(*Tgt, 0), S::osModified, true, "DefaultValue,");
  bool recreate = false;
  E->ScriptModifiedTable(Table, recreate, false);
  EXPECT_EQ(E->Scripter()->DependSortDrop()->ProtectedCount(), 0);
  // The position pair gets a second difference and the table is scripted again on the same engine.
  // The zero checked before lets the 1 be put down to this change; the name pair still lists just
  // the default.
  Order->Results().As<TCompareResult>(0)->MarkChanged("Nullable");
  E->ScriptModifiedTable(Table, recreate, false);
  EXPECT_EQ(E->Scripter()->DependSortDrop()->ProtectedCount(), 1);
}

// The check after a compare decides only: results keep their status, nothing is registered.
TEST_F(TTableChangeFixture, CheckAfterCompareMarksRebuildsAndKeepsStatuses) {
  P.Script().AllowAutoMap = false;
  RenamePair();
  TCompareResultGroup* tables = P.Group("Tables");
  // The check works on the project, so the fixture's result is copied into its Tables group. The
  // column groups are shared, which is why the row added to Order further down still counts.
  auto moved = std::make_unique<TCompareResult>();
  moved->Assign(&Table);
  moved->ShareProperties(Table);
  TCompareResult& result = tables->AddResult(std::move(moved));
  Col(*Src, 0)->Nullable = false; // Id becomes NOT NULL: a rebuild
  // RenamePair has already paired Id as unchanged; this second row for it is modified and carries
  // the NOT NULL change that makes the check ask for a rebuild.
  AddResult(*Order, Col(*Src, 0), Col(*Tgt, 0), S::osModified, true, "Nullable,");
  CheckModifiedTablesAfterCompare(*P.Project, &P.Preferences);
  // ForceDropCreate carries the decision on to the result. E takes no part in this call, so the
  // alerts are read from the source schema.
  EXPECT_TRUE(result.ForceDropCreate);
  for (TObject* object : Names->Results())
    EXPECT_NE(static_cast<TCompareResult*>(object)->Status(), S::osModified);
  EXPECT_EQ(static_cast<TCompareResult*>(Names->Results()[2])->Status(), S::osAdded);
  ASSERT_GE(P.Source->SchemaAlerts().Count(), 1);
  EXPECT_EQ(P.Source->SchemaAlerts().Items(0)->Msg,
            "Column Id in dbo.T is now Not Null requiring a Table Create. Any NULL values from "
            "target will fail.");
  // A script's decision, not a finding of the load: an unattended run does not say it as one.
  EXPECT_EQ(P.Source->SchemaAlerts().Items(0)->Header, "Table rebuild");
  EXPECT_TRUE(IsTableRebuildAlert(*P.Source->SchemaAlerts().Items(0)));
}

} // namespace
} // namespace orv::test
