/*
 * Builds PostgreSQL connection settings from arguments, environment variables or a project
 * connection, checks them, and maps them onto the database layer's connect parameters.
 * FromEnvironment and SettingsFromConnection both start from Create, which trims and sets the
 * default time-outs, and then override what their source supplies. Building checks no ranges: that
 * is left to Validate and ValidateForRun, and ConnectParams copies the values it is given. The six
 * SSL modes survive in the settings and shrink to two, disabled or fully verified, only in
 * ConnectParams.
 */
#include "loader/postgres/pg_connection_settings.h"

#include "core/text_compare.h"
#include "db/client_defaults.h"

#include "model/pg_connection.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace orv {

// getenv gives null for an unset variable, which std::string must not be built from; unset and
// set-but-empty both come back as empty text.
static std::string EnvText(const char* Name) {
  const char* value = std::getenv(Name);
  return value ? std::string(value) : std::string();
}

// A blank or malformed value takes the default; zero and negatives pass on to Validate.
static int32_t EnvInteger(const char* Name, int32_t Default) {
  const std::string text = TrimmedText(EnvText(Name));
  if (text.empty())
    return Default;
  int32_t value = 0;
  // The whole text has to be consumed: "5432x" stops at the x, "+5" never starts and 99999999999
  // does not fit, so all three take the default. "-1" parses and is returned as it is.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    return Default;
  return value;
}

TPostgreSQLConnectionSettings TPostgreSQLConnectionSettings::Create(
    const std::string& Host, int32_t Port, const std::string& DatabaseName,
    const std::string& UserName, const std::string& Password, TPostgreSQLSSLMode SSLMode) {
  TPostgreSQLConnectionSettings settings;
  settings.FHost = TrimmedText(Host);
  settings.FPort = Port;
  settings.FDatabaseName = TrimmedText(DatabaseName);
  settings.FUserName = TrimmedText(UserName);
  // Blanks can be part of a password, so this field alone is not trimmed.
  settings.FPassword = Password;
  settings.FSSLMode = SSLMode;
  settings.FConnectionTimeoutSeconds = 15;
  settings.FCommandTimeoutSeconds = 30;
  return settings;
}

// A bad PGSSLMODE makes the whole call throw, while a bad number falls back to its default. An
// unset PGSSLMODE means prefer, which ConnectParams turns into verified TLS.
TPostgreSQLConnectionSettings TPostgreSQLConnectionSettings::FromEnvironment() {
  TPostgreSQLConnectionSettings settings =
      Create(EnvText("PGHOST"), EnvInteger("PGPORT", 5432), EnvText("PGDATABASE"),
             EnvText("PGUSER"), EnvText("PGPASSWORD"),
             PostgreSQL::Load::ParseSSLMode(EnvText("PGSSLMODE")));
  settings.FConnectionTimeoutSeconds = EnvInteger("PGCONNECT_TIMEOUT", 15);
  settings.FCommandTimeoutSeconds = EnvInteger("SQLLARCH_PG_COMMAND_TIMEOUT", 30);
  return settings;
}

bool TPostgreSQLConnectionSettings::Validate(std::string& Message) const {
  return Check(Message, TEmptyFields::Refused);
}

bool TPostgreSQLConnectionSettings::ValidateForRun(std::string& Message) const {
  return Check(Message, TEmptyFields::LeftToClientLibrary);
}

// The first rule that fails sets the text and ends the chain, so a missing host hides a bad port.
// An empty Message is itself the success result, which is why it is cleared first.
bool TPostgreSQLConnectionSettings::Check(std::string& Message, TEmptyFields Empty) const {
  Message.clear();
  using db::TClientValue;
  const bool lenient = Empty == TEmptyFields::LeftToClientLibrary;
  // In the strict mode the client library is not even asked, so the answer does not depend on the
  // machine's environment.
  const auto library_has = [lenient](TClientValue Value) {
    return lenient && db::ClientLibraryProvides(db::TDbProvider::dpPostgres, Value);
  };
  // Port 0 passes only in the lenient mode, while -1 and 65536 fail in both. The database name has
  // no rule here.
  if (FHost.empty() && !library_has(TClientValue::cvHost))
    Message = "Enter the PostgreSQL server name or IP address.";
  else if (FPort < 0 || FPort > 65535 || (FPort == 0 && !lenient))
    Message = "The PostgreSQL port must be between 1 and 65535.";
  else if (FUserName.empty() && !library_has(TClientValue::cvUser))
    Message = "Enter the PostgreSQL user name.";
  else if (FConnectionTimeoutSeconds <= 0)
    Message = "The PostgreSQL connection timeout must be greater than zero.";
  else if (FCommandTimeoutSeconds <= 0)
    Message = "The PostgreSQL command timeout must be greater than zero.";
  return Message.empty();
}

// Uses the strict rules, so a host that only libpq's environment supplies does not count as
// configured, while an empty database name still does.
bool TPostgreSQLConnectionSettings::IsConfigured() const {
  std::string message;
  return Validate(message);
}

// User and password stay out of the text. An empty database leaves a trailing slash, as in
// "db1:5432/".
std::string TPostgreSQLConnectionSettings::DisplayTarget() const {
  return fmt::format("{}:{}/{}", FHost, FPort, FDatabaseName);
}

