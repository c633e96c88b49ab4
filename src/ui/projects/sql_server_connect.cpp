/*
 * Edits the login details of a SQL Server connection and moves them between the fields and
 * FDSConnect. RefreshData fills the view through SetViewFromConnection and ShowAuthFields, while
 * UpdateConnect writes it back through SetConnectionFromView. FAuthType, FAuthPicked and
 * FDriverPicked let stored values the lists cannot show survive that round trip until the user
 * picks something. Changes to the server or login empty the list of database names, and committed
 * changes are reported through DetailsHaveChanged. Test results arrive in SetConnectError, which
 * colours the database icon and shows a short line with the detail kept for a click.
 */
#include "ui/projects/sql_server_connect.h"

#include "core/preferences.h"
#include "core/string_list.h"
#include "core/trace_ids.h"
#include "model/sql_connection.h"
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

#include <QtCore/QSignalBlocker>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace orv::ui {


// BuildLayout has to run before SetIconColours, which paints on the icon labels created there.
TfSQLServerConnect::TfSQLServerConnect(TTabManager* Tabs, QWidget* Owner)
    : TfConnectForm(Tabs, Owner) {
  AddTrace(1002);
  setObjectName(QStringLiteral("SQLConnect"));
  setWindowTitle(QStringLiteral("SQLConnect"));
  resize(394, 283);
  QFont font(QStringLiteral("Calibri"));
  font.setPixelSize(15);
  setFont(font);
  BuildLayout();
  SetExpectedServerClass(TServerClass::scSQLServer);
  SetIconColours();
  // The highlight colour is the look's: a new look chooses it again.
  FollowLook(*this, [this] { SetIconColours(); });
  AddDrop(/*WithDB=*/true);
  // The frame starts in its initialising state, in which FieldChanged ignores edits; RefreshData
  // ends that state once the fields hold a connection's values.
  SetInitialiseData(true);
}

// The tool tip of iDB doubles as the failure mark, so the text compared here must stay identical
// to the one SetConnectError sets. FOriginalCol is kept because a later successful test paints the
// icon with it.
void TfSQLServerConnect::SetIconColours() {
  FOriginalCol = IconHighlightColor();
  iSvr->setPixmap(TintedPixmap(ListIcon(0), FOriginalCol, 24));
  // A database icon marking a failed test stays red (the look's red) until the next result.
  const bool failed = iDB->toolTip() == QStringLiteral("Last connection test failed");
  iDB->setPixmap(TintedPixmap(ListIcon(1), failed ? ResultLineColor(false) : FOriginalCol, 24));
}

static QLabel* FrameLabel(const char* Text, QWidget* Parent) {
  return new QLabel(QString::fromUtf8(Text), Parent);
}

