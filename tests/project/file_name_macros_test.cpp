/*
 * Checks how a project turns patterns with percent macros into file names, and how text is made
 * fit to be one. The tests fill a project with a name, servers and databases, expand patterns
 * through it and compare the result with the exact text expected. Folder macros insert whole
 * paths, whereas names, servers and databases are stripped of separators first. Further tests
 * cover the log name built from such a pattern, the length limit and a real save under a very long
 * name.
 */
#include "project_test_support.h"

#include "project/schema_compare_project.h"
#include "project/view_projects.h"

#include "model/sql_connection.h"

#include <gtest/gtest.h>

#include <regex>

namespace orv {
namespace {

// FProjects ends in a slash, so expected paths are formed by plain joining.
class FileNameMacrosTest : public test::TProjectFolderTest {};

TEST_F(FileNameMacrosTest, MacrosExpand) {
  TSchemaCompareProject project(nullptr, Prefs());
  // This folder depends on the machine, so the %o case works out its expectation: a slash is added
  // unless the folder is empty or already ends in one.
  const std::string docs = Prefs()->Suggested().MyDocFolder;
  struct TCase {
    const char* Pattern;
    std::string Expected;
  };
  std::vector<TCase> cases = {
      {"", "SQLLarchLog_"},
      {"%p.log", "%p.log"}, // never named: no file name yet
      {"%A-%b", "NoServer_NoDB-NoServer_NoDB"},
      {"%f\\out.sql", FProjects + "out.sql"},
      {"%fout.sql", FProjects + "out.sql"},
      {"%f/out.sql", FProjects + "/out.sql"},
      {"%f\\a %f", FProjects + "a %f"},                         // only the pairs with a separator
      {"%t%r", FProjects + "Script/" + FProjects + "Reports/"}, // inserted text is not protected
      {"%o", docs.empty() || docs.back() == '/' ? docs : docs + "/"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Pattern);
    EXPECT_EQ(project.GenerateFilename(c.Pattern, nullptr, false, false), c.Expected);
  }
  // The project is named only after the table has run, because its "%p.log" case needs a project
  // without a name.
  project.SetProjectName("Sales");
  project.SetSourceType("TSQLConnection");
  project.SourceConnection()->SetDatabase(" orders ");
  project.SetTargetType("TSQLConnection");
  project.TargetConnection()->SetServerName(" host\\inst ");
  // The backslash of a server's instance name would be a folder separator in a file name.
  EXPECT_EQ(project.GenerateFilename("%P_%a_%b", nullptr, false, false), "Sales__orders_hostinst");
  // Without a completion step %1 takes the project's own number; with one, the step's.
  EXPECT_EQ(project.GenerateFilename("%1", nullptr, false, false), project.LogRandom());
  TCompleteItem* step = project.OnCompletion()->Add();
  EXPECT_EQ(project.GenerateFilename("%1", step, false, false), std::to_string(step->RandomNum()));
  // Only the shape can be checked, as the clock moves. The colons also show that literal pattern
  // text is kept as typed.
  const std::string stamp = project.GenerateFilename("%y-%m-%d %h:%n:%s.%z", nullptr, false, false);
  EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})")))
      << stamp;

  TSchemaViewProject orphan(nullptr, nullptr);
  EXPECT_THROW(orphan.GenerateFilename("x", nullptr, false, false), std::runtime_error);
}

TEST_F(FileNameMacrosTest, LogFileNames) {
  struct TCase {
    const char* ProjectName;
    const char* CompletionLog;
    std::string Expected;
  };
  // Without a completion pattern the name is "SQLLarchLog_" plus the cleaned project name. The
  // script folder is put in front unless the pattern brings it, as "%t\\kept.txt" does, and ".log"
  // is added only where no extension is found.
  const std::vector<TCase> cases = {
      {"A/B", "", FProjects + "Script/SQLLarchLog_AB.log"},
      {"v1.5", "", FProjects + "Script/SQLLarchLog_v1.5"}, // the dot starts an extension
      {"Named", "%p_run", FProjects + "Script/Named_run.log"},
      {"Kept", "%t\\kept.txt", FProjects + "Script/kept.txt"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.ProjectName);
    // Each case needs a fresh project, since a log name once worked out outlives a rename.
    TSchemaViewProject project(nullptr, Prefs());
    project.SetProjectName(c.ProjectName);
    project.OnCompletion()->LogFileName = c.CompletionLog;
    EXPECT_EQ(project.LogFileName(), c.Expected);
    project.SetProjectName("Other");
    EXPECT_EQ(project.LogFileName(), c.Expected) << "worked out once per project object";
  }
}

