#include "mapping/func_map.h"

#include "core/text_compare.h"
#include "mapping/map_parser.h"

#include <algorithm>

namespace orv {

TFuncMapItem& TFuncMap::Add() {
  FItems.emplace_back();
  return FItems.back();
}

std::string TFuncMap::Key(std::string_view Name, TProcessStyle Lang) {
  std::string key = LowerCaseAscii(Name);
  key += '\x1f';
  key += std::to_string(static_cast<int>(Lang));
  return key;
}

TFuncMapItem& TFuncMap::AddMap(std::string CvtFrom, std::string CvtTo, TProcessStyle Lang,
                               int OutPos, std::string Literal, bool Ignore, bool AHasBracket,
                               TCvtProc CvtProc) {
  FIndex[Key(CvtFrom, Lang)].push_back(FItems.size());
  TFuncMapItem& item = Add();
  item.CvtFrom = std::move(CvtFrom);
  item.CvtTo = std::move(CvtTo);
  item.Lang = Lang;
  item.OutputToPos = OutPos;
  item.Literal = std::move(Literal);
  item.Ignore = Ignore;
  item.HasBracket = AHasBracket;
  item.CvtProc = CvtProc;
  return item;
}

void TFuncMap::Clear() {
  FItems.clear();
  FIndex.clear();
}

bool TFuncMap::BuildFuncMap(std::string_view FromValue, TProcessStyle UsingLang,
                            TFuncMap& FMap) const {
  FMap.Clear();
  auto rows = FIndex.find(Key(FromValue, UsingLang));
  if (rows == FIndex.end())
    return false;
  for (size_t index : rows->second)
    FMap.FItems.push_back(FItems[index]);
  return !FMap.FItems.empty();
}

int TFuncMap::OrderByCol(const TFuncMapItem& Left, const TFuncMapItem& Right) {
  if (Left.OutputToPos < Right.OutputToPos)
    return -1;
  return Left.OutputToPos > Right.OutputToPos ? 1 : 0;
}

void TFuncMap::SortByOutputPos() {
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const TFuncMapItem& A, const TFuncMapItem& B) {
                     return OrderByCol(A, B) < 0;
                   });
  // The index keeps pointing at rows of the master map only; a sorted working map is not
  // searched again.
  FIndex.clear();
}

// ---- tables ----

namespace {

/// One row of a function table as written below: the source name, the target name, and the
/// slot's position, literal, Ignore flag, bracket flag and converter.
struct TFuncRow {
  const char* CvtFrom;
  const char* CvtTo;
  int OutPos = 0;
  const char* Literal = "";
  bool Ignore = false;
  bool HasBracket = true;
  TCvtProc CvtProc = nullptr;
};

constexpr bool kNoBracket = false;

void AddRows(TFuncMap& Map, TProcessStyle Lang, std::initializer_list<TFuncRow> Rows) {
  Map.Clear();
  for (const TFuncRow& row : Rows)
    Map.AddMap(row.CvtFrom, row.CvtTo, Lang, row.OutPos, row.Literal, row.Ignore, row.HasBracket,
               row.CvtProc);
}

} // namespace

// The argument a row receives is the one at the row's place among its function's rows, and a
// row with a literal writes the literal instead; so a literal that is added to a call goes in a
// row after the rows that take the call's own arguments.

void LoadMYSQLFuncs(TFuncMap& Map) {
  AddRows(Map, TProcessStyle::psMySQL,
          {
              {"date_format", "CONVERT", 1, "", false, true, &TMapParser::CvtDateFormat_Convert},
              {"atan2", "ATN2"},
              {"atan2", "ATN2", 1},
              {"ceil", "CEILING"},
              {"conv", "/*conv not supported*/", 0, "", true},
              {"log2", "/*log2 not supported*/", 0, "", true},
              {"crc32", "CHECKSUM"},
              {"hex", "CONVERT", 1},
              {"hex", "CONVERT", 0, "varbinary(8)"},
              // MySQL's INSERT(str, pos, len, new) is T-SQL's STUFF; REPLACE does another thing.
              {"insert", "STUFF"},
              {"ifnull", "ISNULL"},
              {"ln", "LOG"},
              {"locate", "CHARINDEX"},
              {"pow", "POWER"},
              {"pow", "POWER", 1},
              {"truncate", "TRUNC"},
              {"truncate", "TRUNC", 1},
              // T-SQL's DATEADD(s, seconds, '19700101'): the seconds are the call's own
              // argument, and the epoch is written as a date that reads alike in every setting.
              {"from_unixtime", "DATEADD", 1},
              {"from_unixtime", "DATEADD", 0, "s"},
              {"from_unixtime", "DATEADD", 2, "'19700101'"},
              {"straight_join", "JOIN"},
              {"distinctrow", "DISTINCT"},
              {"high_priority", ""},
              {"sql_small_result", ""},
              {"sql_big_result", ""},
              {"sql_buffer_result", ""},
              {"sql_cache", ""},
              {"sql_no_cache", ""},
              {"sql_calc_found_rows", ""},
              {"DATABASE", "DB_NAME"},
              {"@@hostname", "@@SERVERNAME", 0, "", false, kNoBracket},
              {"@@version", "@@VERSION", 0, "", false, kNoBracket},
              // CONNECTION_ID(), ROW_COUNT() and VERSION() become T-SQL variables: their empty
              // brackets are read and dropped, for @@SPID() is no T-SQL.
              {"connection_id", "@@SPID", 0, "", true},
              {"current_user", "SUSER_SNAME"},
              // The MySQL function is NOW; GETDATE is its T-SQL name (not the other way round).
              {"now", "GETDATE"},
              {"last_insert_id", "SCOPE_IDENTITY"},
              {"repeat", "REPLICATE"},
              {"date_add", "DATEADD"},
              {"STD", "STDEVP"},
              {"STDDEV", "STDEVP"},
              {"STDDEV_POP", "STDEVP"},
              {"STDDEV_SAMP", "STDEV"},
              {"row_count", "@@ROWCOUNT", 0, "", true},
              {"user", "SUSER_SNAME"},
              {"version", "@@VERSION", 0, "", true},
              {"uuid", "NEWID"},
              {"VAR_POP", "VARP"},
              {"VAR_SAMP", "VAR"},
              {"VARIANCE", "VARP"},
              {"length", "LEN"},
              {"instr", "CHARINDEX"},
          });
}

