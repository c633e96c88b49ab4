#include "model/sqlserver/sql_default_rule.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TSQLDefault)
void TSQLDefault::DeclareProperties(TClassBuilder<TSQLDefault>&) {}

ORV_IMPLEMENT_CLASS(TSQLRule)
void TSQLRule::DeclareProperties(TClassBuilder<TSQLRule>&) {}

} // namespace orv
