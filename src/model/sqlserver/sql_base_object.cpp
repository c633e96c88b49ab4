/*
 * Gives SQL Server objects their owned permission and extended property lists and publishes both,
 * then builds table partitions on that base. Partitions are copied by Assign or appended to a
 * caller's list by AddDefaultPartition.
 */
#include "model/sqlserver/sql_base_object.h"

#include "model/extended_property.h"
#include "model/model_text.h"
#include "model/sqlserver/sql_permission.h"

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TSQLBaseObject, TOrigin::tdboSQLSvr)
void TSQLBaseObject::DeclareProperties(TClassBuilder<TSQLBaseObject>& B) {
  B.Field("Properties", &TSQLBaseObject::FProperties);
  B.Field("Permissions", &TSQLBaseObject::FPermissions);
}

TSQLBaseObject::TSQLBaseObject()
    : FPermissions(MakeOwningList("Permissions", TSQL2005Permission::StaticClass())),
      FProperties(MakeOwningList("Properties", TExtendedProperty::StaticClass())) {}

TSQLBaseObject::~TSQLBaseObject() = default;

ORV_IMPLEMENT_DIALECT_CLASS(TSQLTablePartition, TOrigin::tdboSQLSvr)
void TSQLTablePartition::DeclareProperties(TClassBuilder<TSQLTablePartition>& B) {
  B.Field("Partition", &TSQLTablePartition::Partition);
  B.Field("Compression", &TSQLTablePartition::Compression);
}

void TSQLTablePartition::Assign(const TPersistent* Source) {
  // Calls TBasicObject by name, so an Assign defined in a class between it and this one is
  // bypassed.
  TBasicObject::Assign(Source);
  // For a null source or one of another class the cast gives null, and number and compression keep
  // their values.
  if (const auto* other = dynamic_cast<const TSQLTablePartition*>(Source)) {
    Compression = other->Compression;
    Partition = other->Partition;
  }
}

TSQLTablePartition& AddDefaultPartition(TBaseList& List, int32_t Number) {
  auto partition = std::make_unique<TSQLTablePartition>();
  partition->Partition = Number;
  // The reference must be taken before the move empties the pointer. The object itself stays where
  // it is on the heap, so the reference holds for as long as the list keeps the partition.
  TSQLTablePartition& added = *partition;
  List.Add(std::move(partition));
  return added;
}

} // namespace orv
