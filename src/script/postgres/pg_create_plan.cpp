/*
 * Turns a schema model into CREATE and follow-up statements, each filed under a phase of the
 * script. BuildSchemaCreatePlan checks the model and hands it to a builder used once, whose Build
 * runs one step per kind of object. The steps read the same selected objects, get their text from
 * the DDL builders and append to one plan, which moves to the caller at the end. The phase given
 * with a statement says where it belongs, not the step that adds it: table triggers are added
 * before routines but carry a phase of their own. A refusal leaves as an exception, so no
 * half-filled plan gets out.
 */
#include "script/postgres/pg_create_plan.h"

#include "script/postgres/pg_ddl_builders.h"
#include "script/postgres/pg_plan_collect.h"
#include "script/postgres/pg_plan_order.h"
#include "script/postgres/pg_view_restore.h"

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

#include "core/string_list.h"

#include <map>
#include <set>

namespace orv::PostgreSQL::ScriptPlan {

/// The builder's text; its refusal names the object when the builder's message does not.
template <class F> static std::string Named(const std::string& AName, F ABuild) {
  // Only EPostgreSQLDDL is caught; other exceptions pass through untouched.
  try {
    return ABuild();
  } catch (const EPostgreSQLDDL& error) {
    const std::string message = error.what();
    // An empty name adds nothing, and a message that already holds the name goes on unchanged, so
    // nested use does not repeat it.
    if (AName.empty() || message.find(AName) != std::string::npos)
      throw;
    // The type stays EPostgreSQLDDL, so handlers still match. With the name "s.t", "type is empty"
    // becomes "type is empty (in s.t)".
    throw EPostgreSQLDDL(message + " (in " + AName + ")");
  }
}

using P = TPostgreSQLScriptPhase;
namespace DDL = PostgreSQL::DDL;

namespace {

// An owner of blanks alone counts as no owner, so no owner statement is written for it.
bool HasText(const std::string& Value) { return !DDL::TrimSQLText(Value).empty(); }

// Borrows the model and the dependency list, so both must outlive it. It serves one Build call,
// because that call gives the plan away.
class TCreatePlanBuilder {
public:
  TCreatePlanBuilder(const TPostgreSQLSchemaModel& ASchema, const TBaseList* ADependencies,
                     const TStringList* ASelection, const TStringList* ASchemaNames, bool AWithGrants)
      : FSchema(ASchema), FObjects(ASchema, ASelection), FDependencies(ADependencies), FWithGrants(AWithGrants) {
    if (ASchemaNames)
      for (int name_idx = 0; name_idx < ASchemaNames->Count(); ++name_idx)
        FSchemaNames.insert(ASchemaNames->Strings(name_idx));
    // The model's own list is used only when it was loaded. Otherwise the pointer stays null,
    // which Build can tell apart from a loaded list with no entries.
    if (!FDependencies && FSchema.ViewDependenciesLoaded)
      FDependencies = &FSchema.ComplexDependencyList();
  }

  std::unique_ptr<TPostgreSQLScriptPlan> Build() {
    // A single view needs no ordering, so missing dependency data is refused only from two views
    // on, before anything is added.
    if (FObjects.Views.size() > 1 && !FDependencies)
      throw EPostgreSQLScriptPlan(
          "PostgreSQL view dependency data is required when composing multiple views");
    AddSchemas();
    AddTypes();
    AddSequences();
    AddTables();
    AddTableTriggersAndPolicies();
    AddSequenceOwnership();
    AddRoutines();
    AddViews();
    AddRules();
    AddIndexes();
    AddForeignKeys();
    AddOwners();
    AddEventTriggers();
    // FPlan is null after this move.
    return std::move(FPlan);
  }

private:
  // For a statement about a whole object, root and item name are the same. Parts such as triggers
  // or constraints pass their table or view as root and "root.part" as item name.
  void Add(P Phase, const std::string& Name, const std::string& SQL) {
    FPlan->Add(Phase, Name, Name, SQL);
  }

  /// The object's grants, each behind what came before it in the ownership phase.
  void AddGrants(const std::string& Root, const TBaseList& Permissions) {
    if (!FWithGrants)
      return;
    for (TObject* item : Permissions)
      if (auto* grant = dynamic_cast<TPostgreSQLModelGrant*>(item))
        FPlan->Add(P::pgspOwnership, Root, Root + "." + grant->DisplayName(), DDL::GrantSQL(grant));
  }

