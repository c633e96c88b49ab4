#include "script/dialect_script_engine.h"

#include "script/compare_links.h"

#include "compare/compare_results.h"
#include "core/trace_ids.h"
#include "project/base_project.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

#include <stdexcept>

namespace orv {

TDialectScriptEngine::~TDialectScriptEngine() = default;

void TDialectScriptEngine::Trace(int32_t Id) const {
  if (TraceBase() != 0)
    AddTrace(Id);
}

void TDialectScriptEngine::SetProject(TBaseProject* Value) {
  Trace(TraceBase());
  TMakeScriptEngine::SetProject(Value);
  if (!Scripter())
    SetScripter(CreateManager());
  TScriptManager* manager = Scripter();
  if (!manager)
    return;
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
  ConfigureManager(*manager);
}

bool TDialectScriptEngine::DropAndRecreateForced() const {
  const TScriptOptions* script =
      FProject && FProject->Options() ? FProject->Options()->GetScriptOptions() : nullptr;
  return script && script->DropAndRecreateObjects;
}

void TDialectScriptEngine::RunWalkSetup() {
  SetAlerts(nullptr);
  CreateAlerts();
  CheckDependViews = false;
  if (TScriptManager* manager = Scripter()) {
    // The checks of the target's rows are those of this run's steps alone.
    manager->RowChecks().clear();
    manager->SetDependentList(FDependentList.get());
    manager->SetSourceDependents(FSourceDepList);
    manager->SetTargetDependents(FTargetDepList);
  }
}

void TDialectScriptEngine::GenerateScript() {
  Trace(TraceBase() + 1);
  TMakeScriptEngine::GenerateScript();
  RunWalkSetup();
  TStringList master;
  Trace(TraceBase() + 2);
  CoreGenerateScript(master);
  TScriptManager* manager = Scripter();
  if (!manager)
    return;
  Trace(TraceBase() + 3);
  manager->ClearAllScripts();
  manager->GoMakeScripts();
  CheckTargetRows(*manager);
  Trace(TraceBase() + 4);
  SetScripts(false);
  manager->ClearAllScripts();
}

void TDialectScriptEngine::GenerateSingleScript() {
  Trace(TraceBase() + 5);
  TMakeScriptEngine::GenerateSingleScript();
  TScriptOptions* script =
      FProject && FProject->Options() ? FProject->Options()->GetScriptOptions() : nullptr;
  // The option is forced on for the run and put back on every way out.
  struct TRestore {
    TScriptOptions* Options;
    bool Saved;
    ~TRestore() {
      if (Options)
        Options->AddNotExistCheck = Saved;
    }
  } restore{script, script && script->AddNotExistCheck};
  if (script)
    script->AddNotExistCheck = true;
  RunWalkSetup();
  TStringList master;
  CoreGenerateScript(master);
  TScriptManager* manager = Scripter();
  if (!manager)
    return;
  // Every object's statements go into the master list, framed like a full script: a run
  // that wrote only the end text would pass for a script that changes nothing.
  manager->ClearAllScripts();
  manager->GoMakeScripts();
  CheckTargetRows(*manager);
  AppendLines(master, manager->Describe_Start());
  // The checks of the target's rows stand before the first change.
  manager->Describe_RowChecks(master);
  for (TToStringList section : {TToStringList::ttTranPre, TToStringList::ttPre,
                                TToStringList::ttStd, TToStringList::ttPost,
                                TToStringList::ttTranPost})
    AppendList(master, manager->Sections()[section]);
  AppendLines(master, manager->Describe_End());
  manager->ClearAllScripts();
  FScript.Clear();
  AppendList(FScript, master);
  Trace(TraceBase() + 6);
}

void TDialectScriptEngine::CoreGenerateScript(TStringList&) {
  Trace(TraceBase() + 7);
  if (!Scripter())
    return;
  // The length is read again before every item: a handler may append items.
  for (std::size_t i = 0; i < FMakeList.size(); ++i) {
    if (CancelScript())
      return;
    WalkItem(*FMakeList[i]);
  }
  AfterWalk();
}

void TDialectScriptEngine::AddStep(const TKindStep& Step, TBaseObject* Object) {
  TScriptManager* manager = Scripter();
  if (!manager || !Object)
    return;
  switch (Step.Side) {
  case TStepSide::ssDrop: manager->NewDropScript(Object, nullptr, Step.Action); break;
  case TStepSide::ssCreate: manager->NewCreateScript(Object, nullptr, Step.Action); break;
  case TStepSide::ssNone: break;
  }
}

void TDialectScriptEngine::WalkItem(TMakeItem& Item) {
  TCompareResult* result = Item.CompareResult;
  if (!result)
    return;
  bool recreate = false;
  const bool drop = Item.Status == TObjectStatus::osAdded;
  auto* object = dynamic_cast<TBaseObject*>(drop ? TargetOf(*result) : SourceOf(*result));
  if (Item.FromDepend && object)
    Scripter()->AddAlert(TErrorState::esSuggestion, "Dependent Object",
                         fmt::format("Dependent {} was automatically added",
                                     object->DisplayName()),
                         -1, "", false);
  const TObjectType kind = Item.ObjectKind;
  const TDialectSteps& steps = Steps();
  if (drop) {
    if (ScriptDropItem(Item, *result, object))
      return;
    auto found = steps.Drops.find(kind);
    AddStep(found == steps.Drops.end() ? steps.DefaultDrop : found->second, object);
    return;
  }
  if (Item.Status == TObjectStatus::osDeleted) {
    if (ScriptCreateItem(Item, *result, object))
      return;
    auto found = steps.Creates.find(kind);
    AddStep(found == steps.Creates.end() ? steps.DefaultCreate : found->second, object);
    return;
  }
  if (Item.Status == TObjectStatus::osModified || Item.Status == TObjectStatus::osColOrderDiffers)
    ScriptAlterItem(Item, *result, recreate);
}

void TDialectScriptEngine::SetScripts(bool NoTrans) {
  TScriptManager* manager = Scripter();
  if (!manager)
    return;
  const TScriptOptions* script =
      FProject && FProject->Options() ? FProject->Options()->GetScriptOptions() : nullptr;
  AppendLines(FPreNoTransScript, manager->Describe_Start());
  const auto not_blank = [](const std::string& Text) {
    return Text.find_first_not_of(" \t\r\n") != std::string::npos;
  };
  if (script && not_blank(script->PreScript))
    AppendLines(FPreNoTransScript, script->PreScript);
  if (const std::string spaces = MissingFileSpacesText(); !spaces.empty())
    AppendLines(FPreNoTransScript, spaces);
  // The checks of the target's rows stand before the program's first change (after the
  // user's own pre-script, which may be what puts those rows right).
  manager->Describe_RowChecks(FPreNoTransScript);
  using S = TToStringList;
  const TScriptSections& sections = manager->Sections();
  if (UsesStartTrans() && !NoTrans) {
    const std::string start = manager->Describe_Start_Trans(true);
    if (!start.empty() &&
        (!sections[S::ttPre].Empty() || !sections[S::ttStd].Empty() || !sections[S::ttPost].Empty()))
      AppendLines(FPreScript, start);
  }
  AppendList(FPreNoTransScript, sections[S::ttTranPre]);
  AppendList(FPreScript, sections[S::ttPre]);
  AppendList(FScript, sections[S::ttStd]);
  AppendList(FPostScript, sections[S::ttPost]);
  AppendList(FPostNoTransScript, sections[S::ttTranPost]);
  if (const std::string end = manager->Describe_End(); AlwaysAddEnd() || !end.empty())
    AppendLines(FPostNoTransScript, end);
  if (script && not_blank(script->PostScript))
    AppendLines(FPostNoTransScript, script->PostScript);
}

std::string TDialectScriptEngine::ScriptText() {
  return FPreNoTransScript.Text() + FPreScript.Text() + FScript.Text() + FPostScript.Text() +
         FPostNoTransScript.Text();
}

} // namespace orv
