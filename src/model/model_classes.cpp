/*
 * Enters the class descriptors of the model into the class registry, so that objects can be
 * created from a class name found in a file. The core classes go first, followed by three batches:
 * the neutral schema classes, the connection descriptions and the project collections.
 * RegisterMySQLClasses calls this function before adding its own classes. The registry is the
 * shared state, so registration has to be finished before the first file is read.
 */
#include "model/model_classes.h"

#include "model/base_schema.h"
#include "model/catalog.h"
#include "model/column.h"
#include "model/constraint.h"
#include "model/constraint_col.h"
#include "model/database_properties.h"
#include "model/definitions.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/full_text.h"
#include "model/index.h"
#include "model/permission.h"
#include "model/role.h"
#include "model/routines.h"
#include "model/sequence.h"
#include "model/synonym.h"
#include "model/table.h"
#include "model/trigger.h"
#include "model/udt.h"
#include "model/user.h"
#include "model/view.h"
#include "model/xml_schema_collection.h"
#include "model/filter_list.h"
#include "model/map_list.h"
#include "model/mysql_connection.h"
#include "model/on_completion.h"
#include "model/oracle_connection.h"
#include "model/pg_connection.h"
#include "model/snapshot_connection.h"
#include "model/sql_connection.h"

#include "core/class_registry.h"
#include "core/core_classes.h"

namespace orv {

// A new model class that files name must be added to one of these batches; declaring its
// properties does not enter it here. The function keeps no flag of its own, so the harmlessness of
// a second call rests on the registration functions it uses.
void RegisterModelClasses() {
  // The core classes are registered before the model classes that build on them, and callers need
  // only this one call to get both.
  RegisterCoreClasses();
  // The neutral schema classes, in the order the model has always registered them.
  RegisterClasses({&TConstraintObject::StaticClass(), &TPermission::StaticClass(),
                   &TDatabaseProperties::StaticClass(), &TCatalog::StaticClass(),
                   &TFullTextIndex::StaticClass(), &TFullTextColumn::StaticClass(),
                   &TGeneralDefinition::StaticClass(), &TComplexDefinition::StaticClass(),
                   &TBaseColumnObject::StaticClass(), &TTrigger::StaticClass(),
                   &TBaseTable::StaticClass(), &TUDT::StaticClass(),
                   &TBaseColumn::StaticClass(), &TColumn::StaticClass(),
                   &TConstraint::StaticClass(), &TConstraintCol::StaticClass(),
                   &TIndex::StaticClass(), &TForeignKey::StaticClass(),
                   &TBaseView::StaticClass(), &TStoredProcedure::StaticClass(),
                   &TUserFunction::StaticClass(), &TBaseUser::StaticClass(),
                   &TRole::StaticClass(), &TExtendedProperty::StaticClass(),
                   &TSynonym::StaticClass(), &TBaseXMLSchemaCollection::StaticClass(),
                   &TBaseSequence::StaticClass(), &TBaseSchema::StaticClass()});
  // Connection descriptions; the base class is never created by itself.
  RegisterClasses({&TSQLConnection::StaticClass(), &TOracleConnection::StaticClass(),
                   &TMySQLConnection::StaticClass(), &TPGConnection::StaticClass(),
                   &TSnapshotConnection::StaticClass()});
  // The collections that project files hold.
  RegisterClasses({&TMapList::StaticClass(), &TMapItem::StaticClass(),
                   &TFilterList::StaticClass(), &TFilterItem::StaticClass(),
                   &TOnCompletion::StaticClass(), &TCompleteItem::StaticClass()});
}

} // namespace orv
