/*
 * Connects the translator to the layers below it through tables of function pointers.
 * InstallMappingServices fills three service tables with the static functions here, which forward
 * to TMapParser and TDataMapList. Parsers and maps cross this border as raw pointers: a create
 * function gives up ownership, and the matching destroy function takes it back. The conversion
 * functions build a new parser for each call, so no parser state passes from one script to the
 * next.
 */
#include "mapping/mapping_services.h"

#include "core/map_services.h"
#include "core/string_list.h"
#include "core/text_compare.h"
#include "model/schema.h"
#include "mapping/data_map_list.h"
#include "mapping/map_parser.h"
#include "model/data_map.h"
#include "model/map_name.h"
#include "model/translator_services.h"

#include <mutex>

namespace orv {

static TMapParser* CreateParser() { return std::make_unique<TMapParser>().release(); }

// Takes ownership and deletes the parser on return; a null pointer does nothing.
static void DestroyParser(TMapParser* Parser) { std::unique_ptr<TMapParser> owned(Parser); }

// The map already knows its owner schema when it is handed out; CvtSrcToTgtDefSeam later asks for
// that schema to file its alerts.
static TDataMapList* CreateDataMap(TProcessStyle Style, TSchema* Owner) {
  auto map = std::make_unique<TDataMapList>(Style);
  map->SetOwnerSchema(Owner);
  return map.release();
}

static void DestroyDataMap(TDataMapList* Map) { std::unique_ptr<TDataMapList> owned(Map); }

static TSchema* OwnerSchemaOf(const TDataMapList* Map) { return Map->OwnerSchema(); }

static void TakeNames(TDataMapList* Map, const TMapName* Names, const std::string& SchemaName) {
  Map->SetMapNames(Names);
  // Adds the schema name only if it is not empty and not yet listed, so repeated calls with one
  // name do not pile up entries.
  if (!SchemaName.empty() && Map->SchemaList().IndexOf(SchemaName) < 0)
    Map->SchemaList().Add(SchemaName);
}

static std::vector<std::string> SchemaNamesOf(const TDataMapList* Map) {
  return Map->SchemaList().ToVector();
}

// Either map names or schema names are enough to count as filled.
static bool IsFilledMap(const TDataMapList* Map) {
  return Map->MapNames().Count() > 0 || !Map->SchemaList().Empty();
}

static void MapFromResourceSeam(TDataMapList* Map, const std::string& ListName,
                                TDataMapType ForMapType) {
  Map->MapfromResource(ListName, ForMapType);
}

static std::optional<TDataItemMap> MapSrcSeam(const TDataMapList* Map,
                                              const std::string& SrcValue) {
  return Map->MapSrc(SrcValue);
}

// The object a definition creates, for the remarks: the name after its object word.
static std::string DefinedObjectName(const std::string& Script, TProcessStyle From) {
  // Reads the script with a parser of its own, so the caller's parser keeps its position and
  // remarks.
  TMapParser parser;
  parser.LoadScript(Script, From);
  bool after_word = false;
  for (parser.NextElement(); !parser.AtEof(); parser.NextElement()) {
    const TExtractState state = parser.CurrentState();
    const bool word = state == TExtractState::exsSymbol || state == TExtractState::exsElement ||
                      state == TExtractState::exsFunction;
    // Elements in other states are passed over without clearing after_word, so they may stand
    // between the object word and the name.
    if (!word)
      continue;
    if (after_word)
      return parser.CurrentElement();
    const std::string& e = parser.CurrentElement();
    // In "create procedure p1", "create" leaves this false, "procedure" sets it, and p1 is
    // returned on the next turn.
    after_word = SameText(e, "view") || SameText(e, "procedure") || SameText(e, "proc") ||
                 SameText(e, "function") || SameText(e, "func") || SameText(e, "trigger");
  }
  return {};
}

static std::string CvtSrcToTgtDefSeam(const std::string& Script, TProcessStyle CvtFrom,
                                      TProcessStyle CvtTo, const TDataMapList* Maps) {
  TMapParser parser;
  // Maps may be null; the parser then gets null for both lists.
  const std::string result =
      parser.CvtSrcToTgtDef(Script, CvtFrom, CvtTo, Maps ? &Maps->MapNames() : nullptr,
                            Maps ? &Maps->SchemaList() : nullptr);
  TSchema* schema = DataMapOwnerSchema(Maps);
  // The script is read a second time for its name only when there are remarks and a schema to take
  // them. The alerts do not alter the returned text.
  if (!schema || parser.Remarks().empty())
    return result;
  const std::string name = DefinedObjectName(Script, CvtFrom);
  for (const std::string& remark : parser.Remarks())
    schema->SchemaAlerts().AddAlert(TErrorState::esWarning, "Translation of " + name, remark, 0,
                                    name, /*Drop=*/false);
  return result;
}

static std::string RemoveFuncProcFeaturesSeam(const std::string& Script, TObjStyle ObjStyle,
                                              TSQLServerVersion FromLevel,
                                              TSQLServerVersion ToLevel, bool WithEnc) {
  TMapParser parser;
  return parser.RemoveFuncProcFeatures(Script, ObjStyle, FromLevel, ToLevel, WithEnc);
}

static std::string CvtForDefaultSeam(const std::string& Script, TProcessStyle CvtFrom,
                                     TProcessStyle CvtTo) {
  TMapParser parser;
  return parser.CvtForDefault(Script, CvtFrom, CvtTo);
}

static std::string ProcessFromSSTOMySQLDefSeam(bool QuoteIdentifier, const std::string& Script) {
  TMapParser parser;
  return parser.ProcessFromSSTOMySQLDef(QuoteIdentifier, Script);
}

void InstallMappingServices() {
  static std::once_flag once;
  std::call_once(once, [] {
    SetMapParserServices({&CreateParser, &DestroyParser});
    SetDataMapServices(
        {&CreateDataMap, &DestroyDataMap, &OwnerSchemaOf, &TakeNames, &SchemaNamesOf, &IsFilledMap});
    // Starts from a copy of the current table and sets six entries, so entries installed elsewhere
    // survive when the table is put back.
    TTranslatorServices services = TranslatorServices();
    services.ProcessFromSSTOMySQLDef = &ProcessFromSSTOMySQLDefSeam;
    services.CvtSrcToTgtDef = &CvtSrcToTgtDefSeam;
    services.RemoveFuncProcFeatures = &RemoveFuncProcFeaturesSeam;
    services.MapfromResource = &MapFromResourceSeam;
    services.MapSrc = &MapSrcSeam;
    services.CvtForDefault = &CvtForDefaultSeam;
    SetTranslatorServices(services);
  });
}

} // namespace orv
