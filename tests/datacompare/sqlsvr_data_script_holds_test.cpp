// The SQL Server data script over a target loaded for the comparison: the USE line, the
// database's DDL triggers stopped for the run and the enabled ones started again, foreign keys,
// triggers and indexes held around the rows and restored once, system versioning switched off
// while a history table takes rows, and fallback values for a NOT NULL column the mapping
// leaves out. The whole script passes our SQL Server splitter.

#include "recorded_compare_support.h"

#include "datacompare/datacompare_services.h"
#include "datacompare/memory_data_reader.h"
#include "datacompare/result_reader.h"
#include "datacompare/value_text.h"
#include "datacompare/sqlsvr_data_script_engine.h"

#include "model/constraint_col.h"
#include "model/foreign_key.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_trigger.h"
#include "project/sqlsvr_options.h"

#include <fmt/format.h>

namespace orv {
namespace {

using O = TDC_ScriptOption;

// An integer is stored as its four raw bytes in the machine's own order, not as digits.
TLarchData Int(int32_t Value) {
  TLarchData field;
  field.ValType = 9;
  field.Value.assign(reinterpret_cast<const char*>(&Value), 4);
  return field;
}

TLarchData Text(const std::string& Value) {
  TLarchData field;
  field.ValType = 1;
  field.Value = Value;
  return field;
}

// The reference is taken before the move, because Item is empty afterwards. It stays valid since
// only the pointer moves, not the object, and it lasts as long as the list keeps the item.
template <class T> T& Add(TBaseList& List, std::unique_ptr<T> Item) {
  T& added = *Item;
  List.Add(std::move(Item));
  return added;
}

void AddColumnNames(TBaseList& List, std::initializer_list<const char*> Names) {
  for (const char* name : Names) {
    auto column = std::make_unique<TConstraintCol>();
    column->ColName = name;
    List.Add(std::move(column));
  }
}

// The fixture builds two views of the same tables: the target schema, from which the engine learns
// about keys, triggers, indexes and versioning, and the project's mapped tables, which say what is
// compared. Orders exists only in the schema, and the column Stamp is in the schema but not in the
// mapping.
class SqlSvrDataScriptHoldsTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterOptionClasses();
    InstallDatacompareServices();
    // Both connection types are set before CreateOptions, and the cast below counts on getting the
    // SQL Server kind of data script options from it.
    Project.SetSourceType("TSQLConnection");
    Project.SetTargetType("TSQLConnection");
    Project.CreateOptions();
    auto& options = *dynamic_cast<TSQLSvrDataScriptOptions*>(Project.Options()->GetDataScriptOptions());
    options.AddUseDatabase_toScript = true;
    options.DisableDataDDLTriggers = true;
    options.AddTransactions_toScript = true;
    // Comments are off, yet the golden script still expects the WARNING line about the generated
    // value: that one does not depend on this switch.
    options.AddComments = false;

    auto schema = std::make_unique<TSQL2019Schema>();
    // The closing bracket in the name is there to test quoting: inside brackets it has to be
    // doubled, giving [Shop ]]1].
    schema->DatabaseName = "Shop ]1";
    schema->ServerName = "srv";
    // The raw pointer is needed at once, because Table() adds to the schema through it, and stays
    // usable after the project takes the schema over at the end.
    Schema = schema.get();
    // Stamp is NOT NULL and left out of the mapping, so an insert needs a generated value for it.
    // Note is left out too but may be null, so it must not appear in the INSERT at all.
    Parent = &Table("dbo", "Parent", {{"Id", "int", false, true}, {"Code", "nvarchar", false, false},
                                      {"Stamp", "datetime", false, false}, {"Note", "nvarchar", true, false}});
    Child = &Table("dbo", "Child", {{"Id", "int", false, false}, {"ParentId", "int", false, false}});
    auto& history = Table("dbo", "OrdersHistory", {{"Id", "int", false, false}, {"Val", "nvarchar", true, false}});
    history.SetID(77);
    auto& orders = Table("dbo", "Orders", {{"Id", "int", false, false}, {"Val", "nvarchar", true, false}});
    orders.TemporalType = 2;
    // The history table takes rows while Orders itself is not mapped. The engine has to find
    // Orders through this id to switch its versioning off and on.
    orders.HistoryTable_ID = 77; // found by the id of its history table

