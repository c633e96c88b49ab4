// Oracle's "||" concatenation in MySQL terms. MySQL reads "||" as a logical OR (unless the
// session sets PIPES_AS_CONCAT, which a script cannot rely on), so a chain a || b || c becomes
// CONCAT(a, b, c). An operand reaches, on its bracket level, up to a comma, a comparison, a
// keyword of the query or the bracket that encloses it.

#include "mapping/concat_pipes.h"

#include "core/text_compare.h"

#include <array>
#include <cctype>
#include <vector>

namespace orv {

namespace {

enum class TKind { Word, Literal, Space, Open, Close, Comma, Pipes, Operator, Other };

struct TToken {
  TKind Kind;
  size_t Start;
  size_t End;
  int Depth; // bracket depth of the token (an opening bracket has the outer depth)
};

constexpr std::array<std::string_view, 40> kBoundaryWords = {
    "select", "from",   "where", "and",    "or",     "not",      "on",     "when",
    "then",   "else",   "end",   "as",     "group",  "order",    "by",     "having",
    "union",  "all",    "like",  "in",     "is",     "between",  "with",   "limit",
    "join",   "left",   "right", "inner",  "outer",  "cross",    "full",   "case",
    "distinct", "into", "values", "set",   "exists", "asc",      "desc",   "escape"};

bool IsBoundaryWord(std::string_view Word) {
  for (std::string_view w : kBoundaryWords)
    if (SameText(w, Word))
      return true;
  return false;
}

std::vector<TToken> Tokens(std::string_view Text) {
  std::vector<TToken> out;
  int depth = 0;
  size_t i = 0;
  const auto push = [&](TKind Kind, size_t Start, size_t End, int Depth) {
    out.push_back({Kind, Start, End, Depth});
  };
  while (i < Text.size()) {
    const char c = Text[i];
    const size_t start = i;
    if (c == '\'' || c == '"' || c == '`') {
      ++i;
      while (i < Text.size()) {
        if (Text[i] == c) {
          if (i + 1 < Text.size() && Text[i + 1] == c) {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      push(c == '\'' ? TKind::Literal : TKind::Word, start, i, depth);
    } else if (c == '-' && i + 1 < Text.size() && Text[i + 1] == '-') {
      while (i < Text.size() && Text[i] != '\n')
        ++i;
      push(TKind::Space, start, i, depth);
    } else if (c == '/' && i + 1 < Text.size() && Text[i + 1] == '*') {
      const size_t close = Text.find("*/", i + 2);
      i = close == std::string_view::npos ? Text.size() : close + 2;
      push(TKind::Space, start, i, depth);
    } else if (static_cast<unsigned char>(c) <= ' ') {
      while (i < Text.size() && static_cast<unsigned char>(Text[i]) <= ' ')
        ++i;
      push(TKind::Space, start, i, depth);
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' ||
               c == '.' || c == '@' || c == ':' || static_cast<unsigned char>(c) >= 0x80) {
      while (i < Text.size() &&
             (std::isalnum(static_cast<unsigned char>(Text[i])) || Text[i] == '_' ||
              Text[i] == '$' || Text[i] == '#' || Text[i] == '.' || Text[i] == '@' ||
              Text[i] == ':' || static_cast<unsigned char>(Text[i]) >= 0x80))
        ++i;
      push(TKind::Word, start, i, depth);
    } else if (c == '(') {
      push(TKind::Open, start, ++i, depth++);
    } else if (c == ')') {
      depth = depth > 0 ? depth - 1 : 0;
      push(TKind::Close, start, ++i, depth);
    } else if (c == ',') {
      push(TKind::Comma, start, ++i, depth);
    } else if (c == '|' && i + 1 < Text.size() && Text[i + 1] == '|') {
      i += 2;
      push(TKind::Pipes, start, i, depth);
    } else if (c == '=' || c == '<' || c == '>' || c == '!' || c == ';') {
      while (i < Text.size() && (Text[i] == '=' || Text[i] == '<' || Text[i] == '>' ||
                                 Text[i] == '!'))
        ++i;
      if (i == start)
        ++i;
      push(TKind::Operator, start, i, depth);
    } else {
      push(TKind::Other, start, ++i, depth);
    }
  }
  return out;
}

bool EndsOperand(const TToken& Token, std::string_view Text, int Depth) {
  if (Token.Depth < Depth)
    return true;
  if (Token.Depth > Depth)
    return false;
  switch (Token.Kind) {
  case TKind::Open:  // brackets on this level belong to a call or a bracketed term; the
  case TKind::Close: // enclosing ones are on the level outside
    return false;
  case TKind::Comma:
  case TKind::Operator:
    return true;
  case TKind::Word:
    return IsBoundaryWord(Text.substr(Token.Start, Token.End - Token.Start));
  default:
    return false;
  }
}

std::string_view Trimmed(std::string_view Text) {
  while (!Text.empty() && static_cast<unsigned char>(Text.front()) <= ' ')
    Text.remove_prefix(1);
  while (!Text.empty() && static_cast<unsigned char>(Text.back()) <= ' ')
    Text.remove_suffix(1);
  return Text;
}

} // namespace

std::string ConcatPipesToMySQL(std::string_view Text) {
  std::string text(Text);
  // Each pass rewrites the first chain found (its operands first); a pass without a chain ends.
  for (;;) {
    const std::vector<TToken> tokens = Tokens(text);
    size_t pipe = tokens.size();
    for (size_t i = 0; i < tokens.size(); ++i)
      if (tokens[i].Kind == TKind::Pipes) {
        pipe = i;
        break;
      }
    if (pipe == tokens.size())
      return text;
    const int depth = tokens[pipe].Depth;
    // The first operand: back to what ends it.
    size_t first = pipe;
    while (first > 0 && !EndsOperand(tokens[first - 1], text, depth))
      --first;
    // The chain: operands separated by "||" up to what ends the last one.
    std::vector<std::string> operands;
    size_t operand_start = tokens[first].Start;
    size_t end = pipe;
    for (size_t i = pipe;; ++i) {
      if (i == tokens.size() || (tokens[i].Kind == TKind::Pipes && tokens[i].Depth == depth) ||
          (i > pipe && tokens[i].Kind != TKind::Pipes && EndsOperand(tokens[i], text, depth))) {
        const size_t operand_end = i == tokens.size() ? text.size() : tokens[i].Start;
        operands.push_back(ConcatPipesToMySQL(
            Trimmed(std::string_view(text).substr(operand_start, operand_end - operand_start))));
        if (i == tokens.size() || tokens[i].Kind != TKind::Pipes) {
          end = operand_end;
          break;
        }
        operand_start = tokens[i].End;
      }
    }
    // Blanks before the end stay outside the call.
    while (end > tokens[first].Start && static_cast<unsigned char>(text[end - 1]) <= ' ')
      --end;
    size_t begin = tokens[first].Start;
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
      ++begin;
    std::string call = "CONCAT(";
    for (size_t i = 0; i < operands.size(); ++i)
      call += (i ? ", " : "") + operands[i];
    call += ")";
    text.replace(begin, end - begin, call);
  }
}

} // namespace orv
