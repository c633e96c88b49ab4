// The schema view's data page on a table of the test PostgreSQL server: its rows as the view
// loads them, a row selected, and the zoom of a JSON value opened from the page's own command.

#include "shot_registry.h"
#include "shot_window.h"

#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "loader/postgres/pg_test_database.h"
#include "model/link_settings.h"
#include "project/view_projects.h"
#include "support/test_servers.h"
#include "ui/schema/data_page.h"
#include "ui/schema/schema_details.h"
#include "ui/schema/schema_tree.h"
#include "ui/schema/schema_view.h"
#include "ui/schema/zoom_detail.h"
#include "ui/shell/master_form.h"

#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QTreeView>

#include <optional>
#include <string>

namespace orv::ui::shots {
namespace {

// Seeds a PostgreSQL database with forty orders, saves a schema view project that points at it,
// runs that project from the project manager and photographs its data page twice: with a row
// selected, then with the JSON value zoomed. The steps run strictly in order, since each waits for
// what the one before put on screen. The result counts blank pictures plus a zoom that did not
// open; a view or page that fails to load ends the set with 1. Without a test server the set is
// skipped and returns 0, so it does not count as a failure.
int ShootDataPage(TfMainWindow& Master, const std::string& Folder, const std::string& Look) {
  const std::optional<test::TTestServer> pg = test::PostgresTestServer();
  if (!pg) {
    std::fprintf(stderr, "orv_screenshots: no PostgreSQL test server (ORV_PG_*): the data page pictures are left out\n");
    return 0;
  }
  TShotWindow window(Master, Folder, Look);
  test::TPgTestDatabase db(*pg, "orv_shots_dp");
  std::string rows;
  const char* customers[] = {"Alfreds Futterkiste", "Ana Trujillo", "Antonio Moreno", "Around the Horn",
                             "Berglunds snabbkop", "Blauer See", "Blondel pere et fils"};
  // Row 8 becomes (10256, 'Ana Trujillo', date '2026-12-18', 176.50, ...), with rush false because
  // 8 is not a multiple of 3. The day runs from 10 to 27 and then starts over, so it is always two
  // digits and valid in December. Only row 0 goes without the leading comma.
  for (int row = 0; row < 40; ++row)
    rows += std::string(row ? "," : "") + "(" + std::to_string(10248 + row) + ", '" + customers[row % 7] +
            "', date '2026-12-" + std::to_string(10 + row % 18) + "', " + std::to_string(120 + row * 7) +
            ".50, '{\"order\":" + std::to_string(10248 + row) +
            ",\"customer\":{\"name\":\"Antonio Moreno\",\"city\":\"Mexico D.F.\"},\"lines\":[{\"product\":\"Chai\",\"qty\":10},"
            "{\"product\":\"Tofu\",\"qty\":3}],\"rush\":" + (row % 3 == 0 ? "true" : "false") + "}')";
  db.Exec("create table orders (order_id integer primary key, customer text, order_date date, total numeric(10,2), "
          "details json); insert into orders values " + rows);
  // The project is handed the window's preferences by pointer, so it is declared after the window
  // and destroyed before it.
  TSchemaViewProject project(nullptr, window.Preferences().Preferences());
  project.SetProjectName("Orders data");
  project.SetSourceType("TPGConnection");
  project.SourceConnection()->SetServerName(pg->Host);
  project.SourceConnection()->SetUserName(pg->User);
  project.SourceConnection()->SetDatabase(db.Name());
  if (auto* link = dynamic_cast<TLinkSettings*>(project.SourceConnection()))
    link->Port = pg->Port;
  project.CreateOptions();
  TProjectListItem* entry = window.AddProject("Orders data", window.SaveProject(project), TProjectType::ptSchemaView);
  // The password goes on the list entry once the project is already saved, so it is not part of
  // what SaveProject was given.
  if (entry)
    entry->SourcePassword = pg->Password;
  TTabItem* tab = entry ? window.RunFromManager(*entry) : nullptr;
  auto* view = tab ? dynamic_cast<TfSchemaView*>(tab->Form.get()) : nullptr;
  // A missing entry, tab or form each ends as a null view, so this one test covers them all; it
  // has to come first because the wait dereferences view.
  if (!view || !window.PumpUntil([&] { return !view->IsPending(); }, 60)) {
    std::fprintf(stderr, "orv_screenshots: the PostgreSQL schema view did not load\n");
    return 1;
  }
  Settle();
  view->Tree()->View()->expandAll();
  view->Tree()->FindItem("public.orders");
  Settle();
  view->Details()->SelectTab(dtData);
  auto* page = qobject_cast<TDataPage*>(view->Details()->DataPage());
  // The 40 matches the number of rows seeded above; with fewer seeded, this wait could only run
  // out.
  if (!page || !window.PumpUntil([&] { return page->Grid().model() && page->Grid().model()->rowCount() >= 40; }, 30)) {
    std::fprintf(stderr, "orv_screenshots: the data page showed no rows\n");
    return 1;
  }
  // Both indexes count from zero: the third row and the fifth column, which is details in the
  // order of the create table. The cell is made current first because ZoomDataCell takes no
  // argument; the select that follows widens the highlight to the whole row and leaves the current
  // cell where it is.
  page->Grid().setCurrentIndex(page->Grid().model()->index(2, 4));
  page->Grid().selectionModel()->select(page->Grid().currentIndex(),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
  int blank = window.Shoot("data_page_rows");
  // The zoom of the JSON cell, formatted.
  const bool opened = window.WithModal([&] { page->ZoomDataCell(); }, [&](QWidget& Box) {
    // The box passed in may be the zoom itself; otherwise the zoom is looked for among the main
    // window's children.
    TfZoomDetail* zoom = qobject_cast<TfZoomDetail*>(&Box);
    if (!zoom)
      zoom = Master.findChild<TfZoomDetail*>();
    // A click toggles a checkable button, so one that is already checked is left alone; clicking
    // it would switch the formatting off.
    if (zoom && zoom->FormatButton() && !zoom->FormatButton()->isChecked())
      zoom->FormatButton()->click();
    blank += window.Shoot("zoom_json");
  });
  if (!opened) {
    std::fprintf(stderr, "orv_screenshots: the value zoom did not open\n");
    ++blank;
  }
  return blank;
}

// Initialising this constant is what registers the set; its value is not read here.
const bool registered = RegisterShotSet("data page", ShootDataPage);

} // namespace
} // namespace orv::ui::shots