void LoadOraFuncs(TFuncMap& Map) {
  AddRows(Map, TProcessStyle::psOracle, {{"date_format", "CONVERT", 0, "varchar(25)"}});
}

void LoadOraFuncsToSS(TFuncMap& Map) {
  AddRows(Map, TProcessStyle::psOracle,
          {
              {"chr", "char"},
              {"instr", "charindex"},
              {"ceil", "CEILING"},
              {"conv", "/*conv not supported*/", 0, "", true},
              {"log2", "/*log2 not supported*/", 0, "", true},
              {"crc32", "CHECKSUM"},
              // DECODE takes any number of search/result pairs: only a CASE holds them all.
              {"decode", "CASE", 0, "", false, true, &TMapParser::CvtDecode_Case},
              {"hex", "CONVERT", 1},
              {"hex", "CONVERT", 0, "varbinary(8)"},
              {"insert", "replace"},
              {"ln", "LOG"},
              {"locate", "CHARINDEX"},
              {"pow", "POWER"},
              {"pow", "POWER", 1},
              {"truncate", "TRUNC"},
              {"truncate", "TRUNC", 1},
              {"from_unixtime", "DATEADD", 1},
              {"from_unixtime", "DATEADD", 0, "s"},
              {"from_unixtime", "DATEADD", 2, "'19700101'"},
              {"straight_join", "JOIN"},
              {"distinctrow", "DISTINCT"},
              {"high_priority", ""},
              {"nvl", "isnull"},
              {"sql_small_result", ""},
              {"sql_big_result", ""},
              {"sql_buffer_result", ""},
              {"sql_cache", ""},
              {"sql_no_cache", ""},
              {"sql_calc_found_rows", ""},
              {"repeat", "REPLICATE"},
              {"date_add", "DATEADD"},
              {"STD", "STDEVP"},
              {"STDDEV", "STDEVP"},
              {"STDDEV_POP", "STDEVP"},
              {"STDDEV_SAMP", "STDEV"},
              {"sysdate", "getdate()", 0, "", false, kNoBracket},
              // Oracle's timestamp functions have no T-SQL name; sysdatetime() is the nearest.
              {"systimestamp", "sysdatetime()", 0, "", false, kNoBracket},
              {"localtimestamp", "sysdatetime()", 0, "", false, kNoBracket},
              // T-SQL has no GUID function; NEWID makes one.
              {"sys_guid", "newid"},
              {"VAR_POP", "VARP"},
              {"VAR_SAMP", "VAR"},
              {"VARIANCE", "VARP"},
              {"length", "LEN"},
              {"instr", "CHARINDEX"},
              {"user", "user_name()", 0, "", false, kNoBracket},
          });
}

void LoadOraFuncsToMySQL(TFuncMap& Map) {
  AddRows(Map, TProcessStyle::psOracle,
          {
              {"chr", "char"},
              // MySQL has HEX itself (CONVERT(varbinary) is T-SQL), and Oracle's number
              // truncation is TRUNC, whose MySQL form needs its second argument.
              {"hex", "HEX"},
              {"initcap", "/*InitCap not supported*/", 0, "", true},
              {"length", "char_length"},
              {"lengthb", "length"},
              {"trunc", "TRUNCATE", 0, "", false, true, &TMapParser::CvtTrunc_Truncate},
              // MySQL's ISNULL takes one argument; the two-argument NVL is IFNULL. The
              // sys_guid() brackets are read, or they would stay behind the replacement.
              {"nvl", "IFNULL"},
              {"nvl", "IFNULL", 1},
              {"sys_guid", "replace(uuid(), '-','')"},
              {"sysdate", "sysdate()", 0, "", false, kNoBracket},
              {"systimestamp", "current_timestamp", 0, "", false, kNoBracket},
              {"user", "user()", 0, "", false, kNoBracket},
          });
}

