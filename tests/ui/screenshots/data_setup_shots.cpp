// Pictures of a data compare project's setup pages over the fixture schemas of a small shop,
// mapped by the data mapper: the key panel with a custom key being built, the row-filter panel
// refusing a filter that is more than one expression with the completion list open, the column
// page with the conversion editor refusing a conversion, and the table list and table mapping
// pages.

#include "ui/screenshots/shot_registry.h"
#include "ui/screenshots/data_setup_fixture.h"

#include "ui/data/column_completion.h"
#include "ui/data/data_col_selection.h"
#include "ui/data/data_object_map.h"
#include "ui/data/data_sel_item.h"
#include "ui/data/data_tbl_list.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/widgets/syn_edit.h"

#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>

namespace orv::ui {
namespace {

/// The row of the shop's orders pair.
int SetupShotOrders(const TDataCompareProject& Project) {
  for (int row = 0; row < Project.MappedTables().Count(); ++row)
    if (Project.MappedTables().Items(row)->SrcTable == "orders")
      return row;
  return 0;
}

/// The mapped column of that name in Table.
int SetupShotColumn(TDCTable& Table, const std::string& Name) {
  for (int row = 0; row < Table.MappedCols().Count(); ++row)
    if (Table.MappedCols().Items(row)->SrcCol == Name)
      return row;
  return 0;
}

int ShootDataSetup(const std::string& Folder, const std::string& Look) {
  std::unique_ptr<TDataCompareProject> project = shots::SetupShotProject();
  const int orders = SetupShotOrders(*project);
  TDCTable& table = *project->MappedTables().Items(orders);
  QWidget window;
  window.resize(800, 420);
  TfDataSelItem page(&window);
  page.Project = project.get();
  page.resize(800, 420);
  window.show();

  // A custom key of customer, then id.
  page.Load(orders);
  page.ClickPos(SetupShotColumn(table, "customer"));
  page.ClickPos(SetupShotColumn(table, "id"));
  page.dpIndexMap->move(0, 0);
  page.dpIndexMap->show();
  shots::Settle();
  int blank = shots::SavePicture(page.dpIndexMap->grab().toImage(), Folder + "/data_key_panel_" + Look + ".png");
  page.dpIndexMap->hide();

  page.SetFilterTxt(0);
  page.LoadFilter(orders);
  page.eSrcWhere->SetText("WHERE placed >= '2024-01-01'\nAND customer <> 'test'");
  page.eTgtWhere->SetText("1=1; DELETE FROM orders");
  page.dpFilter->move(0, 0);
  page.dpFilter->show();
  page.dpFilterDone();
  // The completion list in the source editor, after "cu" on its second line.
  page.eSrcWhere->SetText("WHERE placed >= '2024-01-01'\nAND cu");
  page.eSrcWhere->SetCaretXY({7, 2});
  page.SrcCompletion->Open();
  shots::Settle();
  QImage picture = page.dpFilter->grab().toImage();
  {
    QPainter painter(&picture);
    const QPoint at = page.SrcCompletion->List()->pos() - page.dpFilter->mapToGlobal(QPoint(0, 0));
    painter.drawPixmap(at, page.SrcCompletion->List()->grab());
  }
  page.SrcCompletion->Close();
  blank += shots::SavePicture(picture, Folder + "/data_filter_panel_" + Look + ".png");
  return blank;
}

// The column page of the orders pair (notes only in the source, region only in the target)
// with the conversion editor refusing a conversion; the table list and table mapping pages
// over the same map, the customers pair newly found.
int ShootDataPages(const std::string& Folder, const std::string& Look) {
  std::unique_ptr<TDataCompareProject> project = shots::SetupShotProject();
  const int orders = SetupShotOrders(*project);
  TDCTable& table = *project->MappedTables().Items(orders);
  table.MappedCols().Items(SetupShotColumn(table, "total"))->SrcCvt = "ROUND(`total`, 1)";
  for (int row = 0; row < project->MappedTables().Count(); ++row)
    project->MappedTables().Items(row)->NewMap = project->MappedTables().Items(row)->SrcTable == "customers";

  int blank = 0;
  {
    TfDataColSelection page;
    page.Project = project.get();
    page.MappedTables = &project->MappedTables();
    page.SrcLeftBracket = page.SrcRightBracket = page.TgtLeftBracket = page.TgtRightBracket = "`";
    page.resize(853, 526);
    page.show();
    page.Load(orders);
    page.ClickCell(SetupShotColumn(table, "customer"), 4);
    page.eDataConvert->SetText("customer; DROP TABLE orders");
    page.CloseConversion();
    shots::Settle();
    // The editor drops in its own pop-up at the cell: drawn over the page where it stands.
    QImage picture = page.grab().toImage();
    {
      QPainter painter(&picture);
      painter.drawPixmap(page.DropPanel->pos() - page.mapToGlobal(QPoint(0, 0)), page.DropPanel->grab());
    }
    page.DropPanel->ClosePop(/*Selected=*/false, /*FocusParentControl=*/false);
    blank += shots::SavePicture(picture, Folder + "/data_column_page_" + Look + ".png");
  }
  {
    TfDataTblList page;
    page.Project = project.get();
    page.MappedTables = &project->MappedTables();
    page.resize(853, 534);
    page.show();
    page.Load();
    shots::Settle();
    blank += shots::SavePicture(page.grab().toImage(), Folder + "/data_table_list_" + Look + ".png");
  }
  {
    TfDataObjectMap page;
    page.Project = project.get();
    page.MappedTables = &project->MappedTables();
    page.resize(853, 534);
    page.show();
    page.Load();
    shots::Settle();
    blank += shots::SavePicture(page.grab().toImage(), Folder + "/data_table_mapping_" + Look + ".png");
  }
  return blank;
}

const bool kDataSetupShotsRegistered = shots::RegisterShotSet("data_setup", ShootDataSetup);
const bool kDataSetupPagesShotsRegistered = shots::RegisterShotSet("data_setup_pages", ShootDataPages);

} // namespace
} // namespace orv::ui
