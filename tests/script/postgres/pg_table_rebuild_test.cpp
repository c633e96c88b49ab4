// The table rebuild through a replacement table over hand-built models: the plan's rules, the
// dependency closure, the planner's and emitter's refusals, the emitted text of one rebuild
// (a golden file), the preparation's checks and the selection report.

#include "script/postgres/pg_rebuild_casts.h"
#include "script/postgres/pg_rebuild_emitter.h"
#include "script/postgres/pg_rebuild_planner.h"
#include "script/postgres/pg_rebuild_preparation.h"
#include "script/postgres/pg_rebuild_selection.h"
#include "script/postgres/pg_script_manager_adapter.h"
#include "script/script_registry.h"
#include "script/table_rebuild_plan.h"

#include "compare/compare_result_group.h"
#include "compare/compare_results.h"
#include "model/map_list.h"
#include "model/postgres/pg_model_type.h"
#include "model/postgres/pg_schema_model.h"

#include "pg_plan_fixture.h"
#include "support/fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

namespace orv {
namespace {

using test::TModelBuilder;
namespace TR = PostgreSQL::TableRebuild;
using P = TTableRebuildPhase;

// Gives the message of whatever standard exception the call throws, or "no error" when it returns.
// The exception's class is not looked at, so the tests that care about it catch that class
// themselves.
template <class F> std::string Error(F ARun) {
  try {
    ARun();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

// A plan accepts phases only in rising order, drops blank and repeated dependencies silently, and
// refuses a transfer that lacks a name. The adds below mix accepted and refused ones, and the
// final counts show that a refused one leaves nothing behind.
TEST(TableRebuildPlanTest, StepsDependenciesAndTransfersKeepTheirRules) {
  TTableRebuildPlan plan("s.t", "s.t", TTableRebuildReason::trrForcedByUser);
  plan.AddStep(P::trpValidateSelection, "a");
  plan.AddStep(P::trpCloseDependencies, "b");
  plan.AddStep(P::trpMapColumns, "c");
  // This call breaks two rules at once, a repeated phase and a blank description. The message
  // shows that the order is checked first.
  EXPECT_EQ(Error([&] { plan.AddStep(P::trpMapColumns, " "); }),
            "Table rebuild phases must be added once in execution order");
  // Going back to an earlier phase is refused with the same text as repeating the last one.
  EXPECT_EQ(Error([&] { plan.AddStep(P::trpCloseDependencies, "x"); }),
            "Table rebuild phases must be added once in execution order");
  // The phase itself would be acceptable here, so the blank description is what gets refused.
  EXPECT_EQ(Error([&] { plan.AddStep(P::trpValidateConvergence, " \t"); }),
            "Table rebuild phase descriptions cannot be empty");
  // Phases may be skipped: the step before this one is trpMapColumns. The same phase was refused
  // just above for its description, and that refusal did not use it up, so it can still be added
  // and the count becomes 3 + 1 = 4.
  plan.AddStep(P::trpValidateConvergence, "z");
  EXPECT_EQ(plan.GetStepCount(), 4);
  EXPECT_THROW(plan.GetStep(4), std::out_of_range);
  // Of the five identities three stay: the second "b" is a repeat and the last one is blank. "B"
  // is kept beside "b", so dependencies compare with letter case, and the order is that of first
  // appearance.
  for (const char* identity : {"b", "a", "b", "B", "   "})
    plan.AddDependency(identity);
  EXPECT_THAT(plan.Dependencies(), ::testing::ElementsAre("b", "a", "B"));
  EXPECT_EQ(Error([&] { plan.AddTransfer("x", "", TTableRebuildTransferKind::trtkCopy); }),
            "Table rebuild column transfers require both column names");
  // A name with blanks around it is kept as given. Blanks can be part of a quoted PostgreSQL
  // identifier, so trimming would name another column.
  plan.AddTransfer(" x ", "y", TTableRebuildTransferKind::trtkCopy);
  EXPECT_EQ(plan.GetTransfer(0).SourceName(), " x ");
  EXPECT_THROW(plan.GetTransfer(1), std::out_of_range);
}

// The replacement table's name is derived from the schema and name of the table alone, so the same
// table gets the same replacement name on each call.
TEST(TableRebuildEmitterTest, ReplacementNameIsFnv1aOverUtf16) {
  struct TCase {
    std::string Schema, Name, Expected;
  };
  // A fixed name and its expected hash pin the algorithm: a change to the hash, to how schema and
  // name are put together, or to the prefix shows up here.
  const TCase cases[] = {{"public", "orders", "__sqllarch_rebuild_81854963"}};
  for (const TCase& c : cases) {
    auto table = test::MakeTable(c.Schema, c.Name);
    EXPECT_EQ(TR::RebuildReplacementName(*table), c.Expected);
    EXPECT_EQ(TR::RebuildReplacementName(*table), TR::RebuildReplacementName(*table));
  }
  // Outside ASCII the code units, not the bytes, are hashed: a two-byte letter is one unit.
  auto accented = test::MakeTable("s", "\xC3\xA9");
  auto plain = test::MakeTable("s", "\xE9");
  EXPECT_NE(TR::RebuildReplacementName(*accented), TR::RebuildReplacementName(*plain));
  // The prefix "__sqllarch_rebuild_" has 19 characters and the hash adds 8 hexadecimal digits,
  // which makes 27. That stays well below PostgreSQL's limit of 63 bytes for a name, whatever the
  // length of the original.
  EXPECT_EQ(TR::RebuildReplacementName(*accented).size(), 27u);
}

// ---- Closure --------------------------------------------------------------------------------

struct TClosureCase {
  const char* Label;
  // The last two parts of a row are the dependency type and whether the row is marked as ignored.
  std::vector<std::tuple<std::string, std::string, TDepType, bool>> Rows; // referencing, referenced
  std::vector<std::string> Selection;
  // Tells a call without a selection (null) from one with a list; with false the Selection field
  // is not passed on.
  bool WithSelection;
  // The dependants found, without the root table itself. The order counts, because dependants are
  // restored in it.
  std::vector<std::string> Closure;
  // The closure members that the selection does not name; without a selection nothing is listed
  // here.
  std::vector<std::string> AutoIncluded;
  // False when the closure cannot be relied on: a dependant is not in the model, or a member
  // stands before one it depends on.
  bool Complete;
};

// Starting at the root table, the capture follows the dependency rows from referenced to
// referencing object, and on from each dependant it finds. The cases check the order of the
// result, the members added beyond the selection and the completeness flag, and the calls after
// them check the outputs' reset and the refusals.
TEST(TableRebuildClosureTest, CapturesDependantsInCreationOrder) {
  // In the first case orders_v is found from the table and orders_sum through orders_v, although
  // the rows are listed the other way round. In the second, orders_sum reads the table directly
  // and is found first, then orders_v, which orders_sum also reads. Restoring in that order would
  // create orders_sum before the view it needs, so the flag is false.
  const TClosureCase cases[] = {
      {"view on view, rows listed reader first",
       {{"s.orders_sum", "s.orders_v", TDepType::dtStd, false}, {"s.orders_v", "s.orders", TDepType::dtStd, false}},
       {},
       false,
       {"s.orders_v", "s.orders_sum"},
       {},
       true},
      {"a member depending on one found later",
       {{"s.orders_sum", "s.orders", TDepType::dtStd, false},
        {"s.orders_sum", "s.orders_v", TDepType::dtStd, false},
        {"s.orders_v", "s.orders", TDepType::dtStd, false}},
       {},
       false,
       {"s.orders_sum", "s.orders_v"},
       {},
       false},
      {"dependant the model lacks",
       {{"s.elsewhere", "s.orders", TDepType::dtStd, false}},
       {},
       false,
       {},
       {},
       false},
      {"ignored and non-standard rows are not followed",
       {{"s.orders_v", "s.orders", TDepType::dtStd, true}, {"s.orders_sum", "s.orders", TDepType::dtSchema, false}},
       {},
       false,
       {},
       {},
       true},
      {"selection holds one view",
       {{"s.orders_v", "s.orders", TDepType::dtStd, false}, {"s.orders_sum", "s.orders_v", TDepType::dtStd, false}},
       {"s.orders_v"},
       true,
       {"s.orders_v", "s.orders_sum"},
       {"s.orders_sum"},
       true},
  };
  for (const TClosureCase& c : cases) {
    SCOPED_TRACE(c.Label);
    // Each case has the same three objects. The name "s.elsewhere" is not among them, so the row
    // that uses it yields no closure member but still clears the completeness flag.
    TModelBuilder b;
    b.Table("s", "orders");
    b.View("s", "orders_v");
    b.View("s", "orders_sum");
    for (const auto& [referencing, referenced, type, ignore] : c.Rows)
      b.Depends(referencing, referenced, type, ignore);
    std::vector<std::string> closure, automatic;
    // Starts as the opposite of what most cases expect, so that a true can only come from the
    // call.
    bool complete = false;
    TR::CaptureRebuildClosure(&b.Model, "s.orders", c.WithSelection ? &c.Selection : nullptr, &closure, &automatic,
                              complete);
    EXPECT_EQ(closure, c.Closure);
    EXPECT_EQ(automatic, c.AutoIncluded);
    EXPECT_EQ(complete, c.Complete);
  }
  // A table in a model without a single dependency row gives an empty closure that is reported as
  // incomplete, since an absence of rows does not show that nothing depends on the table.
  TModelBuilder empty;
  empty.Table("s", "orders");
  // The outputs start out filled with the wrong values: the call has to empty the list and clear
  // the flag instead of adding to what it is given.
  std::vector<std::string> closure{"x"}, automatic;
  bool complete = true;
  TR::CaptureRebuildClosure(&empty.Model, "s.orders", nullptr, &closure, &automatic, complete);
  EXPECT_TRUE(closure.empty());
  EXPECT_FALSE(complete);
  // From here on each call lacks one thing: the root in the model, the model, the root's name, and
  // an output list.
  EXPECT_EQ(Error([&] { TR::CaptureRebuildClosure(&empty.Model, "s.gone", nullptr, &closure, &automatic, complete); }),
            "PostgreSQL rebuild root is not present in the schema model: s.gone");
  EXPECT_EQ(Error([&] { TR::CaptureRebuildClosure(nullptr, "s.orders", nullptr, &closure, &automatic, complete); }),
            "PostgreSQL rebuild dependency closure requires a schema model");
  EXPECT_EQ(Error([&] { TR::CaptureRebuildClosure(&empty.Model, " ", nullptr, &closure, &automatic, complete); }),
            "PostgreSQL rebuild dependency closure requires a root table");
  EXPECT_EQ(Error([&] { TR::CaptureRebuildClosure(&empty.Model, "s.orders", nullptr, nullptr, &automatic, complete); }),
            "PostgreSQL rebuild dependency closure requires output lists");
}

// ---- Planner --------------------------------------------------------------------------------

struct TPlannerCase {
  const char* Label;
  // Changes one or both tables before planning. They start out alike, as s.t with the column id,
  // so what a case expects comes from its edit alone.
  std::function<void(TPostgreSQLModelTable& Source, TPostgreSQLModelTable& Target)> Edit;
  std::string Expected; // error text, or the transfers as "from>to:kind" lines
};

// The source table is the wanted definition and the target table is the existing one that holds
// the rows. Transfers therefore read from a target column and write to a source column, and the
// expected text "id>Id:1" names the existing column first.
TEST(TableRebuildPlannerTest, RefusesWhatCannotBeRebuiltAndMapsColumns) {
  const TPlannerCase cases[] = {
      {"identity and case-insensitive names",
       [](TPostgreSQLModelTable& S, TPostgreSQLModelTable& T) {
         // The source spells the column "Id" and the target "id". They are matched without letter
         // case, and each keeps its own spelling in the transfer.
         static_cast<TPostgreSQLModelColumn*>(S.Columns().Get(0))->ColName = "Id";
         // An identity column that is generated always gives transfer kind 1 instead of the plain
         // 0: PostgreSQL takes explicit values for such a column only with OVERRIDING SYSTEM
         // VALUE.
         static_cast<TPostgreSQLModelColumn*>(S.Columns().Get(0))->IdentityKind = "always";
         // The new table computes a stored generated column itself and PostgreSQL refuses to
         // insert into one, so no transfer is made. The target's column of the same name is
         // reported as untransferred.
         auto generated = test::MakeColumn("total", "integer");
         generated->GeneratedKind = "stored";
         S.Columns().AddItem(std::move(generated));
         T.Columns().AddItem(test::MakeColumn("total", "integer"));
         // The nullable "note" has no counterpart in the target and may stay null, so it needs no
         // transfer. "old_note" exists in the target alone; its data would be lost, and so it is
         // reported.
         S.Columns().AddItem(test::MakeColumn("note", "text"));
         T.Columns().AddItem(test::MakeColumn("old_note", "text"));
       },
       "id>Id:1\nuntransferred total,old_note"},
      {"identity by default copies plainly; a new NOT NULL column with a default needs no transfer",
       [](TPostgreSQLModelTable& S, TPostgreSQLModelTable&) {
         // The identity kind is read without letter case. BY DEFAULT accepts explicit values in a
         // plain insert, hence transfer kind 0.
         static_cast<TPostgreSQLModelColumn*>(S.Columns().Get(0))->IdentityKind = "BY-DEFAULT";
         // Rows copied without this column take its default, which satisfies NOT NULL. The case
         // further down without a default is refused.
         auto code = test::MakeColumn("code", "text", /*Nullable=*/false);
         code->DefaultValue = "'x'::text";
         S.Columns().AddItem(std::move(code));
       },
       "id>id:0\nuntransferred "},
      {"partitioned parent",
       [](TPostgreSQLModelTable& S, TPostgreSQLModelTable&) { S.RelationKind = "partitioned-table"; },
       "PostgreSQL table rebuild supports only ordinary tables; s.t is partitioned-table"},
      {"unlogged target",
       [](TPostgreSQLModelTable&, TPostgreSQLModelTable& T) { T.Persistence = "unlogged"; },
       "PostgreSQL table rebuild supports only permanent tables; s.t is unlogged"},
      {"partition child",
       [](TPostgreSQLModelTable& S, TPostgreSQLModelTable&) { S.IsPartition = true; },
       "PostgreSQL table rebuild does not yet support partition children: s.t"},
      {"new NOT NULL column without default",
       [](TPostgreSQLModelTable& S, TPostgreSQLModelTable&) {
         // The rows already in the table have no value for this column and no default supplies
         // one, so the copy would break NOT NULL. The planner refuses before any statement exists.
         S.Columns().AddItem(test::MakeColumn("code", "text", /*Nullable=*/false));
       },
       "PostgreSQL table rebuild cannot populate new required column without a default: s.t.code"},
      {"two source columns onto one target column",
       [](TPostgreSQLModelTable& S, TPostgreSQLModelTable&) {
         // TargetName overrides matching by name. "ID" means the target's id without regard to
         // case, and the source's own id already maps there, so one existing column would feed two
         // new ones. The message gives the target's spelling.
         auto other = test::MakeColumn("other", "integer");
         other->TargetName = "ID";
         S.Columns().AddItem(std::move(other));
       },
       "PostgreSQL table rebuild maps target column more than once: s.t.id"},
      {"extension-owned type",
       [](TPostgreSQLModelTable& S, TPostgreSQLModelTable&) {
         // It is enough that one side's column has a type that belongs to an extension; the
         // message names both the extension and the column.
         static_cast<TPostgreSQLModelColumn*>(S.Columns().Get(0))->TypeExtensionName = "citext";
       },
       "PostgreSQL table rebuild cannot transfer extension-owned type citext for s.t.id"},
  };
  for (const TPlannerCase& c : cases) {
    SCOPED_TRACE(c.Label);
    // Fresh models for each case keep one edit from reaching the next.
    TModelBuilder source, target;
    TPostgreSQLModelTable& s = source.Table("s", "t");
    TPostgreSQLModelTable& t = target.Table("s", "t");
    c.Edit(s, t);
    std::string outcome;
    try {
      // The null stands for no dependencies, and the final true says that their closure is
      // complete.
      const auto plan = TR::BuildTableRebuildPlan(&s, &t, TTableRebuildReason::trrRequiredStructuralChange, nullptr, true);
      for (int32_t idx = 0; idx < plan->GetTransferCount(); ++idx)
        outcome += plan->GetTransfer(idx).SourceName() + ">" + plan->GetTransfer(idx).TargetName() + ":" +
                   std::to_string(static_cast<int>(plan->GetTransfer(idx).Kind())) + "\n";
      // This word is written even when no column is left over, which is why the second case's
      // expected text ends in a blank.
      outcome += "untransferred ";
      for (size_t idx = 0; idx < plan->UntransferredColumns().size(); ++idx)
        outcome += (idx ? "," : "") + plan->UntransferredColumns()[idx];
      // A plan that can be built has all ten steps, with or without columns that stay behind.
      EXPECT_EQ(plan->GetStepCount(), 10);
    } catch (const EPostgreSQLTableRebuildPlanner& e) {
      outcome = e.what();
    }
    EXPECT_EQ(outcome, c.Expected);
  }
}

// The ten steps in phase order with their texts; the refusals that concern the pair itself.
TEST(TableRebuildPlannerTest, StepsAndThePairRefusals) {
  TModelBuilder source, target;
  TPostgreSQLModelTable& s = source.Table("s", "t");
  // The target's name differs from the source's in letter case alone. That does not count as a
  // rename, and the plan keeps the target's own spelling as its target identity.
  TPostgreSQLModelTable& t = target.Table("s", "T");
  // The blank entry and the second "s.v" must disappear, which leaves two dependencies in the
  // order given.
  std::vector<std::string> dependencies{"s.v", " ", "s.v", "s.w"};
  const auto plan =
      TR::BuildTableRebuildPlan(&s, &t, TTableRebuildReason::trrForcedByUser, &dependencies, true);
  EXPECT_EQ(plan->Dependencies(), (std::vector<std::string>{"s.v", "s.w"}));
  EXPECT_EQ(plan->Reason(), TTableRebuildReason::trrForcedByUser);
  EXPECT_EQ(plan->TargetIdentity(), "s.T") << "names compare without letter case";
  const char* const descriptions[] = {"Validate the selected ordinary table and rebuild reason",
                                      "Validate the complete selected dependency closure",
                                      "Review explicit target-to-source column transfers",
                                      "Acquire the PostgreSQL relation lock",
                                      "Create the dialect-specific replacement relation",
                                      "Copy data using only the reviewed column transfers",
                                      "Validate transferred rows and constraints",
                                      "Swap relation identities without an implicit cascade",
                                      "Restore selected dependants in dependency order",
                                      "Reload and validate final schema convergence"};
  // An assertion and not an expectation, because the loop below reads ten steps by index.
  ASSERT_EQ(plan->GetStepCount(), 10);
  for (int32_t idx = 0; idx < 10; ++idx) {
    // The phase enumerators run from 0 to 9 in the order of execution, so a step's phase equals
    // its index.
    EXPECT_EQ(static_cast<int>(plan->GetStep(idx).Phase()), idx);
    EXPECT_EQ(plan->GetStep(idx).Description(), descriptions[idx]);
  }
  // Catches the planner's own exception class alone, so a refusal of another class fails the test
  // instead of passing by its text.
  auto refusal = [](const std::function<void()>& Call) {
    try {
      Call();
      return std::string("built");
    } catch (const EPostgreSQLTableRebuildPlanner& e) {
      return std::string(e.what());
    }
  };
  TPostgreSQLModelTable& other = target.Table("s", "other");
  const auto reason = TTableRebuildReason::trrRequiredStructuralChange;
  // The remaining calls change one argument each: a target with another name, a closure marked
  // incomplete, a null target and a null source.
  EXPECT_EQ(refusal([&] { TR::BuildTableRebuildPlan(&s, &other, reason, nullptr, true); }),
            "PostgreSQL table rebuild cannot rename the table in the same operation");
  EXPECT_EQ(refusal([&] { TR::BuildTableRebuildPlan(&s, &t, reason, nullptr, false); }),
            "PostgreSQL table rebuild requires a complete dependency closure: s.t");
  EXPECT_EQ(refusal([&] { TR::BuildTableRebuildPlan(&s, nullptr, reason, nullptr, true); }),
            "PostgreSQL table rebuild requires a target table");
  EXPECT_EQ(refusal([&] { TR::BuildTableRebuildPlan(nullptr, &t, reason, nullptr, true); }),
            "PostgreSQL table rebuild requires a source table");
}

// ---- Emitter --------------------------------------------------------------------------------

/// public.orders with an identity key, a serial-like default, a check, an index, a foreign
/// key, a trigger, a grant and an owner; one view depends on it.
struct TOrdersModel {
  // Two separate models built alike, so a test can change one side and see how the difference is
  // handled.
  TModelBuilder Source, Target;
  // S and T point to the orders tables within the two models. They are not owned here and can be
  // used as long as those models keep the tables.
  TPostgreSQLModelTable* S = nullptr;
  TPostgreSQLModelTable* T = nullptr;

  // Fills both models with the same content. Tests below rely on the order of the adds: sequence 0
  // is the identity one, sequence 1 the serial one, and view 0 is orders_v.
  TOrdersModel() {
    S = &Build(Source);
    T = &Build(Target);
    for (TModelBuilder* b : {&Source, &Target}) {
      // The identity sequence gets its owning table but no column name, and the emitter still
      // finds it for the id column.
      TPostgreSQLModelSequence& identity = b->Sequence("orders_id_seq", "identity");
      identity.SetOwner("public");
      identity.OwnedTableOwner = "public";
      identity.OwnedTableName = "orders";
      // The serial-like sequence differs in kind and names the column it is owned by. It is an
      // object of its own that the column's default refers to, so it does not count as an identity
      // sequence.
      TPostgreSQLModelSequence& serial = b->Sequence("orders_no_seq", "owned");
      serial.SetOwner("public");
      serial.OwnedTableOwner = "public";
      serial.OwnedTableName = "orders";
      serial.OwnedColumnName = "no";
      TPostgreSQLModelView& view = b->View("public", "orders_v");
      view.SetDefinition("SELECT id FROM public.orders");
      // This row, not the text of the view, is what makes orders_v a dependant of the table: the
      // closure is captured from the dependency rows.
      b->Depends("public.orders_v", "public.orders");
    }
  }

  // Builds one side's table. The back pointers from key, check and index to the table lead to the
  // table of the same model.
  static TPostgreSQLModelTable& Build(TModelBuilder& B) {
    TPostgreSQLModelTable& table = B.Table("public", "orders");
    // The builder's table already has the column id at index 0; it is turned into the identity
    // column here instead of adding another.
    auto* id = static_cast<TPostgreSQLModelColumn*>(table.Columns().Get(0));
    id->IdentityKind = "always";
    id->ColPos = 1;
    auto no = test::MakeColumn("no", "integer", false);
    // The default refers to the sequence by name within an expression, so a rebuild under another
    // schema has to change the name in this text as well.
    no->DefaultValue = "nextval('public.orders_no_seq'::regclass)";
    no->ColPos = 2;
    table.Columns().AddItem(std::move(no));
    // A column name with an apostrophe, a blank and double quotes carries the quoting rules into
    // the golden text.
    auto note = test::MakeColumn("it's \"note\"", "text");
    note->ColPos = 3;
    table.Columns().AddItem(std::move(note));
    auto key = test::MakeConstraint("orders_pkey", TConstraintType::ctPrimary, "PRIMARY KEY (id)");
    key->InTable = &table;
    table.Constraints().AddItem(std::move(key));
    auto check = test::MakeConstraint("orders_no_check", TConstraintType::ctCheck, "CHECK (no > 0)");
    check->InTable = &table;
    table.CheckConstraints().AddItem(std::move(check));
    auto index = std::make_unique<TPostgreSQLModelIndex>();
    index->SetIndexName("orders_no_ix");
    index->Definition = "CREATE INDEX orders_no_ix ON public.orders USING btree (no)";
    index->InTableView = &table;
    table.Indexes().AddItem(std::move(index));
    auto grant = std::make_unique<TPostgreSQLModelGrant>();
    grant->ObjectKind = "table";
    grant->SchemaName = "public";
    grant->ObjectName = "orders";
    grant->PrivilegeName = "SELECT";
    grant->User = "reader";
    grant->ProtectType = 205;
    table.Permissions().AddItem(std::move(grant));
    table.RoleOwner = "owner";
    return table;
  }
};

// Reads in binary mode so the CR LF line ends are compared byte for byte. A file that cannot be
// opened gives an empty text, which makes the comparison fail.
std::string ReadFixture(const std::string& APath) {
  std::ifstream in(test::FixturePath(APath), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Compares the whole script of one rebuild with a stored text, so a change to any statement or to
// their order is noticed.
TEST(TableRebuildEmitterTest, EmittedTextOfOneRebuild) {
  TOrdersModel m;
  std::vector<std::string> dependencies{"public.orders_v"};
  const auto plan =
      TR::BuildTableRebuildPlan(m.S, m.T, TTableRebuildReason::trrRequiredStructuralChange, &dependencies, true);
  // The plan names the dependants and the actions tell how each one is dropped and restored. The
  // emitter joins them by identity, so the first argument has to repeat the plan's entry exactly.
  TRebuildActions actions;
  actions.push_back(std::make_unique<TPostgreSQLTableRebuildDependencyAction>(
      "public.orders_v", "DROP VIEW \"public\".\"orders_v\";", "CREATE VIEW \"public\".\"orders_v\" AS SELECT 1;"));
  const auto sql = TR::EmitTableRebuildSQL(m.S, m.T, plan.get(), &actions, &m.Source.Model, &m.Target.Model);
  // The executor of the script opens and closes the transaction. The text itself therefore holds
  // neither BEGIN; nor COMMIT, as the last two checks of this test confirm.
  EXPECT_TRUE(TPostgreSQLTableRebuildSQL::RequiresExecutorOwnedTransaction());
  const std::string text = sql->AsSQL();
  // With this environment variable set, the run rewrites the golden file first. The stream is a
  // temporary that is closed at the end of its statement, so the read below sees the new text and
  // the comparison holds in that run; the change has to be judged from the file's difference.
  if (std::getenv("ORV_WRITE_GOLDEN"))
    std::ofstream(test::FixturePath("script/pg_rebuild_orders.sql"), std::ios::binary) << text;
  EXPECT_EQ(text, ReadFixture("script/pg_rebuild_orders.sql"));
  EXPECT_EQ(text.find("BEGIN;"), std::string::npos);
  EXPECT_EQ(text.find("COMMIT"), std::string::npos);
}

// Quotes and apostrophes are doubled in every quoted name and literal, the blocks included.
TEST(TableRebuildEmitterTest, HostileNamesAreDoubledInEveryForm) {
  TModelBuilder source, target;
  // Both names hold a double quote and an apostrophe, in different order, so each quoting form can
  // be told apart in the emitted text.
  const std::string schema = "s'\"x", name = "o\"r'd";
  // Index 0 is the source's table and 1 the target's, filled in the order of the loop.
  TPostgreSQLModelTable* tables[2];
  int side = 0;
  for (TModelBuilder* b : {&source, &target}) {
    TPostgreSQLModelTable& table = b->Table(schema, name);
    static_cast<TPostgreSQLModelColumn*>(table.Columns().Get(0))->IdentityKind = "always";
    // The identity sequence's name holds an apostrophe too, because the emitted block compares the
    // actual name with it as a string literal.
    TPostgreSQLModelSequence& identity = b->Sequence("o'seq", "identity");
    identity.SetOwner(schema);
    identity.OwnedTableOwner = schema;
    identity.OwnedTableName = name;
    tables[side++] = &table;
  }
  const auto plan = TR::BuildTableRebuildPlan(tables[0], tables[1], TTableRebuildReason::trrForcedByUser, nullptr, true);
  const std::string text = TR::EmitTableRebuildSQL(tables[0], tables[1], plan.get(), nullptr, &source.Model)->AsSQL();
  // As an identifier, double quotes are doubled and apostrophes stay: s'"x becomes "s'""x".
  const std::string quoted = "\"s'\"\"x\".\"o\"\"r'd\"";
  EXPECT_NE(text.find("LOCK TABLE " + quoted + " IN ACCESS"), std::string::npos) << text;
  // Here the quoted identifier sits inside a string literal, so both rules apply, one after the
  // other: first the double quotes are doubled, then the apostrophes.
  EXPECT_NE(text.find("pg_get_serial_sequence('\"s''\"\"x\".\"o\"\"r''d\"', 'id')"), std::string::npos) << text;
  // A bare name within a literal needs just its apostrophes doubled: o'seq becomes 'o''seq'.
  EXPECT_NE(text.find("IF actual_name <> 'o''seq' THEN"), std::string::npos) << text;
  // The error text shows the names as they are, without identifier quotes. Its literal doubles the
  // apostrophes and leaves the double quotes single.
  EXPECT_NE(text.find("missing for %.%', 's''\"x.o\"r''d', 'id';"), std::string::npos) << text;
}

// Emission takes a plan and actions made elsewhere, so it checks that they belong together. Each
// case must throw, so no partial script can come back.
TEST(TableRebuildEmitterTest, RefusesMismatchedInputsBeforeAnyStatement) {
  TOrdersModel m;
  std::vector<std::string> dependencies{"public.orders_v"};
  const auto plan =
      TR::BuildTableRebuildPlan(m.S, m.T, TTableRebuildReason::trrRequiredStructuralChange, &dependencies, true);
  // The restore text is two blanks. Accepting it would drop the view and put nothing back.
  TRebuildActions blank;
  blank.push_back(std::make_unique<TPostgreSQLTableRebuildDependencyAction>("public.orders_v", "DROP VIEW v;", "  "));
  // Two complete actions for one dependency are refused like a missing one: exactly one must
  // match, or it would be unclear which text restores the view.
  TRebuildActions twice;
  for (int idx = 0; idx < 2; ++idx)
    twice.push_back(std::make_unique<TPostgreSQLTableRebuildDependencyAction>("public.orders_v", "DROP VIEW v;",
                                                                               "CREATE VIEW v AS SELECT 1;"));
  // A valid plan, but for another source table; it does not fit the pair handed in.
  TTableRebuildPlan other("public.other", "public.orders", TTableRebuildReason::trrForcedByUser);
  // The last three cases share one message: the dependency has an action with a blank text, has
  // two actions, or has no list of actions at all.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"PostgreSQL rebuild emission requires source, target, and plan",
       [&] { TR::EmitTableRebuildSQL(m.S, m.T, nullptr, &blank, nullptr); }},
      {"PostgreSQL rebuild plan does not match the selected source and target",
       [&] { TR::EmitTableRebuildSQL(m.S, m.T, &other, &blank, nullptr); }},
      {"PostgreSQL rebuild dependency lacks reviewed drop/restore SQL: public.orders_v",
       [&] { TR::EmitTableRebuildSQL(m.S, m.T, plan.get(), &blank, nullptr); }},
      {"PostgreSQL rebuild dependency lacks reviewed drop/restore SQL: public.orders_v",
       [&] { TR::EmitTableRebuildSQL(m.S, m.T, plan.get(), &twice, nullptr); }},
      {"PostgreSQL rebuild dependency lacks reviewed drop/restore SQL: public.orders_v",
       [&] { TR::EmitTableRebuildSQL(m.S, m.T, plan.get(), nullptr, nullptr); }},
  };
  for (const auto& [expected, run] : cases)
    EXPECT_EQ(Error(run), expected);
}

// What the emitter refuses in the tables and their identity sequences, and what it leaves out
// without a model.
TEST(TableRebuildEmitterTest, TablesAndIdentitySequencesItCannotRebuild) {
  // The checks below change this one fixture step by step and build on each other, so their order
  // matters. The edits that ruin the source table come last.
  TOrdersModel m;
  const auto plan = TR::BuildTableRebuildPlan(m.S, m.T, TTableRebuildReason::trrForcedByUser, nullptr, true);
  // Emits for the shared pair with no actions, which fits because the plan was made without
  // dependencies. The tables are read anew on each call, so later edits to the source table take
  // effect although the plan stays the same.
  auto emit = [&](const TPostgreSQLSchemaModel* AModel, const TTableRebuildPlan* APlan = nullptr) {
    return TR::EmitTableRebuildSQL(m.S, m.T, APlan ? APlan : plan.get(), nullptr, AModel)->AsSQL();
  };
  // Without a model: no identity repair and no rules, but the identity's position is still set.
  const std::string bare = emit(nullptr);
  // This tag marks the block that repairs the name of the identity sequence. It needs the
  // sequence's old name from a model, so it is absent without one.
  EXPECT_EQ(bare.find("$sqllarch_identity$"), std::string::npos);
  EXPECT_NE(bare.find("SELECT setval(pg_get_serial_sequence('\"public\".\"orders\"', 'id')"), std::string::npos);
  // With the model given, the identity sequence is found by its owning table and the block
  // appears.
  EXPECT_NE(emit(&m.Source.Model).find("$sqllarch_identity$"), std::string::npos);

  // The identity sequence must be found once in the model given.
  TModelBuilder lacking;
  // The empty model is not the same as no model: a model that was given has to contain the
  // sequence.
  EXPECT_EQ(Error([&] { emit(&lacking.Model); }),
            "PostgreSQL rebuild cannot find the source identity sequence for public.orders.id");
  // The new sequence names the same owning table, and that is enough to make it a second candidate
  // for id. The emitter refuses to pick one.
  TPostgreSQLModelSequence& twice = m.Source.Sequence("orders_id_seq2", "identity");
  twice.OwnedTableOwner = "public";
  twice.OwnedTableName = "orders";
  EXPECT_EQ(Error([&] { emit(&m.Source.Model); }),
            "PostgreSQL rebuild found multiple identity sequences for public.orders.id");

  // A column without identity gets no position statement.
  for (TObject* item : m.S->Columns())
    static_cast<TPostgreSQLModelColumn*>(item)->IdentityKind = "none";
  // The plan dates from when id was an identity column, yet no position statement appears: the
  // emitter decides by the table's columns as they are now.
  EXPECT_EQ(emit(nullptr).find("setval"), std::string::npos);

  // This plan names the right tables but has no transfers. The rebuild would create an empty table
  // and drop the one with the rows, so it is refused.
  TTableRebuildPlan no_transfer("public.orders", "public.orders", TTableRebuildReason::trrForcedByUser);
  EXPECT_EQ(Error([&] { emit(nullptr, &no_transfer); }),
            "PostgreSQL rebuild cannot preserve rows without a column transfer");
  TModelBuilder other;
  TPostgreSQLModelTable& renamed = other.Table("public", "orders_new");
  // The renamed table does not match the plan either; the message shows that a difference between
  // the two tables' names is reported first.
  EXPECT_EQ(Error([&] { TR::EmitTableRebuildSQL(&renamed, m.T, plan.get(), nullptr, nullptr); }),
            "PostgreSQL rebuild emission cannot rename a table");
  // The plan still has its transfers, but the replacement is built from the source table's
  // columns, and there are none left.
  m.S->Columns().Clear();
  EXPECT_EQ(Error([&] { emit(nullptr); }), "PostgreSQL rebuild replacement table has no columns");
  // A column of the general base class lacks the PostgreSQL properties that the emitter writes, so
  // it is refused instead of being cast.
  m.S->Columns().AddItem(std::make_unique<TColumn>());
  EXPECT_EQ(Error([&] { emit(nullptr); }), "PostgreSQL rebuild replacement contains an unexpected column class");

  TPostgreSQLTableRebuildSQL statements;
  // A statement of blanks and line ends counts as empty, as in the script plan.
  EXPECT_EQ(Error([&] { statements.Add(P::trpCopyData, " \r\n"); }), "PostgreSQL rebuild statement cannot be empty");
  statements.Add(P::trpCopyData, "A;");
  statements.Add(P::trpValidateData, "B;");
  // Here each statement is followed by CR LF, the last one included. The script plan differs: it
  // puts line breaks between statements only.
  EXPECT_EQ(statements.AsSQL(), "A;\r\nB;\r\n");
  EXPECT_EQ(statements.GetPhase(1), P::trpValidateData);
}

// Dependants are dropped last first before the old table goes and restored first first at the
// very end; an index that backs a constraint comes back with its constraint, not on its own.
TEST(TableRebuildEmitterTest, DependantsWrapTheSwapAndBackedIndexesComeWithTheirKeys) {
  TOrdersModel m;
  // PostgreSQL creates the index of a primary key together with the constraint. Emitting this
  // definition as well would create the name orders_pkey a second time and fail.
  auto backed = std::make_unique<TPostgreSQLModelIndex>();
  backed->SetIndexName("orders_pkey");
  backed->Definition = "CREATE UNIQUE INDEX orders_pkey ON public.orders USING btree (id)";
  backed->InTableView = m.S;
  backed->ConstraintBacked = true;
  m.S->Indexes().AddItem(std::move(backed));
  std::vector<std::string> dependencies{"public.d1", "public.d2"};
  const auto plan =
      TR::BuildTableRebuildPlan(m.S, m.T, TTableRebuildReason::trrForcedByUser, &dependencies, true);
  TRebuildActions actions;
  // The actions are handed over as d2, d1, the reverse of the plan's dependencies. The checks
  // below expect the plan's order, so the order of this list must have no effect.
  for (const char* name : {"d2", "d1"})
    actions.push_back(std::make_unique<TPostgreSQLTableRebuildDependencyAction>(
        std::string("public.") + name, std::string("DROP VIEW ") + name + ";",
        std::string("CREATE VIEW ") + name + " AS SELECT 1;"));
  const auto sql = TR::EmitTableRebuildSQL(m.S, m.T, plan.get(), &actions, &m.Source.Model, &m.Target.Model);
  std::vector<std::string> statements;
  for (int32_t idx = 0; idx < sql->Count(); ++idx)
    statements.push_back(sql->GetStatement(idx));
  // Position of a statement by its exact text. A missing one gives the number of statements, which
  // no statement's index reaches, so a lost drop of d2 or d1 fails the comparisons below.
  auto at = [&](const std::string& AText) {
    return std::find(statements.begin(), statements.end(), AText) - statements.begin();
  };
  const auto drop_table = at("DROP TABLE \"public\".\"orders\";");
  // If d2 reads d1, it has to go first, and both have to go before the table they read. Without
  // CASCADE PostgreSQL refuses to drop an object that others depend on.
  EXPECT_LT(at("DROP VIEW d2;"), at("DROP VIEW d1;"));
  EXPECT_LT(at("DROP VIEW d1;"), drop_table);
  // The two restores are the last statements, d1 before d2, so that d2 finds d1 again and both
  // find the finished table under its old name.
  EXPECT_EQ(at("CREATE VIEW d1 AS SELECT 1;"), static_cast<long>(statements.size()) - 2);
  EXPECT_EQ(at("CREATE VIEW d2 AS SELECT 1;"), static_cast<long>(statements.size()) - 1);
  EXPECT_EQ(sql->AsSQL().find("CREATE UNIQUE INDEX orders_pkey"), std::string::npos) << sql->AsSQL();
  // The lock has to come first: rows written by others between the copy and the swap would
  // otherwise be lost.
  EXPECT_EQ(sql->GetPhase(0), P::trpAcquireLock);
  EXPECT_EQ(sql->GetPhase(static_cast<int32_t>(drop_table)), P::trpSwapRelations);
  EXPECT_EQ(sql->GetPhase(sql->Count() - 1), P::trpRestoreDependants);

}

// ---- Preparation and selection --------------------------------------------------------------

struct TPreparationCase {
  const char* Label;
  // Gets the complete pair of models, since most cases are about a difference between the two
  // sides.
  std::function<void(TOrdersModel&)> Edit;
  std::string Expected;
};

// Prepare compares what depends on the table in both models and refuses where they disagree,
// because the target's objects are dropped and then restored. Each case makes one disagreement in
// a pair that would otherwise be accepted, and the first case shows that it is.
TEST(TableRebuildPreparationTest, ClosuresAndInboundKeysMustAgree) {
  // Adds a table public.lines whose foreign key refers to the given orders table, which must be
  // the one of the same model. The last argument is appended to the definition, so two calls can
  // give keys that differ in their action alone.
  auto key_into = [](TModelBuilder& B, TPostgreSQLModelTable& ATo, const std::string& AAction) {
    TPostgreSQLModelTable& lines = B.Table("public", "lines");
    auto key = std::make_unique<TPostgreSQLModelForeignKey>();
    key->KeyName = "lines_fk";
    key->RefTableOwner = "public";
    key->RefTableName = "orders";
    key->RefTable = &ATo;
    key->FKTable = &lines;
    key->Definition = "FOREIGN KEY (id) REFERENCES public.orders(id)" + AAction;
    lines.ForeignKeys().AddItem(std::move(key));
  };
  // The cases run from differing closures, through differing edges and unsupported kinds, to keys
  // of other tables and objects whose kind differs between the models.
  const TPreparationCase cases[] = {
      {"accepted", [](TOrdersModel&) {}, "ok"},
      {"dependant missing in the target",
       [](TOrdersModel& m) {
         // The new row concerns neither the table nor its view, so the target's closure is empty
         // while the source's still holds orders_v.
         m.Target.Model.ComplexDependencyList().Clear();
         m.Target.Depends("public.x", "public.y");
       },
       "PostgreSQL source and target rebuild dependency closures differ for public.orders"},
      {"view-on-view edge in one model only",
       [](TOrdersModel& m) {
         // Both closures hold the same two views, orders_v and orders_w. The source alone gets a
         // row from one to the other, so the members agree and the order in which they must be
         // restored does not.
         for (TModelBuilder* b : {&m.Source, &m.Target}) {
           b->View("public", "orders_w");
           b->Depends("public.orders_w", "public.orders");
         }
         m.Source.Depends("public.orders_w", "public.orders_v");
       },
       "PostgreSQL source and target rebuild dependency edges differ for public.orders"},
      {"another table as a dependant",
       [](TOrdersModel& m) {
         // The closures agree here, audit being in both. The refusal comes from its kind: for a
         // table as a dependant there is no way to drop it and bring it back with its rows.
         for (TModelBuilder* b : {&m.Source, &m.Target}) {
           b->Table("public", "audit");
           b->Depends("public.audit", "public.orders");
         }
       },
       "PostgreSQL rebuild dependency has no reviewed lifecycle: public.audit"},
      {"changed inbound foreign key",
       [&](TOrdersModel& m) {
         // The two keys have the same name and the same tables and differ just in ON DELETE
         // CASCADE. A rebuild restores keys and does not change them, so the definitions have to
         // match.
         key_into(m.Source, *m.S, " ON DELETE CASCADE");
         key_into(m.Target, *m.T, "");
       },
       "Inbound foreign key must be unchanged for table rebuild: public.lines.lines_fk"},
      {"inbound foreign key from a target-only table",
       [&](TOrdersModel& m) { key_into(m.Target, *m.T, ""); },
       "Inbound foreign-key table is not present in the source model: public.lines"},
      {"Orders against orders",
       [](TOrdersModel& m) { m.S->SetName("Orders"); },
       "PostgreSQL rebuild preparation cannot match the source and target tables"},
      {"same number of dependants, another one in the target",
       [](TOrdersModel& m) {
         // Each side has one dependant, orders_v in the source and orders_x in the target, so
         // comparing the counts is not enough. The message names the first place where they
         // differ, by the source's identity.
         m.Target.Model.ComplexDependencyList().Clear();
         m.Target.View("public", "orders_x");
         m.Target.Depends("public.orders_x", "public.orders");
       },
       "PostgreSQL source and target rebuild dependency closures differ at public.orders_v"},
      {"a dependant that is a view in the source only",
       [](TOrdersModel& m) {
         // The dependency row still leads to public.orders_v in the target, and a sequence of that
         // name is put there so that the identity is found. The closures agree, and the difference
         // in kind shows up when the view is looked up in both models.
         m.Target.Model.Views().Clear();
         m.Target.Sequence("orders_v", "none").SetOwner("public");
       },
       "PostgreSQL rebuild view is not present in both models: public.orders_v"},
      {"a dependant that is a function in the source only",
       [](TOrdersModel& m) {
         // A function and a procedure without arguments share the identity public.f(), so the
         // closures agree by name. The check by kind has to tell them apart, since they are
         // dropped with different statements.
         TPostgreSQLModelFunction& function = m.Source.Function("f");
         function.SetOwner("public");
         m.Source.Depends("public.f()", "public.orders");
         auto procedure = std::make_unique<TPostgreSQLModelProcedure>();
         procedure->SetOwner("public");
         procedure->SetName("f");
         procedure->SetDefinition("CREATE PROCEDURE public.f() LANGUAGE sql AS $$ SELECT 1 $$");
         m.Target.Model.Procedures().AddItem(std::move(procedure));
         m.Target.Depends("public.f()", "public.orders");
       },
       "PostgreSQL rebuild function is not present in both models: public.f()"},
  };
  for (const TPreparationCase& c : cases) {
    SCOPED_TRACE(c.Label);
    TOrdersModel m;
    c.Edit(m);
    // The table alone is selected, so the accepted case must report orders_v as covered but not
    // chosen.
    std::vector<std::string> selection{"public.orders"};
    std::string outcome = "ok";
    try {
      const auto prepared = TPostgreSQLTableRebuildPreparation::Prepare(
          &m.Source.Model, &m.Target.Model, m.S, m.T, &selection, TTableRebuildReason::trrRequiredStructuralChange,
          nullptr);
      EXPECT_THAT(prepared->MissingSelections(), ::testing::ElementsAre("public.orders_v"));
      // Detaching hands the plan over to the caller, and a second call therefore returns null.
      auto preview = prepared->DetachPreviewPlan();
      ASSERT_NE(preview, nullptr);
      EXPECT_EQ(prepared->DetachPreviewPlan(), nullptr);
      // The statements of a rebuild are named after the table with a running number that starts at
      // 1.
      EXPECT_EQ(preview->GetStatement(0).ObjectName(), "public.orders.rebuild.1");
    } catch (const EPostgreSQLTableRebuildPreparation& e) {
      outcome = e.what();
    }
    EXPECT_EQ(outcome, c.Expected);
  }
}

// What a rebuild covers (the table, its identity sequences, its dependants, the keys of other
// tables into it), what of that the user did not select, and how each dependant is dropped
// and restored: a view with its rules and owner, a function with its grants and owner, a key
// dropped from the referencing table and added again.
TEST(TableRebuildPreparationTest, CoveredIdentitiesActionsAndRestoreTexts) {
  TOrdersModel m;
  for (TModelBuilder* b : {&m.Source, &m.Target}) {
    auto* view = static_cast<TPostgreSQLModelView*>(b->Model.Views().Get(0));
    view->RoleOwner = "viewer";
    // A rule is kept in the model's own list and tied to its view by schema and name. Dropping the
    // view drops the rule with it, so the restore has to find it there.
    auto rule = std::make_unique<TPostgreSQLModelRule>();
    rule->SetOwner("public");
    rule->SetName("orders_v_ins");
    rule->RelationSchema = "public";
    rule->RelationName = "orders_v";
    rule->SetDefinition("CREATE RULE orders_v_ins AS ON INSERT TO public.orders_v DO INSTEAD NOTHING");
    b->Model.Rules().AddItem(std::move(rule));
    TPostgreSQLModelFunction& function = b->Function("total");
    function.SetOwner("public");
    function.SetDefinition("CREATE FUNCTION public.total() RETURNS bigint LANGUAGE sql AS $$ SELECT 1 $$");
    function.RoleOwner = "o";
    auto grant = std::make_unique<TPostgreSQLModelGrant>();
    grant->ObjectKind = "function";
    grant->SchemaName = "public";
    grant->ObjectName = "total";
    grant->PrivilegeName = "EXECUTE";
    grant->User = "reader";
    grant->ProtectType = 205;
    function.Permissions().AddItem(std::move(grant));
    // The function becomes a dependant through this row. The foreign key below gets none: keys
    // that refer to the table are found through the other tables' lists of foreign keys.
    b->Depends("public.total()", "public.orders");
    TPostgreSQLModelTable& lines = b->Table("public", "lines");
    auto key = std::make_unique<TPostgreSQLModelForeignKey>();
    key->KeyName = "lines_fk";
    key->RefTableOwner = "public";
    key->RefTableName = "orders";
    // The key must point to the orders table of its own model.
    key->RefTable = b == &m.Source ? m.S : m.T;
    key->FKTable = &lines;
    key->Definition = "FOREIGN KEY (id) REFERENCES public.orders(id)";
    lines.ForeignKeys().AddItem(std::move(key));
  }
  // The view and the key are left out on purpose, so that they turn up as missing selections.
  const std::vector<std::string> selection{"public.orders", "public.total()"};
  const auto prepared = TPostgreSQLTableRebuildPreparation::Prepare(
      &m.Source.Model, &m.Target.Model, m.S, m.T, &selection, TTableRebuildReason::trrRequiredStructuralChange,
      nullptr);
  // The order is the table, its identity sequence, the dependants and then the keys of other
  // tables. The serial sequence orders_no_seq is not covered: it is an object of its own and not
  // part of the table as an identity sequence is.
  EXPECT_THAT(prepared->CoveredSelections(),
              ::testing::ElementsAre("public.orders", "public.orders_id_seq", "public.orders_v", "public.total()",
                                     "public.lines.foreign-key.lines_fk"));
  // The identity sequence was not selected either, but it is not reported: it belongs to the table
  // and comes with it.
  EXPECT_THAT(prepared->MissingSelections(),
              ::testing::ElementsAre("public.orders_v", "public.lines.foreign-key.lines_fk"));
  // One line for each action: identity, drop text and restore text. The table and its identity
  // sequence have no action, because the rebuild itself deals with them.
  std::vector<std::string> actions;
  for (const auto& action : prepared->Actions())
    actions.push_back(action->Identity() + " | " + action->DropSQL() + " | " + action->RestoreSQL());
  // Restoring a definition alone would lose what the drop took along, so rules, grants and owner
  // follow it, separated by CR LF. The REVOKE is needed because PostgreSQL grants EXECUTE on a new
  // function to PUBLIC, which the model's grants do not contain.
  EXPECT_THAT(actions,
              ::testing::ElementsAre(
                  "public.orders_v | DROP VIEW \"public\".\"orders_v\"; | "
                  "CREATE VIEW \"public\".\"orders_v\" AS SELECT id FROM public.orders;\r\n"
                  "CREATE RULE orders_v_ins AS ON INSERT TO public.orders_v DO INSTEAD NOTHING;\r\n"
                  "ALTER VIEW \"public\".\"orders_v\" OWNER TO \"viewer\";",
                  "public.total() | DROP FUNCTION \"public\".\"total\"(); | "
                  "CREATE FUNCTION public.total() RETURNS bigint LANGUAGE sql AS $$ SELECT 1 $$;\r\n"
                  "GRANT EXECUTE ON FUNCTION \"public\".\"total\"() TO \"reader\";\r\n"
                  "REVOKE EXECUTE ON FUNCTION \"public\".\"total\"() FROM PUBLIC;\r\n"
                  "ALTER FUNCTION \"public\".\"total\"() OWNER TO \"o\";",
                  "public.lines.foreign-key.lines_fk | "
                  "ALTER TABLE \"public\".\"lines\" DROP CONSTRAINT \"lines_fk\"; | "
                  "ALTER TABLE \"public\".\"lines\" ADD CONSTRAINT \"lines_fk\" FOREIGN KEY (id) REFERENCES "
                  "public.orders(id);"));
}

TEST(TableRebuildPreparationTest, ProcedureDependantsAndTheDependencyGraph) {
  // Puts the procedure public.p() into one model and makes it depend on the orders table. Its
  // identity includes the empty argument list.
  auto procedure = [](TModelBuilder& B) {
    auto made = std::make_unique<TPostgreSQLModelProcedure>();
    made->SetOwner("public");
    made->SetName("p");
    made->SetDefinition("CREATE PROCEDURE public.p() LANGUAGE sql AS $$ SELECT 1 $$");
    B.Model.Procedures().AddItem(std::move(made));
    B.Depends("public.p()", "public.orders");
  };
  const TPreparationCase cases[] = {
      {"a procedure in both models",
       [&](TOrdersModel& m) {
         procedure(m.Source);
         procedure(m.Target);
       },
       "ok"},
      {"a procedure in the source, a function in the target",
       [&](TOrdersModel& m) {
         // The source's procedure and the target's function share the identity public.p(). The
         // message speaks of a function: being one in either model is enough for the check for
         // functions to apply.
         procedure(m.Source);
         m.Target.Function("p").SetOwner("public");
         m.Target.Depends("public.p()", "public.orders");
       },
       "PostgreSQL rebuild function is not present in both models: public.p()"},
      {"a procedure in the source, in the target an object of another kind by that name",
       [&](TOrdersModel& m) {
         procedure(m.Source);
         // The parentheses are part of the sequence's name, so its identity reads public.p() like
         // the procedure's. No function is involved this time, and the check for procedures
         // reports the mismatch.
         m.Target.Sequence("p()", "none").SetOwner("public");
         m.Target.Depends("public.p()", "public.orders");
       },
       "PostgreSQL rebuild procedure is not present in both models: public.p()"},
      // The capture meets the odd row first and counts itself incomplete.
      {"the target's dependency graph holds something else",
       [](TOrdersModel& m) { m.Target.Model.ComplexDependencyList().AddItem(std::make_unique<TPostgreSQLModelRule>()); },
       "PostgreSQL rebuild dependency capture is incomplete for public.orders"},
  };
  for (const TPreparationCase& c : cases) {
    SCOPED_TRACE(c.Label);
    TOrdersModel m;
    c.Edit(m);
    std::string outcome = "ok";
    try {
      // The selection is null here, and the result is dropped at once: the outcome is just whether
      // the call returns.
      TPostgreSQLTableRebuildPreparation::Prepare(&m.Source.Model, &m.Target.Model, m.S, m.T, nullptr,
                                                  TTableRebuildReason::trrRequiredStructuralChange, nullptr);
    } catch (const std::exception& e) {
      outcome = e.what();
    }
    EXPECT_EQ(outcome, c.Expected);
  }
}

TEST(TableRebuildPreparationTest, MissingModelsOrTablesAreRefused) {
  TOrdersModel m;
  const auto reason = TTableRebuildReason::trrForcedByUser;
  // A null model and a null table are refused with the same message, before anything is read from
  // the other arguments.
  for (const auto& prepare : std::vector<std::function<void()>>{
           [&] { TPostgreSQLTableRebuildPreparation::Prepare(nullptr, &m.Target.Model, m.S, m.T, nullptr, reason, nullptr); },
           [&] { TPostgreSQLTableRebuildPreparation::Prepare(&m.Source.Model, &m.Target.Model, m.S, nullptr, nullptr, reason,
                                                             nullptr); }})
    EXPECT_EQ(Error(prepare), "PostgreSQL rebuild preparation requires source and target models and tables");
}

// A column the load left out (a kind the program does not know) is not in the model, so the
// rebuild's copy would not carry it: the rebuild is refused, naming the columns, before any
// statement.
TEST(TableRebuildPreparationTest, ATargetTableWithLeftOutColumnsIsNotRebuilt) {
  // The fixture is otherwise acceptable, so the first refusal and the later success depend on
  // LeftOutColumns alone.
  TOrdersModel m;
  // The text holds the names already quoted and separated by commas, and the message takes it over
  // unchanged.
  m.T->LeftOutColumns = "\"future\", \"later one\"";
  EXPECT_EQ(Error([&] {
              TPostgreSQLTableRebuildPreparation::Prepare(&m.Source.Model, &m.Target.Model, m.S, m.T, nullptr,
                                                          TTableRebuildReason::trrForcedByUser, nullptr);
            }),
            "PostgreSQL table rebuild of public.orders would lose the values of its column(s) \"future\", "
            "\"later one\", whose type, identity or generated kind this program does not know");
  // Only the target's table holds the values: a source table the load narrowed alone is rebuilt.
  m.T->LeftOutColumns.clear();
  m.S->LeftOutColumns = "\"future\"";
  // Clearing the target's text before this call matters: with it still set, the call would be
  // refused as above.
  EXPECT_EQ(Error([&] {
              TPostgreSQLTableRebuildPreparation::Prepare(&m.Source.Model, &m.Target.Model, m.S, m.T, nullptr,
                                                          TTableRebuildReason::trrForcedByUser, nullptr);
            }),
            "no error");
}

// The source lives in the schema dev and the target in prod, and a map leads from one to the
// other. The schema occurs as a property, within SQL texts and in dependency identities, so the
// fixture has to be moved in all of these places on the source side.
TEST(TableRebuildPreparationTest, MappedSchemaNamesTheTargetThroughout) {
  TOrdersModel m;
  for (TObject* item : m.Source.Model.Tables())
    static_cast<TBaseObject*>(item)->SetOwner("dev");
  m.S->SetOwner("dev");
  // Index 0 is the identity sequence and index 1 the serial one, as TOrdersModel adds them. Both
  // the sequence's own schema and that of its owning table have to move.
  auto* seq = static_cast<TPostgreSQLModelSequence*>(m.Source.Model.Sequences().Get(0));
  seq->SetOwner("dev");
  seq->OwnedTableOwner = "dev";
  auto* serial = static_cast<TPostgreSQLModelSequence*>(m.Source.Model.Sequences().Get(1));
  serial->SetOwner("dev");
  serial->OwnedTableOwner = "dev";
  static_cast<TBaseObject*>(m.Source.Model.Views().Get(0))->SetOwner("dev");
  // A changed schema property does not reach the definition, which names the table in its text.
  static_cast<TPostgreSQLModelView*>(m.Source.Model.Views().Get(0))->SetDefinition("SELECT id FROM dev.orders");
  // Dependency rows hold full identities, so the old row is replaced; it would no longer lead to
  // the table under its new schema.
  m.Source.Model.ComplexDependencyList().Clear();
  m.Source.Depends("dev.orders_v", "dev.orders");
  for (TObject* item : m.S->Permissions())
    static_cast<TPostgreSQLModelGrant*>(item)->SchemaName = "dev";
  // Column 1 is "no", whose default names the sequence's schema within a string literal.
  static_cast<TPostgreSQLModelColumn*>(m.S->Columns().Get(1))->DefaultValue = "nextval('dev.orders_no_seq'::regclass)";
  // With this map, dev.orders in the source corresponds to prod.orders in the target. It is passed
  // to Prepare, so the comparison of the closures works across the two names.
  TMapList map;
  map.SetActive(true);
  TMapItem* item = map.Add();
  item->SetSourceName("dev");
  item->SetTargetName("prod");
  for (TObject* object : m.Target.Model.Tables())
    static_cast<TBaseObject*>(object)->SetOwner("prod");
  // The target lives in prod.
  const auto prepared = [&] {
    // Moves the rest of the target into prod and prepares afterwards; the tables were moved just
    // above. The order is needed, because Prepare looks up the target's dependants under prod.
    for (TObject* object : m.Target.Model.Sequences()) {
      auto* sequence = static_cast<TPostgreSQLModelSequence*>(object);
      sequence->SetOwner("prod");
      sequence->OwnedTableOwner = "prod";
    }
    static_cast<TBaseObject*>(m.Target.Model.Views().Get(0))->SetOwner("prod");
    m.Target.Model.ComplexDependencyList().Clear();
    m.Target.Depends("prod.orders_v", "prod.orders");
    return TPostgreSQLTableRebuildPreparation::Prepare(&m.Source.Model, &m.Target.Model, m.S, m.T, nullptr,
                                                       TTableRebuildReason::trrRequiredStructuralChange, &map);
  }();
  // PreviewPlan gives access to a plan that stays with the preparation, unlike DetachPreviewPlan,
  // so the reference is used while prepared is alive.
  const TPostgreSQLScriptPlan& plan = *prepared->PreviewPlan();
  ASSERT_GT(plan.Count(), 0);
  // The script runs on the target database, so its statements are filed under the target's name.
  EXPECT_EQ(plan.GetStatement(0).RootObjectName(), "prod.orders");
  // Searches for the schema in its quoted form, as the builders write identifiers. The next check
  // looks for the replacement table, which has to be created in prod too.
  EXPECT_EQ(plan.AsSQL().find("\"dev\""), std::string::npos) << plan.AsSQL();
  EXPECT_NE(plan.AsSQL().find("\"prod\".\"__sqllarch_rebuild_"), std::string::npos);
}

// The text depends on the flags: no rebuild, a rebuild that is blocked, or one that can be built.
// One report is changed step by step through these states, and then optional parts are added to
// the last one.
TEST(TableRebuildSelectionTest, SummaryTextInItsThreeForms) {
  TPostgreSQLTableRebuildSelectionReport report;
  EXPECT_EQ(report.SummaryText(), "No PostgreSQL table rebuild is selected.");
  report.HasRebuild = true;
  report.BlockingMessage = "PostgreSQL rebuild cannot be combined with unrelated selection s.x";
  // CanBuild is still false, so the reason for the refusal is the complete summary.
  EXPECT_EQ(report.SummaryText(), report.BlockingMessage);
  // The blocking message from before remains set, but it is ignored once the rebuild can be built.
  report.CanBuild = true;
  report.RootIdentities = {"s.t"};
  report.CoveredIdentities = {"s.t", "s.v", "s.f(a integer, b text)"};
  EXPECT_EQ(report.SummaryText(), "PostgreSQL table rebuild plan contains 1 table(s) and covers 3 selected object(s).");
  // The names are joined with commas, so a name with a blank or a double quote is itself put in
  // double quotes, with inner quotes doubled. s.v stays bare, while s."q" becomes "s.""q""".
  report.AutoIncludedIdentities = {"s.v", "s.f(a integer, b text)", "s.\"q\""};
  EXPECT_EQ(report.SummaryText(),
            "PostgreSQL table rebuild plan contains 1 table(s) and covers 3 selected object(s) and auto-includes 3 "
            "required dependency object(s): s.v,\"s.f(a integer, b text)\",\"s.\"\"q\"\"\".");
  // Columns whose data is lost are told at the very end, after the list of objects included
  // automatically.
  report.UntransferredColumns = {"s.t.old"};
  EXPECT_THAT(report.SummaryText(), ::testing::EndsWith(". Target columns without a source column lose their data: s.t.old."));
}

// One fixture goes through several calls: the forced rebuild by itself, the same in both forms of
// the complete script, then with another selected change beside it, and finally without results.
TEST(TableRebuildSelectionTest, ForcedRecreateIsTheWholePreviewOrRefusedBesideOtherChanges) {
  TOrdersModel m;
  TCompareResults results;
  TCompareResultGroup& tables = results.AddGroup(std::make_unique<TCompareResultGroup>("Tables"));
  // Adds a selected, modified pair. It returns the stored result and not a copy, so the caller can
  // still set a flag on it, as the next statement does.
  auto add = [&](const TBasicObject* AS, const TBasicObject* AT) -> TCompareResult& {
    auto result = std::make_unique<TCompareResult>();
    result->SetSource(AS);
    result->SetTarget(AT);
    result->SetStatus(TObjectStatus::osModified);
    result->SetSelected(true);
    return tables.AddResult(std::move(result));
  };
  // The two tables are alike, so it is this flag that asks for the rebuild.
  add(m.S, m.T).ForceTableRecreate = true;
  std::unique_ptr<TPostgreSQLTableRebuildSelectionReport> report;
  // The call replaces the report each time. When it returns null, the reason is in the report,
  // which is why the assertion prints it.
  auto plan = PostgreSQL::Adapter::PrepareSelectedTableRebuild(m.Source.Model, m.Target.Model, &results, nullptr, report);
  ASSERT_NE(plan, nullptr) << report->BlockingMessage;
  EXPECT_TRUE(report->HasRebuild && report->CanBuild);
  EXPECT_EQ(report->RootIdentity, "public.orders");
  EXPECT_THAT(report->AutoIncludedIdentities, ::testing::ElementsAre("public.orders_v"));
  // The script plan sorts by phase and keeps the order of adding within one. With all statements
  // in the same phase, lock, copy, swap and restore stay in their order.
  for (int32_t idx = 0; idx < plan->Count(); ++idx)
    EXPECT_EQ(plan->GetStatement(idx).Phase(), TPostgreSQLScriptPhase::pgspReviewedScript);
  // The script tells what the rebuild takes along that the user did not select.
  const std::string script =
      PostgreSQL::ScriptManagerAdapter::BuildCleanScript(&m.Source.Model, &m.Target.Model, &results, nullptr);
  const std::string& header = PostgreSQL::ScriptManagerAdapter::PreviewHeader();
  // The header is found up to its last two characters; the summary is inserted in front of the
  // blank line that ends it.
  EXPECT_EQ(script.substr(0, header.size() - 2), header.substr(0, header.size() - 2));
  // Cuts out the text from where the header was shortened up to the next CR LF, plus four
  // characters for that line break and the one after it. This must be the summary as a comment
  // line followed by a blank line.
  EXPECT_EQ(script.substr(header.size() - 2, script.find("\r\n", header.size() - 2) + 4 - (header.size() - 2)),
            "-- " + report->SummaryText() + "\r\n\r\n");
  EXPECT_THAT(report->SummaryText(), ::testing::HasSubstr("auto-includes 1 required dependency object(s): public.orders_v"));
  // The program's own path, the script handler's planner, tells it too, ahead of the transaction.
  {
    // The registry is shared by the whole program, so its state is saved here and put back below;
    // otherwise the registered planner would remain for later tests.
    const TScriptRegistry::TState saved = ScriptRegistry().Save();
    PostgreSQL::ScriptManagerAdapter::RegisterPostgreSQLScriptPlanner();
    const std::string handler_script =
        ScriptRegistry().PostgresPlanner().BuildCleanScript(m.Source.Model, m.Target.Model, &results, nullptr);
    ScriptRegistry().Restore(saved);
    // Unlike the preview, this script carries its own transaction. The summary stands before BEGIN
    // and COMMIT is the last line.
    EXPECT_THAT(handler_script, ::testing::HasSubstr("-- " + report->SummaryText() + "\r\n\r\nBEGIN;\r\n"));
    EXPECT_THAT(handler_script, ::testing::EndsWith("\r\nCOMMIT;\r\n"));
  }

  // A second selected table, modified but not forced. The rebuild fills the preview by itself, so
  // it is refused beside another change rather than leaving that change out silently.
  TPostgreSQLModelTable& other_s = m.Source.Table("public", "other");
  TPostgreSQLModelTable& other_t = m.Target.Table("public", "other");
  add(&other_s, &other_t);
  plan = PostgreSQL::Adapter::PrepareSelectedTableRebuild(m.Source.Model, m.Target.Model, &results, nullptr, report);
  EXPECT_EQ(plan, nullptr);
  EXPECT_EQ(report->BlockingMessage, "PostgreSQL rebuild cannot be combined with unrelated selection public.other; table "
                                         "public.orders must be rebuilt in a script of its own");
  // Without results there is still a report, which tells why no plan could be made.
  plan = PostgreSQL::Adapter::PrepareSelectedTableRebuild(m.Source.Model, m.Target.Model, nullptr, nullptr, report);
  EXPECT_EQ(report->BlockingMessage, "PostgreSQL rebuild diagnostics require compare results");
}

// Candidates are prepared in the order of their display names; the first refusal ends the walk.
TEST(TableRebuildSelectionTest, CandidatesInNameOrderAndTheFirstRefusalStops) {
  TModelBuilder source, target;
  for (TModelBuilder* b : {&source, &target}) {
    // "b" is added before "a", so the order of names expected below differs from the order in the
    // model and in the results.
    b->Table("b", "t");
    b->Table("a", "t");
    // These models have no dependency rows. The flag tells that the dependencies were loaded, so
    // their absence counts as a complete answer; an incomplete closure would refuse the rebuild.
    b->Model.ViewDependenciesLoaded = true;
  }
  TCompareResults results;
  TCompareResultGroup& tables = results.AddGroup(std::make_unique<TCompareResultGroup>("Tables"));
  // Keeps access to the results, which the group owns. Entry 0 is b.t and entry 1 is a.t.
  std::vector<TCompareResult*> added;
  for (int idx = 0; idx < 2; ++idx) {
    auto result = std::make_unique<TCompareResult>();
    result->SetSource(static_cast<const TBasicObject*>(source.Model.Tables().Get(idx)));
    result->SetTarget(static_cast<const TBasicObject*>(target.Model.Tables().Get(idx)));
    result->SetStatus(TObjectStatus::osModified);
    result->SetSelected(true);
    result->ForceTableRecreate = true;
    added.push_back(&tables.AddResult(std::move(result)));
  }
  std::unique_ptr<TPostgreSQLTableRebuildSelectionReport> report;
  auto plan = PostgreSQL::Adapter::PrepareSelectedTableRebuild(source.Model, target.Model, &results, nullptr, report);
  ASSERT_NE(plan, nullptr) << report->BlockingMessage;
  // Several tables can be rebuilt in one script. RootIdentity names the first of them and
  // RootIdentities lists them in the order of preparation.
  EXPECT_EQ(report->RebuildCount, 2);
  EXPECT_EQ(report->RootIdentity, "a.t");
  EXPECT_EQ(report->RootIdentities, (std::vector<std::string>{"a.t", "b.t"}));
  EXPECT_EQ(plan->GetStatement(0).RootObjectName(), "a.t");

  // The first candidate (a.t) is no modification as the script sees it: b.t is never prepared.
  added[1]->ScriptSelected = true;
  // The status found by the comparison is still "modified"; the one for the script says "added"
  // and takes precedence because the result is marked as selected for the script.
  added[1]->SetGenStatus(TObjectStatus::osAdded);
  plan = PostgreSQL::Adapter::PrepareSelectedTableRebuild(source.Model, target.Model, &results, nullptr, report);
  EXPECT_EQ(plan, nullptr);
  EXPECT_FALSE(report->CanBuild);
  EXPECT_EQ(report->BlockingMessage, "PostgreSQL table rebuild requires a modified source and target table");
  // The refused table is already listed as a root. The absence of b.t shows that the walk ended
  // there.
  EXPECT_EQ(report->RootIdentities, std::vector<std::string>{"a.t"});
}

// Candidates order by their names as UTF-16 code units (a character beyond the basic plane
// before U+FF21, unlike UTF-8 bytes); a refusal of the preparation blocks with its own text; a
// selected drop counts by its target's name, so it is an unrelated selection beside a rebuild.
TEST(TableRebuildSelectionTest, CandidateOrderPreparationRefusalsAndSelectedDrops) {
  // Adds a pair that is selected and forced to be rebuilt. It takes the group as an argument
  // because each block below has its own results.
  auto rebuild = [](TCompareResultGroup& AGroup, const TBasicObject* ASource, const TBasicObject* ATarget) {
    auto result = std::make_unique<TCompareResult>();
    result->SetSource(ASource);
    result->SetTarget(ATarget);
    result->SetStatus(TObjectStatus::osModified);
    result->SetSelected(true);
    result->ForceTableRecreate = true;
    return &AGroup.AddResult(std::move(result));
  };
  {
    TModelBuilder source, target;
    for (TModelBuilder* b : {&source, &target}) {
      // As UTF-16 the first name is the unit FF21 and the second starts with the surrogate D83D,
      // so the second sorts first. As UTF-8 the first bytes are EF and F0, which would give the
      // opposite order.
      b->Table("\uFF21", "t");
      b->Table("\U0001F600", "t");
      b->Model.ViewDependenciesLoaded = true;
    }
    TCompareResults results;
    TCompareResultGroup& tables = results.AddGroup(std::make_unique<TCompareResultGroup>("Tables"));
    for (int idx = 0; idx < 2; ++idx)
      rebuild(tables, static_cast<const TBasicObject*>(source.Model.Tables().Get(idx)),
              static_cast<const TBasicObject*>(target.Model.Tables().Get(idx)));
    std::unique_ptr<TPostgreSQLTableRebuildSelectionReport> report;
    const auto plan = PostgreSQL::Adapter::PrepareSelectedTableRebuild(source.Model, target.Model, &results, nullptr, report);
    ASSERT_NE(plan, nullptr) << report->BlockingMessage;
    EXPECT_EQ(report->RootIdentities, (std::vector<std::string>{"\U0001F600.t", "\uFF21.t"}));
  }
  {
    TOrdersModel m;
    m.Target.Model.ComplexDependencyList().Clear();  // the target's view no longer reads the table
    TCompareResults results;
    TCompareResultGroup& tables = results.AddGroup(std::make_unique<TCompareResultGroup>("Tables"));
    rebuild(tables, m.S, m.T);
    std::unique_ptr<TPostgreSQLTableRebuildSelectionReport> report;
    const auto plan = PostgreSQL::Adapter::PrepareSelectedTableRebuild(m.Source.Model, m.Target.Model, &results, nullptr, report);
    EXPECT_EQ(plan, nullptr);
    // A refused rebuild still counts as one: HasRebuild stays true, and a caller can tell it from
    // a selection without any rebuild.
    EXPECT_TRUE(report->HasRebuild);
    EXPECT_FALSE(report->CanBuild);
    EXPECT_EQ(report->BlockingMessage, "PostgreSQL source and target rebuild dependency closures differ for public.orders");
    EXPECT_EQ(report->RootIdentities, std::vector<std::string>{"public.orders"});
    EXPECT_EQ(report->SummaryText(), report->BlockingMessage);
  }
  {
    TOrdersModel m;
    // This table exists in the target alone, as one that is to be dropped.
    TPostgreSQLModelTable& gone = m.Target.Table("public", "gone");
    TCompareResults results;
    TCompareResultGroup& tables = results.AddGroup(std::make_unique<TCompareResultGroup>("Tables"));
    rebuild(tables, m.S, m.T);
    // The result has no source, so its name can come from the target only.
    auto drop = std::make_unique<TCompareResult>();
    drop->SetTarget(&gone);
    drop->SetStatus(TObjectStatus::osDeleted);
    drop->SetSelected(true);
    tables.AddResult(std::move(drop));
    std::unique_ptr<TPostgreSQLTableRebuildSelectionReport> report;
    const auto plan = PostgreSQL::Adapter::PrepareSelectedTableRebuild(m.Source.Model, m.Target.Model, &results, nullptr, report);
    EXPECT_EQ(plan, nullptr);
    // The drop is not among the objects the rebuild covers, so it blocks the plan like any other
    // change beside it.
    EXPECT_EQ(report->UnrelatedSelectedIdentities, std::vector<std::string>{"public.gone"});
    EXPECT_THAT(report->BlockingMessage,
                ::testing::StartsWith("PostgreSQL rebuild cannot be combined with unrelated selection public.gone"));
  }
}

// The copy of a rebuild converts a column by the casts INSERT ... SELECT applies itself; the
// types are the catalog's names (typname), a domain goes by its base type.
TEST(TableRebuildCopyCastTest, OnlyImplicitAndAssignmentCastsLeadFromTheOldTypeToTheNew) {
  // Holds the user types that the cases refer to. "x" and "y" are left out on purpose, to show
  // what happens with types the model does not know.
  TPostgreSQLSchemaModel model;
  // The base types are spelled as in SQL, not as in the catalog. "character varying(10)[]" has to
  // be reduced to _varchar: the length is dropped, the alias translated and the brackets turned
  // into the underscore prefix.
  for (const auto& [name, kind, base] : {std::tuple{"posint", "domain", "integer"},
                                         std::tuple{"codes", "domain", "character varying(10)[]"},
                                         std::tuple{"mood", "enum", ""}}) {
    auto type = std::make_unique<TPostgreSQLModelType>();
    type->SetOwner("public");
    type->SetName(name);
    type->TypeKind = kind;
    type->BaseType = base;
    model.UDTs().AddItem(std::move(type));
  }
  struct TCase {
    // A type is given by schema and catalog name, and array types start with an underscore, as
    // _int4 for integer[].
    TR::TRebuildTypeName From, To;
    bool Casts;
  };
  const std::string c = "pg_catalog";
  // Narrowing such as int8 to int4 is an assignment cast and passes, though a value that is too
  // large still fails at run time. From text to a number just an explicit cast exists, so the copy
  // cannot use it. Arrays go by their elements, posint by integer, and an enum can become text but
  // not the reverse. Unknown types pass if they are the same type.
  const TCase cases[] = {
      {{c, "int4"}, {c, "int4"}, true},           {{c, "int4"}, {c, "int8"}, true},
      {{c, "int8"}, {c, "int4"}, true},           {{c, "numeric"}, {c, "int2"}, true},
      {{c, "text"}, {c, "int8"}, false},          {{c, "varchar"}, {c, "numeric"}, false},
      {{c, "int8"}, {c, "text"}, true},           {{c, "uuid"}, {c, "varchar"}, true},
      {{c, "text"}, {c, "uuid"}, false},          {{c, "bool"}, {c, "int4"}, false},
      {{c, "int4"}, {c, "bool"}, false},          {{c, "timestamptz"}, {c, "date"}, true},
      {{c, "date"}, {c, "time"}, false},          {{c, "json"}, {c, "jsonb"}, true},
      {{c, "text"}, {c, "jsonb"}, false},         {{c, "_int4"}, {c, "_int8"}, true},
      {{c, "_text"}, {c, "_int4"}, false},        {{c, "int4"}, {c, "_int4"}, false},
      {{"public", "mood"}, {c, "text"}, true},    {{c, "text"}, {"public", "mood"}, false},
      {{"public", "posint"}, {c, "int8"}, true},  {{c, "int2"}, {"public", "posint"}, true},
      {{c, "text"}, {"public", "posint"}, false}, {{"public", "codes"}, {c, "_text"}, true},
      {{"public", "x"}, {"public", "y"}, false},  {{"public", "x"}, {"public", "x"}, true},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.From.Schema + "." + k.From.Name + " to " + k.To.Schema + "." + k.To.Name);
    // The two models resolve the domains of the old and the new type. One model serves for both
    // here, since the cases differ in the types alone.
    EXPECT_EQ(TR::HasCopyCast(k.From, k.To, &model, &model), k.Casts);
  }
}

} // namespace
} // namespace orv