// Builds the bands for driver, server, login and database from top to bottom, and connects the
// signals last so that filling the controls here triggers none of the handlers.
void TfSQLServerConnect::BuildLayout() {
  PaintBackground(this, QColor(Qt::white));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  ScrollBox = new QScrollArea(this);
  ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
  ScrollBox->setWidgetResizable(true);
  ScrollBox->setFrameShape(QFrame::NoFrame);
  outer->addWidget(ScrollBox);
  auto* content = new QWidget(ScrollBox);
  content->setAutoFillBackground(false);
  ScrollBox->setWidget(content);
  ScrollBox->viewport()->setAutoFillBackground(false);
  auto* bands = new QVBoxLayout(content);
  bands->setContentsMargins(8, 4, 8, 4);
  bands->setSpacing(2);

  pDriverSelection = new QWidget(content);
  pDriverSelection->setObjectName(QStringLiteral("pDriverSelection"));
  pDriverSelection->setFixedHeight(34);
  PaintBackground(pDriverSelection, QColor(0xE1, 0xF0, 0xFF));
  auto* driver = new QHBoxLayout(pDriverSelection);
  driver->setContentsMargins(4, 2, 4, 2);
  driver->addWidget(FrameLabel("Manual Driver Selection:", pDriverSelection));
  cbDriverType = new QComboBox(pDriverSelection);
  cbDriverType->setObjectName(QStringLiteral("cbDriverType"));
  cbDriverType->setPlaceholderText(QStringLiteral("Driver Type"));
  // The position of an entry is its stored value: the index is cast to and from TADODriverType.
  // "Native Client (2008)" is entry 3 and is saved as 3, so reordering these texts would change
  // what saved connections mean.
  for (const char* entry : {"Auto", "Default (Ole DB)", "Native Client (2005)",
                            "Native Client (2008)", "Native Client (2012)", "Microsoft OLE DB"})
    cbDriverType->addItem(QString::fromLatin1(entry));
  driver->addWidget(cbDriverType, 1);
  // The band opens with a click on the server icon. While it is hidden SetConnectionFromView
  // leaves the stored driver alone.
  pDriverSelection->hide();
  bands->addWidget(pDriverSelection);

  pServer = new QWidget(content);
  pServer->setObjectName(QStringLiteral("pServer"));
  auto* server = new QGridLayout(pServer);
  server->setContentsMargins(0, 2, 0, 2);
  iSvr = new TClickLabel(pServer);
  iSvr->setObjectName(QStringLiteral("iSvr"));
  iSvr->setToolTip(QStringLiteral("Click to choose SQL Server driver"));
  iSvr->OnClick = [this] { ToggleDriverSelection(); };
  cbServer = new TEditComboPanel(pServer);
  cbServer->setObjectName(QStringLiteral("cbServer"));
  cbServer->setToolTip(QStringLiteral("Choose your database server"));
  cbServer->SetFocusOnDrop = true;
  cbAuthType = new QComboBox(pServer);
  cbAuthType->setObjectName(QStringLiteral("cbAuthType"));
  cbAuthType->setToolTip(QStringLiteral("Select SQL Server Authentication type. \r\nOnly newer SQL "
                                        "Server connection drivers support Active Directory"));
  for (const std::string& entry : SqlAuthEntries())
    cbAuthType->addItem(QString::fromStdString(entry));
  // Set before the signal is connected, so this first selection does not count as a choice by the
  // user.
  cbAuthType->setCurrentIndex(0);
  server->setColumnMinimumWidth(0, 26);
  server->setColumnMinimumWidth(1, 112);
  server->addWidget(iSvr, 0, 0, 2, 1, Qt::AlignTop);
  server->addWidget(FrameLabel("Server:", pServer), 0, 1);
  server->addWidget(cbServer, 0, 2);
  server->addWidget(FrameLabel("Authentication:", pServer), 1, 1);
  server->addWidget(cbAuthType, 1, 2);
  server->setColumnStretch(2, 1);
  bands->addWidget(pServer);

  pUserPass = new QWidget(content);
  pUserPass->setObjectName(QStringLiteral("pUserPass"));
  auto* user = new QGridLayout(pUserPass);
  // Lined up with the server band: past its icon column, the same label width.
  user->setContentsMargins(26 + server->horizontalSpacing(), 2, 0, 2);
  user->setColumnMinimumWidth(0, 112);
  lUser = FrameLabel("User Name:", pUserPass);
  eUser = new QLineEdit(pUserPass);
  eUser->setObjectName(QStringLiteral("eUser"));
  lPassword = FrameLabel("Password:", pUserPass);
  lPassword->setObjectName(QStringLiteral("lPassword"));
  ePassword = new QLineEdit(pUserPass);
  ePassword->setObjectName(QStringLiteral("ePassword"));
  ePassword->setEchoMode(QLineEdit::Password);
  cbSave = new QCheckBox(QStringLiteral("Save Password"), pUserPass);
  cbSave->setObjectName(QStringLiteral("cbSave"));
  cbSave->setToolTip(QStringLiteral("Save the password in the project file in encrypted form."));
  user->addWidget(lUser, 0, 0);
  user->addWidget(eUser, 0, 1);
  user->addWidget(lPassword, 1, 0);
  user->addWidget(ePassword, 1, 1);
  user->addWidget(cbSave, 2, 1);
  user->setColumnStretch(1, 1);
  bands->addWidget(pUserPass);

  pDatabase = new QWidget(content);
  pDatabase->setObjectName(QStringLiteral("pDatabase"));
  auto* database = new QGridLayout(pDatabase);
  database->setContentsMargins(0, 2, 0, 2);
  iDB = new TClickLabel(pDatabase);
  iDB->setObjectName(QStringLiteral("iDB"));
  iDB->setToolTip(QStringLiteral("Click to choose SQL Server driver"));
  lDatabase = new TClickLabel(QStringLiteral("Database:"), pDatabase);
  cbDatabase = new TEditComboPanel(pDatabase);
  cbDatabase->setObjectName(QStringLiteral("cbDatabase"));
  cbDatabase->setToolTip(QStringLiteral(
      "Select a database\r\n\r\nEvery display list will refresh in background however depending "
      "on connection speed it might take a little while."));
  // Stays off until EnableDatabaseControls finds a server name, as does the button for a new
  // database.
  cbDatabase->setEnabled(false);
  bCreateDB = new QPushButton(QStringLiteral("+"), pDatabase);
  bCreateDB->setObjectName(QStringLiteral("bCreateDB"));
  bCreateDB->setToolTip(QStringLiteral("Create a new Database on the server"));
  bCreateDB->setFixedWidth(28);
  bCreateDB->setEnabled(false);
  gWait = new QProgressBar(pDatabase);
  gWait->setObjectName(QStringLiteral("gWait"));
  gWait->setMaximumHeight(4);
  gWait->setTextVisible(false);
  gWait->hide();
  lError = new TClickLabel(pDatabase);
  lError->setObjectName(QStringLiteral("lError"));
  QFont error_font(QStringLiteral("Calibri Light"));
  error_font.setPixelSize(13);
  error_font.setUnderline(true);
  lError->setFont(error_font);
  lError->setCursor(Qt::PointingHandCursor);
  lError->hide();
  database->setColumnMinimumWidth(0, 26);
  database->setColumnMinimumWidth(1, 112);
  database->addWidget(iDB, 0, 0);
  database->addWidget(lDatabase, 0, 1);
  database->addWidget(cbDatabase, 0, 2);
  database->addWidget(bCreateDB, 0, 3);
  database->addWidget(gWait, 1, 2, 1, 2);
  lNeedServer = NewNeedServerNote(pDatabase);
  // The note is laid out through its parent widget and shares its grid cells with the progress
  // bar.
  database->addWidget(lNeedServer->parentWidget(), 1, 2, 1, 2);
  database->addWidget(lError, 2, 1, 1, 3);
  database->setColumnStretch(2, 1);
  bands->addWidget(pDatabase);
  bands->addStretch(1);

  // HideError hides the result line but keeps its text, so a click on the icon or caption can
  // bring the last result back. After a startup result the text is empty and the click does
  // nothing.
  auto show_again = [this] {
    if (!lError->text().isEmpty())
      StartErrorTimer(lError);
  };
  iDB->OnClick = show_again;
  lDatabase->OnClick = show_again;
  lError->OnClick = [this] { ShowResultDetail(); };
  // This signal also fires when code changes the index, which is why methods that set the
  // selection themselves block it first.
  connect(cbAuthType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          [this](int) { AuthTypeChanged(); });
  connect(cbDriverType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          [this](int) { FDriverPicked = true; });
  // textEdited follows typing but not setText, so code that fills these fields must clear the
  // database names and report the change itself, as UpdateServerItemInfo does.
  connect(cbServer, &QLineEdit::textEdited, this, [this] { ServerChanged(); });
  // Each keystroke drops the database names, since they belong to the login as it was. The change
  // is reported once, when the field loses focus.
  connect(eUser, &QLineEdit::textEdited, this, [this] {
    AddTrace(1025);
    ClearDatabaseList();
  });
  connect(ePassword, &QLineEdit::textEdited, this, [this] {
    AddTrace(1022);
    ClearDatabaseList();
  });
  connect(cbSave, &QCheckBox::clicked, this, [this] {
    AddTrace(1015);
    HideError();
  });
  connect(bCreateDB, &QPushButton::clicked, this, [this] { CreateDatabase(); });
  for (QWidget* field : {static_cast<QWidget*>(cbServer), static_cast<QWidget*>(eUser),
                         static_cast<QWidget*>(ePassword), static_cast<QWidget*>(cbDatabase)})
    field->installEventFilter(this);
}

