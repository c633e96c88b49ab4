// The project manager's commands: new, edit, duplicate, delete, import, export, favourites,
// groups, runs (one, checked, a group, history, the counterpart), the run display and the
// history pane.

#include "ui/projects/project_manager_form.h"
#include "core/trace_ids.h"
#include "app/tab_closer.h"
#include "ui/projects/repair_form.h"
#include "ui/projects/bulk_manager_form.h"

#include "ui/projects/pm_form_widget.h"
#include "ui/projects/pm_panels.h"
#include "ui/theme/svg_icons.h"
#include "ui/widgets/row_list.h"
#include "ui/widgets/row_list_viewport.h"

#include "project/base_project.h"
#include "project/history_list.h"
#include "project/layouts.h"
#include "project/project_files_manager.h"
#include "project/project_groups.h"
#include "project/project_list.h"

#include "core/diagnostics.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/text_compare.h"
#include "core/utility_helper.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <filesystem>

namespace orv::ui {

namespace {

// Any one of the four flags makes a project busy. DeleteProject, ProcessCheckedNodes and
// GroupAction all rely on this test to keep a project with work under way out of their reach.
bool IsBusy(const TProjectListItem& AItem) {
  return AItem.Running || AItem.DataRunning || AItem.Scripting || AItem.DataScripting;
}

std::string Plural(int64_t ACount) { return Utility::Helper::Pluralize("project", ACount); }

// Replaces the first "%s" only, and the inserted value is not scanned again, so a percent sign in
// a project name stays as typed. Format("Delete %s project", "Sales") gives "Delete Sales
// project"; a pattern without "%s" comes back unchanged.
std::string Format(const char* APattern, const std::string& AValue) {
  std::string text = APattern;
  if (const size_t at = text.find("%s"); at != std::string::npos)
    text.replace(at, 2, AValue);
  return text;
}

} // namespace

// ---- Project commands ----

void TfProjectManager::SetLastActiveAndFocus(TProjectListItem* AItem) {
  if (TProjectListSettings* settings = Settings())
    settings->LastActive = AItem->ID;
  RefreshProjectList();
  FocusNode(AItem, true);
}

// The entry joins the list at once, marked IsNew, before anything is entered in its edit tab.
// DupProject refuses an entry for as long as that mark is set.
bool TfProjectManager::NewProject() {
  AddTrace(6113);
  TProjectList* list = Projects();
  if (!list)
    return true;
  TProjectListItem* entry = list->Add();
  // Indexes count from zero and the count already includes the new entry: with five entries after
  // the add, this one gets index 4.
  entry->SetIndex(list->Count() - 1);
  entry->IsNew = true;
  // With groups on display, the new project lands in the group the user is working in. Otherwise
  // it keeps the group ID that Add gave it.
  if (DisplayWithGroups && FFocusedItem)
    entry->ProjectGroupID = FFocusedItem->ProjectGroupID;
  FTabs.NewProjectEditTab(entry);
  SetLastActiveAndFocus(entry);
  FocusNode(entry, true);
  return true;
}

// A null argument stands for the focused project, as in DupProject, DeleteProject and RunProject.
// The result is false only when there is neither.
bool TfProjectManager::EditProject(TProjectListItem* AItem) {
  AddTrace(6114);
  TProjectListItem* item = AItem ? AItem : FFocusedItem;
  if (!item)
    return false;
  if (TProjectListSettings* settings = Settings())
    settings->LastActive = item->ID;
  FTabs.EditProjectEditTab(item);
  return true;
}

bool TfProjectManager::DupProject(TProjectListItem* AItem) {
  AddTrace(6115);
  TProjectListItem* item = AItem ? AItem : FFocusedItem;
  if (!item)
    return false;
  if (item->IsNew) {
    Toast("Save the new project first and then you can create a duplicate.");
    return false;
  }
  // Reset on each call, so a "No" given for an earlier duplicate of the same project does not
  // carry over to this one.
  item->RevertPathToStd = false;
  const TPreferences* prefs = FManagePreferences ? FManagePreferences->Preferences() : nullptr;
  const std::string folder = prefs && prefs->LarchFolders() ? prefs->LarchFolders()->ProjectFolder : std::string();
  // The question appears only when a default folder is set and the project lies elsewhere. ASCII
  // case is ignored, so "C:\Work" and "c:\work" count as the same path.
  if (!folder.empty() && LowerCaseAscii(item->ProjectPath()) != LowerCaseAscii(folder)) {
    const std::string question =
        "The path for the project differs from the default project path. Keep and store into the same path as "
        "original project (Yes)? or change and save to the default project path (No).\r\n\r\nDefault Path = " +
        folder;
    if (!Ask(question, "Confirm Project Path"))
      item->RevertPathToStd = true;
  }
  if (TProjectListSettings* settings = Settings())
    settings->LastActive = item->ID;
  // Focus and LastActive move on to the duplicate only if its tab opened and carries a list entry.
  // Otherwise LastActive stays on the original, as set just above.
  if (TTabItem* tab = FTabs.DuplicateProjectEditTab(item); tab && tab->PMItem)
    SetLastActiveAndFocus(tab->PMItem);
  return false;
}

bool TfProjectManager::DeleteProject(TProjectListItem* AItem) {
  AddTrace(6116);
  TProjectListItem* item = AItem ? AItem : FFocusedItem;
  if (!item)
    return false;
  // Ctrl means that the project's file is to go as well. It is read before the question opens,
  // because the key may be up again by the time the user answers.
  const bool ctrl = ShiftHas(Qt::ControlModifier);
  if (!Ask(Format("Delete %s project", item->ProjectName), "Confirmation"))
    return false;
  // Tested after the question, so a run that began while the dialog was open still blocks the
  // deletion.
  if (IsBusy(*item)) {
    Toast(Format("Your project %s is active. Close the tab and try again", item->ProjectName));
    return false;
  }
  DeleteProjectItem(item, ctrl);
  RefreshProjectList();
  MakeFirstFocusNode();
  FList->setFocus();
  return false;
}

// Closes the project's tab and marks the entry for deletion; it neither takes the entry out of the
// list nor refreshes the rows. Callers refresh once afterwards, so a batch of deletions costs one
// refresh.
void TfProjectManager::DeleteProjectItem(TProjectListItem* AItem, bool AIsDeleteFile) {
  AddTrace(6117);
  // The ID is copied first because closing the tab may take the entry out of the list. After the
  // close, AItem is used only if the list still finds this ID.
  const int32_t id = AItem->ID;
  FTabs.Closer().CloseTabByItem(AItem, TTabType::ttNA);
  TProjectList* list = Projects();
  if (!list || !list->FindByID(id))
    return;
  // The project's compare layout goes with it: a later project never inherits it by ID.
  if (TSystemLayoutCfg* layouts = list->SysLayout())
    if (TCompareLayouts* compare = layouts->CompareLayoutsList())
      while (TCompareLayout* layout = compare->FindLayout(id))
        compare->Delete(compare->FindLayoutIndex(layout));
  // Drops row updates still waiting for this project, so that none is handled later for an entry
  // on its way out.
  std::erase(FPendingRowUpdates, id);
  AItem->ScheduleForDelete = true;
  if (AIsDeleteFile)
    AItem->AlsoRemoveFile = true;
  if (FProjectFilesMgr)
    FProjectFilesMgr->SetHasChanged();
}

// There are three outcomes. A clean import opens an import tab; an entry that came with a problem
// is kept and opened for editing; no entry at all shows the error, if there is one, and returns
// false. True therefore means that there is an entry to work with, not that the import was free of
// errors.
bool TfProjectManager::ImportProject(const std::string& AFilename) {
  AddTrace(6118);
  TProjectList* list = Projects();
  if (!list)
    return false;
  TProjectListItem* entry = nullptr;
  std::string error;
  if (list->ImportV6Project(AFilename, entry, error, /*DoAdd=*/true) && entry) {
    RebuildList(true);
    FocusNode(entry, true);
    FTabs.ImportProjectTab(entry);
    return true;
  }
  // The import failed but still produced an entry. The user sees the reason and gets the edit tab
  // to complete the project by hand.
  if (entry) {
    Toast(error.empty() ? "There was a problem importing the file" : error);
    RebuildList(true);
    FocusNode(entry, true);
    FTabs.EditProjectEditTab(entry);
    return true;
  }
  if (!error.empty())
    Toast(error);
  return false;
}

void TfProjectManager::aImportExecute() {
  AddTrace(6119);
  // Files with another extension are passed over silently. The result of each import is ignored,
  // so one bad file does not stop those after it.
  for (const std::string& file : Services.ImportFiles())
    if (std::filesystem::path(file).extension() == ".xlp")
      ImportProject(file);
}

// Shows the message itself, so a caller only has to return on false.
bool TfProjectManager::CheckFocusedProject() const {
  if (FFocusedItem)
    return true;
  Toast("No selected project or the details are unavailable");
  return false;
}

void TfProjectManager::aExportExecute() {
  AddTrace(6120);
  if (!CheckFocusedProject())
    return;
  const std::string target = Services.ExportFile();
  if (target.empty() || !FManagePreferences)
    return;
  // The export works on a separate copy loaded from the project's file, so it writes what was last
  // saved and leaves the list entry alone.
  std::unique_ptr<TBaseProject> project;
  LoadProjectFile(FFocusedItem->ProjectFilename, FFocusedItem->ProjectType, project, *FManagePreferences);
  if (!project) {
    Toast(Format("Failed to load the existing project %s", FFocusedItem->ProjectFilename));
    return;
  }
  // The copy is pointed at the target before the save; without this step the save would go to the
  // name it was loaded under.
  project->SetFullFileName(target);
  const TPreferences* prefs = FManagePreferences->Preferences();
  const bool formatted = prefs && prefs->GeneralSettings() && prefs->GeneralSettings()->FormatProjectXML;
  Toast(Format(project->SaveProject(formatted) ? "Project exported to %s" : "Project failed to export to %s", target));
}

void TfProjectManager::aMarkFavoriteExecute() {
  AddTrace(6121);
  if (!FFocusedItem || !Projects())
    return;
  // The list's favourite calls take a position, not an entry, hence the lookup.
  const int index = Projects()->IndexOf(FFocusedItem);
  if (FFocusedItem->Favourite != 0)
    Projects()->ClearFavourite(index);
  else
    Projects()->MakeFavourite(index);
  RefreshProjectList();
}

// Pairs a schema compare with a data compare over the same two sides, and the other way round.
// Source and target must match in the same roles: a schema compare from A to B finds a data
// compare from A to B, but not one from B to A. Other project types have no counterpart.
TProjectListItem* TfProjectManager::FindCounterpartProject(const TProjectListItem* AItem) const {
  if (!AItem || !Projects())
    return nullptr;
  TProjectType other;
  if (AItem->ProjectType == TProjectType::ptSchemaCompare)
    other = TProjectType::ptDataCompare;
  else if (AItem->ProjectType == TProjectType::ptDataCompare)
    other = TProjectType::ptSchemaCompare;
  else
    return nullptr;
  // The first match in list order wins when several projects share both sides.
  for (int i = 0; i < Projects()->Count(); ++i) {
    TProjectListItem* e = Projects()->GetItem(i);
    if (e->ProjectType == other && e->Source() == AItem->Source() && e->Target() == AItem->Target())
      return e;
  }
  return nullptr;
}

void TfProjectManager::aFindAndRunExecute() {
  AddTrace(6122);
  // No check for a focused project is needed, since a null item simply has no counterpart.
  if (TProjectListItem* counterpart = FindCounterpartProject(FFocusedItem))
    RunProject(counterpart, false, false);
}

void TfProjectManager::PopMenuPopup() {
  AddTrace(6123);
  // The menu's project is held apart from the focus, so that the group and skip commands act on
  // the entry the menu was opened for.
  MenuPI = FFocusedItem;
  FChangeGroupMenu->setEnabled(false);
  QAction* find = Action("aFindAndRun");
  // Text and state start from the neutral case at each opening; otherwise the name of an earlier
  // project's counterpart could linger.
  find->setText("Find and Run");
  find->setEnabled(false);
  Action("aSkipTables")->setVisible(MenuPI && MenuPI->ProjectType == TProjectType::ptDataCompare &&
                                    (MenuPI->Running || MenuPI->DataRunning));
  if (MenuPI) {
    Action("aMarkFavorite")->setText(MenuPI->Favourite <= 0 ? "Mark as Favorite" : "Remove as Favorite");
    if (const TProjectListItem* counterpart = FindCounterpartProject(MenuPI)) {
      // The name is cut to eight characters before ampersands are doubled, because cutting
      // afterwards could split a pair. Qt menus take a single "&" as a shortcut mark. "R&D
      // Warehouse" becomes "R&D Ware", then "R&&D Ware", and the user reads "R&D Ware".
      QString name = QString::fromStdString(counterpart->ProjectName).left(8);
      name.replace("&", "&&");
      find->setEnabled(true);
      find->setText(QString("Run %1 \"%2\"")
                        .arg(counterpart->ProjectType == TProjectType::ptDataCompare ? "DC" : "SC", name));
    }
    Action("aDeleteProject")->setText("Delete Project");
    if (DisplayWithGroups && Groups()) {
      FChangeGroupMenu->setEnabled(true);
      // The submenu is rebuilt at each opening, so it follows groups added, renamed or removed
      // since and ticks the project's present group.
      FChangeGroupMenu->clear();
      for (int g = 0; g < Groups()->Count(); ++g) {
        const TProjectGroup* group = Groups()->GetItem(g);
        QAction* entry = FChangeGroupMenu->addAction(QString::fromStdString(group->GroupName));
        entry->setCheckable(true);
        entry->setChecked(group->GroupID == MenuPI->ProjectGroupID);
        // The handler captures the ID by value and not the group pointer, which need not outlive
        // the time the menu stays open.
        const int32_t id = group->GroupID;
        QObject::connect(entry, &QAction::triggered, Widget(), [this, id] { ChangeGroupClick(id); });
      }
    }
  } else if (DisplayWithGroups) {
    Action("aMarkFavorite")->setText("Mark as Favorite");
    Action("aDeleteProject")->setText("Delete Group");
  }
}

void TfProjectManager::aSkipTablesExecute() {
  TProjectListItem* item = MenuPI ? MenuPI : FFocusedItem;
  std::string tables = item ? FTabs.RunningDataTables(item) : std::string();
  if (tables.empty()) {
    Toast("The project is not comparing table data now");
    return;
  }
  // Any result other than 1 leaves the running compare as it is.
  if (ShowSkipList(tables) != 1)
    return;
  // The run may have ended while the dialog was open: nothing is left to skip then.
  if (FTabs.RequestDataTableSkips(item, tables))
    item->SkipRequested = true;
  else
    Toast("The data compare has ended; no table was skipped");
}

void TfProjectManager::ChangeGroupClick(int32_t AGroupID) {
  AddTrace(6124);
  if (!MenuPI)
    return;
  MenuPI->ProjectGroupID = AGroupID;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    SaveProjectList();
    RefreshProjectList();
  } catch (const std::exception& e) {
    // The list cannot be saved or shown again after a group change (a menu action, from Qt):
    // the wait cursor goes below whatever happens, and the user is told.
    AddCaughtDiagnostic("projects", "The project list could not be saved after a group change",
                        TDiagnosticTell::dtTellUser);
    Toast(std::string("The project list could not be saved: ") + e.what());
  }
  QApplication::restoreOverrideCursor();
}

