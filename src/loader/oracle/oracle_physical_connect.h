#pragma once
// TOraclePhysicalConnect: the physical connection to an Oracle server over the user's Oracle
// ODBC driver, with the server's version class, the login's dictionary privileges (read once
// per connection) and the schema list.

#include "db/connect_params.h"
#include "loader/oracle/oracle_version.h"
#include "loader/physical_connect.h"

#include <map>
#include <string>
#include <vector>

namespace orv {

class TOracleConnection;

class TOraclePhysicalConnect : public TBasePhysicalConnect {
  ORV_CLASS(TOraclePhysicalConnect, TBasePhysicalConnect)
public:
  /// A connection through DB; an ODBC connection for Oracle when nil.
  explicit TOraclePhysicalConnect(std::unique_ptr<db::TDbConnection> DB = nullptr);
  ~TOraclePhysicalConnect() override;

  /// True when the server's version has a class (not svoNA).
  bool IsSupported() const override;
  std::string GetDriverDescription() const override;
  /// Comma-separated upper-case user names of sys.all_users without the system schemas;
  /// re-opens the connection and leaves it closed.
  std::string SchemaList() override;
  /// Binds an Oracle description; another kind only sets ErrorMsg.
  void SetConnection(TBaseConnection* AConnection) override;
  /// Connects; false with ErrorMsg (naming the server, never the password) on any failure.
  bool OpenConnection(TBaseConnection* AConnection) override;
  bool CloseConnection() override;
  /// Reads the login's privileges once per connection object; leaves the connection closed.
  bool CheckUserPermissions() override;
  std::string IsNullCmd() const override { return "NVL"; }
  std::string IsNullTxt() const override { return "'$'"; }
  /// The version text read from the server, or "Unknown Server".
  std::string ServerVerAsTxt(TSQLServerVersion Version) const override;

  TOracleConnection* LocalConnectInfo() const;
  /// OpenConnection with the bound description, then IsSupported.
  bool ReOpen();
  /// The version class; the text is read once after each SetConnection.
  TOracleVersion ServerVersion();
  const std::string& ActualServerVersion() const { return FActualServerVersion; }

  bool PermissionsChecked() const { return FPermissionsChecked; }
  bool SelectAnyTable() const { return FSelectAnyTable; }
  bool SelectAnyDictionary() const { return FSelectAnyDictionary; }
  bool CreateAnyTrigger() const { return FCreateAnyTrigger; }
  bool ExecuteAnyProcedure() const { return FExecuteAnyProcedure; }
  bool ExecuteAnyType() const { return FExecuteAnyType; }
  bool SelectAnySequence() const { return FSelectAnySequence; }
  /// Whether the DBA role is enabled in the session; the settings' Role does not count, as no
  /// SYSDBA session is ever opened.
  bool DBARole() const { return FDBARole; }
  bool SelectCatalogRole() const { return FSelectCatalogRole; }
  bool CreateSession() const { return FCreateSession; }

  /// What the driver receives at the next open (the password included: never log it).
  const db::TDbConnectParams& ConnectParams() const { return FParams; }
  /// The ODBC driver name ("odbc_driver") or data source ("dsn") and extra options.
  std::map<std::string, std::string> DriverOptions;

  static constexpr const char* kVersionQuery =
      "Select version From sys.product_component_version Where Upper(product) Like 'ORACLE%' "
      "Or Upper(product) Like 'PERSONAL ORACLE%'";

  /// The display texts of one result row for the data views: bytes as hex digits, other values
  /// as text, each cut at MaxBlobSize characters; object and collection columns as the driver
  /// gives them, "(null)" when Null. A stop request ends the row undelivered.
  void SetRow(TGeneralQuery* RS, TDataStatus Status) override;

private:
  /// Opens Sql on the shared query (closed and cleared first).
  void OpenSql(const std::string& Sql);

  bool FPermissionsChecked = false;
  bool FSelectAnyTable = false;
  bool FSelectAnyDictionary = false;
  bool FCreateAnyTrigger = false;
  bool FExecuteAnyProcedure = false;
  bool FExecuteAnyType = false;
  bool FSelectAnySequence = false;
  bool FDBARole = false;
  bool FSelectCatalogRole = false;
  bool FCreateSession = false;
  bool FVersionRead = false;
  std::string FActualServerVersion;
  db::TDbConnectParams FParams;
};

/// The items of a comma-separated name list with every single quote and blank removed; empty
/// items are left out.
std::vector<std::string> SplitNames(const std::string& List);
/// Every single quote and blank removed and each comma-separated item put in single quotes
/// ("SYS, SYSTEM" gives 'SYS','SYSTEM'); empty for an empty list.
std::string RequoteNameList(const std::string& List);

} // namespace orv
