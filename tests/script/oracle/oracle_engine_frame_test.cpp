// The Oracle engine on the shared frame: the rows of the walk by action and kind, the
// new-schema pass, forced drop-and-create, the framing of an empty run, a re-created sequence
// that keeps the target's position, and the single-script run's option restore.

#include "oracle_engine_fixture.h"

#include "compare/compare_result.h"
#include "compare/compare_result_group.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_security.h"
#include "model/oracle/oracle_table.h"
#include "model/catalog.h"
#include "support/changed_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace orv::test {
namespace {

using D = TDescription;
using K = TObjectType;
using S = TObjectStatus;

/// Exposes the new-schema list the walk fills.
struct TOpenEngine : TOracle_MakeScriptEngine {
  using TOracle_MakeScriptEngine::TOracle_MakeScriptEngine;
  // Returns the engine's own list by reference, so a test can fill it before the run and see
  // afterwards what the run left in it.
  TBaseViewList& NewSchemas() { return *FNewSchemaList; }
};

// Holder owns the new object, so the returned reference is good only until Holder is reset or
// destroyed. The object type is not set here; the caller has to do that.
template <class T> T& Named(std::unique_ptr<T>& Holder, const std::string& Name) {
  Holder = std::make_unique<T>();
  Holder->SetName(Name);
  Holder->SetOwner("HR");
  return *Holder;
}

// Queues one item and runs the walk over the make list at once. The item holds the address of
// Result, so Result and the objects behind it must outlive the call. The master list is thrown
// away, because the tests read the registered steps from the pair.
void Walk(TOraPair& P, K Kind, S Status, TCompareResult& Result, bool Force = false) {
  auto item = std::make_unique<TMakeItem>();
  item->ObjectKind = Kind;
  item->Status = Status;
  item->ForceRecreate = Force;
  item->CompareResult = &Result;
  P.Bound().MakeList().push_back(std::move(item));
  TStringList master;
  P.Bound().CoreGenerateScript(master);
}

// In these rows osAdded means the object is in the target only and has to go, osDeleted that it is
// in the source only and has to be made, and osModified that both sides have it.
TEST(OracleEngineFrame, TheWalkDispatchesByActionAndKind) {
  struct TCase {
    const char* Name;
    K Kind;
    S Status;
    std::function<TBasicObject*(std::vector<std::unique_ptr<TBasicObject>>&)> Make;
    // The first word is the list a step sits in, not what the step does. "create tdDropUser" is a
    // drop kept with the creates so that it runs late, and "drop tdCreateRole" is a create kept
    // with the drops so that it runs early.
    std::vector<std::string> Steps;
  };
  // The second parameter serves only to deduce TClass, so the callers pass a typed null pointer
  // that nothing reads. Kind is captured by value because the returned lambda runs after this call
  // has ended.
  const auto make = []<class TClass>(K Kind, TClass*) {
    return [Kind](std::vector<std::unique_ptr<TBasicObject>>& Keep) -> TBasicObject* {
      auto object = std::make_unique<TClass>();
      object->SetName("X");
      object->SetOwner("HR");
      object->SetObjectType(Kind);
      Keep.push_back(std::move(object));
      return Keep.back().get();
    };
  };
  // Kind and class are given separately because some rows of the walk look at both: an otCatalog
  // item made as a TCatalog gives tdCreateCatalog, while the same kind made as a TOracleSynonym
  // gives nothing. Where the class does not matter, TOracleSynonym serves as a plain carrier. An
  // empty list is a real expectation: no step at all.
  const TCase cases[] = {
      {"dropped sequence", K::otSequence, S::osAdded, make(K::otSequence, static_cast<TOracleSequence*>(nullptr)),
       {"drop tdDropSequence HR.X"}},
      {"dropped user runs late", K::otUser, S::osAdded, make(K::otUser, static_cast<TOracleUser*>(nullptr)),
       {"create tdDropUser HR.X"}},
      {"dropped package body", K::otPackageBody, S::osAdded,
       make(K::otPackageBody, static_cast<TOraclePackageBody*>(nullptr)), {"drop tdDropPackBody HR.X"}},
      {"dropped materialized view", K::otMaterializedView, S::osAdded,
       make(K::otMaterializedView, static_cast<TOracleMaterializedView*>(nullptr)), {"drop tdDropMaterialView HR.X"}},
      {"dropped synonym falls to the last row", K::otSynonym, S::osAdded,
       make(K::otSynonym, static_cast<TOracleSynonym*>(nullptr)), {"drop tdDropObject HR.X"}},
      {"new sequence", K::otSequence, S::osDeleted, make(K::otSequence, static_cast<TOracleSequence*>(nullptr)),
       {"create tdCreateSequence HR.X"}},
      {"new package", K::otPackage, S::osDeleted, make(K::otPackage, static_cast<TOraclePackage*>(nullptr)),
       {"create tdCreatePackage HR.X"}},
      {"new role runs early", K::otRole, S::osDeleted, make(K::otRole, static_cast<TOracleRole*>(nullptr)),
       {"drop tdCreateRole HR.X"}},
      {"new materialized view is built with the views", K::otMaterializedView, S::osDeleted,
       make(K::otMaterializedView, static_cast<TOracleMaterializedView*>(nullptr)),
       {"create tdCreateView HR.X"}},
      {"new synonym", K::otSynonym, S::osDeleted, make(K::otSynonym, static_cast<TOracleSynonym*>(nullptr)),
       {"create tdCreateObject HR.X"}},
      {"dropped table: its foreign keys, then the table", K::otTable, S::osAdded,
       make(K::otTable, static_cast<TOracleTable*>(nullptr)),
       {"drop tdDropAllFKs HR.X", "drop tdDropTable HR.X"}},
      {"dropped view", K::otView, S::osAdded, make(K::otView, static_cast<TOracleView*>(nullptr)),
       {"drop tdDropView HR.X"}},
      {"dropped schema-bound view", K::otView, S::osAdded,
       [](std::vector<std::unique_ptr<TBasicObject>>& Keep) -> TBasicObject* {
         // Built by hand because make sets only name, owner and type. SchemaBound is what puts
         // tdDropSchemaBoundView ahead of tdDropView; the row above, without it, expects
         // tdDropView alone.
         auto view = std::make_unique<TOracleView>();
         view->SetName("X");
         view->SetOwner("HR");
         view->SetObjectType(K::otView);
         view->SchemaBound = true;
         Keep.push_back(std::move(view));
         return Keep.back().get();
       },
       {"drop tdDropSchemaBoundView HR.X", "drop tdDropView HR.X"}},
      {"dropped role runs late", K::otRole, S::osAdded, make(K::otRole, static_cast<TOracleRole*>(nullptr)),
       {"create tdDropRole HR.X"}},
      {"dropped catalog", K::otCatalog, S::osAdded, make(K::otCatalog, static_cast<TCatalog*>(nullptr)),
       {"drop tdDropCatalog HR.X"}},
      {"dropped DDL trigger", K::otDDLTrigger, S::osAdded,
       make(K::otDDLTrigger, static_cast<TOracleSynonym*>(nullptr)), {"drop tdDropDDLTrigger HR.X"}},
      {"dropped assembly", K::otAssembly, S::osAdded,
       make(K::otAssembly, static_cast<TOracleSynonym*>(nullptr)), {"drop tdDropAssembly HR.X"}},
      {"dropped XML schema collection runs late from the target", K::otXMLSchemaCollection,
       S::osAdded, make(K::otXMLSchemaCollection, static_cast<TOraXMLSchemaCollection*>(nullptr)),
       {"create tdDropSchemaCollectionLater HR.X"}},
      {"dropped collection of another class: nothing", K::otXMLSchemaCollection, S::osAdded,
       make(K::otXMLSchemaCollection, static_cast<TOracleSynonym*>(nullptr)), {}},
      {"dropped queue", K::otQueue, S::osAdded, make(K::otQueue, static_cast<TOracleSynonym*>(nullptr)),
       {"drop tdDropQueue HR.X"}},
      {"dropped service", K::otService, S::osAdded,
       make(K::otService, static_cast<TOracleSynonym*>(nullptr)), {"drop tdDropService HR.X"}},
      {"dropped partition function runs late", K::otPartitionFunction, S::osAdded,
       make(K::otPartitionFunction, static_cast<TOracleSynonym*>(nullptr)),
       {"create tdDropPartitionFLater HR.X"}},
      {"dropped partition scheme runs late", K::otPartitionScheme, S::osAdded,
       make(K::otPartitionScheme, static_cast<TOracleSynonym*>(nullptr)),
       {"create tdDropPartitionLater HR.X"}},
      {"dropped package", K::otPackage, S::osAdded, make(K::otPackage, static_cast<TOraclePackage*>(nullptr)),
       {"drop tdDropPackage HR.X"}},
      {"dropped materialized view log", K::otMaterializedViewLog, S::osAdded,
       make(K::otMaterializedViewLog, static_cast<TOracleSynonym*>(nullptr)),
       {"drop tdDropMaterialView HR.X"}},
      {"new table", K::otTable, S::osDeleted, make(K::otTable, static_cast<TOracleTable*>(nullptr)),
       {"create tdCreateObject HR.X"}},
      {"new view", K::otView, S::osDeleted, make(K::otView, static_cast<TOracleView*>(nullptr)),
       {"create tdCreateView HR.X"}},
      {"new rule", K::otRule, S::osDeleted, make(K::otRule, static_cast<TOracleSynonym*>(nullptr)),
       {"create tdCreateRule HR.X"}},
      {"new catalog", K::otCatalog, S::osDeleted, make(K::otCatalog, static_cast<TCatalog*>(nullptr)),
       {"create tdCreateCatalog HR.X"}},
      {"new catalog of another class: nothing", K::otCatalog, S::osDeleted,
       make(K::otCatalog, static_cast<TOracleSynonym*>(nullptr)), {}},
      {"new assembly", K::otAssembly, S::osDeleted,
       make(K::otAssembly, static_cast<TOracleSynonym*>(nullptr)), {"create tdCreateAssembly HR.X"}},
      {"new XML schema collection", K::otXMLSchemaCollection, S::osDeleted,
       make(K::otXMLSchemaCollection, static_cast<TOraXMLSchemaCollection*>(nullptr)),
       {"create tdCreateSchemaCollection HR.X"}},
      {"new queue", K::otQueue, S::osDeleted, make(K::otQueue, static_cast<TOracleSynonym*>(nullptr)),
       {"create tdCreateQueue HR.X"}},
      {"new service", K::otService, S::osDeleted,
       make(K::otService, static_cast<TOracleSynonym*>(nullptr)), {"create tdCreateService HR.X"}},
      {"new partition scheme", K::otPartitionScheme, S::osDeleted,
       make(K::otPartitionScheme, static_cast<TOracleSynonym*>(nullptr)), {"create tdCreatePartition HR.X"}},
      {"new package body", K::otPackageBody, S::osDeleted,
       make(K::otPackageBody, static_cast<TOraclePackageBody*>(nullptr)), {"create tdCreatePackBody HR.X"}},
      {"changed partition function: dropped late, created again", K::otPartitionFunction,
       S::osModified, make(K::otPartitionFunction, static_cast<TOracleSynonym*>(nullptr)),
       {"drop tdDropPartitionLater HR.X", "create tdCreatePartition HR.X"}},
      {"changed XML schema collection with no sub-property change: made again",
       K::otXMLSchemaCollection, S::osModified,
       make(K::otXMLSchemaCollection, static_cast<TOraXMLSchemaCollection*>(nullptr)),
       {"drop tdDropSchemaCollection HR.X", "create tdCreateSchemaCollection HR.X"}},
      // Altered in place, never dropped: with nothing to alter there is no step at all.
      {"changed sequence", K::otSequence, S::osModified, make(K::otSequence, static_cast<TOracleSequence*>(nullptr)),
       {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOraPair p;
    // Owns the object that the compare result points to, so it has to live until the end of the
    // iteration.
    std::vector<std::unique_ptr<TBasicObject>> keep;
    TBasicObject* object = c.Make(keep);
    // The status decides which side is null. A modified row gets the same object on both sides, so
    // there is no difference to alter, which is why the changed sequence expects no step.
    auto result = OraResult(c.Status == S::osAdded ? nullptr : object,
                            c.Status == S::osDeleted ? nullptr : object, c.Status);
    Walk(p, c.Kind, c.Status, *result);
    // Whole vectors are compared, so an extra step, a missing one or another order fails the row:
    // a dropped table must give tdDropAllFKs before tdDropTable.
    EXPECT_EQ(p.Steps(), c.Steps);
  }
}

// An item the dependency pass added tells the user once, however often the walk reaches it.
TEST(OracleEngineFrame, AnAutomaticallyAddedItemGivesOneDependentObjectAlert) {
  TOraPair p;
  std::unique_ptr<TOracleSequence> sequence;
  Named(sequence, "SEQ").SetObjectType(K::otSequence);
  auto result = OraResult(sequence.get(), nullptr, S::osDeleted);
  // Two separate items share one compare result, and so one sequence; that is how the walk reaches
  // the same object twice.
  for (int i = 0; i < 2; ++i) {
    auto item = std::make_unique<TMakeItem>();
    item->ObjectKind = K::otSequence;
    item->Status = S::osDeleted;
    item->FromDepend = true;
    item->CompareResult = result.get();
    p.Bound().MakeList().push_back(std::move(item));
  }
  TStringList master;
  p.Bound().CoreGenerateScript(master);
  int dependent = 0;
  for (const std::string& alert : p.Alerts())
    dependent += alert.find("Dependent Object") != std::string::npos ? 1 : 0;
  // Both items carry FromDepend, so one alert per item would make this 2.
  EXPECT_EQ(dependent, 1);
  const std::vector<std::string> alerts = p.Alerts();
  EXPECT_NE(std::find_if(alerts.begin(), alerts.end(),
                         [](const std::string& A) {
                           return A.find("Dependent HR.SEQ was automatically added") != std::string::npos;
                         }),
            alerts.end());
}

TEST(OracleEngineFrame, ADroppedSchemaIsCreatedLateFromTheTargetOnly) {
  TOraPair p;
  TOraDBSchema schema;
  schema.SetName("APP");
  auto result = OraResult(nullptr, &schema, S::osAdded);
  Walk(p, K::otSchema, S::osAdded, *result);
  // An ASSERT, because the lines below take item 0 of the list and must not run when it is empty.
  // The schema has no owner set, so the step names APP alone.
  ASSERT_EQ(p.Steps(), std::vector<std::string>{"create tdDropSchema APP"});
  auto* step = p.Manager().DependentList()->As<TDependItem>(0);
  // A dropped schema has no source side, so the step carries the target object only, and UseTarget
  // is set to go with it.
  EXPECT_EQ(step->SrcDepend, nullptr);
  EXPECT_EQ(step->TgtDepend, &schema);
  EXPECT_TRUE(step->UseTarget);
}

TEST(OracleEngineFrame, ForcedChangesAreOneReplaceItemWithBothSides) {
  TOraPair p;
  // The script option asks for the re-creation here, not the item: Walk leaves ForceRecreate
  // false.
  p.Script().DropAndRecreateObjects = true;
  TOracleSynonym source, target;
  source.SetName("S");
  target.SetName("S");
  auto result = OraResult(&source, &target, S::osModified);
  result->MarkChanged("Definition");
  Walk(p, K::otSynonym, S::osModified, *result);
  // There is no separate drop step, so this single item has to carry both the source object and
  // the target object.
  ASSERT_EQ(p.Steps(), std::vector<std::string>{"create tdCreateObject S"});
  auto* step = p.Manager().DependentList()->As<TDependItem>(0);
  EXPECT_EQ(step->SrcDepend, &source);
  EXPECT_EQ(step->TgtDepend, &target);
}

TEST(OracleEngineFrame, EachMissingOwnerGetsOneSchemaItem) {
  TOraPair p;
  // The pair's engine is replaced before anything is queued, and the new one has to be given the
  // project itself. The static_cast below is valid only because of this line.
  p.Engine = std::make_unique<TOpenEngine>(nullptr);
  p.Engine->SetProject(p.Project.get());
  auto& engine = static_cast<TOpenEngine&>(*p.Engine);
  TOracleSequence a, b, c;
  a.SetOwner("APP");
  b.SetOwner("APP");
  c.SetOwner("OPS");
  // The list gets the addresses of locals, so it must not own what it holds. No make item is
  // queued: the steps come from this list alone.
  for (TOracleSequence* s : {&a, &b, &c})
    engine.NewSchemas().Add(s);
  TStringList master;
  engine.CoreGenerateScript(master);
  // Three sequences but two owners: a and b share APP, and c has OPS. One step per object would
  // give 3.
  EXPECT_EQ(p.Steps().size(), 2u);
  // The run empties the list, so a second run finds no schemas left in it to register again.
  EXPECT_TRUE(engine.NewSchemas().Empty());
}

TEST(OracleEngineFrame, AnEmptyRunHoldsOnlyTheFrame) {
  TOraPair p;
  p.Script().PreScript = "-- before";
  p.Script().PostScript = "-- after";
  p.Bound().GenerateScript();
  const std::string text = p.Engine->ScriptText();
  EXPECT_NE(text.find("-- before"), std::string::npos);
  EXPECT_NE(text.find("-- after"), std::string::npos);
  EXPECT_NE(text.find("REM Script complete"), std::string::npos);
  // The search is case-sensitive and covers the whole text, so the fixed parts of the script must
  // not contain CREATE or DROP in upper case either.
  EXPECT_EQ(text.find("CREATE"), std::string::npos);
  EXPECT_EQ(text.find("DROP"), std::string::npos);
}

// Asked to drop and re-create changed objects, a sequence is re-created at no less than the
// target's position and gets its grants back.
TEST(OracleEngineFrame, AReCreatedSequenceKeepsTheTargetsPosition) {
  struct TCase {
    const char* Source;
    const char* Target;
    const char* Increment;
    const char* Start;
    bool Warned;
  };
  // The position further along in the direction of the increment wins. With increment 1, 21
  // against 5001 starts at 5001 and warns, while 9001 against 5001 keeps 9001 without a warning.
  // With increment -1 the lower number is further along, so -21 against -5001 starts at -5001 and
  // warns.
  const TCase cases[] = {
      {"21", "5001", "1", "START WITH 5001", true},
      {"9001", "5001", "1", "START WITH 9001", false},
      {"-21", "-5001", "-1", "START WITH -5001", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Target);
    TOraPair p;
    auto source = std::make_unique<TOracleSequence>();
    auto target = std::make_unique<TOracleSequence>();
    for (auto* s : {source.get(), target.get()}) {
      s->SetName("EMP_SEQ");
      s->SetOwner("HR");
      s->SetObjectType(K::otSequence);
      s->IncValue = c.Increment;
    }
    source->LastNumber = c.Source;
    target->LastNumber = c.Target;
    auto grant = std::make_unique<TOraclePermission>();
    grant->User = "SALES";
    grant->ActionName = "SELECT";
    grant->ProtectType = 205;
    grant->Owner = "HR";
    grant->Name = "EMP_SEQ";
    // The grant sits on the source object and not in the compare result. Dropping a sequence also
    // removes its grants, so they have to be given again even where the comparison reports no
    // difference in them.
    source->Permissions().Add(std::move(grant));
    // Without this option a changed sequence is altered in place and no DROP SEQUENCE is written,
    // as the next test shows.
    p.Script().DropAndRecreateObjects = true;
    auto result = OraResult(source.get(), target.get(), S::osModified);
    auto item = std::make_unique<TMakeItem>();
    item->ObjectKind = K::otSequence;
    item->Status = S::osModified;
    item->CompareResult = result.get();
    p.Bound().MakeList().push_back(std::move(item));
    p.Engine->GenerateScript();
    const std::string text = p.Engine->ScriptText();
    EXPECT_NE(text.find("DROP SEQUENCE"), std::string::npos) << text;
    EXPECT_NE(text.find(c.Start), std::string::npos) << text;
    EXPECT_NE(text.find("GRANT SELECT ON \"HR\".\"EMP_SEQ\" TO \"SALES\""), std::string::npos)
        << text;
    EXPECT_EQ(p.HasAlert(TErrorState::esWarning, "the target's position"), c.Warned);
    // The source model is as loaded after the run.
    EXPECT_EQ(source->LastNumber, c.Source);
  }
}

// A changed sequence is altered in place: it keeps the target's position and grants, and
// only the grants that differ are given or taken back.
TEST(OracleEngineFrame, AChangedSequenceIsAlteredInPlace) {
  struct TCase {
    const char* Name;
    std::function<void(TOracleSequence&)> Change; // applied to the source
    // Source alone means that the target lacks the grant and it is given; target alone means that
    // it is taken back.
    bool SourceGrant;
    bool TargetGrant;
    std::vector<std::string> Present;
  };
  // Both sequences start from the same values and Change then moves the source away from them.
  // Only the clauses that differ may appear: in the first row the increment goes from 2 to 1,
  // which gives INCREMENT BY 1 and nothing more before the semicolon.
  const TCase cases[] = {
      {"increment and a missing grant", [](TOracleSequence& S) { S.IncValue = "1"; }, true, false,
       {"ALTER SEQUENCE \"HR\".\"EMP_SEQ\" INCREMENT BY 1;",
        "GRANT SELECT ON \"HR\".\"EMP_SEQ\" TO \"SALES\""}},
      {"limits, cache, cycle and order",
       [](TOracleSequence& S) {
         S.MaxValue = "1000";
         // A cache of 0 is written as NOCACHE. All four differences go into one ALTER SEQUENCE,
         // and the unchanged increment and minimum are left out of it.
         S.Cache = "0";
         S.Cycle = true;
         S.Order = true;
       },
       false, false, {"ALTER SEQUENCE \"HR\".\"EMP_SEQ\" MAXVALUE 1000 NOCACHE CYCLE ORDER;"}},
      {"a grant only the target has", [](TOracleSequence&) {}, false, true,
       {"REVOKE SELECT ON \"HR\".\"EMP_SEQ\" FROM \"SALES\""}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOraPair p;
    auto source = std::make_unique<TOracleSequence>();
    auto target = std::make_unique<TOracleSequence>();
    for (auto* s : {source.get(), target.get()}) {
      s->SetName("EMP_SEQ");
      s->SetOwner("HR");
      s->SetObjectType(K::otSequence);
      s->IncValue = "2";
      s->MinValue = "1";
      s->MaxValue = "9999";
      s->Cache = "20";
    }
    // The positions differ in all the cases, 207 against 500, yet that is no change to script: the
    // text must hold no START WITH and no warning about the position may be raised.
    source->LastNumber = "207";
    target->LastNumber = "500";
    c.Change(*source);
    auto result = OraResult(source.get(), target.get(), S::osModified);
    TCompareResultGroup& grants = OraGroup(*result, "Permissions");
    // Declared outside the if because the result is handed a plain pointer: the grant has to live
    // until the script has been generated.
    std::unique_ptr<TOraclePermission> grant;
    if (c.SourceGrant || c.TargetGrant) {
      grant = std::make_unique<TOraclePermission>();
      grant->User = "SALES";
      grant->ActionName = "SELECT";
      grant->ProtectType = 205;
      grant->Owner = "HR";
      grant->Name = "EMP_SEQ";
      // One grant object serves either side. In the source only it is osDeleted and leads to
      // GRANT; in the target only it is osAdded and leads to REVOKE.
      OraSub(grants, c.SourceGrant ? grant.get() : nullptr, c.TargetGrant ? grant.get() : nullptr,
             c.SourceGrant ? S::osDeleted : S::osAdded);
    }
    auto item = std::make_unique<TMakeItem>();
    item->ObjectKind = K::otSequence;
    item->Status = S::osModified;
    item->CompareResult = result.get();
    p.Bound().MakeList().push_back(std::move(item));
    p.Engine->GenerateScript();
    const std::string text = p.Engine->ScriptText();
    for (const std::string& part : c.Present)
      EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    EXPECT_EQ(text.find("DROP SEQUENCE"), std::string::npos) << text;
    EXPECT_EQ(text.find("START WITH"), std::string::npos) << text;
    EXPECT_FALSE(p.HasAlert(TErrorState::esWarning, "the target's position"));
  }
}

TEST(OracleEngineFrame, TheSingleScriptRunPutsTheNotExistCheckBack) {
  // Both start values are needed: a run that always left the option false would pass the first
  // round and fail only in the second.
  for (bool before : {false, true}) {
    TOraPair p;
    p.Script().AddNotExistCheck = before;
    p.Bound().GenerateSingleScript();
    EXPECT_EQ(p.Script().AddNotExistCheck, before);
  }
}

// A single-script run (the window's script of the selected objects) holds the objects'
// statements between the script's start and end texts, not only the end text.
TEST(OracleEngineFrame, TheSingleScriptRunHoldsTheStatementsOfItsItems) {
  TOraPair p;
  TOracleTable& table = OraTable(*p.Source, "ORDERS");
  OraColumn(table, "ID", "NUMBER");
  auto result = OraResult(&table, nullptr, S::osDeleted);
  auto item = std::make_unique<TMakeItem>();
  item->ObjectKind = K::otTable;
  item->Status = S::osDeleted;
  item->CompareResult = result.get();
  p.Bound().MakeList().push_back(std::move(item));
  p.Bound().GenerateSingleScript();
  const std::string text = p.Engine->ScriptText();
  const std::size_t create = text.find("CREATE TABLE \"HR\".\"ORDERS\"");
  const std::size_t end = text.find("REM Script complete");
  // Both texts must be found before their positions are compared. find returns npos, the largest
  // value, for a missing text, so without this a lost end text would still count as coming after
  // the CREATE.
  ASSERT_NE(create, std::string::npos) << text;
  ASSERT_NE(end, std::string::npos) << text;
  EXPECT_LT(create, end);
}

TEST(OracleEngineFrame, WithoutAProjectTheDatabaseScriptIsARefusalComment) {
  // No TOraPair is built here, so the test installs the services itself before it makes an engine.
  InstallOracleEngineTestServices();
  TOracle_MakeScriptEngine engine(nullptr);
  engine.SetProject(nullptr);
  EXPECT_EQ(engine.Scripter(), nullptr);
  // The refusal starts with "--", so it is a comment in SQL and runs nothing if it ends up in a
  // script. The text is compared in full, so a change of wording fails here.
  EXPECT_EQ(engine.Generate_DBCreateScript("ORCL"),
            "-- SQL Larch current cannot generate a CREATE DATABASE script for Oracle Database "
            "Server");
  // An ASSERT, since the next lines go through the pointer. The refusal is reported twice: as the
  // returned text and as exactly one esBad alert.
  ASSERT_NE(engine.Alerts(), nullptr);
  EXPECT_EQ(engine.Alerts()->Count(), 1);
  EXPECT_EQ(engine.Alerts()->Items(0)->AlertType, TErrorState::esBad);
}

} // namespace
} // namespace orv::test
