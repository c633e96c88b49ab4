// Object types, code and its source, triggers, synonyms, sequences, materialized views and
// their logs, database links, log groups and dependencies from the recorded HR catalog.

#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_table.h"
#include "project/ora_options.h"

#include "oracle_hr_fixture.h"

namespace orv {
namespace {

using namespace test;

// Checks what the loader makes of the catalog's remaining object kinds, in two ways. Whole-catalog
// tests call LoadHR and inspect the finished model through lists, dictionaries and pointers
// between objects. Single-step tests call Prepare, add the recorded answers, then FreshSchema, and
// run one load step directly. That order matters: Prepare replaces connection and loader, and
// FreshSchema installs an empty schema and clears the sent statements. Tables, filters and an
// OnProcess handler a step needs therefore come after the call that would discard them. Return
// values, Alerts, Sent and the progress reports together show how a step ended.
class TOracleObjectsTest : public TOracleHRTest {};

TEST_F(TOracleObjectsTest, ObjectTypesKeepTheirElementTypesAndReachTheirColumns) {
  TOracleSchema& schema = LoadHR();
  // LoadHR returns the schema even if loading failed and leaves the outcome in ok. Stopping here
  // keeps the lookups below, where Named gives nullptr for a missing object, from being
  // dereferenced after a failed load.
  ASSERT_TRUE(ok) << Alerts();
  // A Null in a required column raises a "Value Assign" alert while the step still returns true,
  // so ok alone would not show it.
  EXPECT_EQ(Alerts().find("Value Assign"), std::string::npos) << Alerts();
  // A type with a body is listed twice by the catalog and loaded once.
  EXPECT_EQ(schema.UDTs().Count(), 9);
  auto* emp = Named<TOracleUDT>(schema.UDTs(), "EMP_T");
  // The dictionary is keyed by owner and name, whereas Named walks the list by bare name. Both
  // must end at the same object, so the second catalog row has not put another one beside it.
  EXPECT_EQ(schema.UDTs().GetDict("HR.EMP_T"), emp);
  EXPECT_TRUE(emp->Valid) << "the first of the two rows counts";
  EXPECT_EQ(emp->ID(), emp->OraID());

  struct TCase {
    const char* Name;
    const char* ElementOwner;
    const char* ElementName;
    int32_t RawSize;
    const char* Size;
  };
  // RawSize and the Size text are separate: a VARCHAR2 element of 25 gives 25 and "25", a NUMBER
  // element gives 22 but an empty text. An element that is itself an object type gives -1, and
  // ADDRESS_T, which has no element type, keeps 0 and empty names.
  for (const TCase& c : {TCase{"PHONE_LIST_T", "", "VARCHAR2", 25, "25"},
                         TCase{"NUM_LIST_T", "", "NUMBER", 22, ""},
                         TCase{"PROJECT_TAB_T", "HR", "PROJECT_T", -1, ""},
                         // Quoted, and listed first by the collection query: found by key.
                         TCase{"\"addr_list_t\"", "HR", "ADDRESS_T", -1, ""},
                         TCase{"ADDRESS_T", "", "", 0, ""}}) {
    SCOPED_TRACE(c.Name);
    auto* udt = Named<TOracleUDT>(schema.UDTs(), c.Name);
    ASSERT_NE(udt, nullptr);
    EXPECT_EQ(udt->ElementOwner, c.ElementOwner);
    EXPECT_EQ(udt->ElementName, c.ElementName);
    EXPECT_EQ(udt->RawSize(), c.RawSize);
    EXPECT_EQ(udt->Size(), c.Size);
  }
  EXPECT_EQ(Named<TOracleUDT>(schema.UDTs(), "NUM_LIST_T")->Precision, -1);
  auto* us = Named<TOracleUDT>(schema.UDTs(), "US_ADDRESS_T");
  EXPECT_EQ(us->SuperOwner, "HR");
  EXPECT_EQ(us->SuperName, "ADDRESS_T");

  auto* employees = Named<TOracleTable>(schema.Tables(), "EMPLOYEES");
  // Columns are matched by ColName, which is why this does not go through Named, whose comparison
  // uses GetName.
  const auto column = [&](const char* Name) {
    for (TObject* item : employees->Columns())
      if (auto* c = dynamic_cast<TOracleColumn*>(item); c->ColName == Name)
        return c;
    // The cast keeps both returns of the lambda at one type; a bare nullptr would deduce a
    // different return type and not compile.
    return static_cast<TOracleColumn*>(nullptr);
  };
  // These compare pointers, not names: a column has to refer to the very type object the schema's
  // list holds, be it a collection or an object type.
  EXPECT_EQ(column("PHONES")->UDT, Named<TOracleUDT>(schema.UDTs(), "PHONE_LIST_T"));
  EXPECT_EQ(column("PROJECTS")->UDT, Named<TOracleUDT>(schema.UDTs(), "PROJECT_TAB_T"));
  EXPECT_EQ(column("MGR")->UDT, emp);
}

TEST_F(TOracleObjectsTest, CodeObjectsTakeTheirSourceLessTheirKeyword) {
  TOracleSchema& schema = LoadHR();
  ASSERT_TRUE(ok) << Alerts();
  EXPECT_EQ(schema.Procedures().Count(), 3);
  auto* add_job = Named<TOracleStoredProcedure>(schema.Procedures(), "ADD_JOB");
  // Title is the first source line, keyword and line break included. Definition is the source with
  // the keyword's length cut off the front: "PROCEDURE add_job" less 9 characters leaves "
  // add_job", so the leading space belongs to the expected text.
  EXPECT_EQ(add_job->Title, "PROCEDURE add_job (p_id VARCHAR2)\n");
  EXPECT_EQ(add_job->Definition(), " add_job (p_id VARCHAR2)\nIS\nBEGIN\n  NULL;\nEND;");
  EXPECT_TRUE(add_job->Valid);
  EXPECT_TRUE(add_job->HasExtDef());
  EXPECT_FALSE(Named<TOracleStoredProcedure>(schema.Procedures(), "BAD_PROC")->Valid);
  // A keyword written in lower case is cut by its length all the same.
  auto* lower = Named<TOracleStoredProcedure>(schema.Procedures(), "LOWER_PROC");
  EXPECT_EQ(lower->Title, "procedure lower_proc is\n");
  EXPECT_EQ(lower->Definition(), " lower_proc is\nbegin null; end;");
  auto* get_sal = Named<TOracleUserFunction>(schema.Functions(), "GET_SAL");
  EXPECT_TRUE(get_sal->Valid) << "a Null status counts as valid";
  EXPECT_EQ(get_sal->Definition(), " get_sal(p_id NUMBER) RETURN NUMBER IS\nBEGIN\n  RETURN 1;\nEND;");

  // The package is the last specification and its body the first body of the source order.
  auto* package = Named<TOraclePackage>(schema.Packages(), "EMP_PKG");
  // Specification and body carry the same name and are told apart by the list they live in.
  auto* body = Named<TOraclePackageBody>(schema.PackageBodies(), "EMP_PKG");
  EXPECT_EQ(package->Definition(), " emp_pkg AS\n  PROCEDURE hire;\nEND emp_pkg;");
  EXPECT_EQ(body->Definition(), " emp_pkg AS\n  PROCEDURE hire IS BEGIN NULL; END;\nEND emp_pkg;");
  // Two ids are needed because the body depends on its specification: the dependency test expects
  // HR.EMP_PKG>HR.EMP_PKG, while an object depending on itself yields no entry.
  EXPECT_NE(package->OraID(), body->OraID());

  // An evolved type keeps its ALTER TYPE lines; its body goes to the same object.
  auto* emp = Named<TOracleUDT>(schema.UDTs(), "EMP_T");
  EXPECT_EQ(emp->Title, "TYPE emp_t AS OBJECT (id NUMBER, MEMBER FUNCTION age RETURN NUMBER)\n");
  EXPECT_EQ(emp->Definition(),
            " emp_t AS OBJECT (id NUMBER, MEMBER FUNCTION age RETURN NUMBER)\n"
            "alter type emp_t add attribute (name VARCHAR2(30)) cascade\n"
            "alter type emp_t add attribute (hired DATE) cascade");
  // The cut depends on the kind of source: the specification loses the 4 characters of "TYPE", the
  // body the 9 of "TYPE BODY". Both keep the space that follows, and each title keeps its keyword.
  EXPECT_EQ(emp->BodyTitle, "TYPE BODY emp_t AS\n");
  EXPECT_EQ(emp->TypeBody, " emp_t AS\n  MEMBER FUNCTION age RETURN NUMBER IS BEGIN RETURN 0; END;\nEND;");
  EXPECT_EQ(Named<TOracleUDT>(schema.UDTs(), "PROJECT_T")->Definition(), "") << "no source lines";
}

TEST_F(TOracleObjectsTest, TheObjectFilterLeavesKindsOutOfTheCodeQuery) {
  Prepare({});
  FreshSchema();
  // The filter names kinds to leave out. With package bodies excluded, the query's kind list
  // shrinks to the three recorded below; the answer has no rows, so the step has nothing to build
  // and just has to succeed.
  connect->SetObjFilter("\"{Package Body}\"");
  recorded->AddEntries({Answer(OracleProceduresQuery("'PROCEDURE', 'FUNCTION', 'PACKAGE'",
                                                     "NVL(objs.owner,'$') IN ('HR')"),
                               {"OBJECT_TYPE"}, {})});
  EXPECT_TRUE(loader->LoadProcedures()) << Alerts();
  // With all four code kinds excluded there is nothing to ask for, so the step succeeds without
  // sending a statement. The statements are cleared first because the previous run's query would
  // otherwise still be in Sent.
  connect->SetObjFilter("\"{Stored Procedure}\",{Function},{Package},\"{Package Body}\"");
  recorded->ClearStatements();
  EXPECT_TRUE(loader->LoadProcedures());
  EXPECT_TRUE(Sent().empty());
}

TEST_F(TOracleObjectsTest, TriggersAttachToTheirTablesViewsOrTheSchema) {
  TOracleSchema& schema = LoadHR();
  ASSERT_TRUE(ok) << Alerts();
  auto* employees = Named<TOracleTable>(schema.Tables(), "EMPLOYEES");
  ASSERT_EQ(employees->Triggers().Count(), 1);
  auto* audit = dynamic_cast<TOracleTrigger*>(employees->Triggers().Get(0));
  // Unlike procedures and packages, a trigger's definition keeps its leading keyword.
  EXPECT_EQ(audit->Definition(),
            "TRIGGER emp_audit_trg\nBEFORE INSERT ON employees\nFOR EACH ROW\n"
            "BEGIN\n  :new.hired := SYSTIMESTAMP;\nEND;");
  EXPECT_EQ(audit->TriggerOwner, TTriggerOwner::toTable);
  EXPECT_EQ(audit->OwnerName, "EMPLOYEES");
  EXPECT_TRUE(audit->Enabled);
  EXPECT_NE(audit->Modified(), 0);

  auto* view = Named<TOracleView>(schema.Views(), "EMP_DETAILS_VIEW");
  ASSERT_EQ(view->Triggers().Count(), 1);
  auto* instead = dynamic_cast<TOracleTrigger*>(view->Triggers().Get(0));
  // Enabled and Valid come from separate states: this trigger defaults to enabled and is
  // nevertheless invalid.
  EXPECT_TRUE(instead->Enabled) << "a Null status counts as enabled";
  EXPECT_FALSE(instead->Valid);

  // Triggers that belong to neither a table nor a view go to the schema's own list and take the
  // DDL trigger type, a logon trigger included.
  ASSERT_EQ(schema.DDLTriggers().Count(), 2);
  auto* logon = Named<TOracleTrigger>(schema.DDLTriggers(), "LOGON_TRG");
  EXPECT_EQ(logon->TriggerOwner, TTriggerOwner::toDB);
  EXPECT_EQ(logon->ObjectType(), TObjectType::otDDLTrigger);
  EXPECT_FALSE(logon->Enabled);
  EXPECT_EQ(Named<TOracleTrigger>(schema.DDLTriggers(), "SCHEMA_DDL_TRG")->ObjectType(),
            TObjectType::otDDLTrigger);
  // The trigger of a table not loaded is neither attached nor indexed.
  EXPECT_EQ(schema.Triggers().Count(), 4);
  // The four are one on EMPLOYEES, one on the view and two on the schema. Names are checked as
  // well, because a stray trigger in place of a proper one would leave the count unchanged.
  for (TObject* item : schema.Triggers())
    EXPECT_NE(dynamic_cast<TOracleTrigger*>(item)->GetName(), "GHOST_TRG");
}

TEST_F(TOracleObjectsTest, SynonymsAndSequencesKeepTheirTargetsAndLimitsAsText) {
  TOracleSchema& schema = LoadHR();
  ASSERT_TRUE(ok) << Alerts();
  // Joining the synonyms into one string checks names, targets, order and the absence of extra
  // entries in a single comparison.
  std::string synonyms;
  for (TObject* item : schema.Synonyms()) {
    auto* synonym = dynamic_cast<TOracleSynonym*>(item);
    synonyms += synonym->DisplayName() + "=" + synonym->Reference + ";";
  }
  // A row without its target owner is passed over; the link name stays as spelt.
  EXPECT_EQ(synonyms, "HR.AUDIT_SYN=HR.\"Audit Log\";HR.EMP=HR.EMPLOYEES;\"PUBLIC\".EMP_PUB=HR.EMPLOYEES;"
                      "HR.REMOTE_EMP=SALES.EMPLOYEES@Sales_Link.World;");
  // Limits are held as text because this maximum has more than the 19 digits a signed 64-bit
  // integer can hold; a numeric field would overflow or round it.
  auto* seq = dynamic_cast<TOracleSequence*>(schema.Sequences().GetDict("HR.EMP_SEQ"));
  ASSERT_NE(seq, nullptr);
  EXPECT_EQ(seq->MaxValue, "9999999999999999999999999999");
  EXPECT_EQ(seq->LastNumber, "207");
  auto* order = dynamic_cast<TOracleSequence*>(schema.Sequences().GetDict("HR.ORDER_SEQ"));
  EXPECT_TRUE(order->Cycle);
  EXPECT_FALSE(order->Order);
  EXPECT_EQ(order->IncValue, "10");

  // A Null limit is the version's default limit, with its alert.
  struct TCase {
    const char* Version;
    const char* Min;
    const char* Max;
  };
  // Two versions are run because the default limits differ: those of 11.1 are one digit longer
  // than those of 10.2. FreshSchema chooses the schema class by the server version given to
  // Prepare.
  for (const TCase& c : {TCase{"10.2.0.5.0", "-99999999999999999999999999", "999999999999999999999999999"},
                         TCase{"11.1.0.7.0", "-999999999999999999999999999", "9999999999999999999999999999"}}) {
    SCOPED_TRACE(c.Version);
    // The column names are arbitrary because the step reads the answer by position. The two Nulls
    // are the minimum and the maximum, which is also the order of their alerts.
    Prepare({Answer(OracleSequencesQuery("NVL(s.sequence_owner,'$') IN ('HR')"),
                    {"A", "B", "C", "D", "E", "F", "G", "H", "I"},
                    {{"S", "HR", "1", "<null>", "<null>", "N", "0", "Y", "1"}})},
            c.Version);
    TOracleSchema& fresh = FreshSchema();
    EXPECT_TRUE(loader->LoadSequences());
    auto* s = dynamic_cast<TOracleSequence*>(fresh.Sequences().Get(0));
    EXPECT_EQ(s->MinValue, c.Min);
    EXPECT_EQ(s->MaxValue, c.Max);
    EXPECT_TRUE(s->Order);
    EXPECT_EQ(Alerts(), "Within:Value Assign - Min value is null\nWithin:Value Assign - Max value is null\n");
  }
  // This continues on the loader of the last round. A kind that is filtered out ends its step with
  // success before a statement is sent, so Sent stays empty after both calls.
  connect->SetObjFilter("{Sequence},{Synonym}");
  recorded->ClearStatements();
  EXPECT_TRUE(loader->LoadSequences());
  EXPECT_TRUE(loader->LoadSynonyms());
  EXPECT_TRUE(Sent().empty());
}

TEST_F(TOracleObjectsTest, MaterializedViewsAndLogsTakeTheirOwnSchemasStorageTables) {
  TOracleSchema& schema = LoadHR();
  ASSERT_TRUE(ok) << Alerts();
  ASSERT_EQ(schema.MaterializedViews().Count(), 2) << "one without its container is dropped";
  // DEPT_MV and EMP_SAL_MV differ in build mode, refresh mode, refresh method, state and index
  // type. A mapping that returned one fixed value for any of these would fail on one of the two.
  auto* dept = Named<TOracleMaterializedView>(schema.MaterializedViews(), "DEPT_MV");
  EXPECT_EQ(dept->BuildMode, TBuildMode::bmPrebuilt);
  EXPECT_EQ(dept->RefreshMode, TRefreshMode::rmDemand);
  EXPECT_EQ(dept->RefreshMethod, TRefreshMethod::rmForce);
  EXPECT_EQ(dept->State, TMVState::mvNeedsCompile);
  EXPECT_EQ(dept->IndexType, TMVIndexType::miRowID);
  EXPECT_EQ(dept->NextRefresh, "SYSDATE + 1");
  // The container is the materialized view's own schema's table; HQ's table of that name stays.
  ASSERT_NE(dept->ContainerTable, nullptr);
  // The container is looked up by owner and name and then leaves the schema's table list for the
  // materialized view. HR.DEPT_MV is therefore absent from the dictionary below, and a search by
  // bare name finds the table of HQ.
  EXPECT_EQ(dept->ContainerTable->GetOwner(), "HR");
  auto* other = Named<TOracleTable>(schema.Tables(), "DEPT_MV");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->GetOwner(), "HQ");
  EXPECT_EQ(schema.Tables().GetDict("HR.DEPT_MV"), nullptr);

