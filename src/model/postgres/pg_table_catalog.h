#pragma once
// The PostgreSQL capability probe, the server identity, and the catalog of user schemas and of
// the columns of tables and views.

#include "model/postgres/pg_catalog_reader.h"
#include "model/postgres/pg_contracts.h"

#include <cstdint>
#include <string>

namespace orv {

struct TPostgreSQLSchemaRow {
  uint64_t Oid = 0;
  std::string Name;
  std::string OwnerName;
};

/// The row as read, with its codes decoded.
struct TPostgreSQLSchema : TPostgreSQLSchemaRow {
  /// "name"; throws EPostgreSQLIdentifier for an empty name.
  std::string SQLName() const;
};

/// pg_attribute.attidentity.
enum class TPostgreSQLIdentityKind { pgikNone, pgikAlways, pgikByDefault, pgikUnknown };
/// pg_attribute.attgenerated.
enum class TPostgreSQLGeneratedKind { pggkNone, pggkStored, pggkVirtual, pggkUnknown };

struct TPostgreSQLColumnRow {
  uint64_t RelationOid = 0;
  int32_t Ordinal = 0;
  std::string Name;
  uint64_t TypeOid = 0;
  std::string TypeSchemaName;
  std::string TypeName;
  std::string FormattedType;
  bool IsNotNull = false;
  bool HasDefault = false;
  std::string DefaultExpression;
  char IdentityCode = '\0';
  char GeneratedCode = '\0';
  bool IsLocal = false;
  int32_t InheritedCount = 0;
  std::string CollationSchemaName;
  std::string CollationName;
  std::string TypeExtensionName;
};

/// The row as read, with its codes decoded.
struct TPostgreSQLColumn : TPostgreSQLColumnRow {
  TPostgreSQLIdentityKind IdentityKind = TPostgreSQLIdentityKind::pgikNone;
  TPostgreSQLGeneratedKind GeneratedKind = TPostgreSQLGeneratedKind::pggkNone;

  /// Known identity and generated kinds, a type oid and a non-blank formatted type.
  bool IsSupported() const;
  /// "name"; throws EPostgreSQLIdentifier for an empty name.
  std::string SQLName() const;
  /// "type schema"."type name".
  std::string QualifiedTypeSQLName() const;
};

namespace PostgreSQL::TableCatalog {

/// One row of nine Booleans telling which catalog columns the server has.
std::string CapabilityQuery();
/// The capability set of a probe row: pgcSchemas plus every capability whose column is true.
TPostgreSQLCapabilities CapabilitiesFromProbeRow(const TPostgreSQLResultRow& Row);
/// Runs the probe; throws EPostgreSQLCatalogRow when it yields no row.
TPostgreSQLCapabilities ProbeCapabilities(TPostgreSQLCatalogReader& Reader);

/// One row: server_version_num, server_version, database_name, search_path.
std::string ServerIdentityQuery();
/// Runs the identity query; throws EPostgreSQLCatalogRow when it yields no row.
TPostgreSQLServerIdentity ReadServerIdentity(TPostgreSQLCatalogReader& Reader);

std::string SchemaCatalogQuery();
TPostgreSQLSchemaRow SchemaRowFromResult(const TPostgreSQLResultRow& Row);
TPostgreSQLSchema SchemaFromRow(TPostgreSQLSchemaRow Row);

std::string ColumnCatalogQuery(TPostgreSQLCapabilitySet Capabilities);
TPostgreSQLColumnRow ColumnRowFromResult(const TPostgreSQLResultRow& Row);
TPostgreSQLColumn ColumnFromRow(TPostgreSQLColumnRow Row);
/// '\0' none, a always, d by default, anything else unknown.
TPostgreSQLIdentityKind IdentityKindFromCode(char Code);
/// '\0' none, s stored, v virtual, anything else unknown.
TPostgreSQLGeneratedKind GeneratedKindFromCode(char Code);

} // namespace PostgreSQL::TableCatalog

} // namespace orv
