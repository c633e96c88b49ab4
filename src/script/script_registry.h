#pragma once
// The registries through which the dialect libraries plug into the script framework: writer
// classes by database kind and class name, script managers, synchronisation engines and data
// engines by database kind, and the PostgreSQL planner. Filled at start-up, read by runs.

#include "core/core_types.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace orv {

class TBasicObject;
class TBaseScript;
class TCompareResults;
class TMakeScriptEngine;
class TMapList;
class TPreferences;
class TSchema;
class TScriptManager;

using TWriterFactory = std::function<std::unique_ptr<TBaseScript>(
    TSchema* Source, TSchema* Target, TBasicObject* Object, TMapList* MapList,
    TScriptManager* Manager)>;
using TManagerFactory = std::function<std::unique_ptr<TScriptManager>(
    TSchema* Source, TSchema* Target, TPreferences* Settings, bool DetectSource)>;
using TEngineFactory = std::function<std::unique_ptr<TMakeScriptEngine>(TPreferences* Settings)>;

/// The PostgreSQL planner: whether a schema is a clean PostgreSQL model, and the script text
/// built from two such models and the comparison results.
struct TPostgresScriptPlanner {
  std::function<bool(const TSchema& Schema)> IsCleanModel;
  std::function<std::string(TSchema& Source, TSchema& Target, TCompareResults* Results,
                            const TMapList* MapList)>
      BuildCleanScript;
};

class TScriptRegistry {
public:
  /// A second factory under a taken name replaces the first.
  void RegisterWriter(TLoadType Kind, const std::string& ClassName, TWriterFactory Factory);
  void RegisterManager(TLoadType Kind, TManagerFactory Factory);
  void RegisterEngine(TLoadType Kind, TEngineFactory Factory);
  void RegisterDataEngine(TLoadType Kind, TEngineFactory Factory);
  void SetPostgresPlanner(TPostgresScriptPlanner Planner);

  /// Nil when no writer class of that name (ASCII case ignored) is registered for Kind.
  std::unique_ptr<TBaseScript> CreateWriter(TLoadType Kind, const std::string& ClassName,
                                            TSchema* Source, TSchema* Target, TBasicObject* Object,
                                            TMapList* MapList, TScriptManager* Manager) const;
  bool HasWriter(TLoadType Kind, const std::string& ClassName) const;
  /// Nil when no manager of the kind is registered.
  std::unique_ptr<TScriptManager> CreateManager(TLoadType Kind, TSchema* Source, TSchema* Target,
                                                TPreferences* Settings, bool DetectSource) const;
  std::unique_ptr<TMakeScriptEngine> CreateEngine(TLoadType Kind, TPreferences* Settings) const;
  std::unique_ptr<TMakeScriptEngine> CreateDataEngine(TLoadType Kind,
                                                      TPreferences* Settings) const;
  /// A copy of the planner; its functions are empty while none is installed.
  TPostgresScriptPlanner PostgresPlanner() const;

  /// Every registration, to be put back with Restore (tests that register stand-ins).
  struct TState {
    std::map<std::pair<int, std::string>, TWriterFactory> Writers;
    std::map<int, TManagerFactory> Managers;
    std::map<int, TEngineFactory> Engines;
    std::map<int, TEngineFactory> DataEngines;
    TPostgresScriptPlanner Planner;
  };
  TState Save() const;
  void Restore(TState State);
  /// Forgets every registration (tests only).
  void Clear();

private:
  mutable std::mutex FLock;
  std::map<std::pair<int, std::string>, TWriterFactory> FWriters;
  std::map<int, TManagerFactory> FManagers;
  std::map<int, TEngineFactory> FEngines;
  std::map<int, TEngineFactory> FDataEngines;
  TPostgresScriptPlanner FPlanner;
};

TScriptRegistry& ScriptRegistry();

/// The display word of a database kind for messages ("SQL Server", "Oracle", ...).
std::string LoadTypeDisplayName(TLoadType Kind);

} // namespace orv
