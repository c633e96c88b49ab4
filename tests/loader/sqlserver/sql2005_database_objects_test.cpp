// The database-level families of the SQL Server 2005+ loader on recorded catalogs: schemas,
// assemblies, XML schema collections, partitions, Service Broker, security objects, keys,
// notifications, stoplists, plan guides and broker priorities, and the texts made from them.

#include "loader/sqlserver/sql2005_database_text.h"
#include "loader/sqlserver/sql2005_family_text.h"

#include "loader/server.h"
#include "loader/snapshot_load.h"
#include "model/sqlserver/sql_column.h"
#include "mapping/data_map_list.h"
#include "model/schema.h"
#include "model/snapshot_connection.h"
#include "model/sqlserver/sql_assembly.h"
#include "model/sqlserver/sql_broker.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_partition.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_security.h"
#include "model/sqlserver/sql_sequence.h"
#include "project/sqlsvr_options.h"
#include "core/string_list.h"
#include "support/snapshot_text.h"
#include "support/sql_parse_check.h"
#include "sql_load_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <locale>

namespace orv {
namespace {

using test::AlertTexts;
using test::Find;
using ::testing::HasSubstr;
using ::testing::Not;

// Shared ground for the load tests. A test takes the recorded catalog, changes entries through
// With(), loads the result and then looks at two places: the schema handed back, and the fixture's
// Loader, which still holds the alerts and the trace of that load. Values set on info, options or
// ObjectFilter stay in force for later loads of the same test, so the order of the steps inside a
// test matters.
class TSQL2005DatabaseObjectsTest : public test::TSQLLoadFixture {
protected:
  /// The 2019 fixture with the entry whose statement contains Part changed by Change.
  static std::vector<db::TFixtureEntry>
  With(const std::string& Part, const std::function<void(db::TFixtureEntry&)>& Change,
       std::vector<db::TFixtureEntry> Entries = Fixture()) {
    // The statement is normalised before the search but Part is not, so Part has to be spelled as
    // the normalised text has it. The search ends at the first entry that holds Part; a text found
    // in two statements changes just the earlier one.
    for (db::TFixtureEntry& entry : Entries)
      if (db::NormalizeStatement(entry.Sql).find(Part) != std::string::npos) {
        Change(entry);
        return Entries;
      }
    // The failure recorded here does not stop the test: it runs on with unchanged entries. The
    // message with Part tells a misspelled text apart from a loader that ignored the change.
    ADD_FAILURE() << "no fixture statement contains " << Part;
    return Entries;
  }
  // The first member is the NULL flag. Cell("") is therefore a present but empty text, while a
  // test that wants NULL writes db::TDbCell{}.
  static db::TDbCell Cell(const std::string& Text) { return db::TDbCell{false, Text}; }

