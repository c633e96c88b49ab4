#pragma once
// The source tests and name rules that the Oracle conversion hooks share.

#include "model/model_text.h"
#include "model/oracle/oracle_quoting.h"

#include "model/data_map.h"
#include "model/schema.h"

#include "core/alert_list.h"
#include "core/base_object.h"

#include <fmt/format.h>

#include <string>

namespace orv::OracleConversion {

/// A source of a MySQL family class.
inline bool IsMySQL(const TObject* Source) {
  return ModelText::IsFromDialect(Source, TOrigin::tdboMySQL);
}

/// A source of a SQL Server family class.
inline bool IsSQLServer(const TObject* Source) {
  return ModelText::IsFromDialect(Source, TOrigin::tdboSQLSvr);
}

/// Source is of another class than Target; a missing source is no other class.
inline bool IsOtherClass(const TObject* Source, const TObject& Target) {
  return Source && Source->ClassName() != Target.ClassName();
}

/// The name cut to Oracle's 30 characters (marking Target when it was cut).
inline std::string Fixed(TBasicObject& Target, const std::string& Name) {
  return Target.FixUpIdentifier(Name, 30);
}

/// Name quoted when Oracle would not take it bare. A name holding a double quote cannot be
/// written in Oracle at all, so Target is left out of the copy (AbortCopy) and the schema behind
/// FuncMapList, when there is one, gets a warning; the name then comes back as it stands.
inline std::string QuotedOrRefused(TBasicObject& Target, const std::string& Name,
                                   const TDataMapList* FuncMapList) {
  if (std::optional<std::string> quoted = OracleSchemaTypes::OraQuotedName(Name))
    return *quoted;
  Target.AbortCopy = true;
  if (TSchema* schema = DataMapOwnerSchema(FuncMapList))
    schema->SchemaAlerts().AddAlert(
        TErrorState::esWarning, "",
        fmt::format("The name {} holds a double quote, which Oracle cannot write in a name; "
                    "the object is not converted.",
                    Name),
        -1, Name, false);
  return Name;
}

/// The name cut to 30 characters, then quoted (or refused) as QuotedOrRefused does.
inline std::string FixedQuoted(TBasicObject& Target, const std::string& Name,
                               const TDataMapList* FuncMapList) {
  return QuotedOrRefused(Target, Target.FixUpIdentifier(Name, 30), FuncMapList);
}

} // namespace orv::OracleConversion
