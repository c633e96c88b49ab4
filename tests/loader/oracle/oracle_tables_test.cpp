// Oracle tables and clusters from a recorded 11.2 catalog of an HR schema: heap, index-organised,
// external, partitioned, temporary and object tables, queue and nested tables left out, and
// index and hash clusters with their key columns; the statements sent are the catalog's.

#include "loader/oracle/oracle_load.h"
#include "loader/oracle/oracle_loader_registration.h"
#include "loader/oracle/oracle_physical_connect.h"

#include "core/alert_list.h"
#include "db/recorded_connection.h"
#include "loader/server.h"
#include "loader/snapshot_load.h"
#include "model/extended_property.h"
#include "model/oracle/oracle_classes.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_storage.h"
#include "model/oracle/oracle_table.h"
#include "model/oracle_connection.h"
#include "model/snapshot_connection.h"
#include "project/option_classes.h"
#include "project/options.h"
#include "support/fixtures.h"
#include "support/snapshot_text.h"

#include "oracle_hr_fixture.h"
#include "oracle_test_catalog.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <unistd.h>

namespace orv {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Runs whole loads against recorded answers instead of a live server. Load builds the recorded
// connection, the physical connection and the loader in that order, runs the load and hands back
// the schema, while the loader stays in the fixture so that tests can still read its alerts and
// lookup maps. Members are destroyed in reverse order of declaration, so the loader goes before
// connect, and connect before info and options, whose addresses they were given.
class TOracleTablesTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterOracleClasses();
    RegisterOracleLoader();
    RegisterOptionClasses();
    // These settings must stand before Load runs, since it passes the address of info to the
    // connection. The two schema lists are texts of SQL literals, so the single quotes belong to
    // the values: the include list is 'HR' with its quotes, not the bare name.
    info.SetServerName("db1");
    info.ServiceName = "ORCL";
    info.SetUserName("HR");
    info.SetPassword("s3cret!");
    info.SystemSchemaFilter = "'SYS','SYSTEM'";
    info.SetSchemaToInclude("'HR'");
  }
  /// Loads the HR catalog; Change edits the recorded entries first.
  std::unique_ptr<TSchema> Load(const std::function<void(std::vector<db::TFixtureEntry>&)>& Change = nullptr) {
    auto db = std::make_unique<db::TRecordedConnection>();
    db->SetDialectOf(db::TDbProvider::dpOracle);
    // The answers that open the session, with the server version and the privileges, are added
    // apart from the catalog file. The positions a Change callback uses therefore count from the
    // first entry of the file: 0 is the queue statement, 1 and 2 are the table statements, and 3
    // is the cluster statement.
    db->AddEntries(Parse(FrameEntries("11.2.0.4.0", {"CREATE SESSION", "SELECT ANY DICTIONARY"})));
    std::vector<db::TFixtureEntry> entries =
        db::LoadFixtureFile(FixturePath("oracle/hr_11_2_catalog.json"));
    // The edits have to happen here, because the next step moves the entries into the connection
    // and leaves this vector without them. Without a callback the catalog is used as recorded.
    if (Change)
      Change(entries);
    db->AddEntries(std::move(entries));
    // The raw pointer must be taken before db is moved into the physical connection, which owns
    // the recorded connection from then on.
    recorded = db.get();
    connect = std::make_unique<TOraclePhysicalConnect>(std::move(db));
    connect->SetConnection(&info);
    loader = std::make_unique<TOracleLoad>(connect.get(), nullptr);
    loader->LoadOptions = &options;
    // The step name arrives as a C string, so it is wrapped in std::string to compare the
    // characters and not the addresses. The hook runs before the named step does its work, which
    // is why the count taken here still includes the clusters.
    loader->OnStep = [this](const char* Name) {
      if (std::string(Name) == "Move clusters")
        before_move = loader->Schema()->Tables().Count();
    };
    // The result is kept in ok and not returned, because the schema is handed over after a failed
    // load as well. Tests look at what was read before the failure, so they check ok themselves
    // before they trust the content.
    ok = loader->LoadSchema();
    return loader->TakeSchema();
  }
  // Joins the alert messages in the order they were told, each ended by a line feed. Tests compare
  // the whole text when no other alert may appear, or test its start with rfind(text, 0), which
  // gives 0 only when the text begins there.
  std::string Alerts() const {
    std::string text;
    for (int i = 0; i < loader->SchemaAlerts()->Count(); ++i)
      text += loader->SchemaAlerts()->Items(i)->Msg + "\n";
    return text;
  }
  // Searches by the name as the model stores it, so a name that needs quoting must be passed with
  // its double quotes, as in "\"Audit Log\"". The cast passes over entries of other classes, since
  // clusters share this list until they are moved. Gives nullptr when no table has the name, which
  // one test relies on to tell a table from a queue.
  static TOracleTable* Table(const TSchema& Schema, const std::string& Name) {
    for (TObject* item : Schema.Tables())
      if (auto* table = dynamic_cast<TOracleTable*>(item); table && table->GetName() == Name)
        return table;
    return nullptr;
  }
  // Looks in the schema's own cluster list, which is filled by the step named "Move clusters". A
  // test that runs the cluster step alone finds its clusters among the tables instead and cannot
  // use this helper.
  static TOracleCluster* Cluster(const TOracleSchema& Schema, const std::string& Name) {
    for (TObject* item : Schema.Clusters())
      if (auto* cluster = dynamic_cast<TOracleCluster*>(item); cluster && cluster->GetName() == Name)
        return cluster;
    return nullptr;
  }

  // Declared ahead of connect and loader because both work with addresses of info and options;
  // this order keeps the two alive until the objects that point to them are gone.
  TOracleConnection info;
  TOptions options;
  // A view of the connection that connect owns, valid for as long as that connect object lives.
  // Tests use it to clear and read the statements that were sent.
  db::TRecordedConnection* recorded = nullptr;
  std::unique_ptr<TOraclePhysicalConnect> connect;
  std::unique_ptr<TOracleLoad> loader;
  bool ok = false;
  // Starts at -1, a value no list count can have, so a load that never reaches the "Move clusters"
  // step cannot pass for one that found an empty list.
  int before_move = -1;
};

// Writes the names in list order with commas between them, so a comparison checks the order as
// well as the content. The cast result is used at once: the list must hold named objects and
// nothing else.
std::string Names(const TBaseList& List) {
  std::string text;
  for (TObject* item : List)
    text += (text.empty() ? "" : ",") + dynamic_cast<TBaseObject*>(item)->GetName();
  return text;
}

TEST_F(TOracleTablesTest, TheHRTablesLoadWithTheirOrganisationStorageAndComments) {
  std::unique_ptr<TSchema> loaded = Load();
  ASSERT_TRUE(ok) << Alerts();
  auto& schema = dynamic_cast<TOracleSchema&>(*loaded);
  ASSERT_EQ(Names(schema.Queues()), "JOBS_Q,\"aq$_jobs_e\"");
  // Objects are registered under owner, a dot and the name, with the double quotes that a name in
  // small letters carries. Comparing the pointer with the second list entry shows that the
  // dictionary and the list lead to the same object.
  EXPECT_EQ(schema.Queues().GetDict("HR.\"aq$_jobs_e\""), schema.Queues().Get(1));
  // Queue tables, queues' own objects, nested and overflow tables are left out; clusters have
  // moved to their own list, materialized view containers and log tables to their objects
  // (another schema's DEPT_MV and MLOG$_GHOST stay).
  EXPECT_EQ(Names(schema.Tables()), "\"Audit Log\",AUDIT_X,COUNTRIES,DEPT_MV,EMPLOYEES,EXT_JOBS,"
                                    "MLOG$_GHOST,ORDERS_HASH,REGIONS_LIST,SALES_HIST,SESSION_TMP,"
                                    "SYS_IOT_MAP_75");
  // The count before the move covers everything the table and cluster steps put in the list: the
  // 12 tables named above, the 2 clusters, and the 3 tables that later go to materialized views
  // and their logs, 12 + 2 + 3 = 17. If clusters were moved earlier, this would be the first check
  // to show it.
  EXPECT_EQ(before_move, 17);

  TOracleTable* employees = Table(schema, "EMPLOYEES");
  ASSERT_NE(employees, nullptr);
  EXPECT_EQ(employees->GetOwner(), "HR");
  EXPECT_EQ(employees->FileGroup, "\"USERS\"") << "USERS is a reserved word";
  EXPECT_TRUE(employees->Logging);
  EXPECT_TRUE(employees->Cache) << "the table cache text is trimmed";
  EXPECT_TRUE(employees->TableLock);
  EXPECT_EQ(employees->CompressFor, TCompressFor::cfBasic);
  // The degree keeps the blanks the catalog pads it with, nine of them before the digit, while the
  // cache text is trimmed. Trimming it here would change the value that is held in the model.
  EXPECT_EQ(employees->Degree, "         1");
  EXPECT_EQ(employees->PCTUsed, 40) << "a Null keeps the default";
  // Stored crosswise, as snapshots hold them.
  EXPECT_EQ(employees->Cluster, "HR");
  EXPECT_EQ(employees->ClusterOwner, "EMP_DEPT_CLU");
  // Column comments sit in the same property list as the comment of the table, so the loop below
  // has to pick the table's one by its owner type and cannot rely on its position.
  ASSERT_EQ(employees->Properties().Count(), 3);
  TExtendedProperty* comment = nullptr;
  for (TObject* item : employees->Properties())
    if (auto* property = dynamic_cast<TExtendedProperty*>(item); property->OwnerType == "Table")
      comment = property;
  ASSERT_NE(comment, nullptr);
  EXPECT_EQ(comment->PropValue.ToString(), "Employee records");
  EXPECT_EQ(comment->ParentType, "Table");
  EXPECT_EQ(comment->Parent, "EMPLOYEES");
  EXPECT_FALSE(employees->Hidden);

  ASSERT_GE(schema.MaterializedViewLogs().Count(), 1);
  // The log table is reached through the log object, because it is no longer in the schema's table
  // list at this point.
  auto* log = dynamic_cast<TOracleMaterializedViewLog*>(schema.MaterializedViewLogs().Get(0));
  ASSERT_NE(log->LogTable(), nullptr);
  EXPECT_TRUE(log->LogTable()->Hidden) << "a materialized view log's table is hidden";

  TOracleTable* countries = Table(schema, "COUNTRIES");
  EXPECT_EQ(countries->IOTType, TIOTType::itBase);
  // The overflow segment's storage reaches its index-organised table.
  EXPECT_EQ(countries->FileGroup, "OVERFLOW_TS");
  EXPECT_EQ(countries->PCTFree, 25);
  EXPECT_TRUE(countries->Logging);
  TOracleTable* mapping = Table(schema, "SYS_IOT_MAP_75");
  EXPECT_EQ(mapping->IOTType, TIOTType::itMapping);
  // The mapping table stays a table of its own and names the index-organised table it serves,
  // which is the link between the two.
  EXPECT_EQ(mapping->IOTName, "COUNTRIES");

  TOracleTable* external = Table(schema, "EXT_JOBS");
  EXPECT_EQ(external->ExternalName, "ORACLE_LOADER");
  EXPECT_EQ(external->ExternalDirectory, "DATA_DIR");
  EXPECT_EQ(external->ExternalRejectLimit, "UNLIMITED");
  // The catalog gives one row for a location, and the rows of one table are gathered into a single
  // list in their order, so three rows end as three entries.
  EXPECT_EQ(external->ExternalLocations().CommaText(), "jobs1.csv,jobs2.csv,jobs3.csv");

  TOracleTable* history = Table(schema, "SALES_HIST");
  EXPECT_EQ(history->CompressFor, TCompressFor::cfOff) << "compression DISABLED";
  EXPECT_EQ(history->PartitionType, TPartitionType::ptRange);
  // The sub-kind HASH is taken over here for a table. Partition kinds and sub-kinds are mapped
  // separately, so a change to one mapping has to be checked against the other.
  EXPECT_EQ(history->PartitionSubType, TPartitionType::ptHash);
  EXPECT_EQ(history->PartitionCount, 4);
  EXPECT_EQ(history->PartitionSubCount, 2);
  EXPECT_EQ(history->PartitionInterval, "NUMTOYMINTERVAL(1,'MONTH')");
  EXPECT_TRUE(history->IsPartitioned);
  EXPECT_TRUE(history->RowMovement);
  EXPECT_EQ(history->InitialExtent, "");
  EXPECT_EQ(history->NextExtent, "");
  EXPECT_EQ(history->Duration, TTableDuration::tdOff);

  TOracleTable* session = Table(schema, "SESSION_TMP");
  EXPECT_TRUE(session->Temporary);
  EXPECT_EQ(session->Duration, TTableDuration::tdSession);

  TOracleTable* audit = Table(schema, "\"Audit Log\"");
  EXPECT_EQ(audit->CompressFor, TCompressFor::cfQueryHigh);
  EXPECT_EQ(audit->TypeOwner, "HR");
  EXPECT_EQ(audit->TypeName, "AUDIT_T");
}

TEST_F(TOracleTablesTest, ClustersKeepTheirKeyColumnsAndMoveToTheirOwnList) {
  std::unique_ptr<TSchema> loaded = Load();
  ASSERT_TRUE(ok) << Alerts();
  auto& schema = dynamic_cast<TOracleSchema&>(*loaded);
  EXPECT_EQ(Names(schema.Clusters()), "EMP_DEPT_CLU,\"hash clu\"");
  // A cluster left behind in the table list would be found by the cast, so this loop shows that
  // the clusters were moved and not copied.
  for (TObject* item : schema.Tables())
    EXPECT_EQ(dynamic_cast<TOracleCluster*>(item), nullptr);

  TOracleCluster* index = Cluster(schema, "EMP_DEPT_CLU");
  EXPECT_FALSE(index->HashCluster);
  EXPECT_EQ(index->KeySize, 600);
  EXPECT_FALSE(index->Cache) << "the cluster cache text is not trimmed";
  ASSERT_EQ(index->ClusterColumns().Count(), 2);
  // Position 1 is the second key column; the columns keep the order of the catalog rows, and a key
  // column also names the table and the column that are stored in the cluster.
  auto* key = dynamic_cast<TOracleClusterColumn*>(index->ClusterColumns().Get(1));
  EXPECT_EQ(key->Column, "DEPARTMENT_ID");
  EXPECT_EQ(key->TableName, "DEPARTMENTS");

  // A quoted cluster name is matched by the same quoted key on both sides.
  TOracleCluster* hash = Cluster(schema, "\"hash clu\"");
  EXPECT_TRUE(hash->HashCluster);
  EXPECT_EQ(hash->HashKeys, 1000);
  EXPECT_EQ(hash->HashExpression, "MOD(ID, 1000)");
  EXPECT_EQ(hash->KeySize, 0);
  EXPECT_TRUE(hash->Cache);
  EXPECT_TRUE(hash->SingleTable);
  EXPECT_EQ(hash->InitialExtent, "");
  EXPECT_EQ(hash->BufferPool, "KEEP");
  ASSERT_EQ(hash->ClusterColumns().Count(), 1);
  EXPECT_EQ(dynamic_cast<TOracleClusterColumn*>(hash->ClusterColumns().Get(0))->TableColumn,
            "ORDER_ID");
}

TEST_F(TOracleTablesTest, TheTableFilterSkipsTablesButClustersStillLoad) {
  connect = nullptr;
  std::unique_ptr<TSchema> loaded;
  {
    // This load is built by hand because the object filter has to be set on the physical
    // connection before the loader runs, and Load offers no place for that.
    auto db = std::make_unique<db::TRecordedConnection>();
    db->SetDialectOf(db::TDbProvider::dpOracle);
    db->AddEntries(Parse(FrameEntries("11.2.0.4.0", {"SELECT ANY DICTIONARY"})));
    std::vector<db::TFixtureEntry> entries =
        db::LoadFixtureFile(FixturePath("oracle/hr_11_2_catalog.json"));
    // The range is half open, so it takes out positions 1 and 2 and leaves the queue entry at 0.
    // With these answers gone, the load can succeed only when the table statements are not sent.
    entries.erase(entries.begin() + 1, entries.begin() + 3); // no table statements answered
    // Without table keys there is no extra index list.
    entries.push_back(db::TFixtureEntry{.Sql = JoinOracleLines(OracleIndexesQuery(
                                            TOracleVersion::svo11_2i, "NVL(inds.owner,'$') IN ('HR')", ""))});
    entries.push_back(db::TFixtureEntry{.Sql = JoinOracleLines(
                                            OracleForeignKeysQuery("NVL(cons.owner,'$') IN ('HR')"))});
    db->AddEntries(std::move(entries));
    connect = std::make_unique<TOraclePhysicalConnect>(std::move(db));
    connect->SetConnection(&info);
    // The braces mark the object kind to leave out. The filter must be in place before LoadSchema,
    // since each step asks for it when its turn comes.
    connect->SetObjFilter("{Table}");
    loader = std::make_unique<TOracleLoad>(connect.get(), nullptr);
    ok = loader->LoadSchema();
    loaded = loader->TakeSchema();
  }
  ASSERT_TRUE(ok) << Alerts();
  auto& schema = dynamic_cast<TOracleSchema&>(*loaded);
  EXPECT_EQ(schema.Tables().Count(), 0);
  // Clusters pass through the table list, yet they have a step and statements of their own, so
  // leaving out tables does not leave out these two.
  EXPECT_EQ(schema.Clusters().Count(), 2);
}

