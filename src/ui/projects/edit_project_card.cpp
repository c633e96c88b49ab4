// The project editor's connection card: the two data-source panels with their button bars,
// test, swap, copy and the driver toggle, the copy of the panels into the project, the name
// map as schema include lists, the data-compare line, and the geometry of the card.

#include "ui/projects/edit_project_form.h"

#include "ui/base/rule_layout.h"
#include "core/trace_ids.h"
#include "model/connection.h"
#include "model/map_list.h"
#include "model/sql_connection.h"
#include "project/base_project.h"
#include "project/data_compare_project.h"
#include "project/options.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "project/schema_option_families.h"
#include "project/view_projects.h"
#include "ui/base/ui_log.h"
#include "ui/base/window_events.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/projects/connect_form.h"
#include "ui/projects/connect_rules.h"
#include "ui/projects/data_source_form.h"
#include "ui/projects/edit_project_rules.h"
#include "ui/projects/list_icons.h"
#include "ui/projects/map_and_filter_form.h"
#include "ui/projects/mapping_form.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>

#include <fmt/format.h>

namespace orv::ui {

namespace {

// Height handed to the layout rule for the data-compare strip; it equals the strip's first height
// in BuildConnectCard.
constexpr int kDCSettingsHeight = 46;

// Snapshots, backups and folders are not tested against a server: their Test button is hidden and
// TestConnectButton stops after validating them.
bool CardIsFileKind(TConnectType Kind) {
  return Kind == TConnectType::ctSnapshot || Kind == TConnectType::ctBackup || Kind == TConnectType::ctFolder;
}

/// A new connection of the same class holding the same settings.
std::unique_ptr<TBaseConnection> CardClone(const TBaseConnection& Connection) {
  std::unique_ptr<TObject> object = Connection.ClassType().Create();
  auto* made = dynamic_cast<TBaseConnection*>(object.get());
  if (!made)
    return nullptr;
  // Ownership moves only once the cast has succeeded; on a failed cast the unique_ptr still holds
  // the created object and frees it.
  object.release();
  std::unique_ptr<TBaseConnection> out(made);
  out->Assign(&Connection);
  return out;
}

// Returns a bar with an empty horizontal row that the caller fills. PositionDataSource reads the
// bar's height back from pSource, so this fixed height also drives the card's layout.
QWidget* CardBar(QWidget* Parent, const char* Name) {
  auto* bar = new QFrame(Parent);
  bar->setObjectName(QString::fromUtf8(Name));
  bar->setFixedHeight(46);
  bar->setAutoFillBackground(true);
  PaintBackground(bar, QColor(0xE6, 0xF3, 0xFF));
  // A silver line round the bar: a plain frame is drawn in the palette's window text colour.
  bar->setFrameStyle(QFrame::Box | QFrame::Plain);
  bar->setLineWidth(1);
  QPalette palette = bar->palette();
  palette.setColor(QPalette::WindowText, QColor(0xC0, 0xC0, 0xC0));
  bar->setPalette(palette);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 6, 8, 6);
  return bar;
}

// Caption and tooltip are copied from the action once, so either can be changed on the button
// alone, as BuildConnectCard does with bChange and TestDone with the test buttons. A click
// triggers the action, which keeps button and menu on one handler.
QPushButton* CardButton(QAction* Action, const char* Name, QWidget* Parent) {
  auto* button = new QPushButton(Action->text(), Parent);
  button->setObjectName(QString::fromUtf8(Name));
  button->setToolTip(Action->toolTip());
  QObject::connect(button, &QPushButton::clicked, Action, &QAction::trigger);
  return button;
}

} // namespace

