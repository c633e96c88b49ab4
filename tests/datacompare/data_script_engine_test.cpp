// The data script run itself: what a failed, cancelled or partial generation leaves (never a
// half-script), tables that failed their comparison, result files that went missing, and the
// order of actions across tables.

#include "recorded_compare_support.h"
#include "support/file_text.h"

#include "datacompare/datacompare_services.h"
#include "datacompare/memory_data_reader.h"
#include "datacompare/mysql_data_script_engine.h"
#include "datacompare/pg_data_script_engine.h"
#include "datacompare/result_reader.h"
#include "datacompare/value_text.h"

#include "core/preferences.h"
#include "model/base_schema.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_definitions.h"
#include "model/mysql/mysql_table.h"
#include "model/mysql/mysql_trigger_text.h"
#include "project/data_option_families.h"
#include "project/options.h"
#include "loader/control_types.h"
#include "script/script_handler.h"

#include "platform/safe_file.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ctime>

namespace orv {
namespace {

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

std::vector<TLarchRow> Rows(const std::vector<std::pair<int, std::string>>& Values) {
  std::vector<TLarchRow> rows;
  for (const auto& [id, name] : Values)
    rows.push_back({Int(id), Text(name)});
  return rows;
}

class DataScriptEngineTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterOptionClasses();
    Project.SetSourceType("TPGConnection");
    Project.SetTargetType("TPGConnection");
    Project.CreateOptions();
    for (const char* name : {"parent", "child"})
      test::AddMappedTable(Project, "public", name, {{"id", "integer", "integer", true}, {"name", "text", "text"}});
  }

  /// Compares both tables: rows 1 and 2 only in the source, 3 only in the target, 4 changed,
  /// and the Same rows identical.
  void Compare(const std::vector<std::pair<int, std::string>>& Same = {}) {
    auto source = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpPostgres);
    auto target = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpPostgres);
    std::vector<std::pair<int, std::string>> source_rows{{1, "a"}, {2, "b"}, {4, "d"}};
    std::vector<std::pair<int, std::string>> target_rows{{3, "c"}, {4, "x"}};
    source_rows.insert(source_rows.end(), Same.begin(), Same.end());
    target_rows.insert(target_rows.end(), Same.begin(), Same.end());
    for (const char* name : {"parent", "child"}) {
      source->SetRows(name, Rows(source_rows));
      target->SetRows(name, Rows(target_rows));
    }
    TBaseDCEngine engine;
    target->IsTgt = true;
    engine.SetSrcReader(std::move(source));
    engine.SetTgtReader(std::move(target));
    engine.SetLoadOptions(Project.Options());
    engine.MappedTables = &Project.MappedTables();
    engine.TempFolder = Folder.Path();
    ASSERT_TRUE(engine.Compare());
    Project.SetDataCompareResults(engine.ReleaseDataResults());
  }

  /// Writes the project's script with Engine into File, by default the folder's "sync.sql".
  void Generate(TPostgreSQL_Data_MakeScriptEngine& Engine, const std::filesystem::path& File = {}) {
    Engine.SetScriptFileName((File.empty() ? Folder / "sync.sql" : File).string());
    Engine.SetProject(&Project);
    Engine.GenerateScript();
  }

  TDC_Result& Result(int Index) { return *static_cast<TDC_Result*>(Project.DataCompareResults()->Get(Index)); }

  /// Temporary files of the safe writer left in the folder.
  std::vector<std::string> Temporaries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder.Path()))
      if (entry.path().filename().string().find(".tmp-") != std::string::npos)
        names.push_back(entry.path().filename().string());
    return names;
  }

  test::TTempFolder Folder;
  TDataCompareProject Project;
};

TEST_F(DataScriptEngineTest, ACancelledGenerationLeavesNoScript) {
  Compare();
  TPostgreSQL_Data_MakeScriptEngine engine(nullptr);
  engine.OnProcess = [&](const std::string& Msg, int32_t, int32_t, TRunStatus&) {
    if (Msg.starts_with("Scripting inserts"))
      engine.SetCancelScript(true);
  };
  Generate(engine);
  EXPECT_FALSE(std::filesystem::exists(Folder / "sync.sql"));
  EXPECT_EQ(Temporaries(), std::vector<std::string>{}) << "nothing half-written is left";
  EXPECT_NE(std::string::npos, test::AlertsTextOf(*engine.Alerts()).find("cancelled"));
}

