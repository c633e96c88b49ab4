// A user mends a saved project's connections by typing, and makes a new data compare project's
// connections in the wizard, in the orders users type: the password first, the password last,
// the database typed by hand, the server changed and changed back. orvmain's own start opens
// the window in an empty home; after every key the walk checks that no field the user did not
// touch has changed, and each project then runs on the databases its fields show.

#include "app/orv_main.h"
#include "app/tab_model.h"
#include "core/manage_preferences.h"
#include "journey_checks.h"
#include "journey_steps.h"
#include "loader/mysql/mysql_test_database.h"
#include "loader/postgres/pg_test_database.h"
#include "model/link_settings.h"
#include "model/oracle_connection.h"
#include "model/snapshot_connection.h"
#include "project/base_project.h"
#include "project/schema_compare_project.h"
#include "support/test_servers.h"
#include "ui/data/data_compare.h"
#include "ui/data/data_wizard.h"
#include "ui/projects/connect_form.h"
#include "ui/projects/data_source_form.h"
#include "ui/projects/edit_project_form.h"
#include "ui/projects/project_manager_form.h"
#include "ui/schema/schema_compare.h"
#include "ui/shell/master_form.h"
#include "ui/shell/window_start.h"
#include "ui/widgets/tab_bar.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv::ui::journey {
namespace {

namespace fs = std::filesystem;

void TypingSettle(int Ms = 400) { QTest::qWait(Ms); }

TTabItem* TypingActiveTab(TfMainWindow& Window) {
  return Window.Tabs() ? Window.Tabs()->ActiveTabItem() : nullptr;
}

TfEditProject* TypingActiveEditor(TfMainWindow& Window) {
  TTabItem* tab = TypingActiveTab(Window);
  return tab && tab->Form ? dynamic_cast<TfEditProject*>(tab->Form.get()) : nullptr;
}

void TypingClickTab(TfMainWindow& Window, const std::string& Caption) {
  TLTabBar* bar = Window.TabBar();
  for (int i = 0; i < bar->Count(); ++i)
    if (bar->Tab(i).Caption == Caption) {
      QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, ShownTabPoint(*bar, i));
      TypingSettle();
      return;
    }
  ADD_FAILURE() << "no tab \"" << Caption << "\"";
}

/// The fields of a side's frame a user types into, by name: what each shows.
std::map<std::string, QString> SideTexts(TfDataSource* Side) {
  std::map<std::string, QString> texts;
  QWidget* frame = Side ? Side->ActiveConnectForm : nullptr;
  if (!frame)
    return texts;
  for (const char* name : {"cbServer", "ddHost", "ePort", "eServiceName", "eUser", "ePassword", "cbDatabase"})
    if (auto* edit = frame->findChild<QLineEdit*>(name))
      texts[name] = edit->text();
  if (auto* file = frame->findChild<QComboBox*>("cbSnapshot"); file && file->lineEdit())
    texts["cbSnapshot"] = file->lineEdit()->text();
  return texts;
}

QLineEdit* SideField(TfDataSource* Side, const std::string& Name) {
  QWidget* frame = Side ? Side->ActiveConnectForm : nullptr;
  if (!frame)
    return nullptr;
  if (Name == "cbSnapshot") {
    auto* file = frame->findChild<QComboBox*>("cbSnapshot");
    return file ? file->lineEdit() : nullptr;
  }
  return frame->findChild<QLineEdit*>(QString::fromStdString(Name));
}

/// Every field of Side but Typed shows what it showed in Before; Typed shows Expected.
void ExpectSideKept(TfDataSource* Side, const std::map<std::string, QString>& Before, const std::string& Typed,
                    const QString& Expected, const std::string& Step) {
  for (const auto& [name, text] : SideTexts(Side)) {
    if (name == Typed) {
      EXPECT_EQ(text.toStdString(), Expected.toStdString()) << "[" << Step << "] " << name << " lost the typed text";
    } else {
      EXPECT_EQ(text.toStdString(), Before.at(name).toStdString())
          << "[" << Step << "] " << name << ", which the user did not touch, changed";
    }
  }
}

