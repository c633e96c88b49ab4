#include "db/db_query.h"

#include "db/db_connection.h"
#include "db/db_error.h"
#include "db/value_text.h"

#include "core/diagnostics.h"
#include "core/text_compare.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace orv::db {

TDbQuery::TDbQuery(TDbConnection& Connection) : FConnection(Connection) {}

// Derived destructors close their own results; by now only the line is left to give back.
TDbQuery::~TDbQuery() { FConnection.ReleaseLine(this); }

void TDbQuery::SetSQL(std::string Sql) {
  Close();
  FSql = std::move(Sql);
}

void TDbQuery::SetParam(std::size_t Index, TDbValue Value) {
  if (FParams.size() <= Index)
    FParams.resize(Index + 1);
  FParams[Index] = std::move(Value);
}

void TDbQuery::FinishResult() noexcept {
  if (!FStreaming)
    return;
  FStreaming = false;
  DoClose();
  FConnection.ReleaseLine(this);
}

bool TDbQuery::FetchRow() {
  if (!FStreaming) {
    if (!FBuffered.empty()) {
      FRow = std::move(FBuffered.front());
      FBuffered.pop_front();
      return true;
    }
    if (FBufferedError) {
      const std::exception_ptr error = FBufferedError;
      FBufferedError = nullptr;
      std::rethrow_exception(error);
    }
    return false;
  }
  try {
    if (DoFetch(FRow))
      return true;
  } catch (...) {
    // Whatever the driver raised goes on unchanged; the connection's line is freed first, or
    // no other statement could run on it.
    FinishResult();
    throw;
  }
  FinishResult();
  return false;
}

void TDbQuery::StartStatement() {
  Close();
  if (!FConnection.Connected())
    throw EDbError(TDbErrorInfo{.Message = "not connected",
                                .Server = FConnection.ServerName(),
                                .Statement = TruncateStatement(FSql)});
  FConnection.ClaimLine(this);
  FStreaming = true;
  try {
    DoOpen();
  } catch (...) {
    // As in FetchRow: the driver's exception goes on once the line is freed.
    FinishResult();
    FFields.clear();
    throw;
  }
  FActive = true;
  FRowsAffected = -1;
}

void TDbQuery::Open() {
  StartStatement();
  try {
    FEof = !FetchRow();
  } catch (...) {
    // The first row's failure goes on unchanged; the query is left closed, not half open.
    Close();
    throw;
  }
}

void TDbQuery::OpenForFields() {
  if (!OpenHoldsFirstRow()) {
    Open();
    return;
  }
  StartStatement();
  // The row stays the driver's: a probe reads the fields alone.
  FEof = true;
}

bool TDbQuery::Next() {
  if (!FActive || FEof)
    return false;
  FEof = !FetchRow();
  return !FEof;
}

static void ViewsOf(const TDbRow& Row, TDbRowView& Cells) {
  Cells.resize(Row.size());
  for (std::size_t k = 0; k < Row.size(); ++k)
    Cells[k] = {Row[k].Null, Row[k].Data};
}

bool TDbQuery::DoFetchView(TDbRowView& Cells, TDbRow& Scratch) {
  if (!DoFetch(Scratch))
    return false;
  ViewsOf(Scratch, Cells);
  return true;
}

bool TDbQuery::NextView(TDbRowView& Cells) {
  if (!FActive || FEof)
    return false;
  if (!FStreaming) {
    // Rows read ahead for another statement are in memory already.
    FEof = !FetchRow();
    if (!FEof)
      ViewsOf(FRow, Cells);
    return !FEof;
  }
  // The row is the driver's now: the kept one would read as the current row.
  FRow.clear();
  bool fetched = false;
  try {
    fetched = DoFetchView(Cells, FViewScratch);
  } catch (...) {
    // As in FetchRow: the driver's exception goes on once the line is freed.
    FinishResult();
    throw;
  }
  if (!fetched) {
    FinishResult();
    FEof = true;
  }
  return fetched;
}

void TDbQuery::Close() noexcept {
  FinishResult();
  FBuffered.clear();
  FBufferedError = nullptr;
  FRow.clear();
  FFields.clear();
  FActive = false;
  FEof = true;
}

void TDbQuery::Detach() {
  if (!FStreaming)
    return;
  // Rows go to the buffer after the current one, which the caller may still be reading.
  try {
    TDbRow row;
    while (DoFetch(row))
      FBuffered.push_back(std::move(row));
  } catch (...) {
    // Whatever the driver raised, of any type: kept, not swallowed, as the statement that needs
    // the line must not fail for this one's rows; the Next() that reaches it throws it.
    FBufferedError = std::current_exception();
  }
  FStreaming = false;
  DoClose();
}

