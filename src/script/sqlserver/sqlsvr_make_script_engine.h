#pragma once
// TSQLSvr_MakeScriptEngine: the synchronisation engine of SQL Server targets. It walks the
// make list of a run in its fixed order and, object by object, adds the drop and create
// requests (and the protected sub-items) that the SQL Server script manager turns into T-SQL:
// the generation flow and its dispatch, changed tables altered in place or rebuilt, the
// column data copied into a rebuilt table, the keys, indexes and dependants around a column or
// key change, and the drops, changes, full-text and security objects of the other kinds.
//
// The engine never writes T-SQL itself. Its operations are spread over the
// sqlsvr_make_script_engine.cpp (flow) and sqlsvr_engine_*.cpp files, one topic each.

#include "script/make_script_engine.h"

#include <functional>
#include <memory>
#include <exception>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orv {

class TBaseTable;
class TBaseView;
class TCatalog;
class TColumn;
class TConstraint;
class TForeignKey;
class TFullTextIndex;
class TIndex;
class TOptions;
class TSQLScriptManager;
class TUDT;
class TXMLSchemaCollection;

class TSQLSvr_MakeScriptEngine : public TMakeScriptEngine {
public:
  explicit TSQLSvr_MakeScriptEngine(TPreferences* ASysSettings);
  ~TSQLSvr_MakeScriptEngine() override;

  /// The engine's manager as the SQL Server manager; nil before SetProject.
  TSQLScriptManager* SqlScripter() const;

  // ---- Generation flow ----
  void SetProject(TBaseProject* Value) override;
  void GenerateScript() override;
  /// One text built item by item; the whole of it is left in the main section.
  void GenerateSingleScript() override;
  std::string ScriptText() override;
  /// The walk; with a master list each item's text is appended to it as the walk goes.
  void CoreGenerateScript(TStringList* MasterList);
  /// Joins the manager's output of a normal run into the engine's five sections.
  void SetScripts(bool NoTrans);
  /// Appends the manager's output of one item to the master list of a single-text run.
  void SetSingleScripts(TStringList& Master, bool NoTrans, bool FirstTime);
  /// Forgets what the previous run learnt (table-level targets, scan positions, flags).
  void ResetRunState();
  /// False, with the "Encrypted Object" alert, for a source whose text encryption hides.
  bool IsEncryptedScriptable(const TCompareResult& ResValue);
  bool DependObjectCheck(TBaseObject* SourceObject, TBaseObject* TargetObject,
                         bool CheckSchemaBound) override;
  TBaseObject* GetNeededObject(TBasicObject* LookObject, bool IsSrc, int ListNeeded,
                               int ObjectNeeded) override;
  TBaseObject* LocateSrcObject(const TBaseObject* Obj, TObjectType Kind) override;
  /// Appends the dependants of an object to the make list (or protects the columns typed with
  /// a dropped XML schema collection).
  void AddDependentsToMakeList(TBaseObject* Object, bool ForDrop);
  /// Lists an object whose owner names no schema of the target.
  void CheckNewSchema(TBaseObject* Object);
  /// One schema create request per distinct new owner.
  void ScriptNewSchemas();

  // ---- Drops and simple changes ----
  void ScriptDropTable(TCompareResult& ResValue);
  void ProtectColumnBindingDrops(TBaseTable* Table);
  void ScriptDropUDT(TCompareResult& ResValue);
  void CheckForSchemaBoundPermDrops() override;
  bool CheckXMLCollectionColumns(TBaseObject* Collection, bool Fix);
  void ProtectColumnIndexes(TColumn* Column, TBaseTable* Table);
  void ScriptModifiedQueue(TCompareResult& ResValue);
  void ScriptModifiedSequence(TCompareResult& ResValue);
  void ScriptModifiedDDLTrigger(TCompareResult& ResValue);

