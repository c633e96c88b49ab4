// The new database dialog on the MariaDB test server: the server's character sets, a created
// database, an edited preview, and a name that exists already.

#include "model/mysql_connection.h"
#include "support/db/db_test_helpers.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/projects/new_database_form.h"
#include "ui/widgets/syn_edit.h"

#include "project_views_fixture.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>

#include <gmock/gmock.h>

namespace orv::ui {
namespace {

using ::testing::HasSubstr;

/// Drops the databases a test made, whatever happened.
class TDropDatabases {
public:
  // Keeps only a reference, so the connection must outlive this object. Declaring it after the
  // connection in a test is enough, since locals are destroyed in reverse order.
  explicit TDropDatabases(db::TDbConnection& Connection) : FConnection(Connection) {}
  // Also runs when a failed ASSERT leaves the test early. IF EXISTS lets a name through that was
  // listed but not created.
  ~TDropDatabases() {
    for (const std::string& name : Names)
      FConnection.ExecSQL("DROP DATABASE IF EXISTS `" + name + "`");
  }
  std::vector<std::string> Names;

private:
  db::TDbConnection& FConnection;
};

class NewDatabaseLiveTest : public test::ProjectViewsTest {
protected:
  // Does the StartViews call that other fixtures make in SetUp, so each test has to call it before
  // Open or any use of the views.
  void Connect(const orv::test::TTestServer& Server) {
    StartViews(/*RealCommands=*/true);
    FConnection.SetServerName(Server.Host);
    FConnection.Port = Server.Port;
    FConnection.SetUserName(Server.User);
    FConnection.SetSavePassword(true);
    FConnection.SetPassword(Server.Password);
  }
  /// The dialog as the frame opens it, once the server's defaults are in.
  std::unique_ptr<TfNewDatabase> Open() {
    auto dialog = std::make_unique<TfNewDatabase>(*FTabs, FHost.get());
    // Cleared on each opening so that the connection works at server level, without a database
    // left from an earlier use.
    FConnection.SetDatabase("");
    dialog->SetDSConnect(&FConnection);
    dialog->Load();
    // Must be raised before the request goes out: the answer lowers it, and the wait below ends on
    // that change.
    dialog->FIsGettingDefaults = true;
    dialog->show();
    // The callback gets the raw pointer because the unique_ptr is a local that is moved out on
    // return; a reference to it would dangle.
    TfNewDatabase* target = dialog.get();
    FTabs->RunCmdAction(&FFrame, TCUAction::taServerDefaults, &FConnection,
                        [target](int Tab, TCUAction Action, TConnectSide Side, TCommandData& Data,
                                 const TBaseProject* Project, TStatusResult Status, bool& DoCancel) {
                          target->DoManageDatabase(Tab, Action, Side, Data, Project, Status, DoCancel);
                        });
    EXPECT_TRUE(PumpUntil([&] { return !target->FIsGettingDefaults; }));
    return dialog;
  }
  // True once the dialog has closed, or has finished a run and stayed open. The second case needs
  // all its conditions together, since Create is also enabled before the script is requested and
  // on a preview that has not run.
  bool Settled(TfNewDatabase& Dialog) {
    return ModalResult(&Dialog) != 0 ||
           (!Dialog.FIsScripting && !Dialog.FIsScriptingRunning && Dialog.HaveRun &&
            Dialog.Cards->currentWidget() == Dialog.Card3 && Dialog.bCreate->isEnabled());
  }
  // Gives an empty string when the server has no such database, so it doubles as an existence
  // check.
  static std::string CharsetOf(db::TDbConnection& Connection, const std::string& Name) {
    auto query = orv::test::OpenQuery(
        Connection, "SELECT DEFAULT_CHARACTER_SET_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?",
        {db::TDbValue(Name)});
    return query->Eof() ? std::string() : query->AsString(0);
  }

