#pragma once
// The texts a SQL Server connection is made of: quoted names and literals for catalog queries,
// the driver parameters of a connection description (FreeTDS over ODBC, TLS verified), the
// OLE DB connection string a user may copy, and the wording of connection errors.

#include "db/connect_params.h"

#include <map>
#include <optional>
#include <string>

namespace orv {

class TSQLConnection;

/// Name in brackets with every "]" doubled: [a]]b] (the SQL Server dialect row's rule; an empty
/// name or a NUL character throws EDbError).
std::string QuoteSQLServerName(const std::string& Name);
/// [Owner].[Name], each part quoted by QuoteSQLServerName.
std::string QuoteSQLServerObject(const std::string& Owner, const std::string& Name);
/// N'Value' with every single quote doubled; a NUL character throws EDbError.
std::string SQLServerLiteral(const std::string& Value);

/// Why the description cannot be opened with FreeTDS (an Entra sign-in kind), or nullopt.
std::optional<std::string> SQLServerAuthRefusal(const TSQLConnection& Info);

/// The driver parameters for Info: server ("host", "host,port" or "host\instance"), database,
/// login, time-outs and application name. With Encrypt the link is required to be encrypted
/// and the server's certificate and host name are checked against the CA file of the
/// "sslrootcert" driver option, else the system's trusted roots. DriverOptions are added last.
db::TDbConnectParams BuildSQLServerConnectParams(
    const TSQLConnection& Info, const std::map<std::string, std::string>& DriverOptions);

/// An OLE DB connection string for Info: empty for adtUnknown and for sign-in kinds the
/// provider cannot name. Every value is enclosed in double quotes with its own double quotes
/// doubled; the secret is never kept (Persist Security Info=False).
std::string GenerateSQLServerConnectionString(const TSQLConnection& Info);

/// The user's text for a failed connect: "OK" gives an empty text; the texts of an unknown
/// or unreachable host name the server (and database) and keep the driver's message.
std::string SQLServerConnectErrorText(const std::string& Message, const std::string& ServerName,
                                      const std::string& Database);

} // namespace orv
