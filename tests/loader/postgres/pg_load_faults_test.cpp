// Faults found by loading real PostgreSQL schemas, each with a test named after it.

#include "loader/postgres/pg_load.h"

#include "loader/postgres/pg_db_catalog_reader.h"
#include "loader/postgres/pg_probe.h"
#include "loader/postgres/pg_schema_adapter.h"
#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_table_catalog.h"

#include "loader/postgres/pg_physical_connect.h"
#include "loader/server.h"
#include "loader/snapshot_load.h"
#include "model/constraint_col.h"
#include "model/model_classes.h"
#include "model/pg_connection.h"
#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_schema_model.h"
#include "model/snapshot_connection.h"
#include "project/option_classes.h"
#include "project/options.h"

#include "pg_test_database.h"
#include "support/test_servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace orv {
namespace {

// Gives the tests two ways to get the same schema: LoadLive reads it from the server, and
// ThroughSnapshot writes that schema to a file and reads it back. Checking a property on both
// results shows that the loader reads it and that the snapshot keeps it.
class PostgreSQLLoadFaultTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterModelClasses();
    RegisterOptionClasses();
    RegisterPostgreSQLLoader();
    // The process id keeps two runs on one machine apart. Tests of the same process share the
    // path, which works because TearDown removes the directory after each of them.
    FDir = fs::temp_directory_path() / ("orv-pgfaults-" + std::to_string(::getpid()));
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }

  static std::unique_ptr<TPGConnection> Description(const test::TPgTestDatabase& Database) {
    auto connection = std::make_unique<TPGConnection>();
    connection->SetServerName(Database.Server().Host);
    connection->Port = Database.Server().Port;
    connection->SetUserName(Database.Server().User);
    connection->SetPassword(Database.Server().Password);
    connection->SetDatabase(Database.Name());
    return connection;
  }

  // The physical connection is local and closes on return, so the caller owns a schema that
  // outlives its session. Failures are recorded with ADD_FAILURE because a fatal ASSERT needs a
  // function that returns void; the caller must therefore check for null before using the result.
  static std::unique_ptr<TSchema> LoadLive(TPGConnection& Connection) {
    TPostgreSQLPhysicalConnect connect;
    if (!connect.OpenConnection(&Connection)) {
      ADD_FAILURE() << connect.ErrorMsg();
      return nullptr;
    }
    TPostgreSQLLoad load(&connect, nullptr);
    if (load.LoadSchema())
      return load.TakeSchema();
    ADD_FAILURE() << load.ErrorMsg();
    return nullptr;
  }

  /// The schema saved as a snapshot and read back through a side.
  std::unique_ptr<TSchema> ThroughSnapshot(TSchema& Schema, TPGConnection& Connection) {
    bool ok = false;
    // The name is written into the caller's connection before the save and read again below for
    // the snapshot's file name, so both steps agree on one file. The connection keeps that name
    // after the call.
    Connection.SnapshotName = (FDir / "faults.xml").string();
    const std::string saved = SaveSnapshotFile(&Schema, Connection, FDir.string(), ok);
    if (!ok) {
      ADD_FAILURE() << saved;
      return nullptr;
    }
    TSnapshotConnection snapshot;
    snapshot.Filename = Connection.SnapshotName;
    snapshot.SetLoadType(TLoadType::ltPostgres);
    TOptions options;
    // Declared after the snapshot and the options, whose addresses it is given, so that it is
    // destroyed before them.
    TServer side(&snapshot, TConnectSide::csiSource, nullptr, &options);
    side.LoadSchema(/*AsDataLoad=*/false);
    std::unique_ptr<TSchema> result = side.TakeSchema();
    if (!result)
      ADD_FAILURE() << side.ErrorMsg();
    return result;
  }

  fs::path FDir;
};

// Looks through the indexes of every table and returns the first with that name, or null. The
// schema is not compared, so index names must be unique within a test's database. Index list
// entries of another class are skipped, but tables are cast unchecked, so only a PostgreSQL schema
// may be passed.
const TPostgreSQLModelIndex* FindIndex(const TSchema& Schema, const std::string& Name) {
  for (TObject* table : Schema.Tables())
    for (TObject* item : static_cast<TPostgreSQLModelTable*>(table)->Indexes())
      if (auto* index = dynamic_cast<TPostgreSQLModelIndex*>(item); index && index->IndexName() == Name)
        return index;
  return nullptr;
}

