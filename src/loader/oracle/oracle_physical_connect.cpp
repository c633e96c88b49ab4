/*
 * Connects to an Oracle server over ODBC and answers questions about its version, users and
 * privileges. SetConnection binds a description and turns it into FParams, OpenConnection opens
 * the database with them, and ReOpen does both again for the bound description. The version, user
 * and privilege queries share the single query object FQ, so one result has to be read out before
 * the next is opened. SchemaList and CheckUserPermissions open the connection themselves and close
 * it when done, so a caller that still needs it must open it again.
 */
#include "loader/oracle/oracle_physical_connect.h"

#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "db/db_error.h"
#include "db/odbc_connection.h"
#include "loader/oracle/oracle_connection_text.h"
#include "model/oracle_connection.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace orv {

ORV_IMPLEMENT_CLASS(TOraclePhysicalConnect)
void TOraclePhysicalConnect::DeclareProperties(TClassBuilder<TOraclePhysicalConnect>&) {}

static const char* kWrongConnectionKind =
    "The connection is not a type that is expected. Following an error of this type we "
    "recommed either check for updates or reinstall.";

/// The ODBC driver manager's answer when the named driver or DSN is not installed.
static bool IsMissingDriver(const std::exception& E) {
  // An exception of another kind carries no SQLSTATE and is never taken for a missing driver.
  const auto* db_error = dynamic_cast<const db::EDbError*>(&E);
  if (!db_error)
    return false;
  // IM002: no such DSN or driver; IM003: the driver could not be loaded. unixODBC reports a
  // driver library that is not there as "Can't open lib".
  return db_error->SqlState() == "IM002" || db_error->SqlState() == "IM003" ||
         db_error->Message().find("Can't open lib") != std::string::npos;
}

// Goes through the text one character at a time and ends an item at each comma. "'SYS', SYSTEM,,"
// gives SYS and SYSTEM; blanks inside an item go as well, so "A B" gives AB.
std::vector<std::string> SplitNames(const std::string& List) {
  std::vector<std::string> names;
  std::string current;
  const auto flush = [&] {
    if (!current.empty())
      names.push_back(current);
    current.clear();
  };
  for (const char c : List) {
    if (c == ',')
      flush();
    else if (c != '\'' && c != ' ')
      current += c;
  }
  // The last item has no comma after it and would be lost without this call.
  flush();
  return names;
}

// SplitNames has already taken out the quotes, so a list that is quoted, or has been through here
// before, does not get them doubled.
std::string RequoteNameList(const std::string& List) {
  std::string out;
  for (const std::string& item : SplitNames(List))
    out += (out.empty() ? "'" : ",'") + item + "'";
  return out;
}

TOraclePhysicalConnect::TOraclePhysicalConnect(std::unique_ptr<db::TDbConnection> DB)
    : TBasePhysicalConnect(DB ? std::move(DB) : db::CreateOdbcConnection(db::TDbProvider::dpOracle)) {
  // The Oracle client's statement delimiter; PL/SQL blocks end with a "/" line.
  ExecDelim = "/";
  FParams.Provider = db::TDbProvider::dpOracle;
}

TOraclePhysicalConnect::~TOraclePhysicalConnect() = default;

// Null when no description is bound or the bound one is of another kind, so callers check before
// use.
TOracleConnection* TOraclePhysicalConnect::LocalConnectInfo() const {
  return dynamic_cast<TOracleConnection*>(ConnectInfo());
}

bool TOraclePhysicalConnect::IsSupported() const {
  // ServerVersion may run a query and fills the cached version, hence the cast; this const method
  // can therefore change the object and use the connection.
  return const_cast<TOraclePhysicalConnect*>(this)->ServerVersion() != TOracleVersion::svoNA;
}

std::string TOraclePhysicalConnect::GetDriverDescription() const {
  // A data source takes precedence over a driver name, and the default driver is named when
  // neither option is set.
  if (const std::optional<std::string> dsn = FParams.Option("dsn"))
    return "Oracle, ODBC data source " + *dsn;
  return "Oracle, ODBC driver " + FParams.Option("odbc_driver").value_or(kDefaultOracleOdbcDriver);
}

