#pragma once
// The window and a new data compare project in the project editor on the test servers, for the
// setup pages' live tests: the wizard walked to the table card, the grid's rows and checks,
// a page shown as a modal pop-up over the editor and closed by its own "Done", and Run.

#include "loader/mysql/mysql_test_database.h"
#include "loader/postgres/pg_test_database.h"
#include "model/link_settings.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"
#include "support/test_servers.h"
#include "ui/data/data_cmp.h"
#include "ui/data/data_col_selection.h"
#include "ui/data/data_compare.h"
#include "ui/data/data_object_map.h"
#include "ui/data/data_sel_item.h"
#include "ui/data/data_selection.h"
#include "ui/data/data_wizard.h"
#include "ui/data/summary_model.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/projects/edit_project_form.h"
#include "ui/script/svr_sync_form.h"
#include "ui/script/script_tab_fixture.h"
#include "ui/support/hosted_page.h"
#include "ui/widgets/syn_edit.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orv::ui::test_script {

class DataSetupLiveTest : public ScriptTabFixture {
protected:
  /// The window for the pages: the project is saved when the run starts, not on every change,
  /// and PostgreSQL sides are read by the clean loader.
  void StartForSetup() {
    FManager->Preferences()->DBSettings()->UseCleanPostgreSQLLoader = true;
    FManager->Preferences()->GeneralSettings()->AutoSaveProject = false;
    Start();
  }
  void TearDown() override {
    if (FMaster)
      PumpUntil([this] { return !Page() || !Page()->ThreadRunning(); }, 30);
    Editor.reset();
    ScriptTabFixture::TearDown();
  }

  /// A new data compare project of the two databases in the editor, as the editor's own load
  /// hands it over; the wizard opens.
  void OpenNewProject(const std::string& Name, const std::string& Type, const orv::test::TTestServer& Server,
                      const std::string& SourceDb, const std::string& TargetDb) {
    OpenNewProject(Name, {Type, &Server, SourceDb}, {Type, &Server, TargetDb});
  }

  /// One side of a new project: its connection type, server and database.
  struct TSetupSide {
    std::string Type;
    const orv::test::TTestServer* Server;
    std::string Database;
  };

  /// The same with a source and a target of their own kinds and servers.
  void OpenNewProject(const std::string& Name, const TSetupSide& Source, const TSetupSide& Target) {
    std::unique_ptr<TBaseProject> project;
    TBaseProject::CreateProject(TProjectType::ptDataCompare, project, FManager->Preferences());
    auto& data = static_cast<TDataCompareProject&>(*project);
    data.SetProjectName(Name);
    data.SetFilePath(FProjects);
    data.SetSourceType(Source.Type);
    data.SetTargetType(Target.Type);
    const std::pair<TBaseConnection*, const TSetupSide*> sides[] = {{data.SourceConnection(), &Source},
                                                                    {data.TargetConnection(), &Target}};
    for (const auto& [side, setup] : sides) {
      side->SetServerName(setup->Server->Host);
      dynamic_cast<TLinkSettings&>(*side).Port = setup->Server->Port;
      side->SetUserName(setup->Server->User);
      side->SetSavePassword(true);
      side->SetPassword(setup->Server->Password);
      side->SetDatabase(setup->Database);
    }
    TProjectList* list = FMaster->ProjectFiles()->ProjectList();
    EntryItem = list->Add();
    EntryItem->ProjectName = Name;
    EntryItem->ProjectType = TProjectType::ptDataCompare;
    EntryItem->IsNew = true;
    EntryItem->SetAskSrcPassword(false);
    EntryItem->SetAskTgtPassword(false);
    TTabItem* tab = Tabs().MakeTabItem(TTabType::ttProjectEdit, "Edit", "");
    tab->PMItem = EntryItem;
    Editor = std::make_unique<TfEditProject>(Tabs(), *tab, FMaster->centralWidget());
    Editor->Widget()->resize(1121, 715);
    Editor->FormInit(EntryItem, FManager.get());
    test::ShowHostedForm(*Editor);
    TCommandData loaded = std::move(project);
    bool cancel = false;
    Editor->ThreadDone(tab->TabID, TCUAction::taEditProject, TConnectSide::csiBoth, loaded, nullptr,
                       TStatusResult::srCmdSuccess, cancel);
  }

  TfDataSelection* Page() const { return Editor ? Editor->DataSelection : nullptr; }
  TDataCompareProject& Project() const { return *static_cast<TDataCompareProject*>(Editor->GetCurrentProject()); }

