/*
 * Registers the properties of a role, starts it with an empty sorted member list, and adjusts
 * values taken over from another object.
 */
#include "model/role.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TRole)
void TRole::DeclareProperties(TClassBuilder<TRole>& B) {
  B.Field("AppRole", &TRole::AppRole);
  B.Field("Users", &TRole::FUsers);
  B.Field("DefaultSchema", &TRole::DefaultSchema);
  B.Field("Password", &TRole::Password).NotCompared();
  B.NotCompared("Definition");
}

TRole::TRole() : FUsers(std::make_unique<TStringList>()) {
  SetObjectType(TObjectType::otRole);
  FUsers->SetSorted(true);
}

TRole::~TRole() = default;

std::string TRole::TransStr(const std::string& Value, const std::string& PropName,
                            const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TGeneralDefinition::TransStr(Value, PropName, ObjClass, FuncMapList);
  // Both classes are compared by name, so a role of the same class keeps its default schema.
  if (ObjClass && PropName == "DefaultSchema" && ObjClass->ClassName() == "TSQL2005Role" &&
      ClassName() != ObjClass->ClassName())
    return {};
  return result;
}

// A password already set stays, so repeated calls change nothing.
void TRole::GeneratePassword() {
  if (Password.empty())
    Password = GenPassword();
}

} // namespace orv
