// The PostgreSQL schema model: every registered class round-trips through a file, the schema
// root holds the PostgreSQL classes, and display names and sort values keep overloads apart.

#include "model/model_test_support.h"

#include "model/postgres/pg_classes.h"
#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_grant.h"
#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_objects.h"
#include "model/postgres/pg_model_routines.h"
#include "model/postgres/pg_model_sequence.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_model_triggers.h"
#include "model/postgres/pg_model_type.h"
#include "model/postgres/pg_model_view.h"
#include "model/postgres/pg_schema_model.h"

#include "model/constraint_col.h"
#include "model/user.h"

#include "core/class_registry.h"
#include "core/pf_xml.h"
#include "model/file_schema.h"
#include "support/compare_marks.h"

#include <algorithm>
#include <vector>

namespace orv {
namespace {

// Names the classes that registration must provide. The order here is free, since the test sorts a
// copy, but a new TPostgreSQL class has to be added or the comparison fails.
const std::vector<std::string> kPostgreSQLClasses = {
    "TPostgreSQLModelSchema",   "TPostgreSQLModelGrant",      "TPostgreSQLModelColumn",
    "TPostgreSQLModelConstraint", "TPostgreSQLModelForeignKey", "TPostgreSQLModelIndex",
    "TPostgreSQLModelSequence", "TPostgreSQLModelView",       "TPostgreSQLModelFunction",
    "TPostgreSQLModelProcedure", "TPostgreSQLModelTrigger",   "TPostgreSQLModelEventTrigger",
    "TPostgreSQLModelRule",     "TPostgreSQLModelType",       "TPostgreSQLModelExtension",
    "TPostgreSQLModelPolicy",   "TPostgreSQLModelRole",       "TPostgreSQLModelTable",
    "TPostgreSQLSchemaModel"};

// Registers the PostgreSQL classes before each test, after the base fixture has set itself up, so
// tests can look classes up by name.
class PostgreSQLSchemaModelTest : public test::TModelTest {
protected:
  void SetUp() override {
    TModelTest::SetUp();
    RegisterPostgreSQLClasses();
  }
};

// Gives the property names in the order PublishedProperties returns them; the tests below rely on
// that order when they check the last entries.
std::vector<std::string> PublishedNames(const TClass& Class) {
  std::vector<std::string> names;
  for (const TPropInfo* p : Class.PublishedProperties())
    names.push_back(p->Name());
  return names;
}

TEST_F(PostgreSQLSchemaModelTest, EveryRegisteredClassSurvivesASaveAndALoad) {
  std::vector<std::string> registered;
  // Matching the prefix at position 0 leaves out classes of other families, which may be
  // registered as well.
  for (const std::string& name : RegisteredClassNames())
    if (name.rfind("TPostgreSQL", 0) == 0)
      registered.push_back(name);
  std::vector<std::string> expected = kPostgreSQLClasses;
  std::sort(expected.begin(), expected.end());
  // Only the expected list was sorted, so this also requires RegisteredClassNames to return its
  // names in sorted order.
  EXPECT_EQ(registered, expected);
  for (const std::string& name : registered) {
    SCOPED_TRACE(name);
    const TClass& cls = GetClass(name);
    ASSERT_TRUE(cls.CanCreate());
    // A class is also found without its leading T: PostgreSQLModelTable resolves to the very class
    // object of TPostgreSQLModelTable.
    EXPECT_EQ(ResolveClassName(name.substr(1)), &cls);
    test::ExpectRoundTrip(cls, File(name + ".xml"));
  }
}

TEST_F(PostgreSQLSchemaModelTest, PublishedPropertiesKeepTheirOrder) {
  const std::vector<std::string> schema = PublishedNames(TPostgreSQLSchemaModel::StaticClass());
  // Only the last 13 names are pinned, so properties that come before them may change without
  // touching this test. The list must hold at least 13, or the iterator would start before its
  // beginning.
  const std::vector<std::string> tail(schema.end() - 13, schema.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Tables", "Views", "Procedures", "Functions",
                                            "Schemas", "Sequences", "UDTs", "Roles", "Extensions",
                                            "Rules", "DDLTriggers", "ViewDependenciesLoaded",
                                            "ComplexDependencyList"}));

