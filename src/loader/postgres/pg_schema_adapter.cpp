/*
 * Turns the flat records of a probe result into a tree of model objects. BuildSchemaModel creates
 * the model and a TBuild, then hands the latter through a row of Add functions, which take the
 * records in catalog order, number the new objects from one shared counter and move them into the
 * lists that own them. AddTables and AddViews also note their objects by oid, and later steps find
 * the owner of a trigger, policy, column, constraint or index through those two maps, so both must
 * run before them. A record whose owner is not in the maps is passed over without an error.
 */
#include "loader/postgres/pg_schema_adapter.h"

#include "model/postgres/pg_ddl.h"
#include "model/postgres/pg_model_column.h"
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

#include "model/constraint_col.h"

#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace orv::PostgreSQL::BaseSchemaAdapter {

namespace {

using TColumnKey = std::pair<uint64_t, int32_t>;

// The working state of one build. It owns neither the result nor the model, and Columns points
// into Result.FColumns, so the result must stay in place and unchanged until the build ends.
// Should two columns share relation and ordinal, the first one stays in the map.
struct TBuild {
  TBuild(const TPostgreSQLProbeResult& AResult, TPostgreSQLSchemaModel& AModel)
      : Result(AResult), Model(AModel) {
    // Keys, indexes and sequences name their columns by ordinal; one map serves them all
    // instead of a scan of every column per lookup.
    for (const TPostgreSQLColumn& column : Result.FColumns)
      Columns.try_emplace({column.RelationOid, column.Ordinal}, &column);
  }

  const TPostgreSQLProbeResult& Result;
  TPostgreSQLSchemaModel& Model;
  // One counter for all kinds of object, so a number is unique across the whole model and not just
  // within a list. A step added in the middle shifts the numbers of all later objects.
  int32_t NextID = 1;
  // Raw pointers to objects that the model's lists own. Moving a unique_ptr into a list leaves the
  // object's address as it was, so they stay good after AddItem.
  std::map<uint64_t, TPostgreSQLModelTable*> Tables;
  std::map<uint64_t, TPostgreSQLModelView*> Views;
  std::map<TColumnKey, const TPostgreSQLColumn*> Columns;
  /// The indexes behind primary-key, unique and exclusion constraints.
  std::set<uint64_t> ConstraintBackedIndexes;

  /// A new object numbered next; objects of the database tree carry the number as their ID
  /// property, keys, indexes, columns and grants in their own ID field.
  template <class T>
  std::unique_ptr<T> Make() {
    // Decided at compile time, because the two families take the number through different members
    // and each branch has to compile only for its own types. The number is spent even if the
    // caller then discards the object. Key columns and view dependencies are made without this
    // function and take no number.
    auto object = std::make_unique<T>();
    if constexpr (std::is_base_of_v<TBaseObject, T>)
      object->SetID(NextID++);
    else
      object->ID = NextID++;
    return object;
  }

