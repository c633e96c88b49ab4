// Which column changes force a SQL Server table rebuild, and how each column's data is copied,
// cast or defaulted into the rebuilt table. What is decided here is stored on the new columns
// (Keep, TargetName, NonScriptState); the manager builds the copy statement from it.

#include "script/sqlserver/sqlsvr_make_script_engine.h"

#include "script/compare_links.h"
#include "script/sqlserver/tsql_quote.h"

#include "core/text_compare.h"
#include "model/column.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_table.h"
#include "project/base_project.h"
#include "project/options.h"
#include "project/schema_compare_project.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

#include <chrono>
#include <climits>
#include <charconv>
#include <ctime>

namespace orv {

using D = TDescription;
using S = TObjectStatus;

namespace {

// Type families: a type matches an entry only as a whole name between two commas.
constexpr const char* kRecreateTypes = ",text,ntext,image,,timestamp,";
constexpr const char* kLargeObjectTypes = ",text,ntext,image,";
constexpr const char* kIntegerBitTypes = ",tinyint,smallint,int,bigint,,bit,";
constexpr const char* kIntegerTypes = ",tinyint,smallint,int,bigint,";
constexpr const char* kDateTypes = ",date,datetime,datetime2,datetimeoffset,smalldatetime,time,";
constexpr const char* kNumericTypes = ",decimal,float,money,numeric,smallmoney,real,";
constexpr const char* kBinaryTypes = ",binary,image,varbinary,";
constexpr const char* kTextTypes = ",text,ntext,";
constexpr const char* kCharTypes = ",char,varchar,nchar,nvarchar,";
constexpr const char* kZeroDefaultTypes =
    ",bigint,bit,decimal,int,smallint,tinyint,money,numeric,smallmoney,float,real,";
constexpr const char* kDateDefaultTypes = ",date,datetime,datetime2,smalldatetime,time,";
constexpr const char* kSpatialTypes = ",geography,geometry,hierarchyid,";

// The commas put around Type keep int from matching inside bigint. The search is case-sensitive
// over lower-case lists, so callers must pass a lower-case name, as TypeOf returns.
bool InFamily(const std::string& Type, const char* Family) {
  return !Type.empty() && std::string(Family).find("," + Type + ",") != std::string::npos;
}

/// The type a family test looks at: the system base type, or the data type without one.
std::string TypeOf(const TColumn& Column) {
  return AnsiLowerCase(Column.BaseType.empty() ? Column.GetDataType() : Column.BaseType);
}

std::string TableName(const TColumn& Column) {
  return Column.InTable ? Column.InTable->DisplayName() : std::string();
}

const TScriptOptions* ScriptOptionsOf(const TBaseProject* Project) {
  return Project && Project->Options() ? Project->Options()->GetScriptOptions() : nullptr;
}

/// A size text as a number: MAX ("-1", "max" in any case) is the largest; false for a text
/// that is no number.
bool SizeValue(const std::string& Text, long long& Value) {
  // Mapping MAX to the largest number lets sizes be compared with a plain less-than: 50 is below
  // MAX, and MAX is below nothing.
  if (Text == "-1" || SameText(Text, "max")) {
    Value = LLONG_MAX;
    return true;
  }
  const char* end = Text.data() + Text.size();
  // from_chars stops at the first character that is no digit, so the pointer must have reached the
  // end: 50 passes, 50x does not. A number too large for long long sets an error and also gives
  // false.
  auto [ptr, error] = std::from_chars(Text.data(), end, Value);
  return error == std::errc() && ptr == end && !Text.empty();
}

} // namespace

// A null column, a table that is no TSQL2005Table and a table without a partitioning column all
// give false, so callers can pass the result of a failed cast unchecked.
bool TSQLSvr_MakeScriptEngine::InPartitionColumn(const TColumn* Column, bool IgnoreCase) const {
  const auto* table = Column ? dynamic_cast<const TSQL2005Table*>(Column->InTable) : nullptr;
  if (!table || table->PartitionCol.empty())
    return false;
  // The partitioning column is one whole name: a column whose name is only part of it (id in
  // order_id) is no partition column.
  const std::string name = TSqlPlainName(table->PartitionCol);
  return IgnoreCase ? AnsiLowerCase(name) == AnsiLowerCase(Column->ColName)
                    : name == Column->ColName;
}

std::string TSQLSvr_MakeScriptEngine::RecreateDataTypes() { return kRecreateTypes; }

std::string TSQLSvr_MakeScriptEngine::QuoteName(const std::string& Name) {
  return TSqlQuoteIdent(Name);
}

// Compares the base types when both sides have one, otherwise the data types when both have one.
// If neither pair is complete the answer is false, so an unknown type counts as different.
// Synonyms such as numeric and decimal count as the same.
bool TSQLSvr_MakeScriptEngine::SameValueText(const std::string& DataType,
                                             const std::string& BaseType,
                                             const std::string& OtherDataType,
                                             const std::string& OtherBaseType) {
  std::string a, b;
  if (!BaseType.empty() && !OtherBaseType.empty()) {
    a = BaseType;
    b = OtherBaseType;
  } else if (!DataType.empty() && !OtherDataType.empty()) {
    a = DataType;
    b = OtherDataType;
  } else {
    return false;
  }
  if (SameText(a, b))
    return true;
  const auto normal = [](std::string Name) {
    Name = AnsiLowerCase(Name);
    if (Name == "numeric")
      return std::string("decimal");
    if (Name == "real")
      return std::string("float");
    return Name;
  };
  return normal(a) == normal(b);
}

bool TSQLSvr_MakeScriptEngine::Table_RecreateTest(TCompareResult* CheckItem,
                                                  const std::string& DataType_test,
                                                  bool IgnoreCase) {
  if (TMakeScriptEngine::Table_RecreateTest(CheckItem, DataType_test, IgnoreCase))
    return true;
  if (!CheckItem)
    return false;
  // The base test has already run, so a rebuild it demands stands even with ForceAlterColumn set;
  // the option turns off only the SQL Server tests that follow.
  const TScriptOptions* script = ScriptOptionsOf(FProject);
  if (script && script->ForceAlterColumn)
    return false;
  const auto* s = dynamic_cast<const TColumn*>(CheckItem->Source());
  const auto* t = dynamic_cast<const TColumn*>(CheckItem->Target());
  const S status = CheckItem->Status();
  // A ROWGUIDCOL taken away.
  if (s && t && status != S::osAdded && s->GUIDCol != t->GUIDCol && t->GUIDCol)
    return true;
  if (InPartitionColumn(s, IgnoreCase))
    return true;
  if (status == S::osModified) {
    const auto* s8 = dynamic_cast<const TSQL2008Column*>(s);
    const auto* t8 = dynamic_cast<const TSQL2008Column*>(t);
    if (s8 && t8 &&
        (s8->IsFilestream != t8->IsFilestream || s8->GenAlwaysType != t8->GenAlwaysType ||
         s8->ColEncKey != t8->ColEncKey || s8->ColKeyDB != t8->ColKeyDB ||
         s8->EncType != t8->EncType || s8->IsColumnSet != t8->IsColumnSet))
      return true;
    const auto* sc = dynamic_cast<const TSQLColumn*>(s);
    const auto* tc = dynamic_cast<const TSQLColumn*>(t);
    // A source size of MAX is left out, as it cannot shrink the column. Otherwise a target that is
    // MAX or larger than the source means shrinking: 100 down to 50 asks for a rebuild unless
    // PreferAlterColumn is set, while 50 up to 100 does not.
    if (sc && tc && sc->RawSize() != tc->RawSize() && sc->RawSize() != -1) {
      const bool shrinks = tc->RawSize() == -1 || sc->RawSize() < tc->RawSize();
      return shrinks && !(script && script->PreferAlterColumn);
    }
  }
  // osDeleted marks a column the source has and the target lacks, so it is the source column that
  // is tested: adding a text, ntext or image column forces a rebuild.
  if (status == S::osDeleted)
    return s && InFamily(AnsiLowerCase(s->GetDataType()), kLargeObjectTypes);
  return InPartitionColumn(t, IgnoreCase);
}

// Decides whether Old's data may be copied into New. Direction matters: integers may go into a
// numeric type, but a numeric type is not accepted for an integer column.
bool TSQLSvr_MakeScriptEngine::CanTransferColumnData(TColumn& New, TColumn& Old) {
  if (New.Computed || Old.Computed)
    return false;
  if (const auto* n8 = dynamic_cast<const TSQL2008Column*>(&New); n8 && n8->GenAlwaysType > 0)
    return false;
  const std::string n = TypeOf(New);
  const std::string o = TypeOf(Old);
  if (n == o)
    return true;
  const auto both = [&](const char* Family) { return InFamily(n, Family) && InFamily(o, Family); };
  // bit mixes with the integers only when the names sound alike, so a bit column can feed an int
  // column of a similar name. Between two true integer types the next test ignores the names.
  if (NamesSoundSimilar(New.ColName, Old.ColName) && both(kIntegerBitTypes))
    return true;
  if (both(kIntegerTypes) || both(kDateTypes) || both(kNumericTypes) ||
      (InFamily(n, kNumericTypes) && InFamily(o, kIntegerTypes)) || both(kBinaryTypes) ||
      both(kTextTypes) || both(kCharTypes))
    return true;
  // Character data crosses between the large-object types and the MAX types.
  const bool new_max_family = InFamily(n, ",varchar,nvarchar,text,ntext,");
  const bool old_char_family = InFamily(o, ",varchar,nvarchar,char,nchar,text,ntext,");
  const bool new_is_max = InFamily(n, ",varchar,nvarchar,") && New.RawSize() == -1;
  const bool old_is_max = InFamily(o, ",varchar,nvarchar,") && Old.RawSize() == -1;
  // Pairs within the char family or within the text family were accepted above, so this settles
  // the mixed ones, where one side must be MAX: text into varchar(max) is accepted, text into
  // varchar(50) is not.
  return new_max_family && old_char_family && (new_is_max || old_is_max);
}

// Chooses the expression that reads Old's value and leaves it in New.TargetName. Each branch
// returns at once, so a new special case must stand before the family that would otherwise catch
// it.
bool TSQLSvr_MakeScriptEngine::BuildTransferCast(TColumn& New, TColumn& Old) {
  // These columns keep any TargetName they already have. The test must come before the reset to 0
  // below, which would wipe the 99.
  if (New.NonScriptState == 99 || New.Computed || Old.Computed)
    return true;
  TScriptManager* manager = FScripter.get();
  const auto alert = [&](TErrorState Level, const std::string& Header, const std::string& Text,
                         bool Drop) {
    if (manager)
      manager->AddAlert(Level, Header, Text, -1, "", Drop);
  };
  const std::string table = TableName(New);
  const std::string old_name = QuoteName(Old.ColName);
  const std::string n = TypeOf(New);
  const std::string o = TypeOf(Old);
  New.NonScriptState = 0;
  const auto* nx = dynamic_cast<const TSQLColumn*>(&New);
  const auto* ox = dynamic_cast<const TSQLColumn*>(&Old);
  if (nx && ox && n == "xml" && o == "xml" &&
      (nx->CollectionOwner != ox->CollectionOwner || nx->CollectionName != ox->CollectionName)) {
    // With both owner and name on the new side, the value is cast to xml bound to that collection
    // and state 3 is recorded. If either is empty, the old value is copied as it is.
    if (!nx->CollectionOwner.empty() && !nx->CollectionName.empty()) {
      alert(TErrorState::esWarning, "Change of XML Schema Collection ",
            fmt::format("Changing XML Schema Collection may cause loss of data or script failure "
                        "during data import for {}",
                        table),
            false);
      New.TargetName = fmt::format("CAST({} AS [xml] (CONTENT {}.{}))", old_name,
                                   QuoteName(nx->CollectionOwner), QuoteName(nx->CollectionName));
      New.NonScriptState = 3;
    } else {
      New.TargetName = old_name;
    }
    return true;
  }
  if (n == "int" && o == "bigint") {
    alert(TErrorState::esWarning, "Change of Type Precision ",
          fmt::format("Recreating {}, \"{}\" has a change of precision and any data may be "
                      "truncated, lost or the script may fail.",
                      table, New.ColName),
          false);
    New.TargetName = fmt::format("CAST({} AS [int])", old_name);
    return true;
  }
  if (InFamily(n, kNumericTypes) && InFamily(o, kNumericTypes)) {
    // A drop in either number is enough for a cast: decimal(18,4) to decimal(10,4) casts with
    // (10,4), whereas decimal(10,2) to decimal(18,4) copies the plain column. The float and money
    // types are cast without numbers, since they take no precision and scale pair.
    if (New.Precision < Old.Precision || New.Scale < Old.Scale) {
      if (InFamily(n, ",float,money,smallmoney,real,"))
        New.TargetName = fmt::format("CAST({} AS {})", old_name, QuoteName(n));
      else
        New.TargetName = fmt::format("CAST({} AS {} ({},{}))", old_name, QuoteName(n),
                                     New.Precision, New.Scale);
      alert(TErrorState::esFatal, "Change of precision ",
            fmt::format("Recreating {}, \"{}\" has a change of precision and any data may be "
                        "truncated, lost or the script may fail.",
                        table, New.ColName),
            false);
    } else {
      New.TargetName = old_name;
    }
    return true;
  }
  if (InFamily(n, kCharTypes) && InFamily(o, kCharTypes)) {
    long long new_size = 0;
    long long old_size = 0;
    // Both sizes must be readable, otherwise the text is copied uncut. MAX to 50 gives LEFT with
    // 50. The new size can go in as text because a size smaller than another cannot be MAX.
    if (SizeValue(New.Size(), new_size) && SizeValue(Old.Size(), old_size) &&
        new_size < old_size) {
      New.TargetName = fmt::format("LEFT({},{})", old_name, New.Size());
      alert(TErrorState::esBad, "Change of Name",
            fmt::format("Recreating {}, copying data from \"{}\" to \"{}\" requires truncation "
                        "due to size difference.",
                        table, Old.ColName, New.ColName),
            true);
    } else {
      New.TargetName = old_name;
    }
    return true;
  }
  // Remaining pairs, such as int into decimal or date into datetime2, rely on the server's
  // implicit conversion.
  New.TargetName = old_name;
  return true;
}

std::string TSQLSvr_MakeScriptEngine::RunTimestamp() const {
  // A Clock that is set replaces the system time, and its text goes between the quotes of the date
  // literal as it stands.
  if (Clock)
    return Clock();
  // The local date and time of the run, written as ISO 8601: a literal SQL Server reads the
  // same under every DATEFORMAT and language setting.
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
  return text;
}

// Puts a filler value into TargetName by type family and answers whether it may be used. Callers
// must go by the answer: a datetime2 period column leaves with a date literal in TargetName and
// still gets false.
bool TSQLSvr_MakeScriptEngine::AssignTransferDefault(TColumn& New) {
  const std::string type = TypeOf(New);
  bool answer = true;
  if (InFamily(type, kZeroDefaultTypes)) {
    New.TargetName = "0";
  } else if (InFamily(type, kDateDefaultTypes)) {
    New.TargetName = "'" + RunTimestamp() + "'";
  } else if (InFamily(type, kBinaryTypes)) {
    New.TargetName = "0x0";
  } else if (type == "hierarchyid") {
    // Tested before kSpatialTypes, because that family also lists hierarchyid and would answer
    // false.
    New.TargetName = "'/'";
  } else if (InFamily(type, kSpatialTypes)) {
    New.TargetName.clear();
    answer = false;
  } else if (type == "uniqueidentifier") {
    New.TargetName = "newid()";
  } else {
    New.TargetName = "''";
  }
  // The reference casts throw on a column that is no TSQL2008Column, so they are reached only
  // after a pointer cast has found one of the two newer column classes.
  const bool period_column =
      (dynamic_cast<const TSQL2016Column*>(&New) || dynamic_cast<const TSQLAzure12Column*>(&New)) &&
      (dynamic_cast<const TSQL2008Column&>(New).GenAlwaysType == 1 ||
       dynamic_cast<const TSQL2008Column&>(New).GenAlwaysType == 2);
  return period_column ? false : answer;
}

// The outcome is in New.Keep, not in the result, which is true on every path. A column that is
// both a column set and a filestream raises two warnings.
bool TSQLSvr_MakeScriptEngine::CheckColumnTransfer(TColumn& New) {
  auto* column = dynamic_cast<TSQL2008Column*>(&New);
  if (!column || (!column->IsColumnSet && !column->IsFilestream))
    return true;
  New.Keep = false;
  const auto alert = [&](const char* Kind) {
    if (FScripter)
      FScripter->AddAlert(TErrorState::esWarning, "Cannot transfer type",
                          fmt::format("Recreating {}, \"{}\" is of type {} and cannot be "
                                      "transferred.",
                                      TableName(New), New.ColName, Kind),
                          -1, "", false);
  };
  if (column->IsColumnSet)
    alert("Column Set");
  if (column->IsFilestream)
    alert("Filestream");
  return true;
}

// Finds the table's compare result by object address, not by name, and hands it to
// ScriptReCreateTable. Without a compare project, a filled make list or a result for that table,
// nothing is scripted.
void TSQLSvr_MakeScriptEngine::RecreateTargetTable(TBaseObject* TargetTable) {
  auto* project = dynamic_cast<TSchemaCompareProject*>(FProject);
  auto* results = project ? dynamic_cast<TCompareResults*>(project->CompareResults()) : nullptr;
  if (!results || FMakeList.empty() || !TargetTable)
    return;
  for (TObject* object : results->ResultGroups()) {
    auto* group = dynamic_cast<TCompareResultGroup*>(object);
    if (!group || group->ObjectType() != "Tables")
      continue;
    for (TObject* r : group->Results())
      if (auto* result = dynamic_cast<TCompareResult*>(r); result && result->Target() == TargetTable)
        ScriptReCreateTable(*result, D::tdRecreateTable);
  }
}

} // namespace orv