  /// The snapshot text of Schema, without its time stamp.
  std::string SnapshotText(TSchema& Schema, const std::string& Name) {
    // The call leaves its traces behind: info.SnapshotName keeps pointing at the file just
    // written, and the file stays in dir. Use a different Name for each text still needed, as
    // first.xml is read back after second.xml has been saved.
    bool ok = false;
    info.SnapshotName = (dir / Name).string();
    SaveSnapshotFile(&Schema, info, dir.string(), ok);
    EXPECT_TRUE(ok);
    return test::WithoutCreated(test::ReadFile(dir / Name));
  }
  // Reads the loader that is current, so it has to be called after the load in question and before
  // the next one replaces it.
  std::string Alerts() const { return AlertTexts(*Loader->SchemaAlerts()); }
  /// Loads Entries and expects the load to fail with an alert holding Text.
  void ExpectFailure(std::vector<db::TFixtureEntry> Entries, const std::string& Text) {
    // The loader is handed a plain pointer to the connection, so Connection has to live as long as
    // Loader works with it. Both go into fixture members, which also lets Alerts() read the
    // messages after the load has failed.
    Connection = Connect(std::move(Entries));
    Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
    Loader->LoadOptions = &options;
    Connection->SetConnection(&info);
    // A failed load shows itself twice: by the result and by a null Schema(). The second check
    // makes sure that no half-filled model can be picked up by a caller.
    EXPECT_FALSE(Loader->LoadSchema());
    EXPECT_EQ(Loader->Schema(), nullptr);
    EXPECT_THAT(Alerts(), HasSubstr(Text));
  }
};

/// Numbers as a German user writes them.
struct TCommaDecimal : std::numpunct<char> {
  // With this facet in the global locale, a stream created afterwards writes 1.5 as "1,5" and
  // 1234567 as "1.234.567". Number texts built through such a stream would differ from those of
  // the first load.
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The string holds group sizes as character values, not digits: "\3" is one character of value 3
  // and repeats for the groups further left.
  std::string do_grouping() const override { return "\3"; }
};

// Index has to lie inside List and the element has to be a T. Tests that rely on a fixed position
// therefore tend to assert the names or the count of the list beforehand.
template <class T> T& At(const TBaseList& List, int Index) {
  return *dynamic_cast<T*>(List[Index]);
}

// Joins the names in list order, so a single comparison checks number, order and letter case
// together. An empty list gives "", and the comma is put in front of each name but the first.
std::string ListedNames(const TBaseList& List) {
  std::string text;
  for (TObject* item : List)
    text += (text.empty() ? "" : ",") + dynamic_cast<TBaseObject*>(item)->GetName();
  return text;
}

// One load feeds all the checks below. Where a list's names are asserted first, that assertion
// also fixes which object the later positions 0, 1 and 2 mean; it is an ASSERT so that a short
// list ends the test before an element is taken from it.
TEST_F(TSQL2005DatabaseObjectsTest, ASqlServer2019DatabaseLoadsEveryDatabaseLevelFamily) {
  std::unique_ptr<TSchema> loaded = Load();
  ASSERT_NE(loaded, nullptr);
  // The cast to a reference throws std::bad_cast for another class, so this line also checks that
  // a 2019 server produces the 2019 model.
  auto& schema = dynamic_cast<TSQL2019Schema&>(*loaded);

  // Schemas in name order; ids below 5 and above 16383 are system schemas, dbo too without
  // SQL Server compare options. The names reach the translator's list in lower case.
  EXPECT_EQ(schema.SchemasList, "dbo,Reporting,sales");
  // Seven schemas are kept as objects although SchemasList above names three. The order ignores
  // case: INFORMATION_SCHEMA stands between guest and Reporting, where a comparison by byte would
  // put the capitals first.
  EXPECT_EQ(ListedNames(schema.Schemas()), "db_owner,dbo,guest,INFORMATION_SCHEMA,Reporting,sales,sys");
  auto* sales = Find<TDBSchema>(schema.Schemas(), "sales");
  ASSERT_NE(sales, nullptr);
  EXPECT_EQ(sales->SchemaName, "sales");
  EXPECT_EQ(sales->Principal(), "sales_owner");
  EXPECT_FALSE(sales->IsSystem);
  EXPECT_TRUE(Find<TDBSchema>(schema.Schemas(), "dbo")->IsSystem);
  EXPECT_FALSE(Find<TDBSchema>(schema.Schemas(), "Reporting")->IsSystem);
  EXPECT_TRUE(Find<TDBSchema>(schema.Schemas(), "sys")->IsSystem);
  EXPECT_TRUE(Find<TDBSchema>(schema.Schemas(), "db_owner")->IsSystem);
  // IndexOf gives a position, so 0 already counts as found.
  EXPECT_GE(schema.GetFuncMapList()->SchemaList().IndexOf("reporting"), 0);
  ASSERT_NE(Loader->SchemaList(), nullptr);
  EXPECT_GE(Loader->SchemaList()->IndexOf("information_schema"), 0);

  // Assemblies sorted by name, files in file order with the hexadecimal text wrapped after
  // every 127th byte; trust is the server's list of content hashes.
  ASSERT_EQ(ListedNames(schema.Assemblies()), "Geo'Utils,SalesClr");
  // Positions 0 and 1 hold because the names have just been asserted. The apostrophe in Geo'Utils
  // also sends a name through the load that would end a SQL literal if it were not doubled.
  auto& geo = At<TAssembly>(schema.Assemblies(), 0);
  auto& clr = At<TAssembly>(schema.Assemblies(), 1);
  EXPECT_EQ(geo.Access, TAccessLevel::alUnsafe);
  EXPECT_FALSE(geo.HasTrustedListing);
  EXPECT_TRUE(clr.HasTrustedListing);
  EXPECT_EQ(clr.Principal(), "sales_owner");
  ASSERT_EQ(clr.Files().Count(), 2);
  auto& dll = At<TAssemblyFile>(clr.Files(), 0);
  EXPECT_EQ(dll.FileName, "SalesClr");
  EXPECT_EQ(dll.ParentID, 65536);
  // The 300 bytes give 600 hexadecimal digits, and two breaks of three characters (backslash, CR,
  // LF) make 606. That leaves no room for a "0x" in front. The first break stands at offset 256,
  // which is after the digits of 128 bytes.
  EXPECT_EQ(dll.ContentData.size(), 300u);
  EXPECT_EQ(dll.Content.size(), 600u + 2 * 3);
  EXPECT_EQ(dll.Content.substr(256, 3), "\\\r\n");
  EXPECT_EQ(At<TAssemblyFile>(clr.Files(), 1).FileName, "SalesClr.pdb");
  // There are two assemblies and two probes. The probe has to find the assembly by the SHA2_512
  // hash of its content; the second check on its text keeps the description column out of it.
  const std::vector<std::string> probes = Sent("Select Count(*) From sys.trusted_assemblies");
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_THAT(probes[0], HasSubstr("HASHBYTES('SHA2_512', af.content)"));
  EXPECT_THAT(probes[0], Not(HasSubstr("description")));

  // The collection's text keeps every language and is laid out one tag a line, never cut at
  // a ">" inside a quoted value.
  auto& collection = At<TXMLSchemaCollection>(schema.XMLSchemaCollections(), 0);
  EXPECT_EQ(collection.GetOwner(), "dbo");
  EXPECT_THAT(collection.Content, HasSubstr("Größe &gt; 5 — Überblick 文書</xsd:documentation>"));
  EXPECT_THAT(collection.Content, HasSubstr("<xsd:element name=\"Note\" fixed=\"a>b\"/>\r\n"));
  // The cast to nvarchar is what lets the umlauts and the CJK characters checked above arrive. A
  // varchar holds just the characters of its code page and would give question marks for others.
  EXPECT_THAT(Sent("Select x.xml_collection_id")[0], HasSubstr("as nvarchar(max)) as content"));

  // Boundaries as literals the server reads alike under every language: ISO 8601 with "T",
  // full precision, the offset kept.
  ASSERT_EQ(ListedNames(schema.PartitionFunctions()), "PF_Code,PF_OrderDate,PF_Region,PF_Stamp");
  // Looked up by name, not by position. The first boundary is a whole second and carries no
  // fraction, the second keeps the seven digits a datetime2 can have; cutting them would move the
  // boundary and with it the partition a row falls into.
  auto& order_date = *Find<TPartitionFunction>(schema.PartitionFunctions(), "PF_OrderDate");
  EXPECT_TRUE(order_date.RightBoundary);
  EXPECT_EQ(order_date.RangeList, "N'2023-01-01T00:00:00', N'2024-01-01T06:30:15.1234567'");
  ASSERT_EQ(order_date.Params().Count(), 1);
  EXPECT_EQ(At<TSQLParamColumn>(order_date.Params(), 0).GetDataType(), "datetime2");
  EXPECT_EQ(Find<TPartitionFunction>(schema.PartitionFunctions(), "PF_Region")->RangeList,
            "10, 20, 30");
  // The offset is part of the value: without +02:00 the same digits would name another instant.
  EXPECT_EQ(Find<TPartitionFunction>(schema.PartitionFunctions(), "PF_Stamp")->RangeList,
            "N'2024-03-31T23:59:59.9999999+02:00'");
  // The quote inside the value is doubled, and a NULL boundary is the bare word. N'NULL' would be
  // a text of four letters and a different boundary.
  EXPECT_EQ(Find<TPartitionFunction>(schema.PartitionFunctions(), "PF_Code")->RangeList,
            "N'O''Brien', NULL");
  // One filegroup is named per partition, in partition order, so repeated names have to stay.
  // Three boundaries such as 10, 20, 30 make four partitions and need four entries.
  EXPECT_EQ(Find<TPartitionScheme>(schema.PartitionSchemes(), "PS_Region")->FileGroups,
            "PRIMARY, PRIMARY, Archive, PRIMARY");

  // Service Broker: built-in objects left out, contracts' messages by name, a queue's
  // EXECUTE AS as the server keeps it, the contracts of a service in name order.
  ASSERT_EQ(ListedNames(schema.MessageTypes()), "//Sales/Note,//Sales/Reply,//Sales/Request");
  auto& request = At<TMessageType>(schema.MessageTypes(), 2);
  EXPECT_EQ(request.Validation, TValidationType::vtXML);
  EXPECT_EQ(request.CollectionName, "DocSchema");
  EXPECT_EQ(At<TMessageType>(schema.MessageTypes(), 1).Validation, TValidationType::vtEmpty);
  auto& contract = At<TContract>(schema.Contracts(), 0);
  ASSERT_EQ(ListedNames(contract.Messages()), "//Sales/Note,//Sales/Reply,//Sales/Request");
  // The messages stand in name order, Note, Reply, Request, so the position says nothing about the
  // direction. Each of the three kinds of sender occurs once.
  EXPECT_EQ(At<TContractMessage>(contract.Messages(), 0).SentBy, TSentBy::sbAny);
  EXPECT_EQ(At<TContractMessage>(contract.Messages(), 1).SentBy, TSentBy::sbTarget);
  EXPECT_EQ(At<TContractMessage>(contract.Messages(), 2).SentBy, TSentBy::sbInitiator);
  auto* order_queue = Find<TSQL2008Queue>(schema.Queues(), "OrderQueue");
  auto* audit_queue = Find<TSQL2008Queue>(schema.Queues(), "AuditQueue");
  auto* reply_queue = Find<TSQL2008Queue>(schema.Queues(), "ReplyQueue");
  // The three pointers are checked in one ASSERT because the lines below dereference them without
  // a further test.
  ASSERT_TRUE(order_queue && audit_queue && reply_queue);
  EXPECT_EQ(order_queue->ExecuteAs, "OWNER");
  EXPECT_EQ(audit_queue->ExecuteAs, "CALLER");
  EXPECT_EQ(reply_queue->ExecuteAs, "app_user");
  // An empty name stands for a queue without a filegroup of its own to script, while AuditQueue
  // names Archive.
  EXPECT_EQ(order_queue->GetFileGroup(), "");
  EXPECT_EQ(audit_queue->GetFileGroup(), "Archive");
  EXPECT_TRUE(order_queue->PoisonMsgHandling);
  EXPECT_THAT(Sent("Select q.object_id")[0], Not(HasSubstr("SELF")));
  auto* order_service = Find<TService>(schema.Services(), "//Sales/OrderService");
  ASSERT_NE(order_service, nullptr);
  // Every contract is followed by a line break, the last one too, so a service without contracts
  // gives "" and not an empty line. DEFAULT sorts after the names that begin with slashes.
  EXPECT_EQ(order_service->GetContracts(), "//Sales/Contract\r\nDEFAULT\r\n");
  EXPECT_EQ(order_service->QueueOwner, "sales");
  EXPECT_EQ(Find<TService>(schema.Services(), "//Sales/AuditService")->GetContracts(), "");
  // A service arrives as one row per contract. With service_id between the two names, the rows of
  // one service stay together even if two service names compare equal under the server's
  // collation.
  EXPECT_THAT(Sent("Select s.service_id")[0], HasSubstr("Order By s.name, s.service_id, sc.name"));
  EXPECT_EQ(ListedNames(schema.Routes()), "RemoteRoute");
  EXPECT_EQ(At<TRoute>(schema.Routes(), 0).Address, "TCP://remote.example:4022");
  EXPECT_EQ(At<TRemoteServiceBinding>(schema.RemoteServiceBindings(), 0).RemoteUser, "app_user");

  // Certificates and keys by their codes; thumbprints as hexadecimal text.
  ASSERT_EQ(ListedNames(schema.Certificates()), "PublicCert,SalesCert,SignCert");
  auto& public_cert = At<TCertificate>(schema.Certificates(), 0);
  EXPECT_EQ(public_cert.EncryptionType, TEncryptionType::etNone);
  // Four digits and 36 zeros are 40 hexadecimal digits, the 20 bytes of a SHA-1 thumbprint. Zero
  // bytes at the end have to be kept like others.
  EXPECT_EQ(public_cert.Thumbprint, "0AFF" + std::string(36, '0'));
  EXPECT_EQ(At<TCertificate>(schema.Certificates(), 1).EncryptionType, TEncryptionType::etMaster);
  EXPECT_EQ(At<TCertificate>(schema.Certificates(), 2).EncryptionType,
            TEncryptionType::etPassword);
  EXPECT_EQ(At<TAsymmetricKey>(schema.AsymmetricKeys(), 0).AlgorithmType,
            TAlgorithmType::atRSA2048);
  EXPECT_EQ(At<TAsymmetricKey>(schema.AsymmetricKeys(), 1).AlgorithmType,
            TAlgorithmType::atRSA1024);
  auto& master = At<TSymmetricKey>(schema.SymmetricKeys(), 0);
  // The database master key is listed among the symmetric keys under this fixed name, and its
  // leading "#" sorts it before names that begin with a letter.
  EXPECT_EQ(master.GetName(), "##MS_DatabaseMasterKey##");
  EXPECT_EQ(master.AlgorithmType, TAlgorithmType::atAES256);
  EXPECT_EQ(master.KeyGUID, "{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
  EXPECT_EQ(At<TSymmetricKey>(schema.SymmetricKeys(), 1).AlgorithmType, TAlgorithmType::atAES192);
  ASSERT_EQ(ListedNames(schema.ColMasterKeys()), "CMK_Auto,CMK_Vault");
  EXPECT_EQ(At<TColumnMasterKey>(schema.ColMasterKeys(), 1).ProviderName, "AZURE_KEY_VAULT");
  ASSERT_EQ(schema.ColEncKeys().Count(), 1);
  auto& cek = At<TColumnEncKey>(schema.ColEncKeys(), 0);
  ASSERT_EQ(cek.Values().Count(), 2);
  auto& value = At<TColumnEncKeyValues>(cek.Values(), 0);
  EXPECT_EQ(value.MasterName, "CMK_Auto");
  // Counted as for the assembly file, with a prefix added: 2 for "0x", 600 digits for 300 bytes
  // and two breaks of three characters, 608 in all.
  EXPECT_EQ(value.EncValue.size(), 2u + 600 + 2 * 3);
  EXPECT_EQ(At<TColumnEncKeyValues>(cek.Values(), 1).MasterName, "CMK_Vault");

  // Notifications, one per event type; the database's own broker and FAN_IN recognised.
  // One notification for all its event types: SQL Server takes one notification of a name.
  ASSERT_EQ(ListedNames(schema.EventNotifications()), "DbDdlNotify,QueueNotify,RemoteNotify");
  auto& ddl = At<TEventNotification>(schema.EventNotifications(), 0);
  EXPECT_TRUE(ddl.DatabaseScope);
  // Both event types sit on one object. DbDdlNotify appears once in the names above, where an
  // object per event type would have listed it twice.
  EXPECT_EQ(ddl.EventType, "CREATE_TABLE, DROP_TABLE");
  auto& queue_notify = At<TEventNotification>(schema.EventNotifications(), 1);
  EXPECT_FALSE(queue_notify.DatabaseScope);
  EXPECT_EQ(queue_notify.QueueName, "OrderQueue");
  // CurrentDatabase is true for the notification whose broker is this database's own; RemoteNotify
  // below covers the other case, so a loader that set the flag for both would fail.
  EXPECT_TRUE(queue_notify.CurrentDatabase);
  EXPECT_TRUE(queue_notify.FanIn);
  EXPECT_FALSE(At<TEventNotification>(schema.EventNotifications(), 2).CurrentDatabase);

  // A stoplist close to the system list keeps its changes; a scratch list all its words.
  auto* stop = Find<TSQLStoplist>(schema.Stoplists(), "SalesStop");
  auto* scratch = Find<TSQLStoplist>(schema.Stoplists(), "Scratch");
  ASSERT_TRUE(stop && scratch);
  EXPECT_TRUE(stop->UseSystemList);
  // The model holds the difference from the system list, here three words taken away and two
  // added. For Scratch there is nothing to compare with, so its whole content counts as added.
  EXPECT_EQ(stop->DeletedStopwords().Count(), 3);
  EXPECT_EQ(stop->AddedStopwords().Count(), 2);
  EXPECT_FALSE(scratch->UseSystemList);
  ASSERT_EQ(scratch->AddedStopwords().Count(), 1);
  EXPECT_EQ(At<TSQLStopword>(scratch->AddedStopwords(), 0).Word, "foo");

  // Plan guides: the scope object's brackets escaped; broker priorities.
  auto& guide = At<TSQLPlanGuide>(schema.PlanGuides(), 0);
  EXPECT_EQ(guide.ScopeType, TScopeType::stObject);
  EXPECT_EQ(guide.ScopeObject, "[sales].[Get]]Orders]");
  EXPECT_EQ(At<TSQLPlanGuide>(schema.PlanGuides(), 1).ScopeType, TScopeType::stTemplate);
  // The definition the writer scripts is the call that makes the guide, a disabled one
  // switched off after it.
  EXPECT_EQ(guide.Definition(),
            "EXEC sp_create_plan_guide\r\n"
            "    @name = N'PG_Orders',\r\n"
            "    @stmt = N'SELECT * FROM sales.Orders WHERE OrderID = @id',\r\n"
            "    @type = N'OBJECT',\r\n"
            "    @module_or_batch = N'[sales].[Get]]Orders]',\r\n"
            "    @params = NULL,\r\n"
            "    @hints = N'OPTION (MAXDOP 1)'");
  EXPECT_THAT(At<TSQLPlanGuide>(schema.PlanGuides(), 1).Definition(),
              ::testing::EndsWith("    @type = N'TEMPLATE',\r\n"
                                  "    @module_or_batch = NULL,\r\n"
                                  "    @params = N'@0 int',\r\n"
                                  "    @hints = N'OPTION (PARAMETERIZATION FORCED)'\r\n"
                                  "EXEC sp_control_plan_guide N'DISABLE', N'PG_Template'"));
  // The expected texts above show the wording; this step shows that the wording is also valid
  // T-SQL. GO is appended here because Definition() ends right after its last argument or call.
  test::ExpectScriptsParse(
      test::TParseDialect::pdTSql,
      {{"plan guide PG_Orders", "2019", guide.Definition() + "\r\nGO\r\n"},
       {"plan guide PG_Template", "2019",
        At<TSQLPlanGuide>(schema.PlanGuides(), 1).Definition() + "\r\nGO\r\n"}});
  auto& priority = At<TSQLBrokerPriority>(schema.BrokerPriorities(), 0);
  EXPECT_EQ(priority.Priority, 8);
  EXPECT_EQ(priority.LocalService, "//Sales/OrderService");

  // Sequences of bigint and decimal with their 64-bit values.
  ASSERT_EQ(ListedNames(schema.Sequences()), "InvoiceNumbers,OrderNumbers");
  auto& invoice = At<TSequence>(schema.Sequences(), 0);
  EXPECT_EQ(invoice.SysType, "decimal");
  EXPECT_EQ(invoice.Size, "18, 0");
  // Eighteen nines are the largest value of decimal(18, 0) and still fit in 64 bits, whose limit
  // is 9223372036854775807. The bigint sequence below reaches exactly that limit.
  EXPECT_EQ(invoice.Maximum, 999999999999999999);
  EXPECT_TRUE(invoice.IsCycling);
  auto& orders = At<TSequence>(schema.Sequences(), 1);
  EXPECT_EQ(orders.SysType, "bigint");
  EXPECT_EQ(orders.UserType, "sys");
  EXPECT_EQ(orders.StartValue, 1000);
  EXPECT_EQ(orders.Maximum, INT64_MAX);
  EXPECT_EQ(orders.CurrentValue, 1450);
  EXPECT_EQ(orders.CacheSize, 50);

  // A search property list with its two properties.
  auto& props = At<TSearchPropertyList>(schema.SearchPropertyList(), 0);
  // The properties are not in name order, since Title comes before Author; sorting this list would
  // break the check.
  EXPECT_EQ(ListedNames(props.SearchProperties()), "Title,Author");

  // Two same-named policies of two schemas stay two; one outer pair of parentheses goes.
  ASSERT_EQ(schema.SecurityPolicy().Count(), 2);
  // The policies share a name, so the owner is what tells them apart. Their list keeps the order
  // of the rows, which is why dbo stands first here.
  auto& dbo_policy = At<TSQLSecurityPolicy>(schema.SecurityPolicy(), 0);
  auto& sales_policy = At<TSQLSecurityPolicy>(schema.SecurityPolicy(), 1);
  EXPECT_EQ(dbo_policy.GetOwner(), "dbo");
  EXPECT_EQ(sales_policy.GetOwner(), "sales");
  ASSERT_EQ(sales_policy.Predicates().Count(), 2);
  EXPECT_EQ(At<TSQLSecurityPredicates>(sales_policy.Predicates(), 0).PredicateValue,
            "[sales].[fn_CustomerAccess]([Region])");
  EXPECT_EQ(At<TSQLSecurityPredicates>(dbo_policy.Predicates(), 0).PredicateValue,
            "[dbo].[fn_Tenant]([TenantID])");
}

/// Text with the value of every Password element left out.
std::string WithoutPasswords(std::string Text) {
  // Cuts out the text between the tags and leaves the tags, so that a missing Password element
  // still shows as a difference. The search goes on one character further because the opening tag
  // stays in place and would be found again at the same position.
  for (size_t at = Text.find("<Password>"); at != std::string::npos;
       at = Text.find("<Password>", at + 1)) {
    const size_t end = Text.find("</Password>", at);
    // An opening tag without its closing one ends the loop, and the rest of the text is returned
    // as it stands.
    if (end == std::string::npos)
      break;
    // "<Password>" has ten characters. In "<Password>abc</Password>" the tag is at 0 and the end
    // at 13, so 13 - 0 - 10 = 3 characters go from offset 10 on.
    Text.erase(at + 10, end - at - 10);
  }
  return Text;
}

// The recorded catalog is loaded twice, the second time under a foreign locale, and the two
// snapshots are compared as text. Just the second load runs under that locale: both files are
// written under the original one, so a difference points at the loader. The last part reads the
// first file back and saves it once more.
TEST_F(TSQL2005DatabaseObjectsTest, TheSameCatalogGivesTheSameSnapshotUnderAnyLocale) {
  std::unique_ptr<TSchema> first = Load();
  ASSERT_NE(first, nullptr);
  const std::string first_text = SnapshotText(*first, "first.xml");

  // A locale with other date, decimal and list conventions, where the system has one.
  const std::locale previous = std::locale();
  // The result of setlocale is copied into a string at once, because a later call may overwrite
  // the buffer it points to.
  const std::string previous_c = std::setlocale(LC_ALL, nullptr);
  std::locale other = std::locale::classic();
  // The German locale the test command compiles (ORV_TEST_LOCALE_DIR) first.
  if (const char* made = std::getenv("ORV_TEST_LOCALE_DIR"); made && *made)
    setenv("LOCPATH", made, 1);
  // The first name the system knows is taken; the constructor of std::locale throws for an unknown
  // one and the loop goes on. If none is known, other stays the classic locale, and the facet put
  // on top below still changes the number format.
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"})
    try {
      other = std::locale(name);
      // C functions such as printf and strtod follow the C locale and not a std::locale object.
      // The locale installed below has no name once a facet has been added, so installing it
      // cannot be relied on to set the C side.
      std::setlocale(LC_ALL, name);
      break;
    } catch (const std::runtime_error&) {
    }
  unsetenv("LOCPATH");
  // Decimal comma and grouping dots on top, whatever the system offers.
  std::locale::global(std::locale(other, new TCommaDecimal));
  std::unique_ptr<TSchema> second = Load();
  // Both locales are put back before the next ASSERT. A failing ASSERT leaves the test at once,
  // and later tests in the same process would then run under the foreign locale.
  std::locale::global(previous);
  std::setlocale(LC_ALL, previous_c.c_str());
  ASSERT_NE(second, nullptr);
  // The passwords drawn for a SQL login and an application role are new at every load.
  EXPECT_EQ(test::FirstDifference(WithoutPasswords(first_text),
                                  WithoutPasswords(SnapshotText(*second, "second.xml"))),
            "");

  // And the snapshot reads back into the same model.
  TSnapshotConnection snapshot;
  // The path is that of the file SnapshotText wrote for the first load, so this part depends on
  // that earlier call and its name.
  snapshot.Filename = (dir / "first.xml").string();
  TServer side(&snapshot, TConnectSide::csiSource, nullptr, &options);
  side.LoadSchema(/*AsDataLoad=*/false);
  std::unique_ptr<TSchema> reloaded = side.TakeSchema();
  ASSERT_NE(reloaded, nullptr);
  // Passwords are compared too this time. The reloaded model takes them from first.xml instead of
  // drawing new ones, so the two texts have to agree in full.
  EXPECT_EQ(test::FirstDifference(first_text, SnapshotText(*reloaded, "third.xml")), "");
}

TEST_F(TSQL2005DatabaseObjectsTest, AnAzureSqlDatabaseLoadsItsDatabaseLevelFamilies) {
  info.SetDatabase("AppDb");
  std::unique_ptr<TSchema> loaded =
      Load(db::LoadFixtureFile(test::FixturePath("loader/sqlserver/azure_sql_catalog.json")));
  ASSERT_NE(loaded, nullptr);
  // The cast throws unless the recorded server was recognised as Azure SQL and given its own model
  // class.
  auto& schema = dynamic_cast<TSQLAzure12Schema&>(*loaded);
  EXPECT_EQ(ListedNames(schema.Schemas()), "app,dbo,sys");
  ASSERT_EQ(schema.Assemblies().Count(), 1);
  // No trusted-assembly list to ask on Azure; no probe is sent.
  EXPECT_TRUE(At<TAssembly>(schema.Assemblies(), 0).HasTrustedListing);
  EXPECT_TRUE(Sent("Select Count(*) From sys.trusted_assemblies").empty());
  auto& sequence = At<TSequence>(schema.Sequences(), 0);
  // The smallest 64-bit value has to come through with its sign; INT64_MAX is covered by the 2019
  // catalog.
  EXPECT_EQ(sequence.Minimum, INT64_MIN);
  EXPECT_EQ(sequence.Increment, 10);
  EXPECT_EQ(schema.ColEncKeys().Count(), 1);
  EXPECT_EQ(schema.SecurityPolicy().Count(), 2);
  EXPECT_EQ(schema.Stoplists().Count(), 2);
  EXPECT_EQ(schema.PlanGuides().Count(), 2);
  EXPECT_EQ(schema.SearchPropertyList().Count(), 1);
  // What Azure SQL does not have is never asked for.
  for (const char* family : {"Select m.message_type_id", "SELECT function_id", "Select c.certificate_id",
                             "Select en.object_id"})
    EXPECT_TRUE(Sent(family).empty()) << family;
}

TEST_F(TSQL2005DatabaseObjectsTest, ValuesTheModelCannotHoldFailTheirFamilyWithAnAlert) {
  struct TCase {
    const char* Part;
    // Both count from 0 within the recorded rows of the statement, whereas the alert counts
    // boundaries from 1: row 1 of the range values is reported as "boundary 2".
    int Row, Column;
    // A nullptr puts a NULL into the cell, which leads to another alert than an unknown code does.
    const char* Value;
    const char* Alert;
  } cases[] = {
      {"From sys.asymmetric_keys a", 0, 5, "4R",
       "Unknown Algorithm code \"4R\" of BigAsym: the key is not loaded"},
      {"From sys.symmetric_keys s", 1, 3, "DT",
       "Unknown Algorithm code \"DT\" of SalesSym: the key is not loaded"},
      {"From sys.certificates c", 1, 3, "XX",
       "Unknown Encryption code \"XX\" of SalesCert: the key is not loaded"},
      {"From sys.certificates c", 2, 3, nullptr, "Encryption is Null in SignCert"},
      {"From sys.partition_range_values v", 1, 4, "01/06/2024 06:30",
       "Cannot convert a range value for Partition function PF_OrderDate: boundary 2 of type "
       "datetime2 reads \"01/06/2024 06:30\""},
      {"Select a.assembly_id, a.name", 0, 4, "7", "Unknown permission set 7 of assembly Geo'Utils"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Alert);
    // With() starts from a new copy of the catalog for each case, so the changes do not add up and
    // the alert belongs to this one cell.
    ExpectFailure(With(c.Part,
                       [&](db::TFixtureEntry& E) {
                         E.Rows[c.Row][c.Column] =
                             c.Value ? Cell(c.Value) : db::TDbCell{};
                       }),
                  c.Alert);
  }
}

TEST_F(TSQL2005DatabaseObjectsTest, AFailingFamilyIsNamedAndEndsTheLoadOnlyWhereItsResultCounts) {
  // The Service Broker families, the column master keys and the late families whose results
  // the load does not read let it go on; every other family's failure ends it.
  struct TCase {
    const char* Part; // a text of the family's statement
    const char* Label;
    // True where the load has to return a schema in spite of the error, false where it has to
    // fail. Both outcomes need the alert, so a family that fails silently does not pass in either
    // case.
    bool LoadGoesOn;
  } cases[] = {
      {"From sys.synonyms s", "Within:Synonyms - ", false},
      {"From sys.assemblies a", "Within:Assemblies - ", false},
      {"From sys.xml_schema_collections x", "Within:XML Schema Collections - ", false},
      {"From sys.service_message_types m", "Within:Message Types - ", true},
      {"From sys.service_contracts sc", "Within:Contracts - ", true},
      {"From sys.service_queues q", "Within:Queues - ", true},
      {"From sys.services s", "Within:Services - ", false},
      {"From sys.routes r", "Within:Routes - ", true},
      {"From sys.remote_service_bindings rsb", "Within:Remote Service Bindings - ", true},
      {"From sys.certificates c", "Within:Certificates - ", false},
      {"From sys.asymmetric_keys a", "Within:Asymmetric Keys - ", false},
      {"From sys.symmetric_keys s", "Within:Symmetric Keys - ", false},
      {"From sys.event_notifications en", "Within:Event Notifications - ", false},
      {"FROM sys.partition_functions WITH", "Within:Partition Functions - ", false},
      {"FROM sys.partition_schemes s", "Within:Partition Schemes - ", false},
      {"From sys.fulltext_stoplists sl", "Within:Stop Lists - ", false},
      {"From sys.plan_guides pg", "Within:Plan Guides - ", false},
      {"From sys.conversation_priorities cp", "Within:Broker Priorities - ", false},
      {"From sys.sequences s", "Within:Sequences - ", true},
      {"From sys.registered_search_property_lists pl", "Within:Search Property Lists - ", true},
      {"From sys.security_policies spo", "Within:Security Policy - ", true},
      {"From sys.column_master_keys cmk", "Within:Column Master Keys - ", true},
      {"From sys.column_encryption_keys cek", "Within:Column Encryption Keys - ", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    std::vector<db::TFixtureEntry> entries = With(c.Part, [](db::TFixtureEntry& E) {
      // The entry answers with an error in place of its rows. 208 with this text is what SQL
      // Server reports for a missing object, and the alert is the family's label followed by the
      // text, as in "Within:Queues - Invalid object name".
      E.Error = db::TDbErrorInfo{"Invalid object name", "42S02", 208};
    });
    if (!c.LoadGoesOn) {
      ExpectFailure(std::move(entries), std::string(c.Label) + "Invalid object name");
      continue;
    }
    std::unique_ptr<TSchema> loaded = Load(std::move(entries));
    ASSERT_NE(loaded, nullptr);
    EXPECT_THAT(Alerts(), HasSubstr(std::string(c.Label) + "Invalid object name"));
    // The families after it are still read.
    EXPECT_GT(dynamic_cast<TSQLSvrSchema&>(*loaded).PlanGuides().Count(), 0);
  }
}

TEST_F(TSQL2005DatabaseObjectsTest, APartitionParameterOfALargeTypeIsNamedAndKept) {
  std::string owner_id;
  std::unique_ptr<TSchema> loaded =
      Load(With("From sys.partition_parameters p", [&](db::TFixtureEntry& E) {
        // The first parameter as an ntext, which no partition function takes.
        owner_id = E.Rows[0][0].Data;
        // 99 is the system type id of ntext. The id of the owning function is noted from the same
        // row, as the test cannot know which function the first recorded row belongs to.
        E.Rows[0][3] = Cell("99");
      }));
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQLSvrSchema&>(*loaded);
  // The search goes by id because the list is in name order while the changed row was the first in
  // catalog order. The noted id is text from a cell, so the function's number is turned into text
  // for the comparison.
  TPartitionFunction* owner = nullptr;
  for (TObject* item : schema.PartitionFunctions())
    if (auto* function = static_cast<TPartitionFunction*>(item);
        std::to_string(function->ID()) == owner_id)
      owner = function;
  ASSERT_NE(owner, nullptr);
  auto& first = *owner;
  ASSERT_EQ(first.Params().Count(), 1);
  EXPECT_EQ(At<TSQLParamColumn>(first.Params(), 0).BaseType, "ntext");
  // The alert is a report and not a refusal: the function keeps its parameter with the type that
  // was read, as the two checks before this one show.
  EXPECT_THAT(Alerts(), HasSubstr("Within:" + first.GetName() +
                                  " - Parameters of type ntext for Partition functions are not "
                                  "valid"));
}

TEST_F(TSQL2005DatabaseObjectsTest, AnUnreadableDateIsNamedAndItsObjectStaysLoaded) {
  // Without a word the object would carry no date, and a script would drop its expiry or
  // lifetime unseen.
  struct TCase {
    const char* Part;
    int Row, Column;
    const char* Alert;
  } cases[] = {
      {"From sys.certificates c", 1, 9, "A date of the certificate SalesCert could not be read"},
      {"From sys.symmetric_keys s", 1, 6, "A date of the symmetric key SalesSym could not be read"},
      {"From sys.routes r", 1, 5, "The lifetime of the route RemoteRoute could not be read"},
  };
  // Joins the names of the three families with a bar between them, so an object lost from one
  // family cannot be hidden by the others.
  const auto kept = [](const TSchema& Loaded) {
    const auto& schema = dynamic_cast<const TSQLSvrSchema&>(Loaded);
    return ListedNames(schema.Certificates()) + "|" + ListedNames(schema.SymmetricKeys()) + "|" +
           ListedNames(schema.Routes());
  };
  std::unique_ptr<TSchema> as_stored = Load();
  ASSERT_NE(as_stored, nullptr);
  // The unchanged catalog supplies the expected names. The two checks that follow make sure they
  // hold real objects, since otherwise two empty results would compare as equal.
  const std::string all = kept(*as_stored);
  EXPECT_THAT(all, HasSubstr("SalesCert"));
  EXPECT_THAT(all, HasSubstr("RemoteRoute"));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Alert);
    std::unique_ptr<TSchema> loaded = Load(With(
        c.Part, [&](db::TFixtureEntry& E) { E.Rows[c.Row][c.Column] = Cell("not a date"); }));
    ASSERT_NE(loaded, nullptr);
    // Compares the three families together, so the check also covers objects next to the one with
    // the unreadable date.
    EXPECT_EQ(kept(*loaded), all);
    EXPECT_THAT(Alerts(), HasSubstr(c.Alert));
  }
}

TEST_F(TSQL2005DatabaseObjectsTest, RowsThatCannotBeReadAreLeftOutWithAnAlert) {
  // A message type without its validation borrows none from another row.
  std::unique_ptr<TSchema> loaded = Load(With("Select m.message_type_id", [](db::TFixtureEntry& E) {
    // Row 1 is //Sales/Reply, between two rows that do have a value. A loader that kept the last
    // value read would give it one from a neighbour and list all three types.
    E.Rows[1][3] = db::TDbCell{};
  }));
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQLSvrSchema&>(*loaded);
  EXPECT_EQ(ListedNames(schema.MessageTypes()), "//Sales/Note,//Sales/Request");
  EXPECT_THAT(Alerts(), HasSubstr("vtype is Null in //Sales/Reply: the message type is not loaded"));

  // A sequence value beyond 64 bits is named, and the sequence is not kept with another value.
  loaded = Load(With("From sys.sequences s", [&](db::TFixtureEntry& E) {
    // A decimal sequence may have more digits than 64 bits can hold. The value has to be refused
    // as a whole: cut to INT64_MAX it would look like a valid maximum and be scripted as one.
    E.Rows[0][9] = Cell("99999999999999999999999999999999999999");
  }));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(ListedNames(dynamic_cast<TSQLSvrSchema&>(*loaded).Sequences()), "OrderNumbers");
  EXPECT_THAT(Alerts(), HasSubstr("Maximum 99999999999999999999999999999999999999 of sequence "
                                  "dbo.InvoiceNumbers is outside the 64-bit range"));
}

TEST_F(TSQL2005DatabaseObjectsTest, AnUnreadableSchemaListStaysEmptyAndTheFamilyTokenSkipsSchemas) {
  // The names for SchemasList come from a statement of their own, apart from the one that reads
  // the schema objects. Its failure costs the list and gives an alert, but the load still returns
  // a model.
  std::unique_ptr<TSchema> loaded =
      Load(With("select s.name from sys.schemas as s", [](db::TFixtureEntry& E) {
        E.Error = db::TDbErrorInfo{"Permission denied", "42000", 229};
      }));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->SchemasList, "");
  EXPECT_THAT(Alerts(), HasSubstr("The schema names of the database could not be read"));

