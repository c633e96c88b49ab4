/*
 * Writes schemas to snapshot files and reads them back through TSnapshotLoad, checking what
 * survives the trip and what the load changes on purpose. Most tests build a schema in memory,
 * pass it to Save and give the returned path to Load, which opens the file, applies an object
 * filter, loads or previews and hands over the schema. Tests that need particular options set up
 * the loader themselves. Sorting, filtering and dropping of diagrams happen while loading, so one
 * file can give different schemas.
 */
#include "loader/snapshot_load.h"

#include "core/pf_xml.h"
#include "model/base_schema.h"
#include "model/file_schema.h"
#include "model/model_classes.h"
#include "model/mysql/mysql_classes.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "model/postgres/pg_classes.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_schema_model.h"
#include "model/routines.h"
#include "model/snapshot_connection.h"
#include "model/sqlserver/sql_classes.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "model/table.h"
#include "project/option_classes.h"
#include "project/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace orv {

// Names in list order, not sorted, so that comparing the result also checks the order of the list.
// The items must derive from TBaseObject, since the cast is unchecked.
static std::vector<std::string> Names(const TBaseList& List) {
  std::vector<std::string> out;
  for (TObject* o : List)
    out.push_back(static_cast<TBaseObject*>(o)->GetName());
  return out;
}

// Makes an object of type T, names it and passes its ownership to List. The default owner suits
// the SQL Server samples; the MySQL and PostgreSQL tests pass their own.
template <class T> static void AddNamed(TBaseList& List, const std::string& Name,
                                        const std::string& Owner = "dbo") {
  auto o = std::make_unique<T>();
  o->SetName(Name);
  o->SetOwner(Owner);
  List.Add(std::move(o));
}

class SnapshotLoadTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterModelClasses();
    RegisterOptionClasses();
    dir = fs::temp_directory_path() /
          ("orv-snap-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The names are out of order and one starts with a capital, so a load that sorts is told apart
  // from one that keeps the order of the file. The prefixes "tmp", "old" and the endings "s" and
  // "report" serve the filter cases.
  std::unique_ptr<TBaseSchema> Sample() {
    auto schema = std::make_unique<TBaseSchema>();
    schema->ServerVersion = "15.0";
    for (const char* t : {"orders", "tmp_load", "customers", "Tmp2"})
      AddNamed<TBaseTable>(schema->Tables(), t);
    for (const char* p : {"old_report", "report", "cleanup"})
      AddNamed<TStoredProcedure>(schema->Procedures(), p);
    return schema;
  }

  fs::path Save(TBaseSchema& Schema, const std::string& Name) {
    TSnapshotConnection connection;
    connection.SnapshotName = Name;
    bool ok = false;
    std::string message = SaveSnapshotFile(&Schema, connection, dir.string(), ok);
    EXPECT_TRUE(ok) << message;
    // SaveSnapshotFile replaces the name in the connection by the full path it wrote: "nightly"
    // comes back as the path of nightly.xml in the test folder. Returning it lets the caller load
    // the file without building the path again.
    return connection.SnapshotName;
  }

  // Opens File and loads it with the load type Kind, or previews it. The result is null when the
  // load fails; Error, if given, receives the loader's text in either case.
  std::unique_ptr<TSchema> Load(const fs::path& File, const std::string& Filter = "",
                                TLoadType Kind = TLoadType::ltSQLServer, bool Preview = false,
                                std::string* Error = nullptr) {
    TSnapshotConnection connection;
    connection.Filename = File.string();
    connection.SetLoadType(Kind);
    TSnapshotLoad load(nullptr);
    TOptions options;
    load.LoadOptions = &options;
    // The open succeeds exactly when the file exists. After a failed open the load is still run,
    // so that the test sees both the missing schema and the text explaining it.
    EXPECT_EQ(load.OpenConnection(&connection), fs::exists(File));
    load.SetObjFilter(Filter);
    bool ok = Preview ? load.LoadSchemaPreview() : load.LoadSchema();
    if (Error)
      *Error = load.ErrorMsg();
    return ok ? load.TakeSchema() : nullptr;
  }

  fs::path dir;
};

