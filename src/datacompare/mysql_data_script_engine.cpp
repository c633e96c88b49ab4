#include "datacompare/mysql_data_script_engine.h"

#include "datacompare/dc_text.h"
#include "datacompare/data_script_literals.h"
#include "db/dialect_traits.h"
#include "datacompare/value_text.h"

#include "core/line_text.h"
#include "core/text_compare.h"
#include "model/base_schema.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "model/table.h"
#include "project/data_compare_project.h"
#include "script/mysql/mysql_script_manager.h"
#include "project/data_option_families.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

using DCText::InList;
using DCText::Trimmed;

namespace {

/// The least a statement holds of a long value, however small its packet.
constexpr int64_t kPieceSize = 2048;
/// The plain mariadb and mysql clients send no statement above their own max_allowed_packet,
/// 16 MiB unless the user sets another: no statement of a script is larger.
constexpr int64_t kClientPacket = 16 * 1024 * 1024;
/// The packet assumed when the target's max_allowed_packet is not known (its variable could not
/// be read): 1 MiB, the smallest default of the servers in use, which every server takes.
constexpr int64_t kUnknownPacket = 1024 * 1024;
/// Room kept in a statement for its head, its key condition and its short values.
constexpr int64_t kStatementSlack = 4096;
/// A literal of up to this many characters is never cut, whatever room its statement has left:
/// a key value (at most 3,072 bytes in MySQL) always stands whole in its key condition.
constexpr int64_t kAlwaysWhole = 16384;

constexpr const char* kCharacter = ",char,varchar,tinytext,text,mediumtext,longtext,enum,set,";
constexpr const char* kLongText = ",tinytext,text,mediumtext,longtext,varchar,";
constexpr const char* kBinary = ",binary,blob,varbinary,tinyblob,mediumblob,longblob,";
constexpr const char* kFraction = ",decimal,dec,float,numeric,num,fixed,double,double precision,";
constexpr const char* kDateTime = ",datetime,date,time,timestamp,year,";
constexpr const char* kBitTiny = ",bit,tinyint,";

enum TValueKind { vkBare = 0, vkText = 1, vkLongText = 4, vkBinary = 6, vkFraction = 8, vkDate = 9, vkBit = 10 };

std::string BaseOf(const TDCColumn& Column) {
  std::string base = LowerCaseAscii(Trimmed(Column.TgtBaseType));
  if (base.empty())
    base = LowerCaseAscii(Trimmed(Column.TgtType()));
  return base.empty() ? "varchar" : base;
}

/// The name part of a type text: "varchar(20)" gives "varchar".
std::string TypeName(const std::string& Type) {
  return LowerCaseAscii(Trimmed(Type.substr(0, Type.find('('))));
}

TValueKind KindOf(const TDCColumn& Column) {
  const std::string type = TypeName(Column.TgtType());
  if (!type.empty() && type.find('.') == std::string::npos) {
    if (InList(kBinary, type))
      return vkBinary;
    if (InList(kLongText, type))
      return vkLongText;
  }
  const std::string base = BaseOf(Column);
  if (InList(kCharacter, base) || base == "json")
    return vkText;
  if (InList(kFraction, base))
    return vkFraction;
  if (InList(kDateTime, base))
    return vkDate;
  if (InList(kBitTiny, base))
    return vkBit;
  if (InList(kBinary, base))
    return vkBinary;
  return vkBare;
}

/// Bytes a value takes on the server.
int64_t ValueByteSize(std::string_view Value, bool Binary) {
  if (Binary && Value.size() > 2 && (Value[1] == 'x' || Value[1] == 'X') && Value[0] == '0')
    return static_cast<int64_t>((Value.size() - 2) / 2);
  return static_cast<int64_t>(Value.size()); // UTF-8 bytes
}

/// The characters a byte takes in an escaped literal (EscapeMySQLText).
size_t EscapedWidth(char C) {
  switch (C) {
  case '\0': case '\b': case '\t': case '\n': case '\r': case '\x1A': case '\'': case '\\':
    return 2;
  default:
    return 1;
  }
}

size_t EscapedSize(std::string_view Text, size_t From, size_t To) {
  size_t size = 0;
  for (size_t k = From; k < To; ++k)
    size += EscapedWidth(Text[k]);
  return size;
}

/// The end of the longest piece of Text from From whose escaped form takes at most Room
/// characters; it never ends inside a UTF-8 character, and takes at least one character.
size_t CutEscaped(std::string_view Text, size_t From, size_t Room) {
  size_t end = From;
  for (size_t used = 0; end < Text.size(); ++end) {
    used += EscapedWidth(Text[end]);
    if (used > Room)
      break;
  }
  while (end > From && end < Text.size() && (static_cast<unsigned char>(Text[end]) & 0xC0) == 0x80)
    --end;
  if (end == From && From < Text.size()) {
    // A room smaller than one character still moves on by one whole character.
    end = From + 1;
    while (end < Text.size() && (static_cast<unsigned char>(Text[end]) & 0xC0) == 0x80)
      ++end;
  }
  return end;
}

std::string HexLiteral(std::string_view Digits, bool Prefixed) {
  std::string literal;
  literal.reserve(Digits.size() + 2);
  literal += Prefixed ? "0x" : "'";
  literal += Digits;
  if (!Prefixed)
    literal += '\'';
  return literal;
}

/// Appends Text escaped and quoted to Out.
void AppendQuoted(std::string& Out, std::string_view Text) {
  Out += '\'';
  TMySQL_Data_MakeScriptEngine::AppendEscaped(Out, Text);
  Out += '\'';
}

std::string Quoted(std::string_view Text) {
  std::string out;
  out.reserve(Text.size() + Text.size() / 8 + 2);
  AppendQuoted(out, Text);
  return out;
}

} // namespace

