// A PostgreSQL database with objects of every kind loads through the loader into the model
// completely, and its snapshot reloads into the same model (saved again, the same bytes).

#include "loader/postgres/pg_load.h"

#include "loader/postgres/pg_physical_connect.h"
#include "loader/server.h"
#include "loader/snapshot_load.h"
#include "model/constraint_col.h"
#include "model/model_classes.h"
#include "model/pg_connection.h"
#include "model/postgres/pg_identifier.h"
#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_grant.h"
#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_objects.h"
#include "model/postgres/pg_model_routines.h"
#include "model/postgres/pg_model_sequence.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_model_triggers.h"
#include "model/postgres/pg_model_type.h"
#include "model/postgres/pg_model_view.h"
#include "model/postgres/pg_schema_model.h"
#include "model/snapshot_connection.h"
#include "project/option_classes.h"
#include "project/options.h"

#include "model/postgres/pg_libpq_reader.h"
#include "pg_fixture_sql.h"
#include "support/snapshot_text.h"
#include "pg_test_database.h"
#include "support/test_servers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace orv {
namespace {

using ::testing::HasSubstr;

using test::kFixture;


// Extensions that ship with the server and create a type of their own name; the first one that
// is available and not yet installed in the test database joins the fixture.
const char* const kExtensionCandidates = "'citext', 'hstore', 'ltree', 'cube', 'seg'";

// Replaces each occurrence of From by To. From must not be empty: an empty text is found at every
// position, so the loop would not end.
std::string ReplaceAll(std::string Text, const std::string& From, const std::string& To) {
  // The search goes on behind the inserted text, so a To that contains From is not replaced again:
  // with From "a" and To "aa", "a" becomes "aa" and the loop ends.
  for (size_t pos = Text.find(From); pos != std::string::npos;
       pos = Text.find(From, pos + To.size()))
    Text.replace(pos, From.size(), To);
  return Text;
}

// The first object of type T with this name, or nullptr. An empty Owner matches any owner, which
// suits roles, extensions and event triggers, looked up here by name alone. Items of another type
// are skipped by the cast, so a mixed list does no harm.
template <class T>
T* Find(const TBaseList& List, const std::string& Owner, const std::string& Name) {
  for (TObject* item : List)
    if (auto* object = dynamic_cast<T*>(item);
        object && object->GetName() == Name && (Owner.empty() || object->GetOwner() == Owner))
      return object;
  return nullptr;
}

// Like Find, but for keys, which hold their name in different members: IndexName() for indexes,
// KeyName for foreign keys, ConstraintName for the rest.
template <class T> T* FindKey(const TBaseList& List, const std::string& Name) {
  for (TObject* item : List) {
    auto* object = dynamic_cast<T*>(item);
    // Decided while compiling: the branches not taken are dropped, so T needs just the one name
    // member that fits its kind.
    if constexpr (std::is_base_of_v<TIndex, T>) {
      if (object && object->IndexName() == Name)
        return object;
    } else if constexpr (std::is_base_of_v<TForeignKey, T>) {
      if (object && object->KeyName == Name)
        return object;
    } else if (object && object->ConstraintName == Name) {
      return object;
    }
  }
  return nullptr;
}

// The name is compared with exact case; nullptr if no column has it.
TPostgreSQLModelColumn* FindColumn(const TBaseList& Columns, const std::string& Name) {
  for (TObject* item : Columns)
    if (auto* column = dynamic_cast<TPostgreSQLModelColumn*>(item);
        column && column->ColName == Name)
      return column;
  return nullptr;
}

// The names in list order, so a comparison with an expected vector checks the column order as
// well.
std::vector<std::string> ListColumnNames(const TBaseList& Columns) {
  std::vector<std::string> names;
  // The cast is unchecked: the list may hold nothing but objects derived from TBaseColumn.
  for (TObject* item : Columns)
    names.push_back(static_cast<TBaseColumn*>(item)->ColName);
  return names;
}

/// The grant displayed as Display ("role PRIVILEGE (column) WITH GRANT OPTION"), or nullptr.
const TPostgreSQLModelGrant* FindGrant(const TBaseList& Permissions, const std::string& Display) {
  // The whole display text must match. A search for "role INSERT" therefore does not find "role
  // INSERT WITH GRANT OPTION", and a grant on a column is not taken for one on its table.
  for (TObject* item : Permissions)
    if (auto* grant = dynamic_cast<TPostgreSQLModelGrant*>(item);
        grant && grant->DisplayName() == Display)
      return grant;
  return nullptr;
}

// Gives a test its own database, filled by CreateFixture, and the two ways to load a model:
// LoadLive from the server and LoadSide from a snapshot. The Check methods are written to run on
// either result, so both loads are held to the same expectations.
class PostgreSQLFixtureLoadTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Without a server the test is skipped before anything is created; googletest then leaves out
    // the test body but still calls TearDown.
    FServer = test::PostgresTestServer();
    if (!FServer)
      GTEST_SKIP() << "no PostgreSQL test server: run through scripts/test to start the test "
                      "servers";
    RegisterModelClasses();
    RegisterOptionClasses();
    RegisterPostgreSQLLoader();
    // A database of its own: a load reads its whole database's catalog, which other tests
    // change meanwhile, and the event trigger then fires on this database's statements only.
    FDatabase.emplace(*FServer, "orv_fx");
    // Redirects the server description to the new database. This comes before FAdmin is created,
    // and Description and CheckFixture read the same field, so all of them mean this database.
    FServer->Database = FDatabase->Name();
    FAdmin.emplace(*FServer);
    // Roles are cluster-wide and the catalog tests read them too: one such fixture at a time.
    FAdmin->Execute("select pg_catalog.pg_advisory_lock(7412019)");
    // Roles and their names belong to the whole cluster, not to one database, so the process id
    // keeps test processes running side by side from colliding.
    const std::string id = std::to_string(::getpid());
    // Keep these names to lower-case letters, digits and underscores: PostgreSQL then prints them
    // without quotes, and the checks look for them unquoted in definitions returned by the server.
    A = "orv_fx_" + id + "_a";
    B = "orv_fx_" + id + "_b";
    RR = "orv_fx_" + id + "_reader";
    RW = "orv_fx_" + id + "_writer";
    E = "orv_fx_" + id + "_evt";
    FDir = fs::temp_directory_path() / ("orv-pgfixture-" + id);
    fs::create_directories(FDir);
  }

  void TearDown() override {
    // Empty when the test was skipped or SetUp stopped early; there is then no session to clean up
    // with.
    if (!FAdmin)
      return;
    try {
      // The order matters: the roles hold grants on objects in the schemas, and PostgreSQL refuses
      // to drop a role while such grants exist, so they go last. With "if exists" the statements
      // also work when CreateFixture stopped halfway.
      FAdmin->Execute("drop event trigger if exists " + Q(E) + ";" + "drop schema if exists " +
                      Q(B) + " cascade;" + "drop schema if exists " + Q(A) + " cascade;" +
                      "drop role if exists " + Q(RW) + ";" + "drop role if exists " + Q(RR) + ";");
    // Only once the drops are committed may the next reader take the lock: in the same string
    // the unlock would run inside their transaction, and a reader could see the objects, then
    // fail to look them up.
    FAdmin->Execute("select pg_catalog.pg_advisory_unlock(7412019)");
    } catch (const std::exception& e) {
      // Recorded as a failure and not passed on, so the temporary directory is still removed.
      ADD_FAILURE() << e.what();
    }
    fs::remove_all(FDir);
  }

  // For names put into SQL text. Expected model values use the bare name, since the model holds
  // names unquoted.
  static std::string Q(const std::string& Name) { return TPostgreSQLIdentifier::Quote(Name); }

  // Runs the fixture script with this test's names in it, then adds an extension if the server
  // offers a suitable one. FExtension stays empty if not, and the checks that concern the
  // extension depend on it.
  void CreateFixture() {
    std::string sql = kFixture;
    // The braces belong to the token, so "{A}" cannot match inside another one. The names go in
    // quoted, which means the script must not put quotes around its tokens.
    for (const auto& [token, name] :
         {std::pair{"{A}", A}, {"{B}", B}, {"{RR}", RR}, {"{RW}", RW}, {"{E}", E}})
      sql = ReplaceAll(sql, token, Q(name));
    FAdmin->Execute(sql);
    // A null installed_version means available but not yet created in this database. Ordering by
    // name makes the choice repeatable: where both citext and hstore are on offer, citext is
    // taken.
    const TPostgreSQLCatalogResult available = FAdmin->Run(
        std::string("select name from pg_catalog.pg_available_extensions where name in (") +
            kExtensionCandidates + ") and installed_version is null order by name limit 1",
        {});
    if (available.Rows.empty()) {
      std::cout << "no extension besides plpgsql is available: the fixture has none\n";
      return;
    }
    FExtension = available.Rows[0][0].value_or("");
    // The type has the same name as the extension, hence Q(FExtension) for both. ALTER TABLE
    // appends the column, so "nick" comes last in the column list that CheckTables expects.
    FAdmin->Execute("create extension " + Q(FExtension) + " schema " + Q(A) + ";" + "alter table " +
                    Q(A) + ".customers add column nick " + Q(A) + "." + Q(FExtension));
  }

  // The connection as a user would describe it, aimed at the test database. The test later also
  // sets SnapshotName on it to choose the file to save.
  std::unique_ptr<TPGConnection> Description() const {
    auto connection = std::make_unique<TPGConnection>();
    connection->SetServerName(FServer->Host);
    connection->Port = FServer->Port;
    connection->SetUserName(FServer->User);
    connection->SetPassword(FServer->Password);
    connection->SetDatabase(FServer->Database);
    // A comma-separated list. It limits the objects that live in schemas; roles, event triggers
    // and extensions are outside its reach.
    connection->SetSchemaToInclude(A + "," + B);
    return connection;
  }

  /// A live load through the loader.
  std::unique_ptr<TSchema> LoadLive(TPGConnection& Connection) {
    // Must outlive the load below, which works through a pointer to it. The schema is taken out
    // before both are destroyed, so the caller owns it alone.
    TPostgreSQLPhysicalConnect connect;
    if (!connect.OpenConnection(&Connection)) {
      ADD_FAILURE() << connect.ErrorMsg();
      return nullptr;
    }
    TPostgreSQLLoad load(&connect, nullptr);
    if (load.LoadSchema())
      return load.TakeSchema();
    // Reported here with the loader's own text; the caller sees nullptr and just has to stop.
    ADD_FAILURE() << load.ErrorMsg();
    return nullptr;
  }

  /// A side loaded through TServer (a snapshot here); nullptr with the failure texts in errors.
  std::unique_ptr<TSchema> LoadSide(TBaseConnection& Connection, TOptions& Options) {
    TServer side(&Connection, TConnectSide::csiSource, nullptr, &Options);
    // The load reports its progress through this callback and not by an exception. It captures
    // this, which is fine as long as the server object stays local to this method.
    side.OnCallback = [this](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                             TStatusResult Status, bool&) {
      // Two states mean success; the text of anything else is kept, so that the test can show why
      // no schema came back.
      if (Status != TStatusResult::srLoadDone && Status != TStatusResult::srLoadDoneNoDep)
        FErrors.push_back(CommandText(Data));
    };
    side.LoadSchema(/*AsDataLoad=*/false);
    return side.TakeSchema();
  }

  /// The fixture's key properties per object kind; Live adds what only a live load holds
  /// (view dependencies and the expression texts of index columns are not kept in snapshots).
  void CheckFixture(const TPostgreSQLSchemaModel& Model, bool Live);
  void CheckTables(const TPostgreSQLSchemaModel& Model);
  void CheckKeysAndIndexes(const TPostgreSQLSchemaModel& Model, bool Live);
  void CheckViewsAndCode(const TPostgreSQLSchemaModel& Model, bool Live);
  void CheckDatabaseObjects(const TPostgreSQLSchemaModel& Model);

  // Members are destroyed in reverse order, so the admin reader goes before the database object it
  // is connected to. Keep FAdmin declared after FDatabase.
  std::optional<test::TTestServer> FServer;
  std::optional<test::TPgTestDatabase> FDatabase;
  std::optional<test::TLibpqCatalogReader> FAdmin;
  // The bare names of the two schemas, the two roles and the event trigger, set in SetUp.
  // FExtension is filled by CreateFixture and stays empty where no candidate is available.
  std::string A, B, RR, RW, E, FExtension;
  fs::path FDir;
  // Filled by the callback in LoadSide; the test shows the first entry if the reload gives no
  // schema.
  std::vector<std::string> FErrors;
};