  // The filter stays set for the load that follows. It takes away the schema objects and their
  // statement, while the list of names is filled as before because it does not depend on the
  // family.
  ObjectFilter = "{Schema}";
  loaded = Load();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->SchemasList, "dbo,Reporting,sales");
  EXPECT_EQ(dynamic_cast<TSQLSvrSchema&>(*loaded).Schemas().Count(), 0);
  EXPECT_TRUE(Sent("Select s.schema_id").empty());
}

TEST_F(TSQL2005DatabaseObjectsTest, EachFamilyRecordsItsTraceIdOnceInTheOrderItRan) {
  // Gives the index of the first entry with this id, or the length of the trace if there is none;
  // the checks at the end of this test use that length to mean "not reached". Loader is looked up
  // at the time of the call, so after another load the answer is about the new trace.
  const auto position = [&](TSQL2005Trace Id) {
    const TAI& trace = Loader->THLog;
    return std::find(trace.begin(), trace.end(), static_cast<int32_t>(Id)) - trace.begin();
  };
  std::unique_ptr<TSchema> loaded = Load();
  ASSERT_NE(loaded, nullptr);
  // A partition function records one id per parameter row, a stoplist one per word list it
  // reads; every family records its own id once.
  const auto per_row = [](int32_t Id) {
    return Id == static_cast<int32_t>(TSQL2005Trace::trPartitionFunctionParam) ||
           Id == static_cast<int32_t>(TSQL2005Trace::trStopwordList);
  };
  // Repeats are found in a sorted copy, where equal ids lie side by side. The trace itself must
  // stay unsorted because its order is checked further down.
  TAI sorted;
  std::copy_if(Loader->THLog.begin(), Loader->THLog.end(), std::back_inserter(sorted),
               [&](int32_t Id) { return !per_row(Id); });
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
      << "a family recorded its id twice";
  const auto count = [&](int32_t Id) {
    return std::count(Loader->THLog.begin(), Loader->THLog.end(), Id);
  };
  const auto& schema = dynamic_cast<const TSQLSvrSchema&>(*loaded);
  int parameters = 0;
  // The expected number comes from the loaded model and not from a constant, so a catalog recorded
  // again with more parameters needs no change here.
  for (TObject* item : schema.PartitionFunctions())
    parameters += static_cast<TPartitionFunction*>(item)->Params().Count();
  ASSERT_GT(parameters, 0);
  EXPECT_EQ(count(3172), parameters);
  int word_lists = 0;
  // A list that builds on the system list is compared with it, so two word lists are read; a list
  // from scratch needs one. SalesStop therefore adds 2 and Scratch 1.
  for (TObject* item : schema.Stoplists())
    word_lists += static_cast<TSQLStoplist*>(item)->UseSystemList ? 2 : 1;
  ASSERT_GT(word_lists, 0);
  EXPECT_EQ(count(3179), word_lists);
  // The families of the storage, security and database level keep their documented ids;
  // security policies and column keys record none.
  for (const int32_t id : {3160, 3161, 3162, 3163, 3164, 3165, 3166, 3167, 3168, 3169, 3170,
                           3171, 3173, 3174, 3175, 3176, 3177, 3178, 3180, 3181, 3182})
    EXPECT_EQ(count(id), 1) << id;
  // Both ends are excluded, so ids 3183 to 7000 must not occur. A family that started to record an
  // id in this range would be noticed here.
  EXPECT_EQ(std::count_if(Loader->THLog.begin(), Loader->THLog.end(),
                          [](int32_t Id) { return Id > 3182 && Id < 7001; }),
            0);
  // Schemas come before the tables' families, properties and grants after every object family,
  // and the sort last.
  EXPECT_LT(position(TSQL2005Trace::trSchemas), position(TSQL2005Trace::trViews));
  EXPECT_LT(position(TSQL2005Trace::trViews), position(TSQL2005Trace::trProcedures));
  EXPECT_LT(position(TSQL2005Trace::trBrokerPriorities),
            position(TSQL2005Trace::trExtendedProperties));
  EXPECT_LT(position(TSQL2005Trace::trExtendedProperties),
            position(TSQL2005Trace::trPermissions));
  ASSERT_FALSE(Loader->THLog.empty());
  EXPECT_EQ(Loader->THLog.back(), static_cast<int32_t>(TSQL2005Trace::trSortSchema));

  // A skipped family still says it was reached; a data load reaches no procedures.
  ObjectFilter = "{View}";
  ASSERT_NE(Load({}, /*DataLoad=*/true), nullptr);
  EXPECT_LT(position(TSQL2005Trace::trViews), static_cast<std::ptrdiff_t>(Loader->THLog.size()));
  EXPECT_EQ(position(TSQL2005Trace::trProcedures), static_cast<std::ptrdiff_t>(Loader->THLog.size()));
}

