/*
 * Keeps a connection frame's fields, its connection object and its two drop-down lists in step.
 * Field changes are gathered into one queued UpdateConnect, which the derived frame supplies. A
 * database-list request writes and checks the fields, runs through the tab manager and comes back
 * in DoLoadDatabases, which fills the list and remembers the server. FWaitingForDB marks a request
 * that is out, and FInitialiseData and InternalAuthChange hold back writes while code sets the
 * controls. AddDrop has to run before LinkDropDownPanels, so that the lists' own controls can be
 * told from connection fields.
 */
#include "ui/projects/connect_form.h"

#include "core/string_list.h"
#include "core/text_compare.h"
#include "core/trace_ids.h"
#include "model/connection.h"
#include "model/map_list.h"
#include "model/sql_connection.h"
#include "project/base_project.h"
#include "ui/base/window_events.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/projects/connect_rules.h"
#include "ui/projects/db_list_info.h"
#include "ui/projects/drop_panel_holder.h"
#include "ui/projects/server_list_info.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"

#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace orv::ui {

TfConnectForm::TfConnectForm(TTabManager* Tabs, QWidget* Owner)
    : QWidget(Owner), FTabs(Tabs) {
  setWindowFlag(Qt::FramelessWindowHint);
  // Until AddDrop clears this flag, field changes write nothing and DetailsHaveChanged marks
  // nothing, so building the controls does not count as an edit.
  FInitialiseData = true;
}

TfConnectForm::~TfConnectForm() {
  // The derived part is already gone here, so the CommandsCancelled reached from this call is the
  // base's empty one; a frame that needs its own must cancel in its own destructor.
  CancelCommands();
  if (FETimer)
    FETimer->stop();
}

void TfConnectForm::CancelCommands() {
  if (FTabs)
    FTabs->CancelRunCmd(this);
  // A forgotten command brings no result to clear the flag, and a flag left set would make the
  // next RequestDatabaseList only show the waiting state.
  FWaitingForDB = false;
  CommandsCancelled();
}

void TfConnectForm::ForgetConnection() {
  CancelCommands();
  // A write still queued by FieldChanged tests this pointer when it runs, so it does nothing after
  // this.
  FDSConnect = nullptr;
}

void TfConnectForm::ClearDatabaseNames() {
  if (FDatabaseList)
    FDatabaseList->Clear();
  FLastDatabaseList.clear();
  // The open list lets go of the old names too, so that none of them can be picked; while a
  // request is out, its waiting state stays.
  if (FDBLI && FDatabaseList && !FWaitingForDB)
    FDBLI->Load();
}

void TfConnectForm::SetDSConnect(TBaseConnection* Value) {
  // Nil does not detach the frame; ForgetConnection does that.
  if (!Value)
    return;
  FDSConnect = Value;
  RefreshData();
}

void TfConnectForm::SetConnectError(const std::string& Value) { FConnectError = Value; }

void TfConnectForm::LinkDropDownPanels() {
  InternalAuthChange = false;
  WatchFields();
}

