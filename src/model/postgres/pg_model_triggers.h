#pragma once
// The PostgreSQL objects that act on events and statements: table triggers, database event
// triggers and rewrite rules.

#include "model/definitions.h"
#include "model/trigger.h"

#include <string>

namespace orv {

class TPostgreSQLModelTrigger : public TTrigger {
  ORV_CLASS(TPostgreSQLModelTrigger, TTrigger)
public:
  TPostgreSQLModelTrigger() = default;

  std::string EnabledMode;
};

class TPostgreSQLModelEventTrigger : public TTrigger {
  ORV_CLASS(TPostgreSQLModelEventTrigger, TTrigger)
public:
  /// A database-level trigger whose definition is written out in full.
  TPostgreSQLModelEventTrigger();

  std::string EventName;
  std::string TagsJSON;
  std::string EnabledMode;
  std::string RoleOwner;
};

class TPostgreSQLModelRule : public TGeneralDefinition {
  ORV_CLASS(TPostgreSQLModelRule, TGeneralDefinition)
public:
  TPostgreSQLModelRule();

  std::string RelationSchema;
  std::string RelationName;

  /// schema.relation.rule.
  std::string DisplayName() const override;
  std::string Get_SortValue() const override { return DisplayName(); }
};

} // namespace orv