TEST_F(TOracleTablesTest, AFailingQueueQueryLeavesAnAlertAndTheLoadGoesOn) {
  std::unique_ptr<TSchema> loaded = Load([](std::vector<db::TFixtureEntry>& Entries) {
    // Position 0 is the queue statement. The load treats queues as optional: the step's error
    // turns into an alert and ok stays true, unlike an error in a table statement.
    Entries[0].Error = db::TDbErrorInfo{.Message = "ORA-00942: table or view does not exist"};
  });
  EXPECT_TRUE(ok);
  EXPECT_NE(Alerts().find("Within:Load Queues - ORA-00942"), std::string::npos) << Alerts();
  EXPECT_EQ(dynamic_cast<TOracleSchema&>(*loaded).Queues().Count(), 0);
  EXPECT_NE(Table(*loaded, "JOBS_Q"), nullptr) << "without the queue list it reads as a table";

  // The second half calls the step alone on the same loader. The statements of the full load must
  // be cleared first, or the list could not be empty and would say nothing about this call.
  connect->SetObjFilter("{Queue}");
  recorded->ClearStatements();
  EXPECT_TRUE(loader->LoadQueues());
  EXPECT_TRUE(recorded->Statements().empty());
}

TEST_F(TOracleTablesTest, NullsGiveTheirAlertsAndAFailingStatementFailsTheLoad) {
  std::unique_ptr<TSchema> loaded = Load([](std::vector<db::TFixtureEntry>& Entries) {
    // Row 1 is the second cluster, and cell 23 is the text that tells an index cluster from a hash
    // cluster. A cell made without a value is a Null, which is told as an alert while the load
    // still succeeds.
    Entries[3].Rows[1][23] = db::TDbCell{}; // cluster_type
  });
  ASSERT_TRUE(ok);
  EXPECT_EQ(Alerts().rfind("Within:Value Assign - Cluster type is null\n", 0), 0u) << Alerts();

  // A second Load builds a new connection and a new loader, so the alerts of the first run are
  // gone and the texts below belong to this run.
  loaded = Load([](std::vector<db::TFixtureEntry>& Entries) {
    // Position 2 is the second of the two table statements. The rows of the first have already
    // become tables when it fails, which is what makes the partial result below possible.
    Entries[2].Error = db::TDbErrorInfo{.Message = "ORA-00942: table or view does not exist"};
  });
  EXPECT_FALSE(ok);
  EXPECT_NE(Alerts().find("Within:Load Tables - ORA-00942"), std::string::npos) << Alerts();
  // The full load holds 17 entries before the clusters move, 2 of them clusters. The cluster step
  // has not added its two when this failure ends the load, so 15 are left.
  EXPECT_EQ(loaded->Tables().Count(), 15) << "tables read before the failure stay";
}

