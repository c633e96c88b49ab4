// The Oracle schema root, column sizes, keys and grants, and the conversion of SQL Server and
// MySQL objects into Oracle. A fake translator stands in for the SQL text layer's map.

#include "../model_test_support.h"

#include "model/data_map.h"
#include "model/oracle/oracle_classes.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_security.h"
#include "model/oracle/oracle_table.h"
#include "model/translator_services.h"

#include "core/class_registry.h"
#include "core/object_copy.h"

#include <tuple>
#include <vector>

namespace orv {

// A column that counts as a SQL Server object because the dialect macro below registers it under
// tdboSQLSvr. The class holds no state of its own, so tests also pass an instance wherever a
// conversion only has to learn which dialect its source comes from.
class TTSQLOraFakeColumn : public TColumn {
  ORV_CLASS(TTSQLOraFakeColumn, TColumn)
public:
  TTSQLOraFakeColumn() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TTSQLOraFakeColumn, TOrigin::tdboSQLSvr)
void TTSQLOraFakeColumn::DeclareProperties(TClassBuilder<TTSQLOraFakeColumn>& B) {
  // DefaultValue is declared as a property by name because the column conversion tests set it on
  // the source and expect its translated text on the Oracle target.
  B.Field("DefaultValue", &TTSQLOraFakeColumn::DefaultValue);
}

// The MySQL counterpart of the column above. Only the registered origin tells the two apart, so a
// test that passes the wrong one exercises another dialect's rules without any compile error.
class TMySQLOraFakeColumn : public TColumn {
  ORV_CLASS(TMySQLOraFakeColumn, TColumn)
public:
  TMySQLOraFakeColumn() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TMySQLOraFakeColumn, TOrigin::tdboMySQL)
void TMySQLOraFakeColumn::DeclareProperties(TClassBuilder<TMySQLOraFakeColumn>& B) {
  B.Field("DefaultValue", &TMySQLOraFakeColumn::DefaultValue);
}

// An index of MySQL origin. It declares no further properties, so what a conversion reads by
// property comes from TIndex. One test turns it into a primary key constraint, and another passes
// it only for its dialect.
class TMySQLOraFakeIndex : public TIndex {
  ORV_CLASS(TMySQLOraFakeIndex, TIndex)
public:
  TMySQLOraFakeIndex() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TMySQLOraFakeIndex, TOrigin::tdboMySQL)
void TMySQLOraFakeIndex::DeclareProperties(TClassBuilder<TMySQLOraFakeIndex>&) {}

// A table of SQL Server origin, the source for tests that convert a whole table: its name, its
// owner and the indexes it holds.
class TTSQLOraFakeTable : public TBaseTable {
  ORV_CLASS(TTSQLOraFakeTable, TBaseTable)
public:
  TTSQLOraFakeTable() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TTSQLOraFakeTable, TOrigin::tdboSQLSvr)
void TTSQLOraFakeTable::DeclareProperties(TClassBuilder<TTSQLOraFakeTable>&) {}

// A constraint of SQL Server origin, used to see how a key name that is too long is cut and when
// the cut name gets quotes.
class TTSQLOraFakeConstraint : public TConstraint {
  ORV_CLASS(TTSQLOraFakeConstraint, TConstraint)
public:
  TTSQLOraFakeConstraint() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TTSQLOraFakeConstraint, TOrigin::tdboSQLSvr)
void TTSQLOraFakeConstraint::DeclareProperties(TClassBuilder<TTSQLOraFakeConstraint>&) {}

namespace {

// Finds the Oracle type for a source type by walking a small fixed table. The match is exact and
// respects case, and the map list argument is ignored. For example "enum" gives a row whose
// NewName is "varchar2", while "double" has no row and gives nullopt, so a conversion test on such
// a type runs without a map row.
std::optional<TDataItemMap> OracleFakeMapSrc(const TDataMapList*, const std::string& Type) {
  static const std::pair<const char*, const char*> kRows[] = {
      {"varchar", "varchar2"}, {"nvarchar", "nvarchar2"}, {"int", "number"},
      {"char", "char"}, {"enum", "varchar2"}, {"datetime", "date"}, {"datetime2", "timestamp"}};
  for (const auto& [src, dst] : kRows)
    if (Type == src) {
      // Just the two names are filled. The other members of the row keep their defaults, so tests
      // that need a precision or a byte length from the map build their own TDataItemMap.
      TDataItemMap row;
      row.SrcName = src;
      row.NewName = dst;
      return row;
    }
  return std::nullopt;
}

// Shared set-up for the Oracle tests: it registers the Oracle classes, installs the type lookup
// above as the translator's MapSrc and hands out a map pointer to pass to conversions.
class OracleModelTest : public test::TModelTest {
protected:
  // The base set-up runs first, then the Oracle classes are registered, since later tests create
  // them by name through the class registry. The translator services are installed through a free
  // function and so outlive the fixture unless TearDown resets them.
  void SetUp() override {
    TModelTest::SetUp();
    RegisterOracleClasses();
    // Only MapSrc is set here. A test that needs another translator entry takes a copy of the
    // installed services, adds to it and installs it again, which keeps this lookup in place.
    TTranslatorServices services;
    services.MapSrc = &OracleFakeMapSrc;
    SetTranslatorServices(services);
  }
  // Puts empty services back before the base tears down, so neither the lookup nor an entry added
  // by a single test reaches the next test.
  void TearDown() override {
    SetTranslatorServices(TTranslatorServices{});
    TModelTest::TearDown();
  }
  // Gives conversions a map argument that is not null. The pointer addresses an int and not a
  // TDataMapList, so nothing may read through it; it can only be passed along or compared. The
  // functions the tests install leave this argument unused.
  TDataMapList* Map() { return reinterpret_cast<TDataMapList*>(&FMapStandIn); }

private:
  // Lends its address to Map(), so that pointer stays the same and valid as long as the fixture
  // lives. The value itself is never read.
  int FMapStandIn = 0;
};

// The version is the first number in the text with at most one further part, so "11.2.0.4.0" gives
// 11.2 and "8.1.7" gives 8.1. Words before the number are passed over and a letter after it ends
// it: "21c Express Edition" gives 21. Text without a number, empty text and "0.0" all fall back to
// 8.
TEST_F(OracleModelTest, MainServerVersionIsTheMajorAndMinorRelease) {
  const std::pair<const char*, double> cases[] = {
      {"9.2.0.8", 9.2},
      {"10.2.0.1", 10.2},
      {"11.1.0.7.0", 11.1},
      {"11.2.0.4.0", 11.2},
      {"12.1.0.2.0", 12.1},
      {"12.2.0.1", 12.2},
      {"19.3.0.0", 19.3},
      {"19.0.0.0.0", 19},
      {"19c", 19},
      {"21c Express Edition", 21},
      {"Oracle Database 19c Enterprise Edition Release 19.0.0.0.0", 19},
      {"8.1.7", 8.1},
      {"12", 12},
      {"", 8},
      {"unknown", 8},
      {"0.0", 8},
  };
  for (const auto& [version, expected] : cases) {
    SCOPED_TRACE(version);
    TOracleSchema schema;
    schema.ServerVersion = version;
    // The result is a double, so it is compared with a tolerance of a few units in the last place
    // and not bit by bit.
    EXPECT_DOUBLE_EQ(schema.MainServerVersion(), expected);
  }
}

// Covers the fixed answers of the schema root: its level, the display texts, which object kinds
// belong to the schema, the image lookup, and the two sources of the schema name list.
TEST_F(OracleModelTest, SchemaAnswers) {
  TOracle11Schema schema;
  EXPECT_EQ(schema.SchemaLevel(), 1100);
  EXPECT_EQ(TOracle8Schema().SchemaLevel(), 800);
  // For otUDT the last flag alone switches between the heading "Types (User Defined)" and the
  // plain word "type". otDBLink called with the same flags as the second case still gives a
  // heading, so callers can't expect one form for all kinds.
  EXPECT_EQ(schema.CvtObjectType(TObjectType::otUDT, true, true), "Types (User Defined)");
  EXPECT_EQ(schema.CvtObjectType(TObjectType::otUDT, true, false), "type");
  EXPECT_EQ(schema.CvtObjectType(TObjectType::otDBLink, true, false), "DB Links");
  for (TObjectType t : {TObjectType::otTrigger, TObjectType::otSynonym, TObjectType::otPackageBody,
                        TObjectType::otDBLink})
    EXPECT_FALSE(schema.ObjectIDPartofSchema(Ord(t))) << EnumName(t);
  EXPECT_TRUE(schema.ObjectIDPartofSchema(Ord(TObjectType::otIndex)));
  EXPECT_TRUE(schema.ObjectIDPartofSchema(Ord(TObjectType::otLogin)));
  // The method takes an ordinal and not the enum, which is why the calls above go through Ord. A
  // bare number such as 64 is accepted too and answers false.
  EXPECT_FALSE(schema.ObjectIDPartofSchema(64));
  // The image lookup respects case: "Clusters" is found at 40, while "clusters" is a miss and
  // gives -1.
  EXPECT_EQ(schema.ListImageIndex("Clusters"), 40);
  EXPECT_EQ(schema.ListImageIndex("clusters"), -1);
  EXPECT_EQ(TOracleSchema::CvtLobCacheMode(TLobCacheMode::lcmYes), "mYes");
  EXPECT_EQ(TOracleSchema::CvtCompressFor(TCompressFor::cfOLTP), "OLTP");
  // A status value that has no text gives an empty string, so the caller gets neither an exception
  // nor a placeholder word.
  EXPECT_EQ(TOracleSchema::CvtUserStatus(static_cast<TUserStatus>(9)), "");

  // The name list has two sources, and either way the names come out in lower case. First it is
  // read from the comma text in SchemasList; then that text is cleared, and the same result has to
  // come from the names in Users.
  schema.SchemasList = "HR,Scott";
  EXPECT_EQ(schema.GetSchemaList()->CommaText(), "hr,scott");
  schema.SchemasList.clear();
  for (const char* name : {"HR", "SCOTT"}) {
    auto user = std::make_unique<TOracleUser>();
    user->SetName(name);
    schema.Users().Add(std::move(user));
  }
  EXPECT_EQ(schema.GetSchemaList()->CommaText(), "hr,scott");
}

// Foreign keys hold their referenced table as owner and name text until SetFK turns that into a
// pointer. Both tables and both keys are in their lists before the call, because a key is matched
// against the tables the schema already holds.
TEST_F(OracleModelTest, SetFKWiresKeysByOwnerAndName) {
  TOracleSchema schema;
  for (const char* name : {"EMP", "DEPT"}) {
    auto table = std::make_unique<TOracleTable>();
    table->SetOwner("HR");
    table->SetName(name);
    schema.Tables().Add(std::move(table));
  }
  auto* emp = dynamic_cast<TOracleTable*>(schema.Tables()[0]);
  auto good = std::make_unique<TOracleForeignKey>();
  good->RefTableOwner = "HR";
  good->RefTableName = "DEPT";
  auto bad = std::make_unique<TOracleForeignKey>();
  bad->RefTableOwner = "HR";
  bad->RefTableName = "NOPE";
  // The raw pointers are taken before ownership moves into the list. After the move the
  // unique_ptrs are null and can't be used for the checks.
  auto* good_ptr = good.get();
  auto* bad_ptr = bad.get();
  emp->ForeignKeys().Add(std::move(good));
  emp->ForeignKeys().Add(std::move(bad));
  schema.SetFK(nullptr);
  EXPECT_EQ(good_ptr->RefTable, schema.Tables()[1]);
  // A key whose table is not in the schema keeps a null RefTable and doesn't stop the other key
  // from being wired, so code that follows RefTable has to allow for null.
  EXPECT_EQ(bad_ptr->RefTable, nullptr);
}

// Checks how a column's size text is built for each type, and that Size and BaseSize agree on it.
TEST_F(OracleModelTest, ColumnSizes) {
  // Value is what is passed to SetRawSize, and RawSize is what the column then reports. The two
  // differ only where Raw overrides the value.
  struct TCase {
    const char* Type;
    int Precision, Scale, Raw, Value;
    const char* Size;
    int RawSize;
  };
  // For number a part at -99 counts as not given: 10 and -99 show "10", -99 and 2 show "*, 2", and
  // both at -99 show nothing. A float shows its precision, but 126 gives an empty text while 53
  // gives "53". For raw, a Raw above zero wins over the value set: 16 against 99 gives 16, and
  // with Raw at 0 the 99 stands.
  const TCase cases[] = {
      {"varchar2", 0, 0, 0, 30, "30", 30},          {"NVARCHAR2", 0, 0, 0, 100, "100", 100},
      {"number", 10, 2, 0, 22, "10, 2", 22},        {"number", 10, -99, 0, 22, "10", 22},
      {"number", -99, 2, 0, 22, "*, 2", 22},        {"number", -99, -99, 0, 22, "", 22},
      {"float", 126, 0, 0, 22, "", 22},             {"float", 53, 0, 0, 22, "53", 22},
      {"timestamp", 0, 6, 0, 11, "6", 11},          {"date", 0, 0, 0, 7, "", 7},
      {"raw", 0, 0, 16, 99, "16", 16},              {"raw", 0, 0, 0, 99, "99", 99},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Type) + " " + std::to_string(c.Precision));
    TOracleColumn col;
    col.SetDataType(c.Type);
    col.Precision = c.Precision;
    col.Scale = c.Scale;
    col.Raw = c.Raw;
    // The size is set last, once the type, precision, scale and Raw are in place, so the three
    // readings below see the complete column.
    col.SetRawSize(c.Value);
    EXPECT_EQ(col.Size(), c.Size);
    EXPECT_EQ(col.BaseSize(), c.Size);
    EXPECT_EQ(col.RawSize(), c.RawSize);
  }
}

