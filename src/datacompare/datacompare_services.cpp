#include "datacompare/datacompare_services.h"

#include "datacompare/mysql_data_reader.h"
#include "datacompare/mysql_data_script_engine.h"
#include "datacompare/oracle_data_reader.h"
#include "datacompare/oracle_data_script_engine.h"
#include "datacompare/pg_data_reader.h"
#include "datacompare/pg_data_script_engine.h"
#include "datacompare/sqlsvr_data_reader.h"
#include "datacompare/sqlsvr_data_script_engine.h"

#include "datacompare/data_reader_registry.h"
#include "loader/physical_connect.h"
#include "loader/server.h"
#include "model/connection.h"
#include "script/script_registry.h"
#include "script/script_services.h"
#include "script/oracle/oracle_script_services.h"
#include "script/sqlserver/sqlsvr_script_services.h"

#include <mutex>
#include <stdexcept>

namespace orv {

// The reader of a side reads on a connection of its own, opened the way the side's loader opens
// one (its TLS, time-outs and passwords): the physical connection opens it and hands it over.
static std::unique_ptr<db::TDbConnection> OpenSideSession(TBaseConnection& Connection,
                                                          TManagePreferences* Preferences) {
  TServer side(&Connection, TConnectSide::csiSource, Preferences, static_cast<const TOptions*>(nullptr));
  TBasePhysicalConnect* physical = side.PhysicalConnect();
  if (!physical)
    return nullptr;
  if (!physical->OpenConnection(&Connection))
    throw std::runtime_error(physical->ErrorMsg().empty()
                                 ? "Cannot connect to " + Connection.DisplayName()
                                 : physical->ErrorMsg());
  // Rows of a server version the connection does not support are not read: its catalogs and
  // types are not the ones the reader's queries and value rules are made for.
  if (!physical->IsSupported())
    throw std::runtime_error(physical->ErrorMsg().empty()
                                 ? "Connected successfully but this server version is not supported."
                                 : physical->ErrorMsg());
  return physical->TakeDB();
}

// The side's connection and the preferences outlive the run that reads with the reader; a
// session the server drops is opened again the same way for the next table.
template <TLoadType Kind>
std::unique_ptr<TBaseDataReader> ReaderOfSide(TBaseConnection& Connection,
                                              TManagePreferences* Preferences) {
  std::unique_ptr<db::TDbConnection> session = OpenSideSession(Connection, Preferences);
  if (!session)
    return nullptr;
  std::unique_ptr<TSqlDataReader> reader = CreateDataReader(Kind, std::move(session));
  reader->Reopen = [&Connection, Preferences] { return OpenSideSession(Connection, Preferences); };
  return reader;
}

void InstallDatacompareServices() {
  static std::once_flag once;
  std::call_once(once, [] {
    InstallScriptServices();
    // The SQL Server and Oracle data scripts write their holds through their dialect's writers.
    InstallSqlServerScriptServices();
    InstallOracleScriptServices();
    RegisterDataReaderFactory(TLoadType::ltPostgres, &ReaderOfSide<TLoadType::ltPostgres>);
    RegisterDataReaderFactory(TLoadType::ltMySQL, &ReaderOfSide<TLoadType::ltMySQL>);
    RegisterDataReaderFactory(TLoadType::ltSQLServer, &ReaderOfSide<TLoadType::ltSQLServer>);
    RegisterDataReaderFactory(TLoadType::ltOracle, &ReaderOfSide<TLoadType::ltOracle>);
    ScriptRegistry().RegisterDataEngine(TLoadType::ltPostgres, [](TPreferences* Settings) {
      return std::unique_ptr<TMakeScriptEngine>(std::make_unique<TPostgreSQL_Data_MakeScriptEngine>(Settings));
    });
    ScriptRegistry().RegisterDataEngine(TLoadType::ltSQLServer, [](TPreferences* Settings) {
      return std::unique_ptr<TMakeScriptEngine>(std::make_unique<TSQLSvr_Data_MakeScriptEngine>(Settings));
    });
    ScriptRegistry().RegisterDataEngine(TLoadType::ltOracle, [](TPreferences* Settings) {
      return std::unique_ptr<TMakeScriptEngine>(std::make_unique<TOracle_Data_MakeScriptEngine>(Settings));
    });
    ScriptRegistry().RegisterDataEngine(TLoadType::ltMySQL, [](TPreferences* Settings) {
      return std::unique_ptr<TMakeScriptEngine>(std::make_unique<TMySQL_Data_MakeScriptEngine>(Settings));
    });
  });
}

std::unique_ptr<TSqlDataReader> CreateDataReader(TLoadType LoadType, std::unique_ptr<db::TDbConnection> Connection,
                                                 db::TDbConnectParams Params) {
  switch (LoadType) {
  case TLoadType::ltSQLServer: return std::make_unique<TSQLSvrDataReader>(std::move(Connection), std::move(Params));
  case TLoadType::ltOracle: return std::make_unique<TOracleDataReader>(std::move(Connection), std::move(Params));
  case TLoadType::ltMySQL: return std::make_unique<TMySQLDataReader>(std::move(Connection), std::move(Params));
  case TLoadType::ltPostgres: return std::make_unique<TPGDataReader>(std::move(Connection), std::move(Params));
  }
  return nullptr;
}

} // namespace orv