// Remembers a field's text when it gains focus and compares it when focus leaves, so that a change
// is reported once per visit and not per keystroke. Typing "sa" over "sa" reports nothing.
bool TfSQLServerConnect::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::FocusIn) {
    if (Watched == cbServer) {
      AddTrace(1017);
      HoldingServer = cbServer->text().toStdString();
      HideError();
    } else if (Watched == eUser) {
      AddTrace(1026);
      HoldingUser = eUser->text().toStdString();
      HideError();
    } else if (Watched == ePassword) {
      AddTrace(1023);
      HoldingPassword = ePassword->text().toStdString();
      HideError();
    } else if (Watched == cbDatabase) {
      HoldingDB = cbDatabase->text().toStdString();
    }
  } else if (Event->type() == QEvent::FocusOut) {
    if (Watched == eUser && eUser->text().toStdString() != HoldingUser) {
      AddTrace(1027);
      FieldChanged();
    } else if (Watched == ePassword && ePassword->text().toStdString() != HoldingPassword) {
      AddTrace(1024);
      FieldChanged();
    } else if (Watched == cbDatabase && cbDatabase->text().toStdString() != HoldingDB) {
      // Reports directly instead of through FieldChanged, so the initialising state does not hold
      // this one back.
      HideError();
      DetailsHaveChanged();
    }
  }
  // The event is passed on in every case; the filter just watches and consumes nothing itself.
  return TfConnectForm::eventFilter(Watched, Event);
}

