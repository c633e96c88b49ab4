// The SQL Server writer base: batches, error stops, names, transaction texts.

#include "sqlsvr_fixture.h"

#include "script/sqlserver/tsql_quote.h"

#include "model/sqlserver/sql_view.h"

namespace orv::test {
namespace {



// Covers how batches are separated when text comes through AddStr, through AddRow and straight
// into the section, with the GO switch on and off.
TEST(TSQLSvrScriptBatches, GoFollowsTheSwitchAndIsNeverDoubled) {
  TSqlSvrFixture fx;
  auto writer = fx.Writer(nullptr);
  writer->AddStr("SELECT 1", TEOC::teNone);
  writer->AddStr("SELECT 2", TEOC::teGO);
  writer->AddRow("SELECT 3", false, false, true);
  writer->AddRow("SELECT 4", false, true, true);
  // Four statements give seven lines: one GO between each two statements and none after the last,
  // whichever of the two calls wrote them.
  EXPECT_EQ(Text(writer->Script()),
            "SELECT 1\r\nGO\r\nSELECT 2\r\nGO\r\nSELECT 3\r\nGO\r\nSELECT 4\r\n");
  EXPECT_EQ(writer->LastRowsAdded, 2);
  ExpectRunnableTSql(Text(writer->Script()));

  // A section that ends in a lower-case go between blanks gets no second one.
  auto other = fx.Writer(nullptr);
  // The lines go into the section directly, as collected text might. The check has to look past
  // the empty last line and ignore case and blanks to see the batch end, so the count stays at 3.
  other->Script().Add("SELECT 1");
  other->Script().Add("  go  ");
  other->Script().Add("");
  other->AddRow("", false, false, false);
  EXPECT_EQ(other->Script().Count(), 3);

  // Once the switch is off, even an explicit teGO writes no separator, so the three statements
  // form one batch.
  fx.Script().AddGO = false;
  auto noGo = fx.Writer(nullptr);
  noGo->AddStr("SELECT 1", TEOC::teNone);
  noGo->AddStr("SELECT 2", TEOC::teGO);
  noGo->AddRow("SELECT 3", false, false, false);
  EXPECT_EQ(Text(noGo->Script()), "SELECT 1\r\nSELECT 2\r\nSELECT 3\r\n");
  // The progress line always closes its own batch.
  noGo->ShowPrint = true;
  // The three SELECT lines take places 0 to 2, so the progress line is at 3 and its GO at 4. The
  // quote in a'b is doubled because the name now stands in a string literal.
  noGo->DoShowPrint("Table [dbo].[a'b]", false);
  EXPECT_EQ(noGo->Script()[3], "PRINT N'Creating Table [dbo].[a''b]'");
  EXPECT_EQ(noGo->Script()[4], "GO");
}

// One row of switches and the section written to; Expected says whether the error stop must follow
// the batch.
struct TNoExecCase {
  const char* Name;
  TGenScriptMode Mode;
  TToStringList Section;
  bool Single, UseTrans, NoExec;
  bool Expected;
};

TEST(TSQLSvrScriptBatches, ErrorStopOnlyInScriptsOfOneTransaction) {
  using S = TToStringList;
  using M = TGenScriptMode;
  // Each row that expects no stop differs from the first row in one setting only, so a failure
  // points to the setting that was not honoured.
  const TNoExecCase cases[] = {
      {"all on", M::gsmScripter, S::ttStd, true, true, true, true},
      {"pre section", M::gsmScripter, S::ttPre, true, true, true, true},
      {"post section", M::gsmScripter, S::ttPost, true, true, true, true},
      {"transaction section", M::gsmScripter, S::ttTranPre, true, true, true, false},
      {"compare mode", M::gsmCompare, S::ttStd, true, true, true, false},
      {"not single", M::gsmScripter, S::ttStd, false, true, true, false},
      {"no transactions", M::gsmScripter, S::ttStd, true, false, true, false},
      // One transaction stops at its first failed batch with or without the preference.
      {"no NoExec preference", M::gsmScripter, S::ttStd, true, true, false, true},
  };
  for (const TNoExecCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSqlSvrFixture fx;
    fx.Script().SingleTransaction = c.Single;
    fx.Script().UseTransactions = c.UseTrans;
    fx.Db().NoExec = c.NoExec;
    auto writer = fx.Writer(nullptr);
    writer->GenScriptMode = c.Mode;
    // Chooses the section that AddStr writes to, so the text has to be read back from that same
    // section below.
    writer->CurrentSetMode = c.Section;
    writer->AddStr("ALTER TABLE [dbo].[T] ADD [c] int", TEOC::teGO);
    const std::string text = Text(writer->Section(c.Section));
    // The test on @@ERROR needs a batch of its own right after the statement's GO. When it sets
    // NOEXEC ON, SQL Server still compiles the later batches but no longer executes them.
    const std::string stop = "GO\r\nIF (@@ERROR <> 0) SET NOEXEC ON\r\nGO\r\n";
    EXPECT_EQ(text.find(stop) != std::string::npos, c.Expected) << text;
    ExpectRunnableTSql(text);
    // The text form for collected statements ignores the two transaction switches.
    const bool textForm = c.Mode == M::gsmScripter && c.Single && c.Section != S::ttTranPre;
    // The row without transactions shows the difference: its batch gets no stop, yet NoExecStr
    // still returns the text. Compare mode, the transaction section or a script of several
    // transactions makes it empty.
    EXPECT_EQ(!writer->NoExecStr().empty(), textForm);
  }
}

// Script is what GetScriptName must return and Target what GetTargetName must return for the same
// object and flags.
struct TNameCase {
  const char* Name;
  const char* Owner;
  const char* Object;
  bool IgnoreOwners;
  bool Override;
  bool Plain;
  const char* Script;
  const char* Target;
};

TEST(TSQLSvrScriptNames, OwnerQualifiedBracketedAndQuoted) {
  // Inside brackets only the closing bracket is doubled, so a]b becomes [a]]b] while both kinds of
  // quote stay single. The plain form drops the brackets and joins the bare parts with a dot.
  const TNameCase cases[] = {
      {"plain", "sales", "T", false, false, false, "[sales].[T]", "[sales].[T]"},
      {"plain text", "sales", "T", false, false, true, "sales.T", "sales.T"},
      {"ignore owners", "sales", "T", true, false, false, "[T]", "[T]"},
      // The owner mapping itself gives nothing while owners are ignored; the target name
      // still carries the object's own owner.
      {"override", "sales", "T", true, true, false, "[T]", "[sales].[T]"},
      {"no owner", "", "T", false, false, false, "[T]", "[T]"},
      {"a]b", "a]b", "a]b", false, false, false, "[a]]b].[a]]b]", "[a]]b].[a]]b]"},
      {"a'b", "a'b", "a'b", false, false, false, "[a'b].[a'b]", "[a'b].[a'b]"},
      {"a\"b", "a\"b", "a\"b", false, false, false, "[a\"b].[a\"b]", "[a\"b].[a\"b]"},
  };
  for (const TNameCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSqlSvrFixture fx;
    fx.Compare().IgnoreOwners = c.IgnoreOwners;
    auto table = MakeSqlTable(c.Owner, c.Object);
    auto writer = fx.Writer(nullptr);
    // Has an effect only together with ignored owners, and then only on the target name: sales and
    // T give [T] for the script but [sales].[T] for the target.
    writer->FOverrideNoOwner = c.Override;
    EXPECT_EQ(writer->GetScriptName(table.get(), false, false, c.Plain), c.Script);
    EXPECT_EQ(writer->GetTargetName(table.get(), false, false, c.Plain), c.Target);
  }
}

TEST(TSQLSvrScriptNames, TemporaryNamePrintNameAndIdentityInsert) {
  TSqlSvrFixture fx;
  auto table = MakeSqlTable("a]b", "a'b");
  auto writer = fx.Writer(table.get());
  // The print name has neither brackets nor doubling; escaping for a literal is left to whoever
  // puts it into one, as DoShowPrint does.
  EXPECT_EQ(writer->GetPrintName(table.get()), "a]b.a'b");
  // The flag here means switching off: false writes ON and true writes OFF. The manager's
  // Describe_DataCompare_Identity takes it the other way round, so the two are easily confused.
  EXPECT_EQ(writer->DescribeSetIdent(table.get(), false), "SET IDENTITY_INSERT [a]]b].[a'b] ON");
  // The temporary name replaces the table part only and keeps the owner. It also reaches the print
  // name and the identity switch, so rows are loaded into the temporary table under the right
  // setting.
  writer->TempTableName = "_larch_xxx_a'b";
  EXPECT_EQ(writer->GetScriptName(table.get()), "[a]]b].[_larch_xxx_a'b]");
  // The third argument asks for the real name while the temporary one is still set.
  EXPECT_EQ(writer->GetScriptName(table.get(), false, true), "[a]]b].[a'b]");
  EXPECT_EQ(writer->GetPrintName(table.get()), "a]b._larch_xxx_a'b");
  EXPECT_EQ(writer->DescribeSetIdent(table.get(), true),
            "SET IDENTITY_INSERT [a]]b].[_larch_xxx_a'b] OFF");
  // Built from the two strings alone, so the temporary name that is still set does not come into
  // it.
  EXPECT_EQ(writer->GetScriptNameOf("x]y", "z"), "[x]]y].[z]");

  fx.Script().ShowBrackets = false;
  // A new writer picks up the changed option and has no temporary name. Without brackets nothing
  // is escaped, and the name comes out as it is stored.
  auto bare = fx.Writer(table.get());
  EXPECT_EQ(bare->GetScriptName(table.get()), "a]b.a'b");
}

TEST(TSQLSvrScriptTexts, StartAndEndSettings) {
  TSqlSvrFixture fx;
  fx.Target->DatabaseName = "Sh]op";
  auto writer = fx.Writer(nullptr);
  const std::string head = "SET ANSI_NULLS, ANSI_PADDING, ANSI_WARNINGS, ARITHABORT, "
                           "CONCAT_NULL_YIELDS_NULL, QUOTED_IDENTIFIER ON\r\nGO\r\n"
                           "SET NUMERIC_ROUNDABORT OFF\r\nGO";
  EXPECT_EQ(writer->DescribeScriptStartSettings(), head);
  fx.Script().AddUseInSchema = true;
  // The USE line comes after the fixed SET lines and names the target database, with its bracket
  // doubled: Sh]op gives [Sh]]op].
  EXPECT_EQ(fx.Writer(nullptr)->DescribeScriptStartSettings(),
            head + "\r\nUSE [Sh]]op]\r\nGO\r\n");
  EXPECT_EQ(writer->DescribeScriptEndSettings(), "PRINT 'Script deployment completed'\r\nGO\r\n");
}

// The preferences and the isolation number for one start text; the number picks a level, as the
// expected texts show.
struct TStartCase {
  const char* Name;
  bool Single, XActState, XActSingle;
  int Isolation;
  const char* Expected;
};

TEST(TSQLSvrScriptTexts, StartTransactionByLevelAndPreferences) {
  // Among the numbers used, 0 gives SERIALIZABLE, 2 READ COMMITTED, 3 REPEATABLE READ and 4
  // SNAPSHOT, and 9, which names no level, falls back to SERIALIZABLE. The two single rows differ
  // in XActSingle: with it XACT_ABORT is OFF although XActState is on, without it ON.
  const TStartCase cases[] = {
      {"xact on", false, true, false, 0,
       "SET XACT_ABORT ON\r\nGO\r\nSET TRANSACTION ISOLATION LEVEL SERIALIZABLE\r\nGO\r\n"
       "BEGIN TRANSACTION\r\nGO"},
      {"xact off", false, false, false, 4,
       "SET XACT_ABORT OFF\r\nGO\r\nSET TRANSACTION ISOLATION LEVEL SNAPSHOT\r\nGO\r\n"
       "BEGIN TRANSACTION\r\nGO"},
      {"single, xact single", true, true, true, 2,
       "SET XACT_ABORT OFF\r\nGO\r\nSET TRANSACTION ISOLATION LEVEL READ COMMITTED\r\nGO\r\n"
       "BEGIN TRANSACTION\r\nGO"},
      {"single, xact", true, true, false, 3,
       "SET XACT_ABORT ON\r\nGO\r\nSET TRANSACTION ISOLATION LEVEL REPEATABLE READ\r\nGO\r\n"
       "BEGIN TRANSACTION\r\nGO"},
      {"no such level", false, true, false, 9,
       "SET XACT_ABORT ON\r\nGO\r\nSET TRANSACTION ISOLATION LEVEL SERIALIZABLE\r\nGO\r\n"
       "BEGIN TRANSACTION\r\nGO"},
  };
  for (const TStartCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSqlSvrFixture fx;
    fx.Script().SingleTransaction = c.Single;
    fx.Script().TransactionIsolation = c.Isolation;
    fx.Db().XActState = c.XActState;
    fx.Db().XActSingle = c.XActSingle;
    EXPECT_EQ(fx.Writer(nullptr)->DescribeStartTrans(), c.Expected);
    // Asked with true, the writer ignores the chosen level and returns READ COMMITTED in all five
    // rows; the manager's pause text ends with that line.
    EXPECT_EQ(fx.Writer(nullptr)->GetTransIso(true), "SET TRANSACTION ISOLATION LEVEL READ COMMITTED");
  }
  // XActState is on here too, but a 2005 target gets neither the XACT_ABORT line nor an isolation
  // level.
  TSqlSvrFixture old(TSqlSvrFixture::MakeSchema<TSQL2005Schema>());
  old.Db().XActState = true;
  EXPECT_EQ(old.Writer(nullptr)->DescribeStartTrans(), "BEGIN TRANSACTION\r\nGO");
}

TEST(TSQLSvrScriptTexts, TestErrorReadsTheStepErrorFirst) {
  TSqlSvrFixture fx;
  auto writer = fx.Writer(nullptr);
  const std::string test = writer->DescribeTestError(false);
  // @@ERROR is read by the first statement after GO; an IF on @@TRANCOUNT before it would
  // reset it and commit a failed step.
  EXPECT_EQ(test,
            "IF (@@ERROR <> 0) AND (@@TRANCOUNT > 0) ROLLBACK TRANSACTION\r\n"
            "IF (@@TRANCOUNT > 0) COMMIT TRANSACTION\r\nGO");
  // The four characters of "IF (" are skipped, so this holds only if @@ERROR opens the condition
  // of the very first IF in the text.
  EXPECT_EQ(test.find("@@ERROR"), test.find("IF (") + 4);
  EXPECT_EQ(writer->ForceStopTrans(), test);
  // With true the writer returns the longer closing block, which keeps its outcome in a variable.
  // Its pieces are looked for one by one, and the whole is then checked as T-SQL.
  const std::string footer = writer->DescribeTestError(true);
  EXPECT_NE(footer.find("DECLARE @LarchDone bit"), std::string::npos);
  EXPECT_NE(footer.find("IF @LarchDone = 1 \r\n"), std::string::npos);
  ExpectRunnableTSql(footer);

  fx.Script().SingleTransaction = true;
  auto single = fx.Writer(nullptr);
  // In a script of one transaction these two return a single blank and not an empty string; code
  // that joins or tests the texts must allow for it.
  EXPECT_EQ(single->DescribeTestError(false), " ");
  EXPECT_EQ(single->DescribeRestartTrans(), " ");
  fx.Script().SingleTransaction = false;
  EXPECT_EQ(fx.Writer(nullptr)->DescribeRestartTrans(), "IF (@@TRANCOUNT = 0) BEGIN TRANSACTION\r\nGO");
  EXPECT_EQ(writer->DescribeCommit(), "IF (@@TRANCOUNT > 0)\r\n   COMMIT TRANSACTION\r\nGO\r\n");
  EXPECT_EQ(writer->DescribePauseTrans(),
            "-- Transactions must be disabled \r\nIF (@@TRANCOUNT > 0)\r\n   COMMIT TRANSACTION\r\nGO\r\n");
  // Joins start, error test and commit in the order a script uses them, so the texts are also
  // checked as one piece.
  ExpectRunnableTSql(writer->DescribeStartTrans() + "\r\n" + test + "\r\n" +
                     writer->DescribeCommit());
}

TEST(TSQLSvrScriptSettings, OptionsAndHandOver) {
  TSqlSvrFixture fx;
  fx.Script().ShowBrackets = false;
  fx.Script().AddGO = false;
  fx.Script().IndentSpaces = 5;
  auto writer = fx.Writer(nullptr);
  EXPECT_FALSE(writer->FWithBrackets);
  EXPECT_FALSE(writer->FWithGO);
  EXPECT_EQ(writer->ISpaces(), "     ");
  // These three are set on the writer itself and not in the options, so the second writer can get
  // them only through SetItems.
  writer->FNoNameConstraint = true;
  writer->FTempIndexName = "tmp";
  writer->AddNotExistCheck = true;

  TSQLSvrScript sub(fx.Source.get(), fx.Target.get(), nullptr, nullptr, fx.Manager.get());
  // Starts from the opposite value, so the false expected at the end shows that SetItems replaced
  // it.
  sub.FWithGO = true;
  sub.SetItems(*writer);
  EXPECT_FALSE(sub.FWithBrackets);
  EXPECT_TRUE(sub.FNoNameConstraint);
  EXPECT_EQ(sub.FTempIndexName, "tmp");
  EXPECT_TRUE(sub.AddNotExistCheck);
  EXPECT_EQ(sub.IndentSpaces, 5);
  // The batch switch follows the options, not the writer handing over.
  EXPECT_FALSE(sub.FWithGO);
}

TEST(TSQLSvrScriptSettings, ViewAndInternalOptionsTakeOverTheSwitches) {
  // A schema view's own switches decide brackets and batches.
  TSqlSvrFixture view;
  // Changing the options type is what makes the display options the ones in charge; a writer made
  // afterwards reads its switches from there.
  view.Options.SetOptionsType(TOptionsType::otSSView);
  auto* display = dynamic_cast<TSQLSvrViewOptions*>(view.Options.DisplayOptions());
  ASSERT_NE(display, nullptr);
  // Trying both values rules out that a fixed default happens to match the expected one.
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on);
    display->AddGO = on;
    display->ShowBrackets = on;
    auto writer = view.Writer(nullptr);
    EXPECT_EQ(writer->FWithGO, on);
    EXPECT_EQ(writer->FWithBrackets, on);
  }

