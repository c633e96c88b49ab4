#pragma once
// TOracleScriptManager: the script manager of Oracle targets. For every request it makes one
// short-lived Oracle writer for the object, configures it from the manager's settings, calls
// the writer operation that answers the request and moves the writer's five sections into
// the manager's. It frames a whole script (header, SQL*Plus settings, footer; Oracle scripts
// have no transaction statements of their own), dispatches the dependency rows of a
// synchronisation by their drop and create actions, writes table items, object items,
// grants and comments, and fills the definitions the comparison reads.
//
// Files: oracle_script_manager.cpp (construction, writer factories, framing, display texts),
// oracle_manager_describe.cpp (row and description dispatch, whole-object and whole-table
// operations), oracle_manager_items.cpp (table items, object items, renames),
// oracle_manager_permissions.cpp (grants and comments), oracle_manager_columns.cpp (column
// changes collected in the alter list).

#include "script/oracle/oracle_script.h"
#include "script/item_script_manager.h"

#include <functional>
#include <memory>
#include <string>

namespace orv {

class TBaseTable;
class TBaseView;
class TCompareResult;
class TExtendedProperty;
class TIndex;
class TOracleColumnScript;
class TOracleSchema;
class TOracleTableScript;
class TPermission;
struct TOracleItemDialect;

/// The writer kinds of CreateScriptObject, by their numbers.
enum class TOraWriterKind : int {
  owkTable = 0,
  owkColumn = 1,
  owkProcedure = 3,
  owkView = 5,
  owkFunction = 6,
  owkTrigger = 7,
  owkClass = 8,
  owkPlain = 9
};

class TOracleScriptManager : public TItemScriptManager<TOracleScriptManager> {
public:
  using TItemDialect = TOracleItemDialect;

  /// Raises "Internal error - cannot create a schema script from a schema object that is not
  /// Oracle" for a source schema that is not Oracle; the target may be of any kind or nil.
  TOracleScriptManager(TSchema* SourceSchema, TSchema* TargetSchema, TPreferences* ASysSettings,
                       bool DetectSource);
  ~TOracleScriptManager() override;

  TOracleSchema* OraSchema() const { return FOraSchema; }
  /// Nil when the target is missing or not an Oracle schema.
  TOracleSchema* OraTargetSchema() const { return FOraTargetSchema; }

  /// Handed to every writer; on from construction.
  bool IncludeAddionalObjects = true;
  /// The time written for %timestamp% in the header; the process-wide clock when empty.
  std::function<std::string()> Clock;

  // ---- Writer factories -------------------------------------------------------------------
  /// One writer of a kind for Object, set up from the manager. An object whose script class has
  /// no Oracle writer gets a writer that leaves it out, with a "Not scripted" alert, so the rest
  /// of the script is still made; a kind outside the table raises "Cannot create a Oracle
  /// Script Object because dont understand the server type".
  std::unique_ptr<TOracleScript> CreateScriptObject(TBasicObject* Object, int Kind);
  std::unique_ptr<TOracleScript> CreateScriptObject(TBasicObject* Object, TOraWriterKind Kind) {
    return CreateScriptObject(Object, static_cast<int>(Kind));
  }
  /// The class-kind writer (the framework's factory); nil for anything but a schema object.
  std::unique_ptr<TBaseScript> CreateScriptObject(TBasicObject* Object) override;
  /// A writer of the object's script class with only the options, modes and step list
  /// copied; nil for anything but a schema object.
  std::unique_ptr<TOracleScript> CreateScriptByClass(TBasicObject* Object);
  /// The common preparation before a writer scripts one item of a row.
  void PrepareScriptObject(TBaseScript& Writer) const;
  /// A table writer on Table (any object a table writer can stand on).
  std::unique_ptr<TOracleTableScript> TableWriter(TBasicObject* Table);

  // ---- Framing ----------------------------------------------------------------------------
  std::string Describe_Start() override;
  std::string Describe_Start_Trans(bool) override { return {}; }
  std::string Describe_Top_Running_Trans(bool) override { return {}; }
  std::string Describe_Bot_Running_Trans(bool) override { return {}; }
  std::string Describe_End_Trans(bool, bool) override { return {}; }
  std::string Describe_End() override;
  /// The checks of the target's rows, before the script's first change: one PL/SQL block whose
  /// first check that finds rows raises an error naming table, column and count, under
  /// WHENEVER SQLERROR EXIT, so SQL*Plus ends there and nothing is changed.
  void Describe_RowChecks(TStringList& Lines) override;
  /// Oracle has no CREATE DATABASE script: a "-- " comment and an esBad alert.
  std::string Describe_CreateDB(const std::string& Details) override;
  /// Action 0 sets identity handling on, 1 off; the text is added as one main-section line.
  std::string Describe_DataAction(TBasicObject* SchemaObject, int Action);
  /// Disables the enabled database triggers of the target around the script when asked to,
  /// then assembles the script.
  void GoMakeScripts() override;

