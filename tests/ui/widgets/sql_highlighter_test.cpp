#include "ui/widgets/sql_highlighter.h"

#include "ui/widgets/syn_edit.h"
#include "ui/support/ui_test_support.h"

#include <QtGui/QImage>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::ui {
namespace {

// The tokens of Line as "text:kind" words.
std::string Tokens(TLarchSQLHighlight& H, const QString& Line, int LineNumber = 1) {
  std::string out;
  for (H.SetLine(Line, LineNumber); !H.GetEol(); H.Next()) {
    if (H.GetTokenKind() == tkSpace)
      continue;
    out += (out.empty() ? "" : " ") + H.GetToken().toStdString() + ":" + std::to_string(H.GetTokenKind());
  }
  return out;
}

std::string DiffWords(TLarchSQLHighlight& H, const QString& Line, int LineNumber) {
  std::string out;
  for (H.SetLine(Line, LineNumber); !H.GetEol(); H.Next())
    if (H.GetTokenKind() == tkDifference) {
      out += (out.empty() ? "" : "|") + H.GetToken().toStdString();
      EXPECT_EQ(H.GetTokenAttribute(), H.DifferenceAttri());
    }
  return out;
}

TEST(SqlHighlighterTest, DifferenceTokensTakeTheColumnsOfTheirSide) {
  // Line 2: "SELECT a, bb FROM t" against "SELECT a, cc new FROM u": bb/cc at 11, "new" added
  // on the right at 14 (its left range is 0 at 0), t/u at 19 on the left and 23 on the right.
  const std::vector<TWordDiff> diffs = {
      {1, 2, 1, 1, 1, 1},    // an earlier line
      {2, 2, 2, 11, 2, 11},  // bb / cc
      {2, 1, 3, 14, 0, 0},   // added: new
      {2, 2, 1, 23, 1, 19},  // t / u
      {3, 2, 3, 1, 3, 1},    // a later line
  };
  TLarchSQLHighlight left;
  TLarchSQLHighlight right;
  right.SetIsCompareTarget(true);
  left.SetWrongWordList(&diffs);
  right.SetWrongWordList(&diffs);
  const struct {
    TLarchSQLHighlight* H;
    QString Line;
    int Number;
    std::string Words;
  } cases[] = {
      {&left, "SELECT a, bb FROM t", 2, "bb|t"},
      {&right, "SELECT a, cc new FROM u", 2, "cc|new|u"},
      {&left, "SELECT a, bb FROM t", 4, ""},
      {&right, "abcd", 3, "abc"},
      {&left, "SELECT", 1, "S"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line.toStdString());
    EXPECT_EQ(DiffWords(*c.H, c.Line, c.Number), c.Words);
  }
}

TEST(SqlHighlighterTest, ALineWithoutRecordsTokenisesAsTheSqlScanner) {
  TLarchSQLHighlight h;
  const std::vector<TWordDiff> other_line = {{7, 2, 1, 1, 1, 1}};
  const QString line = "SELECT count(*) FROM [T] WHERE x = 'a' -- c";
  const std::string plain = Tokens(h, line);
  EXPECT_EQ(plain, "SELECT:6 count:4 (:13 *:13 ):13 FROM:6 [T]:18 WHERE:6 x:5 =:13 'a':12 -- c:0");
  h.SetWrongWordList(&other_line);
  EXPECT_EQ(Tokens(h, line), plain);
}

TEST(SqlHighlighterTest, TheScannerDoesNotSeeInsideADifferenceToken) {
  // The difference covers "x '" : the string's quote is inside it, so the rest is not a string.
  const std::vector<TWordDiff> diffs = {{1, 2, 3, 1, 3, 1}};
  TLarchSQLHighlight h;
  h.SetWrongWordList(&diffs);
  EXPECT_EQ(Tokens(h, "x 'ab' y"), "x ':21 ab:5 ' y:12");
  // Without it the quote opens a string.
  h.SetWrongWordList(nullptr);
  EXPECT_EQ(Tokens(h, "x 'ab' y"), "x:5 'ab':12 y:5");
}

TEST(SqlHighlighterTest, TheDifferenceTokenRunsItsRangeFromTheCurrentColumn) {
  // A range of 3 from column 2: the scanner's "abc" starts before it; the next token starts
  // inside it (the space at column 4) and takes the range's full length from there.
  const std::vector<TWordDiff> diffs = {{1, 2, 3, 2, 3, 2}};
  TLarchSQLHighlight h;
  h.SetWrongWordList(&diffs);
  EXPECT_EQ(DiffWords(h, "abc defgh", 1), " de");
}

struct THitCase {
  const char* Name;
  THighlightOperator Op;
  bool CaseInsensitive;
  QString Term;
  QString Line;
  std::string Hits; // "column+width" words
};

std::string Hits(const TSearchRowResults& Results) {
  std::string out;
  for (const TSearchRowResult& r : Results) {
    out += (out.empty() ? "" : " ") + std::to_string(r.Offset) + "+" + std::to_string(r.Width);
    EXPECT_EQ(r.PaintText.size(), r.Width);
  }
  return out;
}

TEST(SearchHighlightTest, EachOperatorFindsItsHits) {
  const THitCase cases[] = {
      {"contains, every occurrence", THighlightOperator::hoContains, true, "Ab", "ab xAB ab", "1+2 5+2 8+2"},
      {"contains, no overlaps", THighlightOperator::hoContains, false, "aa", "aaaa a", "1+2 3+2"},
      {"contains, case kept", THighlightOperator::hoContains, false, "Ab", "ab Ab", "4+2"},
      {"starts with, a direct repeat too", THighlightOperator::hoStartsWith, false, "ab", "ababx ab", "1+2 3+2"},
      {"starts with, not later", THighlightOperator::hoStartsWith, false, "ab", "x ab", ""},
      {"ends with, at most one", THighlightOperator::hoEndsWith, false, "ab", "ab ab", "4+2"},
      {"equal, a name before a dot", THighlightOperator::hoEqual, true, "dbo", "select dbo.t, dbox", "8+3"},
      {"equal, not the start of a longer word", THighlightOperator::hoEqual, false, "dbo", "dbox", ""},
      {"equal, every whole word", THighlightOperator::hoEqual, false, "a", "ab a a_ a", "4+1 9+1"},
      {"not contains", THighlightOperator::hoNotContains, false, "a", "a", ""},
      {"not starts with", THighlightOperator::hoNotStartsWith, false, "a", "a", ""},
      {"not ends with", THighlightOperator::hoNotEndsWith, false, "a", "a", ""},
      {"not equal", THighlightOperator::hoNotEqual, false, "a", "a", ""},
      {"in list", THighlightOperator::hoInList, false, "a", "a", ""},
      {"not in list", THighlightOperator::hoNotInList, false, "a", "a", ""},
      {"regex, with character properties", THighlightOperator::hoRegEx, false, "\\w+", "größe x", "1+5 7+1"},
      {"regex, case-insensitive", THighlightOperator::hoRegEx, true, "ÄB", "xäb", "2+2"},
      {"regex, empty matches are not hits", THighlightOperator::hoRegEx, false, "x*", "axb", "2+1"},
  };
  for (const THitCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSearchTextHightlightPlugin plugin(nullptr);
    plugin.AddSearchTerm(c.Term, c.Op, c.CaseInsensitive);
    EXPECT_TRUE(plugin.ShowSearchHighlight());
    EXPECT_EQ(Hits(plugin.LineHits(c.Line)), c.Hits);
  }
}

TEST(SearchHighlightTest, TermsCollectInOrderAndAMatcherReplacesThePattern) {
  TSearchTextHightlightPlugin plugin(nullptr);
  EXPECT_THROW(
      {
        try {
          plugin.AddSearchRegEx({});
        } catch (const EEditorCommands& e) {
          EXPECT_STREQ(e.what(), "You must call AddSearchTerm first");
          throw;
        }
      },
      EEditorCommands);
  plugin.AddSearchTerm("b", THighlightOperator::hoContains, false);
  plugin.AddSearchTerm("ignored", THighlightOperator::hoRegEx, false);
  plugin.AddSearchRegEx([](const QString& Line, const QString& Pattern, TRegArray& Matches) {
    EXPECT_EQ(Pattern, "ignored");
    Matches.push_back({1, int(Line.size())});
  });
  EXPECT_EQ(Hits(plugin.LineHits("abc")), "2+1 1+3");
  plugin.ClearSearchTerms();
  EXPECT_FALSE(plugin.ShowSearchHighlight());
  EXPECT_EQ(Hits(plugin.LineHits("abc")), "");
}

// A pattern that fails paints nothing and tells the host once, however often it is painted.
TEST(SearchHighlightTest, AFailingPatternPaintsNothingAndIsReportedOnce) {
  TSynEdit editor;
  editor.resize(400, 200);
  editor.SetText("a(b\nc(d");
  std::vector<std::string> errors;
  editor.SearchHighlight().OnError = [&](const std::string& Message) { errors.push_back(Message); };
  editor.SearchHighlight().AddSearchTerm("(", THighlightOperator::hoRegEx, false);
  editor.SearchHighlight().AddSearchTerm("d", THighlightOperator::hoContains, false);
  editor.SearchHighlight().AddSearchTerm("throws", THighlightOperator::hoRegEx, false);
  editor.SearchHighlight().AddSearchRegEx(
      [](const QString&, const QString&, TRegArray&) { throw std::runtime_error("matcher broke"); });
  editor.SearchHighlight().Attribute()->SetBackground(QColor(0, 255, 255));
  editor.show();
  for (int pass = 0; pass < 3; ++pass) {
    editor.viewport()->repaint();
    test::ProcessEventsNow();
  }
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "\"(\" failed as RegEx with missing closing parenthesis at offset 1");
  EXPECT_EQ(errors[1], "\"throws\" failed as RegEx with matcher broke");
  // The working term still paints.
  const QImage shot = editor.viewport()->grab().toImage();
  const QRect d = editor.CharRect({3, 2});
  EXPECT_EQ(shot.pixelColor(d.left() + 1, d.top() + 1), QColor(0, 255, 255));
  TBufferCoord first;
  EXPECT_TRUE(editor.SearchHighlight().TryFindFirstMatch(first));
  EXPECT_EQ(first, (TBufferCoord{3, 2}));
}

