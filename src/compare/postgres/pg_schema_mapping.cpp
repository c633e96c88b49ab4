/*
 * Replaces schema names in PostgreSQL text by the names a map list gives them. MapQualifiedName
 * handles a plain dotted name, while the two definition functions run a scanner over whole SQL
 * text. The scanner passes once from left to right, copies comments and ordinary literals
 * unchanged, and rewrites a name only after the word SCHEMA or before a dot. Dollar-quoted bodies
 * and literals cast to object types are scanned in nested frames that share one output string.
 * Where an alias is spelled like a mapped schema, it throws rather than return a doubtful text.
 */
#include "compare/postgres/pg_schema_mapping.h"

#include "core/text_compare.h"
#include "model/map_list.h"
#include "model/postgres/pg_identifier.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace orv::PostgreSQL::SchemaMapping {

namespace {

// One schema renaming. SourceHasUpper is worked out once here, so that looking up an unquoted word
// need not scan the name again; it considers ASCII letters only.
struct TEntry {
  std::string Source;
  std::string Target;
  bool SourceHasUpper = false;
};

using TEntries = std::vector<TEntry>;

/// The schema entries that take part: mtSchema items naming both sides, in list order.
TEntries SchemaEntries(const TMapList* AMap) {
  TEntries entries;
  // No map and an inactive map both give an empty list, which the callers treat as nothing to
  // rename.
  if (!AMap || !AMap->Active())
    return entries;
  // List order is kept because the lookups return the first match; of two items with the same
  // source, the earlier one wins.
  for (int item_idx = 0; item_idx < AMap->Count(); ++item_idx) {
    const TMapItem* item = AMap->GetItem(item_idx);
    if (!item || item->ObjectType != TMapType::mtSchema || item->SourceName().empty() ||
        item->TargetName().empty())
      continue;
    TEntry entry{item->SourceName(), item->TargetName(), false};
    for (const char c : entry.Source)
      entry.SourceHasUpper = entry.SourceHasUpper || (c >= 'A' && c <= 'Z');
    entries.push_back(std::move(entry));
  }
  return entries;
}

// For quoted identifiers, where case counts. The result points into Entries and is valid only as
// long as that vector is neither changed nor destroyed.
const std::string* LookupExact(const TEntries& Entries, const std::string& Value) {
  for (const TEntry& entry : Entries)
    if (entry.Source == Value)
      return &entry.Target;
  return nullptr;
}

/// An unquoted word can never name a schema whose name has upper-case letters.
const std::string* LookupFolded(const TEntries& Entries, std::string_view Word) {
  // With a source of sales, the words sales and SALES both match. With a source of Sales neither
  // does, since PostgreSQL folds an unquoted word to lower case.
  for (const TEntry& entry : Entries)
    if (!entry.SourceHasUpper && SameText(entry.Source, Word))
      return &entry.Target;
  return nullptr;
}

// Character classes. Bytes of 128 and more are identifier characters, as every UTF-16 code unit
// of 128 and more is; the Unicode classes look at the whole character, and a character outside
// the basic plane belongs to none of them, as its two surrogate code units would not.

bool IsIdentifierStart(char C) {
  return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_' ||
         static_cast<unsigned char>(C) >= 0x80;
}

bool IsIdentifierChar(char C) { return IsIdentifierStart(C) || (C >= '0' && C <= '9') || C == '$'; }

/// The code point of the UTF-8 character at Pos and its length in bytes; a byte that starts no
/// valid character gives the code point 0xFFFD and length 1.
std::pair<UChar32, size_t> DecodeAt(std::string_view Text, size_t Pos) {
  // Reads a byte without a check, so Pos must be less than Text.size().
  const auto lead = static_cast<unsigned char>(Text[Pos]);
  if (lead < 0x80)
    return {lead, 1};
  // A continuation byte (0x80 to 0xBF) cannot lead a character and gets length 0, which the next
  // test turns into the invalid result.
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || Pos + length > Text.size())
    return {0xFFFD, 1};
  // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
  // For E2 82 AC the code goes from 0x2 to 0x82 to 0x20AC.
  UChar32 code = lead & (0x3F >> (length - 1));
  for (size_t byte_idx = 1; byte_idx < length; ++byte_idx) {
    const auto next = static_cast<unsigned char>(Text[Pos + byte_idx]);
    if ((next & 0xC0) != 0x80)
      return {0xFFFD, 1};
    code = (code << 6) | (next & 0x3F);
  }
  return {code, length};
}

