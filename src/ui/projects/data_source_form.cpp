#include "ui/projects/data_source_form.h"

#include "core/preferences.h"
#include "core/trace_ids.h"
#include "model/map_list.h"
#include "model/mysql_connection.h"
#include "model/oracle_connection.h"
#include "model/pg_connection.h"
#include "model/snapshot_connection.h"
#include "model/sql_connection.h"
#include "project/base_project.h"
#include "ui/base/window_events.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/projects/connect_form.h"
#include "ui/projects/connect_frames.h"
#include "ui/projects/list_icons.h"
#include "ui/theme/qt_colors.h"
#include "ui/widgets/small_controls.h"

#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <stdexcept>

namespace orv::ui {

std::vector<TConnectType> OfferedConnectKinds(TProjectType ProjectType) {
  std::vector<TConnectType> kinds{TConnectType::ctSQLServer, TConnectType::ctOracle,
                                  TConnectType::ctMySQL, TConnectType::ctPostgres};
  if (ProjectType != TProjectType::ptDataCompare)
    kinds.push_back(TConnectType::ctSnapshot);
  return kinds;
}

std::string ConnectKindCaption(TConnectType Kind) {
  switch (Kind) {
  case TConnectType::ctSQLServer: return "SQL Server";
  case TConnectType::ctOracle: return "Oracle";
  case TConnectType::ctMySQL: return "MySQL";
  case TConnectType::ctSnapshot: return "Snapshot";
  case TConnectType::ctPostgres: return "PostgreSQL";
  case TConnectType::ctBackup: return "Backup";
  case TConnectType::ctFolder: return "Source Control";
  }
  return {};
}

uint32_t ConnectKindBandColor(TConnectType Kind) {
  // The stored colours are blue-green-red; these are the same as red-green-blue.
  switch (Kind) {
  case TConnectType::ctSQLServer: return 0xEAF1FF;
  case TConnectType::ctOracle: return 0xFFF4F4;
  case TConnectType::ctMySQL: return 0xEBFEE9;
  case TConnectType::ctSnapshot: return 0xFAFBD0;
  case TConnectType::ctPostgres: return 0xEFFBF4;
  case TConnectType::ctBackup:
  case TConnectType::ctFolder: return 0xF4FAFF;
  }
  return 0xFFFFFF;
}

static bool IsKindClass(TConnectType Kind, const TBaseConnection* Connection) {
  switch (Kind) {
  case TConnectType::ctSQLServer: return dynamic_cast<const TSQLConnection*>(Connection);
  case TConnectType::ctOracle: return dynamic_cast<const TOracleConnection*>(Connection);
  case TConnectType::ctMySQL: return dynamic_cast<const TMySQLConnection*>(Connection);
  case TConnectType::ctSnapshot: return dynamic_cast<const TSnapshotConnection*>(Connection);
  case TConnectType::ctPostgres: return dynamic_cast<const TPGConnection*>(Connection);
  case TConnectType::ctBackup:
  case TConnectType::ctFolder: return false;
  }
  return false;
}

TfDataSource::TfDataSource(TTabManager* Tabs, QWidget* Owner) : QWidget(Owner), FTabs(Tabs) {
  setObjectName(QStringLiteral("fDataSource"));
  setWindowTitle(QStringLiteral("Data Source"));
  resize(387, 360);
  QFont font(QStringLiteral("Calibri"));
  font.setPixelSize(15);
  setFont(font);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  pBase = new TTitlePanel(this);
  pBase->setObjectName(QStringLiteral("pBase"));
  pBase->SetTitleHeight(24);
  pBase->SetTitle(QStringLiteral("Source"));
  outer->addWidget(pBase);
  auto* base = new QVBoxLayout(pBase);
  base->setSpacing(0);

  pDSType = new QWidget(pBase);
  pDSType->setObjectName(QStringLiteral("pDSType"));
  pDSType->setFixedHeight(59);
  pDSType->setAutoFillBackground(true);
  auto* band = new QHBoxLayout(pDSType);
  lType = new QLabel(QStringLiteral("Type:"), pDSType);
  lType->setObjectName(QStringLiteral("lType"));
  riSource = new QLabel(pDSType);
  riSource->setObjectName(QStringLiteral("riSource"));
  riSource->setText(QStringLiteral("\u25B6"));
  riTarget = new QLabel(pDSType);
  riTarget->setObjectName(QStringLiteral("riTarget"));
  riTarget->setText(QStringLiteral("\u25C0"));
  riTarget->hide();
  cbType = new QComboBox(pDSType);
  cbType->setObjectName(QStringLiteral("cbType"));
  cbType->setToolTip(QStringLiteral("Select a connection type"));
  for (const char* caption : {"SQL Server", "Oracle", "MySQL", "Snapshot", "Backup", "Folder"})
    cbType->addItem(QString::fromLatin1(caption));
  band->addWidget(lType);
  band->addWidget(riSource);
  band->addWidget(riTarget);
  band->addWidget(cbType, 1);
  base->addWidget(pDSType);

  pDSbody = new QWidget(pBase);
  pDSbody->setObjectName(QStringLiteral("pDSbody"));
  auto* body = new QVBoxLayout(pDSbody);
  body->setContentsMargins(0, 0, 0, 0);
  base->addWidget(pDSbody, 1);

  SetColFromType();
  connect(cbType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          [this](int) { cbTypeChange(); });
}

TfDataSource::~TfDataSource() {
  if (FTabs)
    FTabs->CancelRunCmd(this);
  ActiveConnectForm = nullptr;
}

void TfDataSource::Load(TDSMode Mode, TConnectType Value) {
  SetDataSourceMode(Mode);
  FConfigFailed = false;
  FTestRunning = false;
  FTestCancelled = false;
  if (!FProject)
    return;
  ConfigDropDown();
  SetConnectType(Value);
  SetConnectCombo(Value);
}

void TfDataSource::ConfigDropDown() {
  FUpdatingType = true;
  cbType->clear();
  for (TConnectType kind : OfferedConnectKinds(FProject->ProjectType()))
    cbType->addItem(QString::fromStdString(ConnectKindCaption(kind)), static_cast<int>(kind));
  cbType->setCurrentIndex(-1);
  FUpdatingType = false;
}

void TfDataSource::SetDataSourceMode(TDSMode Value) {
  FDataSourceMode = Value;
  const bool target = Value == TDSMode::dsmTarget;
  pBase->SetTitle(target ? QStringLiteral("Target") : QStringLiteral("Source"));
  riSource->setVisible(!target);
  riTarget->setVisible(target);
  if (FDSConnect)
    FDSConnect->IsTarget = target;
}

int TfDataSource::GetConnectCombo() const {
  const int index = cbType->currentIndex();
  if (index < 0)
    return -1;
  const QVariant kind = cbType->itemData(index);
  return kind.isValid() ? kind.toInt() : -1;
}

void TfDataSource::SetConnectCombo(TConnectType Value) {
  if (!FProject)
    return;
  SelectConnectKind(Value);
}

void TfDataSource::SelectConnectKind(TConnectType Kind) {
  const bool was_updating = FUpdatingType;
  FUpdatingType = true;
  const int index = cbType->findData(static_cast<int>(Kind));
  if (index >= 0) {
    cbType->setCurrentIndex(index);
  } else {
    cbType->setCurrentIndex(cbType->count() > 0 ? 0 : -1);
    FConfigFailed = true;
  }
  FUpdatingType = was_updating;
}

void TfDataSource::SetColFromType() {
  // The kind's colour in a light look; a dark shade of its hue in a dark one.
  const QColor band = ViewColor(QColor::fromRgb(ConnectKindBandColor(FConnectType)));
  QPalette palette = pDSType->palette();
  palette.setColor(QPalette::Window, band);
  palette.setColor(QPalette::WindowText, band.lightness() > 128 ? QColor(Qt::black) : QColor(Qt::white));
  pDSType->setPalette(palette);
  lType->setPalette(palette);
  riSource->setPalette(palette);
  riTarget->setPalette(palette);
  pBase->SetTitleColor(FromQColor(ViewColor(QColor(0x8A, 0xD7, 0xFF))));
}

void TfDataSource::cbTypeChange() {
  if (FUpdatingType)
    return;
  const int kind = GetConnectCombo();
  if (kind < 0)
    return;
  SetConnectType(static_cast<TConnectType>(kind));
  SetColFromType();
}

TfConnectForm* TfDataSource::FrameOf(TConnectType Kind) const {
  return FFrames[static_cast<size_t>(Kind)];
}

TfConnectForm* TfDataSource::EnsureFrame(TConnectType Kind) {
  TfConnectForm*& frame = FFrames[static_cast<size_t>(Kind)];
  if (!frame)
    frame = CreateConnectFrame(Kind, FTabs, pDSbody);
  return frame;
}

static void ClearMapAndFilters(TBaseProject& Project) {
  if (TMapList* map = Project.MapList()) {
    map->SetActive(false);
    map->ApplyAsFilter = false;
  }
  Project.SetObjectLoadFilter("");
  Project.SetColumnLoadFilter("");
}

static std::unique_ptr<TBaseConnection> NewWorkingConnection(TConnectType Kind, const TPreferences* Prefs,
                                                      TBaseProject* Project, TComponent* Owner) {
  const TDBSettings* db = Prefs ? Prefs->DBSettings() : nullptr;
  auto timeouts = [db](TBaseConnection& C) {
    if (!db)
      return;
    C.SetConnectionTimeOut(db->ConnectionTimeout);
    C.SetCommandTimeout(db->CommandTimeout);
  };
  switch (Kind) {
  case TConnectType::ctSQLServer: {
    auto sql = std::make_unique<TSQLConnection>();
    timeouts(*sql);
    if (db) {
      sql->DriverType = static_cast<TADODriverType>(db->DriverType);
      sql->LoadSystemDatabases = db->LoadSystemDatabases;
    }
    if (Prefs && Prefs->GeneralSettings())
      sql->SetSavePassword(Prefs->GeneralSettings()->SavePassWithServer);
    return sql;
  }
  case TConnectType::ctOracle: {
    auto ora = std::make_unique<TOracleConnection>();
    timeouts(*ora);
    if (Project && Project->MapList()) {
      Project->MapList()->SetActive(true);
      Project->MapList()->ApplyAsFilter = true;
    }
    return ora;
  }
  case TConnectType::ctMySQL: {
    auto my = std::make_unique<TMySQLConnection>();
    timeouts(*my);
    if (db)
      my->UseExternDLL = db->UseExternalDLL;
    return my;
  }
  case TConnectType::ctPostgres: {
    auto pg = std::make_unique<TPGConnection>();
    timeouts(*pg);
    return pg;
  }
  case TConnectType::ctSnapshot: {
    auto snap = std::make_unique<TSnapshotConnection>();
    snap->Owner = Owner;
    return snap;
  }
  case TConnectType::ctBackup:
  case TConnectType::ctFolder:
    return nullptr;
  }
  return nullptr;
}

bool TfDataSource::EnsureConnection(TConnectType Kind) {
  bool replaced = false;
  if (!FDSConnect || !IsKindClass(Kind, FDSConnect.get())) {
    if (FDSConnect) {
      ClearConnection();
      FOriginalConnect = nullptr;
      replaced = true;
      const bool clears = Kind == TConnectType::ctSQLServer || Kind == TConnectType::ctMySQL ||
                          Kind == TConnectType::ctPostgres;
      if (clears && FProject)
        ClearMapAndFilters(*FProject);
    }
    FDSConnect = NewWorkingConnection(Kind, FSystemSettings, FProject, nullptr);
  }
  if (FOriginalConnect && FDSConnect && IsKindClass(Kind, FOriginalConnect))
    FDSConnect->Assign(FOriginalConnect);
  return replaced;
}

void TfDataSource::SetConnectType(TConnectType Value) {
  TConnectType kind = Value;
  FConnectType = kind;
  if (GetConnectCombo() != static_cast<int>(kind)) {
    const bool was_updating = FUpdatingType;
    FUpdatingType = true;
    const bool failed_before = FConfigFailed;
    FConfigFailed = false;
    SelectConnectKind(kind);
    if (FConfigFailed) {
      const bool snapshot_in_dc = kind == TConnectType::ctSnapshot && FProject &&
                                  FProject->ProjectType() == TProjectType::ptDataCompare;
      Dlg().Toast(snapshot_in_dc ? "Data compare projects cannot use snapshots. Reverting to a "
                                   "default setting"
                                 : "The project is corrupt or is not valid for this version. "
                                   "Reverting to a default setting",
                  6000);
      kind = TConnectType::ctSQLServer;
      FConnectType = kind;
      SelectConnectKind(kind);
    } else {
      FConfigFailed = failed_before;
    }
    FUpdatingType = was_updating;
  }
  if (FTestRunning) {
    FTestCancelled = true;
    TestConnectComplete(nullptr, TConnectStatus::csError, "");
  }
  if (ActiveConnectForm)
    ActiveConnectForm->hide();
  TfConnectForm* frame = EnsureFrame(kind);
  const bool replaced = EnsureConnection(kind);
  ActiveConnectForm = frame;
  if (FDSConnect)
    FDSConnect->IsTarget = FDataSourceMode == TDSMode::dsmTarget;
  PlaceActiveFrame();
  SetColFromType();
  if (replaced && OnConnectChanged)
    OnConnectChanged(this);
}

void TfDataSource::PlaceActiveFrame() {
  TfConnectForm* frame = ActiveConnectForm;
  if (!frame)
    return;
  if (frame->parentWidget() != pDSbody)
    frame->setParent(pDSbody);
  if (pDSbody->layout()->indexOf(frame) < 0)
    pDSbody->layout()->addWidget(frame);
  frame->SetCurrentProject(FProject);
  frame->DataSourceForm = this;
  frame->SetServerList(FServerList);
  frame->SetSystemSettings(FSystemSettings);
  frame->SetDSConnect(FDSConnect.get());
  frame->LinkDropDownPanels();
  frame->SetMapping(FProject && FProject->ProjectType() != TProjectType::ptSchemaView &&
                        FProject->ProjectType() != TProjectType::ptSnapshot,
                    /*InitMap=*/false);
  ActiveUpdate = [frame] { frame->UpdateConnect(); };
  ActiveCopy = [frame](TBaseConnection& C) { frame->CopyConnect(C); };
  ActiveSwitch = [frame](TBaseConnection& C) { frame->SwitchConnect(C); };
  ActiveRefresh = [frame] { frame->RefreshData(); };
  ActiveSvrConnect = [frame] { frame->ServerConnected(); };
  frame->OnConnectChanged = OnConnectChanged;
  frame->show();
  frame->raise();
}

bool TfDataSource::TestConnection(const std::string& SideMsg) {
  if (ActiveDimmer) {
    Dlg().Toast("Waiting for the server to respond", 6000);
    return true;
  }
  if (!FDSConnect)
    return true;
  if (!FDSConnect->Validate(/*Full=*/false) && ActiveConnectForm)
    ActiveConnectForm->SetConnectError("fail|" + SideMsg + " Connection details are incomplete");
  ActiveDimmer = Dlg().Dim(this, window(), nullptr);
  FTestRunning = true;
  if (!FTabs)
    return true;
  try {
    FTabs->RunCmdAction(this, TCUAction::taTestConnect, FDSConnect.get(),
                        [this](int ATabID, TCUAction Action, TConnectSide Side, TCommandData& Data,
                               const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) {
                          TestConnectDone(ATabID, Action, Side, Data, AProject, AStatus, DoCancel);
                        });
  } catch (const std::exception& Error) {
    // The controller could not start the test (it says why): it ends here, as a failure.
    TCommandData data = std::string(Error.what());
    bool cancel = false;
    TestConnectDone(-1, TCUAction::taTestConnect,
                    FDSConnect->IsTarget ? TConnectSide::csiTarget : TConnectSide::csiSource, data,
                    nullptr, TStatusResult::srConnectError, cancel);
  }
  return true;
}

void TfDataSource::TestConnectDone(int /*ATabID*/, TCUAction /*Action*/, TConnectSide ConnectSide,
                                   TCommandData& Data, const TBaseProject* /*AProject*/,
                                   TStatusResult AStatus, bool& /*DoCancel*/) {
  if (ActiveDimmer)
    Dlg().ClearDim(ActiveDimmer);
  ActiveDimmer = nullptr;
  FTestRunning = false;
  FTestCancelled = false;
  if (OnTestEnded)
    OnTestEnded(FDSConnect && FDSConnect->IsTarget);
  if (ActiveConnectForm)
    ActiveConnectForm->DoConnectError(AStatus, ConnectSide, CommandText(Data), /*ShowOK=*/true);
}

void TfDataSource::TestConnectComplete(QObject* CallForm, TConnectStatus Status,
                                       const std::string& Msg) {
  FTestRunning = false;
  if (FTestCancelled) {
    FTestCancelled = false;
    return;
  }
  std::string text = Msg;
  if (Status == TConnectStatus::csOK) {
    if (ActiveSvrConnect)
      ActiveSvrConnect();
    text = "OK|Connection to the Server was successful";
  }
  TfConnectForm* sql = FrameOf(TConnectType::ctSQLServer);
  if (sql && CallForm == sql) {
    sql->SetConnectError(text);
    return;
  }
  if (ActiveConnectForm && (ActiveConnectForm == FrameOf(TConnectType::ctOracle) ||
                            ActiveConnectForm == FrameOf(TConnectType::ctMySQL) ||
                            ActiveConnectForm == FrameOf(TConnectType::ctPostgres)))
    ActiveConnectForm->SetConnectError(text);
}

void TfDataSource::GoSetFocus() {
  if (ActiveConnectForm)
    ActiveConnectForm->GoSetFocus();
}

void TfDataSource::SendToggleMsg() {
  if (ActiveConnectForm)
    PostWindowMessage(ActiveConnectForm, wmDriverToggle);
}

void TfDataSource::PositionConnect() {
  if (!ActiveConnectForm)
    return;
  ActiveConnectForm->raise();
  ActiveConnectForm->show();
}

void TfDataSource::ClearConnection() {
  // No frame keeps (or gets a late result for) the connection that goes.
  for (TfConnectForm* frame : FFrames)
    if (frame && frame->DSConnect() == FDSConnect.get())
      frame->ForgetConnection();
  FDSConnect.reset();
}

bool TfDataSource::event(QEvent* Event) {
  if (Event->type() == EventType(wmPositionConnect)) {
    PositionConnect();
    return true;
  }
  // After the look's change has settled (its style and palette come one after the other).
  if ((Event->type() == QEvent::StyleChange || Event->type() == QEvent::ApplicationPaletteChange) && pDSType)
    QTimer::singleShot(0, this, [this] { SetColFromType(); });
  return QWidget::event(Event);
}

void TfDataSource::closeEvent(QCloseEvent* Event) {
  if (!CanClose()) {
    Event->ignore();
    return;
  }
  if (FTabs)
    FTabs->CancelRunCmd(this);
  for (TfConnectForm*& frame : FFrames) {
    if (frame)
      frame->deleteLater();
    frame = nullptr;
  }
  ActiveConnectForm = nullptr;
  ClearConnection();
  QWidget::closeEvent(Event);
}

void TfDataSource::keyPressEvent(QKeyEvent* Event) {
  // Escape during a test gives up waiting; the dimmer stays until the test's own result.
  if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier && FTestRunning) {
    TestConnectComplete(ActiveConnectForm, TConnectStatus::csError, "Canceled by user");
    Event->accept();
    return;
  }
  QWidget::keyPressEvent(Event);
}

} // namespace orv::ui
