// Stand-ins for the catalog families whose loading is not written yet (users, roles,
// tablespaces, object types, code and source, triggers, synonyms, sequences, permissions,
// materialized views and their logs, database links, partitions, log groups, dependencies):
// each succeeds having loaded nothing, so that the chain reaches the families after it.

#include "loader/oracle/oracle_load.h"

namespace orv {

bool TOracleLoad::LoadUsers() { return true; }
bool TOracleLoad::LoadRoles() { return true; }
bool TOracleLoad::LoadTablespaces() { return true; }
bool TOracleLoad::LoadUDTs() { return true; }
bool TOracleLoad::LoadProcedures() { return true; }
bool TOracleLoad::LoadSource() { return true; }
bool TOracleLoad::LoadTriggers() { return true; }
bool TOracleLoad::LoadSynonyms() { return true; }
bool TOracleLoad::LoadSequences() { return true; }
bool TOracleLoad::LoadPermissions() { return true; }
bool TOracleLoad::LoadMaterializedViews() { return true; }
bool TOracleLoad::LoadMaterializedViewLogs() { return true; }
bool TOracleLoad::LoadDBLinks() { return true; }
bool TOracleLoad::LoadPartitions() { return true; }
bool TOracleLoad::LoadLogGroups() { return true; }
bool TOracleLoad::LoadDependencies() { return true; }

} // namespace orv
