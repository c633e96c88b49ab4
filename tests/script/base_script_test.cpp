// The writer base: the line writer, section merging and option tests.

#include "script/base_script.h"
#include "script/script_services.h"

#include "script_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv::test {
namespace {

// Checks the script writer's base class by feeding it lines, options and definitions and comparing
// the resulting text exactly. The line tests append through AddStr or AddRow, which put text in a
// section, and read that section back as a vector; gtest builds a new fixture, and so a new
// Writer, for each TEST_F. The option tests change settings on a project fixture and query the
// writer again. The definition tests go through a rewriter hook shared by the whole process, so
// what one test installs stays in place for the next unless it is put back.
struct TWriterFixture : ::testing::Test {
  TBaseScript Writer{nullptr, nullptr, nullptr, nullptr, nullptr};
  // Returns the section as a std::vector, so that one EXPECT_EQ covers the line count, the order
  // and the exact text, and a failure prints both sides.
  std::vector<std::string> Lines(TToStringList Section = TToStringList::ttStd) {
    return Writer.Section(Section).ToVector();
  }
};

TEST_F(TWriterFixture, AddStrStyles) {
  // The style acts on the new line itself here, and the result is -1. With tePreComma below the
  // result is 1, the index of the earlier line that received the comma, not index 2 of the line
  // just added.
  EXPECT_EQ(Writer.AddStr("word", TEOC::teSemiGo), -1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"word;"}));

  Writer.Script().Clear();
  Writer.AddStr("CREATE TABLE t (");
  Writer.AddStr("  a int");
  EXPECT_EQ(Writer.AddStr("  b int", TEOC::tePreComma), 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"CREATE TABLE t (", "  a int,", "  b int"}));

  Writer.Script().Clear();
  Writer.AddStr("  a int");
  Writer.AddStr("  b int", TEOC::tePreComma); // one line: no comma
  EXPECT_EQ(Lines(), (std::vector<std::string>{"  a int", "  b int"}));

  Writer.Script().Clear();
  Writer.AddStr("x");
  Writer.AddStr("y -- note");
  // The line before ends in a comment, so a semicolon appended to it would become part of the
  // comment and close nothing. It therefore gets a line of its own ahead of "z".
  Writer.AddStr("z", TEOC::tePreSemi);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"x", "y -- note", ";", "z"}));

  Writer.Script().Clear();
  // One call can add several lines: the CR LF pair counts as a single break, giving 2 lines and no
  // empty one between them.
  Writer.AddStr("a\r\nb");
  EXPECT_EQ(Writer.Script().Count(), 2);
}

// The remaining line-writer rules: a statement that needs closing gets its semicolon on its
// own last line (blank lines after it passed over), a trailing comma of a list goes, a row
// outside the section deletes nothing, and a forced section leaves the current one alone.
TEST_F(TWriterFixture, LineEndingsCommasAndSections) {
  Writer.AddStr("ALTER TABLE t");
  Writer.AddStr("  ADD c int");
  Writer.AddStr("   ");
  Writer.AddStr("SELECT 1", TEOC::tePreSemi);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"ALTER TABLE t", "  ADD c int;", "   ", "SELECT 1"}));

  Writer.Script().Clear();
  Writer.AddStr("a int,");
  // The spaces after the comma must not hide it. The blank line that follows is passed over, and
  // "b int,  " becomes "b int", losing the spaces along with the comma.
  Writer.AddStr("b int,  ");
  Writer.AddStr("   ");
  Writer.KillUnwantedComma();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"a int,", "b int", "   "}));
  // The last non-blank line is now "b int", which has no comma, so the search stops there. The
  // comma of "a int," separates two items and has to survive.
  Writer.KillUnwantedComma(); // nothing more to take
  EXPECT_EQ(Lines(), (std::vector<std::string>{"a int,", "b int", "   "}));

  // Both 7 and -1 lie outside the three lines (0 to 2), so the count stays at 3; index 0 then
  // removes "a int,".
  Writer.DelStr(7);
  Writer.DelStr(-1);
  EXPECT_EQ(Writer.Script().Count(), 3);
  Writer.DelStr(0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"b int", "   "}));

  Writer.AddStr("-- later", TEOC::teNone, TToStringList::ttPost);
  EXPECT_EQ(Lines(TToStringList::ttPost), (std::vector<std::string>{"-- later"}));
  EXPECT_EQ(Writer.Script().Count(), 2);
  // From here an AddStr without an explicit section goes to the pre section, whereas the forced
  // ttPost above applied to its one call.
  Writer.CurrentSetMode = TToStringList::ttPre;
  Writer.AddStr("-- first");
  EXPECT_EQ(Lines(TToStringList::ttPre), (std::vector<std::string>{"-- first"}));
}

