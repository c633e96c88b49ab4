#pragma once
// TMySQLPhysicalConnect: the physical connection to a MySQL or MariaDB server, with its
// provider options, TLS, server class, database and character-set lists and script rule.

#include "db/connect_params.h"
#include "loader/physical_connect.h"
#include "model/mysql/mysql_schema.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace orv {

class TMySQLConnection;

/// The text a tunnel connection is refused with: no HTTP tunnel exists on this platform.
inline constexpr const char* kMySQLTunnelRefused =
    "The HTTP tunnel connection is not supported. Connect to the MySQL server directly "
    "(with SSL if required) or through a tunnel set up outside the program.";

class TMySQLPhysicalConnect : public TBasePhysicalConnect {
  ORV_CLASS(TMySQLPhysicalConnect, TBasePhysicalConnect)
public:
  /// A connection through DB; a MariaDB Connector/C connection when nil.
  explicit TMySQLPhysicalConnect(std::unique_ptr<db::TDbConnection> DB = nullptr);
  ~TMySQLPhysicalConnect() override;

  bool IsSupported() const override;
  std::string GetDriverDescription() const override { return "MySQL"; }
  /// The description's Database.
  std::string SchemaList() override;
  /// Binds a MySQL description; any other kind only sets ErrorMsg.
  void SetConnection(TBaseConnection* AConnection) override;
  /// Logs in with the description; false with ErrorMsg on failure or for a tunnel.
  bool OpenConnection(TBaseConnection* AConnection) override;
  bool CloseConnection() override;
  std::string IsNullCmd() const override { return "IFNULL"; }
  /// A failed statement ends the script only on a lost connection, a full disk, or when the
  /// consumer of the error row asks to stop.
  /// A lost connection or a full disk ends the script; other errors let it go on.
  bool StopsScriptAfter(const std::exception& Error, const std::string& Message) const override;
  void Set_MaxPacket() override;
  /// The server's version text once classified, else "Unknown Server".
  std::string ServerVerAsTxt(TSQLServerVersion) const override;
  /// The databases, comma-separated; empty when the server cannot be reached.
  std::string GetDatabaseList() override;
  /// The character sets, a carriage return and their default collations (see
  /// GetCollationList); empty when the server gave none.
  std::string GetServerDefaults() override;

  /// The description when it is a TMySQLConnection, else nil.
  TMySQLConnection* LocalConnectInfo() const;
  /// The class of the open connection's server; svMyNA before a successful open.
  TMySQLVersion GetServerVersion();
  TMySQLVersion ServerVersion() const { return FServerVersion; }
  bool IsMariaDB() const { return FIsMariaDB; }
  const std::string& DatabaseList() const { return FDatabaseList; }
  /// "name - description" items joined by ";"; fills CharSetList and CollationList of the
  /// description. "Failed to retrieve data" when reading fails.
  std::string GetCollationList();
  /// Whether the server reports have_ssl DISABLED; sets SSLDisabled.
  bool IsSSLDisabled();
  /// Whether the open session is encrypted (a cipher and a version reported); stores both in
  /// the description.
  bool IsSSLActive();

  /// The provider options set by the last SetConnection, by name.
  const std::map<std::string, std::string>& ProviderOptions() const { return FProviderOptions; }
  /// What the driver receives at the next open.
  const db::TDbConnectParams& ConnectParams() const { return FParams; }
  /// Whether the connection is the program's own session to a server (not one given to it, a
  /// recorded or recording one), so that more sessions like it may be opened beside it.
  bool OwnsSession() const { return FOwnsSession; }

  /// Extra driver options given to every open (a recorded connection's fixture and version).
  std::map<std::string, std::string> DriverOptions;
  int64_t TotalBuffer = 0;
  bool SSLDisabled = false;

protected:
  virtual void ConfigureConnection(const TMySQLConnection& Info);

private:
  /// A driver and whether it is the program's own session (made here).
  using TDriver = std::pair<std::unique_ptr<db::TDbConnection>, bool>;
  static TDriver OwnDriverOr(std::unique_ptr<db::TDbConnection> DB);
  explicit TMySQLPhysicalConnect(TDriver Driver);
  /// The first row's column 1 of a SHOW statement; nullopt without row or for a null.
  std::optional<std::string> ShowValue(const std::string& Statement);

  std::string FDatabaseList;
  std::string FActualVersion;
  TMySQLVersion FServerVersion = TMySQLVersion::svMyNA;
  bool FIsMariaDB = false;
  std::map<std::string, std::string> FProviderOptions;
  db::TDbConnectParams FParams;
  bool FOwnsSession = false;
};

} // namespace orv
