/*
 * Tells raw-byte column types from all others by comparing against a fixed list.
 */
#include "db/field_type.h"

namespace orv::db {

bool IsBinaryFieldType(TFieldType Type) {
  using enum TFieldType;
  return Type == ftBytes || Type == ftVarBytes || Type == ftBlob || Type == ftGraphic ||
         Type == ftTypedBinary || Type == ftOraBlob;
}

} // namespace orv::db
