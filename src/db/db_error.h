#pragma once
// EDbError, the one exception type of the database access layer.

#include <stdexcept>
#include <string>

namespace orv::db {

/// What went wrong, so that callers can tell a lost connection or a cancel from a bad statement.
struct TDbErrorInfo {
  /// The server's or driver's own message, without our context.
  std::string Message{};
  /// SQLSTATE (five characters) when the server gave one, else empty.
  std::string SqlState{};
  /// The server's native error number (MySQL errno, ODBC native error), 0 when none.
  int Code = 0;
  /// The connection is gone; it must be opened again before further use.
  bool ConnectionLost = false;
  /// The statement ran past the command time-out and the client gave up on it (the connection
  /// goes with it where the driver cannot stop a statement otherwise).
  bool TimedOut = false;
  /// Host (and port) or data source the error came from.
  std::string Server{};
  /// The statement, already cut to a length fit for a message; empty for connection errors.
  std::string Statement{};
  /// The database a failed connect asked for, as the client library resolved it.
  std::string Database{};
};

/// A failed connect, statement or conversion. what() reads
/// `<message> (SQLSTATE xxxxx, code n) [server] in: <statement>`, never a password.
class EDbError : public std::runtime_error {
public:
  explicit EDbError(TDbErrorInfo Info);
  /// A failure of our own making (bad call, conversion) with no server detail.
  explicit EDbError(const std::string& Message);

  const TDbErrorInfo& Info() const { return FInfo; }
  const std::string& Message() const { return FInfo.Message; }
  const std::string& SqlState() const { return FInfo.SqlState; }
  int Code() const { return FInfo.Code; }
  bool ConnectionLost() const { return FInfo.ConnectionLost; }
  bool TimedOut() const { return FInfo.TimedOut; }
  const std::string& Statement() const { return FInfo.Statement; }

private:
  TDbErrorInfo FInfo;
};

/// A statement cut for messages: its first 200 characters (whole UTF-8 sequences), then "...".
std::string TruncateStatement(const std::string& Sql);

/// The text to show for a failure: a database error's own message (without the server and
/// statement EDbError::what() adds), else what().
std::string ErrorMessageOf(const std::exception& Error);

/// Text with every occurrence of Secret, and the password of any "scheme://user:password@"
/// in it, replaced by "***".
std::string HideSecret(std::string Text, const std::string& Secret);

} // namespace orv::db
