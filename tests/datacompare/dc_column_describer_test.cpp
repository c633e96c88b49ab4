// Each side's columns are described by its dialect's script manager: the type text as that
// dialect writes it and the column as a SELECT list names it, quoted by the dialect's rule even
// for hostile names; where a manager gives nothing, the declared type and the quoted name.

#include "datacompare/data_mapper.h"
#include "datacompare/datacompare_services.h"

#include "model/model_classes.h"
#include "project/option_classes.h"
#include "project/options.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_table.h"
#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_schema_model.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace orv {
namespace {

struct TCase {
  const char* Dialect;
  TOptionsType Options;
  std::function<std::unique_ptr<TBaseSchema>()> MakeSchema;
  std::function<std::unique_ptr<TBaseTable>()> MakeTable;
  std::function<std::unique_ptr<TColumn>()> MakeColumn;
  const char* Type;
  const char* Select;
};

template <class TCol> std::function<std::unique_ptr<TColumn>()> Column(const char* Type, std::function<void(TCol&)> Set = {}) {
  return [=] {
    auto column = std::make_unique<TCol>();
    column->ColName = "a\"b]c`d";
    column->SetDataType(Type);
    column->BaseType = Type;
    if (Set)
      Set(*column);
    return std::unique_ptr<TColumn>(std::move(column));
  };
}

TEST(DCColumnDescriberTest, TheDialectManagersDescribeTypesAndSelectItems) {
  RegisterModelClasses();
  RegisterOptionClasses();
  InstallDatacompareServices();
  const TCase kCases[] = {
      {"MySQL", TOptionsType::otMySQLDataComp, [] { return std::make_unique<TMySQLSchema>(); }, [] { return std::make_unique<TMySQLTable>(); },
       Column<TMySQLColumn>("varchar", [](TMySQLColumn& C) { C.SetRawSize(20); }), "varchar", "`a\"b]c``d`"},
      {"PostgreSQL", TOptionsType::otPGDataComp, [] { return std::make_unique<TPostgreSQLSchemaModel>(); },
       [] { return std::make_unique<TPostgreSQLModelTable>(); }, Column<TPostgreSQLModelColumn>("integer"), "integer", "\"a\"\"b]c`d\""},
      // The type's name without brackets, so that the readers and scripts recognise it.
      {"SQL Server", TOptionsType::otSSDataComp, [] { return std::make_unique<TSQL2019Schema>(); }, [] { return std::make_unique<TSQL2017Table>(); },
       Column<TSQL2017Column>("nvarchar", [](TSQL2017Column& C) { C.SetRawSize(80); }), "nvarchar (40)", "[a\"b]]c`d]"},
      // The Oracle manager names a column bare; the Oracle reader takes a bare name for no
      // conversion and quotes it itself.
      {"Oracle", TOptionsType::otOraDataComp, [] { return std::make_unique<TOracle11Schema>(); }, [] { return std::make_unique<TOracleTable>(); },
       Column<TOracleColumn>("VARCHAR2", [](TOracleColumn& C) { C.SetRawSize(30); }), "VARCHAR2(30)", "a\"b]c`d"},
  };
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Dialect);
    std::unique_ptr<TBaseSchema> schema = c.MakeSchema();
    auto table = c.MakeTable();
    table->SetOwner("o");
    table->SetName("t");
    std::unique_ptr<TColumn> column = c.MakeColumn();
    column->InTable = table.get();
    TColumn& kept = *column;
    table->Columns().Add(std::move(column));
    schema->Tables().Add(std::move(table));
    TOptions options;
    options.SetOptionsType(c.Options);
    const auto describer = MakeColumnDescriber(*schema, &options);
    EXPECT_EQ(c.Type, describer->DataTypeText(kept));
    EXPECT_EQ(c.Select, describer->SelectColumn(kept));
  }
}

} // namespace
} // namespace orv
