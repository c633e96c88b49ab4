#pragma once
// TRecordedConnection: a connection that answers from fixture entries and keeps every statement.

#include "db/db_connection.h"
#include "db/fixture_file.h"

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace orv::db {

ORV_ENUM(TRecordedKind, rkQuery, rkExec, rkTransaction)

/// A statement the recorded connection was sent.
struct TRecordedStatement {
  TRecordedKind Kind = TRecordedKind::rkQuery;
  std::string Sql;
  std::vector<TDbValue> Params;
  bool operator==(const TRecordedStatement&) const = default;
};

ORV_ENUM(TUnknownCommandRule,
         /// A statement without rows that no entry matches fails like an unknown query.
         ucRaise,
         /// It succeeds with -1 rows affected (for tests that only look at what was sent).
         ucAccept)

/// Serves rows from fixture entries keyed by statement (white space normalised) and parameters.
/// When several entries match, each is served once in file order, and the last one again after
/// that. An unmatched statement raises EDbError naming it. Open() takes the options "fixture"
/// (a file to load), "dialect" (the provider whose quoting rules to use, default PostgreSQL)
/// and "server_version" (the version text to report).
class TRecordedConnection final : public TDbConnection {
public:
  TRecordedConnection();
  ~TRecordedConnection() override;

  void Open(const TDbConnectParams& Params) override;
  void Close() noexcept override { FOpen = false; }
  bool Connected() const override { return FOpen; }
  std::string ServerVersionText() const override { return FOpen ? FVersion : std::string(); }
  std::unique_ptr<TDbQuery> CreateQuery() override;

  void StartTransaction() override;
  void Commit() override;
  void Rollback() override;
  bool InTransaction() const override { return FInTransaction; }
  void SetAutoCommit(bool AutoCommit) override { FAutoCommit = AutoCommit; }
  void Cancel() override {}

  /// Adds the entries of a fixture file; throws EDbError when it cannot be read.
  void LoadFixture(const std::filesystem::path& Path);
  void AddEntries(std::vector<TFixtureEntry> Entries);
  void SetDialectOf(TDbProvider Provider);
  void SetUnknownCommandRule(TUnknownCommandRule Rule) { FUnknownCommands = Rule; }

  /// Every statement sent since Open() or ClearStatements(), in order.
  /// Open() with this database raises EDbError with Message, as a server does for a database
  /// it cannot open; an empty name refuses none.
  void RefuseDatabase(std::string Database, std::string Message) {
    FRefusedDatabase = std::move(Database);
    FRefusal = std::move(Message);
  }
  /// The database of the last Open().
  const std::string& OpenedDatabase() const { return FOpenedDatabase; }
  const std::vector<TRecordedStatement>& Statements() const { return FStatements; }
  void ClearStatements() { FStatements.clear(); }

  // For its queries: records a statement and finds its entry. Throws EDbError for an unknown
  // statement or an entry that holds an error. nullptr for an accepted unknown command.
  const TFixtureEntry* Answer(TRecordedKind Kind, const std::string& Sql,
                              const std::vector<TDbValue>& Params);

private:
  struct TSlot {
    TFixtureEntry Entry;
    std::string Key;
    int Uses = 0;
  };
  void RecordTransaction(const char* Sql);

  // A deque: entries handed to open queries stay where they are when more are added.
  std::deque<TSlot> FSlots;
  std::vector<TRecordedStatement> FStatements;
  std::string FOrigin = "in memory";
  std::string FVersion = "recorded";
  TUnknownCommandRule FUnknownCommands = TUnknownCommandRule::ucRaise;
  std::string FRefusedDatabase, FRefusal, FOpenedDatabase;
  bool FOpen = false;
  bool FInTransaction = false;
};

} // namespace orv::db
