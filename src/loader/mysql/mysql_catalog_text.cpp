/*
 * Cuts, searches and rewrites the texts that the MySQL catalog returns. The routines keep no state
 * and return new values, so they can be called in any order. The simple ones search for a part or
 * a delimiter, while NormalizeLineBreaks and TrimViewAliases walk the text once and track quotes,
 * so that quoted content is not taken for syntax.
 */
#include "loader/mysql/mysql_catalog_text.h"

#include "core/text_compare.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace orv {

// Folding ASCII case changes no lengths, so the position found in the folded copy is valid in
// Source as well.
static size_t FindIgnoringCase(std::string_view Source, std::string_view Part) {
  return LowerCaseAscii(Source).find(LowerCaseAscii(Part));
}

std::string TextBefore(std::string_view Source, std::string_view Part, TCutMode Mode) {
  const size_t at = FindIgnoringCase(Source, Part);
  if (at == std::string::npos)
    return std::string(Source);
  return std::string(Source.substr(0, Mode == TCutMode::cmExclusive ? at : at + Part.size()));
}

std::string TextAfter(std::string_view Source, std::string_view Part, TCutMode Mode) {
  const size_t at = FindIgnoringCase(Source, Part);
  if (at == std::string::npos)
    return std::string(Source);
  return std::string(Source.substr(Mode == TCutMode::cmExclusive ? at + Part.size() : at));
}

// Walks the segments between blanks and compares only the part before "=". In "checksum=1
// partitioned" the first segment has the name "checksum" and ends at 10; the next starts at 11 and
// has no "=", so its name is the whole segment.
std::string FindCreateOption(std::string_view Key, std::string_view Options) {
  size_t start = 0;
  while (start < Options.size()) {
    size_t name_end = Options.find_first_of(" =", start);
    size_t segment_end = name_end;
    if (name_end != std::string_view::npos && Options[name_end] == '=')
      segment_end = Options.find(' ', name_end);
    if (name_end == std::string_view::npos)
      name_end = Options.size();
    if (segment_end == std::string_view::npos)
      segment_end = Options.size();
    if (SameText(Options.substr(start, name_end - start), Key))
      return std::string(Options.substr(start, segment_end - start));
    start = segment_end + 1;
  }
  return {};
}

std::string NormalizeLineBreaks(std::string_view Text) {
  std::string out;
  out.reserve(Text.size() + Text.size() / 16);
  // A line break inside a literal or a quoted name is part of its value or name: it stays as
  // the server holds it, or the body made again would name another column or return another
  // text. Comments are skipped so that an apostrophe in one opens no literal.
  char quote = 0;
  bool line_comment = false, block_comment = false;
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    const char next = i + 1 < Text.size() ? Text[i + 1] : '\0';
    if (quote) {
      out += c;
      // A backslash takes the next character with it, so \' does not end the literal. Backquoted
      // names have no such escape. A doubled quote needs no case of its own: it closes the literal
      // and opens it again at once.
      if (c == '\\' && quote != '`' && i + 1 < Text.size())
        out += Text[++i];
      else if (c == quote)
        quote = 0;
      continue;
    }
    // Looks at the character before in the source, not in the output, so an existing CR LF gets no
    // second CR.
    if (c == '\n' && i > 0 && Text[i - 1] != '\r')
      out += '\r';
    out += c;
    if (line_comment) {
      line_comment = c != '\n';
    } else if (block_comment) {
      if (c == '*' && next == '/') {
        out += Text[++i];
        block_comment = false;
      }
    } else if (c == '#' || (c == '-' && next == '-' &&
                            (i + 2 >= Text.size() || static_cast<unsigned char>(Text[i + 2]) <= ' '))) {
      line_comment = true;
    } else if (c == '/' && next == '*') {
      out += Text[++i];
      block_comment = true;
    } else if (c == '\'' || c == '"' || c == '`') {
      quote = c;
    }
  }
  return out;
}

// Only the piece up to the next delimiter is parsed, and it must be entirely numeric:
// "enum('a','b')" yields the piece 'a' and so 0.
int ColumnTypeLength(std::string_view ColumnType) {
  const size_t open = ColumnType.find_first_of("(,)");
  if (open == std::string_view::npos)
    return 0;
  const size_t close = ColumnType.find_first_of("(,)", open + 1);
  std::string_view piece = ColumnType.substr(
      open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
  int value = 0;
  auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  if (ec != std::errc() || end != piece.data() + piece.size())
    return 0;
  return value;
}

std::string TrimViewAliases(std::string_view Query) {
  std::string out;
  out.reserve(Query.size());
  std::size_t i = 0;
  // The last word outside quotes, to know an alias by the AS before it.
  std::string last_word;
  while (i < Query.size()) {
    const char c = Query[i];
    if (c == '\'' || c == '"' || c == '`') {
      std::size_t end = i + 1;
      while (end < Query.size()) {
        // Skipping two characters may carry end past the text when a literal is not closed; the
        // std::min calls below bring it back.
        if (Query[end] == '\\' && c != '`') {
          end += 2;
          continue;
        }
        if (Query[end] == c) {
          if (end + 1 < Query.size() && Query[end + 1] == c) {
            end += 2;
            continue;
          }
          break;
        }
        ++end;
      }
      std::string_view token = Query.substr(i, std::min(end + 1, Query.size()) - i);
      // Only a backquoted name directly after the word AS is an alias; a column or table name with
      // a leading blank is left alone.
      if (c == '`' && last_word == "as" && token.size() > 2 && token[1] == ' ') {
        std::size_t first = 1;
        // The bound keeps at least one character between the quotes, so an alias of blanks only
        // becomes a single blank instead of an empty name. For "` c`" first stops at 2 and the
        // result is "`c`".
        while (first + 2 < token.size() && token[first] == ' ')
          ++first;
        out += '`';
        out += token.substr(first);
      } else {
        out += token;
      }
      last_word.clear();
      i = std::min(end + 1, Query.size());
      continue;
    }
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      std::size_t end = i;
      while (end < Query.size() &&
             (std::isalnum(static_cast<unsigned char>(Query[end])) || Query[end] == '_'))
        ++end;
      last_word.assign(Query.substr(i, end - i));
      for (char& ch : last_word)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      out += Query.substr(i, end - i);
      i = end;
      continue;
    }
    // Blanks between AS and the alias keep last_word; other characters, such as a comma or a
    // parenthesis, clear it.
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
      last_word.clear();
    out += c;
    ++i;
  }
  return out;
}

} // namespace orv
