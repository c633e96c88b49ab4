/*
 * Opens a SQL Server connection and answers questions about the server and its database from small
 * catalog queries. OpenConnection binds the description through SetConnection, then opens with the
 * parameters built there. ServerVersion is detected on first need and decides which system tables
 * or views the later queries use; DBCompatLevel fills the database fields in one read. The queries
 * share FQ(), so they run one at a time, and a new one closes the last and clears its parameters.
 * Failures mostly end as ErrorMsg, a fallback value or a marker text, not as an exception.
 */
#include "loader/sqlserver/sql_physical_connect.h"

#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "db/db_error.h"
#include "db/odbc_connection.h"
#include "loader/sqlserver/sql_connection_text.h"
#include "loader/sqlserver/sql_server_version.h"
#include "model/sql_connection.h"

#include <fmt/format.h>

#include <cctype>
#include <chrono>

namespace orv {

ORV_IMPLEMENT_CLASS(TSQLPhysicalConnect)
void TSQLPhysicalConnect::DeclareProperties(TClassBuilder<TSQLPhysicalConnect>&) {}

using enum TSQLServerVersion;

static const char* kWrongConnectionKind =
    "The connection is not a type that is expected. Following an error of this type we "
    "recommed either check for updates or reinstall.";

// The 32-bit value wraps after about 49.7 days. An unsigned 32-bit difference still holds across
// the wrap: 10 minus 4294967290 gives 16.
static uint32_t SteadyMs() {
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

TSQLPhysicalConnect::TSQLPhysicalConnect(std::unique_ptr<db::TDbConnection> DB)
    : TBasePhysicalConnect(DB ? std::move(DB)
                              : db::CreateOdbcConnection(db::TDbProvider::dpSQLServer)) {
  ExecDelim = "go";
  // Set here already, so ConnectParams names the provider before a description is bound.
  FParams.Provider = db::TDbProvider::dpSQLServer;
  // A clock that is already set stays in use. The steady clock is the fallback because a change of
  // the system time does not move it.
  if (!TickCount)
    TickCount = SteadyMs;
}

TSQLPhysicalConnect::~TSQLPhysicalConnect() = default;

// Null when nothing is bound or the bound description is of another kind, so callers test it
// before use.
TSQLConnection* TSQLPhysicalConnect::LocalConnectInfo() const {
  return dynamic_cast<TSQLConnection*>(ConnectInfo());
}

bool TSQLPhysicalConnect::IsSupported() const {
  // ServerVersion caches what it finds, hence the cast; asking a const object may therefore run a
  // query on the first call.
  return const_cast<TSQLPhysicalConnect*>(this)->ServerVersion() != svNA;
}

std::string TSQLPhysicalConnect::GetDriverDescription() const {
  const TSQLConnection* info = LocalConnectInfo();
  // Works without a bound description too: the driver type then counts as adtUnknown.
  const std::string kind = ADODriverTypeText(info ? info->DriverType : TADODriverType::adtUnknown);
  return kind + ", ODBC (FreeTDS)";
}

std::string TSQLPhysicalConnect::ServerVerAsTxt(TSQLServerVersion Version) const {
  return SQLServerVersionText(Version);
}

void TSQLPhysicalConnect::SetConnection(TBaseConnection* AConnection) {
  // OpenConnection judges this call by ErrorMsg alone, so a message left by an earlier attempt has
  // to go first.
  SetErrorMsg("");
  FActualVersion.clear();
  auto* info = dynamic_cast<TSQLConnection*>(AConnection);
  // A null description fails the cast as well and gets the same message. The base connection is
  // not touched in that case.
  if (!info) {
    SetErrorMsg(kWrongConnectionKind);
    return;
  }
  if (!DB()) {
    SetErrorMsg("Internal Error - Database connection not created");
    return;
  }
  TBasePhysicalConnect::SetConnection(AConnection);
  // DriverOptions are taken in at this point; options added later reach the driver after the next
  // SetConnection.
  FParams = BuildSQLServerConnectParams(*info, DriverOptions);
}

bool TSQLPhysicalConnect::OpenConnection(TBaseConnection* AConnection) {
  SetConnection(AConnection);
  if (!ErrorMsg().empty())
    return false;
  TSQLConnection& info = *LocalConnectInfo();
  // Refused before the driver is called, so no connection attempt is made with an authentication
  // kind that cannot work here.
  if (std::optional<std::string> refusal = SQLServerAuthRefusal(info)) {
    SetErrorMsg(*refusal);
    return false;
  }
  // Taken just before Open so that the difference covers the whole connect. Exactly 3000 ms is not
  // slow, 3001 ms is. The flag is set on a slow connect and not reset on a fast one.
  const uint32_t started = TickCount();
  try {
    DB()->Open(FParams);
  } catch (const std::exception& e) {
    std::string message = db::ErrorMessageOf(e);
    // Added before the error text is built, so the hint is part of what SQLServerConnectErrorText
    // works on.
    if (info.Encrypt)
      message += "\r\nEncrypted connection is active - see project options";
    std::string text = SQLServerConnectErrorText(message, info.ServerName(), info.Database());
    // The user must learn which server failed, whatever the driver's own wording.
    if (text.find(info.ServerName()) == std::string::npos)
      text = fmt::format("Cannot connect to SQL Server {}|{}", info.ServerName(), text);
    SetErrorMsg(text);
    // The message is already stored, so closing cannot replace the reason for the failure.
    DB()->Close();
    return false;
  }
  // On a slow link the catalog query reads one row per fetch; the ODBC driver fetches row by
  // row already, so the flag is kept for the description and the user to see.
  if (TickCount() - started > kSlowConnectMs)
    info.IsSlowConnect = true;
  return true;
}

bool TSQLPhysicalConnect::CloseConnection() {
  return CloseQueryAndDatabase(/*DriverMessageOnly=*/false);
}

// FQ() must exist, which the callers check. Read has to copy what it needs, because the query is
// closed right after it. Without a row Read is not called and the caller's variables keep their
// starting values. If Open or Read throws, the closing line is skipped, and the next call's
// opening Close clears up.
template <class F> bool TSQLPhysicalConnect::ReadFirstRow(const std::string& Sql, F&& Read) {
  TGeneralQuery& query = *FQ();
  query.Close();
  query.ClearParams();
  query.SetSQL(Sql);
  query.Open();
  const bool found = !query.Eof();
  if (found)
    Read(query);
  query.Close();
  return found;
}

TSQLServerVersion TSQLPhysicalConnect::ServerVersion() {
  if (!ConnectInfo() || !FQ())
    return svNA;
  // A known class ends the call at once. svNA doubles as "not known yet", so a detection that
  // failed is tried again on the next call.
  if (FServerVersion != svNA)
    return FServerVersion;
  try {
    // A version text kept from an earlier call is classified again without asking the server.
    if (FActualVersion.empty()) {
      ReadFirstRow("SELECT SERVERPROPERTY('productversion'), SERVERPROPERTY('edition')",
                   [&](TGeneralQuery& Q) {
                     FActualVersion = Q.FieldAsString(0, "", true);
                     FActualEdition = Q.FieldAsString(1, "", true);
                   });
      ConnectInfo()->ActualVersion = FActualVersion;
      ActualVersion = FActualVersion;
    }
    FServerVersion = ClassifySQLServerVersion(FActualVersion, FActualEdition, FIsAzure);
  } catch (const std::exception& e) {
    // The exception may have skipped the Close in ReadFirstRow; the query must be closed before
    // the fallback uses it.
    FQ()->Close();
    // SQL Server 7 has no SERVERPROPERTY; its version stands in @@VERSION.
    if (FActualVersion.empty()) {
      try {
        ReadFirstRow("SELECT @@VERSION", [&](TGeneralQuery& Q) {
          FActualVersion = VersionFromBanner(Q.FieldAsString(0, "", true));
        });
      } catch (const std::exception&) {
        FQ()->Close();
      }
    }
    // When the fallback brings no version either, the error reported is that of the first query,
    // not that of the fallback.
    if (FActualVersion.empty()) {
      SetErrorMsg(db::ErrorMessageOf(e));
      return svNA;
    }
    ConnectInfo()->ActualVersion = FActualVersion;
    ActualVersion = FActualVersion;
    FServerVersion = ClassifySQLServerVersion(FActualVersion, FActualEdition, FIsAzure);
  }
  return FServerVersion;
}

std::string VersionFromBanner(const std::string& Banner) {
  // "Microsoft SQL Server  7.00 - 7.00.1063 (Intel X86) ...": the number after " - ".
  const size_t dash = Banner.find(" - ");
  if (dash == std::string::npos)
    return {};
  // In the sample banner this lands on the 7 after the dash. The loop below then runs to the blank
  // before the bracket and gives "7.00.1063".
  size_t begin = Banner.find_first_not_of(' ', dash + 3);
  if (begin == std::string::npos)
    return {};
  size_t end = begin;
  // The cast matters because isdigit is undefined for a negative char, which a non-ASCII byte can
  // be.
  while (end < Banner.size() && (std::isdigit(static_cast<unsigned char>(Banner[end])) ||
                                 Banner[end] == '.'))
    ++end;
  // The first character must be a digit: ".5" and "abc" both give an empty text.
  return end > begin && std::isdigit(static_cast<unsigned char>(Banner[begin]))
             ? Banner.substr(begin, end - begin)
             : std::string();
}

bool IsSQLServerTimeout(const std::exception& Error) {
  if (const auto* db_error = dynamic_cast<const db::EDbError*>(&Error);
      db_error && db_error->SqlState() == "HYT00")
    return true;
  const std::string message = db::ErrorMessageOf(Error);
  // 37 is the length of the compared text, so whatever follows the code is ignored. A shorter
  // message is compared whole, as substr does not throw here.
  return SameText(message.substr(0, 37), "OLE DB error occurred. Code 80040E31h");
}

std::string TSQLPhysicalConnect::StatementErrorText(const std::exception& Error) const {
  return IsSQLServerTimeout(Error)
             ? "Cannot complete task possibly due to timeout or server failure with limited disk "
               "space.\r\nTry edit the project and set a higher Command Timeout. Code 80040E31h"
             : db::ErrorMessageOf(Error);
}

// The limit counts hex digits, not bytes, and leaves out the "0x". Bytes 12 AB CD with a limit of
// 4 give "0x12AB.."; a limit of 0 or less means no cut.
static std::string HexText(const db::TDbBytes& Bytes, int MaxHexDigits) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(Bytes.size() * 2);
  for (const auto byte : Bytes) {
    // As an unsigned value both halves lie between 0 and 15, so the digit lookup stays in its
    // table for bytes of 80 hex and above.
    const auto value = static_cast<unsigned char>(byte);
    hex += kDigits[value >> 4];
    hex += kDigits[value & 15];
  }
  if (MaxHexDigits > 0 && hex.size() > static_cast<size_t>(MaxHexDigits))
    return "0x" + hex.substr(0, static_cast<size_t>(MaxHexDigits)) + "..";
  return "0x" + hex;
}

std::string TSQLPhysicalConnect::CellText(const db::TDbQuery& Query, int Index) const {
  // Tested before the type, so the typed reads below meet real values only.
  if (Query.IsNull(Index))
    return "(null)";
  switch (Query.FieldDef(Index).DataType) {
  case db::TFieldType::ftBoolean:
    return Query.AsBoolean(Index) ? "True" : "False";
  case db::TFieldType::ftBlob:
  case db::TFieldType::ftGraphic:
    // Decided before AsBytes, so the bytes are not fetched from the query when blob values are not
    // wanted.
    if (!ReturnBlobsValues)
      return "(blob)";
    return HexText(Query.AsBytes(Index), MaxBlobSize);
  case db::TFieldType::ftBytes:
  case db::TFieldType::ftVarBytes: {
    const db::TDbBytes bytes = Query.AsBytes(Index);
    // An empty binary value shows as an empty text, while an empty blob above shows as "0x".
    return bytes.empty() ? std::string() : HexText(bytes, MaxBlobSize);
  }
  case db::TFieldType::ftADT:
  case db::TFieldType::ftArray:
  case db::TFieldType::ftReference:
  case db::TFieldType::ftDataSet:
  case db::TFieldType::ftCursor:
  case db::TFieldType::ftObject:
    // Structured values have no text of their own (exact decimals do: they read as written).
    return "(Unknown data type)";
  default:
    return Query.AsString(Index);
  }
}

void TSQLPhysicalConnect::SetRow(TGeneralQuery* RS, TDataStatus Status) {
  if (!OnDataLoad)
    return;
  auto row = std::make_unique<TRowData>();
  // Without a query the row has no cells, but its status still reaches the handler.
  if (RS) {
    const db::TDbQuery& query = RS->Query();
    for (int i = 0; i < query.FieldCount(); ++i) {
      // Checked before each cell, so a wide row can be left halfway. The unfinished row is
      // discarded and the handler is not called for it.
      if (StopRequested()) {
        SetErrorMsg("Cancelled by user");
        return;
      }
      // One unreadable cell must not lose the row. The placeholder also keeps the later cells in
      // their own columns.
      try {
        row->ColData.push_back(CellText(query, i));
      } catch (const std::exception&) {
        row->ColData.emplace_back("<Data Read Error>");
      }
    }
  }
  row->Status = static_cast<int32_t>(Status);
  // The handler takes over ownership of the row.
  OnDataLoad(this, std::move(row), 0, Status);
}

std::string TSQLPhysicalConnect::SchemaList() {
  if (!FQ())
    return "Error during list load.";
  try {
    TGeneralQuery& query = *FQ();
    query.Close();
    query.ClearParams();
    // The join looks at each schema's owner. Schemas owned by a database role (type R) drop out,
    // and so do those whose owner has no default schema.
    query.SetSQL("select s.name from sys.schemas as s\n"
                 "inner join [sys].database_principals as dp\n"
                 "on dp.principal_id = s.principal_id\n"
                 "where type in ('A', 'C', 'K','S','U') AND (NOT default_schema_name IS NULL)\n"
                 "order by s.name");
    query.Open();
    std::string list;
    for (; !query.Eof(); query.Next()) {
      if (query.FieldIsNull(0))
        continue;
      if (!list.empty())
        list += ",";
      list += query.FieldAsString(0, "", false);
    }
    query.Close();
    return list;
  } catch (const std::exception&) {
    AddCaughtDiagnostic("loader", "The database's schema list could not be read");
    return "Error during list load.";
  }
}

std::string TSQLPhysicalConnect::GetDatabaseList() {
  FDatabaseList.clear();
  if (!FQ())
    return {};
  try {
    const TSQLServerVersion version = ServerVersion();
    // The old versions have no sys.databases. An unknown version takes the catalog view.
    std::string sql = version == sv7 || version == sv8
                          ? "Select name From master.dbo.sysdatabases WITH (NOLOCK)"
                          : "Select name From sys.databases WITH (NOLOCK)";
    if (!LocalConnectInfo()->LoadSystemDatabases)
      sql += "\nWhere Not name in ('master', 'model', 'msdb', 'tempdb')";
    sql += "\nOrder By name";
    TGeneralQuery& query = *FQ();
    query.Close();
    query.ClearParams();
    query.SetSQL(sql);
    query.Open();
    for (; !query.Eof(); query.Next()) {
      if (!FDatabaseList.empty())
        FDatabaseList += ",";
      // The quotes keep a comma inside a name apart from the separators: the names a,b and c give
      // "a,b","c".
      FDatabaseList += "\"" + DoubleQuotes(query.FieldAsString(0, "", false)) + "\"";
    }
    query.Close();
    return FDatabaseList;
  } catch (const std::exception& e) {
    SetErrorMsg(fmt::format(
        "Connection or Query error while attempting to load the list of databases|{}",
        db::ErrorMessageOf(e)));
    return {};
  }
}

// Names the state number for rows without a description: 6 gives OFFLINE and 10 OFFLINE_SECONDARY.
// The range test protects the table, so -1, 8 and 9 give an empty text.
static std::string StateName(int32_t State) {
  static const char* kNames[] = {"ONLINE",  "RESTORING", "RECOVERING", "RECOVERY_PENDING",
                                 "SUSPECT", "EMERGENCY", "OFFLINE",    "COPYING"};
  if (State >= 0 && State <= 7)
    return kNames[State];
  return State == 10 ? "OFFLINE_SECONDARY" : "";
}

std::string TSQLPhysicalConnect::DescribeDatabaseState() {
  const TSQLConnection* info = LocalConnectInfo();
  return info ? DescribeDatabaseState(info->Database()) : std::string();
}

std::string TSQLPhysicalConnect::DescribeDatabaseState(const std::string& DatabaseName) {
  if (!LocalConnectInfo() || DatabaseName.find_first_not_of(" \t") == std::string::npos || !FQ())
    return {};
  const TSQLServerVersion version = ServerVersion();
  // These versions have no sys.databases to ask, and the state stays undescribed.
  if (version == svNA || version == sv7 || version == sv8)
    return {};
  std::string result;
  try {
    ReadFirstRow("SELECT db.state, db.state_desc FROM sys.databases db WHERE db.name = " +
                     SQLServerLiteral(DatabaseName),
                 [&](TGeneralQuery& Q) {
                   // A null state is kept as -1. The server's own description comes first, and
                   // StateName helps out when it is empty.
                   DatabaseState = Q.FieldIsNull(0) ? -1 : Q.FieldAsInt(0, -1);
                   result = Q.FieldAsString(1, "", true);
                   if (result.empty())
                     result = StateName(DatabaseState);
                 });
  } catch (const std::exception&) {
    result.clear();
  }
  // Online, not listed and not readable all come back as an empty text, so a caller cannot tell
  // them apart by the result.
  return SameText(result, "ONLINE") ? std::string() : result;
}

// ReadDatabaseFacts reads these columns by position: level, collation, state, auto cleanup,
// directory, non-transacted access, retention period, retention unit. A changed query must keep
// that order. The text ends in "name = " because the caller appends the quoted name.
static std::string CompatQuery(TSQLServerVersion Version) {
  switch (Version) {
  case sv8:
    return "SELECT cmptlevel, 'None' as collation_name FROM master.dbo.sysdatabases WHERE name = ";
  case sv9:
    return "SELECT db.compatibility_level, db.collation_name, db.state FROM sys.databases db "
           "WHERE db.name = ";
  case sv10:
  case svAZ12:
    // The two constants hold places 4 and 5, where the longer query has its FILESTREAM columns, so
    // that the retention columns stay at 6 and 7.
    return "SELECT db.compatibility_level, db.collation_name, db.state, ctd.is_auto_cleanup_on, "
           " '' as nodir, 0 as nontran,ctd.retention_period, ctd.retention_period_units_desc "
           "FROM sys.databases db LEFT JOIN sys.change_tracking_databases ctd ON db.database_id "
           "= ctd.database_id WHERE db.name = ";
  case sv11:
  case sv14:
  case sv16:
  case sv17:
  case sv19:
  case sv22:
  case sv25:
    return "SELECT db.compatibility_level, db.collation_name, db.state, ctd.is_auto_cleanup_on, "
           "dfo.directory_name, dfo.non_transacted_access,ctd.retention_period, "
           "ctd.retention_period_units_desc FROM sys.databases db LEFT JOIN "
           "sys.change_tracking_databases ctd ON db.database_id = ctd.database_id LEFT JOIN "
           "sys.database_filestream_options dfo ON db.database_id = dfo.database_id WHERE "
           "db.name = ";
  // An empty text tells ReadDatabaseFacts to read nothing, which leaves the level as it was.
  case svNA:
  case sv7:
  case svAZ:
    break;
  }
  return {};
}

// Compatibility levels are ten times the server's major version: 110 gives 11 and sv11, 120 gives
// 12 and sv14. A level outside the table, such as 180, counts as sv16. The caller filters out 0
// first, which would otherwise end in that default too.
static TSQLServerVersion LevelClass(int Level) {
  switch (Level / 10) {
  case 7: return sv7;
  case 8: return sv8;
  case 9: return sv9;
  case 10: return sv10;
  case 11: return sv11;
  case 12: return sv14;
  case 13: return sv16;
  case 14: return sv17;
  case 15: return sv19;
  case 16: return sv22;
  case 17: return sv25;
  default: return sv16;
  }
}

void TSQLPhysicalConnect::ReadDatabaseFacts(TSQLServerVersion Version) {
  const std::string text = CompatQuery(Version);
  if (text.empty())
    return;
  // 0 means that no row came back, whereas a row with a null level counts as 90 and so as sv9. For
  // svAZ12 the number does not matter, since the class is set directly.
  int level = 0;
  ReadFirstRow(text + SQLServerLiteral(LocalConnectInfo()->Database()), [&](TGeneralQuery& Q) {
    level = Q.FieldIsNull(0) ? 90 : Q.FieldAsInt(0, 90);
    FDatabaseCollation = Q.FieldIsNull(1) ? "None" : Q.FieldAsString(1, "", true);
    // The sv8 query returns level and collation only; the fields below keep their defaults.
    if (Version == sv8 || Q.FieldCount() < 3)
      return;
    // The level and collation stand even when a value of the state, change-tracking or
    // FILESTREAM group does not read.
    try {
      if (!Q.FieldIsNull(2))
        DatabaseState = Q.FieldAsInt(2, -1);
      // The sv9 query ends with the state, so reading on would ask for columns that do not exist.
      if (Version == sv9 || Q.FieldCount() < 8)
        return;
      // The left join gives null here when the database has no change-tracking row, so any value,
      // even 0, means that tracking is on.
      ChangeTrackDB = !Q.FieldIsNull(3);
      CT_Auto_Cleanup = Q.FieldAsInt(3, 0) == 1;
      Retention_Period = Q.FieldAsInt(6, 0);
      Retention_Desc = Q.FieldAsString(7, "", true);
      if (!Q.FieldIsNull(4))
        FSDirectoryName = Q.FieldAsString(4, "", true);
      if (!Q.FieldIsNull(5))
        NonTransAccess = Q.FieldAsInt(5, 0);
    } catch (const std::exception&) {
      AddCaughtDiagnostic("sql server", "reading the database's state and change tracking");
    }
  });
  // A database the server does not list has no level: it stays unknown (no conversion to
  // another version's rules) rather than reading as SQL Server 2016.
  FActualCompLevel = Version == svAZ12 ? svAZ12 : level == 0 ? svNA : LevelClass(level);
}

TSQLServerVersion TSQLPhysicalConnect::DBCompatLevel() {
  // Without a description, database name or query nothing is marked as read, so a later call can
  // still do the reading.
  const TSQLConnection* info = LocalConnectInfo();
  if (!info || info->Database().empty() || !FQ())
    return svNA;
  const TSQLServerVersion version = ServerVersion();
  if (FCompLevelRead)
    return FActualCompLevel;
  try {
    ReadDatabaseFacts(version);
  } catch (const std::exception&) {
    // If the facts cannot be read, the server's own version stands in for the level.
    FActualCompLevel = version;
  }
  // Set after a failure as well, so the queries are not repeated on every call.
  FCompLevelRead = true;
  return FActualCompLevel;
}

const std::string& TSQLPhysicalConnect::DatabaseCollation() {
  // Called for its side effect: the first call fills the collation, which reads "None" where the
  // server gave null.
  DBCompatLevel();
  return FDatabaseCollation;
}

std::string NormaliseServerFolder(const std::string& Path) {
  // "None" marks a folder the server would not give, and empty one it was not asked for:
  // neither is a folder, so neither gets a separator (a lone "\" or "None\" would be
  // written into a database's file clause as if it were one).
  if (Path.empty() || Path == "None")
    return Path;
  // A Linux server answers with "/" paths; a Windows one with "\".
  const char separator =
      Path.find('\\') == std::string::npos && Path.find('/') != std::string::npos ? '/' : '\\';
  std::string folder = Path;
  const size_t last_separator = folder.find_last_of(separator);
  // The search starts at the last separator, so a dot in a parent folder does not count.
  // "C:\SQL.1\Data" stays and gets a closing "\", while "C:\Data\master.mdf" is cut to "C:\Data\".
  const size_t dot = folder.find('.', last_separator == std::string::npos ? 0 : last_separator);
  if (dot != std::string::npos && last_separator != std::string::npos)
    folder.erase(last_separator + 1);
  // back() needs a non-empty text: empty input has returned above, and the cut leaves at least the
  // separator.
  if (folder.back() != separator)
    folder += separator;
  return folder;
}

std::string TSQLPhysicalConnect::DefaultPaths() {
  FDefaultFilePath.clear();
  FDefaultLogPath.clear();
  const TSQLServerVersion version = ServerVersion();
  if (version == svAZ || version == svAZ12) {
    // The marker is not empty, so DefaultFilePath and DefaultLogPath take it as an answer and do
    // not ask again.
    FDefaultFilePath = FDefaultLogPath = "None";
    return "AZURE";
  }
  if (version == svNA || version == sv7 || version == sv8 || !FQ())
    return {};
  // The registry value comes first. If it is null, the physical name of master's own file is
  // taken: file 1 for data, file 2 for the log. That is a full file name, which
  // NormaliseServerFolder later cuts to its folder.
  auto batch = [](const char* Value, int FileId) {
    return fmt::format("DECLARE @DF nvarchar(512)\n"
                       "EXEC master.dbo.xp_instance_regread N'HKEY_LOCAL_MACHINE',"
                       "N'Software\\Microsoft\\MSSQLServer\\MSSQLServer',N'{}',@DF OUTPUT\n"
                       "IF (@DF IS NULL)\n"
                       "   select @DF = physical_name from master.sys.database_files where "
                       "file_id = {}\n"
                       "select @DF as FP",
                       Value, FileId);
  };
  // Each folder is asked on its own: a server that refuses the data folder's registry read
  // may still give the log folder.
  try {
    ReadFirstRow(batch("DefaultData", 1), [&](TGeneralQuery& Q) {
      FDefaultFilePath = Q.FieldAsString(0, "", true);
    });
  } catch (const std::exception&) {
    AddCaughtDiagnostic("sql server", "reading the default data folder");
    // Both get the marker, and a log folder read successfully below replaces the second one.
    FDefaultFilePath = FDefaultLogPath = "None";
  }
  try {
    ReadFirstRow(batch("DefaultLog", 2), [&](TGeneralQuery& Q) {
      FDefaultLogPath = Q.FieldAsString(0, "", true);
    });
  } catch (const std::exception&) {
    AddCaughtDiagnostic("sql server", "reading the default log folder");
    FDefaultFilePath = FDefaultLogPath = "None";
  }
  try {
    FDefaultFilePath = NormaliseServerFolder(FDefaultFilePath);
    FDefaultLogPath = NormaliseServerFolder(FDefaultLogPath);
    // Both folders are stored before DatabaseCollation runs, which may send a query of its own.
    return FDefaultFilePath + "\r" + FDefaultLogPath + "\r" + DatabaseCollation();
  } catch (const std::exception& e) {
    SetErrorMsg(fmt::format(
        "Connection or Query error while attempting to load the default paths|{}", e.what()));
    FDefaultFilePath = FDefaultLogPath = "None";
    return {};
  }
}

const std::string& TSQLPhysicalConnect::DefaultFilePath() {
  // Empty means not read yet. A server that yields no folder is asked again on the next call,
  // unless the marker "None" was stored.
  if (FDefaultFilePath.empty())
    DefaultPaths();
  return FDefaultFilePath;
}

const std::string& TSQLPhysicalConnect::DefaultLogPath() {
  if (FDefaultLogPath.empty())
    DefaultPaths();
  return FDefaultLogPath;
}

} // namespace orv
