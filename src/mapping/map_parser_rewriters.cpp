// The converters of calls whose arguments change meaning between dialects: date formats,
// date arithmetic, conversions and casts, DECODE, RIGHT and TRUNC.

#include "mapping/map_parser.h"

#include "core/text_compare.h"

#include <fmt/format.h>

#include <charconv>

namespace orv {

// Each converter puts this marker into FElement before it checks CoreItem, so a null CoreItem
// leaves the marker in the converted script and not an empty element.
static constexpr const char* kConvError = " ** Internal Conv Error **";

// Cuts every byte up to the blank, so tabs and line breaks go as well. The cast matters where char
// is signed: without it the bytes of non-ASCII letters would be negative and be cut as blanks.
static std::string Trim(std::string_view Text) {
  while (!Text.empty() && static_cast<unsigned char>(Text.front()) <= ' ')
    Text.remove_prefix(1);
  while (!Text.empty() && static_cast<unsigned char>(Text.back()) <= ' ')
    Text.remove_suffix(1);
  return std::string(Text);
}

// The trimmed text of argument Index; empty when the call has fewer arguments.
static std::string Arg(const TFuncMap& Map, int Index) {
  return Index < Map.Count() ? Trim(Map.Items(Index).Value) : std::string();
}

// ---- date_format ----

static std::string_view MySQLSpecifierToken(char Specifier) {
  // The tokens only spell a picture to be looked up in kStylePictures, so specifiers that differ
  // in MySQL may share one: %d and %e both give "dd". An unknown specifier gives an empty text and
  // vanishes from the picture.
  switch (Specifier) {
  case 'a': case 'D': case 'd': case 'e': case 'j': case 'U': case 'u': case 'V': case 'v':
    return "dd";
  case 'b': case 'M':
    return "mon";
  case 'c': case 'm':
    return "mm";
  case 'f':
    return "mmm";
  case 'H': case 'h': case 'I': case 'k': case 'l':
    return "hh";
  case 'i':
    return "mi";
  case 'p':
    return "AM";
  case 'r': case 'T':
    return "hh:mi:ss";
  case 'S': case 's':
    return "ss";
  case 'Y': case 'y':
    return "yyyy";
  default:
    return "";
  }
}

struct TStylePicture {
  const char* Picture;
  int Style;
};

// A row can match only when it is spelled with the tokens of MySQLSpecifierToken and has the same
// separators as the format.
static constexpr TStylePicture kStylePictures[] = {
    {"mon dd yyyy hh:miAM", 0},
    {"mm/dd/yyyy", 101},
    {"yyyy.mm.dd", 102},
    {"dd/mm/yyyy", 103},
    {"dd.mm.yyyy", 104},
    {"dd-mm-yyyy", 105},
    {"dd mon yyyy", 106},
    {"mon dd,yyyy", 107},
    {"hh:mi:ss", 108},
    {"mon dd yyyy hh:mi:ss:mmmAM", 109},
    {"mm-dd-yyyy", 110},
    {"yyyy/mm/dd", 111},
    {"yyyymmdd", 112},
    {"dd mon yyyy hh:mi:ss:mmm", 113},
    {"hh:mi:ss:mmm", 114},
    {"yyyy-mm-dd hh:mi:ss", 120},
    {"yyyy-mm-dd hh:mi:ss.mmm", 121},
    {"yyyy-mm-ddThh:mi:ss.mmm", 126},
    {"yyyy-mm-ddThh:mi:ss.mmmZ", 127},
    {"dd mon yyyy hh:mi:ss:mmmAM", 130},
    {"dd/mm/yyyy hh:mi:ss:mmmAM", 131},
};

// Rewrites the MySQL format as a date picture and looks up its style number: '%d/%m/%Y' loses its
// quotes, becomes dd/mm/yyyy and ends the call with ", 103)".
void TMapParser::CvtDateFormat_Convert(const TFuncMapItem* CoreItem, const TFuncMap& AFuncMap) {
  FElement = kConvError;
  if (!CoreItem)
    return;
  FElement = fmt::format("{}(varchar(25),{}", CoreItem->CvtTo, CoreItem->Value);
  // Without a format the call gets style 112, the yyyymmdd row of the table.
  if (AFuncMap.Count() < 2 || AFuncMap.Items(1).Value.empty()) {
    FElement += ", 112)";
    return;
  }
  const std::string& format = AFuncMap.Items(1).Value;
  std::string picture;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '"' || c == '\'')
      continue;
    if (c != '%') {
      picture += c;
      continue;
    }
    // The specifier is consumed together with its %, or the next turn would copy it as a literal.
    // A % that ends the format adds nothing.
    if (i + 1 < format.size())
      picture += MySQLSpecifierToken(format[++i]);
  }
  picture = Trim(picture);
  for (const TStylePicture& style : kStylePictures) {
    if (SameText(picture, style.Picture)) {
      FElement += fmt::format(", {})", style.Style);
      return;
    }
  }
  // A picture without a row, such as yyyy-mm-dd from '%Y-%m-%d', closes the call with no style
  // argument.
  FElement += ")";
}

