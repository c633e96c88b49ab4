// The generic drop and alter, authorization, refresh, schema and database statements.

#include "sqlsvr_fixture.h"

#include "support/sql_parse_check.h"

#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_assembly.h"
#include "model/sqlserver/sql_broker.h"
#include "model/sqlserver/sql_partition.h"
#include "model/sqlserver/sql_security.h"
#include "model/sqlserver/sql_user.h"
#include "model/sqlserver/sql_view.h"
#include "model/oracle/oracle_schema.h"
#include "script/sqlserver/sqlsvr_procedure_script.h"

namespace orv::test {
namespace {

// Checks the T-SQL that the general statement methods of the SQL Server writers produce for drops,
// alters, authorization, module refresh, schemas and databases. A test typically builds a model
// object with Named, takes a writer for it from a TSqlSvrFixture, calls one Describe method and
// compares the script or the returned text with a literal. Several results also go through
// ExpectRunnableTSql or a parse check. Options belong to the fixture, so a change made partway
// through a test holds for the later steps, and their order matters. Named takes an empty owner
// for kinds that have no schema.
template <class T> std::unique_ptr<T> Named(const std::string& Owner, const std::string& Name) {
  auto object = std::make_unique<T>();
  object->SetOwner(Owner);
  object->SetName(Name);
  return object;
}

struct TDropCase {
  const char* Name;
  bool IgnoreOwners;
  const char* Owner;
  const char* Object;
  // Null means the full text isn't compared; the test then only looks for the DROP statement of
  // the quoted owner.
  const char* Expected;
};

TEST(TSQLSvrStatements, DropGuardAndStatementNameTheSameObject) {
  // The hostile case shows three quoting levels for owner a]b and name a'b. The PRINT literal
  // doubles only the quote, a]b.a''b; the OBJECT_ID literal holds a bracketed name and doubles
  // both, [a]]b].[a''b]; the DROP itself doubles only the bracket, [a]]b].[a'b].
  const TDropCase cases[] = {
      {"plain", false, "sales", "p",
       "PRINT N'Dropping Procedure sales.p'\r\nGO\r\n"
       "IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[sales].[p]') )\r\n"
       "DROP PROCEDURE [sales].[p]\r\nGO\r\n"},
      // Owners ignored: the guard still tests the object the DROP names.
      {"ignore owners", true, "sales", "p",
       "PRINT N'Dropping Procedure sales.p'\r\nGO\r\n"
       "IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[sales].[p]') )\r\n"
       "DROP PROCEDURE [sales].[p]\r\nGO\r\n"},
      {"hostile", false, "a]b", "a'b",
       "PRINT N'Dropping Procedure a]b.a''b'\r\nGO\r\n"
       "IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a]]b].[a''b]') )\r\n"
       "DROP PROCEDURE [a]]b].[a'b]\r\nGO\r\n"},
      {"quote", false, "a\"b", "x", nullptr},
  };
  for (const TDropCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case gets its own fixture, so IgnoreOwners from one case can't carry over into the
    // next.
    TSqlSvrFixture fx;
    fx.Script().AddNotExistCheck = true;
    fx.Compare().IgnoreOwners = c.IgnoreOwners;
    auto procedure = Named<TSQLStoredProcedure>(c.Owner, c.Object);
    auto writer = fx.Writer(procedure.get());
    writer->ShowPrint = true;
    ASSERT_TRUE(writer->DescribeDrop(procedure.get()));
    const std::string text = Text(writer->Script());
    if (c.Expected) {
      EXPECT_EQ(text, c.Expected);
    }
    else
      EXPECT_NE(text.find("DROP PROCEDURE [a\"b].[x]"), std::string::npos) << text;
    ExpectRunnableTSql(text);
    // The flag must be down once the drop is written, also when owners are ignored, so that it
    // doesn't carry over to whatever the same writer does next.
    EXPECT_FALSE(writer->FOverrideNoOwner);
  }
}

TEST(TSQLSvrStatements, DropByKindWithItsOwnGuard) {
  TSqlSvrFixture fx;
  fx.Script().AddNotExistCheck = true;
  auto stoplist = Named<TSQLStoplist>("", "s'l");
  auto writer = fx.Writer(stoplist.get());
  ASSERT_TRUE(writer->DescribeDrop(stoplist.get()));
  EXPECT_EQ(Text(writer->Script()),
            "IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[s''l]') )\r\n"
            "DROP FULLTEXT STOPLIST [s'l];\r\nGO\r\n");

  // XML schema collections belong to a schema, so the guard has to match both the name and the
  // schema. In N'a]b' the bracket stays single because the name is a plain string value there, not
  // a bracketed identifier.
  auto collection = Named<TXMLSchemaCollection>("a]b", "x'c");
  auto xml = fx.Writer(collection.get());
  ASSERT_TRUE(xml->DescribeDrop(collection.get()));
  EXPECT_EQ(xml->Script()[0],
            "IF EXISTS ( SELECT 1 FROM sys.xml_schema_collections WHERE name = N'x''c' AND "
            "schema_id = SCHEMA_ID(N'a]b') )");

  // A plan guide is found in sys.plan_guides and dropped through its procedure.
  auto guide = Named<TSQLPlanGuide>("", "PG'1");
  auto guideWriter = fx.Writer(guide.get());
  ASSERT_TRUE(guideWriter->DescribeDrop(guide.get()));
  EXPECT_EQ(Text(guideWriter->Script()),
            "IF EXISTS ( SELECT 1 FROM sys.plan_guides WHERE name = N'PG''1' )\r\n"
            "EXEC sp_control_plan_guide N'DROP', N'PG''1'\r\nGO\r\n");
  ExpectScriptsParse(TParseDialect::pdTSql,
                     {{"plan guide drop", "2019", Text(guideWriter->Script())}});
  EXPECT_FALSE(guideWriter->FOverrideNoOwner);

  // An object without a name and a null object are both refused with false, so no DROP is built
  // without a target.
  TSQLStoredProcedure unnamed;
  EXPECT_FALSE(fx.Writer(&unnamed)->DescribeDrop(&unnamed));
  EXPECT_FALSE(fx.Writer(nullptr)->DescribeDrop(nullptr));
}

// Each kind the catalog finds by its own name is tested there, never by OBJECT_ID.
TEST(TSQLSvrStatements, EachKindsDropIsGuardedByItsCatalog) {
  // The unique_ptr makes a case movable but not copyable, which is why the loop below takes the
  // cases by reference.
  struct TCase {
    const char* Name;
    std::unique_ptr<TBaseObject> Object;
    const char* Guard;
  };
  // Takes the pointer with its concrete type, sets owner and name, and hands it back as a base
  // pointer, so that one array can hold every kind. Ownership moves through the by-value
  // parameter.
  const auto named = [](auto Object, const char* Owner) -> std::unique_ptr<TBaseObject> {
    Object->SetOwner(Owner);
    Object->SetName("n'1");
    return Object;
  };
  // Most kinds are looked up by name alone. The security policy is the one case with an owner, so
  // its guard adds schema_id, and users are tested with DATABASE_PRINCIPAL_ID instead of a catalog
  // query.
  TCase cases[] = {
      {"assembly", named(std::make_unique<TAssembly>(), ""),
       "IF EXISTS ( SELECT 1 FROM sys.assemblies WHERE name = N'n''1' )"},
      {"user", named(std::make_unique<TSQLUser>(), ""),
       "IF DATABASE_PRINCIPAL_ID(N'n''1') IS NOT NULL"},
      {"2005 user", named(std::make_unique<TSQL2005User>(), ""),
       "IF DATABASE_PRINCIPAL_ID(N'n''1') IS NOT NULL"},
      {"remote service binding", named(std::make_unique<TRemoteServiceBinding>(), ""),
       "IF EXISTS ( SELECT 1 FROM sys.remote_service_bindings WHERE name = N'n''1' )"},
      {"partition scheme", named(std::make_unique<TPartitionScheme>(), ""),
       "IF EXISTS ( SELECT 1 FROM sys.partition_schemes WHERE name = N'n''1' )"},
      {"partition function", named(std::make_unique<TPartitionFunction>(), ""),
       "IF EXISTS ( SELECT 1 FROM sys.partition_functions WHERE name = N'n''1' )"},
      {"route", named(std::make_unique<TRoute>(), ""),
       "IF EXISTS ( SELECT 1 FROM sys.routes WHERE name = N'n''1' )"},
      {"message type", named(std::make_unique<TMessageType>(), ""),
       "IF EXISTS ( SELECT 1 FROM sys.service_message_types WHERE name = N'n''1' )"},
      {"column encryption key", named(std::make_unique<TColumnEncKey>(), ""),
       "IF EXISTS ( SELECT 1 FROM sys.column_encryption_keys WHERE name = N'n''1' )"},
      {"service", named(std::make_unique<TService>(), ""),
       "IF EXISTS ( SELECT 1 FROM sys.services WHERE name = N'n''1' )"},
      {"contract", named(std::make_unique<TContract>(), ""),
       "IF EXISTS ( SELECT 1 FROM sys.service_contracts WHERE name = N'n''1' )"},
      {"security policy", named(std::make_unique<TSQLSecurityPolicy>(), "a]b"),
       "IF EXISTS ( SELECT 1 FROM sys.security_policies WHERE name = N'n''1' AND schema_id = "
       "SCHEMA_ID(N'a]b') )"},
      {"search property list", named(std::make_unique<TSearchPropertyList>(), ""),
       "IF EXISTS ( SELECT 1 FROM sys.registered_search_property_lists WHERE name = N'n''1' )"},
  };
  TSqlSvrFixture fx;
  fx.Script().AddNotExistCheck = true;
  for (TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto writer = fx.Writer(c.Object.get());
    ASSERT_TRUE(writer->DescribeDrop(c.Object.get()));
    // At least two lines are required before indexes 0 and 1 are read: the guard first, then the
    // statement it protects. A line between them would become what the IF controls, leaving the
    // DROP unguarded.
    ASSERT_GE(writer->Script().Count(), 2);
    EXPECT_EQ(writer->Script()[0], c.Guard);
    // A reverse search limited to position 0 returns 0 only when the line starts with the DROP
    // keyword.
    EXPECT_EQ(writer->Script()[1].rfind("DROP ", 0), 0u) << writer->Script()[1];
  }
}

TEST(TSQLSvrStatements, AnAlteredModuleKeepsItsSettingsAndCanLoseItsSchemaBinding) {
  TSqlSvrFixture fx;
  auto view = Named<TSQLView>("dbo", "v");
  // Only the setting that is off shows up in the script, as SET ANSI_NULLS OFF; Quoted is on and
  // adds no SET line. The SET needs its own batch because ALTER VIEW must come first in its batch.
  view->AnsiNulls = false;
  view->Quoted = true;
  view->SetDefinition("CREATE VIEW [dbo].[v] WITH SCHEMABINDING AS SELECT [a] FROM [dbo].[t]");
  auto writer = fx.Writer(view.get());
  writer->ShowPrint = true;
  writer->AsAlter = true;
  // The second argument is the special action: 1 removes WITH SCHEMABINDING from the definition,
  // and 0, used further down, leaves the options as they are.
  ASSERT_TRUE(writer->DescribeAlter(view.get(), 1));
  EXPECT_EQ(Text(writer->Script()),
            "PRINT N'Altering View dbo.v'\r\nGO\r\nSET ANSI_NULLS OFF\r\nGO\r\n"
            "ALTER VIEW [dbo].[v] AS SELECT [a] FROM [dbo].[t]\r\nGO\r\n");
  // Without the special action the binding stays.
  auto keeping = fx.Writer(view.get());
  keeping->DescribeAlter(view.get(), 0);
  EXPECT_NE(Text(keeping->Script()).find("WITH SCHEMABINDING"), std::string::npos);
  ExpectRunnableTSql(Text(writer->Script()));
}

TEST(TSQLSvrStatements, AlterOfModules) {
  TSqlSvrFixture fx;
  // Despite the variable's name, this is a stored procedure. Its definition begins with CREATE,
  // which the writer turns into ALTER while the rest of the text stays the same.
  auto view = Named<TSQLStoredProcedure>("dbo", "p'1");
  view->SetDefinition("CREATE PROCEDURE [dbo].[p'1] AS SELECT 'x'");
  auto writer = fx.Writer(view.get());
  ASSERT_TRUE(writer->DescribeAlter(view.get(), 0));
  EXPECT_EQ(Text(writer->Script()), "ALTER PROCEDURE [dbo].[p'1] AS SELECT 'x'\r\nGO\r\n");

  // ALTER PROCEDURE must be the first statement of its batch and so can't follow an IF directly.
  // With the guard on, it goes through sp_executesql as a string, where every quote is doubled:
  // p'1 becomes p''1 and 'x' becomes ''x''.
  fx.Script().AddNotExistCheck = true;
  auto guarded = fx.Writer(view.get());
  guarded->DescribeAlter(view.get(), 0);
  EXPECT_EQ(Text(guarded->Script()),
            "IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[p''1]') )\r\n"
            "exec sp_executesql N'ALTER PROCEDURE [dbo].[p''1] AS SELECT ''x'''\r\nGO\r\n");
  ExpectRunnableTSql(Text(guarded->Script()));

  view->ProcedureType = TProcedureType::ptNumbered;
  auto numbered = fx.Writer(view.get());
  numbered->DescribeAlter(view.get(), 0);
  // The existence check is still on, but a numbered procedure is written without a guard and
  // without a closing GO.
  EXPECT_EQ(Text(numbered->Script()), "ALTER PROCEDURE [dbo].[p'1] AS SELECT 'x'\r\n");

  // Nothing to alter, or no definition to alter by: nothing written, and an alert.
  TAlertList alerts;
  auto wrong = fx.Writer(view.get());
  wrong->SetAlerts(&alerts);
  EXPECT_FALSE(wrong->DescribeAlter(nullptr, 0));
  auto table = MakeSqlTable("dbo", "T");
  EXPECT_FALSE(wrong->DescribeAlter(table.get(), 0));
  EXPECT_TRUE(wrong->Script().Empty());
  // The null object and the table, which is no module, raise one alert each. The count is asserted
  // first because the next line reads index 1, the alert for the table.
  ASSERT_EQ(alerts.Count(), 2);
  EXPECT_EQ(alerts.Items(1)->ObjectName, "dbo.T");
  // A bare writer knows no object of its own.
  EXPECT_FALSE(wrong->Describe());
}

// An encrypted module in the target stays encrypted when it is altered from a source text
// without the option, once encryption is ignored by the compare; a text that has the option
// keeps it once.
TEST(TSQLSvrStatements, AlterKeepsTheTargetEncrypted) {
  struct TCase {
    const char* Name;
    bool TargetEncrypted;
    bool IgnoreWithEncryption;
    const char* Definition;
    // How many times the word ENCRYPTION may occur in the altered text; a count is needed to tell
    // a kept option from one that was added twice.
    int Encryptions;
  };
  // The first case has to gain the option, going from 0 to 1, and the second has to stay at 1
  // instead of reaching 2. The last two switch off one condition each and stay at 0, so both
  // conditions are needed before the option is added.
  const TCase cases[] = {
      {"encrypted target, encryption ignored", true, true, "CREATE PROCEDURE [dbo].[p] AS SELECT 1", 1},
      {"already has it", true, true, "CREATE PROCEDURE [dbo].[p] WITH ENCRYPTION AS SELECT 1", 1},
      {"encryption compared", true, false, "CREATE PROCEDURE [dbo].[p] AS SELECT 1", 0},
      {"plain target", false, true, "CREATE PROCEDURE [dbo].[p] AS SELECT 1", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSqlSvrFixture fx;
    fx.Compare().IgnoreWithEncryption = c.IgnoreWithEncryption;
    auto procedure = Named<TSQL2005StoredProcedure>("dbo", "p");
    procedure->SetDefinition(c.Definition);
    auto writer = fx.Writer<TSQLSvr2005SPScript>(procedure.get());
    // Set directly, so the test needs no encrypted procedure in the target schema.
    writer->FTargetIsEncrypted = c.TargetEncrypted;
    ASSERT_TRUE(writer->DescribeAlter(procedure.get(), 0));
    const std::string text = Text(writer->Script());
    EXPECT_EQ(text.rfind("ALTER PROCEDURE [dbo].[p]", 0), 0u) << text;
    int found = 0;
    for (std::size_t at = text.find("ENCRYPTION"); at != std::string::npos;
         at = text.find("ENCRYPTION", at + 1))
      ++found;
    EXPECT_EQ(found, c.Encryptions) << text;
    ExpectRunnableTSql(text);
  }
}

TEST(TSQLSvrStatements, AuthorizationRefreshAndSchema) {
  TSqlSvrFixture fx;
  auto procedure = Named<TSQLStoredProcedure>("sales", "p");
  // The principal differs from the owner sales only in case, which counts as the same, so no
  // statement is written.
  procedure->SetPrincipal("SALES");
  auto same = fx.Writer(procedure.get());
  same->Describe_AlterAuth();
  EXPECT_TRUE(same->Script().Empty());

  procedure->SetPrincipal("a]b");
  auto other = fx.Writer(procedure.get());
  other->Describe_AlterAuth();
  EXPECT_EQ(Text(other->Script()), "-- Alter Authorization\r\nALTER AUTHORIZATION ON Object::[sales].[p] TO [a]]b] \r\nGO\r\n");

  // An empty principal gives ownership back to the schema's owner. This form comes without the
  // leading comment line, and the space before the line break is part of the expected text.
  procedure->SetPrincipal("");
  auto schemaOwner = fx.Writer(procedure.get());
  schemaOwner->Describe_AlterAuth();
  EXPECT_EQ(Text(schemaOwner->Script()),
            "ALTER AUTHORIZATION ON Object::[sales].[p] TO SCHEMA OWNER \r\nGO\r\n");

  // The module name is bracketed first and then placed in a string literal, so both characters are
  // doubled: a'b and p]q give '[a''b].[p]]q]'.
  auto hostile = Named<TSQLStoredProcedure>("a'b", "p]q");
  auto refresh = fx.Writer(hostile.get());
  refresh->DescribeRefreshModule();
  EXPECT_EQ(Text(refresh->Script()), "-- Refresh Module\r\nexec sp_refreshsqlmodule '[a''b].[p]]q]'\r\nGO\r\n");

  fx.Script().AddNotExistCheck = true;
  auto schema = fx.Writer(nullptr);
  // Only the owner of the passed object is used, as the schema to create. The method both returns
  // the statement and adds it to the script, where GO follows it.
  const std::string text = schema->Describe_SpecialSchema(hostile.get());
  // CREATE SCHEMA must also come first in its batch, so the guarded form wraps it in sp_executesql
  // and doubles the quotes inside. The authorization takes the same name as the schema.
  EXPECT_EQ(text, "IF SCHEMA_ID(N'a''b') IS NULL\r\n"
                  "exec sp_executesql N'CREATE SCHEMA [a''b]\r\nAUTHORIZATION [a''b]'");
  EXPECT_EQ(Text(schema->Script()), text + "\r\nGO\r\n");
  ExpectRunnableTSql(Text(schema->Script()));
  // Both options change together here: without the guard the statement is written directly with
  // the quote left single, and ignoring authorization drops the second line.
  fx.Compare().IgnoreAuthorization = true;
  fx.Script().AddNotExistCheck = false;
  EXPECT_EQ(fx.Writer(nullptr)->Describe_SpecialSchema(hostile.get()), "CREATE SCHEMA [a'b]");
  // A schema of a source converted from another kind of server has no principal of that
  // name on the target: no AUTHORIZATION.
  fx.Compare().IgnoreAuthorization = false;
  fx.Source->OriginalSchemaClass = &TOracleSchema::StaticClass();
  EXPECT_EQ(fx.Writer(nullptr)->Describe_SpecialSchema(hostile.get()), "CREATE SCHEMA [a'b]");
  // With a SQL Server class as the origin the AUTHORIZATION line returns, so it is the kind of
  // server that suppresses it, not the mere presence of an original class.
  fx.Source->OriginalSchemaClass = &TSQL2019Schema::StaticClass();
  EXPECT_EQ(fx.Writer(nullptr)->Describe_SpecialSchema(hostile.get()),
            "CREATE SCHEMA [a'b]\r\nAUTHORIZATION [a'b]");
}

TEST(TSQLSvrStatements, DatabaseStatements) {
  TSqlSvrFixture fx;
  // The bracket in the name checks that it is doubled, as [S]]hop]. The returned text ends in a
  // space because it is only the beginning of a statement that a caller completes.
  fx.Target->DatabaseName = "S]hop";
  EXPECT_EQ(fx.Writer(nullptr)->Describe_AlterDatabase(), "ALTER DATABASE [S]]hop] ");
  fx.Script().ForceCurrentForDatabase = true;
  EXPECT_EQ(fx.Writer(nullptr)->Describe_AlterDatabase(), "ALTER DATABASE CURRENT ");
  fx.Script().ForceCurrentForDatabase = false;

  // The argument has four parts separated by commas: database name, data folder, log folder and
  // collation. NONE leaves out the matching clause. For "sales,C:\Data,NONE,NONE" the file is
  // C:\Data\salesdat.mdf, with the missing backslash added.
  auto writer = fx.Writer(nullptr);
  EXPECT_EQ(writer->Describe_CreateDB("sales,C:\\Data,NONE,NONE"),
            "CREATE DATABASE [sales]\r\n"
            "   ON PRIMARY ( NAME = N'sales_dat', FILENAME = N'C:\\Data\\salesdat.mdf' )\r\n"
            "GO\r\n");
  // A folder that already ends in a backslash doesn't get a second one. The logical name keeps its
  // case, O'Neil_log, while the file name is lowercased, and the quote is doubled in both literals
  // but not in the bracketed name.
  EXPECT_EQ(writer->Describe_CreateDB("O'Neil,NONE,D:\\Log\\,Latin1_General_CI_AS"),
            "CREATE DATABASE [O'Neil]\r\n"
            "   LOG ON ( NAME = N'O''Neil_log', FILENAME = N'D:\\Log\\o''neillog.ldf' )\r\n"
            "   COLLATE Latin1_General_CI_AS\r\nGO\r\n");
  // With three parts instead of four the call reports failure through a T-SQL comment in its
  // return value, so callers get text in this case too.
  EXPECT_EQ(writer->Describe_CreateDB("sales,C:\\Data,NONE"),
            "-- Failed: The Scripter could not find the Database Name");
  // A comma in a name or folder comes quoted and no longer shifts the parts.
  EXPECT_EQ(writer->Describe_CreateDB("\"Sales, EU\",\"D:\\Data, old\",NONE,NONE"),
            "CREATE DATABASE [Sales, EU]\r\n"
            "   ON PRIMARY ( NAME = N'Sales, EU_dat', FILENAME = N'D:\\Data, old\\sales, eudat.mdf' )\r\n"
            "GO\r\n");

  auto table = MakeSqlTable("dbo", "T");
  // The retention and cleanup settings are read from the source schema, while the statement names
  // the target database.
  auto source = dynamic_cast<TSQL2008Schema*>(fx.Source.get());
  source->Retention_Period = 2;
  source->Retention_Desc = "DAYS";
  source->CT_Auto_Cleanup = true;
  auto tracking = fx.Writer(table.get());
  EXPECT_EQ(tracking->Describe_Alter_DB_Change_Track(),
            "-- Alter Database to Support Change Tracking\r\nALTER DATABASE [S]]hop] \r\n"
            "  SET CHANGE_TRACKING = ON (CHANGE_RETENTION = 2 DAYS, AUTO_CLEANUP = ON)\r\nGO\r\n");
  // Unlike Describe_SpecialSchema, this method only returns its text; adding it to a script is
  // left to the caller.
  EXPECT_TRUE(tracking->Script().Empty());
  // A target that already tracks changes needs no statement, so the result is empty.
  dynamic_cast<TSQL2008Schema*>(fx.Target.get())->ChangeTrackDB = true;
  EXPECT_EQ(fx.Writer(table.get())->Describe_Alter_DB_Change_Track(), "");
  // Change tracking came with SQL Server 2008, so a fixture built on a 2005 schema also gives an
  // empty text, even for the same table.
  TSqlSvrFixture old(TSqlSvrFixture::MakeSchema<TSQL2005Schema>());
  EXPECT_EQ(old.Writer(table.get())->Describe_Alter_DB_Change_Track(), "");
}

} // namespace
} // namespace orv::test
