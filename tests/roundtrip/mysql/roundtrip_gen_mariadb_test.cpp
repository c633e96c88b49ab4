// Round trips of MariaDB schema pairs through the program as a user runs it: both schemas are
// loaded into scratch databases, orvmain compares them unattended (/Q:2) with a project whose
// On Completion step saves the script, the plain `mariadb` client applies it to the target,
// and the program's comparison then finds no difference. What the comparison does not cover
// (sequences, events, grants) is left on the target as it was.
//
// Two kinds of pairs: the named cases below, each a fault once found, and pairs made by the
// seeded generator (mariadb_schema_gen.h), a schema and an edited copy of it. The environment
// picks the seeds: ORV_ROUNDTRIP_SEED_FROM (default 1) and ORV_ROUNDTRIP_SEEDS (default the
// fixed set the test command runs); ORV_ROUNDTRIP_KEEP_DIR keeps each failing pair as
// source.sql, target.sql, script.sql and error.txt under a folder of its seed.

#include "mariadb_schema_gen.h"

#include "../../script/mysql/mysql_client.h"
#include "../../script/mysql/mysql_round_trip.h"
#include "../../script/mysql/orvmain_runs.h"

#include "model/on_completion.h"
#include "sqltext/script_exec.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace orv::test {
namespace {

namespace fs = std::filesystem;

uint32_t EnvNumber(const char* Name, uint32_t Default) {
  const char* text = std::getenv(Name);
  if (!text || !*text)
    return Default;
  return static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
}

/// The statements as a file the `mariadb` client runs, each ended by its own delimiter.
std::string ClientFile(const std::vector<std::string>& Statements) {
  std::string text = "DELIMITER $$\n";
  for (const std::string& statement : Statements)
    text += statement + "\n$$\n";
  return text + "DELIMITER ;\n";
}

/// How many statements the MySQL splitter cuts the script into.
int StatementCount(const std::string& Script) {
  int count = 0;
  TScriptExec2 exec;
  exec.Lang = TProcessStyle::psMySQL;
  exec.OnRunScript = [&](TScriptExec2&, const std::string&, bool, bool&, int32_t, std::string&) {
    ++count;
  };
  exec.Load(Script);
  exec.ProcessScript();
  exec.Finish();
  return count;
}

/// How a generated row's statement starts.
constexpr const char* kGeneratedRow = "INSERT IGNORE INTO ";

/// The project options a pair runs with.
enum class TPairOptions { poFactory, poPreserveColumnOrder, poKeepWidths };

struct TPair {
  std::string Name;
  std::vector<std::string> Source, Target;
  TPairOptions Options = TPairOptions::poFactory;
  /// Queries of the target whose rows the script must leave as they were.
  std::vector<std::string> KeptRows = {};
  /// Tables whose keys the server must list, after the script, in the source's order.
  std::vector<std::string> KeyOrder = {};
  /// Both sides hold generated rows (see RaiseSourceCounters).
  bool RowsOnBothSides = false;
};

/// The key and constraint lines of a table's SHOW CREATE TABLE, in the server's order.
std::vector<std::string> KeyLines(TMySQLTestDatabase& Db, const std::string& Table) {
  const std::vector<std::string> rows = QueryRows(Db, "SHOW CREATE TABLE " + GenQuote(Table));
  std::vector<std::string> lines;
  if (rows.empty())
    return lines;
  const std::string& text = rows[0];
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    if (line.find("KEY ") != std::string::npos || line.find("CONSTRAINT ") != std::string::npos)
      lines.push_back(line.back() == ',' ? line.substr(0, line.size() - 1) : line);
    at = end + 1;
  }
  return lines;
}

class TMariaDBRoundTrip : protected TOrvmainRuns {
protected:
  /// Loads a schema; a statement the server refuses is a fault of the pair.
  bool Build(TMySQLTestDatabase& Db, const std::vector<std::string>& Statements, std::string& Error) {
    for (std::string statement : Statements) {
      for (std::size_t at; (at = statement.find("@ROLE@")) != std::string::npos;)
        statement.replace(at, 6, GenQuote(FRole));
      try {
        Db.Exec(statement);
      } catch (const std::exception& error) {
        // A generated row the table's own columns refuse (a geometry, a check) is left out.
        if (statement.rfind(kGeneratedRow, 0) == 0)
          continue;
        Error = std::string("the server refuses a statement of the pair: ") + error.what() +
                "\n" + statement;
        return false;
      }
    }
    return true;
  }

  /// A generated row that one side's columns refuse and the other's take (or a row the
  /// target refused after taking its number) leaves the target's AUTO_INCREMENT counter beyond
  /// the source's, which the program does not lower (it alerts that the counter "cannot be
  /// updated"): the source's counter is raised to the target's, as a source whose rows were
  /// since deleted has it.
  void RaiseSourceCounters(TMySQLTestDatabase& Source, TMySQLTestDatabase& Target) {
    const std::string counters = "SELECT CONCAT(TABLE_NAME, '\t', AUTO_INCREMENT) FROM information_schema.TABLES "
                                 "WHERE TABLE_SCHEMA = DATABASE() AND AUTO_INCREMENT IS NOT NULL";
    std::map<std::string, unsigned long long> source_counter;
    for (const std::string& row : QueryRows(Source, counters))
      source_counter[row.substr(0, row.rfind('\t'))] = std::stoull(row.substr(row.rfind('\t') + 1));
    for (const std::string& row : QueryRows(Target, counters)) {
      const std::string table = row.substr(0, row.rfind('\t'));
      const std::string counter = row.substr(row.rfind('\t') + 1);
      const auto found = source_counter.find(table);
      if (found != source_counter.end() && found->second < std::stoull(counter))
        Source.Exec("ALTER TABLE " + GenQuote(table) + " AUTO_INCREMENT = " + counter);
    }
  }

  /// What the comparison does not cover, as the server lists it: it must stay as it was.
  std::vector<std::string> Uncompared(TMySQLTestDatabase& Db) {
    std::vector<std::string> rows = QueryRows(
        Db, "SELECT CONCAT('sequence ', TABLE_NAME) FROM information_schema.TABLES WHERE "
            "TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'SEQUENCE' UNION ALL SELECT CONCAT('event ', "
            "EVENT_NAME, ' ', EVENT_DEFINITION) FROM information_schema.EVENTS WHERE EVENT_SCHEMA = "
            "DATABASE() UNION ALL SELECT CONCAT('grant ', GRANTEE, ' ', TABLE_NAME, ' ', "
            "PRIVILEGE_TYPE) FROM information_schema.TABLE_PRIVILEGES WHERE TABLE_SCHEMA = DATABASE() "
            "ORDER BY 1");
    return rows;
  }

  /// The target as the server lists it: its objects, their columns, keys and checks, and a
  /// checksum of every table's rows. A script that stopped at its checks leaves it as it was.
  std::vector<std::string> TargetState(TMySQLTestDatabase& Db) {
    std::vector<std::string> state = QueryRows(
        Db, "SELECT CONCAT_WS(' ', 'table', TABLE_NAME, TABLE_TYPE, ENGINE) FROM information_schema.TABLES "
            "WHERE TABLE_SCHEMA = DATABASE() UNION ALL SELECT CONCAT_WS(' ', 'column', TABLE_NAME, COLUMN_NAME, "
            "ORDINAL_POSITION, COLUMN_TYPE, IS_NULLABLE, COLUMN_DEFAULT) FROM information_schema.COLUMNS WHERE "
            "TABLE_SCHEMA = DATABASE() UNION ALL SELECT CONCAT_WS(' ', 'index', TABLE_NAME, INDEX_NAME, "
            "SEQ_IN_INDEX, COLUMN_NAME, NON_UNIQUE) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
            "DATABASE() UNION ALL SELECT CONCAT_WS(' ', 'constraint', TABLE_NAME, CONSTRAINT_NAME, CONSTRAINT_TYPE) "
            "FROM information_schema.TABLE_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = DATABASE() UNION ALL SELECT "
            "CONCAT_WS(' ', 'trigger', TRIGGER_NAME, EVENT_OBJECT_TABLE) FROM information_schema.TRIGGERS WHERE "
            "TRIGGER_SCHEMA = DATABASE() UNION ALL SELECT CONCAT_WS(' ', 'view', TABLE_NAME, VIEW_DEFINITION) FROM "
            "information_schema.VIEWS WHERE TABLE_SCHEMA = DATABASE() UNION ALL SELECT CONCAT_WS(' ', 'routine', "
            "ROUTINE_NAME, ROUTINE_TYPE) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() "
            "ORDER BY 1");
    for (const std::string& table : QueryRows(Db, "SELECT TABLE_NAME FROM information_schema.TABLES WHERE "
                                                  "TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE' "
                                                  "ORDER BY 1"))
      for (const std::string& row : QueryRows(Db, "CHECKSUM TABLE " + GenQuote(table)))
        state.push_back(row);
    return state;
  }

  /// What ran beyond the script's own statements: the table canary, which both sides hold
  /// alike, gone or changed, or the file a hostile name's shell command makes; empty when
  /// nothing did.
  std::string Intrusions(TMySQLTestDatabase& Target) {
    std::string faults;
    try {
      if (QueryRows(Target, "SELECT COUNT(*) FROM canary WHERE id = 1") != std::vector<std::string>{"1"})
        faults += "the table canary lost its row\n";
    } catch (const std::exception& error) {
      faults += std::string("the table canary is gone: ") + error.what() + "\n";
    }
    for (const fs::path& where : {FFolder / "client", fs::current_path(), FFolder / "orv"})
      if (fs::exists(where / kHostileMarker))
        faults += "a shell command of a name created " + (where / kHostileMarker).string() + "\n";
    return faults;
  }

