/*
 * Builds the T-SQL for the table in FScriptObject: creation, drop, column SELECT, indexes,
 * properties, permissions, and a rebuild through a temporary table. Columns, properties and
 * permissions are delegated to short-lived writers that receive this object's settings, run, and
 * have their text merged back. A rebuild creates the new table under TempTableName, copies the
 * rows, drops the old table, renames the new one, and then adds indexes, constraints and foreign
 * keys. Copy and swap are tied together by a flag table that the generated script creates after a
 * good copy and tests before the swap drops anything.
 */
#include "script/sqlserver/sqlsvr_table_script.h"

#include "script/script_manager.h"
#include "script/sqlserver/sqlsvr_column_script.h"
#include "script/sqlserver/sqlsvr_permission_script.h"
#include "script/sqlserver/sqlsvr_property_script.h"
#include "script/sqlserver/tsql_quote.h"

#include "model/catalog.h"
#include "model/column.h"
#include "model/definitions.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/full_text.h"
#include "model/index.h"
#include "model/sqlserver/sql_base_object.h"
#include "model/sqlserver/sql_synonym.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_user.h"
#include "model/sqlserver/sql_view.h"
#include "project/options.h"
#include "project/sqlsvr_options.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace orv {

// The leading # makes this a local temporary table, which lasts for the session. It therefore
// survives the GO between batches, where a T-SQL variable would be lost, but the batches must all
// run on one connection.
const char* const kCopyDoneFlag = "#LarchCopyDone";

TSQLSvrTableScript::TSQLSvrTableScript(TSchema* ASchema, TSchema* ATargetSchema,
                                       TBasicObject* AScriptObject, TMapList* AMapList,
                                       TScriptManager* ScriptMgr)
    : TSQLSvrScript(ASchema, ATargetSchema, AScriptObject, AMapList, ScriptMgr) {}

// Missing or unsuitable options are treated as a programming error and throw. Describe,
// DescribeColumns and DescribeAsReCreate do not catch it, so the exception reaches their caller.
void TSQLSvrTableScript::CheckTableOptions(const char* What) const {
  if (!FOptions)
    throw std::logic_error("You must have assigned options to describe a column");
  if (!dynamic_cast<const TCustomSQLSvrTableOptions*>(TableOpts()))
    throw std::logic_error(std::string("You must have assigned SQLSvr table options to describe a ") +
                           What);
}

static std::string TrimRight(std::string Value) {
  while (!Value.empty() && (Value.back() == ' ' || Value.back() == '\t' || Value.back() == '\r' ||
                            Value.back() == '\n'))
    Value.pop_back();
  return Value;
}

// A null pointer or a table that is not a TSQL2008Table fails the cast and counts as not memory
// optimized.
static bool IsMemTable(const TBasicObject* Table) {
  const auto* table = dynamic_cast<const TSQL2008Table*>(Table);
  return table && table->IsMemoryOpt;
}

// TemporalType 2 is the state in which the swap has to write SYSTEM_VERSIONING = OFF before the
// table can be dropped.
static bool IsVersioned(const TBasicObject* Table) {
  const auto* table = dynamic_cast<const TSQL2008Table*>(Table);
  return table && table->TemporalType == 2;
}

// The new writer carries no options yet. Its users call SetItems or SetOptions before asking it
// for text.
std::unique_ptr<TSQLSvrColumnScript> TSQLSvrTableScript::NewColumnScript(TColumn* Column) {
  return std::make_unique<TSQLSvrColumnScript>(FSchema, FTargetSchema, Column, FMapList,
                                               FScriptMgr);
}

