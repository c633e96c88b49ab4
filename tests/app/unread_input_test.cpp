// What a user writes that the program does not take, through orvmain as a cron job runs it:
// project-file elements that are no field, list settings written where they are not read, steps
// whose action is none or whose file has no name, switches without their value, sides of kinds
// that do not pair; where the files a step names land, whatever the current folder; what a
// deployment leaves behind and says (once); and what a deployment's exit code and message say
// when its script carries warnings or is cancelled.

#include "core/core_settings.h"
#include "core/log_file.h"
#include "core/preferences.h"
#include "db/db_connection.h"
#include "db/db_query.h"
#include "loader/mysql/mysql_test_database.h"
#include "model/on_completion.h"
#include "project/project_classes.h"
#include "support/file_text.h"
#include "support/home_files.h"
#include "support/run_orvmain.h"
#include "support/settings_home_test.h"
#include "support/shell_text.h"
#include "support/test_servers.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace orv {
namespace {

namespace fs = std::filesystem;
using test::ReadText;

class UnreadInputTest : public test::TSettingsHomeTest {
protected:
  void SetUp() override {
    RegisterSettingsClasses();
    RegisterProjectClasses();
    FHome.Set("XDG_RUNTIME_DIR", (FHome.Root() / "run").string());
    ASSERT_NO_FATAL_FAILURE(LoadHomeSettings());
  }

  /// orvmain's process status, with no display and the test's own home.
  int Orvmain(const std::vector<std::string>& Args, const std::string& Variables = "", const fs::path& Folder = {}) {
    test::TUnattended how = InHome(Variables);
    how.Unset = {"ORV_SRC_PASSWORD", "ORV_TGT_PASSWORD", "SQLLARCH_USE_CLEAN_PG_LOADER"};
    how.Folder = Folder;
    const test::TUnattendedRun run = test::RunOrvmain(Args, how);
    EXPECT_EQ(run.Signal, 0) << run.Command;
    return run.Status;
  }
  std::string Err() { return ReadText(FHome.Root() / "stderr.txt"); }
  std::string Out() { return ReadText(FHome.Root() / "stdout.txt"); }

  /// The file of that name under the test's home, wherever the run put it; empty when none.
  fs::path Found(const std::string& Name) { return test::FindUnderHome(FHome.Root(), Name); }

  /// Removes what earlier cases wrote: projects, scripts, reports and logs.
  void Clean() {
    std::vector<fs::path> written;
    for (const auto& entry : fs::recursive_directory_iterator(FHome.Root()))
      if (entry.is_regular_file() && (entry.path().extension() == ".sql" || entry.path().extension() == ".log" ||
                                      entry.path().extension() == ".html"))
        written.push_back(entry.path());
    for (const fs::path& file : written)
      fs::remove(file);
  }

  /// Every log of that project name under the test's home, as UTF-8 with LF line ends.
  std::string LogOf(const std::string& Name) {
    std::string text = test::ProjectLogUnder(FHome.Root(), Name);
    std::erase(text, '\r');
    return text;
  }

  /// The shipped snapshot comparison, edited, saved beside copies of its snapshots.
  std::string ExampleAs(const std::string& Name, const std::string& Text) {
    const fs::path folder = FHome.Root() / "projects";
    fs::create_directories(folder / "examples");
    for (const char* snapshot : {"source.xml", "target.xml"})
      fs::copy_file(fs::path("examples") / snapshot, folder / "examples" / snapshot,
                    fs::copy_options::overwrite_existing);
    const fs::path file = folder / Name;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << Text;
    return file.string();
  }

  /// The shipped example with LF line ends, as the edits below write them.
  static std::string ExampleText() {
    std::string text = ReadText("examples/Example.xlp");
    std::erase(text, '\r');
    return text;
  }

  static std::string Replaced(std::string Text, const std::string& From, const std::string& To) {
    const size_t at = Text.find(From);
    EXPECT_NE(at, std::string::npos) << From;
    return at == std::string::npos ? Text : Text.replace(at, From.size(), To);
  }