/// Types Text into the side's field Name as the user does: the field takes the focus, its
/// text is selected and deleted, the keys are typed one by one and Tab leaves it. After every
/// key, and after leaving, the other fields still show what they showed.
void TypeWatching(TfDataSource* Side, const std::string& Name, const std::string& Text, const std::string& Step) {
  QLineEdit* edit = SideField(Side, Name);
  ASSERT_NE(edit, nullptr) << "[" << Step << "] no field " << Name;
  ASSERT_TRUE(edit->isVisible() && edit->isEnabled()) << "[" << Step << "] " << WidgetPath(edit)
                                                      << " cannot be typed into";
  const std::map<std::string, QString> before = SideTexts(Side);
  edit->setFocus(Qt::TabFocusReason);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Delete);
  ExpectSideKept(Side, before, Name, QString(), Step + " " + Name + " emptied");
  QString typed;
  for (const char ch : Text) {
    QTest::keyClick(edit, ch);
    typed += QChar(ch);
    ExpectSideKept(Side, before, Name, typed, Step + " " + Name + " key " + std::to_string(typed.size()));
  }
  QTest::keyClick(edit, Qt::Key_Tab);
  TypingSettle(150);
  ExpectSideKept(Side, before, Name, typed, Step + " " + Name + " left");
}

/// A saved schema compare project, its passwords not saved.
std::string SaveTypingProject(TfMainWindow& Window, const fs::path& Folder, const std::string& Name,
                              const char* Connection, const std::function<void(TBaseConnection&, bool)>& Side) {
  std::unique_ptr<TBaseProject> project;
  TBaseProject::CreateProject(TProjectType::ptSchemaCompare, project, Window.Tabs()->Preferences().Preferences());
  project->SetProjectName(Name);
  project->SetFilePath(Folder.string() + "/");
  project->SetSourceType(Connection);
  static_cast<TSchemaCompareProject&>(*project).SetTargetType(Connection);
  Side(*project->SourceConnection(), false);
  Side(*project->TargetConnection(), true);
  project->CreateOptions();
  EXPECT_TRUE(project->SaveProject(false)) << project->ProcessError();
  return project->FullFileName();
}

/// Project Manager > Import with the file: the imported project's editor, selected.
TfEditProject* ImportProject(TfMainWindow& Window, const std::string& File, const std::string& Step) {
  TypingClickTab(Window, "Project Manager");
  auto* manager = dynamic_cast<TfProjectManager*>(Window.Tabs()->ProjectMgr());
  EXPECT_NE(manager, nullptr);
  if (!manager)
    return nullptr;
  // The file dialog's answer.
  manager->Services.ImportFiles = [File] { return std::vector<std::string>{File}; };
  ClickButton(Window.findChild<QToolButton*>("bImport"));
  const bool opened = PumpUntil([&] { return TypingActiveEditor(Window) != nullptr; }, 15);
  EXPECT_TRUE(opened) << "[" << Step << "] Import opened no editor";
  TypingSettle(800);
  AfterStep(Window, Step + "-imported");
  return opened ? TypingActiveEditor(Window) : nullptr;
}

/// Run in the editor: the comparison's tab once it has ended.
TfSchemaCompare* RunFromEditor(TfMainWindow& Window, TfEditProject& Editor, const std::string& Step) {
  ClickButton(Editor.Widget()->findChild<QPushButton*>("bRun"));
  const bool ended = PumpUntil(
      [&] {
        TTabItem* tab = TypingActiveTab(Window);
        return tab && tab->TabType == TTabType::ttSchemaCompare && !tab->CommandRunning();
      },
      120);
  if (!ended) {
    TakePicture(Window, Step + "-unfinished");
    ADD_FAILURE() << "[" << Step << "] the comparison did not end; selected tab: "
                  << (TypingActiveTab(Window) ? TypingActiveTab(Window)->TabCaption : std::string("none"))
                  << "; toast: " << NewestToastSince(0);
    return nullptr;
  }
  TypingSettle(800);
  AfterStep(Window, Step);
  auto* form = dynamic_cast<TfSchemaCompare*>(TypingActiveTab(Window)->Form.get());
  EXPECT_NE(form, nullptr);
  return form;
}

