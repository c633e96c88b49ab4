/*
 * Turns raw catalog values into text for scripts and display: indented XML schema content,
 * literals for partition boundaries, expressions without their outer parentheses and the calls
 * that create a plan guide. LayoutXMLSchemaContent cuts its input with NextPiece and indents it
 * piece by piece. BoundaryLiteral picks a check by base type and returns nullopt for a text that
 * fails it, so its caller has to be ready for a value without a literal. No state is kept between
 * calls.
 */
#include "loader/sqlserver/sql2005_family_text.h"

#include "core/text_compare.h"
#include "core/utility_helper.h"
#include "loader/sqlserver/sql_connection_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace orv {

namespace {

// The cast to unsigned char keeps bytes from 0x80 up, as in UTF-8 text, from counting as negative
// and being trimmed as blanks.
std::string Trim(std::string_view Text) {
  size_t b = 0, e = Text.size();
  while (b < e && static_cast<unsigned char>(Text[b]) <= ' ')
    ++b;
  while (e > b && static_cast<unsigned char>(Text[e - 1]) <= ' ')
    --e;
  return std::string(Text.substr(b, e - b));
}

bool StartsAt(std::string_view Text, size_t At, std::string_view Prefix) {
  return Text.substr(At, Prefix.size()) == Prefix;
}

struct TPiece {
  /// One past the ">" that ends the piece; npos when the rest has none.
  size_t End = std::string::npos;
  /// The piece ends in markup that opens no element (comment, CDATA, declaration).
  bool Neutral = false;
};

// The end of the next piece: the ">" that closes a tag, read past quoted attribute values,
// comments, CDATA sections and processing instructions. A ">" in text ends nothing.
TPiece NextPiece(std::string_view Text) {
  // The search starts behind the opening mark, so that the dashes of "<!-->" do not also count as
  // the end of the comment.
  const auto after = [&](size_t From, std::string_view Close) {
    const size_t found = Text.find(Close, From);
    return TPiece{found == std::string::npos ? found : found + Close.size(), true};
  };
  bool in_tag = false;
  bool neutral_tag = false;
  char quote = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    // A quote is opened only inside a tag, further down, so an apostrophe in plain text hides no
    // "<".
    if (quote) {
      if (c == quote)
        quote = 0;
      continue;
    }
    if (!in_tag) {
      if (StartsAt(Text, i, "<!--"))
        return after(i + 4, "-->");
      if (StartsAt(Text, i, "<![CDATA["))
        return after(i + 9, "]]>");
      if (StartsAt(Text, i, "<?"))
        return after(i + 2, "?>");
      if (c == '<') {
        in_tag = true;
        neutral_tag = StartsAt(Text, i, "<!");
      }
      continue;
    }
    if (c == '"' || c == '\'')
      quote = c;
    else if (c == '>')
      return TPiece{i + 1, neutral_tag};
  }
  return TPiece{};
}

bool IsOneOf(const std::string& Value, std::initializer_list<const char*> Names) {
  return std::any_of(Names.begin(), Names.end(),
                     [&](const char* Name) { return SameText(Value, Name); });
}

// Digits are always allowed, so an empty Allowed means digits only. An empty text fails.
bool AllOf(const std::string& Text, std::string_view Allowed) {
  return !Text.empty() &&
         std::all_of(Text.begin(), Text.end(), [&](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) ||
                  Allowed.find(c) != std::string_view::npos;
         });
}

// yyyy-mm-dd at Text's start.
bool IsISODate(std::string_view Text) {
  static constexpr std::string_view kShape = "dddd-dd-dd";
  if (Text.size() < kShape.size())
    return false;
  for (size_t i = 0; i < kShape.size(); ++i)
    if (kShape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(Text[i]))
                         : Text[i] != kShape[i])
      return false;
  return true;
}

// hh:nn:ss with an optional fraction of up to seven digits and, when allowed, an offset.
bool IsISOTime(std::string_view Text, bool Offset) {
  if (Text.size() < 8 || Text[2] != ':' || Text[5] != ':')
    return false;
  for (size_t i : {0, 1, 3, 4, 6, 7})
    if (!std::isdigit(static_cast<unsigned char>(Text[i])))
      return false;
  size_t i = 8;
  if (i < Text.size() && Text[i] == '.') {
    size_t digits = 0;
    for (++i; i < Text.size() && std::isdigit(static_cast<unsigned char>(Text[i])); ++i)
      ++digits;
    if (digits == 0 || digits > 7)
      return false;
  }
  if (i == Text.size())
    return true;
  if (!Offset)
    return false;
  const std::string_view zone = Text.substr(i);
  if (zone == "Z")
    return true;
  // For "+02:00" the two slices join to "0200", which has to be digits only.
  return zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':' &&
         AllOf(std::string(zone.substr(1, 2)) + std::string(zone.substr(4, 2)), "");
}

bool IsDateTimeText(const std::string& BaseType, const std::string& Text) {
  if (SameText(BaseType, "date"))
    return Text.size() == 10 && IsISODate(Text);
  if (SameText(BaseType, "time"))
    return IsISOTime(Text, false);
  const bool offset = SameText(BaseType, "datetimeoffset");
  // A length above 11 makes Text[10] and the slice from 11 valid to read.
  return Text.size() > 11 && IsISODate(Text) && Text[10] == 'T' &&
         IsISOTime(std::string_view(Text).substr(11), offset);
}

} // namespace

