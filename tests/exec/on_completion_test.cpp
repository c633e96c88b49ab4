// On Completion runs on a fake controller: the order of steps, the steps that end a run, the
// logs, the data script that moves only after its execution, and the failures that must show.

#include "on_completion_fixture.h"

#include "compare/compare_result.h"
#include "compare/compare_result_group.h"
#include "compare/compare_results.h"
#include "exec/interactive_worker.h"
#include "loader/physical_connect.h"
#include "exec/mail_sender.h"
#include "exec/report/report_templates.h"

#include <gmock/gmock.h>

#include <fstream>
#include <optional>
#include <tuple>

namespace orv {
namespace {

using testing::HasSubstr;
using testing::Not;
namespace fs = std::filesystem;

class OnCompletionTest : public test::OnCompletionFixture {};

TEST_F(OnCompletionTest, CloseTabThenQuitQuitsWithoutTheSnapshot) {
  MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
  AddStep(TCompAction::caCloseTab);
  AddStep(TCompAction::caSaveTgtSnap, (FFolder.Path() / "t.snp").string());
  AddStep(TCompAction::caQuit);
  Run();
  EXPECT_EQ(1, FController.Quits);
  EXPECT_TRUE(FController.Replayed.empty()) << "no snapshot command ran";
  EXPECT_EQ(0, FHandler.ActiveOnC);
  EXPECT_TRUE(FController.Items[0]->IsOnCComplete);
}

TEST_F(OnCompletionTest, CloseTabThenRunProjectStartsItAndClosesTheTabAfterwards) {
  MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
  auto next = std::make_unique<TProjectListItem>();
  next->ProjectName = "Next";
  next->IsOnCComplete = true;
  FController.Items.push_back(std::move(next));
  AddStep(TCompAction::caCloseTab);
  AddStep(TCompAction::caEmailFile);
  AddStep(TCompAction::caRunProject, "Next");
  Run();
  EXPECT_EQ(std::vector<std::string>{"Next"}, FController.RanProjects);
  EXPECT_FALSE(FController.Items[1]->IsOnCComplete);
  EXPECT_EQ(std::vector<int>{7}, FController.ClosedTabs);
  EXPECT_EQ(0, FController.Quits);
}

TEST_F(OnCompletionTest, UnknownProjectIsLoggedAndEndsTheRun) {
  MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
  AddStep(TCompAction::caRunProject, "Nowhere");
  AddStep(TCompAction::caSaveTgtSnap, (FFolder.Path() / "t.snp").string());
  Run();
  EXPECT_THAT(LogText(), HasSubstr("Project Nowhere was  not found in project list"));
  EXPECT_THAT(LogText(), HasSubstr("CLI On Completion complete"));
  EXPECT_TRUE(FController.Replayed.empty()) << "the remaining steps do not run";
}

// The run's log lines are written when the project's log is on, or when the entry asks for the
// default log (a command-line run) with the project's log off; otherwise nothing is written.
TEST_F(OnCompletionTest, TheRunsLogFollowsTheProjectsLogOrTheEntrysDefaultLog) {
  struct TCase {
    bool ActiveLog, DefaultLog, Written;
  };
  for (const TCase c : {TCase{true, false, true}, TCase{false, true, true}, TCase{false, false, false}}) {
    SCOPED_TRACE(testing::Message() << "ActiveLog " << c.ActiveLog << " default log " << c.DefaultLog);
    fs::remove(LogPath());
    FController.Tabs.clear();
    FController.Items.clear();
    MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
    FController.Cmd.IsAutoLog = false;
    FProject->OnCompletion()->ActiveLog = c.ActiveLog;
    FController.Items.back()->DoDefaultLog = c.DefaultLog;
    AddStep(TCompAction::caRunProject, "Nowhere");
    Run();
    EXPECT_EQ(LogText().find("Project Nowhere was  not found in project list") != std::string::npos, c.Written)
        << LogText();
  }
}

TEST_F(OnCompletionTest, CommandLineLogAtLevelTwo) {
  MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
  FForm.FSelected = 0;
  AddStep(TCompAction::caSyncSave, "sync.sql");
  AddStep(TCompAction::caDisplaySync);
  AddStep(TCompAction::caCloseTab);
  Run();
  const std::string log = LogText();
  EXPECT_THAT(log, HasSubstr("17/12/2026 08:00:00 CLI On Completion begin with 3 step(s)"));
  EXPECT_THAT(log, HasSubstr("17/12/2026 08:00:00 CLI On Completion step 1/3: save sync script"));
  EXPECT_THAT(log, HasSubstr("CLI On Completion step 2/3: display sync script"));
  EXPECT_THAT(log, HasSubstr("CLI On Completion step 3/3: close tab"));

  // Below the level nothing is written.
  fs::remove(LogPath());
  FController.Cmd.CmdLogLevel = 1;
  FController.Items[0]->IsOnCComplete = false;
  MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
  AddStep(TCompAction::caDisplaySync);
  Run();
  EXPECT_THAT(LogText(), Not(HasSubstr(" CLI ")));
}

TEST_F(OnCompletionTest, CompleteLineAfterTheLastStep) {
  MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
  AddStep(TCompAction::caDisplaySync);
  Run();
  EXPECT_THAT(LogText(), HasSubstr("CLI On Completion complete"));
  EXPECT_THAT(FForm.Statuses, testing::Contains("On Completion Events finished [end]"));
  EXPECT_EQ(1, FForm.ScriptExecutes);
}

TEST_F(OnCompletionTest, DisplayStepOnAHeadlessTabSaysSo) {
  MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
  FForm.Headless = true;
  AddStep(TCompAction::caDisplaySync);
  Run();
  EXPECT_THAT(LogText(), HasSubstr("Displaying the sync script needs a display; the step was skipped"));
  FController.Items.back()->IsOnCComplete = false;
  Run(TCUAction::taRunWithCompletion);
  EXPECT_EQ(1, FForm.ScriptExecutes) << "an automatic run never displays the script";
}

TEST_F(OnCompletionTest, AutomaticScriptRunComesRightAfterTheLastReport) {
  MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
  auto next = std::make_unique<TProjectListItem>();
  next->ProjectName = "Next";
  FController.Items.push_back(std::move(next));
  AddStep(TCompAction::caCompReport, "r").PrintAction = TCompPrintAction::paCompSchema;
  AddStep(TCompAction::caRunProject, "Next");
  FController.RunProjectHook = [this] { EXPECT_EQ(2u, FController.Replayed.size()) << "the script ran first"; };
  Run(TCUAction::taRunWithCompletion);
  ASSERT_EQ(2u, FController.Replayed.size());
  EXPECT_EQ(TCUAction::taPrint, FController.Replayed[0].first);
  EXPECT_EQ(TCUAction::taMakeScriptAndRun, FController.Replayed[1].first);
  EXPECT_EQ(std::vector<std::string>{"Next"}, FController.RanProjects);
}

TEST_F(OnCompletionTest, DataScriptMovesOnlyAfterItsExecution) {
  auto& project = MakeProject<TDataCompareProject>("Shop", "TMySQLConnection");
  (void)project;
  const fs::path generated = FFolder.Path() / "Temp" / "generated.sql";
  std::ofstream(generated) << "UPDATE t SET a = 1;\n";
  const fs::path kept = FFolder.Path() / "Script" / "kept.sql";
  FController.ScriptResult.ActiveScriptFileName = generated.string();
  AddStep(TCompAction::caSyncSave, kept.string());
  AddStep(TCompAction::caExecuteSync);
  Run();
  ASSERT_EQ(1u, FController.FakeInteract().Runs.size());
  const auto& run = FController.FakeInteract().Runs[0];
  EXPECT_EQ(generated.string(), run.File) << "the generated file itself is executed";
  EXPECT_TRUE(run.FileExisted);
  EXPECT_FALSE(fs::exists(generated)) << "moved after the execution";
  EXPECT_TRUE(fs::exists(kept));
  EXPECT_THAT(LogText(), HasSubstr("Data script will be retained as " + kept.string()));
  EXPECT_THAT(LogText(), HasSubstr("Saved Deployment Script " + kept.string()));
  EXPECT_THAT(LogText(), HasSubstr("No Errors occurred during deployment"));
  EXPECT_EQ(1u, FController.Replayed.size()) << "one script generation, reused by the execute step";
}

// With the error file switched off, few errors are listed in the log itself; a count above the
// step's threshold is said; the threshold then stops a following run-project step with
// caStopOnError, and the next project does not start.
TEST_F(OnCompletionTest, ErrorsAboveTheThresholdAreLoggedAndStopTheNextProject) {
  auto& project = MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
  project.Options()->GetScriptOptions()->LogScriptErrors = 0;
  auto next = std::make_unique<TProjectListItem>();
  next->ProjectName = "Next";
  FController.Items.push_back(std::move(next));
  FController.ScriptResult.ActiveScript = "DROP TABLE a;\nDROP TABLE b;";
  FController.FakeInteract().Rows = {{TDataStatus::dsError, "Unknown table 'a'"},
                                      {TDataStatus::dsError, "Unknown table 'b'"}};
  AddStep(TCompAction::caExecuteSync).ErrorThreshold = 1;
  TCompleteItem& run_next = AddStep(TCompAction::caRunProject, "Next");
  run_next.ErrorAction = TCompErrorAction::caStopOnError;
  run_next.ErrorThreshold = 1;
  Run();
  const std::string log = LogText();
  EXPECT_THAT(log, HasSubstr("2 Errors occurred during deployment\r\n"
                             "Logging Script Errors switched off (see project options/script)\r\n"
                             "Less than 10 errors and they are included the results below...\r\n"
                             "Unknown table 'a'\r\nUnknown table 'b'\r\n"));
  EXPECT_THAT(log, HasSubstr("Total Error count of 2 exceeded 1 threshold"));
  EXPECT_TRUE(FController.RanProjects.empty()) << "the threshold stops the next project";
  EXPECT_THAT(FController.Alerts, testing::Contains("Error threshold reached and On Completion stopped (2)"));
  EXPECT_EQ(FController.Items[0]->ItemStatus, TItemStatus::psInternalFail);
  // What the comparison tab's status line showed, in order.
  EXPECT_EQ(FForm.Statuses, (std::vector<std::string>{"Running On Completion Events...", "Starting sync",
                                                      "Unknown table 'a'", "Unknown table 'b'", "Script complete",
                                                      "On Completion Events finished [end]"}));
}

// A data script whose generated file has gone cannot be kept under its save name: the log says
// so and the run stops before its later steps.
TEST_F(OnCompletionTest, AMissingGeneratedDataScriptStopsTheRun) {
  MakeProject<TDataCompareProject>("Shop", "TMySQLConnection");
  const fs::path generated = FFolder.Path() / "Temp" / "gone.sql";
  std::ofstream(generated) << "UPDATE t SET a = 1;\n";
  FController.ScriptResult.ActiveScriptFileName = generated.string();
  AddStep(TCompAction::caSyncSave, (FFolder.Path() / "Script" / "kept.sql").string());
  AddStep(TCompAction::caSaveTgtSnap, (FFolder.Path() / "t.snp").string());
  // The file goes between its generation and the move.
  FController.AfterScriptTab = [&] { fs::remove(generated); };
  Run();
  const std::string log = LogText();
  EXPECT_THAT(log, HasSubstr("Unable to save the generated data script because the source file was not found: " +
                             generated.string()));
  EXPECT_THAT(log, HasSubstr("CLI On Completion stopped because the generated data script could not be renamed"));
  EXPECT_THAT(log, testing::Not(HasSubstr("CLI On Completion complete")));
  EXPECT_EQ(1u, FController.Replayed.size()) << "the snapshot step after it does not run";
}

// A data script that cannot take its save name (a folder stands there) is named with both
// paths and the reason, and the run stops before its later steps; the generated file stays.
TEST_F(OnCompletionTest, ADataScriptThatCannotBeRenamedSaysWhyAndStopsTheRun) {
  MakeProject<TDataCompareProject>("Shop", "TMySQLConnection");
  const fs::path generated = FFolder.Path() / "Temp" / "made.sql";
  std::ofstream(generated) << "UPDATE t SET a = 1;\n";
  const fs::path taken = FFolder.Path() / "Script" / "kept.sql";
  fs::create_directories(taken / "inside");
  FController.ScriptResult.ActiveScriptFileName = generated.string();
  AddStep(TCompAction::caSyncSave, taken.string());
  AddStep(TCompAction::caSaveTgtSnap, (FFolder.Path() / "t.snp").string());
  Run();
  const std::string log = LogText();
  EXPECT_THAT(log, HasSubstr("Unable to rename generated data script from " + generated.string() + " to " +
                             taken.string() + " ("));
  EXPECT_THAT(log, HasSubstr("CLI On Completion stopped because the generated data script could not be renamed"));
  EXPECT_THAT(log, testing::Not(HasSubstr("CLI On Completion complete")));
  EXPECT_TRUE(fs::exists(generated)) << "nothing of the script is lost";
  EXPECT_EQ(1u, FController.Replayed.size()) << "the snapshot step after it does not run";
}

// The automatic script run of an unattended run waits like a step: its tab closing ends the
// run with its own line.
TEST_F(OnCompletionTest, ATabClosingDuringTheAutomaticScriptRunEndsTheRun) {
  MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
  AddStep(TCompAction::caCompReport, "r").PrintAction = TCompPrintAction::paCompSchema;
  FController.CloseTabInstead.insert(TCUAction::taMakeScriptAndRun);
  Run(TCUAction::taRunWithCompletion);
  const std::string log = LogText();
  EXPECT_THAT(log, HasSubstr("CLI On Completion auto-script ended early because the active tab closed"));
  EXPECT_THAT(log, testing::Not(HasSubstr("CLI On Completion complete")));
  EXPECT_EQ(0, FHandler.ActiveOnC);
}

// A sync script executed after the selection went leaves the log saying there was nothing to
// script rather than counting errors.
TEST_F(OnCompletionTest, AScriptRunWithNothingSelectedLogsThatNothingWasScriptable) {
  MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
  FController.ScriptResult.ActiveScript = "SELECT 1;";
  AddStep(TCompAction::caExecuteSync);
  // The user clears the selection while the step's script tab opens.
  FController.AfterScriptTab = [this] { FForm.FSelected = 0; };
  Run();
  const std::string log = LogText();
  EXPECT_THAT(log, HasSubstr("Completed Deployment Script at "));
  EXPECT_THAT(log, HasSubstr("Databases are equal or at least nothing is scriptable"));
  EXPECT_THAT(log, testing::Not(HasSubstr("occurred during deployment")));

  // With differences found but none selected, the log counts them.
  fs::remove(LogPath());
  FController.Items.back()->IsOnCComplete = false;
  FForm.FSelected = 1;
  auto results = std::make_unique<TCompareResults>();
  auto group = std::make_unique<TCompareResultGroup>("Tables");
  for (TObjectStatus status : {TObjectStatus::osModified, TObjectStatus::osAdded, TObjectStatus::osSame}) {
    auto result = std::make_unique<TCompareResult>();
    result->SetStatus(status);
    group->AddResult(std::move(result));
  }
  results->AddGroup(std::move(group));
  static_cast<TSchemaCompareProject&>(*FProject).SetCompareResults(std::move(results));
  Run();
  EXPECT_THAT(LogText(), HasSubstr("No items were selected to script however there are 2 differences"));
}

TEST_F(OnCompletionTest, SchemaScriptIsSavedAndExecutedWithItsErrorsLogged) {
  MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
  FController.ScriptResult.ActiveScript = "CREATE TABLE t (a INT);\nDROP TABLE nope;";
  FController.FakeInteract().Rows = {{TDataStatus::dsExecute, "batch 1"}, {TDataStatus::dsError, "Unknown table 'nope'"}};
  const fs::path saved = FFolder.Path() / "Script" / "sync.sql";
  AddStep(TCompAction::caSyncSave, saved.string());
  AddStep(TCompAction::caExecuteSync).ErrorThreshold = 5;
  Run();
  EXPECT_TRUE(fs::exists(saved));
  ASSERT_EQ(1u, FController.FakeInteract().Runs.size());
  EXPECT_EQ(FController.ScriptResult.ActiveScript, FController.FakeInteract().Runs[0].Query);
  const std::string log = LogText();
  EXPECT_THAT(log, HasSubstr("Saved Deployment Script " + saved.string()));
  EXPECT_THAT(log, HasSubstr("1 Error occurred during deployment"));
  EXPECT_THAT(log, HasSubstr("Unknown table 'nope'"));
  const std::string error_file = (FFolder.Path() / "Script" / "run_errors.txt").string();
  EXPECT_THAT(log, HasSubstr("See " + error_file + " for script errors"));
  size_t sees = 0;
  for (size_t at = log.find("See "); at != std::string::npos; at = log.find("See ", at + 1))
    ++sees;
  EXPECT_EQ(1u, sees) << "the error file is named once";
  EXPECT_NE(error_file, LogPath()) << "a file of its own";
  EXPECT_EQ("Unknown table 'nope'\r\n", test::ReadBytes(error_file));
  EXPECT_EQ(1, FForm.ScriptsExecuted);
  // The comparison's tab is shown busy while its script runs; its first error takes the mark.
  EXPECT_EQ((std::vector<int32_t>{21, 0}), FController.TabTags);
}

// A query in the script ends its rows with a record of status dsDone: the step waits past it
// for the end of the run. Here the worker is slower than the main thread, so the statements
// after the query report after the query's end: a step that took that record for the run's
// end logged a run free of errors, and its command line ended while the script still ran.
TEST_F(OnCompletionTest, AQueryEndingItsRowsIsNotTheEndOfTheScript) {
  MakeProject<TSchemaCompareProject>("Sales", "TPGConnection");
  FController.ScriptResult.ActiveScript = "SELECT setval('s', 5);\nINSERT INTO t VALUES (1);";
  FController.FakeInteract().Rows = {{TDataStatus::dsExecute, "BEGIN"},
                                      {TDataStatus::dsRow, "5"},
                                      {TDataStatus::dsDone, ""},
                                      {TDataStatus::dsExecute, "batch 2"},
                                      {TDataStatus::dsError, "duplicate key value violates unique constraint"}};
  FController.FakeInteract().LaterFrom = 3;
  AddStep(TCompAction::caExecuteSync).ErrorThreshold = 5;
  Run();
  const std::string log = LogText();
  EXPECT_THAT(log, HasSubstr("1 Error occurred during deployment"));
  EXPECT_THAT(log, Not(HasSubstr("No Errors occurred during deployment")));
  EXPECT_THAT(FController.ExitCodes, testing::Contains(kExitScriptErrors));
  EXPECT_EQ(1, FForm.ScriptsExecuted);
  // The error reached the tab before the script's end, and the steps ended after it.
  EXPECT_EQ(FForm.Statuses,
            (std::vector<std::string>{"Running On Completion Events...", "Starting sync",
                                      "duplicate key value violates unique constraint", "Script complete",
                                      "On Completion Events finished [end]"}));
}

// A PostgreSQL sync script runs in one transaction: the script manager's own BEGIN and COMMIT
// stand alone, and a script without them is wrapped, never one with them twice.
TEST_F(OnCompletionTest, APostgreSQLScriptRunsInOneTransactionOnce) {
  const std::string own = "-- header\r\n\r\nBEGIN;\r\nALTER TABLE t ADD c int;\r\n\r\nCOMMIT;\r\n";
  const std::string bare = "ALTER TABLE t ADD c int;";
  for (const std::string& script : {own, bare}) {
    SCOPED_TRACE(script);
    FController.FakeInteract().Runs.clear();
    MakeProject<TSchemaCompareProject>("Sales", "TPGConnection");
    FController.ScriptResult.ActiveScript = script;
    AddStep(TCompAction::caExecuteSync);
    Run();
    ASSERT_EQ(1u, FController.FakeInteract().Runs.size());
    const std::string& query = FController.FakeInteract().Runs[0].Query;
    EXPECT_EQ(query, script == own ? own : "BEGIN;\r\n" + bare + "\r\nCOMMIT;");
  }
}

// The end of a run that had no error of its own says how far the script got: a run that ran
// none of it, stopped before its end, or whose executed batches did not all reach the step, is a
// failed deployment (exit 2) naming the script, never "No Errors".
TEST_F(OnCompletionTest, ARunThatRanNoneOrPartOfItsScriptFails) {
  struct TCase {
    const char* Name;
    bool Data;
    TScriptRunFigures Figures;
    int Executes;      // executed batches the step is told of
    bool Fails;        // one statement failed
    std::string Says;  // the shortfall's text; empty: none
  };
  const fs::path file = FFolder.Path() / "Temp" / "data.sql";
  const std::string sync = "the sync script (not saved to a file)";
  const std::vector<TCase> cases = {
      {"a text none of which ran", false, {5, 0, 0, 0, true}, 0, false,
       "No statement of " + sync + " was executed, of the 5 statements read from it"},
      {"a file read empty", true, {0, 0, 0, 0, true}, 0, false,
       "No statement of the script " + file.string() + " was executed: none was read from it"},
      {"stopped part-way", false, {5, 3, 0, 3, false}, 3, false,
       "The run of " + sync + " stopped after 3 of its 5 statements without an error: the rest of it did not run"},
      {"fewer ran than it holds", false, {5, 4, 0, 4, true}, 4, false,
       "The run of " + sync + " stopped after 4 of its 5 statements without an error: the rest of it did not run"},
      {"a batch never reported", false, {3, 3, 0, 3, true}, 2, false,
       "Only 2 of the 3 batches " + sync + " executed were reported back: what became of the others is not known"},
      {"whole", false, {3, 3, 0, 3, true}, 3, false, ""},
      {"a text without statements", false, {0, 0, 0, 0, true}, 0, false, ""},
      {"a failure says itself", false, {3, 2, 1, 2, false}, 2, true, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove(LogPath());
    FController.ExitCodes.clear();
    FController.Notices.clear();
    FController.Runners.clear();
    if (c.Data) {
      MakeProject<TDataCompareProject>("Shop", "TPGConnection");
      std::ofstream(file) << "BEGIN;\nUPDATE t SET a = 1;\nCOMMIT;\n";
      FController.ScriptResult.ActiveScriptFileName = file.string();
    } else {
      MakeProject<TSchemaCompareProject>("Sales", "TPGConnection");
      FController.ScriptResult.ActiveScript = "UPDATE t SET a = 1;";
    }
    std::vector<std::pair<TDataStatus, std::string>> rows(static_cast<size_t>(c.Executes),
                                                          {TDataStatus::dsExecute, "batch"});
    if (c.Fails)
      rows.push_back({TDataStatus::dsError, "no such table"});
    FController.FakeInteract().Rows = rows;
    FController.FakeInteract().EndFigures = c.Figures;
    AddStep(TCompAction::caExecuteSync).ErrorThreshold = 5;
    Run();
    const std::string log = LogText();
    if (c.Says.empty()) {
      EXPECT_THAT(FController.ExitCodes, Not(testing::Contains(kExitCannotProcess)));
      EXPECT_THAT(log, HasSubstr(c.Fails ? "1 Error occurred during deployment" : "No Errors occurred during deployment"));
      continue;
    }
    EXPECT_THAT(log, HasSubstr(c.Says));
    EXPECT_THAT(log, HasSubstr("1 Error occurred during deployment"));
    EXPECT_THAT(FController.ExitCodes, testing::Contains(kExitCannotProcess));
    EXPECT_THAT(FController.Notices, testing::Contains("Project \"" + FProject->ProjectName() + "\": " + c.Says));
    EXPECT_THAT(FController.Notices, Not(testing::Contains(HasSubstr("statement of the script failed"))))
        << "no statement failed";
  }
}

// What the writers left out reaches the console and the log, for a saved as for an executed
// script; warnings are named without calling the script incomplete, suggestions stay in the
// script tab's panel.
TEST_F(OnCompletionTest, ScriptAlertsReachTheRunAndNameAnIncompleteScript) {
  struct TCase {
    const char* Name;
    TCompAction Step;
    std::vector<std::tuple<TErrorState, std::string, std::string>> Alerts;
    std::vector<std::string> Notices;
  };
  const TCase cases[] = {
      {"left out, saved",
       TCompAction::caSyncSave,
       {{TErrorState::esFatal, "View", "View v has no definition: it is left out and the script is incomplete"},
        {TErrorState::esSuggestion, "Hint", "an index would help"},
        {TErrorState::esBad, "Not scripted: procedure dbo.p has no definition",
         "The procedure's text is missing;\r\nit was left out of the script."}},
       {"Project \"Sales\": script alert: View v has no definition: it is left out and the script is incomplete",
        "Project \"Sales\": script alert: Not scripted: procedure dbo.p has no definition: The procedure's "
        "text is missing; | it was left out of the script.",
        "Project \"Sales\": the sync script is incomplete (2 critical alerts)"}},
      {"left out, executed",
       TCompAction::caExecuteSync,
       {{TErrorState::esFatal, "Trigger", "Trigger t has no definition: it is left out and the script is incomplete"}},
       {"Project \"Sales\": script alert: Trigger t has no definition: it is left out and the script is incomplete",
        "Project \"Sales\": the sync script is incomplete (1 critical alert)"}},
      {"a warning only",
       TCompAction::caSyncSave,
       {{TErrorState::esWarning, "Data size change", "The target column t.c data size change to 5 may cause truncation"}},
       {"Project \"Sales\": script warning: Data size change: The target column t.c data size change to 5 may "
        "cause truncation"}},
      // A drop's data-loss alert names a statement the script makes: the script is whole.
      {"data loss only",
       TCompAction::caExecuteSync,
       {{TErrorState::esBad, "Dropping Table", "DROP Table t may cause loss of data"},
        {TErrorState::esBad, "Dropping Column", "t is DROPPING COLUMN \"c\" and data may be lost."}},
       {"Project \"Sales\": script data-loss warning: Dropping Table: DROP Table t may cause loss of data",
        "Project \"Sales\": script data-loss warning: Dropping Column: t is DROPPING COLUMN \"c\" and data may be "
        "lost.",
        "Project \"Sales\": the sync script is complete; 2 statements in it may lose data (see the data-loss "
        "warnings)"}},
      // The MySQL and Oracle writers' column drop: a statement of the script, as a table drop is.
      {"a column drop beside a table drop",
       TCompAction::caSyncSave,
       {{TErrorState::esBad, "Drop Column",
         "The Column discontinued on Table product will be dropped and data loss may occur"},
        {TErrorState::esBad, "Dropping Table", "DROP Table t may cause loss of data"}},
       {"Project \"Sales\": script data-loss warning: Drop Column: The Column discontinued on Table product will be "
        "dropped and data loss may occur",
        "Project \"Sales\": script data-loss warning: Dropping Table: DROP Table t may cause loss of data",
        "Project \"Sales\": the sync script is complete; 2 statements in it may lose data (see the data-loss "
        "warnings)"}},
      {"data loss beside a left-out view",
       TCompAction::caSyncSave,
       {{TErrorState::esBad, "Dropping Table", "DROP Table t may cause loss of data"},
        {TErrorState::esFatal, "View", "View v has no definition: it is left out and the script is incomplete"}},
       {"Project \"Sales\": script data-loss warning: Dropping Table: DROP Table t may cause loss of data",
        "Project \"Sales\": script alert: View v has no definition: it is left out and the script is incomplete",
        "Project \"Sales\": the sync script is incomplete (1 critical alert)"}},
      // A rebuild's alerts on how the rows cross name statements of the script: it is whole.
      {"transfer alerts of a rebuild",
       TCompAction::caExecuteSync,
       {{TErrorState::esBad, "Change of name",
         "Recreating t, importing data from target column \"a\" with different name to source \"b\""},
        {TErrorState::esBad, "", "Column qty in item is now Not Null requiring a Table Create. Any NULL values from "
                                 "target will fail."}},
       {"Project \"Sales\": script transfer warning: Change of name: Recreating t, importing data from target column "
        "\"a\" with different name to source \"b\"",
        "Project \"Sales\": script transfer warning: Column qty in item is now Not Null requiring a Table Create. Any "
        "NULL values from target will fail.",
        "Project \"Sales\": the sync script is complete; 2 of its table changes may not carry the target's rows as "
        "they are (see the transfer warnings)"}},
      {"no alerts", TCompAction::caSyncSave, {}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove(LogPath());
    FController.Notices.clear();
    FController.ExitCodes.clear();
    FController.FakeInteract().Runs.clear();
    MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
    FController.ScriptResult.ActiveScript = "CREATE TABLE t (a INT);";
    auto alerts = std::make_shared<TAlertList>();
    for (const auto& [level, header, message] : c.Alerts)
      alerts->AddAlert(level, header, message, -1, "", false);
    FController.ScriptResult.Alerts = alerts;
    const fs::path saved = FFolder.Path() / "Script" / "sync.sql";
    AddStep(c.Step, saved.string());
    Run();
    // A saved script's file is said on the console too, after the alerts.
    std::vector<std::string> notices = c.Notices;
    if (c.Step == TCompAction::caSyncSave)
      notices.push_back("Project \"Sales\": Saved Deployment Script " + saved.string());
    EXPECT_EQ(notices, FController.Notices);
    const std::string log = LogText();
    for (const std::string& notice : c.Notices)
      EXPECT_THAT(log, HasSubstr(notice));
    EXPECT_THAT(log, Not(HasSubstr("an index would help")));
    if (c.Step == TCompAction::caSyncSave) {
      EXPECT_TRUE(fs::exists(saved)) << "an incomplete script is still written";
      EXPECT_THAT(log, HasSubstr("Saved Deployment Script " + saved.string()));
    } else {
      EXPECT_EQ(1u, FController.FakeInteract().Runs.size());
    }
    EXPECT_TRUE(FController.ExitCodes.empty()) << "the comparison's own exit code stands";
  }
}

TEST_F(OnCompletionTest, ReportStepWritesTheReportOrMergesExitCodeTwo) {
  MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
  // No schemas are loaded: the report fails.
  TCompleteItem& step = AddStep(TCompAction::caCompReport, "nightly");
  step.PrintAction = TCompPrintAction::paCompSchema;
  AddStep(TCompAction::caDisplaySync);
  Run();
  EXPECT_EQ(std::vector<int32_t>{2}, FController.ExitCodes);
  // The fixed text, then why: the alert is what an unattended run prints.
  EXPECT_THAT(FController.Alerts,
              testing::Contains("Project \"Sales\": Report creation failed: Project \"Sales\" has no source schema to report"));
  EXPECT_EQ(1, FProject->OnCompletion()->LastErrorCount);
  EXPECT_THAT(LogText(), HasSubstr("Project \"Sales\": Report creation failed: Project \"Sales\" has no source schema to report"));
  EXPECT_EQ(1, FForm.ScriptExecutes) << "the sequence goes on";
  EXPECT_THAT(FForm.Statuses, testing::IsSupersetOf({"Generating report", "Running On Completion Events..."}));
  ASSERT_EQ(1u, FController.PrintErrors.size());
  EXPECT_THAT(FController.PrintErrors[0], HasSubstr("has no source schema"));
}

// A report step writes the report its PrintAction names when the project makes it; a data
// comparison's step left at the stored 0 writes the data comparison's summary; any other kind
// ends the run naming the kinds the project has.
TEST_F(OnCompletionTest, AReportStepWritesItsKindOrNamesTheKindsThatFit) {
  using P = TCompPrintAction;
  struct TCase {
    const char* Name;
    bool Data;
    TCompAction Step;
    P Kind;
    std::optional<TTabPrintAction> Report;
    std::string Refusal = {};
  };
  const std::string schema_kinds = "; its reports are PrintAction 0 (source schema tree), 1 (comparison summary), 2 "
                                   "(full comparison) or 6 (target schema tree)";
  const std::string data_kinds = "; its reports are PrintAction 3 (data comparison summary) or 4 (data comparison "
                                 "details)";
  const TCase cases[] = {
      {"schema, summary", false, TCompAction::caCompReport, P::paCompSchema, TTabPrintAction::tpaSCCompareSummary},
      {"schema, full", false, TCompAction::caCompReport, P::paCoSchemaDetail, TTabPrintAction::tpaSCCompareDetails},
      {"schema, target tree", false, TCompAction::caCompReport, P::paSchemaTgt, TTabPrintAction::tpaSCTarget},
      {"schema, a data report", false, TCompAction::caCompReport, P::paData, std::nullopt,
       "the report step's PrintAction 3 (data comparison summary) does not fit a schema comparison" + schema_kinds},
      {"data, left at 0", true, TCompAction::caDataReport, P::paSchemaSrc, TTabPrintAction::tpaDCSummary},
      {"data, summary", true, TCompAction::caDataReport, P::paData, TTabPrintAction::tpaDCSummary},
      {"data, details from a compare report step", true, TCompAction::caCompReport, P::paDataDetail,
       TTabPrintAction::tpaDCDetails},
      {"data, a comparison summary", true, TCompAction::caDataReport, P::paCompSchema, std::nullopt,
       "the report step's PrintAction 1 (comparison summary) does not fit a data comparison" + data_kinds},
      {"data, the target tree", true, TCompAction::caDataReport, P::paSchemaTgt, std::nullopt,
       "the report step's PrintAction 6 (target schema tree) does not fit a data comparison" + data_kinds},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FController.Alerts.clear();
    FController.ExitCodes.clear();
    FController.PrintKinds.clear();
    FController.Items.clear();
    if (c.Data)
      MakeProject<TDataCompareProject>("Shop", "TMySQLConnection");
    else
      MakeProject<TSchemaCompareProject>("Shop", "TMySQLConnection");
    AddStep(c.Step, "report").PrintAction = c.Kind;
    Run();
    if (c.Report) {
      EXPECT_EQ(std::vector<TTabPrintAction>{*c.Report}, FController.PrintKinds);
      continue;
    }
    EXPECT_TRUE(FController.PrintKinds.empty()) << "no report is asked for";
    EXPECT_EQ(std::vector<int32_t>{2}, FController.ExitCodes);
    EXPECT_THAT(FController.Alerts, testing::Contains(HasSubstr("Project \"Shop\": " + c.Refusal)));
    EXPECT_THAT(LogText(), HasSubstr(c.Refusal));
  }
}

// An e-mail step's attachment list: "{0}" is the log, "{OCID}" a step's file (the file it
// actually wrote, else its name under the report folder), a name without extension gets
// ".html", a name the report folder already holds keeps its own folder, and an entry that
// names no step is the entry itself.
TEST_F(OnCompletionTest, AttachmentEntriesResolveToTheFilesTheyName) {
  MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
  const std::string reports = FPreferences.LarchFolders()->ReportFolder;
  TCompleteItem& email = AddStep(TCompAction::caEmailFile);
  TCompleteItem& saved = AddStep(TCompAction::caDisplaySync, "ignored.sql");
  saved.OCID = 11;
  saved.ActualFileName = (FFolder.Path() / "Script" / "written.sql").string();
  TCompleteItem& report = AddStep(TCompAction::caDisplaySync, " weekly ");
  report.OCID = 12;
  TCompleteItem& inside = AddStep(TCompAction::caDisplaySync, reports + "sub/daily.htm");
  inside.OCID = 13;
  email.AttachmentList = "{0},{11},{12},{13},{99},plain.txt";
  Run();
  const std::string log = LogText();
  for (const std::string& file : {LogPath(), saved.ActualFileName, reports + "weekly.html", reports + "sub/daily.htm",
                                  std::string("{99}"), std::string("plain.txt")})
    EXPECT_THAT(log, HasSubstr("Attachment " + file + "\r\n")) << file;
  EXPECT_THAT(FForm.Statuses, testing::Contains("Sending email"));
}

TEST_F(OnCompletionTest, StepExceptionIsReportedAndTheRunFinishes) {
  MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
  AddStep(TCompAction::caCompReport).PrintAction = TCompPrintAction::paScript;
  AddStep(TCompAction::caDisplaySync);
  Run();
  EXPECT_EQ(std::vector<int32_t>{2}, FController.ExitCodes);
  ASSERT_EQ(1u, FController.Alerts.size());
  EXPECT_THAT(FController.Alerts[0], HasSubstr("Project \"Sales\": the report step's PrintAction 5 (script) does "
                                              "not fit a schema comparison"));
  EXPECT_THAT(LogText(), HasSubstr("On Completion step 1/2 (generate compare report) failed"));
  EXPECT_THAT(LogText(), HasSubstr("CLI On Completion complete"));
  EXPECT_EQ(0, FHandler.ActiveOnC);
  EXPECT_TRUE(FController.Items[0]->IsOnCComplete) << "FinishOnCompletion ran";
}

TEST_F(OnCompletionTest, ClosedTabEndsTheWait) {
  MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
  FController.CloseTabInstead.insert(TCUAction::taMakeScript);
  AddStep(TCompAction::caSyncSave, "x.sql");
  AddStep(TCompAction::caDisplaySync);
  Run();
  EXPECT_THAT(LogText(), HasSubstr("On Completion ended early because the active tab closed"));
  EXPECT_EQ(0, FForm.ScriptExecutes);
  EXPECT_EQ(0, FHandler.ActiveOnC);
}

// A tab that closes while its step's command runs takes its project with it (as a run's tab
// does): the command's late answer finds nothing to use, the run ends with its line in the log
// it began with, and no later step runs.
TEST_F(OnCompletionTest, ATabClosedWhileItsStepsCommandRunsIsNeverUsedAgain) {
  MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
  AddStep(TCompAction::caCompReport, "r").PrintAction = TCompPrintAction::paCompSchema;
  AddStep(TCompAction::caDisplaySync);
  FController.CloseTabBeforeAnswer.insert(TCUAction::taPrint);
  FController.OnTabGone = [this] { FProject.reset(); };
  Run();
  EXPECT_EQ(nullptr, FProject) << "the project went with its tab";
  const std::string log = LogText();
  EXPECT_THAT(log, HasSubstr("CLI On Completion ended early because the active tab closed"));
  EXPECT_THAT(log, Not(HasSubstr("step 2/2")));
  EXPECT_THAT(log, Not(HasSubstr("CLI On Completion complete")));
  EXPECT_EQ(0, FForm.ScriptExecutes);
  EXPECT_THAT(FForm.Statuses, Not(testing::Contains("Running On Completion Events...")))
      << "the late answer reached no tab";
  EXPECT_EQ(0, FHandler.ActiveOnC);
}

// A second report of the tab that arrives while a step's command runs is handled after the
// run, in order: the steps run once, never inside one another.
TEST_F(OnCompletionTest, AReportArrivingDuringAStepIsHandledAfterTheRun) {
  MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
  AddStep(TCompAction::caCompReport, "r").PrintAction = TCompPrintAction::paCompSchema;
  AddStep(TCompAction::caDisplaySync);
  int reports = 0;
  FController.DuringCommand = [this, &reports] {
    ++reports;
    FHandler.ProcessOnComplete(7, TCUAction::taRunProject, TConnectSide::csiBoth, nullptr, *FProject,
                               TStatusResult::srCmdSuccess);
  };
  Run();
  EXPECT_EQ(1, reports);
  EXPECT_EQ(1u, FController.PrintKinds.size()) << "the report step ran once";
  EXPECT_EQ(1, FForm.ScriptExecutes);
  const std::string log = LogText();
  const size_t first_begin = log.find("On Completion begin with 2 step(s)");
  const size_t second_step = log.find("On Completion step 2/2");
  const size_t complete = log.find("CLI On Completion complete");
  const size_t second_begin = log.find("On Completion begin with 2 step(s)", first_begin + 1);
  ASSERT_NE(std::string::npos, second_begin) << log;
  EXPECT_LT(first_begin, second_step);
  EXPECT_LT(second_step, complete);
  EXPECT_LT(complete, second_begin) << "the second report came after the run's end";
  EXPECT_EQ(std::string::npos, log.find("On Completion step 1/2", log.find("On Completion step 1/2") + 1))
      << "no second run of the steps";
  EXPECT_EQ(0, FHandler.ActiveOnC);
}

TEST_F(OnCompletionTest, ABulkExportOnAViewWithoutOneFailsTheStep) {
  MakeProject<TDataCompareProject>("Shop", "TMySQLConnection");
  AddStep(TCompAction::caBulkDataExport, FFolder.Path().string());
  Run();
  EXPECT_THAT(FController.Alerts, testing::Contains("Project \"Shop\": Bulk data export is not available for this view"));
  EXPECT_THAT(LogText(), HasSubstr("Bulk data export is not available for this view"));
  EXPECT_EQ(std::vector<int32_t>{2}, FController.ExitCodes);
}

// A data view that exports: the step says it starts and that it has ended, on the tab's status.
class TExportingForm : public test::TFakeForm {
public:
  int Exports = 0;
  bool ProcessBulkDataOnC(TCompleteItem&, std::string&) override {
    ++Exports;
    return true;
  }
};

TEST_F(OnCompletionTest, ABulkExportStepSaysItStartsAndEnds) {
  MakeProject<TDataCompareProject>("Shop", "TMySQLConnection");
  TExportingForm form;
  form.FKind = TProjectType::ptDataCompare;
  FController.Tabs[7]->Form = &form;
  AddStep(TCompAction::caBulkDataExport, FFolder.Path().string());
  Run();
  EXPECT_EQ(1, form.Exports);
  EXPECT_EQ((std::vector<std::string>{"Running Bulk Data Export", "Completed Bulk Data Export",
                                      "On Completion Events finished [end]"}),
            form.Statuses);
  EXPECT_TRUE(FController.ExitCodes.empty());
}

TEST_F(OnCompletionTest, FailedRunStatusRunsNoStep) {
  MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
  AddStep(TCompAction::caDisplaySync);
  FHandler.ProcessOnComplete(7, TCUAction::taRunProject, TConnectSide::csiBoth, nullptr, *FProject,
                             TStatusResult::srConnectFail);
  EXPECT_EQ(0, FForm.ScriptExecutes);
  EXPECT_EQ(0, FHandler.ActiveOnC);
}

TEST_F(OnCompletionTest, CustomScriptRunsOnlyWithAMatchingHash) {
  struct TCase {
    std::string Name;
    int State;
    bool Edited;
    bool Runs;
  };
  const TCase cases[] = {
      {"verified", 0, false, true},
      {"edited outside the editor", 0, true, false},
      {"hash ignored", 1, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove(LogPath());
    FController.FakeInteract().Runs.clear();
    FController.Alerts.clear();
    MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
    TCompleteItem& step = AddStep(TCompAction::caExecScript2);
    step.ExecScript = "UPDATE t SET a = 1";
    step.ExecScriptHash = step.GetHashScript();
    step.ExecScriptState = c.State;
    if (c.Edited)
      step.ExecScript += " WHERE 1 = 1";
    Run();
    EXPECT_EQ(c.Runs ? 1u : 0u, FController.FakeInteract().Runs.size());
    if (!c.Runs) {
      EXPECT_THAT(FController.Alerts, testing::Contains("Custom script does not match hash"));
      EXPECT_THAT(LogText(), HasSubstr("Exec script hash compare failed - check the project"));
    } else {
      EXPECT_THAT(LogText(), HasSubstr("Script starts with : UPDATE t SET a = 1"));
    }
    if (c.State == 0 && !c.Edited) {
      EXPECT_THAT(LogText(), HasSubstr("Custom script hash verified"));
    }
  }
}

TEST_F(OnCompletionTest, EmailRunStateFollowsItsLabels) {
  struct TCase {
    int RunState;
    bool CommandLine;
    bool Sends;
  };
  const TCase cases[] = {{0, true, true}, {0, false, true}, {1, true, true}, {1, false, false},
                         {2, true, false}, {2, false, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.RunState) + (c.CommandLine ? " cli" : " gui"));
    FForm.Statuses.clear();
    FController.CommandLine = c.CommandLine;
    MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
    AddStep(TCompAction::caEmailFile).RunState = c.RunState;
    Run();
    EXPECT_EQ(c.Sends, std::find(FForm.Statuses.begin(), FForm.Statuses.end(), "Sending email") != FForm.Statuses.end());
  }
}

// "Only Email on difference": a comparison that found no selected differences sends nothing and
// says so in the run's log; with a selected difference the mail goes.
TEST_F(OnCompletionTest, AnEmailOnDifferenceOnlyGoesWhenTheComparisonFoundOne) {
  for (const int selected : {0, 1}) {
    SCOPED_TRACE(selected);
    FForm.Statuses.clear();
    fs::remove(LogPath());
    FController.Tabs.clear();
    FController.Items.clear();
    MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
    FForm.FSelected = selected;
    AddStep(TCompAction::caEmailFile).EmailOnDiff = true;
    Run();
    const bool sent = std::find(FForm.Statuses.begin(), FForm.Statuses.end(), "Sending email") != FForm.Statuses.end();
    EXPECT_EQ(sent, selected > 0);
    EXPECT_EQ(LogText().find("No e-mail was sent: the comparison found no selected differences") != std::string::npos,
              selected == 0);
  }
}

// A mail sender that answers as its test chose, through the queue, or never.
class TAnsweringMailSender : public TMailSender {
public:
  TAnsweringMailSender(TMainThreadQueue& Queue, std::optional<bool> Answer) : FQueue(Queue), FAnswer(Answer) {}
  void Send(const TMailMessage&, TMailDone Done) override {
    if (!FAnswer) {
      FBusy = true;
      return;
    }
    FQueue.Post([Done, ok = *FAnswer] { Done(ok, ok ? "" : "550 mailbox unavailable"); });
  }
  bool Busy() const override { return FBusy; }

private:
  TMainThreadQueue& FQueue;
  std::optional<bool> FAnswer;
  bool FBusy = false;
};

// An e-mail step waits for its sender's answer, or for its deadline when none comes, and the
// next step runs only after it; a refusal or the deadline fails the run with exit code 2.
TEST_F(OnCompletionTest, AnEmailStepGoesOnFromItsSendersAnswerOrItsDeadline) {
  struct TCase {
    const char* Name;
    std::optional<bool> Answer;
    std::string Line;
    std::vector<int32_t> ExitCodes;
  };
  const TCase cases[] = {
      {"sent", true, "E-mail sent to ops@test.example", {}},
      {"refused", false, "The e-mail was not sent: 550 mailbox unavailable", {2}},
      {"never answered", std::nullopt, "The e-mail was not sent: the mail server did not answer in time", {2}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove(LogPath());
    FController.ExitCodes.clear();
    FForm.ScriptExecutes = 0;
    FController.Tabs.clear();
    FController.Items.clear();
    SetMailSenderFactory([answer = c.Answer](const TLarchSmtpSettings&, TMainThreadQueue& Queue) {
      return std::make_unique<TAnsweringMailSender>(Queue, answer);
    });
    FHandler.MailWaitMs = 30;
    MakeProject<TSchemaCompareProject>("Sales", "TMySQLConnection");
    AddStep(TCompAction::caEmailFile).EmailTo = "ops@test.example";
    AddStep(TCompAction::caDisplaySync);
    Run();
    SetMailSenderFactory(nullptr);
    const std::string log = LogText();
    const size_t outcome = log.find(c.Line);
    ASSERT_NE(std::string::npos, outcome) << log;
    EXPECT_LT(outcome, log.find("On Completion step 2/2")) << "the next step waited for the e-mail";
    EXPECT_THAT(log, HasSubstr("CLI On Completion complete"));
    EXPECT_EQ(1, FForm.ScriptExecutes);
    EXPECT_EQ(c.ExitCodes, FController.ExitCodes);
    EXPECT_EQ(0, FHandler.ActiveOnC);
  }
}

TEST(MaskSecretsTest, PasswordsNeverLeaveInClear) {
  struct TCase {
    std::string Text, Expected;
  };
  const TCase cases[] = {
      {"host=db;Password=hunter22;user=sa", "host=db;Password=********;user=sa"},
      {"pwd: 'a b c' next", "pwd: ******** next"},
      {"connected with tgt-secret as sa", "connected with ******** as sa"},
      {"nothing to hide", "nothing to hide"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(c.Expected, MaskSecrets(c.Text, {"tgt-secret", "x"}));
  }
}

TEST(StepDescriptionTest, TextsOfEveryAction) {
  TCompleteItem step;
  EXPECT_EQ("unknown action", StepDescription(nullptr));
  step.ItemName = "P";
  step.SetAnAction(TCompAction::caRunAfterScript);
  EXPECT_EQ("run project after script \"P\"", StepDescription(&step));
  step.SetAnAction(TCompAction::caQuit);
  EXPECT_EQ(99, step.ActionID);
  EXPECT_EQ("quit SQL Larch", StepDescription(&step));
  step.ActionID = 55;
  EXPECT_EQ("action 55", StepDescription(&step));
}

// The console lines of a script run that failed statements or was stopped: one line each, with
// the count and the first error (the server's message, then the statement it names).
TEST(ScriptRunLinesTest, FailedAndCancelledRunsSayHowFarTheyGot) {
  struct TCase {
    std::string Got;
    std::string Expected;
  };
  const TCase cases[] = {
      {FailedStatementsLine("Sales", 1, "Unknown table 'nope' (Line:3)\r\nIn: DROP TABLE nope"),
       "Project \"Sales\": 1 statement of the script failed; the first: Unknown table 'nope' (Line:3) In: DROP "
       "TABLE nope"},
      {FailedStatementsLine("Sales", 3, ""), "Project \"Sales\": 3 statements of the script failed"},
      {CancelledRunText(302, 1, false), "The script run was cancelled after 303 statements (1 failed); no "
                                        "transaction was open: what they changed stays on the target"},
      {CancelledRunText(0, 0, false), "The script run was cancelled after 0 statements (0 failed)"},
      {CancelledRunText(1, 0, true),
       "The script run was cancelled after 1 statement (0 failed); the open transaction was rolled back"},
      {CancelledRunText(4, 0, true, false, true),
       "The script run was cancelled after 4 statements (0 failed); the open transaction was rolled back; what the "
       "script had set aside for its rows was put back as it was"},
      {LostServerText(TLostServer{"db:3306", "gone", true, false, false, true}, 7, 0),
       "The connection to the server db:3306 was lost after 7 statements of the script (0 failed): gone; the server "
       "rolls back the transaction the script had open; what the script had set aside for its rows could not be put "
       "back: a MariaDB data script's triggers keep its guard, and fire for every other session as before, until the "
       "script runs again or a schema synchronization makes them again"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(c.Expected, c.Got);
}

} // namespace
} // namespace orv
