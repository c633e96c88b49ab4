/*
 * Splits SQL text into classed tokens for colouring, each with an offset, a length and a class.
 * SqlTokens takes a whole text, while SqlLineTokens takes one line and carries an open block
 * comment on to the next through a flag. Both get token positions from the lexer through
 * SafePieces, then let AppendTokens class the tokens and fill the gaps between them, so that the
 * output covers the text without holes. When the positions are unusable, SqlTokens returns nothing
 * and SqlLineTokens returns the text as one symbol.
 */
#include "sqltext/sql_tokens.h"

#include "core/larch_stream.h"
#include "sqltext/lexor.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace orv {

namespace {

// Works byte by byte. The lambda takes unsigned char because toupper is undefined for negative
// values, which bytes from 0x80 up would be where char is signed.
std::string Upper(std::string_view Text) {
  std::string out(Text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

// Entries must be upper case, since ClassOf looks words up after Upper. The set is built on the
// first call and shared afterwards.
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

// Kind settles the class except for tkSymbol, where the token's own characters decide: quotes
// first, then word or punctuation, then the word lists.
TSqlTokenClass ClassOf(std::uint16_t Kind, std::string_view Token) {
  switch (Kind) {
  case tkLineComment:
  case tkBlockComment:
    return TSqlTokenClass::stComment;
  case tkString:
    return TSqlTokenClass::stString;
  case tkQuotedIdent:
    return TSqlTokenClass::stDelimitedIdentifier;
  case tkVariable:
  case tkSysVariable:
    return TSqlTokenClass::stVariable;
  case tkInteger:
  case tkFloat:
  case tkHexNumber:
    return TSqlTokenClass::stNumber;
  case tkWhiteSpace:
  // A kind may also be a plain character code, so a tab is matched here beside tkWhiteSpace.
  case '\t':
    return TSqlTokenClass::stSpace;
  case tkSymbol: {
    if (Token.empty())
      return TSqlTokenClass::stSymbol;
    const unsigned char first = static_cast<unsigned char>(Token.front());
    if (first == '\'' || first == '"' || first == '`' || first == '[')
      return first == '\'' ? TSqlTokenClass::stString : TSqlTokenClass::stDelimitedIdentifier;
    // Bytes from 0x80 up count as the start of a word, so a name beginning with a non-ASCII letter
    // goes on to the lists and ends as an identifier, not a symbol.
    if (!std::isalpha(first) && first != '_' && first < 0x80)
      return TSqlTokenClass::stSymbol;
    const std::string word = Upper(Token);
    // The first list that holds the word wins, so a word added to two lists takes the class of the
    // earlier one. For example, "select" becomes "SELECT" and is reserved.
    if (ReservedWords().count(word))
      return TSqlTokenClass::stReservedWord;
    if (FunctionNames().count(word))
      return TSqlTokenClass::stFunction;
    if (DataTypes().count(word))
      return TSqlTokenClass::stDataType;
    return TSqlTokenClass::stIdentifier;
  }
  default:
    return TSqlTokenClass::stSymbol;
  }
}

// A token as the lexer reported it: Pos is an offset into the text passed to Pieces, and
// TokenLength is the size of the lexer's string, which AppendTokens cuts to the room before the
// next piece.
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
    // AppendTokens relies on both tests: strictly rising positions keep end - begin from wrapping
    // below zero, and a position within the text keeps substr from throwing.
    if (pos <= last || pos > static_cast<int64_t>(Text.size()))
      return {};
    pieces.push_back({pos, kind, lex.TokenString().size()});
    last = pos;
  }
  // Characters before the first piece would belong to no token, as AppendTokens only fills gaps
  // after a piece.
  if (!pieces.empty() && pieces.front().Pos != 0)
    return {};
  return pieces;
}

// The pieces of Text shifted by Base, with the breaks between tokens as runs of white space
// (space) and of anything else (symbol).
void AppendTokens(std::vector<TSqlToken>& Out, std::string_view Text, const std::vector<TPiece>& Pieces,
                  size_t Base) {
  // With pieces of length 1 at 0 and 3 in "a, b" and Base 5, the first segment is "a, ". It gives
  // the token at 5, a symbol at 6 for the comma and a space at 7; the second piece follows at 8.
  for (size_t i = 0; i < Pieces.size(); ++i) {
    const size_t begin = static_cast<size_t>(Pieces[i].Pos);
    const size_t end = i + 1 < Pieces.size() ? static_cast<size_t>(Pieces[i + 1].Pos) : Text.size();
    const std::string_view segment = Text.substr(begin, end - begin);
    // The clamp keeps a token from running into the next one or past the end of the text.
    const size_t token_length = std::min(Pieces[i].TokenLength, segment.size());
    if (token_length > 0)
      Out.push_back({Base + begin, token_length, ClassOf(Pieces[i].Kind, segment.substr(0, token_length))});
    // What follows a token up to the next is its break: a separator or white space.
    const std::string_view rest = segment.substr(token_length);
    size_t k = 0;
    while (k < rest.size()) {
      size_t run = k;
      const bool blank = std::isspace(static_cast<unsigned char>(rest[k])) != 0;
      // The first character always matches its own blankness, so run moves at least one past k and
      // the outer loop ends.
      while (run < rest.size() && (std::isspace(static_cast<unsigned char>(rest[run])) != 0) == blank)
        ++run;
      Out.push_back({Base + begin + token_length + k, run - k,
                     blank ? TSqlTokenClass::stSpace : TSqlTokenClass::stSymbol});
      k = run;
    }
  }
}

std::vector<TPiece> SafePieces(std::string_view Text, TProcessStyle Style) {
  try {
    return Pieces(Text, Style);
  } catch (const std::exception&) {
    // Colouring is for display only: a text the tokenizer cannot read is shown uncoloured,
    // and the text itself is kept whole.
    return {};
  }
}

bool EndsInsideBlockComment(std::string_view Text, const TPiece& Last) {
  if (Last.Kind != tkBlockComment)
    return false;
  const std::string_view comment = Text.substr(static_cast<size_t>(Last.Pos));
  // "/*" opens; the comment is closed only by a "*/" after those two characters.
  return comment.size() < 4 || comment.substr(2).find("*/") == std::string_view::npos;
}

} // namespace

