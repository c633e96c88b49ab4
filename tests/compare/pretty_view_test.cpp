// The layout of MySQL views for scripts.

#include "compare/pretty_view.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

TEST(PrettyViewTest, LaysOutQueriesAndViews) {
  struct TCase {
    std::string Script;
    std::string Expected;
  };
  const TCase cases[] = {
      {"select a,b from t where x=1",
       "\r\nSELECT\r\n   a,\r\n   b\r\nFROM t\r\nWHERE x = 1"},
      {"CREATE VIEW v AS SELECT 1", "CREATE VIEW v AS\r\nSELECT\r\n   1"},
      {"select count(*), `db`.`v` from t where x>=1",
       "\r\nSELECT\r\n   count(*),\r\n   `db`.`v`\r\nFROM t\r\nWHERE x >= 1"},
      {"select a from (select b from u) d",
       "\r\nSELECT\r\n   a\r\nFROM (\r\n   SELECT\r\n      b\r\n   FROM u\r\n) d"},
      {"create view v as select a from t with cascaded check option;",
       "CREATE VIEW v AS\r\nSELECT\r\n   a\r\nFROM t\r\nWITH cascaded CHECK OPTION;"},
      {"select a from t left join u on t.id = u.id order by a",
       "\r\nSELECT\r\n   a\r\nFROM t\r\nLEFT JOIN u\r\n   ON t.id = u.id\r\nORDER BY a"},
      {"with c as (select 1 x) select x from c",
       "\r\nWITH c AS\r\n   (\r\n      SELECT\r\n         1 x\r\n   )\r\nSELECT\r\n   x\r\nFROM c"},
      {"", ""},
      // Neither a query nor a view definition: the keyword reader writes it clause by clause.
      {"update t set a = 1", "update t set a = 1"},
      {"create table t (a int)", "create table t (a int)"},
      {"(select a, b from t where x = 1) union (select c, d from u)",
       "(\r\nSELECT\r\n   a,\r\n   b \r\nFROM t \r\nWHERE x = 1)\r\nUNION (SELECT c,d \r\nFROM u)"},
      {"alter table t add index i (a) comment 'x'", "alter table t add index i (a) comment 'x'"},
  };
  TPrettyView pretty;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Script);
    EXPECT_EQ(pretty.PrettyView(c.Script), c.Expected);
  }
}

// A ")" without its "(" used to end the layout and drop the rest of the view.
TEST(PrettyViewTest, UnmatchedCloseBracketKeepsTheRestOfTheView) {
  TPrettyView pretty;
  const std::string out = pretty.PrettyView("create view v as select a) from t where b = 2");
  EXPECT_NE(out.find("from t where b = 2"), std::string::npos) << out;
  EXPECT_EQ(out, "CREATE VIEW v AS\r\nSELECT\r\n   a) from t where b = 2");
}


// A national or introduced string stays one literal: "N 'x'" would name a column N.
TEST(PrettyViewTest, NationalAndIntroducedStringsStayJoined) {
  TPrettyView pretty;
  EXPECT_EQ(pretty.PrettyView("select ifnull(a, N'none') as b, _utf8mb4'x' c, n 'y' from t"),
            "\r\nSELECT\r\n   ifnull(a, N'none') as b,\r\n   _utf8mb4'x' c,\r\n   n 'y'\r\nFROM t");
}

} // namespace
} // namespace orv
