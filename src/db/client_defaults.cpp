/*
 * Decides from environment variables and one file check whether a login value left empty can still
 * be filled, and picks the CA bundle path. Nothing is cached, so each call sees the environment as
 * it is then.
 */
#include "db/client_defaults.h"

#include <openssl/x509.h>

#include <cstdlib>
#include <filesystem>

namespace orv::db {

static bool EnvSet(const char* Name) {
  const char* value = std::getenv(Name);
  return value && *value;
}

static bool UserOptionFileExists() {
  const char* home = std::getenv("HOME");
  if (!home || !*home)
    return false;
  // With the error_code overload, a path that cannot be examined gives false instead of an
  // exception.
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(home) / ".my.cnf", ec);
}

bool ClientLibraryProvides(TDbProvider Provider, TClientValue Value) {
  switch (Provider) {
  case TDbProvider::dpPostgres:
    // PGSERVICE counts for host and user alike; the service's own entries are not looked up.
    if (EnvSet("PGSERVICE"))
      return true;
    return Value == TClientValue::cvHost ? EnvSet("PGHOST") || EnvSet("PGHOSTADDR")
                                         : EnvSet("PGUSER");
  case TDbProvider::dpMySQL:
    return UserOptionFileExists() || (Value == TClientValue::cvHost && EnvSet("MYSQL_HOST"));
  case TDbProvider::dpSQLServer:
  case TDbProvider::dpOracle:
  case TDbProvider::dpRecorded: return false;
  }
  return false;
}

std::string SystemTrustedRootsFile() {
  if (const char* file = std::getenv(X509_get_default_cert_file_env()); file && *file)
    return file;
  return X509_get_default_cert_file();
}

} // namespace orv::db