// Builds the opening statement for a style, with the existence guard on its own line above. Styles
// 0 and 4 create with a guard, 0 also opening the column list; 5 creates like 0 but without a
// guard, 1 alters and 2 drops. For a table T, style 0 ends in "CREATE TABLE T (", while style 2
// uses the target's name for T.
std::string TSQLSvrTableScript::DescribeName(int Style, bool WantIfThenTest) {
  std::string guard;
  // A drop names the target's table; its guard tests that same name.
  if (WantIfThenTest && Style != 5)
    guard = DescribeIfExists(Style == 2 ? GetTargetName(FScriptObject) : GetScriptName(FScriptObject),
                             Style == 0 || Style == 4, gkObject);
  std::string text = guard.empty() ? std::string() : guard + "\r\n";
  switch (Style) {
  case 0:
  case 5:
    return text + fmt::format("CREATE TABLE {} (", GetScriptName(FScriptObject));
  case 1:
    return text + fmt::format("ALTER TABLE {}", GetScriptName(FScriptObject));
  case 2:
    return text + fmt::format("DROP TABLE {}", GetTargetName(FScriptObject));
  case 4:
    return text + fmt::format("CREATE TABLE {}", GetScriptName(FScriptObject));
  // Any other style gives the bare guard without a line break, for a caller that adds its own
  // statement.
  default:
    return guard;
  }
}

bool TSQLSvrTableScript::DescribeCols(TSQLTable* CItem, bool) {
  if (!CItem)
    return true;
  // Each column gets a fresh writer, so these flags carry from one to the next whether a hint has
  // been written already. Without them a hint could be repeated for every column.
  bool defaultHint = false;
  bool ruleHint = false;
  const int count = CItem->Columns().Count();
  for (int i = 0; i < count; ++i) {
    auto* column = CItem->Columns().As<TColumn>(i);
    if (!column)
      continue;
    std::unique_ptr<TSQLSvrColumnScript> writer = NewColumnScript(column);
    writer->SetItems(*this);
    writer->FDoingRecreate = FDoingRecreate;
    writer->AddExistsDrops = AddExistsDrops;
    writer->FDefaultHintDone = defaultHint;
    writer->FDefaultRuleDone = ruleHint;
    writer->Describe();
    std::string line = writer->ScriptAsSingleLine();
    // The comma depends on the position in the list: with three columns, the first two lines get
    // one and the last does not.
    if (i + 1 < count)
      line += ",";
    AddStr(line, TEOC::teNo);
    AddAllStrs(*writer, false, true);
    defaultHint = writer->FDefaultHintDone;
    ruleHint = writer->FDefaultRuleDone;
  }
  return true;
}

// The column's line is returned rather than added, which leaves its placement and any comma to the
// caller.
std::string TSQLSvrTableScript::DescribeColumn(TColumn* ColItem) {
  std::unique_ptr<TSQLSvrColumnScript> writer = NewColumnScript(ColItem);
  writer->SetItems(*this);
  writer->FDoingRecreate = FDoingRecreate;
  writer->Describe();
  AddAllStrs(*writer, false, false);
  return writer->ScriptAsSingleLine();
}

bool TSQLSvrTableScript::Describe() {
  ClearAllScript();
  auto* table = dynamic_cast<TSQLTable*>(FScriptObject);
  if (!table) {
    UnknownItemAlert("Table", FScriptObject ? FScriptObject->DisplayName() : std::string("nil"));
    return false;
  }
  CheckTableOptions("Table");
  if (ShowHints)
    AddStr("-- Table Structure", TEOC::teNo);
  DoShowPrint(fmt::format("{} table", GetPrintName(table)), false);
  AddStr(DescribeName(0, true), TEOC::teNo);
  DescribeCols(table, false);
  AddRow(")", ClearEndingCRLF, false, false);
  DescribeIndexes();
  // Each list is copied into the script straight after the step that fills it. This matters most
  // for FConstraints, which is written out once for the constraints and once more for the checks.
  AddStrs(FIndexes, TEOC::teNone);
  // Scripter mode leaves out constraints, foreign keys, the embedded trigger, properties and
  // permissions here. The full-text index is still written in every mode.
  if (GenScriptMode != TGenScriptMode::gsmScripter) {
    DescribeConstraints();
    AddStrs(FConstraints, TEOC::teNone);
    DescribeCheckConstraints();
    AddStrs(FConstraints, TEOC::teNone);
    DescribeFKs();
    GenEmbeddedTrigger(table);
    if (FShowExtended && Want_ExtProperties())
      DescribeExtendedProp();
    if (FShowProperties)
      DescribePermissions();
  }
  DescribeFullTextIndex();
  return true;
}