QLabel* TfConnectForm::NewNeedServerNote(QWidget* Parent) {
  auto* box = new QWidget(Parent);
  box->setObjectName(QStringLiteral("pNeedServer"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  auto* note = new QLabel(QStringLiteral("Type a server first: its databases are chosen from it"), box);
  note->setObjectName(QStringLiteral("lNeedServer"));
  note->setWordWrap(true);
  note->setForegroundRole(QPalette::PlaceholderText);
  column->addWidget(note);
  box->hide();
  return note;
}

// Works on the box around the label, since NewNeedServerNote hides the box and not the label. The
// note must therefore still have that box as its parent.
void TfConnectForm::ShowNeedServerNote(QLabel& Note, bool Show) { Note.parentWidget()->setVisible(Show); }

void TfConnectForm::WatchFields() {
  // A second pass would connect each field twice. The search covers the controls that exist now,
  // so a field created later is not watched.
  if (FFieldsWatched)
    return;
  FFieldsWatched = true;
  // The drop-down lists' own controls are not connection fields.
  auto is_field = [this](const QWidget* Widget) {
    // Walks up from the control to the frame; meeting the drop-down holder on the way means the
    // control belongs to a list.
    for (const QWidget* at = Widget; at && at != this; at = at->parentWidget())
      if (at == FDropPanelContainers)
        return false;
    return true;
  };
  for (QLineEdit* edit : findChildren<QLineEdit*>())
    if (is_field(edit))
      connect(edit, &QLineEdit::textChanged, this, [this] { FieldChanged(); });
  for (QAbstractButton* button : findChildren<QAbstractButton*>())
    if (is_field(button) && button->isCheckable())
      connect(button, &QAbstractButton::toggled, this, [this] { FieldChanged(); });
  for (QComboBox* box : findChildren<QComboBox*>())
    if (is_field(box))
      connect(box, &QComboBox::currentIndexChanged, this, [this] { FieldChanged(); });
  for (QSpinBox* box : findChildren<QSpinBox*>())
    if (is_field(box))
      connect(box, &QSpinBox::valueChanged, this, [this] { FieldChanged(); });
}

void TfConnectForm::FieldChanged() {
  // While a write is queued, further changes join it: a pick that alters three fields leads to one
  // UpdateConnect, which reads all three.
  if (FInitialiseData || InternalAuthChange || !FDSConnect || FWriteQueued)
    return;
  FWriteQueued = true;
  // Once the change's own handlers have run (a switch that fills its fields, a pick).
  QTimer::singleShot(0, this, [this] {
    FWriteQueued = false;
    // Tested again because the connection may have been forgotten, or a fill begun, since the
    // write was queued. The timer is bound to the frame, so it does not fire once the frame is
    // destroyed.
    if (FDSConnect && !FInitialiseData && !InternalAuthChange)
      UpdateConnect();
  });
}

void TfConnectForm::CopyConnect(TBaseConnection& /*TargetConnect*/) {}

void TfConnectForm::SwitchConnect(TBaseConnection& /*TargetConnect*/) {}

void TfConnectForm::SetMapping(bool HasTarget, bool /*InitMap*/) { FHasTarget = HasTarget; }

void TfConnectForm::DetailsHaveChanged() {
  if (!FInitialiseData)
    FConnectChanged = true;
}

void TfConnectForm::SetServerList(TServerList* Value) {
  FServerList = Value;
  // The list may arrive before or after AddDrop: AddDrop passes on the stored pointer, and this
  // line updates a drop-down that already exists.
  if (FSLI)
    FSLI->ServerList = Value;
}

TServerClass TfConnectForm::ServerClass() const {
  return ServerClassOf(FDSConnect, FExpectedServerClass);
}

void TfConnectForm::AddDrop(bool WithDB) {
  SetConnectError(kStartupResult);
  FLastDatabaseList.clear();
  FWaitingForDB = false;
  FConnectChanged = false;
  FInitialiseData = false;
  if (!FDropPanelContainers)
    FDropPanelContainers = new TfDropPanelHolder(this);
  FSLI = FDropPanelContainers->CreateSLI();
  // Placed by hand: a pop-up's first size; FitDropPanels widens it to its box.
  FDropPanelContainers->ServerDropDownPanel->resize(250, 200);
  FSLI->SetEmptyListMsg("Enter the server name or IP address");
  FSLI->ShowServerClass = ServerClass();
  FSLI->ServerList = FServerList;
  FSLI->SelectedServerItem = [this](QObject* Sender) { SelectedAServer(Sender); };
  if (!WithDB)
    return;
  FDBLI = FDropPanelContainers->CreateDBLI();
  FDatabaseList = std::make_unique<TStringList>();
  // The drop-down gets a plain pointer while the frame keeps ownership, so names are changed
  // inside this list object and the object itself is not replaced.
  FDBLI->DatabaseList = FDatabaseList.get();
  FDBLI->SetSelectedDBItem([this](QObject* Sender) { SelectedADB(Sender); });
  // Shown in the open list while it holds no names (a list that failed to come, or one
  // emptied by a change of the sign-in), never an empty white box.
  FDBLI->SetEmptyListMsg(kEmptyDatabaseListMsg);
  // Placed by hand: a pop-up's first size; FitDropPanels widens it to its box.
  FDropPanelContainers->DBDropDownPanel->resize(251, 200);
}

void TfConnectForm::FitDropPanels(const QWidget* ServerBox, const QWidget* DatabaseBox) {
  if (!FDropPanelContainers)
    return;
  // The lists drop under their boxes as pop-ups, never narrower than their first widths; their
  // heights stay.
  QWidget* server = FDropPanelContainers->ServerDropDownPanel;
  QWidget* database = FDropPanelContainers->DBDropDownPanel;
  // The width is the larger of the two: a box 180 wide gives a list of 250, a box 320 wide gives
  // 320.
  if (ServerBox && server) // Placed by hand: a pop-up as wide as its box.
    server->resize(std::max(ServerBox->width(), 250), server->height());
  if (DatabaseBox && database) // Placed by hand: a pop-up as wide as its box.
    database->resize(std::max(DatabaseBox->width(), 251), database->height());
}

bool TfConnectForm::AddMapItem(const std::string& Value, bool IsTarget) {
  if (!FProject || !FProject->MapList())
    return false;
  TMapList& map = *FProject->MapList();
  TMapItem* item = nullptr;
  // An empty map gets its default item here; otherwise only the first item is considered, and it
  // is left untouched if it is not the default one.
  if (map.Count() == 0) {
    item = map.Add();
    item->IsDefaultItem = true;
  } else {
    item = map.GetItem(0);
  }
  if (!item->IsDefaultItem)
    return false;
  std::string name = Value;
  // The login sa is entered as the schema dbo, for SQL connections only; other names pass
  // unchanged. With no connection the cast gives nil and the name also stays.
  if (dynamic_cast<TSQLConnection*>(FDSConnect) && SameText(Value, "sa"))
    name = "dbo";
  if (IsTarget)
    item->SetTargetName(name);
  else
    item->SetSourceName(name);
  item->ObjectType = TMapType::mtSchema;
  // Built after the new name is set, so it holds both current sides, such as "dbo,hr" for source
  // dbo and target hr.
  item->Orignal = item->SourceName() + "," + item->TargetName();
  return true;
}

void TfConnectForm::SelectedAServer(QObject* /*Sender*/) { UpdateServerItemInfo(); }

void TfConnectForm::SelectedADB(QObject* /*Sender*/) {
  if (!FServerList)
    return;
  const int index = FServerList->IndexOf(GetServerText(), ServerClass(), /*IgnoreCase=*/true);
  // A database is remembered only under a server that is already listed; for an unlisted one the
  // pick changes no entry.
  if (index < 0)
    return;
  if (TServerListItem* entry = FServerList->AddDB(index, GetDatabaseText()))
    UpdateServerItem(*entry);
}

void TfConnectForm::ServerConnected() {
  // An entry picked from the list is refreshed in place. A typed server is added only if its
  // trimmed name is not found for this server class, and an entry found that way is left as it is.
  if (FSLI && FSLI->ActiveServerItem) {
    UpdateServerItem(*FSLI->ActiveServerItem);
    return;
  }
  if (!FServerList)
    return;
  const std::string server = TrimmedText(GetServerText());
  if (server.empty())
    return;
  if (FServerList->IndexOf(server, ServerClass(), /*IgnoreCase=*/true) >= 0)
    return;
  TServerListItem* entry = FServerList->Add();
  entry->ServerClass = ServerClass();
  UpdateServerItem(*entry);
}

void TfConnectForm::StartErrorTimer(QWidget* HighlightItem) {
  if (!FETimer) {
    FETimer = new QTimer(this);
    FETimer->setInterval(kResultHideMs);
    FETimer->setSingleShot(false);
    connect(FETimer, &QTimer::timeout, this, &TfConnectForm::ErrorTimerTick);
  }
  FActiveHighlightItem = HighlightItem;
  if (qobject_cast<QLabel*>(HighlightItem))
    HighlightItem->setVisible(true);
  // Starting a running timer begins its interval again, so a new result gets the full
  // kResultHideMs.
  FETimer->start();
}

void TfConnectForm::ErrorTimerTick() {
  if (qobject_cast<QLabel*>(FActiveHighlightItem)) {
    FActiveHighlightItem->setVisible(false);
    FActiveHighlightItem = nullptr;
  }
  // The timer repeats, so it has to be stopped here or it would keep ticking with nothing to hide.
  if (FETimer)
    FETimer->stop();
}

void TfConnectForm::DoConnectError(TStatusResult AStatus, TConnectSide ConnectSide,
                                   const std::string& Message, bool ShowOK) {
  // Some statuses may give no text; the previous result then stays.
  if (auto text = ConnectResultText(AStatus, ConnectSide, Message, ShowOK))
    SetConnectError(*text);
}

void TfConnectForm::RequestDatabaseList(QObject* /*Sender*/) {
  if (!FDBLI)
    return;
  if (FWaitingForDB) {
    FDBLI->Processing(/*TurnOff=*/false);
    return;
  }
  // The fields are written first, so that the check and the command see what is typed even if a
  // queued write has not run yet.
  UpdateConnect();
  if (!ValidateDetails(/*WithMsgs=*/true)) {
    FDBLI->ShowError("Load failed due to validate error");
    return;
  }
  if (!FTabs || !FDSConnect)
    return;
  // Set before the command starts, so that a result delivered during the call clears the flag for
  // good and is not overwritten afterwards.
  FWaitingForDB = true;
  FDBLI->Processing(/*TurnOff=*/false);
  try {
    FTabs->RunCmdAction(this, TCUAction::taLoadDatabases, FDSConnect,
                        [this](int ATabID, TCUAction Action, TConnectSide Side, TCommandData& Data,
                               const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) {
                          DoLoadDatabases(ATabID, Action, Side, Data, AProject, AStatus, DoCancel);
                        });
  } catch (const std::exception& Error) {
    // The controller could not start the command (it says why): no result will come.
    FWaitingForDB = false;
    FDBLI->Processing(/*TurnOff=*/true);
    FDBLI->ShowError("Database server failed to return list");
    SetConnectError(std::string("Connection Error (More...)|") + Error.what());
  }
}

void TfConnectForm::DoLoadDatabases(int /*ATabID*/, TCUAction /*Action*/, TConnectSide ConnectSide,
                                    TCommandData& Data, const TBaseProject* /*AProject*/,
                                    TStatusResult AStatus, bool& /*DoCancel*/) {
  FWaitingForDB = false;
  if (!FDBLI || !FDatabaseList)
    return;
  FDBLI->Processing(/*TurnOff=*/true);
  const std::string text = CommandText(Data);
  // The same answer again leaves a filled list alone. The count matters too: after
  // ClearDatabaseNames the list is empty, so an identical answer still fills it.
  if (FDatabaseList->Count() > 0 && text == FLastDatabaseList)
    return;
  FLastDatabaseList = text;
  switch (AStatus) {
  case TStatusResult::srCmdFail:
  case TStatusResult::srCmdFailErr:
    SetConnectError(text);
    FDBLI->ShowError("Database server failed to return list");
    return;
  case TStatusResult::srNotSupported:
  case TStatusResult::srConnectFail:
  case TStatusResult::srConnectError:
  case TStatusResult::srConnectInvalid:
    // These failures, like the two above, return before the list is cleared, so names loaded
    // earlier remain and the server is not remembered.
    DoConnectError(AStatus, ConnectSide, text, /*ShowOK=*/false);
    return;
  default:
    break;
  }
  FDatabaseList->Clear();
  if (!text.empty())
    FDatabaseList->SetCommaText(text);
  else
    FDBLI->ShowError("No databases found on server");
  FDBLI->DoDropDown();
  ServerConnected();
  DatabaseListLoaded();
  // A database the box names that the list lacks (the server or the sign-in changed under
  // it) is said next to the box; the name stays for the user to mend or keep.
  const std::string chosen = TrimmedText(GetDatabaseText());
  if (chosen.empty() || FDatabaseList->Count() == 0)
    return;
  // With "HR,Stock" loaded and Payroll in the box, the loop finds no match and the message below
  // is set; a match returns without touching the result text.
  for (int i = 0; i < FDatabaseList->Count(); ++i)
    if (SameText((*FDatabaseList)[i], chosen))
      return;
  SetConnectError("Database not listed|The server lists no database named " + chosen +
                  " for these connection details.");
}

void TfConnectForm::LoadServers(QObject* /*CallForm*/, const std::string& DBList, bool Failed) {
  // Only a fault is used here; the text of a successful server list is ignored.
  if (Failed)
    SetConnectError(DBList);
}

void TfConnectForm::LoadDatabases(QObject* /*CallForm*/, const std::string& DBList, bool Failed) {
  // DoLoadDatabases takes the data by reference, so it needs a named copy. The tab number, project
  // and cancel flag are placeholders that it does not read.
  TCommandData data = DBList;
  bool cancel = false;
  DoLoadDatabases(-1, TCUAction::taLoadDatabases, TConnectSide::csiSource, data, nullptr,
                  Failed ? TStatusResult::srCmdFail : TStatusResult::srCmdSuccess, cancel);
}

QColor TfConnectForm::IconHighlightColor() const {
  // AsColor is used only when a colour list exists; without one the first of its two colours is
  // taken.
  if (!ColorList())
    return ToQColor(0xBB6A34);
  return ToQColor(TColorList::AsColor(0xBB6A34, 0xFF9E5E));
}

bool TfConnectForm::event(QEvent* Event) {
  if (Event->type() == EventType(wmDriverToggle)) {
    // The message ends here even in a frame whose ToggleDriverSelection does nothing.
    ToggleDriverSelection();
    return true;
  }
  return QWidget::event(Event);
}

void TfConnectForm::closeEvent(QCloseEvent* Event) {
  // Closing need not destroy the frame, so pending commands are dropped here as well as in the
  // destructor.
  CancelCommands();
  QWidget::closeEvent(Event);
}

} // namespace orv::ui
