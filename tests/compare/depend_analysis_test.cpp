// The complex dependency analysis on schemas built in the test: name resolution, model rows,
// schema rows, the schema item list, the Oracle merge and the alerts of unreadable definitions.

#include "compare/complex_depend_analysis.h"

#include "compare/compare_services.h"
#include "compare/depend_sorter_install.h"
#include "core/alert_list.h"
#include "core/base_list.h"
#include "core/hash_lookup3.h"
#include "core/string_list.h"
#include "model/column.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/mysql/mysql_definitions.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_table.h"
#include "model/sqlserver/sql_assembly.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_role.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_partition.h"
#include "model/sqlserver/sql_security.h"
#include "model/sqlserver/sql_sequence.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_udt.h"
#include "model/sqlserver/sql_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

// Creates an object, hands it to the list and returns a reference for further setup. Types that do
// not derive from TBaseDefinition, such as the tables, have no text to set, so Definition is
// dropped for them at compile time.
template <class T>
T& AddObject(TBaseList& List, int32_t ID, const std::string& Owner, const std::string& Name,
             const std::string& Definition = "") {
  auto object = std::make_unique<T>();
  object->SetID(ID);
  object->SetOwner(Owner);
  object->SetName(Name);
  if constexpr (std::is_base_of_v<TBaseDefinition, T>)
    object->SetDefinition(Definition);
  // Taken before the move, because `object` is null afterwards. The object itself stays where it
  // is on the heap, so the reference holds as long as the list keeps it.
  T& placed = *object;
  List.Add(std::move(object));
  return placed;
}

/// Every row of the complex list as "referencing>referenced:type[!]" ("!" when IgnoreID).
std::string Rows(const TBaseList& List) {
  std::string text;
  for (TObject* item : List) {
    // The cast is unchecked, so this helper may only be given lists whose items are TDependency
    // rows.
    auto* row = static_cast<TDependency*>(item);
    // The enumerator's name loses its first two letters: dtRole is shown as "Role".
    text += (text.empty() ? "" : ",") + row->ReferencingName + ">" + row->ReferencedName + ":" +
            std::string(EnumName(row->DependType)).substr(2) + (row->IgnoreID ? "!" : "");
  }
  return text;
}

std::string Items(const TStringList& List) {
  std::string text;
  for (int index = 0; index < List.Count(); ++index)
    text += (index ? "," : "") + List[index];
  return text;
}

// All three lists must exist after Load even when there is nothing to put in them.
// SchemaDependList is returned as a pointer, so it is checked for null before it is counted.
TEST(DependAnalysisTest, EmptySchemaGetsThreeEmptyLists) {
  TSQL2016Schema schema;
  TComplexDependAnalysis analysis(TLoadType::ltSQLServer);
  ASSERT_TRUE(analysis.Load(schema, nullptr, nullptr)) << analysis.ErrMsg();
  EXPECT_EQ(schema.ComplexDependencyList().Count(), 0);
  ASSERT_NE(schema.SchemaDependList(), nullptr);
  EXPECT_EQ(schema.SchemaDependList()->Count(), 0);
  EXPECT_EQ(schema.SchemaItemsList().Count(), 0);
}

// Names in a definition are resolved against the schema's objects. "Orders" has no owner in the
// view's text and becomes dbo.Orders, "Sales.Lines" keeps its own owner, and the aliases o and l
// give no rows.
TEST(DependAnalysisTest, SqlServerNamesResolveToObjects) {
  TSQL2016Schema schema;
  AddObject<TSQL2008Table>(schema.Tables(), 1, "dbo", "Orders");
  AddObject<TSQL2008Table>(schema.Tables(), 2, "Sales", "Lines");
  AddObject<TSQL2005View>(schema.Views(), 3, "dbo", "V1",
                          "CREATE VIEW dbo.V1 AS SELECT * FROM Orders o JOIN Sales.Lines l "
                          "ON l.id = o.id");
  // Calls itself: no row.
  AddObject<TSQL2005StoredProcedure>(schema.Procedures(), 4, "dbo", "P1",
                                     "CREATE PROCEDURE dbo.P1 AS EXEC dbo.P1; SELECT 1 FROM dbo.V1");
  // Two objects with one id but different names: a row that ignores the id.
  AddObject<TSQL2005StoredProcedure>(schema.Procedures(), 5, "dbo", "P2",
                                     "CREATE PROCEDURE dbo.P2 AS EXEC dbo.P3");
  // This has the same id as dbo.P2. By id alone the row from P2 to P3 would look like a procedure
  // calling itself, so the names decide, and the expected row carries the "!" mark.
  AddObject<TSQL2005StoredProcedure>(schema.Procedures(), 5, "dbo", "P3",
                                     "CREATE PROCEDURE dbo.P3 AS SELECT 1");
  TComplexDependAnalysis analysis(TLoadType::ltSQLServer);
  ASSERT_TRUE(analysis.Load(schema, nullptr, nullptr)) << analysis.ErrMsg();
  EXPECT_EQ(Rows(schema.ComplexDependencyList()),
            "dbo.V1>dbo.Orders:Std,dbo.V1>Sales.Lines:Std,dbo.P1>dbo.V1:Std,"
            "dbo.P2>dbo.P3:Std!");
  // The item list holds every object once, tables first, including dbo.P3, which depends on
  // nothing. It is not limited to names that appear in rows.
  EXPECT_EQ(Items(schema.SchemaItemsList()),
            "dbo.Orders,Sales.Lines,dbo.V1,dbo.P1,dbo.P2,dbo.P3");
}

