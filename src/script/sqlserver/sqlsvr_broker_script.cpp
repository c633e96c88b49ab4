#include "script/sqlserver/sqlsvr_broker_script.h"

#include "script/sqlserver/tsql_quote.h"

#include "core/text_compare.h"
#include "model/sqlserver/sql_broker.h"
#include "model/sqlserver/sql_definition.h"
#include "model/sqlserver/sql_schema.h"
#include "project/options.h"

#include <fmt/format.h>

namespace orv {

// ---- Shared frame -----------------------------------------------------------------------------

const TSQLDefinition& TSQLSvrBrokerScript::Object() const {
  return *dynamic_cast<const TSQLDefinition*>(FScriptObject);
}

std::string TSQLSvrBrokerScript::OwnerPart(const std::string& Owner) const {
  return Owner.empty() ? std::string() : MapOwner(Owner, true, false, false);
}

std::string TSQLSvrBrokerScript::Guard() {
  return DescribeIfExists(Object().GetName(), true, Kind().Guard);
}

void TSQLSvrBrokerScript::AddAuthorization(int Levels) {
  if (!Kind().Authorization || !AuthorizationWanted(Object().Principal()))
    return;
  const std::string line = "AUTHORIZATION " + MappedPrincipal(Object().Principal());
  AddLine(Levels > 0 ? TSqlEscapeLiteral(line, Levels) : line);
}

bool TSQLSvrBrokerScript::Describe() {
  ClearAllScript();
  if (!IsOwnKind(FScriptObject) || !dynamic_cast<const TSQLDefinition*>(FScriptObject))
    return false;
  const TSQLDefinition& object = Object();
  const TKindText& kind = Kind();
  AddHint(kind.Hint);
  DoShowPrint(fmt::format(fmt::runtime(kind.Progress),
                          kind.PlainNameInProgress ? GetPrintName(&object) : object.DisplayName()),
              false);
  DescribePrelude();
  if (!DescribeStatement())
    return true;
  AddGo();
  if (kind.Permissions && FShowProperties)
    DescribePermissions();
  if (FShowExtended && Want_ExtProperties())
    DescribeExtendedProperties(object.Properties());
  return true;
}

std::string TSQLSvrBrokerScript::Describe_AlterAuth() {
  ClearAllScript();
  if (!IsOwnKind(FScriptObject) || !dynamic_cast<const TSQLDefinition*>(FScriptObject))
    return {};
  const TSQLDefinition& object = Object();
  const TKindText& kind = Kind();
  std::string result;
  if (AuthorizationWanted(object.Principal())) {
    DoShowPrint(fmt::format(fmt::runtime(kind.AuthProgress), kind.PlainNameInProgress
                                                                 ? GetPrintName(&object)
                                                                 : object.DisplayName()),
                true);
    result = fmt::format("ALTER AUTHORIZATION ON {}::{} TO {}", kind.AuthClass,
                         Q(object.GetName()), MappedPrincipal(object.Principal()));
  }
  AddStatementEnd(result);
  return result;
}

std::string TSqlQuotedMultiPartName(const std::string& Name) {
  // Bracketed parts separated by dots, "]]" standing for "]" inside a part.
  bool bracketed = !Name.empty();
  std::size_t i = 0;
  while (bracketed && i < Name.size()) {
    if (Name[i] != '[') {
      bracketed = false;
      break;
    }
    ++i;
    bool closed = false;
    while (i < Name.size()) {
      if (Name[i] == ']') {
        if (i + 1 < Name.size() && Name[i + 1] == ']') {
          i += 2;
          continue;
        }
        ++i;
        closed = true;
        break;
      }
      ++i;
    }
    if (!closed || (i < Name.size() && Name[i] != '.')) {
      bracketed = false;
      break;
    }
    if (i < Name.size())
      ++i;
    if (i == Name.size() && Name.back() == '.')
      bracketed = false;
  }
  if (bracketed)
    return Name;
  std::string result;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = Name.find('.', start);
    result += TSqlQuoteIdent(Name.substr(start, dot == std::string::npos ? dot : dot - start));
    if (dot == std::string::npos)
      break;
    result += ".";
    start = dot + 1;
  }
  return result;
}

// ---- Message types ----------------------------------------------------------------------------

