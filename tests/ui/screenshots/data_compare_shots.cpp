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

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeView>

#include <memory>

namespace orv::ui {
namespace {

int ShootDataCompare(const std::string& Folder, const std::string& Look) {
  InstallRunServices();
  orv::test::TSettingsHome home;
  const std::string projects = home.SuggestedProjectFolder();
  QDir().mkpath(QString::fromStdString(projects));
  TLarchCoreSettings core("", "orvmain", home.Env());
  core.UpdateProjectFolder(projects);
  TManagePreferences preferences(core);
  preferences.LoadSettings(projects);
  TMainThreadQueue queue;
  TCmdLineData command_line;
  TMasterServices services;
  services.Preferences = &preferences;
  services.Queue = &queue;
  services.Terminate = [](int) {};
  int blank = 0;
  auto shoot = [&](const char* Name, const QImage& Picture) {
    blank += shots::SavePicture(Picture, Folder + "/" + Name + "_" + Look + ".png");
  };
  TfMaster7 master(&command_line, services);
  master.resize(1180, 760);
  master.show();
  shots::Settle();

  TProjectListItem* entry = master.ProjectFiles()->ProjectList()->Add();
  entry->ProjectName = "Shop";
  entry->ProjectType = TProjectType::ptDataCompare;
  TTabItem item;
  item.PMItem = entry;
  item.TabType = TTabType::ttDataCompare;
  auto form = std::make_unique<TfDataCompare>(*master.Tabs(), item, master.centralWidget());
  form->FormInit(entry, &preferences);
  item.Project = orv::test::ComparedShopProject(preferences.Preferences(), home.Root() / "dctemp");
  TCommandData data;
  bool cancel = false;
  form->ThreadDone(1, TCUAction::taRunProject, TConnectSide::csiBoth, data, item.Project.get(),
                   TStatusResult::srProjectDone, cancel);
  form->Widget()->setGeometry(master.centralWidget()->rect());
  form->Show();
  shots::Settle();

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
  shots::Settle();
  shoot("data_compare_summary", form->Widget()->grab().toImage());

  // The row grid with a find, above-below, then side by side.
  grid->SearchBox()->setText("new");
  grid->FindNext(false);
  shots::Settle();
  shoot("data_compare_rows", form->Widget()->grab().toImage());
  grid->ChangeView();
  grid->SearchBox()->setText("old");
  grid->FindNext(false);
  shots::Settle();
  shoot("data_compare_rows_side_by_side", form->Widget()->grab().toImage());
  grid->ChangeView();

  // The On Completion lock.
  form->LockForOmComp(false, true);
  form->ShowOnCStatus("Bulk Data Export of sales_orders", false);
  shots::Settle();
  shoot("data_compare_oncompletion", form->Widget()->grab().toImage());
  form->LockForOmComp(true, true);

  // The bulk export dialog over the tab's results.
  {
    TfBulkDataExport bulk(form->Widget());
    bulk.setWindowFlags(Qt::Window);
    bulk.Load(form->Project()->DataCompareResults());
    bulk.CellClicked(0, 7);
    bulk.show();
    shots::Settle();
    shoot("data_bulk_export", bulk.grab().toImage());
  }

  // The value zoom: a hex value as text, then its bytes.
  {
    TfZoomData zoom;
    zoom.resize(900, 520);
    zoom.SrcIsUTF = zoom.TgtIsUTF = true;
    zoom.SetSource("0x48656C6C6F2C20776F726C6421");
    zoom.SetTarget("0x48656C6C6F2C20576F726C6421");
    zoom.SetAllColors();
    zoom.show();
    zoom.SetData();
    shots::Settle();
    shoot("data_zoom_text", zoom.grab().toImage());
    zoom.SetGoHex(true);
    shots::Settle();
    shoot("data_zoom_hex", zoom.grab().toImage());
  }

  // The skip dialog.
  {
    TStringList items;
    items.SetCommaText("0:dbo.Orders,3:dbo.AuditLog,0:dbo.Customers,2:dbo.Archive");
    TfDataSkip skip;
    skip.Load(&items);
    skip.show();
    shots::Settle();
    shoot("data_skip", skip.grab().toImage());
  }
  form->Close();
  form.reset();
  return blank;
}

const bool registered = shots::RegisterShotSet("data_compare", ShootDataCompare);

} // namespace
} // namespace orv::ui
