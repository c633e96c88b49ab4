/*
 * Registers two SQL Server classes that declare no properties beyond those of their base,
 * TSQLDefinition.
 */
#include "model/sqlserver/sql_default_rule.h"

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TSQLDefault, TOrigin::tdboSQLSvr)
void TSQLDefault::DeclareProperties(TClassBuilder<TSQLDefault>&) {}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLRule, TOrigin::tdboSQLSvr)
void TSQLRule::DeclareProperties(TClassBuilder<TSQLRule>&) {}

} // namespace orv
