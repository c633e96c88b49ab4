// The schema root: snapshots, lookups, foreign-key resolution, sorts and display words.

#include "model_test_support.h"

#include "model/base_schema.h"
#include "model/column.h"
#include "model/constraint.h"
#include "model/file_schema.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/permission.h"
#include "model/routines.h"
#include "model/sequence.h"
#include "model/table.h"
#include "model/udt.h"
#include "model/view.h"

#include "core/pf_xml.h"

namespace orv {
namespace {

using test::TModelTest;

// Builds an object, gives it its name, owner and id, and hands it to the list under Name as
// dictionary key. The list owns the object, so the returned reference is good only while the list
// keeps it. Lookup tests need a non-zero Id, because they use 0 for "not found".
template <class T> T& AddTo(TBaseList& List, const std::string& Name, const std::string& Owner,
                            int32_t Id = 0) {
  auto object = std::make_unique<T>();
  object->SetName(Name);
  object->SetOwner(Owner);
  object->SetID(Id);
  // Taken before the move: afterwards the unique_ptr is empty and the object can be reached only
  // through the list or this reference.
  T& ref = *object;
  List.AddDict(Name, std::move(object));
  return ref;
}

// Columns are appended in call order whatever Pos says, so a test can add them out of position and
// leave the ordering to SortTables.
TColumn& AddColumn(TBaseTable& Table, const std::string& Name, int Pos) {
  auto col = std::make_unique<TColumn>();
  col->ColName = Name;
  col->ColPos = Pos;
  TColumn& ref = *col;
  Table.Columns().Add(std::move(col));
  return ref;
}

class SchemaTest : public TModelTest {};

TEST_F(SchemaTest, SnapshotIsWrittenInHeaderOrderAndRebuiltByClassName) {
  TBaseSchema schema;
  schema.ServerName = "srv";
  schema.DatabaseName = "shop";
  schema.SchemasList = "dbo,sales";
  TBaseTable& orders = AddTo<TBaseTable>(schema.Tables(), "orders", "dbo", 5);
  AddColumn(orders, "id", 1).SetDataType("int");
  // No data type is set here; the raw size 18 is what must come back from the file, as the size
  // text "18".
  AddColumn(orders, "total", 2).SetRawSize(18);
  AddTo<TBaseView>(schema.Views(), "v_orders", "dbo", 6).SetDefinition("select 1");
  AddTo<TStoredProcedure>(schema.Procedures(), "p_go", "dbo", 7);

  TFileSchema header;
  // The schema is a local of this test, so the header may only refer to it and must not delete it.
  // The header that reads the file back owns its schema instead, and gives it up through
  // TakeSchema.
  header.SetSchemaRef(&schema);
  // The server and database names are held twice, in the schema and in the header, and both copies
  // are written. They are set separately because neither is taken from the other here.
  header.ServerName = "srv";
  header.DatabaseName = "shop";
  const auto file = File("shop.snp");
  ASSERT_TRUE(header.Save(file)) << header.ErrorMsg;

  const std::string text = ReadText(file);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: the UTF-8 byte order mark, then the root element with no XML declaration. The schema's
  // class is written without its leading T.
  ASSERT_EQ(text.rfind("\xEF\xBB\xBF<Snapshot><Schema Class=\"BaseSchema\"><ServerName>srv", 0), 0u)
      << text.substr(0, 80);
  // The header's own properties follow the schema, in their declared order.
  const std::vector<std::string> order = {"</Schema>",    "<ServerName>srv</ServerName>",
                                          "<DatabaseName>", "<LoadType>0</LoadType>",
                                          "<Created>",    "<IsFiltered>0</IsFiltered>",
                                          "<ServerVersion>Not available</ServerVersion>",
                                          "</Snapshot>"};
  // Each search starts at the previous hit, so a part that stands too early in the file is not
  // found. Starting with the closing Schema tag also keeps the schema's own ServerName from
  // passing for the header's.
  size_t at = 0;
  for (const std::string& part : order) {
    SCOPED_TRACE(part);
    size_t found = text.find(part, at);
    ASSERT_NE(found, std::string::npos);
    at = found;
  }
  EXPECT_NE(text.find("<TablesItem Class=\"BaseTable\">"), std::string::npos);
  EXPECT_NE(text.find("<ColumnsItem Class=\"Column\">"), std::string::npos);

  TFileSchema back;
  TPFXML xml;
  ASSERT_TRUE(xml.LoadObjectFromFile("Snapshot", file, &back)) << xml.LastError();
  // The file's Class attribute decides which schema is made, so the cast checks that "BaseSchema"
  // led back to TBaseSchema. The pointer stays owned by the header.
  auto* loaded = dynamic_cast<TBaseSchema*>(back.Schema());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->DatabaseName, "shop");
  // The list was set on the schema as SchemasList and never on the header, so the header has to
  // get it from the schema it loaded.
  EXPECT_EQ(back.GetSchemaList(), "dbo,sales");
  ASSERT_EQ(loaded->Tables().Count(), 1);
  ASSERT_EQ(loaded->Views().Count(), 1);
  EXPECT_EQ(loaded->Views().As<TBaseView>(0)->Definition(), "select 1");
  EXPECT_EQ(loaded->Procedures().As<TStoredProcedure>(0)->GetName(), "p_go");
  // The test runs the link fix-up itself before it looks at InTable, a pointer to the owning table
  // that must refer to the newly loaded object.
  loaded->MakeInTables();
  auto* table = loaded->Tables().As<TBaseTable>(0);
  ASSERT_EQ(table->Columns().Count(), 2);
  auto* total = table->Columns().As<TColumn>(1);
  EXPECT_EQ(total->InTable, table);
  EXPECT_EQ(total->Size(), "18");
  // Ownership moves to the caller without a copy: the same object comes out and the header is left
  // with none. The earlier pointers stay usable because taken now keeps the schema alive.
  std::unique_ptr<TSchema> taken = back.TakeSchema();
  EXPECT_EQ(taken.get(), loaded);
  EXPECT_EQ(back.Schema(), nullptr);
}

// Load on the header throws instead of returning false. Snapshots are read through TPFXML, as the
// test above does.
TEST_F(SchemaTest, RetiredLoadFails) {
  TFileSchema header;
  EXPECT_THROW(header.Load(File("x.snp")), std::logic_error);
}

// A table and a view share one name and owner, so the id of the result shows which list was
// searched.
TEST_F(SchemaTest, FindSchemaObjectMatchesNameAndOwner) {
  TBaseSchema schema;
  AddTo<TBaseTable>(schema.Tables(), "Orders", "DBO", 1);
  AddTo<TBaseView>(schema.Views(), "Orders", "DBO", 2);
  AddTo<TBaseTable>(schema.Tables(), "Ünïcode", "dbo", 3);
  // A non-empty MapOwner replaces the probe's owner. A probe owned by "sales" and mapped to "DBO"
  // finds table 1, while one owned by "DBO" and mapped to "sales" finds nothing. Ignoring case
  // covers names and owners, and letters outside ASCII too.
  struct TCase {
    std::string Name, Owner, MapOwner;
    TObjectType Type;
    bool IgnoreCase;
    int32_t ExpectedId; // 0: not found
  } cases[] = {
      {"ORDERS", "dbo", "", TObjectType::otTable, true, 1},
      {"ORDERS", "dbo", "", TObjectType::otTable, false, 0},
      {"Orders", "DBO", "", TObjectType::otView, false, 2},
      {"Orders", "sales", "DBO", TObjectType::otTable, false, 1}, // the mapped owner wins
      {"Orders", "DBO", "sales", TObjectType::otTable, false, 0},
      {"ÜNÏCODE", "DBO", "", TObjectType::otTable, true, 3},
      {"Orders", "DBO", "", TObjectType::otRule, true, 0}, // no list for rules
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name + "/" + c.Owner + "/" + c.MapOwner);
    // The probe is a table even when a view or a rule is sought; it only carries the name and
    // owner, and the Type argument picks the list.
    TBaseTable probe;
    probe.SetName(c.Name);
    probe.SetOwner(c.Owner);
    TBaseObject* found = schema.FindSchemaObject(&probe, c.Type, c.IgnoreCase, c.MapOwner);
    EXPECT_EQ(found ? found->ID() : 0, c.ExpectedId);
  }
  TBaseTable probe;
  probe.SetName("Orders");
  probe.SetOwner("DBO");
  EXPECT_EQ(schema.FindAnyObject(&probe, false, "")->ID(), 1) << "tables before views";
  // A null probe is accepted and gives a null result.
  EXPECT_EQ(schema.FindTable(nullptr, true, ""), nullptr);
}

