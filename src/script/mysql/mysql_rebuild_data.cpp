// The MySQL make engine's column data of a rebuild: which columns' data the copy into the new
// table carries, the default a column takes instead, and the cast between the old and new types.
#include "script/mysql/mysql_make_script_engine.h"

#include "script/mysql/mysql_quote.h"

#include "core/text_compare.h"
#include "model/column.h"
#include "model/constraint.h"
#include "model/table.h"

#include <fmt/format.h>

#include <map>
#include <string>

namespace orv {

namespace {

bool InFamily(const char* List, const std::string& BaseType) {
  // Types are matched whatever their letter case: the server and files differ in it.
  return std::string(List).find("," + LowerCaseAscii(BaseType) + ",") != std::string::npos;
}

constexpr const char* kIntegers = ",tinyint,smallint,int,integer,mediumint,bit,bigint,";
constexpr const char* kExact = ",decimal,dec,float,numeric,num,fixed,double,double precision,";
constexpr const char* kDateTime = ",datetime,date,time,timestamp,year,";
constexpr const char* kBinary = ",binary,blob,varbinary,tinyblob,mediumblob,longblob,";
constexpr const char* kText = ",char,varchar,tinytext,text,mediumtext,longtext,enum,set,";
constexpr const char* kShortChar = ",char,varchar,";
constexpr const char* kEnums = ",enum,set,";
constexpr const char* kDecimals = ",decimal,dec,numeric,num,fixed,";
constexpr const char* kSpatial =
    ",geometry,point,linestring,polygon,multipoint,multilinestring,multipolygon,geometrycollection,";

bool IsNumber(const std::string& Type) { return InFamily(kIntegers, Type) || InFamily(kExact, Type); }

int IntegerRank(const std::string& Type) {
  static const std::map<std::string, int> kRanks = {
      {"bit", 0}, {"tinyint", 1}, {"smallint", 2}, {"mediumint", 3}, {"int", 4}, {"integer", 4},
      {"bigint", 5}};
  auto found = kRanks.find(LowerCaseAscii(Type));
  return found == kRanks.end() ? 5 : found->second;
}

// The first member of "enum('a','b')" as the literal it is written as ("'a'"); empty when
// the text holds none.
std::string FirstEnumMember(const std::string& DataType) {
  const std::size_t open = DataType.find('\'');
  if (open == std::string::npos)
    return {};
  for (std::size_t at = open + 1; at < DataType.size(); ++at) {
    if (DataType[at] == '\\') {
      ++at;
    } else if (DataType[at] == '\'') {
      if (at + 1 < DataType.size() && DataType[at + 1] == '\'') {
        ++at;
        continue;
      }
      return DataType.substr(open, at - open + 1);
    }
  }
  return {};
}

} // namespace

std::string TMySQL_MakeScriptEngine::QuoteName(const std::string& Name) {
  return MySQLQuoteIdent(Name);
}

bool TMySQL_MakeScriptEngine::ColumnDataCopyable(const TColumn& Column) const {
  return !Column.Computed;
}

bool TMySQL_MakeScriptEngine::CanTransferColumnData(TColumn& New, TColumn& Old) {
  if (SameText(New.BaseType, Old.BaseType))
    return true;
  // Numbers cross in both directions: widening keeps every value, narrowing is alerted.
  if (IsNumber(New.BaseType) && IsNumber(Old.BaseType))
    return true;
  if (InFamily(kDateTime, New.BaseType) && InFamily(kDateTime, Old.BaseType))
    return true;
  if (InFamily(kBinary, New.BaseType) && InFamily(kBinary, Old.BaseType))
    return true;
  // A geometry crosses between spatial types; a row of another kind is counted by the
  // script's checks before anything changes.
  if (InFamily(kSpatial, New.BaseType) && InFamily(kSpatial, Old.BaseType))
    return true;
  return InFamily(kText, New.BaseType) && InFamily(kText, Old.BaseType);
}

bool TMySQL_MakeScriptEngine::AssignTransferDefault(TColumn& Column) {
  const std::string type = LowerCaseAscii(Column.BaseType);
  if (IsNumber(type)) {
    Column.TargetName = "0";
    return true;
  }
  if (InFamily(kDateTime, type)) {
    // The server's clock, not the time of scripting: the script stays the same between runs.
    Column.TargetName = type == "date"   ? "CURRENT_DATE"
                        : type == "time" ? "CURRENT_TIME"
                        : type == "year" ? "YEAR(CURRENT_DATE)"
                                         : "CURRENT_TIMESTAMP";
    return true;
  }
  if (InFamily(kBinary, type)) {
    Column.TargetName = "0x0";
    return true;
  }
  if (type == "enum") {
    // The copy runs strict, where a NOT NULL enumeration left out has no value: it gets its
    // first member, the value the server itself gives a row without one.
    Column.TargetName = FirstEnumMember(Column.GetDataType());
    return !Column.TargetName.empty();
  }
  // The copy runs strict, where an empty text is no address and no UUID: such a column gets
  // the zero value the server itself gives a row added without one.
  if (type == "uuid") {
    Column.TargetName = "'00000000-0000-0000-0000-000000000000'";
    return true;
  }
  if (type == "inet6" || type == "inet4") {
    Column.TargetName = type == "inet6" ? "'::'" : "'0.0.0.0'";
    return true;
  }
  if (InFamily(kSpatial, type)) {
    // The strict copy takes no empty geometry: the least one of the column's kind.
    static const std::map<std::string, std::string> kLeast = {
        {"linestring", "LINESTRING(0 0, 0 0)"},
        {"polygon", "POLYGON((0 0, 0 0, 0 0, 0 0))"},
        {"multipoint", "MULTIPOINT(0 0)"},
        {"multilinestring", "MULTILINESTRING((0 0, 0 0))"},
        {"multipolygon", "MULTIPOLYGON(((0 0, 0 0, 0 0, 0 0)))"},
        {"geometrycollection", "GEOMETRYCOLLECTION(POINT(0 0))"}};
    const auto least = kLeast.find(type);
    Column.TargetName =
        fmt::format("ST_GeomFromText('{}')", least == kLeast.end() ? "POINT(0 0)" : least->second);
    return true;
  }
  if (InFamily(kEnums, type)) {
    Column.TargetName = "''";
    return true;
  }
  // A JSON column (a text whose check is json_valid) takes no empty text: JSON's null.
  if (Column.InTable)
    for (const TObject* item : Column.InTable->CheckConstraints())
      if (const auto* check = dynamic_cast<const TConstraint*>(item);
          check && LowerCaseAscii(check->CheckClause).find("json_valid(" + MySQLQuoteIdent(LowerCaseAscii(Column.ColName)) + ")") !=
                       std::string::npos) {
        Column.TargetName = "'null'";
        return true;
      }
  Column.TargetName = "''";
  return true;
}

bool TMySQL_MakeScriptEngine::BuildTransferCast(TColumn& New, TColumn& Old) {
  const std::string table = New.InTable ? New.InTable->DisplayName() : std::string();
  const std::string quoted = QuoteName(Old.ColName);
  New.TargetName = quoted;
  // The warning stands where values can be lost: a column made narrower, never one made wider
  // (which keeps every value). A decimal's new precision is cast to as DECIMAL(p,s): the
  // server takes no other type name in CAST.
  const auto narrowed = [&] {
    FScripter->AddAlert(TErrorState::esFatal, "Change of precision ",
                        fmt::format("Recreating {}, \"{}\" has a change of precision and any data "
                                    "may be truncated, lost or the script may fail.",
                                    table, New.ColName),
                        -1, New.ColName, false);
  };
  if (InFamily(kExact, New.BaseType) && InFamily(kExact, Old.BaseType)) {
    if (New.Precision < Old.Precision || New.Scale < Old.Scale)
      narrowed();
    if (InFamily(kDecimals, New.BaseType) && New.Precision > 0 &&
        (New.Precision != Old.Precision || New.Scale != Old.Scale))
      New.TargetName = fmt::format("CAST({} AS DECIMAL({},{}))", quoted, New.Precision,
                                   std::max(New.Scale, 0));
  } else if (InFamily(kIntegers, New.BaseType) && InFamily(kExact, Old.BaseType)) {
    narrowed();
  } else if (InFamily(kIntegers, New.BaseType) && InFamily(kIntegers, Old.BaseType) &&
             IntegerRank(New.BaseType) < IntegerRank(Old.BaseType)) {
    narrowed();
  } else if (InFamily(kShortChar, New.BaseType) && InFamily(kShortChar, Old.BaseType) &&
             New.RawSize() < Old.RawSize()) {
    New.TargetName = fmt::format("LEFT({},{})", quoted, New.RawSize());
    FScripter->AddAlert(TErrorState::esBad, "Change of Name",
                        fmt::format("Recreating {}, copying data from \"{}\" to \"{}\" requires "
                                    "truncation due to size difference.",
                                    table, Old.ColName, New.ColName),
                        -1, New.ColName, true);
  }
  New.NonScriptState = 0;
  return true;
}

} // namespace orv
