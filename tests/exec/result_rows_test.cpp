/*
 * Checks how a script run is reported: first the wording and masking of its texts, then the runner
 * that turns a stream of reports into listed records, error counts and a decision to stop. Most
 * runner tests call InteractFlow directly, one report at a time, so the outcome hangs on report
 * order and not on a worker thread. FThreadRunning is set by hand there because no run was
 * started. The last runner tests go through ExecQuery and ExecFileQuery instead and read the
 * toasts that explain why a run did not start.
 */
#include "exec/result_rows.h"

#include "exec/script_run_texts.h"
#include "exec/std_data_display.h"
#include "model/model_classes.h"
#include "model/pg_connection.h"
#include "project/base_project.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

// ---- texts ---------------------------------------------------------------------------------

TEST(ScriptRunTextsTest, FatalErrorsStopWhateverTheirCase) {
  // The two transaction log messages share their opening words and differ only in the ending, so
  // the opening alone must not count as fatal. An ordinary SQL error such as a missing relation is
  // not fatal either.
  const struct {
    const char* message;
    bool fatal;
  } cases[] = {
      {"ERROR: CONNECTION RESET by peer", true},
      {"MySQL server has gone away", true},
      {"could not write: No space left on device", true},
      {"The transaction log for database 'x' is full due to LOG_BACKUP", true},
      {"The transaction log for database 'x' is nearly there", false},
      {"relation \"t\" does not exist", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(IsFatalScriptError(c.message), c.fatal);
  }
}

// Zero errors drops the count, and an empty elapsed text drops the "in ..." part.
// ScriptCompletedText returns bare words while ConsecutiveErrorsStopText brings its own stars, so
// the two can't be swapped without changing what is listed.
TEST(ScriptRunTextsTest, CompletionStopAndElapsedTexts) {
  EXPECT_EQ(ScriptCompletedText(0, ""), "Script completed");
  EXPECT_EQ(ScriptCompletedText(1, "00:00:03"), "Script completed with 1 error in 00:00:03");
  EXPECT_EQ(ScriptCompletedText(2, ""), "Script completed with 2 errors");
  EXPECT_EQ(ConsecutiveErrorsStopText(1), "*** Script stopped after 1 consecutive error ***");
  EXPECT_EQ(ConsecutiveErrorsStopText(5), "*** Script stopped after 5 consecutive errors ***");
  // Times are in days, hence the division by 86400 seconds: 3661 seconds is 1 hour, 1 minute and 1
  // second. Hours don't roll over into days, so 100/24 of a day plus 5 seconds reads 100:00:05.
  EXPECT_EQ(RunElapsedText(100.0, 100.0 + (3661.0 / 86400.0)), "01:01:01");
  EXPECT_EQ(RunElapsedText(100.0, 100.0 + 100.0 / 24.0 + 5.0 / 86400.0), "100:00:05");
  // A start of zero and an end before the start both give an empty text, which ScriptCompletedText
  // then leaves out.
  EXPECT_EQ(RunElapsedText(0, 5), "");
  EXPECT_EQ(RunElapsedText(5, 4), "");
  // Repeated groups of stars, and the blanks around and between them, go from both ends in one
  // call.
  EXPECT_EQ(StripStatusStars("  *** *** Script completed ***  "), "Script completed");
}

// LogScriptErrors acts as zero or non-zero here: 1 and 2 both leave out the last error. With 0
// errors the setting makes no difference, so the passed "no such table" stays out of the text even
// when logging is off.
TEST(ScriptRunTextsTest, TheDeploymentSummaryNamesTheLastErrorOnlyWhenErrorsAreNotLogged) {
  const struct {
    int Errors;
    int LogScriptErrors;
    const char* Expected;
  } cases[] = {
      {0, 0, "No Errors occurred during deployment\n\n"},
      {0, 1, "No Errors occurred during deployment\n\n"},
      {1, 1, "1 Error occurred during deployment\n\n"},
      {3, 2, "3 Errors occurred during deployment\n\n"},
      {2, 0,
       "2 Errors occurred during deployment\nLogging Script Errors switched off (see project options/script)\n"
       "Last error recorded was:\nno such table\n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Errors << " errors, LogScriptErrors " << c.LogScriptErrors);
    EXPECT_EQ(DeploymentLogSummary(c.Errors, "no such table", c.LogScriptErrors), c.Expected);
  }
}

// Masking replaces just the secret and keeps the rest of the statement readable. A doubled quote
// belongs to the literal, so 'p''w' becomes one mask and no tail leaks; an unquoted secret ends
// before the semicolon. The last three rows must come back unchanged: no secret follows
// EXTERNALLY, the word password sits inside a string literal, or it is merely the start of a
// longer identifier.
TEST(ScriptRunTextsTest, PasswordLiteralsAreMasked) {
  const struct {
    const char* text;
    const char* masked;
  } cases[] = {
      {"CREATE LOGIN l WITH PASSWORD = 'S3cret!'", "CREATE LOGIN l WITH PASSWORD = '*****'"},
      {"CREATE USER u IDENTIFIED BY 'p''w'", "CREATE USER u IDENTIFIED BY '*****'"},
      {"CREATE USER u IDENTIFIED BY tiger;", "CREATE USER u IDENTIFIED BY *****;"},
      {"CREATE USER u IDENTIFIED WITH mysql_native_password BY 'x'",
       "CREATE USER u IDENTIFIED WITH mysql_native_password BY '*****'"},
      {"ALTER ROLE r PASSWORD 'abc' VALID UNTIL 'infinity'",
       "ALTER ROLE r PASSWORD '*****' VALID UNTIL 'infinity'"},
      {"CREATE CREDENTIAL c WITH IDENTITY = 'i', SECRET = 'k'",
       "CREATE CREDENTIAL c WITH IDENTITY = 'i', SECRET = '*****'"},
      {"SET PASSWORD FOR u = PASSWORD('x')", "SET PASSWORD FOR u = PASSWORD('*****')"},
      {"CREATE USER u IDENTIFIED EXTERNALLY", "CREATE USER u IDENTIFIED EXTERNALLY"},
      {"select 'password = ''x''' from t", "select 'password = ''x''' from t"},
      {"select password_hash from users", "select password_hash from users"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MaskSecrets(c.text), c.masked);
  }
}

// ---- the record store and its stop rules, on recorded report sequences -------------------------

/// One report of a recorded sequence: 'x' an executed batch, 'e' an error, 'E' a fatal error,
/// 'p' a printed message, 'd' the end of the run.
TInteractReport MakeReport(char Kind) {
  TInteractReport report;
  auto row = std::make_unique<TRowData>();
  switch (Kind) {
  case 'x':
    report.Status = TDataStatus::dsExecute;
    row->ColData = {"Command executed", "0"};
    break;
  case 'e':
    report.Status = TDataStatus::dsError;
    row->ColData = {"syntax error (Line:3)\r\nIn: selec 1", "1"};
    break;
  case 'E':
    report.Status = TDataStatus::dsError;
    row->ColData = {"Lost connection to MySQL server during query (Line:1)\r\nIn: x", "1"};
    break;
  case 'p':
    report.Status = TDataStatus::dsPrint;
    row->ColData = {"progress", "0"};
    break;
  // Any letter not listed above also makes an end report, so a typing slip in a sequence ends the
  // run early. The early return leaves Row null, as an end carries no record.
  default:
    report.Status = TDataStatus::dsDone;
    return report;
  }
  // The row repeats the report's status. This has to come before the move, which leaves row null.
  row->Status = static_cast<int32_t>(report.Status);
  report.Row = std::move(row);
  return report;
}

struct TReplay {
  std::vector<std::string> Records;
  // A count rather than a flag, so that a second OnDone call would show up as 2.
  int Done = 0;
  int Delivered = 0;
};

/// Feeds Sequence ("x" × n written as repeated letters) to a runner with Limit, as the worker
/// would: once a report is answered with a cancel, only the end is delivered.
TReplay Replay(const std::string& Sequence, int Limit, bool FileRun = false) {
  TProjectListItem item;
  TResultRows rows(&item, nullptr);
  rows.FErrorStopValue = Limit;
  // Switches the runner to the rules of a file run, where a printed message clears the count of
  // consecutive errors.
  rows.FDataCompareScript = FileRun;
  rows.FThreadRunning = true;
  TReplay replay;
  rows.OnDone = [&] { ++replay.Done; };
  bool cancelled = false;
  for (char kind : Sequence) {
    TInteractReport report = MakeReport(kind);
    // For "xExxd" the fatal error sets the cancel, both later batches are skipped and the final
    // 'd' still gets through, which lets the run finish and call OnDone.
    if (cancelled && !report.IsEnd())
      continue;
    ++replay.Delivered;
    bool do_cancel = cancelled;
    rows.InteractFlow(1, report, do_cancel);
    // Once set, the cancel stays set, even if a later call were to put its own flag back to false.
    cancelled = cancelled || do_cancel;
  }
  for (const auto& row : rows.RowList)
    replay.Records.push_back(row->ColData[0]);
  return replay;
}

// Times must not be negative: the cast would turn it into a huge length and the string constructor
// would throw.
std::string Repeat(char Kind, int Times) { return std::string(static_cast<size_t>(Times), Kind); }

// With limit 5, one error, 20 clean batches and 4 errors add up to 5 in a row and stop the run. A
// 21st clean batch clears the first error, so the count ends at 4 and the run completes, although
// the total is still 5. The limit looks at the consecutive count, the closing text at the total.
TEST(ResultRowsTest, ConsecutiveErrorLimits) {
  const std::string stop5 = "*** Script stopped after 5 consecutive errors ***";
  const struct {
    const char* name;
    // Held as std::string because Repeat builds it at run time; a plain pointer would dangle once
    // the temporary was gone.
    std::string sequence;
    int limit;
    std::string last;
    size_t errors;
  } cases[] = {
      {"20 clean batches keep the count", "e" + Repeat('x', 20) + "eeee" + "xd", 5, stop5, 5},
      {"the 21st clean batch clears it", "e" + Repeat('x', 21) + "eeee" + "xd", 5,
       "*** Script completed with 5 errors ***", 5},
      {"limit 0 never stops on count", Repeat('e', 30) + "d", 0,
       "*** Script completed with 30 errors ***", 30},
      {"limit 1 stops at the first error", "xexd", 1,
       "*** Script stopped after 1 consecutive error ***", 1},
      {"a fatal error stops at once", "xExxd", 5,
       "*** Script stopped after a fatal server, connection, or storage error ***", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TReplay replay = Replay(c.sequence, c.limit);
    // Must be an ASSERT, since back() on an empty vector is undefined.
    ASSERT_FALSE(replay.Records.empty());
    EXPECT_EQ(replay.Records.back(), c.last);
    // One record per error plus the closing text; a listed clean batch would raise the number.
    EXPECT_EQ(replay.Records.size(), c.errors + 1) << "clean batches are never listed";
    EXPECT_EQ(replay.Done, 1) << "the run ends exactly once";
  }
}

// Each round is four errors and a print. In a file run the print clears the count at 4, so ten
// rounds complete with 40 errors. In a text run it doesn't, and the first error of the second
// round is the fifth in a row.
TEST(ResultRowsTest, PrintedMessagesOfAFileRunClearTheCount) {
  std::string alternating;
  for (int round = 0; round < 10; ++round)
    alternating += "eeeep";
  const TReplay file_run = Replay(alternating + "d", 5, /*FileRun=*/true);
  EXPECT_EQ(file_run.Records.back(), "*** Script completed with 40 errors ***");
  const TReplay text_run = Replay(alternating + "d", 5);
  EXPECT_EQ(text_run.Records.back(), "*** Script stopped after 5 consecutive errors ***");
}

TEST(ResultRowsTest, AReportWithoutARecordEndsTheRunAsFailed) {
  TProjectListItem item;
  TResultRows rows(&item, nullptr);
  rows.FThreadRunning = true;
  int done = 0;
  rows.OnDone = [&] { ++done; };
  // Row stays null, so the listed text has to come from Msg.
  TInteractReport failed;
  failed.Status = TDataStatus::dsError;
  failed.Msg = "Could not validate the connection data";
  bool cancel = false;
  rows.InteractFlow(1, failed, cancel);
  EXPECT_TRUE(cancel);
  TInteractReport end;
  end.Status = TDataStatus::dsDone;
  // cancel is still true from the failed report, yet the closing text says completed: the cancel
  // alone doesn't select a "stopped" text.
  rows.InteractFlow(1, end, cancel);
  ASSERT_EQ(rows.RowList.size(), 2u);
  EXPECT_EQ(rows.RowList[0]->ColData[0], "Could not validate the connection data");
  EXPECT_EQ(rows.RowList[1]->ColData[0], "*** Script completed with 1 error ***");
  EXPECT_EQ(rows.FTotalErrors, 1);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(rows.FThreadRunning) << "nothing is left looking busy";
}

TEST(ResultRowsTest, ReturnedRowsAreNeverErrorsAndSecretsNeverListed) {
  TProjectListItem item;
  TResultRows rows(&item, nullptr);
  rows.FThreadRunning = true;
  bool cancel = false;
  TInteractReport row;
  row.Status = TDataStatus::dsRow;
  row.Row = std::make_unique<TRowData>();
  // The second column holds "1", just as an error report's row does. The status decides what
  // counts as an error, not the column.
  row.Row->ColData = {"a", "1"};
  rows.InteractFlow(1, row, cancel);
  TInteractReport error = MakeReport('e');
  error.Row->ColData[0] = "denied (Line:1)\r\nIn: CREATE USER u IDENTIFIED BY 'hunter2'";
  rows.InteractFlow(1, error, cancel);
  // ErrorRows holds positions in RowList: the returned row is 0, the error is 1.
  EXPECT_EQ(rows.ErrorRows, (std::vector<int32_t>{1}));
  EXPECT_EQ(rows.RowList[1]->ColData[0],
            "denied (Line:1)\r\nIn: CREATE USER u IDENTIFIED BY '*****'");
}

TEST(ResultRowsTest, TheEndOfARunKeepsAwakeAndPlaysItsTune) {
  // Writes the calls into one list, so their order is checked along with their values: awake
  // first, then two beeps with a pause between them.
  struct TRecordingPlatform : TRunPlatform {
    std::vector<std::string> Calls;
    void KeepSystemAwake() override { Calls.push_back("awake"); }
    void Beep(int Frequency, int DurationMs) override {
      Calls.push_back("beep " + std::to_string(Frequency) + "/" + std::to_string(DurationMs));
    }
    void Pause(int DurationMs) override { Calls.push_back("pause " + std::to_string(DurationMs)); }
  } platform;
  SetRunPlatform(&platform);
  RegisterModelClasses();
  TBaseProject project;
  project.SetSoundOnDone(TSoundOnDone::sodScriptDone);
  TProjectListItem item;
  TResultRows rows(&item, &project);
  rows.FThreadRunning = true;
  bool cancel = false;
  // A default-constructed report is enough to end the run.
  TInteractReport end;
  rows.InteractFlow(1, end, cancel);
  // The platform object lives on this test's stack, so it is unhooked before the checks and no
  // later run can reach a dead pointer.
  SetRunPlatform(nullptr);
  EXPECT_EQ(platform.Calls, (std::vector<std::string>{"awake", "beep 1400/250", "pause 250",
                                                      "beep 1200/250"}));
}

// A run whose thread cannot start (here: no execution service) tells the user why, a script
// file's as much as a query's, and leaves the runner free for the next run.
TEST(ResultRowsTest, ARunThatCannotStartIsToldAndFreesTheRunner) {
  for (const bool file : {false, true}) {
    SCOPED_TRACE(file ? "script file" : "query");
    TProjectListItem item;
    // The password check comes before the service is needed; with it switched off, the missing
    // service is the only obstacle left.
    item.SetAskSrcPassword(false);
    TPGConnection connection;
    item.TmpConnect = &connection;
    TResultRows rows(&item, nullptr);
    std::vector<std::string> toasts;
    rows.OnToast = [&](const std::string& Text) { toasts.push_back(Text); };
    if (file)
      rows.ExecFileQuery("script.sql");
    else
      rows.ExecQuery("select 1", false);
    EXPECT_EQ(toasts, std::vector<std::string>{"No script execution service is available."});
    EXPECT_FALSE(rows.FThreadRunning);
  }
}

// Before a run starts the runner finds its connection: each missing piece is named, and
// nothing runs. A switched entry asks for the password of the side it shows as target.
TEST(ResultRowsTest, AMissingConnectionOrPasswordIsNamedAndNothingRuns) {
  RegisterModelClasses();
  // Counts the run and notes the settings of the connection handed to it, but never calls back, so
  // a run started on it gets no end report.
  struct TNoRuns : TInteractService {
    int Runs = 0;
    int32_t Timeout = 0, MaxRecords = 0;
    void Interact(int, const TBaseConnection& Connection, const std::string&, TInteractCallback) override {
      ++Runs;
      Timeout = Connection.CommandTimeout();
      MaxRecords = Connection.MaxRecords;
    }
  } service;
  TSchemaCompareProject with_target(nullptr, nullptr);
  with_target.SetTargetType("TPGConnection");
  with_target.SetSourceType("TPGConnection");
  TBaseProject without_target;
  TPGConnection temporary;
  // An empty Toast marks the case where the run must start. In the last two rows Switched is on:
  // the source flag then decides, and a target password still to be asked for doesn't hold the run
  // back.
  const struct {
    const char* Name;
    TBaseProject* Project;
    bool UseTempCon, HasTemp, AskSource, AskTarget, Switched;
    const char* Toast;
  } cases[] = {
      {"no target connection", &without_target, false, false, false, false, false,
       "Cannot locate the conection details"},
      {"no temporary connection", &with_target, true, false, false, false, false,
       "Internal error, connection to server incorrectly defined"},
      {"temporary connection without its password", &with_target, true, true, true, false, false,
       "There is no password for this connection"},
      {"target without its password", &with_target, false, false, false, true, false,
       "There is no password for this connection"},
      {"switched: the source password is asked", &with_target, false, false, true, false, true,
       "There is no password for this connection"},
      {"switched with the source password known", &with_target, false, false, false, true, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TProjectListItem item;
    item.SetAskSrcPassword(c.AskSource);
    item.SetAskTgtPassword(c.AskTarget);
    item.SwitchActive = c.Switched;
    item.TmpConnect = c.HasTemp ? &temporary : nullptr;
    TResultRows rows(&item, c.Project);
    rows.FCurProject = c.Project;
    rows.Service = &service;
    std::vector<std::string> toasts;
    rows.OnToast = [&](const std::string& Text) { toasts.push_back(Text); };
    // The service is shared by the whole table, so each case compares with the count before it.
    const int runs_before = service.Runs;
    rows.ExecQuery("select 1", c.UseTempCon);
    if (*c.Toast) {
      EXPECT_EQ(toasts, std::vector<std::string>{c.Toast});
      EXPECT_EQ(service.Runs, runs_before);
      EXPECT_FALSE(rows.FThreadRunning);
    } else {
      EXPECT_TRUE(toasts.empty());
      EXPECT_EQ(service.Runs, runs_before + 1);
      EXPECT_EQ(service.Timeout, 600) << "a text gets ten minutes a statement";
      EXPECT_EQ(service.MaxRecords, 1) << "one row of a row-returning statement";
      // No end report arrives from this service, so the flag is cleared by hand to let the second
      // run start.
      rows.FThreadRunning = false;
      rows.ExecFileQuery("script.sql");
      EXPECT_EQ(service.Timeout, 1800) << "a file gets thirty";
    }
  }
}

// Characters such as : / ' and * are dropped from the project name, not replaced, and the second
// argument picks the extension: 1 gives .txt, 2 gives .html. In HtmlEscape the ampersands of the
// produced entities must not be escaped again, or < would come out as &amp;lt;.
TEST(ErrorFileTest, NameAndEscaping) {
  EXPECT_EQ(ErrorFileName("My:Pro/ject's*", 1), "MyProjects_larchlog.txt");
  EXPECT_EQ(ErrorFileName("p", 2), "p_larchlog.html");
  EXPECT_EQ(HtmlEscape("a<b & 'c'>"), "a&lt;b &amp; &#39;c&#39;&gt;");
}

} // namespace
} // namespace orv