// A collection type sizes its element much as a column sizes itself, with two differences: a FLOAT
// element of precision 126 shows "126" where a column shows nothing, and a NUMBER element without
// a precision is written out in full. SetRawSize is called again after each change of element so
// that the size is taken from the new values.
TEST_F(OracleModelTest, CollectionTypeSizes) {
  TOracleUDT udt;
  udt.ElementName = "VARCHAR2";
  udt.SetRawSize(50);
  EXPECT_EQ(udt.Size(), "50");
  udt.ElementName = "FLOAT";
  udt.ElementPrecision = 126;
  udt.SetRawSize(0);
  EXPECT_EQ(udt.Size(), "126");
  udt.ElementName = "NUMBER";
  // A precision of -1 on a NUMBER element is shown as 38, Oracle's largest, so with scale 0 the
  // text is "38, 0".
  udt.ElementPrecision = -1;
  udt.ElementScale = 0;
  udt.SetRawSize(0);
  EXPECT_EQ(udt.Size(), "38, 0");
  udt.ElementPrecision = 5;
  udt.ElementScale = 1;
  udt.SetRawSize(0);
  EXPECT_EQ(udt.Size(), "5, 1") << "a scale of 1 keeps the decimal";
  udt.ElementName = "DATE";
  // A DATE element takes no size in its declaration, so the 7 set here must not appear in the
  // text.
  udt.SetRawSize(7);
  EXPECT_EQ(udt.Size(), "");
}

// Each of the five rejected columns has one property that rules it out: its type, the hidden flag,
// a nested table, the owner of an object type, or a varray. As nothing else is set on them, a
// failure points to a single rule.
TEST_F(OracleModelTest, DataScriptableColumns) {
  TOracleColumn plain;
  plain.SetDataType("NUMBER");
  EXPECT_TRUE(plain.ColIsDataScriptable());
  TOracleColumn bfile;
  bfile.SetDataType("bfile");
  TOracleColumn hidden;
  hidden.HiddenColumn = true;
  TOracleColumn nested;
  nested.NestTable = "X";
  TOracleColumn object;
  object.UDTOwner = "HR";
  TOracleColumn varray;
  varray.SetVArray(std::make_unique<TOracleVArray>());
  for (const TOracleColumn* c : {&bfile, &hidden, &nested, &object, &varray})
    EXPECT_FALSE(c->ColIsDataScriptable());
  TOracleColumn n;
  // AvailForDC follows SubsValue: "N" rules the column out and "Y" lets it in.
  n.SubsValue = "N";
  EXPECT_FALSE(n.AvailForDC());
  n.SubsValue = "Y";
  EXPECT_TRUE(n.AvailForDC());
}

// Covers the texts under which keys and packages are shown, looked up, sorted and compared.
TEST_F(OracleModelTest, KeysDisplaySortAndCompare) {
  TOracleIndex index;
  auto a = std::make_unique<TOracleConstraintCol>();
  a->ColName = "A";
  auto b = std::make_unique<TOracleConstraintCol>();
  b->ColName = "b";
  b->SortDir = TSortDirection::sdDesc;
  auto q = std::make_unique<TOracleConstraintCol>();
  q->ColName = "\"Q\"";
  auto e = std::make_unique<TOracleConstraintCol>();
  e->Expression = "UPPER(C)";
  index.Columns().Add(std::move(a));
  index.Columns().Add(std::move(b));
  index.Columns().Add(std::move(q));
  index.Columns().Add(std::move(e));
  // An index puts its column names in double quotes, leaves a name that already has them as it is,
  // and writes an expression bare. Quoting "Q" a second time or quoting UPPER(C) would name a
  // column that doesn't exist.
  EXPECT_EQ(index.DisplayColumns(nullptr, true, false), "\"A\", \"b\" DESC, \"Q\", UPPER(C)");

  TOracleTable table;
  table.SetOwner("HR");
  index.SetIndexName("IX_A");
  // The index has no owner of its own here, so the owner part of its lookup key comes from the
  // table it sits in. The key puts the name first, "IX_A.HR", whereas a table's key puts the owner
  // first, "HR.EMP".
  index.InTableView = &table;
  EXPECT_EQ(index.GetDictName(&index), "IX_A.HR");

  TOracleConstraint pk;
  pk.ConstraintType = TConstraintType::ctPrimary;
  pk.ConstraintName = "Z_PK";
  TOracleConstraint uk;
  uk.ConstraintType = TConstraintType::ctUnique;
  uk.ConstraintName = "A_UK";
  // The names are chosen against the expected order: by name A_UK would come before Z_PK, so a
  // negative result shows that the primary key goes first because of its type.
  EXPECT_LT(TOracleConstraint::SortConstraint(&pk, &uk), 0);

  TOracleForeignKey quoted;
  quoted.KeyName = "\"FK_A\"";
  TOracleForeignKey bare;
  bare.KeyName = "FK_A";
  // Quotes around a key name don't count in a comparison, so "FK_A" with and without them is the
  // same key and is not reported as a difference.
  EXPECT_EQ(quoted.GetCompareName(), bare.GetCompareName());

  TOraclePackage package;
  package.SetOwner("HR");
  package.SetName("P");
  package.SetDefinition("PACKAGE P AS END;");
  TOraclePackageBody body;
  body.SetOwner("HR");
  body.SetName("P");
  // The stored text starts at the word PACKAGE, and CREATE is added when the filled definition is
  // asked for.
  EXPECT_EQ(package.GetFilledDefinition(), "CREATE PACKAGE P AS END;");
  // A package and its body share owner and name, so the identifier has to include something more.
  // Were the two equal, one would take the other's place in any lookup by OraID.
  EXPECT_NE(package.OraID(), body.OraID());
}

