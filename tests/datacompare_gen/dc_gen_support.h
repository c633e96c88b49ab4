#pragma once
// What the generated data round trips of both servers share: the seeded random source, the
// model of generated tables and their rows, the mutator that edits a copy's rows (keys
// included), the row check that proves a target equal to its source by the test's own reads,
// the data compare project run through orvmain, and the run of many seeds on threads with a
// summary line and a reproduction kept for each failing pair.

#include "support/test_servers.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace orv::test::dcgen {

/// The same seed gives the same tables and rows on every machine: std::mt19937_64's sequence
/// is fixed by the standard, and every draw goes through it.
class TDcRandom {
public:
  explicit TDcRandom(uint64_t Seed) : FEngine(Seed * 0x9E3779B97F4A7C15ull + 17), FHostile(Seed ^ 0xA0761D6478BD642Full) {}
  uint64_t Next() { return FEngine(); }
  /// A number in [0, N); 0 when N is 0 or less.
  int Below(int N) { return N <= 0 ? 0 : static_cast<int>(FEngine() % static_cast<uint64_t>(N)); }
  bool Chance(int Percent) { return Below(100) < Percent; }
  template <class T> const T& Pick(const std::vector<T>& List) {
    return List[static_cast<size_t>(Below(static_cast<int>(List.size())))];
  }
  /// The draws of the hostile parts of names, a sequence of their own: a seed's tables and rows
  /// are what they were before them.
  uint64_t HostileNext() { return FHostile(); }

private:
  std::mt19937_64 FEngine;
  std::mt19937_64 FHostile;
};

/// Where a hostile part of a name begins: after it a control or line-breaking character, then
/// the client's shell command "\! touch " + kHostileMarker or "DROP TABLE canary;", then the same
/// character and "--": what would run if a script wrote the name outside its quotes.
constexpr char kHostileMark = '~';
/// The file a hostile part's shell command would create, relative to the client's folder.
constexpr const char* kHostileMarker = "pw";
/// Name without its hostile part (the whole name when it has none).
inline std::string WithoutHostilePart(const std::string& Name) { return Name.substr(0, Name.find(kHostileMark)); }
/// Name, now and then (FHostile) with a hostile part when it is short enough for the names made
/// of it; never with CR LF where NoCrLf (the mariadb client drops its CR, inside quotes too).
std::string WithHostilePart(TDcRandom& R, std::string Name, bool NoCrLf);

/// One stored value as the generator writes it: its SQL literal, or nullopt for NULL.
using TCell = std::optional<std::string>;

/// How a table's rows are told apart.
enum class TKeyKind {
  kkPrimary,        // a primary key of one column
  kkComposite,      // a primary key of two or three columns
  kkUniqueNullable, // no primary key; a unique key over nullable columns, NULL in several rows
  kkGenerated,      // the key is a generated column
  kkNone,           // no key at all
};
const char* KeyKindName(TKeyKind Kind);

struct TDcColumn {
  std::string Name;
  /// The type as CREATE TABLE writes it.
  std::string Type;
  /// The generator's value family ("int4", "text", "float8", ...): what values it draws.
  std::string Family;
  bool NotNull = false;
  /// The expression of a generated column, whose value the server computes; empty otherwise.
  std::string Generated;
  /// Generated in the original only: the edited copy holds the column plainly, with values of
  /// its own (see OneSideGenerated).
  bool OneSide = false;
  /// serial, identity or AUTO_INCREMENT: values are written explicitly all the same.
  bool Counter = false;
  /// The rest of the column's definition (DEFAULT, COLLATE, ON UPDATE ...).
  std::string Extra;
  /// Left out of the comparison under the factory options (the time-stamp types).
  bool Ignored = false;
  /// A character column, compared ignoring letter case under the factory options.
  bool CaseBlind = false;
  /// The table (its Key) whose integer key this column references (a foreign key); empty for
  /// none.
  std::string References;
  /// The largest number of characters (or bytes) a value may have; 0 for no limit.
  int MaxLength = 0;
  /// MariaDB: INVISIBLE (left out of SELECT *; every statement names it).
  bool Invisible = false;
};