// Needs pTabCards and the actions to exist already, since every button here copies its text from
// an action. BuildForm therefore calls it late, and BuildTabs afterwards puts the finished card
// into the stack as its first page.
void TfEditProject::BuildConnectCard() {
  ConnectCard = new QWidget(pTabCards);
  ConnectCard->setObjectName(QStringLiteral("ConnectCard"));
  // The frames' shares follow what they hold (see LayoutDataSources); the card keeps them
  // placed at every size, in the editor and in the data wizard alike.
  new TRuleLayout(ConnectCard, [this](const QRect&) { PlaceConnectCard(); });
  pSource = CardBar(ConnectCard, "pSource");
  bSourceTest = CardButton(aTestSource, "bSourceTest", pSource);
  bCopy = CardButton(aCopy, "bCopy", pSource);
  pSource->layout()->addWidget(bSourceTest);
  static_cast<QHBoxLayout*>(pSource->layout())->addStretch(1);
  pSource->layout()->addWidget(bCopy);
  pTarget = CardBar(ConnectCard, "pTarget");
  bSwap = CardButton(aSwap, "bSwap", pTarget);
  bTargetTest = CardButton(aTestTarget, "bTargetTest", pTarget);
  pTarget->layout()->addWidget(bSwap);
  static_cast<QHBoxLayout*>(pTarget->layout())->addStretch(1);
  pTarget->layout()->addWidget(bTargetTest);
  pDCSettings = new QWidget(ConnectCard);
  pDCSettings->setObjectName(QStringLiteral("pDCSettings"));
  // Placed by hand: the strip's first size; PositionDataSource places it with the cards.
  pDCSettings->resize(545, 46);
  pDCSettings->setStyleSheet(QStringLiteral("#pDCSettings { background: #F0F9FD; border: 1px solid #7DBEFF; }"));
  auto* row = new QHBoxLayout(pDCSettings);
  lDCInfo = new QLabel(pDCSettings);
  lDCInfo->setObjectName(QStringLiteral("lDCInfo"));
  lDCInfo->setWordWrap(true);
  lDCInfo->setAlignment(Qt::AlignCenter);
  lDCInfo->setTextFormat(Qt::PlainText);
  bChange = CardButton(aChangeDataCompare, "bChange", pDCSettings);
  bChange->setText(QStringLiteral("Change"));
  row->addWidget(lDCInfo, 1);
  row->addWidget(bChange);
  pDCSettings->hide();
}

// Starts a connection test for one side. The side's running flag is set only after the panel has
// proved usable, and it stays set once TestConnection has begun; TestDone or the Escape key clears
// it. While it is set, further clicks on that side do nothing.
void TfEditProject::TestConnectButton(TSide Side) {
  AddTrace(958);
  SetProjectNameError("", true);
  const bool target = Side == TSide::tsTarget;
  // Only projects derived from the schema compare class have a target side to test, so asking for
  // one elsewhere is a programming error and throws.
  if (target && !dynamic_cast<TSchemaCompareProject*>(FProject.get()))
    throw std::logic_error("You cannot test connect on target for a view project");
  // A reference, so that setting it below marks the chosen side's own flag.
  bool& running = target ? RunningTestTgt : RunningTestSrc;
  if (running)
    return;
  TfDataSource* panel = target ? Target : Source;
  if (!panel || !panel->ActiveUpdate || !panel->DSConnect()) {
    Dlg().Toast("Core information unavailable", 6000);
    return;
  }
  running = true;
  const std::string side = target ? "Target" : "Source";
  // The panel's update has to run before Validate, which would otherwise judge the working
  // connection as it stood before the latest input.
  panel->ActiveUpdate();
  TBaseConnection& connection = *panel->DSConnect();
  const bool valid = connection.Validate(false);
  if (TOptions* options = FProject->Options(); options && options->LoadOptions())
    connection.Encrypt = options->LoadOptions()->EncryptedConnection;
  if (valid && CardIsFileKind(connection.ConnectType())) {
    RunningTestSrc = RunningTestTgt = false;
    return;
  }
  if (valid) {
    panel->TestConnection(side);
    return;
  }
  RunningTestSrc = RunningTestTgt = false;
  Dlg().MsgOk(panel, fmt::format("Cannot validate your {} Connection\r\n\r\n{}", side, ""), mtWarning,
              "Validation Error");
}

