// The process-wide diagnostic lines: a caught failure is kept with its own text.

#include "core/diagnostics.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace orv {
namespace {

TEST(DiagnosticsTest, ACaughtFailureIsKeptWithWhereAndItsText) {
  ClearDiagnostics();
  try {
    throw std::runtime_error("disk full");
  } catch (...) {
    AddCaughtDiagnostic("tabs", "A tab's form failed to show");
  }
  try {
    throw 42;
  } catch (...) {
    AddCaughtDiagnostic("tabs", "Leaving a tab");
  }
  const std::vector<TDiagnosticLine> lines = DiagnosticLines();
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ("tabs", lines[0].Category);
  EXPECT_EQ("A tab's form failed to show: disk full", lines[0].Text);
  EXPECT_EQ("Leaving a tab: an exception that is not a std::exception", lines[1].Text);
  ClearDiagnostics();
}

} // namespace
} // namespace orv
