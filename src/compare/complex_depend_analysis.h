#pragma once
// TComplexDependAnalysis: finds the dependencies between the objects of one loaded schema that
// the catalog does not state, by reading every definition, and hands the schema its complex
// dependency list, its schema dependency list and its schema item list.

#include "core/base_object.h"
#include "core/core_types.h"
#include "core/trace_ids.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orv {

class TBaseList;
class TBaseObject;
class TBaseSchema;
class TDependencyExtract3;
class TMapList;
class TOptions;
class TSchema;
class TStringList;

/// Display names with the object each names, looked up by whole name without regard to case;
/// the first entry of a name wins.
class TDependNameList {
public:
  void Add(std::string Name, TBaseObject* Object);
  void Clear();
  /// Sorts for Find; entries of equal names keep their order.
  void Sort();
  /// The object of the first entry named Name; nullptr when there is none.
  TBaseObject* Find(std::string_view Name) const;
  struct TEntry {
    std::string Name;
    TBaseObject* Object = nullptr;
  };
  const std::vector<TEntry>& Entries() const { return FEntries; }

private:
  std::vector<TEntry> FEntries;
  bool FSorted = false;
};

/// The diagnostic ids the analysis records in its own trace array, one as each step of Load
/// starts, so a trace shows how far an analysis came: the stages, then each definition pass
/// and each mapping pass; trStopped when a pass stopped the analysis, trSetupFailed when an
/// error escaped every stage.
enum class TDependAnalysisTrace : std::int32_t {
  trLoad = 6501,
  trNameLists = 6502,
  trNameLists2005 = 6503,
  trDefinitions = 6504,
  trSortReferences = 6505,
  trMapping = 6506,
  trSQLServerMapping = 6507,
  trMergeCatalogRows = 6508,
  trRemoveDuplicates = 6509,
  trHandOver = 6510,
  trStopped = 6511,
  trSetupFailed = 6512,
  trAssemblies = 6521,
  trSecurityPolicies = 6522,
  trViews = 6523,
  trProcedures = 6524,
  trFunctions = 6525,
  trDDLTriggers = 6526,
  trUDTs = 6527,
  trOraclePackages = 6528,
  trOraclePackageBodies = 6529,
  trOracleMaterializedViews = 6530,
  trContracts = 6531,
  trQueues = 6532,
  trServices = 6533,
  trRoutes = 6534,
  trRemoteServiceBindings = 6535,
  trColumnMasterKeys = 6536,
  trColumnEncryptionKeys = 6537,
  trTables = 6538,
  trMapTables = 6541,
  trMapFunctions = 6542,
  trMapDataTypes = 6543,
  trMapPartitionSchemes = 6544,
  trMapSequences = 6545,
  trMapRoles = 6546,
  trRoleRows = 6547,
};

/// One analysis serves one Load.
class TComplexDependAnalysis {
public:
  explicit TComplexDependAnalysis(TLoadType Value);
  ~TComplexDependAnalysis();
  TComplexDependAnalysis(const TComplexDependAnalysis&) = delete;
  TComplexDependAnalysis& operator=(const TComplexDependAnalysis&) = delete;

  /// Runs the whole analysis on ASchema. True when every stage completed or failed softly (the
  /// schema then owns the three results); false when a pass stopped it (the schema keeps its
  /// previous lists and ErrMsg says why). MapList is not consulted.
  bool Load(TSchema& ASchema, TOptions* LoadOptions, TMapList* MapList);

  /// A fresh extractor for the dialect the names follow.
  std::unique_ptr<TDependencyExtract3> GenerateDA() const;

  const std::string& ErrMsg() const { return FErrMsg; }
  void SetErrMsg(std::string Value) { FErrMsg = std::move(Value); }
  TLoadType CvtFrom() const { return FCvtFrom; }
  void SetCvtFrom(TLoadType Value) { FCvtFrom = Value; }
  TLoadType CvtTo() const { return FCvtTo; }
  void SetCvtTo(TLoadType Value) { FCvtTo = Value; }
  /// The schema item list being built (each display name once, numbered by its index).
  const std::vector<std::string>& SchemaItemList() const { return FSchemaItemList; }

