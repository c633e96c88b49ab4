#include "model/synonym.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TSynonym)
void TSynonym::DeclareProperties(TClassBuilder<TSynonym>& B) {
  B.Field("Reference", &TSynonym::Reference);
  B.Field("ReferenceID", &TSynonym::ReferenceID);
}

std::string TSynonym::NoCompareList() const {
  return TComplexDefinition::NoCompareList() + " ReferenceID, ";
}

} // namespace orv
