#pragma once
// The data page's texts and rules without a window: the select text of a table or view (its
// name quoted by the dialect's rule), the row limit, the column sizing cap, the copy texts
// (RFC 4180), the end and age texts of a load, cell and hint cuts, binary column types and
// the auto-complete candidates.

#include "core/core_types.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {
class TBaseObject;
class TSchema;
} // namespace orv

namespace orv::ui {

/// "SELECT * FROM " + the object's owner and name, each quoted by Dialect's rule, + CR LF;
/// empty for an object that is neither a table nor a view, or has no name.
std::string DataSelectText(const TBaseObject& Object, TLoadType Dialect);
/// As DataSelectText, with the schema's dialect (SQL Server without a schema).
std::string DataSelectText(const TBaseObject& Object, const TSchema* Schema);
bool IsDataObject(const TBaseObject& Object);

/// The limit a run passes: -1 with the limiter off; else the row-limit text as an integer, or
/// FilterRows (1000 when that is not above 0) when the text is no integer.
int32_t DataRowLimit(bool LimiterOn, std::string_view LimitText, int32_t FilterRows);
/// The integer in Text; nullopt when it is no integer.
std::optional<int32_t> ParseRowLimit(std::string_view Text);

/// The widest a column may be sized from its data: k × ((ClientWidth − 16) div Columns), k
/// the whole part of log2(Columns) rounded to tenths; 0 (no cap) for one column.
int ColumnSizeCap(int Columns, int ClientWidth);
/// A column's width from its data: from Current, widened to each sampled cell's width + 16
/// (the first row, the last, then rows 2 to 20), and Cap as soon as it passes Cap (> 0).
int ColumnWidthFromData(int Current, int Cap, int RowCount,
                        const std::function<int(int Row)>& CellWidth);

/// Value as one RFC 4180 field: quoted when it holds a comma, a quote, CR or LF (quotes
/// doubled), else as it is.
std::string CsvField(std::string_view Value);
/// The fields joined with "," (every field kept, empty ones too).
std::string CsvLine(const std::vector<std::string>& Values);
/// Copy Cells: the values on lines of their own, after Clipboard and a blank when Append.
std::string CopyCellsText(const std::string& Clipboard, bool Append,
                          const std::vector<std::string>& Values);
/// Copy Rows: the rows as CSV lines, the header line first when given, after Clipboard when
/// Append (the header follows it directly).
std::string CopyRowsText(const std::string& Clipboard, bool Append,
                         const std::vector<std::string>* Header,
                         const std::vector<std::vector<std::string>>& Rows);

/// The status text at the end of a load.
std::string LoadEndText(bool Cancelled, bool HasError, const std::string* ObjectName,
                        int StillLoading);
/// Whole minutes between Loaded and Now above 5.
bool DataIsStale(TDateTime Loaded, TDateTime Now);
/// "<name> data is more than 5 minutes old - use Refersh to update" (or "The data ...").
std::string StaleDataText(const std::string* ObjectName);
/// The status text of a starting load: "<Msg> <name>..." or "<Msg>...".
std::string LoadStartText(const std::string& Msg, const std::string* ObjectName);

/// The grid's text of a cell: its first 512 characters.
std::string CellText(std::string_view Value);
/// A cell's hint: its text, cut to 100 characters followed by "..." when longer.
std::string CellHint(std::string_view Value);
/// The zoom shows a cell of this column type as binary.
bool IsBinaryColumnType(std::string_view TypeName);

/// The comma list of the display names of the tables, then the views.
std::string AutoCompList(const std::vector<std::string>& TableNames,
                         const std::vector<std::string>& ViewNames);
/// The rests after Prefix (and its dot) of the items that start with it, as a comma list;
/// every item whole for an empty prefix.
std::string QualifiedCandidates(std::string_view Prefix, const std::vector<std::string>& Items);

/// The first cell at or after (Row, Column) whose value holds Text, ignoring case, row by row
/// (later rows from column 0); nullopt when none does.
std::optional<std::pair<int, int>>
FindInRows(int RowCount, int StartRow, int StartColumn, std::string_view Text,
           const std::function<const std::vector<std::string>*(int Row)>& RowValues);

} // namespace orv::ui
