#pragma once
// TRecordingConnection: passes statements on to a real connection and keeps them, with their
// answers, as fixture entries for the recorded driver.

#include "db/db_connection.h"
#include "db/fixture_file.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace orv::db {

/// Wraps Inner: every query and command goes to it unchanged, and each statement becomes a
/// fixture entry with the rows the caller read (not the rows left unread) or the error it
/// raised. WriteFixture() saves them; nothing is written by itself.
class TRecordingConnection final : public TDbConnection {
public:
  explicit TRecordingConnection(std::unique_ptr<TDbConnection> Inner);
  ~TRecordingConnection() override;

  void Open(const TDbConnectParams& Params) override;
  void Close() noexcept override { FInner->Close(); }
  bool Connected() const override { return FInner->Connected(); }
  std::string ServerVersionText() const override { return FInner->ServerVersionText(); }
  TServerVersion ServerVersion() const override { return FInner->ServerVersion(); }
  std::unique_ptr<TDbQuery> CreateQuery() override;

  void StartTransaction() override { FInner->StartTransaction(); }
  void Commit() override { FInner->Commit(); }
  void Rollback() override { FInner->Rollback(); }
  bool InTransaction() const override { return FInner->InTransaction(); }
  void SetAutoCommit(bool AutoCommit) override;
  std::string QuoteLiteral(std::string_view Value) const override {
    return FInner->QuoteLiteral(Value);
  }
  void Cancel() override { FInner->Cancel(); }

  TDbConnection& Inner() { return *FInner; }
  /// The entries recorded so far, in the order the statements finished.
  const std::vector<TFixtureEntry>& Entries() const { return FEntries; }
  /// Writes the entries as a fixture file, replacing it whole or not at all.
  void WriteFixture(const std::filesystem::path& Path) const;

  // For its queries.
  void AddEntry(TFixtureEntry Entry) { FEntries.push_back(std::move(Entry)); }

private:
  std::unique_ptr<TDbConnection> FInner;
  std::vector<TFixtureEntry> FEntries;
};

} // namespace orv::db
