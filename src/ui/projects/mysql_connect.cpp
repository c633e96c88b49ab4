#include "ui/projects/mysql_connect.h"

#include "core/preferences.h"
#include "db/mysql_tls_library.h"
#include "model/link_settings.h"
#include "model/mysql_connection.h"
#include "model/pg_connection.h"
#include "model/stored_lists.h"
#include "project/base_project.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/projects/click_label.h"
#include "ui/projects/connect_frame_rules.h"
#include "ui/projects/connect_rules.h"
#include "ui/projects/db_list_info.h"
#include "ui/projects/drop_panel_holder.h"
#include "ui/projects/list_icons.h"
#include "ui/projects/new_database_form.h"
#include "ui/projects/server_list_info.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QThreadPool>
#include <QtGui/QCloseEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace orv::ui {


static QLineEdit* LinkEdit(const char* Name, QWidget* Parent) {
  auto* edit = new QLineEdit(Parent);
  edit->setObjectName(QString::fromLatin1(Name));
  return edit;
}

static void DigitsOnly(QLineEdit* Edit) {
  Edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit));
}

static std::string LinkTextOf(const QLineEdit* Edit) { return Edit->text().toStdString(); }

static void SetLinkText(QLineEdit* Edit, const std::string& Text) {
  Edit->setText(QString::fromStdString(Text));
}

TfMySQLConnect::TfMySQLConnect(TTabManager* Tabs, QWidget* Owner)
    : TfMySQLConnect(Tabs, Owner, TLinkKind{}) {}

TfMySQLConnect::TfMySQLConnect(TTabManager* Tabs, QWidget* Owner, const TLinkKind& Kind)
    : TfConnectForm(Tabs, Owner), FKind(Kind) {
  setObjectName(QStringLiteral("MySQLConnect"));
  setWindowTitle(QStringLiteral("MySQL Connect"));
  QFont font(QStringLiteral("Calibri"));
  font.setPixelSize(15);
  setFont(font);
  ChooseFile = [](QWidget* Parent, const std::string& Title, const std::string& Start) {
    return QFileDialog::getOpenFileName(Parent, QString::fromStdString(Title),
                                        QString::fromStdString(Start))
        .toStdString();
  };
  BuildLayout();
  SetExpectedServerClass(Kind.Provider == db::TDbProvider::dpPostgres ? TServerClass::scPostgres
                                                                      : TServerClass::scMySQL);
  SetIconColours();
  // The highlight colour is the look's: a new look chooses it again.
  FollowLook(*this, [this] { SetIconColours(); });
  AddDrop(/*WithDB=*/true);
  SetInitialiseData(true);
}

void TfMySQLConnect::BuildLayout() {
  PaintBackground(this, QColor(Qt::white));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  ConnectTabs = new QTabBar(this);
  ConnectTabs->setObjectName(QStringLiteral("ConnectTabs"));
  ConnectTabs->setDrawBase(false);
  ConnectTabs->addTab(QStringLiteral("&Details"));
  ConnectTabs->addTab(QStringLiteral("&SSL"));
  if (FKind.WithTunnel)
    ConnectTabs->addTab(QStringLiteral("&HTTP Tunnel"));
  outer->addWidget(ConnectTabs);
  Pages = new QStackedWidget(this);
  outer->addWidget(Pages, 1);
  Pages->addWidget(BuildDetailsPage());
  Pages->addWidget(BuildSSLPage());
  if (FKind.WithTunnel)
    Pages->addWidget(BuildTunnelPage());
  connect(ConnectTabs, &QTabBar::currentChanged, this, [this](int Index) { TabChange(Index); });
}

