// Fuzz target: any bytes as a script, cut into batches by the statement splitter with the batch
// separator and language of each physical connection, read from a file as a script run does.

#include "fuzz_input_file.h"

#include "loader/script_splitter.h"

#include "core/text_compare.h"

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

/// Whether the line starting at At holds only the separator.
bool IsSeparatorLine(const std::string& Text, size_t At, const std::string& Delimiter) {
  if (Delimiter.empty())
    return false;
  size_t end = Text.find('\n', At);
  std::string line = Text.substr(At, end == std::string::npos ? std::string::npos : end - At);
  size_t first = line.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return false;
  line = line.substr(first, line.find_last_not_of(" \t\r\n") - first + 1);
  return SameText(line, Delimiter);
}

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

  // Each batch is the next piece of the script, and a piece ends only at a semicolon (outside
  // SQL Server) or at a line that holds only the separator.
  const std::string& text = Splitter.Text();
  const bool semicolons = !IsSQLServerStyle(Case.Lang);
  if (batches.size() > text.size())
    Fail("more batches than characters");
  size_t from = 0;
  for (size_t i = 0; i < batches.size(); ++i) {
    if (IsBlank(batches[i]))
      Fail("a blank batch was run");
    const size_t at = text.find(batches[i], from);
    if (at == std::string::npos)
      Fail("a batch is not a piece of the script, in order");
    from = at + batches[i].size();
    if (i + 1 == batches.size())
      break;
    const bool at_semicolon = semicolons && from < text.size() && text[from] == ';';
    if (!at_semicolon && !IsSeparatorLine(text, from, Case.Delimiter))
      Fail("a batch ended neither at a semicolon nor at a separator line");
  }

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
