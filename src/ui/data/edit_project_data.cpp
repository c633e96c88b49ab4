// The project editor's side of a data compare project: the table selection card, the wizard
// that walks the project through its settings, and the wizard's end (message 15029). It lives
// with the data views, whose pages it makes, since the project views come before them.
#include "ui/projects/edit_project_form.h"
#include "core/trace_ids.h"

#include "app/control_unit.h"
#include "core/manage_preferences.h"
#include "project/data_compare_project.h"
#include "project/project_list.h"
#include "ui/data/data_selection.h"
#include "ui/data/data_wizard.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/projects/connect_form.h"
#include "ui/projects/data_source_form.h"
#include "ui/widgets/small_controls.h"
#include "ui/widgets/tab_bar.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QStackedWidget>

namespace orv::ui {

void TfEditProject::InitDataSelection() {
  AddTrace(931);
  auto* project = dynamic_cast<TDataCompareProject*>(FProject.get());
  if (!project) {
    DropDataSelection();
    return;
  }
  QWidget* card = pTabCards->widget(int(TEditTab::etData));
  if (!DataSelection) {
    DataSelection = new TfDataSelection(card);
    DataSelection->setObjectName(QStringLiteral("DataSelection"));
    card->layout()->addWidget(DataSelection);
    DataSelection->StartLoad = [this](TDataCompareProject& Project, TControlCallback Done, TFlowControlCallback Flow) {
      // The load reads the connection details as they stand: what was typed before it is no
      // change of the database its tables come from.
      for (TfDataSource* panel : {Source, Target})
        if (panel && panel->ActiveConnectForm)
          panel->ActiveConnectForm->SetConnectChanged(false);
      // The load reads the project's connections: what is typed in the frames goes there first,
      // or a project never saved would load with empty details.
      SetConnection(false);
      FTabs.Control().ReplayCmd(-1, TCUAction::taLoadDataSchema, &Project, TConnectSide::csiBoth, std::move(Done),
                                std::move(Flow));
    };
    DataSelection->ValidateConnect = [this] { return ValidateConnect(); };
    DataSelection->SetupDataWizard = [this] { SetupDataWizard(); };
    DataSelection->BasePanel = pBasePanel;
  }
  DataSelection->SystemSettings = Prefs();
  DataSelection->SetCurrentProject(project);
  try {
    DataSelection->Load();
    // Only a project being made (new or a duplicate) is set up through the wizard; a saved one
    // opens on its tabs, and its "Change" button opens the wizard when the user asks.
    const bool made_here = FTab.TabType == TTabType::ttProjectDup || (CurPMItem && (CurPMItem->IsNew || CurPMItem->IsDup));
    if (made_here)
      SetupDataWizard();
  } catch (const std::exception& error) {
    // The card stays empty and the project unchanged; the reason goes to the user.
    Dlg().Toast(error.what(), 6000);
    DropDataSelection();
  }
}

void TfEditProject::KeepProjectForDataLoad() {
  if (DataSelection && DataSelection->ThreadRunning())
    DataSelection->KeepProjectUntilLoadEnds(std::move(FProject));
}

void TfEditProject::DataSettingsChange() {
  if (DataSelection)
    DataSelection->FromEditDoSettings();
}

void TfEditProject::DataConnectionChanged() {
  if (DataSelection)
    DataSelection->SetDBChanged(true);
}

void TfEditProject::DataCardShown() {
  if (DataSelection)
    DataSelection->NowShow();
}

void TfEditProject::DataCardFocus() {
  if (DataSelection)
    DataSelection->GoSetFocus();
}

void TfEditProject::DropDataSelection() {
  if (!DataSelection)
    return;
  // A wizard that holds the page ends first and gives it back.
  if (FDataWizard)
    FDataWizard->Cancel();
  if (DataSelection->ThreadRunning())
    DataSelection->KeepProjectUntilLoadEnds(std::move(FProject));
  delete DataSelection;
  DataSelection = nullptr;
}

void TfEditProject::SetupDataWizard() {
  auto* project = dynamic_cast<TDataCompareProject*>(FProject.get());
  if (!project || project->ShownSettings)
    return;
  if (!FDataWizard) {
    FDataWizard = new TfDataWizard(pDetail);
    FDataWizard->OnDestroyed = [this, alive = std::weak_ptr<bool>(FAlive)] {
      if (!alive.expired())
        FDataWizard = nullptr;
    };
    FDataWizard->ConnectionComplete = [this]() {
      auto complete = [](TfDataSource* Panel) {
        return Panel && Panel->ActiveConnectForm && Panel->ActiveConnectForm->IsComplete();
      };
      // Asked every few hundred milliseconds: it leaves the frames' shown results alone, so a
      // test's result stays readable as it does in the editor.
      if (!Target)
        return false;
      return complete(Source) && complete(Target);
    };
    FDataWizard->PositionConnectCard = [this] { PositionDataSource(Source, Target, true); };
    // The editor's layout for the card the wizard holds; the rest of it is laid out already.
    FDataWizard->ConfigMainPosition = [this] { PositionWizardConnectCard(); };
    FDataWizard->ProjectPanelWidth = [this] { return pProject->width(); };
    FDataWizard->Ended = [this](int WParam, int LParam) { DataWizardDone(WParam, LParam); };
    static_cast<QBoxLayout*>(pDetail->layout())->addWidget(FDataWizard, 1);
  }
  FDataWizard->InitForm(project, DataSelection);
  pDCSettings->hide();
  ProjectTabs->hide();
  pTabCards->hide();
  // A page of the wizard's cards now: the cards show it when its turn comes.
  FDataWizard->LendConnectCard(ConnectCard);
  if (DataSelection)
    FDataWizard->LendTables(DataSelection);
  FDataWizard->SelectFirstCard();
  FDataWizard->show();
  FDataWizard->SetFirstFocus();
}

void TfEditProject::FinishOpenDataWizard() {
  // A wizard that ended already has given its settings to the project.
  if (FDataWizard && !FDataWizard->isHidden())
    FDataWizard->Finish();
}

void TfEditProject::DataSetAllColors() {
  if (DataSelection)
    DataSelection->SetAllColors();
}

bool TfEditProject::PositionWizardConnectCard() {
  if (!FDataWizard || !FDataWizard->isVisible())
    return false;
  // The card lives in the wizard: the frames go on it without the settings band.
  if (FDataWizard->CurrentCard() == wcConnection)
    PositionDataSource(Source, Target, true);
  return true;
}

void TfEditProject::DataWizardDone(int WParam, int LParam) {
  if (auto* project = dynamic_cast<TDataCompareProject*>(FProject.get()))
    project->ShownSettings = true;
  if (FDataWizard) {
    if (QWidget* card = FDataWizard->TakeConnectCard())
      pTabCards->insertWidget(int(TEditTab::etConnection), card);
    if (DataSelection) {
      QWidget* data = pTabCards->widget(int(TEditTab::etData));
      DataSelection->setParent(data);
      data->layout()->addWidget(DataSelection);
      DataSelection->show();
    }
    FDataWizard->hide();
    // The wizard goes once its own handler has returned.
    FDataWizard->deleteLater();
    FDataWizard = nullptr;
  }
  ProjectTabs->show();
  pTabCards->show();
  pTabCards->setCurrentIndex(pTabCards->indexOf(pTabCards->widget(int(FCurrentTab))));
  UpdateDCInfo();
  ConfigMainPosition();
  if (WParam == 1 && LParam == 2 && FCurrentTab == TEditTab::etData && DataSelection)
    DataSelection->NowShow();
}

} // namespace orv::ui
