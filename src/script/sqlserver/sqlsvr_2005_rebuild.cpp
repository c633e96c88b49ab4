// The rebuild of a SQL Server 2005-and-later table, column changes of these levels and the
// names a table depends on. A table is rebuilt in one pass (new table under a temporary name,
// rows copied, tables swapped) or, when a memory-optimised or system-versioned table takes
// part and a rename cannot swap it in, in two steps: the rows go out to a plain temporary
// table and come back into the rebuilt table. Every DROP of either form runs only when the
// copy before it succeeded; a failed copy keeps both tables and stops the script.

#include "script/sqlserver/sqlsvr_2005_table_script.h"

#include "script/script_manager.h"
#include "script/sqlserver/sqlsvr_column_script.h"
#include "script/sqlserver/tsql_quote.h"

#include "model/column.h"
#include "model/full_text.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_table.h"
#include "project/options.h"
#include "project/sqlsvr_options.h"

#include <fmt/format.h>

namespace orv {

namespace {

bool IsMemoryTable(const TBasicObject* Table) {
  const auto* table = dynamic_cast<const TSQL2008Table*>(Table);
  return table && table->IsMemoryOpt;
}

bool IsVersionedTable(const TBasicObject* Table) {
  const auto* table = dynamic_cast<const TSQL2008Table*>(Table);
  return table && table->TemporalType == 2;
}

// Restores a flag when the scope ends, also on failure.
struct TFlagScope {
  bool& Flag;
  bool Saved;
  TFlagScope(bool& AFlag, bool Value) : Flag(AFlag), Saved(AFlag) { Flag = Value; }
  ~TFlagScope() { Flag = Saved; }
};

} // namespace

void TSQLSvr2005TableScript::ApplyMemoryRule() {
  if (!IsMemoryTable(FScriptObject))
    return;
  if (FScriptMgr)
    FScriptMgr->StopTransaction = true;
  SetIsMemType(IsMemType() + 1);
}

void TSQLSvr2005TableScript::MovePostToCurrent() {
  if (PostScript().Empty())
    return;
  TStringList post;
  post.Assign(&PostScript());
  PostScript().Clear();
  AddStrs(post, TEOC::teNone);
}

bool TSQLSvr2005TableScript::DescribeAsReCreate(TSQLTable* TargetTable) {
  SourceIsMem = false;
  TargetIsMem = false;
  ClearAllScript();
  auto* table = dynamic_cast<TSQLTable*>(FScriptObject);
  if (!table) {
    UnknownItemAlert("Table", FScriptObject ? FScriptObject->DisplayName() : std::string("nil"));
    return false;
  }
  CheckTableOptions("Table");
  SourceIsMem = IsMemoryTable(table);
  TargetIsMem = IsMemoryTable(TargetTable);
  if (SourceIsMem || TargetIsMem)
    SetIsMemType(IsMemType() + 1);
  if (SourceIsMem || TargetIsMem || IsVersionedTable(TargetTable)) {
    TwoStepRebuild(table, TargetTable);
    return false;
  }
  SinglePassRebuild(table, TargetTable, UsesInlineForm(*table));
  return true;
}

void TSQLSvr2005TableScript::SinglePassRebuild(TSQLTable* Table, TSQLTable* TargetTable,
                                               bool Inline) {
  TempTableName = GenRecreateTableName(Table->GetName());
  FDoingRecreate = true;
  TFlagScope embedded(FForceEmbedded, true);
  if (ShowHints)
    AddStr("-- Table Structure", TEOC::teNo);
  DoShowPrint(fmt::format("Rebuilding {} using Temp Table {}", GetScriptName(Table, false, true),
                          TempTableName),
              true);
  AsAlter = true;
  AddStr(DescribeName(5, true), TEOC::teNo);
  AsAlter = false;
  DescribeCols(Table, false);
  DescribePeriod();
  if (Inline) {
    FUseTempName = true;
    GenerateInlineConstraints = true;
    DescribeInlineIndexes();
    DescribeNeededInlineConstraints();
  }
  DescribeTableEnd(Table);
  // Azure keeps the collected lines until the tables have been swapped.
  if (!IsAzureLevel())
    MovePostToCurrent();
  DescribeCopyData(Table, true);
  DescribeSwapTables(Table, TargetTable);
  TempTableName.clear();
  FUseTempName = false;
  AsAlter = false;
  if (Inline) {
    MovePostToCurrent();
    DescribeNonInlineIndexes();
    AddStrs(FIndexes, TEOC::teNone);
  } else {
    GenerateInlineConstraints = false;
    DescribeIndexes();
    AddStrs(FIndexes, TEOC::teNone);
    DescribeConstraints();
    AddStrs(FConstraints, TEOC::teNone);
    FConstraints.Clear();
  }
  DescribeTableProperties(false);
  DescribeCheckConstraints();
  AddStrs(FConstraints, TEOC::teNone);
  if (GenScriptAs != 2006)
    DescribeChangeTracking(false, false);
  DescribeFKs();
  DescribeFTIWithDepend();
  if ((SourceIsMem || TargetIsMem) && FScriptMgr)
    FScriptMgr->StopTransaction = true;
}

void TSQLSvr2005TableScript::TwoStepRebuild(TSQLTable* Table, TSQLTable* TargetTable) {
  TempTableName = GenRecreateTableName(Table->GetName());
  FDoingRecreate = true;
  TFlagScope embedded(FForceEmbedded, true);
  if (ShowHints)
    AddStr("-- Table Structure", TEOC::teNo);
  DoShowPrint(fmt::format("Rebuilding {} using Temp Table {}", GetScriptName(Table, false, true),
                          TempTableName),
              true);
  // 1. The rows go out into a plain table under the temporary name.
  AsAlter = true;
  AddStr(DescribeName(5, true), TEOC::teNo);
  AsAlter = false;
  DescribeCols(Table, true);
  AddStr(")", TEOC::teNo);
  AddGo();
  if (!IsAzureLevel())
    MovePostToCurrent();
  DescribeCopyData(Table, true);
  const std::string tempName = TempTableName;
  // The temporary table is created under the mapped owner: it is dropped under that name.
  const std::string tempTable = GetScriptName(Table);
  TempTableName.clear();
  AsAlter = false;

  // 2. The existing table goes, only once its rows are safe.
  StopUnlessCopied();
  if (TargetTable) {
    TFlagScope keep(IgnoreClear, true);
    TFlagScope afterCopy(FDropAfterCopy, true);
    DescribeDropSpecial(TargetTable, Table);
  }
  // The copy back records its own outcome.
  AddStr(fmt::format("IF OBJECT_ID(N'tempdb..{}') IS NOT NULL", kCopyDoneFlag), TEOC::teNo);
  AddStr(fmt::format("  DROP TABLE {}", kCopyDoneFlag), TEOC::teGO);

  // 3. The rebuilt table under its own name, and the rows back into it.
  AddStr(DescribeName(Table->HasColumns() ? 0 : 4, true), TEOC::teNo);
  DescribeCols(Table, false);
  DescribePeriod();
  GenerateInlineConstraints = true;
  DescribeInlineIndexes();
  DescribeNeededInlineConstraints();
  DescribeTableEnd(Table);
  TempTableName = tempName;
  DescribeCopyData(Table, false);
  TempTableName.clear();

  // 4. The temporary table goes once the rows are back.
  StopUnlessCopied();
  AddStr(CopyDoneTest(), TEOC::teNo);
  AddStr("BEGIN", TEOC::teNo);
  AddStr(fmt::format("  DROP TABLE {}", kCopyDoneFlag), TEOC::teNo);
  AddStr(fmt::format("   DROP TABLE {}", tempTable), TEOC::teNo);
  AddStr("END", TEOC::teGO);

  DescribeNonInlineIndexes();
  AddStrs(FIndexes, TEOC::teNone);
  DescribeCheckConstraints();
  AddStrs(FConstraints, TEOC::teNone);
  if (GenScriptAs != 2006)
    DescribeChangeTracking(false, false);
  DescribeFKs();
  DescribeFTIWithDepend();
  if ((SourceIsMem || TargetIsMem) && FScriptMgr)
    FScriptMgr->StopTransaction = true;
}

// ---- Column changes -------------------------------------------------------------------------

bool TSQLSvr2005TableScript::DescribeColumnAlter(TColumn* ColItem, int Mode,
                                                 const std::string& NewName) {
  if (!ColItem)
    return false;
  // The first Azure generation takes only a new definition or a rename.
  if (GenScriptAs == 2006 && Mode != 0 && Mode != 300)
    return false;
  bool written = false;
  if (Mode == 0) {
    if (!OwnerTableKnown(*ColItem))
      return false;
    TSQLSvr2005ColumnScript writer(FSchema, FTargetSchema, ColItem, FMapList, FScriptMgr);
    writer.SetOptions(FOptions);
    writer.SetItems(*this);
    writer.AsAlter = true;
    const std::string definition = writer.DescribeAsAlter();
    AddStr(ColumnGuard(*ColItem), TEOC::teNo);
    AddStr(DescribeName(1, false), TEOC::teNo, TToStringList::ttStd);
    AddStr(fmt::format("{} ALTER COLUMN {}", ISpaces(), definition), TEOC::teGO);
    written = true;
  } else {
    written = TSQLSvrTableScript::DescribeColumnAlter(ColItem, Mode, NewName);
  }
  if (written)
    ApplyMemoryRule();
  return written;
}

bool TSQLSvr2005TableScript::DescribeColumnDrop(TColumn* ColItem) {
  const bool result = TSQLSvrTableScript::DescribeColumnDrop(ColItem);
  if (result)
    ApplyMemoryRule();
  return result;
}

// ---- Dependencies ---------------------------------------------------------------------------

static void AddUnique(TStringList& List, const std::string& Name) {
  if (!Name.empty() && List.IndexOf(Name) < 0)
    List.Add(Name);
}

bool TSQLSvr2005TableScript::GetDependentCols(TColumn* ColItem, TStringList& ADependList) {
  TSQLSvr2005ColumnScript writer(FSchema, FTargetSchema, ColItem, FMapList, FScriptMgr);
  writer.SetItems(*this);
  writer.GetDependentItems(ADependList, false);
  return true;
}

bool TSQLSvr2005TableScript::GetDependentItems(TStringList& ADependList, bool IgnoreFK) {
  if (!TSQLSvrTableScript::GetDependentItems(ADependList, IgnoreFK))
    return false;
  const auto* table = dynamic_cast<const TSQL2005Table*>(FScriptObject);
  if (!table || IgnoresFileGroups() || GenScriptAs == 2006)
    return true;
  if (const auto* index = table->FullTextIndexes().Count() > 0
                              ? table->FullTextIndexes().As<TFullTextIndex>(0)
                              : nullptr)
    AddUnique(ADependList, index->Catalog);
  AddUnique(ADependList, table->PartitionCol);
  AddUnique(ADependList, table->GetFileGroup());
  AddUnique(ADependList, table->GetTextFileGroup());
  return true;
}

bool TSQLSvr2008TableScript::GetDependentItems(TStringList& ADependList, bool IgnoreFK) {
  const bool result = TSQLSvr2005TableScript::GetDependentItems(ADependList, IgnoreFK);
  const auto* table = dynamic_cast<const TSQL2008Table*>(FScriptObject);
  if (!result || !table)
    return result;
  if (const auto* index = table->FullTextIndexes().Count() > 0
                              ? table->FullTextIndexes().As<TSQL2008FullTextIndex>(0)
                              : nullptr) {
    AddUnique(ADependList, index->Stoplist);
    AddUnique(ADependList, index->GetFileGroup());
  }
  return result;
}

bool TSQLSvr2012TableScript::GetDependentItems(TStringList& ADependList, bool IgnoreFK) {
  if (!TSQLSvr2008TableScript::GetDependentItems(ADependList, IgnoreFK))
    return false;
  const auto* table = dynamic_cast<const TSQLTable*>(FScriptObject);
  if (const auto* index = table && table->FullTextIndexes().Count() > 0
                              ? table->FullTextIndexes().As<TSQL2012FullTextIndex>(0)
                              : nullptr)
    AddUnique(ADependList, index->SearchPropertyList);
  return true;
}

} // namespace orv