// Called once for the live model and once for the reloaded one, so a property lost in the snapshot
// fails here with the trace "reloaded from the snapshot".
void PostgreSQLFixtureLoadTest::CheckFixture(const TPostgreSQLSchemaModel& Model, bool Live) {
  EXPECT_EQ(Model.DatabaseName, FServer->Database);
  // Exactly the two schemas named in Description: the filter has to keep others, such as public,
  // out of the model.
  ASSERT_EQ(Model.Schemas().Count(), 2);
  for (const std::string& name : {A, B}) {
    SCOPED_TRACE(name);
    auto* schema = Find<TPostgreSQLModelSchema>(Model.Schemas(), "", name);
    ASSERT_NE(schema, nullptr);
    EXPECT_EQ(schema->RoleOwner, FServer->User);
  }
  EXPECT_NE(
      FindGrant(Find<TPostgreSQLModelSchema>(Model.Schemas(), "", A)->Permissions(), RR + " USAGE"),
      nullptr);
  CheckTables(Model);
  CheckKeysAndIndexes(Model, Live);
  CheckViewsAndCode(Model, Live);
  CheckDatabaseObjects(Model);
}

void PostgreSQLFixtureLoadTest::CheckTables(const TPostgreSQLSchemaModel& Model) {
  // The six cases below name each of these tables, so together with the count they also prove that
  // no other table was loaded.
  EXPECT_EQ(Model.Tables().Count(), 6);
  struct TCase {
    std::string Owner, Name, Kind, Persistence;
    bool IsPartition;
  };
  // A partition is an ordinary table to PostgreSQL, hence kind "table" with IsPartition set; its
  // parent alone has the kind "partitioned-table".
  const TCase cases[] = {
      {A, "customers", "table", "permanent", false},
      {A, "orders", "table", "permanent", false},
      {A, "scratch", "table", "unlogged", false},
      {B, "events", "partitioned-table", "permanent", false},
      {B, "events_2024", "table", "permanent", true},
      {B, "links", "table", "permanent", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* table = Find<TPostgreSQLModelTable>(Model.Tables(), c.Owner, c.Name);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->RelationKind, c.Kind);
    EXPECT_EQ(table->Persistence, c.Persistence);
    EXPECT_EQ(table->IsPartition, c.IsPartition);
    EXPECT_EQ(table->RoleOwner, FServer->User);
  }
  auto* events = Find<TPostgreSQLModelTable>(Model.Tables(), B, "events");
  auto* partition = Find<TPostgreSQLModelTable>(Model.Tables(), B, "events_2024");
  // Key and bound are the texts the server prints for them. The parent holds the key, the
  // partition holds its bound and the parent's schema and name.
  EXPECT_EQ(events->PartitionKeyDefinition, "RANGE (happened)");
  EXPECT_EQ(partition->PartitionParentSchema, B);
  EXPECT_EQ(partition->PartitionParentName, "events");
  EXPECT_EQ(partition->PartitionBound, "FOR VALUES FROM ('2024-01-01') TO ('2025-01-01')");

  auto* customers = Find<TPostgreSQLModelTable>(Model.Tables(), A, "customers");
  auto* orders = Find<TPostgreSQLModelTable>(Model.Tables(), A, "orders");
  EXPECT_TRUE(customers->RowSecurity);
  std::vector<std::string> expected = {"id", "email", "mood", "score", "code"};
  if (!FExtension.empty())
    expected.push_back("nick");
  EXPECT_EQ(ListColumnNames(customers->Columns()), expected);
  auto* id = FindColumn(customers->Columns(), "id");
  // A serial column is no identity column: it is a plain integer whose default calls nextval on a
  // sequence. Column id of orders below is the contrasting case, with identity kind "always".
  EXPECT_FALSE(id->Identity);
  EXPECT_EQ(id->IdentityKind, "none");
  EXPECT_THAT(id->DefaultValue, HasSubstr("nextval("));
  EXPECT_FALSE(id->Nullable);
  // Each column points back to the table object that holds it, in the reloaded model as well.
  EXPECT_EQ(id->InTable, customers);
  auto* mood = FindColumn(customers->Columns(), "mood");
  EXPECT_EQ(mood->TypeSchema, A);
  EXPECT_EQ(mood->TypeName, "mood");
  EXPECT_TRUE(mood->Nullable);
  // Only part of the text is compared, because the server appends a cast to the enum type, whose
  // schema name changes from run to run.
  EXPECT_THAT(mood->DefaultValue, HasSubstr("'happy'"));
  auto* code = FindColumn(customers->Columns(), "code");
  EXPECT_EQ(code->GetDataType(), "character varying(10)");
  // The collation is held twice, with its schema and by its bare name.
  EXPECT_EQ(code->Collation, "pg_catalog.C");
  EXPECT_EQ(code->CollationName, "C");
  if (!FExtension.empty()) {
    EXPECT_EQ(FindColumn(customers->Columns(), "nick")->TypeExtensionName, FExtension);
  }
  auto* order_id = FindColumn(orders->Columns(), "id");
  EXPECT_TRUE(order_id->Identity);
  EXPECT_EQ(order_id->IdentityKind, "always");
  EXPECT_EQ(order_id->GetDataType(), "bigint");
  auto* total = FindColumn(orders->Columns(), "total");
  // A generated column keeps its expression apart from the ordinary default: it is read through
  // ComputedValue(), while qty below has its "1" in DefaultValue.
  EXPECT_TRUE(total->Computed);
  EXPECT_EQ(total->GeneratedKind, "stored");
  EXPECT_THAT(total->ComputedValue(), HasSubstr("price"));
  EXPECT_EQ(FindColumn(orders->Columns(), "qty")->DefaultValue, "1");

  // Triggers, rules and policies of tables; the policy on the partitioned table included.
  ASSERT_EQ(orders->Triggers().Count(), 1);
  auto* touch = orders->Triggers().As<TPostgreSQLModelTrigger>(0);
  EXPECT_EQ(touch->GetName(), "orders_touch");
  EXPECT_EQ(touch->TriggerOwner, TTriggerOwner::toTable);
  // The trigger refers to its table by id and not just by name.
  EXPECT_EQ(touch->ParentID, orders->ID());
  EXPECT_EQ(touch->EnabledMode, "origin");
  EXPECT_THAT(touch->Definition(), HasSubstr("CREATE TRIGGER orders_touch BEFORE UPDATE"));
  ASSERT_EQ(customers->Policies().Count(), 2);
  // Policies have no schema of their own in PostgreSQL; the model gives them that of their table,
  // so they are found under A.
  auto* own = Find<TPostgreSQLModelPolicy>(customers->Policies(), A, "customers_own");
  auto* write = Find<TPostgreSQLModelPolicy>(customers->Policies(), A, "customers_w");
  ASSERT_TRUE(own && write);
  EXPECT_EQ(own->CommandName, "SELECT");
  EXPECT_TRUE(own->Permissive);
  EXPECT_EQ(own->Roles, RR);
  EXPECT_THAT(own->UsingExpression, HasSubstr("happy"));
  EXPECT_EQ(write->CommandName, "UPDATE");
  EXPECT_FALSE(write->Permissive);
  // Compared in full: the cast is written with "::" and there are no outer parentheses around the
  // expression.
  EXPECT_EQ(write->CheckExpression, "score::integer > 0");
  ASSERT_EQ(events->Policies().Count(), 1);
  EXPECT_EQ(events->Policies().As<TPostgreSQLModelPolicy>(0)->CommandName, "ALL");
  // PostgreSQL stores the query of a view as a rule too, and the fixture has three views. A count
  // of one shows that those are not listed as rules.
  ASSERT_EQ(Model.Rules().Count(), 1);
  auto* rule = Model.Rules().As<TPostgreSQLModelRule>(0);
  EXPECT_EQ(rule->DisplayName(), A + ".customers.customers_notify");
  EXPECT_THAT(rule->Definition(), HasSubstr("NOTIFY orv_fixture"));

  // Grants on tables, a column grant and a grantable one among them.
  EXPECT_EQ(FindGrant(customers->Permissions(), RR + " SELECT")->ProtectType, 205);
  // Column grants sit in the permissions of the table, told apart by ObjectKind and Column.
  const TPostgreSQLModelGrant* column_grant =
      FindGrant(customers->Permissions(), RW + " UPDATE (email)");
  ASSERT_NE(column_grant, nullptr);
  EXPECT_EQ(column_grant->Column, "email");
  EXPECT_EQ(column_grant->ObjectKind, "column");
  // The grantor is the user of the admin session, which ran the fixture script.
  EXPECT_EQ(column_grant->GrantorName, FServer->User);
  EXPECT_NE(FindGrant(customers->Permissions(), RW + " SELECT (email)"), nullptr);
  const TPostgreSQLModelGrant* grantable =
      FindGrant(orders->Permissions(), RW + " INSERT WITH GRANT OPTION");
  ASSERT_NE(grantable, nullptr);
  // The right to pass the privilege on shows in two places: in the display text and here, with 204
  // where the plain SELECT grant above has 205.
  EXPECT_EQ(grantable->ProtectType, 204);
  // A partitioned table's grants, its column's among them: the internal dependency of its key
  // columns on the table does not make the table a part of another object.
  EXPECT_NE(FindGrant(events->Permissions(), RR + " SELECT"), nullptr);
  // The column happened is the partition key itself, the very column that depends on its table
  // internally.
  EXPECT_NE(FindGrant(events->Permissions(), RW + " UPDATE (happened)"), nullptr);
}