  /// The round trip of one pair; a failure says what failed, empty when the pair converged or
  /// when its script stopped at its checks of the target's rows and left the target as it was
  /// (FStopped then says so, with the client's message in FStopMessage). With Deploy
  /// caExecuteSync the program's own execute step runs the script instead of the client.
  std::string RoundTrip(const TPair& Pair, int& Statements, TCompAction Deploy = TCompAction::caSyncSave) {
    const std::optional<TTestServer> server = MariaDBTestServer();
    Statements = 0;
    FOptions = [&Pair](TOptions& Options) {
      if (Pair.Options == TPairOptions::poPreserveColumnOrder)
        Options.GetTableOptions()->PreserveColumnOrder = true;
      if (Pair.Options == TPairOptions::poKeepWidths)
        Options.GetTableOptions()->IgnoreWidthAttribute = false;
    };
    FRole = "orv_rt_" + std::to_string(::getpid());
    TMySQLTestDatabase source(*server, "_s");
    TMySQLTestDatabase target(*server, "_t");
    source.Exec("CREATE ROLE IF NOT EXISTS " + GenQuote(FRole));
    source.AtEnd("DROP ROLE IF EXISTS " + GenQuote(FRole));
    FScript.clear();
    FStopped = false;
    FStopMessage.clear();
    std::string error;
    if (!Build(source, Pair.Source, error) || !Build(target, Pair.Target, error))
      return error;
    for (TMySQLTestDatabase* db : {&source, &target})
      db->ExecAll({"CREATE TABLE canary (id INT PRIMARY KEY)", "INSERT INTO canary VALUES (1)"});
    if (Pair.RowsOnBothSides)
      RaiseSourceCounters(source, target);
    const std::vector<std::string> before = TargetState(target);
    const std::vector<std::string> uncompared = Uncompared(target);
    std::vector<std::vector<std::string>> kept;
    for (const std::string& query : Pair.KeptRows)
      kept.push_back(QueryRows(target, query));

    const fs::path script = FFolder / "script.sql";
    std::error_code ignored;
    fs::remove(script, ignored);
    fs::create_directories(FFolder / "client");
    const bool execute = Deploy == TCompAction::caExecuteSync;
    const int status = RunOrvmain(
        FFolder / "orv", {"/Q:2", SaveProject("RoundTrip", source.Connection().get(), target, {{Deploy, script}})});
    const std::string console = ReadFileText(FFolder / "orv" / "stderr.txt");
    if (const std::string intruded = Intrusions(target); !intruded.empty())
      return intruded + console;
    if (execute && status != 0 && status != 5 &&
        console.find("the script stopped before changing anything") != std::string::npos) {
      // The script's own checks found rows a change would refuse: nothing may have changed.
      FStopped = true;
      FStopMessage = console;
      if (TargetState(target) != before)
        return "the script stopped at its checks but changed the target: " + console;
      return {};
    }
    if (status != 0 && status != 5)
      return "orvmain exit status " + std::to_string(status) + "\n" + console;
    if (status == 5 && !execute) {
      if (!fs::exists(script))
        return "orvmain found differences and saved no script\n" + console;
      FScript = ReadFileText(script);
      Statements = StatementCount(FScript);
      const TClientRun applied = RunMariaDBClient(*server, target.Name, script, /*BinaryMode=*/false, FFolder / "client");
      if (const std::string intruded = Intrusions(target); !intruded.empty())
        return intruded + applied.Errors;
      FCopyTablesLeft = QueryRows(target, "SELECT TABLE_NAME FROM information_schema.TABLES WHERE "
                                          "TABLE_SCHEMA = DATABASE() AND TABLE_NAME LIKE 'Tmp\\_larch%'");
      FRowsKept = true;
      for (std::size_t i = 0; i < kept.size(); ++i)
        FRowsKept = FRowsKept && QueryRows(target, Pair.KeptRows[i]) == kept[i];
      if (!applied.Ok() &&
          applied.Errors.find("the script stopped before changing anything") != std::string::npos) {
        // The script's own checks found rows a change would refuse: nothing may have changed.
        FStopped = true;
        FStopMessage = applied.Errors;
        if (TargetState(target) != before)
          return "the script stopped at its checks but changed the target: " + applied.Errors;
        if (applied.Errors.find("ERROR 1644 (45000)") == std::string::npos)
          return "the script stopped otherwise than at its checks: " + applied.Errors;
        return {};
      }
      if (!applied.Ok())
        return "the client refuses the script: " + applied.Errors;
    }
    auto check = MySQLScriptProject();
    FOptions(*check->Options());
    std::string left;
    const TScriptOutcome outcome = MakeScript(*check, source, target, &left);
    if (!outcome.Succeeded)
      return "the comparison after the script failed: " + outcome.Message;
    if (!left.empty())
      return (status == 0 ? "orvmain found no difference, the comparison does:\n"
                          : "differences left after the script:\n") + left;
    if (Uncompared(target) != uncompared)
      return "the script changed what the comparison does not cover";
    for (std::size_t i = 0; i < kept.size(); ++i)
      if (QueryRows(target, Pair.KeptRows[i]) != kept[i])
        return "the script changed the rows of " + Pair.KeptRows[i];
    for (const std::string& table : Pair.KeyOrder) {
      const std::vector<std::string> want = KeyLines(source, table), got = KeyLines(target, table);
      if (want != got) {
        std::string text = "the keys of " + table + " are not in the source's order:";
        for (const std::string& line : got)
          text += "\n" + line;
        return text;
      }
    }
    return {};
  }

  /// Keeps a failing pair under the folder ORV_ROUNDTRIP_KEEP_DIR names.
  void Keep(const std::string& Name, const TPair& Pair, const std::string& Error) {
    const char* dir = std::getenv("ORV_ROUNDTRIP_KEEP_DIR");
    if (!dir || !*dir)
      return;
    const fs::path folder = fs::path(dir) / Name;
    fs::create_directories(folder);
    WriteFileText(folder / "source.sql", ClientFile(Pair.Source));
    WriteFileText(folder / "target.sql", ClientFile(Pair.Target));
    WriteFileText(folder / "script.sql", FScript);
    const char* options[] = {"factory options", "PreserveColumnOrder on", "IgnoreWidthAttribute off"};
    WriteFileText(folder / "error.txt",
                  std::string("options: ") + options[static_cast<int>(Pair.Options)] + "\n" + Error + "\n");
  }

  std::string FRole;
  std::string FScript;
  bool FStopped = false;
  std::string FStopMessage;
  /// The rebuilds' copy tables the target held once the client had run the script.
  std::vector<std::string> FCopyTablesLeft;
  /// Whether the kept rows were as before once the client had run the script, whatever it said.
  bool FRowsKept = false;
};

// ---- The named cases -----------------------------------------------------------------------

// A rebuild over every key layout the loader reads, each with the column order compared and
// not: the copy table gets its keys as created, the old table's keys go with it, and its rows
// are kept.
struct TRebuildCase {
  const char* Name;
  std::vector<std::string> Source, Target;
  std::vector<std::string> KeptRows;
};

