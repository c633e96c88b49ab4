/*
 * Turns comparison results into a T-SQL data script: session set-up, transactions, identity and
 * versioning switches, and the INSERT, UPDATE and DELETE texts. Statements about schema objects
 * are written by the script manager into its sections and moved out with TakeManagerLines. Values
 * pass through FormatValue, which may return a literal, a float variable whose SET line is
 * collected aside, or the first part of a long value whose remainder waits in FLargeData. Because
 * that state outlives a single call, a statement's head must be built before its values, and the
 * pending pieces taken before the next statement begins.
 */
#include "datacompare/sqlsvr_data_script_engine.h"

#include "datacompare/dc_text.h"
#include "datacompare/data_script_literals.h"
#include "db/dialect_traits.h"
#include "datacompare/sqlsvr_data_hold_steps.h"

#include "script/sqlserver/sqlsvr_script_manager.h"

#include "core/line_text.h"
#include "core/text_compare.h"
#include "core/utility_helper.h"
#include "project/data_compare_project.h"
#include "project/data_option_families.h"
#include "project/options.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"
#include "project/sqlsvr_options.h"

#include "core/alert_list.h"
#include "model/base_schema.h"
#include "model/column.h"
#include "model/sqlserver/sql_table.h"
#include "model/trigger.h"

#include <fmt/format.h>

#include <stdexcept>

