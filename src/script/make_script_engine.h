#pragma once
// TMakeScriptEngine: the base of every synchronisation engine. It turns the selected
// comparison results of a project into the need list of dependents, the ordered make list and
// the script steps and protected items that its script manager orders and writes. Table
// decisions, rebuilds, dependants and lookups live in the engine_*.cpp files.

#include "script/compare_links.h"
#include "script/script_manager.h"

#include "core/alert_list.h"
#include "core/base_list.h"
#include "core/core_types.h"
#include "core/string_list.h"
#include "loader/control_types.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orv {

class TBaseProject;
class TBaseTable;
class TColumn;
class TForeignKey;
class TPreferences;
class TSchema;
class TTargetReader;
class TTrigger;

/// One entry of the start list: a selectable comparison result as the engine reads it.
struct TResult {
  int32_t ID = 0;
  int32_t GroupID = 0;
  int32_t TypeImgID = 0;
  int32_t StateImgID = 0;
  std::string SourceName, SourceOwner, TargetName, TargetOwner;
  bool Selected = false;
  TCompareResult* CResult = nullptr;
  TBaseList* PropertyList = nullptr;
  bool Visible = true;
  bool NotSupported = false;
  bool FromDepend = false;
  int32_t Status = 0;
  bool ForceRecreate = false;
  double SrcModified = 0;
  double TgtModified = 0;
  int32_t Special = 0;
};

/// The kind of a make item whose result has no target to name one; no handler takes it.
inline constexpr TObjectType kNoObjectKind = static_cast<TObjectType>(99);

/// One item of the make list or the need list.
struct TMakeItem {
  TObjectType ObjectKind = TObjectType::otTable;
  TObjectStatus Status = TObjectStatus::osSame;
  bool ForceRecreate = false;
  bool FromDepend = false;
  TCompareResult* CompareResult = nullptr;
  int32_t SortGroup = 0;
  int32_t SortPosition = 0;
  int32_t Sequence = 0;
  bool Expanded = false;
};

/// What DropAndRecreateKey drops around a target column and makes again from the source; each
/// dialect acts only on the fields it knows.
struct TKeyRecreateRequest {
  bool AllItems = false;            // every key and index of the table, not only the column's
  bool DropOnly = false;            // nothing is made again (also when the column has no source)
  bool WithIndexes = false;         // the column's indexes too, made again from the source
  bool KeepDefaultAndRule = false;  // SQL Server: the column's default and rule stay
  bool NoDependents = false;        // the keys only: what depends on them is left alone
  bool KeepPK = false;              // the primary key stays
  bool NameChanged = false;         // the column is renamed (SQL Server only notes it)
  bool WithComputedColumns = false; // computed (virtual) columns over the column too
  bool NoTableLevel = false;        // table-level dependants (schema-bound views) stay
};

struct TFKCacheEntry {
  TBaseTable* HolderTable = nullptr;
  TForeignKey* ForeignKey = nullptr;
};

using TLoadMessageEvent =
    std::function<void(const std::string& Msg, int32_t CurRec, int32_t TotalRec, TRunStatus& Status)>;

class TMakeScriptEngine : public TPersistent {
public:
  explicit TMakeScriptEngine(TPreferences* ASysSettings);
  ~TMakeScriptEngine() override;

  TBaseProject* Project() const { return FProject; }
  virtual void SetProject(TBaseProject* Value);
  TSchema* SourceSchema() const { return FSourceSchema; }
  TSchema* TargetSchema() const { return FTargetSchema; }
  TAlertList* Alerts() const { return FAlerts.get(); }
  /// Copies Value's alerts into the engine's own list; nil drops the engine's list (a caller
  /// that wants it takes it with TakeAlerts first).
  void SetAlerts(const TAlertList* Value);
  /// Hands the alert list to the caller; the engine then has none.
  std::unique_ptr<TAlertList> TakeAlerts();
  void CreateAlerts();
  TBaseList* SourceDepList() const { return FSourceDepList; }
  TBaseList* TargetDepList() const { return FTargetDepList; }
  void SetSourceDepList(TBaseList* Value) { FSourceDepList = Value; }
  void SetTargetDepList(TBaseList* Value) { FTargetDepList = Value; }
  /// Unchanged results by their target's ID text, and results to script by their source's.
  TCompareResult* FindInTargetList(const std::string& ID) const;
  TCompareResult* FindInGenList(const std::string& ID) const;
  std::vector<std::unique_ptr<TMakeItem>>& NeedList() { return FNeedList; }
  std::vector<std::unique_ptr<TMakeItem>>& MakeList() { return FMakeList; }
  TScriptManager* Scripter() const { return FScripter.get(); }
  void SetScripter(std::unique_ptr<TScriptManager> Value);
  std::vector<TResult>* StartResultList() const { return FStartResultList; }
  void SetStartResultList(std::vector<TResult>* Value) { FStartResultList = Value; }
  /// What the engine may read of the live target while it writes (not owned; nil: it reads
  /// nothing, as for a snapshot target).
  TTargetReader* TargetReader() const { return FTargetReader; }
  void SetTargetReader(TTargetReader* Value) { FTargetReader = Value; }
  TBaseList& DependentList() { return *FDependentList; }
  TStringList& Script() { return FScript; }
  TStringList& PreTransScript() { return FPreNoTransScript; }
  TStringList& PreScript() { return FPreScript; }
  TStringList& PostScript() { return FPostScript; }
  TStringList& PostTransScript() { return FPostNoTransScript; }
  TPreferences* SystemSettings() const { return FSystemSettings; }
  bool CancelScript() const { return FCancelScript.load(); }
  void SetCancelScript(bool Value);
  int32_t LastResetPos() const { return FResetPos; }

