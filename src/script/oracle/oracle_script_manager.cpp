/*
 * Makes Oracle scripts by choosing a writer for a schema object, handing it the run's settings and
 * collecting the text it gives. CreateScriptObject chooses by a kind number or by the object's
 * script class, and an object without an Oracle form gets a writer that writes nothing, plus a
 * warning on the schema. Other methods frame the result with start and end text, a block that
 * checks the target's rows, and comment lines for what cannot be written. The loader uses the same
 * manager in compare mode to fill normalised definitions. RegisterOracleScriptManager connects
 * both uses, so it has to run before the registry or the loader can reach them.
 */
#include "script/oracle/oracle_script_manager.h"

#include "loader/physical_connect.h"

#include "core/alert_list.h"
#include "model/schema.h"

#include "script/oracle/oracle_code_scripts.h"
#include "script/oracle/oracle_column_script.h"
#include "script/oracle/oracle_table_script.h"
#include "script/manager_describe.h"
#include "script/script_registry.h"

#include "core/diagnostics.h"
#include "core/line_text.h"
#include "core/text_compare.h"
#include "loader/oracle/oracle_load.h"
#include "model/column.h"
#include "model/definitions.h"
#include "model/index.h"
#include "model/oracle/oracle_schema.h"
#include "model/table.h"
#include "model/view.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

#include <atomic>
#include <stdexcept>