// Most rows here come from links between model objects and not from parsed text: the foreign key,
// the column's type, its rule and the schema's principal. Each gives its own dependency type.
TEST(DependAnalysisTest, ModelRowsAndSchemaRows) {
  TSQL2016Schema schema;
  TDBSchema& sales = AddObject<TDBSchema>(schema.Schemas(), 100, "", "Sales");
  sales.SetPrincipal("R1");
  AddObject<TDBSchema>(schema.Schemas(), 101, "", "dbo");
  AddObject<TSQL2005Role>(schema.Roles(), 50, "", "R1");
  TSQL2005UDT& money = AddObject<TSQL2005UDT>(schema.UDTs(), 30, "dbo", "Money2");
  TSQL2008Table& b = AddObject<TSQL2008Table>(schema.Tables(), 2, "dbo", "B");
  TSQL2008Table& a = AddObject<TSQL2008Table>(schema.Tables(), 1, "Sales", "A");
  auto column = std::make_unique<TSQL2008Column>();
  column->ColName = "amount";
  column->UDT = &money;
  // The schema holds no rule object. The row to dbo.r_positive is made from these three column
  // fields alone.
  column->RuleID = 40;
  column->RuleOwner = "dbo";
  column->RuleName = "r_positive";
  a.Columns().Add(std::move(column));
  auto key = std::make_unique<TForeignKey>();
  key->KeyName = "FK_A_B";
  // The key points straight at the other table, so that table has to exist first; this is why B is
  // added before A.
  key->RefTable = &b;
  a.ForeignKeys().Add(std::move(key));
  // A trigger gives two kinds of row: a Trigger row to the table it belongs to, and a Std row to
  // dbo.B, which its text inserts into.
  AddObject<TSQL2005Trigger>(a.Triggers(), 60, "Sales", "trA",
                             "CREATE TRIGGER Sales.trA ON Sales.A AFTER INSERT AS "
                             "INSERT INTO dbo.B (x) SELECT 1");
  TComplexDependAnalysis analysis(TLoadType::ltSQLServer);
  ASSERT_TRUE(analysis.Load(schema, nullptr, nullptr)) << analysis.ErrMsg();
  EXPECT_EQ(Rows(schema.ComplexDependencyList()),
            "Sales.A>dbo.B:FK,Sales.A>dbo.Money2:UDT,Sales.A>dbo.r_positive:Rule,"
            "Sales.trA>Sales.A:Trigger,Sales.trA>dbo.B:Std,R1>Sales:Role");
  for (TObject* item : schema.ComplexDependencyList()) {
    auto* row = static_cast<TDependency*>(item);
    if (row->DependType == TDepType::dtRole) {
      // The role row refers to the schema "Sales", whose id is 100, and stores that id negated.
      // Code that looks up ReferencedID must allow for the sign on such rows.
      EXPECT_EQ(row->ReferencedID, -100);
    }
  }
  // Only the object in "Sales" gets a schema row; "dbo" is no namespace of its own.
  ASSERT_NE(schema.SchemaDependList(), nullptr);
  // The trigger Sales.trA has the same owner as the table but gets no schema row of its own.
  EXPECT_EQ(Rows(*schema.SchemaDependList()), "Sales.A>Sales:Schema");
}

// Covers rows made from fields of the model: a sequence refers to its type, and a partition scheme
// to its function by name.
TEST(DependAnalysisTest, SequencesPartitionsAndTableTypes) {
  TSQL2016Schema schema;
  AddObject<TSQL2005UDT>(schema.UDTs(), 10, "dbo", "MyInt");
  AddObject<TSQL2005UDT>(schema.UDTs(), 11, "dbo", "tt");
  TSequence& user_typed = AddObject<TSequence>(schema.Sequences(), 20, "dbo", "s1");
  // For a user-defined type, UserType holds the type's owner and SysType its name, so the two
  // together give dbo.MyInt.
  user_typed.UserType = "dbo";
  user_typed.SysType = "MyInt";
  TSequence& sys_typed = AddObject<TSequence>(schema.Sequences(), 21, "dbo", "s2");
  // With "sys" as the owner the type is built in, and the sequence gets no row.
  sys_typed.UserType = "sys";
  sys_typed.SysType = "int";
  AddObject<TPartitionFunction>(schema.PartitionFunctions(), 30, "", "pf1");
  AddObject<TPartitionScheme>(schema.PartitionSchemes(), 31, "", "ps1").FunctionName = "pf1";
  // A name no list holds but a table type's: a plain row to that type.
  AddObject<TSQL2005StoredProcedure>(schema.Procedures(), 40, "dbo", "P",
                                     "CREATE PROCEDURE dbo.P AS SELECT * FROM tt");
  TComplexDependAnalysis analysis(TLoadType::ltSQLServer);
  ASSERT_TRUE(analysis.Load(schema, nullptr, nullptr)) << analysis.ErrMsg();
  // The row read from the procedure's text comes first. The partition scheme and the sequence
  // follow in that order, because their mapping passes run after the definitions have been read.
  EXPECT_EQ(Rows(schema.ComplexDependencyList()),
            "dbo.P>dbo.tt:Std,ps1>pf1:Std,dbo.s1>dbo.MyInt:UDT");
}

