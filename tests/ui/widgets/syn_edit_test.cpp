/*
 * Drives a TSynEdit with simulated keys, mouse, wheel, clipboard and accessibility calls, then
 * checks its text, caret, selection, signals and painted pixels. Plain editor tests use
 * TEditorFixture, whose Lines() flattens the text into one string to compare. The dialog tests
 * share a main window, an editor and a replace dialog, with a timer pressing the answer buttons
 * where a question is asked. The store tests write a temporary file and, for background loads,
 * pump a main-thread queue until the callback reports. Buffer coordinates count characters and
 * lines from 1, while LineText and TopLine count lines from 0.
 */
#include "ui/widgets/syn_edit.h"

#include "core/main_thread_queue.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/find_replace_dlg.h"
#include "ui/dialogs/std_dlg.h"
#include "ui/dialogs/toast.h"
#include "ui/support/ui_test_support.h"

#include <QtCore/QTimer>
#include <QtGui/QAccessible>
#include <QtGui/QPainter>
#include <QtGui/QClipboard>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>
#include <fstream>
#include <optional>
#include <vector>

#include <unistd.h>

namespace orv::ui {

// GoogleTest finds this by argument-dependent lookup and prints a failed comparison as, say, {3,
// 1} instead of raw bytes. It has to stay outside the unnamed namespace below, where that lookup
// would not see it.
void PrintTo(const TBufferCoord& P, std::ostream* Out) { *Out << "{" << P.Char << ", " << P.Line << "}"; }

namespace {

constexpr const char* kScript = "SELECT a, b\r\nFROM t\r\nWHERE a = 'x'";

// The editor has a fixed size but is not shown at first; key events are sent straight to it. Tests
// that need screen positions or pixels show it themselves or call Shot().
struct TEditorFixture {
  TSynEdit Editor;
  explicit TEditorFixture(const std::string& Text = kScript) {
    Editor.resize(500, 300);
    Editor.SetText(Text);
  }
  // Joins the lines with "|" whatever line break the text uses, so break styles have to be checked
  // through Text(). An empty last line shows as a trailing "|".
  std::string Lines() {
    std::string out;
    for (int64_t i = 0; i < Editor.LineCount(); ++i)
      out += (i ? "|" : "") + Editor.LineText(i);
    return out;
  }
  void Keys(const QString& Text) { QTest::keyClicks(&Editor, Text); }
  void Key(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) { QTest::keyClick(&Editor, K, M); }
  // Shows the editor and lets pending events run before grabbing, so the image reflects the final
  // layout. The image covers the whole viewport, gutter included, which is why callers pass
  // GutterWidth() to look at the text alone.
  QImage Shot() {
    Editor.show();
    test::ProcessEventsNow();
    return Editor.viewport()->grab().toImage();
  }
};

// Whether Row (viewport pixels) holds a pixel of colour C anywhere right of X.
bool RowHas(const QImage& Image, int Y, QColor C, int X = 0) {
  // The comparison is exact, so blended pixels at the edges of smoothed glyphs do not count; one
  // pure pixel in the row is enough.
  for (int x = X; x < Image.width(); ++x)
    if (Image.pixelColor(x, Y) == C)
      return true;
  return false;
}

// Each case starts with a new editor and the caret at {1, 1}. For the clamped column, End goes to
// column 12, Down lands on the six characters of "FROM t" and stops at column 7, and typing "!"
// leaves the caret at {8, 2}.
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
    // The caret is checked besides the text because two edits can give the same lines and differ
    // in where they leave the caret, as joining lines with Backspace or with Delete could.
    EXPECT_EQ(f.Editor.CaretXY(), c.Caret);
    EXPECT_TRUE(f.Editor.Modified());
  }
}

// A screen reader reads the view as editable text: its name, the text, the caret and the
// selection, and can move the caret; a large text is offered by the lines the view shows.
TEST(SynEditTest, AssistiveToolsReadTheTextCaretAndSelection) {
  TEditorFixture f;
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&f.Editor);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->role(), QAccessible::EditableText);
  EXPECT_FALSE(face->text(QAccessible::Name).isEmpty());
  EXPECT_TRUE(face->state().multiLine);
  QAccessibleTextInterface* text = face->textInterface();
  ASSERT_NE(text, nullptr);
  // The end offset -1 reads to the end of the text. Line breaks are given as a single "\n"
  // although the script was loaded with "\r\n", so the count is 11 + 1 + 6 + 1 + 13 = 32.
  EXPECT_EQ(text->text(0, -1), "SELECT a, b\nFROM t\nWHERE a = 'x'");
  EXPECT_EQ(text->characterCount(), 32);
  f.Key(Qt::Key_Down);
  f.Key(Qt::Key_End);
  // Offset 18 is the 12 characters of the first line with its break, plus the 6 of "FROM t".
  EXPECT_EQ(text->cursorPosition(), 18) << "the end of the second line";
  f.Key(Qt::Key_Left, Qt::ShiftModifier);
  ASSERT_EQ(text->selectionCount(), 1);
  int start = -1, end = -1;
  text->selection(0, &start, &end);
  EXPECT_EQ(text->text(start, end), "t");
  text->setCursorPosition(12);
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{1, 2}));

  // The whole text would be about 500,000 characters (50,000 lines of nine characters and a
  // break), so the limit of 10,000 below can only hold when a part of it is offered.
  std::vector<std::string> many(50000, "select 1;");
  many[30000] = "the line shown";
  f.Editor.SetLines(many);
  f.Editor.SetTopLine(30000);
  EXPECT_TRUE(text->text(0, -1).startsWith("the line shown")) << "the view's lines, not all of them";
  EXPECT_LT(text->characterCount(), 10000);
}