const TSQLSvrBrokerScript::TKindText& TSQLSvrMessageTypeScript::Kind() const {
  static const TKindText kind{"-- Message Type", "{} Message Type",
                              "Alter {} Message Type Authorization", "Message Type",
                              gkMessageType, true, true, true};
  return kind;
}

bool TSQLSvrMessageTypeScript::IsOwnKind(const TBasicObject* Object) const {
  return dynamic_cast<const TMessageType*>(Object);
}

bool TSQLSvrMessageTypeScript::DescribeStatement() {
  const auto& type = dynamic_cast<const TMessageType&>(Object());
  AddLine(Guard());
  AddLine("CREATE MESSAGE TYPE " + Q(type.GetName()));
  AddAuthorization();
  switch (type.Validation) {
  case TValidationType::vtEmpty:
    AddLine("VALIDATION = EMPTY");
    break;
  case TValidationType::vtXML:
    if (type.CollectionName.empty()) {
      AddLine("VALIDATION = WELL_FORMED_XML");
    } else {
      AddLine("VALIDATION = VALID_XML");
      AddLine("WITH SCHEMA COLLECTION " + OwnerPart(type.CollectionOwner) +
              Q(type.CollectionName));
    }
    break;
  default:
    AddLine("VALIDATION = NONE");
    break;
  }
  return true;
}

// ---- Contracts --------------------------------------------------------------------------------

const TSQLSvrBrokerScript::TKindText& TSQLSvrContractScript::Kind() const {
  static const TKindText kind{"-- Contract", "{} Contract", "Alter {} Contract Authorization",
                              "Contract", gkContract, true, true, true};
  return kind;
}

bool TSQLSvrContractScript::IsOwnKind(const TBasicObject* Object) const {
  return dynamic_cast<const TContract*>(Object);
}

bool TSQLSvrContractScript::DescribeStatement() {
  const auto& contract = dynamic_cast<const TContract&>(Object());
  const int count = contract.Messages().Count();
  // SQL Server refuses a contract without message types, so an empty "( )" would only fail
  // when the script runs: the contract is reported instead.
  if (count == 0) {
    MissingReference("Contract", contract.DisplayName(), "message type");
    return false;
  }
  AddLine(Guard());
  AddLine("CREATE CONTRACT " + Q(contract.GetName()));
  AddAuthorization();
  AddLine("(");
  for (int i = 0; i < count; ++i) {
    const auto* message = contract.Messages().As<const TContractMessage>(i);
    if (!message)
      continue;
    const char* sentBy = message->SentBy == TSentBy::sbTarget ? "TARGET"
                         : message->SentBy == TSentBy::sbAny  ? "ANY"
                                                              : "INITIATOR";
    AddLine(fmt::format("{}{} SENT BY {}", ISpaces(), Q(message->GetName()), sentBy));
    // The comma goes to the line just written, whichever section is current.
    if (i + 1 < count)
      AppendToLastLine(",");
  }
  AddLine(")");
  return true;
}

bool TSQLSvrContractScript::GetDependentItems(TStringList& ADependList, bool IgnoreFK) {
  if (!TSQLSvrScript::GetDependentItems(ADependList, IgnoreFK))
    return false;
  if (const auto* contract = dynamic_cast<const TContract*>(FScriptObject))
    for (int i = 0; i < contract->Messages().Count(); ++i)
      if (const auto* message = contract->Messages().As<const TContractMessage>(i))
        ADependList.Add(message->GetName());
  return true;
}

bool TSQLSvrContractMessageScript::Describe() {
  ClearAllScript();
  return dynamic_cast<const TContractMessage*>(FScriptObject) != nullptr;
}

// ---- Queues -----------------------------------------------------------------------------------

const TSQLSvrBrokerScript::TKindText& TSQLSvrQueueScript::Kind() const {
  static const TKindText kind{"-- Queue", "{} Queue", "", "", gkObject, true, false, false};
  return kind;
}

bool TSQLSvrQueueScript::IsOwnKind(const TBasicObject* Object) const {
  return dynamic_cast<const TQueue*>(Object);
}

std::string TSQLSvrQueueScript::Guard() {
  return DescribeIfExists(GetScriptName(&Object()), true, gkObject);
}

