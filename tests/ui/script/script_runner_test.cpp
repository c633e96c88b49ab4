// The script runner tab offscreen: the result list's throttled passes on an injected clock,
// the filter and its empty texts, following, the results search and saving; the editor's
// search, text size, comment toggle, panes, word wrap and large copies; closing during a
// background save; the editor settings kept with the project list entry.

#include "ui/script/script_services.h"
#include "ui/script/std_data_display_form.h"
#include "ui/dialogs/find_replace_dlg.h"

#include "core/main_thread_queue.h"
#include "core/preferences.h"
#include "core/virtual_line_store.h"
#include "ui/widgets/row_list_viewport.h"
#include "exec/result_rows.h"
#include "model/mysql/mysql_schema.h"
#include "model/sql_connection.h"
#include "project/project_list.h"
#include "exec/result_view.h"
#include "ui/support/a11y_audit.h"
#include "ui/support/ui_test_support.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/widgets/row_list.h"
#include "ui/widgets/syn_edit.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QAccessible>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

// Tests the script runner form as a user meets it, with keys, clicks and timers, but with its
// surroundings replaced. TFakeServices stands in for toasts, message boxes, file dialogs and the
// clipboard, and records what the form asked for; TFakeService notes a run without executing it.
// Messages are fed straight into the form's runner between BeginProcessedScriptExecution and
// EndProcessedScriptExecution, and reach the list when the result rows are flushed. Background
// work reports through FQueue, which the fixture pumps by hand, so a test decides when results
// arrive. Forms are locals of the tests and go before the fixture's queue and fakes do.
struct TFakeServices : TScriptViewServices {
  std::vector<std::string> Toasts, Boxes, Reveals, SaveAsks;
  // The file name the next save dialog answers with. Tests set it before a save and then read that
  // file.
  std::string SaveAnswer;
  bool Yes = true;
  int Questions = 0;
  std::string ClipPlain, ClipRtf;
  int Prints = 0;
  void Toast(const std::string& Text, int) override { Toasts.push_back(Text); }
  void MessageBox(QWidget*, const std::string& Title, const std::string& Text) override {
    Boxes.push_back(Title + ": " + Text);
  }
  bool AskYesNo(QWidget*, const std::string&) override {
    ++Questions;
    return Yes;
  }
  std::string SaveFileName(QWidget*, const std::string& Title, const std::string& Filter, const std::string&,
                           const std::string& Suggested, const std::string&) override {
    // The parts are joined with "|", so one comparison covers title, filter and suggested name.
    SaveAsks.push_back(Title + "|" + Filter + "|" + Suggested);
    return SaveAnswer;
  }
  void Reveal(const std::string& File) override { Reveals.push_back(File); }
  bool Print(TSynEdit&, bool, std::string&) override {
    ++Prints;
    return true;
  }
  void SetClipboard(const std::string& Plain, const std::string& Rtf) override {
    ClipPlain = Plain;
    ClipRtf = Rtf;
  }
};

// Keeps the callback without calling it, so a run started through this service does not report
// anything back by itself. Runs tells a script sent as text ("text:" and the query) from one sent
// as a file ("file:" and its name).
struct TFakeService : TInteractService {
  std::vector<std::string> Runs;
  TInteractCallback Callback;
  void Interact(int, const TBaseConnection& Connection, const std::string& QueryFilename,
                TInteractCallback ACallback) override {
    Runs.push_back(QueryFilename.empty() ? "text:" + Connection.ObjectQuery : "file:" + QueryFilename);
    Callback = std::move(ACallback);
  }
};

class ScriptRunnerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The services are global, so they are set before a test makes its form and taken back in
    // TearDown, after the test's local forms are gone.
    SetScriptViewServices(&FServices);
    // The process id keeps test processes that run at the same time out of each other's folder;
    // TearDown removes the whole folder.
    FFolder = fs::temp_directory_path() / ("orv_runner_" + std::to_string(::getpid()));
    fs::create_directories(FFolder);
  }
  void TearDown() override {
    SetScriptViewServices(nullptr);
    fs::remove_all(FFolder);
  }
  // The form is shown at a fixed size because visibility, focus, wrapping and the number of rows
  // in view depend on it. Item may be null; a test that passes one must keep it alive longer than
  // the form.
  std::unique_ptr<TfStdDataDisplay> MakeForm(TProjectListItem* Item = nullptr) {
    auto form = std::make_unique<TfStdDataDisplay>(Item, FService, &FQueue);
    form->resize(900, 700);
    form->show();
    return form;
  }
  // One round: the queued calls first, then the Qt events they caused. It suits results that are
  // already queued; work still going on in the background needs PumpUntil.
  void Pump(TfStdDataDisplay&) {
    FQueue.ProcessPending();
    test::ProcessEventsNow();
  }
  // A deadline, not a count of turns: a sanitizer build on a busy machine pages a large file
  // in several times the turns a plain build needs.
  bool PumpUntil(const std::function<bool()>& Done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!Done() && std::chrono::steady_clock::now() < deadline) {
      FQueue.WaitAndProcess(5);
      test::ProcessEventsNow();
    }
    // Done is asked once more, so a condition that came true in the last turn before the deadline
    // still counts.
    return Done();
  }
  // Read in binary, so line ends are compared as they were written. A file that cannot be opened
  // gives an empty string, which then fails the caller's comparison.
  static std::string ReadAll(const fs::path& File) {
    std::ifstream in(File, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  TFakeServices FServices;
  TFakeService FService;
  TMainThreadQueue FQueue;
  TMySQLSchema FSchema;
  fs::path FFolder;
};

// Feeds 300,000 messages at once and checks that each flush stays within the time the throttle
// allows, that the status line counts the rest down, and that no record is lost at the end.
TEST_F(ScriptRunnerTest, ThreeHundredThousandRecordsKeepEachPassWithinItsBudget) {
  auto form = MakeForm();
  // Each row shown costs a quarter of a millisecond on this clock.
  uint64_t base = 1000;
  // Time moves with the rows shown, not with the machine: 400 rows shown make the clock read 1000
  // + 100 = 1100. A pass that adds 40 rows therefore lasts 10 ms, on a fast or a slow computer.
  form->SetTickClock([&] { return base + uint64_t(form->ResultView().RowCount()) / 4; });
  form->Load(&FSchema, "select 1;\n");
  TStdDataDisplay& run = form->Runner();
  run.BeginProcessedScriptExecution(nullptr);
  EXPECT_FALSE(form->ResultPanel()->isHidden()) << "a run shows the result list";
  run.Runner()->FErrorStopValue = 0; // errors here are spread out, never a reason to stop
  constexpr int kRecords = 300000;
  // Records 7, 1007, 2007 and so on are errors, 300 in all.
  for (int i = 0; i < kRecords; ++i)
    run.AddProcessedScriptMessage("message " + std::to_string(i), i % 1000 == 7, i + 1);
  TResultListModel& model = form->ResultModel();
  int passes = 0;
  auto pass = [&] {
    // Read before the flush, since the pass may move the throttle to another level and must be
    // judged by the budget it started with.
    const int budget = model.CurrentThrottle().BudgetMs;
    form->FlushResultRows();
    ++passes;
    EXPECT_LE(model.LastFlushMs(), uint32_t(budget)) << "pass " << passes;
  };
  // Forty passes with the full backlog waiting bring the throttle to level 7, the level the status
  // text is then checked at.
  for (int i = 0; i < 40; ++i)
    pass();
  EXPECT_EQ(model.CurrentThrottle().Level, 7);
  form->UpdateStatusLine();
  EXPECT_TRUE(form->StatusLabel()->text().startsWith("Live output throttled, ")) << form->StatusLabel()->text().toStdString();
  EXPECT_TRUE(form->StatusLabel()->text().endsWith(" messages buffered"));

  // The script has ended but its messages are still buffered, so the status changes from the
  // throttling text to a countdown of what is left to show.
  run.EndProcessedScriptExecution();
  EXPECT_FALSE(run.Running());
  const QRegularExpression rendering("^Rendering buffered output, ([0-9,]+) message(s?) remaining$");
  int64_t last_shown = -1;
  int countdowns = 0;
  // The limit on passes ends the loop if the backlog stops shrinking; the backlog check after the
  // loop then fails instead of the test hanging.
  while (model.Backlog() > 0 && passes < 200000) {
    pass();
    base += 1; // time passes between passes too
    form->UpdateStatusLine();
    const QString text = form->StatusLabel()->text();
    // The last pass empties the backlog, and there is no countdown text left to match.
    if (model.Backlog() == 0)
      break;
    const auto match = rendering.match(text);
    // The countdown text is required from level 2 up; as the backlog drains the level may fall
    // below that, and the text is then not checked.
    if (model.CurrentThrottle().Level >= 2) {
      ASSERT_TRUE(match.hasMatch()) << text.toStdString();
      // The number is shown with thousands separators: "12,345" is read as 12345 and compared with
      // the backlog itself.
      const int64_t shown = match.captured(1).remove(',').toLongLong();
      EXPECT_EQ(shown, model.Backlog());
      // The plural "s" is missing exactly when one message remains.
      EXPECT_EQ(match.captured(2).isEmpty(), shown == 1);
      // -1 means no countdown has been seen yet. From the second one on the number must fall each
      // time, so a user never sees it stand still or rise.
      if (last_shown >= 0) {
        EXPECT_LT(shown, last_shown);
      }
      last_shown = shown;
      ++countdowns;
    }
  }
  // Makes sure the checks inside the loop really ran, and did not pass by being skipped.
  EXPECT_GT(countdowns, 100);
  EXPECT_EQ(model.Backlog(), 0);
  EXPECT_EQ(form->ResultView().RowCount(), kRecords + 1) << "every record and the completion record";
  // A flush with nothing left to show clears the status line and hides it.
  form->FlushResultRows();
  EXPECT_TRUE(form->StatusLabel()->text().isEmpty());
  EXPECT_FALSE(form->StatusLabel()->isVisible());
}

// Walks the empty text through its states: nothing run, the filter on, a run in progress, a run
// ended. The text follows the state and not the rows: after the run it reads "No script messages"
// although five rows are there.
TEST_F(ScriptRunnerTest, OnlyErrorsHoldsTheErrorsThenTheCompletionRecordAndTheEmptyTexts) {
  auto form = MakeForm();
  form->Load(&FSchema, "select 1;\n");
  EXPECT_EQ(form->EmptyText(), "No script processed");
  form->SetOnlyErrors(true);
  EXPECT_EQ(form->EmptyText(), "There are no errors");
  form->SetOnlyErrors(false);
  TStdDataDisplay& run = form->Runner();
  run.BeginProcessedScriptExecution(nullptr);
  EXPECT_EQ(form->EmptyText(), "Waiting for server or script execution");
  run.AddProcessedScriptMessage("first", false, 1);
  run.AddProcessedScriptMessage("bad one (Line: 1)", true, 2);
  run.AddProcessedScriptMessage("third", false, 3);
  run.AddProcessedScriptMessage("bad two", true, 4);
  run.EndProcessedScriptExecution();
  Pump(*form);
  EXPECT_EQ(form->EmptyText(), "No script messages");
  // Four messages and the completion record that EndProcessedScriptExecution adds.
  ASSERT_EQ(form->ResultView().RowCount(), 5);
  form->SetOnlyErrors(true);
  ASSERT_EQ(form->ResultView().RowCount(), 3);
  const TResultRows& rows = *run.Runner();
  // Visible maps a shown row to its index in RowList. Under the filter, rows 0, 1 and 2 stand for
  // records 1, 3 and 4, so the order of the run is kept.
  const auto& visible = form->ResultModel().Visible();
  EXPECT_EQ(rows.RowList[size_t(visible[0])]->ColData[0], "bad one (Line: 1)");
  EXPECT_EQ(rows.RowList[size_t(visible[1])]->ColData[0], "bad two");
  EXPECT_TRUE(IsCompletionRecord(*rows.RowList[size_t(visible[2])]));

  // A run without errors shows only the completion record under the filter.
  auto clean = MakeForm();
  clean->Load(&FSchema, "select 1;\n");
  clean->Runner().BeginProcessedScriptExecution(nullptr);
  clean->Runner().AddProcessedScriptMessage("fine", false, 1);
  clean->Runner().EndProcessedScriptExecution();
  // There is no Pump here: applying the filter has to bring the list up to date by itself.
  clean->SetOnlyErrors(true);
  ASSERT_EQ(clean->ResultView().RowCount(), 1);
  EXPECT_TRUE(IsCompletionRecord(*clean->ResultModel().RecordOf(0)));
}

// The status pictures are the program's cross and tick, each in the colour it is asked for,
// and a row paints its picture: an error row shows the error colour in its icon box.
TEST_F(ScriptRunnerTest, StatusIconsAreTheProgramsCrossAndTickInTheirColour) {
  auto form = MakeForm();
  const QColor red(170, 32, 32), green(0, 102, 0);
  const QImage cross = form->StatusIcon(/*Error=*/true, red);
  const QImage tick = form->StatusIcon(/*Error=*/false, green);
  ASSERT_FALSE(cross.isNull());
  ASSERT_FALSE(tick.isNull());
  EXPECT_EQ(cross.size(), QSize(16, 16));
  // The ring at the top of the circle is solid in the colour asked for.
  EXPECT_EQ(cross.pixelColor(8, 2).rgb(), red.rgb());
  EXPECT_EQ(tick.pixelColor(8, 2).rgb(), green.rgb());
  // The cross was first drawn in red. Asking for it in green must not give back a picture kept
  // from the first call.
  EXPECT_EQ(form->StatusIcon(true, green).pixelColor(8, 2).rgb(), green.rgb()) << "a new colour draws anew";

  form->Load(&FSchema, "select 1;\n");
  TStdDataDisplay& run = form->Runner();
  run.BeginProcessedScriptExecution(nullptr);
  run.AddProcessedScriptMessage("bad one", true, 1);
  run.EndProcessedScriptExecution();
  Pump(*form);
  ASSERT_GE(form->ResultView().RowCount(), 1);
  const QImage shot = form->ResultView().grab().toImage();
  bool red_in_icon_box = false;
  // Looks for the exact icon colour in the top left 40 by 40 pixels, where the first row's icon
  // box lies, and stops at the first hit. The light and the dark look's red are both accepted.
  for (int y = 0; y < std::min(shot.height(), 40) && !red_in_icon_box; ++y)
    for (int x = 0; x < 40 && !red_in_icon_box; ++x)
      red_in_icon_box = shot.pixelColor(x, y).rgb() == red.rgb() ||
                        shot.pixelColor(x, y).rgb() == QColor(255, 130, 130).rgb(); // the dark look's
  EXPECT_TRUE(red_in_icon_box) << "the error row's picture is painted in the error colour";
}

// A normal message row takes the grid's text colour ("Grid.Normal"), so a change of it in the
// colour editor reaches the message rows.
TEST_F(ScriptRunnerTest, NormalMessageRowsTakeTheGridsTextColour) {
  SetColorList(MakeStartColorList(FFolder.string()));
  TColorLayout& normal = ColorList()->Color("Grid.Normal");
  // The colour has red in its lowest byte, so 0x0000FF is pure red and not blue. Both looks are
  // set, so the test does not depend on which one is active.
  normal.LightForeground = 0x0000FF; // red
  normal.DarkForeground = 0x0000FF;
  auto form = MakeForm();
  form->resize(700, 400);
  form->show();
  form->Load(&FSchema, "select 1;\n");
  form->ShowSQLAndMore(0);
  TStdDataDisplay& run = form->Runner();
  run.BeginProcessedScriptExecution(nullptr);
  // The wide letters leave many pixels in the plain text colour, so the count below does not hang
  // on a few thin strokes.
  run.AddProcessedScriptMessage("Table created WWWWWWWWWWWWWWWWWWWW", false, 1);
  run.EndProcessedScriptExecution();
  Pump(*form);
  ASSERT_GE(form->ResultView().RowCount(), 1);
  const QImage shot = form->ResultView().grab().toImage();
  int red = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      // The bounds leave room for smoothed glyph edges, whose pixels are a mix of the text colour
      // and the ground.
      red += c.red() > 200 && c.green() < 60 && c.blue() < 60 ? 1 : 0;
    }
  // The form goes before the global colour list it paints from is taken away.
  form.reset();
  SetColorList(nullptr);
  EXPECT_GT(red, 0) << "the row's text is not in Grid.Normal's colour";
}

