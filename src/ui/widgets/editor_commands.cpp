/*
 * Edits and reads SQL text held as UTF-8 lines. Code that counts characters or walks words decodes
 * a line into code points, works on columns there and encodes what it returns. The comment toggle
 * and the line cut change the lines, caret, selection and undo count of a TEditorText in place,
 * while the paste clean-up and the name lookup take strings and return new ones. Name lookup runs
 * in two passes, leftward to the start of the name and then rightward to collect it, and falls
 * back to the plain word when a quote stays open.
 */
#include "ui/widgets/editor_commands.h"

#include "core/text_encoding.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace orv::ui {

// Lines are edited by characters, so a column is a code point whatever its UTF-8 length.
static std::u32string Decode(const std::string& AText) {
  const std::string units = Utf8ToUtf16Bytes(AText, TTextEncoding::teUTF16LE);
  std::u32string out;
  out.reserve(units.size() / 2);
  // Units arrive as two bytes, low byte first; the i + 1 bound drops an odd trailing byte.
  for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
    const char32_t unit = char32_t(uint8_t(units[i])) | (char32_t(uint8_t(units[i + 1])) << 8);
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < units.size()) {
      const char32_t low = char32_t(uint8_t(units[i + 2])) | (char32_t(uint8_t(units[i + 3])) << 8);
      if (low >= 0xDC00 && low < 0xE000) {
        // 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate without its
        // partner falls through and is kept as its own element.
        out.push_back(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    out.push_back(unit);
  }
  return out;
}

static std::string Encode(const std::u32string& AText) {
  std::string out;
  out.reserve(AText.size());
  for (const char32_t c : AText)
    AppendUtf8(out, c);
  return out;
}

static bool IsWordChar(char32_t C) {
  // Code points from 0xC0 up all count as word characters, so accented letters and other scripts
  // hold together without a Unicode table; so do signs in that range, such as 0xD7.
  return C == U'_' || (C >= U'0' && C <= U'9') || (C >= U'A' && C <= U'Z') ||
         (C >= U'a' && C <= U'z') || C >= 0xC0;
}

static bool IsAlnum(char32_t C) { return C != U'_' && IsWordChar(C); }

TBufferCoord WordStart(const TEditorText& AText, TBufferCoord APos) {
  if (APos.Line < 1 || APos.Line > int(AText.Lines.size()))
    return APos;
  const std::u32string line = Decode(AText.Lines[std::size_t(APos.Line - 1)]);
  // A column past the end is pulled back to the end. In "ab cd" column 5 gives index 4, the walk
  // stops at index 3, and column 4 comes back.
  int index = std::clamp(APos.Char - 1, 0, int(line.size()));
  // A position just after a word belongs to that word too.
  while (index > 0 && IsWordChar(line[std::size_t(index - 1)]))
    --index;
  return {index + 1, APos.Line};
}

static bool IsEmptyText(const TEditorText& AText) {
  return AText.Lines.empty() || (AText.Lines.size() == 1 && AText.Lines[0].empty());
}

static void PlaceCaret(TEditorText& AText, TBufferCoord APos) {
  AText.CaretXY = APos;
  AText.BlockBegin = APos;
  AText.BlockEnd = APos;
}

// One toggle run (one undo block): the line is commented unless its first character that is
// not a space starts "--". Tabs count as text, so a tab-indented "--" is commented again.
static void ToggleLine(TEditorText& AText, int ALine, int AGivenChar) {
  std::string& stored = AText.Lines[std::size_t(ALine - 1)];
  std::u32string line = Decode(stored);
  const std::size_t first = line.find_first_not_of(U' ');
  const bool commented = first != std::u32string::npos && first + 1 < line.size() &&
                         line[first] == U'-' && line[first + 1] == U'-';
  ++AText.UndoBlocks;
  if (commented) {
    // Takes out the dashes and at most one space after them but leaves the indentation: "  -- x"
    // becomes "  x".
    line.erase(first, 2);
    if (first < line.size() && line[first] == U' ')
      line.erase(first, 1);
    stored = Encode(line);
    PlaceCaret(AText, {1, ALine});
    return;
  }
  // The marker goes before the indentation and is three characters wide, so AGivenChar + 3 keeps
  // the caret at the same place in the text.
  stored = "-- " + stored;
  PlaceCaret(AText, {AGivenChar + 3, ALine});
}

void Comment(TEditorText& AText, TSQLDialect /*ADialect*/) {
  if (IsEmptyText(AText))
    return;
  const int count = int(AText.Lines.size());
  // Both ends are read before the loop because ToggleLine resets the selection. They are compared
  // as word starts, so a selection from column 2 to column 4 of one word counts as none and
  // toggles the caret line.
  const TBufferCoord begin = WordStart(AText, AText.BlockBegin);
  const TBufferCoord end = WordStart(AText, AText.BlockEnd);
  if (begin == end) {
    const int line = std::clamp(AText.CaretXY.Line, 1, count);
    ToggleLine(AText, line, 1);
    return;
  }
  const int first = std::clamp(begin.Line, 1, count);
  // An end in column 1 selects none of its line.
  const int last = std::clamp(end.Char == 1 ? end.Line - 1 : end.Line, 1, count);
  // Each line toggles by its own content, so a mixed selection flips line by line and adds one
  // undo block per line.
  for (int line = first; line <= last; ++line)
    ToggleLine(AText, line, line == first ? begin.Char : 1);
}

TCaretLineCopy SLCopyLine(const TEditorText& AText) {
  if (AText.Lines.empty())
    return {};
  const int count = int(AText.Lines.size());
  const int line = std::clamp(AText.CaretXY.Line, 1, count);
  const std::string& text = AText.Lines[std::size_t(line - 1)];
  // An empty line further up still copies as a bare line break.
  if (line == count && text.empty())
    return {};
  return {line - 1, text + "\r\n"};
}

TCaretLineCopy SLCutLine(TEditorText& AText) {
  if (IsEmptyText(AText))
    return {};
  TCaretLineCopy copied = SLCopyLine(AText);
  if (copied.Index < 0)
    return copied;
  const auto index = std::size_t(copied.Index);
  ++AText.UndoBlocks;
  // The last line is emptied, not erased, so Lines keeps at least one entry and the caret set
  // below names an existing line. Otherwise the following line moves up into this index.
  if (index + 1 < AText.Lines.size())
    AText.Lines.erase(AText.Lines.begin() + std::ptrdiff_t(index));
  else
    AText.Lines[index].clear();
  PlaceCaret(AText, {1, copied.Index + 1});
  return copied;
}

// The string expression reader: operands (quoted parts, character codes) joined by plus signs.
namespace {
class TExpressionReader {
public:
  explicit TExpressionReader(const std::string& AText) : FText(AText) {}

  std::optional<std::string> Read() {
    SkipBlanks();
    if (AtEnd())
      return std::nullopt;
    for (;;) {
      if (!ReadOperand())
        return std::nullopt;
      SkipBlanks();
      if (AtEnd())
        break;
      const char c = FText[FPos];
      // Operands may touch without a plus, as in 'a'#13'b'. The character is not consumed, since
      // ReadOperand needs it to choose its branch.
      if (c == '\'' || c == '#')
        continue;
      if (c == '+') {
        ++FPos;
        SkipBlanks();
        if (AtEnd())
          return std::nullopt;
        continue;
      }
      // One semicolon may end the expression, with nothing but blanks after it.
      if (c != ';')
        return std::nullopt;
      ++FPos;
      SkipBlanks();
      if (!AtEnd())
        return std::nullopt;
      break;
    }
    // Converted in one go, so that two codes such as #$D83D#$DE00 reach the converter side by side
    // as a surrogate pair.
    return Utf16BytesToUtf8(FUnits, TTextEncoding::teUTF16LE);
  }

private:
  bool AtEnd() const { return FPos >= FText.size(); }
  void SkipBlanks() {
    while (!AtEnd() && (FText[FPos] == ' ' || FText[FPos] == '\t' || FText[FPos] == '\r' ||
                        FText[FPos] == '\n'))
      ++FPos;
  }
  // AUnit must fit in 16 bits, which the limit in ReadCode ensures.
  void AddUnit(uint32_t AUnit) {
    FUnits.push_back(char(AUnit & 0xFF));
    FUnits.push_back(char(AUnit >> 8));
  }

  bool ReadOperand() {
    if (AtEnd())
      return false;
    if (FText[FPos] == '\'')
      return ReadQuoted();
    if (FText[FPos] == '#')
      return ReadCode();
    return false;
  }

  bool ReadQuoted() {
    std::string part;
    ++FPos;
    for (;;) {
      if (AtEnd())
        return false;
      const char c = FText[FPos++];
      if (c != '\'') {
        part.push_back(c);
        continue;
      }
      // A doubled quote stands for one: 'it''s' reads as it's. Comparing bytes works because the
      // bytes of a multi-byte UTF-8 character are all 0x80 or above.
      if (!AtEnd() && FText[FPos] == '\'') {
        part.push_back('\'');
        ++FPos;
        continue;
      }
      break;
    }
    FUnits += Utf8ToUtf16Bytes(part, TTextEncoding::teUTF16LE);
    return true;
  }

  bool ReadCode() {
    ++FPos;
    const bool hex = !AtEnd() && FText[FPos] == '$';
    if (hex)
      ++FPos;
    uint32_t value = 0;
    int digits = 0;
    while (!AtEnd()) {
      const int digit = DigitValue(FText[FPos], hex);
      if (digit < 0)
        break;
      value = value * (hex ? 16 : 10) + uint32_t(digit);
      // Tested at each digit, so value is at most 0xFFFFF here and cannot wrap however many digits
      // follow: #65536 fails at its last digit.
      if (value > 0xFFFF)
        return false;
      ++digits;
      ++FPos;
    }
    if (digits == 0)
      return false;
    AddUnit(value);
    return true;
  }

  static int DigitValue(char C, bool AHex) {
    if (C >= '0' && C <= '9')
      return C - '0';
    if (!AHex)
      return -1;
    if (C >= 'a' && C <= 'f')
      return C - 'a' + 10;
    if (C >= 'A' && C <= 'F')
      return C - 'A' + 10;
    return -1;
  }

  // A reference, so the string must outlive the reader.
  const std::string& FText;
  std::size_t FPos = 0;
  std::string FUnits;
};
} // namespace

std::string CleanUpTheScript(const std::string& AScript) {
  if (AScript.empty())
    return {};
  // All or nothing: one operand that fails discards what was read so far.
  return TExpressionReader(AScript).Read().value_or(AScript);
}

std::string FormattedPasteText(const std::string& AScript, TTabsToSpaces AToSpaces,
                               int ATabWidth) {
  // Cleaning comes first, so a tab written as #9 is expanded too. ATabWidth is a fixed count, not
  // a tab stop, and a width of zero or less removes the tabs.
  std::string text = CleanUpTheScript(AScript);
  if (AToSpaces == TTabsToSpaces::tsKeep)
    return text;
  const std::string spaces(std::size_t(std::max(ATabWidth, 0)), ' ');
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\t')
      out += spaces;
    else
      out.push_back(c);
  }
  return out;
}

