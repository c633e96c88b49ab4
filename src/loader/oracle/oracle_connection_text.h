#pragma once
// The ODBC connection parameters of an Oracle connection description, and the settings the
// Oracle ODBC driver cannot honour, refused before anything is sent.

#include "db/connect_params.h"

#include <map>
#include <optional>
#include <string>

namespace orv {

class TOracleConnection;

/// The driver name used when the connection's driver options name neither a driver nor a DSN.
inline constexpr const char* kDefaultOracleOdbcDriver = "Oracle ODBC Driver";

/// The DBQ text: the TNS alias for octTNS, a connect descriptor with (SID=...) for NameAsSID
/// or with TCPS for Encrypt, else the Easy Connect name host:port/service.
std::string OracleConnectName(const TOracleConnection& Info);

/// The parameters the ODBC driver receives: DBQ as the host (every value goes through
/// OdbcAttribute when the string is built), the user and password unless the operating system
/// authenticates (AuthType 1), the driver or DSN from DriverOptions ("odbc_driver", "dsn"; the
/// default driver otherwise) and the command timeout as "query_timeout" seconds.
db::TDbConnectParams BuildOracleConnectParams(const TOracleConnection& Info,
                                              const std::map<std::string, std::string>& DriverOptions);

/// Why Info cannot be connected over ODBC, naming the server; nullopt when it can. SYSOPER and
/// SYSDBA have no keyword of the Oracle ODBC driver; an encrypted link needs a host to verify;
/// names holding descriptor characters would change the address.
std::optional<std::string> OracleConnectRefusal(const TOracleConnection& Info);

/// The alert text of a connection whose ODBC driver is not installed ("##" separates the title).
std::string OracleMissingDriverText(const std::string& Driver);

} // namespace orv
