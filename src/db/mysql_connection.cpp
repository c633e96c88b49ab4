#include "db/mysql_connection.h"

#include "db/client_defaults.h"
#include "db/db_error.h"
#include "db/sql_placeholders.h"
#include "db/value_text.h"

#include "core/diagnostics.h"

#include <fmt/format.h>
#include <mysql.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace orv::db {
namespace {

using TMyHandle = std::unique_ptr<MYSQL, decltype(&mysql_close)>;

// Client errors and server errors after which the session is gone.
constexpr unsigned kLostConnectionCodes[] = {2002, 2003, 2006, 2013, 2055, 1927, 4031};
constexpr unsigned kQueryInterrupted = 1317;
constexpr unsigned kBinaryCharset = 63;

bool IsLostConnectionCode(unsigned Code) {
  for (const unsigned lost : kLostConnectionCodes)
    if (lost == Code)
      return true;
  return false;
}

using enum TFieldType;

// Field types of the text protocol: as signed, as unsigned, and as binary (charset 63) columns.
struct TMyTypeRow {
  enum_field_types Type;
  TFieldType Signed;
  TFieldType Unsigned;
  TFieldType Binary;
};
constexpr TMyTypeRow kMyTypes[] = {
    {MYSQL_TYPE_TINY, ftShortint, ftByte, ftShortint},
    {MYSQL_TYPE_SHORT, ftSmallint, ftWord, ftSmallint},
    {MYSQL_TYPE_INT24, ftInteger, ftInteger, ftInteger},
    {MYSQL_TYPE_LONG, ftInteger, ftLongWord, ftInteger},
    {MYSQL_TYPE_LONGLONG, ftLargeint, ftLargeUint, ftLargeint},
    {MYSQL_TYPE_FLOAT, ftFloat, ftFloat, ftFloat},
    {MYSQL_TYPE_DOUBLE, ftFloat, ftFloat, ftFloat},
    {MYSQL_TYPE_DECIMAL, ftFloat, ftFloat, ftFloat},
    {MYSQL_TYPE_NEWDECIMAL, ftFloat, ftFloat, ftFloat},
    {MYSQL_TYPE_YEAR, ftSmallint, ftSmallint, ftSmallint},
    {MYSQL_TYPE_DATE, ftDate, ftDate, ftDate},
    {MYSQL_TYPE_NEWDATE, ftDate, ftDate, ftDate},
    {MYSQL_TYPE_TIME, ftTime, ftTime, ftTime},
    {MYSQL_TYPE_DATETIME, ftDateTime, ftDateTime, ftDateTime},
    {MYSQL_TYPE_TIMESTAMP, ftDateTime, ftDateTime, ftDateTime},
    {MYSQL_TYPE_BIT, ftLargeint, ftLargeint, ftLargeint},
    {MYSQL_TYPE_VARCHAR, ftString, ftString, ftVarBytes},
    {MYSQL_TYPE_VAR_STRING, ftString, ftString, ftVarBytes},
    {MYSQL_TYPE_STRING, ftFixedChar, ftFixedChar, ftBytes},
    {MYSQL_TYPE_ENUM, ftString, ftString, ftString},
    {MYSQL_TYPE_SET, ftString, ftString, ftString},
    {MYSQL_TYPE_TINY_BLOB, ftMemo, ftMemo, ftBlob},
    {MYSQL_TYPE_MEDIUM_BLOB, ftMemo, ftMemo, ftBlob},
    {MYSQL_TYPE_LONG_BLOB, ftMemo, ftMemo, ftBlob},
    {MYSQL_TYPE_BLOB, ftMemo, ftMemo, ftBlob},
    {MYSQL_TYPE_JSON, ftMemo, ftMemo, ftMemo},
    {MYSQL_TYPE_GEOMETRY, ftBlob, ftBlob, ftBlob},
};

bool IsDateType(enum_field_types Type) {
  return Type == MYSQL_TYPE_DATE || Type == MYSQL_TYPE_NEWDATE || Type == MYSQL_TYPE_DATETIME ||
         Type == MYSQL_TYPE_TIMESTAMP;
}

TFieldDef DescribeField(const MYSQL_FIELD& Field) {
  TFieldDef def;
  def.Name.assign(Field.name, Field.name_length);
  def.NativeType = fmt::format("{}", static_cast<int>(Field.type));
  def.DataType = ftString;
  const bool is_binary = Field.charsetnr == kBinaryCharset;
  for (const TMyTypeRow& row : kMyTypes)
    if (row.Type == Field.type)
      // Numbers carry the binary character set too; only text types have a binary twin.
      def.DataType = is_binary && row.Binary != row.Signed ? row.Binary
                     : Field.flags & UNSIGNED_FLAG         ? row.Unsigned
                                                           : row.Signed;
  if (Field.type == MYSQL_TYPE_STRING && (Field.flags & (ENUM_FLAG | SET_FLAG)))
    def.DataType = ftString;
  // TINYINT(1) is how MySQL spells BOOLEAN.
  if (Field.type == MYSQL_TYPE_TINY && Field.length == 1)
    def.DataType = ftBoolean;
  if (Field.type == MYSQL_TYPE_DECIMAL || Field.type == MYSQL_TYPE_NEWDECIMAL) {
    def.Scale = static_cast<int>(Field.decimals);
    // The display length counts the sign and, with a scale, the decimal point.
    const int length = static_cast<int>(Field.length);
    def.Precision = length - (Field.decimals > 0 ? 1 : 0) - ((Field.flags & UNSIGNED_FLAG) ? 0 : 1);
  } else if (def.DataType == ftString || def.DataType == ftFixedChar || def.DataType == ftMemo) {
    const MARIADB_CHARSET_INFO* charset = mariadb_get_charset_by_nr(Field.charsetnr);
    const unsigned width = charset != nullptr && charset->char_maxlen > 0 ? charset->char_maxlen : 1;
    def.Size = def.DataType == ftMemo ? 0 : static_cast<int>(Field.length / width);
  } else if (def.DataType == ftBytes || def.DataType == ftVarBytes) {
    def.Size = static_cast<int>(Field.length);
  }
  return def;
}

// A BIT value arrives as big-endian bytes; it reads as its number.
std::string BitValueText(const char* Bytes, unsigned long Length) {
  std::uint64_t value = 0;
  for (unsigned long i = 0; i < Length; ++i)
    value = (value << 8) | static_cast<unsigned char>(Bytes[i]);
  return fmt::format("{}", value);
}

// The "statement_timeout" option in seconds; 0 when unset or not a positive number.
unsigned StatementTimeout(const TDbConnectParams& Params) {
  const std::optional<std::string> text = Params.Option("statement_timeout");
  if (!text)
    return 0;
  try {
    const long value = std::stol(*text);
    return value > 0 ? static_cast<unsigned>(std::min<long>(value, 86400 * 7)) : 0;
  } catch (const std::exception&) {
    AddDiagnostic("db", fmt::format("The connection option statement_timeout \"{}\" is not a number of seconds; "
                                    "no statement timeout is set",
                                    *text));
    return 0;
  }
}

// ER_LOCK_WAIT_TIMEOUT, for row and metadata locks alike.
constexpr unsigned kLockWaitTimeout = 1205;

// Seconds the client waits for an answer beyond the lock waits the server ends itself.
constexpr unsigned kLockWaitMarginSeconds = 2;

// The session's lock waits (row locks and metadata locks alike) at the statement time-out.
std::string LockWaitCommand(const TDbConnectParams& Params) {
  const unsigned seconds = StatementTimeout(Params);
  return fmt::format("SET SESSION innodb_lock_wait_timeout = {0}, SESSION lock_wait_timeout = {0}", seconds);
}

// The session's id as the server knows it. mysql_thread_id() gives only its low 32 bits, and a
// KILL with those could reach another session on a server that has counted past them. 0 when
// the server does not answer.
std::uint64_t SessionId(MYSQL* Handle) {
  const std::string sql = "SELECT CONNECTION_ID()";
  std::uint64_t id = 0;
  if (mysql_real_query(Handle, sql.data(), sql.size()) == 0) {
    if (MYSQL_RES* result = mysql_store_result(Handle)) {
      if (MYSQL_ROW row = mysql_fetch_row(result); row && row[0])
        id = std::strtoull(row[0], nullptr, 10);
      mysql_free_result(result);
    }
  }
  return id;
}

// Seconds since the server behind Handle started; -1 when it does not say.
long long ServerUptime(MYSQL* Handle) {
  const std::string sql = "SHOW GLOBAL STATUS LIKE 'Uptime'";
  long long uptime = -1;
  if (mysql_real_query(Handle, sql.data(), sql.size()) == 0) {
    if (MYSQL_RES* result = mysql_store_result(Handle)) {
      if (MYSQL_ROW row = mysql_fetch_row(result); row && mysql_num_fields(result) > 1 && row[1])
        uptime = std::strtoll(row[1], nullptr, 10);
      mysql_free_result(result);
    }
  }
  return uptime;
}

void InitLibraryOnce() {
  // mysql_init would do this too, but not safely from two threads at once.
  static std::once_flag once;
  std::call_once(once, [] { mysql_library_init(0, nullptr, nullptr); });
}

class TMyConnection;

class TMyQuery final : public TDbQuery {
public:
  explicit TMyQuery(TMyConnection& Connection);
  ~TMyQuery() override { Close(); }

protected:
  void DoOpen() override;
  bool DoFetch(TDbRow& Row) override;
  bool DoFetchView(TDbRowView& Cells, TDbRow& Scratch) override;
  void DoClose() noexcept override;
  std::int64_t DoExecSQL() override;

private:
  TMyConnection& FMy;
  MYSQL_RES* FResult = nullptr;
  bool FSent = false;
  // Zero dates read as their text rather than as null (the query's option when it was opened).
  bool FKeepZeroDates = false;
  std::vector<enum_field_types> FTypes;

