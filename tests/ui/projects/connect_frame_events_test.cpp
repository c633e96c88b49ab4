// What each change of a connection frame's fields does, typed key by key as a user types: what
// it clears (the database list, fields a sign-in kind hides), what it enables, what it marks
// changed, and that every field the user did not touch keeps its value. The frames run on
// recorded commands: a database list is the test's answer.

#include "core/string_list.h"
#include "model/mysql_connection.h"
#include "model/oracle_connection.h"
#include "model/pg_connection.h"
#include "model/snapshot_connection.h"
#include "model/sql_connection.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/projects/db_list_info.h"
#include "ui/projects/drop_panel_holder.h"
#include "ui/projects/mysql_connect.h"
#include "ui/projects/oracle_connect.h"
#include "ui/projects/server_list_info.h"
#include "ui/projects/snapshot_connect.h"
#include "ui/projects/sql_server_connect.h"

#include "connect_frames_fixture.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QFocusEvent>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeView>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace orv::ui {
namespace {

using ConnectFrameEventsTest = test::ConnectFramesTest;

/// The text of every named edit of a frame, its drop-down lists' own edits left out.
std::map<std::string, std::string> EventsFieldTexts(TfConnectForm& Frame) {
  std::map<std::string, std::string> texts;
  for (QLineEdit* edit : Frame.findChildren<QLineEdit*>()) {
    bool in_lists = false;
    for (const QWidget* at = edit; at && at != &Frame; at = at->parentWidget())
      in_lists = in_lists || at == Frame.DropPanelContainers();
    if (!in_lists && !edit->objectName().isEmpty())
      texts[edit->objectName().toStdString()] = edit->text().toStdString();
  }
  return texts;
}

/// Types Text into Edit as the user does: it takes the focus, the old text is selected and
/// deleted (unless Append), the keys are typed one by one, and the focus leaves. After each key
/// AfterKey looks at the frame; the frame's queued write-back runs at the end.
void EventsType(QLineEdit* Edit, const std::string& Text, const std::function<void(int Key)>& AfterKey = {},
                bool Append = false) {
  ASSERT_NE(Edit, nullptr);
  QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
  QCoreApplication::sendEvent(Edit, &in);
  if (!Append) {
    QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Edit, Qt::Key_Delete);
  }
  for (size_t i = 0; i < Text.size(); ++i) {
    QTest::keyClicks(Edit, QString(QChar(Text[i])));
    if (AfterKey)
      AfterKey(static_cast<int>(i));
  }
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(Edit, &out);
  QCoreApplication::processEvents();
}

/// Every field but the ones named keeps the text it had in Before.
void EventsExpectKept(TfConnectForm& Frame, const std::map<std::string, std::string>& Before,
                      std::initializer_list<const char*> Changed, const std::string& Step) {
  std::map<std::string, std::string> now = EventsFieldTexts(Frame);
  for (const char* name : Changed)
    now.erase(name);
  for (const auto& [name, text] : now) {
    ASSERT_TRUE(Before.count(name)) << Step << ": " << name;
    EXPECT_EQ(text, Before.at(name)) << Step << ": the untouched field " << name << " changed";
  }
}

/// Drops the frame's database list down, as a click on its button does, and answers its
/// request with Names when one went out; closes it again.
void EventsDropDatabases(test::ConnectFramesTest& Test, TEditComboPanel* Box, orv::test::TFakeCommands& Fake,
                         const std::string& Names, bool& Asked) {
  const size_t calls = Fake.Calls.size();
  Box->ShowPanel();
  QCoreApplication::processEvents();
  Asked = Fake.Calls.size() > calls;
  if (Asked)
    Fake.Deliver(Fake.Calls.size() - 1, TStatusResult::srCmdSuccess, nullptr, TCommandData(Names));
  Box->HidePanel();
  QCoreApplication::processEvents();
  (void)Test;
}

