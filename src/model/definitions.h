#pragma once
// TGeneralDefinition, a securable object defined by SQL text with its permissions and
// extended properties, and TComplexDefinition, one that also carries SQL module settings.

#include "core/base_list.h"
#include "core/base_object.h"

#include <memory>

namespace orv {

class TGeneralDefinition : public TBaseDefinition {
  ORV_CLASS(TGeneralDefinition, TBaseDefinition)
public:
  TGeneralDefinition();
  ~TGeneralDefinition() override;

  const TBaseList& Permissions() const { return *FPermissions; }

  TBaseList& Permissions() { return *FPermissions; }
  const TBaseList& Properties() const { return *FProperties; }
  TBaseList& Properties() { return *FProperties; }

protected:
  std::unique_ptr<TBaseList> FPermissions;
  std::unique_ptr<TBaseList> FProperties;
};

class TComplexDefinition : public TGeneralDefinition {
  ORV_CLASS(TComplexDefinition, TGeneralDefinition)
public:
  TComplexDefinition() = default;

  bool Quoted = false;
  bool AnsiNulls = true;
  bool Encrypted = false;
  bool IsSystem = false;
};

} // namespace orv
