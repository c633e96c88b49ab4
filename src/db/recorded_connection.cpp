#include "db/recorded_connection.h"

#include <fmt/format.h>

namespace orv::db {
namespace {

class TRecordedQuery final : public TDbQuery {
public:
  explicit TRecordedQuery(TRecordedConnection& Connection)
      : TDbQuery(Connection), FRecorded(Connection) {}
  ~TRecordedQuery() override { Close(); }

protected:
  void DoOpen() override {
    FEntry = FRecorded.Answer(TRecordedKind::rkQuery, SQL(), Params());
    FNextRow = 0;
    if (FEntry != nullptr)
      FFields = FEntry->Columns;
  }
  bool DoFetch(TDbRow& Row) override {
    if (FEntry == nullptr || FNextRow >= FEntry->Rows.size())
      return false;
    Row = FEntry->Rows[FNextRow++];
    return true;
  }
  void DoClose() noexcept override { FEntry = nullptr; }
  std::int64_t DoExecSQL() override {
    const TFixtureEntry* entry = FRecorded.Answer(TRecordedKind::rkExec, SQL(), Params());
    return entry == nullptr ? -1 : entry->RowsAffected;
  }

private:
  TRecordedConnection& FRecorded;
  const TFixtureEntry* FEntry = nullptr;
  std::size_t FNextRow = 0;
};

std::string KeyOf(const std::string& Sql) { return NormalizeStatement(Sql); }

} // namespace

TRecordedConnection::TRecordedConnection()
    : TDbConnection(DialectTraits(TDbProvider::dpPostgres)) {
  // Rows live in memory; nothing has to be read aside for another statement.
  FSingleLine = false;
  SetServerName("recorded");
}

TRecordedConnection::~TRecordedConnection() = default;

void TRecordedConnection::Open(const TDbConnectParams& Params) {
  if (const std::optional<std::string> dialect = Params.Option("dialect")) {
    const std::optional<TDbProvider> provider = ProviderOfName(*dialect);
    if (!provider || *provider == TDbProvider::dpRecorded)
      throw EDbError(fmt::format("recorded connection: unknown dialect \"{}\"", *dialect));
    SetDialectOf(*provider);
  }
  if (const std::optional<std::string> fixture = Params.Option("fixture"))
    LoadFixture(*fixture);
  if (const std::optional<std::string> version = Params.Option("server_version"))
    FVersion = *version;
  FOpenedDatabase = Params.Database;
  if (!FRefusedDatabase.empty() && Params.Database == FRefusedDatabase)
    throw EDbError(FRefusal);
  FStatements.clear();
  FOpen = true;
}

std::unique_ptr<TDbQuery> TRecordedConnection::CreateQuery() {
  return std::make_unique<TRecordedQuery>(*this);
}

void TRecordedConnection::LoadFixture(const std::filesystem::path& Path) {
  AddEntries(LoadFixtureFile(Path));
  FOrigin = Path.filename().string();
  SetServerName("recorded " + FOrigin);
}

void TRecordedConnection::AddEntries(std::vector<TFixtureEntry> Entries) {
  for (TFixtureEntry& entry : Entries) {
    std::string key = KeyOf(entry.Sql);
    FSlots.push_back(TSlot{std::move(entry), std::move(key), 0});
  }
}

void TRecordedConnection::SetDialectOf(TDbProvider Provider) { SetDialect(DialectTraits(Provider)); }

const TFixtureEntry* TRecordedConnection::Answer(TRecordedKind Kind, const std::string& Sql,
                                                 const std::vector<TDbValue>& Params) {
  FStatements.push_back(TRecordedStatement{Kind, Sql, Params});
  const std::string key = KeyOf(Sql);
  TSlot* chosen = nullptr;
  for (TSlot& slot : FSlots) {
    if (slot.Key != key || slot.Entry.Params != Params)
      continue;
    chosen = &slot;
    if (slot.Uses == 0)
      break;
  }
  if (chosen == nullptr) {
    if (Kind == TRecordedKind::rkExec && FUnknownCommands == TUnknownCommandRule::ucAccept)
      return nullptr;
    throw EDbError(TDbErrorInfo{
        .Message = fmt::format("statement not in fixture {} (parameters {})", FOrigin,
                               DescribeParams(Params)),
        .Server = ServerName(),
        .Statement = TruncateStatement(Sql)});
  }
  ++chosen->Uses;
  if (chosen->Entry.Error) {
    TDbErrorInfo info = *chosen->Entry.Error;
    info.Server = ServerName();
    info.Statement = TruncateStatement(Sql);
    if (info.ConnectionLost)
      FOpen = false;
    throw EDbError(std::move(info));
  }
  return &chosen->Entry;
}

void TRecordedConnection::RecordTransaction(const char* Sql) {
  CheckConnected();
  FStatements.push_back(TRecordedStatement{TRecordedKind::rkTransaction, Sql, {}});
}

void TRecordedConnection::StartTransaction() {
  RecordTransaction("START TRANSACTION");
  FInTransaction = true;
}

void TRecordedConnection::Commit() {
  RecordTransaction("COMMIT");
  FInTransaction = false;
}

void TRecordedConnection::Rollback() {
  RecordTransaction("ROLLBACK");
  FInTransaction = false;
}

} // namespace orv::db
