#include "model/sqlserver/sql_view.h"

#include "model/model_text.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_convert.h"
#include "model/sqlserver/sql_definition.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_permission.h"
#include "model/sqlserver/sql_trigger.h"

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TSQLView, TOrigin::tdboSQLSvr)
void TSQLView::DeclareProperties(TClassBuilder<TSQLView>& B) {
  B.ReadOnly("Indexes", &TSQLView::IndexesList);
  B.ReadOnly("Columns", &TSQLView::ColumnsList).NotCompared();
  B.ReadOnly("Triggers", &TSQLView::TriggersList);
  B.Field("SchemaBound", &TSQLView::SchemaBound);
  B.Field("ViewMetadata", &TSQLView::ViewMetadata);
  B.Field("WithCheck", &TSQLView::WithCheck);
  B.Field("Properties", &TSQLView::FProperties);
  B.Field("Permissions", &TSQLView::FPermissions);
}

TSQLView::TSQLView() { FPermissions->ChangeStoreClass(TSQLPermission::StaticClass()); }

TSQLView::~TSQLView() = default;

void TSQLView::SetFullTextIndex(std::unique_ptr<TSQLFullTextIndex> Value) {
  FFullTextIndex = std::move(Value);
}

std::string TSQLView::TransStr(const std::string& Value, const std::string& PropName,
                               const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TBaseView::TransStr(Value, PropName, ObjClass, FuncMapList);
  const TSourceDialect from = SourceDialectOf(ObjClass);
  if (from == TSourceDialect::sdSQLServer)
    return result;
  if (from == TSourceDialect::sdOracle && (PropName == "Name" || PropName == "Owner"))
    return WithoutDoubleQuotes(Value);
  if (PropName != "Definition")
    return result;
  std::string text = Value;
  const auto* view = dynamic_cast<const TBaseView*>(ObjClass);
  if (view && from == TSourceDialect::sdOracle)
    text = "CREATE VIEW " + BracketName(ModelText::RemoveEnclosingQuotes(view->GetOwner())) + "." +
           BracketName(ModelText::RemoveEnclosingQuotes(view->GetName())) + "\r\nAS\r\n" + Value;
  result = TranslateToSQLServer(text, from, FuncMapList);
  MappedDef = result;
  return result;
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2005View, TOrigin::tdboSQLSvr)
void TSQL2005View::DeclareProperties(TClassBuilder<TSQL2005View>& B) {
  B.Prop("FullTextIndex", &TSQL2005View::FullTextIndex, &TSQL2005View::SetFullTextIndex);
}

TSQL2005View::TSQL2005View() {
  Indexes().ChangeStoreClass(TSQLIndex::StaticClass());
  Columns().ChangeStoreClass(TSQL2005Column::StaticClass());
  Triggers().ChangeStoreClass(TSQLTrigger::StaticClass());
  FPermissions->ChangeStoreClass(TSQL2005Permission::StaticClass());
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLAzureView, TOrigin::tdboSQLSvr)
void TSQLAzureView::DeclareProperties(TClassBuilder<TSQLAzureView>&) {}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2008View, TOrigin::tdboSQLSvr)
void TSQL2008View::DeclareProperties(TClassBuilder<TSQL2008View>&) {}

TSQL2008View::TSQL2008View() {
  Indexes().ChangeStoreClass(TSQL2008Index::StaticClass());
  Columns().ChangeStoreClass(TSQL2008Column::StaticClass());
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLAzure12View, TOrigin::tdboSQLSvr)
void TSQLAzure12View::DeclareProperties(TClassBuilder<TSQLAzure12View>&) {}

TSQLAzure12View::TSQLAzure12View() {
  Indexes().ChangeStoreClass(TSQL2008Index::StaticClass());
  Columns().ChangeStoreClass(TSQL2008Column::StaticClass());
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2012View, TOrigin::tdboSQLSvr)
void TSQL2012View::DeclareProperties(TClassBuilder<TSQL2012View>&) {}

TSQL2012View::TSQL2012View() { Indexes().ChangeStoreClass(TSQL2012Index::StaticClass()); }

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2022View, TOrigin::tdboSQLSvr)
void TSQL2022View::DeclareProperties(TClassBuilder<TSQL2022View>& B) {
  B.Field("LedgerType", &TSQL2022View::LedgerType);
  B.Field("IsDroppedLedger", &TSQL2022View::IsDroppedLedger);
}

TSQL2022View::TSQL2022View() { Indexes().ChangeStoreClass(TSQL2012Index::StaticClass()); }

} // namespace orv