TMySQL_Data_MakeScriptEngine::TMySQL_Data_MakeScriptEngine(TPreferences* SysSettings)
    : TData_MakeScriptEngine(SysSettings) {
  FLineTerm = ";";
  FIsNull_Stmt = "IS NULL";
  FServerMode = DCValue::smMySQL;
}

void TMySQL_Data_MakeScriptEngine::SetProject(TBaseProject* Value) {
  if (Value)
    FServerMode = Value->SourceType() == "TSQLConnection"      ? DCValue::smSQLServer
                  : Value->SourceType() == "TOracleConnection" ? DCValue::smOracle
                                                               : DCValue::smMySQL;
  TData_MakeScriptEngine::SetProject(Value);
}

void TMySQL_Data_MakeScriptEngine::AppendEscaped(std::string& Out, std::string_view Text) {
  for (char c : Text) {
    switch (c) {
    case '\0': Out += "\\0"; break; // encoded, never the end of the value
    case '\b': Out += "\\b"; break;
    case '\t': Out += "\\t"; break;
    case '\n': Out += "\\n"; break;
    case '\r': Out += "\\r"; break;
    case '\x1A': Out += "\\Z"; break;
    case '\'': Out += "''"; break;
    case '\\': Out += "\\\\"; break;
    default: Out += c;
    }
  }
}

std::string TMySQL_Data_MakeScriptEngine::EscapeMySQLText(const std::string& Text) {
  std::string out;
  out.reserve(Text.size() + 8);
  AppendEscaped(out, Text);
  return out;
}

std::string TMySQL_Data_MakeScriptEngine::QuotedName(const std::string& Name) const {
  return db::QuoteIdentifierFor(db::TDbProvider::dpMySQL, Name);
}

