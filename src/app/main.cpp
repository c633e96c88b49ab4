// orvmain: the main program. Until the comparison engine and the command line of projects
// exist, it runs the engine's path that is built: both sides of a comparison load from
// snapshot files through the same side-of-comparison driver a project run uses, and a load
// summary is written.

#include "app/app_services.h"
#include "app/version.h"
#include "compare/compare_services.h"
#include "core/alert_list.h"
#include "core/base_list.h"
#include "core/cmd_line_data.h"
#include "loader/mysql/mysql_loader_registration.h"
#include "loader/postgres/pg_load.h"
#include "loader/server.h"
#include "mapping/mapping_services.h"
#include "model/base_schema.h"
#include "model/model_classes.h"
#include "model/snapshot_connection.h"
#include "platform/safe_file.h"
#include "project/option_classes.h"
#include "project/options.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TSideResult {
  std::unique_ptr<orv::TSchema> Schema;
  std::string Error;
  /// What the side knows beyond the fixed text of its failure.
  std::vector<std::string> Details;
};

TSideResult LoadSide(const std::string& File, orv::TConnectSide Side) {
  orv::TSnapshotConnection connection;
  connection.Filename = File;
  orv::TOptions options;
  orv::TServer server(&connection, Side, nullptr, &options);
  TSideResult result;
  server.OnCallback = [&](int, orv::TCUAction, orv::TConnectSide, void* Data,
                          const orv::TBaseProject*, orv::TStatusResult Status, bool&) {
    if (Status == orv::TStatusResult::srLoadDone || Status == orv::TStatusResult::srLoadDoneNoDep)
      return;
    if (Status == orv::TStatusResult::srCmdFail || Status == orv::TStatusResult::srCmdFailErr)
      result.Error = *static_cast<std::string*>(Data);
  };
  server.LoadSchema(/*AsDataLoad=*/false);
  result.Schema = server.TakeSchema();
  for (int i = 0; i < server.Alerts().Count(); ++i)
    if (server.Alerts().Items(i)->Msg != result.Error)
      result.Details.push_back(server.Alerts().Items(i)->Msg);
  if (!result.Schema && result.Error.empty())
    result.Error = "the load of " + File + " was cancelled";
  return result;
}

std::string Summary(const char* Title, const std::string& File, const orv::TSchema& Schema) {
  std::string text = fmt::format("{}: {}\n", Title, File);
  for (const orv::TPropInfo* prop : Schema.ClassType().PublishedProperties()) {
    if (prop->Kind() != orv::TTypeKind::tkClass)
      continue;
    auto* list = dynamic_cast<orv::TBaseList*>(prop->GetObject(Schema));
    if (list && list->Count() > 0)
      text += fmt::format("  {:<24} {}\n", prop->Name(), list->Count());
  }
  text += fmt::format("  alerts                   {}\n", Schema.SchemaAlerts().Count());
  for (int i = 0; i < Schema.SchemaAlerts().Count(); ++i)
    text += fmt::format("    {}\n", Schema.SchemaAlerts().Items(i)->Msg);
  return text;
}

} // namespace

int main(int argc, char** argv) {
  std::printf("%s %s\n", orv::kProductName, orv::kProductVersion);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SOURCE_SNAPSHOT TARGET_SNAPSHOT [OUTPUT_FOLDER]\n", argv[0]);
    return orv::ProcessExitStatus(2);
  }
  orv::InstallMappingServices();
  orv::RegisterModelClasses();
  orv::RegisterOptionClasses();
  orv::RegisterMySQLLoader();
  orv::RegisterPostgreSQLLoader();
  orv::InstallCompareServices();
  orv::InstallAppServices();
  TSideResult source = LoadSide(argv[1], orv::TConnectSide::csiSource);
  TSideResult target = LoadSide(argv[2], orv::TConnectSide::csiTarget);
  for (const TSideResult* side : {&source, &target})
    if (!side->Error.empty()) {
      std::fprintf(stderr, "%s\n", side->Error.c_str());
      for (const std::string& detail : side->Details)
        std::fprintf(stderr, "  %s\n", detail.c_str());
      return orv::ProcessExitStatus(2);
    }
  std::string report = Summary("Source", argv[1], *source.Schema) +
                       Summary("Target", argv[2], *target.Schema);
  std::fputs(report.c_str(), stdout);
  if (argc > 3) {
    const std::filesystem::path folder = argv[3];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto file = folder / "load-summary.txt";
    try {
      orv::platform::WriteFileAtomic(file, report);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return orv::ProcessExitStatus(2);
    }
    std::printf("Load summary written to %s\n", file.string().c_str());
  }
  return 0;
}
