// Fuzz target: any bytes as a script, cut into batches by the script splitter with the language
// and batch separator of each physical connection, read from a file as a script run does and
// from the decoded text.

#include "fuzz_input_file.h"

#include "sqltext/script_exec.h"

#include "core/larch_stream.h"
#include "core/text_compare.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace orv;

namespace {

[[noreturn]] void Fail(const char* Why, const std::string& Detail = {}) {
  std::fprintf(stderr, "script_splitter: %s %s\n", Why, Detail.c_str());
  std::abort();
}

struct TSplitCase {
  TProcessStyle Lang;
  const char* Delimiter;
  TScriptExecMode Mode;
};

// The separators the physical connections set: "go" for SQL Server and PostgreSQL, "/" for
// Oracle, none for MySQL.
constexpr TSplitCase kCases[] = {
    {TProcessStyle::psSQLServer, "go", TScriptExecMode::semScriptBatch},
    {TProcessStyle::psSQLServer25, "go", TScriptExecMode::semAdHocQuery},
    {TProcessStyle::psOracle, "/", TScriptExecMode::semScriptBatch},
    {TProcessStyle::psPG, "go", TScriptExecMode::semAdHocQuery},
    {TProcessStyle::psMySQL, "", TScriptExecMode::semScriptBatch},
    {TProcessStyle::psDefault, "go", TScriptExecMode::semScriptBatch},
};

std::string WithoutCR(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  for (char c : Text)
    if (c != '\r')
      out += c;
  return out;
}

// Blank as the splitter counts it: blanks, tabs and line breaks only.
bool IsBlankBatch(std::string_view Text) {
  return Text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

struct TRun {
  std::vector<std::string> Batches;
  std::vector<int32_t> Lines;
  int Messages = 0;
  int Errors = 0;
  bool Finished = false;
};

TRun Split(TScriptExec2& Splitter, const TSplitCase& Case, int StopAfter) {
  TRun run;
  Splitter.Lang = Case.Lang;
  Splitter.ExecDelimiter = Case.Delimiter;
  Splitter.ExecutionMode = Case.Mode;
  Splitter.Cancel = false;
  Splitter.OnRunScript = [&](TScriptExec2&, const std::string& Script, bool, bool& Continue,
                             int32_t Line, std::string&) {
    run.Batches.push_back(Script);
    run.Lines.push_back(Line);
    if (StopAfter > 0 && static_cast<int>(run.Batches.size()) >= StopAfter)
      Continue = false;
  };
  Splitter.OnPrint = [&](TScriptExec2&, const std::string&, bool, bool&, int32_t) {
    ++run.Messages;
  };
  // A MySQL script that ends inside its own delimiter is told as an error, not run.
  Splitter.OnScriptError = [&](TScriptExec2&, const std::string&, const std::string&, bool&, int32_t) {
    ++run.Errors;
  };
  Splitter.ProcessScript();
  run.Finished = Splitter.IsFinished;
  return run;
}

/// Every batch is a piece of the script as written, in order: only separator lines, delimiter
/// commands, messages and final semicolons lie outside them (a batch run n times by "GO n"
/// repeats its piece, and SQL Server's "larchexec" is sent as "exec").
void CheckPieces(const std::string& Script, const TRun& Run, const TSplitCase& Case) {
  const std::string text = WithoutCR(Script);
  std::size_t from = 0, last_at = 0;
  const std::string* previous = nullptr;
  for (const std::string& batch : Run.Batches) {
    if (IsBlankBatch(batch))
      Fail("a blank batch was run");
    const std::string piece = WithoutCR(batch);
    if (previous && *previous == batch) {
      if (text.compare(last_at, piece.size(), piece) != 0)
        Fail("a repeated batch is not its piece again");
      previous = &batch;
      continue;
    }
    if (ContainsText(text, "larchexec") && (Case.Lang == TProcessStyle::psSQLServer ||
                                            Case.Lang == TProcessStyle::psSQLServer25)) {
      previous = nullptr;
      continue; // may have been "larchexec"
    }
    const std::size_t at = text.find(piece, from);
    if (at == std::string::npos)
      Fail("a batch is not the next piece of the script", piece.substr(0, 200));
    last_at = at;
    from = at + piece.size();
    previous = &batch;
  }
}

void Check(TScriptExec2& Splitter, const std::string& Decoded, const TSplitCase& Case,
           bool FromText) {
  const TRun run = Split(Splitter, Case, 0);
  // Only a MySQL script that ends while a delimiter of its own is in force may end unfinished
  // (what follows its last delimiter was never ended and is not run).
  const bool own_delimiter =
      Case.Lang == TProcessStyle::psMySQL && LowerCaseAscii(Decoded).find("delimiter") != std::string::npos;
  if (!run.Finished && !own_delimiter)
    Fail("a script that was not stopped did not finish");
  if (run.Batches.size() > Decoded.size() + 1)
    Fail("more batches than characters");
  for (int32_t line : run.Lines)
    if (line < 0 || line > static_cast<int32_t>(std::count(Decoded.begin(), Decoded.end(), '\n')) + 1)
      Fail("a batch line outside the script");
  if (FromText)
    CheckPieces(Decoded, run, Case);
}

void CheckStop(TScriptExec2& Splitter, const TSplitCase& Case) {
  // A handler that stops the run gets no further batch.
  const TRun run = Split(Splitter, Case, 1);
  if (run.Batches.size() > 1)
    Fail("the run went on after the handler stopped it");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
  // A script run reads the file, so its encoding follows the byte-order mark or its content.
  const std::string file = fuzz::TFuzzFolder::Get().Write("fuzz_script.sql", bytes);
  std::string decoded;
  try {
    decoded = TLarchStream(file, TFileMode::fmOpenRead).ToString();
  } catch (...) {
    return 0;
  }
  for (const TSplitCase& c : kCases) {
    TScriptExec2 from_file;
    from_file.LoadFromFile(file);
    Check(from_file, decoded, c, /*FromText=*/false);
    from_file.LoadFromFile(file);
    CheckStop(from_file, c);
    from_file.Finish();

    TScriptExec2 from_text;
    from_text.Load(decoded);
    Check(from_text, decoded, c, /*FromText=*/true);
    from_text.Load(decoded);
    CheckStop(from_text, c);
  }
  return 0;
}
