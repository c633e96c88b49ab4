/*
 * Declares the properties of PostgreSQL tables and their row security policies, and sets which
 * classes a table's lists hold. The table constructor moves the inherited lists over to the
 * PostgreSQL classes and makes the policy list, the one list this class adds. SetTableView later
 * ties the table to its schema.
 */
#include "model/postgres/pg_model_table.h"

#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_grant.h"
#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_triggers.h"

#include "model/base_schema.h"
#include "model/model_text.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TPostgreSQLModelPolicy)
void TPostgreSQLModelPolicy::DeclareProperties(TClassBuilder<TPostgreSQLModelPolicy>& B) {
  B.Field("RelationSchema", &TPostgreSQLModelPolicy::RelationSchema);
  B.Field("RelationName", &TPostgreSQLModelPolicy::RelationName);
  B.Field("CommandName", &TPostgreSQLModelPolicy::CommandName);
  B.Field("Permissive", &TPostgreSQLModelPolicy::Permissive);
  B.Field("Roles", &TPostgreSQLModelPolicy::Roles);
  B.Field("UsingExpression", &TPostgreSQLModelPolicy::UsingExpression);
  B.Field("CheckExpression", &TPostgreSQLModelPolicy::CheckExpression);
}

TPostgreSQLModelPolicy::TPostgreSQLModelPolicy() {
  SetObjectType(TObjectType::otSecurityPolicy);
}

ORV_IMPLEMENT_CLASS(TPostgreSQLModelTable)
void TPostgreSQLModelTable::DeclareProperties(TClassBuilder<TPostgreSQLModelTable>& B) {
  // Constraints and check constraints are two lists with the same item class,
  // TPostgreSQLModelConstraint.
  B.Field("Constraints", &TPostgreSQLModelTable::FConstraints);
  B.Field("CheckConstraints", &TPostgreSQLModelTable::FCheckConstraints);
  B.Field("ForeignKeys", &TPostgreSQLModelTable::FForeignKeys);
  B.Field("Triggers", &TPostgreSQLModelTable::FTriggers);
  B.Field("Policies", &TPostgreSQLModelTable::FPolicies);
  B.Field("RoleOwner", &TPostgreSQLModelTable::RoleOwner);
  B.Field("Persistence", &TPostgreSQLModelTable::Persistence);
  B.Field("RelationKind", &TPostgreSQLModelTable::RelationKind);
  B.Field("IsPartition", &TPostgreSQLModelTable::IsPartition);
  B.Field("RowSecurity", &TPostgreSQLModelTable::RowSecurity);
  B.Field("ForceRowSecurity", &TPostgreSQLModelTable::ForceRowSecurity);
  // The strategy and key describe how this table is split, while the parent and bound describe its
  // place in another table. Both groups can be filled at once, since a PostgreSQL partition may
  // itself be partitioned.
  B.Field("PartitionStrategy", &TPostgreSQLModelTable::PartitionStrategy);
  B.Field("PartitionKeyDefinition", &TPostgreSQLModelTable::PartitionKeyDefinition);
  B.Field("PartitionParentSchema", &TPostgreSQLModelTable::PartitionParentSchema);
  B.Field("PartitionParentName", &TPostgreSQLModelTable::PartitionParentName);
  B.Field("PartitionBound", &TPostgreSQLModelTable::PartitionBound);
  B.Field("LeftOutColumns", &TPostgreSQLModelTable::LeftOutColumns);
  B.Field("Permissions", &TPostgreSQLModelTable::FPermissions);
}

// The policy list gets its item class when it is made. The inherited lists exist by the time this
// body runs, so their class is changed instead.
TPostgreSQLModelTable::TPostgreSQLModelTable()
    : FPolicies(MakeOwningList("Policies", TPostgreSQLModelPolicy::StaticClass())) {
  Columns().ChangeStoreClass(TPostgreSQLModelColumn::StaticClass());
  // FColList and FIndexList are switched as well as Columns() and Indexes(), so the PostgreSQL
  // classes apply whichever of them is used. A list left out here would keep the item class the
  // base gave it, without members such as an index's AccessMethod.
  FColList->ChangeStoreClass(TPostgreSQLModelColumn::StaticClass());
  Indexes().ChangeStoreClass(TPostgreSQLModelIndex::StaticClass());
  FIndexList->ChangeStoreClass(TPostgreSQLModelIndex::StaticClass());
  FConstraints->ChangeStoreClass(TPostgreSQLModelConstraint::StaticClass());
  FCheckConstraints->ChangeStoreClass(TPostgreSQLModelConstraint::StaticClass());
  FForeignKeys->ChangeStoreClass(TPostgreSQLModelForeignKey::StaticClass());
  FTriggers->ChangeStoreClass(TPostgreSQLModelTrigger::StaticClass());
  FPermissions->ChangeStoreClass(TPostgreSQLModelGrant::StaticClass());
}

TPostgreSQLModelTable::~TPostgreSQLModelTable() = default;

// The base runs first, so a schema given here has the last word on ParentSchema. For null or an
// object that is not a schema the cast gives null, and ParentSchema stays as the base call left
// it.
void TPostgreSQLModelTable::SetTableView(TObject* TableViewObject, TObject* OriginalObject) {
  TBaseTable::SetTableView(TableViewObject, OriginalObject);
  if (auto* schema = dynamic_cast<TBaseSchema*>(TableViewObject))
    ParentSchema = schema;
}

} // namespace orv