void TDbQuery::Abandon() noexcept {
  if (!FStreaming)
    return;
  FStreaming = false;
  DoClose();
  try {
    FBufferedError = std::make_exception_ptr(
        EDbError(TDbErrorInfo{.Message = "the connection was closed while rows were left to read",
                              .Server = FConnection.ServerName(),
                              .Statement = TruncateStatement(FSql)}));
  } catch (const std::exception&) {
    // Only the error could not be made (no memory for its text), and Abandon runs where
    // nothing may throw: the reason is kept as a diagnostic.
    AddCaughtDiagnostic("db", "The error of a query closed with rows left to read was lost");
  }
}

std::int64_t TDbQuery::ExecSQL() {
  Close();
  if (!FConnection.Connected())
    throw EDbError(TDbErrorInfo{.Message = "not connected",
                                .Server = FConnection.ServerName(),
                                .Statement = TruncateStatement(FSql)});
  FConnection.ClaimLine(nullptr);
  FRowsAffected = DoExecSQL();
  return FRowsAffected;
}

const TFieldDef& TDbQuery::FieldDef(int Index) const {
  if (Index < 0 || Index >= FieldCount())
    throw EDbError(fmt::format("field index {} is out of range: the result has {} fields", Index,
                               FieldCount()));
  return FFields[static_cast<std::size_t>(Index)];
}

int TDbQuery::FindField(std::string_view Name) const {
  for (std::size_t i = 0; i < FFields.size(); ++i)
    if (SameText(FFields[i].Name, Name))
      return static_cast<int>(i);
  return -1;
}

const TDbRow& TDbQuery::CurrentRow() const {
  if (Eof())
    throw EDbError(TDbErrorInfo{.Message = "no current row",
                                .Statement = TruncateStatement(FSql)});
  return FRow;
}

const TDbCell& TDbQuery::CellAt(int Index) const {
  FieldDef(Index);
  const TDbRow& row = CurrentRow();
  return row.at(static_cast<std::size_t>(Index));
}

void TDbQuery::ThrowConversion(int Index, const char* Wanted) const {
  const TDbCell& cell = CellAt(Index);
  const std::string value = cell.Null ? "null" : "\"" + TruncateStatement(cell.Data) + "\"";
  throw EDbError(TDbErrorInfo{
      .Message = fmt::format("field \"{}\": {} is not {}", FFields[Index].Name, value, Wanted),
      .Statement = TruncateStatement(FSql)});
}

bool TDbQuery::IsNull(int Index) const { return CellAt(Index).Null; }

std::string TDbQuery::AsString(int Index) const { return CellAt(Index).Data; }

std::int64_t TDbQuery::AsInt64(int Index) const {
  const TDbCell& cell = CellAt(Index);
  if (cell.Null)
    ThrowConversion(Index, "an integer");
  if (const std::optional<std::int64_t> value = ParseInt64Text(cell.Data))
    return *value;
  if (FFields[Index].DataType == TFieldType::ftBoolean)
    if (const std::optional<bool> flag = ParseBooleanText(cell.Data))
      return *flag ? 1 : 0;
  // Exact and floating numerics round, as an integer read of a float column always has.
  if (const std::optional<double> number = ParseFloatText(cell.Data))
    if (std::isfinite(*number) && std::fabs(*number) < 9.2e18)
      return std::llround(*number);
  ThrowConversion(Index, "an integer");
}

std::int32_t TDbQuery::AsInteger(int Index) const {
  const std::int64_t value = AsInt64(Index);
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    ThrowConversion(Index, "a 32-bit integer");
  return static_cast<std::int32_t>(value);
}

double TDbQuery::AsFloat(int Index) const {
  const TDbCell& cell = CellAt(Index);
  if (!cell.Null)
    if (const std::optional<double> value = ParseFloatText(cell.Data))
      return *value;
  ThrowConversion(Index, "a number");
}

bool TDbQuery::AsBoolean(int Index) const {
  const TDbCell& cell = CellAt(Index);
  if (!cell.Null)
    if (const std::optional<bool> value = ParseBooleanText(cell.Data))
      return *value;
  ThrowConversion(Index, "a Boolean");
}

TDateTime TDbQuery::AsDateTime(int Index) const {
  const TDbCell& cell = CellAt(Index);
  if (!cell.Null) {
    if (const std::optional<TDateTime> value = ParseDateTimeText(cell.Data))
      return *value;
    if (const std::optional<double> days = ParseFloatText(cell.Data))
      if (std::isfinite(*days))
        return *days;
  }
  ThrowConversion(Index, "a date or time");
}

TDbBytes TDbQuery::AsBytes(int Index) const {
  const TDbCell& cell = CellAt(Index);
  return TDbBytes(cell.Data.begin(), cell.Data.end());
}

} // namespace orv::db
