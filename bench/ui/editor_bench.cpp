// The SQL editor over a generated 200 MB script in the line store: one screen painted at a
// jump anywhere in the file, and how much the process's memory grew by opening and scrolling
// (the store pages the file: the growth stays well below its size). Runs on Qt's offscreen
// platform unless another one is set; ORV_BENCH_SCRIPT_MB replaces the size.
#include "ui/widgets/syn_edit.h"

#include "core/virtual_line_store.h"

#include "../support/bench_script_file.h"
#include "../support/peak_memory.h"
#include "../support/qt_bench_main.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using orv::bench::TBenchScriptFile;

const TBenchScriptFile& ScriptFile() {
  static const TBenchScriptFile file("orv-editor-bench", "", [](std::size_t i) {
    return i % 50 == 49 ? std::string("GO\r\n")
           : i % 50 == 0 ? "/* batch " + std::to_string(i / 50) + " */\r\n"
                         : "INSERT INTO [dbo].[Orders] ([Id], [Name]) VALUES (" + std::to_string(i) +
                               ", N'caf\xC3\xA9 " + std::to_string(i % 977) + "'); -- row\r\n";
  });
  return file;
}

void BM_EditorPaintScreenOfHugeStore(benchmark::State& State) {
  const TBenchScriptFile& file = ScriptFile();
  const auto file_size = static_cast<double>(std::filesystem::file_size(file.Path));
  const std::size_t before = orv::bench::ResidentKiB();
  orv::ui::TSynEdit editor;
  editor.resize(1000, 700);
  orv::TVirtualSynEditStringList store;
  store.Open(&editor, file.Path);
  if (editor.LineCount() != store.Count() || editor.LineText(0).rfind("/* batch", 0) != 0)
    State.SkipWithError("the editor does not show the store");
  QImage screen(editor.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  int64_t step = 0;
  for (auto _ : State) {
    // Jumps all over the file, as a dragged scroll thumb does.
    editor.SetTopLine((step++ * 7919 * 4099) % store.Count());
    QPainter painter(&screen);
    editor.viewport()->render(&painter);
  }
  const double growth_kib = static_cast<double>(orv::bench::ResidentKiB()) - static_cast<double>(before);
  State.counters["lines"] = static_cast<double>(store.Count());
  State.counters["file_MiB"] = file_size / (1 << 20);
  State.counters["growth_MiB"] = growth_kib / 1024;
  State.counters["growth_of_file"] = growth_kib * 1024 / file_size;
}
BENCHMARK(BM_EditorPaintScreenOfHugeStore)->Unit(benchmark::kMillisecond)->Iterations(200);

// A line break typed near the top of the huge store, with a thousand change marks spread over
// the file below it: each edit moves every mark below, and paints the screen with its marks.
void BM_EditorLineBreakAboveChangeMarksOfHugeStore(benchmark::State& State) {
  const TBenchScriptFile& file = ScriptFile();
  orv::ui::TSynEdit editor;
  editor.resize(1000, 700);
  orv::TVirtualSynEditStringList store;
  store.SetAllowEditing(true);
  store.Open(&editor, file.Path);
  editor.SetReadOnly(false);
  const int64_t count = store.Count();
  for (int64_t mark = 0; mark < 1000; ++mark) {
    editor.SetCaretXY({1, int(20 + mark * (count - 40) / 1000)});
    editor.SetSelText("x");
  }
  if (editor.ChangedLines().size() != 1000)
    State.SkipWithError("the marks were not made");
  QImage screen(editor.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : State) {
    editor.SetCaretXY({1, 10});
    editor.SetSelText("\n");
    QPainter painter(&screen);
    editor.viewport()->render(&painter);
  }
  if (editor.ChangedLines().size() != 1000 + size_t(State.iterations()))
    State.SkipWithError("the marks were lost");
  State.counters["lines"] = static_cast<double>(count);
  State.counters["marks"] = 1000;
  store.Clear();
}
BENCHMARK(BM_EditorLineBreakAboveChangeMarksOfHugeStore)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv) { return orv::bench::RunQtBenchmarks(argc, argv); }
