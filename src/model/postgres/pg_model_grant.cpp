/*
 * Declares the properties of a PostgreSQL grant and renders it as one line of text, which also
 * serves as its sort value.
 */
#include "model/postgres/pg_model_grant.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TPostgreSQLModelGrant)
void TPostgreSQLModelGrant::DeclareProperties(TClassBuilder<TPostgreSQLModelGrant>& B) {
  B.Field("ObjectKind", &TPostgreSQLModelGrant::ObjectKind);
  B.Field("SchemaName", &TPostgreSQLModelGrant::SchemaName);
  B.Field("ObjectName", &TPostgreSQLModelGrant::ObjectName);
  B.Field("IdentityArguments", &TPostgreSQLModelGrant::IdentityArguments);
  // Two grants that differ only in who gave them do not count as different.
  B.Field("GrantorName", &TPostgreSQLModelGrant::GrantorName).NotCompared();
  B.Field("PrivilegeName", &TPostgreSQLModelGrant::PrivilegeName);
}

// A new grant starts with this plain type; DisplayName adds the grant option suffix only for the
// other value.
static constexpr int32_t kGrantProtectType = 205;
static constexpr int32_t kGrantWithGrantOptionProtectType = 204;

TPostgreSQLModelGrant::TPostgreSQLModelGrant() { ProtectType = kGrantProtectType; }

std::string TPostgreSQLModelGrant::DisplayName() const {
  std::string text = User + " " + PrivilegeName;
  if (!Column.empty())
    text += " (" + Column + ")";
  if (ProtectType == kGrantWithGrantOptionProtectType)
    text += " WITH GRANT OPTION";
  return text;
}

} // namespace orv
