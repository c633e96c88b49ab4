// A MariaDB table the script creates or rebuilds gets its keys as the source has them, by the
// server's own account (SHOW CREATE TABLE): every index under its own name, a foreign key's
// index too, and the keys in the source's order, also when a secondary key holds the
// AUTO_INCREMENT column or is a spatial key, which must be written inside CREATE TABLE. Both
// column-order settings.

#include "mysql_round_trip.h"

#include "project/mysql_options.h"
#include "script/mysql/mysql_quote.h"

#include <gtest/gtest.h>

#include <regex>

namespace orv::test {
namespace {

using TDdl = std::vector<std::string>;

/// The table as the server shows it, its counter left out (the target's may be ahead).
std::string ShownTable(TMySQLTestDatabase& Database, const std::string& Table) {
  const std::vector<std::string> rows = QueryRows(Database, "SHOW CREATE TABLE " + MySQLQuoteIdent(Table));
  if (rows.empty())
    return {};
  std::string text = rows[0].substr(rows[0].find('|') + 1);
  return std::regex_replace(text, std::regex(" AUTO_INCREMENT=[0-9]+"), "");
}

struct TKeyCase {
  const char* Name;
  TDdl Source;
  TDdl Target;
  std::vector<std::string> Tables;
  /// The pair differs only in its column order: a difference under PreserveColumnOrder alone.
  bool OrderOnly = false;
};

void PrintTo(const TKeyCase& Case, std::ostream* Out) { *Out << Case.Name; }

class MySQLKeyOrderTest : public ::testing::TestWithParam<std::tuple<TKeyCase, bool>> {
protected:
  void SetUp() override {
    FServer = MariaDBTestServer();
    if (!FServer)
      GTEST_SKIP() << "no MariaDB test server: run through scripts/test to start the test servers";
    InstallMySQLTestServices();
  }
  std::optional<TTestServer> FServer;
};

const TDdl kParent = {"CREATE TABLE parent (id INT PRIMARY KEY, other INT, UNIQUE KEY other (other))"};

TDdl With(TDdl Ddl, const TDdl& More) {
  Ddl.insert(Ddl.end(), More.begin(), More.end());
  return Ddl;
}

const TKeyCase kCases[] = {
    // The server names a foreign key's index after its column ("parent_id") when the source made
    // it without a name; a rebuild (a column made NOT NULL) must not leave it to the server to
    // name it after the constraint ("child_ibfk_1").
    {"RebuiltForeignKeyIndexes",
     With(kParent, {"CREATE TABLE child (id INT PRIMARY KEY, parent_id INT, other_id INT, note VARCHAR(20) NOT NULL, "
                    "FOREIGN KEY (parent_id) REFERENCES parent (id), FOREIGN KEY (other_id) REFERENCES parent (other))"}),
     With(kParent, {"CREATE TABLE child (id INT PRIMARY KEY, parent_id INT, other_id INT, note VARCHAR(20), "
                    "FOREIGN KEY (parent_id) REFERENCES parent (id), FOREIGN KEY (other_id) REFERENCES parent (other))"}),
     {"child"}},
    {"ParentRebuiltUnderForeignKeys",
     {"CREATE TABLE parent (id INT PRIMARY KEY, other INT, tag VARCHAR(5) NOT NULL, UNIQUE KEY other (other))",
      "CREATE TABLE child (id INT PRIMARY KEY, parent_id INT, other_id INT, "
      "FOREIGN KEY (parent_id) REFERENCES parent (id), FOREIGN KEY (other_id) REFERENCES parent (other))"},
     {"CREATE TABLE parent (id INT PRIMARY KEY, other INT, tag VARCHAR(5), UNIQUE KEY other (other))",
      "CREATE TABLE child (id INT PRIMARY KEY, parent_id INT, other_id INT, "
      "FOREIGN KEY (parent_id) REFERENCES parent (id), FOREIGN KEY (other_id) REFERENCES parent (other))"},
     {"parent", "child"}},
    {"ChildColumnsMoved",
     With(kParent, {"CREATE TABLE child (id INT PRIMARY KEY, note INT, parent_id INT, other_id INT, KEY kn (note), "
                    "FOREIGN KEY (parent_id) REFERENCES parent (id), FOREIGN KEY (other_id) REFERENCES parent (other))"}),
     With(kParent, {"CREATE TABLE child (id INT PRIMARY KEY, parent_id INT, other_id INT, note INT, KEY kn (note), "
                    "FOREIGN KEY (parent_id) REFERENCES parent (id), FOREIGN KEY (other_id) REFERENCES parent (other))"}),
     {"child"},
     /*OrderOnly=*/true},
    {"ChildKeyOverTheForeignKeyChanged",
     With(kParent, {"CREATE TABLE child (id INT PRIMARY KEY, parent_id INT, x INT, KEY parent_id (parent_id, x), "
                    "FOREIGN KEY (parent_id) REFERENCES parent (id))"}),
     With(kParent, {"CREATE TABLE child (id INT PRIMARY KEY, parent_id INT, x INT, "
                    "FOREIGN KEY (parent_id) REFERENCES parent (id))"}),
     {"child"}},
    {"CreatedForeignKeyIndexes",
     With(kParent, {"CREATE TABLE child (id INT PRIMARY KEY, parent_id INT, other_id INT, KEY by_note (id, other_id), "
                    "FOREIGN KEY (parent_id) REFERENCES parent (id), FOREIGN KEY (other_id) REFERENCES parent (other))"}),
     kParent,
     {"child"}},
    // The AUTO_INCREMENT column's key must be written inside CREATE TABLE; the keys before it stay
    // before it.
    {"CreatedAutoIncrementKeyAfterOthers",
     {"CREATE TABLE t (id INT PRIMARY KEY, a INT, b INT, n INT NOT NULL AUTO_INCREMENT, KEY ka (a), KEY kb (b), "
      "KEY kn (n), KEY kab (a, b))"},
     {},
     {"t"}},
    {"RebuiltAutoIncrementKeyAfterOthers",
     {"CREATE TABLE t (id INT PRIMARY KEY, a INT, b INT NOT NULL, n INT NOT NULL AUTO_INCREMENT, KEY ka (a), KEY kb (b), "
      "KEY kn (n), KEY kab (a, b))"},
     {"CREATE TABLE t (id INT PRIMARY KEY, a INT, b INT, n INT NOT NULL AUTO_INCREMENT, KEY ka (a), KEY kb (b), "
      "KEY kn (n), KEY kab (a, b))"},
     {"t"}},
    {"CreatedSpatialKeyAfterOthers",
     {"CREATE TABLE g (id INT PRIMARY KEY, a INT, p POINT NOT NULL, KEY ka (a), SPATIAL KEY kp (p), KEY kb (a, id))"},
     {},
     {"g"}},
};

TEST_P(MySQLKeyOrderTest, TheServerShowsTheSourcesKeysAfterTheScript) {
  const auto& [c, preserve] = GetParam();
  TMySQLTestDatabase source(*FServer, "_s");
  TMySQLTestDatabase target(*FServer, "_t");
  source.ExecAll(c.Source);
  target.ExecAll(c.Target);
  auto project = MySQLScriptProject();
  if (auto* table = dynamic_cast<TMySQLTableOptions*>(project->Options()->GetTableOptions()))
    table->PreserveColumnOrder = preserve;
  std::string differences;
  TScriptOutcome outcome = MakeScript(*project, source, target, &differences);
  ASSERT_TRUE(outcome.Succeeded) << outcome.Message;
  ASSERT_EQ(RunScript(target, outcome.Script), "") << outcome.Script;
  for (const std::string& table : c.Tables)
    EXPECT_EQ(ShownTable(target, table), ShownTable(source, table))
        << "differences:\n" << differences << "\nscript:\n" << outcome.Script;
}

std::vector<std::tuple<TKeyCase, bool>> KeyCases() {
  std::vector<std::tuple<TKeyCase, bool>> cases;
  for (const TKeyCase& c : kCases)
    for (const bool preserve : {false, true})
      if (preserve || !c.OrderOnly)
        cases.emplace_back(c, preserve);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Keys, MySQLKeyOrderTest, ::testing::ValuesIn(KeyCases()),
                         [](const auto& Info) {
                           return std::string(std::get<0>(Info.param).Name) +
                                  (std::get<1>(Info.param) ? "_PreserveColumnOrder" : "_AnyColumnOrder");
                         });

} // namespace
} // namespace orv::test
