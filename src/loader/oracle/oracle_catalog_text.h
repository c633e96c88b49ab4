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

namespace orv {

// Object types, code objects, their source and triggers.
std::vector<std::string> OracleTypesQuery(const std::string& Filter);
std::vector<std::string> OracleCollectionTypesQuery(const std::string& Filter);
/// TypeList is the quoted object types to read ('PROCEDURE', 'FUNCTION', ...).
std::vector<std::string> OracleProceduresQuery(const std::string& TypeList, const std::string& Filter);
std::vector<std::string> OracleSourceQuery(const std::string& Filter);
std::vector<std::string> OracleTriggersQuery(const std::string& Filter);

// Users, roles, grants and tablespaces.
std::vector<std::string> OracleUsersQuery(const std::string& Filter);
std::vector<std::string> OracleQuotasQuery(const std::string& Filter);
/// The users readable without dictionary access: from sys.dba_users, or from sys.user_users
/// (the connected user alone) when CurrentOnly; Placeholder is selected as the password.
std::vector<std::string> OracleReducedUsersQuery(const std::string& Placeholder, bool CurrentOnly);
std::vector<std::string> OracleRolesQuery();
/// GranteeFilter is the schema filter's quoted names, empty when grants are not limited to them.
std::vector<std::string> OracleObjectGrantsQuery(const std::string& Filter,
                                                 const std::string& GranteeFilter);
std::vector<std::string> OracleSystemGrantsQuery(const std::string& Filter,
                                                 const std::string& GranteeFilter,
                                                 bool ObjectFilterUsed);
std::vector<std::string> OracleTablespacesQuery(TOracleVersion V);

// Synonyms, sequences, materialized views and their logs, database links.
std::vector<std::string> OracleSynonymsQuery(const std::string& Filter);
std::vector<std::string> OracleSequencesQuery(const std::string& Filter);
std::vector<std::string> OracleMaterializedViewsQuery(const std::string& Filter);
std::vector<std::string> OracleMaterializedViewLogsQuery(TOracleVersion V, const std::string& Filter);
/// With the DBA role the links of every filtered owner, else the connected user's.
std::vector<std::string> OracleDBLinksQuery(bool DBARole, const std::string& Filter);

// Partitions, LOB partitions, subpartition templates and partition keys.
std::vector<std::string> OracleLobPartitionsQuery(TOracleVersion V, const std::string& Filter);
std::vector<std::string> OracleIndexPartitionsQuery(TOracleVersion V, const std::string& Filter);
std::vector<std::string> OracleTablePartitionsQuery(TOracleVersion V, const std::string& Filter);
std::vector<std::string> OracleSubpartitionTemplatesQuery(const std::string& Filter);
std::vector<std::string> OraclePartitionKeysQuery(const std::string& Filter);

// Dependencies and supplemental log groups. The dependency filters are those of both ends.
std::vector<std::string> OracleDependenciesQuery(const std::string& OwnerFilter,
                                                 const std::string& ReferencedFilter);
std::vector<std::string> OracleLogGroupsQuery(const std::string& Filter);

/// Value as an Oracle string literal, single quotes doubled.
std::string OracleLiteral(const std::string& Value);

} // namespace orv
