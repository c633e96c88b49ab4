// The Oracle writers' texts as tables of cases: script framing, quoting and owner names,
// storage and heap clauses, comments and grants, keys and indexes, columns, partitions,
// attribute changes, the recreate, code objects, users and links, and hostile names.

#include "oracle_script_fixture.h"
#include "support/sql_parse_check.h"

#include "script/oracle/oracle_code_scripts.h"
#include "script/oracle/oracle_column_script.h"
#include "script/oracle/oracle_script_services.h"
#include "script/oracle/oracle_table_script.h"

#include "core/hash_lookup3.h"
#include "mapping/mapping_services.h"
#include "model/data_map.h"
#include "model/map_list.h"
#include "model/map_name.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_partition.h"
#include "model/oracle/oracle_security.h"
#include "model/oracle/oracle_storage.h"
#include "model/oracle/oracle_table.h"
#include "project/ora_options.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>

namespace orv::test {
namespace {

using M = TGenScriptMode;

// Shared state of the writer cases: a sample HR schema and a run that carries options, alerts and
// steps for the writers made from it. GoogleTest builds a new fixture object for each test, so a
// test may freely change tables and options; within one test such a change stays in force for the
// writers that follow, unless the test undoes it. The definition rewriter is the exception: it
// lives outside the fixture, so it is saved before a test and put back after it.
struct TOracleCases : ::testing::Test {
  // The texts are the writers' own: definitions pass unchanged, whatever rewriter the
  // mapping library or an earlier test left installed.
  void SetUp() override {
    // The rewriter is read after the services are installed, so that whatever is in place by then
    // is what TearDown restores. The null goes in last: were it set before the installation, the
    // installation could replace it and definitions might be rewritten in the tests that compare
    // exact text.
    InstallOracleScriptServices();
    FRewriter = DefinitionRewriter();
    SetDefinitionRewriter(nullptr);
  }
  // Runs after a failed assertion as well, so a test that installs its own rewriter, even one that
  // throws, does not pass it on to the tests after it.
  void TearDown() override { SetDefinitionRewriter(FRewriter); }
  TDefinitionRewriter FRewriter = nullptr;

  std::string Text(const TBaseScript& Writer) const { return OraAllText(Writer); }
  static bool Contains(const std::string& Text, const std::string& Part) {
    return Text.find(Part) != std::string::npos;
  }

  TOraHR HR;
  // Must stay below HR: members are initialised in the order of their declaration, and the run
  // takes the address of the schema.
  TOraRun Run{&HR.Schema};
};

// A writer made without a manager has no options to read and falls back to SET DEFINE OFF. The
// cases then show the order ECHO, DEFINE, SQLBLANKLINES: the first and the last appear when
// switched on, while DEFINE is written either way, as ON or OFF. The setting matters because
// SQL*Plus with DEFINE on takes an ampersand in the script's text for a substitution variable.
TEST_F(TOracleCases, ScriptFraming) {
  TOracleScript bare(&HR.Schema, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(bare.DescribeScriptStartSettings(), "SET DEFINE OFF;");
  EXPECT_EQ(bare.DescribeScriptEndSettings(), "\nREM Script complete\n");
  EXPECT_EQ(bare.Describe_CreateDB("x"),
            "SQL Larch current cannot generate a CREATE DATABASE script for Oracle Database Server");
  struct TCase {
    bool Echo, Define, Blank;
    const char* Expected;
  } cases[] = {
      {false, false, false, "SET DEFINE OFF;"},
      {true, false, false, "SET ECHO ON;\nSET DEFINE OFF;"},
      {false, true, true, "SET DEFINE ON;\nSET SQLBLANKLINES ON;"},
  };
  // The three switches are set before the writer is made, so each round starts a new writer from
  // the options of its own case and no line of the previous round can reach the comparison.
  for (const TCase& c : cases) {
    OraScript(*Run.Options).SetEchoOn = c.Echo;
    OraScript(*Run.Options).SetDefine = c.Define;
    OraScript(*Run.Options).SetBlankLines = c.Blank;
    auto writer = Run.Make<TOracleScript>(nullptr, M::gsmScripter);
    EXPECT_EQ(writer->DescribeScriptStartSettings(), c.Expected);
  }
}

// Options meant for display carry their own bracket and semicolon switches, which SetOptions
// copies into the writer's WithBrackets and WithSemi. They are set on the display part before
// SetOptions is called, because the writer's fields are what the checks read afterwards.
TEST_F(TOracleCases, DisplayOptionsSetBracketsAndSemicolons) {
  std::unique_ptr<TOptions> display = OraDisplayOptions();
  auto* view = dynamic_cast<TOraViewOptions*>(display->DisplayOptions());
  ASSERT_NE(view, nullptr);
  view->ShowBrackets = false;
  view->AddSemi = false;
  TOracleTableScript writer(&HR.Schema, nullptr, HR.Employees, nullptr, &Run.Manager);
  writer.SetOptions(display.get());
  EXPECT_FALSE(writer.WithBrackets);
  EXPECT_FALSE(writer.WithSemi);
  // Without brackets the owner keeps its quotes and a plain upper-case object name loses them.
  EXPECT_EQ(writer.DisplayObjectName(HR.Employees), "\"HR\".EMPLOYEES");
  writer.AddStr("SELECT 1 FROM dual", TEOC::teNone);
  // With WithSemi off the statement ended by teGO still gets its semicolon, while the one ended by
  // teNone gets a line break alone. The two statements therefore come out as one open line and one
  // closed line.
  writer.AddStr("SELECT 2 FROM dual", TEOC::teGO);
  EXPECT_EQ(Text(writer), "SELECT 1 FROM dual\nSELECT 2 FROM dual;\n");
}

// Two ways of quoting meet here. QName quotes by need unless forced, and the display methods
// choose between the two by WithBrackets and by what they write. The test walks one writer through
// changing settings, so the order of its steps matters: the temporary name and the ignored owners
// are switched on for the checks that directly follow them.
TEST_F(TOracleCases, QuotingAndOwnerNames) {
  struct TQCase {
    const char* Name;
    bool Force;
    const char* Expected;
  } qcases[] = {
      {"EMP", false, "EMP"},          {"emp", false, "\"emp\""},
      {"SELECT", false, "\"SELECT\""}, {"a b", false, "\"a b\""},
      {"a.b", false, "\"a.b\""},      {"x@y", false, "\"x@y\""},
      {"EMP", true, "\"EMP\""},       {"\"Mixed\"", true, "\"Mixed\""},
      {"", true, "\"\""},
  };
  // Unforced, EMP stays bare because Oracle folds an unquoted name to upper case and finds it
  // again; emp, SELECT, "a b", "a.b" and "x@y" would be read differently or not at all and are
  // quoted. Forced, a name that already has its quotes is not given a second pair, and an empty
  // name becomes a pair of quotes.
  for (const TQCase& c : qcases)
    EXPECT_EQ(TOracleScript::QName(c.Name, c.Force), c.Expected) << c.Name;

  auto writer = Run.Make<TOracleScript>(nullptr, M::gsmScripter);
  EXPECT_EQ(writer->DisplayOwnerName("SCOTT", "EMP"), "\"SCOTT\".\"EMP\"");
  EXPECT_EQ(writer->DisplayOwnerName("", "EMP"), "\"EMP\"");
  // Switching the brackets off changes nothing for DisplayOwnerName, which quotes both parts
  // either way. The difference shows in DisplayObjectName below, where EMP comes out bare after
  // the quoted owner.
  writer->WithBrackets = false;
  EXPECT_EQ(writer->DisplayOwnerName("SCOTT", "EMP"), "\"SCOTT\".\"EMP\"");
  TOracleTable table;
  table.SetOwner("SCOTT");
  table.SetName("EMP");
  EXPECT_EQ(writer->DisplayObjectName(&table), "\"SCOTT\".EMP");
  table.SetName("\"Emp\"");
  EXPECT_EQ(writer->DisplayObjectName(&table), "\"SCOTT\".\"Emp\"");
  // Without brackets a name Oracle would not read as written is still quoted.
  table.SetName("emp");
  EXPECT_EQ(writer->DisplayObjectName(&table), "\"SCOTT\".\"emp\"");
  // A temporary table name takes the place of the object's own name and is written as given, so it
  // must already hold its quotes; the owner in front is still the object's. It has to be cleared
  // again, or the later names would all come out as this one.
  writer->TempTableName = "\"larch_1_0\"";
  EXPECT_EQ(writer->DisplayObjectName(&table), "\"SCOTT\".\"larch_1_0\"");
  writer->TempTableName.clear();
  // With owners ignored the mapped owner is empty, and both display methods drop the dot along
  // with it, so that EMP comes out alone and not as an empty owner followed by a dot.
  OraCompare(*Run.Options).IgnoreOwners = true;
  EXPECT_EQ(writer->MapOwner("SCOTT", true, false, false), "");
  EXPECT_EQ(writer->DisplayObjectName(&table), "\"emp\"");
  EXPECT_EQ(writer->DisplayOwnerName("SCOTT", "EMP"), "\"EMP\"");
}

// Owners written through the owner map take the project's map, in any letter case, quoted.
TEST_F(TOracleCases, OwnersGoThroughTheProjectsNameMap) {
  // The map is handed to the writer's constructor, and it needs SetActive before it is used here.
  // The pair SCOTT to "hr app" has a blank in its target, which shows that the mapped name, not
  // the source name, decides about quotes.
  TMapList map;
  map.SetActive(true);
  TMapItem* item = map.Add();
  item->SetSourceName("SCOTT");
  item->SetTargetName("hr app");
  TOracleScript writer(&HR.Schema, nullptr, nullptr, &map, &Run.Manager);
  Run.Prepare(writer, M::gsmScripter);
  // The last two flags of MapOwner shape the result: with both false the owner is quoted and ends
  // in a dot, with the last one true the dot is left off, and with the one before it true the
  // quotes are left off and the dot stays. The lower-case scott finds the pair entered as SCOTT.
  EXPECT_EQ(writer.MapOwner("scott", true, false, false), "\"hr app\".");
  EXPECT_EQ(writer.MapOwner("SCOTT", true, false, true), "\"hr app\"");
  EXPECT_EQ(writer.MapOwner("SCOTT", true, true, false), "hr app.");
  EXPECT_EQ(writer.DisplayOwnerName("SCOTT", "EMP"), "\"hr app\".\"EMP\"");
  TOracleTable table;
  // The blanks around the owner are trimmed before the map is searched; otherwise " SCOTT " would
  // find no pair and be written as it stands.
  table.SetOwner(" SCOTT ");
  table.SetName("EMP");
  EXPECT_EQ(writer.DisplayObjectName(&table), "\"hr app\".\"EMP\"");
  // An owner without a pair in the map passes through unchanged, quoted and with its dot.
  EXPECT_EQ(writer.MapOwner("OTHER", true, false, false), "\"OTHER\".");
}

// The temporary name is made of a fixed word, eight hexadecimal digits taken from the table's name
// and a serial, so that the same table gives the same script text on every run. Generating a name
// does not move the serial: two calls in a row give equal names.
TEST_F(TOracleCases, RecreateNamesAreDeterministic) {
  auto writer = Run.Make<TOracleScript>(nullptr, M::gsmScripter);
  const std::string first = writer->GenRecreateTableName("EMPLOYEES");
  // In the quoted name the opening quote is at position 0, "larch_" fills 1 to 6 and the digits 7
  // to 14, which is why the check below cuts eight characters from position 7. The nine letters of
  // EMPLOYEES make 18 bytes in UTF-16LE; the length is passed explicitly because the literal holds
  // zero bytes, at the first of which the string would otherwise end.
  EXPECT_TRUE(std::regex_match(first, std::regex("\"larch_[0-9A-F]{8}_0\""))) << first;
  // The hexadecimal part is lookup3 of the name's UTF-16LE bytes.
  EXPECT_EQ(first.substr(7, 8),
            fmt::format("{:08X}", Hash::Lookup3(std::string("E\0M\0P\0L\0O\0Y\0E\0E\0S\0", 18))));
  EXPECT_EQ(writer->GenRecreateTableName("EMPLOYEES"), first);
  // The serial changes nothing but the suffix: the first 15 characters, being the quote, the word
  // and the eight digits, stay the same while the ending becomes _998.
  writer->RecreateSerial = 998;
  EXPECT_EQ(writer->GenRecreateTableName("EMPLOYEES").substr(0, 15), first.substr(0, 15));
  EXPECT_TRUE(Contains(writer->GenRecreateTableName("EMPLOYEES"), "_998\""));
  // At 999 the serial starts over, so the name ends in _0 again and equals the very first one.
  writer->RecreateSerial = 999;
  EXPECT_EQ(writer->GenRecreateTableName("EMPLOYEES"), first);
}

// DescribeStorage has two forms: without a target it writes the set values for CREATE, with one it
// compares the two tables for ALTER. In the first form INITIAL 65536, FREELISTS 1 and BUFFER_POOL
// KEEP are written, while the NEXT extent, whose text is DEFAULT, is left out.
TEST_F(TOracleCases, StorageClause) {
  TOracleTable& emp = *HR.Employees;
  emp.Freelists = 1;
  emp.BufferPool = "KEEP";
  emp.NextExtent = "DEFAULT";
  auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmDisplay);
  EXPECT_EQ(writer->DescribeStorage(&emp, nullptr), "  STORAGE (INITIAL 65536 FREELISTS 1 BUFFER_POOL KEEP)");
  // The target differs from the source in two values alone: PCTINCREASE 50 against 0, and free
  // lists 0 against 1. Neither may be written, so the result has to be fully empty and not a
  // STORAGE clause with nothing in its brackets.
  TOracleTable target;
  target.InitialExtent = "65536";
  target.PCTIncrease = "50";
  target.Freelists = 0;
  target.BufferPool = "KEEP";
  target.NextExtent = "DEFAULT";
  emp.PCTIncrease = "0";
  // ALTER writes only what differs; never PCTINCREASE 0, never a free-list count to or from 0.
  EXPECT_EQ(writer->DescribeStorage(&emp, &target), "");
  // The option is changed after the writer was made and takes effect at once: compare options are
  // read when a clause is written, not copied beforehand. IgnoreAttributes switches off all four
  // attribute kinds, so Want_Attribute refuses 0 to 3.
  OraCompare(*Run.Options).IgnoreAttributes = true;
  EXPECT_EQ(writer->DescribeStorage(&emp, nullptr), "");
  for (int kind = 0; kind < 4; ++kind)
    EXPECT_FALSE(writer->Want_Attribute(kind));
}

// Storage, tablespace and constraints are cleared so that the closing bracket is followed directly
// by the table's own clauses. What remains is a fixed order: compression, PCTFREE, INITRANS,
// logging and, once a degree is set, PARALLEL. The expected text includes the double blank before
// INITRANS.
TEST_F(TOracleCases, HeapTableTail) {
  TOracleTable& dept = *HR.Departments;
  dept.InitialExtent.clear();
  dept.BufferPool.clear();
  dept.FileGroup.clear();
  dept.Constraints().Clear();
  auto writer = Run.Make<TOracleTableScript>(&dept, M::gsmDisplay);
  writer->Describe();
  EXPECT_TRUE(Contains(Text(*writer), "\n) NOCOMPRESS PCTFREE 10  INITRANS 1 LOGGING;\n")) << Text(*writer);
  // The degree is text and not a number, so the word DEFAULT goes into the clause as it is;
  // INSTANCES 1 comes from the table itself.
  dept.Degree = "DEFAULT";
  writer->Describe();
  EXPECT_TRUE(Contains(Text(*writer), " LOGGING PARALLEL (DEGREE DEFAULT INSTANCES 1);")) << Text(*writer);
}

// A table with no column the script can write would be CREATE TABLE t ( ): it is left out with
// an alert naming it, whether it has no columns or only hidden ones.
TEST_F(TOracleCases, ATableWithoutColumnsIsLeftOutAndTold) {
  TOracleTable& dept = *HR.Departments;
  // The order of the rounds matters because both work on the same table. The first empties the
  // column list and, at its end, adds one column; the second hides that column. With the order
  // reversed the second kind of table would be the one tested twice.
  for (const bool hidden : {false, true}) {
    SCOPED_TRACE(hidden);
    if (hidden)
      for (TObject* item : dept.Columns())
        dynamic_cast<TColumn*>(item)->HiddenColumn = true;
    else
      dept.Columns().Clear();
    // A run of its own for each round keeps the alert count at exactly one; with the fixture's run
    // the second round would find the alert of the first as well.
    TOraRun run(&HR.Schema);
    auto writer = run.Make<TOracleTableScript>(&dept, M::gsmScripter);
    writer->Describe();
    EXPECT_EQ(Text(*writer), "");
    ASSERT_EQ(run.AlertTexts().size(), 1u);
    EXPECT_EQ(run.AlertTexts()[0], "Table: The table \"HR\".\"DEPARTMENTS\" has no columns and is "
                                   "left out of the script");
    if (!hidden) {
      // Give the table a hidden column for the second round.
      auto column = std::make_unique<TOracleColumn>();
      column->ColName = "SYS_NC00001$";
      column->SetDataType("NUMBER");
      column->InTable = &dept;
      dept.Columns().Add(std::move(column));
    }
  }
}

// A global temporary table is created as one, with how long its rows live and none of the
// segment clauses Oracle refuses on it; its attributes are never altered.
TEST_F(TOracleCases, AGlobalTemporaryTableIsCreatedAsOne) {
  // The constraints are removed so that the body holds the two columns and nothing else, which
  // lets the whole statement be compared. The three durations give two endings: a session's rows
  // are preserved, while a transaction's rows and an unset duration both give ON COMMIT DELETE
  // ROWS.
  TOracleTable& dept = *HR.Departments;
  dept.Temporary = true;
  dept.Constraints().Clear();
  struct TCase {
    TTableDuration Duration;
    const char* Tail;
  } cases[] = {{TTableDuration::tdSession, ") ON COMMIT PRESERVE ROWS;\n"},
               {TTableDuration::tdTransaction, ") ON COMMIT DELETE ROWS;\n"},
               {TTableDuration::tdOff, ") ON COMMIT DELETE ROWS;\n"}};
  std::vector<TParseScript> scripts;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Tail);
    dept.Duration = c.Duration;
    auto writer = Run.Make<TOracleTableScript>(&dept, M::gsmScripter);
    ASSERT_TRUE(writer->Describe());
    EXPECT_EQ(Text(*writer), std::string("CREATE GLOBAL TEMPORARY TABLE \"HR\".\"DEPARTMENTS\" (\n"
                                         "   \"DEPARTMENT_ID\" NUMBER(4) NOT NULL,\n"
                                         "   \"DEPARTMENT_NAME\" VARCHAR2(30) NOT NULL\n") +
                                 c.Tail);
    scripts.push_back({std::string("temporary table") + c.Tail, "writers", Text(*writer)});
  }
  ExpectScriptsParse(TParseDialect::pdOracle, scripts);
  TOracleTable target;
  target.SetName("DEPARTMENTS");
  // The target differs in logging and in PCTFREE (10 more than the source), which for an ordinary
  // table would call for ALTER statements. For a temporary one the method still answers true,
  // meaning that nothing went wrong, and leaves the text empty.
  target.SetOwner("HR");
  target.Logging = !dept.Logging;
  target.PCTFree = dept.PCTFree + 10;
  auto writer = Run.Make<TOracleTableScript>(&dept, M::gsmScripter);
  EXPECT_TRUE(writer->DescribeOtherTableProperties(&target));
  EXPECT_EQ(Text(*writer), "");
}

// The tail of CREATE TABLE in Oracle's order: the segment's attributes and tablespace, the
// column properties (nested tables, LOB storage), the partitioning, then CACHE and PARALLEL.
TEST_F(TOracleCases, TableClausesFollowOraclesOrder) {
  TOracleTable& sales = *HR.SalesHist;
  sales.Cache = true;
  sales.Degree = "4";
  sales.Instances = "1";
  sales.FileGroup = "USERS";
  // The CLOB column brings the LOB clause and the nested table column below brings NESTED TABLE.
  // They are added in the opposite order to the expected clauses, so the writer's order cannot
  // simply follow that of the columns.
  auto notes = std::make_unique<TOracleColumn>();
  notes->ColName = "NOTES";
  notes->SetDataType("CLOB");
  notes->BaseType = "CLOB";
  notes->Nullable = true;
  notes->InTable = &sales;
  auto lob = std::make_unique<TOracle11Lob>();
  lob->Chunk = 8192;
  lob->PCTVersion = 10;
  notes->SetLob(std::move(lob));
  sales.Columns().Add(std::move(notes));
  auto projects = std::make_unique<TOracleColumn>();
  projects->ColName = "PROJECTS";
  projects->SetDataType("PROJECT_TAB_T");
  projects->Nullable = true;
  projects->NestTable = "PROJECTS_NT";
  projects->InTable = &sales;
  sales.Columns().Add(std::move(projects));
  auto writer = Run.Make<TOracleTableScript>(&sales, M::gsmDisplay);
  ASSERT_TRUE(writer->Describe());
  const std::string text = Text(*writer);
  // The first position of each part is collected and the list must be ascending. A part that is
  // not found gives npos, the largest value, which could pass as sorted when it comes last; for
  // that reason each position is also checked on its own.
  std::vector<std::size_t> at;
  for (const char* part : {") NOCOMPRESS", "  TABLESPACE \"USERS\"\nNESTED TABLE PROJECTS STORE AS",
                           "\nLOB (\"NOTES\") STORE AS", "\nPARTITION BY RANGE", " CACHE PARALLEL (DEGREE 4 INSTANCES 1);"}) {
    at.push_back(text.find(part));
    EXPECT_NE(at.back(), std::string::npos) << part << "\n" << text;
  }
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << text;
}

// A table converted from MySQL has neither degree nor instances, and once read
// PARALLEL (DEGREE  INSTANCES ).
TEST_F(TOracleCases, ParallelClauseWithoutValuesIsLeftOut) {
  TOracleTable& dept = *HR.Departments;
  dept.Constraints().Clear();
  struct TCase {
    const char* Degree;
    const char* Instances;
    const char* Expected;
  };
  const TCase cases[] = {
      {"", "", " LOGGING\n"},
      {"4", "", " LOGGING PARALLEL (DEGREE 4)\n"},
  };
  // Both cases keep the table's LOGGING and change the two texts: with neither value the whole
  // PARALLEL clause goes, and with a degree of 4 alone it shrinks to PARALLEL (DEGREE 4). The two
  // negative checks look for the empty slots that an unconditional clause would leave.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    dept.Degree = c.Degree;
    dept.Instances = c.Instances;
    auto writer = Run.Make<TOracleTableScript>(&dept, M::gsmDisplay);
    writer->Describe();
    EXPECT_FALSE(Contains(Text(*writer), "DEGREE  INSTANCES")) << Text(*writer);
    EXPECT_FALSE(Contains(Text(*writer), "INSTANCES )")) << Text(*writer);
    if (std::string(c.Degree).empty()) {
      EXPECT_FALSE(Contains(Text(*writer), "PARALLEL")) << Text(*writer);
    }
    else
      EXPECT_TRUE(Contains(Text(*writer), "PARALLEL (DEGREE 4)")) << Text(*writer);
  }
}

// One writer collects the whole text, so that its order can be compared with the golden file; the
// single checks after it point at the lines that carry a rule. The same comment object is used for
// the table and then for a column, and OwnerType is accepted as "TABLE" as well as "column".
TEST_F(TOracleCases, CommentsAndGrants) {
  auto writer = Run.Make<TOracleScript>(HR.Employees, M::gsmDisplay);
  TOracleExtendedProperty comment;
  comment.OwnerType = "TABLE";
  comment.Parent = "EMP";
  comment.ParentOwner = "HR";
  // The apostrophe must be doubled in the written literal, it''s, since a single one would end the
  // string in the middle of the comment.
  comment.PropValue = TVariant(std::string("it's"));
  writer->DescribeExtendedProp(&comment);
  comment.OwnerType = "column";
  comment.OwnerName = "ENAME";
  writer->DescribeExtendedProp(&comment);
  writer->DescribeDropExtendedProperty(&comment);
  struct TGrant {
    const char* User;
    const char* Owner;
    const char* Name;
    const char* Action;
    // By the texts expected below, 205 is written as a plain grant, 204 as one that may be passed
    // on, and 206 as a denial. For 204 the ending depends on the grant: on an object it is WITH
    // GRANT OPTION, and for CREATE SESSION, which has no owner, WITH ADMIN OPTION.
    int32_t Protect;
  } grants[] = {
      {"SCOTT", "HR", "EMP", "SELECT", 205},
      {"SCOTT", "HR", "\"Mixed\"", "UPDATE", 204},
      {"PUBLIC", "HR", "EMP", "SELECT", 205},
      {"SCOTT", "", "SCOTT", "CREATE SESSION", 204},
      {"SCOTT", "HR", "EMP", "DELETE", 206},
  };
  for (const TGrant& g : grants) {
    TOraclePermission grant;
    grant.User = g.User;
    grant.Owner = g.Owner;
    grant.Name = g.Name;
    grant.ActionName = g.Action;
    grant.ProtectType = g.Protect;
    // Grant and removal are written for each entry in turn. The denial has no statement in Oracle,
    // so it leaves a comment line in the script and one esBad alert; the count of one below also
    // shows that the other four grants raise none.
    writer->DescribePermission(&grant);
    writer->DescribeDropPermission(&grant);
  }
  ExpectOracleGolden("cases_comments_grants.sql", Text(*writer));
  const std::string text = Text(*writer);
  EXPECT_TRUE(Contains(text, "COMMENT ON TABLE \"HR\".\"EMP\" IS 'it''s';\n"));
  EXPECT_TRUE(Contains(text, "GRANT SELECT ON \"HR\".\"EMP\" TO \"SCOTT\";\n"));
  EXPECT_TRUE(Contains(text, "GRANT UPDATE ON \"HR\".\"Mixed\" TO \"SCOTT\" WITH GRANT OPTION;"));
  EXPECT_TRUE(Contains(text, "GRANT CREATE SESSION TO \"SCOTT\" WITH ADMIN OPTION;"));
  EXPECT_TRUE(Contains(text, "REVOKE CREATE SESSION FROM \"SCOTT\";"));
  EXPECT_FALSE(Contains(text, "\nDENY"));
  EXPECT_TRUE(Contains(text, "-- DENY DELETE ON \"HR\".\"EMP\" is not possible in Oracle\n"));
  ASSERT_EQ(Run.Alerts.Count(), 1);
  EXPECT_EQ(Run.Alerts.Items(0)->AlertType, TErrorState::esBad);
  // With comments ignored the method answers false, which tells the caller that nothing was
  // written, as opposed to an empty but successful result.
  OraCompare(*Run.Options).IgnoreCommentProperties = true;
  EXPECT_FALSE(writer->DescribeExtendedProp(&comment));
}

