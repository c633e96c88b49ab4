// Pictures of the project manager tab in the main window: grouped rows with an alert row and
// a running row, the filter panel, and the history pane.

#include "shot_registry.h"
#include "shot_window.h"

#include "ui/projects/project_manager_form.h"
#include "ui/shell/master_form.h"
#include "ui/shell/master_forms.h"
#include "ui/widgets/row_list.h"

#include "app/tab_model.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/settings_env.h"
#include "project/history_list.h"
#include "project/project_files_manager.h"
#include "project/project_groups.h"
#include "project/project_list.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QToolButton>

#include <vector>

namespace orv::ui {
namespace {

/// The shot's projects and groups, entered in the window's own lists as a saved list loads
/// them; the entries made, so that they leave again.
std::vector<TProjectListItem*> SeedProjects(TProjectFilesManager& Files) {
  TProjectGroups& groups = *Files.ProjectGroups();
  // Groups already in the list are dropped first, so the IDs 0 to 2 given below are the only ones
  // the seeds can refer to.
  groups.Clear();
  const char* group_names[] = {"Default", "Sales", "Warehouse"};
  for (int g = 0; g < 3; ++g) {
    TProjectGroup* group = groups.Add();
    // The loop index doubles as the ID that each seed's Group field names: 1 is Sales, for
    // example. The last group, Warehouse, starts collapsed, while the other two are expanded.
    group->GroupID = g;
    group->GroupName = group_names[g];
    group->Expanded = g != 2;
  }
  // An empty Source or Target stands for a side that is not filled in: the schema view has no
  // target, and "Sales snapshot" has an empty source and a bare colon as target.
  struct TSeed {
    const char* Name;
    TProjectType Type;
    int Group;
    const char* Source;
    const char* Target;
  } seeds[] = {
      {"Orders to test", TProjectType::ptSchemaCompare, 0, "pg-main:orders", "pg-test:orders"},
      {"Orders data", TProjectType::ptDataCompare, 0, "pg-main:orders", "pg-test:orders"},
      {"HR schema", TProjectType::ptSchemaView, 0, "maria-hr:hr", ""},
      {"Sales east to west", TProjectType::ptSchemaCompare, 1, "srv-east:sales", "srv-west:sales"},
      {"Sales prices", TProjectType::ptDataCompare, 1, "srv-east:sales", "srv-west:sales"},
      {"Sales snapshot", TProjectType::ptSchemaCompare, 1, "", ":"},
      {"Stock levels", TProjectType::ptSchemaCompare, 2, "wh1:stock", "wh2:stock"},
  };
  std::vector<TProjectListItem*> made;
  // Counts the seeds from zero and picks out the rows that differ, so reordering the seeds moves
  // these traits to other projects. Row 3, "Sales east to west", asks for its source password, and
  // row 4, "Sales prices", is the favourite.
  int n = 0;
  for (const TSeed& s : seeds) {
    TProjectListItem* e = Files.ProjectList()->Add();
    e->ProjectName = s.Name;
    e->ProjectType = s.Type;
    e->ProjectGroupID = s.Group;
    e->SetSource(s.Source);
    e->SetTarget(s.Target);
    e->SetAskSrcPassword(n == 3);
    e->SetAskTgtPassword(false);
    // Row 2, "HR schema", gets 0 in place of a run time; the others step up by one, so row 4 gets
    // 46004.5.
    e->LastRun = n == 2 ? 0 : 46000.5 + n;
    e->Favourite = n == 4 ? 1 : 0;
    e->HasOnCompletion = n == 4 || n == 1;
    e->Selected = n == 0;
    e->IsNew = false;
    THistoryItem* h = Files.HistoryList()->Add();
    // Ties the history item to its project by ID. The description below is read from the entry, so
    // it depends on SetSource and SetTarget having been called already.
    h->PID = e->ID;
    h->HistoryName = s.Name;
    h->ProjectType = static_cast<int32_t>(s.Type);
    h->ProjectDesc = e->SourceAndTarget();
    h->LastUsed = 46000.5 + n;
    h->Frequency = n + 1;
    made.push_back(e);
    ++n;
  }
  Files.ProjectSettings()->SetGroupsOn(true);
  return made;
}

int ShootProjectManager(TfMainWindow& Master, const std::string& Folder, const std::string& Look) {
  shots::TShotWindow window(Master, Folder, Look);
  TfProjectManager* manager = window.ProjectManager();
  TProjectFilesManager* files = Master.ProjectFiles();
  // Leaves before anything is seeded, so there is nothing to put back.
  if (!manager || !files)
    return 1;
  Master.Tabs()->SelectFirstTab();
  // Seeding only fills the lists; the LoadList that follows makes the manager read them.
  const std::vector<TProjectListItem*> seeded = SeedProjects(*files);
  manager->LoadList();
  TProjectList& list = *files->ProjectList();
  // The names looked up here and below must match the seeds exactly, as the entries found are used
  // directly. Renaming a seed means changing its lookup too.
  TProjectListItem* failed = list.FindByName("Orders to test");
  failed->ItemStatus = TItemStatus::psCntFailed;
  failed->AlertMsg = "Connection to pg-test failed: password authentication failed for user \"orv\"|details";
  TProjectListItem* running = list.FindByName("Sales east to west");
  running->Running = true;
  running->StartedRun = 46010.25;
  running->UpdateMsg = "Loading tables|12";
  // The alert and the running state were set after the list was loaded, so the manager has to
  // refresh before they can show in the picture.
  manager->RefreshProjectList();
  manager->FocusNode(list.FindByName("Orders data"), true);
  int blank = window.Shoot("project_manager");
  // The Filter and History buttons of the manager's tool bar, as the user clicks them.
  QWidget* page = TabFormWidget(manager);
  // Buttons are found by object name; when one is not there, the manager's own method is called in
  // its place.
  auto* filter = page ? page->findChild<QToolButton*>("bFilter") : nullptr;
  auto* history = page ? page->findChild<QToolButton*>("bHistory") : nullptr;
  if (filter)
    filter->click();
  else
    manager->aFilterExecute();
  blank += window.Shoot("project_manager_filter");
  // The second click closes the filter panel again, so that the history picture is taken without
  // it.
  if (filter)
    filter->click();
  else
    manager->aFilterExecute();
  if (history)
    history->click();
  else
    manager->ShowHistory();
  blank += window.Shoot("project_manager_history");
  if (history)
    history->click();
  // The list itself: another row focused, the pointer over a third.
  manager->FocusNode(list.FindByName("Sales prices"), true);
  if (QWidget* rows = page ? page->findChild<TRowList*>() : nullptr) {
    // The point lies a third of the way in and down: (300, 200) in a list of 900 by 600. Sending
    // the event straight to the list imitates hovering without moving the real pointer, and
    // sendEvent delivers it before returning, so an event on the stack is enough.
    const QPoint at(rows->width() / 3, rows->height() / 3);
    QMouseEvent move(QEvent::MouseMove, at, rows->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rows, &move);
  }
  blank += window.Shoot("row_list");
  // Both states are put back before the loop below takes these entries out of the list; the two
  // pointers are not used after that.
  running->Running = false;
  failed->ItemStatus = TItemStatus::psNone;
  // The shot's entries and groups leave the window's lists again.
  for (TProjectListItem* entry : seeded)
    for (int i = list.Count() - 1; i >= 0; --i)
      if (list.GetItem(i) == entry)
        list.RemoveEntry(i);
  // Unlike the projects, which are removed one by one by pointer, the history and the groups are
  // emptied whole.
  files->HistoryList()->Clear();
  files->ProjectGroups()->Clear();
  files->ProjectSettings()->SetGroupsOn(false);
  // Loads the list once more so that the manager no longer shows the entries just removed.
  manager->LoadList();
  shots::Settle();
  return blank;
}

const bool registered = shots::RegisterShotSet("project_manager", ShootProjectManager);

} // namespace
} // namespace orv::ui
