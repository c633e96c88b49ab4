// The expression and type rewrites that bring two stored forms of one value together.

#include "compare/pg_array_normaliser.h"
#include "compare/value_normalise.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(ValueNormaliseTest, StripNumberParentheses) {
  struct TCase {
    const char* Input;
    const char* Stripped;
    const char* Kept;
  };
  // One outer pair goes whatever the flag, provided it encloses the whole text. With true,
  // parentheses around plain unsigned numbers go too, so ((1)+(2)) becomes 1+2, while false leaves
  // (1)+(2). A signed number keeps its pair, and parentheses inside quotes are text and stay.
  const TCase cases[] = {
      {"((0))", "0", "(0)"},
      {"(0)", "0", "0"},
      {"(getdate())", "getdate()", "getdate()"},
      {"((1)+(2))", "1+2", "(1)+(2)"},
      {"((-1))", "(-1)", "(-1)"},
      {"((1.5))", "1.5", "(1.5)"},
      {"('1')", "'1'", "'1'"},
      {"(([a]+[b]))", "([a]+[b])", "([a]+[b])"},
      {"x", "x", "x"},
      {"(", "(", "("},
      // No outer pair: the first parenthesis closes before the end.
      {"(1)+(2)", "(1)+(2)", "(1)+(2)"},
      {"('(5)')", "'(5)'", "'(5)'"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Input);
    EXPECT_EQ(StripNumberParentheses(c.Input, true), c.Stripped);
    EXPECT_EQ(StripNumberParentheses(c.Input, false), c.Kept);
  }
  // The result is the stripped text inside one new pair: true strips to 0 and gives (0), false
  // strips to (0) and gives ((0)).
  EXPECT_EQ(WrapStrippedExpression("((0))", true), "(0)");
  EXPECT_EQ(WrapStrippedExpression("((0))", false), "((0))");
}

TEST(ValueNormaliseTest, ParenthesizeNumericTerms) {
  struct TCase {
    const char* Input;
    const char* Expected;
  };
  // Each number gets its own pair, with a leading sign kept inside it. Chains group from the left:
  // 1+2+3 becomes ((1)+(2))+(3) within the outer pair. A sum that contains a call gets no such
  // grouping; just its number is wrapped.
  const TCase cases[] = {
      {"(1)", "((1))"},
      {"(-1)", "((-1))"},
      {"(1+2)", "((1)+(2))"},
      {"(1+2+3)", "(((1)+(2))+(3))"},
      {"(1-2)", "((1)-(2))"},
      {"(getdate())", "(getdate())"},
      {"(getdate()+1)", "(getdate()+(1))"},
      {"", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Input);
    EXPECT_EQ(ParenthesizeNumericTerms(c.Input), c.Expected);
  }
}

TEST(ValueNormaliseTest, MySQLTypesAndCharsets) {
  struct TCase {
    const char* Input;
    const char* Expected;
  };
  // A missing scale is written out as 0, the MySQL default, and the letter case of the type stays.
  // The number in int(11) or varchar(20) is no precision, so it must not gain a scale.
  const TCase decimals[] = {
      {"decimal(10)", "decimal(10,0)"},
      {" DECIMAL(10) unsigned ", "DECIMAL(10,0) unsigned"},
      {"decimal(10,2)", "decimal(10,2)"},
      {"numeric( 7 )", "numeric(7,0)"},
      {"int(11)", "int(11)"},
      {"varchar(20)", "varchar(20)"},
  };
  for (const TCase& c : decimals) {
    SCOPED_TRACE(c.Input);
    EXPECT_EQ(NormalizeMySQLDecimal(c.Input), c.Expected);
  }
  // utf8mb3 is what MySQL also calls utf8, so the prefix is shortened and a collation suffix kept.
  // utf8mb4 is a different character set and must stay.
  const TCase charsets[] = {
      {"utf8mb3", "utf8"},
      {"UTF8MB3_general_ci", "utf8_general_ci"},
      {"utf8mb4_general_ci", "utf8mb4_general_ci"},
      {" latin1 ", "latin1"},
  };
  for (const TCase& c : charsets) {
    SCOPED_TRACE(c.Input);
    EXPECT_EQ(NormalizeMySQLCharset(c.Input), c.Expected);
  }
}

TEST(ValueNormaliseTest, RedundantParenthesesOnlyAreDropped) {
  struct TCase {
    const char* A;
    const char* B;
    bool Same;
  };
  const TCase cases[] = {
      {"(0)", "((0))", true},
      {"((1)+(2))", "(1+2)", true},
      {"(a+b)*c", "a+(b*c)", false},
      {"(a+b)*c", "((a+b)*c)", true},
      {"'(x)'", "'x'", false},
      {"f((1))", "f(1)", true},
      {"(-1)", "-1", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.A) + " / " + c.B);
    // The two stripped forms are compared with each other, so the test does not fix their exact
    // text. Parentheses that change the grouping or stand inside quotes must survive.
    EXPECT_EQ(StripRedundantParentheses(c.A) == StripRedundantParentheses(c.B), c.Same);
  }
}

TEST(PostgreSQLArrayNormaliserTest, RewritesArraysCastAsAWhole) {
  struct TCase {
    const char* Input;
    const char* Expected;
  };
  // A text[] cast on a whole array of character varying moves onto each element. Elements are
  // split at commas outside quotes, so 'x,y' stays one element and a doubled quote does not end
  // the string. Text already in the per-element form comes back unchanged, as do other element or
  // target types and the form with blanks around the parentheses.
  const TCase cases[] = {
      {"(ARRAY['a'::character varying, 'it''s'::character varying])::text[]",
       "ARRAY[('a'::character varying)::text, ('it''s'::character varying)::text]"},
      {"( ARRAY[ 'a'::character varying, 'it''s'::character varying ] ) ::text[]",
       "( ARRAY[ 'a'::character varying, 'it''s'::character varying ] ) ::text[]"},
      {"ARRAY[('a'::character varying)::text]", "ARRAY[('a'::character varying)::text]"},
      {"(ARRAY['A'::CHARACTER  VARYING])::TEXT[]", "ARRAY[('A'::CHARACTER  VARYING)::text]"},
      {"(ARRAY['x,y'::character varying])::text[]", "ARRAY[('x,y'::character varying)::text]"},
      {"k = ANY ((ARRAY['a'::character varying])::text[]) OR j = ANY "
       "((ARRAY['b'::character varying,'c'::character varying])::text[])",
       "k = ANY (ARRAY[('a'::character varying)::text]) OR j = ANY "
       "(ARRAY[('b'::character varying)::text,('c'::character varying)::text])"},
      {"(ARRAY['a'::text])::text[]", "(ARRAY['a'::text])::text[]"},
      {"(ARRAY['a'::character varying])::varchar[]", "(ARRAY['a'::character varying])::varchar[]"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Input);
    EXPECT_EQ(NormalizePostgreSQLDefinition(c.Input), c.Expected);
  }
}

} // namespace
} // namespace orv
