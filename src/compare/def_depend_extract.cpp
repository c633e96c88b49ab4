/*
 * Splits a SQL definition into elements and collects the names it depends on: tables, functions,
 * columns, data types, indexes, foreign keys and others. ProcessObject clears all state, reads the
 * script through ProcessToEnd, then reads the dynamic SQL that the handlers queued. NextElement
 * builds one element from lexer tokens, and DispatchElement hands keywords to handlers, which call
 * both again, so nested SQL becomes recursion bounded by TNestingGuard. The handlers share
 * FElement, FState, FBracketOpenCount and the lexer's last break, so each must leave them as its
 * caller expects. Oracle trigger bodies have a separate plain text scan that uses no lexer.
 */
#include "compare/def_depend_extract.h"

#include "compare/def_depend_text.h"
#include "compare/depend_keywords.h"
#include "core/larch_stream.h"
#include "core/text_compare.h"
#include "core/utility_helper.h"
#include "sqltext/lexor.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace orv {

namespace {

// Deep enough for any definition people write; a deeper text is a parse failure, not a
// stack overflow.
constexpr int kMaxNesting = 400;
// Reads past the end of the text that mean a handler loop has lost its way.
constexpr std::int64_t kMaxReadsAtEnd = 4096;

// DispatchElement drops these before it looks for a handler, so they neither reach one nor stay
// behind as names.
constexpr std::array<std::string_view, 20> kOperatorWords = {
    "+", "-", "*", "/", "%", "=", "&", "|", "^", ">", "<", "!", "~", "AND", "BETWEEN", "LIKE",
    "OR", "IN", "NOT", "NULL"};
// Compared as endings of a lower-cased name, so entries must be lower case. The leading dot keeps
// a plain name such as "myvalue" from matching ".value".
constexpr std::array<std::string_view, 11> kTypeMethodNames = {
    ".getancestor", ".getdescendant", ".getlevel", ".getroot", ".getreparentedvalue",
    ".isdescendantof", ".parse", ".read", ".tostring", ".write", ".value"};
constexpr std::array<std::string_view, 15> kTableHintWords = {
    "NOLOCK", "READUNCOMMITTED", "UPDLOCK", "REPEATABLEREAD", "SERIALIZABLE",
    "READCOMMITTED", "TABLOCK", "TABLOCKX", "PAGLOCK", "ROWLOCK", "NOWAIT", "READPAST",
    "XLOCK", "SNAPSHOT", "NOEXPAND"};

template <std::size_t N>
bool InWords(const std::array<std::string_view, N>& Words, std::string_view Word) {
  return std::any_of(Words.begin(), Words.end(),
                     [&](std::string_view w) { return SameText(w, Word); });
}

/// The state after Word when it continues the data type whose last word is Previous (both
/// lower case): "varying" after "character", "with" after "timestamp", "zone" after "with
/// time"; empty when Word starts something else.
std::string TypeWordAfter(TLoadType Lang, const std::string& Previous, const std::string& Word) {
  // Only Oracle and PostgreSQL have time zone types; elsewhere a WITH after a type is a clause
  // (a procedure's WITH EXECUTE AS).
  if ((Previous == "time" || Previous == "timestamp") && Lang != TLoadType::ltOracle &&
      Lang != TLoadType::ltPostgres)
    return {};
  struct TTypeStep {
    const char* Previous;
    const char* Word;
    const char* Next;
  };
  // Each row is one step. "timestamp with local time zone" runs timestamp, with, local, "time
  // zone", zone. The joined state "time zone" differs from "time", so that only ZONE can follow
  // it.
  static const TTypeStep kSteps[] = {
      {"character", "varying", "varying"}, {"char", "varying", "varying"},
      {"nchar", "varying", "varying"},     {"bit", "varying", "varying"},
      {"national", "character", "character"}, {"national", "char", "char"},
      {"double", "precision", "precision"}, {"long", "raw", "raw"},
      {"timestamp", "with", "with"},       {"timestamp", "without", "without"},
      {"time", "with", "with"},            {"time", "without", "without"},
      {"with", "local", "local"},          {"with", "time", "time zone"},
      {"without", "time", "time zone"},    {"local", "time", "time zone"},
      {"time zone", "zone", "zone"},
  };
  for (const TTypeStep& step : kSteps)
    if (Previous == step.Previous && Word == step.Word)
      return step.Next;
  return {};
}

bool IsOperatorChar(std::uint16_t Token) {
  switch (Token) {
  case '+': case '-': case '*': case '/': case '%': case '=': case '&': case '|': case '^':
  case '>': case '<': case '!': case '~':
    return true;
  default:
    return false;
  }
}

// The cast matters where char is signed: bytes from 0x80 up would be negative, compare as below a
// blank, and be trimmed off UTF-8 names.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string TrimControls(std::string_view S) {
  std::size_t first = 0;
  std::size_t last = S.size();
  while (first < last && IsBlankOrControl(S[first]))
    ++first;
  while (last > first && IsBlankOrControl(S[last - 1]))
    --last;
  return std::string(S.substr(first, last - first));
}

