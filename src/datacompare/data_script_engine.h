#pragma once
// TData_MakeScriptEngine: turns the selected rows of a data comparison into a data
// synchronisation script file (UTF-16LE with a byte-order mark, CR LF): a header, per table and
// outcome one table action of DELETE, UPDATE or INSERT statements in blocks, and a footer. The
// dialect engines supply every SQL text through the virtual operations. The file is written a
// block at a time; a failed or cancelled run deletes it and says why in the alerts.

#include "datacompare/dc_engine.h"
#include "datacompare/result_reader.h"
#include "datacompare/value_text.h"
#include "db/dialect_traits.h"

#include "script/make_script_engine.h"

#include "core/string_list.h"
#include "platform/safe_file.h"
#include "sqltext/client_command_lines.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orv {

class TBaseObject;
class TBaseDataScriptOptions;
class TDCColumn;
class TDCTable;
class TDC_Result;
class TDataCompareProject;
class TForeignKey;

/// The marker line a statement head may hold; it is replaced by GetValueAssignments.
inline constexpr const char* kValuesMarker = "-- <$LARCH$ insert values>";

class TData_MakeScriptEngine : public TMakeScriptEngine {
public:
  explicit TData_MakeScriptEngine(TPreferences* SysSettings);
  ~TData_MakeScriptEngine() override;

  void SetProject(TBaseProject* Value) override;
  void GenerateScript() override;
  std::string ScriptFileName() const override { return FScriptFileName; }
  void SetScriptFileName(const std::string& Value) { FScriptFileName = Value; }
  /// The lines not yet written (and, after a run that made no file, the reason).
  std::string ScriptText() override { return Script().Text(); }

  const std::string& LineTerm() const { return FLineTerm; }

