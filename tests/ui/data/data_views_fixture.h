/*
 * Builds a finished comparison without a database: small helpers encode cell values and map a
 * two-column table under the same name on both sides, and the project builder feeds rows to two
 * in-memory readers, runs the engine and hands the results to the project. The engine reads the
 * project's own table list through a pointer, so tables are mapped before it compares.
 */
#pragma once
// A data comparison for the data views' tests: three tables compared by the engine from rows
// in memory, their result files in a folder of the test's.
//   sales.orders: ids 1 (in source "a"), 2 (same "b"), 3 (in target "c"), 4 (different old/new)
//   hr.people:    ids 1 and 2, both different (x/x2, y/y2)
//   ops.stock:    id 1, the same

#include "datacompare/dc_engine.h"
#include "datacompare/memory_data_reader.h"
#include "model/mysql/mysql_schema.h"
#include "project/data_compare_project.h"
#include "project/dc_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orv::test {

// The value holds the integer's four raw bytes in the machine's byte order, not its digits: 12
// takes four bytes, not two characters.
inline TLarchData DataIdField(int32_t Value) {
  TLarchData field;
  field.ValType = 9;
  field.Value.assign(reinterpret_cast<const char*>(&Value), 4);
  return field;
}

inline TLarchData DataNameField(const std::string& Value) {
  TLarchData field;
  field.ValType = 1;
  field.Value = Value;
  return field;
}

// Rows pair up by id, the column with index position 1; name gets -1 and is only compared.
inline void AddDataTable(TDataCompareProject& Project, const std::string& Owner, const std::string& Name) {
  TDCTable* table = Project.MappedTables().Add();
  table->SrcTable = table->TgtTable = Name;
  table->SrcOwner = table->TgtOwner = Owner;
  table->SetSelected(true);
  for (const char* column_name : {"id", "name"}) {
    TDCColumn* column = table->MappedCols().Add();
    column->SrcCol = column->TgtCol = column_name;
    column->SetSrcType(std::string(column_name) == "id" ? "int" : "varchar(20)");
    column->SetTgtType(column->SrcType());
    column->Selected = true;
    column->IndexPos = std::string(column_name) == "id" ? 1 : -1;
  }
}

inline std::shared_ptr<TDataCompareProject> ComparedShopProject(TPreferences* Preferences,
                                                                const std::filesystem::path& Temp) {
  auto project = std::make_shared<TDataCompareProject>(nullptr, Preferences);
  project->SetProjectName("Shop");
  project->SetSourceType("TMySQLConnection");
  project->SetTargetType("TMySQLConnection");
  project->CreateOptions();
  std::filesystem::create_directories(Temp);
  TBaseDCEngine engine;
  engine.TempFolder = Temp.string();
  engine.MappedTables = &project->MappedTables();
  auto source = std::make_unique<TMemoryDataReader>();
  auto target = std::make_unique<TMemoryDataReader>();
  target->IsTgt = true;
  // Each row lists id before name, the order in which AddDataTable maps the columns.
  auto rows = [](std::vector<std::pair<int, std::string>> Values) {
    std::vector<TLarchRow> out;
    for (auto& [id, name] : Values)
      out.push_back({DataIdField(id), DataNameField(name)});
    return out;
  };
  AddDataTable(*project, "sales", "orders");
  source->SetRows("orders", rows({{1, "a"}, {2, "b"}, {4, "old"}}));
  target->SetRows("orders", rows({{2, "b"}, {3, "c"}, {4, "new"}}));
  AddDataTable(*project, "hr", "people");
  source->SetRows("people", rows({{1, "x"}, {2, "y"}}));
  target->SetRows("people", rows({{1, "x2"}, {2, "y2"}}));
  AddDataTable(*project, "ops", "stock");
  source->SetRows("stock", rows({{1, "s"}}));
  target->SetRows("stock", rows({{1, "s"}}));
  // Moving the readers leaves source and target null, so every SetRows call has to come earlier.
  engine.SetSrcReader(std::move(source));
  engine.SetTgtReader(std::move(target));
  // An ASSERT would not compile here, because it returns void from a function that has a result.
  EXPECT_TRUE(engine.Compare());
  // The engine is a local that ends with this function, so the project takes over the results
  // first.
  project->SetDataCompareResults(engine.ReleaseDataResults());
  project->SetTargetDataSchema(std::make_unique<TMySQLSchema>());
  return project;
}

} // namespace orv::test
