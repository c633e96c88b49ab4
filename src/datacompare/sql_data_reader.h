#pragma once
// TSqlDataReader: the part of the dialect row readers that works on a connection of the query
// layer: the ordered SELECT of one side of a mapped table, the column check, the row total,
// and the rows streamed into stored fields, optionally by a thread of its own that fills a
// bounded queue so that both servers stream at once.

#include "datacompare/data_reader.h"
#include "datacompare/reader_values.h"

#include "db/connect_params.h"
#include "db/db_connection.h"
#include "db/dialect_traits.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace orv {

class TDCColumn;

/// Where a select item's own alias starts: the offset of the blank before its last AS when
/// only a name (plain, or quoted by [], "" or ``) follows that AS; npos for an item without one
/// (CAST(x AS int) names no field).
size_t SelectItemAliasAt(std::string_view Item);

class TSqlDataReader : public TBaseDataReader {
public:
  /// Reads through Connection, which is opened with Params when it is not open yet.
  TSqlDataReader(std::unique_ptr<db::TDbConnection> Connection, db::TDbConnectParams Params);
  ~TSqlDataReader() override;

  bool ValidateConnection() override;
  bool Prepare(TDCTable& Table) override;
  bool Probe(TDCTable& Table) override;
  bool OpenProbed() override;
  bool Close() override;
  bool GetEOF() const override { return FAtEnd; }
  int64_t FillRecData() override;
  void LoadRecData() override;
  void EndReader() override;
  bool ChecksKeyOrder() const override { return static_cast<bool>(KeyOrderCheck); }
  bool CurrentRowOutOfOrder() const override;

  /// The dialect's quoted identifier, by its dialect row (the closing quote doubled inside; an
  /// empty name or a NUL character throws EDbError).
  virtual std::string QuoteName(const std::string& Name) const = 0;
  /// Owner and name quoted and joined by "."; the name alone for an empty owner.
  virtual std::string QualifiedName(const std::string& Owner, const std::string& Name) const;
  /// The SELECT of the current table: the one-row probe or the full ordered query.
  virtual std::string BuildSelectSQL(bool ForColumnCheck) = 0;

  db::TDbConnection* DB() const { return FDB.get(); }
  /// Opens a new session the way the first one was opened (the side's own loader, with its TLS,
  /// time-outs and passwords), for a table that finds the session dropped by the server. Without
  /// it the reader opens its session again with the parameters it was made with.
  std::function<std::unique_ptr<db::TDbConnection>()> Reopen;
  /// Rows are read by a thread of their own into a bounded queue.
  bool Prefetch = true;

protected:
  // The side's view of a mapped column or table.
  std::string Col(const TDCColumn& Column) const;
  std::string Cvt(const TDCColumn& Column) const;
  void SetCvt(TDCColumn& Column, const std::string& Value) const;
  std::string BaseType(const TDCColumn& Column) const;
  std::string TypeText(const TDCColumn& Column) const;
  bool OC(const TDCColumn& Column) const;
  std::string TableName() const;
  std::string OwnerName() const;
  std::string Filter() const;
  bool IgnoreKeyCase() const;
  /// The alert for the table's row filter or an active column's conversion on this side when
  /// it is not one expression of the dialect (naming the side, the table and the reason);
  /// nullopt when both may go into the SELECT.
  std::optional<std::string> RefusedProjectText() const;

