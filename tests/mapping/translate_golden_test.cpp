// Golden translations of whole definitions: each fixture folder holds source definitions of
// one direction, each beside the text it must translate into (NAME.sql, NAME.expected) and,
// where something cannot be carried over, the remarks it must give (NAME.remarks).

#include "mapping/map_parser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orv {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF pairs as they are in the file, so a fixture and its translation are
// compared byte for byte. A path that does not open yields an empty string, which is why the
// golden test checks that the expected file exists before reading it.
std::string ReadText(const fs::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct TDirection {
  const char* Folder;
  TProcessStyle From;
  TProcessStyle To;
};

// The six rows are every ordered pair of the three dialects. A row needs its folder on disk: the
// golden test stops at the first folder that does not exist.
constexpr TDirection kDirections[] = {
    {"ss_my", TProcessStyle::psSQLServer, TProcessStyle::psMySQL},
    {"ss_or", TProcessStyle::psSQLServer, TProcessStyle::psOracle},
    {"my_ss", TProcessStyle::psMySQL, TProcessStyle::psSQLServer},
    {"my_or", TProcessStyle::psMySQL, TProcessStyle::psOracle},
    {"or_ss", TProcessStyle::psOracle, TProcessStyle::psSQLServer},
    {"or_my", TProcessStyle::psOracle, TProcessStyle::psMySQL},
};

// Without ORV_FIXTURES the path is relative, so the test finds its folders only when run from the
// directory that holds tests/fixtures.
fs::path TranslateFixtures() {
  const char* root = std::getenv("ORV_FIXTURES");
  return fs::path(root ? root : "tests/fixtures") / "sqltext" / "translate";
}

// Each remark is followed by a bare LF, the last one included, so a .remarks file must end in LF
// and hold no CR LF between remarks. No remarks give an empty string.
std::string JoinedRemarks(const TMapParser& Parser) {
  std::string text;
  for (const std::string& remark : Parser.Remarks())
    text += remark + "\n";
  return text;
}

// Every fixture of every direction; each mismatch is reported, not only the first.
TEST(TranslateGoldenTest, EveryFixtureTranslatesToItsExpectedText) {
  // Counts the fixtures of all directions together, so that a run over folders without any .sql
  // file fails instead of passing with nothing compared.
  int checked = 0;
  for (const TDirection& direction : kDirections) {
    const fs::path folder = TranslateFixtures() / direction.Folder;
    // An ASSERT leaves the whole test, which keeps directory_iterator from throwing on a folder
    // that is not there. The text comparisons below use EXPECT, so the loop goes on after a
    // mismatch.
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() != ".sql")
        continue;
      SCOPED_TRACE(entry.path().string());
      // replace_extension changes the path in place, hence a copy of the entry's path here and
      // again for the remarks.
      fs::path expected_path = entry.path();
      expected_path.replace_extension(".expected");
      ASSERT_TRUE(fs::exists(expected_path)) << "no expected text beside the fixture";
      // A new parser for each fixture: the remarks read below can come only from this translation.
      TMapParser parser;
      const std::string got = parser.CvtSrcToTgtDef(ReadText(entry.path()), direction.From,
                                                    direction.To, nullptr, nullptr);
      EXPECT_EQ(got, ReadText(expected_path));
      fs::path remarks_path = entry.path();
      remarks_path.replace_extension(".remarks");
      // A fixture without a .remarks file must give no remarks at all, so a new remark in the
      // translator fails here until the file is added.
      EXPECT_EQ(JoinedRemarks(parser),
                fs::exists(remarks_path) ? ReadText(remarks_path) : std::string());
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

// One translator serves many definitions: nothing of one call leaks into the next.
TEST(TranslateGoldenTest, SecondDefinitionDoesNotRepeatTheFirstOnesComment) {
  // Both calls must share this parser; with one parser each, a comment kept from the first call
  // could not show up in the second.
  TMapParser parser;
  const std::string first = parser.CvtSrcToTgtDef(
      "CREATE /* first */ VIEW a AS SELECT 1 x", TProcessStyle::psSQLServer,
      TProcessStyle::psMySQL, nullptr, nullptr);
  // Makes sure the comment was really picked up the first time, since otherwise the exact
  // comparison below would prove little.
  EXPECT_NE(first.find("/* first */"), std::string::npos) << first;
  const std::string second =
      parser.CvtSrcToTgtDef("CREATE VIEW b AS SELECT 2 y", TProcessStyle::psSQLServer,
                            TProcessStyle::psMySQL, nullptr, nullptr);
  EXPECT_EQ(second, "CREATE VIEW b AS SELECT 2 y");
}

TEST(TranslateGoldenTest, LineCommentsAndTypes) {
  struct TCase {
    std::string Script;
    TProcessStyle To;
    std::string Expected;
  };
  // MySQL takes "--" as a comment only when white space follows, so "--x" becomes "-- x" for it,
  // while the row with SQL Server on both sides keeps "--x".
  const TCase cases[] = {
      // A line comment in the header keeps its line end, so the object word stays outside it.
      {"CREATE --x\r\nVIEW v AS SELECT 1 a", TProcessStyle::psMySQL,
       "CREATE -- x\r\nVIEW v AS SELECT 1 a"},
      {"--x\r\nCREATE VIEW v AS SELECT 1 a", TProcessStyle::psMySQL,
       "-- x\r\nCREATE VIEW v AS SELECT 1 a"},
      {"--x\r\nCREATE VIEW v AS SELECT 1 a", TProcessStyle::psSQLServer,
       "--x\r\nCREATE VIEW v AS SELECT 1 a"},
      // The type converter writes nothing: only the text before TYPE remains.
      {"-- t\r\nCREATE TYPE dbo.tt AS TABLE (a int)", TProcessStyle::psMySQL,
       "-- t\r\nCREATE "},
  };
  TMapParser parser;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Script);
    EXPECT_EQ(parser.CvtSrcToTgtDef(c.Script, TProcessStyle::psSQLServer, c.To, nullptr, nullptr),
              c.Expected);
  }
}

