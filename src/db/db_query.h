#pragma once
// TDbQuery: a forward-only, read-only cursor over one statement's rows, with typed parameters.

#include "core/rtti.h"
#include "db/db_value.h"
#include "db/field_type.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace orv::db {

class TDbConnection;

/// One value of the current row as the driver delivered it: text in UTF-8, bytes for binary
/// columns, Booleans as "true"/"false" (MySQL: the stored number).
struct TDbCell {
  bool Null = true;
  std::string Data;
  bool operator==(const TDbCell&) const = default;
};
using TDbRow = std::vector<TDbCell>;
/// One value of a row read without copying it out of the driver: valid until the query moves
/// again, or another statement runs on the connection.
struct TDbCellView {
  bool Null = true;
  std::string_view Data;
};
using TDbRowView = std::vector<TDbCellView>;

/// A statement on a connection. "?" in the text stands for the next parameter. Rows are read one
/// at a time from the server; only the current row is held, so a result of any size reads in
/// constant memory. The connection must outlive its queries.
///
/// A connection carries one statement at a time. When another statement starts while this query
/// still has rows to read, the rest of this result is read into memory first, so both go on.
class TDbQuery {
public:
  virtual ~TDbQuery();
  TDbQuery(const TDbQuery&) = delete;
  TDbQuery& operator=(const TDbQuery&) = delete;

  /// Replaces the statement; closes the query when it is active. Parameters are kept.
  void SetSQL(std::string Sql);
  const std::string& SQL() const { return FSql; }

  void AddParam(TDbValue Value) { FParams.push_back(std::move(Value)); }
  /// Sets parameter Index (from 0), adding nulls before it when the list is shorter.
  void SetParam(std::size_t Index, TDbValue Value);
  void ClearParams() { FParams.clear(); }
  const std::vector<TDbValue>& Params() const { return FParams; }

  /// Runs the statement and moves to the first row; Eof() when there is none. Closes first when
  /// active. Throws EDbError when the connection is closed or the statement fails.
  void Open();
  /// Open for the statement's fields alone (a probe of a one-row query): as Open, but where the
  /// driver holds the first row already (PostgreSQL) it is not copied out; Eof() is true, and
  /// no row can be read. The first row's failure is thrown as Open throws it.
  void OpenForFields();
  /// Moves to the next row; false (and Eof()) after the last. Throws EDbError when reading fails.
  bool Next();
  /// True when there is no current row: after the last row, or when not active.
  bool Eof() const { return !FActive || FEof; }
  /// Ends the result; unread rows are discarded. Nothing happens when not active. Cannot fail,
  /// so clean-up after an error needs no guard of its own.
  void Close() noexcept;
  bool Active() const { return FActive; }

  /// Runs a statement that returns no rows (any rows it returns are discarded) and returns the
  /// number of rows it changed, also kept in RowsAffected(). Closes the query first.
  std::int64_t ExecSQL();
  /// Rows changed by the last ExecSQL, -1 when the server did not say.
  std::int64_t RowsAffected() const { return FRowsAffected; }

  int FieldCount() const { return static_cast<int>(FFields.size()); }
  /// Throws EDbError for an index outside 0 .. FieldCount() - 1.
  const TFieldDef& FieldDef(int Index) const;
  const std::vector<TFieldDef>& FieldDefs() const { return FFields; }
  /// The index of the field named Name, case ignored; -1 when there is none.
  int FindField(std::string_view Name) const;

  // Values of the current row. Each throws EDbError when there is no current row or Index is
  // out of range; the typed ones also when the value is null or does not convert.
  bool IsNull(int Index) const;
  /// The value's text; empty for null.
  std::string AsString(int Index) const;
  std::int32_t AsInteger(int Index) const;
  std::int64_t AsInt64(int Index) const;
  double AsFloat(int Index) const;
  bool AsBoolean(int Index) const;
  TDateTime AsDateTime(int Index) const;
  TDbBytes AsBytes(int Index) const;

  /// The current row as the driver delivered it.
  const TDbRow& CurrentRow() const;
  /// Moves to the next row like Next(), and gives its values in Cells as views into the
  /// driver's own buffers where the driver has them, so that a long result costs no copy of
  /// each value. The row is not kept: CurrentRow() and the typed readers have no row after it.
  /// False (and Eof()) after the last row; throws EDbError when reading fails.
  bool NextView(TDbRowView& Cells);

  /// MySQL and MariaDB store zero dates ("0000-00-00", "0000-00-00 00:00:00"), which are no
  /// date: by default they read as null. On, they read as their text (AsDateTime still refuses
  /// them), for callers that must keep every stored value as it is. Takes effect at Open().
  void SetZeroDatesAsText(bool On) { FZeroDatesAsText = On; }
  bool ZeroDatesAsText() const { return FZeroDatesAsText; }
  TDbConnection& Connection() const { return FConnection; }

  /// Reads the unread rest of the result into memory and frees the connection for another
  /// statement. A read error is kept and thrown by the Next() that reaches it. Called by the
  /// connection; harmless when nothing is left to read.
  void Detach();
  /// Gives up the unread rest of the result because the connection is closing; the next Next()
  /// that needs it throws EDbError.
  void Abandon() noexcept;

protected:
  explicit TDbQuery(TDbConnection& Connection);

  /// Sends SQL() with Params() and sets FFields. Rows come from DoFetch.
  virtual void DoOpen() = 0;
  /// Reads the next row into Row; false when the result has no more rows.
  virtual bool DoFetch(TDbRow& Row) = 0;
  /// Reads the next row as views into Cells (see NextView); by default through DoFetch into
  /// Scratch, which the views then show.
  virtual bool DoFetchView(TDbRowView& Cells, TDbRow& Scratch);
  /// Frees what the open result holds on the connection; must not throw.
  virtual void DoClose() noexcept = 0;
  /// Whether DoOpen has already had the first row from the server (and its failure), so that
  /// OpenForFields need not fetch it.
  virtual bool OpenHoldsFirstRow() const { return false; }
  /// Runs SQL() with Params() as a statement without rows; returns rows changed or -1.
  virtual std::int64_t DoExecSQL() = 0;

  std::vector<TFieldDef> FFields;

private:
  /// Open up to the first row: the statement runs and its fields are described.
  void StartStatement();
  const TDbCell& CellAt(int Index) const;
  [[noreturn]] void ThrowConversion(int Index, const char* Wanted) const;
  void FinishResult() noexcept;
  bool FetchRow();

  TDbConnection& FConnection;
  std::string FSql;
  std::vector<TDbValue> FParams;
  TDbRow FRow;
  TDbRow FViewScratch;
  bool FActive = false;
  bool FEof = true;
  // The result still holds the connection's line.
  bool FStreaming = false;
  std::deque<TDbRow> FBuffered;
  std::exception_ptr FBufferedError;
  std::int64_t FRowsAffected = -1;
  bool FZeroDatesAsText = false;
};

} // namespace orv::db