void TSQLSvrTableScript::DescribeColumns(bool AsSelect) {
  // Only the SELECT form clears the script and checks the options. Otherwise the column names and
  // the FROM line are appended to what the script already holds.
  if (AsSelect) {
    ClearAllScript();
    if (!dynamic_cast<TSQLTable*>(FScriptObject))
      return;
    CheckTableOptions("column");
    AddStr("SELECT", TEOC::teNo, TToStringList::ttStd);
  }
  auto* table = dynamic_cast<TSQLTable*>(FScriptObject);
  if (!table)
    return;
  TStringList& main = Script();
  for (int i = 0; i < table->Columns().Count(); ++i) {
    auto* column = table->Columns().As<TColumn>(i);
    if (!column)
      continue;
    std::unique_ptr<TSQLSvrColumnScript> writer = NewColumnScript(column);
    writer->SetOptions(FOptions);
    // The separator is added to the previous line once a further column is known to follow, so the
    // last column ends without a comma.
    if (i > 0 && !main.Empty())
      main.SetStrings(main.Count() - 1, main[main.Count() - 1] + ",");
    main.Add(writer->DescribeColName(AsSelect));
  }
  // A table without known columns still gives a valid statement, "SELECT * FROM" and the table's
  // name.
  if (table->Columns().Count() == 0)
    main.Add("*");
  main.Add(fmt::format("FROM {}", GetScriptName(table)));
}

bool TSQLSvrTableScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  auto* table = dynamic_cast<TSQLTable*>(SchemaTargetObject);
  if (!table)
    return false;
  // Memory-optimized and system-versioned tables need extra steps around the drop, so they take
  // the special path.
  if (IsMemTable(table) || IsVersioned(table))
    return DescribeDropSpecial(table, nullptr);
  // DescribeName takes its table from FScriptObject, so the table to drop is put there for the
  // call. The former object has to be restored, or later sections would describe the dropped
  // table.
  TBasicObject* saved = FScriptObject;
  FScriptObject = table;
  DoShowPrint(fmt::format("Dropping Table {}", GetPrintName(table)), true);
  AddStr(DescribeName(2, true), TEOC::teGO);
  FScriptObject = saved;
  return true;
}

bool TSQLSvrTableScript::DescribeDropSpecial(TSQLTable* TargetTable, TSQLTable* SourceTable) {
  auto* table = dynamic_cast<TSQL2008Table*>(TargetTable);
  if (!table)
    return false;
  TBasicObject* saved = FScriptObject;
  FScriptObject = table;
  // SQL Server does not allow DDL on memory-optimized tables inside a user transaction, so the
  // script manager is told to stop its transaction before the drop is written.
  if (table->IsMemoryOpt) {
    if (FScriptMgr)
      FScriptMgr->StopTransaction = true;
    SetIsMemType(IsMemType() + 1);
  }
  // SQL Server refuses to drop a table while system versioning is on, so versioning has to be
  // stopped first.
  if (table->TemporalType == 2)
    DescribeStopVersioning(TargetTable, SourceTable, true);
  FOverrideNoOwner = true;
  DoShowPrint(fmt::format("Dropping Table {}", GetPrintName(table)), true);
  // After a copy the flag table decides whether the old table may go. Without one, the drop
  // depends on the error state left by the preceding statement.
  AddStr(FDropAfterCopy ? CopyDoneTest() : std::string("IF (@@ERROR = 0)"), TEOC::teNo);
  AddStr(DescribeName(2, true), TEOC::teGO);
  FOverrideNoOwner = false;
  FScriptObject = saved;
  return true;
}

