#include "mapping/mapping_services.h"

#include "core/map_services.h"
#include "core/string_list.h"
#include "mapping/data_map_list.h"
#include "mapping/map_parser.h"
#include "model/data_map.h"
#include "model/map_name.h"
#include "model/translator_services.h"

#include <mutex>

namespace orv {

static TMapParser* CreateParser() { return std::make_unique<TMapParser>().release(); }

static void DestroyParser(TMapParser* Parser) { std::unique_ptr<TMapParser> owned(Parser); }

static TDataMapList* CreateDataMap(TProcessStyle Style, TSchema* Owner) {
  auto map = std::make_unique<TDataMapList>(Style);
  map->SetOwnerSchema(Owner);
  return map.release();
}

static void DestroyDataMap(TDataMapList* Map) { std::unique_ptr<TDataMapList> owned(Map); }

static TSchema* OwnerSchemaOf(const TDataMapList* Map) { return Map->OwnerSchema(); }

static void TakeNames(TDataMapList* Map, const TMapName* Names, const std::string& SchemaName) {
  Map->SetMapNames(Names);
  if (!SchemaName.empty() && Map->SchemaList().IndexOf(SchemaName) < 0)
    Map->SchemaList().Add(SchemaName);
}

static void MapFromResourceSeam(TDataMapList* Map, const std::string& ListName,
                                TDataMapType ForMapType) {
  Map->MapfromResource(ListName, ForMapType);
}

static std::optional<TDataItemMap> MapSrcSeam(const TDataMapList* Map,
                                              const std::string& SrcValue) {
  return Map->MapSrc(SrcValue);
}

void InstallMappingServices() {
  static std::once_flag once;
  std::call_once(once, [] {
    SetMapParserServices({&CreateParser, &DestroyParser});
    SetDataMapServices({&CreateDataMap, &DestroyDataMap, &OwnerSchemaOf, &TakeNames});
    // Definitions, expressions and header features keep passing through unchanged until their
    // translators are built; only the data-type lookups are filled here.
    TTranslatorServices services = TranslatorServices();
    services.MapfromResource = &MapFromResourceSeam;
    services.MapSrc = &MapSrcSeam;
    SetTranslatorServices(services);
  });
}

} // namespace orv
