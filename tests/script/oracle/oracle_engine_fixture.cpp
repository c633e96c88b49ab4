/*
 * Builds pairs of in-memory Oracle schemas for the engine tests and turns what an engine run left
 * behind into strings that are easy to compare. Constructing a TOraPair registers the classes and
 * sets up a project with two empty schemas, which the builder functions then fill. The engine is
 * created on the first call of Bound(), and Steps, Protected and Alerts read their data through
 * it. Builders hand each new object to its container and return a reference, which is usable only
 * while that container keeps the object.
 */
#include "oracle_engine_fixture.h"

#include "script/oracle/oracle_script_services.h"

#include "compare/compare_result.h"
#include "compare/compare_result_group.h"
#include "compare/depend_sorter.h"
#include "core/enum_info.h"
#include "model/dependency.h"
#include "model/model_classes.h"
#include "model/oracle/oracle_classes.h"
#include "project/option_classes.h"
#include "project/project_classes.h"

#include <gtest/gtest.h>

namespace orv::test {

// Runs for each TOraPair, so several times in one test process; whatever is registered here has to
// tolerate being repeated. The fixed clock keeps script text the same from run to run.
void InstallOracleEngineTestServices() {
  RegisterModelClasses();
  RegisterOracleClasses();
  RegisterOptionClasses();
  RegisterProjectClasses();
  InstallOracleScriptServices();
  SetOracleScriptClock([]() -> std::string { return "2026-01-02 03:04:05"; });
}

TOraPair::TOraPair() {
  InstallOracleEngineTestServices();
  Project = std::make_unique<TSchemaCompareProject>(nullptr, nullptr);
  Project->SetSourceType("TOracleConnection");
  Project->SetTargetType("TOracleConnection");
  Project->CreateOptions();
  auto source = std::make_unique<TOracle11Schema>();
  auto target = std::make_unique<TOracle11Schema>();
  // The raw pointers are taken before the moves, which leave the local unique_ptrs null. From then
  // on the schemas are handed over to the project, and Source and Target are only views of them.
  Source = source.get();
  Target = target.get();
  Project->SetSourceSchema(std::move(source), false);
  Project->SetTargetSchema(std::move(target), false);
}

// Members are destroyed in reverse order of declaration, so Engine goes before the Project it
// points to. Keep that order in the struct.
TOraPair::~TOraPair() = default;

// Casting to a reference throws std::bad_cast if the project holds another option class, so a
// wrong setup stops the test at once. Writes through the result change the project's own options.
TOraCompareOptions& TOraPair::Compare() {
  return dynamic_cast<TOraCompareOptions&>(*Options().GetCompareOptions());
}
TOraTableOptions& TOraPair::Table() {
  return dynamic_cast<TOraTableOptions&>(*Options().GetTableOptions());
}
TScriptOptions& TOraPair::Script() { return *Options().GetScriptOptions(); }

// Later calls return the same engine, so the alter list, script and alerts carry over between
// calls within a pair. The alerts must exist before the scripter is given them, hence CreateAlerts
// ahead of SetAlerts.
TOracle_MakeScriptEngine& TOraPair::Bound() {
  if (!Engine) {
    Engine = std::make_unique<TOracle_MakeScriptEngine>(nullptr);
    Engine->SetProject(Project.get());
    Engine->CreateAlerts();
    Engine->Scripter()->SetAlerts(Engine->Alerts());
  }
  return *Engine;
}

static std::string NameOf(const TBasicObject* Object) {
  return Object ? Object->DisplayName() : std::string("-");
}

// Keeps the order of the dependent list and skips entries that are not TDependItem. A step with
// both actions reads "drop X create Y NAME"; one with neither is just a space and the name.
std::vector<std::string> TOraPair::Steps() {
  std::vector<std::string> steps;
  for (TObject* object : *Bound().Scripter()->DependentList()) {
    auto* step = dynamic_cast<TDependItem*>(object);
    if (!step)
      continue;
    std::string text;
    if (step->DropAction != TDescription::tdNone)
      text = "drop " + EnumName(step->DropAction);
    if (step->CreateAction != TDescription::tdNone)
      text += (text.empty() ? "create " : " create ") + EnumName(step->CreateAction);
    // The name comes from the first pointer set among source object, target object, source table
    // and target table; if none is set, NameOf gives "-".
    const TBasicObject* object_of = step->SrcDepend ? step->SrcDepend : step->TgtDepend;
    if (!object_of)
      object_of = step->SrcTable ? step->SrcTable : step->TgtTable;
    steps.push_back(text + " " + NameOf(object_of));
  }
  return steps;
}

// Lists the drop sorter's items before the create sorter's. An item with both actions gives two
// entries, the drop named after the target object and the create after the source object.
std::vector<std::string> TOraPair::Protected() {
  std::vector<std::string> items;
  for (TDependSorter2* sorter :
       {Bound().Scripter()->DependSortDrop(), Bound().Scripter()->DependSortCreate()}) {
    if (!sorter)
      continue;
    for (int i = 0; i < sorter->ProtectedCount(); ++i) {
      const TDependItem& item = sorter->ProtectedItem(i);
      if (item.DropAction != TDescription::tdNone)
        items.push_back("drop " + EnumName(item.DropAction) + " " + NameOf(item.TgtDepend));
      if (item.CreateAction != TDescription::tdNone)
        items.push_back("create " + EnumName(item.CreateAction) + " " + NameOf(item.SrcDepend));
    }
  }
  return items;
}

std::vector<std::string> TOraPair::Alerts() {
  std::vector<std::string> texts;
  if (TAlertList* alerts = Bound().Alerts())
    for (int i = 0; i < alerts->Count(); ++i)
      texts.push_back(EnumName(alerts->Items(i)->AlertType) + " " + alerts->Items(i)->Header +
                      ": " + alerts->Items(i)->Msg);
  return texts;
}

// rfind with position 0 tests for a prefix only. The space appended to the level stops a level
// name from matching a longer one that starts the same; Part may lie in the header or the message.
bool TOraPair::HasAlert(TErrorState Level, const std::string& Part) {
  const std::string level = EnumName(Level) + " ";
  for (const std::string& text : Alerts())
    if (text.rfind(level, 0) == 0 && text.find(Part) != std::string::npos)
      return true;
  return false;
}

// The search resumes one character after each hit, so overlapping matches count: "aa" occurs twice
// in "aaa". Matches inside longer words count as well.
std::size_t Occurrences(const std::string& Text, const std::string& Part) {
  std::size_t count = 0;
  for (std::size_t at = Text.find(Part); at != std::string::npos; at = Text.find(Part, at + 1))
    ++count;
  return count;
}

TOracleTable& OraTable(TOracle11Schema& Schema, const std::string& Name, const std::string& Owner) {
  auto table = std::make_unique<TOracleTable>();
  table->SetName(Name);
  table->SetOwner(Owner);
  table->Degree = "1";
  table->Instances = "1";
  TOracleTable& added = *table;
  Schema.Tables().Add(std::move(table));
  return added;
}

// Position follows call order: the first column added gets 1, the next 2, so tests set the order
// by the order of their calls. ID repeats the position and is therefore unique only within its
// table.
TOracleColumn& OraColumn(TOracleTable& Table, const std::string& Name, const std::string& Type,
                         int32_t Size, bool Nullable) {
  auto column = std::make_unique<TOracleColumn>();
  column->ColName = Name;
  // "VARCHAR2(20)" gives "VARCHAR2"; for "DATE" find returns npos and substr keeps the whole
  // string.
  const std::string base = Type.substr(0, Type.find('('));
  column->SetDataType(Type);
  column->BaseType = base;
  column->Nullable = Nullable;
  column->ColPos = Table.Columns().Count() + 1;
  column->ID = column->ColPos;
  column->InTable = &Table;
  // With the default size of 0 the raw size stays as the type left it.
  if (Size > 0)
    column->SetRawSize(Size);
  TOracleColumn& added = *column;
  Table.Columns().Add(std::move(column));
  return added;
}

// Shared by constraints, indexes and foreign keys, which all take TOracleConstraintCol entries
// here; the key keeps the order of the names given.
template <class TKey>
static void AddColumns(TKey& Key, const std::vector<std::string>& Columns) {
  for (const std::string& name : Columns) {
    auto column = std::make_unique<TOracleConstraintCol>();
    column->ColName = name;
    Key.Columns().Add(std::move(column));
  }
}

// Check constraints go into their own list and all other types into Constraints(), so a test must
// look in the list that fits Type.
TOracleConstraint& OraKey(TOracleTable& Table, const std::string& Name, TConstraintType Type,
                          const std::vector<std::string>& Columns) {
  auto key = std::make_unique<TOracleConstraint>();
  key->ConstraintName = Name;
  key->ConstraintType = Type;
  key->InTable = &Table;
  key->Validated = true;
  AddColumns(*key, Columns);
  TOracleConstraint& added = *key;
  (Type == TConstraintType::ctCheck ? Table.CheckConstraints() : Table.Constraints())
      .Add(std::move(key));
  return added;
}

TOracleIndex& OraIndex(TOracleTable& Table, const std::string& Name, TIndexType Type,
                       const std::vector<std::string>& Columns) {
  auto index = std::make_unique<TOracle11Index>();
  index->SetIndexName(Name);
  index->IndexType = Type;
  index->InTableView = &Table;
  AddColumns(*index, Columns);
  TOracleIndex& added = *index;
  Table.Indexes().Add(std::move(index));
  return added;
}

// Fills only the referencing side. A test that needs the referenced table or key has to set it on
// the returned object.
TOracleForeignKey& OraFK(TOracleTable& Table, const std::string& Name,
                         const std::vector<std::string>& Columns) {
  auto fk = std::make_unique<TOracleForeignKey>();
  fk->KeyName = Name;
  fk->FKTable = &Table;
  AddColumns(*fk, Columns);
  TOracleForeignKey& added = *fk;
  Table.ForeignKeys().Add(std::move(fk));
  return added;
}

// Status is stored as given and not worked out from the two objects, so the caller must pass one
// that fits them.
std::unique_ptr<TCompareResult> OraResult(const TBasicObject* Source, const TBasicObject* Target,
                                          TObjectStatus Status) {
  auto result = std::make_unique<TCompareResult>();
  result->SetSource(Source);
  result->SetTarget(Target);
  result->SetStatus(Status);
  return result;
}

// The parent takes over the group, so the reference must not outlive Parent. Nested results are
// built by passing it on to OraSub.
TCompareResultGroup& OraGroup(TCompareResult& Parent, const std::string& Name) {
  return Parent.AddGroup(std::make_unique<TCompareResultGroup>(Name));
}

TCompareResult& OraSub(TCompareResultGroup& Group, const TBasicObject* Source,
                       const TBasicObject* Target, TObjectStatus Status) {
  return Group.AddResult(OraResult(Source, Target, Status));
}

} // namespace orv::test
