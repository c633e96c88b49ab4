#pragma once
// TSQLDefinition, the base of the SQL Server securables defined by SQL text, and the rules the
// SQL Server definitions share when they are converted from Oracle or MySQL.

#include "model/definitions.h"

#include <string>

namespace orv {

class TSQLDefinition : public TComplexDefinition {
  ORV_CLASS(TSQLDefinition, TComplexDefinition)
public:
  TSQLDefinition();
};

/// The dialect a conversion source comes from, by its class name.
enum class TSourceDialect { sdSQLServer, sdOracle, sdMySQL };
TSourceDialect SourceDialectOf(const TObject* Source);

/// Text translated from Oracle or MySQL into T-SQL with the name maps of FuncMapList.
std::string TranslateToSQLServer(const std::string& Text, TSourceDialect From,
                                 const TDataMapList* FuncMapList);

/// A routine's or trigger's value from Oracle or MySQL: Oracle names lose their quotes, and
/// the definition is translated (an Oracle one as "CREATE " + text, kept as Target's MappedDef).
/// A SQL Server source's value comes back unchanged.
std::string TranslateRoutine(TBaseDefinition& Target, const std::string& Value,
                             const std::string& PropName, const TObject* ObjClass,
                             const TDataMapList* FuncMapList);

/// The text without any double quote: Oracle's quoted names become plain names.
std::string WithoutDoubleQuotes(std::string Text);

} // namespace orv