// A tool may edit the text too: insert, delete and replace go through the editor's own edits
// (each one undo step, the text marked changed); a read-only editor refuses them.
TEST(SynEditTest, AssistiveToolsEditTheTextThroughTheEditorsUndoableEdits) {
  // Each offset counts in the text as the edits before it left it. After the replace and the
  // insert, "FROM t" starts at 18 and "WHERE" at 25, so the range 28 to 30 covers its last two
  // letters.
  TEditorFixture f;
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&f.Editor);
  ASSERT_NE(face, nullptr);
  QAccessibleEditableTextInterface* edit = face->editableTextInterface();
  ASSERT_NE(edit, nullptr);
  edit->replaceText(7, 8, "id");       // "a" on the first line
  edit->insertText(12 + 1, "-- x\n"); // the start of the second line ("SELECT id, b\n" is 13)
  edit->deleteText(30, 28);            // reversed ends: "WHERE" loses its last "RE"
  EXPECT_EQ(f.Lines(), "SELECT id, b|-- x|FROM t|WHE a = 'x'");
  EXPECT_TRUE(f.Editor.Modified());
  ASSERT_TRUE(f.Editor.CanUndo());
  // Undo runs in reverse order: this one brings back "RE", and the two further down take out the
  // inserted line and then the replaced name.
  f.Editor.Undo();
  EXPECT_EQ(f.Lines(), "SELECT id, b|-- x|FROM t|WHERE a = 'x'");
  f.Editor.Undo();
  f.Editor.Undo();
  EXPECT_EQ(f.Lines(), "SELECT a, b|FROM t|WHERE a = 'x'");
  f.Editor.SetReadOnly(true);
  edit->insertText(0, "nope ");
  EXPECT_EQ(f.Lines(), "SELECT a, b|FROM t|WHERE a = 'x'");
  EXPECT_TRUE(face->state().readOnly);
}

// Return copies the two leading spaces to the new line. After "b" the caret is at display column
// 3, so Tab adds five spaces to reach the stop at 8.
TEST(SynEditTest, ReturnKeepsTheIndentationAndTabTypesToTheNextStop) {
  TEditorFixture f("  a");
  f.Key(Qt::Key_End);
  f.Key(Qt::Key_Return);
  f.Keys("b");
  f.Key(Qt::Key_Tab);
  EXPECT_EQ(f.Lines(), "  a|  b     ") << "spaces up to column 8";
  EXPECT_TRUE(f.Editor.hasFocus() || !f.Editor.isVisible());
  // With this off, Tab puts in a real tab character instead of spaces; the spaces typed before
  // stay as they are.
  f.Editor.TabsToSpaces = false;
  f.Key(Qt::Key_Tab);
  EXPECT_EQ(f.Lines(), "  a|  b     \t");
}

// The clicks are aimed by CharRect, so the editor must be shown and laid out before the first
// position is taken.
TEST(SynEditTest, MouseClicksPlaceTheCaretAndSelect) {
  TEditorFixture f;
  f.Editor.show();
  test::ProcessEventsNow();
  QWidget* port = f.Editor.viewport();
  // Gives a point just inside the left edge of the character at P. A point past the middle of the
  // character would be nearer to the next caret position.
  const auto at = [&](TBufferCoord P) { return f.Editor.CharRect(P).topLeft() + QPoint(1, 2); };
  QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, at({3, 2}));
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{3, 2}));
  EXPECT_FALSE(f.Editor.SelAvail());
  QTest::mouseClick(port, Qt::LeftButton, Qt::ShiftModifier, at({2, 3}));
  // The selection runs from the caret of the plain click, {3, 2}, to the shift-click at {2, 3}:
  // "OM t", the break and "W". SelText gives the break as "\n" although the text was loaded with
  // "\r\n".
  EXPECT_EQ(f.Editor.SelText(), "OM t\nW");
  // Column 9 is the comma right after "a", so a double click just behind a word selects that word.
  QTest::mouseDClick(port, Qt::LeftButton, Qt::NoModifier, at({9, 1}));
  EXPECT_EQ(f.Editor.SelText(), "a");
  // A drag from "FROM" to the end of the line.
  QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, at({1, 2}));
  // Built by hand so that it looks like a real drag: no button changed in this event, but the left
  // one is held down. sendEvent delivers it at once, before the release.
  QMouseEvent move(QEvent::MouseMove, QPointF(at({7, 2})), port->mapToGlobal(QPointF(at({7, 2}))), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(port, &move);
  QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, at({7, 2}));
  EXPECT_EQ(f.Editor.SelText(), "FROM t");
  // Below the last line: the last line.
  QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, QPoint(f.Editor.GutterWidth() + 400, 250));
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{14, 3}));
}