// The extractor records a column encryption key's master key among its columns; the analysis
// reads those as the key's dependencies, so the master key is created first and dropped last.
TEST(DependAnalysisTest, ColumnEncryptionKeyDependsOnItsMasterKey) {
  TSQL2016Schema schema;
  AddObject<TColumnMasterKey>(schema.ColMasterKeys(), 50, "", "cmk1",
                              "CREATE COLUMN MASTER KEY cmk1 WITH (KEY_STORE_PROVIDER_NAME = "
                              "'MSSQL_CERTIFICATE_STORE', KEY_PATH = 'CurrentUser/My/AB')");
  AddObject<TColumnEncKey>(schema.ColEncKeys(), 51, "", "cek",
                           "CREATE COLUMN ENCRYPTION KEY cek WITH VALUES (COLUMN_MASTER_KEY = cmk1, "
                           "ALGORITHM = 'RSA_OAEP', ENCRYPTED_VALUE = 0x01)");
  TComplexDependAnalysis analysis(TLoadType::ltSQLServer);
  ASSERT_TRUE(analysis.Load(schema, nullptr, nullptr)) << analysis.ErrMsg();
  // The master key is named without quotes and is the only name that gives a row. The provider,
  // the path and the algorithm are string literals and give none.
  EXPECT_EQ(Rows(schema.ComplexDependencyList()), "cek>cmk1:Std");
}

// In PKG.PROC the first part is a package and not an owner. The call resolves to the package as a
// whole, with the owner HR added, since the analysis has no row for a single member.
TEST(DependAnalysisTest, OraclePackageMemberResolvesToPackage) {
  TOracle12Schema schema;
  AddObject<TOraclePackage>(schema.Packages(), 0, "HR", "PKG");
  AddObject<TOracleStoredProcedure>(schema.Procedures(), 0, "HR", "P",
                                    "CREATE PROCEDURE P AS BEGIN PKG.PROC(1); END;");
  TComplexDependAnalysis analysis(TLoadType::ltOracle);
  ASSERT_TRUE(analysis.Load(schema, nullptr, nullptr)) << analysis.ErrMsg();
  EXPECT_EQ(Rows(schema.ComplexDependencyList()), "HR.P>HR.PKG:Std");
  auto* row = static_cast<TDependency*>(schema.ComplexDependencyList().First());
  // An Oracle object without an id is numbered by the lookup3 hash of its upper-cased name's
  // UTF-16 bytes, the number the catalog rows of the same object carry.
  EXPECT_EQ(row->ReferencedID, static_cast<std::int32_t>(Hash::Lookup3Utf16("HR.PKG", 0)));
  EXPECT_EQ(row->ReferencingID, static_cast<std::int32_t>(Hash::Lookup3Utf16("HR.P", 0)));
}

TEST(DependAnalysisTest, OracleCatalogRowsMergeOnce) {
  TOracle12Schema schema;
  AddObject<TOracleTable>(schema.Tables(), 0, "HR", "EMP");
  AddObject<TOracleView>(schema.Views(), 0, "HR", "V", "CREATE VIEW V AS SELECT * FROM EMP");
  // Adds a catalog row that carries names only, without ids or a dependency type, so the merge has
  // just the names to compare.
  auto catalog_row = [&](const std::string& From, const std::string& To) {
    auto row = std::make_unique<TDependency>();
    row->ReferencingName = From;
    row->ReferencedName = To;
    schema.DependencyList().Add(std::move(row));
  };
  catalog_row("hr.v", "hr.emp");  // also found by parsing
  catalog_row("HR.X", "HR.EMP");  // only in the catalog
  TComplexDependAnalysis analysis(TLoadType::ltOracle);
  ASSERT_TRUE(analysis.Load(schema, nullptr, nullptr)) << analysis.ErrMsg();
  // HR.X is no object of this schema, yet its catalog row is kept: the merge does not drop a row
  // because its object is unknown.
  EXPECT_EQ(Rows(schema.ComplexDependencyList()), "HR.V>HR.EMP:Std,HR.X>HR.EMP:Std");
  // The merge empties the catalog list, so after Load its rows are found in the complex list only.
  EXPECT_EQ(schema.DependencyList().Count(), 0);
}

