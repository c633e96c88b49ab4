#include "db/dialect_traits.h"

#include "db/db_error.h"

#include "core/text_compare.h"

#include <array>
#include <cassert>

namespace orv::db {

static constexpr TLexRules kStandardLex{};
static constexpr TLexRules kPostgresLex{.EscapeStrings = true,
                                        .DollarQuotes = true,
                                        .NestedBlockComments = true};
static constexpr TLexRules kMySQLLex{
    .BackslashInStrings = true, .Backticks = true, .HashComments = true};
static constexpr TLexRules kSQLServerLex{.Brackets = true};

using enum TDbProvider;
using enum TPlaceholderStyle;

// Indexed by TDbProvider.
static const std::array<TDialectTraits, 5> kDialects{{
    {dpSQLServer, "SQL Server", TLoadType::ltSQLServer, TProcessStyle::psSQLServer, '[', ']', 128,
     phQuestionMark, kSQLServerLex, "N", 1433},
    {dpOracle, "Oracle", TLoadType::ltOracle, TProcessStyle::psOracle, '"', '"', 128,
     phQuestionMark, kStandardLex, "", 1521},
    {dpMySQL, "MySQL", TLoadType::ltMySQL, TProcessStyle::psMySQL, '`', '`', 64, phQuestionMark,
     kMySQLLex, "", 3306},
    {dpPostgres, "PostgreSQL", TLoadType::ltPostgres, TProcessStyle::psPG, '"', '"', 63,
     phDollarNumber, kPostgresLex, "", 5432},
    {dpRecorded, "Recorded", std::nullopt, TProcessStyle::psDefault, '"', '"', 128,
     phQuestionMark, kStandardLex, "", 0},
}};

const TDialectTraits& DialectTraits(TDbProvider Provider) {
  const TDialectTraits& row = kDialects.at(static_cast<std::size_t>(Provider));
  assert(row.Provider == Provider && "dialect rows are in TDbProvider order");
  return row;
}

TDbProvider ProviderOfLoadType(TLoadType LoadType) {
  switch (LoadType) {
  case TLoadType::ltSQLServer:
    return dpSQLServer;
  case TLoadType::ltOracle:
    return dpOracle;
  case TLoadType::ltMySQL:
    return dpMySQL;
  case TLoadType::ltPostgres:
    return dpPostgres;
  }
  throw EDbError("unknown load type");
}

std::optional<TDbProvider> ProviderOfName(std::string_view Name) {
  for (const TDialectTraits& row : kDialects)
    if (SameText(Name, row.Name))
      return row.Provider;
  if (SameText(Name, "MariaDB"))
    return dpMySQL;
  if (SameText(Name, "Postgres"))
    return dpPostgres;
  return std::nullopt;
}

static void RejectNul(std::string_view Text, const char* What) {
  if (Text.find('\0') != std::string_view::npos)
    throw EDbError(std::string(What) + " holds a NUL character");
}

// The name as a message can show it: a NUL as \0, so the user sees which object is meant.
static std::string ShownName(std::string_view Name) {
  std::string shown;
  for (const char c : Name)
    if (c == '\0')
      shown += "\\0";
    else
      shown += c;
  return shown;
}

static std::string QuotedIdentifier(const TDialectTraits& Dialect, std::string_view Name);

std::string QuoteIdentifierFor(const TDialectTraits& Dialect, std::string_view Name) {
  if (Name.empty())
    throw EDbError("an empty name cannot be quoted as an identifier");
  return QuotedIdentifier(Dialect, Name);
}

std::string QuoteScriptIdentifierFor(TDbProvider Provider, std::string_view Name) {
  return QuotedIdentifier(DialectTraits(Provider), Name);
}

static std::string QuotedIdentifier(const TDialectTraits& Dialect, std::string_view Name) {
  if (Name.find('\0') != std::string_view::npos)
    throw EDbError("the name \"" + ShownName(Name) +
                   "\" holds a NUL character and cannot be quoted as an identifier");
  std::string quoted(1, Dialect.QuoteOpen);
  for (const char c : Name) {
    quoted += c;
    if (c == Dialect.QuoteClose)
      quoted += c;
  }
  quoted += Dialect.QuoteClose;
  return quoted;
}

void AppendQuotedLiteral(std::string& Out, const TDialectTraits& Dialect, std::string_view Value) {
  RejectNul(Value, "literal");
  // Room for the quotes around a value without quotes inside; a value of many megabytes is then
  // copied once, its plain runs in one piece each.
  Out.reserve(Out.size() + std::string_view(Dialect.LiteralPrefix).size() + Value.size() + 2);
  Out += Dialect.LiteralPrefix;
  Out += '\'';
  const std::string_view doubled = Dialect.Lex.BackslashInStrings ? std::string_view("'\\") : std::string_view("'");
  for (size_t at = 0; at < Value.size();) {
    const size_t next = Value.find_first_of(doubled, at);
    if (next == std::string_view::npos) {
      Out.append(Value.substr(at));
      break;
    }
    Out.append(Value.substr(at, next + 1 - at));
    Out += Value[next];
    at = next + 1;
  }
  Out += '\'';
}

std::string QuoteLiteralFor(const TDialectTraits& Dialect, std::string_view Value) {
  std::string quoted;
  AppendQuotedLiteral(quoted, Dialect, Value);
  return quoted;
}

} // namespace orv::db
