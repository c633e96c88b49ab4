/*
 * Opens and checks the PostgreSQL connection, and turns connect failures into advice for the user.
 * OpenConnection validates the settings, lets Attempt open the connection and read the version,
 * and may try once more with SSL switched on. The outcome is kept in FVersionSupported, which
 * IsSupported reads, and in the error message. Attempt's ErrorText steers the flow: it is filled
 * when an exception was caught, and stays empty when the version query failed and left its own
 * message. GetDatabaseList and SchemaList need the connection to be open already.
 */
#include "loader/postgres/pg_physical_connect.h"

#include "core/text_compare.h"
#include "core/utility_helper.h"
#include "db/connection_factory.h"
#include "db/db_error.h"
#include "loader/postgres/pg_connection_settings.h"
#include "loader/postgres/pg_object_filter.h"
#include "model/pg_connection.h"
#include "model/postgres/pg_table_catalog.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace orv {

namespace PostgreSQL::Load {

static std::string Lower(std::string_view Text) { return LowerCaseAscii(Text); }

static bool HoldsAny(const std::string& Text, std::initializer_list<const char*> Parts) {
  return std::any_of(Parts.begin(), Parts.end(),
                     [&](const char* Part) { return Text.find(Part) != std::string::npos; });
}

// Leaves out templates, databases closed to connections and those the current user may not connect
// to. GetDatabaseList reads the column by its alias database_name, so the two must change
// together.
std::string DatabaseListSQL(bool IncludePostgres) {
  std::string sql = "select datname as database_name from pg_catalog.pg_database where "
                    "datallowconn and not datistemplate and has_database_privilege(datname, "
                    "'CONNECT')";
  if (!IncludePostgres)
    sql += " and datname <> 'postgres'";
  return sql + " order by datname";
}

// The major version is the number divided by 10000: 160004 gives 16, while 90624 gives 9 and is
// refused as too old. A missing value arrives as 0 and is tested first, or it would be reported as
// major 0. 12 and 18 themselves pass, and an empty Message means supported.
bool CheckServerVersionSupported(int32_t VersionNum, std::string& Message) {
  Message.clear();
  const int32_t major = VersionNum / 10000;
  if (VersionNum <= 0)
    Message = "SQL Larch could not identify the PostgreSQL server version.";
  else if (major < 12)
    Message = fmt::format("PostgreSQL {} is not supported. SQL Larch supports PostgreSQL {} "
                          "through {}.",
                          major, 12, 18);
  else if (major > 18)
    Message = fmt::format("PostgreSQL {} is newer than this version of SQL Larch supports. "
                          "Please update SQL Larch before loading this database.",
                          major);
  return Message.empty();
}

// The first group that fits wins, so the order is part of the result: a pg_hba.conf rejection also
// names the database, and tested after the "database" group it would lose its own advice. Matching
// is on English wording, so a server message in another language tends to get the general
// sentence.
std::string DescribeConnectError(const std::string& ErrorText, const std::string& Host, int Port) {
  const std::string text = Lower(ErrorText);
  if (HoldsAny(text, {"password authentication failed", "authentication failed"}))
    return "PostgreSQL rejected the user name or password. Check the connection details and try "
           "again.";
  if (HoldsAny(text, {"no pg_hba.conf entry"}))
    return "The PostgreSQL server was reached, but its connection rules rejected this computer, "
           "user, database, or encryption mode. The password was not checked. Ask the server "
           "administrator to review the PostgreSQL host access rules.";
  if (HoldsAny(text, {"failure alert", "tls handshake", "ssl handshake"}))
    return "The PostgreSQL server was reached, but the secure TLS connection could not be "
           "negotiated. Try the Use OpenSSL DLLs option, or ask the server administrator which "
           "TLS versions and ciphers are accepted.";
  if (HoldsAny(text, {"database"})) {
    // "does not exist" counts only along with "database", since PostgreSQL words a missing role
    // the same way.
    if (HoldsAny(text, {"does not exist"}))
      return "The selected PostgreSQL database does not exist. Select a database from the list "
             "and try again.";
    return "PostgreSQL connection failed: " + ErrorText;
  }
  if (HoldsAny(text, {"connection refused", "could not connect", "timeout", "timed out"}))
    return fmt::format("Could not reach PostgreSQL at {}:{}. Check the server name, port, and "
                       "that PostgreSQL accepts remote connections.",
                       Host, Port);
  return "PostgreSQL connection failed: " + ErrorText;
}

// A missing pg_hba.conf entry counts when SSL was off, because a server with only hostssl rules
// turns an unencrypted connection away with that text. It can have other causes, in which case the
// second attempt fails too.
bool IsSSLRetryError(const std::string& ErrorText, bool SSLWasOn) {
  const std::string text = Lower(ErrorText);
  if (SSLWasOn)
    return HoldsAny(text, {"server does not support ssl", "ssl is not enabled on the server"});
  return HoldsAny(text, {"no pg_hba.conf entry", "ssl is required", "ssl required", "must use ssl"});
}

std::string SSLAutoNotice(bool SSLNowOn) {
  if (SSLNowOn)
    return "PGSSLAUTO:1|Connection successful. SQL Larch enabled SSL automatically because the "
           "server rejected the unencrypted connection.";
  return "PGSSLAUTO:0|Connection successful. SQL Larch disabled SSL automatically because the "
         "server does not accept encrypted connections.";
}

// Quotes just the items that need it and doubles quotes inside them: app and my "db" give app,"my
// ""db""". SplitList with " as its Quote takes such a text apart again.
std::string CommaText(const std::vector<std::string>& Items) {
  std::string text;
  for (const std::string& item : Items) {
    if (!text.empty())
      text += ",";
    const bool quote = item.find_first_of(" ,\"") != std::string::npos;
    if (!quote) {
      text += item;
      continue;
    }
    text += '"';
    for (char c : item)
      text += c == '"' ? std::string("\"\"") : std::string(1, c);
    text += '"';
  }
  return text;
}

} // namespace PostgreSQL::Load

