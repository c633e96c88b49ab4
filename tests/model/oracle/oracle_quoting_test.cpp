// Which names Oracle takes bare, and the reserved-word table behind the rule.

#include "model/oracle/oracle_quoting.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace orv {
namespace {

using OracleSchemaTypes::OraQuotedName;

// A name stays bare when it starts with an upper-case letter, goes on with upper-case letters,
// digits, "_" or "$", and is not reserved. EMP_2$ passes, _A and 1ABC fail on their first
// character, and ORDER fails on the word table. A name already in one pair of quotes is not
// wrapped again.
TEST(OracleQuotingTest, NamesThatNeedQuotes) {
  const std::pair<const char*, const char*> cases[] = {
      {"EMP", "EMP"},
      {"EMP_2$", "EMP_2$"},
      // A point or "@" is part of the one name, never an owner or a database link.
      {"SCOTT.EMP", "\"SCOTT.EMP\""},
      {"EMP@LINK", "\"EMP@LINK\""},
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
      {"", ""},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(OraQuotedName(name), std::optional<std::string>(expected));
  }
}

// Oracle cannot write a double quote inside a name, so such a name has no quoted form.
TEST(OracleQuotingTest, ANameHoldingADoubleQuoteIsRefused) {
  // One enclosing pair is allowed, so these names still hold a quote once such a pair is set
  // aside, or, like the single quote, cannot form a pair at all.
  const char* cases[] = {"A\"B", "\"", "\"A", "A\"", "\"A\"B\"", "\"\"\"", "x\"; DROP TABLE T; --"};
  for (const char* name : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(OraQuotedName(name), std::nullopt);
    EXPECT_TRUE(OracleSchemaTypes::HasUnwritableQuote(name));
  }
}

// An empty owner drops the separating point as well. If either part is refused the whole result is
// nullopt, so no half-quoted name gets out.
TEST(OracleQuotingTest, EachPartOfAQualifiedNameIsQuotedOnItsOwn) {
  struct TCase {
    const char* Owner;
    const char* Name;
    std::optional<std::string> Expected;
  } cases[] = {
      {"SCOTT", "EMP", "SCOTT.EMP"},
      {"", "EMP", "EMP"},
      {"Scott", "EMP", "\"Scott\".EMP"},
      {"SCOTT", "A.B", "SCOTT.\"A.B\""},
      {"SCOTT", "EMP@REMOTE", "SCOTT.\"EMP@REMOTE\""},
      {"A.B", "C", "\"A.B\".C"},
      {"\"Scott\"", "\"emp\"", "\"Scott\".\"emp\""},
      {"SCOTT", "ORDER", "SCOTT.\"ORDER\""},
      {"SCOTT", "A\"B", std::nullopt},
      {"SC\"OTT", "EMP", std::nullopt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Owner) + " " + c.Name);
    EXPECT_EQ(OracleSchemaTypes::OraQualifiedName(c.Owner, c.Name), c.Expected);
  }
}

TEST(OracleQuotingTest, ReservedWordsAreLookedUpExactly) {
  EXPECT_TRUE(OracleSchemaTypes::IsOracleReservedWord("SELECT"));
  EXPECT_TRUE(OracleSchemaTypes::IsOracleReservedWord("CDB$DEFAULT"));
  // The lookup does not fold case, so a caller has to pass the word in upper case to find it.
  EXPECT_FALSE(OracleSchemaTypes::IsOracleReservedWord("select"));
  EXPECT_FALSE(OracleSchemaTypes::IsOracleReservedWord("EMPLOYEES"));
  EXPECT_FALSE(OracleSchemaTypes::IsOracleReservedWord(""));
}

TEST(OracleQuotingTest, ConcurrentCallersAgree) {
  std::vector<std::thread> threads;
  std::vector<std::string> results(8);
  // The vector has its full size before any thread starts and each thread writes only its own
  // slot, so no lock is needed. A refused name would become "" and fail the comparison below.
  for (size_t k = 0; k < results.size(); ++k)
    threads.emplace_back([&results, k] { results[k] = OraQuotedName("ORDER").value_or(""); });
  for (std::thread& t : threads)
    t.join();
  for (const std::string& r : results)
    EXPECT_EQ(r, "\"ORDER\"");
}

} // namespace
} // namespace orv