struct TDcTable {
  std::string Schema, Name;
  std::vector<TDcColumn> Columns;
  TKeyKind Key = TKeyKind::kkNone;
  /// The columns that identify a row, as the check pairs rows (the primary or unique key).
  std::vector<std::string> KeyColumns;
  /// A unique key whose NULLs are equal to each other (PostgreSQL's NULLS NOT DISTINCT).
  bool NullsNotDistinct = false;
  /// One cell per column; a generated column's cell is not written.
  std::vector<std::vector<TCell>> Rows;
  /// The next number KeyValue draws a key from: keys are never reused.
  int64_t NextKey = 1;
  /// A trigger that refuses every change: a script must hold it while it runs.
  bool Trigger = false;
  /// The trigger is disabled on the target (it must stay so).
  bool TriggerDisabled = false;
  /// Indexes beyond the key: each the columns it covers, with "unique" first for a unique one
  /// (PostgreSQL: the column, then at times its storage clause).
  std::vector<std::vector<std::string>> Indexes;
  /// PostgreSQL: the storage clause of the primary or unique key (" WITH (...)"), or empty.
  std::string KeyStorage;
  /// Unique indexes no row key may stand on (PostgreSQL): over lower(Column) when Lower, else
  /// over Column for the rows whose boolean column Where is true.
  struct TUniqueIndex {
    std::string Column, Where;
    bool Lower = false;
  };
  std::vector<TUniqueIndex> UniqueIndexes;
  /// PostgreSQL: partitioned "RANGE" or "LIST" over PartitionColumn (an integer key column),
  /// with a default partition when DefaultPartition; empty for a table that is not.
  std::string PartitionBy, PartitionColumn;
  bool DefaultPartition = false;
  /// PostgreSQL: the table ("schema.name") this one INHERITS from, whose columns are the first
  /// InheritedColumns of Columns; empty for none.
  std::string Inherits;
  int InheritedColumns = 0;
  /// MariaDB WITH SYSTEM VERSIONING: "implicit" (the server's hidden period columns), "named"
  /// (period columns of its own), "hidden" (named and INVISIBLE), "partitioned" (its history in
  /// a partition of its own); empty for none. The period columns are not in Columns: they are
  /// the server's, never compared.
  std::string Versioning;

  /// "schema.name", what References names.
  std::string QualifiedName() const;
  int ColumnIndex(const std::string& Column) const;
  bool IsKeyColumn(const std::string& Column) const;
};

struct TDcModel {
  std::vector<TDcTable> Tables;
  /// The table of Key ("schema.name"), or nullptr.
  TDcTable* Find(const std::string& Key);
};

/// The server's side of the values: what a column of a family holds.
class TDcValues {
public:
  virtual ~TDcValues() = default;
  /// A value of the column's family: NULL (when the column allows it), an edge value of its
  /// type or an ordinary one.
  virtual TCell Value(TDcRandom& R, const TDcColumn& Column) const = 0;
  /// A key value that no other key of the family's N-th draw shares: distinct N give distinct
  /// values to the server's equality.
  virtual TCell KeyValue(TDcRandom& R, const TDcColumn& Column, int64_t N) const = 0;
  /// A value close to Old: another letter case, one unit in the last place, another scale or
  /// time zone, one byte changed; Old itself when the family has no such neighbour.
  virtual TCell Near(TDcRandom& R, const TDcColumn& Column, const TCell& Old) const = 0;
};

/// Edits the rows of a copy as applications do: rows deleted and inserted, values changed
/// (to near values too) and keys changed; the references between tables are kept valid.
/// Returns a short account of the edits.
std::string MutateRows(TDcModel& Model, TDcRandom& R, const TDcValues& Values);

/// A new row of the table: a fresh key, values of each column's family (references made valid
/// later by RepairReferences).
std::vector<TCell> NewRow(TDcTable& Table, TDcRandom& R, const TDcValues& Values);

/// Drops each row that collides with an earlier one in a unique index no key stands on, as
/// the server would refuse it: rows of other tables may reference only the rows it keeps.
void DropCollidingRows(TDcModel& Model);

/// Makes every reference cell point at a key its parent holds (NULL, another key, or the row
/// goes when the column takes no NULL).
void RepairReferences(TDcModel& Model, TDcRandom& R);

/// The edited copy's columns generated in the original only made plain, with values of their
/// own in every row: the source computes what the target holds plainly, or the other way round.
void OneSideGenerated(TDcModel& Copy, TDcRandom& R, const TDcValues& Values);

/// A row as the test's own query reads it back: each column's text (nullopt for NULL) and its
/// text as the options compare it (an ignored column's is a constant, a case-blind one's
/// lower-cased).
struct TReadRow {
  std::vector<std::optional<std::string>> Raw;
  std::vector<std::string> Seen;
};
using TReadRows = std::vector<TReadRow>;