// The progress line follows each table action; the first row of each loop is always reported.
TEST_F(DataScriptEngineTest, ProgressNamesEachPhaseAndTableAction) {
  Compare();
  TPostgreSQL_Data_MakeScriptEngine engine(nullptr);
  std::vector<std::string> messages;
  engine.OnProcess = [&](const std::string& Msg, int32_t, int32_t, TRunStatus&) { messages.push_back(Msg); };
  Generate(engine);
  auto has = [&](const std::string& Text) {
    return std::find(messages.begin(), messages.end(), Text) != messages.end();
  };
  const std::string target = Result(0).DisplayTarget();
  for (const std::string& text :
       {std::string("Starting to build the script"), "Scripting deletes for " + target + " ",
        "Preparing " + target + " for scripting", "Scripting updates for " + target + " ",
        "Scripting inserts for " + target + " ", std::string("Finishing overall scripting"),
        std::string("Scripting complete")}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(has(text));
  }
  const bool delete_item = std::any_of(messages.begin(), messages.end(), [](const std::string& Msg) {
    return Msg.starts_with("Scripting delete item ") && Msg.ends_with(" ");
  });
  EXPECT_TRUE(delete_item) << "a delete item's text ends in a blank";
  // The run's first row (the child's deletes come first) is named by its index entry: id 3 is
  // the third entry.
  EXPECT_TRUE(has("Scripting delete item 2 for child ")) << ::testing::PrintToString(messages);
}

// A table action whose rows have no column the target can take writes a line saying so in
// place of each statement, and the script goes on.
TEST_F(DataScriptEngineTest, RowsWithoutAScriptableColumnSaySoInPlaceOfTheirStatement) {
  Compare();
  TDCTable& parent = *Project.MappedTables().Items(0);
  for (int k = 0; k < parent.MappedCols().Count(); ++k)
    parent.MappedCols().Items(k)->TgtNotScriptable = true;
  TPostgreSQL_Data_MakeScriptEngine engine(nullptr);
  Generate(engine);
  const std::string text = test::ReadScript(Folder / "sync.sql", /*Utf16=*/false);
  EXPECT_NE(std::string::npos, text.find("-- There are no columns available to be inserted")) << text;
  EXPECT_NE(std::string::npos, text.find("-- There are no columns available to be updated")) << text;
  EXPECT_NE(std::string::npos, text.find("INSERT INTO \"public\".\"child\"")) << "the other table is scripted\n" << text;
}

TEST_F(DataScriptEngineTest, AFileThatCannotBeMadeIsReported) {
  Compare();
  TPostgreSQL_Data_MakeScriptEngine engine(nullptr);
  Generate(engine, Folder / "no such folder" / "sync.sql");
  EXPECT_EQ("-- Cannot generate the script file " + (Folder / "no such folder" / "sync.sql").string() + "\r\n",
            engine.ScriptText());
  EXPECT_NE(std::string::npos, test::AlertsTextOf(*engine.Alerts()).find("Cannot generate the script file"));
}

// A disk that fails at any step of the script's write: no script, an error naming the file and
// the system's reason, the older script of that name as it was, and no temporary file.
TEST_F(DataScriptEngineTest, AFailedWriteKeepsTheOlderScriptAndLeavesNoTemporary) {
  using platform::TSafeWriteStep;
  Compare();
  const struct {
    TSafeWriteStep Step;
    int Errno;
  } faults[] = {{TSafeWriteStep::swsCreate, EACCES}, {TSafeWriteStep::swsWrite, ENOSPC},
                {TSafeWriteStep::swsFlush, EIO},     {TSafeWriteStep::swsSync, EIO},
                {TSafeWriteStep::swsClose, EDQUOT},  {TSafeWriteStep::swsRename, EFBIG}};
  test::WriteBytes(Folder / "sync.sql", "older script");
  for (const auto& fault : faults) {
    SCOPED_TRACE(std::strerror(fault.Errno));
    TPostgreSQL_Data_MakeScriptEngine engine(nullptr);
    platform::InjectSafeWriteFault(platform::TSafeWriteFault{fault.Step, fault.Errno, 0});
    Generate(engine);
    platform::InjectSafeWriteFault(std::nullopt);
    EXPECT_NE(std::string::npos, engine.ErrorMsg.find((Folder / "sync.sql").string())) << engine.ErrorMsg;
    EXPECT_NE(std::string::npos, engine.ErrorMsg.find(std::strerror(fault.Errno))) << engine.ErrorMsg;
    EXPECT_NE(std::string::npos, test::AlertsTextOf(*engine.Alerts()).find(std::strerror(fault.Errno)));
    EXPECT_EQ("older script", test::ReadScript(Folder / "sync.sql", /*Utf16=*/false));
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
  }
  // The seam spent, the same run puts its script in place.
  TPostgreSQL_Data_MakeScriptEngine engine(nullptr);
  Generate(engine);
  EXPECT_TRUE(engine.ErrorMsg.empty()) << engine.ErrorMsg;
  EXPECT_NE("older script", test::ReadScript(Folder / "sync.sql", /*Utf16=*/false)) << "a sound run replaces it";
}