// ---- date parts ----

struct TDatePart {
  // The first name also identifies the row: the microsecond, millisecond and nanosecond rows share
  // one unit, and CvtDateDiff_Convert tells them apart by how this text starts.
  const char* Names; // the part's name and abbreviations, separated by blanks
  const char* Unit;
  const char* NumberForm; // how the number is written for the unit; {} is the number
};

// SQL Server's date parts, with their abbreviations, as MySQL interval units. The abbreviations
// are read too: MySQL has no unit DD or QQ, so "INTERVAL 1 DD" would be refused.
static constexpr TDatePart kDateParts[] = {
    {"year yy yyyy", "YEAR", "{}"},
    {"quarter qq q", "QUARTER", "{}"},
    {"month mm m", "MONTH", "{}"},
    {"day dd d dayofyear dy y weekday dw w", "DAY", "{}"},
    {"week wk ww", "WEEK", "{}"},
    {"hour hh", "HOUR", "{}"},
    {"minute mi n", "MINUTE", "{}"},
    {"second ss s", "SECOND", "{}"},
    {"microsecond mcs", "MICROSECOND", "{}"},
    {"millisecond ms", "MICROSECOND", "({} * 1000)"},
    {"nanosecond ns", "MICROSECOND", "({} / 1000)"},
};

// Cuts Part at its first blank or bracket and compares it in lower case with whole names, so "YY"
// finds the YEAR row and "yyy" finds none. The result points into the static table, or is null.
static const TDatePart* FindDatePart(std::string Part) {
  Part = LowerCaseAscii(Trim(Part));
  Part = Trim(Part.substr(0, Part.find(' ')));
  Part = Trim(Part.substr(0, Part.find('(')));
  for (const TDatePart& row : kDateParts) {
    std::string_view names = row.Names;
    while (!names.empty()) {
      const size_t blank = names.find(' ');
      if (names.substr(0, blank) == Part)
        return &row;
      if (blank == std::string_view::npos)
        break;
      names.remove_prefix(blank + 1);
    }
  }
  return nullptr;
}

// Moves the date to the front and joins number and unit into an interval: the arguments ms, 5, d
// become "d, INTERVAL (5 * 1000) MICROSECOND".
void TMapParser::CvtDateAdd_Convert(const TFuncMapItem* CoreItem, const TFuncMap& AFuncMap) {
  FElement = kConvError;
  if (!CoreItem)
    return;
  const std::string part = Arg(AFuncMap, 0);
  std::string number = Arg(AFuncMap, 1);
  const std::string date = Arg(AFuncMap, 2);
  // An interval needs all three arguments; if one is missing, the call keeps the source order with
  // the gap left open.
  if (part.empty() || number.empty() || date.empty()) {
    FElement = fmt::format("{}({}, {}, {})", CoreItem->CvtTo, part, number, date);
    return;
  }
  // A part that FindDatePart does not know stays as the unit in upper case, with its number
  // unscaled.
  std::string unit = UpperCaseAscii(part);
  if (const TDatePart* row = FindDatePart(part)) {
    unit = row->Unit;
    // The pattern is read from the table at run time, so fmt cannot check it while compiling and
    // takes it only through fmt::runtime.
    number = fmt::format(fmt::runtime(row->NumberForm), number);
  }
  FElement = fmt::format("{}({}, INTERVAL {} {})", CoreItem->CvtTo, date, number, unit);
}

void TMapParser::CvtDateDiff_Convert(const TFuncMapItem* CoreItem, const TFuncMap& AFuncMap) {
  FElement = kConvError;
  if (!CoreItem)
    return;
  const std::string part = Arg(AFuncMap, 0);
  const std::string from = Arg(AFuncMap, 1);
  const std::string to = Arg(AFuncMap, 2);
  const TDatePart* row = FindDatePart(part);
  // Unlike in CvtDateAdd_Convert, an unknown part is not passed on as a unit: the call is written
  // with its arguments as they came.
  if (!row || from.empty() || to.empty()) {
    FElement = fmt::format("{}({}, {}, {})", CoreItem->CvtTo, part, from, to);
    return;
  }
  const std::string_view names = row->Names;
  FElement = fmt::format("{}({}, {}, {})", CoreItem->CvtTo, row->Unit, from, to);
  // The difference is counted in microseconds and scaled the opposite way to NumberForm: 5000
  // microseconds become 5 milliseconds, and 3 become 3000 nanoseconds. DIV keeps the result a
  // whole number.
  if (names.starts_with("millisecond"))
    FElement = "(" + FElement + " DIV 1000)";
  else if (names.starts_with("nanosecond"))
    FElement = "(" + FElement + " * 1000)";
}

