// Script files in a query tab of the schema view over a generated 200 MB script: the import
// (time until the first page shows, and until the store has structured the whole file), then
// edits at the top, middle and end, the save back over the source, and a run from disk. The
// run goes to a stand-in for the server that cuts the file into statements with the program's
// own splitter on a worker thread, as the interactive worker reads it, and reports the end.
// Offscreen unless another platform is set; ORV_BENCH_SCRIPT_MB replaces the size.
#include "ui/schema/script_files.h"

#include "core/main_thread_queue.h"
#include "exec/interact.h"
#include "model/mysql_connection.h"
#include "project/project_list.h"
#include "sqltext/script_exec.h"
#include "ui/schema/data_page.h"
#include "ui/schema/schema_details.h"
#include "ui/widgets/syn_edit.h"
#include "ui/widgets/tab_bar.h"

#include "../support/bench_script_file.h"
#include "../support/peak_memory.h"
#include "../support/qt_bench_main.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using orv::bench::TBenchScriptFile;
using TClock = std::chrono::steady_clock;

const TBenchScriptFile& ScriptFile() {
  static const TBenchScriptFile file("orv-script-file-bench", "", [](std::size_t i) {
    return i % 100 == 0 ? "-- batch " + std::to_string(i / 100) + "\n"
                        : "INSERT INTO orders (id, customer, note) VALUES (" + std::to_string(i) + ", 'customer " +
                              std::to_string(i % 977) + "', 'caf\xC3\xA9 row');\n";
  });
  return file;
}

double Seconds(TClock::time_point From) { return std::chrono::duration<double>(TClock::now() - From).count(); }

/// The server's stand-in: cuts the script file into statements on a thread of its own and
/// reports the end on the main thread, as the interactive worker does.
class TSplitterService : public orv::TInteractService {
public:
  explicit TSplitterService(orv::TMainThreadQueue& Queue) : FQueue(Queue) {}
  ~TSplitterService() override { Join(); }
  void Interact(int ID, const orv::TBaseConnection&, const std::string& QueryFilename,
                orv::TInteractCallback Callback) override {
    Join();
    Statements = 0;
    FThread = std::thread([this, ID, QueryFilename, Callback = std::move(Callback)] {
      orv::TScriptExec2 exec;
      exec.Lang = orv::TProcessStyle::psMySQL;
      exec.OnRunScript = [this](orv::TScriptExec2&, const std::string&, bool, bool&, int32_t, std::string&) {
        ++Statements;
      };
      exec.LoadFromFile(QueryFilename);
      exec.ProcessScript();
      exec.Finish();
      FQueue.Post([ID, Callback] {
        orv::TInteractReport end;
        bool cancel = false;
        Callback(ID, end, cancel);
      });
    });
  }
  void Join() {
    if (FThread.joinable())
      FThread.join();
  }
  std::atomic<int64_t> Statements{0};

private:
  orv::TMainThreadQueue& FQueue;
  std::thread FThread;
};

/// A query tab bound to the stand-in, with the script file part answering every question Yes.
struct TBenchQueryTab {
  orv::TMainThreadQueue Queue;
  TSplitterService Service{Queue};
  orv::TProjectListItem Item;
  orv::TMySQLConnection Connection;
  orv::ui::TfSchemaDetails Panel{nullptr, nullptr};
  orv::ui::TDataPage* Page = nullptr;
  orv::ui::TScriptFiles* Files = nullptr;