// Oracle revokes a column privilege only from the whole object: the revoke names no column, and
// the grants of that privilege the source keeps for the grantee (on columns or the whole
// table) are given again; other grantees' and other privileges' grants are not touched.
TEST_F(TOracleCases, AColumnPrivilegeIsRevokedFromTheWholeObjectAndTheKeptGrantsGivenAgain) {
  // The four source grants are chosen so that each rule has its witness: two UPDATE grants of
  // SCOTT that must come back, an INSERT of SCOTT with another privilege, and an UPDATE of BLAKE
  // with another grantee.
  TOracleTable& emp = *HR.Employees;
  struct TGrant {
    const char* User;
    const char* Action;
    const char* Column;
  } source[] = {
      {"SCOTT", "UPDATE", "SALARY"}, {"SCOTT", "UPDATE", "EMAIL"}, {"SCOTT", "INSERT", "EMAIL"},
      {"BLAKE", "UPDATE", "SALARY"},
  };
  for (const TGrant& g : source) {
    auto grant = std::make_unique<TOraclePermission>();
    grant->User = g.User;
    grant->Owner = "HR";
    grant->Name = "EMPLOYEES";
    grant->ActionName = g.Action;
    grant->Column = g.Column;
    grant->ProtectType = 205;
    emp.Permissions().Add(std::move(grant));
  }
  struct TCase {
    const char* User;
    const char* Expected;
  } cases[] = {
      {"SCOTT", "\n-- Revoke Permissions\n"
                "REVOKE UPDATE ON \"HR\".\"EMPLOYEES\" FROM \"SCOTT\" CASCADE CONSTRAINTS;\n"
                "GRANT UPDATE (\"SALARY\") ON \"HR\".\"EMPLOYEES\" TO \"SCOTT\";\n"
                "GRANT UPDATE (\"EMAIL\") ON \"HR\".\"EMPLOYEES\" TO \"SCOTT\";\n"},
      {"KING", "\n-- Revoke Permissions\n"
               "REVOKE UPDATE ON \"HR\".\"EMPLOYEES\" FROM \"KING\" CASCADE CONSTRAINTS;\n"},
  };
  std::vector<TParseScript> scripts;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.User);
    // The revoked column FIRST_NAME is not among the source's grants. For SCOTT the revoke takes
    // away UPDATE on SALARY and EMAIL too, so both are granted again after it, in the order of the
    // source; KING keeps nothing in the source, so the revoke stands alone.
    TOraclePermission revoked;
    revoked.User = c.User;
    revoked.Owner = "HR";
    revoked.Name = "EMPLOYEES";
    revoked.ActionName = "UPDATE";
    revoked.Column = "FIRST_NAME";
    revoked.ProtectType = 205;
    auto writer = Run.Make<TOracleScript>(&emp, M::gsmScripter);
    EXPECT_TRUE(writer->DescribeDropPermission(&revoked));
    EXPECT_EQ(Text(*writer), c.Expected);
    scripts.push_back({std::string("column revoke ") + c.User, "writers", Text(*writer)});
  }
  ExpectScriptsParse(TParseDialect::pdOracle, scripts);
}

// A grant with no grantee has no TO part, one on an object with no owner names the object
// alone; ignored comments are neither written nor removed; nil arguments write nothing.
TEST_F(TOracleCases, GrantPartsThatAreMissingAndIgnoredCommentRemovals) {
  struct TCase {
    const char* User;
    const char* Owner;
    const char* Grant;
    const char* Revoke;
  } cases[] = {
      {"", "HR", "GRANT SELECT ON \"HR\".\"EMP\";", "REVOKE SELECT ON \"HR\".\"EMP\" ;"},
      {"SCOTT", "", "GRANT SELECT ON \"EMP\" TO \"SCOTT\";",
       "REVOKE SELECT ON \"EMP\" FROM \"SCOTT\" CASCADE CONSTRAINTS;"},
  };
  // The grant and its removal share one writer, so the text is cleared between them. Without a
  // grantee the TO part goes, and the revoke loses both FROM and CASCADE CONSTRAINTS and keeps a
  // blank before its semicolon; without an owner the object name stands without a dot in front of
  // it.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Grant);
    auto writer = Run.Make<TOracleScript>(HR.Employees, M::gsmDisplay);
    TOraclePermission grant;
    grant.User = c.User;
    grant.Owner = c.Owner;
    grant.Name = "EMP";
    grant.ActionName = "SELECT";
    grant.ProtectType = 205;
    EXPECT_TRUE(writer->DescribePermission(&grant));
    EXPECT_EQ(Text(*writer), std::string(c.Grant) + "\n");
    writer->ClearAllScript();
    EXPECT_TRUE(writer->DescribeDropPermission(&grant));
    EXPECT_EQ(Text(*writer), std::string("\n-- Revoke Permissions\n") + c.Revoke + "\n");
  }

  auto writer = Run.Make<TOracleScript>(HR.Employees, M::gsmDisplay);
  EXPECT_FALSE(writer->DescribePermission(nullptr));
  EXPECT_FALSE(writer->DescribeDropPermission(nullptr));
  EXPECT_FALSE(writer->DescribeExtendedProp(nullptr));
  // The list takes ownership of the comment, while the reference taken before the move stays valid
  // because the object itself does not move. That allows the same comment to be tried directly and
  // through its list.
  TBaseList comments;
  auto owned = std::make_unique<TOracleExtendedProperty>();
  TOracleExtendedProperty& comment = *owned;
  comment.OwnerType = "Column";
  comment.Parent = "EMP";
  comment.ParentOwner = "HR";
  comment.OwnerName = "ENAME";
  comment.PropValue = TVariant(std::string("x"));
  comments.AddItem(std::move(owned));
  OraCompare(*Run.Options).IgnoreCommentProperties = true;
  EXPECT_FALSE(writer->DescribeDropExtendedProperty(&comment));
  EXPECT_FALSE(writer->DescribeExtProperties(&comments));
  EXPECT_EQ(Text(*writer), "");
}

// The fixture's keys are used by position: constraint 0 is the primary key, 1 the unique key on
// EMAIL; check 0 is EMP_SALARY_MIN and check 1 the one the server named. Several options are
// switched on along the way and stay on, so the later texts carry neither index attributes nor
// compression words.
TEST_F(TOracleCases, KeysAndIndexes) {
  TOracleTable& emp = *HR.Employees;
  auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmScripter);
  auto* pk = emp.Constraints().As<TOracleConstraint>(0);
  EXPECT_EQ(writer->DescribeConstraint(pk, &emp, false, false)
                .rfind("ALTER TABLE \"HR\".\"EMPLOYEES\" ADD CONSTRAINT \"EMP_EMP_ID_PK\" PRIMARY KEY "
                       "(EMPLOYEE_ID) USING INDEX",
                       0),
            0u);
  // A primary key index written as a key: ADD CONSTRAINT <name>, or ADD PRIMARY KEY without names.
  TOracleIndex key;
  key.SetIndexName("EMP_PK");
  key.IndexType = TIndexType::itPrimary;
  auto col = std::make_unique<TOracleConstraintCol>();
  col->ColName = "EMPLOYEE_ID";
  key.Columns().Add(std::move(col));
  OraCompare(*Run.Options).IgnoreAttributes = true;
  OraTable(*Run.Options).IgnoreDataCompression = true;
  EXPECT_EQ(writer->DescribeIndex(&key, &emp, false, false, 0, false),
            "ALTER TABLE \"HR\".\"EMPLOYEES\" ADD CONSTRAINT \"EMP_PK\" PRIMARY KEY (EMPLOYEE_ID)");
  OraTable(*Run.Options).IgnoreIndexAndConstraintNames = true;
  EXPECT_EQ(writer->DescribeIndex(&key, &emp, false, false, 0, false),
            "ALTER TABLE \"HR\".\"EMPLOYEES\" ADD PRIMARY KEY (EMPLOYEE_ID)");
  // A system-named check is written without a name; a named one with its name.
  auto* named = emp.CheckConstraints().As<TOracleConstraint>(0);
  auto* generated = emp.CheckConstraints().As<TOracleConstraint>(1);
  EXPECT_EQ(writer->DescribeConstraint(generated, &emp, false, false),
            "ALTER TABLE \"HR\".\"EMPLOYEES\" ADD CHECK (first_name <> last_name)");
  EXPECT_EQ(writer->DescribeConstraint(named, &emp, false, false),
            "ALTER TABLE \"HR\".\"EMPLOYEES\" ADD CONSTRAINT \"EMP_SALARY_MIN\" CHECK (salary > 0)");
  // No target index: no ALTER INDEX, a warning naming the index.
  auto* uk = emp.Constraints().As<TOracleConstraint>(1);
  // The target key has no index of its own, so there is nothing to alter: the result is empty and
  // the alert names EMP_EMAIL_IX, the index of the source's key.
  TOracleConstraint target_uk;
  target_uk.ConstraintType = TConstraintType::ctUnique;
  EXPECT_EQ(writer->DescribeAlterConstraint(uk, &target_uk, "", "", false), "");
  ASSERT_EQ(Run.Alerts.Count(), 1);
  EXPECT_EQ(Run.Alerts.Items(0)->AlertType, TErrorState::esWarning);
  EXPECT_TRUE(Contains(Run.Alerts.Items(0)->Msg, "EMP_EMAIL_IX"));
  // Rely and disable changes become MODIFY CONSTRAINT.
  target_uk.Rely = true;
  EXPECT_EQ(writer->DescribeAlterConstraint(uk, &target_uk, "", "", false),
            "ALTER TABLE \"HR\".\"EMPLOYEES\" MODIFY CONSTRAINT EMP_EMAIL_UK NORELY");
  // Drops go to the pre section.
  writer->ClearAllScript();
  writer->DescribeDropConstraint(uk);
  writer->DescribeDropIndex(emp.Indexes().As<TIndex>(0));
  EXPECT_EQ(writer->PreScriptAsText(),
            "ALTER TABLE \"HR\".\"EMPLOYEES\" DROP UNIQUE (EMAIL) DROP INDEX;\n"
            "DROP INDEX \"HR\".\"EMP_NAME_IX\";\n");
}

// The attributes a key takes for its own index: logging, compression, RELY outside a
// synchronisation script, DISABLE, and the tablespace (the target owner's default in a script
// when the target lacks it, none under IgnoreTablespaces); an index-organised table's key has
// no USING INDEX, and inline none of the attributes either.
TEST_F(TOracleCases, KeyIndexAttributesByModeAndOptions) {
  // In the target the user HR has HR_IDX as its default and there is no tablespace at all, so the
  // index's IDX_TS is missing there. That is what makes the script case below write HR_IDX while
  // display keeps IDX_TS.
  TOracle11Schema target;
  auto user = std::make_unique<TOracleUser>();
  user->SetName("HR");
  user->DefaultSchema = "HR_IDX";
  target.Users().Add(std::move(user));
  TOraRun run(&HR.Schema, &target);
  OraScript(*run.Options).AutoMapTablespaces = true;
  TOracleTable& emp = *HR.Employees;
  auto* pk = emp.Constraints().As<TOracleConstraint>(0);
  pk->Rely = true;
  pk->Disabled = true;
  pk->Deferrable = true;
  pk->Deferred = true;
  pk->Indexed()->Compressed = true;
  pk->Indexed()->CompressionKey = 2;
  pk->Indexed()->Logging = false;
  const std::string head = "ALTER TABLE \"HR\".\"EMPLOYEES\" ADD CONSTRAINT \"EMP_EMP_ID_PK\" "
                           "PRIMARY KEY (EMPLOYEE_ID) DEFERRABLE INITIALLY DEFERRED";
  struct TCase {
    const char* Name;
    M Mode;
    std::function<void()> Setup;
    std::string Expected;
  } cases[] = {
      {"display", M::gsmDisplay, nullptr,
       head + " USING INDEX NOLOGGING COMPRESS 2 TABLESPACE IDX_TS RELY DISABLE"},
      {"script: no RELY, the owner's tablespace", M::gsmScripter, nullptr,
       head + " USING INDEX NOLOGGING COMPRESS 2 TABLESPACE HR_IDX DISABLE"},
      {"no logging or compression words", M::gsmDisplay,
       [&] {
         OraCompare(*run.Options).IgnoreLogging = true;
         OraTable(*run.Options).IgnoreDataCompression = true;
       },
       head + " USING INDEX TABLESPACE IDX_TS RELY DISABLE"},
      {"no tablespace", M::gsmDisplay, [&] { OraCompare(*run.Options).IgnoreTablespaces = true; },
       head + " USING INDEX NOLOGGING COMPRESS 2 RELY DISABLE"},
      {"index-organised", M::gsmDisplay, [&] { emp.IOTType = TIOTType::itBase; },
       head + " NOLOGGING COMPRESS 2 TABLESPACE IDX_TS RELY DISABLE"},
  };
  // The options set by a case are put back at the end of its round. The table's IOTType is not:
  // the last case leaves it at itBase, and the inline check after the loop needs it that way to
  // see the attributes left out. Moving that case up would change the texts of the cases after it.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Setup)
      c.Setup();
    auto writer = run.Make<TOracleTableScript>(&emp, c.Mode);
    EXPECT_EQ(writer->DescribeConstraint(pk, &emp, false, false), c.Expected);
    OraCompare(*run.Options).IgnoreLogging = false;
    OraCompare(*run.Options).IgnoreTablespaces = false;
    OraTable(*run.Options).IgnoreDataCompression = false;
  }
  auto writer = run.Make<TOracleTableScript>(&emp, M::gsmDisplay);
  EXPECT_EQ(writer->DescribeConstraint(pk, &emp, true, false),
            "   CONSTRAINT \"EMP_EMP_ID_PK\" PRIMARY KEY (EMPLOYEE_ID) DEFERRABLE INITIALLY DEFERRED");
  // The table goes back to a heap table after the last check that needs the index-organised kind.
  emp.IOTType = TIOTType::itOff;
}

// An index's own attributes: PCTFREE and INITRANS, COMPUTE STATISTICS unless statistics are
// ignored, compression, logging, storage on its own line and the tablespace line.
TEST_F(TOracleCases, IndexAttributesFollowTheirOptions) {
  // The index has two columns and a compression prefix of one, hence COMPRESS 1. The last argument
  // of DescribeCoreIndex decides how much is written in front of the attributes: with true the
  // table and its columns follow the index name, with false the name stands alone.
  TOracleTable& emp = *HR.Employees;
  auto* index = emp.Indexes().As<TOracleIndex>(0);
  index->Compressed = true;
  index->CompressionKey = 1;
  auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmDisplay);
  OraTable(*Run.Options).IgnoreStatistics = false;
  EXPECT_EQ(writer->DescribeCoreIndex(index, &emp, true),
            "\"HR\".\"EMP_NAME_IX\" ON \"HR\".\"EMPLOYEES\" (LAST_NAME, FIRST_NAME)\n"
            "   PCTFREE 10  INITRANS 2 COMPUTE STATISTICS COMPRESS 1 LOGGING\n"
            "  STORAGE (PCTINCREASE 0 FREELISTS 1 FREELIST GROUPS 1 )\n"
            "   TABLESPACE IDX_TS");
  // Ignoring statistics removes COMPUTE STATISTICS, and ignoring attributes removes PCTFREE,
  // INITRANS, logging, storage and tablespace. Compression has a switch of its own and therefore
  // survives as the one remaining word.
  OraTable(*Run.Options).IgnoreStatistics = true;
  OraCompare(*Run.Options).IgnoreAttributes = true;
  EXPECT_EQ(writer->DescribeCoreIndex(index, &emp, false), "\"HR\".\"EMP_NAME_IX\"\n   COMPRESS 1");
}

// The base's lists of a table's keys and indexes: each key as its own ALTER TABLE statement
// after one "-- Constraints" line, the index statements in the Indexes list after a
// "-- Primary Keys and Indexes" hint; inline, the keys join the body and the indexes go to the
// post section under "-- Indexes".
TEST_F(TOracleCases, KeyAndIndexListsOfTheBase) {
  // The keys go straight into the script while the index statements are collected in a separate
  // list; for that reason the first half reads Text for the keys and Indexes() for the rest. The
  // search from position 1 makes sure that the hint stands once, at the start, and is not repeated
  // for the unique key.
  TOracleTable& emp = *HR.Employees;
  auto writer = Run.Make<TOracleScript>(&emp, M::gsmDisplay);
  writer->ShowHints = true;
  EXPECT_TRUE(writer->DescribeConstraints());
  const std::string keys = Text(*writer);
  EXPECT_EQ(keys.rfind("-- Constraints\nALTER TABLE \"HR\".\"EMPLOYEES\" ADD CONSTRAINT "
                       "\"EMP_EMP_ID_PK\" PRIMARY KEY",
                       0),
            0u)
      << keys;
  EXPECT_EQ(keys.find("-- Constraints", 1), std::string::npos) << keys;
  EXPECT_TRUE(Contains(keys, "PRIMARY KEY (EMPLOYEE_ID) USING INDEX LOGGING NOCOMPRESS TABLESPACE IDX_TS;\n"))
      << keys;
  EXPECT_TRUE(writer->DescribeIndexes());
  ASSERT_GE(writer->Indexes().Count(), 2);
  EXPECT_EQ(writer->Indexes()[0], "-- Primary Keys and Indexes");
  EXPECT_TRUE(Contains(writer->Indexes().Text(), "CREATE INDEX \"HR\".\"EMP_NAME_IX\"")) << writer->Indexes().Text();

  auto inline_writer = Run.Make<TOracleScript>(&emp, M::gsmDisplay);
  inline_writer->ShowHints = true;
  inline_writer->GenerateInlineConstraints = true;
  // Inline keys are joined to a CREATE TABLE body that is already open, so the test supplies one
  // with a single column. The CREATE INDEX cannot stand inside that body and is moved to the post
  // section, after an empty line and the hint.
  inline_writer->Script().Add("CREATE TABLE t (");
  inline_writer->Script().Add("   a NUMBER");
  EXPECT_TRUE(inline_writer->DescribeIndexes());
  EXPECT_EQ(inline_writer->PostScript()[0], "");
  EXPECT_EQ(inline_writer->PostScript()[1], "-- Indexes");
  EXPECT_TRUE(Contains(inline_writer->PostScriptAsText(), "CREATE INDEX \"HR\".\"EMP_NAME_IX\""));
  // A view and a missing object are told apart: for the view both lists answer true and write
  // nothing, for no object at all they answer false.
  TOracleView view;
  auto view_writer = Run.Make<TOracleScript>(&view, M::gsmDisplay);
  EXPECT_TRUE(view_writer->DescribeConstraints());
  EXPECT_TRUE(view_writer->DescribeIndexes());
  EXPECT_EQ(Text(*view_writer), "");
  auto nothing = Run.Make<TOracleScript>(nullptr, M::gsmDisplay);
  EXPECT_FALSE(nothing->DescribeConstraints());
  EXPECT_FALSE(nothing->DescribeIndexes());
  EXPECT_FALSE(nothing->DescribeNeededInlineConstraints(false));
}

// The target copies the values of the source that would otherwise count as a difference, and the
// source's tablespace is cleared to match the target's empty one. From this equal state, which
// gives no statement, a single change to Unusable gives exactly one.
TEST_F(TOracleCases, AlterIndexRebuildOnly) {
  TOracleTable& emp = *HR.Employees;
  auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmDisplay);
  auto* source = emp.Indexes().As<TOracleIndex>(0);
  TOracleIndex target;
  target.SetIndexName(source->IndexName());
  target.IndexType = source->IndexType;
  target.PCTFree = source->PCTFree;
  target.IniTrans = source->IniTrans;
  target.Logging = source->Logging;
  target.PCTIncrease = source->PCTIncrease;
  source->IndexGroup.clear();
  EXPECT_EQ(writer->DescribeAlterIndex(source, &target), "");
  source->Unusable = true;
  EXPECT_EQ(writer->DescribeAlterIndex(source, &target),
            "ALTER INDEX \"HR\".\"EMP_NAME_IX\"\nUNUSABLE");
}

// One column writer is moved from column to column with SetScriptObject. The text is cleared
// between the steps, so that each comparison sees the line of the current column alone.
TEST_F(TOracleCases, Columns) {
  TOracleTable& emp = *HR.Employees;
  auto* email = emp.Columns().As<TOracleColumn>(3);
  TOracleColumnScript writer(&HR.Schema, nullptr, email, nullptr, &Run.Manager);
  Run.Prepare(writer, M::gsmScripter);
  // No COLLATE without a collation, even when all is asked for.
  EXPECT_EQ(writer.DescribeAsAlter(true, false), "   \"EMAIL\" VARCHAR2(25) NOT NULL");
  email->Collation = "BINARY_CI";
  EXPECT_EQ(writer.DescribeAsAlter(true, false), "   \"EMAIL\" VARCHAR2(25) COLLATE BINARY_CI NOT NULL");
  auto* id = emp.Columns().As<TOracleColumn>(0);
  id->Identity = true;
  // The default is the sequence the server made for the identity column. It appears in neither
  // expected text: on 12c the identity clause takes its place, and on 11g it is left out together
  // with that clause, so the column keeps just its type and NOT NULL.
  id->DefaultValue = "\"HR\".\"ISEQ$$_1\".nextval";
  writer.SetScriptObject(id);
  const std::string version = HR.Schema.ServerVersion;
  // The server version is read from the schema on each Describe, which is why it can be changed
  // under an existing writer. The loaded value is put back afterwards for the checks further down.
  HR.Schema.ServerVersion = "12.1.0.2.0";
  writer.Describe();
  EXPECT_EQ(writer.ScriptAsSingleLine(),
            "   \"EMPLOYEE_ID\" NUMBER(6) GENERATED BY DEFAULT AS IDENTITY NOT NULL");
  // Identity columns came with 12c: for 11g the clause is left out (with an alert).
  HR.Schema.ServerVersion = "11.2.0.4.0";
  writer.ClearAllScript();
  writer.Describe();
  EXPECT_EQ(writer.ScriptAsSingleLine(), "   \"EMPLOYEE_ID\" NUMBER(6) NOT NULL");
  HR.Schema.ServerVersion = version;
  auto* hired = emp.Columns().As<TOracleColumn>(4);
  writer.SetScriptObject(hired);
  writer.ClearAllScript();
  writer.DescribeDropDefault();
  EXPECT_EQ(writer.ScriptAsSingleLine(),
            "ALTER TABLE \"HR\".\"EMPLOYEES\" MODIFY (HIRE_DATE DEFAULT NULL);");
  // This column belongs to no table, so there is no name to put after ALTER TABLE. The removal of
  // its default then writes nothing, although the column has one.
  TOracleColumn loose;
  loose.ColName = "X";
  loose.DefaultValue = "1";
  writer.SetScriptObject(&loose);
  writer.ClearAllScript();
  writer.DescribeDropDefault();
  EXPECT_EQ(writer.ScriptAsSingleLine(), "");
  // A column of an object type changes its type with MODIFY.
  auto table_writer = Run.Make<TOracleTableScript>(&emp, M::gsmScripter);
  auto* salary = emp.Columns().As<TOracleColumn>(5);
  salary->UDTType = 0;
  salary->UDTOwner = "HR";
  salary->SetDataType("MONEY_T");
  table_writer->DescribeAlterDataType(salary, false);
  EXPECT_EQ(table_writer->ScriptAsSingleLine(),
            "ALTER TABLE \"HR\".\"EMPLOYEES\" MODIFY (\"SALARY\" \"HR\".\"NUMBER\");");
}

// Subpartitions and interval are removed first, since the table is then switched through kinds
// that would not all accept them. Every round changes the kind on the same table and makes a new
// writer, so the head and the first partition line can be compared per kind.
TEST_F(TOracleCases, PartitionClausesFollowTheType) {
  TOracleTable& sales = *HR.SalesHist;
  sales.PartitionSubType = TPartitionType::ptNone;
  sales.PartitionInterval.clear();
  struct TCase {
    TPartitionType Type;
    const char* Head;
    const char* Bound;
  } cases[] = {
      {TPartitionType::ptList, "PARTITION BY LIST (SALE_DATE)", "PARTITION P2024 VALUES (TO_DATE"},
      {TPartitionType::ptHash, "PARTITION BY HASH (SALE_DATE)", "PARTITION P2024 TABLESPACE"},
      {TPartitionType::ptSystem, "PARTITION BY SYSTEM\n", "PARTITION P2024 TABLESPACE"},
      {TPartitionType::ptReference, "PARTITION BY REFERENCE (SALES_FK)", "PARTITION P2024 TABLESPACE"},
  };
  // A reference partitioning names the foreign key and not a column; the text is set before the
  // loop but shows in the round of ptReference alone. A system partitioning has no list after its
  // word at all, and of the four kinds LIST is the one whose partition carries VALUES.
  sales.PartitionConstraint = "SALES_FK";
  for (const TCase& c : cases) {
    sales.PartitionType = c.Type;
    auto writer = Run.Make<TOracleTableScript>(&sales, M::gsmDisplay);
    writer->Describe();
    const std::string text = Text(*writer);
    EXPECT_TRUE(Contains(text, c.Head)) << text;
    EXPECT_TRUE(Contains(text, c.Bound)) << text;
    EXPECT_FALSE(Contains(text, "SUBPARTITION")) << text;
  }
  // Partitioning counts as part of where a table is stored: with tablespaces ignored the clause
  // disappears as a whole, not merely the TABLESPACE words in it.
  OraCompare(*Run.Options).IgnoreTablespaces = true;
  auto writer = Run.Make<TOracleTableScript>(&sales, M::gsmDisplay);
  writer->Describe();
  EXPECT_FALSE(Contains(Text(*writer), "PARTITION")) << Text(*writer);
}

// An index-organised table without a primary key index takes the heap path after its
// organisation words; a partitioned table of no partitioning kind keeps a bare line break in
// place of PARTITION BY; an index-organised table whose only change is to plain COMPRESS gets
// no ALTER at all.
TEST_F(TOracleCases, OrganisationAndPartitioningWithoutTheirUsualParts) {
  TOracleTable& countries = *HR.Countries;
  // Without constraints there is no primary key index to take the organisation's attributes from.
  // The statement keeps ORGANIZATION INDEX and goes on with the table's own compression and
  // PCTFREE, and PCTTHRESHOLD, which comes with the key index, is missing.
  countries.Constraints().Clear();
  auto iot = Run.Make<TOracleTableScript>(&countries, M::gsmDisplay);
  iot->Describe();
  std::string text = Text(*iot);
  EXPECT_TRUE(Contains(text, ") ORGANIZATION INDEX NOCOMPRESS PCTFREE ")) << text;
  EXPECT_FALSE(Contains(text, "PCTTHRESHOLD")) << text;

  TOracleTable& sales = *HR.SalesHist;
  sales.PartitionSubType = TPartitionType::ptNone;
  sales.PartitionInterval.clear();
  sales.PartitionType = TPartitionType::ptNone;
  auto partitioned = Run.Make<TOracleTableScript>(&sales, M::gsmDisplay);
  partitioned->Describe();
  text = Text(*partitioned);
  EXPECT_FALSE(Contains(text, "PARTITION BY")) << text;
  EXPECT_TRUE(Contains(text, "\n (SALE_DATE)\n(PARTITION P2024")) << text;

  // The same table as at the start is used again, now as the source of a change. Both sides are
  // compressed and differ only in the kind, cfOff against cfBasic, and the method still answers
  // true with an empty text.
  TOracleTable& iot_source = *HR.Countries;
  iot_source.IOTType = TIOTType::itBase;
  iot_source.Compression = true;
  iot_source.CompressFor = TCompressFor::cfOff;
  TOracleTable target;
  target.SetName("COUNTRIES");
  target.SetOwner("HR");
  target.IOTType = TIOTType::itBase;
  target.Compression = true;
  target.CompressFor = TCompressFor::cfBasic;
  auto alter = Run.Make<TOracleTableScript>(&iot_source, M::gsmDisplay);
  EXPECT_TRUE(alter->DescribeOtherTableProperties(&target));
  EXPECT_EQ(Text(*alter), "");
}

