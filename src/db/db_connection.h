#pragma once
// TDbConnection: one open session with a database server, whichever driver serves it.

#include "db/connect_params.h"
#include "db/db_error.h"
#include "db/db_query.h"
#include "db/db_value.h"
#include "db/dialect_traits.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace orv::db {

/// The leading numbers of a server's version.
struct TServerVersion {
  int Major = 0;
  int Minor = 0;
  bool operator==(const TServerVersion&) const = default;
};

/// The first "major.minor" in a version text ("PostgreSQL 15.4", "10.11.6-MariaDB",
/// "16.00.4095"); a lone number gives minor 0; {0, 0} when the text holds no number.
TServerVersion ParseServerVersion(std::string_view Text);

/// A session with a server. Used by one thread at a time, except Cancel(), which any thread may
/// call while another runs a statement. Queries it creates must be destroyed before it.
///
/// Transactions: with AutoCommit() on (the default) every statement commits by itself unless
/// StartTransaction() opened a transaction; with it off, the first statement opens one, which
/// lasts until Commit() or Rollback().
class TDbConnection {
public:
  virtual ~TDbConnection();
  TDbConnection(const TDbConnection&) = delete;
  TDbConnection& operator=(const TDbConnection&) = delete;

  /// Logs in; closes an open session first. Throws EDbError naming the server (never the
  /// password) when the server cannot be reached or refuses the login.
  virtual void Open(const TDbConnectParams& Params) = 0;
  /// Ends the session; nothing happens when it is not open. Never throws.
  virtual void Close() noexcept = 0;
  /// Whether the session is open and was not found lost.
  virtual bool Connected() const = 0;

  /// The server's version text as it reports it; empty when not connected.
  virtual std::string ServerVersionText() const = 0;
  /// The server's major and minor version; {0, 0} when not connected.
  virtual TServerVersion ServerVersion() const { return ParseServerVersion(ServerVersionText()); }
  /// "host:port" (or the data source) for messages.
  const std::string& ServerName() const { return FServerName; }

  /// A new query on this connection.
  virtual std::unique_ptr<TDbQuery> CreateQuery() = 0;
  /// Runs a statement without rows through a new query; returns the rows it changed, or -1.
  std::int64_t ExecSQL(const std::string& Sql, std::vector<TDbValue> Params = {});

  /// Runs a COPY ... TO STDOUT statement (text format) and hands each row's line, without its
  /// line end, to Line. False, running nothing, when the driver has no such stream. Throws
  /// EDbError when the statement fails; an exception from Line stops the stream and is passed on.
  bool CopyOut(const std::string& Sql, const std::function<void(std::string_view Line)>& Line) {
    return CopyOutLines(Sql, [&Line](TCopyLine& Row) { Line(Row.Text); });
  }
  /// One row's line of a COPY stream, without its line end. A long line, which the driver hands
  /// over in pieces, is gathered in Owner (nil for a line that came whole): the receiver may
  /// take its storage, so that the line is held once.
  struct TCopyLine {
    std::string_view Text;
    std::string* Owner = nullptr;
  };
  /// CopyOut, each row's line handed over as a TCopyLine.
  virtual bool CopyOutLines(const std::string& Sql, const std::function<void(TCopyLine& Line)>& Line) {
    (void)Sql;
    (void)Line;
    return false;
  }

  virtual void StartTransaction() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  virtual bool InTransaction() const = 0;
  virtual void SetAutoCommit(bool AutoCommit) = 0;
  bool AutoCommit() const { return FAutoCommit; }

  const TDialectTraits& Dialect() const { return *FDialect; }
  /// Name as an identifier of this connection's dialect, the closing quote doubled inside.
  std::string QuoteIdentifier(std::string_view Name) const;
  /// Value as a string literal, escaped by the driver's own function where it has one.
  /// Throws EDbError when the driver needs an open connection for that and has none.
  virtual std::string QuoteLiteral(std::string_view Value) const;

  /// Asks the server to stop the statement that is running now; that statement then fails with
  /// EDbError and the connection stays usable. Safe from any thread; nothing happens when no
  /// statement runs.
  virtual void Cancel() = 0;
  void BreakExec() { Cancel(); }

  /// Messages the server sent besides results (notices, prints) since the last call.
  std::vector<std::string> TakeNotices();

  // For queries: the line a streaming result holds. Claiming it for a query (or nullptr for a
  // statement without rows) detaches the query that held it; Release frees it.
  void ClaimLine(TDbQuery* Query);
  void ReleaseLine(TDbQuery* Query) noexcept;

protected:
  explicit TDbConnection(const TDialectTraits& Dialect) : FDialect(&Dialect) {}

  void SetDialect(const TDialectTraits& Dialect) { FDialect = &Dialect; }
  /// The name shown in messages; a password typed inside a URI never becomes part of it.
  void SetServerName(std::string Name) { FServerName = HideSecret(std::move(Name), {}); }
  void AddNotice(std::string Text);
  /// Abandons the result that holds the line; drivers call it before they close the session.
  void DropLine() noexcept;
  /// Throws EDbError "not connected to <server>" unless Connected().
  void CheckConnected() const;

  bool FAutoCommit = true;
  /// Whether statements share one line to the server, so that a streaming result must be read
  /// aside before another statement runs. Drivers that hold their rows in memory clear it.
  bool FSingleLine = true;

private:
  const TDialectTraits* FDialect;
  std::string FServerName;
  TDbQuery* FLineHolder = nullptr;
  std::mutex FNoticeLock;
  std::vector<std::string> FNotices;
};

} // namespace orv::db
