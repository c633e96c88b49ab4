#include "model/mysql/mysql_definitions.h"

#include "model/model_text.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_text.h"
#include "model/translator_services.h"

#include "core/text_compare.h"

namespace orv {

using ModelText::IsFromDialect;

static std::string WithoutDoubleQuotes(std::string Text) {
  std::erase(Text, '"');
  return Text;
}

// What a definition class adds to a definition translated from SQL Server.
enum class TSQLServerDefFix { None, AppendGo, StripQualifier };

// The rule that triggers, procedures and functions share for values copied from another class.
static std::string TransRoutineStr(TBaseDefinition& Self, const std::string& Value,
                                   const std::string& PropName, const TObject* ObjClass,
                                   TDataMapList* FuncMapList, TSQLServerDefFix Fix) {
  if (!ObjClass || ObjClass->ClassType().Name() == Self.ClassType().Name())
    return Value;
  if (IsFromDialect(ObjClass, TOrigin::tdboOracle)) {
    if (PropName == "Name" || PropName == "Owner")
      return WithoutDoubleQuotes(Value);
    if (PropName == "Definition") {
      Self.MappedDef =
          CvtSrcToTgtDef(Value, TProcessStyle::psOracle, TProcessStyle::psMySQL, FuncMapList);
      return Self.MappedDef;
    }
    return Value;
  }
  if (IsFromDialect(ObjClass, TOrigin::tdboMySQL))
    return Value;
  if (PropName == "Owner")
    return {};
  if (PropName != "Definition")
    return Value;
  std::string result =
      CvtSrcToTgtDef(Value, TProcessStyle::psSQLServer, TProcessStyle::psMySQL, FuncMapList);
  if (Fix == TSQLServerDefFix::AppendGo && !result.empty())
    result += "\r\nGO";
  else if (Fix == TSQLServerDefFix::StripQualifier)
    result = StripRoutineQualifier(result);
  Self.MappedDef = result;
  return result;
}

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLView, TOrigin::tdboMySQL)
void TMySQLView::DeclareProperties(TClassBuilder<TMySQLView>& B) {
  B.ReadOnly("Columns", &TMySQLView::ColumnsList).NotCompared();
  B.Field("ColumnList", &TMySQLView::ColumnList).NotCompared();
  B.Field("CheckOption", &TMySQLView::CheckOption);
  B.Field("Permissions", &TMySQLView::FPermissions);
  B.Field("OriginalDefinition", &TMySQLView::OriginalDefinition).NotCompared();
}

TMySQLView::TMySQLView() {
  FPermissions->ChangeStoreClass(TMySQLPermission::StaticClass());
  Indexes().ChangeStoreClass(TMySQLIndex::StaticClass());
  Columns().ChangeStoreClass(TMySQLColumn::StaticClass());
  Triggers().ChangeStoreClass(TMySQLTrigger::StaticClass());
}

// The view name as Oracle stores it in a quoted literal: enclosing quotes off, doubled ones single.
static std::string UnquotedLiteral(std::string Name) {
  if (Name.size() >= 2 && Name.front() == '\'' && Name.back() == '\'')
    Name = Name.substr(1, Name.size() - 2);
  for (size_t at = Name.find("''"); at != std::string::npos; at = Name.find("''", at + 1))
    Name.erase(at, 1);
  return Name;
}

