// The version variants of the Oracle catalog statements: each version class selects the
// dictionary columns it has and nulls for the rest.

#include "loader/oracle/oracle_catalog_text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orv {
namespace {

using enum TOracleVersion;

// Compares whole lines, so an expected text must match to the last blank and comma; a line that
// only contains the text does not count.
bool Holds(const std::vector<std::string>& Lines, const std::string& Line) {
  return std::find(Lines.begin(), Lines.end(), Line) != Lines.end();
}

TEST(OracleCatalogTextTest, TableAndClusterStatementsFollowTheVersionClass) {
  struct TCase {
    TOracleVersion Version;
    bool ReadOnly, FlashCache, Queues;
  };
  // Read-only columns start at svo11i, the flash cache columns at svo11_2i and the queue join at
  // svo10i. The svo11i row therefore expects "atbl.read_only," next to "null as flash_cache, null
  // as cell_flash_cache,".
  for (const TCase& c : {TCase{svo8i, false, false, false}, TCase{svo9i, false, false, false},
                         TCase{svo10i, false, false, true}, TCase{svo11i, true, false, true},
                         TCase{svo11_2i, true, true, true}, TCase{svo12, true, true, true},
                         TCase{svo19, true, true, true}}) {
    SCOPED_TRACE(static_cast<int>(c.Version));
    const std::vector<std::string> tables = OracleTablesQuery(c.Version, "");
    EXPECT_EQ(Holds(tables, "atbl.read_only,"), c.ReadOnly);
    // The null line must be gone when the real column is selected: with both present the statement
    // would return read_only twice.
    EXPECT_EQ(Holds(tables, "null as read_only,"), !c.ReadOnly);
    EXPECT_EQ(Holds(tables, "COALESCE(atbl.compress_for, tbls.compress_for),"), c.ReadOnly);
    EXPECT_EQ(Holds(tables, "ptbl.ref_ptn_constraint_name, ptbl.interval,"), c.ReadOnly);
    EXPECT_EQ(Holds(tables, "null as flash_cache, null as cell_flash_cache,"), !c.FlashCache);
    // The selected qt.type and the join that defines the alias qt have to come and go together, as
    // either one alone gives a broken or pointless statement.
    EXPECT_EQ(Holds(tables, ",qt.type as qtype"), c.Queues);
    EXPECT_EQ(Holds(tables, "Left Join all_queue_tables qt"), c.Queues);
    // The order line comes last, which is why the filter checks below look at rbegin()[1], the
    // line before it.
    EXPECT_EQ(tables.back(), "Order By tbls.table_name, tbls.owner");
    EXPECT_EQ(Holds(OracleClustersQuery(c.Version, false, ""), "c.flash_cache, c.cell_flash_cache,"),
              c.FlashCache);
  }
  for (const TOracleVersion version : {svo8i, svo9i, svo10i, svo11i, svo19}) {
    // Relies on the enumerators being declared in ascending version order.
    const bool recent = version >= svo11i;
    EXPECT_EQ(Holds(OracleViewsQuery(version, ""), "vws.read_only, vws.editioning_view, "), recent);
    EXPECT_EQ(Holds(OracleViewsQuery(version, ""), "null as read_only, null as editioning_view,"), !recent);
  }
  // Views and tables already have conditions, so their filter is joined with AND, while the
  // clusters statement starts its own WHERE. The comparison includes the leading blank.
  EXPECT_EQ(OracleViewsQuery(svo12, "F").rbegin()[1], " AND F");
  EXPECT_EQ(OracleTablesQuery(svo12, "X = 1").rbegin()[1], " AND X = 1");
  EXPECT_EQ(OracleClustersQuery(svo12, true, "F").rbegin()[1], "WHERE F");
  EXPECT_EQ(OracleClustersQuery(svo12, false, "F").back(), "Order by c.cluster_name")
      << "the user's own clusters take no owner filter";
}

TEST(OracleCatalogTextTest, LobStatementsSelectNullsForWhatOlderServersLack) {
  const auto lobs = [](TOracleVersion V) { return OracleLobsQuery(V, ""); };
  EXPECT_TRUE(Holds(lobs(svo10i), "null as encrypt, null as compression, null as deduplication,"));
  EXPECT_TRUE(Holds(lobs(svo10i), "null as securefile, null as segment_created"));
  EXPECT_TRUE(Holds(lobs(svo11i), "l.encrypt, l.compression, l.deduplication,"));
  // svo11i is the mixed case: securefile is read from the dictionary but segment_created is still
  // null. From svo11_2i on both are columns.
  EXPECT_TRUE(Holds(lobs(svo11i), "l.securefile, null as segment_created"));
  EXPECT_TRUE(Holds(lobs(svo11_2i), "l.securefile, l.segment_created"));
  EXPECT_TRUE(Holds(lobs(svo19), "l.securefile, l.segment_created"));
  EXPECT_EQ(OracleColumnsQuery("").back(), "Order By cols.table_name, cols.owner, cols.column_id");
  EXPECT_EQ(OracleRefsQuery("F").rbegin()[1], " WHERE F");
}

} // namespace
} // namespace orv