bool TSQLSvrQueueScript::DescribeStatement() {
  const auto& queue = dynamic_cast<const TQueue&>(Object());
  const auto* schema = dynamic_cast<const TSQLSvrBaseSchema*>(FSchema);
  const TSQLServerVersion version = schema ? schema->SchemaVersion : TSQLServerVersion::svNA;
  const bool with2008 = dynamic_cast<const TSQL2008Queue*>(&queue) &&
                        version >= TSQLServerVersion::sv10 &&
                        version != TSQLServerVersion::svAZ12;
  const bool activation = !queue.ActivationProcedure.empty();
  const std::string i1 = ISpaces();
  const std::string i2 = i1 + i1;
  AddLine(Guard());
  AddLine("CREATE QUEUE " + GetScriptName(&queue));
  AddLine("WITH");
  AddLine(fmt::format("{}STATUS = {},", i1, queue.ReceiveEnabled ? "ON" : "OFF"));
  AddLine(fmt::format("{}RETENTION = {}{}", i1, queue.RetentionEnabled ? "ON" : "OFF",
                      activation || with2008 ? "," : ""));
  if (activation) {
    AddLine(i1 + "ACTIVATION (");
    AddLine(fmt::format("{}STATUS = {},", i2, queue.ActivationEnabled ? "ON" : "OFF"));
    AddLine(fmt::format("{}PROCEDURE_NAME = {},", i2,
                        TSqlQuotedMultiPartName(queue.ActivationProcedure)));
    AddLine(fmt::format("{}MAX_QUEUE_READERS = {},", i2, queue.MaxReaders));
    // SELF and OWNER are keywords; any other principal is named by a string literal.
    const std::string executeAs = queue.ExecuteAs == "SELF" || queue.ExecuteAs == "CALLER" ||
                                          queue.ExecuteAs == "OWNER"
                                      ? queue.ExecuteAs
                                      : TSqlNLiteral(queue.ExecuteAs);
    AddLine(fmt::format("{}EXECUTE AS {}){}", i2, executeAs, with2008 ? "," : ""));
  }
  if (with2008)
    AddLine(fmt::format("{}POISON_MESSAGE_HANDLING (STATUS = {})", i1,
                        queue.PoisonMsgHandling ? "ON" : "OFF"));
  if (!IsAzureLevel() && !queue.GetFileGroup().empty())
    AddLine("ON " + Q(queue.GetFileGroup()));
  return true;
}

// ---- Services ---------------------------------------------------------------------------------

const TSQLSvrBrokerScript::TKindText& TSQLSvrServiceScript::Kind() const {
  static const TKindText kind{"-- Service", "{} Service", "Alter {} Service Authorization",
                              "Service", gkService, false, true, false};
  return kind;
}

bool TSQLSvrServiceScript::IsOwnKind(const TBasicObject* Object) const {
  return dynamic_cast<const TService*>(Object);
}

bool TSQLSvrServiceScript::DescribeStatement() {
  const auto& service = dynamic_cast<const TService&>(Object());
  if (service.QueueName.empty()) {
    MissingReference("Service", service.DisplayName(), "queue");
    return false;
  }
  AddLine(Guard());
  AddLine("CREATE SERVICE " + Q(service.GetName()));
  AddAuthorization();
  AddLine("ON QUEUE " + OwnerPart(service.QueueOwner) + Q(service.QueueName));
  const TStringList& contracts = service.ContractNames();
  std::vector<std::string> names;
  for (int i = 0; i < contracts.Count(); ++i)
    if (!contracts[i].empty())
      names.push_back(contracts[i]);
  if (!names.empty()) {
    AddLine("(");
    for (std::size_t i = 0; i < names.size(); ++i) {
      AddLine(ISpaces() + Q(names[i]));
      if (i + 1 < names.size())
        AppendToLastLine(",");
    }
    AddLine(")");
  }
  return true;
}

bool TSQLSvrServiceScript::GetDependentItems(TStringList& ADependList, bool IgnoreFK) {
  if (!TSQLSvrScript::GetDependentItems(ADependList, IgnoreFK))
    return false;
  const auto* service = dynamic_cast<const TService*>(FScriptObject);
  if (!service)
    return true;
  if (!service->QueueName.empty())
    ADependList.Add((service->QueueOwner.empty() ? std::string()
                                                 : MapOwner(service->QueueOwner, false, true,
                                                            false)) +
                    service->QueueName);
  for (int i = 0; i < service->ContractNames().Count(); ++i)
    if (!service->ContractNames()[i].empty())
      ADependList.Add(service->ContractNames()[i]);
  return true;
}

// ---- Routes -----------------------------------------------------------------------------------

