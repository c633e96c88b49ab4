#include "model/mysql_connection.h"

#include "db/client_defaults.h"
#include "model/sql_connection.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TMySQLConnection)
void TMySQLConnection::DeclareProperties(TClassBuilder<TMySQLConnection>& B) {
  B.Prop("Database", &TMySQLConnection::Database, &TMySQLConnection::SetDatabase);
  B.Field("Port", &TMySQLConnection::Port);
  B.Field("LoadSystemDatabases", &TMySQLConnection::LoadSystemDatabases);
  B.Field("UseExternDLL", &TMySQLConnection::UseExternDLL);
  B.Field("UseEmbedded", &TMySQLConnection::UseEmbedded);
  B.Field("UseSSL", &TMySQLConnection::UseSSL);
  B.Field("CA", &TMySQLConnection::CA);
  B.Field("Cert", &TMySQLConnection::Cert);
  B.Field("SSLKey", &TMySQLConnection::SSLKey);
  B.Field("CipherList", &TMySQLConnection::CipherList);
  B.Field("UseTunnel", &TMySQLConnection::UseTunnel);
  B.Field("URL", &TMySQLConnection::URL);
  B.Field("PHost", &TMySQLConnection::PHost);
  B.Field("PPort", &TMySQLConnection::PPort);
  B.Field("PUser", &TMySQLConnection::PUser);
  B.Field("PPassword", &TMySQLConnection::PPassword);
  B.Field("HUser", &TMySQLConnection::HUser);
  B.Field("HPassword", &TMySQLConnection::HPassword);
  B.Field("AltProtocol", &TMySQLConnection::AltProtocol);
}

TMySQLConnection::TMySQLConnection() {
  Port = 3306;
  SetBrackets("`", "`");
  FLoadType = GetLoadType();
}

std::string TMySQLConnection::DisplayName() const { return ServerAndDatabase(*this); }

bool TMySQLConnection::Validate(bool Full) {
  // An empty server or user is the client library's to fill, when it has a source for it.
  using db::TClientValue;
  if (!IsFilled(ServerName()) && !db::ClientLibraryProvides(db::TDbProvider::dpMySQL, TClientValue::cvHost))
    return false;
  if (!IsFilled(UserName()) && !db::ClientLibraryProvides(db::TDbProvider::dpMySQL, TClientValue::cvUser))
    return false;
  return !Full || IsFilled(Database());
}

void TMySQLConnection::Assign(const TPersistent* Source) {
  TBaseConnection::Assign(Source);
  const auto* src = dynamic_cast<const TMySQLConnection*>(Source);
  if (!src)
    return;
  const std::string version = SSL_Version, cipher = SSL_Cipher;
  CopyLink(*src);
  SSL_Version = version;
  SSL_Cipher = cipher;
}

} // namespace orv
