// The reversed direction's hold on a project-list entry: taken on the first reversal, given
// back when the direction is normal again.

#include "ui/schema/switch_session.h"

#include "project/project_list.h"
#include "project/schema_compare_project.h"

namespace orv::ui {

void TSwitchSession::Enter(TProjectListItem& Entry, TSchemaCompareProject* Project) {
  if (!FCaptured) {
    FSavedAutoRefresh = Entry.AutoRefresh;
    FSavedPreventOnComp = Entry.PreventOnComp;
    FCaptured = true;
  }
  Entry.PreventOnComp = true;
  Entry.AutoRefresh = false;
  Entry.SOC = TSyncOnComp::socNone;
  Entry.IsOnCComplete = false;
  Entry.AsHistory = false;
  Entry.DidSwitch = true;
  if (Project)
    Project->SetAutoRefreshAfterCompare(false);
}

void TSwitchSession::Leave(TProjectListItem& Entry, TSchemaCompareProject* Project) {
  Entry.SOC = TSyncOnComp::socNone;
  Entry.IsOnCComplete = false;
  Entry.AsHistory = false;
  if (FCaptured) {
    Entry.PreventOnComp = FSavedPreventOnComp;
    Entry.AutoRefresh = FSavedAutoRefresh;
    if (Project)
      Project->SetAutoRefreshAfterCompare(FSavedAutoRefresh);
    FCaptured = false;
  }
  Entry.DidSwitch = false;
}

} // namespace orv::ui
