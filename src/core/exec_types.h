#pragma once
// The records in which script execution and data queries hand result rows to their views.

#include "core/rtti.h"

#include <memory>
#include <string>
#include <vector>

namespace orv {

struct TDataHeader {
  int32_t ColPos = 0;
  std::string ColName;
  /// The driver's data type code.
  int32_t ColType = 0;
  int32_t ColSize = 0;
  int32_t ColDecimal = 0;
  int32_t DisplayWidth = 0;
  std::string ColTypeString;
};

struct TRowHeader {
  std::vector<TDataHeader> ColHeader;
  /// The connection the result came from.
  std::string SQLConnect;
};

struct TRowData {
  std::vector<std::string> ColData;
  /// A TDataStatus ordinal.
  int32_t Status = 0;
  int32_t RowNum = 0;
};

/// A row handed from a worker to its receiver, which owns it from then on.
using PRowData = std::unique_ptr<TRowData>;

/// Frees a row; nothing for nil.
void DisposeRowData(PRowData& P);

/// The headers and last query of a data request. No published properties.
class TData : public TPersistent {
  ORV_CLASS(TData, TPersistent)
public:
  TData() = default;

  std::vector<std::unique_ptr<TRowHeader>> FieldList;
  bool HasHeader = false;
  std::string LastQuery;
  std::string ConnectionString;
};

} // namespace orv
