// Block indent and unindent by Tab and Shift+Tab, and the gutter's change marks, through key
// presses on the real view.
#include "ui/widgets/syn_edit.h"

#include "core/virtual_line_store.h"
#include "ui/support/ui_test_support.h"

#include <QtCore/QString>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace orv::ui {
namespace {

struct TIndentFixture {
  TSynEdit Editor;
  explicit TIndentFixture(const std::string& Text, int TabWidth = 3) {
    Editor.resize(500, 300);
    Editor.SetTabWidth(TabWidth);
    Editor.SetText(Text);
  }
  std::string Lines() {
    std::string out;
    for (int64_t i = 0; i < Editor.LineCount(); ++i)
      out += (i ? "|" : "") + Editor.LineText(i);
    return out;
  }
  void Key(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier, int Times = 1) {
    for (int i = 0; i < Times; ++i)
      QTest::keyClick(&Editor, K, M);
  }
  // Caret to Line (1-based), column Char, then Shift+Down Down times and Shift+Right Right.
  void Select(int Line, int Char, int Down, int Right = 0) {
    Editor.SetCaretXY({Char, Line});
    Key(Qt::Key_Down, Qt::ShiftModifier, Down);
    Key(Qt::Key_Right, Qt::ShiftModifier, Right);
  }
};

TEST(SynEditIndentTest, TabIndentsTheSelectedLinesAndKeepsTheSelection) {
  TIndentFixture f("select a\nfrom t\nwhere x\nend");
  f.Select(1, 3, 2); // from line 1 column 3 to line 3 column 3
  f.Key(Qt::Key_Tab);
  EXPECT_EQ(f.Lines(), "   select a|   from t|   where x|end");
  EXPECT_EQ(f.Editor.BlockBegin(), (TBufferCoord{6, 1}));
  EXPECT_EQ(f.Editor.BlockEnd(), (TBufferCoord{6, 3}));
  EXPECT_EQ(f.Editor.SelText().toStdString(), "lect a\n   from t\n   wh");
  f.Key(Qt::Key_Tab);
  EXPECT_EQ(f.Lines(), "      select a|      from t|      where x|end");
  // Each indent is one undo step, the selection coming back with the text.
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(f.Lines(), "   select a|   from t|   where x|end");
  EXPECT_EQ(f.Editor.BlockBegin(), (TBufferCoord{6, 1}));
  EXPECT_EQ(f.Editor.BlockEnd(), (TBufferCoord{6, 3}));
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(f.Lines(), "select a|from t|where x|end");
  EXPECT_FALSE(f.Editor.CanUndo());
}

TEST(SynEditIndentTest, ASelectionEndingAtColumnOneLeavesThatLineAlone) {
  TIndentFixture f("a\nb\nc");
  f.Select(1, 1, 2); // whole lines 1 and 2, caret at the start of line 3
  f.Key(Qt::Key_Tab);
  EXPECT_EQ(f.Lines(), "   a|   b|c");
  EXPECT_EQ(f.Editor.BlockBegin(), (TBufferCoord{1, 1}));
  EXPECT_EQ(f.Editor.BlockEnd(), (TBufferCoord{1, 3}));
  f.Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(f.Lines(), "a|b|c");
}

TEST(SynEditIndentTest, TabCharactersWhenTheHostKeepsTabs) {
  TIndentFixture f("a\nb");
  f.Editor.TabsToSpaces = false;
  f.Select(1, 1, 1, 1);
  f.Key(Qt::Key_Tab);
  EXPECT_EQ(f.Lines(), "\ta|\tb");
  EXPECT_EQ(f.Editor.BlockEnd(), (TBufferCoord{3, 2}));
}

TEST(SynEditIndentTest, ShiftTabRemovesOneLevelOfLeadingBlanks) {
  struct TCase {
    const char* Input;
    const char* Expected;
  };
  // Tab width 3: a tab, up to three spaces, or spaces up to a tab make one level.
  const TCase cases[] = {
      {"      a\n    b\n  c\nd", "   a| b|c|d"},
      {"\t\ta\n\tb\n \tc\nd", "\ta|b|c|d"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Input);
    TIndentFixture f(c.Input);
    f.Select(1, 1, 3);
    f.Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(f.Lines(), c.Expected);
    f.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.Lines(), QString(c.Input).replace(u'\n', u'|').toStdString());
    EXPECT_FALSE(f.Editor.CanUndo()) << "one undo step takes back the whole unindent";
  }
}

