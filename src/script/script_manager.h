#pragma once
// TScriptManager: the base of the dialect script managers. A manager holds the options, its
// own copy of the name map and the five sections of the script being built; it answers the
// display texts of single objects and writes the script of one step, and its assembly run
// (script_assembly.cpp) turns a step list into a framed script.

#include "script/base_script.h"
#include "script/depender.h"
#include "script/script_types.h"

#include <memory>
#include <string>
#include <vector>

namespace orv {

class TColumn;
class TBaseTable;
class TMapList;
class TOptions;
class TPreferences;
class TSchema;

/// One column change collected for a table.
class TChangeItem : public TObject {
public:
  TBasicObject* SrcItem = nullptr;
  TBasicObject* TgtItem = nullptr;
  TBaseTable* SrcTable = nullptr;
  TBaseTable* TgtTable = nullptr;
  int32_t Action = 0;
};

/// A check of the target's rows that a script makes before it changes anything: the rows a
/// later step would refuse (a NULL into a column made NOT NULL, a value a narrowed or retyped
/// column cannot hold, a duplicate under a new unique key, a row a new check or foreign key
/// refuses). Counted while the script is written when the target can be read, and again by the
/// script itself, which stops at its start when any is found.
struct TRowCheck {
  /// The target table, as the user knows it.
  std::string Table;
  /// The column, or the key's columns, the rows fail on.
  std::string Column;
  /// What those rows do, after their count: "row(s) hold NULL, which ... refuses".
  std::string Problem;
  /// A query whose one value is the number of such rows.
  std::string CountSql;
  /// "customers.full_name: 2 row(s) hold NULL, ..." for Count rows.
  std::string Message(int64_t Count) const;
};

/// One column of a rebuilt table with where its value comes from.
class TInsertColumn : public TPersistent {
  ORV_CLASS(TInsertColumn, TPersistent)
public:
  TInsertColumn() = default;
  std::string SourceName;
  std::string TargetName;
  bool IsTargetDefined = false;
  bool HasIdentity = false;
  std::string DefaultValue;
  std::string CastValue;
  bool IsTemporalType = false;
};

class TScriptManager : public TDepender {
public:
  TScriptManager(TSchema* SourceSchema, TSchema* TargetSchema, TPreferences* ASysSettings,
                 bool DetectSource);
  ~TScriptManager() override;

  TSchema* Schema() const { return FSchema; }
  TSchema* TargetSchema() const { return FTargetSchema; }
  TPreferences* SysSettings() const { return FSysSettings; }
  TOptions* Options() const { return FOptions; }
  /// Stores the options; nil is a programming error.
  virtual void SetOptions(TOptions* Value);
  TMapList* MapList() const { return FMapList.get(); }
  /// The manager keeps its own copy of Value; nil leaves the map as it is.
  void SetMapList(const TMapList* Value);

  TStringList& Script() { return FSections[TToStringList::ttStd]; }
  TStringList& PreScript() { return FSections[TToStringList::ttPre]; }
  TStringList& PostScript() { return FSections[TToStringList::ttPost]; }
  TStringList& PreTransScript() { return FSections[TToStringList::ttTranPre]; }
  TStringList& PostTransScript() { return FSections[TToStringList::ttTranPost]; }
  TScriptSections& Sections() { return FSections; }
  const TScriptSections& Sections() const { return FSections; }
  std::string AllScriptsAsText() const { return FSections.AllText(); }
  std::vector<std::unique_ptr<TInsertColumn>>& InsertColList() { return FInsertColList; }
  TBaseList& AlterList() { return *FAlterList; }

  bool BasicMode = false;
  int32_t GenScriptAs = 0;
  bool OverrideClear = false;
  THintMode ScriptHintMode = THintMode::hmNone;
  TGenScriptMode GenScriptMode = TGenScriptMode::gsmCompare;
  bool AsFinalScript = false;
  int32_t SpecialFeature = 0;
  /// The step being written must run outside a transaction.
  bool StopTransaction = false;
  bool WithBrackets = true;
  bool AsSingleScript = false;
  bool IgnoreDepends = false;
  bool IgnoreCase = false;
  bool IsGroupTrans = false;
  bool HasGroupTrans = false;
  bool SingleScriptMode = false;
  int32_t FTransactionCount = 0;
  int32_t FTotalTrans = 0;
  int32_t Memtotal = 0;
  int32_t HasStoppedTrans = 0;

  void SetIsMemType(int32_t Value) override;
  void GoMakeScripts() override;

