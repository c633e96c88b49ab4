#include "db/sql_placeholders.h"

#include <fmt/format.h>

namespace orv::db {

static bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Skips a quoted run that starts at Pos (on the opening quote); returns the position after it.
// A doubled closing quote stays inside; Backslash lets "\" escape the next character.
static std::size_t SkipQuoted(std::string_view Sql, std::size_t Pos, char Close, bool Backslash) {
  std::size_t i = Pos + 1;
  while (i < Sql.size()) {
    const char c = Sql[i];
    if (Backslash && c == '\\') {
      i += 2;
      continue;
    }
    if (c == Close) {
      if (i + 1 < Sql.size() && Sql[i + 1] == Close) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return Sql.size();
}

// A PostgreSQL dollar-quote tag at Pos ("$$" or "$tag$"), or empty when there is none.
static std::string_view DollarTag(std::string_view Sql, std::size_t Pos) {
  std::size_t i = Pos + 1;
  while (i < Sql.size() && IsWordChar(Sql[i]) && !(Sql[i] >= '0' && Sql[i] <= '9' && i == Pos + 1))
    ++i;
  if (i < Sql.size() && Sql[i] == '$')
    return Sql.substr(Pos, i - Pos + 1);
  return {};
}

static std::size_t SkipBlockComment(std::string_view Sql, std::size_t Pos, bool Nested) {
  int depth = 0;
  std::size_t i = Pos;
  while (i + 1 < Sql.size()) {
    if (Sql[i] == '/' && Sql[i + 1] == '*' && (Nested || depth == 0)) {
      ++depth;
      i += 2;
    } else if (Sql[i] == '*' && Sql[i + 1] == '/') {
      i += 2;
      if (--depth == 0)
        return i;
    } else {
      ++i;
    }
  }
  return Sql.size();
}

static std::size_t SkipLine(std::string_view Sql, std::size_t Pos) {
  const std::size_t end = Sql.find('\n', Pos);
  return end == std::string_view::npos ? Sql.size() : end + 1;
}

std::vector<std::size_t> FindPlaceholders(std::string_view Sql, const TLexRules& Lex) {
  std::vector<std::size_t> positions;
  std::size_t i = 0;
  while (i < Sql.size()) {
    const char c = Sql[i];
    const char next = i + 1 < Sql.size() ? Sql[i + 1] : '\0';
    const bool after_word = i > 0 && IsWordChar(Sql[i - 1]);
    if (c == '\'') {
      const bool escape_string =
          Lex.EscapeStrings && i > 0 && (Sql[i - 1] == 'E' || Sql[i - 1] == 'e') &&
          !(i > 1 && IsWordChar(Sql[i - 2]));
      i = SkipQuoted(Sql, i, '\'', Lex.BackslashInStrings || escape_string);
    } else if (c == '"') {
      i = SkipQuoted(Sql, i, '"', Lex.BackslashInStrings);
    } else if (c == '`' && Lex.Backticks) {
      i = SkipQuoted(Sql, i, '`', false);
    } else if (c == '[' && Lex.Brackets) {
      i = SkipQuoted(Sql, i, ']', false);
    } else if (c == '-' && next == '-') {
      i = SkipLine(Sql, i);
    } else if (c == '#' && Lex.HashComments) {
      i = SkipLine(Sql, i);
    } else if (c == '/' && next == '*') {
      i = SkipBlockComment(Sql, i, Lex.NestedBlockComments);
    } else if (c == '$' && Lex.DollarQuotes && !after_word && !DollarTag(Sql, i).empty()) {
      const std::string_view tag = DollarTag(Sql, i);
      const std::size_t close = Sql.find(tag, i + tag.size());
      i = close == std::string_view::npos ? Sql.size() : close + tag.size();
    } else if (c == '?' && !after_word && next != '|' && next != '&') {
      positions.push_back(i++);
    } else {
      ++i;
    }
  }
  return positions;
}

std::string NumberPlaceholders(std::string_view Sql, const std::vector<std::size_t>& Positions) {
  std::string result;
  result.reserve(Sql.size() + Positions.size() * 2);
  std::size_t from = 0;
  for (std::size_t index = 0; index < Positions.size(); ++index) {
    result.append(Sql.substr(from, Positions[index] - from));
    result += fmt::format("${}", index + 1);
    from = Positions[index] + 1;
  }
  result.append(Sql.substr(from));
  return result;
}

} // namespace orv::db
