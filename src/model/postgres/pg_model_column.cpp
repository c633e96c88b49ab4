/*
 * Declares which properties of a PostgreSQL column the class framework knows by name and how each
 * takes part in a comparison.
 */
#include "model/postgres/pg_model_column.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TPostgreSQLModelColumn)
void TPostgreSQLModelColumn::DeclareProperties(TClassBuilder<TPostgreSQLModelColumn>& B) {
  B.Field("DefaultValue", &TPostgreSQLModelColumn::DefaultValue)
      .CompareAs(TCompareKind::ckMappedDefault);
  // Left out of the comparison, while the expression itself is compared through ComputedValue
  // below, which is written through its setter and not straight into a field.
  B.Field("Computed", &TPostgreSQLModelColumn::Computed).NotCompared();
  B.Prop("ComputedValue", &TPostgreSQLModelColumn::ComputedValue,
         &TPostgreSQLModelColumn::SetComputedValue)
      .CompareAs(TCompareKind::ckMappedDefault);
  B.Field("TypeSchema", &TPostgreSQLModelColumn::TypeSchema);
  B.Field("TypeName", &TPostgreSQLModelColumn::TypeName);
  B.Field("IdentityKind", &TPostgreSQLModelColumn::IdentityKind);
  B.Field("GeneratedKind", &TPostgreSQLModelColumn::GeneratedKind);
  B.Field("RoleOwner", &TPostgreSQLModelColumn::RoleOwner);
  B.Field("CollationSchema", &TPostgreSQLModelColumn::CollationSchema);
  B.Field("CollationName", &TPostgreSQLModelColumn::CollationName);
  B.Field("TypeExtensionName", &TPostgreSQLModelColumn::TypeExtensionName);
  // A condition on the column, evaluated per object, takes the default out of the comparison.
  B.NotComparedWhen("DefaultValue", &TColumn::InAzureTable);
}

} // namespace orv
