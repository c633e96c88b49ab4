// The table-side families not read yet: each succeeds having loaded nothing.

#include "loader/oracle/oracle_load.h"

namespace orv {

bool TOracleLoad::LoadQueues() { return true; }
bool TOracleLoad::LoadIndexTypes() { return true; }
bool TOracleLoad::LoadTransformations() { return true; }
bool TOracleLoad::LoadOperators() { return true; }
bool TOracleLoad::LoadViews() { return true; }
bool TOracleLoad::LoadViewColumns() { return true; }
bool TOracleLoad::LoadConstraints() { return true; }
bool TOracleLoad::LoadIndexes() { return true; }
bool TOracleLoad::LoadForeignKeys() { return true; }

} // namespace orv