// An error row is as high as its wrapped text and 12 pixels, at least the default height; a
// record's line is reached from the list by Enter, by a double click and, with Auto Locate on,
// by moving the focus.
TEST_F(ScriptRunnerTest, ErrorRowsFitTheirTextAndTheListLeadsToTheRecordsLine) {
  auto form = MakeForm();
  form->resize(700, 500);
  form->show();
  form->Load(&FSchema, "select 1;\nselect 2;\nselect 3;\nselect 4;\nselect 5;\nselect 6;\n");
  form->ShowSQLAndMore(0);
  TStdDataDisplay& run = form->Runner();
  run.BeginProcessedScriptExecution(nullptr);
  run.AddProcessedScriptMessage("Table created", false, 1);
  // The jump goes by the "(Line: 4)" in the message text. The number passed along is 2, so a jump
  // that used it would end on the wrong line and be noticed.
  run.AddProcessedScriptMessage("Bad one (Line: 4)", true, 2);
  // Repeated forty times, so the message needs several lines at the width used here and again more
  // when the form is made narrower.
  std::string long_error = "Worse (Line: 6)";
  for (int i = 0; i < 40; ++i)
    long_error += " the statement could not be run as it stands";
  run.AddProcessedScriptMessage(long_error, true, 3);
  run.EndProcessedScriptExecution();
  Pump(*form);
  TRowList& list = form->ResultView();
  ASSERT_GE(list.RowCount(), 3);
  const int32_t normal = list.DefaultItemHeight;
  EXPECT_EQ(list.GetRow(0).Height, normal);
  EXPECT_EQ(list.GetRow(1).Height, normal) << "a one-line error keeps the default height";
  // The same measure the form has to use: the list's width less 48 pixels, at least 220. A list
  // 600 pixels wide wraps at 552, one of 250 pixels at 220 and not at 202.
  const int width = std::max(220, list.width() - 48);
  const QRect wrapped = QFontMetrics(list.font()).boundingRect(
      QRect(0, 0, width, 100000), Qt::TextWordWrap,
      QString::fromStdString(RecordRowText(*form->ResultModel().RecordOf(2))));
  EXPECT_GT(wrapped.height(), QFontMetrics(list.font()).height()) << "the long error wraps";
  // A text 100 pixels high gives a row of 112. A short text falls back to the default height, as
  // row 1 shows.
  EXPECT_EQ(list.GetRow(2).Height, std::max(normal, wrapped.height() + 12));
  // Error rows are drawn on their light red ground (the offscreen look is light), the others not.
  const QImage shot = list.grab().toImage();
  // Samples one pixel near the right end of the row at half its height, and allows a difference of
  // less than 12 in each colour part from (255, 228, 228).
  auto pinkish = [&](const QRect& Row) {
    const QColor c = shot.pixelColor(Row.right() - 4, Row.center().y());
    return std::abs(c.red() - 255) < 12 && std::abs(c.green() - 228) < 12 && std::abs(c.blue() - 228) < 12;
  };
  EXPECT_FALSE(pinkish(list.GetRowViewRect(0)));
  EXPECT_TRUE(pinkish(list.GetRowViewRect(1)) || pinkish(list.GetRowViewRect(2)));

  TSynEdit& editor = form->Editor();
  // Enter, which reaches the list through its viewport.
  editor.SetCaretXY({1, 1});
  list.SetFocusedIndex(1);
  QTest::keyClick(&list.Viewport(), Qt::Key_Return);
  EXPECT_EQ(editor.CaretXY().Line, 4) << "Enter";
  // A double click on a row.
  editor.SetCaretXY({1, 1});
  QTest::mouseDClick(&list.Viewport(), Qt::LeftButton, Qt::NoModifier, list.GetRowViewRect(2).center());
  EXPECT_EQ(editor.CaretXY().Line, 6) << "a double click";
  // Auto Locate: moving the focus is enough.
  list.SetFocusedIndex(0);
  editor.SetCaretXY({1, 1});
  form->AutoLocate = true;
  list.SetFocusedIndex(1);
  EXPECT_EQ(editor.CaretXY().Line, 4) << "Auto Locate";
  form->AutoLocate = false;
  editor.SetCaretXY({1, 1});
  list.SetFocusedIndex(2);
  EXPECT_EQ(editor.CaretXY().Line, 1) << "without Auto Locate the focus alone moves nothing";

  // A narrower list measures the wrapped error again; Delete in the list applies "Only Errors"
  // as its button stands.
  const int32_t wide_height = list.GetRow(2).Height;
  form->resize(420, 500);
  Pump(*form);
  EXPECT_GT(list.GetRow(2).Height, wide_height) << "the error wraps to the new width";
  ASSERT_EQ(list.RowCount(), 4);
  // The button is set, not clicked; the Delete key then reads its state and applies the filter.
  // Four rows become three, as the one plain message drops out.
  form->OnlyErrorsButton()->setChecked(true);
  QTest::keyClick(&list.Viewport(), Qt::Key_Delete);
  EXPECT_EQ(list.RowCount(), 3) << "the two errors and the completion record";
}