  // Null is an ordinary answer: the column may have been filtered or left out by the probe, or the
  // ordinal may be the 0 of an expression, as PostgreSQL numbers columns from 1. Callers must test
  // for it.
  const TPostgreSQLColumn* FindColumn(uint64_t RelationOid, int32_t Ordinal) const {
    const auto found = Columns.find({RelationOid, Ordinal});
    return found == Columns.end() ? nullptr : found->second;
  }
};

// A value that is not recognized comes out as the word "unknown" and not as an error or a blank;
// the return after the switch also serves a value outside the enumeration.
static std::string PersistenceText(TPostgreSQLPersistence Persistence) {
  switch (Persistence) {
  case TPostgreSQLPersistence::pgpPermanent: return "permanent";
  case TPostgreSQLPersistence::pgpUnlogged: return "unlogged";
  case TPostgreSQLPersistence::pgpTemporary: return "temporary";
  case TPostgreSQLPersistence::pgpUnknown: break;
  }
  return "unknown";
}

// AddColumns stores this text beside the Identity flag, which is true for "always" and
// "by-default" alone. The two must change together if a kind is added.
static std::string IdentityText(TPostgreSQLIdentityKind Kind) {
  switch (Kind) {
  case TPostgreSQLIdentityKind::pgikNone: return "none";
  case TPostgreSQLIdentityKind::pgikAlways: return "always";
  case TPostgreSQLIdentityKind::pgikByDefault: return "by-default";
  case TPostgreSQLIdentityKind::pgikUnknown: break;
  }
  return "unknown";
}

// Goes with the Computed flag in the same way: "stored" and "virtual" are the texts of a computed
// column.
static std::string GeneratedText(TPostgreSQLGeneratedKind Kind) {
  switch (Kind) {
  case TPostgreSQLGeneratedKind::pggkNone: return "none";
  case TPostgreSQLGeneratedKind::pggkStored: return "stored";
  case TPostgreSQLGeneratedKind::pggkVirtual: return "virtual";
  case TPostgreSQLGeneratedKind::pggkUnknown: break;
  }
  return "unknown";
}

// Foreign tables are not among them, although the object filter counts them as tables. They get no
// model table, so their columns, constraints and triggers find no owner in the maps.
static bool IsTableKind(TPostgreSQLRelationKind Kind) {
  return Kind == TPostgreSQLRelationKind::pgrkTable ||
         Kind == TPostgreSQLRelationKind::pgrkPartitionedTable;
}

// Schemas do not contain their objects in this tree: tables, views and the rest stand in the
// model's own lists and name their schema by text.
void AddSchemas(TBuild& B) {
  for (const TPostgreSQLSchema& schema : B.Result.FSchemas) {
    auto object = B.Make<TPostgreSQLModelSchema>();
    object->SetName(schema.Name);
    object->RoleOwner = schema.OwnerName;
    B.Model.Schemas().AddItem(std::move(object));
  }
}

void AddTables(TBuild& B) {
  for (const TPostgreSQLCatalogObject& relation : B.Result.FRelations) {
    if (!IsTableKind(relation.Kind))
      continue;
    auto table = B.Make<TPostgreSQLModelTable>();
    // Owner means the schema throughout this model; the role that owns the object goes to
    // RoleOwner.
    table->SetOwner(relation.SchemaName);
    table->SetName(relation.Name);
    table->RoleOwner = relation.OwnerName;
    table->RelationKind = PostgreSQL::Catalog::RelationKindName(relation.Kind);
    table->Persistence = PersistenceText(relation.Persistence);
    table->IsPartition = relation.IsPartition;
    table->RowSecurity = relation.RowSecurity;
    table->ForceRowSecurity = relation.ForceRowSecurity;
    table->PartitionStrategy = relation.PartitionStrategy;
    table->PartitionKeyDefinition = relation.PartitionKeyDefinition;
    table->PartitionParentSchema = relation.PartitionParentSchema;
    table->PartitionParentName = relation.PartitionParentName;
    table->PartitionBound = relation.PartitionBound;
    // A back pointer to the model. It stays good when BuildSchemaModel returns, since the model
    // lives behind a unique_ptr and does not move.
    table->ParentSchema = &B.Model;
    // Must come before the move in the next statement, after which table is empty.
    B.Tables[relation.Oid] = table.get();
    B.Model.Tables().AddItem(std::move(table));
  }
}

// Built from the view records, not from the relation list. Plain and materialized views share one
// model list and are told apart by RelationKind and Materialized.
void AddViews(TBuild& B) {
  for (const TPostgreSQLView& view : B.Result.FViews) {
    auto object = B.Make<TPostgreSQLModelView>();
    object->SetOwner(view.SchemaName);
    object->SetName(view.Name);
    object->RoleOwner = view.OwnerName;
    object->RelationKind = PostgreSQL::Catalog::RelationKindName(view.Kind);
    object->Materialized = view.IsMaterialized();
    object->Populated = view.IsPopulated;
    object->Options = view.Options;
    object->SetDefinition(view.Definition);
    object->SetHasExtDef(true);
    object->ParentSchema = &B.Model;
    B.Views[view.RelationOid] = object.get();
    B.Model.Views().AddItem(std::move(object));
  }
}

// A template because functions and procedures are separate classes with members of the same names.
// It fills what they have in common and leaves the ID and the function type to AddRoutines.
template <class T>
void FillRoutine(T& Object, const TPostgreSQLRoutine& Routine, TPostgreSQLSchemaModel& Model) {
  Object.SetOwner(Routine.SchemaName);
  Object.SetName(Routine.Name);
  Object.RoleOwner = Routine.OwnerName;
  Object.IdentityArguments = Routine.IdentityArguments;
  Object.ResultType = Routine.ResultType;
  Object.LanguageName = Routine.LanguageName;
  Object.SetDefinition(Routine.Definition);
  Object.SetHasExtDef(true);
  Object.ParentSchema = &Model;
}

// Numbers follow catalog order across both lists: a function, a procedure and a function in a row
// might take 40, 41 and 42, with 41 standing in the procedure list.
void AddRoutines(TBuild& B) {
  for (const TPostgreSQLRoutine& routine : B.Result.FRoutines) {
    if (routine.IsProcedure()) {
      auto object = B.Make<TPostgreSQLModelProcedure>();
      FillRoutine(*object, routine, B.Model);
      B.Model.Procedures().AddItem(std::move(object));
      continue;
    }
    auto object = B.Make<TPostgreSQLModelFunction>();
    FillRoutine(*object, routine, B.Model);
    // Aggregates live among the functions and differ by this mark; other functions keep the type
    // their class starts with.
    if (routine.IsAggregate())
      object->FunctionType = TFunctionType::ftAggregate;
    B.Model.Functions().AddItem(std::move(object));
  }
}

// Rules stand in the model's own list and name their relation by text. No map is asked, so a rule
// is added whether or not its relation became a model object. The rule's schema is that of its
// relation, which is why it is stored twice.
void AddRules(TBuild& B) {
  for (const TPostgreSQLRule& rule : B.Result.FRules) {
    auto object = B.Make<TPostgreSQLModelRule>();
    object->SetOwner(rule.SchemaName);
    object->SetName(rule.Name);
    object->RelationSchema = rule.SchemaName;
    object->RelationName = rule.RelationName;
    object->SetDefinition(rule.Definition);
    B.Model.Rules().AddItem(std::move(object));
  }
}

void AddEventTriggers(TBuild& B) {
  for (const TPostgreSQLEventTrigger& trigger : B.Result.FEventTriggers) {
    auto object = B.Make<TPostgreSQLModelEventTrigger>();
    object->SetName(trigger.Name);
    object->EventName = trigger.EventName;
    object->TagsJSON = trigger.TagsJSON;
    object->EnabledMode = trigger.EnabledMode();
    // The code 'D' of pg_event_trigger means disabled. The other codes are ways of being enabled,
    // differing in the replication role they fire under, and EnabledMode keeps that difference.
    object->Enabled = trigger.EnabledCode != 'D';
    object->RoleOwner = trigger.OwnerName;
    // Here the pair holds the schema and name of the function the trigger calls, whereas for a
    // table trigger it names the relation. The definition is composed from this object, so the
    // fields it is made of have to be filled before that call.
    object->OwnerOwner = trigger.FunctionSchema;
    object->OwnerName = trigger.FunctionName;
    // The catalog holds no statement text for an event trigger: it is composed from its parts.
    object->SetDefinition(PostgreSQL::DDL::CreateEventTriggerSQL(object.get()));
    B.Model.DDLTriggers().AddItem(std::move(object));
  }
}

// The schema is stored both as the Owner that all schema objects share and as SchemaName; a change
// to one must be made to the other.
void AddExtensions(TBuild& B) {
  for (const TPostgreSQLExtension& extension : B.Result.FExtensions) {
    auto object = B.Make<TPostgreSQLModelExtension>();
    object->SetName(extension.Name);
    object->SetOwner(extension.SchemaName);
    object->SchemaName = extension.SchemaName;
    object->Version = extension.Version;
    object->RoleOwner = extension.OwnerName;
    object->Relocatable = extension.Relocatable;
    object->Description = extension.Description;
    B.Model.Extensions().AddItem(std::move(object));
  }
}

void AddUserTypes(TBuild& B) {
  for (const TPostgreSQLUserType& type : B.Result.FUserTypes) {
    auto object = B.Make<TPostgreSQLModelType>();
    object->SetOwner(type.SchemaName);
    object->SetName(type.Name);
    object->RoleOwner = type.OwnerName;
    // The same word that ApplyFilter matches, so a type is filtered and modelled under one name.
    object->TypeKind = type.KindName();
    // Enums, domains and composite types share one class. The parts of all of them are copied
    // without a branch on the kind, so code that reads them has to look at TypeKind first.
    object->BaseType = type.BaseType;
    object->EnumLabels = type.EnumLabels;
    object->DomainDefault = type.DomainDefault;
    object->DomainNotNull = type.DomainNotNull;
    object->DomainConstraints = type.DomainConstraints;
    object->CompositeAttributes = type.CompositeAttributes;
    object->SetTypeDefinition(type.Definition);
    object->ParentSchema = &B.Model;
    B.Model.UDTs().AddItem(std::move(object));
  }
}

// A trigger ends up in the list of its table or view, not in a list of the model, and carries the
// parent's ID and kind with it.
void AddTriggers(TBuild& B) {
  for (const TPostgreSQLTrigger& trigger : B.Result.FTriggers) {
    auto object = B.Make<TPostgreSQLModelTrigger>();
    object->SetOwner(trigger.SchemaName);
    object->SetName(trigger.Name);
    object->OwnerOwner = trigger.SchemaName;
    object->OwnerName = trigger.RelationName;
    object->SetDefinition(trigger.Definition);
    object->Enabled = trigger.IsEnabled();
    object->EnabledMode = trigger.EnabledMode();
    object->SetHasExtDef(true);
    // Make has already drawn a number at this point. A trigger on a relation without a model
    // object, such as a foreign table, is destroyed at the end of the loop pass and leaves a gap
    // in the numbering.
    if (const auto table = B.Tables.find(trigger.RelationOid); table != B.Tables.end()) {
      object->ParentID = table->second->ID();
      object->TriggerOwner = TTriggerOwner::toTable;
      table->second->Triggers().AddItem(std::move(object));
    } else if (const auto view = B.Views.find(trigger.RelationOid); view != B.Views.end()) {
      object->ParentID = view->second->ID();
      object->TriggerOwner = TTriggerOwner::toView;
      view->second->Triggers().AddItem(std::move(object));
    }
  }
}

void AddPolicies(TBuild& B) {
  for (const TPostgreSQLPolicy& policy : B.Result.FPolicies) {
    // Only tables are asked, as PostgreSQL has row-level policies on tables and not on views. The
    // lookup comes before Make, so a skipped policy uses up no number.
    const auto table = B.Tables.find(policy.RelationOid);
    if (table == B.Tables.end())
      continue;
    auto object = B.Make<TPostgreSQLModelPolicy>();
    object->SetOwner(policy.SchemaName);
    object->SetName(policy.Name);
    object->RelationSchema = policy.SchemaName;
    object->RelationName = policy.RelationName;
    object->CommandName = policy.CommandName();
    object->Permissive = policy.Permissive;
    object->Roles = policy.Roles;
    object->UsingExpression = policy.UsingExpression;
    object->CheckExpression = policy.CheckExpression;
    table->second->Policies().AddItem(std::move(object));
  }
}

// Roles belong to the whole PostgreSQL cluster and not to one database, so they get neither a
// schema nor a parent.
void AddRoles(TBuild& B) {
  for (const TPostgreSQLRole& role : B.Result.FRoles) {
    auto object = B.Make<TPostgreSQLModelRole>();
    object->SetName(role.Name);
    object->CanLogin = role.CanLogin;
    object->SuperUser = role.SuperUser;
    object->CreateDB = role.CreateDB;
    object->CreateRole = role.CreateRole;
    object->InheritPrivileges = role.InheritPrivileges;
    object->Replication = role.Replication;
    object->BypassRLS = role.BypassRLS;
    object->ConnectionLimit = role.ConnectionLimit;
    object->ValidUntil = role.ValidUntil;
    object->MemberOf = role.MemberOf;
    B.Model.Roles().AddItem(std::move(object));
  }
}

void AddSequences(TBuild& B) {
  for (const TPostgreSQLSequenceRow& sequence : B.Result.FSequences) {
    auto object = B.Make<TPostgreSQLModelSequence>();
    object->SetOwner(sequence.SchemaName);
    object->SetName(sequence.Name);
    object->RoleOwner = sequence.OwnerName;
    object->SysType = sequence.FormattedType;
    object->StartValue = sequence.StartValue;
    object->Increment = sequence.IncrementValue;
    object->Minimum = sequence.MinimumValue;
    object->Maximum = sequence.MaximumValue;
    object->CacheSize = sequence.CacheSize;
    // PostgreSQL's smallest cache size is 1, which means that no values are held ahead, so only
    // more than that counts as caching: 1 gives false, 20 gives true.
    object->IsCache = sequence.CacheSize > 1;
    object->IsCycling = sequence.Cycles;
    // Stands for a sequence without an owning column, and also for one whose table is not in the
    // model, for instance because the filter removed the table and kept the sequence.
    object->OwnershipKind = "none";
    if (const auto table = B.Tables.find(sequence.OwnedRelationOid); table != B.Tables.end()) {
      object->OwnedTableOwner = table->second->GetOwner();
      object->OwnedTableName = table->second->GetName();
      const TPostgreSQLColumn* column =
          B.FindColumn(sequence.OwnedRelationOid, sequence.OwnedColumnOrdinal);
      // The table can be in the model while the column is not; the name is then empty and the
      // sequence counts as "owned".
      object->OwnedColumnName = column ? column->Name : std::string();
      // The sequence of an identity column comes into being with that column, while a merely owned
      // one, as behind a serial column, is an object in its own right. The two texts keep this
      // difference.
      const bool identity = column && (column->IdentityKind == TPostgreSQLIdentityKind::pgikAlways ||
                                       column->IdentityKind == TPostgreSQLIdentityKind::pgikByDefault);
      object->OwnershipKind = identity ? "identity" : "owned";
    }
    B.Model.Sequences().AddItem(std::move(object));
  }
}

/// The permission lists a grant can land in, by object kind and by (schema, name[, arguments]).
/// Built once per load: a database may hold thousands of grants on thousands of objects.
/// Where two objects share a key the first one wins, as in a scan of the list.
class TGrantTargets {
public:
  // Takes the lists as they are now, so the objects must already be in the model; one added later
  // is not found. The maps point at permission lists inside the model's objects and must not
  // outlive them.
  explicit TGrantTargets(const TPostgreSQLSchemaModel& Model) {
    for (TObject* item : Model.Schemas())
      FSchemas.try_emplace(static_cast<TBaseObject*>(item)->GetName(),
                           &static_cast<TPostgreSQLModelSchema*>(item)->Permissions());
    Fill<TPostgreSQLModelTable>(FTables, Model.Tables());
    Fill<TPostgreSQLModelView>(FViews, Model.Views());
    Fill<TPostgreSQLModelSequence>(FSequences, Model.Sequences());
    Fill<TPostgreSQLModelType>(FTypes, Model.UDTs());
    FillRoutines<TPostgreSQLModelFunction>(FFunctions, Model.Functions());
    FillRoutines<TPostgreSQLModelProcedure>(FProcedures, Model.Procedures());
  }

