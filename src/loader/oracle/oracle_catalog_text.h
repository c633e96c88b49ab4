#pragma once
// The catalog statements of the Oracle loader, line by line, for a server version and an
// object filter text (empty when none applies).

#include "loader/oracle/oracle_version.h"

#include <string>
#include <vector>

namespace orv {

std::vector<std::string> OracleTablesQuery(TOracleVersion V, const std::string& Filter);
std::vector<std::string> OracleExternalTablesQuery(const std::string& Filter);
/// Privileged (DBA role or SELECT ANY DICTIONARY) reads every owner's clusters, else the user's.
std::vector<std::string> OracleClustersQuery(TOracleVersion V, bool Privileged,
                                             const std::string& Filter);
std::vector<std::string> OracleClusterColumnsQuery(bool Privileged, const std::string& Filter);

/// Lines joined by line feeds, as the loader sends them.
std::string JoinOracleLines(const std::vector<std::string>& Lines);

} // namespace orv

namespace orv {

/// The columns of tables and nested tables, with nesting, object attributes and comments.
std::vector<std::string> OracleColumnsQuery(const std::string& Filter);
std::vector<std::string> OracleRefsQuery(const std::string& Filter);
std::vector<std::string> OracleLobsQuery(TOracleVersion V, const std::string& Filter);
std::vector<std::string> OracleVArraysQuery(const std::string& Filter);

} // namespace orv

namespace orv {

std::vector<std::string> OracleQueuesQuery(const std::string& Filter);

} // namespace orv

namespace orv {

std::vector<std::string> OracleViewsQuery(TOracleVersion V, const std::string& Filter);
std::vector<std::string> OracleViewColumnsQuery(const std::string& Filter);

} // namespace orv

namespace orv {

std::vector<std::string> OracleConstraintsQuery(TOracleVersion V, const std::string& Filter);

} // namespace orv

namespace orv {

/// Extra is the condition that adds indexes of key constraints outside the schema filter.
std::vector<std::string> OracleIndexesQuery(TOracleVersion V, const std::string& Filter,
                                            const std::string& Extra);
std::vector<std::string> OracleBitmapJoinQuery(const std::string& Filter);

} // namespace orv

namespace orv {

std::vector<std::string> OracleForeignKeysQuery(const std::string& Filter);

} // namespace orv
