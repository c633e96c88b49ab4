// Service Broker writers: each kind's CREATE, the queue clauses by server version, routes with
// a lifetime run through exec(), commas on the line just written whatever the section, broker
// priorities tested in their own catalog view, and what each kind depends on.

#include "sqlsvr_fixture.h"

#include "script/sqlserver/sqlsvr_broker_script.h"

#include "core/alert_list.h"
#include "model/sqlserver/sql_broker.h"
#include "script/sqlserver/tsql_quote.h"

#include <functional>

namespace orv::test {
namespace {

// The tests build each broker object by hand, wrap it in its writer over a fixture, call Describe
// or a drop, and mostly compare the whole text of one section, so blanks, CRLFs and GO lines count
// as much as the clauses. Names carry a quote or a closing bracket to show both escapings: ]
// doubles inside brackets, ' doubles inside literals, and neither doubles in the other's place. A
// model object may serve several writers in turn: the test changes its fields, then makes a new
// writer, whose sections start empty. Where an object lacks a part it needs, Describe still
// returns true and leaves a comment line in place of the CREATE.
TEST(TSQLSvrMessageTypeScript, ValidationForms) {
  struct TCase {
    TValidationType Validation;
    const char* Collection;
    bool IgnoreOwners;
    // The lines expected after AUTHORIZATION, up to the GO; the rest of the script is the same for
    // each row.
    const char* Tail;
  };
  // vtXML has two outcomes: without a collection it gives WELL_FORMED_XML, and with one it gives
  // VALID_XML plus the collection's name.
  const TCase cases[] = {
      {TValidationType::vtNone, "", false, "VALIDATION = NONE"},
      {TValidationType::vtEmpty, "", false, "VALIDATION = EMPTY"},
      {TValidationType::vtXML, "", false, "VALIDATION = WELL_FORMED_XML"},
      {TValidationType::vtXML, "c'l", false,
       "VALIDATION = VALID_XML\r\nWITH SCHEMA COLLECTION [s]]c].[c'l]"},
      {TValidationType::vtXML, "c'l", true, "VALIDATION = VALID_XML\r\nWITH SCHEMA COLLECTION [c'l]"},
  };
  for (const TCase& c : cases) {
    TSqlSvrFixture fx;
    fx.Script().AddNotExistCheck = true;
    // Ignoring owners takes only the schema prefix off the collection, so [s]]c].[c'l] becomes
    // [c'l]. The AUTHORIZATION line is expected in both cases.
    fx.Compare().IgnoreOwners = c.IgnoreOwners;
    TMessageType type;
    type.SetName("m'1");
    type.SetPrincipal("p]1");
    type.Validation = c.Validation;
    type.CollectionName = c.Collection;
    // Set for every row, also those with no collection, so an owner alone must not bring a SCHEMA
    // COLLECTION clause into the text.
    type.CollectionOwner = "s]c";
    auto writer = Quiet<TSQLSvrMessageTypeScript>(fx, &type);
    ASSERT_TRUE(writer->Describe());
    // The same name m'1 is escaped by where it stands: N'm''1' as a literal in the guard, [m'1] as
    // an identifier in the CREATE.
    EXPECT_EQ(Text(writer->Script()),
              "IF NOT EXISTS  ( SELECT 1 FROM sys.service_message_types WHERE name = N'm''1' )\r\n"
              "CREATE MESSAGE TYPE [m'1]\r\nAUTHORIZATION [p]]1]\r\n" +
                  std::string(c.Tail) + "\r\nGO\r\n");
  }
}

TEST(TSQLSvrContractScript, MessagesAndTheirCommasLandInTheCurrentSection) {
  TSqlSvrFixture fx;
  TContract contract;
  contract.SetName("c'1");
  const TSentBy sentBy[] = {TSentBy::sbInitiator, TSentBy::sbTarget, TSentBy::sbAny};
  // Three messages are enough to show a comma after each one but the last. The bracket ending each
  // name doubles and is then closed, so m0] is written as [m0]]].
  for (int i = 0; i < 3; ++i) {
    auto message = std::make_unique<TContractMessage>();
    message->SetName("m" + std::to_string(i) + "]");
    message->SentBy = sentBy[i];
    contract.Messages().Add(std::move(message));
  }
  auto writer = Quiet<TSQLSvrContractScript>(fx, &contract);
  // This line is in the main section before Describe runs and must be gone afterwards: Describe
  // empties the sections first. It would also reveal a comma put on the last main line while the
  // contract itself goes to the pre section.
  writer->Script().Add("-- main");
  writer->CurrentSetMode = TToStringList::ttPre;
  ASSERT_TRUE(writer->Describe());
  EXPECT_TRUE(writer->Script().Empty());
  EXPECT_EQ(Text(writer->PreScript()),
            "CREATE CONTRACT [c'1]\r\n(\r\n   [m0]]] SENT BY INITIATOR,\r\n"
            "   [m1]]] SENT BY TARGET,\r\n   [m2]]] SENT BY ANY\r\n)\r\nGO\r\n");
  // Dependencies are listed as plain names, one to a line in message order, without brackets or
  // doubling, so they can't be pasted into T-SQL as they are.
  TStringList depends;
  ASSERT_TRUE(writer->GetDependentItems(depends, false));
  EXPECT_EQ(depends.Text(), "m0]\r\nm1]\r\nm2]\r\n");

  TAlertList alerts;
  // A contract with no messages gets a comment line, with no CREATE and no GO, and raises exactly
  // one alert.
  TContract empty;
  empty.SetName("e");
  auto bad = Quiet<TSQLSvrContractScript>(fx, &empty);
  bad->SetAlerts(&alerts);
  ASSERT_TRUE(bad->Describe());
  EXPECT_EQ(Text(bad->Script()), "-- Contract e cannot be scripted: its message type is missing\r\n");
  EXPECT_EQ(alerts.Count(), 1);

  // The writer for a single message succeeds but writes nothing, because the contract's writer
  // puts the message lines inside its own parentheses.
  TContractMessage message;
  auto part = Quiet<TSQLSvrContractMessageScript>(fx, &message);
  EXPECT_TRUE(part->Describe());
  EXPECT_TRUE(part->Script().Empty());
}

TEST(TSQLSvrQueueScript, ClausesBySourceVersion) {
  struct TCase {
    const char* Name;
    // Decides on POISON_MESSAGE_HANDLING: the sv19 rows write it and the sv9 rows do not, although
    // PoisonMsgHandling is on for every row.
    TSQLServerVersion Version;
    // False leaves the procedure name empty, which drops the whole ACTIVATION block even though
    // ActivationEnabled stays true.
    bool Activation;
    // SELF and OWNER are written bare as keywords, while other text becomes a literal, so us'er
    // gives EXECUTE AS N'us''er'.
    const char* ExecuteAs;
    // Goes to GenScriptAs. With 2013 the ON [fg] line is left out although the queue has a file
    // group; with 2005 and 2019 it is written.
    int Level;
    const char* Expected;
  };
  const TCase cases[] = {
      {"2005 with activation", TSQLServerVersion::sv9, true, "SELF", 2005,
       "CREATE QUEUE [dbo].[q'1]\r\nWITH\r\n   STATUS = ON,\r\n   RETENTION = OFF,\r\n"
       "   ACTIVATION (\r\n      STATUS = ON,\r\n      PROCEDURE_NAME = [dbo].[p]]1],\r\n"
       "      MAX_QUEUE_READERS = 5,\r\n      EXECUTE AS SELF)\r\nON [fg]\r\nGO\r\n"},
      {"2019 without activation", TSQLServerVersion::sv19, false, "SELF", 2019,
       "CREATE QUEUE [dbo].[q'1]\r\nWITH\r\n   STATUS = ON,\r\n   RETENTION = OFF,\r\n"
       "   POISON_MESSAGE_HANDLING (STATUS = ON)\r\nON [fg]\r\nGO\r\n"},
      {"2019 as a principal, azure", TSQLServerVersion::sv19, true, "us'er", 2013,
       "CREATE QUEUE [dbo].[q'1]\r\nWITH\r\n   STATUS = ON,\r\n   RETENTION = OFF,\r\n"
       "   ACTIVATION (\r\n      STATUS = ON,\r\n      PROCEDURE_NAME = [dbo].[p]]1],\r\n"
       "      MAX_QUEUE_READERS = 5,\r\n      EXECUTE AS N'us''er'),\r\n"
       "   POISON_MESSAGE_HANDLING (STATUS = ON)\r\nGO\r\n"},
      {"owner", TSQLServerVersion::sv9, true, "OWNER", 2005,
       "CREATE QUEUE [dbo].[q'1]\r\nWITH\r\n   STATUS = ON,\r\n   RETENTION = OFF,\r\n"
       "   ACTIVATION (\r\n      STATUS = ON,\r\n      PROCEDURE_NAME = [dbo].[p]]1],\r\n"
       "      MAX_QUEUE_READERS = 5,\r\n      EXECUTE AS OWNER)\r\nON [fg]\r\nGO\r\n"},
      // Letter case counts: "self" names a principal.
      {"lower-case self", TSQLServerVersion::sv9, true, "self", 2005,
       "CREATE QUEUE [dbo].[q'1]\r\nWITH\r\n   STATUS = ON,\r\n   RETENTION = OFF,\r\n"
       "   ACTIVATION (\r\n      STATUS = ON,\r\n      PROCEDURE_NAME = [dbo].[p]]1],\r\n"
       "      MAX_QUEUE_READERS = 5,\r\n      EXECUTE AS N'self')\r\nON [fg]\r\nGO\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSqlSvrFixture fx;
    // The version is changed on the schema the fixture already holds. A cast to a reference throws
    // if that schema has another type, so a wrong fixture fails at once.
    dynamic_cast<TSQLSvrBaseSchema&>(*fx.Source).SchemaVersion = c.Version;
    // The 2008 class is used for the sv9 rows too, so the poison setting exists on the object and
    // its absence from the text comes from the schema version.
    TSQL2008Queue queue;
    queue.SetOwner("dbo");
    queue.SetName("q'1");
    queue.ReceiveEnabled = true;
    queue.ActivationEnabled = true;
    queue.PoisonMsgHandling = true;
    queue.MaxReaders = 5;
    // The procedure name arrives already quoted and must come out unchanged; bracketing it again
    // would turn [dbo].[p]]1] into one long name.
    queue.ActivationProcedure = c.Activation ? "[dbo].[p]]1]" : "";
    queue.ExecuteAs = c.ExecuteAs;
    queue.FileGroup = "fg";
    auto writer = Quiet<TSQLSvrQueueScript>(fx, &queue);
    writer->GenScriptAs = c.Level;
    ASSERT_TRUE(writer->Describe());
    EXPECT_EQ(Text(writer->Script()), c.Expected);
  }
  // Bare text is split at the dot and each part gets its brackets. Text that is already a
  // well-formed quoted list passes through, even with a comma inside a part. Text that only begins
  // like one is taken as a single name, so [x]; DROP ends up wholly inside brackets.
  EXPECT_EQ(TSqlQuotedMultiPartName("dbo.p'1"), "[dbo].[p'1]");
  EXPECT_EQ(TSqlQuotedMultiPartName("[x].[y]] , z]"), "[x].[y]] , z]");
  EXPECT_EQ(TSqlQuotedMultiPartName("[x]; DROP"), "[[x]]; DROP]");
}

// The switches of a queue are written as they stand: every one off, retention on, activation
// running as its caller, and no filegroup (the queue sits in the default one).
TEST(TSQLSvrQueueScript, SwitchedOffQueueRunningAsCaller) {
  TSqlSvrFixture fx;
  dynamic_cast<TSQLSvrBaseSchema&>(*fx.Source).SchemaVersion = TSQLServerVersion::sv16;
  TSQL2008Queue queue;
  queue.SetOwner("dbo");
  queue.SetName("q");
  queue.ReceiveEnabled = false;
  queue.RetentionEnabled = true;
  // The block is still written because a procedure is named; this flag only sets the STATUS inside
  // it. Compare the earlier row where the flag is on but the procedure is empty, and no block
  // appears.
  queue.ActivationEnabled = false;
  queue.PoisonMsgHandling = false;
  // Zero readers is written as 0 and is not treated as an unset value.
  queue.MaxReaders = 0;
  queue.ActivationProcedure = "[dbo].[p]";
  queue.ExecuteAs = "CALLER";
  auto writer = Quiet<TSQLSvrQueueScript>(fx, &queue);
  ASSERT_TRUE(writer->Describe());
  EXPECT_EQ(Text(writer->Script()),
            "CREATE QUEUE [dbo].[q]\r\nWITH\r\n   STATUS = OFF,\r\n   RETENTION = ON,\r\n"
            "   ACTIVATION (\r\n      STATUS = OFF,\r\n      PROCEDURE_NAME = [dbo].[p],\r\n"
            "      MAX_QUEUE_READERS = 0,\r\n      EXECUTE AS CALLER),\r\n"
            "   POISON_MESSAGE_HANDLING (STATUS = OFF)\r\nGO\r\n");
}

TEST(TSQLSvrServiceScript, QueueContractsAndDependencies) {
  TSqlSvrFixture fx;
  TService service;
  service.SetName("s'1");
  service.QueueName = "q]1";
  service.QueueOwner = "dbo";
  // One contract to a line. The line break at the end adds no third entry, so the comma follows c1
  // and none follows c'2.
  service.SetContracts("c1\r\nc'2\r\n");
  auto writer = Quiet<TSQLSvrServiceScript>(fx, &service);
  ASSERT_TRUE(writer->Describe());
  EXPECT_EQ(Text(writer->Script()),
            "CREATE SERVICE [s'1]\r\nON QUEUE [dbo].[q]]1]\r\n(\r\n   [c1],\r\n   [c'2]\r\n)\r\nGO\r\n");
  // The queue comes first as owner and name joined by a dot, then the contracts in their own
  // order, all unquoted.
  TStringList depends;
  ASSERT_TRUE(writer->GetDependentItems(depends, false));
  EXPECT_EQ(depends.Text(), "dbo.q]1\r\nc1\r\nc'2\r\n");
  TAlertList alerts;
  // Only the queue's name is cleared while its owner stays, and that is enough for the CREATE to
  // be replaced by a comment line.
  service.QueueName.clear();
  auto bad = Quiet<TSQLSvrServiceScript>(fx, &service);
  bad->SetAlerts(&alerts);
  ASSERT_TRUE(bad->Describe());
  EXPECT_EQ(Text(bad->Script()), "-- Service s'1 cannot be scripted: its queue is missing\r\n");
}

TEST(TSQLSvrRouteScript, PlainAndDynamicRoutes) {
  TSqlSvrFixture fx;
  fx.Script().AddNotExistCheck = true;
  // With no lifetime, owner, service or mirror set, the route is one plain CREATE with only its
  // address.
  TRoute route;
  route.SetName("r'1");
  route.Address = "tcp://h'1:4022";
  auto plain = Quiet<TSQLSvrRouteScript>(fx, &route);
  ASSERT_TRUE(plain->Describe());
  EXPECT_EQ(Text(plain->Script()),
            "IF NOT EXISTS  ( SELECT 1 FROM sys.routes WHERE name = N'r''1' )\r\n"
            "CREATE ROUTE [r'1]\r\nWITH ADDRESS = N'tcp://h''1:4022'\r\nGO\r\n");

  // The same route now gets its optional clauses. They are written in a fixed order, each on its
  // own line with a comma after the one before.
  route.ServiceName = "svc'1";
  route.MirrorAddress = "tcp://m:1";
  route.SetPrincipal("o'1");
  // The whole part counts days and .5 is noon. LIFETIME in T-SQL is a number of seconds from now,
  // so the script works it out with DATEDIFF when it runs. An expiry already past gives 1, as a
  // negative number would be no valid lifetime.
  route.Lifetime = 46000.5; // 2025-12-09 12:00
  auto dynamic = Quiet<TSQLSvrRouteScript>(fx, &route);
  dynamic->ShowHints = true;
  dynamic->CurrentSetMode = TToStringList::ttPost;
  ASSERT_TRUE(dynamic->Describe());
  // CREATE ROUTE takes no variable for LIFETIME, so the statement is built as text for exec() and
  // its quotes double once more: h'1 is h''1 in the plain script and h''''1 here. The guard stands
  // outside exec() and keeps one doubling. The seconds become nvarchar first, because exec() joins
  // only strings and variables. Everything is in one batch, since a GO would end the life of the
  // variables.
  EXPECT_EQ(Text(dynamic->PostScript()),
            "-- Route\r\n"
            "declare @Lifetime INT\r\n"
            "Set @Lifetime = Case When DATEDIFF(s, getutcdate(), CAST('2025-12-09T12:00:00.000' "
            "AS DATETIME)) < 0 Then 1 Else DATEDIFF(s, getutcdate(), "
            "CAST('2025-12-09T12:00:00.000' AS DATETIME)) End\r\n"
            "declare @LifetimeText nvarchar(12)\r\n"
            "Set @LifetimeText = CAST(@Lifetime AS nvarchar(12))\r\n"
            "IF NOT EXISTS  ( SELECT 1 FROM sys.routes WHERE name = N'r''1' )\r\n"
            "exec('CREATE ROUTE [r''1]\r\nAUTHORIZATION [o''1]\r\n"
            "WITH ADDRESS = N''tcp://h''''1:4022'',\r\nSERVICE_NAME = N''svc''''1'',\r\n"
            "MIRROR_ADDRESS = N''tcp://m:1'',\r\nLIFETIME = ' + @LifetimeText)\r\nGO\r\n");
  EXPECT_TRUE(dynamic->Script().Empty());
  ExpectRunnableTSql(Text(dynamic->PostScript()));
  TStringList depends;
  ASSERT_TRUE(dynamic->GetDependentItems(depends, false));
  EXPECT_EQ(depends.Text(), "svc'1\r\n");
}

TEST(TSQLSvrRemoteServiceBindingScript, BindingAndOwnerChange) {
  TSqlSvrFixture fx;
  TRemoteServiceBinding binding;
  binding.SetName("b'1");
  // The service name is written as a literal and the remote user as an identifier, so the quote
  // doubles in the first and the bracket in the second.
  binding.ServiceName = "//svc'1";
  binding.RemoteUser = "u]1";
  binding.Anonymous = true;
  binding.SetPrincipal("o1");
  auto writer = Quiet<TSQLSvrRemoteServiceBindingScript>(fx, &binding);
  ASSERT_TRUE(writer->Describe());
  EXPECT_EQ(Text(writer->Script()),
            "CREATE REMOTE SERVICE BINDING [b'1]\r\nAUTHORIZATION [o1]\r\n"
            "TO SERVICE N'//svc''1'\r\nWITH USER = [u]]1],\r\nANONYMOUS = ON\r\nGO\r\n");
  auto auth = Quiet<TSQLSvrRemoteServiceBindingScript>(fx, &binding);
  // The owner change needs no Describe before it; the statement is returned as well as written to
  // the section.
  EXPECT_EQ(auth->Describe_AlterAuth(),
            "ALTER AUTHORIZATION ON Remote Service Binding::[b'1] TO [o1]");
  // With authorization ignored the returned statement is empty, yet the section still receives its
  // GO line.
  fx.Compare().IgnoreAuthorization = true;
  auto none = Quiet<TSQLSvrRemoteServiceBindingScript>(fx, &binding);
  EXPECT_EQ(none->Describe_AlterAuth(), "");
  EXPECT_EQ(Text(none->Script()), "GO\r\n");
}

TEST(TSQLSvrBrokerPriorityScript, PriorityGuardsTestConversationPriorities) {
  TSqlSvrFixture fx;
  fx.Script().AddNotExistCheck = true;
  TSQLBrokerPriority priority;
  priority.SetName("p'1");
  // Level 7 is written as a number. The contract and both services are left empty, and each empty
  // name becomes ANY.
  priority.Priority = 7;
  auto writer = Quiet<TSQLSvrBrokerPriorityScript>(fx, &priority);
  ASSERT_TRUE(writer->Describe());
  EXPECT_EQ(Text(writer->Script()),
            "IF NOT EXISTS  ( SELECT 1 FROM sys.conversation_priorities WHERE name = N'p''1' )\r\n"
            "CREATE BROKER PRIORITY [p'1]\r\nFOR CONVERSATION\r\nSET (CONTRACT_NAME = ANY,\r\n"
            "   LOCAL_SERVICE_NAME = ANY,\r\n   REMOTE_SERVICE_NAME = ANY,\r\n"
            "   PRIORITY_LEVEL = 7)\r\nGO\r\n");
  // Level 5 is the server's own default, so it is written as the word DEFAULT.
  priority.Priority = 5;
  priority.ServiceContract = "c]1";
  priority.LocalService = "l1";
  // The remote service is a literal, N'r''1', while the contract and the local service are
  // bracketed identifiers.
  priority.RemoteService = "r'1";
  auto named = Quiet<TSQLSvrBrokerPriorityScript>(fx, &priority);
  // Display mode leaves out the existence guard although AddNotExistCheck is still on in the
  // fixture.
  named->GenScriptMode = TGenScriptMode::gsmDisplay;
  ASSERT_TRUE(named->Describe());
  EXPECT_EQ(Text(named->Script()),
            "CREATE BROKER PRIORITY [p'1]\r\nFOR CONVERSATION\r\nSET (CONTRACT_NAME = [c]]1],\r\n"
            "   LOCAL_SERVICE_NAME = [l1],\r\n   REMOTE_SERVICE_NAME = N'r''1',\r\n"
            "   PRIORITY_LEVEL = DEFAULT)\r\nGO\r\n");
  // This writer keeps its usual mode, so the guard is back, now as IF EXISTS over the same catalog
  // view.
  auto drop = Quiet<TSQLSvrBrokerPriorityScript>(fx, &priority);
  ASSERT_TRUE(drop->DescribeDrop(&priority));
  EXPECT_EQ(Text(drop->Script()),
            "IF EXISTS ( SELECT 1 FROM sys.conversation_priorities WHERE name = N'p''1' )\r\n"
            "DROP BROKER PRIORITY [p'1]\r\nGO\r\n");
}

// Each kind's hint and progress lines before its statement, and its owner change: the
// progress line of the change (a drop form, so no "Creating") and the ALTER AUTHORIZATION of its
// securable class.
TEST(TSQLSvrBrokerScripts, HintProgressAndOwnerChangeByKind) {
  // The objects get only the fields their kind needs here. The service, route and binding have
  // theirs set, while the contract stays without messages, and its hint and progress lines must
  // still come first.
  TMessageType type;
  TContract contract;
  TSQL2008Queue queue;
  // An owner shows up in the progress line: the queue is announced as dbo.x'1, the other kinds by
  // name alone.
  queue.SetOwner("dbo");
  TService service;
  service.QueueName = "q";
  TRoute route;
  route.Address = "LOCAL";
  TRemoteServiceBinding binding;
  binding.ServiceName = "//s";
  TSQLBrokerPriority priority;
  struct TCase {
    TSQLDefinition* Object;
    // Returns the common broker base, so one table can hold a maker for each writer class.
    std::function<std::unique_ptr<TSQLSvrBrokerScript>(TSqlSvrFixture&, TBasicObject*)> Make;
    const char* Hint;
    const char* Progress;
    const char* AuthProgress; // empty: the kind has no owner change
    const char* AuthStatement;
  };
  // The null pointer only carries the writer's type into the generic lambda and is never followed.
  // The lambda it returns creates that type for whatever fixture and object it is given.
  auto maker = [](auto* Tag) {
    using TWriter = std::remove_pointer_t<decltype(Tag)>;
    return [](TSqlSvrFixture& Fx, TBasicObject* Object) -> std::unique_ptr<TSQLSvrBrokerScript> {
      return Fx.Writer<TWriter>(Object);
    };
  };
  const TCase cases[] = {
      {&type, maker((TSQLSvrMessageTypeScript*)nullptr), "-- Message Type", "x'1 Message Type",
       "Alter x'1 Message Type Authorization", "ALTER AUTHORIZATION ON Message Type::[x'1] TO [o]]1]"},
      {&contract, maker((TSQLSvrContractScript*)nullptr), "-- Contract", "x'1 Contract",
       "Alter x'1 Contract Authorization", "ALTER AUTHORIZATION ON Contract::[x'1] TO [o]]1]"},
      {&queue, maker((TSQLSvrQueueScript*)nullptr), "-- Queue", "dbo.x'1 Queue", "", ""},
      {&service, maker((TSQLSvrServiceScript*)nullptr), "-- Service", "x'1 Service",
       "Alter x'1 Service Authorization", "ALTER AUTHORIZATION ON Service::[x'1] TO [o]]1]"},
      {&route, maker((TSQLSvrRouteScript*)nullptr), "-- Route", "x'1 Route",
       "Alter x'1 Route Authorization", "ALTER AUTHORIZATION ON Route::[x'1] TO [o]]1]"},
      {&binding, maker((TSQLSvrRemoteServiceBindingScript*)nullptr), "-- Remote Service Binding",
       "x'1 Remote Service Binding", "Alter x'1 Remote Service Binding Authorization",
       "ALTER AUTHORIZATION ON Remote Service Binding::[x'1] TO [o]]1]"},
      {&priority, maker((TSQLSvrBrokerPriorityScript*)nullptr), "-- Broker Priority",
       "x'1 Broker Priority", "", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Hint);
    TSqlSvrFixture fx;
    c.Object->SetName("x'1");
    // Every kind gets a principal, also the queue and the priority, so their empty owner change
    // comes from the kind and not from a missing owner.
    c.Object->SetPrincipal("o]1");
    auto writer = c.Make(fx, c.Object);
    writer->ShowHints = true;
    writer->ShowPrint = true;
    writer->FShowExtended = false;
    writer->FShowProperties = false;
    ASSERT_TRUE(writer->Describe());
    const std::string head = std::string(c.Hint) + "\r\nPRINT " +
                             TSqlNLiteral(std::string("Creating ") + c.Progress) + "\r\nGO\r\n";
    // A search backwards from position 0 can match only at the very start, so this checks that the
    // script begins with the head. What follows the head is not compared.
    EXPECT_EQ(Text(writer->Script()).rfind(head, 0), 0u) << Text(writer->Script());

    // A new writer is used because the first one's section already holds the CREATE text.
    auto auth = c.Make(fx, c.Object);
    auth->ShowPrint = true;
    EXPECT_EQ(auth->Describe_AlterAuth(), c.AuthStatement);
    // For a kind without an owner change only the empty return value is checked, not what its
    // section holds.
    if (*c.AuthProgress) {
      EXPECT_EQ(Text(auth->Script()), "PRINT " + TSqlNLiteral(c.AuthProgress) + "\r\nGO\r\n" +
                                          c.AuthStatement + "\r\nGO\r\n");
    }
  }
}

TEST(TSQLSvrBrokerScripts, OtherObjectsGiveFalseAndEmptySections) {
  TSqlSvrFixture fx;
  TRoute route;
  route.SetName("r");
  TMessageType type;
  type.SetName("m");
  // The route writer gets the message type and the others get the route, so no writer meets an
  // object of its own kind.
  std::unique_ptr<TSQLSvrScript> writers[] = {
      Quiet<TSQLSvrMessageTypeScript>(fx, &route), Quiet<TSQLSvrContractScript>(fx, &route),
      Quiet<TSQLSvrQueueScript>(fx, &route),       Quiet<TSQLSvrServiceScript>(fx, &route),
      Quiet<TSQLSvrRouteScript>(fx, &type),        Quiet<TSQLSvrRemoteServiceBindingScript>(fx, &route),
      Quiet<TSQLSvrBrokerPriorityScript>(fx, &route)};
  for (auto& writer : writers) {
    EXPECT_FALSE(writer->Describe());
    // All sections are joined, so a stray line in the pre or post part would fail the test too.
    EXPECT_TRUE(writer->Sections().AllText().empty());
  }
}

// The inherited drop of each kind: its PRINT line, the guard over the kind's own catalog view
// (a queue by its object id), and DROP with the kind's words.
TEST(TSQLSvrBrokerScripts, InheritedDropsGuardTheKindsCatalog) {
  TSqlSvrFixture fx;
  fx.Script().AddNotExistCheck = true;
  TMessageType type;
  type.SetName("m'1");
  TContract contract;
  contract.SetName("c'1");
  TSQL2008Queue queue;
  queue.SetOwner("s]1");
  queue.SetName("q'1");
  TService service;
  service.SetName("v'1");
  TRoute route;
  route.SetName("r'1");
  TRemoteServiceBinding binding;
  binding.SetName("b'1");
  struct TCase {
    TBaseObject* Object;
    const char* Expected;
  };
  // In the queue's row both escapings meet: the bracketed name sits inside the OBJECT_ID literal,
  // giving [s]]1].[q''1]. The PRINT line uses the bare name s]1.q'1 and doubles only the quote.
  const TCase cases[] = {
      {&type, "PRINT N'Dropping Message Type m''1'\r\nGO\r\n"
              "IF EXISTS ( SELECT 1 FROM sys.service_message_types WHERE name = N'm''1' )\r\n"
              "DROP MESSAGE TYPE [m'1]\r\nGO\r\n"},
      {&contract, "PRINT N'Dropping Contract c''1'\r\nGO\r\n"
                  "IF EXISTS ( SELECT 1 FROM sys.service_contracts WHERE name = N'c''1' )\r\n"
                  "DROP CONTRACT [c'1]\r\nGO\r\n"},
      {&queue, "PRINT N'Dropping Queue s]1.q''1'\r\nGO\r\n"
               "IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = "
               "OBJECT_ID('[s]]1].[q''1]') )\r\n"
               "DROP QUEUE [s]]1].[q'1]\r\nGO\r\n"},
      {&service, "PRINT N'Dropping Service v''1'\r\nGO\r\n"
                 "IF EXISTS ( SELECT 1 FROM sys.services WHERE name = N'v''1' )\r\n"
                 "DROP SERVICE [v'1]\r\nGO\r\n"},
      {&route, "PRINT N'Dropping Route r''1'\r\nGO\r\n"
               "IF EXISTS ( SELECT 1 FROM sys.routes WHERE name = N'r''1' )\r\n"
               "DROP ROUTE [r'1]\r\nGO\r\n"},
      {&binding, "PRINT N'Dropping Remote Service Binding b''1'\r\nGO\r\n"
                 "IF EXISTS ( SELECT 1 FROM sys.remote_service_bindings WHERE name = N'b''1' )\r\n"
                 "DROP REMOTE SERVICE BINDING [b'1]\r\nGO\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Object->ScriptClass());
    // The writer is asked for by its base type, so the words and the catalog view have to follow
    // from the object passed in.
    std::unique_ptr<TSQLSvrScript> writer = Quiet<TSQLSvrScript>(fx, c.Object);
    writer->ShowPrint = true;
    ASSERT_TRUE(writer->DescribeDrop(c.Object));
    EXPECT_EQ(Text(writer->Script()), c.Expected);
    ExpectRunnableTSql(Text(writer->Script()));
  }
}

} // namespace
} // namespace orv::test