// Placed by hand: the drop-down lists are pop-ups as wide as their boxes (FitDropPanels).
void TfSQLServerConnect::resizeEvent(QResizeEvent* Event) {
  TfConnectForm::resizeEvent(Event);
  FitDropPanels(cbServer, cbDatabase);
}

// The close is refused while a database request is pending, so the frame stays open until the wait
// is over.
void TfSQLServerConnect::closeEvent(QCloseEvent* Event) {
  AddTrace(1001);
  if (WaitingForDB()) {
    Event->ignore();
    return;
  }
  TfConnectForm::closeEvent(Event);
}

std::string TfSQLServerConnect::GetServerText() const {
  AddTrace(1005);
  return cbServer->text().toStdString();
}

std::string TfSQLServerConnect::GetDatabaseText() const {
  AddTrace(1003);
  return cbDatabase->text().toStdString();
}

void TfSQLServerConnect::GoSetFocus() {
  AddTrace(1006);
  if (cbServer->isEnabled() && cbServer->isVisible())
    cbServer->setFocus();
}

// Showing the band does more than reveal the list: a driver picked there is written to the
// connection only while the band is shown.
void TfSQLServerConnect::ToggleDriverSelection() {
  pDriverSelection->setVisible(!pDriverSelection->isVisible());
}

// Hooks the shared drop-down holder to the two edits. Without a holder the edits stay plain fields
// and nothing else is set up.
void TfSQLServerConnect::LinkDropDownPanels() {
  AddTrace(1020);
  TfConnectForm::LinkDropDownPanels();
  TfDropPanelHolder* container = DropPanelContainers();
  if (!container)
    return;
  // Reparenting makes the frame the holder's owner under Qt's rules; the holder itself stays
  // hidden.
  container->setParent(this);
  container->hide();
  container->AttachServerEdit(cbServer, SLI());
  container->AttachDatabaseEdit(cbDatabase, DBLI());
  cbDatabase->OnDropped = [this](QObject*) { DatabaseDropped(); };
  cbDatabase->OnClosed = [this](QObject*) { DatabaseClosed(); };
  container->PB->hide();
  // A range of 0 to 1 keeps the bar still, whereas 0 to 0 would turn it into a running busy
  // indicator.
  container->PB->setRange(0, 1);
}

void TfSQLServerConnect::SetMapping(bool HasTarget, bool InitMap) {
  AddTrace(1030);
  TfConnectForm::SetMapping(HasTarget, InitMap);
}

int TfSQLServerConnect::SelectedAuthValue() const {
  return SqlAuthEntryToValue(cbAuthType->currentIndex());
}

void TfSQLServerConnect::HideError() {
  AddTrace(1031);
  lError->hide();
}

// Filling the fields from a connection must not look like an edit by the user, hence the early
// return in the initialising state.
void TfSQLServerConnect::FieldChanged() {
  AddTrace(1007);
  if (InitialiseData())
    return;
  HideError();
  DetailsHaveChanged();
}

void TfSQLServerConnect::ClearDatabaseList() {
  ClearDatabaseNames();
}

// A typed name no longer stands for the entry picked from the server list, so that entry is
// forgotten first; UpdateServerItemInfo then has nothing to copy over the typed text.
void TfSQLServerConnect::ServerChanged() {
  AddTrace(1016);
  if (SLI())
    SLI()->ActiveServerItem = nullptr;
  ClearDatabaseList();
  EnableDatabaseControls();
  DetailsHaveChanged();
}

// Marks the kind as chosen by the user, which allows SetConnectionFromView to replace the stored
// one. Server and database stay as typed because EnsureSetData is false.
void TfSQLServerConnect::AuthTypeChanged() {
  FAuthPicked = true;
  ClearDatabaseList();
  SetViewFromConnection(SelectedAuthValue(), /*EnsureSetData=*/false);
}

