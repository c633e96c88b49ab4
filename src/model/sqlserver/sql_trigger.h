#pragma once
// The SQL Server trigger classes by server generation.

#include "model/trigger.h"

#include <string>

namespace orv {

class TSQLTrigger : public TTrigger {
  ORV_CLASS(TSQLTrigger, TTrigger)
public:
  TSQLTrigger();

  std::string ExecuteAs;
  std::string Assembly;
  std::string AssemblyMethod;
  std::string AssemblyClass;
  bool IsInsteadOf = false;
  bool IsDelete = false;
  bool IsUpdate = false;
  bool IsInsert = false;
  bool IsFirst = false;
  bool IsLast = false;
  std::string GroupTypeDesc;
  int32_t GroupType = 0;

  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  /// A MySQL trigger's event sets the matching event flag.
  void TransUnkStr(const std::string& Value, const std::string& PropName,
                   const TObject* ObjClass) override;

  /// "INSERT", "UPDATE" and "DELETE" for the set flags, joined by ", "; empty without any.
  std::string TriggerTypeName() const;
};

class TSQLAZTrigger : public TSQLTrigger {
  ORV_CLASS(TSQLAZTrigger, TSQLTrigger)
public:
  TSQLAZTrigger() = default;
};

class TSQL2005Trigger : public TSQLTrigger {
  ORV_CLASS(TSQL2005Trigger, TSQLTrigger)
public:
  TSQL2005Trigger();
};

class TSQL2008Trigger : public TSQL2005Trigger {
  ORV_CLASS(TSQL2008Trigger, TSQL2005Trigger)
public:
  TSQL2008Trigger() = default;
};

class TSQL2014Trigger : public TSQL2005Trigger {
  ORV_CLASS(TSQL2014Trigger, TSQL2005Trigger)
public:
  TSQL2014Trigger() = default;
};

} // namespace orv
