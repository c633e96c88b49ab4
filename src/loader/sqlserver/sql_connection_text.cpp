/*
 * Turns a connection description into the texts and parameters needed to reach SQL Server. Two
 * independent paths start from the same TSQLConnection: one fills driver parameters for FreeTDS,
 * the other writes an OLE DB string. The sign-in kinds that FreeTDS cannot serve are reported by a
 * separate check, which the parameter builder does not call itself. The functions keep no state
 * between calls; failures are told by empty results or by text, except where quoting throws.
 */
#include "loader/sqlserver/sql_connection_text.h"

#include "db/dialect_traits.h"
#include "loader/physical_connect.h"
#include "model/sql_connection.h"

#include <fmt/format.h>

namespace orv {

std::string QuoteSQLServerName(const std::string& Name) {
  return db::QuoteIdentifierFor(db::TDbProvider::dpSQLServer, Name);
}

std::string QuoteSQLServerObject(const std::string& Owner, const std::string& Name) {
  return QuoteSQLServerName(Owner) + "." + QuoteSQLServerName(Name);
}

std::string SQLServerLiteral(const std::string& Value) {
  return db::QuoteLiteralFor(db::TDbProvider::dpSQLServer, Value);
}

// Returns nullptr for the two kinds the driver can serve, so a non-null name is itself the sign of
// refusal in SQLServerAuthRefusal. A new enumerator left out of the switch would fall to the last
// return and count as accepted.
static const char* EntraKindName(TSQLAuthType Mode) {
  switch (Mode) {
  case TSQLAuthType::satWindows:
  case TSQLAuthType::satSqlServer:
    return nullptr;
  case TSQLAuthType::satADIntegrated: return "Active Directory Integrated";
  case TSQLAuthType::satADInteractive: return "Active Directory Interactive";
  case TSQLAuthType::satADPassword: return "Active Directory Password";
  case TSQLAuthType::satADManagedIdentity: return "Active Directory Managed Identity";
  case TSQLAuthType::satADServicePrincipal: return "Active Directory Service Principal";
  case TSQLAuthType::satAccessToken: return "Access Token";
  case TSQLAuthType::satADDefault: return "Active Directory Default";
  }
  return nullptr;
}

std::optional<std::string> SQLServerAuthRefusal(const TSQLConnection& Info) {
  const char* kind = EntraKindName(Info.AuthMode());
  if (!kind)
    return std::nullopt;
  return fmt::format("The sign-in kind \"{}\" of the connection to {} is not available with the "
                     "FreeTDS ODBC driver. Use SQL Server or Windows authentication.",
                     kind, Info.ServerName());
}

// "host,port" is SQL Server's own way of naming a port; "host\instance" goes on unchanged.
static void SplitServer(const std::string& ServerName, db::TDbConnectParams& Params) {
  const size_t comma = ServerName.rfind(',');
  // The whole name is stored first, so each early return below leaves a usable host and an
  // untouched port.
  Params.Host = ServerName;
  if (comma == std::string::npos)
    return;
  const std::string port = ServerName.substr(comma + 1);
  // Five digits at most keep std::stoi within int, and digits alone keep it from throwing.
  // "db1,1435" gives host db1 and port 1435, while "db1, 1435" fails on the space and stays whole
  // as the host.
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
    return;
  Params.Host = ServerName.substr(0, comma);
  Params.Port = std::stoi(port);
}

db::TDbConnectParams BuildSQLServerConnectParams(
    const TSQLConnection& Info, const std::map<std::string, std::string>& DriverOptions) {
  db::TDbConnectParams params;
  params.Provider = db::TDbProvider::dpSQLServer;
  SplitServer(Info.ServerName(), params);
  params.Database = Info.Database();
  params.ConnectTimeout = Info.ConnectionTimeOut();
  params.Options["odbc:APP"] = "sqllarch";
  params.Options["odbc:Timeout"] = std::to_string(Info.CommandTimeout());
  // Every mode but satSqlServer takes the second branch, the Entra kinds included; sorting those
  // out is left to SQLServerAuthRefusal.
  if (Info.AuthMode() == TSQLAuthType::satSqlServer) {
    params.User = Info.UserName();
    params.Password = Info.Password();
  } else {
    // Windows sign-in: the Kerberos ticket of the session, or a domain\user login.
    params.User = Info.UserName();
    if (Info.UserName().empty())
      params.Options["odbc:Trusted_Connection"] = "Yes";
    else
      params.Password = Info.Password();
  }
  if (Info.Encrypt) {
    params.Tls = db::TDbTlsMode::tmVerifyFull;
    const auto ca = DriverOptions.find("sslrootcert");
    // A missing and an empty "sslrootcert" are treated alike: both select "system".
    params.Options["odbc:ca file"] =
        ca != DriverOptions.end() && !ca->second.empty() ? ca->second : "system";
    params.Options["odbc:check certificate hostname"] = "yes";
  }
  // Running last lets a driver option replace a value set above, such as "odbc:APP". With Encrypt
  // on, "sslrootcert" is skipped because it has already been passed on as "odbc:ca file".
  for (const auto& [name, value] : DriverOptions)
    if (name != "sslrootcert" || !Info.Encrypt)
      params.Options[name] = value;
  return params;
}

static const char* OleDbProvider(TADODriverType DriverType) {
  switch (DriverType) {
  case TADODriverType::adtUnknown: return nullptr;
  case TADODriverType::adtOLEDB: return "SQLOLEDB.1";
  case TADODriverType::adtNative10: return "SQLNCLI.1";
  case TADODriverType::adtNative11: return "SQLNCLI10.1";
  case TADODriverType::adtNative12: return "SQLNCLI11.1";
  case TADODriverType::adtMSOLEDB: return "MSOLEDBSQL";
  }
  return nullptr;
}

static std::string Quoted(const std::string& Value) { return "\"" + DoubleQuotes(Value) + "\""; }

// Persist Security Info is False in both forms: with True the provider hands the password back
// to anyone who reads the connection string from the open connection, and a string the program
// writes must never keep a secret. Every value is quoted, the server's too when there is no
// password: an unquoted value holding ";" would end there and let the rest of the value start
// a keyword of its own.
std::string GenerateSQLServerConnectionString(const TSQLConnection& Info) {
  const char* provider = OleDbProvider(Info.DriverType);
  if (!provider)
    return {};
  const bool ms_oledb = Info.DriverType == TADODriverType::adtMSOLEDB;
  // An empty user name means Windows sign-in for the older providers only. With AuthType 1 and no
  // user, adtNative11 gets Integrated Security=SSPI, but adtMSOLEDB gets an empty quoted User ID.
  bool windows = Info.AuthType() == 0 || (!ms_oledb && Info.UserName().empty());
  if (ms_oledb && Info.AuthType() != 0 && Info.AuthType() != 1)
    return {};
  std::string text = fmt::format("Provider={};", provider);
  if (windows) {
    text += "Integrated Security=SSPI;Persist Security Info=False;";
  } else {
    text += fmt::format("Persist Security Info=False;User ID={};", Quoted(Info.UserName()));
    if (!Info.Password().empty())
      text += fmt::format("Password={};", Quoted(Info.Password()));
  }
  // No semicolon ends this part; the catalog brings its own in front, so the string never ends in
  // one.
  text += fmt::format("Data Source={}", Quoted(Info.ServerName()));
  if (!Info.Database().empty())
    text += fmt::format(";Initial Catalog={}", Quoted(Info.Database()));
  return text;
}

std::string SQLServerConnectErrorText(const std::string& Message, const std::string& ServerName,
                                      const std::string& Database) {
  if (Message == "OK")
    return {};
  // Tested before the not-found texts, so a paused service keeps the driver's message even if one
  // of them also occurs in it.
  if (Message.find("sql server service has been paused") != std::string::npos)
    return Message;
  const bool not_found = Message.find("target machine actively refused it") != std::string::npos ||
                         Message.find("could not open a connection to sql server") != std::string::npos ||
                         Message.find("no such host is known") != std::string::npos;
  if (!not_found)
    return Message;
  std::string target = ServerName;
  // A database name of blanks only is left out; "db1" with "sales" reads "db1.sales".
  if (Database.find_first_not_of(" \t\r\n") != std::string::npos)
    target += "." + Database;
  return fmt::format("The Database Server {} was not found. Check your server name or IP "
                     "address.|Error Message: {}",
                     target, Message);
}

} // namespace orv