TEST_F(SchemaTest, ForeignKeysResolveByNameWithAConstraintNameElseById) {
  TBaseSchema schema;
  TBaseTable& customers = AddTo<TBaseTable>(schema.Tables(), "customers", "dbo", 7);
  TBaseTable& orders = AddTo<TBaseTable>(schema.Tables(), "orders", "dbo", 8);
  // Every key is added to the orders table, so the three differ only in how they name the table
  // they refer to.
  auto add_key = [&](const std::string& name) -> TForeignKey& {
    auto key = std::make_unique<TForeignKey>();
    key->KeyName = name;
    TForeignKey& ref = *key;
    orders.ForeignKeys().Add(std::move(key));
    return ref;
  };
  // Id 8 belongs to orders itself. Ending up at customers therefore proves that the id was not
  // used once a constraint name was present.
  TForeignKey& by_name = add_key("fk_name");
  by_name.RefConstraintName = "pk_customers";
  by_name.RefTableName = "customers";
  by_name.RefTableOwner = "dbo";
  by_name.RefTableID = 8; // ignored: the name decides
  // With no constraint name the key falls back to the table id, and 7 is customers.
  TForeignKey& by_id = add_key("fk_id");
  by_id.RefTableID = 7;
  // A constraint name sends this key down the path by name, which is case-sensitive: "Customers"
  // does not match "customers" and the pointer stays null.
  TForeignKey& wrong_case = add_key("fk_case");
  wrong_case.RefConstraintName = "pk";
  wrong_case.RefTableName = "Customers";
  wrong_case.RefTableOwner = "dbo";

  auto& col = AddColumn(orders, "kind", 1);
  // The column refers to its user-defined type by number; 42 is the id given to kind_t on the next
  // line.
  col.UDTType = 42;
  auto& udt = AddTo<TUDT>(schema.UDTs(), "kind_t", "dbo", 42);

  // One call sets three kinds of link: key to table, column to its table, and column to its type.
  // It has to come after all tables and types are in their lists, since the links are found by
  // searching those.
  schema.MakeInTables();
  EXPECT_EQ(by_name.RefTable, &customers);
  EXPECT_EQ(by_id.RefTable, &customers);
  EXPECT_EQ(wrong_case.RefTable, nullptr);
  EXPECT_EQ(col.InTable, &orders);
  EXPECT_EQ(col.UDT, &udt);

  col.UDT = nullptr;
  // The call reports success although it leaves the pointer null, so a true result does not mean
  // that types were assigned.
  EXPECT_TRUE(schema.AssignUDTToObjects(false));
  EXPECT_EQ(col.UDT, nullptr) << "without KeepUDT nothing changes";
}

