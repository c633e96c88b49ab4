// Changed Oracle tables: alter in place or recreate, the one table-attribute alter, renamed
// keys, constraints of index-organised tables, and the column tests that force a recreate.

#include "oracle_engine_fixture.h"

#include "compare/compare_result.h"
#include "compare/compare_result_group.h"
#include "compare/compare_results.h"
#include "support/changed_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace orv::test {
namespace {

using S = TObjectStatus;

// Drives the engine's decision between altering a table in place and recreating it. TTablePair
// holds two equal tables named T, one per side; a test changes one of them or adds sub-results,
// calls Decide, and then reads the registered steps. Ordinary steps come from Steps(), while many
// drops and creates of keys and indexes are read from Protected(), so a test has to look in the
// right list. Column rules are tested one level lower, by calling Table_RecreateTest on a column's
// result. P must stay the first member, as the table references are initialised from it.
struct TTablePair {
  TOraPair P;
  TOracleTable& Source;
  TOracleTable& Target;
  // Both tables start with the same ID column, so any step a test sees comes from what that test
  // changed.
  TTablePair() : Source(OraTable(*P.Source, "T")), Target(OraTable(*P.Target, "T")) {
    OraColumn(Source, "ID", "NUMBER");
    OraColumn(Target, "ID", "NUMBER");
  }
  // Runs the table handler and returns the flag it sets through its second argument. False does
  // not prove that the table is kept: a rebuild caused by a clustered key is registered as a step
  // while the flag stays false.
  bool Decide(TCompareResult& Result) {
    bool recreate = false;
    P.Bound().ScriptModifiedTable(Result, recreate, false);
    return recreate;
  }
};

// Matches part of a step, so "T_IX" would also be found inside a longer name; tests that need
// exactness compare the list or its size too. An empty list gives false.
bool HasStep(const std::vector<std::string>& Steps, const std::string& Part) {
  for (const std::string& step : Steps)
    if (step.find(Part) != std::string::npos)
      return true;
  return false;
}

TEST(OracleEngineTables, AlterOrRecreate) {
  struct TCase {
    const char* Name;
    std::function<void(TTablePair&, TCompareResult&)> Change;
    bool ReCreate;
    std::vector<std::string> Steps; // checked when the table is altered
  };
  // The single step expected however many attributes differ.
  const std::vector<std::string> one_alter = {"create tdAlterTableItemEx HR.T"};
  const TCase cases[] = {
      {"degree only", [](TTablePair& t, TCompareResult&) { t.Source.Degree = "4"; }, false,
       one_alter},
      {"several attributes give one alter",
       [](TTablePair& t, TCompareResult&) {
         // Four attributes differ, and the handler must still gather them into one alter and not
         // register one for each.
         t.Source.Degree = "4";
         t.Source.PCTFree = 20;
         t.Source.Cache = true;
         t.Source.FileGroup = "USERS2";
       },
       false, one_alter},
      {"logging alone, physical attributes compared",
       [](TTablePair& t, TCompareResult&) { t.Source.Logging = true; }, false, one_alter},
      {"attributes ignored",
       [](TTablePair& t, TCompareResult&) {
         // The degree really differs; the option alone has to suppress the alter.
         t.Source.Degree = "4";
         t.P.Compare().IgnoreAttributes = true;
       },
       false, {}},
      {"tablespace ignored",
       [](TTablePair& t, TCompareResult&) {
         t.Source.FileGroup = "USERS2";
         t.P.Compare().IgnoreTablespaces = true;
       },
       false, {}},
      {"auto-mapped tablespaces compare the mapped names",
       [](TTablePair& t, TCompareResult&) {
         // The FileGroup values now differ, but the mapped names were left alike on both sides,
         // and with automatic mapping it is those that are compared.
         t.Source.FileGroup = "USERS2";
         t.P.Script().AutoMapTablespaces = true;
       },
       false, {}},
      // The comparison's tablespace mapping sends the table elsewhere than the target keeps it.
      {"the comparison's mapped tablespace differs from the target's",
       [](TTablePair& t, TCompareResult&) {
         t.P.Script().AutoMapTablespaces = true;
         t.Source.MappedTablespace = "USERS";
         t.Target.MappedTablespace = "USERS";
         auto results = std::make_unique<TCompareResults>();
         // The entry belongs to the source table's address and wins over its loaded name: USERS2
         // against the target's USERS gives an alter, although both loaded names are USERS.
         results->SetMappedTablespace(&t.Source, "USERS2");
         t.P.Project->SetCompareResults(std::move(results));
       },
       false, one_alter},
      {"the comparison maps the table where the target keeps it",
       [](TTablePair& t, TCompareResult&) {
         t.P.Script().AutoMapTablespaces = true;
         // The reverse of the case before: the loaded names FROM_LOAD and USERS differ, but the
         // comparison maps the source to USERS, where the target already is, so nothing is
         // scripted.
         t.Source.MappedTablespace = "FROM_LOAD";
         t.Target.MappedTablespace = "USERS";
         auto results = std::make_unique<TCompareResults>();
         results->SetMappedTablespace(&t.Source, "USERS");
         t.P.Project->SetCompareResults(std::move(results));
       },
       false, {}},
      {"heap to index-organised",
       [](TTablePair& t, TCompareResult&) { t.Source.IOTType = TIOTType::itBase; }, true, {}},
      {"becomes external",
       [](TTablePair& t, TCompareResult&) { t.Source.ExternalName = "ORACLE_LOADER"; }, true, {}},
      {"external access changes",
       [](TTablePair& t, TCompareResult&) { t.Source.ExternalAccess = "RECORDS DELIMITED"; },
       true, {}},
      {"partitioning changes",
       [](TTablePair& t, TCompareResult&) {
         t.Source.IsPartitioned = true;
         t.Source.PartitionType = TPartitionType::ptRange;
       },
       true, {}},
      {"compression ignored",
       [](TTablePair& t, TCompareResult&) {
         t.Source.Compression = true;
         t.P.Table().IgnoreDataCompression = true;
       },
       false, {}},
      {"a forced recreate survives IgnoreTablespaces",
       [](TTablePair& t, TCompareResult& r) {
         // The result arrives with the rebuild already demanded, and ignoring tablespaces must not
         // clear that demand.
         r.ForceTableRecreate = true;
         t.P.Compare().IgnoreTablespaces = true;
       },
       true, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTablePair t;
    auto result = OraResult(&t.Source, &t.Target, S::osModified);
    // Applied after the result is made, because a case may set flags on the result as well as
    // change the tables or options.
    c.Change(t, *result);
    const bool recreate = t.Decide(*result);
    EXPECT_EQ(recreate, c.ReCreate);
    const std::vector<std::string> steps = t.P.Steps();
    // For a rebuild only the presence of the recreate step is checked. An altered table must match
    // its list exactly, so an empty list means that no step at all is allowed.
    if (c.ReCreate) {
      EXPECT_TRUE(HasStep(steps, "create tdRecreateTable HR.T"));
    }
    else
      EXPECT_EQ(steps, c.Steps);
  }
}

// With tablespaces mapped automatically, a table is placed where the comparison mapped it (the
// target user's default tablespace); the tablespace its loader recorded counts only where the
// comparison mapped nothing.
TEST(OracleEngineTables, AutoMappedTablespacesAreTheOnesTheComparisonMapped) {
  struct TCase {
    const char* Name;
    const char* Mapped; // by the comparison, for the source table; empty for none
    bool Altered;
  };
  const TCase cases[] = {
      {"mapped to the target's tablespace", "DATA", false},
      {"mapped elsewhere", "OTHER", true},
      {"nothing mapped: the loaded names differ", "", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTablePair t;
    // FileGroup and the loaded mapped names differ in all three cases, so the case without an
    // alter passes only if the comparison's mapping is what counts.
    t.Source.FileGroup = "USERS";
    t.Source.MappedTablespace = "USERS";
    t.Target.FileGroup = "DATA";
    t.Target.MappedTablespace = "DATA";
    t.P.Script().AutoMapTablespaces = true;
    auto results = std::make_unique<TCompareResults>();
    // Tests the first character: an empty string records no mapping. The results object is still
    // given to the project, so the last case covers existing results without an entry for this
    // table, where USERS against DATA gives an alter.
    if (*c.Mapped)
      results->SetMappedTablespace(&t.Source, c.Mapped);
    t.P.Project->SetCompareResults(std::move(results));
    auto result = OraResult(&t.Source, &t.Target, S::osModified);
    EXPECT_FALSE(t.Decide(*result));
    EXPECT_EQ(HasStep(t.P.Steps(), "create tdAlterTableItemEx HR.T"), c.Altered);
  }
}

TEST(OracleEngineTables, ARenamedKeyIsRenamedNotDroppedAndCreated) {
  for (bool same_columns : {true, false}) {
    SCOPED_TRACE(same_columns ? "same columns" : "other columns");
    TTablePair t;
    // CODE exists on both sides, so the key's column list is the difference under test and not a
    // new column.
    OraColumn(t.Source, "CODE", "VARCHAR2(10)", 10);
    OraColumn(t.Target, "CODE", "VARCHAR2(10)", 10);
    // The old key covers ID. A new key on ID can take over by a rename; one on CODE is a different
    // key and must be created.
    TOracleConstraint& new_key =
        OraKey(t.Source, "T_PK", TConstraintType::ctPrimary, {same_columns ? "ID" : "CODE"});
    TOracleConstraint& old_key = OraKey(t.Target, "SYS_C0042", TConstraintType::ctPrimary, {"ID"});
    auto result = OraResult(&t.Source, &t.Target, S::osModified);
    TCompareResultGroup& keys = OraGroup(*result, "Constraints");
    // A renamed key reaches the handler as two unrelated sub-results, the old name in the target
    // alone and the new name in the source alone. The handler has to pair them by their content.
    OraSub(keys, nullptr, &old_key, S::osAdded);
    OraSub(keys, &new_key, nullptr, S::osDeleted);
    result->ConstraintModified = true;
    EXPECT_FALSE(t.Decide(*result));
    const std::vector<std::string> steps = t.P.Steps();
    if (same_columns) {
      // Exactly one step, under the new name, and nothing protected: SYS_C0042 must not be dropped
      // as well.
      EXPECT_EQ(steps, std::vector<std::string>{"create tdRenameObject T_PK"});
      EXPECT_TRUE(t.P.Protected().empty());
    } else {
      EXPECT_FALSE(HasStep(steps, "tdRenameObject"));
      EXPECT_TRUE(HasStep(steps, "create tdCreateTableItem T_PK"));
      EXPECT_FALSE(t.P.Protected().empty());
    }
  }
}

TEST(OracleEngineTables, ChangedConstraints) {
  struct TCase {
    const char* Name;
    TIOTType TargetIOT;
    bool Disable;
    std::vector<std::string> Steps;
  };
  const TCase cases[] = {
      {"index-organised target keeps its key", TIOTType::itBase, false, {}},
      {"state change alters the constraint", TIOTType::itOff, true,
       {"create tdAlterOraConstraint T_UK"}},
      {"other change drops and creates", TIOTType::itOff, false,
       {"drop tdDropConstraint T_UK", "create tdCreateTableItem T_UK"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTablePair t;
    t.Target.IOTType = c.TargetIOT;
    // Both sides get the same type, since a difference here would force a recreate of the table
    // and hide the constraint rule.
    t.Source.IOTType = c.TargetIOT;
    TOracleConstraint& s = OraKey(t.Source, "T_UK", TConstraintType::ctUnique, {"ID"});
    TOracleConstraint& g = OraKey(t.Target, "T_UK", TConstraintType::ctUnique, {"ID"});
    // Disabling only the source makes the constraint's state the difference, which an alter can
    // carry out. Without it the flagged change ends in a drop and a create.
    if (c.Disable)
      s.Disabled = true;
    auto result = OraResult(&t.Source, &t.Target, S::osModified);
    TCompareResult& sub = OraSub(OraGroup(*result, "Constraints"), &s, &g, S::osModified);
    sub.ConstraintModified = true;
    EXPECT_FALSE(t.Decide(*result));
    EXPECT_EQ(t.P.Steps(), c.Steps);
  }
}

TEST(OracleEngineTables, ColumnChangesThatForceARecreate) {
  struct TCase {
    const char* Name;
    S Status;
    const char* Type;
    const char* Fields;
    bool ReCreate;
  };
  const TCase cases[] = {
      {"new blob column (the list is lower case)", S::osDeleted, "blob", "", true},
      {"new BLOB column", S::osDeleted, "BLOB", "", false},
      {"changed LOB storage", S::osModified, "CLOB", "DataType,Lob,", true},
      {"changed VARRAY", S::osModified, "PHONES_T", "VArray,", true},
      {"spatial column", S::osModified, "MDSYS.SDO_GEOMETRY", "Nullable,", true},
      {"plain size change", S::osModified, "VARCHAR2(20)", "Size,", false},
  };
  // A target column that is the table's row GUID is never altered in place.
  {
    TTablePair t;
    TOracleColumn& source = OraColumn(t.Source, "C", "RAW(16)", 16, true);
    TOracleColumn& target = OraColumn(t.Target, "C", "RAW(16)", 16, true);
    // The row GUID mark is on the target only, and the changed list holds nothing but Nullable, so
    // the mark has to be what forces the recreate.
    target.GUIDCol = true;
    auto result = OraResult(&source, &target, S::osModified);
    MarkChangedList(*result, "Nullable,");
    TOracle_MakeScriptEngine& engine = t.P.Bound();
    EXPECT_TRUE(engine.Table_RecreateTest(result.get(), engine.RecreateDataTypes(), false));
  }
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTablePair t;
    // The column is added to both tables even when it counts as new; the null target in the result
    // below is what marks it so.
    TOracleColumn& source = OraColumn(t.Source, "C", c.Type, 0, true);
    TOracleColumn& target = OraColumn(t.Target, "C", c.Type, 0, true);
    auto result = OraResult(&source, c.Status == S::osDeleted ? nullptr : &target, c.Status);
    // The comma-separated field names tell the test what changed: Lob or VArray forces a recreate,
    // Size alone does not. For the spatial column even Nullable does.
    MarkChangedList(*result, c.Fields);
    TOracle_MakeScriptEngine& engine = t.P.Bound();
    EXPECT_EQ(engine.Table_RecreateTest(result.get(), engine.RecreateDataTypes(), false),
              c.ReCreate);
  }
}

// A changed, new or dropped part of a table, by kind: the index's drop phase follows its
// type, a foreign key is dropped and added again around the other changes, a clustered unique
// key makes the table's rebuild, and a part with its own changed parts has those scripted.
TEST(OracleEngineTables, ChangedNewAndDroppedPartsByKind) {
  using TSetUp = std::function<void(TTablePair&, TCompareResult&)>;
  const auto changed_index = [](TIndexType Type) -> TSetUp {
    // Type is captured by value because the returned function runs in the loop below, long after
    // changed_index has returned.
    return [Type](TTablePair& t, TCompareResult& r) {
      TOracleIndex& s = OraIndex(t.Source, "T_IX", Type, {"ID"});
      TOracleIndex& g = OraIndex(t.Target, "T_IX", Type, {"ID"});
      OraSub(OraGroup(r, "Indexes"), &s, &g, S::osModified).IndexModified = true;
    };
  };
  const auto clustered_unique = [](TTablePair&, TOracleTable& Table) -> TOracleConstraint& {
    TOracleConstraint& key = OraKey(Table, "T_UK", TConstraintType::ctUnique, {"ID"});
    key.IsClustered = true;
    return key;
  };
  struct TCase {
    const char* Name;
    TSetUp SetUp;
    // Marks the cases in which a part makes the table's rebuild. Their protected list and number
    // of steps are not checked, only that the expected step is present.
    bool Rebuilt;
    std::vector<std::string> Protected;
    std::vector<std::string> Steps;
  };
  const TCase cases[] = {
      {"changed primary index", changed_index(TIndexType::itPrimary), false,
       {"drop tdDropPK T_IX", "create tdCreateTablePK T_IX"}, {}},
      {"changed XML index", changed_index(TIndexType::itPXML), false,
       {"drop tdDropXMLIndex T_IX", "create tdCreateTableItem T_IX"}, {}},
      {"changed secondary XML index: never a key", changed_index(TIndexType::itXML), false,
       {"drop tdDropSecXMLIndex T_IX", "create tdCreateTableItem T_IX"}, {}},
      {"changed plain index", changed_index(TIndexType::itIndex), false,
       {"drop tdDropIndex T_IX", "create tdCreateTableItem T_IX"}, {}},
      {"changed foreign key",
       [](TTablePair& t, TCompareResult& r) {
         TOracleForeignKey& s = OraFK(t.Source, "T_FK", {"ID"});
         TOracleForeignKey& g = OraFK(t.Target, "T_FK", {"ID"});
         OraSub(OraGroup(r, "ForeignKeys"), &s, &g, S::osModified).ConstraintModified = true;
       },
       false, {"drop tdDropRefFK T_FK", "create tdCreateRefFK T_FK"}, {}},
      {"changed clustered unique key rebuilds the table",
       [&](TTablePair& t, TCompareResult& r) {
         // Clustered on the source side only: the target's key is a plain unique one, and becoming
         // clustered is what calls for the rebuild.
         TOracleConstraint& s = clustered_unique(t, t.Source);
         TOracleConstraint& g = OraKey(t.Target, "T_UK", TConstraintType::ctUnique, {"ID"});
         OraSub(OraGroup(r, "Constraints"), &s, &g, S::osModified).ConstraintModified = true;
       },
       true, {}, {"create tdRecreateTable HR.T"}},
      {"new clustered unique key rebuilds the table",
       [&](TTablePair& t, TCompareResult& r) {
         OraSub(OraGroup(r, "Constraints"), &clustered_unique(t, t.Source), nullptr, S::osDeleted);
       },
       true, {}, {"create tdRecreateTable HR.T"}},
      {"new plain index",
       [](TTablePair& t, TCompareResult& r) {
         OraSub(OraGroup(r, "Indexes"), &OraIndex(t.Source, "T_IX", TIndexType::itIndex, {"ID"}),
                nullptr, S::osDeleted);
       },
       false, {"create tdCreateTableItem T_IX"}, {}},
      {"dropped plain index",
       [](TTablePair& t, TCompareResult& r) {
         OraSub(OraGroup(r, "Indexes"), nullptr,
                &OraIndex(t.Target, "T_IX", TIndexType::itIndex, {"ID"}), S::osAdded);
       },
       false, {"drop tdDropIndex T_IX"}, {}},
      {"an index whose own parts changed",
       [](TTablePair& t, TCompareResult& r) {
         TOracleIndex& s = OraIndex(t.Source, "T_IX", TIndexType::itIndex, {"ID"});
         TOracleIndex& g = OraIndex(t.Target, "T_IX", TIndexType::itIndex, {"ID"});
         TCompareResult& sub = OraSub(OraGroup(r, "Indexes"), &s, &g, S::osModified);
         // Only the parts are marked as changed, not the index itself, so T_IX gets no drop or
         // create of its own.
         sub.SubPropertyModified = true;
         TOracleIndex& gone = OraIndex(t.Target, "T_OLD", TIndexType::itIndex, {"ID"});
         TOracleForeignKey& fs = OraFK(t.Source, "T_FK", {"ID"});
         TOracleForeignKey& ft = OraFK(t.Target, "T_FK", {"ID"});
         TOracleConstraint& check = OraKey(t.Source, "T_CK", TConstraintType::ctCheck, {"ID"});
         // Three parts, each by its own status: T_OLD is dropped, T_FK is dropped and added again,
         // and T_CK is created. The first two go to the protected list, the check to the ordinary
         // steps.
         TCompareResultGroup& parts = OraGroup(sub, "Parts");
         OraSub(parts, nullptr, &gone, S::osAdded);
         OraSub(parts, &fs, &ft, S::osModified);
         OraSub(parts, &check, nullptr, S::osDeleted);
       },
       false, {"drop tdDropIndex T_OLD", "drop tdDropRefFK T_FK", "create tdCreateRefFK T_FK"},
       {"create tdCreateTableItem T_CK"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTablePair t;
    auto result = OraResult(&t.Source, &t.Target, S::osModified);
    c.SetUp(t, *result);
    // A rebuild decided by a part is scripted at once; the flag stays as the table's tests
    // left it.
    EXPECT_FALSE(t.Decide(*result));
    std::vector<std::string> protected_items = t.P.Protected();
    // Both lists are sorted before they are compared, so these cases fix which items are protected
    // but not their order.
    std::sort(protected_items.begin(), protected_items.end());
    std::vector<std::string> expected = c.Protected;
    std::sort(expected.begin(), expected.end());
    if (!c.Rebuilt) {
      EXPECT_EQ(protected_items, expected);
    }
    const std::vector<std::string> steps = t.P.Steps();
    for (const std::string& step : c.Steps)
      EXPECT_TRUE(HasStep(steps, step)) << step << "\n" << ::testing::PrintToString(steps)
                                        << ::testing::PrintToString(t.P.Protected());
    if (!c.Rebuilt) {
      // HasStep matches only part of a step, so the count is needed to catch extra ones; for an
      // empty list it is the whole check.
      EXPECT_EQ(steps.size(), c.Steps.size());
    }
  }
}

TEST(OracleEngineTables, SubItemsOfATable) {
  TTablePair t;
  // An itXML index found in the target alone is expected under tdDropXMLIndex, while a changed one
  // goes through tdDropSecXMLIndex in the test above.
  TOracleIndex& dropped_xml = OraIndex(t.Target, "T_XIX", TIndexType::itXML, {"ID"});
  TOracleIndex& new_pk = OraIndex(t.Source, "T_PKI", TIndexType::itPrimary, {"ID"});
  TOracleConstraint& check = OraKey(t.Source, "T_CK", TConstraintType::ctCheck, {"ID"});
  auto result = OraResult(&t.Source, &t.Target, S::osModified);
  TCompareResultGroup& indexes = OraGroup(*result, "Indexes");
  OraSub(indexes, nullptr, &dropped_xml, S::osAdded);
  OraSub(indexes, &new_pk, nullptr, S::osDeleted);
  OraSub(OraGroup(*result, "CheckConstraints"), &check, nullptr, S::osDeleted);
  t.Decide(*result);
  // The flag stays on the engine after the run and tells that a primary key was created, here
  // through the new itPrimary index T_PKI.
  EXPECT_TRUE(t.P.Bound().DidCreatePK);
  // Compared unsorted, so the order counts too: the drop stands before the create.
  EXPECT_EQ(t.P.Protected(), (std::vector<std::string>{"drop tdDropXMLIndex T_XIX",
                                                       "create tdCreateTablePK T_PKI"}));
  // The new check constraint is the only ordinary step; neither index may show up here as well.
  EXPECT_EQ(t.P.Steps(), std::vector<std::string>{"create tdCreateTableItem T_CK"});
}

} // namespace
} // namespace orv::test