// ---- CONVERT ----

struct TStyleFormat {
  int Style;
  const char* Format;
};

// A style without a row, such as 113, yields an empty format, and CvtConvert_Convert then goes on
// to a plain CAST.
static constexpr TStyleFormat kStyleFormats[] = {
    {101, "%m/%d/%Y"}, {102, "%Y.%m.%d"}, {103, "%d/%m/%Y"},
    {104, "%d.%m.%Y"}, {105, "%d-%m-%Y"}, {110, "%m-%d-%Y"},
    {111, "%Y/%m/%d"}, {112, "%Y%m%d"},   {120, "%Y-%m-%d %H:%i:%s"},
    {121, "%Y-%m-%d %H:%i:%s.%f"},        {126, "%Y-%m-%dT%H:%i:%s.%f"},
};

static std::string_view StyleFormat(int Style) {
  for (const TStyleFormat& row : kStyleFormats)
    if (row.Style == Style)
      return row.Format;
  return {};
}

static bool IsOneOfText(std::string_view Word, std::initializer_list<std::string_view> Words) {
  for (std::string_view candidate : Words)
    if (Word == candidate)
      return true;
  return false;
}

// Commas and blanks pass so that "10, 2" counts as a size; an empty text and "max" do not.
static bool IsDigits(std::string_view Text) {
  if (Text.empty())
    return false;
  for (char c : Text)
    if ((c < '0' || c > '9') && c != ',' && c != ' ')
      return false;
  return true;
}

// Looks up the lower-case name before the bracket and keeps a numeric size only for the character,
// decimal and binary types: "decimal(10, 2)" gives DECIMAL(10, 2), "nvarchar(max)" gives CHAR. An
// unlisted type comes back trimmed, in its own case.
std::string MySQLCastType(const std::string& TypeText) {
  const std::string text = Trim(TypeText);
  const std::string lower = LowerCaseAscii(text);
  const size_t open = lower.find('(');
  const std::string name = Trim(lower.substr(0, open));
  std::string size;
  if (open != std::string::npos) {
    const size_t close = lower.find(')', open);
    size = Trim(lower.substr(open + 1, close == std::string::npos ? std::string::npos
                                                                  : close - open - 1));
  }
  const std::string sized = IsDigits(size) ? "(" + size + ")" : std::string();
  if (IsOneOfText(name, {"int", "integer", "bigint", "smallint", "tinyint", "bit"}))
    return "SIGNED";
  if (IsOneOfText(name, {"char", "varchar", "nchar", "nvarchar", "text", "ntext", "sysname",
                         "xml", "sql_variant"}))
    return "CHAR" + sized;
  if (name == "uniqueidentifier")
    return "CHAR(36)";
  if (name == "decimal" || name == "numeric")
    return "DECIMAL" + sized;
  if (name == "money")
    return "DECIMAL(19,4)";
  if (name == "smallmoney")
    return "DECIMAL(10,4)";
  if (name == "float" || name == "real")
    return "DOUBLE";
  if (name == "date")
    return "DATE";
  if (IsOneOfText(name, {"datetime", "datetime2", "smalldatetime", "datetimeoffset"}))
    return "DATETIME";
  if (name == "time")
    return "TIME";
  if (IsOneOfText(name, {"binary", "varbinary", "image", "rowversion", "timestamp"}))
    return "BINARY" + sized;
  return text;
}

