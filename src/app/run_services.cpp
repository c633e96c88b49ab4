/*
 * Fills the registries and seams that a project run draws on, through one fixed list of calls to
 * the other layers. The list goes from mapping and the class registrations over the loaders to the
 * compare, script and application services, and a guard makes repeated calls harmless.
 */
#include "app/run_services.h"

#include "datacompare/datacompare_services.h"

#include "app/app_services.h"
#include "compare/compare_services.h"
#include "core/manage_preferences.h"
#include "loader/mysql/mysql_loader_registration.h"
#include "loader/postgres/pg_load.h"
#include "loader/oracle/oracle_loader_registration.h"
#include "loader/sqlserver/sql_loader_registration.h"
#include "mapping/mapping_services.h"
#include "model/model_classes.h"
#include "project/option_classes.h"
#include "project/project_classes.h"
#include "script/mysql/mysql_make_script_engine.h"
#include "script/oracle/oracle_script_services.h"
#include "script/sqlserver/sqlsvr_script_services.h"
#include "script/postgres/pg_display_script_manager.h"
#include "script/postgres/pg_script_manager_adapter.h"
#include "script/script_services.h"

#include <mutex>

namespace orv {

void InstallRunServices() {
  static std::once_flag once;
  // A thread that calls while the list is running waits here until it has finished. If a step
  // throws, the flag stays unset and the next call starts again from the first step.
  std::call_once(once, [] {
    InstallMappingServices();
    RegisterModelClasses();
    RegisterOptionClasses();
    RegisterSettingsClasses();
    RegisterProjectClasses();
    RegisterMySQLLoader();
    RegisterPostgreSQLLoader();
    RegisterSQLServerLoader();
    RegisterOracleLoader();
    InstallCompareServices();
    InstallScriptServices();
    InstallDatacompareServices();
    RegisterPostgreSQLDisplayScriptManager();
    PostgreSQL::ScriptManagerAdapter::RegisterPostgreSQLScriptPlanner();
    InstallMySQLScriptServices();
    InstallSqlServerScriptServices();
    InstallOracleScriptServices();
    InstallAppServices();
  });
}

} // namespace orv