    Index(*Parent, "PK_Parent", TIndexType::itPrimary, true, {"Id"});
    Index(*Parent, "IX_Parent_Code", TIndexType::itIndex, false, {"Code"});
    Trigger(Parent->Triggers(), "trParentAudit", true, TTriggerOwner::toTable);
    Trigger(Parent->Triggers(), "trParentOff", false, TTriggerOwner::toTable);
    // The key ties the two compared tables together. It is held by both Child and Parent, so
    // dropping and adding it must be kept to once for the whole script.
    auto key = std::make_unique<TForeignKey>();
    key->KeyName = "FK_Child_Parent";
    key->FKTable = Child;
    key->RefTable = Parent;
    key->RefTableOwner = "dbo";
    key->RefTableName = "Parent";
    AddColumnNames(key->Columns(), {"ParentId"});
    AddColumnNames(key->References(), {"Id"});
    Child->ForeignKeys().Add(std::move(key));
    // There is one enabled and one disabled trigger at database level, as on the table. A restore
    // that simply enabled everything would start ddlOld, which was off before.
    Trigger(Schema->DDLTriggers(), "ddlAudit", true, TTriggerOwner::toDB);
    Trigger(Schema->DDLTriggers(), "ddlOld", false, TTriggerOwner::toDB);
    Project.SetTargetDataSchema(std::move(schema));

    TDCTable& parent = test::AddMappedTable(Project, "dbo", "Parent",
                                            {{"Id", "int", "int", true}, {"Code", "nvarchar", "nvarchar(20)"}});
    // This flag on the mapped column makes the script put SET IDENTITY_INSERT around the rows of
    // Parent.
    parent.MappedCols().Items(0)->IsTgtIdentity = true;
    test::AddMappedTable(Project, "dbo", "Child", {{"Id", "int", "int", true}, {"ParentId", "int", "int"}});
    test::AddMappedTable(Project, "dbo", "OrdersHistory",
                         {{"Id", "int", "int", true}, {"Val", "nvarchar", "nvarchar(20)"}});
  }

  struct TColumnSpec {
    const char* Name;
    const char* Type;
    bool Nullable;
    bool Identity;
  };

  // Builds a table straight into the target schema and returns a reference to it, so Schema must
  // be set first. Each column points back to its table through InTable; the table lives on the
  // heap, so that pointer stays good when the list takes it over.
  TSQL2017Table& Table(const char* Owner, const char* Name, std::initializer_list<TColumnSpec> Columns) {
    auto table = std::make_unique<TSQL2017Table>();
    table->SetOwner(Owner);
    table->SetName(Name);
    for (const TColumnSpec& spec : Columns) {
      auto column = std::make_unique<TSQL2017Column>();
      column->ColName = spec.Name;
      column->SetDataType(spec.Type);
      column->BaseType = spec.Type;
      column->Nullable = spec.Nullable;
      column->Identity = spec.Identity;
      column->InTable = table.get();
      table->Columns().Add(std::move(column));
    }
    return Add(Schema->Tables(), std::move(table));
  }

  void Index(TSQL2017Table& Owner, const char* Name, TIndexType Type, bool Unique,
             std::initializer_list<const char*> Columns) {
    auto index = std::make_unique<TSQL2019Index>();
    index->SetIndexName(Name);
    index->IndexType = Type;
    // Only the primary key is marked as such and as clustered. The script must leave it in place
    // and drop just the plain index, and these flags are what separates the two.
    index->IsPrimaryKey = Type == TIndexType::itPrimary;
    index->IsUnique = Unique;
    index->IsClustered = Type == TIndexType::itPrimary;
    index->InTableView = &Owner;
    AddColumnNames(index->Columns(), Columns);
    Owner.Indexes().Add(std::move(index));
  }

  void Trigger(TBaseList& List, const char* Name, bool Enabled, TTriggerOwner Kind) {
    auto trigger = std::make_unique<TSQL2008Trigger>();
    trigger->SetOwner(Kind == TTriggerOwner::toDB ? "" : "dbo");
    trigger->SetName(Name);
    trigger->Enabled = Enabled;
    trigger->TriggerOwner = Kind;
    // A database trigger has neither an owner nor a table, and the script names it without a
    // schema: [ddlAudit] ON DATABASE. The table triggers made here all belong to dbo.Parent.
    if (Kind != TTriggerOwner::toDB) {
      trigger->OwnerOwner = "dbo";
      trigger->OwnerName = "Parent";
    }
    List.Add(std::move(trigger));
  }

