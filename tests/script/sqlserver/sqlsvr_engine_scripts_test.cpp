// Whole synchronisation scripts of the SQL Server engine's drops, changes, full-text and
// security objects, with hostile names, as golden texts that our SQL Server splitter runs.

#include "sqlsvr_engine_ops_fixture.h"
#include "sqlsvr_golden.h"

#include "script/sqlserver/sqlsvr_script_manager.h"

#include "model/foreign_key.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_role.h"
#include "model/sqlserver/sql_security.h"
#include "model/sqlserver/sql_sequence.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_udt.h"
#include "model/sqlserver/sql_user.h"

namespace orv::test {
namespace {

using S = TObjectStatus;

/// The names every statement kind must quote.
const char* const kHostile[] = {"a]b", "a'b", "a\"b"};

/// The script of a run over these results, as the walk orders them.
template <class TFixture> std::string RunScript(TFixture& F, std::vector<TCompareResult*> Results) {
  TOpsEngine& engine = F.Run();
  if (TSQLScriptManager* manager = engine.SqlScripter())
    manager->Clock = [] { return std::string("2026-01-02T03:04:05"); };
  for (TCompareResult* result : Results) {
    const TBasicObject* object = result->Source() ? result->Source() : result->Target();
    auto item = std::make_unique<TMakeItem>();
    item->ObjectKind = static_cast<int32_t>(dynamic_cast<const TBaseObject&>(*object).ObjectType());
    item->Status = static_cast<int32_t>(result->Status());
    item->CompareResult = result;
    engine.MakeList().push_back(std::move(item));
  }
  engine.GenerateScript();
  const std::string text = engine.ScriptText();
  ExpectRunnableTSql(text);
  return text;
}

TEST(SqlSvrEngineScripts, DroppedTableWithBindingsKeysAndTriggers) {
  std::string all;
  for (const char* name : kHostile) {
    TEngineOpsFixture<> f;
    TSQL2017Table* table = SqlTable(*f.Target, name, name, {name, "bound"}, 7);
    SqlCol(*table, 0)->RuleName = name;
    SqlCol(*table, 0)->RuleOwner = name;
    SqlCol(*table, 1)->DefaultValue = "[dbo].[zero]";
    SqlCol(*table, 1)->SetDefaultName("zero");
    SqlCol(*table, 1)->SetDefaultOwner("dbo");
    AddNamed<TSQL2005Trigger>(table->Triggers(), name, name)->SetDefinition(
        "CREATE TRIGGER x ON y AFTER INSERT AS SELECT 1");
    TSQL2017Table* lines = SqlTable(*f.Target, "dbo", "lines", {"id"});
    auto fk = std::make_unique<TForeignKey>();
    fk->KeyName = name;
    fk->RefTableName = name;
    fk->RefTableOwner = name;
    fk->FKTable = lines;
    lines->ForeignKeys().Add(std::move(fk));
    all += "-- ==== " + std::string(name) + "\r\n" +
           RunScript(f, {&f.Result(nullptr, table, S::osAdded)});
  }
  ExpectGolden("engine_drop_table", all);
}

TEST(SqlSvrEngineScripts, SequenceUserRoleAndKeyChanges) {
  std::string all;
  for (const char* name : kHostile) {
    TEngineOpsFixture<> f;
    auto* seq_s = AddNamed<TSequence>(f.Source->Sequences(), name, name);
    auto* seq_t = AddNamed<TSequence>(f.Target->Sequences(), name, name);
    for (TSequence* seq : {seq_s, seq_t}) {
      seq->UserType = "sys";
      seq->SysType = "int";
      seq->StartValue = 1;
      seq->Maximum = 1000;
    }
    seq_s->Increment = 5;
    seq_t->Increment = 1;
    auto* user_s = AddNamed<TSQL2005User>(f.Source->Users(), "", name);
    auto* user_t = AddNamed<TSQL2005User>(f.Target->Users(), "", name);
    user_s->Login()->SetName(name);
    user_t->Login()->SetName(name);
    user_s->Login()->Language = "us_english";
    auto* role_s = AddNamed<TSQL2005Role>(f.Source->Roles(), "", name);
    auto* role_t = AddNamed<TSQL2005Role>(f.Target->Roles(), "", name);
    role_s->Users().Add(name);
    auto* key_s = AddNamed<TColumnEncKey>(f.Source->ColEncKeys(), "", name);
    auto* key_t = AddNamed<TColumnEncKey>(f.Target->ColEncKeys(), "", name);
    for (TColumnEncKey* key : {key_s, key_t}) {
      auto value = std::make_unique<TColumnEncKeyValues>();
      value->SetName(name);
      value->MasterName = name;
      value->EncName = "RSA_OAEP";
      value->EncValue = key == key_s ? "0x01AB" : "0x02CD";
      key->Values().Add(std::move(value));
    }
    TSQL2017Table* people = SqlTable(*f.Target, "dbo", "people", {"ssn"});
    SqlCol(*people, 0)->ColEncKey = name;
    f.TableOptions().Allow_Encrypt_Drop = false;
    all += "-- ==== " + std::string(name) + "\r\n" +
           RunScript(f, {&f.Result(seq_s, seq_t, S::osModified, "Increment,"),
                         &f.Result(user_s, user_t, S::osModified, ""),
                         &f.Result(role_s, role_t, S::osModified, ""),
                         &f.Result(key_s, key_t, S::osModified, "Values,")});
    EXPECT_EQ(all.find("DROP LOGIN"), std::string::npos);
    EXPECT_EQ(all.find("DROP SEQUENCE"), std::string::npos);
  }
  ExpectGolden("engine_changed_security", all);
}

TEST(SqlSvrEngineScripts, RecreatedCatalogWithItsIndexes) {
  std::string all;
  for (const char* name : kHostile) {
    TEngineOpsFixture<> f;
    auto* cat_s = AddNamed<TSQLCatalog>(f.Source->Catalogs(), "", name);
    auto* cat_t = AddNamed<TSQLCatalog>(f.Target->Catalogs(), "", name);
    cat_s->FileGroup = "fg2";
    for (TSQL2019Schema* schema : {f.Source, f.Target}) {
      TSQL2017Table* table = SqlTable(*schema, name, name, {name});
      auto index = std::make_unique<TSQL2012FullTextIndex>();
      index->Catalog = name;
      index->UniqueIndex = name;
      auto column = std::make_unique<TSQLFullTextColumn>();
      column->ColName = name;
      index->FullTextColumns().Add(std::move(column));
      table->FullTextIndexes().Add(std::move(index));
    }
    all += "-- ==== " + std::string(name) + "\r\n" +
           RunScript(f, {&f.Result(cat_s, cat_t, S::osModified, "FileGroup,")});
  }
  ExpectGolden("engine_catalog", all);
}

TEST(SqlSvrEngineScripts, RebuiltTypeMovesItsColumnsOffAndBack) {
  std::string all;
  for (const char* name : kHostile) {
    TEngineOpsFixture<> f;
    auto* type_s = AddNamed<TSQL2008UDT>(f.Source->UDTs(), name, name);
    auto* type_t = AddNamed<TSQL2008UDT>(f.Target->UDTs(), name, name);
    type_s->BaseType = "bigint";
    type_t->BaseType = "int";
    for (TSQL2019Schema* schema : {f.Source, f.Target}) {
      TSQLTable* table = SqlTable(*schema, name, name, {name});
      TSQL2017Column* column = SqlCol(*table, 0);
      column->UDT = schema == f.Source ? static_cast<TUDT*>(type_s) : type_t;
      column->SetDataType(name);
      column->UDTType = 5;
      column->UDTOwner = name;
    }
    all += "-- ==== " + std::string(name) + "\r\n" +
           RunScript(f, {&f.Result(type_s, type_t, S::osModified, "BaseType,")});
    const std::size_t down = all.rfind("ALTER COLUMN");
    ASSERT_NE(down, std::string::npos);
  }
  // Columns leave the type before it is dropped and return after it is created.
  EXPECT_LT(all.find("[int] NOT NULL"), all.find("DROP TYPE"));
  ExpectGolden("engine_type_rebuild", all);
}

} // namespace
} // namespace orv::test
