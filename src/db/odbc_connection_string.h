#pragma once
// Building ODBC connection strings from connection parameters, every value in braces.

#include "db/connect_params.h"

#include <string>
#include <string_view>

namespace orv::db {

/// "Keyword={Value};" with every "}" in Value doubled, so that no value can end its braces early
/// and add a keyword of its own. Throws EDbError for a keyword that is empty, has blanks at its
/// ends or holds one of the characters ODBC reserves ([]{}(),;?*=!@), and for a value holding a
/// NUL character.
std::string OdbcAttribute(std::string_view Keyword, std::string_view Value);

/// The connection string for Params (provider SQL Server or Oracle):
///   the "dsn" option → DSN={..}, else DRIVER={"odbc_driver" option, or FreeTDS for SQL Server};
///   SQL Server: Server, Port (when not 0), Database, ClientCharset={UTF-8}, and with TLS
///   Encryption={require};
///   Oracle: DBQ={host[:port][/database]} (an Easy Connect name; Host alone may be a TNS alias);
///   then UID and PWD when set, then every "odbc:<Keyword>" option in name order.
/// Throws EDbError for another provider or a bad keyword.
std::string BuildOdbcConnectionString(const TDbConnectParams& Params);

} // namespace orv::db