  /// The example's steps replaced by Steps.
  static std::string WithSteps(const std::string& Project, const std::string& Steps) {
    const size_t first = Project.find("<OnCompletion Class=");
    const std::string end = "</OnCompletion>\n<SoundOnDone>";
    const size_t last = Project.find(end);
    EXPECT_TRUE(first != std::string::npos && last != std::string::npos);
    return Project.substr(0, first) + Steps + Project.substr(last + end.size() - std::string("<SoundOnDone>").size());
  }
};

// Each element of the example the reading passes over is named with the file, on standard
// error and in the log, and the run goes on as the file reads (exit 5: the snapshots differ).
TEST_F(UnreadInputTest, ElementsThatAreNoFieldAreNamedWithTheFileAndTheRunGoesOn) {
  const std::string example = ExampleText();
  ASSERT_FALSE(example.empty());
  // The example as shipped is read whole: nothing is named.
  EXPECT_EQ(Orvmain({"/Q:2", ExampleAs("Example.xlp", example)}), 5) << Err();
  EXPECT_EQ(Err().find("the project file's"), std::string::npos) << Err();

  struct TCase {
    const char* Name;
    std::string Text;
    std::string Says;
  };
  const TCase cases[] = {
      {"an option", Replaced(example, "<IgnoreAutoInc>0</IgnoreAutoInc>", "<IgnoreAutoIncc>1</IgnoreAutoIncc>"),
       "the project file's <IgnoreAutoIncc> (in <Options><TableOptions>) is no field of a TMySQLTableOptions (a "
       "misspelled element?); it was not read"},
      {"an option group",
       Replaced(Replaced(example, "<TableOptions Class=\"MySQLTableOptions\">", "<TableOption>"), "</TableOptions>",
                "</TableOption>"),
       "the project file's <TableOption> (in <Options>) is no field of a TOptions (a misspelled element?)"},
      {"a step's field", Replaced(example, "<PrintAction>2</PrintAction>", "<PrintActon>2</PrintActon>"),
       "the project file's <PrintActon> (in <OnCompletion><OnCompletionItem>) is no field of a TCompleteItem"},
      {"the steps' settings", Replaced(example, "<ActiveLog>0</ActiveLog>", "<ActiveLogg>0</ActiveLogg>"),
       "the project file's <ActiveLogg> (in <OnCompletion><OnCompletion>) is no field of a TOnCompletion"},
      {"a map's settings", Replaced(example, "<ApplyAsFilter>0</ApplyAsFilter>", "<ApplyAsFiltre>0</ApplyAsFiltre>"),
       "the project file's <ApplyAsFiltre> (in <MapList><MapList>) is no field of a TMapList"},
      {"a connection's field", Replaced(example, "<UseCompression>0</UseCompression>", "<UseCompresion>0</UseCompresion>"),
       "the project file's <UseCompresion> (in <SourceConnection>) is no field of a TSnapshotConnection"},
      {"the project's own", Replaced(example, "<GroupID>0</GroupID>", "<GroupId>0</GroupId><Grup>1</Grup>"),
       "the project file's <Grup> is no field of a TSchemaCompareProject"},
      {"an element given twice", Replaced(example, "<SoundOnDone>0</SoundOnDone>", "<SoundOnDone>0</SoundOnDone><SoundOnDone>1</SoundOnDone>"),
       "the project file's <SoundOnDone> is given again: only the first is read"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Clean();
    const std::string file = ExampleAs("Example.xlp", c.Text);
    EXPECT_EQ(Orvmain({"/Q:2", file}), 5) << Err();
    const std::string line = "Project \"Example\" (" + file + "): " + c.Says;
    EXPECT_NE(Err().find(line), std::string::npos) << line << "\n" << Err();
    EXPECT_NE(LogOf("Example").find(line), std::string::npos) << LogOf("Example");
    // The steps still ran: the script was saved.
    EXPECT_FALSE(Found("example-sync.sql").empty()) << Err();
  }
}

// The steps list written flat, its Active and ActiveLog directly in <OnCompletion> (where the
// reader does not look for them), is named with the form that works; the nested form runs.
TEST_F(UnreadInputTest, AFlatStepsListIsNamedWithTheFormThatWorks) {
  const std::string example = ExampleText();
  const std::string step = "<OnCompletionItem Class=\"CompleteItem\">\n<ActionID>1</ActionID>\n"
                           "<ItemName>out/flat.sql</ItemName>\n</OnCompletionItem>\n";
  const std::string flat = WithSteps(example, "<OnCompletion Class=\"OnCompletion\">\n<Active>1</Active>\n"
                                              "<ActiveLog>1</ActiveLog>\n" + step + "</OnCompletion>\n");
  const std::string file = ExampleAs("Flat.xlp", flat);
  EXPECT_EQ(Orvmain({"/Q:2", file}), 5) << Err();
  EXPECT_NE(Err().find("Project \"Example\" (" + file + "): the project file's <OnCompletion> holds <Active>, "
                       "<ActiveLog> directly, where they are not read: the settings of a TOnCompletion go in a "
                       "nested <OnCompletion> element that comes first, before the list's items: "
                       "<OnCompletion ...><OnCompletion><Active>...</Active></OnCompletion><OnCompletionItem ...>"),
            std::string::npos)
      << Err();
  EXPECT_TRUE(Found("flat.sql").empty());
  // The items without the settings before them: the first is taken for the settings.
  const std::string no_settings = WithSteps(example, "<OnCompletion Class=\"OnCompletion\">\n" + step + "</OnCompletion>\n");
  EXPECT_EQ(Orvmain({"/Q:2", ExampleAs("Flat.xlp", no_settings)}), 5) << Err();
  EXPECT_NE(Err().find("the project file's <OnCompletionItem> (in <OnCompletion>) is read as the settings of a "
                       "TOnCompletion, not as an item"),
            std::string::npos)
      << Err();
  // As the README gives it, the steps run and nothing is named.
  const std::string nested = WithSteps(example, "<OnCompletion Class=\"OnCompletion\">\n<OnCompletion>\n"
                                                "<Active>1</Active>\n<ActiveLog>1</ActiveLog>\n</OnCompletion>\n" +
                                                    step + "</OnCompletion>\n");
  EXPECT_EQ(Orvmain({"/Q:2", ExampleAs("Flat.xlp", nested)}), 5) << Err();
  EXPECT_EQ(Err().find("the project file's"), std::string::npos) << Err();
  EXPECT_FALSE(Found("flat.sql").empty()) << Err();
}

// A step whose ActionID is no action is refused with its number and the numbers there are; the
// others still run, and the run ends with 2. A step without a file name says which it took.
TEST_F(UnreadInputTest, StepsWithoutAnActionOrAFileNameSaySo) {
  const std::string example = ExampleText();
  const std::string save = "<OnCompletionItem Class=\"CompleteItem\">\n<ActionID>1</ActionID>\n"
                           "<ItemName>out/kept.sql</ItemName>\n</OnCompletionItem>\n";
  const std::string head = "<OnCompletion Class=\"OnCompletion\">\n<OnCompletion>\n<Active>1</Active>\n"
                           "<ActiveLog>1</ActiveLog>\n</OnCompletion>\n";
  struct TCase {
    const char* Name;
    std::string Step;
    std::string Says;
  };
  const TCase cases[] = {
      {"a number that is no action", "<OnCompletionItem Class=\"CompleteItem\">\n<ActionID>42</ActionID>\n</OnCompletionItem>\n",
       "Project \"Example\": On Completion step 1/2 is refused: its ActionID 42 is no action; the actions are 0 display sync script, 1 "
       "save sync script, 2 execute sync script, 3 generate compare report,"},
      {"a misspelled ActionID", "<OnCompletionItem Class=\"CompleteItem\">\n<ActonID>1</ActonID>\n</OnCompletionItem>\n",
       "Project \"Example\": On Completion step 1/2 is refused: its ActionID -1 is no action (the step has no ActionID element, or a "
       "misspelled one); the actions are 0 display sync script,"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Clean();
    const std::string file = ExampleAs("Steps.xlp", WithSteps(example, head + c.Step + save + "</OnCompletion>\n"));
    EXPECT_EQ(Orvmain({"/Q:2", file}), 2) << Err();
    EXPECT_NE(Err().find(c.Says), std::string::npos) << Err();
    EXPECT_NE(Err().find("8 run project, 9 run project after script"), std::string::npos) << Err();
    EXPECT_NE(Err().find("15 execute custom script, 99 quit SQL Larch"), std::string::npos) << Err();
    EXPECT_NE(LogOf("Example").find(c.Says), std::string::npos) << LogOf("Example");
    EXPECT_FALSE(Found("kept.sql").empty()) << "the next step ran\n" << Err();
  }
  // The misspelled element itself is named too.
  EXPECT_NE(Err().find("the project file's <ActonID> (in <OnCompletion><OnCompletionItem>) is no field of a "
                       "TCompleteItem"),
            std::string::npos)
      << Err();

  // A save step without ItemName: the script goes under the default name, and the run says
  // which file that is.
  Clean();
  const std::string unnamed = "<OnCompletionItem Class=\"CompleteItem\">\n<ActionID>1</ActionID>\n</OnCompletionItem>\n";
  const std::string file = ExampleAs("Steps.xlp", WithSteps(example, head + unnamed + "</OnCompletion>\n"));
  EXPECT_EQ(Orvmain({"/Q:2", file}), 5) << Err();
  const std::string says = "Project \"Example\": On Completion step save sync script has no ItemName: its file took "
                           "the default name, ";
  const size_t at = Err().find(says);
  ASSERT_NE(at, std::string::npos) << Err();
  const std::string taken = Err().substr(at + says.size(), Err().find('\n', at) - at - says.size());
  EXPECT_EQ(fs::path(taken).filename(), "SQLLarchLog_.sql") << taken;
  EXPECT_TRUE(fs::exists(taken)) << taken;
  EXPECT_NE(LogOf("Example").find(says + taken), std::string::npos) << LogOf("Example");
}

// A relative ItemName lands under the project's folders whatever folder orvmain is started
// from, a folder of that name in the current folder (a clone's out/ after scripts/run)
// included: the script in the script folder, the report in the report folder, a snapshot in
// the project folder. The log and the console name each file by its absolute path.
TEST_F(UnreadInputTest, RelativeFileNamesLandUnderTheProjectFolderWhateverTheCurrentFolder) {
  const TPreferences& prefs = *FManager->Preferences();
  const std::string step = "<OnCompletionItem Class=\"CompleteItem\">\n<ActionID>{}</ActionID>\n"
                           "<PrintAction>{}</PrintAction>\n<ItemName>{}</ItemName>\n</OnCompletionItem>\n";
  auto item = [&](int Action, int Print, const std::string& Name) {
    std::string text = step;
    text = Replaced(text, "{}", std::to_string(Action));
    text = Replaced(text, "{}", std::to_string(Print));
    return Replaced(text, "{}", Name);
  };
  const std::string head = "<OnCompletion Class=\"OnCompletion\">\n<OnCompletion>\n<Active>1</Active>\n"
                           "<ActiveLog>1</ActiveLog>\n</OnCompletion>\n";
  const std::string file = ExampleAs("Relative.xlp", WithSteps(ExampleText(), head + item(1, 0, "out/rel-fix.sql") +
                                                                              item(3, 1, "out/rel-report.html") +
                                                                              item(11, 0, "out/rel-snap") +
                                                                              "</OnCompletion>\n"));
  const struct {
    const char* Name;
    fs::path Expected;
    const char* Saved;
  } files[] = {
      {"rel-fix.sql", fs::path(prefs.LarchFolders()->ScriptFolder) / "out" / "rel-fix.sql", "Saved Deployment Script "},
      {"rel-report.html", fs::path(prefs.LarchFolders()->ReportFolder) / "out" / "rel-report.html", "Saved report "},
      {"rel-snap.xml", fs::path(prefs.LarchFolders()->ProjectFolder) / "out" / "rel-snap.xml", "Saved snapshot "},
  };
  // Started from a folder with a user's out/ in it (leftovers of earlier runs too), and from one
  // without.
  const fs::path with_out = FHome.Root() / "clone";
  fs::create_directories(with_out / "out" / "home");
  const fs::path without = FHome.Root() / "elsewhere";
  fs::create_directories(without);
  for (const fs::path& folder : {with_out, without}) {
    SCOPED_TRACE(folder.string());
    Clean();
    for (const auto& f : files)
      fs::remove(f.Expected);
    if (folder == with_out)
      std::ofstream(with_out / "out" / "rel-fix.sql") << "-- a user's own file\n";
    EXPECT_EQ(Orvmain({"/Q:2", file}, "", folder), 5) << Err();
    const std::string log = LogOf("Example");
    for (const auto& f : files) {
      SCOPED_TRACE(f.Name);
      EXPECT_TRUE(fs::is_regular_file(f.Expected)) << Err();
      const std::string line = f.Saved + fs::absolute(f.Expected).lexically_normal().string();
      EXPECT_NE(log.find(line + "\n"), std::string::npos) << line << "\n" << log;
      EXPECT_NE(Err().find("Project \"Example\": " + line + "\n"), std::string::npos) << line << "\n" << Err();
    }
    // Nothing was written into the folder the run was started from.
    std::vector<std::string> there;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.is_regular_file())
        there.push_back(entry.path().string());
    EXPECT_EQ(there, folder == with_out ? std::vector<std::string>{(with_out / "out" / "rel-fix.sql").string()}
                                        : std::vector<std::string>{});
    if (folder == with_out) {
      EXPECT_EQ(ReadText(with_out / "out" / "rel-fix.sql"), "-- a user's own file\n");
    }
  }
}

// A snapshot side whose LoadType names another dialect than the file holds, and a pair with
// PostgreSQL on one side only, are named with both sides, the file and what to change.
TEST_F(UnreadInputTest, AWrongLoadTypeOrACrossKindPairNamesTheSidesAndWhatToChange) {
  // Written by hand, without options: the sides' kinds make them.
  auto hand_written = [](int SourceType, int TargetType) {
    std::string text = "<Project>\n<ProjectName>Kinds</ProjectName>\n<ProjectType>0</ProjectType>\n";
    for (const auto& [side, type, file] : {std::tuple{"Source", SourceType, "source.xml"},
                                           std::tuple{"Target", TargetType, "target.xml"}})
      text += fmt::format("<{0}Type>TSnapshotConnection</{0}Type>\n<{0}Connection Class=\"SnapshotConnection\">\n"
                          "<LoadType>{1}</LoadType>\n<Filename>examples/{2}</Filename>\n</{0}Connection>\n",
                          side, type, file);
    return text + "</Project>\n";
  };
  const std::string example = ExampleText();
  struct TCase {
    const char* Name;
    std::string Text;
    int Status;
    std::string Says;
  };
  const TCase cases[] = {
      {"a MariaDB snapshot given as PostgreSQL, without options", hand_written(2, 3), 2,
       "Cross-platform PostgreSQL compare options are not yet implemented: the source is a MySQL/MariaDB snapshot "
       "(\"examples/source.xml\", LoadType 2) and the target a PostgreSQL snapshot (\"examples/target.xml\", LoadType "
       "3); a PostgreSQL side is compared only with another PostgreSQL side: give both sides PostgreSQL "
       "connections, or neither (a snapshot's LoadType names the dialect of the schema it holds: 0 SQL Server, 1 "
       "Oracle, 2 MySQL/MariaDB, 3 PostgreSQL)"},
      // With the options of the project's file: the load says what the file holds.
      {"a MariaDB snapshot given as PostgreSQL, with options",
       Replaced(example, "<LoadType>2</LoadType>", "<LoadType>3</LoadType>"), 2,
       "Source load warning: the snapshot \"" + (FHome.Root() / "projects" / "examples" / "source.xml").string() +
           "\" holds a MySQL/MariaDB schema (TMySQLMariaSchema), but its connection's LoadType is 3 (PostgreSQL): set "
           "<LoadType> to 2 for this snapshot in the project file"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Orvmain({"/Q:2", ExampleAs("Kinds.xlp", c.Text)}), c.Status) << Err();
    EXPECT_NE(Err().find(c.Says), std::string::npos) << c.Says << "\n" << Err();
  }
}

// The MySQL family's grants are not read: a comparison whose options ask for them says once that
// it leaves them out; one that ignores them says nothing.
TEST_F(UnreadInputTest, UnreadGrantsAreSaidOnceWhenTheOptionsAskForThem) {
  const std::string said = "Project \"Example\": MySQL/MariaDB grants are not read, so this comparison and its "
                           "script leave them out, although IgnorePermissions is 0";
  for (const int ignore : {0, 1}) {
    SCOPED_TRACE(ignore);
    Clean();
    const std::string file = ExampleAs(
        "Grants.xlp", Replaced(ExampleText(), "<IgnorePermissions>0</IgnorePermissions>",
                               "<IgnorePermissions>" + std::to_string(ignore) + "</IgnorePermissions>"));
    EXPECT_EQ(Orvmain({"/Q:2", file}), 5) << Err();
    size_t times = 0;
    for (size_t at = Err().find(said); at != std::string::npos; at = Err().find(said, at + 1))
      ++times;
    EXPECT_EQ(times, ignore ? 0u : 1u) << Err();
    EXPECT_EQ(LogOf("Example").find(said) != std::string::npos, ignore == 0) << LogOf("Example");
  }
}

// A switch without its value, or with a value that is none, is refused before anything runs.
TEST_F(UnreadInputTest, ASwitchWithoutItsValueIsRefusedAndHelpGivesTheExitCodes) {
  const std::string file = ExampleAs("Example.xlp", ExampleText());
  struct TCase {
    std::string Switch;
    std::string Says;
  };
  const TCase cases[] = {
      {"/TD:", "The switch /TD: gives no target database (/TD:database)"},
      {"-SS=", "The switch /SS= gives no source server (/SS:server)"},
      {"/SU", "The switch /SU gives no source user (/SU:user)"},
      {"/Q:x", "The switch /Q:x gives no log level: /Q:0 to /Q:3"},
      {"/L:", "The switch /L: gives no log level: /L:0 to /L:3"},
      {"/M:two", "The switch /M:two gives no monitor number (/M:n)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Switch);
    EXPECT_EQ(Orvmain({"/Q:2", c.Switch, file}), 2) << Err();
    EXPECT_NE(Err().find(c.Says), std::string::npos) << Err();
    EXPECT_EQ(LogOf("Example"), "") << "nothing ran";
  }
  EXPECT_EQ(Orvmain({"--help"}), 0);
  const std::string help = Out();
  const size_t part = help.find("An argument starting with \"/\" that is no switch is a project file or a project name.");
  const size_t codes = help.find("Exit codes");
  ASSERT_NE(part, std::string::npos) << help;
  ASSERT_NE(codes, std::string::npos) << help;
  EXPECT_LT(part, codes) << "the exit codes follow the switches";
  for (const char* line : {"\n0   no differences", "\n1   a project file was not found", "\n2   a project could not",
                           "\n3   a script run on a target had errors", "\n5   differences were found",
                           "\n9   nothing was compared", "\n128+n  the run was cancelled by signal n (130 Ctrl+C"})
    EXPECT_NE(help.find(line, codes), std::string::npos) << line << "\n" << help;
}

// A deployment whose script ran whole with no error ends 0, whatever warnings its script carries:
// a table rebuilt because a column became NOT NULL, or because a column took another's place, is
// in the script; its alerts say how the rows cross, they leave nothing out.
TEST_F(UnreadInputTest, ACleanDeploymentWithTransferWarningsEndsZero) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_tws");
  test::TMySQLTestDatabase target(server, "_twt");
  source.Exec("create table item (id integer primary key, qty integer not null)");
  target.Exec("create table item (id integer primary key, qty integer null)");
  target.Exec("insert into item values (1, 4), (2, 7)");
  source.Exec("create table person (id integer primary key, full_name varchar(40))");
  target.Exec("create table person (id integer primary key, fullname varchar(40))");
  target.Exec("insert into person values (1, 'Ann')");
  const std::string file = SaveLiveProject("Transfer", "TMySQLConnection", server, source.Name, target.Name);
  const std::string passwords = " ORV_SRC_PASSWORD=" + test::ShellQuoted(server.Password) +
                                " ORV_TGT_PASSWORD=" + test::ShellQuoted(server.Password);
  EXPECT_EQ(Orvmain({"/Q:2", "/R", file}, passwords), 0) << Err();
  EXPECT_NE(Err().find("Project \"Transfer\": script transfer warning: "), std::string::npos) << Err();
  EXPECT_NE(Err().find("the sync script is complete; "), std::string::npos) << Err();
  EXPECT_EQ(Err().find("incomplete"), std::string::npos) << Err();
  EXPECT_NE(LogOf("Transfer").find("Deployment script completed with 0 error(s)"), std::string::npos)
      << LogOf("Transfer");
  // The target is the source's now, rows kept.
  EXPECT_EQ(Orvmain({"/Q:2", file}, passwords), 0) << Err();
  std::unique_ptr<db::TDbQuery> query = target.Admin().CreateQuery();
  query->SetSQL("select sum(qty) from item");
  query->Open();
  EXPECT_EQ(query->AsInt64(0), 11);
  query->Close();
}

// A deployment whose steps save the script leaves the files its steps name and nothing else:
// no copy of the script under the target database's name in the script folder, however often
// it runs; and each line of what the script says reaches the console and the log once, not once
// for the save step and again for the deployment.
TEST_F(UnreadInputTest, ADeploymentLeavesOnlyTheFilesItsStepsNameAndSaysEachAlertOnce) {
  ORV_REQUIRE_MARIADB(server);
  const std::string passwords = " ORV_SRC_PASSWORD=" + test::ShellQuoted(server.Password) +
                                " ORV_TGT_PASSWORD=" + test::ShellQuoted(server.Password);
  const fs::path script_folder = FManager->Preferences()->LarchFolders()->ScriptFolder;
  auto scripts_there = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(script_folder))
      if (entry.is_regular_file() && entry.path().extension() == ".sql")
        names.push_back(fs::relative(entry.path(), script_folder).string());
    std::sort(names.begin(), names.end());
    return names;
  };
  auto save_step = [](const std::string& Name) {
    return [Name](TBaseProject& P) {
      P.OnCompletion()->Active = true;
      P.OnCompletion()->ActiveLog = true;
      P.OnCompletion()->Add()->SetAnAction(TCompAction::caSyncSave).ItemName = Name;
    };
  };
  for (const TProjectType type : {TProjectType::ptDataCompare, TProjectType::ptSchemaCompare}) {
    const bool data = type == TProjectType::ptDataCompare;
    SCOPED_TRACE(data ? "data" : "schema");
    test::TMySQLTestDatabase source(server, "_dls");
    test::TMySQLTestDatabase target(server, "_dlt");
    // A column made NOT NULL: the schema's script rebuilds the table, which its alerts say,
    // never as a warning of the load.
    source.Exec("create table item (id integer primary key, name varchar(20) not null)");
    target.Exec("create table item (id integer primary key, name varchar(20))");
    // The schema's drop is a data-loss warning of its script.
    target.Exec("create table legacy (id integer primary key)");
    const std::string name = data ? "Leftovers Data" : "Leftovers Schema";
    const std::string saved = data ? "deploy-data.sql" : "deploy-schema.sql";
    const std::string file = SaveLiveProject(name, "TMySQLConnection", server, source.Name, target.Name,
                                             {.Type = type, .Adjust = save_step(saved)});
    Clean();
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE("run " + std::to_string(run + 1));
      source.Exec("insert into item values (" + std::to_string(10 + run) + ", 'Ann')");
      EXPECT_EQ(Orvmain({"/Q:2", "/R", file}, passwords), 0) << Err();
      // The second schema run finds nothing to script: the first run's script goes too.
      const bool scripted = data || run == 0;
      EXPECT_EQ(scripts_there(), scripted ? std::vector<std::string>{saved} : std::vector<std::string>{}) << Err();
      // Every line the script's alerts give is said once.
      std::istringstream lines(Err());
      std::map<std::string, int> said;
      for (std::string line; std::getline(lines, line);)
        if (line.find(": script ") != std::string::npos || line.find("the sync script is") != std::string::npos)
          ++said[line];
      if (!data && scripted) {
        EXPECT_FALSE(said.empty()) << Err();
        EXPECT_NE(Err().find("script transfer warning: Column name in "), std::string::npos) << Err();
      }
      EXPECT_EQ(Err().find("load warning"), std::string::npos) << Err();
      for (const auto& [line, times] : said)
        EXPECT_EQ(times, 1) << line;
    }
  }
}

