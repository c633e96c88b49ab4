// TSQL2005Load: the Service Broker objects — message types, contracts, queues, services,
// routes and remote service bindings.

#include "loader/sqlserver/sql2005_load.h"

#include "loader/sqlserver/sql_physical_connect.h"
#include "loader/sqlserver/sql_server_version.h"
#include "model/sql_connection.h"
#include "model/sqlserver/sql_broker.h"
#include "model/sqlserver/sql_schema_versions.h"

#include "core/string_list.h"

#include <fmt/format.h>

namespace orv {

using enum TSQLServerVersion;

namespace {

std::optional<TValidationType> ValidationOf(const std::string& Code) {
  switch (Code.empty() ? '\0' : Code[0]) {
  case 'E': return TValidationType::vtEmpty;
  case 'N': return TValidationType::vtNone;
  case 'X': return TValidationType::vtXML;
  default: return std::nullopt;
  }
}

} // namespace

bool TSQL2005Load::LoadMessageTypes() {
  if (FConnect->IsStopLoad("MessageType"))
    return true;
  bool result = true;
  try {
    const int32_t total =
        CountProbe("Select Count(*) From sys.service_message_types WITH (NOLOCK)");
    if (total == 0)
      return true;
    const bool user_only = !FConnectInfo->LoadSystemDatabases;
    std::vector<std::string> lines = {
        "Select m.message_type_id, m.name, dp.name as owner, m.validation,",
        "x.name as collection_name, s.name as collection_owner",
        "From sys.service_message_types m WITH (NOLOCK)",
        "Left Join sys.database_principals dp WITH (NOLOCK)",
        "On m.principal_id = dp.principal_id",
        "Left Outer Join sys.xml_schema_collections x WITH (NOLOCK)",
        "On m.xml_collection_id = x.xml_collection_id",
        "Left Join sys.schemas s WITH (NOLOCK)",
        "On x.schema_id = s.schema_id"};
    if (user_only)
      lines.push_back("Where m.message_type_id > 14");
    if (const std::string filter = FilterLine("m.name", "dp.name", "messagetype", user_only);
        !filter.empty())
      lines.push_back(filter);
    lines.push_back("Order By m.name");
    OpenLines(lines);
    TGeneralQuery& query = *FConnect->FQ();
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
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

bool TSQL2005Load::LoadContracts() {
  if (FConnect->IsStopLoad("Contract"))
    return true;
  bool result = true;
  try {
    const int32_t total = CountProbe("Select Count(*) From sys.service_contracts WITH (NOLOCK)");
    if (total == 0)
      return true;
    const bool user_only = !FConnectInfo->LoadSystemDatabases;
    std::vector<std::string> lines = {
        "Select sc.service_contract_id, sc.name, dp.name as owner,",
        "mt.name as message_name, mu.is_sent_by_initiator, mu.is_sent_by_target",
        "From sys.service_contracts sc WITH (NOLOCK)",
        "Left Join sys.database_principals dp WITH (NOLOCK)",
        "On sc.principal_id = dp.principal_id",
        "Inner Join sys.service_contract_message_usages mu WITH (NOLOCK)",
        "On sc.service_contract_id = mu.service_contract_id",
        "Inner Join sys.service_message_types mt WITH (NOLOCK)",
        "On mu.message_type_id = mt.message_type_id"};
    if (user_only)
      lines.push_back("Where sc.service_contract_id > 6");
    if (const std::string filter = FilterLine("sc.name", "dp.name", "contract", user_only);
        !filter.empty())
      lines.push_back(filter);
    lines.push_back("Order By sc.name, mt.name");
    OpenLines(lines);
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
      for (; !query.Eof() && Int(0, -1) == contract->ID(); query.Next()) {
        auto message = std::make_unique<TContractMessage>();
        message->SetName(Str(3));
        const bool initiator = Bool(4);
        const bool target = Bool(5);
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

bool TSQL2005Load::LoadQueues() {
  if (FConnect->IsStopLoad("Queue"))
    return true;
  bool result = true;
  try {
    const int32_t total = CountProbe("Select Count(*) From sys.service_queues WITH (NOLOCK)");
    if (total == 0)
      return true;
    const bool user_only = !FConnectInfo->LoadSystemDatabases;
    const bool poison = InVersionSet(FVersion, TSQLVersionSet::vs11OnPremises);
    std::vector<std::string> lines = {
        "Select q.object_id, q.name, s.name as owner,",
        "q.modify_date, q.max_readers, q.activation_procedure,",
        // A principal id is never compared with a schema id: SELF is stored as the name of
        // the principal that created the queue, and scripts back as that name.
        "Case When q.execute_as_principal_id = -2 Then N'OWNER'",
        "When q.execute_as_principal_id Is Null Then N'CALLER'",
        "Else dp.name End As execute_as,",
        "q.is_activation_enabled, q.is_receive_enabled, q.is_enqueue_enabled,",
        "q.is_retention_enabled,",
        "fg.name as filegroup,",
        "q.is_ms_shipped"};
    if (poison)
      lines.push_back(",q.is_poison_message_handling_enabled");
    for (const char* line :
         {"From sys.service_queues q WITH (NOLOCK)", "Left Join sys.schemas s WITH (NOLOCK)",
          "On q.schema_id = s.schema_id", "Left Join sys.database_principals dp WITH (NOLOCK)",
          "On q.execute_as_principal_id = dp.principal_id",
          "Inner Join sys.internal_tables it WITH (NOLOCK)", "On q.object_id = it.parent_object_id",
          "Inner Join sys.indexes i WITH (NOLOCK)", "On it.object_id = i.object_id And i.index_id < 2",
          "Inner Join sys.filegroups fg WITH (NOLOCK)", "On i.data_space_id = fg.data_space_id"})
      lines.emplace_back(line);
    if (user_only)
      lines.push_back("Where q.is_ms_shipped = 0");
    if (const std::string filter = FilterLine("q.name", "s.name", "queue", user_only);
        !filter.empty())
      lines.push_back(filter);
    lines.push_back("Order By q.name");
    OpenLines(lines);
    const bool azure = FVersion == svAZ || FVersion == svAZ12;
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
        }
      queue->MaxReaders = Int(4, 0);
      queue->ActivationProcedure = Str(5);
      queue->ExecuteAs = Str(6, TErrorState::esBad,
                             fmt::format("ExecuteAs is Null in {}", queue->GetName()),
                             queue->ExecuteAs);
      queue->ActivationEnabled = Bool(7);
      queue->ReceiveEnabled = Bool(8);
      queue->EnqueueEnabled = Bool(9);
      queue->RetentionEnabled = Bool(10);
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
    FailFamily(e, "Queues");
    return true;
  }
  return result;
}

bool TSQL2005Load::LoadServices() {
  if (FConnect->IsStopLoad("Service"))
    return true;
  bool result = true;
  try {
    const int32_t total = CountProbe("Select Count(*) From sys.services WITH (NOLOCK)");
    if (total == 0)
      return true;
    const bool user_only = !FConnectInfo->LoadSystemDatabases;
    std::vector<std::string> lines = {
        "Select s.service_id, s.name, dp.name as owner,",
        "sq.name as queue_name, ss.name as queue_owner, sc.name as contract_name",
        "From sys.services s WITH (NOLOCK)",
        "Left Join sys.database_principals dp WITH (NOLOCK)",
        "On s.principal_id = dp.principal_id",
        "Inner Join sys.service_queues sq WITH (NOLOCK)",
        "On s.service_queue_id = sq.object_id",
        "Left Join sys.schemas ss WITH (NOLOCK)",
        "On sq.schema_id = ss.schema_id",
        "Left Join sys.service_contract_usages cu WITH (NOLOCK)",
        "On s.service_id = cu.service_id",
        "Left Join sys.service_contracts sc WITH (NOLOCK)",
        "On cu.service_contract_id = sc.service_contract_id"};
    if (user_only)
      lines.push_back("Where s.service_id > 3");
    if (const std::string filter = FilterLine("s.name", "dp.name", "service", user_only);
        !filter.empty())
      lines.push_back(filter);
    // The contracts of a service in name order, so that two servers list them alike.
    lines.push_back("Order By s.name, s.service_id, sc.name");
    OpenLines(lines);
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

bool TSQL2005Load::LoadRoutes() {
  if (FConnect->IsStopLoad("Route"))
    return true;
  bool result = true;
  try {
    const int32_t total = CountProbe("Select Count(*) From sys.routes WITH (NOLOCK)");
    if (total == 0)
      return true;
    const bool user_only = !FConnectInfo->LoadSystemDatabases;
    std::vector<std::string> lines = {
        "Select r.route_id, r.name, dp.name as owner, r.remote_service_name,",
        "r.broker_instance, r.lifetime, r.address, r.mirror_address",
        "From sys.routes r WITH (NOLOCK)",
        "Left Join sys.database_principals dp WITH (NOLOCK)",
        "On r.principal_id = dp.principal_id"};
    if (const std::string filter = FilterLine("r.name", "dp.name", "route", false);
        !filter.empty())
      lines.push_back(filter);
    lines.push_back("Order By r.name");
    OpenLines(lines);
    TGeneralQuery& query = *FConnect->FQ();
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (counter % 2 == 0 && CancelProcess("Loading Routes", counter, total)) {
        result = false;
        break;
      }
      ++counter;
      if (user_only && Str(1) == "AutoCreatedLocal")
        continue;
      auto route = std::make_unique<TRoute>();
      route->SetID(Int(0, 0));
      route->SetName(Str(1, TErrorState::esBad, "Name is Null in "));
      route->SetPrincipal(Str(2));
      route->ServiceName = Str(3);
      route->BrokerInstance = Str(4);
      if (!IsNull(5))
        try {
          route->Lifetime = query.FieldAsDateTime(5, 0);
        } catch (const std::exception&) {
        }
      route->Address = Str(6, TErrorState::esIgnore, {}, route->Address);
      route->MirrorAddress = Str(7);
      route->SetDefinition({});
      SqlSchema().Routes().Add(std::move(route));
    }
    query.Close();
    if (result && CancelProcess("Loading Routes", total, total))
      result = false;
  } catch (const std::exception& e) {
    FailFamily(e, "Routes");
    return true;
  }
  return result;
}

bool TSQL2005Load::LoadRemoteServiceBindings() {
  if (FConnect->IsStopLoad("RemoteServiceBinding"))
    return true;
  bool result = true;
  try {
    const int32_t total =
        CountProbe("Select Count(*) From sys.remote_service_bindings WITH (NOLOCK)");
    if (total == 0)
      return true;
    std::vector<std::string> lines = {
        "Select rsb.remote_service_binding_id, rsb.name, dp.name as owner,",
        "rsb.remote_service_name, rdp.name as remote_user, rsb.is_anonymous_on",
        "From sys.remote_service_bindings rsb WITH (NOLOCK)",
        "Left Join sys.database_principals dp WITH (NOLOCK)",
        "On rsb.principal_id = dp.principal_id",
        "Left Join sys.database_principals rdp WITH (NOLOCK)",
        "On rsb.remote_principal_id = rdp.principal_id"};
    if (const std::string filter =
            FilterLine("rsb.name", "dp.name", "remoteservicebinding", false);
        !filter.empty())
      lines.push_back(filter);
    lines.push_back("Order By rsb.name");
    OpenLines(lines);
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