int64_t TMySQL_Data_MakeScriptEngine::GetMaxPacketSize() const {
  if (MaxPacketSize > 1024)
    return MaxPacketSize;
  const TBaseSchema* schema = DataProject() ? DataProject()->TargetDataSchema() : nullptr;
  if (schema && schema->MaxPacketSize > 1024)
    return schema->MaxPacketSize;
  // The project's own figure, for a target whose server did not say (a snapshot, say).
  if (DataProject() && DataProject()->MaxPacket > 1024)
    return DataProject()->MaxPacket;
  return 0;
}

std::string TMySQL_Data_MakeScriptEngine::FormatValue(const std::string& Value, const TDCColumn& Column, int, bool,
                                                      bool Quote) {
  const TValueKind kind = KindOf(Column);
  // Long texts and binary values are no dates: they go as they are, without a copy of what may
  // be many megabytes.
  if (kind == vkLongText) {
    const std::string q = Quote ? "'" : "";
    return q + LongValueLiteral(Value, false, Column) + q;
  }
  if (kind == vkBinary)
    return Value.empty() ? std::string("''") : LongValueLiteral(Value, true, Column);
  const std::string text = DCValue::NormalizeDateTimeText(Value, Column.TgtType(), Column.TgtBaseType);
  switch (kind) {
  case vkText: return QuoteMySQLText(text);
  case vkLongText:
  case vkBinary: break;
  case vkFraction: {
    const std::string number = DCScript::DecimalPoint(text);
    const std::string lower = LowerCaseAscii(text);
    if (lower == "nan" || lower == "infinity" || lower == "-infinity" || lower == "inf" || lower == "-inf")
      // The server would refuse the statement, or store another number.
      throw std::runtime_error(fmt::format("the value {} of column {} has no MySQL form", text, Column.TgtCol));
    if (!DCScript::IsBareNumber(number))
      return QuoteMySQLText(text);
    // A FLOAT equals the double literal 0.1 never: in a key condition the literal must be the
    // single-precision value itself.
    if (BaseOf(Column) == "float")
      return "CAST(" + number + " AS FLOAT)";
    return number;
  }
  case vkDate:
    // The text '0' of a YEAR is 2000 to the server; the number 0 is the year 0000 it came from.
    if (BaseOf(Column) == "year" && DCScript::IsBareNumber(text))
      return text;
    return "'" + DCScript::DoubleChar(text, '\'') + "'";
  case vkBit: {
    const std::string lower = LowerCaseAscii(text);
    if (lower == "false")
      return "0";
    if (lower == "true")
      return "1";
    return DCScript::IsBareNumber(text) ? text : QuoteMySQLText(text);
  }
  case vkBare: break;
  }
  // Only a plain number stands bare; any other text is a literal the server converts.
  return DCScript::IsBareNumber(text) ? text : QuoteMySQLText(text);
}

std::string TMySQL_Data_MakeScriptEngine::ExactKeyMatch(const TDC_Result& DR, const TDCColumn& Key,
                                                        const std::string& Literal) {
  const TValueKind kind = KindOf(Key);
  const TDCTable* table = MappedTable(DR);
  if ((kind != vkText && kind != vkLongText) || !table || TargetKeyIdentifiesRows(DR, *table))
    return {};
  // The column's collation may see 'a' and 'A', 'a' and 'ä', 'b' and 'b ' as equal; their
  // bytes differ. The plain equality before this keeps an index of the column usable.
  const std::string column = QuotedName(Key.TgtCol);
  return fmt::format(" AND CAST(CONVERT({} USING utf8mb4) AS BINARY)=CAST(CONVERT({} USING utf8mb4) AS BINARY)",
                     column, Literal);
}

int64_t TMySQL_Data_MakeScriptEngine::StatementLimit() const {
  const int64_t packet = GetMaxPacketSize();
  return std::min(packet > 1024 ? packet : kUnknownPacket, kClientPacket);
}

int64_t TMySQL_Data_MakeScriptEngine::StatementBudget() const {
  return std::max<int64_t>(StatementLimit() - kStatementSlack, kPieceSize);
}

