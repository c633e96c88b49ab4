#pragma once
// TSQLScriptManager: the SQL Server script manager. It creates the writer of every object and
// item (by writer kind and the source schema's server generation, or by the class name an
// object gives), configures it from its own settings, lets it describe the object and takes
// its five sections over; and it writes the frame of a synchronisation script: header and
// start settings, transaction starts, restarts, pauses and error tests, the closing block of a
// single-transaction script, the footer, CREATE DATABASE, missing filegroups, IDENTITY_INSERT
// switches and the disabling and enabling of DDL triggers. Each script row reaches the
// operation that writes its phase through Describe: item scripts of table and object sub-items,
// script-as texts, and the table phases (column changes, triggers, indexes, keys, checks,
// permissions, properties, defaults and rules).

#include "script/script_manager.h"

#include "core/core_types.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace orv {

class TBaseTable;
class TBaseView;
class TColumn;
class TComplexDefinition;
class TSQLSvrBaseSchema;
class TSQLSvrScript;
class TSQLSvrTableScript;
class TTrigger;
class TUDT;

/// One schema-bound view of one side, with the IDs of what it references (each followed by a
/// comma, its referenced views' references included).
struct TSchemaBoundItem {
  TBaseView* View = nullptr;
  std::string ContainsObjects;
  int32_t SrcView = 0;
  bool RequiresRebuild = false;
  bool DependencyDone = false;
};
/// The schema-bound views of one side, referenced views ahead of those that reference them.
using TSchemaBoundList = std::vector<std::unique_ptr<TSchemaBoundItem>>;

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
  TSchemaBoundList& SourceSBList() { return FSourceSBList; }
  TSchemaBoundList& TargetSBList() { return FTargetSBList; }

  void SetOptions(TOptions* Value) override;

  // ---- Writer factory ----
  /// A configured writer of the kind for the source schema's server generation; raises when
  /// there is none ("No Script Object for OType %d and SV %d", "Unknown Class Type ...").
  std::unique_ptr<TSQLSvrScript> CreateScriptObject(TBasicObject* Object, TScriptObjectKind Kind);
  /// The writer the object names, configured like every writer of this manager.
  std::unique_ptr<TBaseScript> CreateScriptObject(TBasicObject* Object) override;
  /// A lightly configured writer of the class the object names; nil when there is none.
  std::unique_ptr<TSQLSvrScript> CreateScriptObjectByClass(TBasicObject* Object);
  /// What the object's writer says it needs (its schema, the tables its keys reference, its
  /// columns' types, defaults and rules, its full-text catalog, file groups), as the ID texts of
  /// the source schema's objects of those names; a name that no object of the source bears adds
  /// nothing. False for anything but a schema object and for an object without a writer.
  bool GetDependentItems(TBasicObject* SchemaObject, TStringList& ADependList, bool IgnoreFK) override;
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
  /// One batch for each check of the target's rows, before the script's first change: a check
  /// that finds rows raises an error naming table, column and count, and stops every later
  /// batch (NOEXEC), so nothing is changed.
  void Describe_RowChecks(TStringList& Lines) override;
  std::string Describe_CreateDB(const std::string& Details) override;
  std::string Describe_MissingFileSpaces();
  /// SET IDENTITY_INSERT of the object on (0) or off (1), appended to the main section.
  std::string Describe_DataAction(TBasicObject* SchemaObject, uint8_t DataAction);
  std::string Describe_DataCompare_Identity(const std::string& ObjectOwner,
                                            const std::string& ObjectName, bool SwitchOn);
  /// No trigger and Enable off: every DDL trigger disabled ahead of the script; a trigger:
  /// its enabling (or disabling) after the transaction.
  virtual void DescribeChangeDDLTrigger(TTrigger* Trigger, bool Enable);

  // ==== Description dispatch (sqlsvr_manager_describe.cpp) ====
  /// The display text of a display phase, else the per-phase operation of the object; a
  /// phase that no operation answers raises "No Description found <phase>".
  std::string Describe(TBasicObject* SchemaObject, TDescription Description) override;
  /// The display text of one object (sets BasicMode for good).
  std::string Describe(TBasicObject* SchemaObject) override;
  /// Writes the drop (IsDrop) or create side of one script row into the sections.
  void Describe(TDependItem& Item, bool IsDrop) override;
  /// While the steps are scanned in a script that switches DDL triggers off: takes the step
  /// that switches them on again out of the creates, for the end of the script (true); any
  /// other step, or outside that scan, false.
  bool HoldsDDLRestart(TDependItem& Item);

  std::string DescribeDropCEK(TBasicObject* SchemaObject);
  void DescribeSetFileStream(TBasicObject* SrcTable, TBasicObject* SrcSchemaObject,
                             TBasicObject* TgtSchemaObject);
  void DescribeSysVersioning(TBasicObject* IndexObject, TBasicObject* IndexTable, bool SwitchON);
  void DescribeTableChangeScript(TBasicObject* TargetTableObject);
  void DescribeDisableTrigger(TBasicObject* SchemaObject);
  void DescribeEnableTrigger(TBasicObject* SchemaObject);
  void DescribeEarlyDropRole(TBasicObject* SchemaObject);
  void DescribeDropSchemaObject(TBasicObject* SchemaObject);
  void DescribeReBind(TBasicObject* SchemaObject);
  void DescribeUnbindUDT(TBasicObject* SchemaObject);
  void DescribeColumnDefault(TBasicObject* SchemaObject);
  std::string DescribeAuthorization(TBasicObject* SchemaObject);
  std::string DescribeDBChangeTracking(TBasicObject* SchemaObject);
  std::string DescribeCommonAlter(TBasicObject* SchemaObject);
  std::string DescribeRefreshObject(TBasicObject* SchemaObject);
  std::string DescribeDropRefreshView(TBasicObject* SchemaObject);
  std::string DescribeSpecialSchema(TBasicObject* SchemaObject);
  /// The key added WITH NOCHECK; the key itself is left as it was.
  std::string DescribeNoCheckFK(TBasicObject* SchemaObject);
  std::string DescribeRoleMembers(TBasicObject* SourceRole, TBasicObject* TargetRole);
  std::string DescribeSearchListOff(TBasicObject* SchemaObject, TBasicObject* Table);
  void DescribeAlterObject(TBasicObject* SourceObject, TBasicObject* TargetObject);
  void DescribeRecreateTable(TBasicObject* SourceTable, TBasicObject* TargetTable,
                             bool RemoveColumnEncryption);
  /// Drop rows for the extended properties of a sub-item (or of the parent itself).
  void DropExtendedProperties(TBasicObject* SubItem, TBasicObject* Parent);
  /// Protected create items for the extended properties of a sub-item (or of the parent).
  void RecreateExtendedProperties(TBasicObject* SubItem, TBasicObject* Parent);
  /// Sets StopTransaction when the table is a memory-optimised SQL Server table.
  void StopForMemoryTable(const TBasicObject* Table);

  // ==== Object and table item scripts (sqlsvr_manager_items.cpp) ====
  void DescribeRawObjectItemScript(TBasicObject* SourceSchemaObject,
                                   TBasicObject* TargetSchemaObject,
                                   TBasicObject* SourceParentObject,
                                   TBasicObject* TargetParentObject, TScriptMode Mode,
                                   TDescription Action);
  void DescribeRawTableItemScript(TBasicObject* SourceSchemaObject,
                                  TBasicObject* TargetSchemaObject,
                                  TBasicObject* SourceTableObject,
                                  TBasicObject* TargetTableObject, TScriptMode Mode,
                                  TDescription Action, bool ItRedo);
  bool DescribeSchemaBoundAlter(TBasicObject* SchemaObject, bool RemoveBind);
  void DescribeScriptAsCreate(TBasicObject* SchemaObject, bool AddNewScriptItems);
  void DescribeScriptAsCreate(TBasicObject* SchemaObject, TBasicObject* SchemaParent,
                              bool AddNewScriptItems);
  void DescribeScriptAsDrop(TBasicObject* TargetSchemaObject);
  void DescribeScriptAsDropCreate(TBasicObject* SourceSchemaObject,
                                  TBasicObject* TargetSchemaObject);
  void DescribeObjectCreate(TBasicObject* SchemaObject);
  void DescribeTableCreate(TBasicObject* Table, bool AddNewScriptItems);
  void DescribeTableDrop(TBasicObject* Table);
  void DescribeStopWordItem(TBasicObject* StopWord);
  void DescribeAssemblyFiles(TBasicObject* SourceFile, TBasicObject* TargetFile,
                             TBasicObject* SourceAssembly, TBasicObject* TargetAssembly);

  // ==== Table item phases (sqlsvr_manager_table_phases.cpp) ====
  void DescribeTableItems(TBaseList& Alter, TBaseObject* SourceTable,
                          TBaseObject* TargetTable) override;
  void DescribeTableColumnAlter(TBasicObject* SourceColObject, TBasicObject* TargetColObject,
                                TBasicObject* SrcTable, TBasicObject* TgtTable);
  std::string DescribeTriggers(TBasicObject* SchemaObject) override;
  std::string DescribeDropAllTriggers(TBasicObject* SchemaObject) override;
  std::string DescribeDropAllIndexes(TBasicObject* SchemaObject) override;
  bool DescribeDropAllFKs(TBasicObject* SchemaObject) override;
  std::string DescribeCreateAllIndexes(TBasicObject* SchemaObject) override;
  std::string DescribeDropFK(TBasicObject* SchemaObject) override;
  std::string DescribeCreateRefFK(TBasicObject* SchemaObject) override;
  std::string DescribeCreateChecks(TBasicObject* SchemaObject) override;
  std::string DescribeCreatePerms(TBasicObject* SchemaObject) override;
  std::string Describe_CreateAllExtProps(TBasicObject* SchemaObject);
  std::string Describe_CreateAllFks(TBasicObject* SchemaObject);
  int DescribeFullTextCreate(TBasicObject* SchemaObject);
  void DescribeUDTAsAlter(TBasicObject* SourceSchemaObject, TBasicObject* TargetSchemaObject);
  void DescribePermScript(TBasicObject* SchemaObject, TBasicObject* Permission, TScriptMode Mode);
  void DescribePropsScript(TBasicObject* SchemaObject, TBasicObject* ExtProperty,
                           TScriptMode Mode);
  virtual std::string DescribeDropDefault(TBasicObject* SchemaObject);
  virtual std::string DescribeDropRule(TBasicObject* SchemaObject);
  virtual std::string DescribeDropConstraint(TBasicObject* SchemaObject);
  virtual std::string DescribeDropIndex(TBasicObject* SchemaObject);
  virtual std::string DescribeDropFullTextIndex(TBasicObject* SchemaObject);
  virtual std::string DescribeDropTrigger(TBasicObject* SchemaObject);
  virtual std::string DescribeDropAllProps(TBasicObject* SchemaObject);
  virtual std::string DescribeAlterUDTColumn(TDependItem& Item, bool Up);
  virtual std::string DescribeXMLCollectionColumn(TBasicObject* Column, TBasicObject* Related,
                                                  bool AsCreate);
  virtual std::string DescribeCreateSubItem(TBasicObject* SchemaObject);

  // ==== Display and compare texts (sqlsvr_manager_display.cpp) ====
  std::string DescribeTable(TBasicObject* SchemaObject) override;
  std::string DescribeDataType(TBasicObject* SchemaObject) override;
  std::string DescribeComment(TBasicObject* SchemaObject) override;
  std::string DescribeSelect(TBasicObject* SchemaObject) override;
  std::string DescribeSelectColumn(TBasicObject* SchemaObject, bool Raw) override;
  std::string DescribeUDT(TBasicObject* SchemaObject) override;
  std::string DescribeView(TBasicObject* SchemaObject) override;
  std::string DescribeProcedure(TBasicObject* SchemaObject) override;
  std::string DescribeCompareInfo(TBasicObject* SchemaObject) override;
  std::string DescribeIndexCompareInfo(TBasicObject* SchemaObject) override;
  std::string DescribeFKCompareInfo(TBasicObject* SchemaObject) override;
  virtual std::string DescribeFunction(TBasicObject* SchemaObject);
  virtual std::string DescribeTrigger(TBasicObject* SchemaObject);
  virtual std::string DescribeObject(TBasicObject* SchemaObject);

  // ==== Column change tests, schema-bound and DDL-trigger lists (sqlsvr_manager_column_tests.cpp) ====
  bool ColumnNeedsAlter(const TColumn& Source, const TColumn& Target) override;
  /// The change bits of two columns (0x1 name ... 0x4000000 masking); 0 when nothing narrow
  /// changed.
  virtual int32_t ColumnDefaultChangeBits(const TColumn& Source, const TColumn& Target);
  bool ColumnDefaultChanged(const TColumn& Source, const TColumn& Target) override {
    return ColumnDefaultChangeBits(Source, Target) != 0;
  }
  TBaseView* FindSourceView(const TBaseView* TgtView) const;
  void GenerateSchemaBoundRefList();
  void GenerateDDLTrigersDeps();
  void ClearSBLists();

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

  // ==== Helpers of the dispatch and item scripts ====
  /// Comment hints when the hint mode is hmAsComment, PRINT hints when it is hmAsPrint.
  void HintsByMode(TBaseScript& Writer) const;
  /// Triggers in the table, hints by mode, extended properties, GO lines, no guarded drops,
  /// not-exists checks and mapping.
  void ItemSettings(TSQLSvrScript& Writer) const;
  /// The table writer of a table (sokTable); nil when the factory gives a writer of another
  /// class.
  std::unique_ptr<TSQLSvrTableScript> TableWriter(TBasicObject* Table);
  /// An esBad alert naming the object, for an item the manager cannot script.
  void ItemAlert(const std::string& What, const TBasicObject* Item, const std::string& Detail);
  /// A "--" comment line about an object left out; line breaks in the name cannot end it.
  static std::string OmittedComment(const std::string& Text);

  /// The target's user-defined types by the default bound to them (owner.name, lower-cased
  /// when names are compared without case), built once per run when first asked.
  const std::vector<TUDT*>& TargetTypesBoundTo(const std::string& Owner, const std::string& Name);
  /// The ID text of the source object a dependency name names; empty for none.
  std::string SourceIDOf(const std::string& Name, const TObject* Named);
  /// The source schema's objects by lower-cased display name, built on first use.
  std::unordered_map<std::string, std::string> FSourceIDsByName;
  bool FSourceIDsBuilt = false;
  std::unordered_map<std::string, std::vector<TUDT*>> FTypesByDefault;
  bool FTypesByDefaultBuilt = false;
  bool FTypesByDefaultIgnoreCase = false;

  TSQLSvrBaseSchema* FSqlSchema = nullptr;
  TSQLSvrBaseSchema* FSqlTargetSchema = nullptr;
  TSchemaBoundList FSourceSBList;
  TSchemaBoundList FTargetSBList;
};

/// Registers the SQL Server script manager for SQL Server targets.
void RegisterSqlServerScriptManager();

} // namespace orv
