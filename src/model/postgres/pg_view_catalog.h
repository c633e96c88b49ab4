#pragma once
// The PostgreSQL catalog of views and materialized views, and of the relations they read.

#include "model/postgres/pg_catalog_reader.h"
#include "model/postgres/pg_relation_catalog.h"

#include <cstdint>
#include <string>

namespace orv {

struct TPostgreSQLViewRow {
  uint64_t RelationOid = 0;
  std::string SchemaName;
  std::string Name;
  std::string OwnerName;
  char KindCode = '\0';
  std::string Definition;
  bool IsPopulated = false;
  std::string Options;
};

/// The row as read, with its codes decoded.
struct TPostgreSQLView : TPostgreSQLViewRow {
  TPostgreSQLRelationKind Kind = TPostgreSQLRelationKind::pgrkUnknown;

  bool IsMaterialized() const { return Kind == TPostgreSQLRelationKind::pgrkMaterializedView; }
  /// A view or materialized view with a non-blank definition.
  bool IsSupported() const;
};

/// A view (or materialized view) and one relation its rewrite rule reads.
struct TPostgreSQLViewDependencyRow {
  uint64_t ReferencingRelationOid = 0;
  uint64_t ReferencedRelationOid = 0;
};

namespace PostgreSQL::ViewCatalog {

std::string ViewCatalogQuery();
std::string ViewDependencyQuery();
TPostgreSQLViewRow ViewRowFromResult(const TPostgreSQLResultRow& Row);
TPostgreSQLViewDependencyRow ViewDependencyRowFromResult(const TPostgreSQLResultRow& Row);
TPostgreSQLView ViewFromRow(TPostgreSQLViewRow Row);

} // namespace PostgreSQL::ViewCatalog

} // namespace orv
