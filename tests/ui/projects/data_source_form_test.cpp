// The data-source panel offscreen: the kinds it offers, the reverts of kinds it cannot offer,
// what a kind change does to the project's map and filters, and the connection test.

#include "core/string_list.h"
#include "model/map_list.h"
#include "model/mysql_connection.h"
#include "model/oracle_connection.h"
#include "model/pg_connection.h"
#include "model/sql_connection.h"
#include "project/data_compare_project.h"
#include "project/schema_compare_project.h"
#include "ui/dialogs/dialog_services_dimmer.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/projects/click_label.h"
#include "ui/projects/connect_form.h"
#include "ui/projects/data_source_form.h"
#include "ui/projects/mysql_connect.h"
#include "ui/projects/oracle_connect.h"
#include "ui/projects/sql_server_connect.h"
#include "ui/theme/color_list.h"
#include "ui/theme/style_colors.h"
#include "ui/widgets/small_controls.h"

#include "project_views_fixture.h"
#include "ui/support/a11y_audit.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>

#include <cstdlib>
#include <stdexcept>
#include <QtWidgets/QLineEdit>

namespace orv::ui {
namespace {

/// A controller that cannot start any command.
class TRefusingCommands : public TTabCommandPort {
public:
  // A null thread pointer is the other way of saying that nothing was started: these two overrides
  // return it quietly, while ConnectCommand throws.
  std::shared_ptr<TActionThread> CmdEvent(int, TCUAction, const std::string&, TProjectType, TConnectSide,
                                          TControlCallback, TFlowControlCallback) override {
    return nullptr;
  }
  std::shared_ptr<TActionThread> ReplayCmd(int, TCUAction, TBaseProject*, TConnectSide, TControlCallback,
                                           TFlowControlCallback) override {
    return nullptr;
  }
  // The exception's text is what ACommandThatCannotStartEndsAsAFailure later reads back from the
  // frame as the detail of the result, so changing the wording here means changing it there.
  void ConnectCommand(TCUAction, const TObject*, TControlCallback) override {
    throw std::runtime_error("no worker thread could be started");
  }
};

// Holds one panel at a time, together with what its callbacks report: FReplaced counts replaced
// connections and FEnded records the side of every finished test. The commands go to the base
// fixture's FFake, which keeps them in Calls until a test answers one with Deliver, so a test
// decides when a result arrives and can act in between.
class DataSourceFormTest : public test::ProjectViewsTest {
protected:
  void SetUp() override { StartViews(/*RealCommands=*/false); }
  // The panel is built on FTabs and FHost, which belong to the base fixture. It is destroyed
  // before the base's TearDown runs; left to the member's own destructor, it would outlive that
  // step.
  void TearDown() override {
    FPanel.reset();
    ProjectViewsTest::TearDown();
  }
  // Everything the panel works from is set before Load, which builds the frame for Mode and Kind.
  // The returned pointer is borrowed from FPanel: the next Open or FPanel.reset() destroys that
  // panel. The new panel is constructed before the old one is released by the assignment, so both
  // exist for a moment.
  TfDataSource* Open(TBaseProject& Project, TDSMode Mode, TConnectType Kind, TBaseConnection* Original) {
    FPanel = std::make_unique<TfDataSource>(FTabs.get(), FHost.get());
    FPanel->SetProject(&Project);
    FPanel->SetServerList(&FServers);
    FPanel->SetSystemSettings(FManager->Preferences());
    FPanel->SetOriginalConnect(Original);
    // Installed before Load, so a replacement reported while loading would be counted too; the map
    // test relies on this when it expects 0 right after Open.
    FPanel->OnConnectChanged = [this](QObject*) { ++FReplaced; };
    FPanel->OnTestEnded = [this](bool IsTarget) { FEnded.push_back(IsTarget); };
    FPanel->resize(420, 400);
    FPanel->Load(Mode, Kind);
    FPanel->show();
    return FPanel.get();
  }
  /// The user picks the entry of Kind.
  static void Pick(TfDataSource& Panel, TConnectType Kind) {
    // Looks the entry up by the kind's number stored as item data, so the order of the entries
    // does not matter. A kind that is not on offer gives -1 and empties the selection. Picking the
    // kind already selected emits no index change, so nothing would be tested by it.
    Panel.cbType->setCurrentIndex(Panel.cbType->findData(static_cast<int>(Kind)));
  }
  std::unique_ptr<TfDataSource> FPanel;
  TServerList FServers;
  int FReplaced = 0;
  std::vector<bool> FEnded;
};

// Two panels are opened with kinds their projects cannot use: a snapshot in a data compare project
// and a backup in a schema compare project. Both end on SQL Server, but with different toasts, and
// the second also reports ConfigFailed.
TEST_F(DataSourceFormTest, TheKindsOnOfferAndTheReverts) {
  TDataCompareProject data;
  TSQLConnection saved;
  TfDataSource* panel = Open(data, TDSMode::dsmTarget, TConnectType::ctSnapshot, &saved);
  EXPECT_EQ(LastToast(), "Data compare projects cannot use snapshots. Reverting to a default setting");
  EXPECT_EQ(panel->ConnectType(), TConnectType::ctSQLServer);
  EXPECT_EQ(panel->cbType->currentText(), "SQL Server");
  EXPECT_EQ(panel->cbType->findText("Snapshot"), -1);
  EXPECT_EQ(panel->pDSType->palette().color(QPalette::Window), QColor(0xEA, 0xF1, 0xFF));
  // The frame must have followed the revert as well: the selected entry, the band's colour, the
  // frame's class and the connection's side are separate pieces of state that have to agree.
  ASSERT_NE(dynamic_cast<TfSQLServerConnect*>(panel->ActiveConnectForm), nullptr);
  EXPECT_TRUE(panel->DSConnect()->IsTarget);
  EXPECT_EQ(panel->pBase->Title(), "Target");

  // The editor's copy of an Oracle source then turns it into an Oracle panel, no toast.
  const int toasts = TfToast::StackCount();
  // SetConnectType is the way in from code, not from the combo box. The number of toasts is
  // compared before and after, because LastToast alone would still return the earlier message.
  panel->SetConnectType(TConnectType::ctOracle);
  EXPECT_EQ(TfToast::StackCount(), toasts);
  EXPECT_NE(dynamic_cast<TfOracleConnect*>(panel->ActiveConnectForm), nullptr);
  EXPECT_EQ(panel->cbType->currentText(), "Oracle");

  TSchemaCompareProject compare;
  // This Open destroys the first panel, so the pointer named panel must not be used below this
  // line.
  TfDataSource* other = Open(compare, TDSMode::dsmSource, TConnectType::ctBackup, nullptr);
  EXPECT_EQ(LastToast(),
            "The project is corrupt or is not valid for this version. Reverting to a default setting");
  EXPECT_EQ(other->ConnectType(), TConnectType::ctSQLServer);
  EXPECT_TRUE(other->ConfigFailed());
  EXPECT_EQ(other->cbType->count(), 5);
  EXPECT_EQ(other->cbType->itemText(3), "PostgreSQL");
  // An empty selection is passed on as -1 and is not turned into a default kind.
  other->cbType->setCurrentIndex(-1);
  EXPECT_EQ(other->GetConnectCombo(), -1);
}

// One project goes through SQL Server, MySQL, Oracle, SQL Server and PostgreSQL in turn. Leaving
// for MySQL empties the map and both load filters, while Oracle switches the map and its filter
// use on. The steps build on each other: Oracle's result proves something because MySQL has just
// switched both flags off.
TEST_F(DataSourceFormTest, AKindChangeClearsOrTurnsOnTheMap) {
  TSchemaCompareProject project;
  TSQLConnection saved;
  saved.SetServerName("saved");
  project.MapList()->SetActive(true);
  project.MapList()->ApplyAsFilter = true;
  project.MapList()->Add()->SetSourceName("dbo");
  project.SetObjectLoadFilter("tables");
  project.SetColumnLoadFilter("cols");
  TfDataSource* panel = Open(project, TDSMode::dsmSource, TConnectType::ctSQLServer, &saved);
  EXPECT_EQ(panel->DSConnect()->ServerName(), "saved") << "the project's connection is copied in";
  // Loading the project's own connection is not a replacement, so the callback has not fired; the
  // first pick below brings the count to 1.
  EXPECT_EQ(FReplaced, 0);

  Pick(*panel, TConnectType::ctMySQL);
  EXPECT_NE(dynamic_cast<TMySQLConnection*>(panel->DSConnect()), nullptr);
  EXPECT_FALSE(project.MapList()->Active());
  EXPECT_EQ(project.MapList()->Count(), 0);
  EXPECT_FALSE(project.MapList()->ApplyAsFilter);
  EXPECT_TRUE(project.ObjectLoadFilter().empty());
  EXPECT_TRUE(project.ColumnLoadFilter().empty());
  EXPECT_EQ(FReplaced, 1);
  EXPECT_EQ(panel->pDSType->palette().color(QPalette::Window), QColor(0xEB, 0xFE, 0xE9));

  Pick(*panel, TConnectType::ctOracle);
  EXPECT_TRUE(project.MapList()->Active());
  EXPECT_TRUE(project.MapList()->ApplyAsFilter);

  // Back to SQL Server: a fresh connection from the preferences, not the saved one.
  FManager->Preferences()->DBSettings()->ConnectionTimeout = 77;
  // The timeout was changed after Load, and the new connection still has 77: the preferences are
  // read when the kind changes, not when the panel opens.
  Pick(*panel, TConnectType::ctSQLServer);
  EXPECT_EQ(panel->DSConnect()->ServerName(), "");
  EXPECT_EQ(panel->DSConnect()->ConnectionTimeOut(), 77);

  // PostgreSQL has its frame now, and clears the map as SQL Server does.
  project.MapList()->SetActive(true);
  // The filter and the active flag are set again first, since the earlier picks emptied the
  // filter. Without this the checks below would pass even if PostgreSQL cleared nothing.
  project.SetObjectLoadFilter("tables");
  Pick(*panel, TConnectType::ctPostgres);
  EXPECT_NE(dynamic_cast<TfPostgreSQLConnect*>(panel->ActiveConnectForm), nullptr);
  EXPECT_NE(dynamic_cast<TPGConnection*>(panel->DSConnect()), nullptr);
  EXPECT_FALSE(project.MapList()->Active());
  EXPECT_TRUE(project.ObjectLoadFilter().empty());
  EXPECT_EQ(panel->ActiveConnectForm->ServerClass(), TServerClass::scPostgres);
}

// Follows one test from start to late answer. Cancelling ends the running state at once, but the
// command itself is still out, so the dimmer waits for its result, and that result then replaces
// the cancel text.
TEST_F(DataSourceFormTest, TheConnectionTestAndItsCancel) {
  TSchemaCompareProject project;
  TSQLConnection saved;
  saved.SetServerName("db1");
  TfDataSource* panel = Open(project, TDSMode::dsmSource, TConnectType::ctSQLServer, &saved);
  auto* sql = dynamic_cast<TfSQLServerConnect*>(panel->ActiveConnectForm);
  ASSERT_NE(sql, nullptr);
  panel->ActiveUpdate();
  EXPECT_TRUE(panel->TestConnection("Source"));
  ASSERT_EQ(FFake->Calls.size(), 1u);
  EXPECT_EQ(FFake->Calls[0].Action, TCUAction::taTestConnect);
  EXPECT_TRUE(panel->TestRunning());
  EXPECT_FALSE(panel->CanClose());
  ASSERT_NE(panel->ActiveDimmer, nullptr);
  EXPECT_TRUE(panel->ActiveDimmer->isVisible()) << "laid over the panel";

  // A second request during a running test returns true as well, yet it sends no command: it shows
  // a toast, and the number of calls stays at 1.
  EXPECT_TRUE(panel->TestConnection("Source"));
  EXPECT_EQ(LastToast(), "Waiting for the server to respond");
  EXPECT_EQ(FFake->Calls.size(), 1u);

  // Escape: the frame shows the cancel; the dimmer stays until the result comes.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent delivers the key before it returns, so the checks can follow without running the
  // event loop.
  QCoreApplication::sendEvent(panel, &escape);
  EXPECT_EQ(sql->lError->text(), "Canceled by user");
  EXPECT_FALSE(panel->TestRunning());
  EXPECT_NE(panel->ActiveDimmer, nullptr);

  FFake->Deliver(0, TStatusResult::srConnected, nullptr, TCommandData(std::string("Connected successfully")));
  EXPECT_EQ(sql->lError->text(), "Test connection successful");
  EXPECT_EQ(panel->ActiveDimmer, nullptr);
  // A single entry for the cancel and the late result together: the end of a test is reported
  // once, and false means the source side.
  EXPECT_EQ(FEnded, std::vector<bool>{false});
  EXPECT_TRUE(panel->CanClose());
}

// A MySQL connection without a server fails the check of its details, yet the command is still
// sent. The rest follows what the frame shows after a cancel, after a failure, and after a result
// that arrives once the kind has changed.
TEST_F(DataSourceFormTest, IncompleteDetailsAreShownAndTheTestStillRuns) {
  TSchemaCompareProject project;
  TMySQLConnection saved;
  TfDataSource* panel = Open(project, TDSMode::dsmTarget, TConnectType::ctMySQL, &saved);
  auto* my = dynamic_cast<TfMySQLConnect*>(panel->ActiveConnectForm);
  ASSERT_NE(my, nullptr);
  // No option file or MYSQL_HOST: the client library has no server of its own.
  const char* home = std::getenv("HOME");
  // The value is copied because the pointer from getenv may no longer be valid after setenv
  // changes the variable.
  const std::string saved_home = home ? home : "";
  ::setenv("HOME", FProjects.c_str(), 1);
  ::unsetenv("MYSQL_HOST");
  // HOME is put back right after this call, which works because the details are checked inside it
  // and not later from the event loop.
  panel->TestConnection("Target");
  ::setenv("HOME", saved_home.c_str(), 1);
  EXPECT_EQ(my->ConnectError(), "fail|Target Connection details are incomplete");
  // The label shows the part before the first bar: "fail|Target Connection details are incomplete"
  // is kept whole in ConnectError, and "fail" is what the user sees.
  EXPECT_EQ(my->lError->text(), "fail");
  ASSERT_EQ(FFake->Calls.size(), 1u);

  // Escape on a MySQL frame: "Connection Error (More...)" with the cancel as its detail.
  panel->TestConnectComplete(panel->ActiveConnectForm, TConnectStatus::csError, "Canceled by user");
  EXPECT_EQ(my->lError->text(), "Connection Error (More...)");
  EXPECT_EQ(my->ResultDetail(), "Canceled by user");
  FFake->Calls[0].Side = TConnectSide::csiTarget; // as the controller reports a target test
  FFake->Deliver(0, TStatusResult::srConnectFail, nullptr, TCommandData(std::string("Access denied")));
  EXPECT_EQ(my->lError->text(), "Connection Error (More...)");
  // The side's name is put before the server's message: "Access denied" for the target becomes
  // "Target Access denied".
  EXPECT_EQ(my->ResultDetail(), "Target Access denied");
  EXPECT_EQ(FEnded, std::vector<bool>{true});

  // A kind change during a test: the late result goes to the frame active then.
  panel->TestConnection("Target");
  // The change of kind ends the running state, but call 1 remains unanswered and is delivered
  // below to the SQL Server frame.
  Pick(*panel, TConnectType::ctSQLServer);
  EXPECT_FALSE(panel->TestRunning());
  FFake->Deliver(1, TStatusResult::srConnected, nullptr, TCommandData(std::string()));
  auto* sql = dynamic_cast<TfSQLServerConnect*>(panel->ActiveConnectForm);
  ASSERT_NE(sql, nullptr);
  EXPECT_EQ(sql->lError->text(), "Test connection successful");
}

// The counterpart of the late test result: a database list belongs to the connection it was asked
// for, so after a change of kind it is dropped and not handed to the frame that is active then.
TEST_F(DataSourceFormTest, AListArrivingAfterAKindChangeReachesNoFrame) {
  TSchemaCompareProject project;
  TSQLConnection saved;
  saved.SetServerName("db1");
  TfDataSource* panel = Open(project, TDSMode::dsmSource, TConnectType::ctSQLServer, &saved);
  // The pointer stays usable across both picks: changing the kind takes the connection away from
  // this frame but does not destroy the frame, which is used again when SQL Server returns.
  TfConnectForm* sql = panel->ActiveConnectForm;
  sql->RequestDatabaseList();
  ASSERT_EQ(FFake->Calls.size(), 1u);
  Pick(*panel, TConnectType::ctMySQL);
  EXPECT_EQ(sql->DSConnect(), nullptr) << "the freed connection is forgotten";
  EXPECT_FALSE(sql->WaitingForDB());
  FFake->Deliver(0, TStatusResult::srCmdSuccess, nullptr, TCommandData(std::string("a,b")));
  // Neither place that could take the names "a,b" has them: the server list shared with the panel
  // and the frame's own database list are both still empty.
  EXPECT_EQ(FServers.Count(), 0);
  EXPECT_EQ(sql->DatabaseList()->Count(), 0);
  // Back on SQL Server the frame edits the new connection.
  Pick(*panel, TConnectType::ctSQLServer);
  EXPECT_EQ(sql->DSConnect(), panel->DSConnect());
}

// When the port throws, no result will ever be delivered, so the panel has to end the test itself:
// running state off, dimmer gone, and the exception's text shown as a failure.
TEST_F(DataSourceFormTest, ACommandThatCannotStartEndsAsAFailure) {
  TSchemaCompareProject project;
  TSQLConnection saved;
  saved.SetServerName("db1");
  TfDataSource* panel = Open(project, TDSMode::dsmSource, TConnectType::ctSQLServer, &saved);
  TRefusingCommands refusing;
  FTabs->SetCommandPort(&refusing);
  auto* sql = dynamic_cast<TfSQLServerConnect*>(panel->ActiveConnectForm);
  ASSERT_NE(sql, nullptr);
  panel->TestConnection("Source");
  EXPECT_FALSE(panel->TestRunning());
  EXPECT_EQ(panel->ActiveDimmer, nullptr);
  EXPECT_EQ(sql->lError->text(), "Connection Error (More...)");
  EXPECT_EQ(sql->ResultDetail(), "Source no worker thread could be started");

  sql->RequestDatabaseList();
  EXPECT_FALSE(sql->WaitingForDB());
  // The connection test puts "Source" before the message, while the list request shows the bare
  // text.
  EXPECT_EQ(sql->ResultDetail(), "no worker thread could be started");
  // The refusing port is a local of this test, so the fixture's port is put back before it goes
  // out of scope.
  FTabs->SetCommandPort(FFake.get());
}

// A screen reader finds every field and button of every kind's frame by name: the labels are
// their fields' buddies ("Server:", "User Name:", "Password:", "Database:", "Port:") and the
// buttons without words ("+", "...") are read by their hints. Every page of a frame is walked.
TEST_F(DataSourceFormTest, EveryFieldAndButtonOfEveryKindHasAName) {
  TSchemaCompareProject project;
  for (TConnectType kind : {TConnectType::ctSQLServer, TConnectType::ctOracle, TConnectType::ctMySQL,
                            TConnectType::ctPostgres, TConnectType::ctSnapshot}) {
    SCOPED_TRACE(ConnectKindCaption(kind));
    TfDataSource* panel = Open(project, TDSMode::dsmSource, kind, nullptr);
    ASSERT_NE(panel->ActiveConnectForm, nullptr);
    QWidget* frame = panel->ActiveConnectForm;
    QTabBar* pages = frame->findChild<QTabBar*>();
    // A frame without a tab bar is treated as having one page, so the audit still runs once for
    // it.
    const int count = pages ? pages->count() : 1;
    for (int page = 0; page < count; ++page) {
      if (pages)
        pages->setCurrentIndex(page);
      // The whole panel is audited, not just the frame, so the controls around the frame are
      // checked on every page too.
      const auto faults = test::A11yFaults(panel);
      EXPECT_TRUE(faults.empty()) << "page " << page << "\n" << test::DescribeA11yFaults(faults);
    }
    if (auto* link = dynamic_cast<TfMySQLConnect*>(frame)) {
      // The loop above leaves the last page showing; the names below are read with the first page
      // in front.
      if (pages)
        pages->setCurrentIndex(0);
      EXPECT_EQ(test::AccessibleNameOf(link->cbServer), "Server:");
      EXPECT_EQ(test::AccessibleNameOf(link->eUser), "User Name:");
      EXPECT_EQ(test::AccessibleNameOf(link->ePassword), "Password:");
      EXPECT_EQ(test::AccessibleNameOf(link->cbDatabase), "Database:");
      EXPECT_EQ(test::AccessibleNameOf(link->ePort), "Port:");
      EXPECT_EQ(test::AccessibleNameOf(link->bCreateDB), "Create a new Database on the server");
    }
    // Frees this kind's panel before the next Open, which would otherwise build its panel while
    // this one still exists.
    FPanel.reset();
  }
}

// A live switch of the look repaints an open frame: its white fill becomes the dark look's shade
// under the dark look's light text, and comes back with the light look (before, the fill stayed
// as it was made until a restart, under text of the new look).
TEST_F(DataSourceFormTest, ALiveLookSwitchRepaintsAnOpenFrame) {
  // Starts from a known look, so that the light band colour stored below is a sound value to
  // compare with after each switch.
  ASSERT_TRUE(ApplyStyle(kFusionLightStyleName));
  TSchemaCompareProject project;
  TfDataSource* panel = Open(project, TDSMode::dsmSource, TConnectType::ctMySQL, nullptr);
  auto* frame = dynamic_cast<TfMySQLConnect*>(panel->ActiveConnectForm);
  ASSERT_NE(frame, nullptr);
  QLabel* label = frame->findChild<QLabel*>();
  ASSERT_NE(label, nullptr);
  // Reads the palette anew at each call, so the same lambda measures the label before and after a
  // switch. Lightness runs from 0 to 255, and a difference above 100 is required below.
  auto contrast = [&] {
    return std::abs(label->palette().color(QPalette::Window).lightness() -
                    label->palette().color(QPalette::WindowText).lightness());
  };
  EXPECT_GT(frame->palette().color(QPalette::Window).lightness(), 200);
  const QColor light_band = panel->pDSType->palette().color(QPalette::Window);
  for (const char* look : {kFusionDarkStyleName, kFusionLightStyleName}) {
    SCOPED_TRACE(look);
    ASSERT_TRUE(ApplyStyle(look));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const bool dark = std::string(look) == kFusionDarkStyleName;
    // Compares two truth values, so one line covers both looks: below 128 under the dark look, and
    // 128 or more under the light one.
    EXPECT_EQ(frame->palette().color(QPalette::Window).lightness() < 128, dark);
    EXPECT_GT(contrast(), 100) << "the labels stay readable";
    EXPECT_EQ(panel->pDSType->palette().color(QPalette::Window) == light_band, !dark);
  }
  // The style applies to the whole application, so it is reset for the tests that run later in the
  // same process.
  ASSERT_TRUE(ApplyStyle(kSystemStyleName));
}

// The server and database icons of the SQL Server and MySQL frames take the highlight colour of
// a new look (before, they kept the colour of the look they were made in); a database icon
// marking a failed test stays red.
TEST_F(DataSourceFormTest, ANewLookRecoloursTheServerAndDatabaseIcons) {
  // The colour list is shared state outside the fixture; it is set here and taken away again on
  // the last line of the test.
  SetColorList(MakeStartColorList(FProjects));
  ASSERT_TRUE(ApplyStyle(kFusionLightStyleName));
  // Finds the icon's drawing colour as the first fully opaque pixel, row by row from the top.
  // Half-transparent edge pixels are passed over, since their colour may be blended. An icon with
  // no such pixel gives the value of an invalid QColor, which is black.
  auto opaque_colour = [](const QLabel* Icon) {
    const QImage image = Icon->pixmap().toImage();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) == 255)
          return image.pixelColor(x, y).rgb();
    return QColor().rgb();
  };
  TSchemaCompareProject project;
  for (TConnectType kind : {TConnectType::ctSQLServer, TConnectType::ctMySQL}) {
    SCOPED_TRACE(static_cast<int>(kind));
    TfDataSource* panel = Open(project, TDSMode::dsmSource, kind, nullptr);
    TfConnectForm* frame = panel->ActiveConnectForm;
    QLabel* server = frame->findChild<QLabel*>(QStringLiteral("iSvr"));
    QLabel* database = frame->findChild<QLabel*>(QStringLiteral("iDB"));
    ASSERT_NE(server, nullptr);
    ASSERT_NE(database, nullptr);
    const QRgb light = frame->IconHighlightColor().rgb();
    EXPECT_EQ(opaque_colour(server), light);
    for (const char* look : {kFusionDarkStyleName, kFusionLightStyleName}) {
      SCOPED_TRACE(look);
      ASSERT_TRUE(ApplyStyle(look));
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
      EXPECT_EQ(opaque_colour(server), frame->IconHighlightColor().rgb());
      EXPECT_EQ(opaque_colour(database), frame->IconHighlightColor().rgb());
      // The highlight colour itself must differ between the looks; if it did not, the two icon
      // checks above would pass without any recolouring.
      EXPECT_EQ(frame->IconHighlightColor().rgb() == light, std::string(look) == kFusionLightStyleName);
    }
    frame->SetConnectError("Connection Error (More...)|refused");
    // Taken under the light look, before the switch, and compared further down with the dark
    // look's highlight colour.
    const QRgb failed = opaque_colour(database);
    ASSERT_TRUE(ApplyStyle(kFusionDarkStyleName));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(opaque_colour(database), ResultLineColor(false).rgb()) << "the failed mark stays";
    EXPECT_NE(failed, frame->IconHighlightColor().rgb());
    // Back to the light look, because the next kind takes its reference colour right after its
    // panel opens.
    ASSERT_TRUE(ApplyStyle(kFusionLightStyleName));
  }
  ASSERT_TRUE(ApplyStyle(kSystemStyleName));
  SetColorList(nullptr);
}

