// The MySQL schemas that Debian packages ship, loaded into the test MariaDB with the mariadb
// client, saved as a snapshot and compared against an empty SQL Server target (2005, 2019,
// 2025, Azure) and an empty Oracle target (11g, 12c): the script of every new object must pass
// the independent parser, and each column's type must be the one the mapping table below
// names for its target.
//
// For reference, the packages' own scripts for these servers (freeradius
// mods-config/sql/main/mssql and oracle, ejabberd sql/mssql.sql, request-tracker4
// schema.Oracle) write: varchar/nvarchar and int/bigint for SQL Server, VARCHAR2 and NUMBER(n)
// for Oracle, DATE or TIMESTAMP for times, and NUMBER(1) or CHAR(1) for flags.

#include "script/script_handler.h"
#include "script/script_services.h"
#include "script/oracle/oracle_script_services.h"
#include "script/sqlserver/sqlsvr_definition_fill.h"
#include "script/sqlserver/sqlsvr_script_services.h"

#include "compare/compare_engine.h"
#include "compare/compare_result_group.h"
#include "compare/compare_results.h"
#include "core/alert_list.h"
#include "loader/mysql/mysql_load.h"
#include "loader/mysql/mysql_loader_registration.h"
#include "loader/mysql/mysql_physical_connect.h"
#include "loader/server.h"
#include "loader/snapshot_load.h"
#include "mapping/mapping_services.h"
#include "model/model_classes.h"
#include "model/mysql/mysql_classes.h"
#include "model/oracle/oracle_classes.h"
#include "model/oracle/oracle_schema.h"
#include "model/snapshot_connection.h"
#include "model/sqlserver/sql_classes.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "project/option_classes.h"
#include "project/options.h"
#include "project/project_classes.h"
#include "project/schema_compare_project.h"
#include "cross_kind_script.h"
#include "support/corpus.h"
#include "support/sql_parse_check.h"
#include "support/test_servers.h"
#include "support/shell_text.h"

#include "mysql/mysql_round_trip.h"

#include "../loader/mysql/mysql_test_database.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace orv::test {
namespace {

namespace fs = std::filesystem;

struct TCorpusSchema {
  const char* Name;
  const char* Package;
  const char* Relative; // a file; kamailio's "standard-create.sql" brings its folder's others
};

const TCorpusSchema kSchemas[] = {
    {"freeradius", "freeradius-config", "etc/freeradius/3.0/mods-config/sql/main/mysql/schema.sql"},
    {"ejabberd", "ejabberd", "usr/share/ejabberd/sql/mysql.sql"},
    {"kamailio", "kamailio-mysql-modules", "usr/share/kamailio/mysql/standard-create.sql"},
    {"rt4", "request-tracker4", "usr/share/request-tracker4/etc/schema.mysql"},
    {"zabbix", "zabbix-server-mysql", "usr/share/zabbix-server-mysql/schema.sql.gz"},
};

struct TTarget {
  const char* Label;
  TParseDialect Dialect;
  std::function<std::unique_ptr<TSchema>()> Make;
};

/// Runs the corpus file through the mariadb client, as the package's own instructions do.
void LoadWithClient(const TTestServer& Server, const std::string& Database, const fs::path& File) {
  const fs::path plain = fs::temp_directory_path() /
                         ("orv-corpus-" + std::to_string(::getpid()) + ".sql");
  std::ofstream(plain, std::ios::binary) << ReadCorpusFile(File);
  const fs::path errors = plain.string() + ".err";
  const std::string command =
      "MYSQL_PWD=" + ShellQuoted(Server.Password) + " mariadb --protocol=TCP -h " +
      ShellQuoted(Server.Host) + " -P " + std::to_string(Server.Port) + " -u " +
      ShellQuoted(Server.User) + " " + ShellQuoted(Database) + " < " +
      ShellQuoted(plain.string()) + " 2> " + ShellQuoted(errors.string());
  const int status = std::system(command.c_str());
  std::ifstream in(errors);
  std::stringstream message;
  message << in.rdbuf();
  fs::remove(plain);
  fs::remove(errors);
  ASSERT_EQ(status, 0) << File << ": " << message.str();
}

std::vector<fs::path> SchemaFiles(const fs::path& Found) {
  if (Found.filename() != "standard-create.sql")
    return {Found};
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(Found.parent_path()))
    // The ims_* modules are alternatives to the standard ones and define their tables again.
    if (entry.path().filename().string().ends_with("-create.sql") &&
        !entry.path().filename().string().starts_with("ims_"))
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  // The standard tables first: the others are written to go on top of them.
  std::stable_partition(files.begin(), files.end(), [](const fs::path& File) {
    return File.filename() == "standard-create.sql";
  });
  return files;
}

