#pragma once
// TSQLScriptManager: the SQL Server script manager. It creates the writer of every object and
// item (by writer kind and the source schema's server generation, or by the class name an
// object gives), configures it from its own settings, lets it describe the object and takes
// its five sections over; and it writes the frame of a synchronisation script: header and
// start settings, transaction starts, restarts, pauses and error tests, the closing block of a
// single-transaction script, the footer, CREATE DATABASE, missing filegroups, IDENTITY_INSERT
// switches and the disabling and enabling of DDL triggers.

#include "script/script_manager.h"

#include "core/core_types.h"

#include <functional>
#include <memory>
#include <string>

namespace orv {

class TComplexDefinition;
class TSQLSvrBaseSchema;
class TSQLSvrScript;
class TTrigger;

/// Which writer a caller asks the factory for.
enum class TScriptObjectKind : int {
  sokTable = 0,
  sokColumn = 1,
  sokProperty = 2,
  sokProcedure = 3,
  sokUDT = 4,
  sokView = 5,
  sokFunction = 6,
  sokTrigger = 7,
  sokByClass = 8,
  sokGeneral = 9,
  sokSearchPropertyList = 10,
};

class TSQLScriptManager : public TScriptManager {
public:
  TSQLScriptManager(TSchema* SourceSchema, TSchema* TargetSchema, TPreferences* ASysSettings,
                    bool DetectSource);
  ~TSQLScriptManager() override;

  bool ShowExtended = true;
  bool ShowProperties = true;
  bool IncludeAddionalObjects = true;
  bool ShownAllPerms = false;
  bool FirstTimeStopWord = true;
  /// The time written for %timestamp% in the header; the system clock (ISO 8601) when empty.
  std::function<std::string()> Clock;

  TSQLSvrBaseSchema* SqlSchema() const { return FSqlSchema; }
  TSQLSvrBaseSchema* SqlTargetSchema() const { return FSqlTargetSchema; }
  TList& SourceSBList() { return *FSourceSBList; }
  TList& TargetSBList() { return *FTargetSBList; }

  void SetOptions(TOptions* Value) override;

  // ---- Writer factory ----
  /// A configured writer of the kind for the source schema's server generation; raises when
  /// there is none ("No Script Object for OType %d and SV %d", "Unknown Class Type ...").
  std::unique_ptr<TSQLSvrScript> CreateScriptObject(TBasicObject* Object, TScriptObjectKind Kind);
  /// The writer the object names, configured like every writer of this manager.
  std::unique_ptr<TBaseScript> CreateScriptObject(TBasicObject* Object) override;
  /// A lightly configured writer of the class the object names; nil when there is none.
  std::unique_ptr<TSQLSvrScript> CreateScriptObjectByClass(TBasicObject* Object);
  /// False, with the "Encrypted Object" alert, for a module whose text encryption hides.
  bool IsEncryptedScriptable(const TComplexDefinition* Object);
  /// Sets a fresh writer up for the script of one object or table item.
  void PrepareItemScriptObject(TBaseScript& Writer) const;
  /// The writer class name for a kind and the source schema's generation; empty for none.
  std::string WriterClassFor(TScriptObjectKind Kind) const;

  // ---- Script frame and transactions ----
  std::string Describe_Start() override;
  std::string Describe_Start_Trans(bool ChangeState) override;
  std::string Describe_Top_Running_Trans(bool ChangeState) override;
  std::string Describe_Bot_Running_Trans(bool ChangeState) override;
  std::string Describe_Pause_Running_Trans(bool ChangeState) override;
  std::string Describe_End_Trans(bool TheLast, bool ChangeState) override;
  std::string Describe_End() override;
  std::string Describe_CreateDB(const std::string& Details) override;
  std::string Describe_MissingFileSpaces();
  /// SET IDENTITY_INSERT of the object on (0) or off (1), appended to the main section.
  std::string Describe_DataAction(TBasicObject* SchemaObject, uint8_t DataAction);
  std::string Describe_DataCompare_Identity(const std::string& ObjectOwner,
                                            const std::string& ObjectName, bool SwitchOn);
  /// No trigger and Enable off: every DDL trigger disabled ahead of the script; a trigger:
  /// its enabling (or disabling) after the transaction.
  virtual void DescribeChangeDDLTrigger(TTrigger* Trigger, bool Enable);

protected:
  /// The transaction texts are written only with transactions on.
  bool TransactionGateClosed() const;
  /// A bare writer of the frame texts with this manager's options.
  std::unique_ptr<TSQLSvrScript> FrameWriter() const;
  std::string HeaderStamp() const;
  /// The filegroup writer of a file space, configured; nil when none is registered.
  std::unique_ptr<TSQLSvrScript> AsSqlFileSpaceWriter(TBasicObject* Space);
  /// Hints by hint mode, no guards, GO lines, extended properties, permissions and mapping on.
  void PrepareFrameItemWriter(TSQLSvrScript& Writer) const;

  TSQLSvrBaseSchema* FSqlSchema = nullptr;
  TSQLSvrBaseSchema* FSqlTargetSchema = nullptr;
  std::unique_ptr<TList> FSourceSBList;
  std::unique_ptr<TList> FTargetSBList;
};

/// Registers the SQL Server script manager for SQL Server targets.
void RegisterSqlServerScriptManager();

} // namespace orv