TEST(SynEditStoreTest, AHookedStoreShowsUntilItIsCleared) {
  // The process id in the name keeps test runs that go on at the same time from sharing one file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("orv-editor-hook-" + std::to_string(::getpid()) + ".sql");
  // The temporary stream is closed at the end of this statement, so the file is fully written
  // before the store opens it.
  std::ofstream(path, std::ios::binary) << "a\nb\nc\n";
  TSynEdit editor;
  editor.SetText("own");
  {
    // The store lives in an inner block and so ends before the editor it is hooked to.
    TVirtualSynEditStringList store;
    store.Open(&editor, path);
    // The break after "c" ends the third line and does not start a fourth.
    EXPECT_EQ(editor.LineCount(), 3);
    EXPECT_EQ(editor.LineText(1), "b");
    EXPECT_TRUE(editor.ReadOnly()) << "the store does not allow editing";
    QTest::keyClicks(&editor, "x");
    EXPECT_EQ(store.Strings(0), "a");
    // Clear unhooks the store: the editor goes back to its own lines and also to its own editable
    // state.
    store.Clear();
    EXPECT_EQ(editor.LineText(0), "own") << "back to the view's own lines";
    EXPECT_FALSE(editor.ReadOnly());
  }
  std::filesystem::remove(path);
}

// The typed run "abc", the Return and the typed "d" are three undo steps, so three Ctrl+Z reach
// the loaded text. The two redos bring back "abc" and the break but not "d", which leaves one redo
// open for the last check.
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
  // Modified follows the text's place in the undo history; it is not a flag that stays set after
  // the first edit.
  EXPECT_FALSE(f.Editor.Modified()) << "back at the loaded text";
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{1, 1}));
  f.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  f.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(f.Lines(), "abc|SELECT a, b|FROM t|WHERE a = 'x'");
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{1, 2}));
  // The undone "d" could still be redone here; typing "e" has to discard it, since it belonged to
  // a text that no longer exists.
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
  // The clipboard gets a text first so that the paste has something to insert; with an empty
  // clipboard the unchanged lines would prove nothing.
  QGuiApplication::clipboard()->setText("pasted");
  f.Key(Qt::Key_V, Qt::ControlModifier);
  f.Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(f.Lines(), "SELECT a, b|FROM t|WHERE a = 'x'");
  EXPECT_FALSE(f.Editor.Modified());
  f.Key(Qt::Key_Right, Qt::ShiftModifier);
  f.Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "S");
  // One step from {1, 1} gives {2, 1}, so the refused keys before it did not move the caret
  // either.
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{2, 1}));
}

TEST(SynEditTest, ClipboardCutCopyAndPaste) {
  TEditorFixture f;
  f.Key(Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
  f.Key(Qt::Key_X, Qt::ControlModifier);
  // Selecting by word reaches to the start of the next word, so the space after "SELECT" is cut as
  // well.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "SELECT ");
  f.Key(Qt::Key_End, Qt::ControlModifier);
  f.Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f.Lines(), "a, b|FROM t|WHERE a = 'x'SELECT ");
  QGuiApplication::clipboard()->setText("1\n2");
  f.Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f.Lines(), "a, b|FROM t|WHERE a = 'x'SELECT 1|2");
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{2, 4}));
}

// The line is tab, "a", tab, "b", so "b" is character 4. At width 8 the first tab ends at display
// column 8, "a" fills it, and the second tab runs from 9 to 16; at width 4 the stops are 4 and 8,
// at width 2 they are 2 and 4.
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
    // Display columns count from 0, and the text starts 3 pixels to the right of the gutter.
    EXPECT_EQ(f.Editor.CharRect({4, 1}).left(),
              f.Editor.GutterWidth() + 3 + c.ColumnOfB * f.Editor.CharWidth());
  }
  // A click half-way into a tab goes to the nearer side of it.
  f.Editor.SetTabWidth(8);
  const int x0 = f.Editor.GutterWidth() + 3;
  // The first tab covers eight character widths. Two widths in is nearer to its left side, which
  // is column 1; six widths in is nearer to its right side, column 2.
  EXPECT_EQ(f.Editor.PixelToBuffer({x0 + 2 * f.Editor.CharWidth(), 1}), (TBufferCoord{1, 1}));
  EXPECT_EQ(f.Editor.PixelToBuffer({x0 + 6 * f.Editor.CharWidth(), 1}), (TBufferCoord{2, 1}));
}