TEST(SynEditIndentTest, WithoutASelectionTabTypesAndShiftTabUnindentsTheCaretLine) {
  TIndentFixture f("a\n      bc");
  f.Editor.SetCaretXY({8, 2}); // between b and c
  f.Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(f.Lines(), "a|   bc");
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{5, 2})) << "the caret stays between b and c";
  EXPECT_FALSE(f.Editor.SelAvail());
  f.Key(Qt::Key_Tab);
  EXPECT_EQ(f.Lines(), "a|   b  c") << "spaces up to the next stop, column 6";
  // A selection within one line is replaced by the tab, as typing replaces it.
  f.Editor.SetSelection({1, 1}, {2, 1});
  f.Key(Qt::Key_Tab);
  EXPECT_EQ(f.Lines(), "   |   b  c");
  // Nothing to unindent: no edit and no undo step.
  f.Editor.ClearUndo();
  f.Editor.SetCaretXY({1, 1});
  f.Editor.SetText("x");
  f.Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(f.Lines(), "x");
  EXPECT_FALSE(f.Editor.CanUndo());
  EXPECT_FALSE(f.Editor.Modified());
}

TEST(SynEditIndentTest, SmartTabsLineUpWithTheWordsOfTheLineAbove) {
  struct TCase {
    const char* Text;
    TBufferCoord Caret;
    bool Smart;
    bool Spaces;
    const char* Expected;
  };
  // Tab width 3. The nearest line above with text decides; past its last word start, the
  // next tab stop.
  const TCase cases[] = {
      {"SELECT a,      b\nx", {2, 2}, true, true, "SELECT a,      b|x      "},
      {"SELECT a,      b\n\nx", {2, 3}, true, true, "SELECT a,      b||x      "},
      {"SELECT a,      b\nxxxxxxxxxx", {11, 2}, true, true, "SELECT a,      b|xxxxxxxxxx     "},
      {"SELECT a,      b\nxxxxxxxxxxxxxxxx", {17, 2}, true, true, "SELECT a,      b|xxxxxxxxxxxxxxxx  "},
      {"SELECT a,      b\nx", {2, 2}, false, true, "SELECT a,      b|x  "},
      {"SELECT a,      b\nx", {2, 2}, true, false, "SELECT a,      b|x\t\t "},
      {"SELECT a,      b\nx", {2, 2}, false, false, "SELECT a,      b|x\t"},
      // Word starts after tabs count in display columns: "b" stands at column 12.
      {"\tSELECT\tb\nxxxx", {5, 2}, true, true, "\tSELECT\tb|xxxx        "},
      {"\tSELECT\tb\nxxxx", {5, 2}, false, true, "\tSELECT\tb|xxxx  "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    TIndentFixture f(c.Text);
    f.Editor.SmartTabs = c.Smart;
    f.Editor.TabsToSpaces = c.Spaces;
    f.Editor.SetCaretXY(c.Caret);
    f.Key(Qt::Key_Tab);
    EXPECT_EQ(f.Lines(), c.Expected);
  }
}

TEST(SynEditIndentTest, SmartBackspaceGoesBackToTheIndentOfTheLineAbove) {
  TIndentFixture f("if\n  a\n      b");
  f.Editor.SmartTabDelete = true;
  f.Editor.SetCaretXY({7, 3});
  f.Key(Qt::Key_Backspace);
  EXPECT_EQ(f.Lines(), "if|  a|  b");
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{3, 3}));
  f.Key(Qt::Key_Backspace);
  EXPECT_EQ(f.Lines(), "if|  a|b") << "then to the next line indented less";
  // Within a word, or with the option off, one character.
  f.Editor.SetText("  a\n    bc");
  f.Editor.SetCaretXY({6, 2});
  f.Key(Qt::Key_Backspace);
  EXPECT_EQ(f.Lines(), "  a|    c");
  f.Editor.SmartTabDelete = false;
  f.Editor.SetCaretXY({5, 2});
  f.Key(Qt::Key_Backspace);
  EXPECT_EQ(f.Lines(), "  a|   c");
}

