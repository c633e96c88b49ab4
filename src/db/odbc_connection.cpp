/*
 * Runs SQL against SQL Server or Oracle through the ODBC driver manager, converting text between
 * UTF-8 on the caller's side and UTF-16 on the driver's. A query allocates a fresh statement
 * handle for each run, binds its parameters, executes, and then either describes the columns and
 * fetches row by row or walks through the results for a row count. Connection and query share the
 * running statement handle under a lock, so that another thread can cancel it, and the transaction
 * flags, which each execution updates. ODBC failures after login go through one routine that reads
 * the driver's diagnostics, notes a lost connection and throws. Handles must be released in the
 * order statement, connection, environment.
 */
#include "db/odbc_connection.h"

#include "db/db_error.h"
#include "db/odbc_connection_string.h"
#include "db/value_text.h"

#include "core/text_encoding.h"

#include <fmt/format.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace orv::db {
namespace {

// Deleter that lets one unique_ptr type own all three kinds of ODBC handle. The kind is stored at
// run time, so a handle has to be paired with its own SQL_HANDLE_* value when the pointer is made;
// a later reset() keeps that kind.
struct TOdbcHandleFree {
  SQLSMALLINT Type;
  void operator()(void* Handle) const noexcept { SQLFreeHandle(Type, Handle); }
};
using TOdbcHandle = std::unique_ptr<void, TOdbcHandleFree>;

bool Succeeded(SQLRETURN Result) { return Result == SQL_SUCCESS || Result == SQL_SUCCESS_WITH_INFO; }

// UTF-16 as unixODBC's SQLWCHAR holds it, and back.
std::basic_string<SQLWCHAR> ToWide(std::string_view Utf8) {
  // Relies on a two-byte SQLWCHAR: the unit count is the byte count halved. A character outside
  // the basic plane takes four bytes and so counts as two units, which matters wherever the size
  // of the result is used as a length.
  const std::string bytes = Utf8ToUtf16Bytes(Utf8);
  std::basic_string<SQLWCHAR> wide(bytes.size() / 2, 0);
  std::memcpy(wide.data(), bytes.data(), wide.size() * sizeof(SQLWCHAR));
  return wide;
}

// Units counts SQLWCHAR elements, not bytes; callers holding a byte length must divide first, as
// Open() does for the server version.
std::string FromWide(const SQLWCHAR* Text, std::size_t Units) {
  return Utf16BytesToUtf8(
      std::string_view(reinterpret_cast<const char*>(Text), Units * sizeof(SQLWCHAR)));
}

struct TDiagnostics {
  std::string Message, SqlState;
  int Code = 0;
};

// Joins the texts of all records on the handle with "; " but keeps the state and native code of
// just one. With record 1 in state 01000 and record 2 in state 42000, the message holds both texts
// while SqlState and Code come from record 2. A handle without records gives an empty message and
// code 0.
TDiagnostics ReadDiagnostics(SQLSMALLINT Type, SQLHANDLE Handle) {
  TDiagnostics diagnostics;
  for (SQLSMALLINT record = 1;; ++record) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    // Reading stops at the first call that fails or finds no further record. A message too long
    // for the buffer still succeeds with info, so its shortened text is kept and the loop goes on.
    if (!Succeeded(SQLGetDiagRecW(Type, Handle, record, state, &native, message, 1024, &length)))
      break;
    // The first error counts; warnings (class 01) only when there is nothing else.
    const std::string sqlstate = FromWide(state, 5);
    if (record == 1 || (diagnostics.SqlState.starts_with("01") && !sqlstate.starts_with("01"))) {
      diagnostics.SqlState = sqlstate;
      diagnostics.Code = static_cast<int>(native);
    }
    if (record > 1)
      diagnostics.Message += "; ";
    // The driver reports the full length even when it cut the text, so the length is capped at the
    // 1023 units that fit before the terminator.
    diagnostics.Message += FromWide(message, std::min<std::size_t>(length, 1023));
  }
  return diagnostics;
}

using enum TFieldType;

