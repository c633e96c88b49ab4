/*
 * Runs catalog statements over one libpq connection that is opened in the constructor and closed
 * with the reader. Run passes each statement to RunOnce, which binds the parameters, executes and
 * copies the rows out, and it repeats the call when a private exception type marks the failure as
 * a passing one. Execute sends plain commands on the same connection and returns no rows. Other
 * failures surface as std::runtime_error with the server's message.
 */
#pragma once
// The catalog reader seam implemented directly on libpq, for the tests that read the live
// PostgreSQL test server.

#include "model/postgres/pg_catalog_reader.h"

#include "support/test_servers.h"

#include <libpq-fe.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::test {

class TLibpqCatalogReader : public TPostgreSQLCatalogReader {
public:
  explicit TLibpqCatalogReader(const TTestServer& Server) : FConnection(nullptr, &PQfinish) {
    // The text of the port needs a named variable, because values keeps a pointer into it until
    // the connect call returns.
    const std::string port = std::to_string(Server.Port);
    // The two arrays are matched by position and end at the null entry, so an option must be added
    // at the same place in both.
    const char* keywords[] = {"host",   "port",           "user", "password",
                              "dbname", "connect_timeout", nullptr};
    const char* values[] = {Server.Host.c_str(),     port.c_str(), Server.User.c_str(),
                            Server.Password.c_str(), Server.Database.c_str(), "10", nullptr};
    FConnection.reset(PQconnectdbParams(keywords, values, /*expand_dbname=*/0));
    // A failed connect still returns a connection object, which holds the error text. FConnection
    // already owns it, so it is released when the constructor throws.
    if (!FConnection || PQstatus(FConnection.get()) != CONNECTION_OK)
      throw std::runtime_error("cannot connect to the PostgreSQL test server: " +
                               std::string(PQerrorMessage(FConnection.get())));
  }

  /// Runs Statement; a catalog function may fail on an object that another test dropped while
  /// the statement ran (SQLSTATE XX000), so such a failure is tried again a few times.
  TPostgreSQLCatalogResult Run(const std::string& Statement,
                               const TPostgreSQLParameters& Parameters) override {
    for (int attempt = 1;; ++attempt) {
      try {
        return RunOnce(Statement, Parameters);
      } catch (const EConcurrentDrop&) {
        // Attempts 1 and 2 are swallowed and the third is rethrown, so a lasting XX000 error still
        // reaches the caller.
        if (attempt == 3)
          throw;
      }
    }
  }

  /// Runs SQL commands (several may be separated by semicolons); throws when one fails.
  void Execute(const std::string& Commands) {
    // PQexec returns the result of the last command it ran and stops at the first failure, so one
    // status check covers the whole string.
    TResult result(PQexec(FConnection.get(), Commands.c_str()), &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
      throw std::runtime_error("command failed: " +
                               std::string(PQerrorMessage(FConnection.get())));
  }

private:
  using TResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

  // Marks the failures that Run may repeat. It derives from std::runtime_error, so callers can
  // catch the final one like other errors.
  struct EConcurrentDrop : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  TPostgreSQLCatalogResult RunOnce(const std::string& Statement,
                                   const TPostgreSQLParameters& Parameters) {
    // The pointers borrow from Parameters, which outlives the call. A null pointer sends SQL NULL,
    // while an empty string stays an empty string.
    std::vector<const char*> values;
    for (const auto& p : Parameters)
      values.push_back(p ? p->c_str() : nullptr);
    TResult result(PQexecParams(FConnection.get(), Statement.c_str(),
                                static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                                nullptr, /*resultFormat=*/0),
                   &PQclear);
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
      // The field is null when the failure did not come from the server, such as a lost
      // connection, so it is tested before the comparison.
      const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
      if (state && std::string(state) == "XX000")
        throw EConcurrentDrop(PQerrorMessage(FConnection.get()));
      throw std::runtime_error("catalog statement failed: " +
                               std::string(PQerrorMessage(FConnection.get())) + "\n" + Statement);
    }
    TPostgreSQLCatalogResult rows;
    const int columns = PQnfields(result.get());
    for (int column_idx = 0; column_idx < columns; ++column_idx)
      rows.ColumnNames.emplace_back(PQfname(result.get(), column_idx));
    for (int row_idx = 0; row_idx < PQntuples(result.get()); ++row_idx) {
      auto& row = rows.Rows.emplace_back();
      for (int column_idx = 0; column_idx < columns; ++column_idx) {
        // PQgetvalue gives an empty string for NULL too, so only this test keeps the two apart.
        if (PQgetisnull(result.get(), row_idx, column_idx))
          row.emplace_back(std::nullopt);
        else
          row.emplace_back(std::string(PQgetvalue(result.get(), row_idx, column_idx),
                                       PQgetlength(result.get(), row_idx, column_idx)));
      }
    }
    return rows;
  }

  std::unique_ptr<PGconn, decltype(&PQfinish)> FConnection;
};

} // namespace orv::test
