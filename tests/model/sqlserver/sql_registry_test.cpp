// The SQL Server classes are registered under their names, every one survives a snapshot save
// and load on its own, and each schema generation survives one with an item in every list.

#include "sql_test_support.h"

#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_base_object.h"
#include "model/sqlserver/sql_partition.h"
#include "model/sqlserver/sql_table.h"

#include "core/class_registry.h"

namespace orv {
namespace {

using test::ExpectSame;
using test::Fill;

// The names are spelled out by hand rather than read from the registry, so a class that loses its
// registration makes the lookup fail instead of silently dropping out of the loops. The vector is
// a function-local static: it is built on the first call and the same object is returned by
// reference afterwards.
const std::vector<std::string>& SQLServerClassNames() {
  static const std::vector<std::string> names = {
      "TSQLPermission", "TSQL2005Permission", "TSQLDefinition", "TSQLBaseObject",
      "TSQLDatabaseProperties", "TSQLFullTextColumn", "TSQLFullTextIndex",
      "TSQL2008FullTextIndex", "TSQL2012FullTextIndex", "TSQLTablePartition", "TSQLTable",
      "TSQL2000Table", "TSQL2005Table", "TSQL2008Table", "TSQLAzureTable", "TSQLAzure12Table",
      "TSQLAzure12MTable", "TSQLFileTable", "TSQL2012Table", "TSQL2014Table", "TSQL2016Table",
      "TSQL2017Table", "TUDTTable", "TSQLUDT", "TSQL2005UDT", "TSQL2008UDT", "TSQL2000UDT",
      "TSQLAzureUDT", "TSQLAzure12UDT", "TSQLBaseColumn", "TSQLColumn", "TSQLParamColumn",
      "TSQL2000Column", "TSQL2005Column", "TSQL2008Column", "TSQL2016Column", "TSQL2017Column",
      "TSQLAzureColumn", "TSQLAzure12Column", "TSQLBaseConstraint", "TSQL2000Constraint",
      "TSQL2005Constraint", "TSQL2008Constraint", "TSQLView", "TSQL2005View", "TSQLAzureView",
      "TSQLAzure12View", "TSQL2008View", "TSQL2012View", "TSQLTrigger", "TSQLAZTrigger",
      "TSQL2005Trigger", "TSQL2008Trigger", "TSQL2014Trigger", "TSQLDefault", "TSQLRule",
      "TSQLIndex", "TSQL2005Index", "TSQL2008Index", "TSQLAZIndex", "TSQLAZ12Index",
      "TSQL2012Index", "TSQL2014Index", "TSQLStoredProcedure", "TSQL2005StoredProcedure",
      "TSQLAzureStoredProcedure", "TSQL2014StoredProcedure", "TSQLUserFunction",
      "TSQL2005UserFunction", "TSQL2008UserFunction", "TSQLRole", "TSQL2005Role", "TSQLCatalog",
      "TSQLSynonym", "TEventNotification", "TXMLSchemaCollection", "TAssemblyFile", "TAssembly",
      "TAsymmetricKey", "TSymmetricKey", "TCertificate", "TMessageType", "TContract",
      "TContractMessage", "TQueue", "TSQL2008Queue", "TService", "TRoute",
      "TRemoteServiceBinding", "TDBSchema", "TPartitionFunction", "TPartitionScheme",
      "TSQLStopword", "TSQLStoplist", "TSearchPropertyList", "TSearchPropertyItem",
      "TSQLBrokerPriority", "TSQLPlanGuide", "TSQLLogin", "TSQL2005Login", "TSequence",
      "TSQLUser", "TSQL2005User", "TDiagram", "TSQLXMLPath", "TSQLFileSpace",
      "TSQLSvrBaseSchema", "TSQL2000Schema", "TSQLSvrSchema", "TSQL2005Schema",
      "TSQL2008Schema", "TSQLAzureSchema", "TSQL2012Schema", "TSQL2014Schema", "TSQL2016Schema",
      "TSQL2017Schema", "TSQL2019Schema", "TSQL2022Schema", "TSQL2025Schema", "TSQL2019Index",
      "TSQLAzure12Schema", "TSQL2022Table", "TSQL2025Table", "TSQL2025Index", "TSQL2022Column",
      "TSQL2025Column", "TSQL2022View", "TSQLJSONPath", "TColumnEncKey", "TColumnEncKeyValues",
      "TColumnMasterKey", "TSQLSecurityPredicates", "TSQLSecurityPolicy", "TSQLRepPublish",
      "TSQLRepPubs", "TSQLRepArticle"};
  return names;
}

// A computed column read from a snapshot loses its size on purpose, so the filler leaves
// columns not computed; AllowMemoryBased decides the table class, so it keeps its default.
const std::set<std::string> kNormalisedOnRead = {"Computed", "AllowMemoryBased"};

class SQLServerRegistryTest : public test::TSQLServerModelTest {};

TEST_F(SQLServerRegistryTest, EveryFamilyClassIsRegisteredOnceAndCanBeMade) {
  // The number must move together with the list above. Adding or removing a class name without
  // changing it fails here, before any lookup is tried.
  EXPECT_EQ(SQLServerClassNames().size(), 136u);
  for (const std::string& name : SQLServerClassNames()) {
    SCOPED_TRACE(name);
    const TClass* cls = FindClass(name);
    // A missing class ends the whole test here, because the next lines dereference the pointer.
    // The trace gives the name that was not found, and the names after it stay unchecked in that
    // run.
    ASSERT_NE(cls, nullptr);
    EXPECT_TRUE(cls->CanCreate());
    // Dropping the first character gives the name without its leading T, so "TSQLTable" is looked
    // up as "SQLTable". Both spellings must lead to the same class object, which is why pointers
    // are compared.
    EXPECT_EQ(ResolveClassName(name.substr(1)), cls);
  }
  EXPECT_EQ(FindClass("TSQLRepSubs"), nullptr) << "subscriptions are never stored";
  RegisterSQLServerClasses(); // a second start-up does nothing
}

// Each class is created by name, filled, written, read back and compared without a schema around
// it. A class that needed its parent in order to load would therefore fail here, even if it
// survives as part of a whole schema.
TEST_F(SQLServerRegistryTest, EveryFamilyClassSurvivesASnapshotOnItsOwn) {
  for (const std::string& name : SQLServerClassNames()) {
    SCOPED_TRACE(name);
    std::unique_ptr<TObject> original = GetClass(name).Create();
    Fill(*original, 0, kNormalisedOnRead);
    // The class name is part of the file name, so each class gets a file of its own and no
    // iteration reads what another one wrote.
    std::unique_ptr<TObject> back = RoundTrip(*original, name + ".xml");
    ExpectSame(*original, *back, name);
  }
}

// One row per schema class, giving the version and the level that the class must report after
// loading.
struct TGeneration {
  const char* ClassName;
  TSQLServerVersion Version;
  int Level;
};

// Level cannot be worked out from the digits of the enumerator: sv8 goes with 2000, but sv14 goes
// with 2014. The two Azure rows take levels between the numbered releases, 2006 between 2005 and
// 2008, and 2013 between 2012 and 2014, so a comparison of levels places them there.
const TGeneration kGenerations[] = {
    {"TSQL2000Schema", TSQLServerVersion::sv8, 2000},
    {"TSQL2005Schema", TSQLServerVersion::sv9, 2005},
    {"TSQL2008Schema", TSQLServerVersion::sv10, 2008},
    {"TSQL2012Schema", TSQLServerVersion::sv11, 2012},
    {"TSQL2014Schema", TSQLServerVersion::sv14, 2014},
    {"TSQL2016Schema", TSQLServerVersion::sv16, 2016},
    {"TSQL2017Schema", TSQLServerVersion::sv17, 2017},
    {"TSQL2019Schema", TSQLServerVersion::sv19, 2019},
    {"TSQL2022Schema", TSQLServerVersion::sv22, 2022},
    {"TSQL2025Schema", TSQLServerVersion::sv25, 2025},
    {"TSQLAzureSchema", TSQLServerVersion::svAZ, 2006},
    {"TSQLAzure12Schema", TSQLServerVersion::svAZ12, 2013},
};

TEST_F(SQLServerRegistryTest, EachSchemaGenerationReportsItsVersionAndSurvivesASnapshot) {
  for (const TGeneration& g : kGenerations) {
    SCOPED_TRACE(g.ClassName);
    std::unique_ptr<TObject> original = GetClass(g.ClassName).Create();
    Fill(*original, 0, kNormalisedOnRead);
    std::unique_ptr<TObject> back = RoundTrip(*original, std::string(g.ClassName) + ".snp");
    ExpectSame(*original, *back, g.ClassName);
    // The checks from here on look at the loaded object, not the filled one, so they show what a
    // reader of the snapshot gets. The reference cast throws if loading produced something that is
    // not a SQL Server schema.
    auto& schema = dynamic_cast<TSQLSvrBaseSchema&>(*back);
    EXPECT_EQ(schema.SchemaVersion, g.Version);
    EXPECT_EQ(schema.CompatSchemaVersion, g.Version);
    EXPECT_EQ(schema.SchemaLevel(), g.Level);
    EXPECT_EQ(schema.GetSchemaType(), TLoadType::ltSQLServer);
    // Two empty lists would also compare as equal. This line proves that the filler put at least
    // one table in and that it came back.
    EXPECT_FALSE(schema.Tables().Empty());
  }
}

// The class name alone carries the generation: 2017 writes what 2016 writes.
TEST_F(SQLServerRegistryTest, LaterGenerationsWriteTheSamePropertiesAs2016) {
  // Collects the property names in published order. The vectors are compared element by element,
  // so a property that only changed its place counts as a difference too.
  auto names = [](const char* Class) {
    std::vector<std::string> out;
    for (const TPropInfo* p : GetClass(Class).PublishedProperties())
      out.push_back(p->Name());
    return out;
  };
  for (const char* later : {"TSQL2017Schema", "TSQL2019Schema", "TSQL2022Schema", "TSQL2025Schema"})
    EXPECT_EQ(names(later), names("TSQL2016Schema")) << later;
}

TEST_F(SQLServerRegistryTest, Azure12SnapshotHoldsNoPartitionObjects) {
  TSQLAzure12Schema schema;
  Fill(schema, 0, kNormalisedOnRead);
  // A scheme is added explicitly, so its absence from the file cannot be explained by an empty
  // list.
  schema.PartitionSchemes().Add(std::make_unique<TPartitionScheme>());
  TPFXML xml;
  ASSERT_TRUE(xml.SaveObjectToFile("SQLAzure12Schema", File("az.snp"), &schema));
  const std::string text = ReadText(File("az.snp"));
  // The search text has no closing bracket, so it finds the element whether or not attributes
  // follow its name.
  EXPECT_EQ(text.find("<PartitionSchemes"), std::string::npos);
  EXPECT_EQ(text.find("<PartitionFunctions"), std::string::npos);
  // Loading goes into a new object. Reusing the filled schema would leave the added scheme in its
  // list and say nothing about the file.
  TSQLAzure12Schema back;
  ASSERT_TRUE(xml.LoadObjectFromFile("SQLAzure12Schema", File("az.snp"), &back));
  EXPECT_TRUE(back.PartitionSchemes().Empty());
  EXPECT_TRUE(back.PartitionFunctions().Empty());
}

// Neither table is given a partition here. After loading, the 2012 table must hold exactly one,
// with number 1 and no compression, while the 2005 table must still have none.
TEST_F(SQLServerRegistryTest, SnapshotTablesOfLaterGenerationsGetTheirFirstPartition) {
  TSQL2012Schema schema;
  schema.Tables().Add(std::make_unique<TSQL2012Table>());
  TSQL2005Schema old_schema;
  old_schema.Tables().Add(std::make_unique<TSQL2005Table>());
  auto back = RoundTrip(schema, "p2012.snp");
  auto back_old = RoundTrip(old_schema, "p2005.snp");
  const auto& table = dynamic_cast<TSQL2012Table&>(*dynamic_cast<TSQL2012Schema&>(*back).Tables()[0]);
  // The count has to be asserted before the next line takes element 0; with an expectation alone
  // the test would go on and index an empty list.
  ASSERT_EQ(table.Partitions().Count(), 1);
  const auto& partition = dynamic_cast<TSQLTablePartition&>(*table.Partitions()[0]);
  EXPECT_EQ(partition.Partition, 1);
  EXPECT_EQ(partition.Compression, TDataCompression::dcNone);
  const auto& old_table =
      dynamic_cast<TSQL2005Table&>(*dynamic_cast<TSQL2005Schema&>(*back_old).Tables()[0]);
  EXPECT_TRUE(old_table.Partitions().Empty());
}

} // namespace
} // namespace orv