const TRebuildCase kRebuildCases[] = {
    {"AutoIncrementKeyedByAUniqueKey",
     {"create table t (id bigint unsigned not null auto_increment, a tinyint not null, unique key uid (id)) engine=innodb"},
     {"create table t (id bigint unsigned not null auto_increment, a tinyint default null, unique key uid (id)) engine=innodb",
      "insert into t (a) values (1), (2)"},
     {"select id, a from t order by id"}},
    {"AutoIncrementKeyedByAUniqueAndAPlainKey",
     {"create table t (id bigint unsigned not null auto_increment, a tinyint not null, unique key uid (id), key ix_id (id)) engine=innodb"},
     {"create table t (id bigint unsigned not null auto_increment, a tinyint default null, unique key uid (id), key ix_id (id)) engine=innodb",
      "insert into t (a) values (1), (2)"},
     {"select id, a from t order by id"}},
    {"AutoIncrementKeyedByAPlainKeyMyISAM",
     {"create table t (id int not null auto_increment, a tinyint not null, n int, key ix (id)) engine=myisam"},
     {"create table t (id int not null auto_increment, a tinyint null, n int, key ix (id)) engine=myisam",
      "insert into t (a, n) values (1, 1), (2, 2)"},
     {"select id, a, n from t order by id"}},
    {"AutoIncrementSecondInACompositeKeyMyISAM",
     {"create table t (g int not null, id int not null auto_increment, a tinyint not null, primary key (g, id)) engine=myisam"},
     {"create table t (g int not null, id int not null auto_increment, a tinyint null, primary key (g, id)) engine=myisam",
      "insert into t (g, a) values (1, 1), (1, 2), (2, 3)"},
     {"select g, id, a from t order by g, id"}},
    {"AutoIncrementLeadingACompositeKey",
     {"create table t (id int not null auto_increment, a tinyint not null, s varchar(40), key k (id, a), unique key us (s(10))) engine=innodb"},
     {"create table t (id int not null auto_increment, a tinyint null, s varchar(40), key k (id, a), unique key us (s(10))) engine=innodb",
      "insert into t (a, s) values (1, 'x'), (2, 'y')"},
     {"select id, a, s from t order by id"}},
    {"AutoIncrementPrimaryKeyAColumnDropped",
     {"create table t (id int not null auto_increment primary key, a int, c int) engine=innodb",
      "insert into t (a, c) values (1, 3), (4, 6)"},
     {"create table t (id int not null auto_increment primary key, a int, b int, c int) engine=innodb",
      "insert into t (a, b, c) values (1, 2, 3), (4, 5, 6)"},
     {"select id, a, c from t order by id"}},
    {"AutoIncrementUniqueKeyAColumnDropped",
     {"create table t (id bigint unsigned not null auto_increment, a tinyint not null, unique key uid (id), key ix_id (id)) engine=innodb",
      "insert into t (a) values (1), (3)"},
     {"create table t (id bigint unsigned not null auto_increment, a tinyint not null, b int, unique key uid (id), key ix_id (id)) engine=innodb",
      "insert into t (a, b) values (1, 2), (3, 4)"},
     {"select id, a from t order by id"}},
    {"ForeignKeysOfTheRebuiltTableComeBack",
     {"create table p (id int primary key)",
      "create table c (id int not null auto_increment, r int, a int not null, unique key uid (id), key kr (r, a), "
      "constraint fk_r foreign key (r) references p (id) on delete set null, constraint fk_self foreign key (a) references c (id)) engine=innodb"},
     {"create table p (id int primary key)",
      "create table c (id int not null auto_increment, r int, a int null, unique key uid (id), key kr (r, a), "
      "constraint fk_r foreign key (r) references p (id) on delete set null, constraint fk_self foreign key (a) references c (id)) engine=innodb",
      "insert into p values (1), (2)", "insert into c (id, r, a) values (1, 1, 1), (2, 2, 1)"},
     {"select id, r, a from c order by id"}},
    // Every value crosses as it is: timestamps, a zero in the AUTO_INCREMENT column, texts.
    {"CopiesEveryValueAsItIs",
     {"create table t (id int not null auto_increment primary key, ts timestamp not null default current_timestamp, "
      "t2 timestamp null, d datetime(3), e enum('x','y') not null, s set('a','b'), a int not null) engine=myisam"},
     {"create table t (id int not null auto_increment primary key, ts timestamp not null default current_timestamp, "
      "t2 timestamp null, d datetime(3), e enum('x','y') not null, s set('a','b'), a int null) engine=myisam",
      "set session sql_mode = 'NO_AUTO_VALUE_ON_ZERO'",
      "insert into t values (0, '2001-02-03 04:05:06', '2002-03-04 05:06:07', '2003-04-05 06:07:08.123', 'y', 'a,b', 1), "
      "(5, '2011-02-03 04:05:06', null, null, 'x', '', 2)",
      "set session sql_mode = default"},
     {"select id, ts, t2, d, e, s, a from t order by id"}},
    // The key over the AUTO_INCREMENT column changes kind: no ALTER can drop the old one first.
    {"AutoIncrementPrimaryKeyBecomesUnique",
     {"create table t (id int not null auto_increment, a int, unique key uid (id)) engine=aria"},
     {"create table t (id int not null auto_increment, a int, primary key (id)) engine=aria",
      "insert into t (a) values (1), (2)"},
     {"select id, a from t order by id"}},
    {"AutoIncrementPlainKeyChanges",
     {"create table t (id int not null auto_increment, a int, key k (id, a)) engine=innodb"},
     {"create table t (id int not null auto_increment, a int, key k (id)) engine=innodb",
      "insert into t (a) values (1), (2)"},
     {"select id, a from t order by id"}},
    {"KeysOtherTablesReferenceStay",
     {"create table p (id int not null auto_increment, k int not null, a tinyint not null, unique key uid (id), unique key uk (k, a)) engine=innodb",
      "create table c (id int primary key, p int, k int, a tinyint, constraint fk_p foreign key (p) references p (id), "
      "constraint fk_k foreign key (k, a) references p (k, a) on delete cascade) engine=innodb"},
     {"create table p (id int not null auto_increment, k int not null, a tinyint null, unique key uid (id), unique key uk (k, a)) engine=innodb",
      "create table c (id int primary key, p int, k int, a tinyint, constraint fk_p foreign key (p) references p (id), "
      "constraint fk_k foreign key (k, a) references p (k, a) on delete cascade) engine=innodb",
      "insert into p (k, a) values (10, 1), (20, 2)", "insert into c values (1, 1, 10, 1), (2, 2, 20, 2)"},
     {"select id, k, a from p order by id", "select id, p, k, a from c order by id"}},
    {"AutoIncrementKeyedByAUniqueKeyAria",
     {"create table t (id int not null auto_increment, a int not null, unique key uid (id), unique key ua (a)) engine=aria"},
     {"create table t (id int not null auto_increment, a int null, unique key uid (id), unique key ua (a)) engine=aria",
      "insert into t (a) values (1), (2)"},
     {"select id, a from t order by id"}},
};

std::vector<TPair> RebuildPairs() {
  std::vector<TPair> pairs;
  for (TRebuildCase c : kRebuildCases) {
    // The source holds the same rows, where its columns take them: the AUTO_INCREMENT
    // counters compared then agree.
    for (const std::string& statement : c.Target)
      if (statement.rfind("insert", 0) == 0 && statement.find(", b") == std::string::npos)
        c.Source.push_back(statement);
    // The rebuilt table, the one whose rows are kept, lists its keys in the source's order.
    const std::string& kept = c.KeptRows.front();
    const std::size_t from = kept.find(" from ") + 6;
    const std::vector<std::string> tables = {kept.substr(from, kept.find(' ', from) - from)};
    pairs.push_back({std::string("Rebuild") + c.Name, c.Source, c.Target, TPairOptions::poFactory, c.KeptRows, tables});
    pairs.push_back({std::string("Rebuild") + c.Name + "InColumnOrder", c.Source, c.Target,
                     TPairOptions::poPreserveColumnOrder, c.KeptRows, tables});
  }
  return pairs;
}

// The indexes a foreign key stands on, changed beside it: each pair runs both ways round,
// under factory options and with the column order kept. The rows of both sides satisfy every
// key, so a key dropped and added again takes them back; their index names are compared.
struct TKeyIndexCase {
  const char* Name;
  std::vector<std::string> A, B;
  std::vector<std::string> Rows = {};
  std::vector<std::string> KeptRows = {};
  /// The tables the script rebuilds: their keys come in the source's order.
  std::vector<std::string> Rebuilt = {};
};

