#pragma once
// Where the rows of a data comparison's detail page come from: per table, the data column
// names, which columns hold a difference, and the rows in display order with their kind, side
// and cell texts. The default source reads the table's result files.

#include <memory>
#include <string>
#include <vector>

namespace orv {

class TDataCompareProject;
class TDC_Result;

/// One displayed row: Kind 0 identical, 1 only in the source, 2 only in the target, 3 the
/// source row of a different pair, 4 its target row.
struct TDataRow {
  int Kind = 0;
  /// "A" source, "B" target, or empty.
  std::string Side;
  /// The data columns' texts as displayed.
  std::vector<std::string> Cells;
};

class TDataRowSource {
public:
  virtual ~TDataRowSource() = default;
  virtual const std::vector<std::string>& ColumnNames() const = 0;
  /// Whether data column Index holds at least one difference in this table.
  virtual bool ColumnHasDiff(size_t Index) const = 0;
  /// The next row; false after the last.
  virtual bool Next(TDataRow& Row) = 0;
};

struct TDataRowSourceFactory {
  virtual ~TDataRowSourceFactory() = default;
  /// The rows of one table; nil with Error when they cannot be read.
  virtual std::unique_ptr<TDataRowSource> Open(const TDataCompareProject& Project, const TDC_Result& Result,
                                               std::string& Error) const = 0;
};

/// The rows of the table's result files (its Filename), column names from the target data
/// schema's table of that name (else "Column n").
std::shared_ptr<const TDataRowSourceFactory> ResultFileRowSources();

} // namespace orv