// ---- Runs ----

bool TfProjectManager::RunProject(TProjectListItem* AItem, bool AAllSelected, bool AAsHistory) {
  // Selected rows start straight away, while a single project passes a password check first. If a
  // password is missing, the first call posts a prompt, sets WantedToRun and returns false;
  // PasswordAccept then calls again and the run goes ahead.
  AddTrace(6125);
  const bool alt = AltOnly();
  auto prepare = [&](TProjectListItem& AEntry) {
    // With AAsHistory, the entry's AsHistory and PreventOnComp are left alone, because RunHistory
    // has just set them, and the history entry is not rewritten.
    if (!AAsHistory) {
      AddHistory(&AEntry);
      AEntry.AsHistory = false;
      AEntry.PreventOnComp = alt;
    }
    // Clears the outcome of the previous run, so that an old status or alert is not taken for this
    // one's.
    AEntry.ItemStatus = TItemStatus::psNone;
    AEntry.DataItemStatus = TItemStatus::psNone;
    AEntry.AlertMsg.clear();
    AEntry.AlertMsgTarget.clear();
  };
  if (AAllSelected) {
    bool started = false;
    for (int32_t i : FList->SelectedRows()) {
      const TVirtualRow row = FList->GetRow(i);
      auto* entry = static_cast<TProjectListItem*>(row.Data);
      // Group rows and rows hidden from view can be part of a selection; neither is run.
      if (row.Kind != TVirtualRowKind::vrkItem || !row.Visible || !entry)
        continue;
      prepare(*entry);
      UpdateHistoryFreq(entry);
      // The tab call stands to the left of "||" on purpose: with "started" first, the operator
      // would stop there after one success and no further project would run.
      started = FTabs.RunProjectTab(*entry, false) != nullptr || started;
    }
    if (started)
      StartItemRun();
    WantedToRun = false;
    return started;
  }
  TProjectListItem* item = AItem ? AItem : FFocusedItem;
  if (!item)
    return false;
  prepare(*item);
  // WantedToRun lets a run through even if a password is still empty. The user has then already
  // been asked, and a project that needs only one password would otherwise prompt for ever.
  if ((item->HasSourcePassword() && item->HasTargetPassword()) || WantedToRun) {
    if (TProjectListSettings* settings = Settings())
      settings->LastActive = item->ID;
    UpdateHistoryFreq(item);
    UpdateItemRow(item, false);
    FTabs.RunProjectTab(*item, false);
    StartItemRun();
    WantedToRun = false;
    return true;
  }
  WantedToRun = true;
  // The request is posted by ID, and HandleNeedPasswordPosted looks the project up again, so an
  // entry deleted in between is simply not found.
  PostNeedPassword(item->ID);
  UpdateItemRow(item, false);
  return false;
}

