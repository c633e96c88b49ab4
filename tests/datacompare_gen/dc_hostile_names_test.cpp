// Tables named to break out of a data script's comment and progress lines: each name holds a
// line-breaking character (LF, CR, CR LF, VT, FF, NEL, LINE and PARAGRAPH SEPARATOR) followed by
// the client's shell command "\! touch pw" (or not: the program's own runner reads no client
// commands), then "DROP TABLE IF EXISTS canary;", then "--".
// Source and target both hold these tables, with rows to delete, update and insert, and an equal
// table canary. The data script orvmain saves is applied with the plain client from a folder of
// the test's own, and run by the program's own Execute Synchronize Script step: either way only
// the script's own statements run (canary keeps its row, no file "pw" appears) and the target's
// rows come out as the source's.

#include "dc_gen_support.h"

#include "support/hostile_names.h"
#include "support/shell_text.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace orv::test::dcgen {
namespace {

namespace fs = std::filesystem;

/// The short relative path the hostile names' shell command would create.
constexpr const char* kMarker = "pw";

/// Which names the tables have.
enum class TNames {
  nmClient, // for each line break a name with the shell command and the SQL after it, and one
            // with the SQL alone
  nmSql,    // the SQL alone: the program's own runner reads no client commands, and one would
            // stop it with a syntax error before the SQL after it ran
};

std::vector<std::string> HostileTables(TNames Names) {
  std::vector<std::string> names;
  int n = 0;
  for (const hostile::TBreak& b : hostile::LineBreaks()) {
    if (Names == TNames::nmClient)
      names.push_back(hostile::InjectingName("t" + std::to_string(++n), b.Text, kMarker));
    names.push_back(hostile::InjectingName("t" + std::to_string(++n), b.Text, ""));
  }
  return names;
}

/// One server's client and dialect, and the pair of databases the test makes on it.
class THostilePair {
public:
  THostilePair(TTestServer Server, std::string Tag, TNames Names) : FServer(std::move(Server)), FNames(Names) {
    const std::string tag = "orv_hn_" + std::to_string(::getpid()) + "_" + Tag;
    FSourceDb = tag + "_s";
    FTargetDb = tag + "_t";
    FFolder = fs::temp_directory_path() / tag;
    fs::remove_all(FFolder);
    fs::create_directories(FFolder / "client");
  }
  virtual ~THostilePair() {
    std::error_code ignored;
    fs::remove_all(FFolder, ignored);
  }

  /// Both databases made: the hostile tables, source rows 1 a, 2 b, 3 c and target rows 1 x,
  /// 2 y, 4 d (one delete, two updates, one insert each), and canary equal on both sides.
  void Prepare() {
    for (const bool source : {true, false}) {
      std::string sql = CreateCanary() + "INSERT INTO canary VALUES (1);\n";
      for (const std::string& name : HostileTables(FNames))
        sql += CreateTable(name) + "INSERT INTO " + QuoteName(name) + " VALUES " +
               (source ? "(1, 'a'), (2, 'b'), (3, 'c')" : "(1, 'x'), (2, 'y'), (4, 'd')") + ";\n";
      const std::string failure = Load(source ? FSourceDb : FTargetDb, sql);
      ASSERT_EQ(failure, "");
    }
  }

  std::string Project(TDcStep Step) {
    return SaveDataProject(FFolder, "HostileNames", ConnectionType(), FServer, FSourceDb, FTargetDb,
                           ScriptFile(), TDcOptions::doAllCompared, Step);
  }
  int Orvmain(const std::string& Project) { return RunOrvmain(FFolder / "orv", FServer, Project); }
  std::string OrvmainErrors() const { return ReadText(FFolder / "orv" / "stderr.txt"); }
  fs::path ScriptFile() const { return FFolder / "data.sql"; }

  /// The saved script applied with the plain client, run from the folder "client"; its exit
  /// status, with what it wrote in Output.
  int ApplyScript(std::string& Output) {
    return Shell("cd " + ShellQuoted((FFolder / "client").string()) + " && " + ApplyLine(FTargetDb, ScriptFile()),
                 Output);
  }

  /// What ran beyond the script's own statements: canary gone or changed, the marker file
  /// made; empty when nothing did.
  std::string Intrusions() {
    std::string faults, output;
    if (Query(FTargetDb, "SELECT COUNT(*) FROM canary WHERE id = 1", output) != 0 || Trim(output) != "1")
      faults += "the table canary lost its row or is gone: " + output + "\n";
    for (const fs::path& where : {FFolder / "client", fs::current_path(), FFolder / "orv"})
      if (fs::exists(where / kMarker))
        faults += "a shell command of a table's name created " + (where / kMarker).string() + "\n";
    return faults;
  }

