// Which names Oracle takes bare, and the reserved-word table behind the rule.

#include "model/oracle/oracle_quoting.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace orv {
namespace {

using OracleSchemaTypes::OraQuotedName;

TEST(OracleQuotingTest, NamesThatNeedQuotes) {
  const std::pair<const char*, const char*> cases[] = {
      {"EMP", "EMP"},
      {"EMP_2$", "EMP_2$"},
      {"SCOTT.EMP", "SCOTT.EMP"},
      {"EMP@LINK", "EMP@LINK"},
      {"Emp", "\"Emp\""},
      {"Scott.EMP", "\"Scott.EMP\""},
      {"1ABC", "\"1ABC\""},
      {"_A", "\"_A\""},
      {"$A", "\"$A\""},
      {"#A", "\"#A\""},
      {"A B", "\"A B\""},
      {"ORDER", "\"ORDER\""},
      {"ZONE", "\"ZONE\""},
      {"ABORT", "\"ABORT\""},
      {"\xC3\x89T\xC3\x89", "\"\xC3\x89T\xC3\x89\""},
      {"\"Emp\"", "\"Emp\""},
      {"A\"B", "A\"B"},
      {"", ""},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(OraQuotedName(name), expected);
  }
}

TEST(OracleQuotingTest, ReservedWordsAreLookedUpExactly) {
  EXPECT_TRUE(OracleSchemaTypes::IsOracleReservedWord("SELECT"));
  EXPECT_TRUE(OracleSchemaTypes::IsOracleReservedWord("CDB$DEFAULT"));
  EXPECT_FALSE(OracleSchemaTypes::IsOracleReservedWord("select"));
  EXPECT_FALSE(OracleSchemaTypes::IsOracleReservedWord("EMPLOYEES"));
  EXPECT_FALSE(OracleSchemaTypes::IsOracleReservedWord(""));
}

TEST(OracleQuotingTest, ConcurrentCallersAgree) {
  std::vector<std::thread> threads;
  std::vector<std::string> results(8);
  for (size_t k = 0; k < results.size(); ++k)
    threads.emplace_back([&results, k] { results[k] = OraQuotedName("ORDER"); });
  for (std::thread& t : threads)
    t.join();
  for (const std::string& r : results)
    EXPECT_EQ(r, "\"ORDER\"");
}

} // namespace
} // namespace orv