// Whatever is typed into a frame reaches the panel's working connection as it changes, in every
// kind, without waiting for the editor to ask for it; a change the frame makes while it fills
// itself from the connection writes nothing back.
TEST_F(DataSourceFormTest, TypedFieldsReachTheWorkingConnectionAsTheyChange) {
  // Each block opens one kind and types into its frame, then reads the panel's connection
  // directly, with no call that would ask the frame to save its fields.
  TSchemaCompareProject project;
  // Selecting everything first makes the typed text replace the old one: "second" typed over
  // "first" gives "second", not "firstsecond". The keys arrive one by one, so the field changes
  // with every letter.
  auto type = [](QLineEdit* Edit, const char* Text) {
    Edit->selectAll();
    QTest::keyClicks(Edit, Text);
    QCoreApplication::processEvents();
  };
  {
    TfDataSource* panel = Open(project, TDSMode::dsmSource, TConnectType::ctMySQL, nullptr);
    auto* frame = dynamic_cast<TfMySQLConnect*>(panel->ActiveConnectForm);
    ASSERT_NE(frame, nullptr);
    type(frame->cbServer, "db.example");
    type(frame->ePassword, "first");
    EXPECT_EQ(panel->DSConnect()->ServerName(), "db.example");
    EXPECT_EQ(panel->DSConnect()->Password(), "first");
    type(frame->ePassword, "second");
    EXPECT_EQ(panel->DSConnect()->Password(), "second") << "every change, not only the first";
    type(frame->ePort, "3307");
    EXPECT_EQ(dynamic_cast<TMySQLConnection*>(panel->DSConnect())->Port, 3307);
    frame->cbUseSSL->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dynamic_cast<TMySQLConnection*>(panel->DSConnect())->UseSSL);
    // Filling the view from another connection leaves that connection's values as they are.
    TMySQLConnection other;
    other.SetServerName("other");
    other.SetPassword("kept");
    // Filling the frame sets the same fields that typing does. If those changes were written back,
    // the password "kept" could be overwritten halfway through with what the frame still showed.
    frame->SetDSConnect(&other);
    QCoreApplication::processEvents();
    EXPECT_EQ(other.Password(), "kept");
    EXPECT_EQ(other.ServerName(), "other");
    // The other connection is a local of this block, so the frame gets the panel's own connection
    // back before the panel is destroyed.
    frame->SetDSConnect(panel->DSConnect());
    FPanel.reset();
  }
  {
    TfDataSource* panel = Open(project, TDSMode::dsmSource, TConnectType::ctOracle, nullptr);
    auto* frame = dynamic_cast<TfOracleConnect*>(panel->ActiveConnectForm);
    ASSERT_NE(frame, nullptr);
    type(frame->eUser, "scott");
    type(frame->ePassword, "tiger");
    EXPECT_EQ(panel->DSConnect()->UserName(), "scott");
    EXPECT_EQ(panel->DSConnect()->Password(), "tiger");
    FPanel.reset();
  }
  {
    TfDataSource* panel = Open(project, TDSMode::dsmSource, TConnectType::ctSQLServer, nullptr);
    auto* frame = dynamic_cast<TfSQLServerConnect*>(panel->ActiveConnectForm);
    ASSERT_NE(frame, nullptr);
    type(frame->cbServer, "sql1");
    EXPECT_EQ(panel->DSConnect()->ServerName(), "sql1");
  }
}