TEST_F(SchemaTest, SortTablesOrdersEachTablesOwnLists) {
  TBaseSchema schema;
  TBaseTable& t = AddTo<TBaseTable>(schema.Tables(), "t", "dbo");
  AddColumn(t, "c3", 3);
  AddColumn(t, "c1", 1);
  AddColumn(t, "c2", 2);
  // The names run against the types on purpose: sorted by name A would lead, so B in front shows
  // that the constraint type outranks the name.
  for (auto [name, type] : {std::pair{"A", TConstraintType::ctPrimary},
                            std::pair{"B", TConstraintType::ctUnique}}) {
    auto c = std::make_unique<TConstraint>();
    c->ConstraintName = name;
    c->ConstraintType = type;
    t.Constraints().Add(std::move(c));
  }
  // Sorts inside the tables as well: columns added at positions 3, 1, 2 come out as 1, 2, 3.
  schema.SortTables();
  std::string cols;
  for (TObject* c : t.Columns())
    cols += static_cast<TColumn*>(c)->ColName + " ";
  EXPECT_EQ(cols, "c1 c2 c3 ");
  EXPECT_EQ(t.Constraints().As<TConstraint>(0)->ConstraintName, "B") << "unique before primary";

  AddTo<TStoredProcedure>(schema.Procedures(), "b", "dbo");
  AddTo<TStoredProcedure>(schema.Procedures(), "A", "dbo");
  schema.SortProcedures();
  EXPECT_EQ(schema.Procedures().As<TStoredProcedure>(0)->GetName(), "A");
}

