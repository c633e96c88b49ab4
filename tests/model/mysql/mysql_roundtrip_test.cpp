// Every MySQL class survives a snapshot save and load, and the published order of the
// classes whose order the file format fixes.

#include "../family_roundtrip.h"
#include "../model_test_support.h"

#include "core/pf_xml.h"
#include "model/mysql/mysql_classes.h"
#include "model/mysql/mysql_table.h"

#include <fstream>
#include "model/mysql/mysql_schema.h"

namespace orv {
namespace {

// Checks the MySQL classes against the XML snapshot format: they can be saved and read back, their
// published properties keep a fixed sequence, an unsigned counter keeps its full range, and three
// schema classes each store their own table class. The fixture registers the classes after the
// base set-up has run. The tests then look a class up by name or build it directly, and write
// their files through the paths that File gives.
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
  // A name dropped from the list would quietly go untested, so its size is pinned: adding or
  // removing a class means changing both places.
  ASSERT_EQ(kMySQLClasses.size(), 25u);
  test::ExpectFamilyRoundTrips(kMySQLClasses, File(""));
}

// Joins the names in the order PublishedProperties gives them, with a comma after each one. Two
// properties A and B give "A,B,", which is why the expected texts below end in a comma.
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
  // Each list is compared as one text, so a property that is added, dropped, renamed or moved
  // fails the test. TMySQL8Table repeats the whole TMySQLTable sequence and puts its own three
  // properties after it.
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

// The counter is unsigned: a full BIGINT UNSIGNED one is saved and read as the number it is,
// and the -1 that files of old held for "not known" reads as 0, not as that full counter.
TEST_F(MySQLRoundTripTest, AnUnsignedCounterSurvivesASaveAndALoad) {
  struct TCase {
    uint64_t Saved;
    const char* Text;
  };
  // The largest 64-bit value, the first one beyond the signed range (2 to the power 63) and a
  // small one. A signed conversion on the way would turn the first two into negative numbers.
  for (const TCase& c : {TCase{18446744073709551615u, "<AutoInc>18446744073709551615</AutoInc>"},
                         TCase{9223372036854775808u, "<AutoInc>9223372036854775808</AutoInc>"}, TCase{42u, "<AutoInc>42</AutoInc>"}}) {
    SCOPED_TRACE(c.Text);
    TMySQLTable table;
    table.SetName("b");
    table.AutoInc = c.Saved;
    TPFXML xml;
    const auto file = File("counter.xml");
    ASSERT_TRUE(xml.SaveObjectToFile("MySQLTable", file, &table)) << xml.LastError();
    const std::string text = ReadText(file);
    // The file text is checked as well as the loaded value, because a writer and a reader that
    // both used signed numbers would still agree with each other.
    EXPECT_NE(std::string::npos, text.find(c.Text)) << text;
    TMySQLTable back;
    ASSERT_TRUE(xml.LoadObjectFromFile("MySQLTable", file, &back)) << xml.LastError();
    EXPECT_EQ(c.Saved, back.AutoInc);
    std::string old = text;
    // Only the counter is swapped in the file just saved, so the rest of the old file is known to
    // load.
    old.replace(old.find(c.Text), std::string(c.Text).size(), "<AutoInc>-1</AutoInc>");
    // The temporary stream is flushed and closed at the end of this statement, before the load
    // below opens the same path.
    std::ofstream(file, std::ios::binary) << old;
    TMySQLTable older;
    ASSERT_TRUE(xml.LoadObjectFromFile("MySQLTable", file, &older)) << xml.LastError();
    EXPECT_EQ(0u, older.AutoInc);
  }
}

TEST_F(MySQLRoundTripTest, VersionClassesChooseTheirTableClass) {
  // The class is asked of the list itself, so no table has to be added to the schema first.
  EXPECT_EQ(TMySQLSchema().Tables().StoreClass().Name(), "TMySQLTable");
  EXPECT_EQ(TMySQLMariaSchema().Tables().StoreClass().Name(), "TMySQLMariaTable");
  EXPECT_EQ(TMySQL8Schema().Tables().StoreClass().Name(), "TMySQL8Table");
  EXPECT_EQ(TMySQL8Schema().SchemaLevel(), 5);
}

} // namespace
} // namespace orv