  // Literals and statement parts, public for their tests.
  virtual std::string FormatValue(const std::string& Value, const TDCColumn& Column, int CellCode, bool IsClr,
                                  bool Quote);
  /// FormatValue appended to Out: a dialect that can write a literal straight into the
  /// statement does, so that a long value is not held a further time as a literal of its own.
  virtual void AppendValue(std::string& Out, const std::string& Value, const TDCColumn& Column, int CellCode,
                           bool IsClr, bool Quote) {
    Out += FormatValue(Value, Column, CellCode, IsClr, Quote);
  }
  std::string DescribeKeyWhere(const TDC_Result& DR, const TDCCellList& Record, bool Quote);
  std::string BuildInsertColumnList(const TDC_Result& DR);
  bool ScriptDeleteRow(const TDC_Result& DR, const TDCCellList& Record);
  bool ScriptInsertRow(const TDC_Result& DR, const TDCCellList& Record);
  /// Record is the source's row; the row is found by WhereRecord (the target's row as stored,
  /// for a dialect that meets rows by their exact values), else by Record's key.
  bool ScriptUpdateRow(const TDC_Result& DR, const TDCCellList& Record, const TDCCellList* WhereRecord = nullptr);
  /// ",name=value" for each column of ServerStampedColumns that Assigned lacks.
  std::string StampedAssignments(const TDCTable& Table, const TDCCellList& Record,
                                 const std::vector<std::string>& Assigned);
  /// The result list in script order: tables referenced by foreign keys before their children.
  const std::vector<TDC_Result*>& ActiveResults() const { return FActiveResults; }

protected:
  // ---- The dialect's texts ----
  virtual void DescribeScriptHeader();
  virtual void DescribeSessionSettings() {}
  virtual void DescribeScriptFooter();
  virtual void DescribeBeginTrans() {}
  virtual void DescribeEndTrans(const TDC_Result& DR) { (void)DR; }
  virtual void DescribeScriptStart() {}
  virtual void DescribeScriptEnd() {}
  /// Lines after the hold phase, before the first row; and after the last row, before the
  /// restore phase (a dialect whose holds cannot stand inside its transaction frames its rows
  /// here).
  virtual void DescribeRowsStart() {}
  virtual void DescribeRowsEnd() {}
  virtual void DescribeTableOptionsOn(const TDC_Result& DR) { (void)DR; }
  virtual void DescribeTableOptionsOff(const TDC_Result& DR) { (void)DR; }
  virtual std::string ReplaceHeaderTokens(const std::string& Text) const;
  virtual std::string ExtraInsertColumns(const TDC_Result&, const TDCTable&) { return {}; }
  virtual std::string ExtraInsertValues(const TDC_Result&, const TDCTable&) { return {}; }
  virtual bool NeedsDeleteInsert(const TDC_Result& DR, const TDCCellList& Record);
  /// Whether an update of the row must move it: its row deleted before the table's other
  /// updates and inserted again after them, so that a value a unique key of the target holds
  /// passes from row to row (a swap, a chain) without two rows holding it at once. A dialect
  /// that keeps its keys in place during the rows says so; false by default.
  virtual bool MovesRowForUpdate(const TDC_Result& DR, const TDCCellList& Record) {
    (void)DR, (void)Record;
    return false;
  }
  /// Whether any update of DR may move its row (MovesRowForUpdate): the rows of such a table
  /// are read in three passes.
  virtual bool UpdatesMayMoveRows(const TDC_Result& DR) {
    (void)DR;
    return false;
  }
  /// Throws std::runtime_error, saying why, when the target would refuse Cell as the value of
  /// Column in a row the script writes (it does not fit the column): the row is then left out
  /// and named, before any statement runs. Nothing by default.
  virtual void CheckWrittenValue(const TDC_Result& DR, const TDCColumn& Column, const TDCCell& Cell) {
    (void)DR, (void)Column, (void)Cell;
  }
  /// The statements that append the parts in LargeData to the row just written.
  virtual std::string DescribeLargeValueParts(const TDC_Result&, const TDCTable&, const TDCColumn&,
                                              const std::string& /*KeyWhere*/) {
    return {};
  }
  virtual std::string GetValueAssignments() { return {}; }
  /// The target columns of Table that the server itself rewrites when a row is updated
  /// (MySQL's ON UPDATE CURRENT_TIMESTAMP). An UPDATE assigns each of them, so that the script
  /// alone decides their value: the source's when the column is compared, else its own.
  virtual std::vector<std::string> ServerStampedColumns(const TDCTable& Table) {
    (void)Table;
    return {};
  }
  virtual void DescribeBlockReset() {}
  virtual void AfterStatement(bool Wrapped) { (void)Wrapped; }
  virtual std::string WrapStatement(const std::string& Text) { return DescribeExec(Text); }
  virtual std::string DescribeInsertHead(const TDC_Result& DR, const TDCTable& Table) = 0;
  virtual std::string DescribeUpdateHead(const TDC_Result& DR, const TDCTable& Table) = 0;
  virtual std::string DescribeDeleteHead(const TDC_Result& DR, const TDCTable& Table) = 0;
  virtual std::string GetNullText(const TDCColumn&, const TDCTable&) { return "NULL"; }
  virtual std::string DescribeExec(const std::string& Text);
  virtual void DescribeDeleteStart(const TDC_Result& DR) { (void)DR; }
  virtual void DescribeInsertStart(const TDC_Result& DR) { (void)DR; }
  virtual void DescribeUpdateStart(const TDC_Result& DR) { (void)DR; }
  virtual void DescribeBlockEnd(int64_t RowsInBlock, int64_t ScriptSize);
  /// Closes blocks and, with Final, the table action; writes the pending lines.
  virtual bool AfterRowScript(int64_t& RowsInBlock, const TDC_Result& DR, bool Final);
  /// The end of a table action: its last block closed when it holds rows, then the table's
  /// option script switched off and its transaction ended; whether a block was closed.
  bool CloseLastBlock(int64_t RowsInBlock, const TDC_Result& DR);
  /// The dialect's word for itself in messages ("PostgreSQL").
  virtual std::string DialectName() const = 0;
  /// The dialect row the target's names are quoted by.
  virtual const db::TDialectTraits& Dialect() const = 0;
  /// A target name as the dialect row quotes it, its closing quote doubled inside. Throws
  /// EDbError, showing the name, for a name holding a NUL character.
  std::string QuoteName(const std::string& Name) const;
  /// Whether the script file is UTF-16LE with a byte-order mark (what SQL Server's and
  /// Oracle's tools read); otherwise UTF-8 without one, which psql and the mysql client read.
  virtual bool WritesUtf16() const { return true; }
  /// Whether a table whose target has a NOT NULL column without a default that the map does not
  /// fill is refused before anything is written (a dialect without fallback values for them).
  virtual bool RefusesUnfilledColumns() const { return false; }
  /// The condition that makes a DELETE or UPDATE touch one row only, for a target without a
  /// primary or unique key whose rows may repeat: Where as it is when the table has a key.
  virtual std::string OneRowWhere(const TDC_Result& DR, const std::string& Where) { (void)DR; return Where; }
  /// Whether the target of Table has a primary key or a unique constraint (true when the target
  /// table is not known).
  bool TargetHasKey(const TDCTable& Table) const;
  /// " (key ...)" naming the row for an alert, or empty when its key cannot be written.
  std::string KeyNote(const TDC_Result& DR, const TDCCellList& Record);
  /// Where, or OneRowWhere of it when the target has no key.
  std::string KeyedWhere(const TDC_Result& DR, const TDCTable& Table, const std::string& Where);
  /// TargetHasKey of the table of DR, asked once a table.
  bool TargetKeyIdentifiesRows(const TDC_Result& DR, const TDCTable& Table);
  /// What a key condition adds to "Column=Literal" so that it meets only a value of the same
  /// text, for a target whose key does not identify its rows: a collation that sees other
  /// letters or blanks as equal would let a DELETE of one row meet another. Empty by default.
  virtual std::string ExactKeyMatch(const TDC_Result& DR, const TDCColumn& Key, const std::string& Literal) {
    (void)DR, (void)Key, (void)Literal;
    return {};
  }
  /// What a key condition adds for the row's other stored columns (" AND ..."), for a dialect
  /// that meets a row of a target without a key by all its values: rows alike in their key may
  /// differ in any column. Empty by default.
  virtual std::string ExactRowMatch(const TDC_Result& DR, const TDCCellList& Record) {
    (void)DR, (void)Record;
    return {};
  }
  /// Whether an UPDATE or DELETE of a different row of DR finds it by the target's row as
  /// stored rather than by the source's key: a row met by its exact values is met by the
  /// values it holds (1.50 where the source holds 1.5). False by default.
  virtual bool FindsRowsByTargetValues(const TDC_Result& DR) {
    (void)DR;
    return false;
  }
  const TDC_Result* FKeyCheckedFor = nullptr;
  bool FKeyCheckedHasKey = true;
  /// The target columns a row insert cannot leave out: NOT NULL, without a default, not an
  /// identity or generated column, and not filled by the map.
  std::vector<std::string> UnfilledColumns(const TDCTable& Table) const;

