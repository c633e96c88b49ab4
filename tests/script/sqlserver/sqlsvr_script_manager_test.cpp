// The SQL Server script manager: its writer factory by kind and server generation, the
// settings it hands to writers, and the frame of a synchronisation script.

#include "sqlsvr_fixture.h"

#include "script/script_registry.h"
#include "script/sqlserver/sqlsvr_2005_table_script.h"
#include "script/sqlserver/sqlsvr_script_manager.h"
#include "script/sqlserver/sqlsvr_script_services.h"

#include "compare/depend_sorter.h"
#include "compare/depend_sorter_install.h"
#include "core/alert_list.h"
#include "model/definitions.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_trigger.h"

#include <typeinfo>

namespace orv::test {
namespace {

// Sets up one manager between two 2019 schemas, with fixed options, alerts and clock. Tests change
// the options or the source version and then look at the returned text, at the manager's own
// sections or at the writers it makes.
class TSQLManager : public ::testing::Test {
protected:
  void SetUp() override {
    InstallSqlServerScriptServices();
    Source = TSqlSvrFixture::MakeSchema<TSQL2019Schema>();
    Target = TSqlSvrFixture::MakeSchema<TSQL2019Schema>();
    // The server name is set because the header text prints it through a placeholder.
    Target->ServerName = "srv";
    Options.SetOptionsType(TOptionsType::otSSComp);
    Manager = std::make_unique<TSQLScriptManager>(Source.get(), Target.get(), &Preferences, false);
    Manager->SetOptions(&Options);
    Manager->GenScriptMode = TGenScriptMode::gsmScripter;
    Manager->GenScriptAs = 2019;
    Manager->SetAlerts(&Alerts);
    // A fixed clock makes the time stamp in the header predictable; with the real time the text
    // comparison could not hold.
    Manager->Clock = [] { return std::string("2026-01-02T03:04:05"); };
    Table = MakeSqlTable("dbo", "T");
  }
  // Gives the options that the manager itself points to, so a change made here reaches it without
  // another SetOptions. SetUp has to choose the options type first, because the cast relies on SQL
  // Server script options being in place.
  TSQLSvrScriptOptions& Script() {
    return *dynamic_cast<TSQLSvrScriptOptions*>(Options.GetScriptOptions());
  }
  // Changes the source schema after the manager was made. This works because the manager looks at
  // the version on each request for a writer, so one manager can be taken through several
  // generations.
  void SetVersion(TSQLServerVersion Version) {
    dynamic_cast<TSQLSvrBaseSchema*>(Source.get())->SchemaVersion = Version;
  }

