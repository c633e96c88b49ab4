// The SQL Server manager's column change tests, the matching of target views to source views,
// the schema-bound view lists and the DDL-trigger switching it queues before a run.

#include "sqlsvr_fixture.h"

#include "script/sqlserver/sqlsvr_script_manager.h"
#include "script/sqlserver/sqlsvr_script_services.h"

#include "model/map_list.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_view.h"

#include <functional>

namespace orv::test {
namespace {

// The tests ask one script manager, built by SetUp over two new 2019 schemas, what it makes of
// pairs of columns, views and triggers. Column tests start from two equal columns, apply an edit
// and read the answer directly. View and trigger tests first add objects to the schemas, then run
// a generate call and look at the lists or steps it filled. Options and Steps belong to the
// fixture and the manager gets pointers to them, so a flag changed later in a test takes effect
// without another SetOptions call.
class TSQLColumnTests : public ::testing::Test {
public:
  void SetUp() override {
    InstallSqlServerScriptServices();
    Source = TSqlSvrFixture::MakeSchema<TSQL2019Schema>();
    Target = TSqlSvrFixture::MakeSchema<TSQL2019Schema>();
    // The options type comes first because it decides which table options GetTableOptions returns,
    // and the assertion further down relies on getting the SQL Server kind.
    Options.SetOptionsType(TOptionsType::otSSComp);
    Manager = std::make_unique<TSQLScriptManager>(Source.get(), Target.get(), &Preferences, false);
    Manager->SetOptions(&Options);
    Manager->SetDependentList(&Steps);
    Manager->IgnoreCase = false;
    // Table() follows this pointer without a check, so a wrong options type has to stop the test
    // here.
    ASSERT_NE(dynamic_cast<TSQLSvrTableOptions*>(Options.GetTableOptions()), nullptr);
    // The cases of a table share the options: each starts from these.
    Table().IgnoreDefaults = Table().IgnoreDefaultNames = false;
    Table().IgnoreReplicationSettings = Table().IgnoreCollation = false;
  }
  TBaseTableOptions& Table() { return *Options.GetTableOptions(); }
  // Source and target both come from here, so they are equal until an edit changes one and a
  // result can be put down to that edit alone.
  static std::unique_ptr<TSQL2017Column> Column() {
    auto column = std::make_unique<TSQL2017Column>();
    column->ColName = "C";
    column->BaseType = "int";
    column->SetDataType("int");
    return column;
  }