  auto* fast = Named<TOracleMaterializedView>(schema.MaterializedViews(), "EMP_SAL_MV");
  EXPECT_EQ(fast->RefreshMethod, TRefreshMethod::rmFast);
  EXPECT_EQ(fast->RefreshMode, TRefreshMode::rmCommit);
  EXPECT_EQ(fast->BuildMode, TBuildMode::bmImmediate) << "a Null build mode";
  EXPECT_EQ(fast->State, TMVState::mvValid) << "a Null state";
  EXPECT_TRUE(fast->RewriteEnabled);
  EXPECT_TRUE(fast->NoUseIndex);
  EXPECT_EQ(fast->IndexType, TMVIndexType::miPrimaryKey);
  EXPECT_EQ(fast->Definition(), "SELECT employee_id, salary FROM employees;");

  // A log whose storage table is not found in its own schema is dropped, which leaves one of the
  // recorded logs.
  ASSERT_EQ(schema.MaterializedViewLogs().Count(), 1);
  auto* log = dynamic_cast<TOracleMaterializedViewLog*>(schema.MaterializedViewLogs().Get(0));
  // The log is displayed under the name of the table it records, not of the table that stores it;
  // LogTable gives the latter.
  EXPECT_EQ(log->DisplayName(), "HR.EMPLOYEES");
  EXPECT_TRUE(log->PrimaryKey);
  EXPECT_FALSE(log->RowId);
  EXPECT_TRUE(log->Sequence);
  EXPECT_TRUE(log->IncludeNewValues);
  EXPECT_FALSE(log->CommitSCN);
  EXPECT_TRUE(log->PurgeAsynchronous);
  EXPECT_EQ(log->PurgeStart, "2024-05-01 02:30:00");
  EXPECT_EQ(log->PurgeInterval, "SYSDATE + 1/24");
  EXPECT_EQ(log->LogTable()->GetName(), "MLOG$_EMPLOYEES");
  EXPECT_TRUE(log->FilterColumns);
  // Another schema's table of the dropped log's name is not taken.
  EXPECT_NE(Named<TOracleTable>(schema.Tables(), "MLOG$_GHOST"), nullptr);
}

// A log's filter columns are a flag like the log's other settings: only the catalog's "YES"
// sets it.
TEST_F(TOracleObjectsTest, AMaterializedViewLogsFilterColumnsAreAFlag) {
  // The first member of a cell tells whether it is Null, so the last case is a real Null and not
  // an empty string. It has to give false just as "NO" does.
  const std::pair<db::TDbCell, bool> cases[] = {
      {{false, "YES"}, true}, {{false, "NO"}, false}, {{true, ""}, false}};
  for (const auto& [cell, flag] : cases) {
    SCOPED_TRACE(cell.Null ? "<null>" : cell.Data);
    // LoadHR reads the catalog file again in each round, so a changed cell does not carry over to
    // the next. The init-capture turns the structured binding into an ordinary reference, since
    // some compilers refuse to capture a binding directly.
    TOracleSchema& schema = LoadHR([&cell = cell](std::vector<db::TFixtureEntry>& Entries) {
      EntryStarting(Entries, "SELECT ml.log_owner").Rows[0][9] = cell;
    });
    ASSERT_TRUE(ok) << Alerts();
    ASSERT_EQ(schema.MaterializedViewLogs().Count(), 1);
    auto* log = dynamic_cast<TOracleMaterializedViewLog*>(schema.MaterializedViewLogs().Get(0));
    EXPECT_EQ(log->FilterColumns, flag);
  }
}

TEST_F(TOracleObjectsTest, DatabaseLinksKeepTheirDefinitionWithoutItsCredential) {
  TOracleSchema& schema = LoadHR();
  ASSERT_TRUE(ok) << Alerts();
  ASSERT_EQ(schema.DBLinks().Count(), 2);
  // The dot in the link's name makes it need quotes, and GetName returns the quoted form, so the
  // search text must contain them. PLAIN_LINK needs none.
  auto* sales = Named<TOracleDBLink>(schema.DBLinks(), "\"SALES_LINK.WORLD\"");
  ASSERT_NE(sales, nullptr);
  EXPECT_EQ(sales->GetOwner(), "HR") << "the connected user, upper-cased";
  EXPECT_EQ(sales->User, "SCOTT");
  EXPECT_EQ(sales->Host, "sales");
  // The replacement covers just the credential: the line breaks, the remote user and the USING
  // clause stay as the catalog gave them.
  EXPECT_EQ(sales->Definition(), "\n  CREATE DATABASE LINK \"SALES_LINK.WORLD\"\n   CONNECT TO \"SCOTT\" "
                                 "IDENTIFIED BY <password not loaded>\n   USING 'sales'");
  auto* plain = Named<TOracleDBLink>(schema.DBLinks(), "PLAIN_LINK");
  EXPECT_EQ(plain->Definition().find("s3cret"), std::string::npos) << plain->Definition();

  // The cases are a bare word after a lower-case keyword, a quoted word, a VALUES string and a
  // text without credential. Doubled quotes belong to the value: stopping at the second quote of
  // "p w""q" would leave "q" behind. VALUES goes together with its string, and the keyword's own
  // spelling is kept.
  const std::pair<const char*, const char*> ddls[] = {
      {"CONNECT TO A identified by pw USING 'x'", "CONNECT TO A identified by # USING 'x'"},
      {"IDENTIFIED BY \"p w\"\"q\" USING", "IDENTIFIED BY # USING"},
      {"IDENTIFIED BY VALUES 'a''b' USING", "IDENTIFIED BY # USING"},
      {"CONNECT TO CURRENT_USER USING 'x'", "CONNECT TO CURRENT_USER USING 'x'"}};
  for (const auto& [ddl, kept] : ddls)
    EXPECT_EQ(WithoutLinkCredential(ddl, "#"), kept);

  // With the DBA role every filtered owner's links are read.
  Prepare({Answer(OracleDBLinksQuery(true, "NVL(d.owner,'$') IN ('HR')"),
                  {"OWNER", "DB_LINK", "USERNAME", "HOST", "DEFINITION"},
                  {{"PUBLIC", "PUB_LINK", "<null>", "hq", "CREATE PUBLIC DATABASE LINK x"}})});
  // The DBA role selects the query across owners, and the link's owner is then taken from the row.
  // Without the role, as in the catalog load above, it is the connected user.
  TOracleSchema& fresh = FreshSchema(false, true);
  EXPECT_TRUE(loader->LoadDBLinks()) << Alerts();
  EXPECT_EQ(dynamic_cast<TOracleDBLink*>(fresh.DBLinks().Get(0))->GetOwner(), "\"PUBLIC\"")
      << "PUBLIC is a reserved word";
}

TEST_F(TOracleObjectsTest, LogGroupsAndDependenciesReachTheirLoadedObjects) {
  TOracleSchema& schema = LoadHR();
  ASSERT_TRUE(ok) << Alerts();
  auto* employees = Named<TOracleTable>(schema.Tables(), "EMPLOYEES");
  // The groups are asserted to be two before Get is called, as both positions are used below.
  ASSERT_EQ(employees->LogGroups().Count(), 2);
  auto* user_group = dynamic_cast<TOracleLogGroup*>(employees->LogGroups().Get(0));
  EXPECT_EQ(user_group->LogGroup, "EMP_LG");
  EXPECT_EQ(user_group->LogGroupType, TLogGroupType::lgUser);
  EXPECT_TRUE(user_group->Always);
  EXPECT_FALSE(user_group->Generated);
  // Each column is written as name, position and a sign for its Logging flag, so "FIRST_NAME:2-"
  // is a member of the group that is itself not logged.
  std::string columns;
  for (TObject* item : user_group->LogColumns()) {
    auto* column = dynamic_cast<TOracleLogColumn*>(item);
    columns += column->ColName + ":" + std::to_string(column->Position) + (column->Logging ? "+" : "-") + " ";
  }
  EXPECT_EQ(columns, "EMPLOYEE_ID:1+ FIRST_NAME:2- HIRED:3+ ");
  auto* pk_group = dynamic_cast<TOracleLogGroup*>(employees->LogGroups().Get(1));
  EXPECT_EQ(pk_group->LogGroupType, TLogGroupType::lgPrimaryKey);
  EXPECT_TRUE(pk_group->Generated);
  EXPECT_FALSE(pk_group->Always);
  // A generated group may come without columns and is still attached to its table.
  EXPECT_EQ(pk_group->LogColumns().Count(), 0);

  std::string dependencies;
  for (TObject* item : schema.DependencyList()) {
    auto* dependency = dynamic_cast<TDependency*>(item);
    dependencies += dependency->ReferencingName + ">" + dependency->ReferencedName + ";";
    // A dependency holds pointers to both objects as well as their ids, and the two must agree.
    // The referenced object's ID equals its OraID, so the stored id finds it by either.
    EXPECT_EQ(dependency->ReferencingID, dependency->ReferencingObject->OraID());
    EXPECT_EQ(dependency->DependencyID, dependency->ReferencedObject->OraID());
    EXPECT_EQ(dependency->ReferencedObject->ID(), dependency->ReferencedObject->OraID());
  }
  // Synonyms, SYS (in any case) and PUBLIC objects, objects not loaded and an object depending
  // on itself give none.
  EXPECT_EQ(dependencies, "HR.ADD_JOB>HR.EMP_SEQ;HR.EMP_AUDIT_TRG>HR.EMPLOYEES;"
                          "HR.EMP_DETAILS_VIEW>HR.EMPLOYEES;HR.EMP_PKG>HR.EMP_PKG;"
                          "HR.US_ADDRESS_T>HR.ADDRESS_T;");
}


// Each of the later catalog steps ends with its own report, and a failing statement fails it
// with its own alert.
TEST_F(TOracleObjectsTest, LaterStepsReportTheirEndAndTellTheirFailures) {
  // Lines is a function and not a ready text because the filter in the query comes from connect,
  // which does not exist when the table is built and is replaced by Prepare in each round. Calling
  // it after Prepare uses the current connection.
  struct TCase {
    const char* Final;
    const char* Failure;
    bool (TOracleLoad::*Run)();
    std::function<std::vector<std::string>()> Lines;
  };
  const std::vector<TCase> cases = {
      {"Loading Synonyms", "Load Synonyms", &TOracleLoad::LoadSynonyms,
       [&] { return OracleSynonymsQuery(connect->GetObjFilterQuery("s.synonym_name", "s.owner", "synonym")); }},
      {"Loading Sequences", "Load Sequences", &TOracleLoad::LoadSequences,
       [&] {
         return OracleSequencesQuery(connect->GetObjFilterQuery("s.sequence_name", "s.sequence_owner", "sequence"));
       }},
      {"Loading Materialized Views", "Load Materialized views", &TOracleLoad::LoadMaterializedViews,
       [&] {
         return OracleMaterializedViewsQuery(
             connect->GetObjFilterQuery("mv.mview_name", "mv.owner", "materialized view"));
       }},
      {"Loading Materialized View Logs", "Load MVLs", &TOracleLoad::LoadMaterializedViewLogs,
       [&] {
         // The statement varies with the server version, so this value must match Prepare's
         // default of 11.2.0.4.0. In the same way the false given to the link query matches the
         // DBARole that FreshSchema sets by default.
         return OracleMaterializedViewLogsQuery(TOracleVersion::svo11_2i,
                                                connect->GetObjFilterQuery("", "ml.log_owner", "materialized view"));
       }},
      {"Loading DB Links", "Load DB Links", &TOracleLoad::LoadDBLinks,
       [&] { return OracleDBLinksQuery(false, connect->GetObjFilterQuery("", "d.owner", "db link")); }},
      {"Loading Dependencies", "Load Deps", &TOracleLoad::LoadDependencies,
       [&] {
         return OracleDependenciesQuery(connect->GetObjFilterQuery("", "dep.owner", ""),
                                        connect->GetObjFilterQuery("", "dep.REFERENCED_OWNER", ""));
       }}};
  for (const TCase& c : cases)
    for (const bool fail : {false, true}) {
      SCOPED_TRACE(std::string(c.Final) + (fail ? " failing" : ""));
      Prepare({});
      db::TFixtureEntry answer = Answer(c.Lines(), {"A"}, {});
      // The entry keeps its statement and answers it with an error, so the failure arises when the
      // step runs its query and not earlier.
      if (fail)
        answer.Error = db::TDbErrorInfo{.Message = "ORA-00942: table or view does not exist"};
      recorded->AddEntries({answer});
      FreshSchema();
      std::vector<std::string> reports;
      // The handler is set after Prepare because it belongs to the loader created there.
      loader->OnProcess = [&](const std::string& Msg, int Pos, int Total, TRunStatus&) {
        reports.push_back(Msg + " " + std::to_string(Pos) + "/" + std::to_string(Total));
      };
      // The raw pointer is needed because unique_ptr has no ->* operator. The outer parentheses
      // are needed too, since a call binds tighter than ->*.
      EXPECT_EQ((loader.get()->*c.Run)(), !fail);
      if (fail) {
        // Searching backwards from position 0 tests for a prefix, so whatever the alert adds after
        // the error code is not compared. A failed step sends no final report either.
        EXPECT_EQ(Alerts().rfind(std::string("Within:") + c.Failure + " - ORA-00942", 0), 0u) << Alerts();
        EXPECT_TRUE(reports.empty());
      } else {
        EXPECT_EQ(Alerts(), "");
        // An empty answer gives no intermediate progress, so the closing 100/100 is the sole
        // report.
        EXPECT_EQ(reports, std::vector<std::string>{std::string(c.Final) + " 100/100"});
      }
    }
}


// Without tables the log groups step still runs its statement, passes rows of tables not loaded
// without an alert and ends with its report; a failing statement is told as "Load Log Groups".
TEST_F(TOracleObjectsTest, LogGroupsOfTablesNotLoadedPassSilentlyAndFailuresAreTold) {
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "failing" : "reading");
    Prepare({});
    // Nine columns of the same name suffice because log group rows are read by position.
    db::TFixtureEntry answer =
        Answer(OracleLogGroupsQuery(connect->GetObjFilterQuery("", "l.owner", "log group")),
               std::vector<std::string>(9, "C"),
               {{"HR", "GONE", "GONE_LG", "USER LOG GROUP", "ALWAYS", "USER NAME", "ID", "1", "LOG"}});
    if (fail)
      answer.Error = db::TDbErrorInfo{.Message = "ORA-00942: table or view does not exist"};
    recorded->AddEntries({answer});
    FreshSchema();
    std::vector<std::string> reports;
    loader->OnProcess = [&](const std::string& Msg, int Pos, int Total, TRunStatus&) {
      reports.push_back(Msg + " " + std::to_string(Pos) + "/" + std::to_string(Total));
    };
    EXPECT_EQ(loader->LoadLogGroups(), !fail);
    EXPECT_EQ(Sent().size(), 1u) << "the statement runs without tables too";
    if (fail) {
      EXPECT_EQ(Alerts().rfind("Within:Load Log Groups - ORA-00942", 0), 0u) << Alerts();
    } else {
      EXPECT_EQ(Alerts(), "");
      EXPECT_EQ(reports, std::vector<std::string>{"Loading Log Groups 100/100"});
    }
  }
}

