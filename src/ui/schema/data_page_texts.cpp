/*
 * Works out the strings and numbers a data page needs, in free functions that keep no state
 * between calls: the select text, row limits, column widths, clipboard and CSV text, status
 * messages and name completion. Larger results are built from smaller ones: DataRowLimit reads its
 * text through ParseRowLimit, CopyRowsText goes through CsvLine and CsvField, and CompletionOffer
 * narrows its names with QualifiedCandidates. Input that cannot be used gives an empty string,
 * nullopt or a fallback value. Cell widths and row values come in through callbacks, so the rows
 * themselves stay with the caller.
 */
#include "ui/schema/data_page_texts.h"

#include "core/base_object.h"
#include "core/utility_helper.h"
#include "db/dialect_traits.h"
#include "model/schema.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orv::ui {

static std::string TrimmedDataName(const std::string& S) {
  const auto first = S.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  // A character that is not blank was found above, so this search finds one too and the length is
  // at least 1.
  const auto last = S.find_last_not_of(" \t\r\n");
  return S.substr(first, last - first + 1);
}

bool IsDataObject(const TBaseObject& Object) {
  return Object.ObjectType() == TObjectType::otTable || Object.ObjectType() == TObjectType::otView;
}

std::string DataSelectText(const TBaseObject& Object, TLoadType Dialect) {
  const std::string name = TrimmedDataName(Object.GetName());
  // The name is tested after trimming, so a name made of blanks gives no statement either.
  if (!IsDataObject(Object) || name.empty())
    return {};
  const db::TDbProvider provider = db::ProviderOfLoadType(Dialect);
  // The name goes into SQL only through the dialect's quoting: a blank or a semicolon in it
  // stays part of the name.
  std::string target = db::QuoteIdentifierFor(provider, name);
  const std::string owner = TrimmedDataName(Object.GetOwner());
  if (!owner.empty())
    target = db::QuoteIdentifierFor(provider, owner) + "." + target;
  return "SELECT * FROM " + target + "\r\n";
}

std::string DataSelectText(const TBaseObject& Object, const TSchema* Schema) {
  return DataSelectText(Object, Schema ? Schema->GetSchemaType() : TLoadType::ltSQLServer);
}

std::optional<int32_t> ParseRowLimit(std::string_view Text) {
  const auto first = Text.find_first_not_of(' ');
  if (first == std::string_view::npos)
    return std::nullopt;
  Text = Text.substr(first, Text.find_last_not_of(' ') - first + 1);
  int32_t value = 0;
  // from_chars stops at the first character that does not fit, so the end is checked as well:
  // "100x" is refused, not read as 100. "-5" passes as -5, while "+5" and a number beyond 32 bits,
  // such as 3000000000, give nullopt.
  const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  if (ec != std::errc() || end != Text.data() + Text.size())
    return std::nullopt;
  return value;
}

int32_t DataRowLimit(bool LimiterOn, std::string_view LimitText, int32_t FilterRows) {
  if (!LimiterOn)
    return -1;
  // A limit that is no number must not load every row: the saved limit stands in.
  if (const auto value = ParseRowLimit(LimitText))
    return *value;
  // Text "abc" with 500 saved gives 500; with 0 or less saved it gives 1000, so this fallback is
  // above 0 in both cases.
  return FilterRows > 0 ? FilterRows : 1000;
}

// With 8 columns and a width of 1016, each column's even share is 1000 / 8 = 125, log2(8) is 3,
// and the cap is 375. A client width under 16 can make the result negative, which
// ColumnWidthFromData treats as no cap, like 0.
int ColumnSizeCap(int Columns, int ClientWidth) {
  if (Columns <= 0)
    return 0;
  const int width = (ClientWidth - 16) / Columns;
  // Rounding to tenths before the cut lifts counts just under a power of two: 31 columns give
  // 4.954, rounded to 5.0, so k is 5 and not 4.
  const double tenths = std::round(std::log2(static_cast<double>(Columns)) * 10.0) / 10.0;
  const int k = static_cast<int>(tenths);
  return k * width;
}

int ColumnWidthFromData(int Current, int Cap, int RowCount,
                        const std::function<int(int Row)>& CellWidth) {
  std::vector<int> sample;
  if (RowCount > 0)
    sample.push_back(0);
  if (RowCount >= 2)
    sample.push_back(RowCount - 1);
  // With 3 rows the last one is sampled twice, which cannot change a maximum. At most 21 cells are
  // measured however long the result is.
  for (int row = 1; row < std::min(RowCount, 20) && RowCount > 2; ++row)
    sample.push_back(row);
  int width = Current;
  for (int row : sample) {
    width = std::max(width, CellWidth(row) + 16);
    // The cap also cuts a Current that was already wider, but only once a row is sampled: without
    // rows Current comes back as it is. From 80 with a cap of 375, a cell of 100 gives 116 and a
    // cell of 400 gives 375.
    if (Cap > 0 && width > Cap)
      return Cap;
  }
  return width;
}