// Removes one pair of outer quotes and halves doubled ones inside, so "a""b" becomes a"b. A name
// of one character is returned as it is, since a lone quote is both front and back and has no
// inside.
std::string Unquote(std::string Name, char Quote) {
  if (Name.size() <= 1 || Name.front() != Quote || Name.back() != Quote)
    return Name;
  std::string inner = Name.substr(1, Name.size() - 2);
  std::string out;
  for (std::size_t index = 0; index < inner.size(); ++index) {
    out += inner[index];
    if (inner[index] == Quote && index + 1 < inner.size() && inner[index + 1] == Quote)
      ++index;
  }
  return out;
}

// The search goes on behind each match, so replaced text is not looked at again: four quotes with
// '' made ' give two, not one. From must not be empty, or start would not advance.
std::string ReplaceAll(std::string_view Text, std::string_view From, std::string_view To) {
  std::string out;
  std::size_t start = 0;
  for (std::size_t at = Text.find(From); at != std::string_view::npos;
       at = Text.find(From, start)) {
    out.append(Text.substr(start, at - start));
    out.append(To);
    start = at + From.size();
  }
  out.append(Text.substr(start));
  return out;
}

// The constructor turns case sensitivity off for the lists used here, so a name that differs only
// in case counts as present and the first spelling stays.
void AddUnique(TStringList& List, const std::string& Name) {
  if (List.IndexOf(Name) < 0)
    List.Add(Name);
}

} // namespace

TNestingGuard::TNestingGuard(TDependencyExtract3& Extract) : FExtract(Extract) {
  // A destructor does not run for an object whose constructor throws, so the count is taken back
  // here before the throw. Level 400 is still accepted and level 401 is refused.
  if (++FExtract.FNesting > kMaxNesting) {
    --FExtract.FNesting;
    throw EDependParse("the definition nests deeper than the reader allows");
  }
}

TNestingGuard::~TNestingGuard() { --FExtract.FNesting; }

TDependencyExtract3::TDependencyExtract3(TLoadType CvtFrom) : FLang(CvtFrom) {
  for (TStringList* list : {&Tables(), &Functions(), &Columns(), &DataTypes(), &Indexes(),
                            &Others()})
    list->SetCaseSensitive(false);
  LoadReservedWords();
}

TDependencyExtract3::~TDependencyExtract3() { CloseText(); }

bool TDependencyExtract3::LoadReservedWords() {
  FReservedWordList = std::string(ReservedWordText(FLang));
  FSetList = SetOptionWords(FLang);
  FReservedWords = &ReservedWordMap(FLang);
  if (!TBaseDependencyExtract::LoadReservedWords())
    return false;
  // Resolves the handler names once, so that later lookups need only a number. The order of
  // FHandlers must follow DependHandlerNames, because the keyword table refers to handlers by
  // position. A name that FindHandler does not know leaves a null entry.
  const std::vector<std::string>& names = DependHandlerNames();
  FHandlers.assign(names.size(), nullptr);
  for (std::size_t index = 0; index < names.size(); ++index)
    FHandlers[index] = FindHandler(names[index]);
  return true;
}

TDependHandler TDependencyExtract3::WordTest(std::string_view word) const {
  const TDialectKeywords& table = DependKeywords(FLang);
  const auto found = table.Lookup.find(LowerCaseAscii(word));
  // The size check also covers a handler table that is still empty. Null means no handler, whether
  // the word is unknown or its name was not resolved.
  if (found == table.Lookup.end() || found->second >= static_cast<int>(FHandlers.size()))
    return nullptr;
  return FHandlers[found->second];
}

// True for any reserved word of the dialect. ProcessAlias uses it to tell an alias from the next
// clause, and DispatchElement to drop words that have no handler.
bool TDependencyExtract3::AliasWordTest(std::string_view word) const {
  return FReservedWords && FReservedWords->count(LowerCaseAscii(word)) > 0;
}

// ---- text and reading ----------------------------------------------------------------------

void TDependencyExtract3::SetText(std::string_view Text, bool ClearLists) {
  PopOffAll("");
  if (FProcStream && ClearLists)
    TBaseDependencyExtract::ClearLists();
  OpenText(Text, LoadTypeToProcessStyle(FLang));
  FLex->SetAllowInlineComments(true);
  FLex->SetAllowComments(true);
  FLex->SetIsXMLStyle(false);
  FLex->SetAllowSpaceToBracket(FAllowSpaceToBracket);
  // Double quotes delimit names except in MySQL, where they delimit strings.
  FLex->SetQuotedIdentifier(FLang != TLoadType::ltMySQL);
  // A cast or type left open at the end of one text must not reach into the next, and each text
  // gets its own allowance of reads past the end. FBracketOpenCount is not touched here;
  // ProcessObject zeroes it before each call.
  FEOF = false;
  FReadsAtEnd = 0;
  FTypeWord.clear();
  FCastPending = false;
}

