#include "model/synonym.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TSynonym)
void TSynonym::DeclareProperties(TClassBuilder<TSynonym>& B) {
  B.Field("Reference", &TSynonym::Reference).CompareAs(TCompareKind::ckReference);
  B.Field("ReferenceID", &TSynonym::ReferenceID).NotCompared();
}

} // namespace orv
