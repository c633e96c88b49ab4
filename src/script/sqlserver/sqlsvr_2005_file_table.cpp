// File tables (CREATE TABLE ... AS FILETABLE with their directory and collation options), the
// database statement that file tables need, and every full-text statement of a SQL Server
// 2005-and-later table, handed to the 2005 full-text writer.

#include "script/sqlserver/sqlsvr_2005_table_script.h"

#include "script/sqlserver/sqlsvr_fulltext_script.h"
#include "script/sqlserver/tsql_quote.h"

#include "model/full_text.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_view.h"
#include "project/options.h"
#include "project/sqlsvr_options.h"

#include <fmt/format.h>

#include <stdexcept>

namespace orv {

// An object that is not a file table leaves the script empty and gives false, while missing
// options are a caller's error and throw. The type test comes first, so the wrong object never
// reaches the throw.
bool TSQLSvrFileTableScript::Describe() {
  if (!dynamic_cast<TSQLFileTable*>(FScriptObject)) {
    ClearAllScript();
    return false;
  }
  if (!FOptions)
    throw std::logic_error("You must have assigned options to describe a filetable");
  return DescribeFileTable();
}

std::string TSQLSvrFileTableScript::DescribeName(int Style, bool WantIfThenTest) {
  // Style 5 has no name text for a file table; the other styles are those of the 2008 table
  // writer.
  if (Style == 5)
    return {};
  return TSQLSvr2008TableScript::DescribeName(Style, WantIfThenTest);
}

// Writes the CREATE TABLE first and then what hangs on it: indexes, constraints, the full-text
// index, foreign keys, triggers, extended properties and permissions. Each of these names the
// table, so none may move above it. The full-text index also needs a unique index as its key,
// which is why it follows the indexes and constraints.
bool TSQLSvr2005TableScript::DescribeFileTable() {
  ClearAllScript();
  auto* table = dynamic_cast<TSQLFileTable*>(FScriptObject);
  if (!table)
    return false;
  if (!FOptions)
    throw std::logic_error("You must have assigned options to describe a column");
  if (!TableOpts())
    throw std::logic_error("You must have assigned table options to describe a column");
  if (ShowHints)
    AddStr("-- File Table Structure", TEOC::teNo);
  DoShowPrint(fmt::format("{} table", GetPrintName(table)), false);
  // No batch end here: DescribeFileTableEnd continues the same statement with its storage and WITH
  // clauses and closes it with GO.
  AddStr(DescribeName(4, true) + " AS FILETABLE", TEOC::teNo);
  DescribeFileTableEnd(table);
  // Azure takes no storage or options: the statement still ends its batch.
  if (IsAzureLevel())
    AddGo();
  // DescribeIndexes and DescribeConstraints fill their own lists, which reach the script only
  // through the AddStrs call after each.
  DescribeIndexes();
  AddStrs(FIndexes, TEOC::teNone);
  DescribeConstraints();
  AddStrs(FConstraints, TEOC::teNone);
  DescribeFTIWithDepend();
  DescribeFKs();
  GenEmbeddedTrigger(table);
  if (FShowExtended && Want_ExtProperties())
    DescribeExtendedProp();
  if (FShowProperties)
    DescribePermissions();
  return true;
}

// Finishes the statement opened by DescribeFileTable. T-SQL fixes the order of the clauses: the
// filegroup, then FILESTREAM_ON, then WITH, so the blocks below cannot be exchanged. For an Azure
// level nothing is written, not even the GO.
void TSQLSvr2005TableScript::DescribeFileTableEnd(TSQLTable* Table) {
  if (IsAzureLevel() || !Table)
    return;
  const bool ignoreGroups = IgnoresFileGroups();
  if (!ignoreGroups) {
    std::string storage;
    AddTableStorage(*Table, storage);
    if (!storage.empty())
      AddStr(storage, TEOC::teNo);
    // FILESTREAM_ON is written from level 2008 up, and only if the table names a filestream group.
    // It falls under the same ignore switch as the ordinary filegroup.
    if (GenScriptAs > 2007 && !Table->Filestream.empty())
      AddStr(fmt::format("FILESTREAM_ON {} ", Q(Table->Filestream)), TEOC::teNo);
  }
  const auto* fileTable = dynamic_cast<const TSQLFileTable*>(Table);
  const std::string directory = fileTable ? fileTable->Directory : std::string();
  // A file table read without its file-name collation takes the database's: the clause
  // cannot stand empty.
  std::string collation = fileTable ? fileTable->FTCollation : std::string();
  if (collation.empty())
    collation = "database_default";
  // The directory line carries its comma because the collation line always follows. The collation
  // line has none, so the compression clause, when there is one, brings its own comma in the
  // format below.
  std::string options = fmt::format("{}FILETABLE_DIRECTORY = {},", ISpaces(), TSqlNLiteral(directory));
  options = fmt::format("{}\r\n{}FILETABLE_COLLATE_FILENAME = {}", options, ISpaces(), collation);
  const TBaseTableOptions* table = TableOpts();
  const std::string compression =
      table && table->IgnoreDataCompression ? std::string() : GetCompressionClause(Table);
  if (!compression.empty())
    AddStr(fmt::format("WITH (\r\n{},\r\n{})", options, compression), TEOC::teGO);
  else
    AddStr(fmt::format("WITH (\r\n{}\r\n)", options), TEOC::teGO);
}

// Builds one ALTER DATABASE statement that gives the target the file table settings of the source.
// The source must be a TSQL2012Schema, which holds those settings; otherwise the script stays
// empty and the result is false.
bool TSQLSvr2005TableScript::DescribeFileTableStream(TSQLSvrBaseSchema* SrcSchema,
                                                     TSQLSvrBaseSchema* TgtSchema) {
  ClearAllScript();
  const auto* source = dynamic_cast<const TSQL2012Schema*>(SrcSchema);
  if (!FScriptObject || !SrcSchema || !TgtSchema || !source)
    return false;
  if (ShowHints)
    AddStr("-- Alter Database to Support File Table", TEOC::teNo);
  DoShowPrint(fmt::format("Alter Database {} to Support File Tables", TgtSchema->DatabaseName),
              true);
  AddStr(Describe_AlterDatabase(), TEOC::teNo);
  // State 1 gives READ_ONLY and state 2 gives FULL; every other value, such as 0, gives OFF.
  const char* access = source->FileTablesState == 1   ? "READ_ONLY"
                       : source->FileTablesState == 2 ? "FULL"
                                                      : "OFF";
  AddStr(fmt::format("  SET FILESTREAM( NON_TRANSACTED_ACCESS = {}, ", access), TEOC::teNo);
  AddStr(fmt::format("                  DIRECTORY_NAME        = {}) ",
                     TSqlNLiteral(source->FileTablesDIR)),
         TEOC::teNo);
  // Ends the statement begun several lines above, the only one of its pieces with a GO. ROLLBACK
  // IMMEDIATE makes the server roll back open transactions at once instead of waiting for them to
  // finish.
  AddStr("  WITH ROLLBACK IMMEDIATE;", TEOC::teGO);
  return true;
}

// ---- Full-text ------------------------------------------------------------------------------

void TSQLSvr2005TableScript::DescribeFTIWithDepend() {
  if (!FScriptObject)
    return;
  // Outside gsmScripter the full-text text is written straight into this script.
  if (GenScriptMode != TGenScriptMode::gsmScripter) {
    DescribeFullTextIndex();
    return;
  }
  // In a synchronisation script the index is a request of its own, ordered after what it
  // depends on.
  TBasicObject* index = nullptr;
  // A view holds a single full-text index and a table a list, of which the first is taken, since
  // SQL Server allows one per table. An object without one makes no request.
  if (auto* view = dynamic_cast<TSQL2008View*>(FScriptObject))
    index = view->FullTextIndex();
  else if (auto* table = dynamic_cast<TSQLTable*>(FScriptObject);
           table && table->FullTextIndexes().Count() > 0)
    index = table->FullTextIndexes().As<TBasicObject>(0);
  if (index)
    NewCreateScript(index, dynamic_cast<TBaseObject*>(FScriptObject),
                    TDescription::tdCreateFullTextIndex);
}

namespace {

// Sets up a full-text writer that shares the caller's items and current section. The methods below
// follow one pattern: build it, let it describe into its own lists, then bring the result back
// with AddAllStrs. Without that last call the text would be lost with the writer.
std::unique_ptr<TSQLSvr2005FullTextScript> FullTextWriter(TSQLSvrScript& Caller, TSchema* Source,
                                                          TSchema* Target, TBasicObject* Object,
                                                          TMapList* Map, TScriptManager* Manager) {
  auto writer = std::make_unique<TSQLSvr2005FullTextScript>(Source, Target, Object, Map, Manager);
  writer->SetItems(Caller);
  writer->CurrentSetMode = Caller.CurrentSetMode;
  return writer;
}

} // namespace

// False means that nothing was written, because full text is ignored or the object has no
// full-text index.
bool TSQLSvr2005TableScript::DescribeFullTextIndex() {
  if (FullTextIgnored() || !HasFullTextIndex(FScriptObject))
    return false;
  auto writer = FullTextWriter(*this, GetSQLSchema(), GetSQLTargetSchema(), FScriptObject,
                               FMapList, FScriptMgr);
  // Must be set before Describe, which is where the writer produces its text.
  writer->FAltUniqueIndex = FAltUniqueIndex;
  writer->Describe();
  AddAllStrs(*writer, true, true);
  return true;
}

// Unlike DescribeFullTextIndex, this does not ask whether the object has an index, so the caller
// decides that there is one to drop.
bool TSQLSvr2005TableScript::DescribeDropFullTextIndex() {
  if (GenScriptAs == 2006 || FullTextIgnored())
    return false;
  auto writer = FullTextWriter(*this, GetSQLSchema(), GetSQLTargetSchema(), FScriptObject,
                               FMapList, FScriptMgr);
  writer->DescribeDrop(FScriptObject);
  AddAllStrs(*writer, true, true);
  return true;
}

bool TSQLSvr2005TableScript::DescribeFullTextChange(int Mode) {
  if (FullTextIgnored())
    return false;
  auto writer = FullTextWriter(*this, GetSQLSchema(), GetSQLTargetSchema(), FScriptObject,
                               FMapList, FScriptMgr);
  // Mode is passed on unchanged; its meaning lies with DescribeAlter.
  writer->DescribeAlter(FScriptObject, Mode);
  AddAllStrs(*writer, true, true);
  return true;
}

bool TSQLSvr2005TableScript::DescribeAddFullTextCol(TBasicObject* FTC) {
  auto* column = dynamic_cast<TSQLFullTextColumn*>(FTC);
  if (GenScriptAs == 2006 || !column)
    return false;
  if (!column->FullTextIndex) {
    UnknownItemAlert("Full-text column without an index", column->ColName);
    return false;
  }
  // The writer is built on the index that owns the column, not on the table, which goes to
  // DescribeFTColAdd separately. That is why a column without an index is reported and left out
  // above.
  auto writer = FullTextWriter(*this, GetSQLSchema(), GetSQLTargetSchema(), column->FullTextIndex,
                               FMapList, FScriptMgr);
  writer->DescribeFTColAdd(column, FScriptObject);
  AddAllStrs(*writer, true, true);
  return true;
}

bool TSQLSvr2005TableScript::DescribeDropFullTextCol(TBasicObject* FTC) {
  if (GenScriptAs == 2006 || !FTC)
    return false;
  auto* column = dynamic_cast<TFullTextColumn*>(FTC);
  // The index stays null if FTC is not a TFullTextColumn or has no index. The writer is built all
  // the same, and FTC and the table are handed to DescribeFTColDrop directly.
  TBasicObject* index = column ? column->FullTextIndex : nullptr;
  auto writer =
      FullTextWriter(*this, GetSQLSchema(), GetSQLTargetSchema(), index, FMapList, FScriptMgr);
  writer->DescribeFTColDrop(FTC, FScriptObject);
  AddAllStrs(*writer, true, true);
  return true;
}

bool TSQLSvr2005TableScript::DescribeFullTextStop() {
  auto writer = FullTextWriter(*this, GetSQLSchema(), GetSQLTargetSchema(), FScriptObject,
                               FMapList, FScriptMgr);
  // The search property list is switched off before the transaction starts.
  writer->CurrentSetMode = TToStringList::ttTranPre;
  writer->DescribeStopSearchList();
  AddAllStrs(*writer, true, true);
  return true;
}

} // namespace orv