TEST_F(TWriterFixture, AddRowWithSemicolon) {
  Writer.AddRow("-- comment", false, false, true);
  // The trailing spaces go before the semicolon is added, giving "select 1;". The comment row
  // above cannot carry a semicolon, so that one stands on its own line.
  Writer.AddRow("select 1  ", false, false, true);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"-- comment", ";", "select 1;"}));
}

// A line break inside a quoted name or literal stays inside its line; one outside quotes, or
// ending a comment, splits. The quote marks of a comment open nothing.
TEST(BaseScript, LinesSplitOutsideTheDialectsQuotes) {
  struct TCase {
    std::string Text;
    TLineQuoting Quoting;
    std::vector<std::string> Lines;
  };
  // The same characters split differently by quoting mode. In MySQL mode x--y starts no comment,
  // because the dashes need white space after them, so a quote further on still protects its
  // break; in standard mode it does start one, and 'a\nb' splits. A backslash escapes a quote in
  // MySQL mode, while in standard mode "a\" is already closed and the next break splits. Plain
  // mode lets no quote protect a break.
  const std::vector<TCase> cases = {
      {"a `b\rc`\r\nd", TLineQuoting::lqMySQL, {"a `b\rc`", "d"}},
      {"`x``\ny` 'p\\'q\r\n' \"r\ns\"\nt", TLineQuoting::lqMySQL,
       {"`x``\ny` 'p\\'q\r\n' \"r\ns\"", "t"}},
      {"-- don't\nselect 'a\nb'", TLineQuoting::lqMySQL, {"-- don't", "select 'a\nb'"}},
      {"# it's\r/* it's\n */ x--y '\r'", TLineQuoting::lqMySQL, {"# it's", "/* it's", " */ x--y '\r'"}},
      {"x--y 'a\nb'", TLineQuoting::lqStandard, {"x--y 'a", "b'"}},
      {"'it''s\n' \"a\\\"\nb", TLineQuoting::lqStandard, {"'it''s\n' \"a\\\"", "b"}},
      {"`a\rb` 'c\nd'", TLineQuoting::lqPlain, {"`a", "b` 'c", "d'"}},
      // A quote left open keeps the rest of the text on its line, bytes unchanged.
      {"select 'open\nmore", TLineQuoting::lqMySQL, {"select 'open\nmore"}},
  };
  for (const TCase& c : cases) {
    TStringList list;
    AppendLines(list, c.Text, c.Quoting);
    // The streamed text identifies the failing case, since all cases share this one assertion.
    EXPECT_EQ(list.ToVector(), c.Lines) << c.Text;
  }
}

TEST(BaseScript, FoundSemiAndGo) {
  EXPECT_TRUE(TBaseScript::FoundSemi("select 1;"));
  // The test looks at the very last character, so a single trailing space is enough to make it
  // false.
  EXPECT_FALSE(TBaseScript::FoundSemi("select 1; "));
  EXPECT_FALSE(TBaseScript::FoundSemi(""));
  TBaseScript writer{nullptr, nullptr, nullptr, nullptr, nullptr};
  writer.AddStr("x");
  // Spaces around the word are ignored, and so is the empty line added after it: FoundGo still
  // finds the "go".
  writer.AddStr(" go ");
  writer.AddStr("");
  EXPECT_TRUE(writer.FoundGo());
  // With the current section set to ttNah, FoundGo reports false although the "go" line is still
  // in the main section.
  writer.CurrentSetMode = TToStringList::ttNah;
  EXPECT_FALSE(writer.FoundGo());
}