bool TDependencyExtract3::ProcessObject(TQuoteIdentifier /*QuoteIdentifier*/,
                                        std::string_view Script) {
  // Every call starts clean: nothing found in, or left on the stacks by, an earlier text
  // reaches this one.
  TBaseDependencyExtract::ClearLists();
  Others().Clear();
  FKs().clear();
  // LastPop gives piNA once the stack is empty. An entry left by a text that broke off would make
  // handlers believe they stand inside its construct.
  while (LastPop() != TPopItem::piNA)
    PopOff(LastPop());
  FExecExtras.clear();
  FCteNames.clear();
  FCreateTableName.clear();
  FNesting = 0;
  ResetElement();

  FBracketOpenCount = 0;
  SetText(Script, true);
  FScript = std::string(Script);
  ProcessToEnd();

  // Dynamic SQL is only read for the names it uses; it is never run.
  const std::vector<std::string> extras = FExecExtras;
  for (const std::string& extra : extras) {
    std::string text = extra;
    if (text.size() >= 2 && text.front() == '\'')
      text.erase(0, 1);
    if (!text.empty() && text.back() == '\'')
      text.pop_back();
    // Undoes QuotedLiteral: 'SELECT ''a''' loses its outer quotes above and becomes SELECT 'a'
    // here.
    text = TrimControls(ReplaceAll(text, "''", "'"));
    FScript = text;
    FBracketOpenCount = 0;
    // Passing false keeps the lists, so the names from dynamic SQL join those of the main script.
    SetText(FScript, false);
    ProcessToEnd();
  }
  return true;
}

// Reads tokens until one element is complete and sets FElement, FState and the bracket count. The
// parts of a dotted name are joined: in dbo.T the first part ends in a full stop and leaves
// exsElement, then T completes dbo.T as exsSymbol, or as exsFunction when a bracket opens after
// it.
void TDependencyExtract3::NextElement() {
  FState = TExtractState::exsNone;
  if (!FLex) {
    FEOF = true;
    return;
  }
  // A handler loop that does not test for the end would spin forever on an exhausted lexer. The
  // throw turns that into a parse error.
  if (FEOF && ++FReadsAtEnd > kMaxReadsAtEnd)
    throw EDependParse("the reader kept reading past the end of the definition");
  bool done = false;
  while (!done) {
    FToken = FLex->NextToken();
    switch (FToken) {
    case tkEOF:
      // FElement keeps its last text at the end of the script, so callers must test FEOF or
      // IsStatementEnd before they trust it.
      FEOF = true;
      FState = TExtractState::exsNone;
      done = true;
      break;
    case tkSymbol:
    case tkQuotedIdent: {
      const TTokenBreak ends = FLex->EndsWith();
      if (FCastPending && FToken == tkSymbol && ends != TTokenBreak::tbFullStop &&
          !IsSystemDataType(FLex->TokenString()))
        AddUnique(DataTypes(), CleanName(FLex->TokenString()));
      if (FState != TExtractState::exsElement && FToken == tkSymbol &&
          ends != TTokenBreak::tbOpenBracket && ends != TTokenBreak::tbFullStop) {
        // A cast's type (x::text) and the further words of a type (WITH TIME ZONE) are no
        // names: a user type is recorded, and the word stands as a literal would, its break
        // (a comma, a closing bracket) still ending what it ends.
        const std::string word = LowerCaseAscii(FLex->TokenString());
        // In a cast the word itself becomes the state, so x::timestamp WITH TIME ZONE goes on from
        // "timestamp" through the steps of TypeWordAfter and leaves no names behind.
        std::string next = FCastPending ? word : TypeWordAfter(FLang, FTypeWord, word);
        FCastPending = false;
        if (!next.empty()) {
          FTypeWord = std::move(next);
          FState = TExtractState::exsLiteral;
          FElement.clear();
          done = true;
          break;
        }
      }
      // An ordinary name ends both a pending cast and the run of words that belong to a type.
      FCastPending = false;
      FTypeWord.clear();
      const std::string piece =
          ends == TTokenBreak::tbFullStop ? FLex->EntireTokenString() : FLex->TokenString();
      if (FState == TExtractState::exsElement)
        FElement += piece;
      else
        FElement = piece;
      if (ends == TTokenBreak::tbOpenBracket) {
        FState = TExtractState::exsFunction;
        done = true;
      } else if (ends == TTokenBreak::tbFullStop) {
        FState = TExtractState::exsElement;
      } else {
        // For a name with blanks before its bracket the lexer is adjusted first, and EndsWith is
        // asked again because the break may have changed. This decides between a call and a plain
        // name.
        if (FLex->SpacesToBracket() > 0)
          FLex->AdjustForSpacedFunction();
        FState = FLex->EndsWith() == TTokenBreak::tbOpenBracket ? TExtractState::exsFunction
                                                                : TExtractState::exsSymbol;
        done = true;
      }
      break;
    }
    case tkVariable:
    case tkSysVariable:
      FCastPending = false;
      FTypeWord.clear();
      if (FState == TExtractState::exsElement)
        FElement += FLex->TokenString();
      else
        FElement = FLex->TokenString();
      FState = TExtractState::exsVariable;
      done = true;
      break;
    case tkString:
    case tkInteger:
    case tkFloat:
    case tkHexNumber:
    case tkLess:
    case tkGreater:
      // The element is emptied so that a literal cannot be recorded as a name. Its text stays
      // available through TokenString, which CollectDynamicSql relies on.
      FCastPending = false;
      FTypeWord.clear();
      FState = TExtractState::exsLiteral;
      FElement.clear();
      done = true;
      break;
    case tkWhiteSpace:
    case tkLineComment:
    case tkBlockComment:
      break;
    default:
      // The "::" of a cast arrives as two colons. The first is recognised by the colon right
      // behind it and sets FCastPending; the second matches the exception below and leaves the
      // flag standing for the type word.
      if (FToken == ':' && FLang == TLoadType::ltPostgres && FLex->EndsWith() == TTokenBreak::tbNone &&
          FLex->CurrentChar() == ':') {
        FCastPending = true;
        break;
      }
      if (FToken != ':' || !FCastPending) {
        FCastPending = false;
        FTypeWord.clear();
      }
      // These three stand as elements of their own, and operators end an element as literals.
      // Other characters end nothing, and reading goes on to the next token.
      if (FToken == '(' || FToken == ')' || FToken == ';') {
        FElement = std::string(1, static_cast<char>(FToken));
        done = true;
      } else if (IsOperatorChar(FToken)) {
        FState = TExtractState::exsLiteral;
        FElement.clear();
        done = true;
      }
      break;
    }
  }
  // A bracket is counted either as the break behind a token, as in f( or 10), or as an element of
  // its own. An element "(" with a closing break adds one and takes one off, so an empty pair
  // leaves the count unchanged.
  const TTokenBreak ends = FLex->EndsWith();
  if (ends == TTokenBreak::tbOpenBracket)
    ++FBracketOpenCount;
  if (FElement == "(")
    ++FBracketOpenCount;
  if (ends == TTokenBreak::tbCloseBracket)
    --FBracketOpenCount;
  if (FElement == ")")
    --FBracketOpenCount;
  // Boolean words become quoted literals, and the literal state makes AddColumn and AddIndex
  // ignore them.
  if (SameText(FElement, "true") || SameText(FElement, "false")) {
    FElement = "'" + LowerCaseAscii(FElement) + "'";
    FState = TExtractState::exsLiteral;
  }
}

