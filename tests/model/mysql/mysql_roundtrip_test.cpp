// Every MySQL class survives a snapshot save and load, and the published order of the
// classes whose order the file format fixes.

#include "../family_roundtrip.h"
#include "../model_test_support.h"

#include "model/mysql/mysql_classes.h"
#include "model/mysql/mysql_schema.h"

namespace orv {
namespace {

class MySQLRoundTripTest : public test::TModelTest {
protected:
  void SetUp() override {
    TModelTest::SetUp();
    RegisterMySQLClasses();
  }
};

const std::vector<std::string> kMySQLClasses = {
    "TMySQLFullTextColumn", "TMySQLFullTextIndex",  "TMySQLTable",          "TMySQL8Table",
    "TMySQLMariaTable",     "TMySQLColumn",         "TMySQLMariaColumn",    "TMySQL8Column",
    "TMySQLView",           "TMySQLIndex",          "TMySQL8Index",         "TMySQLStoredProcedure",
    "TMySQLUserFunction",   "TMySQLUser",           "TMySQLPermission",     "TMySQLSchema",
    "TMySQLMariaSchema",    "TMySQL8Schema",        "TMySQLConstraintCol",  "TMySQL8ConstraintCol",
    "TMySQLConstraint",     "TMySQLForeignKey",     "TMySQLEngines",        "TMySQLTablePartition",
    "TMySQLTrigger"};

TEST_F(MySQLRoundTripTest, EveryClassSurvivesASaveAndALoad) {
  ASSERT_EQ(kMySQLClasses.size(), 25u);
  test::ExpectFamilyRoundTrips(kMySQLClasses, File(""));
}

std::string PublishedNames(const TClass& Class) {
  std::string names;
  for (const TPropInfo* p : Class.PublishedProperties())
    names += p->Name() + ",";
  return names;
}

TEST_F(MySQLRoundTripTest, PublishedOrderIsTheFileFormat) {
  struct TCase {
    const char* ClassName;
    const char* Expected;
  };
  const TCase cases[] = {
      {"TMySQLTable", "ID,Name,Owner,ObjectType,SystemObject,Principal,Modified,Columns,Indexes,"
                      "Constraints,ForeignKeys,Permissions,Triggers,TableComment,FullTextIndexes,"
                      "Engine,AutoInc,BaseCollation,BaseCharSet,Partitions,CreateOptions,"},
      {"TMySQL8Table", "ID,Name,Owner,ObjectType,SystemObject,Principal,Modified,Columns,Indexes,"
                       "Constraints,ForeignKeys,Permissions,Triggers,TableComment,FullTextIndexes,"
                       "Engine,AutoInc,BaseCollation,BaseCharSet,Partitions,CreateOptions,"
                       "CheckConstraints,CheckSum,Compression,"},
      {"TMySQLMariaColumn",
       "ColName,ColPos,ID,UDTType,DataType,BaseType,Size,BaseSize,Precision,Scale,RawSize,"
       "Collation,Identity,IdentitySettings,Nullable,Extra,CharSetName,Comment,HasDefault,"
       "DefaultValue,Computed,ComputedValue,IsStored,IsPersistent,SRS_ID,IsUnsigned,ColumnType,"
       "Hidden,"},
      {"TMySQLSchema", "ServerName,DatabaseName,DatabaseFilename,DatabaseCollation,SchemasList,"
                       "ServerVersion,Tables,Views,Procedures,Functions,SchemaVersion,"
                       "DefaultEngine,Catalogs,DefaultCharSet,LowercaseNames,"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.ClassName);
    EXPECT_EQ(PublishedNames(GetClass(c.ClassName)), c.Expected);
  }
}

TEST_F(MySQLRoundTripTest, VersionClassesChooseTheirTableClass) {
  EXPECT_EQ(TMySQLSchema().Tables().StoreClass().Name(), "TMySQLTable");
  EXPECT_EQ(TMySQLMariaSchema().Tables().StoreClass().Name(), "TMySQLMariaTable");
  EXPECT_EQ(TMySQL8Schema().Tables().StoreClass().Name(), "TMySQL8Table");
  EXPECT_EQ(TMySQL8Schema().SchemaLevel(), 5);
}

} // namespace
} // namespace orv
