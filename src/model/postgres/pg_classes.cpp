/*
 * Hands the class descriptors of the PostgreSQL model to the class registry, so that reading a
 * snapshot can turn a stored class name into an object. The neutral classes go in first, then the
 * PostgreSQL ones, and the dependency row class last.
 */
#include "model/postgres/pg_classes.h"

#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_grant.h"
#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_objects.h"
#include "model/postgres/pg_model_routines.h"
#include "model/postgres/pg_model_sequence.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_model_triggers.h"
#include "model/postgres/pg_model_type.h"
#include "model/postgres/pg_model_view.h"
#include "model/postgres/pg_schema_model.h"

#include "model/model_classes.h"

#include "core/class_registry.h"

namespace orv {

void RegisterPostgreSQLClasses() {
  RegisterModelClasses();
  // A class left out of this list still compiles and can be built directly in code, but a snapshot
  // that names it has nothing registered to create. A new model class therefore needs its header
  // included above and its StaticClass() added here.
  RegisterClasses({&TPostgreSQLModelSchema::StaticClass(), &TPostgreSQLModelGrant::StaticClass(),
                   &TPostgreSQLModelColumn::StaticClass(),
                   &TPostgreSQLModelConstraint::StaticClass(),
                   &TPostgreSQLModelForeignKey::StaticClass(),
                   &TPostgreSQLModelIndex::StaticClass(),
                   &TPostgreSQLModelSequence::StaticClass(), &TPostgreSQLModelView::StaticClass(),
                   &TPostgreSQLModelFunction::StaticClass(),
                   &TPostgreSQLModelProcedure::StaticClass(),
                   &TPostgreSQLModelTrigger::StaticClass(),
                   &TPostgreSQLModelEventTrigger::StaticClass(),
                   &TPostgreSQLModelRule::StaticClass(), &TPostgreSQLModelType::StaticClass(),
                   &TPostgreSQLModelExtension::StaticClass(),
                   &TPostgreSQLModelPolicy::StaticClass(), &TPostgreSQLModelRole::StaticClass(),
                   &TPostgreSQLModelTable::StaticClass(),
                   &TPostgreSQLSchemaModel::StaticClass()});
  // The schema's dependency rows are kept in its snapshots, so the reader must make them.
  RegisterClasses({&TDependency::StaticClass()});
}

} // namespace orv