// The run that asked for the script hears of the failure as a failure, never as a script file
// that is not there: an unattended run ends with "cannot process", not as having a script.
TEST_F(DataScriptEngineTest, AScriptThatCouldNotBeWrittenFailsTheCommand) {
  InstallDatacompareServices();
  Compare();
  auto target = std::make_unique<TBaseSchema>();
  target->DatabaseName = "sales";
  Project.SetTargetDataSchema(std::move(target));
  TPreferences preferences;
  preferences.LarchFolders()->ScriptFolder = Folder.Path().string();
  TStatusResult status = TStatusResult::srNone;
  std::string message;
  TScriptHandler handler(&Project, &preferences);
  handler.OnCallback = [&](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                           TStatusResult Status, bool&) {
    if (Status == TStatusResult::srCmdFail || Status == TStatusResult::srProjectDone) {
      status = Status;
      message = CommandText(Data);
    }
  };
  platform::InjectSafeWriteFault(platform::TSafeWriteFault{platform::TSafeWriteStep::swsSync, EIO, 0});
  handler.BuildDataScript();
  platform::InjectSafeWriteFault(std::nullopt);
  EXPECT_EQ(TStatusResult::srCmdFail, status);
  EXPECT_NE(std::string::npos, message.find("No data script was written")) << message;
  EXPECT_NE(std::string::npos, message.find((Folder / "sales.sql").string())) << message;
  EXPECT_NE(std::string::npos, message.find(std::strerror(EIO))) << message;
  EXPECT_FALSE(std::filesystem::exists(Folder / "sales.sql"));
  EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

// A cancelled data script is a failed command, and no script is left behind to be taken for one.
TEST_F(DataScriptEngineTest, ACancelledScriptFailsTheCommandAndLeavesNoScript) {
  InstallDatacompareServices();
  Compare();
  auto target = std::make_unique<TBaseSchema>();
  target->DatabaseName = "sales";
  Project.SetTargetDataSchema(std::move(target));
  TPreferences preferences;
  preferences.LarchFolders()->ScriptFolder = Folder.Path().string();
  TStatusResult status = TStatusResult::srNone;
  TScriptHandler handler(&Project, &preferences);
  handler.OnCallback = [&](int, TCUAction, TConnectSide, TCommandData&, const TBaseProject*,
                           TStatusResult Status, bool&) {
    if (Status == TStatusResult::srCmdFail || Status == TStatusResult::srProjectDone)
      status = Status;
  };
  handler.SetCancel(true);
  handler.BuildDataScript();
  EXPECT_EQ(TStatusResult::srCmdFail, status);
  EXPECT_FALSE(std::filesystem::exists(Folder / "sales.sql"));
  EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

// Without a file name the script goes into the script folder under the target database's name,
// numbered past the scripts already there, which stay as they were.
TEST_F(DataScriptEngineTest, AnUnnamedScriptTakesTheNextFreeNameInTheScriptFolder) {
  Compare();
  auto target = std::make_unique<TBaseSchema>();
  target->DatabaseName = "Sales";
  Project.SetTargetDataSchema(std::move(target));
  for (const char* name : {"Sales.sql", "Sales_2.sql"})
    std::ofstream(Folder / name) << "older";
  TPreferences preferences;
  preferences.LarchFolders()->ScriptFolder = Folder.Path().string();
  TPostgreSQL_Data_MakeScriptEngine engine(&preferences);
  engine.SetProject(&Project);
  engine.GenerateScript();
  EXPECT_EQ(std::filesystem::path(engine.ScriptFileName()), Folder / "Sales_3.sql");
  ASSERT_TRUE(std::filesystem::exists(Folder / "Sales_3.sql")) << test::AlertsTextOf(*engine.Alerts());
  EXPECT_NE(std::string::npos, test::ReadScript(Folder / "Sales_3.sql", /*Utf16=*/false).find("INSERT INTO"));
  for (const char* name : {"Sales.sql", "Sales_2.sql"}) {
    std::ifstream in(Folder / name);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ("older", text) << name;
  }
}

TLarchData Null(uint8_t ValType) {
  TLarchData field;
  field.ValType = ValType;
  field.Status = 1;
  return field;
}

// The statements of each row: a changed identity value cannot be updated, so its row is deleted
// and inserted again; any other change is an update of the changed values alone; a NULL key
// value is matched with IS NULL, never with "= NULL", which matches nothing.
TEST(DataScriptRowsTest, EachRowGetsTheStatementItsChangesNeed) {
  RegisterOptionClasses();
  test::TTempFolder folder;
  TDataCompareProject project;
  project.SetSourceType("TPGConnection");
  project.SetTargetType("TPGConnection");
  project.CreateOptions();
  TDCTable& table = test::AddMappedTable(
      project, "public", "counted",
      {{"code", "text", "text", true}, {"seq", "integer", "integer"}, {"name", "text", "text"}});
  table.MappedCols().Items(1)->IsTgtIdentity = true;
  auto source = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpPostgres);
  auto target = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpPostgres);
  source->SetRows("counted", {{Text("a"), Int(5), Text("x")}, {Text("b"), Int(2), Text("y")}});
  target->SetRows("counted",
                  {{Null(1), Int(4), Text("m")}, {Text("a"), Int(1), Text("x")}, {Text("b"), Int(2), Text("z")}});
  TBaseDCEngine engine;
  target->IsTgt = true;
  engine.SetSrcReader(std::move(source));
  engine.SetTgtReader(std::move(target));
  engine.SetLoadOptions(project.Options());
  engine.MappedTables = &project.MappedTables();
  engine.TempFolder = folder.Path();
  ASSERT_TRUE(engine.Compare()) << test::AlertsTextOf(engine.DataAlerts());
  project.SetDataCompareResults(engine.ReleaseDataResults());
  TPostgreSQL_Data_MakeScriptEngine script(nullptr);
  script.SetScriptFileName((folder / "sync.sql").string());
  script.SetProject(&project);
  script.GenerateScript();
  const std::string text = test::ReadScript(folder / "sync.sql", /*Utf16=*/false);
  // Its own rows only, as every PostgreSQL table's statements say.
  const std::string name = "ONLY \"public\".\"counted\"";
  const size_t null_delete = text.find("DELETE FROM " + name + " WHERE \"code\" IS NULL;");
  const size_t identity_delete = text.find("DELETE FROM " + name + " WHERE \"code\"='a';");
  const size_t identity_insert = text.find("(\"code\",\"seq\",\"name\") VALUES('a',5,'x');");
  EXPECT_NE(std::string::npos, null_delete) << text;
  EXPECT_NE(std::string::npos, identity_delete) << text;
  EXPECT_NE(std::string::npos, identity_insert) << text;
  EXPECT_LT(identity_delete, identity_insert) << text;
  EXPECT_NE(std::string::npos, text.find("UPDATE " + name + " SET \"name\"='y' WHERE \"code\"='b';")) << text;
  EXPECT_EQ(std::string::npos, text.find("\"seq\"=2")) << "an unchanged value is not set\n" << text;
  EXPECT_EQ(std::string::npos, text.find("UPDATE " + name + " SET \"seq\"")) << text;
}

