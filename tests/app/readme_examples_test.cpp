// The README's examples as a user copies them: each block the README marks with
// "<!-- example: name -->" is taken from README.md as it stands and run through orvmain on the
// shipped examples and the test servers, and scripts/run is run on the shipped example, so that
// a README example that stops working, or a main job that stops saying what it found, fails.

#include "core/core_settings.h"
#include "core/log_file.h"
#include "loader/mysql/mysql_test_database.h"
#include "project/project_classes.h"
#include "support/file_text.h"
#include "support/home_files.h"
#include "support/run_orvmain.h"
#include "support/settings_home_test.h"
#include "support/shell_text.h"
#include "support/test_servers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace orv {
namespace {

namespace fs = std::filesystem;
using test::ReadText;

std::string ReadmeTrim(const std::string& Text) {
  const size_t first = Text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  return Text.substr(first, Text.find_last_not_of(" \t\r\n") - first + 1);
}

std::vector<std::string> ReadmeLines(const std::string& Text) {
  std::vector<std::string> lines;
  std::istringstream in(Text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

/// The line after the README's marker of Name; npos (and a failure) when the README has none.
size_t AfterMarker(const std::vector<std::string>& Readme, const std::string& Name) {
  const std::string marker = "<!-- example: " + Name + " -->";
  for (size_t i = 0; i < Readme.size(); ++i)
    if (ReadmeTrim(Readme[i]) == marker)
      return i + 1;
  ADD_FAILURE() << "README.md has no " << marker;
  return std::string::npos;
}

/// The fenced block right after the marker of Name, its indentation (that of the fence)
/// removed; empty (and a failure) when there is none.
std::string ReadmeBlock(const std::vector<std::string>& Readme, const std::string& Name) {
  size_t at = AfterMarker(Readme, Name);
  if (at == std::string::npos || at >= Readme.size() || ReadmeTrim(Readme[at]).rfind("```", 0) != 0) {
    ADD_FAILURE() << "the example " << Name << " is no fenced block";
    return {};
  }
  const size_t indent = Readme[at].find('`');
  std::string block;
  for (++at; at < Readme.size() && ReadmeTrim(Readme[at]) != "```"; ++at)
    block += (Readme[at].size() > indent ? Readme[at].substr(indent) : ReadmeTrim(Readme[at])) + "\n";
  return block;
}

/// The cells of the rows of the table right after the marker of Name (its header and rule left
/// out), each cell trimmed.
std::vector<std::vector<std::string>> ReadmeTable(const std::vector<std::string>& Readme, const std::string& Name) {
  std::vector<std::vector<std::string>> rows;
  size_t at = AfterMarker(Readme, Name);
  if (at == std::string::npos)
    return rows;
  for (at += 2; at < Readme.size() && ReadmeTrim(Readme[at]).rfind('|', 0) == 0; ++at) {
    std::vector<std::string> cells;
    std::istringstream line(ReadmeTrim(Readme[at]).substr(1));
    for (std::string cell; std::getline(line, cell, '|');)
      cells.push_back(ReadmeTrim(cell));
    rows.push_back(cells);
  }
  return rows;
}

/// Text with the first From replaced by To; a failure when it holds no From.
std::string ReplacedOnce(std::string Text, const std::string& From, const std::string& To) {
  const size_t at = Text.find(From);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no \"" << From << "\" in\n" << Text;
    return Text;
  }
  return Text.replace(at, From.size(), To);
}

/// The project text with its On Completion steps replaced by Steps.
std::string ProjectWithSteps(const std::string& Project, const std::string& Steps) {
  const size_t first = Project.find("<OnCompletionItem");
  const std::string end = "</OnCompletionItem>";
  const size_t last = Project.rfind(end);
  if (first == std::string::npos || last == std::string::npos) {
    ADD_FAILURE() << "the project has no On Completion steps";
    return Project;
  }
  return Project.substr(0, first) + Steps + Project.substr(last + end.size());
}

class ReadmeExamplesTest : public test::TSettingsHomeTest {
protected:
  void SetUp() override {
    RegisterSettingsClasses();
    RegisterProjectClasses();
    FHome.Set("XDG_RUNTIME_DIR", (FHome.Root() / "run").string());
    ASSERT_NO_FATAL_FAILURE(LoadHomeSettings());
    FReadme = ReadmeLines(ReadText("README.md"));
    ASSERT_FALSE(FReadme.empty()) << "README.md is not in the folder the tests run in";
  }

  /// The status of a shell line run with the test's home, its output kept for Output().
  int Shell(const std::string& Line, const std::string& Folder = "") {
    test::TUnattended how = InHome();
    how.Folder = Folder;
    const test::TUnattendedRun run = test::RunUnattended(Line, how);
    EXPECT_EQ(run.Signal, 0) << run.Command;
    return run.Status;
  }
  int RunOrvmain(const std::vector<std::string>& Args, const std::string& Variables = "") {
    return Shell(Variables + " " + test::OrvmainLine(Args));
  }
  std::string StdOut() { return ReadText(FHome.Root() / "stdout.txt"); }
  std::string StdErr() { return ReadText(FHome.Root() / "stderr.txt"); }

  /// The one file of that name under the test's home; empty when there is none.
  fs::path Written(const std::string& Name) { return test::FindUnderHome(FHome.Root(), Name); }

  /// Text saved as Name in a folder of the test's own; its path.
  std::string Save(const std::string& Name, const std::string& Text) {
    const fs::path file = FHome.Root() / "projects" / Name;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << Text;
    return file.string();
  }

  /// The shipped snapshot comparison with its snapshots beside it, under Name.
  std::string ExampleComparison(const std::string& Name, const std::string& Text) {
    const fs::path folder = FHome.Root() / "projects";
    fs::create_directories(folder / "examples");
    for (const char* snapshot : {"source.xml", "target.xml"})
      fs::copy_file(fs::path("examples") / snapshot, folder / "examples" / snapshot,
                    fs::copy_options::overwrite_existing);
    return Save(Name, Text);
  }

  /// The switches and variables that point a MariaDB template at Source and Target.
  struct TLiveRun {
    std::vector<std::string> Args;
    std::string Variables;
  };
  static TLiveRun OnMariaDB(const test::TTestServer& Server, const std::string& Source, const std::string& Target) {
    return {{"/Q:2", "/SS:" + Server.Host, "/SU:" + Server.User, "/SD:" + Source, "/TS:" + Server.Host,
             "/TU:" + Server.User, "/TD:" + Target},
            "ORV_SRC_PASSWORD=" + test::ShellQuoted(Server.Password) +
                " ORV_TGT_PASSWORD=" + test::ShellQuoted(Server.Password) +
                " MYSQL_TCP_PORT=" + std::to_string(Server.Port)};
  }
  int RunLive(const TLiveRun& Run, const std::string& Project) {
    std::vector<std::string> args = Run.Args;
    args.push_back(Project);
    return RunOrvmain(args, Run.Variables);
  }

  std::vector<std::string> FReadme;
};

std::string ProjectWithOptions(const std::string& Project, const std::string& Options) {
  return ReplacedOnce(Project, "</Project>", Options + "</Project>");
}

TEST_F(ReadmeExamplesTest, TheSchemaOptionsSwitchTheCounterComparisonOff) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_s");
  test::TMySQLTestDatabase target(server, "_t");
  // Equal tables whose counters differ: the source has held more rows.
  for (test::TMySQLTestDatabase* db : {&source, &target})
    db->Exec("create table item (id integer auto_increment primary key, name varchar(20))");
  source.Exec("insert into item (name) values ('a'), ('b'), ('c')");
  source.Exec("delete from item where id > 1");
  target.Exec("insert into item (name) values ('a')");
  const std::string shipped = ReadText("examples/mariadb-schema.xlp");
  const TLiveRun run = OnMariaDB(server, source.Name, target.Name);
  EXPECT_EQ(RunLive(run, Save("counters.xlp", shipped)), 5) << "the counters differ\n" << StdErr();
  const std::string options = ReadmeBlock(FReadme, "schema-options");
  EXPECT_EQ(RunLive(run, Save("no-counters.xlp", ProjectWithOptions(shipped, options))), 0) << options << StdErr();
}

TEST_F(ReadmeExamplesTest, TheDataOptionsCompareCaseAndTimestamps) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_s");
  test::TMySQLTestDatabase target(server, "_t");
  for (test::TMySQLTestDatabase* db : {&source, &target})
    db->Exec("create table person (id integer primary key, name varchar(20), seen timestamp null)");
  const std::string shipped = ReadText("examples/mariadb-data.xlp");
  const std::string options = ReadmeBlock(FReadme, "data-options");
  const std::string factory = Save("factory.xlp", shipped);
  const std::string readme = Save("readme.xlp", ProjectWithOptions(shipped, options));
  const TLiveRun run = OnMariaDB(server, source.Name, target.Name);
  struct TCase {
    const char* Name;
    const char* TargetRow;
  };
  source.Exec("insert into person values (1, 'Ann', '2026-01-05 10:00:00')");
  const TCase cases[] = {
      {"the case of a name", "(1, 'ANN', '2026-01-05 10:00:00')"},
      {"a timestamp", "(1, 'Ann', '2026-02-05 10:00:00')"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    target.Exec("delete from person");
    target.Exec(std::string("insert into person values ") + c.TargetRow);
    EXPECT_EQ(RunLive(run, factory), 0) << "the factory options ignore " << c.Name << "\n" << StdErr();
    EXPECT_EQ(RunLive(run, readme), 5) << "the README's options compare " << c.Name << "\n" << options << StdErr();
  }
}

// Every report kind of the README's table, written by the README's report step in each kind of
// project the table names; in any other kind of project the step ends the run naming the kinds
// that project has.
TEST_F(ReadmeExamplesTest, EveryReportKindWritesItsReportWhereTheTableSays) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_s");
  test::TMySQLTestDatabase target(server, "_t");
  for (test::TMySQLTestDatabase* db : {&source, &target})
    db->Exec("create table person (id integer primary key, name varchar(20))");
  source.Exec("insert into person values (1, 'Ann'), (2, 'Bob')");
  target.Exec("insert into person values (1, 'Ann')");
  const TLiveRun live = OnMariaDB(server, source.Name, target.Name);
  const std::string step = ReadmeBlock(FReadme, "report-step");
  const auto rows = ReadmeTable(FReadme, "report-kinds");
  ASSERT_GE(rows.size(), 6u) << "the README's table of report kinds";

