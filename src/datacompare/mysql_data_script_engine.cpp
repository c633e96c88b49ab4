#include "datacompare/mysql_data_script_engine.h"

#include "datacompare/dc_text.h"
#include "datacompare/data_script_literals.h"
#include "db/dialect_traits.h"
#include "datacompare/value_text.h"

#include "core/text_compare.h"
#include "model/base_schema.h"
#include "project/data_compare_project.h"
#include "script/mysql/mysql_script_manager.h"
#include "model/base_schema.h"
#include "project/data_compare_project.h"
#include "project/data_option_families.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace orv {

using DCText::InList;
using DCText::Trimmed;

namespace {

constexpr size_t kPieceSize = 2048;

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
int64_t ValueByteSize(const std::string& Value, bool Binary) {
  if (Binary && Value.size() > 2 && (Value[1] == 'x' || Value[1] == 'X') && Value[0] == '0')
    return static_cast<int64_t>((Value.size() - 2) / 2);
  return static_cast<int64_t>(Value.size()); // UTF-8 bytes
}

/// Pieces of at most Size bytes; a piece never ends inside a UTF-8 character.
std::vector<std::string> CutPieces(const std::string& Value, size_t Size, bool Utf8) {
  std::vector<std::string> pieces;
  size_t at = 0;
  while (at < Value.size()) {
    size_t end = std::min(Value.size(), at + Size);
    while (Utf8 && end < Value.size() && end > at + 1 && (static_cast<unsigned char>(Value[end]) & 0xC0) == 0x80)
      --end;
    pieces.push_back(Value.substr(at, end - at));
    at = end;
  }
  return pieces;
}

} // namespace

TMySQL_Data_MakeScriptEngine::TMySQL_Data_MakeScriptEngine(TPreferences* SysSettings)
    : TData_MakeScriptEngine(SysSettings) {
  FLineTerm = ";";
  FIsNull_Stmt = "IS NULL";
  FServerMode = DCValue::smMySQL;
}

std::string TMySQL_Data_MakeScriptEngine::EscapeMySQLText(const std::string& Text) {
  std::string out;
  out.reserve(Text.size() + 8);
  for (char c : Text) {
    switch (c) {
    case '\0': out += "\\0"; break; // encoded, never the end of the value
    case '\b': out += "\\b"; break;
    case '\t': out += "\\t"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\x1A': out += "\\Z"; break;
    case '\'': out += "''"; break;
    case '\\': out += "\\\\"; break;
    default: out += c;
    }
  }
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
  return 0;
}

int64_t TMySQL_Data_MakeScriptEngine::TransactionSizeLimit() const {
  if (!AddTransactionsOption())
    return 0;
  const int64_t packet = GetMaxPacketSize();
  if (packet <= 1024)
    return 16777216;
  return std::clamp<int64_t>(packet * 2, 16777216, 33554432);
}