  /// Parent: 1 only in the source, 2 changed, 3 only in the target; Child: 10 new, 11 gone;
  /// the history table: 100 new.
  void Compare() {
    // Runs a real comparison on rows held in memory and hands the results to the project, which is
    // where the script engine finds them. Rows give their values in the order of the mapped
    // columns.
    auto source = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpSQLServer);
    auto target = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpSQLServer);
    source->SetRows("Parent", {{Int(1), Text("a")}, {Int(2), Text("b")}});
    target->SetRows("Parent", {{Int(2), Text("x")}, {Int(3), Text("c")}});
    // Child 10 points to the new Parent 1, and Child 11 to Parent 3, which goes away. The script
    // therefore has to delete 11 before 3 and insert 1 before 10.
    source->SetRows("Child", {{Int(10), Int(1)}});
    target->SetRows("Child", {{Int(11), Int(3)}});
    source->SetRows("OrdersHistory", {{Int(100), Text("h")}});
    target->SetRows("OrdersHistory", {});
    TBaseDCEngine engine;
    // The mark must be set before the reader is moved into the engine, as the local pointer is
    // empty after that.
    target->IsTgt = true;
    engine.SetSrcReader(std::move(source));
    engine.SetTgtReader(std::move(target));
    engine.SetLoadOptions(Project.Options());
    engine.MappedTables = &Project.MappedTables();
    engine.TempFolder = Folder.Path();
    ASSERT_TRUE(engine.Compare());
    Project.SetDataCompareResults(engine.ReleaseDataResults());
    // The options that hold foreign keys, triggers and indexes go to the first two results only.
    // The history table is left without them, and its versioning must be switched off and on all
    // the same.
    for (int k = 0; k < 2; ++k)
      static_cast<TDC_Result*>(Project.DataCompareResults()->Get(k))->Options = {O::dcsoNoFK, O::dcsoNoTrigger,
                                                                                 O::dcsoNoIndexCon};
  }

  // Writes the script to disk and returns the text read back, so the tests check what a user would
  // run. If no file was written, the engine's own text is shown with the failure.
  std::string Generate(TSQLSvr_Data_MakeScriptEngine& Engine) {
    Engine.SetScriptFileName((Folder / "sync.sql").string());
    Engine.SetProject(&Project);
    Engine.GenerateScript();
    EXPECT_TRUE(std::filesystem::exists(Folder / "sync.sql")) << Engine.ScriptText();
    return test::ReadScript(Folder / "sync.sql");
  }

  // The folder is declared before the project and so is destroyed after it. The comparison results
  // that the project holds were made with this folder as their temp folder.
  test::TTempFolder Folder;
  TDataCompareProject Project;
  // These pointers do not own anything: the schema owns the tables, and the project owns the
  // schema from the end of SetUp on.
  TSQL2019Schema* Schema = nullptr;
  TSQL2017Table* Parent = nullptr;
  TSQL2017Table* Child = nullptr;
};

/// Where each text stands in the script; npos when it is missing.
std::vector<size_t> Positions(const std::string& Text, const std::vector<std::string>& Parts) {
  std::vector<size_t> at;
  for (const std::string& part : Parts)
    at.push_back(Text.find(part));
  return at;
}

size_t Count(const std::string& Text, const std::string& Part) {
  size_t n = 0;
  // The search goes on one character after each hit, so overlapping hits would count separately.
  // The parts searched for here cannot overlap themselves.
  for (size_t at = Text.find(Part); at != std::string::npos; at = Text.find(Part, at + 1))
    ++n;
  return n;
}

