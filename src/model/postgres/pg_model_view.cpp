/*
 * Declares the properties of a PostgreSQL view, plain or materialized, and sets the PostgreSQL
 * classes for its columns, indexes, triggers and grants.
 */
#include "model/postgres/pg_model_view.h"

#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_grant.h"
#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_triggers.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TPostgreSQLModelView)
void TPostgreSQLModelView::DeclareProperties(TClassBuilder<TPostgreSQLModelView>& B) {
  // The three lists are published through getters, with no setter for the list itself, though the
  // pointer still lets its items be changed. Column differences do not count in comparison, unlike
  // those of indexes and triggers.
  B.ReadOnly("Columns", &TPostgreSQLModelView::ColumnList).NotCompared();
  B.ReadOnly("Indexes", &TPostgreSQLModelView::IndexList);
  B.ReadOnly("Triggers", &TPostgreSQLModelView::TriggerList);
  B.Field("RoleOwner", &TPostgreSQLModelView::RoleOwner);
  B.Field("RelationKind", &TPostgreSQLModelView::RelationKind);
  B.Field("Materialized", &TPostgreSQLModelView::Materialized);
  B.Field("Populated", &TPostgreSQLModelView::Populated);
  B.Field("Options", &TPostgreSQLModelView::Options);
  B.Field("Permissions", &TPostgreSQLModelView::FPermissions);
}

TPostgreSQLModelView::TPostgreSQLModelView() {
  Columns().ChangeStoreClass(TPostgreSQLModelColumn::StaticClass());
  Indexes().ChangeStoreClass(TPostgreSQLModelIndex::StaticClass());
  Triggers().ChangeStoreClass(TPostgreSQLModelTrigger::StaticClass());
  Permissions().ChangeStoreClass(TPostgreSQLModelGrant::StaticClass());
}

} // namespace orv
