// Every writer of the principals, keys, storage, Service Broker and small kinds, made through
// the writer registry by the class name its object gives, at every schema level, in scripter
// and display mode: names and values holding ] ' " */ and /* never reach code (also inside
// exec and sp_executesql literals), the text cuts into runnable batches, and the same run
// gives the same text twice.

#include "sqlsvr_fixture.h"
#include "tsql_scan.h"

#include "script/script_registry.h"
#include "script/sqlserver/sqlsvr_object_script.h"
#include "script/sqlserver/sqlsvr_script_services.h"
#include "script/sqlserver/sqlsvr_storage_script.h"

#include "core/alert_list.h"
#include "core/text_compare.h"
#include "model/column.h"
#include "model/sqlserver/sql_broker.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_diagram.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_partition.h"
#include "model/sqlserver/sql_role.h"
#include "model/sqlserver/sql_security.h"
#include "model/sqlserver/sql_sequence.h"
#include "model/sqlserver/sql_user.h"
#include "sqltext/client_command_lines.h"

#include <functional>
#include <set>

namespace orv::test {
namespace {

// The marker stands on both sides of every special character, so a text that breaks out of
// its quoting leaves a marker in code.
// The last holds every character that ends a line for some reader, each followed by a client
// command of sqlcmd: a PRINT or comment line that one of them ended would leave the rest in
// code, or cut the PRINT's literal.
const char* const kHostile[] = {"ZQa]ZQb", "ZQa'ZQb", "ZQa\"ZQb", "ZQx*/ZQy/*ZQz",
                                "ZQ'']]--ZQ",
                                "ZQa\n!!ZQb\r:rZQc\r\n!!ZQd\vZQe\fZQf\xC2\x85ZQg\xE2\x80\xA8ZQh\xE2\x80\xA9ZQi\x1BZQj"};

/// Whether a line of Text (a line ends at CR or LF) starts, after blanks, with "!!" or ":r": the
/// hostile names' sqlcmd commands where a name's line break put them at a line's start.
bool HasCommandLine(const std::string& Text) {
  // Offsets that do not begin a line are passed over, so a command counts only behind a line break
  // or at the very start. In "ZQa\n!!ZQb" offset 4 follows the LF and finds "!!". In a CR LF pair
  // the LF's own offset also counts as a start, which does no harm, because the character found
  // there is the LF itself.
  for (std::size_t at = 0; at < Text.size(); ++at) {
    if (at > 0 && Text[at - 1] != '\n' && Text[at - 1] != '\r')
      continue;
    // Blanks and tabs are skipped, but CR and LF are not, so an empty line stops at its own end
    // and cannot borrow a command from the line after it. When nothing but blanks is left the
    // result is npos, which has to be tested before compare, since compare throws for a position
    // past the end.
    const std::size_t first = Text.find_first_not_of(" \t", at);
    if (first != std::string::npos && (Text.compare(first, 2, "!!") == 0 || Text.compare(first, 2, ":r") == 0))
      return true;
  }
  return false;
}

// The result keeps the concrete type T, so a builder can still fill the fields of that class
// before the object is handed on as a TBaseObject. Kinds that belong to no schema pass an empty
// Owner.
template <class T> std::unique_ptr<T> Make(const std::string& Owner, const std::string& Name) {
  auto object = std::make_unique<T>();
  object->SetOwner(Owner);
  object->SetName(Name);
  return object;
}

// One row of the sweep: Build makes a fresh object with the given string in its name and text
// fields, and the caller owns it. ClassName must equal what that object's ScriptClass() answers,
// or the first test of the suite fails.
struct TKind {
  const char* ClassName;
  std::function<std::unique_ptr<TBaseObject>(const std::string&)> Build;
};

// The hostile string goes into names and free text, while values that have a syntax of their own,
// such as a range list or a binary literal, stay fixed and well formed. The database properties
// ignore the string, so their object is the same for each of them. A new row is picked up by the
// tests that loop over this table without further change.
std::vector<TKind> Kinds() {
  return {
      {"TSQLSvrCatalogScript",
       [](const std::string& h) {
         // The lambda returns a unique_ptr to the concrete class, and std::function converts it to
         // the unique_ptr<TBaseObject> that Build promises.
         auto c = Make<TSQLCatalog>("", h);
         c->Path = h;
         c->FileGroup = h;
         c->SetPrincipal(h);
         return c;
       }},
      {"TSQLSvrStopListScript",
       [](const std::string& h) {
         auto s = Make<TSQLStoplist>("", h);
         s->SetPrincipal(h);
         auto w = std::make_unique<TSQLStopword>();
         w->Word = h;
         w->LanguageID = 1033;
         s->AddedStopwords().Add(std::move(w));
         return s;
       }},
      {"TSQLSvrSearchPropertyListScript",
       [](const std::string& h) {
         auto l = Make<TSearchPropertyList>("", h);
         auto p = Make<TSearchPropertyItem>("", h);
         // The braces give the value the outer shape of a GUID while its inside stays hostile, for
         // example "{ZQa'ZQb}".
         p->PropertySetGUID = "{" + h + "}";
         p->Description = h;
         l->SearchProperties().Add(std::move(p));
         return l;
       }},
      {"TSQLSvr2005RoleScript",
       [](const std::string& h) {
         auto r = Make<TSQL2005Role>("", h);
         // As an application role the object has a default schema to write, which puts one more
         // hostile name into the text. The row after this one leaves the flag alone and sets an
         // owner instead.
         r->AppRole = true;
         r->DefaultSchema = h;
         r->Users().Add(h);
         return r;
       }},
      {"TSQLSvrRoleScript",
       [](const std::string& h) {
         auto r = Make<TSQLRole>("", h);
         r->SetPrincipal(h);
         r->Users().Add(h);
         return r;
       }},
      {"TSQLSvrDBSchemaScript",
       [](const std::string& h) {
         auto s = Make<TDBSchema>("", h);
         s->SchemaName = h;
         s->SetPrincipal(h);
         return s;
       }},
      {"TSQLSvrLoginScript",
       [](const std::string& h) {
         auto l = Make<TSQL2005Login>("", h);
         l->Credential = h;
         l->CredentialIdentity = h;
         l->Language = h;
         return l;
       }},
      {"TSQLSvrUserScript",
       [](const std::string& h) {
         auto u = Make<TSQLUser>("", h);
         // Login() hands out a login object that belongs to the user, so it is filled in place and
         // not made here. Its password stays unset, and RunAll checks that it is still empty after
         // the writers have run.
         u->Login()->SetName(h);
         return u;
       }},
      {"TSQLSvr2005UserScript",
       [](const std::string& h) {
         auto u = Make<TSQL2005User>("", h);
         u->Login()->SetName(h);
         u->DefaultSchema = h;
         return u;
       }},
      {"TSQLSvrMasterKeyScript",
       [](const std::string& h) {
         auto k = Make<TColumnMasterKey>("", h);
         k->ProviderName = h;
         k->KeyPath = h;
         return k;
       }},
      {"TSQLSvrColEncKeyScript",
       [](const std::string& h) {
         auto k = Make<TColumnEncKey>("", h);
         auto v = Make<TColumnEncKeyValues>("", h);
         v->MasterName = h;
         v->EncName = h;
         // The encrypted value is a binary literal and not a name, so it stays well formed and the
         // hostile text is left to the names around it.
         v->EncValue = "0x01";
         k->Values().Add(std::move(v));
         return k;
       }},
      {"TSQLSecurityPolicyScript",
       [](const std::string& h) {
         auto p = Make<TSQLSecurityPolicy>(h, h);
         auto f = std::make_unique<TSQLSecurityPredicates>();
         // A predicate is an expression, which is code by nature. A marker in it would be reported
         // as a break out of quoting although nothing had broken out, so the hostile string goes
         // into the bound owner and name instead.
         f->PredicateValue = "dbo.fn(1)";
         f->BoundOwner = h;
         f->BoundName = h;
         p->Predicates().Add(std::move(f));
         return p;
       }},
      {"TSQLSvrDBScript", [](const std::string&) { return std::make_unique<TSQLDatabaseProperties>(); }},
      {"TSQLSvrPartitionFunctionScript",
       [](const std::string& h) {
         auto f = Make<TPartitionFunction>("", h);
         auto p = std::make_unique<TSQL2005Column>();
         p->ColName = "p";
         p->SetDataType("int");
         f->Params().Add(std::move(p));
         // The boundary values fit the int parameter above, so the function's name is the one
         // hostile part of this object.
         f->RangeList = "1, 2";
         return f;
       }},
      {"TSQLSvrPartitionSchemeScript",
       [](const std::string& h) {
         auto s = Make<TPartitionScheme>("", h);
         s->FunctionName = h;
         return s;
       }},
      {"TSQLSvrXMLSchemaCollectionScript",
       [](const std::string& h) {
         auto x = Make<TXMLSchemaCollection>(h, h);
         x->Content = h;
         x->SetPrincipal(h);
         return x;
       }},
      {"TSQLSvrAsymmetricKeyScript",
       [](const std::string& h) {
         auto k = Make<TAsymmetricKey>("", h);
         k->SetPrincipal(h);
         k->Thumbprint = h;
         return k;
       }},
      {"TSQLSvrSymmetricKeyScript",
       [](const std::string& h) {
         auto k = Make<TSymmetricKey>("", h);
         k->KeyGUID = h;
         return k;
       }},
      {"TSQLSvrCertificateScript",
       [](const std::string& h) {
         auto c = Make<TCertificate>("", h);
         c->Issuer = h;
         // The added line break gives this field a second line that reads as a statement,
         // whichever hostile string is in use. It must stay inside the quoting or comment that
         // holds the subject.
         c->Subject = h + "\r\nDROP TABLE x";
         return c;
       }},
      {"TSQLSvrSequenceScript",
       [](const std::string& h) {
         auto s = Make<TSequence>(h, h);
         s->UserType = h;
         // The added letter keeps the system type different from the user type, so the two names
         // can be told apart in a failing text.
         s->SysType = h + "t";
         return s;
       }},
      {"TSQLSvrPlanGuideScript", [](const std::string& h) { return Make<TSQLPlanGuide>("", h); }},
      {"TSQLSvrDiagramScript",
       [](const std::string& h) {
         auto d = Make<TDiagram>("", h);
         d->SchemaBytes = "1";
         d->Version = "1";
         d->DSRefData = "0A0B";
         return d;
       }},
      {"TSQLSvrMessageTypeScript",
       [](const std::string& h) {
         auto m = Make<TMessageType>("", h);
         // A schema collection belongs to XML validation, so this type is the one under which the
         // collection's owner and name make sense.
         m->Validation = TValidationType::vtXML;
         m->CollectionName = h;
         m->CollectionOwner = h;
         m->SetPrincipal(h);
         return m;
       }},
      {"TSQLSvrContractScript",
       [](const std::string& h) {
         auto c = Make<TContract>("", h);
         c->Messages().Add(Make<TContractMessage>("", h));
         // The second message has a name of its own, so the contract holds two different entries
         // and the text between list items is exercised too.
         c->Messages().Add(Make<TContractMessage>("", h + "2"));
         c->SetPrincipal(h);
         return c;
       }},
      {"TSQLSvrQueueScript",
       [](const std::string& h) {
         auto q = Make<TSQL2008Queue>(h, h);
         q->ActivationProcedure = h;
         q->ExecuteAs = h;
         q->FileGroup = h;
         return q;
       }},
      {"TSQLSvrServiceScript",
       [](const std::string& h) {
         auto s = Make<TService>("", h);
         s->QueueName = h;
         s->QueueOwner = h;
         // The contract names go in as one text with CR LF between them, unlike the messages of a
         // contract, which are added as objects.
         s->SetContracts(h + "\r\n" + h + "2");
         s->SetPrincipal(h);
         return s;
       }},
      {"TSQLSvrRouteScript",
       [](const std::string& h) {
         auto r = Make<TRoute>("", h);
         r->Address = h;
         r->ServiceName = h;
         r->BrokerInstance = h;
         r->MirrorAddress = h;
         r->Lifetime = 46000.5;
         r->SetPrincipal(h);
         return r;
       }},
      {"TSQLSvrRemoteServiceBindingScript",
       [](const std::string& h) {
         auto b = Make<TRemoteServiceBinding>("", h);
         b->ServiceName = h;
         b->RemoteUser = h;
         b->SetPrincipal(h);
         return b;
       }},
      {"TSQLSvrBrokerPriorityScript",
       [](const std::string& h) {
         auto p = Make<TSQLBrokerPriority>("", h);
         p->ServiceContract = h;
         p->LocalService = h;
         p->RemoteService = h;
         p->Priority = 3;
         return p;
       }},
  };
}

// These are values for GenScriptAs and need not match the class of the fixture's schema. The
// values 2006 and 2013 are the Azure levels, as the azure flag in the level test says. With six
// hostile strings and two modes, the twelve levels give 144 combinations for each kind.
const int kLevels[] = {2000, 2005, 2006, 2008, 2012, 2013, 2014, 2016, 2017, 2019, 2022, 2025};

// Puts constants in place of the values a run would otherwise draw afresh. Without this the
// comparison of two runs over the same object would fail on the password alone.
struct TFixedRun : TSqlSvrScriptRun {
  TFixedRun() {
    // The quote inside the password means that its own quoting is tested as well. RunAll searches
    // the alerts for "Fixed", so a change of this text has to be made there too.
    Password = [] { return std::string("Fixed'Pw1"); };
    FileSuffix = [] { return 42; };
  }
};

// The texts of the writer's create, drop and owner change, each from a writer of its own.
std::vector<std::string> RunAll(TSqlSvrFixture& Fx, const std::string& ClassName, TBaseObject* Object,
                   TGenScriptMode Mode, int Level) {
  std::vector<std::string> texts;
  TAlertList alerts;
  // Each call builds a new writer with the same settings, so the text of one operation cannot
  // depend on what an earlier one left in the writer. The alert list is shared by the three
  // writers and declared before them, so it outlives them and one loop at the end covers what they
  // reported.
  auto make = [&] {
    std::unique_ptr<TBaseScript> base =
        ScriptRegistry().CreateWriter(TLoadType::ltSQLServer, ClassName, Fx.Source.get(),
                                      Fx.Target.get(), Object, nullptr, Fx.Manager.get());
    auto* writer = dynamic_cast<TSQLSvrScript*>(base.get());
    EXPECT_NE(writer, nullptr) << ClassName;
    writer->GenScriptMode = Mode;
    writer->GenScriptAs = Level;
    writer->SetOptions(&Fx.Options);
    writer->ShowHints = true;
    writer->ShowPrint = true;
    // The writer stores just the address of the run and leaves this lambda when it is returned.
    // The run is static so that the address stays valid for as long as the writer is in use.
    static TFixedRun run;
    // FRun belongs to the writers derived from TSQLSvrObjectScript. A writer from another branch
    // of the family gives null here and is left as it is.
    if (auto* object = dynamic_cast<TSQLSvrObjectScript*>(writer))
      object->FRun = &run;
    writer->SetAlerts(&alerts);
    return base;
  };
  {
    auto writer = make();
    writer->Describe();
    texts.push_back(writer->Sections().AllText());
  }
  {
    auto writer = make();
    writer->DescribeDrop(Object);
    texts.push_back(writer->Sections().AllText());
  }
  {
    auto writer = make();
    // The returned statement is ignored, and what counts is the text in the sections. A kind that
    // has no owner change still adds an entry, so the three texts keep their places when two runs
    // are compared.
    writer->Describe_AlterAuth();
    texts.push_back(writer->Sections().AllText());
  }
  // A generated password goes into the script only: never into an alert or the model.
  for (int i = 0; i < alerts.Count(); ++i)
    EXPECT_EQ(alerts.Items(i)->Msg.find("Fixed"), std::string::npos) << alerts.Items(i)->Msg;
  // For an object of another class the cast gives null and the check falls away, so the same three
  // checks can run for each kind. A 2005 user keeps the password in its login and not in itself.
  if (const auto* role = dynamic_cast<const TRole*>(Object)) {
    EXPECT_TRUE(role->Password.empty());
  }
  if (const auto* login = dynamic_cast<const TSQL2005Login*>(Object)) {
    EXPECT_TRUE(login->Password.empty());
  }
  if (const auto* user = dynamic_cast<const TSQL2005User*>(Object)) {
    EXPECT_TRUE(user->Login()->Password.empty());
  }
  return texts;
}

class TSqlSvrObjectKindsSweep : public ::testing::Test {
protected:
  // Runs once before the first test of this suite, because the tests ask the registry for writers
  // by name. A test outside the suite has to make this call itself, as the level test further down
  // does.
  static void SetUpTestSuite() { InstallSqlServerScriptServices(); }
};

TEST_F(TSqlSvrObjectKindsSweep, EveryKindHasItsWriterUnderItsClassName) {
  for (const TKind& kind : Kinds()) {
    auto object = kind.Build("n");
    EXPECT_EQ(object->ScriptClass(), kind.ClassName);
    EXPECT_TRUE(ScriptRegistry().HasWriter(TLoadType::ltSQLServer, kind.ClassName))
        << kind.ClassName;
  }
}

// The registry holds exactly the SQL Server writer classes, each under its own class name: a
// writer left out is one the factory cannot make by name, an alias is a name no class bears.
TEST_F(TSqlSvrObjectKindsSweep, RegistryHoldsExactlyTheWriterClasses) {
  // Registering a new writer class means adding its name here and raising the count below. The
  // names are written in their real case and folded before they are compared.
  const std::set<std::string> expected = {
      "TSQLSvrScript", "TSQLSvrColumnScript", "TSQLSvr2005ColumnScript", "TSQLSvrTableScript",
      "TSQLSvr2005TableScript", "TSQLSvr2008TableScript", "TSQLSvr2012TableScript",
      "TSQLSvrFileTableScript", "TSQLSvrPropertyScript", "TSQLFileSpaceScript",
      "TSQLSvrPermissionScript", "TSQLSvrFullTextScript", "TSQLSvr2005FullTextScript",
      "TSQLSvrUDTScript", "TSQLSvr2005UDTScript", "TSQLSvr2008UDTScript", "TSQLSvrViewScript",
      "TSQLSvr2005ViewScript", "TSQLSvrCLRScript", "TSQLSvrSPScript", "TSQLSvr2005SPScript",
      "TSQLSvrDBScript", "TSQLSvrFuncScript", "TSQLSvr2005FuncScript", "TSQLSvrTriggerScript",
      "TSQLSvrRuleScript", "TSQLSvrDefaultScript", "TSQLSvrRoleScript", "TSQLSvr2005RoleScript",
      "TSQLSvrSynonymScript", "TSQLSvrCatalogScript", "TSQLSvrEventNotificationScript",
      "TSQLSvrAssemblyScript", "TSQLSvrAsymmetricKeyScript", "TSQLSvrSymmetricKeyScript",
      "TSQLSvrCertificateScript", "TSQLSvrXMLSchemaCollectionScript", "TSQLSvrMessageTypeScript",
      "TSQLSvrContractScript", "TSQLSvrContractMessageScript", "TSQLSvrQueueScript",
      "TSQLSvrServiceScript", "TSQLSvrRouteScript", "TSQLSvrRemoteServiceBindingScript",
      "TSQLSvrDBSchemaScript", "TSQLSvrPartitionFunctionScript", "TSQLSvrPartitionSchemeScript",
      "TSQLSvrStopListScript", "TSQLSvrBrokerPriorityScript", "TSQLSvrSearchPropertyListScript",
      "TSQLSvrPlanGuideScript", "TSQLSvrSequenceScript", "TSQLSvrLoginScript",
      "TSQLSvrUserScript", "TSQLSvr2005UserScript", "TSQLSvrDiagramScript",
      "TSQLSvrMasterKeyScript", "TSQLSvrColEncKeyScript", "TSQLSvrEncKeyValuesScript",
      "TSQLSecurityPolicyScript"};
  // A set silently drops a repeated name, so a name typed twice would leave 59 entries and stop
  // the test here.
  ASSERT_EQ(expected.size(), 60u);
  // The registry keeps its names case-folded.
  std::set<std::string> registered, folded;
  // The key is a pair of load type and folded name. Writers registered for other load types are
  // skipped, so they do not disturb the comparison.
  for (const auto& [key, factory] : ScriptRegistry().Save().Writers)
    if (key.first == static_cast<int>(TLoadType::ltSQLServer))
      registered.insert(key.second);
  for (const std::string& name : expected)
    folded.insert(LowerCaseAscii(name));
  EXPECT_EQ(registered, folded);
  // Each name makes a writer of the SQL Server family.
  auto source = TSqlSvrFixture::MakeSchema<TSQL2019Schema>();
  for (const std::string& name : expected) {
    // Just the source schema is given; target, object and manager are null. Making a writer must
    // therefore work without them, and a name that yields no writer fails the cast check below.
    auto writer = ScriptRegistry().CreateWriter(TLoadType::ltSQLServer, name, source.get(),
                                                nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(dynamic_cast<TSQLSvrScript*>(writer.get()), nullptr) << name;
  }
}

TEST_F(TSqlSvrObjectKindsSweep, HostileNamesNeverReachCodeAtAnyLevelOrMode) {
  int refused = 0;
  for (const TKind& kind : Kinds()) {
    for (const char* hostile : kHostile) {
      // The object is built once for each hostile string and then shared by the levels and modes.
      // A writer that changed the model would therefore affect the runs after it and could show up
      // as a difference between two texts.
      auto object = kind.Build(hostile);
      for (int level : kLevels) {
        for (TGenScriptMode mode : {TGenScriptMode::gsmScripter, TGenScriptMode::gsmDisplay}) {
          SCOPED_TRACE(std::string(kind.ClassName) + " " + hostile + " " +
                       std::to_string(level) +
                       (mode == TGenScriptMode::gsmScripter ? " scripter" : " display"));
          TSqlSvrFixture fx;
          // The existence guards repeat the object's name, often inside a string literal, so they
          // add more places where its quoting can go wrong.
          fx.Script().AddNotExistCheck = true;
          const std::vector<std::string> texts =
              RunAll(fx, kind.ClassName, object.get(), mode, level);
          for (const std::string& text : texts) {
            // The scan reports a marker that stands in code as well as a literal that is never
            // closed, and it also looks into the literals given to exec and sp_executesql.
            for (const std::string& problem : ScanTSql(text, "ZQ").Problems)
              ADD_FAILURE() << problem << "\n" << text;
            for (const std::string& line : CutPrintLines(text))
              ADD_FAILURE() << "a line break cuts the PRINT " << line << "\n" << text;
            ExpectRunnableTSql(text);
            // sqlcmd would run a name's "!!" or ":r" line although the name keeps it in its
            // brackets: the check the saved script passes finds every such line, so that no
            // script holding one is handed out; the writers' own lines trip nothing.
            const auto found = FindClientCommandLine(text, TLineClient::lcSqlCmd);
            // The two sides must agree both ways: a command line has to be found, and a text
            // without one must not be refused. A plain check that something was found would let
            // false alarms through.
            EXPECT_EQ(found.has_value(), HasCommandLine(text))
                << (found ? ClientCommandRefusal(*found, TLineClient::lcSqlCmd) : "no refusal") << "\n" << text;
            refused += found.has_value();
          }
          // The same inputs, generator fixed, give the same bytes.
          TSqlSvrFixture again;
          // The second run needs a fixture with the same options as the first, or the texts would
          // differ for a reason that has nothing to do with repeatability.
          again.Script().AddNotExistCheck = true;
          EXPECT_EQ(RunAll(again, kind.ClassName, object.get(), mode, level), texts);
        }
      }
    }
  }
  // Without this bound the equality check above would also pass if no command line ever reached a
  // text. One of the hostile strings holds such commands, so at most 29 kinds x 12 levels x 2
  // modes x 3 texts = 2088 texts can count.
  EXPECT_GT(refused, 500) << "the names' command lines reached the texts";
}

// A writer has to recognise the class of the object it is given. A plain TBaseObject is none of
// the classes it writes, so it must produce nothing and must not read fields that are not there.
TEST_F(TSqlSvrObjectKindsSweep, AnObjectOfAnotherClassGetsNoText) {
  TBaseObject stranger;
  stranger.SetName("x");
  for (const TKind& kind : Kinds()) {
    SCOPED_TRACE(kind.ClassName);
    TSqlSvrFixture fx;
    std::unique_ptr<TBaseScript> writer =
        ScriptRegistry().CreateWriter(TLoadType::ltSQLServer, kind.ClassName, fx.Source.get(),
                                      fx.Target.get(), &stranger, nullptr, fx.Manager.get());
    writer->GenScriptMode = TGenScriptMode::gsmScripter;
    writer->SetOptions(&fx.Options);
    // The user writer of SQL Server 2005 answers true for what it does not write.
    EXPECT_EQ(writer->Describe(), std::string(kind.ClassName) == "TSQLSvr2005UserScript");
    EXPECT_EQ(writer->Sections().AllText(), "");
    // An owner change may still write its batch end when there is no statement, as the principal
    // tests show with a lone GO. That is why the check looks for ALTER and does not ask for an
    // empty text.
    writer->Describe_AlterAuth();
    EXPECT_EQ(writer->Sections().AllText().find("ALTER"), std::string::npos);
  }
}

TEST_F(TSqlSvrObjectKindsSweep, FilegroupsOfEveryKindAtEveryLevel) {
  for (const char* code : {"FG", "FD", "FX"}) {
    for (const char* hostile : kHostile) {
      TSQLFileSpace space;
      space.SetName(hostile);
      space.TypeCode = code;
      space.IsDefault = true;
      for (int level : kLevels) {
        SCOPED_TRACE(std::string(code) + " " + hostile + " " + std::to_string(level));
        TSqlSvrFixture fx;
        // The default path is a second way for hostile text to reach the script, since the path of
        // a data file is built on the target's folder. The cast to a reference throws if the
        // target is of another schema class, so a wrong fixture cannot pass unnoticed.
        dynamic_cast<TSQLSvrBaseSchema&>(*fx.Target).DefaultFilePath = std::string("C:\\") +
                                                                        hostile + "\\";
        // The writer is made without an object, because this one receives the file space as the
        // argument of Describe.
        auto writer = fx.Writer<TSQLFileSpaceScript>(nullptr);
        writer->GenScriptAs = level;
        TFixedRun run;
        writer->FRun = &run;
        writer->Describe(&space);
        const std::string text = writer->Sections().AllText();
        for (const std::string& problem : ScanTSql(text, "ZQ").Problems)
          ADD_FAILURE() << problem << "\n" << text;
        ExpectRunnableTSql(text);
        // No data file without its filegroup.
        if (text.find("ADD FILE (") != std::string::npos) {
          EXPECT_NE(text.find("ADD FILEGROUP"), std::string::npos) << text;
        }
      }
    }
  }
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// The scanner itself: each fault it must find, and the quoting it must accept.
TEST(TTSqlScan, FindsMarkersInCodeAndOpenLiterals) {
  struct TCase {
    const char* Text;
    bool Clean;
  };
  const TCase cases[] = {
      {"CREATE ROLE [ZQa]]ZQb]\r\nGO\r\n", true},
      {"CREATE ROLE [ZQa]ZQb]\r\nGO\r\n", false},
      {"PRINT N'ZQa''b'\r\nGO\r\n", true},
      {"PRINT N'ZQa'b'\r\nGO\r\n", false},
      {"/* ZQx */ ZQy */\r\nGO\r\n", false},
      {"-- ZQx */ /*\r\nGO\r\n", true},
      {"exec('CREATE ROUTE [ZQa''b] WITH ADDRESS = N''ZQa''''b''')\r\nGO\r\n", true},
      {"exec('CREATE ROUTE [ZQa''b] WITH ADDRESS = N''ZQa''b''')\r\nGO\r\n", false},
      {"exec sp_executesql N'CREATE SCHEMA [ZQa''b]'\r\nGO\r\n", true},
      {"exec sp_executesql N'CREATE SCHEMA ZQa'\r\nGO\r\n", false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ScanTSql(c.Text, "ZQ").Problems.empty(), c.Clean) << c.Text;
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// The callers compare this result with a condition on the level, so each expectation checks that a
// statement is present where it belongs and absent elsewhere.
bool Has(const std::string& Text, const char* What) { return Text.find(What) != std::string::npos; }

// What each level adds or leaves out, level by level, in both modes.
TEST(TSqlSvrObjectKindsByLevel, LevelDecidesWhatIsWritten) {
  InstallSqlServerScriptServices();
  for (int level : kLevels) {
    for (TGenScriptMode mode : {TGenScriptMode::gsmScripter, TGenScriptMode::gsmDisplay}) {
      const bool scripter = mode == TGenScriptMode::gsmScripter;
      SCOPED_TRACE(std::to_string(level) + (scripter ? " scripter" : " display"));
      const bool azure = level == 2006 || level == 2013;
      TSqlSvrFixture fx;
      fx.Script().AddNotExistCheck = true;
      // Keeps the grants of an object out of its text, so what is found comes from the object's
      // own statements.
      fx.Compare().IgnorePermissions = true;
      // Call chooses the operation to run, create or drop. AllText joins the sections, so the
      // expectations below hold whichever section a level or mode writes to.
      auto text = [&](TBaseObject& Object, auto Call) {
        std::unique_ptr<TBaseScript> writer =
            ScriptRegistry().CreateWriter(TLoadType::ltSQLServer, Object.ScriptClass(),
                                          fx.Source.get(), fx.Target.get(), &Object, nullptr,
                                          fx.Manager.get());
        writer->GenScriptMode = mode;
        writer->GenScriptAs = level;
        writer->SetOptions(&fx.Options);
        writer->ShowHints = false;
        static TFixedRun run;
        dynamic_cast<TSQLSvrObjectScript&>(*writer).FRun = &run;
        Call(*writer);
        return writer->Sections().AllText();
      };
      // The result of Describe is dropped on purpose: the user writer answers false at the Azure
      // levels, and the absence of sp_grantdbaccess is what the test looks at there.
      auto create = [](TBaseScript& W) { W.Describe(); };

      TSQL2005Login login;
      login.SetName("l");
      const std::string loginText = text(login, create);
      EXPECT_EQ(Has(loginText, "sys.server_principals"), !azure) << loginText;
      // The login does not set PolicyChecked, so a level that writes the option must write OFF.
      // The Azure form has neither the policy options nor the guard on sys.server_principals.
      EXPECT_EQ(Has(loginText, "CHECK_POLICY = OFF"), !azure) << loginText;

      TSQL2005Role role;
      role.SetName("r");
      role.AppRole = true;
      role.Users().Add("m");
      const std::string roleText = text(role, create);
      EXPECT_EQ(Has(roleText, "sp_addrolemember"), !azure) << roleText;
      // At level 2006 a script creates an application role as a plain role, while display mode
      // still shows it as an application role. Level 2013 writes the application role in both
      // modes.
      EXPECT_EQ(Has(roleText, "CREATE APPLICATION ROLE"), !(scripter && level == 2006))
          << roleText;
      const std::string dropText = text(role, [&](TBaseScript& W) { W.DescribeDrop(&role); });
      // Adding members is left out at both Azure levels, but removing them is left out at 2006
      // alone. SQL Server 2000 drops an application role with sp_dropapprole, so the DROP
      // statement is missing at that level.
      EXPECT_EQ(Has(dropText, "sp_droprolemember"), level != 2006) << dropText;
      EXPECT_EQ(Has(dropText, "DROP APPLICATION ROLE"), level != 2000) << dropText;

      TSQLUser user;
      user.SetName("u");
      EXPECT_EQ(Has(text(user, create), "sp_grantdbaccess"), !azure);
      EXPECT_EQ(Has(text(user, [&](TBaseScript& W) { W.DescribeDrop(&user); }),
                    "sp_revokedbaccess"),
                level == 2000);

      TSearchPropertyList list;
      list.SetName("p");
      EXPECT_EQ(Has(text(list, create), "CREATE SEARCH PROPERTY LIST"), level > 2011);

      TSQL2008Queue queue;
      queue.SetName("q");
      queue.FileGroup = "fg";
      EXPECT_EQ(Has(text(queue, create), "ON [fg]"), !azure);

      TDBSchema schema;
      schema.SchemaName = "s";
      // CREATE SCHEMA must be the first statement of its batch, so behind an IF guard it has to be
      // wrapped in sp_executesql. Display mode shows the bare statement.
      EXPECT_EQ(Has(text(schema, create), "exec sp_executesql"), scripter);

      for (const char* code : {"FG", "FD", "FX"}) {
        TSQLFileSpace space;
        space.SetName("g");
        space.TypeCode = code;
        TSQLFileSpaceScript writer(fx.Source.get(), fx.Target.get(), nullptr, nullptr,
                                   fx.Manager.get());
        writer.SetOptions(&fx.Options);
        writer.GenScriptMode = mode;
        writer.GenScriptAs = level;
        writer.Describe(&space);
        // The levels tried are not continuous, so the bounds fall between them: FG is written from
        // 2000 on, FD first at 2008 and FX first at 2014. Levels 2006 and 2013 would pass the FD
        // bound, and 2013 the FX bound, but the azure flag excludes them.
        const bool added = !azure && (std::string(code) == "FG" ||
                                      (std::string(code) == "FD" && level > 2005) ||
                                      (std::string(code) == "FX" && level > 2012));
        EXPECT_EQ(Has(writer.Sections().AllText(), "ADD FILEGROUP"), added) << code;
      }
    }
  }
}

} // namespace
} // namespace orv::test
