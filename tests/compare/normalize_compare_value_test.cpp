// The text a property value is compared as, per dialect and ignore option.

#include "compare_test_support.h"

#include "model/constraint.h"
#include "model/map_list.h"
#include "model/mysql/mysql_classes.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_schema.h"
#include "model/oracle/oracle_classes.h"
#include "model/oracle/oracle_schema.h"
#include "model/sqlserver/sql_classes.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "project/sqlsvr_options.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Feeds single property values to NormalizeCompareValue and checks the text that comes back, with
// one test or more per database kind. Project registers the model classes and makes a project for
// a connection type, and TCompareRun builds the engine around two empty schemas, as no schema is
// compared here. The options are set on the run before Check goes through a table of cases.
// Options stay set between the tables of a test, so the order of the blocks matters.
std::unique_ptr<TSchemaCompareProject> Project(const char* ConnectionType) {
  test::RegisterCompareTestClasses();
  RegisterMySQLClasses();
  RegisterSQLServerClasses();
  RegisterOracleClasses();
  return test::MakeProject(ConnectionType);
}

// One call and its result. ListName is the list the property belongs to, but the SQL Server cases
// also use it to ask for a conversion between server levels.
struct TCase {
  const char* Name;
  const char* Value;
  const char* PropName;
  const char* ListName;
  const char* Expected;
};

// Obj is the object that owns the value, and its class can steer the rules. The side is always the
// source here; the owner test makes its own calls because there the side counts.
void Check(test::TCompareRun& Run, const TObject* Obj, const std::vector<TCase>& Cases) {
  for (const TCase& c : Cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Run.Engine->NormalizeCompareValue(c.Value, c.PropName, c.ListName, Obj,
                                                TCompareSide::csSource),
              c.Expected);
  }
}

TEST(NormalizeCompareValueTest, PostgreSQLIgnoreOptions) {
  test::TCompareRun run(std::make_unique<TPostgreSQLSchemaModel>(),
                        std::make_unique<TPostgreSQLSchemaModel>());
  run.Engine->IgnoreSpaces = true;
  run.Engine->IgnoreValueCase = true;
  run.Engine->IgnoreCRLF = true;
  run.TableOptions().Ignore_Str_Types = true;
  TPostgreSQLModelColumn column;
  // Quotes protect blanks but not case: a = 'X y' loses the blanks around the equals sign and
  // keeps the one inside, while X still becomes x. A string type turns into empty text, so two
  // different string types compare equal.
  Check(run, &column,
        {
            {"blanks outside quotes only", "a = 'X y'", "DefaultValue", "", "a='x y'"},
            {"line breaks", "a\r\n+ b", "ComputedValue", "", "a+b"},
            {"string types alike", "varchar", "DataType", "", ""},
            {"other types kept", "Integer", "DataType", "", "integer"},
            {"empty stays empty", "", "DataType", "", ""},
        });
  // The two case options are now swapped, to show that ColName follows the name option and
  // DefaultValue the value option.
  run.Engine->IgnoreValueCase = false;
  run.Engine->IgnoreNameCase = true;
  Check(run, &column,
        {
            {"names fold by the name option", "Orders", "ColName", "", "orders"},
            {"values keep case", "ABC", "DefaultValue", "", "ABC"},
        });
}

TEST(NormalizeCompareValueTest, SQLServerCheckClausesAndLevels) {
  test::TCompareRun run(std::make_unique<TSQL2005Schema>(), std::make_unique<TSQL2005Schema>(),
                        Project("TSQLConnection"));
  run.Engine->IgnoreSqBracket = true;
  TConstraint check;
  // The outer parentheses, the brackets and the parentheses around a number all go, so ([a]>(0))
  // becomes a>0. Text in quotes is data, so '[x]' keeps its brackets.
  Check(run, &check,
        {
            {"brackets and number parentheses", "([a]>(0))", "CheckClause", "CheckConstraints",
             "a>0"},
            {"already plain", "(a>(0))", "CheckClause", "CheckConstraints", "a>0"},
            {"brackets inside quotes stay", "([a]='[x]')", "CheckClause", "CheckConstraints",
             "a='[x]'"},
        });
  // A 2005 source compared with a 2000 target is written as SQL Server 2000 writes it.
  run.Engine->IgnoreSqBracket = false;
  TSQL2005Column new_column;
  // SQL Server 2005 puts a number in parentheses of its own. ((0)) loses one pair, and ([a]+(1))
  // loses only the pair around 1. The brackets stay because their option was turned off above.
  Check(run, &new_column,
        {
            {"2005 default under a 2000 target", "((0))", "DefaultValue", "CvtTo2000", "(0)"},
            {"a bound default stays", "[dbo].[d]", "DefaultValue", "CvtTo2000", "[dbo].[d]"},
            {"2005 computed value under a 2000 target", "([a]+(1))", "ComputedValue",
             "CvtTo2000", "([a]+1)"},
        });
  run.Engine->IgnoreSqBracket = true;
  TSQL2000Column old_column;
  // The opposite direction adds the pair that the newer level writes, so (1) becomes ((1)).
  Check(run, &old_column,
        {
            {"2000 default under a 2005 target", "(1)", "DefaultValue", "CvtTo2005", "((1))"},
            {"points dropped under a level change", "(1.5)", "DefaultValue", "CvtTo2005",
             "((15))"},
        });
}