TEST_F(TOracleTablesTest, TheLoadedTablesSaveAsASnapshotThatReloadsIdentically) {
  std::unique_ptr<TSchema> loaded = Load();
  ASSERT_TRUE(ok) << Alerts();
  // The process number in the directory name keeps test processes that run at the same time from
  // writing over each other's snapshots.
  const fs::path dir = fs::temp_directory_path() / ("orv-oratables-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  bool saved = false;
  // The target file is passed through info and not as an argument, so the name must be changed
  // before each save; otherwise the second save would replace the first file and the comparison
  // would look at one file twice.
  info.SnapshotName = (dir / "first.xml").string();
  ASSERT_EQ(SaveSnapshotFile(loaded.get(), info, dir.string(), saved),
            "Snapshot " + (dir / "first.xml").string() + " saved");
  TSnapshotConnection snapshot;
  snapshot.Filename = (dir / "first.xml").string();
  TServer side(&snapshot, TConnectSide::csiSource, nullptr, &options);
  std::string error;
  // Errors reach the caller through this callback and not through a return value. Any status other
  // than the two "load done" ones leaves its text in error, which the assertion further down
  // prints when no schema comes back.
  side.OnCallback = [&](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                        TStatusResult Status, bool&) {
    if (Status != TStatusResult::srLoadDone && Status != TStatusResult::srLoadDoneNoDep)
      error = CommandText(Data);
  };
  side.LoadSchema(/*AsDataLoad=*/false);
  std::unique_ptr<TSchema> reloaded = side.TakeSchema();
  // When the server object gives no schema, the snapshot is read a second time straight through
  // its loader, just to add that loader's message to the text. The variable reloaded stays null,
  // so the assertion after it still fails, with a better explanation.
  if (!reloaded) {
    TSnapshotLoad direct(nullptr);
    direct.LoadOptions = &options;
    direct.OpenConnection(&snapshot);
    direct.LoadSchema();
    error += " / " + direct.ErrorMsg();
  }
  ASSERT_NE(reloaded, nullptr) << error;
  // The reloaded schema is saved again with the same settings and the two texts are compared.
  // Whatever the writer saves and the reader drops, or reads differently, shows as a difference
  // between the files.
  info.SnapshotName = (dir / "second.xml").string();
  SaveSnapshotFile(reloaded.get(), info, dir.string(), saved);
  const std::string first = WithoutCreated(ReadFile(dir / "first.xml"));
  const std::string second = WithoutCreated(ReadFile(dir / "second.xml"));
  // The helper gives an empty text for equal input and otherwise something to print, so a failure
  // shows where the snapshots part instead of two whole files.
  EXPECT_EQ(FirstDifference(first, second), "");
  // Equal files prove little if both lack the data, so one value from the last external location
  // is looked for. The next check makes sure that the password set in SetUp is not written to the
  // file.
  EXPECT_NE(first.find("jobs3.csv"), std::string::npos);
  EXPECT_EQ(first.find("s3cret"), std::string::npos);
  // A failed ASSERT returns from the test before this line, and the directory with its snapshots
  // then stays on disk.
  fs::remove_all(dir);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Finds a table column by its stored name, quotes included, and gives nullptr when there is none.
// Tests that follow the result without a check expect the column to have been loaded.
TOracleColumn* Column(const TOracleTable& Table, const std::string& Name) {
  for (TObject* item : Table.Columns())
    if (auto* column = dynamic_cast<TOracleColumn*>(item); column && column->ColName == Name)
      return column;
  return nullptr;
}

TEST_F(TOracleTablesTest, ColumnsLoadWithTheirTypesStorageScopesAndComments) {
  std::unique_ptr<TSchema> loaded = Load();
  ASSERT_TRUE(ok) << Alerts();
  auto& schema = dynamic_cast<TOracleSchema&>(*loaded);
  TOracleTable* employees = Table(schema, "EMPLOYEES");
  std::string names;
  for (TObject* item : employees->Columns())
    names += (names.empty() ? "" : ",") + dynamic_cast<TOracleColumn*>(item)->ColName;
  // The hidden column and the one without a position are left out.
  EXPECT_EQ(names, "EMPLOYEE_ID,FIRST_NAME,HIRED,MGR,RESUME_TEXT,PHONES,PROJECTS,ADDRESS,DOC,NAME_N,"
                   "\"Weird Col\",\"mgr ref\"");
  // The column points back to the table that owns it. Later steps work from this link, so it must
  // lead to the very object in the schema list.
  EXPECT_EQ(Column(*employees, "EMPLOYEE_ID")->InTable, employees);
  EXPECT_FALSE(Column(*employees, "EMPLOYEE_ID")->Nullable);
  EXPECT_EQ(Column(*employees, "EMPLOYEE_ID")->Precision, 6);

  TOracleColumn* first = Column(*employees, "FIRST_NAME");
  EXPECT_EQ(first->SizeType, "CHAR");
  EXPECT_EQ(first->DefaultValue, "") << "a NULL default is no default";
  // The same word in small letters with a blank after it is kept. The rule that drops a NULL
  // default is therefore narrower than a comparison that trims the text and ignores letter case.
  EXPECT_EQ(Column(*employees, "\"Weird Col\"")->DefaultValue, "null ");
  EXPECT_EQ(Column(*employees, "\"Weird Col\"")->Precision, -99);
  EXPECT_EQ(Column(*employees, "\"Weird Col\"")->Scale, -99);
  EXPECT_EQ(Column(*employees, "NAME_N")->SizeType, "");

  TOracleColumn* hired = Column(*employees, "HIRED");
  // The bare type name and the full text with precision and time zone are held in two fields.
  // Reading the data type alone does not show that this column carries a time zone.
  EXPECT_EQ(hired->GetDataType(), "TIMESTAMP");
  EXPECT_EQ(hired->SizeType, "TIMESTAMP(6) WITH TIME ZONE");
  EXPECT_EQ(hired->DefaultValue, "SYSTIMESTAMP");

  TOracleColumn* manager = Column(*employees, "MGR");
  EXPECT_EQ(manager->UDTOwner, "HR");
  EXPECT_EQ(manager->GetDataType(), "EMP_T");
  EXPECT_EQ(manager->DataTypeMod, "REF");
  // The expected value comes from a freshly made column, so the check means "left at its default"
  // and holds whatever that default is.
  EXPECT_EQ(manager->Precision, TOracleColumn().Precision) << "object types read no sizes";
  EXPECT_TRUE(manager->RowID);
  EXPECT_TRUE(manager->Scoped);
  EXPECT_EQ(manager->ScopedName, "EMP_TAB");
  // A quoted REF column finds its scope: both sides are compared quoted.
  TOracleColumn* quoted_ref = Column(*employees, "\"mgr ref\"");
  // The two REF columns differ in one point: this one has a scope without a stored row id, while
  // the manager column has both. The flags are therefore read independently of each other.
  EXPECT_TRUE(quoted_ref->Scoped);
  EXPECT_FALSE(quoted_ref->RowID);
  EXPECT_EQ(quoted_ref->ScopedName, "\"emp tab\"");

  TOracleColumn* resume = Column(*employees, "RESUME_TEXT");
  ASSERT_NE(resume->Lob(), nullptr);
  EXPECT_EQ(resume->Lob()->ClassName(), "TOracle11Lob");
  EXPECT_EQ(resume->Lob()->Segment, "") << "system-named segments are not kept";
  EXPECT_EQ(resume->Lob()->Index, "");
  EXPECT_EQ(resume->Lob()->Tablespace, "LOB_DATA");
  EXPECT_EQ(resume->Lob()->PCTVersion, 10);
  EXPECT_EQ(resume->Lob()->Retention, 900);
  EXPECT_EQ(resume->Lob()->Cache, TLobCacheMode::lcmCacheReads);
  EXPECT_FALSE(resume->Lob()->Logging) << "LOB logging is not kept, though the catalog says YES";
  EXPECT_EQ(resume->Lob()->Compression, TLobCompression::lcMedium);
  EXPECT_EQ(resume->Lob()->Deduplication, TLobDeduplication::ldLob);
  EXPECT_EQ(resume->Lob()->Format, TLobFormat::lfNeutral);
  EXPECT_TRUE(resume->Lob()->SecureFile);
  EXPECT_TRUE(resume->Lob()->SegmentCreated);

  TOracleColumn* phones = Column(*employees, "PHONES");
  ASSERT_NE(phones->VArray(), nullptr);
  EXPECT_EQ(phones->VArray()->TypeName, "PHONE_LIST_T");
  EXPECT_TRUE(phones->VArray()->DefaultStorage);
  EXPECT_TRUE(phones->VArray()->ReturnValue);
  EXPECT_EQ(phones->VArray()->LobName, "");

  TOracleColumn* projects = Column(*employees, "PROJECTS");
  EXPECT_EQ(projects->NestTable, "\"emp_nt\"");
  // The first nested-table column of a name is the one registered.
  ASSERT_EQ(schema.NestedTables().Count(), 2);
  // The schema list holds the same column object that the table owns, as the equal pointers show.
  // It is an index over columns and no second copy.
  EXPECT_EQ(schema.NestedTables().Get(0), projects);
  EXPECT_EQ(dynamic_cast<TOracleColumn*>(schema.NestedTables().Get(1))->ColName, "AMOUNT");

  TOracleColumn* address = Column(*employees, "ADDRESS");
  EXPECT_TRUE(address->Substitutable);
  EXPECT_EQ(address->ConsTypeName, "US_ADDRESS_T");
  EXPECT_TRUE(address->ConsTypeOnly);
  TOracleColumn* doc = Column(*employees, "DOC");
  EXPECT_EQ(doc->UDTOwner, "") << "XMLTYPE is no object type of the schema";

  // One table comment and two column comments.
  ASSERT_EQ(employees->Properties().Count(), 3);
  // The comments are joined into one text and searched, so the test does not depend on the order
  // in which table and column comments were attached.
  std::string comments;
  for (TObject* item : employees->Properties()) {
    auto* comment = dynamic_cast<TExtendedProperty*>(item);
    comments += comment->OwnerType + ":" + comment->OwnerName + "=" + comment->PropValue.ToString() + ";";
  }
  EXPECT_NE(comments.find("Column:ADDRESS=Home address;"), std::string::npos) << comments;
  EXPECT_NE(comments.find("Column:EMPLOYEE_ID=Primary key of employees;"), std::string::npos);

  TOracleTable* history = Table(schema, "SALES_HIST");
  EXPECT_TRUE(Column(*history, "TOTAL")->VirtualColumn);
  EXPECT_EQ(Column(*history, "AMOUNT")->Scale, 2);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Finds a view by its stored name with any quotes, and gives nullptr when the schema has none of
// that name.
TOracleView* View(const TOracleSchema& Schema, const std::string& Name) {
  for (TObject* item : Schema.Views())
    if (auto* view = dynamic_cast<TOracleView*>(item); view && view->GetName() == Name)
      return view;
  return nullptr;
}

TEST_F(TOracleTablesTest, ViewsLoadWithTheirSettingsCommentsAndColumnNames) {
  std::unique_ptr<TSchema> loaded = Load();
  ASSERT_TRUE(ok) << Alerts();
  auto& schema = dynamic_cast<TOracleSchema&>(*loaded);
  // Queue views (AQ$..., and one standing for a loaded queue) are left out.
  EXPECT_EQ(Names(schema.Views()),
            "BROKEN_V,\"emp ro\",EMP_CHECK_V,EMP_DETAILS_VIEW,EMP_OV,NULL_STATUS_V")
      << "sorted by name, case ignored";
  TOracleView* details = View(schema, "EMP_DETAILS_VIEW");
  EXPECT_EQ(schema.Views().GetDict("HR.EMP_DETAILS_VIEW"), details);
  EXPECT_TRUE(details->Valid);
  EXPECT_TRUE(details->HasExtDef());
  EXPECT_FALSE(details->IsReadOnly);
  // The definition is the query alone, without a CREATE VIEW head; whoever writes a script from
  // the model has to add the head.
  EXPECT_EQ(details->Definition(), "SELECT e.employee_id, e.first_name FROM employees e");
  EXPECT_NE(details->Modified(), 0);
  ASSERT_EQ(details->Properties().Count(), 1);
  auto* comment = dynamic_cast<TExtendedProperty*>(details->Properties().Get(0));
  EXPECT_EQ(comment->ParentType, "View");
  EXPECT_EQ(comment->PropValue.ToString(), "Employees with details");
  // View column names stay as the catalog gives them; hidden ones are left out.
  std::string columns;
  for (TObject* item : details->Columns())
    columns += (columns.empty() ? "" : ",") + dynamic_cast<TOracleColumn*>(item)->ColName;
  // The second name stays in small letters and without quotes, while the same kind of name on a
  // table column would be stored quoted. A comparison of view columns with table columns has to
  // allow for that.
  EXPECT_EQ(columns, "EMPLOYEE_ID,first_name");

  EXPECT_FALSE(View(schema, "BROKEN_V")->Valid);
  EXPECT_TRUE(View(schema, "NULL_STATUS_V")->Valid);
  EXPECT_TRUE(View(schema, "\"emp ro\"")->IsReadOnly);
  EXPECT_EQ(View(schema, "\"emp ro\"")->Columns().Count(), 1);
  TOracleView* object_view = View(schema, "EMP_OV");
  EXPECT_EQ(object_view->OIDText, "employee_id");
  EXPECT_EQ(object_view->TypeName, "EMP_T");
  EXPECT_EQ(object_view->Columns().Count(), 1) << "a Null hidden flag counts as visible";
  EXPECT_EQ(View(schema, "EMP_CHECK_V")->Properties().Count(), 0);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Works for key and check constraints alike, since both lists hold the same class. The cast result
// is used without a test, so the list passed in must hold constraints and nothing else. Gives
// nullptr for an unknown name.
TOracleConstraint* Constraint(const TBaseList& List, const std::string& Name) {
  for (TObject* item : List)
    if (auto* constraint = dynamic_cast<TOracleConstraint*>(item); constraint->ConstraintName == Name)
      return constraint;
  return nullptr;
}

TEST_F(TOracleTablesTest, KeyAndCheckConstraintsAttachToTheirTablesAndViews) {
  std::unique_ptr<TSchema> loaded = Load();
  ASSERT_TRUE(ok) << Alerts();
  auto& schema = dynamic_cast<TOracleSchema&>(*loaded);
  TOracleTable* employees = Table(schema, "EMPLOYEES");
  ASSERT_EQ(employees->Constraints().Count(), 3);
  TOracleConstraint* pk = Constraint(employees->Constraints(), "EMP_EMP_ID_PK");
  EXPECT_EQ(pk->ConstraintType, TConstraintType::ctPrimary);
  EXPECT_EQ(pk->InTable, employees);
  EXPECT_EQ(pk->IndexOwner, "HR");
  EXPECT_EQ(pk->Columns().Count(), 1);
  EXPECT_TRUE(pk->Validated);
  // Constraints are registered as name, dot, owner, which is the reverse of the owner, dot, name
  // used for tables, views and indexes. A key built the other way round finds nothing.
  EXPECT_EQ(employees->Constraints().GetDict("EMP_EMP_ID_PK.HR"), pk);
  TOracleConstraint* uk = Constraint(employees->Constraints(), "EMP_NAME_UK");
  EXPECT_EQ(uk->ConstraintType, TConstraintType::ctUnique);
  EXPECT_TRUE(uk->Deferrable);
  EXPECT_TRUE(uk->Deferred);
  EXPECT_TRUE(uk->Rely);
  EXPECT_EQ(uk->IndexOwner, "IDX_OWNER") << "an index in another schema";
  ASSERT_EQ(uk->Columns().Count(), 2);
  EXPECT_EQ(dynamic_cast<TOracleConstraintCol*>(uk->Columns().Get(1))->ColName, "NAME_N");
  // List positions start at 0 and the catalog's column positions at 1, so the column at index 1
  // carries position 2.
  EXPECT_EQ(dynamic_cast<TOracleConstraintCol*>(uk->Columns().Get(1))->ColPos, 2);
  EXPECT_EQ(Constraint(Table(schema, "COUNTRIES")->Constraints(), "COUNTRY_C_ID_PK")->IndexOwner, "HR")
      << "a Null index owner is the table's";

  // The generated NOT NULL check is the column's nullability; the other generated check is kept.
  ASSERT_EQ(employees->CheckConstraints().Count(), 2);
  TOracleConstraint* named = Constraint(employees->CheckConstraints(), "EMP_SAL_MIN");
  EXPECT_EQ(named->CheckClause, "employee_id > 0");
  EXPECT_FALSE(named->SystemGeneratedName);
  TOracleConstraint* generated = Constraint(employees->CheckConstraints(), "SYS_C0012");
  ASSERT_NE(generated, nullptr);
  EXPECT_TRUE(generated->SystemGeneratedName);
  EXPECT_TRUE(generated->Disabled);
  EXPECT_EQ(generated->Columns().Count(), 2);

  // A key of a table outside the schema filter is kept aside, not attached.
  EXPECT_EQ(Table(schema, "AUDIT_X")->Constraints().Count(), 0);
  EXPECT_EQ(loader->ConstraintDependencies.size(), 1u);
  // The map holds key constraints across tables: three of EMPLOYEES and the one of COUNTRIES make
  // 4. Checks are not in it, and the key of AUDIT_X is in the dependency list instead. The index
  // step uses this map to find the constraint that an index enforces.
  EXPECT_EQ(loader->Constraints.size(), 4u);
  EXPECT_TRUE(loader->Constraints.contains("EMP_NAME_UK.HR"));

  TOracleView* check_view = View(schema, "EMP_CHECK_V");
  // The check option of a view comes from a constraint row, and the view keeps its name as well as
  // the flag. It is not added to a constraint list.
  EXPECT_TRUE(check_view->WithCheck);
  EXPECT_EQ(check_view->WithCheckName, "SYS_C0013");
  EXPECT_FALSE(View(schema, "EMP_OV")->WithCheck);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Gives the first index with this name or nullptr. It sees just the list it is given: an index
// that enforces a key hangs on its constraint and is not found among the table's indexes.
TOracleIndex* TableIndex(const TBaseList& List, const std::string& Name) {
  for (TObject* item : List)
    if (auto* index = dynamic_cast<TOracleIndex*>(item); index->IndexName() == Name)
      return index;
  return nullptr;
}

// Lists the columns in index order and marks descending ones; ascending ones get no mark. An index
// on a falling column gives "\"HIRED\" DESC", and a two-column key gives "FIRST_NAME,NAME_N".
std::string IndexColumns(const TOracleIndex& Index) {
  std::string text;
  for (TObject* item : Index.Columns()) {
    auto* column = dynamic_cast<TOracleConstraintCol*>(item);
    text += (text.empty() ? "" : ",") + column->ColName +
            (column->SortDir == TSortDirection::sdDesc ? " DESC" : "");
  }
  return text;
}

TEST_F(TOracleTablesTest, IndexesGoToTheirConstraintsOrTablesWithTheirKindsAndStorage) {
  std::unique_ptr<TSchema> loaded = Load();
  ASSERT_TRUE(ok) << Alerts();
  auto& schema = dynamic_cast<TOracleSchema&>(*loaded);
  TOracleTable* employees = Table(schema, "EMPLOYEES");
  // The names go through a sorted set first, so the comparison below holds for any order in which
  // the indexes were attached to the table.
  std::set<std::string> sorted;
  for (TObject* item : employees->Indexes())
    sorted.insert(dynamic_cast<TOracleIndex*>(item)->IndexName());
  std::string names;
  for (const std::string& name : sorted)
    names += (names.empty() ? "" : ",") + name;
  // Key indexes belong to their constraints; another schema's plain index is left out.
  EXPECT_EQ(names, "EMP_BM_IX,EMP_DESC_IX,EMP_DOM_IX,EMP_NAME_FBI,EMP_PART_IX,EMP_REV_IX");

  TOracleConstraint* pk = Constraint(employees->Constraints(), "EMP_EMP_ID_PK");
  ASSERT_NE(pk->Indexed(), nullptr);
  EXPECT_EQ(pk->Indexed()->ClassName(), "TOracle11Index");
  EXPECT_TRUE(pk->Indexed()->IsUnique);
  // The second constraint on the same index gets a full copy, columns included.
  TOracleConstraint* uk_on_pk = Constraint(employees->Constraints(), "EMP_ID_UK");
  ASSERT_NE(uk_on_pk->Indexed(), nullptr);
  // Different addresses show that the constraints do not share one index object, and the column
  // check after it shows that the copy was not left empty.
  EXPECT_NE(uk_on_pk->Indexed(), pk->Indexed());
  EXPECT_EQ(IndexColumns(*uk_on_pk->Indexed()), "EMPLOYEE_ID");
  // An index in another schema, read through the extra list, enforces its constraint.
  TOracleConstraint* uk = Constraint(employees->Constraints(), "EMP_NAME_UK");
  ASSERT_NE(uk->Indexed(), nullptr);
  EXPECT_EQ(uk->Indexed()->IndexOwner, "IDX_OWNER");
  EXPECT_EQ(IndexColumns(*uk->Indexed()), "FIRST_NAME,NAME_N");

  // For a descending or function-based index the column text is the recorded expression, with its
  // own double quotes inside, and not the plain column name.
  EXPECT_EQ(IndexColumns(*TableIndex(employees->Indexes(), "EMP_DESC_IX")), "\"HIRED\" DESC");
  EXPECT_EQ(IndexColumns(*TableIndex(employees->Indexes(), "EMP_NAME_FBI")), "UPPER(\"FIRST_NAME\")");
  EXPECT_EQ(TableIndex(employees->Indexes(), "EMP_NAME_FBI")->IndexType, TIndexType::itFunction);
  TOracleIndex* reverse = TableIndex(employees->Indexes(), "EMP_REV_IX");
  EXPECT_EQ(reverse->IndexType, TIndexType::itReverse);
  EXPECT_TRUE(reverse->Compressed);
  EXPECT_EQ(reverse->CompressionKey, 1);
  // An empty text stands here for storage that has no value of its own. The field is text and not
  // a number, so 0 and "not given" stay distinct.
  EXPECT_EQ(reverse->InitialExtent, "");
  EXPECT_FALSE(reverse->Visible);
  TOracleIndex* domain = TableIndex(employees->Indexes(), "EMP_DOM_IX");
  EXPECT_EQ(domain->IndexType, TIndexType::itDomain);
  EXPECT_EQ(domain->DomainOwner, "CTXSYS");
  EXPECT_EQ(domain->DomainParams, "SYNC (ON COMMIT)");
  TOracleIndex* partitioned = TableIndex(employees->Indexes(), "EMP_PART_IX");
  EXPECT_TRUE(partitioned->PartitionLocal);
  EXPECT_EQ(partitioned->PartitionType, TPartitionType::ptRange);
  EXPECT_EQ(partitioned->PartitionSubType, TPartitionType::ptNone);
  EXPECT_EQ(partitioned->IndexGroup, "") << "a local index has no tablespace of its own";
  TOracleIndex* bitmap = TableIndex(employees->Indexes(), "EMP_BM_IX");
  EXPECT_EQ(bitmap->IndexType, TIndexType::itBitmap);
  ASSERT_EQ(bitmap->BitmapColumns().Count(), 1);
  EXPECT_EQ(dynamic_cast<TOracleConstraintCol*>(bitmap->BitmapColumns().Get(0))->InTableName, "DEPARTMENTS");
  // The index also points back to the table it was attached to. The joined table appears just in
  // the bitmap columns checked above.
  EXPECT_EQ(bitmap->InTableView, employees);

  // The key of an index-organised table is the table: its index is not kept.
  TOracleTable* countries = Table(schema, "COUNTRIES");
  TOracleConstraint* iot_pk = Constraint(countries->Constraints(), "COUNTRY_C_ID_PK");
  EXPECT_EQ(iot_pk->Indexed(), nullptr);
  EXPECT_EQ(iot_pk->IndexName, "COUNTRY_C_ID_PK");
  EXPECT_EQ(countries->Indexes().Count(), 0);

  TOracleCluster* cluster = Cluster(schema, "EMP_DEPT_CLU");
  EXPECT_EQ(cluster->Indexes().Count(), 1);
  // Indexes are registered as owner, dot, name, and those attached to clusters are in the map too.
  // The index of the schema outside the filter is neither attached nor registered.
  EXPECT_TRUE(loader->Indexes.contains("HR.EMP_DEPT_CLU_IX"));
  EXPECT_FALSE(loader->Indexes.contains("OTHER.EMP_OTHER_IX"));
}

TEST_F(TOracleTablesTest, TheExtraIndexListUsesEscapedLiteralsAndSplitsLongLists) {
  // The returned schema is not kept, so it is destroyed at the end of this statement. The loader's
  // constraint map still points into it, which is why the map must be cleared before the index
  // list is asked for.
  Load();
  ASSERT_TRUE(ok) << Alerts();
  TOracleConstraint odd;
  odd.ConstraintName = "ODD_PK";
  odd.IndexOwner = "\"HR'X\"";
  odd.IndexName = "\"it's\"";
  loader->Constraints.clear();
  loader->Constraints.emplace("ODD_PK.HR", &odd);
  // The outer double quotes are taken off both names and single quotes inside are doubled: the
  // owner stored as "HR'X" becomes the literal 'HR''X'. The text starts with "Or" because it is
  // appended to the owner condition of the index statement.
  EXPECT_EQ(loader->GetExtraIndexList("o", "n"), "Or (o = 'HR''X' And n In ('it''s'))");

  // The loader's map stores plain pointers, so this vector owns the constraints. The objects lie
  // on the heap behind unique pointers and keep their addresses when the vector grows.
  std::vector<std::unique_ptr<TOracleConstraint>> many;
  loader->Constraints.clear();
  // Oracle takes at most 1000 expressions in one In list, so 1001 names are the smallest number
  // that forces a split. The names are padded to four digits, IX0000 to IX1000, so their text
  // order equals their number order and the last one alone falls into the second group.
  for (int i = 0; i < 1001; ++i) {
    many.push_back(std::make_unique<TOracleConstraint>());
    many.back()->IndexOwner = "HRX"; // HR is in the filter, HRX is not
    many.back()->IndexName = fmt::format("IX{:04}", i);
    loader->Constraints.emplace(fmt::format("C{}.HR", i), many.back().get());
  }
  const std::string extra = loader->GetExtraIndexList("o", "n");
  // The expected last group is 36 characters long, line break included, so finding it at size - 36
  // proves that it ends the text and that its first occurrence is that end.
  EXPECT_EQ(extra.find("\r\nOr (o = 'HRX' And n In ('IX1000'))"), extra.size() - 36) << extra.substr(extra.size() - 80);
  // Counts quotes to show that no name was lost or doubled: 1001 names with 2 quotes give 2002,
  // and the owner literal, repeated in both groups, adds 4, so 2006 in all.
  EXPECT_EQ(std::count(extra.begin(), extra.end(), '\''), 2 * 1001 + 2 * 2);

  // A name no literal can carry leaves the list empty, told under "Extra Index List".
  loader->Constraints.clear();
  // The length is passed explicitly, because a string made from the literal alone would end at the
  // zero character and hold just "BAD".
  odd.IndexName = std::string("BAD\0IX", 6);
  loader->Constraints.emplace("ODD_PK.HR", &odd);
  // The load at the start of the test has already told alerts of its own, so the new one is found
  // by its position after them and not by comparing the whole text.
  const size_t before = loader->SchemaAlerts()->Count();
  EXPECT_EQ(loader->GetExtraIndexList("o", "n"), "");
  ASSERT_EQ(loader->SchemaAlerts()->Count(), before + 1);
  EXPECT_EQ(loader->SchemaAlerts()->Items(before)->Msg.rfind("Within:Extra Index List - ", 0), 0u)
      << loader->SchemaAlerts()->Items(before)->Msg;
  // The map points to objects that live on the stack of this test, while the loader belongs to the
  // fixture and outlives them. It is emptied so that no pointer to them stays behind.
  loader->Constraints.clear();
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Finds a foreign key of one table by its name, or gives nullptr. Names of keys on other tables
// are not seen.
TOracleForeignKey* ForeignKey(const TOracleTable& Table, const std::string& Name) {
  for (TObject* item : Table.ForeignKeys())
    if (auto* key = dynamic_cast<TOracleForeignKey*>(item); key->KeyName == Name)
      return key;
  return nullptr;
}

TEST_F(TOracleTablesTest, ForeignKeysResolveTheirReferencesOrAreReportedAndLeftOut) {
  std::unique_ptr<TSchema> loaded = Load();
  ASSERT_TRUE(ok) << Alerts();
  // The three messages of keys that cannot be kept, each once.
  EXPECT_EQ(Alerts(), "Within:Foreign Key - No reference table for foreign key EMP_MISSING_FK on HR.EMPLOYEES\n"
                      "Within:EMP_OTHER_FK - Foreign Key EMP_OTHER_FK on HR.EMPLOYEES has been ignored "
                      "most likely due to Schema filter.\n");
  auto& schema = dynamic_cast<TOracleSchema&>(*loaded);
  TOracleTable* employees = Table(schema, "EMPLOYEES");
  EXPECT_EQ(employees->ForeignKeys().Count(), 2);
  TOracleForeignKey* country = ForeignKey(*employees, "EMP_COUNTRY_FK");
  EXPECT_EQ(country->DeleteAction, TReferentialAction::raCascade);
  EXPECT_TRUE(country->Deferrable);
  // The reference is resolved to the table object itself, so the pointer must be the one in the
  // schema list. The referenced table has to be loaded before this step can link to it.
  EXPECT_EQ(country->RefTable, Table(schema, "COUNTRIES"));
  EXPECT_EQ(country->RefTableOwner, "HR");
  // Despite its name this field holds the referenced key constraint, here the primary key of
  // COUNTRIES, and not an index on the referencing side.
  EXPECT_EQ(country->FKIndex, "COUNTRY_C_ID_PK");
  TOracleForeignKey* names = ForeignKey(*employees, "EMP_NAME_FK");
  EXPECT_TRUE(names->Disabled);
  ASSERT_EQ(names->Columns().Count(), 2);
  // Columns and references are two lists of equal length read side by side: entry 1 of one belongs
  // to entry 1 of the other.
  ASSERT_EQ(names->References().Count(), 2);
  EXPECT_EQ(dynamic_cast<TOracleConstraintCol*>(names->References().Get(1))->ColName, "NAME_N");
  // A key may refer to its own table, so the step has to find the table it is just filling as a
  // target too.
  EXPECT_EQ(names->RefTable, employees);
  TOracleForeignKey* generated = ForeignKey(*Table(schema, "SALES_HIST"), "SYS_C0020");
  EXPECT_TRUE(generated->SysName);
  EXPECT_EQ(generated->DeleteAction, TReferentialAction::raSetNull);
  // The map holds the three keys that were kept, two of EMPLOYEES and one of SALES_HIST. The keys
  // named in the two alerts are not registered.
  EXPECT_EQ(loader->ForeignKeys.size(), 3u);
}

// These tests run single loader steps. They set up the answers with Prepare, make an empty schema
// with FreshSchema, call one step and then look at the schema, the alerts and the statements sent.
// Settings in info are changed before Prepare, and whatever an earlier step would have loaded is
// put into the schema by hand.
class TOracleTableStepsTest : public TOracleHRTest {};

// Without the DBA role or dictionary access only the user's own clusters are read: the
// catalog gives no owner, so the connected user owns them, through the identifier rule.
TEST_F(TOracleTableStepsTest, WithoutDictionaryAccessTheUsersOwnClustersAreRead) {
  // The text "<null>" stands for a Null cell. The step reads cells by position: 1 is the name, 5
  // the key size, 17 the cache flag and 23 the cluster type, while 0, the owner, stays Null here
  // on purpose.
  std::vector<std::string> row(26, "<null>");
  row[1] = "own clu";
  row[2] = "USERS";
  row[5] = "1024";
  row[17] = "Y";
  row[23] = "INDEX";
  std::vector<std::string> columns;
  for (int i = 0; i < 26; ++i)
    columns.push_back("C" + std::to_string(i));
  // The user name is in small letters so that the quoting can be seen: the cluster's owner becomes
  // "\"hr\"", while an unquoted HR would not show whether the rule had been applied.
  info.SetUserName("hr");
  Prepare({Answer(OracleClustersQuery(TOracleVersion::svo11_2i, false, ""), columns, {row}),
           Answer(OracleClusterColumnsQuery(false, ""), {"OWNER", "CLUSTER_NAME", "CLU", "TAB", "TABCOL"},
                  {{"<null>", "own clu", "DEPT_ID", "DEPARTMENTS", "DEPARTMENT_ID"}})});
  TOracleSchema& schema = FreshSchema(/*SelectAnyDictionary=*/false, /*DBARole=*/false);
  ASSERT_TRUE(loader->LoadClusters()) << Alerts();
  // The key columns are read first and the clusters second, so the columns are at hand when a
  // cluster row arrives. The answers above were given in the other order, which works because an
  // answer is found by its statement text.
  EXPECT_EQ(Sent(), (std::vector<std::string>{
                        db::NormalizeStatement(JoinOracleLines(OracleClusterColumnsQuery(false, ""))),
                        db::NormalizeStatement(JoinOracleLines(
                            OracleClustersQuery(TOracleVersion::svo11_2i, false, "")))}));
  // Run alone, the step leaves the cluster in the table list, since moving it to the cluster list
  // is a separate step of the full load.
  ASSERT_EQ(schema.Tables().Count(), 1);
  auto* cluster = dynamic_cast<TOracleCluster*>(schema.Tables().Get(0));
  ASSERT_NE(cluster, nullptr);
  EXPECT_EQ(cluster->GetOwner(), "\"hr\"") << "the user name passes the identifier rule";
  EXPECT_EQ(cluster->GetName(), "\"own clu\"");
  EXPECT_EQ(cluster->KeySize, 1024);
  EXPECT_TRUE(cluster->Cache);
  EXPECT_FALSE(cluster->HashCluster);
  EXPECT_EQ(schema.Tables().GetDict("\"hr\".\"own clu\""), cluster);
  ASSERT_EQ(cluster->ClusterColumns().Count(), 1);
  auto* key = dynamic_cast<TOracleClusterColumn*>(cluster->ClusterColumns().Get(0));
  // The key column takes the connected user's name as it is, without the quoting that the
  // cluster's owner went through, so the two texts cannot be compared directly.
  EXPECT_EQ(key->TableOwner, "hr");
  EXPECT_EQ(key->TableColumn, "DEPARTMENT_ID");
  EXPECT_EQ(Alerts(), "");
}


// Clusters report every tenth row against 500 and once at 100 of 100; a cancel ends the step
// with False; a key column row with Nulls gives its alerts and is still kept; a failing
// statement fails the step as "Load Clusters".
TEST_F(TOracleTableStepsTest, ClusterProgressNullKeyColumnsAndFailuresAreTold) {
  const TOracleVersion v = TOracleVersion::svo11_2i;
  const std::string filter = "NVL(c.owner,'$') IN ('HR')";
  std::vector<std::vector<std::string>> clusters;
  // Twelve rows pass the reporting point at row 10 and leave two rows after it. A cancel at that
  // point can thus be told from a run that simply reached its end.
  for (int i = 0; i < 12; ++i) {
    std::vector<std::string> row(26, "<null>");
    row[0] = "HR";
    row[1] = fmt::format("CLU{:02}", i + 1);
    row[23] = "INDEX";
    clusters.push_back(row);
  }
  // Builds the answers anew for each run. The error is put on the key column statement, the first
  // one sent, so a failing run ends before any cluster is read.
  const auto entries = [&](bool Fail) {
    db::TFixtureEntry columns = Answer(OracleClusterColumnsQuery(true, filter),
                                       {"OWNER", "CLUSTER_NAME", "CLU", "TAB", "TABCOL"},
                                       {{"HR", "CLU01", "<null>", "<null>", "<null>"}});
    if (Fail)
      columns.Error = db::TDbErrorInfo{.Message = "ORA-00942: table or view does not exist"};
    return std::vector<db::TFixtureEntry>{
        Answer(OracleClustersQuery(v, true, filter), std::vector<std::string>(26, "C"), clusters),
        columns};
  };
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "run through");
    Prepare(entries(false));
    TOracleSchema& schema = FreshSchema();
    std::vector<std::string> reports;
    loader->OnProcess = [&](const std::string& Msg, int Pos, int Total, TRunStatus& Status) {
      reports.push_back(fmt::format("{} {}/{}", Msg, Pos, Total));
      if (cancel)
        Status = TRunStatus::rsCancel;
    };
    EXPECT_EQ(loader->LoadClusters(), !cancel);
    if (cancel) {
      EXPECT_EQ(reports, std::vector<std::string>{"Loading Clusters 10/500"});
      // The report comes before its row is stored: at row 10 the clusters 1 to 9 are in the list,
      // and the cancel keeps the tenth out.
      EXPECT_EQ(schema.Tables().Count(), 9);
      continue;
    }
    EXPECT_EQ(reports, (std::vector<std::string>{"Loading Clusters 10/500", "Loading Clusters 100/100"}));
    ASSERT_EQ(schema.Tables().Count(), 12);
    // The key column row belongs to CLU01 alone. Its three empty values give three alerts, in the
    // order of the cells, and the column is attached all the same.
    auto* first = dynamic_cast<TOracleCluster*>(schema.Tables().GetDict("HR.CLU01"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ClusterColumns().Count(), 1);
    EXPECT_EQ(Alerts(), "Within:Value Assign - Cluster column is null\n"
                        "Within:Value Assign - Cluster table name is null\n"
                        "Within:Value Assign - Cluster table column is null\n");
  }
  Prepare(entries(true));
  FreshSchema();
  EXPECT_FALSE(loader->LoadClusters());
  EXPECT_EQ(Alerts().rfind("Within:Load Clusters - ORA-00942", 0), 0u) << Alerts();
}

// Progress is told every tenth table row under "Loading Tables", then at 90 and 100; a cancel
// ends the step with False, keeping the tables read before it.
TEST_F(TOracleTableStepsTest, TableProgressComesEveryTenthRowAndACancelEndsTheStep) {
  const TOracleVersion v = TOracleVersion::svo11_2i;
  // The filter texts come from connect, so this function may be called only after Prepare. That is
  // why the loop prepares with no answers first and adds these afterwards.
  const auto entries = [&] {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 12; ++i) {
      std::vector<std::string> row(49, "<null>");
      // In table rows the name comes first and the owner second, the other way round from cluster
      // rows. Swapping them here would register the tables as T01.HR and the later lookup would
      // find nothing.
      row[0] = fmt::format("T{:02}", i + 1);
      row[1] = "HR";
      rows.push_back(row);
    }
    return std::vector<db::TFixtureEntry>{
        Answer(OracleTablesQuery(v, connect->GetObjFilterQuery("tbls.table_name", "tbls.owner", "table")),
               std::vector<std::string>(49, "C"), rows),
        Answer(OracleExternalTablesQuery(connect->GetObjFilterQuery("etbl.table_name", "etbl.owner", "table")),
               std::vector<std::string>(7, "C"), {})};
  };
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "run through");
    Prepare({});
    TOracleSchema& schema = FreshSchema();
    recorded->AddEntries(entries());
    std::vector<std::string> reports;
    loader->OnProcess = [&](const std::string& Msg, int Pos, int Total, TRunStatus& Status) {
      reports.push_back(fmt::format("{} {}/{}", Msg, Pos, Total));
      if (cancel)
        Status = TRunStatus::rsCancel;
    };
    EXPECT_EQ(loader->LoadTables(), !cancel) << Alerts();
    if (cancel) {
      EXPECT_EQ(reports, std::vector<std::string>{"Loading Tables 10/1000"});
      EXPECT_EQ(schema.Tables().Count(), 9) << "the step ends before the tenth row";
    } else {
      EXPECT_EQ(reports, (std::vector<std::string>{"Loading Tables 10/1000", "Loading Tables 90/100",
                                                   "Loading Tables 100/100"}));
      EXPECT_EQ(schema.Tables().Count(), 12);
      EXPECT_NE(schema.Tables().GetDict("HR.T12"), nullptr);
    }
  }
}


// Each catalog text of a table row against what it sets: the three comments that hide a
// table, in any letter case and only at the start; every compression kind, and compression
// off whatever compress_for says; the duration and partitioning kinds; a type owner without
// a type name; a mapping table without its IOT name. External rows of tables not loaded pass
// over, and each external table takes only its own locations.
TEST_F(TOracleTableStepsTest, TableRowsFollowTheirCatalogTextsAndExternalRowsFindTheirTables) {
  const TOracleVersion v = TOracleVersion::svo11_2i;
  // One table row written as its differences: the map gives cell position and text, and the
  // positions not listed stay Null. This keeps a case readable although a row has 49 cells.
  struct TRow {
    const char* Name;
    std::map<int, const char*> Cells;
  };
  // Position 2 is the table comment, 6 the index-organised kind, 36 and 37 the compression switch
  // and its kind, 38 and 39 the partitioning kind and sub-kind, and 27 the duration. For T1, 24 is
  // the type owner, 19 the logging flag, 26 the temporary flag and 30 the read-only flag.
  const TRow rows[] = {
      {"H1", {{2, "TEMPORARY UPDATABLE SNAPSHOT LOG"}}},
      {"H2", {{2, "log of updates to snapshot table HR.T"}}},
      {"H3", {{2, "The snapshot log for master table HR.T"}}},
      {"C1", {{36, "ENABLED"}, {37, "OLTP"}, {27, "SYS$TRANSACTION"}, {38, "SYSTEM"}}},
      {"C2", {{36, "ENABLED"}, {37, "QUERY LOW"}, {38, "LIST"}, {39, "REFERENCE"}}},
      {"C3", {{36, "ENABLED"}, {37, "ARCHIVE LOW"}, {38, "INTERVAL"}}},
      {"C4", {{36, "ENABLED"}, {37, "ARCHIVE HIGH"}}},
      {"C5", {{36, "ENABLED"}, {37, "DIRECT LOAD ONLY"}}},
      {"C6", {{36, "ENABLED"}, {37, "FOR ALL OPERATIONS"}}},
      {"C7", {{36, "ENABLED"}, {37, "BASIC"}}},
      {"C8", {{36, "DISABLED"}, {37, "OLTP"}}},
      {"T1", {{24, "HR"}, {19, "NO"}, {30, "YES"}, {26, "  Y"}}},
      {"M1", {{6, "IOT_MAPPING"}}},
  };
  std::vector<std::vector<std::string>> cells;
  for (const TRow& row : rows) {
    std::vector<std::string> line(49, "<null>");
    line[0] = row.Name;
    line[1] = "HR";
    for (const auto& [at, text] : row.Cells)
      line[at] = text;
    cells.push_back(line);
  }
  Prepare({});
  const std::string filter = connect->GetObjFilterQuery("tbls.table_name", "tbls.owner", "table");
  const std::string external = connect->GetObjFilterQuery("etbl.table_name", "etbl.owner", "table");
  // External rows hold owner, table, driver, directory, access text, reject limit and location.
  // The row without owner and name and the one for GONE match no table. H1 has two rows in
  // sequence and H2 follows at once, so a location carried over to the next table would show in
  // the checks.
  recorded->AddEntries(
      {Answer(OracleTablesQuery(v, filter), std::vector<std::string>(49, "C"), cells),
       Answer(OracleExternalTablesQuery(external), std::vector<std::string>(7, "C"),
              {{"<null>", "<null>", "ORACLE_LOADER", "D", "A", "0", "none.csv"},
               {"HR", "GONE", "ORACLE_LOADER", "D", "A", "0", "gone.csv"},
               {"HR", "H1", "ORACLE_LOADER", "DIR1", "A1", "5", "a.csv"},
               {"HR", "H1", "ORACLE_LOADER", "DIR1", "A1", "5", "b.csv"},
               {"HR", "H2", "ORACLE_LOADER", "DIR2", "A2", "UNLIMITED", "c.csv"},
               {"HR", "C2", "ORACLE_LOADER", "DIR3", "A3", "0", "<null>"}})});
  TOracleSchema& schema = FreshSchema();
  ASSERT_TRUE(loader->LoadTables()) << Alerts();
  const auto table = [&](const char* Name) {
    auto* found = dynamic_cast<TOracleTable*>(schema.Tables().GetDict(std::string("HR.") + Name));
    EXPECT_NE(found, nullptr) << Name;
    return found;
  };
  EXPECT_TRUE(table("H1")->Hidden);
  EXPECT_TRUE(table("H2")->Hidden);
  // H3 has the same words as H2 in the comment but starts with "The", so it shows that the text is
  // not searched in the middle.
  EXPECT_FALSE(table("H3")->Hidden) << "the words count only at the start";
  const std::pair<const char*, TCompressFor> kinds[] = {
      {"C1", TCompressFor::cfOLTP},         {"C2", TCompressFor::cfQueryLow},
      {"C3", TCompressFor::cfArchiveLow},   {"C4", TCompressFor::cfArchiveHigh},
      {"C5", TCompressFor::cfDirectLoadOnly}, {"C6", TCompressFor::cfForAllOperations},
      {"C7", TCompressFor::cfBasic},        {"C8", TCompressFor::cfOff}};
  // C8 is the pair to C1: both say OLTP, but the switch in cell 36 is DISABLED, and that decides
  // before the kind is looked at.
  for (const auto& [name, kind] : kinds)
    EXPECT_EQ(table(name)->CompressFor, kind) << name;
  EXPECT_EQ(table("C1")->Duration, TTableDuration::tdTransaction);
  EXPECT_EQ(table("C1")->PartitionType, TPartitionType::ptSystem);
  EXPECT_EQ(table("C2")->PartitionType, TPartitionType::ptList);
  EXPECT_EQ(table("C2")->PartitionSubType, TPartitionType::ptReference);
  // INTERVAL is not among the recognised kinds, so the table ends as not partitioned and no alert
  // is told for the text.
  EXPECT_EQ(table("C3")->PartitionType, TPartitionType::ptNone);
  TOracleTable* typed = table("T1");
  EXPECT_EQ(typed->TypeOwner, "") << "a type owner without a type name is no object table";
  EXPECT_FALSE(typed->Logging);
  EXPECT_TRUE(typed->IsReadOnly);
  EXPECT_TRUE(typed->Temporary) << "the temporary text is trimmed";
  EXPECT_EQ(table("M1")->IOTType, TIOTType::itMapping);
  // The order shows the path of the step: the mapping table's alert comes from the table rows, and
  // the three for external tables follow, because that statement is read after the tables exist.
  EXPECT_EQ(Alerts(), "Within:Value Assign - Table IOT name is null\n"
                      "Within:Value Assign - External table owner is null\n"
                      "Within:Value Assign - External table name is null\n"
                      "Within:Value Assign - External location is null\n");

  EXPECT_EQ(schema.Tables().GetDict("HR.GONE"), nullptr);
  EXPECT_EQ(table("C2")->ExternalDirectory, "DIR3");
  EXPECT_EQ(table("C2")->ExternalLocations().Count(), 1) << "a Null location is kept empty";
  EXPECT_EQ(table("H1")->ExternalLocations().CommaText(), "a.csv,b.csv");
  EXPECT_EQ(table("H1")->ExternalDirectory, "DIR1");
  EXPECT_EQ(table("H1")->ExternalRejectLimit, "5");
  EXPECT_EQ(table("H2")->ExternalLocations().CommaText(), "c.csv");
  EXPECT_EQ(table("H2")->ExternalAccess, "A2");
  EXPECT_EQ(table("C1")->ExternalLocations().Count(), 0);
}

// The columns step on its own: nothing to read without tables; columns of tables not loaded are
// dropped without an alert; an 11.1 server's LOB storage is the 8 class; progress counts from
// the first row against the number of tables; a cancel or a failing statement ends the step.
TEST_F(TOracleTableStepsTest, ColumnsStepRunsOnlyWithTablesAndReportsProgressCancelAndFailure) {
  // This first Prepare also gives the test a connection, from which the function below takes its
  // filter texts before the loop prepares the first case.
  Prepare({});
  FreshSchema();
  EXPECT_TRUE(loader->LoadColumns());
  EXPECT_TRUE(Sent().empty()) << "a schema without tables runs no query";

  const auto entries = [&](bool FailLobs) {
    std::vector<std::vector<std::string>> rows;
    // Appends one column row: owner, table, position, name and type go to cells 0, 1, 2, 3 and 5.
    // The remaining cells, apart from the flag in 12, stay Null and leave the defaults in place.
    const auto column = [&](const std::string& Table, const std::string& Name, int Id,
                            const std::string& Type) {
      std::vector<std::string> row(23, "<null>");
      row[0] = "HR";
      row[1] = Table;
      row[2] = std::to_string(Id);
      row[3] = Name;
      row[5] = Type;
      row[12] = "Y";
      rows.push_back(row);
    };
    // This row goes first on purpose. It is counted for progress although its table is unknown, so
    // the columns of T take the positions 1 to 12 behind it.
    column("GONE", "X", 1, "NUMBER"); // a table the tables step did not load
    for (int i = 1; i <= 12; ++i)
      column("T", fmt::format("C{:02}", i), i, i == 1 ? "CLOB" : "NUMBER");
    std::vector<std::string> lob(20, "<null>");
    lob[0] = "HR";
    lob[1] = "T";
    lob[2] = "C01";
    lob[4] = "USERS";
    // The LOB statement differs by server version, so the version here has to fit the 11.1 text
    // given to Prepare below; the answer would not match otherwise.
    db::TFixtureEntry lobs = Answer(OracleLobsQuery(TOracleVersion::svo11i,
                                                    connect->GetColFilterQuery("l.column_name", "l.owner")),
                                    std::vector<std::string>(20, "C"), {lob});
    if (FailLobs)
      lobs.Error = db::TDbErrorInfo{.Message = "ORA-00942: table or view does not exist"};
    return std::vector<db::TFixtureEntry>{
        Answer(OracleColumnsQuery(connect->GetColFilterQuery("cols.qualified_col_name", "cols.owner")),
               std::vector<std::string>(23, "C"), rows),
        Answer(OracleRefsQuery(connect->GetColFilterQuery("r.column_name", "r.owner")),
               std::vector<std::string>(7, "C"), {}),
        lobs,
        Answer(OracleVArraysQuery(connect->GetColFilterQuery("v.parent_table_column", "v.owner")),
               std::vector<std::string>(9, "C"), {})};
  };
  struct TCase {
    const char* Name;
    bool Cancel, FailLobs, Result;
    std::vector<std::string> Reports;
    int Columns;
  };
  // In the cancelled case position 0 is the dropped GONE row and positions 1 to 9 are C01 to C09,
  // so nine columns are in when position 10 is reported. In the failing case no column arrives at
  // all, because the LOB rows are read before the column rows.
  for (const TCase& c :
       {TCase{"run through", false, false, true,
              {"Loading Columns 0/1", "Loading Columns 10/1", "Loading Columns 100/100"}, 12},
        TCase{"cancelled at the tenth row", true, false, false,
              {"Loading Columns 0/1", "Loading Columns 10/1"}, 9},
        TCase{"a failing LOB statement", false, true, false, {}, 0}}) {
    SCOPED_TRACE(c.Name);
    Prepare(entries(c.FailLobs), "11.1.0.7.0");
    TOracleSchema& schema = FreshSchema();
    auto table = std::make_unique<TOracleTable>();
    table->SetOwner("HR");
    table->SetName("T");
    // The plain pointer is taken before the table is moved into the schema, which owns it
    // afterwards. The name it is registered under must be owner, dot, name, as the step looks it
    // up that way.
    TOracleTable* t = table.get();
    schema.Tables().AddDict("HR.T", std::move(table));
    std::vector<std::string> reports;
    loader->OnProcess = [&](const std::string& Msg, int Pos, int Total, TRunStatus& Status) {
      reports.push_back(fmt::format("{} {}/{}", Msg, Pos, Total));
      // The first report comes at position 0, so a cancel there would load nothing. Waiting for
      // the second report puts the cancel at position 10.
      if (c.Cancel && reports.size() == 2)
        Status = TRunStatus::rsCancel;
    };
    EXPECT_EQ(loader->LoadColumns(), c.Result);
    EXPECT_EQ(reports, c.Reports);
    EXPECT_EQ(t->Columns().Count(), c.Columns);
    if (c.FailLobs) {
      EXPECT_EQ(Alerts().rfind("Within:Load Columns - ORA-00942", 0), 0u) << Alerts();
      continue;
    }
    EXPECT_EQ(Alerts(), "") << "columns of a table not loaded are dropped silently";
    auto* clob = dynamic_cast<TOracleColumn*>(t->Columns().Get(0));
    ASSERT_NE(clob->Lob(), nullptr);
    EXPECT_EQ(clob->Lob()->ClassName(), "TOracle8Lob") << "servers before 11.2";
    EXPECT_EQ(clob->Lob()->Tablespace, "\"USERS\"");
  }
}


// Each LOB catalog text against what it sets (cache, encryption, compression, deduplication,
// format, the SYS_ names in any case), and the alerts of a REF row without its names and of a
// column row without a name or a data type, which is still loaded; a VARCHAR2 counted in bytes
// says BYTE.
TEST_F(TOracleTableStepsTest, LobTextsMapToTheirKindsAndNamelessColumnsAreTold) {
  const TOracleVersion v = TOracleVersion::svo12;
  std::vector<std::vector<std::string>> rows;
  // Appends a column row for table T. Cell 11 is the length unit, where B stands for bytes; it is
  // set on the BLOB rows too but shows in the size type of the VARCHAR2 column.
  const auto column = [&](const std::string& Name, int Id, const std::string& Type) {
    std::vector<std::string> row(23, "<null>");
    row[0] = "HR";
    row[1] = "T";
    row[2] = std::to_string(Id);
    row[3] = Name;
    row[5] = Type;
    row[11] = "B";
    rows.push_back(row);
  };
  for (int i = 1; i <= 4; ++i)
    column(fmt::format("L{}", i), i, "BLOB");
  column("V", 5, "VARCHAR2");
  // A row with neither name nor type still makes a column, the sixth, and causes the last two
  // alerts.
  column("<null>", 6, "<null>");
  // Segment, index, cache, encrypt, compression, deduplication, format (positions 3, 5, 10, 12-14, 16).
  const auto lob = [](const char* Name, const char* Segment, const char* Index, const char* Cache,
                      const char* Encrypt, const char* Compression, const char* Dedup,
                      const char* Format) {
    std::vector<std::string> row(20, "<null>");
    row[0] = "HR";
    row[1] = "T";
    row[2] = Name;
    row[3] = Segment;
    row[5] = Index;
    row[10] = Cache;
    row[12] = Encrypt;
    row[13] = Compression;
    row[14] = Dedup;
    row[16] = Format;
    return row;
  };
  // L1 has system names in mixed letter case, and both are dropped. L3 is the near miss: SYSLOB
  // starts with SYS but lacks the underscore, so it is kept. L3 also leaves most texts Null, to
  // show what each field falls back to.
  const std::vector<std::vector<std::string>> lobs = {
      lob("L1", "sys_lob0000012345C00002$$", "Sys_Il0000012345C00002$$", "YES", "YES", "LOW", "NO",
          "ENDIAN SPECIFIC"),
      lob("L2", "L2_SEG", "L2_IDX", "NO", "NO", "HIGH", "LOB", "NOT APPLICABLE"),
      lob("L3", "SYSLOB", "<null>", "<null>", "<null>", "NO", "<null>", "<null>"),
      lob("L4", "<null>", "<null>", "CACHEREADS", "NONE", "NONE", "NONE", "ENDIAN NEUTRAL")};
  Prepare({}, "12.2.0.1.0");
  recorded->AddEntries(
      {Answer(OracleColumnsQuery(connect->GetColFilterQuery("cols.qualified_col_name", "cols.owner")),
              std::vector<std::string>(23, "C"), rows),
       Answer(OracleRefsQuery(connect->GetColFilterQuery("r.column_name", "r.owner")),
              std::vector<std::string>(7, "C"),
              {{"<null>", "<null>", "<null>", "NO", "YES", "<null>", "<null>"}}),
       Answer(OracleLobsQuery(v, connect->GetColFilterQuery("l.column_name", "l.owner")),
              std::vector<std::string>(20, "C"), lobs),
       Answer(OracleVArraysQuery(connect->GetColFilterQuery("v.parent_table_column", "v.owner")),
              std::vector<std::string>(9, "C"), {})});
  TOracleSchema& schema = FreshSchema();
  auto owned = std::make_unique<TOracleTable>();
  owned->SetOwner("HR");
  owned->SetName("T");
  TOracleTable* table = owned.get();
  schema.Tables().AddDict("HR.T", std::move(owned));
  ASSERT_TRUE(loader->LoadColumns()) << Alerts();
  ASSERT_EQ(table->Columns().Count(), 6);
  const auto storage = [&](int At) {
    const TOracleLob* found = dynamic_cast<TOracleColumn*>(table->Columns().Get(At))->Lob();
    EXPECT_NE(found, nullptr) << At;
    return found;
  };
  struct TCase {
    const char* Segment;
    const char* Index;
    TLobCacheMode Cache;
    TLobEncrypt Encrypt;
    TLobCompression Compression;
    TLobDeduplication Dedup;
    TLobFormat Format;
  };
  // Entry i here belongs to entry i of the rows above and to column i of the table, so the lists
  // must keep the same order. For L3 the Null texts end as no cache, no encryption kind, no
  // deduplication kind and a format that does not apply.
  const TCase cases[] = {
      {"", "", TLobCacheMode::lcmYes, TLobEncrypt::leYes, TLobCompression::lcLow,
       TLobDeduplication::ldNo, TLobFormat::lfSpecific},
      {"L2_SEG", "L2_IDX", TLobCacheMode::lcmNo, TLobEncrypt::leNo, TLobCompression::lcHigh,
       TLobDeduplication::ldLob, TLobFormat::lfNA},
      {"SYSLOB", "", TLobCacheMode::lcmNo, TLobEncrypt::leNone, TLobCompression::lcNo,
       TLobDeduplication::ldNone, TLobFormat::lfNA},
      {"", "", TLobCacheMode::lcmCacheReads, TLobEncrypt::leNone, TLobCompression::lcNone,
       TLobDeduplication::ldNone, TLobFormat::lfNeutral}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i + 1);
    const TOracleLob* found = storage(i);
    const TCase& c = cases[i];
    EXPECT_EQ(found->ClassName(), "TOracle11Lob");
    EXPECT_EQ(found->Segment, c.Segment);
    EXPECT_EQ(found->Index, c.Index);
    EXPECT_EQ(found->Cache, c.Cache);
    EXPECT_EQ(found->Encrypt, c.Encrypt);
    EXPECT_EQ(found->Compression, c.Compression);
    EXPECT_EQ(found->Deduplication, c.Dedup);
    EXPECT_EQ(found->Format, c.Format);
    // None of the rows sets a value for this, so 10 is the default that a Null leaves untouched.
    EXPECT_EQ(found->PCTVersion, 10);
  }
  EXPECT_EQ(dynamic_cast<TOracleColumn*>(table->Columns().Get(4))->SizeType, "BYTE");
  // A REF row without its names tells each, in the row's order (an alert text is told once).
  EXPECT_EQ(Alerts(), "Within:Value Assign - Scope table owner is null\n"
                      "Within:Value Assign - Scope table name is null\n"
                      "Within:Value Assign - Scope table column is null\n"
                      "Within:Value Assign - Column name is null for table HR.T\n"
                      "Within:Value Assign - Column datatype is null for table HR.T\n");
}

// The families the model holds nothing for only report, and a cancel there fails the step; the
// queue step reports once at its end, and not at all when the filter skips queues.
TEST_F(TOracleTableStepsTest, ReportOnlyStepsAndTheQueueStepReportOnceAndCanBeCancelled) {
  // A case pairs the text of the progress report with the step as a pointer to a member function,
  // so the four steps can run through the same loop.
  struct TCase {
    const char* Text;
    bool (TOracleLoad::*Run)();
  };
  const std::vector<TCase> cases = {{"Loading Load Index Types", &TOracleLoad::LoadIndexTypes},
                                    {"Loading Transformations", &TOracleLoad::LoadTransformations},
                                    {"Loading Operators", &TOracleLoad::LoadOperators},
                                    {"Loading Queues", &TOracleLoad::LoadQueues}};
  for (const TCase& c : cases)
    for (const bool cancel : {false, true}) {
      SCOPED_TRACE(std::string(c.Text) + (cancel ? " cancelled" : ""));
      Prepare({});
      // The queue answer is given in all cases, although one step alone asks for it. For the other
      // three the check on sent statements shows that it was not used.
      recorded->AddEntries({Answer(OracleQueuesQuery(connect->GetObjFilterQuery("q.name", "q.owner", "queue")),
                                   {"OWNER", "NAME", "QUEUE_TABLE", "QUEUE_TYPE"},
                                   {{"HR", "jobs q", "JOBS_QT", "NORMAL_QUEUE"}})});
      TOracleSchema& schema = FreshSchema();
      std::vector<std::string> reports;
      loader->OnProcess = [&](const std::string& Msg, int Pos, int Total, TRunStatus& Status) {
        reports.push_back(fmt::format("{} {}/{}", Msg, Pos, Total));
        if (cancel)
          Status = TRunStatus::rsCancel;
      };
      // A unique pointer has no operator for pointers to members, so the plain pointer is taken
      // first.
      EXPECT_EQ((loader.get()->*c.Run)(), !cancel);
      EXPECT_EQ(reports, std::vector<std::string>{std::string(c.Text) + " 100/100"});
      EXPECT_EQ(Alerts(), "");
      if (c.Run == &TOracleLoad::LoadQueues) {
        // The report comes at the end of the step, so the queue is already stored when the cancel
        // is seen: the step gives False, yet this count is 1 in both runs.
        ASSERT_EQ(schema.Queues().Count(), 1);
        EXPECT_NE(schema.Queues().GetDict("HR.\"jobs q\""), nullptr) << "registered quoted";
        EXPECT_EQ(dynamic_cast<TOracleQueue*>(schema.Queues().Get(0))->QueueTable, "JOBS_QT");
      } else {
        EXPECT_TRUE(Sent().empty()) << "no catalog query";
      }
    }
  // A report that fails is told under the step's own name and fails the step.
  const std::pair<bool (TOracleLoad::*)(), const char*> failing[] = {
      {&TOracleLoad::LoadIndexTypes, "Index Types"},
      {&TOracleLoad::LoadTransformations, "Load Transformations"},
      {&TOracleLoad::LoadOperators, "Load Operators"}};
  for (const auto& [run, object] : failing) {
    SCOPED_TRACE(object);
    Prepare({});
    FreshSchema();
    loader->OnProcess = [](const std::string&, int, int, TRunStatus&) {
      // An exception thrown by the progress callback must not leave the step. It is caught inside,
      // turned into an alert that carries its text, and the step gives False.
      throw std::runtime_error("the progress window is gone");
    };
    EXPECT_FALSE((loader.get()->*run)());
    EXPECT_EQ(Alerts(), fmt::format("Within:{} - the progress window is gone\n", object));
  }
  Prepare({});
  FreshSchema();
  connect->SetObjFilter("{Queue}");
  // A count is enough here, because a step that is skipped by the filter must make no report
  // whatever, not even the final one.
  int reports = 0;
  loader->OnProcess = [&](const std::string&, int, int, TRunStatus&) { ++reports; };
  EXPECT_TRUE(loader->LoadQueues());
  EXPECT_EQ(reports, 0);
  EXPECT_TRUE(Sent().empty());
}

// View progress carries the total 1000 up to and including row 1000, then 2000; a failing view
// or view column statement fails its step with its own alert.
TEST_F(TOracleTableStepsTest, ViewProgressGrowsItsTotalAndFailuresAreTold) {
  const TOracleVersion v = TOracleVersion::svo11_2i;
  Prepare({});
  const std::string filter = connect->GetObjFilterQuery("vws.view_name", "vws.owner", "view");
  const std::string column_filter = connect->GetColFilterQuery("vcols.column_name", "vcols.owner");
  std::vector<std::vector<std::string>> rows;
  // The total grows past row 1000, and reports come every tenth row, so 1010 is the smallest
  // number of rows that shows a report with the larger total.
  for (int i = 1; i <= 1010; ++i) {
    std::vector<std::string> row(12, "<null>");
    row[0] = fmt::format("V{:04}", i);
    row[1] = "HR";
    row[3] = "select 1 from dual";
    rows.push_back(row);
  }
  rows[4][0] = "aq$_jobs_v"; // an advanced-queuing view, in any letter case
  Prepare({Answer(OracleViewsQuery(v, filter), std::vector<std::string>(12, "C"), rows)});
  TOracleSchema& schema = FreshSchema();
  std::vector<std::string> reports;
  loader->OnProcess = [&](const std::string& Msg, int Pos, int Total, TRunStatus&) {
    // Keeps the reports around the change of the total and the final one. The first 98 reports,
    // rows 10 to 980, would add nothing to the comparison.
    if (Pos >= 990 || Total == 100)
      reports.push_back(fmt::format("{} {}/{}", Msg, Pos, Total));
  };
  ASSERT_TRUE(loader->LoadViews()) << Alerts();
  EXPECT_EQ(reports, (std::vector<std::string>{"Loading Views 990/1000", "Loading Views 1000/1000",
                                               "Loading Views 1010/2000", "Loading Views 100/100"}));
  // The renamed row is counted for progress like the others but not stored, so 1010 rows give 1009
  // views.
  EXPECT_EQ(schema.Views().Count(), 1009);
  EXPECT_EQ(schema.Views().GetDict("HR.\"aq$_jobs_v\""), nullptr);

  for (const bool columns : {false, true}) {
    SCOPED_TRACE(columns ? "view columns" : "views");
    // The rows do not matter for a statement that fails, so one column name and no rows are enough
    // to build the answer.
    db::TFixtureEntry failing = columns ? Answer(OracleViewColumnsQuery(column_filter), {"A"}, {})
                                        : Answer(OracleViewsQuery(v, filter), {"A"}, {});
    failing.Error = db::TDbErrorInfo{.Message = "ORA-00942: table or view does not exist"};
    Prepare({failing});
    FreshSchema();
    EXPECT_FALSE(columns ? loader->LoadViewColumns() : loader->LoadViews());
    EXPECT_EQ(Alerts().rfind(columns ? "Within:View Columns - ORA-00942" : "Within:Load Views - ORA-00942", 0),
              0u)
        << Alerts();
  }
}


// {View} skips the views step; Null view fields give their alerts and the view is still kept;
// an unreadable last DDL time keeps the view's own; view column rows with Nulls give theirs,
// with progress every tenth row against 500.
TEST_F(TOracleTableStepsTest, ViewStepsSkipTellNullsAndReportColumnProgress) {
  const TOracleVersion v = TOracleVersion::svo11_2i;
  Prepare({});
  connect->SetObjFilter("{View}");
  FreshSchema();
  EXPECT_TRUE(loader->LoadViews());
  EXPECT_TRUE(Sent().empty());

  Prepare({});
  // The filter texts are taken once from the connection and reused for the answers of the next two
  // Prepare calls, which need them before those connections are set up.
  const std::string filter = connect->GetObjFilterQuery("vws.view_name", "vws.owner", "view");
  const std::string column_filter = connect->GetColFilterQuery("vcols.column_name", "vcols.owner");
  std::vector<std::string> view(12, "<null>");
  view[0] = "V1";
  view[1] = "HR";
  // Cell 2 is the last change time. The text cannot be read as a time, and no alert is told for
  // it, as the single alert further down shows.
  view[2] = "not a time";
  std::vector<std::vector<std::string>> columns;
  // Eleven complete rows carry the count past the report at row 10. The three rows after them each
  // lack something: the owner, the view name, or both the column name and the hidden flag.
  for (int i = 1; i <= 11; ++i)
    columns.push_back({"HR", "V1", fmt::format("C{}", i), std::to_string(i), "NO"});
  columns.push_back({"<null>", "V1", "X", "12", "NO"});
  columns.push_back({"HR", "<null>", "X", "13", "NO"});
  columns.push_back({"HR", "V1", "<null>", "14", "<null>"});
  Prepare({Answer(OracleViewsQuery(v, filter), std::vector<std::string>(12, "C"), {view}),
           Answer(OracleViewColumnsQuery(column_filter), {"O", "T", "C", "I", "H"}, columns)});
  TOracleSchema& schema = FreshSchema();
  std::vector<std::string> reports;
  loader->OnProcess = [&](const std::string& Msg, int Pos, int Total, TRunStatus&) {
    reports.push_back(fmt::format("{} {}/{}", Msg, Pos, Total));
  };
  ASSERT_TRUE(loader->LoadViews());
  ASSERT_EQ(schema.Views().Count(), 1);
  auto* loaded = dynamic_cast<TOracleView*>(schema.Views().Get(0));
  EXPECT_EQ(loaded->Modified(), TOracleView().Modified()) << "the unreadable time is passed over";
  EXPECT_EQ(loaded->Definition(), "");
  EXPECT_TRUE(loaded->Valid);
  EXPECT_EQ(Alerts(), "Within:Value Assign - View definition is null\n");
  ASSERT_TRUE(loader->LoadViewColumns());
  // Eleven named columns and the nameless one make 12. The two rows without an owner or a view
  // name cannot find their view, so they add alerts but no column.
  EXPECT_EQ(loaded->Columns().Count(), 12) << "the column without a name is still added";
  // Both steps ran on the same loader, so the alert of the views step is still first. The two
  // blanks after "owner" are part of the message.
  EXPECT_EQ(Alerts(), "Within:Value Assign - View definition is null\n"
                      "Within:Value Assign - View col owner  is null\n"
                      "Within:Value Assign - View view name is null\n"
                      "Within:Value Assign - View col name is null\n");
  EXPECT_EQ(reports, (std::vector<std::string>{"Loading Views 100/100", "Loading View Columns 10/500",
                                               "Loading View Columns 100/100"}));

  // A view row without name and owner tells both.
  std::vector<std::string> nameless(12, "<null>");
  // A definition is given so that the result shows the two alerts for name and owner and no third
  // one.
  nameless[3] = "select 1 from dual";
  Prepare({Answer(OracleViewsQuery(v, filter), std::vector<std::string>(12, "C"), {nameless})});
  FreshSchema();
  ASSERT_TRUE(loader->LoadViews());
  EXPECT_EQ(Alerts(), "Within:Value Assign - View name is null\nWithin:Value Assign - View owner is null\n");
}

// The constraints step on a 10g server: the statement asks for read-only views (type O), which
// mark their view; a key over three columns takes its rows in order and the next constraint
// starts after them; constraints of tables not loaded pass silently; progress counts from the
// first row against 500; a failing statement fails the step with its alert.
TEST_F(TOracleTableStepsTest, ConstraintsStepReadsOldServersReadOnlyViewsAndConsecutiveKeyRows) {
  const TOracleVersion v = TOracleVersion::svo10i;
  // The statement is a list of lines, and count looks for a line equal to the whole text. Any
  // count above zero turns into true, so the check says that the line is present.
  EXPECT_TRUE(std::ranges::count(OracleConstraintsQuery(v, ""), "WHERE cons.constraint_type IN ('P', 'U', 'C', 'V', 'O')"));
  EXPECT_TRUE(std::ranges::count(OracleConstraintsQuery(TOracleVersion::svo11i, ""),
                                 "WHERE cons.constraint_type IN ('P', 'U', 'C', 'V')"));
  // Cells 0 to 3 are owner, table or view, constraint name and type, 6 says whether the name was
  // given by the user, and 11 and 12 are the column and its position. The index cells stay Null,
  // which matters for the index owner checked at the end.
  const auto row = [](const std::string& Table, const std::string& Name, const std::string& Type,
                      const std::string& Column, const std::string& Position) {
    std::vector<std::string> r(17, "<null>");
    r[0] = "HR";
    r[1] = Table;
    r[2] = Name;
    r[3] = Type;
    r[6] = "USER NAME";
    r[11] = Column;
    r[12] = Position;
    return r;
  };
  // A key takes up one row per column, and the step joins neighbouring rows that belong to the
  // same constraint. The rows of one key must therefore stand together, as T_PK does with A, B and
  // C before T_UK begins.
  const std::vector<std::vector<std::string>> rows = {
      row("GONE", "GONE_PK", "P", "ID", "1"),
      row("RO_V", "SYS_C0099", "O", "<null>", "<null>"),
      row("T", "T_PK", "P", "A", "1"),
      row("T", "T_PK", "P", "B", "2"),
      row("T", "T_PK", "P", "C", "3"),
      row("T", "T_UK", "U", "D", "1")};
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "failing" : "reading");
    Prepare({}, "10.2.0.5.0");
    db::TFixtureEntry answer =
        Answer(OracleConstraintsQuery(v, connect->GetObjFilterQuery("cons.constraint_name", "cons.owner", "constraint")),
               std::vector<std::string>(17, "C"), rows);
    if (fail)
      answer.Error = db::TDbErrorInfo{.Message = "ORA-00942: table or view does not exist"};
    recorded->AddEntries({answer});
    TOracleSchema& schema = FreshSchema();
    auto table = std::make_unique<TOracleTable>();
    table->SetOwner("HR");
    table->SetName("T");
    TOracleTable* t = table.get();
    schema.Tables().AddDict("HR.T", std::move(table));
    auto view = std::make_unique<TOracleView>();
    view->SetOwner("HR");
    // Constraint rows of type O name a view in the table cell, so the view has to be in the schema
    // under the same owner and name for the mark to reach it.
    view->SetName("RO_V");
    TOracleView* ro = view.get();
    schema.Views().AddDict("HR.RO_V", std::move(view));
    std::vector<std::string> reports;
    loader->OnProcess = [&](const std::string& Msg, int Pos, int Total, TRunStatus&) {
      reports.push_back(fmt::format("{} {}/{}", Msg, Pos, Total));
    };
    EXPECT_EQ(loader->LoadConstraints(), !fail);
    if (fail) {
      EXPECT_EQ(Alerts().rfind("Within:Load Constraints - ORA-00942", 0), 0u) << Alerts();
      continue;
    }
    EXPECT_EQ(Alerts(), "") << "a constraint of a table not loaded passes silently";
    EXPECT_EQ(reports, (std::vector<std::string>{"Loading Constraints 0/500", "Loading Constraints 100/100"}));
    EXPECT_TRUE(ro->IsReadOnly);
    ASSERT_EQ(t->Constraints().Count(), 2);
    auto* pk = dynamic_cast<TOracleConstraint*>(t->Constraints().GetDict("T_PK.HR"));
    ASSERT_NE(pk, nullptr);
    std::string columns;
    for (TObject* item : pk->Columns()) {
      auto* column = dynamic_cast<TOracleConstraintCol*>(item);
      // Joins name and position in one text, so "A1 B2 C3 " checks that no row was lost, that the
      // order held and that the D of the next key did not slip in.
      columns += column->ColName + std::to_string(column->ColPos) + " ";
    }
    EXPECT_EQ(columns, "A1 B2 C3 ");
    auto* uk = dynamic_cast<TOracleConstraint*>(t->Constraints().GetDict("T_UK.HR"));
    ASSERT_NE(uk, nullptr);
    EXPECT_EQ(uk->Columns().Count(), 1);
    EXPECT_EQ(uk->IndexOwner, "") << "no index named, no index owner";
    // The two keys of T are registered. The read-only row becomes a flag on its view, and the key
    // of GONE has no table to belong to.
    EXPECT_EQ(loader->Constraints.size(), 2u);
  }
}