QWidget* TfMySQLConnect::BuildDetailsPage() {
  pStd = new QWidget(this);
  pStd->setObjectName(QStringLiteral("pStd"));
  auto* grid = new QGridLayout(pStd);
  grid->setContentsMargins(10, 8, 10, 4);
  grid->setVerticalSpacing(4);
  iSvr = new QLabel(pStd);
  iSvr->setObjectName(QStringLiteral("iSvr"));
  iSvr->setToolTip(FKind.Provider == db::TDbProvider::dpPostgres ? QStringLiteral("PostgreSQL server")
                                                                 : QStringLiteral("MySQL server"));
  cbServer = new TEditComboPanel(pStd);
  cbServer->setObjectName(QStringLiteral("cbServer"));
  cbServer->setToolTip(QStringLiteral("Choose your database server"));
  cbServer->SetFocusOnDrop = true;
  eUser = LinkEdit("eUser", pStd);
  ePassword = LinkEdit("ePassword", pStd);
  ePassword->setEchoMode(QLineEdit::Password);
  cbSave = new QCheckBox(QStringLiteral("Save Password"), pStd);
  cbSave->setObjectName(QStringLiteral("cbSave"));
  cbSave->setToolTip(QStringLiteral("Save the password in the project file in encrypted form."));
  cbSave->setEnabled(false);
  iDB = new TClickLabel(pStd);
  iDB->setObjectName(QStringLiteral("iDB"));
  iDB->setToolTip(QStringLiteral("Database"));
  cbDatabase = new TEditComboPanel(pStd);
  cbDatabase->setObjectName(QStringLiteral("cbDatabase"));
  cbDatabase->setToolTip(QStringLiteral("Select your database"));
  bCreateDB = new QPushButton(QStringLiteral("+"), pStd);
  bCreateDB->setObjectName(QStringLiteral("bCreateDB"));
  bCreateDB->setToolTip(QStringLiteral("Create a new Database on the server"));
  bCreateDB->setFixedWidth(28);
  bCreateDB->setEnabled(false);
  bCreateDB->setVisible(FKind.WithCreateDB);
  ePort = LinkEdit("ePort", pStd);
  ePort->setMaximumWidth(80);
  DigitsOnly(ePort);
  cbUseExternal = new QCheckBox(QStringLiteral("Use External DLL"), pStd);
  cbUseExternal->setObjectName(QStringLiteral("cbUseExternal"));
  cbUseExternal->setToolTip(QStringLiteral(
      "SQL Larch can directly connect via TCP to your MySQL server without the need for "
      "libmysql.dll."));
  cbUseExternal->setVisible(FKind.WithExternalDLL);
  lError = new TClickLabel(pStd);
  lError->setObjectName(QStringLiteral("lError"));
  QFont error_font = font();
  error_font.setPixelSize(13);
  error_font.setUnderline(true);
  lError->setFont(error_font);
  lError->setCursor(Qt::PointingHandCursor);
  lError->hide();

  int row = 0;
  grid->addWidget(iSvr, row, 0);
  grid->addWidget(new QLabel(QStringLiteral("Server:"), pStd), row, 1);
  grid->addWidget(cbServer, row++, 2, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("User Name:"), pStd), row, 1);
  grid->addWidget(eUser, row++, 2, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Password:"), pStd), row, 1);
  grid->addWidget(ePassword, row++, 2, 1, 2);
  grid->addWidget(cbSave, row++, 2, 1, 2);
  grid->addWidget(iDB, row, 0);
  grid->addWidget(new QLabel(QStringLiteral("Database:"), pStd), row, 1);
  grid->addWidget(cbDatabase, row, 2);
  grid->addWidget(bCreateDB, row++, 3);
  lNeedServer = NewNeedServerNote(pStd);
  grid->addWidget(lNeedServer->parentWidget(), row++, 2, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Port:"), pStd), row, 1);
  auto* port_row = new QHBoxLayout;
  port_row->addWidget(ePort);
  port_row->addWidget(cbUseExternal);
  port_row->addStretch(1);
  grid->addLayout(port_row, row++, 2, 1, 2);
  grid->addWidget(lError, row++, 1, 1, 3);
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(2, 1);

  iDB->OnClick = [this] {
    if (!lError->text().isEmpty())
      StartErrorTimer(lError);
  };
  lError->OnClick = [this] { ShowResultDetail(); };
  connect(eUser, &QLineEdit::textEdited, this, [this] { CredentialsChanged(); });
  connect(ePassword, &QLineEdit::textChanged, this, [this] {
    const bool has_password = !ePassword->text().isEmpty();
    cbSave->setEnabled(has_password);
    if (!has_password)
      cbSave->setChecked(false);
  });
  connect(ePassword, &QLineEdit::textEdited, this, [this] { CredentialsChanged(); });
  connect(cbServer, &QLineEdit::textEdited, this, [this] { ServerChanged(); });
  connect(bCreateDB, &QPushButton::clicked, this, [this] { CreateDatabase(); });
  cbDatabase->installEventFilter(this);
  return pStd;
}

QWidget* TfMySQLConnect::BuildSSLPage() {
  pSSL = new QWidget(this);
  pSSL->setObjectName(QStringLiteral("pSSL"));
  auto* grid = new QGridLayout(pSSL);
  grid->setContentsMargins(10, 8, 10, 4);
  cbUseSSL = new QCheckBox(QStringLiteral("Use SSL Connection"), pSSL);
  cbUseSSL->setObjectName(QStringLiteral("cbUseSSL"));
  grid->addWidget(cbUseSSL, 0, 0, 1, 3);
  const std::pair<const char*, const char*> rows[] = {{"SSL CA File:", "eCAFile"},
                                                      {"SSL Cert File:", "eCertFile"},
                                                      {"SSL Key File:", "eKeyFile"},
                                                      {"SSL Cipher List:", "eCipherList"}};
  QLineEdit** edits[] = {&eCAFile, &eCertFile, &eKeyFile, &eCipherList};
  QPushButton** buttons[] = {&bCAFile, &bCertFile, &bKeyFile, &bCipherList};
  const char* button_names[] = {"bCAFile", "bCertFile", "bKeyFile", "bCipherList"};
  for (int i = 0; i < 4; ++i) {
    *edits[i] = LinkEdit(rows[i].second, pSSL);
    *buttons[i] = new QPushButton(QStringLiteral("..."), pSSL);
    (*buttons[i])->setObjectName(QString::fromLatin1(button_names[i]));
    (*buttons[i])->setToolTip(QStringLiteral("Browse for the ") +
                              QString::fromLatin1(rows[i].first).chopped(1));
    (*buttons[i])->setFixedWidth(30);
    grid->addWidget(new QLabel(QString::fromLatin1(rows[i].first), pSSL), i + 1, 0);
    grid->addWidget(*edits[i], i + 1, 1);
    grid->addWidget(*buttons[i], i + 1, 2);
    QLineEdit* edit = *edits[i];
    connect(*buttons[i], &QPushButton::clicked, this, [this, edit] { SetSSLFilename(edit); });
  }
  lAssist = new QLabel(QStringLiteral("ssleay32.dll and libeay32.dll not found"), pSSL);
  lAssist->setObjectName(QStringLiteral("lAssist"));
  lAssist->hide();
  bAssist = new QPushButton(QStringLiteral("&Assist"), pSSL);
  bAssist->setObjectName(QStringLiteral("bAssist"));
  bAssist->setToolTip(QStringLiteral(
      "The SSL Connection requires two OpenSSL DLL files to be found in the SQL Larch executable "
      "folder. These files are not supplied with SQL Larch and must be manually downloaded from "
      "the OpenSSL web site."));
  bAssist->hide();
  grid->addWidget(lAssist, 5, 0, 1, 2);
  grid->addWidget(bAssist, 5, 2);
  grid->setRowStretch(6, 1);
  grid->setColumnStretch(1, 1);
  connect(cbUseSSL, &QCheckBox::clicked, this, [this](bool Checked) { ChangeSSL(Checked); });
  return pSSL;
}

QWidget* TfMySQLConnect::BuildTunnelPage() {
  pTunnel = new QWidget(this);
  pTunnel->setObjectName(QStringLiteral("pTunnel"));
  auto* grid = new QGridLayout(pTunnel);
  grid->setContentsMargins(10, 8, 10, 4);
  cbUseTunnel = new QCheckBox(QStringLiteral("Use HTTP Tunnel Connection"), pTunnel);
  cbUseTunnel->setObjectName(QStringLiteral("cbUseTunnel"));
  grid->addWidget(cbUseTunnel, 0, 0, 1, 2);
  const std::pair<const char*, const char*> rows[] = {
      {"URL:", "eURL"},
      {"Tunnel User Name:", "eTunnelUser"},
      {"Tunnel Password:", "eTunnelPassword"},
      {"Proxy Host:", "eProxyHost"},
      {"Proxy Port:", "eProxyPort"},
      {"Proxy User Name:", "eProxyUser"},
      {"Proxy Password:", "eProxyPassword"}};
  QLineEdit** edits[] = {&eURL,       &eTunnelUser, &eTunnelPassword, &eProxyHost,
                         &eProxyPort, &eProxyUser,  &eProxyPassword};
  for (int i = 0; i < 7; ++i) {
    *edits[i] = LinkEdit(rows[i].second, pTunnel);
    grid->addWidget(new QLabel(QString::fromLatin1(rows[i].first), pTunnel), i + 1, 0);
    grid->addWidget(*edits[i], i + 1, 1);
  }
  eTunnelPassword->setEchoMode(QLineEdit::Password);
  eProxyPassword->setEchoMode(QLineEdit::Password);
  DigitsOnly(eProxyPort);
  grid->setRowStretch(8, 1);
  grid->setColumnStretch(1, 1);
  connect(cbUseTunnel, &QCheckBox::clicked, this, [this](bool Checked) { ChangeTunnel(Checked); });
  return pTunnel;
}

TLinkSettings* TfMySQLConnect::LinkOf(TBaseConnection* Connection) const {
  if (FKind.Provider == db::TDbProvider::dpPostgres)
    return dynamic_cast<TPGConnection*>(Connection);
  return dynamic_cast<TMySQLConnection*>(Connection);
}

bool TfMySQLConnect::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == cbDatabase && Event->type() == QEvent::FocusIn)
    HoldingDB = LinkTextOf(cbDatabase);
  if (Watched == cbDatabase && Event->type() == QEvent::FocusOut && LinkTextOf(cbDatabase) != HoldingDB) {
    DetailsHaveChanged();
    SetConnectChanged(true);
  }
  return TfConnectForm::eventFilter(Watched, Event);
}