const TKeyIndexCase kKeyIndexCases[] = {
    // The server refuses to drop the index a key stands on, and to make a unique one over a
    // key's column by a lone drop and add.
    {"IndexUnderAForeignKeyChangesKind",
     {"create table users (uid int primary key)",
      "create table user_prefs (id int primary key, owner_uid int, v int, unique index owner_uid (owner_uid), "
      "constraint user_prefs_ibfk_1 foreign key (owner_uid) references users (uid))"},
     {"create table users (uid int primary key)",
      "create table user_prefs (id int primary key, owner_uid int, v int, index owner_uid (owner_uid), "
      "constraint user_prefs_ibfk_1 foreign key (owner_uid) references users (uid))"},
     {"insert into users values (1), (2)", "insert into user_prefs values (1, 1, 10), (2, 2, 20)"},
     {"select id, owner_uid, v from user_prefs order by id"}},
    // A key's index of a name of its own comes before the key: added after it, the key would
    // have made one of its own under the key's name.
    {"ForeignKeysIndexKeepsItsName",
     {"create table posts (id int primary key)",
      "create table enclosures (id int primary key, post_id int, url varchar(40), key post_id (post_id), "
      "constraint enclosures_ibfk_1 foreign key (post_id) references posts (id))"},
     {"create table posts (id int primary key)", "create table enclosures (id int primary key, post_id int, url varchar(40))"},
     {"insert into posts values (1), (2)", "insert into enclosures values (1, 1, 'a'), (2, 2, 'b')"},
     {"select id, post_id, url from enclosures order by id"}},
    {"ForeignKeysIndexTakesTheSourcesName",
     {"create table posts (id int primary key)",
      "create table enclosures (id int primary key, post_id int, url varchar(40), key post_id (post_id), "
      "constraint enclosures_ibfk_1 foreign key (post_id) references posts (id))"},
     {"create table posts (id int primary key)",
      "create table enclosures (id int primary key, post_id int, url varchar(40), "
      "constraint enclosures_ibfk_1 foreign key (post_id) references posts (id))"},
     {"insert into posts values (1), (2)", "insert into enclosures values (1, 1, 'a'), (2, 2, 'b')"},
     {"select id, post_id, url from enclosures order by id"}},
    {"NewTableKeepsItsKeysIndexName",
     {"create table posts (id int primary key)",
      "create table enclosures (id int primary key, post_id int, url varchar(40), key post_id (post_id), "
      "constraint enclosures_ibfk_1 foreign key (post_id) references posts (id))"},
     {"create table posts (id int primary key)"}},
    {"RebuiltTableKeepsItsKeysIndexName",
     {"create table posts (id int primary key)",
      "create table enclosures (id int primary key, post_id int, url varchar(40) not null, key post_id (post_id), "
      "constraint enclosures_ibfk_1 foreign key (post_id) references posts (id))"},
     {"create table posts (id int primary key)",
      "create table enclosures (id int primary key, post_id int, url varchar(40) null, "
      "constraint enclosures_ibfk_1 foreign key (post_id) references posts (id))"},
     {"insert into posts values (1), (2)", "insert into enclosures values (1, 1, 'a'), (2, 2, 'b')"},
     {"select id, post_id, url from enclosures order by id"},
     {"enclosures"}},
    // The referenced table is rebuilt: its keys come back once the index they stand on is made.
    {"KeysIndexAddedWhileItsReferencedTableIsRebuilt",
     {"create table posts (id int primary key, title varchar(20) not null)",
      "create table enclosures (id int primary key, post_id int, url varchar(40), key post_id (post_id), "
      "constraint enclosures_ibfk_1 foreign key (post_id) references posts (id))"},
     {"create table posts (id int primary key, title varchar(20) null)",
      "create table enclosures (id int primary key, post_id int, url varchar(40), key other (url), "
      "constraint enclosures_ibfk_1 foreign key (post_id) references posts (id))"},
     {"insert into posts values (1, 'a'), (2, 'b')", "insert into enclosures values (1, 1, 'a'), (2, 2, 'b')"},
     {"select id, post_id, url from enclosures order by id"}},
    {"ForeignKeysIndexComesWithAColumnBetweenOthers",
     {"create table posts (id int primary key)",
      "create table enclosures (id int primary key, post_id int, url varchar(40), key post_id (post_id), "
      "constraint enclosures_ibfk_1 foreign key (post_id) references posts (id))"},
     {"create table posts (id int primary key)", "create table enclosures (id int primary key, url varchar(40))"},
     {"insert into posts values (1), (2)"}},
    {"ForeignKeysIndexComesWithItsColumn",
     {"create table posts (id int primary key)",
      "create table enclosures (id int primary key, url varchar(40), post_id int, key ka (url), key post_id (post_id), "
      "key kb (url, id), constraint enclosures_ibfk_1 foreign key (post_id) references posts (id))"},
     {"create table posts (id int primary key)", "create table enclosures (id int primary key, url varchar(40))"}},
    // The server names a key's index after the key when nothing else serves it.
    {"ServerNamedIndexOfAKey",
     {"create table p (id int primary key)",
      "create table c (id int primary key, r int, a int, key ka (a), constraint fk_r foreign key (r) references p (id), "
      "key kb (a, id))"},
     {"create table p (id int primary key)", "create table c (id int primary key, r int, a int, key ka (a), key kb (a, id))"},
     {"insert into p values (1), (2)", "insert into c values (1, 1, 1), (2, 2, 1)"},
     {"select id, r, a from c order by id"}},
    {"ForeignKeysIndexRenamed",
     {"create table p (id int primary key)",
      "create table c (id int primary key, r int, a int, key ix_old (r), constraint fk_r foreign key (r) references p (id))"},
     {"create table p (id int primary key)",
      "create table c (id int primary key, r int, a int, key ix_new (r), constraint fk_r foreign key (r) references p (id))"},
     {"insert into p values (1), (2)", "insert into c values (1, 1, 1), (2, 2, 1)"},
     {"select id, r, a from c order by id"}},
    // Composite indexes whose leading column a key and other indexes share.
    {"CompositeIndexUnderAForeignKeyChanges",
     {"create table p (id int primary key)",
      "create table c (id int primary key, r int, a int, b int, key kra (r, a), key ka (a, r), "
      "constraint fk_r foreign key (r) references p (id))"},
     {"create table p (id int primary key)",
      "create table c (id int primary key, r int, a int, b int, unique key kra (r, b), key ka (a, r), key krb (r, a, b), "
      "constraint fk_r foreign key (r) references p (id))"},
     {"insert into p values (1), (2)", "insert into c values (1, 1, 1, 1), (2, 2, 1, 2)"},
     {"select id, r, a, b from c order by id"}},
    {"CompositeForeignKeyOverSharedLeadingColumns",
     {"create table p (x int, y int, primary key (x, y))",
      "create table c (id int primary key, a int, b int, d int, key kabd (a, b, d), key ka (a), "
      "constraint fk_ab foreign key (a, b) references p (x, y))"},
     {"create table p (x int, y int, primary key (x, y))",
      "create table c (id int primary key, a int, b int, d int, unique key kabd (a, b, id), key ka (a, d), "
      "constraint fk_ab foreign key (a, b) references p (x, y))"},
     {"insert into p values (1, 1), (2, 2)", "insert into c values (1, 1, 1, 1), (2, 2, 2, 1)"},
     {"select id, a, b, d from c order by id"}},
    // A column of the index a key stands on goes: the index goes with it, the key before it.
    {"ColumnOfAKeysIndexDropped",
     {"create table p (id int primary key)",
      "create table c (id int primary key, r int, b int, key krb (r, b), constraint fk_r foreign key (r) references p (id))"},
     {"create table p (id int primary key)",
      "create table c (id int primary key, r int, key krb (r), constraint fk_r foreign key (r) references p (id))"},
     {"insert into p values (1), (2)"}},
    {"ColumnOfAKeysIndexDroppedTheServerNamesTheIndex",
     {"create table p (id int primary key)",
      "create table c (id int primary key, r int, b int, key krb (r, b), constraint fk_r foreign key (r) references p (id))"},
     {"create table p (id int primary key)",
      "create table c (id int primary key, r int, constraint fk_r foreign key (r) references p (id))"},
     {"insert into p values (1), (2)"}},
    // The primary key a key stands on changes.
    {"PrimaryKeyAForeignKeyStandsOnChanges",
     {"create table p (id int primary key)",
      "create table c (a int not null, b int not null, primary key (a, b), constraint fk_a foreign key (a) references p (id))"},
     {"create table p (id int primary key)",
      "create table c (a int not null, b int not null, primary key (b), constraint fk_a foreign key (a) references p (id))"},
     {"insert into p values (1), (2)", "insert into c values (1, 1), (2, 2)"},
     {"select a, b from c order by a, b"}},
    {"ColumnOfAPrimaryKeyAForeignKeyStandsOnDropped",
     {"create table p (id int primary key)",
      "create table c (a int not null, v int, primary key (a), constraint fk_a foreign key (a) references p (id))"},
     {"create table p (id int primary key)",
      "create table c (a int not null, b int not null, v int, primary key (a, b), constraint fk_a foreign key (a) references p (id))"},
     {"insert into p values (1), (2)"}},
    // The key changes in the same script as its index.
    {"ForeignKeyAndItsIndexChangeTogether",
     {"create table p (id int primary key)", "create table q (id int primary key)",
      "create table c (id int primary key, r int, unique key kr (r), constraint fk_r foreign key (r) references p (id) on delete cascade)"},
     {"create table p (id int primary key)", "create table q (id int primary key)",
      "create table c (id int primary key, r int, key kr (r, id), constraint fk_r foreign key (r) references q (id))"},
     {"insert into p values (1), (2)", "insert into q values (1), (2)", "insert into c values (1, 1), (2, 2)"},
     {"select id, r from c order by id"}},
    {"ForeignKeyDroppedItsIndexKeptAnotherAdded",
     {"create table p (id int primary key)",
      "create table c (id int primary key, r int, s int, key kr (r), key ks (s), constraint fk_s foreign key (s) references p (id))"},
     {"create table p (id int primary key)",
      "create table c (id int primary key, r int, s int, key kr (r), constraint fk_r foreign key (r) references p (id))"},
     {"insert into p values (1), (2)", "insert into c values (1, 1, 2), (2, 2, 1)"},
     {"select id, r, s from c order by id"}},
    // A rebuild makes the copy's keys in the source's order.
    {"RebuiltTableKeepsItsKeyOrder",
     {"create table p (id int primary key)",
      "create table c (id int primary key, r int, a int not null, s int, key kz (a), constraint fk_r foreign key (r) references p (id), "
      "key ka (s, a), unique key us (s), key post (r, a))"},
     {"create table p (id int primary key)",
      "create table c (id int primary key, r int, a int null, s int, key kz (a), constraint fk_r foreign key (r) references p (id), "
      "key ka (s, a), unique key us (s), key post (r, a))"},
     {"insert into p values (1), (2)", "insert into c values (1, 1, 1, 1), (2, 2, 1, 2)"},
     {"select id, r, a, s from c order by id"},
     {"c"}},
};

std::vector<TPair> KeyIndexPairs() {
  std::vector<TPair> pairs;
  for (const TKeyIndexCase& c : kKeyIndexCases)
    for (const bool forward : {true, false})
      for (const TPairOptions options : {TPairOptions::poFactory, TPairOptions::poPreserveColumnOrder}) {
        TPair pair{std::string("KeyIndex") + c.Name + (forward ? "" : "Back") +
                       (options == TPairOptions::poFactory ? "" : "InColumnOrder"),
                   forward ? c.A : c.B, forward ? c.B : c.A, options, c.KeptRows, c.Rebuilt};
        for (const std::string& row : c.Rows) {
          pair.Source.push_back(row);
          pair.Target.push_back(row);
        }
        pairs.push_back(std::move(pair));
      }
  return pairs;
}