// The list keeps the first occurrence of each name and the order of arrival. Of the five calls,
// the repeated "dbo.A" and the blank name add nothing, which leaves three entries.
TEST(DependAnalysisTest, SchemaItemListNumbersEachNameOnce) {
  TComplexDependAnalysis analysis(TLoadType::ltSQLServer);
  for (const char* name : {"dbo.A", "dbo.B", "dbo.A", "  ", "dbo.C"})
    analysis.RegisterSchemaItem(name);
  EXPECT_EQ(analysis.SchemaItemList(), (std::vector<std::string>{"dbo.A", "dbo.B", "dbo.C"}));
  // FNV-1a of the UTF-16LE bytes, checked against the published offset basis and "a".
  EXPECT_EQ(TComplexDependAnalysis::SchemaItemHash(""), 0x811c9dc5u);
  // In UTF-16LE "a" is the bytes 61 00. The first byte takes the hash from 0x811c9dc5 to
  // 0xe40c292c, and the zero byte adds one more multiplication, giving 0x2b24d044. Hashing the
  // single byte would stop at the earlier value.
  EXPECT_EQ(TComplexDependAnalysis::SchemaItemHash("a"), 0x2b24d044u);
}

// The first check makes sure the two names still collide. If the hash function changed they might
// not, and the rest of the test would no longer prove anything.
TEST(DependAnalysisTest, NamesWithEqualHashesAreBothKept) {
  // Two names whose FNV-1a hashes are equal: neither object may go missing from the sorters.
  ASSERT_EQ(TComplexDependAnalysis::SchemaItemHash("dbo.T54732"),
            TComplexDependAnalysis::SchemaItemHash("dbo.T1655880"));
  TComplexDependAnalysis analysis(TLoadType::ltSQLServer);
  analysis.RegisterSchemaItem("dbo.T54732");
  // The hash is already taken by another name, so the texts must be compared before this one is
  // treated as a repeat. The next call is a true repeat and adds nothing.
  analysis.RegisterSchemaItem("dbo.T1655880");
  analysis.RegisterSchemaItem("dbo.T54732");
  EXPECT_EQ(analysis.SchemaItemList(), (std::vector<std::string>{"dbo.T54732", "dbo.T1655880"}));
}

// A definition that cannot be parsed costs only its own rows. Load still returns true, and the
// failure is told as an alert on the schema, marked esFatal even though the analysis as a whole
// succeeded.
TEST(DependAnalysisTest, UnreadableDefinitionBecomesAlertAndAnalysisGoesOn) {
  TSQL2016Schema schema;
  AddObject<TSQL2008Table>(schema.Tables(), 1, "dbo", "T");
  // The loop below opens 2000 nested calls and closes none, which is a text the parser gives up
  // on.
  std::string deep = "CREATE PROCEDURE dbo.P1 AS SELECT ";
  for (int index = 0; index < 2000; ++index)
    deep += "f(";
  AddObject<TSQL2005StoredProcedure>(schema.Procedures(), 2, "dbo", "P1", deep);
  // This comes after the broken procedure in the list, so its row proves that the analysis went on
  // past the error.
  AddObject<TSQL2005StoredProcedure>(schema.Procedures(), 3, "dbo", "P2",
                                     "CREATE PROCEDURE dbo.P2 AS SELECT * FROM T");
  TComplexDependAnalysis analysis(TLoadType::ltSQLServer);
  ASSERT_TRUE(analysis.Load(schema, nullptr, nullptr)) << analysis.ErrMsg();
  EXPECT_EQ(Rows(schema.ComplexDependencyList()), "dbo.P2>dbo.T:Std");
  // Has to be an ASSERT, since the next line reads the first alert.
  ASSERT_EQ(schema.SchemaAlerts().Count(), 1);
  const auto* alert = static_cast<const TAlertListItem*>(schema.SchemaAlerts().Items(0));
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->AlertType, TErrorState::esFatal);
  // Only the start of the message is fixed here; what follows "Err: " is the parser's own text.
  EXPECT_EQ(alert->Msg.rfind("Cannot parse dbo.P1 due to error. Err: ", 0), 0u)
      << alert->Msg;
}

