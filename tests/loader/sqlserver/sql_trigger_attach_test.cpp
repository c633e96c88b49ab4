// Triggers come ordered by their parent's id and are handed to the parents, also in id order,
// by one walk that each trigger continues.

#include "loader/sqlserver/sql_trigger_attach.h"

#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace orv {
namespace {

std::unique_ptr<TSQLTrigger> TriggerOf(const char* Name, int32_t ParentID, TTriggerOwner Owner) {
  auto trigger = std::make_unique<TSQLTrigger>();
  trigger->SetName(Name);
  trigger->ParentID = ParentID;
  trigger->TriggerOwner = Owner;
  return trigger;
}

// A trigger whose table was left out by the object filter is kept by no table, and the walk
// does not pass the tables that later triggers belong to.
TEST(SQLTriggerAttach, ATriggerOfAFilteredOutTableIsDroppedAndLaterTriggersStillFindTheirTables) {
  TSQL2000Schema schema;
  for (auto [id, owner, name] : {std::tuple{10, "dbo", "Orders"}, {30, "sales", "Lines"}}) {
    auto table = std::make_unique<TSQL2000Table>();
    table->SetID(id);
    table->SetOwner(owner);
    table->SetName(name);
    schema.Tables().Add(std::move(table));
  }
  auto view = std::make_unique<TSQLView>();
  view->SetID(20);
  view->SetOwner("rpt");
  view->SetName("vOrders");
  schema.Views().Add(std::move(view));

  int table_index = 0, view_index = 0;
  struct TCase {
    const char* Name;
    int32_t ParentID;
    TTriggerOwner Owner;
    bool Attached;
  };
  const TCase cases[] = {
      {"trg_orders", 10, TTriggerOwner::toTable, true},
      {"trg_orders_2", 10, TTriggerOwner::toTable, true},
      {"trg_filtered", 20, TTriggerOwner::toTable, false}, // table 20 was not loaded
      {"trg_view", 20, TTriggerOwner::toView, true},       // views walk on their own index
      {"trg_lines", 30, TTriggerOwner::toTable, true},
      {"trg_gone", 40, TTriggerOwner::toTable, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto trigger = TriggerOf(c.Name, c.ParentID, c.Owner);
    int& index = c.Owner == TTriggerOwner::toTable ? table_index : view_index;
    EXPECT_EQ(AttachSQLTriggerToParent(schema, trigger, index), c.Attached);
    EXPECT_EQ(trigger == nullptr, c.Attached) << "an attached trigger belongs to its parent";
  }
  auto* orders = schema.Tables().As<TSQL2000Table>(0);
  auto* lines = schema.Tables().As<TSQL2000Table>(1);
  ASSERT_EQ(orders->Triggers().Count(), 2);
  ASSERT_EQ(lines->Triggers().Count(), 1);
  auto* on_lines = lines->Triggers().As<TSQLTrigger>(0);
  EXPECT_EQ(on_lines->GetName(), "trg_lines");
  EXPECT_EQ(on_lines->GetOwner(), "sales") << "a trigger takes its table's owner";
  EXPECT_TRUE(on_lines->OwnerFound);
  auto* on_view = schema.Views().As<TSQLView>(0)->Triggers().As<TSQLTrigger>(0);
  EXPECT_EQ(on_view->GetName(), "trg_view");
  EXPECT_EQ(on_view->GetOwner(), "rpt");
}

} // namespace
} // namespace orv