  TMySQLConnection FConnection;
  test::TVisibleOwner FFrame;
};

TEST_F(NewDatabaseLiveTest, CreateMakesTheDatabaseWithTheChosenCharacterSet) {
  ORV_REQUIRE_MARIADB(server);
  Connect(server);
  auto admin = orv::test::OpenMariaDB(server);
  // Declared after admin, so the databases are dropped while that connection is still open.
  TDropDatabases drop(*admin);
  auto dialog = Open();
  int utf8mb4 = -1;
  // The search includes " - " so that a set whose name merely begins with utf8mb4 does not match.
  for (int i = 0; i < dialog->cbMyCharset->count(); ++i)
    if (dialog->cbMyCharset->itemText(i).startsWith("utf8mb4 - "))
      utf8mb4 = i;
  // Rejects -1 for not found and also 0, the place of "System Default".
  ASSERT_GT(utf8mb4, 0) << "the server's character sets are listed";
  EXPECT_EQ(dialog->cbMyCharset->itemText(0), "System Default");
  EXPECT_GT(dialog->cbMyCollation->count(), 10);

  const std::string name = orv::test::UniqueName("orv_nd_");
  // Listed before the database is created, so a failure at any later step still cleans up.
  drop.Names.push_back(name);
  dialog->eMyDatabase->setText(QString::fromStdString(name));
  dialog->cbMyCharset->setCurrentIndex(utf8mb4);
  dialog->bCreate->click();
  ASSERT_TRUE(PumpUntil([&] { return Settled(*dialog); }));
  EXPECT_EQ(ModalResult(dialog.get()), mrOk) << LastToast();
  EXPECT_EQ(FConnection.CreateInfo, name + ",NONE,utf8mb4,NONE");
  // Asked over the separate admin connection, so it shows what the server holds and not what the
  // dialog believes.
  EXPECT_EQ(CharsetOf(*admin, name), "utf8mb4");

  // The same name again: the server's message, and the dialog stays on the script.
  auto again = Open();
  again->eMyDatabase->setText(QString::fromStdString(name));
  again->bCreate->click();
  ASSERT_TRUE(PumpUntil([&] { return Settled(*again); }));
  EXPECT_EQ(ModalResult(again.get()), 0);
  EXPECT_THAT(LastToast(), HasSubstr("exists"));
}

TEST_F(NewDatabaseLiveTest, AnEditedPreviewRunsTheEditedText) {
  ORV_REQUIRE_MARIADB(server);
  Connect(server);
  auto admin = orv::test::OpenMariaDB(server);
  TDropDatabases drop(*admin);
  const std::string typed = orv::test::UniqueName("orv_nd_");
  const std::string edited = orv::test::UniqueName("orv_nd_");
  // Both names are listed because either could come into being if the wrong text ran.
  drop.Names = {typed, edited};
  auto dialog = Open();
  dialog->eMyDatabase->setText(QString::fromStdString(typed));
  dialog->bPreview->click();
  ASSERT_TRUE(PumpUntil([&] { return dialog->Cards->currentWidget() == dialog->Card3; }));
  std::string script = dialog->DataSQL->Text();
  // Also guards the replace below: find cannot return npos once the name is known to be in the
  // script.
  ASSERT_THAT(script, HasSubstr("`" + typed + "`"));
  script.replace(script.find(typed), typed.size(), edited);
  dialog->DataSQL->SetText(script);
  dialog->bCreate->click();
  // Waits for the run to end in any way. This relies on the click raising FIsScriptingRunning
  // before it returns; otherwise the wait would be over at once.
  ASSERT_TRUE(PumpUntil([&] { return ModalResult(dialog.get()) != 0 || !dialog->FIsScriptingRunning; }));
  EXPECT_EQ(ModalResult(dialog.get()), mrOk) << LastToast();
  EXPECT_EQ(CharsetOf(*admin, typed), "") << "the typed name was not created";
  EXPECT_FALSE(CharsetOf(*admin, edited).empty()) << "the edited text ran";
}

} // namespace
} // namespace orv::ui
