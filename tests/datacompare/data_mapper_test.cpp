// The data mapper on in-memory MySQL schemas: automatic pairing by normalised names, column
// pairing with exclusions, keys from constraints, custom keys, and the refresh of a stored map.

#include "datacompare/data_mapper.h"

#include "core/string_list.h"
#include "model/model_classes.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_definitions.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_table.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "model/constraint_col.h"
#include "project/data_compare_project.h"
#include "project/data_option_families.h"
#include "project/option_classes.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

struct TColumnSpec {
  std::string Name;
  std::string Type;
};

// Builds a table whose columns are numbered from 1 in the order given, and returns a reference to
// it. The schema owns the table, so the reference holds until the table is deleted from it.
TMySQLTable& AddTable(TMySQLSchema& Schema, const std::string& Owner, const std::string& Name,
                      const std::vector<TColumnSpec>& Columns, const std::string& KeyColumn = "") {
  auto table = std::make_unique<TMySQLTable>();
  table->SetName(Name);
  table->SetOwner(Owner);
  int position = 1;
  for (const auto& spec : Columns) {
    auto column = std::make_unique<TMySQLColumn>();
    column->ColName = spec.Name;
    column->BaseType = spec.Type;
    column->SetDataType(spec.Type);
    column->ColPos = position++;
    table->Columns().Add(std::move(column));
  }
  // Without a key column the table gets no index, and the mapper has no constraint to take a key
  // from.
  if (!KeyColumn.empty()) {
    auto index = std::make_unique<TMySQLIndex>();
    index->SetIndexName("PRIMARY");
    index->IndexType = TIndexType::itPrimary;
    index->IsUnique = true;
    auto key = std::make_unique<TMySQLConstraintCol>();
    key->ColName = KeyColumn;
    index->Columns().Add(std::move(key));
    table->Indexes().Add(std::move(index));
  }
  // The reference is taken before the move, which leaves the local pointer empty; the table itself
  // stays where it is.
  TMySQLTable& kept = *table;
  Schema.Tables().Add(std::move(table));
  return kept;
}

// Adds a unique index over several columns. The order of Columns is the index's own order and may
// differ from the table's, which the tests of named indexes rely on.
void AddIndex(TMySQLTable& Table, const std::string& Name, const std::vector<std::string>& Columns, bool Primary) {
  auto index = std::make_unique<TMySQLIndex>();
  index->SetIndexName(Name);
  index->IndexType = Primary ? TIndexType::itPrimary : TIndexType::itIndex;
  index->IsUnique = true;
  for (const auto& name : Columns) {
    auto key = std::make_unique<TMySQLConstraintCol>();
    key->ColName = name;
    index->Columns().Add(std::move(key));
  }
  Table.Indexes().Add(std::move(index));
}

// Gives each test its own project with two empty MySQL schemas. The project owns the schemas;
// FSource and FTarget are plain pointers for filling and changing them, valid as long as the
// project keeps these schemas.
class DataMapperTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The model and option classes are registered before the options are created.
    RegisterModelClasses();
    RegisterOptionClasses();
    FProject.SetSourceType("TMySQLConnection");
    FProject.SetTargetType("TMySQLConnection");
    FProject.CreateOptions();
    auto source = std::make_unique<TMySQLSchema>();
    auto target = std::make_unique<TMySQLSchema>();
    FSource = source.get();
    FTarget = target.get();
    FProject.SetSourceDataSchema(std::move(source));
    FProject.SetTargetDataSchema(std::move(target));
  }
  // A reference into the project's options, so a change made here is seen by the mapper that works
  // on FProject.
  TBaseDataMapOptions& MapOptions() { return *FProject.Options()->DataMapOptions(); }

  TDataCompareProject FProject;
  TMySQLSchema* FSource = nullptr;
  TMySQLSchema* FTarget = nullptr;
};

TEST_F(DataMapperTest, NamesPairByTheNormalisingOptions) {
  // Case and the separator differ, underscore against space, so no single option would make the
  // names equal.
  AddTable(*FSource, "shop", "Order_Items", {{"id", "int"}, {"qty", "int"}}, "id");
  AddTable(*FTarget, "shop", "ORDER ITEMS", {{"id", "int"}, {"qty", "int"}}, "id");
  {
    TDC_DataMapper mapper(&FProject);
    ASSERT_TRUE(mapper.Map(false));
    EXPECT_EQ(0, FProject.MappedTables().Count()) << "without the options the names differ";
    // The two tables remain as one source and one target candidate, each counted by itself.
    EXPECT_EQ(2, mapper.NumUnmappedObjects());
  }
  MapOptions().IgnoreObjectNameCase = true;
  MapOptions().IgnoreUnderscore_inName = true;
  MapOptions().IgnoreSpace_inName = true;
  // A second mapper, built after the options were changed, starts over from the schemas and uses
  // up both candidates.
  TDC_DataMapper mapper(&FProject);
  ASSERT_TRUE(mapper.Map(false));
  ASSERT_EQ(1, FProject.MappedTables().Count());
  const TDCTable& pair = *FProject.MappedTables().Items(0);
  EXPECT_EQ("ORDER ITEMS", pair.TgtTable);
  EXPECT_EQ(2, pair.MappedCols().Count());
  EXPECT_EQ("PRIMARY", pair.IndexName);
  ASSERT_EQ(1u, pair.IndexCols().size());
  EXPECT_EQ("id", pair.IndexCols()[0]->SrcCol);
  EXPECT_TRUE(pair.Selected()) << "an adaptive project selects a pair with columns and a key";
  // The expression for reading the source column is its name in MySQL's backquotes.
  EXPECT_EQ("`qty`", pair.MappedCols().Items(1)->SrcCvt);
  EXPECT_FALSE(FProject.Undefined);
  EXPECT_EQ(0, mapper.NumUnmappedObjects());
}

