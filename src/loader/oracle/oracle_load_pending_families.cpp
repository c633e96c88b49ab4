// The table-side families not read yet: each succeeds having loaded nothing.

#include "loader/oracle/oracle_load.h"

namespace orv {

bool TOracleLoad::LoadForeignKeys() { return true; }

} // namespace orv
