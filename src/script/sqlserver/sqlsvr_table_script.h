#pragma once
// TSQLSvrTableScript: the T-SQL of one SQL Server table: CREATE TABLE with its indexes and the
// items that travel with it, DROP TABLE, a SELECT over its columns, and the rebuild that creates
// the changed table under a temporary name, copies the rows across, drops the old table and
// renames the new one into its place. A rebuild drops the old table only when the copy is known
// to have succeeded: the copying batch leaves a session flag that every later batch can read.

#include "script/sqlserver/sqlsvr_script.h"

#include <memory>
#include <string>
#include <vector>

namespace orv {

class TForeignKey;
class TInsertColumn;
class TSQLSvrColumnScript;
class TSQLTable;

/// Whether a table or view has a full-text index.
bool HasFullTextIndex(const TBasicObject* Object);

/// The session flag (a temporary table) that a rebuild's copy creates once its rows are in.
extern const char* const kCopyDoneFlag;

class TSQLSvrTableScript : public TSQLSvrScript {
public:
  TSQLSvrTableScript(TSchema* ASchema, TSchema* ATargetSchema, TBasicObject* AScriptObject,
                     TMapList* AMapList, TScriptManager* ScriptMgr);

  bool HasInlineConstraints = false;
  /// The row copy of a rebuild (not owned), set by the caller before DescribeAsReCreate.
  std::vector<TInsertColumn*> FInsertColumns;
  bool FDoingRecreate = false;
  std::string FTopTransScript;
  std::string FBotTransScript;
  bool TargetIsMem = false;
  bool SourceIsMem = false;
  bool FRemoveColEncrypt = false;
  /// The drop of a rebuild follows a copy: it runs only when the copy's flag is set.
  bool FDropAfterCopy = false;
  /// Foreign keys are added WITH NOCHECK whatever they say (the key itself is not changed).
  bool FForceNoCheck = false;

  bool Describe() override;
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
  bool GetDependentItems(TStringList& ADependList, bool IgnoreFK) override;
  bool DescribeIndexesWithoutPK() override;
  bool DescribePermissions() override;

  virtual std::unique_ptr<TSQLSvrColumnScript> NewColumnScript(TColumn* Column);
  virtual bool DescribeAsReCreate(TSQLTable* TargetTable);
  virtual bool DescribeCols(TSQLTable* CItem, bool StopAdvanced);
  virtual std::string DescribeName(int Style, bool WantIfThenTest);
  virtual std::string DescribeColumn(TColumn* ColItem);
  virtual void DescribeColumns(bool AsSelect);
  // ---- Constraints, foreign keys and full-text ----
  /// A unique or check constraint inline (into the main section) or as a statement (into
  /// the constraint list); the text, empty when nothing was written.
  std::string DescribeConstraint(TConstraint* CItem, const std::string& SourceName,
                                 const std::string& SourceOwner, bool ForceInline,
                                 bool ClearList) override;
  virtual bool DescribeDropConstraint(TConstraint* CItem);
  virtual bool DescribeFK(TForeignKey* FItem, bool DescriptOnly);
  /// Every foreign key of the table, unless a synchronisation script asks for each alone.
  virtual bool DescribeFKs();
  virtual bool DescribeDropFK(TForeignKey* FItem);
  virtual bool DescribeDropFKs();
  virtual bool DescribeEmbeddedConstraints() { return true; }
  virtual bool DescribeFullTextIndex();
  virtual bool DescribeAddFullTextCol(TBasicObject* FTC);
  virtual bool DescribeDropFullTextCol(TBasicObject* FTC);
  virtual bool DescribeFullTextChange(int Mode);
  virtual bool GetDependentCols(TColumn* ColItem, TStringList& ADependList);

  // ---- Column changes, defaults and rules ----
  virtual bool DescribeColumnAdd(const TCustomList& ColItems);
  virtual bool DescribeColumnIndAdd(TColumn* ColItem);
  virtual bool DescribeColumnDrop(TColumn* ColItem);
  /// Mode 0 definition, 1/2 ROWGUIDCOL, 10/20 NOT FOR REPLICATION, 100/200 SPARSE, 300 rename
  /// to NewName, 400/500 masking; any other mode writes nothing.
  virtual bool DescribeColumnAlter(TColumn* ColItem, int Mode, const std::string& NewName);
  virtual bool DescribeAlterDataType(TColumn* CItem, bool AsCreate);
  virtual bool DescribeAlterXMLCollection(TColumn* CItem, TBasicObject* XML, bool AsCreate);
  bool DefaultNeedsToBeUnbound();
  virtual bool DescribeDefault(TColumn* ColItem);
  virtual bool DescribeDropDefault(TColumn* CItem, bool UnbindOnly);
  virtual bool DescribeRule(TColumn* CItem);
  virtual bool DescribeDropRule(TColumn* CItem);
  bool CheckForDependAction(TDependItem* Item, TDependStyle DepStyle) override;

  bool DescribeDropSpecial(TSQLTable* TargetTable, TSQLTable* SourceTable);
  /// System versioning off on a temporal table (and its key dropped when asked).
  void DescribeStopVersioning(TSQLTable* TargetTable, TSQLTable* SourceTable, bool DoDropPk);
  bool DescribeStartVersioning(TSQLTable* TargetTable);
  /// ALTER TABLE ... SET (SYSTEM_VERSIONING = ON (HISTORY_RETENTION_PERIOD = ...)) with this
  /// temporal table's retention (INFINITE when it keeps its history for ever); false for a
  /// table that is not temporal or a level without the option.
  bool DescribeHistoryRetention();
  bool DescribeExtendedProp();
  void DescribeCopyData(TSQLTable* Table, bool IntoTemp);
  void RemoveTemporalInsertColumns();
  void DescribeSwapTables(TSQLTable* Table, TSQLTable* TargetTable);

protected:
  void CheckTableOptions(const char* What) const;
  bool ForeignKeysIgnored() const;
  bool FullTextIgnored() const;
  /// False, with the esBad alert, for a column that names no table.
  bool OwnerTableKnown(const TColumn& Column);
  /// WITH NOCHECK for a constraint or key that is not trusted (or forced so).
  bool WantsNoCheck(bool NotTrusted, bool Disabled, int32_t ForceTrusted) const;
  bool ReplicationWanted(bool NotReplicated) const;
  /// The guard line in front of one step of a rebuild.
  std::string StepGuard(bool MemoryTables) const;
  /// The test, right before a DROP of a rebuild, that the copy succeeded.
  static std::string CopyDoneTest();
  /// Stops the script (SET NOEXEC ON) unless the copy's flag is set: both tables stay.
  void StopUnlessCopied();
  /// The guard of a change to one column: the column test when columns are scripted one by
  /// one, else the table test.
  std::string ColumnGuard(const TColumn& Column);
  /// [owner].[table].[column] of the column for the binding procedures, as literal text.
  std::string BindingName(const TColumn& Column) const;
  void NotNullAlert(const TColumn& Column);
  bool IsAzureLevel() const { return GenScriptAs == 2006 || GenScriptAs == 2013; }
};

} // namespace orv