// Puts each piece on its own line, four spaces per level. For <r><b><c/></b></r> the lines get 4,
// 4, 8, 4 and 0 spaces, and the last Trim removes the first four, so r stands at the margin. The
// first tag finds closing already true and leaves depth at 0; the last end tag takes it to -1,
// from where a further root element starts at the margin and raises it to 0 again.
std::string LayoutXMLSchemaContent(const std::string& Content) {
  std::string rest = Trim(Content);
  std::string out;
  int depth = 0;
  bool closing = true;
  while (!rest.empty()) {
    if (!out.empty())
      out += "\r\n";
    if (StartsAt(rest, 0, "</")) {
      --depth;
      closing = true;
    }
    // Surplus end tags can take depth to -2, which the cast would turn into a huge count.
    if (depth >= 0)
      out.append(static_cast<size_t>(depth + 1) * 4, ' ');
    const TPiece piece = NextPiece(rest);
    if (piece.End == std::string::npos) {
      out += rest;
      rest.clear();
    } else {
      out += rest.substr(0, piece.End);
      rest.erase(0, piece.End);
    }
    if (piece.Neutral) {
      // A comment or a declaration neither opens nor closes an element.
    } else if (closing) {
      closing = false;
    } else if (!(out.size() >= 2 && out[out.size() - 2] == '/')) {
      ++depth;
    }
    rest = Trim(rest);
  }
  return Trim(out);
}

std::optional<std::string> BoundaryLiteral(bool IsNull, const std::string& BaseType,
                                           const std::string& Text) {
  if (IsNull)
    return "NULL";
  if (IsOneOf(BaseType, {"binary", "varbinary"})) {
    if (Text.size() < 2 || !(Text[0] == '0' && (Text[1] == 'x' || Text[1] == 'X')))
      return std::nullopt;
    std::string digits = Text.substr(2);
    // A bare "0x" is the empty binary value. AllOf refuses an empty text, hence the test before
    // it.
    if (!digits.empty() && !AllOf(digits, "abcdefABCDEF"))
      return std::nullopt;
    std::transform(digits.begin(), digits.end(), digits.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return "0x" + digits;
  }
  if (IsOneOf(BaseType, {"char", "varchar", "nchar", "nvarchar", "uniqueidentifier"}))
    return "N'" + Utility::Helper::EscapeQuotes(Text) + "'";
  if (IsOneOf(BaseType,
              {"date", "time", "datetime", "smalldatetime", "datetime2", "datetimeoffset"})) {
    if (!IsDateTimeText(BaseType, Text))
      return std::nullopt;
    return "N'" + Text + "'";
  }
  if (IsOneOf(BaseType, {"tinyint", "smallint", "int", "bigint", "bit", "decimal", "numeric",
                         "money", "smallmoney", "float", "real"})) {
    const size_t start = !Text.empty() && (Text[0] == '-' || Text[0] == '+') ? 1 : 0;
    const std::string body = Text.substr(start);
    // The number goes into the script without quotes, so its characters are checked first. AllOf
    // fails on an empty body, which keeps body[0] from being read.
    if (!AllOf(body, ".eE+-") || !std::isdigit(static_cast<unsigned char>(body[0])))
      return std::nullopt;
    return Text;
  }
  return std::nullopt;
}

// Takes off one pair, and only if the first "(" belongs to the last ")": "(a+b)" gives "a+b" and
// "((1))" gives "(1)", but "(a)+(b)" stays, as depth is back at 0 at index 2. Parentheses within
// quotes or brackets do not count.
std::string StripOuterParentheses(const std::string& Text) {
  if (Text.size() <= 2 || Text.front() != '(' || Text.back() != ')')
    return Text;
  int depth = 0;
  char quote = 0;
  for (size_t i = 0; i + 1 < Text.size(); ++i) {
    const char c = Text[i];
    if (quote) {
      if (c == quote)
        quote = 0;
      continue;
    }
    if (c == '\'' || c == '"')
      quote = c;
    else if (c == '[')
      quote = ']';
    else if (c == '(')
      ++depth;
    else if (c == ')' && --depth == 0)
      return Text; // the first "(" closes before the end
  }
  // The loop leaves out the last ")", so a depth of 1 means that it closes the first "(".
  return depth == 1 ? Text.substr(1, Text.size() - 2) : Text;
}

std::string BracketName(const std::string& Name) { return QuoteSQLServerName(Name); }

std::string PlanGuideDefinition(const TPlanGuideText& Guide) {
  // An empty field becomes NULL, not an empty string.
  const auto literal = [](const std::string& Text) {
    return Text.empty() ? std::string("NULL")
                        : "N" + Utility::Helper::SQLStringLiteral(Text, true);
  };
  // Both calls start with EXEC, which only the first statement of a batch could do without.
  std::string text = "EXEC sp_create_plan_guide\r\n";
  text += "    @name = " + literal(Guide.Name) + ",\r\n";
  text += "    @stmt = " + literal(Guide.Statement) + ",\r\n";
  text += "    @type = " + literal(Guide.Type) + ",\r\n";
  text += "    @module_or_batch = " + literal(Guide.ModuleOrBatch) + ",\r\n";
  text += "    @params = " + literal(Guide.Parameters) + ",\r\n";
  text += "    @hints = " + literal(Guide.Hints);
  // A guide is created enabled: a disabled one is switched off at once.
  if (Guide.Disabled)
    text += "\r\nEXEC sp_control_plan_guide N'DISABLE', " + literal(Guide.Name);
  return text;
}

} // namespace orv

