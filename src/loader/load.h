#pragma once
// TLoad: the base of every schema loader. It holds the schema being built and its alerts, the
// name map, and the throttled progress report through which the owner can cancel.

#include "core/alert_list.h"
#include "core/core_types.h"
#include "core/map_services.h"
#include "core/rtti.h"
#include "core/string_list.h"
#include "core/trace_ids.h"
#include "core/variant.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orv {

class TBaseConnection;
class TBasePhysicalConnect;
class TMapList;
class TMapName;
class TOptions;
class TPreferences;
class TSchema;

/// The progress callback of a loader: message, position, total, and a status the handler sets
/// to rsCancel to stop the load.
using TLoadMessageEvent =
    std::function<void(const std::string& Msg, int CurRec, int TotalRec, TRunStatus& Status)>;

class TLoad : public TPersistent {
  ORV_CLASS(TLoad, TPersistent)
public:
  /// A loader reading through APhysicalConnect (nil for snapshots), neither owned.
  TLoad(TBasePhysicalConnect* APhysicalConnect, TPreferences* ASystemSettings);
  ~TLoad() override;

  virtual void SetOpenConnection_Results(const std::string& Value);
  const std::string& OpenConnection_Results() const { return FOpenConnection_Results; }
  virtual bool IsSupported() const { return false; }
  /// True when a connection description is given.
  virtual bool OpenConnection(TBaseConnection* AConnection);
  virtual bool CloseConnection();
  /// A complete schema for a comparison; false here.
  virtual bool LoadSchema();
  /// The tables, columns, keys and indexes a data comparison needs; false here.
  virtual bool LoadDataSchema();
  /// Fills the definition texts of a built schema; each dialect's loader has its own.
  static bool FillSchemaDefs(TSchema* ASchema, TOptions* AOptions, TMapList* AMapList);

  /// Reports progress through OnProcess, at most every 300 ms for counted steps (Total > 1)
  /// and every 20 ms otherwise; a report thrown away is lost. True when the load must stop:
  /// StopLoad is set, or the handler answered rsCancel.
  bool CancelProcess(const std::string& Msg, uint32_t Pos, int Total);

  /// Adds "Within:<object> - <message>" to the alerts.
  void AddAlert(const std::string& Msg, TErrorState ErrorState, const std::string& ObjectName);
  /// Default for a null Value; for esFatal, esBad and esWarning the null is also an alert.
  TVariant NullCheck(const TVariant& Value, const TVariant& Default, TErrorState ErrorState,
                     const std::string& ErrorMsg);
  int64_t NullCheck64(const TVariant& Value, int64_t Default, TErrorState ErrorState,
                      const std::string& ErrorMsg);

  /// The definition with owner and object names mapped, or empty when nothing was mapped
  /// (no active map, or no definition mapper installed).
  std::string MapDef(const std::string& Def, TLoadType DefType, bool UseQuoteDelims,
                     bool IgnoreOwner, bool IgnoreAll, const std::string& ExpectedOwner,
                     const std::string& ExpectedName);
  /// A SQL Server definition whose header names OrgOwner.NewName (unchanged when it does
  /// already); empty without a mapper.
  std::string FixDefName(const std::string& Def, const std::string& OrgOwner,
                         const std::string& NewName);

  /// One source-to-target pair per item of Value, in order; empty for nil.
  static std::unique_ptr<TMapName> CreateMapNames(const TMapList* Value);
  void SetMapList(TMapList* Value);
  /// Gives the schema's function map the loader's name pairs (and SchemaName, when not empty,
  /// as a schema of the load), so that the comparison renames definitions as the load did.
  /// Nothing happens without a schema or a function map.
  void HandNamesToFunctionMap(const std::string& SchemaName = std::string());
  TMapList* MapList() const { return FMapList; }
  bool GetMapActive() const;

  /// The schema being built; the loader frees it unless the owner takes it.
  TSchema* Schema() const { return FSchema.get(); }
  void SetSchema(std::unique_ptr<TSchema> Value);
  /// Hands the schema to the owner; afterwards the loader holds none (SchemaReleased).
  std::unique_ptr<TSchema> TakeSchema();
  bool SchemaReleased() const { return FSchemaReleased; }
  TAlertList* SchemaAlerts() const { return FSchemaAlerts.get(); }
  TOptions* LoadOptions = nullptr;
  std::atomic<bool> StopLoad{false};
  TLoadMessageEvent OnProcess;
  bool IsTarget = false;
  const std::string& ErrorMsg() const { return FErrorMsg; }
  void SetErrorMsg(const std::string& Value);
  bool HasError() const { return FHasError; }
  TErrorState ErrorState = TErrorState::esNone;
  TStringList* SchemaList() const { return FSchemaList.get(); }
  TMapName* MapNames() const { return FMapNames.get(); }
  TMapParser* MapParser() const { return FMapParser.get(); }
  TBasePhysicalConnect* PhysicalConnect() const { return FPhysicalConnect; }
  TPreferences* SystemSettings() const { return FSystemSettings; }

  /// The trace ids the loader's steps recorded, oldest first (bounded as every trace list is).
  TAI THLog;

  /// Milliseconds of a steady clock; replaceable so that tests can step time.
  std::function<uint32_t()> TickCount;

private:
  std::unique_ptr<TSchema> FSchema;
  TBasePhysicalConnect* FPhysicalConnect;
  TPreferences* FSystemSettings;
  std::string FErrorMsg;
  bool FHasError = false;
  std::string FOpenConnection_Results;
  bool FSchemaReleased = false;
  std::unique_ptr<TAlertList> FSchemaAlerts;
  TMapList* FMapList = nullptr;
  uint32_t FEventMsgTime = 0;
  std::unique_ptr<TStringList> FSchemaList;
  std::unique_ptr<TMapName> FMapNames;
  TMapParserPtr FMapParser;
};

} // namespace orv