struct TOdbcTypeRow {
  SQLSMALLINT SqlType;
  TFieldType Type;
};
constexpr TOdbcTypeRow kOdbcTypes[] = {
    {SQL_CHAR, ftFixedChar},        {SQL_VARCHAR, ftString},
    {SQL_LONGVARCHAR, ftMemo},      {SQL_WCHAR, ftFixedWideChar},
    {SQL_WVARCHAR, ftWideString},   {SQL_WLONGVARCHAR, ftWideMemo},
    {SQL_DECIMAL, ftFloat},         {SQL_NUMERIC, ftFloat},
    {SQL_SMALLINT, ftSmallint},     {SQL_INTEGER, ftInteger},
    {SQL_REAL, ftFloat},            {SQL_FLOAT, ftFloat},
    {SQL_DOUBLE, ftFloat},          {SQL_BIT, ftBoolean},
    {SQL_TINYINT, ftByte},          {SQL_BIGINT, ftLargeint},
    {SQL_BINARY, ftBytes},          {SQL_VARBINARY, ftVarBytes},
    {SQL_LONGVARBINARY, ftBlob},    {SQL_TYPE_DATE, ftDate},
    {SQL_TYPE_TIME, ftTime},        {SQL_TYPE_TIMESTAMP, ftDateTime},
    {SQL_GUID, ftGuid},
    // SQL Server's own: sql_variant, CLR types, xml, time(n), datetimeoffset.
    {-150, ftVariant},              {-151, ftVarBytes},
    {-152, ftWideMemo},             {-154, ftTime},
    {-155, ftTimeStampOffset},
};

// A type missing from the table falls back to ftString, which makes ReadCell() ask the driver for
// its text form instead of rejecting the column.
TFieldType FieldTypeOfSqlType(SQLSMALLINT SqlType) {
  for (const TOdbcTypeRow& row : kOdbcTypes)
    if (row.SqlType == SqlType)
      return row.Type;
  return ftString;
}

// Types that ReadCell() fetches as UTF-16. Narrow character columns are included, so the driver
// does the conversion from their character set. Types that are neither here nor binary, such as
// numbers, dates and GUIDs, are fetched as plain character text.
bool IsWideText(TFieldType Type) {
  return Type == ftFixedChar || Type == ftString || Type == ftMemo || Type == ftFixedWideChar ||
         Type == ftWideString || Type == ftWideMemo || Type == ftVariant;
}

// A bound parameter's buffer; it must stay put until the statement has run.
struct TOdbcParam {
  std::basic_string<SQLWCHAR> Wide;
  std::string Bytes;
  std::int64_t Integer = 0;
  double Float = 0;
  unsigned char Bit = 0;
  SQL_TIMESTAMP_STRUCT Timestamp{};
  // SQL_NULL_DATA for a null, the length in bytes for text and binary values, and 0 for the
  // fixed-size types, whose length follows from the C type.
  SQLLEN Indicator = 0;
};

class TOdbcConnection;

class TOdbcQuery final : public TDbQuery {
public:
  explicit TOdbcQuery(TOdbcConnection& Connection);
  // Closing has to happen here: once the base destructor runs, the overrides and members of this
  // class are gone.
  ~TOdbcQuery() override { Close(); }

protected:
  void DoOpen() override;
  bool DoFetch(TDbRow& Row) override;
  void DoClose() noexcept override;
  std::int64_t DoExecSQL() override;

private:
  void Execute();
  void BindParams();
  void ReadCell(SQLUSMALLINT Column, TFieldType Type, TDbCell& Cell);
  [[noreturn]] void Fail(SQLSMALLINT Type, SQLHANDLE Handle);

  TOdbcConnection& FOdbc;
  TOdbcHandle FStatement{nullptr, TOdbcHandleFree{SQL_HANDLE_STMT}};
  // The driver holds pointers into these elements from BindParams() until execution, so the vector
  // must not be resized in between.
  std::vector<TOdbcParam> FBound;
};

