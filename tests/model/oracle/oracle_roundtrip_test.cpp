// Every Oracle class survives a snapshot save and load; the file holds the lists the schema
// publishes and no others.

#include "../family_roundtrip.h"
#include "../model_test_support.h"

#include "model/oracle/oracle_classes.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_security.h"
#include "model/oracle/oracle_table.h"

#include "core/pf_xml.h"
#include "core/text_compare.h"

#include <fstream>

namespace orv {
namespace {

// The base set-up runs first, then the Oracle classes are registered, so both steps are done
// before any test body saves or loads an object.
class OracleRoundTripTest : public test::TModelTest {
protected:
  void SetUp() override {
    TModelTest::SetUp();
    RegisterOracleClasses();
  }
};

const std::vector<std::string> kOracleClasses = {
    "TOraclePermission", "TOracleDBLink", "TOracleCatalog", "TOracleCluster",
    "TOracleClusterColumn", "TOracleTable", "TOracleLob", "TOracle8Lob", "TOracle11Lob",
    "TOracleVArray", "TOracleColumn", "TOraclePartition", "TOracleSubpartitionTemplate",
    "TOracleLogGroup", "TOracleLogColumn", "TOracleIndex", "TOracle11Index",
    "TOracleConstraint", "TOracleConstraintCol", "TOracleForeignKey", "TOracleView",
    "TOracleTrigger", "TOracleStoredProcedure", "TOracleUserFunction", "TOracleUDT",
    "TOracleUser", "TOracleRole", "TOracleQueue", "TOracleExtendedProperty",
    "TOracleAssignedRole", "TOracleDatafile", "TOracleMaterializedView",
    "TOracleMaterializedViewLog", "TOraclePackage", "TOraclePackageBody", "TOracleQuota",
    "TOracleSequence", "TOracleSynonym", "TOraXMLSchemaCollection", "TOraDBSchema",
    "TOracleSchema", "TOracle8Schema", "TOracle9Schema", "TOracle10Schema",
    "TOracle11Schema", "TOracle12Schema"};

TEST_F(OracleRoundTripTest, EveryClassSurvivesASaveAndALoad) {
  // The count pins the list: whoever adds or removes a class name must change this number too, so
  // an entry cannot drop out of the round trip unnoticed.
  ASSERT_EQ(kOracleClasses.size(), 46u);
  test::ExpectFamilyRoundTrips(kOracleClasses, File(""));
}

// The lob and the index are set as version 11 classes but read back through the general accessors.
// ClassName() therefore shows whether the load rebuilt the stored class or settled for a plainer
// one that would lose SecureFile or Visible.
TEST_F(OracleRoundTripTest, NestedStorageObjectsKeepTheirClass) {
  TOracleTable table;
  auto column = std::make_unique<TOracleColumn>();
  column->ColName = "DOC";
  auto lob = std::make_unique<TOracle11Lob>();
  lob->Chunk = 8192;
  lob->SecureFile = true;
  column->SetLob(std::move(lob));
  auto constraint = std::make_unique<TOracleConstraint>();
  constraint->ConstraintName = "PK_T";
  auto index = std::make_unique<TOracle11Index>();
  index->SetIndexName("PK_T");
  index->Visible = true;
  constraint->SetIndexed(std::move(index));
  // Ownership moves into the table here, so column and constraint are null afterwards and
  // everything they hold must be set before this point.
  table.Columns().Add(std::move(column));
  table.Constraints().Add(std::move(constraint));

  TPFXML xml;
  const auto file = File("table.xml");
  ASSERT_TRUE(xml.SaveObjectToFile("OracleTable", file, &table)) << xml.LastError();
  // Loading into a fresh table means that whatever is found in it came from the file.
  TOracleTable back;
  ASSERT_TRUE(xml.LoadObjectFromFile("OracleTable", file, &back)) << xml.LastError();
  ASSERT_EQ(back.Columns().Count(), 1);
  auto* col = dynamic_cast<TOracleColumn*>(back.Columns()[0]);
  // An ASSERT ends the test here, where an EXPECT would go on and dereference a null lob. The
  // index check below does the same.
  ASSERT_NE(col->Lob(), nullptr);
  EXPECT_EQ(col->Lob()->ClassName(), "TOracle11Lob");
  EXPECT_TRUE(col->Lob()->SecureFile);
  auto* pk = dynamic_cast<TOracleConstraint*>(back.Constraints()[0]);
  ASSERT_NE(pk->Indexed(), nullptr);
  EXPECT_EQ(pk->Indexed()->ClassName(), "TOracle11Index");
  EXPECT_TRUE(pk->Indexed()->Visible);
}

// Queues, links and quotas are filled in and must stay out of the file, while the user must come
// back. The marker texts are unusual enough that a plain search cannot hit them by chance.
TEST_F(OracleRoundTripTest, SnapshotHoldsOnlyThePublishedLists) {
  TOracle12Schema schema;
  auto user = std::make_unique<TOracleUser>();
  user->SetName("HR");
  user->Password = "secret-word";
  user->Quotas().Add(std::make_unique<TOracleQuota>());
  schema.Users().Add(std::move(user));
  auto queue = std::make_unique<TOracleQueue>();
  queue->QueueTable = "QUEUE_TABLE_X";
  schema.Queues().Add(std::move(queue));
  auto link = std::make_unique<TOracleDBLink>();
  link->Host = "LINK_HOST_X";
  schema.DBLinks().Add(std::move(link));

  TPFXML xml;
  const auto file = File("schema.xml");
  ASSERT_TRUE(xml.SaveObjectToFile("Oracle12Schema", file, &schema)) << xml.LastError();
  // The raw text is searched because a reloaded schema could not tell a list that was never
  // written from one that was written and skipped on load.
  const std::string text = ReadText(file);
  EXPECT_EQ(text.find("QUEUE_TABLE_X"), std::string::npos);
  EXPECT_EQ(text.find("LINK_HOST_X"), std::string::npos);
  EXPECT_EQ(text.find("secret-word"), std::string::npos) << "passwords are written encrypted";
  // The quota was added without any values, so the search is for the list's element name.
  EXPECT_EQ(text.find("Quotas"), std::string::npos);

  TOracle12Schema back;
  ASSERT_TRUE(xml.LoadObjectFromFile("Oracle12Schema", file, &back)) << xml.LastError();
  ASSERT_EQ(back.Users().Count(), 1);
  // The password is absent from the file as plain text, yet equals the original after loading, so
  // the load has to undo the encryption.
  EXPECT_EQ(dynamic_cast<TOracleUser*>(back.Users()[0])->Password, "secret-word");
}

TEST_F(OracleRoundTripTest, AnIndexWrittenWithoutVisibleReadsAsInvisible) {
  TOracleIndex index;
  index.SetIndexName("IX_A");
  // Visible is set to true so that its absence from the file comes from the class not writing it,
  // and not from a default value being left out.
  index.Visible = true;
  TPFXML xml;
  const auto file = File("index.xml");
  ASSERT_TRUE(xml.SaveObjectToFile("OracleIndex", file, &index)) << xml.LastError();
  EXPECT_EQ(ReadText(file).find("Visible"), std::string::npos);
  TOracle11Index back;
  ASSERT_TRUE(xml.LoadObjectFromFile("OracleIndex", file, &back)) << xml.LastError();
  EXPECT_FALSE(back.Visible);
  // The index name proves that the file was really read into the other class, so the false above
  // is not just the state of an untouched object.
  EXPECT_EQ(back.IndexName(), "IX_A");
}

// A log's filter columns are a flag written as a number; snapshots that kept the catalog's text
// still read, and a text that is neither is told and left at false.
TEST_F(OracleRoundTripTest, AMaterializedViewLogsFilterColumnsReadAsAFlagFromEitherForm) {
  TOracleMaterializedViewLog log;
  log.SetName("EMPLOYEES");
  log.FilterColumns = true;
  TPFXML xml;
  const auto file = File("log.xml");
  ASSERT_TRUE(xml.SaveObjectToFile("OracleMaterializedViewLog", file, &log)) << xml.LastError();
  const std::string written = ReadText(file);
  const std::string element = "<FilterColumns>1</FilterColumns>";
  // The offset is found once and stays valid for every case, because each one edits a new copy of
  // the written text.
  const size_t at = written.find(element);
  ASSERT_NE(at, std::string::npos) << written;
  struct TCase {
    const char* Stored;
    bool FilterColumns;
    bool Told;
  };
  // The cases show that case and surrounding blanks do not matter (" yes " is true), that empty
  // text is false without a warning, and that only MAYBE adds one.
  const TCase cases[] = {{"1", true, false},   {"0", false, false},  {"YES", true, false},
                         {"NO", false, false}, {" yes ", true, false}, {"", false, false},
                         {"MAYBE", false, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Stored);
    std::string text = written;
    text.replace(at, element.size(), std::string("<FilterColumns>") + c.Stored + "</FilterColumns>");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the load opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    TOracleMaterializedViewLog back;
    ASSERT_TRUE(xml.LoadObjectFromFile("OracleMaterializedViewLog", file, &back)) << xml.LastError();
    EXPECT_EQ(back.FilterColumns, c.FilterColumns);
    // One TPFXML serves the save and all the loads, so an expected 0 also requires that no earlier
    // step left a warning behind.
    EXPECT_EQ(xml.Warnings().size(), c.Told ? 1u : 0u);
    EXPECT_EQ(back.GetName(), "EMPLOYEES");
  }
}

} // namespace
} // namespace orv
