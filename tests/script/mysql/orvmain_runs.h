#pragma once
// Projects of MariaDB pairs run through orvmain as a user runs them, in a folder of the
// test's own: saved with On Completion steps, run unattended, their logs read back, and a
// snapshot compared with a database in this process.

#include "mysql_client.h"
#include "mysql_round_trip.h"

#include "compare/compare_engine.h"
#include "core/log_file.h"
#include "loader/snapshot_load.h"
#include "model/on_completion.h"
#include "model/snapshot_connection.h"

#include "../../core/temp_folder.h"
#include "support/home_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orv::test {

/// Projects run through orvmain, in a folder of the test's own.
class TOrvmainRuns {
protected:
  /// Options of every project of the test (orvmain's and the checks').
  std::function<void(TOptions&)> FOptions;

  /// A project of the pair with On Completion steps, saved into the test's folder.
  std::string SaveProject(const std::string& Name, TBaseConnection* Source,
                          const TMySQLTestDatabase& Target,
                          const std::vector<std::pair<TCompAction, std::filesystem::path>>& Steps) {
    return SaveProject(Name, Source, Target.Connection().get(), Steps);
  }

  /// The same with any target connection: a live database or a snapshot.
  std::string SaveProject(const std::string& Name, TBaseConnection* Source, TBaseConnection* Target,
                          const std::vector<std::pair<TCompAction, std::filesystem::path>>& Steps) {
    auto project = MySQLScriptProject();
    if (FOptions)
      FOptions(*project->Options());
    project->SetProjectName(Name);
    project->SetFilePath((FFolder.Path() / "").string());
    if (dynamic_cast<TSnapshotConnection*>(Source))
      project->SetSourceType("TSnapshotConnection");
    if (dynamic_cast<TSnapshotConnection*>(Target))
      project->SetTargetType("TSnapshotConnection");
    project->SourceConnection()->Assign(Source);
    project->TargetConnection()->Assign(Target);
    project->OnCompletion()->Active = !Steps.empty();
    for (const auto& [action, file] : Steps) {
      TCompleteItem& step = *project->OnCompletion()->Add();
      step.SetAnAction(action);
      step.ItemName = file.string();
    }
    EXPECT_TRUE(project->SaveProject(false)) << project->ProcessError();
    return project->FullFileName();
  }

  /// The example project with its options, comparing Source with the live Target and no
  /// On Completion steps; saved into the test's folder.
  std::string SaveExampleCheck(const std::string& Name, const std::filesystem::path& Source,
                               const TMySQLTestDatabase& Target) {
    std::unique_ptr<TBaseProject> loaded;
    TBaseProject::CreateAndLoadProject(std::filesystem::absolute("examples/Example.xlp").string(),
                                       TProjectType::ptSchemaCompare, loaded, nullptr);
    auto* project = dynamic_cast<TSchemaCompareProject*>(loaded.get());
    EXPECT_TRUE(project) << "examples/Example.xlp does not load";
    if (!project)
      return {};
    project->SetProjectName(Name);
    project->SetFilePath((FFolder.Path() / "").string());
    static_cast<TSnapshotConnection*>(project->SourceConnection())->Filename = Source.string();
    project->SetTargetType("TMySQLConnection");
    project->TargetConnection()->Assign(Target.Connection().get());
    project->OnCompletion()->Clear();
    project->OnCompletion()->Active = false;
    EXPECT_TRUE(project->SaveProject(false)) << project->ProcessError();
    return project->FullFileName();
  }

  /// The differences between a snapshot and the database, compared in this process with the
  /// example project's options.
  std::string SnapshotDifferences(const std::filesystem::path& Snapshot, const TMySQLTestDatabase& Db) {
    std::unique_ptr<TBaseProject> loaded;
    TBaseProject::CreateAndLoadProject(std::filesystem::absolute("examples/Example.xlp").string(),
                                       TProjectType::ptSchemaCompare, loaded, nullptr);
    auto* project = dynamic_cast<TSchemaCompareProject*>(loaded.get());
    if (!project)
      return "examples/Example.xlp does not load";
    TSnapshotConnection connection;
    connection.Filename = Snapshot.string();
    connection.SetLoadType(TLoadType::ltMySQL);
    TSnapshotLoad load(nullptr);
    load.LoadOptions = project->Options();
    if (!load.OpenConnection(&connection) || !load.LoadSchema())
      return "snapshot load failed: " + load.ErrorMsg();
    std::unique_ptr<TSchema> target = LoadMySQL(Db, *project->Options());
    if (!target)
      return "load failed";
    project->SetSourceSchema(load.TakeSchema(), false);
    project->SetTargetSchema(std::move(target), false);
    TCompareEngine engine(project);
    if (!engine.CompareSchemas())
      return "compare failed: " + engine.ErrorMsg();
    return DifferenceText(*engine.CompareResults());
  }

  /// orvmain's exit status for the project, run unattended.
  int RunProject(const std::string& File) {
    const int status = RunOrvmain(FFolder / "orv", {"/Q:2", File});
    EXPECT_TRUE(status == 0 || status == 5) << "orvmain exit status " << status << "\n"
                                            << ReadFileText(FFolder / "orv" / "stderr.txt");
    return status;
  }

  /// Every log orvmain wrote for the project Name.
  std::string ProjectLog(const std::string& Name) {
    return ProjectLogUnder(FFolder.Path(), Name) + ReadFileText(FFolder / "orv" / "stdout.txt");
  }

  TTempFolder FFolder;
};

} // namespace orv::test
