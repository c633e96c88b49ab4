// Every SQL Server and Oracle script the tests compare against, read by an independent parser
// (sqlfluff) after being cut the way sqlcmd and SQL*Plus cut it. A statement it refuses is a
// fault of ours unless the reviewed allow-list names the documented construct it lacks.

#include "support/fixtures.h"
#include "support/sql_parse_check.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace orv::test {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const fs::path& Folder, const std::string& Extension) {
  std::vector<fs::path> files;
  if (!fs::exists(Folder))
    return files;
  for (const auto& entry : fs::directory_iterator(Folder))
    if (entry.is_regular_file() && entry.path().extension() == Extension)
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

fs::path SourceTests() { return FixturesDir().parent_path(); }

// ---- The cutters ----------------------------------------------------------------------------

TEST(ScriptParserCheck, CutsAtGoLinesAsSqlcmdDoes) {
  const std::string script = "PRINT 'a'\r\nGO\r\n  go 2\r\n-- only a comment\r\nGO\r\n"
                             ":setvar x 1\r\nSELECT 'GO'\r\nGOTO l\r\nGO -- end\r\nSELECT 2";
  const std::vector<TCutStatement> cut = CutAtGoLines(script);
  ASSERT_EQ(cut.size(), 3u);
  EXPECT_EQ(cut[0].Text, "PRINT 'a'\n");
  EXPECT_EQ(cut[1].Line, 7);
  EXPECT_EQ(cut[1].Text, "SELECT 'GO'\nGOTO l\n");
  EXPECT_EQ(cut[2].Text, "SELECT 2\n");
}

