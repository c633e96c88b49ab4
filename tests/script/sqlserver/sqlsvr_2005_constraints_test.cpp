// SQL Server 2005-and-later constraints inline and as statements, embedded constraints of
// table types, file tables and the full-text statements of a table.

#include "sqlsvr_2005_fixture.h"
#include "sqlsvr_golden.h"

#include "script/sqlserver/sqlsvr_udt_script.h"

#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_udt.h"
#include "model/sqlserver/sql_schema_versions.h"

namespace orv::test {
namespace {

// Builds small table models, runs a writer over them at a chosen level and compares the text left
// in the writer's sections. The describe calls spread their text over Script, Constraints,
// PostScript, PreTransScript and PostTransScript, so a test reads the section its statement must
// land in as well as the wording. A writer keeps adding to its sections, which is why most cases
// create a new one. The existence guard is switched on for every test here, and tests that expect
// bare statements switch it off before creating their writer.
class TSQLSvr2005Constraints : public TSQLSvr2005Base {
protected:
  void SetUp() override {
    TSQLSvr2005Base::SetUp();
    Fx.Script().AddNotExistCheck = true;
    AddColumn(*Table, "c", "int");
  }
  // Returns one constraint as a separate ALTER TABLE statement: with false as the fourth argument
  // the text goes to Constraints(), with true it goes inline into Script(). The table and schema
  // names are chosen for their quoting: a]b becomes [a]]b] as an identifier but stays N'a]b' in a
  // literal, and T'1 needs no change inside brackets. A new writer for each call keeps the texts
  // of two levels apart.
  std::string Statement(TConstraint* Item, int Level = 2022) {
    auto writer = Writer(Table.get(), Level);
    writer->DescribeConstraint(Item, "T'1", "a]b", false, true);
    return Text(writer->Constraints());
  }
};

// The apostrophe in U'q is doubled only in the string literal of the guard, N'U''q', and stays
// single in the bracketed name. The full text is compared, so the order of the WITH options is
// fixed too: fill factor, statistics, compression.
TEST_F(TSQLSvr2005Constraints, UniqueStatementOptionsAndLevels) {
  TSQL2008Constraint* unique = AddConstraint(*Table, TConstraintType::ctUnique, "U'q", {"c"});
  unique->FillFactor = 90;
  unique->NoRecompute = true;
  unique->ConstraintGroup = "FG";
  AddCompression(*unique, TDataCompression::dcPage);
  EXPECT_EQ(Statement(unique),
            "IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE name = N'U''q' AND schema_id = "
            "SCHEMA_ID(N'a]b') )\r\n"
            "ALTER TABLE [a]]b].[T'1] ADD CONSTRAINT [U'q] UNIQUE NONCLUSTERED ([c]) WITH "
            "(FILLFACTOR = 90, STATISTICS_NORECOMPUTE = ON, DATA_COMPRESSION = PAGE) ON [FG] \r\n"
            "GO\r\n");
  // The first Azure generation: no storage, and of the options only NORECOMPUTE.
  EXPECT_NE(Statement(unique, 2006).find("([c]) WITH (STATISTICS_NORECOMPUTE = ON) \r\nGO"),
            std::string::npos);
  // Table types name no constraints.
  auto type = Writer(Table.get());
  // Without a name the line starts at UNIQUE. The inline form keeps the WITH options but has no
  // guard, no file group and no GO, since it is a part of another statement.
  type->FNoNameConstraint = true;
  type->GenerateInlineConstraints = true;
  type->DescribeConstraint(unique, "T'1", "a]b", true, true);
  EXPECT_EQ(Text(type->Script()), "   UNIQUE NONCLUSTERED ([c]) WITH (FILLFACTOR = 90, "
                                  "STATISTICS_NORECOMPUTE = ON, DATA_COMPRESSION = PAGE)\r\n");
}

// Each flag of the check shows up in its own place: NotTrusted as WITH NOCHECK before ADD,
// NotReplicated as NOT FOR REPLICATION after CHECK, and Disabled as a NOCHECK CONSTRAINT statement
// of its own. The predicate ([c]>(0)) is not set in this test; it comes from the shared helpers.
TEST_F(TSQLSvr2005Constraints, CheckStatementAndInlineForms) {
  TSQL2008Constraint* check = AddConstraint(*Table, TConstraintType::ctCheck, "C]k", {});
  check->NotTrusted = true;
  check->Disabled = true;
  check->NotReplicated = true;
  // The statement below is expected to carry WITH NOCHECK while this option is on, so the option's
  // name must not be read as removing the clause.
  Fx.Options.GetTableOptions()->IgnoreWithNOCHECK = true;
  EXPECT_EQ(Statement(check),
            "IF NOT EXISTS  ( SELECT 1 FROM sys.check_constraints WHERE name = N'C]k' AND "
            "schema_id = SCHEMA_ID(N'a]b') )\r\n"
            "ALTER TABLE [a]]b].[T'1] WITH NOCHECK ADD CONSTRAINT [C]]k] CHECK NOT FOR "
            "REPLICATION ([c]>(0))\r\nGO\r\n");
  EXPECT_EQ(Statement(check, 2013).find("NOT FOR REPLICATION"), std::string::npos);

  auto inline_ = Writer(Table.get());
  // The column line is there to show the joining: the writer puts the comma at the end of the line
  // before, so NULL becomes NULL, and the constraint itself ends without one. With an empty
  // Script() no comma is written, as in the unnamed unique case above.
  inline_->Script().Add("   [c] [int] NULL");
  inline_->DescribeConstraint(check, "T'1", "a]b", true, true);
  EXPECT_EQ(Text(inline_->Script()), "   [c] [int] NULL,\r\n   CHECK ([c]>(0))\r\n");
  // T-SQL cannot declare a constraint disabled inside CREATE TABLE, so the disabling is a separate
  // statement, read from PostScript(). Its guard is IF EXISTS, because it needs the constraint to
  // be there already.
  EXPECT_EQ(Text(inline_->PostScript()),
            "IF EXISTS ( SELECT 1 FROM sys.objects WHERE name = N'C]k' AND schema_id = "
            "SCHEMA_ID(N'a]b') )\r\n"
            "ALTER TABLE [a]]b].[T'1] NOCHECK CONSTRAINT [C]]k]\r\nGO\r\n");
}

// The same four items are written at two levels. At 2012 the plain index IX must be missing from
// the list, because T-SQL accepts INDEX inside CREATE TABLE only from SQL Server 2014; at 2017 it
// must be there. Both constraints are marked as system-named, yet only the check loses its name:
// the unique constraint is still written as CONSTRAINT [U].
TEST_F(TSQLSvr2005Constraints, EmbeddedConstraintsByLevel) {
  AddIndex(*Table, TIndexType::itPrimary, "PK", {"c"});
  AddIndex(*Table, TIndexType::itIndex, "IX", {"c"});
  TSQL2008Constraint* unique = AddConstraint(*Table, TConstraintType::ctUnique, "U", {"c"});
  unique->SystemGeneratedName = true;
  AddConstraint(*Table, TConstraintType::ctCheck, "Ck", {})->SystemGeneratedName = true;
  // Starts each level with a new writer and one column line, so that the first constraint has a
  // line to join with its comma.
  auto embedded = [&](int Level) {
    auto writer = Writer(Table.get(), Level);
    writer->Script().Add("   [c] [int] NOT NULL");
    EXPECT_TRUE(writer->DescribeEmbeddedConstraints());
    EXPECT_TRUE(writer->HasInlineConstraints);
    return Text(writer->Script());
  };
  EXPECT_EQ(embedded(2012), "   [c] [int] NOT NULL,\r\n"
                            "   PRIMARY KEY NONCLUSTERED ([c]),\r\n"
                            "   CONSTRAINT [U] UNIQUE NONCLUSTERED ([c]),\r\n"
                            "   CHECK ([c]>(0))\r\n");
  EXPECT_NE(embedded(2017).find("   INDEX [IX] NONCLUSTERED ([c]),\r\n"), std::string::npos);
}

// A table type's key, unique and check constraints can only be made inside its CREATE TYPE:
// the type writer writes them there, without names, before the closing parenthesis.
TEST_F(TSQLSvr2005Constraints, TableTypeCreateKeepsItsKeysAndChecks) {
  TSQL2008UDT type;
  type.SetOwner("dbo");
  type.SetName("Rows");
  type.UDTType = TUDTType::utTableType;
  // This must succeed before type.Table() is dereferenced on the next line, so a failure ends the
  // test here. The type has its own table, and the fixture's Table plays no part.
  ASSERT_TRUE(type.AddTable(7, "Rows", "dbo", false));
  TSQLTable& table = *type.Table();
  AddColumn(table, "c", "int");
  AddIndex(table, TIndexType::itPrimary, "PK_Rows", {"c"});
  AddConstraint(table, TConstraintType::ctUnique, "UQ_Rows", {"c"});
  AddConstraint(table, TConstraintType::ctCheck, "CK_Rows", {});
  auto writer = Fx.Writer<TSQLSvr2008UDTScript>(&type);
  writer->GenScriptAs = 2019;
  writer->ShowHints = false;
  ASSERT_TRUE(writer->Describe());
  const std::string text = Text(writer->Script());
  // One unbroken search string fixes the order (key, unique, check) and puts all three before the
  // closing parenthesis.
  EXPECT_NE(text.find("CREATE TYPE [dbo].[Rows] AS TABLE (\r\n"
                      "   [c] [int] NOT NULL,\r\n"
                      "   PRIMARY KEY NONCLUSTERED ([c]),\r\n"
                      "   UNIQUE NONCLUSTERED ([c]),\r\n"
                      "   CHECK ([c]>(0))\r\n"
                      ")\r\nGO\r\n"),
            std::string::npos)
      << text;
  // Searches the whole text, so a named constraint fails the test whether it stands inside the
  // CREATE TYPE or in a statement after it.
  EXPECT_EQ(text.find("CONSTRAINT"), std::string::npos) << text;
}

// SQL Server accepts a FILESTREAM column only in a table that has a unique ROWGUIDCOL column, so
// the unique constraint cannot wait for a later ALTER TABLE. DescribeConstraints must therefore
// write no separate statement, and the CREATE TABLE must hold the constraint as the last entry
// before its closing parenthesis.
TEST_F(TSQLSvr2005Constraints, FileStreamTablesKeepUniqueConstraintsInline) {
  Table->Columns().As<TSQL2008Column>(0)->IsFilestream = true;
  AddConstraint(*Table, TConstraintType::ctUnique, "U", {"c"});
  AddConstraint(*Table, TConstraintType::ctCheck, "Ck", {});
  Fx.Script().AddNotExistCheck = false;
  auto writer = Writer(Table.get());
  writer->DescribeConstraints();
  EXPECT_TRUE(writer->Constraints().Empty());
  auto create = Writer(Table.get());
  create->Describe();
  EXPECT_NE(Text(create->Script()).find(",\r\n   CONSTRAINT [U] UNIQUE NONCLUSTERED ([c])\r\n) "),
            std::string::npos)
      << Text(create->Script());
}

TEST_F(TSQLSvr2005Constraints, FileTables) {
  auto file = MakeTable<TSQLFileTable>("dbo", "Docs");
  file->Directory = "D'ocs";
  file->FTCollation = "Latin1_General_CI_AS";
  file->SetFileGroupField("FG");
  AddCompression(*file, TDataCompression::dcPage);
  Fx.Script().AddNotExistCheck = false;
  auto writer = Writer<TSQLSvrFileTableScript>(file.get());
  ASSERT_TRUE(writer->Describe());
  EXPECT_EQ(Text(writer->Script()), "CREATE TABLE [dbo].[Docs] AS FILETABLE\r\n"
                                    "ON [FG] \r\n"
                                    "WITH (\r\n"
                                    "   FILETABLE_DIRECTORY = N'D''ocs',\r\n"
                                    "   FILETABLE_COLLATE_FILENAME = Latin1_General_CI_AS,\r\n"
                                    "DATA_COMPRESSION = PAGE)\r\n"
                                    "GO\r\n");
  // Without a file-name collation, the database's.
  file->FTCollation.clear();
  auto plain = Writer<TSQLSvrFileTableScript>(file.get());
  ASSERT_TRUE(plain->Describe());
  EXPECT_NE(Text(plain->Script()).find("   FILETABLE_COLLATE_FILENAME = database_default,\r\n"), std::string::npos)
      << Text(plain->Script());
  file->FTCollation = "Latin1_General_CI_AS";
  // Azure: the head line alone, closed.
  auto azure = Writer<TSQLSvrFileTableScript>(file.get(), 2013);
  azure->FShowExtended = false;
  azure->FShowProperties = false;
  azure->Describe();
  EXPECT_EQ(Text(azure->Script()), "CREATE TABLE [dbo].[Docs] AS FILETABLE\r\nGO\r\n");
  // The fixture's Table is not a TSQLFileTable, so the file table writer turns it down by
  // returning false.
  EXPECT_FALSE(Writer<TSQLSvrFileTableScript>(Table.get())->Describe());

  TSQL2019Schema source;
  TSQL2019Schema target;
  target.DatabaseName = "S]hop";
  auto stream = Writer(file.get());
  // The access mode and directory come from the source schema and the database to alter from the
  // target. A source with nothing set gives OFF and an empty directory name.
  ASSERT_TRUE(stream->DescribeFileTableStream(&source, &target));
  EXPECT_EQ(Text(stream->Script()),
            "ALTER DATABASE [Shop] \r\n"
            "  SET FILESTREAM( NON_TRANSACTED_ACCESS = OFF, \r\n"
            "                  DIRECTORY_NAME        = N'') \r\n"
            "  WITH ROLLBACK IMMEDIATE;\r\nGO\r\n");
  // State 2 is written as FULL, and the apostrophe in the directory is doubled for the literal:
  // d'ir becomes N'd''ir'.
  source.FileTablesState = 2;
  source.FileTablesDIR = "d'ir";
  stream->DescribeFileTableStream(&source, &target);
  EXPECT_NE(Text(stream->Script()).find("= FULL, \r\n                  DIRECTORY_NAME        = N'd''ir')"),
            std::string::npos);
  // File tables arrived with SQL Server 2012, so a 2008 source has no setting to carry over and
  // the call returns false, even for a 2019 target.
  TSQL2008Schema old;
  EXPECT_FALSE(stream->DescribeFileTableStream(&old, &target));
}

TEST_F(TSQLSvr2005Constraints, FullTextStatementsGoThroughThe2005Writer) {
  auto index = std::make_unique<TSQL2012FullTextIndex>();
  index->Catalog = "Cat";
  auto column = std::make_unique<TSQLFullTextColumn>();
  column->ColName = "c";
  // The pointer has to be taken before the index is moved into the table's list. Moving the
  // unique_ptr leaves the index object where it is, so the pointer stays good, while the column
  // itself remains owned by this test.
  column->FullTextIndex = index.get();
  Table->FullTextIndexes().Add(std::move(index));
  auto writer = Writer(Table.get());
  // All five calls share one writer and their text piles up in call order, so reordering them
  // changes the expected text. Only the two drops and the column's addition reach Script().
  writer->DescribeFullTextIndex();
  writer->DescribeDropFullTextIndex();
  writer->DescribeAddFullTextCol(column.get());
  writer->DescribeDropFullTextCol(column.get());
  writer->DescribeFullTextChange(1);
  const std::string guard = "IF EXISTS ( SELECT 1 FROM sys.fulltext_indexes WHERE object_id = "
                            "OBJECT_ID('[dbo].[T]') )\r\n";
  // No language is set on the column, so LANGUAGE 1033 is the default being checked.
  EXPECT_EQ(Text(writer->Script()), guard + "DROP FULLTEXT INDEX ON [dbo].[T]\r\nGO\r\n" + guard +
                                        "ALTER FULLTEXT INDEX ON [dbo].[T]\r\n"
                                        "   ADD ([c] LANGUAGE 1033)\r\nGO\r\n" +
                                        guard + "ALTER FULLTEXT INDEX ON [dbo].[T] DROP ([c])\r\nGO\r\n");
  // The create and the enabling run after the transaction.
  const std::string after = Text(writer->PostTransScript());
  // SQL Server refuses CREATE FULLTEXT INDEX inside a user transaction, so it must not land in
  // Script().
  EXPECT_NE(after.find("CREATE FULLTEXT INDEX ON [dbo].[T]"), std::string::npos) << after;
  EXPECT_NE(after.find("ALTER FULLTEXT INDEX ON [dbo].[T] "), std::string::npos) << after;
  // The stop of the search property list goes before the transaction.
  writer->DescribeFullTextStop();
  EXPECT_EQ(Text(writer->PreTransScript()),
            guard + "ALTER FULLTEXT INDEX ON [dbo].[T] SET SEARCH PROPERTY LIST OFF\r\nGO\r\n");
  // A plain full-text column is not added; the drop takes any column.
  TFullTextColumn plain;
  plain.ColName = "p";
  EXPECT_FALSE(writer->DescribeAddFullTextCol(&plain));
  EXPECT_TRUE(writer->DescribeDropFullTextCol(&plain));
  auto azure = Writer(Table.get(), 2006);
  EXPECT_FALSE(azure->DescribeDropFullTextIndex());
  EXPECT_FALSE(azure->DescribeAddFullTextCol(column.get()));
  // Full-text indexes left out of the compare are left out of the script.
  Fx.Compare().IgnoreFullTextIndexes = true;
  // A new writer is needed, because the earlier one still holds text and the check for empty
  // sections would fail. That check matters beside the false results: it shows that no call left
  // part of a statement behind.
  auto ignored = Writer(Table.get());
  EXPECT_FALSE(ignored->DescribeFullTextIndex());
  EXPECT_FALSE(ignored->DescribeDropFullTextIndex());
  EXPECT_FALSE(ignored->DescribeFullTextChange(1));
  EXPECT_TRUE(ignored->Sections().Empty());
}

// While a rebuild writes its new table, its key and unique constraints take temporary names,
// each remembered with its kind (a key 2, a unique constraint 0) for the rename after the swap;
// a table type's unnamed constraints register none.
TEST_F(TSQLSvr2005Constraints, RebuildNamesAreTemporaryAndRemembered) {
  TSQL2025Index* key = AddIndex(*Table, TIndexType::itPrimary, "PK_T", {"c"});
  TSQL2008Constraint* unique = AddConstraint(*Table, TConstraintType::ctUnique, "UQ'T", {"c"});
  auto writer = Writer(Table.get());
  writer->FUseTempName = true;
  writer->Script().Add("   [c] [int] NOT NULL");
  // DescribeIndex returns the key's text instead of adding it to Script(), which is why the
  // comparison after the next call shows only the column and the unique constraint.
  EXPECT_EQ(writer->DescribeIndex(key, "T", "dbo", true, 1, false),
            "   CONSTRAINT [_larch_xxx_PK_T] PRIMARY KEY NONCLUSTERED ([c]) ");
  writer->DescribeConstraint(unique, "T", "dbo", true, true);
  EXPECT_EQ(Text(writer->Script()),
            "   [c] [int] NOT NULL,\r\n   CONSTRAINT [_larch_xxx_UQ'T] UNIQUE NONCLUSTERED ([c])\r\n");
  std::vector<std::string> pending;
  // GetNextTempConstraint only looks at the first entry, so the loop would never end without the
  // delete, and the entry is read before it goes. The entries come out in the order they were
  // written, and Owner holds the full table name, [dbo].[T], not just the schema.
  while (PTTempConstraint item = writer->GetNextTempConstraint()) {
    pending.push_back(item->Original + " " + std::to_string(item->CType) + " " + item->Owner);
    writer->DeleteNextTempConstraint();
  }
  EXPECT_EQ(pending, (std::vector<std::string>{"PK_T 2 [dbo].[T]", "UQ'T 0 [dbo].[T]"}));

  auto type = Writer(Table.get());
  type->FUseTempName = true;
  // With both flags set, leaving out the name wins over the temporary name, as there would be
  // nothing to rename later.
  type->FNoNameConstraint = true;
  type->DescribeConstraint(unique, "T", "dbo", true, true);
  EXPECT_EQ(type->GetNextTempConstraint(), nullptr);
}

// A file table's create script and the database statement file tables need, by level, read by
// the independent parser through the golden.
TEST_F(TSQLSvr2005Constraints, FileTableScriptsAsAGolden) {
  auto file = MakeTable<TSQLFileTable>("dbo", "Do]cs");
  file->Directory = "D'ocs";
  file->FTCollation = "Latin1_General_CI_AS";
  file->SetFileGroupField("FG");
  file->Filestream = "FS";
  AddCompression(*file, TDataCompression::dcPage);
  // No column is added for this index: a file table has a fixed set of columns, and name is one of
  // them.
  AddIndex(*file, TIndexType::itIndex, "IX_Docs", {"name"});
  TSQL2019Schema source;
  source.FileTablesState = 1;
  source.FileTablesDIR = "d'ir";
  TSQL2019Schema target;
  target.DatabaseName = "Shop";
  const std::string text = GoldenText(
      {{TGenScriptMode::gsmScripter, 2012},
       {TGenScriptMode::gsmScripter, 2019},
       {TGenScriptMode::gsmScripter, 2013}},
      [&](TGenScriptMode Mode, int Level) {
        auto writer = Writer<TSQLSvrFileTableScript>(file.get(), Level);
        writer->GenScriptMode = Mode;
        EXPECT_TRUE(writer->Describe());
        auto stream = Writer(file.get(), Level);
        stream->GenScriptMode = Mode;
        // This returns true at level 2013 as well, where both schemas are still 2019.
        EXPECT_TRUE(stream->DescribeFileTableStream(&source, &target));
        // The database statement goes first, because SQL Server creates a file table only in a
        // database that already has its FILESTREAM directory name. Two writers are used, so this
        // line alone decides the order.
        return Text(stream->Script()) + Text(writer->Script());
      });
  ExpectGolden("file_table", text);
}

} // namespace
} // namespace orv::test
