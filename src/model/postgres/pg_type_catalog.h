#pragma once
// The PostgreSQL catalog of user-defined types (domains, enums, composite and range types), each
// with a CREATE text built by the server and its parts as JSON arrays in one normal form.

#include "model/postgres/pg_catalog_reader.h"
#include "model/postgres/pg_contracts.h"

#include <cstdint>
#include <string>

namespace orv {

/// pg_type.typtype of the types that are read.
enum class TPostgreSQLUserTypeKind { pgutDomain, pgutEnum, pgutComposite, pgutRange };

struct TPostgreSQLUserTypeRow {
  uint64_t Oid = 0;
  std::string SchemaName;
  std::string Name;
  std::string OwnerName;
  char KindCode = '\0';
  std::string BaseType;
  std::string EnumLabels = "[]";
  std::string DomainDefault;
  bool DomainNotNull = false;
  std::string DomainConstraints = "[]";
  std::string CompositeAttributes = "[]";
  std::string Definition;
};

/// The row as read, with its codes decoded.
struct TPostgreSQLUserType : TPostgreSQLUserTypeRow {
  TPostgreSQLUserTypeKind Kind = TPostgreSQLUserTypeKind::pgutDomain;

  /// "domain", "enum", "composite", "range"; "unknown" for any other value.
  std::string KindName() const;
};

namespace PostgreSQL::TypeCatalog {

std::string UserTypeCatalogQuery(TPostgreSQLCapabilitySet Capabilities);
TPostgreSQLUserTypeRow UserTypeRowFromResult(const TPostgreSQLResultRow& Row);
/// Throws std::out_of_range for an unknown kind code and EConvertError for malformed parts.
TPostgreSQLUserType UserTypeFromRow(const TPostgreSQLUserTypeRow& Row);
TPostgreSQLUserTypeKind UserTypeKindFromCode(char Code);

// Each gives "[]" for a blank text, else the JSON array written again compactly (characters
// below U+0020 and above U+007F as \u escapes); a text that is no array of the right elements
// throws EConvertError.
std::string NormalizeEnumLabels(const std::string& Text);
std::string NormalizeDomainConstraints(const std::string& Text);
std::string NormalizeCompositeAttributes(const std::string& Text);

} // namespace PostgreSQL::TypeCatalog

} // namespace orv
