#include "core/exec_types.h"

namespace orv {

void DisposeRowData(PRowData& P) { P.reset(); }

ORV_IMPLEMENT_CLASS(TData)
void TData::DeclareProperties(TClassBuilder<TData>&) {}

} // namespace orv