  // The internal script options win over the project's when they are in use.
  TSqlSvrFixture fx;
  // Project and internal options get opposite values, so each check below tells which of the two
  // sets a writer has read.
  fx.Script().ShowBrackets = true;
  fx.Script().AddGO = true;
  TScriptOptions* internal = fx.Options.InternalScriptOptions();
  ASSERT_NE(internal, nullptr);
  internal->ShowBrackets = false;
  internal->AddGO = false;
  internal->AddExistsDrops = true;
  internal->ShowExtended = false;
  internal->ShowProperties = false;
  internal->ShowHints = false;
  // The internal options are already filled in but not yet in use, so this writer must still
  // follow the project.
  auto project = fx.Writer(nullptr);
  EXPECT_TRUE(project->FWithBrackets);
  EXPECT_TRUE(project->FWithGO);
  fx.Options.UseInternalScriptOptions = true;
  auto writer = fx.Writer(nullptr);
  EXPECT_FALSE(writer->FWithBrackets);
  EXPECT_FALSE(writer->FWithGO);
  EXPECT_TRUE(writer->AddExistsDrops);
  EXPECT_FALSE(writer->FShowExtended);
  EXPECT_FALSE(writer->FShowProperties);
  EXPECT_FALSE(writer->ShowHints);
}

