#pragma once
// The remaining SQL Server database objects: file spaces, plan guides, XML schema collections
// and the database's own extended properties.

#include "model/database_properties.h"
#include "model/sqlserver/sql_base_object.h"
#include "model/sqlserver/sql_definition.h"
#include "model/sqlserver/sql_types.h"
#include "model/xml_schema_collection.h"

#include <string>

namespace orv {

/// A file group or FILESTREAM container.
class TSQLFileSpace : public TSQLBaseObject {
  ORV_CLASS(TSQLFileSpace, TSQLBaseObject)
public:
  TSQLFileSpace() = default;

  /// The data space type code.
  std::string TypeCode;
  bool IsDefault = false;
  bool IsSystem = false;

  /// The filegroup writer is registered as "TSQLFileSpaceScript"; the older name
  /// "TSQLSvrFileSpaceScript" names no writer, so a filegroup would find none.
  std::string ScriptClass() const override { return "TSQLFileSpaceScript"; }
};

class TSQLPlanGuide : public TSQLDefinition {
  ORV_CLASS(TSQLPlanGuide, TSQLDefinition)
public:
  TSQLPlanGuide() { SetObjectType(TObjectType::otPlanGuide); }

  bool Disabled = false;
  std::string Query;
  TScopeType ScopeType = TScopeType::stObject;
  std::string ScopeObject;
  std::string ScopeBatch;
  std::string Parameters;
  std::string Hints;

  int Get_ObjectScriptPosition() const override { return 49; }
  std::string ScriptClass() const override { return "TSQLSvrPlanGuideScript"; }
};

class TXMLSchemaCollection : public TBaseXMLSchemaCollection {
  ORV_CLASS(TXMLSchemaCollection, TBaseXMLSchemaCollection)
public:
  TXMLSchemaCollection();

  std::string ScriptClass() const override { return "TSQLSvrXMLSchemaCollectionScript"; }
};

class TSQLDatabaseProperties : public TDatabaseProperties {
  ORV_CLASS(TSQLDatabaseProperties, TDatabaseProperties)
public:
  TSQLDatabaseProperties() = default;

  std::string ScriptClass() const override { return "TSQLSvrDBScript"; }
};

} // namespace orv
