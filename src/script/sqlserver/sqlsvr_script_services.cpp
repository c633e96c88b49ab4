#include "script/sqlserver/sqlsvr_script_services.h"

#include "script/script_services.h"
#include "script/sqlserver/sqlsvr_2005_table_script.h"
#include "script/sqlserver/sqlsvr_broker_script.h"
#include "script/sqlserver/sqlsvr_dbschema_script.h"
#include "script/sqlserver/sqlsvr_definition_fill.h"
#include "script/sqlserver/sqlsvr_encryption_script.h"
#include "script/sqlserver/sqlsvr_fulltext_catalog_script.h"
#include "script/sqlserver/sqlsvr_key_script.h"
#include "script/sqlserver/sqlsvr_make_script_engine.h"
#include "script/sqlserver/sqlsvr_login_script.h"
#include "script/sqlserver/sqlsvr_object_writers.h"
#include "script/sqlserver/sqlsvr_partition_script.h"
#include "script/sqlserver/sqlsvr_role_script.h"
#include "script/sqlserver/sqlsvr_script_manager.h"
#include "script/sqlserver/sqlsvr_sequence_script.h"
#include "script/sqlserver/sqlsvr_storage_script.h"
#include "script/sqlserver/sqlsvr_user_script.h"
#include "script/sqlserver/sqlsvr_xml_collection_script.h"

#include <mutex>

namespace orv {

void InstallSqlServerScriptServices() {
  static std::once_flag once;
  std::call_once(once, [] {
    InstallScriptServices();
    // Each group of writers registers itself from its own file; one line per group here.
    RegisterSqlServerTableWriters();
    RegisterSqlServerScriptManager();
    RegisterSqlServerScriptEngine();
    RegisterSqlSvrObjectWriters();
    RegisterSqlSvrFullTextCatalogWriters();
    RegisterSqlSvrRoleWriters();
    RegisterSqlSvrDBSchemaWriters();
    RegisterSqlSvrLoginWriters();
    RegisterSqlSvrUserWriters();
    RegisterSqlSvrEncryptionWriters();
    RegisterSqlSvrStorageWriters();
    RegisterSqlSvrPartitionWriters();
    RegisterSqlSvrXMLCollectionWriters();
    RegisterSqlSvrKeyWriters();
    RegisterSqlSvrSequenceWriters();
    RegisterSqlSvrBrokerWriters();
    InstallSqlServerDefinitionFill();
  });
}

} // namespace orv
