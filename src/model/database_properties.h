#pragma once
// TDatabaseProperties: the extended properties of the database itself.

#include "core/base_list.h"
#include "core/base_object.h"

#include <memory>

namespace orv {

class TDatabaseProperties : public TBaseObject {
  ORV_CLASS(TDatabaseProperties, TBaseObject)
public:
  TDatabaseProperties();
  ~TDatabaseProperties() override;

  const TBaseList& Properties() const { return *FProperties; }

  TBaseList& Properties() { return *FProperties; }

private:
  std::unique_ptr<TBaseList> FProperties;
};

} // namespace orv
