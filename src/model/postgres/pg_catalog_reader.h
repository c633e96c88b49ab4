#pragma once
// The seam through which the PostgreSQL catalog queries are run, and the typed reading of one
// result row as the server sent it (text values, NULL as no value).

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace orv {

/// The rows of one catalog statement: column names and, per row, one nullable text per column.
struct TPostgreSQLCatalogResult {
  std::vector<std::string> ColumnNames;
  std::vector<std::vector<std::optional<std::string>>> Rows;

  /// The position of a result column, or -1.
  int ColumnIndex(std::string_view Name) const;

  /// Where the next lookup looks first: rows are read column by column in the order the
  /// statement selects them, so the column after the last one found is almost always the one.
  mutable size_t NextColumn = 0;
};

using TPostgreSQLParameters = std::vector<std::optional<std::string>>;

class TPostgreSQLResultRow;
/// Takes one row of a streamed statement; the row is valid during the call only.
using TPostgreSQLRowSink = std::function<void(const TPostgreSQLResultRow&)>;

/// Runs catalog statements; the loader implements it on the database layer, tests on libpq.
class TPostgreSQLCatalogReader {
public:
  virtual ~TPostgreSQLCatalogReader() = default;
  /// Runs Statement with its positional parameters ($1, $2, ...) bound as texts and returns every
  /// row; throws when the server refuses the statement.
  virtual TPostgreSQLCatalogResult Run(const std::string& Statement,
                                       const TPostgreSQLParameters& Parameters) = 0;
  /// Runs Statement and hands each row to Sink in the server's order. A reader that can read
  /// rows as they arrive does so, so that a catalog of any size is never held as text; this
  /// default hands on the rows of Run. What Sink throws ends the statement and propagates.
  virtual void Stream(const std::string& Statement, const TPostgreSQLParameters& Parameters,
                      const TPostgreSQLRowSink& Sink);
};

/// A catalog row whose value is missing or not of the type its column promises.
class EPostgreSQLCatalogRow : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// One row of a result, read by column name. A NULL reads as the empty text, 0 or false (the
/// queries coalesce wherever a value may be missing); a column the result lacks, or a value that
/// is not of the column's type, throws EPostgreSQLCatalogRow naming the column.
class TPostgreSQLResultRow {
public:
  TPostgreSQLResultRow(const TPostgreSQLCatalogResult& Result, size_t RowIndex)
      : FResult(Result), FRowIndex(RowIndex), FRowNumber(RowIndex + 1) {}
  /// Row RowIndex of Result, named as row RowNumber (from 1) of its statement in messages: a
  /// streaming reader holds one row at a time.
  TPostgreSQLResultRow(const TPostgreSQLCatalogResult& Result, size_t RowIndex, size_t RowNumber)
      : FResult(Result), FRowIndex(RowIndex), FRowNumber(RowNumber) {}

  std::string Text(std::string_view Column) const;
  uint64_t Oid(std::string_view Column) const;
  int32_t Int32(std::string_view Column) const;
  int64_t Int64(std::string_view Column) const;
  bool Bool(std::string_view Column) const;
  /// A one-character catalog code; the empty text (the server's zero code) reads as '\0'.
  char Code(std::string_view Column) const;

private:
  const std::optional<std::string>& Value(std::string_view Column) const;
  [[noreturn]] void Fail(std::string_view Column, std::string_view What) const;

  const TPostgreSQLCatalogResult& FResult;
  size_t FRowIndex;
  size_t FRowNumber;
};

/// A catalog code for messages: the character itself, the empty text for the zero code.
inline std::string CodeText(char Code) { return Code == '\0' ? std::string() : std::string(1, Code); }

/// Gathers the records of a statement in pieces and joins them once at the end: a list that
/// grows by doubling would move every record of a large catalog again and again.
template <class T> class TCatalogRowCollector {
public:
  void Add(T&& Record) {
    if (FPieces.empty() || FPieces.back().size() == FPieces.back().capacity()) {
      FPieces.emplace_back();
      FPieces.back().reserve(std::clamp<size_t>(FCount, kFirstPiece, kLargestPiece));
    }
    FPieces.back().push_back(std::move(Record));
    ++FCount;
  }
  /// Every record in the order added; the collector is empty afterwards.
  std::vector<T> Take() {
    std::vector<T> all;
    if (FPieces.size() == 1) {
      all = std::move(FPieces.front());
    } else {
      all.reserve(FCount);
      for (std::vector<T>& piece : FPieces) {
        std::move(piece.begin(), piece.end(), std::back_inserter(all));
        std::vector<T>().swap(piece);
      }
    }
    FPieces.clear();
    FCount = 0;
    return all;
  }

private:
  static constexpr size_t kFirstPiece = 16;
  static constexpr size_t kLargestPiece = 4096;
  std::vector<std::vector<T>> FPieces;
  size_t FCount = 0;
};

/// Runs Query without parameters and reads every row with FromRow as it streams in, in the
/// server's order.
template <class TFromRow>
auto ReadCatalogRows(TPostgreSQLCatalogReader& Reader, const std::string& Query, TFromRow FromRow)
    -> std::vector<std::invoke_result_t<TFromRow&, const TPostgreSQLResultRow&>> {
  TCatalogRowCollector<std::invoke_result_t<TFromRow&, const TPostgreSQLResultRow&>> rows;
  Reader.Stream(Query, {}, [&](const TPostgreSQLResultRow& Row) { rows.Add(FromRow(Row)); });
  return rows.Take();
}

} // namespace orv
