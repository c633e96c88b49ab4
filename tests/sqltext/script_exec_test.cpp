/*
 * Runs scripts through TScriptExec2 and compares what it raises (batches, printed messages,
 * errors) with expected event lists. Most dialect tests are tables: RunCases passes each row to
 * Split, which loads the script into a new splitter, runs it and returns the events a TRecorder
 * gathered through the handlers. Tests that need other limits, an error handler, a stop or a file
 * set up their own splitter. The order is the same in both: set Lang and the handlers, load the
 * text, call ProcessScript, then read IsFinished. Line numbers in events count from 0 at the start
 * of the script.
 */
#include "sqltext/script_exec.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

namespace orv {
namespace {

using test::TTempFolder;

constexpr TProcessStyle kSql = TProcessStyle::psSQLServer;
constexpr TProcessStyle kMy = TProcessStyle::psMySQL;
constexpr TProcessStyle kOra = TProcessStyle::psOracle;
constexpr TProcessStyle kPg = TProcessStyle::psPG;

/// What a run reports, one line per event: "line|Q|batch" for a batch that returns rows,
/// "line|-|batch" for a command, "line|P|message" for a printed message.
struct TRecorder {
  // Messages and batches share one list, so a comparison also proves the order in which they were
  // raised.
  std::vector<std::string> Events;
  bool Finished = false;

