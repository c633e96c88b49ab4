/*
 * Sets up the shared base of SQL Server objects defined by text, and converts values taken from
 * Oracle or MySQL objects. TranslateRoutine is the way in: it asks SourceDialectOf for the origin,
 * then returns the value as it is, strips its quotes or sends it through TranslateToSQLServer.
 */
#include "model/sqlserver/sql_definition.h"

#include "model/model_text.h"
#include "model/sqlserver/sql_permission.h"
#include "model/translator_services.h"

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TSQLDefinition, TOrigin::tdboSQLSvr)
void TSQLDefinition::DeclareProperties(TClassBuilder<TSQLDefinition>& B) {
  B.Field("Properties", &TSQLDefinition::FProperties);
  B.Field("Permissions", &TSQLDefinition::FPermissions);
}

TSQLDefinition::TSQLDefinition() { FPermissions->ChangeStoreClass(TSQLPermission::StaticClass()); }

TSourceDialect SourceDialectOf(const TObject* Source) {
  if (ModelText::IsFromDialect(Source, TOrigin::tdboOracle))
    return TSourceDialect::sdOracle;
  if (ModelText::IsFromDialect(Source, TOrigin::tdboMySQL))
    return TSourceDialect::sdMySQL;
  // Whatever is neither Oracle nor MySQL counts as SQL Server, so TranslateRoutine leaves its text
  // alone.
  return TSourceDialect::sdSQLServer;
}

std::string TranslateToSQLServer(const std::string& Text, TSourceDialect From,
                                 const TDataMapList* FuncMapList) {
  // Only Oracle is tested here: every other value is read as MySQL, so callers must deal with
  // sdSQLServer first.
  const TProcessStyle from =
      From == TSourceDialect::sdOracle ? TProcessStyle::psOracle : TProcessStyle::psMySQL;
  return CvtSrcToTgtDef(Text, from, TProcessStyle::psSQLServer, FuncMapList);
}

std::string TranslateRoutine(TBaseDefinition& Target, const std::string& Value,
                             const std::string& PropName, const TObject* ObjClass,
                             const TDataMapList* FuncMapList) {
  const TSourceDialect from = SourceDialectOf(ObjClass);
  if (from == TSourceDialect::sdSQLServer)
    return Value;
  // Must precede the Definition test, which would return these names with their quotes.
  if (from == TSourceDialect::sdOracle && (PropName == "Name" || PropName == "Owner"))
    return WithoutDoubleQuotes(Value);
  if (PropName != "Definition")
    return Value;
  if (from == TSourceDialect::sdMySQL)
    return TranslateToSQLServer(Value, from, FuncMapList);
  std::string result = TranslateToSQLServer("CREATE " + Value, from, FuncMapList);
  Target.MappedDef = result;
  return result;
}

std::string WithoutDoubleQuotes(std::string Text) {
  // Removes inner quotes too: "HR"."EMP" becomes HR.EMP.
  std::erase(Text, '"');
  return Text;
}

} // namespace orv
