/*
 * Checks the bookkeeping of TBaseDependencyExtract with no parser behind it: which lists a clear
 * empties, how the reserved word table comes and goes, and that parsing through the base raises
 * EParserAssertion.
 */
#include "sqltext/dependency_extract.h"

#include "sqltext/parser_assertion.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(DependencyExtractTest, ClearListsKeepsOthersAndForeignKeys) {
  TBaseDependencyExtract x;
  x.Tables().Add("dbo.T");
  x.Functions().Add("dbo.f");
  x.Columns().Add("id");
  x.DataTypes().Add("int");
  x.Indexes().Add("ix");
  x.Others().Add("seq");
  x.FKs().push_back({"dbo.Orders", "dbo.Customers"});
  x.ClearLists();
  EXPECT_EQ(x.Tables().Count() + x.Functions().Count() + x.Columns().Count() +
                x.DataTypes().Count() + x.Indexes().Count(),
            0);
  EXPECT_EQ(x.Others().Count(), 1);
  ASSERT_EQ(x.FKs().size(), 1u);
  EXPECT_EQ(x.FKs()[0].Reference, "dbo.Customers");
}

TEST(DependencyExtractTest, ReservedWordTable) {
  TBaseDependencyExtract x;
  EXPECT_EQ(x.Reserved(), nullptr);
  EXPECT_TRUE(x.LoadReservedWords());
  ASSERT_NE(x.Reserved(), nullptr);
  // The added word marks the table: the second load answers false and the count stays 1, so a
  // repeated load neither refills nor replaces it.
  x.Reserved()->Add("select");
  EXPECT_FALSE(x.LoadReservedWords());
  EXPECT_EQ(x.Reserved()->Count(), 1);
  x.ClearReservedWords();
  EXPECT_EQ(x.Reserved(), nullptr);
}

TEST(DependencyExtractTest, BaseHasNoParser) {
  TBaseDependencyExtract x;
  try {
    x.ProcessObject(TQuoteIdentifier::qiOff, "CREATE VIEW v AS SELECT 1");
    // Reached only if ProcessObject returns normally, which would otherwise let the test pass
    // unnoticed.
    FAIL() << "the base cannot parse";
  } catch (const EParserAssertion& e) {
    EXPECT_STREQ(e.what(), "ProcessObject has no code");
  }
}