// Called when a panel reports the end of its test. The flag is cleared before anything can return,
// so a side without an SQL connection can be tested again too. The button's tooltip then names the
// driver in use: DriverType 0 reads "Driver ID: Auto", 3 reads "Driver ID: 3".
void TfEditProject::TestDone(TSide Side) {
  const bool target = Side == TSide::tsTarget;
  (target ? RunningTestTgt : RunningTestSrc) = false;
  TfDataSource* panel = target ? Target : Source;
  const auto* sql = panel ? dynamic_cast<const TSQLConnection*>(panel->DSConnect()) : nullptr;
  if (!sql)
    return;
  const int driver = static_cast<int>(sql->DriverType);
  const std::string id = driver == 0 ? "Auto" : std::to_string(driver);
  QPushButton* button = target ? bTargetTest : bSourceTest;
  button->setToolTip(QString::fromStdString(fmt::format("Test {} Connection - Driver ID: {}", target ? "Target" : "Source", id)));
}

// Swaps the sides in one of two ways. Panels of the same kind stay where they are and exchange
// their settings; panels of different kinds cannot hold each other's settings, so the panels
// themselves change places. Both panels are updated first, so the latest input takes part in the
// swap.
void TfEditProject::aSwapExecute() {
  AddTrace(906);
  SetProjectNameError("", true);
  if (!Source || !Target || !IsCompareType())
    return;
  for (TfDataSource* panel : {Source, Target})
    if (panel->ActiveUpdate)
      panel->ActiveUpdate();
  ForceMapRefresh = true;
  if (Source->ConnectType() == Target->ConnectType()) {
    TBaseConnection* source = Source->DSConnect();
    TBaseConnection* target = Target->DSConnect();
    if (Source->ActiveSwitch && target) {
      Source->ActiveSwitch(*target);
    } else if (source && target) {
      // Without a frame the working connections exchange their details themselves.
      std::unique_ptr<TBaseConnection> held = CardClone(*source);
      // This Assign overwrites the source's settings, which is why they were cloned into held
      // beforehand.
      source->Assign(target);
      if (held)
        target->Assign(held.get());
      // The side marks are set again after the exchange, so each connection keeps its own side
      // whatever Assign brought over.
      source->IsTarget = false;
      target->IsTarget = true;
    }
    for (TfDataSource* panel : {Source, Target})
      if (panel->ActiveRefresh)
        panel->ActiveRefresh();
    SetConnection(true);
    return;
  }
  // From here on Source names the panel that used to be the target. Its mode has to be set again
  // before SetConnection copies the two sides into the project.
  std::swap(Source, Target);
  Source->SetDataSourceMode(TDSMode::dsmSource);
  Target->SetDataSourceMode(TDSMode::dsmTarget);
  SetConnection(true);
  if (TMapList* map = FProject->MapList(); map && map->Active())
    map->SwapMap();
  for (TfDataSource* panel : {Source, Target})
    if (panel->ActiveRefresh)
      panel->ActiveRefresh();
  // The exchanged panels still have their old geometry until they are placed again.
  PositionDataSource(Source, Target, false);
}

// Overwrites the target's settings with the source's. The target's kind is matched first, then the
// settings are copied through the active frame, or directly between the working connections when
// there is no frame. Finally the panel is refreshed and the project brought up to date.
void TfEditProject::aCopyExecute() {
  AddTrace(903);
  SetProjectNameError("", true);
  if (!Source || !Target || !IsCompareType())
    return;
  if (Source->ConnectType() != Target->ConnectType())
    Target->SetConnectType(Source->ConnectType());
  // Fetched only after the target's kind has been settled, so that the pointer belongs to the
  // connection of the new kind.
  TBaseConnection* source = Source->DSConnect();
  TBaseConnection* target = Target->DSConnect();
  if (Source->ActiveUpdate)
    Source->ActiveUpdate();
  if (Source->ActiveCopy && target) {
    Source->ActiveCopy(*target);
  } else if (source && target) {
    target->Assign(source);
    target->IsTarget = true;
  }
  if (Target->ActiveRefresh)
    Target->ActiveRefresh();
  SetConnection(true);
  ForceMapRefresh = true;
}