const TSQLSvrBrokerScript::TKindText& TSQLSvrRouteScript::Kind() const {
  static const TKindText kind{"-- Route", "{} Route", "Alter {} Route Authorization", "Route",
                              gkRoute, false, true, false};
  return kind;
}

bool TSQLSvrRouteScript::IsOwnKind(const TBasicObject* Object) const {
  return dynamic_cast<const TRoute*>(Object);
}

std::string TSQLSvrRouteScript::LifetimeText() const {
  const auto& route = dynamic_cast<const TRoute&>(Object());
  if (route.Lifetime <= 0)
    return {};
  return TSqlDateTimeText(route.Lifetime, true, false);
}

void TSQLSvrRouteScript::DescribePrelude() {
  const auto& route = dynamic_cast<const TRoute&>(Object());
  const std::string lifetime = LifetimeText();
  if (lifetime.empty() || route.Address.empty())
    return;
  // The lifetime left is counted when the script runs; a lifetime already past is one
  // second. The ISO 8601 form with "T" reads the same whatever DATEFORMAT the session has.
  AddLine("declare @Lifetime INT");
  AddLine(fmt::format("Set @Lifetime = Case When DATEDIFF(s, getutcdate(), CAST('{0}' AS "
                      "DATETIME)) < 0 Then 1 Else DATEDIFF(s, getutcdate(), CAST('{0}' AS "
                      "DATETIME)) End",
                      lifetime));
  // exec() joins strings only: the number goes in as text.
  AddLine("declare @LifetimeText nvarchar(12)");
  AddLine("Set @LifetimeText = CAST(@Lifetime AS nvarchar(12))");
}

bool TSQLSvrRouteScript::DescribeStatement() {
  const auto& route = dynamic_cast<const TRoute&>(Object());
  if (route.Address.empty()) {
    MissingReference("Route", route.DisplayName(), "address");
    return false;
  }
  const bool dynamic = !LifetimeText().empty();
  // Inside exec('...') every literal stands one level deeper.
  const int levels = dynamic ? 1 : 0;
  auto literal = [&](const std::string& Value) {
    return dynamic ? "N''" + TSqlEscapeLiteral(Value, 2) + "''" : TSqlNLiteral(Value);
  };
  AddLine(Guard());
  const std::string create = "CREATE ROUTE " + Q(route.GetName());
  AddLine(dynamic ? "exec('" + TSqlEscapeLiteral(create, levels) : create);
  AddAuthorization(levels);
  AddLine("WITH ADDRESS = " + literal(route.Address));
  const std::pair<const char*, const std::string*> parts[] = {
      {"SERVICE_NAME", &route.ServiceName},
      {"BROKER_INSTANCE", &route.BrokerInstance},
      {"MIRROR_ADDRESS", &route.MirrorAddress}};
  for (const auto& [clause, value] : parts) {
    if (value->empty())
      continue;
    AppendToLastLine(",");
    AddLine(fmt::format("{} = {}", clause, literal(*value)));
  }
  if (dynamic) {
    AppendToLastLine(",");
    AddLine("LIFETIME = ' + @LifetimeText)");
  }
  return true;
}

bool TSQLSvrRouteScript::GetDependentItems(TStringList& ADependList, bool IgnoreFK) {
  if (!TSQLSvrScript::GetDependentItems(ADependList, IgnoreFK))
    return false;
  const auto* route = dynamic_cast<const TRoute*>(FScriptObject);
  if (route && !route->ServiceName.empty())
    ADependList.Add(route->ServiceName);
  return true;
}

// ---- Remote service bindings ------------------------------------------------------------------

const TSQLSvrBrokerScript::TKindText& TSQLSvrRemoteServiceBindingScript::Kind() const {
  static const TKindText kind{"-- Remote Service Binding", "{} Remote Service Binding",
                              "Alter {} Remote Service Binding Authorization",
                              "Remote Service Binding", gkRemoteServiceBinding, false, true,
                              false};
  return kind;
}

bool TSQLSvrRemoteServiceBindingScript::IsOwnKind(const TBasicObject* Object) const {
  return dynamic_cast<const TRemoteServiceBinding*>(Object);
}