// Nulls in log group rows give their alerts and the rows are still used: a row without owner
// or table names no table; a group without name or type (a user group then) keeps its column,
// which has neither name nor position.
TEST_F(TOracleObjectsTest, LogGroupRowsWithNullsTellEachMissingValue) {
  Prepare({});
  recorded->AddEntries(
      {Answer(OracleLogGroupsQuery(connect->GetObjFilterQuery("", "l.owner", "log group")),
              std::vector<std::string>(9, "C"),
              {{"<null>", "<null>", "LG", "USER LOG GROUP", "ALWAYS", "USER NAME", "ID", "1", "LOG"},
               {"HR", "T", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>"}})});
  // FreshSchema must come before the table is added, as it puts a new schema on the loader; a
  // table added earlier would be lost with the old one.
  TOracleSchema& schema = FreshSchema();
  auto table = std::make_unique<TOracleTable>();
  table->SetOwner("HR");
  table->SetName("T");
  // AddDict takes over the table, so the plain pointer is fetched before the move. The key has the
  // owner.name form by which the rows find their table: "HR" and "T" lead to "HR.T".
  TOracleTable* t = table.get();
  schema.Tables().AddDict("HR.T", std::move(table));
  ASSERT_TRUE(loader->LoadLogGroups()) << Alerts();
  // The alerts follow the rows, two for each. The second row's other Nulls raise none: with column
  // name and position both missing it describes a group without columns.
  EXPECT_EQ(Alerts(), "Within:Value Assign - Log group owner is null\n"
                      "Within:Value Assign - Log group owner name is null\n"
                      "Within:Value Assign - Log group name is null\n"
                      "Within:Value Assign - Log group type is null\n");
  ASSERT_EQ(t->LogGroups().Count(), 1);
  auto* group = dynamic_cast<TOracleLogGroup*>(t->LogGroups().Get(0));
  EXPECT_EQ(group->LogGroupType, TLogGroupType::lgUser);
  EXPECT_EQ(group->LogColumns().Count(), 0) << "a Null column is a group without columns";

  // A column row without name or position tells both.
  Prepare({});
  recorded->AddEntries(
      {Answer(OracleLogGroupsQuery(connect->GetObjFilterQuery("", "l.owner", "log group")),
              std::vector<std::string>(9, "C"),
              {{"HR", "T", "LG", "USER LOG GROUP", "ALWAYS", "USER NAME", "A", "<null>", "LOG"},
               {"HR", "T", "LG", "USER LOG GROUP", "ALWAYS", "USER NAME", "<null>", "2", "LOG"}})});
  // Prepare has replaced the loader together with the schema that owned the first table, so t must
  // not be used from here on and a second table is needed.
  TOracleSchema& again = FreshSchema();
  auto second = std::make_unique<TOracleTable>();
  second->SetOwner("HR");
  second->SetName("T");
  TOracleTable* t2 = second.get();
  again.Tables().AddDict("HR.T", std::move(second));
  ASSERT_TRUE(loader->LoadLogGroups()) << Alerts();
  // In each row just one of name and position is Null. That is enough to count as a column, so
  // both rows give an alert and both columns are kept.
  EXPECT_EQ(Alerts(), "Within:Value Assign - Log column position is null\n"
                      "Within:Value Assign - Log column name is null\n");
  ASSERT_EQ(t2->LogGroups().Count(), 1);
  EXPECT_EQ(dynamic_cast<TOracleLogGroup*>(t2->LogGroups().Get(0))->LogColumns().Count(), 2);
}

// A database link row without name or DDL tells both and is still kept.
TEST_F(TOracleObjectsTest, DatabaseLinkRowsWithNullsTellEachMissingValue) {
  Prepare({Answer(OracleDBLinksQuery(false, ""), {"OWNER", "DB_LINK", "USERNAME", "HOST", "DEFINITION"},
                  {{"<null>", "<null>", "<null>", "<null>", "<null>"}})});
  TOracleSchema& schema = FreshSchema(false, false);
  EXPECT_TRUE(loader->LoadDBLinks()) << Alerts();
  // The missing owner, user and host raise no alert; the owner falls back to the connected user,
  // in upper case.
  EXPECT_EQ(Alerts(), "Within:Value Assign - DB link name is null\n"
                      "Within:Value Assign - DB link ddl is null\n");
  ASSERT_EQ(schema.DBLinks().Count(), 1);
  EXPECT_EQ(dynamic_cast<TOracleDBLink*>(schema.DBLinks().Get(0))->GetOwner(), "HR");
}

// Progress comes every tenth table with log groups, against the number of tables; a cancel
// ends the step with False and no final report, keeping the groups attached before it. Rows
// reach their tables whatever the order of the table list.
TEST_F(TOracleObjectsTest, LogGroupProgressCountsTablesAndACancelEndsTheStep) {
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "reading");
    std::vector<std::vector<std::string>> rows;
    // One group per table makes the number of attached groups equal the number of tables done.
    // Two-digit numbers keep text order and number order alike, so T02 comes before T10.
    for (int i = 1; i <= 12; ++i)
      rows.push_back({"HR", fmt::format("T{:02}", i), fmt::format("LG{:02}", i), "USER LOG GROUP",
                      "ALWAYS", "USER NAME", "ID", "1", "LOG"});
    Prepare({});
    recorded->AddEntries(
        {Answer(OracleLogGroupsQuery(connect->GetObjFilterQuery("", "l.owner", "log group")),
                std::vector<std::string>(9, "C"), rows)});
    TOracleSchema& schema = FreshSchema();
    std::vector<TOracleTable*> tables;
    // The schema receives T12 first and T01 last, against the order of the rows. Inserting at the
    // front keeps the local vector ascending, so tables[9] is T10.
    for (int i = 12; i >= 1; --i) {
      auto table = std::make_unique<TOracleTable>();
      table->SetOwner("HR");
      table->SetName(fmt::format("T{:02}", i));
      tables.insert(tables.begin(), table.get());
      // The key is taken in its own statement because argument evaluation order is unspecified,
      // and the table could already have been moved away when DisplayName is called.
      const std::string key = table->DisplayName();
      schema.Tables().AddDict(key, std::move(table));
    }
    std::vector<std::string> reports;
    // The handler cancels through the Status reference. Testing for 10 of 12 hits the progress
    // report after the tenth table and lets the opening 0/12 pass.
    loader->OnProcess = [&](const std::string& Msg, int Pos, int Total, TRunStatus& Status) {
      reports.push_back(fmt::format("{} {}/{}", Msg, Pos, Total));
      if (cancel && Pos == 10 && Total == 12)
        Status = TRunStatus::rsCancel;
    };
    // The exact list of reports depends on the tick counter from Prepare, which advances by 1000
    // per call and so keeps reports from being throttled.
    EXPECT_EQ(loader->LoadLogGroups(), !cancel);
    std::vector<std::string> expected = {"Loading Log Groups 0/12", "Loading Log Groups 10/12"};
    if (!cancel)
      expected.push_back("Loading Log Groups 100/100");
    EXPECT_EQ(reports, expected);
    int attached = 0;
    for (TOracleTable* table : tables)
      attached += table->LogGroups().Count();
    // Cancelling at 10/12 leaves T01 to T10 with their groups, so ten are attached and LG10 at
    // index 9 is the last. The full run attaches twelve and ends with LG12 at index 11.
    EXPECT_EQ(attached, cancel ? 10 : 12);
    auto* last = dynamic_cast<TOracleLogGroup*>(tables[cancel ? 9 : 11]->LogGroups().Get(0));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->LogGroup, cancel ? "LG10" : "LG12");
  }
}

} // namespace
} // namespace orv
