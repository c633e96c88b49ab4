/*
 * Turns a schema model into the ordered statements that drop its objects, with dependents ahead of
 * what they depend on. BuildSchemaDropPlan sorts the objects into one TPlanObjects and hands it,
 * with one growing plan, to the Add helpers, which append in call order. View order is not worked
 * out here: the create plan is built and read backwards. No step asks for CASCADE, so moving a
 * call can make the server refuse the script. The plan is returned after the last step, so an
 * exception yields none.
 */
#include "script/postgres/pg_drop_plan.h"

#include "script/postgres/pg_create_plan.h"
#include "script/postgres/pg_ddl_builders.h"
#include "script/postgres/pg_plan_collect.h"

#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_objects.h"
#include "model/postgres/pg_model_routines.h"
#include "model/postgres/pg_model_sequence.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_model_triggers.h"
#include "model/postgres/pg_model_type.h"
#include "model/postgres/pg_model_view.h"
#include "model/postgres/pg_schema_model.h"

namespace orv::PostgreSQL::ScriptPlan {

using P = TPostgreSQLScriptPhase;
namespace DDL = PostgreSQL::DDL;

// Without CASCADE the server rejects the drop of an object still in use, so a wrong order fails
// there instead of taking dependents along.
static constexpr TPostgreSQLCascade kNoCascade = TPostgreSQLCascade::pgcNoCascade;

/// The views in the reverse of their create order, found through the model's own create plan
/// (which also checks that every other object can be scripted).
static void AddViewDrops(const TPostgreSQLSchemaModel& Schema, const TPlanObjects& Objects,
                         TPostgreSQLScriptPlan& Plan) {
  if (Objects.Views.empty())
    return;
  // This plan is built for its view order alone and then discarded. It throws for what it cannot
  // script, a check that a model without views skips through the return above.
  const std::unique_ptr<TPostgreSQLScriptPlan> create =
      BuildSchemaCreatePlan(&Schema, nullptr, nullptr, nullptr);
  // If view a is created before view b that reads it, the backward walk meets b first and drops it
  // while a still exists.
  for (int32_t statement_idx = create->Count() - 1; statement_idx >= 0; --statement_idx) {
    const TPostgreSQLScriptStatement& statement = create->GetStatement(statement_idx);
    if (statement.Phase() != P::pgspViews)
      continue;
    const TPostgreSQLModelView* view = nullptr;
    for (const TPostgreSQLModelView* candidate : Objects.Views)
      if (candidate->DisplayName() == statement.RootObjectName()) {
        view = candidate;
        break;
      }
    // A view left out silently would still block the drop of its tables, so an unresolved name
    // ends the whole plan.
    if (!view)
      throw EPostgreSQLScriptPlan("PostgreSQL drop plan cannot resolve view " +
                                  statement.RootObjectName());
    const std::string name = view->DisplayName();
    Plan.Add(P::pgspDropViews, name, name, DDL::DropViewSQL(view, kNoCascade));
  }
}

static void AddTablePartDrops(const TPlanObjects& Objects, TPostgreSQLScriptPlan& Plan) {
  // The table is the root name of each statement; the part itself is listed as table.policy or
  // table.trigger.
  for (const TPostgreSQLModelTable* table : Objects.Tables) {
    const std::string name = table->DisplayName();
    for (TObject* item : table->Policies())
      if (auto* policy = dynamic_cast<TPostgreSQLModelPolicy*>(item))
        Plan.Add(P::pgspDropPolicies, name, name + "." + policy->GetName(),
                 DDL::DropPolicySQL(policy));
    for (TObject* item : table->Triggers())
      if (auto* trigger = dynamic_cast<TPostgreSQLModelTrigger*>(item))
        Plan.Add(P::pgspDropTriggers, name, name + "." + trigger->GetName(),
                 DDL::DropTriggerSQL(trigger));
  }
}

static void AddRoutineDrops(const TPlanObjects& Objects, TPostgreSQLScriptPlan& Plan) {
  // Routines follow views, policies and triggers, which may call them and would block their drop.
  for (const TPostgreSQLModelProcedure* procedure : Objects.Procedures) {
    const std::string name = procedure->DisplayName();
    Plan.Add(P::pgspDropRoutines, name, name, DDL::DropProcedureSQL(procedure, kNoCascade));
  }
  // Aggregates first: they may be built on the plain functions.
  for (const bool aggregates : {true, false})
    for (const TPostgreSQLModelFunction* function : Objects.Functions) {
      if ((function->FunctionType == TFunctionType::ftAggregate) != aggregates)
        continue;
      const std::string name = function->DisplayName();
      Plan.Add(P::pgspDropRoutines, name, name, DDL::DropFunctionSQL(function, kNoCascade));
    }
}

static void AddTableDrops(const TPlanObjects& Objects, TPostgreSQLScriptPlan& Plan) {
  // The foreign keys go in a loop of their own before the first table, so two tables that
  // reference each other no longer block one another.
  for (const TPostgreSQLModelTable* table : Objects.Tables) {
    const std::string name = table->DisplayName();
    for (TObject* item : table->ForeignKeys())
      if (auto* key = dynamic_cast<TPostgreSQLModelForeignKey*>(item))
        Plan.Add(P::pgspDropForeignKeys, name, name + "." + key->KeyName,
                 DDL::DropForeignKeySQL(table, key->KeyName, kNoCascade));
  }
  // Walking backwards puts partitions ahead of their parents, which relies on the list holding
  // parents first.
  for (auto table = Objects.Tables.rbegin(); table != Objects.Tables.rend(); ++table) {
    const std::string name = (*table)->DisplayName();
    Plan.Add(P::pgspDropTables, name, name, DDL::DropTableSQL(*table, kNoCascade));
  }
}

std::unique_ptr<TPostgreSQLScriptPlan> BuildSchemaDropPlan(const TPostgreSQLSchemaModel* ASchema) {
  if (!ASchema)
    throw EPostgreSQLScriptPlan("PostgreSQL schema model cannot be nil");
  const TPlanObjects objects(*ASchema, nullptr, /*ACollectSchemas=*/true);
  auto plan = std::make_unique<TPostgreSQLScriptPlan>();
  for (const TPostgreSQLModelEventTrigger* trigger : objects.EventTriggers) {
    const std::string name = trigger->DisplayName();
    plan->Add(P::pgspDropEventTriggers, name, name, DDL::DropEventTriggerSQL(trigger));
  }
  for (const TPostgreSQLModelRule* rule : objects.Rules) {
    const std::string name = rule->DisplayName();
    plan->Add(P::pgspDropRules, name, name, DDL::DropRuleSQL(rule));
  }
  AddViewDrops(*ASchema, objects, *plan);
  AddTablePartDrops(objects, *plan);
  AddRoutineDrops(objects, *plan);
  AddTableDrops(objects, *plan);
  // Sequences owned by a column or an identity go with their tables.
  for (const TPostgreSQLModelSequence* sequence : objects.Sequences)
    if (sequence->OwnershipKind == "none") {
      const std::string name = sequence->DisplayName();
      plan->Add(P::pgspDropSequences, name, name, DDL::DropSequenceSQL(sequence, kNoCascade));
    }
  // Types wait until tables and routines are gone, whose columns and arguments may use them.
  for (const TPostgreSQLModelType* type : objects.Types) {
    const std::string name = type->DisplayName();
    plan->Add(P::pgspDropTypes, name, name, DDL::DropTypeSQL(type, kNoCascade));
  }
  // Without CASCADE a schema must be empty to be dropped, so schemas come last.
  for (const TPostgreSQLModelSchema* schema : objects.Schemas) {
    const std::string name = schema->GetName();
    plan->Add(P::pgspDropSchemas, name, name, DDL::DropSchemaSQL(name, kNoCascade));
  }
  return plan;
}

} // namespace orv::PostgreSQL::ScriptPlan
