#pragma once
// What a live load holds per object kind, as sorted text lines, so that two loads of databases
// that should be equal can be compared with the differing lines in view. This stands in for the
// schema comparison engine until it can compare two PostgreSQL models.

#include <string>
#include <vector>

namespace orv {
class TPostgreSQLSchemaModel;
}

namespace orv::test {

/// One line per object and per part of it (column, key, index, trigger, policy, grant), with
/// its names, definitions and settings; roles, object ids and grantors are left out.
std::vector<std::string> ModelFingerprint(const TPostgreSQLSchemaModel& Model);

/// The number of objects a reload of an emptied database may still hold: 0 when empty.
int ObjectCount(const TPostgreSQLSchemaModel& Model);

} // namespace orv::test