void TfProjectManager::aRunProjectExecute() {
  AddTrace(6126);
  if (!Projects() || Projects()->Count() == 0)
    return;
  int selected = 0;
  // Counts only what RunProject would start: with one visible project and one group row selected
  // the count is 1, and the single-run path is taken.
  for (int32_t i : FList->SelectedRows())
    selected += FList->GetRow(i).Kind == TVirtualRowKind::vrkItem && FList->GetRow(i).Visible ? 1 : 0;
  // Several selected rows run together; one run needs a project, not a group row.
  if (selected <= 1 && !CheckFocusedProject())
    return;
  RunProject(nullptr, selected > 1, /*AAsHistory=*/true);
}

void TfProjectManager::RunHistory(int32_t AProjectID, bool AAutoDep, bool AIgnoreOnCompletion) {
  AddTrace(6127);
  TProjectListItem* item = Projects() ? Projects()->FindByID(AProjectID) : nullptr;
  // The project of a history entry may be gone: nothing runs and the entry stays.
  if (!item)
    return;
  // Both flags must be set before the call, since RunProject in history mode uses them as it finds
  // them.
  item->AsHistory = AAutoDep;
  item->PreventOnComp = AIgnoreOnCompletion;
  RunProject(item, false, true);
}

void TfProjectManager::HandleNeedPasswordPosted(int32_t AProjectID) {
  if (TProjectListItem* item = Projects() ? Projects()->FindByID(AProjectID) : nullptr)
    NeedPassword(item);
}