// AssignPermissions takes each grant out of the loose list and puts it into the Permissions of the
// object with the same owner and name. It moves grants and doesn't copy them, so the count left in
// the loose list shows what found no object.
TEST_F(OracleModelTest, GrantsMoveToTheirObjects) {
  TBaseList objects("Objects", TOracleTable::StaticClass());
  for (const char* name : {"EMP", "DEPT"}) {
    auto table = std::make_unique<TOracleTable>();
    table->SetOwner("HR");
    table->SetName(name);
    objects.Add(std::move(table));
  }
  TBaseList grants("Grants", TOraclePermission::StaticClass());
  // The grants for EMP are mixed with one for DEPT and one whose owner is in lower case. EMP
  // should therefore collect SELECT, INSERT and UPDATE in that order, DEPT takes one, and the
  // DELETE for "hr" is left over: 5 - 3 - 1 = 1.
  for (const auto& [owner, name, action] :
       {std::tuple{"HR", "EMP", "SELECT"}, std::tuple{"HR", "DEPT", "SELECT"},
        std::tuple{"HR", "EMP", "INSERT"}, std::tuple{"hr", "EMP", "DELETE"},
        std::tuple{"HR", "EMP", "UPDATE"}}) {
    auto grant = std::make_unique<TOraclePermission>();
    grant->Owner = owner;
    grant->Name = name;
    grant->ActionName = action;
    grants.Add(std::move(grant));
  }
  ASSERT_TRUE(TOraclePermission::AssignPermissions(&objects, &grants));
  auto& emp = dynamic_cast<TOracleTable&>(*objects[0]);
  ASSERT_EQ(emp.Permissions().Count(), 3);
  EXPECT_EQ(dynamic_cast<TOraclePermission*>(emp.Permissions()[1])->ActionName, "INSERT");
  ASSERT_EQ(grants.Count(), 1) << "keys compare exactly: hr.EMP stays";
  // A missing object list makes the call return false. A list in which no grant could be placed is
  // not a failure, as the test with the queue shows.
  EXPECT_FALSE(TOraclePermission::AssignPermissions(nullptr, &grants));
}

// Grants used to reach only tables, sequences and definitions found by their Oracle class;
// every object with a grant list keeps its grants, and the rest stay in Grants.
TEST_F(OracleModelTest, GrantsOnEveryKindOfObjectReachTheirObject) {
  // One object kind with the way to its grants. Grants is a function pointer because the cases
  // reach Permissions through each concrete class and not through TBaseObject; the lambdas capture
  // nothing and so convert to it.
  struct TCase {
    const char* Kind;
    std::unique_ptr<TBaseObject> Object;
    TBaseList* (*Grants)(TBaseObject&);
  };
  // Filled by push_back because a case holds a unique_ptr, and the elements of a braced list can
  // only be copied into a vector.
  std::vector<TCase> cases;
  cases.push_back({"view", std::make_unique<TOracleView>(),
                   [](TBaseObject& O) { return &dynamic_cast<TOracleView&>(O).Permissions(); }});
  cases.push_back({"package", std::make_unique<TOraclePackage>(), [](TBaseObject& O) {
                     return &dynamic_cast<TOraclePackage&>(O).Permissions();
                   }});
  cases.push_back({"sequence", std::make_unique<TOracleSequence>(), [](TBaseObject& O) {
                     return &dynamic_cast<TOracleSequence&>(O).Permissions();
                   }});
  cases.push_back({"synonym", std::make_unique<TOracleSynonym>(), [](TBaseObject& O) {
                     return &dynamic_cast<TOracleSynonym&>(O).Permissions();
                   }});
  cases.push_back({"type", std::make_unique<TOracleUDT>(), [](TBaseObject& O) {
                     return &dynamic_cast<TOracleUDT&>(O).Permissions();
                   }});
  cases.push_back({"tablespace", std::make_unique<TOracleCatalog>(), [](TBaseObject& O) {
                     return &dynamic_cast<TOracleCatalog&>(O).Permissions();
                   }});
  cases.push_back({"table", std::make_unique<TOracleTable>(), [](TBaseObject& O) {
                     return &dynamic_cast<TOracleTable&>(O).Permissions();
                   }});
  for (TCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    // The list is declared for TBaseObject so that it can take any of the kinds under test.
    TBaseList objects("Objects", TBaseObject::StaticClass());
    c.Object->SetOwner("HR");
    c.Object->SetName("OBJ");
    // The reference is taken before the object moves into the list. It stays valid for the rest of
    // the loop body because the list then owns the same heap object.
    TBaseObject& object = *c.Object;
    objects.Add(std::move(c.Object));
    TBaseList grants("Grants", TOraclePermission::StaticClass());
    for (const char* action : {"SELECT", "EXECUTE"}) {
      auto grant = std::make_unique<TOraclePermission>();
      grant->Owner = "HR";
      grant->Name = "OBJ";
      grant->ActionName = action;
      grants.Add(std::move(grant));
    }
    ASSERT_TRUE(TOraclePermission::AssignPermissions(&objects, &grants));
    EXPECT_EQ(grants.Count(), 0);
    // The grant list is looked up only after the grants are assigned, through the accessor of the
    // concrete class. A wrong pairing of object and lambda in the table would throw std::bad_cast.
    TBaseList& attached = *c.Grants(object);
    ASSERT_EQ(attached.Count(), 2);
    EXPECT_EQ(dynamic_cast<TOraclePermission*>(attached[1])->ActionName, "EXECUTE");
  }
}

// An object with no grant list leaves its grants in Grants rather than losing them.
TEST_F(OracleModelTest, GrantsOnAnObjectWithoutAGrantListStayInGrants) {
  TBaseList objects("Objects", TBaseObject::StaticClass());
  auto queue = std::make_unique<TOracleQueue>();
  queue->SetOwner("HR");
  queue->SetName("Q");
  objects.Add(std::move(queue));
  TBaseList grants("Grants", TOraclePermission::StaticClass());
  auto grant = std::make_unique<TOraclePermission>();
  grant->Owner = "HR";
  grant->Name = "Q";
  grant->ActionName = "ENQUEUE";
  grants.Add(std::move(grant));
  // The call still reports success although it placed nothing, so a caller who wants to know about
  // leftover grants must look at the count of the loose list.
  ASSERT_TRUE(TOraclePermission::AssignPermissions(&objects, &grants));
  EXPECT_EQ(grants.Count(), 1);
}

// Brackets name columns in SQL Server; inside a literal they are a LIKE pattern and stay.
TEST_F(OracleModelTest, SQLServerCheckClausesKeepBracketsInsideLiterals) {
  // Brackets outside a literal become double quotes. Inside a bracketed name a doubled closing
  // bracket stands for one, so [c]]d] gives "c]d", and a double quote in a name is doubled. A
  // doubled single quote doesn't end a literal, so [y] after it''s is still text. A literal that
  // never closes runs to the end of the clause and is left as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"[a] like '[0-9]%'", "\"a\" like '[0-9]%'"},
      {"([a]>(0))", "(\"a\">(0))"},
      {"[b] in ('[x]', 'it''s [y]')", "\"b\" in ('[x]', 'it''s [y]')"},
      {"[c]]d]=N'[z]'", "\"c]d\"=N'[z]'"},
      {"[Order Date] is not null", "\"Order Date\" is not null"},
      {"[x] = 'unterminated [", "\"x\" = 'unterminated ["},
      {"[a\"b] > 0", "\"a\"\"b\" > 0"},
  };
  TTSQLOraFakeColumn source;
  for (const auto& [clause, expected] : cases) {
    SCOPED_TRACE(clause);
    TOracleConstraint target;
    // TransStr chooses the translation by the property name and the dialect of the source object.
    // The source column is otherwise empty, since only its origin matters here.
    EXPECT_EQ(target.TransStr(clause, "CheckClause", &source, Map()), expected);
  }
}

// MySQL names columns in back quotes, which Oracle cannot read: a check clause copied from
// MySQL names them in double quotes; back quotes inside its literals (escaped MySQL's way) are
// text and stay.
TEST_F(OracleModelTest, MySQLCheckClausesNameTheirColumnsInDoubleQuotes) {
  // A backslash before a single quote keeps the literal open. If that quote were taken as the end,
  // the `x` after it would be read as a column name and rewritten. Inside a name, a doubled back
  // quote stands for one and a double quote is doubled: `d``e` gives "d`e", and `b"c` gives
  // "b""c".
  const std::pair<const char*, const char*> cases[] = {
      {"`amount` >= 0", "\"amount\" >= 0"},
      {"`a` <> 'it\\'s `x`'", "\"a\" <> 'it\\'s `x`'"},
      {"`b\"c` > 0 and `d``e` < 9", "\"b\"\"c\" > 0 and \"d`e\" < 9"},
      {"json_valid(`j`)", "json_valid(\"j\")"},
  };
  TMySQLOraFakeColumn source;
  for (const auto& [clause, expected] : cases) {
    SCOPED_TRACE(clause);
    TOracleConstraint target;
    EXPECT_EQ(target.TransStr(clause, "CheckClause", &source, Map()), expected);
  }
}