TEST_F(SqlSvrDataScriptHoldsTest, GoldenScriptWithHoldsVersioningAndDdlTriggers) {
  Compare();
  TSQLSvr_Data_MakeScriptEngine engine(nullptr);
  const std::string text = Generate(engine);
  const std::string alerts = engine.Alerts() ? test::AlertsTextOf(*engine.Alerts()) : "";
  // The alerts must not say that something could not be disabled. This is checked apart from the
  // script, whose text would not show such a message.
  EXPECT_EQ(std::string::npos, alerts.find("not disabled")) << alerts;
  // The script's parts in the order they must run.
  const std::vector<std::string> kGolden{
      "USE [Shop ]]1]\r\nGO\r\nSET ANSI_NULLS,",
      "PRINT N'Disable DDL Triggers'\r\nGO\r\nDISABLE TRIGGER ALL ON DATABASE\r\nGO\r\n",
      "ALTER TABLE [dbo].[Child] DROP CONSTRAINT [FK_Child_Parent]\r\nGO\r\n",
      "DISABLE TRIGGER [dbo].[trParentAudit] ON [dbo].[Parent]\r\nGO\r\n",
      "DROP INDEX [IX_Parent_Code] ON [dbo].[Parent]\r\nGO\r\n",
      "DELETE from [dbo].[Child] WHERE [Id]=11\r\n",
      "DELETE from [dbo].[Parent] WHERE [Id]=3\r\n",
      "UPDATE [dbo].[Parent] SET [Code]=N'b' WHERE [Id]=2\r\n",
      "-- WARNING: dbo.Parent.Stamp is NOT NULL, has no target default, and is not supplied by the data mapping. "
      "SQL Larch will insert generated fallback value '19000101'. This is not source data; review before running "
      "the synchronization script.\r\nINSERT INTO [dbo].[Parent] ([Id],[Code],[Stamp]) VALUES(1,N'a','19000101')\r\nGO\r\n"
      "SET IDENTITY_INSERT [dbo].[Parent] OFF\r\nGO\r\nIF (@@ERROR <> 0)",
      "INSERT INTO [dbo].[Child] ([Id],[ParentId]) VALUES(10,1)\r\n",
      "IF (@@TRANCOUNT = 0) BEGIN TRANSACTION\r\nGO\r\nIF EXISTS ( SELECT TOP 1 1 FROM [sys].[tables]\r\n"
      "            WHERE [name] = N'Orders' AND SCHEMA_NAME(schema_id) = N'dbo' AND\r\n"
      "                 temporal_type = 2 )\r\n   ALTER TABLE [dbo].[Orders] SET (SYSTEM_VERSIONING = OFF)\r\nGO\r\n"
      "INSERT INTO [dbo].[OrdersHistory] ([Id],[Val]) VALUES(100,N'h')\r\nGO\r\n",
      "ALTER TABLE [dbo].[Orders] SET (SYSTEM_VERSIONING = ON (HISTORY_TABLE = [dbo].[OrdersHistory]))\r\nGO\r\n"
      "IF (@@ERROR <> 0)",
      "CREATE NONCLUSTERED INDEX [IX_Parent_Code] ON [dbo].[Parent] ([Code])\r\nGO\r\n",
      "ALTER TABLE [dbo].[Child] ADD CONSTRAINT [FK_Child_Parent] FOREIGN KEY ([ParentId]) REFERENCES "
      "[dbo].[Parent] ([Id])\r\nGO\r\n",
      "ENABLE TRIGGER [dbo].[trParentAudit] ON [dbo].[Parent]\r\nGO\r\n",
      "ENABLE TRIGGER [ddlAudit] ON DATABASE\r\nGO\r\n",
      "IF OBJECT_ID('tempdb..#SQLLarchDataScriptBench') IS NOT NULL\r\nBEGIN\r\n",
  };
  // Each part is located at its first occurrence, and the positions must grow strictly. The parts
  // are long on purpose: a short text such as a bare GO would be found too early and prove nothing
  // about the order.
  const std::vector<size_t> at = Positions(text, kGolden);
  for (size_t k = 0; k < kGolden.size(); ++k) {
    SCOPED_TRACE(kGolden[k]);
    // A missing part has the position npos, larger than any real one, so the order check alone
    // could accept it. Hence the test stops here first.
    ASSERT_NE(std::string::npos, at[k]) << text;
    if (k > 0) {
      EXPECT_LT(at[k - 1], at[k]) << "out of order";
    }
  }
  // What must not be there: a second restore, the primary key's drop, anything of what was off.
  EXPECT_EQ(1u, Count(text, "ADD CONSTRAINT [FK_Child_Parent]"));
  EXPECT_EQ(1u, Count(text, "DROP CONSTRAINT [FK_Child_Parent]")) << "the key is held once for both tables";
  // The name of the primary key must not occur anywhere, neither in a drop nor in a restore. The
  // same goes for the table trigger that was already off, as enabling it after the run would
  // change the database.
  EXPECT_EQ(std::string::npos, text.find("PK_Parent"));
  EXPECT_EQ(std::string::npos, text.find("trParentOff"));
  EXPECT_EQ(std::string::npos, text.find("ddlOld")) << "a DDL trigger that was off stays off";
  EXPECT_EQ(1u, Count(text, "-- WARNING:")) << "the fallback is announced once per table";
  // Notes carry their kind in the object slot: the value 1 stands for a warning and null for plain
  // text. The 1 is a mark and not an address, so it may be compared but never dereferenced.
  int warnings = 0;
  for (int k = 0; k < Project.Notes().Count(); ++k)
    warnings += Project.Notes().Objects(k) == reinterpret_cast<TObject*>(1) ? 1 : 0;
  EXPECT_EQ(1, warnings) << "and noted as a warning";
  std::vector<std::string> notes;
  for (int k = 0; k < Project.Notes().Count(); ++k)
    if (Project.Notes().Objects(k) == nullptr)
      notes.push_back(Project.Notes()[k]);
  for (const char* note : {"dbo.Parent - 1 rows to remove.", "dbo.Parent - 1 rows to update.",
                           "dbo.Parent - 1 rows to insert."}) {
    SCOPED_TRACE(note);
    EXPECT_NE(std::find(notes.begin(), notes.end(), note), notes.end()) << ::testing::PrintToString(notes);
  }
  // The session settings and the footer that prints the run's elapsed time.
  for (const char* line :
       {"SET ANSI_NULLS, ANSI_PADDING, ANSI_WARNINGS, ARITHABORT, QUOTED_IDENTIFIER, CONCAT_NULL_YIELDS_NULL, "
        "XACT_ABORT, NOCOUNT ON\r\nGO\r\nSET DATEFORMAT YMD\r\nGO\r\nSET NUMERIC_ROUNDABORT OFF\r\nGO\r\n",
        "         RIGHT('000' + CAST(@SQLLarchDataScriptElapsedMs % 1000 AS VARCHAR(3)), 3)\r\n"
        "      PRINT N'Data Update elapsed time: ' + @SQLLarchDataScriptElapsedText\r\n   END\r\n"
        "   DROP TABLE #SQLLarchDataScriptBench\r\nEND\r\nGO\r\n"}) {
    SCOPED_TRACE(line);
    EXPECT_NE(std::string::npos, text.find(line));
  }

  const test::TSplit split = test::SplitScript(Folder / "sync.sql", TProcessStyle::psSQLServer);
  EXPECT_TRUE(split.Errors.empty()) << ::testing::PrintToString(split.Errors);
  // The lower limit guards against a splitter that reports no errors because it took the whole
  // script as a few large batches.
  EXPECT_GE(split.Batches.size(), 30u);
}

