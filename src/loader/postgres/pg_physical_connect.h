#pragma once
// TPostgreSQLPhysicalConnect: the physical connection of one side to a PostgreSQL server: opens
// with the SSL rules of the load, refuses servers outside PostgreSQL 12 to 18, and lists
// databases and schemas. Also the connect-error texts and the version gate it uses.

#include "loader/physical_connect.h"

#include <cstdint>
#include <string>

namespace orv {

class TPGConnection;

class TPostgreSQLPhysicalConnect : public TBasePhysicalConnect {
  ORV_CLASS(TPostgreSQLPhysicalConnect, TBasePhysicalConnect)
public:
  TPostgreSQLPhysicalConnect();
  /// Over another database-layer connection (a recorded one in tests); DB must speak PostgreSQL.
  explicit TPostgreSQLPhysicalConnect(std::unique_ptr<db::TDbConnection> DB);
  ~TPostgreSQLPhysicalConnect() override;

  /// Open, and the server's major version lies in 12..18.
  bool IsSupported() const override;
  std::string GetDriverDescription() const override { return "PostgreSQL"; }
  /// User schemas that pass the description's system-schema filter, joined by ","; empty with
  /// the reason in ErrorMsg when not open or the query fails.
  std::string SchemaList() override;
  /// The databases the login may connect to, as comma text; "postgres" only when the
  /// description loads system databases.
  std::string GetDatabaseList() override;
  /// False with the reason in ErrorMsg; an unsupported version still opens (IsSupported false).
  bool OpenConnection(TBaseConnection* AConnection) override;
  bool CloseConnection() override;
  /// A failed statement inside a transaction ends the script: the server refuses every later
  /// statement of that transaction, so the first error is the only one to tell, and the
  /// transaction is rolled back. So does a lost connection.
  bool StopsScriptAfter(const std::exception& Error, const std::string& Message) const override;

  int32_t ServerVersionNum() const { return FServerVersionNum; }
  /// The SSL switch notice after a connection that turned SSL on by itself.
  std::string ConnectNotice() const override { return FConnectNotice; }

private:
  bool Attempt(TPGConnection& Connection, std::string& ErrorText);
  bool ReadServerVersion();

  int32_t FServerVersionNum = 0;
  bool FVersionSupported = false;
  std::string FConnectNotice;
  /// Where the last failed connect went, as the client library resolved it.
  std::string FFailedServer;
  std::string FFailedDatabase;
};

namespace PostgreSQL::Load {

/// The database list statement, without "postgres" unless IncludePostgres.
std::string DatabaseListSQL(bool IncludePostgres);
/// True when Message comes back empty: the major version lies in 12..18.
bool CheckServerVersionSupported(int32_t VersionNum, std::string& Message);
/// The user's text for a connect failure; Host and Port fill the could-not-reach text.
std::string DescribeConnectError(const std::string& ErrorText, const std::string& Host, int Port);
/// Whether the failure calls for the opposite SSL setting.
bool IsSSLRetryError(const std::string& ErrorText, bool SSLWasOn);
/// The "PGSSLAUTO:1|" / "PGSSLAUTO:0|" success notice after an automatic switch.
std::string SSLAutoNotice(bool SSLNowOn);
/// Comma text: items with blanks, commas or double quotes quoted, inner quotes doubled.
std::string CommaText(const std::vector<std::string>& Items);

/// The text when a server refuses the TLS that the description asks for; TLS is never switched
/// off by the program.
inline constexpr const char* TlsRefusedMessage =
    "The PostgreSQL server does not accept encrypted connections, and this connection asks for "
    "SSL. SQL Larch does not switch SSL off by itself: turn off Use SSL for this connection "
    "only if an unencrypted connection to this server is acceptable.";

} // namespace PostgreSQL::Load

} // namespace orv