TEST(TSQLSvrScriptSettings, LevelsTransactionsProgressAndModuleSettings) {
  TSqlSvrFixture fx;
  // Definitions are stripped for the two Azure levels only.
  for (const int level : {2000, 2005, 2006, 2008, 2012, 2013, 2019, 2025}) {
    auto writer = fx.Writer(nullptr);
    writer->GenScriptAs = level;
    // Levels 2006 and 2013 give 1 and the others 0. Their neighbours 2005, 2008 and 2012 are in
    // the list to show that the test is for exact levels and not for a range.
    EXPECT_EQ(writer->StripStyle(), level == 2006 || level == 2013 ? 1u : 0u) << level;
  }
  fx.Script().UseTransactions = false;
  EXPECT_FALSE(fx.Writer(nullptr)->TransActive());
  fx.Script().UseTransactions = true;
  EXPECT_TRUE(fx.Writer(nullptr)->TransActive());

  // Progress lines: a drop as given, else creating or altering; nothing without the flag.
  auto writer = fx.Writer(nullptr);
  // The call comes before ShowPrint is set and must leave no trace, not even a lone GO.
  writer->DoShowPrint("Dropping x", true);
  EXPECT_EQ(writer->Script().Count(), 0);
  writer->ShowPrint = true;
  // With true the text is printed as passed, so the caller supplies the word Dropping. With false
  // the writer puts its own word in front, Altering here because AsAlter is set.
  writer->DoShowPrint("Dropping Table [dbo].[T]", true);
  writer->AsAlter = true;
  writer->DoShowPrint("View [dbo].[V]", false);
  EXPECT_EQ(Text(writer->Script()), "PRINT N'Dropping Table [dbo].[T]'\r\nGO\r\n"
                                    "PRINT N'Altering View [dbo].[V]'\r\nGO\r\n");

  // A module made with ANSI_NULLS and QUOTED_IDENTIFIER off: both off before it; after it,
  // on again in a script only.
  TSQLView view;
  view.AnsiNulls = false;
  view.Quoted = false;
  struct TCase {
    TGenScriptMode Mode;
    const char* Text;
  } cases[] = {
      {TGenScriptMode::gsmScripter,
       "SET ANSI_NULLS OFF\r\nGO\r\nSET QUOTED_IDENTIFIER OFF\r\nGO\r\n"
       "SET ANSI_NULLS ON\r\nGO\r\nSET QUOTED_IDENTIFIER ON\r\nGO\r\n"},
      {TGenScriptMode::gsmDisplay, "SET ANSI_NULLS OFF\r\nGO\r\nSET QUOTED_IDENTIFIER OFF\r\nGO\r\n"},
      {TGenScriptMode::gsmCompare, ""},
  };
  for (const TCase& c : cases) {
    auto sets = fx.Writer(nullptr);
    sets->GenScriptMode = c.Mode;
    // The pair stands around the module text: true before it sets the session to what the module
    // was created with, false after it restores the session. SQL Server stores both settings with
    // a module, so a missing first call would change how it behaves.
    sets->CheckSets(&view, true);
    sets->CheckSets(&view, false);
    EXPECT_EQ(Text(sets->Script()), c.Text) << static_cast<int>(c.Mode);
  }
  // When both settings are on there is nothing to change and nothing to restore, so neither call
  // may write a line.
  view.AnsiNulls = true;
  view.Quoted = true;
  auto plain = fx.Writer(nullptr);
  plain->CheckSets(&view, true);
  plain->CheckSets(&view, false);
  EXPECT_EQ(plain->Script().Count(), 0);
}