const std::vector<TPair>& NamedCases() {
  static const std::vector<TPair> cases = [] {
  std::vector<TPair> named = {
      {"RebuiltTableKeepsAnEmptyBinaryDefault",
       {"create table t (id int primary key, k varbinary(20) not null default '', v varchar(17) not null default 'x')"},
       {"create table t (id int primary key, k varbinary(20) not null default '', v varchar(300))"}},
      {"RebuiltTableKeepsItsRowFormat",
       {"create table t (id int primary key, k varbinary(20) not null default '', v varchar(17) not null default 'x') row_format=dynamic"},
       {"create table t (id int primary key, k varbinary(20) not null default '', v varchar(300))"}},
      {"RowFormatAloneIsADifference",
       {"create table t (id int primary key) row_format=compact"},
       {"create table t (id int primary key) row_format=redundant checksum=1"}},
      {"TableOptionsAnAlterCannotTakeBackRebuild",
       {"create table t (id int primary key) engine=aria"},
       {"create table t (id int primary key) engine=aria transactional=0 page_checksum=0"}},
      {"IntegerDisplayWidthsAreWrittenAsTheSourceHasThem",
       {"create table t (id int(10) primary key, u int(11) unsigned, z int(5) zerofill)",
        "create table n (id int(10) primary key, u int(11) unsigned)"},
       {"create table t (id int primary key)"}},
      {"IntegerDisplayWidthsChangeWhenCompared",
       {"create table t (id int(10) primary key, u int(11) unsigned)"},
       {"create table t (id int(11) primary key, u int(10) unsigned)"},
       TPairOptions::poKeepWidths},
      {"ViewOfAColumnWithALeadingBlankIsStable",
       {"create table b (id int primary key, ` c` int)", "create view v as select ` c` from b",
        "create view w as select ` c` as ` d`, id from b"},
       {"create table b (id int primary key, ` c` int)"}},
      {"JsonColumnKeepsItsOwnCheck",
       {"create table t (id int primary key, j json, k int check (k > 0))"},
       {}},
      {"ColumnCheckReplacesATableCheckOfTheSameName",
       {"create table t (id int primary key, j json)"},
       {"create table t (id int primary key, j longtext character set utf8mb4 collate utf8mb4_bin, "
        "constraint j check (json_valid(j)))"}},
      {"ColumnCheckSurvivesAChangeOfItsColumn",
       {"create table t (id int primary key, j json comment 'new', k bigint check (k > 0))"},
       {"create table t (id int primary key, j json, k int check (k > 0))"}},
      {"ExpressionDefaultsKeepTheirForm",
       {"create table t (id int primary key, d date default (curdate()), s varchar(40) default (uuid()), "
        "e int default (1 + 2), b binary(4) default 'ab', y year default 2024)"},
       {"create table t (id int primary key)"}},
      {"GeneratedColumnKeepsItsCommentAndVisibility",
       {"create table t (id int primary key, a int, g bigint as (a + 1) virtual comment 'gen' invisible)"},
       {"create table t (id int primary key, a int, g bigint as (a + 1) virtual)"}},
      {"GeneratedColumnMadeAgainKeepsItsIndexes",
       {"create table t (id int primary key, g bigint as (id + 1) virtual comment 'new', key ix (g), key ` lead` (g))"},
       {"create table t (id int primary key, g bigint as (id + 1) virtual, key ix (g), key ` lead` (g))"}},
      {"AriaOptionsItStatesOnAnAlterAreNoDifference",
       {"create table t (id int primary key, u int unique) engine=aria row_format=page checksum=1"},
       {"create table t (id int primary key, u int) engine=aria row_format=page checksum=1"}},
      {"SpatialKeyOverAHostileColumnName",
       {"create table t (id int primary key, `it's \"g` point not null, spatial key ` sp` (`it's \"g`)) engine=aria"},
       {}},
      // The server keeps no invisible NOT NULL column without a default, even for a moment.
      {"InvisibleColumnLosesItsDefaultAndNotNull",
       {"create table t (id int primary key, k int null invisible, j json null default null invisible)"},
       {"create table t (id int primary key, k int not null default 3 invisible, "
        "j json not null default '[]' comment 'new note' invisible)"}},
      // A primary key that changes takes the spatial indexes with it: one the dropped column
      // takes too is dropped once, and only the source's come back.
      {"SpatialIndexOfADroppedColumnBesideAPrimaryKeyChange",
       {"create table t (id int not null, a int not null, h point not null, primary key (a), spatial key sh (h)) engine=innodb"},
       {"create table t (id int not null, a int not null, g point not null, h point not null, primary key (id), "
        "spatial key sp (g), spatial key sh (h)) engine=innodb"}},
      {"ColumnCommentTakenFromAColumnWithItsOwnCheck",
       {"create table t (id int primary key, j json)"},
       {"create table t (id int primary key, j json comment 'old')"}},
      {"IndexAForeignKeyStandsOnGivesWayToTheSourcesIndex",
       {"create table p (id int primary key)",
        "create table c (id int primary key, r int, key ix (r, id), constraint fk foreign key (r) references p (id))"},
       {"create table p (id int primary key)",
        "create table c (id int primary key, r int, constraint fk foreign key (r) references p (id))"}},
      {"NewTableKeysItsAutoIncrementByAPlainIndex",
       {"create table t (id int not null auto_increment, a int, key ix (id), key ka (a)) engine=innodb",
        "create table m (g int not null, id int not null auto_increment, key gi (g, id)) engine=myisam"},
       {}},
      // A key made under foreign_key_checks=0 to a table since dropped is read without the
      // key, whose name the server still holds: it goes before the source's key is added.
      {"DanglingForeignKeyGoesBeforeItsNamesakeIsAdded",
       {"create table p (id int primary key)",
        "create table c (id int primary key, r int, constraint fk_c foreign key (r) references p (id))"},
       {"set foreign_key_checks = 0",
        "create table c (id int primary key, r int, constraint fk_c foreign key (r) references p (id))",
        "set foreign_key_checks = 1"}},
      {"DanglingForeignKeyOfAnotherTableGoesBeforeItsNamesakeIsAdded",
       {"create table p (id int primary key)", "create table o (id int primary key, r int)",
        "create table c (id int primary key, r int, constraint FK_C foreign key (r) references p (id))"},
       {"create table p (id int primary key)", "set foreign_key_checks = 0",
        "create table o (id int primary key, r int, constraint fk_c foreign key (r) references gone (id))",
        "set foreign_key_checks = 1", "create table c (id int primary key, r int)"}},
      {"DanglingForeignKeyOverADroppedAndAChangedColumn",
       {"create table o (id int primary key, s bigint)"},
       {"set foreign_key_checks = 0",
        "create table o (id int primary key, r int, s int, constraint fk_r foreign key (r) references gone (id), "
        "constraint fk_s foreign key (s) references gone (id))",
        "set foreign_key_checks = 1"}},
      {"DanglingForeignKeyOfARebuiltTable",
       {"create table p (id int primary key)",
        "create table c (id int primary key, r int, a int not null, constraint fk_c foreign key (r) references p (id))"},
       {"set foreign_key_checks = 0",
        "create table c (id int primary key, r int, a int, constraint fk_c foreign key (r) references p (id))",
        "set foreign_key_checks = 1", "insert into c values (1, null, 1)"},
       TPairOptions::poFactory,
       {"select id, a from c"}},
      // Routines and triggers are created under the sql_mode of their source, which is
      // compared: a body parsed under another mode means another thing.
      {"RoutinesAndTriggersKeepTheirSqlMode",
       {"create table t (id int primary key, v varchar(10))",
        "set session sql_mode = 'PIPES_AS_CONCAT,ANSI_QUOTES,NO_BACKSLASH_ESCAPES'",
        "create function f(s varchar(10)) returns varchar(30) deterministic return 'a\\b' || \"s\"",
        "create procedure p() select 'x\\y' || 'z'",
        "set session sql_mode = 'STRICT_ALL_TABLES'",
        "create trigger tr before insert on t for each row set new.v = concat('q', new.v)",
        "set session sql_mode = default"},
       {"create table t (id int primary key, v varchar(10))"}},
      {"ASqlModeAloneIsADifference",
       {"create table t (id int primary key, v varchar(10))",
        "set session sql_mode = 'STRICT_ALL_TABLES,NO_ZERO_DATE'",
        "create procedure p() select 1",
        "create trigger tr before insert on t for each row set new.v = 'x'",
        "set session sql_mode = default"},
       {"create table t (id int primary key, v varchar(10))", "set session sql_mode = ''",
        "create procedure p() select 1",
        "create trigger tr before insert on t for each row set new.v = 'x'",
        "set session sql_mode = default"}},
      // A rebuild's new NOT NULL column of an address or UUID type takes the zero value the
      // server gives an added column: the strict copy refuses an empty text there.
      {"RebuildFillsNewAddressAndUuidColumns",
       {"create table t (id int primary key, a int not null, u uuid not null, i6 inet6 not null, i4 inet4 not null)"},
       {"create table t (id int primary key, a int null)", "insert into t values (1, 1), (2, 2)"},
       TPairOptions::poFactory,
       {"select id, a from t order by id"}},
      // A geometry crosses into a column of a wider spatial type; a new spatial column takes
      // a geometry of its kind (the strict copy takes no empty one).
      {"RebuildCopiesGeometriesAndFillsNewSpatialColumns",
       {"create table t (id int primary key, a int not null, g geometry not null, p point not null, "
        "l linestring not null)"},
       {"create table t (id int primary key, a int null, g point not null)", "insert into t values (1, 1, point(1, 2))"},
       TPairOptions::poFactory,
       {"select id, a, st_astext(g) from t order by id"}},
      // A rebuild's new NOT NULL JSON column takes JSON's null: its check refuses an empty text.
      {"RebuildFillsANewJsonColumn",
       {"create table t (id int primary key, a int not null, j json not null)"},
       {"create table t (id int primary key, a int null)", "insert into t values (1, 1)"},
       TPairOptions::poFactory,
       {"select id, a from t order by id"}},
      // A GEOMETRY column takes an empty value a non-strict insert left, by the rebuild's copy
      // as by a MODIFY: nothing stops the script.
      {"EmptyGeometriesCrossIntoAGeometryColumn",
       {"create table t (id int primary key, a int not null, g geometry not null)",
        "create table m (id int primary key, g geometry not null)"},
       {"create table t (id int primary key, a int null, g point not null)",
        "create table m (id int primary key, g point not null)", "set session sql_mode = ''",
        "insert into t (id, a) values (1, 1)", "insert into m (id) values (1)", "set session sql_mode = default"},
       TPairOptions::poFactory,
       {"select id, a, length(g) from t order by id", "select id, length(g) from m order by id"}},
      {"UncomparedObjectsAreLeftAsTheyAre",
       {"create table t (id int primary key, a int)"},
       {"create table t (id int primary key)", "create sequence s start with 5",
        "create event e on schedule every 1 day do set @x = 1", "grant select on t to @ROLE@"}},
  };
  for (TPair& pair : RebuildPairs())
    named.push_back(std::move(pair));
  for (TPair& pair : KeyIndexPairs())
    named.push_back(std::move(pair));
  return named;
  }();
  return cases;
}