void TfEditProject::aToggleDriverExecute() {
  for (TfDataSource* panel : {Source, Target})
    if (panel)
      panel->SendToggleMsg();
}

// The toggle is available when at least one side in use is an SQL Server connection. The target
// counts only for compare types, because a schema view may still keep a hidden Target panel from
// an earlier type.
void TfEditProject::UpdateDriverToggle() {
  const bool sql = (Source && Source->ConnectType() == TConnectType::ctSQLServer) ||
                   (IsCompareType() && Target && Target->ConnectType() == TConnectType::ctSQLServer);
  aToggleDriver->setEnabled(sql);
}

void TfEditProject::ConnectTypeChanged() {
  try {
    if (MapAndFilter)
      MapAndFilter->Reset();
    if (IsCompareType() && Source && Target) {
      PositionDataSource(Source, Target, false);
      for (TfDataSource* panel : {Source, Target})
        if (panel->ActiveConnectForm)
          panel->ActiveConnectForm->SetMapping(true, false);
    } else {
      // Source may be null here; PositionDataSource then returns without placing anything.
      PositionDataSource(Source, nullptr, false);
    }
    UpdateTabMarkers();
    UpdateDriverToggle();
  } catch (const std::exception& error) {
    // The notification comes from a panel's kind list: the change stands, the layout waits for
    // the next resize.
    Dlg().Toast(error.what(), 6000);
  }
}

// Collects the change flags of both panels and sends at most one message, even if both sides
// changed. HandleEvent receives it within this call and answers by copying the connections and
// telling the pages.
void TfEditProject::ReportConnectChanges() {
  bool changed = false;
  for (TfDataSource* panel : {Source, Target})
    if (panel && panel->ActiveConnectForm && panel->ActiveConnectForm->ConnectChanged()) {
      // Cleared before the message goes out, so the same change is not reported twice.
      panel->ActiveConnectForm->SetConnectChanged(false);
      changed = true;
    }
  if (!changed || !CurPMItem)
    return;
  // The entry's ID travels as LParam; HandleEvent acts only when it matches its current entry.
  TWindowMessageEvent message(static_cast<TWindowMessage>(int(TEditMessage::emConnectChanged)), 0, CurPMItem->ID);
  QCoreApplication::sendEvent(Widget(), &message);
}

// Tells whether the sides in use can be connected with. A schema view needs just the source; for
// the other types the target is checked once the source has passed. Both panels are updated before
// their check.
bool TfEditProject::ValidateConnect() {
  AddTrace(959);
  try {
    if (!Source || !Source->DSConnect())
      return false;
    if (Source->ActiveUpdate)
      Source->ActiveUpdate();
    bool ok = Source->DSConnect()->Validate(true);
    if (ok && FProjectType != TProjectType::ptSchemaView) {
      if (!Target || !Target->DSConnect())
        return false;
      if (Target->ActiveUpdate)
        Target->ActiveUpdate();
      ok = Target->DSConnect()->Validate(true);
    }
    return ok;
  } catch (const std::exception&) {
    // The table selection asks before it loads; any failure means "not ready".
    return false;
  }
}

