// Golden texts of the writers of rules, defaults, synonyms and event notifications in the
// three modes at every schema level, with names that need quoting.

#include "sqlsvr_golden.h"

#include "script/sqlserver/sqlsvr_event_notification_script.h"
#include "script/sqlserver/sqlsvr_rule_default_script.h"

#include "core/alert_list.h"
#include "model/dependency.h"
#include "model/extended_property.h"
#include "model/map_list.h"
#include "model/sqlserver/sql_broker.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_default_rule.h"
#include "model/sqlserver/sql_synonym.h"
#include "model/sqlserver/sql_udt.h"

namespace orv::test {
namespace {

// Runs the writers of rules, defaults, synonyms and event notifications over small hand-built
// objects and compares their text with stored goldens or with strings in the tests. Make builds a
// writer with a given mode and level and ties it to the shared alert list; Out joins the writer's
// sections and appends the alerts. Make clears that list, so a writer has to be run and read by
// Out before the next one is made. Fx holds the options its writers share, so an option changed
// midway through a test also affects the writers made after it.
class TSQLSvrSmallObjectGoldens : public ::testing::Test {
protected:
  void SetUp() override {
    // With this on, the expected texts carry the IF EXISTS and IF NOT EXISTS lines around drops
    // and creates.
    Fx.Script().AddNotExistCheck = true;
    Fx.Script().UseTransactions = false;
  }
  // Object is a raw pointer that stays with the caller, so the tests keep the model objects alive
  // for as long as their writers.
  template <class TWriter> std::unique_ptr<TWriter> Make(TBasicObject* Object,
                                                         TGenScriptMode Mode, int Level) {
    auto writer = Fx.Writer<TWriter>(Object);
    writer->GenScriptMode = Mode;
    writer->GenScriptAs = Level;
    writer->ShowHints = true;
    writer->ShowPrint = true;
    Alerts.Clear();
    writer->SetAlerts(&Alerts);
    return writer;
  }
  // Alerts are added as T-SQL line comments, so a golden records which ones were raised, in order,
  // along with the script. Only alerts since the last Make are in the list.
  std::string Out(TBaseScript& Writer) {
    std::string text = AllSections(Writer);
    for (int i = 0; i < Alerts.Count(); ++i)
      text += "-- alert " + EnumName(Alerts.Items(i)->AlertType) + ": " +
              Alerts.Items(i)->Header + "\r\n";
    return text;
  }
  TSqlSvrFixture Fx;
  TAlertList Alerts;
};

TEST_F(TSQLSvrSmallObjectGoldens, RulesDefaultsAndSynonyms) {
  TSQLRule rule;
  // The two special characters follow different rules: the bracket in a]b is doubled inside
  // brackets, giving [a]]b], while the quote in r'1 stays single there and is doubled only inside
  // a string literal, as in N'r''1'.
  rule.SetOwner("a]b");
  rule.SetName("r'1");
  rule.Quoted = true;
  rule.SetDefinition("CREATE RULE [a]]b].[r'1] AS @v IN ('a''b', 'c')");
  TSQLDefault def;
  def.SetOwner("a]b");
  def.SetName("d\"1");
  def.Quoted = true;
  // The line breaks and spaces around this definition are deliberate: the golden also fixes what
  // the writer does with white space at both ends.
  def.SetDefinition("\r\n  CREATE DEFAULT [a]]b].[d\"1] AS 'it''s'  \r\n");
  TSQLSynonym fourParts;
  fourParts.SetOwner("a]b");
  fourParts.SetName("s'1");
  fourParts.Reference = "[srv].[db'1].[a]]b].[t\"1]";
  TSQLSynonym twoParts;
  twoParts.SetOwner("dbo");
  twoParts.SetName("s2");
  twoParts.Reference = "[dbo].[t]";
  // This synonym has no Reference. Describe must still return true for it, and the golden holds
  // whatever text results.
  TSQLSynonym nowhere;
  nowhere.SetOwner("dbo");
  nowhere.SetName("s]3");

  // The objects are shared by the runs while the writers are made anew for each mode and level. A
  // writer that changed its object would therefore alter the text of later runs.
  ExpectGolden("rule_default_synonym", GoldenText(AllGoldenRuns(), [&](TGenScriptMode Mode,
                                                                        int Level) {
    std::string text;
    auto ruleWriter = Make<TSQLSvrRuleScript>(&rule, Mode, Level);
    EXPECT_TRUE(ruleWriter->Describe());
    text += Out(*ruleWriter);
    auto ruleDrop = Make<TSQLSvrRuleScript>(&rule, Mode, Level);
    EXPECT_TRUE(ruleDrop->DescribeDrop(&rule));
    text += Out(*ruleDrop);
    auto defWriter = Make<TSQLSvrDefaultScript>(&def, Mode, Level);
    EXPECT_TRUE(defWriter->Describe());
    text += Out(*defWriter);
    auto defAlter = Make<TSQLSvrDefaultScript>(&def, Mode, Level);
    defAlter->AsAlter = true;
    defAlter->Describe();
    text += Out(*defAlter);
    for (TSQLSynonym* synonym : {&fourParts, &twoParts, &nowhere}) {
      auto writer = Make<TSQLSvrSynonymScript>(synonym, Mode, Level);
      EXPECT_TRUE(writer->Describe());
      text += Out(*writer);
    }
    auto drop = Make<TSQLSvrSynonymScript>(&fourParts, Mode, Level);
    drop->DescribeDrop(&fourParts);
    text += Out(*drop);
    return text;
  }));
  // Set only after the golden text is built, because the option lives in the shared fixture. An
  // ignored default counts as success with nothing written, so callers must not read empty
  // sections as a failure.
  Fx.Options.GetTableOptions()->IgnoreDefaults = true;
  auto ignored = Make<TSQLSvrDefaultScript>(&def, TGenScriptMode::gsmScripter, 2019);
  EXPECT_TRUE(ignored->Describe());
  EXPECT_TRUE(ignored->Sections().Empty());
  // A rule writer that is given a default returns false, so the class of the object decides, not
  // just the presence of a name and definition.
  auto wrong = Make<TSQLSvrRuleScript>(&def, TGenScriptMode::gsmScripter, 2019);
  EXPECT_FALSE(wrong->Describe());
}

TEST_F(TSQLSvrSmallObjectGoldens, RuleBindingsAreDroppedByName) {
  // Tables and types are reached through TBaseSchema; a target of another class ends the test here
  // instead of failing on a null pointer below.
  auto* schema = dynamic_cast<TBaseSchema*>(Fx.Target.get());
  ASSERT_NE(schema, nullptr);
  auto table = MakeSqlTable("dbo", "t");
  auto bound = std::make_unique<TSQL2008Column>();
  bound->ColName = "a";
  bound->RuleName = "R1";
  bound->RuleOwner = "dbo";
  auto other = std::make_unique<TSQL2008Column>();
  other->ColName = "b";
  other->RuleName = "r2";
  other->RuleOwner = "dbo";
  table->Columns().Add(std::move(bound));
  table->Columns().Add(std::move(other));
  schema->Tables().Add(std::move(table));
  auto type = std::make_unique<TSQLUDT>();
  type->SetName("ty");
  type->RuleName = "r1";
  type->RuleOwner = "dbo";
  schema->UDTs().Add(std::move(type));
  TSQLRule rule;
  rule.SetOwner("dbo");
  rule.SetName("r1");
  // Runs DropBindings under one case setting and returns how many drop requests it left in the
  // dependent list. The list is new for each call, so the two counts don't add up, and it is
  // declared before the writer so that it outlives the pointer the writer was given.
  auto count = [&](bool IgnoreCase) {
    Fx.Compare().IgnoreObjectNameCase = IgnoreCase;
    TBaseList requests;
    auto writer = Make<TSQLSvrRuleScript>(&rule, TGenScriptMode::gsmScripter, 2019);
    writer->SetDependentList(&requests);
    writer->DropBindings(rule);
    for (int i = 0; i < requests.Count(); ++i)
      EXPECT_EQ(requests.As<TDependItem>(i)->DropAction, TDescription::tdDropRule);
    return requests.Count();
  };
  // Ignoring case, column a (R1) and type ty (r1) both match the rule r1, which gives 2. With case
  // counted only ty is left, which gives 1. Column b is bound to r2 and matches in neither run.
  EXPECT_EQ(count(true), 2);
  EXPECT_EQ(count(false), 1) << "R1 is not r1 when case counts";
}

// SQL Server refuses to drop a rule or default that a column or type uses: a changed one is
// unbound where the target still uses it, dropped, created again and bound again where the
// source binds it too (a column whose own binding goes is left to its table's changes).
TEST_F(TSQLSvrSmallObjectGoldens, ChangedBoundRuleOrDefaultIsUnboundAndBoundAgain) {
  auto* target = dynamic_cast<TBaseSchema*>(Fx.Target.get());
  auto* source = dynamic_cast<TBaseSchema*>(Fx.Source.get());
  ASSERT_NE(target, nullptr);
  ASSERT_NE(source, nullptr);
  // Adds one table and one type to a schema. Column a and type ty are always bound to r1 and d1;
  // column b is bound only when BindsB is true.
  const auto addTable = [](TBaseSchema& Schema, bool BindsB) {
    auto table = MakeSqlTable("dbo", "t'1");
    for (const char* name : {"a", "b"}) {
      auto column = std::make_unique<TSQL2008Column>();
      column->ColName = name;
      if (std::string(name) == "a" || BindsB) {
        column->RuleName = "r1";
        column->RuleOwner = "dbo";
        column->SetDefaultName("d1");
        column->SetDefaultOwner("dbo");
      }
      table->Columns().Add(std::move(column));
    }
    Schema.Tables().Add(std::move(table));
    auto type = std::make_unique<TSQLUDT>();
    type->SetOwner("dbo");
    type->SetName("ty");
    type->RuleName = "r1";
    type->RuleOwner = "dbo";
    type->SetDefaultName("d1");
    type->SetDefaultOwner("dbo");
    Schema.UDTs().Add(std::move(type));
  };
  // Column b is bound in the target but not in the source, so it must be unbound before the drop
  // and must not be bound again. Column a and type ty are bound on both sides and need both steps.
  addTable(*target, true);
  addTable(*source, false);
  TSQLRule rule;
  rule.SetOwner("dbo");
  rule.SetName("r1");
  rule.SetDefinition("CREATE RULE [dbo].[r1] AS @v > 0");
  TSQLDefault def;
  def.SetOwner("dbo");
  def.SetName("d1");
  def.SetDefinition("CREATE DEFAULT [dbo].[d1] AS 0");

  // Runs a writer as an alter with hints and prints off, so that the result holds statements only
  // and can be compared as a whole.
  const auto changed = [&](auto* Writer) {
    Writer->AsAlter = true;
    Writer->ShowHints = false;
    Writer->ShowPrint = false;
    EXPECT_TRUE(Writer->Describe());
    const std::string text = AllSections(*Writer);
    ExpectRunnableTSql(text);
    return text;
  };
  // The temporary pointer from Make lives until the end of the full expression, so the raw pointer
  // stays valid throughout the call.
  const std::string ruleText =
      changed(Make<TSQLSvrRuleScript>(&rule, TGenScriptMode::gsmScripter, 2019).get());
  // The order matters: all unbinds, the drop, the create, then the binds. Each column's unbind
  // first checks that the column still uses this rule, while the type's has no such check. The
  // quote in t'1 is doubled in each literal, giving [t''1].
  EXPECT_EQ(ruleText,
            "IF EXISTS ( SELECT 1 FROM sys.columns WHERE object_id = OBJECT_ID(N'[dbo].[t''1]') "
            "AND name = N'a' AND rule_object_id = OBJECT_ID(N'[dbo].[r1]') )\r\n"
            "exec sp_unbindrule N'[dbo].[t''1].[a]'\r\nGO\r\n"
            "IF EXISTS ( SELECT 1 FROM sys.columns WHERE object_id = OBJECT_ID(N'[dbo].[t''1]') "
            "AND name = N'b' AND rule_object_id = OBJECT_ID(N'[dbo].[r1]') )\r\n"
            "exec sp_unbindrule N'[dbo].[t''1].[b]'\r\nGO\r\n"
            "exec sp_unbindrule N'[dbo].[ty]'\r\nGO\r\n"
            "IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[r1]') )\r\n"
            "DROP RULE [dbo].[r1]\r\nGO\r\n"
            "IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'r1' AND schema_id = "
            "SCHEMA_ID(N'dbo') )\r\n"
            "exec sp_executesql N'CREATE RULE [dbo].[r1] AS @v > 0'\r\nGO\r\n"
            "exec sp_bindrule N'[dbo].[r1]', N'[dbo].[t''1].[a]'\r\nGO\r\n"
            "exec sp_bindrule N'[dbo].[r1]', N'[dbo].[ty]'\r\nGO\r\n")
      << ruleText;
  const std::string defaultText =
      changed(Make<TSQLSvrDefaultScript>(&def, TGenScriptMode::gsmScripter, 2019).get());
  // The default is checked by its key fragments instead of its full text. The single d in
  // sp_unbindefault and sp_bindefault is SQL Server's own spelling of these procedures.
  for (const char* line :
       {"AND name = N'a' AND default_object_id = OBJECT_ID(N'[dbo].[d1]') )\r\n"
        "exec sp_unbindefault",
        "DROP DEFAULT [dbo].[d1]", "exec sp_bindefault N'[dbo].[d1]', N'[dbo].[t''1].[a]'",
        "exec sp_bindefault N'[dbo].[d1]', N'[dbo].[ty]'"})
    EXPECT_NE(defaultText.find(line), std::string::npos) << line << "\n" << defaultText;
  // Column b has no default in the source, so a bind for it here would restore a binding the
  // source doesn't have.
  EXPECT_EQ(defaultText.find("sp_bindefault N'[dbo].[d1]', N'[dbo].[t''1].[b]'"),
            std::string::npos)
      << defaultText;
  // SQL Server 2000 finds the binding in syscolumns.
  auto older = Make<TSQLSvrRuleScript>(&rule, TGenScriptMode::gsmScripter, 2000);
  const std::string olderText = changed(older.get());
  EXPECT_NE(olderText.find("IF EXISTS ( SELECT 1 FROM syscolumns WHERE id = "
                           "OBJECT_ID(N'[dbo].[t''1]') AND name = N'a' AND domain = "
                           "OBJECT_ID(N'[dbo].[r1]') )"),
            std::string::npos)
      << olderText;
  // Read by the independent parser with the other golden texts.
  ExpectGolden("rule_default_rebind", ruleText + defaultText + olderText);
}

TEST_F(TSQLSvrSmallObjectGoldens, EventNotifications) {
  TEventNotification onQueue;
  onQueue.SetOwner("a]b");
  onQueue.SetName("n'1");
  onQueue.QueueOwner = "a]b";
  onQueue.QueueName = "q\"1";
  onQueue.EventType = "QUEUE_ACTIVATION";
  onQueue.ServiceName = "svc'1";
  onQueue.BrokerInstance = "inst'1";
  onQueue.FanIn = true;
  // The first notification sits on a queue and names a broker instance; this one has database
  // scope, lists two event types and uses the current database, so the golden covers both shapes.
  TEventNotification onDatabase;
  onDatabase.SetName("n]2");
  onDatabase.DatabaseScope = true;
  onDatabase.EventType = "CREATE_TABLE, DROP_TABLE";
  onDatabase.ServiceName = "svc";
  onDatabase.CurrentDatabase = true;
  ExpectGolden("event_notification", GoldenText(AllGoldenRuns(), [&](TGenScriptMode Mode,
                                                                      int Level) {
    std::string text;
    for (TEventNotification* notification : {&onQueue, &onDatabase}) {
      auto create = Make<TSQLSvrEventNotificationScript>(notification, Mode, Level);
      EXPECT_TRUE(create->Describe());
      text += Out(*create);
      auto drop = Make<TSQLSvrEventNotificationScript>(notification, Mode, Level);
      EXPECT_TRUE(drop->DescribeDrop(notification));
      text += Out(*drop);
    }
    return text;
  }));
  TStringList depends;
  auto writer = Make<TSQLSvrEventNotificationScript>(&onQueue, TGenScriptMode::gsmScripter, 2019);
  EXPECT_TRUE(writer->GetDependentItems(depends, false));
  // Entries are plain names without brackets or doubled characters: the notification's owner, the
  // queue as owner.name, then the service, one on each line.
  EXPECT_EQ(depends.Text(), "a]b\r\na]b.q\"1\r\nsvc'1\r\n");
}

// The queue's schema goes through the project's name map, in the ON QUEUE clause of the create
// and the drop and in the dependency entry; a notification's extended properties follow it.
TEST_F(TSQLSvrSmallObjectGoldens, NotificationQueueOwnerIsMappedAndPropertiesFollow) {
  TMapList map;
  map.SetActive(true);
  TMapItem* item = map.Add();
  item->SetSourceName("src");
  // The mapped name contains a quote to show that it is bracketed like any other identifier, as
  // [dst'1], with the quote left single.
  item->SetTargetName("dst'1");
  TEventNotification notification;
  notification.SetOwner("src");
  notification.SetName("n");
  notification.QueueOwner = "src";
  notification.QueueName = "q";
  notification.EventType = "QUEUE_ACTIVATION";
  notification.ServiceName = "svc";
  notification.CurrentDatabase = true;
  auto property = std::make_unique<TExtendedProperty>();
  property->PropName = "Note";
  property->PropValue = TVariant(std::string("kept"));
  property->OwnerType = "EVENT NOTIFICATION";
  property->OwnerName = "n";
  notification.Properties().Add(std::move(property));
  // Builds the writer directly because the name map is passed to the constructor, which Make has
  // no parameter for. Unlike Make, it doesn't clear Alerts, so the count at the end of the test
  // covers all three writers.
  auto make = [&] {
    auto writer = std::make_unique<TSQLSvrEventNotificationScript>(
        Fx.Source.get(), Fx.Target.get(), &notification, &map, Fx.Manager.get());
    writer->GenScriptMode = TGenScriptMode::gsmScripter;
    writer->GenScriptAs = 2019;
    writer->SetOptions(&Fx.Options);
    writer->SetAlerts(&Alerts);
    return writer;
  };
  auto create = make();
  ASSERT_TRUE(create->Describe());
  const std::string created = AllSections(*create);
  EXPECT_NE(created.find("ON QUEUE [dst'1].[q]\r\n"), std::string::npos) << created;
  EXPECT_NE(created.find("sp_addextendedproperty"), std::string::npos) << created;
  EXPECT_NE(created.find("N'Note'"), std::string::npos) << created;
  ExpectRunnableTSql(created);
  auto drop = make();
  ASSERT_TRUE(drop->DescribeDrop(&notification));
  // DROP EVENT NOTIFICATION has to name the queue as well, so the drop needs the mapped owner just
  // as the create does. The GO right after the clause shows that nothing else follows it in the
  // batch.
  EXPECT_NE(AllSections(*drop).find("ON QUEUE [dst'1].[q]\r\nGO"), std::string::npos)
      << AllSections(*drop);
  TStringList depends;
  auto depender = make();
  EXPECT_TRUE(depender->GetDependentItems(depends, false));
  // Only the queue entry takes the mapped owner: src.q becomes dst'1.q, while the notification's
  // own owner is still listed as src.
  EXPECT_EQ(depends.Text(), "src\r\ndst'1.q\r\nsvc\r\n");
  EXPECT_EQ(Alerts.Count(), 0);
}

} // namespace
} // namespace orv::test
