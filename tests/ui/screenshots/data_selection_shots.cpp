// Pictures of a data compare project's table selection page (a renamed pair on two lines, a
// filtered pair), its owner filter panel, and of the wizard's type, semi-adaptive, execute and storage cards.

#include "ui/screenshots/shot_registry.h"

#include "project/data_compare_project.h"
#include "project/dc_tables.h"
#include "ui/data/data_selection.h"
#include "ui/data/data_sel_item.h"
#include "ui/data/data_wizard.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/projects/dp_cntr.h"

#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTreeWidget>

namespace orv::ui {
namespace {

void AddSelectionShotPair(TDataCompareProject& Project, const char* Owner, const char* Source, const char* Target,
                          const char* Filter) {
  TDCTable& table = *Project.MappedTables().Add();
  table.SrcOwner = table.TgtOwner = Owner;
  table.SrcTable = Source;
  table.TgtTable = Target;
  table.IndexName = "PRIMARY";
  table.SetSelected(true);
  table.SrcFilter = Filter;
  for (const char* name : {"id", "placed", "total"}) {
    TDCColumn& column = *table.MappedCols().Add();
    column.SrcCol = column.TgtCol = name;
    column.Selected = true;
  }
}

int ShootDataSelection(const std::string& Folder, const std::string& Look) {
  TDataCompareProject project;
  project.SetSourceType("TMySQLConnection");
  project.SetTargetType("TMySQLConnection");
  project.CreateOptions();
  project.SetUpdateMode(2);
  AddSelectionShotPair(project, "sales", "orders", "orders_hist", "");
  AddSelectionShotPair(project, "sales", "customers", "customers", "id > 10");
  AddSelectionShotPair(project, "hr", "people", "people", "");
  int failed = 0;
  {
    TfDataSelection page;
    page.resize(948, 520);
    page.SetCurrentProject(&project);
    page.Load();
    page.show();
    page.SetFocusedRow(0);
    shots::Settle();
    failed += shots::SavePicture(page.grab().toImage(), Folder + "/data_table_selection_" + Look + ".png");
    // The owner filter panel with HR unchecked.
    TKivoDropPanel* owners = page.fDataSel->dpOwnerFilter;
    QTreeWidget* list = page.fDataSel->fFilterTree->vtOwner;
    list->clearSelection();
    if (list->topLevelItemCount() > 0)
      list->topLevelItem(0)->setSelected(true);
    page.fDataSel->fFilterTree->ChangeOwnerSelect(0);
    owners->move(0, 0);
    owners->show();
    shots::Settle();
    failed += shots::SavePicture(owners->grab().toImage(), Folder + "/data_owner_filter_" + Look + ".png");
    owners->hide();
  }
  TfDataWizard wizard;
  wizard.resize(900, 620);
  wizard.InitForm(&project, nullptr);
  wizard.show();
  const std::pair<int, const char*> cards[] = {
      {wcProjectType, "type"}, {wcSchemaOptions, "semi_adaptive"}, {wcExecuteSettings, "execute"}, {wcStorage, "storage"}};
  for (const auto& [card, name] : cards) {
    wizard.Cards->setCurrentIndex(card);
    shots::Settle();
    failed += shots::SavePicture(wizard.grab().toImage(),
                                 Folder + "/data_wizard_" + std::string(name) + "_" + Look + ".png");
  }
  return failed;
}

const bool kDataSelectionShotsRegistered = shots::RegisterShotSet("data_selection", ShootDataSelection);

} // namespace
} // namespace orv::ui