// Picks the first form that fits: STR_TO_DATE for a date type with a known style, DATE_FORMAT for
// a character type with one, then CAST. For example, varchar(10), d, 103 becomes DATE_FORMAT(d,
// '%d/%m/%Y').
void TMapParser::CvtConvert_Convert(const TFuncMapItem* CoreItem, const TFuncMap& AFuncMap) {
  FElement = kConvError;
  if (!CoreItem)
    return;
  const std::string type_text = Arg(AFuncMap, 0);
  const std::string expr = Arg(AFuncMap, 1);
  std::string style_text;
  for (char c : Arg(AFuncMap, 2))
    if (c != '\'')
      style_text += c;
  style_text = Trim(style_text);
  // -1 stands for no usable style; kStyleFormats has no such row, so both style branches are
  // passed over.
  int style = -1;
  auto [end, ec] = std::from_chars(style_text.data(), style_text.data() + style_text.size(), style);
  // from_chars reports success for "112x" and stops at the x, so the end pointer must be compared
  // too.
  if (style_text.empty() || ec != std::errc() || end != style_text.data() + style_text.size())
    style = -1;
  const std::string lower = LowerCaseAscii(type_text);
  const std::string type = Trim(lower.substr(0, lower.find('(')));
  const std::string_view format = StyleFormat(style);
  if (!format.empty() &&
      IsOneOfText(type, {"date", "datetime", "datetime2", "smalldatetime", "timestamp"})) {
    FElement = fmt::format("STR_TO_DATE({}, '{}')", expr, format);
    return;
  }
  if (!format.empty() && (type.starts_with("char") || type.starts_with("varchar") ||
                          type.starts_with("nchar") || type.starts_with("nvarchar") ||
                          type.starts_with("text"))) {
    FElement = fmt::format("DATE_FORMAT({}, '{}')", expr, format);
    return;
  }
  if (!type_text.empty() && !expr.empty()) {
    // MySQL casts to its own type names only: CAST(x AS int) is refused, CAST(x AS SIGNED) not.
    FElement = fmt::format("CAST({} AS {})", expr, MySQLCastType(type_text));
    return;
  }
  // Reached when the type or the expression is missing, where no CAST can be formed.
  FElement = fmt::format("{}({}, {})", CoreItem->CvtTo, type_text, expr);
}

// ---- DECODE, RIGHT, TRUNC ----

void TMapParser::CvtDecode_Case(const TFuncMapItem* CoreItem, const TFuncMap& AFuncMap) {
  FElement = kConvError;
  if (!CoreItem)
    return;
  const int count = AFuncMap.Count();
  // A CASE needs at least one WHEN, so a call too short for a search and result pair becomes a
  // CASE that yields NULL.
  if (count < 3) {
    FElement = "CASE WHEN 1=0 THEN NULL END";
    if (count > 0)
      FElement = fmt::format("CASE {} WHEN NULL THEN NULL END", Arg(AFuncMap, 0));
    return;
  }
  std::string text = "CASE " + Arg(AFuncMap, 0);
  int index = 1;
  // Takes search and result in pairs. With x, 1, 'a', 2, 'b', 'c' the index goes 1, 3, 5; the
  // argument left over at 5 becomes the ELSE.
  for (; index + 1 < count; index += 2)
    text += fmt::format(" WHEN {} THEN {}", Arg(AFuncMap, index), Arg(AFuncMap, index + 1));
  if (index < count)
    text += " ELSE " + Arg(AFuncMap, index);
  FElement = text + " END";
}

// True for a bare number, name, variable or dotted name, which can take a minus sign without
// brackets.
static bool IsSimpleOperand(std::string_view Text) {
  if (Text.empty())
    return false;
  for (char c : Text) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '@' || c == '.';
    if (!ok)
      return false;
  }
  return true;
}

void TMapParser::CvtRight_Substr(const TFuncMapItem* CoreItem, const TFuncMap& AFuncMap) {
  FElement = kConvError;
  if (!CoreItem)
    return;
  const std::string text = Arg(AFuncMap, 0);
  const std::string count = Arg(AFuncMap, 1);
  if (count.empty()) {
    FElement = fmt::format("{}({})", CoreItem->CvtTo, text);
    return;
  }
  // A negative start counts from the end of the string in MySQL's SUBSTR, so the last 3 characters
  // start at -3. A count such as n+1 needs brackets, since -n+1 would be another number.
  const std::string from = IsSimpleOperand(count) ? "-" + count : "-(" + count + ")";
  FElement = fmt::format("{}({}, {})", CoreItem->CvtTo, text, from);
}

// An absent or blank second argument is written as 0 places, so a lone x becomes "x, 0".
void TMapParser::CvtTrunc_Truncate(const TFuncMapItem* CoreItem, const TFuncMap& AFuncMap) {
  FElement = kConvError;
  if (!CoreItem)
    return;
  std::string places = Arg(AFuncMap, 1);
  if (places.empty())
    places = "0"; // MySQL's TRUNCATE always takes the number of places
  FElement = fmt::format("{}({}, {})", CoreItem->CvtTo, Arg(AFuncMap, 0), places);
}

} // namespace orv
