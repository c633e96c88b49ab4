#pragma once
// An Oracle object type whose change is only in its attribute list can be altered in place
// (ALTER TYPE ... ADD / MODIFY ATTRIBUTE ... CASCADE), which keeps the data of the table
// columns declared with it; dropping it with FORCE would leave those columns unused and
// their data lost.

#include <optional>
#include <string>
#include <vector>

namespace orv {

class TUDT;

/// The ALTER TYPE statements (each ending in ";") that turn the target type into the source
/// one, Qualified being the type's quoted name; nothing when the change is more than added
/// attributes at the end and widened ones (same base type, no smaller length, precision or
/// scale), or when either text is not an object type's attribute list.
std::optional<std::vector<std::string>> OracleTypeAlterStatements(const TUDT& Source,
                                                                  const TUDT& Target,
                                                                  const std::string& Qualified);

} // namespace orv

namespace orv {

class TBaseSequence;

/// The clauses of ALTER SEQUENCE that give the target the source's increment, limits, cache,
/// cycle and order ("INCREMENT BY 1 NOCACHE"); empty when none of them differs. The position
/// (START WITH) is never among them: the target keeps handing out its own numbers.
std::string OracleSequenceAlterClauses(const TBaseSequence& Source, const TBaseSequence& Target);

} // namespace orv