// Placed by hand: the drop-down lists are pop-ups as wide as their boxes (FitDropPanels).
void TfMySQLConnect::resizeEvent(QResizeEvent* Event) {
  TfConnectForm::resizeEvent(Event);
  FitDropPanels(cbServer, cbDatabase);
}

void TfMySQLConnect::closeEvent(QCloseEvent* Event) {
  if (WaitingForDB()) {
    Event->ignore();
    return;
  }
  TfConnectForm::closeEvent(Event);
}

std::string TfMySQLConnect::GetServerText() const { return LinkTextOf(cbServer); }

std::string TfMySQLConnect::GetDatabaseText() const { return LinkTextOf(cbDatabase); }

void TfMySQLConnect::GoSetFocus() {
  if (cbServer->isEnabled() && cbServer->isVisible())
    cbServer->setFocus();
}

void TfMySQLConnect::TabChange(int NewIndex) {
  if (NewIndex < 0 || NewIndex >= Pages->count())
    return;
  Pages->setCurrentIndex(NewIndex);
}

void TfMySQLConnect::ChangeSSL(bool IsSSL) {
  for (QWidget* control : {static_cast<QWidget*>(eCAFile), static_cast<QWidget*>(eCertFile),
                           static_cast<QWidget*>(eKeyFile), static_cast<QWidget*>(eCipherList),
                           static_cast<QWidget*>(bCAFile), static_cast<QWidget*>(bCertFile),
                           static_cast<QWidget*>(bKeyFile), static_cast<QWidget*>(bCipherList)})
    control->setEnabled(IsSSL);
  if (!InternalAuthChange) {
    const TLinkSettings* link = LinkOf(FDSConnect);
    SetLinkText(eCAFile, IsSSL && link ? link->CA : "");
    SetLinkText(eCertFile, IsSSL && link ? link->Cert : "");
    SetLinkText(eKeyFile, IsSSL && link ? link->SSLKey : "");
    SetLinkText(eCipherList, IsSSL && link ? link->CipherList : "");
  }
  ConnectTabs->setTabIcon(1, IsSSL ? style()->standardIcon(QStyle::SP_DialogApplyButton) : QIcon());
}

