#pragma once
// The column lists of a compared table's row grid, in its standard layout (a source row above
// its target row) and side by side (source and target values in neighbouring columns): the
// grid, the exports and the detail report read the stored rows through them.

#include "datacompare/result_reader.h"

#include <string>
#include <vector>

namespace orv {

class TDCColumn;
class TDCTable;

/// The hint of a data column: its data type, or both when they differ, and the comparing
/// conversions when both sides compare through one.
std::string CalcHint(const TDCColumn& Column);

/// The caption of a data column: the source name, or "source/target" when the two differ other
/// than in letter case.
std::string HeadCaption(const TDCColumn& Column);

/// "Inc", "Side", "Status", then the key columns in key order, then the other compared columns.
/// The table's key columns must be current (TDCTable::CalcIndexCols).
std::vector<THeadInfo> StandardHeaderList(const TDCTable& Table);

/// "Inc", "Status", then a source and a target column for each key column and each other
/// compared column.
std::vector<THeadInfo> SideBySideHeaderList(const TDCTable& Table);

} // namespace orv
