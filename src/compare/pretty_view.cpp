/*
 * Lays out a MySQL query or view definition with line breaks and indents, and passes other text
 * through keyword handlers. PrettyView picks the path. On the token path Tokenize fills FTokens,
 * and the Format methods walk index ranges of it, append to FWriter and return the index where
 * they stopped, so that the caller can write the rest. On the keyword path the inherited reader
 * calls the handlers, which append to FResult. FAtLineStart and FLastTokenText must follow each
 * write of the first path, as they decide the spacing; FWords and FConsumed tell the nested loops
 * of the second which construct surrounds them and whether an element is already written.
 */
#include "compare/pretty_view.h"

#include "core/larch_stream.h"
#include "core/text_compare.h"
#include "sqltext/lexor.h"

#include <array>
#include <string_view>
#include <unordered_map>

namespace orv {

// WriteRange raises these to upper case when asked to, which happens for the parts around the
// query: the view header, the head of a WITH expression and the check option.
static constexpr std::array<std::string_view, 14> kHeaderWords = {
    "create", "alter", "or",   "replace", "algorithm", "definer", "sql",
    "security", "view", "as", "with",    "check",     "option",  "recursive"};

// A bracket after one of these words keeps its blank, as in "in (", while after a word in neither
// this list nor kOperators it is written tight, as in "count(". The empty entry matches nothing,
// because InList skips it.
static constexpr std::array<std::string_view, 16> kNoSpaceBracketWords = {
    "from", "join", "on", "where", "and", "or", "when", "then",
    "else", "in",   "exists", "not", "using", "as", "by", ""};

static constexpr std::array<std::string_view, 12> kOperators = {
    "=", "<", ">", "<=", ">=", "<>", "!=", "+", "-", "*", "/", "%"};

// At bracket depth 0 each of these starts a line in FormatSelect, and a JOIN that follows directly
// stays on that line.
static constexpr std::array<std::string_view, 7> kJoinWords = {
    "left", "right", "inner", "outer", "cross", "natural", "straight_join"};

// Compares without regard to case. Empty entries are passed over, so an empty Word, as
// FLastTokenText is at a line start, is never found.
template <size_t N>
static bool InList(const std::array<std::string_view, N>& List, std::string_view Word) {
  for (std::string_view entry : List)
    if (!entry.empty() && SameText(entry, Word))
      return true;
  return false;
}

// One lexer step can give two tokens: the text read, and the punctuation that ended it. If "f" is
// reported as ended by an open bracket, both "f" and "(" are stored. White space is dropped, since
// NeedsSpace works the blanks out again, while comments are kept as tokens.
void TPrettyView::Tokenize(const std::string& Script) {
  FTokens.clear();
  TLarchStream stream = TLarchStream::FromText(Script);
  TLexor lex(stream);
  lex.SetLanguage(TProcessStyle::psMySQL);
  lex.SetAllowComments(true);
  lex.SetAllowInlineComments(true);
  lex.SetIsXMLStyle(false);
  lex.SetQuotedIdentifier(true);
  lex.Initialize();
  TTokenBreak last_break = TTokenBreak::tbSpace;
  for (;;) {
    const std::uint16_t kind = lex.NextToken();
    if (kind == tkEOF)
      break;
    if (kind != tkWhiteSpace && kind != '\t') {
      // Brackets and semicolons can also arrive as tokens with no text; their kind is then the
      // character itself, and the text is made from it.
      const std::string& text = lex.TokenString();
      // A string right after N or a character-set introducer (N'x', _utf8mb4'x') is one
      // literal: a blank between them would make the introducer a column name.
      if (kind == tkString && last_break == TTokenBreak::tbNone && !FTokens.empty() &&
          FTokens.back().TokenType == tkSymbol &&
          (SameText(FTokens.back().Text, "n") || FTokens.back().Text.front() == '_'))
        FTokens.back().Text += text;
      else if (!text.empty())
        FTokens.push_back({kind, text});
      else if (kind == '(' || kind == ')' || kind == ';')
        FTokens.push_back({kind, std::string(1, static_cast<char>(kind))});
    }
    const TTokenBreak ends = lex.EndsWith();
    // White space counts as a space whatever break it reports, so the string in "n 'x'" is not
    // joined to the word before the blank.
    last_break = kind == tkWhiteSpace || kind == '\t' ? TTokenBreak::tbSpace : ends;
    // Spaces and line ends are not stored; only these five breaks carry meaning for the layout.
    if (ends == TTokenBreak::tbComma || ends == TTokenBreak::tbOpenBracket ||
        ends == TTokenBreak::tbCloseBracket || ends == TTokenBreak::tbSemiColon ||
        ends == TTokenBreak::tbFullStop)
      FTokens.push_back({tkSymbol, std::string(BreakText(ends))});
  }
}

// FLastTokenText is cleared so that the spacing, bracket and JOIN tests do not look back at a word
// of the line above. Indent must not be negative, as it is cast to an unsigned length.
void TPrettyView::NewLine(int Indent) {
  FWriter += "\r\n";
  FWriter.append(static_cast<size_t>(Indent), ' ');
  FAtLineStart = true;
  FLastTokenText.clear();
}

// Joins operators that arrive as single characters: for the tokens a, <, =, b the "=" sees "<"
// before it and takes no blank, while "b" sees "=" and takes one, which gives "a <= b". A name
// after "@" or "." also stays attached.
bool TPrettyView::NeedsSpace(const std::string& Text) const {
  if (FAtLineStart)
    return false;
  const std::string& last = FLastTokenText;
  if (Text == "=" && (last == "<" || last == ">" || last == "!"))
    return false;
  if (Text == ">" && last == "<")
    return false;
  if (Text == "," || Text == ")" || Text == "." || Text == ";")
    return false;
  return !(last.empty() || last == "(" || last == "." || last == "@");
}

// False only lifts the ban on a blank; NeedsSpace still has the last word. At a line start the
// last text is empty and the answer is true.
bool TPrettyView::NoSpaceBeforeBracket() const {
  return !InList(kNoSpaceBracketWords, FLastTokenText) && !InList(kOperators, FLastTokenText);
}

// The text is remembered as written, upper case included, so tests on FLastTokenText of words must
// ignore case.
void TPrettyView::WriteToken(const std::string& Text, bool Upper, bool NoSpace) {
  const std::string text = Upper ? UpperCaseAscii(Text) : Text;
  if (!NoSpace && NeedsSpace(text))
    FWriter += ' ';
  FWriter += text;
  FAtLineStart = false;
  FLastTokenText = text;
}

// A comment gets a line to itself, because a token written after a line comment would become part
// of it. One that holds only white space writes nothing, not even the line break.
void TPrettyView::WriteComment(const std::string& Text, int Indent) {
  const size_t start = Text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos)
    return;
  const size_t end = Text.find_last_not_of(" \t\r\n");
  if (!FAtLineStart)
    NewLine(Indent);
  WriteToken(Text.substr(start, end - start + 1), false, true);
  NewLine(Indent);
}