  // ---- Holding and restoring ----
  /// The dialect's script manager, made by SetProject when the engine has none; nil for a
  /// dialect whose manager cannot write hold and restore statements yet.
  virtual std::unique_ptr<TScriptManager> CreateDataScripter() { return nullptr; }
  /// Foreign keys, triggers and indexes are held as drop items and restored as create items
  /// that the script manager writes. Without a manager the requests are refused with an
  /// alert and the rows are still scripted.
  virtual void HoldForeignKeys(const TDC_Result& DR);
  virtual void HoldTriggers(const TDC_Result& DR);
  virtual void HoldIndexes(const TDC_Result& DR);
  virtual void RestoreForeignKeys(const TDC_Result& DR);
  /// The foreign keys the restore step made again, in order: a dialect whose server renames
  /// the index it made for a key when the key is made again tends that index afterwards.
  std::vector<TForeignKey*> FRestoredKeys;
  virtual void RestoreTriggers(const TDC_Result& DR);
  virtual void RestoreIndexes(const TDC_Result& DR);
  /// Writes one hold or restore step into the manager's sections; the manager's own step
  /// writer unless the dialect writes its steps another way.
  virtual void DescribeHeldItem(TScriptManager& Manager, TDependItem& Item, bool IsDrop) {
    Manager.Describe(Item, IsDrop);
  }
  /// Whether a foreign key needs an index on its own columns (MySQL refuses to drop it).
  virtual bool KeysNeedOwnIndex() const { return false; }
  /// The target table or view of a mapped table; nullptr when the target schema has none.
  virtual TBaseObject* LocateTgtObject(const TDCTable& Table) const;
  /// Whether owners are compared when target objects are looked up.
  virtual bool MatchesOwner() const { return true; }
  /// Whether target objects are looked up by their exact name (letter case counts).
  virtual bool MatchesNameExactly() const { return false; }
  /// Whether Key references the table Name of Owner. The key's resolved table decides where the
  /// loader gave it one (a MySQL key names its table only so), else the names the key holds.
  bool KeyReferences(const TForeignKey& Key, const std::string& Name, const std::string& Owner) const;