// The SQL name search over one line; columns from 1, column 0 is the line start.
namespace {
class TNameSearch {
public:
  TNameSearch(std::u32string ALine, TSQLDialect ADialect)
      : FLine(std::move(ALine)), FDialect(ADialect) {}

  // Columns outside the line read as 0, which is neither a quote nor a name character, so
  // MatchOpen can look at ACol - 1 and ACol - 2 without checking bounds.
  char32_t At(int ACol) const {
    return ACol >= 1 && ACol <= int(FLine.size()) ? FLine[std::size_t(ACol - 1)] : 0;
  }
  int Length() const { return int(FLine.size()); }

  static bool IsQuote(char32_t C) { return C == U'"' || C == U'[' || C == U']' || C == U'`'; }
  static bool IsNameChar(char32_t C) {
    return IsAlnum(C) || C == U' ' || C == U'.' || C == U'_' || IsQuote(C);
  }

  /// The column before the name that holds AFrom; nullopt when AFrom is in no name.
  std::optional<int> FindStart(int AFrom) const {
    // In "from a.b" a start at column 8 walks over b, the dot and a, stops at the space and
    // returns 5.
    int col = std::max(AFrom, 1);
    if (At(col) == U' ')
      --col;
    bool moved = false;
    while (col > 0 && IsNameChar(At(col)) && At(col) != U' ') {
      if (IsQuote(At(col)))
        col = MatchOpen(col);
      --col;
      moved = true;
    }
    if (!moved)
      return std::nullopt;
    // MatchOpen can return 0 when it finds no opening quote, and the step after it makes col -1.
    return std::max(col, 0);
  }

