// The generation flow of the SQL Server engine: binding to a project, the normal and the
// single-text run, the walk over the make list with its dispatch by status and object kind,
// the dependants that enter the walk, the new schemas a run needs, and how the manager's output
// is joined into the script.

#include "script/sqlserver/sqlsvr_make_script_engine.h"

#include "script/compare_links.h"
#include "script/script_registry.h"
#include "script/sqlserver/sqlsvr_script_manager.h"

#include "compare/compare_results.h"
#include "core/text_compare.h"
#include "model/column.h"
#include "model/definitions.h"
#include "model/schema.h"
#include "model/sqlserver/sql_broker.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_security.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_udt.h"
#include "model/table.h"
#include "model/view.h"
#include "model/xml_schema_collection.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_definition.h"
#include "project/base_project.h"
#include "project/options.h"
#include "project/schema_option_families.h"
#include "project/sqlsvr_options.h"

#include <fmt/format.h>

namespace orv {

using D = TDescription;
using K = TObjectType;
using S = TObjectStatus;

namespace {

// Returns null without a project or without options, so callers test the result before reading a
// setting.
const TScriptOptions* ScriptOptionsOf(const TBaseProject* Project) {
  return Project && Project->Options() ? Project->Options()->GetScriptOptions() : nullptr;
}

// Text made only of spaces, tabs and line ends counts as blank, which keeps an untouched pre or
// post script out of the output.
bool NotBlank(const std::string& Text) {
  return Text.find_first_not_of(" \t\r\n") != std::string::npos;
}

} // namespace

TSQLSvr_MakeScriptEngine::TSQLSvr_MakeScriptEngine(TPreferences* ASysSettings)
    : TMakeScriptEngine(ASysSettings) {}

TSQLSvr_MakeScriptEngine::~TSQLSvr_MakeScriptEngine() {
  if (TSQLScriptManager* manager = SqlScripter())
    manager->ClearSBLists();
  // The manager may still refer to the run's options copy; it goes first.
  FScripter.reset();
}

// Null when there is no manager yet or when it is of another kind; callers skip their SQL Server
// steps in that case.
TSQLScriptManager* TSQLSvr_MakeScriptEngine::SqlScripter() const {
  return dynamic_cast<TSQLScriptManager*>(FScripter.get());
}

void TSQLSvr_MakeScriptEngine::SetProject(TBaseProject* Value) {
  TMakeScriptEngine::SetProject(Value);
  // The manager is created at the first binding and kept afterwards; a later project only replaces
  // its options, map and dependents setting. With a null project these three stay as they are,
  // while the modes below are set in either case.
  if (!FScripter)
    SetScripter(std::make_unique<TSQLScriptManager>(FSourceSchema, FTargetSchema, FSystemSettings,
                                                    false));
  TScriptManager* manager = FScripter.get();
  if (Value) {
    if (Value->Options())
      manager->SetOptions(Value->Options());
    manager->SetMapList(ScriptMapList(Value));
    manager->IgnoreDepends = Value->IgnoreDependents();
  }
  manager->BasicMode = false;
  manager->ScriptHintMode = THintMode::hmAsPrint;
  manager->GenScriptMode = TGenScriptMode::gsmScripter;
  manager->AsSingleScript = AsSingleScript;
}

void TSQLSvr_MakeScriptEngine::ResetRunState() {
  // Everything reset here belongs to one run. The indexes hold raw pointers to model objects and
  // are keyed by the address of a list, so entries left over from an earlier run could point into
  // schemas that have since been reloaded or freed. A new cache or flag that is filled during the
  // walk must be cleared here too.
  FCheckedTableLevelTargets.clear();
  FSchemaBoundPermDropScanIndex = 0;
  FHasFTIColCreate = false;
  FHasFTIColDrop = false;
  FTableRebuilt = false;
  FCurrentSourceTable = nullptr;
  FAppendedDependants.clear();
  FTargetSchemaNames.clear();
  FTargetSchemaNamesBuilt = false;
  FTargetUDTsOf = nullptr;
  FSourceUDTsOf = nullptr;
  FListsByID.clear();
  FListsByName.clear();
  FKeysByReferenced.clear();
  FTargetKeyNames.clear();
  FTargetKeyNamesBuilt = false;
  FSourceTableOf.clear();
  FSourceTableByKey.clear();
  FSourceTablesIndexed = false;
  // The checks of the target's rows are those of this run's steps alone.
  if (FScripter)
    FScripter->RowChecks().clear();
}

void TSQLSvr_MakeScriptEngine::BuildManagerRunLists() {
  // Called after the manager has received the run's dependency lists and, in a single-text run,
  // its copy of the options, so both lists are built from the state of this run.
  if (TSQLScriptManager* manager = SqlScripter()) {
    manager->GenerateSchemaBoundRefList();
    manager->GenerateDDLTrigersDeps();
  }
}

void TSQLSvr_MakeScriptEngine::BindManagerToRun(bool AsSingle) {
  // The alert list of a previous run went to whoever took it; a run starts with a new one.
  SetAlerts(nullptr);
  CreateAlerts();
  CheckDependViews = false;
  TScriptManager* manager = FScripter.get();
  if (!manager)
    return;
  // The manager gets plain pointers to lists the engine holds. CreateAlerts has just made a new
  // alert list, so the binding must be repeated for each run; otherwise the manager would go on
  // writing to the list of the run before.
  manager->SetAlerts(FAlerts.get());
  manager->SetDependentList(FDependentList.get());
  manager->SetSourceDependents(FSourceDepList);
  manager->SetTargetDependents(FTargetDepList);
  manager->AsSingleScript = AsSingle;
}

void TSQLSvr_MakeScriptEngine::GenerateScript() {
  // The manager comes into being in SetProject, so a run without a bound project can end here.
  if (!FScripter)
    throw std::runtime_error("Internal error, undefined script lists");
  TMakeScriptEngine::GenerateScript();
  FPreNoTransScript.Clear();
  FPostNoTransScript.Clear();
  ResetRunState();
  BindManagerToRun(false);
  BuildManagerRunLists();
  // Without a master list the walk only files requests with the manager. GoMakeScripts then turns
  // all of them into section text at once, and SetScripts distributes the sections.
  // ClearAllScripts empties the texts but not the requests, which is why it can stand between the
  // walk and GoMakeScripts.
  CoreGenerateScript(nullptr);
  FScripter->ClearAllScripts();
  FScripter->GoMakeScripts();
  SetScripts(false);
  FScripter->ClearAllScripts();
}

void TSQLSvr_MakeScriptEngine::GenerateSingleScript() {
  if (!FScripter)
    throw std::runtime_error("Internal error, undefined script lists");
  TMakeScriptEngine::GenerateSingleScript();
  FPreNoTransScript.Clear();
  FPostNoTransScript.Clear();
  ResetRunState();
  // Collects the text of all items in walk order; it replaces the content of FScript only after
  // the walk has finished.
  TStringList master;
  BindManagerToRun(true);
  // A single text always guards its statements. The guard setting is a value of this run: the
  // manager works on a copy of the project's options, so the project is never changed.
  TOptions* project_options = FProject ? FProject->Options() : nullptr;
  // Runs on every way out, including an exception. The manager gets the project's options back
  // before the copy is deleted, so it never holds a pointer to freed options. The guard is set up
  // before the copy is made, so a failure while copying is covered as well.
  struct TRestore {
    TScriptManager* Manager;
    TOptions* Options;
    std::unique_ptr<TOptions>& Copy;
    ~TRestore() {
      if (Options && Manager)
        Manager->SetOptions(Options);
      Copy.reset();
    }
  } restore{FScripter.get(), project_options, FRunOptions};
  if (project_options && project_options->GetScriptOptions()) {
    FRunOptions = std::make_unique<TOptions>();
    FRunOptions->Assign(project_options);
    if (TScriptOptions* script = FRunOptions->GetScriptOptions())
      script->AddNotExistCheck = true;
    FScripter->SetOptions(FRunOptions.get());
  }
  BuildManagerRunLists();
  // -1 means that no header has been written yet. SetSingleScripts replaces it with the line count
  // just after the header, and if it never runs the checks are not inserted.
  FRowChecksAt = -1;
  CoreGenerateScript(&master);
  // The checks of the target's rows stand before the first item's change.
  if (TSQLScriptManager* manager = SqlScripter(); manager && FRowChecksAt >= 0) {
    // The checks are known only once every item has been handled, but they belong at the top;
    // hence the remembered position and the late insertion.
    TStringList checks;
    manager->Describe_RowChecks(checks);
    // Inserting backwards at a fixed index keeps the order. With checks A and B and position 5, B
    // goes to 5, then A goes to 5 and moves B to 6.
    for (int i = checks.Count() - 1; i >= 0; --i)
      master.Insert(FRowChecksAt, checks[i]);
  }
  AppendLines(master, FScripter->Describe_End());
  FScript.Clear();
  AppendList(FScript, master);
}

std::string TSQLSvr_MakeScriptEngine::ScriptText() {
  // The two parts outside the transaction enclose the three inside it. After a single-text run the
  // outer parts are empty, because that run clears them and puts everything in FScript.
  return FPreNoTransScript.Text() + FPreScript.Text() + FScript.Text() + FPostScript.Text() +
         FPostNoTransScript.Text();
}

bool TSQLSvr_MakeScriptEngine::IsEncryptedScriptable(const TCompareResult& ResValue) {
  // False is possible only for an object with a definition whose encrypted text the manager cannot
  // script. An object of another kind, or a missing manager, counts as scriptable, so callers can
  // ask without testing the kind first.
  const auto* definition = dynamic_cast<const TComplexDefinition*>(ResValue.Source());
  TSQLScriptManager* manager = SqlScripter();
  return !definition || !manager || manager->IsEncryptedScriptable(definition);
}

// ---- The walk -------------------------------------------------------------------------------

void TSQLSvr_MakeScriptEngine::CoreGenerateScript(TStringList* MasterList) {
  TScriptManager* manager = FScripter.get();
  if (!manager)
    return;
  const TScriptOptions* script = ScriptOptionsOf(FProject);
  if (script && script->SingleTransaction)
    manager->AddAlert(TErrorState::esWarning, "Single Transaction Active",
                      "Single Transaction Active - just a reminder that any error prevents the "
                      "deployment from occurring.",
                      -1, "", false);
  // Needs both SQL Server options and UseTransactions; options of another kind count as no
  // transactions.
  const bool sql_transactions =
      dynamic_cast<const TSQLSvrScriptOptions*>(script) && script->UseTransactions;
  const bool recreate_objects = script && script->DropAndRecreateObjects;
  // The count is read again before every item: a handler may append dependants.
  for (std::size_t i = 0; i < FMakeList.size(); ++i) {
    // The list holds its items by pointer, so this reference stays valid when a handler appends
    // and the vector moves its storage. An iterator or a range-based loop would not survive that.
    TMakeItem& item = *FMakeList[i];
    if (TCompareResult* result = item.CompareResult) {
      // The name is taken from the side on which the object exists: the target for osAdded,
      // otherwise the source.
      if (item.FromDepend && item.Status != S::osSame)
        if (const auto* object = dynamic_cast<const TBaseObject*>(
                item.Status == S::osAdded ? result->Target() : result->Source()))
          manager->AddAlert(TErrorState::esSuggestion, "Dependent Object",
                            fmt::format("Dependent {} was automatically added",
                                        object->DisplayName()),
                            -1, "", false);
      const K kind = item.ObjectKind;
      // The script turns the target into the source, so the status reads in reverse. osAdded means
      // the object exists only in the target and is dropped; osDeleted means it exists only in the
      // source and is created.
      if (item.Status == S::osAdded)
        ScriptDropItem(kind, *result);
      else if (item.Status == S::osDeleted)
        ScriptCreateItem(kind, *result);
      else if (item.Status == S::osModified)
        ScriptChangedItem(kind, item, *result, recreate_objects);
    }
    // In a single-text run each item is turned into text at once and joined before the next is
    // handled. The texts are cleared before and after, so no line of one item appears again with
    // the next.
    if (MasterList) {
      manager->ClearAllScripts();
      manager->GoMakeScripts();
      // Worked out after the handler, so an item that has just appended a dependant is no longer
      // the last. With transactions on and three items, the values are false, false, true.
      const bool no_trans = !sql_transactions || i + 1 >= FMakeList.size();
      SetSingleScripts(*MasterList, no_trans, i == 0);
      manager->ClearAllScripts();
    }
  }
  // Both steps need the complete walk: only then are all column items and all missing schemas
  // known. In the normal run their requests still reach the output, because GoMakeScripts is
  // called later.
  PruneFullTextColumnItems();
  ScriptNewSchemas();
  if (MasterList && manager->DependentList() && !manager->DependentList()->Empty()) {
    // The schemas found after the last item still belong to the text.
    manager->ClearAllScripts();
    manager->GoMakeScripts();
    // With an empty make list no item has written the header, so this call counts as the first and
    // writes it.
    SetSingleScripts(*MasterList, true, FMakeList.empty());
    manager->ClearAllScripts();
  }
}

void TSQLSvr_MakeScriptEngine::ScriptDropItem(TObjectType Kind, TCompareResult& Result) {
  TScriptManager& m = *FScripter;
  // The lambdas below do nothing when the result has no target object of the base type, so the
  // switch can use them without a test.
  TBaseObject* target = dynamic_cast<TBaseObject*>(TargetOf(Result));
  const auto drop = [&](D Phase) {
    if (target)
      m.NewDropScript(target, nullptr, Phase);
  };
  // Files a drop phase through the create request. It serves users, roles, partition functions and
  // partition schemes, which SQL Server refuses to drop while something still owns or uses them.
  const auto late = [&](D Phase) {
    if (target)
      m.NewCreateScript(target, nullptr, Phase);
  };
  switch (Kind) {
  case K::otTable: ScriptDropTable(Result); return;
  case K::otView:
    if (!target)
      return;
    drop(D::tdDropView);
    CheckForSchemaBoundPermDrops();
    DropViewFullTextIndex(target);
    DropObjectTriggers(target);
    return;
  case K::otFunction:
    // SQL Server refuses to drop a function that a column expression still refers to, so those
    // expressions are dealt with before the drop is filed.
    RecreateDependentColumnExpressions(target);
    drop(D::tdDropObject);
    return;
  case K::otUDT:
    ScriptDropUDT(Result);
    drop(D::tdDropObject);
    return;
  case K::otUser: late(D::tdDropUser); return;
  case K::otRole: late(D::tdDropRole); return;
  case K::otCatalog:
    // A full-text catalog cannot be dropped while it contains indexes, so its indexes are handled
    // first.
    if (dynamic_cast<TCatalog*>(target))
      ScriptCatalogFullTextIndexes(target, false);
    drop(D::tdDropCatalog);
    return;
  case K::otDDLTrigger: drop(D::tdDropDDLTrigger); return;
  case K::otAssembly: drop(D::tdDropAssembly); return;
  case K::otXMLSchemaCollection:
    AddDependentsToMakeList(target, true);
    if (!dynamic_cast<TXMLSchemaCollection*>(target))
      return;
    // A collection cannot be dropped while a column is typed with it. If the check reports such
    // columns, the drop moves to the later phase, behind the change of the columns; otherwise it
    // is an ordinary drop.
    if (CheckXMLCollectionColumns(target, false))
      m.NewScript(target, nullptr, target, nullptr, D::tdNone, D::tdDropSchemaCollectionLater,
                  true);
    else
      drop(D::tdDropSchemaCollection);
    return;
  case K::otMessageType: drop(D::tdDropMessageType); return;
  case K::otContract: drop(D::tdDropContract); return;
  case K::otQueue: drop(D::tdDropQueue); return;
  case K::otService: drop(D::tdDropService); return;
  case K::otSchema:
    // The drop phase is tdNone and the schema goes in the second phase. SQL Server refuses to drop
    // a schema that still contains objects, so those must be gone by then.
    if (target)
      m.NewScript(nullptr, nullptr, target, nullptr, D::tdNone, D::tdDropSchema, true);
    return;
  case K::otPartitionFunction: late(D::tdDropPartitionFLater); return;
  case K::otPartitionScheme: late(D::tdDropPartitionLater); return;
  case K::otSequence: drop(D::tdDropSequence); return;
  case K::otSearchPropertyList: ScriptDropSearchPropertyList(Result); return;
  case K::otMasterKey: drop(D::tdDropCMK); return;
  case K::otColumnKey: drop(D::tdDropCEK); return;
  case K::otSecurityPolicy: drop(D::tdDropSecPolicy); return;
  default: drop(D::tdDropObject); return;
  }
}

void TSQLSvr_MakeScriptEngine::ScriptCreateItem(TObjectType Kind, TCompareResult& Result) {
  TScriptManager& m = *FScripter;
  TBaseObject* source = dynamic_cast<TBaseObject*>(SourceOf(Result));
  // A 2000 source and a schema converted from another kind of server carry their schemas only
  // as owner names: each one the target lacks is created before its first object.
  // (Only objects that live in a schema: a converted user or role is no schema's.)
  const bool converted_from_other_kind =
      FSourceSchema && FSourceSchema->OriginalSchemaClass &&
      FSourceSchema->OriginalSchemaClass->Name().find("TSQL") == std::string::npos &&
      (Kind == K::otTable || Kind == K::otView || Kind == K::otSP || Kind == K::otFunction ||
       Kind == K::otUDT || Kind == K::otSynonym || Kind == K::otSequence);
  // Applies only to targets above level 2000, where schemas are separate from users. A source
  // counts as converted when the class name of its original schema does not contain "TSQL".
  if (FSourceSchema && (FSourceSchema->OriginalSchemaLevel == 2000 || converted_from_other_kind) &&
      FTargetSchema && FTargetSchema->SchemaLevel() > 2000 && source)
    CheckNewSchema(source);
  const auto create = [&](D Phase) {
    if (source)
      m.NewCreateScript(source, nullptr, Phase);
  };
  // Zero stands for no target schema, so none of the level tests below matches in that case.
  const int target_level = FTargetSchema ? FTargetSchema->SchemaLevel() : 0;
  switch (Kind) {
  case K::otTable: {
    // A history table gets no CREATE of its own here: SQL Server can set it up together with the
    // table whose versions it keeps.
    if (const auto* history = dynamic_cast<const TSQL2008Table*>(source);
        history && history->TemporalType == 1)
      break;
    if (FTargetSchema)
      ProtectReferencingFKs(&FTargetSchema->Tables(), source, "", 0, false);
    // The types used by the columns are requested ahead of the table, since CREATE TABLE fails on
    // an unknown type. The sub-items follow the table because they refer to it.
    AddNeededColumnUDTs(source);
    create(D::tdCreateObject);
    ScriptNewTableSubItems(source);
    break;
  }
  case K::otView:
    if (!IsEncryptedScriptable(Result))
      break;
    // This alert is a warning only and the view is still created. The CLR type below is different:
    // it gets its alert and no create.
    if (const auto* view = dynamic_cast<const TBaseView*>(source);
        view && view->Encrypted && target_level == 2006)
      m.AddAlert(TErrorState::esWarning, "Encrypted Object",
                 fmt::format("{} View is to be encrypted and this is not supported on this "
                             "platform",
                             view->DisplayName()),
                 -1, "", false);
    create(D::tdCreateView);
    break;
  case K::otRule: create(D::tdCreateRule); break;
  case K::otUDT:
    if (const auto* udt = dynamic_cast<const TSQLUDT*>(source);
        udt && udt->UDTType == TUDTType::utCLRType && target_level == 2006) {
      m.AddAlert(TErrorState::esWarning, "CLR Type Object",
                 fmt::format("{} CLR UDT is not supported on this platform.", udt->DisplayName()),
                 -1, "", false);
      break;
    }
    create(D::tdCreateUDTObject);
    break;
  case K::otRole:
    // A role's create is filed as a drop request, the mirror image of its drop, which is filed as
    // a create. Both keep the role in existence while other statements may refer to it.
    if (source)
      m.NewDropScript(source, nullptr, D::tdCreateRole);
    break;
  case K::otCatalog: ScriptNewCatalog(Result); break;
  case K::otDiagram:
    // An Azure target ends here without a create. Any other target lacking diagram support gets a
    // warning, and the diagram is scripted all the same.
    if (dynamic_cast<const TSQLAzureSchema*>(FTargetSchema)) {
      m.AddAlert(TErrorState::esBad, "No SysDiagrams",
                 "The target database does not support Diagrams.", -1, "", false);
      break;
    }
    if (const auto* target = dynamic_cast<const TSQLSvrBaseSchema*>(FTargetSchema);
        !target || !target->HasSysDiagrams)
      m.AddAlert(TErrorState::esWarning, "No SysDiagrams",
                 "The target database does not contain Diagram support objects. Sysdiagrams "
                 "will be created however Management Studio is required to install the other "
                 "objects needed to work with diagrams.",
                 -1, "", false);
    create(D::tdCreateObject);
    break;
  case K::otAssembly: create(D::tdCreateAssembly); break;
  case K::otXMLSchemaCollection: create(D::tdCreateSchemaCollection); break;
  case K::otMessageType: create(D::tdCreateMessageType); break;
  case K::otQueue: create(D::tdCreateQueue); break;
  case K::otService: create(D::tdCreateService); break;
  case K::otSchema: create(D::tdCreateSchema); break;
  case K::otPartitionFunction:
  case K::otPartitionScheme: create(D::tdCreatePartition); break;
  case K::otSequence: create(D::tdCreateSequence); break;
  case K::otFileTable: {
    const auto* target = dynamic_cast<const TSQL2012Schema*>(FTargetSchema);
    const auto* from = dynamic_cast<const TSQL2012Schema*>(FSourceSchema);
    // Requested only when file tables are off in the target and on in the source, and filed ahead
    // of the file table that needs the setting.
    if (source && target && target->FileTablesState == 0 && from && from->FileTablesState > 0)
      // The schemas are no model objects of their own: the request names the file table alone.
      m.NewScript(source, nullptr, nullptr, nullptr, D::tdNone, D::tdSetFileStream, false);
    create(D::tdCreateObject);
    break;
  }
  case K::otMasterKey: create(D::tdCreateCMK); break;
  case K::otColumnKey: create(D::tdCreateCEK); break;
  case K::otSecurityPolicy: create(D::tdCreateSecPolicy); break;
  default:
    if (IsEncryptedScriptable(Result))
      create(D::tdCreateObject);
    break;
  }
  // The kinds listed get no separate ownership request even when they have a principal. A new kind
  // that is not added here gets one as soon as its principal is not empty.
  static const std::unordered_set<K> kNoOwnerKinds = {
      K::otUser,        K::otRole,       K::otDiagram,     K::otAssembly,
      K::otMessageType, K::otContract,   K::otQueue,       K::otService,
      K::otRoute,       K::otRemoteServiceBinding,         K::otSchema,
      K::otCertificate, K::otAsymmetricKey,                K::otSymmetricKey,
      K::otEventNotification,          K::otStoplist,      K::otMasterKey,
      K::otColumnKey,   K::otSecurityPolicy};
  if (source && !source->Principal().empty() && !kNoOwnerKinds.count(Kind))
    m.NewCreateScript(source, nullptr, D::tdCreateAuth);
}

void TSQLSvr_MakeScriptEngine::ScriptChangedItem(TObjectType Kind, TMakeItem& Item,
                                                 TCompareResult& Result, bool RecreateObjects) {
  TScriptManager& m = *FScripter;
  TBasicObject* source = SourceOf(Result);
  TBasicObject* target = TargetOf(Result);
  bool recreate = false;
  switch (Kind) {
  case K::otTable: ScriptModifiedTable(Result, recreate, false); return;
  case K::otView: ScriptModifiedView(Result, recreate); return;
  case K::otFunction: ScriptModifiedFunction(Result); return;
  case K::otUDT: ScriptModifiedUDT(Result, Item.ForceRecreate); return;
  case K::otUser: ScriptModifiedUser(Result); return;
  case K::otRole: ModifiedRole(Result); return;
  case K::otCatalog: ScriptModifiedCatalog(Result); return;
  case K::otDiagram: ScriptModifiedDiagram(Result); return;
  case K::otDDLTrigger:
    if (IsEncryptedScriptable(Result))
      ScriptModifiedDDLTrigger(Result);
    return;
  case K::otXMLSchemaCollection:
    // A change limited to sub-properties leaves the collection in place. A changed definition or a
    // forced recreation takes the path below, which drops and creates it again.
    if (!Item.ForceRecreate && Result.SubPropertyModified && !Result.DefinitionModified) {
      ScriptModifiedObject(Result, false);
      return;
    }
    // The columns typed with the collection are handled before its drop is filed, since SQL Server
    // refuses the drop while they use it.
    CheckXMLCollectionColumns(dynamic_cast<TBaseObject*>(target), true);
    m.NewDropScript(target, nullptr, D::tdDropSchemaCollection);
    m.NewCreateScript(source, nullptr, D::tdCreateSchemaCollection);
    return;
  case K::otQueue: ScriptModifiedQueue(Result); return;
  case K::otService:
    m.NewDropScript(target, nullptr, D::tdDropService);
    m.NewCreateScript(source, nullptr, D::tdCreateService);
    return;
  case K::otSchema: ScriptModifiedSchema(Result, Item.ForceRecreate); return;
  case K::otPartitionFunction:
  case K::otPartitionScheme:
    m.NewDropScript(target, nullptr, D::tdDropPartitionLater);
    m.NewCreateScript(source, nullptr, D::tdCreatePartition);
    return;
  case K::otSequence: ScriptModifiedSequence(Result); return;
  case K::otSearchPropertyList:
    // One request carries both objects and both phases, so the list itself is neither dropped nor
    // created.
    m.NewScript(source, nullptr, target, nullptr, D::tdDropSPLItem, D::tdCreateSPLItem, false);
    return;
  case K::otColumnKey: AlterCEK(Result, false); return;
  case K::otSecurityPolicy:
    m.NewDropScript(target, nullptr, D::tdDropSecPolicy);
    m.NewCreateScript(source, nullptr, D::tdCreateSecPolicy);
    return;
  // The project-wide recreate option is honoured by this branch only; the kinds above decide for
  // themselves. ForceRecreate is set on dependants that an earlier change brought into the walk.
  default: ScriptModifiedObject(Result, RecreateObjects || Item.ForceRecreate); return;
  }
}

// ---- Joining the output ---------------------------------------------------------------------

void TSQLSvr_MakeScriptEngine::SetScripts(bool NoTrans) {
  TSQLScriptManager* manager = SqlScripter();
  if (!manager)
    return;
  const TScriptOptions* script = ScriptOptionsOf(FProject);
  // The order of this part matters: the manager's opening lines, the user's pre script, missing
  // file spaces, row checks, and last the statements that must run before the transaction. All of
  // it stays outside the transaction.
  AppendLines(FPreNoTransScript, manager->Describe_Start());
  if (script && NotBlank(script->PreScript))
    AppendLines(FPreNoTransScript, script->PreScript);
  if (const std::string spaces = manager->Describe_MissingFileSpaces(); !spaces.empty())
    AppendLines(FPreNoTransScript, spaces);
  // The checks of the target's rows stand before the first change.
  manager->Describe_RowChecks(FPreNoTransScript);
  using T = TToStringList;
  TScriptSections& sections = manager->Sections();
  AppendList(FPreNoTransScript, sections[T::ttTranPre]);
  AppendList(FPreScript, sections[T::ttPre]);
  AppendList(FScript, sections[T::ttStd]);
  AppendList(FPostScript, sections[T::ttPost]);
  // Only the three sections inside the transaction count. If they are empty, no closing of the
  // transaction is written, even when there are statements outside it.
  const bool has_lines =
      !sections[T::ttPre].Empty() || !sections[T::ttStd].Empty() || !sections[T::ttPost].Empty();
  if (!NoTrans && dynamic_cast<const TSQLSvrScriptOptions*>(script) && script->SingleTransaction &&
      has_lines)
    AppendLines(FPostScript, manager->Describe_End_Trans(true, true));
  // These statements follow the end of the transaction. The user's post script comes last, after
  // the manager's closing lines.
  AppendList(FPostNoTransScript, sections[T::ttTranPost]);
  AppendLines(FPostNoTransScript, manager->Describe_End());
  if (script && NotBlank(script->PostScript))
    AppendLines(FPostNoTransScript, script->PostScript);
}

void TSQLSvr_MakeScriptEngine::SetSingleScripts(TStringList& Master, bool NoTrans,
                                                bool FirstTime) {
  TSQLScriptManager* manager = SqlScripter();
  if (!manager)
    return;
  using T = TToStringList;
  TScriptSections& sections = manager->Sections();
  if (FirstTime) {
    AppendLines(Master, manager->Describe_Start());
    AppendLines(Master, manager->Describe_MissingFileSpaces());
    // The position lies behind the header and ahead of the first item's sections.
    // GenerateSingleScript inserts the row checks here after the walk.
    FRowChecksAt = Master.Count();
    // No transaction start of its own here: the manager's assembly already opens each item's
    // transaction at the top of its pre section, and a second BEGIN TRANSACTION would leave
    // the script's last transaction open after its COMMIT.
  }
  AppendList(Master, sections[T::ttTranPre]);
  // Emptied before it is joined: for an item that is not the last, lines ahead of the transaction
  // keep the post section out of the text.
  if (!NoTrans && !sections[T::ttTranPre].Empty())
    sections[T::ttPost].Clear();
  AppendList(Master, sections[T::ttPre]);
  AppendList(Master, sections[T::ttStd]);
  AppendList(Master, sections[T::ttPost]);
  AppendList(Master, sections[T::ttTranPost]);
  if (!NoTrans && !sections[T::ttTranPost].Empty())
    sections[T::ttPost].Clear();
}

// ---- Dependants -----------------------------------------------------------------------------

void TSQLSvr_MakeScriptEngine::AddDependentsToMakeList(TBaseObject* Object, bool ForDrop) {
  if (!Object)
    return;
  // The two modes have little in common. For a drop, only an XML schema collection matters and the
  // make list is not touched; otherwise the objects that refer to the changed one are appended to
  // the walk.
  if (ForDrop) {
    if (!dynamic_cast<TXMLSchemaCollection*>(Object) || !FTargetSchema || !FScripter)
      return;
    TDependSorter2* sorter = FScripter->DependSortDrop();
    // Looks through all tables of the target and files the default of every column of type xml for
    // dropping, whether or not the column uses this collection.
    for (TObject* t : FTargetSchema->Tables())
      if (auto* table = dynamic_cast<TBaseTable*>(t))
        for (TObject* c : table->Columns())
          if (auto* column = dynamic_cast<TColumn*>(c);
              column && AnsiLowerCase(column->GetDataType()) == "xml")
            ProtectDrop(sorter, column, table, D::tdDropDefault);
    return;
  }
  if (!FTargetDepList)
    return;
  for (TObject* object : *FTargetDepList) {
    const auto* row = dynamic_cast<const TDependency*>(object);
    // Each row links a referencing object to a referenced one by ID; only rows pointing at the
    // changed object count. With object 7 changed, a row 12 to 7 brings in object 12.
    if (!row || row->ReferencedID != Object->ID())
      continue;
    TCompareResult* result = FindInTargetList(std::to_string(row->ReferencingID));
    // Skips a dependant that has no comparison result and one already selected for scripting,
    // which would otherwise be scripted twice.
    if (!result || (result->Selected() && result->ScriptSelected))
      continue;
    // A result already appended by an earlier change of this run is not appended again.
    if (!FAppendedDependants.insert(result).second)
      continue;
    const auto* target = dynamic_cast<const TBaseObject*>(result->Target());
    auto item = std::make_unique<TMakeItem>();
    // Without a usable target the item gets kNoObjectKind, which no case of ScriptChangedItem
    // names, so it takes the default branch.
    item->ObjectKind = target ? target->ObjectType() : kNoObjectKind;
    // The dependant itself may be equal on both sides. osModified leads the walk to
    // ScriptChangedItem, ForceRecreate asks for a drop and create there, and FromDepend produces
    // the suggestion shown to the user. CoreGenerateScript reaches the item because it reads the
    // list size again at every step.
    item->Status = S::osModified;
    item->ForceRecreate = true;
    item->FromDepend = true;
    item->CompareResult = result;
    item->SortGroup = 0;
    item->SortPosition = target ? -target->ObjectScriptPosition() : 99;
    // The index the item is about to take: appended to a list of 12 items, it gets 12.
    item->Sequence = static_cast<int32_t>(FMakeList.size());
    FMakeList.push_back(std::move(item));
  }
}

void TSQLSvr_MakeScriptEngine::CheckNewSchema(TBaseObject* Object) {
  if (!Object || Object->GetOwner().empty() || !FTargetSchema ||
      FTargetSchema->SchemaLevel() == 2000)
    return;
  const TMapList* map = ScriptMapList(FProject);
  // The owner is translated through the project's map before the test. If the map turns "sales"
  // into "crm", it is "crm" that must exist in the target.
  const std::string owner = map ? map->MappedValue(Object->GetOwner(), IgnoreNCase)
                                : Object->GetOwner();
  // The names are collected at the first call of a run. The flag is separate from the set, so a
  // target without schemas is not searched again for every object.
  if (!FTargetSchemaNamesBuilt) {
    FTargetSchemaNamesBuilt = true;
    if (const auto* target = dynamic_cast<const TSQLSvrSchema*>(FTargetSchema))
      for (TObject* s : target->Schemas())
        if (const auto* schema = dynamic_cast<const TBaseObject*>(s))
          FTargetSchemaNames.insert(schema->GetName());
  }
  // The schemas every database has are never created.
  static const char* const kBuiltIn[] = {"dbo", "sys", "guest", "INFORMATION_SCHEMA"};
  for (const char* name : kBuiltIn)
    if (SameText(owner, name))
      return;
  // The object is stored, not the schema name, so several objects of one missing schema may stand
  // in the list; ScriptNewSchemas reduces them to one request.
  if (!FTargetSchemaNames.count(owner))
    FNewSchemaList->Add(Object);
}

void TSQLSvr_MakeScriptEngine::ScriptNewSchemas() {
  std::unordered_set<std::string> done;
  for (TObject* entry : *FNewSchemaList) {
    auto* object = dynamic_cast<TBaseObject*>(entry);
    if (!object)
      continue;
    std::string owner = object->GetOwner();
    // Owners are compared in the form they have in the source. With IgnoreNCase, "Sales" and
    // "sales" give one request; without it they give two.
    if (IgnoreNCase)
      owner = AnsiLowerCase(owner);
    if (done.insert(owner).second && FScripter)
      FScripter->NewCreateScript(object, nullptr, D::tdCreateSpecialSchema);
  }
  // Emptied after use, so that the next run does not request the same schemas again.
  FNewSchemaList->Clear();
}

// ---- Hooks of the framework -----------------------------------------------------------------

TBaseObject* TSQLSvr_MakeScriptEngine::ObjectByID(const TBaseList& List, int32_t ID) {
  // The index of a list is built at its first use and keyed by the list's address. Objects added
  // to the list later are not found until ResetRunState clears the index. If two objects share an
  // ID, the first one stays.
  auto [entry, fresh] = FListsByID.try_emplace(&List);
  if (fresh)
    for (TObject* o : List)
      if (auto* object = dynamic_cast<TBaseObject*>(o))
        entry->second.emplace(object->ID(), object);
  auto found = entry->second.find(ID);
  return found == entry->second.end() ? nullptr : found->second;
}

std::vector<TBaseObject*> TSQLSvr_MakeScriptEngine::ObjectsNamed(const TBaseList& List,
                                                                 const std::string& Name) {
  // Names are compared in lower case by display name, and several objects may share one. The
  // result is a copy, so a caller may file requests or search again while it loops;
  // DependObjectCheck relies on this when it calls itself.
  auto [entry, fresh] = FListsByName.try_emplace(&List);
  if (fresh)
    for (TObject* o : List)
      if (auto* object = dynamic_cast<TBaseObject*>(o))
        entry->second[AnsiLowerCase(object->DisplayName())].push_back(object);
  auto found = entry->second.find(AnsiLowerCase(Name));
  return found == entry->second.end() ? std::vector<TBaseObject*>{} : found->second;
}

bool TSQLSvr_MakeScriptEngine::DependObjectCheck(TBaseObject* SourceObject,
                                                 TBaseObject* TargetObject,
                                                 bool CheckSchemaBound) {
  TMakeScriptEngine::DependObjectCheck(SourceObject, TargetObject, CheckSchemaBound);
  if (!FScripter)
    return true;
  TScriptManager& m = *FScripter;
  if (SourceObject && TargetObject) {
    // SQL Server does not allow some changes to a table or its key while a full-text index depends
    // on them, so the index is dropped ahead of the change.
    if (auto* table = dynamic_cast<TSQLTable*>(TargetObject); table && table->HasFullTextIndex())
      m.NewDropScript(dynamic_cast<TBasicObject*>(table->FullTextIndexes().Get(0)), table,
                      D::tdDropFullTextIndex);
    TStringList entries;
    CopyTargetDependencies(TargetObject, entries, true);
    auto* target_schema = dynamic_cast<TBaseSchema*>(FTargetSchema);
    auto* source_schema = dynamic_cast<TBaseSchema*>(FSourceSchema);
    const auto by_id = [this](TBaseList& List, int32_t ID) { return ObjectByID(List, ID); };
    const auto each_named = [this](TBaseList& List, const std::string& Name, auto Fn) {
      for (TBaseObject* object : ObjectsNamed(List, Name))
        Fn(object);
    };
    if (target_schema && source_schema) {
      const auto* memory = dynamic_cast<const TSQL2008Table*>(TargetObject);
      for (int i = 0; i < entries.Count(); ++i) {
        const std::string& name = entries[i];
        // The list stores the object ID in the pointer slot of each entry. The value is never a
        // real address and must not be dereferenced.
        const auto id = static_cast<int32_t>(reinterpret_cast<intptr_t>(entries.Objects(i)));
        // Procedures and functions that use a memory-optimized table are dropped and created
        // around its change. The target's object is found by ID; its counterpart in the source is
        // found by name, because the two databases assign IDs independently.
        if (memory && memory->IsMemoryOpt) {
          for (auto lists : {std::make_pair(&target_schema->Procedures(),
                                            &source_schema->Procedures()),
                             std::make_pair(&target_schema->Functions(),
                                            &source_schema->Functions())})
            if (TBaseObject* found = by_id(*lists.first, id))
              each_named(*lists.second, name, [&](TBaseObject* source) {
                m.NewDropScript(found, nullptr, D::tdDropObjectItem);
                m.NewCreateScript(source, nullptr, D::tdCreateObjectItem);
              });
        }
        if (TBaseObject* found = by_id(target_schema->Functions(), id))
          each_named(source_schema->Functions(), name, [&](TBaseObject* source) {
            // With CheckSchemaBound set, only functions bound to their schema are recreated, since
            // those block a change to what they refer to. A source object of another type is
            // skipped too.
            if (CheckSchemaBound) {
              const auto* function = dynamic_cast<const TUserFunction*>(source);
              if (!function || !function->SchemaBound)
                return;
            }
            m.NewDropScript(found, nullptr, D::tdDropObjectItem);
            m.NewCreateScript(source, nullptr, D::tdCreateObjectItem);
            // Functions may in turn be used by others. If table T is used by f and f by g, the
            // call for T recreates f, and this one recreates g. The filter is off from here on, so
            // g need not be schema-bound.
            DependObjectCheck(source, found, false);
          });
        auto* target_policies = dynamic_cast<TSQLSvrSchema*>(FTargetSchema);
        auto* source_policies = dynamic_cast<TSQLSvrSchema*>(FSourceSchema);
        const bool policy_level = dynamic_cast<const TSQL2016Schema*>(FTargetSchema) ||
                                  dynamic_cast<const TSQLAzure12Schema*>(FTargetSchema);
        // Policies are considered only when the schema-bound filter is off, which includes the
        // nested calls, and only for targets whose schema class supports them.
        if (!CheckSchemaBound && policy_level && target_policies && source_policies)
          if (TBaseObject* found = by_id(target_policies->SecurityPolicy(), id))
            each_named(source_policies->SecurityPolicy(), name, [&](TBaseObject* source) {
              if (!dynamic_cast<TSQLSecurityPolicy*>(source))
                return;
              m.NewDropScript(found, nullptr, D::tdDropSecPolicy);
              m.NewCreateScript(source, nullptr, D::tdCreateSecPolicy);
            });
      }
    }
  }
  // Stands outside the test for both objects, so it also applies without a source object.
  // Versioning must be stopped before the table can be changed freely; a null target fails the
  // cast and is skipped.
  if (const auto* versioned = dynamic_cast<const TSQL2008Table*>(TargetObject);
      versioned && versioned->TemporalType == 2)
    if (TBaseObject* history = GetNeededObject(TargetObject, false, 1, 2))
      m.NewScript(nullptr, nullptr, nullptr, history, D::tdStopIndexVer, D::tdNone, false);
  return true;
}

TBaseObject* TSQLSvr_MakeScriptEngine::GetNeededObject(TBasicObject* LookObject, bool IsSrc,
                                                       int ListNeeded, int ObjectNeeded) {
  TSchema* schema = IsSrc ? FSourceSchema : FTargetSchema;
  const auto* look = dynamic_cast<const TBaseObject*>(LookObject);
  // Only list 1, the tables, is supported; any other value gives null, as does a missing schema or
  // object.
  if (!schema || !look || ListNeeded != 1)
    return nullptr;
  const auto* look_table = dynamic_cast<const TSQL2008Table*>(LookObject);
  if (ObjectNeeded == 2 && !look_table)
    return nullptr;
  if (ObjectNeeded != 1 && ObjectNeeded != 2)
    return nullptr;
  for (TObject* object : schema->Tables()) {
    auto* table = dynamic_cast<TSQL2008Table*>(object);
    if (!table)
      continue;
    // Mode 1 starts from a history table and finds the table that names it as its history, by both
    // name and owner.
    if (ObjectNeeded == 1 && SameText(table->HistoryTableName, look->GetName()) &&
        SameText(table->HistoryTableOwner, look->GetOwner()))
      return table;
    // Mode 2 starts from a versioned table and returns the first one with the same history table.
    // If the given table belongs to the searched schema, it can itself be the match.
    if (ObjectNeeded == 2 && SameText(table->HistoryTableName, look_table->HistoryTableName) &&
        SameText(table->HistoryTableOwner, look_table->HistoryTableOwner))
      return table;
  }
  return nullptr;
}

TBaseObject* TSQLSvr_MakeScriptEngine::LocateSrcObject(const TBaseObject* Obj, TObjectType Kind) {
  if (!Obj)
    return nullptr;
  // The general search has priority; what follows is a second attempt for services alone.
  if (TBaseObject* found = TMakeScriptEngine::LocateSrcObject(Obj, Kind))
    return found;
  const auto* source = dynamic_cast<const TSQLSvrSchema*>(FSourceSchema);
  if (Kind != K::otService || !source)
    return nullptr;
  // A service belongs to no schema, so its owner may be empty and the principal takes its place.
  // The prefix is built after mapping, so owners that the project maps to each other compare as
  // equal.
  const auto prefix = [this](const TBaseObject& Object) {
    const std::string& owner = Object.GetOwner().empty() ? Object.Principal() : Object.GetOwner();
    return MappedOwnerPrefix(owner, IgnoreNCase, false);
  };
  const std::string wanted = prefix(*Obj);
  for (TObject* object : source->Services())
    if (auto* service = dynamic_cast<TBaseObject*>(object);
        service && service->GetName() == Obj->GetName() && prefix(*service) == wanted)
      return service;
  return nullptr;
}

void RegisterSqlServerScriptEngine() {
  // Registers a factory rather than an engine, so each request gets a new engine with run state of
  // its own. This must have run before an engine for ltSQLServer is asked for.
  ScriptRegistry().RegisterEngine(TLoadType::ltSQLServer,
                                  [](TPreferences* Settings) -> std::unique_ptr<TMakeScriptEngine> {
                                    return std::make_unique<TSQLSvr_MakeScriptEngine>(Settings);
                                  });
}

} // namespace orv