  // ---- For the dialects ----
  TDataCompareProject* DataProject() const { return FDataProject; }
  /// The project's data script options, or the dialect's defaults where the project has none
  /// (a pair of two kinds of server).
  const TBaseDataScriptOptions* DataScriptOptions() const;
  /// The options a script is written with when its project has no data script options; none by
  /// default.
  virtual const TBaseDataScriptOptions* DefaultDataScriptOptions() const { return nullptr; }
  bool AddCommentsOption() const;
  bool AddHeaderCommentsOption() const;
  bool AddTransactionsOption() const;
  bool KeepCrLfOption() const;
  TDCTable* MappedTable(const TDC_Result& DR) const;
  void AddNote(const std::string& Text, bool Warning = false);
  /// Adds "-- " and Text to the script as one line: a name or message in Text, whatever it
  /// holds, can end no line and start no client command (VisibleText).
  void AddComment(const std::string& Text);
  void AddAlertLine(const std::string& Text, TErrorState Level);
  /// The target schema's server and database names.
  std::string TargetServer() const;
  std::string TargetDatabase() const;
  /// The length of the pending lines as one text (CR LF between lines), counted without
  /// joining them.
  int64_t PendingTextSize();
  /// Appends a statement's add-on text (CR LF before it when there is some already).
  void AppendAddOn(std::string Text);
  bool WriteAndClearScript();
  /// Further parts of a long value waiting for DescribeLargeValueParts.
  std::vector<std::string> FLargeData;
  std::string FIsNull_Stmt;
  std::string FLineTerm;
  bool FDoAsExec = false;
  bool CloseOptionScript = false;
  int64_t FCurrentScriptItem = 0;
  int64_t FCurrentScriptItemTotal = 0;
  int64_t FInProcScriptSz = 0;
  std::string AddOnText;
  TStringList FTranPreScript;
  TStringList FTranPostScript;
  DCValue::TServerMode FServerMode = DCValue::smMySQL;
  /// The row whose statement is being built (for heads that look at its values).
  const TDCCellList* FCurrentRecord = nullptr;
  /// Which field of the row each mapped column reads, as the comparison stored them.
  const TFieldLayout& LayoutOf(const TDCTable& Table);
  /// The stored field of a mapped column that holds the value a script writes (the raw value
  /// after a compare-only one); -1 for a column without one.
  int WrittenField(const TDCTable& Table, int ColumnIndex);
  std::unique_ptr<TDC_Data> DData;

private:
  enum class TAction { taDelete, taUpdate, taInsert };
  void BuildScriptTableList();
  /// Sets Data's selection rule for the rows of DR's outcome of Action: the rows chosen for the
  /// script are then those Data.Selectable takes.
  static void ChooseRows(TDC_Data& Data, const TDC_Result& DR, TAction Action);
  /// Calls Visit(entry number, entry) for each entry of the action's outcome chain of Data, from
  /// its first entry along its links; false when an entry cannot be read.
  static bool WalkChain(TDC_Data& Data, TAction Action, const std::function<bool(int64_t, const TIndexData&)>& Visit);

