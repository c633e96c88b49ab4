/*
 * Decides whether values of one column type can be copied into another during a table rebuild.
 * HasCopyCast starts CastReaches, which tries the cheap answers first (same type, string target),
 * then replaces domains by their base types and arrays by their elements, calling itself until two
 * plain built-in types remain. Those two are looked up in a fixed set of directed pairs. The
 * models are only read, one for each side, and serve to resolve domains.
 */
#include "script/postgres/pg_rebuild_casts.h"

#include "model/postgres/pg_model_type.h"
#include "model/postgres/pg_schema_model.h"

#include <set>
#include <string_view>
#include <utility>

namespace orv::PostgreSQL::TableRebuild {

namespace {

constexpr std::string_view kCastCatalog = "pg_catalog";

// The implicit and assignment casts between built-in types that INSERT ... SELECT applies on
// its own (the server's pg_cast rows of context 'i' and 'a'), source type first. Casts to the
// string types are not listed: every type reaches them by its output function.
const std::set<std::pair<std::string_view, std::string_view>>& BuiltInCasts() {
  // Direction matters: {"int4", "money"} is listed and {"money", "int4"} is not, so an int4 column
  // may become money but not the reverse. The views point at string literals, so the set can
  // outlive any call.
  static const std::set<std::pair<std::string_view, std::string_view>> casts = {
      {"int2", "int4"},       {"int2", "int8"},         {"int2", "float4"},     {"int2", "float8"},
      {"int2", "numeric"},    {"int2", "oid"},          {"int4", "int2"},       {"int4", "int8"},
      {"int4", "float4"},     {"int4", "float8"},       {"int4", "numeric"},    {"int4", "money"},
      {"int4", "oid"},        {"int8", "int2"},         {"int8", "int4"},       {"int8", "float4"},
      {"int8", "float8"},     {"int8", "numeric"},      {"int8", "money"},      {"int8", "oid"},
      {"float4", "int2"},     {"float4", "int4"},       {"float4", "int8"},     {"float4", "float8"},
      {"float4", "numeric"},  {"float8", "int2"},       {"float8", "int4"},     {"float8", "int8"},
      {"float8", "float4"},   {"float8", "numeric"},    {"numeric", "int2"},    {"numeric", "int4"},
      {"numeric", "int8"},    {"numeric", "float4"},    {"numeric", "float8"},  {"numeric", "money"},
      {"money", "numeric"},   {"oid", "int4"},          {"oid", "int8"},        {"date", "timestamp"},
      {"date", "timestamptz"}, {"time", "interval"},    {"time", "timetz"},     {"timestamp", "date"},
      {"timestamp", "time"},  {"timestamp", "timestamptz"}, {"timestamptz", "date"},
      {"timestamptz", "time"}, {"timestamptz", "timestamp"}, {"timestamptz", "timetz"},
      {"interval", "time"},   {"timetz", "time"},       {"bit", "varbit"},      {"varbit", "bit"},
      {"cidr", "inet"},       {"inet", "cidr"},         {"json", "jsonb"},      {"jsonb", "json"},
      {"text", "regclass"},   {"varchar", "regclass"},  {"bpchar", "varchar"},  {"varchar", "bpchar"},
      {"lseg", "point"},      {"path", "polygon"},      {"box", "point"},       {"box", "lseg"},
      {"box", "polygon"},     {"box", "circle"},        {"polygon", "point"},   {"polygon", "path"},
      {"polygon", "box"},     {"polygon", "circle"},    {"circle", "point"},    {"circle", "box"},
      {"circle", "polygon"},
  };
  return casts;
}

bool CastIsString(const TRebuildTypeName& Type) {
  return Type.Schema == kCastCatalog &&
         (Type.Name == "text" || Type.Name == "varchar" || Type.Name == "bpchar" || Type.Name == "name");
}

// The array test rests on the catalog's leading underscore, as in "_int4". A lone "_" is no array,
// which keeps the substr(1) in CastReaches from yielding an empty element name.
bool CastIsArray(const TRebuildTypeName& Type) { return Type.Name.size() > 1 && Type.Name[0] == '_'; }

// The type names format_type gives a domain's base type, as the catalog names the type.
TRebuildTypeName CastTypeFromFormatted(std::string Text) {
  bool array = false;
  // The brackets come off before the modifier: "character varying(20)[]" becomes "character
  // varying(20)", then "character varying", then "varchar", and finally "_varchar".
  if (Text.size() > 2 && Text.compare(Text.size() - 2, 2, "[]") == 0) {
    array = true;
    Text.resize(Text.size() - 2);
  }
  if (const std::size_t open = Text.find('('); open != std::string::npos) {
    const std::size_t close = Text.find(')', open);
    // Text after the closing parenthesis is kept because a modifier can stand in the middle:
    // "timestamp(3) without time zone" must become "timestamp without time zone" to match the
    // table below.
    Text = Text.substr(0, open) + (close == std::string::npos ? std::string() : Text.substr(close + 1));
  }
  while (!Text.empty() && Text.back() == ' ')
    Text.pop_back();
  static const std::pair<std::string_view, std::string_view> kNames[] = {
      {"smallint", "int2"},
      {"integer", "int4"},
      {"bigint", "int8"},
      {"real", "float4"},
      {"double precision", "float8"},
      {"boolean", "bool"},
      {"character varying", "varchar"},
      {"character", "bpchar"},
      {"timestamp without time zone", "timestamp"},
      {"timestamp with time zone", "timestamptz"},
      {"time without time zone", "time"},
      {"time with time zone", "timetz"},
      {"bit varying", "varbit"},
      {"\"char\"", "char"},
  };
  // A name missing from the table, such as "numeric" or "date", keeps its spelling, since the
  // catalog uses the same one.
  TRebuildTypeName type{std::string(kCastCatalog), Text};
  for (const auto& [formatted, name] : kNames)
    if (Text == formatted)
      type.Name = name;
  // A qualified name is a type of a schema: "public.d".
  if (const std::size_t dot = Text.find('.'); dot != std::string::npos && Text.find('"') == std::string::npos)
    type = {Text.substr(0, dot), Text.substr(dot + 1)};
  // The underscore is added last, after a schema has been split off, so "public.d[]" gives schema
  // "public" and name "_d".
  if (array)
    type.Name = "_" + type.Name;
  return type;
}

// The base type of a domain of Model; the type itself when it is none.
TRebuildTypeName CastBaseOf(const TRebuildTypeName& Type, const TPostgreSQLSchemaModel* Model) {
  if (!Model || Type.Schema == kCastCatalog)
    return Type;
  // Only one step is resolved: a domain over another domain returns that inner domain, and
  // CastReaches comes back here for the next step.
  for (const TObject* item : Model->UDTs())
    if (const auto* udt = dynamic_cast<const TPostgreSQLModelType*>(item);
        udt && udt->TypeKind == "domain" && udt->GetOwner() == Type.Schema && udt->GetName() == Type.Name)
      return CastTypeFromFormatted(udt->BaseType);
  return Type;
}

bool CastReaches(const TRebuildTypeName& From, const TRebuildTypeName& To, const TPostgreSQLSchemaModel* FromModel,
           const TPostgreSQLSchemaModel* ToModel, int Depth) {
  // Every domain step and array step adds one to Depth, so a long or circular chain of domains
  // ends in a refusal instead of endless recursion.
  if (Depth > 8)
    return false;
  if (From.Schema == To.Schema && From.Name == To.Name)
    return true;
  if (CastIsString(To))
    return true;
  // A domain's value is a value of its base type; a value reaches a domain through its base.
  const TRebuildTypeName from = CastBaseOf(From, FromModel);
  const TRebuildTypeName to = CastBaseOf(To, ToModel);
  // If either side changed, all tests start again with the base types. For int4 into a domain over
  // numeric(10,2), the second round compares int4 with numeric and finds the pair in the set.
  if (from.Schema != From.Schema || from.Name != From.Name || to.Schema != To.Schema || to.Name != To.Name)
    return CastReaches(from, to, FromModel, ToModel, Depth + 1);
  if (CastIsArray(from) && CastIsArray(to))
    return CastReaches({from.Schema, from.Name.substr(1)}, {to.Schema, to.Name.substr(1)}, FromModel, ToModel, Depth + 1);
  // The set holds bare names, so a user's type that happens to be called "int4" in another schema
  // has to be turned away before the lookup.
  if (from.Schema != kCastCatalog || to.Schema != kCastCatalog)
    return false;
  if (CastIsString(from) && (to.Name == "regclass" || to.Name == "char"))
    return true;
  return BuiltInCasts().count({from.Name, to.Name}) > 0;
}

} // namespace

bool HasCopyCast(const TRebuildTypeName& From, const TRebuildTypeName& To, const TPostgreSQLSchemaModel* FromModel,
                 const TPostgreSQLSchemaModel* ToModel) {
  return CastReaches(From, To, FromModel, ToModel, 0);
}

} // namespace orv::PostgreSQL::TableRebuild