  struct TProject {
    std::string Words;           // as the README's table and the refusal name it
    std::string Text;            // the project, its steps to be replaced
    std::optional<TLiveRun> Run; // its live sides; none: the shipped snapshots
    int Differs;                 // the run's status when the report is written
    std::string Shows;           // a name the report holds
  };
  TLiveRun one_side = live;
  one_side.Args.resize(4); // /Q:2 and the source's server, user and database
  const std::string view =
      "<Project><ProjectName>Readme View</ProjectName><ProjectType>2</ProjectType>"
      "<SourceType>TMySQLConnection</SourceType><SourceConnection Class=\"MySQLConnection\"><SavePassword>0"
      "</SavePassword><Database>x</Database><Port>0</Port></SourceConnection><OnCompletion Class=\"OnCompletion\">"
      "<OnCompletion><Active>1</Active></OnCompletion><OnCompletionItem Class=\"CompleteItem\"></OnCompletionItem>"
      "</OnCompletion></Project>";
  const std::vector<TProject> projects = {
      {"schema comparison", ReadText("examples/Example.xlp"), std::nullopt, 5, "shop"},
      {"data comparison", ReadText("examples/mariadb-data.xlp"), live, 5, "person"},
      {"schema view", view, one_side, 0, "person"},
  };
  for (const TProject& project : projects) {
    std::vector<std::string> fitting;
    for (const auto& row : rows)
      if (row.size() >= 3 && row[2].find(project.Words) != std::string::npos)
        fitting.push_back(row[0]);
    // As the README says below its table: a data comparison's step left at 0 writes its summary.
    const std::vector<std::string> refused_names = fitting;
    if (project.Words == "data comparison")
      fitting.push_back("0");
    for (const auto& row : rows) {
      ASSERT_GE(row.size(), 3u);
      const std::string& kind = row[0];
      SCOPED_TRACE(project.Words + ", PrintAction " + kind + " (" + row[1] + ")");
      const std::string name = "report-" + std::to_string(&project - projects.data()) + "-" + kind + ".html";
      const std::string text =
          ProjectWithSteps(project.Text, ReplacedOnce(ReplacedOnce(step, "<PrintAction>1</PrintAction>", "<PrintAction>" + kind + "</PrintAction>"),
                                           "summary.html", name));
      const std::string file = project.Run ? Save(name + ".xlp", text) : ExampleComparison(name + ".xlp", text);
      const int status = project.Run ? RunLive(*project.Run, file) : RunOrvmain({"/Q:2", file});
      if (std::find(fitting.begin(), fitting.end(), kind) != fitting.end()) {
        EXPECT_EQ(status, project.Differs) << StdErr();
        const fs::path report = Written(name);
        ASSERT_FALSE(report.empty()) << "no " << name << " was written\n" << StdErr();
        EXPECT_NE(ReadText(report).find(project.Shows), std::string::npos) << report;
        continue;
      }
      EXPECT_EQ(status, 2) << StdErr();
      EXPECT_NE(StdErr().find("PrintAction " + kind + " ("), std::string::npos) << StdErr();
      EXPECT_NE(StdErr().find("does not fit a " + project.Words), std::string::npos) << StdErr();
      for (const std::string& fits : refused_names)
        EXPECT_NE(StdErr().find(fits + " ("), std::string::npos) << "the refusal names " << fits << "\n" << StdErr();
    }
  }
}