TEST_F(DataMapperTest, TheFirstNamesakeDecidesAndExclusionsHold) {
  AddTable(*FSource, "shop", "A", {{"id", "int"}, {"Photo", "blob"}, {"Bin", "int"}}, "id");
  // With case ignored, both bin and BIN are namesakes of the source's Bin. The first is varbinary,
  // so IgnoreBinary keeps the pair out of the comparison even though a comparable int follows. The
  // blob columns are not caught by that option.
  AddTable(*FTarget, "shop", "A", {{"id", "int"}, {"photo", "blob"}, {"bin", "varbinary"}, {"BIN", "int"}}, "id");
  AddTable(*FTarget, "shop", "a", {{"id", "int"}}, "id");
  MapOptions().IgnoreObjectNameCase = true;
  MapOptions().IgnoreBinary = true;
  TDC_DataMapper mapper(&FProject);
  ASSERT_TRUE(mapper.Map(false));
  ASSERT_EQ(1, FProject.MappedTables().Count());
  const TDCTable& pair = *FProject.MappedTables().Items(0);
  EXPECT_EQ("A", pair.TgtTable) << "the first target candidate wins";
  std::vector<std::string> mapped;
  for (int k = 0; k < pair.MappedCols().Count(); ++k)
    mapped.push_back(pair.MappedCols().Items(k)->SrcCol + "=" + pair.MappedCols().Items(k)->TgtCol +
                     (pair.MappedCols().Items(k)->Selected ? "" : " (not compared)"));
  // An excluded column is mapped all the same, so that an inserted row carries its value; it is
  // only left out of the comparison.
  EXPECT_EQ((std::vector<std::string>{"id=id", "Photo=photo", "Bin=bin (not compared)"}), mapped)
      << "Bin's first namesake is binary and excluded; a later namesake is not tried";
  // Three tables, of which two are paired; the target's second table a is left.
  EXPECT_EQ(1, mapper.NumUnmappedObjects());
}

TEST_F(DataMapperTest, CustomKeysAndUnmapping) {
  // Neither table has a key, so the mapper falls back to the columns that can be compared, here
  // all four.
  AddTable(*FSource, "shop", "T", {{"a", "int"}, {"b", "int"}, {"c", "int"}, {"d", "int"}});
  AddTable(*FTarget, "shop", "T", {{"a", "int"}, {"b", "int"}, {"c", "int"}, {"d", "int"}});
  TDC_DataMapper mapper(&FProject);
  ASSERT_TRUE(mapper.Map(false));
  ASSERT_EQ(1, FProject.MappedTables().Count());
  TDCTable& table = *FProject.MappedTables().Items(0);
  EXPECT_EQ(4u, table.IndexCols().size()) << "no key constraint: every comparable column";
  mapper.ClearIndexForCustom(table);
  // Resets the key positions, so those checked below come from the three calls that follow.
  for (int k = 0; k < 4; ++k)
    table.MappedCols().Items(k)->IndexPos = -1;
  // Positions are given out from 1 in the order of the calls: a becomes 1, b 2 and c 3.
  mapper.AddIndexForCustom(0, table);
  mapper.AddIndexForCustom(1, table);
  mapper.AddIndexForCustom(2, table);
  EXPECT_EQ(3, mapper.CustomIndexColsSelected(table));
  // Takes b out of the pair and out of the key. The gap closes, so c moves from 2 in MappedCols to
  // 1, and its key position from 3 to 2.
  mapper.DoUnMapCol(table, 1, nullptr, nullptr); // the key's second column
  ASSERT_EQ(3, table.MappedCols().Count());
  EXPECT_EQ(1, table.MappedCols().Items(0)->IndexPos);
  EXPECT_EQ(2, table.MappedCols().Items(1)->IndexPos) << "the former third key column moves up";
  // The undone column pair comes back as two entries, one for each side.
  EXPECT_EQ(2, table.UnMappedCols().Count());
  // Of the mapped columns a, c and d, only d is no part of the key.
  EXPECT_EQ(1u, table.UnusedCols().size());
  // Undoing the pair gives one source and one target candidate, both from a table entry that has
  // left MappedTables. The reference to it is not used again.
  mapper.UnMapTable(table);
  EXPECT_EQ(0, FProject.MappedTables().Count());
  EXPECT_EQ(2, FProject.UnMappedTables().Count());
}

