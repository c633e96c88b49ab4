// The property walk of one pair: definitions through their mapped texts and the definition
// normaliser, properties that are never compared, nested objects that are switched off on one
// side, kinds the walk refuses, and the diagnostic lines of values it did not normalise.

#include "compare_test_support.h"

#include "core/alert_list.h"
#include "core/class_registry.h"
#include "core/string_list.h"
#include "model/full_text.h"
#include "model/oracle/oracle_classes.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_table.h"
#include "model/postgres/pg_model_grant.h"
#include "model/postgres/pg_model_keys.h"
#include "core/dyn_array.h"
#include "model/sqlserver/sql_classes.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "model/synonym.h"
#include "model/table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orv {
namespace {

using test::TCompareRun;

/// A SQL Server procedure with a definition the walk compares.
TSQL2005StoredProcedure& AddProcedure(TSQL2005Schema& Schema, const std::string& Definition,
                                      const std::string& MappedDef = "", bool HasExtDef = true) {
  // The procedure gets its name, texts and flag before it enters the schema, so the list receives
  // a complete object.
  auto procedure = std::make_unique<TSQL2005StoredProcedure>();
  procedure->SetName("p");
  procedure->SetOwner("dbo");
  procedure->SetDefinition(Definition);
  procedure->MappedDef = MappedDef;
  procedure->SetHasExtDef(HasExtDef);
  // The reference has to be taken before the move: afterwards the local pointer is null, while the
  // object itself goes on living in the schema's list.
  TSQL2005StoredProcedure& added = *procedure;
  Schema.Procedures().Add(std::move(procedure));
  return added;
}

// Null stands for two cases: the list has no group at all, or its group holds some other number of
// results than one. A single check against null in a test therefore also proves that the two
// objects were matched as one pair, since two unmatched objects would give two results.
const TCompareResult* OnlyResult(const TCompareRun& Run, const std::string& List) {
  const TCompareResultGroup* group = Run.Results().FindGroup(List);
  if (!group || group->GetResultCount() != 1)
    return nullptr;
  return group->Result(0);
}

// Each row puts one procedure of the same name and owner into both schemas, so the pair always
// matches by name and the row's texts and options alone decide the outcome.
TEST(PropertyCompareTest, DefinitionsCompareThroughTheirMappedTextAndTheNormaliser) {
  struct TCase {
    const char* Name;
    const char* SourceDef;
    const char* SourceMapped;
    const char* TargetDef;
    const char* TargetMapped;
    // Applies to both sides of the pair. With false, SELECT 1 against SELECT 2 still counts as the
    // same.
    bool HasExtDef;
    bool IgnoreWithEncryption;
    bool IgnoreWithElement;
    bool Modified;
  };
  // The two variants below differ from this text by one header option and nothing else, so a row
  // that pairs one of them with it shows exactly what the matching ignore option does.
  const char* const plain = "CREATE PROCEDURE p AS SELECT 1";
  const char* const encrypted = "CREATE PROCEDURE p WITH ENCRYPTION AS SELECT 1";
  const char* const recompiled = "CREATE PROCEDURE p WITH RECOMPILE AS SELECT 1";
  // An empty mapped text means the loaded one is used. In the fourth row both loaded texts are
  // SELECT 1, but the source maps to SELECT 8, so SELECT 8 meets SELECT 1 and the pair differs. In
  // the third row SELECT 1 and SELECT 2 both map to SELECT 9 and the pair is equal.
  const TCase cases[] = {
      {"same text", plain, "", plain, "", true, false, false, false},
      {"other text", plain, "", "CREATE PROCEDURE p AS SELECT 2", "", true, false, false, true},
      {"mapped texts decide over the loaded ones", plain, "CREATE PROCEDURE p AS SELECT 9",
       "CREATE PROCEDURE p AS SELECT 2", "CREATE PROCEDURE p AS SELECT 9", true, false, false,
       false},
      {"a mapped text that differs is a difference", plain, "CREATE PROCEDURE p AS SELECT 8",
       plain, "", true, false, false, true},
      {"no external definition: the text is not compared", plain, "",
       "CREATE PROCEDURE p AS SELECT 2", "", false, false, false, false},
      {"encryption kept", encrypted, "", plain, "", true, false, false, true},
      {"encryption ignored", encrypted, "", plain, "", true, true, false, false},
      {"header options kept", recompiled, "", plain, "", true, false, false, true},
      {"header options ignored", recompiled, "", plain, "", true, false, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto source = std::make_unique<TSQL2005Schema>();
    auto target = std::make_unique<TSQL2005Schema>();
    AddProcedure(*source, c.SourceDef, c.SourceMapped, c.HasExtDef);
    AddProcedure(*target, c.TargetDef, c.TargetMapped, c.HasExtDef);
    auto project = test::MakeSqlServerProject();
    // The options are changed through this reference while the test still holds the project; a few
    // lines on, the project is moved into the run.
    TBaseCompareOptions& compare = *project->Options()->GetCompareOptions();
    compare.IgnoreWithEncryption = c.IgnoreWithEncryption;
    compare.IgnoreWithElement = c.IgnoreWithElement;
    TCompareRun run(std::move(source), std::move(target), std::move(project));
    ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
    const TCompareResult* result = OnlyResult(run, "Procedures");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Status(),
              c.Modified ? TObjectStatus::osModified : TObjectStatus::osSame);
    EXPECT_EQ(result->DefinitionModified, c.Modified);
    // Selection follows the difference: a modified pair comes out selected, an equal one does not.
    EXPECT_EQ(result->Selected(), c.Modified);
    // A definition is a difference of its own kind, not a changed field.
    EXPECT_EQ(result->ModFieldsList().find("Definition"), std::string::npos);
  }
}

// A synonym has no script of its own to compare, so its reference takes that role: a difference
// shows in DefinitionModified, and MappedDef replaces the reference just as it replaces a
// procedure's text.
TEST(PropertyCompareTest, SynonymReferencesCompareAsDefinitions) {
  struct TCase {
    const char* Name;
    const char* SourceRef;
    const char* SourceMapped;
    const char* TargetRef;
    bool IgnoreScriptCase;
    bool Modified;
  };
  // In the last row the loaded references name t and u, yet the pair is equal, because the
  // source's mapped reference is u. The target is given no mapped text in any row, so its own
  // reference is used.
  const TCase cases[] = {
      {"same reference", "[db].[dbo].[t]", "", "[db].[dbo].[t]", false, false},
      {"case only, ignored", "[db].[dbo].[T]", "", "[db].[dbo].[t]", true, false},
      {"case only, kept", "[db].[dbo].[T]", "", "[db].[dbo].[t]", false, true},
      {"other object", "[db].[dbo].[t]", "", "[db].[dbo].[u]", false, true},
      {"through the mapped reference", "[db].[dbo].[t]", "[db].[dbo].[u]", "[db].[dbo].[u]",
       false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto make = [](TSQL2005Schema& Schema, const char* Reference, const char* Mapped) {
      // The object is made from its registered class name and handled through the general synonym
      // type. The lookup result is dereferenced unchecked, so the class has to be registered by
      // the time the lambda runs.
      auto synonym = CreateAs<TSynonym>(*FindClass("TSQLSynonym"));
      synonym->SetName("s");
      synonym->SetOwner("dbo");
      synonym->Reference = Reference;
      synonym->MappedDef = Mapped;
      Schema.Synonyms().Add(std::move(synonym));
    };
    auto project = test::MakeSqlServerProject();
    auto source = std::make_unique<TSQL2005Schema>();
    auto target = std::make_unique<TSQL2005Schema>();
    make(*source, c.SourceRef, c.SourceMapped);
    make(*target, c.TargetRef, "");
    // The option lives in the project, so it must be set before the next line gives the project
    // away.
    project->Options()->GetCompareOptions()->IgnoreScriptCase = c.IgnoreScriptCase;
    TCompareRun run(std::move(source), std::move(target), std::move(project));
    ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
    const TCompareResult* result = OnlyResult(run, "Synonyms");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Status(),
              c.Modified ? TObjectStatus::osModified : TObjectStatus::osSame);
    EXPECT_EQ(result->DefinitionModified, c.Modified);
  }
}

// Memory-optimised procedures do not exist on an Azure SQL Database that refuses memory-based
// objects: there the flag is no difference.
TEST(PropertyCompareTest, NativeCompileIsNoDifferenceWhereTheTargetHasNoMemoryObjects) {
  struct TCase {
    const char* Name;
    bool AzureTarget;
    bool AllowMemoryBased;
    bool Modified;
  };
  // The first row's AllowMemoryBased has no effect, because the flag is applied to Azure targets
  // alone. The last two rows differ in nothing but that flag.
  const TCase cases[] = {
      {"SQL Server 2014 target", false, true, true},
      {"Azure target with memory objects", true, true, true},
      {"Azure target without memory objects", true, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto project = test::MakeSqlServerProject();
    // Both pointers use the common base type so that one loop can fill either pair of schema
    // versions.
    std::unique_ptr<TSQLSvrSchema> source;
    std::unique_ptr<TSQLSvrSchema> target;
    if (c.AzureTarget) {
      source = std::make_unique<TSQLAzure12Schema>();
      auto azure = std::make_unique<TSQLAzure12Schema>();
      // The setter is called through the concrete Azure type, before the schema is handed over to
      // the base pointer. The source schema keeps its default, so the target's setting is what
      // varies.
      azure->SetAllowMemoryBased(c.AllowMemoryBased);
      target = std::move(azure);
    } else {
      source = std::make_unique<TSQL2014Schema>();
      target = std::make_unique<TSQL2014Schema>();
    }
    for (TSQLSvrSchema* schema : {source.get(), target.get()}) {
      auto procedure = CreateAs<TSQLStoredProcedure>(*FindClass("TSQL2014StoredProcedure"));
      procedure->SetName("p");
      procedure->SetOwner("dbo");
      // True on the source and false on the target: the one property in which the two procedures
      // are made to differ.
      procedure->NativeCompile = schema == source.get();
      schema->Procedures().Add(std::move(procedure));
    }
    TCompareRun run(std::move(source), std::move(target), std::move(project));
    // Both schemas are already of one class; the run is told not to convert, so the procedures are
    // compared as they were built.
    run.Engine->SetStopConvert(true);
    ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
    const TCompareResult* result = OnlyResult(run, "Procedures");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Status(),
              c.Modified ? TObjectStatus::osModified : TObjectStatus::osSame);
    // Each name in the list is followed by a comma. Comparing the whole string, not searching in
    // it, also proves that no other field was reported as changed.
    EXPECT_EQ(result->ModFieldsList(), c.Modified ? "NativeCompile," : "");
  }
}

// A published property the object's class never compares makes no difference however its
// values differ; the same property on a class that compares it does.
TEST(PropertyCompareTest, PropertiesTheClassNeverComparesMakeNoDifference) {
  // Registration comes first because the table below is created through a lookup by class name
  // whose result is used without a check.
  test::RegisterCompareTestClasses();
  RegisterOracleClasses();
  auto project = test::MakeOracleProject();
  auto source = std::make_unique<TOracleSchema>();
  auto target = std::make_unique<TOracleSchema>();
  for (TOracleSchema* schema : {source.get(), target.get()}) {
    auto table = CreateAs<TOracleTable>(*FindClass("TOracleTable"));
    table->SetName("T");
    table->SetOwner("HR");
    // USERS against DATA is the one difference between the tables. If the walk compared this
    // property, the pair would come out as modified.
    table->MappedTablespace = schema == source.get() ? "USERS" : "DATA";
    schema->Tables().Add(std::move(table));
  }
  TCompareRun run(std::move(source), std::move(target), std::move(project));
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  const TCompareResult* result = OnlyResult(run, "Tables");
  ASSERT_NE(result, nullptr);
  // The result still exists for the equal pair; it is the status that says the differing property
  // was passed over.
  EXPECT_EQ(result->Status(), TObjectStatus::osSame);
}

/// A table class holding one nested object that can be switched off.
class TSwitchable : public TBasicObject {
  ORV_CLASS(TSwitchable, TBasicObject)
public:
  // Not declared as a property below, so a change of this flag cannot show up as a changed field;
  // it reaches the compare through GetActive.
  bool On = true;
  int32_t Level = 0;
  // The walk asks the object itself whether it takes part, which lets one side be switched off
  // while the object stays in place.
  bool GetActive() const override { return On; }
};

class TTableWithPart : public TPostgreSQLModelTable {
  ORV_CLASS(TTableWithPart, TPostgreSQLModelTable)
public:
  // The part is created with the table and is not replaced afterwards, so Part() can dereference
  // it without a check.
  TTableWithPart() : FPart(std::make_unique<TSwitchable>()) {}
  TSwitchable& Part() const { return *FPart; }

private:
  std::unique_ptr<TSwitchable> FPart;
};

/// A table class publishing a dynamic array, which the walk has no rule for.
class TTableWithArray : public TPostgreSQLModelTable {
  ORV_CLASS(TTableWithArray, TPostgreSQLModelTable)
public:
  // The array is created but left empty. Two such tables hold equal content, so a refusal can come
  // from the kind of the property and not from its values.
  TTableWithArray() : Numbers(std::make_unique<TDynArray<TSwitchable>>()) {}
  std::unique_ptr<TDynArray<TSwitchable>> Numbers;
};

ORV_IMPLEMENT_CLASS(TSwitchable)
void TSwitchable::DeclareProperties(TClassBuilder<TSwitchable>& B) {
  // Level is the one value of the part that the walk can see, hence the one the cases vary.
  B.Field("Level", &TSwitchable::Level);
}
ORV_IMPLEMENT_CLASS(TTableWithPart)
void TTableWithPart::DeclareProperties(TClassBuilder<TTableWithPart>& B) {
  // The name given here is what the test later looks for, both as the object type of the nested
  // result group and in the list of modified fields.
  B.Field("Part", &TTableWithPart::FPart);
}
ORV_IMPLEMENT_CLASS(TTableWithArray)
void TTableWithArray::DeclareProperties(TClassBuilder<TTableWithArray>& B) {
  // The explicit type information marks the property as a dynamic array; without it the walk would
  // not be shown the kind it is expected to refuse.
  B.Field("Numbers", &TTableWithArray::Numbers).AsType(DynArrayTypeInfo());
}

// Switching a part off acts like leaving it out of that side: on in the target alone reads as
// added, on in the source alone as deleted, and the owning table becomes modified in both cases.
TEST(PropertyCompareTest, NestedObjectsSwitchedOffOnOneSideAreOneSided) {
  struct TCase {
    const char* Name;
    bool SourceOn, TargetOn;
    // The source keeps Level at 0, so 1 here means that the parts differ.
    int TargetLevel;
    TObjectStatus Table;
    TObjectStatus Part; // of the nested object's result
  };
  // The last row shows that a pair switched off on both sides is not compared at all: the levels
  // are 0 and 1, and part and table still count as the same.
  const TCase cases[] = {
      {"both on, equal", true, true, 0, TObjectStatus::osSame, TObjectStatus::osSame},
      {"both on, differ", true, true, 1, TObjectStatus::osModified, TObjectStatus::osModified},
      {"only the target on", false, true, 0, TObjectStatus::osModified, TObjectStatus::osAdded},
      {"only the source on", true, false, 0, TObjectStatus::osModified,
       TObjectStatus::osDeleted},
      {"both off, differ", false, false, 1, TObjectStatus::osSame, TObjectStatus::osSame},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    test::RegisterCompareTestClasses();
    auto source = std::make_unique<TPostgreSQLSchemaModel>();
    auto target = std::make_unique<TPostgreSQLSchemaModel>();
    auto source_table = std::make_unique<TTableWithPart>();
    auto target_table = std::make_unique<TTableWithPart>();
    // Equal name and owner make the two tables one pair, so that the walk gets as far as their
    // parts.
    for (TTableWithPart* table : {source_table.get(), target_table.get()}) {
      table->SetName("t");
      table->SetOwner("public");
    }
    source_table->Part().On = c.SourceOn;
    target_table->Part().On = c.TargetOn;
    target_table->Part().Level = c.TargetLevel;
    source->Tables().Add(std::move(source_table));
    target->Tables().Add(std::move(target_table));
    TCompareRun run(std::move(source), std::move(target));
    ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
    const TCompareResult* table = OnlyResult(run, "Tables");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Status(), c.Table);
    // The table's property results are a mixed list, so the cast picks out the groups and the
    // object type picks the one for the part.
    const TCompareResultGroup* part = nullptr;
    for (TObject* item : table->Properties())
      if (auto* group = dynamic_cast<TCompareResultGroup*>(item); group && group->ObjectType() == "Part")
        part = group;
    // The group is expected in every row, including those where the parts are equal or both
    // switched off.
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->GetResultCount(), 1);
    EXPECT_EQ(part->Result(0)->Status(), c.Part);
    EXPECT_EQ(part->Result(0)->ResultParent(), table);
    // The search includes the comma that ends an entry, so a longer field name that merely begins
    // with Part would not match. Comparing two truth values checks both directions: the part is
    // listed exactly when the table is modified.
    EXPECT_EQ(table->ModFieldsList().find("Part,") != std::string::npos,
              c.Table == TObjectStatus::osModified);
  }
}