  bool AllowDrops = false;
  bool AsSingleScript = false;
  int32_t MaxPacketSize = 0;
  TLoadMessageEvent OnProcess;
  bool IgnoreNCase = false;
  bool DidCreatePK = false;
  bool ColCheckMode = false;
  bool CheckDependViews = false;

  // ---- Run ----
  virtual void ClearMakeLists();
  virtual void GenerateScript();
  virtual void GenerateSingleScript();
  virtual std::string ScriptText() { return {}; }
  /// The file that holds a data script; empty for schema engines.
  virtual std::string ScriptFileName() const { return {}; }
  /// Set by an engine whose run failed after it caught the failure: no script may be used.
  std::string ErrorMsg;
  virtual void SetDependencyLists() {}
  virtual void CreateNeedList(TCompareResults& ResultsList);
  virtual void PreparePrimary();
  virtual std::string Generate_DBCreateScript(const std::string& Details);
  void ResetSelected(TCompareResultGroup* Group);
  void SendProcessMsg(const std::string& Msg, int32_t Item, int32_t Total);
  /// Appends every alert text of the script manager to the notes of a data-compare project.
  void MergeAlertsToNotes(TStringList& Notes);
  void DropObjectTriggers(TBaseObject* Obj);
  /// The steps of a trigger changed in place: the enable or disable when Enabled differs and
  /// the drop, creation or change of each extended property. Nothing is scripted when the
  /// definition changed or a side is missing. True when Enabled was the only changed field, so
  /// that the trigger needs no re-creation.
  bool ScriptTriggerInPlace(TCompareResult& Result, TTrigger* Source, TTrigger* Target);
  void ClearRefFKCache();
  virtual void ScriptNewTableSubItems(TBaseObject* Table);

  // ---- Lookups ----
  std::string MappedOwnerPrefix(const std::string& Owner, bool CaseInsensitive,
                                bool Reverse) const;
  /// The owner Object has among the target's names, as the writers name it: its owner through
  /// the project's map list; empty when it has none or the comparison ignores owners.
  std::string TargetOwnerOf(const TBaseObject& Object) const;
  virtual TMakeItem* FindMakeItem(const TBaseObject* Obj, TObjectType Kind, bool Reverse);
  virtual bool IsKeptInTarget(const TBaseObject* Obj, TObjectType Kind, bool Reverse);
  virtual bool IsObjectChanged(const TBaseObject* Obj, TObjectType Kind, bool Reverse);
  virtual bool TargetHasObject(const TBaseObject* Obj, TObjectType Kind, bool Reverse);
  virtual TBaseObject* LocateSrcObject(const TBaseObject* Obj, TObjectType Kind);
  virtual TBaseObject* FindObjectByID(const TDependency* Dep, bool FromSource, bool Referenced);
  virtual bool CheckSourceTableItem(const TBasicObject* Item, const TBaseObject* Table);
  virtual bool CheckTargetTableItem(const TBasicObject* Item, const TBaseObject* Table);
  virtual bool TargetHasTableItem(const TBasicObject* Item, int ItemKind);
  virtual TBaseObject* LocateSrcTable(TBaseObject* Obj);
  virtual TForeignKey* FindTableFK(const TForeignKey* FK, const TBaseTable* Table);
  virtual bool FKMatchesTable(const TForeignKey* FK, const TBaseTable* Table, bool Referenced);
  virtual TColumn* LocateTgtColumn(const TColumn* Col);
  TColumn* FindCol(const TColumn* FC, const TBaseTable* Table) const;
  TCompareResult* GetCompResult(TCompareResultGroup* ColNameProps, const TCompareResult* CheckItem,
                                bool AsTgt) const;
  TCompareResult* FindTargetResult(const std::string& Name);