TEST_F(FileNameMacrosTest, MakeValidFileName) {
  struct TCase {
    std::string Source;
    bool AllowPath, RemoveDots;
    std::string Expected;
  };
  // The limit is 254 characters: 253 letters plus one two-byte letter pass, making 255 bytes.
  const std::vector<TCase> cases = {
      {"a<b>c|d\"e/f*g?h", false, false, "abcdefgh"},
      {"C:\\x.y", false, false, "Cx.y"},
      {"C:\\x.y", true, false, "C:\\x.y"},
      {"C:\\x.y", true, true, "C:\\xy"},
      {"line\nbreak\ttab", false, false, "linebreaktab"},
      {std::string(300, 'n'), false, false, std::string(254, 'n')},
      {std::string(253, 'a') + "\xC3\xA9\xC3\xA9", false, false,
       std::string(253, 'a') + "\xC3\xA9"}, // characters, not bytes, and never half of one
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Source.substr(0, 20));
    EXPECT_EQ(MakeValidFileName(c.Source, c.AllowPath, c.RemoveDots), c.Expected);
  }
}

// A long project name must still give a file that can be written: name plus ".xlp" fits one
// directory entry.
TEST_F(FileNameMacrosTest, LongProjectNamesStillSave) {
  TSchemaViewProject project(nullptr, Prefs());
  project.SetFilePath(FProjects);
  project.SetProjectName(std::string(300, 'x'));
  // The 4 is the length of ".xlp".
  EXPECT_LE(project.Filename().size() + 4, 255u);
  EXPECT_TRUE(project.SaveProject(false)) << project.ProcessError();
}

// A name, a server or a database inserted by a macro cannot steer the file out of its folder,
// and what it brings in is not expanded again.
TEST_F(FileNameMacrosTest, InsertedValuesStayInsideOneFileNameAndAreNotExpandedAgain) {
  struct TCase {
    const char* ProjectName;
    const char* Server;
    const char* Database;
    const char* Pattern;
    std::string Expected;
  };
  // Dots survive beside other text, so "../../x" becomes "....x", but a value of dots alone would
  // name a folder, so ".." becomes "__".
  const std::vector<TCase> cases = {
      {"../../x", "s", "", "%f%p.log", FProjects + "....x.log"},
      {"..", "s", "", "%f\\%p\\a.log", FProjects + "__\\a.log"},
      {".", "s", "", "%f%p", FProjects + "_"},
      {"a/b\\c:d", "s", "", "%r%p.txt", FProjects + "Reports/abcd.txt"},
      {"/etc/passwd", "s", "", "%t%p", FProjects + "Script/etcpasswd"},
      {"P", "../../srv", "db/../..", "%f%a.sql", FProjects + "....srv_db.....sql"},
      {"P", "..", "", "%f%a", FProjects + "__"},
      {"%d%m%y", "s", "", "%p.log", "%d%m%y.log"},
      {"%f%t", "%p", "%1", "%p-%a", "%f%t-%p_%1"},
      {"%P%A", "s", "", "x%Px", "x%P%Ax"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.ProjectName) + " " + c.Pattern);
    TSchemaCompareProject project(nullptr, Prefs());
    project.SetProjectName(c.ProjectName);
    project.SetSourceType("TSQLConnection");
    project.SourceConnection()->SetServerName(c.Server);
    project.SourceConnection()->SetDatabase(c.Database);
    const std::string name = project.GenerateFilename(c.Pattern, nullptr, false, false);
    EXPECT_EQ(name, c.Expected);
  }
}

} // namespace
} // namespace orv