// The index is not checked here, so it must lie within FTokens.
bool TPrettyView::IsComment(int I) const {
  const std::uint16_t kind = FTokens[static_cast<size_t>(I)].TokenType;
  return kind == tkLineComment || kind == tkBlockComment;
}

// An index outside FTokens gives false, which lets callers ask about the token after the current
// one without testing for the end first.
bool TPrettyView::IsWord(int I, const char* Word) const {
  return I >= 0 && I < static_cast<int>(FTokens.size()) &&
         SameText(FTokens[static_cast<size_t>(I)].Text, Word);
}

// Covers From up to but not including To, and writes nothing when the two are equal. Callers rely
// on this when they pass the stop index of a query that was laid out completely.
void TPrettyView::WriteRange(int From, int To, bool UpperKeywords) {
  for (int i = From; i < To; ++i) {
    const TPrettyToken& token = FTokens[static_cast<size_t>(i)];
    if (token.Text.empty())
      continue;
    if (IsComment(i)) {
      WriteComment(token.Text, 0);
      continue;
    }
    WriteToken(token.Text, UpperKeywords && InList(kHeaderWords, token.Text), false);
  }
}

// Gives the index of the ")" that closes the first "(" at or after From, or -1 when it stays open.
// For ( a ( b ) ) the depth runs 1, 2, 1, 0 and the last index, 5, is returned.
int TPrettyView::MatchBracket(int From, int To) const {
  int depth = 0;
  for (int i = From; i < To; ++i) {
    const std::string& text = FTokens[static_cast<size_t>(i)].Text;
    if (text == "(")
      ++depth;
    else if (text == ")" && depth > 0 && --depth == 0)
      return i;
  }
  return -1;
}

