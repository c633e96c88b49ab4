// The comment and progress lines of every dialect's data script with a table named to end them:
// each line-breaking character, followed by the clients' shell commands (psql's and the mariadb
// client's "\!", sqlcmd's "!!", SQL*Plus's HOST) and SQL. Each progress line ("-- ...", PRINT,
// REM, SELECT '...') holds the whole name, escaped, on its one line; the SQL Server script
// leaves no part of the name in code.

#include "recorded_compare_support.h"

#include "../script/sqlserver/tsql_scan.h"

#include "datacompare/memory_data_reader.h"
#include "datacompare/mysql_data_script_engine.h"
#include "datacompare/oracle_data_script_engine.h"
#include "datacompare/pg_data_script_engine.h"
#include "datacompare/sqlsvr_data_script_engine.h"

#include "core/line_text.h"
#include "project/data_option_families.h"
#include "project/options.h"
#include "script/mysql/mysql_quote.h"
#include "support/hostile_names.h"
#include "support/sql_parse_check.h"
#include "sqltext/client_command_lines.h"

#include <functional>
#include <memory>

namespace orv {
namespace {

TLarchData IntField(int32_t Value) {
  TLarchData field;
  field.ValType = 9;
  field.Value.assign(reinterpret_cast<const char*>(&Value), 4);
  return field;
}

TLarchData TextField(const std::string& Value) {
  TLarchData field;
  field.ValType = 1;
  field.Value = Value;
  return field;
}

struct TDialectCase {
  const char* Name;
  const char* ConnectionType;
  db::TDbProvider Provider;
  bool Utf16;
  std::function<std::unique_ptr<TData_MakeScriptEngine>()> Engine;
  /// The starts of the script's progress lines.
  std::vector<std::string> Progress;
  /// The name as a progress line shows it, escaped.
  std::function<std::string(const std::string&)> Shown;
};

std::vector<TDialectCase> Dialects() {
  const auto plain = [](const std::string& Name) { return VisibleText(Name); };
  return {
      {"PostgreSQL", "TPGConnection", db::TDbProvider::dpPostgres, false,
       [] { return std::make_unique<TPostgreSQL_Data_MakeScriptEngine>(nullptr); },
       {"-- Deleting", "-- Updating", "-- Inserting", "-- Data update of"}, plain},
      {"MariaDB", "TMySQLConnection", db::TDbProvider::dpMySQL, false,
       [] { return std::make_unique<TMySQL_Data_MakeScriptEngine>(nullptr); },
       {"SELECT 'Deleting", "SELECT 'Updating", "SELECT 'Inserting", "SELECT 'Data Update of"},
       [](const std::string& Name) { return MySQLEscapeLiteral(VisibleText(Name)); }},
      {"SQL Server", "TSQLConnection", db::TDbProvider::dpSQLServer, true,
       [] { return std::make_unique<TSQLSvr_Data_MakeScriptEngine>(nullptr); },
       {"PRINT N'Deleting", "PRINT N'Updating", "PRINT N'Inserting", "   PRINT N'Finished"}, plain},
      {"Oracle", "TOracleConnection", db::TDbProvider::dpOracle, true,
       [] { return std::make_unique<TOracle_Data_MakeScriptEngine>(nullptr); },
       {"REM Deleting", "REM Updating", "REM Inserting", "REM Data Update of"}, plain},
  };
}

/// The table's name for a line break: the shell commands of every client and SQL behind it.
std::string HostileTable(const std::string& Break) {
  return "ZQt" + Break + "\\! touch pw" + Break + "!! touch pw" + Break + "HOST touch pw" + Break +
         "DROP TABLE canary;" + Break + "--";
}

/// The data script of one table named Name (rows to delete, update and insert), as Dialect
/// writes it, or why none was written.
struct TScriptOutcome {
  std::string Text;
  std::string Error;
};

TScriptOutcome ScriptOf(const TDialectCase& Dialect, const std::string& Name, test::TTempFolder& Folder,
                        const std::string& Value = "a") {
  TDataCompareProject project;
  project.SetSourceType(Dialect.ConnectionType);
  project.SetTargetType(Dialect.ConnectionType);
  project.CreateOptions();
  if (auto* options = dynamic_cast<TBaseDataScriptOptions*>(project.Options()->GetDataScriptOptions()))
    options->AddComments = true;
  test::AddMappedTable(project, "ZQo", Name, {{"id", "integer", "integer", true}, {"name", "text", "text"}});
  auto source = std::make_unique<TMemoryDataReader>(Dialect.Provider);
  auto target = std::make_unique<TMemoryDataReader>(Dialect.Provider);
  source->SetRows(Name, {{IntField(1), TextField(Value)}, {IntField(4), TextField("d")}});
  target->SetRows(Name, {{IntField(3), TextField("c")}, {IntField(4), TextField("x")}});
  target->IsTgt = true;
  TBaseDCEngine engine;
  engine.SetSrcReader(std::move(source));
  engine.SetTgtReader(std::move(target));
  engine.SetLoadOptions(project.Options());
  engine.MappedTables = &project.MappedTables();
  engine.TempFolder = Folder.Path();
  EXPECT_TRUE(engine.Compare());
  project.SetDataCompareResults(engine.ReleaseDataResults());
  std::unique_ptr<TData_MakeScriptEngine> script = Dialect.Engine();
  const std::filesystem::path file = Folder / "sync.sql";
  script->SetScriptFileName(file.string());
  script->SetProject(&project);
  script->GenerateScript();
  if (!std::filesystem::exists(file))
    return {"", script->ErrorMsg};
  return {test::ReadScript(file, Dialect.Utf16), script->ErrorMsg};
}

/// Whether the clients of Dialect read Break as the end of a line: sqlcmd and SQL*Plus then run
/// the name's "!!" line or, after its "DROP TABLE canary;" line, its next line as their own.
bool LineClientCutsAt(const TDialectCase& Dialect, const test::hostile::TBreak& Break) {
  const std::string dialect = Dialect.Name;
  return (dialect == "SQL Server" || dialect == "Oracle") &&
         (Break.Text == "\n" || Break.Text == "\r" || Break.Text == "\r\n");
}

TEST(DataScriptHostileLines, EveryProgressLineHoldsTheWholeNameOnItsLine) {
  RegisterOptionClasses();
  for (const TDialectCase& dialect : Dialects()) {
    for (const test::hostile::TBreak& b : test::hostile::LineBreaks()) {
      SCOPED_TRACE(std::string(dialect.Name) + " " + b.Label);
      test::TTempFolder folder;
      const std::string name = HostileTable(b.Text);
      const auto [text, error] = ScriptOf(dialect, name, folder);
      if (LineClientCutsAt(dialect, b)) {
        // The name keeps its line breaks inside its quotes, but sqlcmd and SQL*Plus do not
        // respect quotes: no script is written, and the run says which name and why.
        EXPECT_EQ(text, "");
        EXPECT_NE(error.find("begins inside the quoted name"), std::string::npos) << error;
        EXPECT_NE(error.find(VisibleText("ZQt" + b.Text)), std::string::npos) << error;
        EXPECT_EQ(error.find_first_of("\r\n"), std::string::npos) << error;
        continue;
      }
      ASSERT_FALSE(text.empty()) << error;
      const std::string shown = dialect.Shown(name);
      int progress = 0;
      for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
          end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 2;
        for (const std::string& start : dialect.Progress)
          if (line.rfind(start, 0) == 0) {
            ++progress;
            EXPECT_NE(line.find(shown), std::string::npos) << line << "\nscript:\n" << text;
          }
        // No raw line break is left inside a progress line's text.
        if (line.rfind("-- ", 0) == 0 || line.rfind("REM ", 0) == 0 || line.find("PRINT N'") != std::string::npos) {
          EXPECT_EQ(line.find_first_of("\r\n\v\f"), std::string::npos) << line;
        }
      }
      EXPECT_GE(progress, 3) << text;
      if (std::string(dialect.Name) == "SQL Server") {
        for (const std::string& problem : test::ScanTSql(text, "ZQ").Problems)
          ADD_FAILURE() << problem << "\n" << text;
        for (const std::string& line : test::CutPrintLines(text))
          ADD_FAILURE() << "a line break cuts the PRINT " << line << "\n" << text;
        test::ExpectScriptsParse(test::TParseDialect::pdTSql, {{std::string("hostile data ") + b.Label, "2019", text}});
      }
      if (std::string(dialect.Name) == "Oracle")
        test::ExpectScriptsParse(test::TParseDialect::pdOracle, {{std::string("hostile data ") + b.Label, "11", text}});
    }
  }
}

// A value's own line breaks stay in its literal; where sqlcmd would run the line after one, the
// SQL Server script is not written, naming the literal; the Oracle script writes such breaks as
// CHR() instead, so that SQL*Plus never ends the INSERT inside the value.
TEST(DataScriptHostileLines, AValueLineAClientWouldRunIsRefusedOrWrittenWithoutItsBreak) {
  RegisterOptionClasses();
  for (const TDialectCase& dialect : Dialects()) {
    const std::string kind = dialect.Name;
    if (kind != "SQL Server" && kind != "Oracle")
      continue;
    for (const char* value : {"a\r\n!!touch pw", "a\r\n\r\nHOST touch pw", "a;\r\nDROP TABLE canary", "a\r\nb"}) {
      SCOPED_TRACE(kind + " " + VisibleText(value));
      test::TTempFolder folder;
      const auto [text, error] = ScriptOf(dialect, "t", folder, value);
      const bool refused = kind == "SQL Server" && std::string(value).find("!!") != std::string::npos;
      if (refused) {
        EXPECT_EQ(text, "");
        EXPECT_NE(error.find("begins inside the literal '" + VisibleText(value) + "'"), std::string::npos) << error;
        continue;
      }
      ASSERT_EQ(error, "");
      EXPECT_EQ(FindClientCommandLine(text, kind == "Oracle" ? TLineClient::lcSqlPlus : TLineClient::lcSqlCmd),
                std::nullopt)
          << text;
      if (kind == "SQL Server" && std::string(value) == "a\r\nb") {
        EXPECT_NE(text.find("'a\r\nb'"), std::string::npos) << "a plain break stays as it is\n" << text;
      }
    }
  }
}

} // namespace
} // namespace orv
