#include "script/sqlserver/sqlsvr_script_services.h"

#include "script/script_services.h"
#include "script/sqlserver/sqlsvr_2005_table_script.h"
#include "script/sqlserver/sqlsvr_script_manager.h"

#include <mutex>

namespace orv {

void InstallSqlServerScriptServices() {
  static std::once_flag once;
  std::call_once(once, [] {
    InstallScriptServices();
    // Each group of writers registers itself from its own file; one line per group here.
    RegisterSqlServerTableWriters();
    RegisterSqlServerScriptManager();
  });
}

} // namespace orv