// The first "as" at depth 0 (after a "view" at depth 0 when AfterView is set).
static int FindAsAt(const std::vector<TPrettyToken>& Tokens, int From, int To, bool AfterView) {
  // Counting brackets keeps an "as" inside a column list or a cast from being taken for the one
  // searched. A ")" without an opener is ignored, so the depth does not fall below zero.
  int depth = 0;
  bool view_seen = !AfterView;
  for (int i = From; i < To; ++i) {
    const std::string& text = Tokens[static_cast<size_t>(i)].Text;
    if (text == "(")
      ++depth;
    else if (text == ")" && depth > 0)
      --depth;
    else if (depth == 0 && SameText(text, "view"))
      view_seen = true;
    else if (depth == 0 && view_seen && SameText(text, "as"))
      return i;
  }
  return -1;
}

int TPrettyView::FindViewAs(int From, int To) const { return FindAsAt(FTokens, From, To, true); }

int TPrettyView::FindAs(int From, int To) const { return FindAsAt(FTokens, From, To, false); }

// Gives the index of the WITH, not of CHECK, so that the whole clause can be cut off. With WITH at
// 20 and CASCADED at 21, next moves to 22, CHECK and OPTION are found at 22 and 23, and 20 is
// returned. A WITH that opens a table expression fails the word test and the search goes on.
int TPrettyView::FindCheckOption(int From, int To) const {
  int depth = 0;
  for (int i = From; i < To; ++i) {
    const std::string& text = FTokens[static_cast<size_t>(i)].Text;
    if (text == "(")
      ++depth;
    else if (text == ")" && depth > 0)
      --depth;
    if (depth != 0 || !SameText(text, "with"))
      continue;
    int next = i + 1;
    if (IsWord(next, "local") || IsWord(next, "cascaded"))
      ++next;
    if (next + 1 < To && IsWord(next, "check") && IsWord(next + 1, "option"))
      return i;
  }
  return -1;
}

bool TPrettyView::IsSubquery(int I, int To) const {
  if (FTokens[static_cast<size_t>(I)].Text != "(")
    return false;
  for (int i = I + 1; i < To; ++i) {
    if (IsComment(i))
      continue;
    return IsWord(i, "select") || IsWord(i, "with");
  }
  return false;
}

// Writes three parts: the header up to and including AS, the query, and the check option. The
// final semicolon is taken off the range first, so that it ends up directly behind the last token.
void TPrettyView::FormatView(int From, int To) {
  const bool semicolon = To > From && FTokens[static_cast<size_t>(To - 1)].Text == ";";
  if (semicolon)
    --To;
  const int as = FindViewAs(From, To);
  if (as < 0) {
    WriteRange(From, To, true);
  } else {
    WriteRange(From, as + 1, true);
    // The clause is found before the query is laid out, otherwise FormatQuery would run on into it
    // and it would get no line of its own.
    const int check = FindCheckOption(as + 1, To);
    const int query_end = check < 0 ? To : check;
    if (query_end > as + 1) {
      NewLine(0);
      const int stop = FormatQuery(as + 1, query_end, 0);
      // A ")" without its "(" ends the layout: what follows is written as it stands.
      WriteRange(stop, query_end, false);
    }
    if (check >= 0) {
      NewLine(0);
      WriteRange(check, To, true);
    }
  }
  if (semicolon)
    WriteToken(";", false, true);
}

// Returns the index of the first token not laid out. It is To for a query read completely, and
// earlier when an unmatched ")" or a semicolon stops FormatSelect.
int TPrettyView::FormatQuery(int I, int To, int Indent) {
  if (I < To && IsWord(I, "with"))
    I = FormatWith(I, To, Indent);
  return FormatSelect(I, To, Indent);
}

