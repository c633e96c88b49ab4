// The connection frame base through the SQL Server frame: database lists, result texts and
// their timer, remembered servers, the default schema map entry; then the SQL Server frame's
// sign-in kinds, checks, driver band and swap.

#include "core/preferences.h"
#include "core/string_list.h"
#include "core/trace_ids.h"
#include "model/map_list.h"
#include "model/mysql_connection.h"
#include "model/sql_connection.h"
#include "project/data_compare_project.h"
#include "ui/base/window_events.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/dialogs/std_dlg.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/projects/click_label.h"
#include "ui/projects/db_list_info.h"
#include "ui/projects/drop_panel_holder.h"
#include "ui/projects/server_list_info.h"
#include "ui/projects/sql_server_connect.h"

#include "connect_frames_fixture.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <functional>

namespace orv::ui {
namespace {

// Drives a SQL Server connection frame over a connection the test owns, and compares what the
// widgets show with what the connection, the remembered servers in FServers and the schema map of
// FProject hold. Commands the frame sends are recorded in FFake->Calls, and the test plays the
// server by calling Answer, so a request stays outstanding until the test ends it. View and
// connection are separate states: UpdateConnect writes the fields into the connection and
// RefreshData fills them from it. Several tests therefore change one side first and check that the
// other follows, or stays as it was.
class ConnectFormTest : public test::ConnectFramesTest {
protected:
  // The connection is filled before the frame is made, because a new frame takes its first view
  // from it. Sign-in kind 1 is the one that needs a user name, so these three values make the
  // details complete and a database request can go out.
  TfSQLServerConnect* Sql() {
    FSql.SetServerName("db1");
    FSql.SetAuthType(1);
    FSql.SetUserName("sa");
    return Frame<TfSQLServerConnect>(FSql);
  }
  // The connection behind the frame, so a test can read here what the frame wrote back.
  TSQLConnection FSql;
};

TEST_F(ConnectFormTest, ADatabaseListArrivesOnceAndRemembersTheServer) {
  TfSQLServerConnect* frame = Sql();
  frame->RequestDatabaseList();
  ASSERT_EQ(FFake->Calls.size(), 1u);
  EXPECT_EQ(FFake->Calls[0].Action, TCUAction::taLoadDatabases);
  EXPECT_TRUE(frame->WaitingForDB());
  // The first request has no answer yet, so this one must not add a second recorded call.
  frame->RequestDatabaseList();
  EXPECT_EQ(FFake->Calls.size(), 1u) << "one request at a time";

  // Names with blanks, commas and quotes stay whole.
  TStringList sent;
  for (const char* name : {"sales", "my db", "a,b", "q\"uote"})
    sent.Add(name);
  // CommaText quotes names where needed, so "a,b" travels as one name. Splitting the answer at
  // each comma would give five names instead of four.
  Answer(TStatusResult::srCmdSuccess, sent.CommaText());
  EXPECT_FALSE(frame->WaitingForDB());
  ASSERT_EQ(frame->DatabaseList()->Count(), 4);
  EXPECT_EQ(frame->DatabaseList()->Strings(1), "my db");
  EXPECT_EQ(frame->DatabaseList()->Strings(2), "a,b");
  EXPECT_EQ(frame->DatabaseList()->Strings(3), "q\"uote");
  // The successful answer, not the request, is what records the server, together with the user who
  // signed in.
  ASSERT_EQ(FServers.Count(), 1);
  EXPECT_EQ(FServers.GetItem(0)->ServerName, "db1");
  EXPECT_EQ(FServers.GetItem(0)->UserName, "sa");

  // The same list again only ends the waiting state: nothing more is remembered or shown.
  FServers.Clear();
  // The startup result shows no text, so the hidden label checked below proves that the second
  // answer put nothing there.
  frame->SetConnectError(kStartupResult);
  frame->RequestDatabaseList();
  Answer(TStatusResult::srCmdSuccess, sent.CommaText());
  EXPECT_EQ(FServers.Count(), 0);
  EXPECT_TRUE(frame->lError->isHidden());

  // A typed server already remembered (another case) is not added twice.
  TServerListItem* known = FServers.Add();
  known->ServerName = "DB1";
  frame->ServerConnected();
  EXPECT_EQ(FServers.Count(), 1);
}

// Picking a database depends on the server being remembered already, which is why ServerConnected
// runs first.
TEST_F(ConnectFormTest, APickedDatabaseIsRememberedWithItsServer) {
  TfSQLServerConnect* frame = Sql();
  frame->ServerConnected();
  ASSERT_EQ(FServers.Count(), 1);
  frame->cbDatabase->setText("sales");
  // The name is read from the box, so the text has to be set before this call.
  frame->SelectedADB(nullptr);
  const int index = FServers.IndexOf("db1", TServerClass::scSQLServer, true);
  ASSERT_GE(index, 0);
  bool found = false;
  // The scan looks for one entry that holds both names. It passes whether the database was written
  // into the existing entry or into a further one for the same server.
  for (int i = 0; i < FServers.Count(); ++i)
    found = found || (FServers.GetItem(i)->ServerName == "db1" && FServers.GetItem(i)->DatabaseName == "sales");
  EXPECT_TRUE(found) << "the database is recorded for the server";
  // An unknown server records nothing.
  const int count = FServers.Count();
  frame->cbServer->setText("unknown");
  frame->SelectedADB(nullptr);
  EXPECT_EQ(FServers.Count(), count);
}

// The database box picks from its list with the keys of a combo box while the focus stays in
// the box: Down moves to the next name and Enter takes it; a click marks a name and Enter takes
// it; a double click takes it at once. Before, Down and Enter only opened and shut the list.
TEST_F(ConnectFormTest, TheDatabaseListPicksByEnterAfterDownOrAClickAndByADoubleClick) {
  TfSQLServerConnect* frame = Sql();
  TStringList names;
  for (const char* name : {"alpha", "beta", "gamma"})
    names.Add(name);
  TEditComboPanel* box = frame->cbDatabase;
  QTreeView* tree = frame->DropPanelContainers()->VTd;
  // Opens the list by key and then answers the request. The names must arrive before the caller
  // looks at rows, because the tree is expected to be visible only with the list filled.
  auto drop = [&] {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    ASSERT_TRUE(box->Showing());
    Answer(TStatusResult::srCmdSuccess, names.CommaText());
    ASSERT_TRUE(tree->isVisible());
  };
  drop();
  EXPECT_EQ(tree->currentIndex().row(), 0) << "the empty box pre-selects the first name";
  // Row 0 is current after opening, so one Down moves to row 1, "beta", and Enter copies that name
  // into the box and shuts the list.
  QTest::keyClick(box, Qt::Key_Down);
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(box->text(), "beta");
  EXPECT_FALSE(box->Showing());

  drop();
  EXPECT_EQ(tree->currentIndex().row(), 1) << "the box's name is pre-selected";
  // The rectangle is in viewport coordinates, which is why the click goes to the viewport and not
  // to the tree. It is taken after the list has opened, when the rows have their places.
  const QRect third = tree->visualRect(tree->model()->index(2, 0));
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, third.center());
  EXPECT_EQ(box->text(), "beta") << "a click only marks a name";
  // The key is sent to the box although the mouse was used in the tree: the box passes Enter on to
  // the row that is marked.
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(box->text(), "gamma");