  // ---- Display texts ----------------------------------------------------------------------
  std::string DescribeComment(TBasicObject*) override { return {}; }
  std::string DescribeFKCompareInfo(TBasicObject*) override { return {}; }
  /// The text of a schema object for display and comparison; sets BasicMode.
  std::string Describe(TBasicObject* SchemaObject) override;

  // ---- The manager's own operations -------------------------------------------------------
  virtual std::string DescribeFunction(TBasicObject* Function);
  virtual std::string DescribeTriggerScript(TBasicObject* Trigger);
  virtual std::string DescribeDropDefaultError() { return "-- ERROR unknown drop default"; }
  virtual std::string DescribeIndexPending(TBasicObject* Index);
  /// Adds the rows that disable the enabled database triggers of the target before the
  /// script's statements and enable exactly those again after them; nothing unless the
  /// script options ask for it and there is a target.
  virtual void DescribeDDLTriggerGuard(TBasicObject* SchemaObject);
  virtual std::string DescribeDropAllProps(TBasicObject*) { return {}; }
  /// Raises "Create Table Item - inbound objects is not a constraint or index as expected"
  /// for an item that is not a column, constraint, key, index or trigger.
  virtual std::string DescribeCreateTableItem(TBasicObject* Item);

  // ---- Single objects ---------------------------------------------------------------------
  void DescribeScriptAsCreate(TBasicObject* SchemaObject, bool AddNewScriptItems);
  void DescribeScriptAsCreate(TBasicObject* SchemaObject, TBasicObject* SchemaParent);
  void DescribeScriptAsDrop(TBasicObject* TargetSchemaObject);

  // ---- Row and description dispatch -------------------------------------------------------
  void Describe(TDependItem& Item, bool IsDrop) override;
  /// Raises "No Description found " and the step name for a description without an answer.
  std::string Describe(TBasicObject* SchemaObject, TDescription Description) override;
  std::string DescribeStdCreate(TBasicObject* Object);
  std::string DescribeStdDrop(TBasicObject* Object);
  std::string DescribeStdAlter(TBasicObject* Source, TBasicObject* Target);
  /// Writes ALTER TYPE statements for an object type that only gains or widens attributes;
  /// false (nothing written) for any other change.
  bool DescribeTypeAttributeAlter(TBasicObject* Source, TBasicObject* Target);
  std::string DescribeTableAsCreate(TBasicObject* Table);
  std::string DescribeTableAsDrop(TBasicObject* Table);
  /// The recreate of Table with the data of OldTable (the table itself when it has no old one).
  std::string DescribeRecreateTable(TBasicObject* Table);
  std::string DescribeRecreateTable(TBasicObject* Table, TBasicObject* OldTable);
  std::string DescribeDisableTrigger(TBasicObject* Trigger);
  std::string DescribeEnableTrigger(TBasicObject* Trigger);
  std::string DescribeRefreshObject(TBasicObject* Object);
  std::string DescribeAlterCommon(TBasicObject* Object);
  std::string DescribeTriggers(TBasicObject* Table) override;
  std::string DescribeDropAllTriggers(TBasicObject* Table) override;
  /// XML indexes first, then the other entries in list order; never the primary key.
  std::string DescribeDropAllIndexes(TBasicObject* Table) override;
  bool DescribeDropAllFKs(TBasicObject* Table) override;
  std::string DescribeCreateAllIndexes(TBasicObject* Table) override;
  std::string DescribeCreateChecks(TBasicObject* Table) override;

  // ---- Table items and object items -------------------------------------------------------
  void DescribeRawTableItemScript(TBasicObject* SourceSchemaObject,
                                  TBasicObject* TargetSchemaObject,
                                  TBasicObject* SourceTableObject,
                                  TBasicObject* TargetTableObject, TScriptMode Mode,
                                  TDescription Action, bool ItRedo);
  void DescribeRawObjectItemScript(TBasicObject* SourceSchemaObject,
                                   TBasicObject* TargetSchemaObject,
                                   TBasicObject* SourceParentObject,
                                   TBasicObject* TargetParentObject, TScriptMode Mode,
                                   TDescription Action);
  void DescribeRenameObjectItem(TDependItem& DependItem);