void PostgreSQLFixtureLoadTest::CheckKeysAndIndexes(const TPostgreSQLSchemaModel& Model,
                                                    bool Live) {
  auto* customers = Find<TPostgreSQLModelTable>(Model.Tables(), A, "customers");
  auto* orders = Find<TPostgreSQLModelTable>(Model.Tables(), A, "orders");
  auto* events = Find<TPostgreSQLModelTable>(Model.Tables(), B, "events");
  auto* partition = Find<TPostgreSQLModelTable>(Model.Tables(), B, "events_2024");
  auto* links = Find<TPostgreSQLModelTable>(Model.Tables(), B, "links");

  // One row per constraint kind. Foreign keys are not among them, as they have their own list and
  // class and are checked further down.
  struct TConstraintCase {
    TPostgreSQLModelTable* Table;
    const char* Name;
    TConstraintType Type;
    std::vector<std::string> Columns;
  };
  // The key of events has to contain happened: PostgreSQL demands the partition key columns in
  // each primary key of a partitioned table.
  const TConstraintCase constraints[] = {
      {customers, "customers_pkey", TConstraintType::ctPrimary, {"id"}},
      {customers, "customers_email_key", TConstraintType::ctUnique, {"email"}},
      {customers, "customers_email_check", TConstraintType::ctCheck, {"email"}},
      {orders, "orders_no_overlap", TConstraintType::ctExclusion, {"during"}},
      {events, "events_pkey", TConstraintType::ctPrimary, {"id", "happened"}},
  };
  for (const TConstraintCase& c : constraints) {
    SCOPED_TRACE(c.Name);
    // Check constraints are kept in a list of their own; primary, unique and exclusion constraints
    // share the other one.
    const TBaseList& list =
        c.Type == TConstraintType::ctCheck ? c.Table->CheckConstraints() : c.Table->Constraints();
    auto* constraint = FindKey<TPostgreSQLModelConstraint>(list, c.Name);
    ASSERT_NE(constraint, nullptr);
    EXPECT_EQ(constraint->ConstraintType, c.Type);
    EXPECT_EQ(ListColumnNames(constraint->Columns()), c.Columns);
    // CheckClause repeats the full definition for all constraint kinds, not just for checks.
    EXPECT_EQ(constraint->CheckClause, constraint->Definition);
    EXPECT_TRUE(constraint->Validated);
    EXPECT_EQ(constraint->InTable, c.Table);
  }
  // This is the server's rendering, not the text of the script: PostgreSQL prints LIKE as its
  // operator "~~" and adds the cast to text.
  EXPECT_THAT(
      FindKey<TPostgreSQLModelConstraint>(customers->CheckConstraints(), "customers_email_check")
          ->Definition,
      HasSubstr("CHECK ((email ~~ '%@%'::text))"));
  // The partition's copy of the parent's key is the parent's own, not a second constraint.
  EXPECT_EQ(partition->Constraints().Count(), 0);

  auto* fk = FindKey<TPostgreSQLModelForeignKey>(orders->ForeignKeys(), "orders_customer_id_fkey");
  ASSERT_NE(fk, nullptr);
  EXPECT_EQ(fk->DeleteAction, TReferentialAction::raCascade);
  EXPECT_EQ(fk->UpdateAction, TReferentialAction::raRestrict);
  EXPECT_EQ(fk->MatchKind, "simple");
  EXPECT_FALSE(fk->Deferrable);
  // The key points to the table object of the same model, so the loader, and later the snapshot
  // reader, must have resolved the reference and not merely kept a name.
  EXPECT_EQ(fk->RefTable, customers);
  EXPECT_EQ(fk->RefTableID, customers->ID());
  // Columns and References belong together by position: customer_id refers to id.
  EXPECT_EQ(ListColumnNames(fk->Columns()), std::vector<std::string>{"customer_id"});
  EXPECT_EQ(ListColumnNames(fk->References()), std::vector<std::string>{"id"});
  // A key that crosses schemas, from B to A, with the properties that differ from the plain one
  // above: full match and a check deferred to the end of the transaction.
  auto* links_fk = FindKey<TPostgreSQLModelForeignKey>(links->ForeignKeys(), "links_fk");
  ASSERT_NE(links_fk, nullptr);
  EXPECT_EQ(links_fk->MatchKind, "full");
  EXPECT_TRUE(links_fk->Deferrable);
  EXPECT_TRUE(links_fk->InitiallyDeferred);
  EXPECT_EQ(links_fk->RefTable, customers);
  EXPECT_EQ(links_fk->DeleteAction, TReferentialAction::raNone);
  // After a reload the owner and name texts are not compared; the RefTable pointer above has
  // already shown that the right table was found.
  if (Live) {
    EXPECT_EQ(links_fk->RefTableOwner, A);
    EXPECT_EQ(links_fk->RefTableName, "customers");
  }

  struct TIndexCase {
    // The common base class, because an index can belong to a materialized view as well as to a
    // table.
    TBaseObject* Relation;
    const TBaseList* List;
    const char* Name;
    bool Backed;
    std::vector<std::string> Keys;
    const char* Included;
  };
  // PostgreSQL allows indexes on materialized views but not on plain ones, so this view stands for
  // the case.
  auto* mv = Find<TPostgreSQLModelView>(Model.Views(), A, "mv_totals");
  ASSERT_NE(mv, nullptr);
  // A key that is an expression has no column name and appears as an empty text, so
  // orders_lower_expr gives "" and "qty". INCLUDE columns are no keys: they are joined in one
  // text, "qty,price". The index of the partition is not constraint-backed, in line with the
  // partition having no constraint of its own.
  const TIndexCase indexes[] = {
      {customers, &customers->Indexes(), "customers_pkey", true, {"id"}, ""},
      {customers, &customers->Indexes(), "customers_email_key", true, {"email"}, ""},
      {orders, &orders->Indexes(), "orders_no_overlap", true, {"during"}, ""},
      {orders, &orders->Indexes(), "orders_cust_incl", false, {"customer_id"}, "qty,price"},
      {orders, &orders->Indexes(), "orders_lower_expr", false, {"", "qty"}, ""},
      {events, &events->Indexes(), "events_pkey", true, {"id", "happened"}, ""},
      {partition, &partition->Indexes(), "events_2024_pkey", false, {"id", "happened"}, ""},
      {mv, &mv->Indexes(), "mv_totals_key", false, {"customer_id"}, ""},
  };
  for (const TIndexCase& c : indexes) {
    SCOPED_TRACE(c.Name);
    auto* index = FindKey<TPostgreSQLModelIndex>(*c.List, c.Name);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->ConstraintBacked, c.Backed);
    EXPECT_EQ(ListColumnNames(index->Columns()), c.Keys);
    EXPECT_EQ(index->IncludedColumns, c.Included);
    // The pointer back to the owner, which for mv_totals_key is the view and not a table.
    EXPECT_EQ(index->InTableView, c.Relation);
    EXPECT_TRUE(index->IsValid);
    // The text starts at INDEX, so it fits both CREATE INDEX and CREATE UNIQUE INDEX.
    EXPECT_THAT(index->Definition, HasSubstr(std::string("INDEX ") + c.Name + " ON "));
  }
  auto* pk = FindKey<TPostgreSQLModelIndex>(customers->Indexes(), "customers_pkey");
  EXPECT_EQ(pk->IndexType, TIndexType::itPrimary);
  EXPECT_TRUE(pk->IsUnique);
  // An exclusion constraint on overlapping ranges needs an index that can test overlap; a btree
  // index cannot do that.
  EXPECT_EQ(FindKey<TPostgreSQLModelIndex>(orders->Indexes(), "orders_no_overlap")->AccessMethod,
            "gist");
  auto* expression = FindKey<TPostgreSQLModelIndex>(orders->Indexes(), "orders_lower_expr");
  EXPECT_EQ(expression->IndexType, TIndexType::itIndex);
  // The bare condition of the partial index, without the word WHERE.
  EXPECT_EQ(expression->Predicate, "qty > 0");
  if (Live) {
    // The expression text belongs to the key column whose name is empty; it is the first of the
    // two keys.
    EXPECT_EQ(expression->Columns().As<TConstraintCol>(0)->Expression, "lower(price::text)");
  }
  // Partitioned marks the index of the parent table, Partition the one attached to it. The
  // attached index names its parent by schema and name.
  EXPECT_TRUE(FindKey<TPostgreSQLModelIndex>(events->Indexes(), "events_pkey")->Partitioned);
  auto* partition_pk = FindKey<TPostgreSQLModelIndex>(partition->Indexes(), "events_2024_pkey");
  EXPECT_TRUE(partition_pk->Partition);
  EXPECT_EQ(partition_pk->ParentIndexSchema, B);
  EXPECT_EQ(partition_pk->ParentIndexName, "events_pkey");
}