  /// "SELECT " Head, the select list, " FROM " the table (FromItem) and TableHint, the filter,
  /// the key order, and Tail; a table without a key is deselected and has no ORDER BY.
  std::string OrderedSelectSQL(const char* Head, const char* TableHint, const char* Tail);
  /// What the SELECT reads from: the table's qualified name.
  virtual std::string FromItem() const { return QualifiedName(OwnerName(), TableName()); }
  /// Learns what the dialect needs to know of the current table before its queries are built
  /// (run once per table, before the row total and the probe).
  virtual void ReadTableFacts() {}
  /// " ORDER BY " and the key order; empty, with the table deselected, for a table without a
  /// key (its rows cannot be merged).
  std::string OrderByClause();
  /// The select items of every compared mapped column not lost on this side, joined by ",":
  /// one field per column, or the compare value and the raw value when both sides compare
  /// through a conversion.
  std::string SelectList();
  /// Compared and not lost on this side. The reader never reads the other side's flag, which
  /// that side's reader may be writing meanwhile.
  bool ComparedHere(const TDCColumn& Column) const;
  /// The item of one active column without a conversion of its own.
  virtual std::string DefaultItem(TDCColumn& Column) = 0;
  /// The column's own conversion, or empty when its text counts as none.
  virtual std::string CustomConversion(const TDCColumn& Column) const;
  /// The ORDER BY list of the table's key: text keys by code point, NULLs first.
  std::string KeyOrderList() const;
  virtual std::string KeyOrderItem(const TDCColumn& Column) const = 0;
  /// Whether the comparer orders the key column's values by their text because the reader
  /// stores them as text (dates, times, network addresses, arrays, enums...), whose order on
  /// the server differs: the ORDER BY must then sort that text too. False before the probe has
  /// described the table's fields, and for a column compared through a conversion.
  bool KeyComparedAsText(const TDCColumn& Column) const;
  /// Whether the dialect's base type Base holds character data.
  virtual bool IsCharBase(const std::string& Base) const = 0;

  /// Statements run once after connecting (session settings).
  virtual std::vector<std::string> SessionStatements() const { return {}; }
  /// The alert when the side has no connection to open.
  virtual std::string NotConfiguredText() const;
  /// The alert when opening the connection (display name Name) threw Why.
  virtual std::string ConnectFailureText(const std::string& Name, const std::string& Why) const;
  /// Whether the blanks that pad a fixed-length character value are no part of it to the
  /// server, which then compares and orders such values without them: they are left out as
  /// the values are read, so that the comparer orders keys as the server does.
  virtual bool FixedCharPadIgnored() const { return false; }
  /// Whether RightTrimColumns trims variable-length text as well as fixed-length text.
  virtual bool RightTrimsVariableText() const { return true; }
  /// Whether each table is read inside a read-only transaction.
  virtual bool ReadOnlyTransactions() const { return false; }
  /// The catalog's or a count's row total; nullopt when it cannot be had.
  virtual std::optional<int64_t> EstimateRowCount() { return std::nullopt; }
  /// The check of the probe's columns; false when the table cannot be read.
  virtual bool CheckColumns(const db::TDbQuery& Probe);
  /// How a mapped column's name is matched against the probe's fields.
  enum class TColumnNameForm { AsStored, Unquoted };
  /// Each compared mapped column looked up among the probe's fields ("__LNum__" aliases
  /// included): a missing one is marked lost and reported; false when a key column is missing.
  bool CheckMappedColumns(const db::TDbQuery& Probe, TColumnNameForm NameForm);
  /// Whether the probe's field FieldName carries the column ColumnName: the same name, once a
  /// leading "__LNum__" (a number read as text) is taken off.
  virtual bool FieldIsColumn(const std::string& FieldName, const std::string& ColumnName) const;
  /// Told first when the probe or the full query cannot be opened: the alert naming the
  /// connection ("Cannot open query to …").
  virtual void ReportOpenFailure(const std::exception& Error);
  /// "Cannot open query to <connection>|<error>".
  std::string OpenFailureText(const std::exception& Error) const;
  /// The second line of the alert of a probe that cannot be opened.
  virtual std::string ProbeFailureDetail(const std::exception& Error) const { return Error.what(); }
  /// How a result field is stored.
  virtual TFieldPlan PlanField(const db::TFieldDef& Field) const = 0;
  /// A field's value as stored, from the driver's text (nothing for NULL).
  void StoreValue(size_t Index, bool Null, std::string_view Data, TLarchData& Field) const;
  /// Whether the full query's rows stream through a COPY of the connection (by the reading
  /// thread), the fields being described by the probe.
  virtual bool StreamsByCopy() const { return false; }
  virtual std::string CopyStatement(const std::string& Select) const { return Select; }
  /// One line of the COPY stream as the row's cells.
  virtual void ParseCopyLine(std::string_view Line, db::TDbRow& Cells) const { (void)Line, (void)Cells; }
  /// One line of the COPY stream stored as Row, with Cells to hold unescaped texts; by default
  /// through ParseCopyLine and the cells.
  virtual void ConvertCopyLine(std::string_view Line, db::TDbRow& Cells, TLarchRow& Row) const;
  /// ConvertCopyLine for a long line the reader holds in Line, whose storage a field may take
  /// (Line is then left empty); by default as any line.
  virtual void ConvertOwnedCopyLine(std::string& Line, db::TDbRow& Cells, TLarchRow& Row) const {
    ConvertCopyLine(Line, Cells, Row);
  }
  /// The field Index of Row from the driver's text, a value that does not convert being marked
  /// unreadable with the reason.
  void ConvertField(size_t Index, bool Null, std::string_view Data, TLarchRow& Row) const;
  /// ConvertField of a text field from Text, which the field keeps as its value where the
  /// plan stores the text as it comes (a long value then is never copied).
  void StoreOwnedText(size_t Index, std::string&& Text, TLarchRow& Row) const;