  // A redeclared definition keeps the inherited place; the type's holds its own text.
  const std::vector<std::string> trigger = PublishedNames(TPostgreSQLModelTrigger::StaticClass());
  // A count of 1 shows that the redeclared property replaces the inherited one; a second entry
  // would put Definition in the list twice.
  EXPECT_EQ(std::count(trigger.begin(), trigger.end(), "Definition"), 1);
  EXPECT_EQ(trigger.back(), "EnabledMode");
  TPostgreSQLModelType type;
  // Two different texts are stored so that the checks can tell which one the published property
  // reads. It gives the type's own text, while the Definition() accessor still returns the
  // inherited one.
  type.SetDefinition("inherited");
  type.SetTypeDefinition("CREATE TYPE s.t AS ENUM ('a')");
  const TPropInfo* definition = TPostgreSQLModelType::StaticClass().FindPublished("Definition");
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->GetStr(type), "CREATE TYPE s.t AS ENUM ('a')");
  EXPECT_EQ(type.Definition(), "inherited");

  const std::vector<std::string> sequence =
      PublishedNames(TPostgreSQLModelSequence::StaticClass());
  // As with the schema, only the tail is compared, here 16 names from StartValue to Permissions.
  EXPECT_EQ(std::vector<std::string>(sequence.end() - 16, sequence.end()),
            (std::vector<std::string>{"StartValue", "Increment", "Minimum", "Maximum",
                                      "isCycling", "isCached", "CacheSize", "SysType",
                                      "UserType", "Size", "RoleOwner", "OwnedTableOwner",
                                      "OwnedTableName", "OwnedColumnName", "OwnershipKind",
                                      "Permissions"}));
}

// Grants live only in the permission lists of the objects they are on: a snapshot that left
// the lists out would lose every privilege of the database.
TEST_F(PostgreSQLSchemaModelTest, GrantsAreKeptInSnapshotsOfEveryObjectThatHoldsThem) {
  const TClass* const classes[] = {
      &TPostgreSQLModelSchema::StaticClass(),    &TPostgreSQLModelTable::StaticClass(),
      &TPostgreSQLModelView::StaticClass(),      &TPostgreSQLModelSequence::StaticClass(),
      &TPostgreSQLModelFunction::StaticClass(),  &TPostgreSQLModelProcedure::StaticClass(),
      &TPostgreSQLModelType::StaticClass()};
  for (const TClass* cls : classes) {
    SCOPED_TRACE(cls->Name());
    const std::vector<std::string> names = PublishedNames(*cls);
    ASSERT_FALSE(names.empty());
    // Permissions must be present and also come last, so a property published after it in one of
    // these classes fails here.
    EXPECT_EQ(names.back(), "Permissions");
  }
}