TEST_F(SqlSvrDataScriptHoldsTest, MemoryOptimizedVersioningStaysOutsideTheTransaction) {
  // Only the versioned table is changed, after SetUp and before the comparison. SQL Server does
  // not allow ALTER TABLE on a memory-optimized table inside a user transaction, so here the two
  // versioning switches must move outside, while for a normal table the first one follows BEGIN
  // TRANSACTION.
  for (TObject* item : Schema->Tables())
    if (auto* table = dynamic_cast<TSQL2017Table*>(item); table && table->GetName() == "Orders")
      table->IsMemoryOpt = true;
  Compare();
  TSQLSvr_Data_MakeScriptEngine engine(nullptr);
  const std::string text = Generate(engine);
  const size_t off = text.find("SET (SYSTEM_VERSIONING = OFF)");
  const size_t insert = text.find("INSERT INTO [dbo].[OrdersHistory]");
  const size_t on = text.find("SET (SYSTEM_VERSIONING = ON");
  ASSERT_NE(std::string::npos, off);
  ASSERT_NE(std::string::npos, on);
  // Searching backwards from the INSERT finds the BEGIN TRANSACTION that belongs to this action
  // and not the one of an earlier table. If that or the finishing line is missing, its npos makes
  // one of the comparisons below fail, so neither needs a check of its own.
  const size_t begin = text.rfind("IF (@@TRANCOUNT = 0) BEGIN TRANSACTION", insert);
  const size_t finished = text.find("PRINT N'Finished inserted 1 rows into dbo.OrdersHistory'\r\nEND\r\nGO\r\n", insert);
  EXPECT_LT(off, begin) << "off before the action's BEGIN TRANSACTION";
  EXPECT_LT(begin, insert);
  EXPECT_LT(finished, on) << "on after the action's final GO";
  // The search back from the versioning switch gives the last index drop before it, and the first
  // row action must come later than that.
  EXPECT_GT(text.find("DELETE from [dbo].[Child]"), text.rfind("DROP INDEX", off)) << "holds before any action";
  const test::TSplit split = test::SplitScript(Folder / "sync.sql", TProcessStyle::psSQLServer);
  EXPECT_TRUE(split.Errors.empty()) << ::testing::PrintToString(split.Errors);
}

TEST_F(SqlSvrDataScriptHoldsTest, WithoutTheSqlServerSwitchesThereIsNoUseLineOrDdlTriggerStop) {
  auto& options = *dynamic_cast<TSQLSvrDataScriptOptions*>(Project.Options()->GetDataScriptOptions());
  // The options were already set in SetUp and are read when the script is made, so changing them
  // here is enough.
  options.AddUseDatabase_toScript = false;
  options.DisableDataDDLTriggers = false;
  Compare();
  TSQLSvr_Data_MakeScriptEngine engine(nullptr);
  const std::string text = Generate(engine);
  EXPECT_EQ(std::string::npos, text.find("USE "));
  // This one text covers both halves, since stopping all triggers and starting the enabled ones
  // again each end with it.
  EXPECT_EQ(std::string::npos, text.find("ON DATABASE"));
  EXPECT_NE(std::string::npos, text.find("DISABLE TRIGGER [dbo].[trParentAudit]")) << "the table's holds stay";
}

