/*
 * Builds one ODBC connection string by appending attributes in a fixed order: data source or
 * driver, server details, credentials, then the caller's extra options. Each attribute goes
 * through OdbcAttribute, which checks the keyword and escapes the value, so the builder does no
 * quoting itself. No state is kept between calls, and input that is refused throws instead of
 * returning a partial string.
 */
#include "db/odbc_connection_string.h"

#include "db/db_error.h"

#include <fmt/format.h>

namespace orv::db {

static bool IsValidKeyword(std::string_view Keyword) {
  // The empty test must come first, since front() and back() are undefined on an empty view.
  if (Keyword.empty() || Keyword.front() == ' ' || Keyword.back() == ' ')
    return false;
  // The cast keeps UTF-8 bytes above 0x7F from counting as negative, and so as control characters,
  // where char is signed.
  for (const char c : Keyword)
    if (std::string_view("[]{}(),;?*=!@").find(c) != std::string_view::npos || c == '\0' ||
        static_cast<unsigned char>(c) < 0x20)
      return false;
  return true;
}

std::string OdbcAttribute(std::string_view Keyword, std::string_view Value) {
  if (!IsValidKeyword(Keyword))
    throw EDbError(fmt::format("\"{}\" is not a valid ODBC connection keyword", Keyword));
  if (Value.find('\0') != std::string_view::npos)
    throw EDbError(fmt::format("the value of ODBC keyword {} holds a NUL character", Keyword));
  std::string attribute(Keyword);
  attribute += "={";
  // The value a}b;c comes out as {a}}b;c}; because a semicolon needs no escape inside braces.
  for (const char c : Value) {
    attribute += c;
    if (c == '}')
      attribute += '}';
  }
  attribute += "};";
  return attribute;
}

// Host db1, port 1521 and database ORCL give db1:1521/ORCL.
static std::string OracleConnectName(const TDbConnectParams& Params) {
  std::string name = Params.Host;
  if (Params.Port > 0)
    name += fmt::format(":{}", Params.Port);
  if (!Params.Database.empty())
    name += "/" + Params.Database;
  return name;
}

std::string BuildOdbcConnectionString(const TDbConnectParams& Params) {
  const bool sql_server = Params.Provider == TDbProvider::dpSQLServer;
  if (!sql_server && Params.Provider != TDbProvider::dpOracle)
    throw EDbError("ODBC connections are made for SQL Server and Oracle only");
  std::string text;
  if (const std::optional<std::string> dsn = Params.Option("dsn"))
    text += OdbcAttribute("DSN", *dsn);
  else if (const std::optional<std::string> driver = Params.Option("odbc_driver"))
    text += OdbcAttribute("DRIVER", *driver);
  else if (sql_server)
    text += OdbcAttribute("DRIVER", "FreeTDS");
  else
    throw EDbError("an Oracle connection needs the \"odbc_driver\" or \"dsn\" option");

  if (sql_server) {
    if (!Params.Host.empty())
      text += OdbcAttribute("Server", Params.Host);
    if (Params.Port > 0)
      text += OdbcAttribute("Port", fmt::format("{}", Params.Port));
    if (!Params.Database.empty())
      text += OdbcAttribute("Database", Params.Database);
    text += OdbcAttribute("ClientCharset", "UTF-8");
    if (Params.Tls == TDbTlsMode::tmVerifyFull)
      text += OdbcAttribute("Encryption", "require");
  } else if (!Params.Host.empty()) {
    // Port and database travel only inside this name, so without a host neither is written.
    text += OdbcAttribute("DBQ", OracleConnectName(Params));
  }
  if (!Params.User.empty())
    text += OdbcAttribute("UID", Params.User);
  if (!Params.Password.empty())
    text += OdbcAttribute("PWD", Params.Password);
  constexpr std::string_view kPrefix = "odbc:";
  // An option odbc:APP with value x adds APP={x}; while a bare "odbc:" leaves an empty keyword,
  // which OdbcAttribute refuses.
  for (const auto& [name, value] : Params.Options)
    if (name.starts_with(kPrefix))
      text += OdbcAttribute(std::string_view(name).substr(kPrefix.size()), value);
  return text;
}

} // namespace orv::db
