// The Oracle script manager's table items, object items, renames and single-item texts.

#include "oracle_manager_fixture.h"

#include "model/dependency.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_security.h"
#include "model/oracle/oracle_table.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv::test {
namespace {

using D = TDescription;
using M = TScriptMode;

// The search is case-sensitive and finds an empty Part in every text. A case that expects no
// output therefore compares the whole text with "" instead of calling this.
bool Has(const std::string& Text, const std::string& Part) {
  return Text.find(Part) != std::string::npos;
}

// Turns a thrown std::exception into its what() text, so that a refusal can be compared like a
// plain string. An action that returns normally gives "(no error)", which makes a missing refusal
// show up as a readable mismatch. Exceptions of other types pass through to the test framework.
std::string ErrorOf(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "(no error)";
}

// Index is the place in the table's constraint list, and it is not checked here. The tests rely on
// 0 being EMP_EMP_ID_PK and 1 being the unique key EMP_EMAIL_UK on EMAIL. Changes made through the
// pointer alter the run's own table.
TOracleConstraint* Key(TOracleTable* Table, int Index) {
  return Table->Constraints().As<TOracleConstraint>(Index);
}

// A drop row of a foreign key was answered with the key's ADD CONSTRAINT text: the key that
// should go was added instead.
TEST(OracleManagerItems, AForeignKeyInADropRowIsDropped) {
  struct TCase {
    const char* Name;
    // Goes to Describe as its second argument and tells which side of the row to write. The second
    // case sets it to false with a drop action in the create place, so the drop must be honoured
    // there too.
    bool IsDrop;
    D DropAction;
    D CreateAction;
  };
  const TCase cases[] = {
      {"drop side", true, D::tdDropTableItem, D::tdNone},
      {"create side of a drop item", false, D::tdDropTableItem, D::tdDropTableItem},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOraManagerRun run;
    TBasicObject* fk = run.Target.Employees->ForeignKeys().As<TBasicObject>(0);
    // A drop row carries its item and table on the target side, so both source places are null.
    TDependItem& row =
        run.AddStep(nullptr, nullptr, fk, run.Target.Employees, c.DropAction, c.CreateAction);
    run.Manager->Describe(row, c.IsDrop);
    const std::string text = run.Text();
    EXPECT_TRUE(Has(text, "ALTER TABLE \"HR\".\"EMPLOYEES\" DROP CONSTRAINT \"EMP_DEPT_FK\""))
        << text;
    // Finding the DROP text alone would still pass if the key were also added again, so the
    // absence of ADD CONSTRAINT is checked as well.
    EXPECT_FALSE(Has(text, "ADD CONSTRAINT")) << text;
  }
}

// A dropped table item takes one of two routes: its statement is written at once and no row is
// added, or nothing is written and one new row carries the drop. Exactly one of Text and Step is
// filled in each case, and the empty one means that the route must stay unused.
TEST(OracleManagerItems, DropsOfTableItems) {
  struct TCase {
    const char* Name;
    // A function and not a pointer, because each case builds a fresh run and its objects do not
    // exist when the table of cases is set up.
    std::function<TBasicObject*(TOraHR&)> Item;
    std::string Text;
    std::string Step;
  };
  const TCase cases[] = {
      {"column: its drop at once",
       [](TOraHR& t) { return t.Employees->Columns().As<TBasicObject>(3); },
       "ALTER TABLE \"HR\".\"EMPLOYEES\" DROP COLUMN \"EMAIL\"", ""},
      {"unique key", [](TOraHR& t) { return Key(t.Employees, 1); }, "DROP", ""},
      {"index", [](TOraHR& t) { return t.Employees->Indexes().As<TBasicObject>(0); },
       "DROP INDEX \"HR\".\"EMP_NAME_IX\"", ""},
      {"trigger", [](TOraHR& t) { return t.UpdateJobHistory; },
       "DROP TRIGGER \"HR\".\"UPDATE_JOB_HISTORY\"", ""},
      {"permission: a later row", [](TOraHR& t) { return t.Employees->Permissions().As<TBasicObject>(0); },
       "", "tdDropPerm/tdNone"},
      {"comment: a later row", [](TOraHR& t) { return t.Employees->Properties().As<TBasicObject>(0); },
       "", "tdDropProperty/tdNone"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOraManagerRun run;
    // For a drop, the item and its table go in the second and fourth places, the target side. The
    // source places stay null.
    run.Manager->DescribeRawTableItemScript(nullptr, c.Item(run.Target), nullptr,
                                            run.Target.Employees, M::sDrop, D::tdDropTableItem,
                                            false);
    const std::string text = run.Text();
    if (c.Text.empty()) {
      EXPECT_EQ(text, "");
    }
    else
      EXPECT_TRUE(Has(text, c.Text)) << text;
    const std::vector<std::string> steps = run.StepTexts();
    if (c.Step.empty()) {
      EXPECT_TRUE(steps.empty());
    } else {
      // Stops the case here when there is no row, since the next line reads steps[0].
      ASSERT_EQ(steps.size(), 1u);
      // Compares just the leading drop and create actions of the row's text. For
      // "tdDropPerm/tdNone" these are the first 17 characters, and whatever follows them is left
      // unchecked.
      EXPECT_EQ(steps[0].substr(0, c.Step.size()), c.Step);
    }
  }
}

// TOracleQuota stands for a kind that the table item scripts do not handle. Instead of throwing,
// the manager writes one comment line and raises one alert that names the table. The line for a
// drop goes to the pre section, the other two to the standard section.
TEST(OracleManagerItems, UnknownItemsLeaveACommentAndAnAlert) {
  struct TCase {
    const char* Name;
    M Mode;
    TToStringList Section;
    std::string Line;
  };
  const TCase cases[] = {
      {"drop", M::sDrop, TToStringList::ttPre, "-- ** ERROR ** Unknown script object TOracleQuota"},
      {"create", M::sCreate, TToStringList::ttStd,
       "-- ERROR CANNOT CREATE TABLE ITEM TOracleQuota"},
      {"alter", M::sAlter, TToStringList::ttStd, "-- ERROR Alter TOracleQuota"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOraManagerRun run;
    TOracleQuota quota;
    // A drop hands over the quota as the target item, while create and alter hand it over as the
    // source item. The alter case also passes tdCreateTableItem, so the different error lines come
    // from the mode and not from the action.
    if (c.Mode == M::sDrop)
      run.Manager->DescribeRawTableItemScript(nullptr, &quota, nullptr, run.Target.Employees,
                                              c.Mode, D::tdDropTableItem, false);
    else
      run.Manager->DescribeRawTableItemScript(&quota, nullptr, run.Source.Employees, nullptr,
                                              c.Mode, D::tdCreateTableItem, false);
    // Compares the whole section, line end included, so a second line or a stray statement beside
    // the comment fails the test.
    EXPECT_EQ(run.Manager->Sections()[c.Section].Text(), c.Line + "\r\n");
    // Items(0) is read next, so the count has to be asserted and not merely expected.
    ASSERT_EQ(run.Alerts.Count(), 1);
    EXPECT_EQ(run.Alerts.Items(0)->AlertType, TErrorState::esBad);
    EXPECT_TRUE(Has(run.Alerts.Items(0)->Msg, "EMPLOYEES")) << run.Alerts.Items(0)->Msg;
    // A comment, never a statement that fails when the script runs.
    EXPECT_TRUE(SplitOracle(run.Text()).Batches.empty());
  }
}

// Unlike an unknown kind of item, a null item or an object of the wrong family is refused with an
// exception. The messages are compared in full, so rewording one in the manager means changing it
// here. One run serves all the cases because the error text alone is looked at.
TEST(OracleManagerItems, Refusals) {
  TOraManagerRun run;
  TOracleScriptManager& m = *run.Manager;
  struct TCase {
    const char* Name;
    // The lambdas hold the run and the manager by reference, so they must be called while both are
    // alive, as the loop below does.
    std::function<void()> Action;
    std::string Expected;
  };
  const TCase cases[] = {
      {"drop without item or table",
       [&] { m.DescribeRawTableItemScript(nullptr, nullptr, nullptr, nullptr, M::sDrop,
                                          D::tdDropTableItem, false); },
       "Cannot Process DROP request for target object because its null"},
      {"create without item",
       [&] { m.DescribeRawTableItemScript(nullptr, nullptr, run.Source.Employees, nullptr,
                                          M::sCreate, D::tdCreateTableItem, false); },
       "Schema Object in Table Item Script is Nil"},
      {"object item without item",
       [&] { m.DescribeRawObjectItemScript(nullptr, nullptr, run.Source.EmpDetailsView, nullptr,
                                           M::sCreate, D::tdCreateObjectItem); },
       "Schema Object in Object Item Script is Nil"},
      {"table item of a sequence", [&] { m.DescribeCreateTableItem(run.Source.EmployeesSeq); },
       "Create Table Item - inbound objects is not a constraint or index as expected"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ErrorOf(c.Action), c.Expected);
  }
}

// Altering these items writes no text of its own. Describe instead appends two rows to the step
// list, first the drop and then the create, because the old item must be gone before one of the
// same name can be made. A foreign key takes another route, shown in
// ProgressLinesAndAlterFormsOfTableItems.
TEST(OracleManagerItems, AnAlteredKeyOrIndexIsDroppedAndCreatedByLaterRows) {
  struct TCase {
    const char* Name;
    std::function<TBasicObject*(TOraHR&)> Item;
    std::string Drop;
  };
  const TCase cases[] = {
      {"constraint", [](TOraHR& t) { return Key(t.Employees, 1); }, "tdDropTableItem/tdNone"},
      {"index", [](TOraHR& t) { return t.Employees->Indexes().As<TBasicObject>(0); },
       "tdDropTableItem/tdNone"},
      {"spatial index",
       [](TOraHR& t) {
         // Item is called for the source and again for the target, so the index becomes spatial on
         // both sides. That changes the drop action expected in the second row, while the create
         // row stays the same as for a plain index.
         auto* index = t.Employees->Indexes().As<TIndex>(0);
         index->IndexType = TIndexType::itSpatial;
         return index;
       },
       DescriptionToText(D::tdDropSpatialIndex) + "/tdNone"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOraManagerRun run;
    TBasicObject* source = c.Item(run.Source);
    TBasicObject* target = c.Item(run.Target);
    run.AddStep(source, run.Source.Employees, target, run.Target.Employees, D::tdNone,
                D::tdAlterTableItem);
    run.Manager->Describe(*run.Steps.As<TDependItem>(0), false);
    EXPECT_EQ(run.Text(), "");
    const std::vector<std::string> steps = run.StepTexts();
    // The three rows are the one added by the test at index 0, the drop at 1 and the create at 2.
    // The assert guards the two reads that follow.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[1].substr(0, c.Drop.size()), c.Drop);
    // 24 is the length of "tdNone/tdCreateTableItem": 6 for tdNone, 1 for the slash and 17 for the
    // create action.
    EXPECT_EQ(steps[2].substr(0, 24), "tdNone/tdCreateTableItem");
  }
}

// Each row has its item on the source side and its action in the create place. The action decides
// the text, not the side: the same unique key gives ADD CONSTRAINT for tdCreateTableItem but DROP
// UNIQUE (EMAIL) for tdDropConstraintLater, which names the key's column instead of the key.
TEST(OracleManagerItems, CreatesOfTableItems) {
  struct TCase {
    const char* Name;
    std::function<TBasicObject*(TOraHR&)> Item;
    D Action;
    std::string Text;
  };
  const TCase cases[] = {
      {"unique key", [](TOraHR& t) { return Key(t.Employees, 1); }, D::tdCreateTableItem,
       "ALTER TABLE \"HR\".\"EMPLOYEES\" ADD CONSTRAINT \"EMP_EMAIL_UK\" UNIQUE"},
      {"a key dropped later even in a create row", [](TOraHR& t) { return Key(t.Employees, 1); },
       D::tdDropConstraintLater, "ALTER TABLE \"HR\".\"EMPLOYEES\" DROP UNIQUE (EMAIL)"},
      {"index", [](TOraHR& t) { return t.Employees->Indexes().As<TBasicObject>(0); },
       D::tdCreateTableItem, "CREATE INDEX \"HR\".\"EMP_NAME_IX\""},
      {"foreign key", [](TOraHR& t) { return t.Employees->ForeignKeys().As<TBasicObject>(0); },
       D::tdCreateTableItem, "CONSTRAINT \"EMP_DEPT_FK\" FOREIGN KEY"},
      {"trigger", [](TOraHR& t) { return t.UpdateJobHistory; }, D::tdCreateTrigger,
       "TRIGGER \"HR\".\"UPDATE_JOB_HISTORY\""},
      {"grant", [](TOraHR& t) { return t.Employees->Permissions().As<TBasicObject>(0); },
       D::tdCreateTableItem, "GRANT SELECT ON \"HR\".\"EMPLOYEES\" TO \"SCOTT\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOraManagerRun run;
    run.AddStep(c.Item(run.Source), run.Source.Employees, nullptr, nullptr, D::tdNone, c.Action);
    run.Manager->Describe(*run.Steps.As<TDependItem>(0), false);
    EXPECT_TRUE(Has(run.Text(), c.Text)) << run.Text();
    // Finding a fragment does not show that the script as a whole is well formed, so the full text
    // must also split into batches without errors.
    EXPECT_TRUE(SplitOracle(run.Text()).Errors.empty());
  }
}

// The table is passed as both item and owner. With the same difference in both rounds,
// tdAlterTableItem writes nothing and tdAlterTableItemEx writes the ALTER TABLE.
TEST(OracleManagerItems, TableAttributesChangeOnlyForTheExtendedAction) {
  for (D action : {D::tdAlterTableItem, D::tdAlterTableItemEx}) {
    SCOPED_TRACE(DescriptionToText(action));
    TOraManagerRun run;
    // Makes source and target differ before the row is described. Without a difference, the empty
    // text expected for the plain action would prove nothing.
    run.Source.Employees->Logging = false;
    run.AddStep(run.Source.Employees, run.Source.Employees, run.Target.Employees,
                run.Target.Employees, D::tdNone, action);
    run.Manager->Describe(*run.Steps.As<TDependItem>(0), false);
    if (action == D::tdAlterTableItem) {
      EXPECT_EQ(run.Text(), "");
    }
    else
      EXPECT_TRUE(Has(run.Text(), "ALTER TABLE \"HR\".\"EMPLOYEES\"\r\n NOLOGGING;")) << run.Text();
  }
}

TEST(OracleManagerItems, ARenamedKeyIsRenamedOnTheTable) {
  TOraManagerRun run;
  // The target holds the name in use now and the source the wanted one, so the statement runs from
  // the target's name to the source's: OLD_EMP_PK to EMP_EMP_ID_PK.
  Key(run.Target.Employees, 0)->ConstraintName = "OLD_EMP_PK";
  run.AddStep(Key(run.Source.Employees, 0), run.Source.Employees, Key(run.Target.Employees, 0),
              run.Target.Employees, D::tdNone, D::tdRenameObject);
  run.Manager->Describe(*run.Steps.As<TDependItem>(0), false);
  EXPECT_TRUE(Has(run.Text(), "ALTER TABLE \"HR\".\"EMPLOYEES\" RENAME CONSTRAINT \"OLD_EMP_PK\" "
                              "TO \"EMP_EMP_ID_PK\""))
      << run.Text();
  // Empties the written text but keeps the step rows, which is why the row added next is read at
  // index 1 and not 0.
  run.Manager->ClearAllScripts();
  run.AddStep(Key(run.Source.Employees, 1), run.Source.Employees, nullptr, nullptr, D::tdNone,
              D::tdRenameObject);
  run.Manager->Describe(*run.Steps.As<TDependItem>(1), false);
  EXPECT_EQ(run.Text(), "") << "a rename needs both names";
}

// The last argument of the drop tells whether the index will be created again. If so, its comment
// would be lost with the drop, so a row is added to write it anew. The comment is kept among the
// table's properties and is matched by the index name in OwnerName.
TEST(OracleManagerItems, ADroppedIndexThatComesBackGetsItsComment) {
  TOraManagerRun run;
  auto* index = run.Target.Employees->Indexes().As<TIndex>(0);
  auto comment = std::make_unique<TOracleExtendedProperty>();
  comment->OwnerName = index->IndexName();
  comment->OwnerType = "index";
  // Taken before the move, because the unique_ptr is null afterwards and the test has to recognise
  // this very object in the new row.
  TBasicObject* property = comment.get();
  run.Target.Employees->Properties().Add(std::move(comment));
  // Both rounds share one run, so the order counts: the first must leave the list empty, and the
  // second must add exactly one row. The other way round, the row would still be there in the
  // round that expects none.
  for (bool redo : {false, true}) {
    SCOPED_TRACE(redo);
    run.Manager->DescribeRawTableItemScript(nullptr, index, nullptr, run.Target.Employees,
                                            M::sDrop, D::tdDropIndex, redo);
    ASSERT_EQ(run.Steps.Count(), redo ? 1 : 0);
  }
  // Checks identity and not equal content: the row must point to the table's own property object,
  // placed on the source side since it is to be created.
  EXPECT_EQ(run.Steps.As<TDependItem>(0)->SrcDepend, property);
  EXPECT_EQ(run.Steps.As<TDependItem>(0)->CreateAction, D::tdCreateTableItem);
}

TEST(OracleManagerItems, ViewIndexAlterNeedsTheSameDisabledState) {
  for (bool same_state : {true, false}) {
    SCOPED_TRACE(same_state);
    TOraManagerRun run;
    auto* view = dynamic_cast<TOracleView*>(run.Source.EmpDetailsView);
    // Builds an index that belongs to the view through InTableView without being added to the
    // view's list. The caller owns the result, so source and target must stay alive during the
    // describing call.
    auto make_index = [&](bool Disabled) {
      auto index = std::make_unique<TOracleIndex>();
      index->SetIndexName("EMP_VIEW_IX");
      index->IndexType = TIndexType::itIndex;
      index->IndexOwner = "HR";
      index->InTableView = view;
      index->Disabled = Disabled;
      auto column = std::make_unique<TOracleConstraintCol>();
      column->ColName = "EMPLOYEE_ID";
      index->Columns().Add(std::move(column));
      return index;
    };
    auto source = make_index(false);
    // The source is always enabled. For same_state true the target is enabled too, and for false
    // it is disabled, which is the difference that must suppress the whole alter.
    auto target = make_index(!same_state);
    run.Manager->DescribeRawObjectItemScript(source.get(), target.get(), view, view, M::sAlter,
                                             D::tdAlterObjectItem);
    if (!same_state) {
      EXPECT_EQ(run.Text(), "");
      continue;
    }
    // Reading the two sections separately proves the order: the drop stands in the pre section and
    // the create in the post section, so the old index goes before the new one comes.
    EXPECT_TRUE(Has(run.Manager->PreScript().Text(), "DROP INDEX")) << run.Text();
    EXPECT_TRUE(Has(run.Manager->PostScript().Text(), "CREATE INDEX")) << run.Text();
  }
}

// Each table item written at once carries its progress line before its statement; an altered
// key state is modified in place (its line names owner and key), an altered foreign key is
// dropped and added again, and an altered trigger is written in its alter form.
TEST(OracleManagerItems, ProgressLinesAndAlterFormsOfTableItems) {
  struct TCase {
    const char* Name;
    std::function<TBasicObject*(TOraHR&)> Item;
    D Action;
    // Runs on the fresh run before its row is added. The key case uses it to flip Rely on the
    // target, because an altered key writes nothing unless its state differs.
    std::function<void(TOraManagerRun&)> Change;
    // Parts that must appear one after another. For the foreign key this proves that the DROP
    // stands before the ADD, which two independent searches would not show.
    std::vector<std::string> InOrder;
  };
  const auto no_change = [](TOraManagerRun&) {};
  const TCase cases[] = {
      {"key created", [](TOraHR& t) { return Key(t.Employees, 1); }, D::tdCreateTableItem,
       no_change,
       {"REM Creating Constraint EMP_EMAIL_UK on HR.EMPLOYEES", "ADD CONSTRAINT \"EMP_EMAIL_UK\""}},
      {"index created", [](TOraHR& t) { return t.Employees->Indexes().As<TBasicObject>(0); },
       D::tdCreateTableItem, no_change,
       {"REM Creating Index EMP_NAME_IX on HR.EMPLOYEES", "CREATE INDEX \"HR\".\"EMP_NAME_IX\""}},
      {"key state altered", [](TOraHR& t) { return Key(t.Employees, 1); },
       D::tdAlterOraConstraint,
       [](TOraManagerRun& r) { Key(r.Target.Employees, 1)->Rely = !Key(r.Source.Employees, 1)->Rely; },
       {"REM Altering Constraint {owner}.{index}", "MODIFY CONSTRAINT EMP_EMAIL_UK"}},
      {"foreign key altered",
       [](TOraHR& t) { return t.Employees->ForeignKeys().As<TBasicObject>(0); },
       D::tdAlterTableItem, no_change,
       {"DROP CONSTRAINT \"EMP_DEPT_FK\"", "ADD CONSTRAINT \"EMP_DEPT_FK\""}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The print mode is needed for the REM progress lines that the cases look for.
    TOraManagerRun run(THintMode::hmAsPrint);
    c.Change(run);
    run.AddStep(c.Item(run.Source), run.Source.Employees, c.Item(run.Target),
                run.Target.Employees, D::tdNone, c.Action);
    run.Manager->Describe(*run.Steps.As<TDependItem>(0), false);
    const std::string text = run.Text();
    size_t at = 0;
    // The part is copied, not referenced, because the placeholder in it may be replaced below
    // while the cases are const.
    for (std::string part : c.InOrder) {
      // The key's line names the owner and name of its index.
      const TOracleConstraint* key = Key(run.Source.Employees, 1);
      // The placeholder "{owner}.{index}" is 15 characters long, the count replaced on the next
      // line. The names come from the run's own key, since they are not known when the cases are
      // written.
      if (const size_t mark = part.find("{owner}.{index}"); mark != std::string::npos)
        part.replace(mark, 15, key->IndexOwner + "." + key->IndexName);
      const size_t found = text.find(part, at);
      ASSERT_NE(found, std::string::npos) << part << "\n" << text;
      // The next search begins behind this match, so a part cannot match inside or before the one
      // already found. The assert above keeps npos out of this sum.
      at = found + part.size();
    }
    EXPECT_TRUE(SplitOracle(text).Errors.empty()) << text;
  }
  // A key state that does not differ writes nothing, not even its progress line.
  TOraManagerRun same(THintMode::hmAsPrint);
  same.AddStep(Key(same.Source.Employees, 1), same.Source.Employees, Key(same.Target.Employees, 1),
               same.Target.Employees, D::tdNone, D::tdAlterOraConstraint);
  same.Manager->Describe(*same.Steps.As<TDependItem>(0), false);
  EXPECT_EQ(same.Text(), "");
}

// The items of a view: their drops by kind, a schema object created whole, an index created
// into the main section, and anything else named in a comment line.
TEST(OracleManagerItems, ObjectItemsOfAView) {
  TOraManagerRun run;
  auto* view = dynamic_cast<TOracleView*>(run.Source.EmpDetailsView);
  ASSERT_NE(view, nullptr);
  // Lives on the stack and is tied to the view by InTableView alone. It serves both the drop and
  // the create case.
  TOracleIndex index;
  index.SetIndexName("EMP_VIEW_IX");
  index.IndexType = TIndexType::itIndex;
  index.IndexOwner = "HR";
  index.InTableView = view;
  auto column = std::make_unique<TOracleConstraintCol>();
  column->ColName = "EMPLOYEE_ID";
  index.Columns().Add(std::move(column));
  TOracleQuota quota;
  struct TCase {
    const char* Name;
    M Mode;
    TBasicObject* Item;
    // Drops are expected in the pre section, and creates and alters in the standard one. The loop
    // reads just this section, so a right text in the wrong place fails.
    TToStringList Section;
    std::string Text;
  };
  const TCase cases[] = {
      {"index dropped", M::sDrop, &index, TToStringList::ttPre, "DROP INDEX \"HR\".\"EMP_VIEW_IX\""},
      {"trigger dropped", M::sDrop, run.Source.UpdateJobHistory, TToStringList::ttPre,
       "DROP TRIGGER \"HR\".\"UPDATE_JOB_HISTORY\""},
      {"unknown dropped", M::sDrop, &quota, TToStringList::ttPre,
       "-- ** ERROR ** Unknown script object TOracleQuota"},
      {"index created", M::sCreate, &index, TToStringList::ttStd,
       "CREATE INDEX \"HR\".\"EMP_VIEW_IX\""},
      {"view created whole", M::sCreate, view, TToStringList::ttStd, "VIEW \"HR\".\"EMP_DETAILS_VIEW\""},
      {"trigger created whole", M::sCreate, run.Source.UpdateJobHistory, TToStringList::ttStd,
       "CREATE OR REPLACE TRIGGER \"HR\".update_job_history"},
      {"other item created", M::sCreate, &quota, TToStringList::ttStd,
       "-- Create a new TOracleQuota"},
      {"other item altered", M::sAlter, &quota, TToStringList::ttStd, "-- Alter TOracleQuota"},
  };
  for (const TCase& c : cases) {
    // The run is shared and not cleared, so sections grow from case to case. That is why each text
    // is searched for and not compared whole.
    SCOPED_TRACE(c.Name);
    if (c.Mode == M::sDrop)
      run.Manager->DescribeRawObjectItemScript(nullptr, c.Item, nullptr, view, c.Mode,
                                               D::tdDropObjectItem);
    else
      run.Manager->DescribeRawObjectItemScript(c.Item, nullptr, view, nullptr, c.Mode,
                                               D::tdCreateObjectItem);
    const std::string section = run.Manager->Sections()[c.Section].Text();
    EXPECT_TRUE(Has(section, c.Text)) << run.Text();
  }
}

// What this method returns and what it writes to the script are two things. A column comes back as
// text while its progress line goes to the script, an index comes back as a full statement, and a
// trigger or a unique key comes back empty.
TEST(OracleManagerItems, CreateTableItemTexts) {
  TOraManagerRun run(THintMode::hmAsPrint);
  EXPECT_EQ(run.Manager->DescribeCreateTableItem(run.Source.UpdateJobHistory), "");
  // Must be checked before the column is described, as that call adds a progress line to the same
  // run.
  EXPECT_EQ(run.Text(), "");
  const std::string column =
      run.Manager->DescribeCreateTableItem(run.Source.Employees->Columns().As<TBasicObject>(0));
  EXPECT_TRUE(Has(column, "\"EMPLOYEE_ID\"")) << column;
  EXPECT_TRUE(Has(run.Text(), "REM Creating Column EMPLOYEE_ID on HR.EMPLOYEES")) << run.Text();
  const std::string index =
      run.Manager->DescribeCreateTableItem(run.Source.Employees->Indexes().As<TBasicObject>(0));
  EXPECT_TRUE(Has(index, "CREATE INDEX \"HR\".\"EMP_NAME_IX\"")) << index;
  EXPECT_EQ(run.Manager->DescribeCreateTableItem(Key(run.Source.Employees, 1)), "");
  // An index that belongs to no table or view is named, not scripted.
  TOracleIndex orphan;
  orphan.SetIndexName("LOST_IX");
  // The message comes back as the result and is not thrown, unlike the refusal of a sequence in
  // the Refusals test.
  EXPECT_EQ(run.Manager->DescribeCreateTableItem(&orphan),
            "Internal Problem: Dont understand who owns this index or even if the index has an owner... LOST_IX");
}

} // namespace
} // namespace orv::test