// The index-organised kinds after the key index's clauses: the overflow segment also without
// an INCLUDING column, the mapping table, and a last-column text that is no number left out.
TEST_F(TOracleCases, IndexOrganisedKindsAndTheirLastColumn) {
  // Writes to the key's index reach the statement because Indexed() gives the index the table
  // itself uses. The pointer is checked first, since the loop relies on it in every round.
  TOracleTable& countries = *HR.Countries;
  auto* index = countries.GetPKCons()->Indexed();
  ASSERT_NE(index, nullptr);
  struct TCase {
    TIOTType Kind;
    const char* LastColumn;
    const char* Tail;
  } cases[] = {
      {TIOTType::itBase, "1", " PCTTHRESHOLD 50 NOCOMPRESS INCLUDING \"COUNTRY_ID\" OVERFLOW;"},
      {TIOTType::itBase, "x1", " PCTTHRESHOLD 50 NOCOMPRESS;"},
      {TIOTType::itBase, "9", " PCTTHRESHOLD 50 NOCOMPRESS;"},
      {TIOTType::itOverflow, "", " PCTTHRESHOLD 50 NOCOMPRESS OVERFLOW;"},
      {TIOTType::itMapping, "", " PCTTHRESHOLD 50 NOCOMPRESS MAPPING TABLE;"},
  };
  // LastColumn is text holding a position counted from 1: "1" gives COUNTRY_ID, the first column,
  // and with it both INCLUDING and OVERFLOW. "x1" is no number and "9" names no column of this
  // table, so for itBase both words go. The kinds itOverflow and itMapping write their own words
  // without needing a position.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Tail);
    countries.IOTType = c.Kind;
    index->LastColumn = c.LastColumn;
    auto writer = Run.Make<TOracleTableScript>(&countries, M::gsmDisplay);
    ASSERT_TRUE(writer->Describe());
    const std::string text = Text(*writer);
    EXPECT_TRUE(Contains(text, std::string(c.Tail) + "\n")) << text;
    EXPECT_TRUE(Contains(text, ") ORGANIZATION INDEX LOGGING PCTFREE 10 ")) << text;
  }
}

// The target is built by hand and takes over every attribute whose change would be written, so
// that the tablespace is the one difference at first. Later steps put the tablespace right and
// introduce other differences one after the other.
TEST_F(TOracleCases, AttributeChanges) {
  TOracleTable& emp = *HR.Employees;
  TOracleTable target;
  target.SetName("EMPLOYEES");
  target.SetOwner("HR");
  target.Logging = emp.Logging;
  target.InitialExtent = emp.InitialExtent;
  target.BufferPool = emp.BufferPool;
  target.Freelists = emp.Freelists;
  target.FreelistGroups = emp.FreelistGroups;
  target.PCTIncrease = emp.PCTIncrease;
  target.Degree = "1";
  target.Instances = "1";
  target.FileGroup = "OLD_TS";
  auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmDisplay);
  writer->DescribeOtherTableProperties(&target);
  // MOVE leaves the indexes unusable: each is rebuilt after it.
  EXPECT_EQ(Text(*writer), "ALTER TABLE \"HR\".\"EMPLOYEES\" MOVE\n TABLESPACE \"USERS\";\n"
                           "ALTER INDEX \"HR\".\"EMP_EMP_ID_PK\" REBUILD;\n"
                           "ALTER INDEX \"HR\".\"EMP_EMAIL_IX\" REBUILD;\n"
                           "ALTER INDEX \"HR\".\"EMP_NAME_IX\" REBUILD;\n");
  // With equal tablespaces no MOVE is needed and no index has to be rebuilt. The source's values
  // are written, not the target's: PCTFREE 10 replaces 20, and NOCACHE replaces the target's
  // CACHE. The cache setting gets a statement of its own.
  target.FileGroup = "USERS";
  target.PCTFree = 20;
  target.Cache = true;
  writer->ClearAllScript();
  writer->DescribeOtherTableProperties(&target);
  EXPECT_EQ(Text(*writer), "ALTER TABLE \"HR\".\"EMPLOYEES\"\n PCTFREE 10;\n"
                           "ALTER TABLE \"HR\".\"EMPLOYEES\"\n NOCACHE;\n");
  // An index-organised table with an overflow segment and no INCLUDING column.
  TOracleTable& countries = *HR.Countries;
  countries.IOTType = TIOTType::itOverflow;
  countries.GetPKCons()->Indexed()->LastColumn.clear();
  countries.FileGroup = "OVER_TS";
  auto iot = Run.Make<TOracleTableScript>(&countries, M::gsmDisplay);
  iot->Describe();
  EXPECT_TRUE(Contains(Text(*iot), " PCTTHRESHOLD 50 NOCOMPRESS OVERFLOW TABLESPACE OVER_TS;"))
      << Text(*iot);
}

// The recreate makes a new table under a temporary name, copies the rows, drops the old table and
// gives the new one its name. It needs InsertColumns to know what to copy and must not drop
// anything when there is nothing to copy from. The first half checks the text and its order, the
// second the two refusals.
TEST_F(TOracleCases, RecreateThroughATemporaryTable) {
  TOracleTable& emp = *HR.Employees;
  TOracleTable target;
  target.SetName("EMPLOYEES");
  target.SetOwner("HR");
  TBaseList columns;
  for (const char* name : {"EMPLOYEE_ID", "LAST_NAME", "EMAIL"}) {
    auto column = std::make_unique<TInsertColumn>();
    column->SourceName = name;
    column->TargetName = name;
    // EMAIL is marked as not defined in the target, so the column list holds two columns that can
    // be read from the old table and one that cannot.
    column->IsTargetDefined = std::string(name) != "EMAIL";
    columns.Add(std::move(column));
  }
  OraCompare(*Run.Options).IgnoreAttributes = true;
  OraTable(*Run.Options).IgnoreDataCompression = true;
  auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmScripter);
  writer->IncludeTriggerinTable = true;
  writer->InsertColumns = &columns;
  ASSERT_TRUE(writer->DescribeAsReCreate(&target));
  const std::string text = Text(*writer);
  ExpectOracleGolden("cases_recreate_employees.sql", text);
  // The same text is also cut into batches as a client would run it, and the result is compared
  // with a file of its own: a missing terminator would join two statements without changing much
  // in the plain text.
  const TOraSplit split = SplitOracle(text);
  EXPECT_TRUE(split.Errors.empty());
  std::string batches;
  for (const std::string& batch : split.Batches)
    batches += "-- batch --\n" + batch + "\n";
  ExpectOracleGolden("cases_recreate_employees.split", batches);
  // The order: temporary table, copy, drop, rename, index and constraint renames, triggers,
  // comments, grants.
  std::vector<std::size_t> at;
  for (const char* part : {"CREATE TABLE \"HR\".\"larch_", "INSERT INTO \"HR\".\"larch_",
                           "DROP TABLE \"HR\".\"EMPLOYEES\"", "RENAME TO \"EMPLOYEES\"",
                           "RENAME TO \"EMP_EMP_ID_PK\"", "TO \"EMP_EMAIL_UK\"", "TRIGGER",
                           "COMMENT ON", "GRANT SELECT"}) {
    // As the list is sorted by first occurrence, the copy is proved to stand before the DROP,
    // which is the order that keeps the rows. The new names of table, index and key come after the
    // DROP, since until then the old table still holds them.
    at.push_back(text.find(part));
    EXPECT_NE(at.back(), std::string::npos) << part;
  }
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << text;

  // Refused without a copy: no DROP, no RENAME, an esBad alert naming the table.
  struct TRefusal {
    bool NoColumns;
    bool External;
  } refusals[] = {{true, false}, {false, true}};
  // Each refusal has a new run with compare options, so the single alert belongs to it alone. The
  // table and its column list stay the same; one round takes the empty list, the other keeps the
  // columns but makes the target an external table.
  for (const TRefusal& r : refusals) {
    TOraRun run(&HR.Schema);
    run.Options = OraCompareOptions();
    auto refused = run.Make<TOracleTableScript>(&emp, M::gsmScripter);
    TBaseList empty;
    refused->InsertColumns = r.NoColumns ? &empty : &columns;
    target.ExternalName = r.External ? "ORACLE_LOADER" : "";
    EXPECT_FALSE(refused->DescribeAsReCreate(&target));
    EXPECT_FALSE(Contains(Text(*refused), "DROP TABLE"));
    EXPECT_FALSE(Contains(Text(*refused), "RENAME"));
    ASSERT_EQ(run.Alerts.Count(), 1);
    EXPECT_EQ(run.Alerts.Items(0)->AlertType, TErrorState::esBad);
    EXPECT_TRUE(Contains(run.Alerts.Items(0)->Msg, "\"HR\".\"EMPLOYEES\""));
  }
}

// All column changes go through one writer and are compared as one text. Three added columns share
// one ALTER TABLE with a single ADD list, whereas the rename and the drop are statements of their
// own.
TEST_F(TOracleCases, ColumnChanges) {
  TOracleTable& emp = *HR.Employees;
  auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmScripter);
  TBaseList added;
  for (const char* name : {"A", "B", "C"}) {
    auto column = std::make_unique<TOracleColumn>();
    column->ColName = name;
    column->SetDataType("NUMBER");
    column->BaseType = "NUMBER";
    // B alone is NOT NULL and has no default, so it alone raises the warning that its addition may
    // fail: existing rows would have no value for it. A and C are nullable and raise none.
    column->Nullable = std::string(name) != "B";
    column->InTable = &emp;
    added.Add(std::move(column));
  }
  writer->DescribeColumnAdd(&added);
  // Mode 300 is the rename, from the old name in the last argument to the column's own name. Mode
  // 4 writes nothing, as the text compared below shows no statement between the rename and the
  // drop.
  writer->DescribeColumnAlter(emp.Columns().As<TColumn>(1), 300, "FNAME");
  writer->DescribeColumnAlter(emp.Columns().As<TColumn>(1), 4, "");
  writer->DescribeColumnDrop(emp.Columns().As<TColumn>(5));
  EXPECT_EQ(Text(*writer), "ALTER TABLE \"HR\".\"EMPLOYEES\"\n   ADD (\n"
                           "      \"A\" NUMBER NULL,\n      \"B\" NUMBER NOT NULL,\n      \"C\" NUMBER NULL\n   );\n"
                           "ALTER TABLE \"HR\".\"EMPLOYEES\"\n    RENAME COLUMN \"FNAME\" TO \"FIRST_NAME\";\n"
                           "ALTER TABLE \"HR\".\"EMPLOYEES\" DROP COLUMN \"SALARY\";\n");
  const std::vector<std::string> alerts = Run.AlertTexts();
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0], "Not Null Col: Without a default the addition of B into EMPLOYEES may fail");
  EXPECT_EQ(Run.Alerts.Items(1)->AlertType, TErrorState::esBad);
  // An index is no column. The method throws and does not skip the entry, since a list of the
  // wrong kind is a mistake of the caller and not a property of the schema.
  TBaseList wrong;
  wrong.Add(std::make_unique<TOracleIndex>());
  EXPECT_THROW(writer->DescribeColumnAdd(&wrong), std::runtime_error);
}

// The progress and hint lines and the texts of the table changes: a default, a type change, the
// renames of a key and of a foreign key, a recreate's start; the drop's alert, the refusal of a
// column list that holds no column, and a data copy with no columns to carry.
TEST_F(TOracleCases, TableChangeHintsPrintsAndTexts) {
  // One writer runs through the changes with both hints and progress lines on, and the text is
  // cleared before each step, so that every comparison starts at the step's own first line. The
  // missing default would make the first check meaningless, hence the assertion on it.
  TOracleTable& emp = *HR.Employees;
  auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmScripter);
  writer->ShowPrint = true;
  writer->ShowHints = true;
  auto* hired = emp.Columns().As<TOracleColumn>(4);
  ASSERT_FALSE(hired->DefaultValue.empty());
  writer->DescribeDefault(hired);
  EXPECT_TRUE(Contains(Text(*writer), "\nREM Creating Default " + hired->GetDefaultName() + "\n"
                       "ALTER TABLE \"HR\".\"EMPLOYEES\" MODIFY (HIRE_DATE DEFAULT"))
      << Text(*writer);

  writer->ClearAllScript();
  TOracleColumn typed;
  typed.ColName = "ADDR";
  typed.InTable = &emp;
  // The type is given by a pointer to the loaded object type and marked as a user-defined one
  // through UDTType. The progress line shows the type with its owner, while the statement itself
  // names it as ADDRESS_T.
  typed.UDTType = 1;
  typed.UDT = dynamic_cast<TUDT*>(HR.AddressType);
  typed.SetDataType("ADDRESS_T");
  EXPECT_TRUE(writer->DescribeAlterDataType(&typed, true));
  EXPECT_EQ(Text(*writer).rfind("\nREM Convert UDT Data Type \"HR\".\"ADDRESS_T\"\n"
                                "ALTER TABLE \"HR\".\"EMPLOYEES\" MODIFY (\"ADDR\" ADDRESS_T);",
                                0),
            0u)
      << Text(*writer);

  writer->ClearAllScript();
  TOracleConstraint old_key;
  old_key.ConstraintName = "EMP_UK_OLD";
  old_key.ConstraintType = TConstraintType::ctUnique;
  TOracleConstraint new_key;
  new_key.ConstraintName = "EMP_UK";
  new_key.ConstraintType = TConstraintType::ctUnique;
  TOracleForeignKey old_fk, new_fk;
  old_fk.KeyName = "EMP_FK_OLD";
  new_fk.KeyName = "EMP_FK";
  // The new object comes first and the old one second; the statement then renames from the second
  // to the first. Swapping them would undo the change in the script. Keys and foreign keys share
  // RENAME CONSTRAINT and differ in the hint and in the word order of the progress line.
  EXPECT_TRUE(writer->DescribeRenameItem(&new_key, &old_key, nullptr));
  EXPECT_TRUE(writer->DescribeRenameItem(&new_fk, &old_fk, nullptr));
  EXPECT_EQ(Text(*writer),
            "-- Rename constraint\n\nREM Rename " + old_key.DisplayName() + " constraint\n"
            "ALTER TABLE \"HR\".\"EMPLOYEES\" RENAME CONSTRAINT \"EMP_UK_OLD\" TO \"EMP_UK\";\n"
            "-- Rename foreign key\n\nREM " + old_fk.DisplayName() + " Rename foreign key\n"
            "ALTER TABLE \"HR\".\"EMPLOYEES\" RENAME CONSTRAINT \"EMP_FK_OLD\" TO \"EMP_FK\";\n");
  // Hints depend on two switches: ShowHints is still on, but without the additional objects the
  // "-- Rename" line is not written.
  writer->IncludeAddionalObjects = false;
  writer->ClearAllScript();
  writer->DescribeRenameItem(&new_fk, &old_fk, nullptr);
  EXPECT_FALSE(Contains(Text(*writer), "-- Rename")) << Text(*writer);

  writer->ClearAllScript();
  // The progress line is off from here on. The drop itself has an alert that warns about data
  // loss, and its ObjectName stays empty because the names are already part of the message.
  writer->ShowPrint = false;
  writer->DescribeColumnDrop(emp.Columns().As<TColumn>(5));
  ASSERT_EQ(Run.Alerts.Count(), 1);
  EXPECT_EQ(Run.AlertTexts()[0], "Drop Column: The Column SALARY on Table \"HR\".\"EMPLOYEES\" "
                                 "will be dropped and data loss may occur");
  EXPECT_EQ(Run.Alerts.Items(0)->ObjectName, "");
  TBaseList wrong;
  wrong.Add(std::make_unique<TOracleIndex>());
  // The text of the exception is checked as well as its being thrown, so the call is wrapped by
  // hand. ADD_FAILURE covers the path on which no exception arrives, which would otherwise pass
  // unnoticed.
  try {
    writer->DescribeColumnAdd(&wrong);
    ADD_FAILURE() << "a list without a column was taken";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "Scripting Add Column, the first item is not a column");
  }

  writer->ClearAllScript();
  TBaseList none;
  // An empty list is different from no list: the copy is asked for but has no columns, so the
  // method answers false and leaves a comment in place of an INSERT.
  writer->InsertColumns = &none;
  EXPECT_FALSE(writer->DescribeDataCopy(&emp));
  EXPECT_EQ(Text(*writer), "-- Internal Error: Cannot script data copy\n");

  TOracleTable target;
  target.SetName("EMPLOYEES");
  target.SetOwner("HR");
  TBaseList columns;
  auto column = std::make_unique<TInsertColumn>();
  column->SourceName = column->TargetName = "EMPLOYEE_ID";
  column->IsTargetDefined = true;
  columns.Add(std::move(column));
  auto recreate = Run.Make<TOracleTableScript>(&emp, M::gsmScripter);
  recreate->ShowPrint = true;
  recreate->InsertColumns = &columns;
  ASSERT_TRUE(recreate->DescribeAsReCreate(&target));
  // The digits depend on the hash of the table name, so a pattern is used and not a fixed text. It
  // is anchored at the start, which shows that the progress line comes before the first statement.
  EXPECT_TRUE(std::regex_search(Text(*recreate),
                                std::regex("^\nREM Generate \"larch_[0-9A-F]{8}_0\" to Recreate "
                                           "EMPLOYEES\nCREATE TABLE \"HR\"\\.\"larch_")))
      << Text(*recreate);
}

// A renamed primary key's index is renamed by the name it bears, which need not be the
// constraint's; nothing is renamed when the names agree or the server named the source's index.
TEST_F(TOracleCases, ARenamedPrimaryKeysIndexGoesByItsOwnName) {
  struct TCase {
    const char* Name;
    const char* OldIndex;
    const char* NewIndex;
    bool ServerNamed;
    const char* IndexLine; // empty: no ALTER INDEX
  } cases[] = {
      {"indexes named as their keys", "", "", false,
       "ALTER INDEX \"HR\".\"EMP_PK_OLD\" RENAME TO \"EMP_PK\";\n"},
      {"old index of its own name", "EMP_IX_OLD", "", false,
       "ALTER INDEX \"HR\".\"EMP_IX_OLD\" RENAME TO \"EMP_PK\";\n"},
      {"both of their own names", "EMP_IX_OLD", "EMP_IX", false,
       "ALTER INDEX \"HR\".\"EMP_IX_OLD\" RENAME TO \"EMP_IX\";\n"},
      {"same index name", "EMP_IX", "EMP_IX", false, ""},
      {"server named the source's", "EMP_IX_OLD", "SYS_C0042", true, ""},
  };
  // An empty index name means that the index bears the name of its key, so "" is resolved to
  // EMP_PK_OLD or EMP_PK. Then old and new are compared: EMP_IX_OLD and "" give a rename to
  // EMP_PK, while EMP_IX on both sides gives none. The rename of the constraint is written in all
  // five cases.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOracleConstraint old_key, new_key;
    old_key.ConstraintName = "EMP_PK_OLD";
    new_key.ConstraintName = "EMP_PK";
    old_key.ConstraintType = new_key.ConstraintType = TConstraintType::ctPrimary;
    old_key.IndexName = c.OldIndex;
    new_key.IndexName = c.NewIndex;
    auto index = std::make_unique<TOracleIndex>();
    // The flag sits on the new key's index. A name the server chose, here SYS_C0042, is not worth
    // carrying over, so the index in the target keeps the name it has.
    index->SysName = c.ServerNamed;
    new_key.SetIndexed(std::move(index));
    auto writer = Run.Make<TOracleTableScript>(HR.Employees, M::gsmScripter);
    ASSERT_TRUE(writer->DescribeRenameItem(&new_key, &old_key, nullptr));
    EXPECT_EQ(Text(*writer),
              std::string("ALTER TABLE \"HR\".\"EMPLOYEES\" RENAME CONSTRAINT \"EMP_PK_OLD\" TO "
                          "\"EMP_PK\";\n") +
                  c.IndexLine);
  }
}

// A NOT NULL identity column without a default takes its values from the server; on a server
// older than 12c its identity clause is left out, and its addition then warns as any NOT NULL
// column without a default does.
TEST_F(TOracleCases, AnIdentityColumnWarnsOnlyWhereItsClauseIsLeftOut) {
  TOracleTable& emp = *HR.Employees;
  for (const char* version : {"19.0.0.0", "11.2.0.4"}) {
    SCOPED_TRACE(version);
    HR.Schema.ServerVersion = version;
    // The run and its alerts are shared by both rounds, so they are emptied first; otherwise the
    // second round could find a warning from the first.
    Run.Alerts.Clear();
    auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmScripter);
    TBaseList added;
    auto column = std::make_unique<TOracleColumn>();
    column->ColName = "SEQ_NO";
    column->SetDataType("NUMBER");
    column->BaseType = "NUMBER";
    column->Nullable = false;
    column->Identity = true;
    column->InTable = &emp;
    added.Add(std::move(column));
    writer->DescribeColumnAdd(&added);
    const std::vector<std::string> alerts = Run.AlertTexts();
    // The warning is searched for among all alerts and not expected at a fixed place, because
    // leaving out the identity clause may be told by an alert of its own.
    const bool warned = std::find(alerts.begin(), alerts.end(),
                                  "Not Null Col: Without a default the addition of SEQ_NO into EMPLOYEES may fail") !=
                        alerts.end();
    EXPECT_EQ(warned, std::string(version) == "11.2.0.4") << ::testing::PrintToString(alerts);
  }
}

// Minimum and maximum hold the text NA, which stands for no value: neither MINVALUE nor MAXVALUE
// is written. NOCACHE, NOCYCLE and NOORDER are spelled out even when the options are off, so the
// statement does not depend on the server's defaults.
TEST_F(TOracleCases, SequencesAndTypes) {
  auto* sequence = dynamic_cast<TOracleSequence*>(HR.EmployeesSeq);
  sequence->MinValue = "NA";
  sequence->MaxValue = "NA";
  auto writer = Run.Make<TOracleSequenceScript>(sequence, M::gsmDisplay);
  writer->Describe();
  EXPECT_EQ(Text(*writer), "CREATE SEQUENCE \"HR\".\"EMPLOYEES_SEQ\" \nINCREMENT BY 1 START WITH 207\n"
                           "NOCACHE NOCYCLE NOORDER;\n\n");
  sequence->Cycle = true;
  sequence->Order = true;
  sequence->Cache = "20";
  writer->Describe();
  EXPECT_TRUE(Contains(Text(*writer), "CACHE 20 CYCLE ORDER;")) << Text(*writer);
  writer->ClearAllScript();
  writer->DescribeDrop(sequence);
  EXPECT_EQ(Text(*writer), "DROP SEQUENCE \"HR\".\"EMPLOYEES_SEQ\";\n");
  // An ALTER TYPE that already names an owner is left as written.
  auto* type = dynamic_cast<TOracleUDT*>(HR.AddressType);
  // The definition holds two statements in one text. The writer has to end the CREATE TYPE with a
  // run line before the ALTER TYPE, because the slash runs what stands before it. The body is
  // cleared so that no CREATE TYPE BODY follows.
  type->SetDefinition(" address_t AS OBJECT (street VARCHAR2(40))\n"
                      "  ALTER TYPE other.address_t ADD ATTRIBUTE (x NUMBER) CASCADE;\n");
  type->TypeBody.clear();
  auto udt = Run.Make<TOracleUDTScript>(type, M::gsmDisplay);
  udt->Describe();
  EXPECT_TRUE(Contains(Text(*udt), "\n/\n  ALTER TYPE other.address_t ADD ATTRIBUTE (x NUMBER) CASCADE;\n"))
      << Text(*udt);
  EXPECT_FALSE(Contains(Text(*udt), "BODY"));
  udt->ClearAllScript();
  udt->DescribeDrop(type);
  EXPECT_EQ(Text(*udt), "DROP TYPE \"HR\".\"ADDRESS_T\" FORCE;\n");
}

// Style 2 of DescribeName is the DROP head. The writers are of different classes but share the
// TOracleScript base, so one table can hold them all. The database link is the one without an
// owner in front of its name, and a package body is dropped under the name of its package.
TEST_F(TOracleCases, DropHeadsHaveNoExistenceGuard) {
  struct TCase {
    std::unique_ptr<TOracleScript> Writer;
    const char* Expected;
  };
  // The cases are pushed one by one because each owns its writer through a unique_ptr, which
  // cannot be copied out of an initialiser list.
  std::vector<TCase> cases;
  cases.push_back({Run.Make<TOracleViewScript>(HR.EmpDetailsView, M::gsmScripter),
                   "DROP VIEW \"HR\".\"EMP_DETAILS_VIEW\""});
  cases.push_back({Run.Make<TOracleSPScript>(HR.AddJobHistory, M::gsmScripter),
                   "DROP PROCEDURE \"HR\".\"ADD_JOB_HISTORY\""});
  cases.push_back({Run.Make<TOracleFuncScript>(HR.GetSalary, M::gsmScripter),
                   "DROP FUNCTION \"HR\".\"GET_SALARY\""});
  cases.push_back({Run.Make<TOracleTriggerScript>(HR.UpdateJobHistory, M::gsmScripter),
                   "DROP TRIGGER \"HR\".\"UPDATE_JOB_HISTORY\""});
  cases.push_back({Run.Make<TOracleMaterialViewScript>(HR.EmpMView, M::gsmScripter),
                   "DROP MATERIALIZED VIEW \"HR\".\"EMP_MV\""});
  cases.push_back({Run.Make<TOracleUDTScript>(HR.AddressType, M::gsmScripter),
                   "DROP TYPE \"HR\".\"ADDRESS_T\""});
  cases.push_back({Run.Make<TOracleSequenceScript>(HR.EmployeesSeq, M::gsmScripter),
                   "DROP SEQUENCE \"HR\".\"EMPLOYEES_SEQ\""});
  cases.push_back({Run.Make<TOraclePackageScript>(HR.EmpPkg, M::gsmScripter),
                   "DROP PACKAGE \"HR\".\"EMP_PKG\""});
  cases.push_back({Run.Make<TOraclePackageBodyScript>(HR.EmpPkgBody, M::gsmScripter),
                   "DROP PACKAGE BODY \"HR\".\"EMP_PKG\""});
  cases.push_back({Run.Make<TOracleUserScript>(HR.HRUser, M::gsmScripter), "DROP USER \"HR\""});
  cases.push_back({Run.Make<TOracleDBLinkScript>(HR.RemoteLink, M::gsmScripter),
                   "DROP DATABASE LINK \"REMOTE_DB\""});
  for (const TCase& c : cases)
    EXPECT_EQ(c.Writer->DescribeName(2), c.Expected);
}