// The refusal ends the whole compare rather than skipping the property: CompareSchemas returns
// false and the reason is read from ErrorMsg.
TEST(PropertyCompareTest, ADynamicArrayStopsTheCompareAsAnInternalError) {
  test::RegisterCompareTestClasses();
  auto source = std::make_unique<TPostgreSQLSchemaModel>();
  auto target = std::make_unique<TPostgreSQLSchemaModel>();
  for (TPostgreSQLSchemaModel* schema : {source.get(), target.get()}) {
    auto table = std::make_unique<TTableWithArray>();
    table->SetName("t");
    table->SetOwner("public");
    schema->Tables().Add(std::move(table));
  }
  TCompareRun run(std::move(source), std::move(target));
  EXPECT_FALSE(run.Engine->CompareSchemas());
  EXPECT_EQ(run.Engine->ErrorMsg(),
            "Compare Dynamic Array no longer supported and code review required in Compare");
  // A failed run leaves no groups behind, so a caller cannot mistake half a compare for a result.
  EXPECT_EQ(run.Results().ResultGroups().Count(), 0);
}

// What the log shows of values the walk did not turn into texts: enumerations as their name and
// ordinal, key lists and nested lists as two empty values, integers as digits.
TEST(PropertyCompareTest, LogLinesOfValuesWithoutNormalisedTexts) {
  test::RegisterCompareTestClasses();
  auto source = std::make_unique<TPostgreSQLSchemaModel>();
  auto target = std::make_unique<TPostgreSQLSchemaModel>();
  TPostgreSQLModelTable& table_s = test::AddTable(*source, "public", "t");
  TPostgreSQLModelTable& table_t = test::AddTable(*target, "public", "t");
  auto check = std::make_unique<TPostgreSQLModelConstraint>();
  check->ConstraintName = "t_check";
  check->ConstraintType = TConstraintType::ctCheck;
  check->CheckClause = "(id > 0)";
  // The constraint goes into the target alone, so the lists really differ; the log line for the
  // list is nevertheless expected with both values empty.
  table_t.CheckConstraints().Add(std::move(check));
  // These pointers are used again after the schemas have moved into the run. That works because
  // the move hands over the schema, while the columns stay where they are in memory.
  auto* column_s = table_s.Columns().As<TColumn>(0);
  auto* column_t = table_t.Columns().As<TColumn>(0);
  column_s->Nullable = true;
  column_t->Nullable = false;
  TCompareRun run(std::move(source), std::move(target));
  // Logging is switched on before the compare, since the lines are written while it runs.
  run.CompareOptions().LogResults = true;
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  const std::string log = run.LogText();
  EXPECT_THAT(log, ::testing::HasSubstr("Property=\"Nullable\" | Source=\"True (1)\" | "
                                        "Target=\"False (0)\""));
  EXPECT_THAT(log, ::testing::HasSubstr("Object=\"public.t\" | Property=\"CheckConstraints\" | "
                                        "Source=\"\" | Target=\"\""));
  // A property line given no texts reads the values itself.
  column_s->ColPos = 7;
  // Looked up on the source column's class and passed for both sides below, as both columns are of
  // the same class.
  const TPropInfo* position = column_s->ClassType().FindProperty("ColPos");
  ASSERT_NE(position, nullptr);
  // ColPos became 7 after the compare had finished, so the expected line can come from this direct
  // call alone. The target column was left as it was and shows 1.
  run.Engine->SaveLogData(position, position, "Columns", "", "", column_s, column_t);
  EXPECT_THAT(run.LogText(), ::testing::HasSubstr("Group=\"Columns\" | Object=\"id\" | "
                                                  "Property=\"ColPos\" | Source=\"7\" | "
                                                  "Target=\"1\""));
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// A pair compared across SQL Server levels is compared in the level change's context: the
// default a SQL Server 2000 source holds is read as the newer server writes it. Between equal
// levels the same two defaults differ.
TEST(PropertyCompareTest, DefaultsOfALevelChangeCompareInItsContext) {
  RegisterSQLServerClasses();
  // Takes column and table ready made, because their classes depend on the SQL Server version, and
  // fills both in the same way for each version.
  const auto table_with = [](TSQLSvrBaseSchema& Schema, std::unique_ptr<TSQLBaseColumn> Column,
                             std::unique_ptr<TBaseTable> Table, const std::string& Default) {
    Table->SetName("t");
    Table->SetOwner("dbo");
    Column->ColName = "c";
    Column->SetDataType("decimal");
    Column->DefaultValue = Default;
    Column->ColPos = 1;
    // The back pointer is set while the table is still held here. It stays valid after the table
    // moves into the schema, because moving the owner does not move the object.
    Column->InTable = Table.get();
    Table->Columns().Add(std::move(Column));
    Schema.Tables().Add(std::move(Table));
  };
  // The second pass is the counter-check: same defaults, same options, but equal levels, so only
  // the level change can explain the equal result of the first pass.
  for (const bool level_change : {true, false}) {
    SCOPED_TRACE(level_change ? "2000 source, 2005 target" : "2005 on both sides");
    std::unique_ptr<TSQLSvrBaseSchema> source;
    if (level_change) {
      source = std::make_unique<TSQL2000Schema>();
      table_with(*source, std::make_unique<TSQL2000Column>(), std::make_unique<TSQL2000Table>(),
                 "(1.5)");
      // The class and the recorded level are set to agree, as on the other branch, where both say
      // 2005.
      source->OriginalSchemaLevel = 2000;
    } else {
      source = std::make_unique<TSQL2005Schema>();
      table_with(*source, std::make_unique<TSQL2005Column>(), std::make_unique<TSQL2005Table>(),
                 "(1.5)");
      source->OriginalSchemaLevel = 2005;
    }
    // The target is built alike in both passes, which leaves the source as the one thing that
    // changes.
    auto target = std::make_unique<TSQL2005Schema>();
    table_with(*target, std::make_unique<TSQL2005Column>(), std::make_unique<TSQL2005Table>(),
               "((15))");
    target->OriginalSchemaLevel = 2005;
    TCompareRun run(std::move(source), std::move(target), test::MakeSqlServerProject());
    // The run holds the project by now, so the option is reached through it, still ahead of the
    // compare.
    run.Project->Options()->GetCompareOptions()->IgnoreSpaces = true;
    // Keeps the 2000 source as it is. The pair then reaches the compare with its two levels still
    // different, which is the situation under test.
    run.Engine->SetStopConvert(true);
    ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
    const TCompareResult* table = OnlyResult(run, "Tables");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Status(), level_change ? TObjectStatus::osSame : TObjectStatus::osModified);
  }
}

} // namespace
} // namespace orv
