/*
 * Puts a small, predictable script dialect in the place of the SQL Server one, so that script
 * generation can be tested through short text lines. While a TTestDialectScope exists, the
 * registry hands out the test writer, manager and engine. The engine turns compare results into
 * create, drop and alter items and then starts the manager, whose Describe logs each call and adds
 * text either directly or through a writer. Describe behaves differently in the scan and in the
 * final writing, and a marker set in the scan is read in the writing.
 */
#include "test_dialect.h"

#include "script/compare_links.h"

#include "model/column.h"
#include "model/schema.h"
#include "model/table.h"
#include "model/view.h"
#include "project/options.h"
#include "project/schema_compare_project.h"

namespace orv::test {

using D = TDescription;

// Points to the engine the registered factory built last, without owning it. It dangles once that
// engine's owner destroys it, so read it while the engine lives.
TTestEngine* TTestDialectScope::LastEngine = nullptr;

// A missing object and an empty name both become "-", so each line keeps a visible word where the
// name belongs.
static std::string NameOf(const TBasicObject* Object) {
  const std::string name = Object ? Object->DisplayName() : std::string();
  return name.empty() ? std::string("-") : name;
}

// Phase must be set beforehand, as TTestManager::Describe does; the object named is the writer's
// current script object. The drop and alter variants name the target they are passed instead.
bool TTestWriter::Describe() {
  AddStr(Phase + " " + NameOf(GetScriptObject()));
  return true;
}

bool TTestWriter::DescribeDrop(TBasicObject* Target) {
  AddStr(Phase + " " + NameOf(Target));
  return true;
}

bool TTestWriter::DescribeAlter(TBasicObject* Target, int) {
  AddStr(Phase + " " + NameOf(Target));
  return true;
}

void TTestManager::Describe(TDependItem& Item, bool IsDrop) {
  const D phase = IsDrop ? Item.DropAction : Item.CreateAction;
  // Logged before the failure check, so a call that throws still appears in Calls. The first word
  // tells the scan from the writing, and the third part shows which side of the item was asked
  // for.
  Calls.push_back(std::string(AsFinalScript ? "write " : "scan ") + "Describe(" + DescriptionToText(phase) + "," + (IsDrop ? "drop" : "create") +
                  "," + Item.DisplayName(IsDrop) + ")");
  // Lets a test make one chosen phase fail, in the scan as well as in the writing. Leaving
  // FailPhase at tdNone turns this off, even for items whose own phase is tdNone.
  if (phase == FailPhase && phase != D::tdNone)
    throw std::runtime_error("test failure");
  if (!AsFinalScript) {
    // The restart of DDL triggers is held back for the end of the script.
    if (!IsDrop && phase == D::tdStartDDLTrigger) {
      // Clearing the action means that the writing pass sees tdNone for this item and matches no
      // case in the switch below. The marker is then the one sign that the ENABLE line is due.
      Item.Marker = "StartDDL";
      Item.CreateAction = D::tdNone;
      SetRemovedStartDDL(true);
    }
    // Each scanned item leaves a placeholder line, except the drop side of stopping DDL triggers,
    // which has no text in the final script either.
    if (!IsDrop || phase != D::tdStopDDLTrigger)
      Script().Add("scan");
    return;
  }
  switch (phase) {
  case D::tdCreateColumn:
  case D::tdAlterColumn:
  case D::tdDropColumn:
    ColumnUpdate(Item.SrcDepend, Item.TgtDepend, Ord(phase));
    return;
  case D::tdUpdateTableDrops:
  case D::tdUpdateTableCreates:
    // Both table phases use the one shared change list, and the callee picks out the changes that
    // belong to this item's table.
    DescribeTableItems(AlterList(), Item.SrcTable, Item.TgtTable);
    return;
  case D::tdStopDDLTrigger:
    if (IsDrop)
      return; // only marks the script as stopping DDL triggers
    // The create side goes on to the writer below, so the stop is written once although the item
    // is registered for both sides.
    break;
  case D::tdAlterAuth:
    NoDescription(phase);
  default:
    break;
  }
  if (Item.Marker == "StartDDL") {
    Script().Add("ENABLE DDL TRIGGER " + NameOf(Item.SrcDepend));
    return;
  }
  // A drop describes what exists in the target, a create what comes from the source. The parent
  // table is chosen from the same side.
  TBasicObject* object = IsDrop ? Item.TgtDepend : Item.CreateSourceItem();
  TBasicObject* parent = IsDrop ? Item.TgtTable : Item.CreateSourceTable();
  // Sub-items (indexes, columns, properties) are written by their parent's writer.
  TBasicObject* writer_object = dynamic_cast<TBaseObject*>(object) ? object : parent;
  // Reached when the item is not a full object and has no parent table either. No writer can be
  // chosen, so the line is added directly.
  if (!writer_object) {
    Script().Add(DescriptionToText(phase) + " " + NameOf(object));
    return;
  }
  std::unique_ptr<TBaseScript> writer = RequireScriptObject(writer_object);
  // The cast is unchecked: it relies on the registry returning a TTestWriter, which holds while a
  // TTestDialectScope is alive.
  auto* test_writer = static_cast<TTestWriter*>(writer.get());
  test_writer->Phase = EnumName(phase);
  // The writer may have been chosen through the parent table, but the text must name the index,
  // column or property itself.
  test_writer->SetScriptObject(object ? object : parent);
  // Extended properties go to the list of statements that come after the main ones.
  if (phase == D::tdCreateExtProp || phase == D::tdCreateExtProps)
    test_writer->CurrentSetMode = TToStringList::ttPost;
  if (IsDrop)
    test_writer->DescribeDrop(object ? object : parent);
  else
    test_writer->Describe();
  // Hands the writer's lines over to the manager while the writer still exists; it is destroyed
  // when this method returns.
  AssignAllScripts(writer.get(), false);
}

// Joins all changes of one table into a single ALTER TABLE line, with one "action:column" pair for
// each change in list order.
void TTestManager::DescribeTableItems(TBaseList& Alter, TBaseObject* SourceTable,
                                      TBaseObject* TargetTable) {
  // The logged count is that of the whole list, including changes to other tables that the loop
  // passes over.
  Calls.push_back("DescribeTableItems(" + NameOf(TargetTable ? TargetTable : SourceTable) + "," +
                  std::to_string(Alter.Count()) + ")");
  std::string line;
  for (TObject* object : Alter) {
    const auto* change = dynamic_cast<const TChangeItem*>(object);
    if (!change)
      continue;
    // The target table identifies a change, and the source table stands in when there is no
    // target. Matching is by pointer, not by name.
    const TBaseTable* table = change->TgtTable ? change->TgtTable : change->SrcTable;
    if (table != TargetTable && table != SourceTable)
      continue;
    const TBasicObject* column = change->SrcItem ? change->SrcItem : change->TgtItem;
    line += " " + DescriptionToText(static_cast<D>(change->Action)) + ":" + NameOf(column);
  }
  // No line is written when none of the changes belong to this table, so a bare ALTER TABLE cannot
  // appear.
  if (!line.empty())
    Script().Add("ALTER TABLE " + NameOf(TargetTable ? TargetTable : SourceTable) + line);
}

// Dependencies come from the DependentIDs map that a test fills, keyed by the object's ID as text.
// IDs are appended without clearing the list, and the result is true even when nothing is found.
bool TTestManager::GetDependentItems(TBasicObject* Object, TStringList& List, bool) {
  const auto* object = dynamic_cast<const TBaseObject*>(Object);
  if (!object)
    return true;
  auto found = DependentIDs.find(object->IDAsStr());
  if (found != DependentIDs.end())
    for (const std::string& id : found->second)
      List.Add(id);
  return true;
}

std::string TTestManager::Describe_Start_Trans(bool) {
  return Transactions ? "BEGIN TRANSACTION" : "";
}

// With ChangeState false the caller gets the text without opening a step. With transactions off,
// neither text nor counters change.
std::string TTestManager::Describe_Top_Running_Trans(bool ChangeState) {
  if (!Transactions)
    return {};
  if (ChangeState)
    ++FTransactionCount;
  return "BEGIN STEP";
}

std::string TTestManager::Describe_Bot_Running_Trans(bool ChangeState) {
  if (!Transactions)
    return {};
  if (ChangeState) {
    // Moves the step from the open count to the finished count, which Describe_End_Trans reads to
    // decide whether there is anything to commit.
    --FTransactionCount;
    ++FTotalTrans;
  }
  return "END STEP";
}

std::string TTestManager::Describe_End_Trans(bool, bool) {
  return Transactions && FTotalTrans > 0 ? "COMMIT TRANSACTION" : "";
}

std::string TTestManager::Describe_Pause_Running_Trans(bool ChangeState) {
  // Counted even when transactions are off, unlike the counters of the other steps.
  if (ChangeState)
    ++HasStoppedTrans;
  return Transactions ? "PAUSE TRANSACTION" : "";
}

std::string TTestManager::Describe_CreateDB(const std::string& Details) {
  return "CREATE DATABASE " + Details;
}

void TTestEngine::SetProject(TBaseProject* Value) {
  // The base class goes first, because the manager below is built from the schemas of the project
  // it has just been given. A null project stops after this, with no new manager or alerts.
  TMakeScriptEngine::SetProject(Value);
  if (!Value)
    return;
  SetScripter(ScriptRegistry().CreateManager(TLoadType::ltSQLServer, SourceSchema(),
                                             TargetSchema(), SystemSettings(), false));
  if (Scripter() && Value->Options())
    Scripter()->SetOptions(Value->Options());
  if (Scripter())
    Scripter()->SetMapList(Value->MapList());
  CreateAlerts();
}

// Registers an item for each difference and lets the manager write them all at the end. A result
// whose source or target is needed but absent is skipped.
void TTestEngine::GenerateScript() {
  TMakeScriptEngine::GenerateScript();
  TScriptManager* scripter = Scripter();
  if (!scripter)
    return;
  scripter->GenScriptMode = TGenScriptMode::gsmScripter;
  if (DDLTrigger) {
    // Registered for both sides: the drop side just marks the script as stopping DDL triggers, and
    // the create side supplies the line.
    scripter->NewDropScript(DDLTrigger, nullptr, D::tdStopDDLTrigger);
    scripter->NewCreateScript(DDLTrigger, nullptr, D::tdStopDDLTrigger);
  }
  for (const std::unique_ptr<TMakeItem>& item : MakeList()) {
    TCompareResult* r = item->CompareResult;
    if (!r)
      continue;
    auto* source = dynamic_cast<TBaseObject*>(SourceOf(*r));
    auto* target = dynamic_cast<TBaseObject*>(TargetOf(*r));
    // The kind is judged by the source object, or by the target when there is no source.
    const bool table = dynamic_cast<TBaseTable*>(source ? source : target) != nullptr;
    const bool view = dynamic_cast<TBaseView*>(source ? source : target) != nullptr;
    switch (static_cast<TObjectStatus>(item->Status)) {
    // The status is seen from the target: an added object exists there and is dropped, while a
    // deleted one exists in the source and is created.
    case TObjectStatus::osAdded:
      if (target)
        scripter->NewDropScript(target, nullptr,
                                table  ? D::tdDropTable
                                : view ? D::tdDropView
                                       : (target->ObjectType() == TObjectType::otRole
                                              ? D::tdDropRole
                                              : D::tdDropObject));
      break;
    case TObjectStatus::osDeleted:
      if (source) {
        scripter->NewCreateScript(source, nullptr, view ? D::tdCreateView : D::tdCreateObject);
        // Follows the table's own item, since its sub-items need the table to exist.
        if (table)
          ScriptNewTableSubItems(source);
      }
      break;
    case TObjectStatus::osModified:
    case TObjectStatus::osColOrderDiffers:
      if (table) {
        // A local copy, so the call cannot change the flag stored in the item.
        bool recreate = item->ForceRecreate;
        ScriptModifiedTable(*r, recreate, false);
      } else if (view) {
        bool recreate = false;
        ScriptModifiedView(*r, recreate);
      } else if (source && target) {
        scripter->NewScript(source, nullptr, target, nullptr, D::tdNone, D::tdAlterObject, false);
      }
      break;
    case TObjectStatus::osSame:
      break;
    }
  }
  // Registered after all other items, so that DDL triggers start again once the changes are done.
  if (DDLTrigger)
    scripter->NewCreateDDL(DDLTrigger, nullptr, D::tdStartDDLTrigger);
  scripter->GoMakeScripts();
}

std::string TTestEngine::ScriptText() {
  TScriptManager* scripter = Scripter();
  if (!scripter)
    return {};
  std::string text = "-- test script\r\n" + scripter->AllScriptsAsText();
  // Asked for after the scripts have been made, because the commit line depends on how many steps
  // were finished. Without one, no line is added.
  const std::string end = scripter->Describe_End_Trans(true, true);
  if (!end.empty())
    text += end + "\r\n";
  return text;
}

// The registry is saved in the initializer, before the body replaces any entry, so the destructor
// can bring back exactly what was there.
TTestDialectScope::TTestDialectScope() : FSaved(ScriptRegistry().Save()) {
  TScriptRegistry& registry = ScriptRegistry();
  // Both writer names lead to the same test writer, so triggers are described in the same form as
  // other objects.
  for (const char* name : {"TBaseScript", "TSQLSvrTriggerScript"})
    registry.RegisterWriter(TLoadType::ltSQLServer, name,
                            [](TSchema* s, TSchema* t, TBasicObject* o, TMapList* m,
                               TScriptManager* mgr) -> std::unique_ptr<TBaseScript> {
                              return std::make_unique<TTestWriter>(s, t, o, m, mgr);
                            });
  registry.RegisterManager(TLoadType::ltSQLServer,
                           [](TSchema* s, TSchema* t, TPreferences* p,
                              bool detect) -> std::unique_ptr<TScriptManager> {
                             return std::make_unique<TTestManager>(s, t, p, detect);
                           });
  registry.RegisterEngine(TLoadType::ltSQLServer,
                          [](TPreferences* p) -> std::unique_ptr<TMakeScriptEngine> {
                            auto engine = std::make_unique<TTestEngine>(p);
                            // Gives a test access to an engine that was created inside the code
                            // under test and is owned by it.
                            LastEngine = engine.get();
                            return engine;
                          });
}

TTestDialectScope::~TTestDialectScope() {
  // The saved state is moved out, so it can be restored once. LastEngine is cleared as well, so
  // that the next test does not see an engine from this one.
  ScriptRegistry().Restore(std::move(FSaved));
  LastEngine = nullptr;
}

} // namespace orv::test