// A code object whose text is missing would be a bare CREATE OR REPLACE the server refuses:
// it is left out with an alert naming it, and no statement is written for it.
TEST_F(TOracleCases, CodeObjectsWithoutADefinitionAreLeftOutWithAnAlert) {
  struct TCase {
    std::unique_ptr<TOracleScript> Writer;
    TBasicObject* Object;
    const char* Definition;
    const char* Alert;
  };
  std::vector<TCase> cases;
  cases.push_back({Run.Make<TOracleViewScript>(HR.EmpDetailsView, M::gsmScripter), HR.EmpDetailsView, "",
                   "The view \"HR\".\"EMP_DETAILS_VIEW\" is left out: it has no definition"});
  cases.push_back({Run.Make<TOracleSPScript>(HR.AddJobHistory, M::gsmScripter), HR.AddJobHistory,
                   " \n-- nothing here\n", "The procedure \"HR\".\"ADD_JOB_HISTORY\" is left out: it has no definition"});
  cases.push_back({Run.Make<TOracleFuncScript>(HR.GetSalary, M::gsmScripter), HR.GetSalary, " ",
                   "The function \"HR\".\"GET_SALARY\" is left out: it has no definition"});
  cases.push_back({Run.Make<TOracleTriggerScript>(HR.UpdateJobHistory, M::gsmScripter), HR.UpdateJobHistory,
                   "\r\n/* none */", "The trigger \"HR\".\"UPDATE_JOB_HISTORY\" is left out: it has no definition"});
  for (TCase& c : cases) {
    SCOPED_TRACE(c.Alert);
    // All writers belong to the same run, so the alerts are emptied before each case, and the
    // count of one then speaks for the current object.
    Run.Alerts.Clear();
    auto& object = dynamic_cast<TBaseDefinition&>(*c.Object);
    // Blanks, line breaks and comments alone count as no definition, not just an empty string. The
    // mapped text is cleared too, since a text left there by an earlier mapping could be written
    // in place of the missing one.
    object.SetDefinition(c.Definition);
    object.MappedDef.clear();
    EXPECT_TRUE(c.Writer->Describe());
    EXPECT_FALSE(Contains(Text(*c.Writer), "CREATE")) << Text(*c.Writer);
    ASSERT_EQ(Run.Alerts.Count(), 1);
    EXPECT_EQ(Run.Alerts.Items(0)->AlertType, TErrorState::esBad);
    EXPECT_EQ(Run.Alerts.Items(0)->Msg, c.Alert);
  }
}

// A view's head and its parts by mode: an object view under its superview, the comparison's
// text without a head stored back, the hints, and its indexes as requests of their own in a
// script.
TEST_F(TOracleCases, ViewModesHintsUnderClauseAndIndexes) {
  auto& object_view = dynamic_cast<TOracleView&>(*HR.ObjectView);
  // The object view has no identifier text here, so its head goes from the type directly to the
  // UNDER line.
  object_view.OIDText.clear();
  auto under = Run.Make<TOracleViewScript>(&object_view, M::gsmDisplay);
  EXPECT_EQ(under->DescribeName(0), "CREATE OR REPLACE FORCE VIEW \"HR\".\"EMP_OV\"\n"
                                    "OF \"HR\".\"EMP_T\"\nUNDER PERSON_OV\nAS\n");

  auto& view = dynamic_cast<TOracleView&>(*HR.EmpDetailsView);
  auto compare = Run.Make<TOracleViewScript>(&view, M::gsmCompare);
  // In compare mode the result is needed on the object, not just in the script: after Describe the
  // view's MappedDef starts at its SELECT, without the CREATE head, so that two views can be
  // compared by their query alone.
  ASSERT_TRUE(compare->Describe());
  EXPECT_FALSE(Contains(Text(*compare), "CREATE")) << Text(*compare);
  EXPECT_EQ(view.MappedDef.rfind("SELECT e.employee_id", 0), 0u) << view.MappedDef;

  auto index = std::make_unique<TOracleIndex>();
  index->SetIndexName("EMP_DV_IX");
  index->IndexType = TIndexType::itIndex;
  index->IndexOwner = "HR";
  index->InTableView = &view;
  auto column = std::make_unique<TOracleConstraintCol>();
  column->ColName = "EMPLOYEE_ID";
  index->Columns().Add(std::move(column));
  // The index is added after the comparison and before the two remaining writers. In script mode
  // it must not show up in the view's own text; it appears as one step in the run, which the count
  // below checks.
  view.Indexes().Add(std::move(index));
  auto display = Run.Make<TOracleViewScript>(&view, M::gsmDisplay);
  display->ShowHints = true;
  ASSERT_TRUE(display->Describe());
  const std::string text = Text(*display);
  EXPECT_EQ(text.rfind("-- View\nCREATE OR REPLACE FORCE VIEW", 0), 0u) << text;
  EXPECT_TRUE(Contains(text, "d.department_id;\n")) << text;
  auto script = Run.Make<TOracleViewScript>(&view, M::gsmScripter);
  ASSERT_TRUE(script->Describe());
  EXPECT_FALSE(Contains(Text(*script), "CREATE INDEX")) << Text(*script);
  EXPECT_EQ(Run.Steps.Count(), 1);

  auto procedure = Run.Make<TOracleSPScript>(HR.AddJobHistory, M::gsmDisplay);
  auto function = Run.Make<TOracleFuncScript>(HR.GetSalary, M::gsmDisplay);
  procedure->ShowHints = function->ShowHints = true;
  procedure->Describe();
  function->Describe();
  EXPECT_EQ(Text(*procedure).rfind("-- Procedure\nCREATE OR REPLACE PROCEDURE", 0), 0u) << Text(*procedure);
  EXPECT_EQ(Text(*function).rfind("-- Function\nCREATE OR REPLACE FUNCTION", 0), 0u) << Text(*function);
  // As with the table changes, the hint needs the additional objects: with the switch off it is
  // gone although ShowHints is still on.
  procedure->IncludeAddionalObjects = false;
  procedure->Describe();
  EXPECT_FALSE(Contains(Text(*procedure), "-- Procedure")) << Text(*procedure);
}

// A routine whose stored text is another server's statement, which the translator left as it
// was, is left out with an alert quoting its beginning, never written half translated.
TEST_F(TOracleCases, ARoutineLeftInAnotherDialectIsLeftOutAndQuoted) {
  auto& procedure = dynamic_cast<TBaseDefinition&>(*HR.AddJobHistory);
  procedure.SetDefinition("CREATE PROCEDURE dbo.p AS\nBEGIN\n  SET NOCOUNT ON;\nEND");
  // A mapped text left on the object would hide the stored one, so it is cleared after the new
  // definition is set.
  procedure.MappedDef.clear();
  auto writer = Run.Make<TOracleSPScript>(HR.AddJobHistory, M::gsmScripter);
  EXPECT_TRUE(writer->Describe());
  EXPECT_FALSE(Contains(Text(*writer), "CREATE")) << Text(*writer);
  const std::vector<std::string> alerts = Run.AlertTexts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0], "Procedure: The Procedure \"HR\".\"ADD_JOB_HISTORY\" is left out: its text "
                       "is not PL/SQL and could not be translated. It begins:\n"
                       "CREATE PROCEDURE dbo.p AS\nBEGIN\n  SET NOCOUNT ON;\nEND");
}

// DescribeAlter compares the refresh method, the refresh mode and the rewrite switch with the
// target. The target first copies all three, which must give an empty text, and is then set to
// values that differ from every case.
TEST_F(TOracleCases, MaterializedViewsAndSynonyms) {
  auto* mview = dynamic_cast<TOracleMaterializedView*>(HR.EmpMView);
  TOracleMaterializedView target;
  target.RefreshMethod = mview->RefreshMethod;
  target.RefreshMode = mview->RefreshMode;
  target.RewriteEnabled = mview->RewriteEnabled;
  auto writer = Run.Make<TOracleMaterialViewScript>(mview, M::gsmScripter);
  writer->DescribeAlter(&target);
  EXPECT_EQ(Text(*writer), ""); // nothing changed: no statement
  struct TCase {
    TRefreshMethod Method;
    TRefreshMode Mode;
    const char* Clause;
  } cases[] = {
      {TRefreshMethod::rmFast, TRefreshMode::rmCommit, "REFRESH FAST ON COMMIT"},
      {TRefreshMethod::rmComplete, TRefreshMode::rmDemand, "REFRESH COMPLETE ON DEMAND"},
      {TRefreshMethod::rmForce, TRefreshMode::rmCommit, "REFRESH ON COMMIT"},
      {TRefreshMethod::rmOff, TRefreshMode::rmDemand, "NEVER REFRESH"},
  };
  for (const TCase& c : cases) {
    mview->RefreshMethod = c.Method;
    mview->RefreshMode = c.Mode;
    // The target is COMPLETE with no refresh mode. Each case differs in at least one of the two,
    // including the COMPLETE one, which differs by its mode. FORCE is written as a bare REFRESH,
    // and a method that is off becomes NEVER REFRESH whatever its mode says.
    target.RefreshMethod = TRefreshMethod::rmComplete;
    target.RefreshMode = TRefreshMode::rmNever;
    writer->DescribeAlter(&target);
    EXPECT_EQ(Text(*writer), std::string("ALTER MATERIALIZED VIEW \"HR\".\"EMP_MV\"\n") + c.Clause + ";\n");
    // The clause of the ALTER is also the one in the CREATE head, where it must stand on a line of
    // its own.
    EXPECT_TRUE(Contains(writer->DescribeName(0), std::string("\n") + c.Clause + "\n"));
  }
  // A synonym without a reference: a comment and an esBad alert; a public synonym has no owner.
  auto* synonym = dynamic_cast<TOracleSynonym*>(HR.EmpSynonym);
  synonym->Reference.clear();
  auto syn = Run.Make<TOracleSynonymScript>(synonym, M::gsmScripter);
  // Describe starts from an empty text each time, as the exact comparisons below show: the same
  // writer is used again without being cleared, and the earlier comment line does not appear.
  syn->Describe();
  EXPECT_EQ(Text(*syn).rfind("-- SYNONYM \"HR\".\"EMP\" does not have a reference object", 0), 0u);
  ASSERT_EQ(Run.Alerts.Count(), 1);
  EXPECT_EQ(Run.Alerts.Items(0)->AlertType, TErrorState::esBad);
  synonym->Reference = "HR.EMPLOYEES";
  synonym->SetOwner("PUBLIC");
  syn->Describe();
  EXPECT_EQ(Text(*syn), "CREATE OR REPLACE PUBLIC SYNONYM \"EMP\" FOR HR.EMPLOYEES;\n");
  syn->ClearAllScript();
  syn->DescribeDrop(synonym);
  EXPECT_EQ(Text(*syn), "DROP PUBLIC SYNONYM \"EMP\";\n");
  // As the loader keeps it: PUBLIC is a reserved word, so its owner name comes quoted.
  synonym->SetOwner("\"PUBLIC\"");
  syn->Describe();
  EXPECT_EQ(Text(*syn), "CREATE OR REPLACE PUBLIC SYNONYM \"EMP\" FOR HR.EMPLOYEES;\n");
  synonym->SetOwner("\"public\"");
  syn->Describe();
  EXPECT_EQ(Text(*syn), "CREATE OR REPLACE SYNONYM \"public\".\"EMP\" FOR HR.EMPLOYEES;\n");
}

// A log's WITH line names the options it records; with neither only the head and the NEW
// VALUES line are written, and the statement ends on the last line written.
TEST_F(TOracleCases, MaterializedViewLogOptions) {
  auto* log = dynamic_cast<TOracleMaterializedViewLog*>(HR.EmpMViewLog);
  const std::string head = "CREATE MATERIALIZED VIEW LOG ON \"HR\".\"EMPLOYEES\"\n";
  struct TCase {
    bool PrimaryKey, RowId, NewValues;
    const char* Tail;
  } cases[] = {
      {true, true, true, "WITH PRIMARY KEY, ROWID\nINCLUDING NEW VALUES;\n"},
      {true, false, false, "WITH PRIMARY KEY\nEXCLUDING NEW VALUES;\n"},
      {false, true, true, "WITH ROWID\nINCLUDING NEW VALUES;\n"},
      {false, false, false, "EXCLUDING NEW VALUES;\n"},
  };
  // The same log object is changed in each round. NEW VALUES is written in both directions, as
  // INCLUDING or EXCLUDING, while the WITH line appears only if a primary key or a row identifier
  // is recorded. Hints and progress lines are switched off so that the text starts at the head.
  for (const TCase& c : cases) {
    log->PrimaryKey = c.PrimaryKey;
    log->RowId = c.RowId;
    log->IncludeNewValues = c.NewValues;
    auto writer = Run.Make<TOracleMaterialViewScriptLog>(log, M::gsmDisplay);
    writer->ShowHints = false;
    writer->ShowPrint = false;
    EXPECT_TRUE(writer->Describe());
    EXPECT_EQ(Text(*writer), head + c.Tail) << c.PrimaryKey << c.RowId << c.NewValues;
  }
}

// Every check constraint of a table is written once in its CREATE TABLE: the first check of a
// column on the column's line, and at the end of the body a second check of the same column,
// a check whose column a later check over several columns also names, and a check without
// columns, which no column line carries.
TEST_F(TOracleCases, EveryCheckConstraintIsWrittenOnce) {
  // The added checks cover the awkward places: a second check on SALARY, a check on DEPARTMENT_ID
  // followed by one that spans two columns, and one that names no column. Together with the two
  // checks of the fixture they make the six clauses that are searched for below.
  TOracleTable& emp = *HR.Employees;
  const auto add_check = [&](const std::string& Name, const std::string& Clause,
                             std::initializer_list<const char*> Columns) {
    auto check = std::make_unique<TOracleConstraint>();
    check->ConstraintName = Name;
    check->ConstraintType = TConstraintType::ctCheck;
    check->CheckClause = Clause;
    check->InTable = &emp;
    for (const char* name : Columns) {
      auto column = std::make_unique<TOracleConstraintCol>();
      column->ColName = name;
      check->Columns().Add(std::move(column));
    }
    emp.CheckConstraints().Add(std::move(check));
  };
  add_check("EMP_SALARY_MAX", "salary < 100000", {"SALARY"});
  add_check("EMP_DEPT_POSITIVE", "department_id > 0", {"DEPARTMENT_ID"});
  add_check("EMP_DEPT_ID", "department_id <> employee_id", {"DEPARTMENT_ID", "EMPLOYEE_ID"});
  add_check("EMP_ALWAYS", "1 = 1", {});
  // Display and script build the body with the same rule, so both modes are tried on the same
  // table.
  for (M mode : {M::gsmDisplay, M::gsmScripter}) {
    auto writer = Run.Make<TOracleTableScript>(&emp, mode);
    ASSERT_TRUE(writer->Describe());
    const std::string text = Text(*writer);
    for (const char* clause : {"CHECK (salary > 0)", "CHECK (salary < 100000)",
                               "CHECK (department_id > 0)", "CHECK (department_id <> employee_id)",
                               "CHECK (1 = 1)", "CHECK (first_name <> last_name)"}) {
      const std::size_t at = text.find(clause);
      EXPECT_NE(at, std::string::npos) << clause << "\n" << text;
      // Searching again from the position after the first hit proves that the clause is not
      // written a second time; finding it once would not show that.
      EXPECT_EQ(text.find(clause, at + 1), std::string::npos) << clause << " twice\n" << text;
    }
    // The column's first check stays on its line.
    EXPECT_TRUE(Contains(text, "\"SALARY\" NUMBER NULL CONSTRAINT \"EMP_SALARY_MIN\" CHECK (salary > 0),"))
        << text;
    // DEPARTMENT_ID has a check of its own, but since a wider check names it too, its line ends
    // after NULL and the check moves to the end of the body.
    EXPECT_TRUE(Contains(text, "\"DEPARTMENT_ID\" NUMBER(4) NULL,")) << text;
  }
}

// A user whose password is not known still needs one in CREATE USER, so the writer makes one. The
// pattern allows letters, digits, a colon and the at sign, which can all stand between double
// quotes. Collecting the results in a set shows whether the two users got different ones.
TEST_F(TOracleCases, UsersGetNoSharedPassword) {
  TOracleUser& hr = dynamic_cast<TOracleUser&>(*HR.HRUser);
  TOracleUser scott;
  scott.SetName("SCOTT");
  scott.Password = "<password not loaded>";
  std::set<std::string> passwords;
  for (TOracleUser* user : {&hr, &scott}) {
    auto writer = Run.Make<TOracleUserScript>(user, M::gsmScripter);
    writer->Describe();
    std::smatch match;
    const std::string text = Text(*writer);
    ASSERT_TRUE(std::regex_search(text, match, std::regex("IDENTIFIED BY \"(@[0-9A-Za-z:@]{10})\"")))
        << text;
    passwords.insert(match[1]);
  }
  EXPECT_EQ(passwords.size(), 2u); // one password of its own per user
  // Two users give two warnings, so the person running the script learns that the passwords were
  // made up. The search for the at sign relies on the made-up passwords starting with it, as the
  // pattern above demands.
  ASSERT_EQ(Run.Alerts.Count(), 2);
  EXPECT_EQ(Run.Alerts.Items(0)->AlertType, TErrorState::esWarning);
  EXPECT_EQ(Run.Alerts.Items(0)->Msg.find("@"), std::string::npos); // never in an alert
  struct TCase {
    const char* Password;
    const char* External;
    const char* Expected;
  } cases[] = {
      {"EXTERNAL", "", "CREATE USER \"SCOTT\"\nIDENTIFIED EXTERNALLY;\n"},
      {"GLOBAL", "cn=o'brien", "CREATE USER \"SCOTT\"\nIDENTIFIED GLOBALLY AS 'cn=o''brien';\n"},
  };
  // EXTERNAL and GLOBAL are not passwords but ways of identification, and get their own words. The
  // external name is a string literal, so the apostrophe in o'brien is doubled.
  for (const TCase& c : cases) {
    scott.Password = c.Password;
    scott.ExternalName = c.External;
    auto writer = Run.Make<TOracleUserScript>(&scott, M::gsmScripter);
    writer->Describe();
    EXPECT_EQ(Text(*writer), c.Expected);
  }
  // A stored hash is not written while the load's settings do not ask for hashes.
  scott.Password = "S:ABCDEF0123";
  auto writer = Run.Make<TOracleUserScript>(&scott, M::gsmScripter);
  writer->Describe();
  EXPECT_FALSE(Contains(Text(*writer), "S:ABCDEF0123"));
  // The option is set after the writer was made and still holds: Describe then empties the earlier
  // text and writes nothing.
  OraCompare(*Run.Options).IgnoreUsers = true;
  writer->Describe();
  EXPECT_EQ(Text(*writer), "");
}

// With the load keeping password hashes a user is created with its hash, quotes doubled; the
// load's placeholder setting, whatever text it holds, is never written as a password.
TEST_F(TOracleCases, UsersTakeTheirKeptHashButNeverThePlaceholder) {
  auto* load = dynamic_cast<TOraLoadOptions*>(Run.Options->LoadOptions());
  ASSERT_NE(load, nullptr);
  // Both settings belong to the load options of the run. KeepPasswordHashes is what lets a stored
  // hash into the script as IDENTIFIED BY VALUES, where the apostrophe inside it has to be
  // doubled.
  load->KeepPasswordHashes = true;
  load->PlaceholderPassword = "no-password-here";
  TOracleUser scott;
  scott.SetName("SCOTT");
  scott.Password = "S:AB'CD";
  auto writer = Run.Make<TOracleUserScript>(&scott, M::gsmScripter);
  writer->Describe();
  EXPECT_EQ(Text(*writer), "CREATE USER \"SCOTT\"\nIDENTIFIED BY VALUES 'S:AB''CD';\n");
  EXPECT_EQ(Run.Alerts.Count(), 0);
  // The same user now holds the text configured as placeholder. It is recognised by comparison
  // with the setting, not by its wording, so a generated password takes its place. The alert count
  // rises from 0 to 1 because of it.
  scott.Password = "no-password-here";
  writer->Describe();
  EXPECT_FALSE(Contains(Text(*writer), "no-password-here")) << Text(*writer);
  EXPECT_TRUE(Contains(Text(*writer), "IDENTIFIED BY \"")) << Text(*writer);
  EXPECT_EQ(Run.Alerts.Count(), 1) << "the generated password is told";
}

// The hint line of each writer: some only with the additional objects, the others whenever
// hints are on.
TEST_F(TOracleCases, OtherObjectWritersHintLines) {
  TOraDBSchema schema;
  schema.SchemaName = "HR";
  TOraXMLSchemaCollection collection;
  collection.SetName("C");
  collection.SetOwner("HR");
  collection.Content = "<a/>";
  auto* link = dynamic_cast<TOracleDBLink*>(HR.RemoteLink);
  // A link that has a user is written as comment lines with an alert, as
  // LinksSchemasAndXmlCollections shows; without a user the writer gives its ordinary statement
  // behind the hint.
  link->User.clear();
  // Generic, since the writers are of different classes. It takes over the writer, sets both
  // switches before Describe and returns the text up to the first line break, which is the hint if
  // there is one.
  const auto first_line = [&](auto Writer, bool Additional) {
    Writer->ShowHints = true;
    Writer->IncludeAddionalObjects = Additional;
    Writer->Describe();
    const std::string text = Text(*Writer);
    return text.substr(0, text.find('\n'));
  };
  struct TCase {
    // The writer is hidden behind a function, because its class differs from row to row. It is
    // made anew at each call, so the two calls below do not influence each other.
    std::function<std::string(bool)> Hint;
    const char* Line;
    bool NeedsAdditional;
  } cases[] = {
      {[&](bool a) { return first_line(Run.Make<TOracleUDTScript>(HR.AddressType, M::gsmDisplay), a); },
       "-- Type (User Defined)", true},
      {[&](bool a) { return first_line(Run.Make<TOraclePackageScript>(HR.EmpPkg, M::gsmDisplay), a); },
       "-- Package", true},
      {[&](bool a) {
         return first_line(Run.Make<TOraclePackageBodyScript>(HR.EmpPkgBody, M::gsmDisplay), a);
       },
       "-- Package Body", true},
      {[&](bool a) {
         return first_line(Run.Make<TOracleMaterialViewScriptLog>(HR.EmpMViewLog, M::gsmDisplay), a);
       },
       "-- Materialized View Log", true},
      {[&](bool a) {
         return first_line(Run.Make<TOracleSequenceScript>(HR.EmployeesSeq, M::gsmDisplay), a);
       },
       "-- Sequence", false},
      {[&](bool a) { return first_line(Run.Make<TOracleUserScript>(HR.HRUser, M::gsmDisplay), a); },
       "-- User", false},
      {[&](bool a) { return first_line(Run.Make<TOracleDBLinkScript>(link, M::gsmDisplay), a); },
       "-- Database Link", false},
      {[&](bool a) { return first_line(Run.Make<TOraDBSchemaScript>(&schema, M::gsmDisplay), a); },
       "-- Schema", false},
      {[&](bool a) {
         return first_line(Run.Make<TOracleXMLSchemaCollectionScript>(&collection, M::gsmDisplay), a);
       },
       "-- XML Schema Collection", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    EXPECT_EQ(c.Hint(true), c.Line);
    // With the additional objects off, the first line is still the hint exactly for those writers
    // that do not need them. One comparison covers both groups.
    EXPECT_EQ(c.Hint(false) == c.Line, !c.NeedsAdditional);
  }
}

// A database link is dropped by Oracle's own words, DROP DATABASE LINK, with its name alone:
// no schema may qualify it (the caption "DB Link" is no keyword).
TEST_F(TOracleCases, ADatabaseLinkIsDroppedAsADatabaseLink) {
  auto* link = dynamic_cast<TOracleDBLink*>(HR.RemoteLink);
  auto writer = Run.Make<TOracleDBLinkScript>(link, M::gsmScripter);
  ASSERT_TRUE(writer->DescribeDrop(link));
  const std::string text = Text(*writer);
  EXPECT_TRUE(Contains(text, "DROP DATABASE LINK \"REMOTE_DB\";")) << text;
  EXPECT_FALSE(Contains(text, "DB LINK")) << text;
  // The text is also split as a client would do it, which proves that it is one complete statement
  // and that the semicolon belongs to the separator and not to the statement.
  const TOraSplit split = SplitOracle(text);
  ASSERT_EQ(split.Batches.size(), 1u) << text;
  EXPECT_EQ(split.Batches[0], "DROP DATABASE LINK \"REMOTE_DB\"");
}

// These three have no full statement in a script: the link with a user, whose password is not
// available, the schema, which comes with its user, and the collection, whose content is passed as
// a literal.
TEST_F(TOracleCases, LinksSchemasAndXmlCollections) {
  auto* link = dynamic_cast<TOracleDBLink*>(HR.RemoteLink);
  link->User = "APP";
  auto writer = Run.Make<TOracleDBLinkScript>(link, M::gsmScripter);
  writer->Describe();
  EXPECT_EQ(Text(*writer).rfind("-- ", 0), 0u) << Text(*writer);
  // All lines are comments, so the splitter finds no batch to run; the esBad alert makes sure that
  // the link is not lost silently.
  EXPECT_EQ(SplitOracle(Text(*writer)).Batches.size(), 0u);
  ASSERT_EQ(Run.Alerts.Count(), 1);
  EXPECT_EQ(Run.Alerts.Items(0)->AlertType, TErrorState::esBad);
  TOraDBSchema schema;
  schema.SchemaName = "HR";
  auto schema_writer = Run.Make<TOraDBSchemaScript>(&schema, M::gsmScripter);
  schema_writer->Describe();
  EXPECT_EQ(Text(*schema_writer), "-- Schema \"HR\" is created with its user\n");
  TOraXMLSchemaCollection collection;
  collection.SetName("C");
  collection.SetOwner("HR");
  collection.Content = "<a b='1'/>";
  auto xml = Run.Make<TOracleXMLSchemaCollectionScript>(&collection, M::gsmScripter);
  xml->Describe();
  EXPECT_TRUE(Contains(Text(*xml), "N'<a b=''1''/>';")) << Text(*xml);
  EXPECT_EQ(xml->Describe_AlterAuth(), "Not defined");
}

// The names stand for the ways in which an unquoted name goes wrong: folded to upper case, read as
// a keyword, cut at a blank, split at a dot, or taken for a link. Brackets are switched off, so
// the quotes that appear are there by need and not by setting.
TEST_F(TOracleCases, HostileNamesAreQuotedEverywhere) {
  for (const char* name : {"lower", "SELECT", "a b", "a.b", "x@y"}) {
    SCOPED_TRACE(name);
    // A new schema and run per name, since the table is renamed and its second column with it. The
    // name serves as owner, table and column at once, so a single statement covers all three
    // places.
    TOraHR hr;
    TOraRun run(&hr.Schema);
    OraScript(*run.Options).ShowBrackets = false;
    TOracleTable& dept = *hr.Departments;
    dept.SetName(name);
    dept.SetOwner(name);
    auto* column = dept.Columns().As<TOracleColumn>(1);
    column->ColName = name;
    auto writer = run.Make<TOracleTableScript>(&dept, M::gsmScripter);
    writer->Describe();
    const std::string quoted = std::string("\"") + name + "\"";
    const std::string text = Text(*writer);
    EXPECT_TRUE(Contains(text, "CREATE TABLE " + quoted + "." + quoted + " (")) << text;
    EXPECT_TRUE(Contains(text, "   " + quoted + " VARCHAR2(30)")) << text;
    writer->ClearAllScript();
    writer->DescribeDrop(&dept);
    EXPECT_EQ(Text(*writer), "DROP TABLE " + quoted + "." + quoted + ";\n");
  }
  // A name holding a double quote no quoting can write: no statement, an esBad alert.
  TOracleTable& dept = *HR.Departments;
  // A double quote would end the quoted name early, and Oracle has no way of escaping it there.
  // Both the create and the drop answer false and leave the text empty, so that nothing
  // half-written gets into the script.
  dept.SetName("a\"b");
  auto writer = Run.Make<TOracleTableScript>(&dept, M::gsmScripter);
  EXPECT_FALSE(writer->Describe());
  EXPECT_FALSE(writer->DescribeDrop(&dept));
  EXPECT_EQ(Text(*writer), "");
  ASSERT_GE(Run.Alerts.Count(), 1);
  EXPECT_EQ(Run.Alerts.Items(0)->AlertType, TErrorState::esBad);
  EXPECT_TRUE(Contains(Run.Alerts.Items(0)->Msg, "a\"b"));
}

// A writer checks the class of its object and answers false with no text when it does not fit. The
// table is given to five other writers, and a view to the table writer, so the check is seen from
// both sides.
TEST_F(TOracleCases, ObjectsOfAnotherClassGiveNoText) {
  TOracleTable& emp = *HR.Employees;
  std::vector<std::unique_ptr<TOracleScript>> writers;
  writers.push_back(Run.Make<TOracleViewScript>(&emp, M::gsmDisplay));
  writers.push_back(Run.Make<TOracleSPScript>(&emp, M::gsmDisplay));
  writers.push_back(Run.Make<TOracleTriggerScript>(&emp, M::gsmDisplay));
  writers.push_back(Run.Make<TOracleSequenceScript>(&emp, M::gsmDisplay));
  writers.push_back(Run.Make<TOracleUserScript>(&emp, M::gsmDisplay));
  writers.push_back(Run.Make<TOracleTableScript>(HR.EmpDetailsView, M::gsmDisplay));
  for (auto& writer : writers) {
    EXPECT_FALSE(writer->Describe());
    EXPECT_EQ(Text(*writer), "");
  }
  auto base = Run.Make<TOracleScript>(&emp, M::gsmDisplay);
  // The basic DescribeAlter is stricter and throws: for no object, and also for a table, because
  // it works on objects that have a stored definition. The recompile, by contrast, leaves a
  // comment for an object it cannot treat.
  EXPECT_THROW(base->DescribeAlter(nullptr, 0), std::runtime_error);
  EXPECT_THROW(base->DescribeAlter(&emp, 0), std::runtime_error);
  base->DescribeRefreshModule();
  EXPECT_EQ(Text(*base), "-- Cannot apply an action to this object \"HR\".\"EMPLOYEES\";\n");
}

// The LOB is attached to the column FIRST_NAME, whatever its type; the clause depends on the LOB
// alone. The table's extent and buffer pool are cleared, since otherwise a STORAGE line would be
// added to the LOB's clause.
TEST_F(TOracleCases, LobStorageByServerVersion) {
  TOracleTable& emp = *HR.Employees;
  auto* notes = emp.Columns().As<TOracleColumn>(1);
  auto lob = std::make_unique<TOracle11Lob>();
  lob->Segment = "EMP_NOTES_SEG";
  lob->Chunk = 8192;
  lob->PCTVersion = 10;
  lob->InRow = true;
  lob->SecureFile = true;
  lob->Compression = TLobCompression::lcMedium;
  lob->Deduplication = TLobDeduplication::ldLob;
  notes->SetLob(std::move(lob));
  emp.InitialExtent.clear();
  emp.BufferPool.clear();
  struct TCase {
    const char* Version;
    const char* Expected;
  } cases[] = {
      {"12.1.0.2", "LOB (\"FIRST_NAME\") STORE AS SECUREFILE EMP_NOTES_SEG (\n"
                   "  ENABLE STORAGE IN ROW CHUNK 8192 PCTVERSION 10 NOCACHE COMPRESS MEDIUM DEDUPLICATE\n)"},
      // SecureFiles came with 11.1: an 11.2 server takes them, a 10.2 one does not.
      {"11.2.0.4", "LOB (\"FIRST_NAME\") STORE AS SECUREFILE EMP_NOTES_SEG (\n"
                   "  ENABLE STORAGE IN ROW CHUNK 8192 PCTVERSION 10 NOCACHE COMPRESS MEDIUM DEDUPLICATE\n)"},
      {"10.2.0.5", "LOB (\"FIRST_NAME\") STORE AS EMP_NOTES_SEG (\n"
                   "  ENABLE STORAGE IN ROW CHUNK 8192 PCTVERSION 10 NOCACHE\n)"},
  };
  for (const TCase& c : cases) {
    // Medium compression and deduplication are set on the LOB in all three rounds. They are
    // SecureFiles options, so on the 10.2 server they disappear together with the word SECUREFILE,
    // while chunk, PCTVERSION and caching stay.
    HR.Schema.ServerVersion = c.Version;
    auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmDisplay);
    writer->Describe();
    EXPECT_TRUE(Contains(Text(*writer), std::string("\n") + c.Expected + ";\n")) << Text(*writer);
  }
}

