// SQL Server types, security objects, programmable objects, full-text, broker and storage
// objects, the schema's lookups and fix-ups, and the conversion functions.

#include "sql_test_support.h"

#include "model/extended_property.h"
#include "model/sqlserver/sql_assembly.h"
#include "model/sqlserver/sql_broker.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_convert.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_permission.h"
#include "model/sqlserver/sql_replication.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_security.h"
#include "model/sqlserver/sql_sequence.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_udt.h"
#include "model/sqlserver/sql_user.h"
#include "model/sqlserver/sql_view.h"

#include "core/class_registry.h"
#include "core/object_copy.h"
#include "support/compare_marks.h"

namespace orv {
namespace {

// Oracle-dialect source object with no properties beyond those of TPermission. What matters is the
// tdboOracle registration: ConvertObjectProperties has to recognise the dialect and decline the
// copy, as the permissions test expects.
class TOraclePermission : public TPermission {
  ORV_CLASS(TOraclePermission, TPermission)
public:
  TOraclePermission() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TOraclePermission, TOrigin::tdboOracle)
void TOraclePermission::DeclareProperties(TClassBuilder<TOraclePermission>&) {}

// MySQL counterpart of the Oracle permission above. It is just as empty, but the conversion from
// it has to succeed, so the two classes together show that the outcome depends on the registered
// dialect and not on the data.
class TMySQLPermission : public TPermission {
  ORV_CLASS(TMySQLPermission, TPermission)
public:
  TMySQLPermission() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TMySQLPermission, TOrigin::tdboMySQL)
void TMySQLPermission::DeclareProperties(TClassBuilder<TMySQLPermission>&) {}

// Source view whose definition is only the SELECT. The SQL Server side has to build the CREATE
// VIEW header from the owner and the name.
class TOracleView : public TBaseView {
  ORV_CLASS(TOracleView, TBaseView)
public:
  TOracleView() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TOracleView, TOrigin::tdboOracle)
void TOracleView::DeclareProperties(TClassBuilder<TOracleView>&) {}

// Holds its event as one text, whereas the SQL Server trigger classes have the separate flags
// IsInsert, IsUpdate and IsDelete. The conversion has to turn the first form into the second.
class TMySQLTrigger : public TTrigger {
  ORV_CLASS(TMySQLTrigger, TTrigger)
public:
  TMySQLTrigger() = default;
  std::string TriggerEvent;
};
ORV_IMPLEMENT_DIALECT_CLASS(TMySQLTrigger, TOrigin::tdboMySQL)
void TMySQLTrigger::DeclareProperties(TClassBuilder<TMySQLTrigger>& B) {
  // Publishes the field under its name. Code that walks an object's properties works from these
  // declarations, so without this line the event would be a plain C++ member outside that list.
  B.Field("TriggerEvent", &TMySQLTrigger::TriggerEvent);
}

// The inherited limits, increment and last number are texts, which lets the sequence tests feed in
// values that no 64-bit integer could hold.
class TOracleSequence : public TBaseSequence {
  ORV_CLASS(TOracleSequence, TBaseSequence)
public:
  TOracleSequence() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TOracleSequence, TOrigin::tdboOracle)
void TOracleSequence::DeclareProperties(TClassBuilder<TOracleSequence>&) {}

// Adds nothing to the shared fixture and only gives the tests a suite name. The unnamed namespaces
// reopened further down are the same namespace within this translation unit, so the later tests
// can use this class too.
class SQLServerObjectsTest : public test::TSQLServerModelTest {};

TEST_F(SQLServerObjectsTest, PermissionsSortAndConvert) {
  TSQLPermission table_level, column_level, grant, deny;
  // All four permissions share user and action, so only ProtectType and Column can decide the
  // comparisons that follow.
  for (TSQLPermission* p : {&table_level, &column_level, &grant, &deny}) {
    p->User = "u";
    p->ActionName = "SELECT";
  }
  grant.ProtectType = 205;
  deny.ProtectType = 206;
  column_level.Column = "c";
  EXPECT_LT(TSQLPermission::SortPermission(&table_level, &grant), 0);
  EXPECT_LT(TSQLPermission::SortPermission(&grant, &deny), 0);
  EXPECT_LT(TSQLPermission::SortPermission(&table_level, &column_level), 0);
  // The sort key is user, action, protect type and column, each followed by a space. column_level
  // never sets ProtectType, so the 204 in the key is the field's default; that is also why
  // table_level sorts before grant with its 205.
  EXPECT_EQ(column_level.Get_SortValue(), "u SELECT 204 c ");

  TOraclePermission oracle;
  TSQLPermission from_oracle;
  // A false result is the expected answer here: an Oracle permission is not carried over to SQL
  // Server at all.
  EXPECT_FALSE(ConvertObjectProperties(&oracle, &from_oracle, false, nullptr));

  TMySQLPermission mysql;
  mysql.User = "bob";
  mysql.Column = "salary";
  TSQLPermission from_mysql;
  EXPECT_TRUE(ConvertObjectProperties(&mysql, &from_mysql, false, nullptr));
  EXPECT_EQ(from_mysql.Column, "salary") << "a column grant stays a column grant";

  // Only the numeric Action is set, never ActionName. After the trip to the 2005 class and back
  // the name has to read SELECT, so the number is translated into text on the way, and the column
  // has to survive both copies.
  TSQLPermission sql;
  sql.Action = 193;
  sql.Column = "c";
  TSQL2005Permission as2005;
  ConvertObjectProperties(&sql, &as2005, false, nullptr);
  TSQLPermission back;
  ConvertObjectProperties(&as2005, &back, false, nullptr);
  EXPECT_EQ(back.ActionName, "SELECT");
  EXPECT_EQ(back.Column, "c");
}

TEST_F(SQLServerObjectsTest, TableTypesAndTypeSizes) {
  TSQL2008UDT type;
  // The type owns a table object from construction, before AddTable is called. AddTable fills that
  // object in and switches UDTType to utTableType. ASSERT is used because the lines below
  // dereference the pointer.
  ASSERT_NE(type.Table(), nullptr);
  EXPECT_TRUE(type.AddTable(5, "tt", "dbo", true));
  EXPECT_EQ(type.Table()->ID(), 5);
  EXPECT_EQ(type.Table()->GetName(), "tt");
  EXPECT_TRUE(type.Table()->IsMemoryOpt);
  EXPECT_EQ(type.UDTType, TUDTType::utTableType);
  type.Table()->Columns().Add(std::make_unique<TSQL2008Column>());
  // Saving and reading back has to include the nested table, down to its list of columns.
  auto back = RoundTrip(type, "udt.xml");
  EXPECT_EQ(dynamic_cast<TSQL2008UDT&>(*back).Table()->Columns().Count(), 1);

  // The 2005 class also has a Table object but must not write it. The name is set so that there is
  // something to write, and the raw file text is searched because a reader might simply skip an
  // unexpected element.
  TSQL2005UDT old;
  old.Table()->SetName("never written");
  TPFXML xml;
  ASSERT_TRUE(xml.SaveObjectToFile("SQL2005UDT", File("u5.xml"), &old));
  EXPECT_EQ(ReadText(File("u5.xml")).find("<Table"), std::string::npos);

  // Raw is the stored size and Size the text expected from it. An nvarchar of raw size 40 gives
  // 20, as each character takes two bytes. A decimal ignores its raw 9 and joins precision and
  // scale to "10, 2". The -1 of varbinary is passed through and not halved or dropped.
  struct TCase {
    std::string Base;
    int32_t Raw, Precision, Scale;
    std::string Size;
  } cases[] = {{"nvarchar", 40, -1, -1, "20"}, {"decimal", 9, 10, 2, "10, 2"},
               {"varbinary", -1, -1, -1, "-1"}};
  for (const TCase& c : cases) {
    TSQLUDT alias;
    alias.BaseType = c.Base;
    alias.Precision = c.Precision;
    alias.Scale = c.Scale;
    // The size text depends on the base type, precision and scale, so these are in place before
    // the raw size is handed over.
    alias.SetRawSize(c.Raw);
    EXPECT_EQ(alias.Size(), c.Size) << c.Base;
  }
  // IsCompared is asked about an object, not a class: two objects of the same class give different
  // answers for DefaultName, because the one marked utCLRType is compared on it and the alias is
  // not.
  TSQLAzureUDT azure_alias, azure_clr;
  azure_clr.UDTType = TUDTType::utCLRType;
  EXPECT_FALSE(IsCompared(azure_alias, "DefaultName"));
  EXPECT_TRUE(IsCompared(azure_clr, "DefaultName"));
}

TEST_F(SQLServerObjectsTest, LoginsUsersKeysAndPredicates) {
  TSQL2005User user;
  ASSERT_NE(user.Login(), nullptr);
  EXPECT_EQ(user.Login()->LoginType, TUserType::utSQL);
  // A new login starts without a password. It gets one only when GeneratePassword is called, and a
  // second call must leave the first result in place, so code may call it repeatedly without
  // invalidating a text already handed out.
  EXPECT_TRUE(user.Login()->Password.empty());
  user.Login()->GeneratePassword();
  const std::string first = user.Login()->Password;
  EXPECT_EQ(first.size(), 11u) << "a generated password, never a built-in one";
  EXPECT_EQ(first[0], '@');
  user.Login()->GeneratePassword();
  EXPECT_EQ(user.Login()->Password, first) << "a login keeps the password it has";
  TSQL2005User other;
  other.Login()->GeneratePassword();
  EXPECT_NE(other.Login()->Password, first) << "each login gets its own";

  TAsymmetricKey key;
  // The length is passed explicitly because the data is binary. The stream and the Thumbprint text
  // describe the same two bytes, 0A and FF.
  key.ThumbprintStream().Write("\x0A\xFF", 2);
  key.Thumbprint = "0AFF";
  EXPECT_EQ(key.GetThumbprintStream().ToString(), "0AFF");
  auto back = RoundTrip(key, "key.xml");
  auto& back_key = dynamic_cast<TAsymmetricKey&>(*back);
  // The stream does not survive saving, the hexadecimal text does. Code that needs the thumbprint
  // of a loaded key has to read Thumbprint.
  EXPECT_EQ(back_key.ThumbprintStream().Size(), 0);
  EXPECT_EQ(back_key.Thumbprint, "0AFF");

  TSQLSecurityPredicates block;
  block.PredicateType = 1;
  block.PredicteOper = 3;
  EXPECT_EQ(block.TypeName(), "BLOCK");
  EXPECT_EQ(block.OperName(), "BEFORE UPDATE");
  // Numbers without a name yield an empty text and no error, so callers have to be ready for an
  // empty TypeName or OperName.
  block.PredicateType = 2;
  block.PredicteOper = 9;
  EXPECT_EQ(block.TypeName(), "");
  EXPECT_EQ(block.OperName(), "");
}

TEST_F(SQLServerObjectsTest, DefinitionsFromOracleAndMySQL) {
  test::TFakeTranslator fake;
  TSQL2016Schema target;
  // Ties the conversion to its target schema. AsMap() hands this link to ConvertObjectProperties;
  // the copies further down that pass nullptr have to manage without it.
  test::TFakeDataMap map{&target, {}};

  TOracleView view;
  view.SetName("\"EMP_V\"");
  // The owner contains a closing bracket on purpose. Stripping the Oracle quotes gives H]R, and
  // bracketing must then double the inner bracket, giving [H]]R]; left single, it would end the
  // identifier early.
  view.SetOwner("\"H]R\"");
  view.SetDefinition("SELECT 1 FROM dual");
  TSQL2012View made;
  ConvertObjectProperties(&view, &made, false, map.AsMap());
  EXPECT_EQ(made.GetName(), "EMP_V");
  EXPECT_EQ(made.Definition(), "/*ora*/CREATE VIEW [H]]R].[EMP_V]\r\nAS\r\nSELECT 1 FROM dual");
  // For a view, MappedDef holds the same text as the converted definition. The trigger below
  // differs: its MappedDef stays empty.
  EXPECT_EQ(made.MappedDef, made.Definition());

  TSQL2014StoredProcedure proc2014;
  proc2014.SetDefinition("CREATE PROCEDURE p WITH NATIVE_COMPILATION AS ...");
  TSQL2005StoredProcedure older;
  ConvertObjectProperties(&proc2014, &older, false, nullptr);
  // Only the presence of the mark is checked, not the text around it. Copying to an older class
  // has to go through the translator's removal step, while the copy to the same class below must
  // leave the text untouched.
  EXPECT_NE(older.Definition().find("/*removed 0 8>5*/"), std::string::npos);
  TSQL2014StoredProcedure same;
  ConvertObjectProperties(&proc2014, &same, false, nullptr);
  EXPECT_EQ(same.Definition(), proc2014.Definition());

  TMySQLTrigger trigger;
  // Mixed case shows that the event name is matched without regard to case.
  trigger.TriggerEvent = "UpDaTe";
  trigger.SetDefinition("BEGIN END");
  TSQL2008Trigger sql_trigger;
  // Preset to true so that the test notices a conversion that sets the matching flag but forgets
  // to clear the others. After the copy only IsUpdate may be on.
  sql_trigger.IsInsert = true;
  ConvertObjectProperties(&trigger, &sql_trigger, false, map.AsMap());
  EXPECT_TRUE(sql_trigger.IsUpdate);
  EXPECT_FALSE(sql_trigger.IsInsert);
  EXPECT_EQ(sql_trigger.TriggerTypeName(), "UPDATE");
  EXPECT_EQ(sql_trigger.Definition(), "/*my*/BEGIN END");
  EXPECT_EQ(sql_trigger.MappedDef, "");
  sql_trigger.IsInsert = sql_trigger.IsDelete = true;
  sql_trigger.IsUpdate = false;
  EXPECT_EQ(sql_trigger.TriggerTypeName(), "INSERT, DELETE");

  // A 2014 trigger does not persist its event flags.
  TSQL2014Trigger t2014;
  t2014.IsInsert = true;
  // RoundTrip returns an owning temporary that lives until the end of the full expression, so the
  // flag is read before the object is destroyed. Keeping a reference from this cast beyond the
  // statement would leave it dangling.
  EXPECT_FALSE(dynamic_cast<TSQL2014Trigger&>(*RoundTrip(t2014, "t14.xml")).IsInsert);
  TSQL2008Trigger t2008;
  t2008.IsInsert = true;
  EXPECT_TRUE(dynamic_cast<TSQL2008Trigger&>(*RoundTrip(t2008, "t08.xml")).IsInsert);
}

TEST_F(SQLServerObjectsTest, SequencesFromOracle) {
  // The texts come first, then the numbers expected from them. A maximum of 28 nines becomes
  // INT64_MAX, an increment of "0" becomes 1, and a last number of "NA" gives a start of 1. The
  // increment "5x" is read up to the first character that is not a digit, which gives 5.
  struct TCase {
    std::string Min, Max, Inc, Last;
    int64_t Minimum, Maximum, Increment, Start;
  } cases[] = {
      {"1", "9999999999999999999999999999", "1", "21", 1, INT64_MAX, 1, 21},
      {"0", "100", "0", "NA", 0, 100, 1, 1},
      // Limits beyond 32 bits are kept as they are, not widened to "no limit".
      {"-5000000000", "5000000000", "5x", "7", -5000000000, 5000000000, 5, 7},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Max);
    TOracleSequence source;
    source.MinValue = c.Min;
    source.MaxValue = c.Max;
    source.IncValue = c.Inc;
    source.LastNumber = c.Last;
    source.Cycle = true;
    TSequence seq;
    // The conversion is called directly, with no table or view and without a FuncMapList. It
    // therefore also has to work when there is no target schema to report to.
    seq.SetTableView(nullptr, &source);
    EXPECT_EQ(seq.Minimum, c.Minimum);
    EXPECT_EQ(seq.Maximum, c.Maximum);
    EXPECT_EQ(seq.Increment, c.Increment);
    EXPECT_EQ(seq.StartValue, c.Start);
    EXPECT_EQ(seq.CurrentValue, c.Start);
    EXPECT_TRUE(seq.IsCycling);
    // The type is bigint whatever the range of the source, and the size text gives its precision
    // 19 and scale 0. A sequence from 0 to 100 gets the same type as one with 28-digit limits.
    EXPECT_EQ(seq.SysType, "bigint");
    EXPECT_EQ(seq.Size, "19, 0");
  }
  TSequence fix;
  // A user type that merely repeats the system type, ignoring case, is replaced by the marker
  // "sys", so it no longer looks like a type of its own.
  fix.SysType = "bigint";
  fix.UserType = "BIGINT";
  fix.FixUpSnapshot();
  EXPECT_EQ(fix.UserType, "sys");
}

// Oracle numbers reach 28 digits; one beyond 64 bits used to restart the sequence at 1.
TEST_F(SQLServerObjectsTest, OracleSequenceValuesBeyond64BitsAreClampedWithAWarning) {
  // Limits are clamped silently, while a clamped last number or increment raises one warning.
  // 9223372036854775807 still fits and raises none; one more is clamped to the same value and
  // raises one. The start is not forced into the limits: in the last row it stays -5 although the
  // minimum has become INT64_MAX.
  struct TCase {
    std::string Min, Max, Inc, Last;
    int64_t Minimum, Maximum, Increment, Start;
    int Alerts;
  } cases[] = {
      {"1", "9999999999999999999999999999", "1", "9223372036854775807", 1, INT64_MAX, 1,
       INT64_MAX, 0},
      {"1", "9999999999999999999999999999", "1", "9223372036854775808", 1, INT64_MAX, 1,
       INT64_MAX, 1},
      {"1", "9999999999999999999999999999", "1", "123456789012345678901234567", 1, INT64_MAX, 1,
       INT64_MAX, 1},
      {"-9999999999999999999999999999", "-1", "-1", "-99999999999999999999", INT64_MIN, -1, -1,
       INT64_MIN, 1},
      {"1", "100", "99999999999999999999", "5", 1, 100, INT64_MAX, 5, 1},
      {"1", "-99999999999999999999", "1", "NA", 1, INT64_MIN, 1, 1, 0},
      {"99999999999999999999", "9999999999999999999999999999", "1", "-5", INT64_MAX, INT64_MAX, 1,
       -5, 0},
  };
  for (const TCase& c : cases) {
    // Several rows share the same maximum, so the trace uses the last number and the increment to
    // tell them apart.
    SCOPED_TRACE(c.Last + " " + c.Inc);
    test::TFakeTranslator fake;
    // A new schema for each row, so the count of alerts starts at zero every time.
    TSQL2014Schema target;
    test::TFakeDataMap map{&target, {}};
    TOracleSequence source;
    source.MinValue = c.Min;
    source.MaxValue = c.Max;
    source.IncValue = c.Inc;
    source.LastNumber = c.Last;
    TSequence seq;
    seq.SetName("s");
    seq.SetOwner("dbo");
    // Has to be set before SetTableView: the map is the path from the sequence to the target
    // schema, where the alert is expected.
    seq.FuncMapList = map.AsMap();
    seq.SetTableView(nullptr, &source);
    EXPECT_EQ(seq.Minimum, c.Minimum);
    EXPECT_EQ(seq.Maximum, c.Maximum);
    EXPECT_EQ(seq.Increment, c.Increment);
    EXPECT_EQ(seq.StartValue, c.Start);
    EXPECT_EQ(seq.CurrentValue, c.Start);
    ASSERT_EQ(target.SchemaAlerts().Count(), c.Alerts);
    if (c.Alerts > 0) {
      EXPECT_EQ(target.SchemaAlerts().Items(0)->AlertType, TErrorState::esWarning);
    }
  }
}

TEST_F(SQLServerObjectsTest, FullTextBrokerAndStorageObjects) {
  TSQL2008FullTextIndex index;
  // A filegroup equal to the default is reported as empty, so a script need not name it. The queue
  // below follows the same rule.
  index.Filegroup = index.DefaultFileGroup = "PRIMARY";
  index.Active = true;
  EXPECT_EQ(index.GetFileGroup(), "");
  // GetActive is more than an accessor for Active: with only the fields above set, it answers
  // false although the flag is true. Code that needs the effective state has to use the getter.
  EXPECT_FALSE(index.GetActive());
  EXPECT_EQ(TSQLFullTextColumn().Language, 1033);

  TSQLStoplist stoplist;
  // Words are added out of order in two languages. Sorting goes by language number first and by
  // word second, so "der" with 1031 precedes both words with 1033. Sorting by word alone would
  // give An, der, the.
  for (auto [word, lang] : {std::pair{"the", 1033}, std::pair{"der", 1031},
                            std::pair{"An", 1033}}) {
    auto w = std::make_unique<TSQLStopword>();
    w->Word = word;
    w->LanguageID = lang;
    stoplist.AddedStopwords().Add(std::move(w));
  }
  stoplist.SortWords();
  std::vector<std::string> words;
  for (TObject* item : stoplist.AddedStopwords())
    words.push_back(dynamic_cast<TSQLStopword*>(item)->Word);
  EXPECT_EQ(words, (std::vector<std::string>{"der", "An", "the"}));

  EXPECT_TRUE(IsCompared(TSQLCatalog(), "Principal"));
  EXPECT_FALSE(IsCompared(TSQLCatalog(), "Path"));

  TQueue queue;
  queue.FileGroup = queue.DefaultFileGroup = "PRIMARY";
  EXPECT_EQ(queue.GetFileGroup(), "");
  TService service;
  service.ContractNames().Add("A");
  service.ContractNames().Add("B");
  // Each name ends with a line break, including the last one. Feeding the text back must therefore
  // not turn the final break into an empty third contract.
  EXPECT_EQ(service.GetContracts(), "A\r\nB\r\n");
  service.SetContracts(service.GetContracts());
  EXPECT_EQ(service.ContractNames().Count(), 2);
  EXPECT_FALSE(IsCompared(TRoute(), "Lifetime"));
  EXPECT_FALSE(IsCompared(TRoute(), "Definition"));
  // StoreClass is the class of object a list is meant to hold. Event notifications keep the 2005
  // form of a permission, while the plain queue class keeps the older one.
  EXPECT_EQ(TEventNotification().Permissions().StoreClass().Name(), "TSQL2005Permission");
  EXPECT_EQ(TQueue().Permissions().StoreClass().Name(), "TSQLPermission");

  TAssemblyFile file;
  file.FileName = "lib.dll";
  // FileName does not feed the general name, which stays empty. Code that identifies an assembly
  // file has to use FileName.
  EXPECT_EQ(file.GetName(), "");
  for (const char* name : {"ID", "Name", "ParentID"})
    EXPECT_FALSE(IsCompared(file, name)) << name;
  TAssembly assembly;
  EXPECT_TRUE(assembly.HasTrustedListing);
  EXPECT_EQ(assembly.Access, TAccessLevel::alSafe);
}

TEST_F(SQLServerObjectsTest, SchemaKindsWordsImagesAndSchemaNames) {
  TSQLAzureSchema azure;
  TSQLAzure12Schema azure12;
  // ObjectIDPartofSchema takes a plain number, so enumerators are converted with Ord first. The
  // answer depends on the schema class: security policies belong to a 2016 schema but not to a
  // 2014 one.
  const int search = Ord(TObjectType::otSearchPropertyList);
  EXPECT_TRUE(azure.ObjectIDPartofSchema(search));
  EXPECT_FALSE(azure12.ObjectIDPartofSchema(search));
  EXPECT_FALSE(TSQL2016Schema().ObjectIDPartofSchema(Ord(TObjectType::otTrigger)));
  EXPECT_FALSE(TSQL2016Schema().ObjectIDPartofSchema(60));
  EXPECT_TRUE(TSQL2016Schema().ObjectIDPartofSchema(Ord(TObjectType::otSecurityPolicy)));
  EXPECT_FALSE(TSQL2014Schema().ObjectIDPartofSchema(Ord(TObjectType::otSecurityPolicy)));

  // The second argument selects the plural: true gives "Event Notifications", false gives "Table".
  EXPECT_EQ(TSQL2005Schema().CvtObjectType(TObjectType::otEventNotification, true, false),
            "Event Notifications");
  EXPECT_EQ(TSQL2005Schema().CvtObjectType(TObjectType::otTable, false, false), "Table");
  // Image lookup depends on the generation as well. The same text has index 49 in 2016 and none in
  // 2014, where -1 is returned, so callers must check for -1 before using the result as an index.
  EXPECT_EQ(TSQL2016Schema().ListImageIndex("Column Enc Key"), 49);
  EXPECT_EQ(TSQL2014Schema().ListImageIndex("Column Enc Key"), -1);
  EXPECT_EQ(TSQL2014Schema().ListImageIndex("assemblies"), -1);
  EXPECT_EQ(TSQL2012Schema().ListImageIndex("File Tables"), 44);

  // Memory-based tables are allowed by default, so the list starts out with the MTable class.
  // Switching the option off changes which class the list stores, not just a flag on the schema.
  EXPECT_EQ(azure12.Tables().StoreClass().Name(), "TSQLAzure12MTable");
  azure12.SetAllowMemoryBased(false);
  EXPECT_EQ(azure12.Tables().StoreClass().Name(), "TSQLAzure12Table");
  EXPECT_FALSE(IsCompared(azure12, "AllowMemoryBased"));

  TSQL2008Schema schema;
  for (auto [name, system] : {std::pair{"dbo", true}, std::pair{"sys", true},
                              std::pair{"Sales", false}}) {
    auto s = std::make_unique<TDBSchema>();
    s->SchemaName = name;
    s->IsSystem = system;
    schema.Schemas().Add(std::move(s));
  }
  // Names come back in lower case, and system schemas are left out except dbo: it is marked as
  // system here just like sys, yet stays in the list. Setting AllowSysSchema brings sys back on
  // the next call, so the result follows the current option.
  EXPECT_EQ(schema.GetSchemaList()->CommaText(), "dbo,sales");
  schema.AllowSysSchema = true;
  EXPECT_EQ(schema.GetSchemaList()->CommaText(), "dbo,sys,sales");
}

TEST_F(SQLServerObjectsTest, SchemaSortsAndSnapshotCleanUp) {
  TSQL2016Schema schema;
  auto table = std::make_unique<TSQL2016Table>();
  // Names and positions run in opposite directions so that the two sort orders cannot be confused.
  // The upper-case B tests that case is ignored: by character code it would come before a.
  for (auto [name, pos] : {std::pair{"c", 1}, std::pair{"B", 2}, std::pair{"a", 3}}) {
    auto col = std::make_unique<TSQL2016Column>();
    col->ColName = name;
    col->ColPos = pos;
    table->Columns().Add(std::move(col));
  }
  // The reference is taken before the move, which empties the unique_ptr. The table object itself
  // stays where it is, so the reference remains valid while the schema owns it.
  TSQL2016Table& t = *table;
  schema.Tables().Add(std::move(table));
  schema.SortColsByName = true;
  schema.SortTables();
  EXPECT_EQ(dynamic_cast<TColumn&>(*t.Columns()[0]).ColName, "a");
  EXPECT_EQ(dynamic_cast<TColumn&>(*t.Columns()[1]).ColName, "B");
  // The option is read when SortTables runs. Turning it off and sorting again restores the order
  // by ColPos, which puts c with position 1 first.
  schema.SortColsByName = false;
  schema.SortTables();
  EXPECT_EQ(dynamic_cast<TColumn&>(*t.Columns()[0]).ColName, "c");

  for (auto [name, owner] : {std::pair{"b", "Sales"}, std::pair{"x", "Sales"},
                             std::pair{"a", "dbo"}, std::pair{"x", "dbo"}}) {
    auto p = std::make_unique<TSQL2014StoredProcedure>();
    p->SetName(name);
    p->SetOwner(owner);
    schema.Procedures().Add(std::move(p));
  }
  schema.SortProcedures();
  std::vector<std::string> order;
  for (TObject* item : schema.Procedures())
    order.push_back(dynamic_cast<TBaseObject*>(item)->DisplayName());
  // The name decides first, the owner only breaks ties: the two procedures named x end up together
  // at the end. Owners are compared without regard to case, since by character code "Sales" would
  // precede "dbo".
  EXPECT_EQ(order, (std::vector<std::string>{"dbo.a", "Sales.b", "dbo.x", "Sales.x"}));

  // Clean-up removes a closing GO line only when a line break follows it. The first text loses its
  // last line but keeps the break before it; the second ends directly after GO and stays as it is.
  auto go = std::make_unique<TSQL2014StoredProcedure>();
  go->SetDefinition("CREATE PROCEDURE p AS SELECT 1\r\nGO\r\n");
  auto no_break = std::make_unique<TSQL2014StoredProcedure>();
  no_break->SetDefinition("SELECT 1\r\nGO");
  TBaseDefinition& with_go = *go;
  TBaseDefinition& without = *no_break;
  schema.Procedures().Add(std::move(go));
  schema.Procedures().Add(std::move(no_break));
  schema.SnapshotLoad_Cleanup();
  EXPECT_EQ(with_go.Definition(), "CREATE PROCEDURE p AS SELECT 1\r\n");
  EXPECT_EQ(without.Definition(), "SELECT 1\r\nGO");
}

TEST_F(SQLServerObjectsTest, FullTextIndexConvertedFromMySQLGetsACatalog) {
  TSQL2008Schema schema;
  auto keyed = std::make_unique<TSQL2008Table>();
  auto pk = std::make_unique<TSQL2008Index>();
  // The index gives the second table something for a full-text index to use as its key, which SQL
  // Server requires. The other table deliberately gets no index.
  pk->SetIndexName("PK_T");
  keyed->Indexes().Add(std::move(pk));
  auto unkeyed = std::make_unique<TSQL2008Table>();
  for (TSQL2008Table* t : {unkeyed.get(), keyed.get()}) {
    auto fti = std::make_unique<TSQL2008FullTextIndex>();
    fti->Catalog = kCvtFromMySQLCatalog;
    t->FullTextIndexes().Add(std::move(fti));
  }
  TSQL2008Table& first = *unkeyed;
  TSQL2008Table& second = *keyed;
  // The table without a key goes in first, so the test also shows that it does not keep the next
  // table from being resolved.
  schema.Tables().Add(std::move(unkeyed));
  schema.Tables().Add(std::move(keyed));
  // SetFK is the step that replaces the placeholder catalog. It does so even with a null source
  // schema.
  schema.SetFK(nullptr);
  auto& no_key = dynamic_cast<TSQLFullTextIndex&>(*first.FullTextIndexes()[0]);
  // The placeholder must not survive even when no key is available, because it names no real
  // catalog. It is cleared to an empty text.
  EXPECT_EQ(no_key.Catalog, "");
  auto& resolved = dynamic_cast<TSQLFullTextIndex&>(*second.FullTextIndexes()[0]);
  EXPECT_EQ(resolved.Catalog, "CvtCatalog");
  EXPECT_EQ(resolved.UniqueIndex, "PK_T");
  // Resolving the second index creates the catalog in the schema, and the table without a key adds
  // none. ASSERT protects the access to the first element below.
  ASSERT_EQ(schema.Catalogs().Count(), 1);
  EXPECT_EQ(dynamic_cast<TBaseObject&>(*schema.Catalogs()[0]).Principal(), "dbo");
}

TEST_F(SQLServerObjectsTest, HexTextsAndClassLevels) {
  // 300 bytes are enough for two line breaks. The first line holds 128 bytes in 256 digits, the
  // second 127 bytes in 254 digits, and the remaining 45 bytes make 90 digits. Each break is a
  // backslash, a carriage return and a line feed, which explains the offsets of 3.
  std::vector<uint8_t> bytes(300);
  for (size_t k = 0; k < bytes.size(); ++k)
    bytes[k] = static_cast<uint8_t>(k);
  const std::string hex = BytesToHex(bytes, true);
  const size_t first_break = hex.find("\\\r\n");
  EXPECT_EQ(first_break, 256u);
  const size_t second_break = hex.find("\\\r\n", first_break + 3);
  EXPECT_EQ(second_break, 256u + 3 + 254);
  EXPECT_EQ(hex.size() - (second_break + 3), 45u * 2);
  EXPECT_EQ(BytesToHex({0x0A, 0xFF}, false), "0AFF");
  EXPECT_EQ(StrToHex("AB", false), "4142");
  // The explicit length keeps the zero byte and the B inside the string. StrToHex still stops at
  // the zero, so it suits texts only; binary data has to go through BytesToHex.
  EXPECT_EQ(StrToHex(std::string("A\0B", 3), false), "41");
  // The level comes from the year in the class name. A name without a year counts as 2000, AZ as
  // 2006, and both AZ12 and Azure12 as 2014.
  struct TCase {
    std::string Name;
    int Level;
  } levels[] = {{"TSQL2019Index", 2019}, {"TSQL2008Index", 2008}, {"TSQLIndex", 2000},
                {"TSQLAZIndex", 2006},   {"TSQLAZ12Index", 2014}, {"TSQLAzure12Table", 2014}};
  for (const TCase& c : levels)
    EXPECT_EQ(ClassNameLevel(c.Name), c.Level) << c.Name;
  EXPECT_EQ(BracketName("a]b"), "[a]]b]");
}

TEST_F(SQLServerObjectsTest, MySQLLiteralsAndNamesInTSqlTerms) {
  // MySQL defaults and the binary constants expected for them. b'101' is 5 and gives 0x05; nine
  // bits as in b'100000001' are 257 and need two bytes, 0x0101. A doubled quote counts once, so
  // 'a''b' becomes 61 27 62. Outer parentheses are dropped. Text that is no valid literal, such as
  // b'12' or a function call, gives an empty result.
  const std::pair<std::string, std::string> defaults[] = {
      {"b'0'", "0x00"},        {"b'101'", "0x05"},       {"b'100000001'", "0x0101"},
      {"'\\0\\0'", "0x0000"}, {"'a''b'", "0x612762"},   {"0x1F", "0x1F"},
      {"('\\0')", "0x00"},     {"b'12'", ""},            {"current_timestamp()", ""}};
  for (const auto& [value, expected] : defaults)
    EXPECT_EQ(MySQLBinaryDefault(value), expected) << value;
  // Only backticks that delimit names are converted. A doubled backtick inside a name becomes a
  // single one, and a closing bracket is doubled, so c] turns into [c]]]. Backticks within
  // single-quoted text and double-quoted parts stay untouched.
  EXPECT_EQ(MySQLQuotesToBrackets("`a``b` > 0 AND `c]` <> '`x`' AND \"q`\" = 1"),
            "[a`b] > 0 AND [c]]] <> '`x`' AND \"q`\" = 1");
  // The list has to be split with the quotes in mind: the comma inside 'a,b' separates nothing,
  // and the doubled quote in 'it''s' stands for one. A type that is no enum gives an empty list.
  EXPECT_EQ(MySQLEnumValues("enum('new','it''s','a,b')"),
            (std::vector<std::string>{"new", "it's", "a,b"}));
  EXPECT_EQ(MySQLEnumValues("ENUM ('x')"), (std::vector<std::string>{"x"}));
  EXPECT_TRUE(MySQLEnumValues("varchar(10)").empty());
}

TEST_F(SQLServerObjectsTest, ReplicationTexts) {
  TSQLRepPublish publish;
  TSQLRepArticle& article = publish.AddArticle();
  // 25 and 24 differ only in the lowest bit. With it the result is the remaining 24; without it
  // the result is 0, so the higher bits count only when the lowest one is set.
  article.Status = 25;
  EXPECT_EQ(article.CalcStatus(), 24);
  article.Status = 24;
  EXPECT_EQ(article.CalcStatus(), 0);
  article.AType = 1;
  EXPECT_EQ(article.CalcType(), "logbased");
  article.AType = 263;
  EXPECT_EQ(article.CalcType(), "indexed view logbased manualboth");
  // Eight bytes become sixteen digits in the same order, with leading zeros kept and no 0x prefix.
  article.Schema_Option = {0x00, 0x00, 0x00, 0x00, 0x08, 0x03, 0x50, 0xDF};
  EXPECT_EQ(article.SchemaOptionsStr(), "00000000080350DF");

  publish.AddPubs().PubName = "Sales";
  // This reference is still used after a second subscription has been added, so AddSubscription
  // has to return objects that stay in place while the list grows.
  TSQLRepSubs& push = publish.AddSubscription();
  // Lower case on purpose: GetPub has to find the publication "Sales" without regard to case.
  push.PubName = "sales";
  TSQLRepSubs& pull = publish.AddSubscription();
  pull.PubName = "Sales";
  pull.Sub_Type = 1;
  // One pull subscription is not enough: with a push subscription beside it, the publication does
  // not count as a pull one.
  EXPECT_FALSE(publish.IsPullPublish("Sales"));
  ASSERT_NE(publish.GetPub(push), nullptr);
  EXPECT_EQ(publish.GetPub(push)->PubName, "Sales");
  EXPECT_EQ(pull.SubTypeName(), "Pull");
  EXPECT_EQ(push.Update_ModeAsStr(), "read only");
}

} // namespace
} // namespace orv