// Writes the table expressions and returns the index where the main query begins. With Indent 0,
// "with a as (select 1) select 2" puts the brackets at column 3, the inner query at 6 and the main
// SELECT back at 0.
int TPrettyView::FormatWith(int I, int To, int Indent) {
  WriteToken("WITH", false, FAtLineStart);
  ++I;
  if (I < To && IsWord(I, "recursive"))
    WriteToken("RECURSIVE", false, false), ++I;
  for (bool first = true; I < To; first = false) {
    if (!first)
      NewLine(Indent + 3);
    const int as = FindAs(I, To);
    // Without an AS there is no structure to follow: the rest is written in one run, and returning
    // To leaves FormatSelect nothing to do.
    if (as < 0) {
      WriteRange(I, To, false);
      return To;
    }
    WriteRange(I, as + 1, true);
    I = as + 1;
    if (I >= To || FTokens[static_cast<size_t>(I)].Text != "(")
      return I;
    NewLine(Indent + 3);
    WriteToken("(", false, true);
    const int close = MatchBracket(I, To);
    // An unclosed bracket has no end to indent to, so the remainder is written plainly here too.
    if (close < 0) {
      WriteRange(I + 1, To, false);
      return To;
    }
    if (close > I + 1) {
      NewLine(Indent + 6);
      const int stop = FormatQuery(I + 1, close, Indent + 6);
      WriteRange(stop, close, false);
    }
    NewLine(Indent + 3);
    WriteToken(")", false, true);
    I = close + 1;
    // Only a comma leads to another expression; anything else after the bracket belongs to the
    // main query.
    if (I < To && FTokens[static_cast<size_t>(I)].Text == ",") {
      WriteToken(",", false, true);
      ++I;
      continue;
    }
    break;
  }
  if (I < To)
    NewLine(Indent);
  return I;
}

// Returns the index after the closing bracket. When there is none, only the "(" is written and the
// caller goes on with the next token as part of its own query.
int TPrettyView::WriteSubquery(int I, int To, int Indent) {
  WriteToken("(", false, NoSpaceBeforeBracket());
  const int close = MatchBracket(I, To);
  if (close < 0)
    return I + 1;
  NewLine(Indent + 3);
  const int stop = FormatQuery(I + 1, close, Indent + 3);
  WriteRange(stop, close, false);
  NewLine(Indent);
  WriteToken(")", false, true);
  return close + 1;
}

// Clause words count only at depth 0, so the "from" in "extract(year from d)" stays in its line.
// Depth counts brackets other than those of subqueries, which WriteSubquery consumes whole. The
// result is To, or the index of an unmatched ")" or a semicolon.
int TPrettyView::FormatSelect(int I, int To, int Indent) {
  enum class TClause { clNone, clSelectList, clOther } clause = TClause::clNone;
  int depth = 0;
  // Each new clause also ends the select list, so the commas after it no longer break the line.
  const auto clause_word = [&](const std::string& Text, int LineIndent) {
    NewLine(LineIndent);
    WriteToken(Text, true, true);
    clause = TClause::clOther;
  };
  while (I < To) {
    const std::string& text = FTokens[static_cast<size_t>(I)].Text;
    if (IsComment(I)) {
      WriteComment(text, Indent);
      ++I;
      continue;
    }
    if (text == "(") {
      // The nested call has its own depth and clause, so the inner query leaves this one's state
      // as it was.
      if (IsSubquery(I, To)) {
        I = WriteSubquery(I, To, Indent);
        continue;
      }
      WriteToken("(", false, NoSpaceBeforeBracket());
      ++depth;
      ++I;
      continue;
    }
    if (text == ")") {
      if (depth == 0)
        return I;
      WriteToken(")", false, true);
      --depth;
      ++I;
      continue;
    }
    if (text == ";")
      return I;
    const std::string lower = LowerCaseAscii(text);
    if (depth == 0) {
      if (lower == "select") {
        if (!FAtLineStart)
          NewLine(Indent);
        WriteToken("SELECT", false, true);
        NewLine(Indent + 3);
        clause = TClause::clSelectList;
        ++I;
        continue;
      }
      if (lower == "from" || lower == "where" || lower == "having" || lower == "window" ||
          lower == "limit" || lower == "into") {
        clause_word(text, Indent);
        ++I;
        continue;
      }
      if (lower == "using") {
        clause_word(text, Indent + 3);
        ++I;
        continue;
      }
      // Without a BY behind it the word is written like any other.
      if ((lower == "group" || lower == "order") && IsWord(I + 1, "by")) {
        clause_word(text, Indent);
        WriteToken("BY", false, false);
        I += 2;
        continue;
      }
      // The query after UNION starts afresh: its SELECT finds the line already broken by the
      // second NewLine and adds no empty one.
      if (lower == "union") {
        NewLine(Indent);
        WriteToken("UNION", false, true);
        ++I;
        if (IsWord(I, "all") || IsWord(I, "distinct"))
          WriteToken(FTokens[static_cast<size_t>(I++)].Text, true, false);
        NewLine(Indent);
        clause = TClause::clNone;
        continue;
      }
      if (InList(kJoinWords, lower)) {
        clause_word(text, Indent);
        ++I;
        continue;
      }
      if (lower == "join") {
        // After "LEFT" the JOIN stays in the line; after a table name it opens a new one.
        if (!InList(kJoinWords, FLastTokenText))
          NewLine(Indent);
        WriteToken("JOIN", false, FAtLineStart);
        clause = TClause::clOther;
        ++I;
        continue;
      }
      if (lower == "on") {
        clause_word(text, Indent + 3);
        ++I;
        continue;
      }
    }
    if (text == ",") {
      WriteToken(",", false, true);
      // In "select a, f(b, c), d" the first and last commas break the line, while the one inside f
      // is at depth 1 and does not.
      if (clause == TClause::clSelectList && depth == 0)
        NewLine(Indent + 3);
      ++I;
      continue;
    }
    // These words are raised at any depth; names and other words keep the case they came in.
    const bool flow = lower == "case" || lower == "when" || lower == "then" || lower == "else" ||
                      lower == "end";
    WriteToken(text, flow, false);
    ++I;
  }
  return I;
}