  // ---- Rows that depend on rows the script leaves out (data_script_dependents.cpp) ----
  struct TDependents;
  /// Works out, before anything is written, which rows the script must leave out because a row
  /// they depend on through a foreign key of the target is left out: a child row whose parent
  /// row is not inserted (its table not scripted, the row not chosen) is not inserted either,
  /// and a parent row that a child row left in the target still refers to is not deleted.
  void PlanDependentRows();
  /// Whether the row at Entry of DR is left out for a row it depends on; a row that refers to a
  /// row whose statement failed earlier in the run is left out here too.
  bool DependentLeftOut(const TDC_Result& DR, TAction Action, int64_t Entry, const TDCCellList& Record);
  /// A row of DR whose statement could not be written: the rows that depend on it follow it.
  void RowNotScripted(const TDC_Result& DR, TAction Action, const TDCCellList& Record);
  /// Names, in the alerts, every row left out for the rows it depends on.
  void ReportDependentRows();
  /// The tables the script leaves out whole, each with why ("is not scripted").
  std::vector<std::pair<TDC_Result*, std::string>> FLeftOutTables;
  std::shared_ptr<TDependents> FDependents;
  bool CreateScriptStream();
  /// Puts a kept script in place (or drops it); false with FWriteError when the file could not
  /// be finished.
  bool CloseStream(bool Keep);
  bool ScriptAction(TDC_Result& DR, TAction Action);
  bool RowLoop(TDC_Result& DR, TAction Action);
  /// Which rows of an update a pass of RowLoop writes: all of them, or for a table whose rows
  /// move (MovesRowForUpdate), first the deletes of the moving rows, then the others' updates,
  /// then the inserts of the moving rows.
  enum class TUpdatePass { upAll, upMoveOut, upStay, upMoveIn };
  bool RowPass(TDC_Result& DR, TAction Action, TUpdatePass Pass, int64_t& RowsInBlock, int64_t& Scripted);
  /// The entries of the rows the update's first pass took out, to go in again at its end.
  std::set<int64_t> FMovedRows;
  void AppendPreScripts();
  bool Cancelled() const { return CancelScript(); }

  /// One object to drop or disable before the rows, or to create or enable after them.
  struct THeldItem {
    TBasicObject* Object = nullptr;
    TBaseObject* Parent = nullptr;
    TDescription Phase = TDescription::tdNone;
  };
  void AddHeldItem(std::vector<THeldItem>& Items, TBasicObject* Object, TBaseObject* Parent, TDescription Phase);
  /// Restores only what the hold phase wrote, so that nothing is created twice.
  void AddRestoreItem(TBasicObject* Object, TBaseObject* Parent, TDescription Phase);
  /// Has the script manager write the items into the script lines, ordered by kind (keys
  /// dropped before the indexes they need, created after them); an item the manager writes
  /// nothing for is refused with an alert.
  void WriteHeldItems(std::vector<THeldItem>& Items, bool IsDrop);
  bool RefuseHold(const TDC_Result& DR, const char* What);
  /// Takes out of a hold the indexes that a foreign key left in place rests on: the server
  /// would refuse their drop and the script would stop there.
  void KeepIndexesOfKeptKeys(std::vector<THeldItem>& Items);

  TDataCompareProject* FDataProject = nullptr;
  std::string FScriptFileName;
  /// The script being written, under a temporary name until it is complete.
  std::unique_ptr<platform::TSafeFile> FFile;
  int64_t FCurStreamSize = 0;
  bool FWriteFailed = false;
  /// Why the script file could not be made or written: the file and the system's reason.
  std::string FWriteError;
  /// The check of a T-SQL or Oracle script's lines as they are written: none may be one that
  /// sqlcmd or SQL*Plus runs as its own command (null for the other dialects).
  std::unique_ptr<TClientCommandScan> FClientScan;
  std::vector<TDC_Result*> FActiveResults;
  const TDCTable* FLayoutTable = nullptr;
  TFieldLayout FLayout;
  /// The target's row of the different pair being scripted, when the dialect finds it by it.
  TDCCellList FTargetRow;
  std::chrono::steady_clock::time_point FLastMessage{};
  std::vector<THeldItem> FHoldItems;
  std::vector<THeldItem> FRestoreItems;
  /// The foreign keys held, restored by the first result that asks for them.
  std::vector<TBasicObject*> FKList;
  /// What the hold phase wrote a drop or disable statement for.
  std::set<const TBasicObject*> FHeldObjects;
  /// The script manager's own alerts, merged into the notes and the alerts at the end.
  std::unique_ptr<TAlertList> FManagerAlerts;
};

} // namespace orv