// A reading the extractor stops at an error of its own (not an exception) is told too, and the
// names found before the error still give their rows.
TEST(DependAnalysisTest, AReadingStoppedByTheExtractorIsTold) {
  TSQL2016Schema schema;
  AddObject<TSQL2008Table>(schema.Tables(), 1, "dbo", "T");
  // The SELECT stands before the CREATE INDEX statement that lacks its ON. dbo.T has therefore
  // been recorded by the time reading stops, and its row is kept.
  AddObject<TSQL2005StoredProcedure>(
      schema.Procedures(), 2, "dbo", "P1",
      "CREATE PROCEDURE dbo.P1 AS SELECT * FROM dbo.T; CREATE INDEX IX dbo.T (A)");
  TComplexDependAnalysis analysis(TLoadType::ltSQLServer);
  ASSERT_TRUE(analysis.Load(schema, nullptr, nullptr)) << analysis.ErrMsg();
  EXPECT_EQ(Rows(schema.ComplexDependencyList()), "dbo.P1>dbo.T:Std");
  ASSERT_EQ(schema.SchemaAlerts().Count(), 1);
  const auto* alert = static_cast<const TAlertListItem*>(schema.SchemaAlerts().Items(0));
  EXPECT_EQ(alert->AlertType, TErrorState::esFatal);
  EXPECT_EQ(alert->Msg, "Cannot parse dbo.P1 due to error. Err: Expected ON in Create Index");
}

// Each kind of text that cannot be read is told in its own words, and the analysis reads the
// rest: a view, a view's trigger, a table's probe of its parts and a table's trigger.
TEST(DependAnalysisTest, EachKindOfUnreadableTextIsToldInItsOwnWords) {
  std::string deep;
  for (int index = 0; index < 2000; ++index)
    deep += "f(";
  TSQL2016Schema schema;
  TSQL2008Table& table = AddObject<TSQL2008Table>(schema.Tables(), 1, "dbo", "T");
  auto column = std::make_unique<TSQL2008Column>();
  column->ColName = "c";
  column->Computed = true;
  // A computed column's expression is part of the text the analysis builds to probe a table, so an
  // unreadable expression makes the table itself fail and not a routine.
  column->SetComputedValue(deep);
  table.Columns().Add(std::move(column));
  AddObject<TSQL2005Trigger>(table.Triggers(), 2, "dbo", "TT",
                             "CREATE TRIGGER dbo.TT ON dbo.T AFTER INSERT AS SELECT " + deep);
  TSQL2012View& view = AddObject<TSQL2012View>(schema.Views(), 3, "dbo", "V",
                                               "CREATE VIEW dbo.V AS SELECT " + deep);
  AddObject<TSQL2005Trigger>(view.Triggers(), 4, "dbo", "VT",
                             "CREATE TRIGGER dbo.VT ON dbo.V INSTEAD OF INSERT AS SELECT " + deep);
  AddObject<TSQL2005StoredProcedure>(schema.Procedures(), 5, "dbo", "P",
                                     "CREATE PROCEDURE dbo.P AS SELECT * FROM dbo.T");
  TComplexDependAnalysis analysis(TLoadType::ltSQLServer);
  ASSERT_TRUE(analysis.Load(schema, nullptr, nullptr)) << analysis.ErrMsg();
  std::vector<std::string> alerts;
  for (int alert_idx = 0; alert_idx < schema.SchemaAlerts().Count(); ++alert_idx) {
    const std::string& text = schema.SchemaAlerts().Items(alert_idx)->Msg;
    // Cuts each alert before the parser's own words. A text without " Err: " is kept whole,
    // because find then returns npos and substr takes everything.
    alerts.push_back(text.substr(0, text.find(" Err: ")));
  }
  // The view and its trigger come before the table and its trigger although the table was added
  // first: the view pass runs before the table pass.
  EXPECT_EQ(alerts, (std::vector<std::string>{"Cannot parse view dbo.V due to error.",
                                              "Cannot parse View Trigger dbo.VT due to error.",
                                              "Cannot parse table dbo.T due to error.",
                                              "Cannot parse Table Trigger dbo.TT due to error."}));
  // Looks for the one row instead of comparing the whole list, since the broken objects may give
  // rows of their own.
  EXPECT_EQ(Rows(schema.ComplexDependencyList()).find("dbo.P>dbo.T:Std") != std::string::npos,
            true)
      << Rows(schema.ComplexDependencyList());
}

// Unlike an unreadable definition, a broken model ends the analysis: Load returns false and ErrMsg
// names the pass and the step that failed.
TEST(DependAnalysisTest, FailedPassStopsWithItsOwnText) {
  TSQL2016Schema schema;
  AddObject<TSQL2008Table>(schema.Tables(), 1, "dbo", "T");
  TSQL2012View& view = AddObject<TSQL2012View>(schema.Views(), 2, "dbo", "V",
                                               "CREATE VIEW dbo.V AS SELECT a FROM dbo.T");
  // An index column of the wrong kind is a broken model, not a definition that fails to read.
  auto index = std::make_unique<TIndex>();
  // The column list accepts this object when it is added; the wrong class is noticed only when the
  // view pass reads the index.
  index->Columns().Add(std::make_unique<TSQL2008Column>());
  view.Indexes().Add(std::move(index));
  TComplexDependAnalysis analysis(TLoadType::ltSQLServer);
  EXPECT_FALSE(analysis.Load(schema, nullptr, nullptr));
  EXPECT_EQ(analysis.ErrMsg(),
            "CA Process View List:Get View Index info you have a problem with col type for index");
  // The schema keeps what it had.
  EXPECT_EQ(schema.ComplexDependencyList().Count(), 0);
  // Results are handed to the schema in the last step of the analysis, so a run that stops earlier
  // leaves these lists untouched.
  EXPECT_EQ(schema.SchemaItemsList().Count(), 0);
}