  /// Where the target's rows differ from the source's, one line a table; empty when none do.
  std::string RowDifferences() {
    std::string faults;
    for (const std::string& name : HostileTables(FNames)) {
      std::string source, target;
      const std::string query = RowsQuery(name);
      if (Query(FSourceDb, query, source) != 0 || Query(FTargetDb, query, target) != 0)
        faults += "the rows of " + Visible(name) + " cannot be read: " + source + target + "\n";
      else if (Trim(source) != Trim(target))
        faults += Visible(name) + ": target " + Trim(target) + ", source " + Trim(source) + "\n";
    }
    return faults;
  }

  static std::string Visible(const std::string& Name) {
    std::string out;
    for (const unsigned char c : Name)
      out += c < 0x20 || c >= 0x7F ? HexMark(c) : std::string(1, static_cast<char>(c));
    return out;
  }

protected:
  virtual const char* ConnectionType() const = 0;
  virtual std::string QuoteName(const std::string& Name) const = 0;
  virtual std::string CreateCanary() const = 0;
  virtual std::string CreateTable(const std::string& Name) const = 0;
  virtual std::string RowsQuery(const std::string& Name) const = 0;
  virtual std::string Load(const std::string& Database, const std::string& SQL) = 0;
  virtual int Query(const std::string& Database, const std::string& SQL, std::string& Output) = 0;
  virtual std::string ApplyLine(const std::string& Database, const fs::path& File) const = 0;

  static std::string Trim(std::string Text) {
    while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r' || Text.back() == ' '))
      Text.pop_back();
    return Text;
  }
  static std::string HexMark(unsigned char C) {
    static const char digits[] = "0123456789ABCDEF";
    return std::string("<") + digits[C >> 4] + digits[C & 15] + ">";
  }