  /// Persistent (or semi-adaptive with the choice of what is included when found), Next up to
  /// the connection card, Next to the table card, whose schema load runs
  /// on the controller to its end.
  void WizardToTheTableCard(bool SemiAdaptive = false, int AutoTableCol = atcTablesAndColumns,
                            bool IncludeViews = false, const std::function<void()>& OnConnectionCard = {},
                            bool HideMapping = false) {
    TfDataWizard* wizard = Editor->FDataWizard;
    ASSERT_NE(wizard, nullptr);
    (SemiAdaptive ? wizard->bSemiAdaptiveSelect : wizard->bPersistSelect)->click();
    if (SemiAdaptive) {
      ASSERT_EQ(wizard->CurrentCard(), wcSchemaOptions);
      wizard->rgAutoTableCol->button(AutoTableCol)->click();
    }
    while (wizard->CurrentCard() < wcConnection && wizard->bNext->isEnabled()) {
      if (wizard->CurrentCard() == wcGeneralOptions && IncludeViews)
        wizard->cbIncludeViews->setChecked(true);
      if (wizard->CurrentCard() == wcGeneralOptions && HideMapping)
        wizard->cbHideMapping->setChecked(true);
      wizard->bNext->click();
    }
    ASSERT_EQ(wizard->CurrentCard(), wcConnection);
    if (OnConnectionCard)
      OnConnectionCard();
    wizard->UpdateActions();
    ASSERT_TRUE(wizard->bNext->isEnabled()) << "both connection frames are complete";
    ASSERT_NE(Page(), nullptr);
    Page()->ShowToast = [this](const std::string& Text) { PageToasts.push_back(Text); };
    wizard->bNext->click();
    ASSERT_EQ(wizard->CurrentCard(), wcTables);
    ASSERT_TRUE(Page()->ThreadRunning()) << Page()->lLoad->text().toStdString();
    ASSERT_TRUE(PumpUntil([this] { return !Page()->ThreadRunning(); }, 120));
    ASSERT_TRUE(Page()->Loaded) << Page()->lLoad->text().toStdString() << ::testing::PrintToString(PageToasts);
    EXPECT_EQ(Page()->vtMapped->model()->rowCount(), Project().MappedTables().Count());
  }

  int RowOf(const std::string& Table) const {
    const TDC_Tables& tables = Project().MappedTables();
    for (int row = 0; row < tables.Count(); ++row)
      if (tables.Items(row)->SrcTable == Table)
        return row;
    return -1;
  }
  TDCTable& Table(const std::string& Name) const { return *Project().MappedTables().Items(RowOf(Name)); }

  /// The header's "uncheck all" glyph.
  void UncheckAll() {
    const int left = Page()->vtMapped->columnWidth(0) / 2 - 16;
    Page()->HeaderClick(0, left + 24, false);
  }

  /// Space on the row of Table.
  void ToggleRow(const std::string& Table) {
    Page()->SetFocusedRow(RowOf(Table));
    Page()->ToggleCheckedSelected();
  }

  /// Clicks Button, which shows Shown as a modal page over the editor; Act runs while it is
  /// up and ends with the page's own close. A page that does not close is cancelled (and the
  /// test fails), so that the test never waits for ever.
  void PopThrough(QPushButton* Button, QWidget* Shown, const std::function<void()>& Act) {
    bool acted = false;
    bool closed_by_page = false;
    QTimer::singleShot(0, Shown, [&] {
      acted = Shown->isVisible();
      Act();
      closed_by_page = ModalResult(Shown) == mrOk;
      if (!closed_by_page)
        Dlg().CancelPop();
    });
    Button->click();
    EXPECT_FALSE(Shown->isVisible());
    EXPECT_TRUE(acted) << "the page was shown";
    EXPECT_TRUE(closed_by_page) << "the page's Done closes it";
  }

  /// Run: the editor saves the project and opens its data compare tab, run to its end.
  /// Finish on the wizard: the cards go back to the editor.
  void FinishWizard() {
    ASSERT_NE(Editor->FDataWizard, nullptr);
    Editor->FDataWizard->bFinish->click();
  }
  /// "Guess" on the table mapping page pairs the tables by name alone; the mapped pairs' count.
  int PairByGuess() {
    TfDataSelection& page = *Page();
    TfDataObjectMap& map = *page.fDataObjMap;
    int pairs = -1;
    PopThrough(page.bObjectMapping, &map, [&] {
      map.AutoMap(/*ByGuess=*/true);
      pairs = map.vtMap->model()->rowCount();
      map.bClose->click();
    });
    return pairs;
  }
  TfDataCompare* Run() {
    Editor->aRunEdit->trigger();
    // The run starts from the save's end.
    if (!PumpUntil([this] { return !Editor->RunWaitsForSave(); }, 120))
      return nullptr;
    TTabItem* run = Tabs().FindActiveTab(EntryItem, {TTabType::ttDataCompare});
    auto* form = run ? dynamic_cast<TfDataCompare*>(run->Form.get()) : nullptr;
    if (!form || !PumpUntil([form] { return !form->IsPending(); }, 120))
      return nullptr;
    EXPECT_NE(EntryItem->ItemStatus, TItemStatus::psLoadFailed) << EntryItem->AlertMsg;
    return form;
  }

  /// The tab's tables by source name.
  static std::map<std::string, const TDC_Result*> Results(const TfDataCompare& Form) {
    std::map<std::string, const TDC_Result*> out;
    for (int row = 0; row < Form.Model()->rowCount(); ++row)
      if (const TDC_Result* result = Form.Model()->Result(row))
        out[result->SrcName] = result;
    return out;
  }

  TProjectListItem* EntryItem = nullptr;
  std::unique_ptr<TfEditProject> Editor;
  std::vector<std::string> PageToasts;
};

} // namespace orv::ui::test_script