// A schema included by a name with a blank or a quote keeps its keys: the loader matches the
// catalog's owners against the names of the include list, blanks and quotes and all, so the
// key constraints of its tables are not taken for another schema's.
TEST_F(TOracleTableStepsTest, KeysOfSchemasNamedWithBlanksOrQuotesStayWithTheirTables) {
  // The list is SQL text, so the quote inside O'BRIEN is doubled. The loader has to undo this to
  // compare with the catalog, which gives the bare name. The setting is made before Prepare so
  // that the connection and the loader both see it.
  info.SetSchemaToInclude("'My Schema','O''BRIEN'");
  // The owner arrives as the catalog writes it, with neither single nor double quotes, although
  // the tables below are registered under quoted owners.
  const auto row = [](const std::string& Owner, const std::string& Name) {
    std::vector<std::string> r(17, "<null>");
    r[0] = Owner;
    r[1] = "T";
    r[2] = Name;
    r[3] = "P";
    r[6] = "USER NAME";
    r[11] = "ID";
    r[12] = "1";
    return r;
  };
  Prepare({});
  const std::string filter = connect->GetObjFilterQuery("cons.constraint_name", "cons.owner", "constraint");
  recorded->AddEntries({Answer(OracleConstraintsQuery(TOracleVersion::svo11_2i, filter),
                               std::vector<std::string>(17, "C"),
                               {row("My Schema", "T_PK"), row("O'BRIEN", "OB_PK")})});
  TOracleSchema& schema = FreshSchema();
  EXPECT_EQ(loader->SchemaFilter(), "'My Schema','O''BRIEN'");
  EXPECT_EQ(loader->SchemaFilterNames(), (std::vector<std::string>{"My Schema", "O'BRIEN"}));
  std::vector<TOracleTable*> tables;
  // Both tables are called T, so the owner alone decides which one gets which key. An owner
  // matched wrongly would leave one table with no key.
  for (const char* owner : {"\"My Schema\"", "\"O'BRIEN\""}) {
    auto table = std::make_unique<TOracleTable>();
    table->SetOwner(owner);
    table->SetName("T");
    // The pointer is stored before the move hands the table to the schema; after the move the
    // local variable would be empty.
    tables.push_back(table.get());
    schema.Tables().AddDict(std::string(owner) + ".T", std::move(table));
  }
  ASSERT_TRUE(loader->LoadConstraints()) << Alerts();
  EXPECT_TRUE(loader->ConstraintDependencies.empty()) << "no key taken for another schema's";
  for (TOracleTable* table : tables) {
    SCOPED_TRACE(table->GetOwner());
    EXPECT_EQ(table->Constraints().Count(), 1);
  }
  EXPECT_EQ(loader->Constraints.size(), 2u);
}