TEST_F(SnapshotLoadTest, ANameWithoutFolderGoesToTheProjectFolderAsXml) {
  auto schema = Sample();
  fs::path file = Save(*schema, "nightly");
  EXPECT_EQ(file, dir / "nightly.xml");
  EXPECT_TRUE(fs::exists(file));
  // A name with an absolute path and an extension is left as it is. The next case has neither: the
  // missing slash after the folder and the .xml are both added, so "a" in "/projects" becomes
  // "/projects/a.xml".
  EXPECT_EQ(SnapshotFileName("/snaps/a.snp", "/projects/"), "/snaps/a.snp");
  EXPECT_EQ(SnapshotFileName("a", "/projects"), "/projects/a.xml");
  // A folder in a relative name is one under the project folder, not under the current one.
  EXPECT_EQ(SnapshotFileName("out/a.snp", "/projects/"), "/projects/out/a.snp");

  TSnapshotConnection nameless;
  // Starts as true so that the false below is known to have been set by the call.
  bool ok = true;
  EXPECT_EQ(SaveSnapshotFile(schema.get(), nameless, dir.string(), ok),
            "Cannot save snapshot with blank filename.");
  EXPECT_FALSE(ok);
  // Both the schema and the name are missing here, and the text speaks of the schema, so that
  // check comes first.
  EXPECT_EQ(SaveSnapshotFile(nullptr, nameless, dir.string(), ok),
            "The schema was missing from snapshot save.");
}

TEST_F(SnapshotLoadTest, ASavedSnapshotReloadsIdentically) {
  auto schema = Sample();
  fs::path file = Save(*schema, "round");
  auto back = Load(file);
  ASSERT_NE(back, nullptr);
  auto* base = dynamic_cast<TBaseSchema*>(back.get());
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->ServerVersion, "15.0");
  // The order ignores case and puts the underscore before digits, hence tmp_load before Tmp2. A
  // plain byte comparison would put Tmp2 first of all four names, since "T" sorts before the small
  // letters.
  EXPECT_EQ(Names(base->Tables()), (std::vector<std::string>{"customers", "orders", "tmp_load",
                                                             "Tmp2"}))
      << "SQL Server snapshots are sorted by name and owner";
  EXPECT_EQ(Names(base->Procedures()),
            (std::vector<std::string>{"cleanup", "old_report", "report"}));
  // Saving what was read gives the same file again.
  fs::path again = Save(*base, "round2");
  auto text = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  std::string first = text(file), second = text(again);
  // Cuts from the opening Created tag up to the closing one, because two saves differ in their
  // moment. A text without the element is returned unchanged.
  auto strip_created = [](std::string s) {
    size_t a = s.find("<Created>"), b = s.find("</Created>");
    return a == std::string::npos ? s : s.erase(a, b - a);
  };
  // The file to compare with is a fresh sample sorted in memory before saving. The sample saved at
  // first is unsorted, so its tables stand in another order than those of a reloaded schema.
  auto sorted = Sample();
  sorted->Tables().SortNameOwnerList();
  sorted->Procedures().SortNameOwnerList();
  fs::path expected = Save(*sorted, "sorted");
  EXPECT_EQ(strip_created(second), strip_created(text(expected)));
}

// The header names where the schema came from; a load narrowed to some schemas says so, and
// the schema read back carries the header's moment of saving and that narrowing.
TEST_F(SnapshotLoadTest, TheHeaderKeepsTheSourceAndTheNarrowingOfTheLoad) {
  RegisterMySQLClasses();
  TMySQLSchema schema;
  schema.ServerVersion = "10.11.6-MariaDB";
  AddNamed<TMySQLTable>(schema.Tables(), "orders", "");
  // The same schema is saved twice with a different include list on the connection. The IsFiltered
  // mark comes from that list and not from the schema, which is the same in both rounds.
  for (const bool narrowed : {false, true}) {
    SCOPED_TRACE(narrowed);
    TSnapshotConnection connection;
    connection.SetServerName("dbhost");
    connection.SetDatabase("shop");
    connection.SetSchemaToInclude(narrowed ? "'shop'" : "");
    connection.SnapshotName = narrowed ? "narrowed" : "whole";
    // Taken before and after the save, the two times enclose the moment written to the header.
    const TDateTime before = NowAsDateTime();
    bool ok = false;
    const std::string file = (dir / (connection.SnapshotName + ".xml")).string();
    ASSERT_EQ(SaveSnapshotFile(&schema, connection, dir.string(), ok), "Snapshot " + file + " saved");
    ASSERT_TRUE(ok);
    const TDateTime after = NowAsDateTime();
    // By now the connection's SnapshotName is the full path and no longer the short name set
    // above, so it can be opened directly.
    std::ifstream in(connection.SnapshotName, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& element : std::vector<std::string>{
             "<ServerName>dbhost</ServerName>", "<DatabaseName>shop</DatabaseName>",
          "<LoadType>" + std::to_string(static_cast<int>(TLoadType::ltMySQL)) + "</LoadType>",
          std::string("<IsFiltered>") + (narrowed ? "1" : "0") + "</IsFiltered>",
          "<ServerVersion>10.11.6-MariaDB</ServerVersion>"})
      EXPECT_NE(text.find(element), std::string::npos) << element << " in " << text.substr(0, 600);
    auto back = Load(connection.SnapshotName, "", TLoadType::ltMySQL);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->IsFiltered, narrowed);
    // Days since 1899: the moment of saving, not of reading, within the save's own span.
    EXPECT_GE(back->Created, before - 1e-6);
    // A millionth of a day is about 0.09 seconds, which leaves room for rounding when the time is
    // stored as text.
    EXPECT_LE(back->Created, after + 1e-6);
  }
}

