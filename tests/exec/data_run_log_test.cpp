// The summary a finished data comparison appends to its project's log.
#include "exec/data_run_log.h"

#include "core/log_file.h"
#include "model/on_completion.h"
#include "project/data_compare_project.h"
#include "project/project_classes.h"
#include "support/settings_home_test.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orv {
namespace {

namespace fs = std::filesystem;

// The first four arguments are row counts and the last four are table counts. Both groups run in
// the same order except for the equal ones: Same leads the rows, while NumSame closes the tables.
TResultTotals Totals(int64_t Same, int64_t InSource, int64_t Different, int64_t InTarget, int64_t NumInSource,
                     int64_t NumDiff, int64_t NumInTarget, int64_t NumSame) {
  TResultTotals totals;
  totals.FSame = Same;
  totals.FInSource = InSource;
  totals.FDifferent = Different;
  totals.FInTarget = InTarget;
  // Equal rows stay out of the total, since the summary reports it as differences: 9 equal, 2
  // different and 3 target-only rows give 5.
  totals.FTotalTotal = InSource + Different + InTarget;
  totals.FNumInSource = NumInSource;
  totals.FNumDiff = NumDiff;
  totals.FNumInTarget = NumInTarget;
  totals.FNumSame = NumSame;
  return totals;
}

// Feeds hand-made totals to DataRunLogLines, so no comparison has to run. The first five lines are
// the same for every case; the other five depend on the counts.
TEST(DataRunLogTest, SummaryLinesAsEachCountPluralisesThem) {
  TDataCompareProject project;
  project.SetProjectName("Rows");
  struct Case {
    const char* Name;
    TResultTotals Totals;
    std::vector<std::string> Counts; // lines 6 to 10
  };
  // The table number in the first expected line is the sum of the four table counts, so a table
  // with both source-only and different rows counts twice: 1 + 1 + 0 + 1 gives "3 Tables". The
  // last line depends on the equal counts: wholly equal tables are named first, then equal rows
  // inside differing tables, and with neither the "No tables" text is expected.
  const Case cases[] = {
      {"one table, five different rows",
       Totals(0, 0, 5, 0, 0, 1, 0, 0),
       {"1 Table has a combined total of 5 differences", "0 Tables have 0 In Source only rows",
        "1 Table has 5 Different rows", "0 Tables have 0 In Target only rows",
        "No tables have equal rows or one or more tables are empty"}},
      {"one table with one identical row",
       Totals(1, 0, 0, 0, 0, 0, 0, 1),
       {"1 Table has a combined total of 0 differences", "0 Tables have 0 In Source only rows",
        "0 Tables have 0 Different rows", "0 Tables have 0 In Target only rows",
        "1 table is the same and combined 1 row is equal"}},
      {"a table with differences and 3 equal rows, another equal with 4",
       Totals(7, 1, 2, 0, 1, 1, 0, 1),
       {"3 Tables have a combined total of 3 differences", "1 Table has 1 In Source only row",
        "1 Table has 2 Different rows", "0 Tables have 0 In Target only rows",
        "1 table is the same and combined 7 rows are equal"}},
      {"equal rows only in a table that also differs",
       Totals(1, 0, 1, 0, 0, 1, 0, 0),
       {"1 Table has a combined total of 1 difference", "0 Tables have 0 In Source only rows",
        "1 Table has 1 Different row", "0 Tables have 0 In Target only rows", "One table has 1 row that are equal"}},
      {"equal rows in several tables that all differ",
       Totals(9, 0, 2, 3, 0, 1, 1, 0),
       {"2 Tables have a combined total of 5 differences", "0 Tables have 0 In Source only rows",
        "1 Table has 2 Different rows", "1 Table has 3 In Target only rows",
        "One or more tables combined have 9 rows that are equal"}},
      {"more rows than 32 bits count",
       Totals(0, 5000000000, 0, 0, 1, 0, 0, 0),
       {"1 Table has a combined total of 5000000000 differences", "1 Table has 5000000000 In Source only rows",
        "0 Tables have 0 Different rows", "0 Tables have 0 In Target only rows",
        "No tables have equal rows or one or more tables are empty"}},
  };
  for (const Case& c : cases) {
    // Every case runs through the same expectations, so the trace is what tells which one failed.
    SCOPED_TRACE(c.Name);
    const std::vector<std::string> lines = DataRunLogLines(project, c.Totals);
    // Must be fatal: the indexes and the iterator offset below would run past a shorter vector.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "Data Compare Project: Rows ");
    // The project has no source or target set, so both names are empty and only the separators and
    // the trailing space remain.
    EXPECT_EQ(lines[2], "Source: , Target:  ");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "Data Compare Results ");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()), c.Counts);
  }
}

TEST(DataRunLogTest, NothingToScriptLines) {
  TDataCompareProject project;
  project.SetProjectName("Rows");
  // The braces hold the source name, the target name, the number of tables and the number of
  // differences.
  const std::vector<std::string> lines = NothingToScriptLogLines(project, {"srv.shop", "srv.shop2", 1, 0});
  const std::vector<std::string> expected{"",
                                          "Data Compare Project: Rows ",
                                          "Source: srv.shop, Target: srv.shop2 ",
                                          "Data Compare Complete with...",
                                          "1 Table has a total of 0 differences",
                                          "Data Compare Project: Rows has nothing to script"};
  EXPECT_EQ(lines, expected);
  // Only the plural matters here, so the names are left empty and just the count line is compared.
  EXPECT_EQ(NothingToScriptLogLines(project, {"", "", 4, 0})[4], "4 Tables have a total of 0 differences");
}

class DataRunLogFileTest : public test::TSettingsHomeTest {};

TEST_F(DataRunLogFileTest, TheSummaryIsAppendedToTheProjectsLogAndClosesIt) {
  RegisterSettingsClasses();
  // A fatal assertion inside a helper only leaves the helper; the wrapper ends the test too,
  // before FManager is used.
  ASSERT_NO_FATAL_FAILURE(LoadHomeSettings());
  const fs::path folder = FHome.Root() / "logs";
  TDataCompareProject project(nullptr, FManager->Preferences());
  project.SetProjectName("Rows");
  ASSERT_NE(project.OnCompletion(), nullptr);
  project.OnCompletion()->LogFileName = (folder / "rows.log").string();
  // Both runs write to one file, and the text of each is looked for afterwards, so the second must
  // not replace the first.
  project.OnCompletion()->AppendLog = true;
  ASSERT_TRUE(BuildDataCompareLog(project, Totals(0, 0, 5, 0, 0, 1, 0, 0))) << project.LogFileName();
  ASSERT_TRUE(BuildDataCompareLog(project, Totals(1, 0, 0, 0, 0, 0, 0, 1)));
  std::string text = ReadLogFile(project.LogFileName());
  // Without carriage returns the searches below can use a plain "\n".
  std::erase(text, '\r');
  // The search spans the line break, so it also proves that the first count line directly follows
  // the heading.
  EXPECT_NE(text.find("Data Compare Results \n1 Table has a combined total of 5 differences\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("1 table is the same and combined 1 row is equal\n"), std::string::npos) << text;
  // The closing line closed the log: another writer may open it now.
  EXPECT_TRUE(OpenLog(project.LogFileName(), /*Append=*/true, /*NoHeader=*/true));
  // No file name is passed: the line goes to the log opened just above.
  EXPECT_TRUE(WriteLogLine("after", true));
}

} // namespace
} // namespace orv
