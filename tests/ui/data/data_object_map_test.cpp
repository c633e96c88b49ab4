// The table mapping page in a test window, on in-memory MySQL schemas: the target found for
// a source, pairing by hand and removing a pair, and what shows without schemas.
#include "ui/data/data_object_map.h"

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

#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

void AddKeyedTable(TMySQLSchema& Schema, const std::string& Owner, const std::string& Name) {
  auto table = std::make_unique<TMySQLTable>();
  table->SetName(Name);
  table->SetOwner(Owner);
  auto column = std::make_unique<TMySQLColumn>();
  column->ColName = "id";
  column->BaseType = "int";
  column->SetDataType("int");
  column->ColPos = 1;
  table->Columns().Add(std::move(column));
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

class DataObjectMapTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterModelClasses();
    RegisterOptionClasses();
    Project.SetSourceType("TMySQLConnection");
    Project.SetTargetType("TMySQLConnection");
    Project.CreateOptions();
    Project.SetUpdateMode(2);
    auto source = std::make_unique<TMySQLSchema>();
    auto target = std::make_unique<TMySQLSchema>();
    AddKeyedTable(*source, "shop", "orders");
    AddKeyedTable(*source, "shop", "audit");
    AddKeyedTable(*target, "shop", "orders_hist");
    AddKeyedTable(*target, "a", "audit");
    AddKeyedTable(*target, "b", "audit");
    Project.SetSourceDataSchema(std::move(source));
    Project.SetTargetDataSchema(std::move(target));
    for (const auto& [owner, name, target_side] :
         {std::tuple{"shop", "orders", false}, std::tuple{"shop", "audit", false},
          std::tuple{"shop", "orders_hist", true}, std::tuple{"a", "audit", true}, std::tuple{"b", "audit", true}}) {
      TDCTable& candidate = *Project.UnMappedTables().Add();
      (target_side ? candidate.TgtOwner : candidate.SrcOwner) = owner;
      (target_side ? candidate.TgtTable : candidate.SrcTable) = name;
      candidate.MapState = target_side ? TDCMapState::cmsNoSource : TDCMapState::cmsNoTarget;
    }
    Page.Project = &Project;
    Page.MappedTables = &Project.MappedTables();
    Page.resize(853, 534);
    Page.show();
    Page.Load();
  }

  static std::vector<std::string> Entries(const QListWidget& List) {
    std::vector<std::string> entries;
    for (int row = 0; row < List.count(); ++row)
      entries.push_back(List.item(row)->text().toStdString());
    return entries;
  }

  TDataCompareProject Project;
  TfDataObjectMap Page;
};

TEST_F(DataObjectMapTest, TheLaterTargetOfTheSameNameEndsSelected) {
  EXPECT_EQ((std::vector<std::string>{"shop.orders", "shop.audit"}), Entries(*Page.lbSrc));
  EXPECT_EQ((std::vector<std::string>{"shop.orders_hist", "a.audit", "b.audit"}), Entries(*Page.lbTgt));
  Page.lbSrc->setCurrentRow(1);
  Page.AutoFindTarget();
  EXPECT_EQ(2, Page.lbTgt->currentRow());
  EXPECT_EQ("Checked Tables are added to project", Page.lCheckTables->text().toStdString());
}

// "Map" pairs the chosen candidates as a selected, included pair; "Remove Map" returns them.
TEST_F(DataObjectMapTest, MappingByHandAndRemovingThePair) {
  Page.lbSrc->setCurrentRow(0);
  Page.lbTgt->setCurrentRow(0);
  Page.MapSelected();
  ASSERT_EQ(1, Project.MappedTables().Count());
  const TDCTable& pair = *Project.MappedTables().Items(0);
  EXPECT_EQ("orders", pair.SrcTable);
  EXPECT_EQ("orders_hist", pair.TgtTable);
  EXPECT_TRUE(pair.Selected());
  EXPECT_TRUE(pair.Include);
  EXPECT_EQ("orders_hist", Page.vtMap->model()->index(0, 3).data().toString().toStdString());
  EXPECT_EQ((std::vector<std::string>{"shop.audit"}), Entries(*Page.lbSrc));
  EXPECT_EQ((std::vector<std::string>{"a.audit", "b.audit"}), Entries(*Page.lbTgt));

  Page.vtMap->selectionModel()->select(Page.vtMap->model()->index(0, 1),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
  Page.UnmapSelected();
  EXPECT_EQ(0, Project.MappedTables().Count());
  EXPECT_EQ(0, Page.vtMap->model()->rowCount());
  EXPECT_EQ(3, Page.lbTgt->count());
  EXPECT_FALSE(Page.bUnmap->isEnabled());
}

TEST(DataObjectMapEmptyTest, WithoutSchemasOnlyTheFailureShows) {
  TDataCompareProject project;
  TfDataObjectMap page;
  page.Project = &project;
  page.MappedTables = &project.MappedTables();
  page.Load();
  EXPECT_EQ("Schema load failed - Please try again later", page.lLoad->text().toStdString());
}

} // namespace
} // namespace orv::ui
