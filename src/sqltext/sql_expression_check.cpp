#include "sqltext/sql_expression_check.h"

#include "core/larch_stream.h"
#include "core/text_encoding.h"
#include "sqltext/lexor.h"

#include <fmt/format.h>

#include <cctype>
#include <vector>

namespace orv {

namespace {

/// A literal or quoted name of the text, as the tokenizer placed it.
struct TQuotedSpan {
  size_t Start;
  size_t Length;
};

bool IsExpressionQuote(char C) { return C == '\'' || C == '"' || C == '`'; }

bool BackslashDialect(TProcessStyle Style) {
  return Style == TProcessStyle::psMySQL || Style == TProcessStyle::psPG;
}

/// Whether the server of Style reads a piece that opens with Open as quoted too: the tokenizer
/// takes "[" and "`" as quotes in every dialect, where they are subscripts or stray
/// characters for the servers of the others, so those pieces are checked as plain text.
bool QuotesInDialect(char Open, TProcessStyle Style) {
  if (Open == '[')
    return IsSQLServerStyle(Style);
  if (Open == '`')
    return Style == TProcessStyle::psMySQL;
  return true;
}

/// The quoted pieces of Text by the dialect's tokenizer; a comment is a fault at once.
std::optional<std::string> QuotedSpans(std::string_view Text, TProcessStyle Style, std::vector<TQuotedSpan>& Spans) {
  TLarchStream stream = TLarchStream::FromText(Text);
  TLexor lex(stream);
  lex.SetLanguage(Style);
  lex.SetQuotedIdentifier(true);
  lex.SetDblSlashComment(false);
  lex.SetDollarQuotes(Style == TProcessStyle::psPG);
  lex.Initialize();
  int64_t last = -1;
  for (;;) {
    const std::uint16_t kind = lex.NextToken();
    if (kind == tkEOF)
      return std::nullopt;
    const int64_t pos = lex.TokenPos();
    if (pos <= last || pos + static_cast<int64_t>(lex.TokenString().size()) > static_cast<int64_t>(Text.size()))
      return std::string("it cannot be read as SQL");
    last = pos;
    if (kind == tkLineComment || kind == tkBlockComment)
      return fmt::format("it holds a comment at character {}", pos + 1);
    const std::string& token = lex.TokenString();
    const bool quoted = kind == tkString || kind == tkQuotedIdent ||
                        (!token.empty() && (IsExpressionQuote(token.front()) || token.front() == '['));
    if (quoted && QuotesInDialect(token.front(), Style))
      Spans.push_back({static_cast<size_t>(pos), token.size()});
  }
}

/// The closing character of a quote that opens with Open.
char ExpressionCloseOf(char Open) {
  switch (Open) {
  case '[':
    return ']';
  case '(':
    return ')';
  case '{':
    return '}';
  case '<':
    return '>';
  default:
    return Open;
  }
}

std::optional<std::string> OracleQuoteFault(std::string_view Literal) {
  // q'[...]': the delimiter after the quote closes just before the final quote.
  if (Literal.size() >= 5 && Literal.back() == '\'' && Literal[Literal.size() - 2] == ExpressionCloseOf(Literal[2]))
    return std::nullopt;
  return std::string("it has an unclosed literal");
}

std::optional<std::string> DollarQuoteFault(std::string_view Literal) {
  const size_t tag_end = Literal.find('$', 1);
  if (tag_end == std::string_view::npos)
    return std::string("it has an unclosed literal");
  const std::string_view tag = Literal.substr(0, tag_end + 1);
  if (Literal.size() >= 2 * tag.size() && Literal.substr(Literal.size() - tag.size()) == tag)
    return std::nullopt;
  return std::string("it has an unclosed literal");
}

/// Whether one quoted piece closes where the tokenizer ended it, with the closing character
/// doubled inside.
std::optional<std::string> LiteralFault(std::string_view Literal, TProcessStyle Style) {
  size_t open = 0;
  while (open < Literal.size() && std::isalpha(static_cast<unsigned char>(Literal[open])) != 0)
    ++open;
  if (open == Literal.size())
    return std::string("it has an unclosed literal");
  if (Literal[0] == '$')
    return DollarQuoteFault(Literal);
  if (open == 1 && (Literal[0] == 'q' || Literal[0] == 'Q') && Style == TProcessStyle::psOracle)
    return OracleQuoteFault(Literal);
  const char quote = Literal[open];
  const char close = ExpressionCloseOf(quote);
  const bool name = quote == '[' || quote == '`' || quote == '"';
  const std::string unclosed = name ? "it has an unclosed quoted name" : "it has an unclosed literal";
  const bool backslashes = BackslashDialect(Style) && quote != '`' && quote != '[';
  for (size_t at = open + 1; at < Literal.size(); ++at) {
    const char c = Literal[at];
    if (c == '\\' && backslashes) {
      // Whether the server takes it as an escape depends on its settings, so the literal
      // could end at the quote for the server and not for us.
      if (at + 1 < Literal.size() && Literal[at + 1] == close)
        return std::string("it has a backslash before a quote inside a literal");
      ++at;
      continue;
    }
    if (c != close)
      continue;
    if (at + 1 == Literal.size())
      return std::nullopt;
    if (Literal[at + 1] != close)
      return unclosed;
    ++at;
  }
  return unclosed;
}

/// The text outside the quoted pieces: no ";", no comment start, no stray quote, brackets in
/// pairs.
std::optional<std::string> CodeFault(std::string_view Text, TProcessStyle Style, const std::vector<TQuotedSpan>& Spans) {
  const bool brackets_quote = IsSQLServerStyle(Style);
  std::vector<char> open;
  size_t span = 0;
  for (size_t at = 0; at < Text.size(); ++at) {
    if (span < Spans.size() && at == Spans[span].Start) {
      at += Spans[span].Length - 1;
      ++span;
      continue;
    }
    const char c = Text[at];
    const char next = at + 1 < Text.size() ? Text[at + 1] : '\0';
    if (c == ';')
      return fmt::format("it holds a \";\" at character {}: only one expression is allowed", at + 1);
    if ((c == '-' && next == '-') || (c == '/' && next == '*') || (c == '#' && Style == TProcessStyle::psMySQL))
      return fmt::format("it holds a comment at character {}", at + 1);
    if (IsExpressionQuote(c) || (c == '[' && brackets_quote))
      return std::string("it has an unclosed literal");
    if (c == '(' || c == '[')
      open.push_back(c);
    if (c != ')' && c != ']')
      continue;
    const char opening = c == ')' ? '(' : '[';
    if (open.empty() || open.back() != opening)
      return fmt::format("it has a \"{}\" without its \"{}\" at character {}", c, opening, at + 1);
    open.pop_back();
  }
  if (!open.empty())
    return fmt::format("it has an unclosed \"{}\"", open.back());
  return std::nullopt;
}

bool IsBlankExpression(std::string_view Text) {
  for (const char c : Text)
    if (std::isspace(static_cast<unsigned char>(c)) == 0)
      return false;
  return true;
}

} // namespace

std::optional<std::string> SqlExpressionFault(std::string_view Text, TProcessStyle Style) {
  if (IsBlankExpression(Text))
    return std::nullopt;
  if (Text.find('\0') != std::string_view::npos)
    return std::string("it holds a NUL character");
  // The tokenizer places its tokens in the text as it decoded it; only well-formed UTF-8
  // without a byte-order mark is read byte for byte as it stands.
  bool non_ascii = false;
  if (!IsWellFormedUtf8(Text, non_ascii) || Text.substr(0, 3) == "\xEF\xBB\xBF")
    return std::string("it is not UTF-8 text");
  std::vector<TQuotedSpan> spans;
  try {
    if (auto fault = QuotedSpans(Text, Style, spans))
      return fault;
  } catch (const std::exception& error) {
    return fmt::format("it cannot be read as SQL: {}", error.what());
  }
  for (const TQuotedSpan& span : spans)
    if (auto fault = LiteralFault(Text.substr(span.Start, span.Length), Style))
      return fault;
  return CodeFault(Text, Style, spans);
}

} // namespace orv