void TDependencyExtract3::ProcessNextElement(const std::string& buffer, TProcessedMode& Processed,
                                             std::string& /*currentToken*/) {
  NextElement();
  // Nothing is dispatched at the end of the text, since FElement may still hold the last word and
  // its handler would run twice.
  if (!FEOF)
    DispatchElement(buffer, Processed);
}

// Decides who takes the current element: noise words are dropped, a keyword's handler runs, and a
// reserved word without a handler is dropped. Whatever keeps its state afterwards is left to the
// caller, which usually records it as a name.
void TDependencyExtract3::DispatchElement(const std::string& buffer, TProcessedMode& Processed) {
  if (SameText(FElement, "go") || InWords(kOperatorWords, FElement) ||
      InWords(kTableHintWords, FElement)) {
    ResetElement();
    return;
  }
  if (const TDependHandler handler = WordTest(FElement)) {
    // The guard lives until the handler returns, so FNesting counts the handlers that are active.
    // FElement is passed by reference, so currentToken changes under the handler with every read.
    TNestingGuard guard(*this);
    (this->*handler)(buffer, FElement, Processed);
    return;
  }
  if (AliasWordTest(FElement))
    ResetElement();
}

void TDependencyExtract3::ProcessToEnd() {
  TProcessedMode processed = TProcessedMode::pmCheck;
  static const std::string empty;
  while (!FEOF) {
    ProcessNextElement(empty, processed, FElement);
    // A call standing as a statement of its own (CALL p(1), PKG.PROC(1);) is a use.
    if (!FEOF && IsCall())
      AFunctionMode(empty, FElement, processed);
  }
}

// The state exsNone tells callers that the element has been dealt with. The lexer's token and
// break are not touched; ClearEnds is there for the break.
void TDependencyExtract3::ResetElement() {
  FElement.clear();
  FState = TExtractState::exsNone;
}

bool TDependencyExtract3::IsStatementEnd() const {
  if (FEOF)
    return true;
  if (FLex) {
    // The token is tested, not FElement, because a handler may already have reset the element
    // while the lexer still stands on the separator.
    const std::string& token = FLex->TokenString();
    if (SameText(token, "go") || token == ";")
      return true;
  }
  return Ends() == TTokenBreak::tbSemiColon;
}

bool TDependencyExtract3::IsBracketedEnd() const {
  return Ends() == TTokenBreak::tbCloseBracket || FElement == ")";
}

void TDependencyExtract3::AddColumnsToClauseEnd() {
  // The name is recorded before the end is tested, so in "(a, b)" the b that carries the closing
  // bracket is still added.
  do {
    NextElement();
    if (IsName())
      AddColumn(FElement);
  } while (!IsStatementEnd() && !IsBracketedEnd());
}

bool TDependencyExtract3::IsLocalBracketEnd(std::int32_t Value, bool WithZero) const {
  // Value is a bracket level, and the level has ended once the count falls below it. In balanced
  // text the count does not fall below 0, so for level 0 WithZero accepts a count of 0 as the end.
  return FBracketOpenCount < Value || (WithZero && Value == 0 && FBracketOpenCount == 0);
}

bool TDependencyExtract3::ElementIs(std::string_view Word) const { return SameText(FElement, Word); }

TTokenBreak TDependencyExtract3::Ends() const {
  return FLex ? FLex->EndsWith() : TTokenBreak::tbNone;
}

