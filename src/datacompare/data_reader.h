#pragma once
// TBaseDataReader: one side of a data comparison. For each mapped table it opens the table's
// rows in ascending key order and hands the engine one row at a time as field records. The
// dialect readers derive from it; a memory reader serves tests and benchmarks.

#include "datacompare/result_file.h"

#include "core/core_types.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orv {

class TAlertList;
class TBaseConnection;
class TDCTable;
class TDC_Result;
class TOptions;
class TBaseDataCompareOptions;
namespace db {
struct TDialectTraits;
}

/// The dialect of the other side, for cross-dialect value rules.
enum class TCvtTo { cvtNone, cvtSQLSvr, cvtMySQL, cvtOracle };

class TBaseDataReader {
public:
  TBaseDataReader() = default;
  virtual ~TBaseDataReader() = default;
  TBaseDataReader(const TBaseDataReader&) = delete;
  TBaseDataReader& operator=(const TBaseDataReader&) = delete;

  /// The dialect row of the server the reader reads, by which the comparison rules tell the
  /// sides apart.
  virtual const db::TDialectTraits& Dialect() const = 0;
  /// Connects and checks the server; a failure is an esFatal alert and false.
  virtual bool ValidateConnection() { return true; }
  /// Starts Table: the base records it and resets the counts; dialect readers open the
  /// ordered query and make one field record per result field. False with an alert (and
  /// ErrorState esFatal) when the rows cannot be read.
  virtual bool Prepare(TDCTable& Table);
  /// Prepare in two steps, which the engine takes on both sides at once, both probes ending
  /// before either side goes on. Probe checks Table (a SQL reader runs a one-row query and
  /// marks the columns its side lacks as lost on that side); by default it is the whole of
  /// Prepare. OpenProbed opens the rows of a table probed well; by default nothing is left.
  virtual bool Probe(TDCTable& Table) { return Prepare(Table); }
  virtual bool OpenProbed() { return true; }
  virtual bool Close() { return false; }
  /// True when there is no open query or it is at its end.
  virtual bool GetEOF() const = 0;
  /// Moves to the next row. A failed move is an esBad alert (once per table when the result
  /// says so) and false: the table cannot go on.
  bool Next();
  /// Loads the current row into RecData; returns the row's stored length (8 + value bytes per
  /// field). A failure sets ErrorState esFatal.
  virtual int64_t FillRecData() = 0;
  /// FillRecData for a caller that has no use for the length, which a reader then need not
  /// work out for every row.
  virtual void LoadRecData() { FillRecData(); }
  /// Empties RecData.
  void ClearData();
  /// Ends the comparison (closes the connection); never fails.
  virtual void EndReader() {}
  /// Whether Row may follow the row whose key fields Previous holds, in the comparer's key
  /// order; it then keeps Row's key fields in Previous (empty before the first row).
  using TKeyOrderCheck = std::function<bool(const TLarchRow& Row, TLarchRow& Previous)>;
  /// Whether the reader checks the order of the rows itself as it reads them (on its own
  /// thread), with KeyOrderCheck; the engine then asks CurrentRowOutOfOrder instead.
  virtual bool ChecksKeyOrder() const { return false; }
  /// Whether the current row came out of key order, by KeyOrderCheck.
  virtual bool CurrentRowOutOfOrder() const { return false; }
  /// Whether this dialect compares values of ValType as text.
  virtual bool KnownStrTypes(uint8_t ValType) const;
  /// Whether, on this side as the target, the data script meets a row of the current table by
  /// all its values exactly (a table without any key or unique index): one of several rows
  /// that share the comparer's key can then be deleted alone, the others staying as they are.
  virtual bool RowsMetExactly() const { return false; }
  /// Adds an alert to DataAlerts and remembers it; returns 0.
  int ErrorResponse(const std::string& Msg, TErrorState State, int64_t CurRec);

  const TBaseDataCompareOptions* CompareOptions() const;
  bool MatchNullOption() const;
  bool RightTrimOption() const;

  bool IsTgt = false;
  TOptions* LoadOptions = nullptr;
  TLarchRow* RecData = nullptr;
  TAlertList* DataAlerts = nullptr;
  TBaseConnection* Connection = nullptr;
  std::string LastErrorMgr;
  /// The server's or driver's message of the last failed read, as it came.
  std::string LastReadError;
  bool TotalRowsAvail = false;
  int64_t CurTotalRows = 0;
  bool HasMySQL = false;
  TErrorState ErrorState = TErrorState::esNone;
  TCvtTo ConvertTo = TCvtTo::cvtNone;
  uint8_t AsSrcLoadType = 0;
  uint8_t AsTgtLoadType = 0;
  int64_t CurrentTableRow = 0;
  TDC_Result* CurrentResult = nullptr;
  /// Set by the engine for each table before Prepare; it must not change while rows are read.
  TKeyOrderCheck KeyOrderCheck;
  TDCTable* TableItem() const { return FTableItem; }
  const std::string& CurQuery() const { return FCurQuery; }

protected:
  /// The dialect's move to the next row; throws on failure.
  virtual void MoveNext() = 0;

  TDCTable* FTableItem = nullptr;
  std::string FCurQuery;
  bool FPrepared = false;
};

} // namespace orv
