#include "core/dyn_array.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TDynArrayBase)
void TDynArrayBase::DeclareProperties(TClassBuilder<TDynArrayBase>&) {}

const TTypeInfo& DynArrayTypeInfo() {
  static const TTypeInfo info(TTypeKind::tkDynArray, "TArray");
  return info;
}

} // namespace orv