// Nulls in constraint rows give their alerts and the row is still read with the defaults: a
// row without owner or table finds no parent, one without a type is passed over, and a key
// without name, column or position is still kept (an alert repeated at once is kept once).
TEST_F(TOracleTableStepsTest, ConstraintRowsWithNullsTellEachMissingValue) {
  const TOracleVersion v = TOracleVersion::svo11_2i;
  const auto row = [](const std::string& Owner, const std::string& Table, const std::string& Name,
                      const std::string& Type) {
    std::vector<std::string> r(17, "<null>");
    r[0] = Owner;
    r[1] = Table;
    r[2] = Name;
    r[3] = Type;
    return r;
  };
  Prepare({});
  recorded->AddEntries(
      {Answer(OracleConstraintsQuery(v, connect->GetObjFilterQuery("cons.constraint_name", "cons.owner", "constraint")),
              std::vector<std::string>(17, "C"),
              {row("<null>", "<null>", "X_UK", "U"), row("HR", "T", "T_X", "<null>"),
               row("HR", "T", "<null>", "P")})});
  TOracleSchema& schema = FreshSchema();
  auto table = std::make_unique<TOracleTable>();
  table->SetOwner("HR");
  table->SetName("T");
  TOracleTable* t = table.get();
  schema.Tables().AddDict("HR.T", std::move(table));
  ASSERT_TRUE(loader->LoadConstraints()) << Alerts();
  // The first row tells its two values and nothing about its empty column, so columns are read
  // only once a parent is found. The three last alerts come from the third row, whose table
  // exists.
  EXPECT_EQ(Alerts(), "Within:Value Assign - Constraint owner is null\n"
                      "Within:Value Assign - Constraint owner name is null\n"
                      "Within:Value Assign - Constraint type is null\n"
                      "Within:Value Assign - Constraint name is null\n"
                      "Within:Value Assign - Constraint column name is null\n"
                      "Within:Value Assign - Constraint column position is null\n");
  ASSERT_EQ(t->Constraints().Count(), 1);
  auto* pk = dynamic_cast<TOracleConstraint*>(t->Constraints().Get(0));
  EXPECT_EQ(pk->ConstraintType, TConstraintType::ctPrimary);
  ASSERT_EQ(pk->Columns().Count(), 1);
  // A Null position is stored as 0, which no catalog position uses, since those start at 1.
  EXPECT_EQ(dynamic_cast<TOracleConstraintCol*>(pk->Columns().Get(0))->ColPos, 0);
}

