#pragma once
// The PostgreSQL catalog of installed extensions (plpgsql, which every database has, left out).

#include "model/postgres/pg_catalog_reader.h"

#include <cstdint>
#include <string>

namespace orv {

struct TPostgreSQLExtensionRow {
  uint64_t Oid = 0;
  std::string Name;
  std::string OwnerName;
  std::string SchemaName;
  std::string Version;
  bool Relocatable = false;
  std::string Description;
};

/// An extension holds its row as read.
using TPostgreSQLExtension = TPostgreSQLExtensionRow;

namespace PostgreSQL::ExtensionCatalog {

std::string ExtensionCatalogQuery();
TPostgreSQLExtensionRow ExtensionRowFromResult(const TPostgreSQLResultRow& Row);
TPostgreSQLExtension ExtensionFromRow(TPostgreSQLExtensionRow Row);

} // namespace PostgreSQL::ExtensionCatalog

} // namespace orv
