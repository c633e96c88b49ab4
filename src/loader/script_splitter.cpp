#include "loader/script_splitter.h"

#include "core/larch_stream.h"
#include "core/text_compare.h"

namespace orv {

TScriptSplitter::~TScriptSplitter() = default;

void TScriptSplitter::LoadFromFile(const std::string& FileName) {
  TLarchStream stream(FileName, TFileMode::fmOpenRead);
  FText = stream.ToString();
}

static std::string Trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos)
    return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

static bool ReturnsRows(const std::string& Batch) {
  std::string head = LowerCaseAscii(Trimmed(Batch).substr(0, 12));
  for (const char* word : {"select", "with", "show", "values", "describe", "explain", "table "})
    if (head.rfind(word, 0) == 0)
      return true;
  return false;
}

void TScriptSplitter::ProcessScript() {
  std::vector<std::string> batches;
  std::string current;
  const bool semicolons = !IsSQLServerStyle(Lang);
  char quote = 0;
  bool line_comment = false, block_comment = false;
  size_t line_start = 0;
  auto flush = [&] {
    if (!Trimmed(current).empty())
      batches.push_back(current);
    current.clear();
  };
  for (size_t i = 0; i <= FText.size(); ++i) {
    const char c = i < FText.size() ? FText[i] : '\n';
    // A line holding only the separator ends the batch. Without a separator (MySQL) no line
    // does: a blank line inside a statement must not cut it in two.
    if (c == '\n') {
      std::string line = FText.substr(line_start, i - line_start);
      line_start = i + 1;
      line_comment = false;
      if (!quote && !block_comment && !ExecDelimiter.empty() &&
          SameText(Trimmed(line), ExecDelimiter)) {
        current.resize(current.size() - std::min(current.size(), line.size()));
        flush();
        continue;
      }
      if (i < FText.size())
        current += c;
      continue;
    }
    current += c;
    const char next = i + 1 < FText.size() ? FText[i + 1] : '\0';
    if (line_comment)
      continue;
    if (block_comment) {
      if (c == '*' && next == '/') {
        current += next;
        ++i;
        block_comment = false;
      }
      continue;
    }
    if (quote) {
      if (c == quote)
        quote = 0;
      continue;
    }
    if (c == '\'' || c == '"' || c == '`') {
      quote = c;
    } else if (c == '-' && next == '-') {
      line_comment = true;
    } else if (c == '/' && next == '*') {
      block_comment = true;
    } else if (c == ';' && semicolons) {
      current.pop_back();
      flush();
    }
  }
  flush();
  for (const std::string& batch : batches) {
    if (Cancel)
      break;
    bool go_on = true;
    std::string error;
    if (OnRunScript)
      OnRunScript(batch, ReturnsRows(batch), go_on, 0, error);
    if (!go_on)
      break;
  }
  IsFinished = !Cancel;
}

static TScriptSplitterFactory& Factory() {
  static TScriptSplitterFactory factory = nullptr;
  return factory;
}

void SetScriptSplitterFactory(TScriptSplitterFactory Value) { Factory() = Value; }

std::unique_ptr<TScriptSplitter> NewScriptSplitter() {
  if (Factory())
    return Factory()();
  return std::make_unique<TScriptSplitter>();
}

} // namespace orv