TEST(SynEditIndentTest, SmartBackspaceMeasuresTheIndentsAboveInDisplayColumns) {
  struct TCase {
    const char* Text;
    TBufferCoord Caret;
    const char* Expected;
    TBufferCoord CaretAfter;
  };
  // Tab width 3: blank lines are passed over, a tab indent is three columns, and without a
  // line indented less above, Backspace goes to column 1.
  const TCase cases[] = {
      {"\tif\n\n      b", {7, 3}, "\tif||   b", {4, 3}},
      {"\tif\n\n   b", {4, 3}, "\tif||b", {1, 3}},
      {"  x\n      \n      b", {7, 3}, "  x|      |  b", {3, 3}},
      {"      b", {7, 1}, "b", {1, 1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    TIndentFixture f(c.Text);
    f.Editor.SmartTabDelete = true;
    f.Editor.SetCaretXY(c.Caret);
    f.Key(Qt::Key_Backspace);
    EXPECT_EQ(f.Lines(), c.Expected);
    EXPECT_EQ(f.Editor.CaretXY(), c.CaretAfter);
  }
}

TEST(SynEditIndentTest, TheCaretPassesTheLineEndOnlyWhenAllowed) {
  TIndentFixture f("ab\nabcdef\nx");
  f.Editor.SetCaretXY({3, 1});
  f.Key(Qt::Key_Right);
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{1, 2})) << "at the end, Right goes to the next line";
  f.Editor.SetCaretXY({9, 1});
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{3, 1}));

  f.Editor.SetScrollPastEol(true);
  f.Editor.SetCaretXY({3, 1});
  f.Key(Qt::Key_Right, Qt::NoModifier, 3);
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{6, 1}));
  f.Key(Qt::Key_Down, Qt::NoModifier, 2);
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{6, 3})) << "the column is kept past a short line";
  f.Key(Qt::Key_Up, Qt::NoModifier, 2);
  QTest::keyClicks(&f.Editor, "z");
  EXPECT_EQ(f.Lines(), "ab   z|abcdef|x") << "typing fills the gap with spaces";
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(f.Lines(), "ab|abcdef|x") << "one undo step takes back the spaces and the text";
  // Backspace past the end steps back; Delete joins the next line at the caret.
  f.Editor.SetCaretXY({5, 1});
  f.Key(Qt::Key_Backspace);
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{4, 1}));
  EXPECT_EQ(f.Lines(), "ab|abcdef|x");
  f.Key(Qt::Key_Delete);
  EXPECT_EQ(f.Lines(), "ab abcdef|x");
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{4, 1}));
  // A click right of a line's end puts the caret there.
  f.Editor.show();
  test::ProcessEventsNow();
  const QRect end = f.Editor.CharRect({12, 1});
  QTest::mouseClick(f.Editor.viewport(), Qt::LeftButton, Qt::NoModifier, end.topLeft() + QPoint(1, 2));
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{12, 1}));
  // Turned off, the caret comes back to the line's end.
  f.Editor.SetScrollPastEol(false);
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{10, 1}));
}

TEST(SynEditIndentTest, TheViewScrollsPastTheLastLineOnlyWhenAllowed) {
  std::string text;
  for (int i = 0; i < 100; ++i)
    text += "line " + std::to_string(i) + "\n";
  TIndentFixture f(text);
  f.Editor.show();
  test::ProcessEventsNow();
  QScrollBar* bar = f.Editor.verticalScrollBar();
  const int shown = f.Editor.LinesInWindow();
  EXPECT_EQ(bar->maximum(), int(f.Editor.LineCount()) - shown);
  f.Editor.SetScrollPastEof(true);
  EXPECT_EQ(bar->maximum(), int(f.Editor.LineCount()) - 1);
  bar->setValue(bar->maximum());
  EXPECT_EQ(f.Editor.TopLine(), f.Editor.LineCount() - 1) << "the last line at the top";
  f.Editor.SetScrollPastEof(false);
  EXPECT_EQ(bar->maximum(), int(f.Editor.LineCount()) - shown);
  EXPECT_EQ(f.Editor.TopLine(), f.Editor.LineCount() - shown);
}

TEST(SynEditIndentTest, AReadOnlyViewRefusesBothAndMarksNothing) {
  TIndentFixture f("  a\n  b");
  f.Editor.SetReadOnly(true);
  f.Select(1, 1, 1, 2);
  EXPECT_FALSE(f.Editor.BlockIndent());
  EXPECT_FALSE(f.Editor.BlockUnindent());
  f.Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(f.Lines(), "  a|  b");
  EXPECT_TRUE(f.Editor.ChangedLines().empty());
}