using namespace PostgreSQL::Load;


ORV_IMPLEMENT_CLASS(TPostgreSQLPhysicalConnect)
void TPostgreSQLPhysicalConnect::DeclareProperties(TClassBuilder<TPostgreSQLPhysicalConnect>&) {}

TPostgreSQLPhysicalConnect::TPostgreSQLPhysicalConnect()
    : TBasePhysicalConnect(db::CreateConnection(db::TDbProvider::dpPostgres)) {}

TPostgreSQLPhysicalConnect::TPostgreSQLPhysicalConnect(std::unique_ptr<db::TDbConnection> DB)
    : TBasePhysicalConnect(std::move(DB)) {}

TPostgreSQLPhysicalConnect::~TPostgreSQLPhysicalConnect() = default;

// FVersionSupported keeps its value after a close, so the connection is asked as well.
bool TPostgreSQLPhysicalConnect::IsSupported() const {
  return FDB && FDB->Connected() && FVersionSupported;
}

bool TPostgreSQLPhysicalConnect::CloseConnection() {
  if (FDB)
    FDB->Close();
  return true;
}

// After an error inside a transaction PostgreSQL refuses further statements until a rollback, so
// going on with the script would only add errors.
bool TPostgreSQLPhysicalConnect::StopsScriptAfter(const std::exception& Error, const std::string& Message) const {
  return TBasePhysicalConnect::StopsScriptAfter(Error, Message) || (DB() && DB()->Connected() && DB()->InTransaction());
}

bool TPostgreSQLPhysicalConnect::Attempt(TPGConnection& Connection, std::string& ErrorText) {
  try {
    SetConnection(&Connection);
    // Built anew on each call, which is how a changed UseSSL reaches the second attempt.
    const TPostgreSQLConnectionSettings settings = SettingsFromConnection(Connection);
    // "postgres" stands in for a missing name, so that a user can connect first and then choose
    // from GetDatabaseList.
    const std::string database =
        settings.FDatabaseName.empty() ? std::string("postgres") : settings.FDatabaseName;
    FDB->Open(ConnectParams(settings, database, "SQL Larch PostgreSQL"));
    ActualVersion = FDB->ServerVersionText();
    Connection.ActualVersion = ActualVersion;
    // A false from here leaves ErrorText empty, which tells OpenConnection neither to retry nor to
    // replace the message.
    return ReadServerVersion();
  } catch (const std::exception& error) {
    ErrorText = db::ErrorMessageOf(error);
    if (const auto* db_error = dynamic_cast<const db::EDbError*>(&error)) {
      FFailedServer = db_error->Info().Server;
      FFailedDatabase = db_error->Info().Database;
    }
    FDB->Close();
    return false;
  }
}

// True means that the version was read, not that it is supported: an unsupported server stays
// connected, with FVersionSupported false and the reason in the error message.
bool TPostgreSQLPhysicalConnect::ReadServerVersion() {
  TGeneralQuery& query = *FQ();
  bool result = false;
  try {
    query.SetSQL("select current_setting('server_version_num')::integer as server_version_num");
    query.Open();
    if (query.Eof()) {
      SetErrorMsg("SQL Larch connected to PostgreSQL but the server did not return its version.");
    } else {
      FServerVersionNum = query.FieldByNameAsInt("server_version_num", 0);
      std::string message;
      FVersionSupported = CheckServerVersionSupported(FServerVersionNum, message);
      if (!FVersionSupported)
        SetErrorMsg(message);
      result = true;
    }
  } catch (const std::exception& error) {
    SetErrorMsg("SQL Larch connected to PostgreSQL but could not identify the server version: " +
                db::ErrorMessageOf(error));
  }
  query.Close();
  return result;
}