// Names already in memory are shown at once; with none, or without a list to show them in, they
// are requested from the server.
void TfSQLServerConnect::DatabaseDropped() {
  AddTrace(1014);
  HideError();
  // Noted so that DatabaseClosed can tell whether anything was picked while the panel was open.
  HoldingDB = cbDatabase->text().toStdString();
  if (DatabaseList() && DatabaseList()->Count() > 0 && DBLI())
    DBLI()->DoDropDown();
  else
    RequestDatabaseList(this);
}

// Closing the panel without a new choice reports no change, but the list is told of the closing
// either way.
void TfSQLServerConnect::DatabaseClosed() {
  AddTrace(1013);
  if (cbDatabase->text().toStdString() != HoldingDB) {
    HideError();
    DetailsHaveChanged();
  }
  if (DBLI())
    DBLI()->OnClosed();
}

// Shows the login fields the authentication kind uses and decides where their contents come from.
// It reads FDSConnect without a check, so it relies on SetViewFromConnection having made sure
// there is a connection.
void TfSQLServerConnect::ShowAuthFields(int AuthValue, bool FromConnection, bool EnsureSetData) {
  const TSqlAuthFields fields = SqlAuthFields(AuthValue);
  lUser->setVisible(fields.ShowUser);
  eUser->setVisible(fields.ShowUser);
  lPassword->setVisible(fields.ShowPassword);
  ePassword->setVisible(fields.ShowPassword);
  cbSave->setVisible(fields.ShowPassword);
  if (fields.ShowUser) {
    // While a picked server entry is being applied the fields are only shown; UpdateServerItemInfo
    // fills them from the entry afterwards.
    if (!FromConnection)
      return;
    eUser->setText(QString::fromStdString(FDSConnect->UserName()));
    // A kind with a user but no password shows an empty password and an unticked box, even if the
    // connection still holds older values.
    ePassword->setText(fields.PasswordEmpty ? QString()
                                            : QString::fromStdString(FDSConnect->Password()));
    cbSave->setChecked(!fields.PasswordEmpty && FDSConnect->SavePassword());
    return;
  }
  // A kind without a user empties the hidden fields, except during an internal change, when the
  // caller sets them itself.
  if (fields.ClearsUser && (EnsureSetData || !InternalAuthChange)) {
    eUser->clear();
    ePassword->clear();
    cbSave->setChecked(false);
  }
}

// With EnsureSetData the whole view is taken from the connection. Without it only the login fields
// follow the new kind, and server, database and driver keep what the user entered.
void TfSQLServerConnect::SetViewFromConnection(int NewAuthType, bool EnsureSetData) {
  AddTrace(1021);
  HideError();
  auto* sql = dynamic_cast<TSQLConnection*>(FDSConnect);
  if (!sql)
    return;
  // Without the block, setting the index below would run AuthTypeChanged, which calls back into
  // this method and marks the stored kind as picked by the user.
  const QSignalBlocker block_auth(cbAuthType);
  if (EnsureSetData) {
    // The kind is kept as stored, since the list may show another entry for it;
    // SetConnectionFromView writes this value back until the user picks one.
    FAuthType = sql->AuthType();
    cbServer->setText(QString::fromStdString(sql->ServerName()));
    cbDatabase->setText(QString::fromStdString(sql->Database()));
    // An out-of-range driver opens at the first entry and is kept until one is picked.
    const int driver = static_cast<int>(Ord(sql->DriverType));
    const QSignalBlocker block_driver(cbDriverType);
    // With six entries a stored value of 7 shows entry 0, and as FDriverPicked is false the 7 is
    // not overwritten on the next save.
    cbDriverType->setCurrentIndex(driver >= 0 && driver < cbDriverType->count() ? driver : 0);
    FDriverPicked = false;
    cbAuthType->setCurrentIndex(sql->DisplayAuthType());
    FAuthPicked = false;
  }
  // True for a full load and for a choice made by the user; false only while a server entry is
  // being applied without a full load.
  const bool from_connection = EnsureSetData || !InternalAuthChange;
  ShowAuthFields(NewAuthType, from_connection, EnsureSetData);
}

// The initialising state surrounds the whole fill, so focus changes along the way are not reported
// as edits.
void TfSQLServerConnect::RefreshData() {
  AddTrace(1028);
  auto* sql = dynamic_cast<TSQLConnection*>(FDSConnect);
  if (!sql)
    return;
  SetInitialiseData(true);
  SetViewFromConnection(static_cast<int>(Ord(sql->AuthMode())), /*EnsureSetData=*/true);
  EnableDatabaseControls();
  SetInitialiseData(false);
}