// ---- Rebuild --------------------------------------------------------------------------------

std::string TSQLSvrTableScript::StepGuard(bool MemoryTables) const {
  // An error that rolls back the transaction leaves @@TRANCOUNT at 0 even when a later statement
  // has reset @@ERROR, so both are tested while a transaction is active. Memory-optimized tables
  // are handled outside the transaction and get the @@ERROR test alone.
  return TransActive() && !MemoryTables ? "IF (@@TRANCOUNT > 0) AND (@@ERROR = 0)"
                                        : "IF (@@ERROR = 0)";
}

std::string TSQLSvrTableScript::CopyDoneTest() {
  // Temporary tables live in tempdb, so the name needs that prefix for OBJECT_ID to find it from
  // the user database.
  return fmt::format("IF OBJECT_ID(N'tempdb..{}') IS NOT NULL", kCopyDoneFlag);
}

void TSQLSvrTableScript::StopUnlessCopied() {
  AddStr(fmt::format("IF OBJECT_ID(N'tempdb..{}') IS NULL", kCopyDoneFlag), TEOC::teNo);
  // SET NOEXEC ON lets the server compile the following batches without running them. The old
  // table thus survives a failed copy even though the script text goes on.
  AddStr("  SET NOEXEC ON", TEOC::teGO);
}

bool TSQLSvrTableScript::DescribeAsReCreate(TSQLTable* TargetTable) {
  ClearAllScript();
  auto* table = dynamic_cast<TSQLTable*>(FScriptObject);
  if (!table)
    return false;
  CheckTableOptions("Table");
  // While TempTableName is set, GetScriptName returns the temporary name, so the CREATE TABLE
  // below builds the new table beside the old one.
  TempTableName = GenRecreateTableName(table->GetName());
  FDoingRecreate = true;
  DoShowPrint(fmt::format("Generate {} to Recreate {}", TempTableName,
                          GetScriptName(table, false, true)),
              true);
  const bool savedAlter = AsAlter;
  AsAlter = true;
  // Style 5 creates the table without an existence test.
  AddStr(DescribeName(5, true), TEOC::teNo);
  AsAlter = savedAlter;
  DescribeCols(table, false);
  AddRow(")", ClearEndingCRLF, false, false);
  // Statements that the columns left in PostScript are taken over through a local copy and placed
  // before the data copy, so they already apply when the rows arrive.
  if (!PostScript().Empty()) {
    TStringList post;
    post.Assign(&PostScript());
    PostScript().Clear();
    AddStrs(post, TEOC::teNone);
  }
  DescribeCopyData(table, true);
  DescribeSwapTables(table, TargetTable);
  // The swap has cleared TempTableName by now, so indexes, constraints and foreign keys are
  // written against the table's final name.
  DescribeIndexes();
  AddStrs(FIndexes, TEOC::teNone);
  DescribeConstraints();
  AddStrs(FConstraints, TEOC::teNone);
  DescribeCheckConstraints();
  AddStrs(FConstraints, TEOC::teNone);
  DescribeFKs();
  return true;
}

void TSQLSvrTableScript::RemoveTemporalInsertColumns() {
  if (FInsertColumns.empty()) {
    AddStr("-- No matching columns found to copy from target", TEOC::teNo, TToStringList::ttStd);
    return;
  }
  // Columns marked IsTemporalType are left out of the copy, since SQL Server fills period columns
  // itself and rejects explicit values for them. The list holds plain pointers, so this removes
  // entries and frees nothing.
  std::erase_if(FInsertColumns, [](const TInsertColumn* Item) { return Item->IsTemporalType; });
}