std::string_view SqlTokenClassName(TSqlTokenClass Class) {
  switch (Class) {
  case TSqlTokenClass::stComment:
    return "comment";
  case TSqlTokenClass::stString:
    return "string";
  case TSqlTokenClass::stDelimitedIdentifier:
    return "delimitedidentifier";
  case TSqlTokenClass::stVariable:
    return "variable";
  case TSqlTokenClass::stNumber:
    return "number";
  case TSqlTokenClass::stSpace:
    return "space";
  case TSqlTokenClass::stSymbol:
    return "symbol";
  case TSqlTokenClass::stReservedWord:
    return "reservedword";
  case TSqlTokenClass::stFunction:
    return "function";
  case TSqlTokenClass::stDataType:
    return "datatype";
  case TSqlTokenClass::stIdentifier:
    return "identifier";
  }
  // Reached only for a value outside the named enumerators.
  return "symbol";
}

std::vector<TSqlToken> SqlTokens(std::string_view Text, TProcessStyle Style) {
  std::vector<TSqlToken> out;
  if (Text.empty())
    return out;
  const std::vector<TPiece> pieces = SafePieces(Text, Style);
  AppendTokens(out, Text, pieces, 0);
  return out;
}

// Offsets are relative to Line. Pass the lines in order with the same InBlockComment variable,
// since each call reads the state left by the one before and updates it.
std::vector<TSqlToken> SqlLineTokens(std::string_view Line, TProcessStyle Style, bool& InBlockComment) {
  std::vector<TSqlToken> out;
  size_t from = 0;
  if (InBlockComment) {
    const size_t close = Line.find("*/");
    if (close == std::string_view::npos) {
      if (!Line.empty())
        out.push_back({0, Line.size(), TSqlTokenClass::stComment});
      return out;
    }
    from = close + 2;
    out.push_back({0, from, TSqlTokenClass::stComment});
    InBlockComment = false;
  }
  const std::string_view rest = Line.substr(from);
  if (rest.empty())
    return out;
  const std::vector<TPiece> pieces = SafePieces(rest, Style);
  // Also guards pieces.back() below, which needs at least one piece.
  if (pieces.empty()) {
    out.push_back({from, rest.size(), TSqlTokenClass::stSymbol});
    return out;
  }
  AppendTokens(out, rest, pieces, from);
  InBlockComment = EndsInsideBlockComment(rest, pieces.back());
  return out;
}

} // namespace orv