  TBenchQueryTab() {
    Item.SetAskSrcPassword(false);
    Item.TmpConnect = &Connection;
    Panel.resize(1000, 700);
    orv::ui::AttachDataPage(Panel, &Item, nullptr, nullptr, nullptr, &Service);
    Page = static_cast<orv::ui::TDataPage*>(Panel.DataPage());
    orv::ui::TScriptFileUi ui;
    ui.Toast = [](const std::string& Text) { std::fprintf(stderr, "toast: %s\n", Text.c_str()); };
    ui.Ask = [](const std::string&, const std::string&, orv::ui::TMsgDlgType, orv::ui::TMsgDlgButtons) {
      return int(orv::ui::mrYes);
    };
    ui.Warn = [](const std::string& Title, const std::string& Text) {
      std::fprintf(stderr, "%s: %s\n", Title.c_str(), Text.c_str());
    };
    Panel.AttachScriptFiles(
        Page->Editor(), [this](const std::string& File, int32_t Max) { return Page->RunScriptFile(File, Max); },
        [this] { Page->ScriptFileRunAbandoned(); }, &ui);
    Files = Panel.ScriptFiles();
    Page->SetScriptFiles(Files);
    Panel.SetQuery("", false);
  }
  ~TBenchQueryTab() {
    Service.Join();
    Queue.ProcessPending();
    Item.TmpConnect = nullptr;
  }
  void Pump() {
    Queue.ProcessPending();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  void WaitStructured() {
    while (Files->Loading()) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  void WaitRunEnded() {
    while (Page->AnyActiveDataRows()) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

void BM_ScriptImportFirstPage(benchmark::State& State) {
  const TBenchScriptFile& file = ScriptFile();
  const auto bytes = static_cast<double>(std::filesystem::file_size(file.Path));
  TBenchQueryTab tab;
  const std::size_t before = orv::bench::ResidentKiB();
  double structured = 0;
  for (auto _ : State) {
    const auto start = TClock::now();
    tab.Files->LoadScriptFile(file.Path);
    State.SetIterationTime(Seconds(start));
    if (!tab.Files->Loading() || tab.Page->Editor().LineText(0) != "-- batch 0")
      State.SkipWithError("the first page is not shown while the file loads");
    tab.WaitStructured();
    structured += Seconds(start);
    if (tab.Page->Editor().LineCount() < static_cast<int64_t>(file.Lines))
      State.SkipWithError("the store does not hold every line");
  }
  State.counters["file_MiB"] = bytes / (1 << 20);
  State.counters["structured_s"] = structured / static_cast<double>(State.iterations());
  State.counters["structured_MiB_per_s"] = bytes / (1 << 20) / State.counters["structured_s"];
  State.counters["growth_MiB"] =
      (static_cast<double>(orv::bench::ResidentKiB()) - static_cast<double>(before)) / 1024;
}
BENCHMARK(BM_ScriptImportFirstPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_ScriptEditSaveRunFromDisk(benchmark::State& State) {
  const TBenchScriptFile& file = ScriptFile();
  const auto bytes = static_cast<double>(std::filesystem::file_size(file.Path));
  TBenchQueryTab tab;
  tab.Files->LoadScriptFile(file.Path);
  tab.WaitStructured();
  orv::ui::TSynEdit& editor = tab.Page->Editor();
  double edit_s = 0, save_s = 0, reread_s = 0, run_s = 0;
  int64_t statements = 0;
  for (auto _ : State) {
    const auto start = TClock::now();
    const int64_t lines = editor.LineCount();
    for (const int64_t line : {int64_t(0), lines / 2, lines - 2}) {
      editor.SetCaretXY({1, static_cast<int>(line + 1)});
      editor.SetSelText("-- edited\n");
    }
    edit_s += Seconds(start);
    const auto save_start = TClock::now();
    tab.Files->Save();
    save_s += Seconds(save_start);
    if (editor.Modified())
      State.SkipWithError("the save did not go through");
    const auto reread_start = TClock::now();
    tab.WaitStructured();
    reread_s += Seconds(reread_start);
    const auto run_start = TClock::now();
    tab.Page->RunQuery();
    tab.WaitRunEnded();
    run_s += Seconds(run_start);
    statements = tab.Service.Statements;
    State.SetIterationTime(Seconds(start));
  }
  if (statements < static_cast<int64_t>(file.Lines) * 9 / 10)
    State.SkipWithError("the run did not read the whole file");
  const double n = static_cast<double>(State.iterations());
  State.counters["file_MiB"] = bytes / (1 << 20);
  State.counters["edit_ms"] = edit_s / n * 1000;
  State.counters["save_s"] = save_s / n;
  State.counters["save_MiB_per_s"] = bytes / (1 << 20) / (save_s / n);
  State.counters["reread_s"] = reread_s / n;
  State.counters["run_s"] = run_s / n;
  State.counters["run_MiB_per_s"] = bytes / (1 << 20) / (run_s / n);
  State.counters["statements"] = static_cast<double>(statements);
}
BENCHMARK(BM_ScriptEditSaveRunFromDisk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// The user's path right after Import File: Ctrl+End until the file's last line is painted,
// then, right after importing it again, the search box's find of a word that stands only on
// the last line from the top, and from the end (F3, Shift+F3 with wrap off). Both include
// the wait for the store's structure.
void BM_ScriptGoToEndAndFindLastLine(benchmark::State& State) {
  const TBenchScriptFile& file = ScriptFile();
  const auto bytes = static_cast<double>(std::filesystem::file_size(file.Path));
  TBenchQueryTab tab;
  tab.Panel.show();
  orv::ui::TSynEdit& editor = tab.Page->Editor();
  const std::string wanted = "(" + std::to_string(file.Lines - 1) + ",";
  double end_s = 0, find_top_s = 0, find_end_s = 0;
  for (auto _ : State) {
    tab.Files->LoadScriptFile(file.Path);
    const auto start = TClock::now();
    auto ctrl_end = [&editor] {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
      QCoreApplication::sendEvent(&editor, &press);
    };
    ctrl_end();
    // Shown once the caret stands on the file's last line and a paint has read it.
    // (The edit benchmark may have added lines to the file: its last line is what counts.)
    while (tab.Files->Loading() || editor.CaretXY().Line < static_cast<int>(editor.LineCount())) {
      tab.Pump();
      ctrl_end();
    }
    editor.viewport()->repaint();
    end_s += Seconds(start);
    tab.WaitStructured();
    tab.Panel.FindEdit()->setText(QString::fromStdString(wanted));
    // The search right after the next import: it waits for the structure, then walks the file.
    tab.Files->LoadScriptFile(file.Path);
    editor.SetCaretXY({1, 1});
    const auto top = TClock::now();
    tab.Panel.Find(false);
    find_top_s += Seconds(top);
    if (editor.CaretXY().Line != static_cast<int>(editor.LineCount()))
      State.SkipWithError("the word on the last line is not found from the top");
    const int64_t last = editor.LineCount();
    editor.SetCaretXY({static_cast<int>(editor.LineQText(last - 1).size()) + 1, static_cast<int>(last)});
    const auto back = TClock::now();
    tab.Panel.Find(true);
    find_end_s += Seconds(back);
    if (editor.CaretXY().Line != static_cast<int>(editor.LineCount()))
      State.SkipWithError("the word on the last line is not found from the end");
    State.SetIterationTime(Seconds(start));
  }
  const double n = static_cast<double>(State.iterations());
  State.counters["file_MiB"] = bytes / (1 << 20);
  State.counters["go_to_end_s"] = end_s / n;
  State.counters["find_from_top_s"] = find_top_s / n;
  State.counters["find_from_end_s"] = find_end_s / n;
  State.counters["find_MiB_per_s"] = bytes / (1 << 20) / (find_top_s / n);
}
BENCHMARK(BM_ScriptGoToEndAndFindLastLine)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

} // namespace

int main(int argc, char** argv) { return orv::bench::RunQtBenchmarks(argc, argv); }
