#pragma once
// TPostgreSQLObjectFilter: which schemas, objects and columns of a PostgreSQL catalog take part
// in a load, from the loader's schema lists and its object and column filter texts.

#include <string>
#include <vector>

namespace orv {

struct TPostgreSQLObjectFilter {
  struct TToken {
    /// Normalised kind the token is limited to; empty for every kind.
    std::string ObjectType;
    /// LIKE pattern; empty for a whole-kind token.
    std::string Pattern;
    /// The token leaves out every object of ObjectType.
    bool ExcludeType = false;
  };

  std::vector<std::string> FIncludedSchemas;
  std::vector<std::string> FExcludedSchemas;
  std::vector<TToken> FObjectTokens;
  std::vector<std::string> FColumnPatterns;

  /// Any text may be empty.
  static TPostgreSQLObjectFilter Create(const std::string& IncludedSchemas,
                                        const std::string& ExcludedSchemas,
                                        const std::string& ObjectFilter,
                                        const std::string& ColumnFilter);

  /// With an inclusion list, whether the name is on it (letters A-Z compared without case);
  /// otherwise whether it is not on the exclusion list.
  bool SchemaIncluded(const std::string& SchemaName) const;
  /// Whether the first token that fits the kind names the object.
  bool ObjectExcluded(const std::string& ObjectKind, const std::string& ObjectName) const;
  bool ColumnExcluded(const std::string& ColumnName) const;
  /// Whether any list is non-empty.
  bool IsActive() const;
};

namespace PostgreSQL::Filter {

/// The items of a comma list; Quote opens an item that may hold commas (doubled inside for one).
/// Items are trimmed; a blank text gives none.
std::vector<std::string> SplitList(const std::string& Text, char Quote);
/// Trimmed, lower-cased, "-" as blank, the plural made singular ("ies" to "y", "xes" to "x",
/// else one trailing "s" dropped), then the table, view and constraint families folded:
/// "Foreign-Keys" gives "constraint", "Indexes" gives "index", "Policies" gives "policy".
std::string NormaliseKind(const std::string& Kind);
/// SQL LIKE without escape: "_" one character, "%" any run; letters A-Z without case.
bool LikeMatch(const std::string& Name, const std::string& Pattern);

} // namespace PostgreSQL::Filter

} // namespace orv