// A long table action goes out in blocks: each block closes after the first row that takes its
// statements above 65,536 characters, and says how many rows it sent; the action's last block
// closes with the action.
TEST(DataScriptBlocksTest, ABlockClosesAfterTheRowThatTakesItPast64KiB) {
  RegisterOptionClasses();
  test::TTempFolder folder;
  TDataCompareProject project;
  project.SetSourceType("TMySQLConnection");
  project.SetTargetType("TMySQLConnection");
  project.CreateOptions();
  auto* options = dynamic_cast<TBaseDataScriptOptions*>(project.Options()->GetDataScriptOptions());
  ASSERT_NE(nullptr, options);
  options->AddComments = true;
  options->AddTransactions_toScript = false;
  test::AddMappedTable(project, "", "t", {{"id", "int", "int", true}, {"name", "varchar", "varchar(200)"}});
  constexpr int kRows = 3000;
  std::vector<TLarchRow> rows;
  for (int id = 1; id <= kRows; ++id)
    rows.push_back({Int(id), Text(std::string(60, 'v'))});
  auto source = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpMySQL);
  auto target = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpMySQL);
  source->SetRows("t", std::move(rows));
  target->SetRows("t", {});
  TBaseDCEngine engine;
  target->IsTgt = true;
  engine.SetSrcReader(std::move(source));
  engine.SetTgtReader(std::move(target));
  engine.SetLoadOptions(project.Options());
  engine.MappedTables = &project.MappedTables();
  engine.TempFolder = folder.Path();
  ASSERT_TRUE(engine.Compare()) << test::AlertsTextOf(engine.DataAlerts());
  project.SetDataCompareResults(engine.ReleaseDataResults());
  TMySQL_Data_MakeScriptEngine script(nullptr);
  script.SetScriptFileName((folder / "sync.sql").string());
  script.SetProject(&project);
  script.GenerateScript();
  const std::string text = test::ReadScript(folder / "sync.sql", /*Utf16=*/false);
  const std::string statement = "INSERT INTO `t` (`id`,`name`) VALUES(1,'" + std::string(60, 'v') + "');";
  ASSERT_NE(std::string::npos, text.find(statement)) << text.substr(0, 2000);
  const size_t per_row = statement.size() + 2; // the line and its CR LF
  const int64_t rows_per_block = 65536 / static_cast<int64_t>(per_row) + 1;
  int64_t sent = 0, blocks = 0;
  for (size_t at = text.find("SELECT 'Sent "); at != std::string::npos; at = text.find("SELECT 'Sent ", at + 1)) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    ++blocks;
    const int64_t rows_in_block = std::stoll(line.substr(13));
    EXPECT_LE(rows_in_block, rows_per_block) << line;
    // Just past 65,536 characters: a row adds less than a kilobyte.
    EXPECT_NE(std::string::npos, line.find(" rows in a block using 65 KB of script text")) << line;
    sent += rows_in_block;
  }
  EXPECT_GE(blocks, 2);
  EXPECT_LT(kRows - sent, rows_per_block + 1) << "only the last block is left to the action's end";
  EXPECT_GT(kRows, sent);
  EXPECT_NE(std::string::npos, text.find("SELECT 'Inserting 3000 rows into t';"));
  EXPECT_GT(text.find("SELECT 'Data Update of t"), text.rfind("SELECT 'Sent "));
}