void TfProjectManager::NeedPassword(TProjectListItem* AItem) {
  AddTrace(6138);
  AItem->ItemStatus = TItemStatus::psNeedPass;
  // Without a panel there is nothing to ask with; the entry still shows that it needs a password.
  if (!FPasswordPanel)
    return;
  // The prompt opens for the focused entry; the pending run stays wanted through it.
  const bool wanted = WantedToRun;
  SetFocusedItem(AItem, true);
  WantedToRun = wanted;
  ShowPasswordPrompt(AItem);
  WantedToRun = wanted;
}

void TfProjectManager::PasswordAccept(TProjectListItem* AItem, const std::string& ASource,
                                      const std::string& ATarget) {
  AddTrace(6139);
  if (!AItem)
    return;
  // A field left empty keeps the password already held, so the user can supply just one of the
  // two.
  if (!ASource.empty())
    AItem->SourcePassword = ASource;
  if (!ATarget.empty())
    AItem->TargetPassword = ATarget;
  AItem->ItemStatus = TItemStatus::psNone;
  if (WantedToRun)
    RunProject(AItem, false, false);
}

void TfProjectManager::PasswordCancel() {
  AddTrace(6140);
  // Without this, the next run of any project with a missing password would skip its prompt.
  WantedToRun = false;
}