// Copies the panels' working connections into the project: source, schema maps, target, then the
// load options. With Full false a snapshot side is left out. The result says whether a panel
// exists at all, not whether something was copied.
bool TfEditProject::SetConnection(bool Full) {
  AddTrace(950);
  if (!FProject)
    throw std::logic_error("No project defined at save - this is just no right");
  auto copy_side = [this, Full](TfDataSource* Panel, bool IsTarget) {
    if (!Panel)
      return;
    if (Panel->ActiveUpdate)
      Panel->ActiveUpdate();
    TBaseConnection* working = Panel->DSConnect();
    if (!working || (!Full && working->ConnectType() == TConnectType::ctSnapshot))
      return;
    // The class name goes to the project first, because a new type makes the project replace its
    // connection object. The pointer in own is therefore fetched only afterwards; one taken
    // earlier could point to the replaced object.
    const std::string type = working->ClassType().Name();
    if (IsTarget) {
      auto* compare = dynamic_cast<TSchemaCompareProject*>(FProject.get());
      if (!compare)
        return;
      compare->SetTargetType(type);
    } else {
      FProject->SetSourceType(type);
    }
    TBaseConnection* own = IsTarget ? FProject->TargetConnection() : FProject->SourceConnection();
    if (!own)
      return;
    own->Assign(working);
    own->IsTarget = IsTarget;
    // The panel's original is the project's connection, which a change of class replaced.
    Panel->SetOriginalConnect(own);
  };
  copy_side(Source, false);
  // Runs before the target is copied. It writes the target's include list to the panel's working
  // connection as well, so the copy that follows starts from a connection that already has the new
  // list.
  ApplySchemaMaps();
  if (FProjectType != TProjectType::ptSchemaView)
    copy_side(Target, true);
  FProject->CreateOptions();
  if (TOptions* options = FProject->Options(); options && options->LoadOptions()) {
    const TBaseLoadOptions& load = *options->LoadOptions();
    // The project's timeouts and encryption setting are written last and so win over the values
    // the panels brought. The target is included for compare types only.
    for (TBaseConnection* side : {FProject->SourceConnection(), IsCompareType() ? FProject->TargetConnection() : nullptr}) {
      if (!side)
        continue;
      side->SetConnectionTimeOut(load.ConnectionTimeout);
      side->SetCommandTimeout(load.CommandTimeout);
      side->Encrypt = load.EncryptedConnection;
    }
  }
  return Source || Target;
}

// Decides which schemas each connection loads. For a schema view, the list is emptied unless its
// schema filter is active. For other projects, the lists come from the map if it is active and
// applied as a filter, and are emptied otherwise. The result is mirrored to the panels' working
// connections.
void TfEditProject::ApplySchemaMaps() {
  try {
    TBaseConnection* source = FProject ? FProject->SourceConnection() : nullptr;
    if (!source)
      return;
    if (auto* view = dynamic_cast<TSchemaViewProject*>(FProject.get())) {
      if (!view->SchemaFilterActive)
        source->SetSchemaToInclude("");
    } else if (TMapList* map = FProject->MapList()) {
      if (MapAndFilter) {
        // The mapping page's change mark is dropped before its edits are taken into the map, so
        // the lists below are built from an up-to-date map.
        if (MapAndFilter->Mapping)
          MapAndFilter->Mapping->SetConnectChanged(false);
        MapAndFilter->UpdateMapping();
      }
      TBaseConnection* target = FProject->TargetConnection();
      if (map->Active() && map->ApplyAsFilter) {
        // The names go as the map holds them: an upper-cased list finds nothing in a
        // case-sensitive catalog.
        source->SetSchemaToInclude(MapIncludeList(*map, false));
        if (target && FProject->IsCompareProject())
          target->SetSchemaToInclude(MapIncludeList(*map, true));
      } else {
        // An inactive map loses its entries here. An active map that is merely not used as a
        // filter keeps them, and only the include lists are emptied.
        if (!map->Active())
          map->Clear();
        source->SetSchemaToInclude("");
        if (target)
          target->SetSchemaToInclude("");
      }
    }
    // Without this the next SetConnection would start from a working connection that still has the
    // previous list.
    if (Source && Source->DSConnect())
      Source->DSConnect()->SetSchemaToInclude(source->GetSchemaToInclude());
    if (IsCompareType() && Target && Target->DSConnect() && FProject->TargetConnection())
      Target->DSConnect()->SetSchemaToInclude(FProject->TargetConnection()->GetSchemaToInclude());
  } catch (const std::exception& error) {
    // The include lists stay as they were; the save goes on, and the reason is logged.
    LogUiMessage(std::string("Schema maps not applied: ") + error.what());
  }
}