TEST_F(DataScriptEngineTest, FailedTablesAndMissingFilesAreNotScripted) {
  Compare();
  Result(0).Completed = false; // as after a read failure
  std::filesystem::remove(Result(1).Filename);
  TPostgreSQL_Data_MakeScriptEngine engine(nullptr);
  Generate(engine);
  ASSERT_TRUE(std::filesystem::exists(Folder / "sync.sql"));
  const std::string text = test::ReadScript(Folder / "sync.sql", /*Utf16=*/false);
  EXPECT_EQ(std::string::npos, text.find("\"parent\" WHERE")) << "nothing of a failed table";
  EXPECT_NE(std::string::npos, text.find("-- Script Generation Failure: File not found"));
  const std::string alerts = test::AlertsTextOf(*engine.Alerts());
  EXPECT_NE(std::string::npos, alerts.find("public.parent was not compared to its end")) << alerts;
  EXPECT_NE(std::string::npos, alerts.find("File not found")) << "failure lines also go to the alerts";
}

TEST_F(DataScriptEngineTest, DeletesRunBeforeUpdatesAndInsertsAcrossTables) {
  Compare();
  TPostgreSQL_Data_MakeScriptEngine engine(nullptr);
  Generate(engine);
  const std::string text = test::ReadScript(Folder / "sync.sql", /*Utf16=*/false);
  const size_t last_delete = text.rfind("DELETE FROM");
  const size_t first_update = text.find("UPDATE ONLY \"public\"");
  const size_t first_insert = text.find("INSERT INTO");
  ASSERT_NE(std::string::npos, last_delete);
  EXPECT_LT(last_delete, first_update);
  EXPECT_LT(first_update, first_insert);
  // Without a key relation the listed order stands: children's deletes come in reverse order.
  EXPECT_LT(text.find("DELETE FROM ONLY \"public\".\"child\""), text.find("DELETE FROM ONLY \"public\".\"parent\""));
  EXPECT_LT(text.find("INSERT INTO \"public\".\"parent\""), text.find("INSERT INTO \"public\".\"child\""));
  EXPECT_NE(std::string::npos, text.find("INSERT INTO \"public\".\"parent\" (\"id\",\"name\") VALUES(1,'a');"));
  // Each table's own rows: an inheritance parent's statements never reach its children's rows.
  EXPECT_NE(std::string::npos, text.find("UPDATE ONLY \"public\".\"parent\" SET \"name\"='d' WHERE \"id\"=4;"));
  EXPECT_NE(std::string::npos, text.find("DELETE FROM ONLY \"public\".\"parent\" WHERE \"id\"=3;"));
  EXPECT_EQ(6, Project.Notes().Count()) << "one note per table action";
}

TEST_F(DataScriptEngineTest, TheScriptReadsOnlyTheDifferingRowsAlongTheirLinks) {
  Compare({{5, "e"}, {6, "f"}, {7, "g"}});
  // The stored identical entries are made to look like rows only in the source: a script that
  // walked every entry would insert them; one that follows the outcome's links never sees them.
  for (int k = 0; k < Project.DataCompareResults()->Count(); ++k) {
    const std::string index = ResultIndexFileName(Result(k).Filename).string();
    std::fstream file(index, std::ios::binary | std::ios::in | std::ios::out);
    int identical = 0;
    for (std::streamoff at = kIndexHeaderSize;; at += kIndexEntrySize) {
      char status = 0;
      file.seekg(at + 16);
      if (!file.get(status))
        break;
      if (status == static_cast<char>(TRowOutcome::roIdentical)) {
        file.seekp(at + 16);
        file.put(static_cast<char>(TRowOutcome::roInSource));
        ++identical;
      }
    }
    ASSERT_EQ(3, identical);
  }
  TPostgreSQL_Data_MakeScriptEngine engine(nullptr);
  Generate(engine);
  const std::string text = test::ReadScript(Folder / "sync.sql", /*Utf16=*/false);
  size_t inserts = 0;
  for (size_t at = text.find("INSERT INTO"); at != std::string::npos; at = text.find("INSERT INTO", at + 1))
    ++inserts;
  EXPECT_EQ(4u, inserts) << "rows 1 and 2 of both tables only\n" << text;
  EXPECT_EQ(std::string::npos, text.find("'e'")) << text;
}