void PostgreSQLFixtureLoadTest::CheckViewsAndCode(const TPostgreSQLSchemaModel& Model, bool Live) {
  // Materialized views are kept in the same list as plain ones and are told apart by the
  // Materialized flag.
  ASSERT_EQ(Model.Views().Count(), 3);
  auto* v_orders = Find<TPostgreSQLModelView>(Model.Views(), A, "v_orders");
  auto* v_v = Find<TPostgreSQLModelView>(Model.Views(), B, "v_v");
  auto* mv = Find<TPostgreSQLModelView>(Model.Views(), A, "mv_totals");
  ASSERT_TRUE(v_orders && v_v && mv);
  EXPECT_FALSE(v_orders->Materialized);
  EXPECT_EQ(v_orders->RelationKind, "view");
  // The schema name is expected without quotes, as the server prints it.
  EXPECT_THAT(v_orders->Definition(), HasSubstr("JOIN " + A + ".customers c"));
  EXPECT_TRUE(v_orders->HasExtDef());
  EXPECT_EQ(ListColumnNames(v_orders->Columns()), (std::vector<std::string>{"id", "email"}));
  EXPECT_TRUE(mv->Materialized);
  EXPECT_TRUE(mv->Populated);
  EXPECT_EQ(mv->RelationKind, "materialized-view");
  EXPECT_NE(FindGrant(v_orders->Permissions(), RR + " SELECT"), nullptr);
  EXPECT_NE(FindGrant(mv->Permissions(), RR + " SELECT"), nullptr);
  ASSERT_EQ(v_orders->Triggers().Count(), 1);
  auto* instead = v_orders->Triggers().As<TPostgreSQLModelTrigger>(0);
  EXPECT_EQ(instead->GetName(), "v_orders_instead");
  // Triggers of views use the same class as those of tables; the owner kind and ParentID say which
  // object they hang on.
  EXPECT_EQ(instead->TriggerOwner, TTriggerOwner::toView);
  EXPECT_EQ(instead->ParentID, v_orders->ID());
  EXPECT_EQ(instead->OwnerName, "v_orders");

  if (Live) {
    EXPECT_EQ(Model.ComplexDependencyList().ListName, "PostgreSQL Dependencies");
    std::vector<std::string> edges;
    for (TObject* item : Model.ComplexDependencyList()) {
      auto* dependency = static_cast<TDependency*>(item);
      EXPECT_EQ(dependency->DependType, TDepType::dtStd);
      edges.push_back(dependency->ReferencingName + " -> " + dependency->ReferencedName);
    }
    // The full set in any order, so a surplus edge fails as well. Edges are direct: v_v leads to
    // v_orders, and not further to the orders and customers tables behind it.
    EXPECT_THAT(edges, ::testing::UnorderedElementsAre(A + ".v_orders -> " + A + ".orders",
                                                       A + ".v_orders -> " + A + ".customers",
                                                       B + ".v_v -> " + A + ".v_orders",
                                                       A + ".mv_totals -> " + A + ".orders"));
  }

  // Functions (an overloaded pair and an aggregate) and the procedure, told apart by arguments.
  auto function_named = [&](const std::string& Name, const std::string& Arguments) {
    for (TObject* item : Model.Functions())
      if (auto* f = static_cast<TPostgreSQLModelFunction*>(item);
          f->GetOwner() == A && f->GetName() == Name && f->IdentityArguments == Arguments)
        return f;
    // The cast gives both return statements the same type; with a bare nullptr the return type of
    // the lambda could not be deduced.
    return static_cast<TPostgreSQLModelFunction*>(nullptr);
  };
  auto* add_int = function_named("add", "a integer, b integer");
  auto* add_text = function_named("add", "a text, b text");
  auto* aggregate = function_named("total_of", "integer");
  ASSERT_TRUE(add_int && add_text && aggregate);
  // The aggregate is one of these five; it is recognised by FunctionType and not by a list of its
  // own.
  EXPECT_EQ(Model.Functions().Count(), 5);
  EXPECT_EQ(add_int->ResultType, "integer");
  EXPECT_EQ(add_int->LanguageName, "sql");
  EXPECT_THAT(add_int->Definition(), HasSubstr("CREATE OR REPLACE FUNCTION " + A + ".add("));
  EXPECT_EQ(aggregate->FunctionType, TFunctionType::ftAggregate);
  EXPECT_THAT(aggregate->Definition(), HasSubstr("CREATE AGGREGATE"));
  EXPECT_NE(FindGrant(add_int->Permissions(), RR + " EXECUTE"), nullptr);
  // The grant was found on the integer version above. Its absence here shows that grants are
  // matched to one overload and not to the name.
  EXPECT_EQ(FindGrant(add_text->Permissions(), RR + " EXECUTE"), nullptr);
  ASSERT_EQ(Model.Procedures().Count(), 1);
  auto* reset = Model.Procedures().As<TPostgreSQLModelProcedure>(0);
  EXPECT_EQ(reset->GetName(), "reset");
  // Only a part is compared, because the server may put the argument mode in front of the name.
  EXPECT_THAT(reset->IdentityArguments, HasSubstr("n integer"));
  EXPECT_EQ(reset->LanguageName, "plpgsql");
  EXPECT_NE(FindGrant(reset->Permissions(), RW + " EXECUTE"), nullptr);
}

