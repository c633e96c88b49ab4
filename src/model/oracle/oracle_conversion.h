#pragma once
// The source tests and name rules that the Oracle conversion hooks share.

#include "model/model_text.h"
#include "model/oracle/oracle_quoting.h"

#include "core/base_object.h"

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

/// The name cut to 30 characters, then quoted when Oracle would not take it bare.
inline std::string FixedQuoted(TBasicObject& Target, const std::string& Name) {
  return OracleSchemaTypes::OraQuotedName(Target.FixUpIdentifier(Name, 30));
}

} // namespace orv::OracleConversion