  // ---- Modified objects ----
  bool ScriptModifiedObject(TCompareResult& ResValue, bool ReCreate);
  void ScriptModifiedFunction(TCompareResult& ResValue);
  bool FunctionNeedsRecreate(const TCompareResult& ResValue);
  void ScriptModifiedDiagram(TCompareResult& ResValue);
  void ScriptModifiedSchema(TCompareResult& ResValue, bool ReCreate);
  void RebindDefaultColumns(TBaseObject* SourceDefault, TBaseObject* TargetDefault);
  void RecreateAssemblyDependants(TBaseObject* SourceAssembly, TBaseObject* TargetAssembly);
  void ScriptViewFullTextIndex(TBaseObject* TargetView, TBaseObject* SourceView, bool DropOnly);
  void CheckPrincipalSchema(TBasicObject* Principal, TBaseObject* SourceParent,
                            TBasicObject* TargetItem, TBaseObject* TargetParent,
                            TObjectStatus Status);

  // ---- Full-text objects ----
  void DropViewFullTextIndex(TBaseObject* View);
  void ScriptCatalogFullTextIndexes(TBaseObject* Catalog, bool Recreate);
  void ScriptNewCatalog(TCompareResult& ResValue);
  void ScriptModifiedCatalog(TCompareResult& ResValue);
  void ScriptDropSearchPropertyList(TCompareResult& ResValue);
  /// Removes full-text column rows where their whole index or table is handled anyway.
  void PruneFullTextColumnItems();

  // ---- Security objects ----
  void ModifiedRole(TCompareResult& ResValue);
  void ScriptModifiedUser(TCompareResult& ResValue);
  bool AlterCEK(TCompareResult& ResValue, bool IsDropOnly);
  void CheckForSecurityPolicy(TBaseObject* SourceObject, TBaseObject* TargetObject) override;

  // ---- Table modification ----
  bool Table_CheckPartCompressionChanged(TBaseTable* SourceTable, TBaseTable* TargetTable) override;
  bool Table_CheckForReCreate(TCompareResult& ResValue, TCompareResultGroup& ColResultGroup,
                              const std::string& DTypes, bool IgnoreCase) override;
  bool Table_CheckForChangeInName(TCompareResultGroup* ColNameProps, const std::string& AColName,
                                  bool IgnoreCase) override;
  bool Table_CheckForCompleteColChange(TBasicObject* SrcCol, TBasicObject* TgtCol, bool& NotTgt,
                                       bool& ReCreate, bool IgnoreCase) override;
  void ProcessColumns(TCompareResult& ResValue, TCompareResultGroup* ColOrderProps,
                      TCompareResultGroup* ColNameProps, bool IgnoreCase, bool& ReCreate) override;
  bool ProcessTableSubItems(TBaseList* Groups, TBaseObject* SourceTable, TBaseObject* TargetTable,
                            int Flag) override;
  bool TableMod_CheckRemove(TCompareResult& Item, TCompareResult& ResValue) override;
  bool TableMod_CheckNew(TCompareResult& Item, TCompareResult& ResValue) override;
  bool TableMod_CheckModified(TCompareResult& Item, TCompareResult& ResValue) override;
  bool TableMod_DependFixup(TCompareResult& ResValue) override;
  void ScriptModTableNonColumns(TCompareResultGroup& AProps, TCompareResult& Parent) override;
  bool ScriptModifiedTable(TCompareResult& ResValue, bool& ReCreate, bool CheckOnly) override;
  int CheckOnContraintsForRecreate(const TCustomList* ChangeList,
                                   TCompareResult& ChangeObject) override;
  /// -1 primary key, 0 ordinary index, 1 primary XML, 2 secondary XML, 3 secondary XML with a
  /// second name.
  int IndexCreateKind(const TBasicObject* Index) const;
  void ScriptFullTextIndex(TBaseObject* SourceTable, TBaseObject* TargetTable, bool Alter,
                           bool Drop);
  bool FullTextIndexNeedsRecreate(const TBasicObject* Source, const TBasicObject* Target) const;
  /// A new or changed clustered unique constraint that SQL Server only takes in a rebuild: on
  /// the uniqueidentifier column of a FILESTREAM table, or on an Azure table.
  bool ClusteredUniqueForcesRebuild(const TBasicObject* Item, const TBaseTable* Source) const;

