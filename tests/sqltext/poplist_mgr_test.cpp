/*
 * Exercises TPoplistMgr in two roles: as a reader that joins raw tokens into elements with a state
 * and a bracket depth, and as the keeper of a stack of words and a stack of TPopItem values. Two
 * of the reader tests derive from it to open a text and collect its elements into a string. The
 * stack tests push and pop by hand with no text open, so their checks depend on the pushes made
 * earlier in the same test.
 */
#include "sqltext/poplist_mgr.h"

#include "sqltext/parser_assertion.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orv;

namespace {

// Opens a text for the element reader and describes every element as state[element]:depth.
class TElementReader : public TPoplistMgr {
public:
  std::string Read(std::string_view Text, TProcessStyle Style = TProcessStyle::psSQLServer) {
    OpenText(Text, Style);
    std::string out;
    // The limit keeps a reader that never reaches the end from hanging the test.
    for (int guard = 0; guard < 1000; ++guard) {
      NextToken();
      if (!out.empty())
        out += ' ';
      out += StateName(State()) + "[" + Element() + "]" + std::to_string(BracketOpenCount());
      // Tested after the append, so the end is described too. That is the None entry closing each
      // expected string, and it shows the depth left over: 1 for "dbo.f(".
      if (Eof())
        break;
    }
    CloseText();
    return out;
  }

private:
  static std::string StateName(TExtractState State) {
    const std::string& name = EnumName(State);
    return name.substr(3); // "exsSymbol" -> "Symbol"
  }
};

} // namespace

TEST(PoplistMgrTest, ElementsFromTokens) {
  // The depth is the one after the element's own break. In "f(x)" the closing bracket is the break
  // of x, so x already shows 0; in "( x )" a space ends x, which still shows 1, and the bracket
  // follows as a literal.
  struct TCase {
    const char* input;
    const char* expected;
  } cases[] = {
      {"dbo.T", "Symbol[dbo.T]0 None[]0"},
      {"dbo.f(", "Function[dbo.f]1 None[]1"},
      {"a.b.c(x)", "Function[a.b.c]1 Symbol[x]0 None[]0"},
      {"a.b.c (x)", "Symbol[a.b.c]0 Literal[(]1 Symbol[x]0 None[]0"},
      {"a. b", "Symbol[a. b]0 None[]0"},
      {"a.", "None[a.]0"},
      {"a.'x'", "Literal['x']0 None[]0"},
      {"FALSE", "Literal['false']0 None[]0"},
      {"True,", "Literal['true']0 None[]0"},
      {"f(x)", "Function[f]1 Symbol[x]0 None[]0"},
      {"( x )", "Literal[(]1 Symbol[x]1 Literal[)]0 None[]0"},
      {"a.@b @c.d", "Variable[a.@b]0 Variable[@c]0 Symbol[d]0 None[]0"},
      {"x=1;", "Symbol[x]0 WhiteSpace[=]0 Literal[1]0 None[]0"},
      {"x ;", "Symbol[x]0 WhiteSpace[;]0 None[]0"},
      {"* -- c", "Symbol[*]0 Comment[-- c]0 None[]0"},
      {"'s' 0x1 <  ", "Literal['s']0 Literal[0x1]0 Literal[<]0 WhiteSpace[]0 WhiteSpace[]0 None[]0"},
      {"[a].[b]", "Symbol[[a].[b]]0 None[]0"},
  };
  // One reader serves all rows, so nothing may carry over between texts: "dbo.f(" ends at depth 1,
  // and the row after it must again count from 0.
  TElementReader reader;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(reader.Read(c.input), c.expected);
  }
}

TEST(PoplistMgrTest, FastModeHandsOutRawTokens) {
  struct TFast : TPoplistMgr {
    std::string Run() {
      OpenText("dbo.T x", TProcessStyle::psSQLServer);
      // Without fast mode "dbo.T" would be one element; with it the parts arrive separately and
      // the full stop between them is lost.
      SetFastMode(true);
      std::string out;
      while (NextToken(), !Eof())
        out += Element() + "|";
      return out;
    }
  } fast;
  EXPECT_EQ(fast.Run(), "dbo|T|x|");
}

TEST(PoplistMgrTest, WithoutATextTheReaderIsAtTheEnd) {
  TPoplistMgr reader;
  reader.NextToken();
  EXPECT_TRUE(reader.Eof());
  EXPECT_EQ(reader.State(), TExtractState::exsNone);
}