  /// The permission list of the grant's object, or nullptr when the object is not in the model.
  TBaseList* Find(const TPostgreSQLGrant& Grant) const {
    // Most branches stand behind a test for a missing target, so the first hit stays. The kind
    // "column" does not say what sort of relation it belongs to, so it is tried among the tables
    // and then among the views.
    const std::string& kind = Grant.ObjectKind;
    if (kind == "schema")
      return Lookup(FSchemas, Grant.SchemaName);
    // Objects other than routines leave the third part empty, which lets one key type serve both
    // shapes.
    const TKey key{Grant.SchemaName, Grant.ObjectName, std::string()};
    TBaseList* target = nullptr;
    if (kind == "table" || kind == "column")
      target = Lookup(FTables, key);
    if (!target && (kind == "view" || kind == "materialized-view" || kind == "column"))
      target = Lookup(FViews, key);
    if (!target && kind == "sequence")
      target = Lookup(FSequences, key);
    // The arguments separate overloads: a grant on f(integer) cannot land on f(text). Aggregates
    // stand in the function list too and are found under the kind "function".
    const TKey routine{Grant.SchemaName, Grant.ObjectName, Grant.IdentityArguments};
    if (!target && kind == "function")
      target = Lookup(FFunctions, routine);
    if (!target && kind == "procedure")
      target = Lookup(FProcedures, routine);
    if (!target && kind == "type")
      target = Lookup(FTypes, key);
    // Null also answers a kind that has no branch above; AddGrants then passes over the grant.
    return target;
  }

private:
  /// Schema name, object name and, for routines, identity arguments; compared exactly.
  using TKey = std::tuple<std::string, std::string, std::string>;
  template <class K> using TMap = std::map<K, TBaseList*>;