static std::string TrimmedRight(std::string Text) {
  // The cast keeps bytes above 127, as in UTF-8 text, from counting as negative and being cut off.
  while (!Text.empty() && static_cast<unsigned char>(Text.back()) <= ' ')
    Text.pop_back();
  return Text;
}

std::string TPrettyView::PrettyView(const std::string& Script) {
  Tokenize(Script);
  const int count = static_cast<int>(FTokens.size());
  // The first token decides, so a text that opens with a comment takes the keyword path.
  const bool query = count > 0 && (IsWord(0, "select") || IsWord(0, "with"));
  const bool view =
      count > 0 && (IsWord(0, "create") || IsWord(0, "alter")) && FindViewAs(0, count) >= 0;
  if (!query && !view)
    return count == 0 ? std::string() : KeywordPath(Script);
  FWriter.clear();
  FLastTokenText.clear();
  FAtLineStart = true;
  if (view) {
    FormatView(0, count);
    return TrimmedRight(FWriter);
  }
  int end = count;
  const bool semicolon = FTokens.back().Text == ";";
  if (semicolon)
    --end;
  // The result for a bare query therefore begins with a line break, which stays, as only the right
  // end is trimmed.
  NewLine(0);
  const int stop = FormatQuery(0, end, 0);
  // A ")" without its "(" ends the layout: what follows is written as it stands.
  WriteRange(stop, end, false);
  if (semicolon)
    WriteToken(";", false, true);
  return TrimmedRight(FWriter);
}

// ---- the keyword path ----------------------------------------------------------------------

TPrettyView::TPrettyView() : TDependencyExtract3(TLoadType::ltMySQL) {}

// Keys are in lower case to match the lowered word. A word without an entry gives nullptr, which
// means no handler.
TDependHandler TPrettyView::WordTest(std::string_view word) const {
  using T = TPrettyView;
  static const std::unordered_map<std::string, TDependHandler> table = [] {
    std::unordered_map<std::string, TDependHandler> t;
    const auto bind = [&](std::initializer_list<const char*> Words, auto Handler) {
      for (const char* w : Words)
        t[w] = static_cast<TDependHandler>(Handler);
    };
    bind({"create"}, &T::CreateAlterMode);
    bind({"as"}, &T::AsMode);
    bind({"select"}, &T::SelectMode);
    bind({"order", "group"}, &T::OrderMode);
    bind({"from", "where", "having", "window", "limit", "into"}, &T::FromMode);
    bind({"union"}, &T::UnionMode);
    bind({"on"}, &T::OnMode);
    bind({"left", "right", "inner", "cross", "outer", "natural", "straight_join", "{"},
         &T::BeforeJoinMode);
    bind({"join"}, &T::JoinMode);
    bind({"year"}, &T::YearFunction);
    bind({"group_concat"}, &T::GCFunction);
    return t;
  }();
  const auto found = table.find(LowerCaseAscii(word));
  return found == table.end() ? nullptr : found->second;
}

// Clearing the mark before each read limits it to one element.
void TPrettyView::NextElement() {
  FConsumed = false;
  TDependencyExtract3::NextElement();
}

void TPrettyView::Consume() {
  FConsumed = true;
  ResetElement();
}

