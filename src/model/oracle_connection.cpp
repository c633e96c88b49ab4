/*
 * Registers, names, checks and copies an Oracle connection description. MissingDetail holds the
 * rules on required details and Validate only asks whether it found anything, so a new requirement
 * belongs in MissingDetail alone. A new field has to be added to both DeclareProperties and Assign
 * to be registered and copied.
 */
#include "model/oracle_connection.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TOracleConnection)
void TOracleConnection::DeclareProperties(TClassBuilder<TOracleConnection>& B) {
  B.Field("Port", &TOracleConnection::Port);
  B.Field("Role", &TOracleConnection::Role);
  B.Field("ConnectStyle", &TOracleConnection::ConnectStyle);
  B.Field("ServiceName", &TOracleConnection::ServiceName);
  B.Field("NameAsSID", &TOracleConnection::NameAsSID);
  B.Field("AuthType", &TOracleConnection::AuthType);
  B.Field("UseProxy", &TOracleConnection::UseProxy);
  B.Field("ProxyType", &TOracleConnection::ProxyType);
  B.Field("ProxyClient", &TOracleConnection::ProxyClient);
  B.Field("ProxyPassword", &TOracleConnection::ProxyPassword);
  B.Field("NetworkAlias", &TOracleConnection::NetworkAlias);
  B.Field("InfoFromOracle", &TOracleConnection::InfoFromOracle);
}

TOracleConnection::TOracleConnection() {
  SetBrackets("\"", "\"");
  SetSchemaToInclude("");
  // A virtual call inside a constructor runs this class's own version, so the value is ltOracle
  // even while a derived object is being built.
  FLoadType = GetLoadType();
}

std::string TOracleConnection::DisplayName() const {
  // A TNS connection with alias "PROD" and no InfoFromOracle shows as "PROD:(Network Alias)".
  if (ConnectStyle == TOraConnectType::octTNS)
    return InfoFromOracle.empty() ? NetworkAlias + ":(Network Alias)" : InfoFromOracle;
  return ServiceName.empty() ? ServerName() : ServerName() + ":" + ServiceName;
}

bool TOracleConnection::Validate(bool) { return MissingDetail().empty(); }

// Returns at the first gap, so the order of the tests is the order in which a user is told of
// them. Basic style with a server and port 1521 but no service gives "ServiceName", whatever the
// user name holds.
std::string TOracleConnection::MissingDetail() const {
  const bool host_style =
      ConnectStyle == TOraConnectType::octBasic || ConnectStyle == TOraConnectType::octManual;
  if (!host_style)
    return IsFilled(NetworkAlias) ? "" : "NetworkAlias";
  if (!IsFilled(ServerName()))
    return "ServerName";
  if (Port == 0)
    return "Port";
  if (!IsFilled(ServiceName))
    return "ServiceName";
  // Operating-system authentication sends neither a user name nor a password.
  if (AuthType == 1)
    return {};
  if (!IsFilled(UserName()))
    return "UserName";
  return IsFilled(Password()) ? "" : "Password";
}

void TOracleConnection::Assign(const TPersistent* Source) {
  TBaseConnection::Assign(Source);
  const auto* src = dynamic_cast<const TOracleConnection*>(Source);
  // A source of another class has already given its shared fields through the base call; the
  // Oracle fields then keep their values.
  if (!src)
    return;
  Port = src->Port;
  Role = src->Role;
  ConnectStyle = src->ConnectStyle;
  ServiceName = src->ServiceName;
  NameAsSID = src->NameAsSID;
  AuthType = src->AuthType;
  UseProxy = src->UseProxy;
  ProxyType = src->ProxyType;
  ProxyClient = src->ProxyClient;
  ProxyPassword = src->ProxyPassword;
  NetworkAlias = src->NetworkAlias;
  InfoFromOracle = src->InfoFromOracle;
}

} // namespace orv
