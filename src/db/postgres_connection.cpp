#include "db/postgres_connection.h"

#include "db/client_defaults.h"
#include "db/db_error.h"
#include "db/sql_placeholders.h"
#include "db/value_text.h"

#include <fmt/format.h>
#include <libpq-fe.h>

#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <atomic>
#include <cstdlib>
#include <charconv>
#include <deque>
#include <mutex>
#include <utility>

namespace orv::db {
namespace {

using TPgConnHandle = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using TPgResultHandle = std::unique_ptr<PGresult, decltype(&PQclear)>;
using TPgCancelHandle = std::unique_ptr<PGcancel, decltype(&PQfreeCancel)>;

TPgResultHandle WrapResult(PGresult* Result) { return TPgResultHandle(Result, &PQclear); }

// Built-in type OIDs (pg_type.dat) and the field type each reads as.
struct TPgTypeRow {
  Oid TypeOid;
  TFieldType Type;
};
using enum TFieldType;
constexpr TPgTypeRow kPgTypes[] = {
    {16, ftBoolean},      {17, ftBlob},        {18, ftFixedChar},   {19, ftString},
    {20, ftLargeint},     {21, ftSmallint},    {23, ftInteger},     {24, ftString},
    {25, ftMemo},         {26, ftLongWord},    {28, ftLongWord},    {114, ftMemo},
    {142, ftMemo},        {194, ftMemo},       {700, ftFloat},      {701, ftFloat},
    {790, ftCurrency},    {1042, ftFixedChar}, {1043, ftString},    {1082, ftDate},
    {1083, ftTime},       {1114, ftDateTime},  {1184, ftTimeStampOffset},
    {1186, ftString},     {1266, ftTime},      {1700, ftFloat},     {2950, ftGuid},
    {3802, ftMemo},       {2205, ftString},    {869, ftString},     {650, ftString},
    {1560, ftString},     {1562, ftString},
};
constexpr Oid kBoolOid = 16, kByteaOid = 17, kNameOid = 19, kCharOid = 18, kBpcharOid = 1042,
              kVarcharOid = 1043, kNumericOid = 1700;

TFieldType FieldTypeOfOid(Oid TypeOid) {
  for (const TPgTypeRow& row : kPgTypes)
    if (row.TypeOid == TypeOid)
      return row.Type;
  // Arrays, ranges, enums and user types arrive as their text form.
  return ftString;
}

TFieldDef DescribeField(const PGresult* Result, int Column) {
  TFieldDef def;
  def.Name = PQfname(Result, Column);
  const Oid type_oid = PQftype(Result, Column);
  const int modifier = PQfmod(Result, Column);
  def.DataType = FieldTypeOfOid(type_oid);
  def.NativeType = fmt::format("{}", type_oid);
  if ((type_oid == kVarcharOid || type_oid == kBpcharOid) && modifier >= 4)
    def.Size = modifier - 4;
  else if (type_oid == kNameOid)
    def.Size = 63;
  else if (type_oid == kCharOid)
    def.Size = 1;
  else if (type_oid == kNumericOid && modifier >= 4) {
    def.Precision = ((modifier - 4) >> 16) & 0xffff;
    def.Scale = (modifier - 4) & 0xffff;
  }
  return def;
}

// A bytea in text output: "\x" and hex digits, or the old escape format.
std::string DecodeBytea(const char* Text, std::size_t Length) {
  const std::string_view text(Text, Length);
  if (text.starts_with("\\x"))
    if (std::optional<std::string> bytes = ParseHexText(text.substr(2)))
      return std::move(*bytes);
  std::size_t decoded_length = 0;
  unsigned char* decoded =
      PQunescapeBytea(reinterpret_cast<const unsigned char*>(Text), &decoded_length);
  if (decoded == nullptr)
    throw EDbError("bytea value cannot be decoded");
  std::string bytes(reinterpret_cast<const char*>(decoded), decoded_length);
  PQfreemem(decoded);
  return bytes;
}

bool IsRowStatus(ExecStatusType Status) {
#ifdef LIBPQ_HAS_CHUNK_MODE
  if (Status == PGRES_TUPLES_CHUNK)
    return true;
#endif
  return Status == PGRES_SINGLE_TUPLE || Status == PGRES_TUPLES_OK;
}

bool IsFailure(ExecStatusType Status) {
  return Status == PGRES_BAD_RESPONSE || Status == PGRES_NONFATAL_ERROR ||
         Status == PGRES_FATAL_ERROR || Status == PGRES_COPY_IN || Status == PGRES_COPY_OUT ||
         Status == PGRES_COPY_BOTH;
}

// Parameters in the form PQexecParams takes; the texts live as long as this does.
struct TPgParams {
  std::vector<std::string> Texts;
  std::vector<const char*> Values;
  std::vector<int> Lengths, Formats;
  std::vector<Oid> Types;

