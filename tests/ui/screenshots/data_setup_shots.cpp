// Pictures of a data compare project's per-table settings: the key panel with a custom key
// being built, and the row-filter panel refusing a filter that is more than one expression.

#include "ui/screenshots/shot_registry.h"

#include "project/data_compare_project.h"
#include "project/dc_tables.h"
#include "model/mysql/mysql_schema.h"
#include "ui/data/column_completion.h"
#include "ui/data/data_col_selection.h"
#include "ui/data/data_object_map.h"
#include "ui/data/data_tbl_list.h"
#include "ui/data/data_sel_item.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/widgets/syn_edit.h"

#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>

#include <tuple>

namespace orv::ui {
namespace {

void AddShotTable(TDataCompareProject& Project) {
  TDCTable& table = *Project.MappedTables().Add();
  table.SrcOwner = table.TgtOwner = "sales";
  table.SrcTable = "orders";
  table.TgtTable = "orders_hist";
  const char* const columns[][2] = {{"id", "integer"}, {"placed", "timestamp"}, {"customer", "varchar(40)"},
                                    {"total", "numeric(12,2)"}, {"notes", "text"}};
  for (const auto& [name, type] : columns) {
    TDCColumn& column = *table.MappedCols().Add();
    column.SrcCol = column.TgtCol = name;
    column.SetSrcType(type);
    column.SetTgtType(type);
    column.Selected = true;
  }
}

int ShootDataSetup(const std::string& Folder, const std::string& Look) {
  TDataCompareProject project;
  project.SetSourceType("TPGConnection");
  project.SetTargetType("TPGConnection");
  AddShotTable(project);
  QWidget window;
  window.resize(800, 420);
  TfDataSelItem page(&window);
  page.Project = &project;
  page.resize(800, 420);
  window.show();

  page.Load(0);
  page.ClickPos(2);
  page.ClickPos(0);
  page.dpIndexMap->move(0, 0);
  page.dpIndexMap->show();
  shots::Settle();
  int blank = shots::SavePicture(page.dpIndexMap->grab().toImage(), Folder + "/data_key_panel_" + Look + ".png");
  page.dpIndexMap->hide();

  page.SetFilterTxt(0);
  page.LoadFilter(0);
  page.eSrcWhere->SetText("WHERE placed >= '2024-01-01'\nAND customer <> 'test'");
  page.eTgtWhere->SetText("1=1; DELETE FROM orders_hist");
  page.dpFilter->move(0, 0);
  page.dpFilter->show();
  page.dpFilterDone();
  // The completion list in the source editor, after "cu" on its second line.
  page.ACSrcList = "\"id\",\"placed\",\"customer\",\"total\",\"notes\"";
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

// The column page with one pair left on each side and the conversion editor refusing a
// conversion; the table list and table mapping pages over the same map.
int ShootDataPages(const std::string& Folder, const std::string& Look) {
  TDataCompareProject project;
  project.SetSourceType("TPGConnection");
  project.SetTargetType("TPGConnection");
  project.SetSourceDataSchema(std::make_unique<TMySQLSchema>());
  project.SetTargetDataSchema(std::make_unique<TMySQLSchema>());
  AddShotTable(project);
  TDCTable& table = *project.MappedTables().Items(0);
  table.MappedCols().Items(3)->SrcCvt = "ROUND(\"total\", 1)";
  for (const auto& [name, target_side] : {std::pair{"legacy_code", false}, std::pair{"region", true}}) {
    TDCColumn& column = *table.UnMappedCols().Add();
    (target_side ? column.TgtCol : column.SrcCol) = name;
    column.SetSrcType(target_side ? "" : "char(4)");
    column.SetTgtType(target_side ? "varchar(20)" : "");
    column.MapState = target_side ? TDCMapState::cmsNoSource : TDCMapState::cmsNoTarget;
  }
  for (const auto& [owner, name, is_new] : {std::tuple{"sales", "customers", true}, std::tuple{"hr", "staff", false}}) {
    TDCTable& pair = *project.MappedTables().Add();
    pair.SrcOwner = pair.TgtOwner = owner;
    pair.SrcTable = pair.TgtTable = name;
    pair.NewMap = is_new;
    pair.Include = true;
  }
  TDCTable& only_source = *project.UnMappedTables().Add();
  only_source.SrcOwner = "sales";
  only_source.SrcTable = "returns";
  only_source.MapState = TDCMapState::cmsNoTarget;
  TDCTable& only_target = *project.UnMappedTables().Add();
  only_target.TgtOwner = "archive";
  only_target.TgtTable = "returns_2023";
  only_target.MapState = TDCMapState::cmsNoSource;

  int blank = 0;
  {
    TfDataColSelection page;
    page.Project = &project;
    page.MappedTables = &project.MappedTables();
    page.SrcLeftBracket = page.SrcRightBracket = page.TgtLeftBracket = page.TgtRightBracket = "\"";
    page.resize(853, 526);
    page.show();
    page.Load(0);
    page.ClickCell(2, 4);
    page.eDataConvert->SetText("customer; DROP TABLE orders_hist");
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
    page.Project = &project;
    page.MappedTables = &project.MappedTables();
    page.resize(853, 534);
    page.show();
    page.Load();
    shots::Settle();
    blank += shots::SavePicture(page.grab().toImage(), Folder + "/data_table_list_" + Look + ".png");
  }
  {
    TfDataObjectMap page;
    page.Project = &project;
    page.MappedTables = &project.MappedTables();
    page.resize(853, 534);
    page.show();
    page.Load();
    shots::Settle();
    blank += shots::SavePicture(page.grab().toImage(), Folder + "/data_table_mapping_" + Look + ".png");
  }
  return blank;
}

const bool registered = shots::RegisterShotSet("data_setup", ShootDataSetup);
const bool pages_registered = shots::RegisterShotSet("data_setup_pages", ShootDataPages);

} // namespace
} // namespace orv::ui
