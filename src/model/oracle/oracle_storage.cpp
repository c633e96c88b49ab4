/*
 * Publishes the storage properties of LOB and VARRAY columns and of clusters, and supplies the
 * sort and dictionary keys for them. The LOB classes form a chain: TOracleLob holds the data but
 * registers nothing, TOracle8Lob registers the general settings, and TOracle11Lob registers the
 * SecureFile ones. A cluster owns its column mappings and gets its key from OracleDictName, while
 * LOB and VARRAY storage returns an empty key.
 */
#include "model/oracle/oracle_storage.h"

#include "model/model_text.h"
#include "model/oracle/oracle_partition.h"

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TOracleLob, TOrigin::tdboOracle)
void TOracleLob::DeclareProperties(TClassBuilder<TOracleLob>&) {}

TOracleLob::TOracleLob()
    : FPartitions(MakeOwningList("Partitions", TOraclePartition::StaticClass())) {}

TOracleLob::~TOracleLob() = default;

// LOB and VARRAY storage is never a list item, so no dictionary ever asks for its key.
std::string TOracleLob::GetDictName(const TObject*) const { return {}; }

ORV_IMPLEMENT_DIALECT_CLASS(TOracle8Lob, TOrigin::tdboOracle)
void TOracle8Lob::DeclareProperties(TClassBuilder<TOracle8Lob>& B) {
  using L = TOracle8Lob;
  B.Field("Segment", &L::Segment);
  // Tablespace and Retention are published but not compared, so two LOBs that differ only there
  // count as alike.
  B.Field("Tablespace", &L::Tablespace).NotCompared();
  B.Field("Index", &L::Index);
  B.Field("Chunk", &L::Chunk);
  B.Field("PCTVersion", &L::PCTVersion);
  B.Field("Retention", &L::Retention).NotCompared();
  B.Field("Freepools", &L::Freepools);
  B.Field("Cache", &L::Cache);
  B.Field("Logging", &L::Logging);
  B.Field("InRow", &L::InRow);
  B.Field("Format", &L::Format);
  B.Field("Partitioned", &L::Partitioned);
  // FPartitions is protected in TOracleLob, and C++ lets a derived class form a pointer to such a
  // member only through its own name; &TOracleLob::FPartitions would not compile here.
  B.Field("Partitions", &L::FPartitions);
}

ORV_IMPLEMENT_DIALECT_CLASS(TOracle11Lob, TOrigin::tdboOracle)
void TOracle11Lob::DeclareProperties(TClassBuilder<TOracle11Lob>& B) {
  using L = TOracle11Lob;
  // These fields are declared in TOracleLob, so a TOracle8Lob carries them too, but its own
  // registration does not publish them.
  B.Field("Encrypt", &L::Encrypt);
  B.Field("Compression", &L::Compression);
  B.Field("Deduplication", &L::Deduplication);
  B.Field("SecureFile", &L::SecureFile);
  B.Field("SegmentCreated", &L::SegmentCreated).NotCompared();
}

ORV_IMPLEMENT_DIALECT_CLASS(TOracleVArray, TOrigin::tdboOracle)
void TOracleVArray::DeclareProperties(TClassBuilder<TOracleVArray>& B) {
  using V = TOracleVArray;
  B.Field("TypeOwner", &V::TypeOwner);
  B.Field("TypeName", &V::TypeName);
  B.Field("LobName", &V::LobName);
  B.Field("DefaultStorage", &V::DefaultStorage);
  B.Field("ReturnValue", &V::ReturnValue);
  B.Field("Substitutable", &V::Substitutable);
}

// LOB and VARRAY storage is never a list item, so no dictionary ever asks for its key.
std::string TOracleVArray::GetDictName(const TObject*) const { return {}; }

ORV_IMPLEMENT_DIALECT_CLASS(TOracleClusterColumn, TOrigin::tdboOracle)
void TOracleClusterColumn::DeclareProperties(TClassBuilder<TOracleClusterColumn>& B) {
  B.Field("Column", &TOracleClusterColumn::Column);
  B.Field("TableOwner", &TOracleClusterColumn::TableOwner);
  B.Field("TableName", &TOracleClusterColumn::TableName);
  B.Field("TableColumn", &TOracleClusterColumn::TableColumn);
}

std::string TOracleClusterColumn::Get_SortValue() const {
  // The cluster column leads, so the table columns mapped to one cluster column sort together:
  // DEPTNO mapped to HR.EMP.DEPT_ID gives "DEPTNO HR EMP DEPT_ID". An empty part still leaves its
  // space.
  return Column + " " + TableOwner + " " + TableName + " " + TableColumn;
}

ORV_IMPLEMENT_DIALECT_CLASS(TOracleCluster, TOrigin::tdboOracle)
void TOracleCluster::DeclareProperties(TClassBuilder<TOracleCluster>& B) {
  using C = TOracleCluster;
  // Reading goes through GetFileGroup, while writing stores straight into the FileGroup field.
  B.Prop("FileGroup", &C::GetFileGroupValue, &C::SetFileGroupValue);
  B.Field("PCTFree", &C::PCTFree);
  B.Field("PCTUsed", &C::PCTUsed);
  B.Field("KeySize", &C::KeySize);
  B.Field("IniTrans", &C::IniTrans);
  B.Field("MaxTrans", &C::MaxTrans);
  B.Field("InitialExtent", &C::InitialExtent);
  B.Field("NextExtent", &C::NextExtent);
  B.Field("MinExtent", &C::MinExtent);
  B.Field("MaxExtent", &C::MaxExtent);
  B.Field("PCTIncrease", &C::PCTIncrease);
  B.Field("Freelists", &C::Freelists);
  B.Field("FreelistGroups", &C::FreelistGroups);
  B.Field("Degree", &C::Degree);
  B.Field("Cache", &C::Cache);
  B.Field("Dependencies", &C::Dependencies);
  B.Field("SingleTable", &C::SingleTable);
  B.Field("BufferPool", &C::BufferPool);
  B.Field("FlashCache", &C::FlashCache);
  B.Field("CellFlashCache", &C::CellFlashCache);
  B.Field("HashCluster", &C::HashCluster);
  B.Field("HashKeys", &C::HashKeys);
  B.Field("HashExpression", &C::HashExpression);
  B.Field("ClusterColumns", &C::FClusterColumns);
}

TOracleCluster::TOracleCluster()
    : FClusterColumns(MakeOwningList("Cluster Columns", TOracleClusterColumn::StaticClass())) {}

TOracleCluster::~TOracleCluster() = default;

std::string TOracleCluster::GetDictName(const TObject* AObject) const {
  return OracleDictName<TOracleCluster>(AObject);
}

} // namespace orv
