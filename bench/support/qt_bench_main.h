#pragma once
// The main of a benchmark program of the window: Qt's offscreen platform unless another one
// is set, one application object, then the benchmarks.

#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace orv::bench {

inline int RunQtBenchmarks(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

} // namespace orv::bench