void PostgreSQLFixtureLoadTest::CheckDatabaseObjects(const TPostgreSQLSchemaModel& Model) {
  struct TTypeCase {
    const char* Name;
    const char* Kind;
  };
  const TTypeCase types[] = {
      {"mood", "enum"}, {"posint", "domain"}, {"pair", "composite"}, {"numrange2", "range"}};
  // PostgreSQL also creates a row type for each table and an array type for most types. A count of
  // four shows that these are left out, too.
  EXPECT_EQ(Model.UDTs().Count(), 4) << "types of the extension belong to the extension";
  for (const TTypeCase& c : types) {
    SCOPED_TRACE(c.Name);
    auto* type = Find<TPostgreSQLModelType>(Model.UDTs(), A, c.Name);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->TypeKind, c.Kind);
    EXPECT_THAT(type->TypeDefinition(), HasSubstr(A + "." + c.Name));
  }
  // The labels are one text in JSON form, in the order in which the enum sorts them.
  EXPECT_EQ(Find<TPostgreSQLModelType>(Model.UDTs(), A, "mood")->EnumLabels, R"(["happy","sad"])");
  EXPECT_TRUE(Find<TPostgreSQLModelType>(Model.UDTs(), A, "posint")->DomainNotNull);
  EXPECT_NE(
      FindGrant(Find<TPostgreSQLModelType>(Model.UDTs(), A, "mood")->Permissions(), RR + " USAGE"),
      nullptr);

  // Sequences: one behind a serial column, one behind an identity column, one free.
  struct TSequenceCase {
    const char* Name;
    const char* Kind;
    const char* Table;
    const char* Column;
  };
  // "owned" is the sequence of a serial column, "identity" that of an identity column. A free
  // sequence has "none" and leaves table and column empty.
  const TSequenceCase sequences[] = {{"customers_id_seq", "owned", "customers", "id"},
                                     {"orders_id_seq", "identity", "orders", "id"},
                                     {"free_seq", "none", "", ""}};
  for (const TSequenceCase& c : sequences) {
    SCOPED_TRACE(c.Name);
    auto* sequence = Find<TPostgreSQLModelSequence>(Model.Sequences(), A, c.Name);
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->OwnershipKind, c.Kind);
    EXPECT_EQ(sequence->OwnedTableName, c.Table);
    EXPECT_EQ(sequence->OwnedColumnName, c.Column);
  }
  auto* free_seq = Find<TPostgreSQLModelSequence>(Model.Sequences(), A, "free_seq");
  // Values that differ from the PostgreSQL defaults of 1 for start, increment and cache, so a
  // property that was not read cannot pass unnoticed.
  EXPECT_EQ(free_seq->StartValue, 100);
  EXPECT_EQ(free_seq->Increment, 5);
  EXPECT_EQ(free_seq->CacheSize, 10);
  EXPECT_TRUE(free_seq->IsCache);
  EXPECT_TRUE(free_seq->IsCycling);
  EXPECT_EQ(free_seq->SysType, "bigint");
  const TPostgreSQLModelGrant* usage = FindGrant(free_seq->Permissions(), RR + " USAGE");
  ASSERT_NE(usage, nullptr);
  EXPECT_EQ(usage->ObjectKind, "sequence");

  // Database-wide objects are read whatever the schema filter says: find ours by name.
  auto* trigger = Find<TPostgreSQLModelEventTrigger>(Model.DDLTriggers(), "", E);
  ASSERT_NE(trigger, nullptr);
  EXPECT_EQ(trigger->EventName, "ddl_command_end");
  // The state is held as a mode and as a flag, and both have to say that the trigger is off.
  EXPECT_EQ(trigger->EnabledMode, "disabled");
  EXPECT_FALSE(trigger->Enabled);
  // Here OwnerOwner and OwnerName are the schema and name of the function the trigger calls, not
  // of a table or role.
  EXPECT_EQ(trigger->OwnerOwner, A);
  EXPECT_EQ(trigger->OwnerName, "evt_fn");
  // Compared whole, line ends included: names are quoted and lines end in "\r\n". PostgreSQL has
  // no way to create an event trigger in the disabled state, so a second statement is needed to
  // switch it off.
  EXPECT_EQ(trigger->Definition(),
            "CREATE EVENT TRIGGER " + Q(E) +
                " ON ddl_command_end WHEN TAG IN ('CREATE TABLE', 'DROP TABLE')\r\n"
                "EXECUTE FUNCTION " +
                Q(A) +
                ".\"evt_fn\"();\r\n"
                "ALTER EVENT TRIGGER " +
                Q(E) + " DISABLE;");
  // The list is not counted: roles belong to the cluster, so it can hold others beside these two.
  auto* reader = Find<TPostgreSQLModelRole>(Model.Roles(), "", RR);
  auto* writer = Find<TPostgreSQLModelRole>(Model.Roles(), "", RW);
  ASSERT_TRUE(reader && writer);
  EXPECT_FALSE(reader->CanLogin);
  // Membership is stored with the member, by the name of the role it belongs to.
  EXPECT_EQ(writer->MemberOf, RR);
  // In PostgreSQL -1 means no limit on connections.
  EXPECT_EQ(writer->ConnectionLimit, -1);
  if (!FExtension.empty()) {
    auto* extension = Find<TPostgreSQLModelExtension>(Model.Extensions(), "", FExtension);
    ASSERT_NE(extension, nullptr);
    EXPECT_EQ(extension->SchemaName, A);
    EXPECT_FALSE(extension->Version.empty());
  }
  // PostgreSQL installs plpgsql in a new database by itself, so the model does not list it as an
  // extension of the user.
  EXPECT_EQ(Find<TPostgreSQLModelExtension>(Model.Extensions(), "", "plpgsql"), nullptr);
}