/// The length of the white-space character at Pos, or 0.
size_t WhiteSpaceAt(std::string_view Text, size_t Pos) {
  const auto [code, length] = DecodeAt(Text, Pos);
  // The 0xFFFD of a malformed byte is no white space, so such a byte ends a run of blanks.
  return code <= 0xFFFF && u_isUWhiteSpace(code) ? length : 0;
}

size_t SkipWhiteSpace(std::string_view Text, size_t Pos) {
  while (Pos < Text.size()) {
    const size_t length = WhiteSpaceAt(Text, Pos);
    if (length == 0)
      break;
    Pos += length;
  }
  return Pos;
}

/// The length of the dollar-tag character at Pos, or 0.
size_t TagCharAt(std::string_view Text, size_t Pos) {
  if (Text[Pos] == '_')
    return 1;
  const auto [code, length] = DecodeAt(Text, Pos);
  return code <= 0xFFFF && (u_isalpha(code) || u_isdigit(code)) ? length : 0;
}

// White space may stand between a name and its dot, so sales . orders counts as qualified too.
bool FollowedByDot(std::string_view Text, size_t Pos) {
  Pos = SkipWhiteSpace(Text, Pos);
  return Pos < Text.size() && Text[Pos] == '.';
}

// Entries must be lower case, because IsReservedWord compares exactly. The list decides both which
// names need quotes and which words cannot be an alias in a FROM list.
constexpr std::array<std::string_view, 102> kReservedWords = {
    "all", "analyse", "analyze", "and", "any", "array", "as", "asc", "asymmetric",
    "authorization", "binary", "both", "case", "cast", "check", "collate", "collation", "column",
    "concurrently", "constraint", "create", "cross", "current_catalog", "current_date",
    "current_role", "current_schema", "current_time", "current_timestamp", "current_user",
    "default", "deferrable", "desc", "distinct", "do", "else", "end", "except", "false", "fetch",
    "for", "foreign", "freeze", "from", "full", "grant", "group", "having", "ilike", "in",
    "initially", "inner", "intersect", "into", "is", "isnull", "join", "lateral", "leading",
    "left", "like", "limit", "localtime", "localtimestamp", "natural", "not", "notnull", "null",
    "nulls", "offset", "on", "only", "or", "order", "outer", "overlaps", "placing", "primary",
    "references", "returning", "right", "select", "session_user", "similar", "some", "symmetric",
    "system_user", "table", "tablesample", "then", "to", "trailing", "true", "union", "unique",
    "user", "using", "variadic", "verbose", "when", "where", "window", "with"};

bool IsReservedWord(std::string_view Name) {
  for (const std::string_view word : kReservedWords)
    if (word == Name)
      return true;
  return false;
}

// For words taken from the text, which may be in either case; IsReservedWord alone expects lower
// case.
bool IsReservedWordAscii(std::string_view Word) {
  return IsReservedWord(LowerCaseAscii(Word));
}