  // The cast passes over list entries of another class. The schema loop in the constructor casts
  // without a test, as AddSchemas puts a single class into that list.
  template <class T> static void Fill(TMap<TKey>& Map, const TBaseList& List) {
    for (TObject* item : List)
      if (auto* object = dynamic_cast<T*>(item))
        Map.try_emplace(TKey{object->GetOwner(), object->GetName(), std::string()},
                        &object->Permissions());
  }
  template <class T> static void FillRoutines(TMap<TKey>& Map, const TBaseList& List) {
    for (TObject* item : List)
      if (auto* routine = dynamic_cast<T*>(item))
        Map.try_emplace(TKey{routine->GetOwner(), routine->GetName(), routine->IdentityArguments},
                        &routine->Permissions());
  }
  template <class K> static TBaseList* Lookup(const TMap<K>& Map, const K& Key) {
    const auto found = Map.find(Key);
    return found == Map.end() ? nullptr : found->second;
  }

  TMap<std::string> FSchemas;
  TMap<TKey> FTables, FViews, FSequences, FTypes, FFunctions, FProcedures;
};

static constexpr int32_t kGrantWithGrantOption = 204;
static constexpr int32_t kGrant = 205;

void AddGrants(TBuild& B) {
  // Built here once for the whole loop, after the steps that create the objects grants can point
  // at.
  const TGrantTargets targets(B.Model);
  for (const TPostgreSQLGrant& grant : B.Result.FGrants) {
    TBaseList* target = targets.Find(grant);
    if (!target)
      continue;
    auto object = B.Make<TPostgreSQLModelGrant>();
    object->ObjectKind = grant.ObjectKind;
    object->SchemaName = grant.SchemaName;
    object->ObjectName = grant.ObjectName;
    object->IdentityArguments = grant.IdentityArguments;
    // A grant on a column stands in the permission list of its table or view, beside the grants on
    // the whole object; this field tells which column it means.
    object->Column = grant.ColumnName;
    object->GrantorName = grant.GrantorName;
    object->User = grant.GranteeName;
    object->PrivilegeName = grant.PrivilegeName;
    object->ActionName = grant.PrivilegeName;
    object->ProtectType = grant.Grantable ? kGrantWithGrantOption : kGrant;
    target->AddItem(std::move(object));
  }
}

void AddViewDependencies(TBuild& B) {
  // Distinguishes dependencies that were not read from a database that has none; the flag also
  // goes into the model.
  if (!B.Result.FViewDependenciesLoaded)
    return;
  TBaseList& dependencies = B.Model.ComplexDependencyList();
  for (const TPostgreSQLViewDependencyRow& row : B.Result.FViewDependencies) {
    const auto view = B.Views.find(row.ReferencingRelationOid);
    if (view == B.Views.end())
      continue;
    // Tables and views share this base class, so one pointer serves both. A view that reads some
    // other kind of relation gets no dependency for it.
    TBaseObject* referenced = nullptr;
    if (const auto table = B.Tables.find(row.ReferencedRelationOid); table != B.Tables.end())
      referenced = table->second;
    else if (const auto other = B.Views.find(row.ReferencedRelationOid); other != B.Views.end())
      referenced = other->second;
    if (!referenced)
      continue;
    auto dependency = std::make_unique<TDependency>();
    // Both ends are recorded by ID, by display name and by pointer. The IDs are final here because
    // AddTables and AddViews have finished; the pointers hold as long as the model keeps the
    // objects.
    dependency->ReferencingID = view->second->ID();
    dependency->ReferencingName = view->second->DisplayName();
    dependency->ReferencingObject = view->second;
    dependency->ReferencedID = referenced->ID();
    dependency->ReferencedName = referenced->DisplayName();
    dependency->ReferencedObject = referenced;
    dependency->DependType = TDepType::dtStd;
    dependencies.AddItem(std::move(dependency));
  }
}

// The part that columns of tables and of views have in common; AddColumns adds defaults, identity
// and generation for tables alone.
void FillColumnType(TPostgreSQLModelColumn& Object, const TPostgreSQLColumn& Column) {
  Object.ColPos = Column.Ordinal;
  Object.ColName = Column.Name;
  Object.SetDataType(Column.FormattedType);
  Object.BaseType = Column.TypeName;
  Object.TypeSchema = Column.TypeSchemaName;
  Object.TypeName = Column.TypeName;
  Object.TypeExtensionName = Column.TypeExtensionName;
  // The catalog records NOT NULL, the model the opposite, so the flag is turned round.
  Object.Nullable = !Column.IsNotNull;
  // Without this test a column that has no collation would get the text ".", which looks like a
  // set value. With one, the joined text reads like pg_catalog.C and the parts are kept separately
  // too.
  if (!Column.CollationName.empty()) {
    Object.Collation = Column.CollationSchemaName + "." + Column.CollationName;
    Object.CollationSchema = Column.CollationSchemaName;
    Object.CollationName = Column.CollationName;
  }
}

// Columns arrive for all relations in one list and are handed out by oid, so the order within each
// table or view is the order of the catalog read.
void AddColumns(TBuild& B) {
  for (const TPostgreSQLColumn& column : B.Result.FColumns) {
    if (const auto table = B.Tables.find(column.RelationOid); table != B.Tables.end()) {
      auto object = B.Make<TPostgreSQLModelColumn>();
      FillColumnType(*object, column);
      object->DefaultValue = column.DefaultExpression;
      // Covers both ways of declaring an identity; which one it is stays readable in IdentityKind.
      object->Identity = column.IdentityKind == TPostgreSQLIdentityKind::pgikAlways ||
                         column.IdentityKind == TPostgreSQLIdentityKind::pgikByDefault;
      object->IdentityKind = IdentityText(column.IdentityKind);
      object->IdentitySettings = object->IdentityKind;
      object->GeneratedKind = GeneratedText(column.GeneratedKind);
      object->Computed = column.GeneratedKind == TPostgreSQLGeneratedKind::pggkStored ||
                         column.GeneratedKind == TPostgreSQLGeneratedKind::pggkVirtual;
      // PostgreSQL keeps the expression of a generated column in the same place as an ordinary
      // default, so the one field feeds both. DefaultValue was filled above in either case, and
      // code that writes a default has to look at Computed first.
      if (object->Computed)
        object->SetComputedValue(column.DefaultExpression);
      object->InTable = table->second;
      // The attribute number, gaps left by dropped columns and all: a column the server appends
      // takes the number after the last one ever used, so only that number tells whether a
      // source column lies past every column of the target.
      table->second->Columns().AddItem(std::move(object));
    } else if (const auto view = B.Views.find(column.RelationOid); view != B.Views.end()) {
      // Columns of views get position, name, type, nullability and collation, and no InTable.
      auto object = B.Make<TPostgreSQLModelColumn>();
      FillColumnType(*object, column);
      view->second->Columns().AddItem(std::move(object));
    }
  }
  for (const TPostgreSQLColumn& column : B.Result.FUnsupportedColumns)
    if (const auto table = B.Tables.find(column.RelationOid); table != B.Tables.end()) {
      // Gathers the names for one table as quoted text: after columns a and b it reads "a", "b".
      // The comma goes in before each name but the first. Left-out columns of views are not
      // recorded here.
      std::string& left_out = table->second->LeftOutColumns;
      left_out += (left_out.empty() ? "\"" : ", \"") + column.Name + "\"";
    }
}

/// The entries of a list split at Separator; the empty text has none.
std::vector<std::string_view> SplitList(std::string_view Text, char Separator) {
  // The parts are views into Text, so the text must outlive them. Empty entries are kept, "1,,2"
  // giving three parts, because AddIndexColumns matches several lists by position and a lost entry
  // would shift all that follow.
  std::vector<std::string_view> parts;
  if (Text.empty())
    return parts;
  size_t start = 0;
  for (size_t pos = Text.find(Separator); pos != std::string_view::npos;
       pos = Text.find(Separator, start)) {
    parts.push_back(Text.substr(start, pos - start));
    start = pos + 1;
  }
  // The rest after the last separator is an entry too, even when it is empty: "2," gives "2" and
  // an empty one.
  parts.push_back(Text.substr(start));
  return parts;
}

/// The ordinal an entry names, or nullopt for an entry that is not a whole decimal number.
std::optional<int32_t> OrdinalOf(std::string_view Entry) {
  // Lets 0 and negative numbers through, because AddIndexColumns has to recognize the 0 of an
  // expression. "7" gives 7, while "7a", an empty entry and a number beyond 32 bits give nullopt.
  int32_t value = 0;
  const auto [end, error] = std::from_chars(Entry.data(), Entry.data() + Entry.size(), value);
  if (error != std::errc() || end != Entry.data() + Entry.size())
    return std::nullopt;
  return value;
}

// An empty name covers several cases: an entry that is no number, the 0 of an expression, and a
// column that the result does not hold.
std::string ColumnName(const TBuild& B, uint64_t RelationOid, std::string_view Entry) {
  const std::optional<int32_t> ordinal = OrdinalOf(Entry);
  const TPostgreSQLColumn* column = ordinal ? B.FindColumn(RelationOid, *ordinal) : nullptr;
  return column ? column->Name : std::string();
}

/// One key column per ordinal, numbered from 1 in list order; an ordinal without its column
/// gives a column without a name.
void AddKeyColumns(const TBuild& B, TBaseList& Columns, uint64_t RelationOid,
                   const std::string& Ordinals) {
  // The order of the list is the order of the key and need not be that of the table: "3,1" makes
  // column 3 the first key column and column 1 the second.
  for (const std::string_view entry : SplitList(Ordinals, ',')) {
    auto column = std::make_unique<TConstraintCol>();
    // Read before the addition, so an empty list gives 1 to its first column.
    column->ColPos = Columns.Count() + 1;
    column->ColName = ColumnName(B, RelationOid, entry);
    Columns.AddItem(std::move(column));
  }
}

// NO ACTION, the server's default, and an unknown action both become raNone. The model cannot tell
// them apart here, but the key's Definition keeps the server's text.
TReferentialAction ModelAction(TPostgreSQLReferentialAction Action) {
  switch (Action) {
  case TPostgreSQLReferentialAction::pgraRestrict: return TReferentialAction::raRestrict;
  case TPostgreSQLReferentialAction::pgraCascade: return TReferentialAction::raCascade;
  case TPostgreSQLReferentialAction::pgraSetNull: return TReferentialAction::raSetNull;
  case TPostgreSQLReferentialAction::pgraSetDefault: return TReferentialAction::raSetDefault;
  case TPostgreSQLReferentialAction::pgraNoAction:
  case TPostgreSQLReferentialAction::pgraUnknown: break;
  }
  return TReferentialAction::raNone;
}

std::string MatchKindText(TPostgreSQLMatchKind Kind) {
  switch (Kind) {
  case TPostgreSQLMatchKind::pgmkFull: return "full";
  case TPostgreSQLMatchKind::pgmkPartial: return "partial";
  case TPostgreSQLMatchKind::pgmkSimple: return "simple";
  case TPostgreSQLMatchKind::pgmkUnknown: break;
  }
  return "unknown";
}

// No value means that the kind has no place in the constraint lists: AddConstraints takes foreign
// keys out beforehand, and constraint triggers and unknown kinds are passed over.
std::optional<TConstraintType> ModelConstraintType(TPostgreSQLConstraintKind Kind) {
  switch (Kind) {
  case TPostgreSQLConstraintKind::pgckCheck: return TConstraintType::ctCheck;
  case TPostgreSQLConstraintKind::pgckPrimaryKey: return TConstraintType::ctPrimary;
  case TPostgreSQLConstraintKind::pgckExclusion: return TConstraintType::ctExclusion;
  case TPostgreSQLConstraintKind::pgckUnique: return TConstraintType::ctUnique;
  case TPostgreSQLConstraintKind::pgckForeignKey:
  case TPostgreSQLConstraintKind::pgckTrigger:
  case TPostgreSQLConstraintKind::pgckUnknown: break;
  }
  return std::nullopt;
}

// The kinds whose index belongs to the constraint itself. A foreign key names a supporting index
// as well, but that one lies on the referenced table and may be a plain unique index; counting it
// here would mark that index as part of a constraint.
bool IsIndexBacked(TPostgreSQLConstraintKind Kind) {
  return Kind == TPostgreSQLConstraintKind::pgckPrimaryKey ||
         Kind == TPostgreSQLConstraintKind::pgckUnique ||
         Kind == TPostgreSQLConstraintKind::pgckExclusion;
}

// Adds the key to the table that declares it. The two column lists pair up by position: the column
// with ColPos 2 refers to the referenced column with ColPos 2.
void AddForeignKey(TBuild& B, const TPostgreSQLConstraint& Constraint,
                   TPostgreSQLModelTable& Table) {
  auto key = B.Make<TPostgreSQLModelForeignKey>();
  key->KeyName = Constraint.Name;
  key->Definition = Constraint.Definition;
  key->Deferrable = Constraint.IsDeferrable;
  key->InitiallyDeferred = Constraint.IsInitiallyDeferred;
  key->Validated = Constraint.IsValidated;
  key->MatchKind = MatchKindText(Constraint.MatchKind);
  key->UpdateAction = ModelAction(Constraint.UpdateAction);
  key->DeleteAction = ModelAction(Constraint.DeleteAction);
  key->FKTable = &Table;
  AddKeyColumns(B, key->Columns(), Constraint.RelationOid, Constraint.ColumnOrdinals);
  // Names resolve through the column map, which holds the columns of all probed relations, so this
  // works even when the referenced relation has no model table.
  AddKeyColumns(B, key->References(), Constraint.ReferencedRelationOid,
                Constraint.ReferencedColumnOrdinals);
  // All tables exist by now, so a key can refer to its own table or to one later in the catalog.
  // If the referenced relation is not a model table, these fields keep their initial values and
  // Definition still carries the key's text.
  if (const auto referenced = B.Tables.find(Constraint.ReferencedRelationOid);
      referenced != B.Tables.end()) {
    key->RefTable = referenced->second;
    key->RefTableID = referenced->second->ID();
    key->RefTableOwner = referenced->second->GetOwner();
    key->RefTableName = referenced->second->GetName();
  }
  Table.ForeignKeys().AddItem(std::move(key));
}

void AddConstraint(TBuild& B, const TPostgreSQLConstraint& Constraint, TConstraintType Type,
                   TPostgreSQLModelTable& Table) {
  auto object = B.Make<TPostgreSQLModelConstraint>();
  object->ConstraintName = Constraint.Name;
  object->ConstraintType = Type;
  object->Definition = Constraint.Definition;
  object->CheckClause = Constraint.Definition;
  object->Deferrable = Constraint.IsDeferrable;
  object->InitiallyDeferred = Constraint.IsInitiallyDeferred;
  object->Validated = Constraint.IsValidated;
  object->NoInherit = Constraint.NoInherit;
  object->InTable = &Table;
  AddKeyColumns(B, object->Columns(), Constraint.RelationOid, Constraint.ColumnOrdinals);
  // CHECK constraints have a list of their own; primary keys, unique and exclusion constraints
  // share the other one.
  TBaseList& list =
      Type == TConstraintType::ctCheck ? Table.CheckConstraints() : Table.Constraints();
  list.AddItem(std::move(object));
}

void AddConstraints(TBuild& B) {
  for (const TPostgreSQLConstraint& constraint : B.Result.FConstraints) {
    // A partition's copy of its parent's constraint is created with the parent's.
    if (constraint.ParentConstraintOid != 0)
      continue;
    // Recorded for AddIndexes, which must therefore run later: an index whose oid is not yet in
    // the set would pass for one that stands on its own.
    if (IsIndexBacked(constraint.Kind) && constraint.SupportingIndexOid != 0)
      B.ConstraintBackedIndexes.insert(constraint.SupportingIndexOid);
    const auto table = B.Tables.find(constraint.RelationOid);
    if (table == B.Tables.end())
      continue;
    // A partition's CHECK inherited from its parent has no parent constraint but an
    // inheritance count; it, too, comes with the partition, so it is not the partition's own.
    if (table->second->IsPartition && constraint.InheritedCount > 0)
      continue;
    // Foreign keys branch off before ModelConstraintType, which has no value for them and would
    // let them drop out silently.
    if (constraint.Kind == TPostgreSQLConstraintKind::pgckForeignKey) {
      AddForeignKey(B, constraint, *table->second);
      continue;
    }
    if (const std::optional<TConstraintType> type = ModelConstraintType(constraint.Kind))
      AddConstraint(B, constraint, *type, *table->second);
  }
}

/// pg_index.indoption of one key column: bit 0 is a descending column.
TSortDirection SortDirectionOf(std::string_view Option) {
  // The other bit of the option concerns the place of nulls and is ignored here: 3 has bit 0 set
  // and is descending, 2 does not and is ascending. An entry that is not a number counts as
  // ascending.
  constexpr int32_t kDescending = 1;
  const std::optional<int32_t> value = OrdinalOf(Option);
  return value && (*value & kDescending) ? TSortDirection::sdDesc : TSortDirection::sdAsc;
}

/// Key columns (expressions with an empty name and their text) in Columns, the columns of an
/// INCLUDE clause by name in IncludedColumns.
void AddIndexColumns(const TBuild& B, TPostgreSQLModelIndex& Index,
                     const TPostgreSQLIndexRow& Row) {
  // Four parallel lists, matched by position. Expressions and operator classes are separated by
  // the control character 0x1F because their text can hold commas, as in coalesce(a, b), which a
  // split at commas would tear apart.
  const std::vector<std::string_view> ordinals = SplitList(Row.AttributeOrdinals, ',');
  const std::vector<std::string_view> expressions = SplitList(Row.AttributeExpressions, '\x1f');
  const std::vector<std::string_view> options = SplitList(Row.AttributeOptions, ',');
  const std::vector<std::string_view> operator_classes =
      SplitList(Row.AttributeOperatorClasses, '\x1f');
  for (size_t position = 0; position < ordinals.size(); ++position) {
    const std::string name = ColumnName(B, Row.RelationOid, ordinals[position]);
    // Key columns come first and INCLUDE columns after them. With ordinals "2,0,5" and a key count
    // of 2, column 2 and an expression are the key, and column 5 is included. Included columns
    // have no sort direction or operator class, so they skip the rest.
    if (static_cast<int64_t>(position) >= Row.KeyAttributeCount) {
      if (!Index.IncludedColumns.empty())
        Index.IncludedColumns += ",";
      Index.IncludedColumns += name;
      continue;
    }
    auto column = std::make_unique<TConstraintCol>();
    column->ColPos = static_cast<int32_t>(position) + 1;
    column->ColName = name;
    // Only an entry that reads as 0 is an expression; an entry that is no number compares unequal
    // to 0. A real ordinal whose column is missing thus keeps an empty name and gets no
    // expression, which tells the two cases apart.
    if (OrdinalOf(ordinals[position]) == 0 && position < expressions.size())
      column->Expression = std::string(expressions[position]);
    // The option and operator class lists may be shorter than the ordinals; the bounds tests then
    // leave the column at its initial values.
    if (position < options.size())
      column->SortDir = SortDirectionOf(options[position]);
    if (position < operator_classes.size())
      column->OperatorClass = std::string(operator_classes[position]);
    Index.Columns().AddItem(std::move(column));
  }
}

void AddIndexes(TBuild& B) {
  for (const TPostgreSQLIndexRow& row : B.Result.FIndexes) {
    // After the lookup at most one of the two is set, and the rest of the loop relies on exactly
    // one, which the skip below ensures. Views matter here because materialized views can have
    // indexes.
    TPostgreSQLModelTable* table = nullptr;
    TPostgreSQLModelView* view = nullptr;
    if (const auto found = B.Tables.find(row.RelationOid); found != B.Tables.end())
      table = found->second;
    else if (const auto found_view = B.Views.find(row.RelationOid); found_view != B.Views.end())
      view = found_view->second;
    if (!table && !view)
      continue;
    auto index = B.Make<TPostgreSQLModelIndex>();
    index->SetIndexName(row.Name);
    // A unique index that is not the primary key is an ordinary one by type; IsUnique carries the
    // difference.
    index->IndexType = row.IsPrimary ? TIndexType::itPrimary : TIndexType::itIndex;
    index->IsUnique = row.IsUnique;
    index->IsClustered = row.IsClustered;
    // PostgreSQL marks an index invalid when, for example, CREATE INDEX CONCURRENTLY fails
    // halfway. The model holds the state twice, as Disabled and as IsValid, and the two must stay
    // opposites.
    index->Disabled = !row.IsValid;
    index->AccessMethod = row.AccessMethod;
    index->TablespaceName = row.TablespaceName;
    index->Definition = row.Definition;
    index->Predicate = row.Predicate;
    index->NullsNotDistinct = row.NullsNotDistinct;
    index->IsValid = row.IsValid;
    // Relies on AddConstraints having filled the set; an index that backs a recorded constraint
    // comes and goes with that constraint.
    index->ConstraintBacked = B.ConstraintBackedIndexes.count(row.Oid) > 0;
    index->Partitioned = row.IsPartitioned;
    index->Partition = row.IsPartition;
    index->ParentIndexSchema = row.ParentIndexSchema;
    index->ParentIndexName = row.ParentIndexName;
    // The server hands out oids from a rising counter, so a smaller one normally means an older
    // index. The counter can wrap around, which makes this an ordering and not a proof of age.
    index->CreationOrder = row.Oid;
    // Table and view pointers have no common type of their own, so one arm is cast to the shared
    // base for the conditional to compile.
    index->InTableView = table ? static_cast<TBaseObject*>(table) : view;
    AddIndexColumns(B, *index, row);
    TBaseList& list = table ? table->Indexes() : view->Indexes();
    list.AddItem(std::move(index));
  }
}

} // namespace

