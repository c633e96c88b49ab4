#pragma once
// Logins for the test servers, unique object names and memory readings for the db tests.

#include "db/connect_params.h"
#include "db/db_connection.h"
#include "support/test_servers.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orv::test {

db::TDbConnectParams PostgresParams(const TTestServer& Server);
db::TDbConnectParams MariaDBParams(const TTestServer& Server);

/// An open connection to the server, or a test failure.
std::unique_ptr<db::TDbConnection> OpenPostgres(const TTestServer& Server);
std::unique_ptr<db::TDbConnection> OpenMariaDB(const TTestServer& Server);

/// A MariaDB session of the test's own on Database (another client beside the one under test).
std::unique_ptr<db::TDbConnection> MariaDBSession(const TTestServer& Server, const std::string& Database);

/// Session takes the locks of the rows Sql selects FOR UPDATE, in a transaction it keeps open
/// until the test rolls it back or closes the session.
void HoldRows(db::TDbConnection& Session, const std::string& Sql);

/// A new session on Database that holds the rows Sql selects FOR UPDATE.
std::unique_ptr<db::TDbConnection> MariaDBRowHolder(const TTestServer& Server, const std::string& Database,
                                                    const std::string& Sql);

/// A query on Connection with Sql and Params, opened; a driver error throws.
std::unique_ptr<db::TDbQuery> OpenQuery(db::TDbConnection& Connection, const std::string& Sql,
                                        std::vector<db::TDbValue> Params = {});

/// Prefix + process id + a counter: unique among the tests that run in parallel.
std::string UniqueName(std::string_view Prefix);

/// The process's peak resident memory so far, in KiB (VmHWM).
std::size_t PeakResidentKiB();

/// How far the peak rose above Before (an earlier PeakResidentKiB), in KiB. The kernel folds
/// the current size into the peak only now and then, so a later reading can come out a page
/// lower: that counts as no rise, never as a difference wrapped round to 2^64.
std::size_t PeakGrowthKiB(std::size_t Before);

/// Whether AddressSanitizer runs: its quarantine keeps freed memory resident, so peak memory
/// says nothing about streaming, and every loop runs several times slower.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

/// A PostgreSQL schema of its own for one test, dropped with everything in it at the end.
class TScratchSchema {
public:
  explicit TScratchSchema(db::TDbConnection& Connection);
  ~TScratchSchema();
  const std::string& Name() const { return FName; }
  /// The schema-qualified, quoted name of Object.
  std::string Qualified(std::string_view Object) const;

private:
  db::TDbConnection& FConnection;
  std::string FName;
};

/// A MariaDB table name of its own for one test, dropped at the end.
class TScratchTable {
public:
  TScratchTable(db::TDbConnection& Connection, std::string_view Prefix);
  ~TScratchTable();
  const std::string& Name() const { return FName; }
  std::string Quoted() const { return FConnection.QuoteIdentifier(FName); }

private:
  db::TDbConnection& FConnection;
  std::string FName;
};

} // namespace orv::test