TEST_F(DataMapperTest, AnUnpairedTableKeepsItsNamesFiltersAndColumns) {
  AddTable(*FSource, "shop", "T", {{"id", "int"}, {"n", "int"}, {"only_src", "int"}}, "id");
  AddTable(*FTarget, "shop", "T", {{"id", "int"}, {"n", "int"}, {"only_tgt", "int"}}, "id");
  TDC_DataMapper mapper(&FProject);
  ASSERT_TRUE(mapper.Map(false));
  ASSERT_EQ(1, FProject.MappedTables().Count());
  TDCTable& pair = *FProject.MappedTables().Items(0);
  pair.SrcFilter = "id > 10";
  pair.TgtFilter = "id < 99";
  // id and n are paired; only_src and only_tgt are left over, one on each side.
  ASSERT_EQ(2, pair.MappedCols().Count());
  ASSERT_EQ(2, pair.UnMappedCols().Count());
  // The source table goes from the schema before the pair is undone: its candidate still
  // comes back under its own name, not as a nameless entry.
  FSource->Tables().Delete(0);
  mapper.RemoveMapTable(0);
  EXPECT_EQ(0, FProject.MappedTables().Count());
  // The source candidate comes first and the target candidate second. Each takes the filter of its
  // own side, so neither condition is lost when the pair is undone.
  ASSERT_EQ(2, FProject.UnMappedTables().Count());
  const TDCTable& source = *FProject.UnMappedTables().Items(0);
  const TDCTable& target = *FProject.UnMappedTables().Items(1);
  EXPECT_EQ("T", source.SrcTable);
  EXPECT_EQ("shop", source.SrcOwner);
  EXPECT_EQ("id > 10", source.SrcFilter);
  EXPECT_EQ(TDCMapState::cmsNoTarget, source.MapState);
  EXPECT_EQ("T", target.TgtTable);
  EXPECT_EQ("id < 99", target.TgtFilter);
  EXPECT_EQ(TDCMapState::cmsNoSource, target.MapState);
  // Reads the column names of one side of a candidate, as an unmapped column is filled in on that
  // side.
  auto names = [](const TDCTable& Table, bool Target) {
    std::vector<std::string> out;
    for (int k = 0; k < Table.UnMappedCols().Count(); ++k)
      out.push_back(Target ? Table.UnMappedCols().Items(k)->TgtCol : Table.UnMappedCols().Items(k)->SrcCol);
    return out;
  };
  // A candidate lists its whole side again: the columns that were paired as well as the one that
  // had no partner, but nothing from the other table.
  EXPECT_EQ((std::vector<std::string>{"id", "n", "only_src"}), names(source, false));
  EXPECT_EQ((std::vector<std::string>{"id", "n", "only_tgt"}), names(target, true));
  mapper.RemoveMapTable(0); // out of range now: nothing
  EXPECT_EQ(2, FProject.UnMappedTables().Count());
}

TEST_F(DataMapperTest, OwnersCountUnlessTheSourceIsMySQLAndGuessesIgnoreThem) {
  AddTable(*FSource, "dbo", "A", {{"id", "int"}}, "id");
  AddTable(*FTarget, "shop", "a", {{"id", "int"}}, "id");
  MapOptions().IgnoreObjectNameCase = true;
  TDC_DataMapper mapper(&FProject);
  // Called on its own, without Map, so that SrcIsMySQL can be switched between filling the
  // candidates and pairing them.
  mapper.LoadUnmappedTables();
  mapper.SrcIsMySQL = false; // as for a SQL Server source against a MySQL target
  // Case is ignored, so A and a match; the owner is the one thing that keeps them apart.
  EXPECT_EQ(0, mapper.AutoMapTables(false)) << "the owners dbo and shop differ";
  mapper.SrcIsMySQL = true;
  EXPECT_EQ(1, mapper.AutoMapTables(false)) << "a MySQL source's owner plays no part";
  // Undoes the pair, so that the guess below has both candidates to work with again.
  mapper.RemoveMapTable(0);
  mapper.SrcIsMySQL = false;
  EXPECT_EQ(1, mapper.GuessMapTables(false)) << "a guess pairs by name alone";
}

TEST(DataMapperSqlServerTest, GeneratedAlwaysColumnsAreComputedAndLeftOutOfTheCompare) {
  RegisterModelClasses();
  RegisterOptionClasses();
  TDataCompareProject project;
  project.SetSourceType("TSQLConnection");
  project.SetTargetType("TSQLConnection");
  project.CreateOptions();
  // Builds the same table for both sides, so that a difference between the sides cannot be what
  // causes a result.
  for (bool target : {false, true}) {
    auto schema = std::make_unique<TSQL2019Schema>();
    auto table = std::make_unique<TSQL2017Table>();
    table->SetOwner("dbo");
    table->SetName("T");
    int position = 1;
    // The number is the generated-always type: 0 for the plain column, 1 and 2 for the two that
    // the server fills in.
    for (auto [name, generated] : {std::pair{"id", 0}, std::pair{"valid_from", 1}, std::pair{"valid_to", 2}}) {
      auto column = std::make_unique<TSQL2017Column>();
      column->ColName = name;
      // name is a plain character pointer here; comparing it with a std::string compares the text
      // and not the address.
      column->BaseType = name == std::string("id") ? "int" : "datetime2";
      column->SetDataType(column->BaseType);
      column->GenAlwaysType = generated;
      column->ColPos = position++;
      // The address stays right after the table is moved into the schema, since only its owner
      // changes.
      column->InTable = table.get();
      table->Columns().Add(std::move(column));
    }
    schema->Tables().Add(std::move(table));
    // Only the branch that is taken moves the schema, so one pass of the loop fills one side.
    target ? project.SetTargetDataSchema(std::move(schema)) : project.SetSourceDataSchema(std::move(schema));
  }
  ASSERT_NE(nullptr, project.Options()->ScriptOptions());
  // Switched on beforehand, so that finding it off at the end shows the mapper's own doing.
  project.Options()->ScriptOptions()->AddComments = true;
  TDC_DataMapper mapper(&project);
  ASSERT_TRUE(mapper.Map(false));
  ASSERT_EQ(1, project.MappedTables().Count());
  const TDCTable& pair = *project.MappedTables().Items(0);
  ASSERT_EQ(3, pair.MappedCols().Count());
  for (int k = 0; k < 3; ++k) {
    const TDCColumn& column = *pair.MappedCols().Items(k);
    SCOPED_TRACE(column.SrcCol);
    // Column 0 is id; the other two are the generated ones and must be marked as computed on both
    // sides and left out of the comparison.
    const bool generated = k > 0;
    EXPECT_EQ(generated, column.SrcComputed);
    EXPECT_EQ(generated, column.TgtComputed);
    EXPECT_EQ(generated, column.IgnoreCompare);
  }
  EXPECT_FALSE(project.Options()->ScriptOptions()->AddComments) << "the mapper describes columns without comments";
}