// A data comparison reads the tables' families and the few others its scripts need: the trace
// is exactly those, in the order the data driver runs them, each once.
TEST_F(TSQL2005DatabaseObjectsTest, ADataLoadTracesTheFamiliesItRanInOrder) {
  using T = TSQL2005Trace;
  ASSERT_NE(Load({}, /*DataLoad=*/true), nullptr);
  // The whole trace is compared at once, so a missing, an added and a moved family all fail.
  // Schemas come late here, after the assemblies, whereas in a full load they precede the views;
  // the two orders have to be maintained separately.
  TAI expected;
  for (const T id :
       {T::trDataSpaces, T::trTables, T::trTableTypes, T::trColumns, T::trDefaults, T::trRules,
        T::trViews, T::trViewColumns, T::trIndexes, T::trStatistics, T::trCheckConstraints,
        T::trXMLSchemaCollections, T::trUserDataTypes, T::trTriggers, T::trCLRTriggers,
        T::trUsers, T::trRoles, T::trFullTextIndexes, T::trForeignKeys, T::trAssemblies,
        T::trSchemas, T::trExpressionDependencies, T::trFileTables, T::trExtendedProperties,
        T::trPermissions, T::trSortSchema})
    expected.push_back(static_cast<int32_t>(id));
  EXPECT_EQ(Loader->THLog, expected);
}

