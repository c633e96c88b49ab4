#include "mapping/data_map_list.h"

#include "core/string_list.h"
#include "core/text_compare.h"
#include "model/map_name.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace orv {

namespace mapping_tables {
extern const std::string_view kMapTable_myss;
extern const std::string_view kMapTable_ssmy;
extern const std::string_view kMapTable_ssor;
extern const std::string_view kMapTable_orss;
extern const std::string_view kMapTable_ormy;
extern const std::string_view kMapTable_myor;
extern const std::string_view kMapTable_myss25;
extern const std::string_view kMapTable_ssmy25;
} // namespace mapping_tables

std::string_view BuiltInMapText(TDataMapType Type) {
  using namespace mapping_tables;
  switch (Type) {
  case TDataMapType::fmtMYSS:
    return kMapTable_myss;
  case TDataMapType::fmtSSMY:
    return kMapTable_ssmy;
  case TDataMapType::fmtSSOR:
    return kMapTable_ssor;
  case TDataMapType::fmtORSS:
    return kMapTable_orss;
  case TDataMapType::fmtORMY:
    return kMapTable_ormy;
  case TDataMapType::fmtMYOR:
    // Nine rows name types an Oracle target has: Oracle knows no VARBINARY (bit becomes RAW),
    // keeps floating point in BINARY_FLOAT/BINARY_DOUBLE, takes at most 4000 bytes in a
    // VARCHAR2 (a longer varchar becomes CLOB), spells the spatial fall-backs VARCHAR2, and
    // keeps a timestamp a TIMESTAMP rather than text.
    return kMapTable_myor;
  case TDataMapType::fmtMYSS25:
    return kMapTable_myss25;
  case TDataMapType::fmtSSMY25:
    return kMapTable_ssmy25;
  }
  return {};
}

TProcessStyle MapTarget(TDataMapType Type) {
  switch (Type) {
  case TDataMapType::fmtMYSS:
  case TDataMapType::fmtORSS:
  case TDataMapType::fmtMYSS25:
    return TProcessStyle::psSQLServer;
  case TDataMapType::fmtSSMY:
  case TDataMapType::fmtORMY:
  case TDataMapType::fmtSSMY25:
    return TProcessStyle::psMySQL;
  case TDataMapType::fmtSSOR:
  case TDataMapType::fmtMYOR:
    return TProcessStyle::psOracle;
  }
  return TProcessStyle::psDefault;
}

struct TDefaultRow {
  TDataMapType Table;
  const char* SrcName;
  const char* TgtName;
};

static constexpr TDefaultRow kDefaultRows[] = {
    {TDataMapType::fmtORSS, "user", "user_name()"},
    {TDataMapType::fmtORSS, "sysdate", "sysdatetime()"},
    {TDataMapType::fmtORSS, "sys_guid", "(newid())"},
    {TDataMapType::fmtORMY, "current_date", "now()"},
    {TDataMapType::fmtORMY, "current_timestamp", "now()"},
    {TDataMapType::fmtORMY, "user", "user()"},
};

static std::string_view TrimView(std::string_view Text) {
  while (!Text.empty() && static_cast<unsigned char>(Text.front()) <= ' ')
    Text.remove_prefix(1);
  while (!Text.empty() && static_cast<unsigned char>(Text.back()) <= ' ')
    Text.remove_suffix(1);
  return Text;
}

static std::optional<int> ParseInt(std::string_view Text) {
  Text = TrimView(Text);
  if (!Text.empty() && Text.front() == '+')
    Text.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  if (Text.empty() || ec != std::errc() || end != Text.data() + Text.size())
    return std::nullopt;
  return value;
}

TDataMapList::TDataMapList(TProcessStyle ADBProcessType)
    : FMapNames(std::make_unique<TMapName>()), FSchemaList(std::make_unique<TStringList>()),
      FDBProcessType(ADBProcessType) {}

TDataMapList::~TDataMapList() { FOwnerSchema = nullptr; }

void TDataMapList::SetMapNames(const TMapName* Value) { FMapNames->Assign(Value); }

TDataItemMap& TDataMapList::AddItem() {
  FList.emplace_back();
  return FList.back();
}

void TDataMapList::AddDefault(std::string SrcName, std::string TgtName, bool FullReplace) {
  FDefaultList.push_back({std::move(SrcName), std::move(TgtName), FullReplace});
}

void TDataMapList::MapfromResource(const std::string&, TDataMapType ForMapType) {
  FDataMapType = ForMapType;
  for (const TDefaultRow& row : kDefaultRows)
    if (row.Table == ForMapType)
      AddDefault(row.SrcName, row.TgtName, /*FullReplace=*/true);
  MapFromList(BuiltInMapText(ForMapType), ForMapType);
}

