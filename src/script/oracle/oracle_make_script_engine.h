#pragma once
// TOracle_MakeScriptEngine: the synchronisation engine of Oracle targets. On the shared frame
// it decides for each changed table between ALTER and recreate, carries column data across a
// recreate in Oracle SQL, protects the keys, XML and spatial indexes, checks and virtual
// columns around a change, and scripts changed views, code, types, users, catalogs, schemas
// and sequences.

#include "script/dialect_script_engine.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace orv {

class TBaseSequence;
class TIndex;
class TColumn;
class TBaseTable;
class TOracleUser;
class TUDT;

class TOracle_MakeScriptEngine : public TDialectScriptEngine {
public:
  explicit TOracle_MakeScriptEngine(TPreferences* ASysSettings);
  ~TOracle_MakeScriptEngine() override;

  /// Without a project nothing is bound (the Oracle manager needs an Oracle source).
  void SetProject(TBaseProject* Value) override;
  void GenerateScript() override;
  void GenerateSingleScript() override;
  /// Oracle has no CREATE DATABASE script: the refusal as a "-- " comment, with an esBad alert.
  std::string Generate_DBCreateScript(const std::string& Details) override;

  // ---- Changed tables ----
  bool ScriptModifiedTable(TCompareResult& ResValue, bool& ReCreate, bool CheckOnly) override;
  bool Table_RecreateTest(TCompareResult* CheckItem, const std::string& DataType_test,
                          bool IgnoreCase) override;
  std::string RecreateDataTypes() override;
  bool Table_CheckPartCompressionChanged(TBaseTable*, TBaseTable*) override { return false; }
  void ScriptModTableNonColumns(TCompareResultGroup& AProps, TCompareResult& Parent) override;
  bool TableMod_CheckRemove(TCompareResult& Item, TCompareResult& ResValue) override;
  bool TableMod_CheckNew(TCompareResult& Item, TCompareResult& ResValue) override;
  bool TableMod_CheckModified(TCompareResult& Item, TCompareResult& ResValue) override;
  bool TableMod_DependFixup(TCompareResult&) override { return false; }
  bool ProcessTableSubItems(TBaseList* Groups, TBaseObject* SourceTable, TBaseObject* TargetTable,
                            int Flag) override;

  // ---- Column data of a recreate ----
  std::string QuoteName(const std::string& Name) override;
  bool ChecksRebuildNulls() const override { return true; }
  void MapRecreateTable(TBaseObject* SrcTable, TBaseObject* TgtTable) override;
  bool CanTransferColumnData(TColumn& New, TColumn& Old) override;
  bool CheckColumnTransfer(TColumn& Column) override;
  bool AssignTransferDefault(TColumn& Column) override;
  bool AssignIdentityTransfer(TColumn& Column) override;
  bool BuildTransferCast(TColumn& New, TColumn& Old) override;

  // ---- Keys, dependent indexes and columns ----
  void DropAndRecreateKey(TColumn* TgtCol, TColumn* SrcCol, TBaseObject* SrcTable,
                          TBaseObject* TgtTable, TKeyRecreateRequest Request) override;
  void RecreateKeyDependents(TBasicObject* Column, TBaseObject* TargetTable,
                             TBaseObject* SourceTable, bool DropOnly, bool ByColumn) override;
  /// The XML and spatial indexes of a primary key's table (Key: a primary-key index or
  /// constraint), dropped and (unless either flag) created again around the key.
  void ProtectIndexDependents(TBasicObject* Key, TBaseObject* DropParent, bool FlagA, bool FlagB);
  /// Drops and re-creates the virtual columns of Table whose expression names the column.
  void DropVirtualColumnsUsing(const std::string& ColName, TBaseObject* Table, bool WithKeys);
  void ScriptNewTableSubItems(TBaseObject* Table) override;
  void CheckForSchemaBoundPermDrops() override;

  // ---- Changed objects other than tables ----
  bool ScriptModifiedObject(TCompareResult& Result, bool Forced);
  void ScriptModifiedFunction(TCompareResult& Result);
  void ScriptModifiedTrigger(TCompareResult& Result);
  void ScriptModifiedUDT(TCompareResult& Result, bool Forced);
  void ScriptDroppedUDT(TCompareResult& Result);
  void ScriptModifiedUser(TCompareResult& Result);
  void ScriptModifiedCatalog(TCompareResult& Result);
  void ScriptModifiedSchema(TCompareResult& Result, bool Forced);
  void ScriptModifiedSequence(TCompareResult& Result);
  void AddDependentAlterItems(const TBaseObject* Object);
  void RecreateComplexDependants(const TBaseObject* Type);

protected:
  std::unique_ptr<TScriptManager> CreateManager() override;
  const TDialectSteps& Steps() const override;
  void ConfigureManager(TScriptManager& Manager) override;
  void ScriptAlterItem(TMakeItem& Item, TCompareResult& Result, bool& ReCreate) override;
  bool ScriptDropItem(TMakeItem& Item, TCompareResult& Result, TBaseObject* Object) override;
  bool ScriptCreateItem(TMakeItem& Item, TCompareResult& Result, TBaseObject* Object) override;
  void AfterWalk() override;
  std::string MissingFileSpacesText() override;
  bool UsesStartTrans() const override { return true; }
  bool AlwaysAddEnd() const override { return false; }

private:
  void AlterItem(TMakeItem& Item, TCompareResult& Result, bool& ReCreate, TBaseObject* Source,
                 TBaseObject* Target);
  bool IgnoreCase() const;
  /// Runs a handler that must not end the walk: a fault takes back the steps it added (a drop
  /// without its re-create would lose the object) and becomes an esBad alert naming Object.
  void Guarded(const char* Handler, const TBaseObject* Object, const std::function<void()>& Body);
  /// The target columns declared with Type whose table and column the source keeps.
  std::vector<std::pair<TColumn*, TBaseTable*>> KeptColumnsUsing(const TUDT& Type);
  /// Puts back the sequence starts a run raised to the target's position.
  void RestoreSequenceStarts();
  /// Lists a new object in the new-schema list when its owner is a user the target lacks.
  void CheckNewOwner(TBaseObject* Object);
  /// Whether the target's users are known and none of them is Owner (ignoring case).
  bool TargetLacksOwner(const std::string& Owner);
  /// Whether the run creates the source user Owner through its own step.
  bool RunCreatesUser(const std::string& Owner) const;
  /// The step that makes the user a listed object needs; an alert when users are ignored.
  void ScriptNewOwner(const TBaseObject& Entry);

  std::vector<std::pair<TBaseSequence*, std::string>> FSequenceStarts;
  /// The target's user names in upper case, read once per bound project.
  std::unordered_set<std::string> FTargetOwners;
  bool FTargetOwnersRead = false;
  /// Owners already named as unknown to a target whose users were not read.
  std::unordered_set<std::string> FUnknownOwnersSaid;
  /// Users made for owners the source has no user object of; they live as long as the steps.
  std::vector<std::unique_ptr<TOracleUser>> FOwnerStandIns;
};

/// Registers the Oracle engine for Oracle targets.
void RegisterOracleEngine();

} // namespace orv