class TOdbcConnection final : public TDbConnection {
public:
  explicit TOdbcConnection(TDbProvider Provider) : TDbConnection(DialectTraits(Provider)) {}
  ~TOdbcConnection() override { Close(); }

  void Open(const TDbConnectParams& Params) override;
  void Close() noexcept override;
  bool Connected() const override { return FConnection != nullptr && !FLost; }
  std::string ServerVersionText() const override { return FVersion; }
  std::unique_ptr<TDbQuery> CreateQuery() override {
    return std::make_unique<TOdbcQuery>(*this);
  }

  void StartTransaction() override;
  void Commit() override { EndTransaction(SQL_COMMIT); }
  void Rollback() override { EndTransaction(SQL_ROLLBACK); }
  bool InTransaction() const override { return FInTransaction; }
  void SetAutoCommit(bool AutoCommit) override;
  void Cancel() override;

  SQLHDBC Handle() const { return FConnection.get(); }
  [[noreturn]] void ThrowDiagnostics(SQLSMALLINT Type, SQLHANDLE Handle, const std::string& Sql);
  void CollectNotices(SQLSMALLINT Type, SQLHANDLE Handle);
  /// The statement that Cancel() may interrupt; nullptr when none runs.
  void SetRunning(SQLHSTMT Statement);
  // With autocommit off the driver opens a transaction implicitly at the first statement, so
  // running any statement then counts as being in one. With autocommit on, the flag keeps the
  // value that StartTransaction() gave it.
  void NoteStatement() { FInTransaction = FInTransaction || !FAutoCommit; }
  /// Seconds a statement may run (the "query_timeout" option); 0 for no limit.
  unsigned QueryTimeout() const { return FQueryTimeout; }

private:
  void SetAutoCommitAttribute(bool On);
  void EndTransaction(SQLSMALLINT Completion);

  // Declared before FConnection so that it is destroyed after it; ODBC does not free an
  // environment that still has connections.
  TOdbcHandle FEnvironment{nullptr, TOdbcHandleFree{SQL_HANDLE_ENV}};
  TOdbcHandle FConnection{nullptr, TOdbcHandleFree{SQL_HANDLE_DBC}};
  std::string FVersion;
  std::string FPassword;
  unsigned FQueryTimeout = 0;
  // Set when an error has a state of class 08 and cleared by the next successful Open(). Until
  // then Connected() is false although the handle still exists.
  bool FLost = false;
  bool FInTransaction = false;
  // Tells a transaction begun by StartTransaction() from one that is open because autocommit is
  // off. Only the former makes EndTransaction() consider switching the driver back to autocommit.
  bool FExplicitTransaction = false;
  std::mutex FCancelLock;
  SQLHSTMT FRunning = nullptr;
};

// ---- connection ----