struct TLiveKind {
  std::string Step;
  QString Kind;
  const char* Connection;
  const test::TTestServer* Server;
  std::string SourceDb, SavedTargetDb, TypedTargetDb;
};

/// A saved project of a live server, its passwords not saved: imported; the source's password
/// typed first, then its user, port and database again; on the target the user, the server
/// changed and changed back, the port, the database typed by hand (another than the saved one)
/// and the password last; run. The saved target lacks a table the source has; the typed one
/// has them all and one more.
void WalkSavedLiveProject(TfMainWindow& Window, const fs::path& Folder, const TLiveKind& K) {
  const test::TTestServer& server = *K.Server;
  const std::string file = SaveTypingProject(Window, Folder, K.Step, K.Connection, [&](TBaseConnection& Side, bool Target) {
    Side.SetServerName(server.Host);
    dynamic_cast<TLinkSettings&>(Side).Port = server.Port;
    Side.SetUserName(server.User);
    Side.SetDatabase(Target ? K.SavedTargetDb : K.SourceDb);
    Side.SetSavePassword(false);
    Side.SetPassword("");
  });
  TfEditProject* editor = ImportProject(Window, file, K.Step);
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->Source && editor->Target);
  EXPECT_EQ(SideTexts(editor->Source)["cbDatabase"].toStdString(), K.SourceDb) << "[" << K.Step << "] as saved";
  EXPECT_EQ(SideTexts(editor->Target)["cbDatabase"].toStdString(), K.SavedTargetDb) << "[" << K.Step << "] as saved";

  TypeWatching(editor->Source, "ePassword", server.Password, K.Step + " source password first");
  TypeWatching(editor->Source, "eUser", server.User, K.Step + " source user");
  TypeWatching(editor->Source, "ePort", std::to_string(server.Port), K.Step + " source port");
  TypeWatching(editor->Source, "cbDatabase", K.SourceDb, K.Step + " source database by hand");
  TypeWatching(editor->Target, "eUser", server.User, K.Step + " target user");
  TypeWatching(editor->Target, "cbServer", "nohost.invalid", K.Step + " target server changed");
  TypeWatching(editor->Target, "cbServer", server.Host, K.Step + " target server changed back");
  TypeWatching(editor->Target, "ePort", std::to_string(server.Port), K.Step + " target port");
  TypeWatching(editor->Target, "cbDatabase", K.TypedTargetDb, K.Step + " target database by hand");
  TypeWatching(editor->Target, "ePassword", server.Password, K.Step + " target password last");
  AfterStep(Window, K.Step + "-typed");
  const std::map<std::string, QString> source = SideTexts(editor->Source);
  const std::map<std::string, QString> target = SideTexts(editor->Target);
  EXPECT_EQ(source.at("cbDatabase").toStdString(), K.SourceDb) << "[" << K.Step << "]";
  EXPECT_EQ(target.at("cbDatabase").toStdString(), K.TypedTargetDb) << "[" << K.Step << "]";

  TfSchemaCompare* form = RunFromEditor(Window, *editor, K.Step + "-run");
  ASSERT_NE(form, nullptr);
  // On the typed target: nothing in the source only, one table in the target only.
  EXPECT_EQ(form->Rows().TotalNIT, 0) << "[" << K.Step << "] in source only: the run did not compare the typed target";
  EXPECT_EQ(form->Rows().TotalNIS, 1) << "[" << K.Step << "] in target only";
}