// The LOB options of a newer server, each by its value, the SecureFiles ones only on a SecureFiles
// LOB; compression follows the table options and the whole clause the attribute switch of any
// Oracle comparison.
TEST_F(TOracleCases, LobOptionsByTheirValues) {
  TOracleTable& emp = *HR.Employees;
  emp.InitialExtent.clear();
  emp.BufferPool.clear();
  auto* notes = emp.Columns().As<TOracleColumn>(1);
  HR.Schema.ServerVersion = "19.3.0.0";
  struct TCase {
    const char* Name;
    bool SecureFile;
    TLobCacheMode Cache;
    TLobCompression Compression;
    TLobDeduplication Deduplication;
    TLobEncrypt Encrypt;
    bool IgnoreCompression;
    const char* Expected;
  } cases[] = {
      {"basic file: no SecureFiles options", false, TLobCacheMode::lcmYes, TLobCompression::lcLow,
       TLobDeduplication::ldNo, TLobEncrypt::leYes, false,
       "LOB (\"FIRST_NAME\") STORE AS BASICFILE (\n"
       "  ENABLE STORAGE IN ROW CHUNK 8192 PCTVERSION 10 CACHE\n)"},
      {"low compression, keep duplicates", true, TLobCacheMode::lcmYes, TLobCompression::lcLow,
       TLobDeduplication::ldNo, TLobEncrypt::leNone, false,
       "LOB (\"FIRST_NAME\") STORE AS SECUREFILE (\n"
       "  ENABLE STORAGE IN ROW CHUNK 8192 PCTVERSION 10 CACHE COMPRESS LOW KEEP_DUPLICATES\n)"},
      {"high compression, encrypted", true, TLobCacheMode::lcmNo, TLobCompression::lcHigh,
       TLobDeduplication::ldNone, TLobEncrypt::leYes, false,
       "LOB (\"FIRST_NAME\") STORE AS SECUREFILE (\n"
       "  ENABLE STORAGE IN ROW CHUNK 8192 PCTVERSION 10 NOCACHE COMPRESS HIGH ENCRYPT\n)"},
      {"no compression", true, TLobCacheMode::lcmNo, TLobCompression::lcNo,
       TLobDeduplication::ldNone, TLobEncrypt::leNone, false,
       "LOB (\"FIRST_NAME\") STORE AS SECUREFILE (\n"
       "  ENABLE STORAGE IN ROW CHUNK 8192 PCTVERSION 10 NOCACHE NOCOMPRESS\n)"},
      {"compression ignored", true, TLobCacheMode::lcmNo, TLobCompression::lcHigh,
       TLobDeduplication::ldLob, TLobEncrypt::leNone, true,
       "LOB (\"FIRST_NAME\") STORE AS SECUREFILE (\n"
       "  ENABLE STORAGE IN ROW CHUNK 8192 PCTVERSION 10 NOCACHE DEDUPLICATE\n)"},
  };
  // The column writer is called directly and puts the LOB clause into the post section, which is
  // why PostScriptAsText is compared. Each round replaces the column's LOB and sets the
  // compression switch in both directions, so no case inherits it.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto lob = std::make_unique<TOracle11Lob>();
    lob->Chunk = 8192;
    lob->PCTVersion = 10;
    lob->InRow = true;
    lob->SecureFile = c.SecureFile;
    lob->Cache = c.Cache;
    lob->Compression = c.Compression;
    lob->Deduplication = c.Deduplication;
    lob->Encrypt = c.Encrypt;
    notes->SetLob(std::move(lob));
    OraTable(*Run.Options).IgnoreDataCompression = c.IgnoreCompression;
    TOracleColumnScript writer(&HR.Schema, nullptr, notes, nullptr, &Run.Manager);
    Run.Prepare(writer, M::gsmDisplay);
    writer.DescribeLob();
    EXPECT_EQ(writer.PostScriptAsText(), std::string(c.Expected) + "\n");
  }
  // The segment takes its table's storage attributes.
  emp.InitialExtent = "65536";
  TOracleColumnScript stored(&HR.Schema, nullptr, notes, nullptr, &Run.Manager);
  Run.Prepare(stored, M::gsmDisplay);
  stored.DescribeLob();
  EXPECT_TRUE(Contains(stored.PostScriptAsText(), "DEDUPLICATE\n  STORAGE (INITIAL 65536 )\n)"))
      << stored.PostScriptAsText();
  // Ignoring the attributes removes the whole clause and not just its storage part, as LOB storage
  // counts as an attribute of the table.
  OraCompare(*Run.Options).IgnoreAttributes = true;
  TOracleColumnScript ignored(&HR.Schema, nullptr, notes, nullptr, &Run.Manager);
  Run.Prepare(ignored, M::gsmDisplay);
  ignored.DescribeLob();
  EXPECT_EQ(ignored.PostScriptAsText(), "");
}

// Oracle stores '' as NULL: an empty-string default on a NOT NULL column would make every
// insert without the column fail, so it is left out and told; on a nullable column it stays.
TEST_F(TOracleCases, AnEmptyStringDefaultOfANotNullColumnIsLeftOutAndTold) {
  TOracleTable& emp = *HR.Employees;
  auto* first = emp.Columns().As<TOracleColumn>(1);
  struct TCase {
    const char* Default;
    bool Nullable;
    const char* Expected;
    std::size_t Alerts;
  } cases[] = {
      {"''", false, "   \"FIRST_NAME\" VARCHAR2(20) NOT NULL", 1},
      {"(N'')", false, "   \"FIRST_NAME\" VARCHAR2(20) NOT NULL", 1},
      {"''", true, "   \"FIRST_NAME\" VARCHAR2(20) DEFAULT '' NULL", 0},
      {"'x'", false, "   \"FIRST_NAME\" VARCHAR2(20) DEFAULT 'x' NOT NULL", 0},
  };
  // The empty string is recognised in brackets and as a national literal too, as in (N''). In
  // those cases the default goes and an alert explains why. A nullable column can take the NULL
  // that Oracle makes of it, and 'x' is no empty string, so both keep their defaults without an
  // alert.
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Default) + (c.Nullable ? " null" : " not null"));
    first->DefaultValue = c.Default;
    first->Nullable = c.Nullable;
    // A run per case, since the alert count is compared exactly, including the two cases that
    // expect none.
    TOraRun run(&HR.Schema);
    TOracleColumnScript writer(&HR.Schema, nullptr, first, nullptr, &run.Manager);
    run.Prepare(writer, M::gsmScripter);
    writer.Describe();
    EXPECT_EQ(writer.ScriptAsSingleLine(), c.Expected);
    ASSERT_EQ(run.Alerts.Count(), static_cast<int>(c.Alerts));
    if (c.Alerts) {
      EXPECT_TRUE(Contains(run.AlertTexts()[0], "is left out: Oracle stores '' as NULL"))
          << run.AlertTexts()[0];
    }
  }
}

// The target knows the user HR with HR_DATA as default and has SYSTEM as its single tablespace, so
// the source's USERS is missing there. The same writer is used with the mapping off and then on.
TEST_F(TOracleCases, TablespacesMissingInTheTarget) {
  TOracle11Schema target;
  auto user = std::make_unique<TOracleUser>();
  user->SetName("HR");
  user->DefaultSchema = "HR_DATA";
  target.Users().Add(std::move(user));
  auto catalog = std::make_unique<TOracleCatalog>();
  catalog->SetName("SYSTEM");
  target.Catalogs().Add(std::move(catalog));
  TOraRun run(&HR.Schema, &target);
  auto writer = run.Make<TOracleTableScript>(HR.Employees, M::gsmScripter);
  // Without automatic mapping the tablespace stays and an alert says it is missing.
  writer->Describe();
  EXPECT_TRUE(Contains(Text(*writer), "  TABLESPACE \"USERS\";"));
  ASSERT_EQ(run.Alerts.Count(), 1);
  EXPECT_EQ(run.AlertTexts()[0],
            "No TableSpace: Tablespace USERS for \"HR\".\"EMPLOYEES\" not found in Target");
  // With it the owner's default tablespace in the target takes its place.
  OraScript(*run.Options).AutoMapTablespaces = true;
  writer->Describe();
  EXPECT_TRUE(Contains(Text(*writer), "  TABLESPACE HR_DATA;")) << Text(*writer);
  // The replacement raises no second alert: the count stays at the one from the first Describe.
  EXPECT_EQ(run.Alerts.Count(), 1);
  // Three reasons for leaving the name alone: the target has SYSTEM, the target has no user NOBODY
  // whose default could be taken, and in display mode nothing is mapped because the object is
  // shown as it is in its source.
  EXPECT_EQ(writer->DefaultScriptTablespace("HR", "SYSTEM"), "SYSTEM");
  EXPECT_EQ(writer->DefaultScriptTablespace("NOBODY", "USERS"), "USERS");
  writer->GenScriptMode = M::gsmDisplay;
  EXPECT_EQ(writer->DefaultScriptTablespace("HR", "USERS"), "USERS");
}

/// A table writer whose statements fail as a broken name map or writer would.
class TFailingTableScript : public TOracleTableScript {
public:
  using TOracleTableScript::TOracleTableScript;
  // Only text that starts with ALTER TABLE fails; hints, comments and everything else still reach
  // the base class. This lets a writer get as far as its statement and break exactly there.
  int AddStr(const std::string& Value, TEOC EOC, TToStringList ForceSetTo, bool Raw) override {
    if (Value.starts_with("ALTER TABLE"))
      throw std::runtime_error("name map broken");
    return TOracleTableScript::AddStr(Value, EOC, ForceSetTo, Raw);
  }
};

// A failure while a key state change or a type change is written answers False and is told,
// naming the object; it never escapes to the script manager.
TEST_F(TOracleCases, AFailedKeyStateOrTypeChangeAnswersFalseAndIsTold) {
  TOracleTable& emp = *HR.Employees;
  auto writer = Run.Make<TFailingTableScript>(&emp, M::gsmScripter);
  // The exception from AddStr is caught inside each of the three methods: the caller sees false,
  // and the message of the exception ends up in an alert. The alerts arrive in the order of the
  // calls, so they are compared by position.
  EXPECT_FALSE(writer->DescribeDisableConstraint());
  EXPECT_FALSE(writer->DescribeEnableConstraint());
  TOracleColumn typed;
  typed.ColName = "ADDR";
  typed.InTable = &emp;
  typed.UDTType = 1;
  typed.UDT = dynamic_cast<TUDT*>(HR.AddressType);
  typed.SetDataType("ADDRESS_T");
  EXPECT_FALSE(writer->DescribeAlterDataType(&typed, false));
  const std::vector<std::string> alerts = Run.AlertTexts();
  ASSERT_EQ(alerts.size(), 3u);
  EXPECT_EQ(alerts[0], "Primary Key Disable: The primary key disable of " + emp.DisplayName() +
                           " could not be scripted: name map broken");
  EXPECT_EQ(alerts[1], "Primary Key Enable: The primary key enable of " + emp.DisplayName() +
                           " could not be scripted: name map broken");
  EXPECT_EQ(alerts[2], "Data Type Change: The data type change of " + emp.DisplayName() +
                           ".ADDR could not be scripted: name map broken");
}

// Everything up to the foreign key is written by one writer in display mode and compared as one
// text. The primary key's state is changed by MODIFY CONSTRAINT, and its rename brings the rename
// of the index with it, because neither side names an index of its own.
TEST_F(TOracleCases, KeyStateRenamesAndForeignKeys) {
  TOracleTable& emp = *HR.Employees;
  auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmDisplay);
  writer->DescribeDisableConstraint();
  writer->DescribeEnableConstraint();
  TOracleConstraint old_pk;
  old_pk.ConstraintName = "EMP_PK_OLD";
  old_pk.ConstraintType = TConstraintType::ctPrimary;
  writer->DescribeRenameItem(emp.Constraints().As<TOracleConstraint>(0), &old_pk, nullptr);
  auto* fk = emp.ForeignKeys().As<TOracleForeignKey>(0);
  fk->Disabled = true;
  fk->Deferred = true; // without Deferrable: no DEFERRABLE clause
  // The key is disabled at its source, so the ADD alone would leave it enabled: a DISABLE
  // CONSTRAINT follows. The call with true asks for the state and not for the key, which is why
  // ADD CONSTRAINT appears once in the text of both calls.
  writer->DescribeFK(fk, false);
  writer->DescribeFK(fk, true);
  EXPECT_EQ(Text(*writer),
            "ALTER TABLE \"HR\".\"EMPLOYEES\" MODIFY CONSTRAINT EMP_EMP_ID_PK DISABLE;\n"
            "ALTER TABLE \"HR\".\"EMPLOYEES\" MODIFY CONSTRAINT EMP_EMP_ID_PK ENABLE;\n"
            "ALTER TABLE \"HR\".\"EMPLOYEES\" RENAME CONSTRAINT \"EMP_PK_OLD\" TO \"EMP_EMP_ID_PK\";\n"
            "ALTER INDEX \"HR\".\"EMP_PK_OLD\" RENAME TO \"EMP_EMP_ID_PK\";\n"
            "ALTER TABLE \"HR\".\"EMPLOYEES\" ADD CONSTRAINT \"EMP_DEPT_FK\" FOREIGN KEY (DEPARTMENT_ID) "
            "REFERENCES \"HR\".\"DEPARTMENTS\" (DEPARTMENT_ID) ON DELETE SET NULL;\n"
            "ALTER TABLE \"HR\".\"EMPLOYEES\" DISABLE CONSTRAINT \"EMP_DEPT_FK\";\n"
            "ALTER TABLE \"HR\".\"EMPLOYEES\" DISABLE CONSTRAINT \"EMP_DEPT_FK\";\n");
  // In script mode the keys become steps of their own.
  auto script = Run.Make<TOracleTableScript>(&emp, M::gsmScripter);
  script->Describe();
  EXPECT_EQ(Run.Steps.Count(), 0);
  script->DescribeFKs();
  EXPECT_FALSE(Contains(Text(*script), "FOREIGN KEY"));
  EXPECT_EQ(Run.Steps.Count(), 1);
}

// A foreign key names its columns, the referenced table and its columns as every Oracle
// writer does: quoted where Oracle needs it, and never a name no quoting can write.
TEST_F(TOracleCases, ForeignKeyNamesAreQuotedWhereOracleNeedsIt) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Columns;
    std::vector<std::string> References;
    const char* RefTable; // referenced by name only, owner HR
    const char* Expected; // empty: no statement and an unwritable-name alert
  };
  const TCase cases[] = {
      {"plain upper case", {"DEPT_ID"}, {"DEPT_NO"}, nullptr,
       "ALTER TABLE \"HR\".\"EMPLOYEES\" ADD CONSTRAINT \"EMP_FK\" FOREIGN KEY (DEPT_ID) "
       "REFERENCES \"HR\".\"DEPARTMENTS\" (DEPT_NO);\n"},
      {"lower case, blank and reserved word", {"dept id", "DATE"}, {"select", "Level"}, nullptr,
       "ALTER TABLE \"HR\".\"EMPLOYEES\" ADD CONSTRAINT \"EMP_FK\" FOREIGN KEY (\"dept id\", "
       "\"DATE\") REFERENCES \"HR\".\"DEPARTMENTS\" (\"select\", \"Level\");\n"},
      {"referenced table by name only", {"DEPT_ID"}, {"id"}, "old depts",
       "ALTER TABLE \"HR\".\"EMPLOYEES\" ADD CONSTRAINT \"EMP_FK\" FOREIGN KEY (DEPT_ID) "
       "REFERENCES \"HR\".\"old depts\" (\"id\");\n"},
      {"column with a double quote", {"DEPT\") REFERENCES X (Y) --"}, {"ID"}, nullptr, ""},
      {"referenced column with a double quote", {"DEPT_ID"}, {"I\"D"}, nullptr, ""},
      {"referenced table with a double quote", {"DEPT_ID"}, {"ID"}, "DE\"PTS", ""},
  };
  // The referenced table comes as an object or, when RefTable of the case is set, as a name with
  // its owner. Both ways must lead to the same quoting: DEPT_ID stays bare, "dept id" and the
  // reserved word DATE are quoted, and so is Level because of its lower-case letters.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOraRun run(&HR.Schema);
    TOracleForeignKey fk;
    fk.KeyName = "EMP_FK";
    fk.FKTable = HR.Employees;
    if (c.RefTable) {
      fk.RefTableName = c.RefTable;
      fk.RefTableOwner = "HR";
    } else {
      fk.RefTable = HR.Departments;
    }
    // The two column lists are filled by the same code. Pairing each list with its names keeps the
    // position in the list, which is what links a column to the one it refers to.
    for (const auto& [list, names] :
         {std::pair{&fk.Columns(), &c.Columns}, std::pair{&fk.References(), &c.References}})
      for (const std::string& name : *names) {
        auto column = std::make_unique<TOracleConstraintCol>();
        column->ColName = name;
        list->Add(std::move(column));
      }
    auto writer = run.Make<TOracleTableScript>(HR.Employees, M::gsmDisplay);
    writer->DescribeFK(&fk, false);
    EXPECT_EQ(Text(*writer), c.Expected);
    const std::vector<std::string> alerts = run.AlertTexts();
    // An empty expected text marks a refusal. Comparing the alert with that flag checks both
    // directions: the bad names must be reported, and the good ones must not be.
    const bool refused = std::string(c.Expected).empty();
    EXPECT_EQ(!alerts.empty() && alerts[0].rfind("Unwritable name", 0) == 0, refused)
        << ::testing::PrintToString(alerts);
  }
}

// A foreign key's options in Oracle's order: only CASCADE and SET NULL have an ON DELETE, a
// deferral needs DEFERRABLE, RELY last; its drop and disable name it with their progress lines.
TEST_F(TOracleCases, ForeignKeyOptionsDropAndDisable) {
  using R = TReferentialAction;
  struct TCase {
    R Delete;
    bool Deferrable, Deferred, Rely;
    const char* Tail;
  } cases[] = {
      {R::raCascade, false, false, false, " ON DELETE CASCADE"},
      {R::raSetNull, true, true, false, " ON DELETE SET NULL DEFERRABLE INITIALLY DEFERRED"},
      {R::raSetDefault, true, false, true, " DEFERRABLE RELY"},
      {R::raRestrict, false, true, false, ""},
      {R::raNone, false, false, true, " RELY"},
  };
  std::vector<TParseScript> scripts;
  // SET DEFAULT and RESTRICT write no ON DELETE part. In the RESTRICT case the key is marked
  // deferred but not deferrable, and INITIALLY DEFERRED is left out too, as it has no meaning
  // without DEFERRABLE.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Tail);
    TOracleForeignKey fk;
    fk.KeyName = "EMP_FK";
    fk.FKTable = HR.Employees;
    fk.RefTable = HR.Departments;
    auto column = std::make_unique<TOracleConstraintCol>();
    column->ColName = "DEPARTMENT_ID";
    fk.Columns().Add(std::move(column));
    auto reference = std::make_unique<TOracleConstraintCol>();
    reference->ColName = "DEPARTMENT_ID";
    fk.References().Add(std::move(reference));
    fk.DeleteAction = c.Delete;
    fk.Deferrable = c.Deferrable;
    fk.Deferred = c.Deferred;
    fk.Rely = c.Rely;
    auto writer = Run.Make<TOracleTableScript>(HR.Employees, M::gsmDisplay);
    EXPECT_TRUE(writer->DescribeFK(&fk, false));
    EXPECT_EQ(Text(*writer), std::string("ALTER TABLE \"HR\".\"EMPLOYEES\" ADD CONSTRAINT \"EMP_FK\" "
                                         "FOREIGN KEY (DEPARTMENT_ID) REFERENCES "
                                         "\"HR\".\"DEPARTMENTS\" (DEPARTMENT_ID)") +
                                 c.Tail + ";\n");
    scripts.push_back({std::string("foreign key") + c.Tail, "writers", Text(*writer)});
  }
  ExpectScriptsParse(TParseDialect::pdOracle, scripts);
  // Drop and disable need nothing but the key's name and its table; the key has no columns and no
  // referenced table here. The progress line shows the name without quotes, the statement with
  // them.
  TOracleForeignKey fk;
  fk.KeyName = "EMP_FK";
  fk.FKTable = HR.Employees;
  auto writer = Run.Make<TOracleTableScript>(HR.Employees, M::gsmScripter);
  writer->ShowPrint = true;
  EXPECT_TRUE(writer->DescribeDropFK(&fk));
  EXPECT_TRUE(writer->DescribeDisableFK(&fk));
  EXPECT_EQ(Text(*writer), "\nREM Dropping Foreign Key EMP_FK\n"
                           "ALTER TABLE \"HR\".\"EMPLOYEES\" DROP CONSTRAINT \"EMP_FK\";\n"
                           "\nREM Disable Foreign Key EMP_FK\n"
                           "ALTER TABLE \"HR\".\"EMPLOYEES\" DISABLE CONSTRAINT \"EMP_FK\";\n");
}

// A key of a snapshot whose name or column name holds a double quote gets no statement, neither
// create nor drop: the quote would end the name and write the rest as SQL. (An index column may
// be an expression with quoted names in it, written as it stands.)
TEST_F(TOracleCases, KeyColumnsWithADoubleQuoteAreNotWritten) {
  TOracleTable& emp = *HR.Employees;
  auto* key = emp.Constraints().As<TOracleConstraint>(0);
  ASSERT_NE(key, nullptr);
  // The column name closes its own quotes and goes on with other text. The key is turned into a
  // unique one because a primary key is dropped without naming its columns, while DROP UNIQUE
  // lists them and would carry the name into the statement.
  key->Columns().As<TConstraintCol>(0)->ColName = "ID\") --";
  key->ConstraintType = TConstraintType::ctUnique;
  auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmDisplay);
  EXPECT_EQ(writer->DescribeConstraint(key, &emp, false, false), "");
  EXPECT_FALSE(writer->DescribeDropConstraint(key));
  TOracleForeignKey fk;
  fk.KeyName = "EMP\"FK";
  fk.FKTable = &emp;
  EXPECT_FALSE(writer->DescribeDropFK(&fk));
  EXPECT_EQ(Text(*writer), "");
  const std::vector<std::string> alerts = Run.AlertTexts();
  ASSERT_FALSE(alerts.empty());
  EXPECT_EQ(alerts[0].rfind("Unwritable name", 0), 0u) << alerts[0];
}

