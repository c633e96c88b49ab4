// The Oracle engine on the shared frame: binding to a project, the Oracle rows of the walk's
// drop, create and alter tables, the new-schema pass after the walk, the Oracle framing of
// the sections, and the handler guard that keeps one faulty object from ending the walk.

#include "script/oracle/oracle_make_script_engine.h"

#include "script/compare_links.h"
#include "script/oracle/oracle_script.h"
#include "script/oracle/oracle_type_alter.h"
#include "script/script_errors.h"
#include "script/script_registry.h"

#include "core/enum_info.h"
#include "core/line_text.h"
#include "core/text_compare.h"
#include "model/base_schema.h"
#include "model/catalog.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_security.h"
#include "model/permission.h"
#include "model/sequence.h"
#include "model/view.h"
#include "project/base_project.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

#include <exception>

namespace orv {

using D = TDescription;
using K = TObjectType;

TOracle_MakeScriptEngine::TOracle_MakeScriptEngine(TPreferences* ASysSettings)
    : TDialectScriptEngine(ASysSettings) {}

// The two Generate methods already restore on their way out, so this finds work only if sequence
// positions were changed outside them. The entries hold plain pointers into the source schema, so
// any sequence still recorded must be alive at this point.
TOracle_MakeScriptEngine::~TOracle_MakeScriptEngine() { RestoreSequenceStarts(); }

// The registry picks the manager by load type. A null result is turned into an exception here, so
// callers can use the returned manager without testing it.
std::unique_ptr<TScriptManager> TOracle_MakeScriptEngine::CreateManager() {
  std::unique_ptr<TScriptManager> manager = ScriptRegistry().CreateManager(
      TLoadType::ltOracle, FSourceSchema, FTargetSchema, FSystemSettings, false);
  if (!manager)
    throw std::runtime_error("Internal error - no Oracle script manager is registered");
  return manager;
}

void TOracle_MakeScriptEngine::SetProject(TBaseProject* Value) {
  // The owners read belong to the previous target.
  FTargetOwners.clear();
  // The flag must be reset together with the set. Left true over an emptied set, TargetLacksOwner
  // would not read again and would report the owners of the new target as missing.
  FTargetOwnersRead = false;
  // Unbinding goes straight to TMakeScriptEngine and skips the dialect's own binding step, which
  // is reached only with a project.
  if (!Value) {
    TMakeScriptEngine::SetProject(nullptr);
    return;
  }
  TDialectScriptEngine::SetProject(Value);
}

// With no run in progress there is no script writer to ask, so a temporary one supplies the
// refusal text. The caller gets it as a comment line, which does nothing when the script is
// executed, and the same text is raised as an alert.
std::string TOracle_MakeScriptEngine::Generate_DBCreateScript(const std::string& Details) {
  if (FScripter)
    return TDialectScriptEngine::Generate_DBCreateScript(Details);
  // The manager is declared before the writer that receives its address: locals are destroyed in
  // reverse order, so it outlives the writer.
  TScriptManager plain(nullptr, nullptr, FSystemSettings, false);
  TOracleScript writer(nullptr, nullptr, nullptr, nullptr, &plain);
  const std::string refusal = writer.Describe_CreateDB(Details);
  // The alert list may not exist yet, because this path can be taken before any script has been
  // generated.
  if (!FAlerts)
    CreateAlerts();
  FAlerts->AddAlert(TErrorState::esBad, "Create Database", refusal, -1, "", false);
  return CommentLine(refusal);
}

void TOracle_MakeScriptEngine::ConfigureManager(TScriptManager& Manager) {
  Manager.SetCvtTo(TLoadType::ltOracle);
}

bool TOracle_MakeScriptEngine::IgnoreCase() const { return IgnoreNCase; }

std::string TOracle_MakeScriptEngine::MissingFileSpacesText() {
  return {};
}

void TOracle_MakeScriptEngine::GenerateScript() {
  // A local object does the restoring, so it happens on a normal return and on an exception alike.
  // The changed positions stay in the source sequences for the whole base run and are put back
  // only after it has ended.
  struct TRestore {
    TOracle_MakeScriptEngine& E;
    ~TRestore() { E.RestoreSequenceStarts(); }
  } restore{*this};
  TDialectScriptEngine::GenerateScript();
}

void TOracle_MakeScriptEngine::GenerateSingleScript() {
  // The single script reaches the same sequence code as the full one and needs the same restore on
  // each way out.
  struct TRestore {
    TOracle_MakeScriptEngine& E;
    ~TRestore() { E.RestoreSequenceStarts(); }
  } restore{*this};
  TDialectScriptEngine::GenerateSingleScript();
}

// Runs one handler's work as all or nothing. A std::exception from Body is turned into an alert
// and does not travel further, so the caller goes on with the next object; anything not derived
// from std::exception still passes through.
void TOracle_MakeScriptEngine::Guarded(const char* Handler, const TBaseObject* Object,
                                       const std::function<void()>& Body) {
  TBaseList* steps = FScripter ? FScripter->DependentList() : nullptr;
  // The count is taken before Body runs and marks where its steps begin. With 12 steps waiting and
  // two more added before the failure, the list is reset to 12.
  const int start = steps ? steps->Count() : 0;
  const auto fault = [&](const std::string& Cause) {
    if (!FScripter)
      return;
    // Half a change is worse than none: a drop without the re-create that follows it would
    // remove the object for good.
    FScripter->ResetDependent(start);
    // The object may be null, and the alert still needs a name to show.
    const std::string name = Object ? Object->DisplayName() : std::string("(unnamed object)");
    FScripter->AddAlert(TErrorState::esBad, "Script error",
                        fmt::format("{} could not be scripted ({}): {}. It is left unchanged.",
                                    name, Handler, Cause),
                        -1, name, false);
  };
  try {
    Body();
  } catch (const std::exception& error) {
    fault(error.what());
  }
}

// ---- The rows of the walk --------------------------------------------------------------------

const TDialectSteps& TOracle_MakeScriptEngine::Steps() const {
  // Built once, on the first call, and then shared by all engines, so no row may depend on a
  // project or on the state of one engine. otTable and otUDT have no row: ScriptDropItem and
  // ScriptCreateItem build their steps themselves.
  static const TDialectSteps steps = [] {
    TDialectSteps s;
    const TStepSide drop = TStepSide::ssDrop;
    const TStepSide create = TStepSide::ssCreate;
    // Late drops are placed as creates so that they run after the creates.
    s.Drops[K::otUser] = {create, D::tdDropUser};
    s.Drops[K::otRole] = {create, D::tdDropRole};
    s.Drops[K::otCatalog] = {drop, D::tdDropCatalog};
    s.Drops[K::otDDLTrigger] = {drop, D::tdDropDDLTrigger};
    s.Drops[K::otAssembly] = {drop, D::tdDropAssembly};
    s.Drops[K::otPartitionFunction] = {create, D::tdDropPartitionFLater};
    s.Drops[K::otPartitionScheme] = {create, D::tdDropPartitionLater};
    s.Drops[K::otSequence] = {drop, D::tdDropSequence};
    s.Drops[K::otPackage] = {drop, D::tdDropPackage};
    s.Drops[K::otMaterializedView] = {drop, D::tdDropMaterialView};
    // Logs share the description of the materialized views, so only the object in the step tells
    // the two apart.
    s.Drops[K::otMaterializedViewLog] = {drop, D::tdDropMaterialView};
    s.Drops[K::otPackageBody] = {drop, D::tdDropPackBody};
    s.Creates[K::otView] = {create, D::tdCreateView};
    // A materialized view is built with the views: its query may read columns that the
    // alterations of its base tables add.
    s.Creates[K::otMaterializedView] = {create, D::tdCreateView};
    s.Creates[K::otRule] = {create, D::tdCreateRule};
    // An early create is placed as a drop.
    s.Creates[K::otRole] = {drop, D::tdCreateRole};
    s.Creates[K::otAssembly] = {create, D::tdCreateAssembly};
    s.Creates[K::otXMLSchemaCollection] = {create, D::tdCreateSchemaCollection};
    s.Creates[K::otQueue] = {create, D::tdCreateQueue};
    s.Creates[K::otService] = {create, D::tdCreateService};
    s.Creates[K::otSchema] = {create, D::tdCreateSchema};
    s.Creates[K::otPartitionFunction] = {create, D::tdCreatePartition};
    // Functions and schemes share one create description, although their drops above have separate
    // ones.
    s.Creates[K::otPartitionScheme] = {create, D::tdCreatePartition};
    s.Creates[K::otSequence] = {create, D::tdCreateSequence};
    s.Creates[K::otPackage] = {create, D::tdCreatePackage};
    // A package body needs its specification to compile, so the two are separate steps with
    // descriptions of their own.
    s.Creates[K::otPackageBody] = {create, D::tdCreatePackBody};
    return s;
  }();
  return steps;
}

// Returns true when the item is dealt with, even if no step was written because the object is null
// or of another type. False hands the kind back to the caller. A new case must return true, or the
// item would count as unhandled.
bool TOracle_MakeScriptEngine::ScriptDropItem(TMakeItem& Item, TCompareResult& Result,
                                              TBaseObject* Object) {
  if (!FScripter)
    return true;
  TBasicObject* target = TargetOf(Result);
  switch (Item.ObjectKind) {
  case K::otTable:
    if (!Object)
      return true;
    // What leans on the table is dealt with before the table itself. Oracle refuses to drop a
    // table whose key is still referenced by a foreign key of another table, so those keys are
    // handled first, then the table's own, then the table.
    RecreateDependentSchemaBoundViews(Object);
    CheckForSchemaBoundPermDrops();
    if (FTargetSchema)
      ProtectReferencingFKs(&FTargetSchema->Tables(), Object, "", 0, true);
    FScripter->NewDropScript(Object, nullptr, D::tdDropAllFKs);
    FScripter->NewDropScript(Object, nullptr, D::tdDropTable);
    return true;
  case K::otView:
    if (Object) {
      // A schema-bound view gets an extra step ahead of the ordinary drop; other views get the
      // ordinary drop alone.
      if (const auto* view = dynamic_cast<const TOracleView*>(Object); view && view->SchemaBound)
        FScripter->NewDropScript(Object, nullptr, D::tdDropSchemaBoundView);
      CheckForSchemaBoundPermDrops();
      FScripter->NewDropScript(Object, nullptr, D::tdDropView);
    }
    return true;
  case K::otUDT:
    // Must come before the type's own drop, since Oracle does not drop a type that other objects
    // still use unless it is forced.
    ScriptDroppedUDT(Result);
    FScripter->NewDropScript(target, nullptr, D::tdDropUDT);
    return true;
  case K::otXMLSchemaCollection:
    // The cast only tests the kind. The drop stands in the second description, the place the
    // alterations use, with tdNone in the first; queues and services below use the first.
    if (dynamic_cast<TOraXMLSchemaCollection*>(target))
      FScripter->NewScript(target, nullptr, target, nullptr, D::tdNone,
                           D::tdDropSchemaCollectionLater, true);
    return true;
  case K::otQueue:
  case K::otService:
    FScripter->NewScript(nullptr, nullptr, target, dynamic_cast<TBaseObject*>(FTargetSchema),
                         Item.ObjectKind == K::otQueue ? D::tdDropQueue : D::tdDropService,
                         D::tdNone, false);
    return true;
  case K::otSchema:
    FScripter->NewScript(nullptr, nullptr, target, nullptr, D::tdNone, D::tdDropSchema, true);
    return true;
  default:
    return false;
  }
}

bool TOracle_MakeScriptEngine::ScriptCreateItem(TMakeItem& Item, TCompareResult& Result,
                                                TBaseObject* Object) {
  if (!FScripter)
    return true;
  // Stands before the switch so that the owner is checked for all kinds, including those the
  // default case hands back to the caller.
  CheckNewOwner(Object);
  TBasicObject* source = SourceOf(Result);
  switch (Item.ObjectKind) {
  case K::otTable:
    if (!Object)
      return true;
    // The last argument is false here and true in ScriptDropItem: the same helper serves both the
    // arrival and the removal of a table.
    if (FTargetSchema)
      ProtectReferencingFKs(&FTargetSchema->Tables(), Object, "", 0, false);
    // A column's type must exist before the table that uses it, and the sub-items can be added
    // only once the table is there, so these three steps keep this order.
    AddNeededColumnUDTs(Object);
    FScripter->NewCreateScript(Object, nullptr, D::tdCreateObject);
    ScriptNewTableSubItems(Object);
    return true;
  case K::otUDT:
    // Types can be built from other types, so the create goes through the DependSortCreate list
    // and not through a plain NewCreateScript.
    if (auto* type = dynamic_cast<TBaseObject*>(source))
      ProtectCreate(FScripter->DependSortCreate(), type, type, D::tdCreateUDTObject);
    return true;
  case K::otCatalog:
    if (dynamic_cast<TCatalog*>(source))
      FScripter->NewCreateScript(source, nullptr, D::tdCreateCatalog);
    return true;
  default:
    return false;
  }
}

void TOracle_MakeScriptEngine::ScriptAlterItem(TMakeItem& Item, TCompareResult& Result,
                                               bool& ReCreate) {
  auto* source = dynamic_cast<TBaseObject*>(SourceOf(Result));
  auto* target = dynamic_cast<TBaseObject*>(TargetOf(Result));
  // A refusal ends the run; its message says which object and which step it came from.
  try {
    AlterItem(Item, Result, ReCreate, source, target);
  } catch (const EScriptCancelled&) {
    // A cancel passes through unchanged. Wrapped by the clause below it would become a
    // runtime_error, and callers could no longer tell it from a failure.
    throw;
  } catch (const std::exception& error) {
    // Either side can be null, as when the cast above fails, so the source is named first, then
    // the target, then a neutral phrase. Only the text of the first error survives the wrapping,
    // not its type.
    const TBaseObject* named = source ? source : target;
    throw std::runtime_error(fmt::format("Scripting the change of {} ({}): {}",
                                         named ? named->DisplayName() : std::string("an object"),
                                         EnumName(Item.ObjectKind), error.what()));
  }
}

// Sends each kind to its own handler. ReCreate is passed on only for tables; the other kinds leave
// the caller's value as it was.
void TOracle_MakeScriptEngine::AlterItem(TMakeItem& Item, TCompareResult& Result, bool& ReCreate,
                                         TBaseObject* source, TBaseObject* target) {
  switch (Item.ObjectKind) {
  case K::otTable:
    ScriptModifiedTable(Result, ReCreate, false);
    return;
  case K::otFunction:
    ScriptModifiedFunction(Result);
    return;
  case K::otUDT:
    ScriptModifiedUDT(Result, Item.ForceRecreate);
    return;
  case K::otUser:
    ScriptModifiedUser(Result);
    return;
  case K::otCatalog:
    ScriptModifiedCatalog(Result);
    return;
  case K::otDDLTrigger:
    ScriptModifiedTrigger(Result);
    return;
  case K::otXMLSchemaCollection:
    // Altering in place needs all three: no forced re-create, a change in the sub-properties, and
    // an unchanged definition. If the definition differs as well, the collection is dropped and
    // created again.
    if (Item.ForceRecreate || !Result.SubPropertyModified || Result.DefinitionModified) {
      FScripter->NewDropScript(target, nullptr, D::tdDropSchemaCollection);
      FScripter->NewCreateScript(source, nullptr, D::tdCreateSchemaCollection);
    } else {
      ScriptModifiedObject(Result, false);
    }
    return;
  case K::otSchema:
    ScriptModifiedSchema(Result, Item.ForceRecreate);
    return;
  case K::otPartitionFunction:
  case K::otPartitionScheme:
    // Neither kind is altered in place: a difference leads to a drop of the target's object and a
    // create of the source's.
    FScripter->NewDropScript(target, dynamic_cast<TBaseObject*>(FTargetSchema),
                             D::tdDropPartitionLater);
    FScripter->NewCreateScript(source, dynamic_cast<TBaseObject*>(FSourceSchema),
                               D::tdCreatePartition);
    return;
  case K::otSequence:
    ScriptModifiedSequence(Result);
    return;
  default:
    // Other kinds are changed in place unless a re-create is forced for the whole run or for this
    // item.
    ScriptModifiedObject(Result, DropAndRecreateForced() || Item.ForceRecreate);
    return;
  }
}

// Works off the list that CheckNewOwner fills during the walk, so it must run once the creates
// have been visited.
void TOracle_MakeScriptEngine::AfterWalk() {
  if (!FScripter || !FNewSchemaList)
    return;
  // Each owner gets one step, for its first entry; the list is empty afterwards.
  std::string handled = ",";
  for (TObject* item : *FNewSchemaList) {
    const auto* entry = dynamic_cast<const TBaseObject*>(item);
    if (!entry)
      continue;
    // The commas on both sides make the search match whole names. After SCOTT the text is
    // ",SCOTT,", and looking for ",SCOT," finds nothing. The key is the owner's name in the
    // source, not the mapped one.
    const std::string framed = "," + entry->GetOwner() + ",";
    if (handled.find(framed) != std::string::npos)
      continue;
    ScriptNewOwner(*entry);
    handled += entry->GetOwner() + ",";
  }
  FNewSchemaList->Clear();
}

// ---- Owners the target lacks ---------------------------------------------------------------

void TOracle_MakeScriptEngine::CheckNewOwner(TBaseObject* Object) {
  if (!Object || !FNewSchemaList)
    return;
  // The mapped name is what counts, because the statements will run under the target's owner.
  const std::string owner = TargetOwnerOf(*Object);
  // PUBLIC owns public synonyms and links but is no user.
  if (owner.empty() || SameText(owner, "PUBLIC"))
    return;
  const auto* target = dynamic_cast<const TOracleSchema*>(FTargetSchema);
  // A schema converted from another kind of server brings owners of that server (dbo, say):
  // when the target's users are not known, each one is named, so that its objects' statements
  // do not fail unexplained.
  if (target && target->Schemas().Empty() && FSourceSchema && FSourceSchema->OriginalSchemaClass &&
      FSourceSchema->OriginalSchemaClass->Name().find("Oracle") == std::string::npos) {
    // The insert succeeds only the first time a name is seen, so each owner is warned about once
    // however many objects it has. The key is in upper case, so dbo and DBO count as one.
    if (FUnknownOwnersSaid.insert(UpperCaseAscii(owner)).second && FScripter)
      FScripter->AddAlert(
          TErrorState::esWarning, "Missing Schema",
          fmt::format("{} needs the user {}; the target's users were not read, so the script "
                      "does not create it: create it or map the owner before the script runs",
                      Object->DisplayName(), owner),
          -1, Object->DisplayName(), false);
    return;
  }
  if (!TargetLacksOwner(owner))
    return;
  FNewSchemaList->Add(Object);
}

// True only when the owner is known to be missing. A target that is not an Oracle schema, or one
// whose schema list is empty, gives false, so no user is created on a guess.
bool TOracle_MakeScriptEngine::TargetLacksOwner(const std::string& Owner) {
  const auto* target = dynamic_cast<const TOracleSchema*>(FTargetSchema);
  if (!target)
    return false;
  if (!FTargetOwnersRead) {
    // Names from both lists are gathered on the first question and kept until SetProject clears
    // them. They are stored in upper case, and the lookup below converts its argument the same
    // way.
    FTargetOwnersRead = true;
    for (const TBaseList* list : {&target->Schemas(), &target->Users()})
      for (const TObject* item : *list)
        if (const auto* user = dynamic_cast<const TBaseObject*>(item))
          FTargetOwners.insert(UpperCaseAscii(user->GetName()));
  }
  // The schema list is read from all_users, which every login may read: without it nothing is
  // known to be missing, and a CREATE USER of a user that exists would only fail.
  if (target->Schemas().Empty())
    return false;
  return !FTargetOwners.count(UpperCaseAscii(Owner));
}

bool TOracle_MakeScriptEngine::RunCreatesUser(const std::string& Owner) const {
  for (const auto& item : FMakeList) {
    // osDeleted marks an object that only the source has, which is the case that leads to a
    // create. The name compared is the source's, so callers must pass the unmapped owner.
    if (item->ObjectKind != K::otUser || item->Status != TObjectStatus::osDeleted ||
        !item->CompareResult)
      continue;
    if (const auto* user = dynamic_cast<const TBaseObject*>(SourceOf(*item->CompareResult));
        user && SameText(user->GetName(), Owner))
      return true;
  }
  return false;
}

// Writes the create of one missing user, unless the run creates it anyway or users are left out of
// the comparison; the second case gets a warning instead.
void TOracle_MakeScriptEngine::ScriptNewOwner(const TBaseObject& Entry) {
  const std::string owner = TargetOwnerOf(Entry);
  if (owner.empty() || RunCreatesUser(Entry.GetOwner()))
    return;
  // The project or its options may be absent; users then count as compared and the create is
  // written.
  const TBaseCompareOptions* compare =
      FProject && FProject->Options() ? FProject->Options()->GetCompareOptions() : nullptr;
  if (compare && compare->IgnoreUsers) {
    FScripter->AddAlert(TErrorState::esWarning, "Missing Schema",
                        fmt::format("{} needs the user {}, which the target lacks; users are left "
                                    "out of the comparison, so the script does not create it",
                                    Entry.DisplayName(), owner),
                        -1, Entry.DisplayName(), false);
    return;
  }
  // The source's user of that name brings its tablespaces; a mapped owner or a source without
  // the user object gets a user of the target's name alone.
  TOracleUser* source_user = nullptr;
  if (const auto* source = dynamic_cast<const TBaseSchema*>(FSourceSchema))
    for (TObject* item : source->Users())
      if (auto* user = dynamic_cast<TOracleUser*>(item);
          user && SameText(user->GetName(), Entry.GetOwner()))
        source_user = user;
  TOracleUser* user = source_user;
  // The source's own object serves only if its name equals the target's exactly. With HR mapped to
  // HR_NEW, a new user HR_NEW is made that takes over both tablespace settings of HR.
  if (!user || user->GetName() != owner) {
    auto stand_in = std::make_unique<TOracleUser>();
    stand_in->SetName(owner);
    stand_in->SetObjectType(K::otUser);
    if (source_user) {
      stand_in->DefaultSchema = source_user->DefaultSchema;
      stand_in->TempSchema = source_user->TempSchema;
    }
    // The step refers to the user by plain pointer, so the engine keeps the object alive. The
    // pointer is taken after the move and stays valid when the list grows, because the user itself
    // does not move.
    FOwnerStandIns.push_back(std::move(stand_in));
    user = FOwnerStandIns.back().get();
  }
  FScripter->NewCreateScript(user, nullptr, D::tdCreateSpecialSchema);
}

// ---- Sequences -----------------------------------------------------------------------------

namespace {

/// A catalog number as a 64-bit value; false for the markers of a value that was not read.
bool ReadNumber(const std::string& Text, long double& Value) {
  // Accepts whole numbers with an optional minus sign: "-40" passes, while "-", "+5", "1.5" and
  // "1e3" do not. Value is written only on success, so a caller's starting value survives a
  // failure.
  if (Text.empty() || Text == "NA" || Text == "-999999")
    return false;
  const std::size_t start = Text[0] == '-' ? 1 : 0;
  if (start >= Text.size() || Text.find_first_not_of("0123456789", start) != std::string::npos)
    return false;
  try {
    Value = std::stold(Text);
    return true;
  } catch (const std::out_of_range&) {
    // Digits beyond the range of a long double are no number the sequence can use.
    return false;
  }
}

} // namespace

// Takes one of two ways: an in-place change with its grants one by one, or a drop and create
// followed by all the source's grants. The first needs a sequence on both sides and no forced
// re-create.
void TOracle_MakeScriptEngine::ScriptModifiedSequence(TCompareResult& Result) {
  if (!FScripter)
    return;
  TBasicObject* source = SourceOf(Result);
  TBasicObject* target = TargetOf(Result);
  auto* s = dynamic_cast<TBaseSequence*>(source);
  auto* t = dynamic_cast<const TBaseSequence*>(target);
  if (s && t && !DropAndRecreateForced()) {
    // Altered in place: the target keeps its position and the grants it has; only the grants
    // that differ are given or taken back.
    if (!OracleSequenceAlterClauses(*s, *t).empty())
      FScripter->NewScript(source, nullptr, target, nullptr, D::tdNone, D::tdAlterObject, false);
    ForEachSubResult(Result, [&](TCompareResult& Sub) {
      TBasicObject* sub_source = SourceOf(Sub);
      TBasicObject* sub_target = TargetOf(Sub);
      // A grant may exist on one side only, so the kind is tested on whichever side is there.
      // Sub-results that are not grants are passed over.
      if (!dynamic_cast<TPermission*>(sub_source ? sub_source : sub_target))
        return;
      // The status tells which side has the grant: osAdded is the target's alone and is taken
      // back, osDeleted is the source's alone and is given, osModified is on both and is altered.
      if (Sub.Status() == TObjectStatus::osAdded && sub_target)
        FScripter->NewDropScript(sub_target, dynamic_cast<TBaseObject*>(target), D::tdDropPerm);
      else if (Sub.Status() == TObjectStatus::osDeleted && sub_source)
        FScripter->NewCreateScript(sub_source, s, D::tdCreatePerm);
      else if (Sub.Status() == TObjectStatus::osModified && sub_source)
        FScripter->NewScript(sub_source, s, sub_target, dynamic_cast<TBaseObject*>(target),
                             D::tdNone, D::tdAlterPerm, false);
    });
    return;
  }
  long double source_next = 0, target_next = 0, step = 1;
  if (s && t && ReadNumber(s->LastNumber, source_next) &&
      ReadNumber(t->LastNumber, target_next)) {
    long double read_step = 0;
    // An increment that cannot be read counts as ascending.
    const bool descending = ReadNumber(s->IncValue, read_step) && read_step < 0;
    // The sign lets one test serve both directions. Ascending, source 100 and target 250 give 150,
    // so the target's 250 is used; source 300 gives -50 and is kept. Descending, source -10 and
    // target -40 give -30 times -1, so -40 is used.
    step = descending ? -1 : 1;
    // Starting the new sequence behind the target's position would hand out numbers the
    // target has used already.
    if ((target_next - source_next) * step > 0) {
      // The create step is given the source object itself, so the position has to be changed
      // there. The old value is saved first, both for the alert and for RestoreSequenceStarts;
      // without it the source schema would keep the target's number after the run.
      FSequenceStarts.emplace_back(s, s->LastNumber);
      s->LastNumber = t->LastNumber;
      FScripter->AddAlert(TErrorState::esWarning, "Sequence position",
                          fmt::format("Sequence {} is re-created and starts with {}, the target's "
                                      "position, not the source's {}.",
                                      s->DisplayName(), t->LastNumber,
                                      FSequenceStarts.back().second),
                          -1, s->DisplayName(), false);
    }
  }
  // The drop comes first because both sequences can have the same name.
  FScripter->NewDropScript(target, nullptr, D::tdDropSequence);
  FScripter->NewCreateScript(source, nullptr, D::tdCreateSequence);
  // The drop takes the target's grants with it: the source's are given again.
  if (s)
    for (TObject* p : s->Permissions())
      if (auto* permission = dynamic_cast<TBasicObject*>(p))
        FScripter->NewCreateScript(permission, s, D::tdCreatePerm);
}

void TOracle_MakeScriptEngine::RestoreSequenceStarts() {
  // Goes backwards so that the oldest value wins if a sequence was changed twice. With 100 and
  // then 250 recorded, 250 is written first and 100 last.
  for (auto it = FSequenceStarts.rbegin(); it != FSequenceStarts.rend(); ++it)
    it->first->LastNumber = it->second;
  // Emptying the list makes a second call harmless, which matters because the destructor calls
  // this again.
  FSequenceStarts.clear();
}

// ---- Registration --------------------------------------------------------------------------

void RegisterOracleEngine() {
  // Registers only the engine. CreateManager also needs an Oracle script manager in the registry,
  // and that is a separate registration.
  ScriptRegistry().RegisterEngine(TLoadType::ltOracle, [](TPreferences* Settings) {
    return std::unique_ptr<TMakeScriptEngine>(std::make_unique<TOracle_MakeScriptEngine>(Settings));
  });
}

} // namespace orv
