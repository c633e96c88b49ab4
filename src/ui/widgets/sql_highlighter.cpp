/*
 * Splits lines of SQL into coloured tokens, and paints search hits and bracket pairs over the
 * editor's text. For tokens, SetLine scans the whole line and loads the first token, then Next
 * steps on; at each token start a word difference takes precedence over what the scanner found.
 * For searches, terms are collected first, and LineHits turns one line into hits that both
 * AfterPaint and TryFindFirstMatch use. Scanner and regular expressions work on UTF-8 bytes, so
 * their offsets are converted back to UTF-16 columns before they are stored.
 */
#include "ui/widgets/sql_highlighter.h"

#include "core/diagnostics.h"
#include "ui/widgets/syn_edit.h"

// Must be defined before pcre2.h is included: it maps the generic pcre2 names to the 8-bit
// library, so patterns and subjects are bytes and match offsets count bytes.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <QtCore/QLocale>
#include <QtGui/QPainter>

#include <algorithm>

namespace orv::ui {

TSynHighlighterAttributes::TSynHighlighterAttributes(const QString& AName, QObject* AOwner) : QObject(AOwner) {
  setObjectName(AName);
}

// Pure mapping with no default label; a class value not listed falls out of the switch and becomes
// tkUnknown.
TtkLarchTokenKind TokenKindOf(TSqlTokenClass Class) {
  switch (Class) {
  case TSqlTokenClass::stComment:
    return tkComment;
  case TSqlTokenClass::stString:
    return tkString;
  case TSqlTokenClass::stDelimitedIdentifier:
    return tkDelimitedIdentifier;
  case TSqlTokenClass::stVariable:
    return tkVariable;
  case TSqlTokenClass::stNumber:
    return tkNumber;
  case TSqlTokenClass::stSpace:
    return tkSpace;
  case TSqlTokenClass::stSymbol:
    return tkSymbol;
  case TSqlTokenClass::stReservedWord:
    return tkKey;
  case TSqlTokenClass::stFunction:
    return tkFunction;
  case TSqlTokenClass::stDataType:
    return tkDatatype;
  case TSqlTokenClass::stIdentifier:
    return tkIdentifier;
  }
  return tkUnknown;
}

// ---- The highlighter -------------------------------------------------------------------------

TLarchSQLHighlight::TLarchSQLHighlight(QObject* AOwner) : QObject(AOwner) {
  // Indexed by TtkLarchTokenKind, so the names must stay in the enum's order, from tkComment to
  // tkConsoleOutput. A kind inserted in the enum needs its name at the same position here.
  static const char* const kNames[] = {
      "Comment",   "Data Type", "Default Package", "Exception", "Function",    "Identifier",
      "Reserved Word", "Null",  "Number",          "Space",     "PL/SQL",      "SQL*Plus",
      "String",    "Symbol",    "Table Name",      "Unknown",   "Variable",    "Conditional Comment",
      "Delimited Identifier", "Procedure Name", "Console Output"};
  for (int kind = 0; kind <= tkConsoleOutput; ++kind)
    FAttr[kind] = new TSynHighlighterAttributes(kNames[kind], this);
  // Kept outside FAttr because the array ends at tkConsoleOutput. Like the others it has the
  // highlighter as QObject parent, which deletes it.
  FDifferenceAttri = new TSynHighlighterAttributes("Difference", this);
}

TSynHighlighterAttributes* TLarchSQLHighlight::AttributeOf(TtkLarchTokenKind Kind) const {
  // Tested before the range check, since tkDifference lies above tkConsoleOutput and would
  // otherwise get the identifier's look.
  if (Kind == tkDifference)
    return FDifferenceAttri;
  // Catches tkNoSet and stray values, which would index past FAttr.
  if (Kind < 0 || Kind > tkConsoleOutput)
    return FAttr[tkIdentifier];
  return FAttr[Kind];
}

// Because the full scan runs here, EndsInBlockComment is valid at once, without walking the
// tokens. FStarted is false when Next is called, so that call loads the token at column 0 instead
// of stepping past it.
void TLarchSQLHighlight::SetLine(const QString& Line, int LineNumber, bool InBlockComment) {
  FLine = Line;
  FLineNumber = LineNumber;
  FStartsInComment = InBlockComment;
  FTokenPos = FTokenEnd = 0;
  FTokenID = tkNoSet;
  FStarted = false;
  Scan(0, InBlockComment);
  Next();
}

// Tokenises the line from From on; the SQL scanner sees only that part, the way it sees the
// rest of a line after a difference token.
void TLarchSQLHighlight::Scan(qsizetype From, bool InBlockComment) {
  FScan.clear();
  FScanIndex = 0;
  const QString rest = FLine.mid(From);
  const std::string utf8 = rest.toStdString();
  // Byte offset -> UTF-16 offset within rest.
  std::vector<qsizetype> unit_at(utf8.size() + 1, rest.size());
  {
    // Each byte of a character gets the index of its first UTF-16 unit. For "é=" the bytes are 2 +
    // 1 and unit_at becomes 0, 0, 1, 2; the last entry keeps its initial value, so an end offset
    // equal to the byte count maps to the end of the text.
    size_t byte = 0;
    for (qsizetype i = 0; i < rest.size(); ++i) {
      char32_t code = rest[i].unicode();
      // A surrogate pair is one character of 4 bytes in UTF-8 but two units here, hence the extra
      // step of i below.
      if (rest[i].isHighSurrogate() && i + 1 < rest.size() && rest[i + 1].isLowSurrogate())
        code = QChar::surrogateToUcs4(rest[i], rest[i + 1]);
      const size_t bytes = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
      for (size_t b = 0; b < bytes && byte + b < unit_at.size(); ++b)
        unit_at[byte + b] = i;
      byte += bytes;
      if (code >= 0x10000)
        ++i;
    }
  }
  bool comment = InBlockComment;
  for (const TSqlToken& token : SqlLineTokens(utf8, SQLDialect, comment)) {
    // Adding From turns positions within the tail into positions within FLine, which is what Next
    // compares with FTokenPos.
    const qsizetype start = From + unit_at[std::min(token.Start, utf8.size())];
    const qsizetype end = From + unit_at[std::min(token.Start + token.Length, utf8.size())];
    // Empty tokens are dropped: one of them would leave FTokenEnd at FTokenPos, and a walk with
    // Next until GetEol would not move on.
    if (end > start)
      FScan.push_back({start, end, TokenKindOf(token.Class)});
  }
  // Only a scan from column 0 knows the state of the whole line; a tail scan must not overwrite
  // it.
  if (From == 0)
    FEndsInComment = comment;
}

// Column is 0-based while the records are 1-based. A record with start 5 and range 3 covers
// columns 4, 5 and 6 here. The early exit relies on the list being sorted by line.
const TWordDiff* TLarchSQLHighlight::DifferenceAt(qsizetype Column) const {
  if (!FWrongWordList || FWrongWordList->empty())
    return nullptr;
  for (const TWordDiff& diff : *FWrongWordList) {
    // Records are in line order: the scan ends at the first of a later line.
    if (diff.fLine > FLineNumber)
      break;
    if (diff.fLine != FLineNumber)
      continue;
    const int32_t s = FIsCompareTarget ? diff.fStartPosR : diff.fStartPosL;
    const int32_t r = FIsCompareTarget ? diff.fRangeR : diff.fRangeL;
    if (r > 0 && s - 1 <= Column && Column < s + r - 1)
      return &diff;
  }
  return nullptr;
}

// Differences are looked up only where a token starts, so a range that begins in the middle of a
// scanner token does not split it. At the end of the line the token becomes empty and its kind
// stays as it was.
void TLarchSQLHighlight::Next() {
  if (FStarted)
    FTokenPos = FTokenEnd;
  FStarted = true;
  if (FTokenPos >= FLine.size()) {
    FTokenEnd = FTokenPos;
    return;
  }
  if (const TWordDiff* diff = DifferenceAt(FTokenPos)) {
    const int32_t r = FIsCompareTarget ? diff->fRangeR : diff->fRangeL;
    FTokenID = tkDifference;
    // The length counts from the current position, not from the start of the range, and is cut at
    // the end of the line.
    FTokenEnd = std::min<qsizetype>(FTokenPos + r, FLine.size());
    return;
  }
  FTokenID = tkNoSet;
  // The scanner's token that starts here; after a difference token the rest is scanned anew.
  while (FScanIndex < FScan.size() && FScan[FScanIndex].Start < FTokenPos)
    ++FScanIndex;
  // Happens when the previous token ended inside a scanned one, as a difference token can. A token
  // that does start exactly here is used without a new scan.
  if (FScanIndex >= FScan.size() || FScan[FScanIndex].Start != FTokenPos)
    Scan(FTokenPos, FTokenPos == 0 && FStartsInComment);
  // If the first token found starts later than FTokenPos, the current token still begins at
  // FTokenPos and takes in the gap.
  if (FScanIndex < FScan.size()) {
    FPlatformKind = FScan[FScanIndex].Kind;
    FTokenEnd = FScan[FScanIndex].End;
    ++FScanIndex;
  } else {
    // With nothing left from the scanner, the rest of the line becomes one unknown token, so the
    // walk still reaches the end.
    FPlatformKind = tkUnknown;
    FTokenEnd = FLine.size();
  }
}

// FTokenID only tells a difference token from the others; the scanner's kind is in FPlatformKind,
// which a difference token leaves untouched.
int TLarchSQLHighlight::GetTokenKind() const {
  return FTokenID == tkDifference ? int(tkDifference) : int(FPlatformKind);
}

TSynHighlighterAttributes* TLarchSQLHighlight::GetTokenAttribute() const {
  return FTokenID == tkDifference ? FDifferenceAttri : AttributeOf(FPlatformKind);
}

// ---- The search highlight ----------------------------------------------------------------------

namespace {

// Owns both pcre2 objects. The free functions accept null, so an instance whose compilation failed
// can be destroyed too. A term holds it as shared_ptr<void>, which still runs this destructor
// because the deleter is fixed when the object is made.
struct TSearchCompiledPattern {
  pcre2_code* Code = nullptr;
  pcre2_match_data* Match = nullptr;
  ~TSearchCompiledPattern() {
    pcre2_match_data_free(Match);
    pcre2_code_free(Code);
  }
};

std::string SearchPcreMessage(int Error) {
  PCRE2_UCHAR text[256];
  pcre2_get_error_message(Error, text, sizeof text);
  return reinterpret_cast<const char*>(text);
}

// A to Z only: the line side of a case-insensitive plain search.
QString SearchSimpleLower(const QString& Text) {
  // Replaces characters one for one, so a column found in the result is also valid in the original
  // line, from which LineHits takes the text to paint.
  QString out = Text;
  for (QChar& c : out)
    if (c >= u'A' && c <= u'Z')
      c = QChar(c.unicode() + 32);
  return out;
}

bool IsSearchWordChar(QChar C) { return C.isLetterOrNumber() || C == u'_'; }

} // namespace

// The attribute gets no QObject parent because the unique_ptr is its owner.
TSearchTextHightlightPlugin::TSearchTextHightlightPlugin(TSynEdit* AOwner)
    : FOwner(AOwner), FAttribute(std::make_unique<TSynHighlighterAttributes>("Search", nullptr)) {}

TSearchTextHightlightPlugin::~TSearchTextHightlightPlugin() = default;

void TSearchTextHightlightPlugin::AddSearchTerm(const QString& AValue, THighlightOperator AOper,
                                                bool ACaseInsensitive) {
  TSearchItem item;
  item.SearchValue = AValue;
  item.HighlightOperator = AOper;
  item.CaseInsensitive = ACaseInsensitive;
  FSearchList.push_back(std::move(item));
  FShowSearchHighlight = true;
}

void TSearchTextHightlightPlugin::AddSearchRegEx(TRegExEvent AOnSearchRegEx) {
  if (FSearchList.empty())
    throw EEditorCommands("You must call AddSearchTerm first");
  FSearchList.back().OnSearchRegEx = std::move(AOnSearchRegEx);
}

// Also discards compiled patterns and Failed marks, so a pattern added again is compiled, and may
// report an error, afresh.
void TSearchTextHightlightPlugin::ClearSearchTerms() {
  FSearchList.clear();
  FShowSearchHighlight = false;
}

void TSearchTextHightlightPlugin::Fail(TSearchItem& Item, const std::string& Why) {
  // Set before OnError runs, so a LineHits call made from within the handler already skips the
  // term.
  Item.Failed = true;
  if (OnError)
    OnError("\"" + Item.SearchValue.toStdString() + "\" failed as RegEx with " + Why);
}

void TSearchTextHightlightPlugin::RegExHits(TSearchItem& Item, const QString& Line, TSearchRowResults& Out) {
  // A matcher attached to the term replaces the built-in engine entirely. If it throws a
  // std::exception, the matches it had collected for this line are discarded.
  if (Item.OnSearchRegEx) {
    TRegArray matches;
    try {
      Item.OnSearchRegEx(Line, Item.SearchValue, matches);
    } catch (const std::exception& e) {
      Fail(Item, e.what());
      return;
    }
    for (const TRegExData& m : matches)
      if (m.Len > 0)
        Out.push_back({m.Offset, m.Len, Line.mid(m.Offset - 1, m.Len)});
    return;
  }
  // Compiled on first use and kept for later lines. A pattern that does not compile is marked
  // failed, and LineHits does not come back to it.
  if (!Item.BuiltInRegExReady) {
    const std::string pattern = Item.SearchValue.toStdString();
    // UTF together with UCP lets classes such as \w and caseless matching cover letters beyond
    // ASCII.
    uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    if (Item.CaseInsensitive)
      options |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE offset = 0;
    auto compiled = std::make_shared<TSearchCompiledPattern>();
    compiled->Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options,
                                   &error, &offset, nullptr);
    if (!compiled->Code) {
      Fail(Item, SearchPcreMessage(error) + " at offset " + std::to_string(offset));
      return;
    }
    // One result block sized for the pattern's groups serves all matches of this term; each match
    // overwrites the offsets of the one before.
    compiled->Match = pcre2_match_data_create_from_pattern(compiled->Code, nullptr);
    Item.BuiltInRegEx = compiled;
    Item.BuiltInRegExReady = true;
  }
  const auto* compiled = static_cast<const TSearchCompiledPattern*>(Item.BuiltInRegEx.get());
  const std::string text = Line.toStdString();
  // UTF-8 byte offset -> 0-based UTF-16 column.
  auto column = [&](size_t Byte) { return int(QString::fromUtf8(text.data(), qsizetype(Byte)).size()); };
  size_t from = 0;
  // The end position itself is included, as a pattern may match there; an empty match at the end
  // then moves from past the size and ends the loop. With x* on "axb", empty matches are passed
  // over and the single hit is column 2, width 1.
  while (from <= text.size()) {
    const int rc = pcre2_match(compiled->Code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), from,
                               0, compiled->Match, nullptr);
    if (rc == PCRE2_ERROR_NOMATCH)
      break;
    if (rc < 0) {
      Fail(Item, SearchPcreMessage(rc));
      return;
    }
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(compiled->Match);
    // Decodes the text before the match and counts its units: in "é=x" the x at byte 3 gets
    // 0-based column 2.
    const int start = column(ov[0]);
    const int width = column(ov[1]) - start;
    if (width > 0)
      Out.push_back({start + 1, width, Line.mid(start, width)});
    if (ov[1] > ov[0]) {
      from = ov[1];
    } else {
      // An empty match: step over one whole character.
      from = ov[0] + 1;
      // Bytes of the form 10xxxxxx continue a UTF-8 character; skipping them makes the next match
      // start on a character boundary.
      while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80)
        ++from;
    }
  }
}