// A kind the user changed row by row (state 2) scripts the rows checked by hand and the rows left
// as they were when the kind's switch is on; a row cleared by hand is left out.
TEST_F(DataScriptEngineTest, AMixedChoiceScriptsTheCheckedRowsAndTheUntouchedOnesOfACheckedKind) {
  Compare();
  for (int k = 0; k < Project.DataCompareResults()->Count(); ++k) {
    TDC_Result& result = Result(k);
    result.InSrcSelState = 2;
    TDC_Data data;
    ASSERT_TRUE(data.Open(result.Filename, /*ReadOnly=*/false));
    // Entry 0 is row 1 (in the source only): cleared by hand; row 2 is left as it was.
    ASSERT_TRUE(data.WriteSelectChange(0, /*NewSelect=*/false, 1, /*IsManual=*/true));
    data.Close();
  }
  TPostgreSQL_Data_MakeScriptEngine engine(nullptr);
  Generate(engine);
  std::string text = test::ReadScript(Folder / "sync.sql", /*Utf16=*/false);
  EXPECT_EQ(std::string::npos, text.find("'a'")) << "row 1 was cleared\n" << text;
  EXPECT_NE(std::string::npos, text.find("'b'")) << "row 2 follows the checked kind\n" << text;

  // With the kind's switch off, the untouched row stays out as well.
  for (int k = 0; k < Project.DataCompareResults()->Count(); ++k) {
    Result(k).SetInSourceSel(false);
    Result(k).InSrcSelState = 2;
  }
  TPostgreSQL_Data_MakeScriptEngine again(nullptr);
  Generate(again, Folder / "sync2.sql");
  text = test::ReadScript(Folder / "sync2.sql", /*Utf16=*/false);
  EXPECT_EQ(std::string::npos, text.find("'b'")) << text;
  EXPECT_NE(std::string::npos, text.find("'d'")) << "the other kinds are scripted as before\n" << text;
}

// The frame of a PostgreSQL script: header comments with their tokens, the session setting, the
// pre- and post-script, one transaction around every table action; with comments off no
// progress line is left, while the project's notes still get one line per action.
TEST_F(DataScriptEngineTest, HeaderTokensFramingAndCommentsOff) {
  Compare();
  auto* options = dynamic_cast<TBaseDataScriptOptions*>(Project.Options()->GetDataScriptOptions());
  ASSERT_NE(nullptr, options);
  options->AddHeaderComments = true;
  options->Comments = "Sync of %applyserver%\n%ApplyDatabase% at %TimeStamp%";
  options->PreScript = "SET search_path = public;";
  options->PostScript = "ANALYZE;";
  options->AddTransactions_toScript = true;
  options->AddComments = false;
  TPostgreSQL_Data_MakeScriptEngine engine(nullptr);
  Generate(engine);
  const std::string text = test::ReadScript(Folder / "sync.sql", /*Utf16=*/false);
  EXPECT_EQ(0u, text.find("-- Sync of ")) << text;
  EXPECT_EQ(std::string::npos, text.find('%')) << "every token replaced, whatever its case\n" << text;
  {
    // The time stamp is the locale's short date and time, never a form of the program's own.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[64] = {};
    std::strftime(date, sizeof date, "%x ", &local);
    EXPECT_NE(std::string::npos, text.find(std::string(" at ") + date)) << text;
  }
  const size_t setting = text.find("SET standard_conforming_strings = on;");
  const size_t pre = text.find("SET search_path = public;");
  const size_t first_begin = text.find("BEGIN;");
  ASSERT_NE(std::string::npos, setting);
  EXPECT_LT(setting, pre);
  EXPECT_LT(pre, first_begin);
  EXPECT_GT(text.rfind("ANALYZE;"), text.rfind("COMMIT;")) << "the post-script comes last";
  size_t begins = 0, commits = 0;
  for (size_t at = text.find("BEGIN;"); at != std::string::npos; at = text.find("BEGIN;", at + 1))
    ++begins;
  for (size_t at = text.find("COMMIT;"); at != std::string::npos; at = text.find("COMMIT;", at + 1))
    ++commits;
  EXPECT_EQ(1u, begins) << "delete, update and insert of two tables, in one transaction";
  EXPECT_EQ(begins, commits);
  for (const char* progress : {"-- Deleting", "-- Updating", "-- Inserting", "completed"}) {
    SCOPED_TRACE(progress);
    EXPECT_EQ(std::string::npos, text.find(progress)) << text;
  }
  EXPECT_EQ(6, Project.Notes().Count());
}

// With comments on, each phase of each table says what it does, as comment lines a client
// passes over, and the project's notes name the same counts.
TEST_F(DataScriptEngineTest, CommentsNameEachPhaseItsRowsAndItsEnd) {
  Compare();
  auto* options = dynamic_cast<TBaseDataScriptOptions*>(Project.Options()->GetDataScriptOptions());
  ASSERT_NE(nullptr, options);
  options->AddComments = true;
  TPostgreSQL_Data_MakeScriptEngine engine(nullptr);
  Generate(engine);
  const std::string text = test::ReadScript(Folder / "sync.sql", /*Utf16=*/false);
  for (const char* line : {"-- Deleting 1 rows from \"public\".\"parent\"\r\n",
                           "-- Updating 1 rows in \"public\".\"parent\"\r\n",
                           "-- Inserting 2 rows into \"public\".\"parent\"\r\n", "-- Data update of parent on "}) {
    SCOPED_TRACE(line);
    EXPECT_NE(std::string::npos, text.find(line)) << text;
  }
  std::vector<std::string> notes;
  for (int k = 0; k < Project.Notes().Count(); ++k)
    notes.push_back(Project.Notes()[k]);
  for (const char* note : {"public.parent - 1 rows to remove.", "public.parent - 1 rows to update.",
                           "public.parent - 2 rows to insert."}) {
    SCOPED_TRACE(note);
    EXPECT_NE(std::find(notes.begin(), notes.end(), note), notes.end()) << ::testing::PrintToString(notes);
  }
}

