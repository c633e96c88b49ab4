/*
 * Holds the mapping page and the load filter page one above the other and passes the project, the
 * connections and the refresh flags on to them. The two pages are made by the first Load, so calls
 * that arrive earlier only store their values or do nothing. After that, a posted message leads
 * through event to NowShow, which hands the flags down and then clears its own.
 */
#include "ui/projects/map_and_filter_form.h"

#include "core/trace_ids.h"
#include "ui/projects/load_filter_form.h"
#include "ui/projects/mapping_form.h"
#include "ui/widgets/new_splitter.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QVBoxLayout>

namespace orv::ui {

// Makes only the splitter and its two empty panes, each with a layout that will later receive its
// page.
TfMapAndFilter::TfMapAndFilter(TControlUnit* Control, QWidget* Parent)
    : QWidget(Parent), FControl(Control) {
  setObjectName(QStringLiteral("fMapAndFilter"));
  resize(1038, 652);
  NewSplitter1 = new TNewSplitter(Qt::Vertical, this);
  NewSplitter1->setHandleWidth(4);
  NewSplitter1->setChildrenCollapsible(false);
  pMapping = new QWidget(NewSplitter1);
  pMapping->setObjectName(QStringLiteral("pMapping"));
  pMapping->setMinimumHeight(101);
  pLoadFilter = new QWidget(NewSplitter1);
  pLoadFilter->setObjectName(QStringLiteral("pLoadFilter"));
  pLoadFilter->setMinimumHeight(101);
  for (QWidget* panel : {pMapping, pLoadFilter}) {
    auto* panel_layout = new QVBoxLayout(panel);
    panel_layout->setContentsMargins(0, 0, 0, 0);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(NewSplitter1);
}

// The project is also kept here, so that Load can give it to pages that do not exist yet.
void TfMapAndFilter::UpdateProject(TBaseProject* Project) {
  FProject = Project;
  if (Mapping)
    Mapping->UpdateProject(Project);
  if (LoadFilter)
    LoadFilter->UpdateProject(Project);
}

// Can be called again: existing pages are kept and only receive the new values. A project has to
// be set beforehand, because both pages throw from their own Load without one.
void TfMapAndFilter::Load(TBaseConnection* Source, TBaseConnection* Target, TPreferences* Preferences) {
  AddTrace(7403);
  FPreferences = Preferences;
  if (!Mapping) {
    Mapping = new TfMapping(pMapping);
    Mapping->Control = FControl;
    pMapping->layout()->addWidget(Mapping);
  }
  if (!LoadFilter) {
    LoadFilter = new TfLoadFilter(pLoadFilter);
    pLoadFilter->layout()->addWidget(LoadFilter);
  }
  LoadFilter->SystemSettings = Preferences;
  // Pages made just above have missed any earlier UpdateProject call, so the project is handed
  // over again. This has to come before the two Load calls below.
  UpdateProject(FProject);
  SetSourceConnect(Source);
  SetTargetConnect(Target);
  FForceReload = false;
  Mapping->Load();
  Mapping->show();
  LoadFilter->Load();
  LoadFilter->show();
}

void TfMapAndFilter::SetSourceConnect(TBaseConnection* Connection) {
  FSourceConnect = Connection;
  if (Mapping)
    Mapping->SourceConnect = Connection;
}

void TfMapAndFilter::SetTargetConnect(TBaseConnection* Connection) {
  FTargetConnect = Connection;
  if (Mapping)
    Mapping->TargetConnect = Connection;
}

void TfMapAndFilter::NowShow() {
  AddTrace(7404);
  // Leaves the flags set when there are no pages yet, so a change of connection is still known at
  // a later showing.
  if (!Mapping || !LoadFilter)
    return;
  // The pages read these flags inside their NowShow, so they are set first. The host's own copies
  // are cleared afterwards so that the next showing does not reload again.
  Mapping->SetConnectChanged(FConnectChanged);
  LoadFilter->SetConnectChanged(FConnectChanged);
  Mapping->SetForceReload(FForceReload);
  FForceReload = false;
  Mapping->NowShow();
  LoadFilter->NowShow();
  FConnectChanged = false;
  if (Mapping->cbActive->isVisible() && Mapping->cbActive->isEnabled())
    Mapping->cbActive->setFocus();
}

void TfMapAndFilter::Reset() {
  AddTrace(7405);
  // The flag decides how much is reset: true also empties the two name lists, false only takes the
  // rows out of the map view.
  if (Mapping)
    Mapping->Reset(FConnectChanged);
  FConnectChanged = false;
  // The project is tested because the page's Load throws without one.
  if (LoadFilter && LoadFilter->CurrentProject())
    LoadFilter->Load();
}

void TfMapAndFilter::SetAllColors() {
  if (Mapping)
    Mapping->SetAllColors();
  if (LoadFilter)
    LoadFilter->SetAllColors();
}

void TfMapAndFilter::UpdateMapping() {
  if (Mapping)
    Mapping->UpdateMapping();
}

// Returning true marks the message as handled; other events go on to QWidget.
bool TfMapAndFilter::event(QEvent* Event) {
  // The editor posts the message number itself as the event's type, as every window message.
  if (Event->type() == QEvent::Type(kNowShowMessage)) {
    AddTrace(7401);
    NowShow();
    return true;
  }
  return QWidget::event(Event);
}

void TfMapAndFilter::keyPressEvent(QKeyEvent* Event) {
  if (PPFormKeyDown) {
    PPFormKeyDown(Event);
    return;
  }
  QWidget::keyPressEvent(Event);
}

// The splitter's two panes go back to 55 and 45 % of the height at each resize (the second at
// least 101); stretch factors would only share the change.
// Placed by hand: the splitter's pane sizes.
void TfMapAndFilter::resizeEvent(QResizeEvent* Event) {
  AddTrace(7402);
  QWidget::resizeEvent(Event);
  // At a height of 652 the upper pane gets (652 - 10) * 0.55 = 353 and the lower 652 - 353 - 4 =
  // 295, where 4 is the handle's width. At a height of 205 they get 107 and 94, and the second is
  // raised to 101.
  const int mapping = static_cast<int>((height() - 10) * 0.55);
  NewSplitter1->setSizes({mapping, std::max(height() - mapping - 4, 101)});
}

} // namespace orv::ui
