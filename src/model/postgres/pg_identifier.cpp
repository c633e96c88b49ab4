/*
 * Turns catalog names and SQL tokens into plain names, and plain names back into quoted SQL. A
 * catalog name is taken as it is, while a token is either unquoted or folded to lower case,
 * depending on its first character. All of these paths, and Quote as well, end in or begin with
 * the same check for empty names and zero bytes.
 */
#include "model/postgres/pg_identifier.h"

#include "db/dialect_traits.h"

namespace orv {

static constexpr const char* kEmpty = "PostgreSQL identifier cannot be empty";
static constexpr const char* kMalformed = "Malformed quoted PostgreSQL identifier";

// Plain range comparisons keep the test independent of the C locale, unlike isalpha.
static bool IsAsciiLetter(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }
static bool IsAsciiDigit(char C) { return C >= '0' && C <= '9'; }

void ValidateIdentifier(const std::string& S) {
  if (S.empty())
    throw EPostgreSQLIdentifier(kEmpty);
  if (S.find('\0') != std::string::npos) {
    // The name follows the message, with the zero byte as \0, so the user can tell which
    // object it is.
    std::string shown;
    for (const char c : S)
      shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    throw EPostgreSQLIdentifier("PostgreSQL identifier cannot contain a zero byte: \"" + shown +
                                "\"");
  }
}

std::string UnquoteIdentifier(const std::string& S) {
  // The length test is needed because a lone double quote is both the first and the last
  // character.
  if (S.size() < 2 || S.front() != '"' || S.back() != '"')
    throw EPostgreSQLIdentifier(kMalformed);
  std::string value;
  const size_t inner_end = S.size() - 1;
  for (size_t pos = 1; pos < inner_end; ++pos) {
    if (S[pos] == '"') {
      // The second quote of the pair must itself lie inside the outer quotes.
      if (pos + 1 >= inner_end || S[pos + 1] != '"')
        throw EPostgreSQLIdentifier("A quote inside a PostgreSQL identifier must be doubled");
      ++pos;
    }
    value += S[pos];
  }
  return value;
}

std::string FoldUnquotedIdentifier(const std::string& S) {
  if (S.empty())
    throw EPostgreSQLIdentifier(kEmpty);
  std::string value;
  value.reserve(S.size());
  for (size_t pos = 0; pos < S.size(); ++pos) {
    const char c = S[pos];
    // Digits and $ are allowed after the first character only: tab$1 passes, 1tab does not. Bytes
    // outside ASCII are refused anywhere, since folding them would depend on the server.
    const bool ok = IsAsciiLetter(c) || c == '_' || (pos > 0 && (IsAsciiDigit(c) || c == '$'));
    if (!ok)
      throw EPostgreSQLIdentifier("Only simple ASCII unquoted identifiers are accepted by this "
                                  "boundary; use a catalog name or quoted identifier");
    value += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return value;
}

TPostgreSQLIdentifier TPostgreSQLIdentifier::FromCatalogName(const std::string& AName) {
  ValidateIdentifier(AName);
  return {AName, false};
}

TPostgreSQLIdentifier TPostgreSQLIdentifier::FromToken(const std::string& AToken) {
  if (AToken.empty())
    throw EPostgreSQLIdentifier(kEmpty);
  TPostgreSQLIdentifier result;
  if (AToken.front() == '"') {
    result = {UnquoteIdentifier(AToken), true};
  } else {
    // Without this test a token such as abc" would still fail in the folding step, but with a
    // message about ASCII names that hides the missing opening quote.
    if (AToken.back() == '"')
      throw EPostgreSQLIdentifier(kMalformed);
    result = {FoldUnquotedIdentifier(AToken), false};
  }
  // Unquoting accepts "" and returns an empty name, and it copies zero bytes through; both are
  // rejected here.
  ValidateIdentifier(result.FValue);
  return result;
}

std::string TPostgreSQLIdentifier::Quote(const std::string& AValue) {
  ValidateIdentifier(AValue);
  return db::QuoteIdentifierFor(db::TDbProvider::dpPostgres, AValue);
}

TPostgreSQLQualifiedName TPostgreSQLQualifiedName::Create(const std::string& ASchemaName,
                                                          const std::string& AObjectName) {
  // Neither part is folded or unquoted, so MyTable keeps its capitals and a double quote counts as
  // part of the name.
  return {TPostgreSQLIdentifier::FromCatalogName(ASchemaName),
          TPostgreSQLIdentifier::FromCatalogName(AObjectName)};
}

} // namespace orv
