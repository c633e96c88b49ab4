/*
 * Builds the T-SQL text shared by SQL Server object writers: batches split by GO, qualified names,
 * rewritten definitions and transaction framing. SetOptions and SetItems fill the flags for GO and
 * brackets, which then steer AddStr, AddRow, AddGo and Q. Object statements go line by line into
 * the current section, while the start, end and transaction texts are returned as strings for the
 * caller to place. In a single-transaction script AddNoExec makes a failed batch switch NOEXEC on,
 * and the closing block later switches it off and commits or rolls back. Temporary constraint
 * names wait in a first-in, first-out queue.
 */
#include "script/sqlserver/sqlsvr_script.h"

#include "script/script_manager.h"
#include "script/sqlserver/tsql_quote.h"

#include "core/line_text.h"
#include "core/preferences.h"
#include "core/text_compare.h"
#include "mapping/data_map_list.h"
#include "mapping/map_parser.h"
#include "model/base_schema.h"
#include "model/definitions.h"
#include "model/map_list.h"
#include "model/index.h"
#include "model/schema.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_view.h"
#include "project/options.h"
#include "project/sqlsvr_options.h"

#include <fmt/format.h>

namespace orv {

// Puts a break between lines but none after the last, so {"a", "b"} gives "a\r\nb" and callers
// that need a closing break must add it. An empty list gives an empty text.
std::string JoinCRLF(std::initializer_list<std::string_view> Lines) {
  std::string text;
  // A flag rather than a test for empty text, so that an empty first line still gets its break:
  // {"", "a"} gives "\r\na".
  bool first = true;
  for (std::string_view line : Lines) {
    if (!first)
      text += "\r\n";
    text += line;
    first = false;
  }
  return text;
}

static std::string TrimBlanks(const std::string& Value) {
  const std::size_t begin = Value.find_first_not_of(" \t\r\n");
  // A text of blanks alone has to leave here, because substr with npos as its start would throw.
  if (begin == std::string::npos)
    return {};
  // For " dbo\r\n" the first kept index is 1 and the last is 3, so the length is 3 - 1 + 1 = 3 and
  // "dbo" remains.
  return Value.substr(begin, Value.find_last_not_of(" \t\r\n") - begin + 1);
}

TSQLSvrScript::TSQLSvrScript(TSchema* ASchema, TSchema* ATargetSchema,
                             TBasicObject* AScriptObject, TMapList* AMapList,
                             TScriptManager* ScriptMgr)
    : TBaseScript(ASchema, ATargetSchema, AScriptObject, AMapList, ScriptMgr) {}

TSQLSvrScript::~TSQLSvrScript() = default;

// Null both without options and when the script options are of another kind, so callers test the
// result before using it.
TSQLSvrScriptOptions* TSQLSvrScript::SqlScriptOptions() const {
  return FOptions ? dynamic_cast<TSQLSvrScriptOptions*>(FOptions->GetScriptOptions()) : nullptr;
}

const TBaseCompareOptions* TSQLSvrScript::CompareOpts() const {
  return FOptions ? FOptions->GetCompareOptions() : nullptr;
}

// False when the compare options are absent or not the SQL Server kind; names then keep their
// owners.
bool TSQLSvrScript::IgnoresOwners() const {
  const auto* compare = dynamic_cast<const TSQLSvrCompareOptions*>(CompareOpts());
  return compare && compare->IgnoreOwners;
}

// Null when the manager or its system settings are absent. The two preference readers below turn
// that into false, so a writer without a manager acts as if both preferences were off.
static const TDBSettings* DbSettingsOf(const TScriptManager* Mgr) {
  if (!Mgr || !Mgr->SysSettings())
    return nullptr;
  return Mgr->SysSettings()->DBSettings();
}

bool TSQLSvrScript::PrefXActState() const {
  const TDBSettings* db = DbSettingsOf(FScriptMgr);
  return db && db->XActState;
}
bool TSQLSvrScript::PrefXActSingle() const {
  const TDBSettings* db = DbSettingsOf(FScriptMgr);
  return db && db->XActSingle;
}

bool TSQLSvrScript::SingleTransactionOn() const {
  const TScriptOptions* script = FOptions ? FOptions->GetScriptOptions() : nullptr;
  return script && script->SingleTransaction;
}

// The error stop is written only while output goes to one of these three sections; text collected
// for another section gets no NOEXEC lines.
bool TSQLSvrScript::ErrorStopSection() const {
  return CurrentSetMode == TToStringList::ttPre || CurrentSetMode == TToStringList::ttStd ||
         CurrentSetMode == TToStringList::ttPost;
}

// ---- Construction and settings --------------------------------------------------------------

void TSQLSvrScript::SetOptions(TOptions* Value) {
  // The sources are read in rising priority: script options, then view options, then the internal
  // options if they are switched on. With AddGO true in the first and false in the view options,
  // FWithGO ends up false, so changing the order changes which setting wins. A null Value leaves
  // this class's flags as they were.
  TBaseScript::SetOptions(Value);
  if (!Value)
    return;
  if (const TSQLSvrScriptOptions* script = SqlScriptOptions()) {
    FWithGO = script->AddGO;
    FWithBrackets = script->ShowBrackets;
    IndentSpaces = script->IndentSpaces;
  }
  if (const auto* view = dynamic_cast<const TSQLSvrViewOptions*>(Value->DisplayOptions())) {
    FWithGO = view->AddGO;
    FWithBrackets = view->ShowBrackets;
  }
  // Only the internal options set AddExistsDrops, ShowHints and the two FShow flags here; when
  // they are off, those members keep their earlier values.
  if (Value->UseInternalScriptOptions) {
    if (const TScriptOptions* internal = Value->InternalScriptOptions()) {
      FWithBrackets = internal->ShowBrackets;
      FWithGO = internal->AddGO;
      AddExistsDrops = internal->AddExistsDrops;
      FShowExtended = internal->ShowExtended;
      FShowProperties = internal->ShowProperties;
      ShowHints = internal->ShowHints;
    }
  }
}

// Hands the settings of one writer to another that works on the same job. An origin that is no SQL
// Server writer passes on only what the base class takes.
void TSQLSvrScript::SetItems(const TBaseScript& Origin) {
  TBaseScript::SetItems(Origin);
  const auto* origin = dynamic_cast<const TSQLSvrScript*>(&Origin);
  if (!origin)
    return;
  FWithBrackets = origin->FWithBrackets;
  IndentSpaces = origin->IndentSpaces;
  AddExistsDrops = origin->AddExistsDrops;
  AddNotExistCheck = origin->AddNotExistCheck;
  FShowExtended = origin->FShowExtended;
  FShowProperties = origin->FShowProperties;
  FNoNameConstraint = origin->FNoNameConstraint;
  FTempIndexName = origin->FTempIndexName;
  // A dependent list that this writer already has is kept; the origin's list only fills a gap.
  if (!DependentList() && origin->DependentList())
    SetDependentList(origin->DependentList());
}

// Empties the constraint and index lists along with the base script. The queue of temporary
// constraint names is not touched, so names waiting there survive a clear.
void TSQLSvrScript::ClearAllScript() {
  TBaseScript::ClearAllScript();
  FConstraints.Clear();
  FIndexes.Clear();
}

// ---- Batches and lines ----------------------------------------------------------------------

int TSQLSvrScript::AddStr(const std::string& Value, TEOC EOC, TToStringList ForceSetTo, bool) {
  // FWithGO decides between teNone and teGO whichever of the two the caller passed: with GO on,
  // both become teGO, with GO off, both become teNone. Other values, such as teNo, pass through
  // unchanged, which lets a caller write a line that must not close its batch.
  if (EOC == TEOC::teNone && FWithGO)
    EOC = TEOC::teGO;
  else if (EOC == TEOC::teGO && !FWithGO)
    EOC = TEOC::teNone;
  return TBaseScript::AddStr(Value, EOC, ForceSetTo, false);
}

void TSQLSvrScript::AddRow(const std::string& Value, bool ClearEnding, bool NoGo, bool) {
  // The base is told to write no GO, because this method decides on it below: one is added only if
  // the caller wants it, GO is on and FoundGo does not report one already there.
  TBaseScript::AddRow(Value, ClearEnding, true, false);
  ++LastRowsAdded;
  if (!NoGo && FWithGO && !FoundGo(&Resolve(TToStringList::ttNah)))
    AddGo();
}

// Adds GO to a list the caller supplies, with the error stop directly behind it. The overload
// without a parameter does the same for the current section.
void TSQLSvrScript::AddGo(TStringList& AddTo) {
  if (!FWithGO)
    return;
  AddTo.Add("GO");
  AddNoExec(AddTo);
}

void TSQLSvrScript::AddGo() {
  if (!FWithGO)
    return;
  TBaseScript::AddStr("GO", TEOC::teNo);
  AddNoExec();
}

void TSQLSvrScript::AddNoExec(TStringList& AddList) {
  const TScriptOptions* script = FOptions ? FOptions->GetScriptOptions() : nullptr;
  // A single-transaction script stops at its first failed batch, with or without the NoExec
  // preference: later batches would otherwise run after XACT_ABORT rolled back.
  if (!script || GenScriptMode != TGenScriptMode::gsmScripter || !ErrorStopSection() ||
      !script->SingleTransaction || !script->UseTransactions)
    return;
  // This must be the first statement after the GO of the tested batch, since @@ERROR holds only
  // the result of the statement before it. Once NOEXEC is on, the server compiles later batches
  // without running them until a SET NOEXEC OFF.
  AddList.Add("IF (@@ERROR <> 0) SET NOEXEC ON");
  AddList.Add("GO");
}

void TSQLSvrScript::AddNoExec() {
  const TScriptOptions* script = FOptions ? FOptions->GetScriptOptions() : nullptr;
  // A single-transaction script stops at its first failed batch, with or without the NoExec
  // preference: later batches would otherwise run after XACT_ABORT rolled back.
  if (!script || GenScriptMode != TGenScriptMode::gsmScripter || !ErrorStopSection() ||
      !script->SingleTransaction || !script->UseTransactions)
    return;
  TBaseScript::AddStr("IF (@@ERROR <> 0) SET NOEXEC ON", TEOC::teNo);
  TBaseScript::AddStr("GO", TEOC::teNo);
}

// The error stop as a string, for callers that assemble a batch themselves. It opens with a line
// break so that it can follow a GO that has none.
std::string TSQLSvrScript::NoExecStr() const {
  if (FOptions && FOptions->GetScriptOptions() && GenScriptMode == TGenScriptMode::gsmScripter &&
      ErrorStopSection() && SingleTransactionOn())
    return "\r\nIF (@@ERROR <> 0) SET NOEXEC ON\r\nGO\r\n";
  return {};
}

// Called twice around an object: with Before true it switches off the settings the object was
// created without, and with Before false it switches them on again. The ON lines are written in
// scripter mode only, and they return the session to the state set by the script's start settings.
// Objects with both settings on get no lines.
void TSQLSvrScript::CheckSets(const TComplexDefinition* CItem, bool Before) {
  if (!CItem || GenScriptMode == TGenScriptMode::gsmCompare)
    return;
  const bool after = !Before && GenScriptMode == TGenScriptMode::gsmScripter;
  if (!CItem->AnsiNulls) {
    if (Before)
      AddStr("SET ANSI_NULLS OFF", TEOC::teGO);
    else if (after)
      AddStr("SET ANSI_NULLS ON", TEOC::teGO);
  }
  if (!CItem->Quoted) {
    if (Before)
      AddStr("SET QUOTED_IDENTIFIER OFF", TEOC::teGO);
    else if (after)
      AddStr("SET QUOTED_IDENTIFIER ON", TEOC::teGO);
  }
}

// The qualified name travels inside a string literal, so it is quoted a second time there; a quote
// character in the name would otherwise end the literal early.
void TSQLSvrScript::AddMakeSystem(const TBaseObject* SchemaObject) {
  if (!SchemaObject || GenScriptMode == TGenScriptMode::gsmCompare || !SchemaObject->SystemObject())
    return;
  AddStr(fmt::format("exec sp_MS_marksystemobject {}", TSqlNLiteral(GetScriptName(SchemaObject))),
         TEOC::teGO);
}

void TSQLSvrScript::DoShowPrint(const std::string& PrintText, bool ItsADrop) {
  if (!ShowPrint)
    return;
  // A drop passes its complete message, while other callers pass only the object part and get the
  // verb from AsAlter.
  std::string text = ItsADrop ? PrintText : (AsAlter ? "Altering " : "Creating ") + PrintText;
  // sqlcmd reads a line break inside a literal as the start of a line, where "!!" and ":r" are
  // commands: the names in the message stay on its line.
  TBaseScript::AddStr("PRINT " + TSqlNLiteral(VisibleText(text)), TEOC::teNo);
  TBaseScript::AddStr("GO", TEOC::teNo);
}

// SQL Server allows IDENTITY_INSERT to be ON for one table per session at a time, so the ON line
// needs its OFF line before the next table's turn.
std::string TSQLSvrScript::DescribeSetIdent(TBasicObject* SchemaObject, bool ToOff) {
  return fmt::format("SET IDENTITY_INSERT {} {}", GetScriptName(SchemaObject),
                     ToOff ? "OFF" : "ON");
}

// ---- Names ----------------------------------------------------------------------------------

std::string TSQLSvrScript::Q(const std::string& Name) const {
  // Without brackets the name is written as it is, with no check that it is a regular identifier.
  return FWithBrackets ? TSqlQuoteIdent(Name) : Name;
}

std::string TSQLSvrScript::MapOwner(const std::string& Value, bool IgnoreCase,
                                    bool IgnoreBrackets, bool NoDot) const {
  // When owners are ignored the result is empty, dot included, so callers can put it in front of a
  // name without a test. Otherwise, for an owner "sales" that the map leaves alone, the result is
  // "[sales]." by default, "sales." with IgnoreBrackets and "[sales]" with NoDot.
  const TBaseCompareOptions* compare = CompareOpts();
  if (compare && compare->IgnoreOwners)
    return {};
  const std::string owner = MapName(Value, IgnoreCase);
  const std::string written = IgnoreBrackets ? owner : Q(owner);
  return NoDot ? written : written + ".";
}

static const TBaseObject* AsBaseObject(const TBasicObject* Obj) {
  return dynamic_cast<const TBaseObject*>(Obj);
}

// Obj must not be null here, as the fallback to DisplayName dereferences it; the name methods
// return early on null before they call this.
static std::string NameOf(const TBasicObject* Obj) {
  if (const TBaseObject* base = AsBaseObject(Obj))
    return base->GetName();
  return Obj->DisplayName();
}

static std::string OwnerOf(const TBasicObject* Obj) {
  const TBaseObject* base = AsBaseObject(Obj);
  return base ? base->GetOwner() : std::string();
}

// The name of an object as the script writes it, with its owner passed through the name map.
// TempTableName, when set, replaces the object's own name unless UseRealName is given, so
// statements for a rebuilt table can reach either one.
std::string TSQLSvrScript::GetScriptName(const TBasicObject* Obj, bool NoOwner, bool UseRealName,
                                         bool Plain) const {
  if (!Obj)
    return {};
  const std::string name = !TempTableName.empty() && !UseRealName ? TempTableName : NameOf(Obj);
  if (IgnoresOwners())
    NoOwner = true;
  if (FOverrideNoOwner)
    NoOwner = false;
  const std::string owner = OwnerOf(Obj);
  // An owner made of blanks counts as none; otherwise the result would start with an empty
  // qualifier.
  if (TrimBlanks(owner).empty() || NoOwner)
    return Plain ? name : Q(name);
  if (Plain)
    return MapOwner(owner, true, true, false) + name;
  return MapOwner(owner, true, false, false) + Q(name);
}

std::string TSQLSvrScript::GetTargetName(const TBasicObject* Obj, bool NoOwner, bool UseRealName,
                                         bool Plain) const {
  if (!Obj)
    return {};
  const std::string name = !TempTableName.empty() && !UseRealName ? TempTableName : NameOf(Obj);
  if (IgnoresOwners())
    NoOwner = true;
  // Tested last so that the override beats both the caller's NoOwner and the compare options.
  if (FOverrideNoOwner)
    NoOwner = false;
  const std::string owner = OwnerOf(Obj);
  if (TrimBlanks(owner).empty() || NoOwner)
    return Plain ? name : Q(name);
  // The owner is written as the target has it, without the name map, because the object already
  // exists there under that owner.
  return Plain ? owner + "." + name : Q(owner) + "." + Q(name);
}

// A name for messages, not for statements: it has no brackets and keeps the owner even when the
// compare options ignore owners.
std::string TSQLSvrScript::GetPrintName(const TBasicObject* Obj) const {
  if (!Obj)
    return {};
  const std::string name = !TempTableName.empty() ? TempTableName : NameOf(Obj);
  const std::string owner = OwnerOf(Obj);
  if (TrimBlanks(owner).empty())
    return name;
  return MapName(owner, true) + "." + name;
}

// For callers that hold only the two strings. TempTableName plays no part here.
std::string TSQLSvrScript::GetScriptNameOf(const std::string& Owner,
                                           const std::string& Name) const {
  if (Owner.empty() || IgnoresOwners())
    return Q(Name);
  return MapOwner(Owner, true, false, false) + Q(Name);
}

// ---- Definitions ----------------------------------------------------------------------------

// The lower-case schema names of a schema model, for the owner rules of the name mapping.
static std::unique_ptr<TStringList> SchemaListOf(const TSchema* Schema) {
  // Null when the schema is not a TBaseSchema. The caller owns the list and must keep it alive
  // while the parser uses the raw pointer.
  const auto* base = dynamic_cast<const TBaseSchema*>(Schema);
  return base ? base->GetSchemaList() : nullptr;
}

// Load types without a case of their own are parsed as SQL Server text.
static TProcessStyle StyleOf(TLoadType From) {
  switch (From) {
  case TLoadType::ltOracle:
    return TProcessStyle::psOracle;
  case TLoadType::ltMySQL:
    return TProcessStyle::psMySQL;
  case TLoadType::ltPostgres:
    return TProcessStyle::psPG;
  default:
    return TProcessStyle::psSQLServer;
  }
}

// Returns the definition with its names rewritten, or Value itself when there is nothing to
// rewrite or the rewrite fails, so the caller gets a usable text in each case. HasCreate changes
// only after a successful rewrite.
std::string TSQLSvrScript::ConvertDefinition(TLoadType From, const std::string& Value,
                                             const std::string& ObjectName, bool NoOwner,
                                             const TStringList*, int StripElements,
                                             bool& HasCreate, bool CheckForWithEncrypt) {
  const TBaseCompareOptions* compare = CompareOpts();
  if (!FOptions || !compare)
    return Value;
  const bool mapped = FMapList && FMapList->Count() > 0;
  if (!(NoOwner || compare->IgnoreOwners || compare->EnsureOwner || CheckForWithEncrypt ||
        StripElements != 0 || mapped))
    return Value;
  if (CheckForWithEncrypt)
    return Value;
  std::unique_ptr<TStringList> schemas = SchemaListOf(FSchema);
  TNameMapArgs args;
  args.LangFrom = StyleOf(From);
  args.QuoteIdentifier = true;
  const TDataMapList* funcMap = FSchema ? FSchema->GetFuncMapList() : nullptr;
  args.MapNames = funcMap ? &funcMap->MapNames() : nullptr;
  args.IgnoreOwner = compare->IgnoreOwners;
  args.IgnoreAll = !compare->No_Owner_Change;
  if (const TBaseObject* base = AsBaseObject(FScriptObject))
    args.ExpectedOwner = MapOwner(base->GetOwner(), true, false, true);
  args.ExpectedName = ObjectName;
  args.SchemaList = schemas.get();
  args.StripElements = StripElements;
  args.ForceDBO = compare->EnsureOwner;
  try {
    TMapParser parser;
    // The parser works on a copy, so a failed or interrupted parse cannot leave a half-set flag
    // with the caller.
    bool hasCreate = HasCreate;
    if (parser.ProcessObjectV2(Value, args, &hasCreate)) {
      HasCreate = hasCreate;
      return parser.ProcessedScript();
    }
  } catch (const std::exception& error) {
    // A definition that the parser cannot handle is reported and then scripted unchanged, instead
    // of ending the whole run.
    AlertDefinitionNotRewritten(ObjectName, error);
  }
  return Value;
}

// Applies the function map alone to a fragment, without the owner rules of ConvertDefinition.
// Without a map list the text comes back as it was.
std::string TSQLSvrScript::AdjustForMapping(const std::string& Value) const {
  const TDataMapList* funcMap = FSchema ? FSchema->GetFuncMapList() : nullptr;
  if (!funcMap)
    return Value;
  std::unique_ptr<TStringList> schemas = SchemaListOf(FSchema);
  TMapParser parser;
  return parser.ConvertForMap(Value, TProcessStyle::psSQLServer, false, &funcMap->MapNames(),
                              schemas.get());
}

// ---- Script start, end and transaction texts ------------------------------------------------

std::string TSQLSvrScript::DescribeScriptStartSettings() {
  TBaseScript::DescribeScriptStartSettings();
  // SQL Server demands this combination, six options ON and NUMERIC_ROUNDABORT OFF, for creating
  // indexed views and indexes on computed columns.
  std::string text = JoinCRLF({"SET ANSI_NULLS, ANSI_PADDING, ANSI_WARNINGS, ARITHABORT, "
                               "CONCAT_NULL_YIELDS_NULL, QUOTED_IDENTIFIER ON",
                               "GO", "SET NUMERIC_ROUNDABORT OFF", "GO"});
  const TScriptOptions* script = FOptions ? FOptions->GetScriptOptions() : nullptr;
  // The text so far ends in GO without a break, so this part brings its own; GO has to stand alone
  // on its line.
  if (script && script->AddUseInSchema && FTargetSchema)
    text += "\r\nUSE " + TSqlQuoteIdent(FTargetSchema->DatabaseName) + "\r\nGO\r\n";
  return text;
}

std::string TSQLSvrScript::DescribeScriptEndSettings() {
  return "PRINT 'Script deployment completed'\r\nGO\r\n";
}

std::string TSQLSvrScript::DescribeStartTrans() {
  TBaseScript::DescribeStartTrans();
  // For targets below level 2008 only the BEGIN TRANSACTION is written, without XACT_ABORT or an
  // isolation level. With no target schema the full form is used.
  if (FTargetSchema && FTargetSchema->SchemaLevel() < 2008)
    return JoinCRLF({"BEGIN TRANSACTION", "GO"});
  bool xactOn;
  if (SqlScriptOptions() && SqlScriptOptions()->SingleTransaction)
    xactOn = !(PrefXActSingle() || !PrefXActState());
  else
    xactOn = PrefXActState();
  const std::string xact = xactOn ? "SET XACT_ABORT ON" : "SET XACT_ABORT OFF";
  return JoinCRLF({xact, "GO", GetTransIso(false), "GO", "BEGIN TRANSACTION", "GO"});
}

// The error of the step before is read in the first statement after its GO: any statement
// before it (an IF on @@TRANCOUNT included) resets @@ERROR, and a failed step would then be
// committed.
static std::string TestErrorText() {
  // After a failed step the rollback brings @@TRANCOUNT to 0, so the COMMIT below it is skipped.
  // After a good step the first IF does nothing and the second commits.
  return JoinCRLF({"IF (@@ERROR <> 0) AND (@@TRANCOUNT > 0) ROLLBACK TRANSACTION",
                   "IF (@@TRANCOUNT > 0) COMMIT TRANSACTION", "GO"});
}

std::string TSQLSvrScript::DescribeTestError(bool WasSingle) {
  TBaseScript::DescribeTestError(WasSingle);
  // While the single-transaction option is on, steps are not committed one by one, so the answer
  // is a lone blank. The closing block is returned only if the option is off at this call and
  // WasSingle is true.
  if (FOptions && FOptions->GetScriptOptions() && FOptions->GetScriptOptions()->SingleTransaction)
    return " ";
  if (!WasSingle)
    return TestErrorText();
  return SingleTransactionClosingBlock();
}

std::string TSQLSvrScript::SingleTransactionClosingBlock() {
  // The outcome is carried by @LarchDone. After an error NOEXEC is still ON, so the COMMIT and the
  // assignment of 1 are skipped and the variable stays NULL; SET NOEXEC OFF takes effect all the
  // same. NULL = 1 is not true, so the ELSE branch rolls back, prints the failure and sets NOEXEC
  // ON again to hold back what follows. The order of these lines must stay as it is.
  return JoinCRLF({"IF @@TRANCOUNT > 0 -- Effective only if NOEXEC OFF", "   COMMIT TRANSACTION",
                   "GO", "DECLARE @LarchDone bit", "SET @LarchDone = 1",
                   "SET NOEXEC OFF -- Even in error ensure following executes",
                   "IF @LarchDone = 1 ", "   PRINT 'Transaction Section Completed'", "ELSE",
                   "BEGIN", "   IF @@TRANCOUNT > 0", "      ROLLBACK TRANSACTION",
                   "   PRINT 'Transaction Section Failed and rollback applied'",
                   "   SET NOEXEC ON", "END", "GO"});
}

std::string TSQLSvrScript::DescribeRestartTrans() {
  TBaseScript::DescribeRestartTrans();
  if (SqlScriptOptions() && SqlScriptOptions()->SingleTransaction)
    return " ";
  // Begins a transaction only if none is open; a nested BEGIN would raise @@TRANCOUNT to 2, and
  // one COMMIT would then not end the work.
  return JoinCRLF({"IF (@@TRANCOUNT = 0) BEGIN TRANSACTION", "GO"});
}

std::string TSQLSvrScript::DescribeCommit() {
  TBaseScript::DescribeCommit();
  return "IF (@@TRANCOUNT > 0)\r\n   COMMIT TRANSACTION\r\nGO\r\n";
}

std::string TSQLSvrScript::DescribePauseTrans() {
  TBaseScript::DescribePauseTrans();
  // Commits the work done so far, for statements that cannot run inside a transaction; a rollback
  // further down no longer reaches it.
  return "-- Transactions must be disabled \r\nIF (@@TRANCOUNT > 0)\r\n   COMMIT TRANSACTION\r\n"
         "GO\r\n";
}

std::string TSQLSvrScript::ForceStartTrans() const { return JoinCRLF({"BEGIN TRANSACTION", "GO"}); }

std::string TSQLSvrScript::ForceStopTrans() const { return TestErrorText(); }

std::string TSQLSvrScript::GetTransIso(bool IsMem) const {
  // The level names are the option's own choices, so the script says what the options page shows.
  std::string level;
  if (const TSQLSvrScriptOptions* script = SqlScriptOptions())
    level = script->GetOptionsValueByName(script->TransactionIsolation, "TransactionIsolation");
  if (level.empty())
    level = "SERIALIZABLE";
  // Overrides the chosen level, whatever the option says, when the caller asks for the memory
  // form.
  if (IsMem)
    level = "READ COMMITTED";
  return "SET TRANSACTION ISOLATION LEVEL " + level;
}

bool TSQLSvrScript::TransActive() const {
  const TSQLSvrScriptOptions* script = SqlScriptOptions();
  return script && script->UseTransactions;
}

// ---- Dependencies ---------------------------------------------------------------------------

bool TSQLSvrScript::GetDependentItems(TStringList& ADependList, bool) {
  if (const TBaseObject* base = AsBaseObject(FScriptObject)) {
    const std::string owner = base->GetOwner();
    // The owner becomes a dependency because its schema has to exist before the object. "dbo" in
    // any letter case is left out, as each database has it.
    if (!owner.empty() && LowerCaseAscii(owner) != "dbo")
      ADependList.Add(owner);
  }
  return true;
}

// SQL Server builds XML and spatial indexes on the table's primary key, so the key cannot be
// dropped while one of them exists.
static bool NeedsPrimaryKey(const TBasicObject* Entry) {
  const auto* index = dynamic_cast<const TSQLIndex*>(Entry);
  if (!index)
    return false;
  return index->IndexType == TIndexType::itPXML || index->IndexType == TIndexType::itXML ||
         index->IndexType == TIndexType::itSpatial;
}

// When a primary key is about to be dropped, queues a drop and a create for each index of its
// table or view that rests on it. Other objects and other dependency styles pass through, and the
// result is true in all cases.
bool TSQLSvrScript::CheckForDependAction(TDependItem* Item, TDependStyle DepStyle) {
  if (DepStyle != TDependStyle::dsDropping || !Item)
    return true;
  // The target's object is preferred, since that is the one being dropped; the source's serves
  // when the target has none.
  TBasicObject* object = Item->TgtDepend ? Item->TgtDepend : Item->SrcDepend;
  auto* key = dynamic_cast<TIndex*>(object);
  if (!key || !key->IsPK())
    return true;
  TBaseObject* parent = key->InTableView;
  TCustomList* indexes = nullptr;
  if (auto* view = dynamic_cast<TSQLView*>(parent))
    indexes = view->IndexesList();
  else if (auto* table = dynamic_cast<TSQLTable*>(parent))
    indexes = &table->GetIndexList();
  if (!indexes)
    return true;
  for (int i = 0; i < indexes->Count(); ++i) {
    TBasicObject* entry = indexes->As<TBasicObject>(i);
    if (NeedsPrimaryKey(entry))
      NewScript(entry, parent, entry, parent, TDescription::tdDropTableItem,
                TDescription::tdCreateTableItem, true);
  }
  return true;
}

// ---- Temporary constraint names -------------------------------------------------------------

std::string TSQLSvrScript::NewTempConstraint(const std::string& Own, const std::string& OName,
                                             int ACType) {
  // An empty name gets no temporary name and is not queued, so callers can receive an empty
  // result.
  if (OName.empty())
    return {};
  if (!FTempList)
    FTempList = std::make_unique<std::deque<TTempConstraint>>();
  FTempList->push_back({Own, OName, GenRecreateTableName(OName), ACType});
  return FTempList->back().TempName;
}

// Returns the oldest entry without removing it, or null when none waits. The pointer stays valid
// while more names are added, but not after DeleteNextTempConstraint, so read the entry before
// deleting it.
PTTempConstraint TSQLSvrScript::GetNextTempConstraint() {
  if (!FTempList || FTempList->empty())
    return nullptr;
  return &FTempList->front();
}

void TSQLSvrScript::DeleteNextTempConstraint() {
  if (FTempList && !FTempList->empty())
    FTempList->pop_front();
}

} // namespace orv