TEST(TSQLSvrScriptDepends, OwnerOtherThanDboIsNeeded) {
  TSqlSvrFixture fx;
  // The comparison with dbo ignores case, and an empty owner creates no dependency either.
  // Describing the dependents still succeeds with an empty list.
  for (const char* owner : {"dbo", "DBO", ""}) {
    auto table = MakeSqlTable(owner, "T");
    TStringList depends;
    EXPECT_TRUE(fx.Writer(table.get())->GetDependentItems(depends, false));
    EXPECT_EQ(depends.Count(), 0) << owner;
  }
  auto table = MakeSqlTable("sales", "T");
  TStringList depends;
  fx.Writer(table.get())->GetDependentItems(depends, false);
  ASSERT_EQ(depends.Count(), 1);
  // Any other owner is listed by its bare name, without brackets, so that the schema can be
  // created before the table that needs it.
  EXPECT_EQ(depends[0], "sales");
}

TEST(TSQLSvrScriptTempNames, FirstInFirstOut) {
  TSqlSvrFixture fx;
  auto writer = fx.Writer(nullptr);
  // An empty name gets no temporary name and is not queued, so the next call finds the queue still
  // empty and returns null.
  EXPECT_EQ(writer->NewTempConstraint("dbo", "", 1), "");
  EXPECT_EQ(writer->GetNextTempConstraint(), nullptr);
  // The temporary name is a fixed prefix and the original name, unescaped; quoting is left to the
  // place where it is written into a statement.
  EXPECT_EQ(writer->NewTempConstraint("dbo", "PK_a'b", 2), "_larch_xxx_PK_a'b");
  writer->NewTempConstraint("dbo", "IX", 1);
  ASSERT_NE(writer->GetNextTempConstraint(), nullptr);
  // Reading does not remove: two calls in a row give the same entry, and only
  // DeleteNextTempConstraint moves on. PK_a'b was added first, so it comes before IX.
  EXPECT_EQ(writer->GetNextTempConstraint()->Original, "PK_a'b");
  writer->DeleteNextTempConstraint();
  EXPECT_EQ(writer->GetNextTempConstraint()->Original, "IX");
  EXPECT_EQ(writer->GetNextTempConstraint()->CType, 1);
  writer->DeleteNextTempConstraint();
  // Null is the sign that all renamed constraints have been dealt with, so a loop over the queue
  // must test for it before reading a field.
  EXPECT_EQ(writer->GetNextTempConstraint(), nullptr);
}

} // namespace
} // namespace orv::test
