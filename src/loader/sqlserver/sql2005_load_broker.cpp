// TSQL2005Load: the Service Broker objects — message types, contracts, queues, services,
// routes and remote service bindings.

#include "loader/sqlserver/sql2005_load.h"

#include "loader/sqlserver/sql2005_database_text.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "loader/sqlserver/sql_server_version.h"
#include "model/sql_connection.h"
#include "model/sqlserver/sql_broker.h"
#include "model/sqlserver/sql_schema_versions.h"

#include "core/diagnostics.h"
#include "core/string_list.h"

#include <fmt/format.h>

namespace orv {

using enum TSQLServerVersion;

namespace {

// Only the first character counts, and case matters: "XML" gives vtXML, while "xml" or an empty
// code gives no value. The caller then leaves the message type out.
std::optional<TValidationType> ValidationOf(const std::string& Code) {
  switch (Code.empty() ? '\0' : Code[0]) {
  case 'E': return TValidationType::vtEmpty;
  case 'N': return TValidationType::vtNone;
  case 'X': return TValidationType::vtXML;
  default: return std::nullopt;
  }
}

} // namespace

// Builds one TMessageType per row. A row whose validation is Null or unknown is reported and
// dropped without changing the result, so the other rows still load. Only a cancel gives False; an
// exception ends this family with an alert but returns True.
bool TSQL2005Load::LoadMessageTypes() {
  TraceFamily(TSQL2005Trace::trMessageTypes);
  if (FConnect->IsStopLoad("MessageType"))
    return true;
  bool result = true;
  try {
    const int32_t total =
        CountProbe(SQLDatabaseCounts::kMessageTypes);
    if (total == 0)
      return true;
    // The choice between user objects and system ones is made in the statement, so the loop needs
    // no test of its own.
    const bool user_only = !FConnectInfo->LoadSystemDatabases;
    OpenLines(MessageTypesStatement(user_only, ObjFilter("m.name", "dp.name", "messagetype")));
    TGeneralQuery& query = *FConnect->FQ();
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      // Cancel is polled on even counts only, that is before the second row, the fourth and so on.
      // A cancel keeps the objects already added and makes the method return False.
      if (counter % 2 == 0 && CancelProcess("Loading Message Types", counter, total)) {
        result = false;
        break;
      }
      ++counter;
      auto type = std::make_unique<TMessageType>();
      type->SetID(Int(0, 0));
      type->SetName(Str(1, TErrorState::esBad,
                        fmt::format("Name is Null for MessageType ID {}", type->ID())));
      type->SetPrincipal(Str(2));
      // Another row's validation is never borrowed, nor an unknown one read as NONE.
      const std::string code = IsNull(3) ? std::string() : Str(3);
      const std::optional<TValidationType> validation = ValidationOf(code);
      if (!validation) {
        AddAlert(IsNull(3) ? fmt::format("vtype is Null in {}: the message type is not loaded",
                                         type->GetName())
                           : fmt::format("Unknown validation \"{}\" of message type {}: the "
                                         "message type is not loaded",
                                         code, type->GetName()),
                 TErrorState::esBad, "Message Types");
        // The loop header still calls Next, so skipping here cannot stall on the same row.
        continue;
      }
      type->Validation = *validation;
      type->CollectionName = Str(4);
      type->CollectionOwner = Str(5);
      type->SetDefinition({});
      SqlSchema().MessageTypes().Add(std::move(type));
    }
    query.Close();
  } catch (const std::exception& e) {
    // The load goes on with the next family.
    FailFamily(e, "Message Types");
    return true;
  }
  return result;
}

// The result has one row per message of a contract, and consecutive rows with the same id become
// one TContract. As the inner loop does the advancing, the outer one has no Next.
bool TSQL2005Load::LoadContracts() {
  TraceFamily(TSQL2005Trace::trContracts);
  if (FConnect->IsStopLoad("Contract"))
    return true;
  bool result = true;
  try {
    const int32_t total = CountProbe(SQLDatabaseCounts::kContracts);
    if (total == 0)
      return true;
    const bool user_only = !FConnectInfo->LoadSystemDatabases;
    OpenLines(ContractsStatement(user_only, ObjFilter("sc.name", "dp.name", "contract")));
    TGeneralQuery& query = *FConnect->FQ();
    uint32_t counter = 1;
    while (!query.Eof()) {
      if (counter % 2 == 0 && CancelProcess("Loading Contracts", counter, total)) {
        result = false;
        break;
      }
      ++counter;
      auto contract = std::make_unique<TContract>();
      contract->SetID(Int(0, 0));
      contract->SetName(Str(1, TErrorState::esBad, "Name is Null in "));
      contract->SetPrincipal(Str(2));
      // Contract name and principal are taken before this loop because it leaves the query on the
      // next contract. Ids 3, 3, 8 give contract 3 two messages and contract 8 one.
      for (; !query.Eof() && Int(0, -1) == contract->ID(); query.Next()) {
        auto message = std::make_unique<TContractMessage>();
        message->SetName(Str(3));
        const bool initiator = Bool(4);
        const bool target = Bool(5);
        // Both flags give sbAny and the initiator flag alone gives sbInitiator; all other
        // combinations fall to sbTarget.
        message->SentBy = initiator && target ? TSentBy::sbAny
                          : initiator         ? TSentBy::sbInitiator
                                              : TSentBy::sbTarget;
        contract->Messages().Add(std::move(message));
      }
      contract->SetDefinition({});
      SqlSchema().Contracts().Add(std::move(contract));
    }
    query.Close();
  } catch (const std::exception& e) {
    FailFamily(e, "Contracts");
    return true;
  }
  return result;
}