void TfMySQLConnect::ChangeTunnel(bool IsTunnel) {
  if (!FKind.WithTunnel)
    return;
  for (QLineEdit* edit : {eURL, eTunnelUser, eTunnelPassword, eProxyHost, eProxyPort, eProxyUser,
                          eProxyPassword})
    edit->setEnabled(IsTunnel);
  if (InternalAuthChange)
    return;
  const TLinkSettings* link = LinkOf(FDSConnect);
  const bool fill = IsTunnel && link;
  SetLinkText(eURL, fill ? link->URL : "");
  SetLinkText(eTunnelUser, fill ? link->HUser : "");
  SetLinkText(eTunnelPassword, fill ? link->HPassword : "");
  SetLinkText(eProxyHost, fill ? link->PHost : "");
  SetLinkText(eProxyPort, fill ? std::to_string(link->PPort) : "");
  SetLinkText(eProxyUser, fill ? link->PUser : "");
  SetLinkText(eProxyPassword, fill ? link->PPassword : "");
}

void TfMySQLConnect::SetSSLFilename(QLineEdit* Item) {
  if (!Item || !Item->isEnabled() || !ChooseFile)
    return;
  const std::string chosen = ChooseFile(this, "SQL Larch SSL Select", LinkTextOf(Item));
  if (!chosen.empty())
    SetLinkText(Item, chosen);
}

