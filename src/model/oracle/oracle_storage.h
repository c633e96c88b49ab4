/*
 * Holds storage settings in plain public fields, next to child lists that each object creates and
 * owns. The LOB fields sit together in TOracleLob and the classes below it differ in which of them
 * they publish, so code can read a setting through a base pointer without a cast. TOracleVArray
 * stands outside that chain, and TOracleCluster builds on TBaseColumnObject.
 */
#pragma once
// Storage of Oracle LOB and VARRAY columns, and the Oracle cluster with its column mapping.

#include "model/column_object.h"
#include "model/oracle/oracle_types.h"

#include "core/base_list.h"
#include "core/base_object.h"

#include <memory>
#include <string>

namespace orv {

/// The storage of one LOB column; the published forms are TOracle8Lob and TOracle11Lob.
class TOracleLob : public TBasicObject {
  ORV_CLASS(TOracleLob, TBasicObject)
public:
  TOracleLob();
  ~TOracleLob() override;

  std::string Segment;
  std::string Tablespace;
  std::string Index;
  int32_t Chunk = 0;
  int32_t PCTVersion = 0;
  int32_t Retention = 0;
  int32_t Freepools = 0;
  TLobCacheMode Cache = TLobCacheMode::lcmNo;
  bool Logging = false;
  bool InRow = false;
  bool Partitioned = false;
  bool SecureFile = false;
  bool SegmentCreated = false;
  TLobEncrypt Encrypt = TLobEncrypt::leNone;
  TLobCompression Compression = TLobCompression::lcNone;
  TLobDeduplication Deduplication = TLobDeduplication::ldNone;
  TLobFormat Format = TLobFormat::lfNA;
  // The constructor creates the list, which is why both accessors dereference it without a test.
  const TBaseList& Partitions() const { return *FPartitions; }
  TBaseList& Partitions() { return *FPartitions; }

  std::string GetDictName(const TObject* AObject) const override;

protected:
  std::unique_ptr<TBaseList> FPartitions;
};

class TOracle8Lob : public TOracleLob {
  ORV_CLASS(TOracle8Lob, TOracleLob)
public:
  TOracle8Lob() = default;
};

/// Servers from 11.2 on: with the SecureFile settings.
class TOracle11Lob : public TOracle8Lob {
  ORV_CLASS(TOracle11Lob, TOracle8Lob)
public:
  TOracle11Lob() = default;
};

class TOracleVArray : public TBasicObject {
  ORV_CLASS(TOracleVArray, TBasicObject)
public:
  TOracleVArray() = default;

  std::string TypeOwner;
  std::string TypeName;
  std::string LobName;
  bool DefaultStorage = false;
  bool ReturnValue = false;
  bool Substitutable = false;

  std::string GetDictName(const TObject* AObject) const override;
};

// One link between a cluster column and a table column: Column is the cluster's side, the three
// Table fields name the other.
class TOracleClusterColumn : public TBasicObject {
  ORV_CLASS(TOracleClusterColumn, TBasicObject)
public:
  TOracleClusterColumn() = default;

  std::string Column;
  std::string TableOwner;
  std::string TableName;
  std::string TableColumn;

  std::string Get_SortValue() const override;
};

class TOracleCluster : public TBaseColumnObject {
  ORV_CLASS(TOracleCluster, TBaseColumnObject)
public:
  TOracleCluster();
  ~TOracleCluster() override;

  // Percentages of a block: with 10 and 40, inserts stop once a block is 90 percent full and
  // resume when its use falls below 40 percent.
  int32_t PCTFree = 10;
  int32_t PCTUsed = 40;
  int32_t KeySize = 0;
  int32_t IniTrans = 2;
  int32_t MaxTrans = 255;
  // The extent settings are text, so an empty string can stand apart from a zero. PCTIncrease is
  // the one that starts with a value.
  std::string InitialExtent;
  std::string NextExtent;
  std::string MinExtent;
  std::string MaxExtent;
  std::string PCTIncrease = "0";
  int32_t Freelists = 1;
  int32_t FreelistGroups = 1;
  // Oracle's degree of parallelism can be the word DEFAULT as well as a number, and text holds
  // both.
  std::string Degree;
  bool Cache = false;
  bool Dependencies = false;
  bool SingleTable = false;
  std::string BufferPool;
  std::string FlashCache;
  std::string CellFlashCache;
  bool HashCluster = false;
  int32_t HashKeys = 0;
  std::string HashExpression;
  std::string Instances;
  const TBaseList& ClusterColumns() const { return *FClusterColumns; }
  TBaseList& ClusterColumns() { return *FClusterColumns; }

  std::string GetDictName(const TObject* AObject) const override;

private:
  std::string GetFileGroupValue() const { return GetFileGroup(); }
  void SetFileGroupValue(const std::string& Value) { FileGroup = Value; }

  std::unique_ptr<TBaseList> FClusterColumns;
};

} // namespace orv
