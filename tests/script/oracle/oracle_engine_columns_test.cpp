// Column alterations of an Oracle table from the manager's alter list: group order and
// headings, one ADD for all new columns, the statements a changed column needs, and changes
// of other tables left in the list.

#include "oracle_engine_fixture.h"
#include "oracle_script_fixture.h"

#include "script/oracle/oracle_engine_columns.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

// Checks the script text that OracleDescribeTableItems writes for the queued column changes of one
// table. A test adds columns to a source and a target table named EMP, queues changes with
// ColumnUpdate and calls Text(), which runs the function once on the manager's alter list and
// returns the script. The last ColumnUpdate argument goes with the sides given: 1 with a source
// column only, 2 with both, 3 with a target column only. P has to stay the first member, because
// Source and Target are bound to tables created inside its schemas.
struct TColumns {
  TOraPair P;
  TOracleTable& Source;
  TOracleTable& Target;
  TColumns() : Source(OraTable(*P.Source, "EMP")), Target(OraTable(*P.Target, "EMP")) {}
  std::string Text() {
    TScriptManager& m = P.Manager();
    OracleDescribeTableItems(m, m.AlterList(), &Source, &Target);
    return m.Script().Text();
  }
};

// The changes are queued as add, alteration, add, drop, with EMAIL ahead of PHONE, so the expected
// order cannot come from the order of the calls. Within the source table PHONE has position 2 and
// EMAIL position 3.
TEST(OracleEngineColumns, DropsThenAlterationsThenAdditionsEachWithOneHeading) {
  TColumns t;
  TOracleColumn& kept_s = OraColumn(t.Source, "NAME", "VARCHAR2(40)", 40);
  TOracleColumn& kept_t = OraColumn(t.Target, "NAME", "VARCHAR2(20)", 20);
  TOracleColumn& gone = OraColumn(t.Target, "OLD_CODE", "NUMBER");
  TOracleColumn& new_a = OraColumn(t.Source, "PHONE", "VARCHAR2(20)", 20);
  TOracleColumn& new_b = OraColumn(t.Source, "EMAIL", "VARCHAR2(60)", 60);
  TScriptManager& m = t.P.Manager();
  m.ColumnUpdate(&new_b, nullptr, 1);
  m.ColumnUpdate(&kept_s, &kept_t, 2);
  m.ColumnUpdate(&new_a, nullptr, 1);
  m.ColumnUpdate(nullptr, &gone, 3);
  const std::string text = t.Text();
  const std::size_t drop = text.find("DROP COLUMN");
  const std::size_t modify = text.find("MODIFY");
  const std::size_t add = text.find("ADD");
  // npos is the largest std::size_t, so without these checks a missing MODIFY or ADD would still
  // satisfy the EXPECT_LT that has it on the right.
  ASSERT_NE(drop, std::string::npos) << text;
  ASSERT_NE(modify, std::string::npos) << text;
  ASSERT_NE(add, std::string::npos) << text;
  EXPECT_LT(drop, modify);
  EXPECT_LT(modify, add);
  // One heading each for the drop, the alteration and the addition; the two new columns share
  // theirs.
  EXPECT_EQ(Occurrences(text, "REM Altering Table HR.EMP"), 3u) << text;
  // Both new columns in one statement, in column order.
  EXPECT_EQ(Occurrences(text, "ADD"), 1u) << text;
  EXPECT_LT(text.find("PHONE"), text.find("EMAIL"));
  // Described changes must leave the list, or a second run would write them again.
  EXPECT_TRUE(m.AlterList().Empty());
}

