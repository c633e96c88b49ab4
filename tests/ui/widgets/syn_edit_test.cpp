#include "ui/widgets/syn_edit.h"

#include "core/main_thread_queue.h"
#include "ui/dialogs/find_replace_dlg.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/support/ui_test_support.h"

#include <QtGui/QClipboard>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <fstream>

namespace orv::ui {
namespace {

constexpr const char* kScript = "SELECT a, b\r\nFROM t\r\nWHERE a = 'x'";

struct TEditorFixture {
  TSynEdit Editor;
  explicit TEditorFixture(const std::string& Text = kScript) {
    Editor.resize(500, 300);
    Editor.SetText(Text);
  }
  std::string Lines() {
    std::string out;
    for (int64_t i = 0; i < Editor.LineCount(); ++i)
      out += (i ? "|" : "") + Editor.LineText(i);
    return out;
  }
  void Keys(const QString& Text) { QTest::keyClicks(&Editor, Text); }
  void Key(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) { QTest::keyClick(&Editor, K, M); }
  QImage Shot() {
    Editor.show();
    test::ProcessEventsNow();
    return Editor.viewport()->grab().toImage();
  }
};

// Whether Row (viewport pixels) holds a pixel of colour C anywhere right of X.
bool RowHas(const QImage& Image, int Y, QColor C, int X = 0) {
  for (int x = X; x < Image.width(); ++x)
    if (Image.pixelColor(x, Y) == C)
      return true;
  return false;
}

TEST(SynEditTest, TypingMovingAndSelectingEditTheLines) {
  const struct {
    const char* Name;
    std::function<void(TEditorFixture&)> Do;
    std::string Lines;
    TBufferCoord Caret;
  } cases[] = {
      {"type at the start", [](TEditorFixture& f) { f.Keys("x "); }, "x SELECT a, b|FROM t|WHERE a = 'x'", {3, 1}},
      {"end, return keeps no indent",
       [](TEditorFixture& f) { f.Key(Qt::Key_End); f.Key(Qt::Key_Return); f.Keys("c"); },
       "SELECT a, b|c|FROM t|WHERE a = 'x'", {2, 2}},
      {"shift+ctrl+right selects a word, typing replaces it",
       [](TEditorFixture& f) { f.Key(Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier); f.Keys("Z"); },
       "Za, b|FROM t|WHERE a = 'x'", {2, 1}},
      {"backspace at a line start joins the lines",
       [](TEditorFixture& f) { f.Key(Qt::Key_Down); f.Key(Qt::Key_Home); f.Key(Qt::Key_Backspace); },
       "SELECT a, bFROM t|WHERE a = 'x'", {12, 1}},
      {"delete at a line end joins the lines",
       [](TEditorFixture& f) { f.Key(Qt::Key_End); f.Key(Qt::Key_Delete); },
       "SELECT a, bFROM t|WHERE a = 'x'", {12, 1}},
      {"down keeps the column, clamped to a short line",
       [](TEditorFixture& f) { f.Key(Qt::Key_End); f.Key(Qt::Key_Down); f.Keys("!"); },
       "SELECT a, b|FROM t!|WHERE a = 'x'", {8, 2}},
      {"ctrl+end, shift+up, delete removes across lines",
       [](TEditorFixture& f) { f.Key(Qt::Key_End, Qt::ControlModifier); f.Key(Qt::Key_Up, Qt::ShiftModifier); f.Key(Qt::Key_Delete); },
       "SELECT a, b|FROM t", {7, 2}},
      {"select all and type", [](TEditorFixture& f) { f.Key(Qt::Key_A, Qt::ControlModifier); f.Keys("q"); }, "q", {2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TEditorFixture f;
    c.Do(f);
    EXPECT_EQ(f.Lines(), c.Lines);
    EXPECT_EQ(f.Editor.CaretXY(), c.Caret);
    EXPECT_TRUE(f.Editor.Modified());
  }
}

TEST(SynEditTest, ReturnKeepsTheIndentation) {
  TEditorFixture f("  a");
  f.Key(Qt::Key_End);
  f.Key(Qt::Key_Return);
  f.Keys("b");
  EXPECT_EQ(f.Lines(), "  a|  b");
}

TEST(SynEditTest, UndoTakesBackATypedRunThenEachEditAndRedoRepeats) {
  TEditorFixture f;
  f.Keys("abc");
  f.Key(Qt::Key_Return);
  f.Keys("d");
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(f.Lines(), "abc|SELECT a, b|FROM t|WHERE a = 'x'");
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(f.Lines(), "abcSELECT a, b|FROM t|WHERE a = 'x'");
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(f.Lines(), "SELECT a, b|FROM t|WHERE a = 'x'");
  EXPECT_FALSE(f.Editor.Modified()) << "back at the loaded text";
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{1, 1}));
  f.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  f.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(f.Lines(), "abc|SELECT a, b|FROM t|WHERE a = 'x'");
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{1, 2}));
  f.Keys("e");
  EXPECT_FALSE(f.Editor.CanRedo()) << "a new edit drops what could be redone";
}