// The order of views is the catalog's dependency rows, which nothing reads back from the view
// texts: a snapshot keeps them, the reader ties them to the objects read with them, and a row
// whose object the file (or a filter) left out goes.
TEST_F(PostgreSQLSchemaModelTest, SnapshotsKeepTheViewDependencyRows) {
  auto schema = std::make_unique<TPostgreSQLSchemaModel>();
  EXPECT_FALSE(schema->ComplexDependencyList().IsVisible) << "no list of the schema tree";
  // Owner and name are set before the list takes the object, as Object is empty after the move.
  // All objects share the owner s, which gives the qualified names such as s.t used in the rows.
  auto add = [](TBaseList& List, std::unique_ptr<TBaseObject> Object, const char* Name) {
    Object->SetOwner("s");
    Object->SetName(Name);
    List.Add(std::move(Object));
  };
  add(schema->Tables(), std::make_unique<TPostgreSQLModelTable>(), "t");
  add(schema->Views(), std::make_unique<TPostgreSQLModelView>(), "a");
  add(schema->Views(), std::make_unique<TPostgreSQLModelView>(), "b");
  // Rows are filled with names only. The object pointers checked after the load therefore have to
  // come from reading the file back.
  auto row = [&](const char* Referencing, const char* Referenced) {
    auto dependency = std::make_unique<TDependency>();
    dependency->ReferencingName = Referencing;
    dependency->ReferencedName = Referenced;
    schema->ComplexDependencyList().Add(std::move(dependency));
  };
  // View b depends on a, and a on table t. No list holds s.gone, so of these three rows the third
  // must vanish and two remain.
  row("s.a", "s.t");
  row("s.b", "s.a");
  row("s.gone", "s.a");
  schema->ViewDependenciesLoaded = true;

  // Saves the schema inside a file header, loads that file into a second header and hands back the
  // schema found there. The original is owned by the parameter and is freed when the lambda
  // returns, so callers can only compare against the loaded copy.
  auto read_back = [this](std::unique_ptr<TPostgreSQLSchemaModel> Schema, const char* Name) {
    TFileSchema header;
    header.SetSchemaRef(Schema.get());
    const auto file = File(Name);
    EXPECT_TRUE(header.Save(file)) << header.ErrorMsg;
    TFileSchema read;
    TPFXML xml;
    EXPECT_TRUE(xml.LoadObjectFromFile("Snapshot", file, &read)) << xml.LastError();
    std::unique_ptr<TSchema> taken = read.TakeSchema();
    // Ownership passes to the new pointer only when the cast succeeds. If it fails, taken still
    // frees the schema and the caller gets null, which its ASSERT_NE catches.
    auto* back = dynamic_cast<TPostgreSQLSchemaModel*>(taken.get());
    EXPECT_NE(back, nullptr);
    if (back) {
      taken.release();
      // This runs before the schema is returned, so the callers' checks on dropped rows and object
      // links see the state after cleanup.
      back->SnapshotLoad_Cleanup();
    }
    return std::unique_ptr<TPostgreSQLSchemaModel>(back);
  };
  // schema is null from here on. The row lambda captured it by reference and must not be called
  // again.
  std::unique_ptr<TPostgreSQLSchemaModel> back = read_back(std::move(schema), "deps.xml");
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->ViewDependenciesLoaded);
  // Fatal on a mismatch, because the lines below index entries 0 and 1.
  ASSERT_EQ(back->ComplexDependencyList().Count(), 2) << "the row of a view not kept goes";
  auto* first = dynamic_cast<TDependency*>(back->ComplexDependencyList()[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ReferencingName, "s.a");
  // The pointers are compared with entries of the loaded schema's own lists, so a matching name
  // alone is not enough. View a is at index 0 because it was added before b.
  EXPECT_EQ(first->ReferencingObject, back->Views()[0]);
  EXPECT_EQ(first->ReferencedObject, back->Tables()[0]);
  auto* second = dynamic_cast<TDependency*>(back->ComplexDependencyList()[1]);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->ReferencedObject, back->Views()[0]);

  // A file written before the rows were kept says nothing about the order of its views.
  auto older = std::make_unique<TPostgreSQLSchemaModel>();
  // The flag keeps its default and no rows are added, so the loaded schema must report the
  // dependencies as not loaded. That is different from a loaded list that happens to be empty.
  add(older->Views(), std::make_unique<TPostgreSQLModelView>(), "a");
  std::unique_ptr<TPostgreSQLSchemaModel> old_back = read_back(std::move(older), "old.xml");
  ASSERT_NE(old_back, nullptr);
  EXPECT_FALSE(old_back->ViewDependenciesLoaded);
  EXPECT_TRUE(old_back->ComplexDependencyList().Empty());
}