// Loads one queue per row, with its class and some of its columns chosen by server version. Since
// a queue takes the schema's default file group, the data spaces have to be loaded before this
// runs.
bool TSQL2005Load::LoadQueues() {
  TraceFamily(TSQL2005Trace::trQueues);
  if (FConnect->IsStopLoad("Queue"))
    return true;
  bool result = true;
  try {
    const int32_t total = CountProbe(SQLDatabaseCounts::kQueues);
    if (total == 0)
      return true;
    const bool user_only = !FConnectInfo->LoadSystemDatabases;
    // Decides below whether column 13 is read at all. The statement is built from the same
    // version, so a change to this set has to agree with the columns QueuesStatement selects.
    const bool poison = InVersionSet(FVersion, TSQLVersionSet::vs11OnPremises);
    OpenLines(QueuesStatement(FVersion, user_only, ObjFilter("q.name", "s.name", "queue")));
    const bool azure = FVersion == svAZ || FVersion == svAZ12;
    // SQL Server 2005 (sv9) and the two Azure versions use plain TQueue; the remaining versions
    // use TSQL2008Queue.
    const bool queue2008 = !azure && FVersion != sv9;
    TGeneralQuery& query = *FConnect->FQ();
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (counter % 2 == 0 && CancelProcess("Loading Queues", counter, total)) {
        result = false;
        break;
      }
      ++counter;
      std::unique_ptr<TQueue> queue =
          queue2008 ? std::make_unique<TSQL2008Queue>() : std::make_unique<TQueue>();
      queue->SetID(Int(0, 0));
      queue->SetName(Str(1, TErrorState::esBad, "Name is Null in "));
      queue->SetOwner(Str(2, TErrorState::esBad, "Owner is Null in "));
      if (!IsNull(3))
        try {
          queue->SetModified(query.FieldAsDateTime(3, 0));
        } catch (const std::exception&) {
          // An unreadable modified date stays unset: it is shown, never compared or scripted.
          AddCaughtDiagnostic("load", "A queue's modified date could not be read");
        }
      queue->MaxReaders = Int(4, 0);
      queue->ActivationProcedure = Str(5);
      // The current value is passed as the default, so a Null raises the alert and leaves the
      // queue with the ExecuteAs it was constructed with.
      queue->ExecuteAs = Str(6, TErrorState::esBad,
                             fmt::format("ExecuteAs is Null in {}", queue->GetName()),
                             queue->ExecuteAs);
      queue->ActivationEnabled = Bool(7);
      queue->ReceiveEnabled = Bool(8);
      queue->EnqueueEnabled = Bool(9);
      queue->RetentionEnabled = Bool(10);
      // On Azure the file group is fixed and column 11 is not read. Elsewhere a Null in that
      // column keeps the constructed value, and the schema's default is stored beside it.
      if (azure) {
        queue->FileGroup = "primary";
      } else {
        queue->FileGroup = Str(11, TErrorState::esIgnore, {}, queue->FileGroup);
        queue->DefaultFileGroup = SqlSchema().DefaultFileGroup;
      }
      queue->SetSystemObject(Bool(12));
      if (poison)
        queue->PoisonMsgHandling = Bool(13);
      queue->SetDefinition({});
      SqlSchema().Queues().Add(std::move(queue));
    }
    query.Close();
  } catch (const std::exception& e) {
    // FailFamily has raised the alert and closed the query. Its False is dropped on purpose of the
    // True below, which lets the driver go on to the next family.
    FailFamily(e, "Queues");
    return true;
  }
  return result;
}

