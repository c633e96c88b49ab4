/*
 * Attaches a loaded trigger to its table or view by a merge-like walk over id-ordered lists, with
 * the position kept by the caller between calls.
 */
#include "loader/sqlserver/sql_trigger_attach.h"

#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_view.h"

namespace orv {

bool AttachSQLTriggerToParent(TSQLSvrBaseSchema& Schema, std::unique_ptr<TSQLTrigger>& Trigger,
                              int& Index) {
  // With parents 10, 20, 30, a trigger of 20 stops at Index 1, where a second one of 20 matches
  // too; one of 25 moves on to 2, meets 30 and fails. Index counts in one list, so tables and
  // views need separate positions.
  const auto walk = [&](const TBaseList& Parents, auto Attach) {
    while (Index < Parents.Count()) {
      auto* parent = dynamic_cast<TBaseObject*>(Parents[Index]);
      if (parent && parent->ID() == Trigger->ParentID) {
        // Done before Attach, which moves Trigger away.
        Trigger->SetOwner(parent->GetOwner());
        Trigger->OwnerFound = true;
        Attach(*parent);
        return true;
      }
      if (parent && Trigger->ParentID < parent->ID())
        return false;
      ++Index;
    }
    return false;
  };
  switch (Trigger->TriggerOwner) {
  case TTriggerOwner::toTable:
    return walk(Schema.Tables(), [&](TBaseObject& Parent) {
      static_cast<TBaseTable&>(Parent).Triggers().Add(std::move(Trigger));
    });
  case TTriggerOwner::toView:
    return walk(Schema.Views(), [&](TBaseObject& Parent) {
      static_cast<TSQLView&>(Parent).Triggers().Add(std::move(Trigger));
    });
  default:
    Schema.DDLTriggers().Add(std::move(Trigger));
    return true;
  }
}

} // namespace orv