TEST_F(DataMapperTest, KeysFromConstraintsAndNamedIndexes) {
  TMySQLTable& source = AddTable(*FSource, "shop", "T", {{"id", "int"}, {"n", "int"}, {"m", "int"}}, "id");
  // A second source index whose columns run m, n while the table has n before m, so that the key
  // order can tell the two apart.
  AddIndex(source, "ix_nm", {"m", "n"}, false);
  // The target's key has two columns, the source's one: the constraints give no key.
  TMySQLTable& target = AddTable(*FTarget, "shop", "T", {{"id", "int"}, {"n", "int"}, {"m", "int"}});
  // Both sides now have a primary key, but id alone on the source faces id and n on the target,
  // and such keys cannot be matched column by column.
  AddIndex(target, "PRIMARY", {"id", "n"}, true);
  TDC_DataMapper mapper(&FProject);
  ASSERT_TRUE(mapper.Map(false));
  ASSERT_EQ(1, FProject.MappedTables().Count());
  TDCTable& pair = *FProject.MappedTables().Items(0);
  EXPECT_TRUE(pair.TgtHasPK);
  EXPECT_EQ(3u, pair.IndexCols().size()) << "keys of different sizes: every comparable column";
  // The list holds the names of the source table's indexes, each in double quotes, with commas
  // between them.
  EXPECT_EQ("\"PRIMARY\",\"ix_nm\"", mapper.GetIndexList(pair));
  // Choosing an index by name replaces the key of three columns by the index's two. It counts as a
  // named index and not as a custom one.
  mapper.SetIndexTo("ix_nm", pair);
  EXPECT_EQ("ix_nm", pair.IndexName);
  EXPECT_FALSE(pair.HasCustomIndex);
  ASSERT_EQ(2u, pair.IndexCols().size());
  EXPECT_EQ("m", pair.IndexCols()[0]->SrcCol) << "the index's own column order";
  EXPECT_EQ("n", pair.IndexCols()[1]->SrcCol);
  mapper.NoIndex(pair);
  EXPECT_TRUE(pair.IndexName.empty());
  // Renaming the table in the pair alone is enough to make the lookup in the source schema fail;
  // the schema itself is not touched.
  pair.SrcTable = "Gone";
  EXPECT_EQ("", mapper.GetIndexList(pair)) << "no source table, no index list";
  mapper.SetIndexTo("ix_nm", pair);
  EXPECT_TRUE(pair.IndexName.empty()) << "nothing is done for a source table that is gone";
}

TEST_F(DataMapperTest, NewPairsAreSelectedByTheProjectsRules) {
  FProject.SetUpdateMode(2); // a persistent project
  AddTable(*FSource, "shop", "B", {{"id", "int"}}, "id");
  AddTable(*FTarget, "shop", "B", {{"id", "int"}}, "id");
  // A is added to the target before the source, and B stands before it on both sides.
  AddTable(*FTarget, "shop", "A", {{"id", "int"}}, "id");
  AddTable(*FSource, "shop", "A", {{"id", "int"}}, "id");
  // Has no index, and its single text column does not stand in as a key the way the int columns of
  // a keyless table do. The pair is therefore made without a key.
  AddTable(*FSource, "shop", "NoKey", {{"doc", "text"}});
  AddTable(*FTarget, "shop", "NoKey", {{"doc", "text"}});
  // In a persistent project a new pair is selected only if auto-check and new tables are both on
  // and no run is going on. The second row is the one that meets all three; each other row breaks
  // one of them.
  struct TCase {
    const char* Name;
    bool AutoCheck, AutoNewTables, Running;
    bool Selected;
  } const kCases[] = {
      {"auto-check off", false, true, false, false},
      {"new tables while editing", true, true, false, true},
      {"new tables during a run", true, true, true, false},
      {"neither new tables nor design time", true, false, false, false},
  };
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    // The project is shared by the rounds, so the pairs of the last round go first;
    // LoadUnmappedTables below then lists the six tables anew.
    FProject.MappedTables().Clear();
    // In these calls 9 is the auto-check setting and 7 the one for new tables.
    FProject.SetSelectionSetting(9, c.AutoCheck);
    FProject.SetSelectionSetting(7, c.AutoNewTables);
    TDC_DataMapper mapper(&FProject);
    mapper.Running = c.Running;
    mapper.LoadUnmappedTables();
    // The source candidates B, A, NoKey and target candidates B, A, NoKey: the pair made from
    // A (after its target partner in the list) does not skip the candidate after A.
    EXPECT_EQ(3, mapper.AutoMapTables(false));
    ASSERT_EQ(3, FProject.MappedTables().Count());
    EXPECT_EQ(c.Selected, FProject.MappedTables().Items(0)->Selected());
    EXPECT_FALSE(FProject.MappedTables().Items(2)->Selected()) << "a pair without a key is never selected";
    // Breaks up the three automatic pairs, which gives six candidates again, and the same tables
    // can be paired a second time with Force.
    EXPECT_EQ(3, mapper.RemoveAutoMapTables());
    EXPECT_EQ(6, mapper.NumUnmappedObjects());
    EXPECT_EQ(3, mapper.AutoMapTables(true));
    EXPECT_TRUE(FProject.MappedTables().Items(2)->Selected()) << "Force selects in any case";
  }
}

