/*
 * Builds a throwaway SQL Server compare project and turns what the engine did with it into strings
 * that a test can compare. A test fills the two schemas through SqlTable and AddNamed, sets
 * options, describes differences with Result and AddSub, then calls Run or one of the reading
 * methods. The schemas and options belong to the project and the results to the fixture, so the
 * pointers handed out are borrowed and die with it. Options have to be set first, because the
 * engine is made on the first call that needs it.
 */
#pragma once
// A SQL Server engine bound to a small schema-compare project, ready for one operation at a
// time: the requests it adds, its protected items and its alerts as readable rows.

#include "script/compare_links.h"
#include "script/depender.h"
#include "script/sqlserver/sqlsvr_make_script_engine.h"
#include "script/sqlserver/sqlsvr_script_services.h"

#include "core/alert_list.h"
#include "core/preferences.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "project/options.h"
#include "project/schema_compare_project.h"
#include "project/schema_option_families.h"
#include "project/sqlsvr_options.h"
#include "support/changed_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orv::test {

/// The engine with the run binding and the full-text flags within a test's reach.
class TOpsEngine : public TSQLSvr_MakeScriptEngine {
public:
  using TSQLSvr_MakeScriptEngine::TSQLSvr_MakeScriptEngine;
  using TSQLSvr_MakeScriptEngine::BindManagerToRun;
  // Both flags are written on each call, so raising one clears the other unless it is passed as
  // true too.
  void SetFullTextColumnFlags(bool Create, bool Drop) {
    FHasFTIColCreate = Create;
    FHasFTIColDrop = Drop;
  }
};

// An absent object gives an empty string and a nameless one gives "?", so a row shows the
// difference between the two.
inline std::string NameOf(const TBasicObject* Object) {
  if (!Object)
    return {};
  std::string name = Object->DisplayName();
  return name.empty() ? "?" : name;
}

/// One request as "drop|create source@parent -> target@parent" (empty sides left out).
inline std::string RowText(const TDependItem& Item) {
  std::string text = EnumName(Item.DropAction) + "|" + EnumName(Item.CreateAction);
  // The parent is left out when it is the object itself, so a request on a table names it once. A
  // parent without an object still shows, as "@parent".
  const auto side = [](const TBasicObject* Object, const TBaseObject* Parent) {
    std::string result = NameOf(Object);
    if (Parent && Parent != Object)
      result += "@" + NameOf(Parent);
    return result;
  };
  if (Item.SrcDepend || Item.SrcTable)
    text += " " + side(Item.SrcDepend, Item.SrcTable);
  if (Item.TgtDepend || Item.TgtTable)
    text += " -> " + side(Item.TgtDepend, Item.TgtTable);
  if (Item.UseTarget)
    text += " (target)";
  return text;
}

template <class TSourceSchema = TSQL2019Schema, class TTargetSchema = TSQL2019Schema>
struct TEngineOpsFixture {
  // Declared first and so destroyed last: the project and the engine below both hold its address.
  // In the same way the engine goes before the project it was given.
  TPreferences Preferences;
  std::unique_ptr<TSchemaCompareProject> Project;
  TSourceSchema* Source = nullptr;
  TTargetSchema* Target = nullptr;
  std::unique_ptr<TOpsEngine> Engine;
  std::vector<std::unique_ptr<TCompareResult>> Results;

  TEngineOpsFixture() {
    InstallSqlServerScriptServices();
    Project = std::make_unique<TSchemaCompareProject>(nullptr, &Preferences);
    auto source = std::make_unique<TSourceSchema>();
    auto target = std::make_unique<TTargetSchema>();
    // The raw pointers are taken before the moves further down, which leave the local owners
    // empty. They keep the concrete schema type, so tests reach its lists without casts.
    Source = source.get();
    Target = target.get();
    Source->DatabaseName = "Shop";
    Target->DatabaseName = "Shop";
    Project->SetSourceSchema(std::move(source), false);
    Project->SetTargetSchema(std::move(target), false);
    auto options = std::make_unique<TOptions>();
    options->SetOptionsType(TOptionsType::otSSComp);
    Project->SetOptions(std::move(options));
  }

  TOptions& Options() { return *Project->Options(); }
  TBaseTableOptions& TableOptions() { return *Options().GetTableOptions(); }
  TSQLSvrScriptOptions& ScriptOptions() {
    return *dynamic_cast<TSQLSvrScriptOptions*>(Options().GetScriptOptions());
  }

  /// The engine, made on first use with the project as the options stand then.
  TOpsEngine& Run() {
    // Scripter, Rows, Protected and Alerts come through here as well, so whichever is called first
    // fixes the moment at which the engine is made.
    if (!Engine) {
      Engine = std::make_unique<TOpsEngine>(&Preferences);
      Engine->SetProject(Project.get());
      Engine->BindManagerToRun(false);
    }
    return *Engine;
  }
  TScriptManager& Scripter() { return *Run().Scripter(); }