// Copies rows between the real and the temporary table in the direction IntoTemp gives. For a
// table T with the temporary name X, true writes "INSERT INTO X ... FROM T" and false the reverse.
void TSQLSvrTableScript::DescribeCopyData(TSQLTable* Table, bool IntoTemp) {
  const std::string savedTemp = TempTableName;
  const std::string tempName = !savedTemp.empty() ? savedTemp
                                                  : GenRecreateTableName(Table->GetName());
  // The name is steered by setting TempTableName for one call and putting it back, so the caller's
  // value is unchanged whichever name was asked for.
  auto nameOf = [&](bool Temp) {
    TempTableName = Temp ? tempName : std::string();
    std::string name = GetScriptName(Table);
    TempTableName = savedTemp;
    return name;
  };
  const std::string insertTable = nameOf(IntoTemp);
  const std::string readTable = nameOf(!IntoTemp);
  TStringList& main = Script();
  const bool memory = TargetIsMem || SourceIsMem;
  if (!FInsertColumns.empty())
    RemoveTemporalInsertColumns();
  // The list is tested again because removing temporal columns can empty it. The flag is created
  // all the same, as StopUnlessCopied would otherwise halt a rebuild that had no rows to move.
  if (FInsertColumns.empty()) {
    AddStr("-- No matching columns found to copy from target", TEOC::teNo, TToStringList::ttStd);
    // Nothing to copy, and nothing that a failed copy could lose.
    AddStr(StepGuard(memory), TEOC::teNo, TToStringList::ttStd);
    AddStr(fmt::format("  CREATE TABLE {} (Done bit)", kCopyDoneFlag), TEOC::teGO,
           TToStringList::ttStd);
    return;
  }
  // The row where the guard will stand is remembered, because whether an identity column is
  // involved is known only after the loop over the columns.
  const int guardRow = main.Count();
  // The copy and its outcome are one batch: the flag exists afterwards only when the INSERT ran
  // and succeeded, whatever the batches after it (identity, reseed) leave in @@ERROR.
  AddStr(StepGuard(memory), TEOC::teNo, TToStringList::ttStd);
  AddStr("BEGIN", TEOC::teNo, TToStringList::ttStd);
  AddStr(fmt::format("INSERT INTO {} ", insertTable), TEOC::teNo, TToStringList::ttStd);
  std::string columns;
  std::string values;
  bool identity = false;
  // Both lists are built in step, so each value lines up with its column. For A copied as is, B
  // with a cast and C missing from the target, the lists come out, apart from quoting, as "A, B,
  // C" and "A, CAST(B AS int), NULL".
  for (const TInsertColumn* item : FInsertColumns) {
    if (!columns.empty()) {
      columns += ", ";
      values += ", ";
    }
    columns += Q(item->SourceName);
    // Back from the temporary table the columns already carry the new names and types.
    if (!IntoTemp)
      values += Q(item->SourceName);
    else
      values += item->IsTargetDefined
                    ? (!item->CastValue.empty() ? item->CastValue : item->TargetName)
                    : std::string("NULL");
    identity = identity || item->HasIdentity;
  }
  AddStr(fmt::format("{}{}({})", ISpaces(), ISpaces(), columns), TEOC::teNo, TToStringList::ttStd);
  AddStr("SELECT " + values, TEOC::teNo, TToStringList::ttStd);
  // Reading a memory-optimized table within a transaction can require snapshot isolation, which
  // this hint requests for that one read.
  AddStr(IntoTemp && TargetIsMem ? fmt::format("{}FROM {} WITH (SNAPSHOT)", ISpaces(), readTable)
                                 : fmt::format("{}FROM {}", ISpaces(), readTable),
         TEOC::teNo, TToStringList::ttStd);
  // The test has to follow the INSERT directly, because each T-SQL statement sets @@ERROR anew.
  AddStr("IF (@@ERROR = 0)", TEOC::teNo, TToStringList::ttStd);
  AddStr(fmt::format("  CREATE TABLE {} (Done bit)", kCopyDoneFlag), TEOC::teNo,
         TToStringList::ttStd);
  AddStr("END", TEOC::teGO, TToStringList::ttStd);
  if (identity) {
    // Both inserts use the same row, so the one made last ends up on top: SET IDENTITY_INSERT
    // comes first, then GO, then the guarded copy.
    if (FWithGO)
      main.Insert(guardRow, "GO");
    main.Insert(guardRow, fmt::format("SET IDENTITY_INSERT {} ON", insertTable));
    // SQL Server allows IDENTITY_INSERT to be on for one table per session at a time, so it is
    // switched off again right after the copy.
    AddStr(fmt::format("SET IDENTITY_INSERT {} OFF", insertTable), TEOC::teGO,
           TToStringList::ttStd);
    if (GenScriptAs != 2006 && GenScriptAs != 2013 && !SourceIsMem) {
      AddStr("DECLARE @SeedVal bigint", TEOC::teNo, TToStringList::ttStd);
      AddStr(fmt::format("SELECT @SeedVal = IDENT_CURRENT({})", TSqlNLiteral(insertTable)),
             TEOC::teNo, TToStringList::ttStd);
      // IDENT_CURRENT can return NULL, and then the reseed is skipped.
      AddStr("IF @SeedVal IS NOT NULL", TEOC::teNo, TToStringList::ttStd);
      AddStr(fmt::format("   DBCC CHECKIDENT({}, RESEED, @SeedVal)", TSqlNLiteral(insertTable)),
             TEOC::teGO, TToStringList::ttStd);
    }
  }
}