TEST(BaseScript, RecreateNameKeeps118Characters) {
  TBaseScript writer{nullptr, nullptr, nullptr, nullptr, nullptr};
  // The name is longer than what is kept: 118 of its 130 characters follow the 11-character
  // prefix, 129 in total.
  const std::string name(130, 'n');
  EXPECT_EQ(writer.GenRecreateTableName(name), "_larch_xxx_" + std::string(118, 'n'));
}

TEST_F(TWriterFixture, MergeAllStrsOrder) {
  // The sections are filled in their output order, but that order comes from the merge and not
  // from the calls. Merging also empties the pre section, so its lines are not left in two places.
  Writer.AddStr("pre", TEOC::teNone, TToStringList::ttPre);
  Writer.AddStr("tranpre", TEOC::teNone, TToStringList::ttTranPre);
  Writer.AddStr("main");
  Writer.AddStr("post", TEOC::teNone, TToStringList::ttPost);
  Writer.MergeAllStrs();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"pre", "tranpre", "main", "post"}));
  EXPECT_TRUE(Writer.PreScript().Empty());
}

TEST(BaseScript, AddAllStrsByGroupsOrIntoMain) {
  TBaseScript from{nullptr, nullptr, nullptr, nullptr, nullptr};
  from.AddStr("p", TEOC::teNone, TToStringList::ttPre);
  from.AddStr("m");
  TBaseScript grouped{nullptr, nullptr, nullptr, nullptr, nullptr};
  grouped.GenScriptMode = TGenScriptMode::gsmScripter;
  grouped.AddAllStrs(from, true, false);
  EXPECT_EQ(grouped.PreScript().Count(), 1);
  TBaseScript flat{nullptr, nullptr, nullptr, nullptr, nullptr};
  flat.AddAllStrs(from, false, false);
  // The pre line ends up in the main section, and the source's own main line "m" is not carried
  // over with these flags.
  EXPECT_EQ(flat.Script().ToVector(), (std::vector<std::string>{"p"}));
}

