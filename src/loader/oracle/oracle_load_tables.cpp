// Tables and clusters: the relational, object and external tables with their storage,
// organisation, partitioning and comments, and the clusters with their key columns, which
// share the table list until the columns are read.

#include "loader/oracle/oracle_catalog_row.h"
#include "loader/oracle/oracle_catalog_text.h"
#include "loader/oracle/oracle_load.h"
#include "loader/oracle/oracle_physical_connect.h"

#include "core/text_compare.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_storage.h"
#include "model/oracle/oracle_table.h"
#include "model/oracle_connection.h"

#include <map>

namespace orv {

using enum TOracleVersion;

static TPartitionType PartitionTypeOf(const std::string& Text) {
  static const std::map<std::string, TPartitionType> kTypes = {
      {"RANGE", TPartitionType::ptRange},   {"HASH", TPartitionType::ptHash},
      {"SYSTEM", TPartitionType::ptSystem}, {"LIST", TPartitionType::ptList},
      {"REFERENCE", TPartitionType::ptReference}};
  const auto found = kTypes.find(Text);
  return found == kTypes.end() ? TPartitionType::ptNone : found->second;
}

static TCompressFor CompressForOf(const std::string& Text) {
  static const std::map<std::string, TCompressFor> kKinds = {
      {"OLTP", TCompressFor::cfOLTP},
      {"QUERY LOW", TCompressFor::cfQueryLow},
      {"QUERY HIGH", TCompressFor::cfQueryHigh},
      {"ARCHIVE LOW", TCompressFor::cfArchiveLow},
      {"ARCHIVE HIGH", TCompressFor::cfArchiveHigh},
      {"DIRECT LOAD ONLY", TCompressFor::cfDirectLoadOnly},
      {"FOR ALL OPERATIONS", TCompressFor::cfForAllOperations}};
  const auto found = kKinds.find(Text);
  return found == kKinds.end() ? TCompressFor::cfBasic : found->second;
}

/// Tables that serve materialized views and their logs, by the comment Oracle gives them.
static bool IsSnapshotComment(const std::string& Comment) {
  const std::string lower = LowerCaseAscii(Comment);
  for (const char* start : {"snapshot log for master table", "temporary updatable snapshot log",
                            "log of updates to snapshot table"})
    if (lower.rfind(start, 0) == 0)
      return true;
  return false;
}

bool TOracleLoad::LoadTables() {
  if (FPhysicalConnect->IsStopLoad("Table"))
    return true;
  TOracleSchema& schema = OraSchema();
  const TOracleVersion version = FPhysicalConnect->ServerVersion();
  try {
    TGeneralQuery& q =
        OpenLines(OracleTablesQuery(version, ObjFilter("tbls.table_name", "tbls.owner", "table")));
    TOracleCatalogRow row(*this, q);
    uint32_t counter = 1;
    int total = 1000;
    const auto progress = [&] {
      if (counter % 10 == 0 && CancelProcess("Loading Tables", counter, total))
        return false;
      if (static_cast<int>(counter) == total)
        total += 1000;
      ++counter;
      return true;
    };
    // The overflow segments of index-organised tables, merged into their tables below.
    std::vector<std::unique_ptr<TOracleTable>> overflows;
    for (; !q.Eof(); q.Next()) {
      if (!progress()) {
        q.Close();
        return false;
      }
      if (!row.IsNull(47))
        continue;
      auto table = std::make_unique<TOracleTable>();
      table->UseOraName = true;
      table->SetName(row.Quoted(0, "Table name is null"));
      table->SetOwner(row.Quoted(1, "Table owner is null"));
      if (IsQueueObject(table->GetOwner(), table->GetName()))
        continue;
      table->SetID(table->OraID());
      table->SetSystemObject(false);
      if (!row.IsNull(2)) {
        auto comment = std::make_unique<TOracleExtendedProperty>();
        comment->Parent = table->GetName();
        comment->ParentOwner = table->GetOwner();
        comment->ParentType = "Table";
        comment->OwnerType = "Table";
        comment->TypeDesc = "Table";
        comment->PropValue = TVariant(row.Text(2));
        table->Hidden = IsSnapshotComment(row.Text(2));
        table->Properties().Add(std::move(comment));
      }
      table->FileGroup = row.Quoted(3, {}, table->FileGroup);
      table->MappedTablespace = GetUserTablespace(table->GetOwner());
      // Stored crosswise: Cluster holds the cluster's owner, ClusterOwner its name.
      table->Cluster = row.Quoted(4);
      table->ClusterOwner = row.Quoted(5);
      if (row.IsNull(6))
        table->IOTType = TIOTType::itOff;
      else if (row.Text(6) == "IOT")
        table->IOTType = TIOTType::itBase;
      else if (row.Text(6) == "IOT_OVERFLOW")
        table->IOTType = TIOTType::itOverflow;
      else
        table->IOTType = TIOTType::itMapping;
      if (table->IOTType == TIOTType::itOverflow || table->IOTType == TIOTType::itMapping)
        table->IOTName = row.Quoted(7, "Table IOT name is null");
      table->PCTFree = row.Int(8, table->PCTFree);
      table->PCTUsed = row.Int(9, table->PCTUsed);
      table->IniTrans = row.Int(10, table->IniTrans);
      table->MaxTrans = row.Int(11, table->MaxTrans);
      table->InitialExtent = StorageValue(row.Text(12, {}, table->InitialExtent));
      table->NextExtent = StorageValue(row.Text(13, {}, table->NextExtent));
      table->MinExtent = StorageValue(row.Text(14, {}, table->MinExtent));
      table->MaxExtent = StorageValue(row.Text(15, {}, table->MaxExtent));
      table->PCTIncrease = StorageValue(row.Text(16, {}, table->PCTIncrease));
      table->Freelists = row.Int(17, table->Freelists);
      table->FreelistGroups = row.Int(18, table->FreelistGroups);
      table->Logging = row.Is(19, "YES");
      table->Degree = row.Text(20, {}, table->Degree);
      table->Instances = row.Text(21, {}, table->Instances);
      table->Cache = row.Trimmed(22) == "Y";
      table->TableLock = row.Is(23, "ENABLED");
      if (!row.IsNull(24) && !row.IsNull(25)) {
        table->TypeOwner = row.Quoted(24);
        table->TypeName = row.Quoted(25);
      }
      table->Temporary = row.Trimmed(26) == "Y";
      if (row.IsNull(27))
        table->Duration = TTableDuration::tdOff;
      else
        table->Duration = row.Text(27) == "SYS$SESSION" ? TTableDuration::tdSession
                                                        : TTableDuration::tdTransaction;
      table->Secondary = row.Trimmed(28) == "Y";
      table->Nested = row.Is(29, "YES");
      table->IsReadOnly = row.Is(30, "YES");
      table->BufferPool = row.Text(31, {}, table->BufferPool);
      table->FlashCache = row.Text(32, {}, table->FlashCache);
      table->CellFlashCache = row.Text(33, {}, table->CellFlashCache);
      table->RowMovement = row.Is(34, "ENABLED");
      table->Dependencies = row.Is(35, "ENABLED");
      table->Compression = row.Is(36, "ENABLED");
      // Servers before 11 send no compress_for: enabled compression there is the basic kind.
      table->CompressFor = !table->Compression ? TCompressFor::cfOff
                           : row.IsNull(37)    ? TCompressFor::cfBasic
                                               : CompressForOf(row.Text(37));
      table->PartitionType = PartitionTypeOf(row.Text(38));
      table->PartitionSubType = PartitionTypeOf(row.Text(39));
      table->PartitionCount = row.Int(40, table->PartitionCount);
      table->PartitionSubCount = row.Int(41, table->PartitionSubCount);
      table->PartitionConstraint = row.Text(42);
      table->PartitionInterval = row.Text(43);
      if (table->Nested) {
        table->NestedTable = row.Quoted(44, "Table nest table name is null");
        table->NestedColumn = row.Text(45, "Table nest table name is null");
        row.Text(46, "Table nest table return type is null");
        table->NestedReturnType =
            row.Text(46) == "LOCATOR" ? TNestType::ntLocator : TNestType::ntValue;
      }
      table->IsPartitioned = row.Is(48, "YES");
      if (table->Nested)
        continue;
      if (table->IOTType == TIOTType::itOverflow) {
        overflows.push_back(std::move(table));
        continue;
      }
      const std::string key = table->DisplayName();
      schema.Tables().AddDict(key, std::move(table));
    }
    if (CancelProcess("Loading Tables", 90, 100)) {
      q.Close();
      return false;
    }

    // External tables: one row per location, in catalog order.
    const std::string filter = ObjFilter("etbl.table_name", "etbl.owner", "table");
    OpenLines(OracleExternalTablesQuery(filter));
    while (!q.Eof()) {
      if (!progress()) {
        q.Close();
        return false;
      }
      const std::string key = row.QualifiedName(0, "External table owner is null", 1, "External table name is null");
      auto* table = dynamic_cast<TOracleTable*>(schema.Tables().GetDict(key));
      if (!table) {
        q.Next();
        continue;
      }
      const std::string type_name = row.Quoted(2);
      table->ExternalName = type_name;
      table->ExternalDirectory = row.Text(3);
      table->ExternalAccess = row.Text(4);
      table->ExternalRejectLimit = row.Text(5);
      table->ExternalLocations().Clear();
      do {
        table->ExternalLocations().Add(row.Text(6, "External location is null"));
        q.Next();
      } while (!q.Eof() && row.Quoted(2) == type_name &&
               row.Quoted(0) + "." + row.Quoted(1) == key);
    }

    // An overflow segment gives its storage to the index-organised table it belongs to.
    for (std::unique_ptr<TOracleTable>& overflow : overflows) {
      auto* owner_table = dynamic_cast<TOracleTable*>(
          schema.Tables().GetDict(overflow->GetOwner() + "." + overflow->IOTName));
      if (!owner_table)
        continue;
      owner_table->FileGroup = overflow->FileGroup;
      owner_table->PCTFree = overflow->PCTFree;
      owner_table->PCTUsed = overflow->PCTUsed;
      owner_table->IniTrans = overflow->IniTrans;
      owner_table->MaxTrans = overflow->MaxTrans;
      owner_table->InitialExtent = overflow->InitialExtent;
      owner_table->NextExtent = overflow->NextExtent;
      owner_table->MinExtent = overflow->MinExtent;
      owner_table->MaxExtent = overflow->MaxExtent;
      owner_table->PCTIncrease = overflow->PCTIncrease;
      owner_table->Cluster = overflow->Cluster;
      owner_table->ClusterOwner = overflow->ClusterOwner;
      owner_table->Logging = overflow->Logging;
    }
    q.Close();
    return !CancelProcess("Loading Tables", 100, 100);
  } catch (const std::exception& e) {
    return FailStep(e, "Load Tables");
  }
}

bool TOracleLoad::LoadClusters() {
  TOracleSchema& schema = OraSchema();
  const bool privileged = schema.DBARole || schema.SelectAnyDictionary;
  const TOracleVersion version = FPhysicalConnect->ServerVersion();
  const std::string user = FPhysicalConnect->LocalConnectInfo()->UserName();
  std::unique_ptr<TGeneralQuery> columns;
  try {
    const std::string filter = privileged ? ObjFilter("", "c.owner", "cluster") : std::string();
    const std::vector<std::string> lines = OracleClustersQuery(version, privileged, filter);
    const std::vector<std::string> column_lines = OracleClusterColumnsQuery(privileged, filter);

    // Key columns by the cluster's quoted owner and name, built alike for both sides, so that
    // a cluster with a quoted name keeps its key columns.
    std::map<std::string, std::vector<std::unique_ptr<TOracleClusterColumn>>> keys;
    columns = FPhysicalConnect->CreateQuery();
    {
      columns->SetSQL(JoinOracleLines(column_lines));
      columns->Open();
      TOracleCatalogRow col(*this, *columns);
      for (; !columns->Eof(); columns->Next()) {
        const std::string owner = col.Text(0, {}, user);
        auto item = std::make_unique<TOracleClusterColumn>();
        item->Column = col.Text(2, "Cluster column is null");
        item->TableOwner = owner;
        item->TableName = col.Text(3, "Cluster table name is null");
        item->TableColumn = col.Text(4, "Cluster table column is null");
        keys[Quoted(owner) + "." + Quoted(col.Text(1))].push_back(std::move(item));
      }
      columns->Close();
    }

    TGeneralQuery& q = OpenLines(lines);
    TOracleCatalogRow row(*this, q);
    uint32_t counter = 1;
    for (; !q.Eof(); q.Next()) {
      if (counter % 10 == 0 && CancelProcess("Loading Clusters", counter, 500)) {
        q.Close();
        return false;
      }
      ++counter;
      auto cluster = std::make_unique<TOracleCluster>();
      cluster->UseOraName = true;
      cluster->SetOwner(Quoted(row.Text(0, {}, user)));
      cluster->SetName(row.Quoted(1, "Cluster name is null"));
      cluster->FileGroup = row.Quoted(2, {}, cluster->FileGroup);
      cluster->PCTFree = row.Int(3, cluster->PCTFree);
      cluster->PCTUsed = row.Int(4, cluster->PCTUsed);
      cluster->KeySize = row.Int(5, 0);
      cluster->IniTrans = row.Int(6, cluster->IniTrans);
      cluster->MaxTrans = row.Int(7, cluster->MaxTrans);
      cluster->InitialExtent = StorageValue(row.Text(8, {}, cluster->InitialExtent));
      cluster->NextExtent = StorageValue(row.Text(9, {}, cluster->NextExtent));
      cluster->MinExtent = StorageValue(row.Text(10, {}, cluster->MinExtent));
      cluster->MaxExtent = StorageValue(row.Text(11, {}, cluster->MaxExtent));
      cluster->PCTIncrease = StorageValue(row.Text(12, {}, cluster->PCTIncrease));
      cluster->Freelists = row.Int(13, cluster->Freelists);
      cluster->FreelistGroups = row.Int(14, cluster->FreelistGroups);
      cluster->Degree = row.Text(15, {}, cluster->Degree);
      cluster->Instances = row.Text(16, {}, cluster->Instances);
      cluster->Cache = row.Is(17, "Y");
      cluster->Dependencies = row.Is(18, "ENABLED");
      cluster->SingleTable = row.Is(19, "Y");
      cluster->BufferPool = row.Text(20, {}, cluster->BufferPool);
      cluster->FlashCache = row.Text(21, {}, cluster->FlashCache);
      cluster->CellFlashCache = row.Text(22, {}, cluster->CellFlashCache);
      row.Text(23, "Cluster type is null");
      cluster->HashCluster = row.Is(23, "HASH");
      cluster->HashKeys = row.Int(24, 0);
      cluster->HashExpression = row.Text(25);
      if (auto found = keys.find(cluster->GetOwner() + "." + cluster->GetName());
          found != keys.end())
        for (std::unique_ptr<TOracleClusterColumn>& column : found->second)
          cluster->ClusterColumns().Add(std::move(column));
      const std::string key = cluster->DisplayName();
      schema.Tables().AddDict(key, std::move(cluster));
    }
    q.Close();
    return !CancelProcess("Loading Clusters", 100, 100);
  } catch (const std::exception& e) {
    if (columns)
      columns->Close();
    return FailStep(e, "Load Clusters");
  }
}

bool TOracleLoad::MoveClusters() {
  TOracleSchema& schema = OraSchema();
  try {
    TBaseList& tables = schema.Tables();
    for (int i = 0; i < tables.Count();) {
      if (!dynamic_cast<TOracleCluster*>(tables.Get(i))) {
        ++i;
        continue;
      }
      schema.Clusters().Add(tables.ExtractOwned(tables.Get(i)));
    }
    return true;
  } catch (const std::exception& e) {
    return FailStep(e, "Load Clusters");
  }
}

} // namespace orv
