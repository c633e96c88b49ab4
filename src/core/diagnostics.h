#pragma once
// Diagnostic lines: what went wrong inside a step that the user sees only as a short error,
// kept with a category so that a support request can be answered from them. Each line is also
// handed to the program's handler as it is recorded: the command line writes it into the run's
// log, the window into its log and, for a failure the user would notice, a message.

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

/// Whether the user is told of a caught failure as well as it being recorded.
enum class TDiagnosticTell { dtRecordOnly, dtTellUser };

struct TDiagnosticLine {
  std::string Category;
  std::string Text;
  TDiagnosticTell Tell = TDiagnosticTell::dtRecordOnly;
};

/// Receives every line as it is recorded, on the recording thread and outside the list's lock;
/// what it throws is swallowed. One handler per process; an empty one removes it.
using TDiagnosticHandler = std::function<void(const TDiagnosticLine& Line)>;
void SetDiagnosticHandler(TDiagnosticHandler Handler);

/// Most lines kept; at the limit the oldest quarter goes in one move.
inline constexpr std::size_t kDiagnosticLimit = 4000;

/// Records a line in the process-wide list; any thread may call it, and it never throws.
void AddDiagnostic(std::string_view Category, std::string_view Text) noexcept;
/// From inside a catch block: records Where and the text of the exception being handled, for
/// the places that go on after a failure they must not pass up.
void AddCaughtDiagnostic(std::string_view Category, std::string_view Where) noexcept;
/// As above; with dtTellUser the handler also tells the user (a failure they would notice:
/// a save, an export, an action of theirs that did not happen).
void AddCaughtDiagnostic(std::string_view Category, std::string_view Where, TDiagnosticTell Tell) noexcept;
/// The last MaxLines lines as text for a feedback or error report, one "[category] text" a
/// line; empty when none was recorded.
std::string DiagnosticReportText(std::size_t MaxLines = 100);
/// The lines recorded so far, oldest first.
std::vector<TDiagnosticLine> DiagnosticLines();
void ClearDiagnostics();

/// The readable class name of Error without its namespaces ("runtime_error", not the
/// compiler's mangled form); the mangled name when it cannot be read.
std::string ExceptionClassName(const std::exception& Error);

} // namespace orv
