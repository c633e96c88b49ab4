/*
 * Keeps the factories of the dialect libraries in four maps and a planner slot, all guarded by one
 * mutex. The create methods look a factory up and copy it under the lock, then call it once the
 * lock is released, and a kind without a registration gives a null pointer. Registration has to
 * come before the first create call that needs it, since nothing is filled in on demand. Save,
 * Restore and Clear treat the five stores as one unit under a single lock.
 */
#include "script/script_registry.h"

#include "script/base_script.h"
#include "script/make_script_engine.h"
#include "script/script_manager.h"

#include "core/text_compare.h"

namespace orv {

// Both registration and lookup build their key here, so the two cannot disagree on case: "TFoo"
// and "tfoo" under one kind share an entry, while the same name under another kind is separate.
static std::pair<int, std::string> WriterKey(TLoadType Kind, const std::string& ClassName) {
  return {Ord(Kind), LowerCaseAscii(ClassName)};
}

void TScriptRegistry::RegisterWriter(TLoadType Kind, const std::string& ClassName,
                                     TWriterFactory Factory) {
  std::lock_guard lock(FLock);
  FWriters[WriterKey(Kind, ClassName)] = std::move(Factory);
}

void TScriptRegistry::RegisterManager(TLoadType Kind, TManagerFactory Factory) {
  std::lock_guard lock(FLock);
  FManagers[Ord(Kind)] = std::move(Factory);
}

void TScriptRegistry::RegisterEngine(TLoadType Kind, TEngineFactory Factory) {
  std::lock_guard lock(FLock);
  FEngines[Ord(Kind)] = std::move(Factory);
}

void TScriptRegistry::RegisterDataEngine(TLoadType Kind, TEngineFactory Factory) {
  std::lock_guard lock(FLock);
  FDataEngines[Ord(Kind)] = std::move(Factory);
}

void TScriptRegistry::SetPostgresPlanner(TPostgresScriptPlanner Planner) {
  std::lock_guard lock(FLock);
  FPlanner = std::move(Planner);
}

std::unique_ptr<TBaseScript> TScriptRegistry::CreateWriter(TLoadType Kind,
                                                           const std::string& ClassName,
                                                           TSchema* Source, TSchema* Target,
                                                           TBasicObject* Object,
                                                           TMapList* MapList,
                                                           TScriptManager* Manager) const {
  // The factory is copied out so that the inner block can release FLock before the call. The mutex
  // is not recursive, so a factory that itself asks the registry for something would deadlock if
  // called under the lock.
  TWriterFactory factory;
  {
    std::lock_guard lock(FLock);
    auto found = FWriters.find(WriterKey(Kind, ClassName));
    if (found == FWriters.end())
      return nullptr;
    factory = found->second;
  }
  return factory(Source, Target, Object, MapList, Manager);
}

bool TScriptRegistry::HasWriter(TLoadType Kind, const std::string& ClassName) const {
  std::lock_guard lock(FLock);
  return FWriters.count(WriterKey(Kind, ClassName)) > 0;
}

std::unique_ptr<TScriptManager> TScriptRegistry::CreateManager(TLoadType Kind, TSchema* Source,
                                                               TSchema* Target,
                                                               TPreferences* Settings,
                                                               bool DetectSource) const {
  TManagerFactory factory;
  {
    std::lock_guard lock(FLock);
    auto found = FManagers.find(Ord(Kind));
    if (found == FManagers.end())
      return nullptr;
    factory = found->second;
  }
  return factory(Source, Target, Settings, DetectSource);
}

// Shared by the two engine maps, which have the same factory type. Callers bind the map reference
// without holding the lock, so its contents may be read only inside the locked block.
template <class M>
static std::unique_ptr<TMakeScriptEngine> MakeFrom(std::mutex& Lock, const M& Map, TLoadType Kind,
                                                   TPreferences* Settings) {
  TEngineFactory factory;
  {
    std::lock_guard lock(Lock);
    auto found = Map.find(Ord(Kind));
    if (found == Map.end())
      return nullptr;
    factory = found->second;
  }
  return factory(Settings);
}

std::unique_ptr<TMakeScriptEngine> TScriptRegistry::CreateEngine(TLoadType Kind,
                                                                 TPreferences* Settings) const {
  return MakeFrom(FLock, FEngines, Kind, Settings);
}

std::unique_ptr<TMakeScriptEngine>
TScriptRegistry::CreateDataEngine(TLoadType Kind, TPreferences* Settings) const {
  return MakeFrom(FLock, FDataEngines, Kind, Settings);
}

TPostgresScriptPlanner TScriptRegistry::PostgresPlanner() const {
  std::lock_guard lock(FLock);
  return FPlanner;
}

TScriptRegistry::TState TScriptRegistry::Save() const {
  std::lock_guard lock(FLock);
  // The values fill TState in the order of its declaration. Engines and DataEngines have the same
  // type, so swapping them here or there would still compile and exchange the two sets.
  return {FWriters, FManagers, FEngines, FDataEngines, FPlanner};
}

// Replaces all five stores, so registrations made since the matching Save are lost.
void TScriptRegistry::Restore(TState State) {
  std::lock_guard lock(FLock);
  FWriters = std::move(State.Writers);
  FManagers = std::move(State.Managers);
  FEngines = std::move(State.Engines);
  FDataEngines = std::move(State.DataEngines);
  FPlanner = std::move(State.Planner);
}

void TScriptRegistry::Clear() {
  std::lock_guard lock(FLock);
  FWriters.clear();
  FManagers.clear();
  FEngines.clear();
  FDataEngines.clear();
  // Leaves both planner functions empty. Calling an empty std::function throws, so users of
  // PostgresPlanner need to test them first.
  FPlanner = {};
}

TScriptRegistry& ScriptRegistry() {
  // Built on the first call, so code that registers during static initialisation finds a live
  // registry whatever the order of the source files.
  static TScriptRegistry registry;
  return registry;
}

std::string LoadTypeDisplayName(TLoadType Kind) {
  switch (Kind) {
  case TLoadType::ltSQLServer: return "SQL Server";
  case TLoadType::ltOracle: return "Oracle";
  case TLoadType::ltMySQL: return "MySQL";
  case TLoadType::ltPostgres: return "PostgreSQL";
  }
  // Reached by a value outside the four enumerators, and by a new enumerator until it gets its own
  // case.
  return "unknown";
}

} // namespace orv