// A MySQL target's script reads the stored values as the source's reader wrote them.
TEST(MySQLDataScriptModeTest, TheResultReaderTakesTheSourcesServerMode) {
  RegisterOptionClasses();
  struct TProbe : TMySQL_Data_MakeScriptEngine {
    TProbe() : TMySQL_Data_MakeScriptEngine(nullptr) {}
    int Mode() const { return DData ? DData->ServerMode : -1; }
  };
  const struct {
    const char* Source;
    int Mode;
  } kCases[] = {{"TSQLConnection", DCValue::smSQLServer},
                {"TOracleConnection", DCValue::smOracle},
                {"TMySQLConnection", DCValue::smMySQL},
                {"TPGConnection", DCValue::smMySQL}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Source);
    TDataCompareProject project;
    project.SetSourceType(c.Source);
    project.SetTargetType("TMySQLConnection");
    project.CreateOptions();
    TProbe engine;
    engine.SetProject(&project);
    EXPECT_EQ(c.Mode, engine.Mode());
  }
}

// A MySQL target finds a mapped table by its exact name: two tables that differ only in letter
// case are two tables, and the holds of one must not be written for the other.
TEST(MySQLDataScriptTargetTest, ATargetTableIsFoundByItsExactName) {
  RegisterOptionClasses();
  TDataCompareProject project;
  project.SetSourceType("TMySQLConnection");
  project.SetTargetType("TMySQLConnection");
  project.CreateOptions();
  auto schema = std::make_unique<TMySQLSchema>();
  for (const char* name : {"Orders", "orders"}) {
    auto table = std::make_unique<TMySQLTable>();
    table->SetOwner("shop");
    table->SetName(name);
    schema->Tables().Add(std::move(table));
  }
  project.SetTargetDataSchema(std::move(schema));
  TDCTable& mapped = test::AddMappedTable(project, "shop", "orders", {{"id", "int", "int", true}});
  struct TProbe : TMySQL_Data_MakeScriptEngine {
    TProbe() : TMySQL_Data_MakeScriptEngine(nullptr) {}
    using TMySQL_Data_MakeScriptEngine::LocateTgtObject;
  };
  TProbe engine;
  engine.SetProject(&project);
  const TBaseObject* found = engine.LocateTgtObject(mapped);
  ASSERT_NE(nullptr, found);
  EXPECT_EQ("orders", found->GetName());
  mapped.TgtTable = "ORDERS";
  EXPECT_EQ(nullptr, engine.LocateTgtObject(mapped)) << "no table of that exact name";
}

