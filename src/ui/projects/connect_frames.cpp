#include "ui/projects/connect_frames.h"

#include "ui/projects/connect_form.h"
#include "ui/projects/mysql_connect.h"
#include "ui/projects/oracle_connect.h"
#include "ui/projects/snapshot_connect.h"
#include "ui/projects/sql_server_connect.h"

namespace orv::ui {

TfConnectForm* CreateConnectFrame(TConnectType Kind, TTabManager* Tabs, QWidget* Owner) {
  switch (Kind) {
  case TConnectType::ctSQLServer: return new TfSQLServerConnect(Tabs, Owner);
  case TConnectType::ctOracle: return new TfOracleConnect(Tabs, Owner);
  case TConnectType::ctMySQL: return new TfMySQLConnect(Tabs, Owner);
  case TConnectType::ctSnapshot: return new TfSnapshotConnect(Tabs, Owner);
  case TConnectType::ctPostgres: return new TfPostgreSQLConnect(Tabs, Owner);
  case TConnectType::ctBackup:
  case TConnectType::ctFolder:
    return nullptr;
  }
  return nullptr;
}

} // namespace orv::ui
