// Pictures of the project list maintenance window after a scan with two missing projects, its
// replace options open, and of the bulk loader's results with one name already in the list.

#include "shot_registry.h"
#include "shot_window.h"
#include "ui/projects/project_manager_form.h"
#include "ui/shell/master_form.h"
#include "ui/shell/master_forms.h"

#include <filesystem>
#include <vector>

#include "ui/projects/bulk_manager_form.h"
#include "ui/projects/repair_form.h"

#include "app/control_unit.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/settings_env.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

namespace orv::ui {
namespace {

/// The window's project manager, its tab selected.
TfProjectManager* ManagerTab(shots::TShotWindow& Window) {
  // Events are processed after the tab change and before the manager is fetched. The result can be
  // null, which both callers test.
  Window.Master().Tabs()->SelectFirstTab();
  shots::Settle();
  return Window.ProjectManager();
}

int ShootRepair(TfMaster7& Master, const std::string& Folder, const std::string& Look) {
  shots::TShotWindow window(Master, Folder, Look);
  // Saved chooses the path through the loop: three seeds get a real project file, and the other
  // two become list entries that point to no file.
  struct TSeed {
    const char* Name;
    const char* Server;
    bool Saved;
  } seeds[] = {{"Orders to test", "pg-main", true}, {"Sales east to west", "srv-east", true},
               {"Stock levels", "wh1", false},      {"HR schema", "maria-hr", true},
               {"Old archive", "legacy", false}};
  TProjectList& list = *Master.ProjectFiles()->ProjectList();
  // Kept so that the hand-made entries can be taken out of the list again at the end.
  std::vector<TProjectListItem*> missing;
  for (const TSeed& s : seeds) {
    TSchemaCompareProject p(nullptr, window.Preferences().Preferences());
    p.SetProjectName(s.Name);
    p.SetSourceType("TSQLConnection");
    p.SourceConnection()->SetServerName(s.Server);
    p.SourceConnection()->SetDatabase("sales");
    p.SetTargetType("TSQLConnection");
    p.TargetConnection()->SetServerName("test-server");
    p.TargetConnection()->SetDatabase("sales");
    p.CreateOptions();
    // A saved seed is listed through the window helper, and the continue keeps it from being added
    // a second time by hand.
    if (s.Saved) {
      window.AddProject(s.Name, window.SaveProject(p), TProjectType::ptSchemaCompare);
      continue;
    }
    // Listed, but its file is gone.
    TProjectListItem* e = list.Add();
    e->ProjectName = s.Name;
    // The path has the form of a real project file, such as "Stock levels.xlp" in the project
    // folder, but nothing here writes it. That is what the scan is meant to find.
    e->ProjectFilename = (std::filesystem::path(window.ProjectFolder()) / (std::string(s.Name) + ".xlp")).string();
    e->SetSource(std::string(s.Server) + ":sales");
    e->SetTarget("test-server:sales");
    e->SetLastSaved(1);
    e->IsNew = false;
    missing.push_back(e);
  }
  TfProjectManager* manager = ManagerTab(window);
  if (!manager)
    return 1;
  // Entries were added to the list directly, so the manager is told to show them before its
  // command is run.
  manager->RefreshProjectList();
  // Maintenance from the manager's own command, as its menu starts it.
  manager->aRepairExecute();
  QWidget* page = TabFormWidget(manager);
  // A QPointer becomes null when its widget is destroyed, which can happen while events are
  // pumped; hence the repeated null tests below.
  QPointer<TfRepair> repair = page ? page->findChild<TfRepair*>() : nullptr;
  int blank = 0;
  // An idle thread alone does not prove a finished scan, since it is also idle before it starts,
  // so the first card must have been left too. A vanished panel ends the wait at once.
  window.PumpUntil([&] { return !repair || (!repair->ThreadRunning() && repair->Cards->currentIndex() != 0); }, 20);
  // The wait can run out, so its outcome is tested again before the panel is used.
  if (!repair || repair->ThreadRunning() || repair->Cards->currentIndex() == 0) {
    std::fprintf(stderr, "orv_screenshots: the project list maintenance did not end its scan (%s)\n",
                 !repair ? "no panel" : repair->ThreadRunning() ? "still running" : "on its first card");
    ++blank;
  } else {
    // Setting the check state from code sends no clicked signal, so the command is called by hand
    // afterwards, with the button already down.
    repair->bMore->setChecked(true);
    repair->aMoreExecute();
    blank += window.Shoot("repair_results");
  }
  manager->CloseSidePanel();
  // The tools may have loaded the list again: it is looked up anew.
  TProjectList& after = *Master.ProjectFiles()->ProjectList();
  // Stored pointers are only compared, never followed, so an entry that is no longer in the list
  // is simply not found. Counting down keeps the indexes still to be visited unchanged after a
  // removal.
  for (TProjectListItem* entry : missing)
    for (int i = after.Count() - 1; i >= 0; --i)
      if (after.GetItem(i) == entry)
        after.RemoveEntry(i);
  manager->RefreshProjectList();
  return blank;
}

int ShootBulk(TfMaster7& Master, const std::string& Folder, const std::string& Look) {
  shots::TShotWindow window(Master, Folder, Look);
  // The closing slash is added by hand because more folder names are appended to this string as
  // plain text.
  const std::string found = (std::filesystem::path(window.ProjectFolder()) / "shared").string() + "/";
  // mkpath also creates the missing parent, so both folders exist before any project is saved into
  // them.
  QDir().mkpath(QString::fromStdString(found + "archive"));
  const char* const names[][2] = {{"Orders to test", "pg-main"}, {"Sales east to west", "srv-east"},
                                  {"Stock levels", "wh1"},       {"Payroll", "hr-db"}};
  int n = 0;
  for (const auto& [name, server] : names) {
    TSchemaCompareProject p(nullptr, window.Preferences().Preferences());
    p.SetProjectName(name);
    // Even numbers go to the upper folder and odd ones to its archive: projects 0 and 2 lie in
    // shared, 1 and 3 in shared/archive. The search thus has a subfolder to go through.
    p.SetFilePath(n % 2 ? found + "archive/" : found);
    p.SetSourceType("TSQLConnection");
    p.SourceConnection()->SetServerName(server);
    p.SourceConnection()->SetDatabase("sales");
    p.SetTargetType("TSQLConnection");
    p.TargetConnection()->SetServerName("test-server");
    p.TargetConnection()->SetDatabase("sales");
    p.CreateOptions();
    // The file is saved without a list entry, so these projects are known only by what lies on
    // disk.
    p.SaveProject(false);
    ++n;
  }
  TProjectList& list = *Master.ProjectFiles()->ProjectList();
  // This entry has the name of the fourth saved file and no path, which gives the results one name
  // that is already listed.
  TProjectListItem* existing = list.Add();
  existing->ProjectName = "Payroll";
  existing->IsNew = false;
  TfProjectManager* manager = ManagerTab(window);
  if (!manager)
    return 1;
  manager->RefreshProjectList();
  manager->aBulkImportExecute();
  QWidget* page = TabFormWidget(manager);
  QPointer<TfBulkManager> bulk = page ? page->findChild<TfBulkManager*>() : nullptr;
  int blank = 0;
  if (!bulk) {
    std::fprintf(stderr, "orv_screenshots: the bulk project tools did not open\n");
    ++blank;
  } else {
    shots::TypeInto(bulk->eFind, found);
    bulk->aApplyExecute();
    // The wait ends when the search thread stops or the panel is gone.
    window.PumpUntil([&] { return !bulk || !bulk->ThreadRunning(); }, 20);
    shots::Settle();
    // The panel is tested again after the pumping, and more than one row is required because rows
    // 0 and 1 are both ticked.
    if (bulk && bulk->Rows()->rowCount() > 1) {
      bulk->Rows()->SetChecked(0, true);
      bulk->Rows()->SetChecked(1, true);
    }
    blank += window.Shoot("bulk_results");
  }
  manager->CloseSidePanel();
  TProjectList& after = *Master.ProjectFiles()->ProjectList();
  // The list is shared with the main window, so the added entry is removed, again by address and
  // from the end.
  for (int i = after.Count() - 1; i >= 0; --i)
    if (after.GetItem(i) == existing)
      after.RemoveEntry(i);
  manager->RefreshProjectList();
  return blank;
}

// The two shots are registered under separate names, so neither may depend on entries or files
// left by the other.
const bool registered = shots::RegisterShotSet("repair", ShootRepair);
const bool registered_bulk = shots::RegisterShotSet("bulk", ShootBulk);

} // namespace
} // namespace orv::ui
