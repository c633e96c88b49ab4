// The SQL Server script manager's description dispatch: which operation a script row reaches
// on each side, the object dispatch and its error for a phase nobody writes, the display text
// of one object, and the small per-phase operations that must leave the model as it was.

#include "sqlsvr_manager_fixture.h"

#include "model/sqlserver/sql_default_rule.h"
#include "model/sqlserver/sql_role.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_user.h"
#include "script/script_manager.h"

#include <stdexcept>

#include "model/sqlserver/sql_udt.h"

#include "model/sqlserver/sql_full_text.h"

namespace orv::test {
namespace {

using D = TDescription;

// The tests share one pattern: build model objects, wrap them in a row, pass it to
// Manager->Describe and check what comes out. Output can land in several places, namely the script
// sections joined by Text(), the alter list, the queued Steps, the protected queue read by
// ProtectedTexts(), and Alerts. Most tests therefore also check that the places that should stay
// untouched are empty.
class TSQLManagerDescribe : public TSQLManagerBase {
protected:
  // Builds one dispatch row. The arguments run source object, source table, target object, target
  // table, then the drop phase and the create phase. The row keeps bare pointers, so the model
  // objects must outlive it, while the caller owns the row itself. The side that runs is picked by
  // the bool passed to Describe, not by the row, so it has to match whichever phase is not tdNone.
  std::unique_ptr<TDependItem> Row(TBasicObject* Src, TBaseObject* SrcTable, TBasicObject* Tgt, TBaseObject* TgtTable,
                  D Drop, D Create, bool UseTarget = false) {
    auto row = std::make_unique<TDependItem>();
    row->SrcDepend = Src;
    row->SrcTable = SrcTable;
    row->TgtDepend = Tgt;
    row->TgtTable = TgtTable;
    row->DropAction = Drop;
    row->CreateAction = Create;
    row->UseTarget = UseTarget;
    return row;
  }
};

// Column phases write no text of their own; each leaves a TChangeItem in the manager's alter list
// instead. The exception is tdAlterColumn on the drop side, which leaves neither text nor item,
// because the same change is recorded by the create side.
TEST_F(TSQLManagerDescribe, ColumnRowsFillTheAlterListAndAlterColumnDropsWriteNothing) {
  TSQLTable* source = MakeTable("dbo", "T");
  TSQLTable* target = MakeTable("dbo", "T");
  TColumn* added = AddColumn(*source, "n");
  TColumn* dropped = AddColumn(*target, "old");
  TColumn* changedSrc = AddColumn(*source, "c");
  TColumn* changedTgt = AddColumn(*target, "c");
  struct TCase {
    D Drop, Create;
    bool IsDrop;
    // The codes pair with the phases in the table below: 1 for a created column, 2 for an altered
    // one, 3 for a dropped one. A drop gives 3 from either side of the row.
    int Action; // 0: no alter item
  } cases[] = {
      {D::tdAlterColumn, D::tdNone, true, 0},
      {D::tdDropColumn, D::tdNone, true, 3},
      {D::tdNone, D::tdCreateColumn, false, 1},
      {D::tdNone, D::tdAlterColumn, false, 2},
      {D::tdNone, D::tdDropColumn, false, 3},
  };
  for (const TCase& c : cases) {
    // The list keeps its items from one Describe call to the next, so without this the count of
    // exactly 1 would fail from the third case on.
    Manager->AlterList().Clear();
    // An alter needs the pair that shares the name "c". The other cases get the unmatched pair "n"
    // and "old", with both pointers set even where the phase concerns one side, so that the checks
    // below can show the irrelevant side being left out of the item.
    TBasicObject* src = c.Create == D::tdAlterColumn ? changedSrc : added;
    TBasicObject* tgt = c.Create == D::tdAlterColumn ? changedTgt : dropped;
    auto row = Row(src, source, tgt, target, c.Drop, c.Create);
    Manager->Describe(*row, c.IsDrop);
    SCOPED_TRACE(EnumName(c.Drop) + "/" + EnumName(c.Create));
    EXPECT_EQ(Text(), "");
    if (c.Action == 0) {
      EXPECT_TRUE(Manager->AlterList().Empty());
      continue;
    }
    // Fatal on purpose: the next line reads item 0, which must exist.
    ASSERT_EQ(Manager->AlterList().Count(), 1);
    const auto* item = Manager->AlterList().As<TChangeItem>(0);
    EXPECT_EQ(item->Action, c.Action);
    // For the create case the item holds "n" and a null target; for the two drop cases a null
    // source and "old"; for the alter case both "c" columns. A filled pointer on the wrong side
    // would make a new or dropped column look like a changed one.
    EXPECT_EQ(item->SrcItem, c.Action == 3 ? nullptr : src);
    EXPECT_EQ(item->TgtItem, c.Action == 1 ? nullptr : tgt);
  }
}

// The versioning switch of a system-versioned table: off before its change, on again after
// it, with its history table.
TEST_F(TSQLManagerDescribe, SystemVersioningIsSwitchedOffAndOnByItsPhases) {
  auto* table = MakeTable<TSQL2017Table>("dbo", "Orders");
  table->TemporalType = 2;
  table->HistoryTableOwner = "hist";
  table->HistoryTableName = "OrdersHistory";
  // Only the table slot on the matching side is filled: the target table for switching off, the
  // source table for switching on. Neither phase may rely on the object slots, which are null
  // here.
  auto off = Row(nullptr, nullptr, nullptr, table, D::tdStopIndexVer, D::tdNone);
  Manager->Describe(*off, true);
  const std::string stop = Text();
  EXPECT_NE(stop.find("ALTER TABLE [dbo].[Orders] SET (SYSTEM_VERSIONING = OFF)"), std::string::npos)
      << stop;
  ExpectRunnableTSql(stop);
  // Empties the first row's statements, so that what is read next comes from the second row alone.
  Manager->ClearAllScripts();
  auto on = Row(nullptr, table, nullptr, nullptr, D::tdNone, D::tdStartIndexVer);
  Manager->Describe(*on, false);
  const std::string start = Text();
  // The progress line carries the plain name dbo.Orders inside a string literal, while the
  // statement itself uses bracketed names.
  EXPECT_NE(start.find("PRINT N'Changing Versioning on dbo.Orders to ON'"), std::string::npos)
      << start;
  EXPECT_NE(start.find("ALTER TABLE [dbo].[Orders] SET (SYSTEM_VERSIONING = ON (HISTORY_TABLE = "
                       "[hist].[OrdersHistory]))"),
            std::string::npos)
      << start;
}

// A type that a table rebuild moves columns off is unbound from its default and rule before,
// and bound again after.
TEST_F(TSQLManagerDescribe, TypeBindingsAreUnboundAndBoundAgainByTheirPhases) {
  TSQL2008UDT type;
  type.SetOwner("dbo");
  type.SetName("money_t");
  type.BaseType = "int";
  type.SetDefaultOwner("dbo");
  type.SetDefaultName("d_zero");
  type.RuleOwner = "dbo";
  type.RuleName = "r_pos";
  // The type stands in both the object and the table slot of its side, here the target and in the
  // rebind row the source. Default and rule are separate bindings, so each phase has to write two
  // statements.
  auto unbind = Row(nullptr, nullptr, &type, &type, D::tdUnBindUDT, D::tdNone);
  Manager->Describe(*unbind, true);
  const std::string down = Text();
  EXPECT_NE(down.find("exec sp_unbindefault N'[dbo].[money_t]', futureonly"), std::string::npos)
      << down;
  EXPECT_NE(down.find("exec sp_unbindrule N'[dbo].[money_t]', futureonly"), std::string::npos)
      << down;
  Manager->ClearAllScripts();
  auto rebind = Row(&type, &type, nullptr, nullptr, D::tdNone, D::tdReBind);
  Manager->Describe(*rebind, false);
  const std::string up = Text();
  EXPECT_NE(up.find("exec sp_bindefault N'[dbo].[d_zero]', N'[dbo].[money_t]', futureonly"),
            std::string::npos)
      << up;
  EXPECT_NE(up.find("exec sp_bindrule N'[dbo].[r_pos]', N'[dbo].[money_t]', futureonly"),
            std::string::npos)
      << up;
  // The two halves are checked as one script, in the order in which they would run.
  ExpectRunnableTSql(down + up);
}

// A changed rule is replaced in its alter phase: SQL Server alters no rule and drops none that
// is bound, so its bindings are undone before the drop and done again after the create.
TEST_F(TSQLManagerDescribe, ChangedRuleIsReplacedAroundItsBindings) {
  // The rule objects made further down hold no list of their users. The column in each schema
  // names r1 by owner and name, and that is where the writer has to find the bindings. Both
  // schemas get the same table, so the column is bound before the change and after it.
  for (TSchema* schema : {Source.get(), Target.get()}) {
    auto table = std::make_unique<TSQL2017Table>();
    table->SetOwner("dbo");
    table->SetName("t");
    TSQL2008Column* column = AddColumn(*table, "a");
    column->RuleName = "r1";
    column->RuleOwner = "dbo";
    // The cast to a reference throws std::bad_cast if the fixture's schema is of another kind,
    // rather than giving a null pointer. The schema takes the table over here, so everything is
    // set on it before the move.
    dynamic_cast<TBaseSchema&>(*schema).Tables().Add(std::move(table));
  }
  TSQLRule source;
  source.SetOwner("dbo");
  source.SetName("r1");
  source.SetDefinition("CREATE RULE [dbo].[r1] AS @v > 1");
  TSQLRule target;
  target.SetOwner("dbo");
  target.SetName("r1");
  target.SetDefinition("CREATE RULE [dbo].[r1] AS @v > 0");
  auto row = Row(&source, nullptr, &target, nullptr, D::tdNone, D::tdAlterDefObject);
  Manager->Describe(*row, false);
  const std::string text = Text();
  // The create is searched for with "@v > 1", the source's text. The target's definition says "@v
  // > 0", so scripting the wrong side would not match.
  const std::size_t unbind = text.find("exec sp_unbindrule N'[dbo].[t].[a]'");
  const std::size_t drop = text.find("DROP RULE [dbo].[r1]");
  const std::size_t create = text.find("CREATE RULE [dbo].[r1] AS @v > 1");
  const std::size_t bind = text.find("exec sp_bindrule N'[dbo].[r1]', N'[dbo].[t].[a]'");
  ASSERT_NE(unbind, std::string::npos) << text;
  // The bind position needs its own check. A missing text gives npos, the largest size_t, and
  // "create < bind" would then hold although nothing was bound. A missing drop or create makes one
  // of the comparisons below fail by itself.
  ASSERT_NE(bind, std::string::npos) << text;
  EXPECT_LT(unbind, drop) << text;
  EXPECT_LT(drop, create) << text;
  EXPECT_LT(create, bind) << text;
  EXPECT_EQ(Steps.Count(), 0) << "the rule is not dropped and created by later rows";
  ExpectRunnableTSql(text);
}

// A changed default is replaced the same way: a lone drop would unbind its types but leave its
// columns bound, so SQL Server would refuse it, and nothing would create the new default.
TEST_F(TSQLManagerDescribe, ChangedDefaultIsReplacedAroundItsColumnAndTypeBindings) {
  // Each schema gets two users of d1, a column and a user-defined type, since both kinds of
  // binding have to be undone. As with a rule, they refer to the default by owner and name only.
  for (TSchema* schema : {Source.get(), Target.get()}) {
    auto table = std::make_unique<TSQL2017Table>();
    table->SetOwner("dbo");
    table->SetName("t");
    TSQL2008Column* column = AddColumn(*table, "a");
    column->SetDefaultName("d1");
    column->SetDefaultOwner("dbo");
    dynamic_cast<TBaseSchema&>(*schema).Tables().Add(std::move(table));
    auto type = std::make_unique<TSQLUDT>();
    type->SetOwner("dbo");
    type->SetName("ty");
    type->SetDefaultName("d1");
    type->SetDefaultOwner("dbo");
    dynamic_cast<TBaseSchema&>(*schema).UDTs().Add(std::move(type));
  }
  TSQLDefault source;
  source.SetOwner("dbo");
  source.SetName("d1");
  source.SetDefinition("CREATE DEFAULT [dbo].[d1] AS 1");
  TSQLDefault target;
  target.SetOwner("dbo");
  target.SetName("d1");
  target.SetDefinition("CREATE DEFAULT [dbo].[d1] AS 0");
  auto row = Row(&source, nullptr, &target, nullptr, D::tdNone, D::tdAlterDefObject);
  Manager->Describe(*row, false);
  const std::string text = Text();
  const std::size_t unbindColumn = text.find("exec sp_unbindefault N'[dbo].[t].[a]'");
  const std::size_t unbindType = text.find("exec sp_unbindefault N'[dbo].[ty]'");
  const std::size_t drop = text.find("DROP DEFAULT [dbo].[d1]");
  const std::size_t create = text.find("CREATE DEFAULT [dbo].[d1] AS 1");
  const std::size_t bindColumn = text.find("exec sp_bindefault N'[dbo].[d1]', N'[dbo].[t].[a]'");
  const std::size_t bindType = text.find("exec sp_bindefault N'[dbo].[d1]', N'[dbo].[ty]'");
  // All six positions must be real before they are compared, because npos would pass as a very
  // late position and hide a missing bind.
  for (std::size_t at : {unbindColumn, unbindType, drop, create, bindColumn, bindType})
    ASSERT_NE(at, std::string::npos) << text;
  // The later of the two unbinds must precede the drop, and the earlier of the two binds must
  // follow the create. Whether the column or the type comes first within each pair is left open.
  EXPECT_LT(std::max(unbindColumn, unbindType), drop) << text;
  EXPECT_LT(drop, create) << text;
  EXPECT_LT(create, std::min(bindColumn, bindType)) << text;
  EXPECT_EQ(Steps.Count(), 0) << "no separate drop row, no rebind row";
  ExpectRunnableTSql(text);
}

// The database is made to track changes, and a full-text index's search property list is
// switched off, each before the transaction and by its own phase.
TEST_F(TSQLManagerDescribe, ChangeTrackingAndSearchListOffRunBeforeTheTransaction) {
  auto* table = MakeTable<TSQL2017Table>("dbo", "Docs");
  auto& source = dynamic_cast<TSQL2008Schema&>(*Source);
  // The retention settings are put on the source schema alone, so finding "2 DAYS" and
  // AUTO_CLEANUP = ON in the text shows that they are taken from the source, though the row runs
  // on the drop side and has its table in the target slot.
  source.Retention_Period = 2;
  source.Retention_Desc = "DAYS";
  source.CT_Auto_Cleanup = true;
  dynamic_cast<TSQL2008Schema&>(*Target).DatabaseName = "Shop";
  auto track = Row(nullptr, nullptr, table, nullptr, D::tdAlterDBChangeTrack, D::tdNone);
  Manager->Describe(*track, true);
  const std::string tracking = Text();
  EXPECT_NE(tracking.find("SET CHANGE_TRACKING = ON (CHANGE_RETENTION = 2 DAYS, AUTO_CLEANUP = ON)"),
            std::string::npos)
      << tracking;
  // Finding the statement in Text() does not tell which section it is in, so the section ahead of
  // the transaction is asked directly. SQL Server does not allow ALTER DATABASE inside a user
  // transaction.
  EXPECT_NE(Manager->PreTransScript().Text().find("CHANGE_TRACKING"),
            std::string::npos);
  Manager->ClearAllScripts();
  auto fti = std::make_unique<TSQL2012FullTextIndex>();
  fti->Catalog = "Cat";
  // The bare pointer is taken before the move, because the table owns the index afterwards and the
  // row still needs to point at it.
  TSQL2012FullTextIndex* index = fti.get();
  table->FullTextIndexes().Add(std::move(fti));
  // Here the object slot holds the index and the table slot its table. The statement names the
  // table, as a full-text index has no name of its own in T-SQL.
  auto off = Row(nullptr, nullptr, index, table, D::tdSearchListOff, D::tdNone);
  Manager->Describe(*off, true);
  EXPECT_NE(Manager->PreTransScript()
                .Text()
                .find("ALTER FULLTEXT INDEX ON [dbo].[Docs] SET SEARCH PROPERTY LIST OFF"),
            std::string::npos)
      << Text();
}

TEST_F(TSQLManagerDescribe, UnhandledPhasesRaiseAndEndTheRow) {
  TSQLTable* table = MakeTable("dbo", "T");
  // Only the row dispatch creates views; the object dispatch has nothing for it.
  try {
    // This overload takes an object and a phase directly and skips the row dispatch, which is why
    // a phase that works in a row can still be unknown here.
    Manager->Describe(table, D::tdCreateView);
    FAIL() << "no error";
  } catch (const std::runtime_error& Error) {
    // The message ends in the phase's enum name, so renaming an enumerator changes the text of the
    // error.
    EXPECT_STREQ(Error.what(), "No Description found tdCreateView");
  }
  // A create row of a phase SQL Server has no writer for reaches the object dispatch.
  auto row = Row(table, nullptr, nullptr, nullptr, D::tdNone, D::tdAlterAutoInc);
  EXPECT_THROW(Manager->Describe(*row, false), std::runtime_error);
  // A drop row of such a phase names the target, or the source when there is no target.
  auto drop = Row(table, nullptr, nullptr, nullptr, D::tdAlterCharset, D::tdNone);
  try {
    Manager->Describe(*drop, true);
    FAIL() << "no error";
  } catch (const std::runtime_error& Error) {
    EXPECT_STREQ(Error.what(), "No Description found tdAlterCharset");
  }
}

// The row's phase has no branch of its own on the drop side, so the target table goes to the
// object dispatch. That finds the key from T to R and queues a tdDropRefFK step for it in the
// protected queue. The source slots are null, which a drop row has to tolerate.
TEST_F(TSQLManagerDescribe, DropRowOfAnotherPhaseGoesToTheObjectDispatchWithTheTarget) {
  TSQLTable* target = MakeTable("dbo", "T");
  TSQLTable* other = MakeTable("dbo", "R");
  AddKey(*target, *other, "FK_T_R");
  auto row = Row(nullptr, nullptr, target, nullptr, D::tdDropAllFKs, D::tdNone);
  Manager->Describe(*row, true);
  EXPECT_EQ(ProtectedTexts(), std::vector<std::string>{"drop:tdDropRefFK FK_T_R"});
}

TEST_F(TSQLManagerDescribe, DisplayTextOfOneObject) {
  TSQLTable* table = MakeTable("dbo", "T");
  TSQL2025Index* index = AddIndex(*table, "IX");
  // Starts from false so that a change made by the calls below can be seen. The order of the calls
  // matters: the index must be tried first, since the assembly file leaves the mode switched on.
  Manager->BasicMode = false;
  EXPECT_EQ(Manager->Describe(index), "");
  EXPECT_FALSE(Manager->BasicMode) << "an index is no schema object";
  TBaseObject file;
  file.SetObjectType(TObjectType::otAssemblyFile);
  // An empty text does not mean that nothing happened: this object has no display text, yet the
  // call still switches the mode, as the next check shows.
  EXPECT_EQ(Manager->Describe(&file), "");
  EXPECT_TRUE(Manager->BasicMode) << "any display text of a schema object sets basic mode";
  // Null is accepted and gives an empty text.
  EXPECT_EQ(Manager->Describe(nullptr), "");
}

TEST_F(TSQLManagerDescribe, CreateRowWithUseTargetScriptsTheTargetItem) {
  TSQLTable* source = MakeTable("dbo", "T");
  TSQLTable* target = MakeTable("dbo", "T");
  AddColumn(*source, "id");
  AddColumn(*target, "id");
  // The two indexes differ in name while their tables are both dbo.T, so the index name is what
  // tells which side was scripted.
  TSQL2025Index* fromSource = AddIndex(*source, "IX_src");
  TSQL2025Index* fromTarget = AddIndex(*target, "IX_tgt");
  // The last argument sets UseTarget. The phase is still a create-side one and both sides are
  // filled, but the item and its table are then taken from the target.
  auto row = Row(fromSource, source, fromTarget, target, D::tdNone, D::tdCreateTableItem, true);
  Manager->Describe(*row, false);
  EXPECT_NE(Text().find("CREATE NONCLUSTERED INDEX [IX_tgt]"), std::string::npos) << Text();
  EXPECT_EQ(Text().find("IX_src"), std::string::npos) << Text();
}

TEST_F(TSQLManagerDescribe, NoCheckForeignKeyIsAddedUncheckedAndTheKeyKeepsItsSetting) {
  // The names test the quoting. Inside brackets only the closing bracket is doubled, so a]b
  // becomes [a]]b], while the apostrophes in T'1 and FK'1 stay single.
  TSQLTable* table = MakeTable("a]b", "T'1");
  TSQLTable* other = MakeTable("dbo", "R\"x");
  TForeignKey* key = AddKey(*table, *other, "FK'1");
  key->ForceTrusted = 0;
  auto row = Row(key, table, nullptr, nullptr, D::tdNone, D::tdNoCheckCreateRefFK);
  Manager->Describe(*row, false);
  EXPECT_NE(Text().find("ALTER TABLE [a]]b].[T'1] WITH NOCHECK ADD CONSTRAINT [FK'1] FOREIGN KEY"),
            std::string::npos)
      << Text();
  // The unchecked add is a matter of this one statement. The key is part of the model, which other
  // rows may read, so its setting must be the same after the call as before.
  EXPECT_EQ(key->ForceTrusted, 0);
  ExpectRunnableTSql(Text());
}

TEST_F(TSQLManagerDescribe, ChangeTrackingIsSwitchedOffWithoutTouchingTheTable) {
  auto* table = MakeTable<TSQL2017Table>("dbo", "T");
  table->ChangesTrack = true;
  table->ChangesTrackColumn = true;
  auto row = Row(nullptr, nullptr, nullptr, table, D::tdDropTblChange, D::tdNone);
  Manager->Describe(*row, true);
  EXPECT_NE(Text().find("ALTER TABLE [dbo].[T] DISABLE CHANGE_TRACKING"), std::string::npos)
      << Text();
  // The statement must not be mirrored in the model: both flags still describe the table as it was
  // read, for rows described later.
  EXPECT_TRUE(table->ChangesTrack);
  EXPECT_TRUE(table->ChangesTrackColumn);
  // A table without tracking gives nothing.
  auto* plain = MakeTable<TSQL2017Table>("dbo", "P");
  auto none = Row(nullptr, nullptr, nullptr, plain, D::tdDropTblChange, D::tdNone);
  Manager->Describe(*none, true);
  EXPECT_EQ(Text(), "");
}

TEST_F(TSQLManagerDescribe, ObjectsThatCannotBeAlteredAreDroppedAndCreated) {
  auto trigger = std::make_unique<TSQL2005Trigger>();
  trigger->SetName("tr");
  // (A rule is replaced by its own writer, around its bindings:
  // ChangedRuleIsReplacedAroundItsBindings.)
  auto clr = std::make_unique<TSQL2008UserFunction>();
  clr->SetName("fn");
  clr->FunctionType = TFunctionType::ftCLRScalar;
  auto numbered = std::make_unique<TSQL2005StoredProcedure>();
  numbered->SetName("sp");
  numbered->ProcedureType = TProcedureType::ptNumbered;
  // Each object is its own source and target, which is enough because the choice depends on its
  // kind: a trigger, a CLR scalar function and a numbered procedure. The alter writes no text; it
  // queues a drop and then a create, for the function "tdDropObject/tdNone fn" followed by
  // "tdNone/tdCreateObject fn".
  for (TBaseObject* object : std::initializer_list<TBaseObject*>{trigger.get(), clr.get(),
                                                                 numbered.get()}) {
    // The whole list is compared, so steps left from the previous object would fail the check.
    Steps.Clear();
    auto row = Row(object, nullptr, object, nullptr, D::tdNone, D::tdAlterObject);
    Manager->Describe(*row, false);
    EXPECT_EQ(StepTexts(), (std::vector<std::string>{"tdDropObject/tdNone " + object->GetName(),
                                                     "tdNone/tdCreateObject " + object->GetName()}))
        << object->ClassName();
    EXPECT_EQ(Text(), "") << object->ClassName();
  }
}

// A changed role is dropped early and created again: its alter queues both rows, the early drop
// writes the DROP ROLE ahead of the transaction and the create row writes the CREATE ROLE.
TEST_F(TSQLManagerDescribe, ChangedRoleIsDroppedEarlyAndCreatedAgain) {
  TSQL2005Role source;
  source.SetName("r'1");
  TSQL2005Role target;
  target.SetName("r'1");
  auto alter = Row(&source, nullptr, &target, nullptr, D::tdNone, D::tdAlterObject);
  Manager->Describe(*alter, false);
  // The alter row only queues; Describe does not run the new steps itself. The rest of the test
  // therefore builds the same two rows by hand, with just the target for the drop and just the
  // source for the create.
  EXPECT_EQ(StepTexts(), (std::vector<std::string>{"tdEarlyDropRole/tdNone r'1",
                                                   "tdNone/tdCreateRole r'1"}));
  EXPECT_EQ(Text(), "");

  Manager->ClearAllScripts();
  auto drop = Row(nullptr, nullptr, &target, nullptr, D::tdEarlyDropRole, D::tdNone);
  Manager->Describe(*drop, true);
  EXPECT_NE(Manager->PreTransScript().Text().find("DROP ROLE [r'1]"), std::string::npos)
      << Text();
  Manager->ClearAllScripts();
  auto create = Row(&source, nullptr, nullptr, nullptr, D::tdNone, D::tdCreateRole);
  Manager->Describe(*create, false);
  EXPECT_NE(Text().find("CREATE ROLE [r'1]"), std::string::npos) << Text();
}

// An owner change that the walk puts on the drop side names both roles: the statement hands
// the role to the source's owner, never back to the owner the target already has.
TEST_F(TSQLManagerDescribe, OwnerChangeOnTheDropSideGivesTheSourceOwner) {
  TSQL2005Role source;
  source.SetName("r'1");
  // The closing bracket in the new owner's name has to come out doubled, as [new]]owner], and the
  // apostrophe in the role's name unchanged.
  source.SetPrincipal("new]owner");
  TSQL2005Role target;
  target.SetName("r'1");
  target.SetPrincipal("old");
  auto row = Row(&source, nullptr, &target, nullptr, D::tdAlterAuth, D::tdNone);
  Manager->Describe(*row, true);
  EXPECT_NE(Text().find("ALTER AUTHORIZATION ON ROLE::[r'1] TO [new]]owner]"), std::string::npos)
      << Text();
  EXPECT_EQ(Text().find("[old]"), std::string::npos) << Text();
}

TEST_F(TSQLManagerDescribe, ViewThatLosesItsSchemaBindingIsRebuiltAndItsPropertiesQueued) {
  auto source = std::make_unique<TSQL2012View>();
  source->SetOwner("dbo");
  source->SetName("V");
  source->SetDefinition("CREATE VIEW [dbo].[V] AS SELECT 1 AS [one]");
  auto property = std::make_unique<TExtendedProperty>();
  property->PropName = "MS_Description";
  // Kept for the expected text at the end, after the view has taken ownership of the property.
  TExtendedProperty* prop = property.get();
  source->Properties().Add(std::move(property));
  auto target = std::make_unique<TSQL2012View>();
  target->SetOwner("dbo");
  target->SetName("V");
  // Set on the target alone. This difference turns the alter row into a rebuild, so the script
  // holds a CREATE VIEW and no ALTER VIEW. Dropping a view in SQL Server removes its extended
  // properties too, hence the queued step that adds the source's property again.
  target->SchemaBound = true;
  auto row = Row(source.get(), nullptr, target.get(), nullptr, D::tdNone, D::tdAlterObject);
  Manager->Describe(*row, false);
  EXPECT_NE(Text().find("CREATE VIEW [dbo].[V]"), std::string::npos) << Text();
  EXPECT_EQ(Text().find("ALTER VIEW"), std::string::npos) << Text();
  EXPECT_EQ(ProtectedTexts(), std::vector<std::string>{"create:tdCreateExtProp " + prop->DisplayName()});
}

TEST_F(TSQLManagerDescribe, AlteringAUserDropsItsPermissionsAndQueuesTheSourceOnes) {
  auto source = std::make_unique<TSQL2005User>();
  source->SetName("u");
  auto perm = std::make_unique<TSQL2005Permission>();
  perm->User = "u";
  source->Permissions().Add(std::move(perm));
  auto target = std::make_unique<TSQL2005User>();
  target->SetName("u");
  for (int i = 0; i < 2; ++i) {
    auto old = std::make_unique<TSQL2005Permission>();
    old->User = "u";
    old->ActionName = i ? "SELECT" : "INSERT";
    target->Permissions().Add(std::move(old));
  }
  auto row = Row(source.get(), nullptr, target.get(), nullptr, D::tdNone, D::tdAlterObject);
  Manager->Describe(*row, false);
  // The two sides are counted differently. Each of the target's two permissions gets a drop step
  // with the user in the table slot, while the source's permissions share one create step that
  // carries the user as its object. Other steps in the list do not disturb the counts.
  int drops = 0, creates = 0;
  for (TObject* object : Steps) {
    const auto* step = dynamic_cast<const TDependItem*>(object);
    drops += step->DropAction == D::tdDropPerm && step->TgtTable == target.get();
    creates += step->CreateAction == D::tdCreatePerms && step->SrcDepend == source.get();
  }
  EXPECT_EQ(drops, 2);
  EXPECT_EQ(creates, 1);
}

TEST_F(TSQLManagerDescribe, EncryptedTriggerGivesTheAlertAndNoStatement) {
  TSQLTable* table = MakeTable("dbo", "T");
  TSQL2005Trigger* trigger = AddTrigger(*table, "tr");
  trigger->Encrypted = true;
  // The definition holds a placeholder comment instead of the trigger's body. The empty text below
  // shows that not even this comment reaches the script.
  trigger->SetDefinition("-- The object is encrypted using WITH ENCRYPTION\r\n");
  auto row = Row(trigger, table, nullptr, nullptr, D::tdNone, D::tdCreateTrigger);
  Manager->Describe(*row, false);
  EXPECT_EQ(Text(), "");
  ASSERT_EQ(Alerts.Count(), 1);
  EXPECT_EQ(Alerts.Items(0)->Header, "Encrypted Object");
}

TEST_F(TSQLManagerDescribe, SpecialSchemaWithoutWriterIsReportedNotScripted) {
  TBaseObject odd;
  odd.SetName("odd");
  auto row = Row(&odd, nullptr, nullptr, nullptr, D::tdNone, D::tdCreateSpecialSchema);
  // Unlike a phase without a writer, which throws, an object of unknown kind in this phase leaves
  // a comment in the script and an alert, and the run goes on.
  EXPECT_NO_THROW(Manager->Describe(*row, false));
  EXPECT_EQ(Text(), "-- Schema odd was not scripted\r\n");
  ASSERT_EQ(Alerts.Count(), 1);
  EXPECT_EQ(Alerts.Items(0)->AlertType, TErrorState::esBad);
  EXPECT_EQ(Alerts.Items(0)->ObjectName, "odd");
}

TEST_F(TSQLManagerDescribe, RecreateTableQueuesItsTriggersPropertiesAndPermissions) {
  TSQLTable* source = MakeTable("dbo", "T");
  TSQLTable* target = MakeTable("dbo", "T");
  // The table's one source column is marked as not kept, so the rebuild has no column to carry
  // over. An INSERT with an empty column list would be invalid, so the copy has to be left out
  // altogether.
  AddColumn(*source, "id")->Keep = false;
  AddColumn(*target, "id");
  auto row = Row(source, nullptr, target, nullptr, D::tdNone, D::tdRecreateTable);
  Manager->Describe(*row, false);
  // The test gives the table no triggers, permissions or properties, yet the follow-up steps are
  // queued all the same. They name the table, not single items, and the properties go to the
  // protected queue.
  EXPECT_EQ(StepTexts(), (std::vector<std::string>{"tdNone/tdCreateTriggers dbo.T",
                                                   "tdNone/tdCreatePerms dbo.T"}));
  EXPECT_EQ(ProtectedTexts(), std::vector<std::string>{"create:tdCreateExtProps dbo.T"});
  EXPECT_EQ(Text().find("INSERT INTO"), std::string::npos) << "no column is copied:\n" << Text();
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

TEST_F(TSQLManagerDescribe, EncryptedModulesAreNeitherCreatedNorAltered) {
  const std::string placeholder = "-- The object is encrypted using WITH ENCRYPTION\r\n";
  auto procedure = std::make_unique<TSQL2005StoredProcedure>();
  auto function = std::make_unique<TSQL2008UserFunction>();
  function->FunctionType = TFunctionType::ftScalar;
  auto view = std::make_unique<TSQL2012View>();
  // Three kinds of module in two phases make six runs. Each must give an empty script and a single
  // alert, so the alerts are cleared inside the inner loop.
  for (TComplexDefinition* module :
       std::initializer_list<TComplexDefinition*>{procedure.get(), function.get(), view.get()}) {
    module->SetOwner("dbo");
    module->SetName("m'1");
    module->Encrypted = true;
    module->SetDefinition(placeholder);
    for (D phase : {D::tdCreateObject, D::tdAlterObject}) {
      SCOPED_TRACE(module->ClassName() + " " + EnumName(phase));
      Alerts.Clear();
      auto row = Row(module, nullptr, module, nullptr, D::tdNone, phase);
      Manager->Describe(*row, false);
      EXPECT_EQ(Text(), "");
      ASSERT_EQ(Alerts.Count(), 1);
      EXPECT_EQ(Alerts.Items(0)->Header, "Encrypted Object");
    }
  }
}

// The manager's own full-text texts: the create goes after the transaction, the drop with its
// progress line before it, for a table and for a view; an object without a full-text index
// gets nothing.
TEST_F(TSQLManagerDescribe, FullTextIndexCreateAndDropOfTablesAndViews) {
  TSQLTable* table = MakeTable("dbo", "Docs");
  AddColumn(*table, "Body", "nvarchar");
  auto fti = std::make_unique<TSQL2012FullTextIndex>();
  fti->Catalog = "Cat";
  table->FullTextIndexes().Add(std::move(fti));
  auto view = std::make_unique<TSQL2012View>();
  view->SetOwner("dbo");
  view->SetName("Pages");
  auto view_fti = std::make_unique<TSQL2012FullTextIndex>();
  view_fti->Catalog = "Cat";
  view->SetFullTextIndex(std::move(view_fti));
  TSQLTable* plain = MakeTable("dbo", "Plain");
  auto plain_view = std::make_unique<TSQL2012View>();
  plain_view->SetOwner("dbo");
  plain_view->SetName("Bare");
  struct TCase {
    const char* Name;
    TBasicObject* Object;
    const char* On; // empty: nothing written
  };
  const TCase cases[] = {{"table", table, "[dbo].[Docs]"},
                         {"view", view.get(), "[dbo].[Pages]"},
                         {"table without index", plain, ""},
                         {"view without index", plain_view.get(), ""}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cases share one manager, and the last two expect empty sections, which the text of the
    // table and the view would otherwise fill.
    Manager->ClearAllScripts();
    // The result is 1 for an object without a full-text index as well, so it does not tell whether
    // anything was written.
    EXPECT_EQ(Manager->DescribeFullTextCreate(c.Object), 1);
    const std::string created = Manager->PostTransScript().Text();
    const std::string dropped = Manager->DescribeDropFullTextIndex(c.Object);
    // Tests the first character: an empty string starts with its terminating zero, which marks the
    // cases where nothing may be written.
    if (!*c.On) {
      EXPECT_EQ(created, "");
      EXPECT_EQ(dropped, "");
      EXPECT_EQ(Text(), "");
      continue;
    }
    EXPECT_NE(created.find(std::string("CREATE FULLTEXT INDEX ON ") + c.On), std::string::npos)
        << created;
    // The drop goes before the transaction, in the manager's own section, where the script
    // takes it from.
    const std::string pre = Manager->PreTransScript().Text();
    EXPECT_NE(pre.find(std::string("DROP FULLTEXT INDEX ON ") + c.On), std::string::npos) << pre;
    EXPECT_NE(pre.find("PRINT N'Dropping FullText Index "), std::string::npos) << pre;
    // The main section lies within the transaction, and SQL Server refuses full-text index
    // statements in a user transaction, so neither the create nor the drop may appear there.
    EXPECT_EQ(Manager->Script().Text().find("FULLTEXT"), std::string::npos) << Text();
  }
}

// Script-as-create of an item of a view: the index with its progress line naming the view, the
// trigger through the trigger writer; an item of no view and no known kind writes nothing.
TEST_F(TSQLManagerDescribe, ScriptAsCreateOfAViewsItems) {
  auto view = std::make_unique<TSQL2012View>();
  view->SetOwner("dbo");
  view->SetName("V");
  TSQL2025Index index;
  index.SetIndexName("IX");
  index.IndexType = TIndexType::itIndex;
  index.IsClustered = true;
  index.IsUnique = true;
  // Links the index to its view by a bare pointer; the view stays owned by the test. The index is
  // unique and clustered, as SQL Server requires of the first index on a view.
  index.InTableView = view.get();
  auto col = std::make_unique<TConstraintCol>();
  col->ColName = "id";
  index.Columns().Add(std::move(col));
  Manager->DescribeScriptAsCreate(&index, view.get(), false);
  const std::string text = Text();
  EXPECT_NE(text.find("PRINT N'Creating Index IX on dbo.V'"), std::string::npos) << text;
  EXPECT_NE(text.find("CREATE UNIQUE CLUSTERED INDEX [IX] ON [dbo].[V] ([id])"), std::string::npos)
      << text;
  Manager->ClearAllScripts();
  TSQLTable* table = MakeTable("dbo", "T");
  // The index still points to its view, but the parent passed in is now a table. Nothing is
  // written, so it is this argument that decides, not the index's own link.
  Manager->DescribeScriptAsCreate(&index, table, false);
  EXPECT_EQ(Text(), "");
}

} // namespace
} // namespace orv::test
