#pragma once
// The table writers of SQL Server 2005 and every later level (Azure SQL included). Beside the
// base table writer they know the storage and option clauses of newer servers: graph tables,
// partitioned, FILESTREAM and text/image storage, memory-optimised, system-versioned, stretched
// and ledger tables, data compression, lock escalation and change tracking; every index form
// from XML and spatial to columnstore, hash and JSON; inline constraints for table types; file
// tables; full-text statements; and the rebuild that copies the rows out and back when a table
// cannot be swapped in by a rename.

#include "script/sqlserver/sqlsvr_table_script.h"

#include <string>

namespace orv {

class TSQLSvrBaseSchema;

class TSQLSvr2005TableScript : public TSQLSvrTableScript {
public:
  TSQLSvr2005TableScript(TSchema* ASchema, TSchema* ATargetSchema, TBasicObject* AScriptObject,
                         TMapList* AMapList, TScriptManager* ScriptMgr);

  /// Set whenever an inline index or constraint was written (nothing reads it yet).
  bool HasInlineConstraints = false;

  void SetItems(const TBaseScript& Origin) override;
  bool Describe() override;
  bool GetDependentItems(TStringList& ADependList, bool IgnoreFK) override;
  std::unique_ptr<TSQLSvrColumnScript> NewColumnScript(TColumn* Column) override;
  bool DescribeCols(TSQLTable* CItem, bool StopAdvanced) override;
  std::string DescribeColumn(TColumn* ColItem) override;
  bool GetDependentCols(TColumn* ColItem, TStringList& ADependList) override;

  // ---- Create script and table options ----
  void DescribeTableEnd(TSQLTable* Table);
  std::string GetRemoteDataArchiveClause(const TSQLTable* Table) const;
  bool CanUseTextImage(const TSQLTable* Table) const;
  bool DescribePeriod();
  bool DescribeTableProperties(bool ForceChange);
  bool DescribeStretchTableProperties(bool ForceChange);
  bool DescribeChangeTracking(bool ForceDisable, bool ForScripting);
  void DescribeChangeDatabaseTracking();

  // ---- Indexes ----
  std::string DescribeIndex(TIndex* IItem, const std::string& SourceName,
                            const std::string& SourceOwner, bool ForceInline, int PKMode,
                            bool NoNames) override;
  bool DescribeMemIndex(TIndex* Index, bool AsAlter) override;

  // ---- Constraints ----
  std::string DescribeConstraint(TConstraint* CItem, const std::string& SourceName,
                                 const std::string& SourceOwner, bool ForceInline,
                                 bool ClearList) override;
  bool DescribeEmbeddedConstraints() override;

  // ---- File tables and full-text ----
  bool DescribeFileTable();
  void DescribeFileTableEnd(TSQLTable* Table);
  bool DescribeFileTableStream(TSQLSvrBaseSchema* SrcSchema, TSQLSvrBaseSchema* TgtSchema);
  void DescribeFTIWithDepend();
  bool DescribeFullTextIndex() override;
  bool DescribeDropFullTextIndex() override;
  bool DescribeFullTextChange(int Mode) override;
  bool DescribeAddFullTextCol(TBasicObject* FTC) override;
  bool DescribeDropFullTextCol(TBasicObject* FTC) override;
  bool DescribeFullTextStop();

  // ---- Rebuild and column changes ----
  bool DescribeAsReCreate(TSQLTable* TargetTable) override;
  bool DescribeColumnAlter(TColumn* ColItem, int Mode, const std::string& NewName) override;
  bool DescribeColumnDrop(TColumn* ColItem) override;

protected:
  /// The storage clauses (ON, TEXTIMAGE_ON) of a table, appended to Text.
  void AddTableStorage(const TSQLTable& Table, std::string& Text) const;
  /// The name of an index or constraint: a temporary one while a rebuild renames afterwards.
  std::string ResolveIndexName(const TIndex& Index, const std::string& SourceName,
                               const std::string& SourceOwner);
  std::string DescribeIndexTarget(const TIndex& Index, const std::string& Table) const;
  std::string DescribeIndexOptions(const TIndex& Index, bool WithFileGroup, bool WithCompression);
  std::string DescribeIndexFileGroup(const TIndex& Index) const;
  std::string IndexGuard(const TIndex& Index, const std::string& Table);
  std::string DescribeRegularIndex(TIndex& Index, const std::string& SourceName,
                                   const std::string& SourceOwner, bool ForceInline);
  std::string DescribeXmlIndex(TIndex& Index, const std::string& Table);
  std::string DescribeSpatialIndex(TIndex& Index, const std::string& Table);
  std::string DescribeColumnStoreIndex(TIndex& Index, const std::string& Table, bool Clustered);
  std::string DescribeHashIndex(TIndex& Index);
  std::string DescribePrimaryKey(TIndex& Index, const std::string& SourceName,
                                 const std::string& SourceOwner, bool ForceInline, bool NoNames);
  /// The memory rule: a change to a memory-optimised table runs outside a transaction.
  void ApplyMemoryRule();
  bool UsesInlineForm(const TSQLTable& Table) const;
  bool IgnoresFileGroups() const;
  void SinglePassRebuild(TSQLTable* Table, TSQLTable* TargetTable, bool Inline);
  void TwoStepRebuild(TSQLTable* Table, TSQLTable* TargetTable);
  void MovePostToCurrent();
};

class TSQLSvr2008TableScript : public TSQLSvr2005TableScript {
public:
  using TSQLSvr2005TableScript::TSQLSvr2005TableScript;
  bool GetDependentItems(TStringList& ADependList, bool IgnoreFK) override;
  /// The constraint statements; the unique constraints of a table with FILESTREAM columns
  /// were written inline and are left out.
  bool DescribeConstraints() override;
};

class TSQLSvr2012TableScript : public TSQLSvr2008TableScript {
public:
  using TSQLSvr2008TableScript::TSQLSvr2008TableScript;
  bool GetDependentItems(TStringList& ADependList, bool IgnoreFK) override;
};

class TSQLSvrFileTableScript : public TSQLSvr2008TableScript {
public:
  using TSQLSvr2008TableScript::TSQLSvr2008TableScript;
  bool Describe() override;
  /// A file table has no rebuild name: style 5 gives an empty text.
  std::string DescribeName(int Style, bool WantIfThenTest) override;
};

/// Registers the base, column and table writers of SQL Server by class name.
void RegisterSqlServerTableWriters();

} // namespace orv