/// A saved comparison of two snapshot files: the target's file name typed by hand (another
/// file than the saved one), then run on it.
void WalkSavedSnapshotProject(TfMainWindow& Window, const fs::path& Folder) {
  const std::string step = "typing-snapshot";
  const fs::path source = Folder / "source.xml";
  const fs::path saved_target = Folder / "same-as-source.xml";
  const fs::path typed_target = Folder / "target.xml";
  fs::copy_file(fs::path(ORV_SOURCE_DIR) / "examples" / "source.xml", source, fs::copy_options::overwrite_existing);
  fs::copy_file(fs::path(ORV_SOURCE_DIR) / "examples" / "source.xml", saved_target,
                fs::copy_options::overwrite_existing);
  fs::copy_file(fs::path(ORV_SOURCE_DIR) / "examples" / "target.xml", typed_target,
                fs::copy_options::overwrite_existing);
  const std::string file =
      SaveTypingProject(Window, Folder, "Typed snapshots", "TSnapshotConnection", [&](TBaseConnection& Side, bool Target) {
        dynamic_cast<TSnapshotConnection&>(Side).Filename = (Target ? saved_target : source).string();
      });
  TfEditProject* editor = ImportProject(Window, file, step);
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->Source && editor->Target);
  TypeWatching(editor->Target, "cbSnapshot", typed_target.string(), step + " target file by hand");
  EXPECT_EQ(SideTexts(editor->Source)["cbSnapshot"].toStdString(), source.string()) << "[" << step << "]";
  AfterStep(Window, step + "-typed");
  TfSchemaCompare* form = RunFromEditor(Window, *editor, step + "-run");
  ASSERT_NE(form, nullptr);
  // The example's differences, which the saved target (a copy of the source) has none of.
  EXPECT_GE(form->Rows().TotalNIT, 2) << "[" << step << "] the run did not compare the typed file";
  EXPECT_GE(form->Rows().TotalNIS, 1) << "[" << step << "]";
}

