/*
 * Pins down the matching rules of the PostgreSQL object filter without needing a database. The
 * helpers LikeMatch, NormaliseKind and SplitList are checked on their own first, then the filter
 * that TPostgreSQLObjectFilter::Create builds from four strings: included schemas, excluded
 * schemas, object tokens and column patterns. The tables hold inputs with the expected answer, and
 * SCOPED_TRACE names the failing row.
 */
#include "loader/postgres/pg_object_filter.h"

#include <gtest/gtest.h>

namespace orv {

using PostgreSQL::Filter::LikeMatch;
using PostgreSQL::Filter::NormaliseKind;
using PostgreSQL::Filter::SplitList;

TEST(PostgreSQLObjectFilter, LikeMatcher) {
  struct TCase {
    const char* Name;
    const char* Pattern;
    bool Matches;
  };
  // Case is folded for ASCII letters but not for Ü and ü, and "_" takes one whole UTF-8 character,
  // so "caf_" matches "café". A backslash is no escape. The matcher has to retry a "%" that
  // stopped too early: in "mississippi" LIKE "m%s_s%" the first s is followed by "si", so "%" must
  // grow to "is" before "s_s" fits "sis".
  const TCase cases[] = {
      {"aXXbYYc", "a%b%c", true}, {"abc", "a%b%c", true},     {"acb", "a%b%c", false},
      {"anything", "%", true},    {"", "%", true},            {"", "", true},
      {"x", "", false},           {"TMP_orders", "tmp%", true}, {"valid", "%_id", true},
      {"id", "%_id", false},      {"ab", "a_", true},         {"a", "a_", false},
      {"Ünï", "ünï", false},      {"%x", "%", true},          {"a%b", "a%%b", true},
      {"abab", "%ab", true},      {"aab", "a%ab", true},      {"ba", "a%", false},
      {"ABC", "a_c", true},       {"abc", "A%C", true},       {"a_c", "a\\_c", false},
      {"café", "caf_", true},     {"café", "caf__", false},   {"straße_old", "%_old", true},
      {"Überblick", "über%", false}, {"Überblick", "Über%", true}, {"日本", "__", true},
      {"日本", "_", false},        {"x日本y", "x%y", true},     {"mississippi", "%iss%pi", true},
      {"mississippi", "m%s_s%", true}, {"abc", "abc%%", true}, {"abc", "%%%", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " LIKE " + c.Pattern);
    EXPECT_EQ(LikeMatch(c.Name, c.Pattern), c.Matches);
  }
}

TEST(PostgreSQLObjectFilter, KindsAreNormalisedAsWritten) {
  // Case, outer spaces, hyphens and plurals are levelled, and related kinds fold into one:
  // materialized views become "view", partitioned and foreign tables "table", foreign keys
  // "constraint". Event and DDL triggers keep separate names here.
  const std::pair<const char*, const char*> cases[] = {
      {"Tables", "table"},          {"materialized-views", "view"},
      {"Foreign-Keys", "constraint"}, {"event-trigger", "event trigger"},
      {"Indexes", "index"},         {"index", "index"},
      {"Policies", "policy"},       {" partitioned-tables ", "table"},
      {"Foreign Table", "table"},   {"SEQUENCES", "sequence"},
      {"Procedures", "procedure"},  {"Aggregates", "aggregate"},
      {"Event-Triggers", "event trigger"}, {"DDL-Triggers", "ddl trigger"},
      {"Types", "type"},            {"Enums", "enum"},
      {"Domains", "domain"},        {"Permissions", "permission"},
      {"Schemas", "schema"},        {"Policy", "policy"},
      {"Partitioned-Table", "table"}, {"Materialized View", "view"},
      {"Foreign-Key", "constraint"}, {"Constraints", "constraint"},
  };
  for (const auto& [kind, normal] : cases) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(NormaliseKind(kind), normal);
  }
}