  static constexpr std::size_t kAllColumns = static_cast<std::size_t>(-1);
  MYSQL_ROW FetchNext();
  /// Fills the cells of Row from the driver's row, every one or only column Only.
  void FillRow(MYSQL_ROW Values, const unsigned long* Lengths, TDbRow& Row, std::size_t Only = kAllColumns) const;
};

class TMyConnection final : public TDbConnection {
public:
  TMyConnection() : TDbConnection(DialectTraits(TDbProvider::dpMySQL)) {}
  ~TMyConnection() override { Close(); }

  void Open(const TDbConnectParams& Params) override;
  void Close() noexcept override;
  bool Connected() const override { return FConn != nullptr && !FLost; }
  std::string ServerVersionText() const override;
  TServerVersion ServerVersion() const override;
  std::unique_ptr<TDbQuery> CreateQuery() override { return std::make_unique<TMyQuery>(*this); }

  void StartTransaction() override { RunCommand("START TRANSACTION"); }
  void Commit() override { RunCommand("COMMIT"); }
  void Rollback() override { RunCommand("ROLLBACK"); }
  bool InTransaction() const override;
  void SetAutoCommit(bool AutoCommit) override;
  std::string QuoteLiteral(std::string_view Value) const override;
  void Cancel() override;

  MYSQL* Handle() const { return FConn.get(); }
  /// The statement with its placeholders replaced by escaped literals.
  std::string BindParams(const std::string& Sql, const std::vector<TDbValue>& Params) const;
  /// Sends a statement; throws on failure.
  void Send(const std::string& Sql, const std::string& ForMessage);
  [[noreturn]] void ThrowError(const std::string& Sql);
  /// Drops every further result of a multi-result statement. Throws when one of them failed.
  void DrainResults(const std::string& Sql);
  /// Ends the span in which Cancel() may interrupt the server; throws the interruption when a
  /// cancel came but the statement finished anyway (SLEEP() returns instead of failing).
  void EndStatement(const std::string& Sql, bool Throw);
  void RunCommand(const std::string& Sql);
  /// KILL QUERY for this session's statement, from a second session; best effort.
  void KillRunning() const noexcept;

private:
  TMyHandle Connect(const TDbConnectParams& Params, int TimeoutSeconds) const;