std::string TMySQL_Data_MakeScriptEngine::FormatValue(const std::string& Value, const TDCColumn& Column, int, bool,
                                                      bool Quote) {
  const std::string text = DCValue::NormalizeDateTimeText(Value, Column.TgtType(), Column.TgtBaseType);
  switch (KindOf(Column)) {
  case vkText: return QuoteMySQLText(text);
  case vkLongText: {
    const std::string q = Quote ? "'" : "";
    return PackLargeValueConcat(q + SplitLargeValue(text, false, Column.IsTgtUnicode, Column) + q);
  }
  case vkBinary:
    if (text.empty())
      return "''";
    return PackLargeValueConcat(SplitLargeValue(text, true, Column.IsTgtUnicode, Column));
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

std::string TMySQL_Data_MakeScriptEngine::SplitLargeValue(const std::string& Value, bool Binary, bool,
                                                          const TDCColumn& Column) {
  const int64_t limit = GetMaxPacketSize();
  const int64_t size = ValueByteSize(Value, Binary);
  if (limit > 1024 && size > limit)
    // Cutting it would store another value; a CONCAT beyond the packet yields NULL.
    throw std::runtime_error(fmt::format("{} is {} and exceeds the target's max_allowed_packet ({} bytes)",
                                         Column.TgtCol, DCScript::FormatDataSize(size), limit));
  const bool hex = Binary && Value.size() > 3 && DCScript::IsHexText(Value, 255);
  if (hex) {
    const bool prefixed = Value.starts_with("0x");
    const std::string digits = prefixed ? Value.substr(2) : Value;
    auto literal = [&](const std::string& Piece) { return prefixed ? "0x" + Piece : "'" + Piece + "'"; };
    if (Value.size() <= kPieceSize)
      return literal(digits);
    // The first piece with its "0x" takes 2,048 characters, as every later one does.
    std::vector<std::string> pieces = CutPieces(digits.substr(prefixed ? kPieceSize - 2 : kPieceSize), kPieceSize, false);
    for (std::string& piece : pieces)
      FLargeData.push_back(literal(piece));
    return literal(digits.substr(0, prefixed ? kPieceSize - 2 : kPieceSize));
  }
  if (Value.size() <= kPieceSize)
    return QuoteMySQLText(Value);
  std::vector<std::string> pieces = CutPieces(Value, kPieceSize, /*Utf8=*/true);
  for (size_t k = 1; k < pieces.size(); ++k)
    FLargeData.push_back(QuoteMySQLText(pieces[k]));
  return QuoteMySQLText(pieces[0]);
}

std::string TMySQL_Data_MakeScriptEngine::PackLargeValueConcat(const std::string& Literal) {
  const int64_t limit = GetMaxPacketSize();
  if (FLargeData.empty() || limit <= 1024)
    return Literal;
  const int64_t budget = limit > 4096 ? limit - 4096 : limit;
  std::string expression = "CONCAT(" + Literal;
  for (const std::string& part : FLargeData) {
    if (static_cast<int64_t>(expression.size() + part.size() + 3) > budget)
      return Literal; // the parts go to UPDATE statements after the row
    expression += ",\r\n" + part;
  }
  FLargeData.clear();
  return expression + ")";
}

std::string TMySQL_Data_MakeScriptEngine::DescribeLargeValueParts(const TDC_Result& DR, const TDCTable&,
                                                                  const TDCColumn& Column,
                                                                  const std::string& KeyWhere) {
  std::string out;
  const size_t count = FLargeData.size();
  const size_t step = (count + 9) / 10;
  const std::string row = DCScript::FormatCountText("row", FCurrentScriptItem, FCurrentScriptItemTotal);
  for (size_t n = 1; n <= count; ++n) {
    const bool report = count >= 2 && (count <= 10 || n == 1 || n == count || n % step == 0);
    if (report && AddCommentsOption()) {
      const std::string item = DCScript::FormatCountText("item", static_cast<int64_t>(n), static_cast<int64_t>(count));
      const std::string note = row.empty() ? fmt::format("Appending {} for {}.{}", item, DR.TgtName, Column.TgtCol)
                                           : fmt::format("Appending {} for {}.{} ({})", item, DR.TgtName,
                                                         Column.TgtCol, row);
      out += "SELECT " + QuoteMySQLText(note) + ";\r\n";
    }
    const std::string name = QuotedName(Column.TgtCol);
    out += fmt::format("UPDATE {} SET {}=CONCAT({}, {}) WHERE {};", QuotedName(DR.TgtName), name, name,
                       FLargeData[n - 1], KeyWhere);
    if (n < count)
      out += "\r\n";
  }
  FLargeData.clear();
  return out;
}

void TMySQL_Data_MakeScriptEngine::DescribeScriptHeader() {
  TData_MakeScriptEngine::DescribeScriptHeader();
  // The file is UTF-8 whatever the client's own setting, TIMESTAMP values were read in UTC, and
  // a zero date of the source is a value the target takes even where its mode refuses new ones.
  Script().Add("SET NAMES utf8mb4;");
  Script().Add("SET time_zone = '+00:00';");
  Script().Add("SET SESSION sql_mode = TRIM(BOTH ',' FROM REPLACE(REPLACE(CONCAT(',', @@SESSION.sql_mode, ','), "
               "',NO_ZERO_DATE,', ','), ',NO_ZERO_IN_DATE,', ','));");
  const auto* options = DataScriptOptions();
  if (options && options->PreScript.find_first_not_of(" \t\r\n") != std::string::npos)
    Script().Add(options->PreScript);
}

void TMySQL_Data_MakeScriptEngine::DescribeBeginTrans() {
  if (!AddTransactionsOption())
    return;
  Script().Add("START TRANSACTION;");
  FInProcTransactionSz = 0;
}

void TMySQL_Data_MakeScriptEngine::DescribeEndTrans(const TDC_Result& DR) {
  Script().Add("SELECT " +
               QuoteMySQLText(fmt::format("Data Update of {} on {}.{} has completed", DR.TgtName, TargetServer(),
                                          TargetDatabase())) +
               ";");
  if (AddTransactionsOption()) {
    Script().Add("COMMIT;");
    FInProcTransactionSz = 0;
  }
}

void TMySQL_Data_MakeScriptEngine::DescribeDeleteStart(const TDC_Result& DR) {
  if (AddCommentsOption())
    Script().Add("SELECT " + QuoteMySQLText(fmt::format("Deleting {} rows from {}", DR.InTgtTotal, DR.TgtName)) + ";");
  AddNote(fmt::format("{} - {} rows to remove.", DR.TgtName, DR.InTgtTotal));
}

void TMySQL_Data_MakeScriptEngine::DescribeUpdateStart(const TDC_Result& DR) {
  if (AddCommentsOption())
    Script().Add("SELECT " + QuoteMySQLText(fmt::format("Updating {} rows into {}", DR.DiffSelTotal, DR.TgtName)) + ";");
  AddNote(fmt::format("{} - {} rows to update.", DR.TgtName, DR.DiffSelTotal));
}

void TMySQL_Data_MakeScriptEngine::DescribeInsertStart(const TDC_Result& DR) {
  if (AddCommentsOption())
    Script().Add("SELECT " + QuoteMySQLText(fmt::format("Inserting {} rows into {}", DR.InSrcTotal, DR.TgtName)) + ";");
  AddNote(fmt::format("{} - {} rows to insert.", DR.TgtName, DR.InSrcTotal));
}

void TMySQL_Data_MakeScriptEngine::DescribeBlockEnd(int64_t RowsInBlock, int64_t ScriptSize) {
  TData_MakeScriptEngine::DescribeBlockEnd(RowsInBlock, ScriptSize);
  if (!AddCommentsOption() || RowsInBlock == 0)
    return;
  Script().Add("SELECT " +
               QuoteMySQLText(fmt::format("Sent {} {} in a block using {} of script text to {}", RowsInBlock,
                                          RowsInBlock == 1 ? "row" : "rows", DCScript::FormatDataSize(ScriptSize),
                                          TargetDatabase())) +
               ";");
}

bool TMySQL_Data_MakeScriptEngine::AfterRowScript(int64_t& RowsInBlock, const TDC_Result& DR, bool Final) {
  const int64_t limit = TransactionSizeLimit();
  if (limit <= 0)
    return TData_MakeScriptEngine::AfterRowScript(RowsInBlock, DR, Final);
  const int64_t pending = static_cast<int64_t>(PendingText().size());
  bool commit_due = false;
  bool block_due = Final || RowsInBlock == 0;
  if (!Final) {
    FInProcTransactionSz += pending;
    commit_due = RowsInBlock != 0 && FInProcTransactionSz >= limit;
    if (!block_due) {
      FInProcScriptSz += pending;
      block_due = FInProcScriptSz > 65536;
    }
  }
  bool closed = false;
  if (block_due || commit_due) {
    if (!Final) {
      DescribeBlockEnd(RowsInBlock, FInProcScriptSz);
      DescribeBlockReset();
      closed = true;
      if (commit_due) {
        Script().Add("COMMIT;");
        Script().Add("START TRANSACTION;");
        FInProcTransactionSz = 0;
      }
    } else {
      closed = CloseLastBlock(RowsInBlock, DR);
    }
    FInProcScriptSz = static_cast<int64_t>(PendingText().size());
    RowsInBlock = 0;
  }
  WriteAndClearScript();
  return closed;
}

std::string TMySQL_Data_MakeScriptEngine::DescribeInsertHead(const TDC_Result& DR, const TDCTable&) {
  return fmt::format("INSERT INTO {} ({}) VALUES(", QuotedName(DR.TgtName), BuildInsertColumnList(DR));
}

std::string TMySQL_Data_MakeScriptEngine::DescribeUpdateHead(const TDC_Result& DR, const TDCTable&) {
  return "UPDATE " + QuotedName(DR.TgtName);
}

std::string TMySQL_Data_MakeScriptEngine::DescribeDeleteHead(const TDC_Result& DR, const TDCTable&) {
  return "DELETE from " + QuotedName(DR.TgtName);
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