void PrintTo(const TPair& Pair, std::ostream* Out) { *Out << Pair.Name; }

class MariaDBRoundTripCase : public ::testing::TestWithParam<TPair>, protected TMariaDBRoundTrip {
protected:
  void SetUp() override {
    if (!MariaDBTestServer())
      GTEST_SKIP() << "no MariaDB test server: run through scripts/test to start the test servers";
    InstallMySQLTestServices();
  }
};

TEST_P(MariaDBRoundTripCase, Converges) {
  int statements = 0;
  const std::string error = RoundTrip(GetParam(), statements);
  if (!error.empty())
    Keep(GetParam().Name, GetParam(), error);
  EXPECT_EQ(error, "") << "script:\n" << FScript;
  EXPECT_FALSE(FStopped) << FStopMessage << "\nscript:\n" << FScript;
}

INSTANTIATE_TEST_SUITE_P(Named, MariaDBRoundTripCase, ::testing::ValuesIn(NamedCases()),
                         [](const ::testing::TestParamInfo<TPair>& Info) { return Info.param.Name; });

// The named cases' scripts as they must read.
class MariaDBRoundTripText : public ::testing::Test, protected TMariaDBRoundTrip {
protected:
  void SetUp() override {
    if (!MariaDBTestServer())
      GTEST_SKIP() << "no MariaDB test server: run through scripts/test to start the test servers";
    InstallMySQLTestServices();
  }
  std::string ScriptOf(const std::string& Name) {
    for (const TPair& pair : NamedCases())
      if (pair.Name == Name) {
        int statements = 0;
        EXPECT_EQ(RoundTrip(pair, statements), "") << FScript;
        return FScript;
      }
    ADD_FAILURE() << "no case " << Name;
    return {};
  }
};

// The load's alert for a dangling key reaches the user in the run's log, naming the key.
TEST_F(MariaDBRoundTripText, ADanglingForeignKeyIsAlertedByName) {
  const std::string script = ScriptOf("DanglingForeignKeyGoesBeforeItsNamesakeIsAdded");
  EXPECT_NE(script.find("ALTER TABLE `c` DROP FOREIGN KEY `fk_c`"), std::string::npos) << script;
  const std::string log = ProjectLog("RoundTrip");
  EXPECT_NE(log.find("The reference table could not be located for the fk_c foreign key"),
            std::string::npos)
      << log;
  // A rebuilt table's dangling key goes with the old table: nothing drops it before.
  const std::string rebuilt = ScriptOf("DanglingForeignKeyOfARebuiltTable");
  EXPECT_EQ(rebuilt.find("DROP FOREIGN KEY"), std::string::npos) << rebuilt;
  EXPECT_NE(rebuilt.find("ADD CONSTRAINT `fk_c`"), std::string::npos) << rebuilt;
}

// The key an index stands on goes before the index and comes back after the source's
// indexes: the server refuses to drop an index a key needs, and a key added before its index
// makes one of its own under the key's name.
TEST_F(MariaDBRoundTripText, AKeyGoesBeforeTheIndexItStandsOnAndComesBackAfterIt) {
  for (const char* name : {"KeyIndexIndexUnderAForeignKeyChangesKind", "KeyIndexIndexUnderAForeignKeyChangesKindBack"}) {
    const std::string script = ScriptOf(name);
    const std::size_t drop_key = script.find("DROP FOREIGN KEY `user_prefs_ibfk_1`");
    const std::size_t drop_index = script.find("DROP INDEX `owner_uid`");
    const std::size_t add_index = script.find("INDEX `owner_uid` ON `user_prefs`");
    const std::size_t add_key = script.find("ADD CONSTRAINT `user_prefs_ibfk_1`");
    ASSERT_NE(add_key, std::string::npos) << script;
    EXPECT_LT(drop_key, drop_index) << script;
    EXPECT_LT(drop_index, add_index) << script;
    EXPECT_LT(add_index, add_key) << script;
  }
  // A key's index of a name of its own is made before the key, which then stands on it.
  const std::string named = ScriptOf("KeyIndexForeignKeysIndexKeepsItsName");
  EXPECT_LT(named.find("INDEX `post_id` ON `enclosures`"), named.find("ADD CONSTRAINT `enclosures_ibfk_1`")) << named;
  // The index the server made for a key, named after it, the server makes again with the key.
  const std::string server_named = ScriptOf("KeyIndexServerNamedIndexOfAKey");
  EXPECT_NE(server_named.find("ADD CONSTRAINT `fk_r`"), std::string::npos) << server_named;
  EXPECT_EQ(server_named.find("INDEX `fk_r`"), std::string::npos) << server_named;
}

TEST_F(MariaDBRoundTripText, RoutinesAndTriggersAreCreatedUnderTheSourcesSqlMode) {
  const std::string script = ScriptOf("ASqlModeAloneIsADifference");
  for (const char* part : {"DROP PROCEDURE", "PROCEDURE `p`()", "DROP TRIGGER", "CREATE TRIGGER",
                           "SET SESSION SQL_MODE = 'STRICT_ALL_TABLES,NO_ZERO_DATE';\r\nDELIMITER $$"})
    EXPECT_NE(script.find(part), std::string::npos) << part << "\n" << script;
  // Each object's mode is set for it alone: the script's own mode comes back after it.
  const std::size_t created = script.find("CREATE TRIGGER");
  EXPECT_NE(script.find("SET SESSION SQL_MODE = '';", created), std::string::npos) << script;
}

