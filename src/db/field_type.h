#pragma once
// TFieldType, the data type of a result column, and TFieldDef, one column's description.

#include "core/enum_info.h"

#include <string>

namespace orv::db {

// The order is the one stored in result headers (TDataHeader::ColType); never reorder.
ORV_ENUM(TFieldType, ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat,
         ftCurrency, ftBCD, ftDate, ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob,
         ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle, ftDBaseOle, ftTypedBinary, ftCursor,
         ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray, ftReference, ftDataSet, ftOraBlob,
         ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd,
         ftFixedWideChar, ftWideMemo, ftOraTimeStamp, ftOraInterval, ftLongWord, ftShortint, ftByte,
         ftExtended, ftConnection, ftParams, ftStream, ftTimeStampOffset, ftObject, ftSingle,
         ftLargeUint)

/// Whether values of this type are raw bytes rather than text.
bool IsBinaryFieldType(TFieldType Type);

/// One column of a result, as the driver describes it. Size is the declared length in
/// characters (strings) or bytes (binary), 0 when unbounded or not applicable; Precision and
/// Scale are the declared digits of exact numerics, 0 when not declared.
struct TFieldDef {
  std::string Name;
  TFieldType DataType = TFieldType::ftUnknown;
  int Size = 0;
  int Precision = 0;
  int Scale = 0;
  /// The server's own type name or code, for messages and recorded fixtures.
  std::string NativeType;

  bool operator==(const TFieldDef&) const = default;
};

} // namespace orv::db
