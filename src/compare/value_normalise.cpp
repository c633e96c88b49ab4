/*
 * Rewrites expressions, types and character set names as plain text, without a parser and without
 * state kept between calls. The expression functions scan character by character and track
 * apostrophes, so that text inside a literal keeps its parentheses, digits and signs.
 * WrapStrippedExpression and ParenthesizeNumericTerms both build on StripNumberParentheses,
 * whereas StripRedundantParentheses works alone and repeats its passes until nothing changes. The
 * MySQL functions trim first and return the trimmed text when their pattern does not match.
 */
#include "compare/value_normalise.h"
#include "compare/name_fold.h"

#include "core/text_compare.h"

#include <vector>

namespace orv {

namespace {

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

std::string Trim(const std::string& Text) {
  const size_t first = Text.find_first_not_of(" \t\r\n");
  // Text made of blanks alone ends here; substr would throw if it were given npos as its start.
  if (first == std::string::npos)
    return {};
  return Text.substr(first, Text.find_last_not_of(" \t\r\n") - first + 1);
}

/// The index of the parenthesis that closes the one at Open, apostrophe quotes respected; npos
/// when it is never closed.
size_t ClosingParenthesis(const std::string& S, size_t Open) {
  int depth = 0;
  bool quoted = false;
  for (size_t at = Open; at < S.size(); ++at) {
    const char c = S[at];
    // A doubled apostrophe inside a literal flips the flag twice, so an escaped quote leaves the
    // literal open.
    if (c == '\'') {
      quoted = !quoted;
      continue;
    }
    if (quoted)
      continue;
    if (c == '(')
      ++depth;
    else if (c == ')' && --depth == 0)
      return at;
  }
  return std::string::npos;
}

} // namespace

std::string StripDoubleQuotes(std::string S) {
  std::erase(S, '"');
  return S;
}

std::string CleanConstraintName(const std::string& S, bool Lower) {
  std::string clean = StripDoubleQuotes(S);
  return Lower ? FoldLower(clean) : clean;
}

std::string StripNumberParentheses(const std::string& S, bool Strip) {
  if (S.size() <= 1 || S.front() != '(')
    return S;
  // The last character is taken to close the first; when it does not, there is no outer pair.
  if (ClosingParenthesis(S, 0) != S.size() - 1)
    return S;
  // An opening parenthesis and a run of digits are held back until the next character shows
  // whether the pair holds only a number. With Strip, ((1)+(2)) gives 1+2, while ((1+a)) gives
  // (1+a).
  std::string out;
  bool paren_pending = false;
  bool quoted = false;
  std::string number;
  bool number_pending = false;
  auto plain_char = [&](char C) {
    if (paren_pending) {
      out += '(';
      paren_pending = false;
    }
    out += C;
  };
  // The loop leaves out the first and last characters, which are the outer pair.
  for (size_t at = 1; at + 1 < S.size(); ++at) {
    const char c = S[at];
    if (c == '(' && !quoted) {
      if (paren_pending)
        out += '(';
      // The held parenthesis was written just before, so the number follows it in source order.
      if (number_pending) {
        out += number;
        number.clear();
        number_pending = false;
      }
      paren_pending = true;
      continue;
    }
    if ((IsDigit(c) || c == '.') && !quoted) {
      if (number_pending) {
        number += c;
        continue;
      }
      if (c == '.') {
        out += c;
        continue;
      }
      number_pending = true;
      number = std::string(1, c);
      // With Strip off the parenthesis is written at once and no longer counts as pending, so its
      // closing partner is written too: ((1)) gives (1).
      if (paren_pending && S[at - 1] == '(' && !Strip) {
        out += '(';
        paren_pending = false;
      }
      continue;
    }
    if (c == '\'')
      quoted = !quoted;
    if (!number_pending) {
      plain_char(c);
      continue;
    }
    const bool had_paren = paren_pending;
    // Something other than the closing parenthesis follows the number, so the pair holds more than
    // a number and its opening half must be kept.
    if (paren_pending && c != ')')
      out += '(';
    out += number;
    number.clear();
    number_pending = false;
    paren_pending = false;
    if (c == ')' && had_paren && Strip)
      continue;
    out += c;
  }
  if (paren_pending)
    out += '(';
  // A number that reaches the outer parenthesis is still held here: (5) gives 5 only through this
  // line.
  if (number_pending)
    out += number;
  return out;
}

// With Wrap, (0), ((0)) and 0 all give (0), and an empty S gives ().
std::string WrapStrippedExpression(const std::string& S, bool Wrap) {
  return Wrap ? "(" + StripNumberParentheses(S, true) + ")" : S;
}

namespace {
enum class TTermSign { tsNone, tsPlus, tsMinus };
struct TTerm {
  std::string Text;
  TTermSign Sign;
};

// Joins the terms with their signs, grouped from the left as pairs, and empties the list. Two
// terms need no extra pair; from three on, count - 2 parentheses open in front and one closes
// after each term from the second: 1+2+3 gives ((1)+(2))+(3).
std::string FlushTerms(std::vector<TTerm>& Terms) {
  const int count = static_cast<int>(Terms.size());
  const int nested = count > 2 ? count - 2 : 0;
  std::string out(nested, '(');
  int closed = 0;
  for (int term_idx = 0; term_idx < count; ++term_idx) {
    out += Terms[term_idx].Text;
    if (term_idx > 0 && closed < nested) {
      out += ')';
      ++closed;
    }
    if (Terms[term_idx].Sign == TTermSign::tsPlus)
      out += '+';
    else if (Terms[term_idx].Sign == TTermSign::tsMinus)
      out += '-';
  }
  Terms.clear();
  return out;
}
} // namespace

std::string ParenthesizeNumericTerms(const std::string& Input) {
  // Empty text stays empty instead of becoming an empty pair of parentheses.
  if (Input.empty())
    return Input;
  const std::string S = StripNumberParentheses(Input, false);
  std::string out;
  std::vector<TTerm> terms;
  bool quoted = false;
  size_t term_start = std::string::npos;
  // Cuts the term out of S up to End. The trim matters because blanks are skipped while a term is
  // open: in 1 + 2 the first slice is the digit and a blank.
  auto add_term = [&](size_t End, TTermSign Sign) {
    terms.push_back({"(" + Trim(S.substr(term_start, End - term_start)) + ")", Sign});
    term_start = std::string::npos;
  };
  for (size_t at = 0; at < S.size(); ++at) {
    const char c = S[at];
    const bool pending = term_start != std::string::npos;
    // A minus after an open term is an operator; outside quotes with no term open, it starts a
    // signed number, so (-5) becomes ((-5)).
    if (c == '-') {
      if (pending)
        add_term(at, TTermSign::tsMinus);
      else if (quoted)
        out += c;
      else
        term_start = at;
      continue;
    }
    if (c == ' ') {
      if (quoted && !pending)
        out += c;
      continue;
    }
    if (c == '+') {
      if (pending)
        add_term(at, TTermSign::tsPlus);
      else
        out += c;
      continue;
    }
    if (IsDigit(c) || c == '.') {
      if (!pending && !quoted)
        term_start = at;
      else if (!pending)
        out += c;
      continue;
    }
    if (c == '\'')
      quoted = !quoted;
    if (pending)
      add_term(at, TTermSign::tsNone);
    // Collected terms must be written before the character that ends their run, or they would land
    // behind it: (1+a) becomes ((1)+a).
    if (!terms.empty())
      out += FlushTerms(terms);
    out += c;
  }
  if (term_start != std::string::npos)
    add_term(S.size(), TTermSign::tsNone);
  if (!terms.empty())
    out += FlushTerms(terms);
  return "(" + out + ")";
}

std::string NormalizeMySQLDecimal(const std::string& Input) {
  const std::string S = Trim(Input);
  const size_t open = S.find('(');
  const size_t close = S.find(')');
  if (open == std::string::npos || close == std::string::npos || close < open)
    return S;
  const std::string type = Trim(S.substr(0, open));
  // The commas around both texts make only a whole type name match.
  if (std::string(",decimal,dec,numeric,fixed,").find("," + LowerCaseAscii(type) + ",") ==
      std::string::npos)
    return S;
  const std::string number = Trim(S.substr(open + 1, close - open - 1));
  // A precision with a scale contains a comma and leaves here, so decimal(10,2) is not touched.
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
    return S;
  // The type keeps its spelling and what follows is kept: DEC(8) unsigned becomes DEC(8,0)
  // unsigned.
  std::string out = type + "(" + number + ",0)";
  const std::string rest = Trim(S.substr(close + 1));
  if (!rest.empty())
    out += " " + rest;
  return out;
}

std::string NormalizeMySQLCharset(const std::string& Input) {
  const std::string S = Trim(Input);
  if (SameText(S, "utf8mb3"))
    return "utf8";
  if (StartsText("utf8mb3_", S))
    return "utf8_" + S.substr(8);
  return S;
}

std::string StripRedundantParentheses(const std::string& Input) {
  std::string S;
  bool quoted = false;
  for (char c : Input) {
    if (c == '\'')
      quoted = !quoted;
    if (!quoted && (c == '\r' || c == '\n'))
      continue;
    S += c;
  }
  // One pass can expose another pair: a+((5)) becomes a+(5), then a+5. Passes only remove
  // characters, so the loop ends.
  for (;;) {
    std::string before = S;
    S = Trim(S);
    // A pair around the whole expression.
    while (S.size() >= 2 && S.front() == '(' && ClosingParenthesis(S, 0) == S.size() - 1)
      S = Trim(S.substr(1, S.size() - 2));
    // Pairs around a bare (possibly signed) number.
    std::string out;
    quoted = false;
    for (size_t at = 0; at < S.size(); ++at) {
      const char c = S[at];
      if (c == '\'')
        quoted = !quoted;
      if (c == '(' && !quoted) {
        size_t end = at + 1;
        if (end < S.size() && (S[end] == '-' || S[end] == '+'))
          ++end;
        const size_t digits = end;
        while (end < S.size() && (IsDigit(S[end]) || S[end] == '.'))
          ++end;
        // At least one digit or point is required, so the empty pair of a call such as now()
        // stays.
        if (end > digits && end < S.size() && S[end] == ')') {
          out += S.substr(at + 1, end - at - 1);
          // The loop's own increment then steps over the closing parenthesis.
          at = end;
          continue;
        }
      }
      out += c;
    }
    S = out;
    if (S == before)
      return S;
  }
}

} // namespace orv