// (object_id, state_time DESC) loaded with state_time ascending, and an index on a non-default
// operator class loaded like one on the default: two indexes differing only there compared equal.
TEST_F(PostgreSQLLoadFaultTest, IndexColumnSortDirectionAndOperatorClassAreRead) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase database(server, "orv_pgidxdir");
  // Each index pairs a column that has the special property with a plain one. That shows the
  // direction and the operator class are kept per column and do not spread over the whole index.
  database.Exec("create table states (object_id integer, state_time timestamp, code text);"
                "create index states_by_time on states (object_id, state_time desc);"
                "create index states_by_code on states (code text_pattern_ops, object_id);");
  auto connection = Description(database);
  std::unique_ptr<TSchema> live = LoadLive(*connection);
  ASSERT_NE(live, nullptr);
  std::unique_ptr<TSchema> reloaded = ThroughSnapshot(*live, *connection);
  ASSERT_NE(reloaded, nullptr);

  // Position counts from zero in index order. An empty OperatorClass stands for the type's default
  // class, which the loader is expected not to name.
  struct TCase {
    const char* Index;
    size_t Position;
    const char* Column;
    TSortDirection Direction;
    const char* OperatorClass;
  };
  const TCase cases[] = {
      {"states_by_time", 0, "object_id", TSortDirection::sdAsc, ""},
      {"states_by_time", 1, "state_time", TSortDirection::sdDesc, ""},
      {"states_by_code", 0, "code", TSortDirection::sdAsc, "text_pattern_ops"},
      {"states_by_code", 1, "object_id", TSortDirection::sdAsc, ""},
  };
  for (const TSchema* schema : {live.get(), reloaded.get()}) {
    SCOPED_TRACE(schema == live.get() ? "live" : "from the snapshot");
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(c.Index) + " " + c.Column);
      const TPostgreSQLModelIndex* index = FindIndex(*schema, c.Index);
      ASSERT_NE(index, nullptr);
      // Guards the access by position below: position 1 needs a count of at least 2. A failure
      // here leaves the whole test, so the remaining cases and the snapshot pass do not run.
      ASSERT_GT(index->Columns().Count(), static_cast<int>(c.Position));
      const auto* column = index->Columns().As<TConstraintCol>(static_cast<int>(c.Position));
      EXPECT_EQ(column->ColName, c.Column);
      EXPECT_EQ(column->SortDir, c.Direction);
      EXPECT_EQ(column->OperatorClass, c.OperatorClass);
    }
  }
}

// The live catalog as a server that knows more kinds than this program: the reader hands on the
// real rows with one column's generated code and another's type oid changed.
class TEditedReader : public TPostgreSQLCatalogReader {
public:
  // Inner is kept by reference and must outlive this reader. Edit is called after every statement
  // with its text, so it has to pick out for itself the results it wants to change.
  TEditedReader(TPostgreSQLCatalogReader& Inner, std::function<void(const std::string&, TPostgreSQLCatalogResult&)> Edit)
      : FInner(Inner), FEdit(std::move(Edit)) {}
  TPostgreSQLCatalogResult Run(const std::string& Statement, const TPostgreSQLParameters& Parameters) override {
    TPostgreSQLCatalogResult result = FInner.Run(Statement, Parameters);
    FEdit(Statement, result);
    return result;
  }

private:
  TPostgreSQLCatalogReader& FInner;
  std::function<void(const std::string&, TPostgreSQLCatalogResult&)> FEdit;
};

