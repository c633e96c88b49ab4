#pragma once
// TSQLSvrEventNotificationScript: event notifications of the database or of a Service Broker
// queue, with the queue and service they depend on.

#include "script/sqlserver/sqlsvr_script.h"

namespace orv {

class TEventNotification;

class TSQLSvrEventNotificationScript : public TSQLSvrScript {
public:
  using TSQLSvrScript::TSQLSvrScript;
  bool Describe() override;
  /// The drop of the writer's own notification (the argument is not read).
  bool DescribeDrop(TBasicObject* Obj) override;
  bool GetDependentItems(TStringList& ADependList, bool IgnoreFK) override;

private:
  std::string OnClause(const TEventNotification& Notification) const;
};

void RegisterSqlSvrEventNotificationWriter();

} // namespace orv
