/*
 * Holds a database user as plain public fields; a new one starts as a SQL user without database
 * access and with empty key, certificate and schema names.
 */
#pragma once
// TBaseUser: a database user.

#include "model/definitions.h"
#include "model/model_types.h"

#include <string>

namespace orv {

class TBaseUser : public TGeneralDefinition {
  ORV_CLASS(TBaseUser, TGeneralDefinition)
public:
  TBaseUser() { SetObjectType(TObjectType::otUser); }

  std::string AsymmetricKey;
  std::string DefaultSchema;
  std::string Certificate;
  bool HasDBAccess = false;
  TUserType UserType = TUserType::utSQL;

  int Get_ObjectScriptPosition() const override { return 1; }
};

} // namespace orv
