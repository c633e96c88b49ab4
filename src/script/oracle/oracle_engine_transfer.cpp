// Column data across an Oracle table recreate: which old column feeds which new one, the
// Oracle SQL expression selected for it, the literal a new NOT NULL column gets, and the
// alerts for data that may be lost, rounded or truncated.

#include "script/oracle/oracle_make_script_engine.h"

#include "script/oracle/oracle_script.h"

#include "core/text_compare.h"
#include "core/utility_helper.h"
#include "model/column.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_table.h"

#include <fmt/format.h>

#include <algorithm>

namespace orv {

namespace {

constexpr const char* kDates = ",date,datetime,";
constexpr const char* kTimestamps =
    ",timestamp,timestamp with time zone,timestamp with local time zone,";
constexpr const char* kBinaryFloats = ",binary_float,binary_double,";
constexpr const char* kNumbers = ",number,";
constexpr const char* kLargeObjects = ",bfile,blob,clob,long,long raw,nclob,raw,";
constexpr const char* kCharacter = ",char,nchar,nvarchar2,varchar,varchar2,";
constexpr const char* kRowIDs = ",rowid,urowid,universal rowid,raw,";
constexpr const char* kSpatial = ",geography,geometry,";
constexpr const char* kIdentifiers = ",uniqueidentifier,";

bool InFamily(const char* List, const std::string& Name) {
  return std::string(List).find("," + Name + ",") != std::string::npos;
}

/// A data type's name without its size, trimmed and in lower case.
std::string TypeHead(const std::string& DataType) {
  return LowerCaseAscii(Utility::Helper::TextBeforeParen(DataType));
}

/// Whether every value of Old fits New: a NUMBER without precision is Oracle's floating
/// number and holds any value; otherwise no precision, scale or integer digits may be lost.
bool NumberNarrows(const TColumn& New, const TColumn& Old) {
  if (New.Precision <= 0)
    return false;
  if (Old.Precision <= 0)
    return true;
  const int32_t ns = std::max(New.Scale, 0), os = std::max(Old.Scale, 0);
  return New.Precision < Old.Precision || ns < os || New.Precision - ns < Old.Precision - os;
}

} // namespace

std::string TOracle_MakeScriptEngine::QuoteName(const std::string& Name) {
  return TOracleScript::QName(Name, true);
}

void TOracle_MakeScriptEngine::MapRecreateTable(TBaseObject* SrcTable, TBaseObject* TgtTable) {
  TMakeScriptEngine::MapRecreateTable(SrcTable, TgtTable);
  if (!FScripter)
    return;
  const auto* s = dynamic_cast<const TOracleTable*>(SrcTable);
  const auto* t = dynamic_cast<const TOracleTable*>(TgtTable);
  if (!s || !t)
    return;
  if (!s->ExternalName.empty() && t->ExternalName.empty())
    FScripter->AddAlert(TErrorState::esFatal, "Possible loss of data",
                        fmt::format("Changing to External Table {}, any target table {} data "
                                    "will be lost.",
                                    s->DisplayName(), t->DisplayName()),
                        -1, s->DisplayName(), false);
  else if (!t->ExternalName.empty() && s->ExternalName.empty())
    FScripter->AddAlert(TErrorState::esFatal, "Possible loss of data",
                        fmt::format("Changing {} from External Table, any target table {} data "
                                    "will be lost.",
                                    s->DisplayName(), t->DisplayName()),
                        -1, s->DisplayName(), false);
}

bool TOracle_MakeScriptEngine::CanTransferColumnData(TColumn& New, TColumn& Old) {
  const std::string n = TypeHead(New.GetDataType());
  const std::string o = TypeHead(Old.GetDataType());
  if (n == Old.BaseType)
    return true;
  for (const char* family : {kDates, kTimestamps, kBinaryFloats, kNumbers, kLargeObjects,
                             kTimestamps, kCharacter, kRowIDs})
    if (InFamily(family, n) && InFamily(family, o))
      return true;
  return false;
}

bool TOracle_MakeScriptEngine::CheckColumnTransfer(TColumn& Column) {
  auto* oracle = dynamic_cast<TOracleColumn*>(&Column);
  if (!oracle)
    return true;
  if (oracle->HiddenColumn) {
    oracle->Keep = false;
    return false;
  }
  // INSERT ... SELECT takes neither LONG nor LONG RAW.
  const std::string type = TypeHead(oracle->GetDataType());
  const std::string base = LowerCaseAscii(TrimmedText(oracle->BaseType));
  if (type == "long" || type.rfind("long ", 0) == 0 || base == "long" ||
      base.rfind("long ", 0) == 0) {
    oracle->Keep = false;
    if (FScripter) {
      const std::string table = oracle->InTable ? oracle->InTable->DisplayName() : std::string();
      FScripter->AddAlert(TErrorState::esBad, "Recreate Table",
                          fmt::format("Recreating {}, cannot insert LONG data type column \"{}\" "
                                      "and data may be lost.",
                                      table, oracle->ColName),
                          -1, oracle->ColName, false);
    }
    return false;
  }
  return true;
}

bool TOracle_MakeScriptEngine::AssignIdentityTransfer(TColumn& Column) {
  // Before 12c the identity clause is left out of the new table: nothing numbers its rows, so
  // the copy numbers them itself, one distinct value per row as an identity would.
  const auto* target = dynamic_cast<const TOracleSchema*>(FTargetSchema);
  if (!target || target->ServerVersion.empty() || target->MainServerVersion() >= 12.0)
    return false;
  Column.TargetName = "ROWNUM";
  return true;
}

bool TOracle_MakeScriptEngine::AssignTransferDefault(TColumn& Column) {
  const std::string t = Column.BaseType.empty() ? TypeHead(Column.GetDataType())
                                                : LowerCaseAscii(TrimmedText(Column.BaseType));
  const auto value = [&](const char* Text) {
    Column.TargetName = Text;
    return true;
  };
  if (InFamily(kNumbers, t) || InFamily(kBinaryFloats, t))
    return value("0");
  // The server's clock: the script stays the same between runs and needs no date format.
  if (InFamily(kDates, t))
    return value("SYSDATE");
  if (InFamily(kTimestamps, t) || t.rfind("timestamp", 0) == 0)
    return value("SYSTIMESTAMP");
  if (t == "blob")
    return value("EMPTY_BLOB()");
  if (t == "clob" || t == "nclob")
    return value("EMPTY_CLOB()");
  if (t == "raw" || t == "long raw")
    return value("HEXTORAW('00')");
  if (InFamily(kSpatial, t) || t == "bfile") {
    Column.TargetName.clear();
    return false;
  }
  if (InFamily(kIdentifiers, t))
    return value("SYS_GUID()");
  // '' is NULL in Oracle and would fail the NOT NULL.
  return value("' '");
}

bool TOracle_MakeScriptEngine::BuildTransferCast(TColumn& New, TColumn& Old) {
  const std::string table = New.InTable ? New.InTable->DisplayName() : std::string();
  const std::string quoted = QuoteName(Old.ColName);
  New.TargetName = quoted;
  const std::string new_base = LowerCaseAscii(New.BaseType);
  const std::string old_base = LowerCaseAscii(Old.BaseType);
  if (!New.Computed && !Old.Computed && new_base == "number" && old_base == "number") {
    if (NumberNarrows(New, Old)) {
      if (FScripter)
        FScripter->AddAlert(TErrorState::esBad, "Change of precision ",
                            fmt::format("Recreating {}, \"{}\" has a smaller precision or scale "
                                        "and data may fail to copy or be rounded.",
                                        table, New.ColName),
                            -1, New.ColName, false);
    } else if (New.Precision > 0 &&
               (New.Precision != Old.Precision || std::max(New.Scale, 0) != std::max(Old.Scale, 0))) {
      // Wider: every old value fits, the cast only states the new type.
      New.TargetName = fmt::format("CAST({} AS {} ({},{}))", quoted, Old.BaseType, New.Precision,
                                   std::max(New.Scale, 0));
    }
  } else if (InFamily(kCharacter, new_base) && InFamily(kCharacter, old_base) &&
             New.RawSize() < Old.RawSize()) {
    const std::string size = New.Size().empty() ? std::to_string(New.RawSize()) : New.Size();
    New.TargetName = Utility::Helper::FormatDotDecimal("SUBSTR(%s, 1, %s)", {quoted, size});
    if (FScripter)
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