void TfMySQLConnect::ShowLinkFields(const TBaseConnection& Connection, const TLinkSettings& Link) {
  SetLinkText(cbServer, Connection.ServerName());
  SetLinkText(eUser, Connection.UserName());
  SetLinkText(ePassword, Connection.Password());
  cbSave->setChecked(Connection.SavePassword() && !Connection.Password().empty());
  SetLinkText(cbDatabase, Connection.Database());
  cbUseExternal->setChecked(Connection.UseExternDLL);
  ePort->setText(QString::number(Link.Port == 0 ? FKind.DefaultPort : Link.Port));
  cbUseSSL->setChecked(Link.UseSSL);
  SetLinkText(eCAFile, Link.CA);
  SetLinkText(eCertFile, Link.Cert);
  SetLinkText(eKeyFile, Link.SSLKey);
  SetLinkText(eCipherList, Link.CipherList);
  if (!FKind.WithTunnel)
    return;
  cbUseTunnel->setChecked(Link.UseTunnel);
  SetLinkText(eURL, Link.URL);
  SetLinkText(eTunnelUser, Link.HUser);
  SetLinkText(eTunnelPassword, Link.HPassword);
  SetLinkText(eProxyHost, Link.PHost);
  eProxyPort->setText(QString::number(Link.PPort));
  SetLinkText(eProxyUser, Link.PUser);
  SetLinkText(eProxyPassword, Link.PPassword);
}

void TfMySQLConnect::WriteLinkFields(TBaseConnection& Connection, TLinkSettings& Link,
                                     int PortFallback) {
  Connection.SetServerName(LinkTextOf(cbServer));
  Connection.SetUserName(LinkTextOf(eUser));
  Connection.SetPassword(LinkTextOf(ePassword));
  Connection.SetSavePassword(cbSave->isChecked());
  Connection.SetDatabase(LinkTextOf(cbDatabase));
  if (FKind.WithExternalDLL)
    Connection.UseExternDLL = cbUseExternal->isChecked();
  Link.Port = PortFromText(LinkTextOf(ePort), PortFallback);
  Link.UseSSL = cbUseSSL->isChecked();
  Link.CA = LinkTextOf(eCAFile);
  Link.Cert = LinkTextOf(eCertFile);
  Link.SSLKey = LinkTextOf(eKeyFile);
  Link.CipherList = LinkTextOf(eCipherList);
  // PostgreSQL has no tunnel page: the stored tunnel fields stay as they are.
  if (!FKind.WithTunnel)
    return;
  Link.UseTunnel = cbUseTunnel->isChecked();
  Link.URL = LinkTextOf(eURL);
  Link.HUser = LinkTextOf(eTunnelUser);
  Link.HPassword = LinkTextOf(eTunnelPassword);
  Link.PHost = LinkTextOf(eProxyHost);
  Link.PPort = PortFromText(LinkTextOf(eProxyPort), 0);
  Link.PUser = LinkTextOf(eProxyUser);
  Link.PPassword = LinkTextOf(eProxyPassword);
}

