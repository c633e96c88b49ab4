/*
 * Maps each load type to the factory that makes its reader, and picks the conversion each side's
 * reader gets. One mutex guards the map, both when factories are replaced and when they are looked
 * up.
 */
#include "datacompare/data_reader_registry.h"

#include "datacompare/data_reader.h"

#include <map>
#include <mutex>

namespace orv {

namespace {

std::mutex& RegistryLock() {
  // Built on first call, so registration during another file's static initialization finds it
  // ready.
  static std::mutex lock;
  return lock;
}

std::map<TLoadType, TDataReaderFactory>& Registry() {
  static std::map<TLoadType, TDataReaderFactory> factories;
  return factories;
}

} // namespace

TDataReaderFactory RegisterDataReaderFactory(TLoadType LoadType, TDataReaderFactory Factory) {
  std::lock_guard guard(RegistryLock());
  TDataReaderFactory previous;
  // The moved-from entry is overwritten or erased below under the same lock, so no lookup meets it
  // empty.
  if (const auto found = Registry().find(LoadType); found != Registry().end())
    previous = std::move(found->second);
  if (Factory)
    Registry()[LoadType] = std::move(Factory);
  else
    Registry().erase(LoadType);
  return previous;
}

std::unique_ptr<TBaseDataReader> CreateDataReader(TLoadType LoadType, TBaseConnection& Connection,
                                                  TManagePreferences* Preferences) {
  TDataReaderFactory factory;
  {
    std::lock_guard guard(RegistryLock());
    const auto found = Registry().find(LoadType);
    if (found == Registry().end())
      return nullptr;
    // Copied so that the factory runs outside the lock: it may use the registry itself without
    // deadlock, and a concurrent replacement cannot destroy it mid-call.
    factory = found->second;
  }
  return factory(Connection, Preferences);
}

static TCvtTo ConversionOf(TLoadType Type) {
  switch (Type) {
  case TLoadType::ltSQLServer: return TCvtTo::cvtSQLSvr;
  case TLoadType::ltMySQL: return TCvtTo::cvtMySQL;
  case TLoadType::ltOracle: return TCvtTo::cvtOracle;
  case TLoadType::ltPostgres: return TCvtTo::cvtNone;
  }
  return TCvtTo::cvtNone;
}

std::pair<TCvtTo, TCvtTo> ReaderConversions(TLoadType Source, TLoadType Target) {
  if (Source == TLoadType::ltPostgres || Target == TLoadType::ltPostgres)
    return {TCvtTo::cvtNone, TCvtTo::cvtNone};
  // SQL Server to MySQL gives {cvtMySQL, cvtSQLSvr}; Oracle to Oracle gives {cvtNone, cvtOracle}.
  return {Source == Target ? TCvtTo::cvtNone : ConversionOf(Target), ConversionOf(Source)};
}

} // namespace orv