// Makes the last break look unread, so that a bracket closing an inner list does not end the loop
// of an outer handler. FBracketOpenCount has already been adjusted and stays as it is.
void TDependencyExtract3::ClearEnds() {
  if (FLex)
    FLex->ClearEndsWith();
}

const std::string& TDependencyExtract3::TokenString() const {
  static const std::string empty;
  return FLex ? FLex->TokenString() : empty;
}

std::string TDependencyExtract3::EntireTokenString() const {
  return FLex ? FLex->EntireTokenString() : std::string();
}

bool TDependencyExtract3::InOracleTrigger() const {
  return FLang == TLoadType::ltOracle && PopContains(TPopItem::piTrigger);
}

// ---- errors and traces -----------------------------------------------------------------------

void TDependencyExtract3::DoError(const std::string& Msg) {
  if (OnError)
    OnError(Msg);
  // Pretending the text has ended makes the handler loops stop, since IsStatementEnd is true from
  // here on.
  FEOF = true;
  ResetElement();
}

void TDependencyExtract3::DoTrace(const std::string& Msg) const {
  if (OnTrace)
    OnTrace(Msg);
}

std::string TDependencyExtract3::TraceText(std::string_view Text) {
  // A literal may be a password (ENCRYPTION BY PASSWORD = '...'): a trace never shows one.
  std::string masked;
  for (std::size_t index = 0; index < Text.size(); ++index) {
    if (Text[index] != '\'') {
      masked += Text[index];
      continue;
    }
    masked += "'***'";
    ++index;
    while (index < Text.size()) {
      // A doubled quote is part of the literal, so 'a''b' is masked as one. An unterminated
      // literal is masked to the end of the text.
      if (Text[index] == '\'' && index + 1 < Text.size() && Text[index + 1] == '\'') {
        index += 2;
        continue;
      }
      if (Text[index] == '\'')
        break;
      ++index;
    }
  }
  return Utility::Helper::EscapeQuotes(masked);
}

// ---- recording -------------------------------------------------------------------------------

std::string TDependencyExtract3::CleanName(std::string_view Name) {
  const std::string name = TrimControls(Name);
  if (name.find_first_of("[]\"`") == std::string::npos)
    return name;
  // Each part of a dotted name keeps its own quotes: `db`.`t` is db.t, and [a]]b] is a]b.
  std::vector<std::string> parts;
  std::string part;
  // Holds the character that closes the quoted stretch being copied, or 0 outside one. A dot
  // inside quotes therefore does not split: [dbo].[My.Table] gives the parts [dbo] and [My.Table].
  char close = 0;
  for (char c : name) {
    if (close) {
      part += c;
      if (c == close)
        close = 0;
      continue;
    }
    if (c == '[')
      close = ']';
    else if (c == '"' || c == '`')
      close = c;
    if (c == '.') {
      parts.push_back(part);
      part.clear();
      continue;
    }
    part += c;
  }
  parts.push_back(part);
  std::string out;
  for (std::size_t index = 0; index < parts.size(); ++index) {
    std::string clean = TrimControls(parts[index]);
    if (clean.size() > 1 && clean.front() == '[' && clean.back() == ']') {
      clean = ReplaceAll(clean.substr(1, clean.size() - 2), "]]", "]");
    } else {
      clean = TrimControls(Utility::Helper::StripChars(clean, "[]"));
      clean = Unquote(std::move(clean), '"');
      clean = Unquote(std::move(clean), '`');
    }
    // Empty parts keep their dots, so [db]..[t] becomes db..t.
    out += (index ? "." : "") + clean;
  }
  return TrimControls(out);
}

// Returns the cleaned name only when it was added just now. An empty result covers a blank name, a
// temporary table (#t), a common table expression and a table already listed.
std::string TDependencyExtract3::AddTable(std::string_view Name) {
  if (TrimControls(Name).empty())
    return {};
  const std::string name = CleanName(Name);
  if (name.empty() || name.front() == '#')
    return {};
  // A common table expression is a name of the query itself, not a table it reads.
  if (std::any_of(FCteNames.begin(), FCteNames.end(),
                  [&](const std::string& cte) { return SameText(cte, name); }))
    return {};
  if (Tables().IndexOf(name) >= 0)
    return {};
  Tables().Add(name);
  return name;
}

void TDependencyExtract3::AddColumn(std::string_view Name) {
  if (FState == TExtractState::exsLiteral)
    return;
  const std::string name = CleanName(Name);
  if (!name.empty())
    AddUnique(Columns(), name);
}

void TDependencyExtract3::AddFunction(std::string_view Name) {
  const std::string name = CleanName(Name);
  if (name.empty())
    return;
  // In c.Data.value the part before the last dot, c.Data, goes to the columns, and nothing is
  // added to the functions.
  if (IsTypeMethodCall(name)) {
    // A method on a column (c.value): the column is the reference, whatever was read last.
    AddUnique(Columns(), name.substr(0, name.rfind('.')));
    return;
  }
  AddUnique(Functions(), name);
}

void TDependencyExtract3::AddIndex(std::string_view Name) {
  if (FState == TExtractState::exsLiteral)
    return;
  const std::string name = CleanName(Name);
  if (!name.empty())
    AddUnique(Indexes(), name);
}