  void AddSchemas() {
    // The set holds each name once, so a name listed twice in the selection still gives one CREATE
    // SCHEMA.
    for (const std::string& name : FSchemaNames)
      FPlan->Add(P::pgspSchemas, name, name, DDL::CreateSchemaSQL(name));
  }

  void AddTypes() {
    for (const TPostgreSQLModelType* type : FObjects.Types)
      Add(P::pgspTypes, type->DisplayName(), Named(type->DisplayName(), [&] { return DDL::CreateTypeSQL(type); }));
  }

  void AddSequences() {
    // The server makes an identity column's sequence together with the column, so a CREATE
    // SEQUENCE of its own would clash with it.
    for (const TPostgreSQLModelSequence* sequence : FObjects.Sequences)
      if (sequence->OwnershipKind != "identity")
        Add(P::pgspSequences, sequence->DisplayName(), Named(sequence->DisplayName(), [&] { return DDL::CreateSequenceSQL(sequence); }));
  }

  void AddTables() {
    for (const TPostgreSQLModelTable* table : FObjects.Tables) {
      const std::string name = table->DisplayName();
      Add(P::pgspTables, name, Named(name, [&] { return DDL::CreateTableSQL(table); }));
      // A partition is made as PARTITION OF its parent, without inline constraints.
      if (table->IsPartition)
        for (const TBaseList* list : {&table->Constraints(), &table->CheckConstraints()})
          for (TObject* item : *list) {
            // An object of another class stops the plan here, whereas the trigger, policy and
            // grant loops skip such items.
            auto* constraint = dynamic_cast<TPostgreSQLModelConstraint*>(item);
            if (!constraint)
              throw EPostgreSQLDDL("PostgreSQL table contains an unexpected constraint class");
            FPlan->Add(P::pgspTableAlterations, name, name + "." + constraint->ConstraintName,
                       Named(name, [&] {
                         return DDL::AddConstraintSQL(table, constraint, TPostgreSQLValidation::pgvValidate);
                       }));
          }
      // The two flags are separate settings on the server, so each gets its own statement and
      // either may be set without the other.
      if (table->RowSecurity)
        FPlan->Add(P::pgspTableAlterations, name, name + ".row-security",
                   DDL::EnableRowSecuritySQL(table));
      if (table->ForceRowSecurity)
        FPlan->Add(P::pgspTableAlterations, name, name + ".force-row-security",
                   DDL::ForceRowSecuritySQL(table));
    }
  }

  void AddTriggers(const std::string& Root, const TBaseList& Triggers) {
    for (TObject* item : Triggers)
      if (auto* trigger = dynamic_cast<TPostgreSQLModelTrigger*>(item))
        FPlan->Add(P::pgspTriggers, Root, Root + "." + trigger->GetName(),
                   Named(Root, [&] { return DDL::CreateTriggerSQL(trigger); }));
  }

  void AddTableTriggersAndPolicies() {
    for (const TPostgreSQLModelTable* table : FObjects.Tables) {
      const std::string name = table->DisplayName();
      AddTriggers(name, table->Triggers());
      for (TObject* item : table->Policies())
        if (auto* policy = dynamic_cast<TPostgreSQLModelPolicy*>(item))
          FPlan->Add(P::pgspPolicies, name, name + "." + policy->GetName(),
                     Named(name, [&] { return DDL::CreatePolicySQL(policy); }));
    }
  }

  void AddSequenceOwnership() {
    // OWNED BY names a table column, so it has to wait for the tables, while the sequence itself
    // must exist earlier for column defaults that call nextval on it.
    for (const TPostgreSQLModelSequence* sequence : FObjects.Sequences)
      if (sequence->OwnershipKind == "owned")
        Add(P::pgspSequenceOwnership, sequence->DisplayName(),
            DDL::AlterSequenceOwnedBySQL(sequence));
  }

  void AddRoutines() {
    for (const TPostgreSQLModelFunction* function : FObjects.Functions)
      Add(P::pgspRoutines, function->DisplayName(), Named(function->DisplayName(), [&] { return DDL::CreateFunctionSQL(function); }));
    for (const TPostgreSQLModelProcedure* procedure : FObjects.Procedures)
      Add(P::pgspRoutines, procedure->DisplayName(), Named(procedure->DisplayName(), [&] { return DDL::CreateProcedureSQL(procedure); }));
  }