TEST(SynEditTest, ZoomStepsTheFontWithinItsLimits) {
  TEditorFixture f;
  // Collects each size the editor reports, so the last check proves both the order of the changes
  // and that nothing else was reported.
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
  // Already at the smallest size, so this changes nothing and must not send a signal either: the
  // list at the end holds the minimum once.
  f.Editor.ZoomOut();
  EXPECT_EQ(f.Editor.FontSize(), TSynEdit::kMinFontSize);
  f.Editor.SetFontSize(500);
  EXPECT_EQ(f.Editor.FontSize(), TSynEdit::kMaxFontSize);
  f.Editor.ZoomReset();
  EXPECT_EQ(f.Editor.FontSize(), start);
  f.Key(Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(f.Editor.FontSize(), start + 1);
  f.Key(Qt::Key_Minus, Qt::ControlModifier);
  // Seven entries: two zoom steps, the two limits, the reset and the two keyboard steps.
  EXPECT_EQ(told, (std::vector<int>{start + 1, start + 2, TSynEdit::kMinFontSize, TSynEdit::kMaxFontSize, start,
                                    start + 1, start}));
}

TEST(SynEditTest, BookmarksToggleJumpAndFollowTheirLines) {
  TEditorFixture f("a\nb\nc\nd");
  f.Editor.SetCaretXY({1, 3});
  f.Key(Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
  // The argument is the bookmark's number and the result its line, counted from 1; the two are
  // both 3 only by the choice of this test. A result of 0 means the bookmark is not set.
  EXPECT_EQ(f.Editor.BookmarkLine(3), 3);
  f.Editor.SetCaretXY({1, 1});
  f.Key(Qt::Key_Return);
  EXPECT_EQ(f.Editor.BookmarkLine(3), 4) << "a line inserted above moves it down";
  f.Editor.SetCaretXY({2, 1});
  f.Key(Qt::Key_3, Qt::ControlModifier);
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{1, 4}));
  EXPECT_EQ(f.Editor.LineText(3), "c");
  f.Key(Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(f.Editor.BookmarkLine(3), 0) << "toggled off on its own line";
  EXPECT_FALSE(f.Editor.GotoBookmark(3));
  // A number that names no bookmark is refused with false, as an unset one is.
  EXPECT_FALSE(f.Editor.GotoBookmark(12));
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
  // The two views set each other's top line. This comes to rest only because setting the line a
  // view already has sends no signal; otherwise the two handlers would call each other without
  // end.
  QObject::connect(&left, &TSynEdit::TopLineChanged, &right, [&](qint64 Top) { right.SetTopLine(Top); });
  QObject::connect(&right, &TSynEdit::TopLineChanged, &left, [&](qint64 Top) { left.SetTopLine(Top); });
  left.show();
  right.show();
  test::ProcessEventsNow();

  // A wheel notch turns the system's number of lines.
  QWheelEvent wheel(QPointF(50, 50), left.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  // An angle of -120 is one notch down. The right view gets no wheel event and moves only through
  // the signal.
  QApplication::sendEvent(left.viewport(), &wheel);
  EXPECT_EQ(left.TopLine(), QApplication::wheelScrollLines());
  EXPECT_EQ(right.TopLine(), left.TopLine());

  right.verticalScrollBar()->setValue(100);
  EXPECT_EQ(right.TopLine(), 100);
  EXPECT_EQ(left.TopLine(), 100);
  // Too large a value is cut to the last index, 499 for 500 lines, so the last line may stand at
  // the top of the view. A negative value becomes 0.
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
  // The callbacks get the line's index counted from 0, hence Line + 1 for the number drawn. Both
  // callbacks record their lines, which shows what a paint touches.
  f.Editor.OnGutterText = [&](int64_t Line) {
    asked.insert(Line);
    return Line == 11 ? QString() : QString::number(Line + 1);
  };
  f.Editor.OnGutterPaint = [&](QPainter& P, const QRect& R, int64_t Line) {
    marked.insert(Line);
    if (Line == 12)
      P.fillRect(QRect(R.left(), R.top(), 4, R.height()), QColor(0, 0, 255));
  };
  // Returning true puts the changed colours to use; returning false leaves the line as it is.
  f.Editor.OnSpecialLineColors = [](int64_t Line, QColor&, QColor& Back) {
    if (Line != 13)
      return false;
    Back = QColor(0, 255, 0);
    return true;
  };
  // Pure red, green and blue are used so that a matching pixel can come only from the colour set
  // for it here.
  f.Editor.Highlighter()->KeyAttri()->SetForeground(QColor(255, 0, 0));
  const QImage shot = f.Shot();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(*asked.begin(), 10);
  // The lines are kept in a sorted set, so the first is the top line, 10, and the last is bounded
  // by the number of lines that fit. Painting all 1000 lines would break this.
  EXPECT_LE(*asked.rbegin(), 10 + f.Editor.LinesInWindow()) << "only the lines on the screen are painted";
  EXPECT_EQ(asked, marked);
  const int h = f.Editor.LineHeight();
  const auto mid = [&](int64_t Line) { return int((Line - 10) * h + h / 2); };
  EXPECT_TRUE(RowHas(shot, mid(13), QColor(0, 255, 0), f.Editor.GutterWidth()));
  EXPECT_FALSE(RowHas(shot, mid(14), QColor(0, 255, 0)));
  EXPECT_EQ(shot.pixelColor(1, mid(12)), QColor(0, 0, 255));
  EXPECT_NE(shot.pixelColor(1, mid(14)), QColor(0, 0, 255));
  EXPECT_TRUE(RowHas(shot, mid(14), QColor(255, 0, 0), f.Editor.GutterWidth())) << "SELECT in the key colour";
  // Only new painting shows this switch, so a second image is taken.
  f.Editor.SyntaxColoring = false;
  EXPECT_FALSE(RowHas(f.Shot(), mid(14), QColor(255, 0, 0), f.Editor.GutterWidth())) << "without syntax colours";
}

TEST(SynEditTest, ABlockCommentColoursTheLinesItSpans) {
  TEditorFixture f("/* one\ntwo ( )\nthree */ SELECT (1)\nFROM t");
  TLarchSQLHighlight& h = *f.Editor.Highlighter();
  EXPECT_EQ(f.Editor.AttributeAt({1, 2}), h.CommentAttri());
  EXPECT_EQ(f.Editor.AttributeAt({5, 2}), h.CommentAttri()) << "a bracket inside the comment";
  EXPECT_EQ(f.Editor.AttributeAt({1, 3}), h.CommentAttri());
  EXPECT_EQ(f.Editor.AttributeAt({10, 3}), h.KeyAttri());
  EXPECT_EQ(f.Editor.AttributeAt({17, 3}), h.SymbolAttri());
  EXPECT_EQ(f.Editor.AttributeAt({1, 4}), h.KeyAttri());
  // Closing the comment on line 1 changes the lines below at once.
  f.Editor.SetCaretXY({7, 1});
  f.Keys(" */");
  EXPECT_EQ(f.Editor.AttributeAt({1, 2}), h.IdentifierAttri());
  EXPECT_EQ(f.Editor.AttributeAt({5, 2}), h.SymbolAttri());
}

TEST(SynEditTest, GutterDigitsAreFixed) {
  TEditorFixture f;
  const int six = f.Editor.GutterWidth();
  f.Editor.SetLines(std::vector<std::string>(200000, "x"));
  EXPECT_EQ(f.Editor.GutterWidth(), six) << "more lines do not move the text";
  f.Editor.SetGutterDigits(3);
  // The default gutter has room for six digits, so asking for three takes off exactly three
  // character widths.
  EXPECT_EQ(f.Editor.GutterWidth(), six - 3 * f.Editor.CharWidth());
  f.Editor.SetGutterVisible(false);
  // Hidden, the gutter takes no width at all, margins included.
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
    // Without a selection the copy takes the whole line with its break, in the "\r\n" style of the
    // loaded text.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "FROM t\r\n");
    f.Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(f.Lines(), "SELECT a, b|WHERE a = 'x'");
    f.Key(Qt::Key_Down);
    f.Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(f.Lines(), "SELECT a, b|") << "a cut last line leaves an empty last line";
    EXPECT_FALSE(f.Editor.ExecuteCommand(TEditorCommand::ecCopyLine)) << "nothing on an empty last line";
  }
  {
    SCOPED_TRACE("Shift+Ctrl+V is the formatted paste from the keyboard; Ctrl+V pastes as it stands");
    TEditorFixture f("");
    QGuiApplication::clipboard()->setText("'k' + 'l'");
    f.Key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    // The formatted paste reads the clipboard as a string expression: the quotes and the plus go
    // and the pieces are joined.
    EXPECT_EQ(f.Lines(), "kl");
    f.Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.Lines(), "kl'k' + 'l'");
  }
  {
    SCOPED_TRACE("the clean-up paste");
    TEditorFixture f("");
    // In such an expression #13#10 stands for the characters carriage return and line feed, so the
    // pasted text has two lines.
    QGuiApplication::clipboard()->setText("'SELECT 1' + #13#10 + 'GO'");
    EXPECT_TRUE(f.Editor.ExecuteCommand(TEditorCommand::ecCleanUpPaste));
    EXPECT_EQ(f.Lines(), "SELECT 1|GO");
    // Tabs become the tab width's spaces when the editor turns tabs to spaces.
    QGuiApplication::clipboard()->setText("'a'#9'b'");
    f.Editor.TabsToSpaces = true;
    f.Editor.ExecuteCommand(TEditorCommand::ecCleanUpPaste);
    EXPECT_EQ(f.Lines(), "SELECT 1|GO" + std::string("a") + std::string(size_t(f.Editor.TabWidth()), ' ') + "b");
  }
  {
    SCOPED_TRACE("the name at the caret without quotes");
    TEditorFixture f("x [dbo].[My Table] y");
    // Column 10 is inside the second bracketed part; the name still comes back with both parts,
    // without brackets.
    f.Editor.SetCaretXY({10, 1});
    EXPECT_EQ(f.Editor.CaretSQLName(), "dbo.My Table");
    EXPECT_TRUE(f.Editor.ExecuteCommand(TEditorCommand::ecCopySQLName));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "dbo.My Table");
    // The dialect decides which quotes make a name: the same text and caret now raise an error
    // instead of giving a name.
    f.Editor.Dialect = TSQLDialect::sqlStandard;
    EXPECT_THROW(f.Editor.CaretSQLName(), EEditorCommands);
    // A PostgreSQL view's editor reads its double-quoted names.
    f.Editor.SetText("x \"public\".\"My Table\" y");
    f.Editor.Dialect = TSQLDialect::sqlPostgres;
    // Column 12 is the opening quote of the second part, so a caret on the quote still counts as
    // inside the name.
    f.Editor.SetCaretXY({12, 1});
    EXPECT_EQ(f.Editor.CaretSQLName(), "public.My Table");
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
    // The last line cannot move further. The refused command leaves no undo step, so the Undo
    // below takes back the second move.
    EXPECT_FALSE(f.Editor.ExecuteCommand(TEditorCommand::ecMoveLineDown));
    f.Editor.Undo();
    EXPECT_EQ(f.Lines(), "a|b|a|c");
  }
}


