#pragma once
// The plan that creates the objects of a PostgreSQL schema model from nothing, in an order the
// server accepts: schemas, types, sequences and tables; then routines, views in dependency
// order, rules, indexes, foreign keys, triggers and policies; owners and grants; event
// triggers last.

#include "script/postgres/pg_script_plan.h"

#include <memory>

namespace orv {

class TBaseList;
class TPostgreSQLSchemaModel;
class TStringList;

namespace PostgreSQL::ScriptPlan {

/// The create plan of ASchema. ADependencies nil means the model's own view dependencies;
/// ASelection nil means every object, else only those whose display name it holds (their
/// constraints, indexes, keys, triggers and policies follow them); ASchemaNames nil means no
/// CREATE SCHEMA; AWithGrants false leaves the objects' grants out (permissions not compared).
/// Throws EPostgreSQLScriptPlan for a model it cannot order (view or partition
/// cycle, several views and no dependency data, an object of a foreign class) and
/// EPostgreSQLDDL for an object no statement can express; no plan is returned then.
std::unique_ptr<TPostgreSQLScriptPlan> BuildSchemaCreatePlan(const TPostgreSQLSchemaModel* ASchema,
                                                             const TBaseList* ADependencies,
                                                             const TStringList* ASelection,
                                                             const TStringList* ASchemaNames,
                                                             bool AWithGrants = true);

} // namespace PostgreSQL::ScriptPlan

} // namespace orv
