#pragma once
// TOraclePartition: one partition or subpartition of an Oracle table, index or LOB.

#include "model/oracle/oracle_types.h"

#include "core/base_list.h"
#include "core/base_object.h"

#include <memory>
#include <string>

namespace orv {

class TOraclePartition : public TBaseObject {
  ORV_CLASS(TOraclePartition, TBaseObject)
public:
  TOraclePartition();
  ~TOraclePartition() override;

  /// The tablespace a script puts the object in when tablespaces are mapped to the users'
  /// defaults.
  std::string MappedTablespace;
  TPartitionItemType PartitionItemType = TPartitionItemType::piLob;
  std::string Column;
  std::string LobName;
  std::string Partition;
  std::string Subpartition;
  std::string LobPartition;
  std::string LobSubpartition;
  std::string LobIndexPartition;
  std::string LobIndexSubPartition;
  int32_t Position = 0;
  std::string Tablespace;
  bool Composite = false;
  int32_t Chunk = 0;
  int32_t PCTVersion = 0;
  TLobCacheMode Cache = TLobCacheMode::lcmNo;
  bool InRow = false;
  std::string InitialExtent;
  std::string NextExtent;
  std::string MinExtent;
  std::string MaxExtent;
  std::string MaxSize;
  TRetention Retention = TRetention::reNone;
  std::string MinRetention;
  std::string PCTIncrease = "0";
  std::string Freelists = "1";
  std::string FreelistGroups = "1";
  bool Logging = false;
  std::string BufferPool;
  std::string FlashCache;
  std::string CellFlashCache;
  TLobEncrypt Encrypt = TLobEncrypt::leNone;
  TLobCompression Compression = TLobCompression::lcNone;
  TCompressFor CompressFor = TCompressFor::cfOff;
  TLobDeduplication Deduplication = TLobDeduplication::ldNone;
  bool SecureFile = false;
  bool SegmentCreated = false;
  std::string HighValue;
  int32_t HighValueLength = 0;
  int32_t PCTFree = 10;
  int32_t PCTUsed = 30;
  int32_t IniTrans = 1;
  int32_t MaxTrans = 255;
  std::string Parameters;
  bool Interval = false;
  const TBaseList& SubPartitions() const { return *FSubPartitions; }
  TBaseList& SubPartitions() { return *FSubPartitions; }

  /// LOB partitions: column, LOB name and position; others: partition name and position.
  std::string Get_SortValue() const override;
  /// The display name of another TOraclePartition; empty for other objects.
  std::string GetDictName(const TObject* AObject) const override;

  /// By Position; 0 unless both items are partitions.
  static int SortColumn(const TObject* Item1, const TObject* Item2);

private:
  std::unique_ptr<TBaseList> FSubPartitions;
};

/// The display name (owner, point, name) of AObject when it is a T, else empty: the dictionary
/// key of the Oracle lists.
template <class T> std::string OracleDictName(const TObject* AObject) {
  const auto* object = dynamic_cast<const T*>(AObject);
  return object ? object->DisplayName() : std::string();
}

} // namespace orv