  // ---- Column changes collected in the alter list -----------------------------------------
  void DescribeTableItems(TBaseList& Alter, TBaseObject* SourceTable,
                          TBaseObject* TargetTable) override;
  bool ColumnNeedsAlter(const TColumn& Source, const TColumn& Target) override;
  /// The difference flags of two columns: 1 rename, 2 default added, 16 default removed,
  /// 64 default changed, 0x80000 collation, 0x800000 now nullable, 0x1000000 now NOT NULL.
  int32_t ColumnDefaultFlags(const TColumn& Source, const TColumn& Target) const;
  bool ColumnDefaultChanged(const TColumn& Source, const TColumn& Target) override {
    return ColumnDefaultFlags(Source, Target) != 0;
  }
  std::string Describe_AlterUDT(TDependItem& DependItem, bool AsCreate);
  std::string Describe_AlterXML(TBasicObject* SchemaObject, TBasicObject* XMLObject,
                                bool AsCreate);

  // ---- Grants and comments ----------------------------------------------------------------
  void DescribePermScript(TBasicObject* SchemaObject, TBasicObject* Permission, TScriptMode Mode);
  void DescribePropsScript(TBasicObject* SchemaObject, TBasicObject* ExtProperty,
                           TScriptMode Mode);
  void Describe_CreateAllExtProps(TCompareResult* Result, TBasicObject* Object);
  std::string DescribeCreatePerms(TBasicObject* Object) override;

  /// The number of table recreates written so far in this script (names their temporaries).
  int RecreateSerial() const { return FRecreateSerial; }

private:
  /// A writer object the manager makes directly on Object, with the options and modes.
  std::unique_ptr<TOracleScript> PlainWriter(TBasicObject* Object);
  /// A "-- " line in a section and an esBad alert naming the object: a request the manager
  /// cannot answer with a statement.
  void ErrorLine(TToStringList Section, const std::string& Line, const TBasicObject* Object,
                 const TBasicObject* Parent = nullptr);
  std::string DescribeDropConstraintText(TBasicObject* Constraint);
  std::string DescribeDisableConstraintText(TBasicObject* Constraint);
  void RecreateItemExtendedProperty(TBasicObject* Item, TBasicObject* Parent);

  TOracleSchema* FOraSchema = nullptr;
  TOracleSchema* FOraTargetSchema = nullptr;
  int FRecreateSerial = 0;
};

extern template class TItemScriptManager<TOracleScriptManager>;

/// What the Oracle manager's describes shared with MySQL's take as Oracle's (see
/// script/manager_describe.h).
struct TOracleItemDialect {
  using TWriter = TOracleScript;
  using TTableWriter = TOracleTableScript;
  using TColumnWriter = TOracleColumnScript;
  static constexpr TOraWriterKind kColumn = TOraWriterKind::owkColumn;
  static constexpr TOraWriterKind kProcedure = TOraWriterKind::owkProcedure;
  static constexpr TOraWriterKind kView = TOraWriterKind::owkView;
  static constexpr TOraWriterKind kFunction = TOraWriterKind::owkFunction;
  static constexpr TOraWriterKind kTrigger = TOraWriterKind::owkTrigger;
  static constexpr TOraWriterKind kClass = TOraWriterKind::owkClass;
  static constexpr TOraWriterKind kPlain = TOraWriterKind::owkPlain;
  /// The writer qualifies the index's table by its owner itself.
  static std::string IndexText(TOracleScript& Writer, TIndex* Index, TBaseObject& Owner);
  /// The index text is a whole statement already.
  static void AddViewIndex(TOracleScript& Writer, TIndex* Index, TBaseView& View);
  /// The comparison text names the index's table.
  static std::string CompareIndexText(TOracleScript& Writer, TIndex* Index);
  static std::unique_ptr<TOracleScript> ClassWriter(TOracleScriptManager& Manager,
                                                    TBasicObject* Object) {
    return Manager.CreateScriptByClass(Object);
  }
};

/// The clock of %timestamp% in Oracle script headers for managers without one of their own;
/// nil puts the system clock back (tests make scripts byte-identical with a fixed one).
using TOracleScriptClock = std::string (*)();
void SetOracleScriptClock(TOracleScriptClock Clock);

/// Fills MappedDef of the definitions of a loaded Oracle schema for comparison, through a
/// manager in compare mode without hints (the loader's seam).
void FillOracleDefinitions(TSchema& Schema, TOptions* LoadOptions, TMapList* MapList);

/// Registers the manager for Oracle targets and installs the definition fill of Oracle loads
/// (called from the Oracle script services).
void RegisterOracleScriptManager();

} // namespace orv
