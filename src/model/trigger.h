#pragma once
// TTrigger: a trigger of a table, a view or the database.

#include "model/definitions.h"

#include "core/core_types.h"

#include <string>

namespace orv {

class TTrigger : public TComplexDefinition {
  ORV_CLASS(TTrigger, TComplexDefinition)
public:
  TTrigger();

  /// The ID of the table, view or database the trigger belongs to.
  int32_t ParentID = 0;
  TTriggerType TriggerType = TTriggerType::ttSQL;
  TTriggerOwner TriggerOwner = TTriggerOwner::toTable;
  bool Enabled = true;
  /// The name and owner of the object the trigger belongs to, and whether it was found.
  std::string OwnerOwner;
  std::string OwnerName;
  bool OwnerFound = true;

  int Get_ObjectScriptPosition() const override { return 55; }
  std::string ScriptClass() const override { return "TSQLSvrTriggerScript"; }
};

} // namespace orv
