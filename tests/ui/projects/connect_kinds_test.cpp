// The Oracle, MySQL, PostgreSQL and snapshot frames offscreen, their commands recorded.

#include "core/preferences.h"
#include "model/map_list.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql_connection.h"
#include "model/stored_lists.h"
#include "model/oracle_connection.h"
#include "model/pg_connection.h"
#include "model/snapshot_connection.h"
#include "model/sql_connection.h"
#include "project/view_projects.h"
#include "ui/base/window_events.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/std_dlg.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/projects/click_label.h"
#include "ui/projects/mysql_connect.h"
#include "ui/projects/new_database_form.h"
#include "ui/projects/oracle_connect.h"
#include "ui/projects/server_list_info.h"
#include "ui/projects/snapshot_connect.h"
#include "ui/projects/sql_server_connect.h"

#include "connect_frames_fixture.h"
#include "ui/dialogs/popup_drop_controls.h"

#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>

#include <filesystem>
#include <fstream>

namespace orv::ui {
namespace {

using ConnectKindsTest = test::ConnectFramesTest;

// Exercises the connection frames without a server: each test fills a connection, builds a frame
// on it, acts on its widgets and checks both the widgets and the connection afterwards.
// UpdateConnect carries edits back into the connection, while CopyConnect and SwitchConnect move
// values between two connections. Commands started by a snapshot frame are recorded in FFake, and
// the test delivers their results itself, so it decides when a load ends and how. Modal dialogs
// are answered from timers that are started before the call that opens the dialog. Values must be
// set on a connection before Frame is called if the frame is to open with them.
TEST_F(ConnectKindsTest, OracleTnsPortsAndRememberedEntries) {
  TOracleConnection ora;
  ora.SetServerName("orahost");
  ora.SetUserName("scott");
  TfOracleConnect* frame = Frame<TfOracleConnect>(ora);
  EXPECT_EQ(frame->cbConnectType->currentText(), "Basic");
  frame->cbConnectType->setCurrentIndex(1);
  // Qt emits activated only when a user picks an entry, so setCurrentIndex has to be followed by
  // the signal to count as a pick.
  emit frame->cbConnectType->activated(1);
  EXPECT_TRUE(frame->pBasic->isVisible()) << "TNS keeps the host, port and service fields";
  // Typed letters do not reach the port field; a stored text that is not a number gives 1521.
  frame->ePort->clear();
  QTest::keyClicks(frame->ePort, "15a2x1");
  EXPECT_EQ(frame->ePort->text(), "1521");
  // setText bypasses the filtering of typed keys, so this is how a text that is no number gets
  // into the field.
  frame->ePort->setText("x");
  frame->UpdateConnect();
  EXPECT_EQ(ora.ConnectStyle, TOraConnectType::octManual);
  EXPECT_EQ(ora.Port, 1521);
  TServerListItem entry;
  frame->UpdateServerItem(entry);
  // The remembered entry keeps port 0 although the connection has just received 1521: the Oracle
  // frame does not pass a port on to the server list.
  EXPECT_EQ(entry.Port, 0);
  EXPECT_EQ(entry.ServerName, "orahost");
  EXPECT_EQ(entry.ServerClass, TServerClass::scOracle);
  EXPECT_TRUE(ora.ProxyClient.empty());
}

TEST_F(ConnectKindsTest, OracleKeepsAStoredStyleUntilOneIsPicked) {
  TOracleConnection ora;
  ora.SetServerName("h");
  ora.SetUserName("u");
  ora.ConnectStyle = TOraConnectType::octTNS;
  TfOracleConnect* frame = Frame<TfOracleConnect>(ora);
  // The box shows Basic although the connection holds octTNS, so what is shown cannot be taken as
  // the stored value.
  EXPECT_EQ(frame->cbConnectType->currentText(), "Basic");
  EXPECT_TRUE(frame->pBasic->isVisible());
  frame->UpdateConnect();
  EXPECT_EQ(ora.ConnectStyle, TOraConnectType::octTNS);
  // Picking the entry already shown still counts as a choice. After it the write-back replaces
  // octTNS with octBasic.
  emit frame->cbConnectType->activated(0);
  frame->UpdateConnect();
  EXPECT_EQ(ora.ConnectStyle, TOraConnectType::octBasic);
}

TEST_F(ConnectKindsTest, OracleNeedsAUserNameAlsoWithOsSignIn) {
  TOracleConnection ora;
  ora.SetServerName("h");
  TfOracleConnect* frame = Frame<TfOracleConnect>(ora);
  EXPECT_FALSE(frame->ValidateDetails(/*WithMsgs=*/true));
  EXPECT_EQ(frame->ConnectError(), "User Name not defined");
  EXPECT_EQ(frame->lError->text(), "Connection Error (More...)");
  frame->cbOSAuth->setChecked(true);
  EXPECT_FALSE(frame->ValidateDetails(/*WithMsgs=*/true));
  // No UpdateConnect was called here, so ValidateDetails itself has written the checkbox into the
  // connection before checking it.
  EXPECT_EQ(ora.AuthType, 1);
  EXPECT_EQ(frame->ConnectError(), "User Name not defined");
  frame->eUser->setText("ops$scott");
  EXPECT_TRUE(frame->ValidateDetails(/*WithMsgs=*/true));

  // A click on a failed result shows the whole text, its bars included, then hides the line.
  frame->SetConnectError("Connection Failed|Source Connection details are incomplete or invalid|ORA-12154");
  // Only the part before the first bar appears on the line; the rest is kept for the dialog.
  EXPECT_EQ(frame->lError->text(), "Connection Failed");
  std::string title, text;
  // The function looks for the dialog every 5 ms and reschedules itself until it is visible. It
  // holds a shared pointer to itself to stay alive between timers, and clearing it at the end
  // breaks that cycle.
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [&, poll] {
    TfStdDlg* dialog = Dlg().DialogForm();
    if (!dialog || !dialog->isVisible()) {
      QTimer::singleShot(5, *poll);
      return;
    }
    title = dialog->windowTitle().toStdString();
    for (QLabel* label : dialog->findChildren<QLabel*>())
      text += label->text().toStdString();
    SetModalResult(dialog, mrOk);
    *poll = nullptr;
  };
  // The timer has to be set before the click, because the click does not return until the dialog
  // is closed.
  QTimer::singleShot(0, *poll);
  QTest::mouseClick(frame->lError, Qt::LeftButton);
  EXPECT_EQ(title, "Connection Error");
  EXPECT_NE(text.find("Connection Failed|Source Connection details are incomplete or invalid|ORA-12154"),
            std::string::npos) << text;
  EXPECT_FALSE(frame->lError->isVisible());
  frame->ddHost->clear();
  EXPECT_FALSE(frame->ValidateDetails(/*WithMsgs=*/true));
  EXPECT_EQ(frame->ConnectError(), "Server Name not defined");
}

TEST_F(ConnectKindsTest, OracleSwapAndTheMapLine) {
  TOracleConnection ora;
  ora.SetServerName("a");
  ora.NameAsSID = true;
  ora.ServiceName = "ORCL";
  TfOracleConnect* frame = Frame<TfOracleConnect>(ora);
  TOracleConnection other;
  other.SetServerName("b");
  other.ServiceName = "XE";
  frame->SwitchConnect(other);
  EXPECT_TRUE(other.NameAsSID);
  EXPECT_EQ(other.ServiceName, "ORCL");
  EXPECT_EQ(other.ServerName(), "a");
  EXPECT_TRUE(other.IsTarget);
  EXPECT_EQ(frame->ddHost->text(), "b");
  // The write-back stores XE, which shows that the swap has also reloaded the edits. Edits left at
  // ORCL would undo the swap at this point.
  frame->UpdateConnect();
  EXPECT_EQ(ora.ServiceName, "XE");

  FProject.MapList()->SetActive(false);
  frame->SetMapping(/*HasTarget=*/true, false);
  EXPECT_EQ(frame->lMap->text(), "No Schema filter - Load All Schema");
  // A view project has one side only, so the same line and button speak of a filter instead of a
  // mapping.
  TSchemaViewProject view;
  TOracleConnection single;
  TfOracleConnect* alone = Frame<TfOracleConnect>(single, &view);
  alone->SetMapping(/*HasTarget=*/false, false);
  EXPECT_EQ(alone->lMap->text(), "Schema Filter: ");
  EXPECT_EQ(alone->bMap->text(), "Filter");
}

TEST_F(ConnectKindsTest, MySQLTunnelRoundTripAndChecks) {
  TMySQLConnection my;
  my.SetServerName("myhost");
  my.SetUserName("app");
  my.UseTunnel = true;
  my.URL = "https://web/tunnel.php";
  my.HUser = "hu";
  my.PHost = "proxy";
  my.PPort = 8080;
  TfMySQLConnect* frame = Frame<TfMySQLConnect>(my);
  EXPECT_TRUE(frame->cbUseTunnel->isChecked());
  EXPECT_TRUE(frame->eURL->isEnabled());
  EXPECT_EQ(frame->eURL->text(), "https://web/tunnel.php");
  EXPECT_EQ(frame->eProxyPort->text(), "8080");
  // Nothing has been edited yet, so this write-back must leave the values as they were loaded.
  frame->UpdateConnect();
  EXPECT_EQ(my.URL, "https://web/tunnel.php");
  EXPECT_EQ(my.PPort, 8080);
  EXPECT_EQ(my.HUser, "hu");

  // Blanks around the URL and capital letters in the scheme are accepted, while "h/tunnel" below
  // fails because it has no scheme at all.
  frame->eURL->setText(" HTTPS://h ");
  EXPECT_TRUE(frame->ValidateDetails(/*WithMsgs=*/true));
  frame->eURL->setText("h/tunnel");
  EXPECT_FALSE(frame->ValidateDetails(/*WithMsgs=*/true));
  EXPECT_EQ(frame->lError->text(), "HTTP Tunnel");
  EXPECT_EQ(frame->ResultDetail(), "The tunnel URL must begin with http:// or https://.");

  // Off: the fields empty, and the next write-back stores them empty.
  frame->cbUseTunnel->click();
  EXPECT_FALSE(frame->eURL->isEnabled());
  EXPECT_TRUE(frame->eURL->text().isEmpty());
  // The emptied fields replace the stored values, so the proxy port goes from 8080 to 0 and the
  // URL is lost from the connection.
  frame->UpdateConnect();
  EXPECT_FALSE(my.UseTunnel);
  EXPECT_TRUE(my.URL.empty());
  EXPECT_EQ(my.PPort, 0);
}

TEST_F(ConnectKindsTest, MySQLSslOffEmptiesTheFourFields) {
  TMySQLConnection my;
  my.SetServerName("myhost");
  my.SetUserName("app");
  my.UseSSL = true;
  my.CA = "/ca.pem";
  my.Cert = "/c.pem";
  my.SSLKey = "/k.pem";
  my.CipherList = "HIGH";
  TfMySQLConnect* frame = Frame<TfMySQLConnect>(my);
  EXPECT_EQ(frame->eCAFile->text(), "/ca.pem");
  EXPECT_TRUE(frame->eCAFile->isEnabled());
  EXPECT_FALSE(frame->ConnectTabs->tabIcon(1).isNull());
  frame->cbUseSSL->click();
  // The object name is added to the message because one loop checks four edits, and a failure
  // would otherwise not tell which.
  for (QLineEdit* edit : {frame->eCAFile, frame->eCertFile, frame->eKeyFile, frame->eCipherList}) {
    EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
    EXPECT_FALSE(edit->isEnabled());
  }
  // The write-back has to come before SSL is switched on again below, since the edits are then
  // refilled from the connection.
  frame->UpdateConnect();
  EXPECT_FALSE(my.UseSSL);
  EXPECT_TRUE(my.CA.empty());
  EXPECT_TRUE(my.CipherList.empty());
  // On again: the edits take the connection's (now empty) values; browsing fills one.
  frame->cbUseSSL->click();
  frame->ChooseFile = [](QWidget*, const std::string& Title, const std::string&) {
    EXPECT_EQ(Title, "SQL Larch SSL Select");
    return std::string("/etc/ssl/ca.pem");
  };
  // ChooseFile stands in for the file dialog, so the click returns at once with the path given
  // above.
  frame->bCAFile->click();
  EXPECT_EQ(frame->eCAFile->text(), "/etc/ssl/ca.pem");
}

TEST_F(ConnectKindsTest, MySQLPortsUsersAndTheTlsReport) {
  TMySQLConnection my;
  my.SetServerName("myhost");
  my.SetUserName("app");
  my.SetDatabase("shop");
  TfMySQLConnect* frame = Frame<TfMySQLConnect>(my);
  // The connection was given no port, so the frame shows 3306.
  EXPECT_EQ(frame->ePort->text(), "3306");
  TServerListItem* entry = FServers.Add();
  entry->ServerName = "other";
  entry->ServerClass = TServerClass::scMySQL;
  entry->UserName = "u2";
  entry->Port = 3307;
  // The active item has to be set before SelectedAServer, which takes the server's details from
  // it. The port then changes from 3306 to the entry's 3307.
  frame->SLI()->ActiveServerItem = entry;
  frame->SelectedAServer(nullptr);
  EXPECT_EQ(frame->ePort->text(), "3307");
  TServerListItem remembered;
  frame->UpdateServerItem(remembered);
  EXPECT_EQ(remembered.Port, 3307);
  EXPECT_EQ(remembered.ServerClass, TServerClass::scMySQL);

  // Typing a user name keeps the chosen database and marks the details changed.
  frame->cbDatabase->setText("shop");
  frame->eUser->setText("new");
  // setText does not emit textEdited, which Qt keeps for typing, so the signal is sent by hand to
  // reach the frame's handler.
  emit frame->eUser->textEdited("new");
  EXPECT_EQ(frame->cbDatabase->text(), "shop");
  EXPECT_TRUE(frame->ConnectChanged());

  // The user name becomes the default schema map entry of a compare project.
  FProject.MapList()->Clear();
  // Frame has already called SetMapping once, so the list is emptied above to see the entry made
  // from the new user name. It is made even with InitMap false.
  frame->SetMapping(/*HasTarget=*/true, false);
  ASSERT_EQ(FProject.MapList()->Count(), 1);
  EXPECT_EQ(FProject.MapList()->GetItem(0)->SourceName(), "new");

  // The probe reports to the live frame.
  ASSERT_TRUE(PumpUntil([&] { return !frame->lAssist->isHidden(); }, 10));
  EXPECT_TRUE(frame->lAssist->text() == "OpenSSL libraries found" ||
              frame->lAssist->text() == "OpenSSL libraries not found")
      << frame->lAssist->text().toStdString();
  // Calling the handler directly gives a known version text, which the probe on an arbitrary
  // machine could not.
  frame->DoneSSLState("OpenSSL 3.0.11");
  EXPECT_EQ(frame->lAssist->toolTip(), "OpenSSL 3.0.11");
}

TEST_F(ConnectKindsTest, AFrameGoneBeforeItsProbeEndsGetsNoReport) {
  TMySQLConnection my;
  TfMySQLConnect* frame = Frame<TfMySQLConnect>(my);
  frame->StartSSLProbe();
  // Clearing the list destroys the frame straight after the probe was started, so its report may
  // still be on the way.
  FFrames.clear();
  // The queued reports find no frame; the pump would crash on a dangling one.
  for (int i = 0; i < 20; ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
  // There is nothing left to compare; getting here without a crash is the result.
  SUCCEED();
}

TEST_F(ConnectKindsTest, PostgreSQLUsesTheDetailsAndSslPagesOnly) {
  TPGConnection pg;
  pg.SetServerName("pghost");
  pg.SetUserName("app");
  pg.UseTunnel = true;
  pg.URL = "http://kept";
  TfPostgreSQLConnect* frame = Frame<TfPostgreSQLConnect>(pg);
  EXPECT_EQ(frame->ConnectTabs->count(), 2);
  EXPECT_EQ(frame->ServerClass(), TServerClass::scPostgres);
  EXPECT_EQ(frame->GetMinDisplayWidth(), 350);
  EXPECT_EQ(frame->GetMinDisplayHeight(), 306);
  EXPECT_EQ(frame->ePort->text(), "5432");
  // isVisibleTo asks whether the widget would show along with the frame, so the answer does not
  // depend on the frame's own visibility.
  EXPECT_FALSE(frame->cbUseExternal->isVisibleTo(frame));
  EXPECT_FALSE(frame->bCreateDB->isVisibleTo(frame));
  // An empty port field is written back as 5432, not as 0.
  frame->ePort->setText("");
  frame->UpdateConnect();
  EXPECT_EQ(pg.Port, 5432);
  EXPECT_TRUE(pg.UseTunnel) << "the stored tunnel fields stay";
  EXPECT_EQ(pg.URL, "http://kept");
  EXPECT_TRUE(frame->ValidateDetails(/*WithMsgs=*/true)) << "no tunnel check";
  // No default map entry for PostgreSQL.
  FProject.MapList()->Clear();
  // The connection has a user name, so the empty list is not due to a missing one. The MySQL frame
  // adds an entry in the same situation.
  frame->SetMapping(/*HasTarget=*/true, false);
  EXPECT_EQ(FProject.MapList()->Count(), 0);
}

// Gives each snapshot test a file on disk and a snapshot connection that is still without a name.
// The content of the file is never parsed here, because the load is only recorded and the test
// answers it with a schema or an error.
class SnapshotFrameTest : public test::ConnectFramesTest {
protected:
  void SetUp() override {
    // The base SetUp runs first because it starts the views, and the file is then written into the
    // fixture's projects folder.
    ConnectFramesTest::SetUp();
    FFile = (std::filesystem::path(FProjects) / "snap one.xml").string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before a test uses it.
    std::ofstream(FFile) << "<snapshot/>";
  }
  std::string FFile;
  TSnapshotConnection FSnap;
};

TEST_F(SnapshotFrameTest, APreviewShowsTheSnapshotsDetails) {
  // Split at its bars the setting gives five pieces, three of them empty, so two entries remain.
  // The path /gone.xml counts although no such file was written.
  FManager->Preferences()->GeneralSettings()->SetSnapshotList("|" + FFile + "||/gone.xml|");
  FSnap.Filename = FFile;
  TfSnapshotConnect* frame = Frame<TfSnapshotConnect>(FSnap);
  EXPECT_EQ(frame->cbSnapshot->count(), 2) << "no empty entries";
  // Opening a frame on a connection that already names a file starts one preview load, with no
  // click needed.
  ASSERT_EQ(FFake->Calls.size(), 1u);
  EXPECT_EQ(FFake->Calls[0].Action, TCUAction::taLoadSchemaPreview);
  EXPECT_TRUE(frame->IsLoadingPreview());
  TMySQLSchema schema;
  schema.ServerName = "srv";
  schema.DatabaseName = "sales";
  schema.Created = 45000.5;
  Answer(TStatusResult::srLoadDone, TCommandData(&schema));
  EXPECT_FALSE(frame->IsLoadingPreview());
  // The schema was given no ServerVersion, and this is the text shown for an empty one.
  EXPECT_EQ(frame->lDBType->text(), "Database Type: Details not available");
  EXPECT_EQ(frame->lSnapServer->text(), "Server: srv");
  EXPECT_TRUE(frame->lSnapCreated->text().startsWith("Created: "));
  EXPECT_TRUE(frame->lIsfiltered->text().isEmpty());
  EXPECT_FALSE(frame->lNone->isVisibleTo(frame));
  // The snapshot side takes its database name from the loaded schema, since the connection itself
  // was given only a file name.
  EXPECT_EQ(FSnap.Database(), "sales");
  EXPECT_TRUE(frame->IsComplete());

  // The file already loaded is not loaded again from the list.
  frame->cbSnapshot->setCurrentIndex(0);
  frame->RecentChosen();
  EXPECT_EQ(FFake->Calls.size(), 1u);

  // Another name typed over it: the loaded file's details no longer stand beside it.
  QTest::keyClicks(frame->cbSnapshot->lineEdit(), "x");
  EXPECT_EQ(frame->Preview(), nullptr);
  EXPECT_TRUE(frame->lNone->isVisibleTo(frame));
  EXPECT_FALSE(frame->lSnapServer->isVisibleTo(frame));
  EXPECT_EQ(frame->cbSnapshot->currentText().toStdString(), FFile + "x");
}

TEST_F(SnapshotFrameTest, ACorruptFileResetsTheFrame) {
  FManager->Preferences()->GeneralSettings()->SetSnapshotList(FFile);
  FSnap.Filename = FFile;
  TfSnapshotConnect* frame = Frame<TfSnapshotConnect>(FSnap);
  frame->cbSnapshot->setCurrentIndex(0);
  // Any text sent with srCmdFail is replaced by the fixed message below, whereas srConnectInvalid
  // shows the text that came with it.
  Answer(TStatusResult::srCmdFail, std::string("bad xml"));
  EXPECT_EQ(LastToast(), "Cannot load the snapshot file for preview. It could be corrupt");
  EXPECT_TRUE(FSnap.Filename.empty());
  EXPECT_TRUE(FSnap.ServerName().empty());
  EXPECT_EQ(frame->cbSnapshot->count(), 0) << "the entry leaves the list";
  EXPECT_EQ(FManager->Preferences()->GeneralSettings()->SnapshotList(), FFile) << "not the setting";
  EXPECT_TRUE(frame->lNone->isVisibleTo(frame));

  // A missing file is reported; the Refresh link with no name resets without loading.
  frame->cbSnapshot->setEditText("/nowhere/x.xml");
  EXPECT_FALSE(frame->ValidateDetails(/*WithMsgs=*/true));
  EXPECT_EQ(frame->ConnectError(), "Snapshot file /nowhere/x.xml does not exist.");
  // The count is taken before the click so that the check holds however many loads came earlier.
  const size_t calls = FFake->Calls.size();
  frame->cbSnapshot->setEditText("");
  frame->RefreshClicked();
  EXPECT_EQ(FFake->Calls.size(), calls);
  EXPECT_FALSE(frame->IsComplete());
}

// A file that fails to load leaves the side without a file until another is chosen: the name
// no longer stands in the box, so neither the editor's write-back nor the completeness check
// takes the failed file back in.
TEST_F(SnapshotFrameTest, AFailedLoadLeavesTheSideIncompleteUntilAFileIsChosenAgain) {
  TfSnapshotConnect* frame = Frame<TfSnapshotConnect>(FSnap);
  frame->ChooseFile = [&](QWidget*, const std::string&, const std::string&) { return FFile; };
  // The connection takes the chosen name at once, before the load has been answered.
  frame->LocateFile();
  ASSERT_EQ(FSnap.Filename, FFile);
  Answer(TStatusResult::srCmdFail, std::string("bad xml"));
  EXPECT_EQ(LastToast(), "Cannot load the snapshot file for preview. It could be corrupt");
  EXPECT_FALSE(frame->IsComplete());
  // The write-back copies the name in the box, so it would restore the failed file if the box
  // still held it.
  frame->UpdateConnect();
  EXPECT_TRUE(FSnap.Filename.empty());

  // Chosen again (the file mended): the side is complete once more.
  frame->LocateFile();
  TMySQLSchema schema;
  // A schema with no details filled in is enough: the side is complete because the load succeeded,
  // not because of what the schema says.
  Answer(TStatusResult::srLoadDone, TCommandData(&schema));
  EXPECT_TRUE(frame->IsComplete());
  EXPECT_EQ(FSnap.Filename, FFile);
}

// Refresh reloads the named file afresh; a filtered snapshot says so; a refused load shows the
// command's own text; copy and swap exchange the file names between snapshot sides.
TEST_F(SnapshotFrameTest, RefreshFilteredRefusedCopyAndSwap) {
  FSnap.Filename = FFile;
  TfSnapshotConnect* frame = Frame<TfSnapshotConnect>(FSnap);
  TMySQLSchema schema;
  schema.ServerVersion = "MariaDB 10.11";
  schema.IsFiltered = true;
  Answer(TStatusResult::srLoadDone, TCommandData(&schema));
  EXPECT_EQ(frame->lDBType->text(), "Database Type: MariaDB 10.11");
  EXPECT_EQ(frame->lIsfiltered->text(), "Schema was filtered");

  // The flag is cleared first so that finding it set afterwards can only be the work of
  // RefreshClicked.
  FSnap.RefreshFileSchema = false;
  frame->RefreshClicked();
  EXPECT_TRUE(FSnap.RefreshFileSchema);
  ASSERT_EQ(FFake->Calls.size(), 2u) << "Refresh loads the file again";
  Answer(TStatusResult::srConnectInvalid, std::string("The snapshot file is locked"));
  EXPECT_EQ(LastToast(), "The snapshot file is locked");
  EXPECT_TRUE(FSnap.Filename.empty()) << "a refused load resets the frame";

  // The refused load has emptied the name, so it is put back before the copy and the swap, which
  // need a file name to hand over.
  frame->cbSnapshot->setEditText(QString::fromStdString(FFile));
  TSnapshotConnection other;
  other.Filename = "/snaps/west.xml";
  TSnapshotConnection copy;
  frame->CopyConnect(copy);
  EXPECT_EQ(copy.Filename, FFile);
  frame->SwitchConnect(other);
  EXPECT_EQ(other.Filename, FFile);
  EXPECT_EQ(FSnap.Filename, "/snaps/west.xml");
  EXPECT_EQ(frame->cbSnapshot->currentText().toStdString(), "/snaps/west.xml");
  // The swap changes the file on this side, so the preview shown before would belong to another
  // file and a new load is started.
  EXPECT_EQ(FFake->Calls.back().Action, TCUAction::taLoadSchemaPreview) << "the swapped-in file's preview";
}

// One preview at a time: files chosen while one loads are remembered, and once the running
// load reports its end the last one chosen loads, its result the only one shown. A cancel while
// the next load is on its way drops it, and the frame loads afresh afterwards.
TEST_F(SnapshotFrameTest, AFileChosenWhileAPreviewLoadsLoadsAfterItsEnd) {
  const std::string second = (std::filesystem::path(FProjects) / "snap two.xml").string();
  const std::string third = (std::filesystem::path(FProjects) / "snap three.xml").string();
  std::ofstream(second) << "<snapshot/>";
  std::ofstream(third) << "<snapshot/>";
  FSnap.Filename = FFile;
  TfSnapshotConnect* frame = Frame<TfSnapshotConnect>(FSnap);
  ASSERT_EQ(FFake->Calls.size(), 1u);
  for (const std::string& file : {second, third}) {
    // The path is captured by value because the frame keeps the function after the loop variable
    // is gone.
    frame->ChooseFile = [file](QWidget*, const std::string&, const std::string&) { return file; };
    frame->LocateFile();
  }
  EXPECT_EQ(FFake->Calls.size(), 1u) << "nothing starts while a preview loads";
  EXPECT_TRUE(frame->IsLoadingPreview());
  // The connection already names the last choice while the first file is still loading, so the
  // name and the running load differ for a time.
  EXPECT_EQ(FSnap.Filename, third);

  // The first file's failure is not the named file's: the frame keeps the file and waits.
  const int toasts = TfToast::StackCount();
  FFake->Deliver(0, TStatusResult::srCmdFail, nullptr, TCommandData(std::string("bad xml")));
  EXPECT_EQ(TfToast::StackCount(), toasts);
  EXPECT_EQ(FSnap.Filename, third);
  // The frame counts as loading between the end of one load and the start of the next, so there is
  // no moment at which it looks idle.
  EXPECT_TRUE(frame->IsLoadingPreview());
  EXPECT_EQ(FFake->Calls.size(), 1u) << "the next load starts after the report, not inside it";
  // The next load starts from the event loop, so events are pumped, for at most 20 rounds, until
  // the second call appears.
  for (int i = 0; i < 20 && FFake->Calls.size() == 1u; ++i)
    QCoreApplication::processEvents();
  // Three files were named but two loads ran: the second file was replaced by the third before its
  // turn came.
  ASSERT_EQ(FFake->Calls.size(), 2u) << "the last file chosen loads, once";
  EXPECT_EQ(FFake->Calls[1].Action, TCUAction::taLoadSchemaPreview);
  TMySQLSchema schema;
  schema.ServerName = "third";
  Answer(TStatusResult::srLoadDone, TCommandData(&schema));
  EXPECT_FALSE(frame->IsLoadingPreview());
  ASSERT_NE(frame->Preview(), nullptr);
  EXPECT_EQ(frame->Preview()->File, third);
  EXPECT_EQ(frame->lSnapServer->text(), "Server: third");

  // A refresh asked while one runs, then the frame closed before the next load starts.
  frame->RefreshClicked();
  frame->RefreshClicked();
  // Two refreshes add one call, from 2 to 3; the second request waits for the running load to end.
  ASSERT_EQ(FFake->Calls.size(), 3u);
  Answer(TStatusResult::srLoadDone, TCommandData(&schema));
  frame->close();
  // The waiting refresh would start during these rounds if closing the frame had not dropped it.
  for (int i = 0; i < 20; ++i)
    QCoreApplication::processEvents();
  EXPECT_EQ(FFake->Calls.size(), 3u) << "a closed frame starts nothing";
  EXPECT_FALSE(frame->IsLoadingPreview());
  frame->show();
  frame->RefreshClicked();
  EXPECT_EQ(FFake->Calls.size(), 4u) << "the frame shown again loads at once";
}

TEST_F(SnapshotFrameTest, TheFileDialogStartsAtAMovedFileAndLoadsTheChoice) {
  TfSnapshotConnect* frame = Frame<TfSnapshotConnect>(FSnap);
  // The folder in this path does not exist, so the dialog's start is expected to keep the file
  // name and move to the projects folder.
  frame->cbSnapshot->setEditText("/old/folder/snap one.xml");
  std::string started_at;
  frame->ChooseFile = [&](QWidget*, const std::string&, const std::string& Start) {
    started_at = Start;
    return FFile;
  };
  frame->LocateFile();
  EXPECT_EQ(started_at, (std::filesystem::path(FProjects) / "snap one.xml").string());
  EXPECT_EQ(LastToast(), "Your original folder no longer exist. Using the default folder with file name");
  EXPECT_EQ(FSnap.Filename, FFile);
  ASSERT_FALSE(FFake->Calls.empty());
  EXPECT_EQ(FFake->Calls.back().Action, TCUAction::taLoadSchemaPreview);
  // The chosen file is also added to the stored list of snapshots, unlike a failed one, which
  // leaves that setting untouched.
  EXPECT_NE(FManager->Preferences()->GeneralSettings()->SnapshotList().find(FFile), std::string::npos);
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// Guards stored numbers that have no entry in a box. Showing the first entry must not by itself
// overwrite them: 42, 9 and 7 survive a write-back and change only after an entry has been set in
// the box.
TEST_F(ConnectKindsTest, OutOfRangeStoredValuesOpenAtTheFirstEntryAndAreKept) {
  TSQLConnection sql;
  sql.SetServerName("db1");
  sql.SetAuthType(42);
  sql.DriverType = static_cast<TADODriverType>(9);
  TfSQLServerConnect* frame = Frame<TfSQLServerConnect>(sql);
  SendWindowMessage(frame, wmDriverToggle);
  EXPECT_EQ(frame->cbDriverType->currentIndex(), 0);
  frame->UpdateConnect();
  EXPECT_EQ(sql.AuthType(), 42);
  EXPECT_EQ(static_cast<int>(sql.DriverType), 9);
  frame->cbAuthType->setCurrentIndex(0);
  frame->cbDriverType->setCurrentIndex(2);
  frame->UpdateConnect();
  EXPECT_EQ(sql.AuthType(), 0);
  EXPECT_EQ(sql.DriverType, TADODriverType::adtNative10);

  TOracleConnection ora;
  ora.Role = 7;
  TfOracleConnect* oracle = Frame<TfOracleConnect>(ora);
  EXPECT_EQ(oracle->cbRole->currentText(), "Default");
  oracle->UpdateConnect();
  EXPECT_EQ(ora.Role, 7);
  // The index in the role box is the stored number, so entry 2 replaces 7 with 2.
  oracle->cbRole->setCurrentIndex(2);
  oracle->UpdateConnect();
  EXPECT_EQ(ora.Role, 2);
}

TEST_F(ConnectKindsTest, UseExternalDllOnlyRoundTrips) {
  TMySQLConnection my;
  my.UseExternDLL = true;
  TfMySQLConnect* frame = Frame<TfMySQLConnect>(my);
  EXPECT_TRUE(frame->cbUseExternal->isChecked());
  frame->cbUseExternal->setChecked(false);
  frame->UpdateConnect();
  EXPECT_FALSE(my.UseExternDLL);
}

// Copy and swap between two MySQL sides carry every field, ports and tunnel included; a copy to a
// SQL Server side carries server, user and password only. A failed result marks the database
// icon and opens its detail, a line for each part, titled "Connection Result".
TEST_F(ConnectKindsTest, MySQLCopySwapAndTheResultDetail) {
  TMySQLConnection my;
  my.SetServerName("east");
  my.SetUserName("app");
  my.SetPassword("pw");
  my.SetDatabase("shop");
  my.Port = 3307;
  my.UseSSL = true;
  my.CA = "/ca.pem";
  my.UseTunnel = true;
  my.URL = "https://web/t.php";
  my.PPort = 8080;
  TfMySQLConnect* frame = Frame<TfMySQLConnect>(my);

  TMySQLConnection copy;
  frame->CopyConnect(copy);
  EXPECT_EQ(copy.ServerName(), "east");
  EXPECT_EQ(copy.Password(), "pw");
  EXPECT_EQ(copy.Database(), "shop");
  EXPECT_EQ(copy.Port, 3307);
  EXPECT_TRUE(copy.UseSSL);
  EXPECT_EQ(copy.CA, "/ca.pem");
  EXPECT_EQ(copy.URL, "https://web/t.php");
  EXPECT_EQ(copy.PPort, 8080);
  TSQLConnection sql;
  // A database name is set beforehand so that the check below can tell "left alone" from "copied",
  // which would give shop.
  sql.SetDatabase("keep");
  frame->CopyConnect(sql);
  EXPECT_EQ(sql.ServerName(), "east");
  EXPECT_EQ(sql.UserName(), "app");
  EXPECT_EQ(sql.Database(), "keep") << "another kind takes server, user and password only";

  TMySQLConnection west;
  west.SetServerName("west");
  west.SetUserName("rep");
  west.SetDatabase("hr");
  west.Port = 3310;
  // The list is emptied so that the single entry found after the swap must come from the
  // swapped-in user, rep, and not from app.
  FProject.MapList()->Clear();
  frame->SwitchConnect(west);
  EXPECT_EQ(west.ServerName(), "east");
  EXPECT_EQ(west.Port, 3307);
  EXPECT_TRUE(west.UseTunnel);
  // No UpdateConnect is needed: the swap has changed both connections and the edits by the time it
  // returns.
  EXPECT_EQ(my.ServerName(), "west");
  EXPECT_EQ(my.Port, 3310);
  EXPECT_FALSE(my.UseTunnel);
  EXPECT_EQ(frame->ePort->text(), "3310");
  // West has no tunnel, so its state switches the URL field off on a frame that was opened with
  // the tunnel on.
  EXPECT_FALSE(frame->eURL->isEnabled());
  ASSERT_EQ(FProject.MapList()->Count(), 1) << "the swapped user becomes the default map entry";
  EXPECT_EQ(FProject.MapList()->GetItem(0)->SourceName(), "rep");

  // The text before the bar becomes the line, and the text after it is the detail that the click
  // opens.
  frame->SetConnectError("Connection Error (More...)|Source Access denied");
  EXPECT_EQ(frame->iDB->toolTip(), "Last connection test failed; click to show it again");
  std::string title, text;
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [&, poll] {
    TfStdDlg* dialog = Dlg().DialogForm();
    if (!dialog || !dialog->isVisible()) {
      QTimer::singleShot(5, *poll);
      return;
    }
    title = dialog->windowTitle().toStdString();
    for (QLabel* label : dialog->findChildren<QLabel*>())
      text += label->text().toStdString();
    SetModalResult(dialog, mrOk);
    *poll = nullptr;
  };
  QTimer::singleShot(0, *poll);
  QTest::mouseClick(frame->lError, Qt::LeftButton);
  EXPECT_EQ(title, "Connection Result");
  EXPECT_NE(text.find("Source Access denied"), std::string::npos) << text;
  // Setting the startup result clears the failure mark, so the icon's tooltip goes back to its
  // plain text.
  frame->SetConnectError(kStartupResult);
  EXPECT_EQ(frame->iDB->toolTip(), "Database");
}

// A database created from the SQL Server and the MySQL frame takes its name from the packed
// create information as read back: a name with a blank, a comma or a quote lands whole.
TEST_F(ConnectKindsTest, ACreatedDatabaseNameWithABlankACommaOrAQuoteLandsWhole) {
  TSQLConnection sql;
  sql.SetServerName("db1");
  sql.SetAuthType(1);
  sql.SetUserName("sa");
  TfSQLServerConnect* sql_frame = Frame<TfSQLServerConnect>(sql);
  TMySQLConnection my;
  my.SetServerName("myhost");
  my.SetUserName("root");
  TfMySQLConnect* my_frame = Frame<TfMySQLConnect>(my);
  for (const std::string name : {"Sales", "My Sales", "Sales,EU", "Q\"uote"}) {
    SCOPED_TRACE(name);
    // Both connections are used through their common base, so one answer function can fill in the
    // create information for either kind.
    for (TBaseConnection* connection : {static_cast<TBaseConnection*>(&sql), static_cast<TBaseConnection*>(&my)}) {
      // The dialog answers as it does once the server ran its script.
      auto answer = std::make_shared<std::function<void()>>();
      *answer = [&, answer] {
        TfNewDatabase* dialog = nullptr;
        // CreateDatabase gives no access to its dialog, so the dialog is looked up among all
        // widgets. The visibility check passes over one that exists but is not showing.
        for (QWidget* widget : QApplication::allWidgets())
          if (auto* candidate = qobject_cast<TfNewDatabase*>(widget); candidate && candidate->isVisible())
            dialog = candidate;
        if (!dialog) {
          QTimer::singleShot(5, *answer);
          return;
        }
        // The information has to be stored before the dialog closes with mrOk, because the frame
        // reads the name from it afterwards. Packing and reading back must agree on blanks, commas
        // and quotes, or "Sales,EU" would be cut at its comma.
        connection->CreateInfo = PackCreateInfo({name, "NONE", "NONE", "NONE"});
        SetModalResult(dialog, mrOk);
        *answer = nullptr;
      };
      // CreateDatabase does not return while its dialog is open, so the answer has to be scheduled
      // before the call.
      QTimer::singleShot(0, *answer);
      if (connection == &sql) {
        sql_frame->CreateDatabase();
        EXPECT_EQ(sql_frame->cbDatabase->text().toStdString(), name);
      } else {
        my_frame->CreateDatabase();
        EXPECT_EQ(my_frame->cbDatabase->text().toStdString(), name);
      }
      // The name must reach the connection as well as the edit, and no UpdateConnect is called in
      // between.
      EXPECT_EQ(connection->Database(), name);
      EXPECT_EQ(LastToast(), "Your Database was successfully created.");
    }
  }
}

} // namespace
} // namespace orv::ui
