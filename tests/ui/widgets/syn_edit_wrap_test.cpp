// Soft wrapping in the SQL editor view: rows break at the viewport's width after a blank (or
// inside a longer word), the caret moves by display rows, clicks and painting follow the rows,
// edits and resizing re-wrap, switching it off gives one row per line again, and a hooked
// store stays unwrapped.

#include "ui/widgets/syn_edit.h"
#include "ui/widgets/sql_highlighter.h"

#include "ui/support/ui_test_support.h"

#include <QtGui/QFontInfo>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace orv::ui {

void PrintTo(const TBufferCoord& P, std::ostream* Out);

namespace {

struct TWrapFixture {
  TSynEdit Editor;
  int Columns = 0;
  explicit TWrapFixture(const std::string& Text) {
    Editor.resize(420, 300);
    Editor.SetGutterDigits(4);
    Editor.show();
    test::ProcessEventsNow();
    Editor.SetText(Text);
    Editor.SetWordWrap(true);
    Columns = Editor.WrapColumns();
  }
  // The viewport point in the middle of display row Row's Column'th character (0-based).
  QPoint RowPoint(int Row, int Column) const {
    return {Editor.GutterWidth() + 3 + Column * Editor.CharWidth() + Editor.CharWidth() / 4,
            Row * Editor.LineHeight() + Editor.LineHeight() / 2};
  }
};

// Words of five letters and a blank: "w0000 w0001 ...", Count words.
std::string Words(int Count) {
  std::string out;
  for (int i = 0; i < Count; ++i) {
    const std::string n = std::to_string(i);
    out += (i ? " w" : "w") + std::string(4 - n.size(), '0') + n;
  }
  return out;
}

TEST(SynEditWrapTest, ALongLineWrapsAtTheViewportWidthAfterABlank) {
  TWrapFixture f(Words(40) + "\nshort");
  ASSERT_GT(f.Columns, 12);
  EXPECT_EQ(f.Columns, (f.Editor.viewport()->width() - f.Editor.GutterWidth() - 3) / f.Editor.CharWidth());
  const int per_row = (f.Columns + 1) / 6; // whole words of "wNNNN " that fit
  const int rows = (40 + per_row - 1) / per_row;
  EXPECT_EQ(f.Editor.RowCount(), rows + 1);
  EXPECT_EQ(f.Editor.LineCount(), 2);
  // The second row starts with the first word that did not fit, at the text's left edge.
  const TBufferCoord second{per_row * 6 + 1, 1};
  EXPECT_EQ(f.Editor.RowOf(second), 1);
  EXPECT_EQ(f.Editor.RowOf({second.Char - 1, 1}), 0) << "the blank stays on the first row";
  EXPECT_EQ(f.Editor.CharRect(second).topLeft(), QPoint(f.Editor.GutterWidth() + 3, f.Editor.LineHeight()));
  EXPECT_EQ(f.Editor.RowOf({1, 2}), rows) << "the next line starts on the row after the wrapped ones";
  EXPECT_EQ(f.Editor.horizontalScrollBar()->maximum(), 0) << "nothing scrolls sideways";
  EXPECT_EQ(f.Editor.verticalScrollBar()->maximum(),
            std::max<int>(0, int(f.Editor.RowCount()) - f.Editor.LinesInWindow()));
}

TEST(SynEditWrapTest, AWordLongerThanARowIsCutWhereTheRowIsFull) {
  TWrapFixture f(std::string(100, 'x'));
  const int rows = (100 + f.Columns - 1) / f.Columns;
  EXPECT_EQ(f.Editor.RowCount(), rows);
  EXPECT_EQ(f.Editor.RowOf({f.Columns, 1}), 0);
  EXPECT_EQ(f.Editor.RowOf({f.Columns + 1, 1}), 1);
  EXPECT_EQ(f.Editor.RowOf({101, 1}), rows - 1) << "the end of the line is on its last row";
}

TEST(SynEditWrapTest, TheCaretMovesUpAndDownByDisplayRow) {
  TWrapFixture f(Words(40) + "\nshort");
  const int per_row = (f.Columns + 1) / 6;
  const int row_chars = per_row * 6;
  f.Editor.setFocus();
  f.Editor.SetCaretXY({4, 1});
  QTest::keyClick(&f.Editor, Qt::Key_Down);
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{row_chars + 4, 1})) << "the same column of the next row";
  QTest::keyClick(&f.Editor, Qt::Key_Down);
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{2 * row_chars + 4, 1}));
  QTest::keyClick(&f.Editor, Qt::Key_Up);
  QTest::keyClick(&f.Editor, Qt::Key_Up);
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{4, 1}));
  QTest::keyClick(&f.Editor, Qt::Key_Up);
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{4, 1})) << "nothing above the first row";
  // From the last row of the long line to the next line; the column is kept through a short
  // row and taken again beyond it.
  f.Editor.SetCaretXY({int(f.Editor.LineText(0).size()) + 1, 1});
  const int64_t last_row = f.Editor.RowOf(f.Editor.CaretXY());
  QTest::keyClick(&f.Editor, Qt::Key_Down);
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{6, 2})) << "the end of the short line";
  EXPECT_EQ(f.Editor.RowOf(f.Editor.CaretXY()), last_row + 1);
  // Home and End go to the caret row's ends first, then to the line's.
  f.Editor.SetCaretXY({row_chars + 4, 1});
  QTest::keyClick(&f.Editor, Qt::Key_End);
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{2 * row_chars, 1})) << "before the row's hanging blank";
  QTest::keyClick(&f.Editor, Qt::Key_End);
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{int(f.Editor.LineText(0).size()) + 1, 1}));
  f.Editor.SetCaretXY({row_chars + 4, 1});
  QTest::keyClick(&f.Editor, Qt::Key_Home);
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{row_chars + 1, 1}));
  QTest::keyClick(&f.Editor, Qt::Key_Home);
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{1, 1}));
  // A selection by rows.
  f.Editor.SetCaretXY({1, 1});
  QTest::keyClick(&f.Editor, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(f.Editor.SelText().toStdString(), f.Editor.LineText(0).substr(0, size_t(row_chars)));
}