  // ---- Dependants ----
  virtual void CopyTargetDependencies(const TBaseObject* Obj, TStringList& List, bool WithNames);
  bool DependViews(const TBaseObject* TargetObject, TBaseViewList& ViewList);
  virtual void DropDependViews(TBaseObject* ATable);
  virtual bool DependObjectCheck(TBaseObject* SourceObject, TBaseObject* TargetObject,
                                 bool CheckSchemaBound);
  bool AlterViewItem(TBaseObject* SourceObject, TBaseObject* TargetObject);
  virtual bool ScriptModifiedView(TCompareResult& ResValue, bool& ReCreate);
  void RecreateDependentSchemaBoundViews(const TBaseObject* Obj);
  void RecreateDependentColumnExpressions(const TBaseObject* Obj);
  bool CheckAndScriptForPermissionChanges(TCompareResult& ResValue);
  virtual void DropAndRecreateKey(TColumn* TgtCol, TColumn* SrcCol, TBaseObject* SrcTable,
                                  TBaseObject* TgtTable, TKeyRecreateRequest Request);
  virtual void ProtectReferencingFKs(TBaseList* TableList, TBaseObject* Table,
                                     const std::string& Name, int Mode, bool DropOnly);
  /// One key FK of Holder that references a changed table: its drop is protected when the
  /// target holds a key of its name (InTarget), and unless DropOnly the create of the source
  /// table's key of that name, where that table stays in the target. SourceList: Holder is a
  /// source table already.
  void ProtectReferencingFK(TForeignKey* FK, TBaseTable* Holder, bool InTarget, bool SourceList,
                            bool DropOnly);
  virtual void RecreateReferencingFKs(TBaseObject* Table);
  virtual void RecreateKeyDependents(TBasicObject*, TBaseObject*, TBaseObject*, bool, bool) {}
  virtual void ProtectIndexDependents() {}
  void BuildRefFKCache(TBaseList* TableList);
  static std::string RefFKKey(const std::string& Name, const std::string& Owner, int32_t ID);

  // ---- Table rebuild ----
  virtual void ScriptReCreateTable(TCompareResult& ResValue, TDescription NewAction);
  virtual void MapRecreateTable(TBaseObject* SrcTable, TBaseObject* TgtTable);
  /// Whether a rebuild carries the column's values over at all: not a computed column, nor a
  /// row version (a "timestamp" the server writes itself), which the new table makes anew.
  virtual bool ColumnDataCopyable(const TColumn& Column) const;
  virtual bool CanTransferColumnData(TColumn&, TColumn&) { return false; }
  virtual bool CheckColumnTransfer(TColumn&) { return true; }
  virtual bool AssignTransferDefault(TColumn&) { return false; }
  /// The value a rebuild inserts into a new identity column that is NOT NULL and has no data:
  /// none (the column is left out of the copy and the identity numbers the rows) unless the
  /// target cannot generate its values; then true, with the column's TargetName set.
  virtual bool AssignIdentityTransfer(TColumn&) { return false; }
  virtual bool BuildTransferCast(TColumn&, TColumn&) { return false; }
  virtual bool SameValueText(const std::string& DataType, const std::string& BaseType,
                             const std::string& OtherDataType, const std::string& OtherBaseType);
  virtual std::string QuoteName(const std::string&) { return {}; }
  /// Whether a rebuild's copy of a NULL into a column made NOT NULL is checked at the script's
  /// start by this engine (its manager writing the block); a dialect whose manager checks its
  /// rebuilds itself says no.
  virtual bool ChecksRebuildNulls() const { return false; }
  /// The target table as a check's query names it: owner and name, each quoted.
  virtual std::string RowCheckTableName(const TBaseTable& Table);
  virtual std::string RecreateDataTypes() { return {}; }
  virtual void RecreateTargetTable(TBaseObject*) {}
  virtual void AddNeededColumnUDTs(TBaseObject*) {}
  virtual void CheckForSchemaBoundPermDrops() {}
  virtual void CheckForSecurityPolicy(TBaseObject*, TBaseObject*) {}
  virtual TBaseObject* GetNeededObject(TBasicObject*, bool, int, int) { return nullptr; }
  static bool NamesSoundSimilar(const std::string& Name1, const std::string& Name2);
  static std::string Soundex(const std::string& Text, std::size_t Length);