TEST(SynEditTest, ReadOnlyRefusesEveryEditButMovesAndCopies) {
  TEditorFixture f;
  f.Editor.SetReadOnly(true);
  f.Keys("x");
  f.Key(Qt::Key_Delete);
  f.Key(Qt::Key_Return);
  f.Key(Qt::Key_Slash, Qt::ControlModifier);
  QGuiApplication::clipboard()->setText("pasted");
  f.Key(Qt::Key_V, Qt::ControlModifier);
  f.Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(f.Lines(), "SELECT a, b|FROM t|WHERE a = 'x'");
  EXPECT_FALSE(f.Editor.Modified());
  f.Key(Qt::Key_Right, Qt::ShiftModifier);
  f.Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "S");
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{2, 1}));
}

TEST(SynEditTest, ClipboardCutCopyAndPaste) {
  TEditorFixture f;
  f.Key(Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
  f.Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "SELECT ");
  f.Key(Qt::Key_End, Qt::ControlModifier);
  f.Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f.Lines(), "a, b|FROM t|WHERE a = 'x'SELECT ");
  QGuiApplication::clipboard()->setText("1\n2");
  f.Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f.Lines(), "a, b|FROM t|WHERE a = 'x'SELECT 1|2");
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{2, 4}));
}

TEST(SynEditTest, TabWidthSetsTheDisplayColumns) {
  TEditorFixture f("\ta\tb");
  const struct {
    int Width;
    int ColumnOfB;
  } cases[] = {{8, 16}, {4, 8}, {2, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Width);
    f.Editor.SetTabWidth(c.Width);
    EXPECT_EQ(f.Editor.DisplayColumn(f.Editor.LineQText(0), 4), c.ColumnOfB);
    EXPECT_EQ(f.Editor.CharRect({4, 1}).left(),
              f.Editor.GutterWidth() + 3 + c.ColumnOfB * f.Editor.CharWidth());
  }
  // A click half-way into a tab goes to the nearer side of it.
  f.Editor.SetTabWidth(8);
  const int x0 = f.Editor.GutterWidth() + 3;
  EXPECT_EQ(f.Editor.PixelToBuffer({x0 + 2 * f.Editor.CharWidth(), 1}), (TBufferCoord{1, 1}));
  EXPECT_EQ(f.Editor.PixelToBuffer({x0 + 6 * f.Editor.CharWidth(), 1}), (TBufferCoord{2, 1}));
}