TEST(SearchHighlightTest, FirstMatchWithoutTermsOrHits) {
  TSynEdit editor;
  editor.SetText("abc");
  TBufferCoord pos{5, 5};
  EXPECT_FALSE(editor.SearchHighlight().TryFindFirstMatch(pos));
  EXPECT_EQ(pos, (TBufferCoord{1, 1}));
  editor.SearchHighlight().AddSearchTerm("q", THighlightOperator::hoContains, false);
  EXPECT_FALSE(editor.SearchHighlight().TryFindFirstMatch(pos));
  TSearchTextHightlightPlugin orphan(nullptr);
  orphan.AddSearchTerm("a", THighlightOperator::hoContains, false);
  EXPECT_FALSE(orphan.TryFindFirstMatch(pos));
}

// The bracket colours where the caret stands: the bracket at the caret wins over the one before
// it; brackets in strings, and square brackets, are never coloured.
TEST(MatchingBracketTest, OnlySymbolBracketsAreColoured) {
  const QColor back(255, 0, 255);
  const struct {
    const char* Name;
    TBufferCoord Caret;
    std::vector<int> Coloured; // columns of line 1
  } cases[] = {
      {"at an opening bracket, with its partner", {2, 1}, {2, 6}},
      {"just after a closing bracket", {10, 1}, {7, 9}},
      {"at the caret over the one before", {7, 1}, {7, 9}},
      {"inside a string", {13, 1}, {}},
      {"just after a bracket inside a string", {14, 1}, {}},
      {"square brackets", {19, 1}, {}},
      {"no bracket", {4, 1}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TSynEdit editor;
    editor.resize(500, 100);
    editor.SetText("f(a,b)(c)y '(a)' [q]");
    editor.BracketBack = back;
    editor.BracketFore = QColor(0, 0, 0);
    editor.show();
    editor.activateWindow();
    editor.setFocus();
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return editor.hasFocus(); }));
    editor.SetCaretXY(c.Caret);
    test::ProcessEventsNow();
    const QImage shot = editor.viewport()->grab().toImage();
    std::vector<int> coloured;
    for (int column = 1; column <= 20; ++column) {
      const QRect r = editor.CharRect({column, 1});
      if (shot.pixelColor(r.left() + r.width() - 2, r.top() + 1) == back)
        coloured.push_back(column);
    }
    EXPECT_EQ(coloured, c.Coloured);
  }
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// The two attributes the add-ons bring, by their names; a search hit whose start is where the
// selection begins is left to the selection's own look, every other hit is painted.
TEST(SearchHighlightTest, AttributesByNameAndAHitUnderTheSelectionStartIsLeftAlone) {
  TLarchSQLHighlight highlighter;
  EXPECT_EQ("Difference", highlighter.DifferenceAttri()->Name().toStdString());
  EXPECT_EQ(TSynHighlighterAttributes::TFontStyles(), highlighter.DifferenceAttri()->Style());

  TSynEdit editor;
  editor.resize(400, 100);
  editor.SetText("abc abc");
  EXPECT_EQ("Search", editor.SearchHighlight().Attribute()->Name().toStdString());
  const QColor hit(0, 255, 255);
  editor.SearchHighlight().AddSearchTerm("abc", THighlightOperator::hoContains, false);
  editor.SearchHighlight().Attribute()->SetBackground(hit);
  editor.show();
  editor.SetCaretXY({8, 1}); // the caret stays off the columns read
  const auto painted = [&](int AColumn) {
    editor.viewport()->repaint();
    test::ProcessEventsNow();
    const QImage shot = editor.viewport()->grab().toImage();
    const QRect r = editor.CharRect({AColumn, 1});
    return shot.pixelColor(r.right() - 1, r.top() + 1) == hit;
  };
  EXPECT_TRUE(painted(1));
  EXPECT_TRUE(painted(5));
  editor.SetSelection({5, 1}, {8, 1});
  EXPECT_TRUE(painted(1));
  EXPECT_FALSE(painted(5)) << "the selection begins at this hit";
  editor.SetSelection({6, 1}, {8, 1});
  EXPECT_TRUE(painted(5)) << "a selection inside the hit does not hide it";
}

} // namespace
} // namespace orv::ui