// What the migration document and the size texts read: a SQL Server column's base type, set by
// the catalog loaders, comes back from its snapshot, also for a column of an alias type.
TEST_F(SnapshotLoadTest, ASqlServerColumnKeepsItsBaseTypeThroughTheSnapshot) {
  // SetUp calls the registrations of the general model and option classes; a test using SQL Server
  // classes calls theirs as well before it saves and loads them.
  RegisterSQLServerClasses();
  TSQL2000Schema schema;
  auto table = std::make_unique<TSQLTable>();
  table->SetName("customers");
  table->SetOwner("dbo");
  // RawSize is in bytes and Size is the text shown for the type. An nvarchar of 40 bytes gives
  // "20", as each character takes two; a varchar of 50 stays "50". An int has no size text, and
  // neither has the alias type Phone, although its base type varchar has a length of 20.
  struct TCase {
    const char* Name;
    const char* DataType;
    const char* BaseType;
    int32_t RawSize;
    const char* Size;
  } cases[] = {
      {"id", "int", "int", 4, ""},
      {"name", "varchar", "varchar", 50, "50"},
      {"phone", "Phone", "varchar", 20, ""},
      {"title", "nvarchar", "nvarchar", 40, "20"},
  };
  for (const TCase& c : cases) {
    auto column = std::make_unique<TSQLColumn>();
    column->ColName = c.Name;
    column->SetDataType(c.DataType);
    column->BaseType = c.BaseType;
    // The type number is -1 for a built-in type and something else for an alias type. Here a
    // column counts as an alias when its type name differs from its base type, which holds for
    // phone alone.
    column->UDTType = std::string(c.DataType) == c.BaseType ? -1 : 257;
    column->SetRawSize(c.RawSize);
    table->Columns().Add(std::move(column));
  }
  schema.Tables().Add(std::move(table));
  std::string error;
  auto back = Load(Save(schema, "sqlserver_columns"), "", TLoadType::ltSQLServer, false, &error);
  ASSERT_NE(back, nullptr) << error;
  auto* base = dynamic_cast<TBaseSchema*>(back.get());
  ASSERT_NE(base, nullptr);
  ASSERT_EQ(base->Tables().Count(), 1);
  const TBaseList& columns = static_cast<TBaseTable*>(base->Tables()[0])->Columns();
  ASSERT_EQ(columns.Count(), 4);
  // Columns are matched to the cases by index. The case names are in alphabetical order as well as
  // in position order, so the match holds whichever way the loaded columns are sorted.
  for (int column_idx = 0; column_idx < columns.Count(); ++column_idx) {
    const TCase& c = cases[column_idx];
    SCOPED_TRACE(c.Name);
    const auto* column = dynamic_cast<const TSQLColumn*>(columns[column_idx]);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->GetDataType(), c.DataType);
    EXPECT_EQ(column->BaseType, c.BaseType);
    EXPECT_EQ(column->RawSize(), c.RawSize);
    EXPECT_EQ(column->Size(), c.Size);
  }
}