TEST_F(PostgreSQLSchemaModelTest, ListsHoldThePostgreSQLClasses) {
  TPostgreSQLSchemaModel schema;
  EXPECT_EQ(schema.GetSchemaType(), TLoadType::ltPostgres);
  EXPECT_EQ(schema.SchemaLevel(), 0);
  // Pairs each list with the class it must store. The comparison is by address of the class
  // object, so a list set up with a base class fails even though it could hold the same objects.
  const struct {
    TBaseList* List;
    const TClass& Store;
  } lists[] = {
      {&schema.Tables(), TPostgreSQLModelTable::StaticClass()},
      {&schema.Views(), TPostgreSQLModelView::StaticClass()},
      {&schema.Sequences(), TPostgreSQLModelSequence::StaticClass()},
      {&schema.Functions(), TPostgreSQLModelFunction::StaticClass()},
      {&schema.Procedures(), TPostgreSQLModelProcedure::StaticClass()},
      {&schema.UDTs(), TPostgreSQLModelType::StaticClass()},
      {&schema.Roles(), TPostgreSQLModelRole::StaticClass()},
      {&schema.DDLTriggers(), TPostgreSQLModelEventTrigger::StaticClass()},
      {&schema.Schemas(), TPostgreSQLModelSchema::StaticClass()},
      {&schema.Extensions(), TPostgreSQLModelExtension::StaticClass()},
      {&schema.Rules(), TPostgreSQLModelRule::StaticClass()},
      {&schema.Users(), TBaseUser::StaticClass()},
  };
  for (const auto& l : lists) {
    SCOPED_TRACE(l.List->ListName);
    EXPECT_EQ(&l.List->StoreClass(), &l.Store);
  }
  // Searching by object type must give the schema's own list object, not a copy, hence the
  // comparison of addresses.
  EXPECT_EQ(schema.GetSearchList(TObjectType::otRule), &schema.Rules());
  EXPECT_EQ(schema.GetSearchList(TObjectType::otTable), &schema.Tables());

  TPostgreSQLModelTable table;
  EXPECT_EQ(&table.Columns().StoreClass(), &TPostgreSQLModelColumn::StaticClass());
  // Columns() and GetColList() are separate ways to the columns, so both are checked for the
  // PostgreSQL column class.
  EXPECT_EQ(&table.GetColList().StoreClass(), &TPostgreSQLModelColumn::StaticClass());
  EXPECT_EQ(&table.GetIndexList().StoreClass(), &TPostgreSQLModelIndex::StaticClass());
  EXPECT_EQ(&table.CheckConstraints().StoreClass(), &TPostgreSQLModelConstraint::StaticClass());
  EXPECT_EQ(&table.ForeignKeys().StoreClass(), &TPostgreSQLModelForeignKey::StaticClass());
  EXPECT_EQ(&table.Permissions().StoreClass(), &TPostgreSQLModelGrant::StaticClass());
  EXPECT_EQ(&table.Policies().StoreClass(), &TPostgreSQLModelPolicy::StaticClass());
  table.SetTableView(&schema, nullptr);
  EXPECT_EQ(table.ParentSchema, &schema);
  TBaseTable other;
  // Passing a plain table leaves the earlier parent in place; it neither replaces the schema nor
  // clears it.
  table.SetTableView(&other, nullptr);
  EXPECT_EQ(table.ParentSchema, &schema) << "only a schema becomes the parent";

  TPostgreSQLModelIndex index;
  EXPECT_EQ(&index.Columns().StoreClass(), &TConstraintCol::StaticClass());
  EXPECT_EQ(index.ColumnQuoting, db::TDbProvider::dpPostgres);

  // The objects from here on are freshly constructed, so these checks pin default values. A role
  // starts with inherited privileges on and a connection limit of -1, and a grant with protect
  // type 205.
  TPostgreSQLModelEventTrigger event;
  EXPECT_EQ(event.ObjectType(), TObjectType::otDDLTrigger);
  EXPECT_EQ(event.TriggerOwner, TTriggerOwner::toDB);
  EXPECT_TRUE(event.HasExtDef());
  TPostgreSQLModelRole role;
  EXPECT_TRUE(role.InheritPrivileges);
  EXPECT_EQ(role.ConnectionLimit, -1);
  EXPECT_EQ(TPostgreSQLModelGrant().ProtectType, 205);
}

