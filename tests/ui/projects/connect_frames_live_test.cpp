// The MySQL and PostgreSQL frames in their panel on the test servers: connection tests, a
// wrong password, the database list, SSL with the server's CA and another one, and the
// refused tunnel.

#include "core/preferences.h"
#include "core/string_list.h"
#include "loader/mysql/mysql_physical_connect.h"
#include "model/mysql_connection.h"
#include "model/pg_connection.h"
#include "project/schema_compare_project.h"
#include "ui/projects/click_label.h"
#include "ui/projects/data_source_form.h"
#include "ui/projects/mysql_connect.h"
#include "ui/projects/sql_server_connect.h"

#include "support/test_servers.h"

#include "project_views_fixture.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

namespace orv::ui {
namespace {

using ::testing::HasSubstr;

// Drives the data source panel with real commands, so a connection test, a database list or a
// refusal comes from the engine and not from a recorded answer. Open builds the panel for one kind
// of connection and fills the frame's fields from a test server; Test then hands the fields over,
// starts the panel's test and pumps events until it ends. The outcome is read from the frame as a
// status line, a result text and a detail. StartViews has to run before a panel is built, because
// the panel takes its tabs, host and preferences from the base fixture.
class ConnectFramesLiveTest : public test::ProjectViewsTest {
protected:
  // The panel goes first because it was built on the base fixture's tabs and host, which the base
  // TearDown may then take down.
  void TearDown() override {
    FPanel.reset();
    ProjectViewsTest::TearDown();
  }
  /// The panel of Kind with the frame's fields filled from Server.
  TfMySQLConnect* Open(TConnectType Kind, const orv::test::TTestServer& Server) {
    StartViews(/*RealCommands=*/true);
    FManager->Preferences()->DBSettings()->UseCleanPostgreSQLLoader = true;
    FPanel = std::make_unique<TfDataSource>(FTabs.get(), FHost.get());
    FPanel->SetProject(&FProject);
    FPanel->SetServerList(&FServers);
    FPanel->SetSystemSettings(FManager->Preferences());
    FPanel->resize(420, 420);
    FPanel->Load(TDSMode::dsmSource, Kind);
    FPanel->show();
    // The frame is also null-checked by the callers, since a panel that opened another kind of
    // frame yields nullptr here. A PostgreSQL frame passes the cast too, which is why one helper
    // serves both kinds.
    auto* frame = dynamic_cast<TfMySQLConnect*>(FPanel->ActiveConnectForm);
    if (!frame)
      return nullptr;
    frame->cbServer->setText(QString::fromStdString(Server.Host));
    frame->ePort->setText(QString::number(Server.Port));
    frame->eUser->setText(QString::fromStdString(Server.User));
    frame->ePassword->setText(QString::fromStdString(Server.Password));
    frame->cbDatabase->setText(QString::fromStdString(Server.Database));
    return frame;
  }
  /// Runs the panel's test and returns the frame's result text.
  std::string Test(TfMySQLConnect& Frame) {
    // The update comes before the test so that text just set on the fields, such as a wrong
    // password, is what the test connects with.
    FPanel->ActiveUpdate();
    FPanel->TestConnection("Source");
    // The dimmer is present while the test runs, and its disappearance marks the end. EXPECT is
    // used because a fatal ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(PumpUntil([&] { return FPanel->ActiveDimmer == nullptr; }));
    return Frame.ConnectError();
  }
  void ListsAndPasswords(TfMySQLConnect& Frame, const orv::test::TTestServer& Server) {
    const std::string ok = Test(Frame);
    // rfind with position 0 looks only at the start, so the text must begin with "OK" and may go
    // on with more.
    EXPECT_TRUE(ok.rfind("OK", 0) == 0) << ok;
    EXPECT_EQ(Frame.lError->text(), "Test connection successful");

    Frame.RequestDatabaseList();
    // The list arrives through the event loop, so it can be checked only after the frame stops
    // waiting.
    ASSERT_TRUE(PumpUntil([&] { return !Frame.WaitingForDB(); }));
    EXPECT_GE(Frame.DatabaseList()->IndexOf(Server.Database), 0) << Frame.LastDatabaseList();
    EXPECT_GE(FServers.IndexOf(Server.Host, Frame.ServerClass(), true), 0) << "the server is remembered";

    Frame.ePassword->setText("not the password");
    const std::string failed = Test(Frame);
    EXPECT_EQ(Frame.lError->text(), "Connection Error (More...)") << failed;
    EXPECT_THAT(Frame.ResultDetail(), HasSubstr("Source"));
    EXPECT_THAT(failed, ::testing::Not(HasSubstr("not the password"))) << "no password in results";
  }