void TOdbcConnection::Open(const TDbConnectParams& Params) {
  Close();
  TDbConnectParams params = Params;
  // The provider fixed at construction wins over whatever the caller put in the parameters, so the
  // connection string matches the dialect.
  params.Provider = Dialect().Provider;
  // The name shown in errors is the DSN if one is given, otherwise "host:port", or the host alone
  // when the port is 0.
  SetServerName(Params.Option("dsn") ? "DSN " + *Params.Option("dsn")
                : Params.Port > 0    ? fmt::format("{}:{}", Params.Host, Params.Port)
                                     : Params.Host);
  const std::string connection_string = BuildOdbcConnectionString(params);

  SQLHENV environment = nullptr;
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
    throw EDbError(TDbErrorInfo{.Message = "cannot allocate an ODBC environment",
                                .Server = ServerName()});
  FEnvironment.reset(environment);
  // ODBC requires the version to be declared before a connection is allocated on the environment.
  SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLHDBC connection = nullptr;
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection)))
    throw EDbError(TDbErrorInfo{.Message = "cannot allocate an ODBC connection",
                                .Server = ServerName()});
  // Held locally until login succeeds. If an exception leaves the function earlier, this handle is
  // freed and FConnection stays null, so Connected() remains false.
  TOdbcHandle dbc(connection, TOdbcHandleFree{SQL_HANDLE_DBC});
  // The login timeout only works if set before connecting. The number itself travels in the
  // pointer argument, as ODBC expects for integer attributes.
  if (Params.ConnectTimeout > 0)
    SQLSetConnectAttr(connection, SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(Params.ConnectTimeout)), 0);
  std::basic_string<SQLWCHAR> wide = ToWide(connection_string);
  SQLWCHAR completed[2048] = {};
  SQLSMALLINT completed_length = 0;
  const SQLRETURN result =
      SQLDriverConnectW(connection, nullptr, wide.data(), static_cast<SQLSMALLINT>(wide.size()),
                        completed, 2048, &completed_length, SQL_DRIVER_NOPROMPT);
  // The completed string holds the password; it goes nowhere.
  std::memset(completed, 0, sizeof(completed));
  std::fill(wide.begin(), wide.end(), SQLWCHAR(0));
  // Stored before the result is checked, because the error path below needs it to mask the
  // password in the driver's message.
  FPassword = Params.Password;
  // The "query_timeout" option: seconds a statement may run; unset or 0 for no limit.
  FQueryTimeout = 0;
  // Text that is not a number, zero and negative values all leave the limit off. Larger values are
  // capped: 100000 becomes 86400.
  if (const std::optional<std::string> timeout = Params.Option("query_timeout"))
    if (const std::optional<std::int64_t> seconds = ParseInt64Text(*timeout); seconds && *seconds > 0)
      FQueryTimeout = static_cast<unsigned>(std::min<std::int64_t>(*seconds, 86400));
  if (!Succeeded(result)) {
    TDiagnostics diagnostics = ReadDiagnostics(SQL_HANDLE_DBC, connection);
    throw EDbError(TDbErrorInfo{.Message = HideSecret(diagnostics.Message, FPassword),
                                .SqlState = diagnostics.SqlState,
                                .Code = diagnostics.Code,
                                .ConnectionLost = true,
                                .Server = ServerName()});
  }
  FConnection = std::move(dbc);
  // SQLGetInfoW measures its buffer and result in bytes, unlike SQLDriverConnectW above, which
  // counts characters. A ten-byte answer is therefore five units.
  SQLWCHAR version[256] = {};
  SQLSMALLINT version_length = 0;
  if (Succeeded(SQLGetInfoW(FConnection.get(), SQL_DBMS_VER, version, sizeof(version),
                            &version_length)))
    FVersion = FromWide(version, static_cast<std::size_t>(version_length) / sizeof(SQLWCHAR));
  FLost = false;
  FAutoCommit = true;
  FInTransaction = false;
  FExplicitTransaction = false;
}

// Also called at the start of Open() and from the destructor, so it copes with a connection that
// was never opened. The cancel target is cleared before any handle goes away.
void TOdbcConnection::Close() noexcept {
  DropLine();
  {
    std::lock_guard lock(FCancelLock);
    FRunning = nullptr;
  }
  if (FConnection) {
    // ODBC refuses to disconnect while a transaction is open, so unfinished work is rolled back
    // first.
    if (FInTransaction)
      SQLEndTran(SQL_HANDLE_DBC, FConnection.get(), SQL_ROLLBACK);
    SQLDisconnect(FConnection.get());
  }
  FConnection.reset();
  FEnvironment.reset();
  FVersion.clear();
  FPassword.clear();
}

// Errors after login end here. A state of class 08 marks the connection as lost, and that mark
// stays, so later errors on it also report ConnectionLost. The password is masked in the message,
// and the statement text is shortened before it is attached.
void TOdbcConnection::ThrowDiagnostics(SQLSMALLINT Type, SQLHANDLE Handle, const std::string& Sql) {
  TDiagnostics diagnostics = ReadDiagnostics(Type, Handle);
  if (diagnostics.SqlState.starts_with("08"))
    FLost = true;
  if (diagnostics.Message.empty())
    diagnostics.Message = "the ODBC driver reported an error without a message";
  throw EDbError(TDbErrorInfo{.Message = HideSecret(diagnostics.Message, FPassword),
                              .SqlState = diagnostics.SqlState,
                              .Code = diagnostics.Code,
                              .ConnectionLost = FLost,
                              .Server = ServerName(),
                              .Statement = TruncateStatement(Sql)});
}