// A prompted replace answers alike over the editor's lines and over a text in memory: the
// same answers reach the same matches, replace the same ones and stop at the same place.
TEST(SynEditSearchTest, PromptedReplaceFollowsTheAnswersAsTheTextTargetDoes) {
  using A = TReplaceAction;
  // Asked counts the questions and Found the matches reached, including those replaced unasked and
  // the one where the answer was to cancel. In the first case the first "a" is skipped, the second
  // replaced and the third cancelled, which gives 3 and 3.
  const struct {
    const char* Name;
    bool Backwards;
    std::vector<A> Answers;
    int Asked;
    int Found;
    std::string Lines;
  } cases[] = {
      {"skip, replace, then cancel", false, {A::raSkip, A::raReplace, A::raCancel}, 3, 3, "a bb|a a"},
      {"replace, then all the rest unasked", false, {A::raReplace, A::raReplaceAll}, 2, 4, "bb bb|bb bb"},
      {"backwards: skip, then all the rest", true, {A::raSkip, A::raReplaceAll}, 2, 4, "bb bb|bb a"},
      {"skip every one", false, {A::raSkip, A::raSkip, A::raSkip, A::raSkip}, 4, 4, "a a|a a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TEditorFixture f("a a\na a");
    TTextSearchTarget text("a a\na a");
    const TSearchOptions options{.Backwards = c.Backwards, .EntireScope = true, .ReplaceAll = true,
                                 .Prompt = true};
    for (TSearchTarget* target : {static_cast<TSearchTarget*>(&f.Editor), static_cast<TSearchTarget*>(&text)}) {
      // Counts anew for each target, so both get the same answers from the start of the list.
      size_t asked = 0;
      target->OnReplaceText = [&](const std::string& Find, const std::string& Replace) {
        EXPECT_EQ(Find + ">" + Replace, "a>bb");
        // A question beyond the listed answers is cancelled, which ends the run without reading
        // past the list; the count check alone would miss it, but the number found would differ.
        return asked < c.Answers.size() ? c.Answers[asked++] : A::raCancel;
      };
      EXPECT_EQ(target->SearchReplace("a", "bb", options), c.Found);
      EXPECT_EQ(int(asked), c.Asked);
    }
    EXPECT_EQ(f.Lines(), c.Lines);
    std::string joined = text.Text();
    std::replace(joined.begin(), joined.end(), '\n', '|');
    EXPECT_EQ(joined, c.Lines);
  }
}

// Each case starts its search at the given caret. From {9, 1} the "a" at column 8 is already
// behind, so the next is {7, 3}; the whole word "t" passes over the one in "SELECT" and is found
// at {6, 2}. Replacing all ends with an empty selection behind the last "zz", at {9, 3}.
TEST(SynEditSearchTest, SearchReplaceWorksLineByLine) {
  const struct {
    const char* Name;
    std::string Find;
    std::string Replace;
    bool RegEx;
    TSearchOptions Options;
    TBufferCoord Caret;
    int Found;
    std::string Lines;
    TBufferCoord SelBegin;
    TBufferCoord SelEnd;
  } cases[] = {
      {"forward from the caret, onto a later line", "a", "", false, {}, {9, 1}, 1, "SELECT a, b|FROM t|WHERE a = 'x'", {7, 3}, {8, 3}},
      {"backwards from the caret", "a", "", false, {.Backwards = true}, {1, 3}, 1, "SELECT a, b|FROM t|WHERE a = 'x'", {8, 1}, {9, 1}},
      {"whole words only", "t", "", false, {.WholeWord = true}, {1, 1}, 1, "SELECT a, b|FROM t|WHERE a = 'x'", {6, 2}, {7, 2}},
      {"match case", "from", "", false, {.MatchCase = true}, {1, 1}, 0, "SELECT a, b|FROM t|WHERE a = 'x'", {1, 1}, {1, 1}},
      {"replace all from the top", "a", "zz", false, {.EntireScope = true, .ReplaceAll = true}, {5, 2}, 2,
       "SELECT zz, b|FROM t|WHERE zz = 'x'", {9, 3}, {9, 3}},
      {"a pattern with character properties", "\\w+é", "", true, {}, {1, 1}, 1, "", {1, 1}, {1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TEditorFixture f;
    if (c.RegEx)
      f.Editor.SetText("x = 'café'");
    f.Editor.SetRegExEngine(c.RegEx);
    f.Editor.SetCaretXY(c.Caret);
    EXPECT_EQ(f.Editor.SearchReplace(c.Find, c.Replace, c.Options), c.Found);
    // This case has its own text, so it checks the matched word and skips the comparisons with the
    // script's lines and positions.
    if (c.RegEx) {
      EXPECT_EQ(f.Editor.SelectedText(), "café");
      continue;
    }
    EXPECT_EQ(f.Lines(), c.Lines);
    // When nothing is found there is no new selection to compare.
    if (c.Found > 0) {
      EXPECT_EQ(f.Editor.BlockBegin(), c.SelBegin);
      EXPECT_EQ(f.Editor.BlockEnd(), c.SelEnd);
    }
  }
  TEditorFixture f;
  // Two places are changed here, and a single Undo must restore both.
  f.Editor.SearchReplace("a", "b", {.EntireScope = true, .ReplaceAll = true});
  f.Editor.Undo();
  EXPECT_EQ(f.Lines(), "SELECT a, b|FROM t|WHERE a = 'x'") << "a replace-all is one undo step";
  f.Editor.SetRegExEngine(true);
  // An unclosed group is not a valid pattern; the error has to reach the caller and not look like
  // a search that found nothing.
  EXPECT_THROW(f.Editor.SearchReplace("(", "", {}), ESearchPattern);
  // The dialog's save and restore of the caret position.
  f.Editor.SetCaretXY({3, 3});
  // The position is a single number, so a caller can keep it and restore line and column with one
  // call.
  const int pos = f.Editor.CaretPos();
  f.Editor.SetCaretXY({1, 1});
  f.Editor.SetCaretPos(pos);
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{3, 3}));
}

// Sets up a visible main window, an editor placed inside it and a replace dialog working on that
// editor. The main window is made known to the dialog services before the dialog is created, and
// withdrawn before the window is destroyed.
class SynEditFindDialogTest : public testing::Test {
protected:
  void SetUp() override {
    FMain.resize(900, 700);
    FMain.show();
    SetDialogMainForm(&FMain);
    FEditor = new TSynEdit(&FMain);
    FEditor->setGeometry(20, 40, 800, 600);
    FEditor->SetText("a x b\nx c x");
    FEditor->show();
    FDialog = TfReplaceDlg::MakeReplaceDlg(FEditor, 0);
  }
  void TearDown() override {
    for (int i = 0; i < TfToast::StackCount(); ++i)
      if (TfToast* t = TfToast::StackItem(i))
        t->close();
    // The dialog goes first, while the editor it works on and the main window still exist.
    delete FDialog;
    Dlg().ClearActiveTimer();
    SetDialogMainForm(nullptr);
    // Runs what the closed toasts and the dialog left pending before the main window member is
    // destroyed.
    test::ProcessEventsNow();
  }
  QMainWindow FMain;
  // Belongs to FMain, its Qt parent, which deletes it; TearDown must not.
  TSynEdit* FEditor = nullptr;
  // Belongs to the fixture and is deleted in TearDown.
  TfReplaceDlg* FDialog = nullptr;
};

TEST_F(SynEditFindDialogTest, TheDialogFindsAndReplacesInTheView) {
  FDialog->DoShowDlg("x");
  FDialog->ButtonByName("bFind")->click();
  EXPECT_EQ(FEditor->BlockBegin(), (TBufferCoord{3, 1}));
  EXPECT_EQ(FEditor->SelectedText(), "x");
  FDialog->DoShowDlg("x");
  FDialog->ReplaceBox()->setCurrentText("yy");
  FDialog->PromptBox()->setChecked(false);
  FDialog->ButtonByName("bReplaceAll")->click();
  // The text was set with "\n" but is given back with "\r\n", the break the editor uses for text
  // set this way.
  EXPECT_EQ(FEditor->Text(), "a yy b\r\nyy c yy");
  // Without prompting, Find replaces the next match only, and each repeat the one after.
  FEditor->SetText("a x b\nx c x");
  FDialog->DoShowDlg("x");
  FDialog->ReplaceBox()->setCurrentText("z");
  FDialog->PromptBox()->setChecked(false);
  FDialog->ButtonByName("bFind")->click();
  EXPECT_EQ(FEditor->Text(), "a z b\r\nx c x");
  // The replacement leaves nothing selected, so the repeat below searches on from the caret.
  EXPECT_FALSE(FEditor->SelAvail());
  FDialog->DoReplaceRepeat();
  EXPECT_EQ(FEditor->Text(), "a z b\r\nz c x");
  FEditor->Undo();
  EXPECT_EQ(FEditor->Text(), "a z b\r\nx c x") << "each replacement is its own undo step";
}

TEST_F(SynEditFindDialogTest, PromptedReplacementsSkipAndReplaceAcrossLines) {
  std::deque<std::string> answers = {"bDlgYes", "bDlgSkip", "bDlgYes"};
  QTimer timer;
  // The click on bFind returns only when the questions are over, so the answers have to come from
  // a timer that fires while the dialog waits.
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (!FDialog->IsConfirming() || answers.empty())
      return;
    const std::string button = answers.front();
    // The answer is taken off before the click because the click may lead straight to the next
    // question, and the same answer must not be given twice.
    answers.pop_front();
    FDialog->ButtonByName(button.c_str())->click();
  });
  timer.start(1);
  FDialog->DoShowDlg("x");
  FDialog->ReplaceBox()->setCurrentText("y");
  FDialog->PromptBox()->setChecked(true);
  FDialog->ButtonByName("bFind")->click();
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(FEditor->Text(), "a y b\r\nx c y");
}

