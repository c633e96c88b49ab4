// The schema compare tab's drop-down panels beside its results: the display options under the
// Display button (Ctrl+D), the alerts of the load and the comparison under the Alerts button,
// the side icons and the filter note of the information panel.

#include "ui/schema/schema_compare.h"

#include "core/alert_list.h"
#include "core/diagnostics.h"
#include "model/connection.h"
#include "model/schema.h"
#include "project/layouts.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "ui/base/form_actions.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/schema/compare_filter_bar.h"
#include "ui/schema/display_options.h"
#include "ui/schema/info_panel.h"
#include "ui/schema/results_view.h"
#include "ui/schema/schema_compare_view.h"
#include "ui/theme/color_list.h"
#include "ui/theme/color_targets.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/svg_icons.h"
#include "ui/dialogs/alerts_panel.h"

#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>

#include <algorithm>
#include <vector>

namespace orv::ui {

/// The information panel with a second line (the On Completion height).
static constexpr int kInfoTwoLineHeight = 40;

void TfSchemaCompare::SetGridColours() {
  TColorList* colours = ColorList();
  if (!colours || !FTree)
    return;
  colours->GridColor("Grid", FTree);
  if (FDisplayOptions)
    FDisplayOptions->SetAllColors();
  // The panels around the tree take its background.
  const QColor base = FTree->palette().color(QPalette::Base);
  for (QWidget* panel : {FRoot->findChild<QWidget*>("pResults"), FDetails}) {
    if (!panel)
      continue;
    QPalette palette = QApplication::palette(panel);
    palette.setColor(QPalette::Window, base);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
  }
}

void TfSchemaCompare::BuildPanelTools() {
  // The alerts of the load and the comparison: shown only when there are some. The button
  // and the menu item run one command.
  QAction* show_alerts = AddAction("aAlerts", "Alerts", "Display alerts relating to the load or schema compare", {},
                                   [this] { ToggleAlerts(); });
  show_alerts->setIcon(FRoot->style()->standardIcon(QStyle::SP_MessageBoxWarning));
  auto* alerts = new QToolButton(FPM);
  alerts->setObjectName("bAlerts");
  alerts->setDefaultAction(show_alerts);
  alerts->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  FPM->layout()->addWidget(alerts);
  FActions.Register("bAlerts", alerts);
  ShowToolCommand("bAlerts", false);

  // The display options: the button drops them, Ctrl+D drops or hides them.
  QAction* display = AddAction("aDisplay", "Display", "Change the way the Schema results are displayed.",
                               QKeySequence(Qt::CTRL | Qt::Key_D), [this] { ToggleDisplayOptions(); });
  AddButton("bDisplayOptions", display);
  FDisplayOptions = new TCompareDisplayOptions(FRoot);
  FDisplayOptions->hide();
  FDisplayDrop = new TDropDownPanel(FRoot);
  FDisplayDrop->setObjectName("dpDisplayHost");
  FDisplayDrop->OnDrop = [](QObject*) { QToolTip::hideText(); };
  FDisplayOptions->OnGroup = [this](int Style) { ChangeGroupStyle(Style); };
  FDisplayOptions->OnGroupClosed = [this] { MakeFirstFocusNode(false); };
  FDisplayOptions->OnSort = [this](int Key, bool Desc) { GoSort(Key, Desc, false); };
  FDisplayOptions->OnShowModDate = [this] {
    FModel->ShowModDate = FLayout && FLayout->ShowModDate;
    FModel->RowsChanged();
    FTree->viewport()->update();
  };
  FDisplayOptions->OnSaveLayout = [this] { SaveLayout(); };
  FDisplayOptions->OnMakeDefault = [this] {
    if (FLayout && FTabs.ProjectFilesMgr)
      if (TSystemLayoutCfg* system = FTabs.ProjectFilesMgr->SysLayout())
        system->MakeLayoutDefault(FLayout);
    SaveLayout();
  };
  FDisplayOptions->OnStyle = [this](int Style) {
    ChangeGroupStyle(Style);
    if (FLayout)
      FDisplayOptions->SetDisplayGroup(static_cast<int>(FLayout->GroupStyle), FLayout);
  };
  FDisplayOptions->OnReset = [this] { LayoutTree(); };

  // The side icons of the information panel, each before its side's name.
  auto* rows = static_cast<QBoxLayout*>(FInfo->layout());
  auto* info = static_cast<QBoxLayout*>(rows->itemAt(0)->layout());
  FSourceIcon = new QLabel(FInfo);
  FSourceIcon->setObjectName("iSource");
  info->insertWidget(info->indexOf(FSourceLabel), FSourceIcon);
  FTargetIcon = new QLabel(FInfo);
  FTargetIcon->setObjectName("iTarget");
  info->insertWidget(info->indexOf(FTargetLabel) + 1, FTargetIcon);
  // The warning's icon, to the left of its text.
  auto* warn_row = static_cast<QBoxLayout*>(rows->itemAt(1)->layout());
  FWarnIcon = new QLabel(FInfo);
  FWarnIcon->setObjectName("ISWarn");
  FWarnIcon->setPixmap(FRoot->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
  FWarnIcon->hide();
  warn_row->insertWidget(warn_row->indexOf(FWarnSwitch), FWarnIcon);
  FFilterNote = new QLabel(FInfo);
  FFilterNote->setObjectName("lFilter");
  FFilterNote->hide();
  // The note takes the second line, beside the direction warning: in the first it pushed the
  // names out of their places on narrow windows.
  warn_row->insertWidget(warn_row->count() - 1, FFilterNote);
  // The names give way on a narrow window (their full text in the hint) instead of overlapping.
  for (QLabel* label : {FProjectLabel, FSourceLabel, FTargetLabel, FSelected, FDoingOC})
    label->setMinimumWidth(1);

  // Change Direction is a picture between the two sides' names, as the information it changes.
  if (QToolButton* direction = FActions.Button("bDirection")) {
    Action("aDirection")->setIcon(MasterIcons().Icon("rotate-left", 16));
    direction->setParent(FInfo);
    direction->setToolButtonStyle(Qt::ToolButtonIconOnly);
    direction->setAutoRaise(true);
    info->insertWidget(info->indexOf(FTargetIcon), direction);
    direction->show();
  }
  // Check All over Uncheck All, in one column of the tool bar.
  QToolButton* check = FActions.Button("bCheck");
  QToolButton* uncheck = FActions.Button("bUnCheck");
  auto* tools = static_cast<QBoxLayout*>(FPM->layout());
  if (check && uncheck && tools->indexOf(check) >= 0) {
    const int at = tools->indexOf(check);
    tools->removeWidget(check);
    tools->removeWidget(uncheck);
    auto* checks = new QVBoxLayout;
    checks->setContentsMargins(0, 0, 0, 0);
    checks->setSpacing(2);
    checks->addWidget(check);
    checks->addWidget(uncheck);
    tools->insertLayout(at, checks);
  }
}

void TfSchemaCompare::ArrangeToolBar() {
  auto* tools = static_cast<QBoxLayout*>(FPM->layout());
  // Everything from the find box on moves into a block of two lines: the find and filter tools
  // over the count buttons, right-aligned.
  const int from = FFilterBar && FFilterBar->eFind ? tools->indexOf(FFilterBar->eFind) : -1;
  if (from < 0)
    return;
  auto* block = new QVBoxLayout;
  block->setContentsMargins(0, 0, 0, 0);
  block->setSpacing(4);
  auto* find_row = new QHBoxLayout;
  find_row->setContentsMargins(0, 0, 0, 0);
  find_row->setSpacing(3);
  auto* count_row = new QHBoxLayout;
  count_row->setContentsMargins(0, 0, 0, 0);
  count_row->setSpacing(5);
  count_row->addStretch();
  std::vector<QWidget*> moved;
  for (int i = from; i < tools->count(); ++i)
    if (QWidget* widget = tools->itemAt(i)->widget())
      moved.push_back(widget);
  for (QWidget* widget : moved) {
    tools->removeWidget(widget);
    const bool count = widget->objectName().startsWith('i');
    (count ? count_row : find_row)->addWidget(widget);
  }
  count_row->addSpacing(10);
  block->addLayout(find_row);
  block->addLayout(count_row);
  tools->addLayout(block);
  QToolButton* depend = FActions.Button("bIgnoreDep");
  QToolButton* drops = FActions.Button("bAllowDrops");
  if (depend && drops && tools->indexOf(depend) >= 0) {
    const int at = tools->indexOf(depend);
    tools->removeWidget(depend);
    tools->removeWidget(drops);
    FDependTools = new QBoxLayout(QBoxLayout::LeftToRight);
    FDependTools->setContentsMargins(0, 0, 0, 0);
    FDependTools->setSpacing(4);
    FDependTools->addWidget(depend);
    FDependTools->addWidget(drops);
    tools->insertLayout(at, FDependTools);
  }
  // The find box gives way first on a narrow window.
  FFilterBar->eFind->setMinimumWidth(90);
  // Expand or contract the groups belongs to the results: at the information panel's left.
  if (QToolButton* expand = FActions.Button("bExpandContract"); expand && FInfo) {
    tools->removeWidget(expand);
    expand->setParent(FInfo);
    auto* info = static_cast<QBoxLayout*>(static_cast<QBoxLayout*>(FInfo->layout())->itemAt(0)->layout());
    info->insertWidget(0, expand);
    expand->setAutoRaise(true);
    expand->show();
  }
}

void TfSchemaCompare::BuildMainMenus() {
  auto item = [this](QMenu* Menu, const char* Name, const char* Caption, const char* ActionName) {
    return AddMenuItem(Menu, Name, Caption, RequiredMenuAction(Action(ActionName), "TfSchemaCompare", ActionName));
  };
  auto* file = new QMenu("&File", FRoot);
  file->setObjectName("mFile");
  item(file, "mGenerateScript", "Generate Sync Script", "aScript");
  file->addSeparator();
  item(file, "mSaveSrcSnap", "Save Source Snapshot", "aSaveSrcSnap");
  item(file, "mSaveTgtSnap", "Save Target Snapshot", "aSaveTgtSnap");
  // The tool bar's Log button; offered while the comparison has log lines.
  item(file, "mSaveLog", "Save Compare Log File", "aLog");
  file->addSeparator();
  QAction* exit = AddAction("aExit", "Exit", "", {}, [this] {
    // A close request to the window, after this handler has returned.
    if (QWidget* window = FRoot ? FRoot->window() : nullptr)
      QMetaObject::invokeMethod(window, "close", Qt::QueuedConnection);
  });
  file->addAction(exit);
  auto* edit = new QMenu("&Edit", FRoot);
  edit->setObjectName("mEdit");
  for (const char* shown_by_edit : {"aEdit", "aRefresh"})
    RequiredMenuAction(Action(shown_by_edit), "TfSchemaCompare", shown_by_edit);
  QAction* edit_project = edit->addAction("Edit Project");
  edit_project->setObjectName("mEditProject");
  QObject::connect(edit_project, &QAction::triggered, Action("aEdit"), &QAction::trigger);
  QAction* refresh = edit->addAction("Refresh Compare");
  refresh->setObjectName("mRefresh");
  QObject::connect(refresh, &QAction::triggered, Action("aRefresh"), &QAction::trigger);
  // The items follow their actions' state.
  for (const auto& pair : {std::pair{edit_project, Action("aEdit")}, std::pair{refresh, Action("aRefresh")}})
    QObject::connect(pair.second, &QAction::changed, pair.first, [item = pair.first, action = pair.second] {
      item->setEnabled(action->isEnabled());
      item->setVisible(action->isVisible());
    });
  for (QAction* shown : {edit_project, refresh}) {
    shown->setShortcutContext(Qt::WidgetShortcut);
    shown->setShortcut(shown == refresh ? Action("aRefresh")->shortcut() : Action("aEdit")->shortcut());
  }
  edit->addSeparator();
  item(edit, "mSingleScript", "Script Single", "aSingleScript");
  item(edit, "mIgnoreDepend", "Include Dependencies", "aIgnoreDepend");
  item(edit, "mAllowDrop", "Allow Drop", "aAllowDrop");
  item(edit, "mDirection", "Change Direction", "aDirection");
  edit->addSeparator();
  item(edit, "mCheck", "Check All", "aCheck");
  item(edit, "mUnCheck", "Uncheck All", "aUnCheck");
  item(edit, "mExpandContract", "Toggle Expand Groups", "aExpandContract");
  item(edit, "mSwitchWindows", "Switch Windows", "mSwitch");
  // The tool bar's Display button, reachable from the menu as well.
  item(edit, "mDisplay", "Display Options", "aDisplay");
  // The tool bar's Alerts button; offered while the load or the comparison has alerts.
  item(edit, "mAlerts", "Alerts", "aAlerts");
  auto* search = new QMenu("&Search", FRoot);
  search->setObjectName("mSearch");
  item(search, "mFind", "Find text", "aFind");
  item(search, "mFilter", "Show/Hide Filters", "aFilter");
  item(search, "mNextSearch", "Next Search", "aNextSearch");
  item(search, "mPrevSearch", "Previous Search", "aPrevSearch");
  FMainMenus = {file, edit, search, FReports->Menu()};
}

QMenu* TfSchemaCompare::MainMenu(const std::string& Title) const {
  for (QMenu* menu : FMainMenus)
    if (menu && menu->title().toStdString() == Title)
      return menu;
  return nullptr;
}

void TfSchemaCompare::ToggleDisplayOptions() {
  if (FPending || !FDisplayDrop || !FDisplayOptions)
    return;
  if (FDisplayDrop->isVisible()) {
    FDisplayDrop->ClosePop(false, true);
    return;
  }
  // The layout's settings as they stand, and the sort the tree has now (a Ctrl+click on a
  // header sorts too).
  if (FLayout)
    FDisplayOptions->SetDisplayGroup(static_cast<int>(FLayout->GroupStyle), FLayout);
  FDisplayOptions->ShowSort(FActiveSortCol, FActiveSortDir);
  QToolTip::hideText();
  FDisplayDrop->ShowPop(Button("bDisplayOptions"), FDisplayOptions, false);
}

bool TfSchemaCompare::DisplayOptionsDropped() const { return FDisplayDrop && FDisplayDrop->isVisible(); }

void TfSchemaCompare::LoadAlerts() {
  TSchemaCompareProject* project = Project();
  TSchema* source = project ? project->SourceSchema() : nullptr;
  TSchema* target = project ? project->TargetSchema() : nullptr;
  if (!source || !target)
    return;
  if (!project->ObjectLoadFilter().empty() || !project->ColumnLoadFilter().empty())
    source->SchemaAlerts().AddAlert(TErrorState::esWarning, "", "This project has filters applied to schema load", -1, "",
                                    false);
  const bool any = source->SchemaAlerts().Count() + target->SchemaAlerts().Count() > 0;
  ShowToolCommand("bAlerts", any);
  if (!any)
    return;
  if (!FAlerts) {
    FAlerts = new TfAlerts(FRoot);
    FAlerts->hide();
    FAlerts->dpAlerts->hide();
    FAlertsDrop = new TDropDownPanel(FRoot);
    FAlertsDrop->setObjectName("dpAlertsHost");
  }
  FAlerts->Load(&source->SchemaAlerts(), &target->SchemaAlerts());
}

void TfSchemaCompare::ShowToolCommand(const char* ButtonName, bool Shown) {
  QToolButton* button = FActions.Button(ButtonName);
  if (!button)
    return;
  button->setVisible(Shown);
  if (QAction* command = button->defaultAction())
    command->setVisible(Shown);
}

void TfSchemaCompare::ToggleAlerts() {
  QToolButton* button = FActions.Button("bAlerts");
  if (FPending || !FAlerts || !FAlertsDrop || !button)
    return;
  if (FAlertsDrop->isVisible()) {
    FAlertsDrop->ClosePop(false, true);
    return;
  }
  QToolTip::hideText();
  FAlertsDrop->ShowPop(button, FAlerts->dpAlerts, false);
}

bool TfSchemaCompare::AlertsDropped() const { return FAlertsDrop && FAlertsDrop->isVisible(); }

void TfSchemaCompare::SetSideIcons() {
  const TSchemaCompareProject* project = Project();
  const bool switched = FEntry && FEntry->SwitchActive;
  const bool dark = FRoot->palette().color(QPalette::Window).lightness() < 128;
  // Each side's picture is its connection kind over a bar in its role's colour, the colour of
  // its name: reversed, the two roles change places with the databases.
  auto set = [&](QLabel* Icon, const TBaseConnection* Connection, bool Target) {
    if (!Icon)
      return;
    Icon->setVisible(Connection != nullptr);
    if (!Connection)
      return;
    const bool snapshot = Connection->ConnectType() == TConnectType::ctSnapshot ||
                          Connection->ConnectType() == TConnectType::ctBackup ||
                          Connection->ConnectType() == TConnectType::ctFolder;
    const bool target_role = Target != switched;
    QPixmap picture(16, 20);
    picture.fill(Qt::transparent);
    {
      QPainter painter(&picture);
      painter.drawPixmap(0, 0, FRoot->style()->standardIcon(snapshot ? QStyle::SP_FileIcon : QStyle::SP_DriveNetIcon).pixmap(16, 16));
      painter.fillRect(1, 17, 14, 3, QColor(target_role ? (dark ? "#89BEFF" : "#0066CC") : (dark ? "#96D696" : "#006600")));
    }
    Icon->setPixmap(picture);
    Icon->setToolTip(QString::fromStdString(SideIconHint(Connection->ConnectType(), Target)));
  };
  set(FSourceIcon, project ? project->SourceConnection() : nullptr, false);
  set(FTargetIcon, project ? project->TargetConnection() : nullptr, true);
}

void TfSchemaCompare::SetInfoLayoutSizes() {
  const bool switched = FEntry && FEntry->SwitchActive;
  if (FWarnIcon)
    FWarnIcon->setVisible(switched);
  // A filter note on the second line needs the two-line height at least.
  const bool note = (FFilterNote && !FFilterNote->isHidden()) ||
                    (FFilterBar && FFilterBar->lFilter && !FFilterBar->lFilter->isHidden());
  FInfo->setFixedHeight(std::max(InfoPanelHeight(switched, FDispOnComp), note ? kInfoTwoLineHeight : 0));
  for (QLabel* label : {FProjectLabel, FSourceLabel, FTargetLabel, FSelected})
    if (label)
      label->setToolTip(label->text());
}

void TfSchemaCompare::SetFilterNote(int TotalFiltered) {
  if (!FFilterNote)
    return;
  const std::string text =
      FCompareFilter ? FilterNoteText(FCompareFilter->Count() > 0, TotalFiltered, FRows.Total, FCompareFilter->FilterAction)
                     : std::string();
  FFilterNote->setText(QString::fromStdString(text));
  FFilterNote->setVisible(!text.empty());
  SetInfoLayoutSizes();
}

void TfSchemaCompare::ShowPreparingFilters() {
  if (!FFilterNote)
    return;
  FFilterNote->setText(QStringLiteral("Preparing any filters..."));
  FFilterNote->show();
  SetInfoLayoutSizes();
  FFilterNote->repaint();
}

std::string TfSchemaCompare::FilterNote() const {
  return FFilterNote && FFilterNote->isVisibleTo(FRoot) ? FFilterNote->text().toStdString() : std::string();
}

} // namespace orv::ui