void TOdbcConnection::CollectNotices(SQLSMALLINT Type, SQLHANDLE Handle) {
  const TDiagnostics diagnostics = ReadDiagnostics(Type, Handle);
  if (!diagnostics.Message.empty())
    AddNotice(diagnostics.Message);
}

// Takes the same lock as Cancel(), so clearing the handle waits for a cancel in progress. Callers
// must clear it before freeing the statement.
void TOdbcConnection::SetRunning(SQLHSTMT Statement) {
  std::lock_guard lock(FCancelLock);
  FRunning = Statement;
}

void TOdbcConnection::Cancel() {
  // SQLCancel is the one ODBC call meant for another thread; the lock keeps the handle alive.
  std::lock_guard lock(FCancelLock);
  if (FRunning != nullptr)
    SQLCancel(FRunning);
}

void TOdbcConnection::SetAutoCommitAttribute(bool On) {
  CheckConnected();
  const SQLULEN value = On ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
  if (!Succeeded(SQLSetConnectAttr(FConnection.get(), SQL_ATTR_AUTOCOMMIT,
                                   reinterpret_cast<SQLPOINTER>(value), 0)))
    ThrowDiagnostics(SQL_HANDLE_DBC, FConnection.get(), "");
}

// Turning autocommit on commits an open transaction first, which also clears FExplicitTransaction.
// Turning it off inside an explicit transaction only changes the mode that applies once that
// transaction ends. FAutoCommit is assigned last, so it keeps its old value if the driver refuses.
void TOdbcConnection::SetAutoCommit(bool AutoCommit) {
  ClaimLine(nullptr);
  if (AutoCommit && FInTransaction)
    EndTransaction(SQL_COMMIT);
  SetAutoCommitAttribute(AutoCommit && !FExplicitTransaction);
  FAutoCommit = AutoCommit;
}

// ODBC has no call to begin a transaction; switching autocommit off makes the next statement start
// one. The flags follow the switch, so a failure there leaves no transaction recorded.
void TOdbcConnection::StartTransaction() {
  ClaimLine(nullptr);
  SetAutoCommitAttribute(false);
  FExplicitTransaction = true;
  FInTransaction = true;
}

// Shared by Commit() and Rollback(). FInTransaction is cleared whatever the driver answered. The
// driver returns to autocommit only after an explicit transaction and only if FAutoCommit is on;
// in manual mode the next statement opens a new transaction.
void TOdbcConnection::EndTransaction(SQLSMALLINT Completion) {
  CheckConnected();
  ClaimLine(nullptr);
  const SQLRETURN result = SQLEndTran(SQL_HANDLE_DBC, FConnection.get(), Completion);
  FInTransaction = false;
  if (FExplicitTransaction) {
    FExplicitTransaction = false;
    if (FAutoCommit)
      SetAutoCommitAttribute(true);
  }
  if (!Succeeded(result))
    ThrowDiagnostics(SQL_HANDLE_DBC, FConnection.get(),
                     Completion == SQL_COMMIT ? "COMMIT" : "ROLLBACK");
}

// ---- query ----

TOdbcQuery::TOdbcQuery(TOdbcConnection& Connection) : TDbQuery(Connection), FOdbc(Connection) {}

// Clears the cancel target before throwing, so a failed statement can no longer be cancelled.
void TOdbcQuery::Fail(SQLSMALLINT Type, SQLHANDLE Handle) {
  FOdbc.SetRunning(nullptr);
  FOdbc.ThrowDiagnostics(Type, Handle, SQL());
}

