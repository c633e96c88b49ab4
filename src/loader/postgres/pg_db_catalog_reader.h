#pragma once
// TPostgreSQLDbCatalogReader: the catalog reader seam on the database layer, over a connection
// of its own that is read-only for its whole life.

#include "loader/postgres/pg_connection_settings.h"
#include "loader/postgres/pg_probe.h"
#include "model/postgres/pg_catalog_reader.h"

#include <functional>
#include <memory>

namespace orv {

namespace db {
class TDbConnection;
}

class TPostgreSQLDbCatalogReader : public TPostgreSQLCatalogReader {
public:
  /// Throws std::invalid_argument with the validation message for unusable settings; connects
  /// on the first statement.
  TPostgreSQLDbCatalogReader(const TPostgreSQLConnectionSettings& Settings,
                             TPostgreSQLProbeCancelCheck CancelCheck);
  ~TPostgreSQLDbCatalogReader() override;

  /// Checks for cancel before, after opening and between rows (EPostgreSQLProbeCancelled);
  /// connect and statement failures propagate as EDbError. Parameters bind to "?" in order.
  TPostgreSQLCatalogResult Run(const std::string& Statement,
                               const TPostgreSQLParameters& Parameters) override;
  /// As Run, but each row goes to Sink as it arrives from the server (the database layer reads
  /// the result in single-row or chunked mode), so only the current row is held.
  void Stream(const std::string& Statement, const TPostgreSQLParameters& Parameters,
              const TPostgreSQLRowSink& Sink) override;

private:
  void EnsureConnected();
  /// Runs Statement; Current takes the column names and, row by row, the one current row,
  /// after which OnRow gets the row's number (from 1).
  void Execute(const std::string& Statement, const TPostgreSQLParameters& Parameters,
               TPostgreSQLCatalogResult& Current, const std::function<void(size_t)>& OnRow);

  TPostgreSQLConnectionSettings FSettings;
  TPostgreSQLProbeCancelCheck FCancelCheck;
  std::unique_ptr<db::TDbConnection> FConnection;
};

} // namespace orv