std::string TMySQL_Data_MakeScriptEngine::LongValueLiteral(std::string_view Value, bool Binary,
                                                           const TDCColumn& Column) {
  // A NUL after a binary value's hexadecimal digits is no part of it; a text's last NUL is its
  // own character, as a NUL anywhere else in it (MariaDB stores it; the escape keeps it).
  if (Binary && !Value.empty() && Value.back() == '\0')
    Value.remove_suffix(1);
  const int64_t limit = GetMaxPacketSize();
  const int64_t size = ValueByteSize(Value, Binary);
  if (limit > 1024 && size > limit)
    // Cutting it would store another value; a CONCAT beyond the packet yields NULL.
    throw std::runtime_error(fmt::format("{} is {} and exceeds the target's max_allowed_packet ({} bytes)",
                                         Column.TgtCol, DCScript::FormatDataSize(size), limit));
  // A value written whole leaves the parts of one cut before it alone: a row's key condition is
  // made between a value's first piece and its parts, and key values are never cut.
  const bool hex = Binary && Value.size() > 3 && DCScript::IsHexText(Value, 255);
  if (hex) {
    const bool prefixed = Value.starts_with("0x");
    const std::string_view digits = prefixed ? Value.substr(2) : Value;
    if (static_cast<int64_t>(digits.size()) + 2 <= std::max(FStatementRoom, kAlwaysWhole)) {
      FStatementRoom -= static_cast<int64_t>(digits.size()) + 2;
      return HexLiteral(digits, prefixed);
    }
    // As many whole bytes as the statement still has room for; the rest goes in parts.
    size_t first = FStatementRoom > kPieceSize ? static_cast<size_t>(FStatementRoom - 2) & ~size_t{1} : 0;
    first = std::min(first, digits.size());
    FRest.assign(digits.substr(first));
    FRestHex = true;
    FRestPrefixed = prefixed;
    FLargeData.assign(1, std::string()); // the parts are cut when their statements are written
    FStatementRoom = 0;
    return first == 0 ? std::string("''") : HexLiteral(digits.substr(0, first), prefixed);
  }
  const size_t whole = EscapedSize(Value, 0, Value.size());
  if (static_cast<int64_t>(whole) + 2 <= std::max(FStatementRoom, kAlwaysWhole)) {
    FStatementRoom -= static_cast<int64_t>(whole) + 2;
    return Quoted(Value);
  }
  const size_t first = FStatementRoom > kPieceSize ? CutEscaped(Value, 0, static_cast<size_t>(FStatementRoom - 2)) : 0;
  FRest.assign(Value.substr(first));
  FRestHex = false;
  FLargeData.assign(1, std::string());
  FStatementRoom = 0;
  return Quoted(Value.substr(0, first));
}