// Not const, because a regular-expression term may be compiled or marked failed on the way. Hits
// come grouped by term, not sorted by column, and hits of different terms may overlap.
TSearchRowResults TSearchTextHightlightPlugin::LineHits(const QString& Line) {
  TSearchRowResults out;
  for (TSearchItem& item : FSearchList) {
    if (item.Failed)
      continue;
    const THighlightOperator op = item.HighlightOperator;
    if (op == THighlightOperator::hoRegEx) {
      RegExHits(item, Line, out);
      continue;
    }
    if (op != THighlightOperator::hoContains && op != THighlightOperator::hoStartsWith &&
        op != THighlightOperator::hoEndsWith && op != THighlightOperator::hoEqual)
      continue;
    // The term by the user's language rules, the line by A to Z alone.
    const QString term = item.CaseInsensitive ? QLocale().toLower(item.SearchValue) : item.SearchValue;
    const QString line = item.CaseInsensitive ? SearchSimpleLower(Line) : Line;
    const qsizetype n = term.size();
    // An empty term would be found at each position with width 0, and a would not advance.
    if (n == 0)
      continue;
    // 1-based start of the part still to be searched. It moves past each hit, so hits of one term
    // do not overlap: "aa" in "aaaa" gives columns 1 and 3.
    qsizetype a = 1;
    while (a <= line.size()) {
      const QStringView rest = QStringView(line).mid(a - 1);
      qsizetype hit = -1;
      switch (op) {
      case THighlightOperator::hoContains: {
        const qsizetype p = rest.indexOf(term);
        if (p >= 0)
          hit = p + a;
        break;
      }
      case THighlightOperator::hoStartsWith:
        if (rest.startsWith(term))
          hit = a;
        break;
      case THighlightOperator::hoEndsWith:
        if (rest.endsWith(term))
          hit = a + rest.size() - n;
        break;
      case THighlightOperator::hoNotContains:
      case THighlightOperator::hoNotStartsWith:
      case THighlightOperator::hoNotEndsWith:
      case THighlightOperator::hoNotEqual:
      case THighlightOperator::hoRegEx:
      case THighlightOperator::hoInList:
      case THighlightOperator::hoNotInList:
        break;
      // Neighbours are read from line, not from rest, so the character before the search start
      // counts as well. For "id" in "grid id" the occurrence at index 2 fails because r precedes
      // it, and the one at index 5 gives column 6.
      case THighlightOperator::hoEqual: { // the first whole-word occurrence
        for (qsizetype p = rest.indexOf(term); p >= 0; p = rest.indexOf(term, p + 1)) {
          const qsizetype at = a - 1 + p; // 0-based in line
          const bool before = at > 0 && IsSearchWordChar(line[at - 1]);
          const bool after = at + n < line.size() && IsSearchWordChar(line[at + n]);
          if (!before && !after) {
            hit = at + 1;
            break;
          }
        }
        break;
      }
      }
      if (hit < 0)
        break;
      out.push_back({int(hit), int(n), Line.mid(hit - 1, n)});
      a = hit + n;
    }
  }
  return out;
}