TEST_F(SynEditFindDialogTest, TheQuestionStandsBesideTheMatchAndTheDialogReturnsAfterwards) {
  std::vector<std::string> lines(36, "select 1");
  lines[5] = "where x = 1";
  lines[34] = "and x = 2";
  FEditor->SetLines(lines);
  test::ProcessEventsNow();
  FDialog->DoShowDlg("x");
  const QPoint search_place = FDialog->pos();
  std::vector<QRect> dialog_at, match_at;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (!FDialog->IsConfirming())
      return;
    const std::optional<TTargetRect> m = FEditor->SelectionRect();
    // A failed ASSERT leaves only this handler, not the test, so the checks after the click still
    // run.
    ASSERT_TRUE(m.has_value());
    // The match is mapped into the main window's coordinates to compare with the dialog's place.
    // One is taken from Bottom because it lies just past the match, while a QRect built from two
    // corners includes both.
    match_at.push_back(QRect(FEditor->mapTo(&FMain, QPoint(m->Left, m->Top)),
                             FEditor->mapTo(&FMain, QPoint(m->Right, m->Bottom - 1))));
    dialog_at.push_back(FDialog->geometry());
    FDialog->ButtonByName("bDlgSkip")->click();
  });
  timer.start(1);
  FDialog->ReplaceBox()->setCurrentText("y");
  FDialog->PromptBox()->setChecked(true);
  FDialog->ButtonByName("bFind")->click();
  ASSERT_EQ(dialog_at.size(), 2u) << "each match is asked about";
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(dialog_at[i].intersects(match_at[i])) << "the match stays in sight";
    EXPECT_TRUE(FMain.rect().contains(dialog_at[i]));
  }
  // bottomRight() is still inside the match, so one pixel down is the first row below it.
  EXPECT_EQ(dialog_at[0].topLeft(), match_at[0].bottomRight() + QPoint(0, 1)) << "just below and right of it";
  EXPECT_LT(dialog_at[1].bottom(), match_at[1].top()) << "above a match near the bottom";
  EXPECT_EQ(FEditor->Text().find('y'), std::string::npos) << "both skipped";
  FDialog->DoShowDlg("x");
  EXPECT_EQ(FDialog->pos(), search_place) << "the search page reopens where it was";
}