// Sorting columns by name orders the added columns of one ADD by name, case aside; by
// position otherwise.
TEST(OracleEngineColumns, AddedColumnsFollowTheColumnSortOption) {
  struct TCase {
    TSortColumnsBy Sort;
    const char* First;
    const char* Second;
  };
  // The lower-case "email" matters: by character code 'P' sorts before 'e', so the first case
  // passes only if the comparison ignores case. The second case follows the positions, PHONE at 2
  // and email at 3.
  const TCase cases[] = {{TSortColumnsBy::scColumnName, "email", "PHONE"},
                         {TSortColumnsBy::scColumnPos, "PHONE", "email"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.First);
    TColumns t;
    t.P.Table().SortColumnsBy = c.Sort;
    // ID is never queued; it only moves the other two columns off position 1.
    OraColumn(t.Source, "ID", "NUMBER");
    TOracleColumn& phone = OraColumn(t.Source, "PHONE", "VARCHAR2(20)", 20);
    TOracleColumn& email = OraColumn(t.Source, "email", "VARCHAR2(60)", 60);
    t.P.Manager().ColumnUpdate(&phone, nullptr, 1);
    t.P.Manager().ColumnUpdate(&email, nullptr, 1);
    const std::string text = t.Text();
    // Searching with the quotes included finds the column identifier itself, not the same letters
    // elsewhere in the script.
    const std::size_t first = text.find(std::string("\"") + c.First + "\"");
    const std::size_t second = text.find(std::string("\"") + c.Second + "\"");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_LT(first, second) << text;
    EXPECT_EQ(Occurrences(text, "ADD"), 1u) << text;
  }
}