// Writes the fields to any connection given, be it the frame's own or a copy target. A connection
// of another kind receives the server name and nothing else.
void TfSQLServerConnect::SetConnectionFromView(TBaseConnection& AConnect) {
  AConnect.SetServerName(cbServer->text().toStdString());
  auto* sql = dynamic_cast<TSQLConnection*>(&AConnect);
  if (!sql)
    return;
  // Without a selected entry the user name, password and save mark in the connection are left as
  // they are. A stored kind missing from the list, say 9, is written back as 9 until the user
  // picks an entry.
  const bool selected = cbAuthType->currentIndex() >= 0;
  // The stored kind stays until the user picks an entry (a kind the list lacks included).
  sql->SetAuthType(selected && (FAuthPicked || FAuthType < 0) ? SelectedAuthValue() : FAuthType);
  FAuthType = sql->AuthType();
  if (selected) {
    // Three cases follow: user name alone, user name with password, or neither. What the kind does
    // not use is cleared in the connection, so credentials of an earlier kind do not linger there.
    const TSqlAuthFields fields = SqlAuthFields(sql->AuthType());
    if (fields.ShowUser && fields.PasswordEmpty) {
      sql->SetUserName(eUser->text().toStdString());
      sql->SetPassword("");
      sql->SetSavePassword(false);
    } else if (fields.ShowUser) {
      sql->SetUserName(eUser->text().toStdString());
      sql->SetPassword(ePassword->text().toStdString());
      sql->SetSavePassword(cbSave->isChecked());
    } else {
      sql->SetUserName("");
      sql->SetPassword("");
      sql->SetSavePassword(false);
    }
  }
  sql->SetDatabase(cbDatabase->text().toStdString());
  // isVisibleTo asks whether the band would show if the frame did, so a driver picked earlier
  // still counts while the frame itself is hidden.
  if (pDriverSelection->isVisibleTo(this) && cbDriverType->currentIndex() >= 0 && FDriverPicked)
    sql->DriverType = static_cast<TADODriverType>(cbDriverType->currentIndex());
}

// The setters run in order, so when one throws, the values written before it stay in the
// connection and the refresh of the database controls is skipped.
void TfSQLServerConnect::UpdateConnect() {
  AddTrace(1034);
  if (!FDSConnect)
    return;
  try {
    SetConnectionFromView(*FDSConnect);
    EnableDatabaseControls();
  } catch (const std::exception& Error) {
    // A setter refused a value: the view keeps it and the check that follows reports it.
    SetConnectError(std::string("Connection Error (More...)|") + Error.what());
  }
}

// A name made up of blanks counts as no server. Creating a database also needs a current project,
// and one that is not a data comparison.
void TfSQLServerConnect::EnableDatabaseControls() {
  AddTrace(1035);
  const bool has_server = !cbServer->text().trimmed().isEmpty();
  cbDatabase->setEnabled(has_server);
  ShowNeedServerNote(*lNeedServer, !has_server);
  bCreateDB->setVisible(has_server);
  bCreateDB->setEnabled(has_server && CurrentProject() &&
                        CurrentProject()->ProjectType() != TProjectType::ptDataCompare);
}

// The fields go to the connection first and the check reads them from there, so each call also
// updates the connection. One fault is reported at a time, the server before the user; a missing
// database is no fault here.
bool TfSQLServerConnect::ValidateDetails(bool WithMsgs) {
  AddTrace(1038);
  UpdateConnect();
  auto* sql = dynamic_cast<TSQLConnection*>(FDSConnect);
  if (!sql)
    return false;
  std::string fault;
  if (!IsFilled(sql->ServerName()))
    fault = "Server Name not defined";
  else if (SqlAuthNeedsUser(static_cast<int>(Ord(sql->AuthMode()))) && !IsFilled(sql->UserName()))
    fault = "User Name not defined";
  if (fault.empty())
    return true;
  if (WithMsgs)
    SetConnectError(fault);
  return false;
}

// Stricter than ValidateDetails, as a database must be named too. The cast is needed because that
// check writes the fields to the connection.
bool TfSQLServerConnect::GetIsComplete() const {
  auto* self = const_cast<TfSQLServerConnect*>(this);
  return self->ValidateDetails(/*WithMsgs=*/false) && !cbDatabase->text().isEmpty();
}

