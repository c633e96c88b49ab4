// Whole Oracle synchronisation scripts from the engine and the manager: a recreated table
// whose rows are carried by INSERT ... SELECT in Oracle SQL, an added column, an attribute
// alter, hostile names quoted, every statement cut cleanly by the Oracle splitter, and two
// runs giving the same text.

#include "oracle_engine_fixture.h"
#include "oracle_script_fixture.h"

#include "compare/compare_result.h"
#include "compare/compare_result_group.h"
#include "mapping/mapping_services.h"
#include "model/data_map.h"
#include "model/map_list.h"
#include "model/map_name.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_security.h"
#include "support/changed_list.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv::test {
namespace {

using S = TObjectStatus;
using K = TObjectType;

struct TScriptRun {
  TOraPair P;
  std::vector<std::unique_ptr<TCompareResult>> Results;

  /// A make-list item of Kind for the result of Source and Target with Status.
  TCompareResult& Item(K Kind, const TBasicObject* Source, const TBasicObject* Target, S Status) {
    Results.push_back(OraResult(Source, Target, Status));
    auto item = std::make_unique<TMakeItem>();
    item->ObjectKind = Kind;
    item->Status = Status;
    item->CompareResult = Results.back().get();
    P.Bound().MakeList().push_back(std::move(item));
    return *Results.back();
  }
  TCompareResult& Changed(TOracleTable& Source, TOracleTable& Target) {
    return Item(K::otTable, &Source, &Target, S::osModified);
  }
  std::string Run() {
    P.Engine->GenerateScript();
    return P.Engine->ScriptText();
  }
};

/// Column groups as the comparison makes them: by position and by name.
void ColumnGroups(TCompareResult& Result,
                  const std::vector<std::pair<TOracleColumn*, TOracleColumn*>>& Pairs) {
  for (bool by_name : {false, true}) {
    TCompareResultGroup& group = OraGroup(Result, "Columns");
    group.ColNamesList = by_name;
    for (const auto& [source, target] : Pairs)
      OraSub(group, source, target,
             !target ? S::osDeleted : !source ? S::osAdded : S::osSame);
  }
  Result.ColumnModified = true;
}

std::string MakeScript(TScriptRun& R) {
  // A table that is recreated: its text column shrinks and a NOT NULL date column is new.
  TOracleTable& s = OraTable(*R.P.Source, "order items");
  TOracleTable& t = OraTable(*R.P.Target, "order items");
  OraColumn(s, "ID", "NUMBER(10)").Precision = 10;
  OraColumn(t, "ID", "NUMBER(10)").Precision = 10;
  OraColumn(s, "select", "VARCHAR2(20)", 20);
  OraColumn(t, "select", "VARCHAR2(50)", 50);
  OraColumn(s, "CREATED", "DATE", 0, false);
  TCompareResult& recreated = R.Changed(s, t);
  recreated.ForceTableRecreate = true;
  // A table that only changes its degree of parallelism.
  TOracleTable& ds = OraTable(*R.P.Source, "DEPARTMENTS");
  TOracleTable& dt = OraTable(*R.P.Target, "DEPARTMENTS");
  OraColumn(ds, "ID", "NUMBER");
  OraColumn(dt, "ID", "NUMBER");
  ds.Degree = "4";
  R.Changed(ds, dt);
  // A table that gains a column.
  TOracleTable& es = OraTable(*R.P.Source, "EMP");
  TOracleTable& et = OraTable(*R.P.Target, "EMP");
  TOracleColumn& sid = OraColumn(es, "ID", "NUMBER");
  TOracleColumn& tid = OraColumn(et, "ID", "NUMBER");
  TOracleColumn& phone = OraColumn(es, "PHONE", "VARCHAR2(20)", 20);
  ColumnGroups(R.Changed(es, et), {{&sid, &tid}, {&phone, nullptr}});
  return R.Run();
}

TEST(OracleEngineScript, ARecreateAnAlterAndAnAddedColumnMakeOneScript) {
  TScriptRun r;
  const std::string text = MakeScript(r);
  // The recreate carries the rows over in Oracle SQL.
  EXPECT_NE(text.find("INSERT INTO"), std::string::npos) << text;
  EXPECT_NE(text.find("SUBSTR(\"select\", 1, 20)"), std::string::npos) << text;
  EXPECT_NE(text.find("SYSDATE"), std::string::npos) << text;
  EXPECT_EQ(text.find("LEFT("), std::string::npos) << text;
  EXPECT_NE(text.find("\"order items\""), std::string::npos) << text;
  // The degree change is one ALTER TABLE of its own.
  EXPECT_NE(text.find("PARALLEL"), std::string::npos) << text;
  // The added column.
  EXPECT_NE(text.find("REM Altering Table HR.EMP"), std::string::npos) << text;
  EXPECT_NE(text.find("\"PHONE\""), std::string::npos) << text;
  EXPECT_TRUE(r.P.HasAlert(TErrorState::esBad, "requires truncation"));
  EXPECT_TRUE(r.P.HasAlert(TErrorState::esWarning, "will be recreated"));
  const TOraSplit split = SplitOracle(text);
  EXPECT_TRUE(split.Errors.empty()) << split.Errors.front();
  for (const std::string& batch : split.Batches) {
    SCOPED_TRACE(batch);
    EXPECT_EQ(batch.find("REM "), std::string::npos);
  }
  EXPECT_GE(split.Batches.size(), 5u);
}

// A materialized view reads its tables as they are once the script has run: built before the
// column its query reads is added, it fails. New, re-created for a changed query, or dropped
// and re-created on request, it is built after the alterations of its tables.
TEST(OracleEngineScript, AMaterializedViewIsBuiltAfterItsTablesAreAltered) {
  struct TCase {
    const char* Name;
    S Status;
    bool DropAndRecreate;
    bool Dropped;
  };
  const TCase cases[] = {
      {"new", S::osDeleted, false, false},
      {"changed query", S::osModified, false, true},
      {"changed query, objects dropped and re-created", S::osModified, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TScriptRun r;
    r.P.Script().DropAndRecreateObjects = c.DropAndRecreate;
    TOracleTable& es = OraTable(*r.P.Source, "EMP");
    TOracleTable& et = OraTable(*r.P.Target, "EMP");
    TOracleColumn& sid = OraColumn(es, "ID", "NUMBER");
    TOracleColumn& tid = OraColumn(et, "ID", "NUMBER");
    TOracleColumn& bonus = OraColumn(es, "BONUS", "NUMBER");
    TOracleMaterializedView source, target;
    for (TOracleMaterializedView* view : {&source, &target}) {
      view->SetName("EMP_MV");
      view->SetOwner("HR");
      view->SetObjectType(K::otMaterializedView);
    }
    source.SetDefinition("SELECT id, bonus FROM emp");
    target.SetDefinition("SELECT id FROM emp");
    // The view comes first in the make list: the order must come from the phases.
    TCompareResult& view_result = r.Item(K::otMaterializedView, &source,
                                         c.Status == S::osDeleted ? nullptr : &target, c.Status);
    view_result.DefinitionModified = c.Status == S::osModified;
    MarkChangedList(view_result, c.Status == S::osModified ? "Definition," : "");
    ColumnGroups(r.Changed(es, et), {{&sid, &tid}, {&bonus, nullptr}});
    const std::string text = r.Run();
    const std::size_t added = text.find("\"BONUS\"");
    const std::size_t created = text.find("CREATE MATERIALIZED VIEW \"HR\".\"EMP_MV\"");
    const std::size_t dropped = text.find("DROP MATERIALIZED VIEW \"HR\".\"EMP_MV\"");
    ASSERT_NE(added, std::string::npos) << text;
    ASSERT_NE(created, std::string::npos) << text;
    EXPECT_LT(added, created) << text;
    EXPECT_EQ(dropped != std::string::npos, c.Dropped) << text;
    if (c.Dropped) {
      EXPECT_LT(dropped, added) << text;
    }
    EXPECT_TRUE(SplitOracle(text).Errors.empty());
  }
}

// New objects in a schema the target has no user for: the user is created before them, once,
// unless the target's users are unknown, the map list names a user it has, the run creates the
// user anyway, or users are left out of the comparison (then an alert says so).
TEST(OracleEngineScript, NewObjectsInAMissingSchemaGetTheirUserFirst) {
  struct TCase {
    const char* Name;
    const char* Owner;
    std::vector<std::string> TargetUsers;
    std::function<void(TScriptRun&)> Setup;
    std::size_t Users;
    const char* Alert;
  };
  const auto source_user = [](const char* Tablespace) {
    return [Tablespace](TScriptRun& R) {
      auto user = std::make_unique<TOracleUser>();
      user->SetName("SALES");
      user->DefaultSchema = Tablespace;
      R.P.Source->Users().Add(std::move(user));
    };
  };
  const TCase cases[] = {
      {"missing owner", "SALES", {"HR"}, nullptr, 1, "generated password"},
      {"owner the target has", "SALES", {"HR", "SALES"}, nullptr, 0, nullptr},
      {"owner in another case", "sales", {"HR", "SALES"}, nullptr, 0, nullptr},
      {"target users unknown", "SALES", {}, nullptr, 0, nullptr},
      {"PUBLIC is no user", "PUBLIC", {"HR"}, nullptr, 0, nullptr},
      {"owner mapped to a target user", "SALES", {"HR"},
       [](TScriptRun& R) {
         R.P.Project->MapList()->SetActive(true);
         TMapItem* map = R.P.Project->MapList()->Add();
         map->SetSourceName("SALES");
         map->SetTargetName("HR");
       },
       0, nullptr},
      {"source user with its tablespace", "SALES", {"HR"}, source_user("SALES_TS"), 1,
       "generated password"},
      {"user created by the run", "SALES", {"HR"},
       [source_user](TScriptRun& R) {
         source_user("SALES_TS")(R);
         R.Item(K::otUser, dynamic_cast<TBasicObject*>(R.P.Source->Users().First()), nullptr,
                S::osDeleted);
       },
       1, nullptr},
      {"users ignored", "SALES", {"HR"}, [](TScriptRun& R) { R.P.Compare().IgnoreUsers = true; },
       0, "needs the user SALES, which the target lacks"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TScriptRun r;
    for (const std::string& name : c.TargetUsers) {
      auto schema = std::make_unique<TOraDBSchema>();
      schema->SetName(name);
      schema->SchemaName = name;
      r.P.Target->Schemas().Add(std::move(schema));
    }
    if (c.Setup)
      c.Setup(r);
    for (const char* name : {"ORDERS", "ORDER_LINES"}) {
      TOracleTable& table = OraTable(*r.P.Source, name, c.Owner);
      OraColumn(table, "ID", "NUMBER");
      r.Item(K::otTable, &table, nullptr, S::osDeleted);
    }
    const std::string text = r.Run();
    EXPECT_EQ(Occurrences(text, "CREATE USER"), c.Users) << text;
    const std::size_t table = text.find("CREATE TABLE");
    ASSERT_NE(table, std::string::npos) << text;
    if (c.Users) {
      EXPECT_LT(text.find("CREATE USER \"SALES\""), table) << text;
    }
    if (c.Users && c.Setup) {
      EXPECT_NE(text.find("DEFAULT TABLESPACE SALES_TS"), std::string::npos) << text;
    }
    if (c.Alert) {
      EXPECT_TRUE(r.P.HasAlert(TErrorState::esWarning, c.Alert)) << ::testing::PrintToString(r.P.Alerts());
    }
    EXPECT_TRUE(SplitOracle(text).Errors.empty());
  }
}

// A synchronisation script writes a view's query with the owners the project maps, as the
// loader hands the map to the source schema.
TEST(OracleEngineScript, AViewQueryNamesTheMappedOwner) {
  InstallMappingServices();
  TScriptRun r;
  if (!r.P.Source->GetFuncMapList())
    r.P.Source->SetFuncMapList(NewDataMapList(TProcessStyle::psOracle, r.P.Source));
  r.P.Project->MapList()->SetActive(true);
  TMapItem* map = r.P.Project->MapList()->Add();
  map->SetSourceName("SCOTT");
  map->SetTargetName("HR");
  TMapName names;
  TMapNameItem* pair = names.Add();
  pair->SrcName = "SCOTT";
  pair->TgtName = "HR";
  HandNamesToDataMap(r.P.Source->GetFuncMapList(), &names, "");
  auto view = std::make_unique<TOracleView>();
  view->SetName("EMP_V");
  view->SetOwner("SCOTT");
  view->SetDefinition("SELECT * FROM SCOTT.EMP");
  TOracleView* v = view.get();
  r.P.Source->Views().Add(std::move(view));
  r.Item(K::otView, v, nullptr, S::osDeleted);
  const std::string text = r.Run();
  EXPECT_NE(text.find("FROM \"HR\".EMP"), std::string::npos) << text;
  EXPECT_EQ(text.find("SCOTT"), std::string::npos) << text;
}

// A recreate that adds a NOT NULL identity column: from 12c the identity numbers the copied
// rows and the column stays out of the copy; before 12c the new table has no identity clause,
// so the copy numbers the rows itself.
TEST(OracleEngineScript, ARecreatedTablesNewIdentityColumnIsNumberedBefore12c) {
  for (const char* version : {"11.2.0.4.0", "19.0.0.0.0"}) {
    SCOPED_TRACE(version);
    TScriptRun r;
    r.P.Target->ServerVersion = version;
    TOracleTable& s = OraTable(*r.P.Source, "ORDERS");
    TOracleTable& t = OraTable(*r.P.Target, "ORDERS");
    OraColumn(s, "NAME", "VARCHAR2(20)", 20);
    OraColumn(t, "NAME", "VARCHAR2(50)", 50);
    TOracleColumn& seq = OraColumn(s, "SEQ_NO", "NUMBER(10)", 0, false);
    seq.Precision = 10;
    seq.Identity = true;
    r.Changed(s, t).ForceTableRecreate = true;
    const std::string text = r.Run();
    const size_t insert = text.find("INSERT INTO");
    ASSERT_NE(insert, std::string::npos) << text;
    const std::string copy = text.substr(insert, text.find(';', insert) - insert);
    const bool before12 = std::string(version).starts_with("11");
    EXPECT_EQ(copy.find("\"SEQ_NO\"") != std::string::npos, before12) << copy;
    EXPECT_EQ(copy.find("ROWNUM") != std::string::npos, before12) << copy;
    EXPECT_EQ(text.find("GENERATED BY DEFAULT AS IDENTITY") == std::string::npos, before12) << text;
    const TOraSplit split = SplitOracle(text);
    EXPECT_TRUE(split.Errors.empty()) << split.Errors.front();
  }
}

TEST(OracleEngineScript, TwoRunsGiveTheSameText) {
  TScriptRun first, second;
  EXPECT_EQ(MakeScript(first), MakeScript(second));
}

} // namespace
} // namespace orv::test