#include "model/sqlserver/sql_default_rule.h"
#include "model/sqlserver/sql_diagram.h"

namespace orv {
namespace {

// An empty schema of the Oracle dialect, passed to SetFK as the source. Only its dialect matters
// there, since the owner names come from the target's SchemasList.
class TOracleSchemaStandIn : public TBaseSchema {
  ORV_CLASS(TOracleSchemaStandIn, TBaseSchema)
public:
  TOracleSchemaStandIn() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TOracleSchemaStandIn, TOrigin::tdboOracle)
void TOracleSchemaStandIn::DeclareProperties(TClassBuilder<TOracleSchemaStandIn>&) {}

// Joins the names of a class's published properties that follow "Functions", in the order they are
// published and each with a trailing comma. A class that publishes no "Functions" gives an empty
// text.
std::string SchemaPublishedTail(const char* Class) {
  std::string names;
  bool on = false;
  for (const TPropInfo* p : GetClass(Class).PublishedProperties()) {
    // Tested before the flag is updated below, so "Functions" itself is left out and collecting
    // starts with the property after it.
    if (on)
      names += p->Name() + ",";
    on = on || p->Name() == "Functions";
  }
  return names;
}

// Each generation's snapshot holds the lists of its kinds after the neutral four lists.
TEST_F(SQLServerObjectsTest, EachSchemaGenerationHasItsFileForm) {
  // Each list extends the previous one, so the expected texts fix both the content and the order.
  // A property published in a different place fails the test as surely as one left out. The final
  // comma matches what the helper appends.
  const std::string y2000 = "UDTs,Users,Roles,Catalogs,Defaults,Rules,Properties,Diagrams,"
                            "HasSysDiagrams,";
  const std::string y2005 = y2000 + "Synonyms,DDLTriggers,Schemas,Assemblies,XMLSchemaCollections,"
                                    "PartitionSchemes,PartitionFunctions,MessageTypes,Contracts,"
                                    "Queues,Services,Routes,RemoteServiceBindings,BrokerPriorities,"
                                    "AsymmetricKeys,Certificates,SymmetricKeys,EventNotifications,"
                                    "FileSpaces,";
  const std::string y2008 = y2005 + "Stoplists,PlanGuides,";
  const std::string y2012 = y2008 + "FileTables,FileTablesState,FileTablesDIR,SearchPropertyList,"
                                    "Sequences,";
  const std::string y2016 = y2012 + "ColMasterKeys,ColEncKeys,SecurityPolicy,"
                                    "IsRemoteDataArchiveEnabled,";
  // The Azure list stands on its own and does not extend y2005: it has no defaults, rules or
  // broker lists.
  const std::string azure = "UDTs,Users,Roles,Synonyms,DDLTriggers,Schemas,";
  struct TCase {
    const char* Class;
    std::string Published;
  };
  // Classes are looked up by name. 2014 shares the list of 2012 and 2025 that of 2016, so a list
  // newly published in one of those later classes needs its own expected text here.
  const TCase cases[] = {
      {"TSQL2000Schema", y2000},
      {"TSQL2005Schema", y2005},
      {"TSQL2008Schema", y2008},
      {"TSQL2012Schema", y2012},
      {"TSQL2014Schema", y2012},
      {"TSQL2016Schema", y2016},
      {"TSQL2025Schema", y2016},
      {"TSQLAzureSchema", azure},
      {"TSQLAzure12Schema",
       azure + "Catalogs,XMLSchemaCollections,PartitionSchemes,PartitionFunctions,"
               "SearchPropertyList,Sequences,ColMasterKeys,ColEncKeys,SecurityPolicy,"
               "AllowMemoryBased,"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Class);
    EXPECT_EQ(SchemaPublishedTail(c.Class), c.Published);
  }
}

TEST_F(SQLServerObjectsTest, SchemaFixUpsForDiagramsTableTypesAndOracleSchemas) {
  TSQL2008Schema schema;
  // The diagram data a compare option leaves out.
  schema.Diagrams().Add(std::make_unique<TDiagram>());
  schema.HasSysDiagrams = true;
  auto view = std::make_unique<TSQL2008View>();
  // Two diagram properties in different case surround an ordinary one. Only MS_Description may
  // remain, which shows that the names are matched without regard to case and that the clean-up
  // does not empty the whole list.
  for (const char* name : {"MS_DiagramPane1", "MS_Description", "ms_diagrampanecount"}) {
    auto p = std::make_unique<TExtendedProperty>();
    p->PropName = name;
    view->Properties().Add(std::move(p));
  }
  TSQL2008View& v = *view;
  schema.Views().Add(std::move(view));
  schema.RemoveDiagramData();
  EXPECT_TRUE(schema.Diagrams().Empty());
  EXPECT_FALSE(schema.HasSysDiagrams);
  ASSERT_EQ(v.Properties().Count(), 1);
  EXPECT_EQ(dynamic_cast<TExtendedProperty&>(*v.Properties()[0]).PropName, "MS_Description");

  // A table type's columns belong to its table and take their type's names.
  auto type = std::make_unique<TSQL2008UDT>();
  type->SetID(9);
  type->SetName("Money_t");
  type->SetOwner("fin");
  TSQL2008UDT& table_type = *type;
  // The table has its own number, 10, while the type keeps 9. The column refers to 9, so it can
  // only be matched through the type and not through the table that holds it.
  ASSERT_TRUE(table_type.AddTable(10, "tt", "dbo", false));
  auto col = std::make_unique<TSQL2008Column>();
  col->ColName = "amount";
  col->UDTType = 9;
  TSQL2008Column& amount = *col;
  table_type.Table()->Columns().Add(std::move(col));
  schema.UDTs().Add(std::move(type));
  // MakeInTables has to visit the tables inside table types as well as the schema's own tables. It
  // sets the column's link to its table and uses UDTType 9 to look up the type's name, its owner
  // and the object itself.
  schema.MakeInTables();
  EXPECT_EQ(amount.InTable, table_type.Table());
  EXPECT_EQ(amount.GetDataType(), "Money_t");
  EXPECT_EQ(amount.UDTOwner, "fin");
  // This link points at the object in the schema's UDTs list and is not a copy, so it holds only
  // as long as that entry exists.
  EXPECT_EQ(amount.UDT, &table_type);

  // Clearing leaves the lists of the later generations alone.
  schema.Defaults().Add(std::make_unique<TSQLDefault>());
  schema.Rules().Add(std::make_unique<TSQLRule>());
  schema.Schemas().Add(std::make_unique<TDBSchema>());
  EXPECT_TRUE(schema.ClearLists());
  EXPECT_TRUE(schema.Defaults().Empty());
  EXPECT_TRUE(schema.Rules().Empty());
  EXPECT_EQ(schema.Schemas().Count(), 1);

  // Oracle owners become the database schemas of a converted schema without any.
  TSQL2016Schema converted;
  converted.SchemasList = "HR,SCOTT";
  TOracleSchemaStandIn oracle;
  converted.SetFK(&oracle);
  ASSERT_EQ(converted.Schemas().Count(), 2);
  EXPECT_EQ(dynamic_cast<TBaseObject&>(*converted.Schemas()[1]).GetName(), "SCOTT");
  // Counter-check: the owner list is filled in here too, but the source is a SQL Server schema. No
  // database schemas may be made from it, so the dialect of the source decides.
  TSQL2016Schema from_sql;
  from_sql.SchemasList = "a";
  TSQL2016Schema source;
  from_sql.SetFK(&source);
  EXPECT_TRUE(from_sql.Schemas().Empty());

  // From 2005 on the list of owner properties also ends with Principal; the 2000 list below stops
  // at UDTOwner.
  EXPECT_EQ(TSQL2005Schema().OwnerNameList(),
            "Owner,OwnerOwner,ParentOwner,SchemaName,CollectionOwner,DefaultOwner,RuleOwner,"
            "UDTOwner,Principal,");
  EXPECT_EQ(TSQL2000Schema().OwnerNameList(),
            "Owner,OwnerOwner,ParentOwner,SchemaName,CollectionOwner,DefaultOwner,RuleOwner,"
            "UDTOwner,");
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Oracle source routine whose text begins at the word PROCEDURE, the form the conversion has to
// complete.
class TOracleProcStandIn : public TStoredProcedure {
  ORV_CLASS(TOracleProcStandIn, TStoredProcedure)
public:
  TOracleProcStandIn() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TOracleProcStandIn, TOrigin::tdboOracle)
void TOracleProcStandIn::DeclareProperties(TClassBuilder<TOracleProcStandIn>&) {}

// An Oracle routine's text lacks its CREATE word; a 2008 function copied into exactly the
// 2005 class loses the 2008 header features, into any later class it keeps them.
TEST_F(SQLServerObjectsTest, RoutineTextsFromOracleAndFromNewerFunctions) {
  test::TFakeTranslator fake;
  TSQL2016Schema target;
  test::TFakeDataMap map{&target, {}};
  TOracleProcStandIn oracle;
  oracle.SetName("\"RAISE\"");
  oracle.SetDefinition("PROCEDURE raise IS BEGIN NULL; END;");
  TSQL2014StoredProcedure made;
  ConvertObjectProperties(&oracle, &made, false, map.AsMap());
  EXPECT_EQ(made.GetName(), "RAISE");
  // Unlike a view, the routine keeps its own header: only CREATE is put in front, and the name
  // inside the text stays lower case although the object's name is RAISE.
  EXPECT_EQ(made.Definition(), "/*ora*/CREATE PROCEDURE raise IS BEGIN NULL; END;");
  EXPECT_EQ(made.MappedDef, made.Definition());

  TSQL2008UserFunction newer;
  newer.SetDefinition("CREATE FUNCTION f() RETURNS int AS BEGIN RETURN 1 END");
  TSQL2005UserFunction older;
  ConvertObjectProperties(&newer, &older, false, nullptr);
  EXPECT_NE(older.Definition().find("/*removed 1 5>3*/"), std::string::npos) << older.Definition();
  TSQL2008UserFunction same;
  ConvertObjectProperties(&newer, &same, false, nullptr);
  EXPECT_EQ(same.Definition(), newer.Definition());

  TSQL2005StoredProcedure parent;
  parent.SetName("usp");
  // The number becomes the ID of a child procedure of type ptNumbered. The child is added even
  // when its text is empty, in which case the missing text is taken to mean that the procedure is
  // encrypted.
  EXPECT_TRUE(parent.AddNumberedProcedure(2, "CREATE PROCEDURE usp;2 AS SELECT 2"));
  EXPECT_TRUE(parent.AddNumberedProcedure(3, ""));
  ASSERT_EQ(parent.NumberedProcedures().Count(), 2);
  auto& second = dynamic_cast<TSQL2005StoredProcedure&>(*parent.NumberedProcedures()[0]);
  EXPECT_EQ(second.ID(), 2);
  EXPECT_EQ(second.ProcedureType, TProcedureType::ptNumbered);
  EXPECT_FALSE(second.Encrypted);
  EXPECT_TRUE(dynamic_cast<TSQL2005StoredProcedure&>(*parent.NumberedProcedures()[1]).Encrypted)
      << "a numbered procedure without text is encrypted";
  TSQLStoredProcedure plain;
  // The older class answers true yet stores nothing, so the result does not tell whether a
  // procedure was added.
  EXPECT_TRUE(plain.AddNumberedProcedure(2, "x"));
  EXPECT_TRUE(plain.NumberedProcedures().Empty());
}

} // namespace
} // namespace orv

#include "model/mysql/mysql_full_text.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_partition.h"

namespace orv {
namespace {

// The kind, the place in script order and the writer of each SQL Server object class.
TEST_F(SQLServerObjectsTest, EachObjectClassHasItsKindScriptPositionAndWriter) {
  struct TCase {
    const char* Class;
    TObjectType Type;
    int Position;
    const char* Writer;
  };
  using enum TObjectType;
  // Positions need not be unique: keys, logins, users and roles share 1. They need not agree
  // within a kind either, as a stoplist has 18 and its stopwords 19. Writers follow the
  // generation: TSQL2000UDT uses the plain writer, TSQL2005UDT its own, and TSQL2008UDT and
  // TSQLAzure12UDT share one.
  const TCase cases[] = {
      {"TSQLDefault", otDefault, 25, "TSQLSvrDefaultScript"},
      {"TSQLRule", otRule, 26, "TSQLSvrRuleScript"},
      {"TDiagram", otDiagram, 0, "TSQLSvrDiagramScript"},
      {"TSQLUDT", otUDT, 5, "TSQLSvrUDTScript"},
      {"TSQL2000UDT", otUDT, 5, "TSQLSvrUDTScript"},
      {"TSQL2005UDT", otUDT, 5, "TSQLSvr2005UDTScript"},
      {"TSQL2008UDT", otUDT, 5, "TSQLSvr2008UDTScript"},
      {"TSQLAzure12UDT", otUDT, 5, "TSQLSvr2008UDTScript"},
      {"TMessageType", otMessageType, 43, "TSQLSvrMessageTypeScript"},
      {"TContract", otContract, 42, "TSQLSvrContractScript"},
      {"TQueue", otQueue, 41, "TSQLSvrQueueScript"},
      {"TSQL2008Queue", otQueue, 41, "TSQLSvrQueueScript"},
      {"TService", otService, 39, "TSQLSvrServiceScript"},
      {"TRoute", otRoute, 37, "TSQLSvrRouteScript"},
      {"TRemoteServiceBinding", otRemoteServiceBinding, 38, "TSQLSvrRemoteServiceBindingScript"},
      {"TSQLBrokerPriority", otBrokerPriority, 48, "TSQLSvrBrokerPriorityScript"},
      {"TEventNotification", otEventNotification, 40, "TSQLSvrEventNotificationScript"},
      {"TSQLStoplist", otStoplist, 18, "TSQLSvrStopListScript"},
      {"TSQLStopword", otStoplist, 19, "TSQLSvrStopListScript"},
      {"TSearchPropertyList", otSearchPropertyList, 17, "TSQLSvrSearchPropertyListScript"},
      {"TSQLCatalog", otCatalog, 2, "TSQLSvrCatalogScript"},
      {"TPartitionFunction", otPartitionFunction, 6, "TSQLSvrPartitionFunctionScript"},
      {"TPartitionScheme", otPartitionScheme, 7, "TSQLSvrPartitionSchemeScript"},
      {"TSQLPlanGuide", otPlanGuide, 49, "TSQLSvrPlanGuideScript"},
      {"TXMLSchemaCollection", otXMLSchemaCollection, 11, "TSQLSvrXMLSchemaCollectionScript"},
      {"TAssembly", otAssembly, 9, "TSQLSvrAssemblyScript"},
      {"TAssemblyFile", otAssemblyFile, 0, "TSQLSvrAssemblyScript"},
      {"TSQLDatabaseProperties", otDB, 0, "TSQLSvrDBScript"},
      {"TSequence", otSequence, 13, "TSQLSvrSequenceScript"},
      {"TSQLSynonym", otSynonym, 70, "TSQLSvrSynonymScript"},
      {"TDBSchema", otSchema, 3, "TSQLSvrDBSchemaScript"},
      {"TSymmetricKey", otSymmetricKey, 1, "TSQLSvrSymmetricKeyScript"},
      {"TAsymmetricKey", otAsymmetricKey, 1, "TSQLSvrAsymmetricKeyScript"},
      {"TCertificate", otCertificate, 1, "TSQLSvrCertificateScript"},
      {"TColumnMasterKey", otMasterKey, 0, "TSQLSvrMasterKeyScript"},
      {"TColumnEncKey", otColumnKey, 0, "TSQLSvrColEncKeyScript"},
      {"TSQLSecurityPolicy", otSecurityPolicy, 0, "TSQLSecurityPolicyScript"},
      {"TSQL2005Login", otLogin, 1, "TSQLSvrLoginScript"},
      {"TSQLUser", otUser, 1, "TSQLSvrUserScript"},
      {"TSQL2005User", otUser, 1, "TSQLSvr2005UserScript"},
      {"TSQLRole", otRole, 1, "TSQLSvrRoleScript"},
      {"TSQL2005Role", otRole, 1, "TSQLSvr2005RoleScript"},
      {"TSQLView", otView, 30, "TSQLSvrViewScript"},
      {"TSQL2022View", otView, 30, "TSQLSvr2005ViewScript"},
      {"TSQLStoredProcedure", otSP, 40, "TSQLSvrSPScript"},
      {"TSQLAzureStoredProcedure", otSP, 40, "TSQLSvr2005SPScript"},
      {"TSQLUserFunction", otFunction, 10, "TSQLSvrFuncScript"},
      {"TSQL2008UserFunction", otFunction, 10, "TSQLSvr2005FuncScript"},
      {"TSQL2014Trigger", otTrigger, 55, "TSQLSvrTriggerScript"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Class);
    // Creating the object by its registered name checks the registration as well: a class that is
    // renamed or no longer registered shows up here.
    std::unique_ptr<TObject> made = GetClass(c.Class).Create();
    // Casting to a reference throws if the class does not derive from TBaseObject, so a wrong row
    // ends the test at this point.
    auto& object = dynamic_cast<TBaseObject&>(*made);
    EXPECT_EQ(object.ObjectType(), c.Type);
    EXPECT_EQ(object.ObjectScriptPosition(), c.Position);
    EXPECT_EQ(object.ScriptClass(), c.Writer);
  }
  // Higher than every position in the table above, where the synonyms come last with 70.
  EXPECT_EQ(TSQLPermission().ObjectScriptPosition(), 99);
  for (const char* name : {"ID", "Modified", "Table", "Permissions"})
    EXPECT_FALSE(IsCompared(TSQL2008UDT(), name)) << name;
  // The generations differ here: permissions count in the comparison of a 2005 type but not in
  // that of a 2008 one.
  EXPECT_TRUE(IsCompared(TSQL2005UDT(), "Permissions"));
  EXPECT_FALSE(IsCompared(TPartitionScheme(), "FileGroups"));
}

// A MySQL full-text index arrives with a placeholder catalog the schema resolves later; an
// index of another dialect without a catalog is not carried over.
TEST_F(SQLServerObjectsTest, FullTextIndexesFromOtherDialects) {
  TMySQLFullTextIndex mysql;
  TSQL2008FullTextIndex from_mysql;
  // TransStr receives the source's value, the property name and the source object, and returns the
  // text to store. The empty value shows that the placeholder is chosen by the source's dialect.
  EXPECT_EQ(from_mysql.TransStr("", "Catalog", &mysql, nullptr), kCvtFromMySQLCatalog);
  EXPECT_FALSE(from_mysql.AbortCopy);
  // Converted whole, it is enabled: MySQL's full-text indexes are always in use.
  TSQL2008FullTextIndex converted;
  ConvertObjectProperties(&mysql, &converted, false, nullptr);
  EXPECT_TRUE(converted.Active);
  EXPECT_EQ(converted.Catalog, kCvtFromMySQLCatalog);
  TFullTextIndex other;
  // Separate targets are used because refusing a copy leaves a mark on the target: AbortCopy is
  // set as a side effect of TransStr, and a reused object could carry it into the next check.
  TSQL2008FullTextIndex from_other;
  EXPECT_EQ(from_other.TransStr("", "Catalog", &other, nullptr), "");
  EXPECT_TRUE(from_other.AbortCopy);
  TSQL2008FullTextIndex with_catalog;
  // A catalog that is already named is passed through unchanged, whatever the dialect, and the
  // copy goes ahead.
  EXPECT_EQ(with_catalog.TransStr("ftc", "Catalog", &other, nullptr), "ftc");
  EXPECT_FALSE(with_catalog.AbortCopy);

  TMemoryStream stream;
  stream.Write("\x01\xFE", 2);
  TVariant value;
  StreamToVariant(stream, value);
  EXPECT_EQ(value, TVariant("01FE")) << "the bytes as hexadecimal text";
}

} // namespace
} // namespace orv
