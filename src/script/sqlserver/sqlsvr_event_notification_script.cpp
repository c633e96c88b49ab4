/*
 * Turns an event notification into its CREATE or DROP statement and adds the queue and service it
 * refers to to the dependency list. Describe and DescribeDrop each clear the earlier text, check
 * the names they need before they write, and share NotificationGuard and OnClause, so that both
 * word the existence test and the scope alike. Guard, statement and clauses go out as separate
 * lines, and the batch ends only after the last of them, because the IF must stand in the same
 * batch as the statement it governs.
 */
#include "script/sqlserver/sqlsvr_event_notification_script.h"

#include "script/sqlserver/sqlsvr_writer_alerts.h"
#include "script/sqlserver/tsql_quote.h"

#include "model/sqlserver/sql_broker.h"

namespace orv {

namespace {

// Event notifications are no schema objects: sys.objects never lists them, so a guard over it
// would always create and never drop. They are found by name in sys.event_notifications.
std::string NotificationGuard(const TSQLSvrScript& Writer, const std::string& Name,
                              bool IsCreate) {
  // With guards switched off the result is empty, and both callers then leave the line out instead
  // of adding a blank one.
  if (!Writer.GuardsWanted())
    return {};
  // The text stops after the condition, so the IF governs the statement that is added next;
  // nothing may be put between the two.
  return std::string(IsCreate ? "IF NOT EXISTS" : "IF EXISTS") +
         " ( SELECT 1 FROM sys.event_notifications WHERE name = " + TSqlNLiteral(Name) + " )";
}

} // namespace

std::string TSQLSvrEventNotificationScript::OnClause(const TEventNotification& Notification) const {
  // Database scope wins: the queue fields are not read then. DROP needs this clause as much as
  // CREATE does, since T-SQL finds a notification by its name and its scope.
  if (Notification.DatabaseScope)
    return "ON DATABASE";
  return "ON QUEUE " + GetScriptNameOf(Notification.QueueOwner, Notification.QueueName);
}

bool TSQLSvrEventNotificationScript::Describe() {
  ClearAllScript();
  auto* notification = dynamic_cast<TEventNotification*>(FScriptObject);
  if (!notification)
    return false;
  // The chain stops at the first name that is missing, before a line of the statement is written.
  // The queue name counts only when the notification is not database-wide.
  if (!RequireName(*this, notification, "event notification name", notification->GetName()) ||
      (!notification->DatabaseScope &&
       !RequireName(*this, notification, "queue name", notification->QueueName)) ||
      !RequireName(*this, notification, "service name", notification->ServiceName))
    return false;
  return RunWriterStep(*this, notification, "Event notification", [&] {
    if (ShowHints)
      AddStr("-- Event Notification", TEOC::teNo);
    DoShowPrint(notification->DisplayName() + " Event Notification", false);
    const std::string guard = NotificationGuard(*this, notification->GetName(), true);
    if (!guard.empty())
      AddStr(guard, TEOC::teNo);
    AddStr("CREATE EVENT NOTIFICATION " + Q(notification->GetName()), TEOC::teNo);
    AddStr(OnClause(*notification), TEOC::teNo);
    if (notification->FanIn)
      AddStr("WITH FAN_IN", TEOC::teNo);
    AddStr("FOR " + notification->EventType, TEOC::teNo);
    // 'current database' is a fixed literal of the grammar that stands for the broker of the
    // database the script runs in; otherwise the literal holds the broker instance.
    AddStr("TO SERVICE " + TSqlNLiteral(notification->ServiceName) + ", " +
               (notification->CurrentDatabase ? std::string("'current database'")
                                              : TSqlLiteral(notification->BrokerInstance)),
           TEOC::teNo);
    AddGo();
    if (FShowProperties)
      DescribePermissions();
    if (FShowExtended && Want_ExtProperties() && notification->Properties().Count() > 0)
      DescribeExtendedProperties(notification->Properties());
    return true;
  });
}

bool TSQLSvrEventNotificationScript::DescribeDrop(TBasicObject*) {
  ClearAllScript();
  auto* notification = dynamic_cast<TEventNotification*>(FScriptObject);
  if (!notification)
    return false;
  // A DROP does not mention the service, so its name is not required here as it is in Describe.
  if (!RequireName(*this, notification, "event notification name", notification->GetName()))
    return false;
  if (ShowHints)
    AddStr("-- Event Notification", TEOC::teNo);
  DoShowPrint("Dropping " + notification->DisplayName() + " Event Notification", true);
  const std::string guard = NotificationGuard(*this, notification->GetName(), false);
  if (!guard.empty())
    AddStr(guard, TEOC::teNo);
  AddStr("DROP EVENT NOTIFICATION " + Q(notification->GetName()), TEOC::teNo);
  AddStr(OnClause(*notification), TEOC::teGO);
  return true;
}

bool TSQLSvrEventNotificationScript::GetDependentItems(TStringList& ADependList, bool IgnoreFK) {
  const bool ok = TSQLSvrScript::GetDependentItems(ADependList, IgnoreFK);
  if (!ok)
    return ok;
  if (const auto* notification = dynamic_cast<const TEventNotification*>(FScriptObject)) {
    // The queue is listed with its mapped owner in front, the service by its bare name, because
    // Service Broker services belong to no schema.
    if (!notification->QueueName.empty())
      ADependList.Add(MapOwner(notification->QueueOwner, true, true, false) +
                      notification->QueueName);
    if (!notification->ServiceName.empty())
      ADependList.Add(notification->ServiceName);
  }
  return ok;
}

void RegisterSqlSvrEventNotificationWriter() {
  RegisterSqlSvrWriterClass<TSQLSvrEventNotificationScript>("TSQLSvrEventNotificationScript");
}

} // namespace orv
