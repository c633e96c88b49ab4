// The project editor's tabs and pages: which tabs a project shows, moving between them, the
// pages made on first show, and the editor's layout, caption, title and colours.
#include "ui/projects/edit_project_form.h"
#include "ui/base/rule_layout.h"
#include "app/control_unit.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/trace_ids.h"
#include "model/connection.h"
#include "model/map_list.h"
#include "model/on_completion.h"
#include "project/base_project.h"
#include "project/data_compare_project.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "project/view_projects.h"
#include "ui/base/window_events.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/projects/connect_form.h"
#include "ui/projects/data_source_form.h"
#include "ui/projects/edit_project_local.h"
#include "ui/projects/edit_project_rules.h"
#include "ui/projects/list_icons.h"
#include "ui/projects/map_and_filter_form.h"
#include "ui/projects/on_completion_form.h"
#include "ui/projects/project_options_form.h"
#include "ui/projects/schema_filter_form.h"
#include "ui/theme/color_list.h"
#include "ui/widgets/small_controls.h"
#include "ui/widgets/tab_bar.h"
#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>
#include <array>

namespace orv::ui {

using namespace edit_project;

// Rebuilds the tab bar for the project type. All six tabs are added, hidden ones included, and
// each carries its id in Tag, because its position in the bar can differ from its id. A type
// without editor tabs returns before the bar is touched.
void TfEditProject::SetActiveTabs() {
  AddTrace(948);
  // Identity order first; a data comparison then shows its table selection second.
  std::vector<int> order{0, 1, 2, 3, 4, 5};
  // Here id 5 stands at position 1 and id 1 at position 2, so code that needs a position has to go
  // through TabIndexOf.
  if (FProjectType == TProjectType::ptDataCompare)
    order = {0, 5, 1, 2, 3, 4};
  std::array<bool, 6> visible{true, false, false, true, true, false};
  switch (FProjectType) {
  case TProjectType::ptSchemaCompare:
    visible[1] = true;
    break;
  case TProjectType::ptDataCompare:
    visible[1] = visible[5] = true;
    break;
  case TProjectType::ptSchemaView:
  case TProjectType::ptSnapshot:
    visible[2] = true;
    break;
  case TProjectType::ptHelpBuilder:
  case TProjectType::ptNone:
    return;
  }
  // FSelecting marks selection changes made by code. It stays up for the whole rebuild, and the
  // selected tab is read before the old tabs go, since SelectedTab asks the bar itself.
  FSelecting = true;
  const TEditTab selected = SelectedTab();
  while (ProjectTabs->Count() > 0)
    ProjectTabs->DeleteTab(ProjectTabs->Tab(0), /*SelectNext=*/false);
  for (int id : order) {
    TLTabBarItem& tab = ProjectTabs->AddTab(EditShownCaption(kEditTabCaptions[size_t(id)]));
    tab.Tag = id;
    if (id == int(TEditTab::etOnCompletion))
      tab.Hint = "Actions performed when the project finishes";
    tab.Visible = visible[size_t(id)];
  }
  const int keep = TabIndexOf(selected);
  ProjectTabs->SetSelectedTab(keep >= 0 ? &ProjectTabs->Tab(keep) : &ProjectTabs->Tab(0));
  FSelecting = false;
  ProjectTabs->show();
  ProjectTabs->Relayout();
  ProjectTabs->update();
}

// Turns an id into a position in the bar by comparing tags. Hidden tabs are found as well, so a
// caller that needs a shown tab must test Visible itself; -1 means that the bar has no such tab.
int TfEditProject::TabIndexOf(TEditTab Id) const {
  AddTrace(920);
  for (int i = 0; i < ProjectTabs->Count(); ++i)
    if (ProjectTabs->Tab(i).Tag == int(Id))
      return i;
  return -1;
}

// Gives the ids in bar order, so a data comparison has its table selection right after the
// connection. InitTabContent sets the pages up in this order.
std::vector<TEditTab> TfEditProject::VisibleTabs() const {
  std::vector<TEditTab> out;
  for (int i = 0; i < ProjectTabs->Count(); ++i)
    if (ProjectTabs->Tab(i).Visible)
      out.push_back(static_cast<TEditTab>(ProjectTabs->Tab(i).Tag));
  return out;
}

// An empty bar or one without a selection counts as the connection tab.
TEditTab TfEditProject::SelectedTab() const {
  const TLTabBarItem* tab = ProjectTabs->SelectedTab();
  return tab ? static_cast<TEditTab>(tab->Tag) : TEditTab::etConnection;
}

// Moves to a tab from code. A missing or hidden tab, or a refusal by TabSelecting, gives false and
// leaves the bar as it was. A tab that is already selected gives true without running the leave
// steps again.
bool TfEditProject::SelectTab(TEditTab Id) {
  const int index = TabIndexOf(Id);
  if (index < 0 || !ProjectTabs->Tab(index).Visible)
    return false;
  TLTabBarItem& tab = ProjectTabs->Tab(index);
  if (ProjectTabs->SelectedTab() == &tab)
    return true;
  // The leave steps go by FCurrentTab, the page TabSelected showed last, and must run before the
  // bar's selection moves, because they can still refuse.
  if (!TabSelecting(FCurrentTab, Id))
    return false;
  FSelecting = true;
  ProjectTabs->SetSelectedTab(&tab);
  FSelecting = false;
  return true;
}

// Takes the caption with its accelerator marks or as shown, so "&Map && Filter" and "Map & Filter"
// both match. An unknown caption or a refused move changes no tab and is not reported. The tags
// index the caption table, so they must stay within 0 to 5.
void TfEditProject::SwitchToTab(const std::string& Caption) {
  for (int i = 0; i < ProjectTabs->Count(); ++i)
    if (kEditTabCaptions[size_t(ProjectTabs->Tab(i).Tag)] == Caption || ProjectTabs->Tab(i).Caption == Caption)
      SelectTab(static_cast<TEditTab>(ProjectTabs->Tab(i).Tag));
}

// Does the work of leaving From and says whether the move to To may go on. The one refusal is an
// incomplete connection; by then the name error is already cleared and SetConnection has run.
bool TfEditProject::TabSelecting(TEditTab From, TEditTab To) {
  AddTrace(945);
  SetProjectNameError("", true);
  if (From == TEditTab::etConnection) {
    SetConnection(false);
    // Only the map, filter and table selection pages need finished connections; options and On
    // Completion can be opened without them.
    if (To == TEditTab::etMap || To == TEditTab::etFilter || To == TEditTab::etData) {
      auto complete = [](TfDataSource* Panel) {
        return Panel && Panel->ActiveConnectForm && Panel->DSConnect() && Panel->DSConnect()->Validate(true);
      };
      // A schema view needs its source only, while the other types, a snapshot included, need both
      // sides. An incomplete source ends the test, so the target is not validated then.
      const bool ok = complete(Source) && (FProjectType == TProjectType::ptSchemaView || complete(Target));
      if (!ok) {
        AddTrace(944);
        Dlg().Toast("Please finalize the connection details first", kEditToastMs);
        return false;
      }
    }
  }
  if (From == TEditTab::etMap || From == TEditTab::etFilter) {
    if (Source && Source->ActiveUpdate)
      Source->ActiveUpdate();
    if (FProjectType != TProjectType::ptSchemaView && Target && Target->ActiveUpdate)
      Target->ActiveUpdate();
  }
  if (From == TEditTab::etOptions && POptions)
    POptions->Leaving();
  // The reminder comes once, as the flag is not lowered here. An empty action list does not use it
  // up.
  if (From == TEditTab::etOnCompletion && !FShownOnComAlert) {
    TOnCompletion* onc = EditOnC(FProject.get());
    if (onc && !onc->Active && onc->Count() > 0) {
      FShownOnComAlert = true;
      Dlg().Toast("Just a reminder that On Completion is not Active yet.\r\nCheck Make On Completion Active",
                  kEditToastMs);
    }
  }
  return true;
}

// Prepares the page of the newly selected tab, then brings its card to the front, places it and
// gives it the focus. FocusActivePage and ConfigMainPosition both read FCurrentTab, so it has to
// be set before they run.
void TfEditProject::TabSelected(TEditTab Id) {
  AddTrace(943);
  // FCurrentTab still holds the tab being left here. Setting it earlier would hide that the
  // connection page was left, and the changes would go unreported.
  if (FCurrentTab == TEditTab::etConnection && Id != TEditTab::etConnection)
    ReportConnectChanges();
  FCurrentTab = Id;
  QWidget* card = pTabCards->widget(int(Id));
  switch (Id) {
  case TEditTab::etConnection:
    UpdateDCInfo();
    break;
  case TEditTab::etMap:
    AddTrace(960);
    // The map page is the one page that must exist by now; the filter, options and On Completion
    // pages are simply skipped when they were not made.
    if (!MapAndFilter)
      throw std::runtime_error("Unexpected not Mapping and Filter data.");
    MapAndFilter->SetSourceConnect(Source ? Source->DSConnect() : nullptr);
    MapAndFilter->SetTargetConnect(Target ? Target->DSConnect() : nullptr);
    // A forced reload is handed over once and then cleared, so the next visit does not force it
    // again.
    MapAndFilter->SetForceReload(ForceMapRefresh);
    ForceMapRefresh = false;
    // Posted rather than sent, so the page handles it at a later turn of the event loop, after the
    // card switch below. Qt deletes a posted event, which is why it is made with new.
    QCoreApplication::postEvent(MapAndFilter, new QEvent(static_cast<QEvent::Type>(TfMapAndFilter::kNowShowMessage)));
    break;
  case TEditTab::etFilter:
    AddTrace(961);
    if (SchemaFilter) {
      SchemaFilter->SourceConnect = Source ? Source->DSConnect() : nullptr;
      SchemaFilter->NowShow();
    }
    break;
  case TEditTab::etOptions:
    AddTrace(962);
    if (POptions) {
      // The project and its options are handed over again on each visit, so the page does not go
      // on with pointers from an earlier project.
      POptions->ActiveProject = FProject.get();
      POptions->SetOptions(FProject ? FProject->Options() : nullptr);
      POptions->NowShow();
    }
    break;
  case TEditTab::etOnCompletion:
    AddTrace(963);
    if (OnCompletion)
      OnCompletion->NowShow();
    break;
  case TEditTab::etData:
    AddTrace(964);
    DataCardShown();
    break;
  }
  UpdateTabMarkers();
  pTabCards->setCurrentWidget(card);
  ConfigMainPosition();
  FocusActivePage();
}

void TfEditProject::FocusActivePage() {
  AddTrace(929);
  // Leaves the focus alone while the form closes or its root is not visible.
  if (FormClosing || !FRoot || !FRoot->isVisible())
    return;
  switch (FCurrentTab) {
  case TEditTab::etConnection:
    if (Source)
      Source->GoSetFocus();
    break;
  case TEditTab::etMap:
    if (MapAndFilter)
      MapAndFilter->GoSetFocus();
    break;
  case TEditTab::etFilter:
    if (SchemaFilter)
      SchemaFilter->GoSetFocus();
    break;
  case TEditTab::etOptions:
    if (POptions)
      POptions->GoSetFocus();
    break;
  case TEditTab::etOnCompletion:
    if (OnCompletion)
      OnCompletion->GoSetFocus();
    break;
  case TEditTab::etData:
    DataCardFocus();
    break;
  }
}

// Sets up the pages of the visible tabs only, so SetActiveTabs has to run first.
void TfEditProject::InitTabContent() {
  for (TEditTab id : VisibleTabs()) {
    // The try stands inside the loop so that one failing page does not keep the later ones from
    // being set up.
    try {
      switch (id) {
      case TEditTab::etMap: InitMappingPage(); break;
      case TEditTab::etFilter: InitSchemaFilterPage(); break;
      case TEditTab::etOptions: InitProjectOptions(); break;
      case TEditTab::etOnCompletion: InitOnCompletion(); break;
      case TEditTab::etData: InitDataSelection(); break;
      case TEditTab::etConnection: break;
      }
    } catch (const std::exception& error) {
      // A page that cannot be set up leaves its card empty; the editor stays usable.
      Dlg().Toast(error.what(), kEditToastMs);
    }
  }
  // Comes after the loop because SetAllColors reaches only pages that already exist.
  SetAllColors();
}

// Can be called again: the page is made once, and later calls give it the current project and load
// it anew. Until both sides have a connection, the page exists but is neither loaded, placed nor
// shown here.
void TfEditProject::InitMappingPage() {
  AddTrace(932);
  QWidget* card = pTabCards->widget(int(TEditTab::etMap));
  if (!MapAndFilter) {
    MapAndFilter = new TfMapAndFilter(&FTabs.Control(), card);
    // The handler captures this, so the page must not call it once the editor is gone.
    MapAndFilter->PPFormKeyDown = [this](QKeyEvent* Event) { FormKeyDown(Event); };
  }
  MapAndFilter->UpdateProject(FProject.get());
  if (Source && Source->DSConnect() && Target && Target->DSConnect()) {
    MapAndFilter->Load(Source->DSConnect(), Target->DSConnect(), Prefs());
    PositionOptions(MapAndFilter, card);
    MapAndFilter->show();
    UpdateTabMarkers();
  }
}

void TfEditProject::InitSchemaFilterPage() {
  AddTrace(913);
  QWidget* card = pTabCards->widget(int(TEditTab::etFilter));
  if (!SchemaFilter)
    SchemaFilter = new TfSchemaFilter(FTabs, card);
  SchemaFilter->ProjectListItem = CurPMItem;
  SchemaFilter->UpdateProject(FProject.get());
  SchemaFilter->show();
  // The source's update hook runs before its connection is read below, so the page gets the
  // connection as it stands after the update.
  if (Source && Source->ActiveUpdate)
    Source->ActiveUpdate();
  SchemaFilter->SourceConnect = Source ? Source->DSConnect() : nullptr;
  // Only a project with the schema filter flag passes this cast. With the flag off, the
  // connection's include list is emptied, so names left from earlier use do not go on narrowing
  // the schemas.
  if (auto* view = dynamic_cast<TSchemaViewProject*>(FProject.get())) {
    SchemaFilter->SetFilter(view->SchemaFilterActive);
    if (!view->SchemaFilterActive && FProject->SourceConnection())
      FProject->SourceConnection()->SetSchemaToInclude("");
    UpdateTabMarkers();
  }
  SchemaFilter->Load(SchemaFilter->SourceConnect);
  PositionOptions(SchemaFilter, card);
}

// Needs a project, as its options are read without a test. The settings and options go in before
// Load, and a repeated call reuses the page.
void TfEditProject::InitProjectOptions() {
  AddTrace(934);
  QWidget* card = pTabCards->widget(int(TEditTab::etOptions));
  if (!POptions)
    POptions = new TfProjectOptions(card);
  POptions->ProjectListItem = CurPMItem;
  POptions->SystemSettings = Prefs();
  POptions->ActiveProject = FProject.get();
  POptions->SetOptions(FProject->Options());
  POptions->Load();
  PositionOptions(POptions, card);
  POptions->show();
}

// The key handler is set once, when the page is made; the project, list entry and preferences are
// loaded on each call.
void TfEditProject::InitOnCompletion() {
  AddTrace(933);
  QWidget* card = pTabCards->widget(int(TEditTab::etOnCompletion));
  if (!OnCompletion) {
    OnCompletion = new TfOnCompletion(card);
    OnCompletion->PPFormKeyDown = [this](QKeyEvent* Event) { FormKeyDown(Event); };
  }
  OnCompletion->Load(FProject.get(), CurPMItem, Prefs());
  PositionOptions(OnCompletion, card);
  OnCompletion->show();
  UpdateTabMarkers();
}

// The indexOf test lets the setup methods call this repeatedly without adding a page to its card's
// layout twice.
void TfEditProject::PositionOptions(QWidget* Page, QWidget* Card) {
  AddTrace(941);
  if (!Page || !Card || !Card->layout())
    return;
  if (Card->layout()->indexOf(Page) < 0)
    Card->layout()->addWidget(Page);
}

void TfEditProject::ConfigMainPosition() {
  AddTrace(912);
  if (!pBasePanel)
    return;
  // The layouts keep everything placed as sizes change; this is for a change they cannot see
  // (another frame type, a card shown or hidden).
  if (auto* rule = dynamic_cast<TRuleLayout*>(pBasePanel->layout()))
    rule->Replace();
  // Carries out pending layout work now, so the connect card is placed by current sizes.
  if (QLayout* layout = pProject->layout())
    layout->activate();
  // The wizard's placing comes first; when it reports true, the normal placing of the connect card
  // is skipped.
  if (PositionWizardConnectCard())
    return;
  if (FCurrentTab == TEditTab::etConnection)
    PlaceConnectCard();
}

// Sets or clears the icon on the map, filter and On Completion tabs from the project's current
// data. Hidden tabs are marked too, which does not show, and a tab missing from the bar is passed
// over.
void TfEditProject::UpdateTabMarkers() {
  if (!FProject)
    return;
  auto mark = [this](TEditTab Id, bool On) {
    const int index = TabIndexOf(Id);
    if (index >= 0)
      ProjectTabs->Tab(index).ImageIndex = On ? 24 : -1;
  };
  const TMapList* map = FProject->MapList();
  // In a comparison any one of the three is enough: a load filter marks the tab even when the name
  // map is inactive.
  mark(TEditTab::etMap, FProject->IsCompareProject() &&
                            ((map && map->Active()) || !FProject->ObjectLoadFilter().empty() ||
                             !FProject->ColumnLoadFilter().empty()));
  const auto* view = dynamic_cast<const TSchemaViewProject*>(FProject.get());
  mark(TEditTab::etFilter, view && view->SchemaFilterActive);
  const TOnCompletion* onc = FProject->OnCompletion();
  mark(TEditTab::etOnCompletion, onc && onc->Active);
  ProjectTabs->update();
}

void TfEditProject::SetCaption() {
  AddTrace(949);
  FCaption = FProject ? "Edit " + FProject->ProjectName() : "Edit Project";
  if (FRoot)
    FRoot->setWindowTitle(QString::fromStdString(FCaption));
}

std::string TfEditProject::Title() const { return pProject->Title().toStdString(); }

// With connections shown as A and B, a comparison gets "Project Details: A - B"; with only the
// target named it gets "Project Details: B". Other project types leave the target out, and without
// a source panel or a project the plain title stays.
void TfEditProject::SetTitle() {
  std::string title = "Project Details";
  if (Source && FProject) {
    bool added = false;
    if (const TBaseConnection* source = FProject->SourceConnection(); source && !source->DisplayName().empty()) {
      title += ": " + source->DisplayName();
      added = true;
    }
    const TBaseConnection* target = FProject->TargetConnection();
    if (IsCompareType() && target && !target->DisplayName().empty())
      title += (added ? " - " : ": ") + target->DisplayName();
    eProjectName->setToolTip(QString::fromStdString(
        "Name of the project plus the file name of the project   \r\n\r\nFile name: " + FProject->FullFileName() + "  "));
  }
  pProject->SetTitle(QString::fromStdString(title));
}

// Can run before any page is made, since missing pages are skipped. The band border keeps its
// colour when there is no colour list.
void TfEditProject::SetAllColors() {
  if (const TColorList* colors = ColorList())
    SetBandBorderColor(colors->BorderColor());
  if (OnCompletion)
    OnCompletion->SetAllColors();
  if (MapAndFilter)
    MapAndFilter->SetAllColors();
  if (SchemaFilter)
    SchemaFilter->SetAllColors();
  if (POptions)
    POptions->SetAllColors();
  DataSetAllColors();
}

} // namespace orv::ui
