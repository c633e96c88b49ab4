#pragma once
// TPostgreSQLConnectionSettings: the server a PostgreSQL load talks to, validated, and turned
// into the connect parameters of the database layer by one rule for every connection.

#include "db/connect_params.h"

#include <cstdint>
#include <string>

namespace orv {

class TPGConnection;

/// In this order: the mappings below rely on it.
enum class TPostgreSQLSSLMode {
  pgsslDisable,
  pgsslAllow,
  pgsslPrefer,
  pgsslRequire,
  pgsslVerifyCA,
  pgsslVerifyFull
};

struct TPostgreSQLConnectionSettings {
  std::string FHost;
  int32_t FPort = 0;
  std::string FDatabaseName;
  std::string FUserName;
  std::string FPassword;
  TPostgreSQLSSLMode FSSLMode = TPostgreSQLSSLMode::pgsslDisable;
  int32_t FConnectionTimeoutSeconds = 15;
  int32_t FCommandTimeoutSeconds = 30;
  /// CA, client certificate and key files; empty for the system's trusted roots and no client
  /// certificate. Every connection of a load verifies the server with these same files.
  std::string FSSLRootCert;
  std::string FSSLCert;
  std::string FSSLKey;

  /// Host, database and user trimmed, the password as given; time-outs 15 and 30 seconds.
  static TPostgreSQLConnectionSettings Create(const std::string& Host, int32_t Port,
                                              const std::string& DatabaseName,
                                              const std::string& UserName,
                                              const std::string& Password,
                                              TPostgreSQLSSLMode SSLMode);
  /// From PGHOST, PGPORT, PGDATABASE, PGUSER, PGPASSWORD, PGSSLMODE, PGCONNECT_TIMEOUT and
  /// SQLLARCH_PG_COMMAND_TIMEOUT; throws std::invalid_argument for an unsupported PGSSLMODE.
  static TPostgreSQLConnectionSettings FromEnvironment();

  /// False with the first failing rule's message; Message is empty on success. What the user
  /// gave is checked as given: an empty host or user and port 0 are refused.
  bool Validate(std::string& Message) const;
  /// As Validate, but for opening a connection: an empty host or user that libpq can fill (its
  /// environment, service file) and port 0 (libpq's default or PGPORT) are left to libpq.
  bool ValidateForRun(std::string& Message) const;
  bool IsConfigured() const;
  /// "host:port/database".
  std::string DisplayTarget() const;

private:
  enum class TEmptyFields { Refused, LeftToClientLibrary };
  bool Check(std::string& Message, TEmptyFields Empty) const;
};

namespace PostgreSQL::Load {

/// "smDisable" ... "smVerifyFull"; throws std::out_of_range "Unknown PostgreSQL SSL mode" for
/// an ordinal outside the six.
std::string SSLModeName(TPostgreSQLSSLMode Mode);
/// Trimmed and lower-cased; empty means prefer. Throws std::invalid_argument
/// "Unsupported PostgreSQL SSL mode: <text as given>" for anything else.
TPostgreSQLSSLMode ParseSSLMode(const std::string& Text);
/// Require when the description asks for SSL, else disable; time-outs always 15 and 30.
TPostgreSQLConnectionSettings SettingsFromConnection(const TPGConnection& Connection);
/// The database layer's parameters. Every mode that asks for TLS (prefer and stricter) becomes
/// verified TLS: the line is never left unencrypted or unverified by itself. DatabaseName is
/// the database to open (the caller decides on a fallback).
db::TDbConnectParams ConnectParams(const TPostgreSQLConnectionSettings& Settings,
                                   const std::string& DatabaseName,
                                   const std::string& ApplicationName);

} // namespace PostgreSQL::Load

} // namespace orv
