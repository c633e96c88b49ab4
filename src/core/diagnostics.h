#pragma once
// Diagnostic lines: what went wrong inside a step that the user sees only as a short error,
// kept with a category so that a support request can be answered from them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

struct TDiagnosticLine {
  std::string Category;
  std::string Text;
};

/// Most lines kept; at the limit the oldest quarter goes in one move.
inline constexpr std::size_t kDiagnosticLimit = 4000;

/// Records a line in the process-wide list; any thread may call it, and it never throws.
void AddDiagnostic(std::string_view Category, std::string_view Text) noexcept;
/// From inside a catch block: records Where and the text of the exception being handled, for
/// the places that go on after a failure they must not pass up.
void AddCaughtDiagnostic(std::string_view Category, std::string_view Where) noexcept;
/// The lines recorded so far, oldest first.
std::vector<TDiagnosticLine> DiagnosticLines();
void ClearDiagnostics();

} // namespace orv