bool TSearchTextHightlightPlugin::TryFindFirstMatch(TBufferCoord& APos) {
  APos = {1, 1};
  if (!FOwner || FSearchList.empty())
    return false;
  const int64_t count = FOwner->Source().LineCount();
  for (int64_t line = 0; line < count; ++line) {
    const TSearchRowResults hits = LineHits(FOwner->LineQText(line));
    if (hits.empty())
      continue;
    // The leftmost hit has to be sought, since the hits are in term order: terms "b" and "a" on
    // "ab" give columns 2 and 1.
    int first = hits.front().Offset;
    for (const TSearchRowResult& hit : hits)
      first = std::min(first, hit.Offset);
    // Line numbers are 0-based in the loop and 1-based in the result. The lower bound of 1 covers
    // an attached matcher that reports a smaller offset.
    APos = {std::max(first, 1), int(line + 1)};
    return true;
  }
  return false;
}

void TSearchTextHightlightPlugin::AfterPaint(QPainter& ACanvas, int64_t First, int64_t Last) {
  if (!FOwner || !FShowSearchHighlight || FSearchList.empty() || FOwner->Source().LineCount() == 0)
    return;
  const QFont font = ACanvas.font();
  // Read before the loop changes it: its colour is the fallback for hits without a foreground, and
  // it is put back at the end.
  const QPen pen = ACanvas.pen();
  const int64_t last = std::min<int64_t>(Last, FOwner->LineCount());
  for (int64_t line = std::max<int64_t>(First, 1); line <= last; ++line) {
    const QString text = FOwner->LineQText(line - 1);
    for (const TSearchRowResult& hit : LineHits(text)) {
      // A hit that begins where the selection begins is left alone, so the selection's own look
      // stays visible there.
      if (FOwner->SelAvail() && FOwner->BlockBegin() == TBufferCoord{hit.Offset, int(line)})
        continue;
      const QRect start = FOwner->CharRect({hit.Offset, int(line)});
      ACanvas.setPen(FAttribute->Foreground().isValid() ? FAttribute->Foreground() : pen.color());
      const auto paint = [&](const QRect& At, const QString& Text) {
        // Assumes that each UTF-16 unit takes one CharWidth cell.
        const QRect rect(At.left(), At.top(), FOwner->CharWidth() * int(Text.size()), FOwner->LineHeight());
        if (FAttribute->Background().isValid())
          ACanvas.fillRect(rect, FAttribute->Background());
        ACanvas.drawText(rect.left(), rect.top() + ACanvas.fontMetrics().ascent(), Text);
      };
      // A hit that a wrapped line breaks is painted character by character on its rows.
      if (hit.Width > 1 && FOwner->CharRect({hit.Offset + hit.Width - 1, int(line)}).top() != start.top()) {
        // The second bound matters when an attached matcher reports a length beyond the end of the
        // line: PaintText is then shorter than Width.
        for (int k = 0; k < hit.Width && k < hit.PaintText.size(); ++k)
          paint(FOwner->CharRect({hit.Offset + k, int(line)}), hit.PaintText.mid(k, 1));
        continue;
      }
      paint(start, hit.PaintText);
    }
  }
  ACanvas.setFont(font);
  ACanvas.setPen(pen);
}