// Converts whole columns and checks name, type, size unit and default together, because the
// default can change the type and the type can rule out the default.
TEST_F(OracleModelTest, SQLServerColumnsBecomeOracleColumns) {
  struct TCase {
    const char* Name;
    const char* Type;
    const char* Default;
    const char* ExpectedName;
    const char* ExpectedType;
    const char* ExpectedSizeType;
    const char* ExpectedDefault;
  };
  // A name stays bare only if Oracle would read it back unchanged: AMOUNT does, while amount would
  // be folded to upper case and so gets quotes. Outer parentheses are stripped from a default,
  // turning ((0)) into 0, and a reference to a default object such as [dbo].[d] is dropped. The
  // lookup maps datetime to date, yet a getutcdate() default raises the column to TIMESTAMP, while
  // getdate() leaves it a DATE.
  const TCase cases[] = {
      {"Order Date", "varchar", "", "\"Order Date\"", "VARCHAR2", "CHAR", ""},
      {"AMOUNT", "int", "((0))", "AMOUNT", "NUMBER", "", "0"},
      {"amount", "nvarchar", "([dbo].[d])", "\"amount\"", "NVARCHAR2", "", ""},
      {"STAMP", "datetime", "(getutcdate())", "STAMP", "TIMESTAMP", "",
       "SYS_EXTRACT_UTC(SYSTIMESTAMP)"},
      // A number on a date column means a day count to SQL Server; Oracle refuses it there.
      {"CREATED", "datetime", "((0))", "CREATED", "DATE", "", ""},
      {"CHANGED", "datetime2", "((1))", "CHANGED", "TIMESTAMP", "timestamp(6)", ""},
      {"SEEN", "datetime", "(getdate())", "SEEN", "DATE", "", "getdate()"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTSQLOraFakeColumn source;
    source.ColName = c.Name;
    source.SetDataType(c.Type);
    source.DefaultValue = c.Default;
    // Each source is an identity column, so every case also checks that neither the flag nor the
    // settings text reaches the Oracle column.
    source.Identity = true;
    source.IdentitySettings = "(1,1)";
    TOracleColumn target;
    ASSERT_TRUE(ConvertObjectProperties(&source, &target, false, Map()));
    EXPECT_EQ(target.ColName, c.ExpectedName);
    EXPECT_EQ(target.GetDataType(), c.ExpectedType);
    EXPECT_EQ(target.SizeType, c.ExpectedSizeType);
    EXPECT_EQ(target.DefaultValue, c.ExpectedDefault);
    EXPECT_FALSE(target.Identity);
    EXPECT_EQ(target.IdentitySettings, "");
  }
}

// A double quote cannot be written inside an Oracle name: the column is refused with a
// warning, never carried into a script as broken SQL.
TEST_F(OracleModelTest, ANameHoldingADoubleQuoteIsRefusedWithAWarning) {
  // Refused says whether the name contains a double quote. A refused name is expected back exactly
  // as it came, with no quotes added.
  struct TCase {
    const char* Name;
    const char* ExpectedName;
    bool Refused;
  } cases[] = {
      {"AMOUNT", "AMOUNT", false},
      {"A.B", "\"A.B\"", false},
      {"EMP@LINK", "\"EMP@LINK\"", false},
      {"A\"B", "A\"B", true},
      {"x\" NUMBER, \"y", "x\" NUMBER, \"y", true},
  };
  // Static so that the callback below can read it without capturing anything. It is pointed at a
  // new schema for each case.
  static TOracleSchema* alerts_to = nullptr;
  TDataMapServices maps;
  maps.OwnerSchema = [](const TDataMapList*) -> TSchema* { return alerts_to; };
  SetDataMapServices(maps);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new schema for each case starts with no alerts, so the count below is that of this one
    // conversion.
    TOracleSchema schema;
    alerts_to = &schema;
    TTSQLOraFakeColumn source;
    source.ColName = c.Name;
    source.SetDataType("int");
    TOracleColumn target;
    ConvertObjectProperties(&source, &target, false, Map());
    EXPECT_EQ(target.ColName, c.ExpectedName);
    // The last case shows what is at stake: wrapped in quotes, x" NUMBER, "y would read as two
    // columns in a script. AbortCopy tells the caller to leave the column out, and the warning on
    // the schema says that it happened.
    EXPECT_EQ(target.AbortCopy, c.Refused);
    ASSERT_EQ(schema.SchemaAlerts().Count(), c.Refused ? 1 : 0);
    if (c.Refused) {
      EXPECT_EQ(schema.SchemaAlerts().Items(0)->AlertType, TErrorState::esWarning);
    }
  }
  // The last schema is gone by now, so the pointer is cleared, and the map services are reset
  // because this fixture's own TearDown resets just the translator services.
  alerts_to = nullptr;
  SetDataMapServices(TDataMapServices{});
}

// Covers MySQL defaults, the width needed for enum and set columns, and the collation names.
TEST_F(OracleModelTest, MySQLColumnsBecomeOracleColumns) {
  struct TCase {
    const char* Type;
    const char* Default;
    const char* ExpectedDefault;
  };
  // Defaults come out in parentheses, and strings with an N prefix. A date of all zeros becomes
  // 1899-12-30, since Oracle has no year or month zero. CURRENT_TIMESTAMP is dropped on a double
  // column, where it makes no sense. Bit literals are padded to whole bytes: b'101' is 5 and gives
  // '05', while 0b1000000001 is 513, or 0x0201, and needs two bytes.
  const TCase cases[] = {
      {"int", "0", "((0))"},
      {"varchar", "'x'", "(N'x')"},
      {"datetime", "'0000-00-00 00:00:00'", "('1899-12-30')"},
      {"datetime", "CURRENT_TIMESTAMP", "(CURRENT_TIMESTAMP)"},
      // Oracle refuses MySQL's now() and current_timestamp() with empty parentheses.
      {"timestamp", "current_timestamp()", "(CURRENT_TIMESTAMP)"},
      {"datetime", "now()", "(CURRENT_TIMESTAMP)"},
      {"datetime", "current_timestamp(6)", "(CURRENT_TIMESTAMP(6))"},
      {"double", "CURRENT_TIMESTAMP", ""},
      // A bit column becomes RAW: its bit literal is given as the raw bytes Oracle takes.
      {"bit", "b'0'", "((HEXTORAW('00')))"},
      {"bit", "b'101'", "((HEXTORAW('05')))"},
      {"bit", "0b1000000001", "((HEXTORAW('0201')))"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Type) + " " + c.Default);
    TMySQLOraFakeColumn source;
    source.SetDataType(c.Type);
    source.BaseType = c.Type;
    source.DefaultValue = c.Default;
    TOracleColumn target;
    ConvertObjectProperties(&source, &target, false, Map());
    EXPECT_EQ(target.DefaultValue, c.ExpectedDefault);
  }
  // A value is counted whole, quotes included, even when it holds a comma, a parenthesis or a
  // doubled quote: a size cut at the comma would truncate the value.
  const std::pair<const char*, int> enums[] = {{"ENUM('a','bbbb')", 12},
                                               {"ENUM('abc')", 10},
                                               {"enum('a,b,c','d')", 14},
                                               {"set('x)y','it''s')", 14},
                                               {"ENUM('a', 'bb')", 8}};
  // The width is twice the length of the longest value with its outer quotes counted. In
  // ENUM('a','bbbb') the longest is 'bbbb' with 6 characters, giving 12; in the set, 'it''s' has 7
  // as written, giving 14. For a set, too, the longest value counts and not the sum.
  for (const auto& [type, expected] : enums) {
    SCOPED_TRACE(type);
    TOracleColumn target;
    target.OrgDataType = type;
    TMySQLOraFakeColumn source;
    // The list of values is read from OrgDataType on the target, so that must be set before the
    // call. The 1 passed in doesn't affect the result.
    EXPECT_EQ(target.TransInt(1, "RawSize", &source, Map()), expected);
  }
  TOracleColumn utf;
  utf.SetDataType("char");
  utf.SetRawSize(10);
  TMySQLOraFakeColumn source;
  // Translating a utf8 collation also changes the column: char becomes nchar and the size doubles
  // from 10 to 20. The type and size must therefore be set before the collation is translated, and
  // the two checks below are for this side effect.
  EXPECT_EQ(utf.TransStr("utf8_general_ci", "Collation", &source, Map()), "Latin1_General_CI_AI");
  EXPECT_EQ(utf.GetDataType(), "nchar");
  EXPECT_EQ(utf.RawSize(), 20);
  // The case rule of the source name is kept: _ci gives CI and _cs gives CS. A SQL Server binary
  // collation, checked last, becomes one that is sensitive to both case and accent.
  EXPECT_EQ(utf.TransStr("latin1_general_cs", "Collation", &source, Map()), "Latin1_General_CS_AI");
  TTSQLOraFakeColumn sql_source;
  EXPECT_EQ(utf.TransStr("Latin1_General_BIN2", "Collation", &sql_source, Map()),
            "Latin1_General_CS_AS");
}

// The change from index to constraint takes two steps. The properties are converted first, and
// SetTableView then builds the constraint, because the new name and owner come from the table,
// which the index doesn't know until then.
TEST_F(OracleModelTest, AMySQLPrimaryKeyBecomesAConstraint) {
  TOracleTable table;
  table.SetOwner("SHOP");
  table.SetName("ORDERS");
  TMySQLOraFakeIndex source;
  source.SetIndexName("PRIMARY");
  source.IndexType = TIndexType::itPrimary;
  auto col = std::make_unique<TConstraintCol>();
  col->ColName = "ORDER_ID";
  source.Columns().Add(std::move(col));

  auto index = std::make_unique<TOracleIndex>();
  ASSERT_TRUE(ConvertObjectProperties(&source, index.get(), false, Map()));
  // Kept because the unique_ptr is empty once the table's list has taken the index.
  TOracleIndex* added = index.get();
  table.Indexes().AddItem(std::move(index));
  added->SetTableView(&table, &source);
  // The index itself is marked to be left out, since the constraint now stands for it. Keeping
  // both would create the same key twice.
  EXPECT_TRUE(added->AbortCopy);
  // MySQL names every primary key PRIMARY, so the name is built from the table instead: PK_
  // followed by ORDERS. The lookup key adds the owner after the name.
  auto* pk = dynamic_cast<TOracleConstraint*>(table.Constraints().GetDict("PK_ORDERS.SHOP"));
  ASSERT_NE(pk, nullptr);
  EXPECT_EQ(pk->ConstraintName, "PK_ORDERS");
  EXPECT_EQ(pk->ConstraintType, TConstraintType::ctPrimary);
  EXPECT_TRUE(pk->Validated);
  // The constraint carries its own index under the same name, with Oracle's default of 255 for
  // MaxTrans, so that a writer has storage settings to work with.
  ASSERT_NE(pk->Indexed(), nullptr);
  EXPECT_EQ(pk->Indexed()->IndexName(), "PK_ORDERS");
  EXPECT_EQ(pk->Indexed()->MaxTrans, 255);
  EXPECT_EQ(pk->DisplayColumns(nullptr, true, false), "ORDER_ID");
  EXPECT_EQ(table.GetPKCons(), pk);
}

