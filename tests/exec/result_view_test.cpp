/*
 * Checks how the records of a script run are classed, worded, listed, saved and printed. Record
 * builds a row and Append stores it with its error index, which the list model's filter tests
 * build on. Most tests run a table of literal cases through free functions; two drive
 * TResultListModel by hand through SetRows, Flush, Rebuild and Schedule, where a pass lists only
 * part of the backlog and the schedule says when the next is due. Only the test of saved lists
 * touches the disk.
 */
#include "exec/result_view.h"

#include "exec/result_rows.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

// With RowNum left at 0 the expected texts carry no number, while 12 gives "Bad column (12)".
TRowData Record(TDataStatus Status, std::vector<std::string> Cols, int32_t RowNum = 0) {
  TRowData row;
  row.Status = static_cast<int32_t>(Status);
  row.ColData = std::move(Cols);
  row.RowNum = RowNum;
  return row;
}

/// A runner's records as a run leaves them: errors indexed in ErrorRows.
void Append(TResultRows& Rows, TRowData Row) {
  // This runs before the row is added, so RowCount() is the position the row is about to take; the
  // row is also moved from below and could not be classed afterwards.
  if (IsErrorRecord(Row))
    Rows.ErrorRows.push_back(Rows.RowCount());
  Rows.RowList.push_back(std::make_unique<TRowData>(std::move(Row)));
}

