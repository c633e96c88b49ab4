// The deployment log a script run writes into the project's log file: its closing block per
// error count and error-file setting, fed through the runner's feed for executors.

#include "exec/std_data_display.h"

#include "core/log_file.h"
#include "model/model_classes.h"
#include "model/on_completion.h"
#include "project/options.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "project_test_support.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orv {
namespace {

namespace fs = std::filesystem;

struct TNoService : TInteractService {
  void Interact(int, const TBaseConnection&, const std::string&, TInteractCallback) override {}
};

struct TFilterView : TRunViewObserver {
  bool OnlyErrors = false;
  std::vector<std::string>* Toasts = nullptr;
  bool OnlyErrorsShown() const override { return OnlyErrors; }
  void ShowToast(const std::string& Text) override { Toasts->push_back(Text); }
  std::vector<std::string> Labels;
  void ErrorLabelChanged(const std::string& Text) override { Labels.push_back(Text); }
};

class DeploymentLogTest : public test::TProjectFolderTest {
protected:
  void SetUp() override {
    TProjectFolderTest::SetUp();
    RegisterModelClasses();
    project = std::make_unique<TSchemaCompareProject>(nullptr, Prefs());
    project->SetProjectName("deploy");
    project->SetSourceType("TSQLConnection");
    project->SetTargetType("TSQLConnection");
    project->CreateOptions();
    project->OnCompletion()->ActiveLog = true;
    item.ProjectName = "deploy";
  }

  /// Runs a feed of Errors errors, each after a printed message, and returns the log's text.
  std::string RunWithErrors(int Errors, int LogScriptErrors, bool OnlyErrors) {
    project->Options()->GetScriptOptions()->LogScriptErrors = LogScriptErrors;
    project->Options()->GetScriptOptions()->StopOnErrors = 0;
    TNoService service;
    TFilterView view;
    view.OnlyErrors = OnlyErrors;
    view.Toasts = &toasts;
    TStdDataDisplay display(&item, service, &view);
    display.BeginProcessedScriptExecution(project.get());
    for (int error = 1; error <= Errors; ++error) {
      display.AddProcessedScriptMessage("step " + std::to_string(error), false, error * 10);
      display.AddProcessedScriptMessage("failure " + std::to_string(error), true, error * 10 + 1);
    }
    display.EndProcessedScriptExecution();
    error_file = display.ErrorFile();
    labels = view.Labels;
    return ReadLogFile(project->LogFileName());
  }

  std::unique_ptr<TSchemaCompareProject> project;
  TProjectListItem item;
  fs::path error_file;
  std::vector<std::string> toasts;
  std::vector<std::string> labels;
};

// With the error file switched off and few errors, the log holds the result view's rows as
// the view shows them (the message, then its script position in brackets), as "Only Errors"
// stands.
TEST_F(DeploymentLogTest, FewErrorsWithoutAnErrorFileListTheResultViewsRows) {
  const std::string all = RunWithErrors(2, /*LogScriptErrors=*/0, /*OnlyErrors=*/false);
  EXPECT_NE(all.find("2 Errors occurred during deployment\r\n"
                     "Logging Script Errors switched off (see project options/script)\r\n"
                     "Less than 10 errors and they are included the results below...\r\n"
                     "step 1 (10),\r\nfailure 1 (11),\r\nstep 2 (20),\r\nfailure 2 (21),\r\n"
                     "*** Script completed with 2 errors in "),
            std::string::npos)
      << all;
  EXPECT_TRUE(error_file.empty()) << "no error file asked for";
  EXPECT_EQ(labels, (std::vector<std::string>{"Zero Errors", "1 Error", "2 Errors", "2 Errors"}));

  fs::remove(project->LogFileName());
  const std::string errors_only = RunWithErrors(2, 0, /*OnlyErrors=*/true);
  EXPECT_NE(errors_only.find("below...\r\nfailure 1 (11),\r\nfailure 2 (21),\r\n"
                             "*** Script completed with 2 errors in "),
            std::string::npos)
      << errors_only;
}

// Ten errors or more do not fit the log: it names the error file, which then exists.
TEST_F(DeploymentLogTest, ManyErrorsWithoutAnErrorFileNameTheFileThatHoldsThem) {
  const std::string log = RunWithErrors(10, /*LogScriptErrors=*/0, false);
  ASSERT_FALSE(error_file.empty());
  EXPECT_EQ(error_file.filename(), "deploy_larchlog.txt");
  EXPECT_TRUE(fs::exists(error_file));
  EXPECT_NE(log.find("Logging Script Errors switched off (see project options/script)\r\n"
                     "See " + error_file.string() + " for script errors\r\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("Less than 10"), std::string::npos);
  // The saved form of the result list: its header, then the error records with their lines.
  const std::string saved = test::ReadText(error_file);
  EXPECT_EQ(saved.rfind("Results \r\nfailure 1 (11)\r\nfailure 2 (21)\r\n", 0), 0u) << saved;
  EXPECT_EQ(saved.find("step 1"), std::string::npos) << "error records only";
  EXPECT_EQ(toasts, std::vector<std::string>{"Saved " + error_file.string()});
}

// With the error file switched on the log gives the count alone; no errors give their line.
TEST_F(DeploymentLogTest, AnErrorFileLeavesTheCountAloneAndNoErrorsSayItsSo) {
  const std::string log = RunWithErrors(3, /*LogScriptErrors=*/1, false);
  EXPECT_NE(log.find("3 Errors occurred during deployment\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Logging Script Errors"), std::string::npos);
  EXPECT_EQ(log.find("See "), std::string::npos);
  EXPECT_TRUE(fs::exists(error_file));

  fs::remove(project->LogFileName());
  const std::string clean = RunWithErrors(0, 1, false);
  EXPECT_NE(clean.find("Completed Deployment Script at "), std::string::npos) << clean;
  EXPECT_NE(clean.find("No Errors occurred during deployment\r\n"), std::string::npos) << clean;
}

} // namespace
} // namespace orv
