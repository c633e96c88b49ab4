/*
 * Registers by hand the classes of projects, project lists, history and layouts, after the model
 * and option classes they build on.
 */
#include "project/project_classes.h"

#include "project/data_compare_project.h"
#include "project/history_list.h"
#include "project/layouts.h"
#include "project/option_classes.h"
#include "project/project_list.h"
#include "project/view_projects.h"

#include "model/model_classes.h"

#include "core/class_registry.h"

namespace orv {

// The model and option classes have registration functions of their own, so a new class of those
// kinds belongs there and not in the list below.
void RegisterProjectClasses() {
  RegisterModelClasses();
  RegisterOptionClasses();
  // Being declared with the class macros does not put a class in this list. A new project, list,
  // history or layout class that files name needs its own entry here.
  RegisterClasses({&TSchemaCompareProject::StaticClass(), &TSchemaViewProject::StaticClass(),
                   &TSnapProject::StaticClass(), &TDataCompareProject::StaticClass(),
                   &TProjectListItem::StaticClass(), &TProjectList::StaticClass(),
                   &TProjectGroup::StaticClass(), &TProjectGroups::StaticClass(),
                   &TServerListItem::StaticClass(), &TServerList::StaticClass(),
                   &TProjectListSettings::StaticClass(), &TInternalProjectMgr::StaticClass(),
                   &THistoryItem::StaticClass(), &THistoryList::StaticClass(),
                   &TCompareLayout::StaticClass(), &TViewLayout::StaticClass(),
                   &TCompareLayouts::StaticClass(), &TViewLayouts::StaticClass(),
                   &TSystemLayoutCfg::StaticClass(), &TDC_Tables::StaticClass(),
                   &TDCTable::StaticClass(), &TDC_Columns::StaticClass(), &TDCColumn::StaticClass(),
                   &TColList::StaticClass(), &TDC_Result::StaticClass()});
}

} // namespace orv
