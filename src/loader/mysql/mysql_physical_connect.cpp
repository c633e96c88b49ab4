/*
 * Opens one MySQL or MariaDB session from a connection description and asks it about its version,
 * databases, character sets and encryption. Binding a description clears the error and version
 * text and builds FParams, which the open hands to the driver; each open binds again, so edits to
 * the description take effect there. The questions share the query FQ(), which is closed before
 * each reuse. The packet-size and database-list methods end the session when done, whereas the SSL
 * checks use one already open and leave it open.
 */
#include "loader/mysql/mysql_physical_connect.h"

#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "db/db_error.h"
#include "db/mysql_connection.h"
#include "loader/mysql/mysql_fatal_error.h"
#include "loader/mysql/mysql_server_class.h"
#include "model/mysql_connection.h"

#include <fmt/format.h>

namespace orv {

ORV_IMPLEMENT_CLASS(TMySQLPhysicalConnect)
void TMySQLPhysicalConnect::DeclareProperties(TClassBuilder<TMySQLPhysicalConnect>&) {}

static const char* kWrongConnectionKind =
    "The connection is not a type that is expected. Following an error of this type we "
    "recommed either check for updates or reinstall.";

static std::string TrueFalse(bool Value) { return Value ? "true" : "false"; }

/// A failed connect's message with the server and database it went to.
static std::string ConnectErrorText(const std::exception& Error) {
  std::string text = db::ErrorMessageOf(Error);
  // Only a driver error that names a server gets the suffix: "Access denied" from host db1 and
  // database shop becomes "Access denied (MariaDB at db1, database "shop")". Other exceptions keep
  // their plain message.
  if (const auto* db_error = dynamic_cast<const db::EDbError*>(&Error); db_error && !db_error->Info().Server.empty())
    text += fmt::format(" (MariaDB at {}, database \"{}\")", db_error->Info().Server, db_error->Info().Database);
  return text;
}


TMySQLPhysicalConnect::TDriver TMySQLPhysicalConnect::OwnDriverOr(std::unique_ptr<db::TDbConnection> DB) {
  // Noted before DB is moved from, because a moved-from unique_ptr is null and would look like a
  // driver made here.
  const bool own = !DB;
  return {own ? db::CreateMySQLConnection() : std::move(DB), own};
}

TMySQLPhysicalConnect::TMySQLPhysicalConnect(std::unique_ptr<db::TDbConnection> DB)
    : TMySQLPhysicalConnect(OwnDriverOr(std::move(DB))) {}

TMySQLPhysicalConnect::TMySQLPhysicalConnect(TDriver Driver)
    : TBasePhysicalConnect(std::move(Driver.first)), FOwnsSession(Driver.second) {
  // Gives ConnectParams() the right provider even before a description is bound;
  // ConfigureConnection later replaces the whole of FParams.
  FParams.Provider = db::TDbProvider::dpMySQL;
  // MySQL scripts have no batch-separator word.
  ExecDelim.clear();
}

TMySQLPhysicalConnect::~TMySQLPhysicalConnect() = default;

TMySQLConnection* TMySQLPhysicalConnect::LocalConnectInfo() const {
  // A dynamic_cast of null gives null, so one test by the caller covers both a missing description
  // and one of another kind.
  return dynamic_cast<TMySQLConnection*>(ConnectInfo());
}

bool TMySQLPhysicalConnect::IsSupported() const {
  // The cast is needed because GetServerVersion stores the version text and class that it finds.
  return const_cast<TMySQLPhysicalConnect*>(this)->GetServerVersion() != TMySQLVersion::svMyNA;
}

std::string TMySQLPhysicalConnect::SchemaList() {
  return ConnectInfo() ? ConnectInfo()->Database() : std::string();
}

void TMySQLPhysicalConnect::ConfigureConnection(const TMySQLConnection& Info) {
  SSLDisabled = false;
  // These settings are for reading through ProviderOptions(); the open passes FParams alone, so an
  // option that the driver must obey has to go into params below as well.
  FProviderOptions = {
      {"Compress", TrueFalse(Info.UseCompression)},
      {"ConnectionTimeout", std::to_string(Info.ConnectionTimeOut())},
      {"Embedded", TrueFalse(Info.UseEmbedded)},
      {"HttpTrustServerCertificate", "false"},
      {"NullForZeroDelphiDate", "false"},
      {"Protocol", "mpTCP"},
      {"OptimizedBigint", "false"},
      {"UseUnicode", "true"},
  };
  // Built afresh and moved into FParams at the end, so no option of an earlier description
  // survives, such as a certificate path after SSL was switched off.
  db::TDbConnectParams params;
  params.Provider = db::TDbProvider::dpMySQL;
  params.Host = Info.ServerName();
  params.Port = Info.Port;
  params.Database = Info.Database();
  params.User = Info.UserName();
  params.Password = Info.Password();
  params.ConnectTimeout = Info.ConnectionTimeOut();
  if (Info.UseCompression)
    params.Options["compress"] = "1";
  // The command time-out of catalog reads and script statements alike.
  params.Options["statement_timeout"] = std::to_string(Info.CommandTimeout());
  // The tunnel goes before SSL: with both set, the protocol is mpSSLHttp and the TLS mode and
  // certificate options of the other branch are not applied.
  if (Info.UseTunnel) {
    // Kept as settings only: the open refuses a tunnel (no HTTP tunnel client exists here).
    FProviderOptions["HttpUrl"] = Info.URL;
    FProviderOptions["HttpUsername"] = Info.HUser;
    FProviderOptions["HttpPassword"] = Info.HPassword;
    FProviderOptions["ProxyHostname"] = Info.PHost;
    FProviderOptions["ProxyPort"] = std::to_string(Info.PPort);
    FProviderOptions["ProxyUsername"] = Info.PUser;
    FProviderOptions["ProxyPassword"] = Info.PPassword;
    FProviderOptions["Protocol"] = Info.UseSSL ? "mpSSLHttp" : "mpHttp";
  } else if (Info.UseSSL) {
    FProviderOptions["SSLCipherList"] = Info.CipherList;
    FProviderOptions["SSLCACert"] = Info.CA;
    FProviderOptions["SSLKey"] = Info.SSLKey;
    FProviderOptions["SSLCert"] = Info.Cert;
    FProviderOptions["Protocol"] = "mpSSL";
    // Required at the handshake, with the server's certificate checked against the CA given
    // or the system's trusted roots.
    params.Tls = db::TDbTlsMode::tmVerifyFull;
    // An empty field is left out, so the driver sees no such option instead of an empty value.
    auto set_file = [&](const char* Name, const std::string& Value) {
      if (!Value.empty())
        params.Options[Name] = Value;
    };
    set_file("sslrootcert", Info.CA);
    set_file("sslcert", Info.Cert);
    set_file("sslkey", Info.SSLKey);
    set_file("sslcipher", Info.CipherList);
  }
  // Applied last, so an extra option wins over a derived one of the same name: a statement_timeout
  // of "5" here replaces a "30" taken from the description.
  for (const auto& [name, value] : DriverOptions)
    params.Options[name] = value;
  FParams = std::move(params);
}

void TMySQLPhysicalConnect::SetConnection(TBaseConnection* AConnection) {
  // Cleared first because OpenConnection judges the binding by ErrorMsg alone. Dropping the
  // version text makes the next GetServerVersion ask the server again. A null or foreign
  // description returns before the base is called, leaving FParams as it was.
  SetErrorMsg("");
  FActualVersion.clear();
  auto* info = dynamic_cast<TMySQLConnection*>(AConnection);
  if (!info) {
    SetErrorMsg(kWrongConnectionKind);
    return;
  }
  if (!DB()) {
    SetErrorMsg("Internal Error - Database connection not created");
    return;
  }
  TBasePhysicalConnect::SetConnection(AConnection);
  ConfigureConnection(*info);
}

bool TMySQLPhysicalConnect::OpenConnection(TBaseConnection* AConnection) {
  SetConnection(AConnection);
  if (!ErrorMsg().empty())
    return false;
  if (LocalConnectInfo()->UseTunnel) {
    SetErrorMsg(kMySQLTunnelRefused);
    return false;
  }
  try {
    DB()->Open(FParams);
    return true;
  } catch (const std::exception& e) {
    SetErrorMsg(ConnectErrorText(e));
    return false;
  }
}

bool TMySQLPhysicalConnect::CloseConnection() {
  return CloseQueryAndDatabase(/*DriverMessageOnly=*/false);
}

TMySQLVersion TMySQLPhysicalConnect::GetServerVersion() {
  // The text is fetched once per binding and then reused, also after the session is closed.
  // Without text or an open session, classification still runs, with an empty text and the
  // previous class as input.
  if (FActualVersion.empty() && DB() && DB()->Connected()) {
    FActualVersion = DB()->ServerVersionText();
    FIsMariaDB = IsMariaDBVersionText(FActualVersion);
  }
  if (ConnectInfo() && !FActualVersion.empty())
    ConnectInfo()->ActualVersion = FActualVersion;
  FServerVersion = ClassifyMySQLVersion(FActualVersion, FIsMariaDB, FServerVersion);
  return FServerVersion;
}

std::string TMySQLPhysicalConnect::ServerVerAsTxt(TSQLServerVersion Version) const {
  if (!FActualVersion.empty())
    return FActualVersion;
  return TBasePhysicalConnect::ServerVerAsTxt(Version);
}

bool TMySQLPhysicalConnect::StopsScriptAfter(const std::exception& Error,
                                             const std::string& Message) const {
  // A statement that failed inside the script's transaction ends the script, as PostgreSQL's
  // server makes it end: the server would run the next ones after a deadlock's rollback in
  // autocommit, and after any other failure commit the rest of the transaction with them.
  return TBasePhysicalConnect::StopsScriptAfter(Error, Message) || IsMySQLFatalScriptError(Message) ||
         StatementInTransaction();
}

// SHOW VARIABLES and SHOW STATUS return name and value, so the row ("max_allowed_packet",
// "67108864") gives "67108864". An empty value comes back as an empty string, distinct from
// nullopt. Exceptions pass to the caller with the query unclosed, which the next use's leading
// Close deals with.
std::optional<std::string> TMySQLPhysicalConnect::ShowValue(const std::string& Statement) {
  FQ()->Close();
  FQ()->SetSQL(Statement);
  FQ()->Open();
  std::optional<std::string> value;
  if (!FQ()->Eof() && FQ()->FieldCount() > 1 && !FQ()->FieldIsNull(1))
    value = FQ()->FieldAsString(1, "", false);
  FQ()->Close();
  return value;
}

void TMySQLPhysicalConnect::Set_MaxPacket() {
  TBasePhysicalConnect::Set_MaxPacket();
  if (!ConnectInfo())
    return;
  if (OpenConnection(ConnectInfo())) {
    try {
      // Without a row, MaxPacketSize stays as it was after the base call. Text that is no number,
      // or exceeds an int, makes stoi throw and ends as -1.
      if (std::optional<std::string> value = ShowValue("SHOW VARIABLES LIKE 'max_allowed_packet'"))
        MaxPacketSize = std::stoi(*value);
    } catch (const std::exception&) {
      MaxPacketSize = -1;
    }
  }
  // Runs whether or not the open succeeded, and ends a session that was open before the call too,
  // so a caller with work in progress must reopen.
  CloseConnection();
}

std::string TMySQLPhysicalConnect::GetDatabaseList() {
  TBaseConnection* info = ConnectInfo();
  if (!info)
    return {};
  FDatabaseList.clear();
  if (!OpenConnection(info))
    return {};
  std::string result;
  try {
    FQ()->Close();
    FQ()->SetSQL("SHOW DATABASES");
    for (FQ()->Open(); !FQ()->Eof(); FQ()->Next()) {
      const std::string name = FQ()->FieldAsString(0, "", false);
      // Compared without regard to case. Only this schema is filtered: mysql, information_schema
      // and shop give "mysql,shop".
      if (!LocalConnectInfo()->LoadSystemDatabases && UpperCaseAscii(name) == "INFORMATION_SCHEMA")
        continue;
      // Tests the text gathered so far, not the row number, so a skipped first row leaves no
      // leading comma.
      if (!FDatabaseList.empty())
        FDatabaseList += ",";
      FDatabaseList += name;
    }
    FQ()->Close();
    // Set only after the last row is read; a failure part-way returns an empty string with
    // ErrorMsg, not a shortened list.
    result = FDatabaseList;
  } catch (const std::exception& e) {
    SetErrorMsg(fmt::format("Cannot load the list of databases|{}", db::ErrorMessageOf(e)));
  }
  CloseConnection();
  return result;
}

std::string TMySQLPhysicalConnect::GetCollationList() {
  TMySQLConnection* info = LocalConnectInfo();
  if (!info)
    return {};
  // Emptied before the open, so a failed login does not leave another server's lists in the
  // description.
  info->CharSetList.clear();
  info->CollationList.clear();
  if (!OpenConnection(info))
    return {};
  try {
    FQ()->Close();
    FQ()->SetSQL("SHOW CHARACTER SET;");
    for (FQ()->Open(); !FQ()->Eof(); FQ()->Next()) {
      // Both lists grow by one item per row, so this one test serves both and equal positions
      // belong together. Columns 0, 1 and 2 are the name, description and default collation:
      // latin1 might add "latin1 - cp1252 West European" to one and "latin1_swedish_ci - cp1252
      // West European" to the other.
      if (!info->CharSetList.empty()) {
        info->CharSetList += ";";
        info->CollationList += ";";
      }
      const std::string description = FQ()->FieldAsString(1, "", false);
      info->CharSetList += fmt::format("{} - {}", FQ()->FieldAsString(0, "", false), description);
      info->CollationList +=
          fmt::format("{} - {}", FQ()->FieldAsString(2, "", false), description);
    }
    FQ()->Close();
    return info->CharSetList;
  } catch (const std::exception&) {
    AddCaughtDiagnostic("loader", "The server's character sets could not be read");
    return "Failed to retrieve data";
  }
}

std::string TMySQLPhysicalConnect::GetServerDefaults() {
  // The new database dialog offers the character sets from the first line and the
  // collations from the second.
  const std::string sets = GetCollationList();
  TMySQLConnection* info = LocalConnectInfo();
  // Without this test an unreachable server would yield a lone carriage return instead of an empty
  // string.
  if (sets.empty() || !info)
    return sets;
  return info->CharSetList + "\r" + info->CollationList;
}

bool TMySQLPhysicalConnect::IsSSLDisabled() {
  // The open session is asked as it stands: reconnecting would end the load's own session.
  if (!DB() || (!DB()->Connected() && !OpenConnection(ConnectInfo())))
    return false;
  try {
    std::optional<std::string> value = ShowValue("SHOW GLOBAL VARIABLES LIKE 'have_ssl';");
    // Only DISABLED sets the flag; another value or no row gives false and leaves SSLDisabled
    // untouched. False thus means "not reported as disabled", not "SSL is available".
    if (value && SameText(*value, "DISABLED")) {
      SSLDisabled = true;
      return true;
    }
  } catch (const std::exception&) {
    // A server that will not say is not taken for one with SSL switched off.
    AddCaughtDiagnostic("load", "The MySQL server's SSL state could not be read");
  }
  return false;
}

bool TMySQLPhysicalConnect::IsSSLActive() {
  SSLDisabled = false;
  TMySQLConnection* info = LocalConnectInfo();
  if (!info || !DB())
    return false;
  // The session that the load uses is the one whose encryption counts: reconnecting here
  // would test another session.
  if (!DB()->Connected() && !OpenConnection(info))
    return false;
  try {
    // The server reports an empty Ssl_cipher for an unencrypted session, so the value must be
    // tested for emptiness as well as presence.
    std::optional<std::string> cipher = ShowValue("SHOW STATUS LIKE 'Ssl_cipher';");
    if (cipher && !cipher->empty()) {
      std::optional<std::string> version = ShowValue("SHOW STATUS LIKE 'Ssl_version';");
      if (version && !version->empty()) {
        // Written only when both values are there, so the description never gets a cipher paired
        // with a missing version.
        info->SSL_Version = *version;
        info->SSL_Cipher = *cipher;
        return true;
      }
      return false;
    }
    // Reached only without a cipher, to tell a server with SSL switched off from a session that
    // merely does not use it. The session is open by now, so this call does not reconnect.
    SSLDisabled = IsSSLDisabled();
  } catch (const std::exception&) {
    // A session whose encryption cannot be asked about is reported as not encrypted.
    AddCaughtDiagnostic("load", "The MySQL session's encryption could not be read");
  }
  return false;
}

} // namespace orv