// Sorts a result into three displays: a startup result clears the line, a failure turns line and
// icon red, and everything else, an empty value included, is shown as a success.
void TfSQLServerConnect::SetConnectError(const std::string& Value) {
  AddTrace(1029);
  TfConnectForm::SetConnectError(Value);
  if (Value == kStartupResult) {
    lError->clear();
    lError->hide();
    return;
  }
  if (!Value.empty() && !IsResultOK(Value)) {
    // In a failure such as "Connection Error (More...)|reason" the short line and the detail are
    // taken separately. Without a bar the whole text serves as the detail.
    FResultDetail = Value.find('|') == std::string::npos ? Value : ui::ResultDetail(Value);
    SetResultLine(lError, ResultShortLine(Value), ResultLineColor(false));
    iDB->setPixmap(TintedPixmap(ListIcon(1), ResultLineColor(false), 24));
    iDB->setToolTip(QStringLiteral("Last connection test failed"));
    StartErrorTimer(lError);
    return;
  }
  // The first three characters of a success text are left out of the detail; a text of three
  // characters or fewer leaves the detail empty.
  FResultDetail = Value.size() > 3 ? Value.substr(3) : std::string();
  SetResultLine(lError, "Test connection successful", ResultLineColor(true));
  iDB->setPixmap(TintedPixmap(ListIcon(1), FOriginalCol, 24));
  // Clearing the tool tip also ends the failure mark that SetIconColours looks for, so a later
  // change of look paints the icon in its normal colour.
  iDB->setToolTip(QString());
  StartErrorTimer(lError);
}

void TfSQLServerConnect::ShowResultDetail() {
  AddTrace(1019);
  HideError();
  QWidget* region = DataSourceForm ? DataSourceForm : this;
  Dlg().MsgOk(region, FResultDetail, TMsgDlgType::mtInformation, "Connection Result");
}

// Opens the panel by itself when the names arrive, but just for the interactive sign-in and if it
// is not already open; with other kinds the panel stays as the user left it.
void TfSQLServerConnect::DatabaseListLoaded() {
  auto* sql = dynamic_cast<TSQLConnection*>(FDSConnect);
  if (sql && sql->AuthMode() == TSQLAuthType::satADInteractive && !cbDatabase->Showing())
    cbDatabase->ShowPanel();
}

// Stores the login in a remembered server entry. The old credentials are cleared first, so an
// entry saved under a kind without a user keeps none. The password goes in only if the general
// setting allows it, whatever the "Save Password" box says.
void TfSQLServerConnect::UpdateServerItem(TServerListItem& Item) {
  AddTrace(1036);
  Item.UserName.clear();
  Item.Password.clear();
  Item.SavePassword = false;
  auto* sql = dynamic_cast<TSQLConnection*>(FDSConnect);
  if (sql && SqlAuthNeedsUser(static_cast<int>(Ord(sql->AuthMode())))) {
    Item.UserName = eUser->text().toStdString();
    const TGeneralSettings* general = SystemSettings() ? SystemSettings()->GeneralSettings() : nullptr;
    if (general && general->SavePassWithServer) {
      Item.Password = ePassword->text().toStdString();
      Item.SavePassword = true;
    }
  }
  Item.ServerName = cbServer->text().toStdString();
  Item.ServerClass = ServerClass();
  Item.Port = 0;
}

// Fills the view from the entry picked in the server list, then clears the database names and
// reports the change itself, because setText does not trigger the handlers for typing.
void TfSQLServerConnect::UpdateServerItemInfo() {
  AddTrace(1037);
  TServerListItem* entry = SLI() ? SLI()->ActiveServerItem : nullptr;
  if (!entry)
    return;
  // The kind is derived from the entry's user name: with one, list entry 1 is selected, without
  // one, entry 0.
  const bool with_user = !entry->UserName.empty();
  {
    const QSignalBlocker block(cbAuthType);
    cbAuthType->setCurrentIndex(with_user ? 1 : 0);
    // The blocked signal would have set this mark; without it the next write would put the former
    // kind back into the connection.
    FAuthPicked = true;
  }
  cbServer->setText(QString::fromStdString(entry->ServerName));
  // While this is up, ShowAuthFields neither reads the connection's login nor clears the fields,
  // so the entry's own values set below are the ones that count.
  InternalAuthChange = true;
  SetViewFromConnection(with_user ? 1 : 0, /*EnsureSetData=*/false);
  InternalAuthChange = false;
  eUser->setText(QString::fromStdString(entry->UserName));
  ePassword->setText(QString::fromStdString(entry->Password));
  cbSave->setChecked(entry->SavePassword);
  // A list that shows servers alone has no database to offer, so the field is emptied and not left
  // with one from the previous server.
  cbDatabase->setText(SLI()->GetServerOnly() ? QString()
                                              : QString::fromStdString(entry->DatabaseName));
  ClearDatabaseList();
  EnableDatabaseControls();
  DetailsHaveChanged();
}