// A rebuild whose copy or keys the target's rows would fail, or a key added to a table that its
// rows would refuse, is stopped before anything changes:
// the script's opening checks count the rows and the plain client stops there, with the target
// as it was (schema and rows), the message naming table, column and count; the run's alert,
// made while the script was written from the live target, says the same. Without such rows
// the same pair runs whole.
TEST_F(MariaDBRoundTripText, ARebuildTheTargetsRowsWouldFailStopsBeforeItChangesAnything) {
  struct TCase {
    TPair Pair;
    const char* Message;
  };
  const std::vector<std::string> shop_source = {
      "create table customers (id int primary key, full_name varchar(200) not null, email varchar(100), "
      "key ix_email (email))",
      "create table orders (id int primary key, customer_id int, constraint fk_orders_customer foreign key "
      "(customer_id) references customers (id))",
      "create table invoices (id int primary key, customer_id int, constraint fk_invoices_customer foreign key "
      "(customer_id) references customers (id))",
      "create view v_customers as select id, full_name from customers"};
  const auto shop_target = [](const char* SecondName) {
    return std::vector<std::string>{
        "create table customers (id int primary key, full_name varchar(100) null, email varchar(100), "
        "key ix_email (email), key ix_name (full_name))",
        "create table orders (id int primary key, customer_id int, constraint fk_orders_customer foreign key "
        "(customer_id) references customers (id))",
        "create table invoices (id int primary key, customer_id int, constraint fk_invoices_customer foreign "
        "key (customer_id) references customers (id))",
        "create table old_stuff (id int primary key)",
        "create view v_customers as select id, full_name from customers",
        "create trigger trg_email before insert on customers for each row set new.email = lower(new.email)",
        std::string("insert into customers values (1, 'Ann', 'a@x'), (2, ") + SecondName + ", 'b@x')",
        "insert into orders values (10, 1), (11, 2)", "insert into invoices values (20, 2)"};
  };
  const std::vector<TCase> cases = {
      {{"NullIntoNotNull", shop_source, shop_target("null"), TPairOptions::poFactory, {}},
       "customers.full_name: 1 row(s) hold NULL"},
      {{"NumberOutOfANarrowedType",
        {"create table t (id int primary key, n tinyint not null)"},
        {"create table t (id int primary key, n int null)", "insert into t values (1, 5), (2, 300), (3, -200)"},
        TPairOptions::poFactory, {}},
       "t.n: 2 row(s) hold values outside the range"},
      {{"DuplicatesUnderANewUniqueKey",
        {"create table t (id int primary key, a varchar(10) not null, unique key ua (a))"},
        {"create table t (id int primary key, a varchar(10) null)", "insert into t values (1, 'x'), (2, 'x'), (3, 'y')"},
        TPairOptions::poFactory, {}},
       "t.a: 2 row(s) share their values under the unique key ua"},
      {{"RowsANewCheckRefuses",
        {"create table t (id int primary key, a int not null, constraint ck_a check (a > 0))"},
        {"create table t (id int primary key, a int null)", "insert into t values (1, 5), (2, -1)"},
        TPairOptions::poFactory, {}},
       "t.a: 1 row(s) fail the check ck_a"},
      // Rows a non-strict insert left without a geometry: a spatial key refuses them, added to
      // the table or made by its rebuild.
      {{"RowsWithNoGeometryUnderANewSpatialKey",
        {"create table g (id int primary key, p point not null, spatial key sp (p))"},
        {"create table g (id int primary key, p point not null)", "set session sql_mode = ''",
         "insert into g (id) values (1), (2)", "set session sql_mode = default"},
        TPairOptions::poFactory, {}},
       "g.p: 2 row(s) hold no geometry, which the spatial key sp added to the table refuses"},
      {{"RowsWithNoGeometryUnderTheSpatialKeyOfARebuild",
        {"create table g (id int primary key, a int not null, p point not null, spatial key sp (p))"},
        {"create table g (id int primary key, a int null, p point not null)", "set session sql_mode = ''",
         "insert into g (id, a) values (1, 1)", "set session sql_mode = default"},
        TPairOptions::poFactory, {}},
       "g.p: 1 row(s) hold no geometry, which the spatial key sp of the rebuilt table refuses"},
      // A new partitioning by values takes only the rows one of its partitions holds.
      {{"RowsNoPartitionOfANewListTakes",
        {"create table p (id int not null primary key) partition by list (id) "
         "(partition a values in (1, 2, 3), partition b values in (4, 5))"},
        {"create table p (id int not null primary key)", "insert into p values (1), (5), (0), (9)"},
        TPairOptions::poFactory, {}},
       "p.id: 2 row(s) hold values no partition of the rebuilt table lists"},
      {{"RowsBeyondTheLastRangePartition",
        {"create table r (id int not null primary key) partition by range (id) "
         "(partition a values less than (10), partition b values less than (20))"},
        {"create table r (id int not null primary key) partition by hash (id) partitions 2",
         "insert into r values (5), (15), (20), (30)"},
        TPairOptions::poFactory, {}},
       "r.id: 2 row(s) hold values beyond the last partition of the rebuilt table (20)"},
      // A key over a column the script adds: each row takes the column's default.
      {{"RowsANewKeyOverAnAddedColumnRefuses",
        {"create table p (id int primary key)",
         "create table c (id int primary key, r int not null default 7, constraint fk_r foreign key (r) references p (id))"},
        {"create table p (id int primary key)", "create table c (id int primary key)", "insert into p values (1)",
         "insert into c values (1), (2)"},
        TPairOptions::poFactory, {}},
       "c.r: 2 row(s) have no match in p for the foreign key fk_r added to the table"},
      // A geometry of another kind into a point column, which the server refuses whatever the mode.
      {{"GeometriesOfAnotherKindIntoAPoint",
        {"create table g (id int primary key, p point)"},
        {"create table g (id int primary key, p geometry)",
         "insert into g values (1, point(1, 1)), (2, linestring(point(0, 0), point(1, 1))), (3, null)"},
        TPairOptions::poFactory, {}},
       "g.p: 1 row(s) hold values no point of the "},
      // Values between kinds the strict copy refuses: a text no member of the new ENUM (a
      // number of a member is one), a date into a YEAR, a date out of a TIMESTAMP's range.
      {{"TextsNoMemberOfANewEnum",
        {"create table t (id int primary key, e enum('a','b') not null)"},
        {"create table t (id int primary key, e varchar(5) null)",
         "insert into t values (1, 'a'), (2, 'zzz'), (3, 'B'), (4, '2'), (5, ''), (6, '7')"},
        TPairOptions::poFactory, {}},
       "t.e: 3 row(s) hold values that are no member of the rebuilt column's ENUM"},
      {{"SetValuesNoMemberOfANewEnum",
        {"create table t (id int primary key, e enum('on','off') not null)"},
        {"create table t (id int primary key, e set('x','y','on') null)", "insert into t values (1, 'on'), (2, 'x,y')"},
        TPairOptions::poFactory, {}},
       "t.e: 1 row(s) hold values that are no member of the rebuilt column's ENUM"},
      // A key over a column whose name leads with a blank, read under the name the server
      // gives it in the rows the checks read.
      {{"RowsANewKeyOfARebuildRefusesOverABlankLedColumn",
        {"create table p (id int primary key)",
         "create table c (id int primary key, ` r` int, a int not null, constraint fk_r foreign key (` r`) references p (id))"},
        {"create table p (id int primary key)", "create table c (id int primary key, ` r` int, a int null)",
         "insert into p values (1)", "insert into c values (1, 5, 1), (2, 1, 2)"},
        TPairOptions::poFactory, {}},
       "c. r: 1 row(s) have no match in p for the foreign key fk_r of the rebuilt table"},
      {{"DatesIntoAYear",
        {"create table t (id int primary key, a int not null, y year)"},
        {"create table t (id int primary key, a int null, y date)",
         "insert into t values (1, 1, '2020-01-02'), (2, 2, null)"},
        TPairOptions::poFactory, {}},
       "t.y: 1 row(s) hold date values, which the rebuilt column (year) cannot take"},
      {{"DatesOutOfATimestampsRange",
        {"create table t (id int primary key, a int not null, ts timestamp null)"},
        {"create table t (id int primary key, a int null, ts datetime)",
         "insert into t values (1, 1, '1960-05-06 01:02:03'), (2, 2, '2021-02-03 04:05:06'), "
         "(3, 3, '2200-01-01 00:00:00'), (4, 4, null)"},
        TPairOptions::poFactory, {}},
       "t.ts: 2 row(s) hold values outside the range of the rebuilt column (timestamp)"},
      // A key to a table the script creates: that table is empty, every row with a key fails.
      {{"RowsANewKeyToANewTableRefuses",
        {"create table parent (id int primary key)",
         "create table child (id int primary key, pid int, constraint fk_parent foreign key (pid) references parent (id))"},
        {"create table child (id int primary key, pid int)", "insert into child values (1, 7), (2, null)"},
        TPairOptions::poFactory, {}},
       "child.pid: 1 row(s) have no match in parent for the foreign key fk_parent added to the table"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Pair.Name);
    int statements = 0;
    EXPECT_EQ(RoundTrip(c.Pair, statements), "") << FScript;
    EXPECT_TRUE(FStopped) << FScript;
    EXPECT_NE(FStopMessage.find(c.Message), std::string::npos) << FStopMessage << "\n" << FScript;
    // The checks stand before the script's first change.
    const std::size_t checks = FScript.find("BEGIN NOT ATOMIC");
    EXPECT_NE(checks, std::string::npos) << FScript;
    if (checks == std::string::npos)
      continue;
    for (const char* change : {"DROP ", "ALTER TABLE", "CREATE TABLE"})
      EXPECT_LT(checks, FScript.find(change)) << change << "\n" << FScript;
    const std::string log = ProjectLog("RoundTrip");
    EXPECT_NE(log.find(c.Message), std::string::npos) << "the run alerts it before anything runs:\n" << log;
  }
  // Without the offending rows the same pairs run whole.
  const std::vector<TPair> fitting = {
      {"NoNullIntoNotNull", shop_source, shop_target("'Bob'"), TPairOptions::poFactory,
       {"select id, full_name, email from customers order by id"}},
      {"GeometriesUnderTheSpatialKeyOfARebuild",
       {"create table g (id int primary key, a int not null, p point not null, spatial key sp (p))"},
       {"create table g (id int primary key, a int null, p point not null)",
        "insert into g values (1, 1, point(1, 2))"},
       TPairOptions::poFactory,
       {"select id, a, st_astext(p) from g order by id"}},
      {"RowsEveryPartitionTakes",
       {"create table p (id int not null primary key) partition by list (id) "
        "(partition a values in (1, 2, 3), partition b values in (4, 5))"},
       {"create table p (id int not null primary key)", "insert into p values (1), (5)"},
       TPairOptions::poFactory,
       {"select id from p order by id"}},
      {"MembersAndDatesEachNewTypeTakes",
       {"create table t (id int primary key, a int not null, e enum('a','b'), y year, ts timestamp null, "
        "d date)"},
       {"create table t (id int primary key, a int null, e varchar(5), y date, ts datetime, d year)",
        "insert into t values (1, 1, 'a', null, '2021-02-03 04:05:06', 0), (2, 2, '2', null, null, null)"},
       TPairOptions::poFactory,
       {"select id, a, ts from t order by id"}},
      {"NoKeyToTheNewTable",
       {"create table parent (id int primary key)",
        "create table child (id int primary key, pid int, constraint fk_parent foreign key (pid) references parent (id))"},
       {"create table child (id int primary key, pid int)", "insert into child values (1, null)"},
       TPairOptions::poFactory,
       {"select id, pid from child order by id"}},
  };
  for (const TPair& fits : fitting) {
    SCOPED_TRACE(fits.Name);
    int statements = 0;
    EXPECT_EQ(RoundTrip(fits, statements), "") << FScript;
    EXPECT_FALSE(FStopped) << FStopMessage << FScript;
    EXPECT_TRUE(FRowsKept) << FScript;
  }
}

// A copy that fails on a value the checks do not count (a text no member of the new SET)
// drops its copy table again: the client stops at the copy, and the old table keeps its rows.
TEST_F(MariaDBRoundTripText, ARebuildCopyThatFailsDropsItsCopyTable) {
  const TPair pair{"TextIntoASet",
                   {"create table t (id int primary key, e set('a','b') not null)"},
                   {"create table t (id int primary key, e varchar(5) null)",
                    "insert into t values (1, 'a'), (2, 'zzz')"},
                   TPairOptions::poFactory,
                   {"select id, e from t order by id"}};
  int statements = 0;
  const std::string error = RoundTrip(pair, statements);
  EXPECT_NE(error.find("t: the copy into the rebuilt table failed; the script stopped before dropping "
                       "the old table"),
            std::string::npos)
      << error << FScript;
  EXPECT_NE(error.find("Data truncated for column 'e'"), std::string::npos) << error << FScript;
  // Told once, though the short copy's own check raises it inside the block's handler.
  const std::string told = error.substr(std::min(error.find("ERROR 1644"), error.size()));
  EXPECT_NE(told.find("the copy into the rebuilt table failed"), std::string::npos) << error;
  EXPECT_EQ(told.find("the copy into the rebuilt table failed"), told.rfind("the copy into the rebuilt table failed"))
      << error;
  EXPECT_FALSE(FStopped);
  EXPECT_TRUE(FRowsKept) << FScript;
  EXPECT_EQ(FCopyTablesLeft, std::vector<std::string>{}) << FScript;
}