TEST_F(TSQL2005DatabaseObjectsTest, ACancelInALateFamilyFailsTheLoad) {
  // The steps are the exact texts of progress messages, and a reworded message would mean that the
  // cancel is not triggered. Even the last report, "Schema Load Complete", can still turn a
  // finished load into a failed one.
  for (const char* step : {"Loading Column Keys", "Loading Sequences", "Loading Security Policy",
                           "Loaded now preparing schema", "Schema Load Complete"}) {
    SCOPED_TRACE(step);
    Connection = Connect();
    Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
    Loader->LoadOptions = &options;
    // Every progress report reaches the callback.
    Loader->TickCount = [tick = uint32_t{0}]() mutable { return tick += 1000; };
    Loader->OnProcess = [&](const std::string& Msg, int, int, TRunStatus& Status) {
      // The answer travels back through the Status reference. Reports before the chosen step leave
      // it untouched, so the load gets that far and has objects in hand when it is cancelled, yet
      // must give out no schema.
      if (Msg == step)
        Status = TRunStatus::rsCancel;
    };
    Connection->SetConnection(&info);
    EXPECT_FALSE(Loader->LoadSchema());
    EXPECT_EQ(Loader->Schema(), nullptr);
  }
}

TEST_F(TSQL2005DatabaseObjectsTest, ListsComeOutInNameOrderExceptThoseKeptInCatalogOrder) {
  // The server's rows in another order, names differing in case.
  std::vector<db::TFixtureEntry> entries = Fixture();
  // Here the changes are meant to add up: each round moves the entries into With() and takes them
  // back with one more family reversed.
  for (const char* part : {"Select s.schema_id, s.name", "Select m.message_type_id",
                           "From sys.security_policies spo", "From sys.column_master_keys cmk",
                           "From sys.service_queues q", "From sys.certificates c",
                           "From sys.asymmetric_keys a", "From sys.symmetric_keys s",
                           "From sys.fulltext_stoplists sl", "From sys.plan_guides pg",
                           "From sys.sequences s", "From sys.event_notifications en"})
    entries = With(part, [](db::TFixtureEntry& E) { std::reverse(E.Rows.begin(), E.Rows.end()); },
                   std::move(entries));
  // This has to follow the reversal. Row 0 is now the former last row, //Sales/Request, which is
  // why that name is gone from the expected list and //sales/Zeta stands in its place.
  entries = With("Select m.message_type_id",
                 [](db::TFixtureEntry& E) { E.Rows[0][1] = Cell("//sales/Zeta"); },
                 std::move(entries));
  std::unique_ptr<TSchema> loaded = Load(std::move(entries));
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQLSvrSchema&>(*loaded);
  EXPECT_EQ(ListedNames(schema.Schemas()), "db_owner,dbo,guest,INFORMATION_SCHEMA,Reporting,sales,sys");
  EXPECT_EQ(ListedNames(schema.MessageTypes()), "//Sales/Note,//Sales/Reply,//sales/Zeta");
  const auto in_name_order = [](const TBaseList& List) {
    std::vector<std::string> names;
    for (TObject* item : List) {
      std::string name = dynamic_cast<TBaseObject*>(item)->GetName();
      // The parameter is an unsigned char because tolower is undefined for negative values, which
      // a plain char can have for bytes above 127.
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      names.push_back(name);
    }
    // A list of one or no name is sorted by nature and would prove nothing, so at least two names
    // are required.
    return names.size() > 1 && std::is_sorted(names.begin(), names.end());
  };
  EXPECT_TRUE(in_name_order(schema.Queues()));
  EXPECT_TRUE(in_name_order(schema.Certificates()));
  EXPECT_TRUE(in_name_order(schema.AsymmetricKeys()));
  EXPECT_TRUE(in_name_order(schema.SymmetricKeys()));
  EXPECT_TRUE(in_name_order(schema.Stoplists()));
  EXPECT_TRUE(in_name_order(schema.PlanGuides()));
  EXPECT_TRUE(in_name_order(schema.Sequences()));
  // The events of one notification read alike whatever order their rows come in.
  EXPECT_EQ(ListedNames(schema.EventNotifications()), "DbDdlNotify,QueueNotify,RemoteNotify");
  // The rows of the notification were reversed as well, so the text shows that the event types are
  // put in order and do not follow the rows.
  EXPECT_EQ(At<TEventNotification>(schema.EventNotifications(), 0).EventType,
            "CREATE_TABLE, DROP_TABLE");
  // Security policies and column master keys keep the order their rows came in.
  EXPECT_EQ(At<TSQLSecurityPolicy>(schema.SecurityPolicy(), 0).GetOwner(), "sales");
  EXPECT_EQ(ListedNames(schema.ColMasterKeys()), "CMK_Vault,CMK_Auto");
}