// Copy Rows writes every field, empty ones too, and quotes the awkward ones: a join that left
// empty values out (or took a comma in a value for a separator) would shift the later values
// under the wrong columns of whatever the rows are pasted into.
std::string CsvField(std::string_view Value) {
  if (Value.find_first_of(",\"\r\n") == std::string_view::npos)
    return std::string(Value);
  std::string out = "\"";
  for (char c : Value) {
    // A quote is written twice, so a"b becomes "a""b" with its outer quotes.
    if (c == '"')
      out += '"';
    out += c;
  }
  return out + "\"";
}

std::string CsvLine(const std::vector<std::string>& Values) {
  std::string line;
  for (size_t i = 0; i < Values.size(); ++i) {
    if (i > 0)
      line += ',';
    line += CsvField(Values[i]);
  }
  return line;
}

std::string CopyCellsText(const std::string& Clipboard, bool Append,
                          const std::vector<std::string>& Values) {
  // The blank makes the text non-empty, so the first value also starts on a new line: "x" with the
  // values a and b gives "x ", then a, then b. An empty clipboard adds neither blank nor line
  // break.
  std::string text = Append && !Clipboard.empty() ? Clipboard + " " : std::string();
  // Every value keeps its line, an empty one too.
  for (size_t i = 0; i < Values.size(); ++i) {
    if (i > 0 || !text.empty())
      text += "\r\n";
    text += Values[i];
  }
  return text;
}

std::string CopyRowsText(const std::string& Clipboard, bool Append,
                         const std::vector<std::string>* Header,
                         const std::vector<std::vector<std::string>>& Rows) {
  std::string text = Append ? Clipboard : std::string();
  for (size_t i = 0; i < Rows.size(); ++i) {
    // The header is written with the first row, so without rows the result is the kept clipboard
    // text or nothing, never a lone header.
    if (i == 0 && Header)
      text += CsvLine(*Header);
    if (!text.empty())
      text += "\r\n";
    text += CsvLine(Rows[i]);
  }
  return text;
}

std::string LoadEndText(bool Cancelled, bool HasError, const std::string* ObjectName,
                        int StillLoading) {
  // The order of the tests is the priority: a cancelled load is reported as cancelled even when it
  // has errors too.
  if (Cancelled)
    return "Query execution cancelled";
  if (HasError)
    return "Query execution complete with errors";
  if (!ObjectName)
    return "Query execution complete";
  if (StillLoading <= 0)
    return fmt::format("Finished loading {}", *ObjectName);
  return fmt::format("Finished loading {} and still loading {} more", *ObjectName, StillLoading);
}

bool DataIsStale(TDateTime Loaded, TDateTime Now) {
  // The difference is in days, so 1440 turns it into minutes. Only whole minutes count: 5 minutes
  // 59 seconds is 5 and still fresh, 6 minutes is stale. The tiny addend keeps an exact 6 from
  // falling to 5 through floating-point error.
  return std::floor((Now - Loaded) * 1440.0 + 1e-9) > 5;
}

std::string StaleDataText(const std::string* ObjectName) {
  if (!ObjectName)
    return "The data is more than 5 minutes old - use Refersh to update";
  return fmt::format("{} data is more than 5 minutes old - use Refersh to update", *ObjectName);
}

std::string LoadStartText(const std::string& Msg, const std::string* ObjectName) {
  if (ObjectName)
    return fmt::format("{} {}...", Msg, *ObjectName);
  return fmt::format("{}...", Msg);
}

// Cuts at a character boundary of the UTF-8 text.
static std::string_view CellFirstCharacters(std::string_view Value, size_t Count) {
  size_t pos = 0;
  for (size_t seen = 0; pos < Value.size() && seen < Count; ++seen) {
    ++pos;
    // UTF-8 continuation bytes have the top bits 10. They are passed over with their lead byte, so
    // a two-byte letter counts as one character and is not split.
    while (pos < Value.size() && (static_cast<unsigned char>(Value[pos]) & 0xC0) == 0x80)
      ++pos;
  }
  return Value.substr(0, pos);
}

std::string CellText(std::string_view Value) { return std::string(CellFirstCharacters(Value, 512)); }

std::string CellHint(std::string_view Value) {
  const std::string_view cut = CellFirstCharacters(Value, 100);
  // Equal sizes mean nothing was cut, so a value of exactly 100 characters gets no dots.
  if (cut.size() == Value.size())
    return std::string(Value);
  return std::string(cut) + "...";
}