// SQL Server: the user and the password clear the database list only; the server clears it
// too, forgets the picked remembered server and enables the database box while it has text;
// the sign-in kind clears the list and the fields it hides; the database typed by hand is
// stored. The chosen database stays through all of them.
TEST_F(ConnectFrameEventsTest, SqlServerChangesClearTheListAndKeepTheDatabase) {
  TSQLConnection sql;
  sql.SetServerName("db1");
  sql.SetAuthType(1);
  sql.SetUserName("sa");
  sql.SetDatabase("sales");
  TfSQLServerConnect* frame = Frame<TfSQLServerConnect>(sql);
  bool asked = false;
  EventsDropDatabases(*this, frame->cbDatabase, *FFake, "master,sales", asked);
  ASSERT_TRUE(asked);
  ASSERT_EQ(frame->DatabaseList()->Count(), 2);
  frame->SetConnectChanged(false);

  // The password typed first: from its first key the list is gone, the database stays.
  auto before = EventsFieldTexts(*frame);
  EventsType(frame->ePassword, "pw", [&](int) {
    EXPECT_EQ(frame->cbDatabase->text(), "sales");
    EXPECT_EQ(frame->DatabaseList()->Count(), 0);
    EXPECT_TRUE(frame->LastDatabaseList().empty());
    EXPECT_FALSE(frame->ConnectChanged()) << "a key marks nothing; leaving the field does";
  });
  EventsExpectKept(*frame, before, {"ePassword"}, "password");
  EXPECT_TRUE(frame->ConnectChanged());
  EXPECT_EQ(sql.Password(), "pw");
  EXPECT_EQ(sql.Database(), "sales");
  // The next drop-down asks the server again.
  EventsDropDatabases(*this, frame->cbDatabase, *FFake, "master,sales", asked);
  EXPECT_TRUE(asked);
  // With the names there, a drop-down shows them without asking.
  EventsDropDatabases(*this, frame->cbDatabase, *FFake, "master,sales", asked);
  EXPECT_FALSE(asked);

  before = EventsFieldTexts(*frame);
  EventsType(frame->eUser, "app", [&](int) { EXPECT_EQ(frame->DatabaseList()->Count(), 0); });
  EventsExpectKept(*frame, before, {"eUser"}, "user");
  EXPECT_EQ(sql.UserName(), "app");

  // The server changed and back: the list goes, the picked remembered server is forgotten.
  TServerListItem* remembered = FServers.Add();
  remembered->ServerName = "db1";
  frame->SLI()->ActiveServerItem = remembered;
  EventsDropDatabases(*this, frame->cbDatabase, *FFake, "master,sales", asked);
  before = EventsFieldTexts(*frame);
  EventsType(frame->cbServer, "db2");
  EXPECT_EQ(frame->SLI()->ActiveServerItem, nullptr);
  EXPECT_EQ(frame->DatabaseList()->Count(), 0);
  EventsType(frame->cbServer, "db1");
  EventsExpectKept(*frame, before, {}, "server changed back");
  EXPECT_EQ(sql.ServerName(), "db1");
  // An empty server disables the database box, which keeps its text.
  EventsType(frame->cbServer, "");
  EXPECT_FALSE(frame->cbDatabase->isEnabled());
  EXPECT_EQ(frame->cbDatabase->text(), "sales");
  EventsType(frame->cbServer, "db1");
  EXPECT_TRUE(frame->cbDatabase->isEnabled());

  // The database typed by hand is stored and marks the details changed.
  frame->SetConnectChanged(false);
  before = EventsFieldTexts(*frame);
  EventsType(frame->cbDatabase, "reports");
  EventsExpectKept(*frame, before, {"cbDatabase"}, "database");
  EXPECT_TRUE(frame->ConnectChanged());
  EXPECT_EQ(sql.Database(), "reports");

  // A list that lacks the typed database says so beside it; the name stays.
  EventsDropDatabases(*this, frame->cbDatabase, *FFake, "master,sales", asked);
  EXPECT_TRUE(asked);
  EXPECT_EQ(frame->cbDatabase->text(), "reports");
  EXPECT_EQ(frame->lError->text(), "Database not listed");
  EXPECT_FALSE(frame->lError->isHidden());
  EXPECT_EQ(frame->ResultDetail(), "The server lists no database named reports for these connection details.");

  // Windows sign-in hides and clears user and password; server and database stay.
  frame->cbAuthType->setCurrentIndex(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(frame->DatabaseList()->Count(), 0);
  EXPECT_TRUE(frame->eUser->text().isEmpty());
  EXPECT_TRUE(frame->ePassword->text().isEmpty());
  EXPECT_TRUE(frame->eUser->isHidden());
  EXPECT_EQ(frame->cbServer->text(), "db1");
  EXPECT_EQ(frame->cbDatabase->text(), "reports");
  EXPECT_EQ(sql.Database(), "reports");
}

// MySQL and PostgreSQL: user and password clear the database list (the database stays, the
// change is marked at the first key); the password enables "Save Password" while it has text;
// the server clears the list and forgets the picked remembered server; the port and the
// database typed by hand are stored.
TEST_F(ConnectFrameEventsTest, MySQLAndPostgreSQLChangesKeepTheChosenDatabase) {
  TMySQLConnection my;
  TPGConnection pg;
  struct TKind {
    const char* Name;
    TBaseConnection* Connection;
    TLinkSettings* Link;
    bool Postgres;
  };
  for (const TKind& kind : {TKind{"MySQL", &my, &my, false}, TKind{"PostgreSQL", &pg, &pg, true}}) {
    SCOPED_TRACE(kind.Name);
    kind.Connection->SetServerName("dbhost");
    kind.Connection->SetUserName("app");
    kind.Connection->SetDatabase("shop");
    TfMySQLConnect* frame = kind.Postgres ? Frame<TfPostgreSQLConnect>(*kind.Connection)
                                          : Frame<TfMySQLConnect>(*kind.Connection);
    bool asked = false;
    EventsDropDatabases(*this, frame->cbDatabase, *FFake, "other,shop", asked);
    ASSERT_TRUE(asked);
    ASSERT_EQ(frame->DatabaseList()->Count(), 2);
    frame->SetConnectChanged(false);
    EXPECT_FALSE(frame->cbSave->isEnabled()) << "no password yet";

    auto before = EventsFieldTexts(*frame);
    EventsType(frame->ePassword, "secret", [&](int Key) {
      EXPECT_EQ(frame->cbDatabase->text(), "shop") << "key " << Key;
      EXPECT_EQ(frame->DatabaseList()->Count(), 0);
      EXPECT_TRUE(frame->ConnectChanged());
      EXPECT_TRUE(frame->cbSave->isEnabled());
    });
    EventsExpectKept(*frame, before, {"ePassword"}, "password first");
    EXPECT_EQ(kind.Connection->Password(), "secret");
    EXPECT_EQ(kind.Connection->Database(), "shop");
    EXPECT_TRUE(frame->GetIsComplete());
    EventsDropDatabases(*this, frame->cbDatabase, *FFake, "other,shop", asked);
    EXPECT_TRUE(asked) << "the new sign-in's list is asked for";
    EXPECT_TRUE(frame->lError->isHidden()) << "the list names the chosen database";

    // The list a change emptied shows its message in the open list, and none of the old
    // names can be picked into the box.
    EventsType(frame->eUser, "app2");
    EXPECT_EQ(frame->cbDatabase->text(), "shop");
    frame->cbDatabase->ShowPanel();
    QCoreApplication::processEvents();
    FFake->Deliver(FFake->Calls.size() - 1, TStatusResult::srConnectFail, nullptr,
                   TCommandData(std::string("Access denied")));
    QCoreApplication::processEvents();
    auto* message = frame->DropPanelContainers()->VTd->viewport()->findChild<QLabel*>("lEmptyList");
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->text().toStdString(), kEmptyDatabaseListMsg);
    EXPECT_EQ(frame->DropPanelContainers()->VTd->model()->rowCount(), 0) << "the old names are gone";
    QTest::keyClick(frame->DropPanelContainers()->VTd, Qt::Key_Return);
    EXPECT_EQ(frame->cbDatabase->text(), "shop");
    frame->cbDatabase->HidePanel();

    // Emptying the password unchecks and disables "Save Password".
    frame->cbSave->setChecked(true);
    EventsType(frame->ePassword, "");
    EXPECT_FALSE(frame->cbSave->isEnabled());
    EXPECT_FALSE(frame->cbSave->isChecked());
    EXPECT_EQ(frame->cbDatabase->text(), "shop");
    EventsType(frame->ePassword, "secret");

    // The server changed and changed back.
    TServerListItem* remembered = FServers.Add();
    remembered->ServerName = "dbhost";
    remembered->ServerClass = kind.Postgres ? TServerClass::scPostgres : TServerClass::scMySQL;
    frame->SLI()->ActiveServerItem = remembered;
    before = EventsFieldTexts(*frame);
    EventsType(frame->cbServer, "elsewhere");
    EXPECT_EQ(frame->SLI()->ActiveServerItem, nullptr);
    EXPECT_EQ(frame->cbDatabase->text(), "shop");
    EventsType(frame->cbServer, "dbhost");
    EventsExpectKept(*frame, before, {}, "server changed back");
    EventsType(frame->cbServer, "");
    EXPECT_FALSE(frame->cbDatabase->isEnabled());
    EXPECT_EQ(frame->cbDatabase->text(), "shop");
    EventsType(frame->cbServer, "dbhost");
    EXPECT_TRUE(frame->cbDatabase->isEnabled());

    // Port and database typed by hand.
    before = EventsFieldTexts(*frame);
    EventsType(frame->ePort, "3310");
    EventsType(frame->cbDatabase, "reports");
    EventsExpectKept(*frame, before, {"ePort", "cbDatabase"}, "port and database");
    EXPECT_EQ(kind.Link->Port, 3310);
    EXPECT_EQ(kind.Connection->Database(), "reports");
    EXPECT_EQ(kind.Connection->UserName(), "app2");
    EXPECT_EQ(kind.Connection->ServerName(), "dbhost");
    EXPECT_EQ(kind.Connection->Password(), "secret");
  }
}

