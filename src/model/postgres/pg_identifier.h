#pragma once
// PostgreSQL identifiers: catalog names and SQL tokens turned into names, and names quoted for SQL.

#include <stdexcept>
#include <string>

namespace orv {

/// A PostgreSQL name that cannot be used: empty, holding a zero byte, or badly quoted.
class EPostgreSQLIdentifier : public std::invalid_argument {
public:
  using std::invalid_argument::invalid_argument;
};

/// A name as the catalog stores it (no quotes), and whether it came from a quoted token.
struct TPostgreSQLIdentifier {
  std::string FValue;
  bool FWasQuoted = false;

  /// The catalog name unchanged; throws EPostgreSQLIdentifier when empty or holding a zero byte.
  static TPostgreSQLIdentifier FromCatalogName(const std::string& AName);
  /// The name a token of SQL text denotes: a quoted token is unquoted, an unquoted one folded to
  /// lower case (simple ASCII names only); throws EPostgreSQLIdentifier otherwise.
  static TPostgreSQLIdentifier FromToken(const std::string& AToken);
  /// AValue in double quotes with inner double quotes doubled; throws for an invalid name.
  static std::string Quote(const std::string& AValue);

  /// Always quoted, whatever FWasQuoted says.
  std::string ToSQL() const { return Quote(FValue); }
};

/// A schema-qualified PostgreSQL name.
struct TPostgreSQLQualifiedName {
  TPostgreSQLIdentifier FSchemaName;
  TPostgreSQLIdentifier FObjectName;

  /// Both parts taken as catalog names; throws EPostgreSQLIdentifier when either is invalid.
  static TPostgreSQLQualifiedName Create(const std::string& ASchemaName,
                                         const std::string& AObjectName);
  /// "schema"."object".
  std::string ToSQL() const { return FSchemaName.ToSQL() + "." + FObjectName.ToSQL(); }
};

/// Throws EPostgreSQLIdentifier for an empty name or one with a zero byte.
void ValidateIdentifier(const std::string& S);
/// The name inside a double-quoted token, doubled quotes made single; throws when malformed.
std::string UnquoteIdentifier(const std::string& S);
/// A simple ASCII unquoted name folded to lower case; throws for anything else.
std::string FoldUnquotedIdentifier(const std::string& S);

} // namespace orv