// The README's complete project file, saved as it stands and run on the test server with the
// switches the README names: its steps save the script and write the summary, nothing it holds
// is named as unread, and the script, applied with the plain client, leaves no difference.
TEST_F(ReadmeExamplesTest, TheCompleteProjectFileRunsAsWritten) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_s");
  test::TMySQLTestDatabase target(server, "_t");
  source.Exec("create table person (id integer auto_increment primary key, name varchar(20) not null)");
  source.Exec("create table orders (id integer primary key, person integer, foreign key (person) references "
              "person (id))");
  source.Exec("insert into person (name) values ('Ann'), ('Bob')");
  target.Exec("create table person (id integer auto_increment primary key, name varchar(10))");
  const std::string project = ReadmeBlock(FReadme, "project-with-steps");
  ASSERT_NE(project.find("<OnCompletionItem"), std::string::npos) << project;
  const std::string file = Save("nightly.xlp", project);
  const TLiveRun run = OnMariaDB(server, source.Name, target.Name);
  EXPECT_EQ(RunLive(run, file), 5) << StdErr();
  EXPECT_EQ(StdErr().find("the project file's"), std::string::npos) << StdErr();
  const fs::path script = Written("nightly-shop-sync.sql");
  ASSERT_FALSE(script.empty()) << StdErr();
  EXPECT_NE(ReadText(script).find("CREATE TABLE"), std::string::npos) << ReadText(script);
  const fs::path report = Written("nightly-shop-summary.html");
  ASSERT_FALSE(report.empty()) << StdErr();
  EXPECT_NE(ReadText(report).find("</html>"), std::string::npos) << "the report was written whole";
  const fs::path log = Written("SQLLarchLog_Nightly Shop.log");
  ASSERT_FALSE(log.empty());
  EXPECT_NE(ReadLogFile(log).find("On Completion starting with 2 step(s)"), std::string::npos);
  // The script as a user applies it, then the same project again: nothing differs.
  const std::string client = "MYSQL_PWD=" + test::ShellQuoted(server.Password) + " mariadb -h " + server.Host +
                             " -P " + std::to_string(server.Port) + " -u " + test::ShellQuoted(server.User) + " " +
                             test::ShellQuoted(target.Name) + " < " + test::ShellQuoted(script.string());
  ASSERT_EQ(Shell(client), 0) << ReadText(script) << StdErr();
  EXPECT_EQ(RunLive(run, file), 0) << StdErr();
}