void TSQLSvrTableScript::DescribeSwapTables(TSQLTable* Table, TSQLTable* TargetTable) {
  const std::string savedTemp = TempTableName;
  // The name is cleared so that the steps up to the drop refer to the real tables. The temporary
  // name comes back below for the rename.
  TempTableName.clear();
  // A failed copy keeps both tables and stops the script here.
  StopUnlessCopied();
  FOverrideNoOwner = true;
  // Versioning must be off before either table can be dropped, and the history table is removed
  // separately because dropping the main table would leave it behind.
  if (auto* versioned = dynamic_cast<TSQL2008Table*>(TargetTable);
      versioned && versioned->TemporalType == 2) {
    AddStr("-- Must remove the archive table first", TEOC::teNo);
    AddStr(CopyDoneTest(), TEOC::teNo);
    AddStr(fmt::format("  ALTER TABLE {} SET (SYSTEM_VERSIONING = OFF)", GetTargetName(versioned)),
           TEOC::teGO);
    if (!versioned->HistoryTableName.empty()) {
      AddStr(CopyDoneTest(), TEOC::teNo);
      AddStr(fmt::format("   DROP TABLE {}.{} ", TSqlQuoteIdent(versioned->HistoryTableOwner),
                         TSqlQuoteIdent(versioned->HistoryTableName)),
             TEOC::teGO);
    }
  }
  const bool memory = IsMemTable(TargetTable);
  if (TransActive() && memory) {
    AddStr("-- Memory optimized tables must be outside of transactions", TEOC::teNo);
    AddStr(DescribeTestError(false), TEOC::teNo);
  }
  // The copy's flag, not @@ERROR, decides: the batches since the copy have reset it.
  AddStr(CopyDoneTest() + (TransActive() && !memory ? " AND (@@TRANCOUNT > 0)" : ""),
         TEOC::teNo);
  AddStr("BEGIN", TEOC::teNo);
  // The flag goes in the same batch as the old table. If it stayed, a second rebuild in this
  // session could neither create it again nor tell its own copy from this one.
  AddStr(fmt::format("  DROP TABLE {}", kCopyDoneFlag), TEOC::teNo);
  AddStr(fmt::format("  DROP TABLE {}", GetTargetName(TargetTable ? TargetTable : Table)),
         TEOC::teNo);
  AddStr("END", TEOC::teGO);
  FOverrideNoOwner = false;
  TempTableName = savedTemp.empty() ? GenRecreateTableName(Table->GetName()) : savedTemp;
  const std::string tempName = GetScriptName(Table);
  TempTableName.clear();
  AddStr(StepGuard(memory), TEOC::teNo);
  // sp_rename takes the new name literally, so it is passed without schema or brackets, which
  // would otherwise become part of the name. The old name is passed in its full script form.
  AddStr(fmt::format("  exec sp_rename {}, {}", TSqlNLiteral(tempName),
                     TSqlNLiteral(Table->GetName())),
         TEOC::teGO);
  while (PTTempConstraint pending = GetNextTempConstraint()) {
    AddStr(fmt::format("exec sp_rename {}, {}, N'INDEX'",
                       TSqlNLiteral(GetScriptName(Table) + "." + TSqlQuoteIdent(pending->TempName)),
                       TSqlNLiteral(pending->Original)),
           TEOC::teGO);
    DeleteNextTempConstraint();
  }
  TempTableName.clear();
}