void TOdbcQuery::BindParams() {
  // Sized once, before any address is taken, since SQLBindParameter stores pointers that the
  // driver reads only at execution.
  FBound.assign(Params().size(), TOdbcParam{});
  for (std::size_t index = 0; index < Params().size(); ++index) {
    const TDbValue& value = Params()[index];
    TOdbcParam& bound = FBound[index];
    SQLSMALLINT c_type = SQL_C_CHAR, sql_type = SQL_VARCHAR, digits = 0;
    SQLULEN column_size = 1;
    SQLPOINTER buffer = nullptr;
    SQLLEN buffer_length = 0;
    switch (value.Kind()) {
    // A null keeps the defaults, a VARCHAR of size 1 with no buffer; the indicator alone tells the
    // driver that there is no value.
    case TDbValueKind::vkNull:
      bound.Indicator = SQL_NULL_DATA;
      break;
    case TDbValueKind::vkBoolean:
      bound.Bit = value.AsBoolean() ? 1 : 0;
      c_type = SQL_C_BIT, sql_type = SQL_BIT, buffer = &bound.Bit;
      break;
    case TDbValueKind::vkInteger:
      bound.Integer = value.AsInteger();
      c_type = SQL_C_SBIGINT, sql_type = SQL_BIGINT, column_size = 19, buffer = &bound.Integer;
      break;
    case TDbValueKind::vkFloat:
      bound.Float = value.AsFloat();
      c_type = SQL_C_DOUBLE, sql_type = SQL_DOUBLE, column_size = 15, buffer = &bound.Float;
      break;
    case TDbValueKind::vkString:
      bound.Wide = ToWide(value.AsString());
      c_type = SQL_C_WCHAR;
      // The limit counts UTF-16 units, not characters: 4000 units go as SQL_WVARCHAR, 4001 as
      // SQL_WLONGVARCHAR.
      sql_type = bound.Wide.size() > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
      // The column size is kept at 1 or more, while the indicator carries the real length. An
      // empty string is thus sent with size 1 and length 0, distinct from a null.
      column_size = std::max<SQLULEN>(bound.Wide.size(), 1);
      buffer = bound.Wide.data();
      bound.Indicator = buffer_length =
          static_cast<SQLLEN>(bound.Wide.size() * sizeof(SQLWCHAR));
      break;
    case TDbValueKind::vkBytes:
      bound.Bytes = value.ToText();
      c_type = SQL_C_BINARY;
      sql_type = bound.Bytes.size() > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY;
      column_size = std::max<SQLULEN>(bound.Bytes.size(), 1);
      buffer = bound.Bytes.data();
      bound.Indicator = buffer_length = static_cast<SQLLEN>(bound.Bytes.size());
      break;
    case TDbValueKind::vkDateTime: {
      const std::string text = FormatDateTimeText(value.AsDateTime());
      // The parts start at zero, so whatever the text does not contain stays zero; a text ending
      // after the date means midnight.
      int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, micros = 0;
      std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d.%d", &year, &month, &day, &hour, &minute,
                  &second, &micros);
      // The fraction field of the ODBC structure is in nanoseconds, hence the factor of 1000:
      // 250000 microseconds become 250000000.
      bound.Timestamp = {static_cast<SQLSMALLINT>(year),   static_cast<SQLUSMALLINT>(month),
                         static_cast<SQLUSMALLINT>(day),    static_cast<SQLUSMALLINT>(hour),
                         static_cast<SQLUSMALLINT>(minute), static_cast<SQLUSMALLINT>(second),
                         static_cast<SQLUINTEGER>(micros) * 1000};
      c_type = SQL_C_TYPE_TIMESTAMP, sql_type = SQL_TYPE_TIMESTAMP, column_size = 27, digits = 6;
      buffer = &bound.Timestamp;
      break;
    }
    }
    if (!Succeeded(SQLBindParameter(FStatement.get(), static_cast<SQLUSMALLINT>(index + 1),
                                    SQL_PARAM_INPUT, c_type, sql_type, column_size, digits, buffer,
                                    buffer_length, &bound.Indicator)))
      Fail(SQL_HANDLE_STMT, FStatement.get());
  }
}

