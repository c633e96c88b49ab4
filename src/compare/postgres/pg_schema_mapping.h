#pragma once
// Schema-name mapping of PostgreSQL names and SQL text through a project's name map: a schema
// of the source database may have another name in the target database. It sits beside the
// comparison, which maps property values through it before comparing them; the PostgreSQL
// script planners above use it too. It depends on the model alone.

#include <stdexcept>
#include <string>

namespace orv {

class TMapList;

/// PostgreSQL text that cannot be mapped safely; the message says where.
class EPostgreSQLSchemaMapping : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

namespace PostgreSQL::SchemaMapping {

/// A catalog name that is a schema name, or begins with one and a dot, with that schema
/// mapped (exact, case-sensitive); unchanged when nothing matches or AMap is nil or inactive.
std::string MapQualifiedName(const std::string& AName, const TMapList* AMap);

/// AText with every schema name in it mapped: names qualified by a dot and the name after the
/// keyword SCHEMA, outside comments and plain literals, inside routine bodies and object-name
/// casts. A mapped name is written bare when PostgreSQL reads it back unchanged, else quoted.
/// Throws EPostgreSQLSchemaMapping for an unterminated dollar quote and for an alias declared
/// with the name of a mapped schema (it could not be told from the schema); EPostgreSQLIdentifier
/// for a target name holding a zero byte.
std::string MapDefinitionSchemas(const std::string& AText, const TMapList* AMap);

/// As MapDefinitionSchemas, with every mapped name written quoted.
std::string MapDefinitionSchemasQuoted(const std::string& AText, const TMapList* AMap);

} // namespace PostgreSQL::SchemaMapping

} // namespace orv