// Clearing empties the tables and views but leaves the sequences, so a schema that is cleared and
// filled again still holds the old ones.
TEST_F(SchemaTest, ClearListsKeepsSequences) {
  TBaseSchema schema;
  AddTo<TBaseTable>(schema.Tables(), "t", "dbo");
  AddTo<TBaseView>(schema.Views(), "v", "dbo");
  schema.Sequences().Add(std::make_unique<TBaseSequence>());
  EXPECT_TRUE(schema.ClearLists());
  EXPECT_EQ(schema.Tables().Count(), 0);
  EXPECT_EQ(schema.Views().Count(), 0);
  EXPECT_EQ(schema.Sequences().Count(), 1);
}

TEST_F(SchemaTest, DisplayWordsAndImageNumbers) {
  TBaseSchema schema;
  // The plural is not always the singular with an s: policies and bodies change their ending. A
  // kind without a word gives an empty string, which callers must be ready to show or skip.
  struct TCase {
    TObjectType Type;
    bool Plural;
    std::string Expected;
  } cases[] = {
      {TObjectType::otTable, false, "Table"},
      {TObjectType::otTable, true, "Tables"},
      {TObjectType::otDB, true, "Database Properties"},
      {TObjectType::otSecurityPolicy, true, "Security Policies"},
      {TObjectType::otPackageBody, true, "Package Bodies"},
      {TObjectType::otAssembly, true, ""},
      {TObjectType::otMasterKey, false, "Master Encryption Key"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(EnumName(c.Type));
    EXPECT_EQ(schema.CvtObjectType(c.Type, c.Plural, false), c.Expected);
  }
  // The caption is matched exactly, case included, and an unknown one gives -1. Zero is a valid
  // image number, so it cannot be tested as "none".
  EXPECT_EQ(schema.ListImageIndex("Tables"), 0);
  EXPECT_EQ(schema.ListImageIndex("DDL Triggers"), 14);
  EXPECT_EQ(schema.ListImageIndex("tables"), -1);
  EXPECT_TRUE(schema.ObjectIDPartofSchema(Ord(TObjectType::otSP)));
  EXPECT_FALSE(schema.ObjectIDPartofSchema(Ord(TObjectType::otFunction)));
  EXPECT_EQ(schema.CvtIndexType(TIndexType::itPXML), "XML");
  EXPECT_EQ(schema.CvtIndexType(TIndexType::itJson), "");
  EXPECT_EQ(schema.CvtReferentialAction(TReferentialAction::raRestrict), "");
  EXPECT_EQ(schema.CvtProcedureType(TProcedureType::ptNumbered), "SQL");
  EXPECT_EQ(schema.CvtActions(224), "Execute");
  EXPECT_EQ(schema.CvtProtect(204), "Grant_W_Grant");
}

// The sorts a load ends with reach the lists of views, definitions and table keys; the name
// lists steer the comparison's owner and storage mapping; the lookups map every kind.
TEST_F(SchemaTest, LoadFixUpsSortEveryOwnedListAndTheLookupsMapEachKind) {
  TBaseSchema schema;
  TBaseTable& table = AddTo<TBaseTable>(schema.Tables(), "t", "dbo");
  // Keys, indexes and permissions are each added in reverse order, so every sort has to move
  // something to pass.
  for (const char* name : {"fk_b", "fk_a"}) {
    auto key = std::make_unique<TForeignKey>();
    key->KeyName = name;
    table.ForeignKeys().Add(std::move(key));
  }
  TBaseView& view = AddTo<TBaseView>(schema.Views(), "v", "dbo");
  for (const char* name : {"ix_b", "ix_a"}) {
    auto index = std::make_unique<TIndex>();
    index->SetIndexName(name);
    view.Indexes().Add(std::move(index));
  }
  // Both grants have the same action, which leaves the user name to decide their order.
  for (const char* user : {"zed", "amy"}) {
    auto grant = std::make_unique<TPermission>();
    grant->User = user;
    grant->ActionName = "Select";
    view.Permissions().Add(std::move(grant));
  }
  // Three sorts are needed, each with its own reach: table keys go with SortTables, view indexes
  // with SortViews, and permissions with SortPermsAndProps, which takes the list of owners to
  // walk.
  schema.SortTables();
  schema.SortViews();
  schema.SortPermsAndProps(schema.Views());
  EXPECT_EQ(table.ForeignKeys().As<TForeignKey>(0)->KeyName, "fk_a");
  EXPECT_EQ(view.Indexes().As<TIndex>(0)->IndexName(), "ix_a");
  EXPECT_EQ(view.Permissions().As<TPermission>(0)->User, "amy");

  // The texts are compared whole, so their order, the closing comma and, in the file group list,
  // the space after inner commas are all fixed.
  EXPECT_EQ(schema.OwnerNameList(), "Owner,OwnerOwner,ParentOwner,SchemaName,CollectionOwner,"
                                    "DefaultOwner,RuleOwner,UDTOwner,");
  EXPECT_EQ(schema.BrackCalcList(), "DefaultValue,ComputedValue,FilterDefinition,");
  EXPECT_EQ(schema.ObjectNameList(),
            "ColName,Name,Owner,DatabaseName,Column,ActionName,User,DefaultName,RuleName,"
            "RuleOwner,DefaultOwner,CollectionName,CollectionOwner,UDTOwner,ConstraintName,"
            "IndexName,KeyName,");
  EXPECT_EQ(schema.FileGroupName(), "FileGroup, IndexGroup, Tablespace,");

  // Addresses are compared: the caller gets the schema's own list, not a copy, and changes made
  // through it reach the schema. A kind with no search list gives null, as for synonyms.
  struct TCase {
    TObjectType Type;
    const TBaseList* Expected;
  } cases[] = {
      {TObjectType::otTable, &schema.Tables()},  {TObjectType::otView, &schema.Views()},
      {TObjectType::otSP, &schema.Procedures()}, {TObjectType::otFunction, &schema.Functions()},
      {TObjectType::otUDT, &schema.UDTs()},      {TObjectType::otUser, &schema.Users()},
      {TObjectType::otRole, &schema.Roles()},    {TObjectType::otSynonym, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(EnumName(c.Type));
    EXPECT_EQ(schema.GetSearchList(c.Type), c.Expected);
  }
  EXPECT_EQ(schema.TriggersForObject(&table), &table.Triggers());
  EXPECT_EQ(schema.TriggersForObject(&view), nullptr);

  // The alert setter copies; the dependency list setter takes the list over.
  TAlertList alerts;
  alerts.AddAlert(TErrorState::esWarning, "h", "copied", -1, "", false);
  schema.SetSchemaAlerts(&alerts);
  // Passing null leaves the alerts already held untouched, so the one added before is still
  // counted below.
  schema.SetSchemaAlerts(nullptr);
  ASSERT_EQ(schema.SchemaAlerts().Count(), 1);
  EXPECT_EQ(schema.SchemaAlerts().Items(0)->Msg, "copied");
  auto replacement = std::make_unique<TBaseList>("Complex", TBasicObject::StaticClass());
  // The address is noted before the move, so that the check can tell the list taken over from a
  // copy of it.
  TBaseList* kept = replacement.get();
  schema.ReplaceComplexDependencyList(std::move(replacement));
  EXPECT_EQ(&schema.ComplexDependencyList(), kept);
}

// The schema holds more lists than these four, such as users, roles and sequences; the loop does
// not visit them.
TEST_F(SchemaTest, BaseListLoopVisitsThePublishedListsInOrderAndStops) {
  TBaseSchema schema;
  std::vector<std::string> seen;
  EXPECT_TRUE(schema.BaseListLoop(
      [&](TBaseList& list, void*, void*) {
        seen.push_back(list.ListName);
        return true;
      },
      nullptr, nullptr));
  EXPECT_EQ(seen, (std::vector<std::string>{"Tables", "Views", "Procedures", "Functions"}));
  int calls = 0;
  // The callback returns true on the first call and false on the second. The loop stops there,
  // passes the false on as its result and does not reach the third list.
  EXPECT_FALSE(schema.BaseListLoop([&](TBaseList&, void*, void*) { return ++calls < 2; }, nullptr,
                                   nullptr));
  EXPECT_EQ(calls, 2);
}

} // namespace
} // namespace orv