std::string TMySQL_Data_MakeScriptEngine::DescribeLargeValueParts(const TDC_Result& DR, const TDCTable&,
                                                                  const TDCColumn& Column,
                                                                  const std::string& KeyWhere) {
  FLargeData.clear();
  const std::string rest = std::move(FRest);
  FRest.clear();
  if (rest.empty())
    return {};
  const std::string name = QuotedName(Column.TgtCol);
  // The row's ON UPDATE columns keep what the row's own statement gave them.
  std::string stamped;
  if (const TDCTable* table = MappedTable(DR))
    for (const std::string& column : ServerStampedColumns(*table))
      if (column != Column.TgtCol)
        stamped += fmt::format(",{0}={0}", QuotedName(column));
  const std::string head = fmt::format("UPDATE {} SET {}=CONCAT({}, ", QuotedName(DR.TgtName), name, name);
  const std::string tail = fmt::format("){} WHERE {};", stamped, KeyWhere);
  // Each part fills its statement up to the limit: few statements, each appending a large piece,
  // so that the server's work stays linear in the value's size.
  const int64_t room =
      std::max<int64_t>(StatementLimit() - static_cast<int64_t>(head.size() + tail.size()) - 64, kPieceSize) - 2;
  std::vector<size_t> ends;
  for (size_t at = 0; at < rest.size();) {
    const size_t end = FRestHex ? std::min(rest.size(), at + (static_cast<size_t>(room) & ~size_t{1}))
                                : CutEscaped(rest, at, static_cast<size_t>(room));
    ends.push_back(end);
    at = end;
  }
  const size_t count = ends.size();
  const size_t step = (count + 9) / 10;
  const std::string row = DCScript::FormatCountText("row", FCurrentScriptItem, FCurrentScriptItemTotal);
  std::string out;
  out.reserve(rest.size() + rest.size() / 8 + count * (head.size() + tail.size() + 128));
  size_t at = 0;
  for (size_t n = 1; n <= count; ++n) {
    const bool report = count >= 2 && (count <= 10 || n == 1 || n == count || n % step == 0);
    if (report && AddCommentsOption()) {
      const std::string item = DCScript::FormatCountText("item", static_cast<int64_t>(n), static_cast<int64_t>(count));
      const std::string note = row.empty() ? fmt::format("Appending {} for {}.{}", item, DR.TgtName, Column.TgtCol)
                                           : fmt::format("Appending {} for {}.{} ({})", item, DR.TgtName,
                                                         Column.TgtCol, row);
      out += "SELECT " + QuoteMySQLText(note) + ";\r\n";
    }
    const std::string_view piece = std::string_view(rest).substr(at, ends[n - 1] - at);
    out += head;
    if (FRestHex)
      out += HexLiteral(piece, FRestPrefixed);
    else
      AppendQuoted(out, piece);
    out += tail;
    if (n < count)
      out += "\r\n";
    at = ends[n - 1];
  }
  return out;
}

void TMySQL_Data_MakeScriptEngine::DescribeScriptHeader() {
  TData_MakeScriptEngine::DescribeScriptHeader();
  // The file is UTF-8 whatever the client's own setting, TIMESTAMP values were read in UTC. The
  // session keeps the modes of the client and the server but three: a zero date of the source
  // is a value the target takes even where its mode refuses new ones (NO_ZERO_DATE,
  // NO_ZERO_IN_DATE); the literals are written with backslash escapes, which
  // NO_BACKSLASH_ESCAPES would store as they stand; and a 0 in an AUTO_INCREMENT column is the
  // source's value, not a request for the next one (NO_AUTO_VALUE_ON_ZERO, as the server's own
  // dump sets it).
  Script().Add("SET NAMES utf8mb4;");
  Script().Add("SET time_zone = '+00:00';");
  std::string modes = "CONCAT(',', @@SESSION.sql_mode, ',')";
  for (const char* mode : {"NO_ZERO_DATE", "NO_ZERO_IN_DATE", "NO_BACKSLASH_ESCAPES", "NO_AUTO_VALUE_ON_ZERO"})
    modes = fmt::format("REPLACE({}, ',{},', ',')", modes, mode);
  Script().Add(fmt::format("SET SESSION sql_mode = TRIM(BOTH ',' FROM CONCAT({}, 'NO_AUTO_VALUE_ON_ZERO'));", modes));
  const auto* options = DataScriptOptions();
  if (options && options->PreScript.find_first_not_of(" \t\r\n") != std::string::npos)
    Script().Add(options->PreScript);
}

// A table action begins and ends no transaction of its own: the whole script's rows are one
// transaction (DescribeRowsStart and DescribeRowsEnd), which a failure anywhere undoes whole.
void TMySQL_Data_MakeScriptEngine::DescribeEndTrans(const TDC_Result& DR) {
  Script().Add("SELECT " +
               QuoteMySQLText(VisibleText(fmt::format("Data Update of {} on {}.{} has completed", DR.TgtName, TargetServer(),
                                          TargetDatabase()))) +
               ";");
}

