#include "exec/report/sql_html.h"

#include "core/larch_stream.h"
#include "sqltext/lexor.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

namespace orv {

namespace {

std::string Upper(std::string_view Text) {
  std::string out(Text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

const std::set<std::string>& ReservedWords() {
  static const std::set<std::string> words = {
      "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AUTHORIZATION", "AUTO_INCREMENT",
      "BEGIN", "BETWEEN", "BREAK", "BY", "CASCADE", "CASE", "CHARSET", "CHECK", "CLOSE",
      "CLUSTERED", "COLLATE", "COLUMN", "COMMENT", "COMMIT", "CONSTRAINT", "CONTINUE", "CREATE",
      "CROSS", "CURSOR", "DATABASE", "DECLARE", "DEFAULT", "DEFINER", "DELETE", "DESC",
      "DISTINCT", "DROP", "EACH", "ELSE", "END", "ENGINE", "EXCEPT", "EXEC", "EXECUTE", "EXISTS",
      "FETCH", "FOR", "FOREIGN", "FROM", "FULL", "FUNCTION", "GO", "GRANT", "GROUP", "HAVING",
      "IDENTITY", "IF", "IN", "INDEX", "INNER", "INSERT", "INTERSECT", "INTO", "IS", "JOIN",
      "KEY", "LEFT", "LIKE", "LIMIT", "NOCHECK", "NONCLUSTERED", "NOT", "NULL", "OF", "OFF",
      "ON", "OPEN", "OR", "ORDER", "OUTER", "PRIMARY", "PROCEDURE", "REFERENCES", "REPLACE",
      "RETURN", "RETURNS", "REVOKE", "RIGHT", "ROLLBACK", "ROW", "SCHEMA", "SELECT", "SET",
      "TABLE", "THEN", "TO", "TOP", "TRANSACTION", "TRIGGER", "TRUNCATE", "UNION", "UNIQUE",
      "UNSIGNED", "UPDATE", "USE", "VALUES", "VIEW", "WHEN", "WHERE", "WHILE", "WITH"};
  return words;
}

const std::set<std::string>& FunctionNames() {
  static const std::set<std::string> words = {
      "ABS", "AVG", "CAST", "CEILING", "CHARINDEX", "COALESCE", "CONCAT", "CONVERT", "COUNT",
      "CURRENT_TIMESTAMP", "DATEADD", "DATEDIFF", "GETDATE", "ISNULL", "LEN", "LENGTH", "LOWER",
      "LTRIM", "MAX", "MIN", "NOW", "NULLIF", "ROUND", "RTRIM", "SUBSTRING", "SUM", "TRIM",
      "UPPER"};
  return words;
}

const std::set<std::string>& DataTypes() {
  static const std::set<std::string> words = {
      "BIGINT", "BINARY", "BIT", "BLOB", "BOOLEAN", "CHAR", "DATE", "DATETIME", "DATETIME2",
      "DECIMAL", "DOUBLE", "ENUM", "FLOAT", "INT", "INTEGER", "JSON", "LONGTEXT", "MEDIUMINT",
      "MONEY", "NCHAR", "NUMERIC", "NVARCHAR", "REAL", "SMALLINT", "TEXT", "TIME", "TIMESTAMP",
      "TINYINT", "UNIQUEIDENTIFIER", "VARBINARY", "VARCHAR", "XML"};
  return words;
}

std::string_view ClassOf(std::uint16_t Kind, std::string_view Token) {
  switch (Kind) {
  case tkLineComment:
  case tkBlockComment:
    return "comment";
  case tkString:
    return "string";
  case tkQuotedIdent:
    return "delimitedidentifier";
  case tkVariable:
  case tkSysVariable:
    return "variable";
  case tkInteger:
  case tkFloat:
  case tkHexNumber:
    return "number";
  case tkWhiteSpace:
  case '\t':
    return "space";
  case tkSymbol: {
    if (Token.empty())
      return "symbol";
    const unsigned char first = static_cast<unsigned char>(Token.front());
    if (first == '\'' || first == '"' || first == '`' || first == '[')
      return first == '\'' ? "string" : "delimitedidentifier";
    if (!std::isalpha(first) && first != '_' && first < 0x80)
      return "symbol";
    const std::string word = Upper(Token);
    if (ReservedWords().count(word))
      return "reservedword";
    if (FunctionNames().count(word))
      return "function";
    if (DataTypes().count(word))
      return "datatype";
    return "identifier";
  }
  default:
    return "symbol";
  }
}

void Span(std::string& Out, std::string_view Class, std::string_view Text) {
  if (Text.empty())
    return;
  if (Class == "space") {
    Out += ReportEscape(Text);
    return;
  }
  Out += "<span class=\"sql1-";
  Out += Class;
  Out += "\">";
  Out += ReportEscape(Text);
  Out += "</span>";
}

struct TPiece {
  int64_t Pos;
  std::uint16_t Kind;
  size_t TokenLength;
};

// Each token's place in the text; empty when the places do not cover the text in order, so
// that the caller shows the text uncoloured rather than losing a character.
std::vector<TPiece> Pieces(std::string_view Text, TProcessStyle Style) {
  std::vector<TPiece> pieces;
  TLarchStream stream = TLarchStream::FromText(Text);
  TLexor lex(stream);
  lex.SetLanguage(Style);
  lex.SetQuotedIdentifier(true);
  lex.SetDblSlashComment(false);
  lex.Initialize();
  int64_t last = -1;
  for (;;) {
    const std::uint16_t kind = lex.NextToken();
    if (kind == tkEOF)
      break;
    const int64_t pos = lex.TokenPos();
    if (pos <= last || pos > static_cast<int64_t>(Text.size()))
      return {};
    pieces.push_back({pos, kind, lex.TokenString().size()});
    last = pos;
  }
  if (!pieces.empty() && pieces.front().Pos != 0)
    return {};
  return pieces;
}

} // namespace

std::string ReportEscape(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  for (char c : Text) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    default:
      out += c;
    }
  }
  return out;
}

std::string SqlToHtml(std::string_view Text, TProcessStyle Style) {
  if (Text.empty())
    return "&nbsp;";
  std::vector<TPiece> pieces;
  try {
    pieces = Pieces(Text, Style);
  } catch (const std::exception&) {
    pieces.clear();
  }
  std::string out = "<pre>";
  if (pieces.empty()) {
    out += ReportEscape(Text);
    return out + "</pre>";
  }
  for (size_t i = 0; i < pieces.size(); ++i) {
    const size_t begin = static_cast<size_t>(pieces[i].Pos);
    const size_t end = i + 1 < pieces.size() ? static_cast<size_t>(pieces[i + 1].Pos) : Text.size();
    const std::string_view segment = Text.substr(begin, end - begin);
    const size_t token_length = std::min(pieces[i].TokenLength, segment.size());
    const std::string_view token = segment.substr(0, token_length);
    const std::string_view rest = segment.substr(token_length);
    Span(out, ClassOf(pieces[i].Kind, token), token);
    // What follows a token up to the next is its break: a separator or white space.
    size_t k = 0;
    while (k < rest.size()) {
      size_t run = k;
      const bool blank = std::isspace(static_cast<unsigned char>(rest[k])) != 0;
      while (run < rest.size() && (std::isspace(static_cast<unsigned char>(rest[run])) != 0) == blank)
        ++run;
      Span(out, blank ? "space" : "symbol", rest.substr(k, run - k));
      k = run;
    }
  }
  return out + "</pre>";
}

} // namespace orv