// A filter names what is left out. "{Table}" drops the whole kind, while "{Tables}" is no known
// token and drops nothing. "<stored procedure>old%" applies to procedures alone; a pattern without
// a kind applies to tables and procedures. The underscore stands for one character: "o_d%" hits
// orders and old_report. Matching ignores case, but "tmp_load" leaves Tmp2 in.
TEST_F(SnapshotLoadTest, ObjectFilterTokensAndPatterns) {
  struct Case {
    std::string filter;
    std::vector<std::string> tables, procedures;
  };
  const Case cases[] = {
      {"{Table}", {}, {"cleanup", "old_report", "report"}},
      {"{Tables}", {"customers", "orders", "tmp_load", "Tmp2"}, {"cleanup", "old_report", "report"}},
      {"tmp%", {"customers", "orders"}, {"cleanup", "old_report", "report"}},
      {"<stored procedure>old%", {"customers", "orders", "tmp_load", "Tmp2"}, {"cleanup", "report"}},
      {"%s", {"tmp_load", "Tmp2"}, {"cleanup", "old_report", "report"}},
      {"c%,%report", {"orders", "tmp_load", "Tmp2"}, {}},
      {"tmp_load", {"customers", "orders", "Tmp2"}, {"cleanup", "old_report", "report"}},
      {"o_d%", {"customers", "tmp_load", "Tmp2"}, {"cleanup", "report"}},
  };
  auto schema = Sample();
  fs::path file = Save(*schema, "filtered");
  // The file is written once and loaded for each filter, so a filter acts on the loaded schema and
  // not on the file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    auto back = Load(file, c.filter);
    ASSERT_NE(back, nullptr);
    auto* base = static_cast<TBaseSchema*>(back.get());
    EXPECT_EQ(Names(base->Tables()), c.tables);
    EXPECT_EQ(Names(base->Procedures()), c.procedures);
  }
}

TEST_F(SnapshotLoadTest, MissingFoldersFilesAndDamagedSnapshotsAreReported) {
  std::string error;
  // Folder and file are both missing here, and the folder is what gets reported. The next case has
  // the folder but not the file and gets the other text.
  EXPECT_EQ(Load(dir / "gone" / "x.xml", "", TLoadType::ltSQLServer, false, &error), nullptr);
  EXPECT_EQ(error, "The project path " + (dir / "gone").string() + " no longer exists");
  EXPECT_EQ(Load(dir / "missing.xml", "", TLoadType::ltSQLServer, false, &error), nullptr);
  EXPECT_EQ(error, "The project file " + (dir / "missing.xml").string() + " no longer exists");
  fs::path bad = dir / "bad.xml";
  std::ofstream(bad) << "<Snapshot><Schema Class=\"BaseSchema\"><Tables>";
  EXPECT_EQ(Load(bad, "", TLoadType::ltSQLServer, false, &error), nullptr);
  // The parser's own words are not compared; the text only has to say what failed and which file
  // it was.
  EXPECT_NE(error.find("Failed to load snapshot as schema"), std::string::npos) << error;
  EXPECT_NE(error.find("bad.xml"), std::string::npos) << error;
}

TEST_F(SnapshotLoadTest, APreviewReadsTheSchemaWithoutItsTables) {
  auto schema = Sample();
  fs::path file = Save(*schema, "preview");
  auto back = Load(file, "", TLoadType::ltPostgres, /*Preview=*/true);
  ASSERT_NE(back, nullptr);
  auto* base = static_cast<TBaseSchema*>(back.get());
  EXPECT_EQ(base->ServerVersion, "15.0");
  // The file holds four tables, so the zero comes from the preview and not from an empty snapshot.
  // The server version is read all the same.
  EXPECT_EQ(base->Tables().Count(), 0);
}

} // namespace orv

#include "model/sqlserver/sql_classes.h"
#include "model/sqlserver/sql_diagram.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "project/sqlsvr_options.h"

namespace orv {

TEST_F(SnapshotLoadTest, SQLServerDiagramsGoWhenTheCompareIgnoresThem) {
  RegisterSQLServerClasses();
  TSQL2019Schema schema;
  auto diagram = std::make_unique<TDiagram>();
  diagram->SetName("overview");
  schema.Diagrams().Add(std::move(diagram));
  fs::path file = Save(schema, "diagrams");
  // One file with one diagram is loaded under both settings: 1 diagram remains when the option is
  // off, 0 when it is on.
  for (bool ignore : {false, true}) {
    SCOPED_TRACE(ignore);
    TSnapshotConnection connection;
    connection.Filename = file.string();
    TSnapshotLoad load(nullptr);
    TOptions options;
    // The options type is set before the compare options are fetched, since the cast below needs
    // the SQL Server kind of them.
    options.SetOptionsType(TOptionsType::otSSComp);
    auto* compare = dynamic_cast<TSQLSvrCompareOptions*>(options.GetCompareOptions());
    ASSERT_NE(compare, nullptr);
    compare->IgnoreDiagramProperties = ignore;
    load.LoadOptions = &options;
    ASSERT_TRUE(load.OpenConnection(&connection));
    ASSERT_TRUE(load.LoadSchema()) << load.ErrorMsg();
    // The loader keeps ownership here, unlike in Load, so the pointer is good only while the
    // loader of this round exists.
    auto* back = dynamic_cast<TSQLSvrBaseSchema*>(load.Schema());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Diagrams().Count(), ignore ? 0 : 1);
  }
}

