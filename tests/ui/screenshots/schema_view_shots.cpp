// The schema view tab on snapshots: a SQL Server table on its "SQL" tab, the "Indexes" grid
// with the focused index's properties, a group list, and the Oracle-shaped tree (owners
// first).

#include "app/run_services.h"
#include "app/tab_model.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/settings_env.h"
#include "model/constraint_col.h"
#include "model/snapshot_connection.h"
#include "model/sqlserver/sql_index.h"
#include "model/table.h"
#include "project/base_project.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "ui/schema/schema_details.h"
#include "ui/schema/schema_tree.h"
#include "ui/schema/schema_view.h"
#include "ui/shell/master_form.h"

#include "shot_registry.h"
#include "shot_window.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtWidgets/QTreeView>

#include <chrono>
#include <filesystem>
#include <memory>

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

/// Two indexes on the shown table, so that the grid and its properties have something to show.
void AddShotIndexes(TBaseTable& Table) {
  // The two rows differ in type and in both flags: PK_orders is a clustered, unique primary key on
  // id, IX_orders_customer a plain index on customer_id with both flags false.
  struct TShotIndex {
    const char* Name;
    TIndexType Type;
    bool Clustered, Unique;
    const char* Column;
  } rows[] = {{"PK_orders", TIndexType::itPrimary, true, true, "id"},
              {"IX_orders_customer", TIndexType::itIndex, false, false, "customer_id"}};
  for (const TShotIndex& row : rows) {
    auto index = std::make_unique<TSQLIndex>();
    index->SetIndexName(row.Name);
    index->IndexType = row.Type;
    index->IsClustered = row.Clustered;
    index->IsUnique = row.Unique;
    index->FillFactor = 90;
    auto column = std::make_unique<TConstraintCol>();
    column->ColName = row.Column;
    // The column goes in while index still owns the object; the next move hands the index to the
    // table and leaves the pointer null.
    index->Columns().Add(std::move(column));
    Table.Indexes().Add(std::move(index));
  }
}

// Returns the sum of what the shots report, so 0 means every picture taken came out. A view that
// does not load ends the set early and counts as one more failure.
int ShootSchemaView(TfMainWindow& Master, const std::string& Folder, const std::string& Look) {
  shots::TShotWindow window(Master, Folder, Look);
  const fs::path fixtures = shots::UiFixtures();
  int blank = 0;
  auto shoot = [&](const char* Name) {
    blank += window.Shoot(Name);
  };
  auto open = [&](const std::string& Name, const fs::path& Snapshot) {
    return window.RunTab<TfSchemaView>(Name, window.SaveSnapshotProject(TProjectType::ptSchemaView, Name, Snapshot),
                                       TProjectType::ptSchemaView);
  };

  TfSchemaView* sales = open("Sales", fixtures / "schema_compare" / "sqlserver_source.xml");
  if (!sales) {
    std::fprintf(stderr, "orv_screenshots: the SQL Server schema view did not load\n");
    return 1;
  }
  sales->Tree()->View()->expandAll();
  sales->Tree()->FindItem("dbo.orders");
  shoot("schema_view_sql");
  // The SQL picture is already taken, so it shows the table without the added indexes. If the
  // details hold something other than a table, the cast gives null and the index picture is
  // skipped without raising blank.
  if (auto* table = dynamic_cast<TBaseTable*>(sales->Details()->Details())) {
    AddShotIndexes(*table);
    sales->Details()->SelectTab(dtIndexes);
    shoot("schema_view_indexes");
  }
  sales->Details()->SelectTab(dtSQL);
  sales->Tree()->View()->setCurrentIndex(sales->Tree()->View()->model()->index(0, 0));
  shoot("schema_view_group_list");

  TfSchemaView* hr = open("HR", fixtures / "schema_view" / "oracle_hr.xml");
  if (!hr) {
    std::fprintf(stderr, "orv_screenshots: the Oracle-shaped schema view did not load\n");
    // Earlier failures are kept: with one blank picture among the Sales shots this returns 2.
    return blank + 1;
  }
  // Depth counts from 0, so the top two levels are expanded and the third becomes visible, unlike
  // expandAll above.
  hr->Tree()->View()->expandToDepth(1);
  hr->Tree()->FindItem("HR.orders");
  shoot("schema_view_oracle_tree");
  return blank;
}

// Runs during static initialisation, before main walks the sets. ORV_SHOTS_ONLY matches the whole
// name between commas, so "schema_view" does not also pick "schema_view_item_filter".
const bool registered = shots::RegisterShotSet("schema_view", ShootSchemaView);

} // namespace
} // namespace orv::ui