  // ---- Recreate tests and column data transfer ----
  void RecreateTargetTable(TBaseObject* TargetTable) override;
  bool CanTransferColumnData(TColumn& New, TColumn& Old) override;
  bool CheckColumnTransfer(TColumn& New) override;
  bool AssignTransferDefault(TColumn& New) override;
  bool BuildTransferCast(TColumn& New, TColumn& Old) override;
  bool SameValueText(const std::string& DataType, const std::string& BaseType,
                     const std::string& OtherDataType, const std::string& OtherBaseType) override;
  std::string QuoteName(const std::string& Name) override;
  bool ChecksRebuildNulls() const override { return true; }
  std::string RecreateDataTypes() override;
  bool Table_RecreateTest(TCompareResult* CheckItem, const std::string& DataType_test,
                          bool IgnoreCase) override;
  /// The run's clock for the date literal of a new column; ISO 8601 ("YYYY-MM-DDThh:mm:ss").
  /// The system clock when not set (tests set a fixed one).
  std::function<std::string()> Clock;
  std::string RunTimestamp() const;
  /// Whether the column is its table's partitioning column (whole name).
  bool InPartitionColumn(const TColumn* Column, bool IgnoreCase) const;

  // ---- Keys, indexes and their dependants ----
  void AddNeededColumnUDTs(TBaseObject* Table) override;
  void RecreateKeyDependents(TBasicObject* Column, TBaseObject* TargetTable,
                             TBaseObject* SourceTable, bool DropOnly, bool ByColumn) override;
  void ProtectIndexDependents(TIndex* Index, TBaseObject* Table, bool KeepA, bool KeepB);
  void DropAndRecreateKey(TColumn* TgtCol, TColumn* SrcCol, TBaseObject* SrcTable,
                          TBaseObject* TgtTable, TKeyRecreateRequest Request) override;
  void RecreateComputedColumns(const std::string& ColumnName, TBaseTable* Table, bool WithKeys,
                               bool AllItems);
  void DropConstraintExtProps(TBasicObject* Constraint, TBaseTable* Table);
  int XMLIndexPosition(const TIndex* Index, const TBaseTable* Table);
  /// Column names compared by the run's case rule.
  bool SameColumnName(const std::string& A, const std::string& B) const;
  /// Whether a key's or constraint's column list names the column (whole names).
  bool ListNamesColumn(const TBaseList& Columns, const std::string& Name) const;
  /// Whether an index's key or included columns name the column (whole names).
  bool IndexUsesColumn(const TIndex& Index, const std::string& Name) const;
  /// The esBad alert of an operation that stopped on an error; the requests added stay.
  void AlertSkipped(const std::string& Operation, const TBasicObject* Object,
                    const std::exception* Error);

  // ---- Keys of other tables that reference a table ----
  void ProtectReferencingFKs(TBaseList* TableList, TBaseObject* Table, const std::string& Name,
                             int Mode, bool DropOnly) override;
  void RecreateReferencingFKs(TBaseObject* Table) override;
  /// The source table of an object's table, remembered for the run.
  TBaseObject* LocateSrcTable(TBaseObject* Obj) override;
  /// A table's name and mapped owner as the source lookup compares them.
  std::string SourceTableKey(const std::string& Name, const std::string& Owner) const;
  /// The keys of a table list that reference the table, by its name (or, ByID, by its ID).
  const std::vector<TFKCacheEntry>& KeysReferencing(const TBaseList& Tables,
                                                    const TBaseTable& Table, bool ByID);
  /// Whether some target table holds a key of that name.
  bool TargetHoldsKey(const TForeignKey& Key);

  // ---- Type changes over tables and modified views ----
  void ScriptModifiedUDT(TCompareResult& ResValue, bool ForceRecreate);
  TBaseObject* DropRoutinesUsingType(TBaseObject* TargetType);
  bool ScriptModifiedView(TCompareResult& ResValue, bool& ReCreate) override;

