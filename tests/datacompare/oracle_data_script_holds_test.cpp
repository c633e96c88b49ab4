// The Oracle data script over a target loaded for the comparison: foreign keys, enabled
// triggers and indexes held through the Oracle script manager before the rows and restored
// once after them; the primary key's index stays. The script passes our Oracle splitter.

#include "recorded_compare_support.h"

#include "datacompare/datacompare_services.h"
#include "datacompare/memory_data_reader.h"
#include "datacompare/oracle_data_script_engine.h"

#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_table.h"

namespace orv {
namespace {

using O = TDC_ScriptOption;

/// A value as the Oracle reader stores its text: UTF-16LE (the fixture's values are ASCII).
TLarchData OracleText(const std::string& Value) {
  // ValType is set once per field, and Value is then filled with two bytes for each character:
  // "10" becomes the four bytes '1', 0, '0', 0. A non-ASCII character arrives as several UTF-8
  // bytes, and each of them would be widened to a code unit of its own, so fixture values have to
  // stay ASCII.
  TLarchData field;
  field.ValType = 1;
  for (char c : Value) {
    field.Value += c;
    field.Value += '\0';
  }
  return field;
}

// Serves constraints, indexes and both sides of a foreign key. The names are added in the order
// given, and the list takes over each column object.
void AddKeyColumns(TBaseList& List, std::initializer_list<const char*> Names) {
  for (const char* name : Names) {
    auto column = std::make_unique<TOracleConstraintCol>();
    column->ColName = name;
    List.Add(std::move(column));
  }
}

class OracleDataScriptHoldsTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterOptionClasses();
    InstallDatacompareServices();
    // Both connection types are set before CreateOptions, because the options belong to that pair
    // of types.
    Project.SetSourceType("TOracleConnection");
    Project.SetTargetType("TOracleConnection");
    Project.CreateOptions();
    // The schema is built here and handed to the project once complete. Dept and Emp point at
    // tables inside it, so they hold good only while the project keeps this schema.
    auto schema = std::make_unique<TOracle11Schema>();
    schema->DatabaseName = "ORCL";
    schema->ServerName = "ORASRV";
    Dept = &Table(*schema, "DEPT", {"DEPT_ID", "NAME"});
    Emp = &Table(*schema, "EMP", {"EMP_ID", "DEPT_ID"});
    auto& pk = Constraint(*Dept, "DEPT_PK", TConstraintType::ctPrimary, {"DEPT_ID"});
    // The primary key's index hangs on the constraint through SetIndexed and is not added to the
    // table's index list. DEPT_NAME_IX does go into that list and is the index the script should
    // drop and create again. Constraint and index share the name DEPT_PK, so one search of the
    // script text covers both.
    auto pk_index = Index(*Dept, "DEPT_PK", {"DEPT_ID"});
    pk_index->IsUnique = true;
    pk.IndexName = "DEPT_PK";
    pk.SetIndexed(std::move(pk_index));
    Dept->Indexes().Add(Index(*Dept, "DEPT_NAME_IX", {"NAME"}));
    // The key is stored once, in EMP's list, but it refers to DEPT, so it concerns both compared
    // tables. That makes it the case for checking that a shared key is restored a single time.
    auto key = std::make_unique<TOracleForeignKey>();
    key->KeyName = "EMP_DEPT_FK";
    key->FKTable = Emp;
    key->RefTable = Dept;
    key->RefTableOwner = "HR";
    key->RefTableName = "DEPT";
    AddKeyColumns(key->Columns(), {"DEPT_ID"});
    AddKeyColumns(key->References(), {"DEPT_ID"});
    Emp->ForeignKeys().Add(std::move(key));
    // One trigger is on and one is off. The script should disable and enable the first and not
    // mention the second, since enabling it at the end would change the target.
    Trigger(*Dept, "DEPT_AUDIT", true);
    Trigger(*Dept, "DEPT_OLD", false);
    Project.SetTargetDataSchema(std::move(schema));
    // The column order here is the order of the values in the rows that Compare supplies. DEPT is
    // mapped first, and the owner test relies on finding it as item 0.
    test::AddMappedTable(Project, "HR", "DEPT", {{"DEPT_ID", "number", "NUMBER(4)", true},
                                                  {"NAME", "varchar2", "VARCHAR2(30)"}});
    test::AddMappedTable(Project, "HR", "EMP", {{"EMP_ID", "number", "NUMBER(6)", true},
                                                 {"DEPT_ID", "number", "NUMBER(4)"}});
  }