TEST_F(DataMapperTest, RefreshOfAPersistentMap) {
  AddTable(*FSource, "shop", "Keep", {{"id", "int"}, {"n", "int"}}, "id");
  AddTable(*FTarget, "shop", "Keep", {{"id", "int"}, {"n", "int"}}, "id");
  AddTable(*FSource, "shop", "Gone", {{"id", "int"}}, "id");
  AddTable(*FTarget, "shop", "Gone", {{"id", "int"}}, "id");
  {
    // The first map is made while the project is still adaptive. Only afterwards does it become
    // persistent, so that the next Map has a stored map to refresh.
    TDC_DataMapper mapper(&FProject);
    ASSERT_TRUE(mapper.Map(false));
  }
  ASSERT_EQ(2, FProject.MappedTables().Count());
  FProject.SetUpdateMode(2);
  // The target loses table Gone and column n, and n changes type on the source.
  FTarget->Tables().Delete(1);
  // Table 0 is Keep and its column 1 is n; the source keeps its n, so the stored column pair has
  // lost its target half.
  static_cast<TMySQLTable*>(FTarget->Tables().Get(0))->Columns().Delete(1);
  // Column 0 is id, so the type warning expected below names id. The declared type changes and the
  // base type stays int, which is enough for the warning.
  static_cast<TMySQLColumn*>(static_cast<TMySQLTable*>(FSource->Tables().Get(0))->Columns().Get(0))->SetDataType("bigint");

  TDC_DataMapper mapper(&FProject);
  mapper.Running = true;
  // Marks the stored pairs as not available; the refresh clears the mark on those it finds again,
  // as the check of SrcNotAvail shows.
  mapper.SetSrcMapNotAvail();
  ASSERT_TRUE(mapper.Map(true)) << "without StoponErr a missing table is dropped and the run goes on";
  ASSERT_EQ(1, FProject.MappedTables().Count());
  const TDCTable& keep = *FProject.MappedTables().Items(0);
  EXPECT_FALSE(keep.SrcNotAvail);
  EXPECT_EQ(1, keep.MappedCols().Count()) << "the column that went is dropped";
  std::string warnings;
  // The warnings are joined into one text and searched for parts, so neither their order nor their
  // number is pinned here.
  for (int k = 0; k < mapper.AlertList().Count(); ++k)
    warnings += mapper.AlertList().Strings(k) + "\n";
  EXPECT_NE(std::string::npos, warnings.find("The type for id in ")) << warnings;
  EXPECT_NE(std::string::npos, warnings.find("Keep has changed.")) << warnings;
  EXPECT_NE(std::string::npos, warnings.find("The table shop.Gone was removed from the data map")) << warnings;
  EXPECT_NE(std::string::npos, warnings.find("The column n of Keep was removed from the data map")) << warnings;

  // With this setting on, a missing table ends the run: Keep has no target any more and Map
  // returns false, where the same loss was a mere warning before.
  FProject.SetSelectionSetting(11, true); // StoponErr
  FTarget->Tables().Delete(0);
  TDC_DataMapper stopping(&FProject);
  stopping.Running = true;
  EXPECT_FALSE(stopping.Map(true));
}

TEST_F(DataMapperTest, ARefreshWarnsOfRenamesAndTypesAndDropsARecasedKey) {
  // Needed for the renamed column below: Qty and QTY count as the same name only while case is
  // ignored.
  MapOptions().IgnoreObjectNameCase = true;
  AddTable(*FSource, "shop", "T", {{"id", "int"}, {"Qty", "int"}}, "id");
  AddTable(*FTarget, "shop", "T", {{"id", "int"}, {"Qty", "int"}}, "id");
  AddTable(*FSource, "shop", "U", {{"id", "int"}}, "id");
  AddTable(*FTarget, "shop", "U", {{"id", "int"}}, "id");
  {
    TDC_DataMapper mapper(&FProject);
    ASSERT_TRUE(mapper.Map(false));
  }
  ASSERT_EQ(2, FProject.MappedTables().Count());
  FProject.SetUpdateMode(2);
  auto* source_t = static_cast<TMySQLTable*>(FSource->Tables().Get(0));
  auto* target_t = static_cast<TMySQLTable*>(FTarget->Tables().Get(0));
  // Renamed on the source alone and only in case, so the stored pair can still be recognised.
  static_cast<TMySQLColumn*>(source_t->Columns().Get(1))->ColName = "QTY";
  auto* target_id = static_cast<TMySQLColumn*>(target_t->Columns().Get(0));
  // The type text and the base type are changed together, and each difference gives its own
  // warning with the same wording, hence the count of 2.
  target_id->SetDataType("bigint");
  target_id->BaseType = "bigint";
  // Table 1 is U. The index name differs from the stored PRIMARY in case alone, yet the option to
  // ignore case does not help it: the key is taken as lost and the table leaves the map.
  static_cast<TMySQLIndex*>(static_cast<TMySQLTable*>(FSource->Tables().Get(1))->Indexes().Get(0))->SetIndexName("primary");

  TDC_DataMapper mapper(&FProject);
  mapper.Running = true;
  mapper.SetSrcMapNotAvail();
  ASSERT_TRUE(mapper.Map(true));
  ASSERT_EQ(1, FProject.MappedTables().Count()) << "a key index whose name changed in case drops its table";
  const TDCTable& t = *FProject.MappedTables().Items(0);
  EXPECT_EQ("T", t.SrcTable);
  ASSERT_EQ(2, t.MappedCols().Count());
  EXPECT_EQ("QTY", t.MappedCols().Items(1)->SrcCol) << "a case-only rename stays mapped under the new name";
  EXPECT_EQ("bigint", t.MappedCols().Items(0)->TgtBaseType);
  std::vector<std::string> warnings;
  for (int k = 0; k < mapper.AlertList().Count(); ++k)
    warnings.push_back(mapper.AlertList().Strings(k));
  // Compares whole warnings, so a change in the wording or a doubled warning fails the test.
  auto count = [&](const std::string& Text) { return std::count(warnings.begin(), warnings.end(), Text); };
  EXPECT_EQ(1, count("The column QTY in shop.T had a name change however still meets the match criteria and has been "
                     "updated."));
  EXPECT_EQ(2, count("The type for id in shop.T has changed.")) << "type text and base type both changed";
  // Two pairs were stored and one is left, so this count must have been taken before U was
  // dropped.
  EXPECT_EQ(2, FProject.MappedTables().LastTableCount) << "the count before the refresh";
}