std::string_view TPrettyView::NewestWord() const {
  return FWords.empty() ? std::string_view() : std::string_view(FWords.back());
}

void TPrettyView::AppendBreak() { FResult += BreakText(Ends()); }

void TPrettyView::AppendToken(const std::string& Element, bool Upper) {
  if (EOF_() || FConsumed)
    return;
  if (State() != TExtractState::exsSymbol && State() != TExtractState::exsFunction &&
      Element.empty()) {
    // Literals, operators and words the reader set aside: as the text has them, with the
    // break that follows them.
    FResult += EntireTokenString();
    return;
  }
  FResult += Upper ? UpperCaseAscii(Element) : Element;
  AppendBreak();
}

// Text ends with a line break, looking back over spaces.
static bool EndsWithBreak(const std::string& Text) {
  size_t end = Text.size();
  while (end > 1 && Text[end - 1] == ' ')
    --end;
  return end > 1 && (Text[end - 1] == '\r' || Text[end - 1] == '\n');
}

// Writes elements until the statement ends or the bracket around the clause closes. For a clause
// entered at bracket count 1, the ")" that brings it to 0 is still written and then stops the
// loop. Nested keywords write themselves through their handlers, and the closing Consume keeps the
// outer loop from writing the last element again.
void TPrettyView::ClauseLoop(const std::string& Word, bool WriteFirst,
                             TProcessedMode& Processed) {
  FWords.push_back(Word);
  const std::int32_t depth = FBracketOpenCount;
  if (WriteFirst) {
    FResult += Element();
    AppendBreak();
  }
  static const std::string empty;
  bool closed_before = false;
  do {
    ProcessNextElement(empty, Processed, FElement);
    if (EOF_())
      break;
    // Puts a blank between a closing bracket and what follows it, unless that is another closing
    // bracket or a blank is already there.
    const bool closes = IsBracketedEnd();
    if (closed_before && !closes && !FResult.empty() && FResult.back() != ' ')
      FResult += ' ';
    AppendToken(Element(), false);
    closed_before = closes;
  } while (!IsStatementEnd() && FBracketOpenCount >= depth);
  if (!EOF_() && FBracketOpenCount < depth && Word == "gcfunc")
    FResult += ' ';
  FWords.pop_back();
  Consume();
}

void TPrettyView::WriteToEnd(TProcessedMode& Processed) {
  static const std::string empty;
  for (;;) {
    ProcessNextElement(empty, Processed, FElement);
    if (EOF_())
      break;
    AppendToken(Element(), false);
  }
}

// Reads to the end of the text with "create" on FWords; AsMode needs that to know the view's own
// AS.
ORV_DEPEND_HANDLER(TPrettyView::CreateAlterMode) {
  FWords.push_back("create");
  if (!TrimmedRight(FResult).empty())
    FResult += "\r\n";
  FResult += Element();
  AppendBreak();
  WriteToEnd(Processed);
  FWords.pop_back();
  Consume();
}

ORV_DEPEND_HANDLER(TPrettyView::AsMode) {
  // Directly inside the definition this is the AS before the query; anywhere else, as with an
  // alias, it gets no line of its own.
  if (NewestWord() != "create") {
    if (!FResult.empty() && FResult.back() == ')')
      FResult += ' ';
    return; // written by the loop around it
  }
  FWords.push_back("as");
  if (!EndsWithBreak(FResult))
    FResult += "\r\n";
  AppendToken(Element(), true);
  static const std::string empty;
  for (;;) {
    ProcessNextElement(empty, Processed, FElement);
    if (EOF_())
      break;
    AppendToken(Element(), false);
    if (IsStatementEnd() || IsBracketedEnd() || Processed == TProcessedMode::pmEnd)
      break;
  }
  FWords.pop_back();
  Consume();
}

