/*
 * Writes the Oracle flavour of a data comparison's script: SQL*Plus text with INSERT, UPDATE and
 * DELETE heads, value literals, REM progress lines and an optional COMMIT. An insert or update
 * head first runs BuildLobBlock, which moves long LOB values of the current record into PL/SQL
 * variables and lists their columns in FLobFields. FormatValue reads that list afterwards, so the
 * head has to be built before the values of the same row. Other values become literals chosen by
 * the target column's base type, with explicit masks or conversion functions around dates, numbers
 * and binary data.
 */
#include "datacompare/oracle_data_script_engine.h"

#include "sqltext/client_command_lines.h"

#include "datacompare/dc_text.h"
#include "datacompare/data_script_literals.h"
#include "db/dialect_traits.h"

#include "script/oracle/oracle_script_manager.h"

#include "core/line_text.h"
#include "core/text_compare.h"
#include "model/oracle/oracle_schema.h"
#include "project/data_compare_project.h"
#include "core/text_encoding.h"
#include "project/data_option_families.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace orv {

using DCText::InList;

namespace {

// The target type decides how a value is written, as the literal must suit the column that
// receives it. Lower case and trimmed blanks make the result comparable with the lists below, so "
// VARCHAR2 " gives "varchar2". An empty or blank type counts as text.
std::string BaseOf(const TDCColumn& Column) {
  std::string base = LowerCaseAscii(Column.TgtBaseType);
  const auto first = base.find_first_not_of(' ');
  base = first == std::string::npos ? std::string() : base.substr(first, base.find_last_not_of(' ') - first + 1);
  return base.empty() ? "varchar2" : base;
}

// These lists overlap on purpose: "raw" is in kLob and kBinary, "clob" in kLob and kCharacter. The
// order of the tests in FormatValue therefore decides which branch a type takes.
constexpr const char* kLob = ",bfile,blob,clob,long,long raw,nclob,raw,";
constexpr const char* kBinary = ",bfile,blob,long raw,raw,";
constexpr const char* kNumber = ",number,binary_float,binary_double,float,integer,";
constexpr const char* kDate = ",date,datetime,";
constexpr const char* kTimestamp = ",timestamp,timestamp with time zone,timestamp with local time zone,";
constexpr const char* kCharacter = ",clob,nclob,long,char,nchar,nvarchar2,varchar,varchar2,";
// Serves both as the longest text LOB value written inline and as the length of one piece of a
// longer one. It counts the bytes of the string. It must stay even: binary pieces are hex digits,
// and an odd length would split a byte between two hextoraw calls.
constexpr size_t kLobPiece = 1500;
// Counts characters of escape text, not of the value: a code such as \0041 takes five, so 2000
// holds 400 UTF-16 units.
constexpr size_t kUnistrPiece = 2000;

// Only letters, digits and underscores survive, so the name needs no quotes in PL/SQL. The prefix
// takes 8 of the 30 characters, which leaves 22 for the column. BuildLobBlock declares the
// variable and FormatValue refers to it through this same function, so the two names agree.
std::string LobVariableName(const TDCColumn& Column) {
  std::string name;
  for (char c : Column.TgtCol)
    if (c != '"' && (std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
      name += c;
  return ("larchLob" + name).substr(0, 30);
}

// Two digits per byte, high half first: the bytes "A1" become "4131". The unsigned loop variable
// keeps bytes above 127 from turning into negative indexes.
std::string HexOf(const std::string& Bytes) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : Bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

/// The ISO mask of a canonical date-time text ("2024-01-31 10:00:00.5+01:00").
std::string IsoMask(const std::string& Value, bool Fraction, bool Zone) {
  std::string mask = "YYYY-MM-DD";
  if (Value.size() > 10)
    mask += " HH24:MI:SS";
  // The parts are added only when the text has them, because Oracle rejects a text that does not
  // fit its mask. The example above, with both flags set, gives "YYYY-MM-DD HH24:MI:SS.FFTZH:TZM".
  if (Fraction && Value.find('.') != std::string::npos)
    mask += ".FF";
  if (Zone && Value.size() > 19) {
    // The search starts after the 19 characters of date and time, so the hyphens of the date are
    // not taken for the sign of an offset.
    const size_t sign = Value.find_first_of("+-", 19);
    if (sign != std::string::npos)
      mask += Value[sign - 1] == ' ' ? " TZH:TZM" : "TZH:TZM";
  }
  return mask;
}

// Tells "10:00:00" from a date by the colons at positions 2 and 5; the length test comes first and
// keeps both indexes in range.
bool IsTimeOnly(const std::string& Value) { return Value.size() >= 8 && Value[2] == ':' && Value[5] == ':'; }

} // namespace

TOracle_Data_MakeScriptEngine::TOracle_Data_MakeScriptEngine(TPreferences* SysSettings)
    : TData_MakeScriptEngine(SysSettings) {
  FIsNull_Stmt = "IS NULL";
  FLineTerm = ";";
  FServerMode = DCValue::smOracle;
}

std::string TOracle_Data_MakeScriptEngine::QuoteOraName(const std::string& Name) {
  return db::QuoteIdentifierFor(db::TDbProvider::dpOracle, Name);
}

std::string TOracle_Data_MakeScriptEngine::TableName(const TDC_Result& DR) const {
  return DR.TgtOwner.empty() ? QuoteOraName(DR.TgtName) : QuoteOraName(DR.TgtOwner) + "." + QuoteOraName(DR.TgtName);
}

// Builds a text expression in one of two forms: a quoted literal with some line breaks spliced in
// as CHR(), or UNISTR codes when a character lies above U+00FF and the caller allows it. A NUL
// raises an exception. The result may be a chain of "||" parts rather than a single literal.
std::string TOracle_Data_MakeScriptEngine::OracleTextLiteral(const std::string& Text, bool UnistrAllowed) {
  if (DCScript::HasNul(Text))
    throw std::runtime_error("the value holds a NUL character, which the script cannot carry");
  bool wide = false;
  // Closes the literal around a break and reopens it: a line feed between a and b gives
  // 'a'||CHR(10)||'b'. With EveryBreak off, only a lone CR or LF is treated so, and a CR LF pair
  // is copied as it is. The lambda also sets wide, so it has to run before wide is tested.
  const auto build = [&](bool EveryBreak) {
    std::string out;
    for (size_t i = 0; i < Text.size(); ++i) {
      const char c = Text[i];
      if (EveryBreak && c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') {
        out += "'||CHR(13)||CHR(10)||'";
        ++i;
      } else if (c == '\n' && (EveryBreak || i == 0 || Text[i - 1] != '\r'))
        out += "'||CHR(10)||'";
      else if (c == '\r' && (EveryBreak || i + 1 >= Text.size() || Text[i + 1] != '\n'))
        out += "'||CHR(13)||'";
      else if (c == '\'')
        out += "''";
      else
        out += c;
      wide = wide || (static_cast<unsigned char>(c) >= 0xC4); // a character above U+00FF starts so in UTF-8
    }
    return out;
  };
  std::string plain = build(false);
  // A CR LF stays a line break of the script, unless SQL*Plus, which reads the script line by
  // line, would end the statement inside the literal there (a blank line, a "." or "/" line, a
  // line ending in ";") or run a "#" line: then every break is written as CHR().
  if (plain.find("\r\n") != std::string::npos &&
      FindClientCommandLine("INSERT INTO t VALUES ('" + plain + "');", TLineClient::lcSqlPlus))
    plain = build(true);
  if (!UnistrAllowed || !wide)
    return "'" + plain + "'";
  // The codes are made from the original text, not from plain, so quotes and line breaks become
  // codes as well and need no doubling or CHR(). Each unit is read low byte first; a character
  // outside the basic plane takes two codes.
  const std::string units = Utf8ToUtf16Bytes(Text);
  std::string codes;
  for (size_t k = 0; k + 1 < units.size(); k += 2)
    codes += fmt::format("\\{:04X}", static_cast<unsigned>(static_cast<unsigned char>(units[k])) |
                                         (static_cast<unsigned>(static_cast<unsigned char>(units[k + 1])) << 8));
  if (codes.size() <= kUnistrPiece)
    return "UNISTR('" + codes + "')";
  // Pieces within the 2,000-character limit of a literal, each ending before the last code that
  // reaches its end (whole codes only); the last two pieces are joined by " || ".
  std::string out;
  std::string rest = codes;
  for (;;) {
    std::string piece = rest.substr(0, kUnistrPiece);
    // The last code is dropped from the full 2000 characters, so a piece holds 1995, or 399 codes.
    // With 1000 units, codes is 5000 long: the first piece leaves 3005, the second leaves 1010,
    // and that rest ends the chain. Since the loop goes on only with 2000 or more left, the rest
    // is not empty at the return.
    piece.resize(piece.rfind('\\'));
    rest.erase(0, piece.size());
    if (!out.empty())
      out += "||";
    if (rest.size() >= kUnistrPiece) {
      out += "UNISTR('" + piece + "')";
      continue;
    }
    return out + "UNISTR('" + piece + "') || UNISTR('" + rest + "')";
  }
}

// Types outside the first list go straight to a text literal with no length check. Binary values
// become hextoraw: a value starting with "0x" already holds digits and loses only the prefix, any
// other is converted byte by byte.
std::string TOracle_Data_MakeScriptEngine::QuoteValue(const std::string& Value, const std::string& Type) const {
  if (!InList(",clob,nclob,long,bfile,blob,long raw,raw,", Type))
    return OracleTextLiteral(Value, true);
  if (InList(kBinary, Type)) {
    const std::string digits = Value.starts_with("0x") ? Value.substr(2) : HexOf(Value);
    return "hextoraw('" + digits + "')";
  }
  // Longer text values are expected to have gone through a variable from BuildLobBlock; one that
  // arrives here raises an exception instead of producing an oversized literal.
  if (Value.size() > kLobPiece)
    throw std::runtime_error(fmt::format("a {} value of {} characters cannot be scripted (the limit is {})", Type,
                                         Value.size(), kLobPiece));
  return OracleTextLiteral(Value, true);
}

// Tests the type from the most special case to the most general, and the first match returns.
// Nothing here handles NULL; GetNullText supplies that text.
std::string TOracle_Data_MakeScriptEngine::FormatValue(const std::string& Value, const TDCColumn& Column, int, bool,
                                                       bool Quote) {
  const std::string q = Quote ? "'" : "";
  const std::string type = BaseOf(Column);
  // Must stay ahead of the binary and character branches, which would write the long value inline
  // although BuildLobBlock has already put it into a variable.
  if (InList(kLob, type) && std::find(FLobFields.begin(), FLobFields.end(), Column.TgtCol) != FLobFields.end())
    return LobVariableName(Column);
  if (InList(kBinary, type))
    return Value.empty() ? "''" : QuoteValue(Value, type);
  if (InList(kNumber, type)) {
    const std::string number = DCScript::DecimalPoint(Value);
    // A plain number is written bare. Other text goes through TO_NUMBER as a quoted literal, with
    // UNISTR turned off, so it cannot run on into the statement as SQL.
    return DCScript::IsBareNumber(number) ? number : "TO_NUMBER(" + OracleTextLiteral(Value, false) + ")";
  }
  if (type == "xmltype")
    return "XMLTYPE(" + q + QuoteValue(Value, type) + q + ")";
  const std::string literal = "'" + DCScript::DoubleChar(Value, '\'') + "'";
  // Fixed ISO masks: the session's date format never decides what a value means.
  if (InList(kDate, type)) {
    auto to_date = [&](const std::string& Text, const char* Mask) {
      return q + "to_date('" + DCScript::DoubleChar(Text, '\'') + "','" + Mask + "')" + q;
    };
    if (IsTimeOnly(Value))
      return to_date(Value.substr(0, 8), "HH24:MI:SS");
    // The length is tested before positions 4 and 7 are read. For example "2024-01-31 10:00:00.5"
    // becomes to_date('2024-01-31 10:00:00','YYYY-MM-DD HH24:MI:SS').
    const bool iso = Value.size() >= 10 && Value[4] == '-' && Value[7] == '-';
    if (!iso)
      return to_date(Value, "YYYY-MM-DD");
    // A DATE holds whole seconds: a partner's fraction is left out, as Oracle itself would
    // refuse the text under the mask. Midnight is the date alone.
    const std::string time = Value.size() >= 19 ? Value.substr(11, 8) : std::string();
    if (time.empty() || time == "00:00:00")
      return to_date(Value.substr(0, 10), "YYYY-MM-DD");
    return to_date(Value.substr(0, 19), "YYYY-MM-DD HH24:MI:SS");
  }
  if (LowerCaseAscii(type).find("interval") != std::string::npos)
    return literal;
  if (InList(kTimestamp, type)) {
    // The full type is searched, with a comma added so that the phrase matches at its end.
    // "timestamp with local time zone" does not contain it and takes the to_timestamp branch
    // below.
    const bool zone = LowerCaseAscii(Column.TgtType() + ",").find("with time zone,") != std::string::npos;
    if (IsTimeOnly(Value))
      return q + "to_timestamp(" + literal + ",'HH24:MI:SS.FF')" + q;
    if (zone)
      return q + "to_timestamp_tz(" + literal + ",'" + IsoMask(Value, true, true) + "')" + q;
    return q + "to_timestamp(" + literal + ",'" + IsoMask(Value, true, false) + "')" + q;
  }
  if (InList(kCharacter, type))
    return q + QuoteValue(Value, type) + q;
  // Types in none of the lists: a bare number stays unquoted, anything else becomes a text
  // literal.
  return DCScript::IsBareNumber(Value) ? Value : OracleTextLiteral(Value, true);
}

// Returns the opening of a PL/SQL block that fills one variable for each oversized LOB of the
// current record, or an empty string when there is none. The statement head is appended after
// BEGIN, so the closing END goes into AddOnText, to follow the statement. FLobFields is cleared
// first, so that a column of the previous row does not refer to a variable this row lacks.
std::string TOracle_Data_MakeScriptEngine::BuildLobBlock(const TDCTable& Table) {
  FLobFields.clear();
  if (!FCurrentRecord)
    return {};
  const TDCCellList& record = *FCurrentRecord;
  const TFieldLayout& layout = LayoutOf(Table);
  std::vector<std::string> declarations;
  std::vector<std::string> lines;
  for (int k = 0; k < Table.MappedCols().Count(); ++k) {
    const TDCColumn& column = *Table.MappedCols().Items(k);
    // A negative index means the layout has no cell for this column.
    int field = layout.FieldOf[static_cast<size_t>(k)];
    if (field < 0 || column.TgtNotScriptable)
      continue;
    if (column.SrcOC && column.TgtOC)
      ++field;
    if (static_cast<size_t>(field) >= record.size())
      break;
    const TDCCell& cell = record[static_cast<size_t>(field)];
    const std::string type = BaseOf(column);
    // Values of up to 1500 bytes stay out of the block, and FormatValue writes them inline.
    if (cell.Tag == 3 || cell.Tag == 5 || !InList(kLob, type) || cell.Text.size() <= kLobPiece)
      continue;
    if (type == "long" || type == "long raw")
      throw std::runtime_error(fmt::format("the {} value of {} holds {} characters; LONG values over {} characters "
                                           "cannot be scripted",
                                           type, column.TgtCol, cell.Text.size(), kLobPiece));
    const std::string name = LobVariableName(column);
    const bool binary = InList(kBinary, type);
    declarations.push_back(fmt::format("  {} {};", name, binary ? "BLOB" : type == "nclob" ? "NCLOB" : "CLOB"));
    FLobFields.push_back(column.TgtCol);
    std::string text = cell.Text;
    if (binary && text.starts_with("0x"))
      text = text.substr(2);
    for (size_t at = 0; at < text.size(); at += kLobPiece) {
      size_t end = std::min(text.size(), at + kLobPiece);
      // A cut must not fall inside a UTF-8 character: the end moves on past continuation bytes, so
      // a text piece may be a few bytes longer than 1500. A CR LF divided by a cut survives too,
      // as OracleTextLiteral writes the two halves as CHR(13) and CHR(10).
      while (!binary && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
      const std::string piece = text.substr(at, end - at);
      const std::string expression = binary ? "hextoraw('" + piece + "')" : OracleTextLiteral(piece, true);
      // The first piece is assigned, which gives the variable a LOB that dbms_lob.append can
      // extend. A text of 3200 single-byte characters gives one assignment and two appends.
      lines.push_back(at == 0 ? fmt::format("  {} := {};", name, expression)
                              : fmt::format("  dbms_lob.append({}, {});", name, expression));
      // The loop adds kLobPiece again, so the next piece starts exactly at end. If end was moved
      // from 1500 to 1501, at becomes 1 and then 1501. A last piece shorter than kLobPiece can
      // wrap the unsigned value, and the addition wraps it back.
      at = end - kLobPiece;
    }
  }
  if (declarations.empty())
    return {};
  std::string block = "DECLARE\r\n";
  // Declarations and assignments are gathered separately because PL/SQL wants all variables
  // declared before BEGIN.
  for (const std::string& line : declarations)
    block += line + "\r\n";
  block += "BEGIN\r\n";
  for (const std::string& line : lines)
    block += line + "\r\n";
  AddOnText = "END;\r\n/";
  return block;
}

void TOracle_Data_MakeScriptEngine::DescribeScriptHeader() {
  TData_MakeScriptEngine::DescribeScriptHeader();
  DescribeSessionSettings();
  const auto* options = DataScriptOptions();
  // The user's own script goes in unchanged, after the session settings, so it runs with them in
  // force and can override them. A text of blanks and line breaks alone is left out.
  if (options && options->PreScript.find_first_not_of(" \t\r\n") != std::string::npos)
    Script().Add(options->PreScript);
}

// Without this, SQL*Plus takes an ampersand inside a literal for a substitution variable and
// replaces part of the data.
void TOracle_Data_MakeScriptEngine::DescribeSessionSettings() { Script().Add("SET DEFINE OFF;"); }

/// A REM line ends at its line break, which no name in it may hold (SQL*Plus would run what
/// follows, HOST and @ among it), and its quotes come in pairs (names are written quoted,
/// apostrophes doubled), so that a name can never open a literal that runs on into the script.
static std::string RemText(const std::string& Text) { return "REM " + DCScript::DoubleChar(VisibleText(Text), '\''); }

void TOracle_Data_MakeScriptEngine::DescribeEndTrans(const TDC_Result& DR) {
  if (AddTransactionsOption())
    Script().Add("COMMIT;");
  Script().Add(RemText(fmt::format("Data Update of {} on {}.{} has completed", QuoteOraName(DR.TgtName), TargetServer(),
                                   TargetDatabase())));
}

void TOracle_Data_MakeScriptEngine::DescribeDeleteStart(const TDC_Result& DR) {
  if (AddCommentsOption())
    Script().Add(RemText(fmt::format("Deleting {} rows from {}", DR.InTgtTotal, QuoteOraName(DR.TgtName))));
  // The note is added whatever the comments option says; only the REM line depends on it. The
  // insert and update starts work the same way, each with its own count.
  AddNote(fmt::format("{} - {} rows to remove.", DR.TgtName, DR.InTgtTotal));
}

void TOracle_Data_MakeScriptEngine::DescribeInsertStart(const TDC_Result& DR) {
  if (AddCommentsOption())
    Script().Add(RemText(fmt::format("Inserting {} rows into {}", DR.InSrcTotal, QuoteOraName(DR.TgtName))));
  AddNote(fmt::format("{} - {} rows to insert.", DR.TgtName, DR.InSrcTotal));
}

void TOracle_Data_MakeScriptEngine::DescribeUpdateStart(const TDC_Result& DR) {
  if (AddCommentsOption())
    Script().Add(RemText(fmt::format("Updating {} rows into {}", DR.DiffSelTotal, QuoteOraName(DR.TgtName))));
  AddNote(fmt::format("{} - {} rows to update.", DR.TgtName, DR.DiffSelTotal));
}

std::string TOracle_Data_MakeScriptEngine::DescribeInsertHead(const TDC_Result& DR, const TDCTable& Table) {
  // The parenthesis after VALUES stays open for the values that follow. The block text has to
  // stand in front of INSERT, as it ends with BEGIN.
  return BuildLobBlock(Table) + fmt::format("INSERT INTO {} ({}) VALUES(", TableName(DR), BuildInsertColumnList(DR));
}

std::string TOracle_Data_MakeScriptEngine::DescribeUpdateHead(const TDC_Result& DR, const TDCTable& Table) {
  return BuildLobBlock(Table) + "UPDATE " + TableName(DR);
}

// No LOB block is built for a delete, so this head is the bare statement.
std::string TOracle_Data_MakeScriptEngine::DescribeDeleteHead(const TDC_Result& DR, const TDCTable&) {
  return "DELETE from " + TableName(DR);
}

std::string TOracle_Data_MakeScriptEngine::GetNullText(const TDCColumn& Column, const TDCTable&) {
  // An empty LOB is a value, not NULL: where the target column takes a NULL, the row keeps its
  // NULL, or the next comparison would find the row changed. Only a NOT NULL target column
  // gets the empty LOB, which lets the row in at all.
  if (Column.IsTgtAllowNull)
    return "NULL";
  const std::string type = LowerCaseAscii(Column.SrcType());
  if (type == "clob")
    return "Empty_Clob()";
  if (type == "blob")
    return "Empty_Blob()";
  return "NULL";
}

// The manager writes the hold and restore statements of foreign keys, triggers and indexes;
// it looks every object up in the target as loaded for the comparison.
std::unique_ptr<TScriptManager> TOracle_Data_MakeScriptEngine::CreateDataScripter() {
  TSchema* target = DataProject() ? DataProject()->TargetDataSchema() : nullptr;
  // The cast also gives null for a null pointer, so this one test covers a missing project, a
  // missing schema and a schema of another kind.
  if (!dynamic_cast<TOracleSchema*>(target))
    return nullptr;
  auto manager = std::make_unique<TOracleScriptManager>(target, target, SystemSettings(), false);
  // The manager receives the address of the engine's own list, not a separate one.
  manager->SetDependentList(&DependentList());
  return manager;
}

void TOracle_Data_MakeScriptEngine::SetProject(TBaseProject* Value) {
  // The base call comes first because CreateDataScripter takes the target schema from the project.
  // Scripter() can be null, and then there are no modes to set.
  TData_MakeScriptEngine::SetProject(Value);
  if (TScriptManager* manager = Scripter()) {
    // Statements as a synchronisation script writes them, with REM progress lines.
    manager->GenScriptMode = TGenScriptMode::gsmScripter;
    manager->ScriptHintMode = THintMode::hmAsPrint;
  }
}

} // namespace orv