/// A column type with its sizes as "n", so that one row of the mapping table covers them all:
/// "varchar(255)" is "varchar(n)", "int(11) unsigned" is "int unsigned", "decimal(10,2)"
/// "decimal(n,n)"; quotes, brackets and case go.
std::string TypeShape(std::string Type) {
  Type = std::regex_replace(Type, std::regex(R"([\[\]"])"), "");
  for (char& c : Type)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Type = std::regex_replace(Type, std::regex(R"(^(enum|set)\(.*\)$)"), "$1(...)");
  Type = std::regex_replace(Type, std::regex(R"(^((tiny|small|medium|big)?int)\(\d+\))"), "$1");
  // Sizes go, digits of a type's name (datetime2, varchar2) stay.
  std::string shaped;
  int depth = 0;
  for (size_t i = 0; i < Type.size(); ++i) {
    const char c = Type[i];
    depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    if (depth > 0 && std::isdigit(static_cast<unsigned char>(c))) {
      if (shaped.empty() || shaped.back() != 'n')
        shaped += 'n';
      continue;
    }
    shaped += c;
  }
  Type = shaped;
  Type = std::regex_replace(Type, std::regex(R"(\s*,\s*)"), ",");
  Type = std::regex_replace(Type, std::regex(R"(\s+\()"), "(");
  return Type;
}

/// Each column's type as the script writes it, by "table.column", from its CREATE TABLE.
std::map<std::string, std::string> ScriptedColumnTypes(const std::string& Script) {
  static const std::regex create(
      R"re(^CREATE TABLE\s+(?:[\["][^\]"]*[\]"]\.)?[\["]([^\]"]+)[\]"]\s*\()re",
      std::regex::icase);
  static const std::regex column(
      R"re(^\s+[\["]([^\]"]+)[\]"]\s+((?:[\[]?[A-Za-z_0-9]+[\]]?)(?:\s*\([^)]*\))?(?:\s+(?:unsigned|precision|varying))?))re",
      std::regex::icase);
  std::map<std::string, std::string> types;
  std::istringstream in(Script);
  std::string line;
  std::string table;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    std::smatch match;
    if (std::regex_search(line, match, create)) {
      table = match[1].str();
      continue;
    }
    if (table.empty())
      continue;
    if (!line.empty() && line[0] == ')') {
      table.clear();
      continue;
    }
    if (std::regex_search(line, match, column))
      types[table + "." + match[1].str()] = TypeShape(match[2].str());
  }
  return types;
}

class CrossKindCorpus : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    RegisterModelClasses();
    RegisterMySQLClasses();
    RegisterSQLServerClasses();
    RegisterOracleClasses();
    RegisterOptionClasses();
    RegisterProjectClasses();
    RegisterMySQLLoader();
    InstallMappingServices();
    InstallScriptServices();
    InstallSqlServerScriptServices();
    InstallSqlServerDefinitionFill();
    InstallOracleScriptServices();
  }
};

/// The type each corpus column type must get on each target, with the reason beside it.
struct TTypeRow {
  const char* Source;
  const char* Target; // "2005", "2019", "2025", "azure", "11g", "12c", or "tsql"/"oracle" for all
  const char* Expected; // one type shape, or several joined by "|"
  const char* Reason;
};

#include "cross_kind_corpus_types.inc"

