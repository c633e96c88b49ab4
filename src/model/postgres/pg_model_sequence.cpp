/*
 * Declares the properties of a PostgreSQL sequence, both its numbers and its owning column, and
 * makes its permission list hold PostgreSQL grants.
 */
#include "model/postgres/pg_model_sequence.h"

#include "model/postgres/pg_model_grant.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TPostgreSQLModelSequence)
void TPostgreSQLModelSequence::DeclareProperties(TClassBuilder<TPostgreSQLModelSequence>& B) {
  B.Field("StartValue", &TPostgreSQLModelSequence::StartValue);
  B.Field("Increment", &TPostgreSQLModelSequence::Increment);
  B.Field("Minimum", &TPostgreSQLModelSequence::Minimum);
  B.Field("Maximum", &TPostgreSQLModelSequence::Maximum);
  // The property names here differ from the members: "isCycling" stands for IsCycling and
  // "isCached" for IsCache. Code that looks a property up by name needs the quoted spelling.
  B.Field("isCycling", &TPostgreSQLModelSequence::IsCycling);
  B.Field("isCached", &TPostgreSQLModelSequence::IsCache);
  B.Field("CacheSize", &TPostgreSQLModelSequence::CacheSize);
  B.Field("SysType", &TPostgreSQLModelSequence::SysType);
  B.Field("UserType", &TPostgreSQLModelSequence::UserType);
  B.Field("Size", &TPostgreSQLModelSequence::Size);
  B.Field("RoleOwner", &TPostgreSQLModelSequence::RoleOwner);
  // The owning column is held as three separate names and a kind, not as a pointer to a table
  // object, so renaming the table in the model does not change them.
  B.Field("OwnedTableOwner", &TPostgreSQLModelSequence::OwnedTableOwner);
  B.Field("OwnedTableName", &TPostgreSQLModelSequence::OwnedTableName);
  B.Field("OwnedColumnName", &TPostgreSQLModelSequence::OwnedColumnName);
  B.Field("OwnershipKind", &TPostgreSQLModelSequence::OwnershipKind);
  B.Field("Permissions", &TPostgreSQLModelSequence::FPermissions);
}

TPostgreSQLModelSequence::TPostgreSQLModelSequence() {
  Permissions().ChangeStoreClass(TPostgreSQLModelGrant::StaticClass());
}

} // namespace orv
