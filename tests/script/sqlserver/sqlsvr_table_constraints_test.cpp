// Unique and check constraints, foreign keys and their drops in the base table writer, and the
// hand-over of full-text statements.

#include "sqlsvr_fixture.h"

#include "script/sqlserver/sqlsvr_fulltext_script.h"
#include "script/sqlserver/sqlsvr_table_script.h"

#include "core/alert_list.h"
#include "model/constraint_col.h"
#include "model/foreign_key.h"
#include "model/sqlserver/sql_constraint.h"
#include "model/sqlserver/sql_full_text.h"

namespace orv::test {
namespace {

// Appends one column per name in the order given, and each list takes over its columns. That order
// matters, because the expected scripts list the columns as they were added: "c]1", "c2" comes out
// as ([c]]1], [c2]).
void AddColumns(TConstraintObject& Object, TBaseList& List,
                std::initializer_list<const char*> Names) {
  (void)Object;
  for (const char* name : Names) {
    auto column = std::make_unique<TConstraintCol>();
    column->ColName = name;
    List.Add(std::move(column));
  }
}

class TSQLSvrTableConstraints : public ::testing::Test {
protected:
  // Existence checks are switched on before each test, so the expected texts below carry IF EXISTS
  // or IF NOT EXISTS heads. File groups are kept, otherwise the ON [FG] part of the unique
  // constraint could not be tested.
  void SetUp() override {
    Fx.Script().AddNotExistCheck = true;
    Fx.Options.GetTableOptions()->IgnoreFileGroups = false;
    // The names are chosen to need escaping: a closing bracket must be doubled inside [...] and a
    // single quote inside a string literal, so a writer that mixes up the two rules fails. The
    // double quote in the other table's name needs no change in brackets.
    Table = MakeTable("a]b", "T'1");
    Other = MakeTable("dbo", "R\"2");
  }
  static std::unique_ptr<TSQL2017Table> MakeTable(const std::string& Owner,
                                                  const std::string& Name) {
    auto table = std::make_unique<TSQL2017Table>();
    table->SetOwner(Owner);
    table->SetName(Name);
    return table;
  }
  // Fills in the check clause and the columns whatever the type, so a check test reads the clause
  // and a unique test reads the columns. InTable is a bare pointer to the fixture's Table; tests
  // that need an orphan clear it afterwards.
  std::unique_ptr<TSQL2000Constraint> Constraint(TConstraintType Type, const std::string& Name) {
    auto constraint = std::make_unique<TSQL2000Constraint>();
    constraint->ConstraintType = Type;
    constraint->ConstraintName = Name;
    constraint->CheckClause = "([Qty]>(0))";
    constraint->InTable = Table.get();
    AddColumns(*constraint, constraint->Columns(), {"c]1", "c2"});
    return constraint;
  }
  // Builds a key from Table to Other with one column on each side, [r]]id] to [id]. The key holds
  // bare pointers to both tables, so it depends on the fixture keeping them alive.
  std::unique_ptr<TForeignKey> Key(const std::string& Name) {
    auto key = std::make_unique<TForeignKey>();
    key->KeyName = Name;
    key->FKTable = Table.get();
    key->RefTable = Other.get();
    AddColumns(*key, key->Columns(), {"r]id"});
    AddColumns(*key, key->References(), {"id"});
    return key;
  }
  // Gives each script a new writer, whose sections start empty, while the alerts of all writers
  // gather in one list. Level is the server the script is meant for; the tests pass 2006 and 2013
  // for Azure.
  std::unique_ptr<TSQLSvrTableScript> Writer(int Level = 2019) {
    auto writer = Fx.Writer<TSQLSvrTableScript>(Table.get());
    writer->GenScriptAs = Level;
    writer->SetAlerts(&Alerts);
    return writer;
  }

