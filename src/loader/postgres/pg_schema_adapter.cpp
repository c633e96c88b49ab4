#include "loader/postgres/pg_schema_adapter.h"

#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_objects.h"
#include "model/postgres/pg_model_routines.h"
#include "model/postgres/pg_model_sequence.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_model_triggers.h"
#include "model/postgres/pg_model_type.h"
#include "model/postgres/pg_model_view.h"
#include "model/postgres/pg_schema_model.h"

#include <map>
#include <type_traits>

namespace orv::PostgreSQL::BaseSchemaAdapter {

namespace {

struct TBuild {
  const TPostgreSQLProbeResult& Result;
  TPostgreSQLSchemaModel& Model;
  int32_t NextID = 1;
  std::map<uint64_t, TPostgreSQLModelTable*> Tables;
  std::map<uint64_t, TPostgreSQLModelView*> Views;

  template <class T>
  std::unique_ptr<T> Make() {
    auto object = std::make_unique<T>();
    if constexpr (std::is_base_of_v<TColumn, T>)
      object->ID = NextID++;
    else
      object->SetID(NextID++);
    return object;
  }
};

static std::string PersistenceText(TPostgreSQLPersistence Persistence) {
  switch (Persistence) {
  case TPostgreSQLPersistence::pgpPermanent: return "permanent";
  case TPostgreSQLPersistence::pgpUnlogged: return "unlogged";
  case TPostgreSQLPersistence::pgpTemporary: return "temporary";
  case TPostgreSQLPersistence::pgpUnknown: break;
  }
  return "unknown";
}

static std::string IdentityText(TPostgreSQLIdentityKind Kind) {
  switch (Kind) {
  case TPostgreSQLIdentityKind::pgikNone: return "none";
  case TPostgreSQLIdentityKind::pgikAlways: return "always";
  case TPostgreSQLIdentityKind::pgikByDefault: return "by-default";
  case TPostgreSQLIdentityKind::pgikUnknown: break;
  }
  return "unknown";
}

static std::string GeneratedText(TPostgreSQLGeneratedKind Kind) {
  switch (Kind) {
  case TPostgreSQLGeneratedKind::pggkNone: return "none";
  case TPostgreSQLGeneratedKind::pggkStored: return "stored";
  case TPostgreSQLGeneratedKind::pggkVirtual: return "virtual";
  case TPostgreSQLGeneratedKind::pggkUnknown: break;
  }
  return "unknown";
}

static bool IsTableKind(TPostgreSQLRelationKind Kind) {
  return Kind == TPostgreSQLRelationKind::pgrkTable ||
         Kind == TPostgreSQLRelationKind::pgrkPartitionedTable;
}

void AddSchemas(TBuild& B) {
  for (const TPostgreSQLSchema& schema : B.Result.FSchemas) {
    auto object = B.Make<TPostgreSQLModelSchema>();
    object->SetName(schema.FName);
    object->RoleOwner = schema.FOwnerName;
    B.Model.Schemas().AddItem(std::move(object));
  }
}

void AddTables(TBuild& B) {
  for (const TPostgreSQLCatalogObject& relation : B.Result.FRelations) {
    if (!IsTableKind(relation.FKind))
      continue;
    auto table = B.Make<TPostgreSQLModelTable>();
    table->SetOwner(relation.FSchemaName);
    table->SetName(relation.FName);
    table->RoleOwner = relation.FOwnerName;
    table->RelationKind = PostgreSQL::Catalog::RelationKindName(relation.FKind);
    table->Persistence = PersistenceText(relation.FPersistence);
    table->IsPartition = relation.FIsPartition;
    table->RowSecurity = relation.FRowSecurity;
    table->ForceRowSecurity = relation.FForceRowSecurity;
    table->PartitionStrategy = relation.FPartitionStrategy;
    table->PartitionKeyDefinition = relation.FPartitionKeyDefinition;
    table->PartitionParentSchema = relation.FPartitionParentSchema;
    table->PartitionParentName = relation.FPartitionParentName;
    table->PartitionBound = relation.FPartitionBound;
    table->ParentSchema = &B.Model;
    B.Tables[relation.FOid] = table.get();
    B.Model.Tables().AddItem(std::move(table));
  }
}

void AddViews(TBuild& B) {
  for (const TPostgreSQLView& view : B.Result.FViews) {
    auto object = B.Make<TPostgreSQLModelView>();
    object->SetOwner(view.FSchemaName);
    object->SetName(view.FName);
    object->RoleOwner = view.FOwnerName;
    object->RelationKind = PostgreSQL::Catalog::RelationKindName(view.FKind);
    object->Materialized = view.IsMaterialized();
    object->Populated = view.FIsPopulated;
    object->Options = view.FOptions;
    object->SetDefinition(view.FDefinition);
    object->SetHasExtDef(true);
    object->ParentSchema = &B.Model;
    B.Views[view.FRelationOid] = object.get();
    B.Model.Views().AddItem(std::move(object));
  }
}

template <class T>
void FillRoutine(T& Object, const TPostgreSQLRoutine& Routine, TPostgreSQLSchemaModel& Model) {
  Object.SetOwner(Routine.FSchemaName);
  Object.SetName(Routine.FName);
  Object.RoleOwner = Routine.FOwnerName;
  Object.IdentityArguments = Routine.FIdentityArguments;
  Object.ResultType = Routine.FResultType;
  Object.LanguageName = Routine.FLanguageName;
  Object.SetDefinition(Routine.FDefinition);
  Object.SetHasExtDef(true);
  Object.ParentSchema = &Model;
}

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
    if (routine.IsAggregate())
      object->FunctionType = TFunctionType::ftAggregate;
    B.Model.Functions().AddItem(std::move(object));
  }
}