// The triggers a MySQL or MariaDB data script sets aside for its rows, written as each server
// takes them (MySQL, which cannot run here, by its text alone): MariaDB replaces each in one
// statement, MySQL, which has no CREATE OR REPLACE TRIGGER, drops and makes it at once; both make
// it guarded before the rows and as it was after them, from the statement the server showed, in
// its place (the first of two names the second it runs before) and in its own character set
// where the text reads the same in it.
TEST(MySQLDataScriptTriggersTest, EachServerSetsTheTriggersAsideAsItCan) {
  RegisterOptionClasses();
  for (const bool maria : {true, false}) {
    SCOPED_TRACE(maria ? "MariaDB" : "MySQL 8");
    test::TTempFolder folder;
    TDataCompareProject project;
    project.SetSourceType("TMySQLConnection");
    project.SetTargetType("TMySQLConnection");
    project.CreateOptions();
    project.Options()->GetDataScriptOptions()->DisableTriggers = true;
    auto schema = std::make_unique<TMySQLSchema>();
    schema->SchemaVersion = maria ? TMySQLVersion::svMaria : TMySQLVersion::svMy8;
    auto table = std::make_unique<TMySQLTable>();
    table->SetOwner("shop");
    table->SetName("orders");
    const std::pair<const char*, const char*> triggers[] = {
        {"t_first", "create definer=`app`@`%` trigger if not exists t_first before insert on orders for each row\n"
                    "set NEW.name = concat(NEW.name, '!')"},
        {"t_second", "CREATE DEFINER=`app`@`%` TRIGGER t_second BEFORE INSERT ON orders FOR EACH ROW SET NEW.id = NEW.id"}};
    int32_t order = 0;
    for (const auto& [name, statement] : triggers) {
      auto trigger = std::make_unique<TMySQLTrigger>();
      trigger->SetName(name);
      trigger->TriggerEvent = "INSERT";
      trigger->ActionOrder = ++order;
      trigger->Definer = "app@%";
      trigger->SqlMode = "ANSI_QUOTES";
      trigger->CharacterSetClient = "latin1";
      trigger->CollationConnection = "latin1_swedish_ci";
      trigger->Statement = statement;
      trigger->SetDefinition(SplitTriggerStatement(statement)->Body);
      table->Triggers().Add(std::move(trigger));
    }
    schema->Tables().Add(std::move(table));
    project.SetTargetDataSchema(std::move(schema));
    test::AddMappedTable(project, "shop", "orders", {{"id", "int", "int", true}, {"name", "varchar", "varchar(20)"}});
    auto source = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpMySQL);
    auto target = std::make_unique<TMemoryDataReader>(db::TDbProvider::dpMySQL);
    source->SetRows("orders", Rows({{1, "a"}}));
    target->SetRows("orders", Rows({}));
    TBaseDCEngine engine;
    target->IsTgt = true;
    engine.SetSrcReader(std::move(source));
    engine.SetTgtReader(std::move(target));
    engine.SetLoadOptions(project.Options());
    engine.MappedTables = &project.MappedTables();
    engine.TempFolder = folder.Path();
    ASSERT_TRUE(engine.Compare());
    project.SetDataCompareResults(engine.ReleaseDataResults());
    TMySQL_Data_MakeScriptEngine script(nullptr);
    script.SetScriptFileName((folder / "sync.sql").string());
    script.SetProject(&project);
    script.GenerateScript();
    std::string text = test::ReadText(folder / "sync.sql");
    std::erase(text, '\r');
    const std::string guard = std::string(kTriggerGuardVariable) + " IS NULL THEN";
    const std::string first = std::string(maria ? "CREATE OR REPLACE " : "create ") + "definer=`app`@`%` trigger " +
                              (maria ? "" : "if not exists ") +
                              "t_first before insert on orders for each row PRECEDES `t_second`\n";
    const std::string second = std::string(maria ? "CREATE OR REPLACE " : "CREATE ") +
                               "DEFINER=`app`@`%` TRIGGER t_second BEFORE INSERT ON orders FOR EACH ROW ";
    const std::string setting = "SET SESSION sql_mode = 'ANSI_QUOTES';\nSET SESSION character_set_client = 'latin1';\n"
                                "SET SESSION collation_connection = 'latin1_swedish_ci';\n";
    const std::string drop = maria ? "" : "DROP TRIGGER IF EXISTS `t_first`;\n";
    const std::string drop_second = maria ? "" : "DROP TRIGGER IF EXISTS `t_second`;\n";
    const std::string expected_before =
        "SET @larch_restore = 'due';\nSET @larch_sql_mode = @@SESSION.sql_mode;\nSET @larch_data_deployment = 1;\n" +
        setting + drop + "DELIMITER $$\n" + first + "IF " + guard + "\nset NEW.name = concat(NEW.name, '!')\n; END "
        "IF$$\nDELIMITER ;\n" + setting + drop_second + "DELIMITER $$\n" + second + "IF " + guard +
        "\nSET NEW.id = NEW.id\n; END IF$$\nDELIMITER ;\nSET SESSION sql_mode = @larch_sql_mode;\nSET NAMES "
        "utf8mb4;\nSTART TRANSACTION;\n";
    const std::string expected_after =
        "COMMIT;\nSET @larch_restore = 'begin';\n" + setting + drop + "DELIMITER $$\n" + first +
        "set NEW.name = concat(NEW.name, '!')$$\nDELIMITER ;\n" + setting + drop_second + "DELIMITER $$\n" + second +
        "SET NEW.id = NEW.id$$\nDELIMITER ;\nSET SESSION sql_mode = @larch_sql_mode;\nSET NAMES utf8mb4;\nSET "
        "@larch_data_deployment = NULL;\nSET @larch_restore = NULL;\n";
    EXPECT_NE(std::string::npos, text.find(expected_before)) << text;
    EXPECT_NE(std::string::npos, text.find(expected_after)) << text;
    EXPECT_EQ(maria ? std::string::npos : text.find("DROP TRIGGER"), text.find("DROP TRIGGER")) << text;
  }
}

std::string WithoutTrailingBreaks(std::string Text) {
  while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r'))
    Text.pop_back();
  return Text;
}

TEST_F(DataScriptEngineTest, NoResultsGiveNoFile) {
  TPostgreSQL_Data_MakeScriptEngine engine(nullptr);
  Generate(engine);
  EXPECT_FALSE(std::filesystem::exists(Folder / "sync.sql"));
  EXPECT_EQ("-- Nothing to script, compare results are empty", WithoutTrailingBreaks(engine.ScriptText()));
}

} // namespace
} // namespace orv
