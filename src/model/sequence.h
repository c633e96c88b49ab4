#pragma once
// TBaseSequence: a sequence generator; the dialect classes publish what they persist.

#include "core/base_list.h"
#include "core/base_object.h"

#include <memory>
#include <string>

namespace orv {

class TBaseSequence : public TBaseObject {
  ORV_CLASS(TBaseSequence, TBaseObject)
public:
  TBaseSequence();
  ~TBaseSequence() override;

  const TBaseList& Permissions() const { return *FPermissions; }

  TBaseList& Permissions() { return *FPermissions; }
  const TBaseList& Properties() const { return *FProperties; }
  TBaseList& Properties() { return *FProperties; }

  // Values that some catalogs report as text; "NA" and "-999999" stand for a value not read.
  std::string MinValue = "NA";
  std::string Cache = "-999999";
  bool Order = false;
  bool Cycle = false;
  std::string LastNumber = "NA";
  std::string MaxValue = "NA";
  // 64-bit: PostgreSQL caches up to 2^63 - 1 values, which a 32-bit field would turn negative.
  int64_t CacheSize = 0;
  int64_t StartValue = 0;
  int64_t Maximum = 0;
  int64_t Minimum = 0;
  int64_t CurrentValue = 0;
  int64_t Increment = 0;
  bool IsCache = false;
  std::string UserType;
  bool IsExhausted = false;
  bool IsCycling = false;
  std::string Size;
  std::string SysType;
  std::string IncValue = "-999999";

protected:
  std::unique_ptr<TBaseList> FPermissions;
  std::unique_ptr<TBaseList> FProperties;
};

} // namespace orv
