#pragma once
// The classification of a MySQL or MariaDB server's version text into TMySQLVersion.

#include "model/mysql/mysql_schema.h"

#include <string_view>

namespace orv {

/// The server class of VersionText ("8.0.36"): svMaria for any MariaDB server; by the first
/// and third characters for 5.x; svMy8 for 6 and above. A text that fits none (4.1, empty)
/// gives Previous, so a server never classified stays svMyNA.
TMySQLVersion ClassifyMySQLVersion(std::string_view VersionText, bool IsMariaDB,
                                   TMySQLVersion Previous);

/// Whether the full version text marks a MariaDB server ("-MariaDB", case ignored).
bool IsMariaDBVersionText(std::string_view FullVersionText);

} // namespace orv