// ---- Indexes, properties, permissions, dependencies -----------------------------------------

bool TSQLSvrTableScript::DescribeIndexesWithoutPK() {
  if (!FScriptObject || !Want_IndexConstraints(true))
    return false;
  // An index's extended property follows its index, on a table as on a view.
  auto addExtended = [this](const auto& Holder, const TIndex& Index) {
    // The property's text is built in Script() and moved to FIndexes, so it lands right behind its
    // index and replaces whatever Script() held before.
    if (!FShowExtended || !Want_ExtProperties())
      return;
    if (TExtendedProperty* property = Holder.GetExtendedProperty(Index.DisplayName())) {
      Script().Clear();
      DescribeExtendedProperty(property);
      AppendList(FIndexes, Script());
    }
  };
  if (auto* table = dynamic_cast<TSQLTable*>(FScriptObject)) {
    if (!GenerateInlineConstraints && ShowHints && table->Indexes().Count() > 0)
      FIndexes.Add("-- Indexes");
    for (int i = 0; i < table->Indexes().Count(); ++i) {
      auto* index = table->Indexes().As<TIndex>(i);
      if (!index)
        continue;
      // With IgnoreClear set, Script() keeps its content from one table index to the next. The
      // view branch below clears it every time.
      if (!IgnoreClear)
        Script().Clear();
      const std::string text = DescribeIndex(index, table->GetName(), table->GetOwner(),
                                             GenerateInlineConstraints, 2, false);
      if (!text.empty()) {
        // Trailing blanks and line ends are cut so that GO follows the statement directly. Inline
        // indexes get no GO, since they are part of a larger statement.
        FIndexes.Add(TrimRight(text));
        if (!GenerateInlineConstraints && FWithGO)
          AddGo(FIndexes);
      }
      addExtended(*table, *index);
    }
    return true;
  }
  if (auto* view = dynamic_cast<TSQLView*>(FScriptObject)) {
    if (ShowHints && view->Indexes().Count() > 0)
      FIndexes.Add("-- Indexes");
    for (int i = 0; i < view->Indexes().Count(); ++i) {
      auto* index = view->Indexes().As<TIndex>(i);
      if (!index)
        continue;
      Script().Clear();
      // Indexes of a view are always written as separate statements, whatever
      // GenerateInlineConstraints says.
      const std::string text =
          DescribeIndex(index, view->GetName(), view->GetOwner(), false, 0, false);
      if (!text.empty()) {
        FIndexes.Add(TrimRight(text));
        if (FWithGO)
          AddGo(FIndexes);
      }
      addExtended(*view, *index);
    }
    return true;
  }
  return false;
}

