// The create script of a SQL Server 2005-and-later table: the column lines through the 2005
// column writer, the period of a temporal table, inline indexes where the table kind needs
// them, the table end with its storage clauses and WITH options, and the table-level option
// statements (lock escalation, Stretch Database, change tracking).

#include "script/sqlserver/sqlsvr_2005_table_script.h"
#include "script/sqlserver/sqlsvr_writer_alerts.h"

#include "script/script_manager.h"
#include "script/script_registry.h"
#include "script/sqlserver/sqlsvr_column_script.h"
#include "script/sqlserver/tsql_quote.h"

#include "model/column.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "project/options.h"
#include "project/sqlsvr_options.h"

#include <fmt/format.h>

#include <stdexcept>
#include <algorithm>
#include <vector>

namespace orv {

TSQLSvr2005TableScript::TSQLSvr2005TableScript(TSchema* ASchema, TSchema* ATargetSchema,
                                               TBasicObject* AScriptObject, TMapList* AMapList,
                                               TScriptManager* ScriptMgr)
    : TSQLSvrTableScript(ASchema, ATargetSchema, AScriptObject, AMapList, ScriptMgr) {}

// The inline flag is copied only when Origin is this class or one derived from it. For another
// kind of writer the cast gives null and the flag keeps its present value.
void TSQLSvr2005TableScript::SetItems(const TBaseScript& Origin) {
  TSQLSvrTableScript::SetItems(Origin);
  if (const auto* other = dynamic_cast<const TSQLSvr2005TableScript*>(&Origin))
    HasInlineConstraints = other->HasInlineConstraints;
}

// Without table options the answer is false, so file group clauses are then written.
bool TSQLSvr2005TableScript::IgnoresFileGroups() const {
  const TBaseTableOptions* table = TableOpts();
  return table && table->IgnoreFileGroups;
}

// DescribeCols and DescribeColumn build their column writers directly and do not come through
// here, so a change of the writer class has to be made in all three places.
std::unique_ptr<TSQLSvrColumnScript> TSQLSvr2005TableScript::NewColumnScript(TColumn* Column) {
  return std::make_unique<TSQLSvr2005ColumnScript>(FSchema, FTargetSchema, Column, FMapList,
                                                   FScriptMgr);
}

// Gives null for a null object as well as for one that is not a 2008 table. Callers test the
// result once and use it to skip clauses that only such tables have.
static TSQL2008Table* As2008(TBasicObject* Object) { return dynamic_cast<TSQL2008Table*>(Object); }
static const TSQL2008Table* As2008(const TBasicObject* Object) {
  return dynamic_cast<const TSQL2008Table*>(Object);
}

// Decides whether indexes and needed constraints go inside the parentheses of CREATE TABLE or
// follow as statements of their own. SQL Server wants some of them there from the start: a
// system-versioned table must have its primary key, and a FILESTREAM table its unique ROWGUIDCOL
// column. At the Azure level every table takes the inline form.
bool TSQLSvr2005TableScript::UsesInlineForm(const TSQLTable& Table) const {
  if (IsAzureLevel())
    return true;
  const TSQL2008Table* table = As2008(&Table);
  return table && (table->IsMemoryOpt || table->IsGraphNode || table->IsGraphEdge ||
                   table->TemporalType == 2 || table->HasFileStream());
}

// ---- Create script --------------------------------------------------------------------------

bool TSQLSvr2005TableScript::Describe() {
  // Clearing comes before the checks, so a call that fails does not leave the text of an earlier
  // run behind.
  ClearAllScript();
  auto* table = dynamic_cast<TSQLTable*>(FScriptObject);
  if (!table) {
    UnknownItemAlert("Table", FScriptObject ? FScriptObject->DisplayName() : std::string("nil"));
    return false;
  }
  if (!FOptions)
    throw std::logic_error("You must have assigned options to describe a column");
  if (!TableOpts())
    throw std::logic_error("You must have assigned table options to describe a column");
  // File tables leave here, before the column check and the usual create steps, because
  // DescribeFileTable writes their whole script.
  if (dynamic_cast<TSQLFileTable*>(table))
    return DescribeFileTable();
  FNoMoreIndex = false;
  // A table needs a column ("CREATE TABLE t ( )" is refused); only a graph node or edge table
  // may have none of its own. A source of another kind that gave none is left out, said.
  if (const TSQL2008Table* graph = As2008(table);
      table->HasColumns() && table->Columns().Count() == 0 &&
      !(graph && (graph->IsGraphNode || graph->IsGraphEdge))) {
    AddWriterAlert(*this, table, "Not scripted: table " + WriterObjectName(table) + " has no columns",
                   "SQL Server cannot create a table without columns; it was left out of the "
                   "script.");
    // True, since leaving the table out is reported by the alert and is not a failure. No part of
    // the create statement has been added at this point.
    return true;
  }
  if (ShowHints)
    AddStr("-- Table Structure", TEOC::teNo);
  DoShowPrint(fmt::format("{} table", GetPrintName(table)), false);
  // The style depends on HasColumns, and DescribeTableEnd makes the same test to decide whether a
  // graph table needs a closing parenthesis. The two have to agree, or the parentheses no longer
  // match.
  AddStr(DescribeName(table->HasColumns() ? 0 : 4, true), TEOC::teNo);
  DescribeCols(table, false);
  // Has to follow the columns at once: it adds a comma to the last line of the main script and
  // takes that line to be the last column.
  DescribePeriod();
  const bool inline_ = UsesInlineForm(*table);
  if (inline_) {
    DescribeInlineIndexes();
    DescribeNeededInlineConstraints();
  }
  DescribeTableEnd(table);
  // Read after DescribeTableEnd, which may just have set the flag for a memory-optimised table.
  // Saved any earlier, the restore at the end would undo that setting.
  const bool savedStop = FScriptMgr && FScriptMgr->StopTransaction;
  DescribeTableProperties(false);
  const TSQL2008Table* t2008 = As2008(table);
  const bool graph = t2008 && (t2008->IsGraphNode || t2008->IsGraphEdge);
  const bool scripter = GenScriptMode == TGenScriptMode::gsmScripter;
  if (!inline_) {
    GenerateInlineConstraints = false;
    DescribeIndexes();
    // In a synchronisation script the indexes of the new table start a fresh transaction.
    if (scripter && !FIndexes.Empty() && !FBotTransScript.empty()) {
      AddStr(FBotTransScript, TEOC::teNo);
      if (!FTopTransScript.empty())
        AddStr(FTopTransScript, TEOC::teNo);
    }
    AddStrs(FIndexes, TEOC::teNone);
    // FConstraints is a buffer that several steps fill. It is emptied before each use so lines
    // from an earlier step are not written twice.
    FConstraints.Clear();
    DescribeConstraints();
    AddStrs(FConstraints, TEOC::teNone);
    FConstraints.Clear();
  } else if (t2008 && !graph) {
    DescribeNonInlineIndexes();
    AddStrs(FIndexes, TEOC::teNone);
  }
  // Check constraints, foreign keys, embedded triggers, extended properties and permissions are
  // written by this method only in the other modes. In scripter mode just change tracking is added
  // here.
  if (scripter) {
    if (GenScriptAs != 2006)
      DescribeChangeTracking(false, false);
  } else {
    FConstraints.Clear();
    DescribeCheckConstraints();
    AddStrs(FConstraints, TEOC::teNone);
    if (GenScriptAs != 2006)
      DescribeChangeTracking(false, false);
    DescribeFKs();
    GenEmbeddedTrigger(table);
    if (FShowExtended && Want_ExtProperties())
      DescribeExtendedProp();
    if (FShowProperties)
      DescribePermissions();
  }
  // Comes after the indexes in both modes, because a full-text index names a unique index of the
  // table as its key and that index must already exist.
  DescribeFTIWithDepend();
  // The table end's setting (a memory-optimised table) stands; what later steps set does not.
  if (FScriptMgr)
    FScriptMgr->StopTransaction = savedStop;
  return true;
}

// Each column gets a writer of its own. Its single-line text joins the main script, and AddAllStrs
// then takes over what else the writer collected. A null table counts as nothing to do and returns
// true.
bool TSQLSvr2005TableScript::DescribeCols(TSQLTable* CItem, bool StopAdvanced) {
  if (!CItem)
    return true;
  // Both flags travel from one column writer to the next: handed in before Describe and read back
  // after it. A hint already given for one column is thus known to the following ones.
  bool defaultHint = false;
  bool ruleHint = false;
  TStringList collected;
  const int count = CItem->Columns().Count();
  for (int i = 0; i < count; ++i) {
    auto* column = CItem->Columns().As<TColumn>(i);
    if (!column)
      continue;
    auto writer = std::make_unique<TSQLSvr2005ColumnScript>(FSchema, FTargetSchema, column,
                                                            FMapList, FScriptMgr);
    writer->SetItems(*this);
    writer->FDoingRecreate = FDoingRecreate;
    writer->AddExistsDrops = AddExistsDrops;
    writer->FDefaultHintDone = defaultHint;
    writer->FDefaultRuleDone = ruleHint;
    writer->SetDependentList(DependentList());
    writer->FStopAdvancedAdditional = StopAdvanced;
    writer->FStopEncCode = FRemoveColEncrypt;
    writer->Describe();
    std::string line = writer->ScriptAsSingleLine();
    // The comma depends on the position in the list: with three columns, lines one and two get it
    // and line three does not. Lines that follow the columns, such as the period, must add the
    // missing comma themselves.
    if (i + 1 < count)
      line += ",";
    AddStr(line, TEOC::teNo);
    // During a rebuild the bindings of every column come after the whole table.
    if (FDoingRecreate) {
      // The post lines are moved out and the writer's list cleared before AddAllStrs runs, which
      // would otherwise pass them on at once, between the columns.
      AppendList(collected, writer->PostScript());
      writer->PostScript().Clear();
    }
    AddAllStrs(*writer, false, true);
    defaultHint = writer->FDefaultHintDone;
    ruleHint = writer->FDefaultRuleDone;
  }
  if (FDoingRecreate)
    AddStrs(collected, TEOC::teNone, TToStringList::ttPost);
  return true;
}

// Returns the column text instead of adding it to the main script, while the writer's other lists
// are still merged into this one. Callers must expect an empty text, which is the result for a
// column with a GraphType above zero.
std::string TSQLSvr2005TableScript::DescribeColumn(TColumn* ColItem) {
  if (const auto* graph = dynamic_cast<const TSQL2008Column*>(ColItem);
      graph && graph->GraphType > 0)
    return {};
  auto writer = std::make_unique<TSQLSvr2005ColumnScript>(FSchema, FTargetSchema, ColItem,
                                                          FMapList, FScriptMgr);
  writer->SetItems(*this);
  writer->Describe();
  AddAllStrs(*writer, false, false);
  return writer->ScriptAsSingleLine();
}

// SQL Server refuses TEXTIMAGE_ON for a table without large-value columns, so the table itself is
// asked. Null or an older kind of table gives false.
bool TSQLSvr2005TableScript::CanUseTextImage(const TSQLTable* Table) const {
  const auto* table = dynamic_cast<const TSQL2005Table*>(Table);
  return table && table->CanHaveTextImage();
}

// Each clause ends with a space so that the next can be appended directly. With group PS1 and
// partition column OrderDate the text gains ON PS1 (OrderDate), both names passed through Q;
// without a partition column it is just ON PS1.
void TSQLSvr2005TableScript::AddTableStorage(const TSQLTable& Table, std::string& Text) const {
  const std::string group = Table.GetFileGroup();
  if (!group.empty()) {
    if (!Table.PartitionCol.empty())
      Text += fmt::format("ON {} ({}) ", Q(group), Q(Table.PartitionCol));
    else
      Text += fmt::format("ON {} ", Q(group));
  }
  const std::string textGroup = Table.GetTextFileGroup();
  // A partitioned table gets no TEXTIMAGE_ON, because SQL Server does not accept it together with
  // a partition scheme.
  if (Table.PartitionCol.empty() && !textGroup.empty() && CanUseTextImage(&Table) &&
      GenScriptAs != 2006)
    Text += fmt::format("TEXTIMAGE_ON {} ", Q(textGroup));
}

// Empty when the table is not stretched, which the WITH list takes as no entry. The same text
// serves CREATE TABLE and ALTER TABLE SET. With predicate dbo.f(d) and MigrationDir 2 it reads
// REMOTE_DATA_ARCHIVE = ON (FILTER_PREDICATE = dbo.f(d), MIGRATION_STATE = INBOUND).
std::string TSQLSvr2005TableScript::GetRemoteDataArchiveClause(const TSQLTable* Table) const {
  const TSQL2008Table* table = As2008(Table);
  if (!table || !table->Is_RDA_Enabled)
    return {};
  // MigrationState is tested first, so a paused table is written as PAUSED whatever its direction.
  const std::string state = table->MigrationState    ? "MIGRATION_STATE = PAUSED"
                            : table->MigrationDir == 2 ? "MIGRATION_STATE = INBOUND"
                                                       : "MIGRATION_STATE = OUTBOUND";
  const std::string inner = table->FilterPredicate.empty()
                                ? state
                                : "FILTER_PREDICATE = " + table->FilterPredicate + ", " + state;
  return fmt::format("REMOTE_DATA_ARCHIVE = ON ({})", inner);
}

void TSQLSvr2005TableScript::DescribeTableEnd(TSQLTable* Table) {
  // This level gets the closing parenthesis and the batch end only: no storage clauses and no WITH
  // options.
  if (GenScriptAs == 2006) {
    AddStr(") ", TEOC::teGO);
    return;
  }
  std::string text = ") ";
  const TSQL2008Table* t2008 = As2008(Table);
  if (t2008 && t2008->IsGraphNode)
    text = Table->HasColumns() ? ") AS NODE " : "AS NODE ";
  else if (t2008 && t2008->IsGraphEdge)
    text = Table->HasColumns() ? ") AS EDGE " : "AS EDGE ";
  const bool ignoreGroups = IgnoresFileGroups();
  if (!ignoreGroups)
    AddTableStorage(*Table, text);
  else if (dynamic_cast<const TSQLSvrSchema*>(FSchema) && !Table->GetFileGroup().empty())
    AddAlert(TErrorState::esWarning, "File Groups Hidden",
             fmt::format("File Groups have been ignored and {} uses a FileGroup",
                         Table->DisplayName()),
             -1, Table->DisplayName(), false);
  // FILESTREAM_ON is dropped along with the file groups when those are ignored, and this is
  // reported as esBad, not as a mere warning.
  if (t2008 && GenScriptAs > 2007 && GenScriptAs != 2013 && !t2008->Filestream.empty()) {
    if (!ignoreGroups)
      text += fmt::format("FILESTREAM_ON {} ", Q(t2008->Filestream));
    else
      AddAlert(TErrorState::esBad, "File Stream Hidden",
               fmt::format("File Groups and Streams have been ignored and {} uses a File Stream",
                           Table->DisplayName()),
               -1, Table->DisplayName(), false);
  }
  AddStr(text, TEOC::teNo);

  const TBaseTableOptions* options = TableOpts();
  std::string compression;
  // SQL Server does not allow data compression on a table with sparse columns, so the clause is
  // left out for those.
  if (!(options && options->IgnoreDataCompression) && !Table->HasSparseCols())
    compression = GetCompressionClause(Table);
  std::string memory;
  std::string versioning;
  std::string stretch;
  if (t2008 && GenScriptAs >= 2012 && t2008->IsMemoryOpt) {
    memory = fmt::format("MEMORY_OPTIMIZED = ON, DURABILITY = {}", t2008->DuraDesc);
    // A memory-optimised table is created outside a transaction.
    if (FScriptMgr)
      FScriptMgr->StopTransaction = true;
    SetIsMemType(IsMemType() + 1);
  }
  // Built once because both the system-versioning clause and the ledger clause below use it.
  const std::string history =
      t2008 ? GetScriptNameOf(t2008->HistoryTableOwner, t2008->HistoryTableName) : std::string();
  if (t2008 && GenScriptAs >= 2013 && GenScriptAs != 2014) {
    if (t2008->TemporalType == 2) {
      const std::string retention = HistoryRetentionOption(*t2008, GenScriptAs, /*Infinite=*/false);
      // Without a history table name the server makes up its own, so only the retention, if there
      // is one, goes into the parentheses.
      if (t2008->HistoryTableName.empty())
        versioning = retention.empty() ? std::string("SYSTEM_VERSIONING = ON")
                                       : "SYSTEM_VERSIONING = ON (" + retention + ")";
      else
        versioning = fmt::format("SYSTEM_VERSIONING = ON (HISTORY_TABLE = {}, DATA_CONSISTENCY_CHECK = ON{})",
                                 history, retention.empty() ? "" : ", " + retention);
    }
    stretch = GetRemoteDataArchiveClause(Table);
  }
  // Runs after the temporal and stretch steps and overrides them. A ledger table gets no
  // REMOTE_DATA_ARCHIVE, and the emptied stretch text is reused for the LEDGER clause. A named
  // history table replaces the versioning text built above, including its consistency check and
  // retention.
  if (const auto* ledger = dynamic_cast<const TSQL2022Table*>(Table);
      ledger && ledger->LedgerType > 0) {
    stretch.clear();
    if (!ledger->HistoryTableName.empty())
      versioning = fmt::format("SYSTEM_VERSIONING = ON (HISTORY_TABLE = {})", history);
    // The text ends with two parentheses: the first closes LEDGER_VIEW, the second closes the
    // LEDGER = ON ( put in front of it below.
    const std::string columns = fmt::format(
        "LEDGER_VIEW = {} (TRANSACTION_ID_COLUMN_NAME={}, SEQUENCE_NUMBER_COLUMN_NAME={},\r\n"
        "   OPERATION_TYPE_COLUMN_NAME={}, OPERATION_TYPE_DESC_COLUMN_NAME={}))",
        ledger->LedgerViewName, TSqlQuoteIdent(ledger->TransactionName),
        TSqlQuoteIdent(ledger->SeqName), TSqlQuoteIdent(ledger->OperationName),
        TSqlQuoteIdent(ledger->OperationDescName));
    if (ledger->LedgerType == 2)
      stretch = "LEDGER = ON (" + columns;
    else if (ledger->LedgerType == 3)
      stretch = "LEDGER = ON (APPEND_ONLY= ON, " + columns;
  }
  // Only entries with text are kept, so commas fall between real options. With compression and
  // versioning, the first line ends in a comma and the second does not. With none, WITH is left
  // out altogether, as empty parentheses would be a syntax error.
  std::vector<std::string> items;
  for (const std::string* item : {&compression, &memory, &versioning, &stretch})
    if (!item->empty())
      items.push_back(*item);
  if (!items.empty()) {
    AddStr("WITH (", TEOC::teNo);
    for (std::size_t i = 0; i < items.size(); ++i)
      AddStr(fmt::format("   {}{}", items[i], i + 1 < items.size() ? "," : ""), TEOC::teNo);
    AddStr(")", TEOC::teNo);
  }
  // The statement was added in pieces without a batch end, so it is closed here, with or without a
  // WITH list.
  AddGo();
}

bool TSQLSvr2005TableScript::DescribePeriod() {
  const TSQL2008Table* table = As2008(FScriptObject);
  if (!table)
    return true;
  // Levels are matched exactly, not as a range. One that is not listed, 2014 for example, takes
  // the warning branch, so a new level that knows temporal tables has to be added here.
  static constexpr int kLevels[] = {2013, 2016, 2017, 2019, 2022, 2025};
  const bool temporal =
      std::find(std::begin(kLevels), std::end(kLevels), GenScriptAs) != std::end(kLevels);
  if (temporal) {
    // The clause needs the period name and both columns. If one of the columns is missing, nothing
    // is written and no alert is raised.
    if (!table->PeriodName.empty() && !table->PerColumnEnd.empty() &&
        !table->PerColumnStart.empty()) {
      TStringList& main = Script();
      // The last column line was written without a comma, so it is replaced by itself plus one
      // before the period line is added.
      if (!main.Empty())
        main.SetStrings(main.Count() - 1, main[main.Count() - 1] + ",");
      main.Add(fmt::format("{}PERIOD FOR {} ({}, {})", ISpaces(), table->PeriodName,
                           Q(table->PerColumnStart), Q(table->PerColumnEnd)));
    }
  } else if (!table->PeriodName.empty()) {
    AddAlert(TErrorState::esWarning, "Period For System",
             "Period For System_Time \"" + table->PeriodName + "\" could not be scripted for target",
             -1, table->DisplayName(), false);
  }
  return true;
}

// Writes the lock escalation as a separate ALTER TABLE, since CREATE TABLE has no clause for it.
bool TSQLSvr2005TableScript::DescribeTableProperties(bool ForceChange) {
  const TSQL2008Table* table = As2008(FScriptObject);
  const TBaseTableOptions* options = TableOpts();
  if (!table || (options && options->IgnoreLockEscalation) || GenScriptAs <= 2007)
    return true;
  // TABLE is the server's default, so a new table needs no statement for it. ForceChange writes it
  // anyway, which is needed to bring a table back from AUTO or DISABLE.
  if (!ForceChange && table->LockEscalation != TLockEscalation::leDisable &&
      table->LockEscalation != TLockEscalation::leAuto)
    return true;
  const std::string name = GetScriptName(table);
  // Each value carries the parenthesis that closes SET ( in the statement below.
  const char* value = table->LockEscalation == TLockEscalation::leTable     ? "TABLE)"
                      : table->LockEscalation == TLockEscalation::leDisable ? "DISABLE)"
                                                                            : "AUTO)";
  const std::string guard = DescribeIfExists(name, false, gkObject);
  AddStr((guard.empty() ? "" : guard + "\r\n") +
             fmt::format("ALTER TABLE {} SET (LOCK_ESCALATION = {}", name, value),
         TEOC::teGO);
  return true;
}

// Applies to an existing table the same archive clause that DescribeTableEnd puts into the WITH
// list of a new one.
bool TSQLSvr2005TableScript::DescribeStretchTableProperties(bool) {
  const TSQL2008Table* table = As2008(FScriptObject);
  if (!table || !table->Is_RDA_Enabled)
    return true;
  const std::string name = GetScriptName(table);
  const std::string guard = DescribeIfExists(name, false, gkObject);
  AddStr((guard.empty() ? "" : guard + "\r\n") +
             fmt::format("ALTER TABLE {} SET ({})", name, GetRemoteDataArchiveClause(table)),
         TEOC::teGO);
  return true;
}

// ForceDisable skips the option and level checks and ignores the table's own setting. DISABLE is
// written only with ForScripting, so Describe, which passes false for both, adds nothing for an
// untracked table.
bool TSQLSvr2005TableScript::DescribeChangeTracking(bool ForceDisable, bool ForScripting) {
  const auto* table = dynamic_cast<const TSQLTable*>(FScriptObject);
  if (!table)
    return true;
  const TBaseTableOptions* options = TableOpts();
  if (!ForceDisable &&
      ((options && options->IgnoreChangeTracking) || !As2008(table) || GenScriptAs <= 2007))
    return true;
  const std::string name = GetScriptName(table);
  const std::string guard = DescribeIfExists(name, false, gkObject);
  const std::string head = guard.empty() ? std::string() : guard + "\r\n";
  std::string text;
  if (!table->ChangesTrack || ForceDisable) {
    if (ForScripting)
      text = head + fmt::format("ALTER TABLE {} DISABLE CHANGE_TRACKING ", name);
  } else {
    // SQL Server refuses change tracking on a table while its database has it switched off, so the
    // database change is requested first.
    DescribeChangeDatabaseTracking();
    text = head + fmt::format("ALTER TABLE {} ENABLE CHANGE_TRACKING ", name) +
           (table->ChangesTrackColumn ? " WITH (TRACK_COLUMNS_UPDATED = ON)"
                                      : " WITH (TRACK_COLUMNS_UPDATED = OFF)");
  }
  if (!text.empty())
    AddStr(text, TEOC::teGO);
  return true;
}

// Requests the database-wide change only if the target is a 2008 schema, does not track changes
// yet and has no such action recorded. Several tracked tables therefore lead to one request.
void TSQLSvr2005TableScript::DescribeChangeDatabaseTracking() {
  const auto* target = dynamic_cast<const TSQL2008Schema*>(FTargetSchema);
  if (!target || target->ChangeTrackDB || !IsDropActionUnique(TDescription::tdAlterDBChangeTrack))
    return;
  // Despite its level the alert does not end the method; the action is still recorded below.
  AddAlert(TErrorState::esFatal, "Not Supported",
           "Change Tracking required and will be enabled on the target database.", -1,
           target->DatabaseName, false);
  NewScript(nullptr, nullptr, FScriptObject, nullptr, TDescription::tdAlterDBChangeTrack,
            TDescription::tdNone, false);
}

// ---- Registration ---------------------------------------------------------------------------

template <class TWriter> static TWriterFactory FactoryOf() {
  // The lambda captures nothing, as the writer class is fixed by the template argument. Each
  // registered class must offer this five-argument constructor; the 2008, 2012 and file table
  // writers inherit theirs through using declarations.
  return [](TSchema* Source, TSchema* Target, TBasicObject* Object, TMapList* MapList,
            TScriptManager* Manager) -> std::unique_ptr<TBaseScript> {
    return std::make_unique<TWriter>(Source, Target, Object, MapList, Manager);
  };
}

// The strings are the keys under which the registry keeps each factory. The compiler does not
// compare them with the class in FactoryOf, so a renamed or new writer needs both changed
// together.
void RegisterSqlServerTableWriters() {
  TScriptRegistry& registry = ScriptRegistry();
  registry.RegisterWriter(TLoadType::ltSQLServer, "TSQLSvrScript", FactoryOf<TSQLSvrScript>());
  registry.RegisterWriter(TLoadType::ltSQLServer, "TSQLSvrColumnScript",
                          FactoryOf<TSQLSvrColumnScript>());
  registry.RegisterWriter(TLoadType::ltSQLServer, "TSQLSvr2005ColumnScript",
                          FactoryOf<TSQLSvr2005ColumnScript>());
  registry.RegisterWriter(TLoadType::ltSQLServer, "TSQLSvrTableScript",
                          FactoryOf<TSQLSvrTableScript>());
  registry.RegisterWriter(TLoadType::ltSQLServer, "TSQLSvr2005TableScript",
                          FactoryOf<TSQLSvr2005TableScript>());
  registry.RegisterWriter(TLoadType::ltSQLServer, "TSQLSvr2008TableScript",
                          FactoryOf<TSQLSvr2008TableScript>());
  registry.RegisterWriter(TLoadType::ltSQLServer, "TSQLSvr2012TableScript",
                          FactoryOf<TSQLSvr2012TableScript>());
  registry.RegisterWriter(TLoadType::ltSQLServer, "TSQLSvrFileTableScript",
                          FactoryOf<TSQLSvrFileTableScript>());
}

} // namespace orv
