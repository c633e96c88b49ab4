/*
 * Fills the class registry with the SQL Server model classes, so that code elsewhere can create an
 * object from its class name. One function registers the general model classes first and then
 * passes the SQL Server classes to the registry in groups. A small template turns the list of
 * types in a group into a list of their class descriptors. The groups run one after another, so
 * their sequence and the sequence inside each of them together make up the registration order.
 */
#include "model/sqlserver/sql_classes.h"

#include "model/model_classes.h"
#include "model/sqlserver/sql_assembly.h"
#include "model/sqlserver/sql_base_object.h"
#include "model/sqlserver/sql_broker.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_constraint.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_default_rule.h"
#include "model/sqlserver/sql_definition.h"
#include "model/sqlserver/sql_diagram.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_partition.h"
#include "model/sqlserver/sql_permission.h"
#include "model/sqlserver/sql_replication.h"
#include "model/sqlserver/sql_role.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_security.h"
#include "model/sqlserver/sql_sequence.h"
#include "model/sqlserver/sql_synonym.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_udt.h"
#include "model/sqlserver/sql_user.h"
#include "model/sqlserver/sql_view.h"

#include "core/class_registry.h"

namespace orv {

// The pack expands from left to right, so the order of the template arguments is the order handed
// to RegisterClasses. Register<TSQLDefault, TSQLRule>() becomes
// RegisterClasses({&TSQLDefault::StaticClass(), &TSQLRule::StaticClass()}). A type without a
// StaticClass() stops the build here.
template <class... C> static void Register() { RegisterClasses({&C::StaticClass()...}); }

void RegisterSQLServerClasses() {
  // Runs first so that the general classes precede the SQL Server ones in the registration order.
  RegisterModelClasses();
  // The order is the family's registration order; the subscription record is never stored,
  // so it is not registered.
  Register<TSQLPermission, TSQL2005Permission, TSQLDefinition, TSQLBaseObject,
           TSQLDatabaseProperties>();
  Register<TSQLFullTextColumn, TSQLFullTextIndex, TSQL2008FullTextIndex, TSQL2012FullTextIndex>();
  Register<TSQLTablePartition, TSQLTable, TSQL2000Table, TSQL2005Table, TSQL2008Table,
           TSQLAzureTable, TSQLAzure12Table, TSQLAzure12MTable, TSQLFileTable, TSQL2012Table,
           TSQL2014Table, TSQL2016Table, TSQL2017Table, TUDTTable>();
  Register<TSQLUDT, TSQL2005UDT, TSQL2008UDT, TSQL2000UDT, TSQLAzureUDT, TSQLAzure12UDT>();
  // The column classes are split over two calls: these ten here, and TSQL2022Column and
  // TSQL2025Column in the last group.
  Register<TSQLBaseColumn, TSQLColumn, TSQLParamColumn, TSQL2000Column, TSQL2005Column,
           TSQL2008Column, TSQL2016Column, TSQL2017Column, TSQLAzureColumn, TSQLAzure12Column>();
  Register<TSQLBaseConstraint, TSQL2000Constraint, TSQL2005Constraint, TSQL2008Constraint>();
  Register<TSQLView, TSQL2005View, TSQLAzureView, TSQLAzure12View, TSQL2008View, TSQL2012View>();
  Register<TSQLTrigger, TSQLAZTrigger, TSQL2005Trigger, TSQL2008Trigger, TSQL2014Trigger>();
  Register<TSQLDefault, TSQLRule>();
  Register<TSQLIndex, TSQL2005Index, TSQL2008Index, TSQLAZIndex, TSQLAZ12Index, TSQL2012Index,
           TSQL2014Index>();
  Register<TSQLStoredProcedure, TSQL2005StoredProcedure, TSQLAzureStoredProcedure,
           TSQL2014StoredProcedure, TSQLUserFunction, TSQL2005UserFunction,
           TSQL2008UserFunction>();
  Register<TSQLRole, TSQL2005Role, TSQLCatalog, TSQLSynonym, TEventNotification,
           TXMLSchemaCollection, TAssemblyFile, TAssembly, TAsymmetricKey, TSymmetricKey,
           TCertificate, TMessageType, TContract, TContractMessage, TQueue, TSQL2008Queue,
           TService, TRoute, TRemoteServiceBinding, TDBSchema, TPartitionFunction,
           TPartitionScheme, TSQLStopword, TSQLStoplist, TSearchPropertyList,
           TSearchPropertyItem, TSQLBrokerPriority, TSQLPlanGuide, TSQLLogin, TSQL2005Login,
           TSequence, TSQLUser, TSQL2005User, TDiagram, TSQLXMLPath, TSQLFileSpace>();
  Register<TSQLSvrBaseSchema, TSQL2000Schema, TSQLSvrSchema, TSQL2005Schema, TSQL2008Schema,
           TSQLAzureSchema, TSQL2012Schema, TSQL2014Schema, TSQL2016Schema, TSQL2017Schema,
           TSQL2019Schema, TSQL2022Schema, TSQL2025Schema>();
  // A mixed group that adds later classes to families begun above, such as tables, columns,
  // indexes and views. Moving one of these names up to its family would change the registration
  // order.
  Register<TSQL2019Index, TSQLAzure12Schema, TSQL2022Table, TSQL2025Table, TSQL2025Index,
           TSQL2022Column, TSQL2025Column, TSQL2022View, TSQLJSONPath, TColumnEncKey,
           TColumnEncKeyValues, TColumnMasterKey, TSQLSecurityPredicates, TSQLSecurityPolicy,
           TSQLRepPublish, TSQLRepPubs, TSQLRepArticle>();
}

} // namespace orv