// Result is only read, and the pointers into it live in the TBuild that ends with this function.
// An empty result gives a model with empty lists, not a null pointer.
std::unique_ptr<TPostgreSQLSchemaModel> BuildSchemaModel(const TPostgreSQLProbeResult& Result) {
  auto model = std::make_unique<TPostgreSQLSchemaModel>();
  model->DatabaseName = Result.FIdentity.FDatabaseName;
  model->ServerVersion = Result.FIdentity.FServerVersion;
  // The model's own dependency list (not shown, kept in snapshots) takes the rows.
  model->ViewDependenciesLoaded = Result.FViewDependenciesLoaded;
  // The steps run in this order because each object takes the next number as its ID.
  TBuild build(Result, *model);
  AddSchemas(build);
  AddTables(build);
  AddViews(build);
  AddRoutines(build);
  AddRules(build);
  AddEventTriggers(build);
  AddExtensions(build);
  AddUserTypes(build);
  AddTriggers(build);
  AddPolicies(build);
  AddRoles(build);
  AddSequences(build);
  // Needs the schemas, tables, views, routines, types and sequences in place, since a grant whose
  // object is not found is skipped. Columns may follow later because their grants hang on the
  // table or view.
  AddGrants(build);
  AddViewDependencies(build);
  AddColumns(build);
  // Must stay ahead of AddIndexes. Names of key columns come from the probe's records and not from
  // the column objects, so it does not depend on AddColumns beyond the numbering.
  AddConstraints(build);
  AddIndexes(build);
  return model;
}

} // namespace orv::PostgreSQL::BaseSchemaAdapter
