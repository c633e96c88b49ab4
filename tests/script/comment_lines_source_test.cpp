// A writer puts a name or message into a comment, REM or PRINT line only through the one
// escaper (VisibleText, CommentLine, AddComment and the dialects' thin forms of them): a line
// built by hand around a name would end at the first line break the name holds and run what
// follows. The check reads the writers' sources, so that a new writer cannot slip past it.

#include "support/fixtures.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace orv::test {
namespace {

namespace fs = std::filesystem;

/// What keeps a name on its line: the escaper, the helpers that call it, and the names no
/// server gives (a class name).
const char* const kKeepsTheLine[] = {"VisibleText", "OneLineText", "CommentLine", "AddComment", "TSqlCommentText",
                                     "MySQLCommentText", "ClassNameOf"};

/// The writers' and the data script engines' sources.
std::vector<fs::path> WriterSources() {
  const fs::path src = FixturesDir().parent_path().parent_path() / "src";
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(src / "script"))
    if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h")
      files.push_back(entry.path());
  for (const auto& entry : fs::directory_iterator(src / "datacompare"))
    if (entry.path().filename().string().find("script") != std::string::npos)
      files.push_back(entry.path());
  return files;
}

/// Lines where a literal that starts a comment, REM or PRINT line is joined with another text
/// ("-- " + name, fmt::format("-- {}", name)) and the statement it stands in (its line and up
/// to two more) does not go through the escaper.
std::vector<std::string> HandBuiltLines(const fs::path& File) {
  static const std::regex joined(R"re("(--|REM |PRINT )[^"]*("\s*\+|\{\}))re");
  std::vector<std::string> lines;
  const std::string text = ReadText(File);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  std::vector<std::string> found;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::size_t code = line.find_first_not_of(" \t");
    if (code == std::string::npos || line.compare(code, 2, "//") == 0 || !std::regex_search(line, joined))
      continue;
    // The statement's own lines: up to the one that ends it, two more at most.
    std::string context = line;
    const auto ends = [](const std::string& Text) {
      const std::size_t last = Text.find_last_not_of(" \t\r");
      return last != std::string::npos && Text[last] == ';';
    };
    for (std::size_t k = i + 1; !ends(lines[k - 1]) && k < lines.size() && k <= i + 2; ++k)
      context += lines[k];
    bool kept = false;
    for (const char* helper : kKeepsTheLine)
      kept = kept || context.find(helper) != std::string::npos;
    if (!kept)
      found.push_back(File.filename().string() + ":" + std::to_string(i + 1) + ": " + line);
  }
  return found;
}

TEST(CommentLinesSource, EveryNameReachesACommentOrMessageLineThroughTheEscaper) {
  const std::vector<fs::path> files = WriterSources();
  ASSERT_GT(files.size(), 100u) << "the writers' sources are not where the test looks";
  for (const fs::path& file : files)
    for (const std::string& line : HandBuiltLines(file))
      ADD_FAILURE() << "a comment, REM or PRINT line built by hand: " << line;
}

// The check itself finds what it is for and passes what it must.
TEST(CommentLinesSource, TheCheckTellsHandBuiltLinesFromEscapedOnes) {
  const fs::path file = fs::temp_directory_path() / ("orv_comment_lines_" + std::to_string(::getpid()) + ".cpp");
  std::ofstream(file, std::ios::binary) << std::string("  AddStr(\"-- Dropping \" + name);\n"
                      "  Add(fmt::format(\"PRINT N'{}'\", name));\n"
                      "  AddStr(fmt::format(\"REM Altering {}\",\n"
                      "                     OneLineText(name)));\n"
                      "  AddComment(\"Dropping \" + name);\n"
                      "  // \"-- \" + name in a comment\n"
                      "  AddStr(\"-- Indexes\");\n");
  const std::vector<std::string> found = HandBuiltLines(file);
  fs::remove(file);
  ASSERT_EQ(found.size(), 2u) << ::testing::PrintToString(found);
  EXPECT_NE(found[0].find(":1:"), std::string::npos);
  EXPECT_NE(found[1].find(":2:"), std::string::npos);
}

} // namespace
} // namespace orv::test
