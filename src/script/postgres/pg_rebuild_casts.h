#pragma once
// Whether a table rebuild's copy can take a column's values from its old type to its new one:
// INSERT ... SELECT applies the server's implicit and assignment casts, and nothing else.

#include <string>

namespace orv {

class TPostgreSQLSchemaModel;

namespace PostgreSQL::TableRebuild {

/// A column type as the catalog names it: the type's schema and its name (typname, "_int4"
/// for an array of int4).
struct TRebuildTypeName {
  std::string Schema;
  std::string Name;
};

/// True when an implicit or assignment cast leads from From to To, as the server's own casts
/// of its built-in types do: the same type, any type to a string type, the built-in casts,
/// arrays by their elements, and a domain as its base type (looked up in Model, which may be
/// null). A type the rules do not know (an enum, a composite, an extension's type) converts to
/// itself and to strings only.
bool HasCopyCast(const TRebuildTypeName& From, const TRebuildTypeName& To, const TPostgreSQLSchemaModel* FromModel,
                 const TPostgreSQLSchemaModel* ToModel);

} // namespace PostgreSQL::TableRebuild

} // namespace orv