TEST(PostgreSQLObjectFilter, SplitsQuotedLists) {
  // A blank list has no entries, rather than one empty entry.
  EXPECT_EQ(SplitList("  ", '"'), std::vector<std::string>{});
  // A quote opens a quoted entry only directly after the separator. The space before "b,c" makes
  // its quotes plain text, so the comma splits it, while the last entry is quoted and its doubled
  // quote becomes one.
  EXPECT_EQ(SplitList("a, \"b,c\" ,\"d\"\"e\"", '"'),
            (std::vector<std::string>{"a", "\"b", "c\"", "d\"e"}));
  EXPECT_EQ(SplitList("\"b,c\",x", '"'), (std::vector<std::string>{"b,c", "x"}));
  // The quote character is the caller's choice, and the gap between two commas stays as an empty
  // entry.
  EXPECT_EQ(SplitList("'s1','s,2',,s3", '\''), (std::vector<std::string>{"s1", "s,2", "", "s3"}));
}

TEST(PostgreSQLObjectFilter, SchemaLists) {
  // The name stands in both lists to show that inclusion wins over exclusion.
  const auto with_inclusion = TPostgreSQLObjectFilter::Create("sales", "sales", "", "");
  EXPECT_TRUE(with_inclusion.SchemaIncluded("sales"));
  EXPECT_TRUE(with_inclusion.SchemaIncluded("Sales"));
  EXPECT_FALSE(with_inclusion.SchemaIncluded("hr"));
  // Schema lists hold whole names compared without regard to case, not patterns: "pg_%" does not
  // exclude pg_x, but "Audit" excludes audit.
  const auto exclusion_only = TPostgreSQLObjectFilter::Create("", "pg_%,Audit", "", "");
  EXPECT_TRUE(exclusion_only.SchemaIncluded("pg_x"));
  EXPECT_FALSE(exclusion_only.SchemaIncluded("audit"));
  EXPECT_TRUE(exclusion_only.IsActive());
  EXPECT_FALSE(TPostgreSQLObjectFilter::Create(" ", "", "", "").IsActive());
}

TEST(PostgreSQLObjectFilter, ObjectTokens) {
  struct TCase {
    const char* Filter;
    const char* Kind;
    const char* Name;
    bool Excluded;
  };
  // "{Kind}" excludes a whole kind, "<Kind>pattern" names within one kind, and a bare pattern
  // names of any kind. In the edge cases "{}" excludes even a trigger, "<>x" is read as a literal
  // name, and "<table>" without a pattern excludes nothing.
  const TCase cases[] = {
      {"{Views}, <table>tmp%, %_old", "view", "v1", true},
      {"{Views}, <table>tmp%, %_old", "materialized view", "mv", true},
      {"{Views}, <table>tmp%, %_old", "table", "TMP_x", true},
      {"{Views}, <table>tmp%, %_old", "sequence", "tmp_s", false},
      {"{Views}, <table>tmp%, %_old", "function", "f_old", true},
      {"{Views}, <table>tmp%, %_old", "function", "old", false},
      {"{}", "trigger", "t", true},
      {"<>x", "table", "<>x", true},
      {"<>x", "table", "x", false},
      {"<Indexes>ix%", "index", "ix_a", true},
      {"<index>ix%", "index", "ix_a", true},
      {"<index>ix%", "table", "ix_a", false},
      {"{Policies}", "policy", "p", true},
      {"<table>", "table", "t", false},
      {"<permission>SELECT", "permission", "SELECT", true},
      {"<permission>SELECT", "permission", "UPDATE", false},
      {"\"a,b\"", "table", "a,b", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Filter) + " / " + c.Kind + " " + c.Name);
    EXPECT_EQ(TPostgreSQLObjectFilter::Create("", "", c.Filter, "").ObjectExcluded(c.Kind, c.Name),
              c.Excluded);
  }
}

TEST(PostgreSQLObjectFilter, ColumnPatterns) {
  // The underscore is a wildcard here too: in "valid" it takes the l, while "id" has no character
  // left for it.
  const auto filter = TPostgreSQLObjectFilter::Create("", "", "", "%_id");
  EXPECT_TRUE(filter.ColumnExcluded("order_id"));
  EXPECT_TRUE(filter.ColumnExcluded("valid"));
  EXPECT_FALSE(filter.ColumnExcluded("id"));
}

} // namespace orv
