/*
 * Makes the model classes known to the class registry, so that an object can be built from the
 * class name that a snapshot holds. The neutral classes go in first and the Oracle classes follow
 * in one list written by hand. This has to run before a snapshot with Oracle objects is read.
 */
#include "model/oracle/oracle_classes.h"

#include "model/model_classes.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_partition.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_security.h"
#include "model/oracle/oracle_storage.h"
#include "model/oracle/oracle_table.h"

#include "core/class_registry.h"

namespace orv {

void RegisterOracleClasses() {
  RegisterModelClasses();
  // A new Oracle class that snapshots can hold needs its own entry here, since nothing in this
  // function finds it otherwise. Version variants such as TOracle8Lob and TOracle11Lob are classes
  // in their own right and stand beside TOracleLob; the entry for one class does not cover the
  // classes derived from it.
  RegisterClasses(
      {&TOraclePermission::StaticClass(), &TOracleDBLink::StaticClass(),
       &TOracleCatalog::StaticClass(), &TOracleCluster::StaticClass(),
       &TOracleClusterColumn::StaticClass(), &TOracleTable::StaticClass(),
       &TOracleLob::StaticClass(), &TOracle8Lob::StaticClass(), &TOracle11Lob::StaticClass(),
       &TOracleVArray::StaticClass(), &TOracleColumn::StaticClass(),
       &TOraclePartition::StaticClass(), &TOracleSubpartitionTemplate::StaticClass(),
       &TOracleLogGroup::StaticClass(), &TOracleLogColumn::StaticClass(),
       &TOracleIndex::StaticClass(), &TOracle11Index::StaticClass(),
       &TOracleConstraint::StaticClass(), &TOracleConstraintCol::StaticClass(),
       &TOracleForeignKey::StaticClass(), &TOracleView::StaticClass(),
       &TOracleTrigger::StaticClass(), &TOracleStoredProcedure::StaticClass(),
       &TOracleUserFunction::StaticClass(), &TOracleUDT::StaticClass(),
       &TOracleUser::StaticClass(), &TOracleRole::StaticClass(), &TOracleQueue::StaticClass(),
       &TOracleExtendedProperty::StaticClass(), &TOracleAssignedRole::StaticClass(),
       &TOracleDatafile::StaticClass(), &TOracleMaterializedView::StaticClass(),
       &TOracleMaterializedViewLog::StaticClass(), &TOraclePackage::StaticClass(),
       &TOraclePackageBody::StaticClass(), &TOracleQuota::StaticClass(),
       &TOracleSequence::StaticClass(), &TOracleSynonym::StaticClass(),
       &TOraXMLSchemaCollection::StaticClass(), &TOraDBSchema::StaticClass(),
       &TOracleSchema::StaticClass(), &TOracle8Schema::StaticClass(),
       &TOracle9Schema::StaticClass(), &TOracle10Schema::StaticClass(),
       &TOracle11Schema::StaticClass(), &TOracle12Schema::StaticClass()});
}

} // namespace orv