  // ---- Run state read by tests ----
  bool HasFTIColCreate() const { return FHasFTIColCreate; }
  bool HasFTIColDrop() const { return FHasFTIColDrop; }
  bool TableRebuilt() const { return FTableRebuilt; }

protected:
  /// The walk's dispatch of one make item by status, then by object kind.
  void ScriptDropItem(TObjectType Kind, TCompareResult& Result);
  void ScriptCreateItem(TObjectType Kind, TCompareResult& Result);
  void ScriptChangedItem(TObjectType Kind, TMakeItem& Item, TCompareResult& Result,
                         bool RecreateObjects);
  /// Builds the manager's schema-bound and DDL-trigger lists before the walk.
  void BuildManagerRunLists();
  /// Gives the manager the run's request list, dependency lists and alert list.
  void BindManagerToRun(bool AsSingle);
  /// Rebuilds the table of a modified result from inside its sub-item walk: the rows since the
  /// walk began are dropped and the rest of the walk is skipped.
  void RebuildFromWalk(TCompareResult& ResValue, bool ClearProtection);
  const TBaseTable* CurrentSourceTable() const { return FCurrentSourceTable; }

  bool FHasFTIColCreate = false;
  bool FHasFTIColDrop = false;
  /// Target tables whose table-level dependants were handled in this run.
  std::unordered_set<const TBaseObject*> FCheckedTableLevelTargets;
  int FSchemaBoundPermDropScanIndex = 0;
  /// Set once the table under ScriptModifiedTable was sent to a rebuild.
  bool FTableRebuilt = false;
  const TBaseTable* FCurrentSourceTable = nullptr;
  /// Placeholder objects made for new schemas during the run (owned here).
  std::vector<std::unique_ptr<TBaseObject>> FSchemaPlaceholders;
  /// Results already appended to the make list as dependants in this run.
  std::unordered_set<const TCompareResult*> FAppendedDependants;
  /// The names of the target's schemas, built on the first new-schema test of a run.
  std::unordered_set<std::string> FTargetSchemaNames;
  bool FTargetSchemaNamesBuilt = false;
  /// User-defined types by lower-cased "owner.name", per schema.
  std::unordered_map<std::string, TUDT*> FTargetUDTs, FSourceUDTs;
  const TSchema* FTargetUDTsOf = nullptr;
  const TSchema* FSourceUDTsOf = nullptr;
  /// Objects of a schema list by ID and by lower-cased display name, built on first use in a
  /// run: the dependants of a rebuilt table are found without scanning the lists.
  TBaseObject* ObjectByID(const TBaseList& List, int32_t ID);
  std::vector<TBaseObject*> ObjectsNamed(const TBaseList& List, const std::string& Name);
  std::unordered_map<const TBaseList*, std::unordered_map<int32_t, TBaseObject*>> FListsByID;
  std::unordered_map<const TBaseList*,
                     std::unordered_map<std::string, std::vector<TBaseObject*>>>
      FListsByName;
  /// Foreign keys by the table they reference, per table list; target key names.
  std::unordered_map<const TBaseList*, std::unordered_map<std::string, std::vector<TFKCacheEntry>>>
      FKeysByReferenced;
  std::unordered_set<std::string> FTargetKeyNames;
  std::unordered_map<const TBaseObject*, TBaseObject*> FSourceTableOf;
  /// The source tables by SourceTableKey, the first of a key winning; built on first use.
  std::unordered_map<std::string, TBaseObject*> FSourceTableByKey;
  bool FSourceTablesIndexed = false;
  /// In a single text: the line after its start, where the checks of the target's rows go once
  /// every item is written (the items' checks are known only then); -1 before the start.
  int FRowChecksAt = -1;
  bool FTargetKeyNamesBuilt = false;
  /// The options given to the manager for a single-text run (the project's are untouched).
  std::unique_ptr<TOptions> FRunOptions;
};

/// Registers the SQL Server synchronisation engine for SQL Server projects.
void RegisterSqlServerScriptEngine();

} // namespace orv