namespace PostgreSQL::Load {

// These names do not read back through ParseSSLMode: "smRequire" is lower-cased to "smrequire",
// which it refuses.
std::string SSLModeName(TPostgreSQLSSLMode Mode) {
  switch (Mode) {
  case TPostgreSQLSSLMode::pgsslDisable: return "smDisable";
  case TPostgreSQLSSLMode::pgsslAllow: return "smAllow";
  case TPostgreSQLSSLMode::pgsslPrefer: return "smPrefer";
  case TPostgreSQLSSLMode::pgsslRequire: return "smRequire";
  case TPostgreSQLSSLMode::pgsslVerifyCA: return "smVerifyCA";
  case TPostgreSQLSSLMode::pgsslVerifyFull: return "smVerifyFull";
  }
  throw std::out_of_range("Unknown PostgreSQL SSL mode");
}

TPostgreSQLSSLMode ParseSSLMode(const std::string& Text) {
  const std::string mode = LowerCaseAscii(TrimWhitespace(Text));
  if (mode.empty() || mode == "prefer")
    return TPostgreSQLSSLMode::pgsslPrefer;
  if (mode == "disable")
    return TPostgreSQLSSLMode::pgsslDisable;
  if (mode == "allow")
    return TPostgreSQLSSLMode::pgsslAllow;
  if (mode == "require")
    return TPostgreSQLSSLMode::pgsslRequire;
  // The spelling without a hyphen is accepted beside libpq's own, here and for verify-full.
  if (mode == "verify-ca" || mode == "verifyca")
    return TPostgreSQLSSLMode::pgsslVerifyCA;
  if (mode == "verify-full" || mode == "verifyfull")
    return TPostgreSQLSSLMode::pgsslVerifyFull;
  // A misspelling such as "requir" stops the caller here instead of silently choosing a mode.
  throw std::invalid_argument("Unsupported PostgreSQL SSL mode: " + Text);
}

// The description only knows SSL on or off, so the other four modes never come from here. A
// command time-out of zero or less in the description leaves Create's 30 seconds in place.
TPostgreSQLConnectionSettings SettingsFromConnection(const TPGConnection& Connection) {
  TPostgreSQLConnectionSettings settings = TPostgreSQLConnectionSettings::Create(
      Connection.ServerName(), Connection.Port, Connection.Database(), Connection.UserName(),
      Connection.Password(),
      Connection.UseSSL ? TPostgreSQLSSLMode::pgsslRequire : TPostgreSQLSSLMode::pgsslDisable);
  // The project's command time-out: every statement of the session ends at it, lock waits too.
  if (Connection.CommandTimeout() > 0)
    settings.FCommandTimeoutSeconds = Connection.CommandTimeout();
  // The file names are kept even when SSL is off; ConnectParams then leaves them out.
  settings.FSSLRootCert = TrimmedText(Connection.CA);
  settings.FSSLCert = TrimmedText(Connection.Cert);
  settings.FSSLKey = TrimmedText(Connection.SSLKey);
  return settings;
}

// Allow counts as no, because in libpq it tries an unencrypted connection first and TLS only if
// that fails.
static bool AsksForTls(TPostgreSQLSSLMode Mode) {
  switch (Mode) {
  case TPostgreSQLSSLMode::pgsslDisable:
  case TPostgreSQLSSLMode::pgsslAllow: return false;
  case TPostgreSQLSSLMode::pgsslPrefer:
  case TPostgreSQLSSLMode::pgsslRequire:
  case TPostgreSQLSSLMode::pgsslVerifyCA:
  case TPostgreSQLSSLMode::pgsslVerifyFull: return true;
  }
  throw std::out_of_range("Unknown PostgreSQL SSL mode");
}

db::TDbConnectParams ConnectParams(const TPostgreSQLConnectionSettings& Settings,
                                   const std::string& DatabaseName,
                                   const std::string& ApplicationName) {
  db::TDbConnectParams params;
  params.Provider = db::TDbProvider::dpPostgres;
  params.Host = Settings.FHost;
  params.Port = Settings.FPort;
  // The argument decides, not Settings.FDatabaseName, so one set of settings can open several
  // databases.
  params.Database = DatabaseName;
  params.User = Settings.FUserName;
  params.Password = Settings.FPassword;
  params.ConnectTimeout = Settings.FConnectionTimeoutSeconds;
  params.Tls = AsksForTls(Settings.FSSLMode) ? db::TDbTlsMode::tmVerifyFull
                                             : db::TDbTlsMode::tmDisable;
  params.Options["application_name"] = ApplicationName;
  // Settings that skipped validation can hold zero or less; the option is then left out
  // altogether.
  if (Settings.FCommandTimeoutSeconds > 0)
    params.Options["statement_timeout"] = std::to_string(Settings.FCommandTimeoutSeconds);
  // Certificate files go along only with TLS, and an empty name adds no option rather than an
  // empty one.
  if (params.Tls == db::TDbTlsMode::tmVerifyFull) {
    if (!Settings.FSSLRootCert.empty())
      params.Options["sslrootcert"] = Settings.FSSLRootCert;
    if (!Settings.FSSLCert.empty())
      params.Options["sslcert"] = Settings.FSSLCert;
    if (!Settings.FSSLKey.empty())
      params.Options["sslkey"] = Settings.FSSLKey;
  }
  return params;
}

} // namespace PostgreSQL::Load

} // namespace orv