// A SQL Server snapshot is completed as a live load is: its columns are ordered as the table
// options say, whatever the file held.
TEST_F(SnapshotLoadTest, ASQLServerSnapshotOrdersColumnsAsTheTableOptionsSay) {
  RegisterSQLServerClasses();
  TSQL2019Schema schema;
  // The file says true. The round with scColumnPos expects false, which shows that the table
  // option replaces the stored value and is not merely added to it.
  schema.SortColsByName = true;
  fs::path file = Save(schema, "columns");
  for (const TSortColumnsBy order : {TSortColumnsBy::scColumnPos, TSortColumnsBy::scColumnName}) {
    SCOPED_TRACE(static_cast<int>(order));
    TSnapshotConnection connection;
    connection.Filename = file.string();
    TSnapshotLoad load(nullptr);
    TOptions options;
    options.SetOptionsType(TOptionsType::otSSComp);
    ASSERT_NE(options.GetTableOptions(), nullptr);
    options.GetTableOptions()->SortColumnsBy = order;
    load.LoadOptions = &options;
    ASSERT_TRUE(load.OpenConnection(&connection));
    ASSERT_TRUE(load.LoadSchema()) << load.ErrorMsg();
    auto* back = dynamic_cast<TBaseSchema*>(load.Schema());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->SortColsByName, order == TSortColumnsBy::scColumnName);
  }
}

TEST_F(SnapshotLoadTest, TheSchemaInTheFileDecidesHowItIsCompleted) {
  RegisterPostgreSQLClasses();
  TPostgreSQLSchemaModel schema;
  // Saved in an order that is not alphabetical, so a sort during the load would show: it would put
  // customers first.
  for (const char* t : {"orders", "customers"})
    AddNamed<TPostgreSQLModelTable>(schema.Tables(), t, "public");
  fs::path file = Save(schema, "pg");
  // A PostgreSQL schema needs no completion: its tables stay in the order of the file even
  // when the connection still names SQL Server.
  auto back = Load(file, "", TLoadType::ltSQLServer);
  ASSERT_NE(back, nullptr);
  auto* base = dynamic_cast<TBaseSchema*>(back.get());
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(Names(base->Tables()), (std::vector<std::string>{"orders", "customers"}));
}

} // namespace orv

namespace orv {

// A MariaDB check written with its column is kept as such, and only such a check writes the
// level: a file without it (every file before, every other check) reads as a table check.
TEST_F(SnapshotLoadTest, AMySQLCheckKeepsItsColumnLevelAndOthersWriteNoLevel) {
  RegisterMySQLClasses();
  auto schema = std::make_unique<TMySQLSchema>();
  auto table = std::make_unique<TMySQLTable>();
  table->SetName("t");
  // One check with the column level and one without it, in a table that is otherwise empty, so a
  // search through the file text can tell exactly how often the level is written.
  for (const auto& [name, column_level] : {std::pair{"k", true}, std::pair{"ck_c", false}}) {
    auto check = std::make_unique<TMySQLConstraint>();
    check->ConstraintName = name;
    check->ConstraintType = TConstraintType::ctCheck;
    check->CheckClause = std::string("`") + name + "` > 0";
    check->ColumnLevel = column_level;
    table->Constraints().Add(std::move(check));
  }
  schema->Tables().Add(std::move(table));
  const fs::path file = Save(*schema, "levels");
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The first search finds the level of the column check; the second starts one character further
  // and must find nothing, not even an element with another value. Together they prove exactly one
  // ColumnLevel in the file.
  const size_t first = text.find("<ColumnLevel>1</ColumnLevel>");
  EXPECT_NE(first, std::string::npos) << text;
  EXPECT_EQ(text.find("<ColumnLevel>", first + 1), std::string::npos) << text;

  std::string error;
  auto back = Load(file, "", TLoadType::ltMySQL, false, &error);
  ASSERT_NE(back, nullptr) << error;
  ASSERT_EQ(back->Tables().Count(), 1);
  auto* loaded = dynamic_cast<TBaseTable*>(back->Tables().Get(0));
  ASSERT_NE(loaded, nullptr);
  // Keyed by name, so the check does not depend on the order in which the table returns its
  // constraints.
  std::map<std::string, bool> levels;
  for (const TObject* item : loaded->CombinedConstraints())
    if (const auto* check = dynamic_cast<const TMySQLConstraint*>(item))
      levels[check->ConstraintName] = check->ColumnLevel;
  EXPECT_EQ(levels, (std::map<std::string, bool>{{"ck_c", false}, {"k", true}}));
}

} // namespace orv
