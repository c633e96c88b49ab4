// Pictures of a data compare project's table selection page over the shop's fixture schemas
// (a pair mapped by hand on two lines, a filtered pair), its owner filter panel, and of the wizard's type, semi-adaptive, execute and storage cards.

#include "ui/screenshots/shot_registry.h"
#include "ui/screenshots/data_setup_fixture.h"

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

/// The shop's map with sales.returns paired by hand to archive.returns_2023 (two lines) and a
/// row filter on customers.
std::unique_ptr<TDataCompareProject> SelectionShotProject() {
  std::unique_ptr<TDataCompareProject> project = shots::SetupShotProject();
  TDCTable* source = nullptr;
  TDCTable* target = nullptr;
  for (int row = 0; row < project->UnMappedTables().Count(); ++row) {
    TDCTable* candidate = project->UnMappedTables().Items(row);
    if (candidate->SrcTable == "returns")
      source = candidate;
    if (candidate->TgtTable == "returns_2023")
      target = candidate;
  }
  TDC_DataMapper mapper(project.get());
  if (source && target)
    mapper.AddNewMapEntry(source, target, /*RemoveUnmap=*/true, /*Force=*/true);
  for (int row = 0; row < project->MappedTables().Count(); ++row)
    if (TDCTable& table = *project->MappedTables().Items(row); table.SrcTable == "customers")
      table.SrcFilter = "id > 10";
  return project;
}

int ShootDataSelection(const std::string& Folder, const std::string& Look) {
  std::unique_ptr<TDataCompareProject> owned = SelectionShotProject();
  TDataCompareProject& project = *owned;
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
  {
    // The shop as an adaptive project, mapped again after the change of mode emptied its map:
    // the band and its information picture show.
    std::unique_ptr<TDataCompareProject> adaptive = shots::SetupShotProject();
    adaptive->SetUpdateMode(1);
    TDC_DataMapper(adaptive.get()).Map(/*WithUpdate=*/true);
    adaptive->MappedTables().MarkNewInclude(0);
    TfDataSelection page;
    page.resize(948, 520);
    page.SetCurrentProject(adaptive.get());
    page.Load();
    page.show();
    shots::Settle();
    failed += shots::SavePicture(page.grab().toImage(), Folder + "/data_table_selection_adaptive_" + Look + ".png");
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