// While the new table exists beside the old one, its keys cannot bear their final names, as
// constraint names are unique within a schema. They get the temporary table's name with a suffix,
// placed inside the quotes, and ConsRenames remembers what to rename them to.
TEST_F(TOracleCases, TemporaryConstraintNamesCountTheRenames) {
  TOracleTable& emp = *HR.Employees;
  auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmScripter);
  writer->TempTableName = "\"EMP_TMP\"";
  writer->DescribeNeededInlineConstraints(true);
  const std::string text = Text(*writer);
  EXPECT_TRUE(Contains(text, "CONSTRAINT \"EMP_TMPPK0\" PRIMARY KEY")) << text;
  EXPECT_TRUE(Contains(text, "CONSTRAINT \"EMP_TMPUQ1\" UNIQUE")) << text;
  // The number in the suffix is the count of renames so far: PK0 for the first key, UQ1 for the
  // second. An entry also holds the index name, since EMP_EMAIL_UK and its index EMP_EMAIL_IX are
  // named differently.
  ASSERT_EQ(writer->ConsRenames().size(), 2u);
  EXPECT_EQ(writer->ConsRenames()[1].RenameTo, "\"EMP_EMAIL_UK\"");
  EXPECT_EQ(writer->ConsRenames()[1].IndexRenameTo, "\"EMP_EMAIL_IX\"");
  // Clearing the script keeps the list of renames. The second pass therefore counts on from 2, and
  // the unique key becomes UQ3; starting again at 0 would give the same name twice.
  writer->ClearAllScript();
  writer->DescribeNeededInlineConstraints(true);
  EXPECT_TRUE(Contains(Text(*writer), "CONSTRAINT \"EMP_TMPUQ3\" UNIQUE")) << Text(*writer);
}

// Lower case is forced on the object's name alone, the owner keeps its letters. The option is
// taken back before the indexes are written. As no key list is being written into a body here, the
// main script stays empty and CREATE INDEX goes to the post section.
TEST_F(TOracleCases, InlineIndexesAndLowercaseNames) {
  TOracleTable& emp = *HR.Employees;
  OraScript(*Run.Options).ForceLowercase = true;
  auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmDisplay);
  EXPECT_EQ(writer->DisplayObjectName(&emp), "\"HR\".\"employees\"");
  OraScript(*Run.Options).ForceLowercase = false;
  writer->GenerateInlineConstraints = true;
  writer->DescribeIndexes();
  EXPECT_TRUE(writer->Script().Empty());
  EXPECT_TRUE(Contains(writer->PostScriptAsText(), "CREATE INDEX \"HR\".\"EMP_NAME_IX\"")) << writer->PostScriptAsText();
  auto trigger = Run.Make<TOracleTriggerScript>(HR.UpdateJobHistory, M::gsmDisplay);
  trigger->DescribeDoDisable(false, true);
  EXPECT_EQ(Text(*trigger), "ALTER TRIGGER \"HR\".\"UPDATE_JOB_HISTORY\" ENABLE;\n");
}

// The table in the definition carries three parts, "hr"."HR"."EMPLOYEES". Oracle accepts an owner
// and a name, so the first of the two owners is removed, although it differs from the second in
// letter case. An enabled trigger needs no ALTER TRIGGER after its text.
TEST_F(TOracleCases, TriggerOwnerFixAlterAndCompile) {
  auto* trigger = dynamic_cast<TOracleTrigger*>(HR.UpdateJobHistory);
  trigger->SetDefinition("TRIGGER update_job_history AFTER UPDATE ON \"hr\".\"HR\".\"EMPLOYEES\"\n"
                         "BEGIN NULL; END;");
  trigger->Enabled = true;
  auto writer = Run.Make<TOracleTriggerScript>(trigger, M::gsmDisplay);
  writer->Describe();
  // The owner the name mapping put in front of an owner-qualified table goes (any letter case).
  EXPECT_TRUE(Contains(Text(*writer), "AFTER UPDATE ON \"HR\".\"EMPLOYEES\"\n")) << Text(*writer);
  EXPECT_FALSE(Contains(Text(*writer), "ALTER TRIGGER"));
  auto base = Run.Make<TOracleScript>(HR.AddJobHistory, M::gsmScripter);
  // The base writer also serves objects other than its own: compile and drop take the object given
  // as argument. The drop of the sequence thus names its kind and its owner without a sequence
  // writer.
  base->DescribeAlter(HR.AddJobHistory, 0);
  base->DescribeCompile(HR.GetSalary, 0);
  base->DescribeDrop(HR.EmployeesSeq);
  const std::string text = Text(*base);
  EXPECT_EQ(text.rfind("ALTER add_job_history", 0), std::string::npos) << text;
  EXPECT_TRUE(Contains(text, "ALTER FUNCTION \"HR\".\"GET_SALARY\" COMPILE;\n")) << text;
  EXPECT_TRUE(Contains(text, "DROP SEQUENCE \"HR\".\"EMPLOYEES_SEQ\";\n")) << text;
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// The table writer's default of one column: the column writer's ALTER form behind its print
// line, and nothing at all when the table options ignore defaults.
TEST_F(TOracleCases, ColumnDefaultThroughTheTableWriter) {
  TOracleTable& emp = *HR.Employees;
  auto* hired = emp.Columns().As<TOracleColumn>(4);
  ASSERT_EQ(hired->ColName, "HIRE_DATE");
  // The progress line uses the default's name, while the statement names only the column, since a
  // default has no name in Oracle's MODIFY. The blank before the closing bracket comes from the
  // stored default text.
  hired->SetDefaultName("EMP_HIRED_DF");
  auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmScripter);
  writer->ShowPrint = true;
  EXPECT_TRUE(writer->DescribeDefault(hired));
  const std::string text = Text(*writer);
  EXPECT_TRUE(Contains(text, "Default EMP_HIRED_DF")) << text;
  EXPECT_TRUE(Contains(text, "ALTER TABLE \"HR\".\"EMPLOYEES\" MODIFY (HIRE_DATE DEFAULT SYSDATE );")) << text;

  OraTable(*Run.Options).IgnoreDefaults = true;
  auto ignoring = Run.Make<TOracleTableScript>(&emp, M::gsmScripter);
  ignoring->ShowPrint = true;
  // Ignored defaults are no failure: the method answers true, and not even the progress line is
  // written.
  EXPECT_TRUE(ignoring->DescribeDefault(hired));
  EXPECT_EQ(Text(*ignoring), "");
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// Settings reach a writer in layers (script options, display options, then the internal script
// options), and a writer made for a part of its object takes the quoting, indent and guard
// settings of its maker but not its temporary table name.
TEST_F(TOracleCases, SettingsLayersAndWhatAPartWriterTakesOver) {
  OraScript(*Run.Options).AddSemi = false;
  OraScript(*Run.Options).ShowBrackets = false;
  OraScript(*Run.Options).IndentSpaces = 5;
  // The writer is made after the script options were changed, as its own fields are filled from
  // them when it is prepared. It is kept until the end of the test and serves as the maker of the
  // part writer.
  auto writer = Run.Make<TOracleScript>(HR.Employees, M::gsmScripter);
  EXPECT_FALSE(writer->WithSemi);
  EXPECT_FALSE(writer->WithBrackets);
  EXPECT_EQ(writer->IndentSpaces, 5);

  // The internal options are laid over the others last, so they win: brackets and semicolons are
  // on again although the script options still say off. The flag is reset afterwards, because the
  // options belong to the run and not to one writer.
  Run.Options->UseInternalScriptOptions = true;
  TScriptOptions* internal = Run.Options->InternalScriptOptions();
  ASSERT_NE(internal, nullptr);
  internal->ShowBrackets = true;
  internal->AddSemi = true;
  internal->AddExistsDrops = false;
  internal->ShowHints = true;
  auto inner = Run.Make<TOracleScript>(HR.Employees, M::gsmScripter);
  EXPECT_TRUE(inner->WithBrackets);
  EXPECT_TRUE(inner->WithSemi);
  EXPECT_FALSE(inner->AddExistsDrops);
  EXPECT_TRUE(inner->ShowHints);
  Run.Options->UseInternalScriptOptions = false;

  // Both guard switches and a temporary name are set on the maker before SetItems copies from it.
  // The part writer describes something else than the table being recreated, so taking the
  // temporary name over would give its object that name.
  writer->AddNotExistCheck = false;
  writer->AddExistsDrops = false;
  writer->TempTableName = "\"larch_1_0\"";
  TOracleScript part(&HR.Schema, nullptr, HR.Employees, nullptr, &Run.Manager);
  part.SetItems(*writer);
  EXPECT_FALSE(part.WithBrackets);
  EXPECT_EQ(part.IndentSpaces, 5);
  EXPECT_FALSE(part.AddExistsDrops);
  EXPECT_FALSE(part.AddNotExistCheck);
  EXPECT_EQ(part.TempTableName, "");

  // Clearing empties the collected index statements with the sections.
  writer->Indexes().Add("CREATE INDEX x ON t (a)");
  writer->AddStr("SELECT 1 FROM dual", TEOC::teSemi);
  writer->ClearAllScript();
  EXPECT_EQ(writer->Indexes().Count(), 0);
  EXPECT_EQ(Text(*writer), "");
}

// The REM progress line: a drop as given, an alter and a create with their words, each after
// an empty line; nothing without ShowPrint.
TEST_F(TOracleCases, ProgressLinesByKind) {
  // The second argument marks a drop, whose text is written as given. For anything else the word
  // in front depends on AsAlter: "Creating" without it and "Altering" with it.
  auto writer = Run.Make<TOracleScript>(HR.Employees, M::gsmScripter);
  writer->ShowPrint = false;
  writer->DoShowPrint("EMP Table", false);
  EXPECT_EQ(Text(*writer), "");
  writer->ShowPrint = true;
  writer->DoShowPrint("Drop EMP Table", true);
  writer->DoShowPrint("EMP Table", false);
  writer->AsAlter = true;
  writer->DoShowPrint("EMP Table", false);
  EXPECT_EQ(Text(*writer), "\nREM Drop EMP Table\n\nREM Creating EMP Table\n\nREM Altering EMP "
                           "Table\n");
}

// A stored definition is written as it stands, with the run line "/" only outside a
// comparison, and leading line breaks cut under IgnoreCRLF.
TEST_F(TOracleCases, StoredDefinitionsAndTheirRunLine) {
  // The text starts with a line break and ends without a semicolon line of its own, so both ends
  // can be watched. In a script the first break is kept and the slash is added after END, which
  // SQL*Plus needs to run a PL/SQL block.
  const std::string body = "\r\nCREATE OR REPLACE PROCEDURE p IS\nBEGIN\n  NULL;\nEND;";
  auto scripter = Run.Make<TOracleScript>(HR.AddJobHistory, M::gsmScripter);
  EXPECT_TRUE(scripter->DescribeDefinition(body, "P", "", "", true, -1, "", false, false));
  EXPECT_EQ(Text(*scripter), "\nCREATE OR REPLACE PROCEDURE p IS\nBEGIN\n  NULL;\nEND;\n/\n");

  auto compare = Run.Make<TOracleScript>(HR.AddJobHistory, M::gsmCompare);
  // The comparison asks for the run line as well but does not get it: a slash is no part of the
  // stored text and would show as a difference against the other side.
  compare->DescribeDefinition(body, "P", "", "", true, -1, "", false, false);
  EXPECT_EQ(Text(*compare).find("/"), std::string::npos) << Text(*compare);

  OraCompare(*Run.Options).IgnoreCRLF = true;
  auto cut = Run.Make<TOracleScript>(HR.AddJobHistory, M::gsmCompare);
  cut->DescribeDefinition(body, "P", "", "", false, -1, "", false, false);
  EXPECT_EQ(Text(*cut).rfind("CREATE OR REPLACE PROCEDURE p IS", 0), 0u) << Text(*cut);
}

// A definition the mapper cannot read is written as stored, with its CREATE head found in the
// text itself, and the user is told it was not mapped; the writer never fails on it.
TEST_F(TOracleCases, ADefinitionTheMapperRefusesIsWrittenAsStored) {
  // The rewriter is replaced by one that throws on every request. It is installed for this test
  // only; TearDown puts the saved one back.
  SetDefinitionRewriter([](const TDefinitionRewriteRequest&)
                            -> std::optional<TDefinitionRewriteResult> {
    throw std::runtime_error("unexpected token");
  });
  const std::string body = "CREATE OR REPLACE VIEW V AS SELECT * FROM SCOTT.EMP (";
  auto writer = Run.Make<TOracleScript>(nullptr, M::gsmScripter);
  // The flag is set by OraConvertDefinition and starts as false, so a true afterwards proves that
  // the CREATE head was found in the plain text and not by the failed rewriter.
  bool has_create = false;
  EXPECT_EQ(writer->OraConvertDefinition(TLoadType::ltOracle, body, "V", "SCOTT", false, 0,
                                         has_create, false, ""),
            body);
  EXPECT_TRUE(has_create);
  // With the run line not asked for, the output is the stored text and a line break. The two calls
  // may each leave an alert, so the test looks at the first and asks only that there is one.
  EXPECT_TRUE(writer->DescribeDefinition(body, "V", "SCOTT", "", false, -1, "", false, false));
  EXPECT_EQ(Text(*writer), body + "\n");
  const std::vector<std::string> alerts = Run.AlertTexts();
  ASSERT_FALSE(alerts.empty());
  EXPECT_TRUE(Contains(alerts[0], "The definition of V could not be rewritten")) << alerts[0];
  EXPECT_TRUE(Contains(alerts[0], "unexpected token")) << alerts[0];
}

// The owners a project maps are mapped inside stored definitions for scripts and comparisons
// (the loader hands the map to the schema's translation map), never for a display, and not
// when a comparison asks for the text without mapping.
TEST_F(TOracleCases, DefinitionsTakeTheProjectsOwnerMap) {
  InstallMappingServices();
  // SetUp switched the rewriter off, so this test has to bring back the one it saved. The
  // assertion stops the test if there is none, since without a rewriter no owner could be mapped
  // and the cases would fail for another reason.
  SetDefinitionRewriter(FRewriter);
  ASSERT_NE(DefinitionRewriter(), nullptr);
  TOracle11Schema schema;
  ASSERT_NE(schema.GetFuncMapList(), nullptr);
  TMapName names;
  TMapNameItem* pair = names.Add();
  pair->SrcName = "SCOTT";
  pair->TgtName = "HR";
  // The pairs are handed to the schema's translation map, as the loader would do, and not to the
  // writer. The run is made from this schema afterwards, so its writers find the map there.
  HandNamesToDataMap(schema.GetFuncMapList(), &names, "");
  TOraRun run(&schema);
  const std::string body = "CREATE OR REPLACE VIEW V AS SELECT * FROM SCOTT.EMP";
  struct TCase {
    M Mode;
    bool IgnoreMapping, Mapped;
  } cases[] = {{M::gsmScripter, false, true},
               {M::gsmCompare, false, true},
               {M::gsmCompare, true, false},
               {M::gsmDisplay, false, false}};
  // The same text goes through four combinations of mode and flag. Either SCOTT.EMP has become
  // "HR".EMP or it is untouched; checking both names in opposite directions also excludes a text
  // that holds both.
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Mode) * 10 + c.IgnoreMapping);
    auto writer = run.Make<TOracleScript>(nullptr, c.Mode);
    bool has_create = false;
    const std::string text = writer->OraConvertDefinition(
        TLoadType::ltOracle, body, "V", "SCOTT", false, 0, has_create, c.IgnoreMapping, "");
    EXPECT_TRUE(has_create);
    EXPECT_EQ(Contains(text, "\"HR\".EMP"), c.Mapped) << text;
    EXPECT_EQ(Contains(text, "SCOTT.EMP"), !c.Mapped) << text;
  }
  // The definition a script writes goes the same way.
  auto scripter = run.Make<TOracleScript>(nullptr, M::gsmScripter);
  scripter->DescribeDefinition(body, "V", "SCOTT", "", false, -1, "", false, false);
  EXPECT_TRUE(Contains(Text(*scripter), "FROM \"HR\".EMP")) << Text(*scripter);
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// Each attribute kind has its own switch, and a writer without Oracle compare options writes
// none of them.
// A missing tablespace is replaced by the default tablespace of the target user the owner
// maps to: the first user whose name matches in any case decides, and a user without a
// default tablespace, a target without users or a tablespace the target has keeps it.
TEST_F(TOracleCases, MissingTablespacesTakeTheMappedOwnersDefault) {
  struct TUser {
    const char* Name;
    const char* Default;
  };
  struct TCase {
    const char* Name;
    std::vector<TUser> Users;
    std::vector<const char*> Tablespaces;
    const char* Owner;
    const char* Expected;
  } cases[] = {
      {"owner through the name map", {{"HR", "HR_DATA"}}, {}, "SCOTT", "HR_DATA"},
      {"user name in another case", {{"hr", "HR_LOWER"}}, {"SYSTEM"}, "SCOTT", "USERS"},
      {"first match decides", {{"HR", ""}, {"HR", "SECOND"}}, {}, "SCOTT", "USERS"},
      {"target without users", {}, {}, "SCOTT", "USERS"},
      {"tablespace the target has", {{"HR", "HR_DATA"}}, {"USERS"}, "SCOTT", "USERS"},
      {"no owner", {{"HR", "HR_DATA"}}, {}, "", "USERS"},
  };
  TMapList map;
  map.SetActive(true);
  TMapItem* item = map.Add();
  item->SetSourceName("SCOTT");
  item->SetTargetName("HR");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOracle11Schema target;
    for (const TUser& u : c.Users) {
      auto user = std::make_unique<TOracleUser>();
      user->SetName(u.Name);
      user->DefaultSchema = u.Default;
      target.Users().Add(std::move(user));
    }
    for (const char* name : c.Tablespaces) {
      auto catalog = std::make_unique<TOracleCatalog>();
      catalog->SetName(name);
      target.Catalogs().Add(std::move(catalog));
    }
    // The name map belongs to the source side: SCOTT becomes HR, and HR is then looked up among
    // the target's users. The writer is built by hand and not by Make, because it needs this map
    // and the target in its constructor.
    TOraRun run(&HR.Schema, &target);
    OraScript(*run.Options).AutoMapTablespaces = true;
    TOracleScript writer(&HR.Schema, &target, HR.Employees, &map, &run.Manager);
    run.Prepare(writer, M::gsmScripter);
    EXPECT_EQ(writer.DefaultScriptTablespace(c.Owner, "USERS"), c.Expected);
  }
}

// The kinds are numbers, and the table of flags gives their meaning by position: 0 logging, 1
// tablespaces, 2 physical attributes, 3 storage. Each flag is switched on alone, and the inner
// loop checks that it affects its own kind and none of the other three.
TEST_F(TOracleCases, AttributeKindsFollowTheirOwnSwitch) {
  TOracleScript bare(&HR.Schema, nullptr, HR.Employees, nullptr, nullptr);
  for (int kind = 0; kind < 4; ++kind)
    EXPECT_FALSE(bare.Want_Attribute(kind)) << kind;
  EXPECT_EQ(bare.DescribeStorage(HR.Employees, nullptr), "");

  TOraCompareOptions& compare = OraCompare(*Run.Options);
  bool* flags[] = {&compare.IgnoreLogging, &compare.IgnoreTablespaces,
                   &compare.IgnorePhysicalAttributes, &compare.IgnoreStorage};
  auto writer = Run.Make<TOracleScript>(HR.Employees, M::gsmScripter);
  for (int kind = 0; kind < 4; ++kind) {
    *flags[kind] = true;
    for (int other = 0; other < 4; ++other)
      EXPECT_EQ(writer->Want_Attribute(other), other != kind) << kind << " " << other;
    *flags[kind] = false;
  }
  // A number outside the four kinds has no switch and counts as wanted.
  EXPECT_TRUE(writer->Want_Attribute(7));
}

// The ALTER form writes each attribute whose source value is set and differs.
TEST_F(TOracleCases, StorageAlterWritesWhatDiffers) {
  // Each value stands for one outcome. INITIAL, PCTINCREASE, FREELISTS and the buffer pool differ
  // and are written; the next extent is unset at the source, so the target's 1048576 is left
  // alone; MAXEXTENTS is equal; and free-list groups go from 0 to 4, which the ALTER form does not
  // write.
  TOracleTable& emp = *HR.Employees;
  emp.InitialExtent = "131072";
  emp.NextExtent = "";
  emp.MaxExtent = "UNLIMITED";
  emp.PCTIncrease = "10";
  emp.Freelists = 2;
  emp.FreelistGroups = 4;
  emp.BufferPool = "RECYCLE";
  TOracleTable target;
  target.InitialExtent = "65536";
  target.NextExtent = "1048576";
  target.MaxExtent = "UNLIMITED";
  target.PCTIncrease = "0";
  target.Freelists = 1;
  target.FreelistGroups = 0;
  target.BufferPool = "DEFAULT";
  auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmScripter);
  EXPECT_EQ(writer->DescribeStorage(&emp, &target),
            "  STORAGE (INITIAL 131072 PCTINCREASE 10 FREELISTS 2 BUFFER_POOL RECYCLE)");
  // The CREATE form leaves DEFAULT words out but writes every other set value.
  emp.NextExtent = "default";
  EXPECT_EQ(writer->DescribeStorage(&emp, nullptr),
            "  STORAGE (INITIAL 131072 MAXEXTENTS UNLIMITED PCTINCREASE 10 FREELISTS 2 "
            "FREELIST GROUPS 4 BUFFER_POOL RECYCLE)");
  // A column has no storage of its own, so the method answers with an empty text and does not
  // fail.
  TOracleColumn column;
  EXPECT_EQ(writer->DescribeStorage(&column, nullptr), "");
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// Builds an index named EMP_X with two entries, a named column and an expression, both marked as
// descending. Only the named one is written with DESC, so the expected list is always (LAST_NAME
// DESC, UPPER("EMAIL")). The caller owns the result and sets the attributes its case is about.
std::unique_ptr<TOracleIndex> KindIndex(TOracleTable& Table, TIndexType Type) {
  auto index = std::make_unique<TOracleIndex>();
  index->SetIndexName("EMP_X");
  index->IndexType = Type;
  index->IndexOwner = "HR";
  index->OwnerOwner = "HR";
  index->InTableView = &Table;
  auto column = std::make_unique<TOracleConstraintCol>();
  column->ColName = "LAST_NAME";
  column->SortDir = TSortDirection::sdDesc;
  index->Columns().Add(std::move(column));
  auto expression = std::make_unique<TOracleConstraintCol>();
  expression->Expression = "UPPER(\"EMAIL\")";
  expression->SortDir = TSortDirection::sdDesc;
  index->Columns().Add(std::move(expression));
  return index;
}

// The head of an index by its kind (inline or as a statement, and as PKMode asks), its columns
// (DESC only on named columns), and the kind's own attributes.
TEST_F(TOracleCases, IndexHeadsAndAttributesByKind) {
  TOracleTable& emp = *HR.Employees;
  // Attributes, compression and statistics are all switched off, so that what follows the column
  // list can come from the kind of the index alone.
  OraCompare(*Run.Options).IgnoreAttributes = true;
  OraTable(*Run.Options).IgnoreDataCompression = true;
  OraTable(*Run.Options).IgnoreStatistics = true;
  auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmDisplay);
  const std::string core = "\"HR\".\"EMP_X\" ON \"HR\".\"EMPLOYEES\" (LAST_NAME DESC, UPPER(\"EMAIL\"))";
  struct TCase {
    TIndexType Type;
    bool Inline;
    int PKMode;
    std::string Expected;
  } cases[] = {
      {TIndexType::itIndex, false, 0, "CREATE INDEX " + core},
      // A kind whose head this mode does not write, or a kind the server keeps by itself,
      // gives no text rather than a statement without its head.
      {TIndexType::itIndex, false, 1, ""},
      {TIndexType::itIOT, false, 0, ""},
      {TIndexType::itReverse, false, 0, "CREATE INDEX " + core + "\n   REVERSE"},
      {TIndexType::itBitmap, false, 0, "CREATE BITMAP INDEX " + core},
      {TIndexType::itBitmap, true, 0, "   BITMAP INDEX \"EMP_X\" " + core},
      {TIndexType::itSpatial, false, 0,
       "CREATE INDEX " + core + "\n   INDEXTYPE IS MDSYS.SPATIAL_INDEX"},
  };
  // Inline, the name appears twice, once in the BITMAP INDEX head and once in the core text after
  // it. The empty results matter as much as the others: a core text without CREATE INDEX in front
  // would be a broken statement.
  for (const TCase& c : cases) {
    auto index = KindIndex(emp, c.Type);
    EXPECT_EQ(writer->DescribeIndex(index.get(), &emp, c.Inline, false, c.PKMode, false),
              c.Expected)
        << static_cast<int>(c.Type) << " " << c.Inline << " " << c.PKMode;
  }
  auto domain = KindIndex(emp, TIndexType::itDomain);
  domain->DomainOwner = "CTXSYS";
  domain->DomainName = "CONTEXT";
  domain->DomainParams = "SYNC (ON COMMIT)";
  domain->Unusable = true;
  EXPECT_EQ(writer->DescribeIndex(domain.get(), &emp, false, false, 0, false),
            "CREATE INDEX " + core +
                "\n   INDEXTYPE IS \"CTXSYS\".\"CONTEXT\" PARAMETERS ('SYNC (ON COMMIT)') UNUSABLE");
  // The comparison view's description has no head, whatever the kind.
  EXPECT_EQ(writer->DescribeIndex(domain.get(), &emp, false, true, 0, false).rfind(core, 0), 0u);
  auto iot = KindIndex(emp, TIndexType::itIOT);
  EXPECT_EQ(writer->DescribeIndex(iot.get(), &emp, true, true, 0, false).rfind(core, 0), 0u);
}

