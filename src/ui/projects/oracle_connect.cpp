#include "ui/projects/oracle_connect.h"

#include "core/preferences.h"
#include "model/map_list.h"
#include "model/oracle_connection.h"
#include "project/base_project.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/projects/click_label.h"
#include "ui/projects/connect_frame_rules.h"
#include "ui/projects/connect_rules.h"
#include "ui/projects/drop_panel_holder.h"
#include "ui/projects/list_icons.h"
#include "ui/projects/server_list_info.h"

#include <QtCore/QEvent>
#include <QtCore/QSignalBlocker>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QVBoxLayout>

#include <stdexcept>

namespace orv::ui {

static constexpr int kOraclePort = 1521;

TfOracleConnect::TfOracleConnect(TTabManager* Tabs, QWidget* Owner) : TfConnectForm(Tabs, Owner) {
  setObjectName(QStringLiteral("fOracleConnect"));
  setWindowTitle(QStringLiteral("fOracleConnect"));
  QFont font(QStringLiteral("Calibri"));
  font.setPixelSize(15);
  setFont(font);
  BuildLayout();
  SetExpectedServerClass(TServerClass::scOracle);
  AddDrop(/*WithDB=*/true);
  SetInitialiseData(true);
}

void TfOracleConnect::BuildLayout() {
  PaintBackground(this, QColor(Qt::white));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(10, 6, 10, 4);
  grid->setVerticalSpacing(4);
  int row = 0;
  cbConnectType = new QComboBox(this);
  cbConnectType->setObjectName(QStringLiteral("cbConnectType"));
  cbConnectType->setToolTip(QStringLiteral("How to connect to Oracle Server"));
  cbConnectType->addItems({QStringLiteral("Basic"), QStringLiteral("TNS")});
  grid->addWidget(new QLabel(QStringLiteral("Connect Type:"), this), row, 0);
  grid->addWidget(cbConnectType, row++, 1, 1, 3);
  cbRole = new QComboBox(this);
  cbRole->setObjectName(QStringLiteral("cbRole"));
  cbRole->setToolTip(QStringLiteral("Connect as..."));
  cbRole->addItems({QStringLiteral("Default"), QStringLiteral("SYSOPER"), QStringLiteral("SYSDBA")});
  grid->addWidget(new QLabel(QStringLiteral("Connect Role:"), this), row, 0);
  grid->addWidget(cbRole, row++, 1, 1, 3);
  auto* details = new QGroupBox(QStringLiteral(" Connection Details "), this);
  details->setFlat(true);
  grid->addWidget(details, row++, 0, 1, 4);
  auto* stack = new QStackedLayout(details);

  pBasic = new QWidget(details);
  pBasic->setObjectName(QStringLiteral("pBasic"));
  auto* basic = new QGridLayout(pBasic);
  basic->setContentsMargins(0, 4, 0, 0);
  ddHost = new TEditComboPanel(pBasic);
  ddHost->setObjectName(QStringLiteral("ddHost"));
  ddHost->setToolTip(QStringLiteral("Choose your database server"));
  ddHost->SetFocusOnDrop = true;
  ePort = new QLineEdit(pBasic);
  ePort->setObjectName(QStringLiteral("ePort"));
  ePort->setMaximumWidth(70);
  // Digits only: a port is a number, and a text that still is not one is stored as 1521.
  ePort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ePort));
  cbServeStyle = new QComboBox(pBasic);
  cbServeStyle->setObjectName(QStringLiteral("cbServeStyle"));
  cbServeStyle->setToolTip(QStringLiteral("Connect as..."));
  cbServeStyle->addItems({QStringLiteral("Service Name"), QStringLiteral("SID")});
  eServiceName = new QLineEdit(pBasic);
  eServiceName->setObjectName(QStringLiteral("eServiceName"));
  basic->addWidget(new QLabel(QStringLiteral("Host:"), pBasic), 0, 0);
  basic->addWidget(ddHost, 0, 1);
  basic->addWidget(new QLabel(QStringLiteral("Port:"), pBasic), 0, 2);
  basic->addWidget(ePort, 0, 3);
  basic->addWidget(cbServeStyle, 1, 0);
  basic->addWidget(eServiceName, 1, 1, 1, 3);
  // The box before it says whether the field holds a service name or a SID: it names it.
  eServiceName->setAccessibleName(cbServeStyle->currentText());
  connect(cbServeStyle, &QComboBox::currentTextChanged, eServiceName,
          [this](const QString& Text) { eServiceName->setAccessibleName(Text); });
  basic->setColumnStretch(1, 1);
  stack->addWidget(pBasic);

  pTNS = new QWidget(details);
  pTNS->setObjectName(QStringLiteral("pTNS"));
  auto* tns = new QHBoxLayout(pTNS);
  tns->setContentsMargins(0, 4, 0, 0);
  eNetAlias = new QLineEdit(pTNS);
  eNetAlias->setObjectName(QStringLiteral("eNetAlias"));
  tns->addWidget(new QLabel(QStringLiteral("Instant Client Network Alias:"), pTNS));
  tns->addWidget(eNetAlias, 1);
  stack->addWidget(pTNS);
  stack->setCurrentWidget(pBasic);

  eUser = new QLineEdit(this);
  eUser->setObjectName(QStringLiteral("eUser"));
  ePassword = new QLineEdit(this);
  ePassword->setObjectName(QStringLiteral("ePassword"));
  ePassword->setEchoMode(QLineEdit::Password);
  cbSave = new QCheckBox(QStringLiteral("Save"), this);
  cbSave->setObjectName(QStringLiteral("cbSave"));
  cbSave->setToolTip(QStringLiteral("Save the password in the project file in encrypted form."));
  cbSave->setEnabled(false);
  cbOSAuth = new QCheckBox(QStringLiteral("OS Authentication"), this);
  cbOSAuth->setObjectName(QStringLiteral("cbOSAuth"));
  grid->addWidget(new QLabel(QStringLiteral("User Name:"), this), row, 0);
  grid->addWidget(eUser, row, 1, 1, 2);
  grid->addWidget(cbOSAuth, row++, 3);
  grid->addWidget(new QLabel(QStringLiteral("Password:"), this), row, 0);
  grid->addWidget(ePassword, row, 1, 1, 2);
  grid->addWidget(cbSave, row++, 3);

  lMap = new QLabel(QStringLiteral("Source Map:"), this);
  lMap->setObjectName(QStringLiteral("lMap"));
  lMap->hide();
  bMap = new QPushButton(QStringLiteral("Mapping"), this);
  bMap->setObjectName(QStringLiteral("bMap"));
  bMap->setToolTip(QStringLiteral("Edit Source to Target Schema Mapping"));
  bMap->hide();
  grid->addWidget(lMap, row, 0, 1, 3);
  grid->addWidget(bMap, row++, 3);
  lError = new TClickLabel(this);
  lError->setObjectName(QStringLiteral("lError"));
  QFont error_font(QStringLiteral("Calibri"));
  error_font.setPixelSize(13);
  error_font.setUnderline(true);
  lError->setFont(error_font);
  lError->setCursor(Qt::PointingHandCursor);
  lError->hide();
  grid->addWidget(lError, row++, 0, 1, 4);
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(1, 1);

  lError->OnClick = [this] { ShowResultDetail(); };
  connect(cbConnectType, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int) {
    ConnectTypeChanged();
  });
  connect(cbConnectType, QOverload<int>::of(&QComboBox::activated), this,
          [this](int) { FStylePicked = true; });
  connect(cbRole, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          [this](int) { FRolePicked = true; });
  connect(ddHost, &QLineEdit::textEdited, this, [this] {
    if (SLI())
      SLI()->ActiveServerItem = nullptr;
  });
  connect(ePassword, &QLineEdit::textChanged, this, [this] { PasswordChanged(); });
  for (QWidget* field : {static_cast<QWidget*>(cbConnectType), static_cast<QWidget*>(cbRole),
                         static_cast<QWidget*>(cbServeStyle), static_cast<QWidget*>(ddHost),
                         static_cast<QWidget*>(ePort), static_cast<QWidget*>(eServiceName),
                         static_cast<QWidget*>(eUser), static_cast<QWidget*>(ePassword)})
    field->installEventFilter(this);
}