TEST(SynEditTest, ZoomStepsTheFontWithinItsLimits) {
  TEditorFixture f;
  std::vector<int> told;
  QObject::connect(&f.Editor, &TSynEdit::ZoomChanged, [&](int Size) { told.push_back(Size); });
  const int start = f.Editor.FontSize();
  const int height = f.Editor.LineHeight();
  f.Editor.ZoomIn();
  f.Editor.ZoomIn();
  EXPECT_EQ(f.Editor.FontSize(), start + 2);
  EXPECT_GT(f.Editor.LineHeight(), height);
  f.Editor.SetFontSize(1);
  EXPECT_EQ(f.Editor.FontSize(), TSynEdit::kMinFontSize);
  f.Editor.ZoomOut();
  EXPECT_EQ(f.Editor.FontSize(), TSynEdit::kMinFontSize);
  f.Editor.SetFontSize(500);
  EXPECT_EQ(f.Editor.FontSize(), TSynEdit::kMaxFontSize);
  f.Key(Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(f.Editor.FontSize(), start);
  EXPECT_EQ(told, (std::vector<int>{start + 1, start + 2, TSynEdit::kMinFontSize, TSynEdit::kMaxFontSize, start}));
}

TEST(SynEditTest, TopLineSignalAndSetterKeepTwoViewsTogether) {
  std::vector<std::string> lines;
  for (int i = 0; i < 500; ++i)
    lines.push_back("line " + std::to_string(i));
  TSynEdit left;
  TSynEdit right;
  for (TSynEdit* e : {&left, &right}) {
    e->resize(400, 200);
    e->SetLines(lines);
  }
  QObject::connect(&left, &TSynEdit::TopLineChanged, &right, [&](qint64 Top) { right.SetTopLine(Top); });
  QObject::connect(&right, &TSynEdit::TopLineChanged, &left, [&](qint64 Top) { left.SetTopLine(Top); });
  left.show();
  right.show();
  test::ProcessEventsNow();

  // A wheel notch turns the system's number of lines.
  QWheelEvent wheel(QPointF(50, 50), left.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(left.viewport(), &wheel);
  EXPECT_EQ(left.TopLine(), QApplication::wheelScrollLines());
  EXPECT_EQ(right.TopLine(), left.TopLine());

  right.verticalScrollBar()->setValue(100);
  EXPECT_EQ(right.TopLine(), 100);
  EXPECT_EQ(left.TopLine(), 100);
  left.SetTopLine(100000);
  EXPECT_EQ(left.TopLine(), 499);
  EXPECT_EQ(right.TopLine(), 499);
  left.SetTopLine(-5);
  EXPECT_EQ(right.TopLine(), 0);
  // The caret drags the top line along.
  right.setFocus();
  right.SetCaretXY({1, 300});
  EXPECT_GT(left.TopLine(), 250);
}

TEST(SynEditTest, PaintsOnlyVisibleLinesWithTheirColoursNumbersAndMarks) {
  std::vector<std::string> lines(1000, "SELECT 1");
  TEditorFixture f;
  f.Editor.SetLines(lines);
  f.Editor.SetTopLine(10);
  std::set<int64_t> asked;
  std::set<int64_t> marked;
  f.Editor.OnGutterText = [&](int64_t Line) {
    asked.insert(Line);
    return Line == 11 ? QString() : QString::number(Line + 1);
  };
  f.Editor.OnGutterPaint = [&](QPainter& P, const QRect& R, int64_t Line) {
    marked.insert(Line);
    if (Line == 12)
      P.fillRect(QRect(R.left(), R.top(), 4, R.height()), QColor(0, 0, 255));
  };
  f.Editor.OnSpecialLineColors = [](int64_t Line, QColor&, QColor& Back) {
    if (Line != 13)
      return false;
    Back = QColor(0, 255, 0);
    return true;
  };
  f.Editor.Highlighter()->KeyAttri()->SetForeground(QColor(255, 0, 0));
  const QImage shot = f.Shot();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(*asked.begin(), 10);
  EXPECT_LE(*asked.rbegin(), 10 + f.Editor.LinesInWindow()) << "only the lines on the screen are painted";
  EXPECT_EQ(asked, marked);
  const int h = f.Editor.LineHeight();
  const auto mid = [&](int64_t Line) { return int((Line - 10) * h + h / 2); };
  EXPECT_TRUE(RowHas(shot, mid(13), QColor(0, 255, 0), f.Editor.GutterWidth()));
  EXPECT_FALSE(RowHas(shot, mid(14), QColor(0, 255, 0)));
  EXPECT_EQ(shot.pixelColor(1, mid(12)), QColor(0, 0, 255));
  EXPECT_NE(shot.pixelColor(1, mid(14)), QColor(0, 0, 255));
  EXPECT_TRUE(RowHas(shot, mid(14), QColor(255, 0, 0), f.Editor.GutterWidth())) << "SELECT in the key colour";
}

TEST(SynEditTest, GutterDigitsAreFixed) {
  TEditorFixture f;
  const int six = f.Editor.GutterWidth();
  f.Editor.SetLines(std::vector<std::string>(200000, "x"));
  EXPECT_EQ(f.Editor.GutterWidth(), six) << "more lines do not move the text";
  f.Editor.SetGutterDigits(3);
  EXPECT_EQ(f.Editor.GutterWidth(), six - 3 * f.Editor.CharWidth());
  f.Editor.SetGutterVisible(false);
  EXPECT_EQ(f.Editor.GutterWidth(), 0);
}

TEST(SynEditTest, EditorCommandsRunThroughTheView) {
  {
    SCOPED_TRACE("comment toggle on the selected lines, one undo step");
    TEditorFixture f;
    f.Key(Qt::Key_Down, Qt::ShiftModifier);
    f.Key(Qt::Key_End, Qt::ShiftModifier);
    f.Key(Qt::Key_Slash, Qt::ControlModifier);
    EXPECT_EQ(f.Lines(), "-- SELECT a, b|-- FROM t|WHERE a = 'x'");
    EXPECT_FALSE(f.Editor.SelAvail());
    // Again, on the caret line alone: the toggle left no selection.
    EXPECT_TRUE(f.Editor.ExecuteCommand(TEditorCommand::ecToggleComment));
    EXPECT_EQ(f.Lines(), "-- SELECT a, b|FROM t|WHERE a = 'x'");
    f.Editor.Undo();
    EXPECT_EQ(f.Lines(), "-- SELECT a, b|-- FROM t|WHERE a = 'x'");
    f.Editor.Undo();
    EXPECT_EQ(f.Lines(), "SELECT a, b|FROM t|WHERE a = 'x'");
  }
  {
    SCOPED_TRACE("copy and cut the caret line without a selection");
    TEditorFixture f;
    f.Key(Qt::Key_Down);
    f.Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "FROM t\r\n");
    f.Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(f.Lines(), "SELECT a, b|WHERE a = 'x'");
    f.Key(Qt::Key_Down);
    f.Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(f.Lines(), "SELECT a, b|") << "a cut last line leaves an empty last line";
    EXPECT_FALSE(f.Editor.ExecuteCommand(TEditorCommand::ecCopyLine)) << "nothing on an empty last line";
  }
  {
    SCOPED_TRACE("the clean-up paste");
    TEditorFixture f("");
    QGuiApplication::clipboard()->setText("'SELECT 1' + #13#10 + 'GO'");
    EXPECT_TRUE(f.Editor.ExecuteCommand(TEditorCommand::ecCleanUpPaste));
    EXPECT_EQ(f.Lines(), "SELECT 1|GO");
  }
  {
    SCOPED_TRACE("the name at the caret without quotes");
    TEditorFixture f("x [dbo].[My Table] y");
    f.Editor.SetCaretXY({10, 1});
    EXPECT_EQ(f.Editor.CaretSQLName(), "dbo.My Table");
    EXPECT_TRUE(f.Editor.ExecuteCommand(TEditorCommand::ecCopySQLName));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "dbo.My Table");
    f.Editor.Dialect = TSQLDialect::sqlPostgres;
    EXPECT_THROW(f.Editor.CaretSQLName(), EEditorCommands);
  }
  {
    SCOPED_TRACE("lines copied down and moved");
    TEditorFixture f("a\nb\nc");
    f.Key(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.Lines(), "a|a|b|c");
    f.Key(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    f.Key(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.Lines(), "a|b|c|a");
    EXPECT_EQ(f.Editor.CaretXY().Line, 4);
    EXPECT_FALSE(f.Editor.ExecuteCommand(TEditorCommand::ecMoveLineDown));
    f.Editor.Undo();
    EXPECT_EQ(f.Lines(), "a|b|a|c");
  }
}

} // namespace
} // namespace orv::ui