  void AddViews() {
    // A view can be created only after the views it reads. With at most one view the dependency
    // pointer may be null here.
    for (const TPostgreSQLModelView* view : ViewsInDependencyOrder(FObjects.Views, FDependencies))
      Add(P::pgspViews, view->DisplayName(), Named(view->DisplayName(), [&] { return DDL::CreateViewSQL(view); }));
    // INSTEAD OF triggers make views writable; they would be lost if only tables' triggers came.
    for (const TPostgreSQLModelView* view : FObjects.Views)
      AddTriggers(view->DisplayName(), view->Triggers());
  }

  void AddRules() {
    for (const TPostgreSQLModelRule* rule : FObjects.Rules)
      Add(P::pgspRules, rule->DisplayName(), Named(rule->DisplayName(), [&] { return DDL::CreateRuleSQL(rule); }));
  }

  void AddIndexes() {
    std::vector<TPostgreSQLModelIndex*> indexes;
    // An index behind a constraint is built by the server when the constraint is added, so
    // creating it again would collide. Indexes flagged Partition are left out too.
    auto gather = [&indexes](const TBaseList& List) {
      for (TObject* item : List)
        if (auto* index = dynamic_cast<TPostgreSQLModelIndex*>(item);
            index && !index->ConstraintBacked && !index->Partition)
          indexes.push_back(index);
    };
    for (const TPostgreSQLModelTable* table : FObjects.Tables)
      gather(table->Indexes());
    // Materialized views can carry indexes, so table and view indexes share one list and are
    // sorted together.
    for (const TPostgreSQLModelView* view : FObjects.Views)
      gather(view->Indexes());
    SortIndexes(indexes);
    for (const TPostgreSQLModelIndex* index : indexes) {
      // An index without a table or view gets an empty root: index "i" is then filed as ".i", and
      // Named leaves a refusal's message as it is.
      const std::string root = index->InTableView ? index->InTableView->DisplayName() : "";
      FPlan->Add(P::pgspIndexes, root, root + "." + index->IndexName(), Named(root, [&] { return DDL::CreateIndexSQL(index); }));
    }
  }

  void AddForeignKeys() {
    for (const TPostgreSQLModelTable* table : FObjects.Tables) {
      std::vector<TPostgreSQLModelForeignKey*> keys;
      for (TObject* item : table->ForeignKeys())
        if (auto* key = dynamic_cast<TPostgreSQLModelForeignKey*>(item))
          keys.push_back(key);
      // Keys are sorted within their table only; the tables keep the order of FObjects. The
      // separate phase lets two tables refer to each other, since neither CREATE TABLE has to name
      // the other.
      SortForeignKeys(keys);
      const std::string name = table->DisplayName();
      for (const TPostgreSQLModelForeignKey* key : keys)
        FPlan->Add(P::pgspForeignKeys, name, name + "." + key->KeyName,
                   Named(name, [&] { return DDL::AddForeignKeySQL(table, key, TPostgreSQLValidation::pgvValidate); }));
    }
  }

  // Exact, case-sensitive match; null when the model holds no schema object of that name.
  const TPostgreSQLModelSchema* FindSchemaObject(const std::string& Name) const {
    for (TObject* item : FSchema.Schemas())
      if (auto* schema = dynamic_cast<TPostgreSQLModelSchema*>(item); schema && schema->GetName() == Name)
        return schema;
    return nullptr;
  }

  /// Owner statements, each followed by the object's grants, which CREATE does not bring.
  template <class T, class F>
  void AddOwnerAndGrants(const std::vector<T*>& Objects, F OwnerSQL) {
    for (const T* object : Objects) {
      const std::string name = object->DisplayName();
      // A blank owner skips only the owner statement; the grants are still added.
      if (HasText(object->RoleOwner))
        Add(P::pgspOwnership, name, OwnerSQL(object));
      AddGrants(name, object->Permissions());
    }
  }