// A BLOB column that arrives from MySQL has no storage description, so SetTableView creates one.
// The tablespace is named after the table's owner, here HR, and the chunk size and version
// percentage are fixed values.
TEST_F(OracleModelTest, MySQLBlobsGetLobStorage) {
  TOracleTable table;
  table.SetOwner("HR");
  auto col = std::make_unique<TOracleColumn>();
  col->SetDataType("BLOB");
  table.Columns().Add(std::move(col));
  TMySQLOraFakeIndex mysql_source; // any MySQL object
  // The null view is accepted here; the second argument matters because its origin starts the
  // MySQL handling.
  table.SetTableView(nullptr, &mysql_source);
  auto* lob = dynamic_cast<TOracleColumn*>(table.Columns()[0])->Lob();
  ASSERT_NE(lob, nullptr);
  EXPECT_EQ(lob->Tablespace, "HR");
  EXPECT_EQ(lob->Chunk, 8192);
  EXPECT_EQ(lob->PCTVersion, 10);
  EXPECT_TRUE(lob->InRow);
}

// Oracle has no ON UPDATE clause for foreign keys, so that action is reset to none while the
// delete action is kept. The source is a plain TForeignKey and the map is null, so this rule needs
// neither a particular dialect nor a type map.
TEST_F(OracleModelTest, ForeignKeysLoseTheirUpdateAction) {
  TForeignKey source;
  source.UpdateAction = TReferentialAction::raCascade;
  source.DeleteAction = TReferentialAction::raCascade;
  source.KeyName = "fk_orders";
  TOracleForeignKey target;
  ConvertObjectProperties(&source, &target, false, nullptr);
  EXPECT_EQ(target.UpdateAction, TReferentialAction::raNone);
  EXPECT_EQ(target.DeleteAction, TReferentialAction::raCascade);
  EXPECT_EQ(target.KeyName, "\"fk_orders\"");
}

// Table lookups pass over hidden columns, the subpartition lists keep the names older snapshots
// hold, grants that differ only in their hierarchy flag still order definitely, and a tablespace
// comes early in a script whatever it holds.
TEST_F(OracleModelTest, TableLookupsGrantOrderAndTablespacePosition) {
  TOracleTable table;
  // The hidden column shares position 2 with NAME and is added first. A lookup that took the first
  // match would return SYS_NC1, so the order of these entries matters to the test.
  for (const auto& [name, pos, hidden] :
       {std::tuple{"SYS_NC1", 2, true}, std::tuple{"NAME", 2, false}, std::tuple{"ID", 1, false}}) {
    auto col = std::make_unique<TOracleColumn>();
    col->ColName = name;
    col->ColPos = pos;
    col->HiddenColumn = hidden;
    table.Columns().Add(std::move(col));
  }
  ASSERT_NE(table.GetColByID(2), nullptr);
  EXPECT_EQ(table.GetColByID(2)->ColName, "NAME");
  EXPECT_EQ(table.GetColByID(3), nullptr);
  EXPECT_EQ(table.SubpartitionTemplates().ListName, "SubpartitionTempates");
  EXPECT_EQ(table.SubpartitionCols().ListName, "SubprtitionCols");

  // User, action and protect type are the same on both, which leaves the hierarchy flag as the
  // only thing that can decide the order.
  TOraclePermission plain, hierarchy;
  for (TOraclePermission* p : {&plain, &hierarchy}) {
    p->User = "SCOTT";
    p->ActionName = "SELECT";
    p->ProtectType = 205;
  }
  hierarchy.Hierarchy = true;
  const int forward = TOraclePermission::SortPermission(&plain, &hierarchy);
  EXPECT_NE(forward, 0);
  // Swapping the arguments must flip the sign. A comparison that breaks this rule gives a sort
  // with no defined result.
  EXPECT_EQ(TOraclePermission::SortPermission(&hierarchy, &plain), -forward);

  TOracleCatalog empty, full;
  full.BigFile = true;
  full.BlockSize = 8192;
  EXPECT_EQ(empty.ObjectScriptPosition(), 2);
  EXPECT_EQ(full.ObjectScriptPosition(), 2);
}

// A SQL Server name longer than Oracle's 30 characters is cut to 30: a table's name stays bare
// when Oracle takes it so, a key's name is quoted as every converted key name is.
TEST_F(OracleModelTest, LongSQLServerNamesAreCutToThirtyCharacters) {
  const std::string long_name = "ORDER_LINES_OF_EVERY_CUSTOMER_BY_REGION"; // 39 characters
  ASSERT_GT(long_name.size(), 35u);
  TTSQLOraFakeTable source;
  source.SetName(long_name);
  TOracleTable table;
  ASSERT_TRUE(ConvertObjectProperties(&source, &table, false, Map()));
  // The cut keeps the first 24 characters, adds an underscore and then 5 characters from position
  // 33: ORDER_LINES_OF_EVERY_CUS, _ and REGIO, which makes 30. Keeping a part of the tail helps to
  // tell apart long names that begin alike.
  EXPECT_EQ(table.GetName(), long_name.substr(0, 24) + "_" + long_name.substr(33, 5));
  EXPECT_EQ(table.GetName().size(), 30u);
  // The table remembers that its name was changed on the way.
  EXPECT_TRUE(table.NameFixed);

  TTSQLOraFakeConstraint key;
  key.ConstraintName = "PK_" + long_name;
  key.ConstraintType = TConstraintType::ctPrimary;
  TOracleConstraint constraint;
  ASSERT_TRUE(ConvertObjectProperties(&key, &constraint, false, Map()));
  // The expected name comes from the same FixUpIdentifier call the model offers, so these checks
  // are about the quotes around the cut name and not about where the cut falls.
  const std::string cut = TBasicObject().FixUpIdentifier(key.ConstraintName, 30);
  EXPECT_EQ(constraint.ConstraintName, cut) << "an upper-case cut name needs no quotes";
  // The same name with a lower-case prefix needs quotes, as Oracle would otherwise fold it to
  // upper case. The quotes are not part of the 30 characters; they are added around the cut name.
  key.ConstraintName = "pk_" + long_name;
  TOracleConstraint lower;
  ASSERT_TRUE(ConvertObjectProperties(&key, &lower, false, Map()));
  EXPECT_EQ(lower.ConstraintName,
            "\"" + TBasicObject().FixUpIdentifier(key.ConstraintName, 30) + "\"");
}

} // namespace
} // namespace orv

#include "model/oracle/oracle_partition.h"
#include "support/compare_marks.h"