// Folds the consecutive rows of one service, one per contract, into a TService with its list of
// contract names. Here an exception returns False, where the other loaders of this file return
// True, so a failure is passed on to the driver.
bool TSQL2005Load::LoadServices() {
  TraceFamily(TSQL2005Trace::trServices);
  if (FConnect->IsStopLoad("Service"))
    return true;
  bool result = true;
  try {
    const int32_t total = CountProbe(SQLDatabaseCounts::kServices);
    if (total == 0)
      return true;
    const bool user_only = !FConnectInfo->LoadSystemDatabases;
    OpenLines(ServicesStatement(user_only, ObjFilter("s.name", "dp.name", "service")));
    TGeneralQuery& query = *FConnect->FQ();
    TStringList contracts;
    uint32_t counter = 1;
    while (!query.Eof()) {
      if (counter % 2 == 0 && CancelProcess("Loading Services", counter, total)) {
        result = false;
        break;
      }
      ++counter;
      auto service = std::make_unique<TService>();
      service->SetID(Int(0, 0));
      service->SetName(Str(1, TErrorState::esBad,
                           fmt::format("Name is Null for Service ID {}", service->ID())));
      service->SetPrincipal(Str(2));
      service->QueueName = Str(3);
      service->QueueOwner = Str(4);
      // One list serves all services, so it is emptied first; otherwise a service would also get
      // the contracts of those before it.
      contracts.Clear();
      for (; !query.Eof() && Int(0, -1) == service->ID(); query.Next())
        if (!IsNull(5))
          contracts.Add(Str(5));
      service->SetContracts(contracts.Text());
      service->SetDefinition({});
      SqlSchema().Services().Add(std::move(service));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Services");
  }
  return result;
}

// Loads one route per row, leaving out the automatically created one unless system objects are
// wanted. A cancel gives False, while an exception is reported and gives True.
bool TSQL2005Load::LoadRoutes() {
  TraceFamily(TSQL2005Trace::trRoutes);
  if (FConnect->IsStopLoad("Route"))
    return true;
  bool result = true;
  try {
    const int32_t total = CountProbe(SQLDatabaseCounts::kRoutes);
    if (total == 0)
      return true;
    const bool user_only = !FConnectInfo->LoadSystemDatabases;
    OpenLines(RoutesStatement(ObjFilter("r.name", "dp.name", "route")));
    TGeneralQuery& query = *FConnect->FQ();
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (counter % 2 == 0 && CancelProcess("Loading Routes", counter, total)) {
        result = false;
        break;
      }
      ++counter;
      // RoutesStatement is not told about user_only, so the filter is applied here, by exact name.
      // A skipped row still counts towards the progress.
      if (user_only && Str(1) == "AutoCreatedLocal")
        continue;
      auto route = std::make_unique<TRoute>();
      route->SetID(Int(0, 0));
      route->SetName(Str(1, TErrorState::esBad, "Name is Null in "));
      route->SetPrincipal(Str(2));
      route->ServiceName = Str(3);
      route->BrokerInstance = Str(4);
      // A Null leaves the lifetime as constructed. A value that cannot be read raises a warning
      // naming the route, and the route is loaded without it.
      if (!IsNull(5))
        try {
          route->Lifetime = query.FieldAsDateTime(5, 0);
        } catch (const std::exception& e) {
          AddAlert(fmt::format("The lifetime of the route {} could not be read: {}",
                               route->GetName(), e.what()),
                   TErrorState::esWarning, "Routes");
        }
      // A Null address keeps the value the route was constructed with, whereas a Null mirror
      // address becomes empty.
      route->Address = Str(6, TErrorState::esIgnore, {}, route->Address);
      route->MirrorAddress = Str(7);
      route->SetDefinition({});
      SqlSchema().Routes().Add(std::move(route));
    }
    query.Close();
    // The loop polls only on even counts, so with a single route this is the only chance to
    // cancel. A cancel here returns False although the routes are already in the schema.
    if (result && CancelProcess("Loading Routes", total, total))
      result = false;
  } catch (const std::exception& e) {
    FailFamily(e, "Routes");
    return true;
  }
  return result;
}

// Loads one binding per row. There is no split into user and system bindings here; the object
// filter is the only condition handed to the statement.
bool TSQL2005Load::LoadRemoteServiceBindings() {
  TraceFamily(TSQL2005Trace::trRemoteServiceBindings);
  if (FConnect->IsStopLoad("RemoteServiceBinding"))
    return true;
  bool result = true;
  try {
    const int32_t total =
        CountProbe(SQLDatabaseCounts::kRemoteServiceBindings);
    if (total == 0)
      return true;
    OpenLines(RemoteServiceBindingsStatement(
        ObjFilter("rsb.name", "dp.name", "remoteservicebinding")));
    TGeneralQuery& query = *FConnect->FQ();
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (counter % 2 == 0 && CancelProcess("Loading Remote Service Bindings", counter, total)) {
        result = false;
        break;
      }
      ++counter;
      auto binding = std::make_unique<TRemoteServiceBinding>();
      binding->SetID(Int(0, 0));
      binding->SetName(Str(1, TErrorState::esBad,
                           fmt::format("Name is Null for Remote Service Binding {} ",
                                       binding->ID())));
      binding->SetPrincipal(Str(2));
      // The name must be set before this, as both alert texts below quote it. A Null service or
      // remote user is reported, but the binding is still added with that field empty.
      binding->ServiceName = Str(3, TErrorState::esBad,
                                 fmt::format("ServiceName is Null in {}", binding->GetName()));
      binding->RemoteUser = Str(4, TErrorState::esBad,
                                fmt::format("RemoteUser is Null in {}", binding->GetName()));
      binding->Anonymous = Bool(5);
      binding->SetDefinition({});
      SqlSchema().RemoteServiceBindings().Add(std::move(binding));
    }
    query.Close();
  } catch (const std::exception& e) {
    FailFamily(e, "Remote Service Bindings");
    return true;
  }
  return result;
}

} // namespace orv
