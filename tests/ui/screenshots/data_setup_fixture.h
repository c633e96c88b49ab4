#pragma once
// The fixture schemas of the data setup pictures: two MySQL schemas of a small shop, mapped by
// the data mapper as the table selection page maps them after a schema load. Source: sales.orders
// (id, placed, customer, total, notes), sales.customers, hr.staff, sales.returns; target: the
// same orders with region in place of notes, customers, staff, and archive.returns_2023.

#include "datacompare/data_mapper.h"
#include "model/constraint_col.h"
#include "model/model_classes.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "project/data_compare_project.h"
#include "project/dc_tables.h"
#include "project/option_classes.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orv::ui::shots {

inline void AddSetupShotTable(TMySQLSchema& Schema, const std::string& Owner, const std::string& Name,
                              const std::vector<std::pair<std::string, std::string>>& Columns) {
  auto table = std::make_unique<TMySQLTable>();
  table->SetName(Name);
  table->SetOwner(Owner);
  int position = 1;
  for (const auto& [column_name, type] : Columns) {
    auto column = std::make_unique<TMySQLColumn>();
    column->ColName = column_name;
    column->BaseType = type;
    column->SetDataType(type);
    column->Nullable = column_name != "id";
    column->ColPos = position++;
    table->Columns().Add(std::move(column));
  }
  auto index = std::make_unique<TMySQLIndex>();
  index->SetIndexName("PRIMARY");
  index->IndexType = TIndexType::itPrimary;
  index->IsUnique = true;
  auto key = std::make_unique<TMySQLConstraintCol>();
  key->ColName = "id";
  index->Columns().Add(std::move(key));
  table->Indexes().Add(std::move(index));
  Schema.Tables().Add(std::move(table));
}

/// A persistent MySQL project whose two data schemas are the shop's, mapped and included.
inline std::unique_ptr<TDataCompareProject> SetupShotProject() {
  RegisterModelClasses();
  RegisterOptionClasses();
  auto project = std::make_unique<TDataCompareProject>(nullptr, nullptr);
  project->SetSourceType("TMySQLConnection");
  project->SetTargetType("TMySQLConnection");
  project->CreateOptions();
  project->SetUpdateMode(2);
  auto source = std::make_unique<TMySQLSchema>();
  auto target = std::make_unique<TMySQLSchema>();
  const std::vector<std::pair<std::string, std::string>> orders = {
      {"id", "int"}, {"placed", "datetime"}, {"customer", "varchar"}, {"total", "decimal"}};
  auto with = [](std::vector<std::pair<std::string, std::string>> Columns, std::string Name, std::string Type) {
    Columns.emplace_back(std::move(Name), std::move(Type));
    return Columns;
  };
  AddSetupShotTable(*source, "sales", "orders", with(orders, "notes", "text"));
  AddSetupShotTable(*target, "sales", "orders", with(orders, "region", "varchar"));
  for (TMySQLSchema* schema : {source.get(), target.get()}) {
    AddSetupShotTable(*schema, "sales", "customers", {{"id", "int"}, {"name", "varchar"}, {"city", "varchar"}});
    AddSetupShotTable(*schema, "hr", "staff", {{"id", "int"}, {"name", "varchar"}});
  }
  AddSetupShotTable(*source, "sales", "returns", {{"id", "int"}, {"reason", "varchar"}});
  AddSetupShotTable(*target, "archive", "returns_2023", {{"id", "int"}, {"reason", "varchar"}});
  project->SetSourceDataSchema(std::move(source));
  project->SetTargetDataSchema(std::move(target));
  TDC_DataMapper mapper(project.get());
  mapper.Map(/*WithUpdate=*/true);
  project->MappedTables().MarkNewInclude(0);
  return project;
}

} // namespace orv::ui::shots