TEST_F(MariaDBRoundTripText, TheColumnsAndOptionsReadAsTheSourceHasThem) {
  const std::string rebuilt = ScriptOf("RebuiltTableKeepsItsRowFormat");
  EXPECT_NE(rebuilt.find("`k` varbinary(20) NOT NULL DEFAULT ''"), std::string::npos) << rebuilt;
  EXPECT_NE(rebuilt.find("row_format=DYNAMIC"), std::string::npos) << rebuilt;
  const std::string widths = ScriptOf("IntegerDisplayWidthsAreWrittenAsTheSourceHasThem");
  for (const char* column : {"`id` int(10)", "`u` int(11) unsigned", "`z` int(5) unsigned zerofill"})
    EXPECT_NE(widths.find(column), std::string::npos) << column << "\n" << widths;
  const std::string json = ScriptOf("JsonColumnKeepsItsOwnCheck");
  EXPECT_NE(json.find("CHECK (json_valid(`j`))"), std::string::npos) << json;
  EXPECT_EQ(json.find("ADD CONSTRAINT `j`"), std::string::npos) << json;
  // The CREATE TABLE holds the column as the source has it: nothing follows it.
  EXPECT_EQ(json.find("MODIFY COLUMN"), std::string::npos) << json;
}

// ---- Generated pairs -----------------------------------------------------------------------

/// The pair of a seed: a generated schema and an edited copy, the edited one the source or the
/// target by turns, under factory options, with the column order kept, or with display widths
/// compared.
struct TGenPair {
  TGenSchema Base, Edited;
  std::set<std::string> Edits;
  TPairOptions Options;
};

TGenPair GeneratedSchemas(uint32_t Seed) {
  TMariaDBSchemaGenerator generator(Seed);
  TGenPair pair;
  pair.Base = generator.Generate();
  pair.Edited = generator.Mutate(pair.Base, 1 + static_cast<int>(generator.Draw(6)));
  pair.Options = static_cast<TPairOptions>(Seed % 5 == 3 ? 1 : Seed % 7 == 5 ? 2 : 0);
  // With the column order compared, a moved column is the edit that rebuilds a table.
  if (pair.Options == TPairOptions::poPreserveColumnOrder && generator.Draw(2) == 0)
    generator.MoveColumn(pair.Edited);
  pair.Edits = generator.Edits();
  return pair;
}

/// Schema's statements with, every third seed, two rows in each table, made of the columns'
/// defaults (NULL where a column takes it): rows a NOT NULL, a narrowed type, a new unique key
/// or check may refuse. The other side gets the same rows, so that the AUTO_INCREMENT counters
/// compared agree.
std::vector<std::string> StatementsWithRows(const TGenSchema& Schema, uint32_t Seed) {
  std::vector<std::string> statements = Schema.Statements();
  if (Seed % 3 != 0)
    return statements;
  // The rows go in once every table stands, before the triggers, views and routines.
  std::size_t at = 0;
  while (at < statements.size() && (statements[at].rfind("CREATE TABLE", 0) == 0 ||
                                    statements[at].rfind("SET foreign_key_checks", 0) == 0))
    ++at;
  std::vector<std::string> rows = {"SET SESSION sql_mode = ''"};
  for (const TGenTable& table : Schema.Tables)
    for (int i = 0; i < 2; ++i)
      rows.push_back(kGeneratedRow + GenQuote(table.Name) + " () VALUES ()");
  rows.push_back("SET SESSION sql_mode = DEFAULT");
  statements.insert(statements.begin() + static_cast<std::ptrdiff_t>(at), rows.begin(), rows.end());
  return statements;
}

TPair GeneratedPair(uint32_t Seed) {
  const TGenPair schemas = GeneratedSchemas(Seed);
  TPair pair;
  pair.Name = "seed-" + std::to_string(Seed);
  const bool forward = Seed % 2 == 0;
  pair.Source = StatementsWithRows(forward ? schemas.Edited : schemas.Base, Seed);
  pair.Target = StatementsWithRows(forward ? schemas.Base : schemas.Edited, Seed);
  pair.Options = schemas.Options;
  pair.RowsOnBothSides = Seed % 3 == 0;
  return pair;
}

std::vector<uint32_t> Seeds() {
  // The fixed set fits the test command's time: about two minutes of pairs, run in parallel.
  const uint32_t from = EnvNumber("ORV_ROUNDTRIP_SEED_FROM", 1);
  const uint32_t count = EnvNumber("ORV_ROUNDTRIP_SEEDS", 60);
  std::vector<uint32_t> seeds;
  for (uint32_t i = 0; i < count; ++i)
    seeds.push_back(from + i);
  return seeds;
}

class MariaDBGeneratedRoundTrip : public ::testing::TestWithParam<uint32_t>,
                                  protected TMariaDBRoundTrip {
protected:
  void SetUp() override {
    if (!MariaDBTestServer())
      GTEST_SKIP() << "no MariaDB test server: run through scripts/test to start the test servers";
    InstallMySQLTestServices();
  }
};

TEST_P(MariaDBGeneratedRoundTrip, Converges) {
  const TPair pair = GeneratedPair(GetParam());
  const auto start = std::chrono::steady_clock::now();
  int statements = 0;
  const std::string error = RoundTrip(pair, statements);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
  // One line a pair for scripts/roundtrip-fuzz to add up, with the tables its script rebuilds.
  int rebuilds = 0;
  for (std::size_t at = FScript.find("CREATE TABLE `Tmp_larch_xxx_"); at != std::string::npos;
       at = FScript.find("CREATE TABLE `Tmp_larch_xxx_", at + 1))
    ++rebuilds;
  std::printf("roundtrip-pair seed=%u statements=%d rebuilds=%d ms=%lld result=%s\n", GetParam(), statements,
              rebuilds, static_cast<long long>(millis),
              !error.empty() ? "failed" : FStopped ? "stopped" : "ok");
  // A pair stopped at its checks says by which, for the log to show what was foreseen.
  if (error.empty() && FStopped) {
    const std::size_t at = FStopMessage.find("ERROR 1644");
    std::string why = FStopMessage.substr(at == std::string::npos ? 0 : at);
    why = why.substr(0, why.find('\n'));
    std::printf("roundtrip-stop seed=%u %s\n", GetParam(), why.c_str());
  }
  if (!error.empty())
    Keep(pair.Name, pair, error);
  EXPECT_EQ(error, "") << "seed " << GetParam() << "\nsource:\n"
                       << ClientFile(pair.Source) << "\ntarget:\n"
                       << ClientFile(pair.Target) << "\nscript:\n"
                       << FScript;
  // The names and texts built to end a comment line, and a pair in four run by the program's
  // own execute step as well.
  int hostile = 0;
  for (const std::vector<std::string>* side : {&pair.Source, &pair.Target})
    for (const std::string& statement : *side)
      for (std::size_t at = statement.find("DROP TABLE canary;"); at != std::string::npos;
           at = statement.find("DROP TABLE canary;", at + 1))
        ++hostile;
  const bool executed = GetParam() % 4 == 1;
  std::string executed_error;
  if (executed) {
    int ignored = 0;
    executed_error = RoundTrip(pair, ignored, TCompAction::caExecuteSync);
  }
  std::printf("roundtrip-hostile seed=%u hostile=%d executed=%s result=%s\n", GetParam(), hostile,
              executed ? "yes" : "no", !executed_error.empty() ? "failed" : "ok");
  EXPECT_EQ(executed_error, "") << "seed " << GetParam() << " through the execute step\nsource:\n"
                                << ClientFile(pair.Source) << "\ntarget:\n"
                                << ClientFile(pair.Target);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MariaDBGeneratedRoundTrip, ::testing::ValuesIn(Seeds()),
                         [](const ::testing::TestParamInfo<uint32_t>& Info) {
                           return "seed" + std::to_string(Info.param);
                         });

// The fixed seeds the test command runs hold pairs of every layout and edit the scripts once
// missed, each in two pairs at least.
TEST(MariaDBSchemaGenerator, TheFixedSeedsHoldEveryLayoutTheScriptsOnceMissed) {
  std::map<std::string, int> pairs;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    const TGenPair pair = GeneratedSchemas(seed);
    std::set<std::string> held = pair.Base.Features();
    for (const std::string& feature : pair.Edited.Features())
      held.insert(feature);
    const bool order_kept = pair.Options == TPairOptions::poPreserveColumnOrder;
    for (const std::string& edit : pair.Edits)
      held.insert(order_kept && (edit == "reorder" || edit == "retype across kinds") ? edit + ", order kept" : edit);
    for (const std::string& feature : held)
      ++pairs[feature];
  }
  for (const char* feature :
       {"no primary key", "auto-increment by a unique key", "auto-increment by a plain key",
        "dangling foreign key", "MyISAM", "hyphenated table name", "mixed-case table name",
        "trigger with a sql_mode", "routine with a sql_mode", "sql_mode", "reorder, order kept",
        "retype across kinds", "nullability", "auto-increment key", "composite foreign key",
        "named key index", "server-named key index", "key index kind", "key index renamed",
        "key index dropped", "key index added", "key index columns", "foreign key changed",
        "foreign key dropped and added", "foreign key added", "index kind", "index renamed",
        "foreign key in the primary key", "hostile table name"})
    EXPECT_GE(pairs[feature], 2) << feature;
}

// The generator is deterministic: a seed gives the same pair every time.
TEST(MariaDBSchemaGenerator, ASeedGivesTheSamePairEveryTime) {
  for (uint32_t seed : {1u, 2u, 77u}) {
    const TPair a = GeneratedPair(seed), b = GeneratedPair(seed);
    EXPECT_EQ(a.Source, b.Source);
    EXPECT_EQ(a.Target, b.Target);
  }
  EXPECT_NE(GeneratedPair(1).Source, GeneratedPair(2).Source);
}

} // namespace
} // namespace orv::test
