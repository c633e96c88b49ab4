// Every SQL Server 2005-and-later index form, by pass and level, as golden texts.

#include "sqlsvr_2005_fixture.h"
#include "sqlsvr_golden.h"

namespace orv::test {
namespace {

// Gives dbo.T an int and an xml column, then describes one index at a time and compares the whole
// text, trailing blanks included. Each call to Index makes a new writer, so writer settings such
// as GenScriptMode do not carry over between calls, while options in Fx and changes to the model
// do.
class TSQLSvr2005Indexes : public TSQLSvr2005Base {
protected:
  void SetUp() override {
    TSQLSvr2005Base::SetUp();
    AddColumn(*Table, "Id", "int");
    AddColumn(*Table, "Doc", "xml");
  }
  // Mode picks the pass: the tests use 1 and 4 with Inline on, 2 and 3 for the passes after the
  // table, and 0 where keys and plain indexes alike go through one call. A test that must set
  // other writer fields first calls DescribeIndex itself.
  std::string Index(TIndex* Item, bool Inline, int Mode, int Level = 2022,
                    TGenScriptMode ScriptMode = TGenScriptMode::gsmScripter) {
    auto writer = Writer(Table.get(), Level);
    writer->GenScriptMode = ScriptMode;
    return writer->DescribeIndex(Item, "T", "dbo", Inline, Mode, false);
  }
};

TEST_F(TSQLSvr2005Indexes, PassesDecideWhatIsWritten) {
  // The bracket in the name checks quoting: a closing bracket is doubled, so U]1 becomes [U]]1].
  // The table is not marked as memory-optimised in this test; mode 4 alone selects the inline
  // form.
  TSQL2025Index* unique = AddIndex(*Table, TIndexType::itIndex, "U]1", {"Id"});
  unique->IsUnique = true;
  TSQL2025Index* statistic = AddIndex(*Table, TIndexType::itIndex, "S1", {"Id"});
  statistic->Statistic = true;
  statistic->NoRecompute = true;
  // An ordinary table's inline pass takes only the key.
  EXPECT_EQ(Index(unique, true, 1), "");
  // A memory table's inline pass writes the index inside CREATE TABLE.
  EXPECT_EQ(Index(unique, true, 4), "   CONSTRAINT [U]]1] UNIQUE NONCLUSTERED ([Id]) ");
  // After the table the same index is a CREATE UNIQUE INDEX, while inside it the index was written
  // as a UNIQUE constraint.
  EXPECT_EQ(Index(unique, false, 2),
            "CREATE UNIQUE NONCLUSTERED INDEX [U]]1] ON [dbo].[T] ([Id]) ");
  // A statistic is never inline.
  EXPECT_EQ(Index(statistic, true, 4), "");
  EXPECT_EQ(Index(statistic, false, 2), "CREATE STATISTICS [S1] ON [dbo].[T] ([Id]) WITH NORECOMPUTE ");
  // The option is read through Fx, so the next writer sees it and the statistic that was just
  // written now gives nothing.
  Fx.Options.GetTableOptions()->IgnoreStatistics = true;
  EXPECT_EQ(Index(statistic, false, 2), "");
}

TEST_F(TSQLSvr2005Indexes, DisabledIndexGetsItsDisableStatement) {
  TSQL2025Index* index = AddIndex(*Table, TIndexType::itIndex, "IX", {"Id"});
  index->Disabled = true;
  index->FillFactor = 70;
  index->AllowPageLocks = false;
  index->Included().Add("Doc");
  AddCompression(*index, TDataCompression::dcRow);
  // CREATE INDEX cannot create an index disabled, so the ALTER INDEX follows in a batch of its
  // own, after GO. The included column comes before the WITH list, which gathers fill factor, page
  // locks and compression.
  EXPECT_EQ(Index(index, false, 2),
            "CREATE NONCLUSTERED INDEX [IX] ON [dbo].[T] ([Id]) INCLUDE ([Doc]) WITH (FILLFACTOR = "
            "70, ALLOW_PAGE_LOCKS = OFF, DATA_COMPRESSION = ROW)\r\nGO\r\n"
            "ALTER INDEX [IX] ON [dbo].[T] DISABLE ");
  // A second statement cannot stand inside CREATE TABLE, so the inline form must leave DISABLE
  // out.
  EXPECT_EQ(Index(index, true, 4).find("DISABLE"), std::string::npos);
  // Filtered and included indexes cannot be inline.
  auto writer = Writer(Table.get());
  // This index has an included column and no filter, so the check covers the included half of the
  // rule.
  writer->GenerateInlineConstraints = true;
  EXPECT_EQ(writer->DescribeIndex(index, "T", "dbo", true, 4, false), "");
}

TEST_F(TSQLSvr2005Indexes, MemoryTableIndexesCarryNoOptions) {
  Table->IsMemoryOpt = true;
  TSQL2025Index* index = AddIndex(*Table, TIndexType::itIndex, "IX", {"Id"});
  // The fill factor and row lock setting are there to be dropped: the expected inline text has no
  // WITH list.
  index->FillFactor = 70;
  index->AllowRowLocks = false;
  TSQL2025Index* hash = AddIndex(*Table, TIndexType::itHashIndex, "H", {"Id"});
  hash->Bucket_count = 1024;
  EXPECT_EQ(Index(index, true, 4), "   INDEX [IX] NONCLUSTERED ([Id]) ");
  // The hash form needs a level with memory tables; older levels take the regular form.
  EXPECT_EQ(Index(hash, true, 4, 2016), "   INDEX [H] NONCLUSTERED HASH ([Id]) WITH (BUCKET_COUNT = 1024)");
  // Without the hash form the bucket count goes too, and the text ends in a blank again, which the
  // hash form does not have.
  EXPECT_EQ(Index(hash, true, 4, 2012), "   INDEX [H] NONCLUSTERED ([Id]) ");
  // During a rebuild a hash key carries the temporary name.
  hash->IsPrimaryKey = true;
  // The temporary name must be set on the writer before it describes the index, so Index cannot be
  // used here. IsPrimaryKey turns INDEX into CONSTRAINT ... PRIMARY KEY while the type stays
  // itHashIndex, and PK_Tmp takes the place of H.
  auto writer = Writer(Table.get());
  writer->FTempIndexName = "PK_Tmp";
  EXPECT_EQ(writer->DescribeIndex(hash, "T", "dbo", true, 4, false),
            "   CONSTRAINT [PK_Tmp] PRIMARY KEY NONCLUSTERED HASH ([Id]) WITH (BUCKET_COUNT = 1024)");
}

TEST_F(TSQLSvr2005Indexes, JsonIndexes) {
  TSQL2025Index* json = AddIndex(*Table, TIndexType::itJson, "J", {"Doc"});
  auto addPath = [&](const char* Text) {
    auto path = std::make_unique<TSQLJSONPath>();
    path->Path = Text;
    json->JSONPaths().Add(std::move(path));
  };
  // A lone "$" stands for the whole document, so the FOR list is left out.
  addPath("$");
  EXPECT_EQ(Index(json, false, 2, 2022), "");
  EXPECT_EQ(Index(json, false, 2, 2025), "CREATE JSON INDEX [J] ON [dbo].[T] ([Doc]) ");
  // With a second path the list is written, and "$" appears in it as well. The quote is doubled
  // inside the literal: $.a'b becomes '$.a''b'.
  addPath("$.a'b");
  json->Optimize_for_array_search = true;
  EXPECT_EQ(Index(json, false, 2, 2025),
            "CREATE JSON INDEX [J] ON [dbo].[T] ([Doc]) FOR ('$', '$.a''b') WITH "
            "(OPTIMIZE_FOR_ARRAY_SEARCH = ON) ");
}

TEST_F(TSQLSvr2005Indexes, SpatialBoxesAndGrids) {
  TSQL2025Index* spatial = AddIndex(*Table, TIndexType::itSpatial, "SP", {"Doc"});
  spatial->SpatialIndexType = TSpatialIndexType::siGeometry;
  spatial->BoxXMin = 0;
  spatial->BoxYMin = 0;
  // Whole numbers are written without decimals and fractions with two: 100 stays 100, and 100.5
  // becomes 100.50.
  spatial->BoxXMax = 100.5;
  spatial->BoxYMax = 100;
  EXPECT_EQ(Index(spatial, false, 2),
            "CREATE SPATIAL INDEX [SP] ON [dbo].[T] ([Doc])\r\nUSING GEOMETRY_GRID WITH "
            "(BOUNDING_BOX = (xmin=0,ymin=0,xmax=100.50,ymax=100)) ");
  // The same index is reused and its box values stay set, yet the geography texts below have no
  // BOUNDING_BOX, since a geography grid takes none.
  spatial->SpatialIndexType = TSpatialIndexType::siGeography;
  // Each row gives four grid levels, a cell count and a mode, with the WITH clause they lead to.
  // Four levels set give the short list, and the 16 cells of that row go unwritten; with level 1
  // alone, the level is named and the 16 is written. A medium level, the server's default, is left
  // out of a script but shown in a display: MEDIUM and HIGH give LEVEL_2=HIGH in the one and both
  // levels in the other. With nothing set there is no WITH.
  struct TCase {
    TGridLevel L1, L2, L3, L4;
    int Cells;
    TGenScriptMode Mode;
    const char* With;
  } cases[] = {
      {TGridLevel::glLow, TGridLevel::glLow, TGridLevel::glLow, TGridLevel::glLow, 16,
       TGenScriptMode::gsmScripter, "WITH (GRIDS = (LOW, LOW, LOW, LOW)) "},
      {TGridLevel::glLow, TGridLevel::glNotSet, TGridLevel::glNotSet, TGridLevel::glNotSet, 16,
       TGenScriptMode::gsmScripter, "WITH (GRIDS = (LEVEL_1=LOW), CELLS_PER_OBJECT = 16) "},
      {TGridLevel::glMedium, TGridLevel::glHigh, TGridLevel::glNotSet, TGridLevel::glNotSet, 0,
       TGenScriptMode::gsmScripter, "WITH (GRIDS = (LEVEL_2=HIGH)) "},
      {TGridLevel::glMedium, TGridLevel::glHigh, TGridLevel::glNotSet, TGridLevel::glNotSet, 0,
       TGenScriptMode::gsmDisplay, "WITH (GRIDS = (LEVEL_1=MEDIUM,LEVEL_2=HIGH)) "},
      {TGridLevel::glMedium, TGridLevel::glNotSet, TGridLevel::glNotSet, TGridLevel::glNotSet, 8,
       TGenScriptMode::gsmScripter, "WITH (CELLS_PER_OBJECT = 8) "},
      {TGridLevel::glNotSet, TGridLevel::glNotSet, TGridLevel::glNotSet, TGridLevel::glNotSet, 0,
       TGenScriptMode::gsmScripter, ""},
  };
  // The index carries over from case to case, so each one sets all four levels and the cell count;
  // a field left out would keep the value of the case before.
  for (const TCase& c : cases) {
    spatial->SetLvl1Grid(c.L1);
    spatial->SetLvl2Grid(c.L2);
    spatial->SetLvl3Grid(c.L3);
    spatial->SetLvl4Grid(c.L4);
    spatial->CellsPerObject = c.Cells;
    EXPECT_EQ(Index(spatial, false, 2, 2022, c.Mode),
              std::string("CREATE SPATIAL INDEX [SP] ON [dbo].[T] ([Doc])\r\nUSING GEOGRAPHY_GRID ") +
                  c.With)
        << c.With;
  }
}

TEST_F(TSQLSvr2005Indexes, XmlIndexes) {
  TSQL2025Index* primary = AddIndex(*Table, TIndexType::itPXML, "PX", {"Doc"});
  TSQL2025Index* secondary = AddIndex(*Table, TIndexType::itXML, "SX", {"Doc"});
  // No index in the table has this name. The writer takes it as plain text and only quotes it,
  // giving [P]]X].
  secondary->XMLPrimaryIndex = "P]X";
  secondary->XMLSecondaryType = "PATH";
  EXPECT_EQ(Index(primary, false, 2), "CREATE PRIMARY XML INDEX [PX] ON [dbo].[T] ([Doc]) ");
  EXPECT_EQ(Index(secondary, false, 2),
            "CREATE XML INDEX [SX] ON [dbo].[T] ([Doc]) USING XML INDEX [P]]X] FOR PATH ");
  EXPECT_EQ(Index(primary, false, 2, 2006), "");

  TSQL2025Index* selective = AddIndex(*Table, TIndexType::itXML, "SEL", {"Doc"});
  // The type itXML covers several forms, and this field tells them apart: 2 gives a selective
  // index with its own paths, and 3, used in a later test, a secondary one built on it.
  selective->XML_Index_Type = 2;
  // Type 1 writes the path AS SQL and 0 AS XQUERY. The raw pointer is taken before the move so
  // that the type fields can be filled in afterwards.
  auto addPath = [&](const char* Name, const char* Path, int Type) {
    auto path = std::make_unique<TSQLXMLPath>();
    path->PathName = Name;
    path->Path = Path;
    path->PathType = Type;
    TSQLXMLPath* raw = path.get();
    selective->XMLPaths().Add(std::move(path));
    return raw;
  };
  TSQLXMLPath* amount = addPath("amount", "/o/@a'mt", 1);
  amount->DataType = "decimal";
  // Precision and scale are written for a decimal, as decimal(10,2).
  amount->Precision = 10;
  amount->Scale = 2;
  TSQLXMLPath* name = addPath("name", "/o/name", 1);
  name->DataType = "nvarchar";
  // A length of -1 means max, so the type is written as nvarchar(max).
  name->MaxLen = -1;
  TSQLXMLPath* node = addPath("node", "/o", 0);
  // A node path has no type of its own and is written as 'node()'.
  node->IsNode = true;
  TSQLXMLPath* typed = addPath("typed", "/o/t", 0);
  // The three parts are written in a fixed order: type, then MAXLENGTH(20), then SINGLETON.
  typed->XQ_TypeDesc = "xs:string";
  typed->XQ_MaxLen = 20;
  typed->IsSingleton = true;
  EXPECT_EQ(Index(selective, false, 2),
            "CREATE SELECTIVE XML INDEX [SEL] ON [dbo].[T] ([Doc]) \r\n"
            "FOR ( amount = '/o/@a''mt' AS SQL decimal(10,2),\r\n"
            "      name = '/o/name' AS SQL nvarchar(max),\r\n"
            "      node = '/o' AS XQUERY 'node()',\r\n"
            "      typed = '/o/t' AS XQUERY 'xs:string' MAXLENGTH(20) SINGLETON\r\n"
            "    )");
}

// A filter from 2008 on, the file group with its partitioning column, locks left alone when
// the compare ignores them, and the node index of a graph table.
TEST_F(TSQLSvr2005Indexes, FiltersFileGroupsLocksAndGraphNodes) {
  TSQL2025Index* index = AddIndex(*Table, TIndexType::itIndex, "IX", {"Id"});
  index->FilterDefinition = "([Id]>(0))";
  // Despite its name the field can hold a partition scheme too: with PartitionCol set, the ON
  // clause adds the column, as in [ps]]1] ([Id]).
  index->IndexGroup = "ps]1";
  index->PartitionCol = "Id";
  index->AllowRowLocks = false;
  EXPECT_EQ(Index(index, false, 2),
            "CREATE NONCLUSTERED INDEX [IX] ON [dbo].[T] ([Id]) WHERE ([Id]>(0)) WITH "
            "(ALLOW_ROW_LOCKS = OFF) ON [ps]]1] ([Id]) ");
  // SQL Server 2005 has no filtered indexes.
  EXPECT_EQ(Index(index, false, 2, 2005),
            "CREATE NONCLUSTERED INDEX [IX] ON [dbo].[T] ([Id]) WITH (ALLOW_ROW_LOCKS = OFF) "
            "ON [ps]]1] ([Id]) ");
  // Row locks were the sole option, so ignoring them removes the whole WITH list, and ignoring
  // file groups removes the ON clause along with its partitioning column. The index itself is
  // unchanged.
  Fx.Compare().IgnorePageLock_andRowLock = true;
  Fx.Options.GetTableOptions()->IgnoreFileGroups = true;
  EXPECT_EQ(Index(index, false, 2),
            "CREATE NONCLUSTERED INDEX [IX] ON [dbo].[T] ([Id]) WHERE ([Id]>(0)) ");

  Table->IsGraphNode = true;
  TSQL2025Index* node = AddIndex(*Table, TIndexType::itIndex, "GRAPH_UNIQUE", {"Id"});
  // This flag makes the text list $node_id, unquoted, in place of the column Id given above. It
  // also lets the index through pass 1, which otherwise takes only the key.
  node->InternalNodeCol = true;
  node->IsUnique = true;
  // The node index goes inside CREATE TABLE as an index over the node column.
  EXPECT_EQ(Index(node, true, 1, 2022), "   INDEX [GRAPH_UNIQUE] UNIQUE NONCLUSTERED ($node_id)");
  // Outside the levels that script it, the server makes it itself.
  EXPECT_EQ(Index(node, true, 1, 2019), "");
}

// A secondary selective XML index names its primary and its path; a primary one its
// namespaces.
TEST_F(TSQLSvr2005Indexes, SelectiveXmlNamespacesAndSecondaries) {
  TSQL2025Index* primary = AddIndex(*Table, TIndexType::itXML, "SEL", {"Doc"});
  primary->XML_Index_Type = 2;
  primary->XML_URI = "urn:o'x";
  primary->XML_NS_Prefix = "o";
  auto path = std::make_unique<TSQLXMLPath>();
  path->PathName = "p1";
  path->Path = "/o:a";
  // No XQuery type is set on this path, so its line ends right after AS XQUERY, with neither a
  // type nor a length.
  path->PathType = 0;
  primary->XMLPaths().Add(std::move(path));
  EXPECT_EQ(Index(primary, false, 2),
            "CREATE SELECTIVE XML INDEX [SEL] ON [dbo].[T] ([Doc]) \r\n"
            "WITH XMLNAMESPACES ('urn:o''x'  AS o)\r\n"
            "FOR ( p1 = '/o:a' AS XQUERY\r\n    )");
  TSQL2025Index* secondary = AddIndex(*Table, TIndexType::itXML, "SEL2", {"Doc"});
  secondary->XML_Index_Type = 3;
  // The primary is named as plain text, not looked up: the table holds SEL, while S]EL goes into
  // the script with its bracket doubled.
  secondary->XML_Second_Name = "S]EL";
  auto second_path = std::make_unique<TSQLXMLPath>();
  // A secondary index refers to a path of its primary by name alone, so Path and PathType stay
  // unset here.
  second_path->PathName = "p1";
  secondary->XMLPaths().Add(std::move(second_path));
  EXPECT_EQ(Index(secondary, false, 2),
            "CREATE XML INDEX [SEL2] ON [dbo].[T] ([Doc]) \r\nUSING XML INDEX [S]]EL]\r\nFOR (p1)");
}

TEST_F(TSQLSvr2005Indexes, ColumnStoreByLevel) {
  // A columnstore index has no key columns. The nonclustered one lists its included columns in
  // their place, and the clustered one covers the whole table, so it has no list at all.
  TSQL2025Index* columnStore = AddIndex(*Table, TIndexType::itColumnStore, "CS", {});
  columnStore->Included().Add("Id");
  TSQL2025Index* clustered = AddIndex(*Table, TIndexType::itClusterColumnStore, "CCS", {});
  EXPECT_EQ(Index(columnStore, false, 2, 2012),
            "CREATE NONCLUSTERED COLUMNSTORE INDEX [CS] ON [dbo].[T] ([Id]) ");
  EXPECT_EQ(Index(clustered, false, 2, 2014), "CREATE CLUSTERED COLUMNSTORE INDEX [CCS] ON [dbo].[T] ");
  // Below its level the index is a comment in a script, and shown in a display.
  const std::string comment =
      "-- ColumnStore is not supported on target platform and cannot be deployed to target\r\n";
  EXPECT_EQ(Index(columnStore, false, 2, 2008), comment);
  EXPECT_EQ(Index(columnStore, false, 2, 2008, TGenScriptMode::gsmDisplay),
            comment + "CREATE NONCLUSTERED COLUMNSTORE INDEX [CS] ON [dbo].[T] ([Id]) ");
  // The index has been described at 2008 twice by now, once as a script and once for display, and
  // a single alert is left. This is checked before the clustered index goes below its own level,
  // so the list is about CS alone.
  EXPECT_EQ(AlertLines(), (std::vector<std::string>{
                              "esFatal Not Supported: ColumnStore Index CS is not supported on "
                              "target platform"}));
  EXPECT_EQ(Index(clustered, false, 2, 2012), comment);
  // The comment that replaces the index must itself pass as a batch, so that a script holding it
  // still runs.
  ExpectRunnableTSql(Index(columnStore, false, 2, 2008) + "GO\r\n");
}

TEST_F(TSQLSvr2005Indexes, ChangedIndexOfAMemoryTable) {
  Table->IsMemoryOpt = true;
  TSQL2025Index* index = AddIndex(*Table, TIndexType::itIndex, "IX", {"Id"});
  // Cleared first, so that finding it true afterwards shows that DescribeMemIndex set it. The
  // server does not allow such a table to be altered inside a user transaction.
  Fx.Manager->StopTransaction = false;
  auto writer = Writer(Table.get());
  // A memory-optimised table takes no CREATE INDEX, so the new index is added through ALTER TABLE.
  // The text is read from the writer's script, as the method itself returns only whether it wrote
  // anything.
  ASSERT_TRUE(writer->DescribeMemIndex(index, false));
  EXPECT_EQ(Text(writer->Script()), "ALTER TABLE [dbo].[T]\r\n   ADD INDEX [IX] NONCLUSTERED ([Id])\r\nGO\r\n");
  EXPECT_TRUE(Fx.Manager->StopTransaction);
  EXPECT_FALSE(Writer(Table.get(), 2006)->DescribeMemIndex(index, true));
}

TEST_F(TSQLSvr2005Indexes, IndexKindsSqlServerDoesNotHave) {
  TSQL2025Index* bitmap = AddIndex(*Table, TIndexType::itBitmap, "BM", {"Id"});
  EXPECT_EQ(Index(bitmap, false, 0), "");
  // An assertion, not an expectation, because the next lines read the first alert and need it to
  // exist.
  ASSERT_EQ(Alerts.Count(), 1);
  EXPECT_EQ(Alerts.Items(0)->AlertType, TErrorState::esBad);
  EXPECT_EQ(Alerts.Items(0)->ObjectName, "BM");
}

// Every index form as a script, at the levels where the forms differ, read by the independent
// parser through the golden: each statement must be one the server takes.
TEST_F(TSQLSvr2005Indexes, EveryFormAsAGoldenScript) {
  AddColumn(*Table, "Shape", "geometry");
  AddColumn(*Table, "Place", "geography");
  AddColumn(*Table, "Name", "nvarchar");
  TSQL2025Index* key = AddIndex(*Table, TIndexType::itPrimary, "PK_T", {"Id"});
  key->IsClustered = true;
  key->FillFactor = 90;
  TSQL2025Index* unique = AddIndex(*Table, TIndexType::itIndex, "UQ_T", {"Name"});
  unique->IsUnique = true;
  unique->IgnoreDupKey = true;
  TSQL2025Index* covering = AddIndex(*Table, TIndexType::itIndex, "IX_T", {"Name"});
  covering->Included().Add("Id");
  covering->FilterDefinition = "([Id]>(0))";
  covering->PadIndex = true;
  covering->FillFactor = 70;
  covering->NoRecompute = true;
  covering->AllowPageLocks = false;
  AddCompression(*covering, TDataCompression::dcPage);
  TSQL2025Index* disabled = AddIndex(*Table, TIndexType::itIndex, "IX_Off", {"Id"});
  disabled->Disabled = true;
  TSQL2025Index* statistic = AddIndex(*Table, TIndexType::itIndex, "ST_T", {"Id", "Name"});
  statistic->Statistic = true;
  statistic->NoRecompute = true;
  // The loop below follows the order in which indexes are added, and the server needs the primary
  // XML index before SX_T, which is built on it. Keep PX_T first.
  AddIndex(*Table, TIndexType::itPXML, "PX_T", {"Doc"});
  TSQL2025Index* secondary = AddIndex(*Table, TIndexType::itXML, "SX_T", {"Doc"});
  secondary->XMLPrimaryIndex = "PX_T";
  secondary->XMLSecondaryType = "PATH";
  TSQL2025Index* geometry = AddIndex(*Table, TIndexType::itSpatial, "SP_Shape", {"Shape"});
  geometry->SpatialIndexType = TSpatialIndexType::siGeometry;
  geometry->BoxXMax = 100.5;
  geometry->BoxYMax = 100;
  geometry->CellsPerObject = 16;
  TSQL2025Index* geography = AddIndex(*Table, TIndexType::itSpatial, "SP_Place", {"Place"});
  geography->SpatialIndexType = TSpatialIndexType::siGeography;
  geography->SetLvl1Grid(TGridLevel::glLow);
  geography->SetLvl2Grid(TGridLevel::glLow);
  geography->SetLvl3Grid(TGridLevel::glHigh);
  geography->SetLvl4Grid(TGridLevel::glHigh);
  TSQL2025Index* columnStore = AddIndex(*Table, TIndexType::itColumnStore, "CS_T", {});
  columnStore->Included().Add("Id");
  columnStore->Included().Add("Name");
  // CCS_T and PK_T are both clustered, which one real table could not have. Each index is
  // described by itself, so they can share the model here.
  AddIndex(*Table, TIndexType::itClusterColumnStore, "CCS_T", {});
  TSQL2025Index* json = AddIndex(*Table, TIndexType::itJson, "JX_T", {"Name"});
  auto path = std::make_unique<TSQLJSONPath>();
  path->Path = "$.name";
  json->JSONPaths().Add(std::move(path));

  // The memory table is a model of its own because it is described as a whole, which writes its
  // indexes inside CREATE TABLE.
  auto memory = MakeTable<TSQL2022Table>("dbo", "M");
  AddColumn(*memory, "Id", "int");
  AddColumn(*memory, "Code", "int");
  memory->IsMemoryOpt = true;
  memory->DuraDesc = "SCHEMA_AND_DATA";
  TSQL2025Index* hash = AddIndex(*memory, TIndexType::itHashIndex, "PK_M", {"Id"});
  hash->IsPrimaryKey = true;
  hash->Bucket_count = 1024;
  AddIndex(*memory, TIndexType::itIndex, "IX_M", {"Code"});

  // Turned on after SetUp switched it off, and before any writer is made, so the golden texts also
  // cover the existence checks.
  Fx.Script().AddNotExistCheck = true;
  const std::string text = GoldenText(
      {{TGenScriptMode::gsmScripter, 2008},
       {TGenScriptMode::gsmScripter, 2016},
       {TGenScriptMode::gsmScripter, 2025}},
      [&](TGenScriptMode Mode, int Level) {
        std::string all;
        for (int i = 0; i < Table->Indexes().Count(); ++i) {
          auto writer = Writer(Table.get(), Level);
          writer->GenScriptMode = Mode;
          const std::string index =
              writer->DescribeIndex(Table->Indexes().As<TIndex>(i), "T", "dbo", false, 0, false);
          // As the index passes add them: trailing blanks and line ends cut, then the batch end.
          const std::size_t end = index.find_last_not_of(" \r\n");
          // Text that is empty or holds only blanks and line ends gives npos. An index with no
          // form at this level, as the JSON test shows for 2022, then adds no empty batch.
          if (end != std::string::npos)
            all += index.substr(0, end + 1) + "\r\nGO\r\n";
        }
        // Memory tables need a level that has them, so the 2008 text stops at the ordinary
        // indexes.
        if (Level >= 2016) {
          auto writer = Writer(memory.get(), Level);
          writer->GenScriptMode = Mode;
          // An ASSERT macro returns without a value, so it would not compile in this lambda, which
          // returns a string.
          EXPECT_TRUE(writer->Describe());
          all += Text(writer->Script());
        }
        return all;
      });
  ExpectGolden("index_forms", text);
}

// The pass after a memory-optimised table's CREATE TABLE writes only what could not be inline
// (statistics, included columns, filters); the other indexes were written inside the table.
TEST_F(TSQLSvr2005Indexes, MemoryTablePassAfterTheTable) {
  Table->IsMemoryOpt = true;
  // IX and PK can both go inside CREATE TABLE, so mode 3 must give nothing for them, or they would
  // be created twice.
  TSQL2025Index* plain = AddIndex(*Table, TIndexType::itIndex, "IX", {"Id"});
  TSQL2025Index* statistic = AddIndex(*Table, TIndexType::itIndex, "ST", {"Id"});
  statistic->Statistic = true;
  TSQL2025Index* filtered = AddIndex(*Table, TIndexType::itIndex, "IXF", {"Id"});
  filtered->FilterDefinition = "([Id]>(0))";
  TSQL2025Index* key = AddIndex(*Table, TIndexType::itPrimary, "PK", {"Id"});
  EXPECT_EQ(Index(plain, false, 3), "");
  EXPECT_EQ(Index(key, false, 3), "");
  EXPECT_EQ(Index(statistic, false, 3), "CREATE STATISTICS [ST] ON [dbo].[T] ([Id]) ");
  EXPECT_EQ(Index(filtered, false, 3),
            "CREATE NONCLUSTERED INDEX [IXF] ON [dbo].[T] ([Id]) WHERE ([Id]>(0)) ");
  // With inline constraints on, mode 3 gives nothing even for the statistic it wrote a moment ago.
  auto inlineOn = Writer(Table.get());
  inlineOn->GenerateInlineConstraints = true;
  EXPECT_EQ(inlineOn->DescribeIndex(statistic, "T", "dbo", false, 3, false), "");
}

// A JSON index has no inline form: on a table whose indexes go inside CREATE TABLE (here a
// system-versioned one) it follows the table once, as CREATE JSON INDEX.
TEST_F(TSQLSvr2005Indexes, JsonIndexOfAnInlineTableFollowsTheTable) {
  auto table = MakeTable<TSQL2025Table>("dbo", "J");
  AddColumn(*table, "Id", "int");
  AddColumn(*table, "Doc", "json");
  table->TemporalType = 2;
  AddIndex(*table, TIndexType::itPrimary, "PK_J", {"Id"})->IsClustered = true;
  AddIndex(*table, TIndexType::itJson, "JX_J", {"Doc"});
  auto writer = Writer(table.get(), 2025);
  ASSERT_TRUE(writer->Describe());
  const std::string script = Text(writer->Script());
  // Finds the bracket that closes CREATE TABLE. Positions before it are inside the table and those
  // after it follow the table.
  const std::size_t end = script.find("\r\n) ");
  // The check must stop the test here: npos is the largest size value, so the key's position would
  // be less than it wherever the key stood.
  ASSERT_NE(end, std::string::npos) << script;
  EXPECT_NE(script.find("CONSTRAINT [PK_J] PRIMARY KEY CLUSTERED ([Id])"), std::string::npos);
  EXPECT_LT(script.find("CONSTRAINT [PK_J]"), end);
  // An inline form would put NONCLUSTERED right after the name, as it does for plain indexes.
  EXPECT_EQ(script.find("[JX_J] NONCLUSTERED"), std::string::npos) << script;
  const std::size_t json = script.find("CREATE JSON INDEX [JX_J] ON [dbo].[J] ([Doc])");
  // This one must stop the test too, since a missing statement would give npos, which counts as
  // greater than end.
  ASSERT_NE(json, std::string::npos) << script;
  EXPECT_GT(json, end);
  // The search starts 24 characters on, past the statement's own CREATE JSON INDEX [JX_J], so a
  // hit can only be a second mention of the index.
  EXPECT_EQ(script.find("JX_J", json + std::string("CREATE JSON INDEX [JX_J]").size()),
            std::string::npos)
      << "written once:\n" << script;
  ExpectRunnableTSql(script);
}

} // namespace
} // namespace orv::test