TEST_F(TSQL2005DatabaseObjectsTest, ADataLoadReadsSchemasAssembliesAndCollectionsOnly) {
  // The empty list of entries stands for the standard catalog, as the seven schemas counted below
  // show; DataLoad is what narrows the load.
  std::unique_ptr<TSchema> loaded = Load({}, /*DataLoad=*/true);
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQLSvrSchema&>(*loaded);
  EXPECT_EQ(schema.Schemas().Count(), 7);
  EXPECT_EQ(schema.Assemblies().Count(), 2);
  EXPECT_EQ(schema.XMLSchemaCollections().Count(), 1);
  // An empty family in the model could also come from a query without rows. Looking at the
  // statements sent shows that the server was not asked at all.
  for (const char* family : {"Select m.message_type_id", "SELECT function_id",
                             "Select c.certificate_id", "SELECT s.object_id, s.name, ss.name"})
    EXPECT_TRUE(Sent(family).empty()) << family;
}

/// A connection that can make no second query while Statement is open on the shared one.
class TNoSecondQueryConnect : public TSQLPhysicalConnect {
public:
  TNoSecondQueryConnect(std::unique_ptr<db::TDbConnection> DB, std::string Statement)
      : TSQLPhysicalConnect(std::move(DB)), FStatement(std::move(Statement)) {}
  // Refuses a new query while the shared query holds a statement beginning with FStatement, and
  // otherwise leaves the work to the base class. The families that run before it thus load as
  // usual, and the load gets as far as the one under test.
  std::unique_ptr<TGeneralQuery> CreateQuery() override {
    // The shared query may not exist yet when the first one is asked for, hence the null check.
    // rfind with position 0 looks at the start of the text only, so it is a test for a prefix.
    if (FQ() && FQ()->SQL().rfind(FStatement, 0) == 0)
      return nullptr;
    return TSQLPhysicalConnect::CreateQuery();
  }

private:
  std::string FStatement;
};