// "Selected" here is the entry's check mark, not the row selection used by RunProject. Deleting
// makes two passes, one to count for the question and one to collect; running and editing only
// collect.
void TfProjectManager::ProcessCheckedNodes(TActionType AAction, bool AOnlyVisible) {
  AddTrace(6128);
  const bool ctrl = ShiftHas(Qt::ControlModifier);
  if (AAction == TActionType::atDelete) {
    int checked = 0, hidden = 0, active = 0;
    for (int32_t i = 0; i < FList->RowCount(); ++i) {
      const TVirtualRow row = FList->GetRow(i);
      const auto* entry = static_cast<const TProjectListItem*>(row.Data);
      if (row.Kind != TVirtualRowKind::vrkItem || !entry || !entry->Selected)
        continue;
      ++checked;
      hidden += row.Visible ? 0 : 1;
      active += IsBusy(*entry) ? 1 : 0;
    }
    // With nothing checked, the command falls back to the focused project, and DeleteProject asks
    // its own question.
    if (checked == 0) {
      DeleteProject(nullptr);
      return;
    }
    std::string note;
    if (active > 0)
      note = "\r\nNote: " + std::to_string(active) + " " + Plural(active) +
             " are active and cannot be removed at this time.";
    // Hidden entries are mentioned only if they would go too. With five checked, two of them
    // hidden, AOnlyVisible asks about removing 3 projects; without it, the question names all 5
    // and asks about the 2 hidden ones as well.
    std::string question;
    if (hidden == 0 || AOnlyVisible)
      question = "Are you sure you want to remove " + std::to_string(checked - hidden) + " " + Plural(checked) +
                 " from the list." + note;
    else
      question = "Confirm removing " + std::to_string(checked) + " " + Plural(checked) +
                 ".\r\nAlso are you sure you want to remove " + std::to_string(hidden) + " " + Plural(hidden) +
                 " checked but hidden from view?" + note;
    if (!Ask(question, "Confirm Removal"))
      return;
  }
  // Entries are collected before any is acted on, so row changes caused by an action cannot upset
  // the walk. The busy test is repeated here because a run may have started while the question was
  // open.
  std::vector<TProjectListItem*> targets;
  for (int32_t i = 0; i < FList->RowCount(); ++i) {
    const TVirtualRow row = FList->GetRow(i);
    auto* entry = static_cast<TProjectListItem*>(row.Data);
    if (row.Kind == TVirtualRowKind::vrkItem && entry && entry->Selected && !IsBusy(*entry) &&
        (!AOnlyVisible || row.Visible))
      targets.push_back(entry);
  }
  for (TProjectListItem* entry : targets)
    switch (AAction) {
    case TActionType::atRun: RunProject(entry, false, false); break;
    case TActionType::atEdit: EditProject(entry); break;
    case TActionType::atDelete: DeleteProjectItem(entry, ctrl); break;
    }
  if (AAction == TActionType::atDelete)
    RefreshProjectList();
  MakeFirstFocusNode();
  FList->setFocus();
}

