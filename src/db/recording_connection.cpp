#include "db/recording_connection.h"

#include "core/diagnostics.h"
#include "platform/safe_file.h"

#include <optional>

namespace orv::db {
namespace {

class TRecordingQuery final : public TDbQuery {
public:
  TRecordingQuery(TRecordingConnection& Connection, std::unique_ptr<TDbQuery> Inner)
      : TDbQuery(Connection), FRecording(Connection), FInner(std::move(Inner)) {}
  ~TRecordingQuery() override { Close(); }

protected:
  void DoOpen() override {
    PassStatement();
    FPending = TFixtureEntry{.Sql = SQL(), .Params = Params()};
    try {
      FInner->SetZeroDatesAsText(ZeroDatesAsText());
      FInner->Open();
    } catch (const EDbError& error) {
      FPending->Error = error.Info();
      FPending->Error->Server.clear();
      FPending->Error->Statement.clear();
      Commit();
      throw;
    }
    FFields = FInner->FieldDefs();
    FPending->Columns = FFields;
    FFirst = true;
  }

  bool DoFetch(TDbRow& Row) override {
    // The inner query stands on its first row after Open, and on the next one after Next.
    if (!FFirst && !FInner->Next())
      return false;
    FFirst = false;
    if (FInner->Eof())
      return false;
    Row = FInner->CurrentRow();
    if (FPending)
      FPending->Rows.push_back(Row);
    return true;
  }

  void DoClose() noexcept override {
    FInner->Close();
    Commit();
  }

  std::int64_t DoExecSQL() override {
    PassStatement();
    TFixtureEntry entry{.Sql = SQL(), .Params = Params()};
    try {
      entry.RowsAffected = FInner->ExecSQL();
    } catch (const EDbError& error) {
      entry.Error = error.Info();
      entry.Error->Server.clear();
      entry.Error->Statement.clear();
      FRecording.AddEntry(std::move(entry));
      throw;
    }
    FRecording.AddEntry(std::move(entry));
    return FInner->RowsAffected();
  }

private:
  void PassStatement() {
    FInner->SetSQL(SQL());
    FInner->ClearParams();
    for (const TDbValue& value : Params())
      FInner->AddParam(value);
  }
  void Commit() noexcept {
    if (!FPending)
      return;
    try {
      FRecording.AddEntry(std::move(*FPending));
    } catch (const std::exception&) {
      // Commit runs from destructors (noexcept): a recording that cannot grow (no memory)
      // loses this entry only, and says so in the diagnostics.
      AddCaughtDiagnostic("db", "A recorded statement was lost");
    }
    FPending.reset();
  }

  TRecordingConnection& FRecording;
  std::unique_ptr<TDbQuery> FInner;
  std::optional<TFixtureEntry> FPending;
  bool FFirst = false;
};

} // namespace

TRecordingConnection::TRecordingConnection(std::unique_ptr<TDbConnection> Inner)
    : TDbConnection(Inner->Dialect()), FInner(std::move(Inner)) {
  // The inner connection reads results aside itself when it must.
  FSingleLine = false;
  SetServerName(FInner->ServerName());
}

TRecordingConnection::~TRecordingConnection() = default;

void TRecordingConnection::Open(const TDbConnectParams& Params) {
  FInner->Open(Params);
  SetDialect(FInner->Dialect());
  SetServerName(FInner->ServerName());
}

std::unique_ptr<TDbQuery> TRecordingConnection::CreateQuery() {
  return std::make_unique<TRecordingQuery>(*this, FInner->CreateQuery());
}

void TRecordingConnection::SetAutoCommit(bool AutoCommit) {
  FInner->SetAutoCommit(AutoCommit);
  FAutoCommit = AutoCommit;
}

void TRecordingConnection::WriteFixture(const std::filesystem::path& Path) const {
  platform::WriteFileAtomic(Path, FixtureToJson(FEntries));
}

} // namespace orv::db