  // ---- Table change decisions ----
  virtual bool ScriptModifiedTable(TCompareResult& ResValue, bool& ReCreate, bool CheckOnly);
  virtual void ProcessColumns(TCompareResult& ResValue, TCompareResultGroup* ColOrderProps,
                              TCompareResultGroup* ColNameProps, bool IgnoreCase, bool& ReCreate);
  virtual bool Table_CheckForReCreate(TCompareResult& ResValue, TCompareResultGroup& ColResultGroup,
                                      const std::string& DTypes, bool IgnoreCase);
  virtual bool Table_RecreateTest(TCompareResult* CheckItem, const std::string& DataType_test,
                                  bool IgnoreCase);
  bool Table_AllDelete(TCompareResult& ResValue, int DropCount);
  virtual bool Table_CheckForCompleteColChange(TBasicObject* SrcCol, TBasicObject* TgtCol,
                                               bool& NotTgt, bool& ReCreate, bool IgnoreCase);
  virtual bool Table_CheckForChangeInName(TCompareResultGroup* ColNameProps,
                                          const std::string& AColName, bool IgnoreCase);
  virtual int Table_FindCol(TCompareResultGroup* ColOrderProps, const std::string& AColName,
                            bool UseTarget, bool IgnoreCase);
  virtual bool Table_FixMappedCol(TCompareResultGroup* ColNameProps, TCompareResult* CheckItem);
  virtual bool Table_Mappable(TCompareResultGroup* ColNameProps, TCompareResult* CheckItem);
  virtual bool Table_CheckPartCompressionChanged(TBaseTable*, TBaseTable*) { return true; }
  virtual bool ProcessTableSubItems(TBaseList*, TBaseObject*, TBaseObject*, int) { return false; }
  virtual bool TableMod_CheckRemove(TCompareResult& Item, TCompareResult& ResValue);
  virtual bool TableMod_CheckNew(TCompareResult& Item, TCompareResult& ResValue);
  virtual bool TableMod_CheckModified(TCompareResult& Item, TCompareResult& ResValue);
  virtual bool TableMod_DependFixup(TCompareResult&) { return false; }
  virtual void ScriptModTableNonColumns(TCompareResultGroup& AProps, TCompareResult& Parent);
  virtual int CheckOnContraintsForRecreate(const TCustomList* ChangeList,
                                           TCompareResult& ChangeObject);
  bool ReconcileColumn(TCompareResult& R, TCompareResultGroup* OrderGroup,
                       TCompareResultGroup* NameGroup);
  bool MatchColumnByName(TCompareResult& R, bool ByTarget, TCompareResultGroup* NameGroup);
  bool MapRenamedColumn(TCompareResult& R, TCompareResultGroup* NameGroup, bool CheckOnly);
  void AddColumnResult(TCompareResult& R, int Mode);
  void PairRenamedColumns(TCompareResultGroup* NameGroup);
  bool IsColumnMapped(TCompareResult& R, TCompareResultGroup* NameGroup, bool BySource);

  /// The working group of the column decisions of the current table (nil outside them).
  TCompareResultGroup* ColResGroup() const { return FColResGroup.get(); }

protected:
  bool NameEquals(const std::string& A, const std::string& B, bool IgnoreCase) const;
  const TBaseTable* ResultTable(const TCompareResult& Result, bool Source) const;

  TBaseProject* FProject = nullptr;
  TStringList FScript;
  TSchema* FSourceSchema = nullptr;
  TSchema* FTargetSchema = nullptr;
  std::unique_ptr<TAlertList> FAlerts;
  TBaseList* FSourceDepList = nullptr;
  TBaseList* FTargetDepList = nullptr;
  std::unordered_map<std::string, TCompareResult*> FTargetList;
  std::unordered_map<std::string, TCompareResult*> FGenList;
  std::unique_ptr<std::unordered_map<std::string, TCompareResult*>> FTargetCompareLookup;
  TBaseList* FRefFKCacheSource = nullptr;
  std::map<std::string, std::vector<TFKCacheEntry>> FRefFKCache;
  // The display names of the target's foreign keys, built once per target schema.
  const TBaseList* FTargetFKNamesSource = nullptr;
  std::unordered_set<std::string> FTargetFKNames;
  std::vector<std::unique_ptr<TMakeItem>> FNeedList;
  std::vector<std::unique_ptr<TMakeItem>> FMakeList;
  std::unique_ptr<TScriptManager> FScripter;
  std::vector<TResult>* FStartResultList = nullptr;
  TTargetReader* FTargetReader = nullptr;
  TStringList FPreNoTransScript, FPreScript, FPostScript, FPostNoTransScript, FTranPostScript,
      FTranPreScript;
  int32_t FResetPos = 0;
  std::unique_ptr<TCompareResultWorkGroup> FColResGroup;
  bool WantIgnoreCase = false;
  bool WantReCreate = false;
  std::vector<std::string> FAlertList;
  std::vector<std::unique_ptr<TCompareResult>> FHoldList;
  bool HasDropCol = false;
  std::atomic<bool> FCancelScript{false};
  std::unique_ptr<TBaseList> FDependentList;
  std::unique_ptr<TBaseViewList> FNewSchemaList;
  TPreferences* FSystemSettings;

private:
  // Make-list lookups by kind, name and owner form, built on first use for one make list.
  struct TMakeIndex;
  std::unique_ptr<TMakeIndex> FMakeIndex;
  void BuildMakeIndex();
};

} // namespace orv
