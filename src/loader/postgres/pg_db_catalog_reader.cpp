#include "loader/postgres/pg_db_catalog_reader.h"

#include "db/connection_factory.h"
#include "db/db_connection.h"

#include <fmt/format.h>

#include <cctype>
#include <stdexcept>

namespace orv {

TPostgreSQLDbCatalogReader::TPostgreSQLDbCatalogReader(const TPostgreSQLConnectionSettings& Settings,
                                                       TPostgreSQLProbeCancelCheck CancelCheck)
    : FSettings(Settings), FCancelCheck(std::move(CancelCheck)) {
  std::string message;
  if (!FSettings.Validate(message))
    throw std::invalid_argument(message);
}

TPostgreSQLDbCatalogReader::~TPostgreSQLDbCatalogReader() {
  if (FConnection)
    FConnection->Close();
}

db::TDbConnection& TPostgreSQLDbCatalogReader::Connection() {
  EnsureConnected();
  return *FConnection;
}

void TPostgreSQLDbCatalogReader::EnsureConnected() {
  if (FConnection && FConnection->Connected())
    return;
  FConnection.reset();
  auto connection = db::CreateConnection(db::TDbProvider::dpPostgres);
  // The same settings rule as the physical connection: TLS asked for is verified the same way.
  connection->Open(PostgreSQL::Load::ConnectParams(FSettings, FSettings.FDatabaseName,
                                                   "SQL Larch PostgreSQL Probe"));
  connection->SetAutoCommit(true);
  // No statement of this session can write, whatever a catalog text holds.
  connection->ExecSQL("set default_transaction_read_only = on");
  connection->ExecSQL(
      fmt::format("set statement_timeout = {}", int64_t{FSettings.FCommandTimeoutSeconds} * 1000));
  FConnection = std::move(connection);
}

TPostgreSQLCatalogResult TPostgreSQLDbCatalogReader::Run(const std::string& Statement,
                                                         const TPostgreSQLParameters& Parameters) {
  CheckProbeCancelled(FCancelCheck);
  EnsureConnected();
  std::unique_ptr<db::TDbQuery> query = FConnection->CreateQuery();
  // The seam numbers its parameters ($1, $2, ...), the database layer takes "?" in order.
  std::string sql;
  std::vector<size_t> order;
  for (size_t pos = 0; pos < Statement.size(); ++pos) {
    size_t end = pos + 1;
    while (Statement[pos] == '$' && end < Statement.size() && std::isdigit(static_cast<unsigned char>(Statement[end])))
      ++end;
    if (Statement[pos] != '$' || end == pos + 1 || Parameters.empty()) {
      sql += Statement[pos];
      continue;
    }
    const size_t number = std::stoul(Statement.substr(pos + 1, end - pos - 1));
    if (number < 1 || number > Parameters.size())
      throw std::invalid_argument("catalog statement names parameter $" + std::to_string(number) +
                                  " of " + std::to_string(Parameters.size()));
    order.push_back(number - 1);
    sql += '?';
    pos = end - 1;
  }
  query->SetSQL(sql);
  for (size_t index : order)
    query->AddParam(Parameters[index] ? db::TDbValue(*Parameters[index]) : db::TDbValue::Null());
  query->Open();
  CheckProbeCancelled(FCancelCheck);
  TPostgreSQLCatalogResult result;
  for (const db::TFieldDef& field : query->FieldDefs())
    result.ColumnNames.push_back(field.Name);
  const int field_count = query->FieldCount();
  for (; !query->Eof(); query->Next()) {
    CheckProbeCancelled(FCancelCheck);
    auto& row = result.Rows.emplace_back();
    row.reserve(field_count);
    for (int field_idx = 0; field_idx < field_count; ++field_idx) {
      if (query->IsNull(field_idx))
        row.emplace_back(std::nullopt);
      else
        row.emplace_back(query->AsString(field_idx));
    }
  }
  return result;
}

} // namespace orv
