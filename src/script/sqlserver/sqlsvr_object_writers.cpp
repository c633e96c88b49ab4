/*
 * Gathers the registration functions of the separate writer families behind one call, so start-up
 * code needs no knowledge of the single families.
 */
#include "script/sqlserver/sqlsvr_object_writers.h"

#include "script/sqlserver/sqlsvr_assembly_script.h"
#include "script/sqlserver/sqlsvr_event_notification_script.h"
#include "script/sqlserver/sqlsvr_fulltext_script.h"
#include "script/sqlserver/sqlsvr_function_script.h"
#include "script/sqlserver/sqlsvr_permission_script.h"
#include "script/sqlserver/sqlsvr_procedure_script.h"
#include "script/sqlserver/sqlsvr_property_script.h"
#include "script/sqlserver/sqlsvr_rule_default_script.h"
#include "script/sqlserver/sqlsvr_trigger_script.h"
#include "script/sqlserver/sqlsvr_udt_script.h"
#include "script/sqlserver/sqlsvr_view_script.h"

namespace orv {

// A family added later needs its include and its call here to be registered along with these. The
// partition writers are not part of this list; they have their own registration function.
void RegisterSqlSvrObjectWriters() {
  RegisterSqlSvrPropertyWriter();
  RegisterSqlSvrPermissionWriter();
  RegisterSqlSvrFullTextWriters();
  RegisterSqlSvrTriggerWriter();
  RegisterSqlSvrViewWriters();
  RegisterSqlSvrFunctionWriters();
  RegisterSqlSvrProcedureWriters();
  RegisterSqlSvrRuleDefaultSynonymWriters();
  RegisterSqlSvrEventNotificationWriter();
  RegisterSqlSvrUDTWriters();
  RegisterSqlSvrAssemblyWriter();
}

} // namespace orv
