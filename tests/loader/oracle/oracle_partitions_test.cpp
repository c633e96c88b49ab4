// Table, index and LOB partitions with their subpartitions nested in them, subpartition
// templates and key columns from the recorded HR catalog; a cancel in one pass ends only it.

#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_partition.h"
#include "model/oracle/oracle_storage.h"
#include "model/oracle/oracle_table.h"

#include "oracle_hr_fixture.h"

namespace orv {
namespace {

using namespace test;

// Fixture for the partition tests. Its helpers turn a list into one string, so a single comparison
// checks which entries exist, their order and, for partitions, their nesting.
class TOracleLoadPartitionsTest : public TOracleHRTest {
protected:
  // Writes each entry as Partition@Position, or Partition/Subpartition@Position when a
  // subpartition name is set, then recurses into its subpartitions in parentheses. The list must
  // hold TOraclePartition items. Each entry ends in a space, also inside the parentheses: P1 at 1
  // with one child S1 at 1 gives "P1@1(P1/S1@1 ) ".
  static std::string Entries(const TBaseList& Partitions) {
    std::string text;
    for (TObject* item : Partitions) {
      auto* entry = dynamic_cast<TOraclePartition*>(item);
      text += entry->Partition + (entry->Subpartition.empty() ? "" : "/" + entry->Subpartition) + "@" +
              std::to_string(entry->Position);
      if (entry->SubPartitions().Count() > 0)
        text += "(" + Entries(entry->SubPartitions()) + ")";
      text += " ";
    }
    return text;
  }
  // Joins the column names in list order, with a space after each name, so one key column AMOUNT
  // reads "AMOUNT " and an empty list gives an empty string.
  static std::string Keys(const TBaseList& Columns) {
    std::string text;
    for (TObject* item : Columns)
      text += dynamic_cast<TBaseColumn*>(item)->ColName + " ";
    return text;
  }
};

TEST_F(TOracleLoadPartitionsTest, TablePartitionsNestTheirSubpartitionsWhateverTheirOrder) {
  TOracleSchema& schema = LoadHR();
  ASSERT_TRUE(ok) << Alerts();
  auto* sales = Named<TOracleTable>(schema.Tables(), "SALES_HIST");
  // The string fixes three things at once: P2023 holds two subpartitions and P2024 one, positions
  // restart at 1 inside each partition, and SYS_P101 has no parentheses because nothing is nested
  // in it. A subpartition left at the top level would show up as an extra entry.
  EXPECT_EQ(Entries(sales->Partitions()),
            "P2023@1(P2023/P2023_S1@1 P2023/P2023_S2@2 ) P2024@2(P2024/P2024_S1@1 ) SYS_P101@3 ");
  auto* first = dynamic_cast<TOraclePartition*>(sales->Partitions().Get(0));
  EXPECT_EQ(first->PartitionItemType, TPartitionItemType::piTable);
  EXPECT_TRUE(first->Composite);
  EXPECT_EQ(first->HighValue, "TO_DATE(' 2024-01-01 00:00:00', 'SYYYY-MM-DD HH24:MI:SS')");
  // The storage sizes are texts, so a value the catalog gives as DEFAULT can be told from a real
  // number: the first extent is left empty here while the next extent keeps "1048576".
  EXPECT_EQ(first->InitialExtent, "") << "DEFAULT is no storage value";
  EXPECT_EQ(first->NextExtent, "1048576");
  // The double quotes are part of the stored tablespace name of a partition. The subpartition
  // template further down holds its tablespace DATA_TS without them, so the two cannot be compared
  // as plain texts.
  EXPECT_EQ(first->Tablespace, "\"USERS\"");
  EXPECT_EQ(first->Compression, TLobCompression::lcDisabled);
  EXPECT_EQ(first->PCTUsed, 40);
  // Composite marks the parent only; the subpartition nested in it is not composite itself.
  EXPECT_FALSE(dynamic_cast<TOraclePartition*>(first->SubPartitions().Get(0))->Composite);
  EXPECT_TRUE(dynamic_cast<TOraclePartition*>(sales->Partitions().Get(2))->Interval);

  auto* regions = Named<TOracleTable>(schema.Tables(), "REGIONS_LIST");
  ASSERT_EQ(regions->Partitions().Count(), 2);
  auto* europe = dynamic_cast<TOraclePartition*>(regions->Partitions().Get(0));
  // The high value of a list partition is kept as the catalog text, with quotes and commas, and is
  // not split into single values.
  EXPECT_EQ(europe->HighValue, "'DE', 'FR'");
  EXPECT_EQ(europe->Compression, TLobCompression::lcEnabled);
  EXPECT_EQ(europe->CompressFor, TCompressFor::cfBasic);
  EXPECT_EQ(dynamic_cast<TOraclePartition*>(regions->Partitions().Get(1))->CompressFor,
            TCompressFor::cfArchiveHigh);
  EXPECT_EQ(Entries(Named<TOracleTable>(schema.Tables(), "ORDERS_HASH")->Partitions()), "SYS_P41@1 SYS_P42@2 ");

  ASSERT_EQ(sales->SubpartitionTemplates().Count(), 2);
  // Get counts from 0 while Position counts from 1, so item 1 is the template with position 2.
  auto* template_two = dynamic_cast<TOracleSubpartitionTemplate*>(sales->SubpartitionTemplates().Get(1));
  EXPECT_EQ(template_two->Subpartition, "SP2");
  EXPECT_EQ(template_two->Position, 2);
  EXPECT_EQ(template_two->Tablespace, "DATA_TS");
  EXPECT_EQ(Keys(sales->PartitionCols()), "AMOUNT ");
  // Subpartition keys go to a list of their own: SALES_HIST is partitioned by AMOUNT and
  // subpartitioned by TOTAL, and neither name may appear in the other list.
  EXPECT_EQ(Keys(sales->SubpartitionCols()), "TOTAL ");
  EXPECT_EQ(Keys(regions->PartitionCols()), "REGION ");
}

TEST_F(TOracleLoadPartitionsTest, IndexAndLobPartitionsReachTheirIndexesAndLobStorage) {
  TOracleSchema& schema = LoadHR();
  ASSERT_TRUE(ok) << Alerts();
  auto* employees = Named<TOracleTable>(schema.Tables(), "EMPLOYEES");
  // The index is searched by name because its place among the table's indexes is not part of what
  // is tested. The assertion after the loop stops the test before a missing index is dereferenced.
  TOracleIndex* index = nullptr;
  for (TObject* item : employees->Indexes())
    if (auto* candidate = dynamic_cast<TOracleIndex*>(item); candidate->IndexName() == "EMP_PART_IX")
      index = candidate;
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(Entries(index->Partitions()), "P1@1 P2@2 ");
  auto* p1 = dynamic_cast<TOraclePartition*>(index->Partitions().Get(0));
  EXPECT_EQ(p1->PartitionItemType, TPartitionItemType::piIndex);
  // For an index partition GetName gives the name of the index, not of the partition; the
  // partition name P1 is in the Partition field, as the Entries string shows.
  EXPECT_EQ(p1->GetName(), "EMP_PART_IX");
  // A zero from the catalog stays the text "0". It must not become empty, since an empty text is
  // what a Null gives.
  EXPECT_EQ(p1->PCTIncrease, "0");
  EXPECT_EQ(p1->InitialExtent, "") << "default in lower case too";
  EXPECT_EQ(p1->IniTrans, 2);
  EXPECT_TRUE(p1->SegmentCreated);
  EXPECT_EQ(Keys(index->PartitionCols()), "EMPLOYEE_ID ");

  auto* sales = Named<TOracleTable>(schema.Tables(), "SALES_HIST");
  TOracleColumn* notes = nullptr;
  for (TObject* item : sales->Columns())
    if (auto* column = dynamic_cast<TOracleColumn*>(item); column->ColName == "NOTES")
      notes = column;
  ASSERT_NE(notes, nullptr);
  ASSERT_NE(notes->Lob(), nullptr);
  // LOB partitions hang on the Lob object of the column, not on the table, so both the column and
  // its Lob must exist before the list can be read. The two assertions above guard that.
  const TBaseList& lobs = notes->Lob()->Partitions();
  ASSERT_EQ(lobs.Count(), 2);
  auto* lob = dynamic_cast<TOraclePartition*>(lobs.Get(0));
  EXPECT_EQ(lob->PartitionItemType, TPartitionItemType::piLob);
  // One LOB entry carries three names: the table partition it belongs to, the LOB segment's
  // partition and the LOB index's partition. Mixing up the result columns would swap them.
  EXPECT_EQ(lob->Partition, "P2023");
  EXPECT_EQ(lob->LobPartition, "SYS_LOB_P1");
  EXPECT_EQ(lob->LobIndexPartition, "SYS_IL_P1");
  EXPECT_EQ(lob->Column, "NOTES");
  EXPECT_TRUE(lob->Composite);
  EXPECT_EQ(lob->Retention, TRetention::reAuto);
  EXPECT_EQ(lob->Cache, TLobCacheMode::lcmNo);
  EXPECT_EQ(lob->Compression, TLobCompression::lcMedium);
  EXPECT_EQ(lob->Deduplication, TLobDeduplication::ldLob);
  EXPECT_TRUE(lob->SecureFile);
  EXPECT_EQ(lob->MaxSize, "UNLIMITED");
  ASSERT_EQ(lob->SubPartitions().Count(), 2);
  auto* sub = dynamic_cast<TOraclePartition*>(lob->SubPartitions().Get(0));
  EXPECT_EQ(sub->Subpartition, "P2023_S1");
  EXPECT_EQ(sub->LobSubpartition, "SYS_LOB_SUBP1");
  EXPECT_EQ(sub->LobIndexSubPartition, "SYS_IL_SUBP1");
  // A nested LOB subpartition leaves Partition empty and is tied to its partition by the nesting
  // alone. Table subpartitions differ: they keep the parent's name, as in P2023/P2023_S1.
  EXPECT_EQ(sub->Partition, "");
  EXPECT_FALSE(sub->Composite);
  EXPECT_EQ(sub->Cache, TLobCacheMode::lcmCacheReads);
  EXPECT_EQ(sub->Retention, TRetention::reNo);
  // reNo and reNone are different values: the first subpartition above has retention reNo, while
  // the word NONE in the catalog means that no retention is set.
  EXPECT_EQ(dynamic_cast<TOraclePartition*>(lob->SubPartitions().Get(1))->Retention, TRetention::reNone)
      << "NONE is no retention";
  EXPECT_EQ(dynamic_cast<TOraclePartition*>(lobs.Get(1))->Retention, TRetention::reMax);
}

TEST_F(TOracleLoadPartitionsTest, ACancelInTheIndexPassLeavesTheOtherPassesToRun) {
  Prepare({});
  TOracleSchema& schema = FreshSchema();
  auto table = std::make_unique<TOracleTable>();
  table->SetOwner("HR");
  table->SetName("T");
  // The raw pointer is taken before the table is moved into the schema, which then owns it. The
  // assertions at the end read the table through this pointer.
  TOracleTable* t = table.get();
  schema.Tables().AddDict("HR.T", std::move(table));
  // Twelve partitioned indexes: the tenth tick comes inside the index pass.
  std::vector<std::vector<std::string>> index_rows;
  for (int i = 0; i < 12; ++i) {
    auto index = std::make_unique<TOracleIndex>();
    index->IndexOwner = "HR";
    // Numbering from 10 gives names of equal length, IX10 to IX21, so they sort the same way as
    // text and as numbers.
    index->SetIndexName("IX" + std::to_string(10 + i));
    // The loader finds the index of a row through this map by owner and name, and the map holds a
    // plain pointer. It has to be filled before the move in the next statement, after which
    // index.get() would be null.
    loader->Indexes.emplace("HR.IX" + std::to_string(10 + i), index.get());
    t->Indexes().Add(std::move(index));
    // A row must be as wide as the statement's 29 result columns. Everything starts as Null, and
    // only owner, index name, partition name and position are filled in.
    std::vector<std::string> row(29, "<null>");
    row[0] = "HR";
    row[1] = "IX" + std::to_string(10 + i);
    row[2] = "P1";
    row[3] = "1";
    index_rows.push_back(row);
  }
  const TOracleVersion v = TOracleVersion::svo11_2i;
  const std::string f = "NVL(p.table_owner,'$') IN ('HR')";
  std::vector<std::string> table_row(30, "<null>");
  table_row[0] = "HR";
  table_row[1] = "T";
  table_row[2] = "P1";
  table_row[3] = "1";
  // All five statements get an answer, so the passes after the cancelled one have something to
  // read. The LOB answer has no rows, and for that a single placeholder column is enough.
  recorded->AddEntries(
      {Answer(OracleLobPartitionsQuery(v, f), {"A"}, {}),
       Answer(OracleIndexPartitionsQuery(v, "NVL(p.index_owner,'$') IN ('HR')"),
              std::vector<std::string>(29, "C"), index_rows),
       Answer(OracleTablePartitionsQuery(v, f), std::vector<std::string>(30, "C"), {table_row}),
       Answer(OracleSubpartitionTemplatesQuery("NVL(p.user_name,'$') IN ('HR')"), {"A", "B", "C", "D", "E", "F"},
              {{"HR", "T", "SP1", "1", "USERS", "<null>"}}),
       Answer(OraclePartitionKeysQuery("NVL(p.owner,'$') IN ('HR')"), {"A", "B", "C", "D", "E", "F"},
              {{"HR", "T", "TABLE", "ID", "1", "1"}})});
  std::vector<std::string> reports;
  // Only the first report asks for a cancel; later calls leave Status as they receive it. That
  // shows whether the cancel is confined to the pass that got it or also stops the passes behind
  // it.
  loader->OnProcess = [&](const std::string& Msg, int Pos, int, TRunStatus& Status) {
    reports.push_back(Msg + " " + std::to_string(Pos));
    if (reports.size() == 1)
      Status = TRunStatus::rsCancel;
  };
  // The step returns false after a cancel even though the passes after the index pass ran to their
  // end.
  EXPECT_FALSE(loader->LoadPartitions());
  // The table pass asks again at the same count; no final report follows a cancel.
  EXPECT_EQ(reports, (std::vector<std::string>{"Loading Partitions 10", "Loading Partitions 10"}));
  int with_partitions = 0;
  for (TObject* item : t->Indexes())
    with_partitions += dynamic_cast<TOracleIndex*>(item)->Partitions().Count();
  // Each index has exactly one row, so the sum counts the indexes reached. The report at count 10
  // comes before the tenth row is attached, which leaves 9 of the 12.
  EXPECT_EQ(with_partitions, 9) << "the pass ends at the tenth index";
  // One table partition, one template and one key column show that the three passes behind the
  // cancelled one each attached their row.
  EXPECT_EQ(t->Partitions().Count(), 1);
  EXPECT_EQ(t->SubpartitionTemplates().Count(), 1);
  EXPECT_EQ(t->PartitionCols().Count(), 1);
  // A cancel is not an error: the step returns false but leaves no alert.
  EXPECT_EQ(Alerts(), "");
}

TEST_F(TOracleLoadPartitionsTest, OlderServersSelectNullsForWhatTheyLack) {
  using enum TOracleVersion;
  // Counts whole lines that are equal to the given one, so a changed space or comma in the
  // statement gives 0. This ties the tests to the exact line breaks of the query builders.
  const auto holds = [](const std::vector<std::string>& Lines, const std::string& Line) {
    return std::count(Lines.begin(), Lines.end(), Line);
  };
  // The expected 2 means that the line stands in both halves of the statement. The halves must
  // select the same columns in the same order, so a column an old server lacks is replaced by a
  // Null under the same name and not left out.
  EXPECT_EQ(holds(OracleTablePartitionsQuery(svo10i, ""), "p.compression, null as compress_for, null as segment_created,"), 2);
  EXPECT_EQ(holds(OracleTablePartitionsQuery(svo9i, ""), "null as compression, null as compress_for, null as segment_created,"), 2);
  EXPECT_EQ(holds(OracleTablePartitionsQuery(svo11i, ""), "p.compression, p.compress_for, null as segment_created,"), 2);
  EXPECT_EQ(holds(OracleIndexPartitionsQuery(svo11i, ""), "null as flash_cache, null as cell_flash_cache,"), 2);
  EXPECT_EQ(holds(OracleIndexPartitionsQuery(svo10i, ""), "null as max_size,"), 2);
  EXPECT_EQ(holds(OracleIndexPartitionsQuery(svo19, ""), "p.interval"), 2);
  const std::vector<std::string> lob10 = OracleLobPartitionsQuery(svo10i, "F");
  // In the LOB statement for svo10i the halves differ: one selects Nulls on this short line, the
  // other has the long line with the casts checked below. Hence each is expected once and not
  // twice.
  EXPECT_EQ(holds(lob10, "null as max_size, null as retention, null as minretention,"), 1);
  EXPECT_EQ(holds(lob10, "WHERE F"), 2) << "each half takes the filter";
  EXPECT_EQ(holds(lob10, "cast(p.max_extents as varchar2(40)) as max_extents, null as max_size, null as "
                         "retention, null as minretention, cast(p.pct_increase as varchar2(40)) as "
                         "pct_increase, cast(p.freelists as varchar2(40)) as freelists,"),
            1);
  EXPECT_EQ(holds(OracleLobPartitionsQuery(svo11i, ""),
                  "p.encrypt, p.compression, p.deduplication, p.securefile, null as segment_created"), 2);
  // The sort comes last and keeps the key columns of one object together, first by level and then
  // by column position.
  EXPECT_EQ(OraclePartitionKeysQuery("F").back(), "Order by object_type, name, owner, lvl, column_position");

  // A LOB row of an 11.1 server or older has no 11g storage values.
  Prepare({});
  TOracleSchema& schema = FreshSchema();
  auto table = std::make_unique<TOracleTable>();
  table->SetOwner("HR");
  // The model holds a mixed-case name with its quotes, while the catalog row below says plain Docs
  // and Body. The loader has to quote the names of the row before it looks them up, and the
  // dictionary key must be in the quoted form too.
  table->SetName("\"Docs\"");
  auto column = std::make_unique<TOracleColumn>();
  column->ColName = "\"Body\"";
  column->SetLob(std::make_unique<TOracle8Lob>());
  TOracleColumn* body = column.get();
  table->Columns().Add(std::move(column));
  schema.Tables().AddDict("HR.\"Docs\"", std::move(table));
  std::vector<std::string> row(37, "<null>");
  row[0] = "HR", row[1] = "Docs", row[2] = "Body", row[5] = "L1", row[8] = "1", row[16] = "NO";
  // The statement is the one for svo11_2i; the older server is imitated by the Nulls in the row,
  // which stand where such a server has no value.
  recorded->AddEntries(
      {Answer(OracleLobPartitionsQuery(svo11_2i, "NVL(p.table_owner,'$') IN ('HR')"),
              std::vector<std::string>(37, "C"), {row}),
       Answer(OracleIndexPartitionsQuery(svo11_2i, "NVL(p.index_owner,'$') IN ('HR')"), {"A"}, {}),
       Answer(OracleTablePartitionsQuery(svo11_2i, "NVL(p.table_owner,'$') IN ('HR')"), {"A"}, {}),
       Answer(OracleSubpartitionTemplatesQuery("NVL(p.user_name,'$') IN ('HR')"), {"A"}, {}),
       Answer(OraclePartitionKeysQuery("NVL(p.owner,'$') IN ('HR')"), {"A"}, {})});
  EXPECT_TRUE(loader->LoadPartitions()) << Alerts();
  ASSERT_EQ(body->Lob()->Partitions().Count(), 1) << "a quoted column receives its partitions";
  auto* lob = dynamic_cast<TOraclePartition*>(body->Lob()->Partitions().Get(0));
  // Retention and Encrypt are Null in the row and end up as the none members of their enums, not
  // as some real setting.
  EXPECT_EQ(lob->Retention, TRetention::reNone);
  EXPECT_EQ(lob->Encrypt, TLobEncrypt::leNone);
  EXPECT_EQ(lob->PCTIncrease, "") << "a Null gives an empty text";
  EXPECT_EQ(lob->Freelists, "");
}

TEST_F(TOracleLoadPartitionsTest, FlatSubpartitionsOfOlderSnapshotsAreNestedWhenRead) {
  TOracleSchema schema;
  auto table = std::make_unique<TOracleTable>();
  // Builds one flat entry as an older snapshot holds it. An empty Sub makes it a partition,
  // otherwise it is a subpartition that names its parent in Partition. Position is not set, so
  // each entry shows as @0.
  const auto entry = [](const char* Partition, const char* Sub) {
    auto p = std::make_unique<TOraclePartition>();
    p->PartitionItemType = TPartitionItemType::piTable;
    p->Partition = Partition;
    p->Subpartition = Sub;
    return p;
  };
  // S1 stands before its partition P1 and S2 after it, so nesting cannot depend on the parent
  // having been met first.
  table->Partitions().Add(entry("P1", "S1"));
  table->Partitions().Add(entry("P1", ""));
  table->Partitions().Add(entry("P1", "S2"));
  table->Partitions().Add(entry("P2", ""));
  table->Partitions().Add(entry("P3", "S9")); // no partition of its own: stays
  TOracleTable* t = table.get();
  schema.Tables().Add(std::move(table));
  NestOracleSubpartitions(schema);
  // S1 and S2 move under P1 in their old order, P2 stays without children, and S9 remains at the
  // top level because there is no entry for P3 itself. Dropping it would lose data from the
  // snapshot.
  EXPECT_EQ(Entries(t->Partitions()), "P1@0(P1/S1@0 P1/S2@0 ) P2@0 P3/S9@0 ");
  NestOracleSubpartitions(schema);
  EXPECT_EQ(Entries(t->Partitions()), "P1@0(P1/S1@0 P1/S2@0 ) P2@0 P3/S9@0 ") << "nesting twice changes nothing";
}


// A row of any pass whose owner and object names are Null names no loaded object: it is
// passed over and tells the names it lacks, each pass with its own texts.
TEST_F(TOracleLoadPartitionsTest, RowsWithoutNamesTellThemInEachPass) {
  using enum TOracleVersion;
  // Columns is the width of the pass's result row, which the Null row must match. Expected is the
  // complete alert text, compared as a whole, so an additional alert fails the test as well.
  struct TPass {
    const char* Name;
    int Columns;
    std::string Expected;
  };
  const std::string owner = "Within:Value Assign - Partition owner is null\n";
  const TPass passes[] = {
      {"lob", 37, owner + "Within:Value Assign - Partition owner name is null\n"},
      {"index", 29, owner + "Within:Value Assign - Partition owner name is null\n"},
      {"table", 30, owner + "Within:Value Assign - Partition name is null\n"},
      {"template", 6, owner + "Within:Value Assign - Partition owner name is null\n"},
      {"keys", 6, owner + "Within:Value Assign - Partition name is null\n"
                          "Within:Value Assign - Partition type is null\n"}};
  for (const TPass& pass : passes) {
    SCOPED_TRACE(pass.Name);
    Prepare({});
    FreshSchema();
    // Gives the pass under test one row of Nulls in its full width and the other passes one column
    // without rows. For "index" that is 29 Nulls there and nothing elsewhere, so each alert can
    // only come from the index pass. The names are turned into strings because comparing two char
    // pointers would compare addresses.
    const auto answer = [&](const char* Name, std::vector<std::string> Lines) {
      const std::vector<std::vector<std::string>> rows = {std::vector<std::string>(pass.Columns, "<null>")};
      return Answer(Lines, std::vector<std::string>(std::string(Name) == pass.Name ? pass.Columns : 1, "C"),
                    std::string(Name) == pass.Name ? rows : std::vector<std::vector<std::string>>{});
    };
    recorded->AddEntries(
        {answer("lob", OracleLobPartitionsQuery(svo11_2i, "NVL(p.table_owner,'$') IN ('HR')")),
         answer("index", OracleIndexPartitionsQuery(svo11_2i, "NVL(p.index_owner,'$') IN ('HR')")),
         answer("table", OracleTablePartitionsQuery(svo11_2i, "NVL(p.table_owner,'$') IN ('HR')")),
         answer("template", OracleSubpartitionTemplatesQuery("NVL(p.user_name,'$') IN ('HR')")),
         answer("keys", OraclePartitionKeysQuery("NVL(p.owner,'$') IN ('HR')"))});
    // A row without names is passed over and does not fail the step, so the result stays true
    // although alerts were written.
    EXPECT_TRUE(loader->LoadPartitions()) << Alerts();
    EXPECT_EQ(Alerts(), pass.Expected);
  }
}

// LOB partitions reach a LOB column wherever it stands among the table's columns; a row of a
// column not loaded is passed over and the rows after it still attach. A failing LOB partition
// statement fails the step as "Load Partitions".
TEST_F(TOracleLoadPartitionsTest, LobRowsOfColumnsNotLoadedPassAndFailuresAreTold) {
  using enum TOracleVersion;
  const std::string f = "NVL(p.table_owner,'$') IN ('HR')";
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "failing" : "reading");
    Prepare({});
    TOracleSchema& schema = FreshSchema();
    auto table = std::make_unique<TOracleTable>();
    table->SetOwner("HR");
    table->SetName("T");
    // ID comes first and has no Lob, so DOC is the second column. A lookup that tried just the
    // first column would miss it.
    for (const char* name : {"ID", "DOC"}) {
      auto column = std::make_unique<TOracleColumn>();
      column->ColName = name;
      if (std::string(name) == "DOC")
        column->SetLob(std::make_unique<TOracle11Lob>());
      table->Columns().Add(std::move(column));
    }
    // The column is owned by the table, so this pointer stays valid when the table moves into the
    // schema on the next line.
    auto* doc = dynamic_cast<TOracleColumn*>(table->Columns().Get(1));
    schema.Tables().AddDict("HR.T", std::move(table));
    // Partition and subpartition names are left Null here; only the owner, table, column, LOB
    // partition name and position are set.
    const auto row = [](const char* Column, const char* LobPartition, const char* Position) {
      std::vector<std::string> r(37, "<null>");
      r[0] = "HR", r[1] = "T", r[2] = Column, r[5] = LobPartition, r[8] = Position;
      return r;
    };
    // The row of HIDDEN_X stands between the two rows of DOC. If it ended the pass, L2 would be
    // missing; if it were attached to DOC, a third entry would appear.
    db::TFixtureEntry lobs = Answer(OracleLobPartitionsQuery(svo11_2i, f), std::vector<std::string>(37, "C"),
                                    {row("DOC", "L1", "1"), row("HIDDEN_X", "LH", "1"), row("DOC", "L2", "2")});
    // The same answer now carries a database error, so the statement fails even though its rows
    // are still there.
    if (fail)
      lobs.Error = db::TDbErrorInfo{.Message = "ORA-00942: table or view does not exist"};
    recorded->AddEntries(
        {lobs, Answer(OracleIndexPartitionsQuery(svo11_2i, "NVL(p.index_owner,'$') IN ('HR')"), {"A"}, {}),
         Answer(OracleTablePartitionsQuery(svo11_2i, f), {"A"}, {}),
         Answer(OracleSubpartitionTemplatesQuery("NVL(p.user_name,'$') IN ('HR')"), {"A"}, {}),
         Answer(OraclePartitionKeysQuery("NVL(p.owner,'$') IN ('HR')"), {"A"}, {})});
    EXPECT_EQ(loader->LoadPartitions(), !fail) << Alerts();
    if (fail) {
      EXPECT_NE(Alerts().find("Within:Load Partitions - ORA-00942"), std::string::npos) << Alerts();
      continue;
    }
    // A row for a column that was not loaded is passed over silently, unlike a row without names,
    // which writes alerts.
    EXPECT_EQ(Alerts(), "");
    // The partition name is Null in these rows, so nothing stands before the @. The positions 1
    // and 2 show that L1 and L2 were attached in row order.
    EXPECT_EQ(Entries(doc->Lob()->Partitions()), "@1 @2 ");
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

using namespace test;

// A schema without partitioned objects runs every pass and ends with the final report; a
// catalog name Oracle's rule cannot hold, read inside a table or an index partition row, is told
// under that row's kind and ends the step, leaving the later passes unrun.
TEST_F(TOracleLoadPartitionsTest, EmptyCatalogReportsAndUnreadableRowsEndTheStep) {
  using enum TOracleVersion;
  const std::string f = "NVL(p.table_owner,'$') IN ('HR')";
  // BadIndexRow and BadTableRow choose which pass gets the unreadable row, Expected is the result
  // of the whole step, and Alert is a part of the text to look for after a failure.
  struct TCase {
    const char* Name;
    bool BadIndexRow;
    bool BadTableRow;
    bool Expected;
    const char* Alert;
  };
  for (const TCase& c : {TCase{"empty", false, false, true, ""},
                         TCase{"index row", true, false, false, "Within:Index Partition"},
                         TCase{"table row", false, true, false, "Within:Table Partition"}}) {
    SCOPED_TRACE(c.Name);
    Prepare({});
    TOracleSchema& schema = FreshSchema();
    auto table = std::make_unique<TOracleTable>();
    table->SetOwner("HR");
    table->SetName("T");
    TOracleTable* t = table.get();
    auto index = std::make_unique<TOracleIndex>();
    index->IndexOwner = "HR";
    index->SetIndexName("IX");
    loader->Indexes.emplace("HR.IX", index.get());
    t->Indexes().Add(std::move(index));
    schema.Tables().AddDict("HR.T", std::move(table));
    std::vector<std::vector<std::string>> index_rows, table_rows;
    if (c.BadIndexRow) {
      std::vector<std::string> row(29, "<null>");
      // Owner, index, partition and position are valid, so the row finds its index and fails on
      // column 6 alone. A quoted Oracle name cannot contain a double quote, so TS"X has no valid
      // form.
      row[0] = "HR", row[1] = "IX", row[2] = "P1", row[3] = "1", row[6] = "TS\"X";
      index_rows.push_back(row);
    }
    if (c.BadTableRow) {
      std::vector<std::string> row(30, "<null>");
      row[0] = "HR", row[1] = "T", row[2] = "P1", row[3] = "1", row[6] = "TS\"X";
      table_rows.push_back(row);
    }
    // The template answer has a row in each case. As its pass comes after the index and table
    // passes, the number of templates on the table tells whether the step got that far.
    recorded->AddEntries(
        {Answer(OracleLobPartitionsQuery(svo11_2i, f), {"A"}, {}),
         Answer(OracleIndexPartitionsQuery(svo11_2i, "NVL(p.index_owner,'$') IN ('HR')"),
                std::vector<std::string>(29, "C"), index_rows),
         Answer(OracleTablePartitionsQuery(svo11_2i, f), std::vector<std::string>(30, "C"), table_rows),
         Answer(OracleSubpartitionTemplatesQuery("NVL(p.user_name,'$') IN ('HR')"), {"A", "B", "C", "D", "E", "F"},
                {{"HR", "T", "SP1", "1", "USERS", "<null>"}}),
         Answer(OraclePartitionKeysQuery("NVL(p.owner,'$') IN ('HR')"), {"A"}, {})});
    std::vector<std::string> reports;
    loader->OnProcess = [&](const std::string& Msg, int Pos, int Max, TRunStatus&) {
      reports.push_back(Msg + " " + std::to_string(Pos) + "/" + std::to_string(Max));
    };
    EXPECT_EQ(loader->LoadPartitions(), c.Expected) << Alerts();
    if (c.Expected) {
      EXPECT_EQ(Alerts(), "");
      // With so few rows no report comes from within a pass, so the final 100/100 is the only one.
      EXPECT_EQ(reports, std::vector<std::string>{"Loading Partitions 100/100"});
      EXPECT_EQ(t->SubpartitionTemplates().Count(), 1);
      continue;
    }
    // A failure is told twice, once under the kind of row being read and once under the step, and
    // both texts must be present.
    EXPECT_NE(Alerts().find(c.Alert), std::string::npos) << Alerts();
    EXPECT_NE(Alerts().find("Within:Load Partitions"), std::string::npos) << Alerts();
    EXPECT_EQ(t->SubpartitionTemplates().Count(), 0) << "the later passes do not run";
    EXPECT_TRUE(reports.empty()) << "no final report after a failure";
  }
}

} // namespace
} // namespace orv
