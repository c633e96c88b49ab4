// The project editor's saving, running, name checks, groups and close query.

#include "ui/projects/edit_project_form.h"

#include "app/tab_closer.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/trace_ids.h"
#include "project/base_project.h"
#include "project/history_list.h"
#include "project/project_files_manager.h"
#include "project/project_groups.h"
#include "project/project_list.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/projects/data_source_form.h"
#include "ui/projects/edit_project_rules.h"
#include "ui/projects/on_completion_form.h"
#include "ui/widgets/tab_bar.h"

#include <QtGui/QCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeWidget>

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace orv::ui {

namespace {

constexpr int kSaveToastMs = 6000;

} // namespace

void TfEditProject::SetProjectNameError(const std::string& Msg, bool Clear) {
  AddTrace(953);
  if (!pHead)
    return;
  pProjectError->setVisible(!Clear);
  lHint->setVisible(Clear);
  lProjectError->setText(Clear ? QString() : QString::fromStdString(Msg));
  lProjectError->setToolTip(lProjectError->text());
  pHead->setFixedHeight(Clear ? 118 : 150);
  // A reason longer than the strip holds, wrapped at the tab's width, makes the header taller
  // by what it needs more.
  if (!Clear && pHead->layout()) {
    pHead->layout()->activate();
    const int wanted = lProjectError->heightForWidth(lProjectError->width());
    // At most three lines more (a tab not laid out yet has no width to wrap at); the hint
    // holds the whole text.
    const int most = 3 * lProjectError->fontMetrics().lineSpacing();
    if (lProjectError->width() > 1 && wanted > lProjectError->height())
      pHead->setFixedHeight(150 + std::min(most, wanted - lProjectError->height()));
  }
  eProjectName->setStyleSheet(Clear ? QStringLiteral("QLineEdit { border: 1px solid #0080FF; }")
                                    : QStringLiteral("QLineEdit { border: 1px solid red; }"));
}

void TfEditProject::aSaveProjectExecute() {
  AddTrace(902);
  SetProjectNameError("", true);
  Save();
}

void TfEditProject::ApplyNameCheckToast(const std::string& Typed) {
  if (CurPMItem && !CurPMItem->AllowProjectName(Typed)) {
    ValidateProjectName();
    Dlg().Toast(fmt::format("Your project name already exists. Now using {}", FProject->ProjectName()), kSaveToastMs);
    return;
  }
  if (!ValidateProjectName())
    Dlg().Toast(fmt::format("Your project name already exists. Now using {}", FProject->ProjectName()), kSaveToastMs);
}

bool TfEditProject::Save() {
  AddTrace(946);
  if (FIsSaving)
    return true;
  if (!FProject)
    return false;
  FinishOpenDataWizard();
  SetConnection(true);
  const std::string typed = eProjectName->text().toStdString();
  if (typed != FProject->ProjectName())
    ApplyNameCheckToast(typed);
  SetCaption();
  if (FProject->Filename().empty()) {
    FProject->SetProjectName(CurPMItem ? CurPMItem->ProjectName : std::string("Untitled 1"));
    eProjectName->setText(QString::fromStdString(FProject->ProjectName()));
    SetCaption();
    Dlg().Toast("Your project name is not a valid filename, please change the name", kSaveToastMs);
  }
  const int group = cbProjectGroup->currentIndex();
  FProject->SetGroupID(group < 0 ? 0 : cbProjectGroup->itemData(group).toInt());
  // A stored sound outside the list shows the first entry and stays until one is picked.
  const int stored_sound = int(FProject->SoundOnDone());
  const bool sound_in_list = stored_sound >= 0 && stored_sound < cbPlay->count();
  if (cbPlay->currentIndex() >= 0 && (FSoundEdited || sound_in_list))
    FProject->SetSoundOnDone(static_cast<TSoundOnDone>(cbPlay->currentIndex()));
  ApplySchemaMaps();
  if (OnCompletion && OnCompletion->Project() && SelectedTab() == TEditTab::etOnCompletion)
    OnCompletion->RefreshGrid();
  SaveProjectDataToCurPItem(FProject.get(), CurPMItem);

  // The save thread writes a copy: the cards go on editing the project while it runs.
  std::unique_ptr<TBaseProject> copy;
  TBaseProject::CreateProject(FProject->ProjectType(), copy, Prefs());
  if (!copy)
    return false;
  copy->Assign(FProject.get());
  copy->SetPreferences(Prefs());
  FSaveCopy = std::move(copy);
  FIsSaving = true;
  FLastSaveStatus = TStatusResult::srNone;
  StartSave(*FSaveCopy, [this, alive = std::weak_ptr<bool>(FAlive), keep = FSaveCopy](
                            int, TCUAction, TConnectSide, TCommandData&, const TBaseProject*,
                            TStatusResult AStatus, bool&) {
    if (!alive.expired())
      SaveDone(AStatus);
  });
  FTabs.UpdateTab(CurPMItem, kEditTabs);
  return true;
}

void TfEditProject::SaveDone(TStatusResult AStatus) {
  // A save reports its end once; later reports (none are expected) change nothing.
  if (!FIsSaving)
    return;
  FIsSaving = false;
  FLastSaveStatus = AStatus;
  const std::string file = FSaveCopy ? FSaveCopy->FullFileName() : FProject ? FProject->FullFileName() : "";
  FSaveCopy.reset();
  if (AStatus == TStatusResult::srSaveFailed) {
    Dlg().Toast("Your project " + file + " failed to save", kSaveToastMs);
  } else {
    if (CurPMItem) {
      CurPMItem->SetSaved(true);
      CurPMItem->SetLastSaved(NowDateTime());
    }
    FTabs.UpdateTab(CurPMItem, kEditTabs);
  }
  if (!FRunWhenSaved && !FCloseWhenSaved)
    return;
  // The run or the close that waited for this save goes on at a later turn, never inside the
  // save's report; an editor gone by then is never reached.
  FTabs.Queue().Post([this, alive = std::weak_ptr<bool>(FAlive)] {
    if (!alive.expired())
      GoOnAfterSave();
  });
}

void TfEditProject::GoOnAfterSave() {
  const bool close = std::exchange(FCloseWhenSaved, false);
  const bool run = std::exchange(FRunWhenSaved, false);
  // A close asked for while the run's save ran wins: the tab goes and nothing runs.
  if (close)
    CloseAfterSave();
  else if (run)
    RunAfterSave();
}

void TfEditProject::CloseAfterSave() {
  // A failed save keeps the tab open with the edits (the toast told why).
  if (FLastSaveStatus == TStatusResult::srSaveFailed)
    return;
  FClosingSaved = true;
  // A close from code waits for this form's report; the user's close is made again.
  if (FTab.Closing) {
    ReportEnded();
    return;
  }
  if (TTabBarItem* item = FTabs.FindTab(&FTab))
    FTabs.Closer().DoCloseTab(item);
}

void TfEditProject::SaveProjectDataToCurPItem(TBaseProject* AProject, TProjectListItem* UpdItem) {
  AddTrace(947);
  if (!AProject || !UpdItem)
    return;
  UpdItem->AssignProjectData(AProject);
  if (TProjectFilesManager* files = FilesMgr())
    if (THistoryList* history = files->HistoryList(); history && history->UpdateHistoryNameByID(UpdItem->ID, UpdItem->ProjectName))
      files->SetHasChanged();
}

void TfEditProject::aRunEditExecute() {
  AddTrace(901);
  SetProjectNameError("", true);
  if (CurPMItem && (CurPMItem->Scripting || CurPMItem->DataScripting)) {
    Dlg().Toast("This project is currently scripting and cannot be run at this time. Try again when the "
                "scripting process is complete",
                kSaveToastMs);
    return;
  }
  if (CurPMItem && (CurPMItem->Running || CurPMItem->DataRunning)) {
    Dlg().Toast("This project is currently running and cannot be re-run at this time. Try again when the "
                "process is complete",
                kSaveToastMs);
    return;
  }
  FinishOpenDataWizard();
  if (Source && Source->ActiveSvrConnect)
    Source->ActiveSvrConnect();
  if (Source && Target && Target->ActiveSvrConnect)
    Target->ActiveSvrConnect();
  // A second Run while the first one's save runs is the same run.
  if (FRunWhenSaved)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool started = false;
  // The run goes on from the save's end (RunAfterSave); set first, as a save may end at once.
  FRunWhenSaved = true;
  try {
    started = Save();
  } catch (...) { // the cursor comes back whatever the save raised; the raise goes on
    FRunWhenSaved = false;
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
  if (!started)
    FRunWhenSaved = false;
}

void TfEditProject::RunAfterSave() {
  // A failed save runs nothing: the run would load the file as it was before the edits.
  if (FLastSaveStatus != TStatusResult::srSaved || !CurPMItem)
    return;
  if (TProjectFilesManager* files = FilesMgr()) {
    if (TProjectListSettings* settings = files->ProjectSettings())
      settings->LastActive = CurPMItem->ID;
    if (THistoryList* history = files->HistoryList()) {
      THistoryItem* item = history->FindByID(CurPMItem->ID);
      if (!item) {
        item = history->Add();
        item->PID = CurPMItem->ID;
      }
      item->HistoryName = CurPMItem->ProjectName;
      item->ProjectType = static_cast<int32_t>(CurPMItem->ProjectType);
      item->ProjectDesc = CurPMItem->SourceAndTarget();
      item->LastUsed = NowDateTime();
    }
    files->SetHasChanged();
  }
  FTabs.RunProjectTab(*CurPMItem, /*ForceRun=*/true);
}

bool TfEditProject::ValidateProjectName() {
  if (!FProject)
    return false;
  const TNameCheck check = CheckProjectName(eProjectName->text().toStdString(), FProject->ProjectName(), CurPMItem);
  if (check.ProjectName != FProject->ProjectName())
    FProject->SetProjectName(check.ProjectName);
  if (eProjectName->text().toStdString() != check.EditText)
    eProjectName->setText(QString::fromStdString(check.EditText));
  SetProjectNameError(check.ErrorLine, check.ErrorLine.empty());
  return check.Ok;
}

void TfEditProject::FillGroups() {
  AddTrace(919);
  cbProjectGroup->clear();
  TProjectFilesManager* files = FilesMgr();
  if (!files)
    throw std::logic_error("The ProjectFilesMgr must be assigned during CreateandInitialize");
  TProjectGroups* groups = files->ProjectGroups();
  if (!groups || groups->Count() == 0)
    return;
  std::vector<TGroupChoice> choices;
  groups->ListSet(&choices);
  for (const TGroupChoice& choice : choices)
    cbProjectGroup->addItem(QString::fromStdString(choice.Name), choice.GroupID);
  int32_t wanted = FProject ? FProject->GroupID() : 0;
  if (CurPMItem && CurPMItem->ProjectGroupID != -1) {
    wanted = CurPMItem->ProjectGroupID;
    if (FProject)
      FProject->SetGroupID(wanted);
  }
  cbProjectGroup->setCurrentIndex(cbProjectGroup->findData(wanted));
}

void TfEditProject::aNewGroupExecute() {
  AddTrace(904);
  SetProjectNameError("", true);
  std::string name;
  bool confirmed = false;
  if (AskGroupName) {
    confirmed = AskGroupName(name);
  } else {
    confirmed = Dlg().PopEdit(pBasePanel, "Add a new group:", "Change Details", "", "") == 1;
    name = Dlg().FirstResponse();
  }
  TProjectFilesManager* files = FilesMgr();
  TProjectGroups* groups = files ? files->ProjectGroups() : nullptr;
  if (!confirmed || name.empty() || !groups)
    return;
  if (groups->IndexOf(name) >= 0) {
    Dlg().Toast(fmt::format("The new group name {} already exists.", name), kSaveToastMs);
    return;
  }
  TProjectGroup* group = groups->Add();
  group->GroupName = name;
  if (CurPMItem) {
    CurPMItem->ProjectGroupID = group->GroupID;
    CurPMItem->IsGroupChanged = true;
  }
  files->SetHasChanged();
  FillGroups();
}

void TfEditProject::lAutoSaveClick() {
  FStopAutoSave = true;
  lAutoSave->setText(QStringLiteral("Auto Save OFF"));
}

bool TfEditProject::CloseQuery() {
  AddTrace(923);
  if (Dlg().CancelPopsForRegion(pBasePanel) || FThreadRunning)
    return false;
  // A close asked for again while the close's save runs waits for the same save.
  if (FCloseWhenSaved)
    return false;
  const bool saved = std::exchange(FClosingSaved, false);
  const TGeneralSettings* general = Prefs() ? Prefs()->GeneralSettings() : nullptr;
  if (!saved && !FormClosing && !FStopAutoSave && general && general->AutoSaveProject && FProject) {
    // The close goes on from the save's end (CloseAfterSave), never by waiting here; set first,
    // as a save may end at once.
    FCloseWhenSaved = true;
    if (Save())
      return false;
    FCloseWhenSaved = false;
    // A failed auto-save keeps the tab open with the edits; "Auto Save Active" switches the
    // save off, so that the next close goes without it.
    if (FLastSaveStatus == TStatusResult::srSaveFailed)
      return false;
  }
  FormClosing = true;
  FCancelCmd = true;
  return true;
}

} // namespace orv::ui