bool TSQLSvrTableScript::DescribeExtendedProp() {
  if (!Want_ExtProperties())
    return true;
  auto writer = std::make_unique<TSQLSvrPropertyScript>(FSchema, FTargetSchema, FScriptObject,
                                                        FMapList, FScriptMgr);
  writer->SetItems(*this);
  writer->FWithExecute = true;
  // During a rebuild the property writer is told to leave out the foreign keys.
  writer->FIgnoreFKs = FDoingRecreate;
  writer->DescribeTable();
  // The heading is added only once the writer has produced something, so a table without
  // properties gets no empty section.
  if (!writer->Script().Empty()) {
    if (ShowHints)
      AddStr("-- Extended Properties", TEOC::teNo);
    AddAllStrs(*writer, true, false);
  }
  return true;
}

// The permission list sits on several unrelated base classes, so each is tried in turn. The result
// points into the object itself, which must outlive its use, and null means that no listed class
// matched.
static const TBaseList* PermissionListOf(TBasicObject* Object) {
  if (auto* base = dynamic_cast<TSQLBaseObject*>(Object))
    return &base->Permissions();
  if (auto* table = dynamic_cast<TBaseTable*>(Object))
    return &table->Permissions();
  if (auto* catalog = dynamic_cast<TCatalog*>(Object))
    return &catalog->Permissions();
  if (auto* definition = dynamic_cast<TGeneralDefinition*>(Object))
    return &definition->Permissions();
  return nullptr;
}

bool TSQLSvrTableScript::DescribePermissions() {
  // Ignored permissions count as success. An object without a permission list raises an alert and
  // returns false.
  if (PermissionsIgnored())
    return true;
  const TBaseList* permissions = PermissionListOf(FScriptObject);
  if (!permissions) {
    UnknownItemAlert("Permissions of", FScriptObject ? FScriptObject->DisplayName()
                                                     : std::string("nil"));
    return false;
  }
  auto writer = std::make_unique<TSQLSvrPermissionScript>(FSchema, FTargetSchema, FScriptObject,
                                                          FMapList, FScriptMgr);
  writer->SetItems(*this);
  writer->FPermissionList = permissions;
  writer->FHasColumns = true;
  writer->Describe();
  AddAllStrs(*writer, true, false);
  return true;
}

// The work is left to a column writer, which adds what this column depends on to the caller's
// list.
bool TSQLSvrTableScript::GetDependentCols(TColumn* ColItem, TStringList& ADependList) {
  std::unique_ptr<TSQLSvrColumnScript> writer = NewColumnScript(ColItem);
  writer->SetItems(*this);
  return writer->GetDependentItems(ADependList, false);
}

bool TSQLSvrTableScript::GetDependentItems(TStringList& ADependList, bool IgnoreFK) {
  if (!TSQLSvrScript::GetDependentItems(ADependList, IgnoreFK))
    return false;
  auto* table = dynamic_cast<TBaseTable*>(FScriptObject);
  // Objects that are not tables have no columns or keys to look through, so the base result is
  // enough for them.
  if (!table)
    return true;
  for (int i = 0; i < table->Columns().Count(); ++i)
    if (auto* column = table->Columns().As<TColumn>(i))
      GetDependentCols(column, ADependList);
  // A key contributes the table it refers to, and only if that table is linked and has a name.
  // IgnoreFK lets a caller leave these dependencies out.
  if (!IgnoreFK)
    for (int i = 0; i < table->ForeignKeys().Count(); ++i) {
      auto* key = table->ForeignKeys().As<TForeignKey>(i);
      if (key && key->RefTable && !key->RefTable->DisplayName().empty())
        ADependList.AddObject(key->RefTable->DisplayName(), key->RefTable);
    }
  // Only the first full-text index is considered. It is listed under its catalog's name, with the
  // index itself as the attached object.
  if (table->FullTextIndexes().Count() > 0)
    if (auto* index = table->FullTextIndexes().As<TFullTextIndex>(0))
      ADependList.AddObject(index->Catalog, index);
  return true;
}

} // namespace orv