// Stores one column's text into Row; Column counts from 0.
static void StoreColumn(TDataItemMap& Row, int Column, const std::string& Text, size_t RowNumber) {
  auto integer = [&]() {
    std::optional<int> value = ParseInt(Text);
    if (!value)
      throw EDataMapError(fmt::format("data-type map: row {} column {}: \"{}\" is not a valid "
                                      "integer",
                                      RowNumber, Column + 1, Text));
    return *value;
  };
  switch (Column) {
  case 0:
    Row.SrcName = Text;
    break;
  case 1:
    Row.NewName = Text;
    break;
  case 2:
    Row.WantSize = Text == "1";
    break;
  case 3:
    Row.HasMaxSz = Text == "1";
    break;
  case 4:
    Row.MaxValue = integer();
    break;
  case 5:
    Row.NewMaxSz = Text;
    break;
  case 6:
    Row.NewMaxType = Text;
    break;
  case 7:
    Row.NewPrec = integer();
    break;
  case 8:
    Row.NewScale = integer();
    break;
  default:
    break; // columns past the ninth are ignored
  }
}

void TDataMapList::MapFromList(std::string_view AList, TDataMapType) {
  if (AList.empty())
    return;
  const size_t first_row = FList.size();
  AddItem();
  int column = 0;
  std::string text;
  for (char c : AList) {
    if (c == '\0')
      break; // the text ends at its terminating zero
    if (c == '\n' || c == '\'')
      continue;
    if (c != '\r' && c != ',') {
      text += c;
      continue;
    }
    StoreColumn(FList.back(), column, text, FList.size() - first_row);
    text.clear();
    if (c == '\r') {
      AddItem();
      column = 0;
    } else {
      ++column;
    }
  }
  // The empty row the final CR opened goes (or the last row, when it had no CR).
  FList.pop_back();
  std::stable_sort(FList.begin(), FList.end(), [](const TDataItemMap& A, const TDataItemMap& B) {
    return A.SrcName < B.SrcName;
  });
}

static std::string LowerTrim(std::string_view Text) {
  return LowerCaseAscii(TrimView(Text));
}

// MySQL's integer attributes: "unsigned" and "zerofill" follow the type (and its display width).
// An unsigned integer's upper half does not fit the signed type of the same name, so it is
// looked up as the next wider type; the display width says nothing about the range and goes.
// SQL Server's tinyint is MySQL's tinyint unsigned (0 to 255), so there the signed one widens.
static std::string WithoutIntegerAttributes(std::string Key, bool SqlServerTinyint) {
  bool is_unsigned = false;
  for (std::string_view word : {" unsigned", " signed", " zerofill"}) {
    for (size_t at = Key.find(word); at != std::string::npos; at = Key.find(word)) {
      is_unsigned = is_unsigned || word == " unsigned";
      Key.erase(at, word.size());
    }
  }
  std::string base = Key.substr(0, Key.find('('));
  base = std::string(TrimView(base));
  if (SqlServerTinyint && base == "tinyint")
    return is_unsigned ? "tinyint" : "smallint";
  if (!is_unsigned)
    return Key;
  static const std::pair<std::string_view, std::string_view> kWider[] = {
      {"tinyint", "smallint"}, {"smallint", "int"},           {"mediumint", "int"},
      {"int", "bigint"},       {"integer", "bigint"},         {"bigint", "decimal(20,0)"},
      {"serial", "decimal(20,0)"}};
  for (const auto& [type, wider] : kWider)
    if (base == type)
      return std::string(wider);
  return Key; // unsigned decimal and float types keep their range (less the attribute)
}

std::optional<TDataItemMap> TDataMapList::MapSrc(std::string_view ASrcValue) const {
  const bool sqlserver_tinyint =
      FDataMapType == TDataMapType::fmtMYSS || FDataMapType == TDataMapType::fmtMYSS25;
  std::string key = WithoutIntegerAttributes(LowerTrim(ASrcValue), sqlserver_tinyint);
  std::string size;
  if (size_t open = key.find('('); open != std::string::npos) {
    size = key.substr(open);
    key = std::string(TrimView(std::string_view(key).substr(0, open)));
  }
  const TDataItemMap* found = nullptr;
  // Rows beginning with "*" sort first and match by containment; the others match exactly,
  // so a binary search finds the first of them.
  auto row = FList.begin();
  for (; row != FList.end() && !row->SrcName.empty() && row->SrcName[0] == '*'; ++row) {
    if (key.find(std::string_view(row->SrcName).substr(1)) != std::string::npos) {
      found = &*row;
      break;
    }
  }
  if (!found) {
    auto exact = std::lower_bound(row, FList.end(), key,
                                  [](const TDataItemMap& A, const std::string& K) {
                                    return A.SrcName < K;
                                  });
    if (exact != FList.end() && exact->SrcName == key)
      found = &*exact;
  }
  if (!found)
    return std::nullopt;
  TDataItemMap result = *found;
  if (result.WantSize || result.HasMaxSz || result.NewMaxSz.empty())
    result.InternalSz = size;
  else
    result.InternalSz = result.NewMaxSz;
  result.InternalType.clear();
  return result;
}

