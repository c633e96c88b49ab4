/*
 * Adds the MySQL family of schema classes to the class registry, on top of the neutral model. The
 * one batch covers the common MySQL classes together with the MariaDB and MySQL 8 variants of
 * tables, columns and schemas, so a single call prepares for files from any of them.
 */
#include "model/mysql/mysql_classes.h"

#include "model/model_classes.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_definitions.h"
#include "model/mysql/mysql_full_text.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"

#include "core/class_registry.h"

namespace orv {

void RegisterMySQLClasses() {
  // The neutral classes come first, which spares callers a separate call to RegisterModelClasses.
  // It may already have run, so this relies on repeated registration having no effect.
  RegisterModelClasses();
  RegisterClasses({&TMySQLFullTextColumn::StaticClass(), &TMySQLFullTextIndex::StaticClass(),
                   &TMySQLTable::StaticClass(), &TMySQL8Table::StaticClass(),
                   &TMySQLMariaTable::StaticClass(), &TMySQLColumn::StaticClass(),
                   &TMySQLMariaColumn::StaticClass(), &TMySQL8Column::StaticClass(),
                   &TMySQLView::StaticClass(), &TMySQLIndex::StaticClass(),
                   &TMySQL8Index::StaticClass(), &TMySQLStoredProcedure::StaticClass(),
                   &TMySQLUserFunction::StaticClass(), &TMySQLUser::StaticClass(),
                   &TMySQLPermission::StaticClass(), &TMySQLSchema::StaticClass(),
                   &TMySQLMariaSchema::StaticClass(), &TMySQL8Schema::StaticClass(),
                   &TMySQLConstraintCol::StaticClass(), &TMySQL8ConstraintCol::StaticClass(),
                   &TMySQLConstraint::StaticClass(), &TMySQLForeignKey::StaticClass(),
                   &TMySQLEngines::StaticClass(), &TMySQLTablePartition::StaticClass(),
                   &TMySQLTrigger::StaticClass()});
}

} // namespace orv