// The analysis records each step in its own trace as the step starts: the passes a schema's
// dialect runs, in order, and a stopped analysis ends its trace at the pass that stopped it.
TEST(DependAnalysisTest, TheTraceNamesEachStepTheAnalysisRan) {
  using T = TDependAnalysisTrace;
  // SQL Server has the longest sequence, with a second pass of name lists and passes for the kinds
  // of object that the other two dialects lack.
  const std::vector<T> sql_server = {
      T::trLoad, T::trNameLists, T::trNameLists2005, T::trDefinitions, T::trAssemblies,
      T::trSecurityPolicies, T::trViews, T::trProcedures, T::trFunctions, T::trDDLTriggers,
      T::trUDTs, T::trContracts, T::trQueues, T::trServices, T::trRoutes,
      T::trRemoteServiceBindings, T::trColumnMasterKeys, T::trColumnEncryptionKeys, T::trTables,
      T::trSortReferences, T::trMapping, T::trMapTables, T::trMapFunctions, T::trMapDataTypes,
      T::trSQLServerMapping, T::trMapPartitionSchemes, T::trMapSequences, T::trMapRoles,
      T::trRoleRows, T::trRemoveDuplicates, T::trHandOver};
  // Only Oracle has the package and materialized view passes, and the step that merges the
  // catalog's rows. That merge comes before duplicates are removed, so a pair found twice can
  // still be reduced to one.
  const std::vector<T> oracle = {
      T::trLoad, T::trNameLists, T::trDefinitions, T::trViews, T::trProcedures, T::trFunctions,
      T::trDDLTriggers, T::trUDTs, T::trOraclePackages, T::trOraclePackageBodies,
      T::trOracleMaterializedViews, T::trTables, T::trSortReferences, T::trMapping,
      T::trMapTables, T::trMapFunctions, T::trMapDataTypes, T::trMergeCatalogRows,
      T::trRemoveDuplicates, T::trHandOver};
  const std::vector<T> mysql = {
      T::trLoad, T::trNameLists, T::trDefinitions, T::trViews, T::trProcedures, T::trFunctions,
      T::trDDLTriggers, T::trUDTs, T::trTables, T::trSortReferences, T::trMapping,
      T::trMapTables, T::trMapFunctions, T::trMapDataTypes, T::trRemoveDuplicates,
      T::trHandOver};
  // The same steps as the full SQL Server run as far as the view pass. Then trStopped takes the
  // place of everything left, including the hand-over.
  const std::vector<T> stopped = {T::trLoad, T::trNameLists, T::trNameLists2005,
                                  T::trDefinitions, T::trAssemblies, T::trSecurityPolicies,
                                  T::trViews, T::trStopped};
  // These three schemas are empty, so the trace shows that a step is recorded when it starts,
  // whether or not it finds anything to work on.
  TSQL2016Schema sql_schema;
  TOracle12Schema oracle_schema;
  TMySQLSchema mysql_schema;
  // A view index column of the wrong kind stops the view pass.
  TSQL2016Schema broken;
  TSQL2012View& view = AddObject<TSQL2012View>(broken.Views(), 2, "dbo", "V",
                                               "CREATE VIEW dbo.V AS SELECT 1 AS a");
  auto index = std::make_unique<TIndex>();
  index->Columns().Add(std::make_unique<TSQL2008Column>());
  view.Indexes().Add(std::move(index));
  // The cases hold references, so the schemas and the expected lists are locals declared above
  // them and outlive the loop.
  struct TCase {
    const char* Name;
    TSchema& Schema;
    TLoadType Language;
    const std::vector<T>& Expected;
  } cases[] = {
      {"SQL Server 2016", sql_schema, TLoadType::ltSQLServer, sql_server},
      {"Oracle", oracle_schema, TLoadType::ltOracle, oracle},
      {"MySQL", mysql_schema, TLoadType::ltMySQL, mysql},
      {"stopped in the view pass", broken, TLoadType::ltSQLServer, stopped},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TComplexDependAnalysis analysis(c.Language);
    // The expected answer follows from the last step: a run that reaches trHandOver returns true,
    // and one that ends in trStopped returns false.
    EXPECT_EQ(analysis.Load(c.Schema, nullptr, nullptr), c.Expected.back() == T::trHandOver)
        << analysis.ErrMsg();
    // The log stores plain integers, so the step ids are cast before the two lists are compared.
    TAI expected;
    for (const T id : c.Expected)
      expected.push_back(static_cast<std::int32_t>(id));
    EXPECT_EQ(analysis.THLog, expected);
  }
}