/// A new adaptive data compare project through the wizard's connection card: the target typed
/// password first, then the server, the database by hand, user and port; the source server, port,
/// user, database and the password last, then its server changed and changed back; Finish and
/// Run, on the databases the fields show.
void WalkWizardConnections(TfMainWindow& Window, const QString& Kind, const test::TTestServer& Server,
                           const std::string& SourceDb, const std::string& TargetDb, const std::string& Step) {
  TypingClickTab(Window, "Project Manager");
  ClickButton(Window.findChild<QToolButton*>("bNewProject"));
  ASSERT_TRUE(PumpUntil([&] { return TypingActiveEditor(Window) != nullptr; }, 10)) << "[" << Step << "] no editor";
  TypingSettle();
  TfEditProject* editor = TypingActiveEditor(Window);
  QWidget* root = editor->Widget();
  ChooseComboEntry(root->findChild<QComboBox*>("cbProjectType"), "Data Compare");
  TypingSettle();
  TypeInto(root->findChild<QLineEdit*>("eProjectName"), Step);
  TfDataWizard* wizard = editor->FDataWizard;
  ASSERT_NE(wizard, nullptr) << "[" << Step << "] no wizard";
  ClickButton(wizard->bAdaptiveSelect);
  TypingSettle();
  for (int guard = 0; guard < 8 && wizard->CurrentCard() < wcConnection && wizard->bNext->isVisible() &&
                      wizard->bNext->isEnabled();
       ++guard) {
    ClickButton(wizard->bNext);
    TypingSettle();
  }
  ASSERT_EQ(wizard->CurrentCard(), wcConnection) << "[" << Step << "]";
  for (TfDataSource* side : {editor->Source, editor->Target}) {
    ASSERT_NE(side, nullptr);
    ChooseComboEntry(side->findChild<QComboBox*>("cbType"), Kind);
    TypingSettle();
  }
  const std::string port = std::to_string(Server.Port);
  TypeWatching(editor->Target, "ePassword", Server.Password, Step + " target password first");
  // The database box opens once a server is named.
  TypeWatching(editor->Target, "cbServer", Server.Host, Step + " target server");
  TypeWatching(editor->Target, "cbDatabase", TargetDb, Step + " target database by hand");
  TypeWatching(editor->Target, "eUser", Server.User, Step + " target user");
  TypeWatching(editor->Target, "ePort", port, Step + " target port");
  TypeWatching(editor->Source, "cbServer", Server.Host, Step + " source server");
  TypeWatching(editor->Source, "ePort", port, Step + " source port");
  TypeWatching(editor->Source, "eUser", Server.User, Step + " source user");
  TypeWatching(editor->Source, "cbDatabase", SourceDb, Step + " source database");
  TypeWatching(editor->Source, "ePassword", Server.Password, Step + " source password last");
  TypeWatching(editor->Source, "cbServer", "nohost.invalid", Step + " source server changed");
  TypeWatching(editor->Source, "cbServer", Server.Host, Step + " source server changed back");
  TypingSettle();
  AfterStep(Window, Step + "-connection");
  EXPECT_EQ(SideTexts(editor->Source).at("cbDatabase").toStdString(), SourceDb) << "[" << Step << "]";
  EXPECT_EQ(SideTexts(editor->Target).at("cbDatabase").toStdString(), TargetDb) << "[" << Step << "]";
  ClickButton(wizard->bFinish);
  TypingSettle();
  ClickButton(root->findChild<QPushButton*>("bRun"));
  const bool ended = PumpUntil(
      [&] {
        TTabItem* tab = TypingActiveTab(Window);
        return tab && tab->TabType == TTabType::ttDataCompare && !tab->CommandRunning();
      },
      180);
  if (!ended)
    TakePicture(Window, Step + "-run-unfinished");
  ASSERT_TRUE(ended) << "[" << Step << "] the data comparison did not end; toast: " << NewestToastSince(0);
  TypingSettle(1000);
  AfterStep(Window, Step + "-run");
  auto* form = dynamic_cast<TfDataCompare*>(TypingActiveTab(Window)->Form.get());
  ASSERT_NE(form, nullptr);
  // The typed databases' one table: one row alike, one changed, one in the source only.
  QAbstractItemModel* model = form->Tree()->model();
  std::map<QString, int> column;
  for (int c = 0; c < model->columnCount(); ++c)
    column[model->headerData(c, Qt::Horizontal).toString()] = c;
  ASSERT_TRUE(column.count("Source Name") && column.count("Identical") && column.count("In Source") &&
              column.count("Different") && column.count("In Target"))
      << "[" << Step << "] the summary lacks a count column";
  int row = -1;
  for (int r = 0; r < model->rowCount(); ++r)
    if (model->data(model->index(r, column["Source Name"])).toString().trimmed() == "item")
      row = r;
  ASSERT_GE(row, 0) << "[" << Step << "] no summary row for item";
  auto shown = [&](const char* Column) {
    return model->data(model->index(row, column[Column])).toString().trimmed().toLongLong();
  };
  EXPECT_EQ(shown("Identical"), 1) << "[" << Step << "]";
  EXPECT_EQ(shown("Different"), 1) << "[" << Step << "]";
  EXPECT_EQ(shown("In Source"), 1) << "[" << Step << "]";
  EXPECT_EQ(shown("In Target"), 0) << "[" << Step << "]";
}