bool TfOracleConnect::eventFilter(QObject* Watched, QEvent* Event) {
  auto text_of = [](QObject* Field) {
    return static_cast<QLineEdit*>(Field)->text().toStdString();
  };
  const std::pair<QObject*, std::string*> texts[] = {{ddHost, &HoldingHost},
                                                     {ePort, &HoldingPort},
                                                     {eServiceName, &HoldingService},
                                                     {eUser, &HoldingUser},
                                                     {ePassword, &HoldingPassword}};
  if (Event->type() == QEvent::FocusIn) {
    if (Watched == cbConnectType)
      HoldingCT = cbConnectType->currentIndex();
    // The service style shares the role list's handlers, which look at the role list only.
    if (Watched == cbRole || Watched == cbServeStyle)
      HoldingRole = cbRole->currentIndex();
    for (const auto& [field, holding] : texts)
      if (Watched == field)
        *holding = text_of(field);
  } else if (Event->type() == QEvent::FocusOut) {
    if (Watched == cbConnectType && cbConnectType->currentIndex() != HoldingCT)
      FieldChanged();
    if ((Watched == cbRole || Watched == cbServeStyle) && cbRole->currentIndex() != HoldingRole)
      FieldChanged();
    for (const auto& [field, holding] : texts)
      if (Watched == field && text_of(field) != *holding)
        FieldChanged();
  }
  return TfConnectForm::eventFilter(Watched, Event);
}