// Without a password for either side both sides fail to log in, and the run names both, not
// only the one that failed last.
TEST_F(UnreadInputTest, WithoutAPasswordForEitherSideBothFailuresAreNamed) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_nps");
  test::TMySQLTestDatabase target(server, "_npt");
  const std::string file = SaveLiveProject("NoPasswords", "TMySQLConnection", server, source.Name, target.Name);
  EXPECT_EQ(Orvmain({"/Q:2", file}), 2) << Err();
  const size_t failed = Err().find("Project \"NoPasswords\" (" + file + ") failed: ");
  ASSERT_NE(failed, std::string::npos) << Err();
  const std::string line = Err().substr(failed, Err().find('\n', failed) - failed);
  for (const std::string& database : {source.Name, target.Name})
    EXPECT_NE(line.find(database), std::string::npos) << database << "\n" << line;
}

// A PostgreSQL side without the clean loader says how to switch it on, after the fixed text.
TEST_F(UnreadInputTest, TheDisabledPostgreSQLLoaderSaysHowToSwitchItOn) {
  ORV_REQUIRE_POSTGRES(server);
  const std::string file = SaveLiveProject("PgOff", "TPGConnection", server, server.Database, server.Database);
  EXPECT_EQ(Orvmain({"/Q:2", file}, " ORV_SRC_PASSWORD=" + test::ShellQuoted(server.Password) +
                                        " ORV_TGT_PASSWORD=" + test::ShellQuoted(server.Password)),
            2)
      << Err();
  EXPECT_NE(Err().find("The clean PostgreSQL loader is disabled in database preferences.\nSwitch it on with "
                       "SQLLARCH_USE_CLEAN_PG_LOADER=1 for a run, or with the preference UseCleanPostgreSQLLoader "
                       "(DBSettings in LarchOptions.xml) for every run."),
            std::string::npos)
      << Err();
}

} // namespace
} // namespace orv
