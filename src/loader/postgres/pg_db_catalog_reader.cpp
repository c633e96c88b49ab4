/*
 * Runs catalog statements on a read-only PostgreSQL session of its own and hands the rows out one
 * by one (Stream) or collected (Run). Both go through Execute, which connects when needed,
 * rewrites the numbered parameters and refills a single row buffer for each row fetched. The
 * session opens at the first statement, not in the constructor, and is reused while it reports
 * itself connected.
 */
#include "loader/postgres/pg_db_catalog_reader.h"

#include "db/connection_factory.h"
#include "db/db_connection.h"

#include <fmt/format.h>

#include <cctype>
#include <functional>
#include <stdexcept>

namespace orv {

// Only the settings are checked here, by the lenient rules that leave gaps to libpq; an
// unreachable server shows up at the first Execute.
TPostgreSQLDbCatalogReader::TPostgreSQLDbCatalogReader(const TPostgreSQLConnectionSettings& Settings,
                                                       TPostgreSQLProbeCancelCheck CancelCheck)
    : FSettings(Settings), FCancelCheck(std::move(CancelCheck)) {
  std::string message;
  if (!FSettings.ValidateForRun(message))
    throw std::invalid_argument(message);
}

TPostgreSQLDbCatalogReader::~TPostgreSQLDbCatalogReader() {
  if (FConnection)
    FConnection->Close();
}

void TPostgreSQLDbCatalogReader::EnsureConnected() {
  if (FConnection && FConnection->Connected())
    return;
  FConnection.reset();
  // The connection stays local until it is fully set up. If Open or one of the settings below
  // throws, FConnection remains null and the next call starts afresh, so no half-prepared session
  // is ever used.
  auto connection = db::CreateConnection(db::TDbProvider::dpPostgres);
  // The same settings rule as the physical connection: TLS asked for is verified the same way.
  connection->Open(PostgreSQL::Load::ConnectParams(FSettings, FSettings.FDatabaseName,
                                                   "SQL Larch PostgreSQL Probe"));
  // With each statement in its own transaction, the read-only default below applies from the very
  // next one; it would not affect a transaction already open.
  connection->SetAutoCommit(true);
  // No statement of this session can write, whatever a catalog text holds.
  connection->ExecSQL("set default_transaction_read_only = on");
  // PostgreSQL reads a bare number as milliseconds, so 30 becomes 30000. Widening first keeps
  // 2147484 seconds and more from overflowing 32 bits.
  connection->ExecSQL(
      fmt::format("set statement_timeout = {}", int64_t{FSettings.FCommandTimeoutSeconds} * 1000));
  FConnection = std::move(connection);
}

// The seam numbers its parameters ($1, $2, ...), the database layer takes "?" in order. A "$"
// followed by digits is a parameter only when parameters are given, so a statement without
// them passes unchanged.
static std::string BindParameters(const std::string& Statement,
                                  const TPostgreSQLParameters& Parameters,
                                  std::vector<size_t>& Order) {
  // With two parameters, "a = $2 or b = $1 or c = $2" becomes "a = ? or b = ? or c = ?" and Order
  // becomes 1, 0, 1: a repeated parameter is bound once per use.
  std::string sql;
  for (size_t pos = 0; pos < Statement.size(); ++pos) {
    size_t end = pos + 1;
    // All following digits are taken, so $12 is parameter twelve and not $1 before a 2. A "$"
    // without digits is copied as text.
    while (Statement[pos] == '$' && end < Statement.size() &&
           std::isdigit(static_cast<unsigned char>(Statement[end])))
      ++end;
    if (Statement[pos] != '$' || end == pos + 1 || Parameters.empty()) {
      sql += Statement[pos];
      continue;
    }
    const size_t number = std::stoul(Statement.substr(pos + 1, end - pos - 1));
    if (number < 1 || number > Parameters.size())
      throw std::invalid_argument("catalog statement names parameter $" + std::to_string(number) +
                                  " of " + std::to_string(Parameters.size()));
    Order.push_back(number - 1);
    sql += '?';
    // Stops on the last digit because the loop's own increment steps past it.
    pos = end - 1;
  }
  return sql;
}

void TPostgreSQLDbCatalogReader::Execute(const std::string& Statement,
                                         const TPostgreSQLParameters& Parameters,
                                         TPostgreSQLCatalogResult& Current,
                                         const std::function<void(size_t)>& OnRow) {
  // Cancelling is checked before connecting, after the open and before each row, but not while
  // Open waits for the server.
  CheckProbeCancelled(FCancelCheck);
  EnsureConnected();
  std::unique_ptr<db::TDbQuery> query = FConnection->CreateQuery();
  std::vector<size_t> order;
  query->SetSQL(BindParameters(Statement, Parameters, order));
  for (size_t index : order)
    query->AddParam(Parameters[index] ? db::TDbValue(*Parameters[index]) : db::TDbValue::Null());
  query->Open();
  CheckProbeCancelled(FCancelCheck);
  Current.ColumnNames.clear();
  for (const db::TFieldDef& field : query->FieldDefs())
    Current.ColumnNames.push_back(field.Name);
  const size_t field_count = Current.ColumnNames.size();
  // The one row is overwritten by each fetch, so OnRow must take what it needs before it returns.
  // It must not resize Rows either, since the reference below points into it.
  Current.Rows.assign(1, std::vector<std::optional<std::string>>(field_count));
  auto& row = Current.Rows.front();
  size_t row_number = 0;
  for (; !query->Eof(); query->Next()) {
    CheckProbeCancelled(FCancelCheck);
    const db::TDbRow& cells = query->CurrentRow();
    for (size_t field_idx = 0; field_idx < field_count; ++field_idx) {
      // Resetting clears the previous row's value and keeps NULL distinct from an empty string.
      if (cells[field_idx].Null)
        row[field_idx].reset();
      else
        row[field_idx] = cells[field_idx].Data;
    }
    OnRow(++row_number);
  }
}

void TPostgreSQLDbCatalogReader::Stream(const std::string& Statement,
                                        const TPostgreSQLParameters& Parameters,
                                        const TPostgreSQLRowSink& Sink) {
  TPostgreSQLCatalogResult current;
  // The row index is always 0, the shared buffer; RowNumber carries the real position, counted
  // from 1.
  Execute(Statement, Parameters, current,
          [&](size_t RowNumber) { Sink(TPostgreSQLResultRow(current, 0, RowNumber)); });
}

TPostgreSQLCatalogResult TPostgreSQLDbCatalogReader::Run(const std::string& Statement,
                                                         const TPostgreSQLParameters& Parameters) {
  // Two results are needed because the buffer holds one blank row even when the query returns
  // none. The copies go into the other, which then has column names and no rows.
  TPostgreSQLCatalogResult current;
  TPostgreSQLCatalogResult result;
  Execute(Statement, Parameters, current,
          [&](size_t) { result.Rows.push_back(current.Rows.front()); });
  result.ColumnNames = std::move(current.ColumnNames);
  return result;
}

} // namespace orv
