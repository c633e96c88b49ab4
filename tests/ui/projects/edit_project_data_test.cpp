// The project editor with a data compare project: the wizard opens in place of the tabs with
// the connection card and the table selection page lent to it, its end (message 15029) gives
// both back, "Change" opens it again, the table selection card replaces its stand-in, and an
// editor closed while the schema load runs leaves the project to that load.
#include "project/data_compare_project.h"
#include "project/project_files_manager.h"
#include "ui/base/window_events.h"
#include "ui/data/data_selection.h"
#include "ui/data/data_wizard.h"
#include "ui/projects/edit_project_form.h"
#include "ui/support/hosted_page.h"
#include "ui/widgets/tab_bar.h"
#include "edit_project_fixture.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

class EditProjectDataTest : public test::EditProjectTest {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartEditorViews(/*RealCommands=*/false));
    TProjectListItem* entry = Entry("Rows", TProjectType::ptDataCompare);
    entry->IsNew = NewEntry();
    std::unique_ptr<TBaseProject> project;
    TBaseProject::CreateProject(TProjectType::ptDataCompare, project, FManager->Preferences());
    project->SetSourceType("TMySQLConnection");
    static_cast<TDataCompareProject*>(project.get())->SetTargetType("TMySQLConnection");
    project->SetProjectName("Rows");
    Open(std::move(project), entry);
  }
  TDataCompareProject& Project() { return *static_cast<TDataCompareProject*>(Editor->GetCurrentProject()); }
  /// The editor makes a new project (else it edits a saved one).
  virtual bool NewEntry() const { return true; }
};

TEST_F(EditProjectDataTest, ANewProjectOpensTheWizardWhichGivesTheCardsBackWhenItEnds) {
  ASSERT_NE(Editor->DataSelection, nullptr) << "the table selection card replaces its stand-in";
  ASSERT_NE(Editor->FDataWizard, nullptr);
  TfDataWizard* wizard = Editor->FDataWizard;
  EXPECT_TRUE(wizard->isVisible());
  EXPECT_FALSE(Editor->ProjectTabs->isVisible());
  EXPECT_EQ(wizard->CurrentCard(), wcProjectType);
  EXPECT_EQ(wizard->Cards->widget(wcConnection), Editor->ConnectCard);
  EXPECT_TRUE(wizard->Cards->widget(wcTables)->isAncestorOf(Editor->DataSelection));
  Project().SetUpdateMode(1);
  const int mode = Project().UpdateMode();

  // Cancel: message 15029 with (0, 0) hands everything back.
  wizard->ChooseType(TDataCompareProjectType::dcptPeristent);
  wizard->Cancel();
  EXPECT_EQ(Editor->FDataWizard, nullptr);
  EXPECT_TRUE(Editor->ProjectTabs->isVisible());
  EXPECT_EQ(Editor->pTabCards->widget(int(TEditTab::etConnection)), Editor->ConnectCard);
  EXPECT_TRUE(Editor->pTabCards->widget(int(TEditTab::etData))->isAncestorOf(Editor->DataSelection));
  EXPECT_TRUE(Project().ShownSettings);
  EXPECT_EQ(Project().UpdateMode(), mode);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // "Change" opens the wizard again; Finish after a change of type saves it.
  ASSERT_TRUE(Editor->bChange->isEnabled());
  Editor->bChange->click();
  ASSERT_NE(Editor->FDataWizard, nullptr);
  Editor->FDataWizard->ChooseType(TDataCompareProjectType::dcptPeristent);
  Editor->FDataWizard->Finish();
  EXPECT_EQ(Editor->FDataWizard, nullptr);
  EXPECT_EQ(Project().UpdateMode(), 2);
  EXPECT_TRUE(Project().ShownSettings);
  EXPECT_EQ(Editor->lDCInfo->text().toStdString().find("Adaptive"), std::string::npos);
}

class EditSavedDataProjectTest : public EditProjectDataTest {
protected:
  bool NewEntry() const override { return false; }
};

// A saved data compare project whose wizard was never finished opens on its tabs; the wizard
// comes only when the user asks for it with "Change", and not on a switch of the type either.
TEST_F(EditSavedDataProjectTest, ASavedProjectOpensOnItsTabsAndChangeOpensTheWizard) {
  EXPECT_FALSE(Project().ShownSettings);
  EXPECT_EQ(Editor->FDataWizard, nullptr) << "the wizard opened on the edit of a saved project";
  Editor->ChangeProjectTypeTo(TProjectType::ptSchemaCompare);
  QCoreApplication::processEvents();
  Editor->ChangeProjectTypeTo(TProjectType::ptDataCompare);
  QCoreApplication::processEvents();
  EXPECT_EQ(Editor->FDataWizard, nullptr) << "the wizard opened on a switch of the type";
  ASSERT_TRUE(Editor->bChange->isEnabled());
  Editor->bChange->click();
  ASSERT_NE(Editor->FDataWizard, nullptr);
  Editor->FDataWizard->Cancel();
  QCoreApplication::sendPostedEvents();
}