void AddRules(TBuild& B) {
  for (const TPostgreSQLRule& rule : B.Result.FRules) {
    auto object = B.Make<TPostgreSQLModelRule>();
    object->SetOwner(rule.FSchemaName);
    object->SetName(rule.FName);
    object->RelationSchema = rule.FSchemaName;
    object->RelationName = rule.FRelationName;
    object->SetDefinition(rule.FDefinition);
    B.Model.Rules().AddItem(std::move(object));
  }
}

void AddExtensions(TBuild& B) {
  for (const TPostgreSQLExtension& extension : B.Result.FExtensions) {
    auto object = B.Make<TPostgreSQLModelExtension>();
    object->SetName(extension.FName);
    object->SetOwner(extension.FSchemaName);
    object->SchemaName = extension.FSchemaName;
    object->Version = extension.FVersion;
    object->RoleOwner = extension.FOwnerName;
    object->Relocatable = extension.FRelocatable;
    object->Description = extension.FDescription;
    B.Model.Extensions().AddItem(std::move(object));
  }
}

void AddUserTypes(TBuild& B) {
  for (const TPostgreSQLUserType& type : B.Result.FUserTypes) {
    auto object = B.Make<TPostgreSQLModelType>();
    object->SetOwner(type.FSchemaName);
    object->SetName(type.FName);
    object->RoleOwner = type.FOwnerName;
    object->TypeKind = type.KindName();
    object->BaseType = type.FBaseType;
    object->EnumLabels = type.FEnumLabels;
    object->DomainDefault = type.FDomainDefault;
    object->DomainNotNull = type.FDomainNotNull;
    object->DomainConstraints = type.FDomainConstraints;
    object->CompositeAttributes = type.FCompositeAttributes;
    object->SetTypeDefinition(type.FDefinition);
    object->ParentSchema = &B.Model;
    B.Model.UDTs().AddItem(std::move(object));
  }
}

void AddTriggers(TBuild& B) {
  for (const TPostgreSQLTrigger& trigger : B.Result.FTriggers) {
    auto object = B.Make<TPostgreSQLModelTrigger>();
    object->SetOwner(trigger.FSchemaName);
    object->SetName(trigger.FName);
    object->OwnerOwner = trigger.FSchemaName;
    object->OwnerName = trigger.FRelationName;
    object->SetDefinition(trigger.FDefinition);
    object->Enabled = trigger.IsEnabled();
    object->EnabledMode = trigger.EnabledMode();
    object->SetHasExtDef(true);
    if (const auto table = B.Tables.find(trigger.FRelationOid); table != B.Tables.end()) {
      object->ParentID = table->second->ID();
      object->TriggerOwner = TTriggerOwner::toTable;
      table->second->Triggers().AddItem(std::move(object));
    } else if (const auto view = B.Views.find(trigger.FRelationOid); view != B.Views.end()) {
      object->ParentID = view->second->ID();
      object->TriggerOwner = TTriggerOwner::toView;
      view->second->Triggers().AddItem(std::move(object));
    }
  }
}

void AddPolicies(TBuild& B) {
  for (const TPostgreSQLPolicy& policy : B.Result.FPolicies) {
    const auto table = B.Tables.find(policy.FRelationOid);
    if (table == B.Tables.end())
      continue;
    auto object = B.Make<TPostgreSQLModelPolicy>();
    object->SetOwner(policy.FSchemaName);
    object->SetName(policy.FName);
    object->RelationSchema = policy.FSchemaName;
    object->RelationName = policy.FRelationName;
    object->CommandName = policy.CommandName();
    object->Permissive = policy.FPermissive;
    object->Roles = policy.FRoles;
    object->UsingExpression = policy.FUsingExpression;
    object->CheckExpression = policy.FCheckExpression;
    table->second->Policies().AddItem(std::move(object));
  }
}

