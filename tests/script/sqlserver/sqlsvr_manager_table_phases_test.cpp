// The SQL Server script manager's table phases: column changes of an altered table in their
// order, the narrow column changes, index, permission and foreign-key phases.

#include "sqlsvr_manager_fixture.h"
#include "tsql_scan.h"

#include "model/sqlserver/sql_permission.h"

namespace orv::test {
namespace {

using D = TDescription;

/// A manager whose column tests answer what the test says.
class TColumnTestManager : public TSQLScriptManager {
public:
  using TSQLScriptManager::TSQLScriptManager;
  // With these defaults a changed column gets a full ALTER COLUMN and no narrow change; a test
  // that wants something else sets both fields before it calls the manager.
  bool Full = true;
  int32_t Bits = 0;
  bool ColumnNeedsAlter(const TColumn&, const TColumn&) override { return Full; }
  int32_t ColumnDefaultChangeBits(const TColumn&, const TColumn&) override { return Bits; }
};

// Each test fills a source and a target table of the same name, calls one phase of the manager
// directly, and then reads the written text, the queued steps or the protected steps.
class TSQLManagerTablePhases : public TSQLManagerBase {
protected:
  // Replaces the fixture's manager with the one whose column answers are set by hand. Configure
  // still has to run on it, as this override builds the object itself.
  std::unique_ptr<TSQLScriptManager> MakeManager() override {
    auto manager =
        std::make_unique<TColumnTestManager>(Source.get(), Target.get(), &Preferences, false);
    Configure(*manager);
    return manager;
  }
  // The unchecked cast holds because MakeManager above creates a TColumnTestManager; changing the
  // type made there breaks this accessor.
  TColumnTestManager& Tests() { return static_cast<TColumnTestManager&>(*Manager); }
  void SetUp() override {
    TSQLManagerBase::SetUp();
    Source_ = MakeTable("dbo", "T");
    Target_ = MakeTable("dbo", "T");
  }
  /// Positions of the fragments in the text; each must be present.
  std::vector<std::size_t> Positions(const std::string& Text,
                                     std::initializer_list<const char*> Fragments) {
    // Results keep the order of the fragments, so is_sorted over them proves that the fragments
    // follow each other in the text. Each search starts at the beginning and finds the first
    // occurrence. A missing fragment fails the test without stopping it.
    std::vector<std::size_t> found;
    for (const char* fragment : Fragments) {
      found.push_back(Text.find(fragment));
      EXPECT_NE(found.back(), std::string::npos) << fragment << " in:\n" << Text;
    }
    return found;
  }
  TSQLTable* Source_ = nullptr;
  TSQLTable* Target_ = nullptr;
};

// The changes are queued as add b, alter c, add a, drop old, and must come out as drop, alter,
// then one ADD holding a before b. The added columns follow their column numbers, 2 before 3, not
// the order of the calls.
TEST_F(TSQLManagerTablePhases, ColumnChangesGoDropsAlterationsAndOneAddInOrder) {
  TColumn* id = AddColumn(*Source_, "id", "int", 1);
  AddColumn(*Target_, "id", "int", 1);
  TColumn* late = AddColumn(*Source_, "b", "int", 3);
  TColumn* early = AddColumn(*Source_, "a", "int", 2);
  TColumn* old = AddColumn(*Target_, "old");
  TColumn* changedTgt = AddColumn(*Target_, "c");
  TColumn* changedSrc = AddColumn(*Source_, "c", "bigint", 4);
  // The last argument matches the pointers given: 1 with a source column alone is an add, 2 with
  // both is a change, 3 with a target column alone is a drop.
  Manager->ColumnUpdate(late, nullptr, 1);
  Manager->ColumnUpdate(changedSrc, changedTgt, 2);
  Manager->ColumnUpdate(early, nullptr, 1);
  Manager->ColumnUpdate(nullptr, old, 3);
  (void)id;
  Manager->DescribeTableItems(Manager->AlterList(), Source_, Target_);
  const std::string text = Text();
  // Searching backwards from position 0 can match at the very start and nowhere else, so this is a
  // test for the text's beginning.
  EXPECT_EQ(text.rfind("PRINT N'Altering Table dbo.T'\r\nGO\r\n", 0), 0u) << text;
  const auto at = Positions(text, {"DROP COLUMN [old]", "ALTER COLUMN [c] [bigint]", "[a] [int]",
                                   "[b] [int]"});
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << text;
  // Another " ADD" after [a] would mean that [b] was added by a second statement.
  EXPECT_EQ(text.find(" ADD", text.find("[a] [int]")), std::string::npos)
      << "both added columns in one statement:\n" << text;
  // The header's own "Altering Table" starts at position 8, after PRINT N', so a search from 10
  // passes over it and finds just a repeat.
  EXPECT_EQ(text.find("Altering Table", 10), std::string::npos) << "one header:\n" << text;
  EXPECT_TRUE(Manager->AlterList().Empty());
  ExpectRunnableTSql(text);

  // By name the two added columns swap.
  Options.GetTableOptions()->SortColumnsBy = TSortColumnsBy::scColumnName;
  // Under the earlier names a and b, number order and name order agree. Now number 3 is a2 and
  // number 2 is z, so the two orders differ and the sort option decides: a2 comes first.
  late->ColName = "a2";
  early->ColName = "z";
  Manager->ColumnUpdate(early, nullptr, 1);
  Manager->ColumnUpdate(late, nullptr, 1);
  Manager->DescribeTableItems(Manager->AlterList(), Source_, Target_);
  const auto byName = Positions(Text(), {"[a2] [int]", "[z] [int]"});
  EXPECT_LT(byName[0], byName[1]) << Text();
}

// The alter list holds the changes of every table the script alters: writing one table's
// leaves the others' in the list, in the order their own turn writes them.
TEST_F(TSQLManagerTablePhases, ColumnChangesOfOtherTablesWaitForTheirTurn) {
  TSQLTable* otherSource = MakeTable("dbo", "U");
  TSQLTable* otherTarget = MakeTable("dbo", "U");
  TColumn* b = AddColumn(*Source_, "b", "int", 3);
  TColumn* a = AddColumn(*Source_, "a", "int", 2);
  TColumn* old = AddColumn(*Target_, "old");
  TColumn* y = AddColumn(*otherSource, "y", "int", 3);
  TColumn* x = AddColumn(*otherSource, "x", "int", 2);
  TColumn* gone = AddColumn(*otherTarget, "gone");
  // Requests for the two tables are interleaved, and within each table they arrive in the wrong
  // order for writing. Both the split by table and the sort therefore have to happen when a table
  // is written.
  Manager->ColumnUpdate(y, nullptr, 1);
  Manager->ColumnUpdate(b, nullptr, 1);
  Manager->ColumnUpdate(nullptr, gone, 3);
  Manager->ColumnUpdate(x, nullptr, 1);
  Manager->ColumnUpdate(a, nullptr, 1);
  Manager->ColumnUpdate(nullptr, old, 3);
  Manager->DescribeTableItems(Manager->AlterList(), Source_, Target_);
  std::string text = Text();
  const auto at = Positions(text, {"[dbo].[T] DROP COLUMN [old]", "[a] [int]", "[b] [int]"});
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << text;
  EXPECT_EQ(text.find("[dbo].[U]"), std::string::npos) << text;
  // What remains is y, gone and x, the three changes of dbo.U.
  EXPECT_EQ(Manager->AlterList().Count(), 3);
  Manager->DescribeTableItems(Manager->AlterList(), otherSource, otherTarget);
  text = Text();
  const auto other = Positions(text, {"PRINT N'Altering Table dbo.U'", "DROP COLUMN [gone]",
                                      "[x] [int]", "[y] [int]"});
  EXPECT_TRUE(std::is_sorted(other.begin(), other.end())) << text;
  // The second call's text holds nothing of dbo.T, so the text read here is that of the latest
  // table and does not pile up over calls.
  EXPECT_EQ(text.find("[dbo].[T]"), std::string::npos) << text;
  EXPECT_TRUE(Manager->AlterList().Empty());
}

// SQL Server refuses to drop a column that a computed column still uses, or to add a computed
// column before the one it reads. Here cp reads p and ca reads n, so cp must go before p, and n
// must come before ca.
TEST_F(TSQLManagerTablePhases, ComputedColumnsDropFirstAndAddLast) {
  TColumn* plainDrop = AddColumn(*Target_, "p");
  TColumn* computedDrop = AddColumn(*Target_, "cp");
  computedDrop->Computed = true;
  computedDrop->SetComputedValue("([p]*(2))");
  // Number 1 would put ca ahead of n, which has 2; being computed outweighs the column number.
  TColumn* computedAdd = AddColumn(*Source_, "ca", "int", 1);
  computedAdd->Computed = true;
  computedAdd->SetComputedValue("([n]+(1))");
  TColumn* plainAdd = AddColumn(*Source_, "n", "int", 2);
  Script().ScriptColumnsIndividually = true;
  Manager->ColumnUpdate(nullptr, plainDrop, 3);
  Manager->ColumnUpdate(nullptr, computedDrop, 3);
  Manager->ColumnUpdate(computedAdd, nullptr, 1);
  Manager->ColumnUpdate(plainAdd, nullptr, 1);
  Manager->DescribeTableItems(Manager->AlterList(), Source_, Target_);
  const auto at = Positions(Text(), {"DROP COLUMN [cp]", "DROP COLUMN [p]", "[n] [int]", "[ca] AS"});
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << Text();
  ExpectRunnableTSql(Text());
}

// Each row sets the two answers of the test manager and lists fragments that must appear,
// fragments that must not, and the exact protected steps. An empty Protected list demands that no
// such step is queued.
TEST_F(TSQLManagerTablePhases, NarrowColumnChangesByTheirBits) {
  struct TCase {
    const char* Name;
    bool Full;
    int32_t Bits;
    std::vector<const char*> Present;
    std::vector<const char*> Absent;
    std::vector<std::string> Protected;
  } cases[] = {
      {"default changed with a full alter", true, 0x40,
       {"ALTER COLUMN [c]"},
       {"sp_rename"},
       {"drop:tdDropDefault c", "create:tdBindDefault c"}},
      {"name only", false, 0x1, {"exec sp_rename N'[dbo].[T].[c]', N'c2', N'COLUMN'"}, {"ALTER COLUMN"}, {}},
      {"rowguidcol without a full alter", false, 0x200, {"ADD ROWGUIDCOL"}, {"ALTER COLUMN [c] [int]"}, {}},
      {"rowguidcol with a full alter", true, 0x200, {"ALTER COLUMN [c]"}, {"ROWGUIDCOL"}, {}},
      {"mask changed", false, 0x2000000, {"ALTER COLUMN [c2] ADD MASKED"}, {"DROP MASKED"}, {}},
      {"mask removed", false, 0x4000000, {"ALTER COLUMN [c2] DROP MASKED"}, {"ADD MASKED"}, {}},
      {"rule to bind", false, 0x8, {}, {"ALTER COLUMN"}, {"create:tdBindRule c2"}},
      {"bound default removed", false, 0x20, {}, {"ALTER COLUMN"}, {"drop:tdDropDefault c"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    UseLevel(2019);
    TSQLTable* source = MakeTable("dbo", "T");
    TSQLTable* target = MakeTable("dbo", "T");
    TColumn* src = AddColumn(*source, "c2");
    TColumn* tgt = AddColumn(*target, "c");
    // The columns are named c2 and c so that rows about renaming or naming can tell them apart.
    // These two bits get equal names, because their rows look for [c] or for the absence of
    // sp_rename. In the other rows the source name c2 is expected for masks and the rule to bind,
    // and the target name c for the default to drop.
    if (c.Bits & 0x40 || c.Bits & 0x200)
      src->ColName = "c";
    // The answers are set after UseLevel and before the describe call, which is when the manager
    // asks for them.
    Tests().Full = c.Full;
    Tests().Bits = c.Bits;
    Manager->DescribeTableColumnAlter(src, tgt, source, target);
    for (const char* fragment : c.Present)
      EXPECT_NE(Text().find(fragment), std::string::npos) << fragment << "\n" << Text();
    for (const char* fragment : c.Absent)
      EXPECT_EQ(Text().find(fragment), std::string::npos) << fragment << "\n" << Text();
    // The whole list is compared, so a step left over from the previous row would fail this one.
    // For a changed default the drop is listed before the bind, as the default has to be off the
    // column while its type is altered.
    EXPECT_EQ(ProtectedTexts(), c.Protected);
    ExpectRunnableTSql(Text());
  }
}

// The progress line counts the indexes: one gives "index", two give "indexes". The second call
// writes both indexes again, and its text starts afresh with its own line.
TEST_F(TSQLManagerTablePhases, RecreatedIndexesHaveOneProgressLine) {
  AddColumn(*Source_, "id");
  AddIndex(*Source_, "IX1");
  EXPECT_NE(Manager->DescribeCreateAllIndexes(Source_), "");
  EXPECT_EQ(Text().rfind("PRINT N'Recreating index for dbo.T'\r\nGO\r\n", 0), 0u) << Text();
  AddIndex(*Source_, "IX2");
  Manager->DescribeCreateAllIndexes(Source_);
  EXPECT_EQ(Text().rfind("PRINT N'Recreating indexes for dbo.T'\r\nGO\r\n", 0), 0u) << Text();
  ExpectRunnableTSql(Text());
}

// The manager remembers that it has printed the progress line. ClearAllScripts empties the text
// but not that memory, so the second call writes the permissions without the line.
TEST_F(TSQLManagerTablePhases, PermissionsProgressLineOnlyOncePerManager) {
  for (int i = 0; i < 2; ++i) {
    auto permission = std::make_unique<TSQL2005Permission>();
    permission->User = i ? "u2" : "u'1";
    permission->ActionName = "SELECT";
    permission->ProtectType = 205;
    Source_->Permissions().Add(std::move(permission));
  }
  Manager->DescribeCreatePerms(Source_);
  EXPECT_EQ(Text().rfind("PRINT N'Creating Permissions... '\r\nGO\r\n", 0), 0u) << Text();
  // A quote needs no doubling inside brackets, so the user u'1 stays as it is.
  EXPECT_NE(Text().find("[u'1]"), std::string::npos) << Text();
  Manager->ClearAllScripts();
  Manager->DescribeCreatePerms(Source_);
  EXPECT_NE(Text(), "");
  EXPECT_EQ(Text().find("Creating Permissions"), std::string::npos) << Text();
  ExpectRunnableTSql(Text());
}

// A secondary XML index is built on the primary one, and SQL Server removes it along with the
// primary, so a later DROP of SXML would fail; it has to go first. PK_T is left out because an
// index behind a primary key cannot be removed by DROP INDEX.
TEST_F(TSQLManagerTablePhases, IndexesDropSecondaryXmlFirstAndKeepThePrimaryKey) {
  AddColumn(*Target_, "id");
  AddColumn(*Target_, "doc", "xml");
  AddIndex(*Target_, "PK_T", TIndexType::itPrimary);
  TSQL2025Index* secondary = AddIndex(*Target_, "SXML", TIndexType::itXML, {"doc"});
  // This name ties SXML to the primary XML index that is added next.
  secondary->XMLPrimaryIndex = "PXML";
  AddIndex(*Target_, "PXML", TIndexType::itPXML, {"doc"});
  AddIndex(*Target_, "IX", TIndexType::itIndex);
  const std::string text = Manager->DescribeDropAllIndexes(Target_);
  const auto at = Positions(text, {"[SXML]", "[PXML]", "[IX]"});
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << text;
  EXPECT_EQ(text.find("PK_T"), std::string::npos) << text;
  ExpectRunnableTSql(text);
}

// Creating all keys of a table does not return their text here but queues a protected step for
// each; the text comes later from DescribeCreateRefFK. That call in turn queues the key's extended
// property, which can be attached only once the key exists.
TEST_F(TSQLManagerTablePhases, ForeignKeyPhasesQueueTheKeysAndTheirProperties) {
  TSQLTable* other = MakeTable("dbo", "R");
  TForeignKey* key = AddKey(*Source_, *other, "FK_T_R");
  AddProperty(*Source_, "MS_Description", "FK_T_R");
  Manager->Describe_CreateAllFks(Source_);
  Manager->DescribeDropAllFKs(Target_);
  // Target_ has no keys, so dropping all of its keys adds nothing, and the list holds the one
  // create.
  EXPECT_EQ(ProtectedTexts(), std::vector<std::string>{"create:tdCreateRefFK FK_T_R"});
  const std::string text = Manager->DescribeCreateRefFK(key);
  EXPECT_NE(text.find("ADD CONSTRAINT [FK_T_R] FOREIGN KEY ([ref_id]) REFERENCES [dbo].[R] ([id])"),
            std::string::npos)
      << text;
  // Protected steps accumulate: the first entry is still there from the earlier call, and the
  // property follows it.
  EXPECT_EQ(ProtectedTexts(), (std::vector<std::string>{"create:tdCreateRefFK FK_T_R",
                                                        "create:tdCreateExtProp MS_Description"}));
}

// A script-as-create asked for a column, a check, a key or an index alone writes that item
// through its table's writer, with its progress line, and ends the text with one GO.
TEST_F(TSQLManagerTablePhases, SubItemsCreatedAloneThroughTheirTable) {
  auto* table = MakeTable("dbo", "T'1");
  AddColumn(*table, "id");
  TSQL2008Column* column = AddColumn(*table, "n]1", "int");
  TSQL2025Index* index = AddIndex(*table, "IX'1", TIndexType::itIndex, {"id"});
  TSQL2008Constraint* check = AddCheck(*table, "CK'1");
  auto* referenced = MakeTable("dbo", "R");
  AddColumn(*referenced, "id");
  TForeignKey* key = AddKey(*table, *referenced, "FK'1");
  const struct {
    TBasicObject* Item;
    std::vector<const char*> Fragments;
  } cases[] = {
      {column, {"PRINT N'Creating Column n]1 on dbo.T''1'", "[n]]1] [int] NULL"}},
      {index, {"PRINT N'Creating Index IX''1 on dbo.T''1'", "CREATE", "INDEX [IX'1] ON [dbo].[T'1]"}},
      {check, {"CONSTRAINT [CK'1] CHECK"}},
      {key, {"CONSTRAINT [FK'1] FOREIGN KEY", "REFERENCES [dbo].[R]"}},
  };
  for (const auto& c : cases) {
    Manager->ClearAllScripts();
    Manager->DescribeScriptAsCreate(c.Item, false);
    const std::string text = Text();
    SCOPED_TRACE(c.Item->ClassName());
    // Each search starts where the last one matched, so the fragments must appear in the listed
    // order. The ASSERT stops at a missing one, as npos would be useless as the next start.
    std::size_t at = 0;
    for (const char* fragment : c.Fragments) {
      const std::size_t found = text.find(fragment, at);
      ASSERT_NE(found, std::string::npos) << fragment << " in:\n" << text;
      at = found;
    }
    // Two GO lines in a row would mean that both the item's writer and the caller had ended the
    // batch.
    EXPECT_EQ(text.find("GO\r\nGO"), std::string::npos) << text;
    EXPECT_EQ(Alerts.Count(), 0);
  }
}

TEST_F(TSQLManagerTablePhases, SubItemWithoutOwnerIsReportedNotScripted) {
  // The index is never added to a table, so the manager cannot tell what it would be created on.
  TSQL2025Index orphan;
  // A line break in the name cannot end the comment and start a statement.
  orphan.SetIndexName("IX'o\r\nDROP TABLE x");
  Manager->DescribeScriptAsCreate(&orphan, false);
  // In the script the line break turns into \000D\000A, which keeps the text on one comment line.
  // The alert checked below carries the name unescaped, as it is data and not script.
  EXPECT_EQ(Text(), "-- IX'o\\000D\\000ADROP TABLE x was not scripted: its table is unknown\r\n");
  // The count must be asserted, not just expected, since the next lines read item 0.
  ASSERT_EQ(Alerts.Count(), 1);
  EXPECT_EQ(Alerts.Items(0)->AlertType, TErrorState::esBad);
  EXPECT_EQ(Alerts.Items(0)->ObjectName, "IX'o\r\nDROP TABLE x");
}

} // namespace
} // namespace orv::test

#include "model/sqlserver/sql_default_rule.h"
#include "model/sqlserver/sql_udt.h"
#include "model/base_schema.h"

namespace orv::test {
namespace {

// SQL Server refuses to drop a default that is still bound to a type, so the unbind has to come
// before the drop. The types are looked up in the target schema by default name and owner,
// ignoring case, and each match is queued to be bound again.
TEST_F(TSQLManagerTablePhases, DroppingABoundDefaultUnbindsItsTypesAndQueuesTheirRebind) {
  auto* schema = dynamic_cast<TBaseSchema*>(Target.get());
  ASSERT_NE(schema, nullptr);
  auto bound = std::make_unique<TSQL2005UDT>();
  bound->SetOwner("dbo");
  bound->SetName("ZQt'ZQ");
  bound->SetDefaultName("df_ZQ]ZQ"); // names differ in case only: still the default's
  bound->SetDefaultOwner("DBO");
  TUDT* type = bound.get();
  schema->UDTs().Add(std::move(bound));
  auto other = std::make_unique<TSQL2005UDT>();
  other->SetOwner("dbo");
  other->SetName("free");
  // This type is bound to a different default; it must be neither unbound nor queued.
  other->SetDefaultName("another");
  schema->UDTs().Add(std::move(other));
  TSQLDefault dflt;
  dflt.SetOwner("dbo");
  dflt.SetName("DF_ZQ]ZQ");
  Manager->DescribeDropDefault(&dflt);
  const std::string text = Text();
  const std::size_t unbind = text.find("exec sp_unbindefault N'[dbo].[ZQt''ZQ]', futureonly");
  const std::size_t drop = text.find("DROP DEFAULT [dbo].[DF_ZQ]]ZQ]");
  EXPECT_NE(unbind, std::string::npos) << text;
  EXPECT_NE(drop, std::string::npos) << text;
  EXPECT_LT(unbind, drop) << text;
  EXPECT_EQ(text.find("free"), std::string::npos) << text;
  EXPECT_EQ(StepTexts(), std::vector<std::string>{"tdNone/tdReBind dbo.ZQt'ZQ"});
  EXPECT_EQ(StepTexts().size(), 1u);
  // Unbinding happens in the script alone. The type in the model keeps its default name.
  EXPECT_EQ(type->GetDefaultName(), "df_ZQ]ZQ");
  ExpectRunnableTSql(text);
  for (const std::string& problem : ScanTSql(text, "ZQ").Problems)
    ADD_FAILURE() << problem << "\n" << text;
}

// The mode decides where triggers go. In the manager's starting mode the call returns no text and
// queues a create step per trigger; in display mode it returns the CREATE texts and queues
// nothing.
TEST_F(TSQLManagerTablePhases, TriggersAreQueuedInScriptsAndWrittenInDisplayTexts) {
  AddColumn(*Source_, "id");
  AddTrigger(*Source_, "tr1");
  AddTrigger(*Source_, "tr2");
  EXPECT_EQ(Manager->DescribeTriggers(Source_), "");
  EXPECT_EQ(StepTexts(), (std::vector<std::string>{"tdNone/tdCreateTrigger dbo.tr1",
                                                   "tdNone/tdCreateTrigger dbo.tr2"}));
  // The steps of the first half are removed so that the later check for an empty queue speaks for
  // display mode alone.
  Steps.Clear();
  Manager->GenScriptMode = TGenScriptMode::gsmDisplay;
  const std::string text = Manager->DescribeTriggers(Source_);
  EXPECT_NE(text.find("CREATE TRIGGER [dbo].[tr1]"), std::string::npos) << text;
  EXPECT_NE(text.find("CREATE TRIGGER [dbo].[tr2]"), std::string::npos) << text;
  EXPECT_TRUE(Steps.Empty());
  // The text that drops every trigger of the table, one drop each.
  const std::string drops = Manager->Describe(Source_, TDescription::tdDropAllTriggers);
  EXPECT_NE(drops.find("DROP TRIGGER [dbo].[tr1]"), std::string::npos) << drops;
  EXPECT_NE(drops.find("DROP TRIGGER [dbo].[tr2]"), std::string::npos) << drops;
  ExpectRunnableTSql(drops);
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// A type is altered by its bindings: equal ones give no text, and a rule that just the source has
// gives an sp_bindrule.
TEST_F(TSQLManagerTablePhases, TypeBindingsAndColumnsOverATypeAreRedone) {
  TSQL2005UDT source;
  source.SetOwner("dbo");
  source.SetName("ZQt'ZQ");
  TSQL2005UDT target;
  target.SetOwner("dbo");
  target.SetName("ZQt'ZQ");
  // Same bindings: nothing to do.
  Manager->DescribeUDTAsAlter(&source, &target);
  EXPECT_EQ(Text(), "");
  source.RuleName = "ZQr]ZQ";
  source.RuleOwner = "dbo";
  Manager->DescribeUDTAsAlter(&source, &target);
  EXPECT_NE(Text().find("sp_bindrule"), std::string::npos) << Text();
  ExpectRunnableTSql(Text());
  for (const std::string& problem : ScanTSql(Text(), "ZQ").Problems)
    ADD_FAILURE() << problem << "\n" << Text();

  // A column over the type is queued to be altered back after the type comes up again.
  TColumn* column = AddColumn(*Source_, "c");
  // The row has a create action and no drop action, and names the column with both of its tables.
  auto row = std::make_unique<TDependItem>();
  row->SrcDepend = column;
  row->SrcTable = Source_;
  row->TgtTable = Target_;
  row->CreateAction = TDescription::tdAlterUpUDT;
  // Removes the rule's text, so the empty text checked below shows that Describe itself wrote
  // nothing.
  Manager->ClearAllScripts();
  Manager->Describe(*row, false);
  EXPECT_EQ(Text(), "");
  // The column change is queued first and then a step without an object, shown as "-", for the
  // table. Run in the manager script test queues the same kind of step to have a table's column
  // changes written.
  EXPECT_EQ(StepTexts(), (std::vector<std::string>{"tdNone/tdAlterColumn c",
                                                   "tdNone/tdUpdateTableCreates -"}));
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// None of these items is added to a table, so no statement can name one. Unlike
// DescribeScriptAsCreate, which leaves a comment and an alert for such an item, these calls give
// back an empty text.
TEST_F(TSQLManagerTablePhases, ItemsWithoutTheirTableWriteNothing) {
  TForeignKey key;
  key.KeyName = "FK";
  TSQL2008Constraint check;
  check.ConstraintName = "CK";
  TSQL2025Index index;
  index.SetIndexName("IX");
  TSQL2022Column column;
  column.ColName = "c";
  // The column does have a default name, so the empty result for its default comes from the
  // missing table and not from having nothing to drop.
  column.SetDefaultName("DF");
  EXPECT_EQ(Manager->DescribeDropFK(&key), "");
  EXPECT_EQ(Manager->DescribeCreateRefFK(&key), "");
  EXPECT_EQ(Manager->DescribeNoCheckFK(&key), "");
  EXPECT_EQ(Manager->DescribeDropConstraint(&check), "");
  EXPECT_EQ(Manager->DescribeDropIndex(&index), "");
  EXPECT_EQ(Manager->DescribeDropDefault(&column), "");
  EXPECT_EQ(Manager->DescribeDropRule(&column), "");
  Manager->DescribeColumnDefault(&column);
  EXPECT_EQ(Text(), "");
}

} // namespace
} // namespace orv::test