// A run refreshes the stored map; whether a table new to both schemas is offered, paired or
// left out depends on the project's type and its new-table setting.
TEST_F(DataMapperTest, ARunTakesInNewTablesByTheProjectsType) {
  // Mapped is the number of pairs after the run and Candidates the number of tables left to offer.
  // A new table known to both schemas thus gives 1 and 0 when left out, 1 and 2 when offered as
  // two candidates, and 2 and 0 when paired.
  struct TCase {
    const char* Name;
    int UpdateMode;
    bool Preserve, NewTablesToSelect;
    int Mapped, Candidates;
  } const kCases[] = {
      {"persistent", 2, false, false, 1, 0},
      {"persistent, new tables offered", 2, false, true, 1, 2},
      {"semi-adaptive", 3, false, false, 1, 0},
      {"semi-adaptive, new tables paired", 3, false, true, 2, 0},
      {"adaptive keeping the session's map", 1, true, false, 1, 0},
      {"adaptive keeping the session's map, new tables offered", 1, true, true, 1, 2},
      {"adaptive", 1, false, false, 2, 0},
  };
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    // The rounds share one project, so tables, pairs and candidates of the round before are
    // removed first.
    FSource->Tables().Clear();
    FTarget->Tables().Clear();
    FProject.MappedTables().Clear();
    FProject.UnMappedTables().Clear();
    FProject.SetUpdateMode(c.UpdateMode);
    FProject.SetSelectionSetting(13, c.NewTablesToSelect); // AutoNTSTable
    FProject.PreserveSessionMapOnRefresh = c.Preserve;
    AddTable(*FSource, "shop", "Keep", {{"id", "int"}}, "id");
    AddTable(*FTarget, "shop", "Keep", {{"id", "int"}}, "id");
    {
      // Running stays unset, so this is the map made while editing, the one that the run below
      // starts from.
      TDC_DataMapper editing(&FProject);
      ASSERT_TRUE(editing.Map(false));
    }
    ASSERT_EQ(1, FProject.MappedTables().Count());
    // Added after the first map, so the run is the first to meet this table.
    AddTable(*FSource, "shop", "New", {{"id", "int"}}, "id");
    AddTable(*FTarget, "shop", "New", {{"id", "int"}}, "id");
    TDC_DataMapper run(&FProject);
    run.Running = true;
    run.SetSrcMapNotAvail();
    ASSERT_TRUE(run.Map(true));
    EXPECT_EQ(c.Mapped, FProject.MappedTables().Count());
    // Keep stays in first place, whether its pair was refreshed or the whole map was built again.
    EXPECT_EQ("Keep", FProject.MappedTables().Items(0)->SrcTable);
    EXPECT_FALSE(FProject.MappedTables().Items(0)->SrcNotAvail) << "a refreshed pair is available again";
    EXPECT_EQ(c.Candidates, run.NumUnmappedObjects());
  }
}