void TDependencyExtract3::AddForeignKey(std::string_view Name) {
  const std::string name = CleanName(Name);
  if (name.empty())
    return;
  // Each key is kept, so two keys to one table give two entries here but one name in the table
  // list.
  FKs().push_back(TFKItem{FCreateTableName, name});
  AddUnique(Tables(), name);
}

void TDependencyExtract3::AddOther(std::string_view Name) {
  const std::string name = CleanName(Name);
  if (!name.empty())
    AddUnique(Others(), name);
}

bool TDependencyExtract3::IsSystemDataType(std::string_view Name) const {
  // An empty name counts as a system type, so that callers record nothing for it.
  if (Name.empty())
    return true;
  return SystemDataTypes(FLang).count(LowerCaseAscii(Name)) > 0;
}

// Records a type unless it is built in, and passes over its size. The result tells the caller how
// to go on: true means read the next element, false means one has already been read past the type
// and must be examined first.
bool TDependencyExtract3::AddDataType(std::string_view Name) {
  std::string name = TrimControls(Name);
  if (name.empty())
    return true;
  if (ElementIs("as")) {
    NextElement();
    name = FElement;
  }
  name = CleanName(name);
  if (!name.empty() && !IsSystemDataType(name))
    AddUnique(DataTypes(), name);
  // The words that continue the type (DOUBLE PRECISION, TIMESTAMP WITH TIME ZONE) follow.
  FTypeWord = LowerCaseAscii(name);
  // With a comma or closing bracket the type is complete. Reading ahead here would swallow the
  // start of the next parameter.
  if (Ends() == TTokenBreak::tbComma || Ends() == TTokenBreak::tbCloseBracket)
    return true;
  if (Ends() != TTokenBreak::tbOpenBracket) {
    NextElement();
    if (Ends() != TTokenBreak::tbOpenBracket && FElement != "(")
      return false;
    // A column clause whose bracket follows it (DEFAULT (getdate()), CHECK (a > 0),
    // REFERENCES u (id)) is no size of the type: its handler reads it, and the columns after it.
    if (depend_text::OneOf(FElement, {"default", "check", "references", "constraint", "primary"}))
      return false;
  }
  TProcessedMode processed = TProcessedMode::pmCheck;
  static const std::string empty;
  // Passes over the size, as in decimal(10, 2). The element and break are then cleared, so that
  // the size's closing bracket is not mistaken for the end of the list around it.
  do {
    NextElement();
    if (!IsBracketedEnd())
      DispatchElement(empty, processed);
  } while (!IsStatementEnd() && !IsBracketedEnd());
  ResetElement();
  ClearEnds();
  // TIMESTAMP(3) WITH TIME ZONE: the words after the size still belong to the type.
  FTypeWord = LowerCaseAscii(name);
  return true;
}

bool TDependencyExtract3::IsTypeMethodCall(std::string_view Name) {
  const std::string lower = LowerCaseAscii(Name);
  return std::any_of(kTypeMethodNames.begin(), kTypeMethodNames.end(), [&](std::string_view s) {
    // The length is compared first, because the subtraction would wrap around for a name shorter
    // than the ending.
    return lower.size() >= s.size() && lower.compare(lower.size() - s.size(), s.size(), s) == 0;
  });
}

// ---- aliases and columns ---------------------------------------------------------------------

bool TDependencyExtract3::ProcessAlias() {
  // Skips an alias after a table or column. True means that a reserved word stood where the alias
  // could be and the caller must dispatch it: "Orders o" drops o and gives false, while "Orders
  // WHERE" gives true with WHERE as the element. Inside table definitions and keys nothing is
  // read.
  if (IsStatementEnd() || IsLastPop({TPopItem::piTable, TPopItem::piConstraint,
                                     TPopItem::piPrimary}))
    return false;
  if (IsLastPop(TPopItem::piCast) || Ends() == TTokenBreak::tbComma ||
      Ends() == TTokenBreak::tbSemiColon) {
    ResetElement();
    return false;
  }
  NextElement();
  if (ElementIs("as"))
    NextElement();
  if (Ends() != TTokenBreak::tbOpenBracket || AliasWordTest(FElement)) {
    const TTokenBreak ends = Ends();
    const bool plain_break = ends != TTokenBreak::tbComma &&
                             ends != TTokenBreak::tbCloseBracket &&
                             ends != TTokenBreak::tbSemiColon;
    if (plain_break && FToken != ')' && FToken != ',' && AliasWordTest(FElement))
      return true;
    ResetElement();
    return false;
  }
  // An alias with a column list, such as t(a, b), is passed over whole, since its names are made
  // by the query and refer to nothing outside it.
  do
    NextElement();
  while (!IsStatementEnd() && !IsBracketedEnd());
  ResetElement();
  ClearEnds();
  return false;
}

bool TDependencyExtract3::ProcessColumn() {
  // Records the current name and then looks for an alias, with the same meaning of true as
  // ProcessAlias. A state of exsNone means that a handler has already used up the element.
  if (FState == TExtractState::exsNone)
    return false;
  if (IsName())
    AddColumn(FElement);
  if (Ends() == TTokenBreak::tbComma || Ends() == TTokenBreak::tbCloseBracket ||
      FState == TExtractState::exsElement || IsLastPop({TPopItem::piSysFunc, TPopItem::piValues}))
    return false;
  return ProcessAlias();
}