  explicit TPgParams(const std::vector<TDbValue>& Params) {
    Texts.reserve(Params.size());
    for (const TDbValue& value : Params) {
      Texts.push_back(value.ToText());
      const bool bytes = value.Kind() == TDbValueKind::vkBytes;
      if (!bytes && Texts.back().find('\0') != std::string::npos)
        throw EDbError("a text parameter holds a NUL character, which PostgreSQL text cannot");
      Lengths.push_back(static_cast<int>(Texts.back().size()));
      Formats.push_back(bytes ? 1 : 0);
      // The server infers every other type from where the parameter stands.
      Types.push_back(bytes ? kByteaOid : 0);
    }
    for (std::size_t i = 0; i < Params.size(); ++i)
      Values.push_back(Params[i].IsNull() ? nullptr : Texts[i].c_str());
  }
  int Count() const { return static_cast<int>(Values.size()); }
};

class TPgConnection;

class TPgQuery final : public TDbQuery {
public:
  explicit TPgQuery(TPgConnection& Connection);
  ~TPgQuery() override { Close(); }

protected:
  void DoOpen() override;
  bool DoFetch(TDbRow& Row) override;
  void DoClose() noexcept override;
  std::int64_t DoExecSQL() override;
  /// Rows come one result each: DoOpen's first result is the first row, or the failure of it.
  bool OpenHoldsFirstRow() const override { return true; }

private:
  std::string StatementText() const;
  bool NextResult();

  TPgConnection& FPg;
  TPgResultHandle FResult{nullptr, &PQclear};
  int FRowIndex = 0;
  bool FSent = false;
  std::vector<Oid> FTypes;
};

class TPgConnection final : public TDbConnection {
public:
  TPgConnection() : TDbConnection(DialectTraits(TDbProvider::dpPostgres)) {}
  ~TPgConnection() override { Close(); }

  void Open(const TDbConnectParams& Params) override;
  void Close() noexcept override;
  bool Connected() const override { return FConn && PQstatus(FConn.get()) == CONNECTION_OK; }
  std::string ServerVersionText() const override;
  TServerVersion ServerVersion() const override;
  std::unique_ptr<TDbQuery> CreateQuery() override { return std::make_unique<TPgQuery>(*this); }

  void StartTransaction() override;
  void Commit() override;
  void Rollback() override;
  bool InTransaction() const override;
  void SetAutoCommit(bool AutoCommit) override;
  std::string QuoteLiteral(std::string_view Value) const override;
  void Cancel() override;

  PGconn* Handle() const { return FConn.get(); }
  /// Opens the transaction that AutoCommit off asks for, before a statement.
  void BeginStatement();
  /// Marks the span in which Cancel() may interrupt the server.
  void SetRunning(bool Running);
  [[noreturn]] void ThrowError(const PGresult* Result, const std::string& Sql) const;
  /// Reads and drops every result still pending, so that the next command may be sent.
  void Drain() noexcept;
  /// Runs a statement of our own without parameters; throws on failure.
  void RunCommand(const std::string& Sql);
  bool CopyOutLines(const std::string& Sql, const std::function<void(TCopyLine&)>& Line) override;

private:
  static void OnNotice(void* Self, const char* Message);

