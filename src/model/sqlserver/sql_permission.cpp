/*
 * Decides how a permission is copied into a SQL Server model and how permissions are ordered.
 * TransStr handles one property at a time and may also change the object itself, by stopping the
 * copy or clearing the owner flag. The 2005 class replaces that logic and passes values through.
 */
#include "model/sqlserver/sql_permission.h"

#include "model/constraint_object.h"
#include "model/model_text.h"

#include <fmt/format.h>

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TSQLPermission, TOrigin::tdboSQLSvr)
void TSQLPermission::DeclareProperties(TClassBuilder<TSQLPermission>& B) {
  // The code is not compared; ActionName is, and so shows a difference in the action.
  B.Field("Action", &TSQLPermission::Action).NotCompared();
  B.Field("ActionName", &TSQLPermission::ActionName);
  B.Field("DatabasePermission", &TSQLPermission::DatabasePermission);
  B.Field("IncludeOwner", &TSQLPermission::IncludeOwner);
  B.Field("OwnerClass", &TSQLPermission::OwnerClass);
}

std::string TSQLPermission::Get_SortValue() const {
  return fmt::format("{} {} {} {} ", User, ActionName, ProtectType, Column);
}

std::string TSQLPermission::TransStr(const std::string& Value, const std::string& PropName,
                                     const TObject* ObjClass, TDataMapList* FuncMapList) {
  // SQL Server and MySQL grants carry over; other families' grants do not fit.
  if (!ModelText::IsFromDialect(ObjClass, TOrigin::tdboSQLSvr) &&
      !ModelText::IsFromDialect(ObjClass, TOrigin::tdboMySQL))
    AbortCopy = true;
  // This runs even after AbortCopy was set, so a value still comes back; the flag alone marks the
  // copy as unwanted.
  std::string result = TPermission::TransStr(Value, PropName, ObjClass, FuncMapList);
  if (PropName == "Column") {
    // A grant on one column must never come out as a grant on the whole object.
    if (const auto* source = dynamic_cast<const TPermission*>(ObjClass);
        source && result.empty())
      result = source->Column;
    return result;
  }
  // Tests the incoming Value, not the base result. ActionAsString gets no argument, so the name
  // comes from this object's own state and not from ObjClass.
  if (PropName == "ActionName" && Value.empty())
    return ActionAsString();
  if (PropName == "OwnerClass" && ObjClass != this &&
      dynamic_cast<const TSQL2005Permission*>(ObjClass))
    IncludeOwner = false;
  return result;
}

// An item that is no TPermission compares equal to everything. Otherwise the user decides first,
// then the action: "ann UPDATE" comes before "bob SELECT".
int TSQLPermission::SortPermission(const TObject* Item1, const TObject* Item2) {
  const auto* a = dynamic_cast<const TPermission*>(Item1);
  const auto* b = dynamic_cast<const TPermission*>(Item2);
  if (!a || !b)
    return 0;
  auto key = [](const TPermission& p) {
    return fmt::format("{} {} {} {}", p.User, p.ActionName, p.ProtectType, p.Column);
  };
  return CompareSortKeys(key(*a), key(*b));
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2005Permission, TOrigin::tdboSQLSvr)
void TSQL2005Permission::DeclareProperties(TClassBuilder<TSQL2005Permission>&) {}

std::string TSQL2005Permission::TransStr(const std::string& Value, const std::string&,
                                         const TObject*, TDataMapList* FuncMapList) {
  // The base version is bypassed, so the map list has to be kept here; "this->" is needed because
  // the parameter hides the member.
  this->FuncMapList = FuncMapList;
  return Value;
}

} // namespace orv
