/*
 * Turns JSON text into fixture entries and writes entries back as JSON. Reading goes from file to
 * text to document, then entry by entry through static helpers that convert parameters, columns
 * and cells; bad input surfaces as EDbError. Writing runs through the mirror helpers, which fall
 * back to hex where a value cannot be a JSON string. The functions share no state. Statement
 * normalizing and parameter description stand apart from both paths and work on their arguments
 * alone.
 */
#include "db/fixture_file.h"

#include "db/value_text.h"

#include "core/text_encoding.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace orv::db {

using nlohmann::json;

// Entry is the zero-based index, shown one-based: index 0 reads as "entry 1". Being noreturn, it
// may end the value-returning readers below without a return after it.
[[noreturn]] static void ThrowFixture(const std::string& Origin, std::size_t Entry,
                                      const std::string& Problem) {
  throw EDbError(fmt::format("fixture {}: entry {}: {}", Origin, Entry + 1, Problem));
}

// The JSON type alone picks the kind, so 1 becomes an integer and 1.0 a float. Arrays, and objects
// without a readable "hex" or "datetime", end in the throw.
static TDbValue ParamOfJson(const json& Value, const std::string& Origin, std::size_t Entry) {
  switch (Value.type()) {
  case json::value_t::null:
    return TDbValue::Null();
  case json::value_t::boolean:
    return TDbValue(Value.get<bool>());
  case json::value_t::number_integer:
  case json::value_t::number_unsigned:
    return TDbValue(Value.get<std::int64_t>());
  case json::value_t::number_float:
    return TDbValue(Value.get<double>());
  case json::value_t::string:
    return TDbValue(Value.get<std::string>());
  case json::value_t::object:
    // "hex" is tried before "datetime". Text that does not parse is not an error yet: control
    // falls through to the next form and finally to ThrowFixture.
    if (Value.contains("hex") && Value["hex"].is_string())
      if (const std::optional<std::string> bytes = ParseHexText(Value["hex"].get<std::string>()))
        return TDbValue(TDbBytes(bytes->begin(), bytes->end()));
    if (Value.contains("datetime") && Value["datetime"].is_string())
      if (const std::optional<TDateTime> moment =
              ParseDateTimeText(Value["datetime"].get<std::string>()))
        return TDbValue::DateTime(*moment);
    break;
  default:
    break;
  }
  ThrowFixture(Origin, Entry, "unreadable parameter " + Value.dump());
}

static json JsonOfParam(const TDbValue& Value) {
  switch (Value.Kind()) {
  case TDbValueKind::vkNull:
    return nullptr;
  case TDbValueKind::vkBoolean:
    return Value.AsBoolean();
  case TDbValueKind::vkInteger:
    return Value.AsInteger();
  case TDbValueKind::vkFloat:
    return Value.AsFloat();
  case TDbValueKind::vkString: {
    bool non_ascii = false;
    // JSON strings must be UTF-8, and dump() throws on other bytes, so such text is written as
    // hex. ParamOfJson then reads it back through the bytes constructor.
    if (IsWellFormedUtf8(Value.AsString(), non_ascii))
      return Value.AsString();
    return json{{"hex", HexText(Value.AsString())}};
  }
  case TDbValueKind::vkBytes:
    return json{{"hex", HexText(Value.ToText())}};
  case TDbValueKind::vkDateTime:
    return json{{"datetime", Value.ToText()}};
  }
  return nullptr;
}

// Cells hold text whatever the column type, so scalars are turned into their text: true gives
// "true" and 42 gives "42". A "datetime" object is accepted for parameters only; a date-time cell
// is a plain string.
static TDbCell CellOfJson(const json& Value, const std::string& Origin, std::size_t Entry) {
  switch (Value.type()) {
  case json::value_t::null:
    return TDbCell{};
  case json::value_t::string:
    return TDbCell{false, Value.get<std::string>()};
  case json::value_t::boolean:
    return TDbCell{false, Value.get<bool>() ? "true" : "false"};
  case json::value_t::number_integer:
  case json::value_t::number_unsigned:
    return TDbCell{false, Value.dump()};
  case json::value_t::number_float:
    return TDbCell{false, FormatFloatText(Value.get<double>())};
  case json::value_t::object:
    if (Value.contains("hex") && Value["hex"].is_string())
      if (std::optional<std::string> bytes = ParseHexText(Value["hex"].get<std::string>()))
        return TDbCell{false, std::move(*bytes)};
    break;
  default:
    break;
  }
  ThrowFixture(Origin, Entry, "unreadable value " + Value.dump());
}

