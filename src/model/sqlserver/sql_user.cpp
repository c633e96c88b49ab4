#include "model/sqlserver/sql_user.h"

#include "model/sqlserver/sql_permission.h"

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TSQLLogin, TOrigin::tdboSQLSvr)
void TSQLLogin::DeclareProperties(TClassBuilder<TSQLLogin>& B) {
  B.NotCompared("ObjectType");
  B.NotCompared("Permissions");
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2005Login, TOrigin::tdboSQLSvr)
void TSQL2005Login::DeclareProperties(TClassBuilder<TSQL2005Login>& B) {
  B.Field("LoginType", &TSQL2005Login::LoginType);
  B.Field("Language", &TSQL2005Login::Language);
  B.Field("Certificate", &TSQL2005Login::Certificate);
  B.Field("AsymmetricKey", &TSQL2005Login::AsymmetricKey);
  B.Field("Disabled", &TSQL2005Login::Disabled);
  B.Field("Credential", &TSQL2005Login::Credential);
  B.Field("CredentialIdentity", &TSQL2005Login::CredentialIdentity);
  B.Field("CredentialID", &TSQL2005Login::CredentialID);
  B.Field("PolicyChecked", &TSQL2005Login::PolicyChecked);
  B.Field("ExpirationChecked", &TSQL2005Login::ExpirationChecked);
  B.Field("Password", &TSQL2005Login::Password).NotCompared();
}

TSQL2005Login::TSQL2005Login() {
  SetObjectType(TObjectType::otLogin);
  FPermissions->ChangeStoreClass(TSQLPermission::StaticClass());
}

void TSQL2005Login::GeneratePassword() {
  if (Password.empty())
    Password = GenPassword(); // generated per login, never a built-in value
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLUser, TOrigin::tdboSQLSvr)
void TSQLUser::DeclareProperties(TClassBuilder<TSQLUser>& B) {
  B.Prop("Login", &TSQLUser::Login, &TSQLUser::SetLogin);
  B.Field("Properties", &TSQLUser::FProperties);
  B.Field("Permissions", &TSQLUser::FPermissions).NotCompared();
  B.NotCompared("Definition");
}

TSQLUser::TSQLUser() : FLogin(std::make_unique<TSQLLogin>()) {
  FPermissions->ChangeStoreClass(TSQLPermission::StaticClass());
}

TSQLUser::~TSQLUser() = default;

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2005User, TOrigin::tdboSQLSvr)
void TSQL2005User::DeclareProperties(TClassBuilder<TSQL2005User>& B) {
  B.Prop("Login", &TSQL2005User::Login, &TSQL2005User::SetLogin);
  B.Field("UserType", &TSQL2005User::UserType);
  B.Field("Certificate", &TSQL2005User::Certificate);
  B.Field("AsymmetricKey", &TSQL2005User::AsymmetricKey);
  B.Field("DefaultSchema", &TSQL2005User::DefaultSchema);
}

TSQL2005User::TSQL2005User() : FLogin(std::make_unique<TSQL2005Login>()) {
  FPermissions->ChangeStoreClass(TSQLPermission::StaticClass());
  HasDBAccess = true;
}

TSQL2005User::~TSQL2005User() = default;

} // namespace orv