namespace orv {

// A null source is refused like one of another server type, because dynamic_cast gives null for
// both. Code that uses FOraSchema can therefore count on it being set.
static TOracleSchema* CheckedOracleSource(TSchema* Source) {
  auto* oracle = dynamic_cast<TOracleSchema*>(Source);
  if (!oracle)
    throw std::runtime_error(
        "Internal error - cannot create a schema script from a schema object that is not Oracle");
  return oracle;
}

// Only the source is checked. FOraTargetSchema is null when there is no target and also when the
// target is not an Oracle schema, so test it before use; FTargetSchema may still be set in the
// second case.
TOracleScriptManager::TOracleScriptManager(TSchema* SourceSchema, TSchema* TargetSchema,
                                           TPreferences* ASysSettings, bool DetectSource)
    : TItemScriptManager(SourceSchema, TargetSchema, ASysSettings, DetectSource),
      FOraSchema(CheckedOracleSource(SourceSchema)),
      FOraTargetSchema(dynamic_cast<TOracleSchema*>(TargetSchema)) {}

TOracleScriptManager::~TOracleScriptManager() = default;

// Explicit instantiation: the template's members for this manager are compiled here, where the
// writer classes they need are complete types.
template class TItemScriptManager<TOracleScriptManager>;

// ---- Writer factories ----------------------------------------------------------------------

static std::string ClassNameOf(const TBasicObject* Object) {
  return Object ? Object->ClassType().Name() : std::string("NA");
}

namespace {

/// The writer of an object that has no Oracle form: every statement it is asked for is none.
class TOracleLeftOutScript : public TOracleScript {
public:
  using TOracleScript::TOracleScript;
  // True with nothing added to the script, so the object passes as handled and leaves no text.
  bool Describe() override { return true; }
  bool DescribeDrop(TBasicObject*) override { return true; }
  bool DescribeAlter(TBasicObject*, int) override { return true; }
};

} // namespace

// Once per object: the writer is made again for every pass over the object.
static void NoOracleFormAlert(TSchema* Schema, const TBasicObject* Object,
                              const std::string& ScriptClass) {
  // The alert list belongs to the schema, so without one there is nowhere to report to.
  if (!Schema)
    return;
  const auto* object = dynamic_cast<const TBaseObject*>(Object);
  const std::string name = object ? object->DisplayName() : std::string("?");
  const std::string message = fmt::format(
      "{} {} has no Oracle form ({}): it is left out of the script", ClassNameOf(Object), name,
      ScriptClass);
  // Repeats are found by comparing the whole message. Two objects with the same class, display
  // name and script class therefore share one alert.
  TAlertList& alerts = Schema->SchemaAlerts();
  for (int i = 0; i < alerts.Count(); ++i)
    if (alerts.Items(i)->Msg == message)
      return;
  alerts.AddAlert(TErrorState::esWarning, "Not scripted", message, -1, name, false);
}

// Kinds 0 to 7 name a fixed writer class, 8 asks the registry by the object's script class, and 9
// gives the plain base writer. The gaps, 2 and 4, end in the default branch and throw like any
// unknown number. The object is not checked for null here; only kind 8 looks at its type.
std::unique_ptr<TOracleScript> TOracleScriptManager::CreateScriptObject(TBasicObject* Object,
                                                                        int Kind) {
  TSchema* s = FSchema;
  TSchema* t = FTargetSchema;
  TMapList* m = MapList();
  std::unique_ptr<TOracleScript> writer;
  switch (Kind) {
  case 0: writer = std::make_unique<TOracleTableScript>(s, t, Object, m, this); break;
  case 1: writer = std::make_unique<TOracleColumnScript>(s, t, Object, m, this); break;
  case 3: writer = std::make_unique<TOracleSPScript>(s, t, Object, m, this); break;
  case 5: writer = std::make_unique<TOracleViewScript>(s, t, Object, m, this); break;
  case 6: writer = std::make_unique<TOracleFuncScript>(s, t, Object, m, this); break;
  case 7: writer = std::make_unique<TOracleTriggerScript>(s, t, Object, m, this); break;
  case 8: {
    const auto* object = dynamic_cast<const TBaseObject*>(Object);
    const std::string script_class = object ? object->ScriptClass() : std::string("NA");
    writer = TakeWriter<TOracleScript>(
        object ? ScriptRegistry().CreateWriter(TLoadType::ltOracle, script_class, s, t, Object, m,
                                               this)
               : nullptr);
    // Reached with no writer when the object is not a TBaseObject or when nothing usable came from
    // the registry. An exception thrown by the registry is not caught here and goes to the caller,
    // as Describe_DataAction expects.
    if (!writer) {
      // An object Oracle has no form of (a SQL Server DDL trigger, an assembly) is left out
      // with an alert of its schema; the rest of the script is still made.
      writer = std::make_unique<TOracleLeftOutScript>(s, t, Object, m, this);
      NoOracleFormAlert(s, Object, script_class);
    }
    break;
  }
  case 9: writer = std::make_unique<TOracleScript>(s, t, Object, m, this); break;
  default:
    throw std::runtime_error(
        "Cannot create a Oracle Script Object because dont understand the server type");
  }
  // Runs before the hint and print settings below, so that those have the last word on the writer.
  HandStepSettings(*this, *writer, IncludeAddionalObjects);
  bool add_comments = false;
  if (FOptions) {
    // Display options win whenever they exist, even with comments off: if they hold AddComments
    // false and the script options hold true, the result is false. The script options are read
    // only when there are no display options.
    if (const TBaseViewOptions* display = FOptions->DisplayOptions())
      add_comments = display->AddComments;
    else if (const TScriptOptions* script = FOptions->GetScriptOptions())
      add_comments = script->AddComments;
  }
  writer->ShowHints = add_comments && ScriptHintMode == THintMode::hmAsComment;
  // Printing is only ever switched off here. In hmAsPrint mode the writer keeps the value it
  // already has.
  if (ScriptHintMode != THintMode::hmAsPrint)
    writer->ShowPrint = false;
  return writer;
}

std::unique_ptr<TBaseScript> TOracleScriptManager::CreateScriptObject(TBasicObject* Object) {
  if (!dynamic_cast<TBaseObject*>(Object))
    return nullptr;
  return CreateScriptObject(Object, TOraWriterKind::owkClass);
}

std::unique_ptr<TOracleScript> TOracleScriptManager::CreateScriptByClass(TBasicObject* Object) {
  const auto* object = dynamic_cast<const TBaseObject*>(Object);
  if (!object)
    return nullptr;
  std::unique_ptr<TBaseScript> made;
  try {
    made = ScriptRegistry().CreateWriter(TLoadType::ltOracle, object->ScriptClass(), FSchema,
                                         FTargetSchema, Object, MapList(), this);
  } catch (const std::exception&) {
    made.reset();
  }
  std::unique_ptr<TOracleScript> writer = TakeWriter<TOracleScript>(std::move(made));
  if (!writer)
    throw std::runtime_error("Internal error! A request has been made to generate a script for "
                             "an object that is of unknown type. Please contact support");
  HandRunSettings(*this, *writer);
  return writer;
}

// A writer derived from TOracleScript gets the statement settings as well as the hint mode
// handling; a writer of another family can only be given the general preparation.
void TOracleScriptManager::PrepareScriptObject(TBaseScript& Writer) const {
  if (auto* oracle = dynamic_cast<TOracleScript*>(&Writer))
    PrepareItemStatements(*oracle, ScriptHintMode);
  else
    PrepareItemWriter(Writer, ScriptHintMode);
}

std::unique_ptr<TOracleTableScript> TOracleScriptManager::TableWriter(TBasicObject* Table) {
  return AsKindWriter<TOracleTableScript>(CreateScriptObject(Table, TOraWriterKind::owkTable));
}

// The arguments after the owner ask for a statement of its own with names kept: not inline, not
// description only, key mode 0.
std::string TOracleItemDialect::IndexText(TOracleScript& Writer, TIndex* Index,
                                          TBaseObject& Owner) {
  return Writer.DescribeIndex(Index, &Owner, false, false, 0, false);
}

void TOracleItemDialect::AddViewIndex(TOracleScript& Writer, TIndex* Index, TBaseView& View) {
  Writer.Script().Add(Writer.DescribeIndex(Index, &View, false, false, 0, false));
}

// Unlike the two script forms, this one turns on the inline and description-only flags and takes
// the parent from the index itself. Index must not be null, as it is read before the call.
std::string TOracleItemDialect::CompareIndexText(TOracleScript& Writer, TIndex* Index) {
  return Writer.DescribeIndex(Index, Index->InTableView, true, true, 0, false);
}

std::unique_ptr<TOracleScript> TOracleScriptManager::PlainWriter(TBasicObject* Object) {
  auto writer = std::make_unique<TOracleScript>(FSchema, FTargetSchema, Object, MapList(), this);
  HandRunSettings(*this, *writer);
  return writer;
}

// Reports a failure twice: as a comment line in the given section, so the script still runs, and
// as an esBad alert.
void TOracleScriptManager::ErrorLine(TToStringList Section, const std::string& Line,
                                     const TBasicObject* Object, const TBasicObject* Parent) {
  const std::string object = Object ? Object->DisplayName() : std::string();
  const std::string parent = Parent && Parent != Object ? Parent->DisplayName() : std::string();
  // With parent T1 and object IX1 the name is "T1.IX1". A parent that is the object itself was
  // blanked above, so the name is not doubled. When both are empty the alert has no name and its
  // text begins with the class name, or "NA" for a null object.
  const std::string name = parent.empty()   ? object
                           : object.empty() ? parent
                                            : parent + "." + object;
  Sections()[Section].Add(CommentLine(Line));
  AddAlert(TErrorState::esBad, "Script",
           fmt::format("{}: {} (no statement written)", name.empty() ? ClassNameOf(Object) : name,
                       Line),
           -1, name, false);
}

// ---- Framing -------------------------------------------------------------------------------

static std::atomic<TOracleScriptClock> ScriptClock{nullptr};

// The clock is shared by all managers in the process; being atomic, it can be set while another
// thread writes a header.
void SetOracleScriptClock(TOracleScriptClock Clock) { ScriptClock = Clock; }

std::string TOracleScriptManager::Describe_Start() {
  std::string result;
  // No object belongs to the script's start, so this writer is made with null and serves only to
  // turn the options into the opening settings.
  TOracleScript writer(FSchema, FTargetSchema, nullptr, MapList(), this);
  if (FOptions)
    writer.SetOptions(FOptions);
  const TScriptOptions* script = FOptions ? FOptions->GetScriptOptions() : nullptr;
  if (script && script->AddHeaderComments) {
    // Without a target the apply server and database are unknown: they stay empty.
    result += HeaderCommentLines(script->Comments, FTargetSchema ? FTargetSchema->ServerName : "",
                                 FTargetSchema ? FTargetSchema->DatabaseName : "",
                                 HeaderTimestamp(Clock, ScriptClock));
  }
  const std::string start = writer.DescribeScriptStartSettings();
  if (!start.empty())
    result += start;
  return result;
}

std::string TOracleScriptManager::Describe_End() {
  TOracleScript writer(FSchema, FTargetSchema, nullptr, MapList(), this);
  if (FOptions)
    writer.SetOptions(FOptions);
  return writer.DescribeScriptEndSettings();
}

// Builds one anonymous PL/SQL block that counts offending rows for each check and raises an error
// at the first count above zero. Later checks are then not reached, so one run reports one
// problem. Without checks no line is added, not even the SQL*Plus settings.
void TOracleScriptManager::Describe_RowChecks(TStringList& Lines) {
  if (RowChecks().empty())
    return;
  const auto literal = [](const std::string& Text) {
    std::string quoted = "'";
    // Doubles each quote so that the text stays one literal: it's becomes 'it''s'.
    for (const char c : Text)
      quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
  };
  // EXIT FAILURE makes SQL*Plus leave with a failure status when the block raises, which is what
  // keeps the statements after it from running.
  std::string text =
      "\r\n-- The target's rows are checked against the changes below before any is made: a row "
      "a change would refuse stops the script here, with the target as it was.\r\n"
      "WHENEVER SQLERROR EXIT FAILURE\r\nDECLARE\r\n  larch_rows NUMBER;\r\nBEGIN\r\n";
  for (const TRowCheck& check : RowChecks()) {
    // CountSql stands in parentheses as a scalar subquery, so it has to give a single numeric
    // value and carry no closing semicolon. The one variable is reused because each count is
    // tested before the next is read.
    text += "  SELECT (" + check.CountSql + ") INTO larch_rows FROM DUAL;\r\n";
    text += "  IF larch_rows > 0 THEN\r\n";
    // SQL*Plus reads a line of "." inside a block as its end: the names stay on the line.
    text += "    RAISE_APPLICATION_ERROR(-20001, " + literal(VisibleText(check.Table + "." + check.Column + ": ")) +
            " || larch_rows || " +
            literal(" " + check.Problem + std::string("; ") + kRowCheckStopText) +
            ");\r\n";
    text += "  END IF;\r\n";
  }
  // The "/" alone on its line makes SQL*Plus run the block. CONTINUE then ends the stop-on-error
  // rule, so it covers the row checks and not the statements that follow.
  text += "END;\r\n/\r\nWHENEVER SQLERROR CONTINUE\r\n";
  AppendLines(Lines, text);
}

std::string TOracleScriptManager::Describe_CreateDB(const std::string& Details) {
  TOracleScript writer(FSchema, FTargetSchema, nullptr, MapList(), this);
  if (FOptions)
    writer.SetOptions(FOptions);
  // This writer is built directly rather than through CreateScriptObject, so the modes and the
  // dependent list have to be copied by hand.
  writer.BasicMode = BasicMode;
  writer.GenScriptMode = GenScriptMode;
  writer.SetDependentList(DependentList());
  // The refusal is no statement: run as one it would fail, so it stays a comment.
  const std::string refusal = writer.Describe_CreateDB(Details);
  // The alert carries the bare text; only the returned script text is turned into a comment.
  AddAlert(TErrorState::esBad, "Create Database", refusal, -1,
           FSchema ? FSchema->DatabaseName : std::string(), false);
  return CommentLine(refusal);
}

std::string TOracleScriptManager::Describe_DataAction(TBasicObject* SchemaObject, int Action) {
  if (!dynamic_cast<TBaseObject*>(SchemaObject))
    return {};
  std::unique_ptr<TOracleScript> writer;
  try {
    writer = CreateScriptObject(SchemaObject, TOraWriterKind::owkClass);
  } catch (const std::exception&) {
    return {}; // an object without a writer has no identity setting to switch
  }
  ApplyHintMode(*writer, ScriptHintMode);
  // These settings must follow CreateScriptObject, which hands the writer the manager's step
  // settings and could otherwise replace them.
  writer->AddExistsDrops = false;
  writer->AddNotExistCheck = false;
  writer->WithBrackets = true;
  writer->WithSemi = true;
  writer->ScriptWithMapping = true;
  std::string text;
  // Action 0 passes false to DescribeSetIdent and 1 passes true. With another number the text
  // stays empty, and the empty text is what is added and returned.
  if (Action == 0)
    text = writer->DescribeSetIdent(SchemaObject, false);
  else if (Action == 1)
    text = writer->DescribeSetIdent(SchemaObject, true);
  Script().Add(text);
  return text;
}

void TOracleScriptManager::GoMakeScripts() {
  // Starting again from zero gives the temporary names of recreated tables the same numbers in
  // every run, so the same comparison yields the same script.
  FRecreateSerial = 0;
  // Comes before the base run so that the guard is described ahead of the objects' statements, and
  // only when there is something to script.
  if (DependentList() && !DependentList()->Empty())
    DescribeDDLTriggerGuard(nullptr);
  try {
    TScriptManager::GoMakeScripts();
  } catch (...) {
    // The rows written before the failure are no script: none of them is left to be read.
    const bool override_clear = OverrideClear;
    // Set to false for this one clearing and then put back, so the caller's choice outlives the
    // failure. The exception is passed on unchanged.
    OverrideClear = false;
    ClearAllScripts();
    OverrideClear = override_clear;
    throw;
  }
}

// ---- Display texts -------------------------------------------------------------------------

std::string TOracleScriptManager::DescribeFunction(TBasicObject* Function) {
  return DescribedText(*this, Function, TOraWriterKind::owkFunction);
}

std::string TOracleScriptManager::DescribeTriggerScript(TBasicObject* Trigger) {
  return TriggerText(*this, Trigger);
}

std::string TOracleScriptManager::Describe(TBasicObject* SchemaObject) {
  // The base call runs for every object, but its text is returned only for one that is not a
  // TBaseObject. For the others the text comes from the table or standard description below.
  std::string text = TScriptManager::Describe(SchemaObject);
  auto* object = dynamic_cast<TBaseObject*>(SchemaObject);
  if (!object)
    return text;
  // Stays on after the call, so later work with this manager also runs in basic mode.
  BasicMode = true;
  switch (object->ObjectType()) {
  case TObjectType::otTable:
  case TObjectType::otFileTable: return DescribeTable(object);
  default: return DescribeStd(object);
  }
}

// Describes nothing itself: it returns what the pre-script and script sections already hold, in
// that order. The index only decides whether an answer is given.
std::string TOracleScriptManager::DescribeIndexPending(TBasicObject* Index) {
  if (!dynamic_cast<TIndex*>(Index))
    return {};
  return PreScript().Text() + Script().Text();
}

// ---- Single objects ------------------------------------------------------------------------

void TOracleScriptManager::DescribeScriptAsCreate(TBasicObject* SchemaObject, bool) {
  if (!SchemaObject)
    return;
  auto* object = dynamic_cast<TBaseObject*>(SchemaObject);
  // Items that are not a TBaseObject are written as parts of a table, whereas DescribeScriptAsDrop
  // ignores them.
  if (!object) {
    DescribeCreateTableItem(SchemaObject);
    return;
  }
  if (object->ObjectType() == TObjectType::otTable)
    DescribeTableAsCreate(object);
  else
    DescribeStdCreate(object);
}

void TOracleScriptManager::DescribeScriptAsDrop(TBasicObject* TargetSchemaObject) {
  auto* object = dynamic_cast<TBaseObject*>(TargetSchemaObject);
  if (!object)
    return;
  if (object->ObjectType() == TObjectType::otTable)
    DescribeTableAsDrop(object);
  else
    DescribeStdDrop(object);
}

// ---- Definition fill of the loader ---------------------------------------------------------

void FillOracleDefinitions(TSchema& Schema, TOptions* LoadOptions, TMapList* MapList) {
  auto* oracle = dynamic_cast<TOracleSchema*>(&Schema);
  if (!LoadOptions || !oracle)
    return;
  // There is no target or preferences when filling after a load; the source alone is described,
  // and the load options take the place of script options.
  TOracleScriptManager manager(&Schema, nullptr, nullptr, false);
  manager.SetOptions(LoadOptions);
  manager.SetMapList(MapList);
  manager.GenScriptMode = TGenScriptMode::gsmCompare;
  manager.ScriptHintMode = THintMode::hmNone;
  // The compare-mode writers store the normalised text in MappedDef themselves; the loaded
  // Definition stays as the server gave it.
  const auto fill = [&manager](TCustomList& List) {
    // The text Describe returns is dropped, since the fill works through what the writers store in
    // the definition. The try stands inside the loop so that one failing object does not keep the
    // rest from being filled.
    for (TObject* item : List) {
      auto* definition = dynamic_cast<TBaseDefinition*>(item);
      if (!definition)
        continue;
      try {
        manager.Describe(definition);
      } catch (const std::exception&) {
        // An object its writer cannot normalise is compared by its loaded text.
        AddCaughtDiagnostic("script", "An Oracle object's text could not be normalised");
      }
    }
  };
  for (TBaseList* list :
       {&oracle->Views(), &oracle->MaterializedViews(),
        &oracle->MaterializedViewLogs(), &oracle->Procedures(), &oracle->Functions(),
        &oracle->Packages(), &oracle->PackageBodies(), &oracle->UDTs(), &oracle->Synonyms(),
        &oracle->Sequences(), &oracle->DDLTriggers()})
    fill(*list);
  // Tables are not definitions and are not filled themselves; only their triggers are. Views are
  // filled in the list above and visited again below for their triggers.
  for (TObject* item : oracle->Tables())
    if (auto* table = dynamic_cast<TBaseTable*>(item))
      fill(table->Triggers());
  for (TObject* item : oracle->Views())
    if (auto* view = dynamic_cast<TBaseView*>(item))
      fill(view->Triggers());
}

void RegisterOracleScriptManager() {
  // The manager's constructor throws for a source that is not Oracle, so the registered factory
  // can throw as well.
  ScriptRegistry().RegisterManager(TLoadType::ltOracle, [](TSchema* Source, TSchema* Target,
                                                           TPreferences* Settings,
                                                           bool DetectSource) {
    return std::unique_ptr<TScriptManager>(
        std::make_unique<TOracleScriptManager>(Source, Target, Settings, DetectSource));
  });
  // Loads and snapshots get the compare-mode texts their comparison reads.
  SetOracleDefinitionFill(&FillOracleDefinitions);
}

} // namespace orv
