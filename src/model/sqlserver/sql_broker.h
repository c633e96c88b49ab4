/*
 * Describes Service Broker objects and event notifications as data that a loader fills and that
 * scripting and comparison read. The classes refer to each other by name strings, not pointers, so
 * renaming a queue here does not update the services that name it. Contracts and services are the
 * exceptions that own lists: message entries in one, contract names in the other. Each class names
 * its script class as a string, and the ones based on TSQLDefinition also give a script position.
 */
#pragma once
// Service Broker objects (message types, contracts, queues, services, routes, remote service
// bindings, broker priorities) and event notifications.

#include "model/sqlserver/sql_base_object.h"
#include "model/sqlserver/sql_definition.h"
#include "model/sqlserver/sql_types.h"

#include "core/string_list.h"

#include <memory>
#include <string>

namespace orv {

class TMessageType : public TSQLDefinition {
  ORV_CLASS(TMessageType, TSQLDefinition)
public:
  // The object type is set in the constructor, so an instance made through the class registry
  // carries it from the start.
  TMessageType() { SetObjectType(TObjectType::otMessageType); }

  // The collection name and owner below are kept as separate strings and do not depend on this
  // value; nothing here ties them to a particular validation type.
  TValidationType Validation = TValidationType::vtNone;
  std::string CollectionName;
  std::string CollectionOwner;

  // The positions in this header are distinct: 43 message type, 42 contract, 41 queue, 40 event
  // notification, 39 service, 38 remote service binding, 37 route and 48 broker priority. Changing
  // one can move its type past another.
  int Get_ObjectScriptPosition() const override { return 43; }
  std::string ScriptClass() const override { return "TSQLSvrMessageTypeScript"; }
};

/// One message type of a contract; its Name is the message type's name.
class TContractMessage : public TSQLBaseObject {
  ORV_CLASS(TContractMessage, TSQLBaseObject)
public:
  // Sets no object type of its own; the entry exists as part of a contract's message list.
  TContractMessage() = default;

  TSentBy SentBy = TSentBy::sbInitiator;

  std::string ScriptClass() const override { return "TSQLSvrContractMessageScript"; }
};

class TContract : public TSQLDefinition {
  ORV_CLASS(TContract, TSQLDefinition)
public:
  TContract();
  ~TContract() override;

  const TBaseList& Messages() const { return *FMessages; }

  TBaseList& Messages() { return *FMessages; }

  int Get_ObjectScriptPosition() const override { return 42; }
  std::string ScriptClass() const override { return "TSQLSvrContractScript"; }

private:
  // Created in the constructor and not replaced by a method here, so Messages() can dereference it
  // without a null check.
  std::unique_ptr<TBaseList> FMessages;
};

class TQueue : public TSQLDefinition {
  ORV_CLASS(TQueue, TSQLDefinition)
public:
  TQueue() { SetObjectType(TObjectType::otQueue); }

  int32_t MaxReaders = 0;
  std::string ActivationProcedure;
  std::string ExecuteAs;
  bool ActivationEnabled = false;
  bool ReceiveEnabled = false;
  bool EnqueueEnabled = false;
  bool RetentionEnabled = false;
  // Declared here so that code holding any TQueue can read it, but published by TSQL2008Queue.
  bool PoisonMsgHandling = false;
  // The name as loaded or set. Read it through GetFileGroup to have the default hidden: with a
  // default of "PRIMARY", "PRIMARY" reads as empty and "FG2" as "FG2". The comparison is
  // case-sensitive.
  std::string FileGroup;
  /// The database's default file group, set by the loader.
  std::string DefaultFileGroup;

  /// The file group, empty when it is the database default.
  std::string GetFileGroup() const { return FileGroup == DefaultFileGroup ? "" : FileGroup; }
  // Stores the value unchanged, without replacing an empty one by the default. Empty therefore
  // reads back as empty, whatever the default is.
  void SetFileGroup(const std::string& Value) { FileGroup = Value; }

  int Get_ObjectScriptPosition() const override { return 41; }
  std::string ScriptClass() const override { return "TSQLSvrQueueScript"; }
};

/// The queue of SQL Server 2008 and later, with poison message handling.
class TSQL2008Queue : public TQueue {
  ORV_CLASS(TSQL2008Queue, TQueue)
public:
  // The TQueue constructor has already set otQueue, so both queue classes share one object type
  // and are told apart by class.
  TSQL2008Queue() = default;
};

class TService : public TSQLDefinition {
  ORV_CLASS(TService, TSQLDefinition)
public:
  TService();
  ~TService() override;

  std::string QueueName;
  std::string QueueOwner;
  // Gives a modifiable list even from a const service, so a change made through it also changes
  // what GetContracts returns.
  TStringList& ContractNames() const { return *FContracts; }
  /// The contract names, each followed by CR LF.
  std::string GetContracts() const;
  /// Replaces the contract names with the lines of Value.
  void SetContracts(const std::string& Value);

  int Get_ObjectScriptPosition() const override { return 39; }
  std::string ScriptClass() const override { return "TSQLSvrServiceScript"; }

private:
  // Holds one contract name per entry and is the single store behind ContractNames, GetContracts
  // and SetContracts.
  std::unique_ptr<TStringList> FContracts;
};

class TRoute : public TSQLDefinition {
  ORV_CLASS(TRoute, TSQLDefinition)
public:
  TRoute() { SetObjectType(TObjectType::otRoute); }

  std::string ServiceName;
  std::string BrokerInstance;
  // Zero until set. It is published as a date-time and left out of comparison, so routes that
  // differ just in lifetime count as equal.
  TDateTime Lifetime = 0;
  std::string Address;
  std::string MirrorAddress;

  int Get_ObjectScriptPosition() const override { return 37; }
  std::string ScriptClass() const override { return "TSQLSvrRouteScript"; }
};

class TRemoteServiceBinding : public TSQLDefinition {
  ORV_CLASS(TRemoteServiceBinding, TSQLDefinition)
public:
  TRemoteServiceBinding() { SetObjectType(TObjectType::otRemoteServiceBinding); }

  std::string ServiceName;
  std::string RemoteUser;
  bool Anonymous = false;

  int Get_ObjectScriptPosition() const override { return 38; }
  std::string ScriptClass() const override { return "TSQLSvrRemoteServiceBindingScript"; }
};

// Ties a priority number to a contract, a local service and a remote service, each held by name.
class TSQLBrokerPriority : public TSQLDefinition {
  ORV_CLASS(TSQLBrokerPriority, TSQLDefinition)
public:
  TSQLBrokerPriority() { SetObjectType(TObjectType::otBrokerPriority); }

  std::string ServiceContract;
  std::string LocalService;
  std::string RemoteService;
  int32_t Priority = 0;

  int Get_ObjectScriptPosition() const override { return 48; }
  std::string ScriptClass() const override { return "TSQLSvrBrokerPriorityScript"; }
};

class TEventNotification : public TSQLDefinition {
  ORV_CLASS(TEventNotification, TSQLDefinition)
public:
  TEventNotification();

  // DatabaseScope, CurrentDatabase and FanIn are independent flags; setting one does not clear or
  // adjust the name fields beside them.
  bool DatabaseScope = false;
  std::string QueueName;
  std::string QueueOwner;
  std::string ServiceName;
  std::string BrokerInstance;
  bool CurrentDatabase = false;
  bool FanIn = false;
  std::string EventType;

  int Get_ObjectScriptPosition() const override { return 40; }
  std::string ScriptClass() const override { return "TSQLSvrEventNotificationScript"; }
};

} // namespace orv