/// A new schema compare project from a SQL Server source to an Oracle target, typed in the
/// window with no server to answer: the SQL Server sign-in chosen, server, user, database, the
/// password last, the server changed and back and the user again; on Oracle the password
/// first, then host, port, service and user, the host changed and back. What the frames hand
/// their connections is what they show.
void WalkSqlServerAndOracleTyping(TfMainWindow& Window) {
  const std::string step = "typing-sqlserver-oracle";
  TypingClickTab(Window, "Project Manager");
  ClickButton(Window.findChild<QToolButton*>("bNewProject"));
  ASSERT_TRUE(PumpUntil([&] { return TypingActiveEditor(Window) != nullptr; }, 10)) << "[" << step << "] no editor";
  TypingSettle();
  TfEditProject* editor = TypingActiveEditor(Window);
  QWidget* root = editor->Widget();
  ChooseComboEntry(root->findChild<QComboBox*>("cbProjectType"), "Schema Compare");
  TypingSettle();
  TypeInto(root->findChild<QLineEdit*>("eProjectName"), step);
  ASSERT_TRUE(editor->Source && editor->Target);
  ChooseComboEntry(editor->Source->findChild<QComboBox*>("cbType"), "SQL Server");
  ChooseComboEntry(editor->Target->findChild<QComboBox*>("cbType"), "Oracle");
  TypingSettle();
  ASSERT_NE(editor->Source->ActiveConnectForm, nullptr);
  ChooseComboEntry(editor->Source->ActiveConnectForm->findChild<QComboBox*>("cbAuthType"), "SQL Server Authentication");
  TypingSettle();
  TypeWatching(editor->Source, "cbServer", "sqlhost", step + " source server");
  TypeWatching(editor->Source, "eUser", "sa", step + " source user");
  TypeWatching(editor->Source, "cbDatabase", "sales", step + " source database by hand");
  TypeWatching(editor->Source, "ePassword", "pw-last", step + " source password last");
  TypeWatching(editor->Source, "cbServer", "otherhost", step + " source server changed");
  TypeWatching(editor->Source, "cbServer", "sqlhost", step + " source server changed back");
  TypeWatching(editor->Source, "eUser", "app", step + " source user again");
  TypeWatching(editor->Target, "ePassword", "tiger", step + " target password first");
  TypeWatching(editor->Target, "ddHost", "orahost", step + " target host");
  TypeWatching(editor->Target, "ePort", "1522", step + " target port");
  TypeWatching(editor->Target, "eServiceName", "XEPDB1", step + " target service");
  TypeWatching(editor->Target, "eUser", "scott", step + " target user");
  TypeWatching(editor->Target, "ddHost", "otherhost", step + " target host changed");
  TypeWatching(editor->Target, "ddHost", "orahost", step + " target host changed back");
  TypingSettle();
  AfterStep(Window, step + "-typed");
  const TBaseConnection* sql = editor->Source->DSConnect();
  ASSERT_NE(sql, nullptr);
  EXPECT_EQ(sql->ServerName(), "sqlhost") << "[" << step << "]";
  EXPECT_EQ(sql->UserName(), "app") << "[" << step << "]";
  EXPECT_EQ(sql->Password(), "pw-last") << "[" << step << "]";
  EXPECT_EQ(sql->Database(), "sales") << "[" << step << "]";
  const auto* ora = dynamic_cast<const TOracleConnection*>(editor->Target->DSConnect());
  ASSERT_NE(ora, nullptr);
  EXPECT_EQ(ora->ServerName(), "orahost") << "[" << step << "]";
  EXPECT_EQ(ora->Port, 1522) << "[" << step << "]";
  EXPECT_EQ(ora->ServiceName, "XEPDB1") << "[" << step << "]";
  EXPECT_EQ(ora->UserName(), "scott") << "[" << step << "]";
  EXPECT_EQ(ora->Password(), "tiger") << "[" << step << "]";
}