void TfSQLServerConnect::CopyConnect(TBaseConnection& TargetConnect) {
  AddTrace(1032);
  SetConnectionFromView(TargetConnect);
}

// Exchanges the details of the two connections through a held copy and then redraws this frame.
// With S1 here and S2 there, S1 is held, this side takes S2 and the target takes S1 from the copy.
void TfSQLServerConnect::SwitchConnect(TBaseConnection& TargetConnect) {
  AddTrace(1033);
  auto* sql = dynamic_cast<TSQLConnection*>(FDSConnect);
  if (!sql)
    return;
  // Typed but unsaved values must be in the connection before the copy is made, or the exchange
  // would pass on the older ones.
  UpdateConnect();
  InternalAuthChange = true;
  TSQLConnection held;
  held.SetServerName(sql->ServerName());
  held.SetUserName(sql->UserName());
  held.SetPassword(sql->Password());
  held.SetAuthType(sql->AuthType());
  held.SetSavePassword(sql->SavePassword());
  held.SetDatabase(sql->Database());
  held.DriverType = sql->DriverType;
  held.AppHandle = sql->AppHandle;
  sql->SetServerName(TargetConnect.ServerName());
  sql->SetUserName(TargetConnect.UserName());
  sql->SetPassword(TargetConnect.Password());
  // A target of another kind exchanges server, user and password only; the kind of login, database
  // and driver on this side then stay as they were.
  auto* other = dynamic_cast<TSQLConnection*>(&TargetConnect);
  if (other) {
    sql->SetAuthType(other->AuthType());
    sql->SetSavePassword(other->SavePassword());
    sql->SetDatabase(other->Database());
    sql->DriverType = other->DriverType;
    sql->AppHandle = other->AppHandle;
  }
  TargetConnect.SetServerName(held.ServerName());
  TargetConnect.SetUserName(held.UserName());
  TargetConnect.SetPassword(held.Password());
  if (other) {
    other->SetAuthType(held.AuthType());
    other->SetSavePassword(held.SavePassword());
    other->SetDatabase(held.Database());
    other->DriverType = held.DriverType;
    other->AppHandle = held.AppHandle;
  }
  // The view has to be redrawn before the final UpdateConnect; in the other order the old field
  // contents would be written over the values just received.
  SetViewFromConnection(static_cast<int>(Ord(sql->AuthMode())), /*EnsureSetData=*/true);
  InternalAuthChange = false;
  UpdateConnect();
}

// The fields are saved first so that the dialog works with the server and login now on screen.
// Without a controller or a connection nothing opens.
void TfSQLServerConnect::CreateDatabase() {
  AddTrace(1009);
  HideError();
  UpdateConnect();
  if (!Tabs() || !FDSConnect)
    return;
  QWidget* region = DataSourceForm ? DataSourceForm->window() : window();
  int result = 0;
  try {
    result = TfNewDatabase::Execute(*Tabs(), this, *FDSConnect,
                                            cbServer->text().toStdString(), region);
  } catch (const std::exception& Error) {
    // The server's defaults could not be asked for (the controller says why).
    SetConnectError(std::string("Connection Error (More...)|") + Error.what());
    return;
  }
  // The dialog packs its parts with quotes around a name holding a blank, a comma or a quote:
  // the name is the first part as read back, not the text before the first comma.
  const std::vector<std::string> parts = ReadCreateInfo(FDSConnect->CreateInfo);
  // The name is taken over only for a result of 1 with at least two parts and a first part that is
  // not empty; otherwise the database field stays as it was.
  if (result != 1 || parts.size() < 2 || parts.front().empty())
    return;
  // Field and connection are both set, because changing the text from code does not write it to
  // the connection.
  cbDatabase->setText(QString::fromStdString(parts.front()));
  FDSConnect->SetDatabase(parts.front());
  Dlg().Toast("Your Database was successfully created.", 6000);
}

} // namespace orv::ui