void LoadSSFuncs(TFuncMap& Map) {
  AddRows(Map, TProcessStyle::psSQLServer,
          {
              {"CONVERT", "CAST", 0, "", false, true, &TMapParser::CvtConvert_Convert},
              // A name that already is MySQL's (date_format, hex) stays; DATEDIFF's date part
              // becomes TIMESTAMPDIFF's unit through its converter.
              {"date_format", "DATE_FORMAT"},
              {"DATEDIFF", "TIMESTAMPDIFF", 0, "", false, true, &TMapParser::CvtDateDiff_Convert},
              {"atn2", "ATAN2"},
              {"atn2", "ATAN2", 1},
              {"ceiling", "CEIL"},
              {"conv", "/*conv not supported*/", 0, "", true},
              {"log2", "/*log2 not supported*/", 0, "", true},
              {"checksum", "crc32"},
              {"hex", "HEX"},
              {"log", "LN"},
              {"power", "POW"},
              {"power", "POW", 1},
              {"trunc", "TRUNCATE"},
              {"trunc", "TRUNCATE", 1},
              {"DATE_ADD", "from_unixtime", 0, "", true},
              {"DATE_ADD", "from_unixtime", 0},
              {"DATE_ADD", "from_unixtime", 2, "", true},
              {"GETUTCDATE", "UTC_TIMESTAMP"},
              {"SYSDATETIME", "SYSDATE"},
              {"LEN", "CHAR_LENGTH"},
              // CONVERT(value, CHAR): the value first, the type after it.
              {"STR", "CONVERT"},
              {"STR", "CONVERT", 1, "CHAR"},
              {"STUFF", "INSERT"},
              {"ISNULL", "IFNULL"},
              {"DB_NAME", "database"},
              {"@@identity", "LAST_INSERT_ID()", 0, "", false, kNoBracket},
              {"@@rowcount", "ROW_COUNT()", 0, "", false, kNoBracket},
              {"@@spid", "CONNECTION_ID()", 0, "", false, kNoBracket},
              {"@@servername", "@@hostname", 0, "", false, kNoBracket},
              {"@@version", "VERSION()", 0, "", false, kNoBracket},
              {"current_user", "USER()", 0, "", false, kNoBracket},
              {"PRINT", "SELECT", 0, "", false, kNoBracket},
              {"GO", "", 0, "", false, kNoBracket},
              // GETDATE is the T-SQL function here and NOW its MySQL name.
              {"getdate", "NOW"},
              {"newid", "UUID"},
              {"newsequentialid", "UUID"},
              {"replicate", "REPEAT"},
              {"rowcount_big", "ROW_COUNT"},
              {"charindex", "locate"},
              {"replace", "REPLACE"},
              {"dateadd", "DATE_ADD", 0, "", false, true, &TMapParser::CvtDateAdd_Convert},
              {"scope_identity", "LAST_INSERT_ID"},
              {"suser_sname", "USER"},
              {"user", "USER()", 0, "", false, kNoBracket},
              {"STDEV", "STD"},
          });
}

void LoadSSFuncsToORa(TFuncMap& Map) {
  AddRows(Map, TProcessStyle::psSQLServer,
          {
              {"DATEDIFF", "TIMESTAMPDIFF"},
              {"atn2", "ATAN2"},
              {"ceiling", "CEIL"},
              {"char", "CHR"},
              {"hex", "CONVERT", 1},
              {"log", "LOG"},
              // Oracle's LOG(10, x): the base first, as a literal, then the call's argument.
              {"log10", "LOG", 1},
              {"log10", "LOG", 0, "10"},
              {"power", "POW"},
              {"PI", "3.1415926", 0, "", true},
              {"DEGREES", "/*DEGREES*/", 0, "", true},
              {"RADIANS", "/*RADIANS*/", 0, "", true},
              {"RAND", "/*RAND*/", 0, "", true},
              {"SQUARE", "/*SQUARE*/", 0, "", true},
              {"CHARINDEX", "/*CHARINDEX*/", 0, "", true},
              {"ISNULL", "COALESCE"},
              {"PRINT", "REM", 0, "", false, kNoBracket},
              {"GO", "", 0, "", false, kNoBracket},
              // The brackets of GETDATE() are read and dropped: SYSDATE takes none.
              {"GETDATE", "SYSDATE", 0, "", true},
              {"replicate", "REPEAT"},
              // LEFT(s, n) is SUBSTR(s, 1, n); RIGHT needs a negative start, built by its
              // converter.
              {"left", "SUBSTR"},
              {"left", "SUBSTR", 2},
              {"left", "SUBSTR", 1, "1"},
              {"right", "SUBSTR", 0, "", false, true, &TMapParser::CvtRight_Substr},
              {"len", "LENGTH"},
              {"substring", "SUBSTR"},
              {"host_name", "SYS_CONTEXT('USERENV', 'SESSION_USER')", 0, "", true},
              {"suser_sname", "USER", 0, "", true},
              {"host_id", "TO_CHAR(UID)", 0, "", true},
              {"session_id", "TO_CHAR(UID)", 0, "", true},
              {"newid", "SYS_GUID()", 0, "", true},
          });
}

} // namespace orv