TEST(PoplistMgrTest, WordStack) {
  TPoplistMgr p;
  // Words compare without regard to case and are kept in lower case, as FirstPopItem shows.
  p.PopOn("BEGIN", TCurrentMode::cmNone, 3);
  EXPECT_TRUE(p.InPopList("begin", TPopScan::scNewest));
  EXPECT_EQ(p.FirstPopItem(), "begin");
  EXPECT_TRUE(p.PopOff("Begin"));
  EXPECT_FALSE(p.PopOff("begin"));
  EXPECT_EQ(p.FirstPopItem(), "");
  EXPECT_EQ(p.CurrentPopMode(), TCurrentMode::cmNone);

  p.PopOn("if", TCurrentMode::cmNone, 1);
  p.PopOn("begin", TCurrentMode::cmNone, 2);
  p.PopOn("select", TCurrentMode::cmSelect, 3);
  p.PopOn("select", TCurrentMode::cmSelect, 4);
  EXPECT_EQ(p.StackTrace(), " select (4), select (3), begin (2), if (1)");
  EXPECT_EQ(p.CurrentPopMode(), TCurrentMode::cmSelect);
  EXPECT_EQ(p.PopLineNum("SELECT"), 4);
  EXPECT_EQ(p.PopLineNum("from"), -1);
  EXPECT_TRUE(p.HasPopAfter("select", "begin"));
  EXPECT_FALSE(p.HasPopAfter("begin", "select"));
  EXPECT_FALSE(p.HasPopAfter("while", "if"));
  // Counted from the top, begin is the third entry, so a depth of 3 reaches it and 2 does not. A
  // depth of 0 is not an empty search, as select is found with it.
  EXPECT_TRUE(p.IsInPopList("begin", 3));
  EXPECT_FALSE(p.IsInPopList("begin", 2));
  EXPECT_TRUE(p.IsInPopList("select", 0));
  EXPECT_TRUE(p.SetInPopList({"while", "IF"}));
  EXPECT_FALSE(p.SetInPopList({"while", "case"}));
  EXPECT_FALSE(p.InPopList("if", TPopScan::scNewest));
  EXPECT_TRUE(p.InPopList("if", TPopScan::scAnywhere));

  p.HoldPopList();
  EXPECT_TRUE(p.PopList().empty());
  p.PopOn("nested", TCurrentMode::cmFrom, 9);
  // Puts the parked words back in place of the current ones, so "nested" is gone. Only the words
  // survive: modes return as cmNone and line numbers as -1.
  p.RestorePopList();
  ASSERT_EQ(p.PopList().size(), 4u);
  EXPECT_EQ(p.CurrentPopMode(), TCurrentMode::cmNone); // restored words carry no data
  EXPECT_EQ(p.StackTrace(), " select (-1), select (-1), begin (-1), if (-1)");
  p.RestorePopList(); // nothing parked: no change
  EXPECT_EQ(p.PopList().size(), 4u);

  p.PopOffAll("SELECT");
  EXPECT_EQ(p.FirstPopItem(), "begin");
  p.PopOffAll("");
  EXPECT_TRUE(p.PopList().empty());
}

TEST(PoplistMgrTest, PopOffAllToBegin) {
  // A begin is removed only when the given word lies directly beneath it: if, begin, if, if
  // empties the stack, while x, begin, if, if keeps begin and x. Another word in between does not
  // protect older matches: if, x, if leaves x alone.
  struct TCase {
    std::vector<const char*> bottom_first;
    const char* expected; // newest first
  } cases[] = {
      {{"if", "begin", "if", "if"}, ""},
      {{"x", "begin", "if", "if"}, " begin (0), x (0)"},
      {{"x", "if", "begin", "if"}, " x (0)"},
      {{"if", "x", "if"}, " x (0)"},
      {{"begin", "x"}, " x (0), begin (0)"},
  };
  for (const TCase& c : cases) {
    TPoplistMgr p;
    for (const char* word : c.bottom_first)
      p.PopOn(word, TCurrentMode::cmNone, 0);
    p.PopOffAllToBegin("if");
    EXPECT_EQ(p.StackTrace(), c.expected);
  }
}

TEST(PoplistMgrTest, ItemStack) {
  TPoplistMgr p;
  EXPECT_EQ(p.LastPop(), TPopItem::piNA);
  // On an empty stack LastPop answers piNA, but that is no item, so asking for it by name is
  // false.
  EXPECT_FALSE(p.IsLastPop(TPopItem::piNA));
  EXPECT_THROW(p.PopOff(TPopItem::piSelect), std::out_of_range);

  p.PopOn(TPopItem::piFrom, TCurrentMode::cmNone, 0);
  p.PopOn(TPopItem::piSelect, TCurrentMode::cmNone, 0);
  // The order is given newest first. A list longer than the stack does not match, even if its
  // start does.
  EXPECT_TRUE(p.IsPopOrder({TPopItem::piSelect, TPopItem::piFrom}));
  EXPECT_FALSE(p.IsPopOrder({TPopItem::piFrom, TPopItem::piSelect}));
  EXPECT_FALSE(p.IsPopOrder({TPopItem::piSelect, TPopItem::piFrom, TPopItem::piNA}));
  EXPECT_TRUE(p.IsLastPop({TPopItem::piCase, TPopItem::piSelect}));
  EXPECT_TRUE(p.PopContains(TPopItem::piFrom));
  try {
    p.PopOff(TPopItem::piFrom);
    FAIL() << "a mismatched pop must fail";
  } catch (const EParserAssertion& e) {
    EXPECT_STREQ(e.what(), "Expected the pop off value to equal last item");
  }
  // The failed pop has left the stack as it was.
  EXPECT_EQ(p.LastPop(), TPopItem::piSelect);
  EXPECT_TRUE(p.PopOff(TPopItem::piSelect));
  EXPECT_EQ(p.LastPop(), TPopItem::piFrom);

  TPoplistMgr q;
  for (TPopItem item : {TPopItem::piNA, TPopItem::piCreate, TPopItem::piView})
    q.PopOn(item, TCurrentMode::cmNone, 0);
  // In both q and r piCreate lies just below the top. The answer is true in q, where another item
  // lies beneath it, and false in r, where it is the bottom.
  EXPECT_TRUE(q.IsLastPopPlusOne(TPopItem::piCreate));
  TPoplistMgr r;
  for (TPopItem item : {TPopItem::piCreate, TPopItem::piView})
    r.PopOn(item, TCurrentMode::cmNone, 0);
  EXPECT_FALSE(r.IsLastPopPlusOne(TPopItem::piCreate));
  EXPECT_EQ(EnumName(TPopItem::prPredicate), "prPredicate");
  // The two counts are fixed here, so adding or removing an enumerator means changing them too.
  EXPECT_EQ(EnumInfoOf<TPopItem>().Count(), 61);
  EXPECT_EQ(EnumInfoOf<TCurrentMode>().Count(), 33);
}