/// Whether After, the target's rows after the script, are what Source's rows and the options
/// allow given Before, the target's rows before it: under the factory options a kept row may
/// keep its own value of a column the options do not compare (a time stamp, another letter
/// case), every other value is the source's, and an inserted row carries every source value.
/// Empty when it holds; else each fault, one line each.
std::string CheckRows(const TDcTable& Table, const TReadRows& Source, const TReadRows& Before,
                      const TReadRows& After);

/// Whether a table orvmain left out kept its rows: Before and After the same multiset. Empty
/// when it did, else the fault.
std::string CheckUntouched(const TDcTable& Table, const TReadRows& Before, const TReadRows& After);

/// The tables orvmain's standard error names as left out of the comparison, each with its
/// reason: "... The table/view <name> was not compared: <reason>".
std::map<std::string, std::string> LeftOutTables(const std::string& Errors);

/// Whether a script holds a statement that changes rows.
bool ChangesRows(const std::string& Script);

/// Parses the lines "<table index>|<hex or N>,...|<hex or N or I>,..." of a row query.
std::map<int, TReadRows> ParseReadLines(const std::string& Output, std::string& Error);

/// The bytes a hexadecimal text stands for.
std::string FromHex(const std::string& Hex);

/// A shell line's exit status (-1 when it did not exit), standard output and error in Output.
int Shell(const std::string& Command, std::string& Output);
std::string ReadText(const std::filesystem::path& File);
void WriteText(const std::filesystem::path& File, const std::string& Text);

/// Which comparison options a pair runs with.
enum class TDcOptions {
  doFactory,     // as a new project has them: time stamps not compared, letter case ignored
  doAllCompared, // every column compared, letter case counts
};

/// What the project's On Completion step does with the data script.
enum class TDcStep {
  dsSave,    // saves it to the script file
  dsExecute, // runs it against the target through the program's own script runner
};

/// Saves a data compare project of Server's databases SourceDb and TargetDb (ConnectionType
/// "TPGConnection" or "TMySQLConnection") whose On Completion step saves the data script to
/// ScriptFile (or, with dsExecute, runs it); its file, or empty when it cannot be saved.
std::string SaveDataProject(const std::filesystem::path& Folder, const std::string& Name,
                            const std::string& ConnectionType, const TTestServer& Server,
                            const std::string& SourceDb, const std::string& TargetDb,
                            const std::filesystem::path& ScriptFile, TDcOptions Options,
                            TDcStep Step = TDcStep::dsSave);

/// One side of a data compare project: its connection class, server and database.
struct TProjectSide {
  std::string ConnectionType;
  TTestServer Server;
  std::string Database;
};

/// The same for sides of two kinds of server (a MariaDB source, a PostgreSQL target).
std::string SaveDataProject(const std::filesystem::path& Folder, const std::string& Name, const TProjectSide& Source,
                            const TProjectSide& Target, const std::filesystem::path& ScriptFile, TDcOptions Options,
                            TDcStep Step = TDcStep::dsSave);

/// Runs `orvmain /Q:2 Project` with a home of its own under Home, no display, the passwords in
/// the environment; its exit status, with standard output and error in Home/"stdout.txt" and
/// "stderr.txt".
int RunOrvmain(const std::filesystem::path& Home, const TTestServer& Server, const std::string& Project);
/// The same with a server of each side's own.
int RunOrvmain(const std::filesystem::path& Home, const TTestServer& Source, const TTestServer& Target,
               const std::string& Project);

/// The same, started with Args before the project (such as "/R") and not waited for; its
/// process id.
int StartOrvmain(const std::filesystem::path& Home, const TTestServer& Server, const std::string& Project,
                 const std::vector<std::string>& Args);
/// The exit status of a started orvmain (128 + the signal that ended it); WaitFor: whether to
/// wait, else -1 while it runs.
int OrvmainStatus(int Process, bool WaitFor);

/// The logs orvmain wrote under Home.
std::string OrvmainLogs(const std::filesystem::path& Home);

/// What one pair did.
struct TPairResult {
  uint64_t Seed = 0;
  /// The hostile parts in the pair's SQL, and whether the execute step ran the pair as well.
  int Hostile = 0;
  bool Executed = false;
  std::string Variant, Edits;
  int Tables = 0, Rows = 0, Statements = 0;
  /// No script: orvmain found no differences.
  bool NoScript = false;
  /// The tables orvmain named as left out, each with its reason.
  std::vector<std::string> LeftOut;
  /// A deployment broken on purpose: stopped by a statement the target refuses, or by a
  /// signal while a statement waited (the statements the plain client and orvmain /R ran).
  int Refused = 0, Cut = 0;
  /// The plain client's runs of a script stopped after a statement picked at random, and those
  /// among them stopped after the script's COMMIT.
  int Stopped = 0, StoppedCommitted = 0;
  /// The triggers such runs of the plain client left guarded, and the statements of another
  /// session that showed every trigger firing as before.
  int Guarded = 0, Probed = 0;
  std::string Failure;
  std::string SourceSQL, TargetSQL, Script;
};

