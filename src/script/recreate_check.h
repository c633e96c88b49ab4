#pragma once
// The rebuild and mapping tests that run on the modified tables after a successful compare.

namespace orv {

class TAlertListItem;
class TPreferences;

/// The header of the alerts the check adds: what a script would do with a table.
inline constexpr const char* kTableRebuildHeader = "Table rebuild";
class TSchemaCompareProject;

/// Runs the table decisions of the synchronisation engine of the source schema's kind, deciding
/// only, on every modified result of the first "Tables" group, and stores each answer in the
/// result's ForceDropCreate; the engine's alerts join the source schema's, under the header
/// "Table rebuild" (before their own). Nothing without results or when no engine of that kind
/// is registered (PostgreSQL has none).
void CheckModifiedTablesAfterCompare(TSchemaCompareProject& Project, TPreferences* Preferences);

/// Whether Alert is one the check added (not one of the load's).
bool IsTableRebuildAlert(const TAlertListItem& Alert);

} // namespace orv
