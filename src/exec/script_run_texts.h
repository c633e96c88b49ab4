#pragma once
// The fixed texts and tests of a script run: fatal errors, completion and stop lines, elapsed
// time, and the masking of passwords written in batch text.

#include "core/core_types.h"
#include "core/rtti.h"

#include <string>
#include <string_view>

namespace orv {

/// Whether a server's error message means the run cannot go on: a lost or refused
/// connection, or a full disk or log (letter case ignored).
bool IsFatalScriptError(std::string_view Text);
/// "Script completed", "... with 1 error", "... with N errors", then " in " + Elapsed.
std::string ScriptCompletedText(int Errors, const std::string& Elapsed);
/// Whole seconds from StartedRun to Now as hh:mm:ss (hours may have more digits); empty when
/// StartedRun is 0 or less or Now lies before it.
std::string RunElapsedText(TDateTime StartedRun, TDateTime Now);
/// Text trimmed, without leading and trailing "***".
std::string StripStatusStars(std::string_view Text);
/// "*** Script stopped after N consecutive error(s) ***".
std::string ConsecutiveErrorsStopText(int Errors);
inline constexpr const char* kFatalStopText =
    "*** Script stopped after a fatal server, connection, or storage error ***";

/// The lines a deployment adds to the project's log after "Completed Deployment Script at ...":
/// the error count, and, when errors are not logged in the results (LogScriptErrors 0), the
/// switch-off note with the last error; "No Errors occurred during deployment" without errors.
/// Each line ends with "\n", and an empty line closes the block.
std::string DeploymentLogSummary(int Errors, const std::string& LastError, int LogScriptErrors);

/// A failed statement's error ("message (Line:n)\r\nIn: statement", as the runner records it) as
/// two log lines joined by "\n", each on one line and escaped (OneLineText): the message, then
/// "In: " and the statement. An error without a statement is one line.
std::string ErrorWithStatementLines(std::string_view Error);

/// Text with the values of password clauses replaced by "*****": PASSWORD = '..',
/// PASSWORD '..', IDENTIFIED [WITH plugin] BY '..' or a bare word, SECRET = '..', and
/// PASSWORD('..'). Nothing else changes.
std::string MaskSecrets(std::string_view Text);

} // namespace orv