// Without a schema filter the extra index list names every loaded key constraint's index, so
// an index the object filter leaves out (a system schema, a name pattern) still reaches its
// key; owners and names are sorted with letter case ignored. The index statement carries it.
TEST_F(TOracleTableStepsTest, WithoutASchemaFilterTheExtraIndexListNamesEveryKeysIndex) {
  info.SetSchemaToInclude("");
  Prepare({});
  FreshSchema();
  // The loader holds a schema filter of its own, so it is emptied here in addition to the include
  // list in info. With a filter in force, indexes of the listed schemas would be left out of the
  // text.
  loader->SetSchemaFilter("");
  std::vector<std::unique_ptr<TOracleConstraint>> keys;
  // The keys are given out of order and with mixed letter case. Compared byte by byte, capital
  // letters come before small ones and 'app' would be last; with case ignored it comes before HR,
  // and pk_a comes before PK_B.
  for (const auto& [owner, name] : std::vector<std::pair<std::string, std::string>>{
           {"OTHER", "UK_C"}, {"HR", "PK_B"}, {"HR", "\"pk_a\""}, {"\"app\"", "PK_D"}}) {
    keys.push_back(std::make_unique<TOracleConstraint>());
    keys.back()->ConstraintName = name;
    keys.back()->IndexOwner = owner;
    keys.back()->IndexName = name;
    loader->Constraints.emplace(name + "." + owner, keys.back().get());
  }
  const std::string extra = loader->GetExtraIndexList("inds.owner", "inds.index_name");
  EXPECT_EQ(extra, "Or (inds.owner = 'app' And inds.index_name In ('PK_D'))\r\n"
                   "Or (inds.owner = 'HR' And inds.index_name In ('pk_a', 'PK_B'))\r\n"
                   "Or (inds.owner = 'OTHER' And inds.index_name In ('UK_C'))");

  const TOracleVersion v = TOracleVersion::svo11_2i;
  // The extra list is part of the statement text, so the answer must be built with exactly the
  // text the loader will make again from the same constraints.
  recorded->AddEntries({Answer(OracleIndexesQuery(v, connect->GetObjFilterQuery("inds.index_name", "inds.owner", "index"),
                                                  extra),
                               std::vector<std::string>(45, "C"), {})});
  recorded->ClearStatements();
  EXPECT_TRUE(loader->LoadIndexes()) << Alerts();
  // One statement also means that the bitmap join statement was not sent, as there was no index to
  // read join columns for.
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_NE(Sent()[0].find("Or (inds.owner = 'OTHER' And inds.index_name In ('UK_C'))"), std::string::npos);
  EXPECT_EQ(Alerts(), "");
}