namespace orv {
namespace {

using enum TOracleVersion;

// The unnamed namespaces of one source file are the same namespace, so a second helper with this
// signature needs a name other than Holds.
bool HoldsLine(const std::vector<std::string>& Lines, const std::string& Line) {
  return std::find(Lines.begin(), Lines.end(), Line) != Lines.end();
}

TEST(OracleCatalogTextTest, ObjectStatementsFollowTheVersionClassAndTheirFilters) {
  // svo11i still gets nulls here; the real columns begin with svo11_2i, so the two 11 classes must
  // stay apart.
  for (TOracleVersion v : {svo8i, svo10i, svo11i}) {
    const std::vector<std::string> logs = OracleMaterializedViewLogsQuery(v, "");
    EXPECT_TRUE(HoldsLine(logs, "null as commit_scn_based,"));
    EXPECT_TRUE(HoldsLine(logs, "null as purge_asynchronous, null as purge_start, null as purge_interval"));
  }
  for (TOracleVersion v : {svo11_2i, svo12, svo19})
    EXPECT_TRUE(HoldsLine(OracleMaterializedViewLogsQuery(v, ""), "ml.purge_asynchronous, ml.purge_start, ml.purge_interval"));
  EXPECT_TRUE(HoldsLine(OracleTablespacesQuery(svo10i), "Left Join sys.dba_tablespace_groups groups"));
  EXPECT_TRUE(HoldsLine(OracleTablespacesQuery(svo10i), "spaces.retention,"));

  // The dependency filter takes either end; without a schema filter only the order remains.
  EXPECT_EQ(OracleDependenciesQuery("A", "B"),
            (std::vector<std::string>{OracleDependenciesQuery("", "")[0], "FROM sys.all_dependencies dep",
                                      "WHERE (A", "OR B)",
                                      "AND NVL(dep.REFERENCED_OWNER,'$') NOT IN ('SYS','XDB')",
                                      "Order by dep.owner, dep.name, dep.type"}));
  // Six lines shrink to three: the condition that leaves out SYS and XDB goes together with the
  // two filter lines.
  EXPECT_EQ(OracleDependenciesQuery("", "").size(), 3u);
  // A single filter stands alone, without the parentheses and the OR that two filters need.
  EXPECT_EQ(OracleDependenciesQuery("", "B")[2], "WHERE B");
  // The connected user's links take no owner filter.
  EXPECT_EQ(OracleDBLinksQuery(false, "F").back(), "Order by d.db_link");
  EXPECT_EQ(OracleDBLinksQuery(true, "F").rbegin()[1], "WHERE F");
  // A quote inside the text is doubled, so it's becomes 'it''s' and the literal does not end
  // early.
  EXPECT_EQ(OracleLiteral("it's"), "'it''s'");
  // The first argument ends up as a literal in the select list, so it needs the same quote
  // doubling: x'y is written 'x''y'.
  EXPECT_EQ(OracleReducedUsersQuery("x'y", false)[0],
            "Select users.user_id, users.username, 'x''y' as password,");
  EXPECT_EQ(OracleUsersQuery("F").rbegin()[1], " WHERE F");
  // The types statement has a condition of its own and continues with AND; the users and
  // collection types statements open the WHERE themselves.
  EXPECT_EQ(OracleTypesQuery("F").rbegin()[1], " AND F");
  EXPECT_EQ(OracleCollectionTypesQuery("F").rbegin()[1], "WHERE F");
}

} // namespace
} // namespace orv
