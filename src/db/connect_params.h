#pragma once
// TDbConnectParams: where and how a connection logs in, and TDbProvider, the driver to use.

#include "core/enum_info.h"

#include <map>
#include <optional>
#include <string>

namespace orv::db {

ORV_ENUM(TDbProvider, dpSQLServer, dpOracle, dpMySQL, dpPostgres, dpRecorded)

ORV_ENUM(TDbTlsMode,
         /// No TLS asked for: the client library's own default and settings decide (libpq's
         /// PGSSLMODE or service, else "prefer"; the [client] group of MariaDB's option files).
         tmDisable,
         /// TLS, with the server's certificate checked against the trusted roots (or the
         /// "sslrootcert" option) and its name against Host.
         tmVerifyFull)

/// Everything a driver needs to open a connection. Options hold provider settings by name:
///   "sslrootcert", "sslcert", "sslkey"  CA, client certificate and key files for TLS;
///   "sslcipher"                         MySQL: the TLS ciphers allowed;
///   "compress"                          MySQL: "1" compresses the protocol;
///   "application_name"                  PostgreSQL: the name the server shows for the session;
///   "charset"                           MySQL only, instead of utf8mb4;
///   "multi_statements"                  MySQL: "1" lets one statement text hold several;
///   "statement_timeout"                 seconds a statement may run or wait: MySQL waits that
///                                       long for a lock and a little longer for the server's
///                                       answer; PostgreSQL's statement and lock time-outs;
///   "odbc_driver", "dsn"                ODBC: the driver name or a data source name;
///   "odbc:<Keyword>"                    ODBC: an extra connection-string keyword;
///   "fixture", "dialect"                Recorded: the fixture file and the dialect it stands for.
struct TDbConnectParams {
  TDbProvider Provider = TDbProvider::dpPostgres;
  std::string Host;
  /// 0 for the provider's default port.
  int Port = 0;
  std::string Database;
  std::string User;
  std::string Password;
  /// Seconds; 0 for the driver's default.
  int ConnectTimeout = 15;
  TDbTlsMode Tls = TDbTlsMode::tmDisable;
  std::map<std::string, std::string> Options;

  /// The option's value, or nullopt when it is not set.
  std::optional<std::string> Option(const std::string& Name) const {
    const auto found = Options.find(Name);
    if (found == Options.end())
      return std::nullopt;
    return found->second;
  }
};

} // namespace orv::db