TEST_F(PostgreSQLSchemaModelTest, ImagesAndSchemaNames) {
  TPostgreSQLSchemaModel schema;
  // Names are matched without regard to case, so Schemas and schemas both give 23. A name with no
  // image, here Policies, gives -1.
  const struct {
    std::string Name;
    int Image;
  } images[] = {{"Tables", 0},     {"Rules", 6},       {"Schemas", 23}, {"schemas", 23},
                {"Sequences", 30}, {"extensions", 31}, {"Policies", -1}};
  for (const auto& i : images) {
    SCOPED_TRACE(i.Name);
    EXPECT_EQ(schema.ListImageIndex(i.Name), i.Image);
  }
  // The repeated a is there to be merged, while b and B differ only in case and must both stay.
  for (const char* name : {"b", "a", "a", "B"}) {
    auto item = std::make_unique<TPostgreSQLModelSchema>();
    item->SetName(name);
    schema.Schemas().Add(std::move(item));
  }
  // Four schemas give three names. Capitals sort before small letters, so B comes ahead of a.
  EXPECT_EQ(schema.GetSchemaList()->CommaText(), "B,a,b");
}

TEST_F(PostgreSQLSchemaModelTest, DisplayNamesAndSortValues) {
  // The same grant is checked twice: first without a column, then with column x and protect type
  // 204. The column adds "(x)" and 204 adds the grant option text, which the default type does not
  // show.
  TPostgreSQLModelGrant grant;
  grant.User = "r";
  grant.PrivilegeName = "SELECT";
  EXPECT_EQ(grant.DisplayName(), "r SELECT");
  grant.Column = "x";
  grant.ProtectType = 204;
  EXPECT_EQ(grant.DisplayName(), "r SELECT (x) WITH GRANT OPTION");
  EXPECT_EQ(grant.SortValue(), grant.DisplayName());
  // Two grants that differ only in who granted them are not reported as different.
  EXPECT_FALSE(IsCompared(grant, "GrantorName"));

  // Two overloads share name and owner and differ only in their arguments, so both the display
  // name and the sort value have to include these.
  TPostgreSQLModelFunction by_int, by_text;
  for (auto* f : {&by_int, &by_text}) {
    f->SetName("f");
    f->SetOwner("s");
  }
  by_int.IdentityArguments = "integer";
  by_text.IdentityArguments = "text";
  EXPECT_EQ(by_int.DisplayName(), "s.f(integer)");
  // The sort value puts the name first and the owner last, so functions order by name before
  // schema, unlike the display name s.f(integer).
  EXPECT_EQ(by_int.SortValue(), "f(integer) s");
  EXPECT_NE(by_int.DisplayName(), by_text.DisplayName());
  EXPECT_NE(by_int.SortValue(), by_text.SortValue());
  TPostgreSQLModelProcedure procedure;
  procedure.SetName("p");
  // With no owner set there is no leading dot, and a routine without arguments still shows its
  // empty parentheses.
  EXPECT_EQ(procedure.DisplayName(), "p()");

  TPostgreSQLModelRule rule;
  rule.SetName("r1");
  // A rule is named through its relation: schema s, relation t and rule r1 give s.t.r1, which
  // keeps rules of the same name on different tables apart.
  rule.RelationSchema = "s";
  rule.RelationName = "t";
  EXPECT_EQ(rule.DisplayName(), "s.t.r1");
  EXPECT_EQ(rule.SortValue(), "s.t.r1");
  EXPECT_EQ(rule.ObjectType(), TObjectType::otRule);

  TPostgreSQLModelPolicy policy;
  policy.SetName("p1");
  policy.SetOwner("s");
  // The owner s is set but does not appear, so a policy sorts by its name alone.
  EXPECT_EQ(policy.SortValue(), "p1");

  // These role properties are left out of comparisons, so a difference in one of them alone does
  // not make two roles differ.
  for (const char* name : {"AppRole", "DefaultSchema", "Password", "Users", "Definition"})
    EXPECT_FALSE(IsCompared(TPostgreSQLModelRole(), name)) << name;
  for (const char* name :
       {"TriggerType", "TriggerOwner", "OwnerFound", "Enabled", "OwnerOwner", "OwnerName"})
    EXPECT_FALSE(IsCompared(TPostgreSQLModelEventTrigger(), name)) << name;

  TPostgreSQLModelColumn column;
  // The raw size is held apart from the displayed one: storing 40 leaves the Size() text empty.
  column.SetRawSize(40);
  EXPECT_EQ(column.RawSize(), 40);
  EXPECT_EQ(column.Size(), "");
}

} // namespace
} // namespace orv