// Whether the name means the same without quotes. sales_2 does; Sales would be folded, 2sales does
// not start like a name, and order is reserved. Letters beyond ASCII also lead to quoting.
bool CanStayBare(const std::string& Name) {
  if (Name.empty() || !(Name[0] == '_' || (Name[0] >= 'a' && Name[0] <= 'z')))
    return false;
  for (const char c : Name)
    if (!(c == '$' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
      return false;
  return !IsReservedWord(Name);
}

enum class TQuoting { qWhenNeeded, qAlways };

// Under qAlways even a name that could stay bare goes through TPostgreSQLIdentifier.
std::string WriteName(const std::string& Target, TQuoting Quoting) {
  if (Quoting == TQuoting::qWhenNeeded && CanStayBare(Target))
    return Target;
  return TPostgreSQLIdentifier::FromCatalogName(Target).ToSQL();
}

constexpr std::array<std::string_view, 6> kObjectCasts = {"regclass", "regnamespace", "regproc",
                                                           "regprocedure", "regtype", "regrole"};

/// Whether the literal that ends before Pos is cast to a type that names an object.
bool CastToObjectName(std::string_view Text, size_t Pos) {
  Pos = SkipWhiteSpace(Text, Pos);
  if (Text.substr(Pos, 2) != "::")
    return false;
  Pos = SkipWhiteSpace(Text, Pos + 2);
  // The type may be qualified; 11 is the length of "pg_catalog.".
  if (SameText(Text.substr(Pos, 11), "pg_catalog."))
    Pos += 11;
  // The whole word is taken before comparing, so that a longer type name which merely begins with
  // regclass does not match.
  size_t end = Pos;
  while (end < Text.size() && IsIdentifierChar(Text[end]))
    ++end;
  const std::string_view word = Text.substr(Pos, end - Pos);
  for (const std::string_view cast : kObjectCasts)
    if (SameText(word, cast))
      return true;
  return false;
}

/// Where the aliases of a FROM list stand, so that an alias spelled like a mapped schema is
/// found: its qualified uses could not be told from the schema's.
enum class TFromState { fsNone, fsRelation, fsRelationChain, fsAlias, fsAfterAlias };

/// A text that frames scan: the input, or the content of an object-name literal (its quotes
/// reduced). Where each possible dollar-quote tag occurs is found once, so that finding the
/// end of a dollar quote does not rescan the text at every level of nesting.
struct TBuffer {
  // Keeps only a view: the text passed in must outlive the buffer.
  explicit TBuffer(std::string_view AText) : Text(AText) { IndexTags(); }
  // Text is made from Owned and so relies on Owned being declared first, as members are
  // initialised in declaration order.
  explicit TBuffer(std::string AOwned)
      : Owned(std::make_unique<std::string>(std::move(AOwned))), Text(*Owned) {
    IndexTags();
  }

  /// The first occurrence of Tag at or after From that ends by End, or npos.
  size_t FindTag(std::string_view Tag, size_t From, size_t End) const {
    const auto found = FTagPositions.find(Tag);
    if (found == FTagPositions.end())
      return std::string_view::npos;
    const std::vector<size_t>& positions = found->second;
    // The binary search needs ascending positions, which IndexTags provides by going from left to
    // right.
    const auto at = std::lower_bound(positions.begin(), positions.end(), From);
    // The tag must lie wholly before End, so a nested body cannot be closed by a tag that belongs
    // to the text around it.
    if (at == positions.end() || *at + Tag.size() > End)
      return std::string_view::npos;
    return *at;
  }

  std::unique_ptr<std::string> Owned;
  std::string_view Text;

private:
  // Every "$" starts at most one tag: "$", the run of tag characters after it, and the "$"
  // that must end the run.
  void IndexTags() {
    // The search resumes one character on, not after the tag, because a closing "$" may open
    // another: $a$b$ records $a$ at 0 and $b$ at 2. An empty run gives the tag $$.
    for (size_t pos = Text.find('$'); pos != std::string_view::npos; pos = Text.find('$', pos + 1)) {
      size_t end = pos + 1;
      while (end < Text.size()) {
        const size_t length = TagCharAt(Text, end);
        if (length == 0)
          break;
        end += length;
      }
      if (end < Text.size() && Text[end] == '$')
        FTagPositions[Text.substr(pos, end + 1 - pos)].push_back(pos);
    }
  }

  // The keys are views into Text, so they depend on the same storage as Text does.
  std::map<std::string_view, std::vector<size_t>> FTagPositions;
};

/// One text being scanned: the whole input, a literal's content or a dollar-quoted body.
struct TFrame {
  enum class TKind { fkRoot, fkLiteral, fkDollar };

  TFrame(const TBuffer& ABuffer, size_t ABegin, size_t AEnd, TKind AKind, size_t AOutStart,
         std::string ATag = {})
      : Buffer(&ABuffer), Begin(ABegin), End(AEnd), Kind(AKind), OutStart(AOutStart),
        Tag(std::move(ATag)) {}

  // Positions in the frame count from Begin; add Begin to get an offset into the buffer, as
  // FindTag expects.
  std::string_view Text() const { return Buffer->Text.substr(Begin, End - Begin); }

  // A dollar-quoted body shares the buffer of the frame around it and so reuses its tag index; a
  // literal's content has a buffer of its own.
  const TBuffer* Buffer;
  size_t Begin;
  size_t End;
  TKind Kind;
  /// Where the frame's output begins in the scanner's output.
  size_t OutStart;
  // The text Close writes after a dollar-quoted body; empty for the other kinds.
  std::string Tag;
  /// The position in Text().
  size_t Pos = 0;
  // Set by the word SCHEMA and kept through IF, NOT and EXISTS: the next name is a schema even
  // without a dot.
  bool AfterSchema = false;
  TFromState From = TFromState::fsNone;
  // Set by FROM but not by JOIN alone: a comma after a relation or its alias then starts another
  // relation.
  bool InFromList = false;
  // The word AS was just read, so the next name is taken as an alias unless a dot follows it.
  bool AsPending = false;
};

class TScanner {
public:
  TScanner(const TEntries& AEntries, TQuoting AQuoting) : FEntries(AEntries), FQuoting(AQuoting) {}

  // Nested literals and dollar-quoted bodies get frames of their own on an explicit stack, so
  // the depth of nesting is bounded by the text, never by the call stack. All frames write to
  // one output; a frame that ends adds its closing text there.
  std::string Run(const std::string& AText) {
    FOut.clear();
    FOut.reserve(AText.size());
    FBuffers.clear();
    // The root buffer views AText without copying it, so AText must stay unchanged until Run
    // returns.
    FBuffers.push_back(std::make_unique<TBuffer>(std::string_view(AText)));
    FStack.clear();
    FStack.emplace_back(*FBuffers.back(), 0, AText.size(), TFrame::TKind::fkRoot, 0);
    for (;;) {
      TFrame& frame = FStack.back();
      if (frame.Pos < frame.End - frame.Begin) {
        // Step may push a frame and reallocate the stack, which invalidates the reference above;
        // the loop therefore fetches the top frame anew each time.
        Step();
        continue;
      }
      if (FStack.size() == 1)
        return std::move(FOut);
      // Close reads the frame, so it has to run before the frame is popped.
      Close(frame);
      FStack.pop_back();
    }
  }

private:
  void Close(const TFrame& Frame) {
    switch (Frame.Kind) {
    case TFrame::TKind::fkRoot: return;
    case TFrame::TKind::fkDollar: FOut += Frame.Tag; return;
    case TFrame::TKind::fkLiteral: {
      // The content was scanned with its doubled quotes reduced, so each quote is doubled again
      // now that all nested output is in place. The part of FOut from OutStart on is replaced.
      const std::string content = FOut.substr(Frame.OutStart);
      FOut.resize(Frame.OutStart);
      for (const char c : content) {
        if (c == '\'')
          FOut += '\'';
        FOut += c;
      }
      FOut += '\'';
      return;
    }
    }
  }

  // Handles one token or character of the top frame. Comments are tested before quotes, so that an
  // apostrophe inside a comment does not open a literal.
  void Step() {
    TFrame& frame = FStack.back();
    const std::string_view text = frame.Text();
    const size_t pos = frame.Pos;
    const char c = text[pos];
    if (c == '-' && text.substr(pos, 2) == "--")
      return CopyTo(frame, LineCommentEnd(text, pos));
    if (c == '/' && text.substr(pos, 2) == "/*")
      return CopyTo(frame, BlockCommentEnd(text, pos));
    if (c == '\'')
      return StringLiteral(frame);
    // When no tag follows, as in $1 before a blank, nothing has been consumed and the "$" is
    // copied as an ordinary character.
    if (c == '$' && DollarQuote(frame))
      return;
    if (c == '"')
      return QuotedIdentifier(frame);
    // Word also takes "$" and digits after the first character, so the dollar signs in a$b$ do not
    // open a dollar quote.
    if (IsIdentifierStart(c))
      return Word(frame);
    FOut += c;
    ++frame.Pos;
    Punctuation(frame, c);
  }

  // The line break stays outside the comment and is copied by a later step.
  static size_t LineCommentEnd(std::string_view Text, size_t Pos) {
    const size_t end = Text.find_first_of("\r\n", Pos);
    return end == std::string_view::npos ? Text.size() : end;
  }

  static size_t BlockCommentEnd(std::string_view Text, size_t Pos) {
    size_t depth = 1;
    Pos += 2;
    while (Pos < Text.size()) {
      if (Text.substr(Pos, 2) == "/*") {
        ++depth;
        Pos += 2;
      } else if (Text.substr(Pos, 2) == "*/") {
        Pos += 2;
        if (--depth == 0)
          return Pos;
      } else {
        ++Pos;
      }
    }
    return Text.size();
  }

  void CopyTo(TFrame& Frame, size_t End) {
    FOut.append(Frame.Text().substr(Frame.Pos, End - Frame.Pos));
    Frame.Pos = End;
  }

  static bool IsEscapeString(std::string_view Text, size_t QuotePos) {
    if (QuotePos == 0 || (Text[QuotePos - 1] != 'E' && Text[QuotePos - 1] != 'e'))
      return false;
    // The E must stand alone: in a word such as type directly before the quote, it is only the
    // last letter.
    return QuotePos - 1 == 0 || !IsIdentifierChar(Text[QuotePos - 2]);
  }

  void StringLiteral(TFrame& Frame) {
    const std::string_view text = Frame.Text();
    const size_t start = Frame.Pos;
    const bool escape = IsEscapeString(text, start);
    size_t pos = start + 1;
    bool closed = false;
    while (pos < text.size()) {
      if (text[pos] == '\'') {
        if (pos + 1 < text.size() && text[pos + 1] == '\'') {
          pos += 2;
          continue;
        }
        ++pos;
        closed = true;
        break;
      }
      // In an escape string a backslash takes the next character with it, so \' does not close the
      // literal. At the end of the text this may step one too far, which the min below corrects.
      pos += (escape && text[pos] == '\\') ? 2 : 1;
    }
    pos = std::min(pos, text.size());
    ResetFrom(Frame);
    // Only a closed, plain literal with an object cast is looked into, such as
    // 'sales.orders'::regclass; others are copied as they stand.
    if (!closed || escape || !CastToObjectName(text, pos))
      return CopyTo(Frame, pos);
    // Reduces each doubled quote to one, leaving the content as PostgreSQL would read it.
    std::string content;
    for (size_t content_idx = start + 1; content_idx + 1 < pos; ++content_idx) {
      content += text[content_idx];
      if (text[content_idx] == '\'')
        ++content_idx;
    }
    // The position moves past the literal before the new frame is pushed: emplace_back may
    // reallocate the stack, after which Frame must not be used.
    Frame.Pos = pos;
    FOut += '\'';
    FBuffers.push_back(std::make_unique<TBuffer>(std::move(content)));
    const TBuffer& buffer = *FBuffers.back();
    // The opening quote is already written, so OutStart marks the first character of the content.
    FStack.emplace_back(buffer, 0, buffer.Text.size(), TFrame::TKind::fkLiteral, FOut.size());
  }

  bool DollarQuote(TFrame& Frame) {
    const std::string_view text = Frame.Text();
    size_t pos = Frame.Pos + 1;
    while (pos < text.size()) {
      const size_t length = TagCharAt(text, pos);
      if (length == 0)
        break;
      pos += length;
    }
    if (pos >= text.size() || text[pos] != '$')
      return false;
    const std::string_view tag = text.substr(Frame.Pos, pos + 1 - Frame.Pos);
    const size_t body = pos + 1;
    // The frame's end is the limit, so the closing tag must be found within the same body or
    // literal.
    const size_t close = Frame.Buffer->FindTag(tag, Frame.Begin + body, Frame.End);
    if (close == std::string_view::npos)
      throw EPostgreSQLSchemaMapping("Unterminated PostgreSQL dollar quote during schema mapping");
    ResetFrom(Frame);
    // The outer frame resumes after the closing tag, which Close writes once the body is done. For
    // $a$x$a$ at the start, the body begins at 3, the tag is found at 4 and scanning resumes at 7.
    Frame.Pos = close - Frame.Begin + tag.size();
    FOut += tag;
    const TBuffer& buffer = *Frame.Buffer;
    const size_t begin = Frame.Begin + body;
    std::string closing(tag);
    FStack.emplace_back(buffer, begin, close, TFrame::TKind::fkDollar, FOut.size(),
                        std::move(closing));
    return true;
  }

  void QuotedIdentifier(TFrame& Frame) {
    const std::string_view text = Frame.Text();
    const size_t start = Frame.Pos;
    std::string value;
    size_t pos = start + 1;
    bool closed = false;
    while (pos < text.size()) {
      if (text[pos] == '"') {
        if (pos + 1 < text.size() && text[pos + 1] == '"') {
          value += '"';
          pos += 2;
          continue;
        }
        ++pos;
        closed = true;
        break;
      }
      value += text[pos++];
    }
    const bool dotted = closed && FollowedByDot(text, pos);
    // Whatever this identifier turns out to be, it uses up the expectation set by SCHEMA.
    const bool after_schema = Frame.AfterSchema;
    Frame.AfterSchema = false;
    if (!closed)
      return CopyTo(Frame, pos);
    // The check comes before anything is written and also sees names that will not be replaced,
    // because it has to follow the FROM list through each of them.
    CheckAlias(Frame, text.substr(start, pos - start), LookupExact(FEntries, value) != nullptr,
               dotted, /*AWord=*/false);
    // A name in neither position may be a column or a table, so it stays as it is even if a mapped
    // schema has the same spelling.
    const std::string* target = (after_schema || dotted) ? LookupExact(FEntries, value) : nullptr;
    if (!target)
      return CopyTo(Frame, pos);
    FOut += WriteName(*target, FQuoting);
    Frame.Pos = pos;
  }

  void Word(TFrame& Frame) {
    const std::string_view text = Frame.Text();
    const size_t start = Frame.Pos;
    size_t pos = start;
    while (pos < text.size() && IsIdentifierChar(text[pos]))
      ++pos;
    const std::string_view word = text.substr(start, pos - start);
    const bool dotted = FollowedByDot(text, pos);
    CheckAlias(Frame, word, LookupFolded(FEntries, word) != nullptr, dotted, /*AWord=*/true);
    const std::string* target =
        (Frame.AfterSchema || dotted) ? LookupFolded(FEntries, word) : nullptr;
    if (target) {
      FOut += WriteName(*target, FQuoting);
      Frame.Pos = pos;
    } else {
      CopyTo(Frame, pos);
    }
    // In CREATE SCHEMA IF NOT EXISTS sales the flag lasts through the three words, lets sales be
    // replaced without a dot, and is then cleared.
    if (SameText(word, "SCHEMA"))
      Frame.AfterSchema = true;
    else if (Frame.AfterSchema && !SameText(word, "IF") && !SameText(word, "NOT") &&
             !SameText(word, "EXISTS"))
      Frame.AfterSchema = false;
  }

  static void ResetFrom(TFrame& Frame) {
    Frame.From = TFromState::fsNone;
    Frame.InFromList = false;
    Frame.AsPending = false;
  }

  static void Punctuation(TFrame& Frame, char C) {
    // Blanks, control characters and dots keep the state, as they occur within sales.orders o;
    // other punctuation, apart from a list comma, ends the tracking.
    if (static_cast<unsigned char>(C) <= 0x20 || C == '.')
      return;
    if (C == ',' && Frame.InFromList &&
        (Frame.From == TFromState::fsAlias || Frame.From == TFromState::fsAfterAlias)) {
      Frame.From = TFromState::fsRelation;
      return;
    }
    ResetFrom(Frame);
  }

  [[noreturn]] static void RefuseAlias(std::string_view Alias) {
    throw EPostgreSQLSchemaMapping("PostgreSQL schema mapping cannot tell the alias " +
                                   std::string(Alias) +
                                   " from the mapped schema of the same name");
  }

  /// Follows the FROM list and AS through one name; refuses an alias that a mapped schema is
  /// also called, as its qualified uses would be rewritten with the schema's.
  static void CheckAlias(TFrame& Frame, std::string_view Name, bool IsMappedSchema, bool Dotted,
                         bool AWord) {
    // AWord is false for quoted identifiers, so "as" in quotes is a name and not the keyword.
    if (AWord && SameText(Name, "AS")) {
      Frame.AsPending = true;
      return;
    }
    if (Frame.AsPending) {
      Frame.AsPending = false;
      // This applies to AS anywhere, so a column alias is refused as well. A dotted name, as in
      // CAST(x AS sales.kind), is a qualified type and passes.
      if (!Dotted && IsMappedSchema)
        RefuseAlias(Name);
      if (Frame.From == TFromState::fsAlias)
        Frame.From = TFromState::fsAfterAlias;
      return;
    }
    if (AWord && (SameText(Name, "FROM") || SameText(Name, "JOIN"))) {
      Frame.From = TFromState::fsRelation;
      Frame.InFromList = Frame.InFromList || SameText(Name, "FROM");
      return;
    }
    switch (Frame.From) {
    case TFromState::fsRelation:
    case TFromState::fsRelationChain:
      // In FROM sales.orders o, sales leads to fsRelationChain, orders to fsAlias, and o is then
      // checked as the alias.
      Frame.From = Dotted ? TFromState::fsRelationChain : TFromState::fsAlias;
      return;
    case TFromState::fsAlias:
      // An unquoted keyword such as WHERE or LEFT shows that the relation has no alias.
      if (AWord && IsReservedWordAscii(Name)) {
        Frame.From = TFromState::fsNone;
        return;
      }
      if (!Dotted && IsMappedSchema)
        RefuseAlias(Name);
      Frame.From = TFromState::fsAfterAlias;
      return;
    case TFromState::fsAfterAlias:
      Frame.From = TFromState::fsNone;
      return;
    case TFromState::fsNone:
      return;
    }
  }

  // Held by reference: the entries must outlive the scanner.
  const TEntries& FEntries;
  TQuoting FQuoting;
  // Frames point to these buffers, so each is allocated separately and keeps its address when the
  // vector grows.
  std::vector<std::unique_ptr<TBuffer>> FBuffers;
  std::vector<TFrame> FStack;
  std::string FOut;
};

std::string MapText(const std::string& AText, const TMapList* AMap, TQuoting AQuoting) {
  const TEntries entries = SchemaEntries(AMap);
  // Without entries the text is returned unscanned, so neither an alias nor an unterminated dollar
  // quote can make it throw.
  if (entries.empty())
    return AText;
  return TScanner(entries, AQuoting).Run(AText);
}

} // namespace

// Compares the name as stored, with no case folding and no quotes. With sales mapped to shop,
// sales.orders becomes shop.orders, while sales2.orders stays because its sixth character is not a
// dot. The first entry that fits ends the search, so a result is not mapped again.
std::string MapQualifiedName(const std::string& AName, const TMapList* AMap) {
  for (const TEntry& entry : SchemaEntries(AMap)) {
    if (AName == entry.Source)
      return entry.Target;
    if (AName.size() > entry.Source.size() && AName.compare(0, entry.Source.size(), entry.Source) == 0 &&
        AName[entry.Source.size()] == '.')
      return entry.Target + AName.substr(entry.Source.size());
  }
  return AName;
}

// A replaced name is written bare where CanStayBare allows it.
std::string MapDefinitionSchemas(const std::string& AText, const TMapList* AMap) {
  return MapText(AText, AMap, TQuoting::qWhenNeeded);
}

std::string MapDefinitionSchemasQuoted(const std::string& AText, const TMapList* AMap) {
  return MapText(AText, AMap, TQuoting::qAlways);
}

} // namespace orv::PostgreSQL::SchemaMapping