// A step that fails softly leaves the analysis running with fewer rows; its text must reach
// the user, not stay in a field nobody reads once Load has answered True.
TEST(DependAnalysisTest, SoftFailureTextBecomesAWarning) {
  TSQL2016Schema schema;
  AddObject<TSQL2008Table>(schema.Tables(), 1, "dbo", "T");
  TComplexDependAnalysis analysis(TLoadType::ltSQLServer);
  // Puts a text in place before the run, as a soft failure inside it would. Load must not clear it
  // and must still return true.
  analysis.SetErrMsg("CA Save Dep 1: out of memory");
  ASSERT_TRUE(analysis.Load(schema, nullptr, nullptr));
  ASSERT_EQ(schema.SchemaAlerts().Count(), 1);
  const TAlertListItem& alert = *schema.SchemaAlerts().Items(0);
  EXPECT_EQ(alert.Header, "Analysis");
  // A warning and not esFatal: the analysis finished, and the user is told only that some rows may
  // be missing.
  EXPECT_EQ(alert.AlertType, TErrorState::esWarning);
  EXPECT_EQ(alert.Msg, "Some dependencies could not be analysed: CA Save Dep 1: out of memory. "
                       "Scripts may not order dependent objects correctly.");

  // The opposite case: without an error text no alert may be raised, or each clean run would warn
  // the user.
  TSQL2016Schema clean;
  TComplexDependAnalysis quiet(TLoadType::ltSQLServer);
  ASSERT_TRUE(quiet.Load(clean, nullptr, nullptr));
  EXPECT_EQ(clean.SchemaAlerts().Count(), 0) << "a clean analysis raises nothing";
}

// A table's own text is a probe of its storage and expressions: an index on a partition scheme
// and a computed column give their rows, an index on PRIMARY none; a table with nothing to
// probe still has its triggers read. A CLR routine depends on the assembly it is made from.
TEST(DependAnalysisTest, TableProbesAndClrRoutinesGiveTheirRows) {
  TSQL2016Schema schema;
  AddObject<TPartitionFunction>(schema.PartitionFunctions(), 30, "", "pf1");
  // The scheme's name is used below as an index group, which is how the table comes to depend on
  // it.
  AddObject<TPartitionScheme>(schema.PartitionSchemes(), 31, "", "ps1").FunctionName = "pf1";
  AddObject<TSQL2005UserFunction>(schema.Functions(), 40, "dbo", "fnTax",
                                  "CREATE FUNCTION dbo.fnTax (@a int) RETURNS int AS BEGIN "
                                  "RETURN @a END");
  AddObject<TAssembly>(schema.Assemblies(), 50, "", "Asm");
  TSQL2008Table& probed = AddObject<TSQL2008Table>(schema.Tables(), 1, "dbo", "T");
  // The two indexes differ only in their name and group. "ps1" matches a partition scheme and
  // gives dbo.T>ps1, while "PRIMARY" must not appear in any row.
  for (const char* group : {"ps1", "PRIMARY"}) {
    auto index = std::make_unique<TSQLIndex>();
    index->SetIndexName(std::string("ix_") + group);
    index->IndexGroup = group;
    probed.Indexes().Add(std::move(index));
  }
  auto computed = std::make_unique<TSQL2008Column>();
  computed->ColName = "net";
  computed->Computed = true;
  // The brackets are dropped when the name is resolved, so [dbo].[fnTax] gives dbo.fnTax. The
  // argument [amount] is a column and no row is expected for it.
  computed->SetComputedValue("([dbo].[fnTax]([amount]))");
  probed.Columns().Add(std::move(computed));
  // This table has no columns or indexes, so there is nothing to probe. Its trigger must still
  // give the rows to dbo.T and dbo.U.
  TSQL2008Table& plain = AddObject<TSQL2008Table>(schema.Tables(), 2, "dbo", "U");
  AddObject<TSQL2005Trigger>(plain.Triggers(), 60, "dbo", "trU",
                             "CREATE TRIGGER dbo.trU ON dbo.U AFTER INSERT AS "
                             "INSERT INTO dbo.T (net) SELECT 1");
  TSQL2005StoredProcedure& clr = AddObject<TSQL2005StoredProcedure>(
      schema.Procedures(), 70, "dbo", "clrP",
      "CREATE PROCEDURE dbo.clrP AS EXTERNAL NAME [Asm].[Cls].[Meth]");
  // The routine is marked as CLR and names its assembly, and the expected row goes to that
  // assembly, Asm, and not to the class or method in the text.
  clr.ProcedureType = TProcedureType::ptCLR;
  clr.Assembly = "Asm";
  TComplexDependAnalysis analysis(TLoadType::ltSQLServer);
  ASSERT_TRUE(analysis.Load(schema, nullptr, nullptr)) << analysis.ErrMsg();
  const std::string rows = Rows(schema.ComplexDependencyList());
  // Each row is searched for on its own, so the check does not depend on their order or on further
  // rows.
  for (const char* row : {"dbo.T>ps1:Std", "dbo.T>dbo.fnTax:Std", "dbo.trU>dbo.T:Std",
                          "dbo.trU>dbo.U:Trigger", "dbo.clrP>Asm:Std"})
    EXPECT_NE(rows.find(row), std::string::npos) << row << " in " << rows;
  EXPECT_EQ(rows.find("PRIMARY"), std::string::npos) << rows;
  // The closing ">" matters: "dbo.trU>dbo.U:Trigger" contains dbo.U as the referenced side, but
  // only a row that starts from the table would contain "dbo.U>".
  EXPECT_EQ(rows.find("dbo.U>"), std::string::npos) << rows;
}

