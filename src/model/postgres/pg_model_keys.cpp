/*
 * Declares the properties of PostgreSQL constraints, foreign keys and indexes for the class
 * framework, and sets up an index's column collection and its link to a view. The definition text
 * of all three is compared as a definition, not as an ordinary string property.
 */
#include "model/postgres/pg_model_keys.h"

#include "model/constraint_col.h"
#include "model/view.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TPostgreSQLModelConstraint)
void TPostgreSQLModelConstraint::DeclareProperties(TClassBuilder<TPostgreSQLModelConstraint>& B) {
  B.Field("Definition", &TPostgreSQLModelConstraint::Definition)
      .CompareAs(TCompareKind::ckDefinition);
  B.Field("Deferrable", &TPostgreSQLModelConstraint::Deferrable);
  B.Field("InitiallyDeferred", &TPostgreSQLModelConstraint::InitiallyDeferred);
  B.Field("Validated", &TPostgreSQLModelConstraint::Validated);
  B.Field("NoInherit", &TPostgreSQLModelConstraint::NoInherit);
}

ORV_IMPLEMENT_CLASS(TPostgreSQLModelForeignKey)
void TPostgreSQLModelForeignKey::DeclareProperties(TClassBuilder<TPostgreSQLModelForeignKey>& B) {
  // Constraints and foreign keys repeat the first four properties, each on its own class, so a
  // change to one list usually belongs in the other too. NoInherit exists only on the constraint
  // and MatchKind only here.
  B.Field("Definition", &TPostgreSQLModelForeignKey::Definition)
      .CompareAs(TCompareKind::ckDefinition);
  B.Field("Deferrable", &TPostgreSQLModelForeignKey::Deferrable);
  B.Field("InitiallyDeferred", &TPostgreSQLModelForeignKey::InitiallyDeferred);
  B.Field("Validated", &TPostgreSQLModelForeignKey::Validated);
  B.Field("MatchKind", &TPostgreSQLModelForeignKey::MatchKind);
}

ORV_IMPLEMENT_CLASS(TPostgreSQLModelIndex)
void TPostgreSQLModelIndex::DeclareProperties(TClassBuilder<TPostgreSQLModelIndex>& B) {
  B.Field("AccessMethod", &TPostgreSQLModelIndex::AccessMethod);
  B.Field("Definition", &TPostgreSQLModelIndex::Definition).CompareAs(TCompareKind::ckDefinition);
  B.Field("Predicate", &TPostgreSQLModelIndex::Predicate);
  B.Field("IncludedColumns", &TPostgreSQLModelIndex::IncludedColumns);
  B.Field("TablespaceName", &TPostgreSQLModelIndex::TablespaceName);
  B.Field("NullsNotDistinct", &TPostgreSQLModelIndex::NullsNotDistinct);
  B.Field("IsValid", &TPostgreSQLModelIndex::IsValid);
  B.Field("ConstraintBacked", &TPostgreSQLModelIndex::ConstraintBacked);
  B.Field("Partitioned", &TPostgreSQLModelIndex::Partitioned);
  B.Field("Partition", &TPostgreSQLModelIndex::Partition);
  B.Field("ParentIndexSchema", &TPostgreSQLModelIndex::ParentIndexSchema);
  B.Field("ParentIndexName", &TPostgreSQLModelIndex::ParentIndexName);
  // Kept as a property but not compared, so indexes that differ only in the order they were
  // created still match.
  B.Field("CreationOrder", &TPostgreSQLModelIndex::CreationOrder).NotCompared();
}

TPostgreSQLModelIndex::TPostgreSQLModelIndex() {
  // Set in the constructor so that the collection has its item class before anyone adds a column
  // to it.
  Columns().ChangeStoreClass(TConstraintCol::StaticClass());
  ColumnQuoting = db::TDbProvider::dpPostgres;
}

void TPostgreSQLModelIndex::SetTableView(TObject* TableViewObject, TObject* OriginalObject) {
  // The base class does its own linking first; the view link is then added on top.
  TIndex::SetTableView(TableViewObject, OriginalObject);
  // The cast gives null for a table or a null pointer, and InTableView then stays as the base call
  // left it. An index on a materialized view is the case that needs this, since PostgreSQL has no
  // indexes on plain views.
  if (auto* view = dynamic_cast<TBaseView*>(TableViewObject))
    InTableView = view;
}

} // namespace orv
