#include "loader/oracle/oracle_connection_text.h"

#include "model/oracle_connection.h"

#include <fmt/format.h>

namespace orv {

using enum TOraConnectType;

static bool UsesAlias(const TOracleConnection& Info) { return Info.ConnectStyle == octTNS; }

std::string OracleConnectName(const TOracleConnection& Info) {
  if (UsesAlias(Info))
    return Info.NetworkAlias;
  if (!Info.NameAsSID && !Info.Encrypt)
    return fmt::format("{}:{}/{}", Info.ServerName(), Info.Port, Info.ServiceName);
  // A descriptor names the SID, or asks for TCPS with the server's certificate name matched.
  const std::string protocol = Info.Encrypt ? "TCPS" : "TCP";
  const std::string target =
      Info.NameAsSID ? "(SID=" + Info.ServiceName + ")" : "(SERVICE_NAME=" + Info.ServiceName + ")";
  std::string text = fmt::format("(DESCRIPTION=(ADDRESS=(PROTOCOL={})(HOST={})(PORT={}))"
                                 "(CONNECT_DATA={})",
                                 protocol, Info.ServerName(), Info.Port, target);
  if (Info.Encrypt)
    text += "(SECURITY=(SSL_SERVER_DN_MATCH=TRUE))";
  return text + ")";
}

db::TDbConnectParams BuildOracleConnectParams(
    const TOracleConnection& Info, const std::map<std::string, std::string>& DriverOptions) {
  db::TDbConnectParams params;
  params.Provider = db::TDbProvider::dpOracle;
  params.Host = OracleConnectName(Info);
  params.Port = 0;
  params.ConnectTimeout = Info.ConnectionTimeOut();
  params.Tls = Info.Encrypt ? db::TDbTlsMode::tmVerifyFull : db::TDbTlsMode::tmDisable;
  if (Info.AuthType != 1) {
    params.User = Info.UserName();
    params.Password = Info.Password();
  }
  params.Options = DriverOptions;
  if (!params.Option("odbc_driver") && !params.Option("dsn"))
    params.Options["odbc_driver"] = kDefaultOracleOdbcDriver;
  params.Options["query_timeout"] = fmt::format("{}", Info.CommandTimeout());
  return params;
}

static bool HoldsDescriptorCharacter(const std::string& Text) {
  return Text.find_first_of("()=\"' \t\r\n") != std::string::npos;
}

std::optional<std::string> OracleConnectRefusal(const TOracleConnection& Info) {
  const std::string server = UsesAlias(Info) ? Info.NetworkAlias : Info.ServerName();
  if (Info.AuthType != 1 && (Info.Role == 1 || Info.Role == 2))
    return fmt::format("Cannot connect to Oracle {}|The Oracle ODBC driver cannot connect AS {}; "
                       "connect as a user that holds the privileges the load needs.",
                       server, Info.Role == 1 ? "SYSOPER" : "SYSDBA");
  if (UsesAlias(Info)) {
    if (Info.Encrypt)
      return fmt::format("Cannot connect to Oracle {}|An encrypted connection needs the server's "
                         "host, port and service so that its certificate can be verified; a "
                         "network alias cannot promise that.",
                         server);
    if (Info.NetworkAlias.empty())
      return "Cannot connect to Oracle|No network alias is given.";
    return std::nullopt;
  }
  if (HoldsDescriptorCharacter(Info.ServerName()) || HoldsDescriptorCharacter(Info.ServiceName))
    return fmt::format("Cannot connect to Oracle {}|The server or service name holds characters "
                       "that are not allowed in an Oracle address.",
                       server);
  return std::nullopt;
}

std::string OracleMissingDriverText(const std::string& Driver) {
  return fmt::format("Oracle Driver Failure##SQL Larch requires driver code from Oracle to operate "
                     "and the Oracle ODBC driver \"{}\" was not found in the current environment."
                     "\r\n\r\nInstall the Oracle ODBC driver and register it with the ODBC driver "
                     "manager",
                     Driver);
}

} // namespace orv