TEST(BaseScript, AbstractDescribesNameTheFault) {
  TBaseScript writer{nullptr, nullptr, nullptr, nullptr, nullptr};
  // Turns the exception into its text so that the whole message can be compared. Another exception
  // type would escape the lambda and fail the test, and a call that throws nothing yields "no
  // error".
  const auto message = [](const std::function<void()>& Call) {
    try {
      Call();
    } catch (const std::runtime_error& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  const std::string tail = " an object that has not been defined as a known class - see "
                           "dozevoridorararor - internal error";
  EXPECT_EQ(message([&] { writer.Describe(); }), "Abstraction Error: Attempting to Describe" + tail);
  EXPECT_EQ(message([&] { writer.DescribeDrop(nullptr); }),
            "Abstraction Error: Attempting to Describe Drop" + tail);
  EXPECT_EQ(message([&] { writer.DescribeAlter(nullptr, 0); }),
            "Abstraction Error: Attempting to Describe Alter" + tail);
  // Unlike the three calls above, this one returns its error text instead of throwing.
  EXPECT_EQ(writer.Describe_AlterAuth(), "Int error autler auth");
}

TEST(BaseScript, OptionTests) {
  TProjectFixture f;
  TBaseScript writer{f.Source, f.Target, nullptr, nullptr, nullptr};
  EXPECT_TRUE(writer.Want_ExtProperties()); // no options: ignore nothing
  writer.SetOptions(&f.Options());
  EXPECT_TRUE(writer.Want_ExtProperties());
  writer.GenScriptAs = 2006;
  EXPECT_FALSE(writer.Want_ExtProperties());
  // The change is made after SetOptions and still takes effect: the writer reads the options
  // object it was pointed at, so that object must outlive its use.
  f.Table().IgnoreForeignKeyNames = true;
  EXPECT_FALSE(writer.Want_FKNames());
  // In this mode foreign key names are wanted even though the ignore option is still set.
  writer.GenScriptMode = TGenScriptMode::gsmScripter;
  EXPECT_TRUE(writer.Want_FKNames());
  f.Table().IgnoreIndexesAndConstraints = true;
  EXPECT_TRUE(writer.Want_IndexConstraints(true));
  EXPECT_FALSE(writer.Want_IndexConstraints(false));
  EXPECT_TRUE(writer.Want_PK_Only());
}

// Hints and indent follow the script options, or the display options of a schema view; the
// remaining option tests; the transaction texts count their nesting.
TEST(BaseScript, OptionsHintsIndentAndTransactionCount) {
  TProjectFixture f;
  TBaseScript writer{f.Source, f.Target, nullptr, nullptr, nullptr};
  f.Script().AddComments = true;
  f.Script().IndentSpaces = 5;
  writer.SetOptions(&f.Options());
  EXPECT_TRUE(writer.ShowHints);
  EXPECT_EQ(writer.ISpaces(), "     ");
  TOptions view;
  view.SetOptionsType(TOptionsType::otSSView);
  // A schema view has no script options, so hints and indent must come from the display options;
  // the ASSERT below also guards the dereferences that follow.
  ASSERT_EQ(view.GetScriptOptions(), nullptr);
  ASSERT_NE(view.DisplayOptions(), nullptr);
  view.DisplayOptions()->AddComments = false;
  view.DisplayOptions()->IndentSpaces = 2;
  writer.SetOptions(&view);
  EXPECT_FALSE(writer.ShowHints);
  EXPECT_EQ(writer.ISpaces(), "  ");

  writer.SetOptions(&f.Options());
  EXPECT_TRUE(writer.Want_CheckConstraints());
  EXPECT_TRUE(writer.Want_IndConsNames());
  f.Table().IgnoreCheckConstraints = true;
  f.Table().IgnoreIndexAndConstraintNames = true;
  EXPECT_FALSE(writer.Want_CheckConstraints());
  EXPECT_FALSE(writer.Want_IndConsNames());
  writer.GenScriptMode = TGenScriptMode::gsmScripter;
  EXPECT_TRUE(writer.Want_IndConsNames()) << "a synchronisation script always names them";

  writer.DescribeStartTrans();
  writer.DescribeRestartTrans();
  EXPECT_EQ(writer.CurrentTransCount(), 2);
  writer.DescribeCommit();
  writer.DescribePauseTrans();
  writer.DescribeTestError(false);
  // Three calls take the count from 2 to -1, so it is not held at zero.
  EXPECT_EQ(writer.CurrentTransCount(), -1);
  writer.DescribeScriptStartSettings();
  EXPECT_EQ(writer.CurrentTransCount(), 0);
}

TEST(BaseScript, OwnerNames) {
  // Overrides the quoting with SQL Server's, which is what puts the brackets around the names
  // expected below.
  struct TBracketed : TBaseScript {
    using TBaseScript::TBaseScript;
    const db::TDialectTraits* NameQuoting() const override {
      return &db::DialectTraits(db::TDbProvider::dpSQLServer);
    }
  };
  TProjectFixture f;
  TBracketed writer{f.Source, f.Target, nullptr, nullptr, nullptr};
  writer.SetOptions(&f.Options());
  EXPECT_EQ(writer.DisplayOwnerName("dbo", "T"), "[dbo].[T]");
  EXPECT_EQ(writer.DisplayOwnerName("", "T"), "[T]");
  // MapOwner gives the bare owner with its dot and no brackets, unlike DisplayOwnerName.
  EXPECT_EQ(writer.MapOwner("dbo", true, true, false), "dbo.");
  f.Compare().IgnoreOwners = true;
  EXPECT_EQ(writer.DisplayOwnerName("dbo", "T"), "[T]");
}

// Puts back the rewriter that was installed when it was made: a test that installs its own
// must not leave the process without the one the program installs once.
struct TRewriterRestore {
  // The initialiser runs at construction, so the object has to be declared before the test
  // installs its own rewriter.
  TDefinitionRewriter Saved = DefinitionRewriter();
  // Being a destructor, this also runs when an ASSERT returns early or an exception leaves the
  // test.
  ~TRewriterRestore() { SetDefinitionRewriter(Saved); }
};

TEST(BaseScript, ConvertDefinitionThroughTheRewriterOrUnchanged) {
  const TRewriterRestore restore;
  TBaseSchema schema;
  schema.DatabaseName = "shop";
  TBaseScript writer{&schema, nullptr, nullptr, nullptr, nullptr};
  bool has_create = false;
  EXPECT_EQ(writer.ConvertDefinition(TLoadType::ltMySQL, "create view v", "v", false, nullptr, 0,
                                     has_create, false),
            "create view v");
  // Static storage lets the lambda write to it without a capture.
  static std::string seen_owner;
  SetDefinitionRewriter([](const TDefinitionRewriteRequest& request)
                            -> std::optional<TDefinitionRewriteResult> {
    seen_owner = request.ExpectedOwner;
    if (request.Script == "bad")
      throw std::runtime_error("cannot parse");
    return TDefinitionRewriteResult{"CREATE VIEW x.v", true};
  });
  EXPECT_EQ(writer.ConvertDefinition(TLoadType::ltMySQL, "create view v", "v", false, nullptr, 0,
                                     has_create, false),
            "CREATE VIEW x.v");
  EXPECT_TRUE(has_create);
  // For a MySQL load the expected owner handed to the rewriter is the schema's database name.
  EXPECT_EQ(seen_owner, "shop");
  // The exception does not reach the caller: ConvertDefinition gives back the text it was given.
  EXPECT_EQ(writer.ConvertDefinition(TLoadType::ltMySQL, "bad", "v", false, nullptr, 0,
                                     has_create, false),
            "bad");
  SetDefinitionRewriter(nullptr);
}

TEST(BaseScript, ADefinitionTheRewriterRefusesIsWrittenAsReadWithAWarning) {
  const TRewriterRestore restore;
  // The text keeps the source's owner and names: the user must learn that it was not mapped.
  TBaseSchema schema;
  TBaseScript writer{&schema, nullptr, nullptr, nullptr, nullptr};
  TAlertList alerts;
  writer.SetAlerts(&alerts);
  SetDefinitionRewriter([](const TDefinitionRewriteRequest&)
                            -> std::optional<TDefinitionRewriteResult> {
    throw std::runtime_error("unexpected token at line 3");
  });
  bool has_create = false;
  EXPECT_EQ(writer.ConvertDefinition(TLoadType::ltSQLServer, "CREATE VIEW s.v AS SELECT (", "v",
                                     false, nullptr, 0, has_create, false),
            "CREATE VIEW s.v AS SELECT (");
  SetDefinitionRewriter(nullptr);
  // An ASSERT, because the next line dereferences the first item.
  ASSERT_EQ(alerts.Count(), 1);
  const TAlertListItem& alert = *alerts.Items(0);
  EXPECT_EQ(alert.AlertType, TErrorState::esWarning);
  EXPECT_EQ(alert.ObjectName, "v");
  // The warning has to carry both the object's name and the rewriter's own reason, so the two
  // parts are searched for separately.
  EXPECT_NE(alert.Msg.find("The definition of v could not be rewritten"), std::string::npos)
      << alert.Msg;
  EXPECT_NE(alert.Msg.find("unexpected token at line 3"), std::string::npos) << alert.Msg;
}

TEST(BaseScript, InstalledServicesRewriteThroughTheTranslator) {
  InstallScriptServices();
  InstallScriptServices(); // a second call changes nothing
  ASSERT_NE(DefinitionRewriter(), nullptr);
  TBaseSchema schema;
  TBaseScript writer{&schema, nullptr, nullptr, nullptr, nullptr};
  bool has_create = false;
  const std::string text = writer.ConvertDefinition(
      TLoadType::ltSQLServer, "CREATE VIEW dbo.v AS SELECT 1", "v", false, nullptr, 0,
      has_create, false);
  EXPECT_TRUE(has_create);
  // Searches for the body alone, leaving the translator free to change the header's layout and
  // names.
  EXPECT_NE(text.find("SELECT 1"), std::string::npos);
  SetDefinitionRewriter(nullptr);
}

} // namespace
} // namespace orv::test