// Hidden rows keep their mark. A group ID of -1 means every group, and the ID is ignored
// altogether while groups are not displayed.
void TfProjectManager::MarkProjectListItems(int32_t AGroupID, bool ASelected) {
  AddTrace(6129);
  for (int32_t i = 0; i < FList->RowCount(); ++i) {
    const TVirtualRow row = FList->GetRow(i);
    auto* entry = static_cast<TProjectListItem*>(row.Data);
    if (row.Kind != TVirtualRowKind::vrkItem || !row.Visible || !entry)
      continue;
    if (DisplayWithGroups && AGroupID != -1 && entry->ProjectGroupID != AGroupID)
      continue;
    entry->Selected = ASelected;
  }
}

void TfProjectManager::GroupAction(TActionType AAction, int32_t AGroupID) {
  AddTrace(6130);
  TProjectGroups* groups = Groups();
  if (AGroupID == -1 || !groups)
    return;
  const int g = groups->IDPosInList(AGroupID);
  if (g < 0)
    return;
  if (AAction == TActionType::atDelete) {
    // A group absent from the count cache is taken as empty.
    const auto found = FGroupCountCache.find(AGroupID);
    const int count = found == FGroupCountCache.end() ? 0 : found->second;
    // The last remaining group, if it has ID 0 and is empty, is kept without asking.
    if (groups->Count() == 1 && AGroupID == 0 && count < 1)
      return;
    // Only an empty group is itself deleted. For one with projects, the command marks the projects
    // and leaves the group, so removing both takes two rounds.
    if (count < 1) {
      if (!Ask("Delete the group?", ""))
        return;
      // Its deleted entries go first, or their group would come back with them.
      SaveProjectList();
      // The position is looked up again by ID, as the save in between may have changed the list.
      if (const int at = groups->IDPosInList(AGroupID); at >= 0)
        groups->Delete(at);
      RefreshProjectList();
      FTabs.UpdateEditGroups();
      return;
    }
    if (!Ask("Delete all projects within the group?", ""))
      return;
  }
  // Unlike a mark by MarkProjectListItems, membership counts hidden rows too; busy projects are
  // left out.
  std::vector<TProjectListItem*> members;
  for (int32_t i = 0; i < FList->RowCount(); ++i) {
    const TVirtualRow row = FList->GetRow(i);
    auto* entry = static_cast<TProjectListItem*>(row.Data);
    if (row.Kind == TVirtualRowKind::vrkItem && entry && entry->ProjectGroupID == AGroupID && !IsBusy(*entry))
      members.push_back(entry);
  }
  for (TProjectListItem* entry : members)
    switch (AAction) {
    case TActionType::atRun: RunProject(entry, false, false); break;
    case TActionType::atEdit: EditProject(entry); break;
    // Project files stay on disk here, whether or not Ctrl is held.
    case TActionType::atDelete: DeleteProjectItem(entry, false); break;
    }
  if (AAction == TActionType::atDelete)
    RefreshProjectList();
  try {
    MakeFirstFocusNode();
    FList->setFocus();
  } catch (const std::exception&) {
    // Focusing a row after the group's action, which is done already (a menu action, from
    // Qt): the list keeps its focus as it was, and the failure is recorded.
    AddCaughtDiagnostic("projects", "Focusing a project after a group action failed");
  }
}

void TfProjectManager::aExpandAllGroupsExecute() {
  AddTrace(6131);
  if (TProjectGroups* groups = Groups())
    for (int g = 0; g < groups->Count(); ++g)
      groups->GetItem(g)->Expanded = true;
  RefreshProjectList();
}

void TfProjectManager::aCollapseAllExecute() {
  AddTrace(6132);
  TProjectGroups* groups = Groups();
  if (!groups)
    return;
  // Holds a group's position in the list, not its ID, and is worked out before the collapse
  // because the rebuild changes the row numbers. It stays -1 if there is nothing to return to.
  int32_t remembered = -1;
  if (DisplayWithGroups) {
    const int32_t focused = FList->FocusedIndex();
    if (focused >= 0 && focused < FList->RowCount())
      remembered = FList->GetRow(focused).GroupIndex;
    else if (FFocusedItem)
      remembered = groups->IDPosInList(FFocusedItem->ProjectGroupID);
  }
  for (int g = 0; g < groups->Count(); ++g)
    groups->GetItem(g)->Expanded = false;
  RebuildList(true);
  if (remembered >= 0) {
    // Focus passes from a project to its group's row, so no project may remain as the focused one.
    FFocusedItem = nullptr;
    if (const int32_t row = RowIndexOfGroup(remembered); row >= 0) {
      // If the focus index is already right, setting it would be no change, so the row and the
      // actions are updated directly.
      if (FList->FocusedIndex() == row) {
        FList->InvalidateRow(row);
        UpdateActionStates();
      } else {
        FList->SetFocusedIndex(row);
      }
      FList->ScrollIntoView(row);
      FList->setFocus();
    }
  }
  FRefreshPosted = false;
  ProcessPendingRowUpdates();
}