void TfMySQLConnect::RefreshData() {
  TLinkSettings* link = LinkOf(FDSConnect);
  if (!link)
    return;
  SetInitialiseData(true);
  ShowLinkFields(*FDSConnect, *link);
  InternalAuthChange = true;
  ChangeSSL(cbUseSSL->isChecked());
  ChangeTunnel(FKind.WithTunnel && cbUseTunnel->isChecked());
  InternalAuthChange = false;
  EnableDatabaseControls();
  SetInitialiseData(false);
}

void TfMySQLConnect::UpdateConnect() {
  TLinkSettings* link = LinkOf(FDSConnect);
  if (!link)
    return;
  WriteLinkFields(*FDSConnect, *link, FKind.DefaultPort);
  EnableDatabaseControls();
}

void TfMySQLConnect::EnableDatabaseControls() {
  const bool has_server = !cbServer->text().trimmed().isEmpty();
  cbDatabase->setEnabled(has_server);
  ShowNeedServerNote(*lNeedServer, !has_server);
  bCreateDB->setVisible(FKind.WithCreateDB && has_server);
  bCreateDB->setEnabled(has_server && CurrentProject() &&
                        CurrentProject()->ProjectType() != TProjectType::ptDataCompare);
}

void TfMySQLConnect::CopyConnect(TBaseConnection& TargetConnect) {
  TargetConnect.SetServerName(LinkTextOf(cbServer));
  TargetConnect.SetUserName(LinkTextOf(eUser));
  TargetConnect.SetPassword(LinkTextOf(ePassword));
  TLinkSettings* link = LinkOf(&TargetConnect);
  if (!link)
    return;
  WriteLinkFields(TargetConnect, *link, link->Port);
}

void TfMySQLConnect::SwitchConnect(TBaseConnection& TargetConnect) {
  TLinkSettings* own = LinkOf(FDSConnect);
  if (!own)
    return;
  UpdateConnect();
  InternalAuthChange = true;
  TMySQLConnection held_connection;
  held_connection.Assign(FDSConnect);
  held_connection.SetPassword(FDSConnect->Password());
  const TLinkSettings held_link = *own;
  TLinkSettings* other = LinkOf(&TargetConnect);
  if (other) {
    ShowLinkFields(TargetConnect, *other);
  } else {
    SetLinkText(cbServer, TargetConnect.ServerName());
    SetLinkText(eUser, TargetConnect.UserName());
    SetLinkText(ePassword, TargetConnect.Password());
  }
  TargetConnect.SetServerName(held_connection.ServerName());
  TargetConnect.SetUserName(held_connection.UserName());
  TargetConnect.SetPassword(held_connection.Password());
  if (other) {
    TargetConnect.SetSavePassword(held_connection.SavePassword());
    TargetConnect.SetDatabase(held_connection.Database());
    TargetConnect.UseExternDLL = held_connection.UseExternDLL;
    const std::string version = other->SSL_Version, cipher = other->SSL_Cipher;
    const std::string charsets = other->CharSetList, collations = other->CollationList;
    *other = held_link;
    other->SSL_Version = version;
    other->SSL_Cipher = cipher;
    other->CharSetList = charsets;
    other->CollationList = collations;
  }
  ChangeSSL(cbUseSSL->isChecked());
  ChangeTunnel(FKind.WithTunnel && cbUseTunnel->isChecked());
  InternalAuthChange = false;
  UpdateConnect();
  SetMapping(/*HasTarget=*/true, /*InitMap=*/true);
}

void TfMySQLConnect::SetMapping(bool HasTarget, bool InitMap) {
  TfConnectForm::SetMapping(HasTarget, InitMap);
  if (FKind.WithMapItem && HasTarget && !eUser->text().isEmpty() && FDSConnect)
    AddMapItem(LinkTextOf(eUser), FDSConnect->IsTarget);
}

bool TfMySQLConnect::ValidateDetails(bool WithMsgs) {
  UpdateConnect();
  const TLinkSettings* link = LinkOf(FDSConnect);
  if (!link)
    return false;
  const std::string fault =
      ValidateLinkDetails(FKind.Provider, FDSConnect->ServerName(), FDSConnect->UserName(),
                          FKind.WithTunnel && link->UseTunnel, link->URL);
  if (fault.empty())
    return true;
  if (WithMsgs)
    SetConnectError(fault);
  return false;
}

