// A side whose dependency analysis fails still loads, tells the user why in its error text and
// leaves a diagnostic line naming the side, the schema class and the analysis's message.

#include "core/diagnostics.h"
#include "loader/server.h"
#include "loader/snapshot_load.h"
#include "model/snapshot_connection.h"
#include "model/sqlserver/sql_classes.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "model/model_classes.h"
#include "project/option_classes.h"
#include "project/options.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace orv {
namespace {

namespace fs = std::filesystem;

// Installed in place of the analysis for one load. It ignores its first three arguments; returning
// false is what sends the load down its failure path, and ErrMsg has to reach both the user's text
// and the diagnostic line unchanged.
bool FailingAnalysis(TSchema&, TOptions*, TBaseProject*, std::string& ErrMsg) {
  ErrMsg = "item stack out of step in dbo.v1";
  return false;
}

TEST(DependencyAnalysisFailureTest, LoadEndsWithoutDependenciesAndSaysWhy) {
  RegisterModelClasses();
  RegisterSQLServerClasses();
  RegisterOptionClasses();
  // The process id keeps test processes that run side by side out of each other's folder.
  const fs::path dir =
      fs::temp_directory_path() / ("orv-depfail-" + std::to_string(::getpid()));
  fs::create_directories(dir);

  TSQL2016Schema schema;
  auto table = std::make_unique<TSQL2016Table>();
  table->SetOwner("dbo");
  table->SetName("Orders");
  schema.Tables().Add(std::move(table));
  TSnapshotConnection saving;
  saving.SnapshotName = "snap";
  bool saved = false;
  const std::string message = SaveSnapshotFile(&schema, saving, dir.string(), saved);
  ASSERT_TRUE(saved) << message;

  // The hook is process-wide, so it is set after the last ASSERT that could leave the test early
  // and taken out again before the results are checked.
  SetDependencyAnalysis(&FailingAnalysis);
  // Lines left by earlier tests in this process could otherwise satisfy the search at the end.
  ClearDiagnostics();
  TSnapshotConnection connection;
  // The save runs first because the load opens whatever SnapshotName holds after it.
  connection.Filename = saving.SnapshotName;
  connection.SetLoadType(TLoadType::ltSQLServer);
  TOptions options;
  TServer side(&connection, TConnectSide::csiSource, nullptr, &options);
  // Starts as a failure, so a load that reports no end state cannot pass.
  TStatusResult done = TStatusResult::srCmdFail;
  side.OnCallback = [&](int, TCUAction, TConnectSide, TCommandData&, const TBaseProject*,
                        TStatusResult Status, bool&) {
    if (Status == TStatusResult::srLoadDone || Status == TStatusResult::srLoadDoneNoDep)
      done = Status;
  };
  side.LoadSchema(/*AsDataLoad=*/false);
  SetDependencyAnalysis(nullptr);
  fs::remove_all(dir);

  EXPECT_EQ(done, TStatusResult::srLoadDoneNoDep);
  EXPECT_EQ(side.ErrorMsg(),
            "Cannot load dependency details: item stack out of step in dbo.v1");
  bool found = false;
  for (const TDiagnosticLine& line : DiagnosticLines())
    if (line.Category == "dependency-analysis") {
      found = true;
      EXPECT_NE(line.Text.find(side.SideName()), std::string::npos) << line.Text;
      EXPECT_NE(line.Text.find("TSQL2016Schema"), std::string::npos) << line.Text;
      EXPECT_NE(line.Text.find("item stack out of step in dbo.v1"), std::string::npos) << line.Text;
    }
  EXPECT_TRUE(found);
}

} // namespace
} // namespace orv