TEST(SynEditStoreTest, AFileShowsTheWaitingTextThenItsLines) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("orv-editor-store-" + std::to_string(::getpid()) + ".sql");
  {
    std::ofstream out(path, std::ios::binary);
    out << "SELECT 1\nGO\nSELECT 2\n";
  }
  TMainThreadQueue queue;
  TSynEdit editor;
  editor.resize(400, 200);
  std::optional<std::string> finished;
  editor.LoadFileInBackground(path, queue, [&](const std::string& Error) { finished = Error; });
  // The waiting text is there as soon as the call returns; the queue has not been run yet.
  EXPECT_EQ(editor.LineText(0), TSynEdit::kWaitingText);
  EXPECT_EQ(editor.LineCount(), 1);
  EXPECT_TRUE(editor.ReadOnly()) << "the waiting text is not for editing";
  // The number of waits is limited, so a load that never reports fails the check below instead of
  // hanging the run.
  for (int i = 0; i < 100 && !finished; ++i)
    queue.WaitAndProcess(50);
  ASSERT_TRUE(finished.has_value());
  // The callback reports success with an empty text.
  EXPECT_EQ(*finished, "");
  EXPECT_EQ(editor.LineCount(), 3);
  EXPECT_EQ(editor.LineText(2), "SELECT 2");
  EXPECT_NE(dynamic_cast<TStoreLineSource*>(&editor.Source()), nullptr) << "the view shows the store, no copy";
  EXPECT_FALSE(editor.ReadOnly());
  // Edits go to the store, which keeps the file's line break.
  editor.SetCaretXY({9, 1});
  QTest::keyClicks(&editor, "0");
  EXPECT_EQ(editor.OwnStore()->Strings(0), "SELECT 10");
  EXPECT_EQ(editor.Text(), "SELECT 10\nGO\nSELECT 2");
  std::filesystem::remove(path);
}