void ExpectCorpusTypeMapping(
    const std::map<std::string, std::map<std::string, std::set<std::string>>>& Mapping) {
  std::string faults;
  for (const auto& [source, byTarget] : Mapping)
    for (const auto& [label, types] : byTarget) {
      const bool tsql = label != "11g" && label != "12c";
      // A row for the level itself comes before the row for every level of the kind.
      const TTypeRow* row = nullptr;
      for (const TTypeRow& candidate : kCorpusTypes) {
        if (source != candidate.Source)
          continue;
        const std::string target = candidate.Target;
        if (target == label) {
          row = &candidate;
          break;
        }
        if (!row && target == (tsql ? "tsql" : "oracle"))
          row = &candidate;
      }
      for (const std::string& type : types)
        if (!row || ("|" + std::string(row->Expected) + "|").find("|" + type + "|") ==
                        std::string::npos)
          faults += source + " on " + label + ": " + type + " (table: " +
                    (row ? row->Expected : "no row") + ")\n";
    }
  EXPECT_TRUE(faults.empty()) << "corpus column types off the mapping table:\n" << faults;
}

// One test per schema, so that each stays well inside the per-test limit on a slow machine and
// the schemas run beside each other where there are cores for it.
class CrossKindCorpusSchema : public CrossKindCorpus,
                              public ::testing::WithParamInterface<TCorpusSchema> {};

TEST_P(CrossKindCorpusSchema, ScriptsForSqlServerAndOracle) {
  ORV_REQUIRE_MARIADB(server);
  const TCorpusSchema& schema = GetParam();
  const TTarget targets[] = {
      {"2005", TParseDialect::pdTSql,
       [] {
         auto schema = std::make_unique<TSQL2005Schema>();
         schema->SchemaVersion = schema->CompatSchemaVersion = TSQLServerVersion::sv9;
         return schema;
       }},
      {"2019", TParseDialect::pdTSql, [] { return std::make_unique<TSQL2019Schema>(); }},
      {"2025", TParseDialect::pdTSql, [] { return std::make_unique<TSQL2025Schema>(); }},
      {"azure", TParseDialect::pdTSql, [] { return std::make_unique<TSQLAzureSchema>(); }},
      {"11g", TParseDialect::pdOracle,
       [] {
         auto schema = std::make_unique<TOracle11Schema>();
         schema->ServerVersion = "11.2.0.4.0";
         return schema;
       }},
      {"12c", TParseDialect::pdOracle,
       [] {
         auto schema = std::make_unique<TOracle12Schema>();
         schema->ServerVersion = "12.2.0.1.0";
         return schema;
       }},
  };
  const fs::path dir = fs::temp_directory_path() /
                       ("orv-cross-" + std::to_string(::getpid()) + "-" + schema.Name);
  fs::create_directories(dir);
  const char* dump = std::getenv("ORV_CROSS_KIND_DUMP");
  // Source type shape -> target -> the type shapes the scripts gave it.
  std::map<std::string, std::map<std::string, std::set<std::string>>> mapping;
  {
    const std::optional<fs::path> found = CorpusFile(schema.Package, schema.Relative);
    if (!found) {
      fs::remove_all(dir);
      FAIL() << "corpus file " << schema.Package << ": " << schema.Relative
             << " not found: run through scripts/test, which fetches it";
    }
    TMySQLTestDatabase database(server, std::string("_") + schema.Name);
    for (const fs::path& file : SchemaFiles(*found))
      LoadWithClient(server, database.Name, file);
    // The corpus's own column types, as the server reports them.
    std::map<std::string, std::string> sourceTypes;
    for (const std::string& row :
         QueryRows(database, "SELECT CONCAT(TABLE_NAME, '.', COLUMN_NAME, '|', COLUMN_TYPE) FROM "
                             "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()")) {
      const size_t bar = row.rfind('|');
      sourceTypes[row.substr(0, bar)] = TypeShape(row.substr(bar + 1));
    }
    // The live schema, saved as the snapshot the comparisons read.
    TSchemaCompareProject loadProject(nullptr, nullptr);
    loadProject.SetSourceType("TMySQLConnection");
    loadProject.SetTargetType("TMySQLConnection");
    loadProject.CreateOptions();
    auto connection = database.Connection();
    TMySQLPhysicalConnect physical;
    physical.SetConnection(connection.get());
    TMySQLLoad loader(&physical, nullptr);
    loader.LoadOptions = loadProject.Options();
    ASSERT_TRUE(loader.LoadSchema()) << loader.ErrorMsg();
    std::unique_ptr<TSchema> live = loader.TakeSchema();
    const fs::path snapshot = dir / (std::string(schema.Name) + ".xml");
    connection->SnapshotName = snapshot.string();
    bool saved = false;
    SaveSnapshotFile(live.get(), *connection, dir.string(), saved);
    ASSERT_TRUE(saved);

    for (const TTarget& target : targets) {
      SCOPED_TRACE(target.Label);
      const std::string type =
          target.Dialect == TParseDialect::pdTSql ? "TSQLConnection" : "TOracleConnection";
      TSchemaCompareProject loadSide(nullptr, nullptr);
      loadSide.SetSourceType("TSnapshotConnection");
      loadSide.SetTargetType(type);
      loadSide.CreateOptions();
      TSnapshotConnection snapshotSide;
      snapshotSide.Filename = snapshot.string();
      TServer side(&snapshotSide, TConnectSide::csiSource, nullptr, loadSide.Options());
      side.LoadSchema(/*AsDataLoad=*/false);
      const TTargetRun run =
          ScriptAgainstEmpty(side.TakeSchema(), "TSnapshotConnection", target.Make(), type);
      ASSERT_TRUE(run.Failure.empty()) << run.Failure;
      ASSERT_FALSE(run.Script.empty());
      if (dump) {
        std::ofstream out(fs::path(dump) / (std::string(schema.Name) + "." + target.Label +
                                            (target.Dialect == TParseDialect::pdTSql ? ".tsql"
                                                                                     : ".ora")),
                          std::ios::binary);
        out << run.Script;
        for (const std::string& alert : run.Alerts)
          out << "-- alert " << alert << "\n";
      }
      for (const auto& [column, scripted] : ScriptedColumnTypes(run.Script)) {
        const auto source = sourceTypes.find(column);
        if (source != sourceTypes.end())
          mapping[source->second][target.Label].insert(scripted);
      }
      ExpectScriptsParse(target.Dialect, {{std::string("corpus ") + schema.Name + " " +
                                               target.Label,
                                           target.Label, run.Script}});
    }
  }
  fs::remove_all(dir);
  if (dump) {
    std::ofstream out(fs::path(dump) / (std::string(schema.Name) + ".type_mapping.tsv"));
    for (const auto& [source, byTarget] : mapping)
      for (const auto& [label, types] : byTarget)
        for (const std::string& type : types)
          out << source << '\t' << label << '\t' << type << '\n';
  }
  ExpectCorpusTypeMapping(mapping);
}

