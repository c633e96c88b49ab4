// A data compare project of a 1,000,000-row table pair on the MariaDB test server (ORV_MY_*
// variables, as scripts/test sets them), run the two ways a user can run it:
//  - BM_CommandLine: orvmain's unattended run (/Q) of the saved project, compare and log;
//  - BM_WindowRefresh: the main window's data compare tab, from Refresh to its first painted
//    screen (the summary and the row grid of the table drawn), then the row grid scrolled to
//    its last row and drawn again.
// The window's figures stand beside the command line's (window_ratio); resident memory is
// read before and after each run (rss_*_MiB) to show it stays flat from run to run.
// The pair has ORV_TAB_BENCH_ROWS rows (default 1,000,000) with 1,000 updates, 1,000 inserts
// and 1,000 deletes (ORV_TAB_BENCH_EVERY=N: one row in N updated, one in N deleted, as many
// inserted). With ORV_TAB_BENCH_KEEP=1 the scratch databases keep a fixed name and stay
// for the next run; ORV_TAB_BENCH_ITERATIONS sets the runs of each way (3), best_s and
// best_ratio their best. Offscreen unless another platform is set. Without a server nothing is
// measured and the program says so.
#include "../support/mysql_bench_server.h"
#include "app/cmd_line_parse.h"
#include "app/cmd_line_runner.h"
#include "app/run_services.h"
#include "app/tab_model.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/settings_env.h"
#include "db/connection_factory.h"
#include "model/link_settings.h"
#include "project/data_compare_project.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "ui/base/larch_application.h"
#include "ui/base/ui_resources.h"
#include "ui/data/data_cmp.h"
#include "ui/data/data_compare.h"
#include "ui/shell/master_form.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QPixmap>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeView>
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace orv {
namespace {

std::string EnvText(const char* Name) {
  const char* value = std::getenv(Name);
  return value ? std::string(value) : std::string();
}

int64_t BenchRows() {
  const std::string rows = EnvText("ORV_TAB_BENCH_ROWS");
  return rows.empty() ? 1000000 : std::atoll(rows.c_str());
}

bool KeepDatabases() { return EnvText("ORV_TAB_BENCH_KEEP") == "1"; }

/// One row in this many differs on each side (updated, deleted; as many inserted).
int64_t DiffEvery() {
  const std::string every = EnvText("ORV_TAB_BENCH_EVERY");
  return every.empty() || std::atoll(every.c_str()) < 2 ? 1000 : std::atoll(every.c_str());
}

double CurrentMiB() {
  std::ifstream status("/proc/self/statm");
  long pages = 0, resident = 0;
  status >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

double Seconds(std::chrono::steady_clock::time_point Since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Since).count();
}

bench::TMySQLBenchServer g_server;

db::TDbConnectParams Params(const std::string& Database) { return g_server.Params(Database); }

void Exec(const std::string& Database, const std::string& Sql) {
  auto connection = db::CreateConnection(db::TDbProvider::dpMySQL);
  connection->Open(Params(Database));
  connection->ExecSQL(Sql);
}

std::string ScratchName(const char* Side) {
  return KeepDatabases() ? fmt::format("orv_tabbench_{}_keep_{}_{}", Side, BenchRows(), DiffEvery())
                         : fmt::format("orv_tabbench_{}_{}", Side, ::getpid());
}

bool Seeded(const std::string& Database) {
  if (!KeepDatabases())
    return false;
  try {
    auto connection = db::CreateConnection(db::TDbProvider::dpMySQL);
    connection->Open(Params(Database));
    auto query = connection->CreateQuery();
    query->SetSQL("select count(*) from bench_rows");
    query->Open();
    return !query->Eof() && query->AsInt64(0) > 0;
  } catch (const std::exception&) {
    return false;
  }
}

void Seed(const std::string& Source, const std::string& Target) {
  if (Seeded(Source) && Seeded(Target))
    return;
  const int64_t rows = BenchRows();
  for (const std::string& name : {Source, Target}) {
    Exec("", "drop database if exists " + name);
    Exec("", "create database " + name);
  }
  const char* kTable = "create table bench_rows (id bigint primary key, amount integer, customer varchar(40), "
                       "price decimal(12,2), at datetime(6))";
  Exec(Source, kTable);
  Exec(Target, kTable);
  Exec(Source, fmt::format("insert into bench_rows select seq, seq % 1000, concat('customer ', seq % 9973), "
                           "seq * 0.25, timestamp'2024-01-01 00:00:00' + interval seq second from seq_1_to_{}",
                           rows));
  Exec(Target, fmt::format("insert into bench_rows select * from {}.bench_rows", Source));
  const int64_t every = DiffEvery();
  Exec(Target, fmt::format("delete from bench_rows where id % {} = 7", every));
  Exec(Target, fmt::format("insert into bench_rows select {} + seq, 1, 'new', 1, timestamp'2030-01-01 00:00:00' "
                           "from seq_1_to_{}",
                           rows, std::max<int64_t>(1, rows / every)));
  Exec(Target, fmt::format("update bench_rows set amount = amount + 1 where id % {} = {}", every, every / 2));
}

/// The home, settings and saved project both ways of running share.
struct TBenchHome {
  test::TSettingsHome Home;
  std::string Projects;
  std::unique_ptr<TLarchCoreSettings> Core;
  std::unique_ptr<TManagePreferences> Manager;
  std::string File;
  std::string Source = ScratchName("src"), Target = ScratchName("tgt");

  TBenchHome() {
    Projects = Home.SuggestedProjectFolder();
    std::filesystem::create_directories(Projects);
    Core = std::make_unique<TLarchCoreSettings>("", "orvmain", Home.Env());
    Core->UpdateProjectFolder(Projects);
    Manager = std::make_unique<TManagePreferences>(*Core);
    if (!Manager->LoadSettings(Projects))
      throw std::runtime_error("the settings did not load");
    Seed(Source, Target);
    std::unique_ptr<TBaseProject> made;
    TBaseProject::CreateProject(TProjectType::ptDataCompare, made, Manager->Preferences());
    auto* project = static_cast<TDataCompareProject*>(made.get());
    project->SetProjectName("TabBench");
    project->SetFilePath(Projects);
    project->SetSourceType("TMySQLConnection");
    project->SetTargetType("TMySQLConnection");
    const std::pair<TBaseConnection*, std::string> sides[] = {{project->SourceConnection(), Source},
                                                              {project->TargetConnection(), Target}};
    for (const auto& [side, database] : sides) {
      side->SetServerName(g_server.Host);
      dynamic_cast<TLinkSettings&>(*side).Port = g_server.Port;
      side->SetUserName(g_server.User);
      side->SetDatabase(database);
      side->SetSavePassword(true);
      side->SetPassword(g_server.Password);
    }
    project->CreateOptions();
    project->SetUpdateMode(1);
    if (!project->SaveProject(false))
      throw std::runtime_error("the project did not save: " + project->ProcessError());
    File = project->FullFileName();
  }
  ~TBenchHome() {
    if (KeepDatabases())
      return;
    try {
      Exec("", "drop database if exists " + Source);
      Exec("", "drop database if exists " + Target);
    } catch (const std::exception&) {
      // A scratch database left behind is only space; the figures stand.
    }
  }
};

TBenchHome* g_home = nullptr;
double g_command_line_seconds = 0;
/// The best run of each way: on a machine others load too, the runs they disturbed least.
double g_command_line_best = 0;

int Iterations() {
  const std::string count = EnvText("ORV_TAB_BENCH_ITERATIONS");
  return count.empty() || std::atoi(count.c_str()) < 1 ? 3 : std::atoi(count.c_str());
}

void BM_CommandLine(benchmark::State& State) {
  double before = CurrentMiB();
  for (auto _ : State) {
    TCmdLineData data;
    ParseCmdLine({"/Q", g_home->File}, data);
    const auto start = std::chrono::steady_clock::now();
    TCmdLineRunner runner(data, *g_home->Manager);
    runner.HandleCmdLine();
    const double took = Seconds(start);
    State.SetIterationTime(took);
    g_command_line_seconds = took;
    g_command_line_best = g_command_line_best > 0 ? std::min(g_command_line_best, took) : took;
    if (data.ExitErrorCode != kExitDifferencesFound)
      State.SkipWithError(fmt::format("the run ended with {}", data.ExitErrorCode).c_str());
  }
  State.counters["rows"] = static_cast<double>(BenchRows());
  State.counters["best_s"] = g_command_line_best;
  State.counters["rss_before_MiB"] = before;
  State.counters["rss_after_MiB"] = CurrentMiB();
}

void Pump(TMainThreadQueue& Queue) {
  Queue.WaitAndProcess(5);
  QCoreApplication::processEvents();
}

void BM_WindowRefresh(benchmark::State& State) {
  TMainThreadQueue queue;
  TCmdLineData cmd;
  ui::TMasterServices services;
  services.Preferences = g_home->Manager.get();
  services.Queue = &queue;
  services.Terminate = [](int) {};
  auto master = std::make_unique<ui::TfMainWindow>(&cmd, std::move(services));
  master->resize(1400, 900);
  master->show();
  for (int i = 0; i < 5; ++i)
    Pump(queue);
  TProjectListItem* entry = master->ProjectFiles()->ProjectList()->Add();
  entry->ProjectName = "TabBench";
  entry->ProjectFilename = g_home->File;
  entry->ProjectType = TProjectType::ptDataCompare;
  entry->SetAskSrcPassword(false);
  entry->SetAskTgtPassword(false);
  // The first run opens the tab; every measured one is its Refresh.
  TTabItem* tab = master->Tabs()->RunProjectTab(*entry, false);
  auto* form = tab ? dynamic_cast<ui::TfDataCompare*>(tab->Form.get()) : nullptr;
  if (!form) {
    State.SkipWithError("no data compare tab");
    return;
  }
  const auto deadline = [] { return std::chrono::steady_clock::now() + std::chrono::minutes(5); };
  const auto opened = std::chrono::steady_clock::now();
  for (auto until = deadline(); (form->IsPending() || !form->RowGrid()) && std::chrono::steady_clock::now() < until;)
    Pump(queue);
  (void)master->grab();
  const double first_run = Seconds(opened);
  double first_screen = 0, last_row = 0, results = 0, best = 0, refresh_call = 0, before = CurrentMiB(), after = before;
  int64_t grid_rows = 0;
  const double at_first_refresh = CurrentMiB();
  for (auto _ : State) {
    before = CurrentMiB();
    const auto start = std::chrono::steady_clock::now();
    form->Refresh();
    refresh_call = Seconds(start);
    for (auto until = deadline(); form->IsPending() && std::chrono::steady_clock::now() < until;)
      Pump(queue);
    results = Seconds(start);
    for (auto until = deadline(); !form->RowGrid() && std::chrono::steady_clock::now() < until;)
      Pump(queue);
    QPixmap screen = master->grab();
    first_screen = Seconds(start);
    const auto scroll = std::chrono::steady_clock::now();
    if (ui::TfDataCmp* grid = form->RowGrid()) {
      grid_rows = grid->Model()->rowCount();
      grid->Tree()->scrollToBottom();
      Pump(queue);
      screen = master->grab();
    }
    last_row = Seconds(scroll);
    State.SetIterationTime(first_screen + last_row);
    best = best > 0 ? std::min(best, first_screen + last_row) : first_screen + last_row;
    after = CurrentMiB();
  }
  State.counters["rows"] = static_cast<double>(BenchRows());
  State.counters["grid_rows"] = static_cast<double>(grid_rows);
  State.counters["first_run_s"] = first_run;
  State.counters["first_screen_s"] = first_screen;
  State.counters["results_s"] = results;
  State.counters["refresh_call_s"] = refresh_call;
  State.counters["scroll_to_last_s"] = last_row;
  State.counters["command_line_s"] = g_command_line_seconds;
  State.counters["best_s"] = best;
  State.counters["best_ratio"] = g_command_line_best > 0 ? best / g_command_line_best : 0;
  State.counters["window_ratio"] = g_command_line_seconds > 0 ? (first_screen + last_row) / g_command_line_seconds : 0;
  // Resident memory before the first measured Refresh, before the last and after it: flat
  // when the last two stay near the first.
  State.counters["rss_first_MiB"] = at_first_refresh;
  State.counters["rss_before_MiB"] = before;
  State.counters["rss_after_MiB"] = after;
  master.reset();
  Pump(queue);
}

} // namespace
} // namespace orv

int main(int argc, char** argv) {
  using namespace orv;
  benchmark::Initialize(&argc, argv);
  g_server = bench::TMySQLBenchServer::FromEnvironment();
  if (!g_server.Usable()) {
    std::printf("data_tab_live_bench: no MariaDB server in ORV_MY_HOST, ORV_MY_PORT, ORV_MY_USER and "
                "ORV_MY_PASSWORD; nothing measured.\n");
    return 0;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ui::TLarchApplication app(argc, argv);
  ui::InitUiResources();
  InstallRunServices();
  int status = 0;
  try {
    TBenchHome home;
    g_home = &home;
    benchmark::RegisterBenchmark("BM_CommandLine", BM_CommandLine)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(Iterations());
    benchmark::RegisterBenchmark("BM_WindowRefresh", BM_WindowRefresh)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(Iterations());
    benchmark::RunSpecifiedBenchmarks();
    g_home = nullptr;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "data_tab_live_bench: %s\n", error.what());
    status = 1;
  }
  benchmark::Shutdown();
  return status;
}