int TDataMapList::ReplaceTargetType(std::string_view From, std::string_view To) {
  int changed = 0;
  for (TDataItemMap& row : FList)
    if (SameText(row.NewName, From)) {
      row.NewName = std::string(To);
      ++changed;
    }
  return changed;
}

std::optional<std::string> TDataMapList::MapTypeText(std::string_view ASrcValue) const {
  std::optional<TDataItemMap> row = MapSrc(ASrcValue);
  if (!row)
    return std::nullopt;
  CheckSx(*row, MapTarget(FDataMapType));
  return MappedTypeText(*row);
}

std::string TDataMapList::CvtDefault(std::string_view ASrcValue) const {
  const std::string value(TrimView(ASrcValue));
  if (value.empty())
    return value;
  for (const TDefaultMap& row : FDefaultList) {
    if (!ContainsText(row.SrcName, value))
      continue;
    if (row.FullReplace)
      return row.TgtName;
    const std::string lower_value = LowerCaseAscii(value);
    const size_t at = lower_value.find(LowerCaseAscii(row.SrcName));
    if (at == std::string::npos)
      return value;
    return value.substr(0, at) + row.TgtName + value.substr(at + row.SrcName.size());
  }
  return value;
}

// ---- size rules ----

static bool SqlServerTakesMax(std::string_view Name) {
  return SameText(Name, "varchar") || SameText(Name, "nvarchar") || SameText(Name, "varbinary");
}

// The unbounded form of Row's target type: (max) where SQL Server has it, CLOB, NCLOB or BLOB
// for Oracle, else the type without a size.
static void SetUnbounded(TDataItemMap& Row, TProcessStyle Target) {
  Row.InternalSz.clear();
  switch (Target) {
  case TProcessStyle::psSQLServer:
  case TProcessStyle::psSQLServer25:
  case TProcessStyle::psDefault: {
    // binary over its limit becomes the row's other type, varbinary(max).
    const std::string& base = Row.NewMaxType.empty() ? Row.NewName : Row.NewMaxType;
    if (&base == &Row.NewName)
      Row.InternalSz = SqlServerTakesMax(base) ? "(max)" : "";
    else
      Row.InternalType = SqlServerTakesMax(base) ? base + "(max)" : base;
    return;
  }
  case TProcessStyle::psOracle: {
    const std::string name = LowerCaseAscii(Row.NewName);
    if (name.find("raw") != std::string::npos || name.find("blob") != std::string::npos)
      Row.InternalType = "BLOB";
    else if (!name.empty() && name[0] == 'n')
      Row.InternalType = "NCLOB";
    else
      Row.InternalType = "CLOB";
    return;
  }
  case TProcessStyle::psMySQL:
  case TProcessStyle::psPG:
    return;
  }
}

// Gives Row the size NewMaxSz stands for; SourceSize is the size written in the source.
static void SetMaxSize(TDataItemMap& Row, const std::string& SourceSize, TProcessStyle Target) {
  if (Row.NewMaxSz == "-1") {
    SetUnbounded(Row, Target);
    return;
  }
  if (Row.NewMaxSz == "-2") {
    Row.InternalSz.clear();
    if (Row.NewMaxType.empty())
      return;
    Row.InternalType = SourceSize.empty() ? Row.NewMaxType
                                          : fmt::format("{}({})", Row.NewMaxType, SourceSize);
    return;
  }
  Row.InternalSz = "(" + Row.NewMaxSz + ")";
}

void CheckSx(TDataItemMap& Row, TProcessStyle Target) {
  if (Row.InternalSz.empty())
    return;
  std::string size = Row.InternalSz;
  if (size_t open = size.find('('); open != std::string::npos)
    size.erase(open, 1);
  if (size_t close = size.find(')'); close != std::string::npos)
    size.erase(close, 1);
  size = std::string(TrimView(size));
  if (!Row.WantSize) {
    Row.InternalSz.clear();
    if (!Row.NewMaxSz.empty() && !Row.HasMaxSz)
      SetMaxSize(Row, {}, Target);
    return;
  }
  if (Row.HasMaxSz && Row.MaxValue == -1 && SameText(size, "max")) {
    Row.InternalSz.clear();
    if (!Row.NewMaxType.empty())
      Row.InternalType = Row.NewMaxType;
    else
      SetMaxSize(Row, {}, Target);
    return;
  }
  std::optional<int> number = ParseInt(size);
  if (number && Row.HasMaxSz && *number > Row.MaxValue && Row.MaxValue != -1) {
    Row.InternalSz.clear();
    if (!Row.NewMaxSz.empty())
      SetMaxSize(Row, size, Target);
    else
      Row.InternalType = Row.NewMaxType;
  }
}

std::string MappedTypeText(const TDataItemMap& Row) {
  if (!Row.InternalType.empty())
    return Row.InternalType;
  return Row.NewName + Row.InternalSz;
}

} // namespace orv