// The writers behind the data script read the script settings: the engine gives them the
// data-script settings of the project first.
TEST_F(SqlSvrDataScriptHoldsTest, TheScriptSettingsTakeTheDataScriptSettings) {
  // The values are chosen to be easy to tell apart, and no script is generated: SetProject alone
  // must copy them over.
  auto& data = *Project.Options()->GetDataScriptOptions();
  data.TransactionIsolation = 3;
  data.StopOnErrors = 4;
  data.PreScript = "PRINT 'before'";
  data.PostScript = "PRINT 'after'";
  data.IndentSpaces = 7;
  TSQLSvr_Data_MakeScriptEngine engine(nullptr);
  engine.SetProject(&Project);
  // The pointer is kept for the rest of the test. Later calls of SetProject must change this same
  // object, not put a new one in its place.
  const TScriptOptions* script = Project.Options()->GetScriptOptions();
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->TransactionIsolation, 3);
  EXPECT_EQ(script->StopOnErrors, 4);
  EXPECT_EQ(script->PreScript, "PRINT 'before'");
  EXPECT_EQ(script->PostScript, "PRINT 'after'");
  EXPECT_EQ(script->IndentSpaces, 7);
  // The data script frames its own actions: no single-transaction stops from the writers, and
  // transactions only as the data script has them.
  for (const bool transactions : {true, false}) {
    SCOPED_TRACE(transactions ? "transactions" : "no transactions");
    // Both settings start out opposite to what is expected, so the checks pass only if SetProject
    // really writes them, in the round with transactions and in the one without.
    Project.Options()->GetScriptOptions()->SingleTransaction = true;
    Project.Options()->GetScriptOptions()->UseTransactions = !transactions;
    data.AddTransactions_toScript = transactions;
    TSQLSvr_Data_MakeScriptEngine again(nullptr);
    again.SetProject(&Project);
    EXPECT_FALSE(script->SingleTransaction);
    EXPECT_EQ(transactions, script->UseTransactions);
  }
}

// The keys and indexes a data script drops and makes again come back on their own file groups
// and with their own compression, whatever the project's table settings ignore.
TEST_F(SqlSvrDataScriptHoldsTest, RecreatedObjectsKeepTheirFileGroupsAndCompression) {
  TBaseTableOptions* table = Project.Options()->InternalTableOptions();
  ASSERT_NE(table, nullptr);
  // Both switches are turned on first, so that finding them off shows the engine's doing and not a
  // default. SetProject changes the project's own options object, which is the one read here.
  table->IgnoreFileGroups = true;
  table->IgnoreDataCompression = true;
  TSQLSvr_Data_MakeScriptEngine engine(nullptr);
  engine.SetProject(&Project);
  EXPECT_FALSE(table->IgnoreFileGroups);
  EXPECT_FALSE(table->IgnoreDataCompression);
}

// A backslash before a line break is a line continuation to SQL Server, which drops both; the
// script keeps them, with or without the line-break switch.
TEST_F(SqlSvrDataScriptHoldsTest, ABackslashBeforeALineBreakSurvivesTheLiteral) {
  TSQLSvr_Data_MakeScriptEngine engine(nullptr);
  engine.SetProject(&Project);
  TDCColumn column;
  column.SrcCol = column.TgtCol = "c";
  column.TgtBaseType = "nvarchar";
  column.SetTgtType("nvarchar (50)");
  // The backslash and the line break are both written twice. The server drops the second backslash
  // with the first line break and is left with one backslash and one line break, which is the
  // value that went in.
  EXPECT_EQ("N'a\\\\\r\n\r\nb'", engine.FormatValue("a\\\r\nb", column, 0, false, false));
}