// Oracle: every field marks a change when the focus leaves it changed; the host forgets the
// picked remembered server; the password enables "Save" while it has text; nothing clears
// another field.
TEST_F(ConnectFrameEventsTest, OracleFieldsMarkTheirChangeAndClearNothingElse) {
  TOracleConnection ora;
  ora.SetServerName("orahost");
  ora.ServiceName = "ORCL";
  ora.SetUserName("scott");
  TfOracleConnect* frame = Frame<TfOracleConnect>(ora);
  frame->SetConnectChanged(false);

  auto before = EventsFieldTexts(*frame);
  EventsType(frame->ePassword, "tiger", [&](int) {
    EXPECT_TRUE(frame->cbSave->isEnabled());
    EXPECT_FALSE(frame->ConnectChanged()) << "marked when the focus leaves";
  });
  EventsExpectKept(*frame, before, {"ePassword"}, "password first");
  EXPECT_TRUE(frame->ConnectChanged());
  EXPECT_EQ(ora.Password(), "tiger");

  // Each field: the others keep their text, the connection takes the typed one.
  struct TField {
    QLineEdit* Edit;
    const char* Text;
  };
  for (const TField& field : {TField{frame->eUser, "hr"}, TField{frame->ePort, "1522"},
                              TField{frame->eServiceName, "XEPDB1"}}) {
    SCOPED_TRACE(field.Edit->objectName().toStdString());
    frame->SetConnectChanged(false);
    before = EventsFieldTexts(*frame);
    EventsType(field.Edit, field.Text);
    EventsExpectKept(*frame, before, {field.Edit->objectName().toStdString().c_str()}, "field");
    EXPECT_TRUE(frame->ConnectChanged());
  }
  EXPECT_EQ(ora.UserName(), "hr");
  EXPECT_EQ(ora.Port, 1522);
  EXPECT_EQ(ora.ServiceName, "XEPDB1");
  EXPECT_EQ(ora.Password(), "tiger");

  // A field left as it was marks nothing.
  frame->SetConnectChanged(false);
  EventsType(frame->eUser, "hr");
  EXPECT_FALSE(frame->ConnectChanged());

  TServerListItem* remembered = FServers.Add();
  remembered->ServerName = "orahost";
  remembered->ServerClass = TServerClass::scOracle;
  frame->SLI()->ActiveServerItem = remembered;
  before = EventsFieldTexts(*frame);
  EventsType(frame->ddHost, "other");
  EXPECT_EQ(frame->SLI()->ActiveServerItem, nullptr);
  EventsType(frame->ddHost, "orahost");
  EventsExpectKept(*frame, before, {}, "host changed back");

  frame->cbSave->setChecked(true);
  EventsType(frame->ePassword, "");
  EXPECT_FALSE(frame->cbSave->isEnabled());
  EXPECT_FALSE(frame->cbSave->isChecked());
  EXPECT_EQ(frame->eUser->text(), "hr");
}

