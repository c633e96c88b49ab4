#include "project/option_classes.h"

#include "core/class_registry.h"
#include "core/core_classes.h"
#include "project/cross_options.h"
#include "project/mysql_options.h"
#include "project/options.h"
#include "project/ora_options.h"
#include "project/pg_options.h"
#include "project/sqlsvr_options.h"

namespace orv {

void RegisterOptionClasses() {
  RegisterCoreClasses();
  RegisterClasses({
      // Base classes and families.
      &TBaseOptions::StaticClass(),
      &TBaseLoadOptions::StaticClass(),
      &TBaseTableOptions::StaticClass(),
      &TBaseCompareOptions::StaticClass(),
      &TBaseViewOptions::StaticClass(),
      &TBaseScriptOptions::StaticClass(),
      &TScriptOptions::StaticClass(),
      &TBaseDataMapOptions::StaticClass(),
      &TBaseDataCompareOptions::StaticClass(),
      &TBaseDataScriptOptions::StaticClass(),
      &TBaseDataExportOptions::StaticClass(),
      &TOptions::StaticClass(),
      // SQL Server.
      &TSQLSvrLoadOptions::StaticClass(),
      &TCustomSQLSvrTableOptions::StaticClass(),
      &TSQLSvrTableOptions::StaticClass(),
      &TSQLSvrTableViewOptions::StaticClass(),
      &TSQLSvrCompareOptions::StaticClass(),
      &TSQLSvrViewOptions::StaticClass(),
      &TSQLSvrScriptOptions::StaticClass(),
      &TSQLSvrDataMapOptions::StaticClass(),
      &TSQLDataCompareOptions::StaticClass(),
      &TSQLSvrDataScriptOptions::StaticClass(),
      // MySQL.
      &TMySQLLoadOptions::StaticClass(),
      &TMySQLTableOptions::StaticClass(),
      &TMySQLCompareOptions::StaticClass(),
      &TMySQLViewOptions::StaticClass(),
      &TMySQLScriptOptions::StaticClass(),
      &TMySQLDataMapOptions::StaticClass(),
      &TMySQLDataCompareOptions::StaticClass(),
      &TMySQLDataScriptOptions::StaticClass(),
      // Oracle.
      &TOraLoadOptions::StaticClass(),
      &TOraTableOptions::StaticClass(),
      &TOraTableViewOptions::StaticClass(),
      &TOraBaseCompareOptions::StaticClass(),
      &TOraCompareOptions::StaticClass(),
      &TOraViewOptions::StaticClass(),
      &TOraScriptOptions::StaticClass(),
      &TOraDataMapOptions::StaticClass(),
      &TOraDataCompareOptions::StaticClass(),
      &TOraDataScriptOptions::StaticClass(),
      // PostgreSQL.
      &TPGLoadOptions::StaticClass(),
      &TPGTableOptions::StaticClass(),
      &TPGCompareOptions::StaticClass(),
      &TPGViewOptions::StaticClass(),
      &TPGScriptOptions::StaticClass(),
      &TPGDataMapOptions::StaticClass(),
      &TPGDataCompareOptions::StaticClass(),
      &TPGDataScriptOptions::StaticClass(),
      // Pairs of dialects.
      &TMySQLOraLoadOptions::StaticClass(),
      &TSSMySQLTableOptions::StaticClass(),
      &TSSOraTableOptions::StaticClass(),
      &TOraSSTableOptions::StaticClass(),
      &TMySQLOraTableOptions::StaticClass(),
      &TOraMySQLTableOptions::StaticClass(),
      &TSSMySQLCompareOptions::StaticClass(),
      &TMySQLSSCompareOptions::StaticClass(),
      &TSSOraCompareOptions::StaticClass(),
      &TOraSSCompareOptions::StaticClass(),
      &TMySQLOraCompareOptions::StaticClass(),
      &TOraMySQLCompareOptions::StaticClass(),
      &TSSMySQLScriptOptions::StaticClass(),
      &TMyOraScriptOptions::StaticClass(),
      &TOraSSScriptOptions::StaticClass(),
      &TSSOraScriptOptions::StaticClass(),
  });
}

} // namespace orv