// A domain or spatial index has INDEXTYPE IS in place of the index attributes: no physical,
// compression, logging, storage or tablespace clause, and of its partitioning only
// LOCAL, before PARAMETERS; UNUSABLE closes every CREATE INDEX, also for an index disabled at
// its source.
TEST_F(TOracleCases, IndexTypeIndexesTakeNoIndexAttributes) {
  // The attributes are on in this test, and every index gets PCTFREE, INITRANS, logging and a
  // tablespace. Their absence from the domain and spatial texts is therefore due to the kind, as
  // the plain index at the end of the table shows by writing them all.
  TOracleTable& emp = *HR.Employees;
  auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmDisplay);
  const std::string core = "\"HR\".\"EMP_X\" ON \"HR\".\"EMPLOYEES\" (LAST_NAME DESC, UPPER(\"EMAIL\"))";
  struct TCase {
    const char* Name;
    TIndexType Type;
    bool LocalPartitions;
    bool Unusable;
    std::string Expected;
  } cases[] = {
      {"domain", TIndexType::itDomain, false, false,
       "CREATE INDEX " + core + "\n   INDEXTYPE IS \"CTXSYS\".\"CONTEXT\" PARAMETERS ('SYNC')"},
      {"local domain, unusable", TIndexType::itDomain, true, true,
       "CREATE INDEX " + core +
           "\n   INDEXTYPE IS \"CTXSYS\".\"CONTEXT\" LOCAL PARAMETERS ('SYNC') UNUSABLE"},
      {"spatial", TIndexType::itSpatial, false, false,
       "CREATE INDEX " + core + "\n   INDEXTYPE IS MDSYS.SPATIAL_INDEX"},
      {"plain, unusable", TIndexType::itIndex, false, true,
       "CREATE INDEX " + core +
           "\n   PCTFREE 10  INITRANS 2 NOCOMPRESS LOGGING\n"
           "  STORAGE (PCTINCREASE 0 FREELISTS 1 FREELIST GROUPS 1 )\n"
           "   TABLESPACE IDX_TS UNUSABLE"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto index = KindIndex(emp, c.Type);
    index->DomainOwner = "CTXSYS";
    index->DomainName = "CONTEXT";
    index->DomainParams = "SYNC";
    index->PCTFree = 10;
    index->IniTrans = 2;
    index->Logging = true;
    index->IndexGroup = "IDX_TS";
    index->Unusable = c.Unusable;
    // The partition is called P1, yet the expected text has the word LOCAL and no partition list:
    // for an index type the partitions follow those of the table.
    if (c.LocalPartitions) {
      index->Partitioned = true;
      index->PartitionLocal = true;
      auto partition = std::make_unique<TOraclePartition>();
      partition->Partition = "P1";
      index->Partitions().Add(std::move(partition));
    }
    EXPECT_EQ(writer->DescribeIndex(index.get(), &emp, false, false, 0, false), c.Expected);
  }
  // An index disabled at its source (a SQL Server index) is created UNUSABLE: CREATE INDEX has
  // no DISABLE.
  auto disabled = KindIndex(emp, TIndexType::itIndex);
  disabled->Disabled = true;
  OraCompare(*Run.Options).IgnoreAttributes = true;
  OraTable(*Run.Options).IgnoreDataCompression = true;
  OraTable(*Run.Options).IgnoreStatistics = true;
  EXPECT_EQ(writer->DescribeIndex(disabled.get(), &emp, false, false, 0, false),
            "CREATE INDEX " + core + "\n   UNUSABLE");
  // A primary key's index words are its USING INDEX attributes: DISABLE is the key's state.
  auto key = KindIndex(emp, TIndexType::itPrimary);
  key->Disabled = true;
  EXPECT_EQ(writer->DescribeIndex(key.get(), &emp, false, false, 0, false),
            "ALTER TABLE \"HR\".\"EMPLOYEES\" ADD CONSTRAINT \"EMP_X\" PRIMARY KEY (LAST_NAME DESC, "
            "UPPER(\"EMAIL\")) USING INDEX DISABLE");
}

// The partition clause of an index: LOCAL, or GLOBAL by its type with its columns and ranges.
TEST_F(TOracleCases, IndexPartitionClauses) {
  TOracleTable& emp = *HR.Employees;
  OraCompare(*Run.Options).IgnoreAttributes = true;
  OraTable(*Run.Options).IgnoreDataCompression = true;
  OraTable(*Run.Options).IgnoreStatistics = true;
  auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmDisplay);
  auto index = KindIndex(emp, TIndexType::itIndex);
  index->Partitioned = true;
  index->PartitionType = TPartitionType::ptRange;
  auto column = std::make_unique<TOracleConstraintCol>();
  column->ColName = "LAST_NAME";
  index->PartitionCols().Add(std::move(column));
  // The first character tells the two bounds apart: a quoted value belongs to P_LOW, the keyword
  // MAXVALUE to P_HIGH. The bounds are written as stored, so the quotes of 'M' are part of the
  // value.
  for (const char* bound : {"'M'", "MAXVALUE"}) {
    auto partition = std::make_unique<TOraclePartition>();
    partition->Partition = bound[0] == '\'' ? "P_LOW" : "P_HIGH";
    partition->HighValue = bound;
    index->Partitions().Add(std::move(partition));
  }
  std::string text = writer->DescribeIndex(index.get(), &emp, false, false, 0, false);
  EXPECT_TRUE(Contains(text, "\n   GLOBAL PARTITION BY RANGE (LAST_NAME)\n(PARTITION P_LOW VALUES "
                             "LESS THAN ('M')\n ,\nPARTITION P_HIGH VALUES LESS THAN (MAXVALUE)\n )"))
      << text;
  // The same index as a local one loses the type, the columns and the bounds, since a local index
  // is partitioned like its table; the names of the partitions are kept.
  index->PartitionLocal = true;
  text = writer->DescribeIndex(index.get(), &emp, false, false, 0, false);
  EXPECT_TRUE(Contains(text, "\n   LOCAL\n(PARTITION P_LOW\n,\nPARTITION P_HIGH\n)")) << text;
  OraCompare(*Run.Options).IgnoreTablespaces = true;
  EXPECT_FALSE(Contains(writer->DescribeIndex(index.get(), &emp, false, false, 0, false),
                        "PARTITION"));
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// ALTER INDEX writes the changed physical attributes and logging, the quoted tablespace, and
// REBUILD with the changed state.
TEST_F(TOracleCases, AlterIndexWritesChangedAttributesAndRebuild) {
  // Several values differ at once. PCTFREE and the tablespace need a rebuild, so INITRANS and
  // logging join that statement instead of getting one of their own. The state cannot be part of
  // it and follows as a second statement; the last one is returned without a semicolon, which the
  // caller adds.
  TOracleTable& emp = *HR.Employees;
  OraTable(*Run.Options).IgnoreDataCompression = true;
  auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmDisplay);
  auto source = KindIndex(emp, TIndexType::itIndex);
  auto target = KindIndex(emp, TIndexType::itIndex);
  source->PCTFree = 20;
  target->PCTFree = 10;
  source->IniTrans = 4;
  target->IniTrans = 2;
  source->Logging = false;
  target->Logging = true;
  source->IndexGroup = "IDX_TS";
  source->Disabled = true;
  EXPECT_EQ(writer->DescribeAlterIndex(source.get(), target.get()),
            "ALTER INDEX \"HR\".\"EMP_X\"\nREBUILD PCTFREE 20 TABLESPACE \"IDX_TS\" INITRANS 4 "
            "NOLOGGING;\nALTER INDEX \"HR\".\"EMP_X\"\nDISABLE");
}

// Oracle alters an index in place only for INITRANS, logging and the storage extents after the
// first; PCTFREE, a tablespace, REVERSE, compression and the first extents need a REBUILD, and
// UNUSABLE and DISABLE are statements of their own. Every form goes through the parser check,
// which holds Oracle's ALTER INDEX grammar.
TEST_F(TOracleCases, AlterIndexStatementsTakeOraclesForm) {
  TOracleTable& emp = *HR.Employees;
  auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmDisplay);
  struct TCase {
    const char* Name;
    // Each case starts from two equal indexes and changes the source, the target or both. The
    // statement has to lead from the target to the source, so the source's values are the ones
    // expected in the text.
    std::function<void(TOracleIndex&, TOracleIndex&)> Change;
    std::string Expected;
  };
  const std::string head = "ALTER INDEX \"HR\".\"EMP_X\"\n";
  const std::vector<TCase> cases = {
      {"in place", [](TOracleIndex& s, TOracleIndex& t) {
         s.IniTrans = 4;
         t.IniTrans = 2;
         s.Logging = true;
         t.Logging = false;
       },
       head + "INITRANS 4 LOGGING"},
      {"pctfree rebuilds", [](TOracleIndex& s, TOracleIndex& t) {
         s.PCTFree = 30;
         t.PCTFree = 10;
         s.Logging = false;
         t.Logging = true;
       },
       head + "REBUILD PCTFREE 30 NOLOGGING"},
      {"tablespace rebuilds", [](TOracleIndex& s, TOracleIndex&) { s.IndexGroup = "IDX_TS"; },
       head + "REBUILD TABLESPACE \"IDX_TS\""},
      {"reverse with compression", [](TOracleIndex& s, TOracleIndex&) {
         s.IndexType = TIndexType::itReverse;
         s.Compressed = true;
         s.CompressionKey = 1;
       },
       head + "REBUILD REVERSE COMPRESS 1"},
      {"unusable after the rebuild", [](TOracleIndex& s, TOracleIndex&) {
         s.IndexGroup = "IDX_TS";
         s.Unusable = true;
       },
       head + "REBUILD TABLESPACE \"IDX_TS\";\n" + head + "UNUSABLE"},
      {"disable alone", [](TOracleIndex& s, TOracleIndex&) { s.Disabled = true; },
       head + "DISABLE"},
      {"a first extent rebuilds", [](TOracleIndex& s, TOracleIndex& t) {
         s.InitialExtent = "65536";
         t.InitialExtent = "131072";
       },
       head + "REBUILD STORAGE (INITIAL 65536 )"},
      {"a later extent in place", [](TOracleIndex& s, TOracleIndex& t) {
         s.NextExtent = "1048576";
         t.NextExtent = "65536";
       },
       head + "STORAGE (NEXT 1048576 )"},
      {"the same tablespace stays", [](TOracleIndex& s, TOracleIndex& t) {
         s.IndexGroup = "IDX_TS";
         t.IndexGroup = "IDX_TS";
         s.IniTrans = 4;
         t.IniTrans = 2;
       },
       head + "INITRANS 4"},
  };
  std::string script;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto source = KindIndex(emp, TIndexType::itIndex);
    auto target = KindIndex(emp, TIndexType::itIndex);
    // Both tablespaces are emptied before the change is made, so that a tablespace shows up only
    // in the cases that set one.
    source->IndexGroup.clear();
    target->IndexGroup.clear();
    c.Change(*source, *target);
    const std::string text = writer->DescribeAlterIndex(source.get(), target.get());
    EXPECT_EQ(text, c.Expected);
    // Several results hold two statements with a semicolon between them and none at the end. The
    // missing one is added here, and all forms are then parsed together as one script.
    script += text + ";\n";
  }
  ExpectScriptsParse(TParseDialect::pdOracle, {{"alter index forms", "writers", script}});
  // When scripting, the tablespace written is kept as the index's mapped tablespace.
  auto scripter = Run.Make<TOracleTableScript>(&emp, M::gsmScripter);
  auto source = KindIndex(emp, TIndexType::itIndex);
  auto target = KindIndex(emp, TIndexType::itIndex);
  source->IndexGroup = "IDX_TS";
  target->IndexGroup.clear();
  EXPECT_TRUE(Contains(scripter->DescribeAlterIndex(source.get(), target.get()), "REBUILD TABLESPACE"));
  // The tablespace is kept on the source index as well as written. Display mode above had no need
  // of it, so a new writer in script mode is used for this check.
  EXPECT_EQ(source->MappedTablespace, "IDX_TS");
}

// Drops go to the pre section with their progress lines: a primary key by its index or as a
// constraint (with its index when it has one), any other constraint by name.
TEST_F(TOracleCases, DropsOfKeysAndConstraints) {
  // Three ways lead to a drop: a primary key given as an index, the same kind given as a
  // constraint with an index, and a check. Only the second one adds DROP INDEX. All three land in
  // the pre section, before anything is created, and the main script stays empty.
  TOracleTable& emp = *HR.Employees;
  auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmDisplay);
  writer->ShowPrint = true;
  auto key = KindIndex(emp, TIndexType::itPrimary);
  writer->DescribeDropIndex(key.get());
  auto* pk = emp.Constraints().As<TOracleConstraint>(0);
  writer->DescribeDropConstraint(pk);
  auto* check = emp.CheckConstraints().As<TOracleConstraint>(0);
  writer->DescribeDropConstraint(check);
  EXPECT_EQ(writer->PreScriptAsText(),
            "\nREM Dropping Primary Key EMP_X from \"HR\".\"EMPLOYEES\"\n"
            "ALTER TABLE \"HR\".\"EMPLOYEES\" DROP PRIMARY KEY;\n"
            "\nREM Dropping Primary Key EMP_EMP_ID_PK from \"HR\".\"EMPLOYEES\"\n"
            "ALTER TABLE \"HR\".\"EMPLOYEES\" DROP PRIMARY KEY DROP INDEX;\n"
            "\nREM Dropping Constraint EMP_SALARY_MIN from \"HR\".\"EMPLOYEES\"\n"
            "ALTER TABLE \"HR\".\"EMPLOYEES\" DROP CONSTRAINT \"EMP_SALARY_MIN\";\n");
  EXPECT_EQ(writer->ScriptAsText(), "");
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// A column's data type by its kind: size with its semantics, a timestamp's full text, a
// UROWID's length, an object type with its owner.
// A varray column's LOB clause names its segment after the word LOB, as Oracle reads it, in
// both server generations; without a segment name LOB is followed by the storage list.
TEST_F(TOracleCases, VarrayLobSegmentFollowsTheWordLob) {
  TOracleTable& emp = *HR.Employees;
  emp.InitialExtent.clear();
  emp.BufferPool.clear();
  auto* phones = emp.Columns().As<TOracleColumn>(1);
  // Any column will do for the clause, so FIRST_NAME is turned into a varray. The table's storage
  // values were cleared above; the test looks at the first line of the post section alone, where
  // the segment name stands.
  phones->SetVArray(std::make_unique<TOracleVArray>());
  struct TCase {
    const char* Version;
    const char* Segment;
    const char* Expected;
  } cases[] = {
      {"12.1.0.2", "PHONES_SEG", "VARRAY \"FIRST_NAME\" STORE AS SECUREFILE LOB PHONES_SEG ("},
      {"12.1.0.2", "", "VARRAY \"FIRST_NAME\" STORE AS SECUREFILE LOB ("},
      {"11.2.0.4", "PHONES_SEG", "VARRAY \"FIRST_NAME\" STORE AS SECUREFILE LOB PHONES_SEG ("},
      {"10.2.0.5", "PHONES_SEG", "VARRAY \"FIRST_NAME\" STORE AS LOB PHONES_SEG ("},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Version) + " " + c.Segment);
    auto lob = std::make_unique<TOracle11Lob>();
    lob->Segment = c.Segment;
    lob->SecureFile = true;
    phones->SetLob(std::move(lob));
    HR.Schema.ServerVersion = c.Version;
    TOracleColumnScript writer(&HR.Schema, nullptr, phones, nullptr, &Run.Manager);
    Run.Prepare(writer, M::gsmDisplay);
    writer.DescribeLob();
    EXPECT_EQ(writer.PostScript()[0], c.Expected) << writer.PostScriptAsText();
  }
}

// A table's dependants are its columns' default texts, each with its column.
TEST_F(TOracleCases, ColumnDefaultsAreATablesDependants) {
  TOracleTable& emp = *HR.Employees;
  auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmScripter);
  TStringList dependants;
  // The default is stored with blanks around it, so it is trimmed before the comparison. The
  // object attached to the entry is the column itself, column 4, by which a caller gets from the
  // text to its owner.
  EXPECT_TRUE(writer->GetDependentItems(dependants, false));
  ASSERT_EQ(dependants.Count(), 1);
  EXPECT_EQ(OraTrim(dependants[0]), "SYSDATE");
  EXPECT_EQ(dependants.Objects(0), emp.Columns().As<TObject>(4));
}

// One writer without a column at first is given one column after the other. The size of LAST_NAME
// is written with BYTE here, whereas the display of a whole column line gives the plain number.
TEST_F(TOracleCases, ColumnDataTypesByKind) {
  TOracleTable& emp = *HR.Employees;
  TOracleColumnScript writer(&HR.Schema, nullptr, nullptr, nullptr, &Run.Manager);
  Run.Prepare(writer, M::gsmScripter);
  writer.SetScriptObject(emp.Columns().As<TOracleColumn>(2));
  EXPECT_EQ(writer.DescribeDataType(false), "VARCHAR2(25 BYTE)");

  TOracleColumn stamp;
  stamp.ColName = "AT";
  stamp.SetDataType("TIMESTAMP");
  stamp.SetRawSize(6);
  // The full text in SizeType wins over name and size, as the words WITH TIME ZONE stand after the
  // bracket and could not be put together from the two.
  stamp.SizeType = "TIMESTAMP(6) WITH TIME ZONE";
  writer.SetScriptObject(&stamp);
  EXPECT_EQ(writer.DescribeDataType(false), "TIMESTAMP(6) WITH TIME ZONE");

  TOracleColumn row_id;
  row_id.ColName = "RID";
  row_id.SetDataType("UROWID");
  row_id.Raw = 4000;
  writer.SetScriptObject(&row_id);
  EXPECT_EQ(writer.DescribeDataType(false), "UROWID(4000)");

  TOracleColumn typed;
  typed.ColName = "ADDR";
  typed.SetDataType("ADDRESS_T");
  typed.BaseType = "OBJECT";
  typed.UDTOwner = "HR";
  writer.SetScriptObject(&typed);
  EXPECT_EQ(writer.DescribeDataType(false), "\"HR\".\"ADDRESS_T\"");
  // With true the base type is written in place of the column's own type, still behind the owner.
  EXPECT_EQ(writer.DescribeDataType(true), "\"HR\".\"OBJECT\"");
  EXPECT_EQ(writer.DescribeAdditional(true, true), "");
  typed.Nullable = true;
  EXPECT_EQ(writer.DescribeAdditional(false, true), " NULL");
  typed.NestTable = "ADDR_NT";
  EXPECT_EQ(writer.DescribeNested(), "NESTED TABLE ADDR STORE AS \"ADDR_NT\"");
  EXPECT_EQ(writer.CastColToString(), "   \"ADDR\"");
}