namespace orv {
namespace {

// The root's lists: what a snapshot holds, what is keyed, what is shown; the property names
// that the comparison reads as owners, expressions and names.
TEST_F(OracleModelTest, TheRootsListsFileFormAndNameLists) {
  // One schema object answers all the checks in this test, as they only read fixed properties of
  // the root and its lists.
  TOracle12Schema schema;
  std::string published;
  bool on = false;
  for (const TPropInfo* p : schema.ClassType().PublishedProperties()) {
    if (on)
      published += p->Name() + ",";
    // The flag is raised after the append above, so "Functions" itself is left out and collecting
    // starts with the property after it. The order of the names is checked as well, because
    // published properties are compared as one joined text.
    on = on || p->Name() == "Functions";
  }
  EXPECT_EQ(published, "Synonyms,UDTs,Sequences,DDLTriggers,Packages,PackageBodies,"
                       "MaterializedViews,MaterializedViewLogs,Clusters,Users,Tablespaces,");
  // These lists are looked up by key, while those in the next loop are not. A list moved from one
  // group to the other changes how its objects are found, so the split is written out in full.
  for (const TBaseList* keyed : {&schema.Tables(), &schema.Views(), &schema.Procedures(),
                                 &schema.Functions(), &schema.UDTs(), &schema.Packages(),
                                 &schema.PackageBodies(), &schema.Clusters(), &schema.DBLinks(),
                                 &schema.Queues(), &schema.Catalogs()})
    EXPECT_TRUE(keyed->UseHashList()) << keyed->ListName;
  for (const TBaseList* plain : {&schema.Users(), &schema.Synonyms(), &schema.Sequences(),
                                 &schema.MaterializedViews(), &schema.Schemas()})
    EXPECT_FALSE(plain->UseHashList()) << plain->ListName;
  EXPECT_EQ(schema.Catalogs().ListName, "Tablespaces");
  EXPECT_FALSE(schema.Catalogs().IsVisible);
  EXPECT_FALSE(schema.DBLinks().IsVisible);
  EXPECT_EQ(schema.Tables().StoreClass().Name(), "TOracleTable");
  EXPECT_EQ(schema.UDTs().StoreClass().Name(), "TOracleUDT");
  EXPECT_EQ(schema.GetSchemaType(), TLoadType::ltOracle);

  // The three name lists are compared as whole strings, including the comma at the end, so a new
  // owner or name property has to be added here in the right place.
  EXPECT_EQ(schema.OwnerNameList(),
            "Owner,OwnerOwner,ParentOwner,SchemaName,CollectionOwner,UDTOwner,SuperOwner,"
            "ElementOwner,TableOwner,ClusterOwner,TypeOwner,ConsTypeOwner,ScopedOwner,"
            "DomainOwner,IndexOwner,InTableOwner,RefConstraintOwner,RefTableOwner,"
            "OutTableOwner,User,Grantor,Tablespace,");
  EXPECT_EQ(schema.ObjectNameList(),
            "ColName,Name,Owner,DatabaseName,Column,ActionName,User,RuleName,RuleOwner,"
            "CollectionName,CollectionOwner,UDTOwner,ConstraintName,IndexName,KeyName,");
  EXPECT_EQ(schema.BrackCalcList(), "DefaultValue,ComputedValue,FilterDefinition,");
  EXPECT_EQ(schema.CvtObjectType(TObjectType::otXMLSchemaCollection, true, false),
            "XML Schema Collections");
  EXPECT_EQ(schema.CvtObjectType(TObjectType::otJava, false, false), "Java");
}

TEST_F(OracleModelTest, TheRootSortsEachTablesListsAndClearsItsOwnLists) {
  TOracleSchema schema;
  auto owned = std::make_unique<TOracleTable>();
  // The reference is taken before the list becomes the owner and is used to fill the table
  // afterwards.
  TOracleTable& table = *owned;
  table.SetOwner("HR");
  table.SetName("EMP");
  schema.Tables().Add(std::move(owned));
  for (auto [name, pos] : {std::pair{"B", 2}, std::pair{"A", 1}}) {
    auto col = std::make_unique<TOracleColumn>();
    col->ColName = name;
    col->ColPos = pos;
    table.Columns().Add(std::move(col));
  }
  for (int pos : {3, 1, 2}) {
    auto part = std::make_unique<TOraclePartition>();
    part->Position = pos;
    table.Partitions().Add(std::move(part));
  }
  // One call on the schema sorts the lists inside its tables. Columns go in as B at 2 and A at 1,
  // partitions as 3, 1, 2, and both must come out by position.
  schema.SortTables();
  EXPECT_EQ(dynamic_cast<TColumn&>(*table.Columns()[0]).ColName, "A");
  EXPECT_EQ(dynamic_cast<TOraclePartition&>(*table.Partitions()[0]).Position, 1);
  EXPECT_EQ(dynamic_cast<TOraclePartition&>(*table.Partitions()[2]).Position, 3);

  // Object types in columns are found by owner and type name.
  auto type = std::make_unique<TOracleUDT>();
  type->SetOwner("HR");
  type->SetName("ADDRESS_T");
  TOracleUDT& address = *type;
  schema.UDTs().Add(std::move(type));
  auto typed = std::make_unique<TOracleColumn>();
  typed->ColName = "HOME";
  typed->UDTOwner = "HR";
  typed->SetDataType("ADDRESS_T");
  TOracleColumn& home = *typed;
  table.Columns().Add(std::move(typed));
  // The call returns true although it was told to link nothing, so the result says nothing about
  // whether links were made. With true, the column's UDTOwner and data type name together find
  // HR.ADDRESS_T, and UDT then points at the object in the schema's own list.
  EXPECT_TRUE(schema.AssignUDTToObjects(false));
  EXPECT_EQ(home.UDT, nullptr) << "without KeepUDT nothing is linked";
  schema.AssignUDTToObjects(true);
  EXPECT_EQ(home.UDT, &address);

  schema.Packages().Add(std::make_unique<TOraclePackage>());
  schema.Clusters().Add(std::make_unique<TOracleCluster>());
  schema.Queues().Add(std::make_unique<TOracleQueue>());
  // Clearing empties Tables along with the others, so the references to the table, its column and
  // the object type must not be used after this line.
  EXPECT_TRUE(schema.ClearLists());
  EXPECT_TRUE(schema.Packages().Empty());
  EXPECT_TRUE(schema.Clusters().Empty());
  EXPECT_TRUE(schema.Tables().Empty());
  EXPECT_EQ(schema.Queues().Count(), 1) << "queues are not cleared";
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// What the Oracle writers and the comparison read of a table and its storage objects.
TEST_F(OracleModelTest, TableIndexListKeysLobFormsAndPartitionOrder) {
  TOracleTable table;
  table.SetOwner("HR");
  table.SetName("EMP");
  EXPECT_EQ(table.GetDictName(&table), "HR.EMP");
  EXPECT_EQ(table.ScriptClass(), "TOracleTableScript");
  EXPECT_EQ(table.BufferPool, "DEFAULT");
  EXPECT_EQ(table.MaxTrans, 255);
  EXPECT_TRUE(table.UseOraName);
  auto unique = std::make_unique<TOracleConstraint>();
  unique->ConstraintType = TConstraintType::ctUnique;
  table.Constraints().Add(std::move(unique));
  // With only a unique constraint present the answer is null, so a unique key is never taken for a
  // missing primary key. The check is made before the primary key is added for that reason.
  EXPECT_EQ(table.GetPKCons(), nullptr);
  auto pk = std::make_unique<TOracleConstraint>();
  pk->ConstraintType = TConstraintType::ctPrimary;
  TOracleConstraint* pk_ptr = pk.get();
  table.Constraints().Add(std::move(pk));
  EXPECT_EQ(table.GetPKCons(), pk_ptr);
  for (const char* name : {"IX_B", "IX_A"}) {
    auto index = std::make_unique<TOracleIndex>();
    index->SetIndexName(name);
    table.Indexes().Add(std::move(index));
  }
  // The list keeps the order in which the indexes were added, IX_B before IX_A, and leaves out the
  // two constraints of the table.
  const TBaseViewList& indexes = table.GetIndexList();
  ASSERT_EQ(indexes.Count(), 2) << "no keys among the indexes of an Oracle table";
  EXPECT_EQ(dynamic_cast<TIndex&>(*indexes[0]).IndexName(), "IX_B");
  for (const char* name : {"NextExtent", "Instances", "MappedTablespace"})
    EXPECT_FALSE(IsCompared(table, name)) << name;

  // Joins the published property names in their declared order, so a name that is added, lost or
  // moved shows up as a changed string.
  auto names = [](const TClass& Class) {
    std::string out;
    for (const TPropInfo* p : Class.PublishedProperties())
      out += p->Name() + ",";
    return out;
  };
  const std::string lob8 = "Segment,Tablespace,Index,Chunk,PCTVersion,Retention,Freepools,Cache,"
                           "Logging,InRow,Format,Partitioned,Partitions,";
  // The later LOB class publishes all names of the earlier one in the same order and adds its own
  // at the end, which is why the second expectation is built from the first.
  EXPECT_EQ(names(TOracle8Lob::StaticClass()), lob8);
  EXPECT_EQ(names(TOracle11Lob::StaticClass()),
            lob8 + "Encrypt,Compression,Deduplication,SecureFile,SegmentCreated,");
  for (const char* name : {"Retention", "SegmentCreated", "Tablespace"})
    EXPECT_FALSE(IsCompared(TOracle11Lob(), name)) << name;

  TOraclePartition lob_part, table_part;
  lob_part.Column = "DOC";
  lob_part.LobName = "SYS_LOB1";
  lob_part.Position = 2;
  table_part.PartitionItemType = TPartitionItemType::piTable;
  table_part.Partition = "P1";
  table_part.Position = 1;
  // A LOB partition builds its sort text from column, LOB name and position, a table partition
  // from partition name and position.
  EXPECT_EQ(lob_part.Get_SortValue(), "DOC SYS_LOB1 2");
  EXPECT_EQ(table_part.Get_SortValue(), "P1 1");
  // The order doesn't follow the sort texts: "DOC SYS_LOB1 2" is alphabetically before "P1 1", yet
  // the LOB partition comes after the table partition.
  EXPECT_GT(TOraclePartition::SortColumn(&lob_part, &table_part), 0);
  // When one of the two objects is not a partition, the comparison answers 0 and doesn't fail.
  EXPECT_EQ(TOraclePartition::SortColumn(&lob_part, &table), 0);
  EXPECT_EQ(lob_part.PCTFree, 10);
  EXPECT_EQ(lob_part.Freelists, "1");
  for (const char* name : {"Position", "FlashCache", "Deduplication", "CompressFor", "PCTUsed"})
    EXPECT_FALSE(IsCompared(lob_part, name)) << name;
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// The kind, the writer and what the comparison skips of each Oracle definition class.
TEST_F(OracleModelTest, EachDefinitionClassHasItsKindWriterAndSkippedNames) {
  // What is expected of one class: its object kind, the name of the class that writes its script,
  // and the properties that a comparison must pass over.
  struct TCase {
    const char* Class;
    TObjectType Type;
    const char* Writer;
    std::vector<const char*> Skipped;
  };
  using enum TObjectType;
  const TCase cases[] = {
      // "WithCheckName,Properties," has no blank before Properties: it stays compared.
      {"TOracleView", otView, "TOracleViewScript", {"WithCheckName"}},
      {"TOracleMaterializedView", otMaterializedView, "TOracleMaterialViewScript", {"State"}},
      {"TOracleMaterializedViewLog", otMaterializedViewLog, "TOracleMaterialViewScriptLog", {}},
      {"TOracleStoredProcedure", otSP, "TOracleSPScript", {"Title"}},
      {"TOracleUserFunction", otFunction, "TOracleFuncScript", {"Title"}},
      {"TOraclePackage", otPackage, "TOraclePackageScript", {"Title"}},
      {"TOraclePackageBody", otPackageBody, "TOraclePackageBodyScript", {"Title"}},
      {"TOracleTrigger", otTrigger, "TOracleTriggerScript", {"TrigDef", "TrigBody"}},
      {"TOracleUDT", otUDT, "TOracleUDTScript",
       {"SuperOwner", "SuperName", "ElementOwner", "ElementName", "Title", "BodyTitle"}},
      {"TOracleSequence", otSequence, "TOracleSequenceScript", {}},
      {"TOracleSynonym", otSynonym, "TOracleSynonymScript", {}},
      {"TOraXMLSchemaCollection", otXMLSchemaCollection, "TOraXMLSchemaCollectionScript", {}},
      {"TOracleDBLink", otDBLink, "TOracleDBLinkScript", {}},
      {"TOraDBSchema", otSchema, "TOraDBSchemaScript", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Class);
    // The object is made from its class name through the registry, so this also checks that SetUp
    // registered the class. The cast to a reference throws if the class is not a TBaseObject.
    std::unique_ptr<TObject> made = GetClass(c.Class).Create();
    auto& object = dynamic_cast<TBaseObject&>(*made);
    EXPECT_EQ(object.ObjectType(), c.Type);
    EXPECT_EQ(object.ScriptClass(), c.Writer);
    for (const char* name : c.Skipped)
      EXPECT_FALSE(IsCompared(object, name)) << name;
  }
  TOracleMaterializedView mview;
  // A materialized view is stored from its keyword onwards and gets CREATE in front, as a package
  // does. A plain view stores only its query, which is returned unchanged.
  mview.SetDefinition("MATERIALIZED VIEW MV AS SELECT 1 FROM DUAL");
  EXPECT_EQ(mview.GetFilledDefinition(), "CREATE MATERIALIZED VIEW MV AS SELECT 1 FROM DUAL");
  TOracleView view;
  view.SetDefinition("SELECT 1 FROM DUAL");
  EXPECT_EQ(view.GetFilledDefinition(), "SELECT 1 FROM DUAL");

  // Visible columns by position; hidden ones by name.
  TOracleColumn second, first, hidden_b, hidden_a;
  second.ColPos = 2;
  first.ColPos = 1;
  hidden_b.HiddenColumn = hidden_a.HiddenColumn = true;
  hidden_b.ColName = "SYS_B";
  hidden_a.ColName = "sys_a";
  EXPECT_GT(TOracleColumn::SortColumn(&second, &first), 0);
  EXPECT_EQ(TOracleColumn::SortColumn(&first, &first), 0);
  // In plain character order SYS_B would come before sys_a, because capitals have lower codes. The
  // positive result is only possible when case is ignored.
  EXPECT_GT(TOracleColumn::SortColumn(&hidden_b, &hidden_a), 0) << "names ignoring case";
  EXPECT_GT(TOracleColumn::SortColumn(&hidden_a, &second), 0) << "hidden after visible";
  EXPECT_LT(TOracleColumn::SortColumn(&second, &hidden_a), 0);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Covers the texts of a constraint, the properties that a comparison passes over for keys, indexes
// and users, and the order of grants while they are being loaded.
TEST_F(OracleModelTest, KeyTextsCompareMarksAndGrantOrderOfTheLoader) {
  TOracleConstraint key;
  for (auto [name, expr, dir] : {std::tuple{"A", "", TSortDirection::sdAsc},
                                 std::tuple{"B", "", TSortDirection::sdDesc},
                                 std::tuple{"", "UPPER(C)", TSortDirection::sdAsc}}) {
    auto col = std::make_unique<TOracleConstraintCol>();
    col->ColName = name;
    col->Expression = expr;
    col->SortDir = dir;
    key.Columns().Add(std::move(col));
  }
  // A constraint lists its column names bare, whereas an index puts the same names in double
  // quotes, so the two texts can't be compared with each other.
  EXPECT_EQ(key.DisplayColumns(nullptr, true, true), "A, B DESC, UPPER(C)")
      << "an Oracle key writes no brackets; DESC whatever IgnoreSort says";
  key.ConstraintName = "PK_T";
  key.IndexOwner = "HR";
  // With no table attached, the owner part of the key comes from IndexOwner. The compare name
  // leaves the owner out, so the same key under two owners still matches.
  EXPECT_EQ(key.GetDictName(&key), "PK_T.HR");
  EXPECT_EQ(key.GetCompareName(), "PK_T");

  for (const char* name : {"SystemGeneratedName", "Validated"})
    EXPECT_FALSE(IsCompared(TOracleConstraint(), name)) << name;
  EXPECT_FALSE(IsCompared(TOracleForeignKey(), "Validated"));
  for (const char* name : {"InitialExtent", "MinExtent", "NextExtent", "MaxExtent", "MaxTrans",
                           "Partitions", "Instances", "SysName", "MappedTablespace"})
    EXPECT_FALSE(IsCompared(TOracleIndex(), name)) << name;
  for (const char* name : {"Password", "Permissions"})
    EXPECT_FALSE(IsCompared(TOracleUser(), name)) << name;
  EXPECT_EQ(TOracleUser().ScriptClass(), "TOracleUserScript");
  EXPECT_EQ(TOracleCatalog().ScriptClass(), "TOracleCatalogScript");
  EXPECT_EQ(TOracleIndex().PCTFree, 10);
  EXPECT_EQ(TOracleIndex().IniTrans, 2);

  TOraclePermission on_dept, on_emp;
  on_dept.Owner = on_emp.Owner = "HR";
  on_dept.Name = "DEPT";
  on_emp.Name = "emp";
  EXPECT_LT(TOraclePermission::TempSortPermission(&on_dept, &on_emp), 0) << "by name, case ignored";
  // An object that is not a grant makes the comparison answer 0.
  EXPECT_EQ(TOraclePermission::TempSortPermission(&on_dept, &key), 0);
}

} // namespace
} // namespace orv

namespace orv {

// An index of SQL Server origin, which the table conversion below needs as its source. It adds
// nothing to TIndex except the registered dialect.
class TTSQLOraFakeIndex : public TIndex {
  ORV_CLASS(TTSQLOraFakeIndex, TIndex)
public:
  TTSQLOraFakeIndex() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TTSQLOraFakeIndex, TOrigin::tdboSQLSvr)
void TTSQLOraFakeIndex::DeclareProperties(TClassBuilder<TTSQLOraFakeIndex>&) {}

// A comment as SQL Server keeps it, in an extended property, registered under that dialect so that
// the Oracle class applies its own rules when it takes it over.
class TTSQLOraFakeProperty : public TExtendedProperty {
  ORV_CLASS(TTSQLOraFakeProperty, TExtendedProperty)
public:
  TTSQLOraFakeProperty() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TTSQLOraFakeProperty, TOrigin::tdboSQLSvr)
void TTSQLOraFakeProperty::DeclareProperties(TClassBuilder<TTSQLOraFakeProperty>&) {}

namespace {

std::string FakeDefTranslation(const std::string& Script, TProcessStyle From, TProcessStyle To,
                               const TDataMapList*) {
  auto tag = [](TProcessStyle S) {
    return S == TProcessStyle::psSQLServer ? "SS" : S == TProcessStyle::psMySQL ? "MY"
           : S == TProcessStyle::psOracle  ? "OR"
                                           : "??";
  };
  return std::string(tag(From)) + ">" + tag(To) + ":" + Script;
}

// Definitions go through the translator from the source's dialect and are kept as the mapped
// definition, except a MySQL function's, which stays as it is.
TEST_F(OracleModelTest, DefinitionsAreTranslatedFromTheSourceDialect) {
  // Starts from the services that SetUp installed and adds one entry, which keeps the type lookup
  // working. TearDown removes both.
  TTranslatorServices services = TranslatorServices();
  services.CvtSrcToTgtDef = &FakeDefTranslation;
  SetTranslatorServices(services);
  TTSQLOraFakeColumn sql_source; // any SQL Server object
  TMySQLOraFakeColumn mysql_source; // any MySQL object

  TOracleView view;
  EXPECT_EQ(view.TransStr("select 1", "Definition", &sql_source, Map()), "SS>OR:select 1");
  // The translated text is both returned and kept in MappedDef, so one call has two results to
  // check.
  EXPECT_EQ(view.MappedDef, "SS>OR:select 1");
  TOracleView mysql_view;
  EXPECT_EQ(mysql_view.TransStr("select 2", "Definition", &mysql_source, Map()), "MY>OR:select 2");
  EXPECT_EQ(mysql_view.MappedDef, "MY>OR:select 2");

  TOracleStoredProcedure proc;
  EXPECT_EQ(proc.TransStr("begin null; end", "Definition", &mysql_source, Map()),
            "MY>OR:begin null; end");
  // A MySQL owner is a database name and is dropped for a procedure, while an owner from SQL
  // Server is kept.
  EXPECT_EQ(proc.TransStr("shop", "Owner", &mysql_source, Map()), "");
  EXPECT_EQ(proc.TransStr("dbo", "Owner", &sql_source, Map()), "dbo");

  TOracleUserFunction sql_func, mysql_func;
  EXPECT_EQ(sql_func.TransStr("return 1", "Definition", &sql_source, Map()), "SS>OR:return 1");
  EXPECT_EQ(sql_func.MappedDef, "SS>OR:return 1");
  EXPECT_EQ(mysql_func.TransStr("return 1", "Definition", &mysql_source, Map()), "return 1");
  EXPECT_EQ(mysql_func.MappedDef, "");

  const std::string long_name(40, 'V');
  // The limit of 30 characters is applied to an owner from SQL Server. A view name of 40
  // characters from MySQL passes through whole.
  EXPECT_EQ(view.TransStr(long_name, "Owner", &sql_source, Map()).size(), 30u);
  EXPECT_EQ(mysql_view.TransStr(long_name, "Name", &mysql_source, Map()), long_name);
}

// Comments lose their name and hang on their column or straight on their object; comments on
// constraints and indexes are dropped, and a SQL Server view loses its comments altogether.
TEST_F(OracleModelTest, CommentsFromSQLServerHangOnTheirObjectOrColumn) {
  // Parent and ParentType name what the comment ends up on. For a column comment that is the
  // table, and OwnerName keeps the column; for the others the object itself moves into Parent and
  // OwnerName is emptied. The type word keeps the case it came with, and "column" and "COLUMN" are
  // treated alike.
  struct TCase {
    const char* OwnerType;
    const char* OwnerName;
    const char* Parent;
    const char* ExpectedOwnerName;
    const char* ExpectedParent;
    const char* ExpectedParentType;
    bool Dropped;
  } cases[] = {
      {"column", "Order Date", "orders", "\"Order Date\"", "\"orders\"", "TABLE", false},
      {"COLUMN", "AMOUNT", "ORDERS", "AMOUNT", "ORDERS", "TABLE", false},
      {"table", "Orders", "", "", "\"Orders\"", "table", false},
      {"constraint", "PK_Orders", "Orders", "", "\"PK_Orders\"", "constraint", true},
      {"Index", "IX_Date", "Orders", "", "\"IX_Date\"", "Index", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.OwnerType);
    TTSQLOraFakeProperty source;
    source.PropName = "MS_Description";
    source.PropValue = TVariant(std::string("what it holds"));
    source.OwnerType = c.OwnerType;
    source.OwnerName = c.OwnerName;
    source.Parent = c.Parent;
    source.ParentType = "TABLE";
    TOracleExtendedProperty target;
    ASSERT_TRUE(ConvertObjectProperties(&source, &target, false, Map()));
    EXPECT_EQ(target.PropName, "");
    EXPECT_EQ(target.OwnerName, c.ExpectedOwnerName);
    EXPECT_EQ(target.Parent, c.ExpectedParent);
    EXPECT_EQ(target.ParentType, c.ExpectedParentType);
    // Conversion alone doesn't drop anything. The comment is marked to be left out when it is
    // attached, so AbortCopy can only be read after this call.
    target.SetTableView(nullptr, &source);
    EXPECT_EQ(target.AbortCopy, c.Dropped);
  }
  for (bool from_sql_server : {true, false}) {
    TOracleView view;
    view.Properties().Add(std::make_unique<TOracleExtendedProperty>());
    TTSQLOraFakeColumn sql_source;
    TMySQLOraFakeColumn mysql_source;
    // Both branches are cast to TObject* because the conditional operator needs one common type,
    // and the two column classes don't convert to each other.
    view.SetTableView(nullptr, from_sql_server ? static_cast<TObject*>(&sql_source)
                                               : static_cast<TObject*>(&mysql_source));
    EXPECT_EQ(view.Properties().Count(), from_sql_server ? 0 : 1);
  }
}

// A SQL Server computed column is kept as a hidden column with its expression; sizes follow the
// map row, and a RAW column takes the row's byte length when it is a number.
TEST_F(OracleModelTest, SQLServerComputedColumnsAndMappedSizes) {
  TTSQLOraFakeColumn source;
  source.ColName = "TOTAL";
  source.SetDataType("int");
  source.Computed = true;
  source.SetComputedValue("([PRICE]*[QTY])");
  TOracleColumn target;
  ASSERT_TRUE(ConvertObjectProperties(&source, &target, false, Map()));
  EXPECT_TRUE(target.HiddenColumn);
  EXPECT_TRUE(target.Computed);
  // The expression arrives unchanged, brackets included, unlike a check clause, whose names are
  // rewritten with double quotes.
  EXPECT_EQ(target.ComputedValue(), "([PRICE]*[QTY])");
  TTSQLOraFakeColumn plain;
  plain.SetDataType("int");
  TOracleColumn plain_target;
  ASSERT_TRUE(ConvertObjectProperties(&plain, &plain_target, false, Map()));
  EXPECT_FALSE(plain_target.HiddenColumn);

  TOracleColumn sized;
  TDataItemMap row;
  row.NewName = "number";
  row.NewPrec = 10;
  sized.DataMapItem = row;
  // The map row fixes a precision of 10, which replaces the 5 passed in. The row's scale was left
  // at its default, so the 2 passes through. Once the row is removed, the precision passes through
  // as well.
  EXPECT_EQ(sized.TransInt(5, "Precision", &source, Map()), 10);
  EXPECT_EQ(sized.TransInt(2, "Scale", &source, Map()), 2) << "-2 fixes no scale";
  sized.DataMapItem.reset();
  EXPECT_EQ(sized.TransInt(5, "Precision", &source, Map()), 5);

  struct TRawCase {
    const char* NewMaxSz;
    int Value;
    int ExpectedRaw;
  } raws[] = {{"16", 8, 16}, {"", 8, 8}, {"sixteen", 8, 8}};
  for (const TRawCase& c : raws) {
    SCOPED_TRACE(c.NewMaxSz);
    TOracleColumn raw;
    raw.SetDataType("RAW");
    TDataItemMap raw_row;
    raw_row.NewName = "raw";
    raw_row.NewMaxSz = c.NewMaxSz;
    raw.DataMapItem = raw_row;
    // The return value is ignored because the result of interest is the Raw member, which the call
    // sets as a side effect. "16" replaces the 8, while an empty text or one that is not a number
    // leaves the 8 in force.
    raw.TransInt(c.Value, "RawSize", &source, Map());
    EXPECT_EQ(raw.Raw, c.ExpectedRaw);
  }
}

// A SQL Server table's primary key becomes a constraint with its own index under the key name
// and owner; its other indexes stay, their columns naming the Oracle table.
TEST_F(OracleModelTest, ASQLServerTablesPrimaryKeyBecomesAConstraintWhenTheTableIsCopied) {
  TTSQLOraFakeTable source;
  source.SetName("ORDERS");
  source.SetOwner("SHOP");
  // One primary index and one ordinary index, both with mixed-case names, so that a single table
  // copy shows which one moves to the constraints and how the names are quoted.
  for (const auto& [name, type, column] :
       {std::tuple{"PK_Orders", TIndexType::itPrimary, "OrderID"},
        std::tuple{"IX_Date", TIndexType::itIndex, "Order Date"}}) {
    auto index = std::make_unique<TTSQLOraFakeIndex>();
    index->SetIndexName(name);
    index->IndexType = type;
    auto col = std::make_unique<TConstraintCol>();
    col->ColName = column;
    index->Columns().Add(std::move(col));
    source.Indexes().AddItem(std::move(index));
  }
  TOracleTable table;
  // Copying the table is enough here. The test makes no separate SetTableView call for each index,
  // as the MySQL test does.
  ASSERT_TRUE(ConvertObjectProperties(&source, &table, false, Map()));

  ASSERT_EQ(table.Indexes().Count(), 1);
  auto* kept = dynamic_cast<TOracleIndex*>(table.Indexes()[0]);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->IndexName(), "\"IX_Date\"");
  EXPECT_EQ(kept->IndexOwner, "SHOP");
  auto* kept_col = dynamic_cast<TOracleConstraintCol*>(kept->Columns()[0]);
  ASSERT_NE(kept_col, nullptr);
  EXPECT_EQ(kept_col->ColName, "\"Order Date\"");
  EXPECT_EQ(kept_col->TableOwner, "SHOP");
  EXPECT_EQ(kept_col->TableName, "ORDERS");

  // The quotes are part of the stored name and so also part of the lookup key. A lookup without
  // them would not find the constraint.
  auto* pk = dynamic_cast<TOracleConstraint*>(table.Constraints().GetDict("\"PK_Orders\".SHOP"));
  ASSERT_NE(pk, nullptr);
  EXPECT_EQ(pk->ConstraintName, "\"PK_Orders\"");
  EXPECT_EQ(pk->ConstraintType, TConstraintType::ctPrimary);
  EXPECT_FALSE(pk->Deferrable);
  EXPECT_FALSE(pk->SystemGeneratedName);
  ASSERT_NE(pk->Indexed(), nullptr);
  // The constraint is of primary type, but the index it carries is an ordinary one, so that the
  // key is declared in one place only.
  EXPECT_EQ(pk->Indexed()->IndexType, TIndexType::itIndex);
  auto* pk_col = dynamic_cast<TOracleConstraintCol*>(pk->Indexed()->Columns()[0]);
  ASSERT_NE(pk_col, nullptr);
  EXPECT_EQ(pk_col->ColName, "\"OrderID\"");
  EXPECT_EQ(pk_col->TableName, "ORDERS");
  EXPECT_EQ(pk_col->TableOwner, "SHOP");
  EXPECT_EQ(table.GetPKCons(), pk);
}

// A foreign key from another dialect names its referenced table by that table's name and
// owner, and remembers the name shown for it.
TEST_F(OracleModelTest, AForeignKeyFromAnotherDialectNamesItsReferencedTable) {
  TBaseTable dept;
  dept.SetName("DEPT");
  dept.SetOwner("HR");
  TForeignKey source;
  source.KeyName = "FK_EMP_DEPT";
  // The source only points at the referenced table, so dept must live until the key has been
  // attached below.
  source.RefTable = &dept;
  TOracleForeignKey target;
  ASSERT_TRUE(ConvertObjectProperties(&source, &target, false, Map()));
  // The first step records just the display name. The real name and owner are filled in by
  // SetTableView, which also sets FKTable to the table that holds the key, so RefTableName is
  // checked only after that call.
  EXPECT_EQ(target.InternalRefTableName, dept.DisplayName());
  TOracleTable emp;
  target.SetTableView(&emp, &source);
  EXPECT_EQ(target.RefTableName, "DEPT");
  EXPECT_EQ(target.RefTableOwner, "HR");
  EXPECT_EQ(target.FKTable, &emp);
}

} // namespace
} // namespace orv
