// The SQL Server engine's changed objects, type changes, changed views and full-text objects:
// the requests each change asks for, and the alert an operation raises when it stops.

#include "sqlsvr_engine_ops_fixture.h"

#include "script/sqlserver/sqlsvr_engine_parts.h"

#include "model/extended_property.h"
#include "model/sqlserver/sql_assembly.h"
#include "model/sqlserver/sql_default_rule.h"
#include "model/sqlserver/sql_diagram.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_role.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_permission.h"
#include "model/sqlserver/sql_security.h"
#include "model/sqlserver/sql_user.h"
#include "model/sqlserver/sql_udt.h"
#include "model/sqlserver/sql_view.h"
#include <algorithm>

namespace orv::test {
namespace {

using S = TObjectStatus;

TEST(SqlSvrEngineObjects, OwnerAndFieldChangesAlterInPlace) {
  struct TCase {
    const char* Name;
    const char* Fields;
    bool Definition;
    TStrings Rows;
  };
  const std::string auth = "tdNone|tdCreateAuth dbo.p -> dbo.p";
  const std::string alter = "tdNone|tdAlterDefObject dbo.p -> dbo.p";
  const TCase cases[] = {
      {"owner only", "Principal,", false, {auth}},
      {"owner and a setting", "Principal,Encrypted,", false, {auth, alter}},
      // The definition step already asked for the alter; it is not asked twice.
      {"owner and definition", "Principal,Encrypted,", true, {alter, auth}},
      {"setting only", "Encrypted,", false, {alter}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TEngineOpsFixture<> f;
    auto* source = AddNamed<TSQL2005StoredProcedure>(f.Source->Procedures(), "dbo", "p");
    auto* target = AddNamed<TSQL2005StoredProcedure>(f.Target->Procedures(), "dbo", "p");
    source->SetPrincipal("alice");
    target->SetPrincipal("bob");
    source->SetHasExtDef(true);
    TCompareResult& result = f.Result(source, target, S::osModified, c.Fields);
    // With the definition flag set, the alter comes before the owner row; without it the owner row
    // comes first. For the same two fields, Principal and Encrypted, the order therefore tells
    // which step asked for the alter.
    result.DefinitionModified = c.Definition;
    f.Run().ScriptModifiedObject(result, false);
    EXPECT_EQ(f.Rows(), c.Rows);
  }
}

TEST(SqlSvrEngineObjects, ChangesThatCannotBeAlteredRecreate) {
  struct TCase {
    const char* Name;
    const char* Fields;
    bool Native;
    bool SystemTarget;
  };
  const TCase cases[] = {
      {"execute as, any case", "ExecuteAs,", false, false},
      {"natively compiled", "Encrypted,", true, false},
      {"system object only in the target", "Encrypted,", false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TEngineOpsFixture<> f;
    auto* source = AddNamed<TSQL2014StoredProcedure>(f.Source->Procedures(), "dbo", "p");
    auto* target = AddNamed<TSQL2014StoredProcedure>(f.Target->Procedures(), "dbo", "p");
    // In the second and third case the changed field is Encrypted, which alone leads to an alter
    // in the test above. What turns it into a drop and create is the flag set here on the source,
    // or the one set on the target below, each on one side only.
    source->NativeCompile = c.Native;
    target->SetSystemObject(c.SystemTarget);
    f.Run().ScriptModifiedObject(f.Result(source, target, S::osModified, c.Fields), false);
    EXPECT_EQ(f.Rows(), (TStrings{"tdDropObject|tdNone dbo.p -> dbo.p",
                                  "tdNone|tdCreateObject dbo.p -> dbo.p"}));
  }
}

// A memory-optimised table type cannot be altered: it is dropped and created again. A view whose
// schema binding changed is dropped and created although only a sub-item changed, and its
// sub-items still take their own requests.
TEST(SqlSvrEngineObjects, MemoryTableTypesRecreateAndRebindingViewsKeepTheirSubItems) {
  {
    TEngineOpsFixture<> f;
    // These tables are added to no schema: the result is given their addresses, so they must live
    // until the run is over. Memory optimisation is set on the source alone, which is enough to
    // rule out an alter.
    TUDTTable source;
    source.SetOwner("dbo");
    source.SetName("tt");
    source.IsMemoryOpt = true;
    TUDTTable target;
    target.SetOwner("dbo");
    target.SetName("tt");
    f.Run().ScriptModifiedObject(f.Result(&source, &target, S::osModified),
                                 false);
    EXPECT_EQ(f.Rows(), (TStrings{"tdDropObject|tdNone dbo.tt -> dbo.tt",
                                  "tdNone|tdCreateObject dbo.tt -> dbo.tt"}));
  }
  TEngineOpsFixture<> f;
  auto* source = AddNamed<TSQL2012View>(f.Source->Views(), "dbo", "v");
  auto* target = AddNamed<TSQL2012View>(f.Target->Views(), "dbo", "v");
  source->SchemaBound = true;
  TSQL2005Permission grant;
  grant.User = "clerk";
  grant.ActionName = "SELECT";
  TCompareResult& result = f.Result(source, target);
  // The result reports a sub-item change and no changed definition, so the drop and create of the
  // view come from SchemaBound, which just the source sets here.
  result.SubPropertyModified = true;
  // osDeleted goes with an item that exists in the source alone, and it leads to a create.
  // osAdded, used in later tests with a null source, leads to a drop. Mixing them up would turn a
  // grant into its removal.
  AddSub(result, "Permissions", &grant, nullptr, S::osDeleted);
  f.Run().ScriptModifiedObject(result, false);
  const TStrings rows = f.Rows();
  // Stops the test when rows are missing, because the next lines index the first three. A minimum
  // instead of an exact count leaves room for further rows after the permission.
  ASSERT_GE(rows.size(), 3u) << ::testing::PrintToString(rows);
  EXPECT_EQ(rows[0], "tdDropView|tdNone -> dbo.v");
  EXPECT_EQ(rows[1], "tdNone|tdCreateView dbo.v");
  EXPECT_EQ(rows[2].rfind("tdNone|tdCreatePerm ", 0), 0u) << rows[2];
}

TEST(SqlSvrEngineObjects, AssemblyIsAlteredOnceOrRecreatedWithItsRoutines) {
  TEngineOpsFixture<> f;
  auto* source = AddNamed<TAssembly>(f.Source->Assemblies(), "", "Tools");
  auto* target = AddNamed<TAssembly>(f.Target->Assemblies(), "", "Tools");
  // They form two pairs, so two files of one assembly are modified, and still a single alter row
  // is expected: the request is made once for the assembly.
  TAssemblyFile files[4];
  TCompareResult& result = f.Result(source, target);
  AddSub(result, "Files", &files[0], &files[1], S::osModified);
  AddSub(result, "Files", &files[2], &files[3], S::osModified);
  f.Run().ScriptModifiedObject(result, false);
  EXPECT_EQ(f.Rows(), TStrings{"tdNone|tdAlterAssembly ?@Tools -> ?@Tools"});

  // Without AllowAssemblyAlter a new definition re-creates the assembly and what it implements.
  TEngineOpsFixture<> g;
  auto* gs = AddNamed<TAssembly>(g.Source->Assemblies(), "", "Tools");
  auto* gt = AddNamed<TAssembly>(g.Target->Assemblies(), "", "Tools");
  gs->SetHasExtDef(true);
  // clr_p refers to tools while the assembly is Tools, so the link ignores case. It exists on both
  // sides and can come back; plain_p, in the target with no assembly set, must get no row.
  for (TSQL2019Schema* schema : {g.Source, g.Target})
    AddNamed<TSQL2005StoredProcedure>(schema->Procedures(), "dbo", "clr_p")->Assembly = "tools";
  AddNamed<TSQL2005StoredProcedure>(g.Target->Procedures(), "dbo", "plain_p");
  TCompareResult& changed = g.Result(gs, gt);
  changed.DefinitionModified = true;
  g.ScriptOptions().AllowAssemblyAlter = false;
  g.Run().ScriptModifiedObject(changed, false);
  // SQL Server refuses to drop an assembly that a routine still refers to, so clr_p has to go down
  // along with Tools and be created anew.
  EXPECT_EQ(g.Rows(), (TStrings{"tdDropObject|tdNone -> dbo.clr_p", "tdNone|tdCreateObject dbo.clr_p",
                                "tdDropAssembly|tdNone -> Tools", "tdNone|tdCreateAssembly Tools"}));
}

TEST(SqlSvrEngineObjects, ApplicationRoleWithOnlyANewDefaultSchema) {
  TEngineOpsFixture<> f;
  auto* source = AddNamed<TSQL2005Role>(f.Source->Roles(), "", "app");
  auto* target = AddNamed<TSQL2005Role>(f.Target->Roles(), "", "app");
  source->AppRole = target->AppRole = true;
  // The one difference between the roles: the target's default schema is left unset. No changed
  // field is named, so the sub-property flag below is what reports the change, and one alter
  // covers it.
  source->DefaultSchema = "sales";
  TCompareResult& result = f.Result(source, target);
  result.SubPropertyModified = true;
  f.Run().ScriptModifiedObject(result, false);
  EXPECT_EQ(f.Rows(), TStrings{"tdNone|tdAlterCommon app -> app"});
}

TEST(SqlSvrEngineObjects, FunctionsRecreateForClrAndAlterOtherwise) {
  struct TCase {
    const char* Name;
    TFunctionType Kind;
    bool DropAndRecreate;
    TStrings Rows;
  };
  const std::string alter = "tdNone|tdAlterDefObject dbo.f -> dbo.f";
  const TStrings recreate = {"tdDropObject|tdNone dbo.f -> dbo.f",
                             "tdNone|tdCreateObject dbo.f -> dbo.f"};
  // The second and third case have the same kind of function and the same texts; the option alone
  // turns the alter into a drop and create. The first case needs no option, because a CLR function
  // is re-created by its kind.
  const TCase cases[] = {
      {"CLR scalar", TFunctionType::ftCLRScalar, false, recreate},
      {"T-SQL, same header", TFunctionType::ftScalar, false, {alter}},
      {"T-SQL under DropAndRecreateObjects", TFunctionType::ftScalar, true, recreate},
  };
  const std::string text = "CREATE FUNCTION dbo.f() RETURNS int AS BEGIN RETURN 1 END";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TEngineOpsFixture<> f;
    auto* source = AddNamed<TSQL2008UserFunction>(f.Source->Functions(), "dbo", "f");
    auto* target = AddNamed<TSQL2008UserFunction>(f.Target->Functions(), "dbo", "f");
    source->FunctionType = target->FunctionType = c.Kind;
    source->SetHasExtDef(true);
    source->SetDefinition(text);
    // A trailing space makes the two definitions differ while the header stays the same, so the
    // change can be altered in place.
    target->SetDefinition(text + " ");
    f.ScriptOptions().DropAndRecreateObjects = c.DropAndRecreate;
    TCompareResult& result = f.Result(source, target);
    result.DefinitionModified = true;
    f.Run().ScriptModifiedFunction(result);
    EXPECT_EQ(f.Rows(), c.Rows);
  }
}

TEST(SqlSvrEngineObjects, AnOperationThatStopsNamesTheObjectInAnAlert) {
  TEngineOpsFixture<> f;
  auto* source = AddNamed<TSQL2008UserFunction>(f.Source->Functions(), "dbo", "f");
  auto* target = AddNamed<TSQL2008UserFunction>(f.Target->Functions(), "dbo", "f");
  TSQL2008UDT type_s, type_t;
  TCompareResult& result = f.Result(source, target);
  // A type change under a function result is no pair of types: the type step refuses it.
  AddSub(result, "Types", &type_s, &type_t, S::osModified);
  // The call is expected to return normally: the failure of the step ends up as an alert and is
  // not thrown to the caller, which would fail this test.
  f.Run().ScriptModifiedFunction(result);
  const TStrings alerts = f.Alerts();
  ASSERT_EQ(alerts.size(), 1u);
  // The alert is checked in three parts: severity with the common header, the object being
  // scripted, and the reason the step gave. The wording between them is left open.
  EXPECT_NE(alerts[0].find("esBad " + std::string(kEngineStepFailedHeader)), std::string::npos);
  EXPECT_NE(alerts[0].find("dbo.f"), std::string::npos) << alerts[0];
  EXPECT_NE(alerts[0].find("Cannot have null UDTs for alter script"), std::string::npos);
}

TEST(SqlSvrEngineObjects, DiagramIsRecreatedOnlyWhenItsDataOrVersionDiffers) {
  for (const bool differs : {false, true}) {
    SCOPED_TRACE(differs);
    TEngineOpsFixture<> f;
    auto* source = AddNamed<TDiagram>(f.Source->Diagrams(), "", "d");
    auto* target = AddNamed<TDiagram>(f.Target->Diagrams(), "", "d");
    source->DSRefData = target->DSRefData = "0xD0CF";
    // The data is equal on both sides, so the version decides: in the second round the target has
    // 2 and the source has none set, which gives a drop and a create; the first round gives no row
    // at all.
    target->Version = differs ? "2" : "";
    f.Run().ScriptModifiedDiagram(f.Result(source, target));
    const TStrings recreate = {"tdDropObject|tdNone -> d", "tdNone|tdCreateObject d"};
    EXPECT_EQ(f.Rows(), differs ? recreate : TStrings{});
  }
}

TEST(SqlSvrEngineObjects, RecreatedDefaultUnbindsAndRebindsItsColumns) {
  TEngineOpsFixture<> f;
  auto* source = AddNamed<TSQLDefault>(f.Source->Defaults(), "dbo", "zero");
  auto* target = AddNamed<TSQLDefault>(f.Target->Defaults(), "dbo", "zero");
  for (TSQL2019Schema* schema : {f.Source, f.Target}) {
    // Both columns name the default zero, but the second has it from the owner sales. It must not
    // be touched when dbo.zero is re-created, so the match needs owner and name together.
    TSQL2017Table* table = SqlTable(*schema, "dbo", "prices", {"bound", "other"});
    SqlCol(*table, 0)->SetDefaultName("zero");
    SqlCol(*table, 0)->SetDefaultOwner("dbo");
    SqlCol(*table, 1)->SetDefaultName("zero");
    SqlCol(*table, 1)->SetDefaultOwner("sales");
  }
  f.Run().ScriptModifiedObject(f.Result(source, target), true);
  // A default that is still bound cannot be dropped in SQL Server, so the column has to lose its
  // binding first and get it back afterwards. These rows sit in the Protected lists, apart from
  // the object's own rows.
  EXPECT_EQ(f.Protected(true), TStrings{"tdDropDefault|tdNone -> bound@dbo.prices"});
  EXPECT_EQ(f.Protected(false), TStrings{"tdNone|tdBindDefault bound@dbo.prices"});
  EXPECT_EQ(f.Rows(), (TStrings{"tdDropObject|tdNone dbo.zero -> dbo.zero",
                                "tdNone|tdCreateObject dbo.zero -> dbo.zero"}));
}

TEST(SqlSvrEngineObjects, NewLoginSubItemAsksForASchemaNamedAfterIt) {
  TEngineOpsFixture<> f;
  // Already in the target, so the login known needs no schema of its own; fresh has none there and
  // gets one. older has the status osAdded and asks for nothing.
  AddNamed<TDBSchema>(f.Target->Schemas(), "", "known");
  auto* source = AddNamed<TDBSchema>(f.Source->Schemas(), "", "sales");
  auto* target = AddNamed<TDBSchema>(f.Target->Schemas(), "", "sales");
  TSQLLogin fresh, known, older;
  fresh.SetName("fresh");
  known.SetName("known");
  TCompareResult& result = f.Result(source, target);
  AddSub(result, "Logins", &fresh, nullptr, S::osDeleted);
  AddSub(result, "Logins", &known, nullptr, S::osDeleted);
  AddSub(result, "Logins", &older, &older, S::osAdded);
  f.Run().ScriptModifiedSchema(result, false);
  f.Run().ScriptNewSchemas();
  EXPECT_EQ(f.Rows(), TStrings{"tdNone|tdCreateSpecialSchema fresh.NA"});
}

// ---- Types and views ----------------------------------------------------------------------------

TEST(SqlSvrEngineObjects, TypeBindingChangesAlterAndOtherChangesRebuild) {
  struct TCase {
    const char* Name;
    const char* SourceDefault;
    const char* SourceBase;
    bool Force;
    TStrings Rows;
  };
  // A rebuild touches more than the type: the column price is taken off it and put back, next to
  // the rows that drop, create and unbind the type. The comparison below covers the order of the
  // list too.
  const TStrings rebuild = {"tdDropUDT|tdNone -> dbo.money_t", "tdNone|tdCreateUDTObject dbo.money_t",
                            "tdAlterDownUDT|tdNone -> price@dbo.prices",
                            "tdNone|tdAlterUpUDT price@dbo.prices", "tdUnBindUDT|tdNone -> dbo.money_t"};
  const TCase cases[] = {
      {"new default", "one", "int", false, {"tdNone|tdAlterUDTObject dbo.money_t -> dbo.money_t"}},
      {"default removed", "", "int", false, {"tdDropDefault|tdNone -> dbo.money_t"}},
      {"base type", "zero", "bigint", false, rebuild},
      {"forced", "zero", "int", true, rebuild},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TEngineOpsFixture<> f;
    auto* source = AddNamed<TSQL2008UDT>(f.Source->UDTs(), "dbo", "money_t");
    auto* target = AddNamed<TSQL2008UDT>(f.Target->UDTs(), "dbo", "money_t");
    source->BaseType = c.SourceBase;
    target->BaseType = "int";
    // The target's default is zero throughout and the source varies: one against zero alters the
    // type, an empty name drops the default, and zero against zero leaves the decision to the base
    // type or to Force.
    source->SetDefaultName(c.SourceDefault);
    target->SetDefaultName("zero");
    // Each side's column points to that side's type. The column is present in all cases, yet rows
    // for it are expected in the two rebuilds alone: a changed binding leaves the columns as they
    // are.
    SqlCol(*SqlTable(*f.Source, "dbo", "prices", {"price"}), 0)->UDT = source;
    SqlCol(*SqlTable(*f.Target, "dbo", "prices", {"price"}), 0)->UDT = target;
    f.Run().ScriptModifiedUDT(f.Result(source, target), c.Force);
    EXPECT_EQ(f.Rows(), c.Rows);
  }
}

// A changed definition rebuilds a CLR or table type; a plain type with equal attributes keeps
// its place.
TEST(SqlSvrEngineObjects, ChangedDefinitionRebuildsOnlyClrAndTableTypes) {
  for (TUDTType kind : {TUDTType::utUserDefined, TUDTType::utCLRType, TUDTType::utTableType}) {
    SCOPED_TRACE(EnumName(kind));
    TEngineOpsFixture<> f;
    auto* source = AddNamed<TSQL2008UDT>(f.Source->UDTs(), "dbo", "t");
    auto* target = AddNamed<TSQL2008UDT>(f.Target->UDTs(), "dbo", "t");
    source->UDTType = target->UDTType = kind;
    // Name, kind and base type are equal, so the definition flag set below is the sole difference.
    // It counts for the CLR and the table type and is passed over for the plain one.
    source->BaseType = target->BaseType = "int";
    TCompareResult& result = f.Result(source, target);
    result.DefinitionModified = true;
    f.Run().ScriptModifiedUDT(result, false);
    const TStrings rows = f.Rows();
    const bool rebuilt = std::find(rows.begin(), rows.end(), "tdDropUDT|tdNone -> dbo.t") != rows.end();
    EXPECT_EQ(rebuilt, kind != TUDTType::utUserDefined) << ::testing::PrintToString(rows);
  }
}

// A view kept in place: its full-text column and index changes become rows by status.
TEST(SqlSvrEngineObjects, FullTextItemsOfAViewKeptInPlaceByStatus) {
  TEngineOpsFixture<> f;
  auto* source = AddNamed<TSQL2012View>(f.Source->Views(), "dbo", "v");
  auto* target = AddNamed<TSQL2012View>(f.Target->Views(), "dbo", "v");
  TSQLFullTextColumn changed_s, changed_t, gone;
  changed_s.ColName = changed_t.ColName = "body";
  gone.ColName = "title";
  TSQL2012FullTextIndex old_index;
  old_index.Catalog = "old";
  TCompareResult& result = f.Result(source, target);
  // A modified column has no alter of its own: it is dropped from the index and added again, which
  // makes two rows out of one sub-item. The two osAdded items below have no source and give one
  // drop each.
  AddSub(result, "FullText", &changed_s, &changed_t, S::osModified);
  AddSub(result, "FullText", nullptr, &gone, S::osAdded);
  AddSub(result, "FullText", nullptr, &old_index, S::osAdded);
  // Starts as true so that the false expected below proves the call wrote it. It tells whether the
  // view is re-created whole and is separate from the return value, which is true here although
  // the view stays.
  bool recreate = true;
  EXPECT_TRUE(f.Run().ScriptModifiedView(result, recreate));
  EXPECT_FALSE(recreate);
  EXPECT_EQ(f.Rows(), (TStrings{"tdDropFullTextIndexCol|tdNone -> body@dbo.v",
                                "tdNone|tdCreateFullTextIndexCol body@dbo.v",
                                "tdDropFullTextIndexCol|tdNone -> title@dbo.v",
                                "tdDropFullTextIndex|tdNone -> old@dbo.v"}));
}

// A rebuilt type with a rule is unbound from it first; a column bound to a default object
// loses the binding and gets it back from the source; the type's properties and permissions
// follow by status; a type whose rule was removed keeps its place and drops the rule.
TEST(SqlSvrEngineObjects, RebuiltTypeBindingsPropertiesAndPermissions) {
  TEngineOpsFixture<> f;
  auto* source = AddNamed<TSQL2008UDT>(f.Source->UDTs(), "dbo", "code_t");
  auto* target = AddNamed<TSQL2008UDT>(f.Target->UDTs(), "dbo", "code_t");
  // varchar against char forces the rebuild. With equal base types the type would keep its place,
  // as in the second part below, and the rule would give tdDropRule instead of tdUnbindRule.
  source->BaseType = "varchar";
  target->BaseType = "char";
  target->RuleOwner = "dbo";
  target->RuleName = "r_code";
  for (TSQL2019Schema* schema : {f.Source, f.Target}) {
    TSQL2017Column* column = SqlCol(*SqlTable(*schema, "dbo", "items", {"code"}), 0);
    column->UDT = schema == f.Source ? static_cast<TUDT*>(source) : target;
    // The name of a default object, not an expression, so the column is bound to it and the
    // binding has to be taken off and restored around the rebuild.
    column->DefaultValue = "[dbo].[d_code]";
  }
  TCompareResult& result = f.Result(source, target);
  TExtendedProperty old_prop, new_prop, changed_s, changed_t;
  TSQL2005Permission old_perm, new_perm;
  AddSub(result, "Properties", nullptr, &old_prop, S::osAdded);
  AddSub(result, "Properties", &new_prop, nullptr, S::osDeleted);
  AddSub(result, "Properties", &changed_s, &changed_t, S::osModified);
  AddSub(result, "Permissions", nullptr, &old_perm, S::osAdded);
  AddSub(result, "Permissions", &new_perm, nullptr, S::osDeleted);
  f.Run().ScriptModifiedUDT(result, false);
  const TStrings rows = f.Rows();
  const auto has = [&](const std::string& Row) {
    return std::find(rows.begin(), rows.end(), Row) != rows.end();
  };
  EXPECT_TRUE(has("tdUnbindRule|tdNone -> dbo.code_t")) << ::testing::PrintToString(rows);
  // Five sub-items went in and five rows must come out: for the properties one drop, one create
  // and one alter, for the permissions one drop and one create. The items have no names set, so
  // the rows are recognised by their beginnings.
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                          [](const std::string& Row) {
                            return Row.rfind("tdDropProperty|", 0) == 0 ||
                                   Row.rfind("tdNone|tdCreateExtProp", 0) == 0 ||
                                   Row.rfind("tdNone|tdAlterExtProp", 0) == 0 ||
                                   Row.rfind("tdDropPerm|", 0) == 0 ||
                                   Row.rfind("tdNone|tdCreatePerm", 0) == 0;
                          }),
            5)
      << ::testing::PrintToString(rows);
  EXPECT_EQ(f.Protected(true), TStrings{"tdDropDefault|tdNone -> code@dbo.items"});
  const TStrings created = f.Protected(false);
  EXPECT_NE(std::find(created.begin(), created.end(), "tdNone|tdBindDefault code@dbo.items"),
            created.end())
      << ::testing::PrintToString(created);