#include "model/foreign_key.h"
#include "model/on_completion.h"
#include "model/table.h"

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace orv {

TEST(SchemaForeignKeys, AnUnresolvedForeignKeyIsAnAlertAndTheOthersStillLink) {
  TBaseSchema schema;
  for (const char* name : {"orders", "customers"}) {
    auto table = std::make_unique<TBaseTable>();
    table->SetName(name);
    table->SetOwner("dbo");
    schema.Tables().Add(std::move(table));
  }
  auto* orders = static_cast<TBaseTable*>(schema.Tables()[0]);
  // The key that cannot be resolved stands first, so the second one is linked only if the pass
  // goes on after a failure.
  for (auto [key_name, target] : {std::pair{"fk_gone", "vanished"}, {"fk_customer", "customers"}}) {
    auto key = std::make_unique<TForeignKey>();
    key->KeyName = key_name;
    key->RefConstraintName = "pk";
    key->RefTableName = target;
    key->RefTableOwner = "dbo";
    orders->ForeignKeys().Add(std::move(key));
  }
  schema.SetFK(nullptr);
  auto* linked = static_cast<TForeignKey*>(orders->ForeignKeys()[1]);
  EXPECT_EQ(linked->RefTable, schema.Tables()[1]);
  // Exactly one alert: the key that was resolved adds none. The message must name both the key and
  // the owner-qualified table, so that a user can find the cause.
  ASSERT_EQ(schema.SchemaAlerts().Count(), 1);
  EXPECT_NE(schema.SchemaAlerts().Items(0)->Msg.find("fk_gone"), std::string::npos);
  EXPECT_NE(schema.SchemaAlerts().Items(0)->Msg.find("dbo.vanished"), std::string::npos);
}

// The key is looked up on each call and not kept from the first one, which is why the changes to
// the environment below take effect within one process. The variable is cleared first so that a
// setting on the machine cannot alter the result.
TEST(ScriptGuard, TheKeyIsASettingWithTheBuiltInDefault) {
  ::unsetenv("ORV_SCRIPT_GUARD_KEY_FILE");
  EXPECT_EQ(ScriptGuardKey(), "OrvExecScriptGuard2024");
  TCompleteItem item;
  item.ExecScript = "select 1";
  const std::string with_default = item.GetHashScript();
  // The process id in the name keeps test runs in parallel from sharing one file.
  const std::string file = "/tmp/orv-guard-key-" + std::to_string(::getpid());
  // The temporary stream is destroyed at the end of the statement, so the text is flushed and the
  // file closed before the key is read.
  std::ofstream(file) << "site secret";
  ::chmod(file.c_str(), 0600);
  ::setenv("ORV_SCRIPT_GUARD_KEY_FILE", file.c_str(), 1);
  EXPECT_EQ(ScriptGuardKey(), "site secret");
  // The script is unchanged, so only the key can account for the different hash. Hashes made under
  // one key do not match those made under another.
  EXPECT_NE(item.GetHashScript(), with_default);
  ::chmod(file.c_str(), 0644);
  // Mode 0644 lets group and others read the file. The call then throws and does not fall back to
  // the built-in default.
  EXPECT_THROW(ScriptGuardKey(), std::exception) << "a key file others can read is refused";
  ::unsetenv("ORV_SCRIPT_GUARD_KEY_FILE");
  // The file and the variable are both removed, so later tests in this process see the default
  // again.
  std::remove(file.c_str());
}

} // namespace orv
