/*
 * Works out which objects of a loaded schema depend on which others and hands the resulting rows
 * to the schema. Load drives the steps in a fixed order: name lists are filled, the definition
 * passes run, the references are sorted and mapped through those lists, and the rows are then
 * merged and stripped of duplicates. Rows linking objects to their owning schema go to a separate
 * list during name loading. The steps share one error message: an exception caught within a step
 * records its text there and lets the run go on, whereas a pass that returns false ends it.
 */
#include "compare/complex_depend_analysis.h"

#include "compare/def_depend_extract.h"
#include "core/base_list.h"
#include "core/string_list.h"
#include "core/text_compare.h"
#include "core/text_encoding.h"
#include "model/base_schema.h"
#include "model/oracle/oracle_schema.h"
#include "model/schema.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_schema_versions.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_set>

namespace orv {

// ---- name lists ------------------------------------------------------------------------------

void TDependNameList::Add(std::string Name, TBaseObject* Object) {
  FEntries.push_back(TEntry{std::move(Name), Object});
  // A new entry can break the order, so Find scans linearly until Sort runs again.
  FSorted = false;
}

void TDependNameList::Clear() {
  FEntries.clear();
  FSorted = false;
}

void TDependNameList::Sort() {
  // Stable, so of several equal names the one added first stays first, and Find returns it whether
  // or not the list is sorted.
  std::stable_sort(FEntries.begin(), FEntries.end(), [](const TEntry& A, const TEntry& B) {
    return CompareText(A.Name, B.Name) < 0;
  });
  FSorted = true;
}

TBaseObject* TDependNameList::Find(std::string_view Name) const {
  if (!FSorted) {
    for (const TEntry& entry : FEntries)
      if (SameText(entry.Name, Name))
        return entry.Object;
    return nullptr;
  }
  const auto found = std::lower_bound(
      FEntries.begin(), FEntries.end(), Name,
      [](const TEntry& A, std::string_view B) { return CompareText(A.Name, B) < 0; });
  // lower_bound gives the first name not below the wanted one: with Alpha and Gamma, a search for
  // beta stops at Gamma, which the SameText test turns into a miss.
  if (found == FEntries.end() || !SameText(found->Name, Name))
    return nullptr;
  return found->Object;
}

// ---- the analysis ----------------------------------------------------------------------------

TLoadType AnalysisLanguage(const TSchema& Schema) {
  const std::string name = LowerCaseAscii(Schema.ClassName());
  if (name.find("mysql") != std::string::npos)
    return TLoadType::ltMySQL;
  if (name.find("oracle") != std::string::npos)
    return TLoadType::ltOracle;
  return TLoadType::ltSQLServer;
}

TComplexDependAnalysis::TComplexDependAnalysis(TLoadType Value) : FCvtTo(Value), FCvtFrom(Value) {}

TComplexDependAnalysis::~TComplexDependAnalysis() = default;

std::unique_ptr<TDependencyExtract3> TComplexDependAnalysis::GenerateDA() const {
  return std::make_unique<TDependencyExtract3>(FCvtTo);
}

void TComplexDependAnalysis::AddAlert(const std::string& AMsg, const std::string& ObjName) {
  if (!FSchema)
    return;
  FSchema->SchemaAlerts().AddAlert(TErrorState::esFatal, "Analysis", AMsg,
                                   static_cast<int32_t>(TObjectType::otUnknown), ObjName,
                                   /*Drop=*/false);
}

std::uint32_t TComplexDependAnalysis::SchemaItemHash(std::string_view Text) {
  std::uint32_t hash = 2166136261u;
  for (const char byte : Utf8ToUtf16Bytes(Text)) {
    // The cast keeps a byte of 0x80 or above from being sign-extended into the upper bits. The
    // multiplication wraps modulo 2^32, as unsigned 32-bit arithmetic does.
    hash ^= static_cast<unsigned char>(byte);
    hash *= 16777619u;
  }
  return hash;
}

void TComplexDependAnalysis::RegisterSchemaItem(const std::string& Name) {
  // Empty names are dropped too, since all_of is true for an empty range.
  if (std::all_of(Name.begin(), Name.end(),
                  [](char c) { return static_cast<unsigned char>(c) <= ' '; }))
    return;
  const std::uint32_t hash = SchemaItemHash(Name);
  // The hash only narrows the search: two names with one hash are both kept.
  std::vector<std::size_t>& same_hash = FSchemaHashIndex[hash];
  // The comparison is exact, so Orders and ORDERS are two items.
  for (const std::size_t index : same_hash)
    if (FSchemaItemList[index] == Name)
      return;
  // The size before the append is the index the new name gets, so this push must stay ahead of the
  // next one. FSchemaHash runs parallel to FSchemaItemList.
  same_hash.push_back(FSchemaItemList.size());
  FSchemaItemList.push_back(Name);
  FSchemaHash.push_back(hash);
}

// Oracle names are upper-cased for the search lists, while RegisterSchemaItem gets the display
// name unchanged.
std::string TComplexDependAnalysis::NameForList(const TBaseObject& Object) const {
  return FCvtTo == TLoadType::ltOracle ? AnsiUpperCase(Object.DisplayName())
                                       : Object.DisplayName();
}

// Appends to whatever the list already holds; a caller that wants only these objects clears the
// list first. Register also puts the display names on the schema item list.
void TComplexDependAnalysis::LoadNameList(TDependNameList& List, const TBaseList* Objects,
                                          bool Register) {
  if (!Objects)
    return;
  try {
    for (TObject* item : *Objects) {
      auto* object = dynamic_cast<TBaseObject*>(item);
      if (!object)
        continue;
      List.Add(NameForList(*object), object);
      if (Register)
        RegisterSchemaItem(object->DisplayName());
    }
  } catch (const std::exception& e) {
    FErrMsg = fmt::format("CA Load Into SL: {}", e.what());
  }
  // Runs after a failure as well, so the entries gathered until then can be found.
  List.Sort();
}

// Adds rows for objects whose owner is in FSchemaList, with the object as the referencing side.
// FSchemaList has to be filled first; while it is empty, as for a MySQL schema, nothing is added.
void TComplexDependAnalysis::AddSchemaDependencies(const TBaseList* Objects) {
  if (!Objects || Objects->Empty() || FSchemaList.Entries().empty())
    return;
  for (TObject* item : *Objects) {
    try {
      auto* object = dynamic_cast<TBaseObject*>(item);
      if (!object)
        continue;
      TBaseObject* schema_object = FSchemaList.Find(object->GetOwner());
      if (!schema_object)
        continue;
      // On SQL Server a row needs two ids that differ and are both not -1: 5 and 9 give a row, 5
      // and 5 or -1 and 9 do not. Oracle takes the row regardless of ids.
      const bool ids_apart = object->ID() != -1 && schema_object->ID() != -1 &&
                             object->ID() != schema_object->ID();
      if (FCvtTo == TLoadType::ltSQLServer && !ids_apart)
        continue;
      auto row = std::make_unique<TDependency>();
      row->ReferencingID = GetDependID(object->ID(), object->DisplayName());
      row->ReferencingName = object->DisplayName();
      row->ReferencingObject = object;
      row->ReferencedID = GetDependID(schema_object->ID(), schema_object->DisplayName());
      row->ReferencedName = schema_object->DisplayName();
      row->ReferencedObject = schema_object;
      row->DependType = TDepType::dtSchema;
      SchemaDList->Add(std::move(row));
    } catch (const std::exception& e) {
      FErrMsg = fmt::format("CA Save Dep 1: {}", e.what());
    }
  }
}

// Returns true even when a block failed; the failure is left in FErrMsg. The casts are null for
// schemas of another kind, and the lists particular to a kind are loaded only where its cast
// succeeded.
bool TComplexDependAnalysis::LoadNameLists() {
  Trace(TDependAnalysisTrace::trNameLists);
  auto* base = dynamic_cast<TBaseSchema*>(FSchema);
  auto* sql = dynamic_cast<TSQLSvrSchema*>(FSchema);
  auto* sql_base = dynamic_cast<TSQLSvrBaseSchema*>(FSchema);
  auto* oracle = dynamic_cast<TOracleSchema*>(FSchema);
  try {
    if (sql) {
      LoadNameList(FTableList, &sql->Assemblies(), true);
      LoadNameList(FDataList, &sql->ColMasterKeys(), true);
      LoadNameList(FDataList, &sql->ColEncKeys(), true);
    }
    // Must come before the AddSchemaDependencies calls below, which look owners up in this list.
    // dbo is left out, so objects owned by dbo get no schema row.
    if (sql || oracle) {
      LoadNameList(FSchemaList, sql ? &sql->Schemas() : &oracle->Schemas(), false);
      TDependNameList kept;
      for (const TDependNameList::TEntry& entry : FSchemaList.Entries())
        if (!SameText(entry.Name, "dbo"))
          kept.Add(entry.Name, entry.Object);
      kept.Sort();
      FSchemaList = std::move(kept);
    }
    LoadNameList(FTableList, &FSchema->Tables(), true);
    AddSchemaDependencies(&FSchema->Tables());
    if (base) {
      LoadNameList(FTableList, base->GetViews(), true);
      AddSchemaDependencies(base->GetViews());
    }
    if (sql_base) {
      LoadNameList(FDataList, &sql_base->UDTs(), true);
      AddSchemaDependencies(&sql_base->UDTs());
      LoadNameList(FTableList, &sql_base->Catalogs(), true);
      LoadNameList(FTableList, &sql_base->Defaults(), true);
      LoadNameList(FTableList, &sql_base->Rules(), true);
    }
    if (oracle) {
      LoadNameList(FTableList, &oracle->UDTs(), true);
      AddSchemaDependencies(&oracle->UDTs());
      LoadNameList(FFunctionList, &oracle->Packages(), true);
      LoadNameList(FFunctionList, &oracle->PackageBodies(), true);
      LoadNameList(FTableList, &oracle->MaterializedViews(), true);
    }
    if (base) {
      LoadNameList(FFunctionList, &base->Functions(), true);
      AddSchemaDependencies(&base->Functions());
      LoadNameList(FFunctionList, &base->Procedures(), true);
      LoadNameList(FDataList, &base->Procedures(), false);
      AddSchemaDependencies(&base->Procedures());
    }
  } catch (const std::exception& e) {
    FErrMsg = fmt::format("DA Load Into List: {}", e.what());
  }
  // An exception above skips the rest of that block only; a SQL Server schema still gets the lists
  // below.
  if (!sql)
    return true;
  Trace(TDependAnalysisTrace::trNameLists2005);
  try {
    LoadNameList(FTableList, &sql->PartitionSchemes(), false);
    LoadNameList(FTableList, &sql->PartitionFunctions(), false);
    LoadNameList(FTableList, &sql->XMLSchemaCollections(), false);
    AddSchemaDependencies(&sql->XMLSchemaCollections());
    LoadNameList(FTableList, &sql->Sequences(), false);
    AddSchemaDependencies(&sql->Sequences());
    AddSchemaDependencies(&sql->Synonyms());
    for (TBaseList* list : {&sql->MessageTypes(), &sql->Contracts(), &sql->Queues(),
                            &sql->Services(), &sql->RemoteServiceBindings(),
                            &sql->BrokerPriorities(), &sql->Routes()}) {
      LoadNameList(FDataList, list, true);
      AddSchemaDependencies(list);
    }
    LoadNameList(FDataList, &sql->Stoplists(), false);
    AddSchemaDependencies(&sql->Stoplists());
    if (FSchema->Is<TSQL2016Schema>() || FSchema->Is<TSQLAzure12Schema>()) {
      LoadNameList(FFunctionList, &sql->SecurityPolicy(), true);
      AddSchemaDependencies(&sql->SecurityPolicy());
    }
  } catch (const std::exception& e) {
    FErrMsg = fmt::format("DA Load Into 2005+ List: {}", e.what());
  }
  return true;
}

bool TComplexDependAnalysis::RunPass(const char* Label, bool Result) {
  if (Result)
    return true;
  Trace(TDependAnalysisTrace::trStopped);
  // A message that is already set is kept; the label serves only when there is none.
  if (FErrMsg.empty())
    FErrMsg = fmt::format("Dependency analysis stopped while {}", Label);
  return false;
}

void TComplexDependAnalysis::MergeSchemaDeplist() {
  Trace(TDependAnalysisTrace::trMergeCatalogRows);
  TBaseList& catalog = FSchema->DependencyList();
  // Rows are gathered first because extracting them changes the catalog list, which must not
  // happen while it is being iterated.
  std::vector<TDependency*> rows;
  for (TObject* item : catalog)
    if (auto* row = dynamic_cast<TDependency*>(item))
      rows.push_back(row);
  auto key = [](const TDependency& Row) {
    // The line break keeps the two names apart: without it, ab with c and a with bc would give one
    // key. Lower case makes the match case-insensitive.
    return AnsiLowerCase(Row.ReferencedName) + '\n' + AnsiLowerCase(Row.ReferencingName);
  };
  std::unordered_set<std::string> parsed;
  for (TObject* item : *DependList)
    parsed.insert(key(*static_cast<TDependency*>(item)));
  for (TDependency* row : rows) {
    const bool parsed_too = parsed.count(key(*row)) > 0;
    // Ownership leaves the catalog either way; a row the analysis already has is freed when owned
    // goes out of scope.
    std::unique_ptr<TObject> owned = catalog.ExtractOwned(row);
    if (!parsed_too)
      DependList->Add(std::move(owned));
  }
  catalog.Clear();
}

// Compares a row only with the last kept one, so equal pairs are merged only where they are
// neighbours. Oracle goes by the two names, exactly as spelled, the others by the two ids.
void TComplexDependAnalysis::RemoveDuplicates() {
  Trace(TDependAnalysisTrace::trRemoveDuplicates);
  try {
    const bool by_name = FCvtTo == TLoadType::ltOracle;
    std::string previous_referenced, previous_referencing;
    std::int32_t previous_referenced_id = -1, previous_referencing_id = -1;
    for (int index = 0; index < DependList->Count();) {
      auto* row = static_cast<TDependency*>(DependList->Get(index));
      const bool same = by_name ? row->ReferencedName == previous_referenced &&
                                      row->ReferencingName == previous_referencing
                                : row->ReferencedID == previous_referenced_id &&
                                      row->ReferencingID == previous_referencing_id;
      if (same) {
        // A model row (a trigger's table, a key's table) says more than the plain reference
        // its text also makes: the kept row takes its kind.
        auto* kept = static_cast<TDependency*>(DependList->Get(index - 1));
        if (kept->DependType == TDepType::dtStd)
          kept->DependType = row->DependType;
        // index stays put because the following row moves into this place; the previous_ values
        // still describe the kept row.
        DependList->Delete(index);
        continue;
      }
      previous_referenced = row->ReferencedName;
      previous_referencing = row->ReferencingName;
      previous_referenced_id = row->ReferencedID;
      previous_referencing_id = row->ReferencingID;
      ++index;
    }
  } catch (const std::exception& e) {
    FErrMsg = fmt::format("CA Remove Duplicates: {}", e.what());
  }
}

// False means that a pass stopped or an exception reached the outer handler; true can still come
// with a warning alert about rows left out. When a pass stops, the schema's dependency lists have
// not been replaced. Load does not empty the name lists itself, and AnalyseLoadedSchema makes a
// new analysis for each schema.
bool TComplexDependAnalysis::Load(TSchema& ASchema, TOptions* LoadOptions, TMapList* /*MapList*/) {
  Trace(TDependAnalysisTrace::trLoad);
  try {
    FSchema = &ASchema;
    FLoadOptions = LoadOptions;
    // Both lists must exist before LoadNameLists, which already adds rows to SchemaDList.
    DependList = std::make_unique<TBaseList>("Complex DependList", TDependency::StaticClass());
    SchemaDList = std::make_unique<TBaseList>("Schema DependList", TDependency::StaticClass());
    FSchemaItemList.clear();
    FSchemaHash.clear();
    FSchemaHashIndex.clear();

    LoadNameLists();

    // Stays true when the passes throw, so an exception lets the analysis go on with what was
    // collected and only a returned false ends it.
    bool go_on = true;
    Trace(TDependAnalysisTrace::trDefinitions);
    try {
      go_on = RunDefinitionPasses();
    } catch (const std::exception& e) {
      FErrMsg = fmt::format("DA Process Standard Objects: {}", e.what());
    }
    if (!go_on)
      return false;

    Trace(TDependAnalysisTrace::trSortReferences);
    try {
      for (TReferenceList* list :
           {&FTableDependencies, &FFunctionDependencies, &FDataDependencies})
        std::stable_sort(list->begin(), list->end(), [](const TReference& A, const TReference& B) {
          return CompareText(A.Name, B.Name) < 0;
        });
    } catch (const std::exception& e) {
      FErrMsg = fmt::format("CA Sort DPR: {}", e.what());
    }

    auto* base = dynamic_cast<TBaseSchema*>(FSchema);
    const TBaseList* udts = base ? &base->UDTs() : nullptr;
    // Each mapping pass records its id before it runs, so a trace that ends on one names the
    // pass that never came back.
    const auto map = [&](TDependAnalysisTrace Id, const char* Label, TReferenceList* References,
                         TDependNameList* Names, const TBaseList* Tables, const TBaseList* UDTs,
                         const TBaseList* Extra) {
      Trace(Id);
      return RunPass(Label, MapDependencies(References, Names, Tables, UDTs, Extra));
    };
    Trace(TDependAnalysisTrace::trMapping);
    try {
      if (!map(TDependAnalysisTrace::trMapTables, "mapping table dependencies",
               &FTableDependencies, &FTableList, &FSchema->Tables(), udts, nullptr) ||
          !map(TDependAnalysisTrace::trMapFunctions, "mapping function dependencies",
               &FFunctionDependencies, &FFunctionList, nullptr, nullptr, nullptr) ||
          !map(TDependAnalysisTrace::trMapDataTypes, "mapping data-type dependencies",
               &FDataDependencies, &FDataList, nullptr, udts, nullptr))
        return false;
    } catch (const std::exception& e) {
      FErrMsg = fmt::format("DA Process Standard Depends: {}", e.what());
    }

    if (auto* sql = dynamic_cast<TSQLSvrSchema*>(FSchema)) {
      Trace(TDependAnalysisTrace::trSQLServerMapping);
      try {
        // From here FDataList is refilled for each pass with just the objects it maps against:
        // partition functions, then UDTs, then schemas. This has to follow the data-type mapping
        // above, which works on the list as LoadNameLists filled it.
        FDataList.Clear();
        LoadNameList(FDataList, &sql->PartitionFunctions(), false);
        if (!map(TDependAnalysisTrace::trMapPartitionSchemes,
                 "mapping partition-scheme dependencies", nullptr, &FDataList, nullptr, nullptr,
                 &sql->PartitionSchemes()))
          return false;
        FDataList.Clear();
        LoadNameList(FDataList, &sql->UDTs(), false);
        if (!map(TDependAnalysisTrace::trMapSequences, "mapping sequence dependencies", nullptr,
                 &FDataList, nullptr, nullptr, &sql->Sequences()))
          return false;
        FDataList.Clear();
        // Read from the schema again rather than from FSchemaList, which lacks dbo.
        LoadNameList(FDataList, &sql->Schemas(), false);
        if (!map(TDependAnalysisTrace::trMapRoles, "mapping role dependencies", nullptr,
                 &FDataList, nullptr, nullptr, &sql->Roles()))
          return false;
        Trace(TDependAnalysisTrace::trRoleRows);
        AddRoleDependencies();
      } catch (const std::exception& e) {
        FErrMsg = fmt::format("DA Load Into List B: {}", e.what());
      }
    }

    if (FSchema->Is<TOracleSchema>())
      MergeSchemaDeplist();
    // Comes after the merge, so catalog rows brought in for Oracle are checked as well.
    RemoveDuplicates();

    Trace(TDependAnalysisTrace::trHandOver);
    // Ownership passes to the schema here, so neither member list may be used afterwards.
    FSchema->ReplaceComplexDependencyList(std::move(DependList));
    FSchema->SetSchemaDependList(std::move(SchemaDList));
    TStringList& items = FSchema->SchemaItemsList();
    items.Clear();
    for (const std::string& name : FSchemaItemList)
      items.Add(name);
    // A step that failed softly leaves its rows out; the user learns which and why.
    if (!FErrMsg.empty())
      FSchema->SchemaAlerts().AddAlert(
          TErrorState::esWarning, "Analysis",
          fmt::format("Some dependencies could not be analysed: {}. Scripts may not order "
                      "dependent objects correctly.",
                      FErrMsg),
          static_cast<int32_t>(TObjectType::otUnknown), "", /*Drop=*/false);
    return true;
  } catch (const std::exception& e) {
    Trace(TDependAnalysisTrace::trSetupFailed);
    // Catches what no inner block did, such as a failure while merging or handing over.
    FErrMsg = fmt::format("CA Setup: {}", e.what());
    return false;
  }
}

} // namespace orv
