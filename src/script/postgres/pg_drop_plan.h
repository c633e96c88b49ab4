#pragma once
// The plan that drops every object of a PostgreSQL schema model: the script that empties a
// target database, dependents first and without CASCADE.

#include "script/postgres/pg_script_plan.h"

#include <memory>

namespace orv {

class TPostgreSQLSchemaModel;

namespace PostgreSQL::ScriptPlan {

/// Event triggers, rules, views (readers before what they read), policies, triggers, routines
/// (procedures, aggregates, functions), foreign keys, tables (partitions first), free-standing
/// sequences, types and schemas. Throws as the create plan does for views it cannot order,
/// and for any object of the model that a statement builder refuses; no plan is returned then.
std::unique_ptr<TPostgreSQLScriptPlan> BuildSchemaDropPlan(const TPostgreSQLSchemaModel* ASchema);

} // namespace PostgreSQL::ScriptPlan

} // namespace orv