// Placed by hand: the server list is a pop-up as wide as its box (FitDropPanels).
void TfOracleConnect::resizeEvent(QResizeEvent* Event) {
  TfConnectForm::resizeEvent(Event);
  FitDropPanels(ddHost, nullptr);
}

std::string TfOracleConnect::GetServerText() const { return ddHost->text().toStdString(); }

void TfOracleConnect::GoSetFocus() {
  if (cbConnectType->isEnabled() && cbConnectType->isVisible())
    cbConnectType->setFocus();
}

void TfOracleConnect::ConnectTypeChanged() {
  auto* stack = static_cast<QStackedLayout*>(pBasic->parentWidget()->layout());
  const int entry = cbConnectType->currentIndex();
  stack->setCurrentWidget(entry == 0 || entry == 1 ? pBasic : pTNS);
}

void TfOracleConnect::FieldChanged() {
  lError->hide();
  SetConnectChanged(true);
  DetailsHaveChanged();
}

void TfOracleConnect::PasswordChanged() {
  const bool has_password = !ePassword->text().isEmpty();
  cbSave->setEnabled(has_password);
  if (!has_password)
    cbSave->setChecked(false);
}

void TfOracleConnect::LinkDropDownPanels() {
  TfConnectForm::LinkDropDownPanels();
  TfDropPanelHolder* container = DropPanelContainers();
  if (!container)
    return;
  container->setParent(this);
  container->hide();
  container->AttachServerEdit(ddHost, SLI());
  SLI()->SetEmptyListMsg("Enter the host name or IP address");
}