// Fills the strip's text but does not show it; PositionDataSource decides on its visibility. For
// any project other than a data compare, the strip is hidden at once.
void TfEditProject::UpdateDCInfo() {
  const auto* data = dynamic_cast<const TDataCompareProject*>(FProject.get());
  if (!data) {
    pDCSettings->hide();
    return;
  }
  const TDCInfo info = DCInfoText(data->UpdateMode(), data->AutoNewTables(), data->AutoNewCols(), data->AutoNTSTable());
  lDCInfo->setText(QString::fromStdString(info.Text));
  if (!info.Hint.empty())
    lDCInfo->setToolTip(QString::fromStdString(info.Hint));
}

// The data wizard gets the first chance to place the card. Only when it does not take the job is
// the editor's own arrangement used, with a target only for compare types.
void TfEditProject::PlaceConnectCard() {
  if (!PositionWizardConnectCard())
    PositionDataSource(Source, IsCompareType() ? Target : nullptr, false);
}

// Gathers sizes and kinds into a plain input, lets LayoutDataSources compute the rectangles, then
// applies them to the panels, bars and strip. A null DSTarget means a single-sided card: the
// target panel is left untouched and its bar is hidden.
void TfEditProject::PositionDataSource(TfDataSource* DSSource, TfDataSource* DSTarget, bool IgnoreDC) {
  AddTrace(939);
  if (!DSSource || !ConnectCard)
    return;
  TDataSourceLayoutInput in;
  in.CardWidth = ConnectCard->width();
  in.CardHeight = ConnectCard->height();
  in.InsertItemHeight = DSSource->InsertItemHeight();
  in.BarHeight = pSource->height();
  // Without an active frame the minimum sizes keep the defaults of the input structure.
  if (TfConnectForm* frame = DSSource->ActiveConnectForm) {
    in.MinDisplayWidth = frame->GetMinDisplayWidth();
    in.MinDisplayHeight = frame->GetMinDisplayHeight();
  }
  in.HasTarget = DSTarget != nullptr;
  in.SourceTestable = !CardIsFileKind(DSSource->ConnectType());
  in.TargetTestable = DSTarget && !CardIsFileKind(DSTarget->ConnectType());
  in.IsDataCompare = FProjectType == TProjectType::ptDataCompare;
  in.DCSettingsHeight = kDCSettingsHeight;
  in.IgnoreDC = IgnoreDC;
  const TDataSourceLayout out = LayoutDataSources(in);
  // Placed by hand: the sides' panels and bars go where the card's rule puts them (a top of a
  // tenth of the spare height, gaps that shrink on a short card), which no box layout states.
  auto place = [](QWidget* Widget, const TPanelGeometry& G) { Widget->setGeometry(G.Left, G.Top, G.Width, G.Height); };
  bSourceTest->setVisible(out.SourceTestVisible);
  place(DSSource, out.Source);
  place(pSource, out.SourceBar);
  if (DSTarget) {
    bTargetTest->setVisible(out.TargetTestVisible);
    place(DSTarget, out.Target);
    place(pTarget, out.TargetBar);
  }
  pTarget->setVisible(DSTarget && out.TargetBarVisible);
  // The strip is moved only when it is going to be shown, while its visibility is set every time,
  // so a change away from data compare hides it.
  if (in.IsDataCompare && out.DCSettingsVisible)
    place(pDCSettings, out.DCSettings);
  pDCSettings->setVisible(in.IsDataCompare && out.DCSettingsVisible);
}

} // namespace orv::ui
