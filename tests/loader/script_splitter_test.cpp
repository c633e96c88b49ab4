/*
 * Runs scripts through the splitter and compares the batches it hands out, in order, with a table
 * of expected texts. One helper sets the language and separator word, collects each batch from the
 * callback and returns the list.
 */
#include "loader/script_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

std::vector<std::string> Batches(const std::string& Script, TProcessStyle Lang,
                                 const std::string& Delimiter) {
  TScriptSplitter splitter;
  splitter.Lang = Lang;
  splitter.ExecDelimiter = Delimiter;
  std::vector<std::string> out;
  splitter.OnRunScript = [&](const std::string& Batch, bool, bool&, int64_t, std::string&) {
    out.push_back(Batch);
  };
  splitter.Load(Script);
  splitter.ProcessScript();
  // A failed check here does not stop the helper, so the batch comparison still runs and shows
  // what was split.
  EXPECT_TRUE(splitter.IsFinished);
  return out;
}

struct TSplitCase {
  const char* Name;
  TProcessStyle Lang;
  const char* Delimiter;
  const char* Script;
  std::vector<std::string> Expected;
};

TEST(ScriptSplitterTest, BatchesEndAtSeparatorLinesAndSemicolonsOnly) {
  // In the semicolon case the first two semicolons sit in a quote and a line comment, so the first
  // cut comes after the newline. The cutting semicolon is dropped, and the final one leaves no
  // empty third batch.
  const TSplitCase cases[] = {
      {"separator lines, any case, blanks around", TProcessStyle::psSQLServer, "go",
       "select 1\n  GO \nselect 2\ngo", {"select 1\n", "select 2\n"}},
      {"no semicolon split in SQL Server", TProcessStyle::psSQLServer, "go", "a; b\ngo\n",
       {"a; b\n"}},
      {"separator inside a block comment or quote", TProcessStyle::psSQLServer, "go",
       "/*\ngo\n*/ x\ngo\n'a\ngo\n'\n", {"/*\ngo\n*/ x\n", "'a\ngo\n'\n"}},
      {"semicolons outside quotes and comments", TProcessStyle::psPG, "go",
       "a ';' -- ;\n; b /* ; */;", {"a ';' -- ;\n", " b /* ; */"}},
      // A MySQL connection has no separator word: a blank line used to end the batch and cut
      // the statement in two.
      {"blank line in a MySQL statement", TProcessStyle::psMySQL, "",
       "create table t (\n  a int,\n\n  b int\n);\n\nselect 1;",
       {"create table t (\n  a int,\n\n  b int\n)", "\n\nselect 1"}},
  };
  for (const TSplitCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Batches(c.Script, c.Lang, c.Delimiter), c.Expected);
  }
}

} // namespace
} // namespace orv