// A screen reader reads the message list by name, each row as its message (an error said as
// one: the painted cross says it to the eye), with the status and the message as its cells.
TEST_F(ScriptRunnerTest, TheMessageListReadsEachRowAndItsCells) {
  // Reads the list through Qt's accessibility interface, the same way a screen reader does, and
  // compares it with the text the rows are built from.
  auto form = MakeForm();
  form->Load(&FSchema, "select 1;\n");
  TStdDataDisplay& run = form->Runner();
  run.BeginProcessedScriptExecution(nullptr);
  run.AddProcessedScriptMessage("Table created", false, 1);
  run.AddProcessedScriptMessage("Invalid object name 'x' (Line: 2)", true, 2);
  run.EndProcessedScriptExecution();
  Pump(*form);
  TRowList& view = form->ResultView();
  ASSERT_EQ(view.RowCount(), 3);
  // The audit covers the whole form and not just the list, so an unnamed control elsewhere on the
  // tab fails this test too.
  const auto faults = test::A11yFaults(form.get());
  EXPECT_TRUE(faults.empty()) << test::DescribeA11yFaults(faults);
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->text(QAccessible::Name), "Script messages");
  ASSERT_EQ(list->childCount(), 3);
  // The expected texts come from RecordRowText, the function for a row's text, so the comparison
  // does not repeat its format by hand.
  const std::string ok_text = RecordRowText(*form->ResultModel().RecordOf(0));
  const std::string error_text = RecordRowText(*form->ResultModel().RecordOf(1));
  EXPECT_NE(ok_text.find("Table created"), std::string::npos);
  EXPECT_EQ(list->child(0)->text(QAccessible::Name).toStdString(), ok_text);
  // The word "Error" is added to the row's name, while the message cell holds the bare text. A row
  // has two cells: 0 is the status, 1 the message.
  EXPECT_EQ(list->child(1)->text(QAccessible::Name).toStdString(), "Error: " + error_text);
  QAccessibleInterface* error_row = list->child(1);
  ASSERT_EQ(error_row->childCount(), 2);
  EXPECT_EQ(error_row->child(0)->text(QAccessible::Name), "Error");
  EXPECT_EQ(error_row->child(1)->text(QAccessible::Name).toStdString(), error_text);
  EXPECT_EQ(list->child(0)->child(0)->text(QAccessible::Name), "Succeeded");
  // The errors-only filter: the rows read are the rows shown.
  form->SetOnlyErrors(true);
  // The interface obtained before the filter is used again on purpose: it has to ask the list for
  // its current rows, now the error and the completion record.
  ASSERT_EQ(list->childCount(), 2);
  EXPECT_EQ(list->child(0)->text(QAccessible::Name).toStdString(), "Error: " + error_text);
}

// The list stays at the newest row until the user scrolls away. The run is left open until the
// end, so that messages can still arrive after the scroll.
TEST_F(ScriptRunnerTest, AUserScrollStopsFollowing) {
  auto form = MakeForm();
  form->Load(&FSchema, "select 1;\n");
  form->Runner().BeginProcessedScriptExecution(nullptr);
  for (int i = 0; i < 400; ++i)
    form->Runner().AddProcessedScriptMessage("row " + std::to_string(i), false, i + 1);
  // Ten passes show enough of the 400 rows for the list to need a scroll bar; the check of the
  // bar's maximum confirms it.
  for (int i = 0; i < 10; ++i)
    form->FlushResultRows();
  EXPECT_TRUE(form->ResultModel().Following);
  QScrollBar& bar = form->ResultView().ScrollBar();
  ASSERT_GT(bar.maximum(), 0);
  EXPECT_EQ(bar.value(), bar.maximum()) << "the list followed the newest row";
  // Moving the bar to the top counts as the user's own scroll, unlike the moves the list makes
  // while following.
  bar.setValue(0);
  EXPECT_FALSE(form->ResultModel().Following) << "the user's scroll stops following";
  form->Runner().AddProcessedScriptMessage("more", false, 500);
  form->FlushResultRows();
  EXPECT_EQ(bar.value(), 0) << "and the list stays where the user put it";
  form->Runner().EndProcessedScriptExecution();
}

// Searching works on the rows shown, saving on every record of the run. The run stays open
// throughout, so both are checked while messages may still be coming.
TEST_F(ScriptRunnerTest, ResultSearchAndSavingEveryRecordOfTheList) {
  auto form = MakeForm();
  form->Load(&FSchema, "select 1;\nselect 2;\n");
  form->Runner().BeginProcessedScriptExecution(nullptr);
  form->Runner().AddProcessedScriptMessage("alpha <b> & co", false, 1);
  // The line break inside the message shows how the HTML file treats it: it becomes a <br> within
  // the same record.
  form->Runner().AddProcessedScriptMessage("Beta failed\r\nsecond line", true, 2);
  form->FlushResultRows();
  // Records that no pass has shown yet still go into the saved file.
  for (int i = 0; i < 2000; ++i)
    form->Runner().AddProcessedScriptMessage("bulk " + std::to_string(i), false, 3);
  // The lower-case "beta" finds "Beta failed" in row 1, so this search ignores case.
  form->ResultSearchBox()->setText("beta");
  form->SearchResults(false);
  ASSERT_EQ(form->ResultView().FocusedIndex(), 1);
  form->ResultSearchBox()->setText("nowhere");
  form->SearchResults(false);
  // The two directions differ: a forward search without a hit leaves the box as it was, a backward
  // one marks it. In both cases the focused row stays.
  EXPECT_FALSE(form->ResultNotFound()) << "Find Next without a hit changes nothing";
  EXPECT_EQ(form->ResultView().FocusedIndex(), 1);
  form->SearchResults(true);
  EXPECT_TRUE(form->ResultNotFound()) << "Find Previous without a hit turns the box red";
  EXPECT_TRUE(form->ResultFindTimer()->isActive());
  EXPECT_EQ(form->ResultFindTimer()->interval(), 5000);
  EXPECT_NE(form->ResultSearchBox()->styleSheet().indexOf("rgb(255,215,215)"), -1);
  // The signal is raised by hand, so the test need not wait the five seconds of the timer's
  // interval.
  QMetaObject::invokeMethod(form->ResultFindTimer(), "timeout");
  EXPECT_FALSE(form->ResultNotFound()) << "the timer's tick resets the box";

  const fs::path html = FFolder / "messages.html";
  FServices.SaveAnswer = html.string();
  form->SaveResultsAs(TSaveStyle::ssHTML);
  ASSERT_EQ(FServices.SaveAsks.size(), 1u);
  // The first 31 characters are the title (20), a bar, "HTML File" (9) and another bar. The
  // suggested name after them is left out of the comparison.
  EXPECT_EQ(FServices.SaveAsks[0].substr(0, 31), "Save Script Messages|HTML File|");
  EXPECT_EQ(FServices.Toasts.back(), "Saved " + html.string());
  const std::string saved = ReadAll(html);
  EXPECT_NE(saved.find("<td>alpha &lt;b&gt; &amp; co (1)</td>"), std::string::npos);
  EXPECT_NE(saved.find("<div class=\"error\">Beta failed<br>second line (2)</div>"), std::string::npos);
  EXPECT_NE(saved.find("bulk 1999 (3)"), std::string::npos) << "unflushed records are saved too";

  // The folder does not exist, so the file cannot be created; the failure has to reach the user as
  // a toast.
  FServices.SaveAnswer = (FFolder / "no" / "such" / "m.txt").string();
  form->SaveResultsAs(TSaveStyle::ssText);
  EXPECT_EQ(FServices.Toasts.back().rfind("Cannot save the file (", 0), 0u) << FServices.Toasts.back();
  form->Runner().EndProcessedScriptExecution();

  // A row outside the list, and a line text without a number, jump nowhere.
  form->GotoRecordLine(99999);
  EXPECT_EQ(form->Editor().CaretXY().Line, 1);
}