  drop();
  tree->setCurrentIndex(tree->model()->index(0, 0));
  // The signal is emitted directly, so the test needs no timing of two real clicks. The frame has
  // to react to the index without a further Enter.
  emit tree->doubleClicked(tree->model()->index(0, 0));
  EXPECT_EQ(box->text(), "alpha");
  EXPECT_FALSE(box->Showing());
}

// Follows three ways a list can fail (refused by the server, refused for its details, stopped
// before sending) and then an empty but successful one.
TEST_F(ConnectFormTest, FailedListsAndInvalidDetails) {
  TfSQLServerConnect* frame = Sql();
  frame->RequestDatabaseList();
  Answer(TStatusResult::srCmdFail, std::string("permission denied"));
  EXPECT_EQ(frame->ConnectError(), "permission denied");
  EXPECT_EQ(frame->lError->text(), "permission denied");

  // Drops what the failed attempt left behind, so the next request starts from a clean state.
  frame->ClearDatabaseNames();
  frame->RequestDatabaseList();
  // The recorded call is turned into one for the target side, because the side decides whether the
  // message says Source or Target.
  FFake->Calls.back().Side = TConnectSide::csiTarget;
  Answer(TStatusResult::srConnectInvalid, std::string("no host"));
  // A result is one text with parts divided by bars. The first part becomes the short label, and
  // the rest, joined by line breaks, becomes the detail. Here three parts give one label and two
  // detail lines.
  EXPECT_EQ(frame->ConnectError(),
            "Connection Failed|Target Connection details are incomplete or invalid|no host");
  EXPECT_EQ(frame->lError->text(), "Connection Failed");
  EXPECT_EQ(frame->ResultDetail(), "Target Connection details are incomplete or invalid\nno host");

  // Invalid details send nothing.
  const size_t calls = FFake->Calls.size();
  frame->cbServer->setText("");
  frame->RequestDatabaseList();
  EXPECT_EQ(FFake->Calls.size(), calls);
  EXPECT_EQ(frame->ConnectError(), "Server Name not defined");
  EXPECT_FALSE(frame->WaitingForDB());

  // An empty list: the server is still remembered.
  frame->cbServer->setText("db2");
  frame->RequestDatabaseList();
  // An empty answer is still a success: the server replied. It lands at index 0, which also shows
  // that the failed attempts above remembered no server.
  Answer(TStatusResult::srCmdSuccess, std::string());
  EXPECT_EQ(frame->DropPanelContainers()->lInfo->text(), "No databases found on server");
  EXPECT_EQ(FServers.IndexOf("db2", TServerClass::scSQLServer, true), 0);
}

TEST_F(ConnectFormTest, ResultsShowForAMinuteAndAgain) {
  TfSQLServerConnect* frame = Sql();
  // The server's own wording is replaced: neither the stored result nor the label repeats the text
  // passed in.
  frame->DoConnectError(TStatusResult::srConnected, TConnectSide::csiSource,
                        " connected SUCCESSFULLY ", /*ShowOK=*/true);
  EXPECT_EQ(frame->ConnectError(), "OK|Connection to the Server was successful");
  EXPECT_EQ(frame->lError->text(), "Test connection successful");
  EXPECT_TRUE(frame->lError->isVisible());
  ASSERT_NE(frame->ErrorTimer(), nullptr);
  // The interval is in milliseconds, so 60000 is one minute. The test calls the tick itself
  // instead of waiting for it.
  EXPECT_EQ(frame->ErrorTimer()->interval(), 60000);
  EXPECT_TRUE(frame->ErrorTimer()->isActive());
  frame->ErrorTimerTick();
  EXPECT_FALSE(frame->lError->isVisible());
  EXPECT_FALSE(frame->ErrorTimer()->isActive());
  EXPECT_EQ(frame->ActiveHighlightItem(), nullptr);

  // This message has no bars, so the label falls back to a general text that points to more, and
  // the detail is the message with its side in front.
  frame->DoConnectError(TStatusResult::srConnectFail, TConnectSide::csiSource, "Login failed",
                        /*ShowOK=*/true);
  EXPECT_EQ(frame->lError->text(), "Connection Error (More...)");
  EXPECT_EQ(frame->ResultDetail(), "Source Login failed");
  EXPECT_TRUE(frame->lError->isVisible());
  EXPECT_TRUE(frame->ErrorTimer()->isActive());
  EXPECT_EQ(frame->iDB->toolTip(), "Last connection test failed");

  // Status texts that are not faults reach the frame only with ShowOK.
  frame->SetConnectError(kStartupResult);
  frame->DoConnectError(TStatusResult::srConnected, TConnectSide::csiSource, "x", /*ShowOK=*/false);
  EXPECT_EQ(frame->ConnectError(), kStartupResult);
  EXPECT_TRUE(frame->lError->text().isEmpty());

  // A null connection changes nothing.
  frame->cbServer->setText("typed");
  frame->SetDSConnect(nullptr);
  EXPECT_EQ(frame->DSConnect(), &FSql);
  EXPECT_EQ(frame->cbServer->text(), "typed");
}

// AddMapItem maintains a single default entry, one side at a time, and returns whether it did so.
TEST_F(ConnectFormTest, TheDefaultSchemaMapEntryTakesTheName) {
  TfSQLServerConnect* frame = Sql();
  TMapList& map = *FProject.MapList();
  map.Clear();
  // The login "SA" is stored as the schema "dbo", whatever its case. The other side is still open,
  // so the entry reads "dbo," with nothing after the comma.
  EXPECT_TRUE(frame->AddMapItem("SA", /*IsTarget=*/false));
  ASSERT_EQ(map.Count(), 1);
  EXPECT_TRUE(map.GetItem(0)->IsDefaultItem);
  EXPECT_EQ(map.GetItem(0)->SourceName(), "dbo");
  EXPECT_EQ(map.GetItem(0)->Orignal, "dbo,");
  // The same entry gains its target, giving "dbo,sales".
  EXPECT_TRUE(frame->AddMapItem("sales", /*IsTarget=*/true));
  EXPECT_EQ(map.GetItem(0)->Orignal, "dbo,sales");

  // Once an entry is no longer marked as the default it belongs to the user, so the call must
  // refuse and leave "sales" in place.
  map.GetItem(0)->IsDefaultItem = false;
  EXPECT_FALSE(frame->AddMapItem("other", /*IsTarget=*/true));
  EXPECT_EQ(map.GetItem(0)->TargetName(), "sales");
  // Without a project there is no map to write to, and the call has to report false instead of
  // reaching for one.
  frame->SetCurrentProject(nullptr);
  EXPECT_FALSE(frame->AddMapItem("x", false));
}

// Goes through kinds 1, 3, 0 and back to 1. A field the chosen kind hides must not leave its old
// value in the connection.
TEST_F(ConnectFormTest, SignInKindsShowAndStoreTheirFields) {
  TfSQLServerConnect* frame = Sql();
  EXPECT_EQ(frame->cbAuthType->currentIndex(), 1);
  // Password and check mark are set while they are visible, so the empty values read later prove
  // that changing the kind removed them.
  frame->ePassword->setText("secret");
  frame->cbSave->setChecked(true);
  frame->cbAuthType->setCurrentIndex(3); // Microsoft Entra Interactive
  EXPECT_TRUE(frame->eUser->isVisible());
  EXPECT_FALSE(frame->ePassword->isVisible());
  EXPECT_FALSE(frame->cbSave->isVisible());
  frame->eUser->setText("me@corp");
  frame->UpdateConnect();
  EXPECT_EQ(FSql.AuthType(), 3);
  EXPECT_EQ(FSql.UserName(), "me@corp");
  EXPECT_EQ(FSql.Password(), "");
  EXPECT_FALSE(FSql.SavePassword());

  frame->cbAuthType->setCurrentIndex(0); // Windows: no user sent
  EXPECT_FALSE(frame->eUser->isVisible());
  frame->UpdateConnect();
  EXPECT_EQ(FSql.UserName(), "");
  // With Windows sign-in an empty user is valid. The same empty field fails below under kind 1.
  EXPECT_TRUE(frame->ValidateDetails(/*WithMsgs=*/true));

  frame->cbAuthType->setCurrentIndex(1);
  frame->eUser->clear();
  EXPECT_FALSE(frame->ValidateDetails(/*WithMsgs=*/true));
  EXPECT_EQ(frame->ConnectError(), "User Name not defined");
}

// List position and stored kind are not the same number. The stored value 7 has no entry in the
// box, so position 7 stands for the stored value 8, and both directions have to allow for the gap.
TEST_F(ConnectFormTest, EntraDefaultIsStoredAsTheDefaultSignIn) {
  TfSQLServerConnect* frame = Sql();
  frame->cbAuthType->setCurrentIndex(7);
  frame->UpdateConnect();
  EXPECT_EQ(FSql.AuthType(), 8);
  EXPECT_EQ(FSql.AuthMode(), TSQLAuthType::satADDefault);
  // Reads the stored 8 back into the view. Using it directly as a position would miss the entry.
  frame->RefreshData();
  EXPECT_EQ(frame->cbAuthType->currentText(), "Microsoft Entra Default");

  // A stored access token (7) has no entry and is kept as it is.
  TSQLConnection token;
  token.SetServerName("db1");
  token.SetAuthType(7);
  TfSQLServerConnect* other = Frame<TfSQLServerConnect>(token);
  // The position -1 means that nothing is selected. UpdateConnect must treat it as "leave the kind
  // alone" and not store it, otherwise opening and saving the frame would lose the 7.
  EXPECT_EQ(other->cbAuthType->currentIndex(), -1);
  other->UpdateConnect();
  EXPECT_EQ(token.AuthType(), 7);
}

TEST_F(ConnectFormTest, DriverBandRemembersPickedServersAndCreateButton) {
  TfSQLServerConnect* frame = Sql();
  EXPECT_TRUE(frame->pDriverSelection->isHidden());
  // The band starts hidden and is opened by a window message, so the test sends that message
  // instead of clicking a control.
  SendWindowMessage(frame, wmDriverToggle);
  EXPECT_TRUE(frame->pDriverSelection->isVisible());
  frame->cbDriverType->setCurrentIndex(4);
  frame->UpdateConnect();
  EXPECT_EQ(FSql.DriverType, TADODriverType::adtNative12);
  EXPECT_TRUE(frame->bCreateDB->isEnabled());

  // A remembered server without a user switches to Windows sign-in.
  TServerListItem* entry = FServers.Add();
  entry->ServerName = "winbox";
  entry->DatabaseName = "hr";
  // SelectedAServer takes the picked entry from here, so it must be set before the call. The entry
  // has a database but no user, which leads to sign-in kind 0 and an empty user field.
  frame->SLI()->ActiveServerItem = entry;
  frame->SelectedAServer(nullptr);
  EXPECT_EQ(frame->cbAuthType->currentIndex(), 0);
  EXPECT_TRUE(frame->eUser->text().isEmpty());
  EXPECT_TRUE(frame->ePassword->text().isEmpty());
  EXPECT_EQ(frame->cbDatabase->text(), "hr");

  // No database can be created in a data-compare project.
  TDataCompareProject data;
  TSQLConnection other;
  other.SetServerName("db3");
  TfSQLServerConnect* in_data = Frame<TfSQLServerConnect>(other, &data);
  EXPECT_FALSE(in_data->bCreateDB->isEnabled());
}

// SwitchConnect has two cases. Between different kinds of server the databases stay where they
// are; between two SQL Server connections the database and the sign-in kind move as well.
TEST_F(ConnectFormTest, SwapWithAnotherKindExchangesServerUserAndPasswordOnly) {
  FSql.SetDatabase("sales");
  FSql.SetPassword("pw1");
  TfSQLServerConnect* frame = Sql();
  TMySQLConnection target;
  target.SetServerName("myhost");
  target.SetUserName("root");
  target.SetPassword("pw2");
  target.SetDatabase("shop");
  frame->SwitchConnect(target);
  EXPECT_EQ(target.ServerName(), "db1");
  EXPECT_EQ(target.UserName(), "sa");
  EXPECT_EQ(target.Password(), "pw1");
  EXPECT_EQ(target.Database(), "shop");
  EXPECT_EQ(FSql.ServerName(), "myhost");
  EXPECT_EQ(FSql.UserName(), "root");
  EXPECT_EQ(FSql.Database(), "sales");
  // The view has to follow the swap, or the next UpdateConnect would write the old server back.
  EXPECT_EQ(frame->cbServer->text(), "myhost");

  TSQLConnection sql_target;
  sql_target.SetServerName("t");
  sql_target.SetDatabase("tdb");
  // Kind 0 differs from the 1 held by FSql, so the exchange of the kind can be seen.
  sql_target.SetAuthType(0);
  // FSql still holds "sales" after the first swap, so that name goes out and "tdb" comes in.
  frame->SwitchConnect(sql_target);
  EXPECT_EQ(sql_target.Database(), "sales");
  EXPECT_EQ(FSql.Database(), "tdb");
  EXPECT_EQ(FSql.AuthType(), 0);
  EXPECT_EQ(frame->cbAuthType->currentIndex(), 0);
}

// One request at a time: a second ask while the first is out only shows the waiting state; the
// list names what went wrong; a frame closed while its request is out never hears the answer.
TEST_F(ConnectFormTest, ADatabaseListRequestWaitsForItsAnswerAndTheListSaysWhatFailed) {
  TfSQLServerConnect* frame = Sql();
  frame->RequestDatabaseList();
  frame->RequestDatabaseList();
  ASSERT_EQ(FFake->Calls.size(), 1u) << "the outstanding request holds the second back";
  EXPECT_EQ(FFake->Calls[0].Action, TCUAction::taLoadDatabases);
  EXPECT_TRUE(frame->WaitingForDB());
  EXPECT_EQ(frame->DropPanelContainers()->lInfo->text(), "Loading Database List...");
  Answer(TStatusResult::srCmdFail, std::string("permission denied"));
  EXPECT_FALSE(frame->WaitingForDB());
  EXPECT_EQ(frame->DropPanelContainers()->lInfo->text(), "Database server failed to return list");

  frame->cbServer->setText("");
  // The details are checked before anything is sent: the panel names the reason and the number of
  // calls stays at 1.
  frame->RequestDatabaseList();
  EXPECT_EQ(frame->DropPanelContainers()->lInfo->text(), "Load failed due to validate error");
  EXPECT_EQ(FFake->Calls.size(), 1u);

  // The light look's icon colour (COLORREF 0xBB6A34, blue-green-red).
  EXPECT_EQ(frame->IconHighlightColor(), QColor(0x34, 0x6A, 0xBB));

  frame->cbServer->setText("db1");
  frame->RequestDatabaseList();
  ASSERT_EQ(FFake->Calls.size(), 2u);
  // Destroys the frame while the second call is still unanswered. The frame pointer must not be
  // used after this, so the last check looks at FServers, where a delivered answer would have
  // recorded "db1".
  FFrames.clear();
  Answer(TStatusResult::srCmdSuccess, std::string("master,sales"));
  EXPECT_EQ(FServers.IndexOf("db1", TServerClass::scSQLServer, true), -1) << "nothing reached the closed frame";
}

// A remembered server keeps the password only while the preference says so; a click on a failed
// result shows its detail, a line for each part, titled "Connection Result"; typing in the user
// and password fields records their trace ids.
TEST_F(ConnectFormTest, RememberedPasswordsFollowThePreferenceAndTheResultOpensItsDetail) {
  TfSQLServerConnect* frame = Sql();
  frame->ePassword->setText("pw");
  TGeneralSettings& general = *FManager->Preferences()->GeneralSettings();
  // Both settings run against the same typed password "pw", so the difference in the result comes
  // from the preference alone.
  for (const bool save : {true, false}) {
    general.SavePassWithServer = save;
    TServerListItem item;
    // An earlier password is put in so that the second round shows it being emptied, not merely
    // left unwritten.
    item.Password = "old";
    frame->UpdateServerItem(item);
    EXPECT_EQ(item.UserName, "sa");
    EXPECT_EQ(item.Password, save ? "pw" : "");
    EXPECT_EQ(item.SavePassword, save);
    EXPECT_EQ(item.ServerName, "db1");
    EXPECT_EQ(item.ServerClass, TServerClass::scSQLServer);
  }

  frame->SetConnectError("Connection Failed|Source Connection details are incomplete or invalid|no host");
  EXPECT_EQ(frame->lError->text(), "Connection Failed");
  std::string title, text;
  // The function refers to itself through a shared pointer so that it can schedule itself again.
  // Each timer runs its own copy, which lets the stored one be cleared at the end; clearing it
  // also breaks the ownership cycle.
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [&, poll] {
    TfStdDlg* dialog = Dlg().DialogForm();
    if (!dialog || !dialog->isVisible()) {
      // The dialog is not up yet, so the function tries again in 5 ms.
      QTimer::singleShot(5, *poll);
      return;
    }
    title = dialog->windowTitle().toStdString();
    for (QLabel* label : dialog->findChildren<QLabel*>())
      text += label->text().toStdString();
    // Ends the dialog's modal loop. Without it the click that opened the dialog would not return.
    SetModalResult(dialog, mrOk);
    *poll = nullptr;
  };
  // Must be scheduled before the click, since the click blocks in the dialog and only timers and
  // events run until it is closed.
  QTimer::singleShot(0, *poll);
  QTest::mouseClick(frame->lError, Qt::LeftButton);
  EXPECT_EQ(title, "Connection Result");
  EXPECT_NE(text.find("Source Connection details are incomplete or invalid\nno host"), std::string::npos) << text;
  EXPECT_FALSE(frame->lError->isVisible()) << "the line hides while its detail shows";

  ProcessTraceList().Clear();
  QTest::keyClick(frame->eUser, Qt::Key_X);
  QTest::keyClick(frame->ePassword, Qt::Key_X);
  const TAI trace = ProcessTraceList().Snapshot();
  EXPECT_NE(std::find(trace.begin(), trace.end(), 1025), trace.end()) << "the user field's change";
  EXPECT_NE(std::find(trace.begin(), trace.end(), 1022), trace.end()) << "the password field's change";
}

// Every handler of the SQL Server frame records its trace id before it acts, whether a user's
// key, click or focus reaches it or the panel and the editor call it.
TEST_F(ConnectFormTest, EachHandlerRecordsItsTraceId) {
  TfSQLServerConnect* frame = Sql();
  // Sends the focus event straight to the widget, so the handler runs at once and does not depend
  // on which window is active.
  auto focus = [](QWidget* Widget, QEvent::Type Type) {
    QFocusEvent event(Type);
    QCoreApplication::sendEvent(Widget, &event);
  };
  TSQLConnection other;
  TServerListItem entry;
  entry.ServerName = "db9";
  // One row per handler: a name for the failure message, the action, and the id it must record.
  // The rows share one frame and run in order. Leaving a field counts as a change because an
  // earlier row typed into it, and closing the frame comes after the rows that need it open.
  struct TCase {
    const char* Name;
    std::function<void()> Act;
    int Id;
  } cases[] = {
      {"the server box gets the focus", [&] { focus(frame->cbServer, QEvent::FocusIn); }, 1017},
      {"a key in the server box", [&] { QTest::keyClick(frame->cbServer, Qt::Key_Z); }, 1016},
      {"the user field gets the focus", [&] { focus(frame->eUser, QEvent::FocusIn); }, 1026},
      {"a key in the user field", [&] { QTest::keyClick(frame->eUser, Qt::Key_X); }, 1025},
      {"the changed user field loses the focus", [&] { focus(frame->eUser, QEvent::FocusOut); }, 1027},
      {"a changed field", [&] { focus(frame->eUser, QEvent::FocusIn); QTest::keyClick(frame->eUser, Qt::Key_Y); focus(frame->eUser, QEvent::FocusOut); }, 1007},
      {"the password field gets the focus", [&] { focus(frame->ePassword, QEvent::FocusIn); }, 1023},
      {"a key in the password field", [&] { QTest::keyClick(frame->ePassword, Qt::Key_X); }, 1022},
      {"the changed password field loses the focus", [&] { focus(frame->ePassword, QEvent::FocusOut); }, 1024},
      {"a click on Save Password", [&] { frame->cbSave->click(); }, 1015},
      {"the database list drops down", [&] { frame->cbDatabase->setFocus(); QTest::keyClick(frame->cbDatabase, Qt::Key_Down); }, 1014},
      {"the database list closes", [&] { frame->cbDatabase->HidePanel(); }, 1013},
      {"the server text", [&] { (void)frame->GetServerText(); }, 1005},
      {"the database text", [&] { (void)frame->GetDatabaseText(); }, 1003},
      {"the focus is set", [&] { frame->GoSetFocus(); }, 1006},
      {"the drop-down panels are linked", [&] { frame->LinkDropDownPanels(); }, 1020},
      {"the view is filled", [&] { frame->RefreshData(); }, 1028},
      {"the view takes a sign-in kind", [&] { frame->SetViewFromConnection(1, false); }, 1021},
      {"a result is shown", [&] { frame->SetConnectError(kStartupResult); }, 1029},
      {"the mapping is set", [&] { frame->SetMapping(true, false); }, 1030},
      {"the result line hides", [&] { frame->HideError(); }, 1031},
      {"the view is copied", [&] { frame->CopyConnect(other); }, 1032},
      {"the sides are swapped", [&] { frame->SwitchConnect(other); }, 1033},
      {"the view is written", [&] { frame->UpdateConnect(); }, 1034},
      {"the database controls are set", [&] { frame->EnableDatabaseControls(); }, 1035},
      {"a remembered server is written", [&] { frame->UpdateServerItem(entry); }, 1036},
      {"a remembered server is picked", [&] { frame->UpdateServerItemInfo(); }, 1037},
      {"the details are checked", [&] { frame->ValidateDetails(false); }, 1038},
      {"the frame closes", [&] { frame->close(); }, 1001},
      {"a frame is made", [&] { Frame<TfSQLServerConnect>(FSql); }, 1002},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Clearing before each action ensures that an id found afterwards comes from this row and not
    // from an earlier one.
    ProcessTraceList().Clear();
    c.Act();
    const TAI trace = ProcessTraceList().Snapshot();
    // Searches the whole trace, because one action may set off several handlers and the expected
    // id can stand among others.
    EXPECT_NE(std::find(trace.begin(), trace.end(), c.Id), trace.end()) << c.Id;
  }
}

} // namespace
} // namespace orv::ui