  TOracleTable& Table(TOracle11Schema& Schema, const char* Name, std::initializer_list<const char*> Columns) {
    auto table = std::make_unique<TOracleTable>();
    table->SetName(Name);
    table->SetOwner("HR");
    int id = 0;
    for (const char* name : Columns) {
      auto column = std::make_unique<TOracleColumn>();
      column->ColName = name;
      column->SetDataType("NUMBER");
      column->BaseType = "NUMBER";
      // Positions count from 1: DEPT_ID of DEPT gets ID and ColPos 1, and NAME gets 2.
      column->ID = column->ColPos = ++id;
      column->InTable = table.get();
      table->Columns().Add(std::move(column));
    }
    // The reference is taken before the move, since the unique_ptr is null afterwards. The table
    // keeps its address inside the schema.
    TOracleTable& added = *table;
    Schema.Tables().Add(std::move(table));
    return added;
  }

  TOracleConstraint& Constraint(TOracleTable& Owner, const char* Name, TConstraintType Type,
                                std::initializer_list<const char*> Columns) {
    auto constraint = std::make_unique<TOracleConstraint>();
    constraint->ConstraintName = Name;
    constraint->ConstraintType = Type;
    constraint->InTable = &Owner;
    AddKeyColumns(constraint->Columns(), Columns);
    TOracleConstraint& added = *constraint;
    Owner.Constraints().Add(std::move(constraint));
    return added;
  }

  // Returns the index unattached because its callers store it in different places: one gives it to
  // the primary key, the other to the table's index list.
  std::unique_ptr<TOracleIndex> Index(TOracleTable& Owner, const char* Name, std::initializer_list<const char*> Columns) {
    auto index = std::make_unique<TOracleIndex>();
    index->SetIndexName(Name);
    index->IndexType = TIndexType::itIndex;
    index->IndexOwner = "HR";
    index->OwnerOwner = "HR";
    index->InTableView = &Owner;
    AddKeyColumns(index->Columns(), Columns);
    return index;
  }

  void Trigger(TOracleTable& Owner, const char* Name, bool Enabled) {
    auto trigger = std::make_unique<TOracleTrigger>();
    trigger->SetName(Name);
    trigger->SetOwner("HR");
    trigger->OwnerOwner = "HR";
    trigger->OwnerName = Owner.GetName();
    trigger->Enabled = Enabled;
    trigger->SetDefinition(std::string("TRIGGER ") + Name + "\n  AFTER UPDATE ON dept\nBEGIN\n  NULL;\nEND;");
    Owner.Triggers().Add(std::move(trigger));
  }