  /// The name after AStart; nullopt when the line ends inside a quoted part.
  std::optional<std::u32string> Collect(int AStart) const {
    std::u32string name;
    char32_t close = 0;
    for (int col = AStart + 1; col <= Length(); ++col) {
      const char32_t c = At(col);
      if (close != 0) {
        if (c == close)
          close = 0;
        else
          name.push_back(c);
        continue;
      }
      if (IsQuote(c)) {
        // A SQL Server bracket closes with a different character, other quotes with themselves.
        // Spaces inside a quoted part are kept, so [dbo].[my table] gives dbo.my table.
        close = c == U'[' && FDialect == TSQLDialect::sqlMSSQL2K ? U']' : c;
        continue;
      }
      if (!IsNameChar(c) || c == U' ')
        break;
      name.push_back(c);
    }
    if (close != 0)
      return std::nullopt;
    return name;
  }

private:
  int FindBack(int AFrom, char32_t AChar) const {
    for (int col = AFrom; col >= 1; --col)
      if (At(col) == AChar)
        return col;
    return 0;
  }

  // The column of the quote that opens the quoted part at ACol, over a qualified name's parts.
  int MatchOpen(int ACol) const {
    const char32_t c = At(ACol);
    switch (FDialect) {
    case TSQLDialect::sqlMSSQL2K: {
      int found = 0;
      if (c == U'[') {
        // In [a].[b] a walk from b meets the bracket at column 5, sees "]." before it and jumps to
        // column 1, over the earlier part.
        if (At(ACol - 1) != U'.' || At(ACol - 2) != U']')
          return ACol;
        found = FindBack(ACol - 1, U'[');
      } else {
        found = FindBack(ACol - 1, c == U']' ? U'[' : c);
      }
      return found > 0 ? found : ACol;
    }
    // PostgreSQL quotes names as Oracle does, in double quotation marks: without its own case a
    // quoted name in a PostgreSQL schema view would fail as an unknown server type.
    case TSQLDialect::sqlMySQL:
    case TSQLDialect::sqlOracle:
    case TSQLDialect::sqlPostgres: {
      const char32_t quote = FDialect == TSQLDialect::sqlMySQL ? U'`' : U'"';
      if (c != quote)
        return FindBack(ACol - 1, c);
      // Opening and closing quotes look alike, so a quote after a dot and another quote is taken
      // to open a later part. The search starts at ACol - 3 because ACol - 2 holds the earlier
      // part's closing quote.
      if (At(ACol - 1) != U'.' || At(ACol - 2) != quote)
        return ACol;
      return FindBack(ACol - 3, quote);
    }
    case TSQLDialect::sqlStandard:
      break;
    }
    // Reached when a quote is met, so unquoted names still work under sqlStandard.
    throw EEditorCommands("Unknown server type");
  }