void TMySQL_Data_MakeScriptEngine::DescribeDeleteStart(const TDC_Result& DR) {
  if (AddCommentsOption())
    Script().Add("SELECT " + QuoteMySQLText(VisibleText(fmt::format("Deleting {} rows from {}", DR.InTgtTotal, DR.TgtName))) + ";");
  AddNote(fmt::format("{} - {} rows to remove.", DR.TgtName, DR.InTgtTotal));
}

void TMySQL_Data_MakeScriptEngine::DescribeUpdateStart(const TDC_Result& DR) {
  if (AddCommentsOption())
    Script().Add("SELECT " + QuoteMySQLText(VisibleText(fmt::format("Updating {} rows into {}", DR.DiffSelTotal, DR.TgtName))) + ";");
  AddNote(fmt::format("{} - {} rows to update.", DR.TgtName, DR.DiffSelTotal));
}

void TMySQL_Data_MakeScriptEngine::DescribeInsertStart(const TDC_Result& DR) {
  if (AddCommentsOption())
    Script().Add("SELECT " + QuoteMySQLText(VisibleText(fmt::format("Inserting {} rows into {}", DR.InSrcTotal, DR.TgtName))) + ";");
  AddNote(fmt::format("{} - {} rows to insert.", DR.TgtName, DR.InSrcTotal));
}

void TMySQL_Data_MakeScriptEngine::DescribeBlockEnd(int64_t RowsInBlock, int64_t ScriptSize) {
  TData_MakeScriptEngine::DescribeBlockEnd(RowsInBlock, ScriptSize);
  if (!AddCommentsOption() || RowsInBlock == 0)
    return;
  Script().Add("SELECT " +
               QuoteMySQLText(VisibleText(fmt::format("Sent {} {} in a block using {} of script text to {}", RowsInBlock,
                                          RowsInBlock == 1 ? "row" : "rows", DCScript::FormatDataSize(ScriptSize),
                                          TargetDatabase()))) +
               ";");
}

std::string TMySQL_Data_MakeScriptEngine::DescribeInsertHead(const TDC_Result& DR, const TDCTable&) {
  FStatementRoom = StatementBudget();
  return fmt::format("INSERT INTO {} ({}) VALUES(", QuotedName(DR.TgtName), BuildInsertColumnList(DR));
}

std::string TMySQL_Data_MakeScriptEngine::DescribeUpdateHead(const TDC_Result& DR, const TDCTable&) {
  FStatementRoom = StatementBudget();
  return "UPDATE " + QuotedName(DR.TgtName);
}

std::string TMySQL_Data_MakeScriptEngine::DescribeDeleteHead(const TDC_Result& DR, const TDCTable&) {
  FStatementRoom = StatementBudget();
  return "DELETE from " + QuotedName(DR.TgtName);
}

std::vector<std::string> TMySQL_Data_MakeScriptEngine::ServerStampedColumns(const TDCTable& Table) {
  if (FStampedFor == &Table)
    return FStamped;
  FStampedFor = &Table;
  FStamped.clear();
  if (const auto* table = dynamic_cast<const TBaseTable*>(LocateTgtObject(Table)))
    for (const TObject* item : table->Columns())
      if (const auto* column = dynamic_cast<const TMySQLColumn*>(item);
          column && ContainsText(column->Extra, "on update"))
        FStamped.push_back(column->ColName);
  return FStamped;
}

// The manager writes the hold and restore statements of foreign keys, triggers and indexes;
// it looks every object up in the target as loaded for the comparison.
std::unique_ptr<TScriptManager> TMySQL_Data_MakeScriptEngine::CreateDataScripter() {
  TSchema* target = DataProject() ? DataProject()->TargetDataSchema() : nullptr;
  if (!target)
    return nullptr;
  auto manager = std::make_unique<TMySQLScriptManager>(target, target, SystemSettings(), false);
  manager->SetDependentList(&DependentList());
  manager->ScriptHintMode = THintMode::hmAsPrint;
  return manager;
}

} // namespace orv