  /// DEPT: 1 new, 2 changed, 3 gone; EMP: 10 new, 11 gone.
  void Compare() {
    auto source = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpOracle);
    auto target = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpOracle);
    source->SetRows("DEPT", {{OracleText("1"), OracleText("a")}, {OracleText("2"), OracleText("b")}});
    target->SetRows("DEPT", {{OracleText("2"), OracleText("x")}, {OracleText("3"), OracleText("c")}});
    // EMP 10 refers to the new DEPT 1, and EMP 11 to the DEPT 3 that goes. Under the foreign key,
    // EMP 11 has to be deleted before DEPT 3 and DEPT 1 inserted before EMP 10, which is the order
    // the golden script expects.
    source->SetRows("EMP", {{OracleText("10"), OracleText("1")}});
    target->SetRows("EMP", {{OracleText("11"), OracleText("3")}});
    TBaseDCEngine engine;
    target->IsTgt = true;
    engine.SetSrcReader(std::move(source));
    engine.SetTgtReader(std::move(target));
    engine.SetLoadOptions(Project.Options());
    engine.MappedTables = &Project.MappedTables();
    engine.TempFolder = Folder.Path();
    // ASSERT_TRUE leaves the enclosing function with a plain return, so this helper has to return
    // void.
    ASSERT_TRUE(engine.Compare());
    // The results move to the project because the engine ends with this function. The loop then
    // requests the three holds on each table's result, which the script engine later reads.
    Project.SetDataCompareResults(engine.ReleaseDataResults());
    for (int k = 0; k < Project.DataCompareResults()->Count(); ++k)
      static_cast<TDC_Result*>(Project.DataCompareResults()->Get(k))->Options = {O::dcsoNoFK, O::dcsoNoTrigger,
                                                                                 O::dcsoNoIndexCon};
  }

  // Declared before the project and therefore destroyed after it.
  test::TTempFolder Folder;
  TDataCompareProject Project;
  TOracleTable* Dept = nullptr;
  TOracleTable* Emp = nullptr;
};

TEST_F(OracleDataScriptHoldsTest, GoldenScriptWithHolds) {
  Compare();
  TOracle_Data_MakeScriptEngine engine(nullptr);
  engine.SetScriptFileName((Folder / "sync.sql").string());
  engine.SetProject(&Project);
  engine.GenerateScript();
  ASSERT_TRUE(std::filesystem::exists(Folder / "sync.sql")) << engine.ScriptText();
  const std::string text = test::ReadScript(Folder / "sync.sql");
  const std::string alerts = test::AlertsTextOf(*engine.Alerts());
  EXPECT_EQ(std::string::npos, alerts.find("not disabled")) << alerts;
  // The script's parts in the order they must run.
  const std::vector<std::string> kGolden{
      "SET DEFINE OFF;\r\n",
      "ALTER TABLE \"HR\".\"EMP\" DROP CONSTRAINT \"EMP_DEPT_FK\";\r\n",
      "ALTER TRIGGER \"HR\".\"DEPT_AUDIT\" DISABLE;\r\n",
      "DROP INDEX \"HR\".\"DEPT_NAME_IX\";\r\n",
      "DELETE from \"HR\".\"EMP\" WHERE \"EMP_ID\"=11;\r\n",
      "DELETE from \"HR\".\"DEPT\" WHERE \"DEPT_ID\"=3;\r\n",
      "UPDATE \"HR\".\"DEPT\" SET \"NAME\"='b' WHERE \"DEPT_ID\"=2;\r\n",
      "INSERT INTO \"HR\".\"DEPT\" (\"DEPT_ID\",\"NAME\") VALUES(1,'a');\r\n",
      "INSERT INTO \"HR\".\"EMP\" (\"EMP_ID\",\"DEPT_ID\") VALUES(10,1);\r\n",
      "CREATE INDEX \"HR\".\"DEPT_NAME_IX\" ON \"HR\".\"DEPT\" (\"NAME\")",
      "ALTER TABLE \"HR\".\"EMP\" ADD CONSTRAINT \"EMP_DEPT_FK\" FOREIGN KEY",
      "ALTER TRIGGER \"HR\".\"DEPT_AUDIT\" ENABLE;\r\n",
  };
  // The search starts at the beginning of the text for each part, so a part is judged by its first
  // occurrence. A restore written before the rows would thus be found too early and fail the
  // comparison with the previous position.
  size_t last = 0;
  for (const std::string& part : kGolden) {
    SCOPED_TRACE(part);
    const size_t at = text.find(part);
    ASSERT_NE(std::string::npos, at) << text;
    EXPECT_LE(last, at) << "out of order";
    last = at;
  }
  EXPECT_EQ(std::string::npos, text.find("DEPT_OLD")) << "a trigger that was off stays off";
  EXPECT_EQ(std::string::npos, text.find("DEPT_PK")) << "the primary key and its index stay";
  // Counts the occurrences by searching again one character past the last hit. Finding the text
  // once would not show that a key reached from both EMP and DEPT is added back a single time.
  size_t restores = 0;
  for (size_t at = text.find("ADD CONSTRAINT \"EMP_DEPT_FK\""); at != std::string::npos;
       at = text.find("ADD CONSTRAINT \"EMP_DEPT_FK\"", at + 1))
    ++restores;
  EXPECT_EQ(1u, restores) << "the key both tables hold is restored once";

  const test::TSplit split = test::SplitScript(Folder / "sync.sql", TProcessStyle::psOracle);
  EXPECT_TRUE(split.Errors.empty()) << ::testing::PrintToString(split.Errors);
  // Three holds, five row statements and three restores make 11. The SET DEFINE OFF line is among
  // the golden parts but is not counted as a batch.
  EXPECT_EQ(11u, split.Batches.size()) << "one batch per statement" << ::testing::PrintToString(split.Batches);
}

