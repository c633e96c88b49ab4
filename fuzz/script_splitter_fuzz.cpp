// Fuzz target: any bytes as a script, cut into batches by the statement splitter with the batch
// separator and language of each physical connection, read from a file as a script run does.

#include "fuzz_input_file.h"

#include "loader/script_splitter.h"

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

[[noreturn]] void Fail(const char* Why) {
  std::fprintf(stderr, "script_splitter: %s\n", Why);
  std::abort();
}

/// The splitter with the text it holds in view.
class TProbeSplitter : public TScriptSplitter {
public:
  const std::string& Text() const { return FText; }
};

struct TSplitCase {
  TProcessStyle Lang;
  const char* Delimiter;
  TScriptExecMode Mode;
};

// The separators the physical connections set: "go" everywhere but MySQL, which has none.
constexpr TSplitCase kCases[] = {
    {TProcessStyle::psSQLServer, "go", TScriptExecMode::semScriptBatch},
    {TProcessStyle::psSQLServer25, "go", TScriptExecMode::semAdHocQuery},
    {TProcessStyle::psOracle, "go", TScriptExecMode::semScriptBatch},
    {TProcessStyle::psPG, "go", TScriptExecMode::semAdHocQuery},
    {TProcessStyle::psMySQL, "", TScriptExecMode::semScriptBatch},
    {TProcessStyle::psDefault, "go", TScriptExecMode::semScriptBatch},
};

bool IsBlank(std::string_view Text) {
  return Text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

/// Whether the text between two batches, [From, To), holds only what ends batches: blanks,
/// semicolons where they split, and whole lines that hold only the separator.
bool IsBetweenBatches(const std::string& Text, size_t From, size_t To, bool Semicolons,
                      const std::string& Delimiter) {
  size_t at = From;
  while (at < To) {
    size_t end = Text.find('\n', at);
    if (end == std::string::npos || end > To)
      end = To;
    std::string piece = Text.substr(at, end - at);
    if (Semicolons)
      std::erase(piece, ';');
    const size_t first = piece.find_first_not_of(" \t\r\n");
    if (first != std::string::npos) {
      piece = piece.substr(first, piece.find_last_not_of(" \t\r\n") - first + 1);
      const bool whole_line =
          (at == 0 || Text[at - 1] == '\n') && (end == Text.size() || Text[end] == '\n');
      if (Delimiter.empty() || !whole_line || !SameText(piece, Delimiter))
        return false;
    }
    at = end + 1;
  }
  return true;
}

/// Whether a batch may end at At: before a semicolon where they split, or at the start of a
/// line that holds only the separator.
bool IsBatchEnd(const std::string& Text, size_t At, bool Semicolons, const std::string& Delimiter) {
  if (Semicolons && At < Text.size() && Text[At] == ';')
    return true;
  if (Delimiter.empty() || (At > 0 && Text[At - 1] != '\n'))
    return false;
  const size_t end = std::min(Text.find('\n', At), Text.size());
  return IsBetweenBatches(Text, At, end, /*Semicolons=*/false, Delimiter) &&
         !IsBlank(std::string_view(Text).substr(At, end - At));
}

/// Finds a place in the script for every batch such that the batches come in order and only
/// what ends a batch lies between and after them. A piece of text can occur more than once, so
/// each batch tries its places in turn; a search that runs out of budget proves nothing.
struct TBatchPlacer {
  const std::string& Text;
  const std::vector<std::string>& Batches;
  bool Semicolons;
  const std::string& Delimiter;
  int Budget = 100000;

  bool Place(size_t Index, size_t From) {
    if (Index == Batches.size())
      return IsBetweenBatches(Text, From, Text.size(), Semicolons, Delimiter);
    const std::string& batch = Batches[Index];
    for (size_t at = Text.find(batch, From); at != std::string::npos && Budget > 0;
         at = Text.find(batch, at + 1)) {
      --Budget;
      if (!IsBetweenBatches(Text, From, at, Semicolons, Delimiter))
        continue;
      const size_t end = at + batch.size();
      if (Index + 1 < Batches.size() && !IsBatchEnd(Text, end, Semicolons, Delimiter))
        continue;
      if (Place(Index + 1, end))
        return true;
    }
    return false;
  }
};

void Split(TProbeSplitter& Splitter, const TSplitCase& Case) {
  Splitter.Lang = Case.Lang;
  Splitter.ExecDelimiter = Case.Delimiter;
  Splitter.ExecutionMode = Case.Mode;
  Splitter.IsFinished = false;
  std::vector<std::string> batches;
  Splitter.OnRunScript = [&](const std::string& Script, bool, bool&, int64_t, std::string&) {
    batches.push_back(Script);
  };
  Splitter.ProcessScript();
  if (!Splitter.IsFinished)
    Fail("a script that was not cancelled did not finish");

  // Each batch is the next piece of the script, and between two pieces lies only what ends a
  // batch: a semicolon (outside SQL Server) or a line that holds only the separator.
  const std::string& text = Splitter.Text();
  const bool semicolons = !IsSQLServerStyle(Case.Lang);
  if (batches.size() > text.size())
    Fail("more batches than characters");
  for (const std::string& batch : batches)
    if (IsBlank(batch))
      Fail("a blank batch was run");
  TBatchPlacer placer{text, batches, semicolons, Case.Delimiter};
  if (!placer.Place(0, 0) && placer.Budget > 0)
    Fail("the batches are not the script cut at semicolons and separator lines");

  // A handler that stops the run gets no further batch.
  int calls = 0;
  Splitter.OnRunScript = [&](const std::string&, bool, bool& Continue, int64_t, std::string&) {
    ++calls;
    Continue = false;
  };
  Splitter.ProcessScript();
  if (calls != (batches.empty() ? 0 : 1))
    Fail("the run went on after the handler stopped it");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
  // A script run reads the file, so its encoding follows the byte-order mark.
  const std::string file = fuzz::TFuzzFolder::Get().Write("fuzz_script.sql", bytes);
  TProbeSplitter from_file;
  from_file.LoadFromFile(file);
  for (const TSplitCase& c : kCases)
    Split(from_file, c);
  from_file.Finish();

  TProbeSplitter from_text;
  from_text.Load(std::string(bytes));
  for (const TSplitCase& c : kCases)
    Split(from_text, c);
  return 0;
}