bool IsBinaryColumnType(std::string_view TypeName) {
  static const std::string kBinary = ",binary,blob,varbinary,tinyblob,mediumblob,longblob,,bfile,"
                                     "blob,clob,long,long raw,nclob,raw,,image,";
  std::string key;
  for (char c : TypeName)
    key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  key += ",";
  // The commas on both sides make only whole entries match: "lob" is found at the end of "blob,"
  // but ",lob," is not. The first test is needed because the list holds ",,", which an empty name
  // would match.
  return key != "," && kBinary.find(key) != std::string::npos &&
         kBinary.find("," + key) != std::string::npos;
}

std::string AutoCompList(const std::vector<std::string>& TableNames,
                         const std::vector<std::string>& ViewNames) {
  std::string list;
  for (const auto* names : {&TableNames, &ViewNames})
    for (const std::string& name : *names)
      list = Utility::Helper::AppendWithSeparator(list, name, ",");
  return list;
}

static std::string DataTextLower(std::string_view S) {
  std::string out(S);
  for (char& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string QualifiedCandidates(std::string_view Prefix, const std::vector<std::string>& Items) {
  const std::string prefix = DataTextLower(Prefix);
  size_t skip = prefix.size();
  // The dot after the qualifier is skipped when the first item continues with one.
  if (!prefix.empty() && !Items.empty() && Items.front().size() > prefix.size() &&
      Items.front()[prefix.size()] == '.')
    ++skip;
  std::string list;
  for (const std::string& item : Items) {
    // Only the comparison is in lower case; what goes into the list is cut from the item as it was
    // written.
    if (DataTextLower(item.substr(0, prefix.size())) != prefix)
      continue;
    list = Utility::Helper::AppendWithSeparator(list, item.size() > skip ? item.substr(skip) : "",
                                                ",");
  }
  return list;
}

static std::vector<std::string> SplitCompletionList(std::string_view List) {
  std::vector<std::string> items;
  std::string item;
  for (char c : List) {
    // Two separators in a row give no empty item, because an empty item is not stored.
    if (c == ',' || c == ' ') {
      if (!item.empty())
        items.push_back(item);
      item.clear();
    } else {
      item += c;
    }
  }
  if (!item.empty())
    items.push_back(item);
  return items;
}

// A dot is not among these characters, so a qualified name such as dbo.Orders stays one token.
static bool EndsCompletionToken(char c) {
  return c == '(' || c == ')' || c == '[' || c == ']' || c == ' ' || c == '\t' || c == ',';
}

TCompletionOffer CompletionOffer(std::string_view Line, size_t Caret, std::string_view CompData) {
  TCompletionOffer offer;
  Caret = std::min(Caret, Line.size());
  offer.ReplaceFrom = Caret;
  const std::vector<std::string> names = SplitCompletionList(CompData);
  // The name token before the caret, qualified or not.
  size_t start = Caret;
  while (start > 0 && !EndsCompletionToken(Line[start - 1]))
    --start;
  const std::string_view token = Line.substr(start, Caret - start);
  // The last dot divides the token, so in a.b.c the qualifier is a.b and the typed part is c.
  const size_t dot = token.rfind('.');
  const std::string qualifier = dot == std::string_view::npos ? std::string()
                                                              : std::string(token.substr(0, dot));
  const std::string typed =
      DataTextLower(dot == std::string_view::npos ? token : token.substr(dot + 1));
  const std::vector<std::string> pool =
      qualifier.empty() ? names : SplitCompletionList(QualifiedCandidates(qualifier, names));
  // Only the part after the dot is replaced. In "SELECT * FROM dbo.Or" with the caret at 20, the
  // token starts at 14, the typed part is "or" and ReplaceFrom is 18. Lowering works byte by byte
  // and keeps the length, so the subtraction holds.
  offer.ReplaceFrom = Caret - typed.size();
  // With nothing typed, the empty text matches every name and the whole pool is offered.
  for (const std::string& name : pool)
    if (DataTextLower(name.substr(0, typed.size())) == typed)
      offer.Items.push_back(name);
  return offer;
}

std::optional<std::pair<int, int>>
FindInRows(int RowCount, int StartRow, int StartColumn, std::string_view Text,
           const std::function<const std::vector<std::string>*(int Row)>& RowValues) {
  const std::string needle = DataTextLower(Text);
  // An empty needle would be found in the very first cell, so it ends the search here.
  if (needle.empty())
    return std::nullopt;
  for (int row = std::max(StartRow, 0); row < RowCount; ++row) {
    const std::vector<std::string>* values = RowValues(row);
    // StartColumn counts only on the start row. The search does not wrap round to the rows above
    // it; a caller who wants those has to start again from 0.
    const int first = row == StartRow ? std::max(StartColumn, 0) : 0;
    // A row for which the callback returns null is passed over and the search goes on with the
    // next one.
    for (int column = first; values && column < static_cast<int>(values->size()); ++column)
      if (DataTextLower((*values)[static_cast<size_t>(column)]).find(needle) != std::string::npos)
        return std::make_pair(row, column);
  }
  return std::nullopt;
}

} // namespace orv::ui