// ---- Matching brackets -------------------------------------------------------------------------

void PaintMatchingBrackets(TSynEdit& AEditor, QPainter& ACanvas, TTransientType ATransientType,
                           const QColor& AFore, const QColor& ABack) {
  try {
    if (AEditor.Source().LineCount() == 0 || !AEditor.hasFocus())
      return;
    TBufferCoord pos = AEditor.CaretXY();
    if (pos.Line < 1 || pos.Line > AEditor.LineCount())
      return;
    const QString line = AEditor.LineQText(pos.Line - 1);
    static const QString kBrackets = QStringLiteral("(){}<>");
    // Columns outside the line yield a null character, which lets the caret stand at the line's
    // end or at column 1 without special cases.
    auto char_at = [&](int Column) { return Column >= 1 && Column <= line.size() ? line[Column - 1] : QChar(); };
    QChar c = char_at(pos.Char);
    // The bracket at the caret wins over the one before it. In "f(a)" with the caret at column 5,
    // nothing is there, so the bracket at column 4 is taken and pos moves to it.
    if (!kBrackets.contains(c) || c.isNull()) {
      const QChar before = char_at(pos.Char - 1);
      if (before.isNull() || !kBrackets.contains(before))
        return;
      pos.Char -= 1;
      if (pos.Char <= 0)
        return;
      c = before;
    }
    TSynHighlighterAttributes* attr = AEditor.AttributeAt(pos);
    // Compares pointers, which works as the highlighter has one attribute object per kind. The
    // paint step below relies on attr being the symbol attribute.
    if (!AEditor.Highlighter() || attr != AEditor.Highlighter()->SymbolAttri())
      return;
    auto paint = [&](TBufferCoord At, QChar Ch) {
      QColor fore = AFore;
      QColor back = ABack;
      // To restore the plain look, the symbol's own colours replace the given ones, except that on
      // the caret's line a valid active-line colour is the background. A partner on another line
      // keeps the symbol background.
      if (ATransientType == TTransientType::ttBefore) {
        fore = attr->Foreground();
        back = attr->Background();
        if (At.Line == AEditor.CaretXY().Line && AEditor.ActiveLineColor().isValid())
          back = AEditor.ActiveLineColor();
      }
      if (!fore.isValid())
        fore = AEditor.palette().color(QPalette::Text);
      if (!back.isValid())
        back = AEditor.palette().color(QPalette::Base);
      const QRect rect = AEditor.CharRect(At);
      // A column scrolled sideways under the gutter is not painted, which would otherwise cover
      // the gutter.
      if (rect.left() < AEditor.GutterWidth())
        return;
      ACanvas.fillRect(QRect(rect.left(), rect.top(), AEditor.CharWidth(), AEditor.LineHeight()), back);
      ACanvas.setPen(fore);
      ACanvas.drawText(rect.left(), rect.top() + ACanvas.fontMetrics().ascent(), QString(Ch));
    };
    paint(pos, c);
    if (const std::optional<TBufferCoord> partner = AEditor.MatchingBracket(pos)) {
      // The partner may be on another line, so its character is read from that line and its column
      // checked against that line's length.
      const QString partner_line = AEditor.LineQText(partner->Line - 1);
      if (partner->Char >= 1 && partner->Char <= partner_line.size())
        paint(*partner, partner_line[partner->Char - 1]);
    }
  } catch (const std::exception&) {
    // A bracket that cannot be resolved is simply not painted.
    AddCaughtDiagnostic("window", "A bracket's partner could not be painted");
  }
}

} // namespace orv::ui
