// The data mapper on in-memory MySQL schemas: automatic pairing by normalised names, column
// pairing with exclusions, keys from constraints, custom keys, and the refresh of a stored map.

#include "datacompare/data_mapper.h"

#include "core/string_list.h"
#include "model/model_classes.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "model/constraint_col.h"
#include "project/data_compare_project.h"
#include "project/data_option_families.h"
#include "project/option_classes.h"
#include "project/options.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

struct TColumnSpec {
  std::string Name;
  std::string Type;
};

TMySQLTable& AddTable(TMySQLSchema& Schema, const std::string& Owner, const std::string& Name,
                      const std::vector<TColumnSpec>& Columns, const std::string& KeyColumn = "") {
  auto table = std::make_unique<TMySQLTable>();
  table->SetName(Name);
  table->SetOwner(Owner);
  int position = 1;
  for (const auto& spec : Columns) {
    auto column = std::make_unique<TMySQLColumn>();
    column->ColName = spec.Name;
    column->BaseType = spec.Type;
    column->SetDataType(spec.Type);
    column->ColPos = position++;
    table->Columns().Add(std::move(column));
  }
  if (!KeyColumn.empty()) {
    auto index = std::make_unique<TMySQLIndex>();
    index->SetIndexName("PRIMARY");
    index->IndexType = TIndexType::itPrimary;
    index->IsUnique = true;
    auto key = std::make_unique<TMySQLConstraintCol>();
    key->ColName = KeyColumn;
    index->Columns().Add(std::move(key));
    table->Indexes().Add(std::move(index));
  }
  TMySQLTable& kept = *table;
  Schema.Tables().Add(std::move(table));
  return kept;
}

class DataMapperTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterModelClasses();
    RegisterOptionClasses();
    FProject.SetSourceType("TMySQLConnection");
    FProject.SetTargetType("TMySQLConnection");
    FProject.CreateOptions();
    auto source = std::make_unique<TMySQLSchema>();
    auto target = std::make_unique<TMySQLSchema>();
    FSource = source.get();
    FTarget = target.get();
    FProject.SetSourceDataSchema(std::move(source));
    FProject.SetTargetDataSchema(std::move(target));
  }
  TBaseDataMapOptions& MapOptions() { return *FProject.Options()->DataMapOptions(); }

  TDataCompareProject FProject;
  TMySQLSchema* FSource = nullptr;
  TMySQLSchema* FTarget = nullptr;
};

TEST_F(DataMapperTest, NamesPairByTheNormalisingOptions) {
  AddTable(*FSource, "shop", "Order_Items", {{"id", "int"}, {"qty", "int"}}, "id");
  AddTable(*FTarget, "shop", "ORDER ITEMS", {{"id", "int"}, {"qty", "int"}}, "id");
  {
    TDC_DataMapper mapper(&FProject);
    ASSERT_TRUE(mapper.Map(false));
    EXPECT_EQ(0, FProject.MappedTables().Count()) << "without the options the names differ";
    EXPECT_EQ(2, mapper.NumUnmappedObjects());
  }
  MapOptions().IgnoreObjectNameCase = true;
  MapOptions().IgnoreUnderscore_inName = true;
  MapOptions().IgnoreSpace_inName = true;
  TDC_DataMapper mapper(&FProject);
  ASSERT_TRUE(mapper.Map(false));
  ASSERT_EQ(1, FProject.MappedTables().Count());
  const TDCTable& pair = *FProject.MappedTables().Items(0);
  EXPECT_EQ("ORDER ITEMS", pair.TgtTable);
  EXPECT_EQ(2, pair.MappedCols().Count());
  EXPECT_EQ("PRIMARY", pair.IndexName);
  ASSERT_EQ(1u, pair.IndexCols().size());
  EXPECT_EQ("id", pair.IndexCols()[0]->SrcCol);
  EXPECT_TRUE(pair.Selected()) << "an adaptive project selects a pair with columns and a key";
  EXPECT_EQ("`qty`", pair.MappedCols().Items(1)->SrcCvt);
  EXPECT_FALSE(FProject.Undefined);
  EXPECT_EQ(0, mapper.NumUnmappedObjects());
}

TEST_F(DataMapperTest, TheFirstNamesakeDecidesAndExclusionsHold) {
  AddTable(*FSource, "shop", "A", {{"id", "int"}, {"Photo", "blob"}, {"Bin", "int"}}, "id");
  AddTable(*FTarget, "shop", "A", {{"id", "int"}, {"photo", "blob"}, {"bin", "varbinary"}, {"BIN", "int"}}, "id");
  AddTable(*FTarget, "shop", "a", {{"id", "int"}}, "id");
  MapOptions().IgnoreObjectNameCase = true;
  MapOptions().IgnoreBinary = true;
  TDC_DataMapper mapper(&FProject);
  ASSERT_TRUE(mapper.Map(false));
  ASSERT_EQ(1, FProject.MappedTables().Count());
  const TDCTable& pair = *FProject.MappedTables().Items(0);
  EXPECT_EQ("A", pair.TgtTable) << "the first target candidate wins";
  std::vector<std::string> mapped;
  for (int k = 0; k < pair.MappedCols().Count(); ++k)
    mapped.push_back(pair.MappedCols().Items(k)->SrcCol + "=" + pair.MappedCols().Items(k)->TgtCol +
                     (pair.MappedCols().Items(k)->Selected ? "" : " (not compared)"));
  // An excluded column is mapped all the same, so that an inserted row carries its value; it is
  // only left out of the comparison.
  EXPECT_EQ((std::vector<std::string>{"id=id", "Photo=photo", "Bin=bin (not compared)"}), mapped)
      << "Bin's first namesake is binary and excluded; a later namesake is not tried";
  EXPECT_EQ(1, mapper.NumUnmappedObjects());
}

