// Assembly of a script from steps: phase order, de-duplication, grouping and framing.

#include "script/script_errors.h"
#include "script/script_manager.h"

#include "script_fixture.h"
#include "test_dialect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace orv::test {
namespace {

using D = TDescription;

// Queues hand-made steps in a script manager, runs it and compares what it wrote with the expected
// text. The steps go into the Steps list lent to the manager in SetUp, GoMakeScripts turns them
// into sections, and the tests then read either the main section (Main, Statements) or the
// manager's record of its write calls (Writes). A test that runs several rounds has to clear
// Calls, or call SetUp again, so that the rounds do not mix. Steps and Alerts are declared before
// the manager that holds their addresses, so they are destroyed after it.
struct TAssemblyFixture : ::testing::Test {
  TTestDialectScope Dialect;
  TProjectFixture P;
  TBaseList Steps;
  TAlertList Alerts;
  std::unique_ptr<TTestManager> M;
  TBaseTable* T = nullptr;
  TBaseTable* U = nullptr;
  TBaseTable* SrcT = nullptr;

  // Also called by hand from DropsOfOneObjectGiveWayByTheirPhases to get a new manager. Each call
  // adds the tables again and repoints T, U and SrcT at the new ones. T and SrcT are both named
  // dbo.T, so that name in an expected line does not tell which side a step came from.
  void SetUp() override {
    M = std::make_unique<TTestManager>(P.Source, P.Target, &P.Preferences, false);
    M->SetOptions(&P.Options());
    M->SetDependentList(&Steps);
    M->SetAlerts(&Alerts);
    T = AddTable(*P.Target, "dbo", "T", {{"a"}, {"b"}});
    U = AddTable(*P.Target, "dbo", "U", {{"a"}});
    SrcT = AddTable(*P.Source, "dbo", "T", {{"a"}, {"b"}});
  }
  // The main section only: the transaction start sits in the pre section, which is read through
  // PreScript().
  std::vector<std::string> Main() { return M->Script().ToVector(); }
  /// The lines of the main section that are not transaction texts.
  std::vector<std::string> Statements() {
    std::vector<std::string> lines;
    // Leaves out the step framing, so that a test about order does not depend on how steps are
    // grouped into transactions.
    for (const std::string& line : Main())
      if (line != "BEGIN STEP" && line != "END STEP")
        lines.push_back(line);
    return lines;
  }
  // One entry for each recorded write, in call order. The prefix has six characters, so "write
  // Describe(tdDropIndex,drop,dbo.T)" gives "Describe(tdDropIndex,drop,dbo.T)".
  std::vector<std::string> Writes() {
    std::vector<std::string> writes;
    for (const std::string& call : M->Calls)
      if (call.rfind("write ", 0) == 0)
        writes.push_back(call.substr(6));
    return writes;
  }
};

TEST_F(TAssemblyFixture, StopStepIsWrittenBeforeTheDrops) {
  // Queued in the opposite order to the one expected: the phase decides the place, not the order
  // of queuing. The stop step comes first even though it is a create step.
  M->NewDropScript(U, nullptr, D::tdDropTable);
  M->NewCreateScript(T, nullptr, D::tdStopDDLTrigger);
  M->GoMakeScripts();
  EXPECT_EQ(Statements(),
            (std::vector<std::string>{"tdStopDDLTrigger dbo.T", "tdDropTable dbo.U"}));
  // A run empties the list it was lent, which is what lets other tests queue a second round on the
  // same manager.
  EXPECT_EQ(Steps.Count(), 0);
}

TEST_F(TAssemblyFixture, IndexDropDeduplication) {
  TIndex index;
  index.SetIndexName("ix");
  index.InTableView = T;
  // Same create phase: one of the two is removed.
  M->NewScript(nullptr, SrcT, &index, T, D::tdDropIndex, D::tdCreateTableItem, false);
  // This step differs from the one before only in having no source parent. Its create write
  // therefore ends in an empty name where the other ends in dbo.T, and the expected list shows one
  // drop and both creates.
  M->NewScript(nullptr, nullptr, &index, T, D::tdDropIndex, D::tdCreateTableItem, false);
  M->GoMakeScripts();
  EXPECT_EQ(Writes(), (std::vector<std::string>{"Describe(tdDropIndex,drop,dbo.T)",
                                                "Describe(tdCreateTableItem,create,dbo.T)",
                                                "Describe(tdCreateTableItem,create,)"}));

  // Different create phases: the other's drop phase is cleared, both stay.
  M->Calls.clear();
  M->NewScript(nullptr, SrcT, &index, T, D::tdDropIndex, D::tdCreateTableItem, false);
  // Queued second, yet its write is expected before the create of the first step. The single drop
  // line shows that only one step kept its drop phase.
  M->NewScript(nullptr, SrcT, &index, T, D::tdDropIndex, D::tdAlterTableItem, false);
  M->GoMakeScripts();
  EXPECT_EQ(Writes(), (std::vector<std::string>{"Describe(tdDropIndex,drop,dbo.T)",
                                                "Describe(tdAlterTableItem,create,dbo.T)",
                                                "Describe(tdCreateTableItem,create,dbo.T)"}));
}

TEST_F(TAssemblyFixture, ViewDropCoversItsIndexDrop) {
  auto* view = AddTo<TBaseView>(P.Target->Views(), "dbo", "V");
  TIndex index;
  index.SetIndexName("vx");
  M->NewDropScript(view, nullptr, D::tdDropView);
  // The view is the target of the first step and the parent of this one; that link is what lets
  // the view's drop cover the index drop.
  M->NewDropScript(&index, view, D::tdDropIndex);
  M->NewDropScript(view, view, D::tdDropFullTextVIndex);
  M->NewDropScript(view, nullptr, D::tdDropObject); // a second drop of the view itself
  M->GoMakeScripts();
  const std::vector<std::string> writes = Writes();

  // Only two counts are checked here, so the order of the writes and the other drops of the view
  // are left open.
  EXPECT_EQ(std::count(writes.begin(), writes.end(), "Describe(tdDropIndex,drop,dbo.V)"), 0);
  EXPECT_EQ(std::count(writes.begin(), writes.end(), "Describe(32,drop,dbo.V)"),
            1);
}

TEST_F(TAssemblyFixture, AlterColumnIsAbsorbedByTableRebuild) {
  M->NewScript(SrcT, nullptr, T, nullptr, D::tdNone, D::tdRecreateTable, false);
  // The column step has SrcT as its parent and the rebuild step has it as its source. Only the
  // rebuild is written, as the new table is created with its columns in their new form.
  M->NewScript(Col(*SrcT, 0), SrcT, nullptr, nullptr, D::tdNone, D::tdAlterColumn, false);
  M->GoMakeScripts();
  EXPECT_EQ(Writes(), (std::vector<std::string>{"Describe(tdRecreateTable,create,dbo.T)"}));
}

TEST_F(TAssemblyFixture, ConsecutivePropertyDropsShareOneTransaction) {
  // Three separate objects with different owner names. All three drop lines are expected: grouping
  // joins their transactions and removes no step.
  TExtendedProperty p1, p2, p3;
  p1.OwnerName = "a";
  p2.OwnerName = "b";
  p3.OwnerName = "c";
  for (TExtendedProperty* p : {&p1, &p2, &p3})
    M->NewDropScript(p, T, D::tdDropProperty);
  // A step of another phase ends the group, so END STEP and BEGIN STEP stand between the last
  // property drop and this table drop.
  M->NewDropScript(U, nullptr, D::tdDropTable);
  M->GoMakeScripts();
  // The script's own transaction start (pre section) opens the first group.
  EXPECT_EQ(Main(), (std::vector<std::string>{"tdDropProperty -", "tdDropProperty -",
                                              "tdDropProperty -", "END STEP", "BEGIN STEP",
                                              "tdDropTable dbo.U", "END STEP"}));
}

// A create step that another create of the same object already covers is not written.
TEST_F(TAssemblyFixture, CreatesCoveredByAnotherCreateOfTheSameObject) {
  // Covered must not be written at all and Covering must be written exactly once.
  struct TCase {
    const char* Name;
    D Covered;
    D Covering;
  };
  const TCase cases[] = {
      {"altered property created anyway", D::tdAlterExtProp, D::tdCreateExtProp},
      {"altered item's property created", D::tdAlterTableItem, D::tdCreateExtProp},
      {"altered permission granted anyway", D::tdAlterPerm, D::tdCreatePerm},
      {"altered object created anyway", D::tdAlterDefObject, D::tdCreateObject},
      {"bound view altered instead", D::tdCreateSchemaBoundView, D::tdAlterDefView},
      {"view index with its secondary index", D::tdCreateViewIndex, D::tdCreateSecViewIndex},
      {"altered item created anyway", D::tdAlterObjectItem, D::tdCreateObjectItem},
      {"altered object, item created", D::tdAlterDefObject, D::tdCreateObjectItem},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    M->Calls.clear();
    // One property object is used for every case, whatever kind of object the phases speak of. A
    // new one in each round keeps the rounds apart, and sharing it between the two steps is what
    // makes them steps of the same object.
    TExtendedProperty object;
    // The covered step is queued first, so these cases show a later step taking an earlier one
    // away.
    for (const D phase : {c.Covered, c.Covering})
      M->NewCreateScript(&object, SrcT, phase);
    M->GoMakeScripts();
    const auto written = [&](D Phase) {
      // The comma after the phase belongs to the comparison: without it, tdCreateObject would also
      // match the writes of tdCreateObjectItem. The object's name is left out, as only the phase
      // matters here.
      const std::string prefix = "Describe(" + DescriptionToText(Phase) + ",create,";
      const std::vector<std::string> writes = Writes();
      return std::count_if(writes.begin(), writes.end(), [&](const std::string& Call) {
        return Call.rfind(prefix, 0) == 0;
      });
    };
    EXPECT_EQ(written(c.Covered), 0);
    EXPECT_EQ(written(c.Covering), 1);
  }
}

// Two drop steps of one object write one drop: a trigger's drop takes its disable along, and
// of two drops of a referencing key only one is written, whatever their create phases.
TEST_F(TAssemblyFixture, DropsOfOneObjectWriteOneDrop) {
  // Written is the drop phase that must appear once. Gone is the one that must not appear, with
  // tdNone where both steps have the same drop phase and there is no second phase to look for.
  struct TCase {
    const char* Name;
    D FirstDrop, FirstCreate, SecondDrop, SecondCreate;
    D Written, Gone;
  };
  const TCase cases[] = {
      {"trigger dropped and disabled", D::tdDropTrigger, D::tdNone, D::tdDisableTrigger,
       D::tdNone, D::tdDropTrigger, D::tdDisableTrigger},
      {"key dropped twice, same create", D::tdDropRefFK, D::tdCreateRefFK, D::tdDropRefFK,
       D::tdCreateRefFK, D::tdDropRefFK, D::tdNone},
      {"key dropped twice, recreated once", D::tdDropRefFK, D::tdCreateRefFK, D::tdDropRefFK,
       D::tdNone, D::tdDropRefFK, D::tdNone},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    M->Calls.clear();
    // A trigger object serves the key cases too; the steps are matched as drops of one object
    // under one parent.
    TTrigger object;
    object.SetName("x");
    M->NewScript(nullptr, nullptr, &object, T, c.FirstDrop, c.FirstCreate, false);
    M->NewScript(nullptr, nullptr, &object, T, c.SecondDrop, c.SecondCreate, false);
    M->GoMakeScripts();
    const auto dropped = [&](D Phase) {
      const std::string prefix = "Describe(" + DescriptionToText(Phase) + ",drop,";
      const std::vector<std::string> writes = Writes();
      return std::count_if(writes.begin(), writes.end(), [&](const std::string& Call) {
        return Call.rfind(prefix, 0) == 0;
      });
    };
    EXPECT_EQ(dropped(c.Written), 1);
    // When both drops share a phase, the count of 1 above already shows that one of the two was
    // removed.
    if (c.Gone != D::tdNone) {
      EXPECT_EQ(dropped(c.Gone), 0);
    }
  }
}

TEST_F(TAssemblyFixture, ExtendedPropertiesFollowEveryCreate) {
  TExtendedProperty property;
  // Queued first and expected last: properties wait until the objects they may belong to have been
  // created, the trigger included.
  M->NewCreateScript(&property, SrcT, D::tdCreateExtProp);
  M->NewCreateScript(SrcT, nullptr, D::tdCreateObject);
  M->NewCreateScript(SrcT, nullptr, D::tdCreateTrigger);
  M->GoMakeScripts();
  EXPECT_EQ(Writes(), (std::vector<std::string>{"Describe(tdCreateObject,create,dbo.T)",
                                                "Describe(tdCreateTrigger,create,dbo.T)",
                                                "Describe(tdCreateExtProp,create,dbo.T)"}));
}

TEST_F(TAssemblyFixture, ReallyDroppedPropertyStopsItsRecreate) {
  TExtendedProperty dropped, created, other;
  // The dropped and the created property are different objects linked by the owner name "a"; the
  // third, with "b", has no drop.
  dropped.OwnerName = created.OwnerName = "a";
  other.OwnerName = "b";
  M->NewDropScript(&dropped, T, D::tdReallyDropProperty);
  M->NewDropScript(&dropped, T, D::tdDropProperty);
  M->NewCreateScript(&created, SrcT, D::tdCreateExtProp);
  M->NewCreateScript(&other, SrcT, D::tdCreateExtProp);
  M->GoMakeScripts();
  const std::vector<std::string> writes = Writes();
  // The write names the parent table and not the property, so both creates would give the same
  // text. Two creates are queued and one may be left, which is why this is a count.
  EXPECT_EQ(std::count(writes.begin(), writes.end(), "Describe(tdCreateExtProp,create,dbo.T)"), 1);
}

TEST_F(TAssemblyFixture, EmptyStepListWritesNothing) {
  M->GoMakeScripts();
  // The text of all sections is empty: without steps not even a transaction start is written.
  EXPECT_EQ(M->AllScriptsAsText(), "");
}

TEST_F(TAssemblyFixture, TransactionStartLeadsThePreSection) {
  M->NewDropScript(U, nullptr, D::tdDropTable);
  M->GoMakeScripts();
  EXPECT_EQ(M->PreScript().ToVector(), (std::vector<std::string>{"BEGIN TRANSACTION"}));
}

TEST_F(TAssemblyFixture, SingleScriptModeOpensOneTransaction) {
  // The manager was given the address of the options in SetUp, so values set now still reach the
  // run.
  P.Script().UseTransactions = true;
  P.Script().SingleTransaction = true;
  M->NewDropScript(U, nullptr, D::tdDropTable);
  M->GoMakeScripts();
  EXPECT_TRUE(M->SingleScriptMode);
  EXPECT_EQ(M->FTotalTrans, 1);
  EXPECT_EQ(M->PreScript().ToVector(), (std::vector<std::string>{"BEGIN TRANSACTION"}));
  // Neither BEGIN STEP nor END STEP appears: the transaction opened in the pre section holds the
  // whole main section, and the total stays at 1.
  EXPECT_EQ(Main(), (std::vector<std::string>{"tdDropTable dbo.U"}));
}

// A manager that holds memory-optimised work tells the user that transactions are off for
// it; without such work nothing is said.
TEST_F(TAssemblyFixture, MemoryOptimisedWorkDisablesTransactionsWithAWarning) {
  for (const int memory_marks : {0, 1}) {
    SCOPED_TRACE(memory_marks);
    // Both rounds report into the same list, so the alerts of the round before have to go first.
    Alerts.Clear();
    M->SetIsMemType(memory_marks);
    M->NewDropScript(U, nullptr, D::tdDropObject);
    M->NewCreateScript(SrcT, nullptr, D::tdCreateObject);
    M->GoMakeScripts();
    std::vector<std::string> told;
    // Alerts with other headers are passed over, so a warning about the steps themselves would not
    // disturb the comparison.
    for (int alert_idx = 0; alert_idx < Alerts.Count(); ++alert_idx)
      if (Alerts.Items(alert_idx)->Header == "Transactions Disabled") {
        told.push_back(Alerts.Items(alert_idx)->Msg);
        EXPECT_EQ(Alerts.Items(alert_idx)->AlertType, TErrorState::esWarning);
      }
    EXPECT_EQ(told, memory_marks ? std::vector<std::string>{"Some scripts require transactions "
                                                            "to be disabled."}
                                 : std::vector<std::string>{});
  }
}

TEST_F(TAssemblyFixture, TableDropAlertOnceForAStepInBothLists) {
  // One step with both a drop and a create phase is worked on twice, once among the drops and once
  // among the creates, but the user must be warned only once.
  M->NewScript(SrcT, nullptr, T, nullptr, D::tdDropTable, D::tdCreateObject, false);
  M->GoMakeScripts();
  // An assertion that ends the test, because the next lines read the first alert and need it to
  // exist.
  ASSERT_EQ(Alerts.Count(), 1);
  EXPECT_EQ(Alerts.Items(0)->Header, "Dropping Table");
  EXPECT_EQ(Alerts.Items(0)->Msg, "DROP Table dbo.T may cause loss of data");
}

// A column change step that drops a column warns of the data it holds, naming the table and
// the column of the side the step works on; a computed column holds none.
TEST_F(TAssemblyFixture, ColumnDropStepWarnsOfDataLossUnlessComputed) {
  for (const bool computed : {false, true}) {
    SCOPED_TRACE(computed ? "computed" : "stored");
    Alerts.Clear();
    // Index 1 is column "b" of the target table T, the name the warning has to quote.
    auto* column = T->Columns().As<TColumn>(1);
    column->Computed = computed;
    // The column drop is passed as the create phase, since it is a change to a table that stays.
    // Only the target side is given, so the names in the warning must come from there.
    M->NewScript(nullptr, nullptr, column, T, D::tdNone, D::tdDropColumn, true);
    M->GoMakeScripts();
    std::vector<std::string> told;
    for (int alert_idx = 0; alert_idx < Alerts.Count(); ++alert_idx)
      if (Alerts.Items(alert_idx)->Header == "Dropping Column") {
        told.push_back(Alerts.Items(alert_idx)->Msg);
        EXPECT_EQ(Alerts.Items(alert_idx)->AlertType, TErrorState::esBad);
      }
    EXPECT_EQ(told, computed ? std::vector<std::string>{}
                             : std::vector<std::string>{
                                   "dbo.T is DROPPING COLUMN \"b\" and data may be lost."});
  }
}

// A plain drop of a default switches the de-duplication to its default-drop mode: another
// drop of the same object that would also re-create it leaves both lists, so the object is
// dropped once and not re-created by that step.
TEST_F(TAssemblyFixture, DefaultDropTakesTheOtherDropAndItsRecreateAway) {
  M->NewDropScript(U, nullptr, D::tdDropDefault);
  // Has both a drop and a create phase for the same target U. Neither tdDropObject nor
  // tdCreateObject may be written, and the default drop is the one line left.
  M->NewScript(SrcT, nullptr, U, nullptr, D::tdDropObject, D::tdCreateObject, false);
  M->GoMakeScripts();
  EXPECT_EQ(Statements(), (std::vector<std::string>{"tdDropDefault dbo.U"}));
}

// Two drops of one object: a schema-bound view drop gives way to the plain view drop, and a
// plain object drop gives way to the drop of a dependent object, which keeps its own drop only.
TEST_F(TAssemblyFixture, DropsOfOneObjectGiveWayByTheirPhases) {
  struct TCase {
    const char* Name;
    D First;
    D Second;
    // Chooses the target: a new view dbo.V when true, otherwise the table U.
    bool OnView;
    std::vector<std::string> Statements;
  };
  const TCase cases[] = {
      {"schema-bound view then view", D::tdDropSchemaBoundView, D::tdDropView, true,
       {"tdDropView dbo.V"}},
      {"dependent object then object", D::tdDropDependObject, D::tdDropObject, false,
       {"tdDropDependObject dbo.U"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Statements reads the main section and not the call record, so clearing Calls would not be
    // enough; a new manager starts with an empty section. It also renews U, which has to be read
    // after this call.
    SetUp();
    // Both branches need the same type, hence the casts to the common base.
    TBasicObject* object =
        c.OnView ? static_cast<TBasicObject*>(AddTo<TBaseView>(P.Target->Views(), "dbo", "V"))
                 : static_cast<TBasicObject*>(U);
    M->NewDropScript(object, nullptr, c.First);
    M->NewDropScript(object, nullptr, c.Second);
    M->GoMakeScripts();
    EXPECT_EQ(Statements(), c.Statements);
  }
}

TEST_F(TAssemblyFixture, FailedStepNamesPositionObjectAndCause) {
  M->NewDropScript(U, nullptr, D::tdDropTable);
  M->NewCreateScript(SrcT, nullptr, D::tdCreateObject);
  // Makes the test manager fail when it reaches this phase, after the drop has already been
  // handled.
  M->FailPhase = D::tdCreateObject;
  try {
    M->GoMakeScripts();
    FAIL() << "no failure";
  } catch (const EScriptStepError& error) {
    // Positions count from 0: the table drop is step 0 and the failing create is step 1.
    EXPECT_STREQ(error.what(), "Step 1 (tdCreateObject of dbo.T): test failure");
  }
  // The list is emptied on failure as well, so steps of a failed run cannot slip into the next
  // one.
  EXPECT_EQ(Steps.Count(), 0);
  // An index of -1 means not found: the failure is reported through the exception and leaves no
  // such line in the script.
  EXPECT_EQ(M->Script().IndexOf("Error at row 1 "), -1);
}

TEST_F(TAssemblyFixture, UnknownWriterAndPhaseAreErrors) {
  // A table whose writer class name has no registered writer, which makes the lookup by
  // ScriptClass fail.
  struct TOddTable : TBaseTable {
    std::string ScriptClass() const override { return "TNoSuchScript"; }
  };
  TOddTable odd;
  odd.SetName("Odd");
  M->NewCreateScript(&odd, nullptr, D::tdCreateObject);
  M->SetCancelScript(false);
  // The inner handler checks the text and throws again, so that the macro still sees the exception
  // and can check its type.
  EXPECT_THROW(
      {
        try {
          M->AsFinalScript = true;
          M->GoMakeScripts();
        } catch (const EScriptStepError& error) {
          EXPECT_NE(std::string(error.what()).find("TNoSuchScript"), std::string::npos);
          throw;
        }
      },
      EScriptStepError);
  // The second half uses an ordinary table, whose writer is known, with a phase that writer has no
  // description for.
  M->NewCreateScript(SrcT, nullptr, D::tdAlterAuth);
  try {
    M->GoMakeScripts();
    // Reached only when nothing was thrown; without it a run that succeeds would pass the test
    // unnoticed.
    FAIL() << "no failure";
  } catch (const EScriptStepError& error) {
    EXPECT_NE(std::string(error.what()).find("No Description found 17"), std::string::npos);
  }
}

TEST_F(TAssemblyFixture, CancelledRunStopsWithoutScript) {
  M->NewDropScript(U, nullptr, D::tdDropTable);
  M->SetCancelScript(true);
  // A cancelled run has an exception type of its own, so callers can tell it from a failed step.
  // The step list is emptied here too.
  EXPECT_THROW(M->GoMakeScripts(), EScriptCancelled);
  EXPECT_EQ(Steps.Count(), 0);
}

/// How often each write happened, "Describe(<phase>,drop|create,<object>)" to count.
static std::map<std::string, int> WriteCounts(const std::vector<std::string>& Writes) {
  // A write that did not happen has no key, so comparing whole maps also finds writes that nobody
  // expected.
  std::map<std::string, int> counts;
  for (const std::string& write : Writes)
    ++counts[write];
  return counts;
}

// Drops that another drop already covers leave the list; the covering step stays.
TEST_F(TAssemblyFixture, DropsCoveredByAnotherDrop) {
  // The numbers are indexes into the targets array built below, because the objects themselves are
  // made anew for each case.
  struct TStep {
    int Target; // 0 none, 1 table U, 2 index, 3 second index
    int Parent; // 0 none, 1 table U
    D Drop, Create;
  };
  struct TCase {
    const char* Name;
    std::vector<TStep> Steps;
    std::map<std::string, int> Drops; // drop writes expected, each with its count
  };
  // A write names the parent and not the index. In the last case the drops of ix1 and ix2
  // therefore give the same text, and the two of them show up as one key with the count 2.
  const TCase cases[] = {
      {"full-text column drop goes with the full-text index drop",
       {{2, 1, D::tdDropFullTextIndexCol, D::tdNone}, {3, 1, D::tdDropFullTextIndex, D::tdNone}},
       {{"Describe(tdDropFullTextIndex,drop,dbo.U)", 1}}},
      {"key drop with re-create covered by the key drop of an altered table",
       {{2, 1, D::tdDropRefFK, D::tdCreateRefFK}, {2, 1, D::tdDropRefFK, D::tdAlterTableItem}},
       {{"Describe(tdDropRefFK,drop,dbo.U)", 1}}},
      {"key drop of a table item removes the key drop that re-creates",
       {{2, 1, D::tdDropRefFK, D::tdDropTableItem}, {2, 1, D::tdDropRefFK, D::tdCreateRefFK}},
       {{"Describe(tdDropRefFK,drop,dbo.U)", 1}}},
      {"dropped table covers the drops of its re-created indexes",
       {{2, 1, D::tdDropIndex, D::tdCreateTableItem},
        {3, 1, D::tdDropIndex, D::tdCreateTableItem},
        {1, 0, D::tdDropTable, D::tdNone}},
       {{"Describe(tdDropTable,drop,dbo.U)", 1}}},
      {"a table item kept without create phase is not covered by the table drop",
       {{2, 1, D::tdDropIndex, D::tdNone}, {3, 1, D::tdDropIndex, D::tdNone},
        {1, 0, D::tdDropTable, D::tdNone}},
       {{"Describe(tdDropTable,drop,dbo.U)", 1}, {"Describe(tdDropIndex,drop,dbo.U)", 2}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    M->Calls.clear();
    TIndex first, second;
    first.SetIndexName("ix1");
    second.SetIndexName("ix2");
    first.InTableView = second.InTableView = U;
    // The order has to match the numbers described at TStep::Target; slot 0 is null for a step
    // without a target.
    TBasicObject* targets[] = {nullptr, U, &first, &second};
    for (const TStep& step : c.Steps)
      M->NewScript(nullptr, nullptr, targets[step.Target], step.Parent ? U : nullptr, step.Drop,
                   step.Create, false);
    M->GoMakeScripts();
    std::map<std::string, int> drops;
    // Steps that keep a create phase also write a create. Those are left out, so that the map
    // holds drops only.
    for (const auto& [write, count] : WriteCounts(Writes()))
      if (write.find(",drop,") != std::string::npos)
        drops[write] = count;
    EXPECT_EQ(drops, c.Drops);
  }
}

// Of two drops of one object, the one without re-create clears the other's phases: the object
// is dropped once and not re-created.
TEST_F(TAssemblyFixture, PlainDropClearsTheRecreateOfItsTwin) {
  M->NewDropScript(U, nullptr, D::tdDropObject);
  // Both steps drop U with the same phase, and this one would also re-create it. One drop and no
  // create is expected, although the plain drop was queued first.
  M->NewScript(SrcT, nullptr, U, nullptr, D::tdDropObject, D::tdCreateObject, false);
  M->GoMakeScripts();
  EXPECT_EQ(Writes(), (std::vector<std::string>{"Describe(tdDropObject,drop,dbo.U)"}));
}

// While DDL triggers are stopped for the script, a database trigger's drop is held back with
// the restart and written after every create, not among the drops.
TEST_F(TAssemblyFixture, DatabaseTriggerDropWaitsForTheDDLRestart) {
  TTrigger trigger;
  trigger.SetName("audit_ddl");
  // Marks the trigger as one of the database and not of a table; such a trigger is what the
  // hold-back applies to.
  trigger.TriggerOwner = TTriggerOwner::toDB;
  M->NewDropScript(U, nullptr, D::tdStopDDLTrigger);
  // Has neither a create phase nor a source, which is why its write, the last one expected, shows
  // tdNone and an empty name.
  M->NewDropScript(&trigger, nullptr, D::tdDropObject);
  M->NewCreateScript(SrcT, nullptr, D::tdCreateObject);
  M->NewCreateScript(SrcT, nullptr, D::tdStartDDLTrigger);
  M->GoMakeScripts();
  const std::vector<std::string> writes = Writes();
  // Held back, the step is written through its create side: the trigger's drop is not among
  // the drops.
  EXPECT_EQ(writes, (std::vector<std::string>{"Describe(tdStopDDLTrigger,drop,dbo.U)",
                                              "Describe(tdCreateObject,create,dbo.T)",
                                              "Describe(tdNone,create,)"}));
}

// Creates that another create covers by parent, file-stream switch or name.
TEST_F(TAssemblyFixture, CreatesCoveredByParentFileStreamOrName) {
  // The source and target keys are two objects with the same name "fk"; "ix" is the name of an
  // unrelated item.
  TIndex source_key, target_key, other;
  source_key.SetIndexName("fk");
  target_key.SetIndexName("fk");
  other.SetIndexName("ix");
  source_key.InTableView = other.InTableView = SrcT;
  target_key.InTableView = T;
  TColumn* a = Col(*SrcT, 0);
  TColumn* b = Col(*SrcT, 1);
  struct TCase {
    const char* Name;
    // A function and not a table of values, since the steps differ in which sides and parents they
    // fill in. It refers to the objects above, which live until the test ends.
    std::function<void()> Steps;
    std::map<std::string, int> Creates;
  };
  const TCase cases[] = {
      {"table-level step covered by an item step of the same phase on that table",
       [&] {
         // Has only a parent and no object of its own; the next step names an item on the same
         // table, and one write remains for the two.
         M->NewCreateScript(nullptr, SrcT, D::tdCreateTableItem);
         M->NewCreateScript(&other, SrcT, D::tdCreateTableItem);
       },
       {{"Describe(tdCreateTableItem,create,dbo.T)", 1}}},
      {"one file-stream switch per table pair",
       [&] {
         // The two steps differ in their column but share source and target table, and the switch
         // is made once for the tables.
         M->NewScript(a, SrcT, nullptr, T, D::tdNone, D::tdSetFileStream, false);
         M->NewScript(b, SrcT, nullptr, T, D::tdNone, D::tdSetFileStream, false);
       },
       {{"Describe(78,create,dbo.T)", 1}}},
      {"create of a dropped object written once",
       [&] {
         // The first step drops and creates, the second only creates. The drop does not show in
         // the expected map, which holds creates only.
         M->NewScript(SrcT, nullptr, T, nullptr, D::tdDropTable, D::tdCreateObject, false);
         M->NewScript(SrcT, nullptr, T, nullptr, D::tdNone, D::tdCreateObject, false);
       },
       {{"Describe(tdCreateObject,create,dbo.T)", 1}}},
      {"key create covered by the altered item of the same name",
       [&] {
         // A create of the key and a change of the same key: the change is the one that is kept.
         M->NewScript(&source_key, SrcT, &target_key, T, D::tdNone, D::tdCreateRefFK, false);
         M->NewScript(&source_key, SrcT, nullptr, nullptr, D::tdNone, D::tdAlterTableItem, false);
       },
       {{"Describe(tdAlterTableItem,create,dbo.T)", 1}}},
      {"altered item takes the key create of the same name away",
       [&] {
         // The same two phases as in the case before, queued the other way round. The altered item
         // stays both times, so the outcome does not depend on the order.
         M->NewScript(&source_key, SrcT, &target_key, T, D::tdNone, D::tdAlterTableItem, false);
         M->NewScript(&source_key, SrcT, nullptr, nullptr, D::tdNone, D::tdCreateRefFK, false);
       },
       {{"Describe(tdAlterTableItem,create,dbo.T)", 1}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    M->Calls.clear();
    c.Steps();
    M->GoMakeScripts();
    std::map<std::string, int> creates;
    // Drop writes are left out, so each case lists only the creates that remain.
    for (const auto& [write, count] : WriteCounts(Writes()))
      if (write.find(",create,") != std::string::npos)
        creates[write] = count;
    EXPECT_EQ(creates, c.Creates);
  }
}

} // namespace
} // namespace orv::test
