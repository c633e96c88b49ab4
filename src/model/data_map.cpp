#include "model/data_map.h"

namespace orv {

static TDataMapServices& Services() {
  static TDataMapServices services;
  return services;
}

void SetDataMapServices(const TDataMapServices& Services_) { Services() = Services_; }

const TDataMapServices& DataMapServices() { return Services(); }

void TDataMapListDeleter::operator()(TDataMapList* Map) const {
  if (Map && Services().Destroy)
    Services().Destroy(Map);
}

TSchema* DataMapOwnerSchema(const TDataMapList* Map) {
  if (!Map || !Services().OwnerSchema)
    return nullptr;
  return Services().OwnerSchema(Map);
}

void HandNamesToDataMap(TDataMapList* Map, const TMapName* Names, const std::string& SchemaName) {
  if (Map && Services().TakeNames)
    Services().TakeNames(Map, Names, SchemaName);
}

std::vector<std::string> DataMapSchemaNames(const TDataMapList* Map) {
  if (!Map || !Services().SchemaNames)
    return {};
  return Services().SchemaNames(Map);
}

bool DataMapIsFilled(const TDataMapList* Map) {
  return Map && Services().IsFilled && Services().IsFilled(Map);
}

TDataMapListPtr NewDataMapList(TProcessStyle Style, TSchema* Owner) {
  if (!Services().Create)
    return nullptr;
  return TDataMapListPtr(Services().Create(Style, Owner));
}

} // namespace orv