// The indexes step on a 10g server: plain index objects and a statement selecting nulls for
// visibility and interval; a one-column index on a nested-table column takes its unique key
// away with it; an index whose table was not loaded passes silently; "DEFAULT" storage is
// empty; progress starts at the first index; a failing statement fails the step with its alert.
TEST_F(TOracleTableStepsTest, IndexesStepOnAnOldServerDropsNestedKeysAndUnloadedTablesIndexes) {
  const TOracleVersion v = TOracleVersion::svo10i;
  const std::vector<std::string> lines = OracleIndexesQuery(v, "", "");
  EXPECT_TRUE(std::ranges::count(lines, "null as visibility,"));
  EXPECT_TRUE(std::ranges::count(lines, "null as interval,"));
  EXPECT_TRUE(std::ranges::count(OracleIndexesQuery(TOracleVersion::svo11i, "", ""), "inds.visibility,"));
  // Cells 0 and 1 are the index owner and name, 2 the type, 3 to 5 the table's owner, name and
  // kind, and 16 to 20 describe the column: its table, name, position and direction. The table is
  // therefore named twice in a row and both places are filled alike.
  const auto row = [](const std::string& Index, const std::string& Table, const std::string& Column) {
    std::vector<std::string> r(45, "<null>");
    r[0] = "HR";
    r[1] = Index;
    r[2] = "NORMAL";
    r[3] = r[16] = "HR";
    r[4] = r[17] = Table;
    r[5] = "TABLE";
    r[7] = "UNIQUE";
    r[18] = Column;
    r[19] = "1";
    r[20] = "ASC";
    r[24] = "DEFAULT";
    return r;
  };
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "failing" : "reading");
    Prepare({}, "10.2.0.5.0");
    db::TFixtureEntry answer =
        Answer(OracleIndexesQuery(v, connect->GetObjFilterQuery("inds.index_name", "inds.owner", "index"), ""),
               std::vector<std::string>(45, "C"),
               {row("GONE_IX", "GONE", "ID"), row("T_IX", "T", "A"), row("T_NT_UK", "T", "NT")});
    if (fail)
      answer.Error = db::TDbErrorInfo{.Message = "ORA-00942: table or view does not exist"};
    recorded->AddEntries({answer});
    TOracleSchema& schema = FreshSchema();
    auto table = std::make_unique<TOracleTable>();
    table->SetOwner("HR");
    table->SetName("T");
    TOracleTable* t = table.get();
    schema.Tables().AddDict("HR.T", std::move(table));
    auto nested = std::make_unique<TOracleColumn>();
    nested->ColName = "NT";
    nested->NestTable = "T_NT_STORE";
    // The schema list takes a plain pointer and the table takes ownership, so this line has to
    // come before the move that follows.
    schema.NestedTables().Add(nested.get());
    t->Columns().Add(std::move(nested));
    auto key = std::make_unique<TOracleConstraint>();
    key->ConstraintName = "T_NT_UK";
    key->IndexOwner = "HR";
    key->IndexName = "T_NT_UK";
    key->InTable = t;
    // The index step finds the constraint through the loader's map by index owner and name, while
    // the table's own list owns the object. Both must be filled, as the constraints step would
    // have done.
    loader->Constraints.emplace("T_NT_UK.HR", key.get());
    t->Constraints().AddDict("T_NT_UK.HR", std::move(key));
    std::vector<std::string> reports;
    loader->OnProcess = [&](const std::string& Msg, int Pos, int Total, TRunStatus&) {
      reports.push_back(fmt::format("{} {}/{}", Msg, Pos, Total));
    };
    EXPECT_EQ(loader->LoadIndexes(), !fail);
    if (fail) {
      EXPECT_EQ(Alerts().rfind("Within:Load Indexes - ORA-00942", 0), 0u) << Alerts();
      continue;
    }
    EXPECT_EQ(Alerts(), "") << "an index of a table not loaded passes silently";
    EXPECT_EQ(reports, (std::vector<std::string>{"Loading Indexes 0/500", "Loading Indexes 100/100"}));
    EXPECT_EQ(t->Constraints().Count(), 0) << "the nested-table key goes with its index";
    // The map points to an object that the table has just given up, so the entry has to be taken
    // out together with the constraint or it would point to nothing.
    EXPECT_FALSE(loader->Constraints.contains("T_NT_UK.HR"));
    ASSERT_EQ(t->Indexes().Count(), 1);
    auto* index = dynamic_cast<TOracleIndex*>(t->Indexes().Get(0));
    EXPECT_EQ(index->IndexName(), "T_IX");
    EXPECT_EQ(index->ClassName(), "TOracleIndex") << "servers before 11.1";
    EXPECT_EQ(index->InitialExtent, "");
    EXPECT_EQ(index->InTableView, t);
    // T_IX alone is registered: the index of GONE found no table and the nested-table index was
    // dropped.
    EXPECT_EQ(loader->Indexes.size(), 1u);
  }
}


// Each index catalog text against what it sets: the other index kinds, the partitioning kinds
// (read only for a partitioned index; RANGE is no subpartitioning kind; a global index keeps its
// tablespace), the flags; the Null alerts of an index and of its column rows; progress every
// tenth index, where a cancel ends the step with the indexes read so far.
TEST_F(TOracleTableStepsTest, IndexRowsFollowTheirCatalogTextsAndTellTheirNulls) {
  const TOracleVersion v = TOracleVersion::svo11_2i;
  struct TRow {
    const char* Name;
    const char* Type;
    std::map<int, const char*> Cells;
  };
  // Cell 38 says whether the index is partitioned, 39 and 40 give kind and count, 41 and 42 the
  // same for subpartitions, 43 the interval and 44 whether it is local or global. For I10, 6 marks
  // a system name, 8 the status, 33 logging and 37 visibility.
  const TRow rows[] = {
      {"I01", "FUNCTION-BASED NORMAL/REV", {}},
      {"I02", "FUNCTION-BASED BITMAP", {}},
      {"I03", "CLUSTER", {}},
      {"I04", "IOT - TOP", {}},
      {"I05", "XMLINDEX", {}},
      {"I06", "NORMAL", {{38, "YES"}, {39, "HASH"}, {41, "RANGE"}, {44, "GLOBAL"}}},
      {"I07", "NORMAL", {{38, "YES"}, {39, "SYSTEM"}, {41, "LIST"}}},
      {"I08", "NORMAL", {{38, "YES"}, {39, "LIST"}, {40, "4"}, {41, "SYSTEM"}, {42, "2"}, {43, "X"}}},
      {"I09", "NORMAL", {{38, "NO"}, {39, "RANGE"}, {40, "4"}}},
      {"I10", "NORMAL", {{6, "Y"}, {8, "UNUSABLE"}, {33, "YES"}, {37, "VISIBLE"}}},
      {"I11", "NORMAL", {{16, "<null>"}, {17, "<null>"}, {18, "<null>"}, {19, "<null>"}}},
      {"I12", "<null>", {}},
  };
  std::vector<std::vector<std::string>> cells;
  for (const TRow& row : rows) {
    std::vector<std::string> r(45, "<null>");
    r[0] = "HR";
    r[1] = row.Name;
    r[2] = row.Type;
    r[3] = r[16] = "HR";
    r[4] = r[17] = "T";
    r[5] = "TABLE";
    r[11] = "TS1";
    r[18] = "A";
    r[19] = "1";
    r[20] = "ASC";
    // The differences are written last, so they can also put Nulls over the values filled in
    // above, as I11 does for its column cells.
    for (const auto& [at, text] : row.Cells)
      r[at] = text;
    cells.push_back(r);
  }
  // Copies the row of I12, which has no type, and takes away owner and name too. The alert about
  // the type has the same text for both rows and appears once in the result.
  std::vector<std::string> nameless = cells.back();
  nameless[0] = nameless[1] = "<null>";
  cells.push_back(nameless);
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "read through");
    Prepare({});
    recorded->AddEntries({Answer(OracleIndexesQuery(v, connect->GetObjFilterQuery("inds.index_name", "inds.owner", "index"), ""),
                                 std::vector<std::string>(45, "C"), cells)});
    TOracleSchema& schema = FreshSchema();
    auto owned = std::make_unique<TOracleTable>();
    owned->SetOwner("HR");
    owned->SetName("T");
    TOracleTable* table = owned.get();
    schema.Tables().AddDict("HR.T", std::move(owned));
    std::vector<std::string> reports;
    loader->OnProcess = [&](const std::string& Msg, int Pos, int Total, TRunStatus& Status) {
      reports.push_back(fmt::format("{} {}/{}", Msg, Pos, Total));
      if (cancel && Pos == 10)
        Status = TRunStatus::rsCancel;
    };
    EXPECT_EQ(loader->LoadIndexes(), !cancel);
    if (cancel) {
      EXPECT_EQ(reports, (std::vector<std::string>{"Loading Indexes 0/500", "Loading Indexes 10/500"}));
      // Positions count from 0 here, so ten indexes, I01 to I10, are in when position 10 is
      // reported. The cluster step counts from 1 and keeps nine at the same report.
      EXPECT_EQ(table->Indexes().Count(), 10);
      continue;
    }
    EXPECT_EQ(reports, (std::vector<std::string>{"Loading Indexes 0/500", "Loading Indexes 10/500",
                                                 "Loading Indexes 100/100"}));
    const auto index = [&](const char* Name) {
      for (TObject* item : table->Indexes())
        if (auto* found = dynamic_cast<TOracleIndex*>(item); found->IndexName() == Name)
          return found;
      ADD_FAILURE() << Name;
      // The cast gives this return the same type as the one in the loop; a bare nullptr would keep
      // the compiler from deducing one return type for the function.
      return static_cast<TOracleIndex*>(nullptr);
    };
    const std::pair<const char*, TIndexType> kinds[] = {
        {"I01", TIndexType::itFunctionReverse}, {"I02", TIndexType::itFunctionBitmap},
        {"I03", TIndexType::itCluster},         {"I04", TIndexType::itIOT},
        {"I05", TIndexType::itXML},             {"I06", TIndexType::itIndex},
        {"I12", TIndexType::itIndex}};
    for (const auto& [name, kind] : kinds)
      EXPECT_EQ(index(name)->IndexType, kind) << name;
    // The kind HASH is taken from cell 39, while RANGE in cell 41 is not a valid sub-kind and
    // leaves none. A mapping shared by both cells would give ptRange here.
    EXPECT_EQ(index("I06")->PartitionType, TPartitionType::ptHash);
    EXPECT_EQ(index("I06")->PartitionSubType, TPartitionType::ptNone);
    EXPECT_FALSE(index("I06")->PartitionLocal);
    EXPECT_EQ(index("I06")->IndexGroup, "TS1") << "a global index keeps its tablespace";
    EXPECT_EQ(index("I07")->PartitionType, TPartitionType::ptSystem);
    EXPECT_EQ(index("I07")->PartitionSubType, TPartitionType::ptList);
    TOracleIndex* list = index("I08");
    EXPECT_EQ(list->PartitionType, TPartitionType::ptList);
    EXPECT_EQ(list->PartitionSubType, TPartitionType::ptSystem);
    EXPECT_EQ(list->PartitionCount, 4);
    EXPECT_EQ(list->PartitionSubCount, 2);
    EXPECT_EQ(list->PartitionInterval, "X");
    EXPECT_FALSE(index("I09")->Partitioned);
    EXPECT_EQ(index("I09")->PartitionType, TPartitionType::ptNone) << "read only when partitioned";
    // The row gives a count of 4, but cell 38 says NO, so the count keeps the default of a new
    // index. The other partition cells are not looked at either.
    EXPECT_EQ(index("I09")->PartitionCount, TOracleIndex().PartitionCount);
    TOracleIndex* flags = index("I10");
    EXPECT_TRUE(flags->SysName);
    EXPECT_TRUE(flags->Unusable);
    EXPECT_TRUE(flags->Logging);
    EXPECT_TRUE(flags->Visible);
    EXPECT_FALSE(index("I01")->Visible);
    EXPECT_FALSE(index("I01")->Logging);
    ASSERT_EQ(index("I11")->Columns().Count(), 1);
    EXPECT_EQ(dynamic_cast<TOracleConstraintCol*>(index("I11")->Columns().Get(0))->ColPos, 0);
    EXPECT_EQ(Alerts(), "Within:Value Assign - Index column table owner is null\n"
                        "Within:Value Assign - Index column table name is null\n"
                        "Within:Value Assign - Index column name is null\n"
                        "Within:Value Assign - Index column position not set\n"
                        "Within:Value Assign - Index type is null\n"
                        "Within:Value Assign - Index owner is null\n"
                        "Within:Value Assign - Index name is null\n");
    // There are 13 rows and 12 indexes.
    EXPECT_EQ(table->Indexes().Count(), 12) << "the index without an owner is outside the filter";
  }
}