// Snapshot: a file name typed by hand becomes the connection's file; a missing one leaves the
// frame incomplete and says so, naming the file, without emptying what was typed.
TEST_F(ConnectFrameEventsTest, ASnapshotFileTypedByHandIsTakenAndAMissingOneIsNamed) {
  const std::filesystem::path file = std::filesystem::path(FProjects) / "typed.xml";
  std::ofstream(file) << "<Schema/>";
  TSnapshotConnection snap;
  TfSnapshotConnect* frame = Frame<TfSnapshotConnect>(snap);
  QLineEdit* name = frame->cbSnapshot->lineEdit();
  ASSERT_NE(name, nullptr);
  EventsType(name, file.string());
  EXPECT_EQ(snap.Filename, file.string());
  EXPECT_TRUE(frame->GetIsComplete());

  const std::string missing = file.string() + ".gone";
  EventsType(name, missing);
  EXPECT_FALSE(frame->GetIsComplete());
  EXPECT_FALSE(frame->ValidateDetails(/*WithMsgs=*/true));
  EXPECT_EQ(frame->TfConnectForm::ConnectError(), "Snapshot file " + missing + " does not exist.");
  EXPECT_EQ(name->text().toStdString(), missing) << "the typed name stays to be mended";
}

} // namespace
} // namespace orv::ui