/// One worker's pair of databases on a test server, and the round trip of a generated pair
/// through them: load both sides, run the data compare project through orvmain, apply its
/// script with the plain client, read the target again and run once more. The server's kind
/// says how its client loads, reads and applies.
class TPairRunner {
public:
  TPairRunner(TTestServer Server, int Worker);
  virtual ~TPairRunner();
  TPairRunner(const TPairRunner&) = delete;
  TPairRunner& operator=(const TPairRunner&) = delete;

  /// The round trip of Source to Target: empty Failure when the target came out right. Mode
  /// is how the client applies the script (the kind's own: an sql_mode, a time zone); Variant
  /// names it in the result.
  /// Both sides hold the table canary alike, which a name's smuggled SQL would drop; the
  /// client runs in a folder where a file its shell command made would land. With AlsoExecute
  /// the pair is loaded again and the program's own execute step runs its script.
  TPairResult RunPair(const TDcModel& Source, const TDcModel& Target, TDcOptions Options, const std::string& Mode,
                      const std::string& Variant, bool AlsoExecute = false);

protected:
  /// Query on Database through the plain client, one row a line in Output; its exit status.
  virtual int Sql(const std::string& Database, const std::string& Query, std::string& Output) const = 0;
  /// File through the plain client as a user applies a script, in Mode.
  virtual int File(const std::string& Database, const std::filesystem::path& File, std::string& Output,
                   const std::string& Mode) const = 0;
  /// Database made afresh with SQL loaded; the failure, or empty.
  virtual std::string Load(const std::string& Database, const std::string& SQL) = 0;
  virtual std::string Render(const TDcModel& Model) const = 0;
  /// One line a row of every table, as ParseReadLines reads them.
  virtual std::string RowQuery(const TDcModel& Model, TDcOptions Options) const = 0;
  /// The target's tables as a script must leave them.
  virtual std::string StructureQuery(const TDcModel& Model) const = 0;
  virtual bool SameStructure(const std::string& Before, const std::string& After) const = 0;
  /// A line for every counter behind its column's highest value; empty when no column counts.
  virtual std::string CounterQuery(const TDcModel& Model) const = 0;
  /// The connection class of the project, the client's name and what its counters are.
  virtual const char* ConnectionType() const = 0;
  virtual const char* ClientName() const = 0;
  virtual const char* StructureWords() const = 0;
  virtual const char* CounterWords() const = 0;

  /// Where the client runs the scripts it applies.
  std::filesystem::path ClientFolder() const { return FFolder / "client"; }

  TTestServer FServer;
  std::string FSourceDb, FTargetDb;
  std::filesystem::path FFolder;

private:
  /// What ran beyond the script's own statements: canary gone or changed, the shell command's
  /// file made; empty when nothing did.
  std::string Intrusions();
  /// The pair loaded again, its script run by the execute step, then orvmain once more: the
  /// failure, or empty.
  std::string ExecuteStepRun(const TPairResult& Result, TDcOptions Options);
};

/// The end of a client's output, where its error is.
std::string Tail(const std::string& Output);

/// One pair of a seed on a worker's own databases; Worker numbers the databases apart.
using TPairRun = std::function<TPairResult(uint64_t Seed, int Worker)>;

/// Runs the pairs of Seeds, ORV_DATACOMPARE_JOBS at once (default 4), each failure a test
/// failure of its own, and prints a summary line beginning with Title: pairs, tables, rows,
/// statements and the time. Each failing pair is kept under ORV_DATACOMPARE_KEEP_DIR (when
/// set) in a folder "<Server>-seed-<n>" as source.sql, target.sql, script.sql and error.txt.
void RunSeeds(const std::string& Server, const std::vector<uint64_t>& Seeds, const std::string& Title,
              const TPairRun& Run);

/// The seeds the environment chooses: ORV_DATACOMPARE_SEED_FROM (default 1) and
/// ORV_DATACOMPARE_SEEDS (default Fixed, the set the test command runs).
std::vector<uint64_t> EnvironmentSeeds(uint64_t Fixed, uint64_t& From);

/// Splits a script into statements the way the plain clients see them: the count of lines
/// ending in ";".
int CountStatements(const std::string& Script);

} // namespace orv::test::dcgen