INSTANTIATE_TEST_SUITE_P(DebianSchemas, CrossKindCorpusSchema, ::testing::ValuesIn(kSchemas),
                         [](const ::testing::TestParamInfo<TCorpusSchema>& Info) {
                           return std::string(Info.param.Name);
                         });


/// A small MySQL schema of the constructs SQL Server writes otherwise, loaded with the client
/// and scripted for an empty target of the given level.
TTargetRun ScriptFixtureFor(const TTestServer& Server, const std::string& Suffix,
                            const std::string& Ddl, std::unique_ptr<TSchema> Target,
                            const std::string& TargetType) {
  TMySQLTestDatabase database(Server, Suffix);
  const fs::path file = fs::temp_directory_path() /
                        ("orv-cross-fixture-" + std::to_string(::getpid()) + ".sql");
  std::ofstream(file, std::ios::binary) << Ddl;
  LoadWithClient(Server, database.Name, file);
  fs::remove(file);
  TSchemaCompareProject loadProject(nullptr, nullptr);
  loadProject.SetSourceType("TMySQLConnection");
  loadProject.SetTargetType("TMySQLConnection");
  loadProject.CreateOptions();
  auto connection = database.Connection();
  TMySQLPhysicalConnect physical;
  physical.SetConnection(connection.get());
  TMySQLLoad loader(&physical, nullptr);
  loader.LoadOptions = loadProject.Options();
  if (!loader.LoadSchema()) {
    TTargetRun failed;
    failed.Failure = "load: " + loader.ErrorMsg();
    return failed;
  }
  return ScriptAgainstEmpty(loader.TakeSchema(), "TMySQLConnection", std::move(Target),
                            TargetType);
}

std::string Joined(const std::vector<std::string>& Lines) {
  std::string out;
  for (const std::string& line : Lines)
    out += line + "\n";
  return out;
}