// ---- Run display ----

void TfProjectManager::StartItemRun() {
  FRunTimer->start();
  InvalidateList();
}

void TfProjectManager::StopItemRun(TProjectListItem* AItem) {
  AddTrace(6108);
  // One timer serves all runs, so it stops only when the last has ended; stopping earlier would
  // freeze the display of the others.
  if (!Projects() || Projects()->RunningCount() == 0)
    FRunTimer->stop();
  if (AItem)
    UpdateVisibleRows(AItem);
  InvalidateList();
}

void TfProjectManager::Processing(const std::string& AMsg, TProjectListItem* AItem) {
  AddTrace(6107);
  if (!AItem)
    return;
  AItem->UpdateMsg = AMsg;
  // An ended run is wound down, a running one with the timer on repaints just its rows, and the
  // first message of a run not yet displayed starts the timer.
  if (!AItem->IsActive())
    StopItemRun(AItem);
  else if (FRunTimer->isActive())
    UpdateVisibleRows(AItem);
  else
    StartItemRun();
}

void TfProjectManager::ProcessingError(const std::string& AMsg, TProjectListItem* AItem) {
  AddTrace(6106);
  if (!AItem)
    return;
  // An empty message leaves an earlier alert in place.
  if (!AMsg.empty())
    AItem->AlertMsg = AMsg;
  UpdateVisibleRows(AItem);
  FocusNode(AItem, true);
}

void TfProjectManager::RuntimerTimer() {
  if (!Projects() || Projects()->RunningCount() == 0)
    FRunTimer->stop();
  // Keeps a tick from starting a second repaint inside the first. The tick that stops the timer
  // still repaints, so the final state is shown.
  if (FRefreshItem)
    return;
  FRefreshItem = true;
  InvalidateList();
  FRefreshItem = false;
}

// ---- History ----

void TfProjectManager::AddHistory(TProjectListItem* AItem) {
  THistoryList* history = History();
  if (!AItem || !history)
    return;
  // A project has one history entry, found by its ID. Running it again refreshes that entry, so a
  // renamed project appears under its new name.
  THistoryItem* entry = history->FindByID(AItem->ID);
  if (!entry) {
    entry = history->Add();
    entry->PID = AItem->ID;
  }
  entry->HistoryName = AItem->ProjectName;
  entry->ProjectType = static_cast<int32_t>(AItem->ProjectType);
  entry->ProjectDesc = AItem->SourceAndTarget();
  entry->LastUsed = NowDateTime();
  if (FProjectFilesMgr)
    FProjectFilesMgr->SetHasChanged();
}

void TfProjectManager::UpdateHistoryFreq(TProjectListItem* AItem) {
  THistoryList* history = History();
  if (!AItem || !history)
    return;
  // Counting is separate from AddHistory because a single run calls that before the password check
  // and again after the prompt; this is reached only once the run goes ahead.
  if (THistoryItem* entry = history->FindByID(AItem->ID)) {
    ++entry->Frequency;
    if (FProjectFilesMgr)
      FProjectFilesMgr->SetHasChanged();
  }
}

void TfProjectManager::aHistoryExecute() {
  AddTrace(6133);
  HideInlinePanels();
  // The action's check has already flipped: unchecked means the pane was open.
  if (!Action("aHistory")->isChecked() && slideHistory->isVisible())
    CloseSidePanel();
  else
    ShowHistory();
}

void TfProjectManager::ShowHistory() {
  AddTrace(6134);
  try {
    FHistoryPanel->FProjectList = Projects();
    FHistoryPanel->FFocusTarget = FList;
    FHistoryPanel->ShowHistory(History());
    // History, repair and bulk import share one side pane, so showing one means hiding the other
    // two.
    if (FRepair)
      FRepair->hide();
    if (FBulk)
      FBulk->hide();
    FHistoryPanel->show();
    slideHistory->setFixedWidth(450);
    slideHistory->show();
    FormResize();
    bHistory->setChecked(true);
    Action("aHistory")->setChecked(true);
    FHistoryPanel->HistoryFocus();
  } catch (const std::exception& e) {
    // The history cannot be read or shown (a command action, from Qt): the user is told.
    AddCaughtDiagnostic("projects", "The history could not be shown", TDiagnosticTell::dtTellUser);
    Toast(std::string("The history could not be shown: ") + e.what());
  }
}