TEST_F(TSQL2005DatabaseObjectsTest, PartitionsWithoutASecondQueryFailTheLoad) {
  for (const char* statement : {"SELECT function_id", "SELECT s.data_space_id"}) {
    SCOPED_TRACE(statement);
    auto recorded = std::make_unique<db::TRecordedConnection>();
    recorded->SetDialectOf(db::TDbProvider::dpSQLServer);
    recorded->AddEntries(Fixture());
    // connect takes over the recorded connection. It is declared before loader and so is destroyed
    // after it, which the plain pointer held by the loader requires.
    TNoSecondQueryConnect connect(std::move(recorded), statement);
    TSQL2005Load loader(&connect, nullptr);
    loader.LoadOptions = &options;
    connect.SetConnection(&info);
    EXPECT_FALSE(loader.LoadSchema());
    // The alerts are read from the local loader; Alerts() would ask the fixture's Loader, which
    // this test does not use.
    EXPECT_THAT(AlertTexts(*loader.SchemaAlerts()), HasSubstr("No second query could be made"));
  }
}

// The statement builders are plain functions of version and settings, so no connection or fixture
// is needed. For floats the table expects style 3 from SQL Server 2016 on, where the server gained
// its lossless form, and style 2 before that.
TEST(TSQL2005DatabaseStatements, VersionsAndSettingsChooseTheirLines) {
  using enum TSQLServerVersion;
  // Joins the lines with line breaks, so an expected text that begins and ends with "\n" has to be
  // a line of its own. That is how the table tells " WHERE a.name <> 'x'", which opens the
  // condition, from " AND a.name <> 'x'", which continues one.
  const auto text = [](const std::vector<std::string>& Lines) { return JoinCatalogLines(Lines); };
  struct TCase {
    const char* Name;
    std::string Statement;
    const char* Present; // a line the statement holds, or nullptr
    const char* Absent;  // a text it must not hold, or nullptr
  } cases[] = {
      // Before 2008 the server's assemblies carry no id range: the filter starts the WHERE.
      {"assemblies sv9", text(AssembliesStatement(sv9, "a.name <> 'x'")), "\n WHERE a.name <> 'x'\n",
       "65535"},
      {"assemblies sv19", text(AssembliesStatement(sv19, "a.name <> 'x'")),
       "Where a.assembly_id > 65535\n AND a.name <> 'x'\n", nullptr},
      {"functions sv10", text(PartitionFunctionsStatement(sv10)), nullptr, "is_system"},
      {"functions sv11", text(PartitionFunctionsStatement(sv11)), "\nWHERE is_system=0\n", nullptr},
      {"schemes azure v12", text(PartitionSchemesStatement(svAZ12)), "\nWHERE s.is_system=0\n",
       nullptr},
      {"queues sv10", text(QueuesStatement(sv10, true, "")), nullptr, "poison"},
      {"queues sv11", text(QueuesStatement(sv11, true, "")),
       "\n,q.is_poison_message_handling_enabled\n", nullptr},
      // With the system objects loaded the filter starts the WHERE.
      {"message types, system objects", text(MessageTypesStatement(false, "m.name <> 'x'")),
       "\n WHERE m.name <> 'x'\n", "> 14"},
      {"message types, user objects", text(MessageTypesStatement(true, "m.name <> 'x'")),
       "Where m.message_type_id > 14\n AND m.name <> 'x'\n", nullptr},
      {"schemas without merge schemas", text(SchemasStatement("", true)),
       "\nWHERE s.name NOT like 'MSmerge_%'\n", nullptr},
      {"schemas without merge schemas, filtered", text(SchemasStatement("s.name <> 'x'", true)),
       "\n WHERE s.name <> 'x'\nAND s.name NOT like 'MSmerge_%'\n", nullptr},
      {"floats before 2016", text(RangeValuesStatement(sv14)), "Cast(v.value as float), 2)", nullptr},
      {"no 2008 types on 2005", text(RangeValuesStatement(sv9)), "Cast(v.value as datetime), 126)",
       "datetime2"},
      {"2008 types from 2008", text(RangeValuesStatement(sv10)),
       "Cast(v.value as datetimeoffset(7)), 126)", nullptr},
      {"floats from 2016", text(RangeValuesStatement(sv16)), "Cast(v.value as float), 3)", nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A case may give either text or both; nullptr means that there is nothing to check on that
    // side.
    if (c.Present) {
      EXPECT_THAT(c.Statement, HasSubstr(c.Present));
    }
    if (c.Absent) {
      EXPECT_THAT(c.Statement, Not(HasSubstr(c.Absent)));
    }
  }
}

// ---- texts made from catalog values ----

TEST(TSQL2005FamilyText, XMLSchemaContentIsLaidOutOneTagALine) {
  // A step is four spaces. In the second case <a> opens level 1, where <b/> and <c> stand; <c>
  // opens level 2, so "t</c>" gets eight spaces and raises the level to 3; </a> lowers it to 2 and
  // again gets eight spaces. White space around the content is dropped, and the last line has no
  // break after it.
  struct TCase {
    const char* Content;
    const char* Layout;
  } cases[] = {
      {"<a><b/></a>", "<a>\r\n    <b/>\r\n</a>"},
      // Text travels with the closing tag that follows it, which then counts as an opening.
      {"<a><b/><c>t</c></a>", "<a>\r\n    <b/>\r\n    <c>\r\n        t</c>\r\n        </a>"},
      // A ">" in a quoted value, a comment or a CDATA section ends no line.
      {"<a x=\"1>2\"><b y='>'/></a>", "<a x=\"1>2\">\r\n    <b y='>'/>\r\n</a>"},
      {"<a><!-- a > b --><b/></a>", "<a>\r\n    <!-- a > b -->\r\n    <b/>\r\n</a>"},
      {"<a><![CDATA[x > y]]></a>", "<a>\r\n    <![CDATA[x > y]]>\r\n</a>"},
      {"  \r\n<a>ü &gt; 1</a>\r\n", "<a>\r\n    ü &gt; 1</a>"},
      {"", ""},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(LayoutXMLSchemaContent(c.Content), c.Layout) << c.Content;
}

TEST(TSQL2005FamilyText, BoundaryValuesBecomeLiteralsOrNothing) {
  // Null decides first, whatever type and text say. Numbers must be plain digits with a point and
  // stay unquoted, binary values need their 0x and come out in capitals, texts and dates become N
  // literals. A date has to have the exact form of its type, so even a harmless time part after a
  // date is refused.
  struct TCase {
    bool Null;
    const char* Type;
    const char* Text;
    const char* Literal; // nullptr: no literal
  } cases[] = {
      {true, "", "", "NULL"},
      {false, "int", "-10", "-10"},
      {false, "decimal", "12.50", "12.50"},
      {false, "money", "10.1234", "10.1234"},
      {false, "float", "1.0000000000000000e+001", "1.0000000000000000e+001"},
      {false, "varbinary", "0x0a1b", "0x0A1B"},
      {false, "nvarchar", "O'Brien", "N'O''Brien'"},
      {false, "date", "2024-01-31", "N'2024-01-31'"},
      {false, "datetime", "2024-01-31T13:45:00.123", "N'2024-01-31T13:45:00.123'"},
      {false, "datetime2", "2024-01-31T13:45:00.1234567", "N'2024-01-31T13:45:00.1234567'"},
      {false, "datetimeoffset", "2024-01-31T13:45:00.1234567-05:30",
       "N'2024-01-31T13:45:00.1234567-05:30'"},
      {false, "time", "13:45:00.5", "N'13:45:00.5'"},
      // Texts of a user's locale, cut values and unknown types are refused.
      {false, "datetime", "31.01.2024 13:45", nullptr},
      {false, "datetime2", "2024-01-31 13:45:00", nullptr},
      {false, "date", "2024-01-31T00:00:00", nullptr},
      {false, "decimal", "12,50", nullptr},
      {false, "int", "", nullptr},
      {false, "varbinary", "0A1B", nullptr},
      {false, "sql_variant", "1", nullptr},
  };
  for (const TCase& c : cases) {
    const std::optional<std::string> literal = BoundaryLiteral(c.Null, c.Type, c.Text);
    if (c.Literal) {
      // value_or turns a missing literal into a visible mismatch, where reading an empty optional
      // would be undefined.
      EXPECT_EQ(literal.value_or("<none>"), c.Literal) << c.Type << " " << c.Text;
    }
    else
      EXPECT_FALSE(literal.has_value()) << c.Type << " " << c.Text;
  }
}

TEST(TSQL2005FamilyText, APlanGuideIsMadeByTheCallThatCreatesIt) {
  TPlanGuideText guide;
  guide.Name = "PG'1";
  // T-SQL drops a backslash together with the line break after it inside a literal. The definition
  // therefore writes the backslash, then a second one with a break for the server to drop, then
  // the real break: a, backslash, backslash, CRLF, CRLF, b reads back as a, backslash, CRLF, b.
  // Without this the guide's text would no longer match the query.
  guide.Statement = "SELECT 'a\\\r\nb' FROM t";
  guide.Type = "SQL";
  guide.ModuleOrBatch = "SELECT 'a\\\r\nb' FROM t";
  guide.Hints = "OPTION (RECOMPILE)";
  // The parameters were not set above, and a field left unset comes out as NULL instead of an
  // empty literal.
  EXPECT_EQ(PlanGuideDefinition(guide),
            "EXEC sp_create_plan_guide\r\n"
            "    @name = N'PG''1',\r\n"
            "    @stmt = N'SELECT ''a\\\\\r\n\r\nb'' FROM t',\r\n"
            "    @type = N'SQL',\r\n"
            "    @module_or_batch = N'SELECT ''a\\\\\r\n\r\nb'' FROM t',\r\n"
            "    @params = NULL,\r\n"
            "    @hints = N'OPTION (RECOMPILE)'");
}

TEST(TSQL2005FamilyText, OnlyAnEnclosingPairOfParenthesesIsStripped) {
  // A pair goes when the first parenthesis is closed by the very last character, so "(a) AND (b)"
  // stays whole and "((a) AND (b))" loses one pair. Parentheses inside brackets or quotes do not
  // count, a blank at the end keeps the text as it is, and "()" stays because nothing would be
  // left.
  struct TCase {
    const char* Text;
    const char* Stripped;
  } cases[] = {
      {"([dbo].[fn]([a]))", "[dbo].[fn]([a])"},
      {"(a) AND (b)", "(a) AND (b)"},
      {"((a) AND (b))", "(a) AND (b)"},
      {"([x)]) ", "([x)]) "},
      {"([x)])", "[x)]"},
      {"(N'(')", "N'('"},
      {"()", "()"},
      {"a", "a"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(StripOuterParentheses(c.Text), c.Stripped) << c.Text;
  // Inside brackets a closing bracket has to be doubled, or the name would end at "Get"; an
  // opening one would need no such care.
  EXPECT_EQ(BracketName("Get]Orders"), "[Get]]Orders]");
}

} // namespace
} // namespace orv
