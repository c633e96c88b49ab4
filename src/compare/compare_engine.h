#pragma once
// TCompareEngine: compares the two loaded schemas of a schema-compare project into the project's
// comparison results. Before the walk, the pair is settled once (RefuseUnconvertedPair): a
// source of another kind or level is replaced by its conversion, and the project's options
// record the pair (the target's Azure edition, both sides' original levels and, across
// dialects, kinds), because the option rules of this walk and the script writers after it read
// them there. The same pair writes the same values on every run, so a project compared twice
// gives the same results. Past that point the schemas, options and map list are read, never
// changed (beyond an Oracle target's MapPerms, set from the script options): what the walk
// needs to change (the map list it checks, the levels, substituted owners, column orders, the
// tables' rebuild flags) lives in run-local state here or is kept with the results.

#include "compare/compare_results.h"
#include "compare/order_item.h"

#include "core/rtti.h"

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace orv {

class TAlertList;
class TBaseCompareOptions;
class TBaseConnection;
class TBaseObject;
class TBaseTableOptions;
class TColumn;
class TConstraintObject;
class TDefConvert;
class TMapList;
class TOptions;
class TPermission;
class TSchema;
class TSchemaCompareProject;
class TStringList;

/// A log field in double quotes, its backslashes doubled, line breaks and tabs escaped, and
/// cut to 2000 characters with a truncation marker.
std::string EscapeLogValue(const std::string& S);

/// Which side of the comparison a value or an object comes from.
enum class TCompareSide { csSource, csTarget };

class TCompareEngine : public TPersistent {
  ORV_CLASS(TCompareEngine, TPersistent)
public:
  /// Binds the engine to Project and gives the project a new, empty result set. Throws
  /// std::runtime_error for a nil project or a project without options.
  explicit TCompareEngine(TSchemaCompareProject* Project);
  ~TCompareEngine() override;

  /// Runs the compare; true when it completed. On false, ErrorMsg holds the message of what
  /// ended the run (empty when a step stopped without one) and no result reads as complete.
  bool CompareSchemas();
  /// Clears the comparison results.
  void CancelCompare();
  /// Frees every result group; false when there are no results or clearing failed.
  bool ClearResults();

  bool ClosingDown() const { return FClosingDown.load(); }
  /// Asks a running compare to stop; may be called from any thread.
  void SetClosingDown(bool Value) { FClosingDown.store(Value); }
  const std::string& ErrorMsg() const { return FErrorMsg; }
  bool StopConvert() const { return FStopConvert; }
  void SetStopConvert(bool Value) { FStopConvert = Value; }
  TCompareResults* CompareResults() const { return FResults; }
  const TSchema* SourceSchema() const { return FSourceSchema; }
  const TSchema* TargetSchema() const { return FTargetSchema; }
  /// The map list of this run: a copy of the project's, from which the checks drop stale items.
  const TMapList* MapList() const { return FMapList.get(); }
  /// A PostgreSQL name (QualifiedName) or definition text with its schema names mapped through
  /// the run's map list. A text the mapping refuses comes back marked, so it can never compare
  /// equal to its partner: a failure is a difference, not an equality.
  std::string MapPostgreSQLSchemas(const std::string& Value, bool QualifiedName) const;
  /// A default or computed text with its owner names mapped through the source's function map.
  std::string ConvertDefinitionForMap(const std::string& Text) const;
  bool MappingActive() const { return FMappingActive; }
  /// The diagnostic log lines of the current run; nullptr before the first line.
  const TStringList* LogLines() const { return FLogFile.get(); }

  // Empty-owner substitution, set up by a schema conversion: ownerless objects of a side are
  // matched and compared as if they had that owner.
  std::string SourceEmptyOwner;
  std::string TargetEmptyOwner;
  bool SrcEmptyOwnerActive = false;
  bool TgtEmptyOwnerActive = false;

  // Run flags, copied from the compare options at the start of every run.
  bool IgnoreValueCase = false;
  bool IgnoreNameCase = false;
  bool IgnoreSqBracket = false;
  bool IgnoreSpaces = false;
  bool IgnoreTabs = false;
  bool IgnoreCRLF = false;
  bool IgnoreMatchName = false;
  bool IgnoreOwners = false;
  bool StripMapQuotes = false;

  int32_t DataTypeChangeWarns = 0;
  int32_t HasFixedName = 0;
  int32_t DefaultChangeWarns = 0;

  // ---- Steps of a run (public so that each can be driven on its own) ----------------------

  /// Compares one pair of same-named lists into a new group of Groups; false stops the run.
  bool CompareList(const TBaseList* SourceList, const TBaseList* TargetList,
                   TCompareResults& Groups);
  /// A group of one side's objects for a list the other side does not have.
  bool AddNotSupportedGroup(const TBaseList& List, TCompareSide Side);
  /// Pairs two lists of TBaseObject by sort name and owner; the first remaining partner in
  /// target order wins. Pairs come back sorted by name and owner.
  bool MatchObjects(const TBaseList& SourceList, const TBaseList& TargetList,
                    std::vector<TOrderItem>& Pairs);
  /// As MatchObjects for lists of database schemas, whose own names the map list maps.
  bool MatchSchemas(const TBaseList& SourceList, const TBaseList& TargetList,
                    std::vector<TOrderItem>& Pairs);
  bool OwnersMatch(std::string SourceOwner, std::string TargetOwner, bool Fold) const;
  bool SchemaNamesMatch(const std::string& SourceName, const std::string& TargetName) const;

  /// Decides the status of one result; false when the compare must stop.
  bool CompareItems(TCompareResult& Result, std::string FromSrcList);
  bool CompareSubList(const TBaseList* SourceList, const TBaseList* TargetList,
                      TCompareResult& ParentResult, bool& Changed);
  bool CompareColumns(const TBaseList& SourceCols, const TBaseList& TargetCols,
                      TCompareResult& Result, bool& ModifiedPos, bool& ModifiedName,
                      bool& MustRecreate, bool& HasColDiff);
  bool CompareKeyList(const TBaseList& SourceList, const TBaseList& TargetList,
                      TCompareResult& ParentResult, bool& Changed, const std::string& ListName);
  bool MatchIndexesConstraintsAndForeignKeys(const TBaseList& SourceList,
                                             const TBaseList& TargetList,
                                             std::vector<TOrderItem>& Pairs);

  /// The text a property value is compared as, after the ignore options and the dialect rules.
  std::string NormalizeCompareValue(const std::string& Value, const std::string& PropName,
                                    const std::string& ListName, const TObject* Obj,
                                    TCompareSide Side) const;

  // Comparison rules.
  bool IsTableRecreate(const std::string& ItemName, const std::string& ValueSource,
                       const std::string& ValueTarget) const;
  bool SameImplicitTimestampDefault(const TObject* Source, const TObject* Target,
                                    const std::string& PropName) const;
  bool MappedDefinitionsDiffer(std::string A, std::string B) const;
  std::string MapTargetName(const std::string& SrcName, const std::string& Default,
                            bool IgnoreCase) const;
  bool ConstraintColsDiffer(const TBaseList& A, const TBaseList& B, bool WithSortDir) const;
  /// Whether two keys pair in the column pass: their columns, with sort directions, and for
  /// foreign keys their referenced columns, without, do not differ.
  bool SameKeyColumns(const TConstraintObject& A, const TConstraintObject& B) const;

  // Name-map checks.
  bool CheckMapList();
  bool SchemaHasOwner(const std::string& Name, TCompareSide Side) const;
  /// The tablespace an object of Owner in Tablespace goes to in an Oracle target: the default
  /// tablespace of the target user its owner maps to; Tablespace when there is none.
  std::string MapTablespace(const std::string& Owner, const std::string& Tablespace) const;
  /// Works out the target tablespaces of every source table's storage, into the results.
  void MapTablespaces();
  int CountNonUniqueNames() const;

  // Diagnostic log.
  void WriteLogHeader();
  /// Appends one line (a property difference with a property record, else an object context);
  /// never throws.
  void SaveLogData(const TPropInfo* PropInfoS, const TPropInfo* PropInfoT,
                   const std::string& ListName, std::string Src, std::string Tgt,
                   const TObject* SourceItem, const TObject* TargetItem);
  bool LogResults() const { return FLogResults; }

  /// The owner an object is matched and compared under: its own, or the run's substituted one.
  std::string EffectiveOwner(const TBaseObject& Object, TCompareSide Side) const;
  /// The sort owner likewise.
  std::string EffectiveSortOwner(const TBaseObject& Object, TCompareSide Side) const;

  const TBaseCompareOptions* CompareOptions() const { return FCompareOptions; }
  const TBaseTableOptions* TableOptions() const { return FTableOptions; }
  const TOptions* Options() const { return FOptions; }
  /// The connection kind of the source side; ctSnapshot when it has no connection.
  int SourceConnectType() const;

private:
  bool RunSteps();
  bool WalkSchemaLists();
  /// Settles the pair before the walk: true (with the message) when it cannot be compared;
  /// otherwise converts the source when the pair calls for it and records the pair in the
  /// project's options, the only writes a run makes to the project.
  bool RefuseUnconvertedPair();
  /// Writes into each ownerless object the owner the matching compared it under.
  void ApplySubstitutedOwners();
  void CopyRunFlags();
  void AddAlert(const std::string& Message) const;
  void AddAlertTo(const TSchema& Schema, const std::string& Header,
                  const std::string& Message) const;
  bool AllowCompare(const std::string& SourceProp, const std::string& TargetProp,
                    const std::string& ListName) const;
  std::string FoldName(const std::string& Text, bool Fold) const;

  // Property comparison helpers (property_compare.cpp).
  struct TItemState;
  bool CompareProperty(TCompareResult& Result, const TPropInfo& PropS, const TPropInfo& PropT,
                       TItemState& State);
  bool CompareObjectProperty(TCompareResult& Result, const TPropInfo& PropS,
                             const TPropInfo& PropT, TItemState& State);
  bool CompareListProperty(TCompareResult& Result, const TPropInfo& PropS,
                           const TPropInfo& PropT, const TBaseList* ListS,
                           const TBaseList* ListT, TItemState& State);
  bool CompareNestedObject(TCompareResult& Result, const TPropInfo& PropS,
                           const TPropInfo& PropT, const TObject* ValueS, const TObject* ValueT,
                           TItemState& State);
  bool CompareDefinition(TCompareResult& Result, const TPropInfo& PropS, const TPropInfo& PropT,
                         const std::string& SourceText, const std::string& TargetText,
                         TItemState& State);
  bool CompareScalar(TCompareResult& Result, const TPropInfo& PropS, const TPropInfo& PropT,
                     TItemState& State);
  void AfterScalarDifference(TCompareResult& Result, const TPropInfo& PropS,
                             const TPropInfo& PropT, const std::string& TextS,
                             const std::string& TextT, TItemState& State);
  // Steps of NormalizeCompareValue (normalize_compare_value.cpp); nothing from MapCompareNames
  // means the value compares as the rule's fixed text.
  std::optional<std::string> MapCompareNames(std::string V, const std::string& PropName,
                                             const TObject* Obj, TCompareSide Side) const;
  std::string FilterCompareChars(std::string V, const std::string& PropName,
                                 const std::string& ListName) const;
  void ApplyMySQLColumnForms(std::string& R, const std::string& PropName) const;
  void ApplyExpressionForms(std::string& R, const std::string& PropName,
                            const std::string& ListName, const TObject* Obj,
                            TCompareSide Side) const;
  /// One compared property of a class pair: its position and whether both sides' values go
  /// through the same normalisation, so that equal texts read compare equal as they stand.
  struct TCompareStep {
    size_t Position;
    bool SameRules;
  };
  const std::vector<TCompareStep>& ComparablePositions(const TObject& Source,
                                                       const TObject& Target,
                                                       const std::string& Context) const;
  /// Whether NormalizeCompareValue treats a value of Prop alike on both sides, for a pair of
  /// objects of one class in Context: then equal texts need no normalising to compare equal.
  bool SidesNormaliseAlike(const std::string& PropName, const std::string& Context) const;
  std::string ReadText(const TObject& Object, const TPropInfo& Prop, TCompareSide Side) const;
  /// ReadText without a copy where the property holds its text; else the text in Buffer.
  const std::string& ReadTextInPlace(const TObject& Object, const TPropInfo& Prop,
                                     TCompareSide Side, std::string& Buffer) const;
  int64_t ReadOrdinal(const TObject& Object, const TPropInfo& Prop) const;

  bool ColumnLoop(const std::vector<const TColumn*>& SourceCols,
                  const std::vector<const TColumn*>& TargetCols, bool Fold, bool IgnorePositions,
                  TCompareResultGroup& Group, TCompareResult& Result, bool& Changed,
                  bool& MustRecreate, bool& HasColDiff);
  std::string SubListKey(const TObject& Object, const TObject* Other, TCompareSide Side) const;
  /// The merge key of a grant: grantee, privilege, object and column.
  std::string PermissionKey(const TPermission& Permission, TCompareSide Side) const;
  bool ComparePermissionEntry(TCompareResult& Result, const TBaseList* TargetList);
  void CheckReferencedTable(TCompareResult& Result) const;


  TSchemaCompareProject* FCompareProject;
  const TOptions* FOptions;
  const TBaseCompareOptions* FCompareOptions = nullptr;
  const TBaseTableOptions* FTableOptions = nullptr;
  const TBaseConnection* FSourceCon;
  const TBaseConnection* FTargetCon;
  const TSchema* FSourceSchema;
  const TSchema* FTargetSchema;
  TCompareResults* FResults = nullptr;
  std::unique_ptr<TMapList> FMapList;
  bool FMappingActive = false;
  std::string FErrorMsg;
  std::unique_ptr<TStringList> FLogFile;
  bool FLogResults = false;
  bool FStopConvert = false;
  bool FConverted = false;
  std::atomic<bool> FClosingDown{false};
  std::unique_ptr<TDefConvert> FSrcDefConvert;
  std::unique_ptr<TDefConvert> FTgtDefConvert;
  // Run settings: the two schemas' original levels (the options keep their own).
  int32_t FSourceOriginalLevel = -1;
  int32_t FTargetOriginalLevel = -1;
  struct TPlanKey {
    const TClass* Source;
    const TClass* Target;
    std::string Context;
    bool operator==(const TPlanKey&) const = default;
  };
  struct TPlanKeyHash {
    size_t operator()(const TPlanKey& Key) const {
      return std::hash<const void*>()(Key.Source) ^ (std::hash<const void*>()(Key.Target) << 1) ^
             (std::hash<std::string>()(Key.Context) << 2);
    }
  };
  // The property positions compared for each pair of classes in each list context, the
  // options' answers included.
  mutable std::unordered_map<TPlanKey, std::vector<TCompareStep>, TPlanKeyHash> FComparePlans;
  // The plans the last items used (a table's columns, keys and key columns take turns): found
  // without a hash of their key. The map's entries stay where they are while it grows.
  struct TRecentPlan {
    const TPlanKey* Key = nullptr;
    const std::vector<TCompareStep>* Plan = nullptr;
  };
  mutable std::array<TRecentPlan, 4> FRecentPlans{};
  mutable size_t FNextRecentPlan = 0;
  // Options do not change during a run: each answer of AllowCompare is asked once.
  mutable std::unordered_map<std::string, bool> FAllowCompareCache;
  // The owner and storage property lists of each side's schema, read once per run.
  std::string FOwnerList[2];
  std::string FStorageList[2];
  // While a name-order column pass runs, column positions read as 0 on both sides.
  bool FIgnoreColumnPositions = false;
  // Owners substituted for ownerless objects during matching, by object.
  std::unordered_map<const TBasicObject*, std::string> FSubstitutedOwners;
};

} // namespace orv