// Common first half of DoOpen() and DoExecSQL(). On success the statement stays registered for
// Cancel(), which therefore also reaches a query whose rows are still being fetched, until
// DoClose() or Fail() clears it.
void TOdbcQuery::Execute() {
  SQLHSTMT statement = nullptr;
  // No statement handle exists if this fails, so the diagnostics are read from the connection.
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, FOdbc.Handle(), &statement)))
    FOdbc.ThrowDiagnostics(SQL_HANDLE_DBC, FOdbc.Handle(), SQL());
  FStatement.reset(statement);
  // A driver without timeouts ignores the attribute; the statement still runs.
  if (const unsigned timeout = FOdbc.QueryTimeout(); timeout > 0)
    SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT,
                   reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeout)), 0);
  BindParams();
  std::basic_string<SQLWCHAR> sql = ToWide(SQL());
  // Noted before execution, so a statement that fails in manual mode still leaves the transaction
  // marked as open.
  FOdbc.NoteStatement();
  FOdbc.SetRunning(statement);
  const SQLRETURN result =
      SQLExecDirectW(statement, sql.data(), static_cast<SQLINTEGER>(sql.size()));
  if (result == SQL_SUCCESS_WITH_INFO)
    FOdbc.CollectNotices(SQL_HANDLE_STMT, statement);
  // SQL_NO_DATA is no error here: ODBC 3 returns it for an UPDATE or DELETE that matched no rows.
  if (!Succeeded(result) && result != SQL_NO_DATA)
    Fail(SQL_HANDLE_STMT, statement);
}

void TOdbcQuery::DoOpen() {
  Execute();
  SQLSMALLINT columns = 0;
  // A statement without a result set reports zero columns, which leaves FFields empty and makes
  // DoFetch() end at once.
  SQLNumResultCols(FStatement.get(), &columns);
  for (SQLUSMALLINT column = 1; column <= columns; ++column) {
    SQLWCHAR name[512] = {};
    SQLSMALLINT name_length = 0, sql_type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (!Succeeded(SQLDescribeColW(FStatement.get(), column, name, 512, &name_length, &sql_type,
                                   &size, &digits, &nullable)))
      Fail(SQL_HANDLE_STMT, FStatement.get());
    TFieldDef def;
    def.Name = FromWide(name, std::min<std::size_t>(name_length, 511));
    def.DataType = FieldTypeOfSqlType(sql_type);
    def.NativeType = fmt::format("{}", sql_type);
    // For exact numerics the reported size is the precision, so DECIMAL(10,2) gives Precision 10
    // and Scale 2. Other types store it as Size, except long text and blobs and sizes that would
    // not fit below the largest int.
    if (sql_type == SQL_DECIMAL || sql_type == SQL_NUMERIC) {
      def.Precision = static_cast<int>(size);
      def.Scale = digits;
    } else if (def.DataType != ftWideMemo && def.DataType != ftMemo && def.DataType != ftBlob &&
               size < 0x7fffffff) {
      def.Size = static_cast<int>(size);
    }
    FFields.push_back(std::move(def));
  }
}