  /// Registers Name in the schema item list unless it is blank or there already.
  void RegisterSchemaItem(const std::string& Name);
  /// FNV-1a (32 bits) of the UTF-16LE form of Text.
  static std::uint32_t SchemaItemHash(std::string_view Text);
  /// The id a row names an object by: for Oracle objects with no id, a hash of the name.
  std::int32_t GetDependID(std::int32_t ID, const std::string& Name) const;

  /// The step ids Load recorded, oldest first (bounded as every trace list is); nothing in the
  /// program reads them, they are for a look at a stopped or slow analysis.
  TAI THLog;

private:
  void Trace(TDependAnalysisTrace Id) { AddTraceTo(static_cast<std::int32_t>(Id), THLog); }

  /// A referenced name with the object whose definition uses it.
  struct TReference {
    std::string Name;
    TBaseObject* Object = nullptr;
  };
  using TReferenceList = std::vector<TReference>;

  void AddAlert(const std::string& AMsg, const std::string& ObjName);
  bool RunPass(const char* Label, bool Result);
  std::string NameForList(const TBaseObject& Object) const;
  std::string NameForOwner(const std::string& Owner) const;

  // Name lists and schema rows.
  void LoadNameList(TDependNameList& List, const TBaseList* Objects, bool Register);
  void AddSchemaDependencies(const TBaseList* Objects);
  bool LoadNameLists();

  // Definition passes.
  bool RunDefinitionPasses();
  void ParseText(TBaseObject& Object, const std::string& Text, const char* AlertFormat);
  bool ProcessDefinitionList(const TBaseList* Objects, const char* ParseAlert,
                             const char* TriggerAlert);
  bool ProcessViewList(const TBaseList* Views);
  bool ProcessTableList(const TBaseList* Tables);
  void ProcessViewTriggers(TBaseObject& View, const char* TriggerAlert);
  void CollectReferences(TBaseObject& Object, TDependencyExtract3& Extract);
  void AddReferenceNames(TBaseObject& Object, TReferenceList& List, const TStringList& Names);
  std::string TableProbeStatement(TBaseObject& Table) const;
  std::string ViewProbeStatement(TBaseObject& View);

  // Mapping.
  bool MapDependencies(TReferenceList* References, TDependNameList* Names,
                       const TBaseList* Tables, const TBaseList* UDTs, const TBaseList* Extra);
  bool MapExtra(TDependNameList& Names, const TBaseList& Extra);
  std::string QualifyName(const std::string& Name, const std::string& Owner) const;
  TBaseObject* FindOracleName(const std::string& Name, const std::string& Owner,
                              const TDependNameList& Names) const;
  TBaseObject* FindUDTByName(const std::string& Name, const TBaseList* UDTs) const;
  bool AddObjectDependency(TBaseObject& A, TBaseObject& B, TDepType Type);
  void AddNamedDependency(TBaseObject& A, std::int32_t ID, const std::string& Name,
                          TDepType Type);
  void AddRoleDependencies();
  void MergeSchemaDeplist();
  void RemoveDuplicates();

  TSchema* FSchema = nullptr;
  std::string FErrMsg;
  TDependNameList FTableList;
  TDependNameList FFunctionList;
  TDependNameList FDataList;
  TReferenceList FTableDependencies;
  TReferenceList FFunctionDependencies;
  TReferenceList FDataDependencies;
  TDependNameList FSchemaList;
  TLoadType FCvtTo;
  TLoadType FCvtFrom;
  TOptions* FLoadOptions = nullptr;
  std::vector<std::string> FSchemaItemList;
  std::vector<std::uint32_t> FSchemaHash;
  /// Hash -> the positions of the names with that hash.
  std::unordered_map<std::uint32_t, std::vector<std::size_t>> FSchemaHashIndex;
  std::unique_ptr<TBaseList> DependList;
  std::unique_ptr<TBaseList> SchemaDList;
  std::string FStepLabel;
};

/// The analysis language of a schema by its class name: "MySQL" gives ltMySQL, "Oracle"
/// ltOracle, anything else ltSQLServer.
TLoadType AnalysisLanguage(const TSchema& Schema);

} // namespace orv