std::string TOraclePhysicalConnect::ServerVerAsTxt(TSQLServerVersion Version) const {
  // Empty until ServerVersion has read the text, and again after each SetConnection.
  if (!FActualServerVersion.empty())
    return FActualServerVersion;
  return TBasePhysicalConnect::ServerVerAsTxt(Version);
}

// Both refusals return before anything is bound, so the earlier description, its parameters and
// its version text stay in place.
void TOraclePhysicalConnect::SetConnection(TBaseConnection* AConnection) {
  SetErrorMsg("");
  auto* info = dynamic_cast<TOracleConnection*>(AConnection);
  if (!info) {
    SetErrorMsg(kWrongConnectionKind);
    return;
  }
  if (!DB()) {
    SetErrorMsg("Internal Error - Database connection not created");
    return;
  }
  TBasePhysicalConnect::SetConnection(AConnection);
  // The new description may point to another server, so the version must be read afresh.
  FActualServerVersion.clear();
  FVersionRead = false;
  FParams = BuildOracleConnectParams(*info, DriverOptions);
}

bool TOraclePhysicalConnect::OpenConnection(TBaseConnection* AConnection) {
  TBasePhysicalConnect::OpenConnection(AConnection);
  SetConnection(AConnection);
  // SetConnection reports a refusal only through ErrorMsg, which it clears first. An empty text
  // therefore means that an Oracle description was bound, which the dereference below relies on.
  if (!ErrorMsg().empty())
    return false;
  const TOracleConnection& info = *LocalConnectInfo();
  // Settings that cannot work are turned down before the driver is called.
  if (std::optional<std::string> refusal = OracleConnectRefusal(info)) {
    SetErrorMsg(*refusal);
    return false;
  }
  try {
    DB()->Open(FParams);
  } catch (const std::exception& e) {
    DB()->Close();
    if (IsMissingDriver(e)) {
      SetErrorMsg(OracleMissingDriverText(
          FParams.Option("dsn").value_or(FParams.Option("odbc_driver").value_or(""))));
      return false;
    }
    // With TNS the server is known by its alias, so the message names that in place of the server
    // name.
    const std::string server = info.ConnectStyle == TOraConnectType::octTNS ? info.NetworkAlias
                                                                             : info.ServerName();
    std::string message = db::ErrorMessageOf(e);
    // The driver's text may repeat the connection string; the password never leaves here.
    if (!FParams.Password.empty())
      for (size_t at = message.find(FParams.Password); at != std::string::npos;
           at = message.find(FParams.Password))
        message.replace(at, FParams.Password.size(), "****");
    SetErrorMsg(fmt::format("Cannot connect to Oracle {}|{}", server, message));
    return false;
  }
  return true;
}

bool TOraclePhysicalConnect::CloseConnection() {
  return CloseQueryAndDatabase(/*DriverMessageOnly=*/true);
}

// The version is asked for only if the connection opened. As opening binds the description again,
// each call also reads the version again.
bool TOraclePhysicalConnect::ReOpen() {
  return OpenConnection(LocalConnectInfo()) && IsSupported();
}

// Ends whatever result the shared query still holds; a loop over FQ must not call this before it
// has read its last row.
void TOraclePhysicalConnect::OpenSql(const std::string& Sql) {
  TGeneralQuery& query = *FQ();
  query.Close();
  query.ClearParams();
  query.SetSQL(Sql);
  query.Open();
}

TOracleVersion TOraclePhysicalConnect::ServerVersion() {
  TOracleConnection* info = LocalConnectInfo();
  if (!info || !FQ())
    return TOracleVersion::svoNA;
  try {
    // Once the text is read, later calls leave the shared query alone. The flag is set last, so a
    // failed read is tried again on the next call, while an answer without rows counts as read and
    // leaves the text empty.
    if (!FVersionRead) {
      OpenSql(kVersionQuery);
      FActualServerVersion = FQ()->Eof() ? std::string() : FQ()->FieldAsString(0, "", true);
      FQ()->Close();
      FVersionRead = true;
    }
    info->ActualVersion = FActualServerVersion;
    ActualVersion = FActualServerVersion;
    return OracleVersionOf(FActualServerVersion);
  } catch (const std::exception& e) {
    FQ()->Close();
    SetErrorMsg(db::ErrorMessageOf(e));
    return TOracleVersion::svoNA;
  }
}