TEST_F(DataMapperTest, CustomKeysAndUnmapping) {
  AddTable(*FSource, "shop", "T", {{"a", "int"}, {"b", "int"}, {"c", "int"}, {"d", "int"}});
  AddTable(*FTarget, "shop", "T", {{"a", "int"}, {"b", "int"}, {"c", "int"}, {"d", "int"}});
  TDC_DataMapper mapper(&FProject);
  ASSERT_TRUE(mapper.Map(false));
  ASSERT_EQ(1, FProject.MappedTables().Count());
  TDCTable& table = *FProject.MappedTables().Items(0);
  EXPECT_EQ(4u, table.IndexCols().size()) << "no key constraint: every comparable column";
  mapper.ClearIndexForCustom(table);
  for (int k = 0; k < 4; ++k)
    table.MappedCols().Items(k)->IndexPos = -1;
  mapper.AddIndexForCustom(0, table);
  mapper.AddIndexForCustom(1, table);
  mapper.AddIndexForCustom(2, table);
  EXPECT_EQ(3, mapper.CustomIndexColsSelected(table));
  mapper.DoUnMapCol(table, 1, nullptr, nullptr); // the key's second column
  ASSERT_EQ(3, table.MappedCols().Count());
  EXPECT_EQ(1, table.MappedCols().Items(0)->IndexPos);
  EXPECT_EQ(2, table.MappedCols().Items(1)->IndexPos) << "the former third key column moves up";
  EXPECT_EQ(2, table.UnMappedCols().Count());
  EXPECT_EQ(1u, table.UnusedCols().size());
  mapper.UnMapTable(table);
  EXPECT_EQ(0, FProject.MappedTables().Count());
  EXPECT_EQ(2, FProject.UnMappedTables().Count());
}

TEST_F(DataMapperTest, RefreshOfAPersistentMap) {
  AddTable(*FSource, "shop", "Keep", {{"id", "int"}, {"n", "int"}}, "id");
  AddTable(*FTarget, "shop", "Keep", {{"id", "int"}, {"n", "int"}}, "id");
  AddTable(*FSource, "shop", "Gone", {{"id", "int"}}, "id");
  AddTable(*FTarget, "shop", "Gone", {{"id", "int"}}, "id");
  {
    TDC_DataMapper mapper(&FProject);
    ASSERT_TRUE(mapper.Map(false));
  }
  ASSERT_EQ(2, FProject.MappedTables().Count());
  FProject.SetUpdateMode(2);
  // The target loses table Gone and column n, and n changes type on the source.
  FTarget->Tables().Delete(1);
  static_cast<TMySQLTable*>(FTarget->Tables().Get(0))->Columns().Delete(1);
  static_cast<TMySQLColumn*>(static_cast<TMySQLTable*>(FSource->Tables().Get(0))->Columns().Get(0))->SetDataType("bigint");

  TDC_DataMapper mapper(&FProject);
  mapper.Running = true;
  mapper.SetSrcMapNotAvail();
  ASSERT_TRUE(mapper.Map(true)) << "without StoponErr a missing table is dropped and the run goes on";
  ASSERT_EQ(1, FProject.MappedTables().Count());
  const TDCTable& keep = *FProject.MappedTables().Items(0);
  EXPECT_FALSE(keep.SrcNotAvail);
  EXPECT_EQ(1, keep.MappedCols().Count()) << "the column that went is dropped";
  std::string warnings;
  for (int k = 0; k < mapper.AlertList().Count(); ++k)
    warnings += mapper.AlertList().Strings(k) + "\n";
  EXPECT_NE(std::string::npos, warnings.find("The type for id in ")) << warnings;
  EXPECT_NE(std::string::npos, warnings.find("Keep has changed.")) << warnings;
  EXPECT_NE(std::string::npos, warnings.find("The table shop.Gone was removed from the data map")) << warnings;
  EXPECT_NE(std::string::npos, warnings.find("The column n of Keep was removed from the data map")) << warnings;

  FProject.SetSelectionSetting(11, true); // StoponErr
  FTarget->Tables().Delete(0);
  TDC_DataMapper stopping(&FProject);
  stopping.Running = true;
  EXPECT_FALSE(stopping.Map(true));
}

TEST(DataMapperErrorsTest, NilProjectAndMissingSchemas) {
  try {
    TDC_DataMapper mapper(nullptr);
    FAIL();
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ("Data Mapper failed because the project is Nil", error.what());
  }
  TDataCompareProject project;
  TDC_DataMapper mapper(&project);
  EXPECT_FALSE(mapper.Map(false));
}

} // namespace
} // namespace orv