bool TfMySQLConnect::GetIsComplete() const {
  return const_cast<TfMySQLConnect*>(this)->ValidateDetails(/*WithMsgs=*/false) &&
         !cbDatabase->text().isEmpty();
}

void TfMySQLConnect::SetIconColours() {
  FOriginalDBColor = IconHighlightColor();
  iSvr->setPixmap(TintedPixmap(ListIcon(0), FOriginalDBColor, 24));
  // A database icon marking a failed test stays red (the look's red) until the next result.
  const bool failed = iDB->toolTip() == QStringLiteral("Last connection test failed; click to show it again");
  iDB->setPixmap(TintedPixmap(ListIcon(1), failed ? ResultLineColor(false) : FOriginalDBColor, 24));
}

void TfMySQLConnect::SetConnectError(const std::string& Value) {
  TfConnectForm::SetConnectError(Value);
  if (Value == kStartupResult) {
    lError->clear();
    lError->hide();
    iDB->setPixmap(TintedPixmap(ListIcon(1), FOriginalDBColor, 24));
    iDB->setToolTip(QStringLiteral("Database"));
    return;
  }
  if (!Value.empty() && !IsResultOK(Value)) {
    const bool with_detail = Value.find('|') != std::string::npos;
    FResultDetail = with_detail ? ui::ResultDetail(Value) : Value;
    SetResultLine(lError, with_detail ? ResultShortLine(Value) : "Connection Error (More...)",
                  ResultLineColor(false));
    iDB->setPixmap(TintedPixmap(ListIcon(1), ResultLineColor(false), 24));
    iDB->setToolTip(QStringLiteral("Last connection test failed; click to show it again"));
    StartErrorTimer(lError);
    return;
  }
  FResultDetail = Value.size() > 3 ? Value.substr(3) : std::string();
  SetResultLine(lError, "Test connection successful", ResultLineColor(true));
  iDB->setPixmap(TintedPixmap(ListIcon(1), FOriginalDBColor, 24));
  iDB->setToolTip(QStringLiteral("Database"));
  StartErrorTimer(lError);
}

void TfMySQLConnect::ShowResultDetail() {
  lError->hide();
  QWidget* region = DataSourceForm ? DataSourceForm : this;
  Dlg().MsgOk(region, FResultDetail, TMsgDlgType::mtInformation, "Connection Result");
}

void TfMySQLConnect::CredentialsChanged() {
  // Another sign-in may see other databases: the list is asked for again at the next
  // drop-down. The database the user chose stays; the server tells at the test or the run
  // when this sign-in cannot open it.
  ClearDatabaseNames();
  SetConnectChanged(true);
  DetailsHaveChanged();
}

void TfMySQLConnect::ServerChanged() {
  if (SLI())
    SLI()->ActiveServerItem = nullptr;
  ClearDatabaseNames();
  EnableDatabaseControls();
  DetailsHaveChanged();
  SetConnectChanged(true);
}

void TfMySQLConnect::DatabaseDropped() {
  lError->hide();
  HoldingDB = LinkTextOf(cbDatabase);
  RequestDatabaseList(this);
}

void TfMySQLConnect::DatabaseClosed() {
  if (LinkTextOf(cbDatabase) != HoldingDB) {
    lError->hide();
    DetailsHaveChanged();
    SetConnectChanged(true);
  }
  if (DBLI())
    DBLI()->OnClosed();
}

void TfMySQLConnect::UpdateServerItem(TServerListItem& Item) {
  Item.UserName = LinkTextOf(eUser);
  const TGeneralSettings* general = SystemSettings() ? SystemSettings()->GeneralSettings() : nullptr;
  Item.Password = general && general->SavePassWithServer ? LinkTextOf(ePassword) : std::string();
  Item.SavePassword = cbSave->isChecked();
  Item.ServerName = LinkTextOf(cbServer);
  Item.ServerClass = ServerClass();
  Item.Port = PortFromText(LinkTextOf(ePort), FKind.DefaultPort);
}