TEST_F(ReadmeExamplesTest, TheLogCommandPrintsTheRunsSummary) {
  const std::string command = ReadmeTrim(ReadmeBlock(FReadme, "read-log"));
  // The README says what it prints, in the line after the block.
  std::string promised;
  const size_t block = AfterMarker(FReadme, "read-log");
  for (size_t i = block; i < FReadme.size() && promised.empty(); ++i)
    if (const size_t at = FReadme[i].find("which prints `"); at != std::string::npos)
      promised = FReadme[i].substr(at + 14, FReadme[i].find('`', at + 14) - at - 14);
  ASSERT_FALSE(promised.empty()) << "the README does not say what the command prints";
  const std::string project = ExampleComparison("Example.xlp", ReadText("examples/Example.xlp"));
  EXPECT_EQ(RunOrvmain({"/Q:2", project}), 5) << StdErr();
  const fs::path log = Written("SQLLarchLog_Example.log");
  ASSERT_FALSE(log.empty()) << "the run wrote no log";
  EXPECT_EQ(ReadText(log).rfind("\xFF\xFE", 0), 0u) << "the log is UTF-16, as the README says";
  EXPECT_EQ(Shell(command, log.parent_path().string()), 0) << command << "\n" << StdErr();
  EXPECT_EQ(StdOut(), promised + "\n") << command;
}