static json JsonOfCell(const TDbCell& Cell, TFieldType Type) {
  if (Cell.Null)
    return nullptr;
  bool non_ascii = false;
  // Binary columns go out as hex even when their bytes happen to be valid UTF-8, so a column keeps
  // one form: the single byte 0x41 in a ftBlob column gives {"hex": "41"}.
  if (IsBinaryFieldType(Type) || !IsWellFormedUtf8(Cell.Data, non_ascii))
    return json{{"hex", HexText(Cell.Data)}};
  return Cell.Data;
}

// Only "name" is required; a column without "type" is an ftString. A member of the wrong JSON
// type, such as "size": "10", makes value() throw a json::exception, which ParseFixture converts.
static TFieldDef ColumnOfJson(const json& Value, const std::string& Origin, std::size_t Entry) {
  if (!Value.is_object() || !Value.contains("name") || !Value["name"].is_string())
    ThrowFixture(Origin, Entry, "a column needs a \"name\"");
  TFieldDef def;
  def.Name = Value["name"].get<std::string>();
  const std::string type = Value.value("type", std::string("ftString"));
  const std::optional<int> ordinal = EnumInfoOf<TFieldType>().ValueOf(type);
  if (!ordinal)
    ThrowFixture(Origin, Entry, fmt::format("column \"{}\" has unknown type \"{}\"", def.Name, type));
  def.DataType = static_cast<TFieldType>(*ordinal);
  def.Size = Value.value("size", 0);
  def.Precision = Value.value("precision", 0);
  def.Scale = Value.value("scale", 0);
  def.NativeType = Value.value("native_type", std::string());
  return def;
}

static TFixtureEntry EntryOfJson(const json& Value, const std::string& Origin, std::size_t Entry) {
  if (!Value.is_object() || !Value.contains("sql") || !Value["sql"].is_string())
    ThrowFixture(Origin, Entry, "an entry needs \"sql\" text");
  TFixtureEntry entry;
  entry.Sql = Value["sql"].get<std::string>();
  for (const json& param : Value.value("params", json::array()))
    entry.Params.push_back(ParamOfJson(param, Origin, Entry));
  for (const json& column : Value.value("columns", json::array()))
    entry.Columns.push_back(ColumnOfJson(column, Origin, Entry));
  // Columns must be read before this loop, since each row is checked against their number. A row
  // that is not an array is reported as having 0 values.
  for (const json& row : Value.value("rows", json::array())) {
    if (!row.is_array() || row.size() != entry.Columns.size())
      ThrowFixture(Origin, Entry,
                   fmt::format("a row has {} values for {} columns", row.is_array() ? row.size() : 0,
                               entry.Columns.size()));
    TDbRow cells;
    for (const json& cell : row)
      cells.push_back(CellOfJson(cell, Origin, Entry));
    entry.Rows.push_back(std::move(cells));
  }
  // The default's type is also the result type of value(), so a plain -1 would narrow large counts
  // to int. -1 stands for a count not recorded.
  entry.RowsAffected = Value.value("rows_affected", std::int64_t{-1});
  if (Value.contains("error")) {
    const json& error = Value["error"];
    if (!error.is_object())
      ThrowFixture(Origin, Entry, "\"error\" must be an object");
    // Every member has a default, so "error": {} is still a failure, with the message "recorded
    // error" and code 0.
    entry.Error = TDbErrorInfo{.Message = error.value("message", std::string("recorded error")),
                               .SqlState = error.value("sqlstate", std::string()),
                               .Code = error.value("code", 0),
                               .ConnectionLost = error.value("connection_lost", false)};
  }
  return entry;
}