// The status alone does not decide the class. A dsError record without columns is no error and has
// an empty text, and a dsDone record with row number 4 is no completion record, although the same
// words without a number are one in the filter test.
TEST(ResultViewTest, RecordClassesAndTexts) {
  struct TCase {
    TRowData Row;
    bool Error, Completion, Print;
    std::string Text;
  };
  const std::vector<TCase> cases = {
      {Record(TDataStatus::dsError, {"  Bad column  ", "1"}, 12), true, false, false, "Bad column (12)"},
      {Record(TDataStatus::dsExecute, {"ok", "0"}, 3), false, false, false, "ok (3)"},
      {Record(TDataStatus::dsRow, {"value", "2"}), false, false, false, "value"},
      {Record(TDataStatus::dsPrint, {"hello"}), false, false, true, "hello"},
      {Record(TDataStatus::dsBatchPrint, {"x", "0"}), false, false, true, "x"},
      {Record(TDataStatus::dsDone, {" *** script COMPLETED with 0 errors"}), false, true, false,
       "*** script COMPLETED with 0 errors"},
      {Record(TDataStatus::dsDone, {"*** Script completed"}, 4), false, false, false,
       "*** Script completed (4)"},
      {Record(TDataStatus::dsError, {}), false, false, false, ""},
      // A NUL and a stray byte are shown as replacement characters.
      {Record(TDataStatus::dsPrint, {std::string("a\0b\xFF", 4)}), false, false, true,
       "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const TCase& c = cases[i];
    EXPECT_EQ(IsErrorRecord(c.Row), c.Error) << i;
    EXPECT_EQ(IsCompletionRecord(c.Row), c.Completion) << i;
    EXPECT_EQ(IsPrintRecord(c.Row), c.Print) << i;
    EXPECT_EQ(RecordRowText(c.Row), c.Text) << i;
  }
  // Each ill-formed byte gets its own replacement character: two for C0 AF and three for ED A0 80,
  // so five come before "ok".
  EXPECT_EQ(CleanMessageText("\xC0\xAF\xED\xA0\x80ok\xE2\x82\xAC"),
            "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDok\xE2\x82\xAC")
      << "overlong forms and surrogates are ill-formed; the euro sign stays";
}

// The first three cases show that an empty backlog keeps level 0 even after a LastFlush of 500,
// and that a backlog of 383 stays there too, while a LastFlush of 90 lifts a backlog of 1 to level
// 1. Listed rows count as well: 1 waiting with 99999 listed gives level 4, and 5000 with 245000
// reaches level 7 just as 250000 with none does. With nothing waiting, 300000 listed rows still
// give level 0.
TEST(ResultViewTest, ThrottleRows) {
  struct TCase {
    int64_t Backlog, InList;
    bool Running;
    int64_t RunMs;
    uint32_t LastFlush;
    // In order: the level, the rows a pass may add, its budget in milliseconds, the timer delay
    // before the next pass, and the interval between scrolls to the end. The flush test below uses
    // {7, 24, 6, 170, 700} in that way.
    TResultThrottle Want;
  };
  const std::vector<TCase> cases = {
      {0, 0, true, 0, 500, {0, 192, 24, 0, 0}},
      {383, 0, false, 0, 0, {0, 192, 24, 0, 0}},
      {1, 0, false, 0, 90, {1, 96, 16, 0, 0}},
      {384, 0, false, 0, 0, {1, 96, 16, 0, 0}},
      {1800, 0, true, 0, 0, {2, 64, 12, 35, 90}},
      {256, 0, true, 45000, 0, {2, 64, 12, 35, 90}},
      {5000, 0, false, 0, 0, {3, 32, 8, 90, 140}},
      {512, 0, true, 120000, 0, {3, 32, 8, 90, 140}},
      {1, 99999, false, 0, 0, {4, 56, 12, 20, 160}},
      {1, 99999, true, 0, 0, {4, 40, 10, 55, 160}},
      {50000, 100000, false, 0, 0, {5, 48, 10, 35, 280}},
      {50000, 150000, true, 0, 0, {6, 28, 7, 125, 450}},
      {5000, 245000, false, 0, 0, {7, 36, 8, 75, 700}},
      {250000, 0, true, 0, 0, {7, 24, 6, 170, 700}},
      {0, 300000, true, 0, 0, {0, 192, 24, 0, 0}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const TCase& c = cases[i];
    EXPECT_EQ(ResultThrottleParams(c.Backlog, c.InList, c.Running, c.RunMs, c.LastFlush), c.Want)
        << "case " << i;
  }
}

TEST(ResultViewTest, TheFilterHoldsErrorsThenTheCompletionRecord) {
  TResultRows rows(nullptr, nullptr);
  Append(rows, Record(TDataStatus::dsExecute, {"a", "0"}, 1));
  Append(rows, Record(TDataStatus::dsError, {"e1", "1"}, 2));
  Append(rows, Record(TDataStatus::dsPrint, {"p"}));
  Append(rows, Record(TDataStatus::dsError, {"e2", "1"}, 4));
  Append(rows, Record(TDataStatus::dsDone, {"*** Script completed with 2 errors"}));
  TResultListModel model;
  model.SetRows(&rows);
  // SetRows lists nothing by itself: all five records wait until a pass takes them.
  EXPECT_EQ(model.Backlog(), 5);
  model.OnlyErrors = true;
  // The filter's result follows OnlyErrors at once, before the visible list has been filled.
  EXPECT_EQ(model.TargetSources(), (std::vector<int32_t>{1, 3, 4}));
  model.Flush();
  EXPECT_EQ(model.Visible(), (std::vector<int32_t>{1, 3, 4}));
  model.OnlyErrors = false;
  // The list holds 1, 3 and 4 here, and records 0 and 2 belong before and between them, so it is
  // built anew; all five rows are there without a Flush.
  model.Rebuild();
  EXPECT_EQ(model.RowCount(), 5);
  EXPECT_EQ(model.RecordOf(5), nullptr) << "outside the list: no record";
  EXPECT_EQ(model.RecordOf(-1), nullptr);
  // An index beyond the stored records is refused, as RecordOf gives null beyond the list.
  EXPECT_FALSE(model.Accepts(99));

  TResultRows clean(nullptr, nullptr);
  Append(clean, Record(TDataStatus::dsExecute, {"a", "0"}, 1));
  model.SetRows(&clean);
  model.OnlyErrors = true;
  model.Rebuild();
  // The one record is a plain execute result, which the filter leaves out, so the list is empty
  // although a record exists.
  EXPECT_EQ(model.RowCount(), 0) << "no completion record yet";
  Append(clean, Record(TDataStatus::dsDone, {"*** Script completed"}));
  // A record that arrives after the rebuild is picked up by an ordinary pass, under the same
  // filter.
  model.Flush();
  EXPECT_EQ(model.Visible(), (std::vector<int32_t>{1})) << "only the completion record";
}

TEST(ResultViewTest, FlushPassesKeepToTheirBudgetAndSchedule) {
  TResultRows rows(nullptr, nullptr);
  // With 300000 records waiting the model stays at level 7 throughout, since the few rows listed
  // below barely change the backlog.
  for (int i = 0; i < 300000; ++i)
    Append(rows, Record(TDataStatus::dsPrint, {"line " + std::to_string(i)}));
  uint64_t clock = 1000;
  TResultListModel model;
  // The model reads the test's own clock, so pass lengths and intervals do not depend on the
  // machine.
  model.TickMs = [&] { return clock; };
  model.SetRows(&rows);
  model.Running = true;
  model.RunStartMs = 1000;
  // Each row costs a millisecond: the budget, not the row count, ends the pass.
  model.OnAdd = [&](int32_t, int32_t) { ++clock; };
  // Six rows move the clock from 1000 to 1006 and use up the 6 ms budget, well short of the 24
  // rows the level allows.
  const auto pass = model.Flush();
  EXPECT_EQ(pass.Params, (TResultThrottle{7, 24, 6, 170, 700}));
  EXPECT_EQ(pass.Added, 6);
  EXPECT_LE(pass.DurationMs, 6u);
  EXPECT_TRUE(pass.ScheduleNext);
  EXPECT_TRUE(pass.ThrottleChanged);
  EXPECT_TRUE(pass.RefreshStatus);
  int delay = 0;
  EXPECT_EQ(model.Schedule(delay), TFlushSchedule::fsPostNow) << "under 12 rows: at once";
  // Without the callback the clock stands still, so from here the limit of 24 rows ends each pass.
  model.OnAdd = nullptr;
  model.Flush();
  model.Flush();
  EXPECT_EQ(model.RowCount(), 6 + 24 + 24);
  // With 54 rows listed the early rush is over, and the next pass waits for the delay of level 7.
  EXPECT_EQ(model.Schedule(delay), TFlushSchedule::fsTimer);
  EXPECT_EQ(delay, 170);
  // The clock still stands at 1006, so neither interval has run out since the first pass.
  const auto quiet = model.Flush();
  EXPECT_FALSE(quiet.RefreshStatus) << "the status line waits 500 ms between refreshes";
  EXPECT_FALSE(quiet.ScrollToEnd) << "following waits its interval";
  // This is the scroll interval of level 7; a shorter step might leave the next pass without a
  // scroll.
  clock += 700;
  EXPECT_TRUE(model.Flush().ScrollToEnd);
  // The interval runs out again below, so only the cleared flag can hold the scroll back.
  model.Following = false;
  clock += 700;
  EXPECT_FALSE(model.Flush().ScrollToEnd);

  // A short list that one pass takes whole comes at once.
  TResultRows few(nullptr, nullptr);
  for (int i = 0; i < 40; ++i)
    Append(few, Record(TDataStatus::dsPrint, {"x"}));
  TResultListModel small;
  small.SetRows(&few);
  small.Running = true;
  // TickMs keeps its default here, so the number of rows a pass takes may vary; twenty passes
  // leave ample room for 40 rows.
  for (int i = 0; i < 20; ++i)
    small.Flush();
  EXPECT_EQ(small.RowCount(), 40);
  // Nothing is waiting any more, so no pass is due even though Running is still set.
  EXPECT_EQ(small.Schedule(delay), TFlushSchedule::fsNone);
}

// The flags rank in order: the first case sets all five and gets the saving text, the second sets
// the second and third and gets the calculating one. With the first three clear, the fifth must be
// set for any text to appear, and the fourth then chooses between live and rendering wording. So
// 50 or 100 waiting messages with the fifth flag clear give an empty line.
TEST(ResultViewTest, StatusLines) {
  struct TCase {
    TRunnerStatusInput In;
    std::string Text;
    bool Progress;
  };
  const std::vector<TCase> cases = {
      {{true, true, true, true, true, 10, 3}, "Saving script...", true},
      {{false, true, true, false, false, 0, 0}, "Calculating Pages", true},
      {{false, false, true, false, false, 0, 0}, "Edited script has unsaved changes", false},
      {{false, false, false, true, true, 1234567, 7}, "Live output throttled, 1,234,567 messages buffered", true},
      {{false, false, false, true, true, 1, 3}, "Live output throttled, 1 message buffered", true},
      {{false, false, false, true, false, 50, 1}, "", false},
      {{false, false, false, false, true, 1000, 2}, "Rendering buffered output, 1,000 messages remaining", false},
      {{false, false, false, false, true, 1, 7}, "Rendering buffered output, 1 message remaining", false},
      {{false, false, false, false, false, 100, 1}, "", false},
      {{false, false, false, false, false, 0, 7}, "", false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const TRunnerStatus s = RunnerStatusLine(cases[i].In);
    EXPECT_EQ(s.Text, cases[i].Text) << i;
    EXPECT_EQ(s.Progress, cases[i].Progress) << i;
    // A hint comes with each text, and an empty line has none.
    EXPECT_EQ(s.Hint.empty(), s.Text.empty()) << i;
  }
  EXPECT_EQ(ThousandsText(0), "0");
  // A negative count is shown as zero, not with a sign.
  EXPECT_EQ(ThousandsText(-5), "0");
  EXPECT_EQ(ThousandsText(999), "999");
  EXPECT_EQ(ThousandsText(1000), "1,000");
  EXPECT_EQ(ThousandsText(300000), "300,000");
}

TEST(ResultViewTest, ScriptLinesOfRecords) {
  const std::vector<std::string> script = {
      "create table t (a int);",        // 1
      "print 'Hello  World';",          // 2
      "select 1;",                      // 3
      "PRINT \"hello world\"",          // 4
      "go",                             // 5
  };
  // The reader is asked for lines counted from 0, one less than the results.
  auto line_at = [&](int64_t I) { return script[static_cast<size_t>(I)]; };
  const auto n = static_cast<int64_t>(script.size());
  struct TCase {
    TRowData Row;
    int64_t Want;
  };
  const std::vector<TCase> cases = {
      {Record(TDataStatus::dsError, {"Msg 102 (Line: 12) near x", "1"}, 1), 5},
      {Record(TDataStatus::dsError, {"Msg (line:3)", "1"}, 1), 3},
      {Record(TDataStatus::dsError, {"Msg (Line: abc)", "1"}, 2), 0},
      {Record(TDataStatus::dsError, {"Msg (Line:", "1"}, 2), 0},
      {Record(TDataStatus::dsPrint, {"Hello World"}, 4), 4},
      {Record(TDataStatus::dsPrint, {"Hello World"}, 1), 2},
      {Record(TDataStatus::dsPrint, {"Hello World"}, 0), 2},
      {Record(TDataStatus::dsPrint, {"nowhere"}, 3), 3},
      {Record(TDataStatus::dsExecute, {"ok", "0"}, 900), 5},
      {Record(TDataStatus::dsExecute, {"ok", "0"}, 0), 0},
  };
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(ScriptLineOfRecord(cases[i].Row, n, line_at), cases[i].Want) << i;
  // The line reader is empty too, so the 12 comes from the message alone.
  EXPECT_EQ(ScriptLineOfRecord(Record(TDataStatus::dsError, {"x (Line: 12)", "1"}), 0, {}), 12)
      << "an empty editor does not clamp";
}

TEST(ResultViewTest, SavedListsAsTextAndHtml) {
  TResultRows rows(nullptr, nullptr);
  Append(rows, Record(TDataStatus::dsError, {"Bad <col>\r\nnext & \"q\"", "1"}, 3));
  Append(rows, Record(TDataStatus::dsError, {"warn", "2"}, 4));
  // The length is given because the literal would otherwise end at its NUL.
  Append(rows, Record(TDataStatus::dsPrint, {std::string("nul\0here", 8)}));
  Append(rows, Record(TDataStatus::dsDone, {"*** Script completed"}));
  const std::vector<int32_t> all = {0, 1, 2, 3};
  // The last two arguments ask for the heading and for errors only. The "warn" record, whose
  // second column is "2", gets no error division here, yet the errors-only text below includes it.
  const std::string html = ResultGridText(rows, all, TSaveStyle::ssHTML, true, false);
  EXPECT_EQ(html,
            "<html><head><meta charset=\"utf-8\"><style>body {font-family: Arial, Helvetica, "
            "sans-serif;text-decoration: none;background-color: #FFFFFF;padding: 0px;} .Error "
            "{color: #FF0000}</style></head><body>\r\n"
            "<table>\r\n"
            "<tr><td>Results</td></tr>\r\n"
            "<tr><td><div class=\"error\">Bad &lt;col&gt;<br>next &amp; &quot;q&quot; (3)</div></td></tr>\r\n"
            "<tr><td>warn (4)</td></tr>\r\n"
            "<tr><td>nul\xEF\xBF\xBDhere</td></tr>\r\n"
            "<tr><td>*** Script completed</td></tr>\r\n"
            "</table>\r\n"
            "</body></html>\r\n");
  EXPECT_EQ(ResultGridText(rows, all, TSaveStyle::ssText, true, true),
            "Results \r\nBad <col>\r\nnext & \"q\" (3)\r\nwarn (4)\r\n");
  EXPECT_EQ(ResultGridText(rows, {7, -1}, TSaveStyle::ssText, false, false), "")
      << "indexes outside the records give no line";

  // The process id keeps test processes running side by side out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("orv_result_view_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  // An empty list is not saved: the call returns false and leaves no file behind.
  EXPECT_FALSE(SaveResultGrid(folder / "none.txt", rows, {}, TSaveStyle::ssText, true, false));
  EXPECT_FALSE(fs::exists(folder / "none.txt"));
  ASSERT_TRUE(SaveResultGrid(folder / "r.html", rows, all, TSaveStyle::ssHTML, true, false));
  EXPECT_EQ(test::ReadText(folder / "r.html"), html);
  fs::remove_all(folder);
  // The folder has just been removed, and saving does not create it: a path that cannot be written
  // throws, whereas an empty list returns false.
  EXPECT_THROW(SaveResultGrid(folder / "gone" / "r.txt", rows, all, TSaveStyle::ssText, true, false),
               std::exception);

  // The separator stays before the line break, but blanks at the very end are trimmed.
  EXPECT_EQ(ResultRowsText({"a", "b  "}, " "), "a \r\nb");
  EXPECT_EQ(ResultRowsText({}, " "), "");
}

TEST(ResultViewTest, RtfOfAScript) {
  const std::vector<std::string> script = {"-- note {x}", "select 'a\\b', \xE2\x82\xAC\t1 from t;"};
  std::string rtf;
  // The writer hands its output over in parts, which are joined here so that the checks can search
  // across their borders.
  WriteScriptRtf(2, [&](int64_t I) { return script[static_cast<size_t>(I)]; }, TProcessStyle::psMySQL,
                 [&](std::string_view Part) { rtf += Part; });
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(rtf.find("\\cf1 -- note \\{x\\}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\cf3 select"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("'a\\\\b'"), std::string::npos) << rtf;
  // The euro sign is U+20AC, which is 8364 in decimal; the question mark is what a reader without
  // Unicode shows instead.
  EXPECT_NE(rtf.find("\\u8364?"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\tab "), std::string::npos) << rtf;
  EXPECT_EQ(rtf.substr(rtf.size() - 3), "}\r\n");
  int depth = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') {
      // Skips the character after a backslash, so an escaped brace such as the one before x does
      // not count as a group.
      ++i;
      continue;
    }
    depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
    // A group closed before it is opened would still end at depth 0, so the depth is checked at
    // each step.
    ASSERT_GE(depth, 0);
  }
  EXPECT_EQ(depth, 0) << "groups balance";
}

// The printed page: numbered lines on white, tokens in the Rich Text's colours, text escaped,
// a block comment coloured on every line it covers.
TEST(ResultViewTest, PrintedPageOfAScript) {
  // The block comment opens on the second line and closes on the third, so the colouring has to
  // carry its state from line to line.
  const std::vector<std::string> script = {"select 'a<b' -- note", "/* one", "two */\tfrom t"};
  const std::string html = ScriptPrintHtml(
      3, [&](int64_t I) { return script[static_cast<size_t>(I)]; }, TProcessStyle::psSQLServer);
  struct TCase {
    const char* Name;
    const char* Fragment;
  };
  for (const TCase& c : {TCase{"white page", "background-color:#FFFFFF"},
                         TCase{"first line number", "<span style=\"color:#808080\">1  </span>"},
                         TCase{"third line number", "<span style=\"color:#808080\">3  </span>"},
                         TCase{"reserved word", "<span style=\"color:#0000FF\">select</span>"},
                         TCase{"escaped string", "<span style=\"color:#FF0000\">&#39;a&lt;b&#39;</span>"},
                         TCase{"line comment", "<span style=\"color:#008000\">-- note</span>"},
                         TCase{"comment's second line", "<span style=\"color:#008000\">two */</span>"},
                         TCase{"tab kept", "\t"}}) {
    SCOPED_TRACE(c.Name);
    EXPECT_NE(html.find(c.Fragment), std::string::npos) << html;
  }
  // The span checks above only prove that the escaped form is present; this one proves that the
  // raw form is not there as well.
  EXPECT_EQ(html.find("a<b"), std::string::npos) << "nothing of the script becomes markup";
}

} // namespace
} // namespace orv
