#include "script/sqlserver/sqlsvr_xml_collection_script.h"

#include "script/sqlserver/tsql_quote.h"

#include "model/sqlserver/sql_database_objects.h"

#include <fmt/format.h>

namespace orv {

bool TSQLSvrXMLSchemaCollectionScript::Describe() {
  ClearAllScript();
  auto* collection = dynamic_cast<TXMLSchemaCollection*>(FScriptObject);
  if (!collection)
    return false;
  AddHint("-- XML Schema Collection");
  DoShowPrint(fmt::format("{} XML Schema Collection", GetPrintName(collection)), false);
  if (GuardsWanted()) {
    // The guard tests the collection the CREATE makes: without an owner in the CREATE, the
    // collection lands in the default schema of whoever runs the script.
    const std::string name = TSqlNLiteral(collection->GetName());
    const std::string written = GetScriptName(collection);
    const bool owned = !collection->GetOwner().empty() &&
                       written != Q(collection->GetName());
    AddLine(fmt::format("IF NOT EXISTS  ( SELECT 1 FROM sys.xml_schema_collections WHERE name = "
                        "{} AND schema_id = SCHEMA_ID({}) )",
                        name,
                        owned ? TSqlNLiteral(MapName(collection->GetOwner(), true))
                              : std::string()));
  }
  AddLine(fmt::format("CREATE XML SCHEMA COLLECTION {} AS", GetScriptName(collection)));
  AddLine(collection->XMLDef);
  AddStr(TSqlNLiteral(collection->Content), TEOC::teGO);
  // The owner change names the collection with its schema: a bare name would be looked up in
  // the default schema of whoever runs the script, not where the CREATE put it.
  if (AuthorizationWanted(collection->Principal()))
    AddStr(fmt::format("ALTER AUTHORIZATION ON XML Schema Collection::{} To {}",
                       GetScriptName(collection), MappedPrincipal(collection->Principal())),
           TEOC::teGO);
  if (FShowProperties)
    DescribePermissions();
  if (FShowExtended && Want_ExtProperties())
    DescribeExtendedProperties(collection->Properties());
  return true;
}

std::string TSQLSvrXMLSchemaCollectionScript::Describe_AlterAuth() {
  ClearAllScript();
  const auto* collection = dynamic_cast<const TXMLSchemaCollection*>(FScriptObject);
  if (!collection)
    return {};
  std::string result;
  if (AuthorizationWanted(collection->Principal())) {
    DoShowPrint(fmt::format("Alter {} XML Schema Collection Authorization",
                            GetPrintName(collection)),
                true);
    result = fmt::format("ALTER AUTHORIZATION ON XML Schema Collection::{} TO {}",
                         GetScriptName(collection), MappedPrincipal(collection->Principal()));
  }
  AddStatementEnd(result);
  return result;
}

void RegisterSqlSvrXMLCollectionWriters() {
  RegisterSqlSvrWriter<TSQLSvrXMLSchemaCollectionScript>("TSQLSvrXMLSchemaCollectionScript");
}

} // namespace orv