TEST_F(EditProjectDataTest, TheWizardsEndMessageGivesTheCardsBackAndMarksTheSettingsShown) {
  ASSERT_NE(Editor->FDataWizard, nullptr);
  TfDataSelection* page = Editor->DataSelection;
  ASSERT_NE(page, nullptr);
  int starts = 0;
  page->StartLoad = [&](TDataCompareProject&, TControlCallback, TFlowControlCallback) { ++starts; };
  page->ValidateConnect = [] { return true; };
  Editor->FDataWizard->Cancel();
  // The connection card stays selected: a changed mode reloads the table card only when it
  // is the one shown.
  ASSERT_EQ(Editor->SelectedTab(), TEditTab::etConnection);
  struct TCase {
    int WParam;
    int LParam;
    int Loads;
  };
  for (const TCase& c : {TCase{1, 1, 0}, TCase{0, 0, 0}, TCase{1, 2, 0}}) {
    SCOPED_TRACE(std::to_string(c.WParam) + "," + std::to_string(c.LParam));
    Project().ShownSettings = false;
    page->Loaded = false;
    const int before = starts;
    TWindowMessageEvent message(static_cast<TWindowMessage>(int(TEditMessage::emWizardDone)), c.WParam, c.LParam);
    QCoreApplication::sendEvent(Editor->Widget(), &message);
    EXPECT_TRUE(Project().ShownSettings);
    EXPECT_TRUE(Editor->ProjectTabs->isVisible());
    EXPECT_EQ(starts - before, c.Loads);
  }
}

TEST_F(EditProjectDataTest, TheTableCardLoadsTheSchemasAndAClosedEditorLeavesTheProjectToTheLoad) {
  ASSERT_NE(Editor->FDataWizard, nullptr);
  Editor->FDataWizard->Cancel();
  TfDataSelection* page = Editor->DataSelection;
  ASSERT_NE(page, nullptr);
  TControlCallback pending;
  int starts = 0;
  page->StartLoad = [&](TDataCompareProject&, TControlCallback Done, TFlowControlCallback) {
    ++starts;
    pending = std::move(Done);
  };
  page->ValidateConnect = [] { return true; };
  page->show();
  page->NowShow();
  ASSERT_EQ(starts, 1);
  ASSERT_TRUE(page->ThreadRunning());
  std::weak_ptr<TSelectionLoadTicket> ticket = page->Ticket();
  const TBaseProject* project = Editor->GetCurrentProject();
  Editor.reset();
  ASSERT_FALSE(ticket.expired());
  EXPECT_EQ(ticket.lock()->KeptProject.get(), project) << "the load still writes into the project";
  TCommandData none;
  bool cancel = false;
  pending(-1, TCUAction::taLoadDataSchema, TConnectSide::csiBoth, none, project, TStatusResult::srLoadDone, cancel);
  EXPECT_EQ(ticket.lock()->KeptProject, nullptr) << "the end report frees it";
}

// The table card names the kind chosen in the wizard, and Save (like Run) finishes a wizard
// still open, so that what it holds is what is saved.
TEST_F(EditProjectDataTest, TheTableCardNamesTheChosenKindAndSaveFinishesTheOpenWizard) {
  ASSERT_NE(Editor->FDataWizard, nullptr);
  TfDataSelection* page = Editor->DataSelection;
  ASSERT_NE(page, nullptr);
  int starts = 0;
  page->StartLoad = [&](TDataCompareProject&, TControlCallback, TFlowControlCallback) { ++starts; };
  page->ValidateConnect = [] { return true; };
  TfDataWizard* wizard = Editor->FDataWizard;
  wizard->ChooseType(TDataCompareProjectType::dcptPeristent);
  while (wizard->CurrentCard() != wcTables) {
    const int card = wizard->CurrentCard();
    wizard->Next();
    ASSERT_NE(wizard->CurrentCard(), card);
  }
  EXPECT_EQ(starts, 1) << "the table card loads the schemas";
  EXPECT_NE(page->lTitle->text().toStdString().find("Persistent Project"), std::string::npos)
      << page->lTitle->text().toStdString();
  EXPECT_FALSE(page->pAdaptive->isVisibleTo(page)) << "the adaptive band is for adaptive projects";

  bool saved = false;
  Editor->StartSave = [&](TBaseProject& Copy, TControlCallback) {
    saved = true;
    EXPECT_EQ(static_cast<TDataCompareProject&>(Copy).UpdateMode(), 2);
    EXPECT_TRUE(static_cast<TDataCompareProject&>(Copy).ShownSettings);
  };
  EXPECT_TRUE(Editor->Save());
  EXPECT_TRUE(saved);
  EXPECT_EQ(Editor->FDataWizard, nullptr) << "the wizard finished first";
  EXPECT_TRUE(Editor->ProjectTabs->isVisible());
}

} // namespace
} // namespace orv::ui
