/*
 * Reads catalog results by column name and converts their texts to typed values. Each typed read
 * goes through Value, which finds the column with ColumnIndex, and a missing column or malformed
 * text ends in Fail, which throws. Lookups advance NextColumn in the shared result even though
 * they are const, so two threads must not read rows of one result at once.
 */
#include "model/postgres/pg_catalog_reader.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace orv {

int TPostgreSQLCatalogResult::ColumnIndex(std::string_view Name) const {
  // With columns oid, relname, relkind read in that order, each is found at the first comparison.
  // After relkind the hint is 3, past the end, so the next row's oid is searched for and sets the
  // hint to 1.
  if (NextColumn >= ColumnNames.size() || ColumnNames[NextColumn] != Name) {
    const auto found = std::find(ColumnNames.begin(), ColumnNames.end(), Name);
    if (found == ColumnNames.end())
      return -1;
    NextColumn = static_cast<size_t>(found - ColumnNames.begin());
  }
  return static_cast<int>(NextColumn++);
}

void TPostgreSQLCatalogReader::Stream(const std::string& Statement,
                                      const TPostgreSQLParameters& Parameters,
                                      const TPostgreSQLRowSink& Sink) {
  // The result must outlive the loop, since each row object refers to it and holds no copy.
  const TPostgreSQLCatalogResult result = Run(Statement, Parameters);
  for (size_t row_idx = 0; row_idx < result.Rows.size(); ++row_idx)
    Sink(TPostgreSQLResultRow(result, row_idx));
}

void TPostgreSQLResultRow::Fail(std::string_view Column, std::string_view What) const {
  throw EPostgreSQLCatalogRow("PostgreSQL catalog row " + std::to_string(FRowNumber) +
                              ": column \"" + std::string(Column) + "\" " + std::string(What));
}

const std::optional<std::string>& TPostgreSQLResultRow::Value(std::string_view Column) const {
  const int column_idx = FResult.ColumnIndex(Column);
  if (column_idx < 0)
    Fail(Column, "is not in the result");
  // A row index out of range throws std::out_of_range here, not EPostgreSQLCatalogRow.
  const auto& row = FResult.Rows.at(FRowIndex);
  if (static_cast<size_t>(column_idx) >= row.size())
    Fail(Column, "is missing from the row");
  return row[column_idx];
}

std::string TPostgreSQLResultRow::Text(std::string_view Column) const {
  return Value(Column).value_or(std::string());
}

template <class T> static bool ParseWhole(const std::string& Text, T& Out) {
  const char* end = Text.data() + Text.size();
  auto [ptr, ec] = std::from_chars(Text.data(), end, Out);
  // The whole text must be consumed: "12a" stops early, an empty text has no digits and
  // "2147483648" overflows an int32_t, so all three fail.
  return ec == std::errc() && ptr == end;
}

uint64_t TPostgreSQLResultRow::Oid(std::string_view Column) const {
  const auto& value = Value(Column);
  uint64_t oid = 0;
  // NULL skips the parse and leaves 0; an empty text that is not NULL is an error.
  if (value && !ParseWhole(*value, oid))
    Fail(Column, "holds \"" + *value + "\", not an object identifier");
  return oid;
}

int32_t TPostgreSQLResultRow::Int32(std::string_view Column) const {
  const auto& value = Value(Column);
  int32_t number = 0;
  if (value && !ParseWhole(*value, number))
    Fail(Column, "holds \"" + *value + "\", not a 32-bit integer");
  return number;
}

int64_t TPostgreSQLResultRow::Int64(std::string_view Column) const {
  const auto& value = Value(Column);
  int64_t number = 0;
  if (value && !ParseWhole(*value, number))
    Fail(Column, "holds \"" + *value + "\", not a 64-bit integer");
  return number;
}

bool TPostgreSQLResultRow::Bool(std::string_view Column) const {
  const auto& value = Value(Column);
  if (!value)
    return false;
  if (*value == "t" || *value == "true")
    return true;
  if (*value == "f" || *value == "false")
    return false;
  // Fail never returns, so no value is needed after it.
  Fail(Column, "holds \"" + *value + "\", not a Boolean");
}

char TPostgreSQLResultRow::Code(std::string_view Column) const {
  const auto& value = Value(Column);
  if (!value || value->empty())
    return '\0';
  // The size counts bytes, so a single character that takes several bytes in UTF-8 is refused too.
  if (value->size() != 1)
    Fail(Column, "holds \"" + *value + "\", not a one-character code");
  return (*value)[0];
}

} // namespace orv