TEST_F(CrossKindCorpus, MySQLEnumsBitsBinaryDefaultsAndBackquotesReachSqlServer) {
  ORV_REQUIRE_MARIADB(server);
  const std::string ddl = R"sql(
CREATE TABLE flags (
  id int NOT NULL PRIMARY KEY,
  state enum('new','done','it''s') NOT NULL DEFAULT 'new',
  active bit(1) NOT NULL DEFAULT b'0',
  wide bit(8) DEFAULT b'101',
  tag binary(2) NOT NULL DEFAULT '\0\0',
  qty int NOT NULL DEFAULT 0,
  doubled int AS (`qty` * 2) VIRTUAL,
  CONSTRAINT qty_positive CHECK (`qty` >= 0)
);
)sql";
  const TTargetRun run = ScriptFixtureFor(server, "_fixture_ss", ddl,
                                          std::make_unique<TSQL2019Schema>(), "TSQLConnection");
  ASSERT_TRUE(run.Failure.empty()) << run.Failure;
  const std::string& script = run.Script;
  SCOPED_TRACE(script + Joined(run.Alerts));
  // The enum's values are a CHECK on the column, quotes doubled as T-SQL writes them.
  EXPECT_NE(script.find("CHECK ([state] IN (N'new', N'done', N'it''s'))"), std::string::npos);
  // bit(1) is SQL Server's bit with a numeric default; a wider bit keeps its binary form.
  EXPECT_NE(script.find("[active] [bit] NOT NULL DEFAULT ((0))"), std::string::npos);
  EXPECT_NE(script.find("DEFAULT (0x05)"), std::string::npos);
  // A binary default of NUL bytes is a binary literal, not text.
  EXPECT_NE(script.find("DEFAULT (0x0000)"), std::string::npos);
  // Backquoted names in a CHECK and a generated column are bracketed.
  EXPECT_EQ(script.find('`'), std::string::npos);
  EXPECT_NE(script.find("[qty]"), std::string::npos);
  ExpectScriptsParse(TParseDialect::pdTSql, {{"fixture for SQL Server 2019", "2019", script}});
}

TEST_F(CrossKindCorpus, MySQLRulesOracleCannotHoldAreNamedInAlerts) {
  ORV_REQUIRE_MARIADB(server);
  const std::string ddl = R"sql(
CREATE TABLE parent (id int NOT NULL PRIMARY KEY, body text, FULLTEXT KEY body_words (body));
CREATE TABLE child (
  id int NOT NULL PRIMARY KEY,
  parent_id int,
  CONSTRAINT child_parent FOREIGN KEY (parent_id) REFERENCES parent (id)
    ON DELETE CASCADE ON UPDATE CASCADE
);
)sql";
  auto target = std::make_unique<TOracle12Schema>();
  target->ServerVersion = "12.2.0.1.0";
  const TTargetRun run =
      ScriptFixtureFor(server, "_fixture_ora", ddl, std::move(target), "TOracleConnection");
  ASSERT_TRUE(run.Failure.empty()) << run.Failure;
  const std::string alerts = Joined(run.Alerts) + Joined(run.SchemaAlerts);
  SCOPED_TRACE(run.Script + alerts);
  EXPECT_NE(alerts.find("child_parent"), std::string::npos);
  EXPECT_NE(alerts.find("ON UPDATE CASCADE"), std::string::npos);
  EXPECT_NE(alerts.find("FULLTEXT index body_words on table"), std::string::npos);
  // The key itself stays, with the delete rule Oracle has.
  EXPECT_NE(run.Script.find("ON DELETE CASCADE"), std::string::npos);
  ExpectScriptsParse(TParseDialect::pdOracle, {{"fixture for Oracle 12c", "12c", run.Script}});
}