void TfOracleConnect::SetViewFromConnection(const TOracleConnection& Connection) {
  FStoredStyle = static_cast<int>(Ord(Connection.ConnectStyle));
  FStylePicked = false;
  cbConnectType->setCurrentIndex(OracleStyleEntry(FStoredStyle));
  ConnectTypeChanged();
  {
    // An out-of-range role opens at the first entry and is kept until one is chosen.
    const QSignalBlocker block_role(cbRole);
    cbRole->setCurrentIndex(Connection.Role >= 0 && Connection.Role <= 2 ? Connection.Role : 0);
    FStoredRole = Connection.Role;
    FRolePicked = false;
  }
  ddHost->setText(QString::fromStdString(Connection.ServerName()));
  ePort->setText(QString::number(Connection.Port));
  eUser->setText(QString::fromStdString(Connection.UserName()));
  ePassword->setText(QString::fromStdString(Connection.Password()));
  PasswordChanged();
  cbSave->setChecked(Connection.SavePassword() && !Connection.Password().empty());
  cbServeStyle->setCurrentIndex(Connection.NameAsSID ? 1 : 0);
  eServiceName->setText(QString::fromStdString(Connection.ServiceName));
  eNetAlias->setText(QString::fromStdString(Connection.NetworkAlias));
  cbOSAuth->setChecked(Connection.AuthType == 1);
}

void TfOracleConnect::SetConnectionFromView(TOracleConnection& Connection) {
  const int style = OracleStyleToStore(FStoredStyle, cbConnectType->currentIndex(), FStylePicked);
  Connection.ConnectStyle = static_cast<TOraConnectType>(style);
  Connection.Role = FRolePicked || FStoredRole == cbRole->currentIndex() ? std::max(cbRole->currentIndex(), 0)
                                                                       : FStoredRole;
  Connection.SetServerName(ddHost->text().toStdString());
  Connection.Port = PortFromText(ePort->text().toStdString(), kOraclePort);
  Connection.SetUserName(eUser->text().toStdString());
  SetMapping(CurrentProject() && CurrentProject()->ProjectType() != TProjectType::ptSchemaView &&
                 CurrentProject()->ProjectType() != TProjectType::ptSnapshot,
             /*InitMap=*/false);
  Connection.SetPassword(ePassword->text().toStdString());
  Connection.SetSavePassword(cbSave->isChecked());
  Connection.NameAsSID = cbServeStyle->currentIndex() == 1;
  Connection.ServiceName = eServiceName->text().toStdString();
  Connection.AuthType = cbOSAuth->isChecked() ? 1 : 0;
  Connection.ProxyClient.clear();
  Connection.ProxyType = 0;
  Connection.ProxyPassword.clear();
  Connection.NetworkAlias = eNetAlias->text().toStdString();
}

void TfOracleConnect::RefreshData() {
  auto* oracle = dynamic_cast<TOracleConnection*>(FDSConnect);
  if (!oracle)
    return;
  SetInitialiseData(true);
  SetViewFromConnection(*oracle);
  SetInitialiseData(false);
}

void TfOracleConnect::UpdateConnect() {
  if (auto* oracle = dynamic_cast<TOracleConnection*>(FDSConnect))
    SetConnectionFromView(*oracle);
}

void TfOracleConnect::CopyConnect(TBaseConnection& TargetConnect) {
  if (auto* oracle = dynamic_cast<TOracleConnection*>(&TargetConnect))
    SetConnectionFromView(*oracle);
}

void TfOracleConnect::SwitchConnect(TBaseConnection& TargetConnect) {
  auto* other = dynamic_cast<TOracleConnection*>(&TargetConnect);
  auto* own = dynamic_cast<TOracleConnection*>(FDSConnect);
  if (!other || !own)
    return;
  UpdateConnect();
  TOracleConnection held;
  held.Assign(own);
  held.SetPassword(own->Password());
  SetInitialiseData(true);
  SetViewFromConnection(*other);
  SetInitialiseData(false);
  other->SetServerName(held.ServerName());
  other->SetUserName(held.UserName());
  other->SetPassword(held.Password());
  other->IsTarget = true;
  other->ConnectStyle = held.ConnectStyle;
  other->Role = held.Role;
  other->Port = held.Port;
  other->SetSavePassword(held.SavePassword());
  other->ServiceName = held.ServiceName;
  other->NameAsSID = held.NameAsSID;
  other->AuthType = held.AuthType;
  other->NetworkAlias = held.NetworkAlias;
}