  TPreferences Preferences;
  TOptions Options;
  TAlertList Alerts;
  std::unique_ptr<TSchema> Source;
  std::unique_ptr<TSchema> Target;
  // Declared after the preferences, options, alerts and schemas it holds pointers to. Members are
  // destroyed in reverse order, so the manager goes before them.
  std::unique_ptr<TSQLScriptManager> Manager;
  std::unique_ptr<TSQLTable> Table;
};

// Checks the choice of writer first by class name, without making one, and then on writers really
// created.
TEST_F(TSQLManager, WriterByKindAndGeneration) {
  struct TCase {
    TSQLServerVersion Version;
    TScriptObjectKind Kind;
    // An empty string means that this generation has no writer for the kind.
    const char* Class;
  } cases[] = {
      {TSQLServerVersion::sv7, TScriptObjectKind::sokTable, "TSQLSvrTableScript"},
      {TSQLServerVersion::sv8, TScriptObjectKind::sokTable, "TSQLSvrTableScript"},
      {TSQLServerVersion::sv9, TScriptObjectKind::sokTable, "TSQLSvr2005TableScript"},
      {TSQLServerVersion::svAZ, TScriptObjectKind::sokTable, "TSQLSvr2008TableScript"},
      {TSQLServerVersion::svAZ12, TScriptObjectKind::sokTable, "TSQLSvr2008TableScript"},
      {TSQLServerVersion::sv22, TScriptObjectKind::sokColumn, "TSQLSvr2005ColumnScript"},
      {TSQLServerVersion::sv8, TScriptObjectKind::sokGeneral, "TSQLSvrScript"},
      {TSQLServerVersion::sv9, TScriptObjectKind::sokFunction, "TSQLSvrFuncScript"},
      {TSQLServerVersion::sv19, TScriptObjectKind::sokFunction, "TSQLSvr2005FuncScript"},
      {TSQLServerVersion::sv9, TScriptObjectKind::sokView, "TSQLSvr2005ViewScript"},
      {TSQLServerVersion::sv8, TScriptObjectKind::sokSearchPropertyList, ""},
      {TSQLServerVersion::svNA, TScriptObjectKind::sokTable, ""},
  };
  for (const TCase& c : cases) {
    SetVersion(c.Version);
    EXPECT_EQ(Manager->WriterClassFor(c.Kind), c.Class) << EnumName(c.Version);
  }
  SetVersion(TSQLServerVersion::sv8);
  const auto general = Manager->CreateScriptObject(Table.get(), TScriptObjectKind::sokGeneral);
  // Compares the exact type, because a cast to TSQLSvrScript would also accept each writer derived
  // from it.
  EXPECT_EQ(typeid(*general), typeid(TSQLSvrScript));
  SetVersion(TSQLServerVersion::svAZ12);
  EXPECT_NE(dynamic_cast<TSQLSvr2008TableScript*>(
                Manager->CreateScriptObject(Table.get(), TScriptObjectKind::sokTable).get()),
            nullptr);
}

TEST_F(TSQLManager, MissingWritersRaiseTheirMessages) {
  // Returns a text of its own when nothing is thrown, so a missing exception shows up as a failed
  // comparison of messages.
  auto message = [&](TScriptObjectKind Kind) {
    try {
      Manager->CreateScriptObject(Table.get(), Kind);
    } catch (const std::exception& Error) {
      return std::string(Error.what());
    }
    return std::string("no error");
  };
  SetVersion(TSQLServerVersion::sv8);
  // The message prints the kind and the version as numbers, here 10 and 2. Inserting a value ahead
  // of these in either enumeration changes the text.
  EXPECT_EQ(message(TScriptObjectKind::sokSearchPropertyList),
            "No Script Object for OType 10 and SV 2");
  SetVersion(TSQLServerVersion::svNA);
  EXPECT_EQ(message(TScriptObjectKind::sokTable), "No Script Object for OType 0 and SV 0");

  // A class name that no writer bears: the by-class factory is quiet, the kind factory raises.
  SetVersion(TSQLServerVersion::sv19);
  TBaseObject unnamed;
  // The two factories answer the same unknown class in different ways, so a caller of this one
  // must test for null before using the result.
  EXPECT_EQ(Manager->CreateScriptObjectByClass(&unnamed), nullptr);
  try {
    Manager->CreateScriptObject(&unnamed, TScriptObjectKind::sokByClass);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& Error) {
    // Finding the text at position 0 makes this a test of the beginning only; what follows the
    // colon is left open.
    EXPECT_EQ(std::string(Error.what()).rfind("Unknown Class Type SV10+: ", 0), 0u) << Error.what();
  }
}

TEST_F(TSQLManager, SettingsHandedToWriters) {
  Options.GetCompareOptions()->IgnorePermissions = true;
  Script().AddComments = true;
  // AddComments is on throughout, yet hints appear only when the hint mode asks for comments. With
  // print or none as the mode, ShowHints stays false, so the mode has the last word.
  Manager->ScriptHintMode = THintMode::hmAsPrint;
  auto writer = Manager->CreateScriptObject(Table.get(), TScriptObjectKind::sokTable);
  EXPECT_FALSE(writer->FShowProperties);
  EXPECT_FALSE(Manager->ShowProperties);
  EXPECT_FALSE(writer->ShowHints);
  // Compares addresses: the writer works on the manager's own list, so dependents added through
  // one are seen by the other.
  EXPECT_EQ(writer->DependentList(), Manager->DependentList());
  Manager->ScriptHintMode = THintMode::hmAsComment;
  EXPECT_TRUE(Manager->CreateScriptObject(Table.get(), TScriptObjectKind::sokTable)->ShowHints);
  Manager->ScriptHintMode = THintMode::hmNone;
  auto none = Manager->CreateScriptObject(Table.get(), TScriptObjectKind::sokTable);
  EXPECT_FALSE(none->ShowHints);
  EXPECT_FALSE(none->ShowPrint);

  // Writers of the kind factory report into the manager's alerts; by-class ones do not.
  TBaseObject lost;
  lost.SetName("Lost");
  // Describe of the plain writer leaves one alert for this object, which proves that the list was
  // connected when the writer was made.
  Manager->CreateScriptObject(&lost, TScriptObjectKind::sokGeneral)->Describe();
  EXPECT_EQ(Alerts.Count(), 1);
  auto byClass = Manager->CreateScriptObjectByClass(Table.get());
  ASSERT_NE(byClass, nullptr);
  EXPECT_EQ(byClass->Alerts(), nullptr);
}

// A new manager shows extended properties, permissions and additional objects, has written
// neither the permissions nor the stop-word progress line yet, and counts no transaction.
// A writer set up for one item's script follows the hint mode, writes GO lines and extended
// properties and no existence guards, whatever the writer had before.
TEST_F(TSQLManager, DefaultsAndItemScriptWriterSettings) {
  // A manager of its own is needed, because SetUp has already changed settings on the fixture's
  // one.
  TSQLScriptManager fresh(Source.get(), Target.get(), &Preferences, false);
  EXPECT_TRUE(fresh.ShowExtended);
  EXPECT_TRUE(fresh.ShowProperties);
  EXPECT_TRUE(fresh.IncludeAddionalObjects);
  EXPECT_FALSE(fresh.ShownAllPerms);
  EXPECT_TRUE(fresh.FirstTimeStopWord);
  EXPECT_TRUE(fresh.SourceSBList().empty());
  EXPECT_TRUE(fresh.TargetSBList().empty());
  EXPECT_EQ(fresh.SqlSchema(), Source.get());
  EXPECT_EQ(fresh.SqlTargetSchema(), Target.get());

  for (THintMode mode : {THintMode::hmNone, THintMode::hmAsComment, THintMode::hmAsPrint}) {
    Manager->ScriptHintMode = mode;
    auto writer = Manager->CreateScriptObject(Table.get(), TScriptObjectKind::sokTable);
    // Each setting gets the opposite of the value expected later, so the checks can pass only if
    // PrepareItemScriptObject really sets it.
    writer->IncludeTriggerinTable = false;
    writer->ScriptWithMapping = false;
    writer->FShowExtended = false;
    writer->FWithGO = false;
    writer->AddExistsDrops = true;
    writer->AddNotExistCheck = true;
    Manager->PrepareItemScriptObject(*writer);
    EXPECT_TRUE(writer->IncludeTriggerinTable);
    EXPECT_TRUE(writer->ScriptWithMapping);
    // Hints and progress lines exclude each other here: comment mode turns on the first, print
    // mode the second, and no mode turns on both.
    EXPECT_EQ(writer->ShowHints, mode == THintMode::hmAsComment);
    EXPECT_EQ(writer->ShowPrint, mode == THintMode::hmAsPrint);
    EXPECT_TRUE(writer->FShowExtended);
    EXPECT_TRUE(writer->FWithGO);
    EXPECT_FALSE(writer->AddExistsDrops);
    EXPECT_FALSE(writer->AddNotExistCheck);
  }
}

TEST_F(TSQLManager, EncryptedModulesWithoutTextAreNotScripted) {
  TComplexDefinition module;
  module.SetName("tr");
  module.Encrypted = true;
  // A text made up of a comment alone counts as no text. Encrypted stays true in both halves of
  // the test, so the definition is what decides: this one is refused with an alert, the real
  // CREATE TRIGGER below is accepted.
  module.SetDefinition("-- The object is encrypted using WITH ENCRYPTION\r\n");
  EXPECT_FALSE(Manager->IsEncryptedScriptable(&module));
  ASSERT_EQ(Alerts.Count(), 1);
  EXPECT_EQ(Alerts.Items(0)->Header, "Encrypted Object");
  module.SetDefinition("CREATE TRIGGER tr ON t AFTER INSERT AS SELECT 1");
  EXPECT_TRUE(Manager->IsEncryptedScriptable(&module));
}

TEST_F(TSQLManager, HeaderAndFooter) {
  Script().AddHeaderComments = true;
  // Placeholders are found whatever their case, as the mixed spelling shows. Each line of the text
  // gets its own comment mark, the empty one too, which comes out as two dashes and a blank;
  // without it a text of several lines would leave the comment.
  Script().Comments = "Sync %Action% on %APPLYSERVER%.%applydatabase%\r\n\r\nat %TimeStamp%";
  Script().UseTransactions = false;
  EXPECT_EQ(Manager->Describe_Start(),
            "-- Sync Update on srv.Shop\r\n-- \r\n-- at 2026-01-02T03:04:05\r\n"
            "SET ANSI_NULLS, ANSI_PADDING, ANSI_WARNINGS, ARITHABORT, CONCAT_NULL_YIELDS_NULL, "
            "QUOTED_IDENTIFIER ON\r\nGO\r\nSET NUMERIC_ROUNDABORT OFF\r\nGO");
  Script().AddHeaderComments = false;
  // Without header comments the SET lines remain, but no comment mark may be left anywhere.
  EXPECT_EQ(Manager->Describe_Start().find("--"), std::string::npos);
  EXPECT_EQ(Manager->Describe_End(), "PRINT 'Script deployment completed'\r\nGO\r\n");
}

// Follows the counters through a full cycle: start, refused restart, commit, new start, pause and
// restart.
TEST_F(TSQLManager, TransactionGateAndCounters) {
  // With the switch off, each step must return an empty text and also leave the counters and the
  // closing section alone, so callers can make these calls without testing the option.
  Script().UseTransactions = false;
  EXPECT_EQ(Manager->Describe_Start_Trans(true), "");
  EXPECT_EQ(Manager->Describe_Top_Running_Trans(true), "");
  EXPECT_EQ(Manager->Describe_Pause_Running_Trans(true), "");
  EXPECT_EQ(Manager->Describe_End_Trans(true, true), "");
  EXPECT_EQ(Manager->FTransactionCount, 0);
  EXPECT_TRUE(Manager->PostScript().Empty());

  Script().UseTransactions = true;
  Preferences.DBSettings()->XActState = true;
  // SET XACT_ABORT and the isolation level stand in batches of their own before BEGIN TRANSACTION,
  // so both are in force when the transaction opens.
  EXPECT_EQ(Manager->Describe_Start_Trans(true),
            "SET XACT_ABORT ON\r\nGO\r\nSET TRANSACTION ISOLATION LEVEL SERIALIZABLE\r\nGO\r\n"
            "BEGIN TRANSACTION\r\nGO");
  EXPECT_EQ(Manager->FTransactionCount, 1);
  // An open transaction is not restarted.
  EXPECT_EQ(Manager->Describe_Top_Running_Trans(true), "");
  // Closing the step brings the open count back from 1 to 0 and raises the total to 1. Only then
  // may the next top call open a transaction again.
  EXPECT_EQ(Manager->Describe_Bot_Running_Trans(true),
            "IF (@@ERROR <> 0) AND (@@TRANCOUNT > 0) ROLLBACK TRANSACTION\r\n"
            "IF (@@TRANCOUNT > 0) COMMIT TRANSACTION\r\nGO");
  EXPECT_EQ(Manager->FTransactionCount, 0);
  EXPECT_EQ(Manager->FTotalTrans, 1);
  // Opens a second transaction so that there is one to pause; its text is of no interest here.
  Manager->Describe_Top_Running_Trans(true);
  Manager->HasStoppedTrans = 1;
  // A pause commits what is open and lowers the isolation level for the statements that cannot run
  // in a transaction. It also leaves one entry in the closing section.
  EXPECT_EQ(Manager->Describe_Pause_Running_Trans(true),
            "-- Transactions must be disabled \r\nIF (@@TRANCOUNT > 0)\r\n   COMMIT TRANSACTION\r\n"
            "GO\r\n\r\nSET TRANSACTION ISOLATION LEVEL READ COMMITTED\r\nGO");
  EXPECT_EQ(Manager->PostScript().Count(), 1);
  // The restart sets SERIALIZABLE again because the pause had lowered the level. The test of
  // @@TRANCOUNT in the script keeps it from opening a nested transaction at run time.
  EXPECT_EQ(Manager->Describe_Top_Running_Trans(true),
            "IF (@@TRANCOUNT = 0) BEGIN TRANSACTION\r\nGO\r\n"
            "SET TRANSACTION ISOLATION LEVEL SERIALIZABLE\r\nGO");

  // Below 2008 a transaction starts without XACT_ABORT or isolation lines.
  auto old = TSqlSvrFixture::MakeSchema<TSQL2005Schema>();
  // Only the target is a 2005 schema and the source is still 2019, so the target decides which
  // lines are allowed. XActState is still on and is ignored here.
  TSQLScriptManager legacy(Source.get(), old.get(), &Preferences, false);
  legacy.SetOptions(&Options);
  EXPECT_EQ(legacy.Describe_Start_Trans(false), "BEGIN TRANSACTION\r\nGO");
}

TEST_F(TSQLManager, SingleTransactionClosingBlockLeavesTheOptionAlone) {
  Script().UseTransactions = true;
  Script().SingleTransaction = true;
  // One transaction for the whole script: XACT_ABORT off unless XActState asks for it.
  EXPECT_NE(Manager->Describe_Start_Trans(true).find("SET XACT_ABORT OFF"), std::string::npos);
  // With one transaction around the whole script, the steps neither open nor close anything. The
  // bottom call returns a single blank and not an empty string, so a test for emptiness would not
  // recognise it.
  EXPECT_EQ(Manager->Describe_Top_Running_Trans(false), "");
  EXPECT_EQ(Manager->Describe_Bot_Running_Trans(true), " ");
  EXPECT_EQ(Manager->Describe_End_Trans(false, true), "");
  // The first argument decides: with false nothing is written, with true the block that ends the
  // one transaction.
  const std::string closing = Manager->Describe_End_Trans(true, true);
  EXPECT_NE(closing.find("DECLARE @LarchDone bit"), std::string::npos);
  // The closing block is built differently from the per-step one, yet producing it must not leave
  // the user's option switched over.
  EXPECT_TRUE(Script().SingleTransaction);
  // A failed batch turns NOEXEC on, and the session then runs nothing until it is turned off. This
  // line therefore has to come after the transaction, or the rest of the session would stay dead.
  EXPECT_EQ(Text(Manager->PostTransScript()), "SET NOEXEC OFF\r\nGO\r\n");
  EXPECT_EQ(Manager->PostScript().Count(), 1);

  // Without the NoExec preference every batch still stops the script on an error.
  Preferences.DBSettings()->NoExec = false;
  auto writer = Manager->CreateScriptObject(Table.get(), TScriptObjectKind::sokTable);
  // The stop follows GO directly, because @@ERROR holds the result of the last statement only and
  // any statement in between would reset it.
  writer->AddStr("SELECT 1", TEOC::teGO);
  EXPECT_EQ(Text(writer->Script()), "SELECT 1\r\nGO\r\nIF (@@ERROR <> 0) SET NOEXEC ON\r\nGO\r\n");
}

TEST_F(TSQLManager, IdentitySwitchesAndDdlTriggers) {
  // The last argument true gives ON and false gives OFF. Brackets in the names are doubled, and an
  // owner of blanks counts as none, so the second call writes [x] without a schema.
  Manager->Describe_DataCompare_Identity("a]b", "T'1", true);
  Manager->Describe_DataCompare_Identity(" ", "x", false);
  EXPECT_EQ(Text(Manager->Script()),
            "SET IDENTITY_INSERT [a]]b].[T'1] ON\r\nGO\r\nSET IDENTITY_INSERT [x] OFF\r\nGO\r\n");
  Manager->Script().Clear();
  // The text is both returned and written to the script section. An action number without a text,
  // such as 5, returns an empty string and adds no line.
  EXPECT_EQ(Manager->Describe_DataAction(Table.get(), 0), "SET IDENTITY_INSERT [dbo].[T] ON");
  EXPECT_EQ(Manager->Describe_DataAction(Table.get(), 5), "");
  EXPECT_EQ(Text(Manager->Script()), "SET IDENTITY_INSERT [dbo].[T] ON\r\nGO\r\n");

  // The line already there shows that the trigger text is put in front of the section and not at
  // its end, so triggers are disabled before anything else in it runs.
  Manager->PreTransScript().Add("existing");
  Manager->DescribeChangeDDLTrigger(nullptr, false);
  EXPECT_EQ(Text(Manager->PreTransScript()),
            "PRINT N'Disable DDL Triggers'\r\nGO\r\nDISABLE TRIGGER ALL ON DATABASE\r\nGO\r\n"
            "existing\r\n");
  // Only the part before the first comma is the name, and its bracket is doubled; the three NONE
  // parts add nothing to the statement.
  EXPECT_EQ(Manager->Describe_CreateDB("S]hop,NONE,NONE,NONE"), "CREATE DATABASE [S]]hop]\r\nGO\r\n");
}

TEST_F(TSQLManager, RegisteredForSqlServerTargets) {
  // Goes through the registry as other code would, which works only because SetUp installed the
  // SQL Server services beforehand.
  auto made = ScriptRegistry().CreateManager(TLoadType::ltSQLServer, Source.get(), Target.get(),
                                             &Preferences, false);
  EXPECT_NE(dynamic_cast<TSQLScriptManager*>(made.get()), nullptr);
}

// A schema keeps its sorters over many script runs: every manager made for it leaves one rule
// that creates full-text catalogs first, not one more per run.
TEST_F(TSQLManager, CatalogsFirstRuleJoinsASchemaSorterOnce) {
  InstallDependSorters(*Source);
  auto* sorter = dynamic_cast<TDependSorter2*>(Source->CreateDependSorter());
  ASSERT_NE(sorter, nullptr);
  // Taken after the fixture's manager was made, so the one additional rule expected below can only
  // come from the loop.
  const std::size_t before = sorter->Exclusions().size();
  for (int run = 0; run < 3; ++run)
    TSQLScriptManager(Source.get(), Target.get(), &Preferences, false);
  // Each manager in the loop is a temporary and is gone at the end of its statement, but the rule
  // stays in the sorter. Three runs must therefore add 1 and not 3; the new rule stands last in
  // the list.
  EXPECT_EQ(sorter->Exclusions().size(), before + 1);
  EXPECT_TRUE(sorter->Exclusions().back().IsEarly);
}

} // namespace
} // namespace orv::test
