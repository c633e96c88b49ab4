/*
 * Builds comparison input by hand, without a database or a comparison run. Each helper moves its
 * new object into the list, group or project that owns it and returns a raw pointer, good for as
 * long as that owner keeps the object. A test usually starts from TProjectFixture, fills its two
 * schemas with AddTable and AddTo, and then links objects of both sides through AddGroup and
 * AddResult.
 */
#pragma once
// Small in-memory schemas, comparison results and projects for the script framework's tests.

#include "script/compare_links.h"

#include "core/preferences.h"
#include "model/base_schema.h"
#include "model/column.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/role.h"
#include "model/table.h"
#include "model/trigger.h"
#include "model/view.h"
#include "project/options.h"
#include "project/schema_compare_project.h"
#include "project/schema_option_families.h"
#include "support/changed_list.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace orv::test {

struct TColSpec {
  // Everything but the name has a default, so {{"a"}, {"b"}} is enough for two nullable int
  // columns of size 4.
  TColSpec(const char* AName, std::string AType = "int", int32_t ASize = 4, bool ANullable = true,
           std::string ADefault = {}, bool AComputed = false)
      : Name(AName), Type(std::move(AType)), Size(ASize), Nullable(ANullable),
        Default(std::move(ADefault)), Computed(AComputed) {}
  std::string Name;
  std::string Type;
  int32_t Size;
  bool Nullable;
  std::string Default;
  bool Computed;
};

// TCol lets a test fill the table with a class derived from TColumn.
template <class TCol = TColumn>
TBaseTable* AddTable(TSchema& Schema, const std::string& Owner, const std::string& Name,
                     std::initializer_list<TColSpec> Columns, int32_t ID = 0) {
  auto table = std::make_unique<TBaseTable>();
  table->SetName(Name);
  table->SetOwner(Owner);
  table->SetID(ID);
  // Taken before the table is moved into the schema; the object itself stays where it is, so the
  // columns can point to it.
  TBaseTable* raw = table.get();
  int pos = 0;
  for (const TColSpec& spec : Columns) {
    auto column = std::make_unique<TCol>();
    column->ColName = spec.Name;
    // Positions count from 0 in the order given, matching the index that Col takes.
    column->ColPos = pos++;
    column->SetDataType(spec.Type);
    column->BaseType = spec.Type;
    column->SetRawSize(spec.Size);
    column->Nullable = spec.Nullable;
    column->DefaultValue = spec.Default;
    column->Computed = spec.Computed;
    column->InTable = raw;
    raw->Columns().Add(std::move(column));
  }
  Schema.Tables().Add(std::move(table));
  return raw;
}

inline TColumn* Col(TBaseTable& Table, int Index) { return Table.Columns().As<TColumn>(Index); }

// Sets only name, owner and ID; whatever else a kind of object needs, such as a role's object
// type, is left to the caller.
template <class T> T* AddTo(TBaseList& List, const std::string& Owner, const std::string& Name,
                            int32_t ID = 0) {
  auto object = std::make_unique<T>();
  object->SetName(Name);
  object->SetOwner(Owner);
  object->SetID(ID);
  T* raw = object.get();
  List.Add(std::move(object));
  return raw;
}

inline TCompareResultGroup* AddGroup(TBaseList& Groups, const std::string& ObjectType,
                                     bool ColNames = false) {
  auto group = std::make_unique<TCompareResultGroup>();
  group->SetObjectType(ObjectType);
  group->ColNamesList = ColNames;
  TCompareResultGroup* raw = group.get();
  Groups.Add(std::move(group));
  return raw;
}

// Either side may be null for an object that exists on one side only. The status is taken as given
// and not worked out from the two sides, so the caller has to keep them in agreement.
inline TCompareResult* AddResult(TCompareResultGroup& Group, TBasicObject* Source,
                                 TBasicObject* Target, TObjectStatus Status,
                                 bool Selected = true, const std::string& ModFields = {}) {
  auto result = std::make_unique<TCompareResult>();
  result->SetSource(Source);
  result->SetTarget(Target);
  result->SetStatus(Status);
  result->SetSelected(Selected);
  MarkChangedList(*result, ModFields);
  return &Group.AddResult(std::move(result));
}

/// A schema-compare project over two base schemas, with SQL Server options and results.
struct TProjectFixture {
  // Declared before the project, which holds its address and so has to be destroyed first.
  TPreferences Preferences;
  std::unique_ptr<TSchemaCompareProject> Project;
  TBaseSchema* Source = nullptr;
  TBaseSchema* Target = nullptr;
  TCompareResults* Results = nullptr;

  TProjectFixture() {
    Project = std::make_unique<TSchemaCompareProject>(nullptr, &Preferences);
    auto source = std::make_unique<TBaseSchema>();
    auto target = std::make_unique<TBaseSchema>();
    // The raw pointers are kept before ownership passes to the project in the lines below.
    Source = source.get();
    Target = target.get();
    Project->SetSourceSchema(std::move(source), false);
    Project->SetTargetSchema(std::move(target), false);
    auto options = std::make_unique<TOptions>();
    // Set before the options are handed over, and the accessors below dereference the option
    // families without a check.
    options->SetOptionsType(TOptionsType::otSSComp);
    Project->SetOptions(std::move(options));
    auto results = std::make_unique<TCompareResults>();
    Results = results.get();
    Project->SetCompareResults(std::move(results));
  }
  TOptions& Options() { return *Project->Options(); }
  TScriptOptions& Script() { return *Options().GetScriptOptions(); }
  TBaseTableOptions& Table() { return *Options().GetTableOptions(); }
  TBaseCompareOptions& Compare() { return *Options().GetCompareOptions(); }
  TCompareResultGroup* Group(const std::string& ObjectType) {
    return AddGroup(Results->ResultGroups(), ObjectType);
  }
};

} // namespace orv::test
