/*
 * Works out where a statement ends in converted SQL text and classifies words and tokens, keeping
 * no state between calls. EndStatementBefore walks back from a position over white space alone,
 * while EndStatementAt scans forward so that comments and quoted text can be told from code. Both
 * ask EndsWithOpeningWord before they insert, so a block opener gets no semicolon. The insertion
 * changes the caller's string, and offsets kept beyond that point are then one too low.
 */
#include "mapping/routine_text.h"

#include "core/utility_helper.h"

#include "core/text_compare.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace orv {

bool AtLineStart(std::string_view Text) { return Utility::Helper::IsAtLineStart(Text); }

bool EndsWithLineBreak(std::string_view Text) {
  return !Text.empty() && (Text.back() == '\r' || Text.back() == '\n');
}

void TrimRightBlanks(std::string& Text) {
  while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\t'))
    Text.pop_back();
}

// Control characters count as white too. The cast keeps bytes above 127, negative where char is
// signed, from being trimmed as blanks.
void TrimRightWhite(std::string& Text) {
  while (!Text.empty() && static_cast<unsigned char>(Text.back()) <= ' ')
    Text.pop_back();
}

// The size is written out: a word too many does not compile, and one too few leaves an empty entry
// that an empty Element could match.
static constexpr std::array<std::string_view, 24> kStatementKeywords = {
    "return", "set",   "select",  "update",   "insert",   "delete", "merge",  "exec",
    "execute", "print", "raiserror", "throw",  "declare",  "with",   "waitfor", "rollback",
    "commit", "break", "continue", "goto",    "if",       "while",  "case",   "begin"};

bool IsStatementKeyword(std::string_view Element, TTokenBreak Break) {
  for (std::string_view word : kStatementKeywords)
    if (SameText(word, Element))
      return !(word == "update" && Break == TTokenBreak::tbOpenBracket);
  return false;
}

bool IsOneOfWords(std::string_view Element, std::string_view Words) {
  size_t start = 0;
  // With "after,for,instead" the words start at 0, 6 and 10. Blanks around a comma are not trimmed
  // and would become part of the word.
  while (start <= Words.size()) {
    const size_t comma = Words.find(',', start);
    const std::string_view word =
        Words.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                            : comma - start);
    if (!word.empty() && SameText(word, Element))
      return true;
    if (comma == std::string_view::npos)
      break;
    start = comma + 1;
  }
  return false;
}

static bool EndsWithWord(std::string_view Text, std::string_view Word) {
  if (Text.size() < Word.size() || !SameText(Text.substr(Text.size() - Word.size()), Word))
    return false;
  if (Text.size() == Word.size())
    return true;
  // The character before must not continue a name: "undo" does not end with DO, nor "@as" with AS.
  const unsigned char before = static_cast<unsigned char>(Text[Text.size() - Word.size() - 1]);
  return !(std::isalnum(before) || before == '_' || before == '@');
}

static bool EndsWithOpeningWord(std::string_view Text) {
  for (std::string_view opener : {"THEN", "DO", "BEGIN", "ELSE", "REPEAT", "AS", "IS"})
    if (EndsWithWord(Text, opener))
      return true;
  return false;
}

void EndStatementBefore(std::string& Text, size_t From) {
  // A From beyond the text counts as its end. For "a = 1\r\n" pos stops at 5, giving "a = 1;\r\n".
  size_t pos = std::min(From, Text.size());
  while (pos > 0 && static_cast<unsigned char>(Text[pos - 1]) <= ' ')
    --pos;
  if (pos == 0 || Text[pos - 1] == ';')
    return;
  if (EndsWithOpeningWord(std::string_view(Text.data(), pos)))
    return;
  Text.insert(Text.begin() + static_cast<std::ptrdiff_t>(pos), ';');
}

// Where the quoted text that opens at Open ends (after its closing quote; Stop when it does
// not close): a doubled closing quote stays inside.
static size_t QuotedTextEnd(std::string_view Text, size_t Open, size_t Stop) {
  const char close = Text[Open] == '[' ? ']' : Text[Open];
  // In 'it''s' the pair at 3 and 4 is skipped and the quote at 6 closes, so 7 is returned.
  for (size_t pos = Open + 1; pos < Stop; ++pos) {
    if (Text[pos] != close)
      continue;
    if (pos + 1 < Stop && Text[pos + 1] == close) {
      ++pos;
      continue;
    }
    return pos + 1;
  }
  return Stop;
}

void EndStatementAt(std::string& Text, size_t From, size_t To) {
  const size_t stop = std::min(To, Text.size());
  const std::string_view text(Text.data(), stop);
  size_t end = std::string::npos; // after the statement's last character outside comments
  for (size_t pos = std::min(From, stop); pos < stop;) {
    const char c = text[pos];
    if (static_cast<unsigned char>(c) <= ' ') {
      ++pos;
    } else if (text.compare(pos, 2, "--") == 0) {
      const size_t line_end = text.find('\n', pos);
      pos = line_end == std::string_view::npos ? stop : line_end;
    } else if (text.compare(pos, 2, "/*") == 0) {
      const size_t close = text.find("*/", pos + 2);
      pos = close == std::string_view::npos ? stop : close + 2;
    } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
      pos = QuotedTextEnd(text, pos, stop);
      // Only quoted text and code move end: "SET x = 1 -- done" leaves it at 9, and the semicolon
      // lands before the comment.
      end = pos;
    } else {
      end = ++pos;
    }
  }
  // The npos test comes first because end - 1 is an index only once something was found.
  if (end == std::string::npos || text[end - 1] == ';' || text[end - 1] == ':' ||
      EndsWithOpeningWord(text.substr(0, end)))
    return;
  Text.insert(end, 1, ';');
}

std::string DropNationalPrefixes(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  char quote = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (quote) {
      out += c;
      if (c == quote) {
        if (i + 1 < Text.size() && Text[i + 1] == quote) {
          out += Text[++i]; // a doubled quote stays inside the string
          continue;
        }
        quote = 0;
      }
      continue;
    }
    if ((c == 'N' || c == 'n') && i + 1 < Text.size() && (Text[i + 1] == '\'' || Text[i + 1] == '"')) {
      // The start of the text counts as a blank, so a leading N goes too; after a letter, N
      // belongs to a name and stays.
      const char before = i == 0 ? ' ' : Text[i - 1];
      if (before == ' ' || before == '\t' || before == '\r' || before == '\n' || before == '(' ||
          before == '+' || before == ',' || before == '=')
        continue;
    }
    if (c == '\'' || c == '"')
      quote = c;
    out += c;
  }
  return out;
}

bool IsLiteralToken(std::uint16_t Token) {
  switch (Token) {
  case tkString:
  case tkInteger:
  case tkFloat:
  case 6:
  case tkSysVariable:
  case tkHexNumber:
  case 13:
  case ';':
  case '=':
    return true;
  default:
    return false;
  }
}

} // namespace orv
