#pragma once
// The rebuild and mapping tests that run on the modified tables after a successful compare.

namespace orv {

class TPreferences;
class TSchemaCompareProject;

/// Runs the table decisions of the synchronisation engine of the source schema's kind, deciding
/// only, on every modified result of the first "Tables" group, and stores each answer in the
/// result's ForceDropCreate; the engine's alerts join the source schema's. Nothing without
/// results or when no engine of that kind is registered (PostgreSQL has none).
void CheckModifiedTablesAfterCompare(TSchemaCompareProject& Project, TPreferences* Preferences);

} // namespace orv
