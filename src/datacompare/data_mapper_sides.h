#pragma once
// What the data mapper's files share: a side's schema and column describer, and what the mapper
// reads from a table or view of it (its column list, a column's base type).

#include "datacompare/data_mapper.h"

#include <memory>
#include <string>

namespace orv {

struct TDC_DataMapper::TSide {
  TBaseSchema* Schema = nullptr;
  std::unique_ptr<TDCColumnDescriber> Describer;
};

/// The columns of a table or a view; any other object is taken for a view.
TBaseList& ColumnsOf(TBaseObject& Object);
/// A column's base type; the Oracle catalog gives none: there it is the declared type without
/// its size.
std::string BaseTypeOf(const TColumn& Column, const TBaseSchema* Schema);
/// Whether a column is one the data comparison lists at all: not a hidden column, and not one
/// its dialect keeps out of data comparison (an Oracle object column that is not substitutable).
bool TakesPartInDataCompare(const TColumn& Column);
/// Whether the object is a table or a view, the objects that have columns.
bool HasColumnList(TBaseObject& Object);
/// The partitioned table of Schema that a PostgreSQL partition's rows belong to, when Schema
/// holds it: the rows are compared through it, and the partition is never compared as a table
/// of its own. nullptr for any other object.
TBaseObject* PartitionRootOf(TBaseObject& Object, TBaseSchema* Schema);

} // namespace orv