// MySQL's LIMIT is no SQL Server or Oracle syntax: a translated view once kept it as written
// and its script failed on the target. The limit takes the target's form, in nested selects too.
TEST(TranslateGoldenTest, MySQLRowLimitsTakeTheTargetsForm) {
  struct TCase {
    std::string Script;
    TProcessStyle To;
    std::string Expected;
    // Empty by default, and an empty value is checked too: such a row must leave no remark.
    std::string Remark = {};
  };
  // Shared start of every script. It comes back in the SQL Server results, while the Oracle
  // results hold only the select.
  const std::string head = "CREATE VIEW v AS ";
  // In "limit 10, 5" the offset comes first, so it equals "limit 5 offset 10": skip 10 rows,
  // return 5. A plain count becomes TOP, placed after DISTINCT; an offset needs OFFSET ... FETCH,
  // which SQL Server accepts only after ORDER BY. The blank before a removed LIMIT stays, hence
  // the expected texts ending in a space. A LIMIT with a number missing is left as written.
  const TCase cases[] = {
      {head + "select a from t where a > 0 limit 5", TProcessStyle::psSQLServer,
       "CREATE VIEW v AS select TOP (5) a from t where a > 0 "},
      {head + "select distinct a from t order by a limit 5", TProcessStyle::psSQLServer,
       "CREATE VIEW v AS select distinct TOP (5) a from t order by a "},
      {head + "select a from t order by a limit 10, 5", TProcessStyle::psSQLServer,
       "CREATE VIEW v AS select a from t order by a OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY"},
      {head + "select a from t order by a limit 5 offset 10", TProcessStyle::psSQLServer,
       "CREATE VIEW v AS select a from t order by a OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY"},
      {head + "select a from t limit 10, 5", TProcessStyle::psSQLServer,
       "CREATE VIEW v AS select a from t ",
       "LIMIT 10, 5 has no SQL Server form without ORDER BY: the view returns every row"},
      {head + "select a from t where b in (select b from u order by b limit 1) and c = 1",
       TProcessStyle::psSQLServer,
       "CREATE VIEW v AS select a from t where b in (select TOP (1) b from u order by b ) and c = 1"},
      {head + "select a from t limit 5", TProcessStyle::psOracle,
       "select a from t FETCH FIRST 5 ROWS ONLY"},
      {head + "select a from t limit 10, 5", TProcessStyle::psOracle,
       "select a from t OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY"},
      {head + "select a from t limit", TProcessStyle::psSQLServer,
       "CREATE VIEW v AS select a from t limit"},
      {head + "select a from t limit 5 offset", TProcessStyle::psSQLServer,
       "CREATE VIEW v AS select a from t limit 5 offset"},
  };
  TMapParser parser;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Script);
    EXPECT_EQ(parser.CvtSrcToTgtDef(c.Script, TProcessStyle::psMySQL, c.To, nullptr, nullptr),
              c.Expected);
    // The parser serves all rows, so this also shows that remarks start afresh with each call: the
    // remark of the unordered "limit 10, 5" must be gone in the next row.
    EXPECT_EQ(JoinedRemarks(parser), c.Remark.empty() ? "" : c.Remark + "\n");
  }
}

// A definition cut off anywhere comes back with nothing dropped.
TEST(TranslateGoldenTest, CutOffDefinitionsLoseNothing) {
  struct TCase {
    std::string Script;
    TProcessStyle From;
    TProcessStyle To;
    std::string Expected;
  };
  // Each script stops inside a construct the translator would otherwise rewrite. "TOP 5" with no
  // select list stays TOP and gives no LIMIT, and the procedure without AS keeps "@a int" with
  // neither the variable nor the type changed.
  const TCase cases[] = {
      {"CREATE VIEW v AS SELECT TOP (", TProcessStyle::psSQLServer, TProcessStyle::psMySQL,
       "CREATE VIEW v AS SELECT TOP ("},
      {"CREATE VIEW v AS SELECT TOP 5", TProcessStyle::psSQLServer, TProcessStyle::psMySQL,
       "CREATE VIEW v AS SELECT TOP 5"},
      {"CREATE VIEW v", TProcessStyle::psSQLServer, TProcessStyle::psMySQL, "CREATE VIEW v"},
      {"CREATE VIEW v AS SELECT a FROM t WITH CHECK", TProcessStyle::psSQLServer,
       TProcessStyle::psMySQL, "CREATE VIEW v AS SELECT a FROM t WITH CHECK"},
      {"CREATE PROCEDURE p @a int", TProcessStyle::psSQLServer, TProcessStyle::psMySQL,
       "CREATE PROCEDURE p @a int"},
  };
  TMapParser parser;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Script);
    EXPECT_EQ(parser.CvtSrcToTgtDef(c.Script, c.From, c.To, nullptr, nullptr), c.Expected);
  }
}

} // namespace
} // namespace orv