// The whole column line: a virtual column's expression even when defaults are ignored, a
// single-column check inline only when no wider check names the column, and a hidden
// column's LOB clause without a definition line.
TEST_F(TOracleCases, ColumnLinesChecksAndHiddenLobs) {
  TOracleTable& emp = *HR.Employees;
  // Defaults are ignored during the whole test, and the expression of the virtual column must
  // still be written: it is not a default but the definition of the column, although it is kept in
  // DefaultValue.
  OraTable(*Run.Options).IgnoreDefaults = true;
  TOracleColumnScript writer(&HR.Schema, nullptr, nullptr, nullptr, &Run.Manager);
  Run.Prepare(writer, M::gsmScripter);
  auto* salary = emp.Columns().As<TOracleColumn>(5);
  ASSERT_EQ(salary->ColName, "SALARY");
  salary->VirtualColumn = true;
  salary->DefaultValue = "commission * 12";
  writer.SetScriptObject(salary);
  ASSERT_TRUE(writer.Describe());
  EXPECT_EQ(writer.ScriptAsSingleLine(),
            "   \"SALARY\" NUMBER generated always as (commission * 12) NULL CONSTRAINT "
            "\"EMP_SALARY_MIN\" CHECK (salary > 0)");
  EXPECT_EQ(writer.InlineCheckCount(salary), 1);
  auto* first = emp.Columns().As<TOracleColumn>(1);
  // FIRST_NAME is named by a check over two columns. The count of 2 keeps that check off the
  // column's line, as the text two steps below shows, while SALARY with its count of 1 carries its
  // own.
  EXPECT_EQ(writer.InlineCheckCount(first), 2);
  writer.SetScriptObject(first);
  writer.Describe();
  EXPECT_EQ(writer.ScriptAsSingleLine(), "   \"FIRST_NAME\" VARCHAR2(20) NULL");

  auto lob = std::make_unique<TOracle11Lob>();
  lob->Chunk = 8192;
  lob->PCTVersion = 10;
  lob->Cache = TLobCacheMode::lcmCacheReads;
  first->SetLob(std::move(lob));
  // The column is hidden after its line was written once. Describe now answers false and leaves
  // the script empty, but the post section gets the LOB clause: the segment exists even though the
  // column cannot be named in the body. InRow was not set, hence DISABLE STORAGE IN ROW.
  first->HiddenColumn = true;
  HR.Schema.ServerVersion = "11.2.0.4";
  EXPECT_FALSE(writer.Describe());
  EXPECT_EQ(writer.ScriptAsText(), "");
  EXPECT_TRUE(Contains(writer.PostScriptAsText(),
                       "LOB (\"FIRST_NAME\") STORE AS BASICFILE (\n  DISABLE STORAGE IN ROW CHUNK 8192 "
                       "PCTVERSION 10 CACHE READS\n  STORAGE (INITIAL 65536 BUFFER_POOL DEFAULT)\n)"))
      << writer.PostScriptAsText();
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// A recompile by kind (a procedure gets a comment, itself ended by ";"), and ALTER and compile
// refuse what they cannot script, naming why.
TEST_F(TOracleCases, RefreshModulesByKindAndRefusedAlters) {
  struct TCase {
    TBasicObject* Object;
    const char* Expected;
  } cases[] = {
      {HR.EmpDetailsView, "ALTER VIEW \"HR\".\"EMP_DETAILS_VIEW\" Compile;"},
      {HR.GetSalary, "ALTER FUNCTION \"HR\".\"GET_SALARY\" Compile;"},
      {HR.AddJobHistory,
       "-- Cannot apply an action to this object \"HR\".\"ADD_JOB_HISTORY\";"},
  };
  for (const TCase& c : cases) {
    auto writer = Run.Make<TOracleScript>(c.Object, M::gsmScripter);
    writer->ShowHints = true;
    // The leftover shows that DescribeRefreshModule clears the text before it writes. Its return
    // value is empty in every case; the statement has to be read from the script.
    writer->AddStr("left over", TEOC::teNo);
    EXPECT_EQ(writer->DescribeRefreshModule(), "");
    EXPECT_EQ(Text(*writer), std::string("-- Refresh Module\n") + c.Expected + "\n");
  }
  auto writer = Run.Make<TOracleScript>(HR.Employees, M::gsmScripter);
  EXPECT_THROW(
      {
        try {
          writer->DescribeAlter(nullptr, 0);
        } catch (const std::exception& error) {
          EXPECT_STREQ(error.what(), "cannot have a nil object for describe alter");
          throw;
        }
      },
      std::exception);
  EXPECT_THROW(
      {
        try {
          writer->DescribeAlter(HR.Employees, 0);
        } catch (const std::exception& error) {
          EXPECT_STREQ(error.what(), "Basic Describe Alter must use a definition type object");
          throw;
        }
      },
      std::exception);
  EXPECT_THROW(writer->DescribeCompile(nullptr, 0), std::exception);
}

// Comment and grant blocks open with their hint (or an empty line), and a table's triggers
// come with its script only when asked for.
TEST_F(TOracleCases, CommentGrantAndTriggerBlocks) {
  TOracleTable& emp = *HR.Employees;
  auto writer = Run.Make<TOracleScript>(&emp, M::gsmDisplay);
  // Each block starts with an empty line and its hint, so the comments and the permissions stay
  // readable in one script. The text of the comment shows both apostrophes doubled.
  writer->ShowHints = true;
  EXPECT_TRUE(writer->DescribeExtProperties(&emp.Properties()));
  EXPECT_TRUE(writer->DescribePermissions(&emp.Permissions()));
  std::string text = Text(*writer);
  EXPECT_EQ(text.rfind("\n-- Comments\nCOMMENT ON TABLE \"HR\".\"EMPLOYEES\" IS 'Staff, with each "
                      "one''s manager''s id';\n",
                      0),
            0u)
      << text;
  EXPECT_NE(text.find("\n-- Permissions\n"), std::string::npos) << text;
  EXPECT_NE(text.find("GRANT SELECT ON \"HR\".\"EMPLOYEES\" TO \"SCOTT\";"), std::string::npos)
      << text;
  EXPECT_FALSE(writer->DescribeExtProperties(nullptr));
  EXPECT_FALSE(writer->DescribePermissions(nullptr));

  writer->ClearAllScript();
  writer->IncludeTriggerinTable = false;
  writer->GenEmbeddedTrigger(&emp);
  EXPECT_EQ(Text(*writer), "");
  writer->IncludeTriggerinTable = true;
  writer->GenEmbeddedTrigger(&emp);
  text = Text(*writer);
  EXPECT_EQ(text.rfind("\n-- Triggers\n", 0), 0u) << text;
  EXPECT_NE(text.find("TRIGGER \"HR\".update_job_history"), std::string::npos) << text;
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// The table writer's heads by style, its SELECT list and DROP, a column list whose last column
// writes nothing, and foreign key statements left out when foreign keys are ignored.
TEST_F(TOracleCases, TableHeadsSelectListDropAndIgnoredKeys) {
  TOracleTable& emp = *HR.Employees;
  auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmDisplay);
  // The position in the array is the style: 0 is CREATE with the opening bracket, 1 ALTER, 2 DROP
  // and 4 CREATE without the bracket, while 3 and 5 give nothing.
  const char* heads[] = {"CREATE TABLE \"HR\".\"EMPLOYEES\" (", "ALTER TABLE \"HR\".\"EMPLOYEES\"",
                         "DROP TABLE \"HR\".\"EMPLOYEES\"", "", "CREATE TABLE \"HR\".\"EMPLOYEES\"",
                         ""};
  for (int style = 0; style < 6; ++style)
    EXPECT_EQ(writer->DescribeName(style), heads[style]) << style;

  writer->AddStr("left over", TEOC::teNo);
  // The method writes the SELECT list and still answers false; the text and not the result has to
  // be looked at. The leftover line is gone, so the list starts from an empty script. The last
  // column has no comma and is followed by FROM.
  EXPECT_FALSE(writer->DescribeColumns(true));
  const std::string select = Text(*writer);
  EXPECT_EQ(select.rfind("SELECT\n   \"EMPLOYEE_ID\",\n   \"FIRST_NAME\",\n", 0), 0u) << select;
  EXPECT_NE(select.find("   \"DEPARTMENT_ID\"\nFROM \"HR\".\"EMPLOYEES\"\n"), std::string::npos)
      << select;

  writer->ShowPrint = true;
  EXPECT_TRUE(writer->DescribeDrop(&emp));
  EXPECT_EQ(Text(*writer), "\nREM Dropping Table \"HR\".\"EMPLOYEES\"\nDROP TABLE \"HR\".\"EMPLOYEES\";\n");
  writer->ShowPrint = false;

  // The last column writes nothing: the one before it loses its comma.
  emp.Columns().As<TOracleColumn>(emp.Columns().Count() - 1)->HiddenColumn = true;
  writer->ClearAllScript();
  writer->DescribeCols(&emp);
  const std::string cols = Text(*writer);
  EXPECT_NE(cols.find("   \"SALARY\" NUMBER NULL CONSTRAINT"), std::string::npos) << cols;
  EXPECT_EQ(cols.find("DEPARTMENT_ID"), std::string::npos) << cols;
  EXPECT_EQ(cols.back() == '\n' ? cols[cols.size() - 2] : cols.back(), ')') << cols;

  auto* fk = emp.ForeignKeys().As<TOracleForeignKey>(0);
  OraTable(*Run.Options).IgnoreForeignKeys = true;
  writer->ClearAllScript();
  EXPECT_FALSE(writer->DescribeDropFK(fk));
  EXPECT_FALSE(writer->DescribeDisableFK(fk));
  EXPECT_FALSE(writer->DescribeFKs());
  EXPECT_EQ(Text(*writer), "");
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// A table writer given no options refuses to drop or list, naming what it lacks.
// The table writer's hint and progress lines: the structure, the keys, the checks (not when
// they are inline), the indexes and the foreign keys; indexes are left out when the options
// ignore them, and grants when the comparison ignores permissions.
TEST_F(TOracleCases, TableWriterHintsPrintsAndIgnoredParts) {
  TOracleTable& emp = *HR.Employees;
  auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmDisplay);
  writer->ShowHints = true;
  writer->ShowPrint = true;
  ASSERT_TRUE(writer->Describe());
  // The table's whole script is examined for its hint and progress lines. The first block is
  // compared from the very start, because the hint comes before the progress line and both before
  // CREATE TABLE.
  const std::string text = Text(*writer);
  EXPECT_EQ(text.rfind("-- Table Structure\n\nREM Creating \"HR\".\"EMPLOYEES\" table\n"
                       "CREATE TABLE \"HR\".\"EMPLOYEES\" (\n",
                       0),
            0u)
      << text;
  EXPECT_TRUE(Contains(text, "\nREM Creating Indexes\n")) << text;
  EXPECT_TRUE(Contains(text, "-- Indexes\nCREATE INDEX \"HR\".\"EMP_NAME_IX\"")) << text;
  EXPECT_TRUE(Contains(text, "\n-- Foreign Keys\n")) << text;
  EXPECT_TRUE(Contains(text, "GRANT SELECT ON \"HR\".\"EMPLOYEES\" TO \"SCOTT\";")) << text;

  OraCompare(*Run.Options).IgnorePermissions = true;
  auto no_grants = Run.Make<TOracleTableScript>(&emp, M::gsmDisplay);
  no_grants->Describe();
  EXPECT_FALSE(Contains(Text(*no_grants), "GRANT ")) << Text(*no_grants);
  EXPECT_TRUE(Contains(Text(*no_grants), "COMMENT ON TABLE")) << Text(*no_grants);

  writer->ClearAllScript();
  EXPECT_TRUE(writer->DescribePK());
  const std::string keys = Text(*writer);
  EXPECT_EQ(keys.rfind("-- Primary Key\n\nREM Creating EMP_EMP_ID_PK Primary Key\nALTER TABLE", 0), 0u)
      << keys;
  EXPECT_TRUE(Contains(keys, "CONSTRAINT \"EMP_EMAIL_UK\" UNIQUE (EMAIL)")) << keys;
  writer->ClearAllScript();
  EXPECT_TRUE(writer->DescribeCheckConstraints());
  EXPECT_EQ(Text(*writer).rfind("-- Check Constraints\n\nREM Creating Check Constraints for "
                                "\"HR\".\"EMPLOYEES\"\nALTER TABLE \"HR\".\"EMPLOYEES\" ADD",
                                0),
            0u)
      << Text(*writer);
  writer->ClearAllScript();
  // Inline, the checks are part of the table's body, where a comment or a REM line would break the
  // list. Both switches are still on, so it is the inline mode that suppresses the lines.
  writer->GenerateInlineConstraints = true;
  writer->DescribeCheckConstraints();
  EXPECT_FALSE(Contains(Text(*writer), "--")) << Text(*writer);
  EXPECT_FALSE(Contains(Text(*writer), "REM")) << Text(*writer);
  writer->GenerateInlineConstraints = false;

  writer->ClearAllScript();
  // The two options are tried through pointers to members, each switched on alone and off again,
  // so that either is shown to be enough to leave the indexes out.
  for (bool TOraTableOptions::*flag :
       {&TOraTableOptions::IgnoreIndexesAndConstraints, &TOraTableOptions::IgnoreAllIndexesAndConstraints}) {
    OraTable(*Run.Options).*flag = true;
    EXPECT_FALSE(writer->DescribeIndexesWithoutPK());
    EXPECT_EQ(writer->Indexes().Count(), 0);
    OraTable(*Run.Options).*flag = false;
  }
  auto view = Run.Make<TOracleTableScript>(HR.EmpDetailsView, M::gsmDisplay);
  EXPECT_FALSE(view->DescribeFKs());
  EXPECT_FALSE(view->DescribeIndexesWithoutPK());
  EXPECT_FALSE(view->DescribePK());
}

// A foreign key whose statement cannot be written is left out with an alert naming it; the
// script goes on.
TEST_F(TOracleCases, AForeignKeyThatCannotBeWrittenIsToldAndLeftOut) {
  TOracleTable& emp = *HR.Employees;
  auto* fk = emp.ForeignKeys().As<TOracleForeignKey>(0);
  // The length is given because the name holds a zero byte in the middle: six characters, of which
  // a plain literal would deliver three. The key is also marked as disabled, so that the disable
  // path has something to write.
  fk->KeyName = std::string("EMP\0FK", 6);
  fk->Disabled = true;
  const std::vector<std::function<bool(TOracleTableScript&)>> calls = {
      [fk](TOracleTableScript& W) { return W.DescribeFK(fk, false); },
      [fk](TOracleTableScript& W) { return W.DescribeDropFK(fk); },
      [fk](TOracleTableScript& W) { return W.DescribeDisableFK(fk); },
  };
  // Create, drop and disable take the same way out: false, no CONSTRAINT in the text, one alert. A
  // run for each call keeps the counts apart.
  for (const auto& call : calls) {
    TOraRun run(&HR.Schema);
    auto writer = run.Make<TOracleTableScript>(&emp, M::gsmDisplay);
    EXPECT_FALSE(call(*writer));
    EXPECT_FALSE(Contains(Text(*writer), "CONSTRAINT")) << Text(*writer);
    const std::vector<std::string> alerts = run.AlertTexts();
    ASSERT_EQ(alerts.size(), 1u) << ::testing::PrintToString(alerts);
    EXPECT_EQ(alerts[0].rfind("Foreign Key: A foreign key of HR.EMPLOYEES is not scripted: ", 0), 0u)
        << alerts[0];
    EXPECT_TRUE(Contains(alerts[0], "NUL character")) << alerts[0];
  }
}

// Without a manager the writer has no options, and dropping or listing columns cannot be decided
// without them. Both calls throw the same message, and the text stays empty, so no part of a
// statement is left behind.
TEST_F(TOracleCases, TableWriterWithoutOptionsRefusesNamingWhy) {
  TOracleTableScript bare(&HR.Schema, nullptr, HR.Employees, nullptr, nullptr);
  for (int call = 0; call < 2; ++call) {
    try {
      if (call == 0)
        bare.DescribeDrop(HR.Employees);
      else
        bare.DescribeColumns(true);
      ADD_FAILURE() << "no refusal for call " << call;
    } catch (const std::exception& error) {
      EXPECT_EQ(std::string(error.what()).rfind("You must have assigned options to describe a column",
                                                0),
                0u)
          << error.what();
    }
  }
  EXPECT_EQ(Text(bare), "");
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// The compression words of a table by its compression kind, in CREATE TABLE and in the
// ALTER TABLE of a changed kind (where plain COMPRESS is not written), and none when data
// compression is ignored.
TEST_F(TOracleCases, TableCompressionWordsByKind) {
  TOracleTable& dept = *HR.Departments;
  using C = TCompressFor;
  struct TCase {
    C For;
    const char* Words;
  } cases[] = {
      {C::cfBasic, " COMPRESS FOR BASIC"},
      {C::cfOLTP, " COMPRESS FOR OLTP"},
      {C::cfQueryLow, " COMPRESS FOR QUERY LOW"},
      {C::cfQueryHigh, " COMPRESS FOR QUERY HIGH"},
      {C::cfArchiveLow, " COMPRESS FOR ARCHIVE LOW"},
      {C::cfArchiveHigh, " COMPRESS FOR ARCHIVE HIGH"},
      {C::cfDirectLoadOnly, " COMPRESS FOR DIRECT_LOAD OPERATIONS"},
      {C::cfForAllOperations, " COMPRESS FOR ALL OPERATIONS"},
  };
  // The target copies every other attribute the ALTER could write, which leaves compression as the
  // one difference. It is itself not compressed, so each kind in the table counts as a change.
  TOracleTable target;
  target.SetName("DEPARTMENTS");
  target.SetOwner("HR");
  target.Logging = dept.Logging;
  target.PCTFree = dept.PCTFree;
  target.IniTrans = dept.IniTrans;
  target.FileGroup = dept.FileGroup;
  target.InitialExtent = dept.InitialExtent;
  target.BufferPool = dept.BufferPool;
  target.Degree = dept.Degree;
  target.Instances = dept.Instances;
  target.Cache = dept.Cache;
  dept.Compression = true;
  for (const TCase& c : cases) {
    dept.CompressFor = c.For;
    auto writer = Run.Make<TOracleTableScript>(&dept, M::gsmDisplay);
    writer->Describe();
    EXPECT_TRUE(Contains(Text(*writer), std::string("\n)") + c.Words + " PCTFREE")) << Text(*writer);
    writer->ClearAllScript();
    writer->DescribeOtherTableProperties(&target);
    EXPECT_EQ(Text(*writer), std::string("ALTER TABLE \"HR\".\"DEPARTMENTS\"\n") + c.Words + ";\n");
  }
  // Compressed without a particular kind is written as plain COMPRESS in the CREATE. The check
  // after it leaves the table compressed and removes the word by the option alone.
  dept.CompressFor = C::cfOff;
  auto writer = Run.Make<TOracleTableScript>(&dept, M::gsmDisplay);
  writer->Describe();
  EXPECT_TRUE(Contains(Text(*writer), "\n) COMPRESS PCTFREE")) << Text(*writer);
  OraTable(*Run.Options).IgnoreDataCompression = true;
  auto ignoring = Run.Make<TOracleTableScript>(&dept, M::gsmDisplay);
  ignoring->Describe();
  EXPECT_FALSE(Contains(Text(*ignoring), "COMPRESS")) << Text(*ignoring);
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// The code writers' heads by style (3 and 4 name nothing), the trigger's switch statements —
// ENABLE alone after clearing — and its drop with the progress line.
TEST_F(TOracleCases, CodeWriterHeadsAndTriggerSwitches) {
  auto view = Run.Make<TOracleViewScript>(HR.EmpDetailsView, M::gsmDisplay);
  auto procedure = Run.Make<TOracleSPScript>(HR.AddJobHistory, M::gsmDisplay);
  auto function = Run.Make<TOracleFuncScript>(HR.GetSalary, M::gsmDisplay);
  auto trigger = Run.Make<TOracleTriggerScript>(HR.UpdateJobHistory, M::gsmDisplay);
  for (TOracleScript* writer :
       std::initializer_list<TOracleScript*>{view.get(), procedure.get(), function.get(), trigger.get()})
    for (int style : {3, 4, 6})
      EXPECT_EQ(writer->DescribeName(style), "") << style;
  EXPECT_EQ(view->DescribeName(1), "ALTER VIEW \"HR\".\"EMP_DETAILS_VIEW\" AS ");
  EXPECT_EQ(procedure->DescribeName(0), "CREATE OR REPLACE PROCEDURE ");
  EXPECT_EQ(procedure->DescribeName(5), "CREATE OR REPLACE PROCEDURE \"HR\".");
  EXPECT_EQ(function->DescribeName(5), "CREATE OR REPLACE FUNCTION \"HR\".");
  EXPECT_EQ(trigger->DescribeName(1), "ALTER TRIGGER \"HR\".\"UPDATE_JOB_HISTORY\" ");
  EXPECT_EQ(trigger->DescribeName(5), "CREATE OR REPLACE \"HR\".\"UPDATE_JOB_HISTORY\" ");

  trigger->AddStr("SELECT 1 FROM dual", TEOC::teSemi);
  // The trigger's earlier statement is gone after the call, so the last argument asks for clearing
  // first; with the first one false the trigger is enabled, not disabled.
  EXPECT_TRUE(trigger->DescribeDoDisable(false, true));
  EXPECT_EQ(Text(*trigger), "ALTER TRIGGER \"HR\".\"UPDATE_JOB_HISTORY\" ENABLE;\n");
  trigger->ShowPrint = true;
  EXPECT_TRUE(trigger->DescribeDrop(HR.UpdateJobHistory));
  EXPECT_EQ(Text(*trigger),
            "\nREM Drop Trigger \"HR\".\"UPDATE_JOB_HISTORY\"\nDROP TRIGGER \"HR\".\"UPDATE_JOB_HISTORY\";\n");
  auto wrong = Run.Make<TOracleTriggerScript>(HR.GetSalary, M::gsmDisplay);
  EXPECT_FALSE(wrong->DescribeDoDisable(true, true));
  EXPECT_FALSE(wrong->Describe());
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// Column changes by mode: MODIFY leaves out NULL or NOT NULL when the target column already has
// the same nullability (the column's own nullability decides without a target); NOT NULL and
// NULL switches; an unknown mode writes nothing. A renamed foreign key is a constraint rename; a
// column of an object type changes its type with MODIFY.
TEST_F(TOracleCases, ColumnAlterModesAndRenamedForeignKeys) {
  TOracleTable& emp = *HR.Employees;
  // The first NOT NULL column is searched for and not taken by position, so the test does not
  // depend on the order of the fixture's columns.
  TOracleColumn* required = nullptr;
  for (TObject* item : emp.Columns())
    if (auto* column = dynamic_cast<TOracleColumn*>(item); column && !column->Nullable && !required)
      required = column;
  ASSERT_NE(required, nullptr);
  const std::string name = "\"" + required->ColName + "\"";
  auto alone = Run.Make<TOracleTableScript>(&emp, M::gsmScripter);
  alone->IndentSpaces = 0;
  alone->DescribeColumnAlter(required, 0, "");
  EXPECT_TRUE(Contains(Text(*alone), " NOT NULL)")) << Text(*alone);
  // Source and target are the same schema here, so the target column has the same nullability by
  // construction. Oracle refuses NOT NULL on a column that already is NOT NULL, which is why the
  // word must be missing in this case.
  TOraRun against(&HR.Schema, &HR.Schema);
  against.Options = OraCompareOptions();
  auto same = against.Make<TOracleTableScript>(&emp, M::gsmScripter);
  same->IndentSpaces = 0;
  same->DescribeColumnAlter(required, 0, "");
  EXPECT_FALSE(Contains(Text(*same), "NULL)")) << Text(*same);
  EXPECT_TRUE(Contains(Text(*same), "ALTER TABLE \"HR\".\"EMPLOYEES\"\n MODIFY (")) << Text(*same);

  auto modes = Run.Make<TOracleTableScript>(&emp, M::gsmScripter);
  modes->IndentSpaces = 0;
  // Mode 1 writes NOT NULL and mode 301 writes NULL, both without the data type. Mode 4 answers
  // true and writes nothing, and a missing column answers false. As the text is compared
  // afterwards, it also shows that these last two calls left no trace.
  modes->DescribeColumnAlter(required, 1, "");
  modes->DescribeColumnAlter(required, 301, "");
  EXPECT_TRUE(modes->DescribeColumnAlter(required, 4, ""));
  EXPECT_FALSE(modes->DescribeColumnAlter(nullptr, 0, ""));
  EXPECT_EQ(Text(*modes), "ALTER TABLE \"HR\".\"EMPLOYEES\"\nMODIFY (" + name +
                              " NOT NULL);\nALTER TABLE \"HR\".\"EMPLOYEES\"\n MODIFY (" + name +
                              " NULL);\n");

  auto renames = Run.Make<TOracleTableScript>(&emp, M::gsmDisplay);
  auto* fk = emp.ForeignKeys().As<TOracleForeignKey>(0);
  TOracleForeignKey old_fk;
  old_fk.KeyName = "EMP_DEPT_FK_OLD";
  renames->DescribeRenameItem(fk, &old_fk, nullptr);
  EXPECT_EQ(Text(*renames), "ALTER TABLE \"HR\".\"EMPLOYEES\" RENAME CONSTRAINT "
                            "\"EMP_DEPT_FK_OLD\" TO \"EMP_DEPT_FK\";\n");
  renames->ClearAllScript();
  renames->DescribeRenameItem(&emp, &emp, nullptr);
  EXPECT_EQ(Text(*renames), "") << "other objects are not renamed here";

  TOracleColumn typed;
  typed.ColName = "ADDR";
  typed.InTable = &emp;
  typed.UDTType = 1;
  typed.UDT = dynamic_cast<TUDT*>(HR.AddressType);
  typed.SetDataType("ADDRESS_T");
  auto types = Run.Make<TOracleTableScript>(&emp, M::gsmScripter);
  EXPECT_TRUE(types->DescribeAlterDataType(&typed, false));
  EXPECT_TRUE(Contains(Text(*types), "ALTER TABLE \"HR\".\"EMPLOYEES\" MODIFY (")) << Text(*types);
  types->ClearAllScript();
  // A negative UDTType marks a column without an object type: there is nothing to convert, and the
  // method answers true with an empty text.
  typed.UDTType = -1;
  EXPECT_TRUE(types->DescribeAlterDataType(&typed, false));
  EXPECT_EQ(Text(*types), "") << "a column of no object type";
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// The materialized view head in its order: prebuilt table, no index, for update, refresh,
// rewrite, AS; a rewrite change alone is an ALTER of its own; the synonym heads by style.
TEST_F(TOracleCases, MaterializedViewHeadClausesAndSynonymHeads) {
  auto* mview = dynamic_cast<TOracleMaterializedView*>(HR.EmpMView);
  // All optional parts are switched on so that their order can be seen in one head. The fields are
  // set in a different order from the expected lines for some parts: FOR UPDATE comes after the
  // refresh clause, although it is set before it.
  mview->BuildMode = TBuildMode::bmPrebuilt;
  mview->NoUseIndex = true;
  mview->Updatable = true;
  mview->RefreshMethod = TRefreshMethod::rmFast;
  mview->RefreshMode = TRefreshMode::rmDemand;
  mview->RewriteEnabled = true;
  auto writer = Run.Make<TOracleMaterialViewScript>(mview, M::gsmDisplay);
  EXPECT_EQ(writer->DescribeName(0),
            "CREATE MATERIALIZED VIEW \"HR\".\"EMP_MV\"\nON PREBUILT TABLE\nUSING NO INDEX\n"
            "REFRESH FAST ON DEMAND\nFOR UPDATE\nENABLE QUERY REWRITE\nAS ");
  EXPECT_EQ(writer->DescribeName(3), "");
  TOracleMaterializedView target;
  target.RefreshMethod = mview->RefreshMethod;
  target.RefreshMode = mview->RefreshMode;
  // Refresh method and mode are equal and the rewrite switch alone differs, from enabled in the
  // target to disabled in the source. The ALTER then contains no refresh clause.
  target.RewriteEnabled = true;
  mview->RewriteEnabled = false;
  writer->DescribeAlter(&target);
  EXPECT_EQ(Text(*writer), "ALTER MATERIALIZED VIEW \"HR\".\"EMP_MV\"\nDISABLE QUERY REWRITE;\n");

  auto synonym = Run.Make<TOracleSynonymScript>(HR.EmpSynonym, M::gsmDisplay);
  EXPECT_EQ(synonym->DescribeName(0), "CREATE SYNONYM \"HR\".\"EMP\" ");
  EXPECT_EQ(synonym->DescribeName(3), "CREATE OR REPLACE SYNONYM \"HR\".\"EMP\" ");
  EXPECT_EQ(synonym->DescribeName(4), "");
}

// The hint lines of both writers: the materialized view's only with the additional objects, the
// synonym's whenever hints are on, neither in compare mode. A synonym in a script names the
// mapped reference the comparison left; the display shows the reference as loaded.
TEST_F(TOracleCases, MaterializedViewAndSynonymHintsAndMappedReference) {
  auto* mview = dynamic_cast<TOracleMaterializedView*>(HR.EmpMView);
  for (const bool additional : {true, false}) {
    auto writer = Run.Make<TOracleMaterialViewScript>(mview, M::gsmDisplay);
    writer->ShowHints = true;
    writer->IncludeAddionalObjects = additional;
    writer->Describe();
    EXPECT_EQ(Text(*writer).rfind("-- Materialized View\n", 0) == 0, additional) << Text(*writer);
  }
  auto* synonym = dynamic_cast<TOracleSynonym*>(HR.EmpSynonym);
  // The mapped reference differs from the loaded one only in its owner, HR2 against HR. Display
  // ignores it and a script uses it. The comparison comes last because it writes the field anew,
  // and the two writers before it need the value set here.
  synonym->MappedDef = "HR2.EMPLOYEES";
  auto shown = Run.Make<TOracleSynonymScript>(synonym, M::gsmDisplay);
  shown->ShowHints = true;
  shown->IncludeAddionalObjects = false;
  shown->Describe();
  EXPECT_EQ(Text(*shown), "-- Synonym\nCREATE SYNONYM \"HR\".\"EMP\" FOR HR.EMPLOYEES;\n");
  auto scripted = Run.Make<TOracleSynonymScript>(synonym, M::gsmScripter);
  scripted->ShowHints = false;
  scripted->Describe();
  EXPECT_TRUE(Contains(Text(*scripted), "CREATE OR REPLACE SYNONYM \"HR\".\"EMP\" FOR HR2.EMPLOYEES;"))
      << Text(*scripted);
  auto compared = Run.Make<TOracleSynonymScript>(synonym, M::gsmCompare);
  compared->ShowHints = true;
  compared->Describe();
  EXPECT_FALSE(Contains(Text(*compared), "-- Synonym")) << Text(*compared);
  EXPECT_EQ(synonym->MappedDef, "HR.EMPLOYEES") << "compare mode maps the loaded reference";
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// The other object writers' heads by style, a user's tablespaces after its identification, the
// log's drop naming its table, and the tablespace writer, which writes nothing.
TEST_F(TOracleCases, OtherObjectHeadsUserTablespacesAndLogDrop) {
  // The styles 3, 6 and 7 belong to types and packages: a type has its body under 3 and the forms
  // with an owner under 6 and 7, while a package uses 3 for its form with an owner. Other numbers
  // can mean nothing here, as style 1 does for a type.
  auto type = Run.Make<TOracleUDTScript>(HR.AddressType, M::gsmDisplay);
  EXPECT_EQ(type->DescribeName(3), "CREATE OR REPLACE TYPE BODY ");
  EXPECT_EQ(type->DescribeName(6), "CREATE OR REPLACE TYPE \"HR\".");
  EXPECT_EQ(type->DescribeName(7), "CREATE OR REPLACE TYPE BODY \"HR\".");
  EXPECT_EQ(type->DescribeName(1), "");
  auto package = Run.Make<TOraclePackageScript>(HR.EmpPkg, M::gsmDisplay);
  EXPECT_EQ(package->DescribeName(3), "CREATE OR REPLACE PACKAGE \"HR\".");
  auto body = Run.Make<TOraclePackageBodyScript>(HR.EmpPkgBody, M::gsmDisplay);
  EXPECT_EQ(body->DescribeName(3), "CREATE OR REPLACE PACKAGE BODY \"HR\".");
  auto sequence = Run.Make<TOracleSequenceScript>(HR.EmployeesSeq, M::gsmDisplay);
  EXPECT_EQ(sequence->DescribeName(1), "ALTER SEQUENCE \"HR\".\"EMPLOYEES_SEQ\" ");

  TOracleUser scott;
  scott.SetName("SCOTT");
  scott.Password = "EXTERNAL";
  // Both tablespaces are fields of the user. They are written after the identification, each on a
  // line of its own, and the statement ends after the last of them.
  scott.DefaultSchema = "USERS";
  scott.TempSchema = "TEMP";
  auto user = Run.Make<TOracleUserScript>(&scott, M::gsmScripter);
  user->Describe();
  EXPECT_EQ(Text(*user),
            "CREATE USER \"SCOTT\"\nIDENTIFIED EXTERNALLY\nDEFAULT TABLESPACE \"USERS\"\nTEMPORARY TABLESPACE TEMP;\n");

  auto log = Run.Make<TOracleMaterialViewScriptLog>(HR.EmpMViewLog, M::gsmDisplay);
  log->ShowPrint = false;
  log->DescribeDrop(HR.EmpMViewLog);
  EXPECT_EQ(Text(*log), "DROP MATERIALIZED VIEW LOG ON \"HR\".\"EMPLOYEES\";\n");

  // A tablespace is an object the script does not create; its writer exists so that the object can
  // be handled like the others, and it gives neither text nor head.
  TOracleCatalog catalog;
  catalog.SetName("USERS");
  auto tablespace = Run.Make<TOracleCatalogScript>(&catalog, M::gsmScripter);
  tablespace->Describe();
  EXPECT_EQ(Text(*tablespace), "");
  EXPECT_EQ(tablespace->DescribeName(0), "");
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// A key whose validated state differs is altered in its state, in Oracle's order, and so is
// one whose enabled state differs; the statements go through the parser check.
TEST_F(TOracleCases, KeyStateChangesNameValidation) {
  TOracleTable& emp = *HR.Employees;
  auto writer = Run.Make<TOracleTableScript>(&emp, M::gsmDisplay);
  auto* uk = emp.Constraints().As<TOracleConstraint>(1);
  ASSERT_NE(uk, nullptr);
  // The target copies the unique key's state except for its validation. After the first statement
  // that is made equal again, and the enabled state and RELY are turned around, so each call sees
  // only the differences meant for it.
  TOracleConstraint target;
  target.ConstraintName = uk->ConstraintName;
  target.ConstraintType = uk->ConstraintType;
  target.Rely = uk->Rely;
  target.Disabled = uk->Disabled;
  target.Validated = !uk->Validated;
  // The enabled state is written together with the validation although it is unchanged, as the two
  // words belong together in Oracle's syntax. In the second statement RELY comes before the state,
  // and no validation is added.
  const std::string first = writer->DescribeAlterConstraint(uk, &target, "", "", false);
  target.Validated = uk->Validated;
  target.Disabled = !uk->Disabled;
  target.Rely = !uk->Rely;
  const std::string second = writer->DescribeAlterConstraint(uk, &target, "", "", false);
  // The expected words are derived from the key's own fields, since the statement carries the
  // source's state. The test thus holds whatever state the fixture gives the key.
  const std::string name = uk->ConstraintName;
  const std::string validation = uk->Validated ? " VALIDATE" : " NOVALIDATE";
  const std::string state = uk->Disabled ? " DISABLE" : " ENABLE";
  const std::string rely = uk->Rely ? " RELY" : " NORELY";
  EXPECT_EQ(first, "ALTER TABLE \"HR\".\"EMPLOYEES\" MODIFY CONSTRAINT " + name + state + validation);
  EXPECT_EQ(second, "ALTER TABLE \"HR\".\"EMPLOYEES\" MODIFY CONSTRAINT " + name + rely + state);
  writer->AddStr(first, TEOC::teSemi);
  writer->AddStr(second, TEOC::teSemi);
  ExpectScriptsParse(TParseDialect::pdOracle, {{"key states", "writers", Text(*writer)}});
}

} // namespace
} // namespace orv::test
