/*
 * Registers the properties of partition functions and schemes and makes the owning parameter list
 * a function needs from construction on.
 */
#include "model/sqlserver/sql_partition.h"

#include "model/model_text.h"
#include "model/sqlserver/sql_column.h"

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TPartitionFunction, TOrigin::tdboSQLSvr)
void TPartitionFunction::DeclareProperties(TClassBuilder<TPartitionFunction>& B) {
  B.Field("RightBoundary", &TPartitionFunction::RightBoundary);
  B.Field("Params", &TPartitionFunction::FParams);
  B.Field("RangeList", &TPartitionFunction::RangeList);
}

TPartitionFunction::TPartitionFunction()
    : FParams(MakeOwningList("Partition Function Param", TSQLParamColumn::StaticClass())) {
  SetObjectType(TObjectType::otPartitionFunction);
}

TPartitionFunction::~TPartitionFunction() = default;

ORV_IMPLEMENT_DIALECT_CLASS(TPartitionScheme, TOrigin::tdboSQLSvr)
void TPartitionScheme::DeclareProperties(TClassBuilder<TPartitionScheme>& B) {
  B.Field("FunctionName", &TPartitionScheme::FunctionName);
  // File groups are kept as a property but left out of comparison, so two schemes that differ only
  // there count as equal.
  B.Field("FileGroups", &TPartitionScheme::FileGroups).NotCompared();
}

} // namespace orv
