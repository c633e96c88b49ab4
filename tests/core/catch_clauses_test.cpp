// Every catch in the program's sources passes on what it caught: an alert, a log line, an error
// result, a diagnostic, a rethrow. A handler whose block is empty, or holds only comments,
// swallows the failure without a trace, so the source tree is read and each such handler named
// by file and line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Its own namespace: the core tests build as unity sources, where helpers of other files meet.
namespace orv::catch_scan {
namespace {

bool IsIdentChar(char C) { return std::isalnum(static_cast<unsigned char>(C)) || C == '_'; }

/// The text with comments and the contents of string and character literals blanked out (line
/// breaks kept, so that positions still give line numbers): what is left is only code.
std::string CodeOnly(const std::string& Text) {
  std::string out = Text;
  const size_t n = Text.size();
  auto blank = [&out](size_t From, size_t To) {
    for (size_t i = From; i < To && i < out.size(); ++i)
      if (out[i] != '\n')
        out[i] = ' ';
  };
  // A quoted literal from the quote at Start: its end, past the closing quote.
  auto quoted_end = [&Text, n](size_t Start) {
    const char quote = Text[Start];
    size_t i = Start + 1;
    while (i < n && Text[i] != quote && Text[i] != '\n')
      i += Text[i] == '\\' ? 2 : 1;
    return std::min(i + 1, n);
  };
  size_t i = 0;
  while (i < n) {
    const char c = Text[i];
    if (c == '/' && i + 1 < n && Text[i + 1] == '/') {
      size_t end = Text.find('\n', i);
      end = end == std::string::npos ? n : end;
      blank(i, end);
      i = end;
    } else if (c == '/' && i + 1 < n && Text[i + 1] == '*') {
      size_t end = Text.find("*/", i + 2);
      end = end == std::string::npos ? n : end + 2;
      blank(i, end);
      i = end;
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(Text[i + 1])))) {
      // A number, whose digit separators (1'000) are no character literals.
      ++i;
      while (i < n && (IsIdentChar(Text[i]) || Text[i] == '.' || Text[i] == '\'' ||
                       ((Text[i] == '+' || Text[i] == '-') && std::strchr("eEpP", Text[i - 1]))))
        ++i;
    } else if (IsIdentChar(c)) {
      const size_t start = i;
      while (i < n && IsIdentChar(Text[i]))
        ++i;
      const std::string word = Text.substr(start, i - start);
      if (i < n && Text[i] == '"' && (word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR")) {
        // A raw string: R"delimiter( ... )delimiter".
        const size_t open = Text.find('(', i);
        if (open == std::string::npos)
          break;
        const std::string closing = ")" + Text.substr(i + 1, open - i - 1) + "\"";
        size_t end = Text.find(closing, open);
        end = end == std::string::npos ? n : end + closing.size();
        blank(i, end);
        i = end;
      }
    } else if (c == '"' || c == '\'') {
      const size_t end = quoted_end(i);
      blank(i, end);
      i = end;
    } else {
      ++i;
    }
  }
  return out;
}

/// The place after the bracket that closes the one at Open, or npos when it never closes.
size_t PastClosing(const std::string& Code, size_t Open, char OpenChar, char CloseChar) {
  int depth = 0;
  for (size_t i = Open; i < Code.size(); ++i) {
    if (Code[i] == OpenChar)
      ++depth;
    else if (Code[i] == CloseChar && --depth == 0)
      return i + 1;
  }
  return std::string::npos;
}

size_t SkipSpace(const std::string& Code, size_t At) {
  while (At < Code.size() && std::isspace(static_cast<unsigned char>(Code[At])))
    ++At;
  return At;
}

/// The lines (from 1) of the catch clauses in Text whose block holds nothing but comments.
std::vector<int> SilentCatchLines(const std::string& Text) {
  const std::string code = CodeOnly(Text);
  std::vector<int> lines;
  for (size_t at = code.find("catch"); at != std::string::npos; at = code.find("catch", at + 5)) {
    if ((at > 0 && IsIdentChar(code[at - 1])) || (at + 5 < code.size() && IsIdentChar(code[at + 5])))
      continue;
    size_t open = SkipSpace(code, at + 5);
    if (open >= code.size() || code[open] != '(')
      continue;
    const size_t past_parameter = PastClosing(code, open, '(', ')');
    if (past_parameter == std::string::npos)
      continue;
    const size_t brace = SkipSpace(code, past_parameter);
    if (brace >= code.size() || code[brace] != '{')
      continue;
    const size_t past_block = PastClosing(code, brace, '{', '}');
    if (past_block == std::string::npos)
      continue;
    if (SkipSpace(code, brace + 1) == past_block - 1)
      lines.push_back(1 + int(std::count(code.begin(), code.begin() + std::ptrdiff_t(at), '\n')));
  }
  return lines;
}

TEST(CatchClausesTest, FindsTheHandlersThatHoldNothingButComments) {
  struct TCase {
    const char* Name;
    std::string Text;
    std::vector<int> Lines;
  };
  const std::vector<TCase> cases = {
      {"empty block", "try { f(); } catch (...) {}\n", {1}},
      {"only a line comment", "try {\n  f();\n} catch (const std::exception&) {\n  // nothing\n}\n", {3}},
      {"only a block comment", "try { f(); }\ncatch (E& e) { /* } */ }\n", {2}},
      {"a diagnostic", "try { f(); } catch (...) { AddCaughtDiagnostic(\"x\", \"y\"); }\n", {}},
      {"a rethrow", "try { f(); } catch (...) {\n  // undo\n  throw;\n}\n", {}},
      {"a nested block", "try { f(); } catch (...) { if (a) { b(); } }\n", {}},
      {"the word in a string", "const char* t = \"catch (...) {}\";\n", {}},
      {"the word in a raw string", "auto t = R\"x(catch (...) {} )\" )x\";\ntry {} catch (...) {}\n", {2}},
      {"the word in a comment", "// catch (...) {}\n/* catch (...) {} */\n", {}},
      {"a character literal and a separator", "int n = 1'000; char q = '\"';\ntry {} catch (...) {}\n", {2}},
      {"a function-try-block", "T::T() try : a(1) {\n} catch (...) {\n}\n", {2}},
      {"an identifier holding the word", "void catcher(int); int catch_count = 0; x.catch_(1) {}\n", {}},
      {"two in one file", "try {} catch (A&) {}\ntry {} catch (B&) { g(); }\ntry {} catch (...) { }\n", {1, 3}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(SilentCatchLines(c.Text), c.Lines) << c.Name;
}

// Handlers that must stay empty by design, as "path:line" under src/. Keep it empty: a handler
// that truly has nothing to pass on says so in a comment and records a diagnostic all the same.
const std::set<std::string> kAllowedSilentCatches = {};

TEST(CatchClausesTest, NoHandlerInTheSourcesIsSilent) {
  const fs::path src = fs::path(ORV_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::is_directory(src)) << src;
  std::vector<std::string> silent;
  int files = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
      continue;
    ++files;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    for (int line : SilentCatchLines(text.str())) {
      const std::string place = fs::relative(entry.path(), src).generic_string() + ":" + std::to_string(line);
      if (!kAllowedSilentCatches.contains(place))
        silent.push_back(place);
    }
  }
  std::sort(silent.begin(), silent.end());
  EXPECT_GT(files, 100) << "the source tree was not found whole";
  std::string listed;
  for (const std::string& place : silent)
    listed += "\n  src/" + place;
  EXPECT_TRUE(silent.empty()) << "handlers that pass nothing on (give each a comment saying what it catches "
                                 "and why it stops there, and a toast, a log line, an error result or "
                                 "AddCaughtDiagnostic):"
                              << listed;
}

} // namespace
} // namespace orv::catch_scan
