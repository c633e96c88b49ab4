#pragma once
// What the model uses of the SQL text layer's data-type maps: the map row that column size
// conversion reads, and how a schema's function map is made and freed.
//
// The map itself (TDataMapList) belongs to the SQL text library; the schema only owns one and
// hands it on. Until that library installs its services, schemas hold no map.

#include "core/core_types.h"
#include "core/map_services.h"

#include <memory>
#include <string>
#include <vector>

namespace orv {

class TMapName;
class TSchema;

/// One data-type map row. NewPrec and NewScale of -2 mean that the row fixes no value; a
/// NewMaxSz that is a number is a byte length.
struct TDataItemMap {
  std::string SrcName;
  std::string NewName;
  bool WantSize = false;
  bool HasMaxSz = false;
  int MaxValue = 0;
  std::string NewMaxSz;
  std::string NewMaxType;
  int NewPrec = -2;
  int NewScale = -2;
  std::string InternalSz;
  std::string InternalType;
};

/// How function maps are made for a dialect (owned by Owner) and freed; installed once at
/// start-up by the program, before worker threads run.
struct TDataMapServices {
  TDataMapList* (*Create)(TProcessStyle Style, TSchema* Owner) = nullptr;
  void (*Destroy)(TDataMapList*) = nullptr;
  /// The schema that owns Map; the conversion hooks put their warnings in its alert list.
  TSchema* (*OwnerSchema)(const TDataMapList* Map) = nullptr;
  /// Gives Map a copy of a load's name pairs (Names may be nil) and adds SchemaName to the
  /// schemas it translates for.
  void (*TakeNames)(TDataMapList* Map, const TMapName* Names, const std::string& SchemaName) =
      nullptr;
  /// The schema names Map translates for (its SchemaList), in order.
  std::vector<std::string> (*SchemaNames)(const TDataMapList* Map) = nullptr;
  /// Whether Map holds name pairs or schema names.
  bool (*IsFilled)(const TDataMapList* Map) = nullptr;
};

void SetDataMapServices(const TDataMapServices& Services);
const TDataMapServices& DataMapServices();

struct TDataMapListDeleter {
  void operator()(TDataMapList* Map) const;
};
using TDataMapListPtr = std::unique_ptr<TDataMapList, TDataMapListDeleter>;

/// The schema that owns Map; nullptr for a nil map or when no services are installed.
TSchema* DataMapOwnerSchema(const TDataMapList* Map);

/// Hands a load's name map and schema name to Map; nothing for a nil map or without services.
void HandNamesToDataMap(TDataMapList* Map, const TMapName* Names, const std::string& SchemaName);

/// The schema names Map translates for; none for a nil map or without services.
std::vector<std::string> DataMapSchemaNames(const TDataMapList* Map);

/// Whether Map holds name pairs or schema names (a map a load or a comparison has filled);
/// false for a nil map or without services.
bool DataMapIsFilled(const TDataMapList* Map);

/// A new map for Style owned by Owner, or nullptr when no services are installed.
TDataMapListPtr NewDataMapList(TProcessStyle Style, TSchema* Owner);

} // namespace orv
