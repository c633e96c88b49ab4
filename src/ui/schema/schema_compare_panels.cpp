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
#include "ui/dialogs/popup_drop_down.h"
#include "ui/schema/display_options.h"
#include "ui/schema/info_panel.h"
#include "ui/schema/results_view.h"
#include "ui/schema/schema_compare_view.h"
#include "ui/theme/color_list.h"
#include "ui/theme/color_targets.h"
#include "ui/theme/qt_colors.h"
#include "ui/widgets/alerts_panel.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>

namespace orv::ui {

/// The results tree as the colour layout's grids see it: the grid colours become the tree's
/// base, text and selection colours.
class TResultsTreeColors : public QObject, public TColorGrid {
public:
  explicit TResultsTreeColors(QTreeView& Tree) : QObject(&Tree), FTree(Tree) {}
  TGridColors& GridColors() override { return FColors; }
  void GridColorsChanged() override {
    // From the look's own palette, so that nothing of the last look stays behind.
    QPalette colors = QApplication::palette(&FTree);
    auto put = [&](QPalette::ColorRole Role, const std::optional<TColor>& Value) {
      if (Value)
        colors.setColor(Role, ToQColor(*Value));
    };
    put(QPalette::Base, FColors.Color);
    put(QPalette::Text, FColors.FontColor);
    put(QPalette::Highlight, FColors.FocusedSelectionColor);
    put(QPalette::HighlightedText, FColors.SelectionTextColor);
    FTree.setPalette(colors);
    FTree.viewport()->update();
  }

private:
  QTreeView& FTree;
  TGridColors FColors;
};

void TfSchemaCompare::SetGridColours() {
  TColorList* colours = ColorList();
  if (!colours || !FTree)
    return;
  if (!FTreeColors)
    FTreeColors = new TResultsTreeColors(*FTree);
  colours->GridColor("Grid", FTreeColors);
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
  // The alerts of the load and the comparison: shown only when there are some.
  auto* alerts = new QToolButton(FPM);
  alerts->setObjectName("bAlerts");
  alerts->setText("Alerts");
  alerts->setToolTip("Display alerts relating to the load or schema compare");
  alerts->setIcon(FRoot->style()->standardIcon(QStyle::SP_MessageBoxWarning));
  alerts->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  alerts->hide();
  FPM->layout()->addWidget(alerts);
  FActions.Register("bAlerts", alerts);
  QObject::connect(alerts, &QToolButton::clicked, FRoot, [this, alerts] {
    if (!FAlerts || !FAlertsDrop)
      return;
    if (FAlertsDrop->isVisible())
      FAlertsDrop->ClosePop(false, true);
    else
      FAlertsDrop->ShowPop(alerts, FAlerts->dpAlerts, false);
  });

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
  info->insertWidget(info->indexOf(FDoingOC), FFilterNote);
}

void TfSchemaCompare::BuildMainMenus() {
  auto* file = new QMenu("&File", FRoot);
  file->setObjectName("mFile");
  QAction* exit = AddAction("aExit", "Exit", "", {}, [this] {
    // A close request to the window, after this handler has returned.
    if (QWidget* window = FRoot ? FRoot->window() : nullptr)
      QMetaObject::invokeMethod(window, "close", Qt::QueuedConnection);
  });
  file->addAction(exit);
  auto* edit = new QMenu("&Edit", FRoot);
  edit->setObjectName("mEdit");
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
  auto* search = new QMenu("&Search", FRoot);
  search->setObjectName("mSearch");
  FMainMenus = {file, edit, search, FPrintMenu};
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
  if (FLayout)
    FDisplayOptions->SetDisplayGroup(static_cast<int>(FLayout->GroupStyle), FLayout);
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
  FActions.Button("bAlerts")->setVisible(any);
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

void TfSchemaCompare::SetSideIcons() {
  const TSchemaCompareProject* project = Project();
  auto set = [this](QLabel* Icon, const TBaseConnection* Connection, bool Target) {
    if (!Icon)
      return;
    Icon->setVisible(Connection != nullptr);
    if (!Connection)
      return;
    const bool snapshot = Connection->ConnectType() == TConnectType::ctSnapshot ||
                          Connection->ConnectType() == TConnectType::ctBackup ||
                          Connection->ConnectType() == TConnectType::ctFolder;
    Icon->setPixmap(FRoot->style()->standardIcon(snapshot ? QStyle::SP_FileIcon : QStyle::SP_DriveNetIcon).pixmap(16, 16));
    Icon->setToolTip(QString::fromStdString(SideIconHint(Connection->ConnectType(), Target)));
  };
  set(FSourceIcon, project ? project->SourceConnection() : nullptr, false);
  set(FTargetIcon, project ? project->TargetConnection() : nullptr, true);
}

void TfSchemaCompare::SetInfoLayoutSizes() {
  const bool switched = FEntry && FEntry->SwitchActive;
  if (FWarnIcon)
    FWarnIcon->setVisible(switched);
  FInfo->setFixedHeight(InfoPanelHeight(switched, FDispOnComp));
}

void TfSchemaCompare::SetFilterNote(int TotalFiltered) {
  if (!FFilterNote)
    return;
  const std::string text =
      FCompareFilter ? FilterNoteText(FCompareFilter->Count() > 0, TotalFiltered, FRows.Total, FCompareFilter->FilterAction)
                     : std::string();
  FFilterNote->setText(QString::fromStdString(text));
  FFilterNote->setVisible(!text.empty());
}

std::string TfSchemaCompare::FilterNote() const {
  return FFilterNote && FFilterNote->isVisibleTo(FRoot) ? FFilterNote->text().toStdString() : std::string();
}

} // namespace orv::ui
