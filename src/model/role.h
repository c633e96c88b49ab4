#pragma once
// TRole: a database or application role with its members.

#include "model/definitions.h"

#include "core/string_list.h"

#include <memory>
#include <string>

namespace orv {

class TRole : public TGeneralDefinition {
  ORV_CLASS(TRole, TGeneralDefinition)
public:
  TRole();
  ~TRole() override;

  bool AppRole = false;
  std::string DefaultSchema;
  /// Kept in files as "!" + cipher text, like every property named password.
  std::string Password;
  /// The member names, sorted.
  TStringList& Users() const { return *FUsers; }

  int Get_ObjectScriptPosition() const override { return 1; }
  /// A default schema copied from a SQL Server 2005 role of another class is dropped.
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  /// Gives a role without a password a generated one.
  void GeneratePassword();

private:
  std::unique_ptr<TStringList> FUsers;
};

} // namespace orv