  // The handlers keep a pointer to this recorder, so it must stay alive and in place until the
  // splitter's last run is over. They leave the continue flag and the last string parameter
  // untouched, so a recorder does not stop a run.
  void Bind(TScriptExec2& Splitter) {
    Splitter.OnRunScript = [this](TScriptExec2&, const std::string& Script, bool Select, bool&,
                                  int32_t Line, std::string&) {
      Events.push_back(fmt::format("{}|{}|{}", Line, Select ? "Q" : "-", Script));
    };
    // The text goes in as received, with its line break if it has one. That is why some expected
    // messages end in "\n" and others do not.
    Splitter.OnPrint = [this](TScriptExec2&, const std::string& Text, bool, bool&, int32_t Line) {
      Events.push_back(fmt::format("{}|P|{}", Line, Text));
    };
  }
};

// Each call makes its own splitter, so a delimiter or a stop left by one script cannot reach the
// next. Finished may be null when the caller does not need it; it is written after the run, so an
// exception leaves it unchanged.
std::vector<std::string> Split(TProcessStyle Lang, const std::string& Script,
                               bool* Finished = nullptr) {
  TScriptExec2 splitter;
  splitter.Lang = Lang;
  // The separators the connections set: "go" for SQL Server and PostgreSQL.
  splitter.ExecDelimiter = "go";
  TRecorder recorder;
  recorder.Bind(splitter);
  splitter.Load(Script);
  splitter.ProcessScript();
  if (Finished)
    *Finished = splitter.IsFinished;
  return recorder.Events;
}

// One row of a table test. Name appears in the failure trace, so a failed comparison can be found
// among many rows, and Expected holds events in the form TRecorder writes.
struct TSplitCase {
  const char* Name;
  TProcessStyle Lang;
  const char* Script;
  std::vector<std::string> Expected;
};

void RunCases(const std::vector<TSplitCase>& Cases) {
  for (const TSplitCase& c : Cases) {
    SCOPED_TRACE(c.Name);
    bool finished = false;
    // Split must run before the next check, because it is what fills finished. Starting from false
    // keeps a result of the previous row from passing for this one.
    EXPECT_EQ(Split(c.Lang, c.Script, &finished), c.Expected);
    EXPECT_TRUE(finished) << "a run that nobody stopped reaches the end";
  }
}

TEST(ScriptExecTest, SqlServerBatchesEndAtSeparatorLines) {
  // A separator counts where it stands alone on its line outside strings, comments and quoted
  // names; a count or a trailing comment may follow it. Blocks do not shield it: an open BEGIN is
  // cut at go. Data changes are the exception to waiting for go: after an insert, a semicolon or a
  // following definition already starts a new batch. At the end of the text the rest runs even
  // without go, and even with a string left open.
  RunCases({
      {"go in any case, alone on its line", kSql, "select 1\nGO\nselect 2\n  go  \nupdate t set a = 1\ngo",
       {"0|Q|select 1", "2|Q|select 2", "4|-|update t set a = 1"}},
      {"go n runs the batch n times", kSql, "insert into t default values\ngo 3 -- thrice\nselect 1",
       {"0|-|insert into t default values", "0|-|insert into t default values",
        "0|-|insert into t default values", "2|Q|select 1"}},
      {"a semicolon right after go makes it text of the batch", kSql,
       "select 1\ngo;\nselect 2\ngo", {"0|Q|select 1\ngo;\nselect 2"}},
      {"go after a word, before a comma, dotted or quoted is text", kSql,
       "select 1 as go\ngo, 2\nselect go.x, 'a\ngo\n' /*\ngo\n*/ [go]\ngo\n",
       {"0|Q|select 1 as go\ngo, 2\nselect go.x, 'a\ngo\n' /*\ngo\n*/ [go]"}},
      {"semicolons and blocks end nothing", kSql,
       "create procedure p as\nbegin\n  select 1;\n  begin tran;\n  begin try\n    update t set a = 1;\n"
       "  end try\n  begin catch\n    rollback;\n  end catch\n  commit;\nend\ngo\ncreate view v as select 1 as a\n",
       {"0|-|create procedure p as\nbegin\n  select 1;\n  begin tran;\n  begin try\n    update t set a = 1;\n"
        "  end try\n  begin catch\n    rollback;\n  end catch\n  commit;\nend",
        "13|-|create view v as select 1 as a"}},
      {"a go line ends the batch while a BEGIN is open", kSql,
       "begin distributed transaction\nupdate t set a = 1\ngo\nselect 1\ngo",
       {"0|-|begin distributed transaction\nupdate t set a = 1", "3|Q|select 1"}},
      {"a second CREATE joins the batch up to the separator", kSql,
       "create view v1 as select 1 as a\ncreate view v2 as select 2 as b;\ngo\n",
       {"0|-|create view v1 as select 1 as a\ncreate view v2 as select 2 as b;"}},
      {"a GRANT runs with the rest of its batch at the separator", kSql,
       "grant select on t to u;\nselect 1\ngo", {"0|-|grant select on t to u;\nselect 1"}},
      {"true and false go as written", kSql, "select true, FALSE\ngo", {"0|Q|select true, FALSE"}},
      {"larchexec runs as exec and returns rows", kSql, "larchexec p 1\ngo", {"0|Q|exec p 1"}},
      {"comments only run nothing", kSql, "-- a\n/* b\n*/\ngo\n\n", {}},
      {"each data change ended by a semicolon runs alone", kSql,
       "insert into t values (1);\ninsert into t values (2);\ngo\n",
       {"0|-|insert into t values (1);", "1|-|insert into t values (2);"}},
      {"a definition after data changes runs on its own", kSql,
       "insert into t values (1)\ncreate view v as select 1 as a\ngo",
       {"0|-|insert into t values (1)", "1|-|create view v as select 1 as a"}},
      {"an unclosed string runs as the last batch", kSql, "select 1\ngo\nselect 'abc\ngo\n",
       {"0|Q|select 1", "2|Q|select 'abc\ngo"}},
  });
}

// A PRINT becomes a message when its argument is one whole literal and it is not part of a block
// or of a batch begun by another statement such as a SELECT. So "print 'a' + @x" is sent to the
// server as a command.
TEST(ScriptExecTest, SqlServerPrintOfALiteralIsAMessage) {
  RunCases({
      {"literals, doubled quotes and N strings", kSql,
       "print 'It''s'\nprint N'done';\nprint 'a' + @x\ngo",
       {"0|P|It's\n", "1|P|done", "2|-|print 'a' + @x"}},
      {"inside a block or after a statement it stays in the batch", kSql,
       "if 1 = 1\n  print 'x'\nwhile 1 = 0 begin print 'y' end\ngo\nselect 1\nprint 'z'\ngo",
       {"0|-|if 1 = 1\n  print 'x'\nwhile 1 = 0 begin print 'y' end",
        "4|Q|select 1\nprint 'z'"}},
      {"between data changes the first runs, then the message", kSql,
       "insert into t values (1)\nprint 'half'\ninsert into t values (2)\ngo",
       {"0|-|insert into t values (1)", "1|P|half\n", "2|-|insert into t values (2)"}},
      {"not a command on other dialects", kPg, "print 'x';", {"0|-|print 'x';"}},
      {"a message at the end of its line keeps that line's break", kSql, "print 'eol'\r\nprint 'last'",
       {"0|P|eol\r\n", "1|P|last"}},
      // The comment used to stay behind and join the next batch across the message's line.
      {"a comment before a message goes with it", kSql, "-- c\nprint 'x'\nselect 1\ngo",
       {"1|P|x\n", "2|Q|select 1"}},
      {"a comment before REM goes with it", kOra, "-- c\nREM r\nSELECT 1 FROM dual;",
       {"1|P|r", "2|Q|SELECT 1 FROM dual"}},
      // A fuzzing finding: the bare ";" stayed behind and the next batch ran as ";x".
      {"a bare semicolon before a message goes with it", kSql, ";print ''\nx",
       {"0|P|\n", "1|-|x"}},
  });
}

// Long runs of inserts are joined, but cut before they grow without bound. Lang, ExecDelimiter and
// the limits keep their defaults here, so the numbers below change if those defaults do.
TEST(ScriptExecTest, SqlServerDataChangeRunsAreMergedInBoundedBatches) {
  std::string script;
  for (int row = 0; row < 1200; ++row)
    script += fmt::format("INSERT INTO t VALUES ({})\n", row);
  script += "GO\n";
  TScriptExec2 splitter;
  std::vector<int> counts, lines;
  // Counts the word INSERT in each batch. This equals the number of statements because the word
  // occurs once in each generated line.
  splitter.OnRunScript = [&](TScriptExec2&, const std::string& Script, bool, bool&, int32_t Line,
                             std::string&) {
    int count = 0;
    for (std::size_t at = Script.find("INSERT"); at != std::string::npos;
         at = Script.find("INSERT", at + 1))
      ++count;
    counts.push_back(count);
    lines.push_back(Line);
  };
  splitter.Load(script);
  splitter.ProcessScript();
  // The three counts add up to all 1200 rows.
  EXPECT_EQ(counts, (std::vector<int>{502, 501, 197}));
  // Each insert takes one line, so a batch starts at the sum of the counts before it: 0, then 502,
  // then 502 + 501 = 1003.
  EXPECT_EQ(lines, (std::vector<int>{0, 502, 1003}));

  // A smaller size limit cuts earlier, always before a whole statement.
  counts.clear();
  // The handler appends to both lists by reference, so they are emptied before the second run;
  // otherwise the total below would include the first run too.
  lines.clear();
  splitter.MaxDMLBuffer = 1000;
  splitter.Load(script);
  splitter.ProcessScript();
  // The script is over 32,000 characters long, so a limit of 1000 has to give more than the three
  // batches seen above. The exact cuts are left open; the total then shows that no insert was lost
  // or sent twice.
  ASSERT_GT(counts.size(), 3u);
  int total = 0;
  for (int count : counts)
    total += count;
  EXPECT_EQ(total, 1200);
}

TEST(ScriptExecTest, MySqlStatementsEndAtSemicolonsOrTheDelimiter) {
  RunCases({
      {"two statements on one line both run", kMy,
       "select 1; select 2;\ninsert into t values (1);",
       {"0|Q|select 1;", "0|Q|select 2;", "1|-|insert into t values (1);"}},
      {"DELIMITER $$ ... $$ DELIMITER ;", kMy,
       "DELIMITER $$\nCREATE PROCEDURE p()\nBEGIN\n  SELECT 1;\nEND$$\nDELIMITER ;\nCALL p();\n",
       {"1|-|CREATE PROCEDURE p()\nBEGIN\n  SELECT 1;\nEND", "6|-|CALL p();"}},
      {"DELIMITER alone names its delimiter on the next line", kMy,
       "DELIMITER\n\n  //  \ncreate function f() returns int return 1//\nDELIMITER\n;\nselect f();",
       {"3|-|create function f() returns int return 1", "6|Q|select f();"}},
      {"a column called delimiter stays a name", kMy,
       "select a,\ndelimiter\nfrom t;", {"0|Q|select a,\ndelimiter\nfrom t;"}},
      {"a bare DELIMITER at the end sets nothing", kMy, "select 1;\ndelimiter",
       {"0|Q|select 1;"}},
      {"a routine body without a delimiter runs to its END", kMy,
       "CREATE PROCEDURE p() BEGIN IF 1 THEN SELECT 1; END IF; CASE WHEN 1 THEN SELECT 2; END CASE; "
       "l: LOOP LEAVE l; END LOOP l; END;\nSELECT 3;",
       {"0|-|CREATE PROCEDURE p() BEGIN IF 1 THEN SELECT 1; END IF; CASE WHEN 1 THEN SELECT 2; END "
        "CASE; l: LOOP LEAVE l; END LOOP l; END;",
        "1|Q|SELECT 3;"}},
      {"END WHILE and END REPEAT close their blocks once; a DEFINER names no object", kMy,
       "CREATE DEFINER=`root`@`localhost` PROCEDURE p() BEGIN WHILE 0 DO SET @a = 1; END WHILE; "
       "REPEAT SET @a = 2; UNTIL 1 END REPEAT; END;\nSELECT 4;",
       {"0|-|CREATE DEFINER=`root`@`localhost` PROCEDURE p() BEGIN WHILE 0 DO SET @a = 1; END "
        "WHILE; REPEAT SET @a = 2; UNTIL 1 END REPEAT; END;",
        "1|Q|SELECT 4;"}},
      {"# comments, executable comments and DROP ... IF EXISTS", kMy,
       "# note ; here\n/*!40101 SET NAMES utf8 */;\nDROP TABLE IF EXISTS t;",
       {"1|-|# note ; here\n/*!40101 SET NAMES utf8 */;", "2|-|DROP TABLE IF EXISTS t;"}},
      {"a SELECT of one literal is a message", kMy,
       "Select 'Starting';\nSELECT name FROM t WHERE a = 'x';",
       {"0|P|Select Starting", "1|Q|SELECT name FROM t WHERE a = 'x';"}},
      {"backslash escapes and a trigger body", kMy,
       "insert into t values ('a\\';b');\ncreate trigger tr before insert on t for each row begin "
       "set new.a = 1; end;",
       {"0|-|insert into t values ('a\\';b');",
        "1|-|create trigger tr before insert on t for each row begin set new.a = 1; end;"}},
  });
}

// The text after the last delimiter of a script that never returns to ";" was never ended: it
// is not run (a routine cut off mid-body must not reach the server), the owner is told, and
// the run does not read as finished.
TEST(ScriptExecTest, MySqlScriptEndingInDelimiterModeRunsNoUnendedText) {
  struct TCase {
    const char* Name;
    const char* Script;
    std::vector<std::string> Expected;
  };
  // The first row leaves a statement behind the last "//", which has to be reported. The second
  // leaves a comment, which is dropped without an error.
  const std::vector<TCase> cases{
      {"text after the last delimiter", "delimiter //\ncreate function f() returns int return 1//\nselect f()",
       {"1|-|create function f() returns int return 1",
        "error The script ends before its delimiter \"//\": the text after the last one was not "
        "run in select f()"}},
      {"only comments after it", "DELIMITER $$\nCREATE PROCEDURE p() BEGIN END$$\n-- done\n",
       {"1|-|CREATE PROCEDURE p() BEGIN END"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TScriptExec2 splitter;
    splitter.Lang = kMy;
    TRecorder recorder;
    recorder.Bind(splitter);
    // Errors go into the recorder's own list, so the comparison also fixes that the function ran
    // before the error was raised.
    splitter.OnScriptError = [&](TScriptExec2&, const std::string& Message,
                                 const std::string& Statement, bool&, int32_t) {
      recorder.Events.push_back("error " + Message + " in " + Statement);
    };
    splitter.Load(c.Script);
    splitter.ProcessScript();
    EXPECT_EQ(recorder.Events, c.Expected);
    // Holds for both rows: a script that ends while its own delimiter is in force is not finished,
    // even when just a comment was left over and nothing was reported.
    EXPECT_FALSE(splitter.IsFinished);
  }
}

// A plain statement loses its semicolon and the blanks before it, while a program unit keeps the
// one after its END, which PL/SQL needs. Units end at a line holding just "/". In the DECLARE row
// "/ 2;" begins a line but has text after the slash, so it stays a division inside the block.
TEST(ScriptExecTest, OracleStatementsUnitsAndSqlPlusLines) {
  RunCases({
      {"statements go without their semicolon; / divides inside a line", kOra,
       "CREATE TABLE t (a NUMBER);\nINSERT INTO t VALUES (1) ;\nSELECT a / 2 FROM t;\n",
       {"0|-|CREATE TABLE t (a NUMBER)", "1|-|INSERT INTO t VALUES (1)", "2|Q|SELECT a / 2 FROM t"}},
      {"a package body runs whole up to its / line", kOra,
       "CREATE OR REPLACE PACKAGE BODY pk AS\n  PROCEDURE p IS\n  BEGIN\n    NULL;\n  END;\nEND pk;\n/\n"
       "SELECT 1 FROM dual;",
       {"0|-|CREATE OR REPLACE PACKAGE BODY pk AS\n  PROCEDURE p IS\n  BEGIN\n    NULL;\n  END;\nEND pk;",
        "7|Q|SELECT 1 FROM dual"}},
      {"DECLARE and BEGIN blocks", kOra,
       "DECLARE\n  x NUMBER := 10\n  / 2;\nBEGIN\n  NULL;\nEND;\n/\nBEGIN\n  p(1);\n  p(2);\nEND;\n/\n",
       {"0|-|DECLARE\n  x NUMBER := 10\n  / 2;\nBEGIN\n  NULL;\nEND;", "7|-|BEGIN\n  p(1);\n  p(2);\nEND;"}},
      {"SQL*Plus SET lines go, SET TRANSACTION stays; REM is a message", kOra,
       "SET SERVEROUTPUT ON\nSET DEFINE OFF;\nSET TRANSACTION READ ONLY;\nREM hello there\n"
       "GRANT SELECT ON t TO u;",
       {"2|-|SET TRANSACTION READ ONLY", "3|P|hello there", "4|-|GRANT SELECT ON t TO u"}},
      {"SQL*Plus WHENEVER lines go around the block they guard", kOra,
       "WHENEVER SQLERROR EXIT FAILURE\nBEGIN\n  NULL;\nEND;\n/\nWHENEVER SQLERROR CONTINUE\n"
       "GRANT SELECT ON t TO u;",
       {"1|-|BEGIN\n  NULL;\nEND;", "6|-|GRANT SELECT ON t TO u"}},
      {"a Java call spec ends at its semicolon", kOra,
       "CREATE FUNCTION f RETURN NUMBER AS LANGUAGE JAVA NAME 'A.b() return int';\nSELECT 1 FROM dual;",
       {"0|-|CREATE FUNCTION f RETURN NUMBER AS LANGUAGE JAVA NAME 'A.b() return int'",
        "1|Q|SELECT 1 FROM dual"}},
      {"an aggregate function ends at its semicolon", kOra,
       "CREATE OR REPLACE FUNCTION agg(x NUMBER) RETURN NUMBER PARALLEL_ENABLE AGGREGATE USING "
       "agg_t;\nSELECT agg(a) FROM t;",
       {"0|-|CREATE OR REPLACE FUNCTION agg(x NUMBER) RETURN NUMBER PARALLEL_ENABLE AGGREGATE "
        "USING agg_t",
        "1|Q|SELECT agg(a) FROM t"}},
      {"an unfinished unit runs at the end", kOra, "BEGIN\n  NULL;\n", {"0|-|BEGIN\n  NULL;"}},
  });
}

// An Oracle program unit with a long run of data changes is sent whole (a part of a PL/SQL
// body cannot compile); a note after it tells how many statements it carried.
TEST(ScriptExecTest, OracleUnitWithManyDataChangesRunsWholeThenNotes) {
  struct TCase {
    const char* Name;
    bool PrintMsgOnBuffer;
    int Inserts;
    bool Noted;
  };
  // With BufferDMLRows at 3, four inserts are over the limit and three are not, so the note
  // depends on passing the limit, not on reaching it. The last row has four inserts again, so
  // PrintMsgOnBuffer is what keeps the note away.
  for (const TCase& c : {TCase{"over the limit", true, 4, true}, TCase{"at the limit", true, 3, false},
                         TCase{"notes switched off", false, 4, false}}) {
    SCOPED_TRACE(c.Name);
    std::string body;
    for (int i = 0; i < c.Inserts; ++i)
      body += fmt::format("  INSERT INTO t VALUES ({});\n", i);
    const std::string unit = "CREATE OR REPLACE PROCEDURE load_t IS\nBEGIN\n" + body + "END;";
    TScriptExec2 splitter;
    splitter.Lang = kOra;
    splitter.BufferDMLRows = 3;
    splitter.PrintMsgOnBuffer = c.PrintMsgOnBuffer;
    TRecorder recorder;
    recorder.Bind(splitter);
    splitter.Load(unit + "\n/\nSELECT 1 FROM dual;");
    ASSERT_TRUE(splitter.ProcessScript());
    std::vector<std::string> expected{"0|-|" + unit};
    // The note carries the line of the unit it speaks about, 0, and comes before the next batch.
    if (c.Noted)
      expected.push_back(fmt::format("0|P|-- Processed {} rows of a batch DML statement", c.Inserts));
    expected.push_back(fmt::format("{}|Q|SELECT 1 FROM dual", c.Inserts + 4));
    EXPECT_EQ(recorder.Events, expected);
  }
}

// Semicolons inside dollar quotes, tagged or not, end nothing, and a statement keeps the semicolon
// that does end it. BEGIN followed by a semicolon is a transaction command and opens no block, so
// COMMIT is a batch of its own.
TEST(ScriptExecTest, PostgresBodiesTransactionsAndSeparators) {
  // In the BEGIN ATOMIC row the END of CASE must be matched to its CASE; taken for the end of the
  // body, it would cut the function short. A WITH statement is judged by the verb after its list:
  // INSERT makes it a command, SELECT a query.
  RunCases({
      {"dollar bodies, DO blocks, BEGIN; and COMMIT;", kPg,
       "CREATE FUNCTION f() RETURNS int AS $$ BEGIN RETURN 1; END; $$ LANGUAGE plpgsql;\n"
       "DO $tag$ BEGIN PERFORM 1; END $tag$;\nBEGIN;\nCOMMIT;",
       {"0|-|CREATE FUNCTION f() RETURNS int AS $$ BEGIN RETURN 1; END; $$ LANGUAGE plpgsql;",
        "1|-|DO $tag$ BEGIN PERFORM 1; END $tag$;", "2|-|BEGIN;", "3|-|COMMIT;"}},
      {"BEGIN ATOMIC bodies run to their END", kPg,
       "CREATE FUNCTION g() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1; SELECT CASE WHEN true "
       "THEN 2 END; END;\nSELECT 2;",
       {"0|-|CREATE FUNCTION g() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1; SELECT CASE WHEN "
        "true THEN 2 END; END;",
        "1|Q|SELECT 2;"}},
      {"WITH ... INSERT is a command of its own", kPg,
       "WITH x AS (SELECT 1) INSERT INTO t SELECT * FROM x;\nWITH y AS (SELECT 1) SELECT * FROM y;",
       {"0|-|WITH x AS (SELECT 1) INSERT INTO t SELECT * FROM x;",
        "1|Q|WITH y AS (SELECT 1) SELECT * FROM y;"}},
      {"the separator at a line start, E strings", kPg,
       "select 1\ngo\ninsert into t values (E'a\\';b');",
       {"0|Q|select 1", "2|-|insert into t values (E'a\\';b');"}},
      {"an unclosed dollar quote runs as the last batch", kPg, "select 1;\nselect $$a; b;",
       {"0|Q|select 1;", "1|Q|select $$a; b;"}},
  });
}

TEST(ScriptExecTest, StoppedCancelledAndUnsetRuns) {
  TScriptExec2 splitter;
  splitter.Lang = kMy;
  int runs = 0;
  // The first call makes runs 1 and leaves Continue true, the second makes it 2 and sets Continue
  // to false, so the third select must not arrive.
  splitter.OnRunScript = [&](TScriptExec2&, const std::string&, bool, bool& Continue, int32_t,
                             std::string&) { Continue = ++runs < 2; };
  splitter.Load("select 1; select 2; select 3;");
  EXPECT_FALSE(splitter.ProcessScript());
  EXPECT_EQ(runs, 2) << "no batch after the handler said stop";
  EXPECT_FALSE(splitter.IsFinished);

  runs = 0;
  // Stops through the Sender's Cancel field instead of the Continue argument. Using Sender, not a
  // captured splitter, lets the same handler serve the second splitter below.
  splitter.OnRunScript = [&](TScriptExec2& Sender, const std::string&, bool, bool&, int32_t,
                             std::string&) {
    ++runs;
    Sender.Cancel = true;
  };
  // Loading again starts a new run on the same splitter, although the one before was stopped
  // halfway.
  splitter.Load("select 1; select 2;");
  splitter.ProcessScript();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(splitter.IsFinished);

  // A message after the cancel is not raised either.
  runs = 0;
  int prints = 0;
  TScriptExec2 printing;
  // The copied handler still counts in the shared runs, which is why that was set back to 0, but
  // it cancels the splitter that calls it, here printing.
  printing.OnRunScript = splitter.OnRunScript;
  printing.OnPrint = [&](TScriptExec2&, const std::string&, bool, bool&, int32_t) { ++prints; };
  printing.Load("select 1\ngo\nprint 'after'\ngo\n");
  printing.ProcessScript();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(prints, 0);

  TScriptExec2 unset;
  // With nothing loaded, ProcessScript returns false even though no handler is set. The missing
  // handler becomes an error once there is text to run.
  EXPECT_FALSE(unset.ProcessScript()) << "nothing loaded";
  unset.Load("select 1");
  try {
    unset.ProcessScript();
    ADD_FAILURE() << "expected an error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(),
                 "OnRunScript must be set before TScriptExec.ProcessScript can be called.");
  }
}

TEST(ScriptExecTest, AFailingHandlerIsReportedAndTheRunGoesOn) {
  TScriptExec2 splitter;
  splitter.Lang = kPg;
  std::vector<std::string> seen;
  splitter.OnRunScript = [&](TScriptExec2&, const std::string& Script, bool, bool&, int32_t,
                             std::string&) {
    // The throw comes before the push, so seen lists a batch as plain text just when its handler
    // succeeded.
    if (Script.find("bad") != std::string::npos)
      throw std::runtime_error("boom");
    seen.push_back(Script);
  };
  splitter.OnScriptError = [&](TScriptExec2&, const std::string& Message,
                               const std::string& Statement, bool&, int32_t) {
    seen.push_back("error " + Message + " in " + Statement);
  };
  splitter.Load("bad;good;");
  splitter.ProcessScript();
  // The first batch throws, its message and text reach OnScriptError, and since that handler
  // leaves the continue flag alone, "good;" runs next.
  EXPECT_EQ(seen, (std::vector<std::string>{"error boom in bad;", "good;"}));
  // A failure that was reported does not count as a stop.
  EXPECT_TRUE(splitter.IsFinished);
}

// Without an error handler the owner gets the failure itself, with its message, and the run
// stops there: nothing after the failing batch runs and the run does not read as finished.
TEST(ScriptExecTest, AFailureWithoutAnErrorHandlerReachesTheOwner) {
  TScriptExec2 splitter;
  splitter.Lang = kPg;
  std::vector<std::string> seen;
  // Throws on the same word as in the test before, but OnScriptError stays unset, so ProcessScript
  // has nowhere to report the failure and lets it through.
  splitter.OnRunScript = [&](TScriptExec2&, const std::string& Script, bool, bool&, int32_t,
                             std::string&) {
    if (Script.find("bad") != std::string::npos)
      throw std::runtime_error("boom");
    seen.push_back(Script);
  };
  splitter.Load("good;bad;after;");
  try {
    splitter.ProcessScript();
    ADD_FAILURE() << "expected the handler's failure";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "boom");
  }
  // "after;" is missing from the list because the exception left ProcessScript at the second
  // batch.
  EXPECT_EQ(seen, (std::vector<std::string>{"good;"}));
  EXPECT_FALSE(splitter.IsFinished);
}

TEST(ScriptExecTest, FilesAreReadInTheirEncodingAndUnreadableOnesNamed) {
  TTempFolder folder;
  const auto file = folder.Path() / "script.sql";
  // UTF-16 LE with its mark, CR LF line ends.
  std::string bytes = "\xFF\xFE";
  for (char c : std::string("select 'ä';\r\nselect 2;\r\n")) {
    // Widening a byte by adding a zero is valid UTF-16 for ASCII alone, so the two UTF-8 bytes of
    // "ä" are left out and the file holds an empty literal. The cast is needed where char is
    // signed, since such bytes would then be negative and pass the test.
    if (static_cast<unsigned char>(c) >= 0x80)
      continue;
    bytes += c;
    // Little-endian order puts the low byte first, so the zero follows the character.
    bytes += '\0';
  }
  test::WriteBytes(file, bytes);
  TScriptExec2 splitter;
  splitter.Lang = kPg;
  TRecorder recorder;
  recorder.Bind(splitter);
  splitter.LoadFromFile(file);
  splitter.ProcessScript();
  EXPECT_EQ(recorder.Events, (std::vector<std::string>{"0|Q|select '';", "1|Q|select 2;"}));

  try {
    splitter.LoadFromFile(folder.Path() / "missing.sql");
    ADD_FAILURE() << "expected an error";
  } catch (const std::runtime_error& e) {
    // Checks for the file name alone, as the rest of the message may differ between systems.
    EXPECT_NE(std::string(e.what()).find("missing.sql"), std::string::npos) << e.what();
  }
}

TEST(ScriptExecTest, TextHelpers) {
  EXPECT_TRUE(IsCommentOnly(" -- a\n/* b */\n"));
  // An unclosed comment does not count as a comment, so such text is not taken for empty.
  EXPECT_FALSE(IsCommentOnly("/* open"));
  EXPECT_TRUE(IsCommentOnly("/*!40101 SET x */"));
  EXPECT_FALSE(IsCommentOnly("/*!40101 SET x */", /*ExecComments=*/true));
  EXPECT_FALSE(IsCommentOnly("/*M!100 SET x */", /*ExecComments=*/true));
  // CR LF is one break, and a lone LF or CR is one each, which gives 3.
  EXPECT_EQ(CountLineBreaks("a\r\nb\nc\rd"), 3);
  EXPECT_EQ(UnquoteLiteral("'It''s'"), "It's");
  EXPECT_EQ(UnquoteLiteral("N'x'"), "x");
  EXPECT_EQ(UnquoteLiteral("\"a\"\"b\""), "a\"b");
  // This text begins and ends with a quote, so looking at both ends is not enough: the literal has
  // to close at the last character and not before.
  EXPECT_EQ(UnquoteLiteral("'a' + 'b'"), std::nullopt);
  EXPECT_EQ(UnquoteLiteral("'a"), std::nullopt);
}

} // namespace
} // namespace orv
