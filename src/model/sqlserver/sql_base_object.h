#pragma once
// TSQLBaseObject, the base of SQL Server objects not defined by SQL text, and
// TSQLTablePartition, one partition of a table, index or constraint.

#include "model/sqlserver/sql_types.h"

#include "core/base_list.h"
#include "core/base_object.h"

#include <memory>

namespace orv {

class TSQLBaseObject : public TBaseObject {
  ORV_CLASS(TSQLBaseObject, TBaseObject)
public:
  TSQLBaseObject();
  ~TSQLBaseObject() override;

  const TBaseList& Properties() const { return *FProperties; }

  TBaseList& Properties() { return *FProperties; }
  const TBaseList& Permissions() const { return *FPermissions; }
  TBaseList& Permissions() { return *FPermissions; }

protected:
  std::unique_ptr<TBaseList> FPermissions;
  std::unique_ptr<TBaseList> FProperties;
};

class TSQLTablePartition : public TSQLBaseObject {
  ORV_CLASS(TSQLTablePartition, TSQLBaseObject)
public:
  TSQLTablePartition() = default;

  int32_t Partition = -1;
  TDataCompression Compression = TDataCompression::dcNone;

  std::string ScriptClass() const override { return "TSQLSvrPartitionSchemeScript"; }
  /// The assignment of TBasicObject, then the partition number and compression of another
  /// partition.
  void Assign(const TPersistent* Source) override;
};

/// A new partition with number Number and no compression, appended to List.
TSQLTablePartition& AddDefaultPartition(TBaseList& List, int32_t Number);

} // namespace orv