  TPreferences Preferences;
  TOptions Options;
  TBaseList Steps;
  std::unique_ptr<TSchema> Source;
  std::unique_ptr<TSchema> Target;
  // Declared last so that it is destroyed first, ahead of the schemas, options and step list it
  // was given pointers to.
  std::unique_ptr<TSQLScriptManager> Manager;
};

using TEdit = std::function<void(TSQL2017Column&, TSQL2017Column&, TSQLColumnTests&)>;

TEST_F(TSQLColumnTests, ChangeBits) {
  struct TCase {
    const char* Name;
    // Takes the source column, the target column and the fixture, in that order; the fixture gives
    // access to the options and the manager.
    TEdit Edit;
    // The expected mask. Additions and removals have bits of their own: an inline default added is
    // 0x2 and removed is 0x10, a bound one 0x4 and 0x20.
    int32_t Bits;
  } cases[] = {
      {"inline default value changed, same name",
       [](auto& s, auto& t, auto&) {
         // Text in parentheses counts as an inline default and a bracketed name as a bound one; no
         // other field tells them apart. Here both values are inline with equal names, so the
         // value alone gives 0x40.
         s.DefaultValue = "((1))";
         t.DefaultValue = "((2))";
         s.SetDefaultName("DF_C");
         t.SetDefaultName("DF_C");
       },
       0x40},
      {"the same with IgnoreDefaults",
       [](auto& s, auto& t, auto& f) {
         s.DefaultValue = "((1))";
         t.DefaultValue = "((2))";
         f.Table().IgnoreDefaults = true;
       },
       0},
      {"bound default added", [](auto& s, auto&, auto&) { s.DefaultValue = "[dbo].[D]"; }, 0x4},
      {"inline default added", [](auto& s, auto&, auto&) { s.DefaultValue = "(0)"; }, 0x2},
      {"inline default removed", [](auto&, auto& t, auto&) { t.DefaultValue = "(0)"; }, 0x10},
      {"bound default removed", [](auto&, auto& t, auto&) { t.DefaultValue = "[dbo].[D]"; }, 0x20},
      {"bound default replaced",
       [](auto& s, auto& t, auto&) {
         // Replacing one bound default with another has its own bit, 0x80, and is not reported as
         // a removal plus an addition (0x20 | 0x4).
         s.DefaultValue = "[dbo].[D1]";
         t.DefaultValue = "[dbo].[D2]";
       },
       0x80},
      {"default names differ in case, case ignored",
       [](auto& s, auto& t, auto& f) {
         s.DefaultValue = t.DefaultValue = "(0)";
         s.SetDefaultName("DF_a");
         t.SetDefaultName("df_A");
         f.Manager->IgnoreCase = true;
       },
       0},
      {"default names differ in case",
       [](auto& s, auto& t, auto&) {
         // The same names as in the row before, but without IgnoreCase. A difference in name alone
         // sets 0x40, the same bit as a changed inline value.
         s.DefaultValue = t.DefaultValue = "(0)";
         s.SetDefaultName("DF_a");
         t.SetDefaultName("df_A");
       },
       0x40},
      {"default names differ, IgnoreDefaultNames",
       [](auto& s, auto& t, auto& f) {
         // The names differ in more than case, and the values are equal, so only the option can
         // bring the result to 0.
         s.DefaultValue = t.DefaultValue = "(0)";
         s.SetDefaultName("DF_1");
         t.SetDefaultName("DF_2");
         f.Table().IgnoreDefaultNames = true;
       },
       0},
      {"rule on the target only, even with IgnoreDefaults",
       [](auto&, auto& t, auto& f) {
         // The option covers defaults only, so the rule to be removed is still reported.
         t.RuleName = "R";
         f.Table().IgnoreDefaults = true;
       },
       0x100},
      {"rule on the source", [](auto& s, auto&, auto&) { s.RuleName = "R"; }, 0x8},
      {"renamed", [](auto& s, auto&, auto&) { s.ColName = "D"; }, 0x1},
      {"one name missing", [](auto&, auto& t, auto&) { t.ColName.clear(); }, 0},
      {"ROWGUIDCOL in the source", [](auto& s, auto&, auto&) { s.GUIDCol = true; }, 0x200},
      {"ROWGUIDCOL in the target", [](auto&, auto& t, auto&) { t.GUIDCol = true; }, 0x400},
      {"NOT FOR REPLICATION in the source",
       [](auto& s, auto&, auto&) { s.NotForReplication = true; }, 0x800},
      {"NOT FOR REPLICATION in the target, replication settings ignored",
       [](auto&, auto& t, auto& f) {
         t.NotForReplication = true;
         f.Table().IgnoreReplicationSettings = true;
       },
       0},
      {"XML collection in the source", [](auto& s, auto&, auto&) { s.CollectionName = "X"; },
       0x100000},
      {"XML collections differ",
       [](auto& s, auto& t, auto&) {
         // A changed collection sets 0x200000 on top of the 0x100000 that a collection on the
         // source alone gives.
         s.CollectionName = "X";
         t.CollectionName = "Y";
       },
       0x300000},
      {"XML collection owners the name map pairs",
       [](auto& s, auto& t, auto& f) {
         // The owners differ as text, but the map pairs src with tgt, so the two collections count
         // as the same one.
         s.CollectionName = t.CollectionName = "X";
         s.CollectionOwner = "src";
         t.CollectionOwner = "tgt";
         TMapList map;
         TMapItem* item = map.Add();
         item->SetSourceName("src");
         item->SetTargetName("tgt");
         map.SetActive(true);
         f.Manager->SetMapList(&map);
       },
       0},
      {"XML collection owners differ",
       [](auto& s, auto& t, auto&) {
         // Equal collection names are not enough: with owners a and b and no map, the result is
         // the same as for two different names.
         s.CollectionName = t.CollectionName = "X";
         s.CollectionOwner = "a";
         t.CollectionOwner = "b";
       },
       0x300000},
      {"SPARSE, FILESTREAM and column set in the source",
       [](auto& s, auto&, auto&) { s.IsSparse = s.IsFilestream = s.IsColumnSet = true; },
       0x2000 | 0x8000 | 0x20000},
      {"SPARSE, FILESTREAM and column set in the target",
       [](auto&, auto& t, auto&) { t.IsSparse = t.IsFilestream = t.IsColumnSet = true; },
       0x4000 | 0x10000 | 0x40000},
      {"masking added",
       [](auto& s, auto&, auto&) {
         // The source has both the flag and the function set here, while the removal row sets only
         // the function on the target and still gets its bit.
         s.IsMasked = true;
         s.MaskFunction = "default()";
       },
       0x2000000},
      {"masking removed", [](auto&, auto& t, auto&) { t.MaskFunction = "default()"; }, 0x4000000},
      {"collation", [](auto& s, auto&, auto&) { s.Collation = "Latin1_General_CS_AS"; }, 0x80000},
      {"collation ignored",
       [](auto& s, auto&, auto& f) {
         s.Collation = "Latin1_General_CS_AS";
         f.Table().IgnoreCollation = true;
       },
       0},
      {"nullability only", [](auto& s, auto&, auto&) { s.Nullable = true; }, 0},
  };
  for (const TCase& c : cases) {
    // The framework runs SetUp once per test, not once per row. Calling it again gives a new
    // manager, which forgets the IgnoreCase or name map a row had set, and turns the shared option
    // flags off again.
    SetUp();
    auto source = Column();
    auto target = Column();
    c.Edit(*source, *target, *this);
    EXPECT_EQ(Manager->ColumnDefaultChangeBits(*source, *target), c.Bits) << c.Name;
    // The yes-or-no form has to agree with the mask in every row: true exactly when some bit is
    // set.
    EXPECT_EQ(Manager->ColumnDefaultChanged(*source, *target), c.Bits != 0) << c.Name;
  }
}

// This question covers a different set of differences from the change bits. Nullability gives true
// here but 0 there, while a default on the source alone gives false here but 0x2 there. A caller
// that wants both kinds of change has to ask both.
TEST_F(TSQLColumnTests, NeedsAlter) {
  struct TCase {
    const char* Name;
    TEdit Edit;
    bool Alter;
  } cases[] = {
      {"nothing", [](auto&, auto&, auto&) {}, false},
      {"nullability", [](auto& s, auto&, auto&) { s.Nullable = true; }, true},
      {"computed", [](auto& s, auto&, auto&) { s.Computed = true; }, true},
      {"computed expression",
       [](auto& s, auto& t, auto&) {
         // Only the expression texts differ; the Computed flag is left alone on both columns.
         s.SetComputedValue("([a]+(1))");
         t.SetComputedValue("([a]+(2))");
       },
       true},
      {"computed expression in another case, case ignored",
       [](auto& s, auto& t, auto& f) {
         // [A] and [a] differ only in case, so IgnoreCase makes the two expressions equal and no
         // alter is needed.
         s.SetComputedValue("([A]+(1))");
         t.SetComputedValue("([a]+(1))");
         f.Manager->IgnoreCase = true;
       },
       false},
      {"XML document", [](auto& s, auto&, auto&) { s.IsXMLDocument = true; }, true},
      {"type owner", [](auto& s, auto&, auto&) { s.UDTOwner = "app"; }, true},
      {"precision", [](auto& s, auto&, auto&) { s.Precision = 10; }, true},
      {"scale", [](auto& s, auto&, auto&) { s.Scale = 2; }, true},
      {"default only", [](auto& s, auto&, auto&) { s.DefaultValue = "(0)"; }, false},
  };
  for (const TCase& c : cases) {
    SetUp();
    auto source = Column();
    auto target = Column();
    c.Edit(*source, *target, *this);
    EXPECT_EQ(Manager->ColumnNeedsAlter(*source, *target), c.Alter) << c.Name;
  }
  // SQL Server 2000 columns have no type owners to compare.
  TSQL2000Column old_source, old_target;
  old_source.BaseType = old_target.BaseType = "int";
  old_source.UDTOwner = "app";
  EXPECT_FALSE(Manager->ColumnNeedsAlter(old_source, old_target));
}

// Creates a view of the wanted class and gives it to the schema, which owns it from then on. The
// reference returned is good only as long as the schema keeps the view.
template <class T> T& AddView(TSchema& Schema, int32_t ID, const std::string& Owner,
                              const std::string& Name, bool SchemaBound) {
  auto view = std::make_unique<T>();
  view->SetID(ID);
  view->SetOwner(Owner);
  view->SetName(Name);
  view->SchemaBound = SchemaBound;
  // Taken before the move, because the pointer is empty afterwards.
  T& added = *view;
  dynamic_cast<TBaseSchema&>(Schema).Views().Add(std::move(view));
  return added;
}

TEST_F(TSQLColumnTests, FindSourceViewTakesTheLastOfEqualNames) {
  AddView<TSQL2012View>(*Source, 1, "dbo", "V", false);
  // IDs 1 and 2 share the name dbo.V. The search must return this second one, so it can't stop at
  // the first match.
  TBaseView& later = AddView<TSQL2012View>(*Source, 2, "dbo", "V", false);
  AddView<TSQL2012View>(*Source, 3, "dbo", "W", false);
  TBaseView& target = AddView<TSQL2012View>(*Target, 9, "dbo", "V", false);
  TBaseView& other = AddView<TSQL2012View>(*Target, 10, "DBO", "w", false);
  EXPECT_EQ(Manager->FindSourceView(&target), &later);
  EXPECT_EQ(Manager->FindSourceView(&other), nullptr) << "display names compare exactly";
  EXPECT_EQ(Manager->FindSourceView(nullptr), nullptr);
}

// One row says that the first ID needs the second: Dependency(10, 30) means that view 10 refers to
// view 30.
std::unique_ptr<TDependency> Dependency(int32_t Referencing, int32_t Referenced) {
  auto row = std::make_unique<TDependency>();
  row->ReferencingID = Referencing;
  row->ReferencedID = Referenced;
  return row;
}

TEST_F(TSQLColumnTests, SchemaBoundListsPutReferencedViewsFirst) {
  // A (10) references view B (30) and table 5; B references table 7; C (20) is not
  // schema-bound; D (40) references ID 112, which is not view 12 (E).
  AddView<TSQL2012View>(*Source, 10, "dbo", "A", true);
  AddView<TSQL2012View>(*Source, 20, "dbo", "C", false);
  AddView<TSQL2012View>(*Source, 30, "dbo", "B", true);
  AddView<TSQL2012View>(*Source, 40, "dbo", "D", true);
  AddView<TSQL2012View>(*Source, 12, "dbo", "E", true);
  // Rows name their objects by ID only, so an ID such as 5 or 7 may belong to something that is no
  // view in the schema; it is still recorded but adds no entry to the list.
  TBaseList source_rows;
  for (auto [from, to] : {std::pair{10, 5}, {10, 30}, {30, 7}, {40, 112}, {12, 8}})
    source_rows.Add(Dependency(from, to));
  TBaseList target_rows;
  AddView<TSQL2012View>(*Target, 50, "dbo", "T", true);
  target_rows.Add(Dependency(50, 3));
  // Both row lists have to be set before the generate call, which fills the source and target
  // lists from them.
  Manager->SetSourceDependents(&source_rows);
  Manager->SetTargetDependents(&target_rows);

  Manager->GenerateSchemaBoundRefList();
  std::vector<std::string> order;
  for (const auto& item : Manager->SourceSBList())
    order.push_back(item->View->GetName());
  // A was added first, but its row to 30 pulls B ahead of it. C is left out, and D and E follow in
  // the order they were added. Had 12 been matched as part of 112, E would stand before D.
  EXPECT_EQ(order, (std::vector<std::string>{"B", "A", "D", "E"}));
  const TSchemaBoundList& list = Manager->SourceSBList();
  // A's own rows give 5 and 30, and B's 7 is added after them. Each ID ends with a comma, the last
  // one too.
  EXPECT_EQ(list[1]->ContainsObjects, "5,30,7,") << "A takes in what B references";
  EXPECT_EQ(list[2]->ContainsObjects, "112,");
  EXPECT_EQ(list[3]->ContainsObjects, "8,") << "E is not taken as referenced by D";
  for (const auto& item : list) {
    // Building the lists settles the order and marks each entry done, but asks for no rebuild.
    EXPECT_TRUE(item->DependencyDone);
    EXPECT_FALSE(item->RequiresRebuild);
  }
  ASSERT_EQ(Manager->TargetSBList().size(), 1u);
  EXPECT_EQ(Manager->TargetSBList()[0]->ContainsObjects, "3,");

  // A second run starts afresh; clearing empties both sides.
  Manager->GenerateSchemaBoundRefList();
  // Four entries and not eight: the second run replaces the first one's list.
  EXPECT_EQ(Manager->SourceSBList().size(), 4u);
  Manager->ClearSBLists();
  EXPECT_TRUE(Manager->SourceSBList().empty());
  EXPECT_TRUE(Manager->TargetSBList().empty());
}

TEST_F(TSQLColumnTests, DDLTriggersAreDisabledAndEveryEnabledOneReenabled) {
  // The schema owns the trigger; the raw pointer returned is only for comparing with the queued
  // steps.
  auto add_trigger = [&](const std::string& Name, bool Enabled) {
    auto trigger = std::make_unique<TSQL2008Trigger>();
    trigger->SetName(Name);
    trigger->Enabled = Enabled;
    TSQL2008Trigger& added = *trigger;
    dynamic_cast<TBaseSchema&>(*Source).DDLTriggers().Add(std::move(trigger));
    return &added;
  };
  TTrigger* first = add_trigger("first", true);
  // The disabled trigger stands between two enabled ones, so skipping it must not end the walk
  // over the list.
  add_trigger("off", false);
  TTrigger* second = add_trigger("second", true);

  Manager->GenerateDDLTrigersDeps();
  EXPECT_TRUE(Steps.Empty()) << "nothing without DisableDDLTriggers";

  // Changed after the manager received the options, and the next call must see it. Two enabled
  // triggers then give three steps: one stop and two starts.
  Options.GetScriptOptions()->DisableDDLTriggers = true;
  Manager->GenerateDDLTrigersDeps();
  ASSERT_EQ(Steps.Count(), 3);
  const auto* stop = Steps.As<TDependItem>(0);
  EXPECT_EQ(stop->DropAction, TDescription::tdStopDDLTrigger);
  // The stop step carries the target schema and no single trigger, because its statement covers
  // the whole database.
  EXPECT_EQ(stop->TgtDepend, Target.get());
  std::vector<TBasicObject*> started;
  for (int i = 1; i < Steps.Count(); ++i) {
    EXPECT_EQ(Steps.As<TDependItem>(i)->CreateAction, TDescription::tdStartDDLTrigger);
    // Start steps carry the source's trigger, so what is switched on again follows the source and
    // not the target.
    started.push_back(Steps.As<TDependItem>(i)->SrcDepend);
  }
  EXPECT_EQ(started, (std::vector<TBasicObject*>{first, second}));

  // The disable itself writes one switch-off of every DDL trigger ahead of the transaction.
  Manager->ClearAllScripts();
  Manager->Describe(*Steps.As<TDependItem>(0), true);
  EXPECT_EQ(Manager->PreTransScript().Text(),
            "PRINT N'Disable DDL Triggers'\r\nGO\r\nDISABLE TRIGGER ALL ON DATABASE\r\nGO\r\n");

  // No target schema: nothing is queued.
  TBaseList none;
  // DisableDDLTriggers is still on and the source still has two enabled triggers, so only the
  // missing target can explain the empty list.
  TSQLScriptManager alone(Source.get(), nullptr, &Preferences, false);
  alone.SetOptions(&Options);
  alone.SetDependentList(&none);
  alone.GenerateDDLTrigersDeps();
  EXPECT_TRUE(none.Empty());
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// The DDL-trigger steps run through the framework's assembly: one switch-off of every DDL
// trigger ahead of the transaction, and each trigger the source has enabled switched on again
// after it.
TEST_F(TSQLColumnTests, DDLTriggerSwitchingFramesTheScript) {
  Manager->GenScriptMode = TGenScriptMode::gsmScripter;
  Manager->ScriptHintMode = THintMode::hmAsPrint;
  Manager->GenScriptAs = 2019;
  Options.GetScriptOptions()->DisableDDLTriggers = true;
  // One name has a bracket and the other a quote: the first must appear as [t]]r1], while the
  // quote in [t'r2] stays single.
  for (const char* name : {"t]r1", "t'r2"}) {
    auto trigger = std::make_unique<TSQL2008Trigger>();
    // Enabled is not set here, yet both triggers are expected to be switched on again, so a new
    // trigger counts as enabled.
    trigger->SetName(name);
    // Makes this a trigger of the database, which is what the ON DATABASE in the expected
    // statements comes from.
    trigger->TriggerOwner = TTriggerOwner::toDB;
    dynamic_cast<TBaseSchema&>(*Source).DDLTriggers().Add(std::move(trigger));
  }
  // The steps must be queued before GoMakeScripts, which turns the queue into text.
  Manager->GenerateDDLTrigersDeps();
  Manager->GoMakeScripts();
  const std::string text = Manager->AllScriptsAsText();
  ExpectRunnableTSql(text);
  const std::size_t off = text.find("DISABLE TRIGGER ALL ON DATABASE");
  const std::size_t on1 = text.find("ENABLE TRIGGER [t]]r1] ON DATABASE");
  const std::size_t on2 = text.find("ENABLE TRIGGER [t'r2] ON DATABASE");
  ASSERT_NE(off, std::string::npos) << text;
  ASSERT_NE(on1, std::string::npos) << text;
  ASSERT_NE(on2, std::string::npos) << text;
  EXPECT_LT(off, on1);
  // The search starts one character past the first hit, so it finds only a second switch-off. One
  // has to do for both triggers.
  EXPECT_EQ(text.find("DISABLE TRIGGER ALL", off + 1), std::string::npos) << "once only";
}

} // namespace
} // namespace orv::test
