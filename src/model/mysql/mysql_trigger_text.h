#pragma once
// The text of a MySQL or MariaDB trigger as the server keeps it, and the guard a MariaDB data
// script puts around a trigger's body while its rows change. The server has no way to switch a
// trigger off, and a trigger dropped for the rows is lost when the script stops before it is made
// again: instead the script replaces the trigger (CREATE OR REPLACE keeps every other session's
// view of it whole) by the same trigger whose body runs only when the script's own session
// variable is unset, so that the trigger behaves as before for every other session at every
// moment, and replaces it back after its COMMIT. A script stopped between leaves the guard, which
// the next load names and the next deployment takes off.

#include <optional>
#include <string>
#include <string_view>

namespace orv {

/// The user variable the data script sets for its own session while its rows change.
inline constexpr const char* kTriggerGuardVariable = "@larch_data_deployment";

/// What a load tells of a trigger that still carries the guard.
inline constexpr const char* kTriggerGuardLeftText = "left by an interrupted data deployment";

/// Body wrapped in the guard: run only while the session's kTriggerGuardVariable is NULL. Any
/// body a trigger may have stays one statement of the guard's IF (a compound block, a label, a
/// single statement ending in a comment).
std::string GuardedTriggerBody(std::string_view Body);

/// The body inside the guard when Body carries it (line breaks as "\n" or "\r\n"); nullopt when
/// it does not.
std::optional<std::string> UnguardedTriggerBody(std::string_view Body);

/// A CREATE TRIGGER statement as SHOW CREATE TRIGGER gives it, cut where its body starts:
/// Head runs through FOR EACH ROW, Blank is what follows it (after a FOLLOWS or PRECEDES clause,
/// which the server does not keep), Body the rest. Head + Blank + Body is the statement the
/// server keeps for a trigger made of Head + an ordering clause + Blank + Body.
struct TTriggerStatementParts {
  std::string Head, Blank, Body;
};
std::optional<TTriggerStatementParts> SplitTriggerStatement(std::string_view Statement);

/// Whether the head of a CREATE TRIGGER names a database (a dot outside its quoted names): run on
/// a copy of the database under another name, it would change the trigger of the original.
bool TriggerHeadNamesADatabase(std::string_view Head);

/// Head without the IF NOT EXISTS after its TRIGGER, which CREATE OR REPLACE refuses (a trigger
/// made again by this program's earlier data scripts has it).
std::string TriggerHeadWithoutIfNotExists(std::string_view Head);

} // namespace orv
