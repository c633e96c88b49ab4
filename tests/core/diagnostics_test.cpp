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

// What a handler records reaches the program as it is recorded (the run's log, the window), with
// whether the user is to be told; a report carries the lines as text.
TEST(DiagnosticsTest, EveryLineReachesTheHandlerAndTheReportText) {
  ClearDiagnostics();
  std::vector<TDiagnosticLine> seen;
  SetDiagnosticHandler([&](const TDiagnosticLine& Line) { seen.push_back(Line); });
  try {
    throw std::runtime_error("no space left on device");
  } catch (...) {
    AddCaughtDiagnostic("schema view", "Saving the custom tabs failed", TDiagnosticTell::dtTellUser);
  }
  AddDiagnostic("tabs", "a plain line");
  // A handler that throws never turns the failure it hears of into another one.
  SetDiagnosticHandler([](const TDiagnosticLine&) { throw std::runtime_error("the log is gone"); });
  AddDiagnostic("tabs", "after the handler failed");
  SetDiagnosticHandler(nullptr);
  ASSERT_EQ(2u, seen.size());
  EXPECT_EQ("Saving the custom tabs failed: no space left on device", seen[0].Text);
  EXPECT_EQ(TDiagnosticTell::dtTellUser, seen[0].Tell);
  EXPECT_EQ(TDiagnosticTell::dtRecordOnly, seen[1].Tell);
  EXPECT_EQ("[schema view] Saving the custom tabs failed: no space left on device\n[tabs] a plain line\n"
            "[tabs] after the handler failed\n[diagnostics] 1 lines did not reach the log\n",
            DiagnosticReportText());
  EXPECT_EQ("[diagnostics] 1 lines did not reach the log\n", DiagnosticReportText(1));
  ClearDiagnostics();
  EXPECT_EQ("", DiagnosticReportText());
}

} // namespace
} // namespace orv