// Each kind paints the type band in its own colour (the stored blue-green-red values).
TEST_F(DataSourceFormTest, EachKindPaintsTheBandInItsColour) {
  TSchemaCompareProject project;
  TfDataSource* panel = Open(project, TDSMode::dsmSource, TConnectType::ctSQLServer, nullptr);
  // SQL Server comes last because the panel opens on it: as the first case its pick would change
  // nothing. QColor takes red first, so a stored blue-green-red 0xFFF1EA is written here as 0xEA,
  // 0xF1, 0xFF.
  const std::pair<TConnectType, QColor> cases[] = {
      {TConnectType::ctOracle, QColor(0xFF, 0xF4, 0xF4)},   {TConnectType::ctMySQL, QColor(0xEB, 0xFE, 0xE9)},
      {TConnectType::ctSnapshot, QColor(0xFA, 0xFB, 0xD0)}, {TConnectType::ctPostgres, QColor(0xEF, 0xFB, 0xF4)},
      {TConnectType::ctSQLServer, QColor(0xEA, 0xF1, 0xFF)},
  };
  for (const auto& [kind, colour] : cases) {
    Pick(*panel, kind);
    EXPECT_EQ(panel->ConnectType(), kind);
    EXPECT_EQ(panel->pDSType->palette().color(QPalette::Window), colour) << int(kind);
    // The label on the band has a palette of its own and must follow the band's colour, or it
    // would stand out as a patch.
    EXPECT_EQ(panel->lType->palette().color(QPalette::Window), colour) << int(kind);
  }
}

} // namespace
} // namespace orv::ui