void TDependencyExtract3::RecordTableSource(const std::string& buffer, std::string& currentToken,
                                            TProcessedMode& Processed) {
  // A call in the place of a table is read as a function with its arguments; a plain name goes to
  // the tables. An element that closes a bracket has no alias inside it, so none is looked for.
  if (IsCall())
    AFunctionMode(buffer, currentToken, Processed);
  else if (IsName())
    AddTable(FElement);
  if (!IsBracketedEnd() && ProcessAlias())
    DispatchElement(buffer, Processed);
}

// ---- Oracle trigger bodies -------------------------------------------------------------------

namespace {

bool IsNameChar(char c) {
  // Bytes from 0x80 up count as name characters, which keeps multi-byte UTF-8 letters whole. The
  // cast is needed because isalnum is undefined for negative values.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '#' || c == '$' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Reads a dotted name from Pos and leaves Pos behind it: "Pkg" . run(1) gives Pkg.run with Pos on
// the bracket. Blanks around dots are allowed, a quoted part may hold any character, and the
// result is empty when no name stands there.
std::string ReadDottedName(std::string_view Text, std::size_t& Pos) {
  auto skip_blanks = [&](bool colon) {
    while (Pos < Text.size() && (Text[Pos] == ' ' || Text[Pos] == '\t' || Text[Pos] == '\r' ||
                                 Text[Pos] == '\n' || (colon && Text[Pos] == ':')))
      ++Pos;
  };
  skip_blanks(true);
  std::string name;
  while (Pos < Text.size()) {
    std::string part;
    if (Text[Pos] == '"') {
      const std::size_t close = Text.find('"', Pos + 1);
      const std::size_t end = close == std::string_view::npos ? Text.size() : close;
      part = std::string(Text.substr(Pos + 1, end - Pos - 1));
      Pos = close == std::string_view::npos ? Text.size() : close + 1;
    } else {
      const std::size_t start = Pos;
      while (Pos < Text.size() && IsNameChar(Text[Pos]))
        ++Pos;
      part = std::string(Text.substr(start, Pos - start));
    }
    part = TrimControls(Utility::Helper::StripChars(part, "[]\"`"));
    if (part.empty())
      break;
    if (!name.empty())
      name += '.';
    name += part;
    skip_blanks(false);
    if (Pos >= Text.size() || Text[Pos] != '.')
      break;
    ++Pos;
    skip_blanks(false);
  }
  return name;
}

} // namespace

// Takes each piece between semicolons by itself. From ":NEW.ID := SEQ_PKG.NEXT_ID(1)" it records
// the column new.ID and, unless HasRowPrefix holds for it, the function SEQ_PKG.NEXT_ID.
void TDependencyExtract3::ScanOracleStatements(std::string_view Body) {
  std::size_t start = 0;
  while (start <= Body.size()) {
    std::size_t end = Body.find(';', start);
    if (end == std::string_view::npos)
      end = Body.size();
    const std::string statement = TrimControls(Body.substr(start, end - start));
    start = end + 1;
    if (statement.empty())
      continue;
    const std::string upper = UpperCaseAscii(statement);
    for (const auto& [marker, prefix] :
         {std::pair<std::string_view, std::string_view>{":NEW.", "new."}, {":OLD.", "old."}}) {
      for (std::size_t at = upper.find(marker); at != std::string::npos;
           at = upper.find(marker, at + 1)) {
        // The marker is searched in the upper-case copy but the name is read from the original to
        // keep its spelling. This works because changing ASCII case leaves every offset the same.
        std::size_t pos = at + marker.size();
        const std::string name = ReadDottedName(statement, pos);
        if (!name.empty())
          AddColumn(std::string(prefix) + name);
      }
    }
    // With an assignment the search for a call starts behind ":=", so the target on the left is
    // not taken for a function.
    const std::size_t assign = statement.find(":=");
    std::size_t pos = assign == std::string::npos ? 0 : assign + 2;
    while (pos < statement.size()) {
      const char c = statement[pos];
      if (!(std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '"')) {
        ++pos;
        continue;
      }
      const std::string name = ReadDottedName(statement, pos);
      // Only the first dotted name that is not a row reference is recorded, so a statement adds at
      // most one function. Names without a dot are passed over.
      if (name.find('.') != std::string::npos && !depend_text::HasRowPrefix(name)) {
        AddFunction(name);
        break;
      }
      // An empty quoted name yields no text, and this step makes sure that the scan still moves
      // on.
      if (name.empty())
        ++pos;
    }
    if (end >= Body.size())
      break;
  }
}

void TDependencyExtract3::ExtractOracleTriggerReferences(std::string_view Text) {
  if (FLang != TLoadType::ltOracle)
    return;
  const std::string upper = UpperCaseAscii(Text);
  if (upper.find("TRIGGER") == std::string::npos)
    return;
  // The body begins behind the first BEGIN, or without one behind " AS " or " IS ". The amounts
  // added are the lengths of those words, blanks included. With none of them there is no body to
  // scan.
  std::size_t body = upper.find("BEGIN");
  if (body != std::string::npos) {
    body += 5;
  } else {
    body = upper.find(" AS ");
    if (body == std::string::npos)
      body = upper.find(" IS ");
    if (body == std::string::npos)
      return;
    body += 4;
  }
  ScanOracleStatements(Text.substr(body));
}

TDependHandler TDependencyExtract3::FindHandler(std::string_view Name) const {
  using T = TDependencyExtract3;
  // A handler can be reached from the keyword tables only if it is listed here under exactly the
  // name they use. The map is built once and shared, as member pointers are bound to no object,
  // and its keys are literals that outlive it.
  static const std::unordered_map<std::string_view, TDependHandler> published = {
      {"SelectMode", &T::SelectMode},
      {"OrderMode", &T::OrderMode},
      {"FromMode", &T::FromMode},
      {"WhereMode", &T::WhereMode},
      {"GroupMode", &T::GroupMode},
      {"OnMode", &T::OnMode},
      {"OpenBracket", &T::OpenBracket},
      {"AsMode", &T::AsMode},
      {"WithMode", &T::WithMode},
      {"TopMode", &T::TopMode},
      {"ColumnMode", &T::ColumnMode},
      {"AFunctionMode", &T::AFunctionMode},
      {"CastFunction", &T::CastFunction},
      {"ConvertFunction", &T::ConvertFunction},
      {"CaseMode", &T::CaseMode},
      {"CommaMode", &T::CommaMode},
      {"IsMode", &T::IsMode},
      {"JoinMode", &T::JoinMode},
      {"ApplyMode", &T::ApplyMode},
      {"NextMode", &T::NextMode},
      {"ForMode", &T::ForMode},
      {"MakeRefMode", &T::MakeRefMode},
      {"ContainsTableFunction", &T::ContainsTableFunction},
      {"PivotMode", &T::PivotMode},
      {"PredicateMode", &T::PredicateMode},
      {"CreateColumnMode", &T::CreateColumnMode},
      {"CollateMode", &T::CollateMode},
      {"ConstraintMode", &T::ConstraintMode},
      {"PrimaryKey", &T::PrimaryKey},
      {"ReferencesMode", &T::ReferencesMode},
      {"CheckMode", &T::CheckMode},
      {"IndexMode", &T::IndexMode},
      {"XMLMode", &T::XMLMode},
      {"ContentMode", &T::ContentMode},
      {"PeriodMode", &T::PeriodMode},
      {"PartitionsMode", &T::PartitionsMode},
      {"ColumnEncMode", &T::ColumnEncMode},
      {"ColumnEncKeyMode", &T::ColumnEncKeyMode},
      {"EncryptedMode", &T::EncryptedMode},
      {"CreateAlterMode", &T::CreateAlterMode},
      {"DropMode", &T::DropMode},
      {"CreateFunctionMode", &T::CreateFunctionMode},
      {"ProcedureMode", &T::ProcedureMode},
      {"ExternalMode", &T::ExternalMode},
      {"EndMode", &T::EndMode},
      {"ExecMode", &T::ExecMode},
      {"PrintMode", &T::PrintMode},
      {"InsertMode", &T::InsertMode},
      {"IntoMode", &T::IntoMode},
      {"UpdateMode", &T::UpdateMode},
      {"DeleteMode", &T::DeleteMode},
      {"MergeMode", &T::MergeMode},
      {"ValuesMode", &T::ValuesMode},
      {"SetMode", &T::SetMode},
      {"OutputMode", &T::OutputMode},
      {"ViewMode", &T::ViewMode},
      {"TriggerMode", &T::TriggerMode},
      {"TriggerActionMode", &T::TriggerActionMode},
      {"TriggerOnNameMode", &T::TriggerOnNameMode},
      {"SynonymMode", &T::SynonymMode},
      {"SecurityPolicyMode", &T::SecurityPolicyMode},
      {"SequenceMode", &T::SequenceMode},
      {"UDTMode", &T::UDTMode},
      {"UnderMode", &T::UnderMode},
      {"ServiceMode", &T::ServiceMode},
      {"QueueMode", &T::QueueMode},
      {"ContractMode", &T::ContractMode},
      {"FullTextMode", &T::FullTextMode},
      {"TableMode", &T::TableMode},
      {"GeneratedMode", &T::GeneratedMode},
      {"MaskedMode", &T::MaskedMode},
      {"DefaultMode", &T::DefaultMode},
      {"IncludeMode", &T::IncludeMode},
      {"IgnoreFunc", &T::IgnoreFunc},
      {"IgnoreToken", &T::IgnoreToken},
      {"BlankMode", &T::BlankMode},
      {"UnionMode", &T::UnionMode},
      {"UsingMode", &T::UsingMode},
      {"MatchedMode", &T::MatchedMode},
      {"TiesMode", &T::TiesMode},
      {"BeginMode", &T::BeginMode},
      {"AtomicMode", &T::AtomicMode},
      {"IfMode", &T::IfMode},
      {"DeclareFunction", &T::DeclareFunction},
      {"SystemFunction", &T::SystemFunction},
      {"FetchMode", &T::FetchMode},
  };
  const auto found = published.find(Name);
  // Null for an unknown name is passed on through FHandlers and WordTest, so its keyword is then
  // treated like a word without a handler.
  return found == published.end() ? nullptr : found->second;
}

} // namespace orv
