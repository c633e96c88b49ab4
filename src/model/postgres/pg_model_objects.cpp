/*
 * Declares the properties of the schema, extension and role model classes and prepares new schemas
 * and extensions. DeclareProperties ties a property name to the member that holds its value, so a
 * new member needs an entry here to become a property. The constructors set the object type, and
 * the schema's also makes its grants PostgreSQL ones.
 */
#include "model/postgres/pg_model_objects.h"

#include "model/postgres/pg_model_grant.h"

#include "core/text_compare.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TPostgreSQLModelSchema)
void TPostgreSQLModelSchema::DeclareProperties(TClassBuilder<TPostgreSQLModelSchema>& B) {
  B.Field("RoleOwner", &TPostgreSQLModelSchema::RoleOwner);
  B.Field("Permissions", &TPostgreSQLModelSchema::FPermissions);
}

TPostgreSQLModelSchema::TPostgreSQLModelSchema() {
  SetObjectType(TObjectType::otSchema);
  Permissions().ChangeStoreClass(TPostgreSQLModelGrant::StaticClass());
}

// Trimming serves only to test for a blank owner. Without an owner the name is returned with its
// spaces, so " lead" stays apart from "lead"; otherwise the inherited form is used.
std::string TPostgreSQLModelSchema::DisplayName() const {
  if (!TrimmedText(GetOwner()).empty())
    return TGeneralDefinition::DisplayName();
  return GetName();
}

ORV_IMPLEMENT_CLASS(TPostgreSQLModelExtension)
void TPostgreSQLModelExtension::DeclareProperties(TClassBuilder<TPostgreSQLModelExtension>& B) {
  B.Field("SchemaName", &TPostgreSQLModelExtension::SchemaName);
  B.Field("Version", &TPostgreSQLModelExtension::Version);
  B.Field("RoleOwner", &TPostgreSQLModelExtension::RoleOwner);
  B.Field("Relocatable", &TPostgreSQLModelExtension::Relocatable);
  B.Field("Description", &TPostgreSQLModelExtension::Description);
}

TPostgreSQLModelExtension::TPostgreSQLModelExtension() {
  // Extensions share this general type, so the type alone does not mark an object as an extension.
  SetObjectType(TObjectType::otUserDefined);
}

ORV_IMPLEMENT_CLASS(TPostgreSQLModelRole)
void TPostgreSQLModelRole::DeclareProperties(TClassBuilder<TPostgreSQLModelRole>& B) {
  B.Field("CanLogin", &TPostgreSQLModelRole::CanLogin);
  B.Field("SuperUser", &TPostgreSQLModelRole::SuperUser);
  B.Field("CreateDB", &TPostgreSQLModelRole::CreateDB);
  B.Field("CreateRole", &TPostgreSQLModelRole::CreateRole);
  B.Field("InheritPrivileges", &TPostgreSQLModelRole::InheritPrivileges);
  B.Field("Replication", &TPostgreSQLModelRole::Replication);
  B.Field("BypassRLS", &TPostgreSQLModelRole::BypassRLS);
  B.Field("ConnectionLimit", &TPostgreSQLModelRole::ConnectionLimit);
  B.Field("ValidUntil", &TPostgreSQLModelRole::ValidUntil);
  B.Field("MemberOf", &TPostgreSQLModelRole::MemberOf);
  // These three have no member in this class; differences in them do not count when roles are
  // compared.
  B.NotCompared("AppRole");
  B.NotCompared("Users");
  B.NotCompared("DefaultSchema");
}

} // namespace orv