void TfMySQLConnect::UpdateServerItemInfo() {
  TServerListItem* entry = SLI() ? SLI()->ActiveServerItem : nullptr;
  if (!entry)
    return;
  SetLinkText(cbServer, entry->ServerName);
  SetLinkText(eUser, entry->UserName);
  SetLinkText(ePassword, entry->Password);
  cbSave->setChecked(entry->SavePassword && !entry->Password.empty());
  ePort->setText(QString::number(entry->Port == 0 ? FKind.DefaultPort : entry->Port));
  SetLinkText(cbDatabase, SLI()->GetServerOnly() ? std::string() : entry->DatabaseName);
  ClearDatabaseNames();
  EnableDatabaseControls();
  DetailsHaveChanged();
}

void TfMySQLConnect::LinkDropDownPanels() {
  TfConnectForm::LinkDropDownPanels();
  if (TfDropPanelHolder* container = DropPanelContainers()) {
    container->setParent(this);
    container->hide();
    container->AttachServerEdit(cbServer, SLI());
    container->AttachDatabaseEdit(cbDatabase, DBLI());
    cbDatabase->OnDropped = [this](QObject*) { DatabaseDropped(); };
    cbDatabase->OnClosed = [this](QObject*) { DatabaseClosed(); };
  }
  ConnectTabs->setCurrentIndex(0);
  const TLinkSettings* link = LinkOf(FDSConnect);
  InternalAuthChange = true;
  ChangeSSL(link && link->UseSSL);
  ChangeTunnel(link && link->UseTunnel);
  InternalAuthChange = false;
  if (FKind.WithProbe)
    StartSSLProbe();
}

void TfMySQLConnect::StartSSLProbe() {
  // The report goes only to a frame that still lives when the worker ends.
  QPointer<TfMySQLConnect> self(this);
  QThreadPool::globalInstance()->start([self] {
    std::string library;
    try {
      library = db::MariaDBTlsLibrary();
    } catch (const std::exception&) {
      // The client could not say: reported as no library found.
      library.clear();
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, library] {
          if (self)
            self->DoneSSLState(library);
        },
        Qt::QueuedConnection);
  });
}

void TfMySQLConnect::DoneSSLState(const std::string& TlsLibrary) {
  const TSslProbeReport report = SslProbeReport(TlsLibrary);
  lAssist->setText(QString::fromStdString(report.Text));
  lAssist->setToolTip(QString::fromStdString(report.Hint));
  lAssist->setVisible(true);
  bAssist->setVisible(true);
}

void TfMySQLConnect::CreateDatabase() {
  SetConnectError(kStartupResult);
  UpdateConnect();
  if (!Tabs() || !FDSConnect)
    return;
  const std::string database = FDSConnect->Database();
  int result = 0;
  try {
    result = TfNewDatabase::Execute(*Tabs(), this, *FDSConnect, LinkTextOf(cbServer), this);
  } catch (const std::exception& Error) {
    // The server's defaults could not be asked for (the controller says why).
    FDSConnect->SetDatabase(database);
    SetConnectError(std::string("Connection Error (More...)|") + Error.what());
    return;
  }
  // The dialog packs its parts with quotes around a name holding a blank, a comma or a quote:
  // the name is the first part as read back, not the text before the first comma.
  const std::vector<std::string> parts = ReadCreateInfo(FDSConnect->CreateInfo);
  if (result != 1 || parts.size() < 2 || parts.front().empty()) {
    FDSConnect->SetDatabase(database);
    return;
  }
  SetLinkText(cbDatabase, parts.front());
  FDSConnect->SetDatabase(parts.front());
  Dlg().Toast("Your Database was successfully created.", 6000);
}

static TfMySQLConnect::TLinkKind PostgresLinkKind() {
  TfMySQLConnect::TLinkKind kind;
  kind.Provider = db::TDbProvider::dpPostgres;
  kind.DefaultPort = 5432;
  kind.WithTunnel = false;
  kind.WithExternalDLL = false;
  kind.WithCreateDB = false;
  kind.WithMapItem = false;
  kind.WithProbe = false;
  return kind;
}

TfPostgreSQLConnect::TfPostgreSQLConnect(TTabManager* Tabs, QWidget* Owner)
    : TfMySQLConnect(Tabs, Owner, PostgresLinkKind()) {
  setObjectName(QStringLiteral("PostgreSQLConnect"));
  setWindowTitle(QStringLiteral("PostgreSQL Connect"));
}

} // namespace orv::ui
