/*
 * Registers, names, checks and copies a PostgreSQL connection description, whose link settings
 * come from TLinkSettings beside the common connection base. Assign therefore works in two steps,
 * first the base part and then the link part.
 */
#include "model/pg_connection.h"

#include "db/client_defaults.h"
#include "model/sql_connection.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TPGConnection)
void TPGConnection::DeclareProperties(TClassBuilder<TPGConnection>& B) {
  B.Prop("Database", &TPGConnection::Database, &TPGConnection::SetDatabase);
  B.Field("Port", &TPGConnection::Port);
  B.Field("UseSSL", &TPGConnection::UseSSL);
  B.Field("CA", &TPGConnection::CA);
  B.Field("Cert", &TPGConnection::Cert);
  B.Field("SSLKey", &TPGConnection::SSLKey);
  B.Field("CipherList", &TPGConnection::CipherList);
  B.Field("UseTunnel", &TPGConnection::UseTunnel);
  B.Field("URL", &TPGConnection::URL);
  B.Field("PHost", &TPGConnection::PHost);
  B.Field("PPort", &TPGConnection::PPort);
  B.Field("PUser", &TPGConnection::PUser);
  B.Field("PPassword", &TPGConnection::PPassword);
}

TPGConnection::TPGConnection() {
  // Port is inherited, so its PostgreSQL default is set here in the body.
  Port = 5432;
  SetBrackets("\"", "\"");
  FLoadType = GetLoadType();
}

std::string TPGConnection::DisplayName() const { return ServerAndDatabase(*this); }

bool TPGConnection::Validate(bool Full) {
  // An empty server or user is the client library's to fill, when it has a source for it.
  using db::TClientValue;
  // An empty server fails only when the client library has no value for it either; the user below
  // follows the same rule.
  if (!IsFilled(ServerName()) && !db::ClientLibraryProvides(db::TDbProvider::dpPostgres, TClientValue::cvHost))
    return false;
  if (!IsFilled(UserName()) && !db::ClientLibraryProvides(db::TDbProvider::dpPostgres, TClientValue::cvUser))
    return false;
  // The database is demanded only by a full check, so a description without one still passes
  // Validate(false).
  return !Full || IsFilled(Database());
}

void TPGConnection::Assign(const TPersistent* Source) {
  TBaseConnection::Assign(Source);
  const auto* src = dynamic_cast<const TPGConnection*>(Source);
  if (!src)
    return;
  // PostgreSQL has no tunnel user or password of its own.
  const std::string huser = HUser, hpassword = HPassword;
  // These three are saved by value before CopyLink and put back after it, because CopyLink would
  // otherwise leave the source's values in them.
  const bool embedded = UseEmbedded;
  CopyLink(*src);
  HUser = huser;
  HPassword = hpassword;
  UseEmbedded = embedded;
}

} // namespace orv