TEST(SynEditWrapTest, AClickOnTheSecondDisplayRowLandsInItsColumn) {
  TWrapFixture f(Words(40) + "\nshort");
  const int row_chars = (f.Columns + 1) / 6 * 6;
  QWidget* port = f.Editor.viewport();
  QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, f.RowPoint(1, 3));
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{row_chars + 4, 1}));
  // Right of a wrapped row's end: its last character, not the next row's start.
  QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier,
                    QPoint(port->width() - 2, f.Editor.LineHeight() + f.Editor.LineHeight() / 2));
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{2 * row_chars, 1}));
  EXPECT_EQ(f.Editor.RowOf(f.Editor.CaretXY()), 1);
  // The row after the wrapped line is the next line.
  const int64_t short_row = f.Editor.RowOf({1, 2});
  QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, f.RowPoint(int(short_row), 2));
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{3, 2}));
}

TEST(SynEditWrapTest, TheSecondRowIsPaintedAtTheLeftInItsTokenColours) {
  // SELECT is the first word that does not fit on the first row.
  TWrapFixture f("x");
  const std::string head = std::string(size_t(f.Columns - 3), 'a') + " ";
  f.Editor.SetText(head + "SELECT 1");
  f.Editor.Highlighter()->KeyAttri()->SetForeground(QColor(255, 0, 0));
  ASSERT_EQ(f.Editor.RowCount(), 2);
  test::ProcessEventsNow();
  const QImage shot = f.Editor.viewport()->grab().toImage();
  const int h = f.Editor.LineHeight();
  const auto red_in = [&](int Row, int FromX, int ToX) {
    for (int y = Row * h; y < (Row + 1) * h; ++y)
      for (int x = FromX; x < ToX; ++x)
        if (shot.pixelColor(x, y) == QColor(255, 0, 0))
          return true;
    return false;
  };
  const int text_left = f.Editor.GutterWidth() + 3;
  EXPECT_FALSE(red_in(0, 0, shot.width())) << "nothing of SELECT on the first row";
  EXPECT_TRUE(red_in(1, text_left, text_left + 6 * f.Editor.CharWidth())) << "SELECT at the left of the second";
}

TEST(SynEditWrapTest, ASearchHitThatTheWrapBreaksIsMarkedOnBothRows) {
  TWrapFixture f("x");
  // "zzzzzz" is cut where the first row is full: three characters on each row.
  f.Editor.SetText(std::string(size_t(f.Columns - 3), 'a') + "zzzzzz");
  ASSERT_EQ(f.Editor.RowCount(), 2);
  f.Editor.SearchHighlight().AddSearchTerm("zzzzzz", THighlightOperator::hoContains, /*ACaseInsensitive=*/true);
  f.Editor.SearchHighlight().Attribute()->SetBackground(QColor(0, 200, 0));
  test::ProcessEventsNow();
  const QImage shot = f.Editor.viewport()->grab().toImage();
  const int h = f.Editor.LineHeight();
  const int cw = f.Editor.CharWidth();
  const int text_left = f.Editor.GutterWidth() + 3;
  const auto green_at = [&](int Row, int Column) {
    return shot.pixelColor(text_left + Column * cw + 1, Row * h + 1) == QColor(0, 200, 0);
  };
  EXPECT_TRUE(green_at(0, f.Columns - 1)) << "the end of the first row";
  EXPECT_TRUE(green_at(1, 0)) << "the start of the second";
  EXPECT_TRUE(green_at(1, 2));
  EXPECT_FALSE(green_at(1, 3)) << "nothing after the hit";
  EXPECT_FALSE(green_at(0, f.Columns)) << "nothing past the first row's end";
}