// A column whose generated or identity code, or whose type, the program does not know reached
// the model and the DDL writer, which refused the whole script ("Unsupported PostgreSQL
// generated kind: unknown"): the probe keeps only supported columns, the keys and indexes over
// one go with it, and the load says which column was left out.
TEST_F(PostgreSQLLoadFaultTest, AColumnOfAKindTheProgramDoesNotKnowIsLeftOutAndTold) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase database(server, "orv_pgunknown");
  // The inline keys get PostgreSQL's default names, t_pkey and t_future_key, and each brings an
  // index of the same name. So "future" takes a constraint and an index with it, "odd" only a
  // plain index, and "kept" shows what must survive.
  database.Exec("create table t (id integer primary key, future integer unique, odd integer, kept text);"
                "create index t_by_odd on t (odd);"
                "create index t_by_kept on t (kept)");
  auto connection = Description(database);
  TPostgreSQLDbCatalogReader live(PostgreSQL::Load::SettingsFromConnection(*connection), nullptr);
  // The edit recognises the column query by its full text, so the text is built here for the same
  // server capabilities the probe finds. If the two differed, nothing would be edited and the
  // check for "future" and "odd" would fail.
  const std::string columns = PostgreSQL::TableCatalog::ColumnCatalogQuery(
      PostgreSQL::TableCatalog::ProbeCapabilities(live).FValues);
  TEditedReader reader(live, [&](const std::string& Statement, TPostgreSQLCatalogResult& Result) {
    if (Statement != columns)
      return;
    const int name = Result.ColumnIndex("column_name");
    const int generated = Result.ColumnIndex("generated_code");
    const int type = Result.ColumnIndex("type_oid");
    // Keeps a missing column from being used as a subscript. Inside the lambda a failed ASSERT
    // leaves only the lambda, so the probe still goes on with the unedited rows.
    ASSERT_TRUE(name >= 0 && generated >= 0 && type >= 0);
    for (auto& row : Result.Rows) {
      if (row[name] == "future")
        row[generated] = "z";
      // Oid 0 is PostgreSQL's invalid oid and never names a type. Each of the two columns has just
      // one field changed, which shows that either field alone is enough to leave a column out.
      if (row[name] == "odd")
        row[type] = "0";
    }
  });
  TPostgreSQLProbeResult result = TPostgreSQLProbe(reader, nullptr).Execute();

  std::vector<std::string> unsupported;
  for (const TPostgreSQLColumn& column : result.FUnsupportedColumns)
    unsupported.push_back(column.Name);
  EXPECT_EQ(unsupported, (std::vector<std::string>{"future", "odd"}));
  for (const TPostgreSQLConstraint& constraint : result.FConstraints)
    EXPECT_NE(constraint.Name, "t_future_key") << "the unique key over the column left out";
  std::vector<std::string> indexes;
  for (const TPostgreSQLIndexRow& index : result.FIndexes)
    indexes.push_back(index.Name);
  // Counting, rather than searching, also catches duplicates: the indexes over lost columns must
  // occur zero times and the remaining ones exactly once.
  EXPECT_EQ(std::count(indexes.begin(), indexes.end(), "t_by_odd"), 0);
  EXPECT_EQ(std::count(indexes.begin(), indexes.end(), "t_future_key"), 0);
  EXPECT_EQ(std::count(indexes.begin(), indexes.end(), "t_by_kept"), 1);
  EXPECT_EQ(std::count(indexes.begin(), indexes.end(), "t_pkey"), 1);

  std::unique_ptr<TPostgreSQLSchemaModel> model = PostgreSQL::BaseSchemaAdapter::BuildSchemaModel(result);
  ASSERT_EQ(model->Tables().Count(), 1);
  std::vector<std::string> model_columns;
  for (TObject* item : model->Tables().As<TPostgreSQLModelTable>(0)->Columns()) {
    const auto* column = static_cast<const TPostgreSQLModelColumn*>(item);
    EXPECT_NE(column->GeneratedKind, "unknown") << column->ColName;
    model_columns.push_back(column->ColName);
  }
  EXPECT_EQ(model_columns, (std::vector<std::string>{"id", "kept"}));
  // The table says which it lacks, so that nothing rebuilds it without them.
  EXPECT_EQ(model->Tables().As<TPostgreSQLModelTable>(0)->LeftOutColumns, "\"future\", \"odd\"");

  const std::vector<TPostgreSQLColumnNotice> notices = result.UnsupportedColumnNotices();
  // Fatal, because the first notice is read by subscript next. The notice's object is the unquoted
  // public.t, while its text quotes each part of the column's name.
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].Object, "public.t");
  EXPECT_EQ(notices[0].Text,
            "PostgreSQL column \"public\".\"t\".\"future\" is left out of the comparison and of every script: "
            "the server gives it a type, identity or generated kind this program does not know");
}

} // namespace
} // namespace orv
