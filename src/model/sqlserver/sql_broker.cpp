/*
 * Registers the Service Broker classes and event notifications as SQL Server types and declares
 * the properties they publish. Plain fields are bound directly, while a queue's file group and a
 * service's contracts pass through accessors, so the published value can differ in form from the
 * stored one. A property marked NotCompared is still declared but takes no part in comparison. The
 * constructors here set the object type and create the lists their class owns.
 */
#include "model/sqlserver/sql_broker.h"

#include "model/model_text.h"
#include "model/sqlserver/sql_permission.h"

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TMessageType, TOrigin::tdboSQLSvr)
void TMessageType::DeclareProperties(TClassBuilder<TMessageType>& B) {
  B.Field("Validation", &TMessageType::Validation);
  B.Field("CollectionName", &TMessageType::CollectionName);
  B.Field("CollectionOwner", &TMessageType::CollectionOwner);
}

ORV_IMPLEMENT_DIALECT_CLASS(TContractMessage, TOrigin::tdboSQLSvr)
void TContractMessage::DeclareProperties(TClassBuilder<TContractMessage>& B) {
  B.Field("SentBy", &TContractMessage::SentBy);
}

ORV_IMPLEMENT_DIALECT_CLASS(TContract, TOrigin::tdboSQLSvr)
void TContract::DeclareProperties(TClassBuilder<TContract>& B) {
  // The message list is declared as a property but kept out of the property comparison, so a
  // contract that differs just in its messages does not show up through this property.
  B.Field("Messages", &TContract::FMessages).NotCompared();
}

TContract::TContract() : FMessages(MakeOwningList("Messages", TContractMessage::StaticClass())) {
  SetObjectType(TObjectType::otContract);
}

TContract::~TContract() = default;

ORV_IMPLEMENT_DIALECT_CLASS(TQueue, TOrigin::tdboSQLSvr)
void TQueue::DeclareProperties(TClassBuilder<TQueue>& B) {
  B.Field("MaxReaders", &TQueue::MaxReaders);
  B.Field("ActivationProcedure", &TQueue::ActivationProcedure);
  B.Field("ExecuteAs", &TQueue::ExecuteAs);
  B.Field("ActivationEnabled", &TQueue::ActivationEnabled);
  B.Field("ReceiveEnabled", &TQueue::ReceiveEnabled);
  B.Field("EnqueueEnabled", &TQueue::EnqueueEnabled);
  B.Field("RetentionEnabled", &TQueue::RetentionEnabled);
  // Bound to the accessors rather than the field, so a queue on the database's default file group
  // publishes an empty string, and two databases with different default names still match.
  B.Prop("FileGroup", &TQueue::GetFileGroup, &TQueue::SetFileGroup);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2008Queue, TOrigin::tdboSQLSvr)
void TSQL2008Queue::DeclareProperties(TClassBuilder<TSQL2008Queue>& B) {
  // The field is a member of TQueue, but it is published at this level, so a plain TQueue carries
  // the value without declaring it.
  B.Field("PoisonMsgHandling", &TSQL2008Queue::PoisonMsgHandling);
}

ORV_IMPLEMENT_DIALECT_CLASS(TService, TOrigin::tdboSQLSvr)
void TService::DeclareProperties(TClassBuilder<TService>& B) {
  B.Field("QueueName", &TService::QueueName);
  B.Field("QueueOwner", &TService::QueueOwner);
  // Published as one text, not as a list: the getter joins the names and the setter splits them
  // again.
  B.Prop("Contracts", &TService::GetContracts, &TService::SetContracts);
}

TService::TService() : FContracts(std::make_unique<TStringList>()) {
  SetObjectType(TObjectType::otService);
}

TService::~TService() = default;

std::string TService::GetContracts() const {
  std::string out;
  // Each name gets a line end, the last one included: "A" and "B" give "A\r\nB\r\n", and an empty
  // list gives an empty string. The order of names is kept, so the same names in another order
  // give a different text.
  for (int k = 0; k < FContracts->Count(); ++k)
    out += (*FContracts)[k] + "\r\n";
  return out;
}

void TService::SetContracts(const std::string& Value) { FContracts->SetText(Value); }

ORV_IMPLEMENT_DIALECT_CLASS(TRoute, TOrigin::tdboSQLSvr)
void TRoute::DeclareProperties(TClassBuilder<TRoute>& B) {
  B.Field("ServiceName", &TRoute::ServiceName);
  B.Field("BrokerInstance", &TRoute::BrokerInstance);
  // States the date-time type explicitly instead of leaving it to be deduced from the member.
  B.Field("Lifetime", &TRoute::Lifetime).AsType(TypeInfoDateTime()).NotCompared();
  B.Field("Address", &TRoute::Address);
  B.Field("MirrorAddress", &TRoute::MirrorAddress);
  // This class declares no Definition of its own; the call refers to the property by name to leave
  // the route's definition text out of comparison.
  B.NotCompared("Definition");
}

ORV_IMPLEMENT_DIALECT_CLASS(TRemoteServiceBinding, TOrigin::tdboSQLSvr)
void TRemoteServiceBinding::DeclareProperties(TClassBuilder<TRemoteServiceBinding>& B) {
  B.Field("ServiceName", &TRemoteServiceBinding::ServiceName);
  B.Field("RemoteUser", &TRemoteServiceBinding::RemoteUser);
  B.Field("Anonymous", &TRemoteServiceBinding::Anonymous);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLBrokerPriority, TOrigin::tdboSQLSvr)
void TSQLBrokerPriority::DeclareProperties(TClassBuilder<TSQLBrokerPriority>& B) {
  B.Field("ServiceContract", &TSQLBrokerPriority::ServiceContract);
  B.Field("LocalService", &TSQLBrokerPriority::LocalService);
  B.Field("RemoteService", &TSQLBrokerPriority::RemoteService);
  B.Field("Priority", &TSQLBrokerPriority::Priority);
}

ORV_IMPLEMENT_DIALECT_CLASS(TEventNotification, TOrigin::tdboSQLSvr)
void TEventNotification::DeclareProperties(TClassBuilder<TEventNotification>& B) {
  B.Field("DatabaseScope", &TEventNotification::DatabaseScope);
  B.Field("QueueName", &TEventNotification::QueueName);
  B.Field("QueueOwner", &TEventNotification::QueueOwner);
  B.Field("ServiceName", &TEventNotification::ServiceName);
  B.Field("BrokerInstance", &TEventNotification::BrokerInstance);
  B.Field("CurrentDatabase", &TEventNotification::CurrentDatabase);
  B.Field("FanIn", &TEventNotification::FanIn);
  B.Field("EventType", &TEventNotification::EventType);
}

TEventNotification::TEventNotification() {
  SetObjectType(TObjectType::otEventNotification);
  // Makes the permission list, which the base class has already created, store the SQL Server 2005
  // permission class.
  FPermissions->ChangeStoreClass(TSQL2005Permission::StaticClass());
}

} // namespace orv
