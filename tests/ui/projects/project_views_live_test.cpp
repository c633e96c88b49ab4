// The mapping and include list pages on the PostgreSQL test server: the schemas of two
// databases listed and matched, the include list ticked and stored, and a load that leaves
// out what the page's object filter names.

#include "app/control_unit.h"
#include "core/base_object.h"
#include "loader/postgres/pg_test_database.h"
#include "core/preferences.h"
#include "model/link_settings.h"
#include "model/schema.h"
#include "project/schema_compare_project.h"
#include "project/view_projects.h"
#include "ui/projects/load_filter_form.h"
#include "ui/projects/mapping_form.h"
#include "ui/projects/schema_filter_form.h"

#include "project_views_fixture.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <algorithm>

namespace orv::ui {
namespace {

using TNames = std::vector<std::string>;

class ProjectViewsLiveTest : public test::ProjectViewsTest {
protected:
  // Runs the controller's own commands instead of recording them, so results arrive from real
  // loads through FQueue and each test has to pump until they are in. The loader setting is
  // switched before any load starts.
  void StartLive() {
    StartViews(/*RealCommands=*/true);
    FManager->Preferences()->DBSettings()->UseCleanPostgreSQLLoader = true;
  }
  // The side must already have its type, since SetSourceType or SetTargetType decides which
  // connection is there. The cast is to a reference, so a connection without link settings throws
  // std::bad_cast instead of losing the port.
  static void Point(TBaseConnection& Side, const orv::test::TTestServer& Server, const std::string& Db) {
    Side.SetServerName(Server.Host);
    dynamic_cast<TLinkSettings&>(Side).Port = Server.Port;
    Side.SetUserName(Server.User);
    Side.SetSavePassword(true);
    Side.SetPassword(Server.Password);
    Side.SetDatabase(Db);
  }
  // Compares exactly, case included. That matters because the mapping page gives the server's
  // spelling in its lists and upper case in its rows.
  static bool Holds(const TNames& Names, const std::string& Name) {
    return std::find(Names.begin(), Names.end(), Name) != Names.end();
  }
};

TEST_F(ProjectViewsLiveTest, TheMappingPageListsAndMatchesTheSchemasOfTwoDatabases) {
  ORV_REQUIRE_POSTGRES(server);
  StartLive();
  orv::test::TPgTestDatabase source(server, "orv_map_src");
  orv::test::TPgTestDatabase target(server, "orv_map_tgt");
  // One schema exists on both sides and one only on each side, so the match has a pair to find and
  // a leftover to keep in either list.
  source.Exec("create schema sales; create schema \"hr dept\"");
  target.Exec("create schema sales; create schema archive");
  TSchemaCompareProject project;
  project.SetSourceType("TPGConnection");
  project.SetTargetType("TPGConnection");
  Point(*project.SourceConnection(), server, source.Name());
  Point(*project.TargetConnection(), server, target.Name());
  TfMapping page(FHost.get());
  page.Control = FControl.get();
  page.UpdateProject(&project);
  page.TargetConnect = project.TargetConnection();
  page.show();
  page.Load();
  page.cbActive->click();
  // An error on either side ends the wait as well, so a failed connection is reported at once by
  // the next check instead of after the full minute.
  ASSERT_TRUE(PumpUntil([&] { return page.IsLoaded() || !page.SourceError.empty() || !page.TargetError.empty(); }));
  ASSERT_TRUE(page.IsLoaded()) << page.SourceError << page.TargetError;
  EXPECT_TRUE(Holds(page.SrcList(), "sales"));
  EXPECT_TRUE(Holds(page.SrcList(), "hr dept")) << "a name with a blank stays whole";
  EXPECT_TRUE(Holds(page.TargetList(), "archive"));
  EXPECT_FALSE(Holds(page.TargetList(), "hr dept"));
  page.bAllMatch->click();
  const TNames rows = page.MapRows();
  EXPECT_TRUE(Holds(rows, "SALES>SALES"));
  EXPECT_TRUE(Holds(rows, "PUBLIC>PUBLIC"));
  // Matching takes only pairs out of the lists: the schema that exists on one side alone must
  // still be visible there.
  EXPECT_TRUE(Holds(page.VisibleNames(page.VTSource), "HR DEPT"));
  EXPECT_TRUE(Holds(page.VisibleNames(page.VTTarget), "ARCHIVE"));
}

TEST_F(ProjectViewsLiveTest, TheIncludePageTicksAndStoresTheSchemasOfTheServer) {
  ORV_REQUIRE_POSTGRES(server);
  StartLive();
  orv::test::TPgTestDatabase database(server, "orv_incl");
  database.Exec("create schema sales; create schema \"O'Brien\"");
  TSchemaViewProject project;
  project.SetSourceType("TPGConnection");
  Point(*project.SourceConnection(), server, database.Name());
  // 'SALES' must tick the schema sales although the case differs. 'xpublic' names no schema and
  // must not tick public, which a search for part of the text would do.
  project.SourceConnection()->SetSchemaToInclude("'SALES','xpublic'");
  TfSchemaFilter page(*FTabs, FHost.get());
  page.UpdateProject(&project);
  page.Load(project.SourceConnection());
  page.show();
  page.cbFilter->click();
  ASSERT_TRUE(PumpUntil([&] { return !page.RunningLoad(); }));
  ASSERT_GE(page.lbSchemaList->count(), 3) << LastToast();
  EXPECT_EQ(page.Ticked(), (TNames{"sales"}));
  // The row is found by its text because its position depends on the server's list. Ticking it is
  // enough to store the new list in the connection.
  for (int row = 0; row < page.lbSchemaList->count(); ++row)
    if (page.lbSchemaList->item(row)->text() == "O'Brien")
      page.lbSchemaList->item(row)->setCheckState(Qt::Checked);
  const std::string stored = project.SourceConnection()->GetSchemaToInclude();
  // The stored list is quoted like SQL text, so the apostrophe is doubled: O'Brien becomes
  // 'O''Brien'. The next check finds sales in the server's spelling, no longer the upper case it
  // was given.
  EXPECT_NE(stored.find("'O''Brien'"), std::string::npos) << stored;
  EXPECT_NE(stored.find("'sales'"), std::string::npos) << stored;
}

TEST_F(ProjectViewsLiveTest, ALoadWithThePagesObjectFilterLeavesOutTheMatchingTable) {
  ORV_REQUIRE_POSTGRES(server);
  StartLive();
  orv::test::TPgTestDatabase database(server, "orv_filt");
  database.Exec("create table tmp_x (id int); create table keep_y (id int)");
  TSchemaViewProject project;
  project.SetSourceType("TPGConnection");
  Point(*project.SourceConnection(), server, database.Name());
  project.CreateOptions();
  TfLoadFilter page(FHost.get());
  page.UpdateProject(&project);
  page.Load();
  page.cbActive->click();
  page.cbNewObj->setEditText("%tmp%");
  page.bAddObj->click();
  // The filter is kept in the project, which is how it reaches the load: the command below is
  // given the project and not the page.
  ASSERT_EQ(project.ObjectLoadFilter(), "%tmp%");

  TNames tables;
  bool done = false;
  // The callback writes to the two locals by reference and can be called more than once, so tables
  // are collected from each call that carries a schema, and only a status other than srNone counts
  // as the end.
  FControl->ReplayCmd(-1, TCUAction::taLoadSchema, &project, TConnectSide::csiSource,
                      [&](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                          TStatusResult Status, bool&) {
                        if (TSchema* schema = CommandSchema(Data))
                          for (int i = 0; i < schema->Tables().Count(); ++i)
                            tables.push_back(schema->Tables().As<TBaseObject>(i)->GetName());
                        if (Status != TStatusResult::srNone)
                          done = true;
                      },
                      nullptr);
  // Waiting for the running count as well keeps the test from leaving, and destroying those
  // locals, while the command is still active.
  ASSERT_TRUE(PumpUntil([&] { return done && FControl->RunningCount() == 0; }));
  // A table that must be there shows that the load really worked; an empty result would satisfy
  // the next check for the wrong reason.
  EXPECT_TRUE(Holds(tables, "keep_y"));
  EXPECT_FALSE(Holds(tables, "tmp_x"));
}

} // namespace
} // namespace orv::ui