// The refresh tells of a column that became computed and of a CLR column, and finds a side that
// is a view among the views, taking its columns.
TEST_F(DataMapperTest, ARefreshWarnsOfComputedAndClrColumnsAndReadsAViewSideAsAView) {
  MapOptions().IncludeViews = true;
  AddTable(*FSource, "shop", "T", {{"id", "int"}, {"c", "int"}}, "id");
  AddTable(*FTarget, "shop", "T", {{"id", "int"}, {"c", "int"}}, "id");
  // V is a table on the source and a view on the target, so the refresh has to look for the target
  // half in another list than for T.
  AddTable(*FSource, "shop", "V", {{"id", "int"}, {"n", "int"}}, "id");
  auto owned_view = std::make_unique<TMySQLView>();
  // The schema takes over the view further down; this pointer remains usable and serves to add a
  // column after the first map.
  TMySQLView* view = owned_view.get();
  view->SetOwner("shop");
  view->SetName("V");
  auto add_view_column = [&](const char* Name) {
    auto column = std::make_unique<TMySQLColumn>();
    column->ColName = Name;
    column->BaseType = "int";
    column->SetDataType("int");
    // Positions count from 1, so the next one is the present number of columns plus one.
    column->ColPos = view->Columns().Count() + 1;
    view->Columns().Add(std::move(column));
  };
  add_view_column("id");
  add_view_column("n");
  FTarget->Views().Add(std::move(owned_view));
  {
    TDC_DataMapper mapper(&FProject);
    ASSERT_TRUE(mapper.Map(false));
    ASSERT_EQ(1, FProject.MappedTables().Count()) << "a view is a candidate, never paired by itself";
    TDCTable* source = nullptr;
    TDCTable* target = nullptr;
    // Both entries are called V, but each has the name on its own side only; IsTgtView makes sure
    // that the target entry is the view.
    for (int k = 0; k < FProject.UnMappedTables().Count(); ++k) {
      TDCTable* item = FProject.UnMappedTables().Items(k);
      if (item->SrcTable == "V")
        source = item;
      if (item->TgtTable == "V" && item->IsTgtView)
        target = item;
    }
    ASSERT_TRUE(source && target);
    // Pairs the two by hand, since the automatic pairing leaves views alone.
    ASSERT_TRUE(mapper.AddNewMapEntry(source, target, /*RemoveUnmap=*/true, /*Force=*/false));
  }
  ASSERT_EQ(2, FProject.MappedTables().Count());
  FProject.SetUpdateMode(2);
  auto* target_c = static_cast<TMySQLColumn*>(static_cast<TMySQLTable*>(FTarget->Tables().Get(0))->Columns().Get(1));
  // Two separate changes to one column, a computed flag and an empty base type, and the refresh is
  // expected to warn of each once.
  target_c->Computed = true;
  target_c->BaseType.clear(); // a type the catalog names no base type for
  // The view gains a column after it was paired, so only the refresh can have found it.
  add_view_column("added");

  TDC_DataMapper run(&FProject);
  run.Running = true;
  run.SetSrcMapNotAvail();
  ASSERT_TRUE(run.Map(true));
  ASSERT_EQ(2, FProject.MappedTables().Count()) << "the view is found among the views";
  std::vector<std::string> warnings;
  for (int k = 0; k < run.AlertList().Count(); ++k)
    warnings.push_back(run.AlertList().Strings(k));
  auto count = [&](const std::string& Text) { return std::count(warnings.begin(), warnings.end(), Text); };
  EXPECT_EQ(1, count("The column c in shop.T has is now computed and will be ignored."));
  EXPECT_EQ(1, count("The column c in shop.T has a CLR column data type. The compare and scripting may not work as "
                     "expected."));
  const TDCTable& t = *FProject.MappedTables().Items(0);
  ASSERT_EQ(2, t.MappedCols().Count());
  EXPECT_TRUE(t.MappedCols().Items(1)->IgnoreCompare) << "a column the target computes is left out of the comparison";
  // The pair made by hand was added last and keeps the second place through the refresh.
  const TDCTable& v = *FProject.MappedTables().Items(1);
  EXPECT_TRUE(v.IsTgtView);
  // id and n are mapped, so the added column is the only one left. It has no source half, which
  // its state says.
  ASSERT_EQ(1, v.UnMappedCols().Count()) << "the view's new column is a target candidate";
  EXPECT_EQ("added", v.UnMappedCols().Items(0)->TgtCol);
  EXPECT_EQ(TDCMapState::cmsNoSource, v.UnMappedCols().Items(0)->MapState);
}

/// A data comparison of two Oracle sides, with its options.
static void MakeOracleToOracle(TDataCompareProject& Project) {
  RegisterModelClasses();
  RegisterOptionClasses();
  Project.SetSourceType("TOracleConnection");
  Project.SetTargetType("TOracleConnection");
  Project.CreateOptions();
}

TEST(DataMapperOracleTest, OracleColumnsTakeTheirDeclaredTypeAsBaseTypeAndAreNoClrColumns) {
  TDataCompareProject project;
  MakeOracleToOracle(project);
  for (bool target : {false, true}) {
    auto schema = std::make_unique<TOracle11Schema>();
    auto table = std::make_unique<TOracleTable>();
    table->SetOwner("HR");
    table->SetName("T");
    int position = 1;
    for (const char* type : {"NUMBER", "VARCHAR2"}) {
      auto column = std::make_unique<TOracleColumn>();
      column->ColName = std::string("C_") + type;
      // In a MySQL project an empty base type brings a CLR warning on refresh; here the declared
      // type has to serve as the base type instead.
      column->SetDataType(type); // as the catalog gives it: no base type
      column->ColPos = position++;
      column->InTable = table.get();
      table->Columns().Add(std::move(column));
    }
    schema->Tables().Add(std::move(table));
    target ? project.SetTargetDataSchema(std::move(schema)) : project.SetSourceDataSchema(std::move(schema));
  }
  {
    TDC_DataMapper mapper(&project);
    ASSERT_TRUE(mapper.Map(false));
  }
  ASSERT_EQ(1, project.MappedTables().Count());
  project.SetUpdateMode(2);
  TDC_DataMapper mapper(&project);
  mapper.Running = true;
  // The refresh is the step that would warn, so the map is made once by the mapper above and then
  // gone over again by this one.
  ASSERT_TRUE(mapper.Map(true));
  ASSERT_EQ(1, project.MappedTables().Count());
  const TDCTable& pair = *project.MappedTables().Items(0);
  ASSERT_EQ(2, pair.MappedCols().Count());
  EXPECT_EQ("NUMBER", pair.MappedCols().Items(0)->SrcBaseType);
  EXPECT_EQ("VARCHAR2", pair.MappedCols().Items(1)->TgtBaseType);
  EXPECT_FALSE(pair.MappedCols().Items(1)->IsSrcClr);
  EXPECT_FALSE(pair.MappedCols().Items(1)->IsTgtClr);
  // The list must be empty; each warning found becomes a failure that shows its text.
  for (int k = 0; k < mapper.AlertList().Count(); ++k)
    ADD_FAILURE() << "no warning expected: " << mapper.AlertList().Strings(k);
}

