/*
 * Checks and opens a loader's connection, reporting failures through the loader's error message;
 * only a failed open also raises a fatal alert.
 */
#include "loader/sqlserver/sql_load_connect.h"

#include "loader/load.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "model/sql_connection.h"

namespace orv {

bool CheckSQLLoadConnect(TLoad& Loader, TSQLPhysicalConnect* Connect, TSQLConnection*& Info) {
  // Info is a reference, so the caller keeps the pointer found here; one already set is not
  // replaced.
  if (Connect && !Info)
    Info = Connect->LocalConnectInfo();
  if (Connect && Info)
    return true;
  Loader.SetErrorMsg(Connect ? "SQL Load no Connect Info" : "SQL Load no Physical Connect Info");
  return false;
}

bool OpenSQLLoadConnect(TLoad& Loader, TSQLPhysicalConnect* Connect,
                        TBaseConnection* AConnection) {
  // The cast also yields null for a null AConnection.
  if (!Connect || !dynamic_cast<TSQLConnection*>(AConnection)) {
    Loader.SetErrorMsg("The connection is not a type that is expected. Following an error of "
                       "this type we recommed either check for updates or reinstall.");
  } else if (Connect->OpenConnection(AConnection)) {
    return true;
  } else {
    Loader.SetErrorMsg(Connect->ErrorMsg());
  }
  Loader.AddAlert(Loader.ErrorMsg(), TErrorState::esFatal, "");
  return false;
}

} // namespace orv
