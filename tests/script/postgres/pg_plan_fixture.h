/*
 * Builds small PostgreSQL schema models in memory and flattens script plans into strings that a
 * test can compare. The builder's methods fill an object, move it into a list of the model they
 * share and return a reference to it there, so a test can go on changing the object. Dependencies
 * are separate rows that name both ends as text, such as "s.reader" and "s.t".
 */
#pragma once
// Building blocks of in-memory PostgreSQL models for the create and drop plan tests, and the
// plan as "phase ordinal:object name" lines.

#include "script/postgres/pg_script_plan.h"

#include "model/postgres/pg_model_grant.h"
#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_objects.h"
#include "model/postgres/pg_model_routines.h"
#include "model/postgres/pg_model_sequence.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_model_triggers.h"
#include "model/postgres/pg_model_type.h"
#include "model/postgres/pg_model_view.h"
#include "model/postgres/pg_schema_model.h"

#include "pg_script_test_support.h"

#include <string>
#include <vector>

namespace orv::test {

// Phases are written as enum ordinals, so inserting a phase shifts the numbers in the expected
// texts. Table s.t in phase 20 becomes "20:s.t".
inline std::vector<std::string> PlanLines(const TPostgreSQLScriptPlan& Plan) {
  std::vector<std::string> lines;
  for (int32_t statement_idx = 0; statement_idx < Plan.Count(); ++statement_idx) {
    const TPostgreSQLScriptStatement& statement = Plan.GetStatement(statement_idx);
    lines.push_back(std::to_string(static_cast<int>(statement.Phase())) + ":" +
                    statement.ObjectName());
  }
  return lines;
}

inline std::vector<std::string> PlanTexts(const TPostgreSQLScriptPlan& Plan) {
  std::vector<std::string> texts;
  for (int32_t statement_idx = 0; statement_idx < Plan.Count(); ++statement_idx)
    texts.push_back(Plan.GetStatement(statement_idx).SQL());
  return texts;
}

class TModelBuilder {
public:
  TPostgreSQLSchemaModel Model;
  // Counts down: the first object gets 100, the next 99, so order by ID is the reverse of creation
  // order. Sequences take none.
  int32_t NextID = 100;

  // The id column goes in first, so Columns().Get(0) is id and the columns a test adds start at
  // index 1.
  TPostgreSQLModelTable& Table(const std::string& Schema, const std::string& Name) {
    auto table = MakeTable(Schema, Name);
    table->SetID(NextID--);
    table->Columns().AddItem(MakeColumn("id", "integer", false));
    return Add<TPostgreSQLModelTable>(Model.Tables(), std::move(table));
  }

  TPostgreSQLModelTable& Partition(const std::string& Schema, const std::string& Name,
                                   const std::string& ParentName) {
    TPostgreSQLModelTable& table = Table(Schema, Name);
    table.IsPartition = true;
    table.PartitionParentSchema = Schema;
    table.PartitionParentName = ParentName;
    table.PartitionBound = "DEFAULT";
    return table;
  }

  TPostgreSQLModelView& View(const std::string& Schema, const std::string& Name) {
    auto view = std::make_unique<TPostgreSQLModelView>();
    view->SetOwner(Schema);
    view->SetName(Name);
    view->SetID(NextID--);
    view->RelationKind = "view";
    view->SetDefinition("SELECT 1");
    return Add<TPostgreSQLModelView>(Model.Views(), std::move(view));
  }

  TPostgreSQLModelFunction& Function(const std::string& Name, bool Aggregate = false) {
    auto function = std::make_unique<TPostgreSQLModelFunction>();
    function->SetOwner("s");
    function->SetName(Name);
    function->SetID(NextID--);
    function->SetDefinition("CREATE FUNCTION " + Name);
    if (Aggregate)
      function->FunctionType = TFunctionType::ftAggregate;
    return Add<TPostgreSQLModelFunction>(Model.Functions(), std::move(function));
  }

  // The owned names point at s.t.id whatever Kind says; OwnershipKind is what tells an owned
  // sequence from a standalone one.
  TPostgreSQLModelSequence& Sequence(const std::string& Name, const std::string& Kind) {
    auto sequence = std::make_unique<TPostgreSQLModelSequence>();
    sequence->SetOwner("s");
    sequence->SetName(Name);
    sequence->SysType = "bigint";
    sequence->Increment = 1;
    sequence->CacheSize = 1;
    sequence->OwnershipKind = Kind;
    sequence->OwnedTableOwner = "s";
    sequence->OwnedTableName = "t";
    sequence->OwnedColumnName = "id";
    return Add<TPostgreSQLModelSequence>(Model.Sequences(), std::move(sequence));
  }

  void Depends(const std::string& Referencing, const std::string& Referenced,
               TDepType Type = TDepType::dtStd, bool Ignore = false) {
    auto dependency = std::make_unique<TDependency>();
    dependency->ReferencingName = Referencing;
    dependency->ReferencedName = Referenced;
    dependency->DependType = Type;
    dependency->Ignore = Ignore;
    Model.ComplexDependencyList().AddItem(std::move(dependency));
    // One row marks the dependencies as loaded. A model without a Depends call keeps the default,
    // which a refusal case relies on.
    Model.ViewDependenciesLoaded = true;
  }

  template <class T> static T& Add(TBaseList& List, std::unique_ptr<T> Object) {
    // The reference is taken before the move, because Object is null afterwards; the list then
    // owns the object.
    T& added = *Object;
    List.AddItem(std::move(Object));
    return added;
  }
};

} // namespace orv::test
