// The table-side families not read yet: each succeeds having loaded nothing.

#include "loader/oracle/oracle_load.h"

namespace orv {

bool TOracleLoad::LoadIndexes() { return true; }
bool TOracleLoad::LoadForeignKeys() { return true; }

} // namespace orv