  void AddOwners() {
    for (const std::string& name : FSchemaNames) {
      const TPostgreSQLModelSchema* schema = FindSchemaObject(name);
      // A requested name without a schema object still gets its CREATE SCHEMA, but there is no
      // owner or grant to take over.
      if (!schema)
        continue;
      if (HasText(schema->RoleOwner))
        Add(P::pgspOwnership, schema->DisplayName(),
            DDL::AlterSchemaOwnerSQL(name, schema->RoleOwner));
      AddGrants(schema->DisplayName(), schema->Permissions());
    }
    // Tables go before sequences: changing a table's owner also changes the sequences linked to
    // it, and the server refuses to give a linked sequence an owner other than its table's.
    AddOwnerAndGrants(FObjects.Tables, DDL::AlterTableOwnerSQL);
    for (const TPostgreSQLModelSequence* sequence : FObjects.Sequences) {
      const std::string name = sequence->DisplayName();
      // An identity sequence belongs to its table's owner; its grants are still its own.
      if (sequence->OwnershipKind != "identity" && HasText(sequence->RoleOwner))
        Add(P::pgspOwnership, name, DDL::AlterSequenceOwnerSQL(sequence));
      AddGrants(name, sequence->Permissions());
    }
    AddOwnerAndGrants(FObjects.Views, DDL::AlterViewOwnerSQL);
    AddOwnerAndGrants(FObjects.Functions, DDL::AlterFunctionOwnerSQL);
    AddOwnerAndGrants(FObjects.Procedures, DDL::AlterProcedureOwnerSQL);
    AddOwnerAndGrants(FObjects.Types, DDL::AlterTypeOwnerSQL);
    AddPublicRevokes();
  }

  // A new routine or type lets PUBLIC execute or use it: where its grants hold no such PUBLIC
  // grant, that right is taken again, so a created object is never open to more roles than the
  // source's.
  void AddPublicRevokes() {
    // Without grants the plan leaves privileges alone, so the server's default PUBLIC rights stay
    // as well.
    if (!FWithGrants)
      return;
    auto revoke = [&](const std::string& Root, const std::string& On, const TBaseList& Permissions) {
      // Empty text means there is nothing to revoke for this object.
      if (const std::string sql = Restore::PublicDefaultRevokeSQL(On, Permissions); !sql.empty())
        FPlan->Add(P::pgspOwnership, Root, Root + ".revoke.PUBLIC", sql);
    };
    // Overloads share a name, so the argument list has to pick the routine. Function f in schema s
    // with IdentityArguments "integer" gives FUNCTION "s"."f"(integer).
    for (const TPostgreSQLModelFunction* function : FObjects.Functions)
      revoke(function->DisplayName(),
             "FUNCTION " + DDL::QualifiedNameSQL(function->GetOwner(), function->GetName()) + "(" +
                 function->IdentityArguments + ")",
             function->Permissions());
    for (const TPostgreSQLModelProcedure* procedure : FObjects.Procedures)
      revoke(procedure->DisplayName(),
             "PROCEDURE " + DDL::QualifiedNameSQL(procedure->GetOwner(), procedure->GetName()) + "(" +
                 procedure->IdentityArguments + ")",
             procedure->Permissions());
    for (const TPostgreSQLModelType* type : FObjects.Types)
      revoke(type->DisplayName(), "TYPE " + DDL::QualifiedNameSQL(type->GetOwner(), type->GetName()),
             type->Permissions());
  }

  void AddEventTriggers() {
    for (const TPostgreSQLModelEventTrigger* trigger : FObjects.EventTriggers) {
      const std::string name = trigger->DisplayName();
      // Event triggers react to DDL commands, so creating them last keeps them from firing on the
      // statements before them.
      Add(P::pgspEventTriggers, name, DDL::CreateEventTriggerSQL(trigger));
      // The owner change stays in this phase, behind its CREATE, because the trigger does not
      // exist yet in the ownership phase.
      if (HasText(trigger->RoleOwner))
        Add(P::pgspEventTriggers, name, DDL::AlterEventTriggerOwnerSQL(trigger));
    }
  }

  const TPostgreSQLSchemaModel& FSchema;
  TPlanObjects FObjects;
  const TBaseList* FDependencies;
  bool FWithGrants;
  // Empty when no names were passed; then neither CREATE SCHEMA nor schema owners and grants are
  // written.
  std::set<std::string, TOrdinalLess> FSchemaNames;
  std::unique_ptr<TPostgreSQLScriptPlan> FPlan = std::make_unique<TPostgreSQLScriptPlan>();
};

} // namespace

std::unique_ptr<TPostgreSQLScriptPlan> BuildSchemaCreatePlan(const TPostgreSQLSchemaModel* ASchema,
                                                             const TBaseList* ADependencies,
                                                             const TStringList* ASelection,
                                                             const TStringList* ASchemaNames,
                                                             bool AWithGrants) {
  // Checked before the dereference below, since the builder keeps a reference and cannot represent
  // a missing model.
  if (!ASchema)
    throw EPostgreSQLScriptPlan("PostgreSQL schema model cannot be nil");
  return TCreatePlanBuilder(*ASchema, ADependencies, ASelection, ASchemaNames, AWithGrants).Build();
}

} // namespace orv::PostgreSQL::ScriptPlan