TEST(SynEditStoreTest, AnUnreadableFileIsNamedAndTheViewStaysUsable) {
  // The folder does not exist either, so the file cannot be opened.
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "orv-editor-missing" / "gone.sql";
  TMainThreadQueue queue;
  TSynEdit editor;
  editor.resize(400, 200);
  std::optional<std::string> finished;
  editor.LoadFileInBackground(path, queue, [&](const std::string& Error) { finished = Error; });
  for (int i = 0; i < 100 && !finished; ++i)
    queue.WaitAndProcess(50);
  ASSERT_TRUE(finished.has_value());
  EXPECT_FALSE(finished->empty());
  EXPECT_NE(editor.LineText(0).find(path.string()), std::string::npos) << editor.LineText(0);
  // The view shows the failure as text: the path on the first line and the callback's message on
  // the second. This text may be edited, unlike the waiting text.
  EXPECT_EQ(editor.LineText(1), *finished);
  EXPECT_FALSE(editor.ReadOnly());
  editor.SelectAll();
  QTest::keyClicks(&editor, "ok");
  EXPECT_EQ(editor.Text(), "ok");
  // And it opens a good file after that.
  const std::filesystem::path good =
      std::filesystem::temp_directory_path() / ("orv-editor-good-" + std::to_string(::getpid()) + ".sql");
  std::ofstream(good, std::ios::binary) << "x\r\ny";
  // Without this the wait loop below would end at once on the result of the failed load.
  finished.reset();
  editor.LoadFileInBackground(good, queue, [&](const std::string& Error) { finished = Error; });
  for (int i = 0; i < 100 && !finished; ++i)
    queue.WaitAndProcess(50);
  // The file's "\r\n" is kept, as "\n" was for the file in the test above.
  EXPECT_EQ(editor.Text(), "x\r\ny");
  std::filesystem::remove(good);
}

// Freeing the view while its store still reads the file stops the scan first.
TEST(SynEditStoreTest, FreeingTheViewDuringALoadIsSafe) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("orv-editor-free-" + std::to_string(::getpid()) + ".sql");
  {
    std::ofstream out(path, std::ios::binary);
    // A file this long makes it likely that the scan is still running when the editor is
    // destroyed.
    for (int i = 0; i < 200000; ++i)
      out << "SELECT " << i << " FROM t;\n";
  }
  TMainThreadQueue queue;
  bool finished = false;
  {
    // The editor ends with this block, while the queue and the flag that the callback writes to
    // live on.
    TSynEdit editor;
    editor.LoadFileInBackground(path, queue, [&](const std::string&) { finished = true; });
  }
  // Runs whatever the load had already queued; even then the callback must not be called for an
  // editor that is gone.
  queue.WaitAndProcess(100);
  EXPECT_FALSE(finished);
  std::filesystem::remove(path);
}

} // namespace
} // namespace orv::ui
