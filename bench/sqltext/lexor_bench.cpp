// Benchmark: tokenizing a generated 100 MB SQL script read from a file through TLexor.

#include "core/larch_stream.h"
#include "sqltext/lexor.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

using namespace orv;

namespace {

// Measures how fast TLexor gets through a large SQL script on disk. The first call to Script()
// writes numbered copies of one procedure to a temporary file and tokenizes it once for a
// reference count. The timed loop then repeats that full pass, stream opening included, and checks
// each count against the reference.
constexpr std::int64_t kScriptBytes = 100LL * 1024 * 1024;

// One procedure of the kind a synchronisation script holds, varied by its number.
std::string Statement(int Number) {
  const std::string n = std::to_string(Number);
  return "CREATE PROCEDURE [dbo].[usp_Order" + n + "] @id INT, @name NVARCHAR(50) = N'it''s'\r\n"
         "AS\r\nBEGIN\r\n  SET NOCOUNT ON; -- keep the row counts quiet\r\n"
         "  SELECT o.id, o.total * 1.5e2, COUNT (*) FROM dbo.Orders o /* all orders */\r\n"
         "  WHERE o.id = @id AND o.flags & 0x1F <> 0 AND o.note LIKE 'caf\xC3\xA9%';\r\n"
         "END\r\nGO\r\n";
}

struct TScriptFile {
  std::filesystem::path path;
  std::int64_t size = 0;
  std::size_t tokens = 0;

  TScriptFile() {
    path = std::filesystem::temp_directory_path() /
           ("orv-lexor-bench-" + std::to_string(::getpid()) + ".sql");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int number = 0; size < kScriptBytes; ++number) {
      const std::string text = Statement(number);
      out << text;
      size += static_cast<std::int64_t>(text.size());
    }
    // Flushes the buffered tail before Tokenize() reopens the file by path; without it the count
    // could miss the last statements.
    out.close();
    tokens = Tokenize();
    // Expects at least one token per ten bytes: 104,857,600 bytes need 10,485,760 tokens, so a
    // lexer that stops early fails here instead of posting a fast time.
    if (tokens < static_cast<std::size_t>(size / 10))
      throw std::runtime_error("lexor bench: too few tokens in the generated script");
  }
  ~TScriptFile() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }

  std::size_t Tokenize() const {
    TLarchStream stream(path, TFileMode::fmOpenRead, 32768);
    TLexor lex(stream);
    lex.SetLanguage(TProcessStyle::psSQLServer);
    lex.Initialize();
    std::size_t count = 0;
    while (lex.NextToken() != tkEOF)
      ++count;
    return count;
  }
};

const TScriptFile& Script() {
  // Built on first use, which keeps generation and the reference pass out of the timed loop; its
  // destructor removes the file at normal exit.
  static const TScriptFile script;
  return script;
}

void BM_Tokenize100MB(benchmark::State& State) {
  const TScriptFile& script = Script();
  for (auto _ : State) {
    const std::size_t tokens = script.Tokenize();
    if (tokens != script.tokens)
      State.SkipWithError("token count changed between runs");
    benchmark::DoNotOptimize(tokens);
  }
  State.SetBytesProcessed(State.iterations() * script.size);
  State.counters["tokens"] = static_cast<double>(script.tokens);
  // On Linux ru_maxrss is in KiB and covers the whole process so far, file generation included.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  State.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace

BENCHMARK(BM_Tokenize100MB)->Unit(benchmark::kMillisecond)->Iterations(3);