std::string TMySQLView::TransStr(const std::string& Value, const std::string& PropName,
                                 const TObject* ObjClass, TDataMapList* FuncMapList) {
  if (const auto* view = dynamic_cast<const TMySQLView*>(ObjClass))
    return PropName == "Definition" ? view->TBaseDefinition::Definition() : Value;
  if (IsFromDialect(ObjClass, TOrigin::tdboOracle)) {
    if (PropName == "ColName" || PropName == "Name" || PropName == "Owner")
      return WithoutDoubleQuotes(Value);
    if (PropName != "Definition")
      return Value;
    std::string text = Value;
    if (const auto* source = dynamic_cast<const TBaseView*>(ObjClass)) {
      // A back-quoted name is safe only with its back quotes doubled.
      std::string name = UnquotedLiteral(WithoutDoubleQuotes(source->GetName()));
      for (size_t at = name.find('`'); at != std::string::npos; at = name.find('`', at + 2))
        name.insert(at, "`");
      text = "CREATE VIEW `";
      text.append(name).append("` AS\r\n").append(Value);
    }
    return CvtSrcToTgtDef(text, TProcessStyle::psOracle, TProcessStyle::psMySQL, FuncMapList);
  }
  if (IsFromDialect(ObjClass, TOrigin::tdboSQLSvr)) {
    if (PropName == "Owner")
      return {};
    if (PropName == "Definition")
      return EnsureTrailingSemicolon(
          CvtSrcToTgtDef(Value, TProcessStyle::psSQLServer, TProcessStyle::psMySQL, FuncMapList));
  }
  return Value;
}

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLTrigger, TOrigin::tdboMySQL)
void TMySQLTrigger::DeclareProperties(TClassBuilder<TMySQLTrigger>& B) {
  B.Field("TriggerBefore", &TMySQLTrigger::TriggerBefore);
  B.Field("TriggerEvent", &TMySQLTrigger::TriggerEvent);
  B.Field("Permissions", &TMySQLTrigger::FPermissions);
  B.Field("SqlMode", &TMySQLTrigger::SqlMode);
  B.NotComparedWhen("SqlMode", [](const TMySQLTrigger& T) { return T.SqlMode.empty(); });
}

TMySQLTrigger::TMySQLTrigger() { FPermissions->ChangeStoreClass(TMySQLPermission::StaticClass()); }

std::string TMySQLTrigger::TransStr(const std::string& Value, const std::string& PropName,
                                    const TObject* ObjClass, TDataMapList* FuncMapList) {
  return TransRoutineStr(*this, Value, PropName, ObjClass, FuncMapList, TSQLServerDefFix::AppendGo);
}

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLStoredProcedure, TOrigin::tdboMySQL)
void TMySQLStoredProcedure::DeclareProperties(TClassBuilder<TMySQLStoredProcedure>& B) {
  B.Field("Permissions", &TMySQLStoredProcedure::FPermissions);
  B.Field("SqlMode", &TMySQLStoredProcedure::SqlMode);
  B.NotComparedWhen("SqlMode", [](const TMySQLStoredProcedure& P) { return P.SqlMode.empty(); });
}

TMySQLStoredProcedure::TMySQLStoredProcedure() {
  FPermissions->ChangeStoreClass(TMySQLPermission::StaticClass());
}

std::string TMySQLStoredProcedure::TransStr(const std::string& Value, const std::string& PropName,
                                            const TObject* ObjClass, TDataMapList* FuncMapList) {
  return TransRoutineStr(*this, Value, PropName, ObjClass, FuncMapList,
                         TSQLServerDefFix::StripQualifier);
}

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLUserFunction, TOrigin::tdboMySQL)
void TMySQLUserFunction::DeclareProperties(TClassBuilder<TMySQLUserFunction>& B) {
  B.Field("Permissions", &TMySQLUserFunction::FPermissions);
  B.Field("SqlMode", &TMySQLUserFunction::SqlMode);
  B.NotComparedWhen("SqlMode", [](const TMySQLUserFunction& F) { return F.SqlMode.empty(); });
}

TMySQLUserFunction::TMySQLUserFunction() {
  FPermissions->ChangeStoreClass(TMySQLPermission::StaticClass());
}

std::string TMySQLUserFunction::TransStr(const std::string& Value, const std::string& PropName,
                                         const TObject* ObjClass, TDataMapList* FuncMapList) {
  return TransRoutineStr(*this, Value, PropName, ObjClass, FuncMapList, TSQLServerDefFix::None);
}

int64_t TMySQLUserFunction::TransInt(int64_t Value, const std::string& PropName,
                                     const TObject* ObjClass, TDataMapList*) {
  if (ObjClass && !ObjClass->Is<TMySQLUserFunction>() &&
      ContainsText(ObjClass->ClassName(), "function") && PropName == "FunctionType" && Value > 1)
    AbortCopy = true;
  return Value;
}

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLUser, TOrigin::tdboMySQL)
void TMySQLUser::DeclareProperties(TClassBuilder<TMySQLUser>&) {}

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLPermission, TOrigin::tdboMySQL)
void TMySQLPermission::DeclareProperties(TClassBuilder<TMySQLPermission>&) {}

std::string TMySQLPermission::TransStr(const std::string& Value, const std::string&,
                                       const TObject* ObjClass, TDataMapList*) {
  if (ObjClass && !ObjClass->Is<TMySQLPermission>())
    AbortCopy = true;
  return Value;
}

} // namespace orv
