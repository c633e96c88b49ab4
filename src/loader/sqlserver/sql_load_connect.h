#pragma once
// The connection steps the SQL Server loaders (7/2000 and 2005 on) share.

namespace orv {

class TBaseConnection;
class TLoad;
class TSQLConnection;
class TSQLPhysicalConnect;

/// Fills Info from Connect when it is still empty; false, with Loader's error message naming
/// what is missing, without a SQL Server connect or without its connection description.
bool CheckSQLLoadConnect(TLoad& Loader, TSQLPhysicalConnect* Connect, TSQLConnection*& Info);

/// Opens Connect on AConnection; false, with a fatal alert of Loader's error message, when
/// AConnection is no SQL Server description, there is no SQL Server connect, or it cannot be
/// opened (the connect's own text).
bool OpenSQLLoadConnect(TLoad& Loader, TSQLPhysicalConnect* Connect,
                        TBaseConnection* AConnection);

} // namespace orv