// The route is server, model, first.xml, second model, second.xml. The models are checked property
// by property, the two files against each other.
TEST_F(PostgreSQLFixtureLoadTest, LoadsEveryObjectKindAndReloadsFromItsSnapshot) {
  CreateFixture();
  auto connection = Description();
  std::unique_ptr<TSchema> loaded = LoadLive(*connection);
  ASSERT_NE(loaded, nullptr);
  // Just a typed view of the object; loaded keeps the ownership and is still needed for saving.
  auto* model = dynamic_cast<TPostgreSQLSchemaModel*>(loaded.get());
  ASSERT_NE(model, nullptr);
  {
    SCOPED_TRACE("live load");
    CheckFixture(*model, /*Live=*/true);
  }

  bool ok = false;
  // SaveSnapshotFile takes the target from the connection description, so the name is set before
  // the call and changed before the second one.
  connection->SnapshotName = (FDir / "first.xml").string();
  ASSERT_EQ(SaveSnapshotFile(loaded.get(), *connection, FDir.string(), ok),
            "Snapshot " + (FDir / "first.xml").string() + " saved");
  TSnapshotConnection snapshot;
  snapshot.Filename = (FDir / "first.xml").string();
  // The side of a PostgreSQL snapshot, which reads back with no completion step.
  snapshot.SetLoadType(TLoadType::ltPostgres);
  TOptions options;
  std::unique_ptr<TSchema> reloaded = LoadSide(snapshot, options);
  // The guard on empty() is needed because front() on an empty vector is undefined, and a load may
  // fail without having reported a text.
  ASSERT_NE(reloaded, nullptr) << (FErrors.empty() ? "" : FErrors.front());
  auto* reloaded_model = dynamic_cast<TPostgreSQLSchemaModel*>(reloaded.get());
  ASSERT_NE(reloaded_model, nullptr);
  {
    SCOPED_TRACE("reloaded from the snapshot");
    // With Live false the view dependencies, the expression text of the index key and the owner
    // and name of the referenced table are not asked for.
    CheckFixture(*reloaded_model, /*Live=*/false);
  }
  // A file of its own, since the first one is still needed for the comparison.
  connection->SnapshotName = (FDir / "second.xml").string();
  ASSERT_THAT(SaveSnapshotFile(reloaded.get(), *connection, FDir.string(), ok), HasSubstr("saved"));
  // An empty result means no difference. This catches what CheckFixture does not look at: a
  // property written to the first file but lost on reading would be missing or changed in the
  // second. The part that differs between two saves is taken out of both first.
  EXPECT_EQ(test::FirstDifference(test::WithoutCreated(test::ReadFile(FDir / "first.xml")),
                                  test::WithoutCreated(test::ReadFile(FDir / "second.xml"))),
            "");
}

} // namespace
} // namespace orv