TEST_F(ScriptRunnerTest, EditorSearchTextSizeCommentAndPanes) {
  auto form = MakeForm();
  form->Load(&FSchema, "select a\nfrom t\nwhere b = 1\nselect c;\n");
  TSynEdit& editor = form->Editor();
  editor.SetCaretXY({3, 2});
  form->SearchBox()->setText("nothing here");
  form->SearchEditor(false);
  EXPECT_TRUE(form->NotFoundLabel()->isVisibleTo(form.get()));
  EXPECT_TRUE(form->NotFoundTimer()->isActive());
  EXPECT_EQ(form->NotFoundTimer()->interval(), 5000);
  EXPECT_EQ(editor.CaretXY(), (TBufferCoord{3, 2})) << "the caret stays where it was";
  // Raised by hand instead of waiting for the five seconds to pass.
  QMetaObject::invokeMethod(form->NotFoundTimer(), "timeout");
  EXPECT_FALSE(form->NotFoundLabel()->isVisibleTo(form.get()));
  form->SearchBox()->setText("select");
  form->SearchEditor(false);
  EXPECT_EQ(editor.CaretXY().Line, 4) << "the next hit";
  EXPECT_FALSE(form->EditorNotFound());

  struct TStep {
    std::function<void()> Do;
    int Want;
  };
  // The steps build on each other. Thirty steps of one from 9 would give 39 but stop at 21; thirty
  // down from there would fall below zero but stop at 3; the reset returns to 9.
  const std::vector<TStep> sizes = {
      {[&] { for (int i = 0; i < 30; ++i) form->IncreaseTextSize(); }, 21},
      {[&] { for (int i = 0; i < 30; ++i) form->DecreaseTextSize(); }, 3},
      {[&] { form->ResetTextSize(); }, 9},
  };
  for (const TStep& s : sizes) {
    s.Do();
    EXPECT_EQ(editor.FontSize(), s.Want);
  }

  // Three lines selected, ending inside the third: only the first two are toggled.
  editor.SetSelection({1, 1}, {3, 3});
  form->ToggleComment();
  EXPECT_EQ(editor.LineText(0), "--select a");
  EXPECT_EQ(editor.LineText(1), "--from t");
  EXPECT_EQ(editor.LineText(2), "where b = 1");
  // The same range is selected again, so the second toggle works on the same two lines and has to
  // restore them exactly.
  editor.SetSelection({1, 1}, {3, 3});
  form->ToggleComment();
  EXPECT_EQ(editor.LineText(0), "select a");
  EXPECT_EQ(editor.LineText(1), "from t");
  EXPECT_EQ(editor.LineText(2), "where b = 1");
  // Without a selection the caret's line, and the caret moves down.
  editor.SetCaretXY({4, 1});
  form->ToggleComment();
  EXPECT_EQ(editor.LineText(0), "--select a");
  EXPECT_EQ(editor.CaretXY().Line, 2);

  // F7 does nothing while only the editor is shown.
  editor.setFocus();
  EXPECT_FALSE(form->BothPanesShown());
  EXPECT_FALSE(form->SwitchFocusAction()->isEnabled());
  form->SwitchFocus();
  // The platform may give the focus to no widget at all, so having none is accepted; what must not
  // happen is the focus going to another control.
  EXPECT_TRUE(editor.hasFocus() || QApplication::focusWidget() == nullptr);
  form->ShowSQLAndMore(1);
  EXPECT_TRUE(form->BothPanesShown());
  EXPECT_TRUE(form->SwitchFocusAction()->isEnabled());
}

