#pragma once
// TDialectTraits: the rules of each SQL dialect the drivers need (quoting, placeholders, names).

#include "core/core_types.h"
#include "db/connect_params.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orv::db {

ORV_ENUM(TPlaceholderStyle,
         /// "?" goes to the driver as it is (ODBC binds it, the MySQL driver fills it in).
         phQuestionMark,
         /// "?" becomes $1, $2, ... (PostgreSQL).
         phDollarNumber)

/// How a dialect's statement text is lexed when placeholders are looked for: which quotes and
/// comments can hide a "?".
struct TLexRules {
  /// A backslash escapes the next character inside '...' and "..." (MySQL by default).
  bool BackslashInStrings = false;
  /// E'...' strings take backslash escapes (PostgreSQL).
  bool EscapeStrings = false;
  /// $tag$...$tag$ strings (PostgreSQL).
  bool DollarQuotes = false;
  /// `name` identifiers (MySQL).
  bool Backticks = false;
  /// [name] identifiers (SQL Server).
  bool Brackets = false;
  /// "#" starts a line comment (MySQL).
  bool HashComments = false;
  /// /* ... */ comments nest (PostgreSQL).
  bool NestedBlockComments = false;
};

/// One dialect, one row. Identifiers are quoted QuoteOpen + name + QuoteClose with QuoteClose
/// doubled inside; literals are quoted '...' with ' doubled (and \ doubled where
/// BackslashInStrings), after LiteralPrefix.
struct TDialectTraits {
  TDbProvider Provider;
  /// The provider name CreateConnection accepts.
  const char* Name;
  std::optional<TLoadType> LoadType;
  TProcessStyle Style;
  char QuoteOpen;
  char QuoteClose;
  /// Longest identifier the server accepts, in characters.
  std::size_t MaxIdentLen;
  TPlaceholderStyle Placeholders;
  TLexRules Lex;
  /// Put before a literal that may hold text outside the server's code page ("N" for SQL Server).
  const char* LiteralPrefix;
  int DefaultPort;
};

/// The row of a provider. Recorded has a row of its own, but a recorded connection reports the
/// row of the dialect its fixture stands for.
const TDialectTraits& DialectTraits(TDbProvider Provider);

/// The provider of a load type.
TDbProvider ProviderOfLoadType(TLoadType LoadType);

/// The provider of a name as TDialectTraits::Name spells it ("PostgreSQL", "MySQL", "SQL Server",
/// "Oracle", "Recorded"), case ignored; "MariaDB" and "Postgres" are accepted too. nullopt
/// for any other name.
std::optional<TDbProvider> ProviderOfName(std::string_view Name);

/// Name as an identifier of the dialect: quoted, with the closing quote doubled inside. Throws
/// EDbError for an empty name or one holding a NUL character; the message shows the name.
/// The script writers and data readers of every dialect quote their names through here.
std::string QuoteIdentifierFor(const TDialectTraits& Dialect, std::string_view Name);
inline std::string QuoteIdentifierFor(TDbProvider Provider, std::string_view Name) {
  return QuoteIdentifierFor(DialectTraits(Provider), Name);
}

/// As QuoteIdentifierFor, for the script writers: an empty name gives the two quotes alone, as
/// their scripts and goldens have always written a part the source left blank. A NUL character
/// still throws.
std::string QuoteScriptIdentifierFor(TDbProvider Provider, std::string_view Name);

/// Value as a string literal by the dialect's own rule, for dialects whose driver has no
/// escaping function of its own (ODBC, recorded). Throws EDbError for a NUL character.
std::string QuoteLiteralFor(const TDialectTraits& Dialect, std::string_view Value);
inline std::string QuoteLiteralFor(TDbProvider Provider, std::string_view Value) {
  return QuoteLiteralFor(DialectTraits(Provider), Value);
}
/// QuoteLiteralFor, appended to Out.
void AppendQuotedLiteral(std::string& Out, const TDialectTraits& Dialect, std::string_view Value);

} // namespace orv::db