  void MoveNext() override;
  /// Runs a query of one value (a row total) with its parameters; nullopt without a row or for
  /// NULL.
  std::optional<int64_t> QueryCount(const std::string& Sql, std::vector<db::TDbValue> Params = {});
  void AlertBad(const std::string& Msg) { ErrorResponse(Msg, TErrorState::esBad, CurrentTableRow); }
  std::string SideWord() const { return IsTgt ? "Target" : "Source"; }

  std::unique_ptr<db::TDbConnection> FDB;
  db::TDbConnectParams FParams;
  std::unique_ptr<db::TDbQuery> FQuery;
  std::vector<TFieldPlan> FPlans;
  std::vector<std::string> FFieldNames;
  std::vector<db::TFieldDef> FProbeFields;
  bool FTrimText = false;
  bool FTrimFixed = false;

private:
  using TBatch = std::vector<TLarchRow>;
  void ConvertRow(const db::TDbRow& Cells, int64_t RowNumber, TLarchRow& Row) const;
  /// The cells of a row (stored or viewed) as the stored fields of Row.
  template <typename TCells> void ConvertCells(const TCells& Cells, TLarchRow& Row) const;
  bool ReadRow(TLarchRow& Row);
  void StartWorker();
  void StopWorker();
  void WorkerLoop();
  void CopyLoop();
  /// Hands a converted batch to the queue; false when the reader asks the thread to stop.
  bool PushBatch(TBatch& Batch, size_t& Used);
  /// Queues the last rows and ends the stream, with the failure that ended it, if any.
  void FinishBatches(TBatch& Batch, size_t Used, std::exception_ptr Error);
  void FinishTable();
  /// Checks the order of converted row RowNumber (from 1) against the row before it, keeping
  /// the number of the first row out of order.
  void CheckKeyOrder(const TLarchRow& Row, int64_t RowNumber, TLarchRow& Previous);

  TLarchRow FRow;
  /// The rows taken so far; FRow is row FRowsTaken.
  int64_t FRowsTaken = 0;
  /// The first row out of key order, -1 for none; written by the reading thread.
  std::atomic<int64_t> FDisorderAt{-1};
  /// The key fields of the last row checked, when the rows are read on this thread.
  TLarchRow FPreviousKey;
  bool FFilled = false;
  bool FAtEnd = true;
  bool FInTransaction = false;
  /// Both sides' probes of the table have ended: the lost marks of both are final.
  bool FBothProbed = false;
  int64_t FRowsRead = 0;
  // The queue of the reading thread, on cache lines of its own: the comparer's fields above and
  // its current batch below are read on every row, and would otherwise be fetched again each
  // time the reading thread takes the lock.
  std::thread FWorker;
  alignas(64) std::mutex FLock;
  std::condition_variable FChanged;
  std::deque<TBatch> FBatches;
  /// Spent batches handed back for the reading thread to fill again.
  std::vector<TBatch> FSpare;
  alignas(64) TBatch FCurrentBatch;
  size_t FBatchPos = 0;
  bool FWorkerDone = false;
  bool FStopWorker = false;
  bool FCopyMode = false;
  std::exception_ptr FWorkerError;
};

} // namespace orv