// Reads one value in pieces, since SQLGetData continues where the last call on the same column
// stopped. The indicator gives the bytes left before each call. For 20000 bytes of wide text the
// calls report 20000, 11810 and 3620, and yield 8190, 8190 and 3620 bytes.
void TOdbcQuery::ReadCell(SQLUSMALLINT Column, TFieldType Type, TDbCell& Cell) {
  const bool binary = IsBinaryFieldType(Type);
  const bool wide = IsWideText(Type);
  const SQLSMALLINT target = binary ? SQL_C_BINARY : wide ? SQL_C_WCHAR : SQL_C_CHAR;
  // The driver ends each character chunk with a terminator inside the buffer, so those bytes are
  // not data: 8190 of 8192 are usable for wide text, 8191 for narrow, and all of them for binary.
  const std::size_t terminator = binary ? 0 : wide ? sizeof(SQLWCHAR) : 1;
  std::string raw;
  char chunk[8192];
  Cell.Null = false;
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN result =
        SQLGetData(FStatement.get(), Column, target, chunk, sizeof(chunk), &indicator);
    if (result == SQL_NO_DATA)
      break;
    if (!Succeeded(result))
      Fail(SQL_HANDLE_STMT, FStatement.get());
    // Must be tested before the length: SQL_NULL_DATA is negative and would turn into a huge size
    // in the cast below.
    if (indicator == SQL_NULL_DATA) {
      Cell.Null = true;
      break;
    }
    const bool truncated = indicator == SQL_NO_TOTAL ||
                           static_cast<std::size_t>(indicator) > sizeof(chunk) - terminator;
    const std::size_t length =
        truncated ? sizeof(chunk) - terminator : static_cast<std::size_t>(indicator);
    // Wide chunks end on a whole code unit.
    raw.append(chunk, wide ? length - length % sizeof(SQLWCHAR) : length);
    if (!truncated)
      break;
  }
  // Converted only once all chunks are joined, because a surrogate pair may be split between two
  // of them.
  if (wide)
    Cell.Data = Utf16BytesToUtf8(raw);
  else if (Type == ftBoolean)
    Cell.Data = raw == "1" ? "true" : "false";
  else
    Cell.Data = std::move(raw);
  // A null boolean has just been given the text "false" above, so the data is emptied again.
  if (Cell.Null)
    Cell.Data.clear();
}

bool TOdbcQuery::DoFetch(TDbRow& Row) {
  if (!FStatement || FFields.empty())
    return false;
  const SQLRETURN result = SQLFetch(FStatement.get());
  if (result == SQL_NO_DATA)
    return false;
  if (!Succeeded(result))
    Fail(SQL_HANDLE_STMT, FStatement.get());
  Row.resize(FFields.size());
  // Columns are read from left to right, the order in which ODBC guarantees that SQLGetData works.
  for (std::size_t column = 0; column < FFields.size(); ++column)
    ReadCell(static_cast<SQLUSMALLINT>(column + 1), FFields[column].DataType, Row[column]);
  return true;
}

// The cancel target is cleared before the statement is freed, so Cancel() cannot reach a dead
// handle. The parameter buffers go last, after the statement that points to them.
void TOdbcQuery::DoClose() noexcept {
  FOdbc.SetRunning(nullptr);
  if (FStatement)
    SQLFreeStmt(FStatement.get(), SQL_CLOSE);
  FStatement.reset();
  FBound.clear();
}

// Returns -1 if no statement in the batch reported a count. An UPDATE of 3 rows, a SELECT and a
// DELETE of 2 rows give 2, since results with columns are passed over.
std::int64_t TOdbcQuery::DoExecSQL() {
  Execute();
  std::int64_t affected = -1;
  SQLRETURN more = SQL_SUCCESS;
  // A batch may answer with several counts and result sets; the last count stands.
  while (Succeeded(more)) {
    SQLLEN count = -1;
    SQLSMALLINT columns = 0;
    SQLNumResultCols(FStatement.get(), &columns);
    if (columns == 0 && Succeeded(SQLRowCount(FStatement.get(), &count)) && count >= 0)
      affected = count;
    more = SQLMoreResults(FStatement.get());
    if (more == SQL_SUCCESS_WITH_INFO)
      FOdbc.CollectNotices(SQL_HANDLE_STMT, FStatement.get());
  }
  // Only SQL_NO_DATA means that the batch was read to its end. Any other value is the error of a
  // later statement, which surfaces here and not in Execute().
  if (more != SQL_NO_DATA)
    Fail(SQL_HANDLE_STMT, FStatement.get());
  DoClose();
  return affected;
}

} // namespace

// The provider selects the SQL dialect and later the form of the connection string. The returned
// object holds no ODBC handles until Open() is called.
std::unique_ptr<TDbConnection> CreateOdbcConnection(TDbProvider Provider) {
  if (Provider != TDbProvider::dpSQLServer && Provider != TDbProvider::dpOracle)
    throw EDbError("ODBC connections are made for SQL Server and Oracle only");
  return std::make_unique<TOdbcConnection>(Provider);
}

} // namespace orv::db