  std::u32string FLine;
  TSQLDialect FDialect;
};
} // namespace

std::string WordAtColumn(const std::string& ALine, int ACol) {
  const std::u32string line = Decode(ALine);
  int index = std::clamp(ACol - 1, 0, int(line.size()));
  // In "ab cd" column 3 is the space, so the index steps back to b and the word is ab.
  if ((index >= int(line.size()) || !IsWordChar(line[std::size_t(index)])) && index > 0 &&
      IsWordChar(line[std::size_t(index - 1)]))
    --index;
  if (index >= int(line.size()) || !IsWordChar(line[std::size_t(index)]))
    return {};
  int begin = index;
  while (begin > 0 && IsWordChar(line[std::size_t(begin - 1)]))
    --begin;
  int end = index;
  while (end < int(line.size()) && IsWordChar(line[std::size_t(end)]))
    ++end;
  return Encode(line.substr(std::size_t(begin), std::size_t(end - begin)));
}

std::string GetCaretSQLNameToken(const std::string& ALine, int ACol, TSQLDialect ADialect) {
  const TNameSearch search(Decode(ALine), ADialect);
  if (search.Length() == 0)
    return {};
  const int from = std::min(ACol, search.Length());
  std::optional<int> start = search.FindStart(from);
  // The caret may stand just after the name.
  if (!start && from > 1)
    start = search.FindStart(from - 1);
  if (!start)
    return {};
  const std::optional<std::u32string> name = search.Collect(*start);
  // For column 6 of [my table] under sqlMSSQL2K the leftward walk stops at the space, the closing
  // bracket then reads as a quote left open, and the plain word table is returned.
  if (!name)
    return WordAtColumn(ALine, from);
  return Encode(*name);
}

std::string GetCaretSQLNameToken(const std::vector<std::string>& ALines, TBufferCoord APos,
                                 TSQLDialect ADialect) {
  if (APos.Line < 1 || APos.Line > int(ALines.size()))
    return {};
  return GetCaretSQLNameToken(ALines[std::size_t(APos.Line - 1)], APos.Char, ADialect);
}

} // namespace orv::ui