  // Kept in place: the rule that the source no longer has is dropped.
  TEngineOpsFixture<> g;
  auto* kept_s = AddNamed<TSQL2008UDT>(g.Source->UDTs(), "dbo", "code_t");
  auto* kept_t = AddNamed<TSQL2008UDT>(g.Target->UDTs(), "dbo", "code_t");
  kept_s->BaseType = kept_t->BaseType = "int";
  kept_t->RuleOwner = "dbo";
  kept_t->RuleName = "r_code";
  g.Run().ScriptModifiedUDT(g.Result(kept_s, kept_t), false);
  EXPECT_EQ(g.Rows(), TStrings{"tdDropRule|tdNone -> dbo.code_t"});
}

// A rebuilt type takes the routines that use it down: a function comes back from its source,
// a procedure that the source lacks does not.
TEST(SqlSvrEngineObjects, ARebuiltTypeTakesTheRoutinesThatUseItDown) {
  TEngineOpsFixture<> f;
  auto* source = AddNamed<TSQL2008UDT>(f.Source->UDTs(), "dbo", "money_t");
  auto* target = AddNamed<TSQL2008UDT>(f.Target->UDTs(), "dbo", "money_t");
  source->BaseType = "bigint";
  target->BaseType = "int";
  target->SetID(5);
  auto* function_t = AddNamed<TSQL2008UserFunction>(f.Target->Functions(), "dbo", "price_of");
  function_t->SetID(11);
  // Gets no ID here: the dependency rows lead to the target's function, and its source counterpart
  // shares just owner and name with it. reprice has no counterpart, so it can be dropped but not
  // created again.
  AddNamed<TSQL2008UserFunction>(f.Source->Functions(), "dbo", "price_of");
  auto* procedure_t = AddNamed<TSQL2014StoredProcedure>(f.Target->Procedures(), "dbo", "reprice");
  procedure_t->SetID(12);
  // The dependency rows work by ID: 5 is the type that is used, 11 and 12 are the function and the
  // procedure that use it. With the two fields swapped, the type would be the dependant and not
  // the routines.
  for (int32_t referencing : {11, 12}) {
    auto row = std::make_unique<TDependency>();
    row->ReferencedID = 5;
    row->ReferencingID = referencing;
    f.Target->ComplexDependencyList().Add(std::move(row));
  }
  f.Run().ScriptModifiedUDT(f.Result(source, target), false);
  const TStrings rows = f.Rows();
  const auto has = [&](const std::string& Row) {
    return std::find(rows.begin(), rows.end(), Row) != rows.end();
  };
  EXPECT_TRUE(has("tdDropDependObject|tdNone -> dbo.price_of")) << ::testing::PrintToString(rows);
  EXPECT_TRUE(has("tdNone|tdCreateObject dbo.price_of")) << ::testing::PrintToString(rows);
  EXPECT_TRUE(has("tdDropDependObject|tdNone -> dbo.reprice")) << ::testing::PrintToString(rows);
  EXPECT_FALSE(has("tdNone|tdCreateObject dbo.reprice")) << ::testing::PrintToString(rows);
}

TEST(SqlSvrEngineObjects, ViewFullTextIndexFollowsTheView) {
  TEngineOpsFixture<> f;
  auto* source = AddNamed<TSQL2012View>(f.Source->Views(), "dbo", "v");
  auto* target = AddNamed<TSQL2012View>(f.Target->Views(), "dbo", "v");
  auto index = std::make_unique<TSQL2012FullTextIndex>();
  index->Catalog = "ftc";
  // Kept before the move, because the sub-item below has to point to the very index that the view
  // then owns.
  TSQLFullTextIndex* source_index = index.get();
  source->SetFullTextIndex(std::move(index));
  TCompareResult& gained = f.Result(source, target);
  AddSub(gained, "FullText", source_index, nullptr, S::osDeleted);
  bool recreate = true;
  EXPECT_TRUE(f.Run().ScriptModifiedView(gained, recreate));
  EXPECT_FALSE(recreate);
  EXPECT_EQ(f.Rows(), TStrings{"tdNone|tdCreateFullTextIndex ftc@dbo.v"});

  // A view re-created whole takes its full-text index down with it and nothing more here.
  TEngineOpsFixture<> g;
  auto* gs = AddNamed<TSQL2012View>(g.Source->Views(), "dbo", "v");
  auto* gt = AddNamed<TSQL2012View>(g.Target->Views(), "dbo", "v");
  gs->SchemaBound = true;
  auto target_index = std::make_unique<TSQL2012FullTextIndex>();
  target_index->Catalog = "ftc";
  gt->SetFullTextIndex(std::move(target_index));
  // recreate comes in as false from the call above, so the true expected next shows that the call
  // sets it both ways.
  g.Run().ScriptModifiedView(g.Result(gs, gt), recreate);
  EXPECT_TRUE(recreate);
  EXPECT_EQ(g.Rows(), (TStrings{"tdDropView|tdNone -> dbo.v", "tdNone|tdCreateView dbo.v",
                                "tdDropFullTextVIndex|tdNone -> ftc@dbo.v"}));
}

TEST(SqlSvrEngineObjects, ChangedViewIndexTakesTheFullTextIndexAroundItsRebuild) {
  TEngineOpsFixture<> f;
  auto* source = AddNamed<TSQL2012View>(f.Source->Views(), "dbo", "v");
  auto* target = AddNamed<TSQL2012View>(f.Target->Views(), "dbo", "v");
  // The full-text index is equal on both sides and is no sub-item of the result. Its rows come
  // from the changed view index: a full-text index in SQL Server relies on a unique index of the
  // view, so it has to make way first.
  for (TSQL2012View* view : {source, target}) {
    auto index = std::make_unique<TSQL2012FullTextIndex>();
    index->Catalog = "ftc";
    view->SetFullTextIndex(std::move(index));
  }
  TSQL2019Index source_key, target_key;
  source_key.SetIndexName("ux_v");
  target_key.SetIndexName("ux_v");
  source_key.IsClustered = target_key.IsClustered = true;
  TCompareResult& result = f.Result(source, target);
  AddSub(result, "Indexes", &source_key, &target_key, S::osModified);
  f.Run().ScriptModifiedObject(result, false);
  EXPECT_EQ(f.Rows(), (TStrings{"tdDropFullTextVIndex|tdNone -> ftc@dbo.v",
                                "tdNone|tdCreateFullTextIndex ftc@dbo.v",
                                "tdDropViewIndex|tdNone -> ux_v@dbo.v",
                                "tdNone|tdCreateViewIndex ux_v@dbo.v"}));
}

// ---- Full-text objects --------------------------------------------------------------------------

/// A catalog "FTC" used by two tables and a view on both sides.
struct TCatalogFixture : TEngineOpsFixture<> {
  TSQLCatalog* SourceCatalog = nullptr;
  TSQLCatalog* TargetCatalog = nullptr;
  TCatalogFixture() {
    SourceCatalog = AddNamed<TSQLCatalog>(Source->Catalogs(), "", "ftc");
    TargetCatalog = AddNamed<TSQLCatalog>(Target->Catalogs(), "", "ftc");
    for (TSQL2019Schema* schema : {Source, Target}) {
      for (const char* name : {"a", "b"}) {
        auto index = std::make_unique<TSQL2012FullTextIndex>();
        // Capitals here, small letters in the catalog and in the view's index: the users of a
        // catalog must be found without regard to case.
        index->Catalog = "FTC";
        SqlTable(*schema, "dbo", name, {"text"})->FullTextIndexes().Add(std::move(index));
      }
      // This table has no full-text index, and the tests expect no row for it.
      SqlTable(*schema, "dbo", "c", {"text"});
      auto index = std::make_unique<TSQL2012FullTextIndex>();
      index->Catalog = "ftc";
      AddNamed<TSQL2012View>(schema->Views(), "dbo", "v")->SetFullTextIndex(std::move(index));
    }
  }
};

TEST(SqlSvrEngineFullText, CatalogWithNewFileGroupIsRecreatedWithItsIndexes) {
  TCatalogFixture f;
  // A new file group rebuilds the catalog, and SQL Server does not drop a catalog that still holds
  // full-text indexes. Hence all three users, the two tables and the view, lose their index and
  // get it back.
  f.SourceCatalog->FileGroup = "fg2";
  f.Run().ScriptModifiedCatalog(f.Result(f.SourceCatalog, f.TargetCatalog));
  EXPECT_EQ(f.Rows(), (TStrings{"tdDropFullTextIndex|tdNone -> FTC@dbo.a",
                                "tdDropFullTextIndex|tdNone -> FTC@dbo.b",
                                "tdDropFullTextVIndex|tdNone -> ftc@dbo.v",
                                "tdNone|tdCreateFullTextIndex FTC@dbo.a",
                                "tdNone|tdCreateFullTextIndex FTC@dbo.b",
                                "tdNone|tdCreateFullTextIndex ftc@dbo.v",
                                "tdDropCatalog|tdNone -> ftc", "tdNone|tdCreateCatalog ftc"}));
}

TEST(SqlSvrEngineFullText, CatalogWithoutStructuralChangeIsAltered) {
  TCatalogFixture f;
  // Accent sensitivity alone is altered in place, so no index is touched. The sub-item below has
  // the status osSame and no objects; it must add no row and not push the catalog into a rebuild.
  f.SourceCatalog->AccentSensitive = true;
  TCompareResult& result = f.Result(f.SourceCatalog, f.TargetCatalog);
  AddSub(result, "Permissions", nullptr, nullptr, S::osSame);
  f.Run().ScriptModifiedCatalog(result);
  EXPECT_EQ(f.Rows(), TStrings{"tdNone|tdAlterObject ftc -> ftc"});
}

TEST(SqlSvrEngineFullText, SearchPropertyListDropNeedsLevel2012AndItsExactName) {
  {
    // The same request against two 2008 schemas: search property lists came with SQL Server 2012,
    // so there is nothing to script.
    TEngineOpsFixture<TSQL2008Schema, TSQL2008Schema> f;
    auto* list = AddNamed<TSearchPropertyList>(f.Target->SearchPropertyList(), "", "props");
    f.Run().ScriptDropSearchPropertyList(f.Result(nullptr, list, S::osAdded));
    EXPECT_EQ(f.Rows(), TStrings{});
  }
  TEngineOpsFixture<> f;
  auto* list = AddNamed<TSearchPropertyList>(f.Target->SearchPropertyList(), "", "props");
  // Serves as list name and as table name. The second index refers to PROPS, which is not taken
  // for props: unlike the catalog names above, this match minds case, and the table PROPS gets no
  // row.
  for (const char* name : {"props", "PROPS"}) {
    auto index = std::make_unique<TSQL2012FullTextIndex>();
    index->Catalog = "ftc";
    index->SearchPropertyList = name;
    SqlTable(*f.Target, "dbo", name, {"text"})->FullTextIndexes().Add(std::move(index));
  }
  f.Run().ScriptDropSearchPropertyList(f.Result(nullptr, list, S::osAdded));
  // The list is first taken off the index that uses it, then dropped; SQL Server refuses to drop a
  // list that is still in use.
  EXPECT_EQ(f.Rows(), (TStrings{"tdSearchListOff|tdNone -> ftc@dbo.props",
                                "tdDropObject|tdNone -> props"}));
}

TEST(SqlSvrEngineFullText, ColumnRowsGoWhereTheWholeIndexIsCreated) {
  for (const bool flagged : {false, true}) {
    SCOPED_TRACE(flagged);
    TEngineOpsFixture<> f;
    TSQL2017Table* a = SqlTable(*f.Source, "dbo", "a", {"text"});
    TSQL2017Table* b = SqlTable(*f.Source, "dbo", "b", {"text"});
    TSQLFullTextColumn a_col, b_col;
    TSQL2012FullTextIndex a_index;
    a_index.Catalog = "ftc";
    a_col.ColName = b_col.ColName = "text";
    TOpsEngine& engine = f.Run();
    // The first flag is for creates, the second for drops. With the create flag off,
    // PruneFullTextColumnItems leaves the create rows alone, so that round keeps all three.
    engine.SetFullTextColumnFlags(flagged, false);
    f.Scripter().NewCreateScript(&b_col, b, TDescription::tdCreateFullTextIndexCol);
    f.Scripter().NewCreateScript(&a_index, a, TDescription::tdCreateFullTextIndex);
    // The column of a is covered by the whole index queued just before and goes in the flagged
    // round. The column of b stays, since table b has no whole-index row to bring it in.
    f.Scripter().NewCreateScript(&a_col, a, TDescription::tdCreateFullTextIndexCol);
    engine.PruneFullTextColumnItems();
    TStrings expected = {"tdNone|tdCreateFullTextIndexCol text@dbo.b",
                         "tdNone|tdCreateFullTextIndex ftc@dbo.a"};
    if (!flagged)
      expected.push_back("tdNone|tdCreateFullTextIndexCol text@dbo.a");
    EXPECT_EQ(f.Rows(), expected);
  }
}

// The drop side of the tidying: a full-text column drop goes where its table's whole index is
// dropped, a column of another table stays; a dropped view takes its full-text index along only
// when the index names a catalog.
TEST(SqlSvrEngineFullText, ColumnDropsGoWhereTheWholeIndexIsDroppedAndViewsTakeTheirIndex) {
  TEngineOpsFixture<> f;
  TSQL2017Table* a = SqlTable(*f.Target, "dbo", "a", {"text"});
  TSQL2017Table* b = SqlTable(*f.Target, "dbo", "b", {"text"});
  TSQLFullTextColumn a_col, b_col;
  TSQL2012FullTextIndex a_index;
  a_index.Catalog = "ftc";
  a_col.ColName = b_col.ColName = "text";
  TOpsEngine& engine = f.Run();
  engine.SetFullTextColumnFlags(false, true);
  // Queued before the row of the whole index, where the create test queues its column after it:
  // the pruning must not depend on which comes first.
  f.Scripter().NewDropScript(&a_col, a, TDescription::tdDropFullTextIndexCol);
  f.Scripter().NewDropScript(&b_col, b, TDescription::tdDropFullTextIndexCol);
  f.Scripter().NewDropScript(&a_index, a, TDescription::tdDropFullTextIndex);
  engine.PruneFullTextColumnItems();
  EXPECT_EQ(f.Rows(), (TStrings{"tdDropFullTextIndexCol|tdNone -> text@dbo.b",
                                "tdDropFullTextIndex|tdNone -> ftc@dbo.a"}));

  TEngineOpsFixture<> g;
  auto* indexed = AddNamed<TSQL2012View>(g.Target->Views(), "dbo", "v1");
  auto index = std::make_unique<TSQL2012FullTextIndex>();
  index->Catalog = "ftc";
  indexed->SetFullTextIndex(std::move(index));
  auto* uncataloged = AddNamed<TSQL2012View>(g.Target->Views(), "dbo", "v2");
  // No catalog is set on this index, so the call for v2 below adds no row.
  uncataloged->SetFullTextIndex(std::make_unique<TSQL2012FullTextIndex>());
  g.Run().DropViewFullTextIndex(indexed);
  g.Run().DropViewFullTextIndex(uncataloged);
  EXPECT_EQ(g.Rows(), TStrings{"tdDropFullTextVIndex|tdNone -> ftc@dbo.v1"});
}

} // namespace
} // namespace orv::test
