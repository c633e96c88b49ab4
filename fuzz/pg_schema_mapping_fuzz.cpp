// Fuzz target: the schema-name mapping of PostgreSQL text, in both quoting modes, with a fixed
// name map. A map whose only schema never occurs in the text must give the text back unchanged.

#include "compare/postgres/pg_schema_mapping.h"

#include "model/map_list.h"
#include "model/postgres/pg_identifier.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

using namespace orv;

static std::unique_ptr<TMapList> MakeMap(std::initializer_list<std::pair<const char*, const char*>> Entries) {
  auto map = std::make_unique<TMapList>();
  map->SetActive(true);
  for (const auto& [source, target] : Entries) {
    TMapItem* item = map->Add();
    item->ObjectType = TMapType::mtSchema;
    item->SetSourceName(source);
    item->SetTargetName(target);
  }
  return map;
}

// Folds ASCII letters only, so the bytes of a UTF-8 letter pass unchanged. Lower must already be
// in lower case: "ZzZq" in Text folds to "zzzq" and is found.
static bool HoldsNoCaseInsensitive(const std::string& Text, const std::string& Lower) {
  std::string folded = Text;
  std::transform(folded.begin(), folded.end(), folded.begin(),
                 [](char C) { return (C >= 'A' && C <= 'Z') ? static_cast<char>(C + 32) : C; });
  return folded.find(Lower) == std::string::npos;
}

// Each definition mapping has its own try, so a refusal by the first still lets the second run on
// the same text. MapQualifiedName stands outside both: an exception from it ends the run as a
// finding.
static void Map(const std::string& Text, const TMapList* Map) {
  try {
    PostgreSQL::SchemaMapping::MapDefinitionSchemas(Text, Map);
  } catch (const EPostgreSQLSchemaMapping&) {
  }
  try {
    PostgreSQL::SchemaMapping::MapDefinitionSchemasQuoted(Text, Map);
  } catch (const EPostgreSQLSchemaMapping&) {
  }
  PostgreSQL::SchemaMapping::MapQualifiedName(Text, Map);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  // Both maps are built once and shared by all inputs. The entries pair names differing only in
  // case with targets that hold a space, a double quote, a reserved word or a non-ASCII letter.
  static const auto map = MakeMap({{"public", "sales"}, {"Public", "Up per"}, {"q", "order"},
                                   {"a", "x\"y"}, {"é", "ß"}});
  static const auto neutral = MakeMap({{"zzzq", "other"}});
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  Map(text, map.get());
  // The text must lack the neutral map's schema in any letter case, otherwise a changed result
  // could be a proper mapping.
  if (!HoldsNoCaseInsensitive(text, "zzzq"))
    return 0;
  try {
    if (PostgreSQL::SchemaMapping::MapDefinitionSchemas(text, neutral.get()) != text)
      std::abort();
    if (PostgreSQL::SchemaMapping::MapDefinitionSchemasQuoted(text, neutral.get()) != text)
      std::abort();
  } catch (const EPostgreSQLSchemaMapping&) {
  }
  return 0;
}