std::string TOraclePhysicalConnect::SchemaList() {
  TOracleConnection* info = LocalConnectInfo();
  if (!info)
    return {};
  std::string result;
  try {
    if (ReOpen()) {
      std::string sql = "Select users.username\nFrom sys.all_users users\n";
      std::string excluded;
      // A filter of "SYS, SYSTEM" becomes two literals joined by a comma. With no names the where
      // clause is left out, since an empty "in ()" is not valid SQL.
      for (const std::string& name : SplitNames(info->SystemSchemaFilter))
        excluded += (excluded.empty() ? "" : ",") + DB()->QuoteLiteral(name);
      if (!excluded.empty())
        sql += "where not users.username in (" + excluded + ") \n";
      sql += "Order by users.username";
      OpenSql(sql);
      for (; !FQ()->Eof(); FQ()->Next())
        if (!FQ()->FieldIsNull(0))
          result += (result.empty() ? "" : ",") + UpperCaseAscii(FQ()->FieldAsString(0, "", false));
    }
  } catch (const std::exception&) {
    // The names read so far are the answer.
    AddCaughtDiagnostic("load", "The Oracle names could not all be read");
  }
  // Reached after a failed open and after an exception as well.
  CloseConnection();
  return result;
}

bool TOraclePhysicalConnect::CheckUserPermissions() {
  if (FPermissionsChecked)
    return true;
  TOracleConnection* info = LocalConnectInfo();
  if (!info)
    return false;
  bool checked = false;
  try {
    ReOpen();
    // This view lists the privileges granted to the user directly; one that comes only through a
    // role sets no flag here.
    OpenSql("Select privilege\nFrom sys.user_sys_privs");
    // Pairs each privilege text with the member it sets, so a row reading SELECT ANY TABLE sets
    // FSelectAnyTable. The match is exact, and privileges not listed are passed over. A new
    // privilege needs a field and an entry here.
    static const std::pair<const char*, bool TOraclePhysicalConnect::*> kPrivileges[] = {
        {"SELECT ANY TABLE", &TOraclePhysicalConnect::FSelectAnyTable},
        {"SELECT ANY DICTIONARY", &TOraclePhysicalConnect::FSelectAnyDictionary},
        {"CREATE ANY TRIGGER", &TOraclePhysicalConnect::FCreateAnyTrigger},
        {"EXECUTE ANY PROCEDURE", &TOraclePhysicalConnect::FExecuteAnyProcedure},
        {"EXECUTE ANY TYPE", &TOraclePhysicalConnect::FExecuteAnyType},
        {"CREATE SESSION", &TOraclePhysicalConnect::FCreateSession},
        {"SELECT ANY SEQUENCE", &TOraclePhysicalConnect::FSelectAnySequence},
    };
    for (; !FQ()->Eof(); FQ()->Next()) {
      if (FQ()->FieldIsNull(0))
        continue;
      const std::string privilege = FQ()->FieldAsString(0, "", false);
      for (const auto& [text, flag] : kPrivileges)
        if (privilege == text)
          this->*flag = true;
    }
    OpenSql("Select role\nFrom session_roles\nWhere role in ('DBA', 'SELECT_CATALOG_ROLE')");
    // The session counts as DBA only when the DBA role is enabled in it. The ODBC driver opens
    // no SYSDBA session (a password login as SYSDBA is refused before connecting, an operating
    // system login connects as a plain user), so the settings' Role vouches for nothing, and
    // the DBA queries would be refused on a session without the role.
    for (; !FQ()->Eof(); FQ()->Next()) {
      if (FQ()->FieldIsNull(0))
        continue;
      const std::string role = FQ()->FieldAsString(0, "", false);
      if (role == "SELECT_CATALOG_ROLE")
        FSelectCatalogRole = true;
      else if (role == "DBA")
        FDBARole = true;
    }
    // Set only after both results are read to the end. If either query fails, the next call reads
    // everything again, though flags already raised stay true.
    FPermissionsChecked = true;
    checked = true;
  } catch (const std::exception&) {
    checked = false;
  }
  CloseConnection();
  return checked;
}

} // namespace orv
