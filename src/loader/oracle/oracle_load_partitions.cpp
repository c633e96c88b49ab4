// The partitions step: LOB, index and table partitions with their subpartitions nested in
// their partition's entry, subpartition templates, and partition key columns. Each pass is one
// query read front to back; rows reach their objects by key, whatever the order of the lists.

#include "loader/oracle/oracle_catalog_row.h"
#include "loader/oracle/oracle_catalog_text.h"
#include "loader/oracle/oracle_load.h"
#include "loader/oracle/oracle_physical_connect.h"

#include "model/column.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_partition.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_storage.h"
#include "model/oracle/oracle_table.h"

namespace orv {

namespace {

/// Thrown by a read routine after its own alert: the step then ends as failed.
class EPartitionRead : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// The rows of one partition and its subpartitions, collected until the group ends; then the
/// partition's entry takes the others as its SubPartitions. The server may sort a partition's
/// row before or after those of its subpartitions.
class TPartitionGroup {
public:
  // The list is compared as well as the key, since two tables may each have a partition P1. An
  // empty group matches nothing, so the first row leads to Start().
  bool Matches(const TBaseList* Target, const std::string& Key) const {
    return FTarget == Target && FKey == Key && !FEntries.empty();
  }
  // Closes the previous group before the target changes; otherwise its entries would end up in the
  // new list.
  void Start(TBaseList* Target, const std::string& Key) {
    Flush();
    FTarget = Target;
    FKey = Key;
  }
  void Add(std::unique_ptr<TOraclePartition> Entry) { FEntries.push_back(std::move(Entry)); }
  // Nests the collected entries and hands the result to the target list. Rows P1/S1, P1/S2 and P1
  // with no subpartition give head = 2, so P1 is added once, holding S1 and S2 in that order.
  // There is no destructor that does this: each pass must call Flush() after its last row, or the
  // final partition is lost.
  void Flush() {
    if (FEntries.empty() || !FTarget) {
      FEntries.clear();
      return;
    }
    // If no row of the group stands for the partition itself, the first subpartition entry takes
    // that place and the rest are nested in it.
    size_t head = 0;
    for (size_t i = 0; i < FEntries.size(); ++i)
      if (FEntries[i]->Subpartition.empty()) {
        head = i;
        break;
      }
    std::unique_ptr<TOraclePartition> entry = std::move(FEntries[head]);
    // The head's slot is already a null pointer after the move, hence the skip.
    for (size_t i = 0; i < FEntries.size(); ++i)
      if (i != head)
        entry->SubPartitions().Add(std::move(FEntries[i]));
    FTarget->Add(std::move(entry));
    FEntries.clear();
  }

private:
  // Not owned: the list belongs to a table, index or LOB column and must outlive the group.
  TBaseList* FTarget = nullptr;
  std::string FKey;
  std::vector<std::unique_ptr<TOraclePartition>> FEntries;
};

// Text other than these two, the empty text included, gives lcNone, so "disabled" and "not stated"
// remain distinct.
TLobCompression PartitionCompression(const std::string& Text) {
  return Text == "ENABLED" ? TLobCompression::lcEnabled
         : Text == "DISABLED" ? TLobCompression::lcDisabled
                              : TLobCompression::lcNone;
}

// Exact, case-sensitive match against the table; unknown or empty text means cfOff.
TCompressFor CompressFor(const std::string& Text) {
  static const std::pair<const char*, TCompressFor> kTexts[] = {
      {"BASIC", TCompressFor::cfBasic},           {"OLTP", TCompressFor::cfOLTP},
      {"QUERY LOW", TCompressFor::cfQueryLow},    {"QUERY HIGH", TCompressFor::cfQueryHigh},
      {"ARCHIVE LOW", TCompressFor::cfArchiveLow}, {"ARCHIVE HIGH", TCompressFor::cfArchiveHigh}};
  for (const auto& [text, value] : kTexts)
    if (Text == text)
      return value;
  return TCompressFor::cfOff;
}

/// The columns a table and an index partition share, in the same places: names, position,
/// tablespace and storage, up to the compression.
void ReadPartitionStorage(const TOracleCatalogRow& Row, TOraclePartition& Entry) {
  Entry.SetOwner(Row.Quoted(0, "Partition owner is null"));
  Entry.SetName(Row.Quoted(1, "Partition name is null"));
  Entry.Partition = Row.Text(2);
  Entry.Subpartition = Row.Text(5);
  // Partitions and subpartitions are numbered in separate columns, 3 and 4. Subpartition decides
  // which one is read, so it has to be assigned first.
  Entry.Position = Entry.Subpartition.empty() ? Row.Int(3, 0) : Row.Int(4, 0);
  Entry.Tablespace = Row.Quoted(6);
  Entry.Composite = Row.Is(7, "YES");
  Entry.InitialExtent = OracleStorageValue(Row.Text(8));
  Entry.NextExtent = OracleStorageValue(Row.Text(9));
  Entry.MinExtent = OracleStorageValue(Row.Text(10));
  Entry.MaxExtent = OracleStorageValue(Row.Text(11));
  Entry.MaxSize = OracleStorageValue(Row.Text(12));
  Entry.PCTIncrease = OracleStorageValue(Row.Text(13));
  Entry.Freelists = Row.Text(14);
  Entry.FreelistGroups = Row.Text(15);
  Entry.Logging = Row.Is(16, "YES");
  Entry.BufferPool = Row.Text(17);
  Entry.FlashCache = Row.Text(18);
  Entry.CellFlashCache = Row.Text(19);
  Entry.Compression = PartitionCompression(Row.Text(20));
}

} // namespace

// Reads columns 0 to 20 through the shared routine and the index's own from 21 on. An index row
// has no compress-for column, so from here its numbers run one lower than in a table row:
// SegmentCreated is 21 here and 22 there.
void TOracleLoad::ReadIndexPartition(const TOracleCatalogRow& Row, TOraclePartition& Entry) {
  try {
    Entry.PartitionItemType = TPartitionItemType::piIndex;
    ReadPartitionStorage(Row, Entry);
    Entry.SegmentCreated = Row.Is(21, "YES");
    Entry.HighValue = Row.Text(22);
    Entry.HighValueLength = Row.Int(23, 0);
    Entry.PCTFree = Row.Int(24, 0);
    Entry.IniTrans = Row.Int(25, 0);
    Entry.MaxTrans = Row.Int(26, 0);
    Entry.Parameters = Row.Text(27);
    Entry.Interval = Row.Is(28, "YES");
  } catch (const std::exception& e) {
    // The alert names the kind of partition at fault. The rethrown error is a std::exception, so
    // LoadPartitions catches it, adds its own alert and ends the whole step; the entry being read
    // is never added.
    AddAlert(e.what(), TErrorState::esBad, "Index Partition");
    throw EPartitionRead(e.what());
  }
}

void TOracleLoad::ReadTablePartition(const TOracleCatalogRow& Row, TOraclePartition& Entry) {
  try {
    Entry.PartitionItemType = TPartitionItemType::piTable;
    ReadPartitionStorage(Row, Entry);
    // Sits between the shared columns and the rest, which is why the table layout is shifted by
    // one against the index layout. A column inserted in one query must be matched in its read
    // routine.
    Entry.CompressFor = CompressFor(Row.Text(21));
    Entry.SegmentCreated = Row.Is(22, "YES");
    Entry.HighValue = Row.Text(23);
    Entry.HighValueLength = Row.Int(24, 0);
    Entry.PCTFree = Row.Int(25, 0);
    Entry.PCTUsed = Row.Int(26, 0);
    Entry.IniTrans = Row.Int(27, 0);
    Entry.MaxTrans = Row.Int(28, 0);
    Entry.Interval = Row.Is(29, "YES");
  } catch (const std::exception& e) {
    AddAlert(e.what(), TErrorState::esBad, "Table Partition");
    throw EPartitionRead(e.what());
  }
}

// LOB rows have a layout of their own, so this routine does not use ReadPartitionStorage. Column 2
// is the LOB column and the partition name comes only in column 4.
void TOracleLoad::ReadLobPartition(const TOracleCatalogRow& Row, TOraclePartition& Entry) {
  try {
    Entry.PartitionItemType = TPartitionItemType::piLob;
    Entry.SetOwner(Row.Quoted(0, "Partition owner is null"));
    Entry.SetName(Row.Quoted(1, "Partition name is null"));
    Entry.Column = Row.Text(2, "Partition column is null");
    Entry.LobName = Row.Quoted(3);
    Entry.Partition = Row.Text(4);
    Entry.LobPartition = Row.Text(5);
    Entry.LobIndexPartition = Row.Text(6);
    Entry.Subpartition = Row.Text(10);
    // The two subpartition names are taken only from a subpartition's row; on a partition's row
    // columns 7 and 11 are left unread.
    if (!Entry.Subpartition.empty()) {
      Entry.LobIndexSubPartition = Row.Text(7);
      Entry.LobSubpartition = Row.Text(11);
    }
    Entry.Position = Entry.Subpartition.empty() ? Row.Int(8, 0) : Row.Int(9, 0);
    Entry.Tablespace = Row.Quoted(12);
    Entry.Composite = Row.Is(13, "YES");
    Entry.Chunk = Row.Int(14, 0);
    Entry.PCTVersion = Row.Int(15, 0);
    const std::string cache = Row.Text(16);
    // There is no final else: other text leaves Cache at the value the entry was constructed with.
    if (cache == "YES")
      Entry.Cache = TLobCacheMode::lcmYes;
    else if (cache == "CACHEREADS")
      Entry.Cache = TLobCacheMode::lcmCacheReads;
    Entry.InRow = Row.Is(17, "YES");
    Entry.InitialExtent = StorageValue(Row.Text(18));
    Entry.NextExtent = StorageValue(Row.Text(19));
    Entry.MinExtent = StorageValue(Row.Text(20));
    Entry.MaxExtent = StorageValue(Row.Text(21));
    Entry.MaxSize = Row.Text(22);
    static const std::pair<const char*, TRetention> kRetention[] = {
        {"YES", TRetention::reYes}, {"NO", TRetention::reNo},           {"AUTO", TRetention::reAuto},
        {"MIN", TRetention::reMin}, {"MAX", TRetention::reMax},         {"DEFAULT", TRetention::reDefault},
        {"INVALID", TRetention::reInvalid}};
    const std::string retention = Row.Text(23);
    // As with Cache, a text missing from the table leaves Retention unchanged.
    for (const auto& [text, value] : kRetention)
      if (retention == text)
        Entry.Retention = value;
    Entry.MinRetention = Row.Text(24);
    Entry.PCTIncrease = Row.Text(25);
    Entry.Freelists = Row.Text(26);
    Entry.FreelistGroups = Row.Text(27);
    Entry.Logging = Row.Is(28, "YES");
    Entry.BufferPool = Row.Text(29);
    Entry.FlashCache = Row.Text(30);
    Entry.CellFlashCache = Row.Text(31);
    const std::string encrypt = Row.Text(32);
    // An explicit NO is kept apart from missing or unknown text, which becomes leNone. Compression
    // and Deduplication below make the same distinction.
    Entry.Encrypt = encrypt == "YES" ? TLobEncrypt::leYes
                    : encrypt == "NO" ? TLobEncrypt::leNo
                                      : TLobEncrypt::leNone;
    const std::string compression = Row.Text(33);
    Entry.Compression = compression == "LOW"      ? TLobCompression::lcLow
                        : compression == "MEDIUM" ? TLobCompression::lcMedium
                        : compression == "HIGH"   ? TLobCompression::lcHigh
                        : compression == "NO"     ? TLobCompression::lcNo
                                                  : TLobCompression::lcNone;
    const std::string dedup = Row.Text(34);
    Entry.Deduplication = dedup == "LOB" ? TLobDeduplication::ldLob
                          : dedup == "NO" ? TLobDeduplication::ldNo
                                          : TLobDeduplication::ldNone;
    Entry.SecureFile = Row.Is(35, "YES");
    Entry.SegmentCreated = Row.Is(36, "YES");
  } catch (const std::exception& e) {
    AddAlert(e.what(), TErrorState::esBad, "LOB PArtition");
    throw EPartitionRead(e.what());
  }
}

// Runs five passes: LOB, index and table partitions, subpartition templates, then key columns.
// Tables, their columns with LOB storage, and the loader's Indexes must already be loaded, because
// rows whose object cannot be found are skipped silently. Returns false after a cancel or an
// exception; entries already added stay in the model.
bool TOracleLoad::LoadPartitions() {
  TOracleSchema& schema = OraSchema();
  const TOracleVersion version = FPhysicalConnect->ServerVersion();
  bool result = true;
  uint32_t counter = 1;
  // One tick: false (and the result False) when the pass is to end.
  const auto tick = [&] {
    // Cancellation is asked for only at every tenth tick, first at counter 10. On a cancel the
    // counter is not advanced, so the next pass, which still opens its query, asks again at its
    // first tick. The result remains false whatever the later answers are.
    if (counter % 10 == 0 && CancelProcess("Loading Partitions", counter, 500)) {
      result = false;
      return false;
    }
    ++counter;
    return true;
  };
  const auto filter = [&](const char* OwnerColumn) { return ObjFilter("", OwnerColumn, "partition"); };
  const auto table_of = [&](const TOracleCatalogRow& Row, int Owner, int Name, const char* OwnerAlert,
                            const char* NameAlert) {
    // Null both when the key is unknown and when the object is not a TOracleTable; callers skip
    // the row in either case.
    return dynamic_cast<TOracleTable*>(
        schema.Tables().GetDict(Row.QualifiedName(Owner, OwnerAlert, Name, NameAlert)));
  };
  try {
    // LOB partitions, onto the LOB storage of their columns.
    {
      TGeneralQuery& q = OpenLines(OracleLobPartitionsQuery(version, filter("p.table_owner")));
      TOracleCatalogRow row(*this, q);
      TPartitionGroup group;
      const TOracleTable* ticked = nullptr;
      for (; !q.Eof(); q.Next()) {
        TOracleTable* table = table_of(row, 0, 1, "Partition owner is null", "Partition owner name is null");
        if (!table)
          continue;
        // Progress counts tables, not rows: consecutive rows of one table share a tick.
        if (table != ticked) {
          ticked = table;
          if (!tick())
            break;
        }
        // Quoted because ColName is compared in that form; with the plain text, a name that needs
        // quotes would not match.
        const std::string column_name = Quoted(row.Text(2, "Partition column name is null"));
        TOracleColumn* column = nullptr;
        for (TObject* item : table->Columns())
          if (auto* candidate = dynamic_cast<TOracleColumn*>(item);
              candidate && candidate->ColName == column_name) {
            column = candidate;
            break;
          }
        if (!column || !column->Lob())
          continue;
        // The target is the list of this one LOB column, so two LOB columns of a table never share
        // a group. The key is column 5, which ReadLobPartition stores as LobPartition.
        TBaseList* target = &column->Lob()->Partitions();
        const std::string key = row.Text(5, "Partition name is null");
        if (!group.Matches(target, key))
          group.Start(target, key);
        auto entry = std::make_unique<TOraclePartition>();
        ReadLobPartition(row, *entry);
        group.Add(std::move(entry));
      }
      // Adds the last group, which no following row has closed. After a cancel it also adds the
      // rows collected so far.
      group.Flush();
    }
    // Index partitions, from the loader's own index list.
    {
      TGeneralQuery& q = OpenLines(OracleIndexPartitionsQuery(version, filter("p.index_owner")));
      TOracleCatalogRow row(*this, q);
      TPartitionGroup group;
      const TOracleIndex* ticked = nullptr;
      for (; !q.Eof(); q.Next()) {
        // Looked up with find, so an unknown name does not create an entry in Indexes.
        auto found = Indexes.find(row.QualifiedName(0, "Partition owner is null", 1, "Partition owner name is null"));
        auto* index = found == Indexes.end() ? nullptr : dynamic_cast<TOracleIndex*>(found->second);
        if (!index)
          continue;
        if (index != ticked) {
          ticked = index;
          if (!tick())
            break;
        }
        // This key only tells the groups of this pass apart. The entry's own Partition is set from
        // the same column without quoting.
        const std::string key = Quoted(row.Text(2, "Partition name is null"));
        if (!group.Matches(&index->Partitions(), key))
          group.Start(&index->Partitions(), key);
        auto entry = std::make_unique<TOraclePartition>();
        ReadIndexPartition(row, *entry);
        group.Add(std::move(entry));
      }
      group.Flush();
    }
    // Table partitions, their subpartitions nested in them as for indexes: the table writer
    // writes each top-level entry as a PARTITION clause, so a subpartition kept beside its
    // partition would be written as a second partition of the same name.
    {
      TGeneralQuery& q = OpenLines(OracleTablePartitionsQuery(version, filter("p.table_owner")));
      TOracleCatalogRow row(*this, q);
      TPartitionGroup group;
      // This pass has no tick inside the loop, so it is read to its end even if the user cancels.
      // The single tick after it then records the cancel.
      for (; !q.Eof(); q.Next()) {
        TOracleTable* table = table_of(row, 0, 1, "Partition owner is null", "Partition name is null");
        if (!table)
          continue;
        const std::string key = row.Text(2);
        if (!group.Matches(&table->Partitions(), key))
          group.Start(&table->Partitions(), key);
        auto entry = std::make_unique<TOraclePartition>();
        ReadTablePartition(row, *entry);
        group.Add(std::move(entry));
      }
      group.Flush();
      // The return value can be ignored here because there is no loop to leave, and tick() has
      // already set result.
      if (schema.Tables().Count() > 0)
        tick();
    }
    // Subpartition templates.
    {
      TGeneralQuery& q = OpenLines(OracleSubpartitionTemplatesQuery(filter("p.user_name")));
      TOracleCatalogRow row(*this, q);
      const TOracleTable* ticked = nullptr;
      for (; !q.Eof(); q.Next()) {
        TOracleTable* table = table_of(row, 0, 1, "Partition owner is null", "Partition owner name is null");
        if (!table)
          continue;
        if (table != ticked) {
          ticked = table;
          if (!tick())
            break;
        }
        // Templates form a flat list in the order of the rows, so they need no grouping and each
        // is added at once.
        auto entry = std::make_unique<TOracleSubpartitionTemplate>();
        entry->SetOwner(row.Quoted(0, "Partition owner is null"));
        entry->SetName(row.Quoted(1, "Partition name is null"));
        entry->Subpartition = row.Text(2);
        entry->Position = row.Int(3, 0);
        entry->Tablespace = row.Quoted(4);
        entry->HighBound = row.Text(5);
        table->SubpartitionTemplates().Add(std::move(entry));
      }
    }
    // Partition and subpartition key columns of tables and indexes.
    {
      TGeneralQuery& q = OpenLines(OraclePartitionKeysQuery(filter("p.owner")));
      TOracleCatalogRow row(*this, q);
      std::string last_index;
      for (; !q.Eof(); q.Next()) {
        const std::string key =
            row.QualifiedName(0, "Partition owner is null", 1, "Partition name is null");
        const bool is_index = row.Text(2, "Partition type is null") == "INDEX";
        // Consecutive rows of one index share a tick.
        if ((!is_index || key != last_index) && !tick())
          break;
        // A table row clears this, so index rows are shared only while directly adjacent: the
        // sequence I1, I1, T1, I1 makes three ticks.
        last_index = is_index ? key : std::string();
        // Both lists are set together or not at all, which is why testing partition_cols alone is
        // enough further down. The level in column 5 then picks one: 1 means the partition key,
        // another number the subpartition key.
        TBaseList* partition_cols = nullptr;
        TBaseList* subpartition_cols = nullptr;
        if (is_index) {
          auto found = Indexes.find(key);
          if (auto* index = found == Indexes.end() ? nullptr : dynamic_cast<TOracleIndex*>(found->second)) {
            partition_cols = &index->PartitionCols();
            subpartition_cols = &index->SubpartitionCols();
          }
        } else if (auto* table = dynamic_cast<TOracleTable*>(schema.Tables().GetDict(key))) {
          partition_cols = &table->PartitionCols();
          subpartition_cols = &table->SubpartitionCols();
        }
        if (!partition_cols)
          continue;
        // Each list takes the column class it is made for (tables keep Oracle columns).
        std::unique_ptr<TBaseColumn> column;
        if (is_index)
          column = std::make_unique<TBaseColumn>();
        else
          column = std::make_unique<TOracleColumn>();
        column->ColName = row.Text(3, "Partition column is null");
        column->ColPos = row.Int(4, 0, "Partition column position is null");
        (row.Int(5, 1, "Partition column level is null") == 1 ? partition_cols : subpartition_cols)
            ->Add(std::move(column));
      }
    }
    // Closed here on the normal way out and in the handler on the failing one, so neither leaves
    // it open.
    FPhysicalConnect->FQ()->Close();
  } catch (const std::exception& e) {
    FPhysicalConnect->FQ()->Close();
    AddAlert(e.what(), TErrorState::esBad, "Load Partitions");
    return false;
  }
  // A run already cancelled is not asked again; a cancel at this last call still turns the result
  // to false.
  if (result)
    result = !CancelProcess("Loading Partitions", 100, 100);
  return result;
}

// Gives flat lists the nesting that TPartitionGroup builds during loading, for tables and for
// their indexes. Running it twice does no harm, since nested entries have left the top level and
// only that level is examined.
void NestOracleSubpartitions(TSchema& Schema) {
  const auto nest = [](TBaseList& Partitions) {
    TOraclePartition* parent = nullptr;
    // The header has no increment because extracting an entry moves the next one into position i;
    // advancing as well would skip it.
    for (int i = 0; i < Partitions.Count();) {
      auto* entry = dynamic_cast<TOraclePartition*>(Partitions[i]);
      if (!entry) {
        ++i;
        continue;
      }
      if (entry->Subpartition.empty()) {
        parent = entry;
        ++i;
        continue;
      }
      // A flat subpartition entry of an older snapshot joins the partition it belongs to.
      TOraclePartition* owner = parent && parent->Partition == entry->Partition ? parent : nullptr;
      // Looks ahead only if the last partition seen is not the right one. With P1/S1, P1, P1/S2,
      // the first entry finds P1 behind it and moves in; P1 is then at position 0 and becomes
      // parent, and S2 joins it without a search.
      for (int k = i + 1; !owner && k < Partitions.Count(); ++k)
        if (auto* later = dynamic_cast<TOraclePartition*>(Partitions[k]);
            later && later->Subpartition.empty() && later->Partition == entry->Partition)
          owner = later;
      // A subpartition with no matching partition stays where it is, so no data is dropped.
      if (!owner) {
        ++i;
        continue;
      }
      // Ownership passes straight from the flat list to the partition. The index stays the same,
      // and parent remains valid because the entries are separate objects held by pointer.
      owner->SubPartitions().Add(Partitions.ExtractOwned(entry));
    }
  };
  for (TObject* item : Schema.Tables())
    if (auto* table = dynamic_cast<TOracleTable*>(item)) {
      nest(table->Partitions());
      for (TObject* index : table->Indexes())
        if (auto* oracle_index = dynamic_cast<TOracleIndex*>(index))
          nest(oracle_index->Partitions());
    }
}

} // namespace orv
