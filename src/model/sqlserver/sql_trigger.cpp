#include "model/sqlserver/sql_trigger.h"

#include "model/sqlserver/sql_definition.h"
#include "model/sqlserver/sql_permission.h"

#include "core/text_compare.h"

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TSQLTrigger, TOrigin::tdboSQLSvr)
void TSQLTrigger::DeclareProperties(TClassBuilder<TSQLTrigger>& B) {
  B.Field("Properties", &TSQLTrigger::FProperties);
  B.Field("Permissions", &TSQLTrigger::FPermissions);
}

TSQLTrigger::TSQLTrigger() { FPermissions->ChangeStoreClass(TSQLPermission::StaticClass()); }

std::string TSQLTrigger::TransStr(const std::string& Value, const std::string& PropName,
                                  const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TTrigger::TransStr(Value, PropName, ObjClass, FuncMapList);
  if (SourceDialectOf(ObjClass) == TSourceDialect::sdSQLServer)
    return result;
  return TranslateRoutine(*this, result, PropName, ObjClass, FuncMapList);
}

void TSQLTrigger::TransUnkStr(const std::string& Value, const std::string& PropName,
                              const TObject* ObjClass) {
  if (!ObjClass || ObjClass->ClassName() != "TMySQLTrigger" || PropName != "TriggerEvent")
    return;
  const std::string event = LowerCaseAscii(Value);
  IsInsert = event == "insert";
  IsUpdate = event == "update";
  IsDelete = event == "delete";
  IsInsteadOf = false;
}

std::string TSQLTrigger::TriggerTypeName() const {
  std::string out;
  auto add = [&out](bool Set, const char* Word) {
    if (!Set)
      return;
    if (!out.empty())
      out += ", ";
    out += Word;
  };
  add(IsInsert, "INSERT");
  add(IsUpdate, "UPDATE");
  add(IsDelete, "DELETE");
  return out;
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLAZTrigger, TOrigin::tdboSQLSvr)
void TSQLAZTrigger::DeclareProperties(TClassBuilder<TSQLAZTrigger>& B) {
  B.Field("IsInsteadOf", &TSQLAZTrigger::IsInsteadOf).NotCompared();
  B.Field("IsInsert", &TSQLAZTrigger::IsInsert).NotCompared();
  B.Field("IsUpdate", &TSQLAZTrigger::IsUpdate).NotCompared();
  B.Field("IsDelete", &TSQLAZTrigger::IsDelete).NotCompared();
  B.Field("IsFirst", &TSQLAZTrigger::IsFirst);
  B.Field("IsLast", &TSQLAZTrigger::IsLast);
  B.Field("GroupType", &TSQLAZTrigger::GroupType);
  B.Field("GroupTypeDesc", &TSQLAZTrigger::GroupTypeDesc);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2005Trigger, TOrigin::tdboSQLSvr)
void TSQL2005Trigger::DeclareProperties(TClassBuilder<TSQL2005Trigger>& B) {
  B.Field("ExecuteAs", &TSQL2005Trigger::ExecuteAs);
  B.Field("Assembly", &TSQL2005Trigger::Assembly);
  B.Field("AssemblyClass", &TSQL2005Trigger::AssemblyClass);
  B.Field("AssemblyMethod", &TSQL2005Trigger::AssemblyMethod);
  B.Field("IsInsteadOf", &TSQL2005Trigger::IsInsteadOf).NotCompared();
}

TSQL2005Trigger::TSQL2005Trigger() {
  FPermissions->ChangeStoreClass(TSQL2005Permission::StaticClass());
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2008Trigger, TOrigin::tdboSQLSvr)
void TSQL2008Trigger::DeclareProperties(TClassBuilder<TSQL2008Trigger>& B) {
  B.Field("ExecuteAs", &TSQL2008Trigger::ExecuteAs);
  B.Field("Assembly", &TSQL2008Trigger::Assembly);
  B.Field("AssemblyClass", &TSQL2008Trigger::AssemblyClass);
  B.Field("AssemblyMethod", &TSQL2008Trigger::AssemblyMethod);
  B.Field("IsInsteadOf", &TSQL2008Trigger::IsInsteadOf);
  B.Field("IsInsert", &TSQL2008Trigger::IsInsert).NotCompared();
  B.Field("IsUpdate", &TSQL2008Trigger::IsUpdate).NotCompared();
  B.Field("IsDelete", &TSQL2008Trigger::IsDelete).NotCompared();
  B.Field("IsFirst", &TSQL2008Trigger::IsFirst);
  B.Field("IsLast", &TSQL2008Trigger::IsLast);
  B.Field("GroupType", &TSQL2008Trigger::GroupType);
  B.Field("GroupTypeDesc", &TSQL2008Trigger::GroupTypeDesc);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2014Trigger, TOrigin::tdboSQLSvr)
void TSQL2014Trigger::DeclareProperties(TClassBuilder<TSQL2014Trigger>&) {}

} // namespace orv
