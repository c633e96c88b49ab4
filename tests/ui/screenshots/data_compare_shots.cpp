// The data compare tab on a comparison of rows in memory: the summary with a partly checked
// kind, the row grid above-below and side by side with a find, the bulk export dialog, the
// value zoom as text and as hex, the skip dialog and the On Completion lock.

#include "app/run_services.h"
#include "app/tab_model.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/settings_env.h"
#include "core/string_list.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "support/settings_home_test.h"
#include "ui/data/bulk_data_export.h"
#include "ui/data/data_cmp.h"
#include "ui/data/data_compare.h"
#include "ui/data/data_skip.h"
#include "ui/data/data_views_fixture.h"
#include "ui/data/summary_model.h"
#include "ui/data/zoom_data.h"
#include "ui/shell/master_form.h"

#include "shot_registry.h"
#include "shot_window.h"
#include "ui/projects/project_manager_form.h"
#include "loader/postgres/pg_test_database.h"
#include "model/link_settings.h"
#include "support/test_servers.h"

#include <optional>

#include <QtTest/QTest>
#include <QtWidgets/QTreeView>
#include "exec/data_exports.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeView>

#include <memory>

namespace orv::ui {
namespace {

int ShootDataCompare(TfMainWindow& Master, const std::string& Folder, const std::string& Look) {
  shots::TShotWindow window(Master, Folder, Look);
  // The shop's rows in two scratch databases of the test PostgreSQL server, compared by a
  // project the project manager runs in its tab. Without that server the pictures are left out.
  const std::optional<test::TTestServer> pg = test::PostgresTestServer();
  if (!pg) {
    std::fprintf(stderr, "orv_screenshots: no PostgreSQL test server (ORV_PG_*): the data compare pictures are left out\n");
    return 0;
  }
  test::TPgTestDatabase source(*pg, "orv_shots_ds");
  test::TPgTestDatabase target(*pg, "orv_shots_dt");
  source.Exec("create table people (id integer primary key, name text, city text); "
              "insert into people values (1, 'Ann', 'Oslo'), (2, 'Bob', 'new town'), (3, 'Cid', 'Rome'); "
              "create table orders (id integer primary key, item text, qty integer); "
              "insert into orders values (1, 'new pen', 2), (2, 'ink', 1), (3, 'paper', 5)");
  target.Exec("create table people (id integer primary key, name text, city text); "
              "insert into people values (1, 'Ann', 'Oslo'), (2, 'Bob', 'old town'), (3, 'Cyd', 'Rome'); "
              "create table orders (id integer primary key, item text, qty integer); "
              "insert into orders values (1, 'old pen', 2), (2, 'ink', 1)");
  TDataCompareProject saved(nullptr, window.Preferences().Preferences());
  saved.SetProjectName("Shop");
  saved.SetSourceType("TPGConnection");
  saved.SetTargetType("TPGConnection");
  for (TBaseConnection* side : {saved.SourceConnection(), saved.TargetConnection()}) {
    side->SetServerName(pg->Host);
    side->SetUserName(pg->User);
    if (auto* link = dynamic_cast<TLinkSettings*>(side))
      link->Port = pg->Port;
  }
  saved.SourceConnection()->SetDatabase(source.Name());
  saved.TargetConnection()->SetDatabase(target.Name());
  saved.CreateOptions();
  TProjectListItem* entry = window.AddProject("Shop", window.SaveProject(saved), TProjectType::ptDataCompare);
  if (entry) {
    // The passwords as the run's password prompt hands them over.
    entry->SourcePassword = entry->TargetPassword = pg->Password;
  }
  TTabItem* tab = entry ? window.RunFromManager(*entry) : nullptr;
  auto* form = tab ? dynamic_cast<TfDataCompare*>(tab->Form.get()) : nullptr;
  // A run that fails closes its tab and tells the project manager: the tab is found by its id.
  const int tab_id = tab ? tab->TabID : -1;
  auto live = [&]() -> TTabItem* {
    TTabItem* found = Master.Tabs()->FindTab(tab_id);
    return found && !found->Closed ? found : nullptr;
  };
  window.PumpUntil([&] { return !live() || (!live()->CommandRunning() && !form->IsPending()); }, 120);
  if (!form || !live() || form->IsPending() || !form->Project() || !form->Model() || form->Model()->rowCount() == 0) {
    std::fprintf(stderr, "orv_screenshots: the data comparison did not complete in its tab\n");
    return 1;
  }
  shots::Settle();
  int blank = 0;

  // The summary with part of a kind checked: one of the two different rows of people, and the
  // in-source row of orders, unchecked.
  int orders = 0;
  int people = 0;
  for (int row = 0; row < form->Model()->rowCount(); ++row) {
    if (form->Model()->Result(row)->SrcName == "orders")
      orders = row;
    if (form->Model()->Result(row)->SrcName == "people")
      people = row;
  }
  form->Tree()->setCurrentIndex(form->Model()->index(people, 0));
  form->FocusTimerTimer();
  shots::Settle();
  if (TfDataCmp* rows = form->RowGrid()) {
    rows->FocusRow(0);
    rows->CheckClicked(0);
    rows->WaitForIndexer();
  }
  form->Tree()->setCurrentIndex(form->Model()->index(orders, 0));
  form->FocusTimerTimer(); // the focus has settled: its rows show
  shots::Settle();
  TfDataCmp* grid = form->RowGrid();
  if (!grid) {
    std::fprintf(stderr, "orv_screenshots: the data compare tab shows no row grid\n");
    return 1;
  }
  grid->FocusRow(0);
  grid->CheckClicked(0);
  grid->WaitForIndexer();
  blank += window.Shoot("data_compare_summary");

  // The row grid with a find, above-below, then side by side.
  grid->SearchBox()->setText("new");
  grid->FindNext(false);
  blank += window.Shoot("data_compare_rows");
  grid->ChangeView();
  grid->SearchBox()->setText("old");
  grid->FindNext(false);
  blank += window.Shoot("data_compare_rows_side_by_side");
  grid->ChangeView();
  shots::Settle();

  // The value zoom of a cell the user clicks (a value column of the first row), as text, then
  // its bytes.
  grid->FocusRow(0);
  if (QTreeView* cells = grid->Tree(); cells && cells->model() && cells->model()->columnCount() > 3) {
    const QModelIndex cell = cells->model()->index(0, 3);
    cells->setCurrentIndex(cell);
    QTest::mouseClick(cells->viewport(), Qt::LeftButton, Qt::NoModifier, cells->visualRect(cell).center());
    shots::Settle();
  }
  if (!window.WithModal([&] { grid->ZoomData(); },
                        [&](QWidget&) {
                          blank += window.Shoot("data_zoom_text");
                          if (TfZoomData* zoom = grid->Zoom()) {
                            zoom->SetGoHex(true);
                            blank += window.Shoot("data_zoom_hex");
                          }
                        })) {
    std::fprintf(stderr, "orv_screenshots: the value zoom did not open\n");
    ++blank;
  }

  // The On Completion lock.
  form->LockForOmComp(false, true);
  form->ShowOnCStatus("Bulk Data Export of sales_orders", false);
  blank += window.Shoot("data_compare_oncompletion");
  form->LockForOmComp(true, true);

  // The bulk export dialog over the tab's results, from the tab's export command.
  if (!window.WithModal([&] { form->ExportCommand(dekBulk); },
                        [&](QWidget&) { blank += window.Shoot("data_bulk_export"); })) {
    std::fprintf(stderr, "orv_screenshots: the bulk export dialog did not open\n");
    ++blank;
  }

  // The skip dialog of the project manager's list.
  Master.Tabs()->SelectFirstTab();
  shots::Settle();
  if (TfProjectManager* manager = window.ProjectManager()) {
    std::string items = "0:dbo.Orders,3:dbo.AuditLog,0:dbo.Customers,2:dbo.Archive";
    if (!window.WithModal([&] { manager->ShowSkipList(items); },
                          [&](QWidget&) { blank += window.Shoot("data_skip"); })) {
      std::fprintf(stderr, "orv_screenshots: the skip dialog did not open\n");
      ++blank;
    }
  }
  return blank;
}

const bool registered = shots::RegisterShotSet("data_compare", ShootDataCompare);

} // namespace
} // namespace orv::ui