// Hides the pane but leaves the tool panels alive, so a repair scan goes on behind it.
// CloseToolPanels is the one that ends them.
void TfProjectManager::CloseSidePanel() {
  slideHistory->hide();
  FormResize();
  bHistory->setChecked(false);
  for (const char* name : {"aHistory", "aRepair", "aBulkImport"})
    Action(name)->setChecked(false);
  FList->Sync();
  FList->setFocus();
}

void TfProjectManager::aRepairExecute() {
  AddTrace(6135);
  if (FTabs.ProjectTabCount() > 0) {
    // The click has already flipped the action's check, so a refusal must put it back.
    Action("aRepair")->setChecked(false);
    Toast("All project tabs must be closed before running any maintenance.");
    return;
  }
  if (slideHistory->isVisible())
    CloseSidePanel();
  const bool running = FRepair && FRepair->ThreadRunning();
  if (!FRepair) {
    FRepair = new TfRepair(slideHistory, FTabs.Control(), FTabs.Queue(), {Services.Ask, Services.Toast});
    FRepair->OnRequestHide = [this] { CloseToolPanels(); };
    slideHistory->layout()->addWidget(FRepair);
  }
  FHistoryPanel->hide();
  if (FBulk)
    FBulk->hide();
  FRepair->show();
  slideHistory->setFixedWidth(591);
  slideHistory->show();
  FormResize();
  Action("aRepair")->setChecked(true);
  ShowSidePanelNow();
  // Reopening the pane during a scan skips the initialisation, which would otherwise reset a panel
  // in use.
  if (!running)
    FRepair->FormInit(FTabs.Preferences().Preferences(), FProjectFilesMgr);
}

void TfProjectManager::aBulkImportExecute() {
  AddTrace(6137);
  if (FRepair && FRepair->ThreadRunning()) {
    Action("aBulkImport")->setChecked(false);
    Toast("Maintenance is running and must complete before running Bulk Project manager");
    return;
  }
  if (slideHistory->isVisible())
    CloseSidePanel();
  // The bulk panel is initialised only when created, so reopening it shows it as it was left.
  const bool existed = FBulk != nullptr;
  if (!FBulk) {
    FBulk = new TfBulkManager(slideHistory, FTabs.Queue(), {Services.Ask, Services.Toast});
    FBulk->OnRequestHide = [this] { CloseToolPanels(); };
    FBulk->OnImported = [this] { RefreshProjectList(); };
    slideHistory->layout()->addWidget(FBulk);
  }
  FHistoryPanel->hide();
  if (FRepair)
    FRepair->hide();
  FBulk->show();
  slideHistory->setFixedWidth(591);
  slideHistory->show();
  FormResize();
  Action("aBulkImport")->setChecked(true);
  ShowSidePanelNow();
  if (!existed)
    FBulk->FormInit(FTabs.Preferences().Preferences(), FProjectFilesMgr);
}

void TfProjectManager::ShowSidePanelNow() {
  // The pane is painted where its layout puts it before the tool reads its list, which may
  // take a while; no other event runs meanwhile.
  FBaseGrid->activate();
  if (QLayout* column = slideHistory->layout())
    column->activate();
  // repaint draws at once, whereas update would wait for the event loop, which does not run until
  // the tool has finished loading.
  slideHistory->repaint();
}

void TfProjectManager::CloseToolPanels() {
  AddTrace(6136);
  CloseSidePanel();
  if (TfRepair* repair = FRepair) {
    // The member is cleared before the wait, so code that runs meanwhile sees no panel instead of
    // one being closed.
    FRepair = nullptr;
    if (repair->ThreadRunning())
      repair->CancelScan();
    repair->HideAndWait();
    // This method is called from the panel's own OnRequestHide, so deleting it outright would
    // destroy an object whose code is still running; deleteLater puts that off to the event loop.
    repair->deleteLater();
  }
  if (TfBulkManager* bulk = FBulk) {
    FBulk = nullptr;
    if (bulk->Finder())
      bulk->Finder()->CancelProcess();
    bulk->HideAndWait();
    bulk->deleteLater();
    if (FProjectFilesMgr)
      FProjectFilesMgr->Save(TListProtectType::ptProject);
  }
  // The history panel is made the pane's content again, although the pane itself stays closed.
  FHistoryPanel->show();
  RefreshProjectList();
}

void TfProjectManager::UpdateActionStates() {
  const bool has = FList && FList->RowCount() > 0 && Projects() && Projects()->Count() > 0;
  for (const char* name : {"aDuplicate", "aRunProject", "aEditProject", "aExport"})
    Action(name)->setEnabled(has);
  // Either the action or the check box, if there is one, is enough to count groups as shown.
  const bool groups = Action("aShowGroups")->isChecked() || (cbGroups && cbGroups->isChecked());
  Action("aCollapseAll")->setEnabled(groups);
  Action("aExpandAllGroups")->setEnabled(groups);
}

} // namespace orv::ui