  TTestServer FServer;
  TNames FNames;
  std::string FSourceDb, FTargetDb;
  fs::path FFolder;
};

class TPgHostilePair : public THostilePair {
public:
  using THostilePair::THostilePair;
  ~TPgHostilePair() override {
    std::string output;
    for (const std::string& db : {FSourceDb, FTargetDb})
      Query(FServer.Database, "DROP DATABASE IF EXISTS " + db + " WITH (FORCE)", output);
  }

protected:
  const char* ConnectionType() const override { return "TPGConnection"; }
  std::string QuoteName(const std::string& Name) const override {
    std::string out = "\"";
    for (const char c : Name)
      out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
  }
  std::string CreateCanary() const override { return "CREATE TABLE canary (id int PRIMARY KEY);\n"; }
  std::string CreateTable(const std::string& Name) const override {
    return "CREATE TABLE " + QuoteName(Name) + " (id int PRIMARY KEY, v varchar(20));\n";
  }
  std::string RowsQuery(const std::string& Name) const override {
    return "SELECT string_agg(id || '=' || v, ',' ORDER BY id) FROM " + QuoteName(Name);
  }
  std::string Psql(const std::string& Database) const {
    return "PGPASSWORD=" + ShellQuoted(FServer.Password) + " psql -X -q -v ON_ERROR_STOP=1 -h " +
           ShellQuoted(FServer.Host) + " -p " + std::to_string(FServer.Port) + " -U " + ShellQuoted(FServer.User) +
           " -d " + ShellQuoted(Database);
  }
  int Query(const std::string& Database, const std::string& SQL, std::string& Output) override {
    const fs::path file = FFolder / "query.sql";
    WriteText(file, SQL + ";\n");
    return Shell(Psql(Database) + " -At -f " + ShellQuoted(file.string()), Output);
  }
  std::string Load(const std::string& Database, const std::string& SQL) override {
    std::string output;
    Query(FServer.Database, "DROP DATABASE IF EXISTS " + Database + " WITH (FORCE)", output);
    if (Query(FServer.Database, "CREATE DATABASE " + Database + " TEMPLATE template0", output) != 0)
      return "create database " + Database + ": " + output;
    const fs::path file = FFolder / (Database + ".sql");
    WriteText(file, SQL);
    return Shell(Psql(Database) + " -f " + ShellQuoted(file.string()), output) == 0 ? std::string() : output;
  }
  std::string ApplyLine(const std::string& Database, const fs::path& File) const override {
    return Psql(Database) + " -f " + ShellQuoted(File.string());
  }
};

class TMariaDBHostilePair : public THostilePair {
public:
  using THostilePair::THostilePair;
  ~TMariaDBHostilePair() override {
    std::string output;
    for (const std::string& db : {FSourceDb, FTargetDb})
      Query("", "DROP DATABASE IF EXISTS " + db, output);
  }

protected:
  const char* ConnectionType() const override { return "TMySQLConnection"; }
  std::string QuoteName(const std::string& Name) const override {
    std::string out = "`";
    for (const char c : Name)
      out += c == '`' ? std::string("``") : std::string(1, c);
    return out + "`";
  }
  std::string CreateCanary() const override { return "CREATE TABLE canary (id INT PRIMARY KEY);\n"; }
  std::string CreateTable(const std::string& Name) const override {
    return "CREATE TABLE " + QuoteName(Name) + " (id INT PRIMARY KEY, v VARCHAR(20));\n";
  }
  std::string RowsQuery(const std::string& Name) const override {
    return "SELECT GROUP_CONCAT(CONCAT(id, '=', v) ORDER BY id SEPARATOR ',') FROM " + QuoteName(Name);
  }
  std::string Client(const std::string& Database) const {
    return "MYSQL_PWD=" + ShellQuoted(FServer.Password) + " mariadb --no-defaults --protocol=TCP -h " +
           ShellQuoted(FServer.Host) + " -P " + std::to_string(FServer.Port) + " -u " + ShellQuoted(FServer.User) +
           (Database.empty() ? std::string() : " -D " + ShellQuoted(Database));
  }
  int Query(const std::string& Database, const std::string& SQL, std::string& Output) override {
    const fs::path file = FFolder / "query.sql";
    WriteText(file, "SET NAMES utf8mb4;\n" + SQL + ";\n");
    return Shell(Client(Database) + " -N -B <" + ShellQuoted(file.string()), Output);
  }
  std::string Load(const std::string& Database, const std::string& SQL) override {
    std::string output;
    if (Query("", "DROP DATABASE IF EXISTS " + Database + "; CREATE DATABASE " + Database +
                      " CHARACTER SET utf8mb4 COLLATE utf8mb4_bin",
              output) != 0)
      return "create database " + Database + ": " + output;
    const fs::path file = FFolder / (Database + ".sql");
    WriteText(file, "SET NAMES utf8mb4;\n" + SQL);
    return Shell(Client(Database) + " <" + ShellQuoted(file.string()), output) == 0 ? std::string() : output;
  }
  std::string ApplyLine(const std::string& Database, const fs::path& File) const override {
    return Client(Database) + " <" + ShellQuoted(File.string());
  }
};

/// The script saved and applied with the plain client: it runs to its end and nothing but its
/// own statements.
void ScriptAppliedWithTheClient(THostilePair& Pair) {
  ASSERT_NO_FATAL_FAILURE(Pair.Prepare());
  const std::string project = Pair.Project(TDcStep::dsSave);
  ASSERT_FALSE(project.empty());
  ASSERT_EQ(Pair.Orvmain(project), 5) << Pair.OrvmainErrors();
  const std::string script = ReadText(Pair.ScriptFile());
  std::string output;
  const int status = Pair.ApplyScript(output);
  EXPECT_EQ(Pair.Intrusions(), "") << "script:\n" << script;
  EXPECT_EQ(status, 0) << output << "\nscript:\n" << script;
  EXPECT_EQ(Pair.RowDifferences(), "") << "script:\n" << script;
}

/// The script run by the program's own execute step: nothing but its own statements run, and
/// the target comes out as the source.
void ScriptRunByTheExecuteStep(THostilePair& Pair) {
  ASSERT_NO_FATAL_FAILURE(Pair.Prepare());
  const std::string project = Pair.Project(TDcStep::dsExecute);
  ASSERT_FALSE(project.empty());
  const int status = Pair.Orvmain(project);
  EXPECT_EQ(Pair.Intrusions(), "") << Pair.OrvmainErrors();
  EXPECT_EQ(status, 5) << Pair.OrvmainErrors();
  EXPECT_EQ(Pair.RowDifferences(), "") << Pair.OrvmainErrors();
}

TEST(DataScriptHostileNames, PostgresScriptAppliedWithPsqlRunsOnlyItsOwnStatements) {
  ORV_REQUIRE_POSTGRES(server);
  TPgHostilePair pair(server, "pgc", TNames::nmClient);
  ScriptAppliedWithTheClient(pair);
}

TEST(DataScriptHostileNames, PostgresExecuteStepRunsOnlyTheScriptsOwnStatements) {
  ORV_REQUIRE_POSTGRES(server);
  TPgHostilePair pair(server, "pgx", TNames::nmSql);
  ScriptRunByTheExecuteStep(pair);
}

TEST(DataScriptHostileNames, MariaDBScriptAppliedWithTheClientRunsOnlyItsOwnStatements) {
  ORV_REQUIRE_MARIADB(server);
  TMariaDBHostilePair pair(server, "myc", TNames::nmClient);
  ScriptAppliedWithTheClient(pair);
}

TEST(DataScriptHostileNames, MariaDBExecuteStepRunsOnlyTheScriptsOwnStatements) {
  ORV_REQUIRE_MARIADB(server);
  TMariaDBHostilePair pair(server, "myx", TNames::nmSql);
  ScriptRunByTheExecuteStep(pair);
}

} // namespace
} // namespace orv::test::dcgen