TEST_F(CrossKindCorpus, MySQLIndexNamesAreUniqueAndShortOnOracle11g) {
  ORV_REQUIRE_MARIADB(server);
  // MySQL names an index within its table; Oracle within the schema, and 11g takes 30 bytes.
  const std::string ddl = R"sql(
CREATE TABLE a (id int NOT NULL PRIMARY KEY, v int, KEY idx_v (v));
CREATE TABLE b (id int NOT NULL PRIMARY KEY, v int, KEY idx_v (v));
CREATE TABLE a_table_whose_name_is_far_too_long_for_11g (
  id int NOT NULL PRIMARY KEY, v int, KEY an_index_whose_name_is_far_too_long_too (v));
)sql";
  auto target = std::make_unique<TOracle11Schema>();
  target->ServerVersion = "11.2.0.4.0";
  const TTargetRun run =
      ScriptFixtureFor(server, "_fixture_names", ddl, std::move(target), "TOracleConnection");
  ASSERT_TRUE(run.Failure.empty()) << run.Failure;
  const std::string alerts = Joined(run.Alerts) + Joined(run.SchemaAlerts);
  SCOPED_TRACE(run.Script + alerts);
  std::set<std::string> indexes;
  static const std::regex create_index(R"re(CREATE (?:UNIQUE )?INDEX "([^"]+)")re");
  for (std::sregex_iterator it(run.Script.begin(), run.Script.end(), create_index), end;
       it != end; ++it) {
    const std::string name = (*it)[1].str();
    EXPECT_TRUE(indexes.insert(name).second) << "index name used twice: " << name;
    EXPECT_LE(name.size(), 30u) << name;
  }
  EXPECT_EQ(indexes.size(), 3u);
  static const std::regex quoted(R"re("([^"]+)")re");
  for (std::sregex_iterator it(run.Script.begin(), run.Script.end(), quoted), end; it != end;
       ++it)
    EXPECT_LE((*it)[1].str().size(), 30u) << (*it)[1].str();
  // A shortened name is said, with the name it came from.
  EXPECT_NE(alerts.find("a_table_whose_name_is_far_too_long_for_11g"), std::string::npos);
  ExpectScriptsParse(TParseDialect::pdOracle, {{"fixture for Oracle 11g", "11g", run.Script}});
}

TEST_F(CrossKindCorpus, MySQLFractionalSecondsStayTimestampsOnOracle) {
  ORV_REQUIRE_MARIADB(server);
  // Oracle's DATE holds whole seconds; a fraction needs TIMESTAMP(n).
  const std::string ddl = R"sql(
CREATE TABLE times (
  id int NOT NULL PRIMARY KEY,
  whole datetime,
  milli datetime(3) NOT NULL DEFAULT CURRENT_TIMESTAMP(3),
  micro datetime(6),
  span time(2)
);
)sql";
  auto target = std::make_unique<TOracle12Schema>();
  target->ServerVersion = "12.2.0.1.0";
  const TTargetRun run =
      ScriptFixtureFor(server, "_fixture_times", ddl, std::move(target), "TOracleConnection");
  ASSERT_TRUE(run.Failure.empty()) << run.Failure;
  SCOPED_TRACE(run.Script + Joined(run.Alerts));
  const std::map<std::string, std::string> types = ScriptedColumnTypes(run.Script);
  const std::pair<const char*, const char*> expected[] = {
      {"times.whole", "date"},
      {"times.milli", "timestamp(n)"},
      {"times.micro", "timestamp(n)"},
      {"times.span", "timestamp(n)"},
  };
  for (const auto& [column, type] : expected) {
    const auto found = types.find(column);
    ASSERT_NE(found, types.end()) << column;
    EXPECT_EQ(found->second, type) << column;
  }
  EXPECT_NE(run.Script.find("\"milli\" timestamp(3)"), std::string::npos);
  EXPECT_NE(run.Script.find("\"micro\" timestamp(6)"), std::string::npos);
  ExpectScriptsParse(TParseDialect::pdOracle, {{"fixture for Oracle 12c", "12c", run.Script}});
}

TEST_F(CrossKindCorpus, MySQLColumnNamesAreShortAndUniqueOnOracle11g) {
  ORV_REQUIRE_MARIADB(server);
  // Two names that cut to the same 30 bytes, a name of two-byte letters, and a key, an index
  // and a reference from another table that name them.
  const std::string ddl = R"sql(
CREATE TABLE parent (
  id int NOT NULL PRIMARY KEY,
  a_column_name_that_is_much_too_long_for_it_1 int NOT NULL,
  a_column_name_that_is_much_too_long_for_it_2 int,
  `größe_der_bestellung_in_kilogramm_brutto` int,
  UNIQUE KEY parent_long (a_column_name_that_is_much_too_long_for_it_1),
  UNIQUE KEY parent_long_2 (a_column_name_that_is_much_too_long_for_it_2),
  KEY parent_size (`größe_der_bestellung_in_kilogramm_brutto`)
);
CREATE TABLE child (
  id int NOT NULL PRIMARY KEY,
  parent_value int,
  CONSTRAINT child_parent FOREIGN KEY (parent_value)
    REFERENCES parent (a_column_name_that_is_much_too_long_for_it_1)
);
)sql";
  auto target = std::make_unique<TOracle11Schema>();
  target->ServerVersion = "11.2.0.4.0";
  const TTargetRun run =
      ScriptFixtureFor(server, "_fixture_columns", ddl, std::move(target), "TOracleConnection");
  ASSERT_TRUE(run.Failure.empty()) << run.Failure;
  const std::string alerts = Joined(run.Alerts) + Joined(run.SchemaAlerts);
  SCOPED_TRACE(run.Script + alerts);
  std::set<std::string> columns;
  for (const auto& [column, type] : ScriptedColumnTypes(run.Script))
    if (column.starts_with("parent.")) {
      EXPECT_TRUE(columns.insert(column).second) << column;
    }
  EXPECT_EQ(columns.size(), 4u);
  static const std::regex quoted(R"re("([^"]+)")re");
  std::set<std::string> names;
  for (std::sregex_iterator it(run.Script.begin(), run.Script.end(), quoted), end; it != end;
       ++it) {
    const std::string name = (*it)[1].str();
    names.insert(name);
    EXPECT_LE(name.size(), 30u) << name;
    // Never cut inside a two-byte letter: no lead byte stands last.
    EXPECT_NE(static_cast<unsigned char>(name.back()) & 0xE0, 0xC0) << name;
  }
  // The first long name is cut as every Oracle name is; the key and the reference of the other
  // table name the column as the table has it.
  const std::string cut = "a_column_name_that_is_mu_r_it_";
  EXPECT_TRUE(names.count(cut)) << cut;
  EXPECT_NE(run.Script.find("REFERENCES \"parent\" (\"" + cut + "\")"), std::string::npos);
  EXPECT_NE(alerts.find("a_column_name_that_is_much_too_long_for_it_2"), std::string::npos);
  // The key on the second long name names that column's own short name, never the first's.
  EXPECT_NE(run.Script.find("(\"a_column_name_that_is_mu_r_i_2\")"), std::string::npos);
  ExpectScriptsParse(TParseDialect::pdOracle, {{"fixture for Oracle 11g", "11g", run.Script}});
}

TEST_F(CrossKindCorpus, MySQLTriggerBodiesNeverReachSqlServerUntranslated) {
  ORV_REQUIRE_MARIADB(server);
  const std::string ddl = R"sql(
CREATE TABLE stamped (id int NOT NULL PRIMARY KEY, changed datetime, n int);
CREATE TRIGGER stamped_bi BEFORE INSERT ON stamped FOR EACH ROW SET NEW.changed = NOW();
CREATE TRIGGER stamped_bu BEFORE UPDATE ON stamped FOR EACH ROW SET NEW.n = OLD.n + 1;
)sql";
  const TTargetRun run = ScriptFixtureFor(server, "_fixture_trg", ddl,
                                          std::make_unique<TSQL2019Schema>(), "TSQLConnection");
  ASSERT_TRUE(run.Failure.empty()) << run.Failure;
  const std::string alerts = Joined(run.Alerts) + Joined(run.SchemaAlerts);
  SCOPED_TRACE(run.Script + alerts);
  // A MySQL row trigger has no T-SQL form here: its text is an alert for a manual conversion,
  // never a statement with NEW in it.
  EXPECT_FALSE(
      std::regex_search(run.Script, std::regex(R"((^|\n)\s*SET\s+NEW\.)", std::regex::icase)));
  EXPECT_NE(alerts.find("stamped_bi"), std::string::npos);
  EXPECT_NE(alerts.find("stamped_bu"), std::string::npos);
  ExpectScriptsParse(TParseDialect::pdTSql, {{"fixture for SQL Server 2019", "2019", run.Script}});
}

} // namespace
} // namespace orv::test