// An object column that is not substitutable, and a hidden column, take no part in a data
// comparison: neither is paired nor offered as a column to pair, by the first map or by a
// refresh of it. A substitutable object column is listed as any other.
TEST(DataMapperOracleTest, ColumnsUnavailableForDataCompareAreNeverListed) {
  TDataCompareProject project;
  MakeOracleToOracle(project);
  // SubsValue is Y for a substitutable object column, N for one that is not, and empty for a
  // column of a plain type.
  struct TSpec {
    const char* Name;
    const char* Type;
    const char* SubsValue;
    bool Hidden;
  };
  const TSpec specs[] = {{"ID", "NUMBER", "", false},
                         {"FIXED_PERSON", "PERSON_T", "N", false},
                         {"ANY_PERSON", "PERSON_T", "Y", false},
                         {"SHADOW", "NUMBER", "", true}};
  // Collects ANY_PERSON of both sides by plain pointer, so that it can be changed later; the
  // columns stay alive in the schemas that the project owns.
  std::vector<TOracleColumn*> substitutable;
  for (bool target : {false, true}) {
    auto schema = std::make_unique<TOracle11Schema>();
    auto table = std::make_unique<TOracleTable>();
    table->SetOwner("HR");
    table->SetName("T");
    int position = 1;
    for (const TSpec& spec : specs) {
      auto column = std::make_unique<TOracleColumn>();
      column->ColName = spec.Name;
      column->SetDataType(spec.Type);
      column->SubsValue = spec.SubsValue;
      column->Hidden = spec.Hidden;
      // Tests whether the text has a first character, so only the two object columns are given a
      // type owner.
      if (*spec.SubsValue)
        column->UDTOwner = "HR";
      if (std::string(spec.SubsValue) == "Y")
        substitutable.push_back(column.get());
      column->ColPos = position++;
      column->InTable = table.get();
      table->Columns().Add(std::move(column));
    }
    schema->Tables().Add(std::move(table));
    target ? project.SetTargetDataSchema(std::move(schema)) : project.SetSourceDataSchema(std::move(schema));
  }
  // Lists the paired and the unpaired columns together, so a column that should be unavailable
  // shows up in either place. Without exactly one pair the list is empty, and the comparison fails
  // without reading past the end.
  auto listed = [&project] {
    std::vector<std::string> names;
    if (project.MappedTables().Count() != 1)
      return names;
    const TDCTable& pair = *project.MappedTables().Items(0);
    for (int k = 0; k < pair.MappedCols().Count(); ++k)
      names.push_back(pair.MappedCols().Items(k)->SrcCol + "=" + pair.MappedCols().Items(k)->TgtCol);
    for (int k = 0; k < pair.UnMappedCols().Count(); ++k)
      names.push_back("unmapped " + pair.UnMappedCols().Items(k)->SrcCol + "|" +
                      pair.UnMappedCols().Items(k)->TgtCol);
    return names;
  };
  // FIXED_PERSON is not substitutable and SHADOW is hidden, so neither may appear, not even as
  // unmapped.
  const std::vector<std::string> expected = {"ID=ID", "ANY_PERSON=ANY_PERSON"};
  {
    TDC_DataMapper mapper(&project);
    ASSERT_TRUE(mapper.Map(false));
  }
  EXPECT_EQ(listed(), expected) << "the first map";
  project.SetUpdateMode(2);
  TDC_DataMapper mapper(&project);
  mapper.Running = true;
  ASSERT_TRUE(mapper.Map(true));
  EXPECT_EQ(listed(), expected) << "the map's refresh";
  // A column that was paired before its type became not substitutable leaves the stored map.
  for (TOracleColumn* column : substitutable)
    column->SubsValue = "N";
  // ANY_PERSON is now N on both sides. It has to leave the stored pair without coming back as an
  // unmapped column.
  ASSERT_TRUE(mapper.Map(true));
  EXPECT_EQ(listed(), std::vector<std::string>{"ID=ID"}) << "a refresh after the change";
}

TEST(DataMapperErrorsTest, NilProjectAndMissingSchemas) {
  try {
    // The constructor itself refuses a null project, so no mapper without a project ever exists.
    TDC_DataMapper mapper(nullptr);
    FAIL();
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ("Data Mapper failed because the project is Nil", error.what());
  }
  TDataCompareProject project;
  TDC_DataMapper mapper(&project);
  // A project without schemas is no exception, just a map that could not be made.
  EXPECT_FALSE(mapper.Map(false));
  TDCTable candidate;
  // Force overrides the rules of selection but cannot replace a missing half, and RemoveUnmap has
  // nothing to act on: the candidate is a local that was never put into the project's list.
  EXPECT_FALSE(mapper.AddNewMapEntry(&candidate, nullptr, /*RemoveUnmap=*/true, /*Force=*/true));
  EXPECT_FALSE(mapper.AddNewMapEntry(nullptr, &candidate, /*RemoveUnmap=*/true, /*Force=*/true));
  EXPECT_EQ(0, project.MappedTables().Count()) << "no pair without both candidates";
}

} // namespace
} // namespace orv
