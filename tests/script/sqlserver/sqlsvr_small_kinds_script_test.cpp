// Keys and certificates (information blocks of line comments), column encryption keys and
// security policies, XML schema collections, sequences, plan guides and diagrams.

#include "sqlsvr_fixture.h"
#include "tsql_scan.h"

#include "script/sqlserver/sqlsvr_encryption_script.h"
#include "script/sqlserver/sqlsvr_key_script.h"
#include "script/sqlserver/sqlsvr_sequence_script.h"
#include "script/sqlserver/sqlsvr_xml_collection_script.h"

#include "core/alert_list.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_diagram.h"
#include "model/sqlserver/sql_security.h"
#include "model/sqlserver/sql_sequence.h"

namespace orv::test {
namespace {

// ---- Keys and certificates --------------------------------------------------------------------

TEST(TSQLSvrKeyScripts, InformationBlocksCannotEndEarly) {
  // Covers the writers whose Describe yields a report in line comments instead of a runnable
  // statement, then their drops, which are real statements. Inside a line comment only a line
  // break can end the text, so the values below mix comment marks with CR and LF.
  TSqlSvrFixture fx;
  TCertificate certificate;
  certificate.SetName("c*/1");
  certificate.SetPrincipal("dbo");
  certificate.EncryptionType = TEncryptionType::etMaster;
  certificate.Issuer = "";
  // The comment marks are harmless after "--" and stay as they are, while CR and LF come out as
  // \000D and \000A. Without that, GO would start a line of its own and split the batch, leaving
  // DROP DATABASE outside the comment.
  certificate.Subject = "CN=x */ DROP TABLE t /* \r\nGO\r\nDROP DATABASE d";
  // Dates are day counts with the time as the fraction: 46000.5 prints as 2025-12-09 12:00:00.000,
  // while the whole number 46365.0 prints as 2026-12-09 with no time part.
  certificate.StartDate = 46000.5;
  certificate.ExpiryDate = 46365.0;
  auto writer = fx.Writer<TSQLSvrCertificateScript>(&certificate);
  writer->FWithBrackets = false;
  ASSERT_TRUE(writer->Describe());
  EXPECT_EQ(Text(writer->Script()),
            "-- **************************************************\r\n"
            "--    Certificate           : c*/1\r\n"
            "--    Authorization         : dbo\r\n"
            "--    Private Key Encryption : Master\r\n"
            "--    Active for begin dialog: OFF\r\n"
            "--    Issuer                 : \r\n"
            "--    Serial Number          : \r\n"
            "--    Subject                : CN=x */ DROP TABLE t /* \\000D\\000AGO\\000D\\000ADROP DATABASE d\r\n"
            "--    Start Date             : 2025-12-09 12:00:00.000\r\n"
            "--    Expiry Date            : 2026-12-09\r\n"
            "--    Thumbprint             : \r\n"
            "-- ******* Certificates cannot be synchronized *******\r\n"
            "-- ***************************************************\r\n");
  // A statement is appended so that the scan also sees what follows the block; a comment left open
  // would swallow it.
  EXPECT_TRUE(ScanTSql(Text(writer->Script()) + "SELECT 1\r\n", "DROP").Problems.empty());

  TSymmetricKey key;
  key.SetName("k");
  key.AlgorithmType = TAlgorithmType::atAES256;
  key.KeyLength = 256;
  key.Created = 46000.0;
  key.SetModified(46001.25);
  auto symmetric = fx.Writer<TSQLSvrSymmetricKeyScript>(&key);
  ASSERT_TRUE(symmetric->Describe());
  // The later checks index into the script, so this count fixes the layout first: ten lines, with
  // the key length at index 4 and the modification date at index 7.
  EXPECT_EQ(symmetric->Script().Count(), 10);
  EXPECT_EQ(symmetric->Script()[4], "--    Key length             : 256");
  EXPECT_EQ(symmetric->Script()[7], "--    Modification Date      : 2025-12-10 06:00:00.000");
  // A date that cannot be converted does not make Describe fail. The error takes the place of the
  // line at index 6, itself written as a comment, and the block comes to 9 lines instead of 10.
  key.Created = 1e9; // beyond the year 9999
  auto broken = fx.Writer<TSQLSvrSymmetricKeyScript>(&key);
  ASSERT_TRUE(broken->Describe());
  EXPECT_EQ(broken->Script()[6], "-- ** ERROR: Cannot convert date");
  EXPECT_EQ(broken->Script().Count(), 9);

  TAsymmetricKey asymmetric;
  asymmetric.SetName("a");
  // The cast gives an encryption type with no text of its own. The label is still printed with
  // nothing after it, so the line positions hold.
  asymmetric.EncryptionType = static_cast<TEncryptionType>(99);
  auto odd = fx.Writer<TSQLSvrAsymmetricKeyScript>(&asymmetric);
  ASSERT_TRUE(odd->Describe());
  EXPECT_EQ(odd->Script()[3], "--    Private key encryption: ");
  // The writer accepts only its own kind of object: given a symmetric key, the asymmetric writer
  // returns false instead of reporting on it.
  EXPECT_FALSE(fx.Writer<TSQLSvrAsymmetricKeyScript>(&key)->Describe());

  // The option belongs to the fixture, so from here to the end of the test each drop is expected
  // behind an IF EXISTS guard.
  fx.Script().AddNotExistCheck = true;
  auto drop = fx.Writer<TSQLSvrCertificateScript>(&certificate);
  ASSERT_TRUE(drop->DescribeDrop(&certificate));
  EXPECT_EQ(Text(drop->Script()),
            "IF EXISTS ( SELECT 1 FROM sys.certificates WHERE name = N'c*/1' )\r\n"
            "DROP CERTIFICATE [c*/1]\r\nGO\r\n");

  // The database master key is listed among the symmetric keys but has a statement of its own.
  TSymmetricKey plain_key;
  // The ordinary case, for contrast with the next one: the name appears both in the guard and in
  // the DROP.
  plain_key.SetName("k");
  auto plain = fx.Writer<TSQLSvrSymmetricKeyScript>(&plain_key);
  ASSERT_TRUE(plain->DescribeDrop(&plain_key));
  EXPECT_EQ(Text(plain->Script()),
            "IF EXISTS ( SELECT 1 FROM sys.symmetric_keys WHERE name = N'k' )\r\nDROP SYMMETRIC KEY [k]\r\nGO\r\n");
  TSymmetricKey database_key;
  // This exact name selects DROP MASTER KEY, which takes no name because a database has one such
  // key. The guard still looks the name up in sys.symmetric_keys.
  database_key.SetName("##MS_DatabaseMasterKey##");
  auto master = fx.Writer<TSQLSvrSymmetricKeyScript>(&database_key);
  ASSERT_TRUE(master->DescribeDrop(&database_key));
  EXPECT_EQ(Text(master->Script()),
            "IF EXISTS ( SELECT 1 FROM sys.symmetric_keys WHERE name = N'##MS_DatabaseMasterKey##' )\r\n"
            "DROP MASTER KEY\r\nGO\r\n");
  EXPECT_TRUE(ScanTSql(Text(master->Script()), "").Problems.empty());
}

// ---- Column encryption and security policies ---------------------------------------------------

TEST(TSQLSvrEncryptionScripts, KeysValuesAndPolicies) {
  // Goes from a master key to an encryption key with two values, then to a value without a key,
  // and ends with a security policy. The guard option stays on throughout, so a text without a
  // guard owes that to the script mode or to the missing key.
  TSqlSvrFixture fx;
  fx.Script().AddNotExistCheck = true;
  TColumnMasterKey master;
  // The quote is doubled only inside string literals: the guard has N'cmk''1', while the bare
  // identifier after CREATE keeps cmk'1. The key path is a literal too, so O'Neil becomes O''Neil.
  master.SetName("cmk'1");
  master.ProviderName = "MSSQL_CERTIFICATE_STORE";
  master.KeyPath = "CurrentUser/My/O'Neil";
  auto cmk = Quiet<TSQLSvrMasterKeyScript>(fx, &master);
  cmk->FWithBrackets = false;
  ASSERT_TRUE(cmk->Describe());
  EXPECT_EQ(Text(cmk->Script()),
            "IF NOT EXISTS  ( SELECT 1 FROM sys.column_master_keys WHERE name = N'cmk''1' )\r\n"
            "CREATE COLUMN MASTER KEY cmk'1 WITH (\r\n"
            "   KEY_STORE_PROVIDER_NAME = N'MSSQL_CERTIFICATE_STORE',\r\n"
            "   KEY_PATH = N'CurrentUser/My/O''Neil'\r\n)\r\nGO\r\n");

  auto key = std::make_unique<TColumnEncKey>();
  key->SetName("CEK");
  // Two values show the separator rule: the entries keep the order in which they were added, and a
  // comma follows the closing bracket of 0x01 but not that of 0x02, the last one.
  for (const char* value : {"0x01", "0x02"}) {
    auto entry = std::make_unique<TColumnEncKeyValues>();
    entry->SetName("CEK");
    // The closing bracket is doubled, giving [cmk]]1]. The brackets appear although FWithBrackets
    // is turned off below, so that flag governs the key's own name and not this reference.
    entry->MasterName = "cmk]1";
    entry->EncName = "RSA_OAEP";
    entry->EncValue = value;
    key->Values().Add(std::move(entry));
  }
  // Taken before the move, because key is null afterwards. Moving the unique_ptr hands over
  // ownership without relocating the object, so the pointer stays usable while the source schema
  // holds the key.
  TColumnEncKeyValues* first = key->Values().As<TColumnEncKeyValues>(0);
  auto& keys = dynamic_cast<TSQLSvrSchema&>(*fx.Source).ColEncKeys();
  keys.Add(std::move(key));
  // A request for one value writes the whole key; the key is found whatever the case.
  TColumnEncKeyValues value;
  // Only the name is set on the request. The script is built from the key found in the source
  // schema, which is why it says CEK and lists values this object does not have.
  value.SetName("cek");
  auto cek = Quiet<TSQLSvrColEncKeyScript>(fx, &value);
  // Display mode leaves the guard out even though AddNotExistCheck is on.
  cek->GenScriptMode = TGenScriptMode::gsmDisplay;
  cek->FWithBrackets = false;
  ASSERT_TRUE(cek->Describe());
  EXPECT_EQ(Text(cek->Script()),
            "CREATE COLUMN ENCRYPTION KEY CEK\r\nWITH VALUES\r\n"
            "(\r\n   COLUMN_MASTER_KEY = [cmk]]1],\r\n   ALGORITHM         = N'RSA_OAEP',\r\n"
            "   ENCRYPTED_VALUE   = 0x01\r\n),\r\n"
            "(\r\n   COLUMN_MASTER_KEY = [cmk]]1],\r\n   ALGORITHM         = N'RSA_OAEP',\r\n"
            "   ENCRYPTED_VALUE   = 0x02\r\n)\r\nGO\r\n");
  // A value whose key the schema lacks is reported, never written as a statement.
  TAlertList alerts;
  TColumnEncKeyValues lost;
  lost.SetName("other");
  auto orphan = Quiet<TSQLSvrColEncKeyScript>(fx, &lost);
  // The alert list has to be attached before Describe, which fills it. Describe still returns true
  // here, since the comment line counts as output; the failure shows only in the esBad alert.
  orphan->SetAlerts(&alerts);
  ASSERT_TRUE(orphan->Describe());
  EXPECT_EQ(Text(orphan->Script()),
            "-- Column Encryption Key other cannot be scripted: its key is missing\r\n");
  ASSERT_EQ(alerts.Count(), 1);
  EXPECT_EQ(alerts.Items(0)->AlertType, TErrorState::esBad);
  // A single value has no statement of its own, so its writer returns false even for a value that
  // exists. The text comes from the key's writer above.
  EXPECT_FALSE(Quiet<TSQLSvrEncKeyValuesScript>(fx, first)->Describe());

  TSQLSecurityPolicy policy;
  policy.SetOwner("sec");
  policy.SetName("p'1");
  // Type 0 is written as FILTER and type 1 as BLOCK. The repeated 1 shows that equal predicates
  // are not merged: three go in and three ADD lines come out, in order.
  for (int type : {0, 1, 1}) {
    auto predicate = std::make_unique<TSQLSecurityPredicates>();
    predicate->PredicateType = type;
    // The predicate text goes into the script as it stands, whereas the bound owner and name are
    // bracketed by the writer.
    predicate->PredicateValue = "[sec].[fn]([TenantId])";
    predicate->BoundOwner = "dbo";
    predicate->BoundName = "T'1";
    // An operation of 1 adds AFTER INSERT and 0 adds nothing, so the filter predicate ends right
    // after its table name.
    predicate->PredicteOper = type == 1 ? 1 : 0;
    policy.Predicates().Add(std::move(predicate));
  }
  // The test sets no state on the policy, and the script then ends with STATE = OFF.
  auto writer = Quiet<TSQLSecurityPolicyScript>(fx, &policy);
  ASSERT_TRUE(writer->Describe());
  EXPECT_EQ(Text(writer->Script()),
            "IF NOT EXISTS  ( SELECT 1 FROM sys.security_policies WHERE name = N'p''1' AND "
            "schema_id = SCHEMA_ID(N'sec') )\r\n"
            "CREATE SECURITY POLICY [sec].[p'1]\r\n"
            "    ADD FILTER PREDICATE [sec].[fn]([TenantId]) ON [dbo].[T'1],\r\n"
            "    ADD BLOCK PREDICATE [sec].[fn]([TenantId]) ON [dbo].[T'1] AFTER INSERT,\r\n"
            "    ADD BLOCK PREDICATE [sec].[fn]([TenantId]) ON [dbo].[T'1] AFTER INSERT\r\n"
            "WITH (STATE = OFF)\r\nGO\r\n");
}

// Drops of the column encryption keys: a master key by its own name, an encryption key asked
// for through one of its values found in the target's keys, each after its progress line and
// behind its guard.
TEST(TSQLSvrEncryptionScripts, KeyDropsFindTheTargetKey) {
  TSqlSvrFixture fx;
  fx.Script().AddNotExistCheck = true;
  TColumnMasterKey master;
  master.SetName("cmk'1");
  auto cmk = fx.Writer<TSQLSvrMasterKeyScript>(&master);
  // The two switches add separate parts: ShowHints the leading comment line, ShowPrint the PRINT
  // with its own GO. Comparing rfind(..., 0) with 0 checks only that the script starts with them.
  cmk->ShowHints = true;
  cmk->ShowPrint = true;
  ASSERT_TRUE(cmk->Describe());
  EXPECT_EQ(Text(cmk->Script()).rfind("-- Column Master Key\r\n"
                                      "PRINT N'Creating cmk''1 Column Master Key'\r\nGO\r\n",
                                      0),
            0u)
      << Text(cmk->Script());
  auto drop = fx.Writer<TSQLSvrMasterKeyScript>(&master);
  // Without ShowHints the drop starts directly with the PRINT batch. The name is unbracketed there
  // and bracketed in the DROP itself.
  drop->ShowPrint = true;
  ASSERT_TRUE(drop->DescribeDrop(&master));
  EXPECT_EQ(Text(drop->Script()),
            "PRINT N'Drop Column Master Key cmk''1'\r\nGO\r\n"
            "IF EXISTS ( SELECT 1 FROM sys.column_master_keys WHERE name = N'cmk''1' )\r\n"
            "DROP COLUMN MASTER KEY [cmk'1]\r\nGO\r\n");

  auto key = std::make_unique<TColumnEncKey>();
  key->SetName("CEK'1");
  // The key goes into the target schema because a drop removes what exists there; Describe in the
  // previous test looked in the source instead.
  dynamic_cast<TSQLSvrSchema&>(*fx.Target).ColEncKeys().Add(std::move(key));
  TColumnEncKeyValues value;
  // The lower-case request differs from the stored CEK'1 on purpose, so the checks can tell the
  // two names apart: the progress line uses the requested spelling, the guard and the DROP use the
  // stored one.
  value.SetName("cek'1");
  auto cek = Quiet<TSQLSvrColEncKeyScript>(fx, &value);
  cek->ShowPrint = true;
  ASSERT_TRUE(cek->DescribeDrop(&value));
  const std::string text = Text(cek->Script());
  // The progress line names what was asked for by its mapped (bracketed) name.
  EXPECT_EQ(text.rfind("PRINT N'Dropping Column Encryption Key [cek''1]'\r\nGO\r\n", 0), 0u)
      << text;
  EXPECT_NE(text.find("DROP COLUMN ENCRYPTION KEY [CEK'1]\r\nGO\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("sys.column_encryption_keys WHERE name = N'CEK''1'"), std::string::npos)
      << text;
  // A value whose key the target lacks drops nothing.
  TColumnEncKeyValues lost;
  lost.SetName("other");
  auto none = Quiet<TSQLSvrColEncKeyScript>(fx, &lost);
  // Unlike Describe, which reports a missing key and returns true, the drop returns false.
  EXPECT_FALSE(none->DescribeDrop(&lost));
  EXPECT_EQ(Text(none->Script()).find("DROP"), std::string::npos);
}

// A key with no values yet is the CREATE line and WITH VALUES alone, leaving the batch open;
// a policy's drop is the common guarded drop by its own schema, even under IgnoreOwners.
TEST(TSQLSvrEncryptionScripts, KeyWithoutValuesAndPolicyDrop) {
  TSqlSvrFixture fx;
  fx.Script().AddNotExistCheck = true;
  TColumnEncKey key;
  key.SetName("k");
  // Here the writer gets the key itself and not one of its values. The key belongs to no schema,
  // so this path does not depend on finding it in one.
  auto cek = Quiet<TSQLSvrColEncKeyScript>(fx, &key);
  ASSERT_TRUE(cek->Describe());
  EXPECT_EQ(Text(cek->Script()),
            "IF NOT EXISTS  ( SELECT 1 FROM sys.column_encryption_keys WHERE name = N'k' )\r\n"
            "CREATE COLUMN ENCRYPTION KEY [k]\r\nWITH VALUES\r\n");

  // Set before the drop is written to show that it has no effect on it: both the guard and the
  // DROP still carry the schema.
  fx.Compare().IgnoreOwners = true;
  TSQLSecurityPolicy policy;
  // Owner and name each hold a character that matters in one kind of quoting only. The owner s'1
  // becomes N's''1' as a literal but [s'1] as an identifier; the name p]1 stays N'p]1' as a
  // literal but becomes [p]]1].
  policy.SetOwner("s'1");
  policy.SetName("p]1");
  auto drop = Quiet<TSQLSecurityPolicyScript>(fx, &policy);
  drop->ShowPrint = true;
  ASSERT_TRUE(drop->DescribeDrop(&policy));
  EXPECT_EQ(Text(drop->Script()),
            "PRINT N'Dropping Security Policy s''1.p]1'\r\nGO\r\n"
            "IF EXISTS ( SELECT 1 FROM sys.security_policies WHERE name = N'p]1' AND "
            "schema_id = SCHEMA_ID(N's''1') )\r\n"
            "DROP SECURITY POLICY [s'1].[p]]1]\r\nGO\r\n");
  ExpectRunnableTSql(Text(drop->Script()));
}

// ---- XML schema collections -------------------------------------------------------------------

TEST(TSQLSvrXMLSchemaCollectionScript, GuardTestsTheCollectionTheCreateMakes) {
  // The guard and the CREATE must speak of the same schema. If only one of them dropped the owner,
  // the guard could find a collection elsewhere and skip a CREATE that is needed.
  struct TCase {
    bool IgnoreOwners;
    const char* Expected;
  };
  const TCase cases[] = {
      {false,
       "IF NOT EXISTS  ( SELECT 1 FROM sys.xml_schema_collections WHERE name = N'x''1' AND "
       "schema_id = SCHEMA_ID(N's]1') )\r\n"
       "CREATE XML SCHEMA COLLECTION [s]]1].[x'1] AS\r\n-- def\r\n"
       "N'<xsd:schema a=''1''/>\r\n<more/>'\r\nGO\r\n"
       "ALTER AUTHORIZATION ON XML Schema Collection::[s]]1].[x'1] To [o'1]\r\nGO\r\n"},
      // Without an owner in the CREATE the collection lands in the caller's default schema.
      {true,
       "IF NOT EXISTS  ( SELECT 1 FROM sys.xml_schema_collections WHERE name = N'x''1' AND "
       "schema_id = SCHEMA_ID() )\r\n"
       "CREATE XML SCHEMA COLLECTION [x'1] AS\r\n-- def\r\n"
       "N'<xsd:schema a=''1''/>\r\n<more/>'\r\nGO\r\n"
       "ALTER AUTHORIZATION ON XML Schema Collection::[x'1] To [o'1]\r\nGO\r\n"},
  };
  for (const TCase& c : cases) {
    // A new fixture for each case keeps the options of one from carrying over into the next.
    TSqlSvrFixture fx;
    fx.Script().AddNotExistCheck = true;
    fx.Compare().IgnoreOwners = c.IgnoreOwners;
    TXMLSchemaCollection collection;
    collection.SetOwner("s]1");
    collection.SetName("x'1");
    collection.SetPrincipal("o'1");
    // The definition text is written on a line of its own between AS and the literal. As it is a
    // line comment here, the literal would be lost inside it if both shared a line.
    collection.XMLDef = "-- def";
    // Quotes are doubled, but the line break stays as it is, since a T-SQL string literal may span
    // lines.
    collection.Content = "<xsd:schema a='1'/>\r\n<more/>";
    auto writer = Quiet<TSQLSvrXMLSchemaCollectionScript>(fx, &collection);
    ASSERT_TRUE(writer->Describe());
    EXPECT_EQ(Text(writer->Script()), c.Expected);
    ExpectRunnableTSql(Text(writer->Script()));
  }
  TSqlSvrFixture fx;
  TXMLSchemaCollection collection;
  collection.SetName("x");
  collection.SetPrincipal("o");
  auto writer = Quiet<TSQLSvrXMLSchemaCollectionScript>(fx, &collection);
  writer->GenScriptMode = TGenScriptMode::gsmDisplay;
  // Called directly, the method returns the bare statement with no GO. In display mode the keyword
  // is spelled TO, while the synchronisation texts above have To; with no owner set the name is
  // [x] alone.
  EXPECT_EQ(writer->Describe_AlterAuth(), "ALTER AUTHORIZATION ON XML Schema Collection::[x] TO [o]");
}

// Without a definition text the literal follows the CREATE line at once, with no guard outside
// a synchronisation script; the drop's guard tests the collection in its own schema.
TEST(TSQLSvrXMLSchemaCollectionScript, DisplayTextAndGuardedDrop) {
  TSqlSvrFixture fx;
  fx.Script().AddNotExistCheck = true;
  // A principal is set below, yet no ALTER AUTHORIZATION is expected after the CREATE because of
  // this option.
  fx.Compare().IgnoreAuthorization = true;
  TXMLSchemaCollection collection;
  collection.SetOwner("s'1");
  collection.SetName("x]1");
  collection.SetPrincipal("o");
  collection.Content = "<a b='c'/>";
  auto display = Quiet<TSQLSvrXMLSchemaCollectionScript>(fx, &collection);
  display->GenScriptMode = TGenScriptMode::gsmDisplay;
  ASSERT_TRUE(display->Describe());
  EXPECT_EQ(Text(display->Script()),
            "CREATE XML SCHEMA COLLECTION [s'1].[x]]1] AS\r\nN'<a b=''c''/>'\r\nGO\r\n");
  // This writer keeps its default mode, so the guard that the display text left out appears here.
  auto drop = Quiet<TSQLSvrXMLSchemaCollectionScript>(fx, &collection);
  ASSERT_TRUE(drop->DescribeDrop(&collection));
  EXPECT_EQ(Text(drop->Script()),
            "IF EXISTS ( SELECT 1 FROM sys.xml_schema_collections WHERE name = N'x]1' AND "
            "schema_id = SCHEMA_ID(N's''1') )\r\n"
            "DROP XML SCHEMA COLLECTION [s'1].[x]]1]\r\nGO\r\n");
  ExpectRunnableTSql(Text(drop->Script()));
}

// ---- Sequences, plan guides, diagrams ----------------------------------------------------------

TEST(TSQLSvrSequenceScript, CreateWithTypeAndCacheForms) {
  // Each case picks one form of the type and one of the cache clause. A user type of sys, in
  // either case, gives the system type without a schema, as in [bigint]; another schema is written
  // in front. A size is added only when it is not empty, giving [decimal](18). Caching with size 0
  // is plain CACHE, with 50 it is CACHE 50, and without caching it is NO CACHE.
  struct TCase {
    const char* UserType;
    const char* SysType;
    const char* Size;
    bool Cached;
    int64_t CacheSize;
    const char* TypeLine;
    const char* CacheLine;
  };
  const TCase cases[] = {
      {"sys", "decimal", "18", true, 0, "AS [decimal](18)", "CACHE"},
      {"SYS", "bigint", "", true, 50, "AS [bigint]", "CACHE 50"},
      {"ty'pes", "Money'T", "", false, 0, "AS [ty'pes].[Money'T]", "NO CACHE"},
  };
  for (const TCase& c : cases) {
    TSqlSvrFixture fx;
    TSequence sequence;
    sequence.SetOwner("dbo");
    sequence.SetName("s'q");
    sequence.UserType = c.UserType;
    sequence.SysType = c.SysType;
    sequence.Size = c.Size;
    // Larger than 32 bits can hold, so a narrower conversion on the way to the script would show
    // up.
    sequence.StartValue = 5000000000LL;
    sequence.Increment = -1;
    // The lowest 64-bit value cannot be written as one literal, because 9223372036854775808 does
    // not fit before the minus sign is applied; hence the subtraction.
    sequence.Minimum = -9223372036854775807LL - 1;
    sequence.Maximum = 9223372036854775807LL;
    sequence.IsCycling = true;
    sequence.IsCache = c.Cached;
    sequence.CacheSize = c.CacheSize;
    fx.Compare().IgnorePermissions = true;
    auto writer = Quiet<TSQLSvrSequenceScript>(fx, &sequence);
    ASSERT_TRUE(writer->Describe());
    EXPECT_EQ(Text(writer->Script()),
              "CREATE SEQUENCE [dbo].[s'q]\r\n" + std::string(c.TypeLine) +
                  "\r\nSTART WITH 5000000000\r\nINCREMENT BY -1\r\n"
                  "MINVALUE -9223372036854775808\r\nMAXVALUE 9223372036854775807\r\nCYCLE\r\n" +
                  c.CacheLine + "\r\nGO\r\n");
  }
}

// DescribeAlter compares the writer's object, the wanted state, with the target passed in and
// writes only the options that differ. Minimum is left equal on both sides, so MINVALUE is absent
// from the expected text.
TEST(TSQLSvrSequenceScript, AlterWritesEveryChangedOptionAndWarnsOnRestart) {
  TSqlSvrFixture fx;
  fx.Script().AddNotExistCheck = true;
  TAlertList alerts;
  TSequence source;
  source.SetName("s");
  source.SetOwner("dbo");
  TSequence target;
  target.SetName("s");
  target.SetOwner("dbo");
  auto same = Quiet<TSQLSvrSequenceScript>(fx, &source);
  // Equal sequences count as success with an empty script. The guard must be missing too, since an
  // IF with no statement after it would not parse.
  ASSERT_TRUE(same->DescribeAlter(&target, 0));
  EXPECT_TRUE(same->Script().Empty()) << "ALTER SEQUENCE without an option is no statement";

  source.StartValue = 10;
  source.Increment = 2;
  source.Maximum = 99;
  source.IsCycling = true;
  source.IsCache = true;
  source.CacheSize = 20;
  auto writer = Quiet<TSQLSvrSequenceScript>(fx, &source);
  // Changing the start value of an existing sequence restarts it, so the writer raises one
  // warning. The other options change in the same script without adding alerts.
  writer->SetAlerts(&alerts);
  ASSERT_TRUE(writer->DescribeAlter(&target, 0));
  EXPECT_EQ(Text(writer->Script()),
            "IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[s]') )\r\n"
            "ALTER SEQUENCE [dbo].[s]\r\nRESTART WITH 10\r\nINCREMENT BY 2\r\nMAXVALUE 99\r\n"
            "CYCLE\r\nCACHE 20\r\nGO\r\n");
  ASSERT_EQ(alerts.Count(), 1);
  EXPECT_EQ(alerts.Items(0)->AlertType, TErrorState::esWarning);

  // With the start value at 0 the RESTART clause and its warning both disappear, although the
  // remaining options still differ from the target.
  source.StartValue = 0;
  TAlertList quiet;
  auto noRestart = Quiet<TSQLSvrSequenceScript>(fx, &source);
  noRestart->SetAlerts(&quiet);
  ASSERT_TRUE(noRestart->DescribeAlter(&target, 0));
  EXPECT_EQ(Text(noRestart->Script()).find("RESTART"), std::string::npos);
  EXPECT_EQ(quiet.Count(), 0);
  TSQLPlanGuide other;
  // A target of another kind cannot be compared, so the call returns false.
  EXPECT_FALSE(noRestart->DescribeAlter(&other, 0));
}

// The stored definition already is the complete call, so the writer only trims the white space
// around it and closes the batch with GO.
TEST(TSQLSvrPlanGuideScript, StoredStatementOrNothing) {
  TSqlSvrFixture fx;
  TSQLPlanGuide guide;
  guide.SetName("g");
  guide.SetDefinition("\r\n  exec sp_create_plan_guide N'g', N'select 1', N'SQL', NULL, NULL, NULL  \r\n");
  auto writer = Quiet<TSQLSvrPlanGuideScript>(fx, &guide);
  ASSERT_TRUE(writer->Describe());
  EXPECT_EQ(Text(writer->Script()),
            "exec sp_create_plan_guide N'g', N'select 1', N'SQL', NULL, NULL, NULL\r\nGO\r\n");
  // With no definition Describe still returns true: the hint line and GO are written, and nothing
  // between them.
  guide.SetDefinition("");
  auto empty = Quiet<TSQLSvrPlanGuideScript>(fx, &guide);
  empty->ShowHints = true;
  ASSERT_TRUE(empty->Describe());
  EXPECT_EQ(Text(empty->Script()), "-- Plan Guide\r\nGO\r\n");
}

// SQL Server has no DROP PLAN GUIDE and sys.objects holds no plan guides: a plan guide is
// dropped through sp_control_plan_guide, behind a guard on sys.plan_guides. A sequence is a
// schema object and takes the common drop.
TEST(TSQLSvrPlanGuideScript, DroppedThroughTheControlProcedure) {
  TSqlSvrFixture fx;
  fx.Script().AddNotExistCheck = true;
  TSQLPlanGuide guide;
  // The name is passed to the procedure as a string and not as an identifier, so its quote is
  // doubled and no brackets are added.
  guide.SetName("g'1");
  auto drop = Quiet<TSQLSvrPlanGuideScript>(fx, &guide);
  drop->ShowPrint = true;
  ASSERT_TRUE(drop->DescribeDrop(&guide));
  EXPECT_EQ(Text(drop->Script()),
            "PRINT N'Dropping Plan Guide g''1'\r\nGO\r\n"
            "IF EXISTS ( SELECT 1 FROM sys.plan_guides WHERE name = N'g''1' )\r\n"
            "EXEC sp_control_plan_guide N'DROP', N'g''1'\r\nGO\r\n");
  ExpectRunnableTSql(Text(drop->Script()));
  auto shown = Quiet<TSQLSvrPlanGuideScript>(fx, &guide);
  // Display mode drops the guard, leaving just the EXEC and GO.
  shown->GenScriptMode = TGenScriptMode::gsmDisplay;
  ASSERT_TRUE(shown->DescribeDrop(&guide));
  EXPECT_EQ(Text(shown->Script()), "EXEC sp_control_plan_guide N'DROP', N'g''1'\r\nGO\r\n");
  TSequence other;
  other.SetName("s");
  EXPECT_FALSE(Quiet<TSQLSvrPlanGuideScript>(fx, &other)->DescribeDrop(&other));

  TSequence sequence;
  // Two layers of quoting meet in the guard. The name is bracketed first, q]1 to [q]]1], and the
  // result then goes into a string literal, where s'1 becomes s''1. The DROP has only the first
  // layer.
  sequence.SetOwner("s'1");
  sequence.SetName("q]1");
  auto sequenceDrop = Quiet<TSQLSvrSequenceScript>(fx, &sequence);
  ASSERT_TRUE(sequenceDrop->DescribeDrop(&sequence));
  EXPECT_EQ(Text(sequenceDrop->Script()),
            "IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = "
            "OBJECT_ID('[s''1].[q]]1]') )\r\nDROP SEQUENCE [s'1].[q]]1]\r\nGO\r\n");
}

// Whether the table has been written is remembered in the run object that the writers share
// through FRun, not in the target model. The run must therefore outlive the writers, and the order
// of the Describe calls decides which script gets the CREATE TABLE.
TEST(TSQLSvrDiagramScript, TableOncePerRunAndTheModelLeftAlone) {
  TSqlSvrFixture fx;
  TSqlSvrScriptRun run;
  TDiagram first;
  first.SetName("d'1");
  first.SchemaBytes = "1";
  first.Version = "1";
  // The writer puts 0x in front of these digits. A backslash before a line break continues a
  // binary constant in T-SQL, so the pair is valid data and has to reach the script unchanged.
  first.DSRefData = "D0CF\\\r\n11E0";
  TDiagram second = TDiagram();
  second.SetName("d2");
  second.SchemaBytes = "1";
  second.Version = "1";
  second.DSRefData = "00";
  auto one = Quiet<TSQLSvrDiagramScript>(fx, &first);
  one->AsFinalScript = true;
  one->FRun = &run;
  ASSERT_TRUE(one->Describe());
  const std::string text = Text(one->Script());
  EXPECT_NE(text.find("CREATE TABLE [dbo].[sysdiagrams]"), std::string::npos);
  EXPECT_NE(text.find(" VALUES (N'd''1',1,1,0xD0CF\\\r\n11E0)"), std::string::npos) << text;
  // The target still says it has no diagrams table after the CREATE was scripted; setting the flag
  // there would make later runs leave the table out.
  EXPECT_FALSE(dynamic_cast<TSQLSvrBaseSchema&>(*fx.Target).HasSysDiagrams);
  auto two = Quiet<TSQLSvrDiagramScript>(fx, &second);
  two->AsFinalScript = true;
  // Same run as the first diagram, so only the INSERT with its check for the table is left.
  two->FRun = &run;
  ASSERT_TRUE(two->Describe());
  EXPECT_EQ(Text(two->Script()),
            "IF EXISTS (SELECT name FROM sysobjects WHERE name = N'sysdiagrams')\r\nINSERT INTO\r\n"
            " dbo.sysdiagrams (name, principal_id, version, definition)\r\n"
            " VALUES (N'd2',1,1,0x00)\r\n");
  // A new run writes the table again.
  TSqlSvrScriptRun next;
  auto three = Quiet<TSQLSvrDiagramScript>(fx, &second);
  three->FRun = &next;
  three->Describe();
  EXPECT_NE(Text(three->Script()).find("CREATE TABLE"), std::string::npos);
  // Display mode leaves out CREATE TABLE even though no run is attached to say that the table was
  // already written.
  auto shown = Quiet<TSQLSvrDiagramScript>(fx, &first);
  shown->GenScriptMode = TGenScriptMode::gsmDisplay;
  shown->Describe();
  EXPECT_EQ(Text(shown->Script()).find("CREATE TABLE"), std::string::npos);

  TAlertList alerts;
  // The definition is written as an unquoted binary constant, so text other than hex digits and
  // line continuations cannot be passed on. The INSERT is left out and one alert raised, while
  // Describe still returns true.
  first.DSRefData = "00); DROP TABLE x; --";
  auto bad = Quiet<TSQLSvrDiagramScript>(fx, &first);
  bad->SetAlerts(&alerts);
  bad->GenScriptMode = TGenScriptMode::gsmDisplay;
  ASSERT_TRUE(bad->Describe());
  EXPECT_EQ(Text(bad->Script()).find("INSERT"), std::string::npos);
  EXPECT_EQ(alerts.Count(), 1);

  // A diagram is a row and not an object, so its drop is a DELETE by this ID and the table itself
  // stays. The guard tests for the table and is present even in display mode, with
  // AddNotExistCheck not set in this test.
  first.SetID(17);
  auto drop = Quiet<TSQLSvrDiagramScript>(fx, &first);
  drop->GenScriptMode = TGenScriptMode::gsmDisplay;
  ASSERT_TRUE(drop->DescribeDrop(&first));
  EXPECT_EQ(Text(drop->Script()),
            "IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = "
            "OBJECT_ID('[dbo].[sysdiagrams]') )\r\nDELETE FROM dbo.sysdiagrams WHERE diagram_id = "
            "17\r\nGO\r\n");
}

} // namespace
} // namespace orv::test