  TPgConnHandle FConn{nullptr, &PQfinish};
  std::mutex FCancelLock;
  TPgCancelHandle FCancel{nullptr, &PQfreeCancel};
  bool FRunning = false;
  std::string FPassword;
  /// The session's statement and lock time-out in seconds (0: none), for the messages.
  int FTimeoutSeconds = 0;
};

// ---- connection ----

/// The database when the description names none: libpq's own choice (PGDATABASE, a service's
/// dbname) when it has one, else the maintenance database every server has.
static std::string DatabaseToAsk(const std::string& Database) {
  if (!Database.empty())
    return Database;
  for (const char* name : {"PGDATABASE", "PGSERVICE"})
    if (const char* value = std::getenv(name); value && *value)
      return {};
  return "postgres";
}

// How much longer a statement may run than it may wait for a lock.
constexpr int64_t kLockWaitMarginMs = 1000;

// The "statement_timeout" option in seconds; 0 when unset or not a positive number.
static int StatementTimeoutSeconds(const TDbConnectParams& Params) {
  const std::optional<std::string> text = Params.Option("statement_timeout");
  if (!text)
    return 0;
  int value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc() || end != text->data() + text->size() || value <= 0)
    return 0;
  return std::min(value, 86400 * 7);
}

void TPgConnection::Open(const TDbConnectParams& Params) {
  Close();
  SetServerName(fmt::format("{}:{}", Params.Host.empty() ? "localhost" : Params.Host,
                            Params.Port > 0 ? Params.Port : 5432));
  const std::string timeout = fmt::format("{}", std::max(Params.ConnectTimeout, 0));

  std::vector<const char*> keywords, values;
  // A deque keeps each text where it is while more are added.
  std::deque<std::string> texts;
  auto add = [&](const char* Keyword, std::string Value) {
    keywords.push_back(Keyword);
    values.push_back(texts.emplace_back(std::move(Value)).c_str());
  };
  // What the description leaves empty is libpq's to fill, as psql does: PGHOST, PGPORT,
  // PGUSER, PGDATABASE, a service and its file, the password file.
  if (!Params.Host.empty())
    add("host", Params.Host);
  if (Params.Port > 0)
    add("port", fmt::format("{}", Params.Port));
  if (const std::string database = DatabaseToAsk(Params.Database); !database.empty())
    add("dbname", database);
  if (!Params.User.empty())
    add("user", Params.User);
  if (!Params.Password.empty())
    add("password", Params.Password);
  if (Params.ConnectTimeout > 0)
    add("connect_timeout", timeout);
  add("client_encoding", "UTF8");
  add("application_name", Params.Option("application_name").value_or("orvmain"));
  // Every statement of the session ends at the time-out, a wait for a lock as well: a script
  // never waits for ever behind another session's lock. The statement's own limit is a second
  // later, so that a wait for a lock is told as that. PGOPTIONS still applies, before them.
  if (const int seconds = StatementTimeoutSeconds(Params); seconds > 0) {
    const char* own = std::getenv("PGOPTIONS");
    add("options", fmt::format("{}{}-c statement_timeout={} -c lock_timeout={}", own ? own : "", own ? " " : "",
                               int64_t{seconds} * 1000 + kLockWaitMarginMs, int64_t{seconds} * 1000));
  }
  // TLS asked for is verify-full: an encrypted line to the named server, or none at all.
  // Otherwise libpq decides, as for psql: PGSSLMODE, a service's sslmode, else "prefer"; a
  // "disable" here would send a password in clear where the user's environment asks for TLS.
  if (Params.Tls == TDbTlsMode::tmVerifyFull)
    add("sslmode", "verify-full");
  for (const char* option : {"sslrootcert", "sslcert", "sslkey"})
    if (const std::optional<std::string> file = Params.Option(option))
      add(option, *file);
  // Without a CA file of its own, libpq would look for ~/.postgresql/root.crt: the server is
  // checked against the system's trusted roots instead, unless libpq is told otherwise.
  if (Params.Tls == TDbTlsMode::tmVerifyFull && !Params.Option("sslrootcert") &&
      !std::getenv("PGSSLROOTCERT") && !std::getenv("PGSERVICE"))
    add("sslrootcert", SystemTrustedRootsFile());
  keywords.push_back(nullptr);
  values.push_back(nullptr);

  // expand_dbname 0: a database name is a name, never a connection string.
  TPgConnHandle conn(PQconnectdbParams(keywords.data(), values.data(), /*expand_dbname=*/0),
                     &PQfinish);
  if (!conn)
    throw EDbError(TDbErrorInfo{.Message = "out of memory", .Server = ServerName()});
  if (PQstatus(conn.get()) != CONNECTION_OK) {
    // Where libpq tried, also what it took from its environment and files: the user sees the
    // host, port and database that failed, not the empty fields of the description.
    const char* host = PQhost(conn.get());
    const char* port = PQport(conn.get());
    const char* database = PQdb(conn.get());
    throw EDbError(TDbErrorInfo{.Message = HideSecret(PQerrorMessage(conn.get()), Params.Password),
                                .SqlState = "08001",
                                .ConnectionLost = true,
                                .Server = HideSecret(fmt::format("{}:{}", host && *host ? host : "localhost",
                                                                 port && *port ? port : "5432"),
                                                     Params.Password),
                                .Database = database ? database : ""});
  }
  // The server libpq reached, also when it took the address from its environment.
  if (const char* host = PQhost(conn.get()); host && *host)
    SetServerName(fmt::format("{}:{}", host, PQport(conn.get()) ? PQport(conn.get()) : "5432"));
  PQsetNoticeProcessor(conn.get(), &TPgConnection::OnNotice, this);
  {
    std::lock_guard lock(FCancelLock);
    FCancel.reset(PQgetCancel(conn.get()));
  }
  FConn = std::move(conn);
  FPassword = Params.Password;
  FAutoCommit = true;
  FTimeoutSeconds = StatementTimeoutSeconds(Params);
}

void TPgConnection::Close() noexcept {
  DropLine();
  {
    std::lock_guard lock(FCancelLock);
    FCancel.reset();
    FRunning = false;
  }
  FConn.reset();
  FPassword.clear();
}

void TPgConnection::OnNotice(void* Self, const char* Message) {
  std::string text = Message;
  while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
    text.pop_back();
  static_cast<TPgConnection*>(Self)->AddNotice(std::move(text));
}

std::string TPgConnection::ServerVersionText() const {
  if (!FConn)
    return {};
  const char* version = PQparameterStatus(FConn.get(), "server_version");
  return version == nullptr ? std::string() : version;
}

TServerVersion TPgConnection::ServerVersion() const {
  if (!FConn)
    return {};
  const int number = PQserverVersion(FConn.get());
  // From version 10 the number is major * 10000 + minor; before, major.minor * 100 + patch.
  if (number >= 100000)
    return {number / 10000, number % 10000};
  return {number / 10000, number / 100 % 100};
}

void TPgConnection::ThrowError(const PGresult* Result, const std::string& Sql) const {
  TDbErrorInfo info;
  info.Server = ServerName();
  info.Statement = TruncateStatement(Sql);
  const char* primary = Result ? PQresultErrorField(Result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  const char* detail = Result ? PQresultErrorField(Result, PG_DIAG_MESSAGE_DETAIL) : nullptr;
  const char* sqlstate = Result ? PQresultErrorField(Result, PG_DIAG_SQLSTATE) : nullptr;
  if (primary != nullptr) {
    info.Message = primary;
    if (detail != nullptr)
      info.Message += fmt::format(" ({})", detail);
  } else {
    info.Message = FConn ? PQerrorMessage(FConn.get()) : "not connected";
  }
  if (Result != nullptr && PQresultStatus(Result) == PGRES_COPY_IN)
    info.Message = "COPY FROM STDIN is not supported on this connection";
  if (Result != nullptr && PQresultStatus(Result) == PGRES_COPY_OUT)
    info.Message = "COPY TO STDOUT is not supported on this connection";
  if (sqlstate != nullptr)
    info.SqlState = sqlstate;
  info.ConnectionLost = !Connected();
  if (info.ConnectionLost && info.SqlState.empty())
    info.SqlState = "08006";
  // A wait that the session's time-outs ended says which wait it was.
  if (FTimeoutSeconds > 0 && info.SqlState == "55P03" && info.Message.find("lock timeout") != std::string::npos)
    info.Message = fmt::format("the statement waited longer than the command time-out of {} s for a lock "
                               "another session holds ({})",
                               FTimeoutSeconds, info.Message);
  else if (FTimeoutSeconds > 0 && info.SqlState == "57014" && info.Message.find("statement timeout") != std::string::npos)
    info.Message = fmt::format("the statement ran past the command time-out of {} s ({})", FTimeoutSeconds,
                               info.Message);
  info.Message = HideSecret(std::move(info.Message), FPassword);
  throw EDbError(std::move(info));
}

void TPgConnection::Drain() noexcept {
  if (!FConn)
    return;
  while (PGresult* raw = PQgetResult(FConn.get())) {
    TPgResultHandle result = WrapResult(raw);
    const ExecStatusType status = PQresultStatus(raw);
    if (status == PGRES_COPY_IN)
      PQputCopyEnd(FConn.get(), "not supported");
    if (status == PGRES_COPY_OUT) {
      char* buffer = nullptr;
      while (PQgetCopyData(FConn.get(), &buffer, 0) > 0)
        PQfreemem(buffer);
    }
    if (PQstatus(FConn.get()) != CONNECTION_OK)
      return;
  }
}

void TPgConnection::SetRunning(bool Running) {
  std::lock_guard lock(FCancelLock);
  FRunning = Running;
}

void TPgConnection::Cancel() {
  // Holding the lock keeps the statement from ending meanwhile, so the request cannot reach a
  // statement that starts after it.
  std::lock_guard lock(FCancelLock);
  if (!FRunning || !FCancel)
    return;
  std::array<char, 256> error{};
  PQcancel(FCancel.get(), error.data(), static_cast<int>(error.size()));
}

void TPgConnection::RunCommand(const std::string& Sql) {
  CheckConnected();
  ClaimLine(nullptr);
  SetRunning(true);
  TPgResultHandle result = WrapResult(PQexec(FConn.get(), Sql.c_str()));
  SetRunning(false);
  const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
  if (IsFailure(status)) {
    Drain();
    ThrowError(result.get(), Sql);
  }
}

/// Waits until the server has sent more and reads it into libpq's buffer; false when the
/// connection failed.
static bool ReadMoreInput(PGconn* Connection) {
  pollfd wanted{PQsocket(Connection), POLLIN, 0};
  int ready = 0;
  do
    ready = ::poll(&wanted, 1, -1);
  while (ready < 0 && errno == EINTR);
  return ready > 0 && PQconsumeInput(Connection) == 1;
}

bool TPgConnection::CopyOutLines(const std::string& Sql, const std::function<void(TCopyLine&)>& Line) {
  CheckConnected();
  ClaimLine(nullptr);
  BeginStatement();
  SetRunning(true);
  TPgResultHandle started = WrapResult(PQexec(FConn.get(), Sql.c_str()));
  if (!started || PQresultStatus(started.get()) != PGRES_COPY_OUT) {
    SetRunning(false);
    Drain();
    ThrowError(started.get(), Sql);
  }
  // Each line is copied out of libpq's buffer into ours, which a line that fits takes whole,
  // with no allocation per row; a longer one comes in pieces, gathered in a string of its own
  // that the receiver may take, so that a long value is held once beside libpq's buffer.
  constexpr size_t kPiece = 256 * 1024;
  const auto piece = std::make_unique<char[]>(kPiece);
  std::string gathered;
  std::exception_ptr stopped;
  bool lost = false;
  bool asked_again = false;
  for (;;) {
    const int got = PQgetlineAsync(FConn.get(), piece.get(), static_cast<int>(kPiece));
    if (got < 0)
      break; // the end of the stream: its outcome comes from PQgetResult
    if (got == 0) {
      // Nothing yet, or the message that ends the stream (its end, an error) was met, which the
      // next call tells as the end: asked again before waiting for the server.
      if (!std::exchange(asked_again, true))
        continue;
      asked_again = false;
      if (!ReadMoreInput(FConn.get())) {
        lost = true;
        break;
      }
      continue;
    }
    asked_again = false;
    const auto size = static_cast<size_t>(got);
    const bool ends = piece[size - 1] == '\n';
    if (!ends || !gathered.empty()) {
      gathered.append(piece.get(), ends ? size - 1 : size);
      if (!ends)
        continue;
    }
    if (stopped) {
      gathered.clear(); // the rest is read and dropped, so that the connection stays usable
      continue;
    }
    TCopyLine line;
    if (gathered.empty()) {
      line.Text = std::string_view(piece.get(), size - 1);
    } else {
      line.Text = gathered;
      line.Owner = &gathered;
    }
    try {
      Line(line);
    } catch (...) {
      // Kept, not swallowed: rethrown once the copy has been drained.
      stopped = std::current_exception();
      Cancel();
    }
    gathered.clear(); // also when the receiver took its storage
  }
  SetRunning(false);
  TPgResultHandle finished = WrapResult(PQgetResult(FConn.get()));
  const ExecStatusType status = finished ? PQresultStatus(finished.get()) : PGRES_FATAL_ERROR;
  Drain();
  if (stopped)
    std::rethrow_exception(stopped);
  if (lost || IsFailure(status))
    ThrowError(finished.get(), Sql);
  return true;
}

void TPgConnection::BeginStatement() {
  if (!FAutoCommit && PQtransactionStatus(FConn.get()) == PQTRANS_IDLE)
    RunCommand("BEGIN");
}

void TPgConnection::StartTransaction() { RunCommand("BEGIN"); }
void TPgConnection::Commit() { RunCommand("COMMIT"); }
void TPgConnection::Rollback() { RunCommand("ROLLBACK"); }

bool TPgConnection::InTransaction() const {
  if (!FConn)
    return false;
  const PGTransactionStatusType status = PQtransactionStatus(FConn.get());
  return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

void TPgConnection::SetAutoCommit(bool AutoCommit) {
  if (AutoCommit && !FAutoCommit && InTransaction())
    Commit();
  FAutoCommit = AutoCommit;
}

std::string TPgConnection::QuoteLiteral(std::string_view Value) const {
  CheckConnected();
  if (Value.find('\0') != std::string_view::npos)
    throw EDbError("literal holds a NUL character");
  std::unique_ptr<char, decltype(&PQfreemem)> quoted(
      PQescapeLiteral(FConn.get(), Value.data(), Value.size()), &PQfreemem);
  if (!quoted)
    ThrowError(nullptr, "");
  return quoted.get();
}

// ---- query ----

TPgQuery::TPgQuery(TPgConnection& Connection) : TDbQuery(Connection), FPg(Connection) {}

std::string TPgQuery::StatementText() const {
  if (Params().empty())
    return SQL();
  const std::vector<std::size_t> positions =
      FindPlaceholders(SQL(), FPg.Dialect().Lex);
  if (positions.size() != Params().size())
    throw EDbError(TDbErrorInfo{
        .Message = fmt::format("the statement has {} placeholders but {} parameters were given",
                               positions.size(), Params().size()),
        .Statement = TruncateStatement(SQL())});
  return NumberPlaceholders(SQL(), positions);
}

void TPgQuery::DoOpen() {
  const std::string sql = StatementText();
  const TPgParams params(Params());
  FPg.BeginStatement();
  FPg.SetRunning(true);
  FSent = true;
  if (!PQsendQueryParams(FPg.Handle(), sql.c_str(), params.Count(), params.Types.data(),
                         params.Values.data(), params.Lengths.data(), params.Formats.data(),
                         /*resultFormat=*/0))
    FPg.ThrowError(nullptr, SQL());
#ifdef LIBPQ_HAS_CHUNK_MODE
  PQsetChunkedRowsMode(FPg.Handle(), 1000);
#else
  PQsetSingleRowMode(FPg.Handle());
#endif
  if (!NextResult())
    return;
  for (int column = 0; column < PQnfields(FResult.get()); ++column) {
    FFields.push_back(DescribeField(FResult.get(), column));
    FTypes.push_back(PQftype(FResult.get(), column));
  }
}

// Moves to the next result of the statement; false when there is none. Throws on an error.
bool TPgQuery::NextResult() {
  FResult = WrapResult(PQgetResult(FPg.Handle()));
  FRowIndex = 0;
  if (!FResult)
    return false;
  const ExecStatusType status = PQresultStatus(FResult.get());
  if (IsFailure(status)) {
    TPgResultHandle failed = std::move(FResult);
    FPg.Drain();
    FPg.ThrowError(failed.get(), SQL());
  }
  return true;
}

bool TPgQuery::DoFetch(TDbRow& Row) {
  while (FResult) {
    if (IsRowStatus(PQresultStatus(FResult.get())) && FRowIndex < PQntuples(FResult.get())) {
      const int columns = PQnfields(FResult.get());
      Row.resize(static_cast<std::size_t>(columns));
      for (int column = 0; column < columns; ++column) {
        TDbCell& cell = Row[static_cast<std::size_t>(column)];
        cell.Null = PQgetisnull(FResult.get(), FRowIndex, column) != 0;
        const char* text = PQgetvalue(FResult.get(), FRowIndex, column);
        const std::size_t length =
            static_cast<std::size_t>(PQgetlength(FResult.get(), FRowIndex, column));
        const Oid type_oid = FTypes[static_cast<std::size_t>(column)];
        if (cell.Null)
          cell.Data.clear();
        else if (type_oid == kByteaOid)
          cell.Data = DecodeBytea(text, length);
        else if (type_oid == kBoolOid)
          cell.Data = text[0] == 't' ? "true" : "false";
        else
          cell.Data.assign(text, length);
      }
      ++FRowIndex;
      return true;
    }
    NextResult();
  }
  return false;
}

void TPgQuery::DoClose() noexcept {
  if (!FSent)
    return;
  FSent = false;
  // A result left unread costs the whole transfer; stopping the server is cheaper.
  if (FResult) {
    FPg.Cancel();
    FResult.reset();
  }
  FPg.Drain();
  FPg.SetRunning(false);
  FTypes.clear();
}

std::int64_t TPgQuery::DoExecSQL() {
  const std::string sql = StatementText();
  FPg.BeginStatement();
  FPg.SetRunning(true);
  TPgResultHandle result{nullptr, &PQclear};
  if (Params().empty()) {
    // Without parameters a batch may hold several statements; the last result counts.
    result = WrapResult(PQexec(FPg.Handle(), sql.c_str()));
  } else {
    const TPgParams params(Params());
    result = WrapResult(PQexecParams(FPg.Handle(), sql.c_str(), params.Count(),
                                     params.Types.data(), params.Values.data(),
                                     params.Lengths.data(), params.Formats.data(), 0));
  }
  FPg.SetRunning(false);
  const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
  if (IsFailure(status)) {
    FPg.Drain();
    FPg.ThrowError(result.get(), SQL());
  }
  const char* tuples = PQcmdTuples(result.get());
  return tuples[0] == '\0' ? -1 : std::atoll(tuples);
}

} // namespace

std::unique_ptr<TDbConnection> CreatePostgresConnection() {
  return std::make_unique<TPgConnection>();
}

} // namespace orv::db