// The editor's search through its keys: Ctrl+F takes the word at the caret into the box, Enter
// searches on, Wrap Search goes round the script either way, Esc clears the box, and Alt+C
// switches match case from within the editor.
TEST_F(ScriptRunnerTest, EditorSearchKeysAndWrapSearch) {
  auto form = MakeForm();
  form->Load(&FSchema, "select a\nfrom t\nselect b\n");
  TSynEdit& editor = form->Editor();

  editor.SetCaretXY({2, 2});
  QTest::keyClick(&editor, Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(form->SearchBox()->text().toStdString(), "from");

  // One row for each direction with and without wrapping. The caret is placed so that the text
  // lies on the far side of it, which means that only wrapping can find it.
  struct TCase {
    const char* Name;
    bool Wrap;
    bool Backwards;
    TBufferCoord Caret;
    const char* Text;
    int WantLine; // 0: not found, the caret stays
  };
  const TCase cases[] = {
      {"forward, no wrap, nothing after the caret", false, false, {1, 3}, "from", 0},
      {"forward, wrap finds the hit above", true, false, {1, 3}, "from", 2},
      {"backwards, no wrap, nothing before the caret", false, true, {1, 1}, "select b", 0},
      {"backwards, wrap finds the last line's hit", true, true, {1, 1}, "select b", 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    form->WrapSearch = c.Wrap;
    form->SearchBox()->setText(c.Text);
    editor.SetCaretXY(c.Caret);
    form->SearchEditor(c.Backwards);
    if (c.WantLine == 0) {
      EXPECT_TRUE(form->EditorNotFound());
      // The failed search must leave the caret at both the line and the column it had.
      EXPECT_EQ(editor.CaretXY(), c.Caret);
    } else {
      EXPECT_FALSE(form->EditorNotFound());
      EXPECT_EQ(editor.CaretXY().Line, c.WantLine);
    }
  }

  // Enter in the box searches forward and is not typed into it.
  form->WrapSearch = false;
  form->SearchBox()->setText("select");
  editor.SetCaretXY({1, 1});
  QTest::keyClick(form->SearchBox(), Qt::Key_Return);
  EXPECT_EQ(editor.CaretXY().Line, 3);
  EXPECT_EQ(form->SearchBox()->text().toStdString(), "select");
  // F3 in the editor repeats the search; Shift+F3 goes back.
  editor.SetCaretXY({1, 1});
  QTest::keyClick(&editor, Qt::Key_F3);
  EXPECT_EQ(editor.CaretXY().Line, 3);
  QTest::keyClick(&editor, Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(editor.CaretXY().Line, 1);
  // Esc clears the box.
  QTest::keyClick(form->SearchBox(), Qt::Key_Escape);
  EXPECT_TRUE(form->SearchBox()->text().isEmpty());

  // Alt+C in the editor switches match case, and the search follows it at once.
  EXPECT_FALSE(form->CaseSensitive);
  QTest::keyClick(&editor, Qt::Key_C, Qt::AltModifier);
  EXPECT_TRUE(form->CaseSensitive);
  form->SearchBox()->setText("SELECT");
  editor.SetCaretXY({1, 2});
  form->SearchEditor(false);
  EXPECT_TRUE(form->EditorNotFound()) << "a match-case search does not find lower-case text";
  QTest::keyClick(&editor, Qt::Key_C, Qt::AltModifier);
  EXPECT_FALSE(form->CaseSensitive);
  form->SearchEditor(false);
  EXPECT_FALSE(form->EditorNotFound());
  EXPECT_EQ(editor.CaretXY().Line, 3);
}

// Ctrl+H opens the editor's search-and-replace dialog in the editor's parent, once per editor;
// Find without prompting replaces the next match, F3 then replaces the one after it, and the
// dialog comes back with its texts.
TEST_F(ScriptRunnerTest, CtrlHReplacesInTheEditorAndF3RepeatsTheReplacement) {
  auto form = MakeForm();
  form->Load(&FSchema, "select a\nfrom t\nselect b\n");
  TSynEdit& editor = form->Editor();
  editor.SetCaretXY({1, 1});
  QTest::keyClick(&editor, Qt::Key_H, Qt::ControlModifier);
  // Looked up among the form's children, where the dialog ends up because its parent is the
  // editor's parent.
  auto* dialog = form->findChild<TfReplaceDlg*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->parentWidget(), editor.parentWidget());
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->PromptBox()->isChecked()) << "prompting is on by default";
  dialog->FindBox()->setEditText("select");
  dialog->ReplaceBox()->setEditText("SELECT");
  // With prompting off the replacement is made at once, without a question the test would have to
  // answer.
  dialog->PromptBox()->setChecked(false);
  dialog->ButtonByName("bFind")->click();
  EXPECT_EQ(editor.LineText(0), "SELECT a");
  EXPECT_EQ(editor.LineText(2), "select b") << "only the next match";
  EXPECT_FALSE(dialog->isVisible());
  // The key goes to the editor while the dialog is hidden, so the texts and options of the last
  // replacement must have been kept.
  QTest::keyClick(&editor, Qt::Key_F3);
  EXPECT_EQ(editor.LineText(2), "SELECT b") << "F3 repeats the replacement on the next match";
  // Ctrl+R leads to the same dialog as Ctrl+H. It is shown again and not made a second time, which
  // is why the earlier pointer can still be used.
  QTest::keyClick(&editor, Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(form->findChildren<TfReplaceDlg*>().size(), 1u) << "one dialog per editor";
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_GE(dialog->ReplaceBox()->findText("SELECT"), 0);
}

TEST_F(ScriptRunnerTest, PagedFilesRefuseWordWrapAndVeryLargeCopies) {
  const fs::path file = FFolder / "big.sql";
  {
    std::ofstream out(file, std::ios::binary);
    // Two more lines than the copy limit of 700,000,000 / 256 = 2,734,375. At two bytes a line the
    // file is just about 5.5 MB, so it is the number of lines that causes the refusal.
    for (int i = 0; i < 2734377; ++i)
      out << "x\n";
  }
  auto form = MakeForm();
  form->LoadFromFile(&FSchema, file.string());
  // The file is paged in the background. The line count and the selections below make sense once
  // all its pages are known.
  ASSERT_TRUE(PumpUntil([&] { return form->Runner().PagesLoaded; }));
  EXPECT_EQ(form->Editor().LineCount(), 2734377);
  form->ToggleWordWrap();
  EXPECT_EQ(FServices.Toasts.back(), "Word wrap is not supported for virtual files");
  EXPECT_FALSE(form->WordWrap());
  form->Editor().SetSelection({1, 1}, {1, 2734377});
  EXPECT_FALSE(form->PrepExporter(1));
  EXPECT_EQ(FServices.Toasts.back(), "Very large amount of text to copy. Try export");
  // 700,000,000 / 256 lines are still copied.
  form->Editor().SetSelection({1, 3}, {1, 2734377});
  EXPECT_TRUE(form->PrepExporter(1));
}

// Word wrap on a loaded paged file: the pages are loaded again once the wrap has changed, so
// whoever waits for them (a completion step, the status line) goes on.
TEST_F(ScriptRunnerTest, WordWrapOnALoadedFileLeavesItsPagesLoaded) {
  const fs::path file = FFolder / "small.sql";
  // The stream is a temporary that is closed at the end of this statement, so the file is complete
  // before the form opens it.
  std::ofstream(file, std::ios::binary) << "select " << std::string(300, 'a') << ";\nselect 2;\n";
  auto form = MakeForm();
  form->LoadFromFile(&FSchema, file.string());
  ASSERT_TRUE(PumpUntil([&] { return form->Runner().PagesLoaded; }));
  // A line store that lets the editor wrap.
  ASSERT_NE(form->Runner().Store(), nullptr);
  // A paged file normally refuses word wrap, as the toast in the test above shows; this setting of
  // the store lifts that, so the toggle takes its full path.
  form->Runner().Store()->ApplyPerformanceDefaults = false;
  form->ToggleWordWrap();
  EXPECT_TRUE(form->WordWrap());
  // Checked straight after the toggle, without pumping: the pages must be loaded again by the time
  // it returns, or whoever waits for PagesLoaded would go on waiting.
  EXPECT_TRUE(form->Runner().PagesLoaded);
  EXPECT_FALSE(form->Runner().LoadingPages()) << "\"Calculating Pages\" stays on";
}

TEST_F(ScriptRunnerTest, WordWrapWrapsAScriptInMemoryAndTheEntryKeepsIt) {
  // Declared before the forms, so it outlives both of them; it carries the setting from the first
  // to the second.
  TProjectListItem item;
  const std::string script = "select " + std::string(400, 'a') + " from t;\nselect 1;\n";
  auto form = MakeForm(&item);
  form->Load(&FSchema, script);
  test::ProcessEventsNow();
  // Without wrapping a line is one row. Wrapping adds rows but no lines, so comparing the two
  // counts shows whether it is on.
  EXPECT_EQ(form->Editor().RowCount(), form->Editor().LineCount());
  form->ToggleWordWrap();
  EXPECT_TRUE(form->WordWrap());
  EXPECT_TRUE(FServices.Toasts.empty());
  EXPECT_GT(form->Editor().RowCount(), form->Editor().LineCount()) << "the long line takes several rows";
  // The settings are written to the entry when the form agrees to close, not at the moment they
  // are toggled.
  ASSERT_TRUE(form->CloseQuery());
  EXPECT_TRUE(item.Script_WW());
  // The next load wraps at once; switching it off gives one row per line.
  auto again = MakeForm(&item);
  again->Load(&FSchema, script);
  test::ProcessEventsNow();
  EXPECT_TRUE(again->WordWrap());
  EXPECT_GT(again->Editor().RowCount(), again->Editor().LineCount());
  again->ToggleWordWrap();
  EXPECT_EQ(again->Editor().RowCount(), again->Editor().LineCount());
}

TEST_F(ScriptRunnerTest, ACloseDuringABackgroundSaveWaitsClosesAndItsRunDoesNotStart) {
  const fs::path file = FFolder / "s.sql";
  std::ofstream(file) << "select 1;\n";
  TProjectListItem item;
  auto form = MakeForm(&item);
  int closed = 0;
  // A close that had to wait is finished by the form itself, which calls this when the tab may go.
  form->OnCloseNow = [&] { ++closed; };
  form->LoadFromFile(&FSchema, file.string());
  ASSERT_TRUE(PumpUntil([&] { return form->Runner().PagesLoaded; }));
  // The save is asked to run the script afterwards. The close requested below has to cancel that
  // run but not the save.
  form->Runner().QueueVirtualScriptSave((FFolder / "copy.sql").string(), nullptr, false, /*RunAfterSave=*/true);
  // Nothing is pumped between queueing the save and these checks, so the form cannot have handled
  // the end of the save yet.
  EXPECT_TRUE(form->ThreadRunning()) << "a save at work: the script tab asks before it closes";
  EXPECT_FALSE(form->CloseQuery()) << "refused while the save runs";
  EXPECT_TRUE(form->ClosePending());
  form->UpdateStatusLine();
  EXPECT_EQ(form->StatusLabel()->text(), "Saving script...");
  // The form was asked to close once and refused; with the save finished it closes without being
  // asked again.
  ASSERT_TRUE(PumpUntil([&] { return closed == 1; }));
  EXPECT_TRUE(FService.Runs.empty()) << "the run that was to follow the save does not start";
  // The close waited for the save, so the copy is complete and not cut short.
  EXPECT_EQ(ReadAll(FFolder / "copy.sql"), "select 1;\n");
}

// The form's keys while the result list has the focus: Ctrl+A selects every row, F3 and
// Shift+F3 search the messages, Ctrl+F goes to the results' box, F4 applies "Only Errors" as
// its button stands, Alt+L toggles Auto Locate; F7 goes back to the editor.
TEST_F(ScriptRunnerTest, TheResultListsKeys) {
  auto form = MakeForm();
  form->Load(&FSchema, "select 1;\nselect 2;\n");
  TStdDataDisplay& run = form->Runner();
  run.BeginProcessedScriptExecution(nullptr);
  run.AddProcessedScriptMessage("first note", false, 1);
  run.AddProcessedScriptMessage("bad column", true, 2);
  run.AddProcessedScriptMessage("second note", false, 2);
  run.EndProcessedScriptExecution();
  TRowList& list = form->ResultView();
  // The three messages and the completion record.
  ASSERT_TRUE(PumpUntil([&] { return list.RowCount() == 4; }));
  list.setFocus();
  Pump(*form);

  QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(list.SelectedRows().size(), 4u);
  // "note" is in rows 0 and 2. From row 0 the search skips the error between them, and the way
  // back returns to row 0.
  form->ResultSearchBox()->setText("note");
  list.SetFocusedIndex(0);
  QTest::keyClick(&list, Qt::Key_F3);
  EXPECT_EQ(list.FocusedIndex(), 2) << "the next message holding the text";
  QTest::keyClick(&list, Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(list.FocusedIndex(), 0);
  // As with Delete, the key applies the state the button has; it does not toggle the button
  // itself.
  form->OnlyErrorsButton()->setChecked(true);
  QTest::keyClick(&list, Qt::Key_F4);
  EXPECT_EQ(list.RowCount(), 2) << "the error and the completion record";
  // The starting value is read and not assumed, so the test holds whichever way Auto Locate
  // starts.
  const bool locate = form->AutoLocate;
  QTest::keyClick(&list, Qt::Key_L, Qt::AltModifier);
  EXPECT_NE(form->AutoLocate, locate);
  QTest::keyClick(&list, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(form->ResultSearchBox()->hasFocus());
  list.setFocus();
  QTest::keyClick(&list, Qt::Key_F7);
  EXPECT_TRUE(form->Editor().hasFocus());
}

TEST_F(ScriptRunnerTest, TabIndentsTheSelectedLinesAndASaveClearsTheChangeMarks) {
  TPreferences prefs;
  // With tabs switched off an indent is made of TabStops spaces, here three.
  prefs.EditorSettings()->TabStops = 3;
  prefs.EditorSettings()->SQLDisplayTabs = false;
  auto form = MakeForm();
  form->FormInit(nullptr, nullptr, &prefs);
  form->Load(&FSchema, "select a\nfrom t\nwhere b = 1\n");
  TSynEdit& editor = form->Editor();
  EXPECT_TRUE(editor.ChangedLines().empty()) << "a loaded script has no marks";
  editor.SetCaretXY({1, 2});
  QTest::keyClick(&editor, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(&editor, Qt::Key_End, Qt::ShiftModifier);
  QTest::keyClick(&editor, Qt::Key_Tab);
  // Text joins the lines with CR LF, although the script was loaded with plain line feeds.
  EXPECT_EQ(editor.Text(), "select a\r\n   from t\r\n   where b = 1\r\n") << "spaces, TabStops of them";
  // Marks count lines from 0, so 1 and 2 are the second and third line.
  EXPECT_EQ(editor.ChangedLines(), (std::vector<int64_t>{1, 2}));
  EXPECT_TRUE(editor.Modified());
  FServices.SaveAnswer = (FFolder / "indented.sql").string();
  form->SaveScript(std::string());
  EXPECT_NE(ReadAll(FFolder / "indented.sql").find("   where b = 1"), std::string::npos);
  EXPECT_FALSE(editor.Modified());
  EXPECT_TRUE(editor.ChangedLines().empty()) << "the save clears the marks";
  // The selection is still in place after the save, so the unindent changes the same two lines and
  // marks them afresh.
  QTest::keyClick(&editor, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(editor.ChangedLines(), (std::vector<int64_t>{1, 2}));
  form->Load(&FSchema, "select 1;\n");
  EXPECT_TRUE(editor.ChangedLines().empty()) << "loading again clears them too";
}

// Saved to .rtf, the selection is what is exported; with nothing selected the whole script.
TEST_F(ScriptRunnerTest, AnRtfSaveExportsTheSelectionOrTheWholeScript) {
  auto form = MakeForm();
  TPreferences prefs;
  form->FormInit(nullptr, nullptr, &prefs);
  form->Load(&FSchema, "select alpha\nfrom beta\nwhere gamma = 1\n");
  TSynEdit& editor = form->Editor();
  // The name the dialog answers with ends in .rtf, and this makes the save an export instead of
  // plain text.
  FServices.SaveAnswer = (FFolder / "whole.rtf").string();
  form->SaveScript(std::string());
  const std::string whole = ReadAll(FFolder / "whole.rtf");
  // An rfind from position 0 that returns 0 means that the text starts with this.
  EXPECT_EQ(whole.rfind("{\\rtf", 0), 0u) << whole;
  for (const char* word : {"alpha", "beta", "gamma"})
    EXPECT_NE(whole.find(word), std::string::npos) << word;
  editor.SetCaretXY({1, 2});
  QTest::keyClick(&editor, Qt::Key_End, Qt::ShiftModifier);
  ASSERT_TRUE(editor.SelAvail());
  FServices.SaveAnswer = (FFolder / "part.rtf").string();
  form->SaveScript(std::string());
  const std::string part = ReadAll(FFolder / "part.rtf");
  EXPECT_NE(part.find("beta"), std::string::npos) << part;
  EXPECT_EQ(part.find("alpha"), std::string::npos) << part;
  EXPECT_EQ(part.find("gamma"), std::string::npos) << part;
}

TEST_F(ScriptRunnerTest, BlockIndentOfADeferredDataScriptGoesThroughTheEditingGate) {
  const fs::path file = FFolder / "data.sql";
  std::ofstream(file, std::ios::binary) << "insert into t values (1);\ninsert into t values (2);\n";
  TProjectListItem item;
  // A script file of a data compare entry opens with editing deferred: the editor is read-only
  // until something asks to edit, as the two checks after loading confirm.
  item.ProjectType = TProjectType::ptDataCompare;
  TPreferences prefs;
  prefs.EditorSettings()->TabStops = 2;
  prefs.EditorSettings()->SQLDisplayTabs = true;
  auto form = MakeForm(&item);
  form->FormInit(&item, nullptr, &prefs);
  form->LoadFromFile(&FSchema, file.string());
  ASSERT_TRUE(PumpUntil([&] { return form->Runner().PagesLoaded; }));
  TSynEdit& editor = form->Editor();
  ASSERT_TRUE(form->Runner().DeferredEditing());
  ASSERT_TRUE(editor.ReadOnly());
  editor.SetSelection({1, 1}, {5, 2});
  QTest::keyClick(&editor, Qt::Key_Tab);
  // The Tab key is not lost on the read-only editor: it first ends the deferral and then indents,
  // in one step.
  EXPECT_FALSE(form->Runner().DeferredEditing()) << "the indent asked for editing first";
  // The preference keeps tab characters in scripts.
  EXPECT_EQ(editor.LineText(0), "\tinsert into t values (1);");
  EXPECT_EQ(editor.LineText(1), "\tinsert into t values (2);");
  EXPECT_EQ(editor.ChangedLines(), (std::vector<int64_t>{0, 1}));
}

// The runner's colours: the result list in the project grid's background, the run's progress in
// its green, and the bracket highlight switched off while a script runs.
TEST_F(ScriptRunnerTest, TheColoursOfTheListAndTheProgressAndNoBracketHighlightWhileRunning) {
  SetColorList(MakeStartColorList(FFolder.string()));
  auto form = MakeForm();
  form->SetAllColors();
  EXPECT_EQ(form->ResultView().palette().color(QPalette::Base),
            ToQColor(ColorList()->PaintBGColor("ProjectGrid.Normal")));
  bool green = false;
  // The form may hold several progress bars; it is enough that one of them has the run's green in
  // its style sheet.
  for (QProgressBar* bar : form->findChildren<QProgressBar*>())
    green = green || bar->styleSheet().contains("rgb(124,252,0)");
  EXPECT_TRUE(green) << "the run's progress bar";
  EXPECT_TRUE(form->Editor().BracketHighlight);
  // The change of state is announced directly, without a script, and has to work in both
  // directions: the highlight returns when the run ends.
  form->RunningChanged(true);
  EXPECT_FALSE(form->Editor().BracketHighlight) << "off while the script runs";
  form->RunningChanged(false);
  EXPECT_TRUE(form->Editor().BracketHighlight);
  // The form is destroyed while its colour list still exists; the global list is cleared after
  // that.
  form.reset();
  SetColorList(nullptr);
}

// Changes some settings and leaves others alone, so the test shows both that changes are stored
// and that the rest is not switched on with them.
TEST_F(ScriptRunnerTest, TheEditorSettingsAreStoredWithTheEntry) {
  TProjectListItem item;
  auto form = MakeForm(&item);
  form->Load(&FSchema, "select 1;\n");
  EXPECT_EQ(form->Editor().FontSize(), 9) << "the default size";
  form->IncreaseTextSize();
  form->IncreaseTextSize();
  form->ToggleSpecialChars();
  form->CaseSensitive = true;
  form->RegEx = true;
  ASSERT_TRUE(form->CloseQuery());
  // Two steps up from the default: 9 + 2 = 11.
  EXPECT_EQ(item.ScriptFontSize(), 11);
  EXPECT_TRUE(item.Script_ShowSpecial());
  EXPECT_TRUE(item.Script_CaseSens());
  EXPECT_FALSE(item.Script_Whole());
  EXPECT_FALSE(item.Script_WrapS());
  EXPECT_TRUE(item.Script_RegEx());
  EXPECT_FALSE(item.Script_WW());
  // The next load takes them back.
  auto again = MakeForm(&item);
  again->Load(&FSchema, "select 1;\n");
  EXPECT_EQ(again->Editor().FontSize(), 11);
  EXPECT_TRUE(again->ShowSpecial());
  EXPECT_TRUE(again->CaseSensitive);
  EXPECT_TRUE(again->RegEx);
}

TEST_F(ScriptRunnerTest, ShowSpecialCharsDrawsWhiteSpaceAndLineEndsAndHidesThemAgain) {
  auto form = MakeForm();
  // A tab, single and double spaces and line ends are all in the text, so there is something to
  // mark.
  form->Load(&FSchema, "select\t a ,  b\nfrom t\n");
  // Without the focus no caret blinks between the pictures.
  form->SearchBox()->setFocus();
  form->Editor().clearFocus();
  test::ProcessEventsNow();
  // The pictures are compared pixel by pixel, so anything that changes by itself between two
  // grabs, such as a blinking caret, would break the last check.
  const QImage plain = form->Editor().viewport()->grab().toImage();
  form->ToggleSpecialChars();
  EXPECT_TRUE(form->ShowSpecial());
  const QImage special = form->Editor().viewport()->grab().toImage();
  EXPECT_NE(plain, special) << "the marks are drawn";
  form->ToggleSpecialChars();
  EXPECT_EQ(plain, form->Editor().viewport()->grab().toImage()) << "and gone again";
}

// Both formats must go to the clipboard in the one call, so a program that cannot read rich text
// still finds the plain script.
TEST_F(ScriptRunnerTest, CopyAsRtfPutsRichTextAndPlainTextOnTheClipboard) {
  auto form = MakeForm();
  form->Load(&FSchema, "select 'a' from t;\n");
  form->Editor().SelectAll();
  form->CopyAsRtf();
  // Both checks look at the beginning alone, so what follows the header, or the line end after the
  // statement, does not matter.
  EXPECT_EQ(FServices.ClipRtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_EQ(FServices.ClipPlain.rfind("select 'a' from t;", 0), 0u);
}

} // namespace
} // namespace orv::ui