// A view's index that enforces the view's key goes to that key; the join columns of each kept
// bitmap index are read in order (two for one, one for the other), and join rows of an index
// not kept are passed over.
TEST_F(TOracleTableStepsTest, ViewKeysTakeTheirIndexAndBitmapJoinIndexesTheirJoinColumns) {
  const TOracleVersion v = TOracleVersion::svo11_2i;
  const auto row = [](const char* Name, const char* Type, const char* Table, const char* Kind) {
    std::vector<std::string> r(45, "<null>");
    r[0] = "HR";
    r[1] = Name;
    r[2] = Type;
    r[3] = r[16] = "HR";
    r[4] = r[17] = Table;
    r[5] = Kind;
    r[18] = "A";
    r[19] = "1";
    r[20] = "ASC";
    return r;
  };
  Prepare({});
  // Two statements are answered. Their filters differ in the owner column, inds.owner in one and
  // inds.index_owner in the other, so the filter of the first cannot be reused for the second.
  recorded->AddEntries(
      {Answer(OracleIndexesQuery(v, connect->GetObjFilterQuery("inds.index_name", "inds.owner", "index"), ""),
              std::vector<std::string>(45, "C"),
              {row("B1", "BITMAP", "T", "TABLE"), row("B2", "BITMAP", "T", "TABLE"),
               row("V_IX", "NORMAL", "V", "VIEW")}),
       Answer(OracleBitmapJoinQuery(connect->GetObjFilterQuery("inds.index_name", "inds.index_owner", "index")),
              std::vector<std::string>(8, "C"),
              {{"HR", "B0", "HR", "D", "X", "HR", "T", "X"},
               {"HR", "B1", "HR", "DEPTS", "KEY_ID", "HR", "T", "DEPT_ID"},
               {"HR", "B1", "HR", "LOCS", "KEY_ID", "HR", "T", "LOC_ID"},
               {"HR", "B2", "HR", "JOBS", "KEY_ID", "HR", "T", "JOB_ID"}})});
  TOracleSchema& schema = FreshSchema();
  auto owned = std::make_unique<TOracleTable>();
  owned->SetOwner("HR");
  owned->SetName("T");
  TOracleTable* table = owned.get();
  schema.Tables().AddDict("HR.T", std::move(owned));
  auto owned_view = std::make_unique<TOracleView>();
  owned_view->SetOwner("HR");
  owned_view->SetName("V");
  TOracleView* view = owned_view.get();
  schema.Views().AddDict("HR.V", std::move(owned_view));
  auto key = std::make_unique<TOracleConstraint>();
  key->ConstraintName = "V_PK";
  key->IndexOwner = "HR";
  key->IndexName = "V_IX";
  TOracleConstraint* view_key = key.get();
  // Registered under constraint name and owner, while the match with the index row goes by
  // IndexOwner and IndexName. The key and its index have different names here, so a match by
  // constraint name would find nothing.
  loader->Constraints.emplace("V_PK.HR", view_key);
  view->Constraints().AddDict("V_PK.HR", std::move(key));

  ASSERT_TRUE(loader->LoadIndexes()) << Alerts();
  ASSERT_NE(view_key->Indexed(), nullptr);
  EXPECT_EQ(view_key->Indexed()->IndexName(), "V_IX");
  EXPECT_EQ(view_key->Indexed()->InTableView, view);
  // An index that enforces a key belongs to the constraint, for views as well as tables, so the
  // list of the view stays empty.
  EXPECT_EQ(view->Indexes().Count(), 0);
  ASSERT_EQ(table->Indexes().Count(), 2);
  // Writes the join columns of one index as inner table and column, an equals sign, and outer
  // table and column. For B1 this gives two pairs in the order of the rows.
  const auto joins = [&](int At) {
    std::string text;
    for (TObject* item : dynamic_cast<TOracleIndex*>(table->Indexes().Get(At))->BitmapColumns()) {
      auto* column = dynamic_cast<TOracleConstraintCol*>(item);
      text += column->InTableName + "." + column->InColName + "=" + column->OutTableName + "." +
              column->OutColName + ";";
    }
    return text;
  };
  EXPECT_EQ(joins(0), "DEPTS.KEY_ID=T.DEPT_ID;LOCS.KEY_ID=T.LOC_ID;");
  EXPECT_EQ(joins(1), "JOBS.KEY_ID=T.JOB_ID;");
  // The two bitmap indexes and the index held by the view's key are all registered, whatever
  // object they hang on.
  EXPECT_EQ(loader->Indexes.size(), 3u);
}

// A foreign key referencing a view's key is warned about and dropped; one of a table not loaded
// passes silently; a failing statement fails the step with "Load FKs".
TEST_F(TOracleTableStepsTest, ForeignKeysToViewsAreWarnedAboutAndFailuresAreTold) {
  // Cells 0 to 2 are the owner, table and name of the foreign key, 3 and 4 the owner and name of
  // the key it refers to, and 10 and 11 its column and position.
  const auto row = [](const std::string& Table, const std::string& Name, const std::string& Ref) {
    std::vector<std::string> r(14, "<null>");
    r[0] = "HR";
    r[1] = Table;
    r[2] = Name;
    r[3] = "HR";
    r[4] = Ref;
    r[10] = "A";
    r[11] = "1";
    return r;
  };
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "failing" : "reading");
    Prepare({});
    db::TFixtureEntry answer =
        Answer(OracleForeignKeysQuery(connect->GetObjFilterQuery("cons.constraint_name", "cons.owner", "foreign key")),
               std::vector<std::string>(14, "C"), {row("GONE", "GONE_FK", "V_PK"), row("T", "T_V_FK", "V_PK")});
    if (fail)
      answer.Error = db::TDbErrorInfo{.Message = "ORA-00942: table or view does not exist"};
    recorded->AddEntries({answer});
    TOracleSchema& schema = FreshSchema();
    auto table = std::make_unique<TOracleTable>();
    table->SetOwner("HR");
    table->SetName("T");
    TOracleTable* t = table.get();
    schema.Tables().AddDict("HR.T", std::move(table));
    auto view = std::make_unique<TOracleView>();
    view->SetOwner("HR");
    view->SetName("V");
    TOracleView* v = view.get();
    schema.Views().AddDict("HR.V", std::move(view));
    auto key = std::make_unique<TOracleConstraint>();
    key->ConstraintName = "V_PK";
    // The key points to a view as its parent, and this is how the step can see that the reference
    // leads to a view and not to a table.
    key->InTable = v;
    loader->Constraints.emplace("V_PK.HR", key.get());
    v->Constraints().Add(std::move(key));
    EXPECT_EQ(loader->LoadForeignKeys(), !fail);
    if (fail) {
      EXPECT_EQ(Alerts().rfind("Within:Load FKs - ORA-00942", 0), 0u) << Alerts();
      continue;
    }
    // GONE_FK refers to the same view key but brings no message: the referencing table is looked
    // up first, and the row ends there. T_V_FK gets two messages, one for the view and one because
    // no table was found.
    EXPECT_EQ(Alerts(), "Within:T_V_FK - Foreign Key Reference T_V_FK to View not supported.\n"
                        "Within:Foreign Key - No reference table for foreign key T_V_FK on HR.T\n");
    EXPECT_EQ(t->ForeignKeys().Count(), 0);
    EXPECT_TRUE(loader->ForeignKeys.empty());
  }
}


// The object types step: with no types it still makes its final report; progress comes every
// tenth type against 500 and a cancel ends it with False, keeping what was read; a failing
// statement fails it with "Load UDTs".
TEST_F(TOracleTableStepsTest, ObjectTypesStepReportsCancelsAndTellsFailures) {
  struct TCase {
    const char* Name;
    int Types;
    bool Cancel, Fail, Result;
    std::vector<std::string> Reports;
    int Loaded;
  };
  // The expected numbers follow from the report at type 10 being made before that type is stored:
  // a cancel out of 12 leaves 9. A failing statement makes no report, not even the final one.
  for (const TCase& c :
       {TCase{"no types", 0, false, false, true, {"Loading User Defined Data Types 100/100"}, 0},
        TCase{"cancelled", 12, true, false, false, {"Loading User Defined Data Types 10/500"}, 9},
        TCase{"failing", 0, false, true, false, {}, 0}}) {
    SCOPED_TRACE(c.Name);
    Prepare({});
    std::vector<std::vector<std::string>> rows;
    for (int i = 1; i <= c.Types; ++i)
      rows.push_back({"HR", fmt::format("T{:02}", i), "VALID", "<null>", "<null>", "<null>"});
    db::TFixtureEntry types =
        Answer(OracleTypesQuery(connect->GetObjFilterQuery("typs.type_name", "typs.owner", "user defined type")),
               std::vector<std::string>(6, "C"), rows);
    if (c.Fail)
      types.Error = db::TDbErrorInfo{.Message = "ORA-00942: table or view does not exist"};
    recorded->AddEntries(
        {types, Answer(OracleCollectionTypesQuery(connect->GetObjFilterQuery("", "cols.owner", "user defined type")),
                       std::vector<std::string>(7, "C"), {})});
    TOracleSchema& schema = FreshSchema();
    std::vector<std::string> reports;
    loader->OnProcess = [&](const std::string& Msg, int Pos, int Total, TRunStatus& Status) {
      reports.push_back(fmt::format("{} {}/{}", Msg, Pos, Total));
      if (c.Cancel)
        Status = TRunStatus::rsCancel;
    };
    EXPECT_EQ(loader->LoadUDTs(), c.Result);
    EXPECT_EQ(reports, c.Reports);
    EXPECT_EQ(schema.UDTs().Count(), c.Loaded);
    if (c.Fail) {
      EXPECT_EQ(Alerts().rfind("Within:Load UDTs - ORA-00942", 0), 0u) << Alerts();
    }
    else
      EXPECT_EQ(Alerts(), "");
  }
}


// The code steps: the procedures step ticks under "Loading Procedures/Functions" and ends with
// "Loading Procedures"; the source step fills only loaded objects (trigger lines and lines of
// objects not loaded change nothing); failing statements are told as "Functions Packages" and
// "Load Source".
TEST_F(TOracleTableStepsTest, CodeStepsReportFillOnlyLoadedObjectsAndTellFailures) {
  // Both functions take their filter from connect and are called after Prepare for that reason.
  // Ten procedures are just enough for one report before the final one.
  const auto procedures = [&] {
    std::vector<std::vector<std::string>> rows;
    for (int i = 1; i <= 10; ++i)
      rows.push_back({"PROCEDURE", "HR", fmt::format("P{:02}", i), "INVALID", "<null>"});
    return Answer(OracleProceduresQuery("'PROCEDURE', 'FUNCTION', 'PACKAGE', 'PACKAGE BODY'",
                                        connect->GetObjFilterQuery("objs.object_name", "objs.owner", "")),
                  std::vector<std::string>(5, "C"), rows);
  };
  const auto source = [&] {
    return Answer(OracleSourceQuery(connect->GetObjFilterQuery("", "s.owner", "source")),
                  std::vector<std::string>(5, "C"),
                  {{"PROCEDURE", "HR", "GONE", "PROCEDURE gone IS\n", "1"},
                   {"PROCEDURE", "HR", "P01", "PROCEDURE p01 IS\n", "1"},
                   {"PROCEDURE", "HR", "P01", "BEGIN NULL; END;", "2"},
                   {"TRIGGER", "HR", "P01", "TRIGGER p01\n", "1"}});
  };
  Prepare({});
  recorded->AddEntries({procedures(), source()});
  TOracleSchema& schema = FreshSchema();
  std::vector<std::string> reports;
  loader->OnProcess = [&](const std::string& Msg, int Pos, int Total, TRunStatus&) {
    reports.push_back(fmt::format("{} {}/{}", Msg, Pos, Total));
  };
  ASSERT_TRUE(loader->LoadProcedures()) << Alerts();
  EXPECT_EQ(reports, (std::vector<std::string>{"Loading Procedures/Functions 10/500", "Loading Procedures 100/100"}));
  ASSERT_EQ(schema.Procedures().Count(), 10);
  auto* p01 = dynamic_cast<TOracleStoredProcedure*>(schema.Procedures().GetDict("HR.P01"));
  ASSERT_NE(p01, nullptr);
  EXPECT_FALSE(p01->Valid);
  // The same callback collects for both steps, so the reports of the first are removed before the
  // second runs.
  reports.clear();
  ASSERT_TRUE(loader->LoadSource()) << Alerts();
  EXPECT_EQ(reports, std::vector<std::string>{"Loading Object Definitions 100/100"});
  EXPECT_EQ(p01->Title, "PROCEDURE p01 IS\n");
  // The title keeps the whole first line, while the definition starts after the word PROCEDURE,
  // which is why it begins with a blank. The second source line is appended as it stands.
  EXPECT_EQ(p01->Definition(), " p01 IS\nBEGIN NULL; END;") << "the trigger line changes nothing";
  EXPECT_EQ(schema.Procedures().GetDict("HR.GONE"), nullptr);
  EXPECT_EQ(Alerts(), "");

  for (const bool source_step : {false, true}) {
    SCOPED_TRACE(source_step ? "source" : "procedures");
    Prepare({});
    db::TFixtureEntry failing = source_step ? source() : procedures();
    failing.Error = db::TDbErrorInfo{.Message = "ORA-00942: table or view does not exist"};
    recorded->AddEntries({failing});
    FreshSchema();
    EXPECT_FALSE(source_step ? loader->LoadSource() : loader->LoadProcedures());
    EXPECT_EQ(Alerts().rfind(source_step ? "Within:Load Source - ORA-00942" : "Within:Functions Packages - ORA-00942", 0),
              0u)
        << Alerts();
  }
}


// The triggers step: {Trigger} skips it without a query; a trigger on another base object kind
// goes among the schema triggers with its object type unchanged; progress every tenth trigger;
// a failing statement is told as "Triggers".
TEST_F(TOracleTableStepsTest, TriggersStepSkipsKeepsOtherKindsAmongSchemaTriggersAndTellsFailures) {
  Prepare({});
  FreshSchema();
  connect->SetObjFilter("{Trigger}");
  EXPECT_TRUE(loader->LoadTriggers());
  EXPECT_TRUE(Sent().empty());

  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "failing" : "reading");
    Prepare({});
    std::vector<std::vector<std::string>> rows;
    // Cell 3 is the kind of object the trigger is on, 6 the head text, 7 the body, 8 whether it is
    // enabled and 9 the object status, left Null. The first row has a kind that is neither table,
    // view, schema nor database.
    for (int i = 1; i <= 10; ++i)
      rows.push_back({fmt::format("TRG{:02}", i), "HR", "<null>", i == 1 ? "NESTED TABLE" : "SCHEMA", "<null>",
                      "<null>", "TRG\n", "BEGIN NULL; END;", "DISABLED", "<null>"});
    db::TFixtureEntry answer =
        Answer(OracleTriggersQuery(connect->GetObjFilterQuery("trgs.trigger_name", "trgs.owner", "trigger")),
               std::vector<std::string>(10, "C"), rows);
    if (fail)
      answer.Error = db::TDbErrorInfo{.Message = "ORA-00942: table or view does not exist"};
    recorded->AddEntries({answer});
    TOracleSchema& schema = FreshSchema();
    std::vector<std::string> reports;
    loader->OnProcess = [&](const std::string& Msg, int Pos, int Total, TRunStatus&) {
      reports.push_back(fmt::format("{} {}/{}", Msg, Pos, Total));
    };
    EXPECT_EQ(loader->LoadTriggers(), !fail);
    if (fail) {
      EXPECT_EQ(Alerts().rfind("Within:Triggers - ORA-00942", 0), 0u) << Alerts();
      continue;
    }
    EXPECT_EQ(reports, (std::vector<std::string>{"Loading Triggers 10/500", "Loading Triggers 100/100"}));
    ASSERT_EQ(schema.DDLTriggers().Count(), 10);
    // A trigger without a table or view is in two lists, the schema triggers and the list of all
    // triggers, so both counts are 10.
    EXPECT_EQ(schema.Triggers().Count(), 10);
    auto* other = dynamic_cast<TOracleTrigger*>(schema.DDLTriggers().Get(0));
    EXPECT_EQ(other->TriggerOwner, TTriggerOwner::toDB);
    EXPECT_EQ(other->ObjectType(), TOracleTrigger().ObjectType()) << "unchanged for other base kinds";
    auto* ddl = dynamic_cast<TOracleTrigger*>(schema.DDLTriggers().Get(1));
    EXPECT_EQ(ddl->ObjectType(), TObjectType::otDDLTrigger);
    EXPECT_FALSE(ddl->Enabled);
    EXPECT_TRUE(ddl->Valid) << "a Null object status counts as valid";
    // The catalog gives the head without its first word, so the step puts "TRIGGER " before it and
    // adds the body. The line feed between the two comes from the head text itself.
    EXPECT_EQ(ddl->Definition(), "TRIGGER TRG\nBEGIN NULL; END;");
  }
}

} // namespace
} // namespace orv