TEST(ScriptParserCheck, CutsAsSqlPlusDoes) {
  struct TCase {
    std::string Script;
    std::vector<std::string> Statements;
  };
  const TCase cases[] = {
      {"REM x\nSET DEFINE OFF;\nCREATE TABLE t (a NUMBER);\nPROMPT y\n",
       {"CREATE TABLE t (a NUMBER)"}},
      {"CREATE OR REPLACE PROCEDURE p IS\nBEGIN\n\n  NULL;\nEND;\n/\nDROP TABLE t;\n",
       {"CREATE OR REPLACE PROCEDURE p IS\nBEGIN\n\n  NULL;\nEND;\n", "DROP TABLE t"}},
      {"INSERT INTO t VALUES ('a;\n');\n", {"INSERT INTO t VALUES ('a;\n')"}},
      {"CREATE INDEX i ON t (a)\n/\n", {"CREATE INDEX i ON t (a)\n"}},
      // SQL*Plus ends a SQL statement at a blank line, and the rest runs on its own.
      {"CREATE TABLE t (\n\n a NUMBER);\n", {"CREATE TABLE t (\n", " a NUMBER)"}},
      {"SET SQLBLANKLINES ON\nCREATE TABLE t (\n\n a NUMBER);\n",
       {"CREATE TABLE t (\n\n a NUMBER)"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Script);
    std::vector<std::string> texts;
    for (const TCutStatement& statement : CutAsSqlPlus(c.Script))
      texts.push_back(statement.Text);
    EXPECT_EQ(texts, c.Statements);
  }
}

TEST(ScriptParserCheck, RefusesWhatTheServerRefusesAndPassesTheAllowList) {
  const TParseTally tsql = ParseScripts(
      TParseDialect::pdTSql,
      {{"case", "t",
        "GRANT UPDATE ([c]) TO [x]\nGO\nCREATE TABLE [t] ([a] int)\nGO\n"
        "SET NEW.a = 1\n"}});
  EXPECT_EQ(tsql.Statements, 3);
  EXPECT_EQ(tsql.Accepted, 1);
  // T-SQL has no NEW row: such a statement is refused, never listed.
  EXPECT_EQ(tsql.KnownFaults, 0);
  ASSERT_EQ(tsql.Refused.size(), 2u);
  EXPECT_NE(tsql.Refused[1].find("SET NEW.a = 1"), std::string::npos);
  const TParseTally oracle = ParseScripts(
      TParseDialect::pdOracle,
      {{"case", "o",
        "CREATE OR REPLACE PROCEDURE p IS\nBEGIN\n  NULL;\nEND;\n/\n"
        "CREATE INDEX i ON t (a) TABLESPACE users;\n"
        "CREATE TABLE t (a NUMBER(10)) PARALLEL (DEGREE  INSTANCES );\n"
        "CREATE INDEX j ON t () TABLESPACE users;\n"}});
  EXPECT_EQ(oracle.Statements, 4);
  EXPECT_EQ(oracle.AllowListed, 2);
  // A parallel clause without its values is refused: the allow-list names only the full form.
  EXPECT_EQ(oracle.KnownFaults, 0);
  ASSERT_EQ(oracle.Refused.size(), 2u);
  EXPECT_NE(oracle.Refused[0].find("PARALLEL (DEGREE INSTANCES )"), std::string::npos);
  EXPECT_NE(oracle.Refused[1].find("CREATE INDEX j ON t ()"), std::string::npos);
  // ALTER INDEX is read by Oracle's own form: a clause out of its place is refused.
  const TParseTally index = ParseScripts(
      TParseDialect::pdOracle,
      {{"case", "o",
        "ALTER INDEX \"HR\".\"I\"\nREBUILD REVERSE PCTFREE 20 TABLESPACE \"T\" NOLOGGING;\n"
        "ALTER INDEX hr.i INITRANS 4 STORAGE (NEXT 1M );\n"
        "ALTER INDEX hr.i UNUSABLE;\n"
        "ALTER INDEX hr.i\nTABLESPACE \"T\"REBUILD  DISABLE;\n"
        "ALTER INDEX hr.i PCTFREE 20;\n"
        "ALTER INDEX hr.i REBUILD UNUSABLE;\n"}});
  EXPECT_EQ(index.Statements, 6);
  EXPECT_EQ(index.AllowListed, 3);
  EXPECT_EQ(index.Refused.size(), 3u);
}

// ---- The goldens ----------------------------------------------------------------------------

// A golden of the SQL Server writers holds one text per mode and level, each under a header.
std::vector<TParseScript> SqlServerGoldenScripts() {
  static const std::regex header(R"(^-- ==== (\w+) (\d+)\r?$)");
  std::vector<TParseScript> scripts;
  for (const fs::path& file : FilesIn(SourceTests() / "script/sqlserver/golden", ".sql")) {
    // Display fragments (a data type, a select list), not a script.
    if (file.filename() == "display_texts.sql")
      continue;
    std::istringstream in(ReadText(file));
    std::string line;
    TParseScript* current = nullptr;
    while (std::getline(in, line)) {
      std::smatch match;
      if (std::regex_match(line, match, header)) {
        scripts.push_back({file.filename().string() + " " + match[1].str() + " " +
                               match[2].str(),
                           match[2].str(), {}});
        current = &scripts.back();
        continue;
      }
      if (!current) {
        scripts.push_back({file.filename().string(), "any", {}});
        current = &scripts.back();
      }
      current->Text += line + "\n";
    }
  }
  return scripts;
}

std::vector<TParseScript> TranslatorOutputs(const std::vector<std::string>& Folders,
                                            const std::string& Label) {
  std::vector<TParseScript> scripts;
  for (const std::string& folder : Folders)
    for (const fs::path& file :
         FilesIn(FixturesDir() / "sqltext/translate" / folder, ".expected"))
      scripts.push_back({folder + "/" + file.filename().string(), Label, ReadText(file)});
  return scripts;
}

TEST(ScriptParserCheck, SqlServerGoldensParse) {
  std::vector<TParseScript> scripts = SqlServerGoldenScripts();
  ASSERT_FALSE(scripts.empty());
  for (TParseScript& script : TranslatorOutputs({"my_ss", "or_ss"}, "translated"))
    scripts.push_back(std::move(script));
  ExpectScriptsParse(TParseDialect::pdTSql, scripts);
}

TEST(ScriptParserCheck, OracleGoldensParse) {
  std::vector<TParseScript> scripts;
  for (const fs::path& file : FilesIn(FixturesDir() / "oracle_scripts", ".sql"))
    // The compare texts are what the comparison reads (definitions, mapped forms), not scripts.
    if (!file.filename().string().ends_with(".compare.sql"))
      scripts.push_back({"oracle_scripts/" + file.filename().string(), "writers", ReadText(file)});
  for (const fs::path& file : FilesIn(FixturesDir() / "oracle_e2e", ".sql"))
    scripts.push_back({"oracle_e2e/" + file.filename().string(), "sync", ReadText(file)});
  ASSERT_FALSE(scripts.empty());
  for (TParseScript& script : TranslatorOutputs({"my_or", "ss_or"}, "translated"))
    scripts.push_back(std::move(script));
  ExpectScriptsParse(TParseDialect::pdOracle, scripts);
}

} // namespace
} // namespace orv::test
