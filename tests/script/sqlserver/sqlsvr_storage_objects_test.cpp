// Full-text catalogs, stoplists and search property lists; filegroups, partition functions
// and schemes; database properties and the file-table name line.

#include "sqlsvr_fixture.h"
#include "sqlsvr_golden.h"

#include "script/sqlserver/sqlsvr_fulltext_catalog_script.h"
#include "script/sqlserver/sqlsvr_partition_script.h"
#include "script/sqlserver/sqlsvr_storage_script.h"

#include "core/alert_list.h"
#include "model/catalog.h"
#include "model/extended_property.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_partition.h"

#include <functional>
#include <vector>

namespace orv::test {
namespace {

// ---- Catalogs ---------------------------------------------------------------------------------

TEST(TSQLSvrCatalogScript, CreateRebuildAndDropForms) {
  // Legacy chooses the model class and Level the target, and the two are set apart because the
  // writer looks at both. Mode matters for the lines around the statement: a guard or the
  // sp_fulltext_database block is expected in the gsmScripter rows only.
  struct TCase {
    const char* Name;
    bool Legacy;
    bool AsAlter;
    bool IgnoreFileGroups;
    TGenScriptMode Mode;
    int Level;
    const char* Expected;
  };
  const TCase cases[] = {
      {"2005 form", false, false, false, TGenScriptMode::gsmScripter, 2019,
       "IF NOT EXISTS  ( SELECT 1 FROM sys.fulltext_catalogs WHERE name = N'c''t' )\r\n"
       "CREATE FULLTEXT CATALOG [c't]\r\nON FILEGROUP [f]]g]\r\n"
       "--  IN PATH N'C:\\a''b */ x'\r\nWITH ACCENT_SENSITIVITY = OFF\r\nAS DEFAULT\r\n"
       "AUTHORIZATION [o'w]\r\nGO\r\n"},
      {"filegroups ignored", false, false, true, TGenScriptMode::gsmDisplay, 2019,
       "CREATE FULLTEXT CATALOG [c't]\r\n--  IN PATH N'C:\\a''b */ x'\r\n"
       "WITH ACCENT_SENSITIVITY = OFF\r\nAS DEFAULT\r\nAUTHORIZATION [o'w]\r\nGO\r\n"},
      {"rebuild", false, true, false, TGenScriptMode::gsmScripter, 2019,
       "IF EXISTS ( SELECT 1 FROM sys.fulltext_catalogs WHERE name = N'c''t' )\r\n"
       "ALTER FULLTEXT CATALOG [c't]\r\nREBUILD\r\nWITH ACCENT_SENSITIVITY = OFF\r\n"
       "AS DEFAULT\r\nGO\r\n"},
      {"2000 form, scripter", true, false, false, TGenScriptMode::gsmScripter, 2000,
       "IF (SELECT DATABASEPROPERTY(DB_NAME(), 'IsFullTextEnabled')) <> 1\r\n"
       "   exec sp_fulltext_database 'enable'\r\nGO\r\n"
       "exec sp_fulltext_catalog N'c''t', 'create'\r\nGO\r\n"},
      {"2000 form, display", true, false, false, TGenScriptMode::gsmDisplay, 2000,
       "exec sp_fulltext_catalog N'c''t', 'create'\r\nGO\r\n"},
      {"2000 catalog for a newer target", true, false, false, TGenScriptMode::gsmScripter,
       2008,
       "IF NOT EXISTS  ( SELECT 1 FROM sys.fulltext_catalogs WHERE name = N'c''t' )\r\n"
       "CREATE FULLTEXT CATALOG [c't]\r\nON FILEGROUP [f]]g]\r\n--  IN PATH N'C:\\a''b */ x'\r\n"
       "WITH ACCENT_SENSITIVITY = OFF\r\nAS DEFAULT\r\nAUTHORIZATION [o'w]\r\nGO\r\n"},
  };
  // Each row builds its own fixture, so an option set for one row cannot reach the next.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSqlSvrFixture fx;
    // The existence check is on for every row. A row whose text has no guard therefore shows that
    // the mode or the 2000 form leaves it out, not that the option was off.
    fx.Script().AddNotExistCheck = true;
    // AUTHORIZATION is still expected in the create rows: ignoring permissions does not remove the
    // owner clause.
    fx.Compare().IgnorePermissions = true;
    // The filegroup switch sits in the table options, and the pointer to them is tested for null
    // before it is used.
    if (auto* table = fx.Options.GetTableOptions())
      table->IgnoreFileGroups = c.IgnoreFileGroups;
    // The class alone does not decide the form. A plain TCatalog at level 2000 gives
    // sp_fulltext_catalog, while the same class at 2008 gives the full CREATE FULLTEXT CATALOG
    // text with filegroup, accent and owner.
    std::unique_ptr<TCatalog> catalog =
        c.Legacy ? std::make_unique<TCatalog>() : std::make_unique<TSQLCatalog>();
    catalog->SetName("c't");
    catalog->Path = "C:\\a'b */ x";
    catalog->FileGroup = "f]g";
    catalog->Default = true;
    catalog->SetPrincipal("o'w");
    auto writer = Hintless<TSQLSvrCatalogScript>(fx, catalog.get());
    writer->GenScriptMode = c.Mode;
    writer->GenScriptAs = c.Level;
    // With AsAlter the writer gives the REBUILD form, which keeps accent sensitivity and AS
    // DEFAULT but has no filegroup, path or owner. The guard turns round as well, from IF NOT
    // EXISTS to IF EXISTS, since a rebuild needs the catalog to be there.
    writer->AsAlter = c.AsAlter;
    ASSERT_TRUE(writer->Describe());
    EXPECT_EQ(Text(writer->Script()), c.Expected);
    ExpectRunnableTSql(Text(writer->Script()));
  }
}

// The drop takes its form from the level in the same way as the create: DROP FULLTEXT CATALOG by
// default, and sp_fulltext_catalog with 'drop' for a plain TCatalog at 2000.
TEST(TSQLSvrCatalogScript, DropGuardAndStatementNameTheTargetCatalog) {
  TSqlSvrFixture fx;
  fx.Script().AddNotExistCheck = true;
  TSQLCatalog catalog;
  catalog.SetName("c't");
  auto writer = Hintless<TSQLSvrCatalogScript>(fx, &catalog);
  // A line put into the script beforehand must survive, because DescribeDrop appends to the
  // section and does not start it afresh.
  writer->Script().Add("-- kept");
  ASSERT_TRUE(writer->DescribeDrop(&catalog));
  EXPECT_EQ(Text(writer->Script()),
            "-- kept\r\nIF EXISTS ( SELECT 1 FROM sys.fulltext_catalogs WHERE name = N'c''t' )\r\n"
            "DROP FULLTEXT CATALOG [c't]\r\nGO\r\n");
  // The existence check is still on in this fixture, yet the 2000 form in display mode is expected
  // without a guard.
  TCatalog legacy;
  legacy.SetName("c't");
  auto old = Hintless<TSQLSvrCatalogScript>(fx, &legacy);
  old->GenScriptAs = 2000;
  old->GenScriptMode = TGenScriptMode::gsmDisplay;
  ASSERT_TRUE(old->DescribeDrop(&legacy));
  EXPECT_EQ(Text(old->Script()), "exec sp_fulltext_catalog N'c''t', 'drop'\r\nGO\r\n");
  // A writer handed an object of a class it does not handle answers false.
  TSQLStoplist other;
  EXPECT_FALSE(Hintless<TSQLSvrCatalogScript>(fx, &other)->Describe());

  // The drops' progress lines name the catalog and the stoplist in their mapped form.
  auto printed = Hintless<TSQLSvrCatalogScript>(fx, &catalog);
  // rfind with a start of 0 can match only at position 0, so the comparison with 0u is a "starts
  // with" test. The progress line quotes twice: first brackets around the name, then doubled
  // apostrophes for the PRINT literal, so c't gives [c''t].
  printed->ShowPrint = true;
  ASSERT_TRUE(printed->DescribeDrop(&catalog));
  EXPECT_EQ(Text(printed->Script()).rfind("PRINT N'Dropping Catalog [c''t]'\r\nGO\r\n", 0), 0u)
      << Text(printed->Script());
  TSQLStoplist stoplist;
  stoplist.SetName("s]l");
  auto list = Hintless<TSQLSvrStopListScript>(fx, &stoplist);
  list->ShowPrint = true;
  // Unlike the catalog, whose drop goes into the main script, the stoplist is dropped in the
  // section before the transaction, so that is where the progress line is looked for.
  ASSERT_TRUE(list->DescribeDrop(&stoplist));
  EXPECT_EQ(Text(list->PreTransScript()).rfind(
                "PRINT N'Dropping FullText Stoplist [s]]l]'\r\nGO\r\n", 0),
            0u)
      << Text(list->PreTransScript());
}

// ---- Stoplists and search property lists -------------------------------------------------------

TEST(TSQLSvrStopListScript, StoplistRunsAfterTheTransactionWithItsWords) {
  TSqlSvrFixture fx;
  TSQLStoplist stoplist;
  stoplist.SetName("s'l");
  stoplist.UseSystemList = true;
  // The words are moved into the stoplist, which owns them from then on. The writer puts out the
  // added words before the deleted ones, each as an ALTER with its own GO, after the CREATE they
  // depend on.
  auto add = std::make_unique<TSQLStopword>();
  add->Word = "it's";
  add->LanguageID = 1033;
  stoplist.AddedStopwords().Add(std::move(add));
  auto drop = std::make_unique<TSQLStopword>();
  drop->Word = "x";
  drop->LanguageID = 1031;
  stoplist.DeletedStopwords().Add(std::move(drop));
  auto writer = Hintless<TSQLSvrStopListScript>(fx, &stoplist);
  ASSERT_TRUE(writer->Describe());
  // The main script must stay empty since everything goes to the section after the transaction.
  // The writer has to switch back to ttStd when done, otherwise later statements from the same
  // writer would land in the wrong section.
  EXPECT_TRUE(writer->Script().Empty());
  EXPECT_EQ(writer->CurrentSetMode, TToStringList::ttStd);
  EXPECT_EQ(Text(writer->PostTransScript()),
            "CREATE FULLTEXT STOPLIST [s'l]\r\nFROM SYSTEM STOPLIST;\r\nGO\r\n"
            "ALTER FULLTEXT STOPLIST [s'l] ADD N'it''s' LANGUAGE 1033;\r\nGO\r\n"
            "ALTER FULLTEXT STOPLIST [s'l] DROP N'x' LANGUAGE 1031;\r\nGO\r\n");
  ExpectRunnableTSql(Text(writer->PostTransScript()));

  // A stopword can also be described by itself. OwnerName then supplies the stoplist's name,
  // Dropped selects DROP over ADD, and a LanguageID that was not set is written as 0. This single
  // statement goes to the main script, not to the section after the transaction.
  TSQLStopword word;
  word.Word = "a'b";
  word.OwnerName = "s]l";
  word.Dropped = true;
  auto single = Hintless<TSQLSvrStopListScript>(fx, &word);
  ASSERT_TRUE(single->Describe());
  EXPECT_EQ(Text(single->Script()), "ALTER FULLTEXT STOPLIST [s]]l] DROP N'a''b' LANGUAGE 0;\r\nGO\r\n");

  // The guard option is switched on only at this point, so the texts compared above carry no IF
  // EXISTS.
  fx.Script().AddNotExistCheck = true;
  auto dropper = Hintless<TSQLSvrStopListScript>(fx, &stoplist);
  ASSERT_TRUE(dropper->DescribeDrop(&stoplist));
  EXPECT_EQ(Text(dropper->PreTransScript()),
            "IF EXISTS ( SELECT 1 FROM sys.fulltext_stoplists WHERE name = N's''l' )\r\n"
            "DROP FULLTEXT STOPLIST [s'l];\r\nGO\r\n");
  // With full-text indexes ignored, Describe refuses the very stoplist that it wrote above.
  fx.Compare().IgnoreFullTextIndexes = true;
  EXPECT_FALSE(Hintless<TSQLSvrStopListScript>(fx, &stoplist)->Describe());
}

// The same list is described for four levels. Below 2012 nothing may be written; from 2012 on the
// list is created first and then altered once for each property, because a property can be added
// only to a list that exists.
TEST(TSQLSvrSearchPropertyListScript, ListsFromSql2012WithTheirProperties) {
  TSearchPropertyList list;
  list.SetName("p'l");
  auto bare = std::make_unique<TSearchPropertyItem>();
  bare->SetName("Title");
  // This GUID has braces and the one of the second property has none, yet both must appear in the
  // script without them.
  bare->PropertySetGUID = "{F29F85E0-4FF9-1068-AB91-08002B27B3D9}";
  bare->PropertyIntID = 2;
  list.SearchProperties().Add(std::move(bare));
  auto described = std::make_unique<TSearchPropertyItem>();
  described->SetName("It's");
  described->PropertySetGUID = "F29F85E0-4FF9-1068-AB91-08002B27B3D9";
  described->PropertyIntID = 4;
  // The description is optional and decides the punctuation before it. Without one,
  // "PROPERTY_INT_ID = 2" ends the options; with one, "PROPERTY_INT_ID = 4," takes a comma and the
  // description follows as a Unicode literal.
  described->Description = "the author's";
  list.SearchProperties().Add(std::move(described));
  for (int level : {2006, 2008, 2012, 2013}) {
    SCOPED_TRACE(level);
    TSqlSvrFixture fx;
    auto writer = Hintless<TSQLSvrSearchPropertyListScript>(fx, &list);
    writer->GenScriptAs = level;
    writer->GenScriptMode = TGenScriptMode::gsmDisplay;
    // 2006 and 2008 fall below the limit and 2012 and 2013 above it, so both the refusal and the
    // text are tested twice.
    const bool wanted = level > 2011;
    EXPECT_EQ(writer->Describe(), wanted);
    if (!wanted) {
      // False is not enough for a refused level: a half-written statement left in the script would
      // still be run by whoever collects it.
      EXPECT_TRUE(writer->Script().Empty());
      continue;
    }
    EXPECT_EQ(Text(writer->Script()),
              "CREATE SEARCH PROPERTY LIST [p'l];\r\nGO\r\n"
              "ALTER SEARCH PROPERTY LIST [p'l]\r\nADD 'Title'\r\nWITH  (\r\n"
              "      PROPERTY_SET_GUID = 'F29F85E0-4FF9-1068-AB91-08002B27B3D9',\r\n"
              "      PROPERTY_INT_ID = 2\r\n      );\r\nGO\r\n"
              "ALTER SEARCH PROPERTY LIST [p'l]\r\nADD 'It''s'\r\nWITH  (\r\n"
              "      PROPERTY_SET_GUID = 'F29F85E0-4FF9-1068-AB91-08002B27B3D9',\r\n"
              "      PROPERTY_INT_ID = 4,\r\n      PROPERTY_DESCRIPTION = N'the author''s'\r\n"
              "      );\r\nGO\r\n");
  }
}

// A search property list is dropped before the transaction behind its guard, and not at all when
// full-text indexes are ignored; a stoplist without word changes keeps its StopWords progress
// line but has no StopWords hint.
TEST(TSQLSvrSearchPropertyListScript, DropBeforeTheTransactionAndStoplistWithoutWords) {
  TSqlSvrFixture fx;
  fx.Script().AddNotExistCheck = true;
  TSearchPropertyList list;
  list.SetName("p'l");
  auto drop = Hintless<TSQLSvrSearchPropertyListScript>(fx, &list);
  drop->ShowPrint = true;
  ASSERT_TRUE(drop->DescribeDrop(&list));
  // The main section is checked as well as the one before the transaction, so a drop written to
  // both would be caught.
  EXPECT_TRUE(drop->Script().Empty());
  // The drop leaves the writer in ttTranPre, whereas describing a stoplist ends back in ttStd.
  // Code that goes on adding lines through this writer must take that into account.
  EXPECT_EQ(drop->CurrentSetMode, TToStringList::ttTranPre);
  // Here the progress line has the bare name with its quote doubled, p''l, and not the bracketed
  // form that the catalog and stoplist drops print.
  EXPECT_EQ(Text(drop->PreTransScript()),
            "PRINT N'Dropping Search Property List p''l'\r\nGO\r\n"
            "IF EXISTS ( SELECT 1 FROM sys.registered_search_property_lists WHERE name = "
            "N'p''l' )\r\nDROP SEARCH PROPERTY LIST [p'l];\r\nGO\r\n");
  ExpectRunnableTSql(Text(drop->PreTransScript()));

  TSQLStoplist stoplist;
  stoplist.SetName("s");
  // Hints and progress lines are what this part is about, so both are switched on explicitly, and
  // the stoplist gets no words at all.
  auto writer = fx.Writer<TSQLSvrStopListScript>(&stoplist);
  writer->GenScriptMode = TGenScriptMode::gsmDisplay;
  writer->ShowHints = true;
  writer->ShowPrint = true;
  ASSERT_TRUE(writer->Describe());
  // The text also holds the lines for the stoplist itself, so single fragments are searched for
  // instead of comparing the whole.
  const std::string text = Text(writer->PostTransScript());
  EXPECT_NE(text.find("PRINT N'Creating s StopWords'"), std::string::npos) << text;
  EXPECT_EQ(text.find("-- Full Text StopWords"), std::string::npos) << text;
  EXPECT_EQ(text.find("ALTER FULLTEXT STOPLIST"), std::string::npos) << text;

  fx.Compare().IgnoreFullTextIndexes = true;
  auto ignored = Hintless<TSQLSvrSearchPropertyListScript>(fx, &list);
  EXPECT_FALSE(ignored->DescribeDrop(&list));
  // The text of all sections is read here, since the list's drop does not go to the main script
  // and an empty main script would prove nothing.
  EXPECT_TRUE(ignored->Sections().AllText().empty());
  EXPECT_FALSE(Hintless<TSQLSvrSearchPropertyListScript>(fx, &list)->Describe());
}

// The hint and progress lines of the full-text storage kinds come before their statements, in
// the writer's order; a stoplist's owner change has its own progress line and STOPLIST class.
TEST(TSQLSvrFullTextStorage, HintsProgressLinesAndStoplistOwnerChange) {
  // The three models are declared ahead of the case table because its lambdas capture them by
  // reference and run only later, in the loop.
  TSQLCatalog catalog;
  catalog.SetName("c'1");
  TSQLStoplist stoplist;
  stoplist.SetName("s'1");
  stoplist.SetPrincipal("o]1");
  auto word = std::make_unique<TSQLStopword>();
  word->Word = "w";
  stoplist.AddedStopwords().Add(std::move(word));
  TSearchPropertyList list;
  list.SetName("p'1");
  auto property = std::make_unique<TSearchPropertyItem>();
  property->SetName("Title");
  property->PropertySetGUID = "F29F85E0-4FF9-1068-AB91-08002B27B3D9";
  list.SearchProperties().Add(std::move(property));
  // Make returns the common base class, which lets one loop drive three different writers. It
  // takes the fixture as a parameter because each row creates a new one.
  struct TCase {
    const char* Name;
    std::function<std::unique_ptr<TSQLSvrScript>(TSqlSvrFixture&)> Make;
    std::vector<std::string> Lines; // in this order
  };
  // Expected lines are fragments, not whole lines. The names in the progress lines are bare with
  // quotes doubled, so c'1 prints as c''1, while the statements that follow have them in brackets.
  const TCase cases[] = {
      {"catalog",
       [&](TSqlSvrFixture& Fx) { return Fx.Writer<TSQLSvrCatalogScript>(&catalog); },
       {"-- Full-Text Catalog", "PRINT N'Creating c''1 Full-Text Catalog'", "GO",
        "CREATE FULLTEXT CATALOG [c'1]"}},
      {"stoplist",
       [&](TSqlSvrFixture& Fx) { return Fx.Writer<TSQLSvrStopListScript>(&stoplist); },
       {"-- Full Text StopList", "PRINT N'Creating s''1 Stoplist'", "GO",
        "CREATE FULLTEXT STOPLIST [s'1]", "-- Full Text StopWords",
        "PRINT N'Creating s''1 StopWords'", "GO", "ALTER FULLTEXT STOPLIST [s'1] ADD N'w'"}},
      {"search property list",
       [&](TSqlSvrFixture& Fx) { return Fx.Writer<TSQLSvrSearchPropertyListScript>(&list); },
       {"-- Search Property List", "PRINT N'Creating p''1 Search Property List'", "GO",
        "CREATE SEARCH PROPERTY LIST [p'1]", "-- Search Property List Item",
        "PRINT N'Creating p''1 Search Property List Item'", "GO",
        "ALTER SEARCH PROPERTY LIST [p'1]"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSqlSvrFixture fx;
    auto writer = c.Make(fx);
    writer->GenScriptMode = TGenScriptMode::gsmDisplay;
    writer->GenScriptAs = 2019;
    writer->ShowHints = true;
    writer->ShowPrint = true;
    writer->FShowProperties = false;
    ASSERT_TRUE(writer->Describe());
    // The catalog writes to the main script and the stoplist to the section after the transaction,
    // so the search must cover the sections together.
    const std::string text = AllSections(*writer);
    // Each search starts where the previous match ended, which is what enforces the order. The
    // stoplist row shows why: its second "GO" has to be found after the StopWords progress line,
    // and a search from the start would simply hit the first one again.
    std::size_t at = 0;
    for (const std::string& line : c.Lines) {
      const std::size_t found = text.find(line, at);
      // This has to stop the test, because adding a length to npos would wrap round and send the
      // next search to a meaningless position.
      ASSERT_NE(found, std::string::npos) << line << " after " << at << " in\n" << text;
      at = found + line.size();
    }
  }

  TSqlSvrFixture fx;
  auto auth = fx.Writer<TSQLSvrStopListScript>(&stoplist);
  auth->ShowPrint = true;
  // Describe_AlterAuth does two things: it returns the bare statement and it also writes it to the
  // script with GO. The returned text therefore has neither the GO nor the progress line.
  EXPECT_EQ(auth->Describe_AlterAuth(), "ALTER AUTHORIZATION ON STOPLIST::[s'1] TO [o]]1]");
  EXPECT_EQ(Text(auth->Script()), "PRINT N'Alter s''1 StopList Authorization'\r\nGO\r\n"
                                  "ALTER AUTHORIZATION ON STOPLIST::[s'1] TO [o]]1]\r\nGO\r\n");
  fx.Compare().IgnoreAuthorization = true;
  // When authorization is ignored the answer is an empty string, although the stoplist still has
  // its principal.
  EXPECT_EQ(fx.Writer<TSQLSvrStopListScript>(&stoplist)->Describe_AlterAuth(), "");
}

// ---- Filegroups -------------------------------------------------------------------------------

TEST(TSQLFileSpaceScript, MissingFilegroupsWithDataFileAndDefault) {
  // Code becomes the filegroup's TypeCode, Path the target's default folder, and Current selects
  // ALTER DATABASE CURRENT in place of the database name.
  struct TCase {
    const char* Name;
    const char* Code;
    int Level;
    const char* Path;
    bool Current;
    const char* Expected;
  };
  // The file name is built from the filegroup name, "_dl_" and the suffix: f'g with 42 gives
  // f'g_dl_42. It stands in brackets as NAME, and with folder and .mdf in a literal as FILENAME,
  // where each quote is doubled. Both "NONE" and an empty path mean that no folder is known, so
  // the ADD FILE statement is left out. Every row sets IsDefault, but only the FG rows expect the
  // DEFAULT statement.
  const TCase cases[] = {
      {"rows, default", "FG", 2019, "D:\\da'ta\\", false,
       "ALTER DATABASE [Shop] \r\n   ADD FILEGROUP [f'g]\r\nGO\r\n"
       "ALTER DATABASE [Shop] \r\n   ADD FILE (NAME = [f'g_dl_42], "
       "FILENAME = N'D:\\da''ta\\f''g_dl_42.mdf') TO FILEGROUP [f'g] \r\nGO\r\n"
       "ALTER DATABASE [Shop] \r\n   MODIFY FILEGROUP [f'g] DEFAULT\r\nGO\r\n"},
      {"no folder known", "FG", 2019, "NONE", true,
       "ALTER DATABASE CURRENT \r\n   ADD FILEGROUP [f'g]\r\nGO\r\n"
       "ALTER DATABASE CURRENT \r\n   MODIFY FILEGROUP [f'g] DEFAULT\r\nGO\r\n"},
      {"memory-optimised 2014", "FX", 2014, "D:\\", false,
       "ALTER DATABASE [Shop] \r\n   ADD FILEGROUP [f'g] CONTAINS MEMORY_OPTIMIZED_DATA\r\nGO\r\n"
       "ALTER DATABASE [Shop] \r\n   ADD FILE (NAME = [f'g_dl_42], "
       "FILENAME = N'D:\\f''g_dl_42.mdf') TO FILEGROUP [f'g] \r\nGO\r\n"},
      // A level that cannot add the group gets no file for it either.
      {"memory-optimised 2012", "FX", 2012, "D:\\", false, ""},
      {"filestream 2005", "FD", 2005, "D:\\", false, ""},
      {"filestream 2008", "FD", 2008, "", false,
       "ALTER DATABASE [Shop] \r\n   ADD FILEGROUP [f'g] CONTAINS FILESTREAM\r\nGO\r\n"},
      {"azure", "FG", 2013, "D:\\", false, ""},
      {"unknown code", "XX", 2019, "D:\\", false, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSqlSvrFixture fx;
    fx.Script().ForceCurrentForDatabase = c.Current;
    // A cast to a reference throws if the target is of another class, so a changed fixture fails
    // here at once and not through a null pointer.
    dynamic_cast<TSQLSvrBaseSchema&>(*fx.Target).DefaultFilePath = c.Path;
    TSQLFileSpace space;
    space.SetName("f'g");
    space.TypeCode = c.Code;
    space.IsDefault = true;
    // The writer is created without an object, and the filegroup is passed to Describe instead.
    // The rows where nothing can be written are recognised by their empty script.
    auto writer = Hintless<TSQLFileSpaceScript>(fx, nullptr);
    writer->GenScriptAs = c.Level;
    TSqlSvrScriptRun run;
    // A fixed suffix makes the file name repeatable, which the exact comparison below relies on.
    run.FileSuffix = [] { return 42; };
    writer->FRun = &run;
    writer->Describe(&space);
    EXPECT_EQ(Text(writer->Script()), c.Expected);
    ExpectRunnableTSql(Text(writer->Script()));
  }
}

// No run is attached here, so the writer has to find a suffix by itself. Its value is not known
// beforehand, which is why only the upper limit is tested.
TEST(TSQLFileSpaceScript, DefaultSuffixIsBelowTenThousand) {
  TSqlSvrFixture fx;
  dynamic_cast<TSQLSvrBaseSchema&>(*fx.Target).DefaultFilePath = "D:\\";
  TSQLFileSpace space;
  space.SetName("fg");
  space.TypeCode = "FG";
  auto writer = Hintless<TSQLFileSpaceScript>(fx, nullptr);
  writer->Describe(&space);
  const std::string text = Text(writer->Script());
  const std::size_t at = text.find("[fg_dl_");
  ASSERT_NE(at, std::string::npos) << text;
  // "[fg_dl_" is 7 characters long, so at + 7 is the first digit. stoi stops at the first
  // character that is no digit: "[fg_dl_42]" would give 42.
  EXPECT_LT(std::stoi(text.substr(at + 7)), 10000);
}

// ---- Partition functions and schemes -----------------------------------------------------------

TEST(TSQLSvrPartitionScripts, FunctionAndSchemeStatements) {
  TSqlSvrFixture fx;
  fx.Script().AddNotExistCheck = true;
  TPartitionFunction function;
  function.SetName("pf'1");
  function.RightBoundary = true;
  // The parameter is modelled as a table column, but only its type reaches the statement. The name
  // p does not appear in the expected text.
  auto param = std::make_unique<TSQL2008Column>();
  param->ColName = "p";
  param->SetDataType("int");
  function.Params().Add(std::move(param));
  // The boundary values are kept as one ready-made text and appear unchanged between the brackets
  // of FOR VALUES.
  function.RangeList = "1, 100, 1000";
  auto writer = Hintless<TSQLSvrPartitionFunctionScript>(fx, &function);
  writer->FShowExtended = false;
  ASSERT_TRUE(writer->Describe());
  EXPECT_EQ(Text(writer->Script()),
            "IF NOT EXISTS  ( SELECT 1 FROM sys.partition_functions WHERE name = N'pf''1' )\r\n"
            "CREATE PARTITION FUNCTION [pf'1] ([int])\r\nAS RANGE RIGHT\r\n"
            "FOR VALUES (1, 100, 1000)\r\nGO\r\n");

  // For a text parameter the collation belongs to the type, so it must come right before the
  // closing bracket. Only that ending is searched for, which leaves the spelling of type and size
  // out of this check.
  auto text = std::make_unique<TSQL2008Column>();
  text->ColName = "t";
  text->SetDataType("nvarchar");
  text->SetRawSize(20);
  text->Collation = "Latin1_General_CI_AS";
  TPartitionFunction byText;
  byText.SetName("pf2");
  byText.Params().Add(std::move(text));
  auto collated = Hintless<TSQLSvrPartitionFunctionScript>(fx, &byText);
  collated->GenScriptMode = TGenScriptMode::gsmDisplay;
  collated->FShowExtended = false;
  ASSERT_TRUE(collated->Describe());
  EXPECT_NE(Text(collated->Script()).find(" COLLATE Latin1_General_CI_AS)"), std::string::npos)
      << Text(collated->Script());

  struct TSchemeCase {
    const char* FileGroups;
    const char* Last;
  };
  // Without filegroups the scheme falls back to ALL TO ([PRIMARY]). A given list is split at its
  // commas: the second name loses its double quotes, keeps its blank and has its bracket doubled,
  // so "f g]2" becomes [f g]]2].
  const TSchemeCase schemes[] = {{"", "ALL TO ([PRIMARY])"},
                                 {"fg1, \"f g]2\"", "TO ([fg1], [f g]]2])"}};
  for (const TSchemeCase& c : schemes) {
    TPartitionScheme scheme;
    scheme.SetName("ps'1");
    scheme.FunctionName = "pf'1";
    scheme.FileGroups = c.FileGroups;
    auto schemeWriter = Hintless<TSQLSvrPartitionSchemeScript>(fx, &scheme);
    schemeWriter->FShowExtended = false;
    ASSERT_TRUE(schemeWriter->Describe());
    EXPECT_EQ(Text(schemeWriter->Script()),
              "IF NOT EXISTS  ( SELECT 1 FROM sys.partition_schemes WHERE name = N'ps''1' )\r\n"
              "CREATE PARTITION SCHEME [ps'1]\r\nAS PARTITION [pf'1]\r\n" +
                  std::string(c.Last) + "\r\nGO\r\n");
    // The scheme names its function as a dependency in raw form, without brackets or doubled
    // quotes, unlike in the statement just compared.
    TStringList depends;
    ASSERT_TRUE(schemeWriter->GetDependentItems(depends, false));
    EXPECT_EQ(depends.Text(), "pf'1\r\n");
  }

  TAlertList alerts;
  // This function has no parameter at all. Describe still returns true, because it does write
  // something: a comment line in place of the statement, together with one alert. A caller that
  // looks only at the return value would not notice the difference.
  TPartitionFunction untyped;
  untyped.SetName("pf3");
  auto bad = Hintless<TSQLSvrPartitionFunctionScript>(fx, &untyped);
  bad->SetAlerts(&alerts);
  ASSERT_TRUE(bad->Describe());
  EXPECT_EQ(Text(bad->Script()),
            "-- Partition Function pf3 cannot be scripted: its parameter type is missing\r\n");
  EXPECT_EQ(alerts.Count(), 1);
}

// With brackets off the names and the parameter type are bare; PRIMARY stays a valid name.
TEST(TSQLSvrPartitionScripts, WithoutBracketsNamesAndTypesAreBare) {
  TSqlSvrFixture fx;
  fx.Script().AddNotExistCheck = false;
  TPartitionFunction function;
  function.SetName("pf1");
  auto param = std::make_unique<TSQL2008Column>();
  param->ColName = "p";
  param->SetDataType("int");
  function.Params().Add(std::move(param));
  // RightBoundary is left alone in this test, and that gives RANGE LEFT; the earlier function sets
  // it and gets RANGE RIGHT.
  function.RangeList = "1";
  auto writer = Hintless<TSQLSvrPartitionFunctionScript>(fx, &function);
  writer->FShowExtended = false;
  writer->FWithBrackets = false;
  ASSERT_TRUE(writer->Describe());
  EXPECT_EQ(Text(writer->Script()),
            "CREATE PARTITION FUNCTION pf1 (int)\r\nAS RANGE LEFT\r\nFOR VALUES (1)\r\nGO\r\n");
  TPartitionScheme scheme;
  scheme.SetName("ps1");
  scheme.FunctionName = "pf1";
  // The setting reaches the filegroup list too, so TO (fg1, fg2) is expected without brackets,
  // like the scheme and function names.
  scheme.FileGroups = "fg1, fg2";
  auto schemeWriter = Hintless<TSQLSvrPartitionSchemeScript>(fx, &scheme);
  schemeWriter->FShowExtended = false;
  schemeWriter->FWithBrackets = false;
  ASSERT_TRUE(schemeWriter->Describe());
  EXPECT_EQ(Text(schemeWriter->Script()),
            "CREATE PARTITION SCHEME ps1\r\nAS PARTITION pf1\r\nTO (fg1, fg2)\r\nGO\r\n");
}

// A function or scheme is dropped (and created again when changed) behind a guard over its own
// catalog view by name; a scheme reports its function and a function only its schema.
TEST(TSQLSvrPartitionScripts, DropsGuardTheirCatalogViews) {
  TSqlSvrFixture fx;
  fx.Script().AddNotExistCheck = true;
  TPartitionFunction function;
  // The two names need opposite treatment. pf'1 has its quote doubled in the guard and stays as it
  // is in brackets; ps]1 is unchanged in the guard's literal and becomes [ps]]1] in the DROP.
  function.SetName("pf'1");
  TPartitionScheme scheme;
  scheme.SetName("ps]1");
  auto functionDrop = Hintless<TSQLSvrPartitionFunctionScript>(fx, &function);
  ASSERT_TRUE(functionDrop->DescribeDrop(&function));
  EXPECT_EQ(Text(functionDrop->Script()),
            "IF EXISTS ( SELECT 1 FROM sys.partition_functions WHERE name = N'pf''1' )\r\n"
            "DROP PARTITION FUNCTION [pf'1]\r\nGO\r\n");
  auto schemeDrop = Hintless<TSQLSvrPartitionSchemeScript>(fx, &scheme);
  ASSERT_TRUE(schemeDrop->DescribeDrop(&scheme));
  EXPECT_EQ(Text(schemeDrop->Script()),
            "IF EXISTS ( SELECT 1 FROM sys.partition_schemes WHERE name = N'ps]1' )\r\n"
            "DROP PARTITION SCHEME [ps]]1]\r\nGO\r\n");
  TStringList depends;
  // True together with an empty list is a valid answer, so the return value does not tell whether
  // there are any dependencies.
  EXPECT_TRUE(functionDrop->GetDependentItems(depends, false));
  EXPECT_TRUE(depends.Empty());
}

// ---- Database properties and file tables -------------------------------------------------------

TEST(TSQLSvrDBScript, PropertiesWithoutHintsOfTheirOwn) {
  TSqlSvrFixture fx;
  TSQLDatabaseProperties database;
  auto writer = fx.Writer<TSQLSvrDBScript>(&database);
  writer->ShowHints = true;
  writer->ShowPrint = true;
  ASSERT_TRUE(writer->Describe());
  // Both switches must still read true afterwards. If Describe left them off, a caller that keeps
  // using the writer would lose its hints and progress lines.
  EXPECT_TRUE(writer->ShowHints);
  EXPECT_TRUE(writer->ShowPrint);
  EXPECT_EQ(writer->Script()[0], "-- Database Properties");
  TSQLStoplist other;
  EXPECT_FALSE(fx.Writer<TSQLSvrDBScript>(&other)->Describe());
}

// The database's own properties are written and dropped under one hint and one progress line,
// the property statements without lines of their own, each drop once and in list order.
TEST(TSQLSvrDBScript, DatabasePropertiesWrittenAndDroppedOnceEach) {
  TSqlSvrFixture fx;
  TSQLDatabaseProperties database;
  // The first name carries a quote to test the literal, and the alphabetical order of the three
  // gives the later checks a sequence to compare.
  for (const char* name : {"a'1", "b", "c"}) {
    auto property = std::make_unique<TExtendedProperty>();
    property->PropName = name;
    property->PropValue = TVariant(std::string("v"));
    database.Properties().Add(std::move(property));
  }
  // Counts every position at which What occurs. The search moves on by a single character, so
  // overlapping hits count too: "---" would hold "--" twice.
  const auto count = [](const std::string& Text, const std::string& What) {
    int n = 0;
    for (std::size_t at = Text.find(What); at != std::string::npos; at = Text.find(What, at + 1))
      ++n;
    return n;
  };
  auto writer = fx.Writer<TSQLSvrDBScript>(&database);
  writer->ShowHints = true;
  writer->ShowPrint = true;
  ASSERT_TRUE(writer->Describe());
  const std::string created = writer->Sections().AllText();
  EXPECT_EQ(count(created, "sp_addextendedproperty"), 3) << created;
  // With three properties, one PRINT and one "--" show that the single property statements came
  // without lines of their own.
  EXPECT_EQ(count(created, "PRINT"), 1) << created;
  EXPECT_EQ(count(created, "--"), 1) << created;
  EXPECT_LT(created.find("N'a''1'"), created.find("N'c'")) << created;
  ExpectRunnableTSql(created);

  // The drop gets a new writer, so its text holds none of the create statements and the counts
  // start from zero.
  auto drop = fx.Writer<TSQLSvrDBScript>(&database);
  drop->ShowHints = true;
  drop->ShowPrint = true;
  ASSERT_TRUE(drop->DescribeDrop(&database));
  const std::string dropped = drop->Sections().AllText();
  EXPECT_EQ(count(dropped, "sp_dropextendedproperty"), 3) << dropped;
  // The hint must be the very first line with the progress line directly after it, which the
  // single prefix comparison below covers along with their order.
  EXPECT_EQ(count(dropped, "PRINT"), 1) << dropped;
  EXPECT_EQ(dropped.rfind("-- Database Properties\r\nPRINT N'Dropping Database Properties'", 0),
            0u)
      << dropped;
  EXPECT_LT(dropped.find("N'a''1'"), dropped.find("N'b'")) << dropped;
  EXPECT_TRUE(drop->ShowHints);
  ExpectRunnableTSql(dropped);
}

// The first argument of DescribeName picks the form: 2 gives the DROP line, 4 the CREATE line, and
// 5 an empty string whichever flag goes with it. The existence check is on throughout, but the
// call for form 2 passes false and its line has no guard.
TEST(TSQLSvrFileTableScript, NameLineHasNoRebuildForm) {
  TSqlSvrFixture fx;
  fx.Script().AddNotExistCheck = true;
  TSQLFileTable table;
  table.SetOwner("o'w");
  table.SetName("f]t");
  auto writer = fx.Writer<TSQLSvrFileTableScript>(&table);
  EXPECT_EQ(writer->DescribeName(5, true), "");
  EXPECT_EQ(writer->DescribeName(5, false), "");
  EXPECT_EQ(writer->DescribeName(2, false), "DROP TABLE [o'w].[f]]t]");
  // The literal for OBJECT_ID is built in two steps, brackets first and quotes after: o'w and f]t
  // give [o'w].[f]]t], and then [o''w].[f]]t] inside the quotes.
  EXPECT_EQ(writer->DescribeName(4, true),
            "IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = "
            "OBJECT_ID('[o''w].[f]]t]') )\r\nCREATE TABLE [o'w].[f]]t]");
  TSQLStoplist other;
  EXPECT_FALSE(fx.Writer<TSQLSvrFileTableScript>(&other)->Describe());
}

} // namespace
} // namespace orv::test