// The main job, on the shipped example with the program already built: it says where its files
// went, what the run found and what orvmain's status means.
TEST_F(ReadmeExamplesTest, TheMainJobPrintsWhatDifferedAndWhatItsStatusMeans) {
  const fs::path copy = FHome.Root() / "repository";
  fs::create_directories(copy / "scripts");
  fs::create_directories(copy / "examples");
  fs::copy_file("scripts/run", copy / "scripts" / "run");
  for (const char* file : {"Example.xlp", "source.xml", "target.xml"})
    fs::copy_file(fs::path("examples") / file, copy / "examples" / file);
  ASSERT_EQ(Shell("ORV_RUN_PROGRAM=" + test::ShellQuoted(ORV_ORVMAIN) + " bash scripts/run", copy.string()), 0)
      << StdOut() << StdErr();
  const std::string out = StdOut();
  for (const std::string& line :
       {"Synchronisation script: " + (copy / "out" / "example-sync.sql").string(),
        "HTML report: " + (copy / "out" / "example-report.html").string(),
        std::string("Compare Complete: Located 5 Objects, 5 Different and 0 Equal"),
        std::string("orvmain exit status 5: differences were found")})
    EXPECT_NE(out.find(line + "\n"), std::string::npos) << line << "\n" << out;
  EXPECT_NE(out.find("Run log (UTF-16"), std::string::npos) << out;

  // A run that fails says so with its status's meaning and its log.
  fs::remove(copy / "examples" / "target.xml");
  EXPECT_EQ(Shell("ORV_RUN_PROGRAM=" + test::ShellQuoted(ORV_ORVMAIN) + " bash scripts/run", copy.string()), 1);
  EXPECT_NE(StdErr().find("orvmain exit status 2: a project could not be processed"), std::string::npos)
      << StdErr();
  EXPECT_NE(StdErr().find("not written: the synchronisation script"), std::string::npos) << StdErr();
}

} // namespace
} // namespace orv