// A closing bracket inside a bracketed name has to be doubled, or the name would end at "odd". The
// probe text must quote it that way and the reader must undo it for the name to match again.
TEST(DependAnalysisTest, ProbeNamesWithClosingBracketResolve) {
  TSQL2016Schema schema;
  TSQL2008Table& table = AddObject<TSQL2008Table>(schema.Tables(), 1, "dbo", "T");
  AddObject<TSQL2008Table>(schema.Tables(), 2, "dbo", "odd]name");
  auto column = std::make_unique<TSQL2008Column>();
  column->ColName = "c";
  column->RuleID = 7;
  column->RuleOwner = "dbo";
  // The rule carries the same name as the second table, so the name read back from the probe finds
  // an object in the name lists and gives a Std row.
  column->RuleName = "odd]name";
  table.Columns().Add(std::move(column));
  TComplexDependAnalysis analysis(TLoadType::ltSQLServer);
  ASSERT_TRUE(analysis.Load(schema, nullptr, nullptr)) << analysis.ErrMsg();
  EXPECT_NE(Rows(schema.ComplexDependencyList()).find("dbo.T>dbo.odd]name:Std"),
            std::string::npos)
      << Rows(schema.ComplexDependencyList());
}

// MySQL objects have no owner here, so a name is stored without a dot. The back-quotes and the
// database `shop` are removed from the reference, and the three-part column name
// `shop`.`orders`.`id` gives no second row.
TEST(DependAnalysisTest, MySqlNamesLoseQuotesAndDatabase) {
  TMySQLSchema schema;
  AddObject<TMySQLTable>(schema.Tables(), 1, "", "orders");
  AddObject<TMySQLView>(schema.Views(), 2, "", "v_orders",
                        "select `shop`.`orders`.`id` AS `id` from `shop`.`orders`");
  TComplexDependAnalysis analysis(TLoadType::ltMySQL);
  ASSERT_TRUE(analysis.Load(schema, nullptr, nullptr)) << analysis.ErrMsg();
  EXPECT_EQ(Rows(schema.ComplexDependencyList()), "v_orders>orders:Std");
  // Without owners there is no namespace to depend on, so the list exists but stays empty.
  EXPECT_EQ(schema.SchemaDependList()->Count(), 0);
}

// A dot inside back-quotes is part of a MySQL name, and a name whose last dot ended it used to
// leave an empty reference that the mapping read through a null pointer: the load crashed.
TEST(DependAnalysisTest, MySqlDotsInsideBackQuotesBelongToTheName) {
  TMySQLSchema schema;
  // The name contains a dot, the characters that begin a comment, and a dot at its end. Splitting
  // at dots or cutting comments without regard to the quotes would destroy it.
  AddObject<TMySQLTable>(schema.Tables(), 1, "", "t.-- .");
  // Inside back-quotes a back-quote is written twice, so the view's text has `a``b` for this
  // table, and the row must show the single one.
  AddObject<TMySQLTable>(schema.Tables(), 2, "", "a`b");
  AddObject<TMySQLView>(schema.Views(), 3, "", "v",
                        "select `x`.`id` AS `id` from `shop`.`t.-- .` `x` join `a``b` `y`");
  // The alias is nothing but a dot. It gives no row, and the only dependency of this view is the
  // view v.
  AddObject<TMySQLView>(schema.Views(), 4, "", "w", "select 1 AS `.` from `shop`.`v`");
  TComplexDependAnalysis analysis(TLoadType::ltMySQL);
  ASSERT_TRUE(analysis.Load(schema, nullptr, nullptr)) << analysis.ErrMsg();
  EXPECT_EQ(Rows(schema.ComplexDependencyList()), "v>t.-- .:Std,v>a`b:Std,w>v:Std");
}

// InstallDependSorters has to run before the schema is asked for its sorters. The test uses a
// MySQL schema and expects both the create and the drop sorter to be there.
TEST(DependAnalysisTest, InstalledSortersCoverEverySchema) {
  TMySQLSchema schema;
  InstallDependSorters(schema);
  EXPECT_NE(schema.CreateDependSorter(), nullptr);
  EXPECT_NE(schema.DropDependSorter(), nullptr);
}

} // namespace
} // namespace orv
