// Against the test MariaDB: views laid out for scripts are the same views. Each view is made
// once from its own text and once from its laid-out text, in two scratch databases, and the
// server's stored definitions must agree.

#include "compare/pretty_view.h"
#include "db/db_query.h"

#include "../loader/mysql/mysql_test_database.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

std::string StoredDefinition(test::TMySQLTestDatabase& Database, const std::string& View) {
  auto query = Database.Admin().CreateQuery();
  query->SetSQL("SELECT VIEW_DEFINITION FROM information_schema.VIEWS WHERE TABLE_SCHEMA = '" +
                Database.Name + "' AND TABLE_NAME = '" + View + "'");
  query->Open();
  std::string value = query->Eof() ? "<none>" : query->AsString(0);
  query->Close();
  // The stored text names its own database: compare without it.
  for (size_t at = value.find(Database.Name); at != std::string::npos;
       at = value.find(Database.Name))
    value.replace(at, Database.Name.size(), "db");
  return value;
}

TEST(PrettyViewMariaDBTest, LaidOutViewsCreateTheSameViews) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase plain(server, "_a");
  test::TMySQLTestDatabase laid_out(server, "_b");
  const char* tables[] = {"CREATE TABLE t (id int PRIMARY KEY, a int, b varchar(10))",
                          "CREATE TABLE u (id int PRIMARY KEY, t_id int, c int)"};
  struct TView {
    const char* Name;
    const char* Text;
  };
  const TView views[] = {
      {"v1", "create view v1 as select a,b from t where a>=1 order by b"},
      {"v2", "create view v2 as select t.a, count(*) n from t left join u on u.t_id = t.id "
             "group by t.a having count(*) > 1"},
      {"v3", "create view v3 as select x.a from (select a from t where b <> 'x') x union all "
             "select c from u"},
      {"v4", "create view v4 as with c as (select id, a from t) select a from c"},
      {"v5", "create view v5 as select a, case when a > 1 then 'big' else 'small' end s from t "
             "with check option"},
  };
  for (const char* table : tables) {
    plain.Exec(table);
    laid_out.Exec(table);
  }
  TPrettyView pretty;
  for (const TView& view : views) {
    SCOPED_TRACE(view.Text);
    plain.Exec(view.Text);
    const std::string text = pretty.PrettyView(view.Text);
    ASSERT_NO_THROW(laid_out.Exec(text)) << text;
    EXPECT_EQ(StoredDefinition(laid_out, view.Name), StoredDefinition(plain, view.Name));
  }
}

// A view stored as a bracketed union, as the server keeps one, is laid out by the keyword
// reader (it begins with neither SELECT nor CREATE): its clause handlers (joins, ON, GROUP and
// ORDER BY, YEAR, GROUP_CONCAT) must still give the same view.
TEST(PrettyViewMariaDBTest, BracketedUnionsLaidOutByTheKeywordReaderCreateTheSameViews) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase plain(server, "_c");
  test::TMySQLTestDatabase laid_out(server, "_d");
  const char* tables[] = {"CREATE TABLE t (id int PRIMARY KEY, a int, d date)",
                          "CREATE TABLE u (id int PRIMARY KEY, b int)"};
  struct TView {
    const char* Name;
    const char* Body;
  };
  const TView views[] = {
      {"k1", "(select group_concat(a order by a separator ',') g from t) union (select b from u)"},
      {"k2", "(select year(d) y, a from t left join u on t.id = u.id) union (select 1, 2)"},
      {"k3", "(select a from t inner join u on t.id = u.id where a > 1 group by a order by a) "
             "union all (select b from u)"},
  };
  for (const char* table : tables) {
    plain.Exec(table);
    laid_out.Exec(table);
  }
  TPrettyView pretty;
  for (const TView& view : views) {
    SCOPED_TRACE(view.Body);
    plain.Exec(std::string("create view ") + view.Name + " as " + view.Body);
    const std::string text = pretty.PrettyView(view.Body);
    EXPECT_EQ(text.find("CREATE"), std::string::npos) << "the keyword reader's path: " << text;
    ASSERT_NO_THROW(laid_out.Exec(std::string("create view ") + view.Name + " as\r\n" + text)) << text;
    EXPECT_EQ(StoredDefinition(laid_out, view.Name), StoredDefinition(plain, view.Name));
  }
}

} // namespace
} // namespace orv