  TMyHandle FConn{nullptr, &mysql_close};
  TDbConnectParams FParams;
  std::uint64_t FThreadId = 0;
  /// When the session was opened.
  std::chrono::steady_clock::time_point FOpenedAt{};
  /// When the statement now running (or the last one) was sent.
  std::chrono::steady_clock::time_point FStatementStarted{};
  bool FLost = false;
  std::mutex FCancelLock;
  bool FRunning = false;
  bool FCancelled = false;
};

// ---- connection ----

TMyHandle TMyConnection::Connect(const TDbConnectParams& Params, int TimeoutSeconds) const {
  InitLibraryOnce();
  TMyHandle conn(mysql_init(nullptr), &mysql_close);
  if (!conn)
    throw EDbError(TDbErrorInfo{.Message = "out of memory", .Server = ServerName()});
  MYSQL* handle = conn.get();
  // The [client] group of the option files fills what the description leaves empty, as for the
  // mysql client; the host, port, user, password and database given here win over it.
  mysql_options(handle, MYSQL_READ_DEFAULT_GROUP, "client");
  const unsigned timeout = static_cast<unsigned>(std::max(TimeoutSeconds, 0));
  if (timeout > 0)
    mysql_options(handle, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
  const std::optional<std::string> socket = Params.Option("socket");
  // Users reach their servers over TCP; "localhost" would otherwise mean the local socket.
  const unsigned protocol = socket ? MYSQL_PROTOCOL_SOCKET : MYSQL_PROTOCOL_TCP;
  mysql_options(handle, MYSQL_OPT_PROTOCOL, &protocol);
  const std::string charset = Params.Option("charset").value_or("utf8mb4");
  mysql_options(handle, MYSQL_SET_CHARSET_NAME, charset.c_str());
  // A server must never be able to ask for one of our files.
  const unsigned no_local_infile = 0;
  mysql_options(handle, MYSQL_OPT_LOCAL_INFILE, &no_local_infile);
  const my_bool no_reconnect = 0;
  mysql_options(handle, MYSQL_OPT_RECONNECT, &no_reconnect);
  if (Params.Tls == TDbTlsMode::tmVerifyFull) {
    const my_bool on = 1;
    mysql_options(handle, MYSQL_OPT_SSL_ENFORCE, &on);
    mysql_options(handle, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on);
    // Without a CA file of its own the server is checked against the system's trusted roots.
    const std::string ca = Params.Option("sslrootcert").value_or(SystemTrustedRootsFile());
    mysql_options(handle, MYSQL_OPT_SSL_CA, ca.c_str());
    if (const std::optional<std::string> cert = Params.Option("sslcert"))
      mysql_options(handle, MYSQL_OPT_SSL_CERT, cert->c_str());
    if (const std::optional<std::string> key = Params.Option("sslkey"))
      mysql_options(handle, MYSQL_OPT_SSL_KEY, key->c_str());
    if (const std::optional<std::string> cipher = Params.Option("sslcipher"))
      mysql_options(handle, MYSQL_OPT_SSL_CIPHER, cipher->c_str());
  }
  // A statement whose server stays silent longer than this fails instead of hanging the load
  // or the script; the wait is per read, so a long result streamed row by row is not cut. A
  // lock wait ends on the server's side first, a little earlier, so that it is told as the
  // lock wait it was (and the session stays), not as a connection the client gave up on.
  const std::string lock_waits = LockWaitCommand(Params);
  if (const unsigned seconds = StatementTimeout(Params); seconds > 0) {
    const unsigned read_seconds = seconds + kLockWaitMarginSeconds;
    mysql_options(handle, MYSQL_OPT_READ_TIMEOUT, &read_seconds);
    mysql_options(handle, MYSQL_OPT_WRITE_TIMEOUT, &read_seconds);
    mysql_options(handle, MYSQL_INIT_COMMAND, lock_waits.c_str());
  }
  if (Params.Option("compress") == "1")
    mysql_options(handle, MYSQL_OPT_COMPRESS, nullptr);
  unsigned long flags = CLIENT_MULTI_RESULTS;
  if (Params.Option("multi_statements") == "1")
    flags |= CLIENT_MULTI_STATEMENTS;
  // An empty value goes as none, so that the option file (or the library's default) applies.
  auto or_none = [](const std::string& Value) { return Value.empty() ? nullptr : Value.c_str(); };
  if (!mysql_real_connect(handle, or_none(Params.Host), or_none(Params.User),
                          or_none(Params.Password), or_none(Params.Database),
                          static_cast<unsigned>(std::max(Params.Port, 0)),
                          socket ? socket->c_str() : nullptr, flags)) {
    // Where the connect went: what was given, else what the library used (its option files
    // and defaults), so that a failure names host, port and database.
    const std::string host = !Params.Host.empty() ? Params.Host
                             : handle->host       ? std::string(handle->host)
                                                  : std::string("localhost");
    const unsigned port = Params.Port > 0 ? static_cast<unsigned>(Params.Port) : handle->port;
    throw EDbError(TDbErrorInfo{.Message = HideSecret(mysql_error(handle), Params.Password),
                                .SqlState = mysql_sqlstate(handle),
                                .Code = static_cast<int>(mysql_errno(handle)),
                                .ConnectionLost = true,
                                .Server = HideSecret(port > 0 ? fmt::format("{}:{}", host, port)
                                                              : host + " (the client library's default port)",
                                                     Params.Password),
                                .Database = Params.Database});
  }
  // An option file may switch TLS off; TLS asked for is never given up silently.
  if (Params.Tls == TDbTlsMode::tmVerifyFull && !mysql_get_ssl_cipher(handle))
    throw EDbError(TDbErrorInfo{.Message = "the server did not agree to an encrypted connection",
                                .SqlState = "08001",
                                .ConnectionLost = true,
                                .Server = ServerName()});
  return conn;
}

void TMyConnection::Open(const TDbConnectParams& Params) {
  Close();
  SetServerName(fmt::format("{}:{}", Params.Host.empty() ? "localhost" : Params.Host,
                            Params.Port > 0 ? Params.Port : 3306));
  TMyHandle conn = Connect(Params, Params.ConnectTimeout);
  FThreadId = SessionId(conn.get());
  if (FThreadId == 0)
    throw EDbError(TDbErrorInfo{
        .Message = fmt::format("cannot read the session id: {}", mysql_error(conn.get())),
        .SqlState = mysql_sqlstate(conn.get()),
        .Code = static_cast<int>(mysql_errno(conn.get())),
        .ConnectionLost = true,
        .Server = ServerName()});
  FConn = std::move(conn);
  FOpenedAt = std::chrono::steady_clock::now();
  // Kept for the second session a cancel needs.
  FParams = Params;
  FLost = false;
  FAutoCommit = true;
}

void TMyConnection::Close() noexcept {
  DropLine();
  {
    std::lock_guard lock(FCancelLock);
    FRunning = false;
    FCancelled = false;
  }
  FConn.reset();
  FParams.Password.clear();
}

std::string TMyConnection::ServerVersionText() const {
  return FConn ? mysql_get_server_info(FConn.get()) : std::string();
}

TServerVersion TMyConnection::ServerVersion() const {
  if (!FConn)
    return {};
  const unsigned long number = mysql_get_server_version(FConn.get());
  return {static_cast<int>(number / 10000), static_cast<int>(number / 100 % 100)};
}

void TMyConnection::ThrowError(const std::string& Sql) {
  const unsigned code = mysql_errno(FConn.get());
  bool timed_out = false;
  std::string message = HideSecret(mysql_error(FConn.get()), FParams.Password);
  if (IsLostConnectionCode(code)) {
    FLost = true;
    // A statement that timed out on our side would otherwise run on (and commit) on the
    // server's; a second session stops it.
    if (const unsigned seconds = StatementTimeout(FParams); seconds > 0) {
      const auto waited = std::chrono::steady_clock::now() - FStatementStarted;
      timed_out = waited >= std::chrono::seconds(seconds + kLockWaitMarginSeconds);
      if (timed_out)
        message = fmt::format("the server did not answer within the command time-out of {} s ({})", seconds,
                              message);
      KillRunning();
    }
  }
  // A lock wait the session's time-out ended (row or metadata lock) says that it was one.
  if (code == kLockWaitTimeout && StatementTimeout(FParams) > 0)
    message = fmt::format("the statement waited longer than the command time-out of {} s for a lock another "
                          "session holds ({})",
                          StatementTimeout(FParams), message);
  EndStatement(Sql, /*Throw=*/false);
  throw EDbError(TDbErrorInfo{.Message = std::move(message),
                              .SqlState = mysql_sqlstate(FConn.get()),
                              .Code = static_cast<int>(code),
                              .ConnectionLost = FLost,
                              .TimedOut = timed_out,
                              .Server = ServerName(),
                              .Statement = TruncateStatement(Sql)});
}

void TMyConnection::Send(const std::string& Sql, const std::string& ForMessage) {
  {
    std::lock_guard lock(FCancelLock);
    FRunning = true;
    FCancelled = false;
  }
  FStatementStarted = std::chrono::steady_clock::now();
  if (mysql_real_query(FConn.get(), Sql.data(), Sql.size()) != 0)
    ThrowError(ForMessage);
}

void TMyConnection::EndStatement(const std::string& Sql, bool Throw) {
  bool cancelled = false;
  {
    std::lock_guard lock(FCancelLock);
    cancelled = FRunning && FCancelled;
    FRunning = false;
    FCancelled = false;
  }
  if (cancelled && Throw)
    throw EDbError(TDbErrorInfo{.Message = "Query execution was interrupted",
                                .SqlState = "70100",
                                .Code = static_cast<int>(kQueryInterrupted),
                                .Server = ServerName(),
                                .Statement = TruncateStatement(Sql)});
}

void TMyConnection::DrainResults(const std::string& Sql) {
  while (mysql_more_results(FConn.get())) {
    const int status = mysql_next_result(FConn.get());
    if (status > 0)
      ThrowError(Sql);
    if (status < 0)
      break;
    if (MYSQL_RES* result = mysql_use_result(FConn.get()))
      mysql_free_result(result);
  }
}

void TMyConnection::RunCommand(const std::string& Sql) {
  CheckConnected();
  ClaimLine(nullptr);
  Send(Sql, Sql);
  if (MYSQL_RES* result = mysql_use_result(FConn.get()))
    mysql_free_result(result);
  DrainResults(Sql);
  EndStatement(Sql, /*Throw=*/true);
}

bool TMyConnection::InTransaction() const {
  if (!FConn)
    return false;
  unsigned status = 0;
  mariadb_get_infov(FConn.get(), MARIADB_CONNECTION_SERVER_STATUS, &status);
  return (status & SERVER_STATUS_IN_TRANS) != 0;
}

void TMyConnection::SetAutoCommit(bool AutoCommit) {
  CheckConnected();
  ClaimLine(nullptr);
  if (mysql_autocommit(FConn.get(), AutoCommit ? 1 : 0) != 0)
    ThrowError(AutoCommit ? "SET autocommit=1" : "SET autocommit=0");
  FAutoCommit = AutoCommit;
}

std::string TMyConnection::QuoteLiteral(std::string_view Value) const {
  CheckConnected();
  // The library knows the connection's character set and whether the server's sql_mode lets
  // backslashes escape; it escapes accordingly.
  std::string buffer(Value.size() * 2 + 1, '\0');
  const unsigned long length =
      mysql_real_escape_string(FConn.get(), buffer.data(), Value.data(), Value.size());
  if (length == static_cast<unsigned long>(-1))
    throw EDbError(TDbErrorInfo{.Message = "text cannot be escaped in the connection's charset",
                                .Server = ServerName()});
  buffer.resize(length);
  return "'" + buffer + "'";
}

std::string TMyConnection::BindParams(const std::string& Sql,
                                      const std::vector<TDbValue>& Params) const {
  if (Params.empty())
    return Sql;
  TLexRules lex = Dialect().Lex;
  unsigned status = 0;
  mariadb_get_infov(FConn.get(), MARIADB_CONNECTION_SERVER_STATUS, &status);
  if (status & SERVER_STATUS_NO_BACKSLASH_ESCAPES)
    lex.BackslashInStrings = false;
  const std::vector<std::size_t> positions = FindPlaceholders(Sql, lex);
  if (positions.size() != Params.size())
    throw EDbError(TDbErrorInfo{
        .Message = fmt::format("the statement has {} placeholders but {} parameters were given",
                               positions.size(), Params.size()),
        .Statement = TruncateStatement(Sql)});
  std::string bound;
  std::size_t from = 0;
  for (std::size_t index = 0; index < positions.size(); ++index) {
    bound.append(Sql, from, positions[index] - from);
    const TDbValue& value = Params[index];
    switch (value.Kind()) {
    case TDbValueKind::vkNull:
      bound += "NULL";
      break;
    case TDbValueKind::vkBoolean:
      bound += value.AsBoolean() ? "TRUE" : "FALSE";
      break;
    case TDbValueKind::vkInteger:
      bound += value.ToText();
      break;
    case TDbValueKind::vkFloat:
      if (!std::isfinite(value.AsFloat()))
        throw EDbError(TDbErrorInfo{.Message = "MySQL has no literal for NaN or infinity",
                                    .Statement = TruncateStatement(Sql)});
      bound += value.ToText();
      break;
    case TDbValueKind::vkBytes:
      bound += "X'" + HexText(value.ToText()) + "'";
      break;
    case TDbValueKind::vkString:
    case TDbValueKind::vkDateTime:
      bound += QuoteLiteral(value.ToText());
      break;
    }
    from = positions[index] + 1;
  }
  bound.append(Sql, from);
  return bound;
}

void TMyConnection::KillRunning() const noexcept {
  try {
    const auto session_age = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::steady_clock::now() - FOpenedAt)
                                 .count();
    TMyHandle killer = Connect(FParams, 5);
    // A server that started after this session was opened is not the one that holds it (it
    // was restarted, or another took its address): the id may now be another session's.
    const long long uptime = ServerUptime(killer.get());
    if (uptime < 0 || uptime + 1 < session_age)
      return;
    const std::string kill = fmt::format("KILL QUERY {}", FThreadId);
    mysql_real_query(killer.get(), kill.data(), kill.size());
  } catch (const std::exception&) {
    // The second session could not be opened or asked (EDbError), and a cancel must not fail:
    // the statement runs to its end, and why is kept as a diagnostic.
    AddCaughtDiagnostic("db", "A MySQL statement could not be cancelled through a second session");
  }
}

void TMyConnection::Cancel() {
  // Holding the lock keeps the statement from ending meanwhile, so the KILL cannot reach a
  // statement that starts after it.
  std::lock_guard lock(FCancelLock);
  if (!FRunning || FCancelled)
    return;
  FCancelled = true;
  // Without a second session the statement runs to its end; it still reports the cancel.
  KillRunning();
}

// ---- query ----

TMyQuery::TMyQuery(TMyConnection& Connection) : TDbQuery(Connection), FMy(Connection) {}

void TMyQuery::DoOpen() {
  const std::string sql = FMy.BindParams(SQL(), Params());
  FKeepZeroDates = ZeroDatesAsText();
  FSent = true;
  FMy.Send(sql, SQL());
  FResult = mysql_use_result(FMy.Handle());
  if (FResult == nullptr) {
    if (mysql_errno(FMy.Handle()) != 0)
      FMy.ThrowError(SQL());
    return;
  }
  const unsigned count = mysql_num_fields(FResult);
  const MYSQL_FIELD* fields = mysql_fetch_fields(FResult);
  for (unsigned i = 0; i < count; ++i) {
    FFields.push_back(DescribeField(fields[i]));
    FTypes.push_back(fields[i].type);
  }
}

bool TMyQuery::DoFetch(TDbRow& Row) {
  MYSQL_ROW values = FetchNext();
  if (values == nullptr)
    return false;
  const unsigned long* lengths = mysql_fetch_lengths(FResult);
  FillRow(values, lengths, Row);
  return true;
}

/// The next row of the result, or nullptr at its end (the result then finished); throws for a
/// failed read.
MYSQL_ROW TMyQuery::FetchNext() {
  if (FResult == nullptr)
    return nullptr;
  MYSQL_ROW values = mysql_fetch_row(FResult);
  if (values == nullptr) {
    if (mysql_errno(FMy.Handle()) != 0)
      FMy.ThrowError(SQL());
    mysql_free_result(FResult);
    FResult = nullptr;
    FMy.DrainResults(SQL());
    FMy.EndStatement(SQL(), /*Throw=*/true);
  }
  return values;
}

bool TMyQuery::DoFetchView(TDbRowView& Cells, TDbRow& Scratch) {
  MYSQL_ROW values = FetchNext();
  if (values == nullptr)
    return false;
  const unsigned long* lengths = mysql_fetch_lengths(FResult);
  Cells.resize(FTypes.size());
  for (std::size_t column = 0; column < FTypes.size(); ++column) {
    TDbCellView& cell = Cells[column];
    const enum_field_types type = FTypes[column];
    if (values[column] == nullptr) {
      cell = {};
    } else if (type == MYSQL_TYPE_BIT || (!FKeepZeroDates && IsDateType(type))) {
      // Values whose text the driver does not give as they read (bits, zero dates read as
      // NULL): made as DoFetch makes them, in the scratch row.
      FillRow(values, lengths, Scratch, column);
      cell = {Scratch[column].Null, Scratch[column].Data};
    } else {
      cell = {false, std::string_view(values[column], lengths[column])};
    }
  }
  return true;
}

void TMyQuery::FillRow(MYSQL_ROW Values, const unsigned long* Lengths, TDbRow& Row, std::size_t Only) const {
  Row.resize(FTypes.size());
  const std::size_t first = Only == kAllColumns ? 0 : Only;
  const std::size_t last = Only == kAllColumns ? FTypes.size() : Only + 1;
  for (std::size_t column = first; column < last; ++column) {
    TDbCell& cell = Row[column];
    cell.Null = Values[column] == nullptr;
    if (cell.Null) {
      cell.Data.clear();
      continue;
    }
    if (FTypes[column] == MYSQL_TYPE_BIT)
      cell.Data = BitValueText(Values[column], Lengths[column]);
    else
      cell.Data.assign(Values[column], Lengths[column]);
    // A zero date is no date, unless the caller keeps it as the value it is stored as.
    if (!FKeepZeroDates && IsDateType(FTypes[column]) && cell.Data.starts_with("0000-00-00")) {
      cell.Null = true;
      cell.Data.clear();
    }
  }
}

void TMyQuery::DoClose() noexcept {
  if (!FSent)
    return;
  FSent = false;
  FTypes.clear();
  if (FResult != nullptr) {
    // Reads and drops the rows left, as the protocol requires before the next command.
    mysql_free_result(FResult);
    FResult = nullptr;
  }
  try {
    FMy.DrainResults(SQL());
    FMy.EndStatement(SQL(), /*Throw=*/false);
  } catch (const EDbError&) {
    // Closing must not fail (noexcept); a session left unusable fails the next statement.
    AddCaughtDiagnostic("db", "A MySQL statement could not be closed cleanly");
  }
}

std::int64_t TMyQuery::DoExecSQL() {
  const std::string sql = FMy.BindParams(SQL(), Params());
  FMy.Send(sql, SQL());
  std::int64_t affected = -1;
  for (;;) {
    if (MYSQL_RES* result = mysql_use_result(FMy.Handle()))
      mysql_free_result(result);
    else if (mysql_field_count(FMy.Handle()) == 0)
      affected = static_cast<std::int64_t>(mysql_affected_rows(FMy.Handle()));
    if (mysql_errno(FMy.Handle()) != 0)
      FMy.ThrowError(SQL());
    if (!mysql_more_results(FMy.Handle()))
      break;
    const int status = mysql_next_result(FMy.Handle());
    if (status > 0)
      FMy.ThrowError(SQL());
    if (status < 0)
      break;
  }
  FMy.EndStatement(SQL(), /*Throw=*/true);
  return affected;
}

} // namespace

std::unique_ptr<TDbConnection> CreateMySQLConnection() {
  return std::make_unique<TMyConnection>();
}

} // namespace orv::db