TEST(OracleEngineColumns, AChangedColumnGetsOnlyTheStatementsItNeeds) {
  struct TCase {
    const char* Name;
    const char* SourceType;
    bool SourceNullable;
    const char* SourceDefault;
    const char* SourceName;
    const char* TargetDefault;
    std::vector<std::string> Wanted;
    std::vector<std::string> Unwanted;
  };
  // The target column is SAL NUMBER(8) NOT NULL in each case, so a row states what the source
  // changes against that. In the first row only the type differs, hence no null clause may close
  // the MODIFY; in the second only the nullability differs, and "NOT NULL" is searched separately
  // because "NULL" alone would match it too.
  const TCase cases[] = {
      {"type change and NOT NULL: one full MODIFY", "NUMBER(12)", false, "", "SAL", "",
       {"MODIFY"}, {"NOT NULL)", "NULL)"}},
      {"only nullable", "NUMBER(8)", true, "", "SAL", "", {"NULL"}, {"NOT NULL"}},
      {"default removed on the target", "NUMBER(8)", false, "", "SAL", "0", {"DEFAULT"}, {}},
      {"renamed", "NUMBER(8)", false, "", "SALARY", "", {"RENAME COLUMN"}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TColumns t;
    TOracleColumn& s = OraColumn(t.Source, c.SourceName, c.SourceType, 0, c.SourceNullable);
    TOracleColumn& g = OraColumn(t.Target, "SAL", "NUMBER(8)", 0, false);
    s.DefaultValue = c.SourceDefault;
    g.DefaultValue = c.TargetDefault;
    t.P.Manager().ColumnUpdate(&s, &g, 2);
    const std::string text = t.Text();
    for (const std::string& part : c.Wanted)
      EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    for (const std::string& part : c.Unwanted)
      EXPECT_EQ(text.find(part), std::string::npos) << part << "\n" << text;
    EXPECT_EQ(Occurrences(text, "REM Altering Table"), 1u) << text;
  }
}

// Once the rename has run, the database knows the column only as SALARY, so a MODIFY that uses the
// new name would fail if it came first. The pair differs in name and in nullability to force both
// statements.
TEST(OracleEngineColumns, ARenameRunsBeforeTheModifyOfTheNewName) {
  TColumns t;
  TOracleColumn& s = OraColumn(t.Source, "SALARY", "NUMBER(8)", 0, true);
  TOracleColumn& g = OraColumn(t.Target, "SAL", "NUMBER(8)", 0, false);
  t.P.Manager().ColumnUpdate(&s, &g, 2);
  const std::string text = t.Text();
  const std::size_t rename = text.find("RENAME COLUMN");
  ASSERT_NE(rename, std::string::npos) << text;
  // The target's name comes first, since the script changes the target to match the source.
  EXPECT_NE(text.find("\"SAL\" TO \"SALARY\""), std::string::npos) << text;
  const std::size_t modify = text.find("MODIFY");
  ASSERT_NE(modify, std::string::npos) << text;
  EXPECT_LT(rename, modify);
}

TEST(OracleEngineColumns, IgnoredCollationAloneWritesNothing) {
  for (bool ignored : {true, false}) {
    TColumns t;
    t.P.Table().IgnoreCollation = ignored;
    TOracleColumn& s = OraColumn(t.Source, "NAME", "VARCHAR2(20)", 20);
    TOracleColumn& g = OraColumn(t.Target, "NAME", "VARCHAR2(20)", 20);
    s.Collation = "BINARY_CI";
    // The mask isolates the collation bit, so other differences reported for the pair would not
    // disturb this check.
    EXPECT_EQ(OracleColumnChanges(t.P.Manager(), s, g) & occCollation, ignored ? 0u : occCollation);
    t.P.Manager().ColumnUpdate(&s, &g, 2);
    // With the option on, the queued change yields no text whatsoever, not even a heading.
    EXPECT_EQ(t.Text().empty(), ignored);
  }
}

// The DEPT change is queued first, so the function has to step over a foreign entry to reach its
// own. Afterwards that entry must be the one at index 0, compared by address.
TEST(OracleEngineColumns, ChangesOfAnotherTableStayInTheList) {
  TColumns t;
  TOracleTable& other = OraTable(*t.P.Source, "DEPT");
  TOracleColumn& mine = OraColumn(t.Source, "PHONE", "VARCHAR2(20)", 20);
  TOracleColumn& theirs = OraColumn(other, "CODE", "VARCHAR2(20)", 20);
  TScriptManager& m = t.P.Manager();
  m.ColumnUpdate(&theirs, nullptr, 1);
  m.ColumnUpdate(&mine, nullptr, 1);
  const std::string text = t.Text();
  EXPECT_NE(text.find("PHONE"), std::string::npos);
  EXPECT_EQ(text.find("CODE"), std::string::npos);
  ASSERT_EQ(m.AlterList().Count(), 1);
  EXPECT_EQ(m.AlterList().As<TChangeItem>(0)->SrcItem, &theirs);
}

// Each name breaks if written bare: a space, a dot that would read as a qualifier, a reserved
// word, and lower or mixed case that Oracle would fold to upper case.
TEST(OracleEngineColumns, HostileNamesAreQuotedInEveryStatement) {
  TColumns t;
  TOracleColumn& renamed_s = OraColumn(t.Source, "new name", "NUMBER(8)", 0, false);
  TOracleColumn& renamed_t = OraColumn(t.Target, "old.name", "NUMBER(8)", 0, false);
  TOracleColumn& reserved_s = OraColumn(t.Source, "select", "NUMBER(8)", 0, true);
  TOracleColumn& reserved_t = OraColumn(t.Target, "select", "NUMBER(8)", 0, false);
  TOracleColumn& added = OraColumn(t.Source, "lower", "DATE");
  TOracleColumn& dropped = OraColumn(t.Target, "Mixed Case", "DATE");
  TScriptManager& m = t.P.Manager();
  m.ColumnUpdate(&renamed_s, &renamed_t, 2);
  m.ColumnUpdate(&reserved_s, &reserved_t, 2);
  m.ColumnUpdate(&added, nullptr, 1);
  m.ColumnUpdate(nullptr, &dropped, 3);
  const std::string text = t.Text();
  for (const char* part : {"RENAME COLUMN \"old.name\" TO \"new name\"", "(\"select\" NULL)",
                           "\"lower\" DATE", "DROP COLUMN \"Mixed Case\""})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  // Splitting the script again shows that the quoted names do not upset statement boundaries:
  // rename, modify, add and drop give four batches.
  const TOraSplit split = SplitOracle(text);
  EXPECT_TRUE(split.Errors.empty());
  EXPECT_EQ(split.Batches.size(), 4u) << text;
}

// Text already in the script must survive unchanged, with no heading added; the expected string
// ends in CRLF because the script text closes its line that way.
TEST(OracleEngineColumns, AnEmptyListLeavesTheSectionsAlone) {
  TColumns t;
  t.P.Manager().Script().Add("kept");
  EXPECT_EQ(t.Text(), "kept\r\n");
}

} // namespace
} // namespace orv::test
