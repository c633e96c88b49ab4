#pragma once
// TMySQL_MakeScriptEngine: the synchronisation engine of MySQL and MariaDB targets. On the
// shared frame it decides for each changed table between ALTER and rebuild, protects the keys,
// indexes and checks around a change, carries column data over a rebuild, and drops and
// re-creates changed views, routines and triggers.

#include "script/dialect_script_engine.h"

#include <string>

namespace orv {

class TIndex;
class TMySQLTable;

class TMySQL_MakeScriptEngine : public TDialectScriptEngine {
public:
  using TDialectScriptEngine::TDialectScriptEngine;

  // ---- Tables ----
  bool ScriptModifiedTable(TCompareResult& ResValue, bool& ReCreate, bool CheckOnly) override;
  void ScriptReCreateTable(TCompareResult& ResValue, TDescription NewAction) override;
  void ScriptNewTableSubItems(TBaseObject* Table) override;
  bool TableMod_CheckRemove(TCompareResult& Item, TCompareResult& ResValue) override;
  bool TableMod_CheckNew(TCompareResult& Item, TCompareResult& ResValue) override;
  bool TableMod_CheckModified(TCompareResult& Item, TCompareResult& ResValue) override;
  bool ProcessTableSubItems(TBaseList* Groups, TBaseObject* SourceTable, TBaseObject* TargetTable,
                            int Flag) override;
  void RecreateFullTextIndex(TBaseTable* SourceTable, TBaseTable* TargetTable, bool AsAlter,
                             bool WithDrop);
  void DropAndRecreateKey(TColumn* TgtCol, TColumn* SrcCol, TBaseObject* SrcTable,
                          TBaseObject* TgtTable, TKeyRecreateRequest Request) override;
  void RecreateKeyDependents(TBasicObject* Column, TBaseObject* TargetTable,
                             TBaseObject* SourceTable, bool DropOnly, bool ByColumn) override;
  void ProtectForeignKeysOverIndex(TIndex& Index, TBaseTable* Table, TBaseTable* SourceTable);
  /// By index (Mode 1): MySQL names no index a key references; the keys that reference the
  /// index's leading column go before it and come back after it, as by that column (Mode 2).
  void ProtectReferencingFKs(TBaseList* TableList, TBaseObject* Table, const std::string& Name,
                             int Mode, bool DropOnly) override;
  void ProtectIndexDependents(TIndex* Index, TBaseObject* DropParent, bool DropOnly);
  bool TargetHasTableItem(const TBasicObject* Item, int ItemKind) override;
  bool FKMatchesTable(const TForeignKey* FK, const TBaseTable* Table, bool Referenced) override;

  // ---- Column data of a rebuild ----
  std::string QuoteName(const std::string& Name) override;
  /// A MySQL timestamp is a date and time like any other: only generated columns are left out.
  bool ColumnDataCopyable(const TColumn& Column) const override;
  bool CanTransferColumnData(TColumn& New, TColumn& Old) override;
  bool CheckColumnTransfer(TColumn&) override { return true; }
  bool AssignTransferDefault(TColumn& Column) override;
  bool BuildTransferCast(TColumn& New, TColumn& Old) override;
  std::string RecreateDataTypes() override { return {}; }
  void AddNeededColumnUDTs(TBaseObject*) override {}

  // ---- Other objects ----
  bool ScriptModifiedObject(TCompareResult& Result, bool Forced);
  bool ScriptModifiedTrigger(TCompareResult& Result);

protected:
  std::unique_ptr<TScriptManager> CreateManager() override;
  const TDialectSteps& Steps() const override;
  void ScriptAlterItem(TMakeItem& Item, TCompareResult& Result, bool& ReCreate) override;
  bool ScriptDropItem(TMakeItem& Item, TCompareResult& Result, TBaseObject* Object) override;
  bool ScriptCreateItem(TMakeItem& Item, TCompareResult& Result, TBaseObject* Object) override;
  int32_t TraceBase() const override { return 9302; }
  void CheckTargetRows(TScriptManager& Manager) override;

private:
  /// Drops, first, every dangling foreign key of the target named as Key (or as a key of the
  /// table): the server refuses a key whose name the database still holds. The keys of
  /// Rebuilt, a target table the script rebuilds, go with it and are left alone.
  void DropDanglingNamesake(const TForeignKey& Key, const TBaseTable* Rebuilt = nullptr);
  void DropDanglingNamesakes(const TBaseTable& SourceTable, const TBaseTable* Rebuilt = nullptr);
  /// Whether the script drops or changes every key of Target over its AUTO_INCREMENT column.
  bool LosesAutoIncrementKey(const TMySQLTable& Source, const TMySQLTable& Target);
  bool AutoIncrementChanged(const TBaseTable& Source, const TBaseTable& Target);
  bool IgnoreCase() const;
  /// Whether the source's Index is the one the server made for a key the script adds to the
  /// target table: the key makes it again, as the server made the source's.
  bool LeftToTheNewKey(const TIndex& Index, const TBaseTable* SourceTable, const TBaseTable* TargetTable);
  /// True while a rebuild is protected: the old table goes whole, with its checks.
  bool FInRebuild = false;
};

/// Registers the MySQL writers, manager and engine, and the loader's definition fill.
void InstallMySQLScriptServices();

} // namespace orv
