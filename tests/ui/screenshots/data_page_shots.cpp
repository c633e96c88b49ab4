// The schema view's data page with rows of a table and the messages of its run, fed from
// recorded worker reports, and the zoom window on a formatted JSON value.

#include "shot_registry.h"

#include "core/base_object.h"
#include "exec/interact.h"
#include "model/connection.h"
#include "model/sql_connection.h"
#include "project/project_list.h"
#include "ui/schema/data_page.h"
#include "ui/schema/zoom_detail.h"
#include "ui/theme/theme_mgr.h"

#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QPushButton>

namespace orv::ui::shots {
namespace {

class TShotReplayService : public TInteractService {
public:
  void Interact(int, const TBaseConnection&, const std::string&,
                TInteractCallback Callback) override {
    Last = std::move(Callback);
  }
  TInteractCallback Last;
};

void ShotReport(TShotReplayService& Service, TInteractReport Report) {
  bool cancel = false;
  Service.Last(1, Report, cancel);
}

int ShootDataPage(const std::string& Folder, const std::string& Look) {
  TProjectListItem item;
  item.SetAskSrcPassword(false);
  TSQLConnection connection;
  item.TmpConnect = &connection;
  TShotReplayService service;
  TDataPage page;
  page.setWindowFlag(Qt::Window);
  page.resize(900, 560);
  page.Bind(&item, nullptr, &service);
  TThemeMgr::Instance()->ApplyTheme(&page);
  TBaseObject orders;
  orders.SetObjectType(TObjectType::otTable);
  orders.SetOwner("dbo");
  orders.SetName("Orders");
  page.SetDetails(&orders);
  page.show();
  page.SetDataLoadFocus(false);

  TInteractReport execute;
  execute.Status = TDataStatus::dsExecute;
  execute.Msg = "Warning: row estimate is out of date for dbo.Orders";
  ShotReport(service, std::move(execute));
  TInteractReport header;
  header.Status = TDataStatus::dsHeader;
  header.Header = std::make_unique<TRowHeader>();
  const char* names[] = {"OrderID", "Customer", "OrderDate", "Total", "Details"};
  for (int i = 0; i < 5; ++i)
    header.Header->ColHeader.push_back({i, names[i], 0, 20, 0, -1, "String"});
  ShotReport(service, std::move(header));
  const char* customers[] = {"Alfreds Futterkiste", "Ana Trujillo", "Antonio Moreno", "Around the Horn",
                             "Berglunds snabbköp", "Blauer See", "Blondel père et fils"};
  for (int row = 0; row < 40; ++row) {
    TInteractReport report;
    report.Status = TDataStatus::dsRow;
    report.Row = std::make_unique<TRowData>();
    report.Row->ColData = {std::to_string(10248 + row), customers[row % 7],
                           "2026-12-" + std::to_string(10 + row % 18), std::to_string(120 + row * 7) + ".50",
                           "{\"items\":" + std::to_string(1 + row % 4) + ",\"rush\":" +
                               (row % 3 == 0 ? "true" : "false") + "}"};
    ShotReport(service, std::move(report));
  }
  ShotReport(service, TInteractReport());
  page.Grid().setCurrentIndex(page.Grid().model()->index(2, 4));
  page.Grid().selectionModel()->select(page.Grid().currentIndex(),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
  int blank = 0;
  Settle();
  blank += SavePicture(page.grab().toImage(), Folder + "/data_page_rows_" + Look + ".png");

  TfZoomDetail zoom;
  TThemeMgr::Instance()->ApplyTheme(&zoom);
  zoom.SetSource("{\"order\":10250,\"customer\":{\"name\":\"Antonio Moreno\",\"city\":\"México D.F.\"},"
                 "\"lines\":[{\"product\":\"Chai\",\"qty\":10},{\"product\":\"Tofu\",\"qty\":3}],"
                 "\"rush\":true}");
  zoom.FormatButton()->setChecked(true);
  zoom.resize(760, 480);
  zoom.SetData();
  zoom.show();
  Settle();
  blank += SavePicture(zoom.grab().toImage(), Folder + "/zoom_json_" + Look + ".png");
  item.TmpConnect = nullptr;
  return blank;
}

const bool registered = RegisterShotSet("data page", ShootDataPage);

} // namespace
} // namespace orv::ui::shots
