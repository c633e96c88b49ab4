#pragma once
// TBaseDCEngine: one data comparison. For every selected mapped table it merges the two
// key-ordered row streams of its readers, classifies each row pair, counts the outcomes in the
// table's result and stores the rows the project keeps in the table's result files.

#include "datacompare/data_reader.h"
#include "datacompare/result_file.h"
#include "datacompare/value_text.h"

#include "core/core_types.h"

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orv {

class TAlertList;
class TBaseList;
class TDCColumn;
class TDCTable;
class TDC_Result;
class TDC_Tables;
class TOptions;
struct TRuleContext;

/// Progress and messages of a run: the text, the position and the total (-1 for none).
/// Returning true asks the run to stop.
using TDCProcessCallback = std::function<bool(const std::string& Text, int64_t Position, int64_t Total)>;

/// How two values of a column compare: in the comparer's key order, or the same; two NULLs are
/// the same by a rule of their own, and values compared only for equality may just differ.
enum class TValueOrder : int8_t { voLess, voSame, voGreater, voBothNull, voDiffers };

/// Where each mapped column's fields lie in the stored rows: active columns take one field,
/// a column whose conversions are both compare-only takes two (the compare value first).
struct TFieldLayout {
  /// Field position of each mapped column, -1 for a column that takes none.
  std::vector<int> FieldOf;
  int FieldCount = 0;
};
TFieldLayout MakeFieldLayout(const TDCTable& Table);

class TBaseDCEngine {
public:
  TBaseDCEngine();
  /// Deletes the result files of results that were never handed to a project.
  virtual ~TBaseDCEngine();
  TBaseDCEngine(const TBaseDCEngine&) = delete;
  TBaseDCEngine& operator=(const TBaseDCEngine&) = delete;

  void SetSrcReader(std::unique_ptr<TBaseDataReader> Reader);
  void SetTgtReader(std::unique_ptr<TBaseDataReader> Reader);
  TBaseDataReader* SrcReader() const { return FSrcReader.get(); }
  TBaseDataReader* TgtReader() const { return FTgtReader.get(); }
  /// The project's options; the engine reads them and never changes them.
  void SetLoadOptions(TOptions* Options);

  /// Runs the comparison; false when it failed or was stopped before the end of a table.
  bool Compare();
  /// The results; the caller takes them with ReleaseDataResults.
  TBaseList& DataResults() const { return *FDataResults; }
  std::unique_ptr<TBaseList> ReleaseDataResults();
  TAlertList& DataAlerts() const { return *FDataAlerts; }
  /// The selected tables as "state:owner.table", comma separated, in the map's order.
  std::string ActiveTables() const;
  /// Applies a list shaped as ActiveTables gives it: from the table being compared on, 3 skips
  /// a table not started (and ends the one in hand), 0 compares a skipped one again.
  void UpdateTables(const std::string& AStr);
  /// How the side's values are shown for the rules that compare texts: Oracle's own way, or
  /// the SQL Server way for every other dialect (and without a reader).
  DCValue::TServerMode SrcServerMode() const;
  DCValue::TServerMode TgtServerMode() const;

  TDC_Tables* MappedTables = nullptr;
  /// The temporary data folder of the run (a copy: the user's preferences stay as they are).
  std::filesystem::path TempFolder;
  /// Folders tried in this order when TempFolder is empty or missing.
  std::vector<std::filesystem::path> FallbackFolders;
  TErrorState ErrorState = TErrorState::esNone;
  std::atomic<bool> StopCompare{false};
  TDCProcessCallback OnProcess;
  bool StoreDiffData = true;
  bool StoreInSourceData = true;
  bool StoreInTargetData = true;
  bool StoreIdenticalData = true;
  bool SelectAll = true;
  bool SelectSource = true;
  bool SelectTarget = true;
  bool SelectDiff = true;
  /// Gives the numbers of result file names; a clock-seeded generator when empty.
  std::function<int()> DrawFileNumber;
  /// Free bytes of the temporary folder's volume; std::filesystem::space when empty.
  std::function<uint64_t(const std::filesystem::path&)> FreeSpace;
  /// Asked every fourth row while a table is merged, so that the machine does not sleep during
  /// a long comparison; nothing when empty.
  std::function<void()> KeepAwake;
  /// Milliseconds of a steady clock; replaceable for the progress tests.
  std::function<int64_t()> Ticks;
  const std::string& FatalErrorMsg() const { return FFatalErrorMsg; }

  // The comparison rules.
  /// The current pair's keys: roSameKey, roInSource (the source's key comes first, or the
  /// target has ended), roInTarget, or roFailed with an alert.
  virtual TRowOutcome CompareKeys(const TDCTable& Table);
  /// The current pair's compared fields: roIdentical, roDifferent, or roFailed with an alert.
  virtual TRowOutcome CompareFields(const TDCTable& Table);
  /// A key value comparison in key order (NULL first), or a field value comparison: voSame,
  /// voBothNull or voDiffers. ColumnIndex, the column's place in the current table's map, lets
  /// the per-table facts be used.
  TValueOrder CompareValues(const TLarchData& Source, const TLarchData& Target, bool IsKey,
                    const TDCColumn& Column, int ColumnIndex = -1) const;

protected:
  virtual bool CompareTable(TDCTable& Table);
  virtual void SetResultOptions();

private:
  void AddAlert(const std::string& Msg, TErrorState Type, int64_t Row);
  bool ReportProgress(const std::string& Msg, int64_t Position, int64_t Total, bool WithEstimate,
                      bool Forced);
  int SmoothMinutes(int Minutes);
  bool PrepareTempFolder();
  /// Runs Step on the source and the target reader at once; whether each succeeded. The
  /// target's alerts and column messages follow the source's, and are dropped when the source
  /// failed. A throw of either is rethrown once both have ended.
  std::pair<bool, bool> OnBothReaders(const std::function<bool(TBaseDataReader&)>& Step);
  /// Whether the temporary folder's volume has NeededBytes (at least 4 MiB) free; a fatal
  /// alert with both figures when not.
  bool EnoughSpace(uint64_t NeededBytes, const std::string& Table, int64_t Rows);
  /// The bytes the current table's result files will take by the readers' row estimates, when
  /// every row is stored; 0 when only differences are. Rows gets the rows counted.
  uint64_t EstimatedResultBytes(int64_t& Rows);
  bool CreateResultFiles(const TDCTable& Table);
  void StoreRow(TRowOutcome Outcome, uint8_t Side, const TLarchRow& Row);
  /// Writes the final header and closes the result files; false (alerted, the result marked
  /// incomplete) when the header or the files could not be finished.
  bool FinishResultFiles();
  void FailTable(const std::string& Why);
  /// Ends the merge of a table whose rows the comparer cannot follow, naming it and Why in an
  /// alert and in its result, which is not complete: the run goes on with the other tables and
  /// never reads as if the table agreed, though it has not failed.
  void LeaveOutUnmergedTable(const std::string& Why);
  /// Leaves out a table that cannot be compared, naming it and Why in an alert and in a result
  /// of its own that is not complete, so that the run never reads as if the table agreed while
  /// the other tables are compared and scripted. False when its result files cannot be made.
  bool LeaveOutTable(TDCTable& Table, int TableIndex, const std::string& Why);
  /// Whether Row may follow Previous in key order; keeps Row's key fields in Previous. Reads
  /// only the table's facts, so the readers' threads may call it while the merge runs.
  bool KeysAscend(const TDCTable& Table, const TLarchRow& Row, TLarchRow& Previous, bool Target) const;
  /// Whether Reader's current row Row breaks the key order: asked of a reader that checks it
  /// as it reads, else worked out here with Previous.
  bool OutOfKeyOrder(const TDCTable& Table, const TBaseDataReader& Reader, const TLarchRow& Row,
                     TLarchRow& Previous, bool Target) const;
  int CompareKeyRows(const TLarchRow& A, const TLarchRow& B, const TDCTable& Table, bool BothSource,
                     bool BothTarget) const;
  /// The current pair, which shares its key, with every further row of either side that
  /// shares it too, compared and stored (dc_key_group.cpp); the readers are left on the rows
  /// after them. False when a read failed (the table has then failed).
  bool CompareKeyGroup(TDCTable& Table);
  /// Whether a source and a target row hold the same values in every compared column, as
  /// CompareFields finds, without marking the fields that differ.
  bool RowsAlike(const TDCTable& Table, const TLarchRow& Source, const TLarchRow& Target) const;
  /// What the value rules of a row read: the readers, the options and the dialects' facts.
  TRuleContext RuleContext() const;

  /// The facts of the readers' dialects the rules ask per value, read once.
  void ReadReaderDialects();
  /// The first field of Row that the reader could not convert, or -1.
  static int UnreadableField(const TLarchRow& Row);
  bool IsKeyField(int Field) const;
  std::string FieldColumnName(const TDCTable& Table, int Field) const;
  /// Alerts a row left out for a value that cannot be read, naming its table, key and column.
  void LeaveOutRow(const TDCTable& Table, bool Source, bool Target, int SourceField, int TargetField);

  std::unique_ptr<TBaseDataReader> FSrcReader;
  DCValue::TServerMode FSrcMode = DCValue::smSQLServer;
  DCValue::TServerMode FTgtMode = DCValue::smSQLServer;
  bool FSqlServerMySQLPair = false;
  bool FOracleSide = false;
  bool FPostgresTarget = false;
  /// Each side is MariaDB (MySQL) or PostgreSQL.
  bool FMySQLOrPostgresSides = false;
  std::unique_ptr<TBaseDataReader> FTgtReader;
  TOptions* FLoadOptions = nullptr;
  std::unique_ptr<TBaseList> FDataResults;
  std::unique_ptr<TAlertList> FDataAlerts;
  std::unique_ptr<TResultFileWriter> FWriter;
  TFieldLayout FLayout;
  /// Per mapped column of the current table: both sides hold spatial values (compared by
  /// their numbers), worked out once per table rather than per value.
  std::vector<char> FSpatialColumns;
  /// Per mapped column: the target keeps the scale a number is written with (an unconstrained
  /// PostgreSQL numeric holds 2.50 and 2.500 apart), so equal numbers of other texts differ.
  std::vector<char> FKeepsScale;
  /// Per mapped column: both sides hold dates or times as MariaDB and PostgreSQL readers write
  /// them, compared in UTC with their fractions of a second trimmed.
  std::vector<char> FUtcTimes;
  /// The key columns of the current table with their column index and field, in key order.
  struct TKeyField {
    const TDCColumn* Column = nullptr;
    int ColumnIndex = -1;
    int Field = -1;
    /// Neither spatial nor a GUID on either side: two integer values of it compare as numbers.
    bool PlainInteger = false;
  };
  std::vector<TKeyField> FKeyFields;
  /// Per value type, whether the source's and the target's reader compare it as text: their
  /// answers, asked once per table instead of for every value.
  std::array<bool, 256> FSrcTextTypes{};
  std::array<bool, 256> FTgtTextTypes{};
  void PrepareColumnFacts(const TDCTable& Table);
  TDC_Result* FCurrentResult = nullptr;
  int FCurrentTableNum = 0;
  int FACount = 0;
  int FExpectedCount = 0;
  int64_t FCurrentTableRow = 0;
  bool FCancel = false;
  bool FTableFailed = false;
  std::string FFatalErrorMsg;
  /// The first table failure of the run, which then ends as failed.
  std::string FFirstFailure;
  std::string LastAlertText() const;
  int64_t FEventMsgTime = 0;
  int64_t FTotalEventMsgTime = 0;
  int64_t FLastEventRec = 0;
  bool FSentForTable = false;
  std::array<int, 30> FTimeTrack{};
  int FTimeTrackPos = -1;
  // The rows of the merge, which change on every row, come last: the facts above, which the
  // readers' threads read for every row whose key order they check, would otherwise share a
  // cache line with them and be fetched again after each row.
  TLarchRow FSrcRecData;
  TLarchRow FTgtRecData;
  // The key groups' rows (dc_key_group.cpp): the row each side read after the current one,
  // whether it is already the current row's successor in FSrcRecData / FTgtRecData, and the
  // further rows of a group, kept across pairs so that a pair costs no allocation.
  TLarchRow FSrcNext, FTgtNext;
  bool FSrcPeeked = false, FTgtPeeked = false;
  std::vector<TLarchRow> FGroupSources, FGroupTargets;
  TLarchRow FPrevSrcKey;
  TLarchRow FPrevTgtKey;
};

} // namespace orv