// An action of 5,000 rows or more tells its progress at each fifth, counted at block ends; a
// smaller one does not.
TEST(SqlSvrDataScriptProgressTest, ALongActionPrintsItsProgressAtEachFifth) {
  RegisterOptionClasses();
  InstallDatacompareServices();
  // The two totals lie on either side of the limit: 5000 must give progress lines and 4999 none.
  for (const int total : {5000, 4999}) {
    SCOPED_TRACE(total);
    test::TTempFolder folder;
    TDataCompareProject project;
    project.SetSourceType("TSQLConnection");
    project.SetTargetType("TSQLConnection");
    project.CreateOptions();
    auto& options = *dynamic_cast<TSQLSvrDataScriptOptions*>(project.Options()->GetDataScriptOptions());
    // Comments are switched on here, unlike in the fixture above.
    options.AddComments = true;
    test::AddMappedTable(project, "dbo", "T", {{"Id", "int", "int", true}, {"Name", "nvarchar", "nvarchar(80)"}});
    std::vector<TLarchRow> rows;
    for (int id = 1; id <= total; ++id)
      rows.push_back({Int(id), Text(std::string(40, 'n'))});
    auto source = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpSQLServer);
    auto target = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpSQLServer);
    source->SetRows("T", std::move(rows));
    // With an empty target every source row becomes an insert, so the action has exactly as many
    // rows as the total.
    target->SetRows("T", {});
    TBaseDCEngine engine;
    target->IsTgt = true;
    engine.SetSrcReader(std::move(source));
    engine.SetTgtReader(std::move(target));
    engine.SetLoadOptions(project.Options());
    engine.MappedTables = &project.MappedTables();
    engine.TempFolder = folder.Path();
    ASSERT_TRUE(engine.Compare());
    project.SetDataCompareResults(engine.ReleaseDataResults());
    TSQLSvr_Data_MakeScriptEngine script(nullptr);
    script.SetScriptFileName((folder / "sync.sql").string());
    script.SetProject(&project);
    script.GenerateScript();
    const std::string text = test::ReadScript(folder / "sync.sql");
    std::vector<int64_t> reported;
    const std::string mark = "PRINT N'Inserting dbo.T: ";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
      // The number is read from right after the mark; the conversion stops at the blank before
      // "of".
      reported.push_back(std::stoll(text.substr(at + mark.size())));
      // Both searches must land on the same place, which shows that the number is followed at once
      // by the full ending and its GO. The 5000 can be fixed because the smaller total must not
      // reach this loop.
      EXPECT_EQ(text.find(" of 5000 rows scripted'\r\nGO", at), text.find(" of", at)) << text.substr(at, 80);
    }
    if (total < 5000) {
      EXPECT_TRUE(reported.empty());
      continue;
    }
    ASSERT_GE(reported.size(), 2u) << "several blocks, several fifths";
    for (size_t k = 0; k < reported.size(); ++k) {
      // A fifth of 5000 is 1000, so the first line reports at least 1000 and the second at least
      // 2000. Blocks rarely end exactly on a fifth, which is why the count may lie above it and no
      // equal value is asked for.
      EXPECT_GE(reported[k], static_cast<int64_t>(k + 1) * 1000) << "a line at each fifth reached";
      // The full count is not reported as progress: the last line must still lie below the total.
      EXPECT_LT(reported[k], 5000);
      if (k > 0) {
        EXPECT_GT(reported[k], reported[k - 1]);
      }
    }
  }
}

// IDENTITY_INSERT is switched on only for rows that bring the identity column's value: an
// identity column left out of the comparison is not inserted, and with IDENTITY_INSERT on the
// server would refuse every INSERT of the table.
TEST(SqlSvrDataScriptIdentityTest, IdentityInsertOnlyWhenTheRowsCarryTheIdentityValue) {
  RegisterOptionClasses();
  InstallDatacompareServices();
  for (const bool excluded : {false, true}) {
    SCOPED_TRACE(excluded ? "identity excluded" : "identity compared");
    test::TTempFolder folder;
    TDataCompareProject project;
    project.SetSourceType("TSQLConnection");
    project.SetTargetType("TSQLConnection");
    project.CreateOptions();
    TDCTable& table = test::AddMappedTable(
        project, "dbo", "Seq", {{"Code", "nvarchar", "nvarchar(9)", true}, {"Num", "int", "int"}, {"Name", "nvarchar", "nvarchar(9)"}});
    table.MappedCols().Items(1)->IsTgtIdentity = true;
    // The identity column is not the key, so it can be left out and the rows still find their
    // partners by Code.
    table.MappedCols().Items(1)->IgnoreCompare = excluded;
    // The rows must match the columns that are compared: with Num left out they carry two values
    // instead of three, otherwise the values would fall under the wrong columns.
    auto row = [&](const char* Code, int Num, const char* Name) {
      return excluded ? TLarchRow{Text(Code), Text(Name)} : TLarchRow{Text(Code), Int(Num), Text(Name)};
    };
    auto source = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpSQLServer);
    auto target = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpSQLServer);
    source->SetRows("Seq", {row("a", 1, "x")});
    target->SetRows("Seq", {});
    TBaseDCEngine engine;
    target->IsTgt = true;
    engine.SetSrcReader(std::move(source));
    engine.SetTgtReader(std::move(target));
    engine.SetLoadOptions(project.Options());
    engine.MappedTables = &project.MappedTables();
    engine.TempFolder = folder.Path();
    ASSERT_TRUE(engine.Compare());
    project.SetDataCompareResults(engine.ReleaseDataResults());
    TSQLSvr_Data_MakeScriptEngine script(nullptr);
    script.SetScriptFileName((folder / "sync.sql").string());
    script.SetProject(&project);
    script.GenerateScript();
    const std::string text = test::ReadScript(folder / "sync.sql");
    EXPECT_EQ(!excluded, text.find("SET IDENTITY_INSERT [dbo].[Seq] ON") != std::string::npos) << text;
    // The column list and the values are checked in one piece, so a column dropped from only one
    // of the two would show.
    const std::string columns = excluded ? "([Code],[Name]) VALUES(N'a',N'x')" : "([Code],[Num],[Name]) VALUES(N'a',1,N'x')";
    EXPECT_NE(std::string::npos, text.find("INSERT INTO [dbo].[Seq] " + columns)) << text;
  }
}

