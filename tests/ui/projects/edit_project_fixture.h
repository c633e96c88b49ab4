#pragma once
// What the project editor's tests share: the project views (see project_views_fixture.h) with
// the project files of the test's home loaded and auto-save off, entries of the project list,
// and an editor opened on a project as the tab manager opens one.

#include "core/preferences.h"
#include "project/base_project.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "ui/projects/edit_project_form.h"
#include "ui/support/hosted_page.h"

#include "project_views_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orv::ui::test {

class EditProjectTest : public ProjectViewsTest {
protected:
  /// The views, RealCommands as StartViews takes it, with the home's project files loaded and
  /// auto-save off; a failure is fatal to the test (call it through ASSERT_NO_FATAL_FAILURE).
  void StartEditorViews(bool RealCommands) {
    ASSERT_NO_FATAL_FAILURE(StartViews(RealCommands));
    FFiles = std::make_unique<TProjectFilesManager>(FManager.get(), &FQueue);
    ASSERT_TRUE(FFiles->Load()) << FFiles->ErrorMsg();
    FTabs->ProjectFilesMgr = FFiles.get();
    FManager->Preferences()->GeneralSettings()->AutoSaveProject = false;
  }
  void TearDown() override {
    Editor.reset();
    if (FTabs)
      FTabs->ProjectFilesMgr = nullptr;
    ProjectViewsTest::TearDown();
  }

  /// A new list entry named Name of the project's type.
  TProjectListItem* Entry(const std::string& Name, TProjectType Type = TProjectType::ptSchemaCompare) {
    TProjectListItem* entry = FList->Add();
    entry->ProjectName = Name;
    entry->ProjectType = Type;
    return entry;
  }
  /// A tab of Type for AEntry and its editor, not yet initialised.
  void NewEditor(TProjectListItem* AEntry, TTabType Type = TTabType::ttProjectEdit) {
    Tab = FTabs->MakeTabItem(Type, "Edit", "");
    Tab->PMItem = AEntry;
    Editor = std::make_unique<TfEditProject>(*FTabs, *Tab, FHost.get());
  }
  /// The end of the editor's load as the controller reports it: Data holds the project, or the
  /// failure's text.
  void DeliverLoad(TCommandData Data, TCUAction Action = TCUAction::taEditProject,
                   TStatusResult Status = TStatusResult::srCmdSuccess) {
    bool cancel = false;
    Editor->ThreadDone(Tab->TabID, Action, TConnectSide::csiBoth, Data, nullptr, Status, cancel);
  }
  /// Opens an editor on Project as the tab manager would: sized as in the window, shown, its
  /// load delivered.
  void Open(std::unique_ptr<TBaseProject> Project, TProjectListItem* AEntry,
            TCUAction Action = TCUAction::taEditProject) {
    NewEditor(AEntry, Action == TCUAction::taDupProject ? TTabType::ttProjectDup : TTabType::ttProjectEdit);
    Editor->Widget()->resize(1121, 715);
    Editor->FormInit(AEntry, FManager.get());
    ShowHostedForm(*Editor);
    Editor->SetThreadRunning(true);
    DeliverLoad(std::move(Project), Action);
  }

  std::unique_ptr<TProjectFilesManager> FFiles;
  std::unique_ptr<TfEditProject> Editor;
  TTabItem* Tab = nullptr;
};

} // namespace orv::ui::test