std::vector<TFixtureEntry> ParseFixture(std::string_view Json, const std::string& Origin) {
  json document;
  try {
    document = json::parse(Json);
  } catch (const json::exception& error) {
    throw EDbError(fmt::format("fixture {}: {}", Origin, error.what()));
  }
  if (!document.is_array())
    throw EDbError(fmt::format("fixture {}: the file must hold a list of statements", Origin));
  std::vector<TFixtureEntry> entries;
  // Catches the type mismatches the helpers leave to the JSON library; these name the origin but
  // not the entry. The EDbError from ThrowFixture passes through unchanged.
  try {
    for (std::size_t i = 0; i < document.size(); ++i)
      entries.push_back(EntryOfJson(document[i], Origin, i));
  } catch (const json::exception& error) {
    throw EDbError(fmt::format("fixture {}: {}", Origin, error.what()));
  }
  return entries;
}

// Binary mode keeps the bytes as stored. An empty file opens normally and then fails in
// ParseFixture as invalid JSON.
std::vector<TFixtureEntry> LoadFixtureFile(const std::filesystem::path& Path) {
  std::ifstream file(Path, std::ios::binary);
  if (!file)
    throw EDbError(fmt::format("fixture {} cannot be read", Path.string()));
  std::ostringstream content;
  content << file.rdbuf();
  return ParseFixture(content.str(), Path.string());
}

// Members equal to the reader's defaults are left out. SQL, names and messages must be UTF-8, as
// they have no hex fallback and dump() would throw.
std::string FixtureToJson(const std::vector<TFixtureEntry>& Entries) {
  json document = json::array();
  for (const TFixtureEntry& entry : Entries) {
    json item;
    item["sql"] = entry.Sql;
    if (!entry.Params.empty()) {
      json params = json::array();
      for (const TDbValue& value : entry.Params)
        params.push_back(JsonOfParam(value));
      item["params"] = params;
    }
    // An entry is written as one kind of answer: an error wins over columns, and columns win over
    // the affected count. A count of 0 is written, -1 is not.
    if (entry.Error) {
      item["error"] = {{"message", entry.Error->Message},
                       {"code", entry.Error->Code},
                       {"sqlstate", entry.Error->SqlState},
                       {"connection_lost", entry.Error->ConnectionLost}};
    } else if (!entry.Columns.empty()) {
      json columns = json::array();
      for (const TFieldDef& def : entry.Columns) {
        json column = {{"name", def.Name}, {"type", EnumName(def.DataType)}};
        if (def.Size != 0)
          column["size"] = def.Size;
        if (def.Precision != 0)
          column["precision"] = def.Precision;
        if (def.Scale != 0)
          column["scale"] = def.Scale;
        if (!def.NativeType.empty())
          column["native_type"] = def.NativeType;
        columns.push_back(column);
      }
      item["columns"] = columns;
      json rows = json::array();
      for (const TDbRow& row : entry.Rows) {
        json cells = json::array();
        // The column at the same index decides the cell's form, so a row must not be wider than
        // Columns. ParseFixture ensures this; entries built elsewhere must keep to it.
        for (std::size_t i = 0; i < row.size(); ++i)
          cells.push_back(JsonOfCell(row[i], entry.Columns[i].DataType));
        rows.push_back(cells);
      }
      item["rows"] = rows;
    } else if (entry.RowsAffected >= 0) {
      item["rows_affected"] = entry.RowsAffected;
    }
    document.push_back(item);
  }
  return document.dump(2) + "\n";
}

// A blank is only noted when met and written before the next other character, so trailing ones
// vanish. "  SELECT \n 1 " becomes "SELECT 1". Quotes are not recognized: runs inside string
// literals shrink too, and letter case stays.
std::string NormalizeStatement(std::string_view Sql) {
  std::string normal;
  normal.reserve(Sql.size());
  bool pending_blank = false;
  for (const char c : Sql) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      // Stays false while nothing has been written, which drops leading white space.
      pending_blank = !normal.empty();
      continue;
    }
    if (pending_blank)
      normal += ' ';
    pending_blank = false;
    normal += c;
  }
  return normal;
}

// Uses the fixture form of each value, so strings show in double quotes and bytes as a hex object;
// no parameters give "[]".
std::string DescribeParams(const std::vector<TDbValue>& Params) {
  std::string text = "[";
  for (std::size_t i = 0; i < Params.size(); ++i) {
    if (i > 0)
      text += ", ";
    text += JsonOfParam(Params[i]).dump();
  }
  return text + "]";
}

} // namespace orv::db