  TSqlSvrFixture Fx;
  TAlertList Alerts;
  // Constraints, keys and writers refer to this table by bare pointer, so it must not be replaced
  // while a test still uses any of them.
  std::unique_ptr<TSQL2017Table> Table;
  std::unique_ptr<TSQL2017Table> Other;
};

// The table name is escaped twice here: a]b becomes [a]]b] as an identifier, then T'1 becomes T''1
// because the whole name stands in a string literal. The closing line break puts the guarded
// statement on the next line of the same batch.
constexpr const char* kTableGuard =
    "IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[T''1]') )\r\n";
// Here name and schema are compared as plain values, not as identifiers, so the bracket in a]b
// stays single and just the quote in C'k is doubled.
constexpr const char* kCheckExists =
    "IF EXISTS ( SELECT 1 FROM sys.check_constraints WHERE name = N'C''k' AND schema_id = "
    "SCHEMA_ID(N'a]b') )\r\n";

TEST_F(TSQLSvrTableConstraints, CheckStatementWithNoCheckRules) {
  struct TCase {
    bool NotTrusted, Disabled, IgnoreNoCheck;
    // In the rows below 0 leaves the decision to the flags, -2 gives WITH NOCHECK although the
    // constraint is trusted, and -1 gives a plain ADD and no disabling statement although Disabled
    // is set.
    int ForceTrusted;
    const char* Add;
    bool DisableStatement;
  } cases[] = {
      {false, false, false, 0, "ADD ", false},
      {true, false, false, 0, "WITH NOCHECK ADD ", false},
      {true, false, true, 0, "ADD ", false},
      // Disabled and not trusted: WITH NOCHECK even when the option says to ignore it.
      {true, true, true, 0, "WITH NOCHECK ADD ", true},
      {false, false, false, -2, "WITH NOCHECK ADD ", false},
      {false, true, false, -1, "ADD ", false},
  };
  for (const TCase& c : cases) {
    auto check = Constraint(TConstraintType::ctCheck, "C'k");
    check->NotTrusted = c.NotTrusted;
    check->Disabled = c.Disabled;
    check->ForceTrusted = c.ForceTrusted;
    // The options belong to the fixture and are shared by all rounds, so the flag is written in
    // each round rather than just where it is true.
    Fx.Options.GetTableOptions()->IgnoreWithNOCHECK = c.IgnoreNoCheck;
    auto writer = Writer();
    // With the last two arguments false and true the check becomes an ALTER TABLE of its own in
    // the Constraints section. With true and false, as in the next test, it becomes a line of the
    // CREATE TABLE in the main script.
    writer->DescribeConstraint(check.get(), "T'1", "a]b", false, true);
    std::string expected = std::string(kTableGuard) + "ALTER TABLE [a]]b].[T'1] " + c.Add +
                           "CONSTRAINT [C'k] CHECK ([Qty]>(0))\r\nGO\r\n";
    // An IF covers one statement and GO ends the batch, so the disabling statement needs its own
    // guard. It tests for the constraint rather than the table, since the ADD before it may not
    // have taken place.
    if (c.DisableStatement)
      expected += std::string(kCheckExists) +
                  "ALTER TABLE [a]]b].[T'1] NOCHECK CONSTRAINT [C'k]\r\nGO\r\n";
    EXPECT_EQ(Text(writer->Constraints()), expected) << c.Add << c.ForceTrusted;
    EXPECT_TRUE(writer->Script().Empty());
  }
}

TEST_F(TSQLSvrTableConstraints, InlineCheckAndReplication) {
  auto check = Constraint(TConstraintType::ctCheck, "Ck");
  check->Disabled = true;
  auto writer = Writer();
  // A column line is already in the script, so the writer has to close it with a comma before
  // adding the check: "NULL" becomes "NULL," in the expected text.
  writer->Script().Add("   [Qty] [int] NULL");
  writer->DescribeConstraint(check.get(), "T'1", "a]b", true, false);
  EXPECT_EQ(Text(writer->Script()), "   [Qty] [int] NULL,\r\n   CHECK ([Qty]>(0))\r\n");
  EXPECT_NE(Text(writer->PostScript()).find("ALTER TABLE [a]]b].[T'1] NOCHECK CONSTRAINT [Ck]\r\nGO"),
            std::string::npos);

  check->Disabled = false;
  check->NotReplicated = true;
  // Disabled is reset above, so the replication flag alone is under test. The comparison works
  // both ways: the clause must be there for 2019 and must be missing for 2013 and 2006.
  for (int level : {2019, 2013, 2006}) {
    auto statement = Writer(level);
    statement->DescribeConstraint(check.get(), "T'1", "a]b", false, true);
    EXPECT_EQ(Text(statement->Constraints()).find("CHECK NOT FOR REPLICATION (") !=
                  std::string::npos,
              level == 2019)
        << level;
  }
}

TEST_F(TSQLSvrTableConstraints, UniqueOptionsByLevel) {
  auto unique = Constraint(TConstraintType::ctUnique, "U]q");
  unique->FillFactor = 80;
  unique->PadIndex = true;
  unique->ConstraintGroup = "FG";
  unique->PartitionCol = "p]c";
  // A unique constraint is backed by an index of the same name, so the guard looks in sys.indexes
  // under the table's object id. It is a NOT EXISTS test, which lets the script run again without
  // adding the constraint twice.
  const std::string guard = "IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = "
                            "OBJECT_ID('[a]]b].[T''1]') AND name = N'U]q' )\r\n";
  auto modern = Writer(2019);
  modern->DescribeConstraint(unique.get(), "T'1", "a]b", false, true);
  EXPECT_EQ(Text(modern->Constraints()),
            guard + "ALTER TABLE [a]]b].[T'1] ADD CONSTRAINT [U]]q] UNIQUE NONCLUSTERED ([c]]1], "
                    "[c2]) WITH (FILLFACTOR = 80, PAD_INDEX = ON) ON [FG] ([p]]c]) \r\nGO\r\n");
  // The syntax of the 2000 level has no parentheses around the options and writes PAD_INDEX as a
  // bare word, where 2019 writes PAD_INDEX = ON. The match stops after the file group, so the rest
  // of the line is left open.
  auto legacy = Writer(2000);
  legacy->DescribeConstraint(unique.get(), "T'1", "a]b", false, true);
  EXPECT_NE(Text(legacy->Constraints()).find("UNIQUE NONCLUSTERED ([c]]1], [c2]) WITH FILLFACTOR = "
                                             "80, PAD_INDEX ON [FG]"),
            std::string::npos);
  // At level 2006 fill factor, padding, file group and partition column are all left out although
  // the constraint has them. Written inline, it also has no guard and no GO.
  auto azure = Writer(2006);
  azure->DescribeConstraint(unique.get(), "T'1", "a]b", true, false);
  EXPECT_EQ(Text(azure->Script()), "   CONSTRAINT [U]]q] UNIQUE NONCLUSTERED ([c]]1], [c2]) \r\n");
  ExpectRunnableTSql(Text(modern->Constraints()));
}

TEST_F(TSQLSvrTableConstraints, ForeignKeyStatementAndDisable) {
  auto key = Key("F'k");
  key->UpdateAction = TReferentialAction::raCascade;
  key->DeleteAction = TReferentialAction::raSetNull;
  key->NotReplicated = true;
  key->Disabled = true;
  auto writer = Writer();
  ASSERT_TRUE(writer->DescribeFK(key.get(), false));
  const std::string script = Text(writer->Script());
  // The order of the clauses is part of the expectation: ON UPDATE, ON DELETE, then NOT FOR
  // REPLICATION. The first guard skips the ADD when the key exists, and the second batch still
  // disables the key in that case, because it tests for existence by itself.
  EXPECT_EQ(script,
            "IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'F''k' AND schema_id = "
            "SCHEMA_ID(N'a]b') )\r\n"
            "ALTER TABLE [a]]b].[T'1] ADD CONSTRAINT [F'k] FOREIGN KEY ([r]]id]) REFERENCES "
            "[dbo].[R\"2] ([id]) ON UPDATE CASCADE ON DELETE SET NULL NOT FOR REPLICATION\r\nGO\r\n"
            "IF EXISTS ( SELECT 1 FROM sys.objects WHERE name = N'F''k' AND schema_id = "
            "SCHEMA_ID(N'a]b') )\r\n"
            "ALTER TABLE [a]]b].[T'1] NOCHECK CONSTRAINT [F'k]\r\nGO\r\n");
  ExpectRunnableTSql(script);

  // RESTRICT has no T-SQL clause; Azure takes no NOT FOR REPLICATION.
  key->UpdateAction = TReferentialAction::raRestrict;
  key->DeleteAction = TReferentialAction::raNone;
  // NotReplicated stays true from the first half, so the missing clause below is due to the level
  // and not to the key.
  key->Disabled = false;
  auto azure = Writer(2013);
  azure->DescribeFK(key.get(), false);
  EXPECT_EQ(Text(azure->Script()).find("ON UPDATE"), std::string::npos);
  EXPECT_EQ(Text(azure->Script()).find("NOT FOR REPLICATION"), std::string::npos);
}

// Each referential action has its clause, SET DEFAULT included, on update and on delete alike.
TEST_F(TSQLSvrTableConstraints, ReferentialActionsByKind) {
  struct TCase {
    TReferentialAction Action;
    const char* Update;
    const char* Delete;
  };
  const TCase cases[] = {
      {TReferentialAction::raCascade, " ON UPDATE CASCADE", " ON DELETE CASCADE"},
      {TReferentialAction::raSetNull, " ON UPDATE SET NULL", " ON DELETE SET NULL"},
      {TReferentialAction::raSetDefault, " ON UPDATE SET DEFAULT", " ON DELETE SET DEFAULT"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Delete);
    auto key = Key("F1");
    key->UpdateAction = c.Action;
    key->DeleteAction = c.Action;
    auto writer = Writer();
    ASSERT_TRUE(writer->DescribeFK(key.get(), false));
    const std::string script = Text(writer->Script());
    // The match starts at the referenced column list, so both clauses must follow it directly with
    // nothing in between, as in "([id]) ON UPDATE CASCADE ON DELETE CASCADE".
    EXPECT_NE(script.find(std::string("([id])") + c.Update + c.Delete), std::string::npos) << script;
    ExpectRunnableTSql(script);
  }
}

TEST_F(TSQLSvrTableConstraints, ForeignKeysOfTheTableAndTheirDrops) {
  Table->ForeignKeys().Add(Key("F1"));
  Table->ForeignKeys().Add(Key("F2"));
  // A synchronisation script asks for each key on its own.
  auto scripter = Writer();
  scripter->DescribeFKs();
  EXPECT_TRUE(scripter->Script().Empty());

  auto display = Writer();
  // Display mode shows the table as a whole, so the same call that wrote nothing above now writes
  // both keys, in the order in which they were added.
  display->GenScriptMode = TGenScriptMode::gsmDisplay;
  display->ShowHints = true;
  display->DescribeFKs();
  const std::string keys = Text(display->Script());
  EXPECT_EQ(keys.find("-- Foreign Keys\r\n"), 0u);
  EXPECT_LT(keys.find("[F1] FOREIGN KEY"), keys.find("[F2] FOREIGN KEY"));

  Fx.Options.GetTableOptions()->IgnoreForeignKeys = true;
  auto ignored = Writer();
  // False tells the caller that no drops were written. The option is put back right after, since
  // the writers below share it.
  EXPECT_FALSE(ignored->DescribeDropFKs());
  Fx.Options.GetTableOptions()->IgnoreForeignKeys = false;

  auto drops = Writer();
  ASSERT_TRUE(drops->DescribeDropFKs());
  const std::string dropped = Text(drops->Script());
  EXPECT_NE(dropped.find("IF EXISTS ( SELECT 1 FROM sys.objects WHERE name = N'F1' AND schema_id = "
                         "SCHEMA_ID(N'a]b') )\r\nALTER TABLE [a]]b].[T'1] DROP CONSTRAINT [F1]\r\nGO"),
            std::string::npos);
  EXPECT_NE(dropped.find("DROP CONSTRAINT [F2]"), std::string::npos);
  ExpectRunnableTSql(dropped);

  // With hints and progress lines the drops are announced for the table, then key by key.
  auto told = Writer();
  told->ShowHints = true;
  told->ShowPrint = true;
  ASSERT_TRUE(told->DescribeDropFKs());
  const std::string announced = Text(told->Script());
  // The PRINT text uses the plain owner.name form, so the bracket stays single and the quote is
  // doubled for the literal. Position 0 pins the announcement to the very start; the guarded drops
  // come after it.
  EXPECT_EQ(announced.find("-- Dropping Foreign Keys\r\n"
                           "PRINT N'Dropping Foreign Keys for a]b.T''1'\r\nGO\r\n"
                           "PRINT N'Dropping Foreign Key F1'\r\nGO\r\n"),
            0u)
      << announced;
  ExpectRunnableTSql(announced);
}

TEST_F(TSQLSvrTableConstraints, DropConstraintGuardsByKind) {
  auto check = Constraint(TConstraintType::ctCheck, "C'k");
  auto unique = Constraint(TConstraintType::ctUnique, "U1");
  auto writer = Writer();
  writer->DescribeDropConstraint(check.get());
  writer->DescribeDropConstraint(unique.get());
  // A check is found by name and schema, but a unique constraint by table and index name, because
  // index names are unique just within their table. Both drops go to the main script, unlike the
  // ADD statements, which go to the Constraints section.
  EXPECT_EQ(Text(writer->Script()),
            std::string(kCheckExists) +
                "ALTER TABLE [a]]b].[T'1] DROP CONSTRAINT [C'k]\r\nGO\r\n"
                "IF EXISTS ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[a]]b].[T''1]') "
                "AND name = N'U1' )\r\nALTER TABLE [a]]b].[T'1] DROP CONSTRAINT [U1]\r\nGO\r\n");
}

TEST_F(TSQLSvrTableConstraints, BadItemsWriteNothingAndRaiseAnAlert) {
  auto exclusion = Constraint(TConstraintType::ctExclusion, "Ex");
  auto orphanCheck = Constraint(TConstraintType::ctCheck, "Lost");
  orphanCheck->InTable = nullptr;
  auto orphanKey = Key("LostKey");
  orphanKey->FKTable = nullptr;
  auto writer = Writer();
  EXPECT_EQ(writer->DescribeConstraint(exclusion.get(), "T'1", "a]b", false, true), "");
  EXPECT_FALSE(writer->DescribeDropConstraint(orphanCheck.get()));
  EXPECT_FALSE(writer->DescribeFK(orphanKey.get(), false));
  EXPECT_FALSE(writer->DescribeDropFK(orphanKey.get()));
  EXPECT_TRUE(writer->Script().Empty());
  EXPECT_TRUE(writer->Constraints().Empty());
  // Four calls are refused but three names are expected: the key is turned down by both DescribeFK
  // and DescribeDropFK and appears once. The names come in the order of the calls.
  std::vector<std::string> named;
  for (int i = 0; i < Alerts.Count(); ++i) {
    EXPECT_EQ(Alerts.Items(i)->AlertType, TErrorState::esBad);
    named.push_back(Alerts.Items(i)->ObjectName);
  }
  EXPECT_EQ(named, (std::vector<std::string>{"Ex", "Lost", "LostKey"}));
}

TEST_F(TSQLSvrTableConstraints, FullTextHandOver) {
  auto index = std::make_unique<TSQLFullTextIndex>();
  index->Catalog = "Cat";
  auto column = std::make_unique<TSQLFullTextColumn>();
  column->ColName = "Body";
  column->FullTextIndex = index.get();
  // The pointer is taken before the index moves into the table, because the local unique_ptr is
  // empty afterwards. The column made above stays with the test and refers to its index by bare
  // pointer.
  TSQLFullTextIndex* raw = index.get();
  Table->FullTextIndexes().Add(std::move(index));

  auto writer = Writer();
  EXPECT_TRUE(writer->DescribeFullTextIndex());
  EXPECT_TRUE(writer->DescribeAddFullTextCol(column.get()));
  EXPECT_TRUE(writer->DescribeDropFullTextCol(column.get()));
  // The base full-text writer changes nothing; a plain full-text column is not one of ours.
  EXPECT_TRUE(writer->DescribeFullTextChange(1));
  TFullTextColumn plain;
  plain.FullTextIndex = raw;
  // The refusal depends on the column's type: this one points to the same index as the accepted
  // column, and still nothing is written for it.
  EXPECT_FALSE(writer->DescribeAddFullTextCol(&plain));
  // One writer took all the calls, so the text shows them in sequence: index, ADD, DROP. The hint
  // stands once, before the index, and the refused column leaves no trace.
  EXPECT_EQ(Text(writer->Script()),
            "-- Full Text Indexes\r\n"
            "exec sp_fulltext_table N'[a]]b].[T''1]', 'CREATE', N'Cat', N''\r\nGO\r\n"
            "exec sp_fulltext_column N'[a]]b].[T''1]',N'Body', 'ADD'\r\nGO\r\n"
            "exec sp_fulltext_column N'[a]]b].[T''1]',N'Body', 'DROP'\r\nGO\r\n");
  ExpectRunnableTSql(Text(writer->Script()));

  // A SQL Server 2000 table scripted for a newer server goes through the 2005 writer.
  auto old = std::make_unique<TSQL2000Table>();
  old->SetOwner("dbo");
  old->SetName("Old");
  auto oldIndex = std::make_unique<TSQLFullTextIndex>();
  oldIndex->Catalog = "Cat";
  old->FullTextIndexes().Add(std::move(oldIndex));
  auto modern = Fx.Writer<TSQLSvrTableScript>(old.get());
  modern->DescribeFullTextChange(1);
  // The change is expected in the section that runs after the transaction, since SQL Server does
  // not accept full-text index statements inside a user transaction.
  EXPECT_NE(Text(modern->PostTransScript()).find("ALTER FULLTEXT INDEX ON [dbo].[Old] "),
            std::string::npos)
      << Text(modern->PostTransScript());
  // The system-procedure writer has nothing to change.
  auto legacy = Writer(2019);
  legacy->DescribeFullTextChange(1);
  EXPECT_TRUE(legacy->Script().Empty());
  EXPECT_TRUE(legacy->PostTransScript().Empty());

  Fx.Compare().IgnoreFullTextIndexes = true;
  // With full-text indexes ignored both calls return false, though the table still has its index
  // and the column still points to it.
  EXPECT_FALSE(Writer()->DescribeFullTextIndex());
  EXPECT_FALSE(Writer()->DescribeAddFullTextCol(column.get()));
}

} // namespace
} // namespace orv::test