  // ---- Display texts and describes (empty in the base) ----
  virtual std::string DescribeTable(TBasicObject*) { return {}; }
  virtual std::string DescribeColumn(TBasicObject*) { return {}; }
  virtual std::string DescribeDataType(TBasicObject* SchemaObject);
  virtual std::string DescribeComment(TBasicObject*) { return {}; }
  virtual std::string DescribeSelect(TBasicObject*) { return {}; }
  virtual std::string DescribeSelectColumn(TBasicObject*, bool) { return {}; }
  virtual std::string DescribeUDT(TBasicObject*) { return {}; }
  virtual std::string DescribeView(TBasicObject*) { return {}; }
  virtual std::string DescribeProcedure(TBasicObject*) { return {}; }
  virtual std::string DescribeCompareInfo(TBasicObject*) { return {}; }
  virtual std::string DescribeIndexCompareInfo(TBasicObject*) { return {}; }
  virtual std::string DescribeFKCompareInfo(TBasicObject*) { return {}; }
  virtual std::string DescribeTriggers(TBasicObject*) { return {}; }
  virtual std::string DescribeDropAllTriggers(TBasicObject*) { return {}; }
  virtual std::string DescribeDropAllIndexes(TBasicObject*) { return {}; }
  virtual bool DescribeDropAllFKs(TBasicObject*) { return true; }
  virtual std::string DescribeCreateAllIndexes(TBasicObject*) { return {}; }
  virtual std::string DescribeDropFK(TBasicObject*) { return {}; }
  virtual std::string DescribeCreateRefFK(TBasicObject*) { return {}; }
  virtual std::string DescribeCreateChecks(TBasicObject*) { return {}; }
  virtual std::string DescribeCreatePerms(TBasicObject*) { return {}; }
  /// Whether the target column must be altered to match the source; raises data-loss alerts.
  virtual bool ColumnNeedsAlter(const TColumn& Source, const TColumn& Target);
  virtual bool ColumnDefaultChanged(const TColumn&, const TColumn&) { return false; }
  /// The display text of an object for a display phase; other phases give an empty text.
  virtual std::string Describe(TBasicObject* SchemaObject, TDescription Description);
  virtual std::string Describe(TBasicObject*) { return {}; }
  /// Writes the script of one step into the sections (drop side when IsDrop).
  virtual void Describe(TDependItem& Item, bool IsDrop) {
    (void)Item;
    (void)IsDrop;
  }
  /// Fills the Definition text of every object below Source from this manager's describe.
  virtual void FillDefinitions(TObject* Source, bool UseMappedDef);
  virtual void ClearAllScripts();
  virtual void DescribeTableItems(TBaseList& Alter, TBaseObject* SourceTable,
                                  TBaseObject* TargetTable) {
    (void)Alter;
    (void)SourceTable;
    (void)TargetTable;
  }
  virtual std::string Describe_CreateDB(const std::string&) { return {}; }
  virtual std::string Describe_Start() { return {}; }
  virtual std::string Describe_Start_Trans(bool) { return {}; }
  virtual std::string Describe_Top_Running_Trans(bool) { return {}; }
  virtual std::string Describe_Bot_Running_Trans(bool) { return {}; }
  virtual std::string Describe_End_Trans(bool, bool) { return {}; }
  virtual std::string Describe_End() { return {}; }
  virtual std::string Describe_Pause_Running_Trans(bool) { return {}; }
  /// The checks of the target's rows the steps scripted so far need, in step order.
  std::vector<TRowCheck>& RowChecks() { return FRowChecks; }
  /// Appends to Lines the script's opening block that makes RowChecks and stops there, before
  /// anything is changed, when a check finds rows; nothing without checks or where the dialect
  /// writes none.
  virtual void Describe_RowChecks(TStringList&) {}
  /// The dependent objects of an object as ID texts.
  virtual bool GetDependentItems(TBasicObject*, TStringList&, bool) { return true; }
  /// A writer for Object from the writer registry by its script class and this manager's
  /// kind; nil when no writer class is registered under that name.
  virtual std::unique_ptr<TBaseScript> CreateScriptObject(TBasicObject* Object);

  /// CreateScriptObject, or an error naming the writer class that is not registered.
  std::unique_ptr<TBaseScript> RequireScriptObject(TBasicObject* Object);
  /// The error of a dialect manager asked for a phase it does not write.
  [[noreturn]] static void NoDescription(TDescription Phase);

  /// Takes a writer's text over, section by section.
  void AssignAllScripts(const TBaseScript* ScriptObject, bool ClearBeforeAssign);
  /// Appends a column change to the alter list.
  void ColumnUpdate(TBasicObject* Source, TBasicObject* Target, int32_t Action);

  // ---- Transaction framing of one step ----
  void DoTrans();
  void AddToItem(TStringList& CoreList, const TStringList* AddList, int ListType,
                 bool DoStopTrans, bool NeedTrans);
  void StartTrans(TStringList& AddTo);

protected:
  TSchema* FSchema;
  TSchema* FTargetSchema;
  TOptions* FOptions = nullptr;
  std::unique_ptr<TMapList> FMapList;
  TPreferences* FSysSettings;
  TScriptSections FSections;
  std::vector<std::unique_ptr<TInsertColumn>> FInsertColList;
  std::unique_ptr<TBaseList> FAlterList;
  bool FLocalDependSort = false;
  std::unique_ptr<TStringList> APreTransScript;
  std::unique_ptr<TStringList> APreScript;
  std::unique_ptr<TStringList> APostScript;
  std::unique_ptr<TStringList> APostTransScript;
  std::vector<TRowCheck> FRowChecks;

private:
  void FillDefinitionsOf(TObject* Source, bool UseMappedDef, int Depth);
  std::unique_ptr<TDependSorter2> FOwnCreateSorter;
  std::unique_ptr<TDependSorter2> FOwnDropSorter;
  friend class TScriptAssembly;
};

} // namespace orv