  // The panel holds the addresses of the project and the server list, so it is declared after them
  // and destroyed before them.
  TSchemaCompareProject FProject;
  TServerList FServers;
  std::unique_ptr<TfDataSource> FPanel;
};

TEST_F(ConnectFramesLiveTest, MariaDBTestsListsAndAWrongPassword) {
  ORV_REQUIRE_MARIADB(server);
  TfMySQLConnect* frame = Open(TConnectType::ctMySQL, server);
  ASSERT_NE(frame, nullptr);
  ListsAndPasswords(*frame, server);
}

TEST_F(ConnectFramesLiveTest, PostgreSQLTestsListsAndAWrongPassword) {
  ORV_REQUIRE_POSTGRES(server);
  TfMySQLConnect* frame = Open(TConnectType::ctPostgres, server);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(dynamic_cast<TfPostgreSQLConnect*>(frame), nullptr);
  ListsAndPasswords(*frame, server);
}

TEST_F(ConnectFramesLiveTest, MariaDBOverSslWithTheServersCaAndAnother) {
  ORV_REQUIRE_MARIADB(server);
  const char* ca = std::getenv("ORV_MY_SSL_CA");
  // An unset variable and an empty one both skip the test.
  if (ca == nullptr || *ca == '\0')
    GTEST_SKIP() << "the test MariaDB runs without TLS";
  TfMySQLConnect* frame = Open(TConnectType::ctMySQL, server);
  ASSERT_NE(frame, nullptr);
  frame->cbUseSSL->click();
  frame->eCAFile->setText(ca);
  const std::string ok = Test(*frame);
  EXPECT_TRUE(ok.rfind("OK", 0) == 0) << ok;

  // A CA that did not sign the server's certificate fails the handshake.
  frame->eCAFile->setText(
      QString::fromStdString((std::filesystem::path(ca).parent_path() / "server.pem").string()));
  const std::string failed = Test(*frame);
  EXPECT_EQ(frame->lError->text(), "Connection Error (More...)") << failed;
}

TEST_F(ConnectFramesLiveTest, ATunnelShowsTheRefusal) {
  ORV_REQUIRE_MARIADB(server);
  TfMySQLConnect* frame = Open(TConnectType::ctMySQL, server);
  ASSERT_NE(frame, nullptr);
  frame->cbUseTunnel->click();
  frame->eURL->setText("https://web.example/tunnel.php");
  // The https address passes the frame's own check, so the refusal below can come only from
  // running the test.
  ASSERT_TRUE(frame->ValidateDetails(/*WithMsgs=*/true));
  const std::string refused = Test(*frame);
  EXPECT_THAT(frame->ResultDetail(), HasSubstr(kMySQLTunnelRefused)) << refused;
}

// No server is needed: the engine refuses the sign-in kinds FreeTDS cannot offer before it
// connects, and that refusal is the Entra kinds' test result.
TEST_F(ConnectFramesLiveTest, AnEntraKindsTestShowsTheEnginesRefusal) {
  // The setup is written out because Open gives back only frames of the MySQL family and fills in
  // a test server's details.
  StartViews(/*RealCommands=*/true);
  FPanel = std::make_unique<TfDataSource>(FTabs.get(), FHost.get());
  FPanel->SetProject(&FProject);
  FPanel->SetServerList(&FServers);
  FPanel->SetSystemSettings(FManager->Preferences());
  FPanel->Load(TDSMode::dsmSource, TConnectType::ctSQLServer);
  FPanel->show();
  auto* frame = dynamic_cast<TfSQLServerConnect*>(FPanel->ActiveConnectForm);
  ASSERT_NE(frame, nullptr);
  frame->cbServer->setText("azure.example");
  frame->cbAuthType->setCurrentIndex(3); // Microsoft Entra Interactive
  frame->eUser->setText("me@corp.example");
  FPanel->ActiveUpdate();
  FPanel->TestConnection("Source");
  ASSERT_TRUE(PumpUntil([&] { return FPanel->ActiveDimmer == nullptr; }));
  EXPECT_EQ(frame->lError->text(), "Connection Error (More...)");
  EXPECT_THAT(frame->ResultDetail(), HasSubstr("is not available with the FreeTDS ODBC driver"));
  EXPECT_THAT(frame->ResultDetail(), HasSubstr("azure.example"));
}

} // namespace
} // namespace orv::ui
