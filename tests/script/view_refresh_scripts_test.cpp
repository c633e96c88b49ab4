// The star view refresh script and the replication article scripts of the schema view: which
// views and functions are found, the order and separation of their refresh statements, the
// parser of each dialect, and the scripts run on the test servers.

#include "view_text_golden.h"

#include "script/mysql/mysql_make_script_engine.h"
#include "script/postgres/pg_display_script_manager.h"
#include "script/script_services.h"
#include "script/sqlserver/sqlsvr_script_services.h"
#include "script/view_refresh_scripts.h"

#include "core/preferences.h"
#include "model/postgres/pg_schema_model.h"
#include "model/routines.h"
#include "model/sqlserver/sql_replication.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_view.h"
#include "project/options.h"
#include "support/sql_parse_check.h"

#include "../loader/postgres/pg_test_database.h"
#include "mysql/mysql_client.h"
#include "mysql/mysql_round_trip.h"
#include "postgres/pg_live_round_trip.h"

#include "../core/temp_folder.h"

namespace orv::test {
namespace {

// Installs the services of the dialects these tests script. The fixture's SetUp and both live
// tests call it, so it runs many times in one process and the registrations have to bear being
// repeated.
void InstallStarViewManagers() {
  InstallScriptServices();
  InstallSqlServerScriptServices();
  InstallMySQLScriptServices();
  RegisterPostgreSQLDisplayScriptManager();
}

// Puts a schema object of class T into List, owned by dbo and holding Definition as its text. The
// name is passed apart from the text, so the caller keeps the two in step.
template <class T>
T& AddDefined(TBaseList& List, const std::string& Name, const std::string& Definition) {
  auto object = std::make_unique<T>();
  object->SetOwner("dbo");
  object->SetName(Name);
  object->SetDefinition(Definition);
  // Taken before the move, because object is null once its pointer has gone into the list. The
  // reference is good for as long as the list keeps the object.
  T& raw = *object;
  List.Add(std::move(object));
  return raw;
}

// An in-memory SQL Server schema that needs no server. GoogleTest builds a new fixture for each
// test, so views and publisher settings added by one test never reach another.
class StarViewScript : public ::testing::Test {
protected:
  void SetUp() override {
    InstallStarViewManagers();
    // The options type goes with the schema's dialect: SQL Server here, while the live PostgreSQL
    // test picks otPGComp for its own schema.
    Options.SetOptionsType(TOptionsType::otSSComp);
    Schema.DatabaseName = "Shop";
  }
  TPreferences Preferences;
  TOptions Options;
  TSQL2019Schema Schema;
};

// Four objects select a star and Plain does not. The star forms differ on purpose: alone, behind
// an alias, before a line break and inside an inline table function.
TEST_F(StarViewScript, ThreeStarViewsInOneScript) {
  AddDefined<TSQL2012View>(Schema.Views(), "V1", "CREATE VIEW dbo.V1 AS SELECT * FROM dbo.T");
  AddDefined<TSQL2012View>(Schema.Views(), "Plain", "CREATE VIEW dbo.Plain AS SELECT a FROM dbo.T");
  // The star stands behind an alias and after another column. The quote in the name would end a
  // string literal early if a statement wrote it undoubled.
  AddDefined<TSQL2012View>(Schema.Views(), "V'2",
                           "CREATE VIEW [dbo].[V'2] AS SELECT t.a, u.* FROM dbo.T t, dbo.U u");
  AddDefined<TSQL2012View>(Schema.Views(), "V3", "CREATE VIEW dbo.V3 AS SELECT *\nFROM dbo.T");
  AddDefined<TSQLUserFunction>(Schema.Functions(), "F1",
                               "CREATE FUNCTION dbo.F1() RETURNS TABLE AS RETURN SELECT * FROM dbo.T");
  const TViewText script = StarViewRefreshScript(Schema, Options, &Preferences);
  // An assertion that stops the test, since the checks below would say nothing useful about the
  // text of a failed run.
  ASSERT_TRUE(script.Ok()) << script.Toast;
  EXPECT_EQ(script.Title, "Query");
  ExpectViewTextGolden("star_views_sqlserver.sql", script.Text);
  EXPECT_EQ(script.Text.find("Plain"), std::string::npos);
  // find gives the first occurrence, and npos is the largest value of its type, so a missing V1
  // fails here and a missing V3 fails on the next line. Views come before functions.
  EXPECT_LT(script.Text.find("V1"), script.Text.find("V3"));
  EXPECT_LT(script.Text.find("V3"), script.Text.find("F1"));
  // The golden text shows only that the script is unchanged; this shows that it is also valid
  // T-SQL, including the statement for the name with a quote.
  ExpectScriptsParse(TParseDialect::pdTSql, {{"star views", "2019", script.Text}});
}

// With nothing to refresh the caller gets a message in Toast and no text at all, not a script
// without statements.
TEST_F(StarViewScript, NoStarObjectsGiveThePanelMessage) {
  AddDefined<TSQL2012View>(Schema.Views(), "Plain", "CREATE VIEW dbo.Plain AS SELECT a FROM dbo.T");
  const TViewText script = StarViewRefreshScript(Schema, Options, &Preferences);
  EXPECT_EQ(script.Toast, "No Star (*) Views or Functions found");
  EXPECT_TRUE(script.Text.empty());
}

// IsPublisher is left as the schema starts. Both tabs still come back, each with a comment that
// says why it holds no statements, so a caller can index them without asking first.
TEST_F(StarViewScript, ReplicationScriptsOfANonPublisher) {
  const std::vector<std::string> tabs = ReplicationArticleScripts(Schema, Options, &Preferences);
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_NE(tabs[0].find("-- This database is not configured for replication or set as a "
                         "replication publisher"),
            std::string::npos);
  EXPECT_NE(tabs[1].find("-- This database is not a publisher for replication"),
            std::string::npos);
}

// Each dialect's text goes through its own parser; PostgreSQL's used to be read as SQL Server.
TEST_F(StarViewScript, ReplicationScriptsOfAPublisherDropFirst) {
  Schema.IsPublisher = true;
  TSQLRepArticle& article = Schema.PublisherInfo().AddArticle();
  article.PubName = "Pub";
  article.ArtName = "Orders";
  article.Source_Table_Schema = "dbo";
  article.Source_Table = "Orders";
  article.Dest_Table = "Orders";
  article.Dest_Owner = "dbo";
  // The subscription and the article carry the same PubName, so they belong to one publication.
  TSQLRepSubs& sub = Schema.PublisherInfo().AddSubscription();
  sub.PubName = "Pub";
  sub.SubName = "SUB1";
  sub.Dest_DB = "ShopCopy";
  const std::vector<std::string> tabs = ReplicationArticleScripts(Schema, Options, &Preferences);
  ASSERT_EQ(tabs.size(), 2u);
  // The first tab only drops and the second only adds, so each is checked for the absence of the
  // other's procedure as well.
  EXPECT_NE(tabs[0].find("sp_droparticle @publication = N'Pub'"), std::string::npos) << tabs[0];
  EXPECT_EQ(tabs[0].find("sp_addarticle"), std::string::npos);
  EXPECT_NE(tabs[1].find("sp_addarticle"), std::string::npos) << tabs[1];
  EXPECT_NE(tabs[1].find("sp_addsubscription"), std::string::npos) << tabs[1];
  // A subscription is made to articles of a publication, so the article has to exist by the time
  // sp_addsubscription runs.
  EXPECT_LT(tabs[1].find("sp_addarticle"), tabs[1].find("sp_addsubscription"));
  EXPECT_EQ(tabs[1].find("sp_droparticle"), std::string::npos);
}

TEST(StarViewScriptDialects, DefinitionsReadByTheirOwnParser) {
  struct TCase {
    const char* Definition;
    TLoadType Dialect;
    // The expected answer: true for a star that selects all columns, false when there is none or
    // when it is a quoted column name.
    bool Star;
  };
  // Each dialect is given a star in its own quotes, [*], `*` or "*", which is a column and must
  // not count. The PostgreSQL views start at SELECT, with no CREATE header, and the function's
  // star lies inside a dollar-quoted body, so the body has to be read as SQL too.
  const TCase cases[] = {
      {"CREATE VIEW v AS SELECT * FROM t", TLoadType::ltSQLServer, true},
      {"CREATE VIEW v AS SELECT [*] FROM t", TLoadType::ltSQLServer, false},
      {"CREATE VIEW `v` AS SELECT x.* FROM `t` x", TLoadType::ltMySQL, true},
      {"CREATE VIEW `v` AS SELECT `*` FROM `t`", TLoadType::ltMySQL, false},
      {" SELECT *\n   FROM t;", TLoadType::ltPostgres, true},
      {" SELECT t.\"*\" FROM t;", TLoadType::ltPostgres, false},
      {"CREATE OR REPLACE FUNCTION public.f()\n RETURNS SETOF t\n LANGUAGE sql\n"
       "AS $function$ select * from t $function$\n",
       TLoadType::ltPostgres, true},
      {"CREATE FUNCTION public.g() RETURNS int LANGUAGE sql AS $$ select 1 $$",
       TLoadType::ltPostgres, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Definition);
    EXPECT_EQ(DefinitionSelectsStar(c.Definition, c.Dialect), c.Star);
  }
}

TEST(StarViewScriptLive, MariaDBRefreshScriptRuns) {
  ORV_REQUIRE_MARIADB(server);
  InstallMySQLTestServices();
  InstallStarViewManagers();
  TMySQLTestDatabase db(server, "_star");
  // v_plain is the counterexample: it names its column and must stay out of the script.
  db.ExecAll({"CREATE TABLE t (id INT PRIMARY KEY, name VARCHAR(20))",
              "INSERT INTO t VALUES (1, 'a')",
              "CREATE VIEW v_all AS SELECT * FROM t",
              "CREATE VIEW v_alias AS SELECT x.* FROM t x",
              "CREATE VIEW v_plain AS SELECT id FROM t"});
  auto project = MySQLScriptProject();
  std::unique_ptr<TSchema> schema = LoadMySQL(db, *project->Options());
  ASSERT_TRUE(schema);
  // MariaDB stores a view's select list expanded; the definitions as written (as a snapshot
  // taken from the creating script holds them) go back on the two star views.
  for (TObject* item : *dynamic_cast<TBaseSchema*>(schema.get())->GetViews()) {
    auto* view = dynamic_cast<TBaseDefinition*>(item);
    // Only the two star views get their text back. v_plain keeps the definition that was loaded,
    // which holds no star either way.
    if (view->GetName() == "v_all")
      view->SetDefinition("CREATE VIEW `v_all` AS SELECT * FROM `t`");
    if (view->GetName() == "v_alias")
      view->SetDefinition("CREATE VIEW `v_alias` AS SELECT x.* FROM `t` x");
  }
  const TViewText script = StarViewRefreshScript(*schema, *project->Options(), nullptr);
  ASSERT_TRUE(script.Ok()) << script.Toast;
  EXPECT_NE(script.Text.find("v_all"), std::string::npos) << script.Text;
  EXPECT_NE(script.Text.find("v_alias"), std::string::npos) << script.Text;
  EXPECT_EQ(script.Text.find("v_plain"), std::string::npos) << script.Text;
  // The client reads the script from a file, so the folder must outlive the run below.
  TTempFolder folder;
  const std::filesystem::path file = folder.Path() / "refresh.sql";
  WriteFileText(file, script.Text);
  const TClientRun run = RunMariaDBClient(server, db.Name, file);
  EXPECT_TRUE(run.Ok()) << run.Errors << "\n" << script.Text;
}

// The star test used to read PostgreSQL definitions with the SQL Server parser.
TEST(StarViewScriptLive, PostgreSQLStarViewFoundByItsOwnParser) {
  ORV_REQUIRE_POSTGRES(server);
  InstallStarViewManagers();
  TPgTestDatabase db(server, "orv_star_views");
  // The column named "select" is a keyword in quotes, which the reader has to take as a name. The
  // stored text of v_star lists id and "select" instead of the star, so the checks below demand
  // f_star and leave v_star open.
  db.Exec("create table t (id int primary key, \"select\" text); "
          "create view v_star as select * from t; "
          "create view v_plain as select id from t; "
          "create function f_star() returns setof t language sql as $$ select * from t $$; "
          "create function f_plain() returns int language sql as $$ select 1 $$");
  std::unique_ptr<TPostgreSQLSchemaModel> schema = LoadLiveModel(server, db.Name(), "public");
  ASSERT_TRUE(schema);
  TOptions options;
  options.SetOptionsType(TOptionsType::otPGComp);
  const TViewText script = StarViewRefreshScript(*schema, options, nullptr);
  ASSERT_TRUE(script.Ok()) << script.Toast;
  // The server keeps a view's select list expanded, and a routine's text as written.
  EXPECT_NE(script.Text.find("f_star"), std::string::npos) << script.Text;
  EXPECT_EQ(script.Text.find("f_plain"), std::string::npos) << script.Text;
  EXPECT_EQ(script.Text.find("v_plain"), std::string::npos) << script.Text;
  TTempFolder folder;
  const std::filesystem::path file = folder.Path() / "refresh.sql";
  WriteFileText(file, script.Text);
  // A script the server rejects shows up as an exception, and the script's text is then printed
  // with the failure.
  EXPECT_NO_THROW(ApplyWithPsql(server, db.Name(), file)) << script.Text;
}

} // namespace
} // namespace orv::test