TEST(SynEditWrapTest, ALongRunOfTextStaysOnTheColumnGridAtEverySize) {
  // A wrapped row starts deep inside a long token: the text must not drift from the columns
  // by the font's fractional advance.
  TWrapFixture f("x");
  // The grid is the fixed font's: a machine whose only fonts are proportional has none.
  const QFontMetricsF metrics(f.Editor.font());
  if (metrics.horizontalAdvance(u'a') != metrics.horizontalAdvance(u'M'))
    GTEST_SKIP() << "this machine has no fixed-pitch font: the editor's font \""
                 << QFontInfo(f.Editor.font()).family().toStdString() << "\" is proportional";
  for (int points : {7, 9, 10, 13, 17}) {
    SCOPED_TRACE(points);
    f.Editor.SetFontSize(points);
    const qreal run = QFontMetricsF(f.Editor.PaintFont()).horizontalAdvance(QString(300, u'a'));
    EXPECT_NEAR(run, 300.0 * f.Editor.CharWidth(), 1.5);
  }
}

TEST(SynEditWrapTest, EditsAndResizingRewrapAndSwitchingOffGivesOneRowPerLine) {
  TWrapFixture f("ab\n" + std::string(10, 'c'));
  EXPECT_EQ(f.Editor.RowCount(), 2);
  // Typing past the width wraps the line; undo takes it back.
  f.Editor.setFocus();
  f.Editor.SetCaretXY({3, 1});
  QTest::keyClicks(&f.Editor, QString(f.Columns, u'z'));
  EXPECT_EQ(f.Editor.RowCount(), 3);
  EXPECT_EQ(f.Editor.RowOf({1, 2}), 2);
  f.Editor.Undo();
  EXPECT_EQ(f.Editor.RowCount(), 2);
  // A line break typed into a wrapped line, and lines pasted in.
  f.Editor.SetText(std::string(size_t(f.Columns) * 2, 'q'));
  EXPECT_EQ(f.Editor.RowCount(), 2);
  f.Editor.SetCaretXY({f.Columns / 2, 1});
  QTest::keyClick(&f.Editor, Qt::Key_Return);
  EXPECT_EQ(f.Editor.LineCount(), 2);
  EXPECT_EQ(f.Editor.RowCount(), 3);
  f.Editor.SetSelText("1\n2\n3\n");
  EXPECT_EQ(f.Editor.RowCount(), 6);
  // A narrower view wraps into more rows.
  const int64_t wide = f.Editor.RowCount();
  f.Editor.resize(220, 300);
  test::ProcessEventsNow();
  EXPECT_LT(f.Editor.WrapColumns(), f.Columns);
  EXPECT_GT(f.Editor.RowCount(), wide);
  // Off: one row per line, and the long line scrolls sideways again.
  f.Editor.SetWordWrap(false);
  EXPECT_EQ(f.Editor.RowCount(), f.Editor.LineCount());
  EXPECT_EQ(f.Editor.RowOf({f.Columns + 5, f.Editor.CaretXY().Line}), f.Editor.CaretXY().Line - 1);
  EXPECT_GT(f.Editor.horizontalScrollBar()->maximum(), 0);
  f.Editor.SetCaretXY({1, 1});
  QTest::keyClick(&f.Editor, Qt::Key_Down);
  EXPECT_EQ(f.Editor.CaretXY(), (TBufferCoord{1, 2})) << "down is a line again";
}

TEST(SynEditWrapTest, AHookedStoreIsNotWrapped) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("orv-editor-wrap-" + std::to_string(::getpid()) + ".sql");
  std::ofstream(path, std::ios::binary) << std::string(500, 'x') << "\nb\n";
  TWrapFixture f("own");
  {
    TVirtualSynEditStringList store;
    store.Open(&f.Editor, path);
    f.Editor.SetWordWrap(false);
    f.Editor.SetWordWrap(true);
    EXPECT_EQ(f.Editor.LineCount(), 2);
    EXPECT_EQ(f.Editor.RowCount(), 2) << "the store's lines are not read for a wrap map";
    EXPECT_GT(f.Editor.horizontalScrollBar()->maximum(), 0);
    store.Clear();
  }
  EXPECT_TRUE(f.Editor.WordWrap());
  f.Editor.SetText(std::string(500, 'y'));
  EXPECT_GT(f.Editor.RowCount(), 1) << "the view's own lines wrap again";
  std::filesystem::remove(path);
}

} // namespace
} // namespace orv::ui