void AddRoles(TBuild& B) {
  for (const TPostgreSQLRole& role : B.Result.FRoles) {
    auto object = B.Make<TPostgreSQLModelRole>();
    object->SetName(role.FName);
    object->CanLogin = role.FCanLogin;
    object->SuperUser = role.FSuperUser;
    object->CreateDB = role.FCreateDB;
    object->CreateRole = role.FCreateRole;
    object->InheritPrivileges = role.FInheritPrivileges;
    object->Replication = role.FReplication;
    object->BypassRLS = role.FBypassRLS;
    object->ConnectionLimit = role.FConnectionLimit;
    object->ValidUntil = role.FValidUntil;
    object->MemberOf = role.FMemberOf;
    B.Model.Roles().AddItem(std::move(object));
  }
}

const TPostgreSQLColumn* FindColumn(const TPostgreSQLProbeResult& Result, uint64_t RelationOid,
                                    int32_t Ordinal) {
  for (const TPostgreSQLColumn& column : Result.FColumns)
    if (column.FRelationOid == RelationOid && column.FOrdinal == Ordinal)
      return &column;
  return nullptr;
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
    object->CacheSize = static_cast<int32_t>(sequence.CacheSize);
    object->IsCache = sequence.CacheSize > 1;
    object->IsCycling = sequence.Cycles;
    object->OwnershipKind = "none";
    if (const auto table = B.Tables.find(sequence.OwnedRelationOid); table != B.Tables.end()) {
      object->OwnedTableOwner = table->second->GetOwner();
      object->OwnedTableName = table->second->GetName();
      const TPostgreSQLColumn* column =
          FindColumn(B.Result, sequence.OwnedRelationOid, sequence.OwnedColumnOrdinal);
      object->OwnedColumnName = column ? column->FName : std::string();
      const bool identity = column && (column->FIdentityKind == TPostgreSQLIdentityKind::pgikAlways ||
                                       column->FIdentityKind == TPostgreSQLIdentityKind::pgikByDefault);
      object->OwnershipKind = identity ? "identity" : "owned";
    }
    B.Model.Sequences().AddItem(std::move(object));
  }
}

void FillColumnType(TPostgreSQLModelColumn& Object, const TPostgreSQLColumn& Column) {
  Object.ColPos = Column.FOrdinal;
  Object.ColName = Column.FName;
  Object.SetDataType(Column.FFormattedType);
  Object.BaseType = Column.FTypeName;
  Object.TypeSchema = Column.FTypeSchemaName;
  Object.TypeName = Column.FTypeName;
  Object.TypeExtensionName = Column.FTypeExtensionName;
  Object.Nullable = !Column.FIsNotNull;
  if (!Column.FCollationName.empty()) {
    Object.Collation = Column.FCollationSchemaName + "." + Column.FCollationName;
    Object.CollationSchema = Column.FCollationSchemaName;
    Object.CollationName = Column.FCollationName;
  }
}

void AddColumns(TBuild& B) {
  for (const TPostgreSQLColumn& column : B.Result.FColumns) {
    if (const auto table = B.Tables.find(column.FRelationOid); table != B.Tables.end()) {
      auto object = B.Make<TPostgreSQLModelColumn>();
      FillColumnType(*object, column);
      object->DefaultValue = column.FDefaultExpression;
      object->Identity = column.FIdentityKind == TPostgreSQLIdentityKind::pgikAlways ||
                         column.FIdentityKind == TPostgreSQLIdentityKind::pgikByDefault;
      object->IdentityKind = IdentityText(column.FIdentityKind);
      object->IdentitySettings = object->IdentityKind;
      object->GeneratedKind = GeneratedText(column.FGeneratedKind);
      object->Computed = column.FGeneratedKind == TPostgreSQLGeneratedKind::pggkStored ||
                         column.FGeneratedKind == TPostgreSQLGeneratedKind::pggkVirtual;
      if (object->Computed)
        object->SetComputedValue(column.FDefaultExpression);
      object->InTable = table->second;
      table->second->Columns().AddItem(std::move(object));
    } else if (const auto view = B.Views.find(column.FRelationOid); view != B.Views.end()) {
      auto object = B.Make<TPostgreSQLModelColumn>();
      FillColumnType(*object, column);
      view->second->Columns().AddItem(std::move(object));
    }
  }
}

} // namespace

std::unique_ptr<TPostgreSQLSchemaModel> BuildSchemaModel(const TPostgreSQLProbeResult& Result) {
  auto model = std::make_unique<TPostgreSQLSchemaModel>();
  model->DatabaseName = Result.FIdentity.FDatabaseName;
  model->ServerVersion = Result.FIdentity.FServerVersion;
  TBuild build{Result, *model, 1, {}, {}};
  AddSchemas(build);
  AddTables(build);
  AddViews(build);
  AddRoutines(build);
  AddRules(build);
  AddExtensions(build);
  AddUserTypes(build);
  AddTriggers(build);
  AddPolicies(build);
  AddRoles(build);
  AddSequences(build);
  AddColumns(build);
  return model;
}

} // namespace orv::PostgreSQL::BaseSchemaAdapter