namespace orv {

using DCText::InList;
using DCText::Trimmed;

namespace {

// Says how FormatValue writes a value: bare, quoted, with an N prefix, as hex, or through a CAST.
// The two Max kinds are kept apart because they pass the declared type to SplitLargeValue, where
// the "(max)" permits splitting.
enum TKind { kBare = 0, kText = 1, kNText = 2, kVariant = 3, kMaxText = 4, kMaxNText = 5, kBinary = 6, kXml = 7,
             kNumber = 8, kDate = 9, kBit = 10, kClr = 12 };

TKind KindOf(const TDCColumn& Column, bool Clr, bool ClrAsBinary) {
  if (Clr && ClrAsBinary)
    return kClr;
  const std::string type = LowerCaseAscii(Trimmed(Column.TgtType()));
  std::string base = LowerCaseAscii(Trimmed(Column.TgtBaseType));
  // The declared type is tested before the base type, since the base type alone does not show
  // "(max)". With base nvarchar, "nvarchar (max)" gives kMaxNText, whereas "nvarchar(50)" matches
  // neither list and becomes kNText further down.
  if (!type.empty() && type.find('.') == std::string::npos) {
    if (InList(",binary,image,varbinary,varbinary (max),varbinary(max),", type))
      return kBinary;
    if (InList(",ntext,text,nvarchar (max),varchar (max),nvarchar(max),varchar(max),", type))
      return InList(",nchar,ntext,nvarchar,xml,", base) ? kMaxNText : kMaxText;
  }
  // A type named with its schema (a CLR type) is not a base type name: an empty base type then
  // counts as nvarchar.
  if (base.empty())
    base = type.empty() || type.find('.') != std::string::npos ? "nvarchar" : type;
  if (InList(",nchar,ntext,nvarchar,xml,", base))
    return base == "xml" ? kXml : (base == "nchar" || base == "nvarchar") ? kNText : kText;
  if (InList(",decimal,float,money,numeric,smallmoney,real,", base))
    return kNumber;
  if (InList(",geography,geometry,hierarchyid,char,varchar,uniqueidentifier,text,sysname,", base))
    return kText;
  if (InList(",datetime,datetime2,datetimeoffset,date,time,smalldatetime,timestamp,", base))
    return kDate;
  if (base == "bit")
    return kBit;
  if (InList(",binary,image,varbinary,", base))
    return kBinary;
  if (base == "sql_variant")
    return kVariant;
  // Integer types such as int match none of the lists and end here; FormatValue treats them like
  // kNumber.
  return kBare;
}

bool IsFloatBase(const TDCColumn& Column) {
  const std::string base = LowerCaseAscii(Trimmed(Column.TgtBaseType));
  return base == "float" || base == "real";
}

/// "1.5" becomes "1.50" and "1.5E10" "1.50E10", so that a float literal never reads as real.
std::string WithExtraZero(std::string Value) {
  const auto dot = Value.find('.');
  if (dot == std::string::npos)
    return Value;
  const auto exponent = Value.find_first_of("eE");
  // For "1.5E10" the dot is at 1 and the exponent at 3, so there is one decimal and the zero goes
  // in front of the E. Values without a dot, with nothing after it or with more than 12 decimals
  // are returned unchanged.
  const size_t decimals = (exponent == std::string::npos ? Value.size() : exponent) - dot - 1;
  if (decimals < 1 || decimals > 12)
    return Value;
  Value.insert(exponent == std::string::npos ? Value.size() : exponent, "0");
  return Value;
}

// Counted in bytes of the value's text. For hex text that is 2048 digits or 1024 stored bytes, and
// since the number is even no byte is cut in half.
constexpr size_t kPartSize = 2048;

/// The value an INSERT gives a NOT NULL column that has no default and no mapped source.
std::string FallbackValue(const std::string& Type) {
  static const struct {
    const char* Types;
    const char* Value;
  } kFallbacks[] = {
      {",bigint,bit,decimal,int,smallint,tinyint,money,numeric,smallmoney,float,real,", "0"},
      {",time,", "'00:00:00'"},
      {",date,datetime,datetime2,smalldatetime,datetimeoffset,", "'19000101'"},
      {",binary,image,varbinary,", "0x"},
      {",uniqueidentifier,", "'00000000-0000-0000-0000-000000000000'"},
      {",hierarchyid,", "hierarchyid::GetRoot()"},
      {",geometry,", "geometry::STGeomFromText('GEOMETRYCOLLECTION EMPTY',0)"},
      {",geography,", "geography::STGeomFromText('GEOMETRYCOLLECTION EMPTY',4326)"},
  };
  // Expects the type trimmed and in lower case, without a length. The first matching list decides,
  // so "int" gives 0, and a type in none of them, such as "nvarchar", gets an empty string
  // literal.
  for (const auto& fallback : kFallbacks)
    if (InList(fallback.Types, Type))
      return fallback.Value;
  return "''";
}

} // namespace

TSQLSvr_Data_MakeScriptEngine::TSQLSvr_Data_MakeScriptEngine(TPreferences* SysSettings)
    : TData_MakeScriptEngine(SysSettings) {
  FIsNull_Stmt = "IS NULL";
  FServerMode = DCValue::smSQLServer;
}

TSQLSvr_Data_MakeScriptEngine::~TSQLSvr_Data_MakeScriptEngine() = default;

void TSQLSvr_Data_MakeScriptEngine::SetProject(TBaseProject* Value) {
  // The result reader shows the stored values as the source's reader wrote them.
  if (Value && Value->SourceType() == "TMySQLConnection")
    FServerMode = DCValue::smMySQL;
  else if (Value && Value->SourceType() == "TOracleConnection")
    FServerMode = DCValue::smOracle;
  TData_MakeScriptEngine::SetProject(Value);
  // The supplemental insert lists are cached by the table's address. Without this reset, a table
  // of the new project that happens to lie at the same address would be given the old lists.
  FSupplementalInsertMapTable = nullptr;
  if (TScriptManager* manager = Scripter()) {
    // Statements are written as a synchronisation script writes them: PRINT hints, GO lines.
    manager->GenScriptMode = TGenScriptMode::gsmScripter;
    manager->ScriptHintMode = THintMode::hmAsPrint;
    // The manager's writers read the script settings; a data script's are its data-script ones.
    if (TOptions* options = manager->Options()) {
      // The two settings below are changed after this copy, so that the copy cannot overwrite
      // them.
      options->CopyDataScriptToScript();
      // The data script frames its own actions: the writers add no single-transaction stops
      // (SET NOEXEC ON with nothing to end it) and use transactions only as the data script does.
      if (TScriptOptions* script = options->GetScriptOptions()) {
        script->SingleTransaction = false;
        const TBaseDataScriptOptions* data = DataScriptOptions();
        script->UseTransactions = data && data->AddTransactions_toScript;
      }
    }
  }
}

// The target schema serves as both sides of the manager, because the objects it describes are
// taken from the target. Without a target schema the result is null, and the methods that use
// SqlManager() have to cope with that.
std::unique_ptr<TScriptManager> TSQLSvr_Data_MakeScriptEngine::CreateDataScripter() {
  TSchema* target = DataProject() ? DataProject()->TargetDataSchema() : nullptr;
  if (!target)
    return nullptr;
  auto manager = std::make_unique<TSQLScriptManager>(target, target, SystemSettings(), false);
  manager->SetDependentList(&DependentList());
  manager->ShowExtended = false;
  manager->ShowProperties = false;
  manager->IncludeAddionalObjects = false;
  return manager;
}

TSQLScriptManager* TSQLSvr_Data_MakeScriptEngine::SqlManager() const {
  return dynamic_cast<TSQLScriptManager*>(Scripter());
}

const TSQLSvrDataScriptOptions* TSQLSvr_Data_MakeScriptEngine::SqlServerOptions() const {
  return dynamic_cast<const TSQLSvrDataScriptOptions*>(DataScriptOptions());
}

void TSQLSvr_Data_MakeScriptEngine::DescribeHeldItem(TScriptManager& Manager, TDependItem& Item, bool IsDrop) {
  if (auto* manager = dynamic_cast<TSQLScriptManager*>(&Manager))
    DescribeSqlServerHoldStep(*manager, Item, IsDrop);
}

// Moves the text out of the manager: the sections are read in the order in which they must run,
// from ttTranPre to ttTranPost, and then cleared. Callers also clear the manager before describing
// something, since leftovers of an earlier step would otherwise be returned with the new lines.
std::vector<std::string> TSQLSvr_Data_MakeScriptEngine::TakeManagerLines() {
  std::vector<std::string> lines;
  TScriptManager* manager = Scripter();
  if (!manager)
    return lines;
  for (TToStringList section : {TToStringList::ttTranPre, TToStringList::ttPre, TToStringList::ttStd,
                                TToStringList::ttPost, TToStringList::ttTranPost})
    for (int k = 0; k < manager->Sections()[section].Count(); ++k)
      lines.push_back(manager->Sections()[section][k]);
  manager->ClearAllScripts();
  return lines;
}

std::string TSQLSvr_Data_MakeScriptEngine::QuoteSqlName(const std::string& Name) {
  return db::QuoteIdentifierFor(db::TDbProvider::dpSQLServer, Name);
}

std::string TSQLSvr_Data_MakeScriptEngine::TableName(const TDC_Result& DR) const {
  return DR.TgtOwner.empty() ? QuoteSqlName(DR.TgtName) : QuoteSqlName(DR.TgtOwner) + "." + QuoteSqlName(DR.TgtName);
}

/// A PRINT of Text: its names kept on the line (sqlcmd reads a line break inside a literal as the
/// start of a line, where "!!" and ":r" are commands) and its quotes doubled.
static std::string PrintText(const std::string& Text) {
  // Line breaks are made visible before the quotes are doubled, so the result is one complete
  // literal on one line.
  return "PRINT N'" + DCScript::DoubleChar(VisibleText(Text), '\'') + "'";
}

// USE stands in a batch of its own ahead of everything else, so the session settings, the timing
// table and the user's PreScript run in the target database.
void TSQLSvr_Data_MakeScriptEngine::DescribeScriptHeader() {
  TData_MakeScriptEngine::DescribeScriptHeader();
  if (const auto* options = SqlServerOptions(); options && options->AddUseDatabase_toScript && !TargetDatabase().empty()) {
    // Bracketed, so that a database name with blanks or brackets names that database.
    Script().Add("USE " + QuoteSqlName(TargetDatabase()));
    Script().Add("GO");
  }
  DescribeSessionSettings();
  // The start time is kept in a temporary table because a variable ends with its batch, while the
  // table lasts for the session across each GO. The leading DROP lets the script run again in a
  // session where an earlier run stopped before its footer.
  for (const char* line :
       {"IF OBJECT_ID('tempdb..#SQLLarchDataScriptBench') IS NOT NULL", "   DROP TABLE #SQLLarchDataScriptBench",
        "CREATE TABLE #SQLLarchDataScriptBench (StartTime DATETIME NOT NULL)",
        "INSERT INTO #SQLLarchDataScriptBench (StartTime) VALUES (GETDATE())", "GO"})
    Script().Add(line);
  const auto* options = DataScriptOptions();
  // Added exactly as it was entered; a text of blanks and line breaks counts as none.
  if (options && options->PreScript.find_first_not_of(" \t\r\n") != std::string::npos)
    Script().Add(options->PreScript);
}

// With XACT_ABORT ON a run-time error rolls the open transaction back by itself, which is why
// DescribeEndTrans looks at @@TRANCOUNT before ROLLBACK. SQL Server also requires this combination
// of ANSI settings, with NUMERIC_ROUNDABORT OFF, to change tables that have indexed views or
// indexed computed columns.
void TSQLSvr_Data_MakeScriptEngine::DescribeSessionSettings() {
  for (const char* line : {"SET ANSI_NULLS, ANSI_PADDING, ANSI_WARNINGS, ARITHABORT, QUOTED_IDENTIFIER, "
                           "CONCAT_NULL_YIELDS_NULL, XACT_ABORT, NOCOUNT ON",
                           "GO", "SET DATEFORMAT YMD", "GO", "SET NUMERIC_ROUNDABORT OFF", "GO"})
    Script().Add(line);
}

void TSQLSvr_Data_MakeScriptEngine::DescribeScriptFooter() {
  TData_MakeScriptEngine::DescribeScriptFooter();
  // The elapsed time is printed as hours, minutes, seconds and milliseconds: 3725042 ms gives
  // 1:02:05.042. Each RIGHT pads its part with zeros, and the hours are not limited to two digits.
  for (const char* line :
       {"IF OBJECT_ID('tempdb..#SQLLarchDataScriptBench') IS NOT NULL", "BEGIN",
        "   DECLARE @SQLLarchDataScriptStartTime DATETIME", "   DECLARE @SQLLarchDataScriptElapsedMs INT",
        "   DECLARE @SQLLarchDataScriptElapsedText VARCHAR(32)",
        "   SELECT TOP 1 @SQLLarchDataScriptStartTime = StartTime FROM #SQLLarchDataScriptBench",
        "   IF (@SQLLarchDataScriptStartTime IS NOT NULL)", "   BEGIN",
        "      SET @SQLLarchDataScriptElapsedMs = DATEDIFF(ms, @SQLLarchDataScriptStartTime, GETDATE())",
        "      SET @SQLLarchDataScriptElapsedText = CAST(@SQLLarchDataScriptElapsedMs / 3600000 AS VARCHAR(10)) + ':' +",
        "         RIGHT('00' + CAST((@SQLLarchDataScriptElapsedMs / 60000) % 60 AS VARCHAR(2)), 2) + ':' +",
        "         RIGHT('00' + CAST((@SQLLarchDataScriptElapsedMs / 1000) % 60 AS VARCHAR(2)), 2) + '.' +",
        "         RIGHT('000' + CAST(@SQLLarchDataScriptElapsedMs % 1000 AS VARCHAR(3)), 3)",
        "      PRINT N'Data Update elapsed time: ' + @SQLLarchDataScriptElapsedText", "   END",
        "   DROP TABLE #SQLLarchDataScriptBench", "END", "GO"})
    Script().Add(line);
}

void TSQLSvr_Data_MakeScriptEngine::DescribeScriptStart() {
  const auto* options = SqlServerOptions();
  TSQLScriptManager* manager = SqlManager();
  if (!options || !options->DisableDataDDLTriggers)
    return;
  // Without a manager the script is still produced; the user gets a warning that the triggers keep
  // firing.
  if (!manager) {
    AddAlertLine("The DDL triggers of the target database are not stopped: there is no target schema to write "
                 "their statements from.",
                 TErrorState::esWarning);
    return;
  }
  manager->ClearAllScripts();
  manager->DescribeChangeDDLTrigger(nullptr, false);
  for (const std::string& line : TakeManagerLines())
    Script().Add(line);
}

void TSQLSvr_Data_MakeScriptEngine::DescribeScriptEnd() {
  const auto* options = SqlServerOptions();
  TSQLScriptManager* manager = SqlManager();
  const TBaseSchema* schema = DataProject() ? DataProject()->TargetDataSchema() : nullptr;
  if (!options || !options->DisableDataDDLTriggers || !manager || !schema)
    return;
  // Every DDL trigger was stopped at the start; only those that ran before start again.
  for (TObject* item : schema->DDLTriggers())
    if (auto* trigger = dynamic_cast<TTrigger*>(item); trigger && trigger->Enabled) {
      manager->ClearAllScripts();
      manager->DescribeChangeDDLTrigger(trigger, true);
      for (const std::string& line : TakeManagerLines())
        Script().Add(line);
    }
}

void TSQLSvr_Data_MakeScriptEngine::DescribeBeginTrans() {
  // Recorded even when no transaction is written, because DescribeTableOptionsOn may insert lines
  // here. If the script has 40 lines, BEGIN TRANSACTION goes to index 40, and a later insert at 40
  // pushes it down and runs ahead of it.
  FBeginTransactionScriptPos = Script().Count();
  if (!AddTransactionsOption())
    return;
  // A transaction that is already open is used instead of nesting another one inside it.
  Script().Add("IF (@@TRANCOUNT = 0) BEGIN TRANSACTION");
  Script().Add("GO");
}

void TSQLSvr_Data_MakeScriptEngine::DescribeEndTrans(const TDC_Result&) {
  // The messages name the action that SetFeedback recorded last, as in "Deleting [target] failed".
  // With no action recorded they speak of the whole database.
  const std::string failed = FFeedbackTarget.empty()
                                 ? fmt::format("Data Update of {}.{} failed", TargetServer(), TargetDatabase())
                                 : fmt::format("{} {} failed", FFeedbackPresent, FFeedbackTarget);
  const std::string finished =
      FFeedbackTarget.empty() ? fmt::format("Data Update of {}.{} was successful", TargetServer(), TargetDatabase())
                              : fmt::format("Finished {} {} rows {} {}", LowerCaseAscii(FFeedbackPast),
                                            FFeedbackTotalRows, FFeedbackPreposition, FFeedbackTarget);
  const bool transactions = AddTransactionsOption();
  // The test reads the error of the batch it ends; every batch of the action ends with GO,
  // so a failed batch rolls back instead of being reported as finished.
  Script().Add("IF (@@ERROR <> 0)");
  Script().Add("BEGIN");
  if (transactions) {
    Script().Add("   IF (@@TRANCOUNT > 0)");
    Script().Add("      ROLLBACK TRANSACTION");
  }
  Script().Add("   " + PrintText(failed));
  Script().Add("END ELSE");
  Script().Add("BEGIN");
  if (transactions) {
    Script().Add("   IF (@@TRANCOUNT > 0)");
    Script().Add("      COMMIT TRANSACTION");
  }
  Script().Add("   " + PrintText(finished));
  Script().Add("END");
  Script().Add("GO");
  // Cleared so that a later transaction without a feedback call falls back to the general message.
  FFeedbackTarget.clear();
  // These lines switch versioning of memory-optimized tables on again and must stand after the
  // COMMIT batch, outside the transaction.
  for (const std::string& line : FPostTransactionTemporalScript)
    Script().Add(line);
  FPostTransactionTemporalScript.clear();
  FBeginTransactionScriptPos = -1;
}

// Takes the name of a possible history table and returns the system-versioned table that writes to
// it, or null when there is none. The first pass looks up the history table itself, as its ID is
// needed to recognise a parent whose history name is not filled in.
TSQL2008Table* TSQLSvr_Data_MakeScriptEngine::FindTemporalParent(const std::string& Owner,
                                                                  const std::string& Name) const {
  const TBaseSchema* schema = DataProject() ? DataProject()->TargetDataSchema() : nullptr;
  if (Name.empty() || !schema)
    return nullptr;
  const TBaseTable* history = nullptr;
  for (TObject* item : schema->Tables())
    if (auto* table = dynamic_cast<const TBaseTable*>(item);
        table && SameText(table->GetName(), Name) && SameText(table->GetOwner(), Owner)) {
      history = table;
      break;
    }
  for (TObject* item : schema->Tables()) {
    auto* table = dynamic_cast<TSQL2008Table*>(item);
    if (!table || table == history)
      continue;
    const bool named = table->TemporalType == 2 && SameText(table->HistoryTableName, Name) &&
                       SameText(table->HistoryTableOwner, Owner);
    // IDs are compared only when the history table was found and has a positive one; otherwise two
    // unset IDs could match by accident.
    const bool by_id = history && history->ID() > 0 && table->HistoryTable_ID == history->ID();
    if (!named && !by_id)
      continue;
    // The match is stored in the target schema's own table object. A parent found by ID with an
    // empty history name therefore carries the full details when its versioning statements are
    // written, and is found by name next time.
    table->TemporalType = 2;
    if (table->HistoryTableName.empty()) {
      table->HistoryTableOwner = Owner;
      table->HistoryTableName = Name;
    }
    return table;
  }
  return nullptr;
}

void TSQLSvr_Data_MakeScriptEngine::DescribeTableOptionsOn(const TDC_Result& DR) {
  TDCTable* table = MappedTable(DR);
  if (!table) {
    AddComment(fmt::format("ERROR: Cannot locate mapped table during set identity for index {}", DR.MappedTableIndex));
    return;
  }
  TSQLScriptManager* manager = SqlManager();
  // A parent already held means versioning is off and not yet restored. DescribeTableOptionsOff
  // clears the pointer, so the two calls must come in pairs for each table.
  if (!FTemporalParent && manager)
    if (TSQL2008Table* parent = FindTemporalParent(table->TgtOwner, table->TgtTable)) {
      // The history table of a system-versioned table takes no rows while versioning is on.
      FTemporalParent = parent;
      manager->ClearAllScripts();
      try {
        DescribeSqlServerSysVersioning(*manager, *parent, false);
      } catch (const std::exception& error) {
        throw std::runtime_error(fmt::format("the system versioning of {} cannot be switched off: {}",
                                             parent->DisplayName(), error.what()));
      }
      const std::vector<std::string> lines = TakeManagerLines();
      if (parent->IsMemoryOpt) {
        // A memory-optimized table cannot change its versioning inside a transaction.
        int at = FBeginTransactionScriptPos < 0 ? Script().Count() : std::min(FBeginTransactionScriptPos, Script().Count());
        // The position moves with each insert, which keeps the lines in their order; inserting at
        // a fixed index would reverse them.
        for (const std::string& line : lines)
          Script().Insert(at++, line);
      } else {
        for (const std::string& line : lines)
          PreScript().Add(line);
      }
    }
  // Deletes need no IDENTITY_INSERT, so a result with neither updates nor inserts stops here, as
  // does a table for which it is already on.
  if (table->IdentInsIsON || (DR.DiffSelTotal <= 0 && DR.InSrcTotal <= 0))
    return;
  // Only an identity column the rows bring a value for: with IDENTITY_INSERT on, the server
  // refuses every INSERT that leaves the identity column out (one excluded from the comparison).
  if (!table->HasIdentity())
    return;
  if (manager) {
    manager->ClearAllScripts();
    manager->Describe_DataCompare_Identity(DR.TgtOwner, DR.TgtName, true);
    for (const std::string& line : TakeManagerLines())
      PreScript().Add(line);
  } else {
    PreScript().Add("SET IDENTITY_INSERT " + TableName(DR) + " ON");
    PreScript().Add("GO");
  }
  // Remembered on the table so that DescribeTableOptionsOff writes the matching OFF. SQL Server
  // allows IDENTITY_INSERT for one table per session at a time, so that OFF has to come before the
  // next table's ON.
  table->IdentInsIsON = true;
}

void TSQLSvr_Data_MakeScriptEngine::DescribeTableOptionsOff(const TDC_Result& DR) {
  TDCTable* table = MappedTable(DR);
  TSQLScriptManager* manager = SqlManager();
  if (table && table->IdentInsIsON) {
    if (manager) {
      manager->ClearAllScripts();
      manager->Describe_DataCompare_Identity(DR.TgtOwner, DR.TgtName, false);
      for (const std::string& line : TakeManagerLines())
        PostScript().Add(line);
    } else {
      PostScript().Add("SET IDENTITY_INSERT " + TableName(DR) + " OFF");
      PostScript().Add("GO");
    }
    table->IdentInsIsON = false;
  }
  // Versioning is restored after the identity switch is off. The parent pointer is dropped only
  // once its lines have been taken, so the next table starts with its own search.
  if (FTemporalParent && manager) {
    manager->ClearAllScripts();
    try {
      DescribeSqlServerSysVersioning(*manager, *FTemporalParent, true);
    } catch (const std::exception& error) {
      throw std::runtime_error(fmt::format("the system versioning of {} cannot be switched on again: {}",
                                           FTemporalParent->DisplayName(), error.what()));
    }
    for (const std::string& line : TakeManagerLines()) {
      // For a memory-optimized parent the lines wait for DescribeEndTrans, which adds them behind
      // the COMMIT; for others they follow the rows directly.
      if (FTemporalParent->IsMemoryOpt)
        FPostTransactionTemporalScript.push_back(line);
      else
        PostScript().Add(line);
    }
    FTemporalParent = nullptr;
  }
}

// Finds the target columns that an INSERT must fill although the mapping brings nothing for them.
// Names and values are collected in the same loop so that their positions agree. The result is
// kept for the last table asked about, because the column list, the value list and the insert
// warnings each request it.
void TSQLSvr_Data_MakeScriptEngine::BuildSupplementalInsert(const TDCTable& Table) {
  if (&Table == FSupplementalInsertMapTable)
    return;
  FSupplementalInsertMapTable = &Table;
  FSupplementalInsertColumns.clear();
  FSupplementalInsertValues.clear();
  FSupplementalInsertWarnings.clear();
  // When the target is not found the lists stay empty and the INSERT names just the mapped
  // columns. This result is cached like any other.
  const auto* target = dynamic_cast<const TSQLTable*>(LocateTgtObject(Table));
  if (!target)
    return;
  for (TObject* item : target->Columns()) {
    const auto* column = dynamic_cast<const TColumn*>(item);
    if (!column)
      continue;
    bool supplied = false;
    for (int k = 0; k < Table.MappedCols().Count() && !supplied; ++k) {
      const TDCColumn& mapped = *Table.MappedCols().Items(k);
      // Being mapped is not enough: a column that is lost, cannot be scripted or is excluded from
      // the comparison gets no value from the rows and still needs a fallback.
      supplied = SameText(mapped.TgtCol, column->ColName) && !mapped.Lost() && !mapped.TgtNotScriptable &&
                 !mapped.IgnoreCompare;
    }
    // The server can fill these columns itself, with NULL, a default, an identity number or a
    // value that no INSERT may give.
    if (supplied || column->Nullable || !column->DefaultValue.empty() || column->Identity ||
        !column->ColIsDataScriptable())
      continue;
    const std::string type = LowerCaseAscii(Trimmed(column->BaseType.empty() ? column->GetDataType() : column->BaseType));
    const std::string value = FallbackValue(type);
    // The comma goes in front of every entry but the first. NOT NULL columns Qty int and Code
    // varchar give "[Qty],[Code]" here and "0,''" for the values.
    FSupplementalInsertColumns += (FSupplementalInsertColumns.empty() ? "" : ",") + QuoteSqlName(column->ColName);
    FSupplementalInsertValues += (FSupplementalInsertValues.empty() ? "" : ",") + value;
    FSupplementalInsertWarnings.push_back(fmt::format(
        "{}.{}.{} is NOT NULL, has no target default, and is not supplied by the data mapping. SQL Larch will insert "
        "generated fallback value {}. This is not source data; review before running the synchronization script.",
        target->GetOwner(), target->GetName(), column->ColName, value));
  }
}

std::string TSQLSvr_Data_MakeScriptEngine::ExtraInsertColumns(const TDC_Result&, const TDCTable& Table) {
  BuildSupplementalInsert(Table);
  return FSupplementalInsertColumns;
}

std::string TSQLSvr_Data_MakeScriptEngine::ExtraInsertValues(const TDC_Result&, const TDCTable& Table) {
  BuildSupplementalInsert(Table);
  return FSupplementalInsertValues;
}

// Must run before the blocks of an action are written, since DescribeBlockEnd and DescribeEndTrans
// read what it stores. Progress lines start at 5000 rows and come about every fifth: with 12000
// rows the first is due at 2400, while 4999 rows give none.
void TSQLSvr_Data_MakeScriptEngine::SetFeedback(const TDC_Result& DR, const char* Present, const char* Past,
                                                const char* Preposition, int64_t Total) {
  FFeedbackTarget = DR.DisplayTarget();
  FFeedbackPresent = Present;
  FFeedbackPast = Past;
  FFeedbackPreposition = Preposition;
  FFeedbackTotalRows = Total;
  FFeedbackProcessedRows = 0;
  FFeedbackProgressEnabled = Total >= 5000;
  FFeedbackNextReportRows = FFeedbackProgressEnabled ? std::max<int64_t>(1, Total / 5) : 0;
}

void TSQLSvr_Data_MakeScriptEngine::DescribeDeleteStart(const TDC_Result& DR) {
  SetFeedback(DR, "Deleting", "Deleted", "from", DR.InTgtTotal);
  if (AddCommentsOption()) {
    Script().Add(PrintText(fmt::format("Deleting {} rows from {}", DR.InTgtTotal, DR.DisplayTarget())));
    Script().Add("GO");
  }
  AddNote(fmt::format("{} - {} rows to remove.", DR.DisplayTarget(), DR.InTgtTotal));
}

void TSQLSvr_Data_MakeScriptEngine::DescribeUpdateStart(const TDC_Result& DR) {
  SetFeedback(DR, "Updating", "Updated", "in", DR.DiffSelTotal);
  if (AddCommentsOption()) {
    Script().Add(PrintText(fmt::format("Updating {} rows in {}", DR.DiffSelTotal, DR.DisplayTarget())));
    Script().Add("GO");
  }
  AddNote(fmt::format("{} - {} rows to update.", DR.DisplayTarget(), DR.DiffSelTotal));
}

void TSQLSvr_Data_MakeScriptEngine::DescribeInsertStart(const TDC_Result& DR) {
  if (const TDCTable* table = MappedTable(DR)) {
    // Built here so that the warnings exist before the first INSERT. Each one goes into the script
    // as a comment, into the notes and into the alerts, because the generated value will be stored
    // as if it were data.
    BuildSupplementalInsert(*table);
    for (const std::string& warning : FSupplementalInsertWarnings) {
      AddComment("WARNING: " + warning);
      AddNote(warning, /*Warning=*/true);
      AddAlertLine(warning, TErrorState::esWarning);
    }
  }
  SetFeedback(DR, "Inserting", "Inserted", "into", DR.InSrcTotal);
  if (AddCommentsOption()) {
    Script().Add(PrintText(fmt::format("Inserting {} rows into {}", DR.InSrcTotal, DR.DisplayTarget())));
    Script().Add("GO");
  }
  AddNote(fmt::format("{} - {} rows to insert.", DR.DisplayTarget(), DR.InSrcTotal));
}

void TSQLSvr_Data_MakeScriptEngine::DescribeBlockEnd(int64_t RowsInBlock, int64_t) {
  // The GO is written for every block, with or without rows or comments, because the reset at the
  // end relies on the batch being over.
  Script().Add("GO");
  if (RowsInBlock > 0 && AddCommentsOption() && FFeedbackProgressEnabled) {
    FFeedbackProcessedRows += RowsInBlock;
    // With 12000 rows in blocks of 1000, the counts 1000 and 2000 print nothing, and 3000 passes
    // the first mark of 2400. The full count is left out, as DescribeEndTrans reports the finish.
    if (FFeedbackNextReportRows > 0 && FFeedbackProcessedRows >= FFeedbackNextReportRows &&
        FFeedbackProcessedRows < FFeedbackTotalRows) {
      Script().Add(PrintText(fmt::format("{} {}: {} of {} rows scripted", FFeedbackPresent, FFeedbackTarget,
                                         FFeedbackProcessedRows, FFeedbackTotalRows)));
      Script().Add("GO");
      const int64_t step = std::max<int64_t>(1, FFeedbackTotalRows / 5);
      // Moves past every mark already reached, so a large block that crosses several of them
      // prints one line. After 3000 rows the next mark is 4800.
      while (FFeedbackNextReportRows <= FFeedbackProcessedRows)
        FFeedbackNextReportRows += step;
    }
  }
  DescribeBlockReset();
}

// Variables end with their batch. Forgetting the last table makes FloatPrefix declare them again
// in the next one.
void TSQLSvr_Data_MakeScriptEngine::DescribeBlockReset() {
  FLastMapTable = nullptr;
  FFloatDeclarationPending = false;
}

// The number is the column's place in FFloats plus one, so the first float column is @F1. The
// names stay valid only as long as FloatPrefix has not rebuilt that list for another table.
std::string TSQLSvr_Data_MakeScriptEngine::FloatVariable(const TDCColumn& Column) const {
  for (size_t k = 0; k < FFloats.size(); ++k)
    if (FFloats[k] == &Column)
      return "@F" + std::to_string(k + 1);
  return "@F0";
}

// Prepares the float variables of one statement. Values collected for the previous statement are
// dropped, and the declarations are written when the table differs from the last one, since
// declaring a name twice in a batch is an error. A table with one float column starts with
// "DECLARE @F1 float(53);" and the marker; its following statements get the marker alone.
std::string TSQLSvr_Data_MakeScriptEngine::FloatPrefix(const TDCTable& Table) {
  FFloatValues.clear();
  FFloatDeclarationPending = false;
  std::string prefix;
  if (&Table != FLastMapTable) {
    FFloats.clear();
    for (int k = 0; k < Table.MappedCols().Count(); ++k)
      if (IsFloatBase(*Table.MappedCols().Items(k)))
        FFloats.push_back(Table.MappedCols().Items(k));
    for (const TDCColumn* column : FFloats) {
      const bool real = LowerCaseAscii(Trimmed(column->TgtBaseType)) == "real";
      prefix += (prefix.empty() ? "" : "\r\n") +
                fmt::format("DECLARE {} {};", FloatVariable(*column), real ? "real" : "float(53)");
    }
    FFloatDeclarationPending = !FFloats.empty();
  }
  FLastMapTable = &Table;
  // The head is built before the values are known, so the marker reserves the place for the SET
  // lines that FormatValue collects; they must stand ahead of the statement that uses the
  // variables.
  if (!FFloats.empty())
    prefix += (prefix.empty() ? "" : "\r\n") + std::string(kValuesMarker) + "\r\n";
  return prefix;
}

std::string TSQLSvr_Data_MakeScriptEngine::GetValueAssignments() {
  // The marker stands on a line of its own; the assignments take its place.
  if (FFloatValues.empty())
    return {};
  std::string values = FFloatValues;
  return values;
}

void TSQLSvr_Data_MakeScriptEngine::AfterStatement(bool Wrapped) {
  // After an unwrapped statement the variables still exist in the batch, so the table stays
  // remembered and the next statement does not declare them again.
  if (Wrapped && FFloatDeclarationPending)
    FLastMapTable = nullptr; // the declarations lived inside the EXEC
  FFloatDeclarationPending = false;
}

std::string TSQLSvr_Data_MakeScriptEngine::DescribeExec(const std::string& Text) {
  std::string text = Text;
  // Text inside EXEC cannot see variables of the batch around it. Each float variable is therefore
  // declared within the text, unless FloatPrefix has already put that declaration there.
  if (!FFloatValues.empty())
    for (const TDCColumn* column : FFloats) {
      const bool real = LowerCaseAscii(Trimmed(column->TgtBaseType)) == "real";
      const std::string declaration = fmt::format("DECLARE {} {};", FloatVariable(*column), real ? "real" : "float(53)");
      if (text.find(declaration) == std::string::npos)
        text = declaration + "\r\n" + text;
    }
  // Quotes are doubled a second time because the statement becomes a literal itself: 'O''Brien'
  // turns into ''O''''Brien''.
  return fmt::format("EXEC(N'{}')", DCScript::DoubleChar(text, '\''));
}

// Returns the complete literal with its quotes, so O'Brien becomes N'O''Brien' when NPrefix is
// set. Plain keeps line breaks inside the one literal even when the option would break them out.
std::string TSQLSvr_Data_MakeScriptEngine::TextLiteral(const std::string& Value, bool NPrefix, bool Plain) {
  if (DCScript::HasNul(Value))
    throw std::runtime_error("the value holds a NUL character, which the script cannot carry");
  if (!Plain && KeepCrLfOption()) {
    bool had_break = false;
    // A value with line breaks becomes an expression of several pieces joined by "+", and
    // FDoAsExec then marks the statement to be wrapped.
    const std::string literal = DCScript::LineBreakLiteral(Value, true, NPrefix, had_break, "+");
    if (had_break)
      FDoAsExec = true;
    return literal;
  }
  // T-SQL drops a backslash followed by a line break inside a literal, so such pairs are guarded
  // before the quotes are doubled.
  return (NPrefix ? "N'" : "'") + DCScript::DoubleChar(DCScript::GuardLineContinuations(Value), '\'') + "'";
}

// Returns what goes into the statement itself and puts the remaining parts into FLargeData for
// DescribeLargeValueParts. A varchar(max) value of 5000 plain ASCII letters is cut into 2048, 2048
// and 904. Types without "(max)" are never split, because the .WRITE clause that appends the parts
// does not work on them.
std::string TSQLSvr_Data_MakeScriptEngine::SplitLargeValue(const std::string& Value, const std::string& Type,
                                                           bool Binary, bool NPrefix) {
  std::string type = LowerCaseAscii(Trimmed(Type));
  // An xml value keeps its line breaks inside one literal: the server parses it as a document.
  const bool plain = InList(",xml,", type);
  auto literal = [&](const std::string& Part) { return Binary ? Part : TextLiteral(Part, NPrefix, plain); };
  const bool is_max = InList(",nvarchar (max),varchar (max),varbinary (max),nvarchar(max),varchar(max),"
                             "varbinary(max),",
                             type);
  if (!is_max || Value.size() <= kPartSize)
    return literal(Value);
  // Parts never end right after a line break or backslash, which would change their meaning.
  std::vector<std::string> parts;
  // The 0x is skipped here and put back in front of each part, as every part has to be a binary
  // literal of its own.
  size_t at = Binary && Value.starts_with("0x") ? 2 : 0;
  const std::string prefix = Binary ? "0x" : "";
  while (at < Value.size()) {
    size_t end = std::min(Value.size(), at + kPartSize);
    while (end < Value.size() && (Value[end - 1] == '\n' || Value[end - 1] == '\r' || Value[end - 1] == '\\'))
      ++end;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. The end moves past them, so a
    // two-byte character that starts at the last byte of a part stays whole and the part becomes
    // 2049 bytes long.
    while (!Binary && end < Value.size() && (static_cast<unsigned char>(Value[end]) & 0xC0) == 0x80)
      ++end;
    parts.push_back(Value.substr(at, end - at));
    at = end;
  }
  // Parts are stored without their leading N or 0x; FLargeKind records which of them to restore.
  // It is a single field for the whole list, so the parts of one value must be taken before
  // another long value is formatted.
  for (size_t k = 1; k < parts.size(); ++k)
    FLargeData.push_back(Binary ? parts[k] : literal(parts[k]).substr(NPrefix ? 1 : 0));
  FLargeKind = Binary ? 2 : NPrefix ? 1 : 0;
  return Binary ? prefix + parts[0] : literal(parts[0]);
}

// The temporal base types share one stored code; the text they were read as (style 121) tells
// them apart, so that a date, a time, an offset or seven digits of fraction are not cut down to
// a datetime's.
static std::string VariantTemporalType(const std::string& Value) {
  // Tested before the length, because "12:34:56.1" has ten characters just like a plain date.
  const bool time_only = Value.size() >= 8 && Value[2] == ':' && Value[5] == ':';
  if (time_only)
    return "time";
  if (Value.size() == 10)
    return "date";
  if (Value.size() > 19) {
    // The search begins behind the seconds, so the hyphens of the date are not taken for the sign
    // of an offset.
    const size_t sign = Value.find_first_of("+-", 19);
    if (sign != std::string::npos)
      return "datetimeoffset";
  }
  const size_t dot = Value.find('.');
  // A datetime keeps three digits of fraction: ".123" stays DateTime, while ".1234567" needs
  // datetime2.
  if (dot != std::string::npos && Value.size() - dot - 1 > 3)
    return "datetime2";
  return "DateTime";
}

// Writes a sql_variant value inside a CAST, so that the target stores the same kind of base type
// and not whatever the bare literal would imply. The kind is the cell code less 20 for codes from
// 20 to 30 and less 10 otherwise, so 13 and 23 both give an int.
std::string TSQLSvr_Data_MakeScriptEngine::VariantLiteral(const std::string& Value, int CellCode) const {
  const int k = CellCode >= 20 && CellCode <= 30 ? CellCode - 20 : CellCode - 10;
  std::string v = Value;
  // Only numeric, float and money text may have a decimal comma to replace; in other kinds a comma
  // belongs to the value.
  if (k == 4 || k == 5 || k == 6)
    for (char& c : v)
      if (c == ',')
        c = '.';
  const bool number = DCScript::IsBareNumber(v);
  auto quoted = [&] { return "'" + DCScript::DoubleChar(v, '\'') + "'"; };
  switch (k) {
  case 2: return "CAST(" + (number ? v : quoted()) + " as smallint)";
  case 3: return "CAST(" + (number ? v : quoted()) + " as int)";
  case 4: {
    const auto dot = v.find('.');
    // The scale is the number of digits after the point, so "12,50" has become "12.50" and is
    // written as CAST(12.50 as numeric(38, 2)). A smaller scale would round the value.
    return fmt::format("CAST({} as numeric(38, {}))", number ? v : quoted(), dot == std::string::npos ? 0 : v.size() - dot - 1);
  }
  case 5: return "CAST(" + (number ? v : quoted()) + " as float)";
  case 6: return "CAST(" + (number ? v : quoted()) + " as money)";
  case 7: return "CAST(" + quoted() + " as " + VariantTemporalType(v) + ")";
  // Two hex digits make one byte: "0x0AFF" has six characters and gives VarBinary(2). The length
  // is at least 1, as SQL Server accepts no length of zero.
  case 9: return "CAST(" + (DCScript::IsHexText(v, v.size()) && v.starts_with("0x") ? v : quoted()) +
                 " as VarBinary(" + std::to_string(std::max<size_t>(1, v.size() > 2 ? (v.size() - 2) / 2 : 1)) + "))";
  case 1: return "CAST(" + (number ? v : quoted()) + " as BigInt)";
  default:
    // The size counts bytes of the text, which is never less than its number of characters, so the
    // cast does not shorten the value.
    return "CAST(N" + quoted() + " as NVarChar(" + std::to_string(std::max<size_t>(1, v.size())) + "))";
  }
}

std::string TSQLSvr_Data_MakeScriptEngine::FormatValue(const std::string& Value, const TDCColumn& Column,
                                                       int CellCode, bool IsClr, bool Quote) {
  const std::string q = Quote ? "'" : "";
  std::string value = Value;
  // Float and real values are assigned to variables and the statement names the variable. For the
  // first float column "2,5" adds "SET @F1 = 2.50;" and returns @F1; a real column gets 2.5
  // without the extra zero. Text that is not a number throws, since it would break the SET line.
  if (IsFloatBase(Column) && CellCode != -1) {
    for (char& c : value)
      if (c == ',')
        c = '.';
    if (!DCScript::IsBareNumber(value))
      throw std::runtime_error("the float value " + value + " is not a number SQL Server can store");
    const bool real = LowerCaseAscii(Trimmed(Column.TgtBaseType)) == "real";
    const std::string assigned = real ? value : WithExtraZero(value);
    FFloatValues += (FFloatValues.empty() ? "" : "\r\n") + fmt::format("SET {} = {};", FloatVariable(Column), assigned);
    return FloatVariable(Column);
  }
  const auto* compare = DataProject() && DataProject()->Options() ? DataProject()->Options()->GetDataCompareOptions() : nullptr;
  // Missing project options count as the conversion being switched off, and CLR values are then
  // written by their type names.
  const bool clr_binary = compare && compare->ConvertCLRDataTypes_ToBinary;
  switch (KindOf(Column, IsClr, clr_binary)) {
  case kBare:
  case kNumber: {
    const std::string number = DCScript::DecimalPoint(value);
    // Only a plain number stands bare: anything else reaches the server as a literal.
    return DCScript::IsBareNumber(number) ? number : "'" + DCScript::DoubleChar(value, '\'') + "'";
  }
  // The base type is passed here, which carries no "(max)", so these values stay in one piece. The
  // two Max kinds below pass the declared type and can be split.
  case kText: return q + SplitLargeValue(value, Column.TgtBaseType, false, false) + q;
  case kNText:
  case kXml: return q + SplitLargeValue(value, Column.TgtBaseType, false, true) + q;
  case kVariant: return VariantLiteral(value, CellCode);
  case kMaxText: return q + SplitLargeValue(value, Column.TgtType(), false, false) + q;
  case kMaxNText: return q + SplitLargeValue(value, Column.TgtType(), false, true) + q;
  case kBinary:
    // An empty value becomes 0x, a binary of length zero. Other text must be hexadecimal because
    // it goes into the script without quotes.
    if (value.empty())
      return "0x";
    if (!DCScript::IsHexText(value, value.size()))
      throw std::runtime_error("the binary value is not hexadecimal");
    return SplitLargeValue(value, Column.TgtType(), true, false);
  case kDate: return q + "'" + DCScript::DoubleChar(value, '\'') + "'" + q;
  // The words are accepted in any letter case, so "True" gives 1. Text that is neither a word nor
  // a digit is quoted and left to the server to convert.
  case kBit: {
    const std::string lower = LowerCaseAscii(value);
    if (lower == "false")
      return "0";
    if (lower == "true")
      return "1";
    return value == "0" || value == "1" ? value : "'" + DCScript::DoubleChar(value, '\'') + "'";
  }
  case kClr:
    // The 0x is added when the reader delivered bare digits, so that the value is a binary literal
    // and SplitLargeValue finds the prefix it skips.
    return value.empty() ? "0x" : SplitLargeValue(value.starts_with("0x") ? value : "0x" + value, Column.TgtType(), true, false);
  }
  return value;
}

// Writes one UPDATE for each part left by SplitLargeValue. A .WRITE with a NULL offset appends at
// the end of the stored value, so the statements must run in this order and after the one that
// stored the first part. KeyWhere has to pick the row just written.
std::string TSQLSvr_Data_MakeScriptEngine::DescribeLargeValueParts(const TDC_Result& DR, const TDCTable&,
                                                                   const TDCColumn& Column,
                                                                   const std::string& KeyWhere) {
  std::string out;
  for (const std::string& part : FLargeData) {
    const std::string v = FLargeKind == 1 ? "N" + part : FLargeKind == 2 ? "0x" + part : part;
    out += (out.empty() ? "" : "\r\n") + fmt::format("UPDATE {} SET {}.WRITE({},NULL,NULL) WHERE {}", TableName(DR),
                                                     QuoteSqlName(Column.TgtCol), v, KeyWhere);
  }
  // Emptied at once, otherwise the next long value would have these parts appended to it too.
  FLargeData.clear();
  return out;
}

std::string TSQLSvr_Data_MakeScriptEngine::DescribeInsertHead(const TDC_Result& DR, const TDCTable& Table) {
  // The prefix comes first because FloatPrefix sets up the variables and clears the collected
  // values that FormatValue will fill. The parenthesis after VALUES is left open for the values
  // that follow.
  return FloatPrefix(Table) + fmt::format("INSERT INTO {} ({}) VALUES(", TableName(DR), BuildInsertColumnList(DR));
}

std::string TSQLSvr_Data_MakeScriptEngine::DescribeUpdateHead(const TDC_Result& DR, const TDCTable& Table) {
  return FloatPrefix(Table) + "UPDATE " + TableName(DR);
}

std::string TSQLSvr_Data_MakeScriptEngine::DescribeDeleteHead(const TDC_Result& DR, const TDCTable&) {
  // A delete sets no column values, so it gets no float prefix and leaves the remembered table as
  // it is.
  return "DELETE from " + TableName(DR);
}

} // namespace orv
