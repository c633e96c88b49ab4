// The ids of what a SQL Server load has made: the later families find loaded objects by them,
// and an index that went stale would hang a key, a property or a grant on nothing.

#include "loader/sqlserver/sql_loaded_ids.h"

#include "core/base_list.h"
#include "model/column.h"
#include "model/sqlserver/sql_table.h"

#include <gtest/gtest.h>

#include <memory>

namespace orv {
namespace {

std::unique_ptr<TSQLTable> TableOf(int32_t ID, const char* Name) {
  auto table = std::make_unique<TSQLTable>();
  table->SetID(ID);
  table->SetName(Name);
  return table;
}

TEST(SQLLoadedIDsTest, AListThatGrewAfterItsFirstLookupIsIndexedAgain) {
  TBaseList tables;
  tables.Add(TableOf(7, "orders"));
  TSQLLoadedIDs ids;
  EXPECT_EQ(tables.Get(0), ids.FindByID(tables, 7));
  EXPECT_EQ(nullptr, ids.FindByID(tables, 9));
  // A later family adds to the list: the next lookup sees it.
  tables.Add(TableOf(9, "lines"));
  ASSERT_NE(nullptr, ids.FindByID(tables, 9));
  EXPECT_EQ("lines", ids.FindByID(tables, 9)->GetName());
  ids.ForgetIndexes();
  EXPECT_EQ(tables.Get(0), ids.FindByID(tables, 7));
}

TEST(SQLLoadedIDsTest, TablesTypesAndColumnsAreFoundByTheirIdsUntilForgotten) {
  auto orders = TableOf(7, "orders");
  auto type = TableOf(30, "type table");
  TColumn id_column;
  TSQLLoadedIDs ids;
  ids.AddTable(7, orders.get());
  ids.AddTableType(30, type.get());
  ids.AddColumn(7, 1, &id_column);
  EXPECT_EQ(orders.get(), ids.Table(7));
  EXPECT_EQ(nullptr, ids.Table(30)) << "a table type's table is no table of the schema";
  EXPECT_EQ(type.get(), ids.TableType(30));
  EXPECT_EQ(&id_column, ids.Column(7, 1));
  EXPECT_EQ(nullptr, ids.Column(1, 7)) << "table and column ids are not interchangeable";
  ids.ForgetColumn(7, 1);
  EXPECT_EQ(nullptr, ids.Column(7, 1));
  EXPECT_TRUE(ids.Columns().empty());
  ids.ClearTableTypes();
  EXPECT_EQ(nullptr, ids.TableType(30));
  EXPECT_EQ(orders.get(), ids.Table(7));
  ids.Clear();
  EXPECT_EQ(nullptr, ids.Table(7));
}

} // namespace
} // namespace orv
