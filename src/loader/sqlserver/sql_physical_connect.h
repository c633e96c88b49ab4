#pragma once
// TSQLPhysicalConnect: the physical connection to SQL Server or Azure SQL Database (FreeTDS over
// ODBC), with its server version class, the database facts read over it (state, compatibility
// level, collation, change tracking, FILESTREAM, default folders) and the schema list.

#include "db/connect_params.h"
#include "loader/physical_connect.h"

#include <map>
#include <string>

namespace orv {

class TSQLConnection;

class TSQLPhysicalConnect : public TBasePhysicalConnect {
  ORV_CLASS(TSQLPhysicalConnect, TBasePhysicalConnect)
public:
  /// A connection through DB; an ODBC connection for SQL Server when nil.
  explicit TSQLPhysicalConnect(std::unique_ptr<db::TDbConnection> DB = nullptr);
  ~TSQLPhysicalConnect() override;

  bool IsSupported() const override;
  /// The driver type's text (kept as stored, never rewritten) and the ODBC driver used.
  std::string GetDriverDescription() const override;
  /// Comma-separated schema names; "Error during list load." when reading fails.
  std::string SchemaList() override;
  /// Quoted, comma-separated database names; empty with ErrorMsg on failure.
  std::string GetDatabaseList() override;
  /// Data folder, CR, log folder, CR, collation.
  std::string GetServerDefaults() override { return DefaultPaths(); }
  /// Binds a SQL Server description; another kind only sets ErrorMsg.
  void SetConnection(TBaseConnection* AConnection) override;
  /// Connects; false with ErrorMsg (naming the server) on any failure, nothing left open.
  bool OpenConnection(TBaseConnection* AConnection) override;
  bool CloseConnection() override;
  std::string ServerVerAsTxt(TSQLServerVersion Version) const override;

  /// The display text of one cell: "(null)", "True"/"False", "0x" hex for binary values (cut
  /// after MaxBlobSize hex digits with ".."; "(blob)" for blobs when blob values are not
  /// returned), and the server's own text for every other type, so that decimals stay exact,
  /// floats round-trip and datetime2, time and datetimeoffset keep their fraction and offset.
  std::string CellText(const db::TDbQuery& Query, int Index) const;

  /// A script statement's failure in the server's words; a time-out with advice on the command
  /// time-out.
  std::string StatementErrorText(const std::exception& Error) const override;

protected:
  void SetRow(TGeneralQuery* RS, TDataStatus Status) override;
public:

  TSQLConnection* LocalConnectInfo() const;
  /// The version class, detected once per connection; svNA while unknown.
  TSQLServerVersion ServerVersion();
  bool IsAzure() const { return FIsAzure; }
  const std::string& ActualEdition() const { return FActualEdition; }

  /// The compatibility class of the current database, read once with collation, state,
  /// change tracking and FILESTREAM settings.
  TSQLServerVersion DBCompatLevel();
  const std::string& DatabaseCollation();
  /// The state description ("OFFLINE"), empty when online or unknown.
  /// Of the database the connection names.
  std::string DescribeDatabaseState();
  std::string DescribeDatabaseState(const std::string& DatabaseName) override;
  /// Reads the server's default data and log folders; see GetServerDefaults.
  std::string DefaultPaths();
  const std::string& DefaultFilePath();
  const std::string& DefaultLogPath();

  bool ChangeTrackDB = false;
  std::string FSDirectoryName;
  int32_t NonTransAccess = 0;
  int32_t DatabaseState = -1;
  int32_t Retention_Period = 0;
  std::string Retention_Desc;
  bool CT_Auto_Cleanup = false;
  bool UseServerSideCursor = false;

  /// What the driver receives at the next open (the password included: never log it).
  const db::TDbConnectParams& ConnectParams() const { return FParams; }
  /// Extra driver options given to every open ("sslrootcert", a recorded fixture).
  std::map<std::string, std::string> DriverOptions;
  /// Milliseconds after which a connect counts as slow.
  static constexpr uint32_t kSlowConnectMs = 3000;

private:
  /// The first row of Sql on the catalog query, read by Read; false without a row.
  template <class F> bool ReadFirstRow(const std::string& Sql, F&& Read);
  void ReadDatabaseFacts(TSQLServerVersion Version);

  bool FIsAzure = false;
  TSQLServerVersion FServerVersion = TSQLServerVersion::svNA;
  std::string FActualVersion;
  std::string FActualEdition;
  TSQLServerVersion FActualCompLevel = TSQLServerVersion::svNA;
  bool FCompLevelRead = false;
  std::string FDatabaseList;
  std::string FDatabaseCollation;
  std::string FDefaultFilePath;
  std::string FDefaultLogPath;
  db::TDbConnectParams FParams;
};

/// Whether a statement failure is the driver's query timeout (SQLSTATE HYT00, or the OLE DB
/// code 80040E31h of older providers).
bool IsSQLServerTimeout(const std::exception& Error);

/// The version number of an @@VERSION banner ("7.00.1063"), or empty.
std::string VersionFromBanner(const std::string& Banner);

/// A folder text for a server default path: a file name is cut to its folder, and the
/// folder ends in the server's own separator ("/" when the path holds one and no "\").
/// The marker "None" and an empty text stay as they are.
std::string NormaliseServerFolder(const std::string& Path);

} // namespace orv
