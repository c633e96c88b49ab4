// orvmain started where a display is set but nobody serves it (a stale DISPLAY of an SSH
// session, a Wayland socket that is gone, a Qt platform that is not installed): a start that
// would open the window says why and exits 2, as it does with no display at all, and a start
// with projects runs them unattended. Qt never aborts the process.

#include "core/settings_env.h"
#include "model/snapshot_connection.h"
#include "project/base_project.h"
#include "project/project_classes.h"
#include "project/schema_compare_project.h"
#include "support/file_text.h"
#include "support/run_orvmain.h"
#include "support/settings_home_test.h"
#include "support/unserved_display.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace orv {
namespace {

class UnservedDisplayTest : public test::TSettingsHomeTest {
protected:
  void SetUp() override {
    RegisterSettingsClasses();
    RegisterProjectClasses();
    FHome.Set("XDG_RUNTIME_DIR", (FHome.Root() / "run").string());
    fs::create_directories(FHome.Root() / "run");
    ASSERT_NO_FATAL_FAILURE(LoadHomeSettings());
    FManager->Preferences()->LarchFolders()->ProjectFolder = FProjects;
  }

  /// A schema comparison of the two example snapshots, which differ.
  std::string SaveSnapshotProject() {
    std::unique_ptr<TBaseProject> p;
    TBaseProject::CreateProject(TProjectType::ptSchemaCompare, p, FManager->Preferences());
    auto* project = static_cast<TSchemaCompareProject*>(p.get());
    project->SetProjectName("Snapshots");
    project->SetFilePath(FProjects);
    project->SetSourceType("TSnapshotConnection");
    project->SetTargetType("TSnapshotConnection");
    static_cast<TSnapshotConnection*>(project->SourceConnection())->Filename = fs::absolute("examples/source.xml");
    static_cast<TSnapshotConnection*>(project->TargetConnection())->Filename = fs::absolute("examples/target.xml");
    project->CreateOptions();
    EXPECT_TRUE(project->SaveProject(false)) << project->ProcessError();
    return project->FullFileName();
  }

  /// orvmain's status with Args in the test's home and Variables, and no other display
  /// variable; what it wrote in Output.
  int Run(const std::vector<std::string>& Args, const std::vector<std::string>& Variables, std::string& Output) {
    std::vector<std::string> env{"PATH=/usr/bin:/bin"};
    for (const auto& [name, value] : HomeVariables())
      env.push_back(name + "=" + value);
    env.insert(env.end(), Variables.begin(), Variables.end());
    const fs::path out = FHome.Root() / "output.txt";
    const int status = test::WaitStatus(test::StartOrvmain(Args, env, out));
    Output = test::ReadText(out);
    return status;
  }
};

} // namespace

TEST_F(UnservedDisplayTest, AStartThatWouldOpenTheWindowSaysWhyAndExitsTwo) {
  const std::string project = SaveSnapshotProject();
  for (const test::TUnservedDisplay& display : test::UnservedDisplays((FHome.Root() / "run").string())) {
    SCOPED_TRACE(display.Name);
    std::string out;
    EXPECT_EQ(Run({}, display.Variables, out), 2) << out;
    EXPECT_NE(out.find("orvmain: no project given, and "), std::string::npos) << out;
    EXPECT_NE(out.find(display.Says), std::string::npos) << out;
    EXPECT_NE(out.find(" for the window; run projects with /Q (see orvmain --help)\n"), std::string::npos) << out;
    // Projects without /Q run unattended, as they do with no display; /Q never asks for one.
    EXPECT_EQ(Run({project}, display.Variables, out), 5) << out;
    EXPECT_EQ(Run({"/Q:2", project}, display.Variables, out), 5) << out;
    EXPECT_EQ(out.find("qt."), std::string::npos) << out;
  }
}

// A server that takes the connection and hangs up passes the check before the start: Qt's own
// failure as the application starts is then the message, still with exit status 2.
TEST_F(UnservedDisplayTest, AServerThatHangsUpEndsTheStartWithAMessage) {
  test::THangUpXServer server;
  if (server.Display().empty())
    GTEST_SKIP() << "no loopback port for the X server stand-in";
  std::string out;
  EXPECT_EQ(Run({}, {"DISPLAY=" + server.Display()}, out), 2) << out;
  EXPECT_NE(out.find("orvmain: the window could not start ("), std::string::npos) << out;
  EXPECT_NE(out.find("); run projects with /Q (see orvmain --help)\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("Aborted"), std::string::npos) << out;
}

} // namespace orv