void TfOracleConnect::SetMapping(bool HasTarget, bool InitMap) {
  TfConnectForm::SetMapping(HasTarget, InitMap);
  lMap->setVisible(true);
  bMap->setVisible(true);
  QPalette palette = lMap->palette();
  if (!HasTarget) {
    lMap->setText(QStringLiteral("Schema Filter: "));
    bMap->setText(QStringLiteral("Filter"));
    palette.setColor(QPalette::WindowText, ViewColor(QColor(Qt::black)));
    lMap->setPalette(palette);
    return;
  }
  const TMapList* map = CurrentProject() ? CurrentProject()->MapList() : nullptr;
  if (map && map->Active()) {
    palette.setColor(QPalette::WindowText, QPalette().color(QPalette::WindowText));
    bMap->setText(QStringLiteral("Mapping"));
  } else {
    palette.setColor(QPalette::WindowText, ResultLineColor(false));
    lMap->setText(QStringLiteral("No Schema filter - Load All Schema"));
  }
  lMap->setPalette(palette);
}

void TfOracleConnect::SetConnectError(const std::string& Value) {
  TfConnectForm::SetConnectError(Value);
  if (Value == kStartupResult) {
    lError->clear();
    lError->hide();
    return;
  }
  if (!Value.empty() && !IsResultOK(Value)) {
    FResultText = Value;
    SetResultLine(lError, Value.find('|') == std::string::npos ? "Connection Error (More...)" : ResultShortLine(Value),
                  ResultLineColor(false));
    StartErrorTimer(lError);
    return;
  }
  FResultText = Value.size() > 3 ? Value.substr(3) : std::string();
  SetResultLine(lError, "Test connection successful", ResultLineColor(true));
  StartErrorTimer(lError);
}

void TfOracleConnect::ShowResultDetail() {
  Dlg().MsgOk(this, FResultText, TMsgDlgType::mtInformation, "Connection Error");
  lError->hide();
}

bool TfOracleConnect::ValidateDetails(bool WithMsgs) {
  UpdateConnect();
  auto* oracle = dynamic_cast<TOracleConnection*>(FDSConnect);
  if (!oracle)
    return false;
  std::string fault;
  if (!IsFilled(oracle->ServerName()))
    fault = "Server Name not defined";
  // Also with operating-system sign-in: the frame asks for the user name in every style.
  else if (!IsFilled(oracle->UserName()))
    fault = "User Name not defined";
  if (fault.empty())
    return true;
  if (WithMsgs)
    SetConnectError(fault);
  return false;
}

bool TfOracleConnect::GetIsComplete() const {
  return const_cast<TfOracleConnect*>(this)->ValidateDetails(/*WithMsgs=*/false);
}

void TfOracleConnect::UpdateServerItem(TServerListItem& Item) {
  Item.UserName = eUser->text().toStdString();
  const TGeneralSettings* general = SystemSettings() ? SystemSettings()->GeneralSettings() : nullptr;
  Item.Password = general && general->SavePassWithServer ? ePassword->text().toStdString() : "";
  Item.SavePassword = cbSave->isChecked();
  Item.ServerName = ddHost->text().toStdString();
  Item.ServerClass = ServerClass();
  Item.Port = PortFromText(ePort->text().toStdString(), 0);
}

void TfOracleConnect::UpdateServerItemInfo() {
  TServerListItem* entry = SLI() ? SLI()->ActiveServerItem : nullptr;
  if (!entry)
    return;
  ddHost->setText(QString::fromStdString(entry->ServerName));
  eUser->setText(QString::fromStdString(entry->UserName));
  ePassword->setText(QString::fromStdString(entry->Password));
  cbSave->setChecked(entry->SavePassword && !entry->Password.empty());
  ePort->setText(QString::number(entry->Port));
  DetailsHaveChanged();
}

} // namespace orv::ui