TEST(SynEditChangeMarksTest, EditsMarkTheirLinesAndLoadingClearsThem) {
  TIndentFixture f("l0\nl1\nl2\nl3\nl4\nl5");
  EXPECT_TRUE(f.Editor.ChangedLines().empty()) << "a loaded text has no marks";
  f.Editor.SetCaretXY({3, 2});
  QTest::keyClicks(&f.Editor, "x"); // typed on line 1
  EXPECT_EQ(f.Editor.ChangedLines(), (std::vector<int64_t>{1}));
  f.Editor.SetCaretXY({1, 5});
  f.Key(Qt::Key_Return); // a line inserted above l4: the mark of l1 stays, l4 moves unmarked
  EXPECT_EQ(f.Lines(), "l0|l1x|l2|l3||l4|l5");
  EXPECT_EQ(f.Editor.ChangedLines(), (std::vector<int64_t>{1, 4}));
  // Indenting marks the lines it changes.
  f.Select(3, 1, 1, 1);
  f.Key(Qt::Key_Tab);
  EXPECT_EQ(f.Editor.ChangedLines(), (std::vector<int64_t>{1, 2, 3, 4}));
  // Deleting lines marks the line where they were and moves the marks below up.
  f.Editor.SetText("a\nb\nc\nd\ne");
  EXPECT_TRUE(f.Editor.ChangedLines().empty());
  f.Editor.SetCaretXY({2, 5});
  QTest::keyClicks(&f.Editor, "!");
  f.Editor.SetSelection({1, 2}, {1, 4}); // lines b and c
  f.Key(Qt::Key_Delete);
  EXPECT_EQ(f.Lines(), "a|d|e!");
  EXPECT_EQ(f.Editor.ChangedLines(), (std::vector<int64_t>{1, 2}));
  // Undo marks what it puts back: the marks say "touched since the save".
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(f.Lines(), "a|b|c|d|e!");
  EXPECT_EQ(f.Editor.ChangedLines(), (std::vector<int64_t>{1, 2, 3, 4}));
  // Pasted lines are marked each.
  f.Editor.ClearChangeMarks();
  EXPECT_TRUE(f.Editor.ChangedLines().empty());
  QGuiApplication::clipboard()->setText("p\nq");
  f.Editor.SetCaretXY({1, 1});
  f.Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f.Lines(), "p|qa|b|c|d|e!");
  EXPECT_EQ(f.Editor.ChangedLines(), (std::vector<int64_t>{0, 1}));
  f.Editor.SetText("new");
  EXPECT_TRUE(f.Editor.ChangedLines().empty());
}

TEST(SynEditChangeMarksTest, TheGutterPaintsAMarkBesideAChangedLineOnly) {
  TIndentFixture f("a\nb\nc");
  f.Editor.SetGutterDigits(4);
  f.Editor.show();
  QApplication::processEvents();
  const auto mark_pixel = [&](int Line) {
    const QImage shot = f.Editor.viewport()->grab().toImage();
    const int x = f.Editor.GutterWidth() - 5;
    const int y = Line * f.Editor.LineHeight() + f.Editor.LineHeight() / 2;
    return shot.pixelColor(int(x * shot.devicePixelRatio()), int(y * shot.devicePixelRatio()));
  };
  const QColor unmarked = mark_pixel(1);
  f.Editor.SetCaretXY({2, 2});
  QTest::keyClicks(&f.Editor, "x");
  QApplication::processEvents();
  EXPECT_NE(mark_pixel(1), unmarked) << "line 2 shows its mark";
  EXPECT_EQ(mark_pixel(0), unmarked);
  EXPECT_EQ(mark_pixel(2), unmarked);
  // The mark is kept while the view scrolls away and back.
  f.Editor.SetTopLine(2);
  f.Editor.SetTopLine(0);
  QApplication::processEvents();
  EXPECT_NE(mark_pixel(1), unmarked);
  f.Editor.ClearChangeMarks();
  QApplication::processEvents();
  EXPECT_EQ(mark_pixel(1), unmarked);
}

TEST(SynEditChangeMarksTest, AHookedStoreStartsUnmarkedAndMarksItsEditedLines) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("orv-editor-marks-" + std::to_string(::getpid()) + ".sql");
  {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 5000; ++i)
      out << "line " << i << "\n";
  }
  TSynEdit editor;
  editor.resize(500, 300);
  editor.SetTabWidth(3);
  editor.SetText("own");
  editor.SetCaretXY({1, 1});
  QTest::keyClicks(&editor, "x");
  ASSERT_FALSE(editor.ChangedLines().empty());
  {
    TVirtualSynEditStringList store;
    store.SetAllowEditing(true);
    store.Open(&editor, path);
    EXPECT_TRUE(editor.ChangedLines().empty()) << "opening a file is a load";
    editor.SetReadOnly(false);
    editor.SetSelection({1, 4000}, {1, 4002});
    QTest::keyClick(&editor, Qt::Key_Tab);
    EXPECT_EQ(store.Strings(3999), "   line 3999");
    EXPECT_EQ(editor.ChangedLines(), (std::vector<int64_t>{3999, 4000}));
    editor.SetCaretXY({1, 10});
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(editor.ChangedLines(), (std::vector<int64_t>{9, 4000, 4001}));
    store.Clear();
  }
  std::filesystem::remove(path);
}

} // namespace
} // namespace orv::ui