TEST_F(OracleDataScriptHoldsTest, ATargetThatIsNotLoadedRefusesTheHoldsAndStillScriptsTheRows) {
  Compare();
  // The schema is taken away after the comparison, so the row results and their hold options
  // remain. The engine then has rows to script but no keys, triggers or indexes to look up.
  Project.SetTargetDataSchema(nullptr);
  TOracle_Data_MakeScriptEngine engine(nullptr);
  engine.SetScriptFileName((Folder / "sync.sql").string());
  engine.SetProject(&Project);
  engine.GenerateScript();
  const std::string text = test::ReadScript(Folder / "sync.sql");
  EXPECT_NE(std::string::npos, text.find("INSERT INTO \"HR\".\"EMP\""));
  EXPECT_EQ(std::string::npos, text.find("DROP CONSTRAINT"));
  EXPECT_NE(std::string::npos,
            test::AlertsTextOf(*engine.Alerts()).find("the target schema of the comparison is not loaded"));
}

// Inherits the constructors and makes LocateTgtObject public, so that a test can call the lookup
// without generating a script.
struct TOpenOracleDataEngine : TOracle_Data_MakeScriptEngine {
  using TOracle_Data_MakeScriptEngine::TOracle_Data_MakeScriptEngine;
  using TOracle_Data_MakeScriptEngine::LocateTgtObject;
};

// Two owners may each hold a table of one name: the target object of a mapped table is the one
// of its own owner (by name alone the first would be taken, with its keys and triggers).
TEST_F(OracleDataScriptHoldsTest, TheTargetObjectIsTheMappedOwnersTable) {
  auto* schema = dynamic_cast<TOracle11Schema*>(Project.TargetDataSchema());
  ASSERT_NE(nullptr, schema);
  // Table gives the new table the owner HR, so the owner is changed right after. The schema then
  // holds HR.DEPT first and SCOTT.DEPT last.
  TOracleTable& other = Table(*schema, "DEPT", {"DEPT_ID"});
  other.SetOwner("SCOTT");
  TDCTable& mapped = test::AddMappedTable(Project, "SCOTT", "DEPT", {{"DEPT_ID", "number", "NUMBER(4)", true}});
  TOpenOracleDataEngine engine(nullptr);
  engine.SetProject(&Project);
  // A lookup by name alone would return HR's table for both calls, so this check would fail while
  // the next one passed. Together they show that the owner decides.
  EXPECT_EQ(&other, engine.LocateTgtObject(mapped));
  EXPECT_EQ(Dept, engine.LocateTgtObject(*Project.MappedTables().Items(0)));
}

} // namespace
} // namespace orv
