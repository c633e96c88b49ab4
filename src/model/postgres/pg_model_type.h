#pragma once
// TPostgreSQLModelType: a PostgreSQL domain, enum, composite or range type with its CREATE text
// and its parts as normalised JSON arrays.

#include "model/udt.h"

#include <string>

namespace orv {

class TPostgreSQLModelType : public TUDT {
  ORV_CLASS(TPostgreSQLModelType, TUDT)
public:
  TPostgreSQLModelType();

  std::string TypeKind;
  std::string EnumLabels;
  std::string DomainDefault;
  bool DomainNotNull = false;
  std::string DomainConstraints;
  std::string CompositeAttributes;
  std::string RoleOwner;

  /// The published definition: held apart from the inherited definition text.
  const std::string& TypeDefinition() const { return FTypeDefinition; }
  void SetTypeDefinition(const std::string& Value) { FTypeDefinition = Value; }

private:
  std::string FTypeDefinition;
};

} // namespace orv
