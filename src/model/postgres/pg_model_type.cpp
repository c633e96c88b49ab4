/*
 * Declares the properties of a PostgreSQL type, with one set of members for enums, domains and
 * composites told apart by TypeKind, and makes its permissions PostgreSQL grants.
 */
#include "model/postgres/pg_model_type.h"

#include "model/postgres/pg_model_grant.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TPostgreSQLModelType)
void TPostgreSQLModelType::DeclareProperties(TClassBuilder<TPostgreSQLModelType>& B) {
  B.Field("TypeKind", &TPostgreSQLModelType::TypeKind);
  // "Definition" reads and writes FTypeDefinition, not the inherited text, so a change made
  // through the inherited setter does not show in this property.
  B.Field("Definition", &TPostgreSQLModelType::FTypeDefinition)
      .CompareAs(TCompareKind::ckDefinition);
  B.Field("EnumLabels", &TPostgreSQLModelType::EnumLabels);
  B.Field("DomainDefault", &TPostgreSQLModelType::DomainDefault);
  B.Field("DomainNotNull", &TPostgreSQLModelType::DomainNotNull);
  B.Field("DomainConstraints", &TPostgreSQLModelType::DomainConstraints);
  B.Field("CompositeAttributes", &TPostgreSQLModelType::CompositeAttributes);
  B.Field("RoleOwner", &TPostgreSQLModelType::RoleOwner);
  B.Field("Permissions", &TPostgreSQLModelType::FPermissions);
}

TPostgreSQLModelType::TPostgreSQLModelType() {
  Permissions().ChangeStoreClass(TPostgreSQLModelGrant::StaticClass());
}

} // namespace orv