  TCompareResult& Result(TBasicObject* ASource, TBasicObject* ATarget,
                         TObjectStatus Status = TObjectStatus::osModified,
                         const std::string& ModFields = {}) {
    // Either side may be null: no source with osAdded describes an object to drop, no target with
    // osDeleted one to create. The returned reference stays good while more results are added,
    // since the vector moves its owning pointers and not the results.
    auto result = std::make_unique<TCompareResult>();
    result->SetSource(ASource);
    result->SetTarget(ATarget);
    result->SetStatus(Status);
    result->SetSelected(true);
    MarkChangedList(*result, ModFields);
    Results.push_back(std::move(result));
    return *Results.back();
  }

  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (TObject* object : Run().DependentList())
      if (auto* item = dynamic_cast<TDependItem*>(object))
        rows.push_back(RowText(*item));
    return rows;
  }
  /// The protected items of one side, in registration order.
  std::vector<std::string> Protected(bool Drop) {
    std::vector<std::string> rows;
    // A sorter that does not exist gives an empty list, the same as one with nothing protected.
    TDependSorter2* sorter = Drop ? Scripter().DependSortDrop() : Scripter().DependSortCreate();
    for (int i = 0; sorter && i < sorter->ProtectedCount(); ++i)
      rows.push_back(RowText(sorter->ProtectedItem(i)));
    return rows;
  }
  std::vector<std::string> Alerts() {
    std::vector<std::string> rows;
    const TAlertList* alerts = Run().Alerts();
    for (int i = 0; alerts && i < alerts->Count(); ++i)
      rows.push_back(EnumName(alerts->Items(i)->AlertType) + " " + alerts->Items(i)->Header +
                     ": " + alerts->Items(i)->Msg);
    return rows;
  }
};

/// Adds a sub-result to a result's group of that name (made on first use).
inline TCompareResult& AddSub(TCompareResult& Parent, const std::string& Group,
                              TBasicObject* Source, TBasicObject* Target, TObjectStatus Status) {
  // The name must match exactly, trailing blanks included, and the search runs to the end, so the
  // last of several groups with one name receives the sub-result.
  TCompareResultGroup* group = nullptr;
  for (TObject* object : Parent.Properties())
    if (auto* g = dynamic_cast<TCompareResultGroup*>(object); g && g->ObjectType() == Group)
      group = g;
  if (!group)
    group = &Parent.AddGroup(std::make_unique<TCompareResultGroup>(Group));
  auto sub = std::make_unique<TCompareResult>();
  sub->SetSource(Source);
  sub->SetTarget(Target);
  sub->SetStatus(Status);
  return group->AddResult(std::move(sub));
}

using TStrings = std::vector<std::string>;

} // namespace orv::test

#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_table.h"

namespace orv::test {

/// A SQL Server table of the schema with int columns of these names.
inline TSQL2017Table* SqlTable(TSchema& Schema, const std::string& Owner, const std::string& Name,
                               std::initializer_list<const char*> Columns, int32_t ID = 0) {
  auto table = std::make_unique<TSQL2017Table>();
  table->SetOwner(Owner);
  table->SetName(Name);
  table->SetID(ID);
  TSQL2017Table* raw = table.get();
  // Positions count from 1 while SqlCol counts from 0: SqlCol(table, 1) is the column with ColPos
  // 2.
  int pos = 0;
  for (const char* name : Columns) {
    auto column = std::make_unique<TSQL2017Column>();
    column->ColName = name;
    column->ColPos = ++pos;
    // The type is kept in two fields. A test that wants another type has to replace both, or the
    // column still says int in one of them.
    column->SetDataType("int");
    column->BaseType = "int";
    column->InTable = raw;
    raw->Columns().Add(std::move(column));
  }
  Schema.Tables().Add(std::move(table));
  return raw;
}

inline TSQL2017Column* SqlCol(TBaseTable& Table, int Index) {
  return Table.Columns().As<TSQL2017Column>(Index);
}

template <class T> T* AddNamed(TBaseList& List, const std::string& Owner, const std::string& Name,
                               int32_t ID = 0) {
  // The list takes ownership and the caller gets a borrowed pointer for setting the remaining
  // fields. T cannot be deduced from the arguments, so it is named at the call.
  auto object = std::make_unique<T>();
  object->SetName(Name);
  object->SetOwner(Owner);
  object->SetID(ID);
  T* raw = object.get();
  List.Add(std::move(object));
  return raw;
}

} // namespace orv::test
