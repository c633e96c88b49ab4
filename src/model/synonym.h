#pragma once
// TSynonym: another name for an object.

#include "model/definitions.h"

#include <string>

namespace orv {

class TSynonym : public TComplexDefinition {
  ORV_CLASS(TSynonym, TComplexDefinition)
public:
  TSynonym() { SetObjectType(TObjectType::otSynonym); }

  /// The object the synonym stands for.
  std::string Reference;
  int32_t ReferenceID = 0;

  int Get_ObjectScriptPosition() const override { return 70; }
};

} // namespace orv
