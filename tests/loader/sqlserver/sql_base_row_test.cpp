// The row reader both SQL Server loaders share (id, name, owner and module settings of the
// current catalog row) and the system tables of a 2005+ load.

#include "loader/sqlserver/sql2000_load.h"

#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_user.h"
#include "model/sqlserver/sql_view.h"
#include "sql_load_fixture.h"

namespace orv {
namespace {

using test::AlertTexts;
using test::Find;
using TSQLBaseRowTest = test::TSQLLoadFixture;

const char* kRowsSql = "Select id, name, owner, quoted, ansinulls, systemobject From rows";

db::TFixtureEntry BaseRows() {
  db::TFixtureEntry entry;
  entry.Sql = kRowsSql;
  for (const char* name : {"id", "name", "owner", "quoted", "ansinulls", "systemobject"})
    entry.Columns.push_back({name, db::TFieldType::ftWideString, 0, 0, 0, ""});
  const auto cell = [](const char* Text) {
    return Text ? db::TDbCell{false, Text} : db::TDbCell{true, ""};
  };
  entry.Rows = {{cell("21"), cell("vOrders"), cell("sales"), cell("1"), cell("0"), cell("1")},
                {cell(nullptr), cell(nullptr), cell(nullptr), cell(nullptr), cell(nullptr),
                 cell(nullptr)}};
  return entry;
}

// Both loaders read the row the same way; a NULL id reads as 0, a NULL name or owner is an
// alert naming the kind (and the object).
TEST_F(TSQLBaseRowTest, BothLoadersReadTheCommonColumnsOfARow) {
  struct TCase {
    const char* Loader;
    std::function<std::unique_ptr<TLoad>(TBasePhysicalConnect*)> Make;
  } cases[] = {
      {"2005", [](TBasePhysicalConnect* C) { return std::make_unique<TSQL2005Load>(C, nullptr); }},
      {"2000", [](TBasePhysicalConnect* C) { return std::make_unique<TSQLLoad>(C, nullptr); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Loader);
    auto connect = Connect({BaseRows()});
    connect->SetConnection(&info);
    connect->DB()->Open(connect->ConnectParams());
    std::unique_ptr<TLoad> loader = c.Make(connect.get());
    const auto read = [&](TBaseObject& Object, int SystemColumn) {
      if (auto* modern = dynamic_cast<TSQL2005Load*>(loader.get()))
        return modern->ReadBaseObjectRow(Object, "View", SystemColumn);
      return static_cast<TSQLLoad&>(*loader).ReadBaseObjectRow(Object, "View", SystemColumn);
    };
    TGeneralQuery& query = *connect->FQ();
    query.SetSQL(kRowsSql);
    query.Open();
    TSQLView view;
    view.SetDefinition("old text");
    view.Encrypted = true;
    ASSERT_TRUE(read(view, 5));
    EXPECT_EQ(view.ID(), 21);
    EXPECT_EQ(view.GetName(), "vOrders");
    EXPECT_EQ(view.GetOwner(), "sales");
    EXPECT_TRUE(view.Quoted);
    EXPECT_FALSE(view.AnsiNulls);
    EXPECT_FALSE(view.Encrypted);
    EXPECT_EQ(view.Definition(), "");
    EXPECT_TRUE(view.SystemObject());
    query.Next();
    // Without a system column the flag is left alone; a user is no module.
    TSQLUser user;
    user.SetSystemObject(true);
    ASSERT_TRUE(read(user, 0));
    EXPECT_EQ(user.ID(), 0);
    EXPECT_TRUE(user.SystemObject());
    const std::string alerts = AlertTexts(*loader->SchemaAlerts());
    EXPECT_NE(alerts.find("Name is Null for a View"), std::string::npos) << alerts;
    EXPECT_NE(alerts.find("Owner is Null for View "), std::string::npos) << alerts;
    query.Close();
  }
}

TEST_F(TSQLBaseRowTest, SystemTablesJoinTheTablesInIdOrder) {
  auto connect = Connect();
  TSQL2005Load loader(connect.get(), nullptr);
  loader.LoadOptions = &options;
  connect->SetConnection(&info);
  ASSERT_TRUE(loader.LoadSchema()) << AlertTexts(*loader.SchemaAlerts());
  auto& schema = dynamic_cast<TSQL2019Schema&>(*loader.Schema());
  const int user_tables = schema.Tables().Count();
  db::TFixtureEntry entry;
  entry.Sql = "Select tbl.object_id, tbl.name, s.name as owner, tbl.modify_date\n"
              "From sys.all_objects tbl WITH (NOLOCK)\nLeft Join sys.schemas s WITH (NOLOCK)\n"
              "On tbl.schema_id = s.schema_id\nWhere tbl.type = N'S'\n"
              "And OBJECTPROPERTY(tbl.object_id, 'TableIsFake') = 0\nOrder By tbl.object_id";
  entry.Columns = {{"object_id", db::TFieldType::ftInteger, 0, 0, 0, "int"},
                   {"name", db::TFieldType::ftWideString, 0, 0, 0, "sysname"},
                   {"owner", db::TFieldType::ftWideString, 0, 0, 0, "sysname"},
                   {"modify_date", db::TFieldType::ftDateTime, 0, 0, 0, "datetime"}};
  entry.Rows = {{db::TDbCell{false, "3"}, db::TDbCell{false, "sysrscols"},
                 db::TDbCell{false, "sys"}, db::TDbCell{false, "2019-09-24 14:21:38.000"}},
                {db::TDbCell{false, "5"}, db::TDbCell{false, "sysrowsets"},
                 db::TDbCell{false, "sys"}, db::TDbCell{true, ""}},
                // A date that does not read leaves the date unset, not the table.
                {db::TDbCell{false, "7"}, db::TDbCell{false, "sysallocunits"},
                 db::TDbCell{false, "sys"}, db::TDbCell{false, "yesterday"}}};
  Recorded->AddEntries({entry});
  ASSERT_TRUE(loader.LoadSystemTables());
  ASSERT_EQ(schema.Tables().Count(), user_tables + 3);
  EXPECT_EQ(loader.TableByID(7)->Modified(), 0);
  // The list is in id order again, so the later merges find the system tables first.
  auto* first = schema.Tables().As<TSQLTable>(0);
  EXPECT_EQ(first->GetName(), "sysrscols");
  EXPECT_TRUE(first->SystemObject());
  // System tables lie in the primary file group, whatever the database's default is.
  EXPECT_EQ(first->FileGroup, "primary");
  EXPECT_EQ(loader.TableByID(5)->GetName(), "sysrowsets");

  // A statement that fails ends the family with its alert.
  entry.Rows.clear();
  entry.Error = db::TDbErrorInfo{};
  entry.Error->Message = "VIEW SERVER STATE permission was denied";
  Recorded->AddEntries({entry});
  EXPECT_FALSE(loader.LoadSystemTables());
  EXPECT_NE(AlertTexts(*loader.SchemaAlerts()).find("Within:System Tables - "),
            std::string::npos);
}

} // namespace
} // namespace orv
