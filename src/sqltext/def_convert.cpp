/*
 * Reads an SQL definition element by element and writes it out again, either normalised for
 * comparison or as a script to run. A pass sets FScriptMode, opens the text through LoadText,
 * builds its result mostly from ElementText until Eof, and closes the text. The helpers that read
 * a name, a WITH clause or a SET statement advance the same reading position, so the pass resumes
 * behind what they took. Convert also leaves the object name and the WITH options in fields that
 * its next call clears, and both comparisons are built on its result.
 */
#include "sqltext/def_convert.h"

#include "core/larch_stream.h"
#include "core/text_compare.h"
#include "sqltext/lexor.h"

#include <algorithm>
#include <array>

namespace orv {

namespace {

// The dialect's identifier delimiters, by TProcessStyle ordinal. Where the double quote
// delimits names, the tokenizer must read "X" as a name, not as a string.
struct TDelimiters {
  char left;
  char right;
  bool quoted_identifier;
};
constexpr TDelimiters kDelimiters[] = {
    /* psDefault     */ {'[', ']', false},
    /* psSQLServer   */ {'[', ']', false},
    /* psMySQL       */ {'`', '`', false},
    /* psOracle      */ {'"', '"', true},
    /* psPG          */ {'"', '"', true},
    /* psSQLServer25 */ {'[', ']', false},
};

// Object kinds that take more words: "xml schema collection", "server audit specification".
constexpr std::array<std::string_view, 25> kKindPrefixes = {
    "application", "asymmetric",          "audit specification", "column",
    "broker",      "cryptographic",       "database audit",      "database encryption",
    "event",       "fulltext",            "master",              "message",
    "partition",   "remote",              "remote service",      "search",
    "search property", "resource",        "server",              "server audit",
    "spatial",     "symmetric",           "workload",            "xml",
    "xml schema"};

// Words that close a definition's header. A WITH before the first of them holds header options; a
// WITH after it belongs to the body.
constexpr std::array<std::string_view, 7> kHeaderEnds = {"after", "as",  "begin", "for",
                                                         "instead", "return", "is"};

// ChangeToAlter, when it keeps a MySQL CREATE, drops the words after it until it meets one of
// these.
constexpr std::array<std::string_view, 9> kMySqlObjectKinds = {
    "database", "event", "index", "function", "logfile", "procedure", "tablespace", "trigger",
    "view"};

// Words between CREATE and the object kind: OR ALTER, OR REPLACE, Oracle's FORCE and edition
// options. They belong to CREATE, so the name after the kind is still found.
constexpr std::array<std::string_view, 9> kKindModifiers = {
    "or", "alter", "replace", "force", "noforce", "editionable", "noneditionable", "editioning",
    "nonEditioning"};

template <std::size_t N>
bool IsOneOf(std::string_view Word, const std::array<std::string_view, N>& Words) {
  return std::any_of(Words.begin(), Words.end(), [&](std::string_view w) { return SameText(w, Word); });
}

bool IsKindModifier(std::string_view Word) { return IsOneOf(Word, kKindModifiers); }

bool ExtendsKind(std::string_view Kind, std::string_view Word) {
  const std::string kind = LowerCaseAscii(Kind);
  // SERVER AUDIT is complete by itself, so only SPECIFICATION may extend it. Any other word after
  // it is already the object's name.
  if (kind == "server audit")
    return SameText(Word, "specification");
  return IsOneOf(kind, kKindPrefixes);
}

std::string Trim(std::string_view Text, std::string_view Chars = " \t\r\n") {
  const auto first = Text.find_first_not_of(Chars);
  // Empty text, or text made only of Chars, gives an empty string; without this test substr would
  // throw on npos.
  if (first == std::string_view::npos)
    return {};
  const auto last = Text.find_last_not_of(Chars);
  return std::string(Text.substr(first, last - first + 1));
}

void RemoveChars(std::string& Text, std::string_view Chars) {
  std::erase_if(Text, [&](char c) { return Chars.find(c) != std::string_view::npos; });
}

// Comma-separated options as a set: trimmed (so the blank after a comma does not decide the
// order), sorted without regard to case, duplicates dropped.
std::vector<std::string> OptionSet(std::string_view Options) {
  std::vector<std::string> items;
  std::size_t start = 0;
  // The test is <= so that the piece after the last comma is taken too. Empty Options therefore
  // give one empty item, not an empty list.
  while (start <= Options.size()) {
    const auto comma = Options.find(',', start);
    const auto end = comma == std::string_view::npos ? Options.size() : comma;
    items.push_back(Trim(Options.substr(start, end - start)));
    start = end + 1;
  }
  // Sorting must come before std::unique, which only drops equal neighbours.
  std::stable_sort(items.begin(), items.end(),
                   [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  items.erase(std::unique(items.begin(), items.end(),
                          [](const std::string& a, const std::string& b) { return SameText(a, b); }),
              items.end());
  return items;
}

// The form of the base and SQL Server classes. CREATE stays only while Language is psMySQL; for
// other languages it becomes ALTER.
constexpr TAlterForm kBaseAlterForm{/*keep_mysql_create=*/true, /*create_any_kind=*/false,
                                    /*drop_white_space=*/false};
// TMySQL_DefConvert shares this form with Oracle, so it writes ALTER, while the base class set to
// psMySQL keeps CREATE.
constexpr TAlterForm kDialectAlterForm{/*keep_mysql_create=*/false, /*create_any_kind=*/true,
                                       /*drop_white_space=*/true};

} // namespace

/// Brackets around a TOP expression while Convert ignores them.
struct TDefConvert::TTopState {
  // handled means that no TOP is looked for any more; in_top that TOP was read and its brackets
  // are being dropped; depth counts the brackets still open.
  bool handled = true;
  bool in_top = false;
  int depth = 0;
};

TDefConvert::TDefConvert() : TDefConvert(TProcessStyle::psSQLServer, kBaseAlterForm) {}

TDefConvert::TDefConvert(TProcessStyle Language, const TAlterForm& Form)
    : FLanguage(Language), FAlterForm(Form) {}

// Each pass closes its own text, so this matters when an exception left one open.
TDefConvert::~TDefConvert() { CloseText(); }

TSS_DefConvert::TSS_DefConvert() : TDefConvert(TProcessStyle::psSQLServer, kBaseAlterForm) {}

TMySQL_DefConvert::TMySQL_DefConvert() : TDefConvert(TProcessStyle::psMySQL, kDialectAlterForm) {}

TOracle_DefConvert::TOracle_DefConvert()
    : TDefConvert(TProcessStyle::psOracle, kDialectAlterForm) {}

void TDefConvert::LoadText(std::string_view Def) {
  FScript = std::string(Def);
  OpenText(Def, FLanguage);
  const auto index = static_cast<std::size_t>(FLanguage);
  // A style without a row in the table falls back to the first row, the square brackets.
  const TDelimiters d = index < std::size(kDelimiters) ? kDelimiters[index] : kDelimiters[0];
  FLeft = d.left;
  FRight = d.right;
  // Has to be set before the first NextToken, because the tokenizer picks the kind of "X" while
  // reading it: tkQuotedIdent when this is on, tkString when off.
  Lex()->SetQuotedIdentifier(d.quoted_identifier);
}

bool TDefConvert::AnyNormalising() const {
  // IgnoreCase is left out on purpose of the test: Convert can serve it alone by lower-casing the
  // text, without tokenizing. A new switch that needs the tokenizer must be added here, or Convert
  // returns early and ignores it.
  return FIgnoreTabs || FIgnoreWITHOrder || FIgnoreCRLF || FIgnoreSetStatements ||
         FIgnoreWhiteSpace || FIgnoreWITH || FIgnoreSquareBrackets || FIgnoreTopBracket ||
         FIgnoreComments;
}

bool TDefConvert::IsHeaderEnd(std::string_view Element) { return IsOneOf(Element, kHeaderEnds); }

std::string TDefConvert::ElementText(bool WithBreak) const {
  if (FScriptMode) {
    // Scripts get the text as written: no switch may change what the server will run.
    std::string text = SourceElement();
    if (WithBreak && Lex())
      text += BreakText(Lex()->EndsWith());
    return text;
  }
  std::string text = Element();
  const TExtractState state = State();
  // Limited to these states so that [dbo] equals dbo while a literal keeps its bracket characters.
  if (FIgnoreSquareBrackets && (state == TExtractState::exsSymbol ||
                                state == TExtractState::exsElement ||
                                state == TExtractState::exsFunction))
    RemoveChars(text, std::string{FLeft, FRight});
  if (WithBreak && Lex()) {
    // Only a blank or a line break may be dropped. A comma, bracket, semicolon or full stop
    // arrives as a break too, but it is part of the statement and stays.
    switch (Lex()->EndsWith()) {
    case TTokenBreak::tbCRLF:
      if (!FIgnoreCRLF)
        text += "\r\n";
      break;
    case TTokenBreak::tbSpace:
      if (!FIgnoreWhiteSpace)
        text += ' ';
      break;
    default:
      text += BreakText(Lex()->EndsWith());
      break;
    }
  }
  if (FIgnoreTabs)
    RemoveChars(text, "\t");
  if (FIgnoreCase)
    text = LowerCaseAscii(text);
  return text;
}

// ElementText drops only the break behind an element. A comment can hold blanks and line breaks
// within one element, so this filter goes over the whole string.
std::string TDefConvert::FilterText(std::string_view Text) const {
  std::string text(Text);
  if (FIgnoreWhiteSpace)
    RemoveChars(text, " ");
  if (FIgnoreCRLF)
    RemoveChars(text, "\r\n");
  if (FIgnoreTabs)
    RemoveChars(text, "\t");
  if (FIgnoreCase)
    text = LowerCaseAscii(text);
  return text;
}

static bool IsWhiteSpaceToken(std::uint16_t Token) { return Token == tkWhiteSpace; }

static bool IsCommentToken(std::uint16_t Token) {
  return Token == tkLineComment || Token == tkBlockComment;
}

// Called right after CREATE. Copies the modifiers and the kind to Out and puts the name in
// FFoundObjectName instead, so that a different name alone does not make two definitions differ.
// White space and comments on the way are not copied.
void TDefConvert::ReadKindAndName(std::string& Out) {
  std::string kind;
  for (;;) {
    NextToken();
    FCurValue = Element();
    if (Eof()) {
      Out += ElementText();
      return;
    }
    if (IsWhiteSpaceToken(Token()) || IsCommentToken(Token()))
      continue;
    // Modifiers count only while no kind is known, so in CREATE VIEW Force the last word is still
    // the name.
    if (kind.empty() && IsKindModifier(Element())) {
      Out += ElementText();
      continue;
    }
    // The kind grows while it is a known prefix: "xml" takes "schema", "xml schema" takes
    // "collection", and "xml schema collection" is no prefix, so the next word is the name.
    if (kind.empty() || ExtendsKind(kind, Element())) {
      kind = Trim(kind.empty() ? Element() : kind + " " + Element());
      Out += ElementText();
      continue;
    }
    FFoundObjectName += Element();
    // The name goes, but a bracket or comma after it is part of what follows.
    const TTokenBreak ends = Lex()->EndsWith();
    // In CREATE PROC p(@a int) the "(" arrives as the break of p; without this line the parameter
    // list would lose it.
    if (ends != TTokenBreak::tbSpace && ends != TTokenBreak::tbCRLF)
      Out += BreakText(ends);
    return;
  }
}

// Called on the header's WITH. Moves the options into FWithValues and returns only the element
// that ended them, so neither WITH nor its options reach the converted text.
std::string TDefConvert::ReadWithClause() {
  std::string options;
  std::string pending_break;
  bool execute_as = false;
  std::string ending;
  for (;;) {
    NextToken();
    FCurValue = Element();
    if (Eof()) {
      ending = ElementText();
      break;
    }
    // A string also ends the clause. It is no header end, so Convert still regards the header as
    // open afterwards.
    if (Token() == tkString) {
      ending = ElementText();
      break;
    }
    if (IsWhiteSpaceToken(Token())) {
      // A line break is held back until the next element shows where it belongs: before another
      // option it is discarded, before the closing word it is returned with that word.
      if (Lex()->EndsWith() == TTokenBreak::tbCRLF)
        pending_break = ElementText();
      else
        options += ElementText();
      continue;
    }
    if (IsCommentToken(Token())) {
      if (!FIgnoreComments)
        options += ElementText();
      continue;
    }
    if (SameText(Element(), "execute"))
      execute_as = true;
    // In WITH EXECUTE AS OWNER AS the first AS belongs to the option and the second ends the
    // header. EXECUTE sets the flag, the first AS is stored and clears it, and the second falls
    // through to the end.
    if (execute_as || !IsHeaderEnd(Element())) {
      pending_break.clear();
      if (SameText(Element(), "as"))
        execute_as = false;
      options += ElementText();
      continue;
    }
    ending = ElementText();
    break;
  }
  FWithValues = FIgnoreCase ? LowerCaseAscii(options) : options;
  return pending_break + ending;
}

// Returns an empty string for SET ANSI_NULLS or SET QUOTED_IDENTIFIER with ON or OFF, which
// Convert then leaves out. For another SET it stops at the first element that is neither white
// space nor comment, and Convert's loop reads the rest.
std::string TDefConvert::ReadSetStatement() {
  std::string prefix = Element();
  bool option_statement = false;
  for (;;) {
    NextToken();
    FCurValue = Element();
    if (Eof())
      return {};
    if (IsWhiteSpaceToken(Token())) {
      prefix += ElementText();
      continue;
    }
    if (IsCommentToken(Token())) {
      if (!FIgnoreComments)
        prefix += ElementText();
      continue;
    }
    const bool word =
        State() == TExtractState::exsSymbol || State() == TExtractState::exsFunction;
    if (word && !option_statement &&
        (SameText(Element(), "ansi_nulls") || SameText(Element(), "quoted_identifier"))) {
      option_statement = true;
      continue;
    }
    if (word && option_statement && (SameText(Element(), "on") || SameText(Element(), "off")))
      return {};
    return prefix + ElementText();
  }
}

// Inside the brackets of TOP: drops the brackets, whether they stand alone or arrive as the
// break of the element before or inside them. True when the element was dealt with here.
bool TDefConvert::TopElement(TTopState& Top, std::string& Out, bool /*RawText*/) {
  if (IsWhiteSpaceToken(Token()) || IsCommentToken(Token()))
    return false;
  const TTokenBreak ends = Lex()->EndsWith();
  const bool literal = State() == TExtractState::exsLiteral;
  const bool open_alone = literal && Element() == "(";
  const bool close_alone = literal && Element() == ")";
  // No bracket is open and none starts here, as in TOP 10. The search ends, and false lets Convert
  // write the element in the usual way.
  if (Top.depth <= 0 && !open_alone) {
    Top.in_top = false;
    Top.handled = true;
    return false;
  }
  if (open_alone) {
    // A "(" directly followed by another carries the second one as its break, so one element opens
    // two levels; ")" works the same way below.
    Top.depth += ends == TTokenBreak::tbOpenBracket ? 2 : 1;
    return true;
  }
  if (close_alone) {
    Top.depth -= ends == TTokenBreak::tbCloseBracket ? 2 : 1;
    // Cuts off the ")" and keeps the break behind it, so ")," leaves the comma.
    if (ends != TTokenBreak::tbOpenBracket && ends != TTokenBreak::tbCloseBracket)
      Out += ElementText().substr(Element().size());
  } else if (ends == TTokenBreak::tbCloseBracket) {
    Out += ElementText(/*WithBreak=*/false);
    Top.depth -= 1;
  } else {
    return false;
  }
  // The last bracket is closed. Setting handled keeps a later TOP in the same definition from
  // being changed.
  if (Top.depth <= 0) {
    Top.in_top = false;
    Top.handled = true;
  }
  return true;
}

std::string TDefConvert::Convert(std::string_view Def) {
  // Cleared before the early return, so values of an earlier definition never remain.
  FWithValues.clear();
  FFoundObjectName.clear();
  if (!AnyNormalising() || Def.empty())
    return FIgnoreCase ? LowerCaseAscii(Def) : std::string(Def);
  FScriptMode = false;
  LoadText(Def);
  std::string out;
  bool create_seen = false;
  bool header_ended = false;
  TTopState top;
  // With the switch off, TOP counts as handled from the start and its brackets stay.
  top.handled = !FIgnoreTopBracket;
  for (;;) {
    NextToken();
    FCurValue = Element();
    if (Eof()) {
      out += ElementText(); // a name cut off after its "." still counts
      break;
    }
    // Has to come before the other branches, which would copy the brackets that TopElement drops.
    if (top.in_top && TopElement(top, out, false))
      continue;
    const std::uint16_t token = Token();
    if (token == tkString || token == tkQuotedIdent) {
      out += ElementText();
      top.handled = true;
      continue;
    }
    if (IsWhiteSpaceToken(token)) {
      out += ElementText();
      continue;
    }
    if (IsCommentToken(token)) {
      if (!FIgnoreComments)
        out += FilterText(ElementText());
      continue;
    }
    const std::string element = Element();
    if (!create_seen && SameText(element, "create")) {
      out += ElementText();
      create_seen = true;
      // Under StrictDefinitionCompare the name stays in the text and takes part in the comparison,
      // and FoundObjectName stays empty.
      if (!FStrictDefinitionCompare)
        ReadKindAndName(out);
      continue;
    }
    // Either switch takes the options out of the text. With both off, WITH is copied like other
    // words and its order counts.
    if (!header_ended && SameText(element, "with") && (FIgnoreWITH || FIgnoreWITHOrder)) {
      out += ReadWithClause();
      // The AS (or BEGIN, FOR...) that ends the options also ends the header, so a later
      // WITH (a table hint, a CTE) is never taken for header options.
      header_ended = header_ended || IsHeaderEnd(FCurValue);
      continue;
    }
    if (!header_ended && IsHeaderEnd(element))
      header_ended = true;
    if (SameText(element, "set")) {
      const std::string statement = ReadSetStatement();
      if (!statement.empty())
        out += FilterText(statement);
      continue;
    }
    if (SameText(element, "top") && !top.handled) {
      top.in_top = true;
      top.depth = 0;
      if (Lex()->EndsWith() == TTokenBreak::tbOpenBracket) {
        // TOP(10) reads as TOP 10.
        top.depth = 1;
        out += ElementText(/*WithBreak=*/false);
        // The bracket was the break of TOP, so no blank was written. Without this one TOP(10)
        // would become TOP10 and differ from TOP (10), which becomes TOP 10.
        if (!FIgnoreWhiteSpace)
          out += ' ';
        continue;
      }
    }
    out += ElementText();
  }
  CloseText();
  return out;
}

bool TDefConvert::CompareConvert(std::string_view DefSource, std::string_view DefTarget,
                                 TProcessStyle SrcLang, TProcessStyle TgtLang) {
  // This shortcut leaves Language, WithValues and FoundObjectName as they were. With owner mapping
  // on, equal texts do not settle the result and both are converted.
  if (!FHasOwnerMapping && DefSource == DefTarget)
    return false;
  FLanguage = SrcLang;
  const std::string source = Convert(DefSource);
  // Copied now, because the second Convert clears FWithValues.
  const std::string source_with = FWithValues;
  FLanguage = TgtLang;
  const std::string target = Convert(DefTarget);
  if (source != target)
    return true;
  // Under IgnoreWITH the options do not count, and without IgnoreWITHOrder they were already
  // compared as part of the text. Only IgnoreWITHOrder alone leaves them to be compared here.
  if (FIgnoreWITH || !FIgnoreWITHOrder)
    return false;
  const std::vector<std::string> a = OptionSet(source_with);
  const std::vector<std::string> b = OptionSet(FWithValues);
  // Counts are taken after duplicates are dropped: "a, b, a" and "b, a" both have two. A missing
  // clause gives one empty item, which the loop finds different from a real option.
  if (a.size() != b.size())
    return true;
  for (std::size_t index = 0; index < a.size(); ++index) {
    if (Trim(a[index]) != Trim(b[index]))
      return true;
  }
  return false;
}

bool TDefConvert::CompareFunctionHeader(std::string_view DefSource, std::string_view DefTarget) {
  // Both texts are converted in the current Language, which the caller sets beforehand.
  const std::string source = Convert(DefSource);
  const std::string target = Convert(DefTarget);
  if (source == target)
    return false;
  const auto source_table = source.find("returnstable");
  const auto target_table = target.find("returnstable");
  // Two table functions whose RETURNS TABLE starts at the same offset are reported as equal
  // without looking further.
  if (source_table != std::string::npos && source_table == target_table)
    return false;
  if (source_table != std::string::npos || target_table != std::string::npos)
    return true;
  const auto source_returns = source.find("returns");
  const auto target_returns = target.find("returns");
  if ((source_returns == std::string::npos) != (target_returns == std::string::npos))
    return true;
  const auto from_s = source_returns == std::string::npos ? 0 : source_returns;
  const auto from_t = target_returns == std::string::npos ? 0 : target_returns;
  const auto source_begin = source.find("begin", from_s);
  const auto target_begin = target.find("begin", from_t);
  if (source_begin == std::string::npos || target_begin == std::string::npos)
    return true;
  // Neither text has a RETURNS here, as the case of only one was settled above. So the zero
  // offsets are never used for the final comparison.
  if (source_returns == std::string::npos)
    return true;
  // Compares from RETURNS up to the next BEGIN. "(@aint)returnsintasbeginreturn1end" and
  // "(@abigint)returnsintasbeginreturn2end" both give "returnsintas", so differing parameters and
  // bodies do not count.
  return source.substr(from_s, source_begin - from_s) != target.substr(from_t, target_begin - from_t);
}

std::string TDefConvert::ChangeToAlter(std::string_view Def, TSchemaBind RemoveSchemaBind) {
  // Makes ElementText return the source text, so comparison switches left on cannot alter the
  // script.
  FScriptMode = true;
  LoadText(Def);
  std::string out;
  bool create_seen = false;
  bool header_ended = false;
  bool dropping = false;    // MySQL option words between CREATE and the object kind
  std::string dropped;
  bool with_open = false;   // the header's WITH clause, while SCHEMABINDING is taken out
  bool with_done = false;
  std::size_t with_at = 0;  // where the clause goes back into the result
  std::string with_word;
  std::string collected;
  const bool keep_create = FAlterForm.keep_mysql_create && FLanguage == TProcessStyle::psMySQL;
  for (;;) {
    NextToken();
    FCurValue = Element();
    if (Eof()) {
      (with_open ? collected : dropping ? dropped : out) += ElementText();
      break;
    }
    const bool white = IsWhiteSpaceToken(Token());
    if (white || IsCommentToken(Token())) {
      // Safe for word separation because the first blank after a word is that word's break: in
      // "CREATE  VIEW" only the second blank is a white-space element.
      if (white && FAlterForm.drop_white_space)
        continue;
      (with_open ? collected : dropping ? dropped : out) += ElementText();
      continue;
    }
    const std::string element = Element();
    if (!create_seen && SameText(element, "create") &&
        (FAlterForm.create_any_kind || Token() == tkSymbol)) {
      create_seen = true;
      if (keep_create) {
        out += ElementText();
        dropping = true;
        continue;
      }
      out += "ALTER";
      out += BreakText(Lex()->EndsWith());
      continue;
    }
    if (dropping) {
      // CREATE DEFINER=x SQL SECURITY INVOKER VIEW v becomes CREATE VIEW v. The words are gathered
      // rather than thrown away, since they are needed again if no kind follows.
      if (!IsOneOf(element, kMySqlObjectKinds)) {
        dropped += ElementText();
        continue;
      }
      dropping = false;
      dropped.clear();
      // When a comment stood directly after CREATE, CREATE had no break and the comment went with
      // the dropped words; the blank prevents CREATEVIEW.
      if (!out.empty() && out.back() != ' ' && out.back() != '\n')
        out += ' ';
      out += ElementText();
      continue;
    }
    if (RemoveSchemaBind == TSchemaBind::sbRemove && create_seen && !header_ended && !with_open &&
        !with_done && SameText(element, "with")) {
      with_open = true;
      // Nothing is added to out while the clause is open, so this position stays valid until the
      // clause is put back.
      with_at = out.size();
      with_word = ElementText();
      collected.clear();
      continue;
    }
    if (with_open) {
      // Without a continue after this block, the closing AS goes on to end the header and be
      // written. WITH SCHEMABINDING, ENCRYPTION AS becomes WITH ENCRYPTION AS; if SCHEMABINDING
      // was the only option, WITH disappears too.
      if (!SameText(element, "as")) {
        if (!SameText(element, "schemabinding"))
          collected += ElementText();
        continue;
      }
      with_open = false;
      with_done = true;
      // The separator SCHEMABINDING leaves behind ("ENCRYPTION," or ", ENCRYPTION") goes too.
      const std::string options = Trim(collected, " \t\r\n,");
      if (!options.empty())
        out.insert(with_at, with_word + options + " ");
    }
    if (create_seen && IsHeaderEnd(element))
      header_ended = true;
    out += ElementText();
  }
  // Text that ended before the object kind or before AS is kept, not lost.
  if (dropping)
    out += dropped;
  if (with_open)
    out.insert(with_at, with_word + collected);
  CloseText();
  return out;
}

// Collects the bracketed text twice, in raw and in inner, and chooses between them once the
// brackets close. Unlike Convert it goes on to later TOPs.
std::string TDefConvert::StripTopBrackets(std::string_view Def) {
  FScriptMode = true;
  LoadText(Def);
  std::string out;
  bool after_top = false;  // TOP written, its "(" may follow after white space
  bool capturing = false;  // inside the brackets
  int depth = 0;
  std::string raw;         // the bracketed text as written, brackets included
  std::string inner;       // the same without the brackets
  int numbers = 0;
  int others = 0;
  const auto open_capture = [&](std::string Opening, int Depth) {
    capturing = true;
    depth = Depth;
    raw = std::move(Opening);
    inner.clear();
    numbers = 0;
    others = 0;
  };
  for (;;) {
    NextToken();
    FCurValue = Element();
    if (Eof()) {
      (capturing ? raw : out) += ElementText();
      if (capturing)
        out += raw; // brackets never closed: the text stays as it was
      break;
    }
    const TTokenBreak ends = Lex()->EndsWith();
    const bool literal = State() == TExtractState::exsLiteral;
    const bool open_alone = literal && SourceElement() == "(";
    const bool close_alone = literal && SourceElement() == ")";
    if (capturing) {
      raw += ElementText();
      std::string trailing;
      if (open_alone) {
        depth += ends == TTokenBreak::tbOpenBracket ? 2 : 1;
        ++others;
      } else if (close_alone) {
        depth -= ends == TTokenBreak::tbCloseBracket ? 2 : 1;
        // A blank or comma behind a lone ")" lies outside the brackets, so it must survive when
        // they go. raw already contains it.
        if (ends != TTokenBreak::tbCloseBracket && ends != TTokenBreak::tbOpenBracket)
          trailing = BreakText(ends);
      } else if (IsWhiteSpaceToken(Token()) || IsCommentToken(Token())) {
        // White space and comments are kept but not counted, so a comment beside the number does
        // not make it an expression.
        inner += ElementText();
      } else {
        inner += ElementText(/*WithBreak=*/ends != TTokenBreak::tbCloseBracket);
        // TOP (10) counts one number and nothing else and becomes TOP 10; TOP (@n) counts one
        // other element and keeps its brackets.
        if (Token() == tkInteger || Token() == tkFloat)
          ++numbers;
        else
          ++others;
        if (ends == TTokenBreak::tbCloseBracket)
          --depth;
      }
      if (depth > 0)
        continue;
      capturing = false;
      // Only a plain number may stand without brackets after TOP; an expression keeps them.
      if (numbers == 1 && others == 0)
        out += Trim(inner) + trailing;
      else
        out += raw;
      continue;
    }
    if (after_top) {
      if (IsWhiteSpaceToken(Token())) {
        out += ElementText();
        continue;
      }
      // Something other than white space followed TOP. Unless it is a "(", it is treated below as
      // an ordinary element.
      after_top = false;
      if (open_alone) {
        open_capture(ElementText(), ends == TTokenBreak::tbOpenBracket ? 2 : 1);
        continue;
      }
    }
    if (SameText(SourceElement(), "top") && State() != TExtractState::exsLiteral) {
      if (ends == TTokenBreak::tbOpenBracket) {
        // The "(" was read as the break of TOP, so it is left off here and handed to raw, which
        // restores it if the brackets must stay.
        out += ElementText(/*WithBreak=*/false) + " ";
        open_capture("(", 1);
        continue;
      }
      after_top = true;
    }
    out += ElementText();
  }
  CloseText();
  return out;
}

} // namespace orv