// Literals by the target column's type: floats through their variables (a float's short
// fraction gets a zero so it never reads as a real), line breaks kept as CHAR() pieces except in
// xml, and a CLR value as binary when the option asks for it.
TEST(SqlSvrDataScriptLiteralsTest, ValuesByTargetType) {
  // No comparison runs here, so registering the option classes is enough; the literals come
  // straight from FormatValue.
  RegisterOptionClasses();
  TDataCompareProject project;
  project.SetSourceType("TSQLConnection");
  project.SetTargetType("TSQLConnection");
  project.CreateOptions();
  project.Options()->GetDataScriptOptions()->Keep_CR_or_LF = true;
  // The probe makes the collected SET statements readable from the test. A float literal is only a
  // variable name, and the value itself is found in these assignments.
  struct TProbe : TSQLSvr_Data_MakeScriptEngine {
    TProbe() : TSQLSvr_Data_MakeScriptEngine(nullptr) {}
    std::string Assignments() { return GetValueAssignments(); }
  };
  // The decimal comma in 1,5 becomes a point and the single decimal gets a zero: 1.50. With an
  // exponent the zero goes before the E, so 1.5E10 becomes 1.50E10. Thirteen decimals stay as they
  // are, and so does a real, whose 1.5 must keep reading as one. The types that need no variable
  // must leave the assignments empty.
  const struct {
    const char* Why;
    const char* Base;
    const char* Type;
    std::string Value;
    bool Clr, ClrAsBinary;
    std::string Literal, Assignment;
  } kCases[] = {
      {"float, one decimal", "float", "float", "1,5", false, false, "@F0", "SET @F0 = 1.50;"},
      {"float with an exponent", "float", "float", "1.5E10", false, false, "@F0", "SET @F0 = 1.50E10;"},
      {"float, 13 decimals", "float", "float", "0.1234567890123", false, false, "@F0",
       "SET @F0 = 0.1234567890123;"},
      {"real", "real", "real", "1.5", false, false, "@F0", "SET @F0 = 1.5;"},
      {"nvarchar line feed", "nvarchar", "nvarchar(9)", "a\nb", false, false, "N'a'+CHAR(10)+N'b'", ""},
      {"xml keeps its line feed", "xml", "xml", "<a>\n</a>", false, false, "N'<a>\n</a>'", ""},
      {"bit words", "bit", "bit", "True", false, false, "1", ""},
      {"date", "datetime", "datetime", "2024-01-31 10:00:00", false, false, "'2024-01-31 10:00:00'", ""},
      {"CLR as binary", "", "dbo.Point", "0x0102", true, true, "0x0102", ""},
      {"CLR as text", "", "dbo.Point", "POINT (1 2)", true, false, "N'POINT (1 2)'", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Why);
    // The option is set before the project is given to the engine, in every round, so no case
    // inherits it from the one before.
    project.Options()->GetDataCompareOptions()->ConvertCLRDataTypes_ToBinary = c.ClrAsBinary;
    TDCColumn column;
    column.SrcCol = column.TgtCol = "C";
    column.TgtBaseType = c.Base;
    column.SetTgtType(c.Type);
    // A new engine for each case starts its variables at 0 again, so every float is @F0 and the
    // assignments hold just the one value.
    TProbe engine;
    engine.SetProject(&project);
    EXPECT_EQ(c.Literal, engine.FormatValue(c.Value, column, 1, c.Clr, false));
    EXPECT_EQ(c.Assignment, engine.Assignments());
  }
}

// The result reader of a SQL Server target's script reads the stored values as the source's
// reader wrote them: a MySQL source's as MySQL's, an Oracle source's as Oracle's.
TEST(SqlSvrDataScriptModeTest, TheResultReaderTakesTheSourcesServerMode) {
  RegisterOptionClasses();
  struct TProbe : TSQLSvr_Data_MakeScriptEngine {
    TProbe() : TSQLSvr_Data_MakeScriptEngine(nullptr) {}
    // Without a reader the answer is -1, so a missing one shows as a failed comparison and not as
    // a crash.
    int Mode() const { return DData ? DData->ServerMode : -1; }
  };
  const struct {
    const char* Source;
    int Mode;
  } kCases[] = {{"TSQLConnection", DCValue::smSQLServer},
                {"TMySQLConnection", DCValue::smMySQL},
                {"TOracleConnection", DCValue::smOracle}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Source);
    TDataCompareProject project;
    project.SetSourceType(c.Source);
    // The target is SQL Server in each case, so a mode taken from the target would fail for the
    // other two sources.
    project.SetTargetType("TSQLConnection");
    project.CreateOptions();
    TProbe engine;
    // No script is generated: the reader and its mode must be in place as soon as the project is
    // set.
    engine.SetProject(&project);
    EXPECT_EQ(c.Mode, engine.Mode());
  }
}

} // namespace
} // namespace orv
