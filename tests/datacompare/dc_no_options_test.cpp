// The data compare engine without data-compare options, as a PostgreSQL pair with another kind
// of server runs: non-key texts that differ only in letter case were counted the same, so the
// script left the target's value as it was; and text keys were compared ignoring case while
// the readers sort them with case, so such a table was refused as out of key order.

#include "datacompare/dc_engine.h"
#include "datacompare/memory_data_reader.h"

#include "core/base_list.h"
#include "core/temp_folder.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"
#include "project/option_classes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orv {
namespace {

TLarchData NoOptionsInt(int32_t Value) {
  TLarchData field;
  field.ValType = 9;
  field.Value.assign(reinterpret_cast<const char*>(&Value), 4);
  return field;
}

TLarchData NoOptionsText(const std::string& Value) {
  TLarchData field;
  field.ValType = 1;
  field.Value = Value;
  return field;
}

struct TNoOptionsCounts {
  int64_t Identical, Different;
};

/// t(id key, name) of two rows compared without options.
TNoOptionsCounts CompareCase(const std::string& SourceName, const std::string& TargetName) {
  RegisterOptionClasses();
  test::TTempFolder folder;
  TDC_Tables tables;
  TDCTable* table = tables.Add();
  table->SrcTable = table->TgtTable = "t";
  table->SetSelected(true);
  for (const char* name : {"id", "name"}) {
    TDCColumn* column = table->MappedCols().Add();
    column->SrcCol = column->TgtCol = name;
    column->SetSrcType(std::string(name) == "id" ? "int" : "varchar(20)");
    column->SetTgtType(column->SrcType());
    column->Selected = true;
    column->IndexPos = std::string(name) == "id" ? 1 : -1;
  }
  TBaseDCEngine engine;
  engine.TempFolder = folder.Path();
  engine.MappedTables = &tables;
  auto source = std::make_unique<TMemoryDataReader>();
  auto target = std::make_unique<TMemoryDataReader>();
  target->IsTgt = true;
  source->SetRows("t", {{NoOptionsInt(1), NoOptionsText("same")}, {NoOptionsInt(2), NoOptionsText(SourceName)}});
  target->SetRows("t", {{NoOptionsInt(1), NoOptionsText("same")}, {NoOptionsInt(2), NoOptionsText(TargetName)}});
  engine.SetSrcReader(std::move(source));
  engine.SetTgtReader(std::move(target));
  EXPECT_TRUE(engine.Compare());
  const auto& result = *static_cast<TDC_Result*>(engine.DataResults().Get(0));
  return {result.Identical, result.Different};
}

TEST(DCEngineWithoutOptions, TextsDifferingInCaseOnlyAreDifferentAsWithTheDefaultOptions) {
  const TNoOptionsCounts none = CompareCase("b", "B");
  EXPECT_EQ(none.Identical, 1);
  EXPECT_EQ(none.Different, 1) << "without options letter case counts";
  EXPECT_EQ(CompareCase("b", "b").Different, 0);
}

TEST(DCEngineWithoutOptions, TextKeysInCodePointOrderAreComparedWithTheirCase) {
  RegisterOptionClasses();
  test::TTempFolder folder;
  TDC_Tables tables;
  TDCTable* table = tables.Add();
  table->SrcTable = table->TgtTable = "codes";
  table->SetSelected(true);
  for (const char* name : {"code", "v"}) {
    TDCColumn* column = table->MappedCols().Add();
    column->SrcCol = column->TgtCol = name;
    column->SetSrcType("varchar(10)");
    column->SetTgtType(column->SrcType());
    column->Selected = true;
    column->IndexPos = std::string(name) == "code" ? 1 : -1;
  }
  TBaseDCEngine engine;
  engine.TempFolder = folder.Path();
  engine.MappedTables = &tables;
  auto source = std::make_unique<TMemoryDataReader>();
  auto target = std::make_unique<TMemoryDataReader>();
  target->IsTgt = true;
  // Code point order, as both readers sort: upper case before lower case.
  auto rows = [](const std::vector<std::pair<std::string, std::string>>& Values) {
    std::vector<TLarchRow> out;
    for (const auto& [code, value] : Values)
      out.push_back({NoOptionsText(code), NoOptionsText(value)});
    return out;
  };
  source->SetRows("codes", rows({{"B", "1"}, {"Z", "2"}, {"a", "3"}, {"c", "4"}}));
  target->SetRows("codes", rows({{"B", "1"}, {"Z", "2"}, {"a", "30"}, {"b", "5"}, {"c", "4"}}));
  engine.SetSrcReader(std::move(source));
  engine.SetTgtReader(std::move(target));
  EXPECT_TRUE(engine.Compare());
  const auto& result = *static_cast<TDC_Result*>(engine.DataResults().Get(0));
  EXPECT_TRUE(result.Completed);
  EXPECT_EQ(result.Identical, 3);
  EXPECT_EQ(result.Different, 1) << "a";
  EXPECT_EQ(result.InTarget, 1) << "b is not B";
}

} // namespace
} // namespace orv