bool TPostgreSQLPhysicalConnect::OpenConnection(TBaseConnection* AConnection) {
  TBasePhysicalConnect::OpenConnection(AConnection);
  // Reset before the first return, or a failed open would leave the answer for an earlier server.
  FServerVersionNum = 0;
  FVersionSupported = false;
  auto* connection = dynamic_cast<TPGConnection*>(AConnection);
  if (!connection) {
    SetErrorMsg("The connection is not a type that is expected. Following an error of this type "
                "we recommed either check for updates or reinstall.");
    return false;
  }
  const TPostgreSQLConnectionSettings settings = SettingsFromConnection(*connection);
  std::string message;
  if (!settings.ValidateForRun(message)) {
    SetErrorMsg(message);
    return false;
  }
  const bool started_with_ssl = connection->UseSSL;
  FConnectNotice.clear();
  std::string error_text;
  if (Attempt(*connection, error_text))
    return true;
  // An sslmode of the user's environment is theirs, as it is for psql: it is never switched.
  const char* own_sslmode = std::getenv("PGSSLMODE");
  // The variable counts only if it is set, not empty, and SSL was off in the connection's own
  // settings.
  const bool environment_decides = !started_with_ssl && own_sslmode && *own_sslmode;
  if (!error_text.empty() && !environment_decides && IsSSLRetryError(error_text, started_with_ssl)) {
    // TLS asked for is never dropped: a server without it is reported, the setting kept.
    if (started_with_ssl) {
      SetErrorMsg(TlsRefusedMessage);
      CloseConnection();
      return false;
    }
    // Written to the caller's connection: it stays true if the retry works, so the switch lasts,
    // and is put back below if the retry fails.
    connection->UseSSL = true;
    std::string retry_text;
    if (Attempt(*connection, retry_text)) {
      FConnectNotice = SSLAutoNotice(connection->UseSSL);
      return true;
    }
    connection->UseSSL = started_with_ssl;
    // An empty retry_text means that the retry connected but could not read the version; its
    // message then stands and the block below is skipped.
    error_text = retry_text;
  }
  if (!error_text.empty()) {
    // The advice, then where the connect went (as libpq resolved it) and libpq's own words.
    const std::string where = FFailedServer.empty() ? fmt::format("{}:{}", settings.FHost, settings.FPort)
                                                    : FFailedServer;
    // Split at the last colon, since an IPv6 host holds colons itself: "dbhost:5433" gives host
    // "dbhost" and port 5433. Without a colon the port comes from the settings.
    const size_t colon = where.rfind(':');
    const std::string host = colon == std::string::npos ? where : where.substr(0, colon);
    const int port = colon == std::string::npos ? settings.FPort : std::atoi(where.c_str() + colon + 1);
    std::string text = DescribeConnectError(error_text, host, port);
    text += fmt::format(" (PostgreSQL at {}, database \"{}\": {})", where,
                        FFailedDatabase.empty() ? settings.FDatabaseName : FFailedDatabase,
                        std::string(Utility::Helper::TrimText(error_text)));
    SetErrorMsg(text);
  }
  CloseConnection();
  return false;
}

std::string TPostgreSQLPhysicalConnect::GetDatabaseList() {
  SetErrorMsg("");
  if (!FDB || !FDB->Connected() || !FQ()) {
    SetErrorMsg("Connect to the PostgreSQL server before loading its database list.");
    return {};
  }
  const auto* connection = dynamic_cast<const TPGConnection*>(ConnectInfo());
  const bool include_postgres = connection && connection->LoadSystemDatabases;
  std::vector<std::string> names;
  TGeneralQuery& query = *FQ();
  try {
    query.SetSQL(DatabaseListSQL(include_postgres));
    query.Open();
    for (; !query.Eof(); query.Next())
      names.push_back(query.FieldByNameAsString("database_name", ""));
  } catch (const std::exception& error) {
    // A failure midway drops the names read so far, so the caller gets a whole list or an empty
    // text with a message.
    names.clear();
    SetErrorMsg("SQL Larch connected to PostgreSQL but could not retrieve the database list: " +
                db::ErrorMessageOf(error));
  }
  query.Close();
  return CommaText(names);
}

std::string TPostgreSQLPhysicalConnect::SchemaList() {
  SetErrorMsg("");
  if (!FDB || !FDB->Connected() || !FQ()) {
    SetErrorMsg("PostgreSQL connection is not open");
    return {};
  }
  const std::string excluded = ConnectInfo() ? ConnectInfo()->SystemSchemaFilter : std::string();
  // With only an exclusion list, SchemaIncluded drops the names on SystemSchemaFilter. LoadSchema
  // passes the same text to its filter, so the list and a load treat those schemas alike.
  const TPostgreSQLObjectFilter filter = TPostgreSQLObjectFilter::Create("", excluded, "", "");
  std::string result;
  TGeneralQuery& query = *FQ();
  try {
    query.SetSQL(PostgreSQL::TableCatalog::SchemaCatalogQuery());
    query.Open();
    for (; !query.Eof(); query.Next()) {
      const std::string name = query.FieldByNameAsString("schema_name", "");
      if (!filter.SchemaIncluded(name))
        continue;
      if (!result.empty())
        result += ",";
      result += name;
    }
  } catch (const std::exception& error) {
    result.clear();
    SetErrorMsg(db::ErrorMessageOf(error));
  }
  query.Close();
  return result;
}

} // namespace orv