bool TSQLSvrRemoteServiceBindingScript::DescribeStatement() {
  const auto& binding = dynamic_cast<const TRemoteServiceBinding&>(Object());
  if (binding.ServiceName.empty() || binding.RemoteUser.empty()) {
    MissingReference("Remote Service Binding", binding.DisplayName(),
                     binding.ServiceName.empty() ? "service" : "remote user");
    return false;
  }
  AddLine(Guard());
  AddLine("CREATE REMOTE SERVICE BINDING " + Q(binding.GetName()));
  AddAuthorization();
  AddLine("TO SERVICE " + TSqlNLiteral(binding.ServiceName));
  AddLine(fmt::format("WITH USER = {},", Q(binding.RemoteUser)));
  AddLine(binding.Anonymous ? "ANONYMOUS = ON" : "ANONYMOUS = OFF");
  return true;
}

// ---- Broker priorities ------------------------------------------------------------------------

const TSQLSvrBrokerScript::TKindText& TSQLSvrBrokerPriorityScript::Kind() const {
  static const TKindText kind{"-- Broker Priority", "{} Broker Priority", "", "", -1, false,
                              false, false};
  return kind;
}

bool TSQLSvrBrokerPriorityScript::IsOwnKind(const TBasicObject* Object) const {
  return dynamic_cast<const TSQLBrokerPriority*>(Object);
}

namespace {

// Conversation priorities live in their own catalog view, not in sys.objects.
std::string PriorityGuard(const std::string& Name, bool IsCreate) {
  return fmt::format("{} ( SELECT 1 FROM sys.conversation_priorities WHERE name = {} )",
                     IsCreate ? "IF NOT EXISTS " : "IF EXISTS", TSqlNLiteral(Name));
}

} // namespace

std::string TSQLSvrBrokerPriorityScript::Guard() {
  return GuardsWanted() ? PriorityGuard(Object().GetName(), true) : std::string();
}

bool TSQLSvrBrokerPriorityScript::DescribeStatement() {
  const auto& priority = dynamic_cast<const TSQLBrokerPriority&>(Object());
  const std::string i1 = ISpaces();
  AddLine(Guard());
  AddLine("CREATE BROKER PRIORITY " + Q(priority.GetName()));
  AddLine("FOR CONVERSATION");
  AddLine("SET (CONTRACT_NAME = " +
          (priority.ServiceContract.empty() ? std::string("ANY") : Q(priority.ServiceContract)) +
          ",");
  AddLine(i1 + "LOCAL_SERVICE_NAME = " +
          (priority.LocalService.empty() ? std::string("ANY") : Q(priority.LocalService)) + ",");
  AddLine(i1 + "REMOTE_SERVICE_NAME = " +
          (priority.RemoteService.empty() ? std::string("ANY")
                                          : TSqlNLiteral(priority.RemoteService)) +
          ",");
  AddLine(priority.Priority == 5 ? i1 + "PRIORITY_LEVEL = DEFAULT)"
                                 : fmt::format("{}PRIORITY_LEVEL = {})", i1, priority.Priority));
  return true;
}

bool TSQLSvrBrokerPriorityScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  auto* priority = dynamic_cast<TSQLBrokerPriority*>(SchemaTargetObject);
  if (!priority)
    return TSQLSvrScript::DescribeDrop(SchemaTargetObject);
  DoShowPrint(fmt::format("Dropping {} {}", KindWord(*priority), priority->DisplayName()), true);
  if (GuardsWanted())
    AddLine(PriorityGuard(priority->GetName(), false));
  AddStr("DROP BROKER PRIORITY " + Q(priority->GetName()), TEOC::teGO);
  return true;
}

void RegisterSqlSvrBrokerWriters() {
  RegisterSqlSvrWriter<TSQLSvrMessageTypeScript>("TSQLSvrMessageTypeScript");
  RegisterSqlSvrWriter<TSQLSvrContractScript>("TSQLSvrContractScript");
  RegisterSqlSvrWriter<TSQLSvrContractMessageScript>("TSQLSvrContractMessageScript");
  RegisterSqlSvrWriter<TSQLSvrQueueScript>("TSQLSvrQueueScript");
  RegisterSqlSvrWriter<TSQLSvrServiceScript>("TSQLSvrServiceScript");
  RegisterSqlSvrWriter<TSQLSvrRouteScript>("TSQLSvrRouteScript");
  RegisterSqlSvrWriter<TSQLSvrRemoteServiceBindingScript>("TSQLSvrRemoteServiceBindingScript");
  RegisterSqlSvrWriter<TSQLSvrBrokerPriorityScript>("TSQLSvrBrokerPriorityScript");
}

} // namespace orv
