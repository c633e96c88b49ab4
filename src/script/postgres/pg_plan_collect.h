#pragma once
// The objects a PostgreSQL create or drop plan takes from a model, each kind checked for its
// class and put in plan order, and the dependency order of views.

#include <vector>

namespace orv {

class TBaseList;
class TPostgreSQLModelEventTrigger;
class TPostgreSQLModelFunction;
class TPostgreSQLModelProcedure;
class TPostgreSQLModelRule;
class TPostgreSQLModelSchema;
class TPostgreSQLModelSequence;
class TPostgreSQLModelTable;
class TPostgreSQLModelType;
class TPostgreSQLModelView;
class TPostgreSQLSchemaModel;
class TStringList;

namespace PostgreSQL::ScriptPlan {

/// Collects types, sequences, tables, views, rules, event triggers, functions and procedures
/// (and schemas when asked), throwing EPostgreSQLScriptPlan for an item of a foreign class
/// whether or not it is selected. ASelection nil takes every object.
struct TPlanObjects {
  TPlanObjects(const TPostgreSQLSchemaModel& ASchema, const TStringList* ASelection,
               bool ACollectSchemas = false);

  std::vector<TPostgreSQLModelSchema*> Schemas;
  std::vector<TPostgreSQLModelType*> Types;
  std::vector<TPostgreSQLModelSequence*> Sequences;
  std::vector<TPostgreSQLModelTable*> Tables;
  std::vector<TPostgreSQLModelView*> Views;
  std::vector<TPostgreSQLModelRule*> Rules;
  std::vector<TPostgreSQLModelEventTrigger*> EventTriggers;
  std::vector<TPostgreSQLModelFunction*> Functions;
  std::vector<TPostgreSQLModelProcedure*> Procedures;
};

/// The views in an order where each follows the views it reads, ties in the given order.
/// ADependencies may be nil only for at most one view. Throws EPostgreSQLScriptPlan for a
/// duplicate view name, a list entry that is no dependency, or a cycle.
std::vector<TPostgreSQLModelView*> ViewsInDependencyOrder(
    const std::vector<TPostgreSQLModelView*>& AViews, const TBaseList* ADependencies);

} // namespace PostgreSQL::ScriptPlan

} // namespace orv