void WalkTypedConnections(TfMainWindow& Window) {
  Window.resize(1180, 860);
  TypingSettle(800);
  const fs::path folder = fs::path(std::getenv("HOME")) / "Documents" / "typed";
  fs::create_directories(folder);
  const char* tables = "create table customer (id integer primary key, name varchar(40)); "
                       "create table orders (id integer primary key, customer_id integer)";
  if (const std::optional<test::TTestServer> maria = test::MariaDBTestServer()) {
    test::TMySQLTestDatabase source(*maria, "_ks");
    test::TMySQLTestDatabase saved_target(*maria, "_kt");
    test::TMySQLTestDatabase typed_target(*maria, "_ku");
    source.Exec("create table customer (id integer primary key, name varchar(40))");
    source.Exec("create table orders (id integer primary key, customer_id integer)");
    saved_target.Exec("create table customer (id integer primary key, name varchar(40))");
    typed_target.Exec("create table customer (id integer primary key, name varchar(40))");
    typed_target.Exec("create table orders (id integer primary key, customer_id integer)");
    typed_target.Exec("create table invoice (id integer primary key)");
    WalkSavedLiveProject(Window, folder,
                         {"typing-mariadb", "MySQL", "TMySQLConnection", &*maria, source.Name, saved_target.Name,
                          typed_target.Name});
  } else {
    std::fprintf(stderr, "journey: no MariaDB test server (ORV_MY_*): its steps are left out\n");
  }
  if (const std::optional<test::TTestServer> pg = test::PostgresTestServer()) {
    test::TPgTestDatabase source(*pg, "orv_typing_s");
    test::TPgTestDatabase saved_target(*pg, "orv_typing_t");
    test::TPgTestDatabase typed_target(*pg, "orv_typing_u");
    source.Exec(tables);
    saved_target.Exec("create table customer (id integer primary key, name varchar(40))");
    typed_target.Exec(std::string(tables) + "; create table invoice (id integer primary key)");
    WalkSavedLiveProject(Window, folder,
                         {"typing-postgres", "PostgreSQL", "TPGConnection", &*pg, source.Name(), saved_target.Name(),
                          typed_target.Name()});
    test::TPgTestDatabase data_source(*pg, "orv_typing_ws");
    test::TPgTestDatabase data_target(*pg, "orv_typing_wt");
    data_source.Exec("create table item (id integer primary key, name text); "
                     "insert into item values (1, 'one'), (2, 'two'), (3, 'three')");
    data_target.Exec("create table item (id integer primary key, name text); "
                     "insert into item values (1, 'one'), (2, 'zwei')");
    WalkWizardConnections(Window, "PostgreSQL", *pg, data_source.Name(), data_target.Name(), "typing-wizard-postgres");
  } else {
    std::fprintf(stderr, "journey: no PostgreSQL test server (ORV_PG_*): its steps are left out\n");
  }
  if (const std::optional<test::TTestServer> maria = test::MariaDBTestServer()) {
    test::TMySQLTestDatabase data_source(*maria, "_ws");
    test::TMySQLTestDatabase data_target(*maria, "_wt");
    data_source.Exec("create table item (id integer primary key, name varchar(20))");
    data_source.Exec("insert into item values (1, 'one'), (2, 'two'), (3, 'three')");
    data_target.Exec("create table item (id integer primary key, name varchar(20))");
    data_target.Exec("insert into item values (1, 'one'), (2, 'zwei')");
    WalkWizardConnections(Window, "MySQL", *maria, data_source.Name, data_target.Name, "typing-wizard-mariadb");
  }
  WalkSavedSnapshotProject(Window, folder);
  WalkSqlServerAndOracleTyping(Window);
}

TEST(UserJourney, TypingIntoConnectionsKeepsTheFieldsNotTouchedAndRunsOnWhatTheyShow) {
  const auto home = MakeEmptyHome("orv-journey-typing");
  ASSERT_TRUE(home);
  bool walked = false;
  QTimer ready;
  SetWindowShownHook([&walked, &ready](TfMainWindow& Window) {
    ready.setInterval(100);
    QObject::connect(&ready, &QTimer::timeout, &Window, [&walked, &ready, &Window] {
      if (!WindowStarted(Window))
        return;
      ready.stop();
      WalkTypedConnections(Window);
      walked = true;
      CloseWindow(Window);
    });
    ready.start();
  });
  std::string program = "orvmain";
  char* argv[] = {program.data(), nullptr};
  int argc = 1;
  const int status = OrvMain(argc, argv);
  SetWindowShownHook(nullptr);
  EXPECT_TRUE(walked);
  EXPECT_EQ(status, 0);
}

} // namespace
} // namespace orv::ui::journey