ORV_DEPEND_HANDLER(TPrettyView::SelectMode) {
  // In a UNION the loop of UnionMode writes the columns, so here only the keyword is raised.
  if (NewestWord() == "union") {
    AppendToken(Element(), true);
    Consume();
    return;
  }
  if (!EndsWithBreak(FResult))
    FResult += "\r\n";
  FResult += "SELECT";
  // A space or line end after SELECT is dropped, because the line break and indent below take its
  // place.
  const TTokenBreak ends = Ends();
  if (ends != TTokenBreak::tbSpace && ends != TTokenBreak::tbCRLF && ends != TTokenBreak::tbLF)
    AppendBreak();
  FResult += "\r\n   ";
  FWords.push_back("select");
  const std::int32_t depth = FBracketOpenCount;
  static const std::string empty;
  do {
    ProcessNextElement(empty, Processed, FElement);
    if (EOF_())
      break;
    // In a do loop this jumps to the condition, so an end reached inside a handler still ends the
    // loop.
    if (FConsumed)
      continue;
    if ((State() == TExtractState::exsNone || State() == TExtractState::exsLiteral) &&
        Element().empty()) {
      FResult += EntireTokenString();
      continue;
    }
    FResult += Element();
    if (Ends() == TTokenBreak::tbComma)
      FResult += ",\r\n   ";
    else
      AppendBreak();
  } while (!IsStatementEnd() && FBracketOpenCount >= depth);
  FWords.pop_back();
  Consume();
}

ORV_DEPEND_HANDLER(TPrettyView::FromMode) {
  FResult += "\r\n" + UpperCaseAscii(Element());
  AppendBreak();
  ClauseLoop("from", false, Processed);
}

// Inside group_concat the ORDER BY stays in the line. Elsewhere BY is read directly here, so that
// both words share a line before ClauseLoop takes over.
ORV_DEPEND_HANDLER(TPrettyView::OrderMode) {
  if (NewestWord() == "gcfunc")
    return; // the loop of the function writes it
  FResult += "\r\n" + UpperCaseAscii(Element());
  AppendBreak();
  NextElement();
  if (EOF_()) {
    Consume();
    return;
  }
  if (SameText(Element(), "by")) {
    FResult += "BY";
    AppendBreak();
  } else {
    AppendToken(Element(), false);
  }
  ClauseLoop("ordergroup", false, Processed);
}

ORV_DEPEND_HANDLER(TPrettyView::UnionMode) {
  FWords.push_back("union");
  FResult += "\r\nUNION";
  AppendBreak();
  WriteToEnd(Processed);
  FWords.pop_back();
  Consume();
}

// No break is written after the word, because JoinMode puts its own blank before JOIN.
ORV_DEPEND_HANDLER(TPrettyView::BeforeJoinMode) {
  FResult += "\r\n" + UpperCaseAscii(Element());
  ClauseLoop("join", false, Processed);
}

ORV_DEPEND_HANDLER(TPrettyView::JoinMode) {
  if (NewestWord() == "join") {
    FResult += " JOIN";
    AppendBreak();
    static const std::string empty;
    ProcessNextElement(empty, Processed, FElement);
    return; // the table name read is the loop's to write
  }
  BeforeJoinMode(buffer, currentToken, Processed);
}

ORV_DEPEND_HANDLER(TPrettyView::OnMode) {
  if (NewestWord() == "join") {
    // A bracket directly after ON gets a blank before it: "ON (".
    FResult += "ON";
    FResult += Ends() == TTokenBreak::tbOpenBracket ? std::string(" (")
                                                    : std::string(BreakText(Ends()));
  } else {
    AppendToken(Element(), false);
  }
  ClauseLoop("on", false, Processed);
}

ORV_DEPEND_HANDLER(TPrettyView::YearFunction) {
  AppendToken(Element(), true);
  Consume();
}

// The function name is written by the loop itself. The "gcfunc" label is what OrderMode looks for,
// and what adds the blank after the closing bracket.
ORV_DEPEND_HANDLER(TPrettyView::GCFunction) { ClauseLoop("gcfunc", true, Processed); }

std::string TPrettyView::KeywordPath(const std::string& Script) {
  FResult.clear();
  FWords.clear();
  try {
    SetText(Script, true);
    ResetElement();
    FBracketOpenCount = 0;
    TProcessedMode processed = TProcessedMode::pmCheck;
    static const std::string empty;
    // What no handler takes is written as it stands: nothing of the text is dropped.
    bool closed_before = false;
    for (;;) {
      ProcessNextElement(empty, processed, FElement);
      if (EOF_())
        break;
      const bool closes = IsBracketedEnd();
      if (closed_before && !closes && !FResult.empty() && FResult.back() != ' ' &&
          FResult.back() != '\n')
        FResult += ' ';
      AppendToken(Element(), false);
      closed_before = closes;
    }
  } catch (const std::exception&) {
    return Script; // a text the reader cannot follow stays as written
  }
  return TrimmedRight(FResult);
}

} // namespace orv