TEST(NormalizeCompareValueTest, MySQLTypesAndCharacterSets) {
  test::TCompareRun run(std::make_unique<TMySQLSchema>(), std::make_unique<TMySQLSchema>(),
                        Project("TMySQLConnection"));
  TMySQLColumn column;
  // No case option is set, so DECIMAL stays in capitals while the default scale is added: (10)
  // becomes (10,0). A quoted current_timestamp() is a string and not the function, so its
  // parentheses must stay.
  Check(run, &column,
        {
            {"bare decimal", "DECIMAL(10)", "DataType", "", "DECIMAL(10,0)"},
            {"utf8mb3 collation", "utf8mb3_general_ci", "Collation", "", "utf8_general_ci"},
            {"geometry collection", "geomcollection", "DataType", "", "geometrycollection"},
            {"timestamp function form", "current_timestamp()", "DefaultValue", "",
             "current_timestamp"},
            {"quoted default stays", "'current_timestamp()'", "DefaultValue", "",
             "'current_timestamp()'"},
            {"on update form", "on update current_timestamp()", "Extra", "",
             "on update current_timestamp"},
            {"auto increment kept by default", "auto_increment", "Extra", "", "auto_increment"},
            {"decimal with a scale left alone", "decimal(10,2)", "DataType", "",
             "decimal(10,2)"},
        });
  // With auto-increment settings ignored the word leaves the column's extra text.
  run.TableOptions().IgnoreAutoInc = true;
  // The word is found in either case and leaves no blank behind. In the second value the
  // parentheses after current_timestamp are dropped as well, so both rules work on one text.
  Check(run, &column,
        {
            {"auto increment ignored", "auto_increment", "Extra", "", ""},
            {"and beside another word", "AUTO_INCREMENT on update current_timestamp()", "Extra",
             "", "on update current_timestamp"},
        });
}

TEST(NormalizeCompareValueTest, OracleDropsDoubleQuotesAndCarriageReturns) {
  test::TCompareRun run(std::make_unique<TOracleSchema>(), std::make_unique<TOracleSchema>(),
                        Project("TOracleConnection"));
  run.Engine->IgnoreSpaces = true;
  TConstraint check;
  // The double quotes go first, so the blank in "A B" is no longer protected and the name becomes
  // AB. In the last case the blank and the carriage return go, but the line feed stays, as
  // IgnoreCRLF is not set.
  Check(run, &check,
        {
            {"quoted names lose their quotes", "\"Emp\"", "Name", "", "Emp"},
            {"quotes go before the filter reads them", "\"A B\" > 0", "CheckClause", "",
             "AB>0"},
            {"carriage returns go with the blanks", "a \r\nb", "CheckClause", "", "a\nb"},
        });
}

// Owners compare in source names: a target owner that the map names as a target name reads
// as its source name, on either side; other owners stay as they are.
TEST(NormalizeCompareValueTest, OwnersThroughTheNameMap) {
  auto project = Project("TSQLConnection");
  // Maps source owner sales to target owner dbo. This has to happen before the project is moved
  // into the run.
  test::MapOwner(*project, "sales", "dbo");
  test::TCompareRun run(std::make_unique<TSQL2005Schema>(), std::make_unique<TSQL2005Schema>(),
                        std::move(project));
  const auto owner = [&](const char* Value, TCompareSide Side) {
    return run.Engine->NormalizeCompareValue(Value, "Owner", "", nullptr, Side);
  };
  EXPECT_EQ(owner("dbo", TCompareSide::csTarget), "sales");
  EXPECT_EQ(owner("sales", TCompareSide::csSource), "sales");
  EXPECT_EQ(owner("hr", TCompareSide::csTarget), "hr");
  // The map applies to the Owner property only; the same text under another property is left
  // alone.
  EXPECT_EQ(
      run.Engine->NormalizeCompareValue("dbo", "DataType", "", nullptr, TCompareSide::csTarget),
      "dbo");
}

TEST(NormalizeCompareValueTest, SynonymsWithoutTheirDatabaseName) {
  for (const bool ignore_database : {true, false}) {
    SCOPED_TRACE(ignore_database);
    test::TCompareRun run(std::make_unique<TSQL2005Schema>(), std::make_unique<TSQL2005Schema>(),
                          Project("TSQLConnection"));
    // The cast to a reference throws if the options are of another kind, so the project must be
    // made for a SQL Server connection.
    dynamic_cast<TSQLSvrCompareOptions&>(run.CompareOptions()).IgnoreDatabaseNameInSynonyms =
        ignore_database;
    // With the option on, the first of the three name parts is cut, but only in the Synonyms list.
    Check(run, nullptr,
          {
              {"a synonym's reference", "[Shop].[dbo].[Orders]", "Reference", "Synonyms",
               ignore_database ? "[dbo].[Orders]" : "[Shop].[dbo].[Orders]"},
              {"another list keeps it whole", "[Shop].[dbo].[Orders]", "Reference", "Other",
               "[Shop].[dbo].[Orders]"},
          });
  }
}

} // namespace
} // namespace orv
